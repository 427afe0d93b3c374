// Internals shared by the parts of the FAT library's file manager: the
// open-descriptor checks, the scratch and walk of a path call, and the
// directory-stream moves that deletion and renaming also use. The parts:
// kelda4_file_table.cpp (file and descriptor tables, loss of a volume),
// kelda4_path_walk.cpp (start of a call on a path), kelda4_file_io.cpp
// (calls on files and on descriptors), kelda4_dir_stream.cpp (directory
// streams, also on hashed directories) and kelda4_path_change.cpp
// (truncation, deletion, rename, directories, links).
// Relies on the library's tables and types (kelda4_internal.h).
#pragma once

#include "kelda4_internal.h"
#include "kelda4_path.h"

namespace kelda4_fm {

// Free descriptors, and the rows of the file table by hash bucket
// (kelda4_file_table.cpp).
extern t_list_head stOFileTableFreeList;
extern t_list_head stFileTableLocalList[KELDA4_FILE_HASH_MAX];

// Puts a descriptor back into the free list (at its head when `head`).
void ReleaseOFileEntry(t_open_file_table_entry* o, bool head);

inline bool FdInUse(INT32 fd) {
  return fd >= 0 && static_cast<UINT32>(fd) < kelda4_file_open_max &&
         (stOFileTable[fd].dwFlag & KELDA4_OFTE_USED);
}

inline t_file_table_entry* EntryOf(INT32 fd) { return &stFileTable[stOFileTable[fd].dwFileId]; }
inline t_volume_table_entry* VolOf(INT32 fd) { return &stVolumeTable[EntryOf(fd)->wVolId]; }

// A descriptor open on a file: 0, -12 (bad) or -21 (lost).
INT32 CheckFile(INT32 fd);
// A directory stream's descriptor: 0, -12 (bad) or -21 (lost).
INT32 CheckStream(const t_DIR* pDir);

// Scratch of one path operation, taken from the private stack at once.
struct PathWork {
  t_char buf[KELDA4_PATH_BUFFER];
  t_char* comps[KELDA4_PATH_COMPONENTS_MAX + 2];
  INT32 count;
  t_file_table_entry parent;
  t_file_table_entry child;
  t_file_table_entry target;
  UINT8 body[KELDA4_SYMLINK_BODY_SIZE];
  INT32 hashed;                     // the walk put a file into its hashed directory's bucket
  const t_file_table_entry* start;  // where the last walk started (null: the root)
  const t_open_file_table_entry* startO;
};

PathWork* GetWork();
void PutWork(PathWork* w);

// Chooses the volume of a call from its parent stream or its drive letter.
// freeLetter is what a letter without a volume gives.
INT32 SelectVolume(t_DIR* pParent, const t_char* psPath, INT32 freeLetter,
                   const t_file_table_entry** ppStart, const t_open_file_table_entry** ppStartO);

// Splits and walks a path to the parent of its last component. Returns
// the component count (0: the parent is the object), or an error.
// bDirForm: also recognise a hashed directory name as the last component
// (its bucket count goes to *pHashCnt).
INT32 Walk(PathWork* w, t_volume_table_entry* v, const t_char* psPath,
           const t_file_table_entry* start, const t_open_file_table_entry* startO, INT32 bDirForm,
           INT32* pHashCnt, INT32 bCheckCluster = 0, UINT32 dwCluster = 0);

// Looks the last component up under the walked parent into w->child.
INT32 LookupLast(PathWork* w, t_volume_table_entry* v, UINT32 flags);
// After LookupLast gave `r` for a last component read as a hashed
// directory (*pHashCnt > 0): when that found nothing, walks the path again
// and looks the component up as it stands (an object named like a hashed
// directory, made under that name by a rename or on another system), and
// *pHashCnt becomes 0. Otherwise returns r.
INT32 RelookAsNamed(PathWork* w, t_volume_table_entry* v, const t_char* psPath, INT32 r,
                    UINT32 flags, INT32* pHashCnt);

// Follows a final link once: w->child becomes its target (looked up with
// the given flags); w->parent its parent. -5 for an unreadable link, -15
// for a missing target. A target that is a hashed directory puts its
// bucket count into *pHashCnt when given.
INT32 FollowLink(PathWork* w, t_volume_table_entry* v, UINT32 flags, INT32* pHashCnt = nullptr);

inline bool Writable(const t_volume_table_entry* v) { return !(v->dwFlag & enuVOLUME_READ_ONLY); }
inline bool Usable(const t_volume_table_entry* v) {
  return (v->dwFlag & enuVOLUME_MOUNTED) && !(v->dwFlag & enuVOLUME_IOCTL);
}

// Common start of a call on a path of a usable volume: the volume and the
// walk's starting point, and a path work area the caller returns with
// PutWork. Negative on failure, with nothing taken.
INT32 BeginPathCall(t_DIR* pParent, const t_char* psPath, const t_file_table_entry** pStart,
                    const t_open_file_table_entry** pStartO, t_volume_table_entry** pVol,
                    PathWork** pWork);

// Opens a directory entry as a stream descriptor.
INT32 OpenStreamOn(t_volume_table_entry* v, t_file_table_entry* e, INT32 hashCnt, INT32 hashIndex);
// Releases a stream descriptor on a mounted volume.
INT32 CloseStreamFd(INT32 fd);
// The bucket directory `b` under a hashed directory, looked up into out.
INT32 LookupBucketOf(t_volume_table_entry* v, t_file_table_entry* hashed, INT32 b,
                     t_file_table_entry* out, UINT32 flags);
// Moves a hashed stream to the first bucket from `from` that exists.
INT32 NextBucket(t_DIR* pDir, INT32 from);

}  // namespace kelda4_fm
