// FAT table cache of the FAT library: sectors of the FAT region of mounted
// volumes for the engine's FAT-entry access. At most one page is dirty at
// a time; it is written back when another page is dirtied, when it must be
// evicted, when the write state changes or at a sync. For logical devices
// other than 0 (the memory card) single-sector reads go through eight
// 64-sector burst buffers.
//
// A write-back that the device refuses is never silently dropped: on
// eviction or a state change the page stays dirty, the volume's free count
// becomes unknown (it may no longer match the FAT on the medium) and the
// error reaches the caller. A sector of a device that is not a logical
// device is refused (REQUIRE, KELDA4_EINVAL). Relies on the logical devices
// and the volume table (FAT region bounds).
#include <cstring>

#include "SysBase.h"
#include "kelda4_internal.h"

NimbDdmBurstBuff stNimbDdmBurstBuff[KELDA4_BURST_BUFFERS];

namespace {
UINT8 stFCM_MemoryPool[KELDA4_FAT_CACHE_SIZE_MAX * KELDA4_MAX_PAGE_SIZE * KELDA4_SECTOR_SIZE];
t_fcache_page stFCM_CachedPages[KELDA4_FAT_CACHE_SIZE_MAX];
t_list_head stFAT_CacheLocalLRU[KELDA4_FCACHE_HASH_MAX];
t_list_head stFAT_CacheValidLRU;
t_list_head stFAT_CacheFreeLRU;
t_fcache_page* pPageDirty = nullptr;
UINT32 dwFAT_CacheCurrentState = enuFCACHE_STATE_SYNC;
INT32 iNimbDdmBurstBuffIndex = 0;
INT32 iNimbDdmBurstBuffLatestHitIndex = 0;
INT32 gbFcmInitialised = 0;

constexpr UINT32 kTraceCode = 0x10003;  // MID_FILEMGR, case mask 1
constexpr UINT32 kFallbackCode = 0xB8;  // MID_EXCEPTION

// Buckets are picked by masking, which needs a power-of-two count.
static_assert(KELDA4_FCACHE_HASH_MAX != 0 &&
                  (KELDA4_FCACHE_HASH_MAX & (KELDA4_FCACHE_HASH_MAX - 1)) == 0,
              "the FAT cache's hash is a power of two");
UINT32 Bucket(UINT32 d, UINT32 s) { return (d + s) & (KELDA4_FCACHE_HASH_MAX - 1); }

// Sectors per cache page: the device's page size when the cache can hold
// it. Pages start at a multiple of it (found by masking), so it is a power
// of two; any other size would let two pages hold the same sector.
UINT32 PageSizeOf(UINT16 d) {
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(d);
  UINT32 n = p ? p->stPDI.dwPageSizeInSector : 1;
  if (n < 1 || n > KELDA4_MAX_PAGE_SIZE) return 1;
  return ASSERT((n & (n - 1)) == 0) ? n : 1;
}

void EmptyBurst(NimbDdmBurstBuff& b) {
  b.wDevId = 0;
  b.dwStartSectorNumber = 0;
  b.dwEndSectorNumber = 0;
}

void BurstUpdate(UINT16 d, UINT32 first, const UINT8* buf, UINT32 count) {
  if (d == 0) return;
  for (UINT32 k = 0; k < count; k++) {
    UINT32 s = first + k;
    for (INT32 i = 0; i < KELDA4_BURST_BUFFERS; i++) {
      NimbDdmBurstBuff& b = stNimbDdmBurstBuff[i];
      if (b.wDevId != d || s < b.dwStartSectorNumber || s > b.dwEndSectorNumber) continue;
      std::memcpy(b.stFatTableBuff + (s - b.dwStartSectorNumber) * KELDA4_SECTOR_SIZE,
                  buf + k * KELDA4_SECTOR_SIZE, KELDA4_SECTOR_SIZE);
      iNimbDdmBurstBuffIndex = i;
      SysDebugPrintf(kTraceCode,
                     "__NimbKelda4DdmBurstBuffDirty: BurstBuff Dirty wDevId(%d)  "
                     "dwSectorNumber(%d)  dwCount(%d) \n",
                     static_cast<int>(d), static_cast<int>(s), 1);
    }
  }
}

// Empties the burst copies that hold any of the sectors: after a failed
// write they may be ahead of the medium, and the next fetch must read what
// the medium really holds.
void BurstDrop(UINT16 d, UINT32 first, UINT32 count) {
  for (NimbDdmBurstBuff& b : stNimbDdmBurstBuff)
    if (b.wDevId == d && first <= b.dwEndSectorNumber && first + count - 1 >= b.dwStartSectorNumber)
      EmptyBurst(b);
}

INT32 BurstRead(UINT16 d, UINT32 s, UINT8* buf, UINT32 c) {
  if (d == 0 || c >= 2) return kelda4_ddm_read_sector(d, s, buf, c);
  for (INT32 i = 0; i < KELDA4_BURST_BUFFERS; i++) {
    NimbDdmBurstBuff& b = stNimbDdmBurstBuff[i];
    if (b.wDevId != d) continue;
    if (b.dwStartSectorNumber <= s && s + c - 1 <= b.dwEndSectorNumber) {
      std::memcpy(buf, b.stFatTableBuff + (s - b.dwStartSectorNumber) * KELDA4_SECTOR_SIZE,
                  c * KELDA4_SECTOR_SIZE);
      iNimbDdmBurstBuffLatestHitIndex = i;
      SysDebugPrintf(kTraceCode,
                     "__NimbKelda4DdmBurstRead: BurstBuff HIT!!! wDevId(%d)  dwSectorNumber(%d)  "
                     "dwCount(%d) \n",
                     static_cast<int>(d), static_cast<int>(s), static_cast<int>(c));
      return static_cast<INT32>(c);
    }
    if (b.dwStartSectorNumber > s && b.dwStartSectorNumber <= s + KELDA4_BURST_SECTORS &&
        b.dwEndSectorNumber >= s + KELDA4_BURST_SECTORS)
      EmptyBurst(b);  // would overlap the new burst
    else if (b.dwEndSectorNumber + 1 == s)
      EmptyBurst(b);  // a forward scan has passed it
  }
  INT32 chosen = -1;
  for (INT32 i = KELDA4_BURST_BUFFERS - 1; i >= 0; i--) {
    if (stNimbDdmBurstBuff[i].wDevId == 0 && stNimbDdmBurstBuff[i].dwEndSectorNumber == 0) {
      chosen = i;
      iNimbDdmBurstBuffIndex = i;
      break;
    }
  }
  if (chosen < 0) chosen = iNimbDdmBurstBuffIndex;
  if (chosen == iNimbDdmBurstBuffLatestHitIndex && stNimbDdmBurstBuff[chosen].wDevId != 0)
    chosen = (chosen + 1) % KELDA4_BURST_BUFFERS;
  NimbDdmBurstBuff& b = stNimbDdmBurstBuff[chosen];
  EmptyBurst(b);
  INT32 r = kelda4_ddm_read_sector(d, s, b.stFatTableBuff, KELDA4_BURST_SECTORS);
  if (r == static_cast<INT32>(KELDA4_BURST_SECTORS)) {
    b.wDevId = d;
    b.dwStartSectorNumber = s;
    b.dwEndSectorNumber = s + KELDA4_BURST_SECTORS - 1;
    std::memcpy(buf, b.stFatTableBuff, c * KELDA4_SECTOR_SIZE);
    SysDebugPrintf(kTraceCode,
                   "__NimbKelda4DdmBurstRead: BurstBuff hit miss buffID(%d) wDevId(%d)  "
                   "dwSectorNumber(%d)  dwCount(%d) \n",
                   static_cast<int>(chosen), static_cast<int>(d), static_cast<int>(s),
                   static_cast<int>(KELDA4_BURST_SECTORS));
    iNimbDdmBurstBuffIndex = (chosen + 1) % KELDA4_BURST_BUFFERS;
    return static_cast<INT32>(c);
  }
  SysDebugPrintf(kFallbackCode,
                 "__NimbKelda4DdmBurstRead: kelda4_ddm_read_sector ERROR!!! wDevId(%d)  "
                 "dwSectorNumber(%d)  dwCount(%d) \n",
                 static_cast<int>(d), static_cast<int>(s), static_cast<int>(c));
  return kelda4_ddm_read_sector(d, s, buf, c);
}

void FreePage(t_fcache_page* pg) {
  t_list_move_tail(&pg->stListLRU, &stFAT_CacheFreeLRU);
  for (t_fcache_entry& e : pg->stCachedSectors) t_list_del_init(&e.stLocalLRU);
  pg->wDevId = 0;
  pg->dwPageSize = 0;
  if (pPageDirty == pg) pPageDirty = nullptr;
}

// Writes a page back. Returns 0 or the error; the page leaves the dirty
// state only when the write succeeded (or there is no device any more).
INT32 WriteBack(t_fcache_page* pg) {
  UINT16 d = pg->wDevId;
  if (d >= kelda4_ldev_count || !stLDev[d].bActive) {
    if (pPageDirty == pg) pPageDirty = nullptr;
    return 0;
  }
  const t_daza_boot_record* br = kelda4_vm_daza_of_device(d);
  UINT32 rsv = br ? br->dwReservedSectors : 0;
  UINT32 last = br ? br->dwLastFATSector : pg->dwSectorNo + pg->dwPageSize - 1;
  UINT32 w = rsv > pg->dwSectorNo ? rsv : pg->dwSectorNo;
  UINT32 e = pg->dwSectorNo + pg->dwPageSize - 1;
  if (e > last) e = last;
  INT32 result = 0;
  if (w <= e) {
    UINT32 c = e - w + 1;
    UINT8* src = pg->stCachedSectors[w - pg->dwSectorNo].pBuff;
    BurstUpdate(d, w, src, c);
    INT32 r = kelda4_ddm_write_sector(d, w, src, c);
    if (r != static_cast<INT32>(c)) {
      BurstUpdate(d, w, src, c);
      r = kelda4_ddm_write_sector(d, w, src, c);
      if (r != static_cast<INT32>(c)) {
        result = r < 0 ? r : KELDA4_EIO;
        BurstDrop(d, w, c);
      }
    }
  }
  if (result == 0 && pPageDirty == pg) pPageDirty = nullptr;
  return result;
}

// The FAT on the medium may now differ from the one in memory: the free
// count must be recounted before it is trusted again.
void InvalidateFreeCount(UINT16 d) {
  t_daza_boot_record* br = kelda4_vm_daza_of_device(d);
  if (br) br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
}

t_fcache_entry* Lookup(UINT16 d, UINT32 s) {
  t_list_head* bucket = &stFAT_CacheLocalLRU[Bucket(d, s)];
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, bucket) {
    t_fcache_entry* e = KELDA4_LIST_ENTRY(pos, t_fcache_entry, stLocalLRU);
    t_fcache_page* pg = e->pParent;
    if (pg->wDevId == d && pg->dwPageSize && pg->dwSectorNo <= s &&
        s < pg->dwSectorNo + pg->dwPageSize) {
      t_list_move_head(&e->stLocalLRU, bucket);
      t_list_move_head(&pg->stListLRU, &stFAT_CacheValidLRU);
      return e;
    }
  }
  return nullptr;
}
}  // namespace

INT32 kelda4_fat_cache_init() {
  if (gbFcmInitialised) return KELDA4_EPROG;
  for (NimbDdmBurstBuff& b : stNimbDdmBurstBuff) std::memset(&b, 0, sizeof b);
  t_list_init(&stFAT_CacheValidLRU);
  t_list_init(&stFAT_CacheFreeLRU);
  for (t_list_head& h : stFAT_CacheLocalLRU) t_list_init(&h);
  for (UINT32 p = 0; p < KELDA4_FAT_CACHE_SIZE_MAX; p++) {
    t_fcache_page& pg = stFCM_CachedPages[p];
    pg.wDevId = 0;
    pg.wSecondChance = 0;
    pg.dwSectorNo = 0;
    pg.dwPageSize = 0;
    for (UINT32 k = 0; k < KELDA4_MAX_PAGE_SIZE; k++) {
      t_fcache_entry& e = pg.stCachedSectors[k];
      t_list_init(&e.stLocalLRU);
      e.pBuff = &stFCM_MemoryPool[(p * KELDA4_MAX_PAGE_SIZE + k) * KELDA4_SECTOR_SIZE];
      e.pParent = &pg;
    }
    t_list_init(&pg.stListLRU);
    t_list_add_tail(&pg.stListLRU, &stFAT_CacheFreeLRU);
  }
  pPageDirty = nullptr;
  dwFAT_CacheCurrentState = enuFCACHE_STATE_SYNC;
  iNimbDdmBurstBuffIndex = 0;
  iNimbDdmBurstBuffLatestHitIndex = 0;
  gbFcmInitialised = 1;
  return 0;
}

INT32 kelda4_fat_cache_reset() {
  gbFcmInitialised = 0;
  return 0;
}

t_fcache_entry* kelda4_fcm_get_sector(UINT16 wDevId, UINT32 dwSector) {
  if (!REQUIRE(wDevId < kelda4_ldev_count)) {
    KELDA4_SET_ERRNO(KELDA4_EINVAL);
    return nullptr;
  }
  t_fcache_entry* hit = Lookup(wDevId, dwSector);
  if (hit) return hit;
  t_fcache_page* pg;
  if (!t_list_empty(&stFAT_CacheFreeLRU)) {
    pg = KELDA4_LIST_ENTRY(stFAT_CacheFreeLRU.pNext, t_fcache_page, stListLRU);
  } else {
    pg = KELDA4_LIST_ENTRY(stFAT_CacheValidLRU.pPrev, t_fcache_page, stListLRU);
    if (pg == pPageDirty) {
      INT32 r = WriteBack(pg);
      if (r < 0) {
        // Keep the unwritten FAT changes and fail this fetch.
        InvalidateFreeCount(pg->wDevId);
        KELDA4_SET_ERRNO(r);
        return nullptr;
      }
    }
  }
  // The one dirty page is never reused before it is written.
  ASSERT(pg != pPageDirty);
  UINT32 n = PageSizeOf(wDevId);
  UINT32 p = dwSector - ((stLDev[wDevId].stLDI.dwStartSector + dwSector) & (n - 1));
  // The page's old sectors leave their buckets before its buffer is reused,
  // so a failed read can never be found under them.
  for (t_fcache_entry& e : pg->stCachedSectors) t_list_del_init(&e.stLocalLRU);
  pg->dwPageSize = 0;
  INT32 r = BurstRead(wDevId, p, pg->stCachedSectors[0].pBuff, n);
  if (r != static_cast<INT32>(n)) {
    t_list_move_tail(&pg->stListLRU, &stFAT_CacheFreeLRU);
    KELDA4_SET_ERRNO(KELDA4_EIO);
    return nullptr;
  }
  pg->wDevId = wDevId;
  pg->dwSectorNo = p;
  pg->dwPageSize = n;
  t_list_move_head(&pg->stListLRU, &stFAT_CacheValidLRU);
  for (UINT32 k = 0; k < n; k++)
    t_list_add_head(&pg->stCachedSectors[k].stLocalLRU,
                    &stFAT_CacheLocalLRU[Bucket(wDevId, p + k)]);
  return &pg->stCachedSectors[dwSector - p];
}

INT32 kelda4_fcm_set_dirty(t_fcache_entry* pEntry) {
  if (!REQUIRE(pEntry != nullptr && pEntry->pParent != nullptr)) return KELDA4_EINVAL;
  t_fcache_page* P = pEntry->pParent;
  INT32 r = 0;
  t_fcache_page* written = nullptr;
  if (dwFAT_CacheCurrentState == enuFCACHE_STATE_THROUGH) {
    pPageDirty = P;
    written = P;
    r = WriteBack(P);
  } else {
    t_fcache_page* Q = pPageDirty;
    pPageDirty = P;
    if (Q && Q != P) {
      written = Q;
      // Q is written while P holds the dirty mark.
      t_fcache_page* keep = pPageDirty;
      pPageDirty = Q;
      r = WriteBack(Q);
      if (r == 0) pPageDirty = keep;
    }
  }
  if (r < 0 && written) {
    InvalidateFreeCount(written->wDevId);
    FreePage(written);
    if (written != P) pPageDirty = P;
  }
  // One dirty page at most, and it is the one just changed (in write-through
  // none: the change is on the medium or the page was dropped).
  ENSURE(pPageDirty == (dwFAT_CacheCurrentState == enuFCACHE_STATE_THROUGH ? nullptr : P));
  return r;
}

INT32 kelda4_fcm_sync_dev(UINT16 wDevId, UINT32 dwFlag) {
  INT32 result = 0;
  if (!(dwFlag & enuFCACHE_NOWRITE) && pPageDirty && pPageDirty->wDevId == wDevId) {
    INT32 r = WriteBack(pPageDirty);
    if (r < 0) {
      InvalidateFreeCount(wDevId);
      KELDA4_SET_ERRNO(r);
      result = KELDA4_EIO;
    }
  }
  if (dwFlag & enuFCACHE_DISCARD) {
    t_list_head *pos, *nxt;
    KELDA4_LIST_FOR_EACH_SAFE(pos, nxt, &stFAT_CacheValidLRU) {
      t_fcache_page* pg = KELDA4_LIST_ENTRY(pos, t_fcache_page, stListLRU);
      if (pg->wDevId == wDevId) FreePage(pg);
    }
  }
  return result;
}

UINT32 kelda4_fcm_set_state(UINT32 dwState) {
  if (pPageDirty) {
    UINT16 d = pPageDirty->wDevId;
    if (WriteBack(pPageDirty) < 0) {
      // The page stays dirty for the next sync, which reports the failure.
      InvalidateFreeCount(d);
    }
  }
  UINT32 prev = dwFAT_CacheCurrentState;
  dwFAT_CacheCurrentState = dwState;
  return prev;
}

UINT32 kelda4_fcm_get_state() { return dwFAT_CacheCurrentState; }

INT32 NimbKelda4DdmBurstClear() {
  for (NimbDdmBurstBuff& b : stNimbDdmBurstBuff) EmptyBurst(b);
  return 0;
}

const t_fcache_page* kelda4_fcm_dirty_page() { return pPageDirty; }
