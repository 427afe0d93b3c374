// Calls of the DAZA FAT engine used by the library frame and by the engine's
// own parts: registration, mount and unmount, volume statistics and
// controls, the format request, the journal start, FAT-entry access with
// free-cluster search and counting, names and aliases, directory scans,
// and the write side (allocation, byte writing, file and directory
// operations, directory-entry primitives).
// Relies on kelda4_internal.h.
#pragma once

#include "../kelda4_internal.h"

// Registration and volume calls.
INT32 kelda4_fs_daza_init();
INT32 kelda4_fs_daza_read_bpb(t_volume_table_entry* pVol);
INT32 kelda4_fs_daza_read_boot_record(t_volume_table_entry* pVol, UINT32 dwFlag);
INT32 kelda4_fs_daza_read_boot_record_info(t_volume_table_entry* pVol);
INT32 kelda4_fs_daza_umount_f(INT32 dwVolId);
INT32 kelda4_fs_daza_log_ok(INT32 dwVolId);
INT32 kelda4_fs_daza_statfs(INT32 dwVolId, t_statfs* pStat);
INT32 kelda4_fs_daza_fsctl(t_volume_table_entry* pVol, UINT32 dwCommand, void* pBuff);
INT32 kelda4_fs_daza_ioctl(INT32 dwDevId, UINT32 dwCommand, void* pBuff);
INT32 kelda4_fs_daza_format(INT32 dwDevId, const t_char* psFsName, UINT32 dwClusterSize);
INT32 kelda4_fs_daza_format_ex(INT32 dwDevId, t_fmt_param* pParam);
INT32 kelda4_fs_daza_chkdsk(INT32 dwVolId, UINT32 dwFlag);
INT32 kelda4_fs_daza_log_init(t_volume_table_entry* pVol, UINT32 dwFlag);
void kelda4_fs_daza_fill_operations(t_filesystem_operation* pOp);

// Format request handed to the FAT format routine.
enum t_fat_type : UINT16 { enuFAT_FAT_TYPE_12 = 1, enuFAT_FAT_TYPE_16 = 2, enuFAT_FAT_TYPE_32 = 3 };
struct t_format_param {
  UINT8 bCheck;
  UINT8 bRemovable;
  UINT16 wDevId;
  UINT16 wFatType;
  UINT32 dwNumFats;
  UINT32 dwVolumeId;
  char sVolumeName[12];
  UINT32 dwRootDirectoryEntries;
  UINT32 dwSectorsPerCluster;
  UINT32 dwSectorsPerClusterBits;
  UINT32 dwBytesPerSec;
  UINT32 dwBytesPerSecBits;
  UINT32 enuFormatFlag;
  UINT8* pScanningBuffer;
  UINT32 dwBufferSize;
};
INT32 kelda4_fs_fat_format(t_format_param* pParam);

// FAT-entry access.
INT32 kelda4_fs_daza_cache_get_nth(INT32 dwVolId, UINT32 dwCluster, UINT32* pdwValue,
                                   UINT32 dwCopy);
INT32 kelda4_fs_daza_cache_get(INT32 dwVolId, UINT32 dwCluster, UINT32* pdwValue);
INT32 kelda4_fs_daza_cache_set_up_nth(INT32 dwVolId, t_fat_update_log* pLog, UINT32 dwCopy);
INT32 kelda4_fs_daza_cache_set_up(INT32 dwVolId, t_fat_update_log* pLog);
INT32 _kelda4_fs_daza_cache_put(INT32 dwVolId, t_fat_update_log* pLog);
// Writes one FAT entry into every FAT copy, whatever the mount flags.
INT32 kelda4_fs_daza_cache_put(INT32 dwVolId, t_fat_update_log* pLog);
INT32 kelda4_fs_daza_cache_update(INT32 dwVolId, t_fat_update_log* pLog, UINT32 dwCopy);
INT32 kelda4_fs_daza_cache_get_free(INT32 dwVolId, UINT32* pdwCluster, UINT32 dwHint,
                                    UINT32 dwAvoid);
INT32 kelda4_fs_daza_get_free_clusters(INT32 dwVolId, t_daza_boot_record* pBR, UINT32* pdwCount);
void kelda4_fs_daza_free_count_down(t_daza_boot_record* pBR, UINT32 dwCount);
void kelda4_fs_daza_free_count_up(t_daza_boot_record* pBR, UINT32 dwCount);
INT32 kelda4_fs_daza_sync_fat(INT32 dwVolId, UINT32 dwStart, UINT32 dwCount);
INT32 kelda4_fs_daza_cache_release(INT32 dwVolId);
// Writes the free count and next-free hint into the FSInfo sector of a
// writable FAT32 volume when they are known and differ from what the
// sector holds; 0 or the device error.
INT32 kelda4_fs_daza_write_fsinfo(INT32 dwVolId);
// Logical sector of the first root-directory sector (FAT32: of the root
// cluster), from the raw boot sector.
UINT32 kelda4_fs_daza_root_sector_of_bpb(const UINT8* pBoot);

// ---------------------------------------------------------------------------
// Long names and short-name aliases
// ---------------------------------------------------------------------------
constexpr UINT32 DAZA_LFN_FETCH_SLOT_COUNT = 21;  // 20 long entries and the short entry
constexpr UINT32 DAZA_MAX_LFN_ENTRIES = 20;
constexpr UINT32 KELDA4_SHORT_INDEX_DB_MAX = 2048;  // bits of the tail-search map
constexpr UINT8 DAZA_END_OF_DIR = 0x00;
constexpr UINT8 DAZA_FREE_ENT = 0xE5;
constexpr UINT8 DAZA_ATTR_LONG_NAME = 0x0F;
constexpr UINT8 DAZA_CASE_LOWER_BASE = 0x08, DAZA_CASE_LOWER_EXT = 0x10;
enum t_enu_dir_time : UINT32 { enuTIME_CREATE = 1, enuTIME_ACCESS = 2, enuTIME_WRITE = 4 };

// What a name becomes as a short name: the upper-case basis as text, its
// 11-byte form, the case flags, the name type (2: the name itself is a
// valid short name in one case per part; 1: it needs long entries and an
// alias), and whether the basis stands for the whole name.
struct t_daza_short_form {
  t_char sBasis[16];
  UINT8 sDos[11];
  UINT8 bCase;
  INT32 dwNameType;
  INT32 bLossy;
  INT32 b83;  // the name fits 8.3 without truncation
};

UINT32 kelda4_fs_daza_remove_dot(t_char* psName, UINT32 dwLength);
INT32 kelda4_valid_long_name(const t_char* psName, UINT32 dwLength, INT32 bCreate);
INT32 kelda4_fs_daza_check_preserved_name(const UINT8* pBase8);
INT32 kelda4_fs_daza_lfn_is_replaced_char(t_char c);
INT32 kelda4_fs_daza_gen_shortname(const t_char* psName, UINT32 dwLength, t_daza_short_form* pOut);
void kelda4_fs_daza_2dos_name(const t_char* psText, UINT8* pDos11);
UINT32 kelda4_fs_daza_2oem_name(const UINT8* pDos11, t_char* psText);
INT32 kelda4_fs_daza_same_case(const UINT8* pDos11);
void kelda4_fs_daza_adjust_case(t_char* psText, UINT8 bCase);
UINT8 kelda4_fs_daza_lfn_checksum(const UINT8* pDos11);
UINT32 kelda4_fs_daza_make_dir_entries(const t_char* psName, UINT32 dwLength, UINT8 bChecksum,
                                       UINT8* pEntries);
void kelda4_fs_daza_set_dir_entries_checksum(UINT8* pEntries, UINT32 dwCount, UINT8 bChecksum);
// The 13 characters of one long-name entry (in name order), or -17 when
// the entry does not carry the short name's checksum.
INT32 kelda4_fs_daza_get_long_name_entry(const UINT8* pEntry, UINT8 bChecksum, t_char* psOut);
// The long name of the entries before a short entry: -17 on a checksum
// mismatch; at most 255 characters, the trailing 0xFFFF and 0x0000 removed.
INT32 kelda4_fs_daza_get_long_name(const UINT8* pEntries, UINT32 dwLongCount, const UINT8* pShort,
                                   t_char* psOut);
INT32 kelda4_fs_daza_get_short_index(const UINT8* pEntryName, const UINT8* pBasisDos);
INT32 kelda4_fs_daza_insert_n(const t_char* psBasis, UINT32 n, t_char* psOut);
INT32 kelda4_get_lowest_zero_bit(const UINT8* pMap, UINT32 dwBits);
INT32 kelda4_fs_daza_find_short(t_file_table_entry* pParent, t_file_table_entry* pChild,
                                const t_daza_short_form* pForm, t_char* psAlias, UINT8* pAliasDos);
INT32 kelda4_set_dir_time(t_dir_entry* pDir, UINT32 dwFlags);
// Field-by-field conversion of the 32-byte on-media entry.
void kelda4_fs_daza_decode_dentry(const UINT8* p, t_dir_entry* pOut);
void kelda4_fs_daza_encode_dentry(const t_dir_entry* pDir, UINT8* p);

// ---------------------------------------------------------------------------
// Directories
// ---------------------------------------------------------------------------
constexpr UINT32 DAZA_MAX_SCAN_OBJECTS = 1048576;
// One object gathered by a scan: its entries (long ones first, the short
// entry last), how many, and whether the long name assembled.
struct t_daza_scan {
  UINT8 sEntries[DAZA_LFN_FETCH_SLOT_COUNT][32];
  UINT32 dwCount;
  UINT32 dwLongCount;
};
INT32 kelda4_fs_daza_get_directory_entry(t_volume_table_entry* pVol, t_file_table_entry* pDir,
                                         t_daza_file_table_entry* pChild, t_daza_scan* pScan);
// 0 when a directory's chain ends (or breaks off) within the volume's
// cluster count, as the file walks are bounded; KELDA4_EFAT for a chain
// that goes on beyond it (it loops back on itself). A directory longer than
// 2 MiB made by another host still lists. Every scan from a directory's
// start checks it, so no listing or lookup walks a looping directory.
INT32 kelda4_fs_daza_check_dir_chain(t_volume_table_entry* pVol, const t_file_table_entry* pDir);
INT32 kelda4_fs_daza_lookup(t_file_table_entry* pParent, t_file_table_entry* pChild, UINT32 dwFlag);
INT32 kelda4_fs_daza_lookup_child(t_file_table_entry* pParent, t_file_table_entry* pChild,
                                  UINT32 dwFlag);
INT32 kelda4_fs_daza_readdir(t_file_table_entry* pEntry, UINT32* pdwOffset, t_dirent* pDirent);
INT32 kelda4_fs_daza_readdir_stat(t_file_table_entry* pEntry, UINT32* pdwOffset, t_dirent* pDirent,
                                  t_stat* pStat);
INT32 kelda4_fs_daza_dir_empty(t_volume_table_entry* pVol, t_file_table_entry* pDir);
INT32 kelda4_fs_daza_setup_fte(t_file_table_entry* pParent, t_file_table_entry* pChild);
void kelda4_fs_daza_setup_fte_time(t_file_table_entry* pEntry);
INT32 kelda4_fs_daza_setup_parent(t_volume_table_entry* pVol, t_file_table_entry* pParent,
                                  t_file_table_entry* pChild);
INT32 kelda4_fs_daza_is_root(const t_file_table_entry* pEntry);
// The FAT12/16 root: a fixed region, no chain.
INT32 kelda4_fs_daza_is_fixed_root(const t_volume_table_entry* pVol,
                                   const t_file_table_entry* pEntry);

// ---------------------------------------------------------------------------
// Files: chains and reading
// ---------------------------------------------------------------------------
constexpr UINT32 KELDA4_FAST_CACHE_SLOTS = 2048;         // known clusters per file
constexpr UINT32 KELDA4_FAST_CACHE_STRIDE = 512;         // file clusters per slot
constexpr UINT32 KELDA4_FAST_CACHE_MIN_SIZE = 0x100000;  // files above 1 MiB
extern INT32 gKelda4HandleManage[KELDA4_FILE_MAX];
extern UINT32* gppKelda4FastCache[KELDA4_FILE_MAX];

INT32 kelda4_fs_daza_valid_cluster(const t_daza_boot_record* pBR, UINT32 dwCluster);
INT32 kelda4_fs_daza_forward_cluster(t_volume_table_entry* pVol, t_file_table_entry* pEntry,
                                     UINT32* pdwHwSector);
INT32 kelda4_fs_daza_get_cluster(t_volume_table_entry* pVol, t_file_table_entry* pEntry,
                                 UINT32 dwOffset, UINT32* pdwCluster);
// Length in sectors of a whole-sector transfer that starts dwInCluster
// bytes into the entry's current cluster: the cluster's remainder, extended
// over physically consecutive clusters of the chain (the entry moves along
// them), at most dwLeft bytes. Returns 0 or the error of the chain walk.
INT32 kelda4_fs_daza_sector_run(t_volume_table_entry* pVol, t_file_table_entry* pEntry,
                                UINT32 dwInCluster, UINT32 dwLeft, UINT32* pdwSectors);
INT32 kelda4_fs_daza_file_read(t_volume_table_entry* pVol, t_file_table_entry* pEntry,
                               UINT32 dwOffset, UINT8* pBuff, UINT32 dwLength);
INT32 kelda4_fs_daza_open(t_file_table_entry* pEntry, UINT32 dwKind, UINT32 dwFlags);
INT32 kelda4_fs_daza_close(t_file_table_entry* pEntry);
INT32 kelda4_fs_daza_read(t_file_table_entry* pEntry, UINT32 dwOffset, UINT8* pBuff,
                          UINT32 dwCount);
INT32 kelda4_fs_daza_sync(t_file_table_entry* pEntry);
INT32 kelda4_fs_daza_stat(t_file_table_entry* pEntry, t_stat* pStat, INT32 bSet);
INT32 kelda4_fs_daza_access(t_file_table_entry* pEntry, INT32 dwMode);
INT32 kelda4_fs_daza_compare_fte(const t_file_table_entry* a, const t_file_table_entry* b);

// ---------------------------------------------------------------------------
// Write side: allocation, zero-filling, byte writing, file operations
// ---------------------------------------------------------------------------
// First cluster of the directory zone (the last eighth of the data area),
// where new directory clusters are placed.
UINT32 kelda4_fs_daza_dir_zone(const t_daza_boot_record* pBR);
// True when the entry is a row of the file table (not a scratch copy); only
// rows may own block-cache entries.
INT32 kelda4_fs_daza_is_table_row(const t_file_table_entry* e);
// True for the volume's journal file while the journal is in use.
INT32 kelda4_fs_daza_is_log_file(const t_volume_table_entry* pVol, const t_file_table_entry* e);
// Releases the chain that starts at dwStart, first ending the remaining
// chain at dwPrevEnd when that is a valid cluster (FAT12 forwards in logged
// batches, FAT16/32 backwards).
INT32 kelda4_fs_daza_release_chain(t_volume_table_entry* pVol, UINT32 dwPrevEnd, UINT32 dwStart);
INT32 kelda4_fs_daza_allocate(t_volume_table_entry* pVol, UINT32 dwPrevEnd, UINT32 dwCount,
                              UINT32* pdwFirst, INT32 bZeroFill, INT32 bZeroFillLast,
                              INT32 bDirectory);
INT32 kelda4_fs_daza_clean_cluster(t_volume_table_entry* pVol, UINT32 dwCluster, const UINT8* pInit,
                                   UINT32 dwInitLength);
// Zeros a file from dwFrom up to dwTo or the end of the cluster holding
// dwFrom, whichever comes first.
INT32 kelda4_fs_daza_set_zero(t_volume_table_entry* pVol, t_file_table_entry* pEntry,
                              UINT32 dwCluster, UINT32 dwFrom, UINT32 dwTo);
INT32 kelda4_fs_daza_file_write(t_volume_table_entry* pVol, t_file_table_entry* pEntry,
                                UINT32 dwOffset, const UINT8* pBuff, UINT32 dwLength,
                                UINT32 dwFlags);
INT32 kelda4_fs_daza_creat(t_file_table_entry* pParent, t_file_table_entry* pChild, UINT32 dwMode);
INT32 kelda4_fs_daza_write(t_file_table_entry* pEntry, UINT32 dwOffset, UINT8* pBuff,
                           UINT32 dwCount);
INT32 kelda4_fs_daza_truncate(t_file_table_entry* pParent, t_file_table_entry* pChild,
                              UINT32 dwSize);
// Writes the Unlink record that protects removing the child's entries (and
// its chain) from the parent; the record stays in the volume's buffer.
INT32 kelda4_fs_daza_log_unlink(t_volume_table_entry* pVol, const t_file_table_entry* pParent,
                                const t_file_table_entry* pChild);
INT32 kelda4_fs_daza_unlink(t_file_table_entry* pParent, t_file_table_entry* pChild);
INT32 kelda4_fs_daza_rename(t_file_table_entry* pOldParent, t_file_table_entry* pOldChild,
                            t_file_table_entry* pNewParent, t_file_table_entry* pNewChild,
                            t_string* pNewName);

// ---------------------------------------------------------------------------
// Write side: directory entries and directories
// ---------------------------------------------------------------------------
enum t_enu_dentry_flag : UINT32 {
  enuDE_SFN = 1,
  enuDE_LFN = 2,
  enuDE_ALL = 3,
  enuDE_UNDO = 0x10000,
};
constexpr UINT32 DAZA_DIRECTORY_SIZE_MAX = 0x1FFFFF;  // 2 MiB of entries
// A directory name of this many OEM bytes or more cannot be opened or
// renamed to; making one is refused too, or it could never be listed.
constexpr UINT32 DAZA_DIR_NAME_OEM_LIMIT = 244;
constexpr UINT8 KELDA4_DAZA_NAME_DOT[12] = ".          ";
constexpr UINT8 KELDA4_DAZA_NAME_DOTDOT[12] = "..         ";

// Builds the entries of a new object and chooses their place. With
// enuLOOK_NONE in dwLookFlag the new name replaces the object that carries
// it now (rename onto an existing name): that object is no collision.
INT32 kelda4_fs_daza_creat_helper(t_file_table_entry* pParent, t_file_table_entry* pChild,
                                  UINT32 dwAttr, UINT8* pEntries, UINT32* pdwCount,
                                  UINT32 dwLookFlag);
// 1 when the `count` entries of a new object placed at the child's start
// offset cover more than one 512-byte sector (more than one device write).
INT32 kelda4_fs_daza_entries_span_sectors(const t_daza_file_table_entry* pChild, UINT32 count);
// Writes the creation record (type MkDir) of a new object whose entries
// are placed but not yet written: its place, entry count and short entry,
// and the new directory's cluster (0 for a file). The next mount deletes
// whatever reached the medium of a creation that did not finish.
INT32 kelda4_fs_daza_log_creation(t_volume_table_entry* pVol, const t_file_table_entry* pParent,
                                  const t_file_table_entry* pChild, UINT32 count, UINT32 cluster);
INT32 kelda4_fs_daza_dir_read_dentry(t_volume_table_entry* pVol, t_file_table_entry* pParent,
                                     t_daza_file_table_entry* pChild, UINT8* pBuff, UINT32 dwSel);
INT32 kelda4_fs_daza_dir_write_dentry(t_volume_table_entry* pVol, t_file_table_entry* pParent,
                                      t_daza_file_table_entry* pChild, const UINT8* pBuff,
                                      UINT32 dwSel);
// Marks the selected entries deleted; their first bytes go to pSaved (up
// to 21) when it is given.
INT32 kelda4_fs_daza_dir_erase_dentry(t_volume_table_entry* pVol, t_file_table_entry* pParent,
                                      t_daza_file_table_entry* pChild, UINT8* pSaved, UINT32 dwSel);
INT32 kelda4_fs_daza_dir_unerase_dentry(t_volume_table_entry* pVol, t_file_table_entry* pParent,
                                        t_daza_file_table_entry* pChild, UINT8 bSavedFirst,
                                        UINT32 dwSel);
INT32 kelda4_fs_daza_dir_update_dotdot(t_volume_table_entry* pVol, t_file_table_entry* pDir);
INT32 kelda4_fs_daza_mkdir(t_file_table_entry* pParent, t_file_table_entry* pChild, UINT32 dwMode);
INT32 kelda4_fs_daza_rmdir(t_file_table_entry* pParent, t_file_table_entry* pChild);
INT32 kelda4_fs_daza_cleandir(t_file_table_entry* pDir);
INT32 kelda4_fs_daza_readdir_unlink(t_file_table_entry* pDir, UINT32* pdwOffset, t_dirent* pDirent,
                                    t_file_table_entry* pChild);
// Trims the free space at the end of a directory after a scan ended there
// (see the directory scan); 0 or an error.
INT32 kelda4_fs_daza_dir_trim(t_volume_table_entry* pVol, t_file_table_entry* pDir,
                              t_daza_file_table_entry* pPos, UINT32 dwRunCluster,
                              UINT32 dwRunOffset);
