// File table and open-descriptor table of the FAT library: one shared entry
// per open object (and per mounted volume's root), one descriptor per
// opening with its own offset and cursor cache, directory streams (also on
// hashed directories, moving from bucket to bucket), the loss of a volume
// turning its descriptors into lost ones (-21), the per-object fast cluster
// tables of large read-only files, and the interface calls that act on
// descriptors and paths.
//
// Two rules keep stale state from leaking between objects: a lost
// descriptor touches no volume row when it is closed (the row may have
// been freed or reused by a new mount), and an entry's fast cluster table
// is freed whenever the entry itself is released.
// An object that is open can be neither deleted nor moved nor replaced by
// a rename; truncation by path acts on the shared entry so that every
// opener sees the new size.
// Relies on path resolution, the volume table and the block caches.
#include <cstring>

#include "DAZA/kelda4_daza.h"
#include "SysBase.h"
#include "kelda4_internal.h"
#include "kelda4_path.h"

// One row per object. A descriptor names its row by index, and dwCount holds how many users share
// it. The row's list link puts it either into one hash chain or into the free list.
t_file_table_entry stFileTable[KELDA4_FILE_MAX];
// The index of a row is the descriptor number given to callers.
t_open_file_table_entry stOFileTable[KELDA4_FILE_OPEN_MAX];

namespace {
// Chains of the rows in use, chosen by HashOf; the row found last stands at the head of its chain.
t_list_head stFileTableLocalList[KELDA4_FILE_HASH_MAX];
t_list_head stFileTableFreeList;
t_list_head stOFileTableFreeList;
// Descriptors in use, lost ones included until they are closed.
t_list_head stOFileTableValidList;
// No free descriptor has a number below this one. kelda4_fm_alloc_ofile uses it to end its search
// early, so each release has to lower it when needed.
INT32 dwLowestFd = 0;
// Set by kelda4_fm_init, which refuses a second run until kelda4_fm_reset or
// kelda4_fm_release_all_tables clears it.
INT32 gbFmInitialised = 0;

// One of these bits is enough for an opening to fail with KELDA4_EROFS on a read-only volume.
constexpr UINT32 kOpenWriteMask = 0x3103;  // O_APPEND | O_TRUNC | O_CREAT | write access
// Opening flags that are stored in the descriptor's and the shared row's flag words, next to the
// state bits.
constexpr UINT32 kOpenCopied = O_KELDA4_DIRECTIO | O_KELDA4_NO_WRITE_UPDATE |
                               O_KELDA4_NO_INIT_CLUSTER | O_KELDA4_NORMAL_UNLINK;

// The key is the place of the directory entry, not the first cluster, since an empty file may get
// its first cluster while it is open. Volume 1, offset 64 and parent 10 give 75 modulo the hash
// size. Changing one of the three fields in a linked row would leave it in the wrong chain.
UINT32 HashOf(const t_file_table_entry* e) {
  return (e->wVolId + e->dwEntryOffset + e->dwParent) % kelda4_file_hash;
}

// Makes a row blank and unlinked; the caller puts it into a list. The volume number is set to the
// count of volumes, one past the last valid index, so a blank row matches no volume.
void ResetFileEntry(UINT32 i) {
  t_file_table_entry& f = stFileTable[i];
  std::memset(&f, 0, sizeof f);
  f.wVolId = kelda4_volume_count;
  f.dwFlags = KELDA4_FTE_REQUEST;
  f.dwIdx = i;
  // The memset has zeroed the links, and an empty list node must point at itself before it is
  // used.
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
  // The count goes together with the table: a later close that found a count above 0 would free it
  // again.
  gKelda4HandleManage[idx] = 0;
  if (gppKelda4FastCache[idx]) {
    kelda4_memory_free(gppKelda4FastCache[idx]);
    gppKelda4FastCache[idx] = nullptr;
  }
}

// Puts an entry back into the free list.
void ReleaseFileEntry(t_file_table_entry* f) {
  // The object's fields stay in the row after this. Only its place in the free list keeps
  // kelda4_fm_find_file from finding it, so the move out of the hash chain is essential.
  f->dwFlags = (f->dwFlags & KELDA4_FTE_RELEASE_KEEP) | KELDA4_FTE_REQUEST;
  f->dwCount = 0;
  DropFastCache(f->dwIdx);
  t_list_move_tail(&f->stList, &stFileTableFreeList);
}

// Frees the descriptor alone and leaves the shared row and the volume untouched, which is why lost
// descriptors can go through it. `head` only picks the end of the free list; numbers are still
// given out lowest first.
void ReleaseOFileEntry(t_open_file_table_entry* o, bool head) {
  o->dwFlag = (o->dwFlag & KELDA4_OFTE_RELEASE_KEEP) | KELDA4_OFTE_FREE;
  o->dwFileId = kelda4_file_open_max;
  if (head)
    t_list_move_head(&o->stList, &stOFileTableFreeList);
  else
    t_list_move_tail(&o->stList, &stOFileTableFreeList);
  if (static_cast<INT32>(o->dwIdx) < dwLowestFd) dwLowestFd = static_cast<INT32>(o->dwIdx);
}

// The range is tested before the table is indexed, so any number from a caller may be passed. A
// lost descriptor still counts as in use; callers test for that themselves.
bool FdInUse(INT32 fd) {
  return fd >= 0 && static_cast<UINT32>(fd) < kelda4_file_open_max &&
         (stOFileTable[fd].dwFlag & KELDA4_OFTE_USED);
}

// Makes no checks: the descriptor must be in use and not lost, since the row of a lost one may
// already serve another object.
t_file_table_entry* EntryOf(INT32 fd) { return &stFileTable[stOFileTable[fd].dwFileId]; }
t_volume_table_entry* VolOf(INT32 fd) { return &stVolumeTable[EntryOf(fd)->wVolId]; }

// A descriptor open on a file: 0, -12 (bad) or -21 (lost).
INT32 CheckFile(INT32 fd) {
  if (!FdInUse(fd)) return KELDA4_EBADF;
  const t_open_file_table_entry& o = stOFileTable[fd];
  // A stream is refused here as a bad descriptor even when it is also lost, because the kind is
  // tested first.
  if (!(o.dwFlag & KELDA4_OFTE_FILE) || (o.dwFlag & KELDA4_OFTE_DIR)) return KELDA4_EBADF;
  if (o.dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  return 0;
}

// The same test for directory streams. A stream whose fd is -1, as the cleanup leaves it, gives
// KELDA4_EBADF through FdInUse.
INT32 CheckStream(const t_DIR* pDir) {
  if (pDir == nullptr || !FdInUse(pDir->fd)) return KELDA4_EBADF;
  const t_open_file_table_entry& o = stOFileTable[pDir->fd];
  if (!(o.dwFlag & KELDA4_OFTE_DIR)) return KELDA4_EBADF;
  if (o.dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  return 0;
}

// Scratch of one path operation, taken from the private stack at once.
struct PathWork {
  // FollowLink reads the link's path into buf and comps, so the caller's own components are gone
  // once a link has been followed.
  t_char buf[KELDA4_PATH_BUFFER];
  t_char* comps[KELDA4_PATH_COMPONENTS_MAX + 2];
  INT32 count;
  t_file_table_entry parent;
  // The last component: the object found, or only its name when the lookup failed, ready for
  // pfCreat or pfMkdir.
  t_file_table_entry child;
  // A spare entry whose use depends on the call: the link being read, a bucket, or the new name of
  // a rename.
  t_file_table_entry target;
  UINT8 body[KELDA4_SYMLINK_BODY_SIZE];
  INT32 hashed;  // the walk put a file into its hashed directory's bucket
};

// May return null. Calls that take two work areas give them back in reverse order, the second one
// first.
PathWork* GetWork() {
  PathWork* w = static_cast<PathWork*>(_ess_pstack_get(sizeof(PathWork), 0));
  return w;
}
void PutWork(PathWork* w) { _ess_pstack_put(w, sizeof(PathWork)); }

// Chooses the volume of a call from its parent stream or its drive letter.
// freeLetter is what a letter without a volume gives.
INT32 SelectVolume(t_DIR* pParent, const t_char* psPath, INT32 freeLetter,
                   const t_file_table_entry** ppStart, const t_open_file_table_entry** ppStartO) {
  *ppStart = nullptr;
  *ppStartO = nullptr;
  // A parent stream decides the volume and the start of the walk; a drive letter is looked at only
  // without one.
  if (pParent) {
    if (!FdInUse(pParent->fd)) return KELDA4_EBADF;
    const t_open_file_table_entry& o = stOFileTable[pParent->fd];
    if (o.dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
    if (!(o.dwFlag & KELDA4_OFTE_DIR)) return KELDA4_EBADF;
    *ppStart = &stFileTable[o.dwFileId];
    *ppStartO = &o;
    return (*ppStart)->wVolId;
  }
  INT32 v = kelda4_vm_get_volume_id(psPath);
  // Only the missing volume is translated, because callers report it differently; other errors
  // pass through unchanged.
  if (v == KELDA4_ENOENT) return freeLetter;
  return v;
}

// Splits and walks a path to the parent of its last component. Returns
// the component count (0: the parent is the object), or an error.
// bDirForm: also recognise a hashed directory name as the last component
// (its bucket count goes to *pHashCnt).
INT32 Walk(PathWork* w, t_volume_table_entry* v, const t_char* psPath,
           const t_file_table_entry* start, const t_open_file_table_entry* startO, INT32 bDirForm,
           INT32* pHashCnt, INT32 bCheckCluster = 0, UINT32 dwCluster = 0) {
  INT32 n = kelda4_vm_resolve_name(start, psPath, w->buf, w->comps);
  if (n < 0) return n;
  // A stream on a hashed directory takes a single name, from which the bucket is worked out: "a"
  // is accepted, "a/b" gives KELDA4_EINVALID.
  if (startO && startO->dwHashDirCnt >= 1 && n != 1) return KELDA4_EINVALID;
  if (pHashCnt) *pHashCnt = 0;
  INT32 hashed = 0;
  // In the directory form the last component is the number of buckets. If it reads 16, the count
  // handed back is 16 and n drops by one, so the walk ends at the hashed directory itself.
  if (bDirForm && kelda4_vm_trans_hashpath(w->comps, &n, &hashed, 1) == 0) {
    if (pHashCnt) *pHashCnt = kelda4_wtoi(w->comps[n - 1]);
    n--;
  } else {
    // Otherwise the path may name a file in a hashed directory; the call then adds the bucket to
    // the components and reports this in `hashed`.
    kelda4_vm_trans_hashpath(w->comps, &n, &hashed, 0);
  }
  w->hashed = hashed;
  w->count = n;
  INT32 r = _symlink_path_resolve(start, startO, v, w->buf, w->comps, n, &w->parent, bCheckCluster,
                                  dwCluster);
  // Links on the way can change the number of components, so later lookups need the resolved
  // count. After a failure the old count stays, and the code that makes a missing bucket depends
  // on that.
  if (r >= 0) w->count = r;
  return r;
}

// Looks the last component up under the walked parent into w->child.
INT32 LookupLast(PathWork* w, t_volume_table_entry* v, UINT32 flags) {
  // Needs a walk that returned more than 0, since a count of 0 would index comps below its start.
  // The scratch entry gets its name before the lookup, so that a KELDA4_ENOENT leaves it ready for
  // creation.
  kelda4_vm_init_scratch(&w->child, w->parent.wVolId);
  kelda4_vm_set_name(&w->child, w->comps[w->count - 1]);
  return v->fsOp.vOp.pfLookup(&w->parent, &w->child, flags);
}

// Follows a final link once: w->child becomes its target (looked up with
// the given flags); w->parent its parent. -5 for an unreadable link, -15
// for a missing target.
INT32 FollowLink(PathWork* w, t_volume_table_entry* v, UINT32 flags) {
  INT32 n = 0;
  // The link is read from a copy, because w->child is about to be reused for the target.
  kelda4_vm_copy_entry(&w->target, &w->child);
  INT32 r = _symlink_file_read(v, &w->target, w->body, w->buf, w->comps, &n);
  if (r < 0) return KELDA4_EIO;
  INT32 hashed = 0;
  // A link body that names a hashed directory in its directory form is not followed.
  if (kelda4_vm_trans_hashpath(w->comps, &n, &hashed, 1) == 0) return KELDA4_EINVALID;
  kelda4_vm_trans_hashpath(w->comps, &n, &hashed, 0);
  // No starting entry is passed: the stored path is walked from the volume's root, wherever the
  // link itself stands.
  r = _symlink_path_resolve(nullptr, nullptr, v, w->buf, w->comps, n, &w->parent, 0, 0);
  if (r < 0) return KELDA4_ENOENT;
  w->count = r;
  // The link points at the root, which has no name to look up, so the volume's root entry is
  // copied instead.
  if (r == 0) {
    kelda4_vm_copy_entry(&w->child, v->pstRoot);
    return 0;
  }
  r = LookupLast(w, v, flags);
  // Reaching the end of the directory's chain means the same to the caller as a missing name.
  return r == KELDA4_ENOENT || r == KELDA4_EEOC ? KELDA4_ENOENT : r;
}

bool Writable(const t_volume_table_entry* v) { return !(v->dwFlag & enuVOLUME_READ_ONLY); }
// A volume under raw control is mounted but closed to path calls.
bool Usable(const t_volume_table_entry* v) {
  return (v->dwFlag & enuVOLUME_MOUNTED) && !(v->dwFlag & enuVOLUME_IOCTL);
}

// Common start of a call on a path of a usable volume: the volume and the
// walk's starting point, and a path work area the caller returns with
// PutWork. Negative on failure, with nothing taken.
INT32 BeginPathCall(t_DIR* pParent, const t_char* psPath, const t_file_table_entry** pStart,
                    const t_open_file_table_entry** pStartO, t_volume_table_entry** pVol,
                    PathWork** pWork) {
  INT32 vid = SelectVolume(pParent, psPath, KELDA4_EACCESS, pStart, pStartO);
  // Nothing has been taken at any of the early returns; only a result of 0 obliges the caller to
  // call PutWork.
  if (vid < 0) return vid;
  *pVol = &stVolumeTable[vid];
  if (!Usable(*pVol)) return KELDA4_EACCESS;
  *pWork = GetWork();
  return *pWork == nullptr ? KELDA4_ENOMEM : 0;
}

// Opens a directory entry as a stream descriptor.
INT32 OpenStreamOn(t_volume_table_entry* v, t_file_table_entry* e, INT32 hashCnt, INT32 hashIndex) {
  // hashCnt is the number of buckets, 0 for a plain directory. hashIndex is 0 while the stream
  // stands on the hashed directory itself and b + 1 while it stands on bucket b.
  INT32 r = v->fsOp.fOp.pfOpen(e, enuOPEN_DIR, 0);
  if (r < 0) return r;
  INT32 fd = kelda4_fm_alloc_ofile(e, KELDA4_RDONLY);
  if (fd < 0) {
    // Takes back the opening made above, so that the volume's view and the tables agree again.
    v->fsOp.fOp.pfClose(e);
    return fd;
  }
  v->dwRefCount++;
  t_open_file_table_entry& o = stOFileTable[fd];
  o.dwFlag |= KELDA4_OFTE_DIR;
  t_file_table_entry* shared = EntryOf(fd);
  shared->dwFlags |= KELDA4_FTE_DIR;
  // kelda4_fm_find_file clears the path counters of a new row, so they are filled in after the
  // descriptor exists.
  shared->wPathCmptCnt = e->wPathCmptCnt;
  shared->wPathLength = e->wPathLength;
  // These two must follow kelda4_fm_alloc_ofile, which sets both to 0.
  o.dwHashDirCnt = hashCnt;
  o.dwHashIndex = hashIndex;
  return fd;
}

// Releases a stream descriptor on a mounted volume.
INT32 CloseStreamFd(INT32 fd) {
  t_volume_table_entry* v = VolOf(fd);
  // The volume closes the entry first, while the descriptor still leads to it. If it refuses, the
  // descriptor and the volume's reference count stay as they were.
  INT32 r = v->fsOp.fOp.pfClose(EntryOf(fd));
  if (r != 0) return r;
  if (v->dwRefCount) v->dwRefCount--;
  return kelda4_fm_ofile_close(fd);
}

// The bucket directory `b` under a hashed directory, looked up into out.
INT32 LookupBucketOf(t_volume_table_entry* v, t_file_table_entry* hashed, INT32 b,
                     t_file_table_entry* out, UINT32 flags) {
  // A bucket's directory name is simply its number. Any result other than 0 means the bucket
  // cannot be used, and most callers skip it.
  t_char name[4];
  kelda4_itow(b, name);
  kelda4_vm_init_scratch(out, hashed->wVolId);
  kelda4_vm_set_name(out, name);
  return v->fsOp.vOp.pfLookup(hashed, out, flags);
}

// Moves a hashed stream to the first bucket from `from` that exists.
INT32 NextBucket(t_DIR* pDir, INT32 from) {
  // Replaces the stream's descriptor by one on the new bucket, so pDir->fd changes, and references
  // the caller holds to the old descriptor's row are stale afterwards.
  INT32 fd = pDir->fd;
  t_volume_table_entry* v = VolOf(fd);
  t_open_file_table_entry& o = stOFileTable[fd];
  INT32 cnt = o.dwHashDirCnt;
  t_file_table_entry* cur = EntryOf(fd);
  struct Scratch {
    t_file_table_entry hashed, bucket;
  };
  Scratch* s = static_cast<Scratch*>(_ess_pstack_get(sizeof(Scratch), 0));
  if (s == nullptr) return KELDA4_ENOMEM;
  INT32 r = kelda4_vm_hashed_dir_of_stream(v, cur, &o, &s->hashed);
  INT32 b = from;
  // Missing buckets are passed over. With 4 buckets of which 0 and 2 exist, a search from 1 skips
  // 1, stops at 2 and stores 3 as the index for the next search.
  for (; r >= 0 && b < cnt; b++)
    if (LookupBucketOf(v, &s->hashed, b, &s->bucket, enuLOOK_DIR_ONLY) == 0) break;
  // No bucket is left. KELDA4_ENOENT is also the end of a plain directory, so readers handle both
  // alike.
  if (r >= 0 && b >= cnt) r = KELDA4_ENOENT;
  if (r >= 0) {
    s->bucket.wPathCmptCnt = static_cast<UINT16>(s->hashed.wPathCmptCnt + 1);
    s->bucket.wPathLength = static_cast<UINT16>(s->hashed.wPathLength + s->bucket.sName.length_oem);
    // The new bucket is opened before the old one is closed: a failure leaves the stream where it
    // was, but the move needs one free descriptor for a moment.
    INT32 nfd = OpenStreamOn(v, &s->bucket, cnt, b + 1);
    if (nfd < 0) {
      r = nfd;
    } else {
      CloseStreamFd(fd);
      pDir->fd = nfd;
      r = 0;
    }
  }
  _ess_pstack_put(s, sizeof(Scratch));
  return r;
}

// Tells "." and ".." from other names; a name such as ".a" or "..." is not matched.
bool IsDot(const t_char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }
}  // namespace

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------
INT32 kelda4_fm_init() {
  // Running it on live tables would wipe rows that descriptors still use, so a second call without
  // a reset in between fails.
  if (gbFmInitialised) return KELDA4_EPROG;
  for (t_list_head& h : stFileTableLocalList) t_list_init(&h);
  t_list_init(&stFileTableFreeList);
  t_list_init(&stOFileTableFreeList);
  t_list_init(&stOFileTableValidList);
  for (UINT32 i = 0; i < KELDA4_FILE_MAX; i++) {
    // Comes before the row is cleared and frees a fast table left over from an earlier use of the
    // tables.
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

// Leaves rows and lists as they are; it frees the fast tables and lets kelda4_fm_init run again,
// which rebuilds the rest.
INT32 kelda4_fm_reset() {
  for (UINT32 i = 0; i < KELDA4_FILE_MAX; i++) DropFastCache(i);
  gbFmInitialised = 0;
  return 0;
}

// Marks each row free without closing anything on a volume. Links are reset one by one while the
// list heads are not, so kelda4_fm_init must run before the lists are used again.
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
  // Streams held by callers now fail with KELDA4_EBADF instead of reaching a freed descriptor.
  for (UINT32 i = 0; i < KELDA4_DIR_OPEN_MAX; i++) stDIRs[i].fd = -1;
  gbFmInitialised = 0;
}

// Finds the row of an object and returns its index. With KELDA4_FIND_CREATE a missing object is
// entered with a count of 1; with KELDA4_FIND_COUNT_UP a row that is found gains one user. With
// flags 0 it only answers whether the object is in the table, and takes no reference.
INT32 kelda4_fm_find_file(t_file_table_entry* pEntry, UINT32 dwFlags) {
  t_list_head* bucket = &stFileTableLocalList[HashOf(pEntry)];
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, bucket) {
    t_file_table_entry* f = KELDA4_LIST_ENTRY(pos, t_file_table_entry, stList);
    if (f->wVolId != pEntry->wVolId || f->dwParent != pEntry->dwParent ||
        f->dwEntryOffset != pEntry->dwEntryOffset)
      continue;
    // Same place in the directory but another first cluster: a different object. A 0 on either
    // side means no cluster is known yet and does not count as a difference.
    if (f->dwMe != 0 && pEntry->dwMe != 0 && f->dwMe != pEntry->dwMe) continue;
    // The row learns the first cluster as soon as a caller knows it.
    if (f->dwMe == 0) f->dwMe = pEntry->dwMe;
    if (dwFlags & KELDA4_FIND_COUNT_UP) f->dwCount++;
    // Moving the row while the loop runs is harmless only because the function returns straight
    // after it.
    t_list_move_head(&f->stList, bucket);
    return static_cast<INT32>(f->dwIdx);
  }
  // The caller's entry loses its cursor on a miss, even when nothing is created, so a new row
  // starts without one.
  pEntry->u.dwCacheCluster = pEntry->u.dwCacheOffset = 0;
  pEntry->u.dwCurrentOffset = pEntry->u.dwCurrentEntryOffset = 0;
  if (!(dwFlags & KELDA4_FIND_CREATE)) return KELDA4_ENOENT;
  KELDA4_LIST_FOR_EACH(pos, &stFileTableFreeList) {
    t_file_table_entry* f = KELDA4_LIST_ENTRY(pos, t_file_table_entry, stList);
    // Rows marked this way stay in the free list but are not handed out, so a list that is not
    // empty can still end in KELDA4_EMFILE.
    if (f->dwFlags & KELDA4_FTE_SKIP) continue;
    UINT32 idx = f->dwIdx;
    // Unlinked before the copy, which overwrites the row's own links and index; the index is saved
    // above and both list nodes are set up again below.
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

// Drops one user of a row. Only the last one releases it and has the block cache forget the file;
// earlier calls just count down.
INT32 kelda4_fm_file_close(t_file_table_entry* pEntry) {
  if (pEntry->dwCount == 0) return KELDA4_EPROG;
  if (!(pEntry->dwFlags & KELDA4_FTE_USED)) return KELDA4_EINVALID;
  if (--pEntry->dwCount != 0) return 0;
  ReleaseFileEntry(pEntry);
  return kelda4_bcm_sync_file(pEntry, enuBCACHE_RESET_FILE_INFO);
}

// Takes the free descriptor with the lowest number and ties it to the object's shared row. Returns
// the number or a negative error, and changes no list until the row has been found.
INT32 kelda4_fm_alloc_ofile(t_file_table_entry* pEntry, UINT32 dwOpenMode) {
  t_open_file_table_entry* best = nullptr;
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, &stOFileTableFreeList) {
    t_open_file_table_entry* o = KELDA4_LIST_ENTRY(pos, t_open_file_table_entry, stList);
    if (best == nullptr || o->dwIdx < best->dwIdx) best = o;
    // Nothing lower can be free, so the search may stop. If 0, 1 and 2 are in use and 1 is closed,
    // the bound drops to 1; the next opening gets 1 and raises the bound to 2.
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
  // The descriptor starts with the shared entry's cluster cursor and keeps its own from then on.
  best->dwCacheCluster = f.u.dwCacheCluster;
  best->dwCacheOffset = f.u.dwCacheOffset;
  best->dwHashDirCnt = best->dwHashIndex = 0;
  t_list_move_tail(&best->stList, &stOFileTableValidList);
  dwLowestFd = static_cast<INT32>(best->dwIdx) + 1;
  return static_cast<INT32>(best->dwIdx);
}

// Works on the tables only. Closing on the volume and lowering its reference count are the
// caller's part and come first.
INT32 kelda4_fm_ofile_close(INT32 fd) {
  if (!FdInUse(fd)) return KELDA4_EINVALID;
  t_open_file_table_entry& o = stOFileTable[fd];
  INT32 r = 0;
  // A lost descriptor no longer counts as a user of its row, so the row is left alone.
  if (!(o.dwFlag & KELDA4_OFTE_LOST) && o.dwFileId < kelda4_file_max)
    r = kelda4_fm_file_close(&stFileTable[o.dwFileId]);
  // The descriptor is freed even when closing the row has failed; the error is still returned.
  ReleaseOFileEntry(&o, true);
  return r;
}

// Tells whether a live descriptor is open on the object, 1 or 0. Lost ones are skipped, as their
// row may describe something else by now.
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

// Tells whether something directly inside the directory is open, by comparing parent clusters.
// Objects deeper down have another parent and are not seen.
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

// Makes all descriptors of a row forget their cluster cursor. Needed whenever a file shrinks,
// because a kept cursor could point at a cluster that has been given back.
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

// Lost descriptors are included, since they hold their number until they are closed.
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
    // Skipping the ones already lost makes a second call for the same volume harmless to them.
    if (!(o.dwFlag & KELDA4_OFTE_USED) || (o.dwFlag & KELDA4_OFTE_LOST)) continue;
    // Streams are not handled in this loop; kelda4_fm_dir_clean_up marks or closes them.
    if (!(o.dwFlag & KELDA4_OFTE_FILE) || o.dwFileId >= kelda4_file_max) continue;
    t_file_table_entry& f = stFileTable[o.dwFileId];
    if (f.wVolId != dwVolId) continue;
    // Cleared before the close: there is no volume left to write the file back to.
    f.dwFlags &= ~KELDA4_FTE_DIRTY;
    stVolumeTable[dwVolId].fsOp.fOp.pfClose(&f);
    // Lowers the count once for each descriptor, so a row opened twice is released at the second
    // one.
    kelda4_fm_file_close(&f);
    o.dwFlag |= KELDA4_OFTE_LOST;
  }
  // Releases what is still counted on the volume without a file descriptor, such as the rows of
  // streams that were marked lost.
  for (UINT32 i = 0; i < kelda4_file_max; i++) {
    t_file_table_entry& f = stFileTable[i];
    if ((f.dwFlags & KELDA4_FTE_USED) && f.dwCount && f.wVolId == dwVolId) {
      kelda4_bcm_sync_file(&f, enuBCACHE_RESET_FILE_INFO);
      ReleaseFileEntry(&f);
    }
  }
  return 0;
}

// With KELDA4_OFTE_LOST in dwFlag the streams stay in their callers' hands and answer
// KELDA4_EEJECT. Otherwise they are closed for good, and their fd becomes -1.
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
      // The row's count is not lowered here; the second loop of kelda4_fm_file_clean_up releases
      // such rows.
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
  // The variant that remembers the next node is required, since closing moves the current one into
  // the free list.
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
    // A descriptor the volume refuses to close stays open, and the loop goes on with the next.
    if (last != 0) continue;
    if (v->dwRefCount) v->dwRefCount--;
    last = kelda4_fm_ofile_close(fd);
    if (last < 0) return last;
  }
  return last;
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------
INT32 kelda4_fm_open(t_DIR* pParent, const t_char* psPath, UINT32 dwFlags, UINT32 dwMode, INT32) {
  // Cheap refusals come first, before the path is touched: without a free descriptor the opening
  // could not succeed.
  if (t_list_empty(&stOFileTableFreeList)) return KELDA4_EMFILE;
  if ((dwFlags & O_APPEND) && !(dwFlags & O_WRONLY)) dwFlags |= O_RDWR;
  // KELDA4_RDONLY is a bit of its own rather than 0, and later calls test for it in dwOpenMode, so
  // an opening without an access mode must be given it.
  if ((dwFlags & O_ACCMODE) == 0) dwFlags |= KELDA4_RDONLY;
  if (psPath == nullptr) return KELDA4_EINVALID;
  const t_file_table_entry* start;
  const t_open_file_table_entry* startO;
  INT32 vid = SelectVolume(pParent, psPath, KELDA4_EACCESS, &start, &startO);
  if (vid < 0) return vid;
  t_volume_table_entry* v = &stVolumeTable[vid];
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EACCESS;
  if (!Writable(v) && (dwFlags & kOpenWriteMask)) return KELDA4_EROFS;
  if (v->dwFlag & enuVOLUME_IOCTL) return KELDA4_EACCESS;
  PathWork* w = GetWork();
  if (w == nullptr) return KELDA4_ENOMEM;
  INT32 r = Walk(w, v, psPath, start, startO, 0, nullptr);
  // The walk failed exactly at the bucket: for components directory, bucket and file the count is
  // 3, and wDummy 1 points at the second.
  if (r == KELDA4_ENOENT && (dwFlags & O_CREAT) && w->hashed &&
      static_cast<INT32>(w->parent.wDummy) == w->count - 2) {
    // The bucket of a hashed directory is missing: it is made now (the call
    // still fails; the next one finds the bucket).
    kelda4_vm_init_scratch(&w->child, w->parent.wVolId);
    kelda4_vm_set_name(&w->child, w->comps[w->count - 2]);
    if (Writable(v)) v->fsOp.dOp.pfMkdir(&w->parent, &w->child, 0x30);
  }
  // Turned into an error here, so that a result of 0 further down can only mean that an object was
  // found or created.
  if (r == 0) r = KELDA4_EISDIR;  // the path names the volume root or the stream itself
  if (r > 0) {
    UINT32 look = enuLOOK_ALL | ((dwFlags & O_CREAT) ? 0u : static_cast<UINT32>(enuLOOK_TRUNCATE));
    r = LookupLast(w, v, look);
    if (r == KELDA4_ENOENT) {
      if (!(dwFlags & O_CREAT)) {
        r = KELDA4_ENOENT;
      } else if (kelda4_fm_free_file_entries() == 0) {
        r = KELDA4_EMFILE;
      } else if (dwMode & 0x10) {
        // The directory bit 0x10 is not accepted for a new file; directories are made by
        // kelda4_fm_mkdir.
        r = KELDA4_EINVALID;
      } else {
        r = v->fsOp.fOp.pfCreat(&w->parent, &w->child, dwMode);
      }
    } else if (r == 0) {
      if (w->child.dwAttribute & 0x10) {
        r = KELDA4_EISDIR;
      } else if ((dwFlags & O_CREAT) && (dwFlags & O_EXCL)) {
        // Stands before the link test, so an exclusive creation fails on an existing link without
        // looking at its target.
        r = KELDA4_EEXIST;
      } else if (kelda4_vm_is_symlink(&w->child)) {
        r = FollowLink(w, v, enuLOOK_ALL | enuLOOK_TRUNCATE);
        if (r == 0 && (w->child.dwAttribute & 0x10)) r = KELDA4_EISDIR;
        if (r == 0 && (dwFlags & O_CREAT) && (dwFlags & O_EXCL)) r = KELDA4_EEXIST;
      }
      // An empty file is left as it is, which saves a needless truncation on the volume.
      if (r == 0 && (dwFlags & O_TRUNC) && w->child.dwSize != 0) {
        r = v->fsOp.fOp.pfTruncate(&w->parent, &w->child, 0);
        // Other openers of the object see it empty at once.
        INT32 id = r == 0 ? kelda4_fm_find_file(&w->child, 0) : -1;
        if (id >= 0) {
          t_file_table_entry& f = stFileTable[id];
          f.dwMe = 0;
          f.dwSize = 0;
          f.u.stDir = w->child.u.stDir;
          f.dwAtime = w->child.dwAtime;
          f.dwMtime = w->child.dwMtime;
          f.dwCtime = w->child.dwCtime;
          f.u.dwCacheCluster = f.u.dwCacheOffset = 0;
          f.u.dwCluster = 0;
          // The shared row is already empty at this point; the cursors kept in each descriptor
          // have to be cleared separately.
          kelda4_fm_invalidate_cluster_cache(static_cast<UINT32>(id));
        }
      }
    }
  }
  INT32 fd = r;
  if (r >= 0) {
    t_file_table_entry* c = &w->child;
    c->wPathCmptCnt = static_cast<UINT16>(w->parent.wPathCmptCnt + 1);
    c->wPathLength = static_cast<UINT16>(w->parent.wPathLength + c->sName.length_oem);
    r = v->fsOp.fOp.pfOpen(c, enuOPEN_FILE, dwFlags);
    if (r >= 0) fd = kelda4_fm_alloc_ofile(c, dwFlags);
    if (r < 0) {
      fd = r;
    } else if (fd < 0) {
      v->fsOp.fOp.pfClose(c);
    } else {
      // One reference per descriptor. The close functions take it back, so each successful opening
      // has to pass here exactly once.
      v->dwRefCount++;
      t_open_file_table_entry& o = stOFileTable[fd];
      t_file_table_entry& f = stFileTable[o.dwFileId];
      o.dwFlag |= KELDA4_OFTE_FILE | (dwFlags & kOpenCopied);
      f.dwFlags |= KELDA4_FTE_FILE | (dwFlags & kOpenCopied);
      f.wPathCmptCnt = c->wPathCmptCnt;
      f.wPathLength = c->wPathLength;
      UINT32 i = o.dwFileId;
      // gKelda4HandleManage counts the read-only openings that use a row's fast table; an opening
      // that can write resets it.
      if (dwFlags & (O_WRONLY | O_RDWR | O_CREAT)) {
        gKelda4HandleManage[i] = 0;
      } else if (f.dwSize > KELDA4_FAST_CACHE_MIN_SIZE) {
        if (gppKelda4FastCache[i] == nullptr) {
          gppKelda4FastCache[i] =
              static_cast<UINT32*>(kelda4_memory_alloc(KELDA4_FAST_CACHE_SLOTS * sizeof(UINT32)));
          if (gppKelda4FastCache[i])
            std::memset(gppKelda4FastCache[i], 0, KELDA4_FAST_CACHE_SLOTS * sizeof(UINT32));
        }
        if (gppKelda4FastCache[i]) {
          // The first user clears the table even if it was allocated earlier, because the entries
          // may date from before the file was written to.
          if (++gKelda4HandleManage[i] == 1)
            std::memset(gppKelda4FastCache[i], 0, KELDA4_FAST_CACHE_SLOTS * sizeof(UINT32));
          SysDebugPrintf(28,
                         "kelda4_fm_open: FAT fast cache enabled. handle(%d), index(%d), "
                         "flags(0x%x)\n",
                         static_cast<int>(fd), static_cast<int>(i), dwFlags);
        }
      }
    }
  }
  PutWork(w);
  return fd;
}

// Same as an opening for writing that creates or empties. The mask refuses 0x10, so a directory
// cannot be requested this way.
INT32 kelda4_fm_creat(t_DIR* pParent, const t_char* psPath, UINT32 dwMode) {
  if (dwMode & ~0x27u) return KELDA4_EINVALID;
  return kelda4_fm_open(pParent, psPath, O_WRONLY | O_CREAT | O_TRUNC, dwMode, 1);
}

INT32 kelda4_fm_read_write(INT32 fd, UINT8* pBuff, UINT32 dwCount, INT32 bRead, INT32) {
  if (pBuff == nullptr) return KELDA4_EFAULT;
  if (!FdInUse(fd)) return KELDA4_EBADF;
  t_open_file_table_entry& o = stOFileTable[fd];
  if ((o.dwFlag & KELDA4_OFTE_DIR) || !(o.dwFlag & KELDA4_OFTE_FILE)) return KELDA4_EISDIR;
  if (o.dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  if (dwCount == 0) return 0;
  // Reading is refused on a write-only opening, writing on a read-only one; O_RDWR passes both
  // tests.
  if (bRead ? (o.dwOpenMode & O_WRONLY) : (o.dwOpenMode & KELDA4_RDONLY)) return KELDA4_EACCESS;
  t_file_table_entry* f = EntryOf(fd);
  t_volume_table_entry* v = &stVolumeTable[f->wVolId];
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EFAULT;
  if (bRead) {
    // At or past the end a read gives 0 bytes, without calling the volume.
    if (o.dwRwOffset >= f->dwSize) return 0;
  } else {
    if (!Writable(v)) return KELDA4_EROFS;
    if (o.dwOpenMode & O_APPEND) o.dwRwOffset = f->dwSize;
  }
  UINT32 savedCl = 0, savedOff = 0;
  bool swapped = false;
  // Each descriptor has its own cursor, so two readers at distant places do not force each other
  // to follow the cluster chain anew. It is lent to the shared entry for the call, unless the file
  // has become shorter than the cursor's offset.
  if (f->dwSize >= o.dwCacheOffset) {
    savedCl = f->u.dwCacheCluster;
    savedOff = f->u.dwCacheOffset;
    f->u.dwCacheCluster = o.dwCacheCluster;
    f->u.dwCacheOffset = o.dwCacheOffset;
    swapped = true;
  }
  INT32 r = bRead ? v->fsOp.fOp.pfRead(f, o.dwRwOffset, pBuff, dwCount)
                  : v->fsOp.fOp.pfWrite(f, o.dwRwOffset, pBuff, dwCount);
  if (r < 1) {
    o.dwCacheCluster = o.dwCacheOffset = 0;
  } else {
    // The cursor as the transfer left it is taken back before the shared one is restored; the
    // other order would give the descriptor a foreign cursor.
    o.dwCacheCluster = f->u.dwCacheCluster;
    o.dwCacheOffset = f->u.dwCacheOffset;
  }
  if (swapped && (savedCl != 0 || savedOff != 0)) {
    f->u.dwCacheCluster = savedCl;
    f->u.dwCacheOffset = savedOff;
  }
  // Moves on by what was transferred, not by what was asked.
  if (r > 0) o.dwRwOffset += static_cast<UINT32>(r);
  return r;
}

INT32 kelda4_fm_close(INT32 fd, INT32) {
  if (!FdInUse(fd)) return KELDA4_EBADF;
  t_open_file_table_entry& o = stOFileTable[fd];
  if (!(o.dwFlag & KELDA4_OFTE_FILE) || (o.dwFlag & KELDA4_OFTE_DIR)) return KELDA4_EBADF;
  if (o.dwFlag & KELDA4_OFTE_LOST) {
    // The volume this descriptor was on is gone; its row may belong to a
    // new mount by now, so nothing but the descriptor is touched.
    ReleaseOFileEntry(&o, false);
    return 0;
  }
  t_file_table_entry* f = EntryOf(fd);
  t_volume_table_entry* v = &stVolumeTable[f->wVolId];
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EFAULT;
  if (Writable(v)) {
    // Data is written back while the descriptor is still valid; on failure it stays open and the
    // caller sees the error.
    INT32 r = v->fsOp.fOp.pfSync(f);
    if (r < 0) return r;
  }
  UINT32 i = o.dwFileId;
  if (gKelda4HandleManage[i] > 0 && --gKelda4HandleManage[i] == 0) {
    kelda4_memory_free(gppKelda4FastCache[i]);
    gppKelda4FastCache[i] = nullptr;
    SysDebugPrintf(28, "kelda4_fs_daza_close: index(%d) FAT fast cache closed\n",
                   static_cast<int>(i));
  }
  INT32 r = v->fsOp.fOp.pfClose(f);
  if (r != 0) return r;
  // The guard keeps the unsigned count from wrapping below 0.
  if (v->dwRefCount) v->dwRefCount--;
  return kelda4_fm_ofile_close(fd);
}

INT32 kelda4_fm_lseek(INT32 fd, INT32 dwOffset, INT32 dwWhence, UINT32* pdwNew) {
  INT32 r = CheckFile(fd);
  if (r < 0) return r;
  t_open_file_table_entry& o = stOFileTable[fd];
  UINT32 pos;
  if (dwWhence == 0) {
    // A negative offset from the start is held at 0 and is not an error.
    pos = dwOffset < 0 ? 0 : static_cast<UINT32>(dwOffset);
  } else if (dwWhence == 1 || dwWhence == 2) {
    UINT32 base = dwWhence == 1 ? o.dwRwOffset : EntryOf(fd)->dwSize;
    if (dwOffset >= 0) {
      // Positions beyond 0x7FFFFFFF cannot be returned as a signed offset:
      // a sum that passes it is held at the largest one.
      UINT32 sum = base + static_cast<UINT32>(dwOffset);
      pos = (sum < base || sum > 0x7FFFFFFFu) ? 0x7FFFFFFFu : sum;
    } else {
      UINT32 mag = 0u - static_cast<UINT32>(dwOffset);
      pos = base > mag ? base - mag : 0;
    }
  } else {
    return KELDA4_EINVAL;
  }
  o.dwRwOffset = pos;
  if (pdwNew) *pdwNew = pos;
  return 0;
}

INT32 kelda4_fm_ftell(INT32 fd) {
  INT32 r = CheckFile(fd);
  return r < 0 ? r : static_cast<INT32>(stOFileTable[fd].dwRwOffset);
}

INT32 kelda4_fm_feof(INT32 fd) {
  INT32 r = CheckFile(fd);
  if (r < 0) return r;
  // The size is the shared one, so growth through another descriptor turns a 1 back into 0.
  return stOFileTable[fd].dwRwOffset == EntryOf(fd)->dwSize ? 1 : 0;
}

INT32 kelda4_fm_fstat(INT32 fd, t_stat* pStat, INT32 bSet) {
  if (!FdInUse(fd)) return KELDA4_EBADF;
  if (pStat == nullptr) return KELDA4_EINVALID;
  if (stOFileTable[fd].dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  t_file_table_entry* f = EntryOf(fd);
  t_volume_table_entry* v = &stVolumeTable[f->wVolId];
  t_file_table_entry* s =
      static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 0));
  if (s == nullptr) return KELDA4_ENOMEM;
  // The volume gets a copy to work on; a failed call or a plain query leaves the row as it was.
  kelda4_vm_copy_entry(s, f);
  INT32 r = v->fsOp.fOp.pfStat(s, pStat, bSet);
  if (r >= 0 && bSet) {
    f->dwAtime = s->dwAtime;
    f->dwMtime = s->dwMtime;
    f->dwCtime = s->dwCtime;
    f->dwAttribute = s->dwAttribute;
    f->dwFlags = s->dwFlags;
    kelda4_pcm_update_stat(f);
  }
  _ess_pstack_put(s, sizeof(t_file_table_entry));
  return r < 0 ? r : 0;
}

INT32 kelda4_fm_fsync(INT32 fd, INT32) {
  INT32 r = CheckFile(fd);
  if (r < 0) return r;
  // A descriptor opened read-only has nothing of its own to flush.
  if (stOFileTable[fd].dwOpenMode & KELDA4_RDONLY) return KELDA4_EROFS;
  t_file_table_entry* f = EntryOf(fd);
  t_volume_table_entry* v = &stVolumeTable[f->wVolId];
  r = v->fsOp.fOp.pfSync(f);
  if (r < 0) return r;
  f->dwFlags &= ~KELDA4_FTE_DIRTY;
  if ((v->dwFlag & enuVOLUME_MOUNTED) && Writable(v)) return v->fsOp.vOp.pfLogOk(f->wVolId);
  return 0;
}

INT32 kelda4_fm_sync(const t_char* psDevName, INT32) {
  if (psDevName == nullptr) return KELDA4_EINVALID;
  INT32 d = kelda4_ddm_get_device_id(psDevName);
  if (d < 0) return d;
  INT32 vid = kelda4_vm_volume_of_device(d);
  if (vid < 0 || !(stVolumeTable[vid].dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EACCESS;
  t_volume_table_entry* v = &stVolumeTable[vid];
  if (!Writable(v)) return KELDA4_EROFS;
  if (v->dwFlag & enuVOLUME_IOCTL) return KELDA4_EACCESS;
  // The block cache goes first, then the FAT cache, the file system information and the log. Each
  // step runs even if an earlier one failed, and the last error is returned.
  INT32 last = kelda4_bcm_sync_dev(static_cast<UINT16>(d), 0);
  INT32 r = kelda4_fcm_sync_dev(static_cast<UINT16>(d), enuFCACHE_SYNC);
  if (r < 0) last = r;
  for (t_list_head& h : stFileTableLocalList) {
    t_list_head* pos;
    KELDA4_LIST_FOR_EACH(pos, &h) {
      KELDA4_LIST_ENTRY(pos, t_file_table_entry, stList)->dwFlags &= ~KELDA4_FTE_DIRTY;
    }
  }
  r = kelda4_fs_daza_write_fsinfo(vid);
  if (r < 0) last = r;
  r = v->fsOp.vOp.pfLogOk(vid);
  if (r < 0) last = r;
  return last;
}

INT32 kelda4_fm_stat(t_DIR* pParent, const t_char* psPath, t_stat* pStat, INT32 bSet) {
  if (psPath == nullptr || pStat == nullptr) return KELDA4_EINVALID;
  const t_file_table_entry* start;
  const t_open_file_table_entry* startO;
  t_volume_table_entry* v;
  PathWork* w;
  if (INT32 e = BeginPathCall(pParent, psPath, &start, &startO, &v, &w); e < 0) return e;
  INT32 r = Walk(w, v, psPath, start, startO, 1, nullptr);
  t_file_table_entry* obj = &w->child;
  if (r == 0) {
    // The path names the root or the parent stream's own directory, for which the walk left the
    // entry in w->parent.
    obj = &w->parent;
  } else if (r > 0) {
    r = LookupLast(w, v, enuLOOK_ALL | enuLOOK_TRUNCATE);
    if (r == 0 && kelda4_vm_is_symlink(&w->child))
      r = FollowLink(w, v, enuLOOK_ALL | enuLOOK_TRUNCATE);
  }
  if (r >= 0) r = v->fsOp.fOp.pfStat(obj, pStat, bSet);
  if (r >= 0 && bSet) {
    // If the object is open, its shared row must show the new values too; flags 0 take no
    // reference on it.
    INT32 id = kelda4_fm_find_file(obj, 0);
    if (id >= 0) {
      t_file_table_entry& f = stFileTable[id];
      f.dwAtime = obj->dwAtime;
      f.dwMtime = obj->dwMtime;
      f.dwCtime = obj->dwCtime;
      f.dwAttribute = obj->dwAttribute;
      // Takes over the bits in 0x27 and keeps the row's state bits: replacing the whole word would
      // drop KELDA4_FTE_USED, for example.
      f.dwFlags = (f.dwFlags & ~0x27u) | (obj->dwFlags & 0x27u);
    }
    kelda4_pcm_update_stat(obj);
  }
  PutWork(w);
  return r < 0 ? r : 0;
}

INT32 kelda4_fm_access(t_DIR* pParent, const t_char* psPath, INT32 dwMode) {
  if (psPath == nullptr) return KELDA4_EINVALID;
  const t_file_table_entry* start;
  const t_open_file_table_entry* startO;
  t_volume_table_entry* v;
  PathWork* w;
  if (INT32 e = BeginPathCall(pParent, psPath, &start, &startO, &v, &w); e < 0) return e;
  INT32 r = Walk(w, v, psPath, start, startO, 1, nullptr);
  t_file_table_entry* obj = &w->child;
  if (r < 0 && !(r == KELDA4_EINVALID && startO && startO->dwHashDirCnt >= 1)) {
    r = KELDA4_ENOTDIR;  // a failed walk (a hashed stream's extra components keep -6)
  } else if (r == 0) {
    obj = &w->parent;
  } else {
    r = LookupLast(w, v, enuLOOK_ALL | enuLOOK_TRUNCATE);
    if (r == 0 && kelda4_vm_is_symlink(&w->child))
      r = FollowLink(w, v, enuLOOK_ALL | enuLOOK_TRUNCATE);
  }
  // With mode 0 a successful lookup is already the answer; other modes are judged by the volume.
  if (r >= 0) r = dwMode == 0 ? 0 : v->fsOp.fOp.pfAccess(obj, dwMode);
  PutWork(w);
  return r;
}

// ---------------------------------------------------------------------------
// Directory streams
// ---------------------------------------------------------------------------
INT32 kelda4_fm_opendir(t_DIR* pParent, const t_char* psPath) {
  if (t_list_empty(&stOFileTableFreeList)) return KELDA4_EMFILE;
  if (psPath == nullptr) return KELDA4_EINVALID;
  const t_file_table_entry* start;
  const t_open_file_table_entry* startO;
  t_volume_table_entry* v;
  PathWork* w;
  if (INT32 e = BeginPathCall(pParent, psPath, &start, &startO, &v, &w); e < 0) return e;
  INT32 hashCnt = 0;
  INT32 r = Walk(w, v, psPath, start, startO, 1, &hashCnt);
  t_file_table_entry* obj = &w->child;
  // Errors about the form of the path are kept; other failures of the walk become "not found".
  if (r < 0 && r != KELDA4_EINVALID && r != KELDA4_ENAMETOOLONG && r != KELDA4_EINVALIDPATH &&
      r != KELDA4_ELONGNAME && r != KELDA4_EFAULT) {
    r = KELDA4_ENOENT;
  } else if (r == 0) {
    obj = &w->parent;
  } else if (r > 0) {
    r = LookupLast(w, v, enuLOOK_ALL);
    if (r == 0 && kelda4_vm_is_symlink(&w->child)) r = FollowLink(w, v, enuLOOK_ALL);
    if (r == 0 && !(w->child.dwAttribute & 0x10)) r = KELDA4_ENOTDIR;
    if (r == 0) {
      w->child.wPathCmptCnt = static_cast<UINT16>(w->parent.wPathCmptCnt + 1);
      w->child.wPathLength = static_cast<UINT16>(w->parent.wPathLength + w->child.sName.length_oem);
    }
  }
  INT32 fd = r;
  // A hashed directory is opened on the directory itself with index 0; its first bucket is opened
  // by the first read.
  if (r >= 0) fd = OpenStreamOn(v, obj, hashCnt, 0);
  PutWork(w);
  return fd;
}

INT32 kelda4_fm_closedir(INT32 fd) {
  if (!FdInUse(fd)) return KELDA4_EBADF;
  t_open_file_table_entry& o = stOFileTable[fd];
  if (!(o.dwFlag & KELDA4_OFTE_DIR) || (o.dwFlag & KELDA4_OFTE_FILE)) return KELDA4_EBADF;
  if (o.dwFlag & KELDA4_OFTE_LOST) {
    ReleaseOFileEntry(&o, false);  // no volume row is touched (see close)
    return 0;
  }
  if (!(VolOf(fd)->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EFAULT;
  return CloseStreamFd(fd);
}

namespace {
// Shared body of both read calls; pStat is null for the plain one. Fills pDir->dent with the next
// entry, or returns KELDA4_ENOENT after the last. Over a hashed directory the buckets read as one
// directory.
INT32 ReaddirAny(t_DIR* pDir, t_stat* pStat) {
  INT32 r = CheckStream(pDir);
  if (r < 0) return r;
  for (;;) {
    // Fetched anew in each round, because NextBucket puts another descriptor into the stream.
    t_open_file_table_entry& o = stOFileTable[pDir->fd];
    t_volume_table_entry* v = VolOf(pDir->fd);
    const bool hashed = o.dwHashDirCnt >= 1;
    if (hashed && o.dwHashIndex == 0) {
      // The hashed directory itself holds only its buckets: go to them.
      r = NextBucket(pDir, 0);
      if (r < 0) return r;
      continue;
    }
    t_file_table_entry* e = EntryOf(pDir->fd);
    r = pStat ? v->fsOp.dOp.pfReaddir_stat(e, &o.dwRwOffset, &pDir->dent, pStat)
              : v->fsOp.dOp.pfReaddir(e, &o.dwRwOffset, &pDir->dent);
    if (r >= 0) {
      // A result of 0 or more is the distance to the next entry, so it is added to the stream's
      // offset.
      o.dwRwOffset += static_cast<UINT32>(r);
      // Each bucket has its own "." and "..", which would otherwise show up once per bucket.
      if (hashed && IsDot(pDir->dent.d_name)) continue;
      return 0;
    }
    if (r != KELDA4_ENOENT || !hashed) return r;
    // The bucket is used up. The index already stands one past it: after bucket 2 it is 3, and the
    // search begins there.
    r = NextBucket(pDir, o.dwHashIndex);
    if (r < 0) return r;
  }
}
}  // namespace

INT32 kelda4_fm_readdir(t_DIR* pDir) { return ReaddirAny(pDir, nullptr); }

INT32 kelda4_fm_readdir_stat(t_DIR* pDir, t_stat* pStat) {
  // Checked here because the shared body takes a null pStat as a request without status.
  if (pStat == nullptr) return KELDA4_EINVALID;
  return ReaddirAny(pDir, pStat);
}

INT32 kelda4_fm_rewinddir(t_DIR* pDir) {
  INT32 r = CheckStream(pDir);
  if (r < 0) return r;
  t_open_file_table_entry& o = stOFileTable[pDir->fd];
  o.dwRwOffset = 0;
  // Inside a bucket, an offset of 0 would only restart that bucket, so the stream returns to the
  // first existing one. With index 0 it has not left the hashed directory, and the reset is
  // enough.
  if (o.dwHashDirCnt >= 1 && o.dwHashIndex >= 1) {
    r = NextBucket(pDir, 0);
    if (r == KELDA4_EMFILE) return KELDA4_EBADF;
    return r;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Truncation, deletion, rename, directories, links
// ---------------------------------------------------------------------------
namespace {
// Volume of a changing path call: mounted (else notMounted), not under raw
// control (-16), writable (-24).
INT32 WritableVolume(t_DIR* pParent, const t_char* psPath, INT32 freeLetter, INT32 notMounted,
                     const t_file_table_entry** pStart, const t_open_file_table_entry** pStartO,
                     t_volume_table_entry** pVol) {
  INT32 vid = SelectVolume(pParent, psPath, freeLetter, pStart, pStartO);
  if (vid < 0) return vid;
  t_volume_table_entry* v = &stVolumeTable[vid];
  // The caller chooses this error, since the path calls differ in how they report a missing
  // volume.
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return notMounted;
  if (v->dwFlag & enuVOLUME_IOCTL) return KELDA4_EACCESS;
  if (!Writable(v)) return KELDA4_EROFS;
  *pVol = v;
  return vid;
}

// Start of a changing path call: the writable volume, a work area and the
// walk to the last component. Returns the walk's result (> 0 when the last
// component is to be looked up), `atRoot` when the path names the root, or
// the error. *pWork is set only when a work area was taken; the caller puts
// it back.
INT32 BeginPathChange(t_DIR* pParent, const t_char* psPath, INT32 volumeError, INT32 atRoot,
                      INT32 bDirForm, INT32* pHashCnt, t_volume_table_entry** pVol,
                      PathWork** pWork) {
  const t_file_table_entry* start;
  const t_open_file_table_entry* startO;
  *pWork = nullptr;
  INT32 r = WritableVolume(pParent, psPath, volumeError, volumeError, &start, &startO, pVol);
  if (r < 0) return r;
  PathWork* w = GetWork();
  if (w == nullptr) return KELDA4_ENOMEM;
  *pWork = w;
  r = Walk(w, *pVol, psPath, start, startO, bDirForm, pHashCnt);
  // Callers look at the work area first: null means return at once, otherwise they must reach
  // PutWork even on an error.
  return r == 0 ? atRoot : r;
}

// Truncates an object, acting on its file-table row when it is open.
INT32 TruncateObject(t_volume_table_entry* v, t_file_table_entry* parent, t_file_table_entry* child,
                     UINT32 size) {
  INT32 id = kelda4_fm_find_file(child, 0);
  // An open object is truncated through its shared row, so size and clusters change where the
  // openers look. Otherwise the entry just looked up is enough.
  t_file_table_entry* target = id >= 0 ? &stFileTable[id] : child;
  // Worked out beforehand, because pfTruncate may change the size in the same entry.
  const bool shrink = size < target->dwSize;
  INT32 r = v->fsOp.fOp.pfTruncate(parent, target, size);
  if (r >= 0 && shrink && id >= 0) kelda4_fm_invalidate_cluster_cache(static_cast<UINT32>(id));
  return r < 0 ? r : 0;
}

}  // namespace

INT32 kelda4_fm_ftruncate(INT32 fd, UINT32 dwSize) {
  // Sizes above 0x7FFFFFFF are refused, in line with the largest position kelda4_fm_lseek gives.
  if (static_cast<INT32>(dwSize) < 0) return KELDA4_EINVALID;
  INT32 r = CheckFile(fd);
  if (r < 0) return r;
  if (stOFileTable[fd].dwOpenMode & KELDA4_RDONLY) return KELDA4_EACCESS;
  t_file_table_entry* f = EntryOf(fd);
  t_volume_table_entry* v = &stVolumeTable[f->wVolId];
  if (!Writable(v)) return KELDA4_EROFS;
  t_file_table_entry* parent =
      static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 0));
  if (parent == nullptr) return KELDA4_ENOMEM;
  // A descriptor does not lead to its parent's entry, so a blank one marked as a directory stands
  // in for it.
  kelda4_vm_init_scratch(parent, f->wVolId);
  parent->dwAttribute = 0x10;
  const bool shrink = dwSize < f->dwSize;
  r = v->fsOp.fOp.pfTruncate(parent, f, dwSize);
  _ess_pstack_put(parent, sizeof(t_file_table_entry));
  // Growing keeps the existing clusters, so only a cut makes the cursors invalid.
  if (r >= 0 && shrink) kelda4_fm_invalidate_cluster_cache(stOFileTable[fd].dwFileId);
  return r < 0 ? r : 0;
}

INT32 kelda4_fm_truncate(t_DIR* pParent, const t_char* psPath, UINT32 dwSize) {
  if (psPath == nullptr || static_cast<INT32>(dwSize) < 0) return KELDA4_EINVALID;
  t_volume_table_entry* v = nullptr;
  PathWork* w = nullptr;
  INT32 r = BeginPathChange(pParent, psPath, KELDA4_EACCESS, KELDA4_EISDIR, 0, nullptr, &v, &w);
  if (w == nullptr) return r;
  if (r > 0) {
    const UINT32 look = enuLOOK_TRUNCATE | enuLOOK_FILE_ONLY;
    r = LookupLast(w, v, look);
    // Truncation acts on the target of a link, unlike deletion and renaming, which act on the
    // link.
    if (r == 0 && kelda4_vm_is_symlink(&w->child)) r = FollowLink(w, v, look);
    if (r == 0 && (w->child.dwAttribute & 0x10)) r = KELDA4_EISDIR;
    if (r == 0) r = TruncateObject(v, &w->parent, &w->child, dwSize);
  }
  PutWork(w);
  return r;
}

INT32 kelda4_fm_unlink(t_DIR* pParent, const t_char* psPath) {
  if (psPath == nullptr) return KELDA4_EINVALID;
  t_volume_table_entry* v = nullptr;
  PathWork* w = nullptr;
  INT32 r = BeginPathChange(pParent, psPath, KELDA4_EACCESS, KELDA4_EISDIR, 0, nullptr, &v, &w);
  if (w == nullptr) return r;
  if (r > 0) {
    r = LookupLast(w, v, enuLOOK_TRUNCATE | enuLOOK_FILE_ONLY);
    if (r == 0 && (w->child.dwAttribute & 0x10)) r = KELDA4_EISDIR;
    // A row in the file table means that the object is in use; deleting it would leave its users
    // with clusters that are free.
    if (r == 0 && kelda4_fm_find_file(&w->child, 0) >= 0) r = KELDA4_EBUSY;
    if (r == 0) r = v->fsOp.fOp.pfUnlink(&w->parent, &w->child);
  }
  PutWork(w);
  return r < 0 ? r : 0;
}

INT32 kelda4_fm_rename(t_DIR* pOldParent, const t_char* psOld, t_DIR* pNewParent,
                       const t_char* psNew) {
  if (psOld == nullptr || psNew == nullptr) return KELDA4_EINVALID;
  const t_file_table_entry *startOld, *startNew;
  const t_open_file_table_entry *startOldO, *startNewO;
  INT32 vo = SelectVolume(pOldParent, psOld, KELDA4_EFAULT, &startOld, &startOldO);
  if (vo < 0) return vo;
  INT32 vn = SelectVolume(pNewParent, psNew, KELDA4_EFAULT, &startNew, &startNewO);
  if (vn < 0) return vn;
  // Only directory entries are moved, never data, so both paths must lie on one volume.
  if (vo != vn) return KELDA4_EXDEV;
  t_volume_table_entry* v = &stVolumeTable[vo];
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EFAULT;
  if (!Writable(v)) return KELDA4_EROFS;
  if (v->dwFlag & enuVOLUME_IOCTL) return KELDA4_EACCESS;
  PathWork* wo = GetWork();
  if (wo == nullptr) return KELDA4_ENOMEM;
  PathWork* wn = GetWork();
  // The second area may fail after the first was taken, and the first has to be put back then.
  if (wn == nullptr) {
    PutWork(wo);
    return KELDA4_ENOMEM;
  }
  INT32 r = Walk(wo, v, psOld, startOld, startOldO, 0, nullptr);
  if (r == 0) r = KELDA4_EFAULT;
  if (r > 0) {
    r = LookupLast(wo, v, enuLOOK_ALL);
    if (r == KELDA4_EEOC) r = KELDA4_ENOENT;
    if (r == 0 && kelda4_fm_find_file(&wo->child, 0) >= 0) r = KELDA4_EBUSY;
  }
  // Kept from the old object, since r and the entries of the second walk change below. A
  // directory's own cluster is passed to that walk as the one it must not cross.
  const bool oldDir = r == 0 && (wo->child.dwAttribute & 0x10);
  if (r == 0) {
    // Moving a directory into its own subtree is refused by the walk.
    r = Walk(wn, v, psNew, startNew, startNewO, 0, nullptr, oldDir ? 1 : 0,
             oldDir ? wo->child.dwMe : 0);
    if (r == KELDA4_ENOENT && wn->hashed &&
        static_cast<INT32>(wn->parent.wDummy) == wn->count - 2) {
      // The target's bucket is missing: it is made and the walk repeated.
      kelda4_vm_init_scratch(&wn->child, wn->parent.wVolId);
      kelda4_vm_set_name(&wn->child, wn->comps[wn->count - 2]);
      if (v->fsOp.dOp.pfMkdir(&wn->parent, &wn->child, 0x30) == 0)
        r = Walk(wn, v, psNew, startNew, startNewO, 0, nullptr, oldDir ? 1 : 0,
                 oldDir ? wo->child.dwMe : 0);
    }
    if (r == 0) r = KELDA4_EFAULT;
    // Covers the case in which the new parent is the moved directory itself, such as renaming "a"
    // to "a/b".
    if (r > 0 && oldDir && wn->parent.dwMe == wo->child.dwMe) r = KELDA4_EINVAL;
  }
  if (r > 0) {
    r = LookupLast(wn, v, enuLOOK_ALL);
    if (r == 0) {
      const bool newDir = wn->child.dwAttribute & 0x10;
      if (kelda4_fm_find_file(&wn->child, 0) >= 0 &&
          !kelda4_fs_daza_compare_fte(&wn->child, &wo->child))
        r = KELDA4_EBUSY;
      else if (oldDir && !newDir)
        r = KELDA4_EISDIR;
      else if (!oldDir && newDir)
        r = KELDA4_ENOTDIR;
    } else if (r == KELDA4_ENOENT) {
      // Nothing is there to be replaced, so the entry is reset and carries only the name.
      kelda4_vm_init_scratch(&wn->child, wn->parent.wVolId);
      kelda4_vm_set_name(&wn->child, wn->comps[wn->count - 1]);
      r = 0;
    }
  }
  if (r == 0) {
    // The new name is passed apart from wn->child, because that entry may describe an existing
    // object instead.
    kelda4_vm_init_scratch(&wn->target, wn->parent.wVolId);
    kelda4_vm_set_name(&wn->target, wn->comps[wn->count - 1]);
    r = v->fsOp.fOp.pfRename(&wo->parent, &wo->child, &wn->parent, &wn->child, &wn->target.sName);
  }
  PutWork(wn);
  PutWork(wo);
  return r < 0 ? r : 0;
}

INT32 kelda4_fm_mkdir(t_DIR* pParent, const t_char* psPath, UINT32 dwMode) {
  if (psPath == nullptr) return KELDA4_EINVALID;
  t_volume_table_entry* v = nullptr;
  PathWork* w = nullptr;
  INT32 hashCnt = 0;
  INT32 r = BeginPathChange(pParent, psPath, KELDA4_EFAULT, KELDA4_EFAULT, 1, &hashCnt, &v, &w);
  if (w == nullptr) return r;
  if (r > 0) {
    // The lookup also prepares w->child with the name, which pfMkdir then uses. An existing
    // directory is an error, so its buckets are not completed afterwards.
    r = LookupLast(w, v, enuLOOK_ALL);
    if (r == 0)
      r = KELDA4_EEXIST;
    else if (r == KELDA4_ENOENT)
      r = v->fsOp.dOp.pfMkdir(&w->parent, &w->child, dwMode);
  }
  // A hashed directory gets its buckets 0 .. N-1.
  for (INT32 b = 0; r >= 0 && b < hashCnt; b++) {
    // Run for its effect on w->target too: after KELDA4_ENOENT that entry holds the bucket's name.
    // A count of 4 makes buckets 0 to 3; the first failure ends the loop and leaves those already
    // made.
    r = LookupBucketOf(v, &w->child, b, &w->target, enuLOOK_NONE);
    if (r == KELDA4_ENOENT) r = v->fsOp.dOp.pfMkdir(&w->child, &w->target, dwMode);
  }
  PutWork(w);
  return r < 0 ? r : 0;
}

INT32 kelda4_fm_rmdir(t_DIR* pParent, const t_char* psPath) {
  if (psPath == nullptr) return KELDA4_EINVALID;
  t_volume_table_entry* v = nullptr;
  PathWork* w = nullptr;
  INT32 hashCnt = 0;
  INT32 r = BeginPathChange(pParent, psPath, KELDA4_EFAULT, KELDA4_EFAULT, 1, &hashCnt, &v, &w);
  if (w == nullptr) return r;
  if (r > 0) {
    r = LookupLast(w, v, enuLOOK_ALL | enuLOOK_TRUNCATE);
    if (r == KELDA4_EEOC) r = KELDA4_ENOENT;
    if (r == 0 && !(w->child.dwAttribute & 0x10)) r = KELDA4_ENOTDIR;
    if (r == 0 && kelda4_fm_find_file(&w->child, 0) >= 0) r = KELDA4_EBUSY;
  }
  // The buckets go first, as they are the contents of the hashed directory.
  if (r == 0 && hashCnt > 0) {
    INT32 result = 0;
    for (INT32 b = 0; b < hashCnt; b++) {
      if (LookupBucketOf(v, &w->child, b, &w->target, enuLOOK_DIR_ONLY) != 0) continue;
      // A bucket is kept when a stream stands on it or when a file in it is open.
      if (kelda4_fm_find_file(&w->target, 0) >= 0 || kelda4_fm_find_ofile_in(&w->target)) {
        result = KELDA4_EBUSY;
        // The other buckets are still removed, but the result stays an error, so the hashed
        // directory itself remains.
        continue;
      }
      INT32 x = v->fsOp.dOp.pfRmdir(&w->child, &w->target);
      if (x < 0) result = x;
    }
    r = result;
  }
  if (r == 0) r = v->fsOp.dOp.pfRmdir(&w->parent, &w->child);
  PutWork(w);
  return r < 0 ? r : 0;
}

INT32 kelda4_fm_readdir_unlink(t_DIR* pDir, UINT32 dwAttrMask) {
  // The mask lists attributes that protect an entry from deletion; the bits in 0x38 are not
  // accepted in it.
  if (dwAttrMask & 0x38) return KELDA4_EINVALID;
  INT32 r = CheckStream(pDir);
  if (r < 0) return r;
  t_open_file_table_entry& o = stOFileTable[pDir->fd];
  t_volume_table_entry* v = VolOf(pDir->fd);
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EFAULT;
  if (!Writable(v)) return KELDA4_EROFS;
  t_file_table_entry* e = EntryOf(pDir->fd);
  t_file_table_entry* child =
      static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 0));
  if (child == nullptr) return KELDA4_ENOMEM;
  kelda4_vm_init_scratch(child, e->wVolId);
  r = v->fsOp.dOp.pfReaddirUnlink(e, &o.dwRwOffset, &pDir->dent, child);
  if (r >= 0) {
    // The offset moves on before the entry is judged, so a busy or protected entry is passed over
    // by the next call instead of blocking the stream.
    o.dwRwOffset += static_cast<UINT32>(r);
    if (kelda4_fm_find_file(child, 0) >= 0)
      r = KELDA4_EBUSY;
    else if (child->dwAttribute & dwAttrMask)
      r = KELDA4_EACCESS;
    else
      r = v->fsOp.fOp.pfUnlink(e, child);
  }
  _ess_pstack_put(child, sizeof(t_file_table_entry));
  return r < 0 ? r : 0;
}

INT32 kelda4_fm_cleandir(t_DIR* pDir) {
  if (pDir == nullptr || !FdInUse(pDir->fd)) return KELDA4_EBADF;
  t_open_file_table_entry& o = stOFileTable[pDir->fd];
  if (!(o.dwFlag & KELDA4_OFTE_DIR)) return KELDA4_EBADF;
  if (o.dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  t_file_table_entry* e = EntryOf(pDir->fd);
  // Checked before anything is deleted: with one object in the directory open, nothing is removed.
  if (kelda4_fm_find_ofile_in(e)) return KELDA4_EBUSY;
  t_volume_table_entry* v = VolOf(pDir->fd);
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EFAULT;
  if (!Writable(v)) return KELDA4_EROFS;
  if (o.dwHashDirCnt < 1) {
    INT32 r = v->fsOp.dOp.pfCleandir(e);
    if (r < 0) return r;
    // The entries are gone, so the old offset has no meaning and the stream starts over.
    o.dwRwOffset = 0;
    return 0;
  }
  // A hashed directory: every bucket in turn.
  struct Scratch {
    t_file_table_entry hashed, bucket;
  };
  Scratch* s = static_cast<Scratch*>(_ess_pstack_get(sizeof(Scratch), 0));
  if (s == nullptr) return KELDA4_ENOMEM;
  INT32 r = kelda4_vm_hashed_dir_of_stream(v, e, &o, &s->hashed);
  for (INT32 b = 0; r >= 0 && b < o.dwHashDirCnt; b++) {
    if (LookupBucketOf(v, &s->hashed, b, &s->bucket, enuLOOK_DIR_ONLY) != 0) continue;
    // Each bucket is checked just before it is emptied; one in use ends the call, and the buckets
    // before it stay emptied.
    if (kelda4_fm_find_ofile_in(&s->bucket)) {
      r = KELDA4_EBUSY;
      break;
    }
    r = v->fsOp.dOp.pfCleandir(&s->bucket);
  }
  _ess_pstack_put(s, sizeof(Scratch));
  if (r >= 0) o.dwRwOffset = 0;
  return r < 0 ? r : 0;
}

INT32 kelda4_fm_symlink(const t_char* psTarget, const t_char* psLink) {
  if (psTarget == nullptr || psLink == nullptr) return KELDA4_EINVALID;
  INT32 vt = kelda4_vm_get_volume_id(psTarget);
  INT32 vl = kelda4_vm_get_volume_id(psLink);
  if (vt < 0 || vl < 0) return KELDA4_ENOENT;
  // A link stores a path without a volume and is resolved on its own one, so the target must be
  // there too.
  if (vt != vl) return KELDA4_EINVAL;
  t_volume_table_entry* v = &stVolumeTable[vt];
  if (!Usable(v)) return KELDA4_ENOENT;
  if (!Writable(v)) return KELDA4_EROFS;
  PathWork* wt = GetWork();
  if (wt == nullptr) return KELDA4_ENOMEM;
  PathWork* wl = GetWork();
  if (wl == nullptr) {
    PutWork(wt);
    return KELDA4_ENOMEM;
  }
  // The target's components as the body keeps them: hashed forms restored.
  t_char body[KELDA4_PATH_BUFFER];
  UINT32 bodyLen = 0;
  INT32 bodyNames = 0;
  INT32 r = kelda4_vm_resolve_name(nullptr, psTarget, wt->buf, wt->comps);
  if (r == KELDA4_ELONGNAME) r = KELDA4_ENAMETOOLONG;
  if (r == 0) r = KELDA4_EINVAL;
  if (r > 0) {
    for (INT32 k = 0; k < r; k++) {
      UINT32 l = kelda4_wcslen(wt->comps[k]);
      // Each name is stored with its terminator: "ab" and "c" take 3 + 2 = 5 characters, and
      // bodyNames becomes 2.
      std::memcpy(body + bodyLen, wt->comps[k], (l + 1) * sizeof(t_char));
      bodyLen += l + 1;
    }
    bodyNames = r;
    INT32 n = r, hashed = 0;
    if (kelda4_vm_trans_hashpath(wt->comps, &n, &hashed, 1) != 0)
      kelda4_vm_trans_hashpath(wt->comps, &n, &hashed, 0);
    // The target must exist when the link is made, so the path is resolved although only its names
    // are stored.
    r = _symlink_path_resolve(nullptr, nullptr, v, wt->buf, wt->comps, n, &wt->parent, 0, 0);
    if (r > 0) {
      wt->count = r;
      r = LookupLast(wt, v, enuLOOK_ALL);
      if (r == KELDA4_EEOC) r = KELDA4_ENOENT;
    } else if (r == 0) {
      r = KELDA4_EINVAL;
    }
  }
  if (r == 0 && kelda4_vm_is_symlink(&wt->child)) {
    // Links never point at links: take the target's own target.
    INT32 n = 0;
    r = _symlink_file_read(v, &wt->child, wt->body, wt->buf, wt->comps, &n);
    if (r < 0) r = KELDA4_EIO;
    if (r == 0) {
      // The names collected so far belong to the intermediate link and are replaced by those of
      // its target.
      bodyLen = 0;
      for (INT32 k = 0; k < n; k++) {
        UINT32 l = kelda4_wcslen(wt->comps[k]);
        std::memcpy(body + bodyLen, wt->comps[k], (l + 1) * sizeof(t_char));
        bodyLen += l + 1;
      }
      bodyNames = n;
      INT32 hashed = 0;
      if (kelda4_vm_trans_hashpath(wt->comps, &n, &hashed, 1) == 0) r = KELDA4_EINVALID;
      if (r == 0) {
        kelda4_vm_trans_hashpath(wt->comps, &n, &hashed, 0);
        r = _symlink_path_resolve(nullptr, nullptr, v, wt->buf, wt->comps, n, &wt->parent, 0, 0);
        if (r > 0) {
          wt->count = r;
          r = LookupLast(wt, v, enuLOOK_ALL);
        }
        if (r != 0) r = KELDA4_ENOENT;
      }
    }
  }
  if (r == 0) {
    r = Walk(wl, v, psLink, nullptr, nullptr, 0, nullptr);
    if (r == 0) r = KELDA4_EINVAL;
    if (r < 0 && r != KELDA4_EINVAL) r = KELDA4_ENOENT;
  }
  if (r > 0) {
    // The name must be free; the failed lookup leaves wl->child ready for pfCreat.
    r = LookupLast(wl, v, enuLOOK_ALL);
    if (r == 0)
      r = KELDA4_EEXIST;
    else if (r == KELDA4_ENOENT)
      r = 0;
    else
      r = r == KELDA4_ELONGNAME ? KELDA4_ENAMETOOLONG : (r == KELDA4_EINVALID ? r : KELDA4_EIO);
  }
  if (r == 0) r = v->fsOp.fOp.pfCreat(&wl->parent, &wl->child, 0);
  if (r == 0) {
    bool opened = false;
    t_file_table_entry* link = &wl->child;
    r = v->fsOp.fOp.pfOpen(link, enuOPEN_FILE, O_RDWR | O_KELDA4_DIRECTIO);
    if (r >= 0) {
      opened = true;
      std::memset(wl->body, 0, sizeof wl->body);
      // Characters are written as two bytes, low byte first. The length and the number of names
      // follow at a fixed place behind the full path area, so their position does not depend on
      // the path.
      for (UINT32 i = 0; i < bodyLen; i++) kelda4_put_le16(wl->body + i * 2, body[i]);
      kelda4_put_le32(wl->body + KELDA4_PATH_BUFFER * 2, bodyLen);
      kelda4_put_le32(wl->body + KELDA4_PATH_BUFFER * 2 + 4, static_cast<UINT32>(bodyNames));
      link->dwFlags |= O_KELDA4_DIRECTIO;
      r = v->fsOp.fOp.pfWrite(link, 0, wl->body, KELDA4_SYMLINK_BODY_SIZE);
      if (r == static_cast<INT32>(KELDA4_SYMLINK_BODY_SIZE)) {
        t_stat st;
        std::memset(&st, 0, sizeof st);
        st.st_mode = link->dwAttribute;
        st.st_size = link->dwSize;
        st.st_atime = link->dwAtime;
        st.st_mtime = link->dwMtime;
        // A link carries this fixed creation time in place of a real one; the other values are its
        // own, so setting them changes nothing else.
        st.st_ctime = KELDA4_SYMLINK_CTIME;
        r = v->fsOp.fOp.pfStat(link, &st, 1);
      } else if (r >= 0) {
        // A body written only in part cannot be read back as a link and counts as a failure.
        r = KELDA4_EIO;
      }
    }
    if (opened) v->fsOp.fOp.pfClose(link);
    if (r < 0) {
      // After the close, an unfinished link is deleted again, so a failed call leaves no ordinary
      // file behind under that name.
      v->fsOp.fOp.pfUnlink(&wl->parent, link);
      r = KELDA4_EIO;
    } else {
      r = 0;
    }
  }
  PutWork(wl);
  PutWork(wt);
  return r;
}

// Status of a link itself: links on the way are followed by the walk, the last component is not.
INT32 kelda4_fm_lstat(const t_char* psPath, t_stat* pStat) {
  if (psPath == nullptr || pStat == nullptr) return KELDA4_EINVALID;
  INT32 vid = kelda4_vm_get_volume_id(psPath);
  if (vid == KELDA4_ENOENT) return KELDA4_EACCESS;
  if (vid < 0) return vid;
  t_volume_table_entry* v = &stVolumeTable[vid];
  if (!Usable(v)) return KELDA4_EACCESS;
  PathWork* w = GetWork();
  if (w == nullptr) return KELDA4_ENOMEM;
  INT32 r = Walk(w, v, psPath, nullptr, nullptr, 0, nullptr);
  if (r < 0)
    r = KELDA4_ENOENT;
  else if (r == 0)
    r = KELDA4_EINVALID;
  else
    r = LookupLast(w, v, enuLOOK_ALL);
  if (r >= 0) r = v->fsOp.fOp.pfStat(&w->child, pStat, 0);
  // Can only be decided after the lookup. For an object that is no link the call fails, although
  // *pStat has been filled by then.
  if (r >= 0 && !kelda4_vm_is_symlink(&w->child)) r = KELDA4_EINVALID;
  PutWork(w);
  return r < 0 ? r : 0;
}

// Gives a view of the live row, also when the descriptor is free or lost; the caller has to look
// at its flags. Null only for a number outside the table.
const t_open_file_table_entry* kelda4_get_open_file_entry(INT32 fd) {
  return (fd >= 0 && static_cast<UINT32>(fd) < KELDA4_FILE_OPEN_MAX) ? &stOFileTable[fd] : nullptr;
}

// The same for file rows: the range is checked, but not whether the row is in use.
const t_file_table_entry* kelda4_get_file_entry(UINT32 dwFileId) {
  return dwFileId < KELDA4_FILE_MAX ? &stFileTable[dwFileId] : nullptr;
}
