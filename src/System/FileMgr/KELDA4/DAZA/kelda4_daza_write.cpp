// File half of the DAZA engine, write side: writing bytes into a chain
// through the block cache, and the file operations create, write,
// truncate, delete and rename, each under the journal record that lets a
// cut operation be finished or undone at the next mount.
//
// Growing a file never exposes old data: the tail of its old last cluster
// is zeroed from the old size, and clusters added below a write that
// starts past the end of the file are zero-filled, so bytes of deleted
// files never become readable through the gap; and the new size reaches
// the medium only after the data under it. A creation whose entries span
// more than one sector is journalled, so a cut leaves no half-made name.
// Relies on allocation, the directory-entry primitives, the journal and
// its chain release, and the block cache.
#include <cstring>

#include "../kelda4_path.h"
#include "SysBase.h"
#include "kelda4_daza_journal.h"

namespace {
t_daza_boot_record* BR(t_volume_table_entry* v) { return &v->stBootRecord.u.daza; }
UINT16 Dev(t_volume_table_entry* v) { return v->stBootRecord.wDevId; }

UINT32 FirstHwSector(const t_daza_boot_record* br, UINT32 n) {
  return (((n - 2) << br->dwClusterSizeBits) + br->dwFirstDataSector) << br->dwHW_SectorCountBits;
}

UINT32 ClustersFor(const t_daza_boot_record* br, UINT32 size) {
  return static_cast<UINT32>((static_cast<UINT64>(size) + br->dwClusterSizeMask) >>
                             br->dwClusterSizeByteBits);
}

// Copies part of one hardware sector into the block cache and gives it back
// with the caller's flags; one retry when the sector cannot be had.
INT32 WritePartial(UINT16 dev, UINT32 hw, UINT32 at, const UINT8* buf, UINT32 n, UINT32 flags,
                   t_file_table_entry* row) {
  t_bcache_entry* s = kelda4_bcm_get_sector(static_cast<INT16>(dev), hw, enuBCACHE_READ);
  if (s == nullptr) s = kelda4_bcm_get_sector(static_cast<INT16>(dev), hw, enuBCACHE_READ);
  if (s == nullptr) return KELDA4_EIO;
  std::memcpy(s->pBuff + at, buf, n);
  kelda4_bcm_set_dirty(s, row);
  return kelda4_bcm_put_sector(s, flags, row);
}

INT32 WriteFixedRoot(t_volume_table_entry* v, UINT32 off, const UINT8* buf, UINT32 len) {
  t_daza_boot_record* br = BR(v);
  if (static_cast<UINT64>(off) + len > static_cast<UINT64>(br->dwRootEntryCount) * 32)
    return KELDA4_ENOSPC;
  UINT32 base = br->dwFirstRootSector << br->dwHW_SectorCountBits;
  for (UINT32 done = 0; done < len;) {
    UINT32 at = (off + done) & 511;
    UINT32 n = 512 - at < len - done ? 512 - at : len - done;
    INT32 r = WritePartial(Dev(v), base + (off + done) / 512, at, buf + done, n, 0, nullptr);
    if (r < 0) return r;
    done += n;
  }
  return static_cast<INT32>(len);
}

// The short entry of an object written back into its parent.
INT32 WriteShortEntry(t_volume_table_entry* v, t_file_table_entry* e) {
  t_file_table_entry* parent =
      static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 0));
  if (parent == nullptr) return KELDA4_ENOMEM;
  kelda4_fs_daza_setup_parent(v, parent, e);
  UINT8 raw[32];
  kelda4_fs_daza_encode_dentry(&e->u.stDir, raw);
  INT32 r = kelda4_fs_daza_dir_write_dentry(v, parent, &e->u, raw, enuDE_SFN);
  _ess_pstack_put(parent, sizeof(t_file_table_entry));
  return r;
}

void SetFirstCluster(t_dir_entry* d, UINT32 cl) {
  d->wDir_FstClusHi = static_cast<UINT16>(cl >> 16);
  d->wDir_FstClusLo = static_cast<UINT16>(cl);
}

// Writes an OK record after a rollback (the operation left nothing pending).
void LogOk(t_volume_table_entry* v) {
  t_daza_log* rec = kelda4_fs_daza_log_buffer(v);
  rec->dwLogType = enuLOG_OK;
  kelda4_fs_daza_log_write(v, rec);
}

// Writes back what the block cache holds of a file's data. A file that
// grows may show its new size on the medium only once the bytes under it
// are there: the journal record and the directory entry that carry the
// size wait for this, or a power cut between them would leave the file
// with its new size over sectors that never got their data.
INT32 FlushData(t_volume_table_entry* v, t_file_table_entry* e) {
  INT32 r =
      kelda4_fs_daza_is_table_row(e) ? kelda4_bcm_sync_file(e, 0) : kelda4_bcm_sync_dev(Dev(v), 0);
  return r < 0 ? r : 0;
}

// The cluster that holds the last byte of a file of `size` bytes (its
// first cluster for an empty file that has one), or 0 for none.
INT32 LastCluster(t_volume_table_entry* v, t_file_table_entry* e, UINT32 size, UINT32* out) {
  *out = 0;
  if (!kelda4_fs_daza_valid_cluster(BR(v), e->dwMe)) return 0;
  return kelda4_fs_daza_get_cluster(v, e, size ? size - 1 : 0, out);
}
}  // namespace

INT32 kelda4_fs_daza_file_write(t_volume_table_entry* v, t_file_table_entry* e, UINT32 off,
                                const UINT8* buf, UINT32 len, UINT32 flags) {
  if (e == nullptr) {
    SysDebugPrintf(28, "kelda4_fs_daza_file_write : PFTE is NULL. \n");
    return -1;
  }
  if (len == 0) return 0;
  if (kelda4_fs_daza_is_fixed_root(v, e)) return WriteFixedRoot(v, off, buf, len);
  t_daza_boot_record* br = BR(v);
  t_file_table_entry* row = kelda4_fs_daza_is_table_row(e) ? e : nullptr;
  UINT32 cluster = 0;
  INT32 r = kelda4_fs_daza_get_cluster(v, e, off, &cluster);
  if (r < 0) return r;
  if (!kelda4_fs_daza_valid_cluster(br, cluster)) return KELDA4_EFAT;
  UINT16 dev = Dev(v);
  UINT32 done = 0;
  while (done < len) {
    UINT32 inCluster = (off + done) & br->dwClusterSizeMask;
    UINT32 hw = FirstHwSector(br, e->u.dwCluster) + inCluster / 512;
    UINT32 at = (off + done) & 511;
    UINT32 left = len - done;
    UINT32 moved;
    if (at != 0 || left < 512) {
      moved = 512 - at < left ? 512 - at : left;
      r = WritePartial(dev, hw, at, buf + done, moved, flags, row);
    } else {
      // Whole sectors over physically consecutive clusters, in one request.
      UINT32 sectors = 0;
      r = kelda4_fs_daza_sector_run(v, e, inCluster, left, &sectors);
      if (r < 0) break;
      UINT32 f = flags;
      if (sectors > kelda4_direct_io_sector || (e->dwFlags & O_KELDA4_DIRECTIO)) {
        kelda4_bcm_sync_dev(dev, 0);
        f = (f & ~static_cast<UINT32>(enuBCACHE_BACK)) | enuBCACHE_DIRECTIO;
      }
      INT32 w = kelda4_bcm_write_sector(dev, hw, sectors, const_cast<UINT8*>(buf + done), f, row);
      r = w < 0 ? w : (w == static_cast<INT32>(sectors) ? 0 : KELDA4_EIO);
      moved = sectors * 512;
    }
    if (r < 0) break;
    done += moved;
    if (done < len && ((off + done) & br->dwClusterSizeMask) == 0) {
      r = kelda4_fs_daza_forward_cluster(v, e, nullptr);
      if (r < 0) break;
    }
  }
  if (r == KELDA4_EECC) r = KELDA4_EIO;
  return r < 0 ? r : static_cast<INT32>(len);
}

INT32 kelda4_fs_daza_creat(t_file_table_entry* pParent, t_file_table_entry* c, UINT32 dwMode) {
  t_volume_table_entry* v = &stVolumeTable[pParent->wVolId];
  if (c->sName.length_oem >= 256) return KELDA4_ELONGNAME;
  if (dwMode & 0x18) return KELDA4_EFAULT;
  UINT8* buf = static_cast<UINT8*>(_ess_pstack_get(DAZA_LFN_FETCH_SLOT_COUNT * 32, 0));
  if (buf == nullptr) return KELDA4_ENOMEM;
  UINT32 count = 0;
  INT32 r = kelda4_fs_daza_creat_helper(pParent, c, dwMode, buf, &count, 0);
  bool logged = false;
  if (r >= 0 && kelda4_fs_daza_entries_span_sectors(&c->u, count)) {
    // Entries over more than one sector reach the medium in more than one
    // write; a cut between them would leave long-name entries without
    // their short entry or the other way round. The creation record lets
    // the next mount delete what reached the medium of an unfinished
    // creation (the record of a directory creation, with no cluster).
    r = kelda4_fs_daza_log_creation(v, pParent, c, count, 0);
    logged = r >= 0;
  }
  if (r >= 0) {
    r = kelda4_fs_daza_dir_write_dentry(v, pParent, &c->u, buf, enuDE_ALL);
    if (r < 0) {
      for (UINT32 i = 0; i < count; i++) buf[i * 32] = DAZA_FREE_ENT;
      kelda4_fs_daza_dir_write_dentry(v, pParent, &c->u, buf, enuDE_ALL);
      if (logged) LogOk(v);
    } else {
      kelda4_fs_daza_decode_dentry(buf + (count - 1) * 32, &c->u.stDir);
      kelda4_fs_daza_setup_fte(pParent, c);
      r = 0;
    }
  }
  _ess_pstack_put(buf, DAZA_LFN_FETCH_SLOT_COUNT * 32);
  return r;
}

INT32 kelda4_fs_daza_write(t_file_table_entry* e, UINT32 off, UINT8* buf, UINT32 count) {
  t_volume_table_entry* v = &stVolumeTable[e->wVolId];
  t_daza_boot_record* br = BR(v);
  if (e->dwAttribute & 0x10) {
    INT32 r = kelda4_fs_daza_file_write(v, e, off, buf, count, 0);
    if (r < 0) return r;
    return r == static_cast<INT32>(count) ? r : KELDA4_EIO;
  }
  if (static_cast<UINT64>(off) + count > v->stBootRecord.dwMaxFileSize) return KELDA4_ENOSPC;
  const UINT32 oldSize = e->dwSize, end = off + count;
  const bool grows = end > oldSize;
  UINT32 last = 0;
  INT32 r = 0;
  if (grows) {
    // The last cluster is needed only to grow; finding it moves the seek
    // shortcut to the end, so a shortcut that still serves the write
    // position is put back (else an overwrite far from the end would walk
    // the chain from its start).
    const UINT32 savedCl = e->u.dwCacheCluster, savedOff = e->u.dwCacheOffset;
    r = LastCluster(v, e, oldSize, &last);
    if (r < 0) return r;
    if (savedOff != 0 && savedOff <= off && kelda4_fs_daza_valid_cluster(br, savedCl)) {
      e->u.dwCacheCluster = savedCl;
      e->u.dwCacheOffset = savedOff;
    }
  }
  const UINT32 have = last ? (ClustersFor(br, oldSize) ? ClustersFor(br, oldSize) : 1) : 0;
  const UINT32 need = ClustersFor(br, end);
  UINT32 flags;
  if (e->dwFlags & O_KELDA4_DIRECTIO)
    flags = enuBCACHE_DIRECTIO;
  else if (count < kelda4_bcache_write_back_count * 512)
    flags = enuBCACHE_NOWRITE | enuBCACHE_BACK;
  else
    flags = enuBCACHE_NOWRITE;

  // The record buffer is shared with allocation (its own record): the
  // Write record is filled only after the clusters are linked.
  t_daza_log* rec = kelda4_fs_daza_log_buffer(v);
  const t_dir_entry oldDir = e->u.stDir;
  const UINT32 oldMe = e->dwMe;

  // The gap between the old end and the write start reads as zeros.
  if (off > oldSize && last && oldSize < have * br->dwClusterSizeByte) {
    r = kelda4_fs_daza_set_zero(v, e, last, oldSize, off);
    if (r < 0) return r;
  }
  bool allocated = false;
  UINT32 first = 0;
  if (grows && need > have) {
    r = kelda4_fs_daza_allocate(v, last, need - have, &first, off > oldSize, 0, 0);
    if (r < 0) return r;
    allocated = true;
    if (e->dwMe == 0) {
      e->dwMe = first;
      SetFirstCluster(&e->u.stDir, first);
    }
    r = kelda4_fs_daza_file_write(v, e, off, buf, count, flags);
    if (r >= 0 && r != static_cast<INT32>(count)) r = KELDA4_EIO;
    if (r >= 0) r = FlushData(v, e);
  } else {
    r = kelda4_fs_daza_file_write(v, e, off, buf, count, flags);
    if (r < 0) return r;
    if (r != static_cast<INT32>(count)) return KELDA4_EIO;
    if ((e->dwFlags & O_KELDA4_NO_WRITE_UPDATE) && !grows) return static_cast<INT32>(count);
    if (grows) {
      r = FlushData(v, e);
      if (r < 0) return r;
    }
  }
  if (r >= 0) {
    kelda4_set_dir_time(&e->u.stDir, enuTIME_ACCESS | enuTIME_WRITE);
    if (grows) e->u.stDir.dwDir_FileSize = end;
    if (allocated) {
      rec->dwLogType = enuLOG_Write;
      t_write_log& wl = rec->u.stWrite;
      wl.dwParentFirstCluster = e->dwParent;
      wl.dwParentCluster = e->u.dwParentClusterEnd;
      wl.dwParentClusterOffset = e->u.dwParentClusterEndOffset;
      wl.stDE_Old = oldDir;
      wl.stDE_New = e->u.stDir;
      r = kelda4_fs_daza_log_write(v, rec);
    }
  }
  if (r >= 0) {
    r = WriteShortEntry(v, e);
    if (r >= 0) {
      kelda4_fs_daza_setup_fte_time(e);
      e->dwSize = grows ? end : oldSize;
      return static_cast<INT32>(count);
    }
    // The entry could not be updated: put the old one back.
    e->u.stDir = oldDir;
    WriteShortEntry(v, e);
  }
  e->u.stDir = oldDir;
  e->dwMe = oldMe;
  e->dwSize = oldSize;
  e->u.dwCacheCluster = e->u.dwCacheOffset = 0;
  if (allocated) kelda4_fs_daza_release_chain(v, last, first);
  LogOk(v);
  return r;
}

INT32 kelda4_fs_daza_truncate(t_file_table_entry* pParent, t_file_table_entry* c, UINT32 size) {
  t_volume_table_entry* v = &stVolumeTable[c->wVolId];
  t_daza_boot_record* br = BR(v);
  (void)pParent;  // the entry is written through a parent made from the child
  if (c->sName.length_oem >= 256) return KELDA4_ELONGNAME;
  if (kelda4_fs_daza_is_log_file(v, c)) return KELDA4_EACCESS;
  if (size > v->stBootRecord.dwMaxFileSize) return KELDA4_EINVALID;
  if (size == c->dwSize) return 0;
  const bool hasClusters = kelda4_fs_daza_valid_cluster(br, c->dwMe);
  if (!hasClusters && c->dwMe != 0) return KELDA4_EFAT;
  if (!hasClusters && c->dwSize != 0) {
    // A size without clusters: only setting it to 0 repairs the entry.
    if (size != 0) return KELDA4_EFAT;
    c->u.stDir.dwDir_FileSize = 0;
    INT32 r = WriteShortEntry(v, c);
    if (r < 0) return r;
    c->dwSize = 0;
    return 0;
  }
  const UINT32 oldSize = c->dwSize;
  const t_dir_entry oldDir = c->u.stDir;
  t_daza_log* rec = kelda4_fs_daza_log_buffer(v);
  rec->dwLogType = enuLOG_TruncateH;
  t_truncate_log& tl = rec->u.stTruncate;
  tl.dwParentFirstCluster = c->dwParent;
  tl.dwParentCluster = c->u.dwParentClusterEnd;
  tl.dwParentClusterOffset = c->u.dwParentClusterEndOffset;
  tl.stDE_Old = oldDir;
  UINT32 last = 0;
  INT32 r = LastCluster(v, c, oldSize, &last);
  if (r < 0) return r;
  const UINT32 have = last ? (ClustersFor(br, oldSize) ? ClustersFor(br, oldSize) : 1) : 0;
  const UINT32 need = ClustersFor(br, size);

  if (need < have) {
    if (kelda4_fs_daza_is_table_row(c)) kelda4_bcm_sync_file(c, 0);
    rec->dwLogType = enuLOG_TruncateL;
    kelda4_set_dir_time(&c->u.stDir, enuTIME_ACCESS | enuTIME_WRITE);
    c->u.stDir.dwDir_FileSize = size;
    UINT32 eof = c->dwMe;
    if (size == 0) {
      SetFirstCluster(&c->u.stDir, 0);
    } else {
      r = kelda4_fs_daza_get_cluster(v, c, size - 1, &eof);
      if (r < 0) {
        c->u.stDir = oldDir;
        return r;
      }
    }
    if (!kelda4_fs_daza_valid_cluster(br, eof) ||
        (br->enuFAT_Type == enuDAZA32 && eof == br->dwRootCluster)) {
      c->u.stDir = oldDir;
      return KELDA4_EFAT;
    }
    UINT32 next = 0;
    r = kelda4_fs_daza_cache_get(v->wVolId, eof, &next);
    if (r < 0) {
      c->u.stDir = oldDir;
      return r;
    }
    UINT32 startToFree =
        (kelda4_fs_daza_valid_cluster(br, next) && next != br->dwRootCluster) ? next : 0;
    tl.dwEOF = eof;
    tl.dwStartToFree = startToFree;
    tl.ful = {eof, size == 0 ? 0u : br->dwEOC, 0, 0};
    kelda4_fs_daza_cache_set_up(v->wVolId, &tl.ful);
    tl.stDE_New = c->u.stDir;
    t_fat_update_log ful = tl.ful;
    r = kelda4_fs_daza_log_write(v, rec);
    if (r < 0) {
      c->u.stDir = oldDir;
      return r;
    }
    r = WriteShortEntry(v, c);
    if (r >= 0) {
      r = kelda4_fs_daza_cache_put(v->wVolId, &ful);
      if (r >= 0) r = kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC);
      if (r < 0) br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
    }
    if (r < 0) {
      c->u.stDir = oldDir;
      WriteShortEntry(v, c);
      t_fat_update_log back = {eof, startToFree ? startToFree : br->dwEOC, 0, 0};
      kelda4_fs_daza_cache_set_up(v->wVolId, &back);
      kelda4_fs_daza_cache_put(v->wVolId, &back);
      kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC);
      LogOk(v);
      return r;
    }
    if (size == 0) {
      kelda4_fs_daza_free_count_up(br, 1);
      c->dwMe = 0;
    }
    c->dwSize = size;
    kelda4_fs_daza_setup_fte_time(c);
    c->u.dwCacheCluster = c->u.dwCacheOffset = 0;
    c->u.dwCluster = c->dwMe;
    if (startToFree) {
      r = kelda4_fs_daza_unlink_chain(v, startToFree, 0, 1);
      if (r < 0) return r;
    }
    return 0;
  }

  // Same number of clusters or more.
  if (size > oldSize && last && oldSize < have * br->dwClusterSizeByte) {
    r = kelda4_fs_daza_set_zero(v, c, last, oldSize, size);
    if (r < 0) return r;
  }
  c->u.stDir.dwDir_FileSize = size;
  kelda4_set_dir_time(&c->u.stDir, enuTIME_ACCESS | enuTIME_WRITE);
  bool allocated = false;
  UINT32 first = 0;
  if (need > have) {
    r = kelda4_fs_daza_allocate(v, last, need - have, &first,
                                !(c->dwFlags & O_KELDA4_NO_INIT_CLUSTER), 0, 0);
    if (r < 0) {
      c->u.stDir = oldDir;
      return r;
    }
    allocated = true;
    if (c->dwMe == 0) SetFirstCluster(&c->u.stDir, first);
    // Filled again: allocation wrote its own record through the buffer.
    rec->dwLogType = enuLOG_TruncateH;
    tl.dwParentFirstCluster = c->dwParent;
    tl.dwParentCluster = c->u.dwParentClusterEnd;
    tl.dwParentClusterOffset = c->u.dwParentClusterEndOffset;
    tl.stDE_Old = oldDir;
    tl.dwStartToFree = first;
    tl.stDE_New = c->u.stDir;
    r = kelda4_fs_daza_log_write(v, rec);
  }
  if (r >= 0) r = WriteShortEntry(v, c);
  if (r >= 0) {
    if (c->dwMe == 0 && allocated) c->dwMe = first;
    c->dwSize = size;
    kelda4_fs_daza_setup_fte_time(c);
    c->u.dwCacheCluster = c->u.dwCacheOffset = 0;
    c->u.dwCluster = c->dwMe;
    return 0;
  }
  c->u.stDir = oldDir;
  WriteShortEntry(v, c);
  if (allocated) kelda4_fs_daza_release_chain(v, last, first);
  LogOk(v);
  return r;
}

INT32 kelda4_fs_daza_log_unlink(t_volume_table_entry* v, const t_file_table_entry* pParent,
                                const t_file_table_entry* c) {
  t_daza_log* rec = kelda4_fs_daza_log_buffer(v);
  rec->dwLogType = enuLOG_Unlink;
  t_unlink_log& ul = rec->u.stUnlink;
  ul.dwParentFirstCluster = pParent->dwMe;
  ul.dwParentCluster = c->u.dwParentClusterStart;
  ul.dwParentClusterOffset = c->u.dwParentClusterStartOffset;
  ul.dwEntryLength = c->u.dwParentClusterEndOffset - c->u.dwParentClusterStartOffset + 32;
  ul.dwEntryCount = ul.dwEntryLength / 32;
  ul.dwNextFAT_ToFree = c->dwMe;
  ul.stDE_Old = c->u.stDir;
  return kelda4_fs_daza_log_write(v, rec);
}

INT32 kelda4_fs_daza_unlink(t_file_table_entry* pParent, t_file_table_entry* c) {
  t_volume_table_entry* v = &stVolumeTable[c->wVolId];
  if (kelda4_fs_daza_is_log_file(v, c)) return KELDA4_EACCESS;
  if (c->dwAttribute & 0x10) return KELDA4_EISDIR;
  INT32 r = kelda4_fs_daza_log_unlink(v, pParent, c);
  if (r < 0) return r;
  const t_unlink_log& ul = kelda4_fs_daza_log_buffer(v)->u.stUnlink;
  UINT8 saved[DAZA_LFN_FETCH_SLOT_COUNT];
  r = kelda4_fs_daza_dir_erase_dentry(v, pParent, &c->u, saved, enuDE_ALL | enuDE_UNDO);
  if (r < 0) {
    LogOk(v);
    return r;
  }
  if (kelda4_fs_daza_valid_cluster(BR(v), c->dwMe)) {
    r = kelda4_fs_daza_unlink_chain(v, c->dwMe, 0, 1);
    if (r < 0) {
      kelda4_fs_daza_dir_unerase_dentry(v, pParent, &c->u, saved[ul.dwEntryCount - 1], enuDE_ALL);
      LogOk(v);
      return r;
    }
  }
  return 0;
}

namespace {
void FillPlace(UINT32* pFirst, UINT32* pCluster, UINT32* pOffset, UINT32* pCount, UINT32* pLength,
               UINT32 parentFirst, const t_daza_file_table_entry& u) {
  *pFirst = parentFirst;
  *pCluster = u.dwParentClusterStart;
  *pOffset = u.dwParentClusterStartOffset;
  *pLength = u.dwParentClusterEndOffset - u.dwParentClusterStartOffset + 32;
  *pCount = *pLength / 32;
}

bool SameName(const t_string& a, const t_string& b, bool ignoreCase) {
  if (a.length != b.length) return false;
  for (UINT32 i = 0; i < a.length; i++) {
    t_char x = a.str[i], y = b.str[i];
    if (ignoreCase) {
      x = kelda4_towlower(x);
      y = kelda4_towlower(y);
    }
    if (x != y) return false;
  }
  return true;
}

// The new short entry of a rename: the name and fresh stamps of the place
// just prepared, the rest from the source.
void MakeRenamedShort(t_dir_entry* out, const t_dir_entry& fresh, const t_dir_entry& src) {
  *out = fresh;
  out->cDir_Attr = src.cDir_Attr;
  out->dwDir_FileSize = src.dwDir_FileSize;
  out->wDir_CrtDate = src.wDir_CrtDate;
  out->wDir_CrtTime = src.wDir_CrtTime;
  out->cDir_CrtTimeTenth = src.cDir_CrtTimeTenth;
  out->wDir_FstClusHi = src.wDir_FstClusHi;
  out->wDir_FstClusLo = src.wDir_FstClusLo;
}

struct RenameWork {
  t_file_table_entry place;  // the new entries' place
  t_file_table_entry moved;  // a moved directory, for its ".." entry
  UINT8 entries[DAZA_LFN_FETCH_SLOT_COUNT * 32];
  UINT8 hidden[DAZA_LFN_FETCH_SLOT_COUNT * 32];
  UINT8 savedSrc[DAZA_LFN_FETCH_SLOT_COUNT];
  UINT8 savedDst[DAZA_LFN_FETCH_SLOT_COUNT];
};

INT32 RenameInto(t_volume_table_entry* v, t_file_table_entry* op, t_file_table_entry* oc,
                 t_file_table_entry* np, t_file_table_entry* target, t_string* newName,
                 RenameWork* w) {
  t_daza_boot_record* br = BR(v);
  const bool toExisting = target != nullptr;
  const bool sameObject = toExisting && kelda4_fs_daza_compare_fte(oc, target);
  const bool isDir = oc->dwAttribute & 0x10;
  t_daza_log* rec = kelda4_fs_daza_log_buffer(v);

  // The place of the new entries, with the new name.
  t_file_table_entry* place = &w->place;
  kelda4_vm_init_scratch(place, np->wVolId);
  place->sName = *newName;
  place->sName.str[place->sName.length] = 0;
  INT32 r = kelda4_fs_daza_lookup_child(np, place, enuLOOK_NONE);
  if (r != KELDA4_ENOENT) return r < 0 ? r : KELDA4_EPROG;
  UINT32 count = 0;
  r = kelda4_fs_daza_creat_helper(np, place, oc->dwAttribute & 0x37, w->entries, &count,
                                  toExisting ? enuLOOK_NONE : 0u);
  if (r < 0) return r;
  t_dir_entry fresh;
  kelda4_fs_daza_decode_dentry(w->entries + (count - 1) * 32, &fresh);
  MakeRenamedShort(&place->u.stDir, fresh, oc->u.stDir);
  kelda4_fs_daza_encode_dentry(&place->u.stDir, w->entries + (count - 1) * 32);
  // The long entries take their place before the record, marked deleted:
  // a cut before the new name is complete leaves nothing a checker could
  // call an orphan, and recovery then keeps the old name.
  if (count > 1) {
    std::memcpy(w->hidden, w->entries, (count - 1) * 32);
    for (UINT32 i = 0; i + 1 < count; i++) w->hidden[i * 32] = DAZA_FREE_ENT;
    r = kelda4_fs_daza_dir_write_dentry(v, np, &place->u, w->hidden, enuDE_LFN);
    if (r < 0) return r;
  }

  rec->dwLogType = enuLOG_Rename;
  t_rename_log& rl = rec->u.stRename;
  FillPlace(&rl.dwParent1FirstCluster, &rl.dwParent1Cluster, &rl.dwParent1ClusterOffset,
            &rl.dwParent1EntryCount, &rl.dwParent1EntryLength, op->dwMe, oc->u);
  rl.stDE_1 = oc->u.stDir;
  FillPlace(&rl.dwParent2FirstCluster, &rl.dwParent2Cluster, &rl.dwParent2ClusterOffset,
            &rl.dwParent2EntryCount, &rl.dwParent2EntryLength, np->dwMe, place->u);
  rl.stDE_2 = place->u.stDir;
  rl.bParent3Valid = toExisting ? 1 : 0;
  rl.dwStartToFree = 0;
  if (toExisting) {
    FillPlace(&rl.dwParent3FirstCluster, &rl.dwParent3Cluster, &rl.dwParent3ClusterOffset,
              &rl.dwParent3EntryCount, &rl.dwParent3EntryLength, np->dwMe, target->u);
    rl.stDE_3 = target->u.stDir;
    if (!sameObject && kelda4_fs_daza_valid_cluster(br, target->dwMe))
      rl.dwStartToFree = target->dwMe;
  }
  const UINT32 startToFree = rl.dwStartToFree;
  r = kelda4_fs_daza_log_write(v, rec);
  if (r < 0) return r;

  r = kelda4_fs_daza_dir_erase_dentry(v, op, &oc->u, w->savedSrc, enuDE_SFN | enuDE_UNDO);
  if (r < 0) {
    LogOk(v);
    return r;
  }
  const UINT8 srcFirst = w->savedSrc[0];
  const bool otherTarget = toExisting && !sameObject;
  if (otherTarget) {
    r = kelda4_fs_daza_dir_erase_dentry(v, np, &target->u, w->savedDst, enuDE_SFN | enuDE_UNDO);
    if (r < 0) {
      kelda4_fs_daza_dir_unerase_dentry(v, op, &oc->u, srcFirst, enuDE_SFN);
      LogOk(v);
      return r;
    }
  }
  r = kelda4_fs_daza_dir_write_dentry(v, np, &place->u, w->entries, enuDE_ALL | enuDE_UNDO);
  if (r >= 0 && isDir && op->dwMe != np->dwMe) {
    kelda4_vm_copy_entry(&w->moved, oc);
    w->moved.u.dwParentFirstCluster = np->dwMe;
    r = kelda4_fs_daza_dir_update_dotdot(v, &w->moved);
    if (r < 0) kelda4_fs_daza_dir_erase_dentry(v, np, &place->u, nullptr, enuDE_ALL);
  }
  if (r < 0) {
    if (otherTarget)
      kelda4_fs_daza_dir_unerase_dentry(v, np, &target->u, w->savedDst[0], enuDE_SFN);
    kelda4_fs_daza_dir_unerase_dentry(v, op, &oc->u, srcFirst, enuDE_SFN);
    LogOk(v);
    return r;
  }
  if (oc->u.dwParentClusterEndOffset != oc->u.dwParentClusterStartOffset)
    kelda4_fs_daza_dir_erase_dentry(v, op, &oc->u, nullptr, enuDE_LFN);
  if (otherTarget && target->u.dwParentClusterEndOffset != target->u.dwParentClusterStartOffset)
    kelda4_fs_daza_dir_erase_dentry(v, np, &target->u, nullptr, enuDE_LFN);
  if (startToFree) {
    r = kelda4_fs_daza_unlink_chain(v, startToFree, 0, 1);
    if (r < 0) return r;
  }
  return 0;
}
}  // namespace

INT32 kelda4_fs_daza_rename(t_file_table_entry* op, t_file_table_entry* oc, t_file_table_entry* np,
                            t_file_table_entry* nc, t_string* pNewName) {
  t_volume_table_entry* v = &stVolumeTable[oc->wVolId];
  t_daza_boot_record* br = BR(v);
  if (kelda4_fs_daza_is_log_file(v, oc) || kelda4_fs_daza_is_log_file(v, nc)) return KELDA4_EACCESS;
  if (!(v->dwFlag & enuVOLUME_NO_LOG) && np->dwMe == br->dwRootCluster &&
      kelda4_wcsicmp(pNewName->str, v->stLogFTE.sName.str) == 0 &&
      (v->stLogFTE.dwFlags & O_KELDA4_LOG))
    return KELDA4_EACCESS;
  if (oc->dwMe == 1 || oc->dwMe > br->dwDataClusterCount + 1) return KELDA4_EACCESS;
  const bool isDir = oc->dwAttribute & 0x10;
  if (isDir && oc->dwMe == 0) return KELDA4_EACCESS;
  if (pNewName->length_oem >= (isDir ? DAZA_DIR_NAME_OEM_LIMIT : 256u)) return KELDA4_ELONGNAME;
  if (isDir) kelda4_pcm_remove_path(oc);
  RenameWork* w = static_cast<RenameWork*>(_ess_pstack_get(sizeof(RenameWork), 0));
  if (w == nullptr) return KELDA4_ENOMEM;
  INT32 r;
  if (nc->dwFlags & KELDA4_FTE_REQUEST) {
    r = RenameInto(v, op, oc, np, nullptr, pNewName, w);
  } else if (op->dwMe == np->dwMe && SameName(oc->sName, *pNewName, true) &&
             SameName(*pNewName, nc->sName, false)) {
    r = 0;  // the same name in the same place
  } else if (kelda4_fs_daza_is_root(oc) ||
             ((nc->dwAttribute & 0x10) && kelda4_fs_daza_is_root(nc))) {
    r = KELDA4_EACCESS;
  } else {
    r = 0;
    if ((nc->dwAttribute & 0x10) && !kelda4_fs_daza_compare_fte(oc, nc)) {
      r = kelda4_fs_daza_dir_empty(v, nc);
      r = r == 1 ? 0 : (r == 0 ? KELDA4_ENOTEMPTY : r);
    }
    if (r == 0) {
      if (nc->dwAttribute & 0x10) kelda4_pcm_remove_path(nc);
      r = RenameInto(v, op, oc, np, nc, pNewName, w);
    }
  }
  _ess_pstack_put(w, sizeof(RenameWork));
  return r;
}
