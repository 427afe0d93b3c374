// Calls of the FAT library on files and descriptors: open and create,
// read and write, close, seek, tell, end-of-file, status by descriptor and
// by path, flushing one file or a whole device, and access checks.
// Relies on the file and descriptor tables (kelda4_file_table.cpp), the
// start of a path call (kelda4_path_walk.cpp), the volume table and the
// block caches.
#include <cstring>

#include "DAZA/kelda4_daza.h"
#include "SysBase.h"
#include "kelda4_file_manager.h"
#include "kelda4_internal.h"
#include "kelda4_path.h"

using namespace kelda4_fm;

namespace {
// An opening that holds one of these bits is refused on a read-only volume. The test comes after
// the flags are completed, so an O_APPEND that was widened to O_RDWR is covered as well.
constexpr UINT32 kOpenWriteMask = 0x3103;  // O_APPEND | O_TRUNC | O_CREAT | write access
// Flags of an opening that are remembered both in the descriptor and in the shared file entry.
// They are OR-ed in, so a later opening without them does not take them off the shared entry.
constexpr UINT32 kOpenCopied = O_KELDA4_DIRECTIO | O_KELDA4_NO_WRITE_UPDATE |
                               O_KELDA4_NO_INIT_CLUSTER | O_KELDA4_NORMAL_UNLINK;
}  // namespace

// Resolves the path, creates or empties the file as the flags ask, and only then takes a
// descriptor. Returns the descriptor number, or a negative error. Once the work area is taken,
// every outcome runs down to the one PutWork at the end.
INT32 kelda4_fm_open(t_DIR* pParent, const t_char* psPath, UINT32 dwFlags, UINT32 dwMode, INT32) {
  if (t_list_empty(&stOFileTableFreeList)) return KELDA4_EMFILE;
  // This has to come before the next line: a flag word holding only O_APPEND would otherwise be
  // given the read-only mode.
  if ((dwFlags & O_APPEND) && !(dwFlags & O_WRONLY)) dwFlags |= O_RDWR;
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
  // Walk replaces w->count only on success, so here it is still the number of components before
  // resolving. With directory, bucket and file it is 3: wDummy must then be 1, and comps[1] is the
  // bucket to make.
  if (r == KELDA4_ENOENT && (dwFlags & O_CREAT) && w->hashed &&
      static_cast<INT32>(w->parent.wDummy) == w->count - 2) {
    // The bucket of a hashed directory is missing: it is made now (the call
    // still fails; the next one finds the bucket).
    kelda4_vm_init_scratch(&w->child, w->parent.wVolId);
    kelda4_vm_set_name(&w->child, w->comps[w->count - 2]);
    if (Writable(v)) v->fsOp.dOp.pfMkdir(&w->parent, &w->child, 0x30);
  }
  if (r == 0) r = KELDA4_EISDIR;  // the path names the volume root or the stream itself
  if (r > 0) {
    UINT32 look = enuLOOK_ALL | ((dwFlags & O_CREAT) ? 0u : static_cast<UINT32>(enuLOOK_TRUNCATE));
    r = LookupLast(w, v, look);
    if (r == KELDA4_ENOENT) {
      if (!(dwFlags & O_CREAT)) {
        r = KELDA4_ENOENT;
      } else if (kelda4_fm_free_file_entries() == 0) {
        // Tested before anything is created, because the new file needs a free row of the file
        // table for the opening that follows.
        r = KELDA4_EMFILE;
      } else if (dwMode & 0x10) {
        r = KELDA4_EINVALID;
      } else {
        r = v->fsOp.fOp.pfCreat(&w->parent, &w->child, dwMode);
      }
    } else if (r == 0) {
      if (w->child.dwAttribute & 0x10) {
        r = KELDA4_EISDIR;
      } else if ((dwFlags & O_CREAT) && (dwFlags & O_EXCL)) {
        r = KELDA4_EEXIST;
      } else if (kelda4_vm_is_symlink(&w->child)) {
        // From here on w->child and w->parent are the link's target and its directory, so
        // truncation and opening act on the target and not on the link.
        r = FollowLink(w, v, enuLOOK_ALL | enuLOOK_TRUNCATE);
        if (r == 0 && (w->child.dwAttribute & 0x10)) r = KELDA4_EISDIR;
        if (r == 0 && (dwFlags & O_CREAT) && (dwFlags & O_EXCL)) r = KELDA4_EEXIST;
      }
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
    // The volume opens the object before a descriptor is taken; when no descriptor or file row is
    // left, pfClose takes that opening back.
    r = v->fsOp.fOp.pfOpen(c, enuOPEN_FILE, dwFlags);
    if (r >= 0) fd = kelda4_fm_alloc_ofile(c, dwFlags);
    // r is tested first: after a failed pfOpen, fd still holds the earlier, successful result.
    if (r < 0) {
      fd = r;
    } else if (fd < 0) {
      v->fsOp.fOp.pfClose(c);
    } else {
      v->dwRefCount++;
      t_open_file_table_entry& o = stOFileTable[fd];
      t_file_table_entry& f = stFileTable[o.dwFileId];
      o.dwFlag |= KELDA4_OFTE_FILE | (dwFlags & kOpenCopied);
      f.dwFlags |= KELDA4_FTE_FILE | (dwFlags & kOpenCopied);
      f.wPathCmptCnt = c->wPathCmptCnt;
      f.wPathLength = c->wPathLength;
      UINT32 i = o.dwFileId;
      // An opening that can write sets the count of fast table users to 0. The table itself stays
      // allocated until the row is released, or is cleared and used again by the next read-only
      // opening of a large file.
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

// Mode bits outside 0x27 are refused, the directory bit 0x10 among them: 0x30 leaves 0x10 after
// the mask and gives KELDA4_EINVALID.
INT32 kelda4_fm_creat(t_DIR* pParent, const t_char* psPath, UINT32 dwMode) {
  if (dwMode & ~0x27u) return KELDA4_EINVALID;
  return kelda4_fm_open(pParent, psPath, O_WRONLY | O_CREAT | O_TRUNC, dwMode, 1);
}

// Transfers at the descriptor's own offset and returns the number of bytes moved, which may be
// less than asked, or a negative error. A count of 0 returns 0 before the access mode and the
// volume are looked at.
INT32 kelda4_fm_read_write(INT32 fd, UINT8* pBuff, UINT32 dwCount, INT32 bRead, INT32) {
  if (pBuff == nullptr) return KELDA4_EFAULT;
  if (!FdInUse(fd)) return KELDA4_EBADF;
  t_open_file_table_entry& o = stOFileTable[fd];
  if ((o.dwFlag & KELDA4_OFTE_DIR) || !(o.dwFlag & KELDA4_OFTE_FILE)) return KELDA4_EISDIR;
  if (o.dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  if (dwCount == 0) return 0;
  if (bRead ? (o.dwOpenMode & O_WRONLY) : (o.dwOpenMode & KELDA4_RDONLY)) return KELDA4_EACCESS;
  t_file_table_entry* f = EntryOf(fd);
  t_volume_table_entry* v = &stVolumeTable[f->wVolId];
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EFAULT;
  if (bRead) {
    if (o.dwRwOffset >= f->dwSize) return 0;
  } else {
    if (!Writable(v)) return KELDA4_EROFS;
    // Appending moves to the current end at each write, so data added by another opener is not
    // overwritten: with size 500 and offset 20, a write of 10 bytes starts at 500 and leaves the
    // offset at 510.
    if (o.dwOpenMode & O_APPEND) o.dwRwOffset = f->dwSize;
  }
  UINT32 savedCl = 0, savedOff = 0;
  bool swapped = false;
  // The volume functions work with the cluster cursor of the shared entry, so the descriptor's
  // cursor is lent to it for this transfer. A cursor beyond the present size is not lent: after a
  // cut to 1000 bytes, one at 4096 stays out.
  if (f->dwSize >= o.dwCacheOffset) {
    savedCl = f->u.dwCacheCluster;
    savedOff = f->u.dwCacheOffset;
    f->u.dwCacheCluster = o.dwCacheCluster;
    f->u.dwCacheOffset = o.dwCacheOffset;
    swapped = true;
  }
  INT32 r = bRead ? v->fsOp.fOp.pfRead(f, o.dwRwOffset, pBuff, dwCount)
                  : v->fsOp.fOp.pfWrite(f, o.dwRwOffset, pBuff, dwCount);
  // A transfer that failed or moved nothing leaves no cursor worth keeping, so the descriptor
  // forgets its own.
  if (r < 1) {
    o.dwCacheCluster = o.dwCacheOffset = 0;
  } else {
    o.dwCacheCluster = f->u.dwCacheCluster;
    o.dwCacheOffset = f->u.dwCacheOffset;
  }
  // The shared cursor is put back for the other openers. One that was 0/0 is not: the entry then
  // keeps what this transfer left, and kelda4_fm_alloc_ofile hands it to the next descriptor.
  if (swapped && (savedCl != 0 || savedOff != 0)) {
    f->u.dwCacheCluster = savedCl;
    f->u.dwCacheOffset = savedOff;
  }
  if (r > 0) o.dwRwOffset += static_cast<UINT32>(r);
  return r;
}

// Writes back, closes on the volume, and releases the table rows last. An error from the sync or
// from pfClose returns early and leaves the descriptor in use, so the caller can close it again.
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
    INT32 r = v->fsOp.fOp.pfSync(f);
    if (r < 0) return r;
  }
  UINT32 i = o.dwFileId;
  // The last counted read-only opening frees the fast table and clears the pointer, so that the
  // release of the row does not free it a second time.
  if (gKelda4HandleManage[i] > 0 && --gKelda4HandleManage[i] == 0) {
    kelda4_memory_free(gppKelda4FastCache[i]);
    gppKelda4FastCache[i] = nullptr;
    SysDebugPrintf(28, "kelda4_fs_daza_close: index(%d) FAT fast cache closed\n",
                   static_cast<int>(i));
  }
  INT32 r = v->fsOp.fOp.pfClose(f);
  if (r != 0) return r;
  if (v->dwRefCount) v->dwRefCount--;
  return kelda4_fm_ofile_close(fd);
}

// Whence 0 counts from the start, 1 from the present offset and 2 from the end. The result is not
// held to the file size, and the stored offset changes only when whence is valid.
INT32 kelda4_fm_lseek(INT32 fd, INT32 dwOffset, INT32 dwWhence, UINT32* pdwNew) {
  INT32 r = CheckFile(fd);
  if (r < 0) return r;
  t_open_file_table_entry& o = stOFileTable[fd];
  UINT32 pos;
  if (dwWhence == 0) {
    pos = dwOffset < 0 ? 0 : static_cast<UINT32>(dwOffset);
  } else if (dwWhence == 1 || dwWhence == 2) {
    UINT32 base = dwWhence == 1 ? o.dwRwOffset : EntryOf(fd)->dwSize;
    if (dwOffset >= 0) {
      // Positions beyond 0x7FFFFFFF cannot be returned as a signed offset:
      // a sum that passes it is held at the largest one.
      UINT32 sum = base + static_cast<UINT32>(dwOffset);
      // Both tests are needed: 0x7FFFFFF0 + 0x20 gives 0x80000010, above the limit, while
      // 0xFFFFFFF0 + 0x20 wraps to 0x10 and is caught by sum < base.
      pos = (sum < base || sum > 0x7FFFFFFFu) ? 0x7FFFFFFFu : sum;
    } else {
      // Negating in unsigned arithmetic is defined for the lowest INT32 too. With base 100, an
      // offset of -30 gives 70 and one of -200 stops at 0.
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
  return stOFileTable[fd].dwRwOffset == EntryOf(fd)->dwSize ? 1 : 0;
}

// Takes any descriptor in use, directory streams included, and with bSet also changes the object's
// times and attributes.
INT32 kelda4_fm_fstat(INT32 fd, t_stat* pStat, INT32 bSet) {
  if (!FdInUse(fd)) return KELDA4_EBADF;
  if (pStat == nullptr) return KELDA4_EINVALID;
  if (stOFileTable[fd].dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
  t_file_table_entry* f = EntryOf(fd);
  t_volume_table_entry* v = &stVolumeTable[f->wVolId];
  t_file_table_entry* s =
      static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 0));
  if (s == nullptr) return KELDA4_ENOMEM;
  // pfStat works on a copy, so the shared entry changes only after a successful set.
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
  if (stOFileTable[fd].dwOpenMode & KELDA4_RDONLY) return KELDA4_EROFS;
  t_file_table_entry* f = EntryOf(fd);
  t_volume_table_entry* v = &stVolumeTable[f->wVolId];
  r = v->fsOp.fOp.pfSync(f);
  if (r < 0) return r;
  // The dirty mark goes only after pfSync has succeeded; a failure leaves it for a later attempt.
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
  // A failing step does not stop the later ones; the caller gets the error of the last step that
  // failed.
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
  INT32 hashCnt = 0;
  INT32 r = Walk(w, v, psPath, start, startO, 1, &hashCnt);
  t_file_table_entry* obj = &w->child;
  if (r == 0) {
    // No component is left to look up: the path names the starting directory itself.
    obj = &w->parent;
  } else if (r > 0) {
    r = LookupLast(w, v, enuLOOK_ALL | enuLOOK_TRUNCATE);
    r = RelookAsNamed(w, v, psPath, r, enuLOOK_ALL | enuLOOK_TRUNCATE, &hashCnt);
    if (r == 0 && kelda4_vm_is_symlink(&w->child))
      r = FollowLink(w, v, enuLOOK_ALL | enuLOOK_TRUNCATE);
  }
  if (r >= 0) r = v->fsOp.fOp.pfStat(obj, pStat, bSet);
  if (r >= 0 && bSet) {
    INT32 id = kelda4_fm_find_file(obj, 0);
    if (id >= 0) {
      t_file_table_entry& f = stFileTable[id];
      f.dwAtime = obj->dwAtime;
      f.dwMtime = obj->dwMtime;
      f.dwCtime = obj->dwCtime;
      f.dwAttribute = obj->dwAttribute;
      // Only the bits in 0x27 are taken over; the rest of the row's flags describe its state in
      // the table and must survive.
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
  // Mode 0 asks only whether the object exists, which the lookup has answered by now.
  if (r >= 0) r = dwMode == 0 ? 0 : v->fsOp.fOp.pfAccess(obj, dwMode);
  PutWork(w);
  return r;
}
