// File table and open-descriptor table of the FAT library: one shared entry
// per open object (and per mounted volume's root), one descriptor per
// opening, the loss of a volume turning its descriptors into lost ones
// (-21), and the calls of the interface that act on descriptors and paths.
//
// What stands here today is the table work the volume manager and the
// interface rely on (entering and releasing entries, descriptors, directory
// streams on a volume's root, lost entries, device sync). Path resolution
// and the engine's file and directory operations are not part of this
// build: calls that need them return KELDA4_ENOSUPPORT (-7) and change
// nothing. Relies on the volume table, the block and FAT caches and the
// engine's FSInfo update.
#include <cstring>

#include "DAZA/kelda4_daza.h"
#include "kelda4_internal.h"

t_file_table_entry stFileTable[KELDA4_FILE_MAX];
t_open_file_table_entry stOFileTable[KELDA4_FILE_OPEN_MAX];

namespace {
t_list_head stFileTableLocalList[KELDA4_FILE_HASH_MAX];
t_list_head stFileTableFreeList;
t_list_head stOFileTableFreeList;
t_list_head stOFileTableValidList;
INT32 gbFmInitialised = 0;

UINT32 HashOf(const t_file_table_entry* e) {
  return (e->wVolId + e->dwEntryOffset + e->dwParent) % KELDA4_FILE_HASH_MAX;
}

void ResetFileEntry(UINT32 i) {
  t_file_table_entry& f = stFileTable[i];
  std::memset(&f, 0, sizeof f);
  f.wVolId = kelda4_volume_count;
  f.dwFlags = KELDA4_FTE_REQUEST;
  f.dwIdx = i;
  t_list_init(&f.stList);
  t_list_init(&f.stListBCE);
}

void ResetOFileEntry(UINT32 i) {
  t_open_file_table_entry& o = stOFileTable[i];
  std::memset(&o, 0, sizeof o);
  o.dwFileId = kelda4_file_open_max;
  o.dwFlag = KELDA4_OFTE_FREE;
  o.dwIdx = i;
  t_list_init(&o.stList);
}

void ReleaseFileEntry(t_file_table_entry* f) {
  f->dwFlags = (f->dwFlags & KELDA4_FTE_RELEASE_KEEP) | KELDA4_FTE_REQUEST;
  f->wVolId = kelda4_volume_count;
  f->dwCount = 0;
  t_list_del_init(&f->stListBCE);
  t_list_move_tail(&f->stList, &stFileTableFreeList);
}

void ReleaseOFileEntry(t_open_file_table_entry* o) {
  o->dwFlag = (o->dwFlag & KELDA4_OFTE_RELEASE_KEEP) | KELDA4_OFTE_FREE;
  o->dwFileId = kelda4_file_open_max;
  t_list_move_tail(&o->stList, &stOFileTableFreeList);
}

bool FdInUse(INT32 fd) {
  return fd >= 0 && static_cast<UINT32>(fd) < kelda4_file_open_max &&
         (stOFileTable[fd].dwFlag & KELDA4_OFTE_USED);
}

// Validates a descriptor for an operation: 0, -12 (bad) or -21 (lost).
INT32 CheckFd(INT32 fd) {
  if (!FdInUse(fd)) return KELDA4_EBADF;
  if (stOFileTable[fd].dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  return 0;
}

INT32 CheckStream(t_DIR* pDir) {
  if (pDir == nullptr) return KELDA4_EBADF;
  return CheckFd(pDir->fd);
}

// Volume of a descriptor's entry.
INT32 VolumeOf(INT32 fd) {
  UINT32 id = stOFileTable[fd].dwFileId;
  if (id >= kelda4_file_max) return -1;
  UINT16 v = stFileTable[id].wVolId;
  return v < kelda4_volume_count ? v : -1;
}

// Is the path exactly a volume's drive path ("/a/" or "/a")?
INT32 RootVolumeOfPath(const t_char* psPath) {
  if (psPath == nullptr) return KELDA4_EFAULT;
  UINT32 n = kelda4_wcslen(psPath);
  INT32 v = kelda4_vm_get_volume_id(psPath);
  if (v < 0) return v;
  if (n == 2 || n == 3) return v;
  return KELDA4_ENOSUPPORT;  // deeper paths need path resolution
}
}  // namespace

INT32 kelda4_fm_init() {
  if (gbFmInitialised) return KELDA4_EPROG;
  for (t_list_head& h : stFileTableLocalList) t_list_init(&h);
  t_list_init(&stFileTableFreeList);
  t_list_init(&stOFileTableFreeList);
  t_list_init(&stOFileTableValidList);
  for (UINT32 i = 0; i < KELDA4_FILE_MAX; i++) {
    ResetFileEntry(i);
    t_list_add_tail(&stFileTable[i].stList, &stFileTableFreeList);
  }
  for (UINT32 i = 0; i < KELDA4_FILE_OPEN_MAX; i++) {
    ResetOFileEntry(i);
    t_list_add_tail(&stOFileTable[i].stList, &stOFileTableFreeList);
  }
  gbFmInitialised = 1;
  return 0;
}

INT32 kelda4_fm_reset() {
  gbFmInitialised = 0;
  return 0;
}

void kelda4_fm_release_all_tables() {
  for (UINT32 i = 0; i < KELDA4_FILE_MAX; i++) {
    t_file_table_entry& f = stFileTable[i];
    f.dwFlags = (f.dwFlags & KELDA4_FTE_RELEASE_KEEP) | KELDA4_FTE_REQUEST;
    f.wVolId = kelda4_volume_count;
    t_list_init(&f.stList);
    t_list_init(&f.stListBCE);
  }
  for (UINT32 i = 0; i < KELDA4_FILE_OPEN_MAX; i++) {
    t_open_file_table_entry& o = stOFileTable[i];
    o.dwFlag = (o.dwFlag & KELDA4_OFTE_RELEASE_KEEP) | KELDA4_OFTE_FREE;
    o.dwFileId = kelda4_file_open_max;
    t_list_init(&o.stList);
  }
  for (UINT32 i = 0; i < KELDA4_DIR_OPEN_MAX; i++) stDIRs[i].fd = -1;
  // The lists are rebuilt so that a later start finds consistent tables.
  gbFmInitialised = 0;
}

INT32 kelda4_fm_find_file(t_file_table_entry* pEntry, UINT32 dwFlags) {
  t_list_head* bucket = &stFileTableLocalList[HashOf(pEntry)];
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, bucket) {
    t_file_table_entry* f = KELDA4_LIST_ENTRY(pos, t_file_table_entry, stList);
    if (f->wVolId == pEntry->wVolId && f->dwParent == pEntry->dwParent &&
        f->dwEntryOffset == pEntry->dwEntryOffset) {
      t_list_move_head(&f->stList, bucket);
      if (dwFlags & KELDA4_FIND_COUNT_UP) f->dwCount++;
      return static_cast<INT32>(f->dwIdx);
    }
  }
  if (!(dwFlags & KELDA4_FIND_CREATE)) return KELDA4_ENOENT;
  KELDA4_LIST_FOR_EACH(pos, &stFileTableFreeList) {
    t_file_table_entry* f = KELDA4_LIST_ENTRY(pos, t_file_table_entry, stList);
    if (f->dwFlags & KELDA4_FTE_SKIP) continue;
    UINT32 idx = f->dwIdx;
    t_list_del_init(&f->stList);
    *f = *pEntry;
    f->dwIdx = idx;
    t_list_init(&f->stListBCE);
    f->dwFlags = (f->dwFlags & ~KELDA4_FTE_REQUEST) | KELDA4_FTE_USED;
    f->dwCount = (dwFlags & KELDA4_FIND_COUNT_UP) ? 1 : 0;
    f->dwLogCurrentOffset = f->dwLogCurrentSector = f->dwLogCurrentTimestamp = f->bLogged = 0;
    t_list_init(&f->stList);
    t_list_add_head(&f->stList, bucket);
    return static_cast<INT32>(idx);
  }
  return KELDA4_EMFILE;
}

INT32 kelda4_fm_file_close(t_file_table_entry* pEntry) {
  if (!(pEntry->dwFlags & KELDA4_FTE_USED)) return KELDA4_EINVALID;
  if (pEntry->dwCount == 0) return KELDA4_EPROG;
  if (--pEntry->dwCount == 0) ReleaseFileEntry(pEntry);
  return 0;
}

INT32 kelda4_fm_alloc_ofile(t_file_table_entry* pEntry, UINT32 dwOpenMode) {
  if (t_list_empty(&stOFileTableFreeList)) return KELDA4_EMFILE;
  t_open_file_table_entry* o =
      KELDA4_LIST_ENTRY(stOFileTableFreeList.pNext, t_open_file_table_entry, stList);
  o->dwFileId = pEntry->dwIdx;
  o->dwFlag = KELDA4_OFTE_USED | (dwOpenMode & (O_KELDA4_DIRECTIO | O_KELDA4_NO_WRITE_UPDATE |
                                                O_KELDA4_NO_INIT_CLUSTER | O_KELDA4_NORMAL_UNLINK));
  o->dwRwOffset = 0;
  o->dwOpenMode = dwOpenMode;
  o->dwCacheCluster = o->dwCacheOffset = 0;
  o->dwHashDirCnt = o->dwHashIndex = 0;
  t_list_move_tail(&o->stList, &stOFileTableValidList);
  return static_cast<INT32>(o->dwIdx);
}

INT32 kelda4_fm_ofile_close(INT32 fd) {
  if (!FdInUse(fd)) return KELDA4_EINVALID;
  ReleaseOFileEntry(&stOFileTable[fd]);
  return 0;
}

INT32 kelda4_fm_file_clean_up(UINT32 dwVolId) {
  for (UINT32 i = 0; i < kelda4_file_max; i++) {
    t_file_table_entry& f = stFileTable[i];
    if ((f.dwFlags & KELDA4_FTE_USED) && f.wVolId == dwVolId) ReleaseFileEntry(&f);
  }
  return 0;
}

INT32 kelda4_fm_dir_clean_up(UINT32 dwVolId, UINT32 dwFlag) {
  for (UINT32 i = 0; i < kelda4_file_open_max; i++) {
    t_open_file_table_entry& o = stOFileTable[i];
    if (!(o.dwFlag & KELDA4_OFTE_USED) || (o.dwFlag & KELDA4_OFTE_LOST)) continue;
    if (VolumeOf(static_cast<INT32>(i)) != static_cast<INT32>(dwVolId)) continue;
    if (dwFlag & KELDA4_OFTE_LOST)
      o.dwFlag |= KELDA4_OFTE_LOST;
    else
      ReleaseOFileEntry(&o);
  }
  return 0;
}

UINT16 kelda4_fm_free_file_entries() { return t_list_count(&stFileTableFreeList); }
UINT16 kelda4_fm_free_ofile_entries() { return t_list_count(&stOFileTableFreeList); }

INT32 kelda4_fm_opendir(t_DIR* pParent, const t_char* psPath) {
  if (pParent) return KELDA4_ENOSUPPORT;
  INT32 v = RootVolumeOfPath(psPath);
  if (v < 0) return v;
  t_volume_table_entry& vol = stVolumeTable[v];
  if (!(vol.dwFlag & enuVOLUME_MOUNTED) || vol.pstRoot == nullptr) return KELDA4_ENOENT;
  if (vol.dwFlag & enuVOLUME_IOCTL) return KELDA4_EACCESS;
  INT32 fd = kelda4_fm_alloc_ofile(vol.pstRoot, KELDA4_RDONLY);
  if (fd < 0) return fd;
  stOFileTable[fd].dwFlag |= KELDA4_OFTE_DIR;
  vol.pstRoot->dwCount++;
  vol.dwRefCount++;
  return fd;
}

INT32 kelda4_fm_closedir(INT32 fd) {
  if (!FdInUse(fd)) return KELDA4_EBADF;
  t_open_file_table_entry& o = stOFileTable[fd];
  if (!(o.dwFlag & KELDA4_OFTE_LOST)) {
    INT32 v = VolumeOf(fd);
    if (v >= 0) {
      if (stVolumeTable[v].dwRefCount) stVolumeTable[v].dwRefCount--;
      kelda4_fm_file_close(&stFileTable[o.dwFileId]);
    }
  }
  return kelda4_fm_ofile_close(fd);
}

INT32 kelda4_fm_close(INT32 fd, INT32) {
  if (!FdInUse(fd)) return KELDA4_EBADF;
  return kelda4_fm_closedir(fd);
}

INT32 kelda4_fm_closeall() {
  INT32 last = 0;
  for (UINT32 i = 0; i < kelda4_file_open_max; i++)
    if (stOFileTable[i].dwFlag & KELDA4_OFTE_USED) last = kelda4_fm_closedir(static_cast<INT32>(i));
  return last;
}

INT32 kelda4_fm_readdir(t_DIR* pDir) {
  INT32 r = CheckStream(pDir);
  if (r < 0) return r;
  INT32 v = VolumeOf(pDir->fd);
  if (v < 0) return KELDA4_EEJECT;
  t_volume_table_entry& vol = stVolumeTable[v];
  if (vol.fsOp.dOp.pfReaddir == nullptr) return KELDA4_ENOSUPPORT;
  t_open_file_table_entry& o = stOFileTable[pDir->fd];
  return vol.fsOp.dOp.pfReaddir(&stFileTable[o.dwFileId], &o.dwRwOffset, &pDir->dent);
}

INT32 kelda4_fm_readdir_stat(t_DIR* pDir, t_stat* pStat) {
  INT32 r = CheckStream(pDir);
  if (r < 0) return r;
  INT32 v = VolumeOf(pDir->fd);
  if (v < 0) return KELDA4_EEJECT;
  t_volume_table_entry& vol = stVolumeTable[v];
  if (vol.fsOp.dOp.pfReaddir_stat == nullptr) return KELDA4_ENOSUPPORT;
  t_open_file_table_entry& o = stOFileTable[pDir->fd];
  return vol.fsOp.dOp.pfReaddir_stat(&stFileTable[o.dwFileId], &o.dwRwOffset, &pDir->dent, pStat);
}

INT32 kelda4_fm_readdir_unlink(t_DIR* pDir, UINT32) {
  INT32 r = CheckStream(pDir);
  return r < 0 ? r : KELDA4_ENOSUPPORT;
}

INT32 kelda4_fm_rewinddir(t_DIR* pDir) {
  INT32 r = CheckStream(pDir);
  if (r < 0) return r;
  stOFileTable[pDir->fd].dwRwOffset = 0;
  return 0;
}

INT32 kelda4_fm_cleandir(t_DIR* pDir) {
  INT32 r = CheckStream(pDir);
  return r < 0 ? r : KELDA4_ENOSUPPORT;
}

INT32 kelda4_fm_sync(const t_char* psDevName, INT32) {
  INT32 d = kelda4_ddm_get_device_id(psDevName);
  if (d < 0) return d;
  INT32 v = kelda4_vm_volume_of_device(d);
  INT32 last = kelda4_bcm_sync_dev(static_cast<UINT16>(d), 0);
  INT32 r = kelda4_fcm_sync_dev(static_cast<UINT16>(d), enuFCACHE_SYNC);
  if (r < 0) last = r;
  if (v >= 0) {
    r = kelda4_fs_daza_write_fsinfo(v);
    if (r < 0) last = r;
  }
  return last;
}

// Calls that need path resolution or the engine's file operations.
INT32 kelda4_fm_open(t_DIR*, const t_char* psPath, UINT32, UINT32, INT32) {
  return psPath ? KELDA4_ENOSUPPORT : KELDA4_EFAULT;
}
INT32 kelda4_fm_creat(t_DIR*, const t_char* psPath, UINT32 dwMode) {
  if (dwMode & ~0x27u) return KELDA4_EINVALID;
  return psPath ? KELDA4_ENOSUPPORT : KELDA4_EFAULT;
}
INT32 kelda4_fm_read_write(INT32 fd, UINT8*, UINT32, INT32, INT32) {
  INT32 r = CheckFd(fd);
  return r < 0 ? r : KELDA4_ENOSUPPORT;
}
INT32 kelda4_fm_lseek(INT32 fd, INT32, INT32, UINT32*) {
  INT32 r = CheckFd(fd);
  return r < 0 ? r : KELDA4_ENOSUPPORT;
}
INT32 kelda4_fm_ftell(INT32 fd) {
  INT32 r = CheckFd(fd);
  return r < 0 ? r : static_cast<INT32>(stOFileTable[fd].dwRwOffset);
}
INT32 kelda4_fm_feof(INT32 fd) {
  INT32 r = CheckFd(fd);
  return r < 0 ? r : KELDA4_ENOSUPPORT;
}
INT32 kelda4_fm_ftruncate(INT32 fd, UINT32) {
  INT32 r = CheckFd(fd);
  return r < 0 ? r : KELDA4_ENOSUPPORT;
}
INT32 kelda4_fm_fstat(INT32 fd, t_stat*, INT32) {
  INT32 r = CheckFd(fd);
  return r < 0 ? r : KELDA4_ENOSUPPORT;
}
INT32 kelda4_fm_fsync(INT32 fd, INT32) {
  INT32 r = CheckFd(fd);
  return r < 0 ? r : KELDA4_ENOSUPPORT;
}
INT32 kelda4_fm_truncate(t_DIR*, const t_char*, UINT32) { return KELDA4_ENOSUPPORT; }
INT32 kelda4_fm_unlink(t_DIR*, const t_char*) { return KELDA4_ENOSUPPORT; }
INT32 kelda4_fm_rename(t_DIR*, const t_char*, t_DIR*, const t_char*) { return KELDA4_ENOSUPPORT; }
INT32 kelda4_fm_stat(t_DIR*, const t_char*, t_stat*, INT32) { return KELDA4_ENOSUPPORT; }
INT32 kelda4_fm_access(t_DIR*, const t_char*, INT32) { return KELDA4_ENOSUPPORT; }
INT32 kelda4_fm_mkdir(t_DIR*, const t_char*, UINT32) { return KELDA4_ENOSUPPORT; }
INT32 kelda4_fm_rmdir(t_DIR*, const t_char*) { return KELDA4_ENOSUPPORT; }
INT32 kelda4_fm_symlink(const t_char*, const t_char*) { return KELDA4_ENOSUPPORT; }
INT32 kelda4_fm_lstat(const t_char*, t_stat*) { return KELDA4_ENOSUPPORT; }

const t_open_file_table_entry* kelda4_get_open_file_entry(INT32 fd) {
  return (fd >= 0 && static_cast<UINT32>(fd) < KELDA4_FILE_OPEN_MAX) ? &stOFileTable[fd] : nullptr;
}

const t_file_table_entry* kelda4_get_file_entry(UINT32 dwFileId) {
  return dwFileId < KELDA4_FILE_MAX ? &stFileTable[dwFileId] : nullptr;
}
