// Journalled release of cluster chains of the DAZA engine.
//
// FAT16/32 free a chain backwards, from its last cluster to its first,
// under one Deallocate record that names the first cluster: the part not
// yet freed is always a valid chain from that cluster (a freed entry reads
// 0 and ends every walk), so a release cut by a power loss is finished at
// mount by counting from the first cluster again. Memory stays bounded
// whatever the chain's length: the chain is cut into segments of 95 fills
// of a ring of 1,024 (FAT32) or 2,048 (FAT16) cluster numbers, each segment
// found again from a restart point, each fill from its first cluster.
//
// FAT12 frees forwards in batches of at most 190 recorded clusters, a
// record before each batch, so a batch whose links are already gone can
// still be freed from its record.
//
// Every freed entry is written to every FAT copy: the mirrors first, copy
// 0 last, fill by fill, so copy 0 (which every walk reads) never shows a
// cluster freed that a mirror still holds. The FAT cache keeps a single
// dirty page and writes it back before another page is dirtied, so the
// entries freed on the medium are always the end of the chain.
// Relies on the FAT-entry access, the journal writer, the block cache
// (erasing) and the FAT cache state.
#include <cstring>

#include "SysBase.h"
#include "kelda4_daza_journal.h"

namespace {
t_daza_boot_record* BR(t_volume_table_entry* v) { return &v->stBootRecord.u.daza; }
UINT16 Dev(t_volume_table_entry* v) { return v->stBootRecord.wDevId; }
bool ValidCl(t_volume_table_entry* v, UINT32 c) { return kelda4_fs_daza_valid_cluster(BR(v), c); }

t_circular_array gstRing;
UINT32 gdwFillList[KELDA4_DAZA_FILL_LIST_MAX];

UINT32 RingMax(const t_daza_boot_record* br) {
  return br->enuFAT_Type == enuDAZA32 ? KELDA4_DAZA_RING_MAX32 : KELDA4_DAZA_RING_MAX16;
}
UINT32 RingAt(const t_circular_array& r, UINT32 i) {
  return r.dwMaxCount == KELDA4_DAZA_RING_MAX32 ? r.dw[i] : r.w[i];
}
void RingPut(t_circular_array& r, UINT32 i, UINT32 c) {
  if (r.dwMaxCount == KELDA4_DAZA_RING_MAX32)
    r.dw[i] = c;
  else
    r.w[i] = static_cast<UINT16>(c);
}

// Writes one entry into copies [from, last] (mirrors before copy 0).
INT32 SetCopies(t_volume_table_entry* v, UINT32 c, UINT32 value, UINT32 from, UINT32 last) {
  for (UINT32 k = last + 1; k-- > from;) {
    t_fat_update_log f{c, value, 0, 0};
    INT32 r = kelda4_fs_daza_cache_update(v->wVolId, &f, k);
    if (r < 0) return r;
  }
  return 0;
}
UINT32 Copies(t_volume_table_entry* v) { return BR(v)->dwNumFATs ? BR(v)->dwNumFATs : 1; }
INT32 SetAll(t_volume_table_entry* v, UINT32 c, UINT32 value) {
  return SetCopies(v, c, value, 0, Copies(v) - 1);
}

// Next cluster of a chain in copy 0: 1 with *next set, 0 at the end (end
// of chain, free or out-of-range value), or an error.
INT32 Next(t_volume_table_entry* v, UINT32 c, UINT32* next) {
  UINT32 val = 0;
  INT32 r = kelda4_fs_daza_cache_get(v->wVolId, c, &val);
  if (r < 0) return r;
  *next = val;
  return ValidCl(v, val) ? 1 : 0;
}

// Frees ring elements [0, n) newest to oldest, in every copy (mirrors first).
INT32 FreeRing(t_volume_table_entry* v, UINT32 n) {
  UINT32 copies = Copies(v);
  for (UINT32 k = copies; k-- > 0;) {
    for (UINT32 i = n; i-- > 0;) {
      t_fat_update_log f{RingAt(gstRing, i), 0, 0, 0};
      INT32 r = kelda4_fs_daza_cache_update(v->wVolId, &f, k);
      if (r < 0) return r;
    }
  }
  return 0;
}

// Fills the ring from `start` with up to `n` clusters (stops at a cluster
// that is not valid); returns the number stored.
INT32 FillRing(t_volume_table_entry* v, UINT32 start, UINT32 n) {
  UINT32 cur = start, k = 0;
  while (k < n && ValidCl(v, cur)) {
    RingPut(gstRing, k++, cur);
    if (k == n) break;
    UINT32 next = 0;
    INT32 r = Next(v, cur, &next);
    if (r < 0) return r;
    if (r == 0) break;
    cur = next;
  }
  gstRing.dwCount = k;
  return static_cast<INT32>(k);
}

// Counting walk shared by counting and erasing: counts the chain from
// b->dwStartToFree, recording a restart point every S clusters; `onRun`
// (when given) is called for every run of physically consecutive clusters.
template <typename F>
INT32 Walk(t_volume_table_entry* v, t_deallocate_log* b, F onRun, UINT32 clusterLimit) {
  t_daza_boot_record* br = BR(v);
  const UINT32 seg = kelda4_fs_daza_segment_clusters(br);
  const UINT32 limit = kelda4_fs_daza_release_limit(br);
  b->dwClusterCount = 0;
  b->dwIndexMax = 0;
  b->bMeetEOC = 0;
  UINT32 cur = b->dwStartToFree;
  if (!ValidCl(v, cur)) return 0;
  UINT32 runStart = cur, runLen = 0, runs = 0;
  for (;;) {
    if (b->dwClusterCount % seg == 0) {
      UINT32 k = b->dwClusterCount / seg;
      if (k >= KELDA4_DAZA_LOG_INDEX_CHAIN_MAX) return KELDA4_ENOSUPPORT;
      b->dwIndexChain[k] = cur;
      b->dwIndexMax = k + 1;
    }
    b->dwClusterCount++;
    if (runLen > 0 && cur == runStart + runLen) {
      runLen++;
    } else {
      if (runLen > 0) {
        if (++runs > KELDA4_DAZA_ERASE_RUN_MAX) return KELDA4_EFAT;
        INT32 r = onRun(runStart, runLen);
        if (r < 0) return r;
      }
      runStart = cur;
      runLen = 1;
    }
    if (b->dwClusterCount > limit) return KELDA4_ENOSUPPORT;
    // A chain cannot be longer than the data area: a longer one loops.
    if (b->dwClusterCount > br->dwDataClusterCount) return KELDA4_EFAT;
    if (clusterLimit != 0 && b->dwClusterCount >= clusterLimit) break;
    UINT32 val = 0;
    INT32 r = kelda4_fs_daza_cache_get(v->wVolId, cur, &val);
    if (r < 0) {
      if (runLen > 0) onRun(runStart, runLen);
      return KELDA4_EFAT;
    }
    if (val >= br->dwEOC - 8) {
      b->bMeetEOC = 1;
      break;
    }
    if (!ValidCl(v, val)) break;
    cur = val;
  }
  if (runLen > 0) {
    INT32 r = onRun(runStart, runLen);
    if (r < 0) return r;
  }
  return static_cast<INT32>(b->dwClusterCount);
}
}  // namespace

UINT32 kelda4_fs_daza_segment_clusters(const t_daza_boot_record* pBR) {
  return RingMax(pBR) * KELDA4_DAZA_SEGMENT_FILLS;
}
UINT32 kelda4_fs_daza_release_limit(const t_daza_boot_record* pBR) {
  return RingMax(pBR) * KELDA4_DAZA_SEGMENT_FILLS * KELDA4_DAZA_LOG_INDEX_CHAIN_MAX;
}

INT32 kelda4_fs_daza_release_plan(const t_daza_boot_record* pBR, UINT32 dwCount,
                                  UINT32* pdwSegments, UINT32* pdwLastSegment) {
  if (dwCount > kelda4_fs_daza_release_limit(pBR)) return KELDA4_ENOSUPPORT;
  UINT32 seg = kelda4_fs_daza_segment_clusters(pBR);
  UINT32 n = dwCount == 0 ? 0 : (dwCount + seg - 1) / seg;
  *pdwSegments = n;
  *pdwLastSegment = n == 0 ? 0 : dwCount - (n - 1) * seg;
  return 0;
}

INT32 kelda4_fs_daza_cache_get_count(t_volume_table_entry* v, t_deallocate_log* b) {
  INT32 r = Walk(
      v, b, [](UINT32, UINT32) { return 0; }, 0);
  return r == KELDA4_ENOSUPPORT ? r : (r < 0 ? KELDA4_EFAT : r);
}

INT32 kelda4_fs_daza_erase_clusters(t_volume_table_entry* v, t_deallocate_log* b,
                                    UINT32 dwByteLimit) {
  t_daza_boot_record* br = BR(v);
  UINT32 limit =
      dwByteLimit == 0 ? 0 : (dwByteLimit + br->dwClusterSizeByte - 1) >> br->dwClusterSizeByteBits;
  UINT16 dev = Dev(v);
  return Walk(
      v, b,
      [&](UINT32 first, UINT32 n) -> INT32 {
        UINT32 hw = (((first - 2) << br->dwClusterSizeBits) + br->dwFirstDataSector)
                    << br->dwHW_SectorCountBits;
        UINT32 cnt = (n << br->dwClusterSizeBits) << br->dwHW_SectorCountBits;
        if (cnt == 0) return KELDA4_EFAT;
        INT32 r = kelda4_bcm_erase_sector(dev, hw, cnt);
        if (r < 0) return r;
        return r == static_cast<INT32>(cnt) ? 0 : KELDA4_EIO;
      },
      limit);
}

// ---------------------------------------------------------------------------
// Backward release (FAT16/32)
// ---------------------------------------------------------------------------
INT32 kelda4_fs_daza_log_do_recover_deallocate(t_volume_table_entry* v, t_daza_boot_record* br,
                                               t_daza_log* l) {
  t_deallocate_log& b = l->u.stDeallocate;
  UINT32 prevState = kelda4_fcm_set_state(enuFCACHE_STATE_SYNC);
  auto finish = [&](INT32 r) -> INT32 {
    INT32 s = kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC);
    kelda4_fcm_set_state(prevState);
    if (kelda4_fcm_get_state() != prevState) return KELDA4_EFCACHE_STATE;
    if (r >= 0 && s < 0) r = KELDA4_EFAT;
    if (r < 0) br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
    return r;
  };
  if (ValidCl(v, b.dwPrevEOF) && b.dwPrevEOF_Value != 0) {
    INT32 r = SetAll(v, b.dwPrevEOF, b.dwPrevEOF_Value);
    if (r >= 0 && kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC) < 0) r = KELDA4_EFAT;
    if (r < 0) return finish(r);
  }
  if (!ValidCl(v, b.dwStartToFree)) return finish(0);
  // Restart points come from the record when it has them; an undo record
  // of an allocation has none and gets them from one walk here.
  if (b.dwIndexMax == 0 || b.dwClusterCount == 0) {
    INT32 r = kelda4_fs_daza_cache_get_count(v, &b);
    if (r < 0) return finish(r);
  }
  UINT32 segments = 0, lastSize = 0;
  if (kelda4_fs_daza_release_plan(br, b.dwClusterCount, &segments, &lastSize) < 0)
    return finish(KELDA4_ENOSUPPORT);
  if (segments > b.dwIndexMax) return finish(KELDA4_EFAT);
  const UINT32 seg = kelda4_fs_daza_segment_clusters(br);
  gstRing.dwMaxCount = RingMax(br);
  const UINT32 m = gstRing.dwMaxCount;
  for (UINT32 s = segments; s-- > 0;) {
    UINT32 size = s + 1 == segments ? lastSize : seg;
    b.dwClusterLeft = size;
    // Walk the segment once: note the first cluster of every fill.
    UINT32 cur = b.dwIndexChain[s], seen = 0, fills = 0;
    while (seen < size && ValidCl(v, cur)) {
      if (seen % m == 0) gdwFillList[fills++] = cur;
      seen++;
      if (seen == size) break;
      UINT32 next = 0;
      INT32 r = Next(v, cur, &next);
      if (r < 0) return finish(r);
      if (r == 0) break;
      cur = next;
    }
    if (seen < size) br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;  // broken chain
    // Free the fills from the last to the first, each newest to oldest.
    for (UINT32 f = fills; f-- > 0;) {
      UINT32 want = f + 1 == fills ? seen - f * m : m;
      INT32 n = FillRing(v, gdwFillList[f], want);
      if (n < 0) return finish(n);
      INT32 r = FreeRing(v, static_cast<UINT32>(n));
      if (r < 0) return finish(r);
      b.dwClusterLeft -=
          static_cast<UINT32>(n) <= b.dwClusterLeft ? static_cast<UINT32>(n) : b.dwClusterLeft;
    }
  }
  b.dwFAT_Index = Copies(v);
  br->dwFSI_NxtFree = b.dwStartToFree;
  return finish(static_cast<INT32>(b.dwClusterCount));
}

namespace {
INT32 UnlinkNormal(t_volume_table_entry* v, UINT32 prevEOF, UINT32 start) {
  t_daza_boot_record* br = BR(v);
  t_daza_log l;
  std::memset(&l, 0, sizeof l);
  l.dwLogType = enuLOG_Deallocate;
  t_deallocate_log& b = l.u.stDeallocate;
  b.dwStartToFree = start;
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(Dev(v));
  bool counted = false;
  if (p && (p->stPDI.dwFlag & KELDA4_PDEV_ERASE)) {
    INT32 r = kelda4_fs_daza_erase_clusters(v, &b, 0);
    if (r < 0) return r;
    if (b.dwClusterCount == 0) return KELDA4_EFAT;
    counted = true;
  }
  if (ValidCl(v, prevEOF)) {
    b.dwPrevEOF = prevEOF;
    b.dwPrevEOF_Value = br->dwEOC;  // the end-of-chain value the engine writes
  }
  b.dwFAT_Index = 0;
  if (!counted) {
    INT32 r = kelda4_fs_daza_cache_get_count(v, &b);
    if (r < 0) return r;
  }
  b.dwClusterLeft = b.dwClusterCount;
  INT32 r = kelda4_fs_daza_log_write(v, &l);
  if (r < 0) return r;
  r = kelda4_fs_daza_log_do_recover_deallocate(v, br, &l);
  if (r < 0) {
    br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
    return r;
  }
  kelda4_fs_daza_free_count_up(br, b.dwClusterCount);
  return static_cast<INT32>(b.dwClusterCount);
}

bool BadStart(t_volume_table_entry* v, UINT32 start) {
  t_daza_boot_record* br = BR(v);
  return !ValidCl(v, start) || (br->enuFAT_Type == enuDAZA32 && start == br->dwRootCluster);
}
}  // namespace

INT32 kelda4_fs_daza_unlink_chain_ex(t_volume_table_entry* v, UINT32 dwPrevEOF, UINT32 dwStart,
                                     UINT32) {
  if (BadStart(v, dwStart)) return KELDA4_EPROG;
  return UnlinkNormal(v, dwPrevEOF, dwStart);
}

// ---------------------------------------------------------------------------
// Forward release (FAT12)
// ---------------------------------------------------------------------------
namespace {
// Records up to 190 chain clusters from `start` as the batch.
INT32 FillBatch(t_volume_table_entry* v, t_deallocate_log* b, UINT32 start) {
  t_daza_boot_record* br = BR(v);
  b->dwIndexMax = 0;
  b->bMeetEOC = 0;
  UINT32 cur = start;
  while (b->dwIndexMax < KELDA4_DAZA_LOG_INDEX_CHAIN16_MAX && ValidCl(v, cur)) {
    b->wIndexChain16[b->dwIndexMax++] = static_cast<UINT16>(cur);
    UINT32 val = 0;
    INT32 r = kelda4_fs_daza_cache_get(v->wVolId, cur, &val);
    if (r < 0) return r;
    if (val >= br->dwEOC - 8 || !ValidCl(v, val)) {
      b->bMeetEOC = 1;  // the chain ends inside the batch
      break;
    }
    cur = val;
  }
  b->dwClusterCount = b->dwIndexMax;
  return static_cast<INT32>(b->dwIndexMax);
}

// Clusters of the whole chain from `start` (bounded by the data area).
INT32 CountForward(t_volume_table_entry* v, UINT32 start) {
  t_daza_boot_record* br = BR(v);
  UINT32 n = 0, cur = start;
  while (ValidCl(v, cur)) {
    if (++n > br->dwDataClusterCount) return KELDA4_EFAT;
    UINT32 val = 0;
    if (kelda4_fs_daza_cache_get(v->wVolId, cur, &val) < 0) break;
    cur = val;
  }
  return static_cast<INT32>(n);
}
}  // namespace

INT32 kelda4_fs_daza_unlink_chain_forward_ex(t_volume_table_entry* v, UINT32 dwPrevEOF,
                                             UINT32 dwStart, UINT32, INT32,
                                             const t_deallocate_log* pLogged) {
  t_daza_boot_record* br = BR(v);
  if (BadStart(v, dwStart)) return KELDA4_EPROG;
  t_daza_log* l = static_cast<t_daza_log*>(_ess_pstack_get(sizeof(t_daza_log), 1));
  if (l == nullptr) return KELDA4_ENOMEM;
  auto done = [&](INT32 r) {
    _ess_pstack_put(l, sizeof(t_daza_log));
    return r;
  };
  l->dwLogType = enuLOG_Deallocate;
  t_deallocate_log& b = l->u.stDeallocate;
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(Dev(v));
  if (p && (p->stPDI.dwFlag & KELDA4_PDEV_ERASE)) {
    t_deallocate_log e;
    std::memset(&e, 0, sizeof e);
    e.dwStartToFree = pLogged ? pLogged->dwStartToFree : dwStart;
    INT32 r = kelda4_fs_daza_erase_clusters(v, &e, 0);
    if (r < 0) return done(r);
    if (e.dwClusterCount == 0) return done(KELDA4_EFAT);
  }
  bool batchKnown = false;
  if (pLogged) {
    b = *pLogged;
    batchKnown = b.dwIndexMax > 0 && b.dwIndexMax <= KELDA4_DAZA_LOG_INDEX_CHAIN16_MAX &&
                 b.wIndexChain16[0] == b.dwStartToFree;
    // Every recorded cluster must be one of this volume's.
    for (UINT32 i = 0; batchKnown && i < b.dwIndexMax; i++)
      if (!ValidCl(v, b.wIndexChain16[i])) batchKnown = false;
  } else {
    b.bMeetEOC = 0;
    b.dwStartToFree = dwStart;
    b.dwIndexMax = 0;
    b.dwClusterCount = 0;
    b.dwFAT_Index = 0;
    b.dwPrevEOF = ValidCl(v, dwPrevEOF) ? dwPrevEOF : 0;
    b.dwPrevEOF_Value = b.dwPrevEOF ? br->dwEOC : 0;
  }
  INT32 total = CountForward(v, b.dwStartToFree);
  if (total < 0) return done(total);
  if (!batchKnown) {
    INT32 r = FillBatch(v, &b, b.dwStartToFree);
    if (r < 0) return done(r);
    if (r == 0) return done(0);
  }
  b.dwClusterLeft = b.dwClusterCount;
  INT32 r = kelda4_fs_daza_log_write(v, l);
  if (r < 0) {
    br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
    return done(r);
  }
  UINT32 prevState = kelda4_fcm_set_state(enuFCACHE_STATE_SYNC);
  auto fail = [&](INT32 e) {
    kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC);
    kelda4_fcm_set_state(prevState);
    br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
    return done(e);
  };
  if (ValidCl(v, b.dwPrevEOF)) {
    if (SetAll(v, b.dwPrevEOF, br->dwEOC) < 0) return fail(KELDA4_EFAT);
    if (kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC) < 0) return fail(KELDA4_EFAT);
  }
  UINT32 freed = 0;
  for (;;) {
    UINT32 n = b.bMeetEOC ? b.dwIndexMax : b.dwIndexMax - 1;
    for (UINT32 i = 0; i < n; i++)
      if (SetAll(v, b.wIndexChain16[i], 0) < 0) return fail(KELDA4_EFAT);
    if (kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC) < 0) return fail(KELDA4_EFAT);
    freed += n;
    if (b.bMeetEOC || n == 0) break;
    UINT32 next = b.wIndexChain16[b.dwIndexMax - 1];
    r = FillBatch(v, &b, next);
    if (r < 0) return fail(r);
    if (r == 0) break;
    b.dwStartToFree = next;
    b.dwPrevEOF = b.dwPrevEOF_Value = 0;
    b.dwClusterLeft = b.dwClusterCount;
    r = kelda4_fs_daza_log_write(v, l);
    if (r < 0) return fail(r);
  }
  kelda4_fcm_set_state(prevState);
  kelda4_fs_daza_free_count_up(br, freed);
  (void)total;
  br->dwFSI_NxtFree = dwStart;
  return done(static_cast<INT32>(freed));
}

INT32 kelda4_fs_daza_unlink_chain(t_volume_table_entry* v, UINT32 dwStart, UINT32 dwCount, INT32) {
  if (BR(v)->enuFAT_Type == enuDAZA12)
    return kelda4_fs_daza_unlink_chain_forward_ex(v, 0, dwStart, dwCount, 0, nullptr);
  return kelda4_fs_daza_unlink_chain_ex(v, 0, dwStart, dwCount);
}
