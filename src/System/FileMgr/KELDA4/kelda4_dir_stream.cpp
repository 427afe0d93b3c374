// Directory streams of the FAT library: open, read (with or without the
// status of each entry), rewind and close, also on hashed directories,
// where a stream moves from bucket to bucket and hides the buckets' own
// dot entries.
// Relies on the descriptor table (kelda4_file_table.cpp), the start of a
// path call (kelda4_path_walk.cpp) and the volume table.
#include <cstring>

#include "DAZA/kelda4_daza.h"
#include "SysBase.h"
#include "kelda4_file_manager.h"
#include "kelda4_internal.h"
#include "kelda4_path.h"

using namespace kelda4_fm;

namespace kelda4_fm {
// Opens a directory entry as a stream descriptor.
INT32 OpenStreamOn(t_volume_table_entry* v, t_file_table_entry* e, INT32 hashCnt, INT32 hashIndex) {
  INT32 r = v->fsOp.fOp.pfOpen(e, enuOPEN_DIR, 0);
  if (r < 0) return r;
  INT32 fd = kelda4_fm_alloc_ofile(e, KELDA4_RDONLY);
  if (fd < 0) {
    v->fsOp.fOp.pfClose(e);
    return fd;
  }
  v->dwRefCount++;
  t_open_file_table_entry& o = stOFileTable[fd];
  o.dwFlag |= KELDA4_OFTE_DIR;
  t_file_table_entry* shared = EntryOf(fd);
  shared->dwFlags |= KELDA4_FTE_DIR;
  shared->wPathCmptCnt = e->wPathCmptCnt;
  shared->wPathLength = e->wPathLength;
  o.dwHashDirCnt = hashCnt;
  o.dwHashIndex = hashIndex;
  return fd;
}

// Releases a stream descriptor on a mounted volume.
INT32 CloseStreamFd(INT32 fd) {
  t_volume_table_entry* v = VolOf(fd);
  INT32 r = v->fsOp.fOp.pfClose(EntryOf(fd));
  if (r != 0) return r;
  if (v->dwRefCount) v->dwRefCount--;
  return kelda4_fm_ofile_close(fd);
}

// The bucket directory `b` under a hashed directory, looked up into out.
INT32 LookupBucketOf(t_volume_table_entry* v, t_file_table_entry* hashed, INT32 b,
                     t_file_table_entry* out, UINT32 flags) {
  t_char name[4];
  kelda4_itow(b, name);
  kelda4_vm_init_scratch(out, hashed->wVolId);
  kelda4_vm_set_name(out, name);
  return v->fsOp.vOp.pfLookup(hashed, out, flags);
}

// Moves a hashed stream to the first bucket from `from` that exists.
INT32 NextBucket(t_DIR* pDir, INT32 from) {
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
  for (; r >= 0 && b < cnt; b++)
    if (LookupBucketOf(v, &s->hashed, b, &s->bucket, enuLOOK_DIR_ONLY) == 0) break;
  if (r >= 0 && b >= cnt) r = KELDA4_ENOENT;
  if (r >= 0) {
    s->bucket.wPathCmptCnt = static_cast<UINT16>(s->hashed.wPathCmptCnt + 1);
    s->bucket.wPathLength = static_cast<UINT16>(s->hashed.wPathLength + s->bucket.sName.length_oem);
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
}  // namespace kelda4_fm

namespace {
bool IsDot(const t_char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }
}  // namespace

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
  if (r < 0 && r != KELDA4_EINVALID && r != KELDA4_ENAMETOOLONG && r != KELDA4_EINVALIDPATH &&
      r != KELDA4_ELONGNAME && r != KELDA4_EFAULT) {
    r = KELDA4_ENOENT;
  } else if (r == 0) {
    obj = &w->parent;
  } else if (r > 0) {
    r = LookupLast(w, v, enuLOOK_ALL);
    r = RelookAsNamed(w, v, psPath, r, enuLOOK_ALL, &hashCnt);
    if (r == 0 && kelda4_vm_is_symlink(&w->child)) r = FollowLink(w, v, enuLOOK_ALL, &hashCnt);
    if (r == 0 && !(w->child.dwAttribute & 0x10)) r = KELDA4_ENOTDIR;
    if (r == 0) {
      w->child.wPathCmptCnt = static_cast<UINT16>(w->parent.wPathCmptCnt + 1);
      w->child.wPathLength = static_cast<UINT16>(w->parent.wPathLength + w->child.sName.length_oem);
    }
  }
  INT32 fd = r;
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
INT32 ReaddirAny(t_DIR* pDir, t_stat* pStat) {
  INT32 r = CheckStream(pDir);
  if (r < 0) return r;
  for (;;) {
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
      o.dwRwOffset += static_cast<UINT32>(r);
      if (hashed && IsDot(pDir->dent.d_name)) continue;
      return 0;
    }
    if (r != KELDA4_ENOENT || !hashed) return r;
    r = NextBucket(pDir, o.dwHashIndex);
    if (r < 0) return r;
  }
}
}  // namespace

INT32 kelda4_fm_readdir(t_DIR* pDir) { return ReaddirAny(pDir, nullptr); }

INT32 kelda4_fm_readdir_stat(t_DIR* pDir, t_stat* pStat) {
  if (pStat == nullptr) return KELDA4_EINVALID;
  return ReaddirAny(pDir, pStat);
}

INT32 kelda4_fm_rewinddir(t_DIR* pDir) {
  INT32 r = CheckStream(pDir);
  if (r < 0) return r;
  t_open_file_table_entry& o = stOFileTable[pDir->fd];
  o.dwRwOffset = 0;
  if (o.dwHashDirCnt >= 1 && o.dwHashIndex >= 1) {
    r = NextBucket(pDir, 0);
    if (r == KELDA4_EMFILE) return KELDA4_EBADF;
    return r;
  }
  return 0;
}
