// File table and open-descriptor table of the FAT library: one shared entry
// per open object (and per mounted volume's root), one descriptor per
// opening with its own offset and cursor cache, the loss of a volume
// turning its descriptors into lost ones (-21), and the per-object fast
// cluster tables of large read-only files.
//
// Two rules keep stale state from leaking between objects: a lost
// descriptor touches no volume row when it is closed (the row may have
// been freed or reused by a new mount), and an entry's fast cluster table
// is freed whenever the entry itself is released.
// Relies on the volume table and the block caches.
#include <cstring>

#include "DAZA/kelda4_daza.h"
#include "SysBase.h"
#include "kelda4_file_manager.h"
#include "kelda4_internal.h"
#include "kelda4_path.h"

using namespace kelda4_fm;

t_file_table_entry stFileTable[KELDA4_FILE_MAX];
t_open_file_table_entry stOFileTable[KELDA4_FILE_OPEN_MAX];

namespace kelda4_fm {
t_list_head stFileTableLocalList[KELDA4_FILE_HASH_MAX];
t_list_head stOFileTableFreeList;
}  // namespace kelda4_fm

namespace {
t_list_head stFileTableFreeList;
t_list_head stOFileTableValidList;
INT32 dwLowestFd = 0;
INT32 gbFmInitialised = 0;

UINT32 HashOf(const t_file_table_entry* e) {
  return (e->wVolId + e->dwEntryOffset + e->dwParent) % kelda4_file_hash;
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
  o.dwFileId = kelda4_file_max;
  o.dwFlag = KELDA4_OFTE_FREE;
  o.dwIdx = i;
  t_list_init(&o.stList);
}

// Frees the fast cluster table of a file-table row, so that a later object
// entered at the same row never reads another file's clusters.
void DropFastCache(UINT32 idx) {
  if (idx >= KELDA4_FILE_MAX) return;
  gKelda4HandleManage[idx] = 0;
  if (gppKelda4FastCache[idx]) {
    kelda4_memory_free(gppKelda4FastCache[idx]);
    gppKelda4FastCache[idx] = nullptr;
  }
}

// Puts an entry back into the free list.
void ReleaseFileEntry(t_file_table_entry* f) {
  f->dwFlags = (f->dwFlags & KELDA4_FTE_RELEASE_KEEP) | KELDA4_FTE_REQUEST;
  f->dwCount = 0;
  DropFastCache(f->dwIdx);
  t_list_move_tail(&f->stList, &stFileTableFreeList);
}
}  // namespace

namespace kelda4_fm {
void ReleaseOFileEntry(t_open_file_table_entry* o, bool head) {
  o->dwFlag = (o->dwFlag & KELDA4_OFTE_RELEASE_KEEP) | KELDA4_OFTE_FREE;
  o->dwFileId = kelda4_file_open_max;
  if (head)
    t_list_move_head(&o->stList, &stOFileTableFreeList);
  else
    t_list_move_tail(&o->stList, &stOFileTableFreeList);
  if (static_cast<INT32>(o->dwIdx) < dwLowestFd) dwLowestFd = static_cast<INT32>(o->dwIdx);
}

// A descriptor open on a file: 0, -12 (bad) or -21 (lost).
INT32 CheckFile(INT32 fd) {
  if (!FdInUse(fd)) return KELDA4_EBADF;
  const t_open_file_table_entry& o = stOFileTable[fd];
  if (!(o.dwFlag & KELDA4_OFTE_FILE) || (o.dwFlag & KELDA4_OFTE_DIR)) return KELDA4_EBADF;
  if (o.dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  return 0;
}

INT32 CheckStream(const t_DIR* pDir) {
  if (pDir == nullptr || !FdInUse(pDir->fd)) return KELDA4_EBADF;
  const t_open_file_table_entry& o = stOFileTable[pDir->fd];
  if (!(o.dwFlag & KELDA4_OFTE_DIR)) return KELDA4_EBADF;
  if (o.dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  return 0;
}
}  // namespace kelda4_fm

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------
INT32 kelda4_fm_init() {
  if (gbFmInitialised) return KELDA4_EPROG;
  for (t_list_head& h : stFileTableLocalList) t_list_init(&h);
  t_list_init(&stFileTableFreeList);
  t_list_init(&stOFileTableFreeList);
  t_list_init(&stOFileTableValidList);
  for (UINT32 i = 0; i < KELDA4_FILE_MAX; i++) {
    DropFastCache(i);
    ResetFileEntry(i);
    t_list_add_tail(&stFileTable[i].stList, &stFileTableFreeList);
  }
  for (UINT32 i = 0; i < KELDA4_FILE_OPEN_MAX; i++) {
    ResetOFileEntry(i);
    t_list_add_tail(&stOFileTable[i].stList, &stOFileTableFreeList);
  }
  dwLowestFd = 0;
  gbFmInitialised = 1;
  return 0;
}

INT32 kelda4_fm_reset() {
  for (UINT32 i = 0; i < KELDA4_FILE_MAX; i++) DropFastCache(i);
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
    DropFastCache(i);
  }
  for (UINT32 i = 0; i < KELDA4_FILE_OPEN_MAX; i++) {
    t_open_file_table_entry& o = stOFileTable[i];
    o.dwFlag = (o.dwFlag & KELDA4_OFTE_RELEASE_KEEP) | KELDA4_OFTE_FREE;
    o.dwFileId = kelda4_file_open_max;
    t_list_init(&o.stList);
  }
  for (UINT32 i = 0; i < KELDA4_DIR_OPEN_MAX; i++) stDIRs[i].fd = -1;
  gbFmInitialised = 0;
}

INT32 kelda4_fm_find_file(t_file_table_entry* pEntry, UINT32 dwFlags) {
  t_list_head* bucket = &stFileTableLocalList[HashOf(pEntry)];
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, bucket) {
    t_file_table_entry* f = KELDA4_LIST_ENTRY(pos, t_file_table_entry, stList);
    if (f->wVolId != pEntry->wVolId || f->dwParent != pEntry->dwParent ||
        f->dwEntryOffset != pEntry->dwEntryOffset)
      continue;
    if (f->dwMe != 0 && pEntry->dwMe != 0 && f->dwMe != pEntry->dwMe) continue;
    if (f->dwMe == 0) f->dwMe = pEntry->dwMe;
    if (dwFlags & KELDA4_FIND_COUNT_UP) f->dwCount++;
    t_list_move_head(&f->stList, bucket);
    return static_cast<INT32>(f->dwIdx);
  }
  pEntry->u.dwCacheCluster = pEntry->u.dwCacheOffset = 0;
  pEntry->u.dwCurrentOffset = pEntry->u.dwCurrentEntryOffset = 0;
  if (!(dwFlags & KELDA4_FIND_CREATE)) return KELDA4_ENOENT;
  KELDA4_LIST_FOR_EACH(pos, &stFileTableFreeList) {
    t_file_table_entry* f = KELDA4_LIST_ENTRY(pos, t_file_table_entry, stList);
    if (f->dwFlags & KELDA4_FTE_SKIP) continue;
    UINT32 idx = f->dwIdx;
    t_list_del_init(&f->stList);
    *f = *pEntry;
    f->dwIdx = idx;
    DropFastCache(idx);
    f->dwCount = 1;
    f->dwFlags = (pEntry->dwFlags & ~KELDA4_FTE_REQUEST) | KELDA4_FTE_USED;
    f->wPathCmptCnt = f->wPathLength = 0;
    f->dwLogCurrentOffset = f->dwLogCurrentSector = f->dwLogCurrentTimestamp = f->bLogged = 0;
    t_list_init(&f->stListBCE);
    t_list_init(&f->stList);
    t_list_add_head(&f->stList, bucket);
    return static_cast<INT32>(idx);
  }
  return KELDA4_EMFILE;
}

INT32 kelda4_fm_file_close(t_file_table_entry* pEntry) {
  if (pEntry->dwCount == 0) return KELDA4_EPROG;
  if (!(pEntry->dwFlags & KELDA4_FTE_USED)) return KELDA4_EINVALID;
  if (--pEntry->dwCount != 0) return 0;
  ReleaseFileEntry(pEntry);
  return kelda4_bcm_sync_file(pEntry, enuBCACHE_RESET_FILE_INFO);
}

INT32 kelda4_fm_alloc_ofile(t_file_table_entry* pEntry, UINT32 dwOpenMode) {
  t_open_file_table_entry* best = nullptr;
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, &stOFileTableFreeList) {
    t_open_file_table_entry* o = KELDA4_LIST_ENTRY(pos, t_open_file_table_entry, stList);
    if (best == nullptr || o->dwIdx < best->dwIdx) best = o;
    if (static_cast<INT32>(o->dwIdx) == dwLowestFd) break;
  }
  if (best == nullptr) return KELDA4_EMFILE;
  INT32 id = kelda4_fm_find_file(pEntry, KELDA4_FIND_COUNT_UP | KELDA4_FIND_CREATE);
  if (id < 0) return id;
  t_file_table_entry& f = stFileTable[id];
  best->dwFileId = static_cast<UINT32>(id);
  best->dwFlag = KELDA4_OFTE_USED;
  best->dwRwOffset = 0;
  best->dwOpenMode = dwOpenMode;
  best->dwCacheCluster = f.u.dwCacheCluster;
  best->dwCacheOffset = f.u.dwCacheOffset;
  best->dwHashDirCnt = best->dwHashIndex = 0;
  t_list_move_tail(&best->stList, &stOFileTableValidList);
  dwLowestFd = static_cast<INT32>(best->dwIdx) + 1;
  return static_cast<INT32>(best->dwIdx);
}

INT32 kelda4_fm_ofile_close(INT32 fd) {
  if (!FdInUse(fd)) return KELDA4_EINVALID;
  t_open_file_table_entry& o = stOFileTable[fd];
  INT32 r = 0;
  if (!(o.dwFlag & KELDA4_OFTE_LOST) && o.dwFileId < kelda4_file_max)
    r = kelda4_fm_file_close(&stFileTable[o.dwFileId]);
  ReleaseOFileEntry(&o, true);
  return r;
}

INT32 kelda4_fm_find_ofile(const t_file_table_entry* pEntry) {
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, &stOFileTableValidList) {
    t_open_file_table_entry* o = KELDA4_LIST_ENTRY(pos, t_open_file_table_entry, stList);
    if (o->dwFlag & KELDA4_OFTE_LOST) continue;
    if (kelda4_fs_daza_compare_fte(&stFileTable[o->dwFileId], pEntry)) {
      t_list_move_head(&o->stList, &stOFileTableValidList);
      return 1;
    }
  }
  return 0;
}

INT32 kelda4_fm_find_ofile_in(const t_file_table_entry* pDir) {
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, &stOFileTableValidList) {
    t_open_file_table_entry* o = KELDA4_LIST_ENTRY(pos, t_open_file_table_entry, stList);
    if (o->dwFlag & KELDA4_OFTE_LOST) continue;
    const t_file_table_entry& f = stFileTable[o->dwFileId];
    if (f.wVolId == pDir->wVolId && f.dwParent == pDir->dwMe) return 1;
  }
  return 0;
}

INT32 kelda4_fm_invalidate_cluster_cache(UINT32 dwIndex) {
  if (dwIndex >= kelda4_file_max) return KELDA4_EBADF;
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, &stOFileTableValidList) {
    t_open_file_table_entry* o = KELDA4_LIST_ENTRY(pos, t_open_file_table_entry, stList);
    if (o->dwFileId == dwIndex) o->dwCacheCluster = o->dwCacheOffset = 0;
  }
  return 0;
}

t_file_table_entry* kelda4_fm_get_file_table_entry(UINT32 dwIndex) {
  return dwIndex < KELDA4_FILE_MAX ? &stFileTable[dwIndex] : nullptr;
}

INT32 kelda4_fm_get_free_count(UINT16* pwFiles, UINT16* pwDescriptors) {
  if (pwFiles) *pwFiles = t_list_count(&stFileTableFreeList);
  if (pwDescriptors) *pwDescriptors = t_list_count(&stOFileTableFreeList);
  return 0;
}

INT32 kelda4_fm_get_num_openfiles() {
  return static_cast<INT32>(kelda4_file_open_max) - t_list_count(&stOFileTableFreeList);
}

INT32 kelda4_get_start_cluster(INT32 fd, UINT32* pdwCluster) {
  if (!FdInUse(fd) || pdwCluster == nullptr) return KELDA4_EBADF;
  if (stOFileTable[fd].dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  *pdwCluster = EntryOf(fd)->dwMe;
  return 0;
}

UINT16 kelda4_fm_free_file_entries() { return t_list_count(&stFileTableFreeList); }
UINT16 kelda4_fm_free_ofile_entries() { return t_list_count(&stOFileTableFreeList); }

// ---------------------------------------------------------------------------
// Losing a volume
// ---------------------------------------------------------------------------
INT32 kelda4_fm_file_clean_up(UINT32 dwVolId) {
  for (UINT32 i = 0; i < kelda4_file_open_max; i++) {
    t_open_file_table_entry& o = stOFileTable[i];
    if (!(o.dwFlag & KELDA4_OFTE_USED) || (o.dwFlag & KELDA4_OFTE_LOST)) continue;
    if (!(o.dwFlag & KELDA4_OFTE_FILE) || o.dwFileId >= kelda4_file_max) continue;
    t_file_table_entry& f = stFileTable[o.dwFileId];
    if (f.wVolId != dwVolId) continue;
    f.dwFlags &= ~KELDA4_FTE_DIRTY;
    stVolumeTable[dwVolId].fsOp.fOp.pfClose(&f);
    kelda4_fm_file_close(&f);
    o.dwFlag |= KELDA4_OFTE_LOST;
  }
  for (UINT32 i = 0; i < kelda4_file_max; i++) {
    t_file_table_entry& f = stFileTable[i];
    if ((f.dwFlags & KELDA4_FTE_USED) && f.dwCount && f.wVolId == dwVolId) {
      kelda4_bcm_sync_file(&f, enuBCACHE_RESET_FILE_INFO);
      ReleaseFileEntry(&f);
    }
  }
  return 0;
}

INT32 kelda4_fm_dir_clean_up(UINT32 dwVolId, UINT32 dwFlag) {
  for (UINT32 i = 0; i < kelda4_dir_open_max; i++) {
    t_DIR& d = stDIRs[i];
    if (!FdInUse(d.fd)) continue;
    t_open_file_table_entry& o = stOFileTable[d.fd];
    if (!(o.dwFlag & KELDA4_OFTE_DIR) || (o.dwFlag & KELDA4_OFTE_LOST)) continue;
    t_file_table_entry& f = stFileTable[o.dwFileId];
    if (f.wVolId != dwVolId) continue;
    f.dwFlags &= ~KELDA4_FTE_DIRTY;
    stVolumeTable[dwVolId].fsOp.fOp.pfClose(&f);
    if (dwFlag & KELDA4_OFTE_LOST) {
      o.dwFlag |= KELDA4_OFTE_LOST;
    } else {
      if (stVolumeTable[dwVolId].dwRefCount) stVolumeTable[dwVolId].dwRefCount--;
      kelda4_fm_ofile_close(d.fd);
      d.fd = -1;
    }
  }
  return 0;
}

INT32 kelda4_fm_closeall() {
  INT32 last = 0;
  t_list_head *pos, *nxt;
  KELDA4_LIST_FOR_EACH_SAFE(pos, nxt, &stOFileTableValidList) {
    t_open_file_table_entry* o = KELDA4_LIST_ENTRY(pos, t_open_file_table_entry, stList);
    INT32 fd = static_cast<INT32>(o->dwIdx);
    if (!(o->dwFlag & (KELDA4_OFTE_FILE | KELDA4_OFTE_DIR))) {
      last = KELDA4_EBADF;
      continue;
    }
    if (o->dwFlag & KELDA4_OFTE_LOST) {
      ReleaseOFileEntry(o, false);  // its volume row is not ours any more
      last = 0;
      continue;
    }
    t_volume_table_entry* v = VolOf(fd);
    if (!(v->dwFlag & enuVOLUME_MOUNTED)) {
      last = KELDA4_EFAULT;
      continue;
    }
    last = v->fsOp.fOp.pfClose(EntryOf(fd));
    if (last != 0) continue;
    if (v->dwRefCount) v->dwRefCount--;
    last = kelda4_fm_ofile_close(fd);
    if (last < 0) return last;
  }
  return last;
}

const t_open_file_table_entry* kelda4_get_open_file_entry(INT32 fd) {
  return (fd >= 0 && static_cast<UINT32>(fd) < KELDA4_FILE_OPEN_MAX) ? &stOFileTable[fd] : nullptr;
}

const t_file_table_entry* kelda4_get_file_entry(UINT32 dwFileId) {
  return dwFileId < KELDA4_FILE_MAX ? &stFileTable[dwFileId] : nullptr;
}
