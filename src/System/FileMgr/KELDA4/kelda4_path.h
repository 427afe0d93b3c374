// Path resolution of the FAT library: path splitting, hashed-directory
// components, the walk to a parent directory and symbolic-link files.
// Used by the library's file manager. Relies on kelda4_internal.h.
#pragma once

#include "kelda4_internal.h"

constexpr UINT32 KELDA4_PATH_MAX = 1024;             // characters of a path
constexpr UINT32 KELDA4_PATH_BUFFER = 1028;          // characters of the component buffer
constexpr UINT32 KELDA4_PATH_COMPONENTS_MAX = 16;    // components of a path
constexpr UINT32 KELDA4_SYMLINK_CTIME = 0x0053004C;  // creation word of a link file
constexpr UINT32 KELDA4_SYMLINK_BODY_SIZE = 2064;    // size of a link file (its body)
constexpr UINT32 KELDA4_SYMLINK_MAX_HOPS = 8;        // links one walk may follow

// Splits a path into components (a relative path from pStart, else an
// absolute one whose drive path is skipped): the count, or -18, -13, -11, -31.
INT32 kelda4_vm_resolve_name(const t_file_table_entry* pStart, const t_char* psPath, t_char* pBuf,
                             t_char** ppComp);
// Rewrites a hashed component (directory or file form); 0 when one was
// rewritten (count grown by one, *pbHashed 1), else -1.
INT32 kelda4_vm_trans_hashpath(t_char** ppComp, INT32* pdwCount, INT32* pbHashed, INT32 bDirForm);
// Rewrites the hashed form of a component list as the directory calls and
// link bodies take it: a last component in the directory form stands for
// its plain directory (its bucket count goes to *pHashCnt when given, and
// the count component is removed); otherwise a file under a hashed
// directory goes into its bucket. *pbHashed as kelda4_vm_trans_hashpath.
void kelda4_vm_trans_hashpath_dir_first(t_char** ppComp, INT32* pdwCount, INT32* pbHashed,
                                        INT32* pHashCnt);
// Bucket checksum of a name (case-folded).
INT32 kelda4_vm_get_chksum(const t_char* psName);
// True for a symbolic-link file's entry.
INT32 kelda4_vm_is_symlink(const t_file_table_entry* e);
// Reads and checks a link body; fills the component list.
INT32 _symlink_file_read(t_volume_table_entry* pVol, t_file_table_entry* pLink, UINT8* pBody,
                         t_char* pBuf, t_char** ppComp, INT32* pdwCount);
// Writes a link body: the dwPathLen characters of pNames (the target's
// components, each with its terminator) and the component count, encoded
// into pBody (KELDA4_SYMLINK_BODY_SIZE bytes) and written as the link
// file's whole content, past the block cache. Returns the write's result.
INT32 _symlink_file_write(t_volume_table_entry* pVol, t_file_table_entry* pLink, UINT8* pBody,
                          const t_char* pNames, UINT32 dwPathLen, INT32 dwNameCount);
// Walks to the parent of the last component; the (possibly new) count.
INT32 _symlink_path_resolve(const t_file_table_entry* pStart,
                            const t_open_file_table_entry* pStartO, t_volume_table_entry* pVol,
                            t_char* pBuf, t_char** ppComp, INT32 dwCount,
                            t_file_table_entry* pParent, INT32 bCheckCluster, UINT32 dwCluster);
// The same walk without following links and without the hashed-stream
// step: a link met on the way is an ordinary file (not a directory, -6).
INT32 kelda4_vm_path_resolve(const t_file_table_entry* pStart, t_volume_table_entry* pVol,
                             t_char** ppComp, INT32 dwCount, t_file_table_entry* pParent);
// The hashed directory that holds an open stream's buckets: the stream's
// own entry while it is the hashed directory, else its parent as the engine
// fills it in, one path component shorter.
INT32 kelda4_vm_hashed_dir_of_stream(t_volume_table_entry* v, const t_file_table_entry* pStream,
                                     const t_open_file_table_entry* o, t_file_table_entry* pOut);
// The bucket of a hashed stream that a name belongs in.
INT32 kelda4_vm_hash_bucket_of_stream(t_volume_table_entry* v, const t_file_table_entry* pStream,
                                      const t_open_file_table_entry* o, const t_char* psLast,
                                      t_file_table_entry* pOut);
// Scratch entries: cleared (or copied) and never linked into a table list.
void kelda4_vm_init_scratch(t_file_table_entry* e, UINT16 wVolId);
void kelda4_vm_copy_entry(t_file_table_entry* dst, const t_file_table_entry* src);
void kelda4_vm_set_name(t_file_table_entry* e, const t_char* psName);
