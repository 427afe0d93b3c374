// Cluster allocation and zero-filling of the DAZA engine: extending a chain
// by free clusters (under a Deallocate journal record that lets a cut
// allocation be undone), zero-filling whole clusters, zeroing the tail of
// a file's last cluster when the file grows, and the chain release
// dispatch (FAT12 forwards in batches, FAT16/32 backwards).
//
// New FAT entries are written into FAT 0 and then copied into every other
// FAT copy, whatever the mount flags say (kelda4_fs_daza_sync_fat).
// Relies on the FAT-entry access, the block cache and the journal.
#include <cstring>

#include "kelda4_daza_journal.h"

namespace {
t_daza_boot_record* BR(t_volume_table_entry* v) { return &v->stBootRecord.u.daza; }
UINT16 Dev(t_volume_table_entry* v) { return v->stBootRecord.wDevId; }

// One page of zeros for clearing sectors (8 sectors).
const UINT8 gZeros[4096] = {};

UINT32 FirstSector(const t_daza_boot_record* br, UINT32 n) {
  return ((n - 2) << br->dwClusterSizeBits) + br->dwFirstDataSector;
}

// Writes one FAT entry into FAT 0 only; the caller copies the chain to the
// other copies afterwards.
INT32 PutFat0(t_volume_table_entry* v, UINT32 cluster, UINT32 value) {
  t_fat_update_log ful = {cluster, value, 0, 0};
  kelda4_fs_daza_cache_set_up(v->wVolId, &ful);
  return _kelda4_fs_daza_cache_put(v->wVolId, &ful);
}

// A FAT12 entry whose two bytes lie in two sectors.
bool Straddles(const t_daza_boot_record* br, UINT32 n) {
  return br->enuFAT_Type == enuDAZA12 && ((n + n / 2) & 511) == 511;
}
}  // namespace

UINT32 kelda4_fs_daza_dir_zone(const t_daza_boot_record* br) {
  return br->dwDataClusterCount - (br->dwDataClusterCount / 16) * 2;
}

INT32 kelda4_fs_daza_is_table_row(const t_file_table_entry* e) {
  return e->dwIdx < KELDA4_FILE_MAX && &stFileTable[e->dwIdx] == e;
}

INT32 kelda4_fs_daza_is_log_file(const t_volume_table_entry* v, const t_file_table_entry* e) {
  if (v->dwFlag & enuVOLUME_NO_LOG) return 0;
  if (e->dwFlags & O_KELDA4_LOG) return 1;
  const t_file_table_entry& log = v->stLogFTE;
  return (log.dwFlags & O_KELDA4_LOG) && log.dwMe != 0 && e->dwMe == log.dwMe &&
         e->dwParent == log.dwParent && e->dwEntryOffset == log.dwEntryOffset;
}

INT32 kelda4_fs_daza_release_chain(t_volume_table_entry* v, UINT32 prevEnd, UINT32 start) {
  t_daza_boot_record* br = BR(v);
  if (!kelda4_fs_daza_valid_cluster(br, start)) return 0;
  if (!kelda4_fs_daza_valid_cluster(br, prevEnd)) prevEnd = 0;
  INT32 r = br->enuFAT_Type == enuDAZA12
                ? kelda4_fs_daza_unlink_chain_forward_ex(v, prevEnd, start, 0, 1, nullptr)
                : kelda4_fs_daza_unlink_chain_ex(v, prevEnd, start, 0);
  return r < 0 ? r : 0;
}

INT32 kelda4_fs_daza_clean_cluster(t_volume_table_entry* v, UINT32 cluster, const UINT8* pInit,
                                   UINT32 initLen) {
  t_daza_boot_record* br = BR(v);
  if (!kelda4_fs_daza_valid_cluster(br, cluster)) return KELDA4_EFAT;
  UINT32 hw = FirstSector(br, cluster) << br->dwHW_SectorCountBits;
  UINT32 total = br->dwClusterSizeByte / 512;
  UINT8 first[4096];
  for (UINT32 done = 0; done < total;) {
    UINT32 n = total - done < 8 ? total - done : 8;
    const UINT8* src = gZeros;
    if (done == 0 && pInit && initLen) {
      std::memset(first, 0, sizeof first);
      std::memcpy(first, pInit, initLen < n * 512 ? initLen : n * 512);
      src = first;
    }
    INT32 r = kelda4_bcm_write_sector(Dev(v), hw + done, n, const_cast<UINT8*>(src), 0, nullptr);
    if (r < 0) return r;
    if (r != static_cast<INT32>(n)) return KELDA4_EIO;
    done += n;
  }
  return 0;
}

INT32 kelda4_fs_daza_set_zero(t_volume_table_entry* v, t_file_table_entry* e, UINT32 cluster,
                              UINT32 from, UINT32 to) {
  t_daza_boot_record* br = BR(v);
  if (!kelda4_fs_daza_valid_cluster(br, cluster)) return KELDA4_EFAT;
  UINT32 clusterEnd = (from | br->dwClusterSizeMask) + 1;
  if (from >= to) return 0;
  if (to > clusterEnd || to < from) to = clusterEnd;
  UINT32 base = FirstSector(br, cluster) << br->dwHW_SectorCountBits;
  t_file_table_entry* row = kelda4_fs_daza_is_table_row(e) ? e : nullptr;
  UINT32 putFlags = (e->dwFlags & O_KELDA4_DIRECTIO) ? UINT32{enuBCACHE_DIRECTIO} : 0u;
  for (UINT32 pos = from; pos < to;) {
    UINT32 in = pos & br->dwClusterSizeMask;
    UINT32 hw = base + in / 512;
    UINT32 at = pos & 511;
    if (at == 0 && to - pos >= 512) {
      UINT32 n = (to - pos) / 512;
      if (n > 8) n = 8;
      INT32 r = kelda4_bcm_write_sector(Dev(v), hw, n, const_cast<UINT8*>(gZeros), putFlags, row);
      if (r < 0) return r;
      if (r != static_cast<INT32>(n)) return KELDA4_EIO;
      pos += n * 512;
      continue;
    }
    UINT32 len = 512 - at < to - pos ? 512 - at : to - pos;
    t_bcache_entry* s = kelda4_bcm_get_sector(static_cast<INT16>(Dev(v)), hw, enuBCACHE_READ);
    if (s == nullptr) return KELDA4_EIO;
    std::memset(s->pBuff + at, 0, len);
    kelda4_bcm_set_dirty(s, row);
    INT32 r = kelda4_bcm_put_sector(s, putFlags, row);
    if (r < 0) return r;
    pos += len;
  }
  return 0;
}

INT32 kelda4_fs_daza_allocate(t_volume_table_entry* v, UINT32 prevEnd, UINT32 count,
                              UINT32* pdwFirst, INT32 bZeroFill, INT32 bZeroFillLast,
                              INT32 bDirectory) {
  t_daza_boot_record* br = BR(v);
  const INT32 vid = v->wVolId;
  UINT32 hint = br->dwFSI_NxtFree;
  if (kelda4_fs_daza_valid_cluster(br, prevEnd)) {
    UINT32 next = 0;
    INT32 r = kelda4_fs_daza_cache_get(vid, prevEnd, &next);
    if (r < 0) return r;
    if (kelda4_fs_daza_valid_cluster(br, next)) {
      // A tail hangs after the end the caller knows: it belongs to nothing.
      r = kelda4_fs_daza_release_chain(v, prevEnd, next);
      if (r < 0) return r;
    }
    hint = prevEnd + 1;
  } else {
    prevEnd = 0;
  }
  if (bDirectory && prevEnd < kelda4_fs_daza_dir_zone(br)) hint = br->dwNxtFreeClusForDir;
  *pdwFirst = br->dwEOC;
  if (count == 0) return 0;
  if (br->dwFSI_FreeCount != DAZA_FREE_COUNT_INVALID && br->dwFSI_FreeCount < count)
    return KELDA4_ENOSPC;

  t_daza_log* rec = kelda4_fs_daza_log_buffer(v);
  rec->dwLogType = enuLOG_Deallocate;
  t_deallocate_log& d = rec->u.stDeallocate;
  d.dwPrevEOF = prevEnd;
  d.dwPrevEOF_Value = br->dwEOC;
  d.dwClusterCount = d.dwClusterLeft = count;
  d.dwFAT_Index = 0;
  d.dwIndexMax = 0;
  d.dwIndexChain[0] = 0;
  d.bMeetEOC = 0;
  UINT32 prevState = kelda4_fcm_set_state(enuFCACHE_STATE_SYNC);

  INT32 r = 0;
  bool started = false;
  UINT32 first = 0, last = prevEnd, taken = 0;
  for (UINT32 i = 0; i < count; i++) {
    if (hint < 2 || hint > br->dwDataClusterCount + 1) hint = 2;
    UINT32 cl = 0;
    // The cluster taken in the previous step is still free in the FAT (it
    // is linked in this step), so it is avoided explicitly.
    r = kelda4_fs_daza_cache_get_free(vid, &cl, hint, taken);
    if (r < 0) break;
    if (bZeroFill) {
      r = kelda4_fs_daza_clean_cluster(v, cl, nullptr, 0);
      if (r < 0) break;
    }
    if (i == 0) {
      first = cl;
      d.dwStartToFree = cl;
      r = kelda4_fs_daza_log_write(v, rec);
      if (r < 0) break;
      started = true;
    }
    if (last != 0) {
      if (Straddles(br, last)) {
        r = kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC);
        if (r < 0) break;
        rec->dwLogType = enuLOG_Allocate;
        t_allocate_log& a = rec->u.stAllocate;
        a.dwPrevEOF = prevEnd;
        a.dwFSL_Count = 2;
        a.fsl16[0] = static_cast<UINT16>(last);
        a.fsl16[1] = static_cast<UINT16>(cl & 0x0FFF);
        a.dwNextToFree = first;
        r = kelda4_fs_daza_log_write(v, rec);
        if (r < 0) break;
      }
      r = PutFat0(v, last, cl);
      if (r < 0) break;
    }
    last = cl;
    taken = cl;
    hint = cl + 1;
  }
  if (r >= 0 && bZeroFillLast && !bZeroFill) r = kelda4_fs_daza_clean_cluster(v, last, nullptr, 0);
  if (r >= 0 && Straddles(br, last)) {
    r = kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC);
    if (r >= 0) {
      rec->dwLogType = enuLOG_Allocate;
      t_allocate_log& a = rec->u.stAllocate;
      a.dwPrevEOF = prevEnd;
      a.dwFSL_Count = 2;
      a.fsl16[0] = static_cast<UINT16>(last);
      a.fsl16[1] = static_cast<UINT16>(br->dwEOC & 0x0FFF);
      a.dwNextToFree = first;
      r = kelda4_fs_daza_log_write(v, rec);
    }
  }
  if (r >= 0) r = PutFat0(v, last, br->dwEOC);
  if (r >= 0) r = kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC);
  if (r >= 0) {
    // Every copy follows FAT 0 (see the file comment).
    r = prevEnd ? kelda4_fs_daza_sync_fat(vid, prevEnd, count + 1)
                : kelda4_fs_daza_sync_fat(vid, first, count);
  }
  if (r < 0) {
    kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC);
    kelda4_fcm_set_state(prevState);
    if (started) {
      br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
      if (last != prevEnd) PutFat0(v, last, br->dwEOC);
      kelda4_fs_daza_release_chain(v, prevEnd, first);
    }
    return r;
  }
  kelda4_fcm_set_state(prevState);
  kelda4_fs_daza_free_count_down(br, count);
  if (bDirectory)
    br->dwNxtFreeClusForDir = last + 1;
  else
    br->dwFSI_NxtFree = last + 1;
  *pdwFirst = first;
  return 0;
}
