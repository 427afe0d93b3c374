// Block cache of the FAT library: recently used 512-byte sectors of the
// logical devices, in pages of four sectors aligned to four-sector
// boundaries of the physical device. Serves the data area of a volume
// (everything after its last FAT sector); the FAT region has its own cache
// and the boot sector is always transferred directly.
//
// Two ways in: block transfers (runs of sectors, the cache consulted and
// updated, with read-ahead, write-through or write-back) and sector access
// (borrow one cached sector, change it, mark it dirty, give it back).
// A flush that the device refuses leaves the page dirty and reports the
// error to the caller that wrote or synced; a dirty page is never dropped
// because its write failed (except when the caller asks to discard).
// Relies on the logical devices and the volume table (data start).
#include <cstring>

#include "SysBase.h"
#include "kelda4_internal.h"

namespace {
// Upper bound fixed at build time; kelda4_bcm_init may put fewer pages into service when
// kelda4_cache_count is smaller.
constexpr UINT32 kPages = KELDA4_CACHE_COUNT_MAX / KELDA4_MAX_PAGE_SIZE;
// Must stay a power of two, because BucketOf uses kBuckets - 1 as a bit mask.
constexpr UINT32 kBuckets = 2;

UINT8 stBufferCache[KELDA4_CACHE_COUNT_MAX * KELDA4_SECTOR_SIZE];
t_bcache_page stBCachePage[kPages];
// Landing area for read-ahead. It is shared by all reads, and kelda4_bcache_read_ahead_count must
// not exceed KELDA4_READ_AHEAD_MAX or the read would run past its end.
UINT8 stBufferCacheInternalBuffer[KELDA4_READ_AHEAD_MAX * KELDA4_SECTOR_SIZE];
// Hash chains for Lookup. A page hangs in a chain only while it is valid; FreePage takes it out
// again.
t_list_head stBcacheLocalLRU[kBuckets];
// A page in service is linked through stListLRU into either this list or the free list. The head
// is the most recently used page, so GetPage searches for a victim from the tail.
t_list_head stBcacheValidLRU;
t_list_head stBcacheFreeLRU;
// Pages with unwritten data, linked through a separate node, so a dirty page is on this list and
// on the valid list at the same time.
t_list_head stBCacheDirty;
INT32 gbBcmInitialised = 0;

inline t_bcache_page* PageOfLRU(t_list_head* n) {
  return KELDA4_LIST_ENTRY(n, t_bcache_page, stListLRU);
}
inline t_bcache_page* PageOfLocal(t_list_head* n) {
  return KELDA4_LIST_ENTRY(n, t_bcache_page, stLocalLRU);
}
inline t_bcache_page* PageOfDirty(t_list_head* n) {
  return KELDA4_LIST_ENTRY(n, t_bcache_page, stListDirty);
}

// Position of a sector inside its page, counted from the physical start of the device so that
// pages line up with the medium. On a device starting at physical sector 63, sector 6 is physical
// 69, so the index is 1 and the page starts at logical sector 5.
UINT32 IndexOf(UINT16 d, UINT32 s) {
  return (stLDev[d].stLDI.dwStartSector + s) % KELDA4_MAX_PAGE_SIZE;
}
// A configured mask too large for the bucket array is replaced by kBuckets - 1, which keeps the
// index in range. With mask 1, device 1 and page start 8 give (1 + 2) & 1 = bucket 1.
UINT32 BucketOf(UINT16 d, UINT32 pageStart) {
  return (d + (pageStart >> 2)) &
         (kelda4_bcache_hash_mask < kBuckets ? kelda4_bcache_hash_mask : kBuckets - 1);
}
UINT32 DeviceSectors(UINT16 d) { return stLDev[d].stLDI.dwSectorCount; }

// The count is tested first so that stLDev is not indexed with an unregistered number.
bool DeviceActive(UINT16 d) { return d < kelda4_ldev_count && stLDev[d].bActive; }

// Entry of sector s of device d, or null. Refreshes recency unless NOMOVE.
t_bcache_entry* Lookup(UINT16 d, UINT32 s, UINT32 flags) {
  UINT32 i = IndexOf(d, s);
  UINT32 start = s - i;
  t_list_head* bucket = &stBcacheLocalLRU[BucketOf(d, start)];
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, bucket) {
    t_bcache_page* pg = PageOfLocal(pos);
    // Validity is tested for the page, not for the single entry. A page at the end of a device can
    // have entries without data, so callers check the sector against the device size beforehand.
    if (pg->wDevId == d && pg->dwStartSector == start && (pg->dwFlag & enuBCACHE_VALID)) {
      if (!(flags & enuBCACHE_NOMOVE)) {
        // Relinking inside the walk is harmless here because the function returns before the loop
        // would follow the moved node.
        t_list_move_head(&pg->stListLRU, &stBcacheValidLRU);
        t_list_move_head(&pg->stLocalLRU, bucket);
      }
      return &pg->stCacheEntry[i];
    }
  }
  return nullptr;
}

// Makes an entry clean without re-evaluating its page.
void CleanEntry(t_bcache_entry* e) {
  e->dwFlag &= ~static_cast<UINT32>(enuBCACHE_DIRTY);
  t_list_del_init(&e->stListFTE);
}

// Gives up the page's unwritten state without writing anything. The buffers stay valid, so this
// fits only where the data was replaced, is already on the device, or is to be discarded.
void CleanPage(t_bcache_page* pg) {
  for (t_bcache_entry& e : pg->stCacheEntry) CleanEntry(&e);
  pg->dwFlag &= ~static_cast<UINT32>(enuBCACHE_DIRTY);
  t_list_del_init(&pg->stListDirty);
}

// Returns a page to the free list whatever its state: dirty marks, file claims, lock and reference
// count all go. Callers that care about unwritten data must flush first.
void FreePage(t_bcache_page* pg) {
  t_list_move_tail(&pg->stListLRU, &stBcacheFreeLRU);
  t_list_del_init(&pg->stLocalLRU);
  pg->dwFlag = enuBCACHE_FREE;
  pg->wRefCount = 0;
  for (t_bcache_entry& e : pg->stCacheEntry) {
    e.dwFlag = enuBCACHE_FREE;
    t_list_del_init(&e.stListFTE);
  }
  t_list_del_init(&pg->stListDirty);
}

// Puts a page at the head of the valid list and the front of its bucket,
// holding device d from pageStart on, n sectors valid.
void InstallPage(t_bcache_page* pg, UINT16 d, UINT32 pageStart, UINT32 n) {
  pg->wDevId = d;
  pg->dwStartSector = pageStart;
  // Only the lock and dirty bits survive; the assignment also removes the FREE state left by
  // FreePage.
  pg->dwFlag = (pg->dwFlag & (enuBCACHE_LOCKED | enuBCACHE_DIRTY)) | enuBCACHE_VALID;
  for (UINT32 k = 0; k < KELDA4_MAX_PAGE_SIZE; k++) {
    UINT32 keep = pg->stCacheEntry[k].dwFlag & enuBCACHE_DIRTY;
    // Entries from n on lie past the end of the device and stay free. A page starting at sector 8
    // of a 10-sector device has n = 2, so entries 2 and 3 hold nothing.
    pg->stCacheEntry[k].dwFlag = k < n ? (enuBCACHE_VALID | keep) : enuBCACHE_FREE;
  }
  t_list_move_head(&pg->stListLRU, &stBcacheValidLRU);
  // The page may be new or already chained under its old key, so it is unlinked before being added
  // to the bucket of its present one.
  t_list_del_init(&pg->stLocalLRU);
  t_list_add_head(&pg->stLocalLRU, &stBcacheLocalLRU[BucketOf(d, pageStart)]);
}

// First sector after the FAT region. A device without a boot record yields 0, so all its sectors
// count as data area.
UINT32 DataStart(UINT16 d) {
  const t_daza_boot_record* br = kelda4_vm_daza_of_device(d);
  return br ? br->dwLastFATSector + 1 : 0;
}

// Writes a page's data to the device. Sectors before the data area are
// never written from here. On a device error nothing changes and the error
// is returned; the page stays dirty.
INT32 FlushPage(t_bcache_page* pg) {
  UINT16 d = pg->wDevId;
  UINT32 D = DataStart(d);
  UINT32 start = pg->dwStartSector;
  UINT32 a = 0, b = KELDA4_MAX_PAGE_SIZE - 1;
  // True when the whole page lies before the data area. With D = 100, a page at 96 covers 96 to 99
  // and is refused, while one at 97 reaches sector 100 and passes. The first test keeps the
  // subtraction from wrapping for small D.
  if (D >= KELDA4_MAX_PAGE_SIZE && start <= D - KELDA4_MAX_PAGE_SIZE) {
    _SysSaveAssertMsg(
        "pPage->dwStartSector : %d , dwStartDataSector : %d, KELDA4_MAX_PAGE_SIZE : %d",
        static_cast<int>(start), static_cast<int>(D), static_cast<int>(KELDA4_MAX_PAGE_SIZE));
    ASSERT_TEXT(
        false,
        "(dwStartDataSector<KELDA4_MAX_PAGE_SIZE) || (pPage->dwStartSector > (dwStartDataSector - "
        "KELDA4_MAX_PAGE_SIZE))");
  } else {
    t_physical_device_table_entry* p = kelda4_ddm_pdev_of(d);
    UINT32 ps = p ? p->stPDI.dwPageSizeInSector : 1;
    // k decides between one four-sector write and single-sector writes. Only a device whose write
    // unit is at least a whole page gets the single large transfer, which then includes clean
    // sectors as well.
    UINT32 k = ps < KELDA4_MAX_PAGE_SIZE ? ps : KELDA4_MAX_PAGE_SIZE;
    // The page straddles the border of the data area. With D = 98 and start = 96, a becomes 2 and
    // k becomes 2, so only sectors 98 and 99 can be written, one at a time.
    if (start < D) {
      a = D - start;
      k = KELDA4_MAX_PAGE_SIZE - a;
    }
    UINT32 count = DeviceSectors(d);
    // Cuts the write at the end of the device. With write unit 4, start 8 and 10 sectors, k
    // becomes 2 and b becomes 1. A start at or past the end gives k = 0, and the loop below writes
    // nothing.
    if (start + k > count) {
      k = count > start ? count - start : 0;
      b = k ? k - 1 : 0;
    }
    if (k == KELDA4_MAX_PAGE_SIZE) {
      // One transfer can cover all four entries because their buffers lie next to each other, as
      // kelda4_bcm_init lays them out.
      INT32 r = kelda4_ddm_write_sector(d, start, pg->stCacheEntry[0].pBuff, KELDA4_MAX_PAGE_SIZE);
      if (r < 0) return r;
      if (r != static_cast<INT32>(KELDA4_MAX_PAGE_SIZE)) return KELDA4_EIO;
    } else {
      for (UINT32 i = a; i <= b && k; i++) {
        t_bcache_entry& e = pg->stCacheEntry[i];
        // Clean sectors are skipped, so a page with one changed sector costs one write.
        if (!(e.dwFlag & enuBCACHE_DIRTY)) continue;
        INT32 r = kelda4_ddm_write_sector(d, start + i, e.pBuff, 1);
        if (r < 0) return r;
        if (r != 1) return KELDA4_EIO;
      }
    }
  }
  // Marks are cleared only after every write has succeeded. If the third of three sectors fails,
  // the first two are still marked dirty and are simply written again by the next flush.
  pg->dwFlag &= ~static_cast<UINT32>(enuBCACHE_DIRTY);
  for (UINT32 i = a; i <= b; i++) CleanEntry(&pg->stCacheEntry[i]);
  t_list_del_init(&pg->stListDirty);
  return 0;
}

// A page to fill: a free one, or the least recently used unlocked valid
// page (flushed first when dirty). Null with *pErr set when none can be
// had: -4 when every page is locked, the flush error when the victim's
// data could not be written (the victim then keeps its dirty data).
t_bcache_page* GetPage(INT32* pErr) {
  // The page is handed out while still linked in the free list; InstallPage moves it off. If the
  // caller fails before that, the page is not lost, but a second GetPage without an install in
  // between would return the same one.
  if (!t_list_empty(&stBcacheFreeLRU)) return PageOfLRU(stBcacheFreeLRU.pNext);
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH_PREV(pos, &stBcacheValidLRU) {
    t_bcache_page* pg = PageOfLRU(pos);
    // A lock marks a page that CacheRead still needs while it brings in other sectors.
    if (pg->dwFlag & enuBCACHE_LOCKED) continue;
    if (pg->dwFlag & enuBCACHE_DIRTY) {
      // A victim that cannot be written ends the search at once; older-to-newer candidates after
      // it are not tried. The error then reaches the caller, which has not touched any page yet.
      INT32 r = FlushPage(pg);
      if (r < 0) {
        *pErr = r;
        return nullptr;
      }
    }
    FreePage(pg);
    return pg;
  }
  *pErr = KELDA4_ENOMEM;
  return nullptr;
}

// Loads the whole page around sector s, not just s. Without enuBCACHE_READ nothing is transferred
// and the entries become valid as their buffers stand, so the content is then up to the caller.
INT32 FillPage(UINT16 d, t_bcache_page* pg, UINT32 s, UINT32 flags) {
  UINT32 i = IndexOf(d, s);
  UINT32 start = s - i;
  UINT32 count = DeviceSectors(d);
  // Shortens the read for a page that crosses the device end: start 8 on a 10-sector device reads
  // 2 sectors.
  UINT32 n = start + KELDA4_MAX_PAGE_SIZE > count ? count - start : KELDA4_MAX_PAGE_SIZE;
  if (flags & enuBCACHE_READ) {
    INT32 r = kelda4_ddm_read_sector(d, start, pg->stCacheEntry[0].pBuff, n);
    // Leaving before InstallPage keeps a page obtained from GetPage on the free list, so a failed
    // read never becomes findable by Lookup.
    if (r < 0) return r;
    if (r != static_cast<INT32>(n)) return KELDA4_EIO;
  }
  for (t_bcache_entry& e : pg->stCacheEntry) CleanEntry(&e);
  pg->dwFlag &= ~static_cast<UINT32>(enuBCACHE_DIRTY);
  InstallPage(pg, d, start, n);
  return 0;
}

INT32 CheckRange(UINT16 d, UINT32 s, UINT32 c) {
  if (!DeviceActive(d)) return KELDA4_ENODEV;
  UINT32 count = DeviceSectors(d);
  // Written as a subtraction because s + c could wrap around for a large count; s < count has
  // already been established.
  if (s >= count || c > count - s) return KELDA4_EINVALID;
  return 0;
}

void MarkDirty(t_bcache_entry* e, t_file_table_entry* pFile) { kelda4_bcm_set_dirty(e, pFile); }

// Copies a run into the cache page by page. Fully covered pages are taken over without a device
// read. Partly covered ones are stored only in write-back mode and otherwise left out. On a device
// aligned to a page boundary, s = 5 and c = 10 splits into 5 to 7, the full page 8 to 11, and 12
// to 14.
INT32 PushRun(UINT16 d, UINT32 s, UINT32 c, UINT8* buf, UINT32 flags, t_file_table_entry* pFile) {
  const bool back = flags & enuBCACHE_BACK;
  while (c > 0) {
    UINT32 i = IndexOf(d, s);
    UINT32 start = s - i;
    UINT32 covered = KELDA4_MAX_PAGE_SIZE - i < c ? KELDA4_MAX_PAGE_SIZE - i : c;
    if (i == 0 && c >= KELDA4_MAX_PAGE_SIZE) {
      t_bcache_entry* e = Lookup(d, s, enuBCACHE_NOMOVE);
      t_bcache_page* pg = e ? e->pParent : nullptr;
      if (pg == nullptr) {
        INT32 err = 0;
        pg = GetPage(&err);
        if (pg == nullptr) return err;
      } else if (pg->dwFlag & enuBCACHE_DIRTY) {
        // All four sectors are about to be overwritten, so the older unwritten data and its file
        // claims are dropped first.
        CleanPage(pg);
      }
      if (start == 0) {
        _SysSaveAssertMsg("pPage->_dwStartSector Should not be Zero");
        ASSERT_TEXT(false, "dwMaxAlignedSector");
      }
      std::memcpy(pg->stCacheEntry[0].pBuff, buf, KELDA4_MAX_PAGE_SIZE * KELDA4_SECTOR_SIZE);
      InstallPage(pg, d, start, KELDA4_MAX_PAGE_SIZE);
      if (back)
        for (t_bcache_entry& en : pg->stCacheEntry) MarkDirty(&en, pFile);
    } else if (back) {
      t_bcache_entry* e = Lookup(d, s, 0);
      t_bcache_page* pg = e ? e->pParent : nullptr;
      if (pg == nullptr) {
        INT32 err = 0;
        pg = GetPage(&err);
        if (pg == nullptr) return err;
        // The run changes only some sectors of this page. The others must come from the device,
        // since the page will be marked valid as a whole.
        INT32 r = FillPage(d, pg, s, enuBCACHE_READ);
        if (r < 0) return r;
      }
      for (UINT32 k = 0; k < covered; k++) {
        t_bcache_entry& en = pg->stCacheEntry[i + k];
        std::memcpy(en.pBuff, buf + k * KELDA4_SECTOR_SIZE, KELDA4_SECTOR_SIZE);
        MarkDirty(&en, pFile);
      }
    }
    buf += covered * KELDA4_SECTOR_SIZE;
    s = start + KELDA4_MAX_PAGE_SIZE;
    c -= covered;
  }
  return 0;
}

INT32 DirectRead(UINT16 d, UINT32 s, UINT32 c, UINT8* buf, UINT32 flags) {
  INT32 r = kelda4_ddm_read_sector(d, s, buf, c);
  if (r < 0) return r;
  if (r != static_cast<INT32>(c)) return KELDA4_EIO;
  if (!(flags & enuBCACHE_NOCACHE)) {
    // BACK is stripped because the data has just come from the device; marking it dirty would
    // cause needless writes. It also means that only full pages of the run enter the cache.
    INT32 p = PushRun(d, s, c, buf, flags & ~static_cast<UINT32>(enuBCACHE_BACK), nullptr);
    if (p < 0) return p;
  }
  return static_cast<INT32>(c);
}

// Serves a range by alternating between cached sectors and device reads. Neighbouring misses are
// joined into one transfer. Returns 0 on success, not a count; the public read supplies that.
INT32 CacheRead(UINT16 d, UINT32 s, UINT32 c, UINT8* buf, UINT32 flags) {
  while (c > 0) {
    t_bcache_entry* e = Lookup(d, s, 0);
    if (e) {
      UINT32 i = static_cast<UINT32>(e - e->pParent->stCacheEntry);
      // A whole page is copied at once only from its first entry and with at least four sectors
      // left to deliver; otherwise one sector per turn.
      UINT32 n = (i == 0 && c >= KELDA4_MAX_PAGE_SIZE) ? KELDA4_MAX_PAGE_SIZE : 1;
      std::memcpy(buf, e->pBuff, n * KELDA4_SECTOR_SIZE);
      buf += n * KELDA4_SECTOR_SIZE;
      s += n;
      c -= n;
      continue;
    }
    UINT32 run = 1;
    t_bcache_page* hit = nullptr;
    while (run < c) {
      UINT32 next = s + run;
      t_bcache_entry* h = Lookup(d, next, 0);
      if (h) {
        hit = h->pParent;
        break;
      }
      // A miss on a page's first sector is a miss for the whole page, so the scan can jump four.
      // On an aligned device with s = 6, c = 10 and page 12 cached, run grows 1, 2, 6 and stops at
      // sector 12, giving one read of 6 to 11.
      UINT32 step = IndexOf(d, next) == 0 ? KELDA4_MAX_PAGE_SIZE : 1;
      run += step < c - run ? step : c - run;
    }
    if (hit) {
      // DirectRead may fill new pages and evict old ones to do so. The lock keeps the page just
      // found from being chosen as the victim.
      hit->dwFlag |= enuBCACHE_LOCKED;
      hit->wRefCount++;
    }
    INT32 r = DirectRead(d, s, run, buf, flags);
    if (hit) {
      // The lock is released before the result is examined; returning the error first would leave
      // the page locked and out of reach for eviction.
      if (hit->wRefCount) hit->wRefCount--;
      if (hit->wRefCount == 0) hit->dwFlag &= ~static_cast<UINT32>(enuBCACHE_LOCKED);
    }
    if (r < 0) return r;
    buf += run * KELDA4_SECTOR_SIZE;
    s += run;
    c -= run;
    if (hit && c) {
      t_bcache_entry* h = Lookup(d, s, 0);
      if (h) {
        std::memcpy(buf, h->pBuff, KELDA4_SECTOR_SIZE);
        buf += KELDA4_SECTOR_SIZE;
        s += 1;
        c -= 1;
      }
    }
  }
  return 0;
}

// Brings cached copies of a run in line with what was written to the
// device (VALID), or drops them (FLUSH).
INT32 UpdateRun(UINT16 d, UINT32 s, UINT32 c, UINT8* buf, UINT32 mode) {
  while (c > 0) {
    UINT32 i = IndexOf(d, s);
    UINT32 start = s - i;
    UINT32 covered = KELDA4_MAX_PAGE_SIZE - i < c ? KELDA4_MAX_PAGE_SIZE - i : c;
    t_bcache_entry* e = Lookup(d, s, enuBCACHE_NOMOVE);
    if (e) {
      t_bcache_page* pg = e->pParent;
      // FLUSH is the mode after a failed device write, VALID the one after a successful write.
      if (mode == enuBCACHE_FLUSH) {
        // A failed write-through leaves the device's copy unknown. A page
        // that also holds unwritten data of other sectors is not dropped
        // with that data: it takes the run's sectors as dirty data too, so
        // a later sync writes both.
        bool otherDirty = false;
        for (UINT32 k = 0; k < KELDA4_MAX_PAGE_SIZE; k++)
          if ((k < i || k >= i + covered) && (pg->stCacheEntry[k].dwFlag & enuBCACHE_DIRTY))
            otherDirty = true;
        // Nothing else in the page waits to be written, so dropping it makes the next read fetch
        // what the device really holds.
        if (!otherDirty) {
          FreePage(pg);
        } else {
          for (UINT32 k = 0; k < covered; k++) {
            t_bcache_entry& en = pg->stCacheEntry[i + k];
            std::memcpy(en.pBuff, buf + k * KELDA4_SECTOR_SIZE, KELDA4_SECTOR_SIZE);
            // No file is named, so a newly marked sector is written by a device sync or an
            // eviction, not through a file's own list. An entry that was already dirty keeps its
            // earlier file claim.
            kelda4_bcm_set_dirty(&en, nullptr);
          }
        }
      } else if (i == 0 && c >= KELDA4_MAX_PAGE_SIZE) {
        std::memcpy(pg->stCacheEntry[0].pBuff, buf, KELDA4_MAX_PAGE_SIZE * KELDA4_SECTOR_SIZE);
        // The device now holds exactly these four sectors, so nothing in the page remains to be
        // written.
        CleanPage(pg);
      } else {
        for (UINT32 k = 0; k < covered; k++) {
          t_bcache_entry& en = pg->stCacheEntry[i + k];
          std::memcpy(en.pBuff, buf + k * KELDA4_SECTOR_SIZE, KELDA4_SECTOR_SIZE);
          // Only the written sectors become clean. The page stays dirty as long as another of its
          // sectors does.
          if (pg->dwFlag & enuBCACHE_DIRTY) kelda4_bcm_set_clear(&en, 1);
        }
      }
    }
    buf += covered * KELDA4_SECTOR_SIZE;
    s = start + KELDA4_MAX_PAGE_SIZE;
    c -= covered;
  }
  return 0;
}
}  // namespace

// Builds the lists and ties each page to its fixed buffers. A second call is refused until
// kelda4_bcm_reset, because relinking live pages would lose their unwritten data.
INT32 kelda4_bcm_init() {
  if (gbBcmInitialised) return KELDA4_EPROG;
  t_list_init(&stBcacheValidLRU);
  t_list_init(&stBcacheFreeLRU);
  t_list_init(&stBCacheDirty);
  for (t_list_head& b : stBcacheLocalLRU) t_list_init(&b);
  // Sectors that do not make up a full page are left out: a count of 10 gives 2 pages.
  UINT32 pages = kelda4_cache_count / KELDA4_MAX_PAGE_SIZE;
  if (pages > kPages) pages = kPages;
  for (UINT32 p = 0; p < pages; p++) {
    t_bcache_page& pg = stBCachePage[p];
    t_list_init(&pg.stListLRU);
    t_list_init(&pg.stLocalLRU);
    t_list_init(&pg.stListDirty);
    pg.wDevId = KELDA4_BCACHE_INVALID_DEVICE;
    pg.wRefCount = 0;
    pg.dwStartSector = 0;
    pg.dwFlag = enuBCACHE_FREE;
    for (UINT32 k = 0; k < KELDA4_MAX_PAGE_SIZE; k++) {
      t_bcache_entry& e = pg.stCacheEntry[k];
      e.dwFlag = enuBCACHE_FREE;
      // Consecutive entries get consecutive buffers. The four-sector copies and transfers through
      // stCacheEntry[0].pBuff depend on this layout.
      e.pBuff = &stBufferCache[(p * KELDA4_MAX_PAGE_SIZE + k) * KELDA4_SECTOR_SIZE];
      e.pParent = &pg;
      t_list_init(&e.stListFTE);
    }
    t_list_add_tail(&pg.stListLRU, &stBcacheFreeLRU);
  }
  gbBcmInitialised = 1;
  return 0;
}

// Only permits a new kelda4_bcm_init. It writes nothing back, so devices must be synced before it,
// since init marks all pages free.
INT32 kelda4_bcm_reset() {
  gbBcmInitialised = 0;
  return 0;
}

INT32 kelda4_bcm_read_sector(UINT16 wDevId, UINT32 dwSector, UINT32 dwCount, UINT8* pBuff,
                             UINT32 dwFlag) {
  if (!DeviceActive(wDevId)) return KELDA4_ENODEV;
  UINT32 count = DeviceSectors(wDevId);
  if (dwSector >= count || dwCount > count - dwSector) return KELDA4_EINVALID;
  if (dwCount == 0) return 0;
  if (dwFlag & enuBCACHE_DIRECTIO) return DirectRead(wDevId, dwSector, dwCount, pBuff, dwFlag);
  INT32 r;
  // Read-ahead applies to small requests that begin on a read-ahead boundary. With a count of 8
  // and a mask of 7, a 2-sector read at 16 loads 16 to 23 and returns the first two; a read at 17,
  // or one of 5 sectors, goes the plain way.
  if (!(dwFlag & enuBCACHE_NOREADAHEAD) && (dwSector & kelda4_bcache_read_ahead_mask) == 0 &&
      dwCount <= kelda4_bcache_read_ahead_count / 2) {
    // Read-ahead stops at the end of the device, though the caller's own range was already
    // checked.
    UINT32 n = kelda4_bcache_read_ahead_count < count - dwSector ? kelda4_bcache_read_ahead_count
                                                                 : count - dwSector;
    r = CacheRead(wDevId, dwSector, n, stBufferCacheInternalBuffer, dwFlag);
    if (r < 0) return r;
    std::memcpy(pBuff, stBufferCacheInternalBuffer, dwCount * KELDA4_SECTOR_SIZE);
  } else {
    r = CacheRead(wDevId, dwSector, dwCount, pBuff, dwFlag);
    if (r < 0) return r;
  }
  return static_cast<INT32>(dwCount);
}

INT32 kelda4_bcm_write_sector(UINT16 wDevId, UINT32 dwSector, UINT32 dwCount, UINT8* pBuff,
                              UINT32 dwFlag, t_file_table_entry* pFile) {
  if (!DeviceActive(wDevId)) return KELDA4_ENODEV;
  UINT32 count = DeviceSectors(wDevId);
  if (dwSector >= count || dwCount > count - dwSector) return KELDA4_EINVALID;
  if (dwCount == 0) return 0;
  // Write-back ends here: the data is only in the cache, and a device error shows up later, at an
  // eviction or a sync.
  if (dwFlag & enuBCACHE_BACK) {
    INT32 r = PushRun(wDevId, dwSector, dwCount, pBuff, dwFlag, pFile);
    return r < 0 ? r : static_cast<INT32>(dwCount);
  }
  // Write-through goes to the device first, so cached copies are marked clean only once the data
  // has arrived. Sectors that are not cached are not added.
  INT32 r = kelda4_ddm_write_sector(wDevId, dwSector, pBuff, dwCount);
  const bool direct = dwFlag & (enuBCACHE_DIRECTIO | enuBCACHE_LOG);
  if (r == static_cast<INT32>(dwCount)) {
    if (direct) return r;
    INT32 u = UpdateRun(wDevId, dwSector, dwCount, pBuff, enuBCACHE_VALID);
    return u < 0 ? u : r;
  }
  // Direct and log writes pass on the driver's own error number, while the cached path below
  // reports KELDA4_EIO. A short count is a failure in both.
  if (direct) return r < 0 ? r : KELDA4_EIO;
  INT32 u = UpdateRun(wDevId, dwSector, dwCount, pBuff, enuBCACHE_FLUSH);
  return u < 0 ? u : KELDA4_EIO;
}

INT32 kelda4_bcm_erase_sector(UINT16 wDevId, UINT32 dwSector, UINT32 dwCount) {
  if (dwCount == 0) return 0;
  INT32 r = CheckRange(wDevId, dwSector, dwCount);
  if (r < 0) return r;
  r = kelda4_ddm_erase_sector(wDevId, dwSector, dwCount);
  if (r < 0) return r;
  if (r != static_cast<INT32>(dwCount)) return KELDA4_EIO;
  for (UINT32 k = 0; k < dwCount; k++) {
    t_bcache_entry* e = Lookup(wDevId, dwSector + k, 0);
    // Erased sectors lose their dirty marks, so a page that was dirty only through them is no
    // longer due for writing.
    if (e) kelda4_bcm_set_clear(e, 1);
  }
  return static_cast<INT32>(dwCount);
}

// Lends out one cached sector, loading its page if needed; dwFlag matters only for that load. Null
// stands for any failure, without a reason. The page is not locked, so the pointer must not be
// kept across later cache calls, which may evict the page.
t_bcache_entry* kelda4_bcm_get_sector(INT16 wDevId, UINT32 dwSector, UINT32 dwFlag) {
  if (wDevId < 0 || static_cast<UINT16>(wDevId) == KELDA4_BCACHE_INVALID_DEVICE) return nullptr;
  UINT16 d = static_cast<UINT16>(wDevId);
  if (!DeviceActive(d) || dwSector >= DeviceSectors(d)) return nullptr;
  t_bcache_entry* e = Lookup(d, dwSector, 0);
  if (e) return e;
  INT32 err = 0;
  t_bcache_page* pg = GetPage(&err);
  if (pg == nullptr) return nullptr;
  if (FillPage(d, pg, dwSector, dwFlag) < 0) return nullptr;
  return &pg->stCacheEntry[IndexOf(d, dwSector)];
}

INT32 kelda4_bcm_set_dirty(t_bcache_entry* pEntry, t_file_table_entry* pFile) {
  // An entry that is already dirty stays on the list of the file that claimed it first.
  if (pEntry->dwFlag & enuBCACHE_DIRTY) return 0;
  t_bcache_page* pg = pEntry->pParent;
  pEntry->dwFlag |= enuBCACHE_DIRTY;
  pg->dwFlag |= enuBCACHE_DIRTY;
  if (pFile) {
    // The entry may still be linked somewhere, and a node can be in only one list, so it is
    // detached before joining the file's.
    t_list_del_init(&pEntry->stListFTE);
    t_list_add_head(&pEntry->stListFTE, &pFile->stListBCE);
  }
  // An unlinked node counts as an empty list, so this test adds a page once, however many of its
  // sectors become dirty.
  if (t_list_empty(&pg->stListDirty)) t_list_add_head(&pg->stListDirty, &stBCacheDirty);
  return 0;
}

// Ends a borrow. With neither NOWRITE nor BACK, a dirty entry causes its whole page to be flushed,
// including other dirty sectors in it, and a device error comes back here.
INT32 kelda4_bcm_put_sector(t_bcache_entry* pEntry, UINT32 dwFlag, t_file_table_entry*) {
  if (!(pEntry->dwFlag & enuBCACHE_DIRTY) || (dwFlag & (enuBCACHE_NOWRITE | enuBCACHE_BACK)))
    return 0;
  return FlushPage(pEntry->pParent);
}

// Cleans one entry without writing it. With bUpdatePage set, the page leaves the dirty list when
// its last dirty entry is gone; with 0, the page's own mark is left alone.
INT32 kelda4_bcm_set_clear(t_bcache_entry* pEntry, INT32 bUpdatePage) {
  if (!(pEntry->dwFlag & enuBCACHE_DIRTY)) return 0;
  CleanEntry(pEntry);
  if (bUpdatePage) {
    t_bcache_page* pg = pEntry->pParent;
    bool any = false;
    for (const t_bcache_entry& e : pg->stCacheEntry) any = any || (e.dwFlag & enuBCACHE_DIRTY);
    if (!any) {
      pg->dwFlag &= ~static_cast<UINT32>(enuBCACHE_DIRTY);
      t_list_del_init(&pg->stListDirty);
    }
  }
  return 0;
}

// With FLUSH the device's pages also leave the cache; without it they are written and stay
// readable. NOWRITE discards pending data in either case.
INT32 kelda4_bcm_sync_dev(UINT16 wDevId, UINT32 dwFlag) {
  INT32 last = 0;
  t_list_head *pos, *nxt;
  if (dwFlag & enuBCACHE_FLUSH) {
    // The safe form of the walk is needed because FreePage moves the current page to the free
    // list.
    KELDA4_LIST_FOR_EACH_SAFE(pos, nxt, &stBcacheValidLRU) {
      t_bcache_page* pg = PageOfLRU(pos);
      if (pg->wDevId != wDevId) continue;
      if (dwFlag & enuBCACHE_NOWRITE) {
        CleanPage(pg);
      } else if (pg->dwFlag & enuBCACHE_DIRTY) {
        INT32 r = FlushPage(pg);
        if (r < 0) {
          // The data could not be written: keep the page and report it.
          last = r;
          continue;
        }
      }
      FreePage(pg);
    }
  } else {
    KELDA4_LIST_FOR_EACH_SAFE(pos, nxt, &stBCacheDirty) {
      t_bcache_page* pg = PageOfDirty(pos);
      if (pg->wDevId != wDevId) continue;
      if (dwFlag & enuBCACHE_NOWRITE) {
        CleanPage(pg);
      } else if (pg->dwFlag & enuBCACHE_DIRTY) {
        INT32 r = FlushPage(pg);
        // A failed page does not stop the sync. The remaining pages are still tried, and the last
        // error is returned.
        if (r < 0) last = r;
      }
    }
  }
  return last;
}

INT32 kelda4_bcm_sync_file(t_file_table_entry* pFile, UINT32 dwFlag) {
  UINT16 d =
      stVolumeTable[pFile->wVolId < KELDA4_VOLUME_COUNT ? pFile->wVolId : 0].stBootRecord.wDevId;
  INT32 last = 0;
  // The list shrinks from its head. A successful FlushPage unlinks the entries it cleans, often
  // several of this file at once.
  while (!t_list_empty(&pFile->stListBCE)) {
    t_bcache_entry* e = KELDA4_LIST_ENTRY(pFile->stListBCE.pNext, t_bcache_entry, stListFTE);
    t_bcache_page* pg = e->pParent;
    if (pg->wDevId == d && !(dwFlag & enuBCACHE_RESET_FILE_INFO) &&
        (pg->dwFlag & enuBCACHE_DIRTY)) {
      INT32 r = FlushPage(pg);
      if (r < 0) {
        // Keep the dirty data in the cache (a device sync retries it);
        // only the file's claim on the entry is dropped.
        last = r;
        // Without this removal, the same head entry would be flushed again without end on a
        // failing device.
        t_list_del_init(&e->stListFTE);
      }
    } else {
      // Reached for a page of another device, for a page that is no longer dirty, or when the
      // caller asks for RESET_FILE_INFO. The last case forgets the file's claims without writing,
      // and the sectors keep their dirty marks.
      t_list_del_init(&e->stListFTE);
    }
  }
  return last;
}

const t_bcache_page* kelda4_bcm_peek_page(UINT16 wDevId, UINT32 dwSector) {
  if (!DeviceActive(wDevId)) return nullptr;
  // NOMOVE keeps an inspection from changing which page is evicted next.
  t_bcache_entry* e = Lookup(wDevId, dwSector, enuBCACHE_NOMOVE);
  return e ? e->pParent : nullptr;
}
