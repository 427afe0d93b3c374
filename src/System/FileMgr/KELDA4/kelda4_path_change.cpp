// Calls of the FAT library that change the tree: truncation by descriptor
// and by path, deletion of files and directories (also the entries a
// directory stream reads), rename, directory creation, symbolic links and
// their status.
// An object that is open can be neither deleted nor moved nor replaced by
// a rename; truncation by path acts on the shared entry so that every
// opener sees the new size.
// Relies on the file and descriptor tables (kelda4_file_table.cpp), the
// start of a path call (kelda4_path_walk.cpp), the directory streams
// (kelda4_dir_stream.cpp) and the volume table.
#include <cstring>

#include "DAZA/kelda4_daza.h"
#include "SysBase.h"
#include "kelda4_file_manager.h"
#include "kelda4_internal.h"
#include "kelda4_path.h"

using namespace kelda4_fm;

namespace {
// Volume of a changing path call: mounted (else notMounted), not under raw
// control (-16), writable (-24). A drive path that names no drive at all
// gives badPath.
INT32 WritableVolume(t_DIR* pParent, const t_char* psPath, INT32 freeLetter, INT32 notMounted,
                     INT32 badPath, const t_file_table_entry** pStart,
                     const t_open_file_table_entry** pStartO, t_volume_table_entry** pVol) {
  INT32 vid = SelectVolume(pParent, psPath, freeLetter, pStart, pStartO);
  if (vid == KELDA4_EINVALIDPATH && pParent == nullptr) return badPath;
  if (vid < 0) return vid;
  t_volume_table_entry* v = &stVolumeTable[vid];
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return notMounted;
  if (v->dwFlag & enuVOLUME_IOCTL) return KELDA4_EACCESS;
  if (!Writable(v)) return KELDA4_EROFS;
  *pVol = v;
  return vid;
}

// Start of a changing path call: the writable volume, a work area and the
// walk to the last component. Returns the walk's result (> 0 when the last
// component is to be looked up), `atRoot` when the path names the root, or
// the error. volumeError is what a free letter or an unmounted volume
// gives, badPath what a drive path that names no drive gives. *pWork is
// set only when a work area was taken; the caller puts it back.
INT32 BeginPathChange(t_DIR* pParent, const t_char* psPath, INT32 volumeError, INT32 badPath,
                      INT32 atRoot, INT32 bDirForm, INT32* pHashCnt, t_volume_table_entry** pVol,
                      PathWork** pWork) {
  const t_file_table_entry* start;
  const t_open_file_table_entry* startO;
  *pWork = nullptr;
  INT32 r =
      WritableVolume(pParent, psPath, volumeError, volumeError, badPath, &start, &startO, pVol);
  if (r < 0) return r;
  PathWork* w = GetWork();
  if (w == nullptr) return KELDA4_ENOMEM;
  *pWork = w;
  r = Walk(w, *pVol, psPath, start, startO, bDirForm, pHashCnt);
  return r == 0 ? atRoot : r;
}

// Truncates an object, acting on its file-table row when it is open.
INT32 TruncateObject(t_volume_table_entry* v, t_file_table_entry* parent, t_file_table_entry* child,
                     UINT32 size) {
  INT32 id = kelda4_fm_find_file(child, 0);
  t_file_table_entry* target = id >= 0 ? &stFileTable[id] : child;
  const bool shrink = size < target->dwSize;
  INT32 r = v->fsOp.fOp.pfTruncate(parent, target, size);
  if (r >= 0 && shrink && id >= 0) kelda4_fm_invalidate_cluster_cache(static_cast<UINT32>(id));
  return r < 0 ? r : 0;
}

}  // namespace

INT32 kelda4_fm_ftruncate(INT32 fd, UINT32 dwSize) {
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
  kelda4_vm_init_scratch(parent, f->wVolId);
  parent->dwAttribute = 0x10;
  const bool shrink = dwSize < f->dwSize;
  r = v->fsOp.fOp.pfTruncate(parent, f, dwSize);
  _ess_pstack_put(parent, sizeof(t_file_table_entry));
  if (r >= 0 && shrink) kelda4_fm_invalidate_cluster_cache(stOFileTable[fd].dwFileId);
  return r < 0 ? r : 0;
}

INT32 kelda4_fm_truncate(t_DIR* pParent, const t_char* psPath, UINT32 dwSize) {
  if (psPath == nullptr || static_cast<INT32>(dwSize) < 0) return KELDA4_EINVALID;
  t_volume_table_entry* v = nullptr;
  PathWork* w = nullptr;
  INT32 r = BeginPathChange(pParent, psPath, KELDA4_EACCESS, KELDA4_EINVALIDPATH, KELDA4_EISDIR, 0,
                            nullptr, &v, &w);
  if (w == nullptr) return r;
  if (r > 0) {
    const UINT32 look = enuLOOK_TRUNCATE | enuLOOK_FILE_ONLY;
    r = LookupLast(w, v, look);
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
  INT32 r = BeginPathChange(pParent, psPath, KELDA4_EACCESS, KELDA4_EINVALIDPATH, KELDA4_EISDIR, 0,
                            nullptr, &v, &w);
  if (w == nullptr) return r;
  if (r > 0) {
    r = LookupLast(w, v, enuLOOK_TRUNCATE | enuLOOK_FILE_ONLY);
    if (r == 0 && (w->child.dwAttribute & 0x10)) r = KELDA4_EISDIR;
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
  if (vo != vn) return KELDA4_EXDEV;
  t_volume_table_entry* v = &stVolumeTable[vo];
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EFAULT;
  if (!Writable(v)) return KELDA4_EROFS;
  if (v->dwFlag & enuVOLUME_IOCTL) return KELDA4_EACCESS;
  PathWork* wo = GetWork();
  if (wo == nullptr) return KELDA4_ENOMEM;
  PathWork* wn = GetWork();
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
      kelda4_vm_init_scratch(&wn->child, wn->parent.wVolId);
      kelda4_vm_set_name(&wn->child, wn->comps[wn->count - 1]);
      r = 0;
    }
  }
  if (r == 0) {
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
  // Every failure of the drive path is -13 for the directory calls.
  INT32 r = BeginPathChange(pParent, psPath, KELDA4_EFAULT, KELDA4_EFAULT, KELDA4_EFAULT, 1,
                            &hashCnt, &v, &w);
  if (w == nullptr) return r;
  if (r > 0) {
    r = LookupLast(w, v, enuLOOK_ALL);
    if (r == 0)
      r = KELDA4_EEXIST;
    else if (r == KELDA4_ENOENT)
      r = v->fsOp.dOp.pfMkdir(&w->parent, &w->child, dwMode);
  }
  // A hashed directory gets its buckets 0 .. N-1.
  for (INT32 b = 0; r >= 0 && b < hashCnt; b++) {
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
  // Every failure of the drive path is -13 for the directory calls.
  INT32 r = BeginPathChange(pParent, psPath, KELDA4_EFAULT, KELDA4_EFAULT, KELDA4_EFAULT, 1,
                            &hashCnt, &v, &w);
  if (w == nullptr) return r;
  if (r > 0) {
    r = LookupLast(w, v, enuLOOK_ALL | enuLOOK_TRUNCATE);
    r = RelookAsNamed(w, v, psPath, r, enuLOOK_ALL | enuLOOK_TRUNCATE, &hashCnt);
    if (r == KELDA4_EEOC) r = KELDA4_ENOENT;
    if (r == 0 && !(w->child.dwAttribute & 0x10)) r = KELDA4_ENOTDIR;
    if (r == 0 && kelda4_fm_find_file(&w->child, 0) >= 0) r = KELDA4_EBUSY;
  }
  if (r == 0 && hashCnt > 0) {
    INT32 result = 0;
    for (INT32 b = 0; b < hashCnt; b++) {
      if (LookupBucketOf(v, &w->child, b, &w->target, enuLOOK_DIR_ONLY) != 0) continue;
      if (kelda4_fm_find_file(&w->target, 0) >= 0 || kelda4_fm_find_ofile_in(&w->target)) {
        result = KELDA4_EBUSY;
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
  if (kelda4_fm_find_ofile_in(e)) return KELDA4_EBUSY;
  t_volume_table_entry* v = VolOf(pDir->fd);
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EFAULT;
  if (!Writable(v)) return KELDA4_EROFS;
  if (o.dwHashDirCnt < 1) {
    INT32 r = v->fsOp.dOp.pfCleandir(e);
    if (r < 0) return r;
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
  // Both paths are split first: a split error (a name too long counts as a
  // path too long) or a path without a component fails before any lookup.
  auto split = [](const t_char* psPath, PathWork* w) {
    INT32 n = kelda4_vm_resolve_name(nullptr, psPath, w->buf, w->comps);
    if (n == KELDA4_ELONGNAME) return KELDA4_ENAMETOOLONG;
    return n == 0 ? KELDA4_EINVAL : n;
  };
  INT32 r = split(psTarget, wt);
  if (r > 0) {
    INT32 l = split(psLink, wl);
    if (l < 0) r = l;
  }
  if (r > 0) {
    for (INT32 k = 0; k < r; k++) {
      UINT32 l = kelda4_wcslen(wt->comps[k]);
      std::memcpy(body + bodyLen, wt->comps[k], (l + 1) * sizeof(t_char));
      bodyLen += l + 1;
    }
    bodyNames = r;
    // A hashed directory is linked under its plain name (the body keeps
    // the '$' form); a file under one is found in its bucket.
    INT32 n = r, hashed = 0;
    kelda4_vm_trans_hashpath_dir_first(wt->comps, &n, &hashed, nullptr);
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
      r = _symlink_file_write(v, link, wl->body, body, bodyLen, bodyNames);
      if (r == static_cast<INT32>(KELDA4_SYMLINK_BODY_SIZE)) {
        t_stat st;
        std::memset(&st, 0, sizeof st);
        st.st_mode = link->dwAttribute;
        st.st_size = link->dwSize;
        st.st_atime = link->dwAtime;
        st.st_mtime = link->dwMtime;
        st.st_ctime = KELDA4_SYMLINK_CTIME;
        r = v->fsOp.fOp.pfStat(link, &st, 1);
      } else if (r >= 0) {
        r = KELDA4_EIO;
      }
    }
    if (opened) v->fsOp.fOp.pfClose(link);
    if (r < 0) {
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
  if (r >= 0 && !kelda4_vm_is_symlink(&w->child)) r = KELDA4_EINVALID;
  PutWork(w);
  return r < 0 ? r : 0;
}
