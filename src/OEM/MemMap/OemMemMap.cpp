// Memory map object: the host memory behind the platform's regions, the
// conversion between host pointers and target addresses, and the windows
// whose host pages follow the page tables (see OemMemMap.h).
//
// RAM regions are anonymous host mappings, SHARED regions a memfd mapped
// once, WINDOW regions a reservation without access whose pages are mapped
// (MAP_FIXED over the reservation) onto the memfd page of the SHARED region
// the translation names. Pages are committed as they are touched. Each
// window keeps, per page, the physical page it shows (or none), so that a
// resynchronisation only remaps what changed. Attached objects are
// statically placed host objects given a target address inside APP_ZI. All
// state is in static tables; nothing here runs from a static constructor.
#include "OemMemMap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "OemMmu.h"
#include "cpu/CpuModel.h"

namespace {

struct MemMapRegion {
  const char* name;
  OemMemMapKind kind;
  UINT32 targetBase;
  UINT32 size;
  UINT32 hostSkew;  // bytes between the mapping's start and the host base
  UINT8* host;      // host base; NULL until reserved
  int fd;           // SHARED: the memfd behind the host memory
  UINT32* shown;    // WINDOW: per page, physical page | 1, or 0 for none
};

constexpr UINT32 kVirtualHeapPages = NIMB_VIRTUAL_HEAP_SIZE / MEMMAP_PAGE_SIZE;
constexpr UINT32 kCodeWindowPages = MMU_CODE_WINDOW_SIZE / MEMMAP_PAGE_SIZE;
constexpr UINT32 kDataWindowPages =
    (MMU_DATA_WINDOW_END_ADDR - MMU_DATA_WINDOW_ADDR) / MEMMAP_PAGE_SIZE;
UINT32 gShownVirtualHeap[kVirtualHeapPages];
UINT32 gShownCodeWindow[kCodeWindowPages];
UINT32 gShownDataWindow[kDataWindowPages];

// In enumeration order; the table is the one description of the map.
MemMapRegion gMemMapRegions[MEMMAP_REGION_COUNT] = {
    {"NIMB_HEAP", MEMMAP_KIND_SHARED, NIMB_HEAP_START_ADDR,
     NIMB_HEAP_END_ADDR - NIMB_HEAP_START_ADDR, 0, nullptr, -1, nullptr},
    {"NIMB_SEG_HEAP", MEMMAP_KIND_RAM, NIMB_SEG_HEAP_START_ADDR, NIMB_SEG_HEAP_SIZE,
     MEMMAP_SEG_HEAP_HOST_SKEW, nullptr, -1, nullptr},
    {"APP_ZI", MEMMAP_KIND_ATTACH, APP_ZI_START_ADDR, APP_ZI_END_ADDR - APP_ZI_START_ADDR, 0,
     nullptr, -1, nullptr},
    {"BOARD", MEMMAP_KIND_RAM, BOARD_AREA_START_ADDR, BOARD_AREA_SIZE, 0, nullptr, -1, nullptr},
    {"MAIN_APP", MEMMAP_KIND_NONE, MAIN_APP_START_ADDR, MAIN_APP_END_ADDR - MAIN_APP_START_ADDR, 0,
     nullptr, -1, nullptr},
    {"CODE_PAGING_BUFFER", MEMMAP_KIND_SHARED, SDRAM_DEMAND_PAGING_BUFFER_ADDR,
     SDRAM_CODE_PAGING_BUFFER_SIZE << 20, 0, nullptr, -1, nullptr},
    {"RSRC_PAGING_BUFFER", MEMMAP_KIND_SHARED, SDRAM_RESOURCE_PAGING_BUFFER_ADDR,
     SDRAM_DATA_PAGING_BUFFER_SIZE << 20, 0, nullptr, -1, nullptr},
    {"PROTECTED_ZI_REGION", MEMMAP_KIND_RAM, PROTECTED_ZI_START_ADDR, PROTECTED_ZI_SIZE, 0, nullptr,
     -1, nullptr},
    {"VIRTUAL_HEAP", MEMMAP_KIND_WINDOW, NIMB_VIRTUAL_HEAP_START_ADDR, NIMB_VIRTUAL_HEAP_SIZE, 0,
     nullptr, -1, gShownVirtualHeap},
    {"CODE_WINDOW", MEMMAP_KIND_WINDOW, MMU_CODE_WINDOW_ADDR, MMU_CODE_WINDOW_SIZE, 0, nullptr, -1,
     gShownCodeWindow},
    {"DATA_WINDOW", MEMMAP_KIND_WINDOW, MMU_DATA_WINDOW_ADDR,
     MMU_DATA_WINDOW_END_ADDR - MMU_DATA_WINDOW_ADDR, 0, nullptr, -1, gShownDataWindow},
};

// Objects attached to APP_ZI: their own host memory, not the region's.
constexpr int MEMMAP_ATTACH_MAX = 8;
struct MemMapAttachment {
  UINT32 target;
  UINT32 size;
  UINT8* host;
};
MemMapAttachment gMemMapAttach[MEMMAP_ATTACH_MAX];
int gMemMapAttachCount;
UINT32 gWindowRemaps;

BOOL Reserve(MemMapRegion& r) {
  if (r.host != nullptr || r.kind == MEMMAP_KIND_ATTACH || r.kind == MEMMAP_KIND_NONE) return TRUE;
  size_t len = (size_t)r.size + r.hostSkew;
  void* p = MAP_FAILED;
  if (r.kind == MEMMAP_KIND_SHARED) {
    int fd = memfd_create(r.name, MFD_CLOEXEC);
    if (fd < 0) return FALSE;
    if (ftruncate(fd, (off_t)len) != 0) {
      close(fd);
      return FALSE;
    }
    p = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
      close(fd);
      return FALSE;
    }
    r.fd = fd;
  } else {
    const int prot = r.kind == MEMMAP_KIND_WINDOW ? PROT_NONE : PROT_READ | PROT_WRITE;
    p = mmap(nullptr, len, prot, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return FALSE;
  }
  r.host = static_cast<UINT8*>(p) + r.hostSkew;
  return TRUE;
}

// SHARED region holding physical page pa, or NULL.
const MemMapRegion* SharedRegionOf(UINT32 pa) {
  for (const MemMapRegion& r : gMemMapRegions)
    if (r.kind == MEMMAP_KIND_SHARED && r.host != nullptr && pa - r.targetBase < r.size &&
        r.size - (pa - r.targetBase) >= MEMMAP_PAGE_SIZE)
      return &r;
  return nullptr;
}

// The physical page a window page shows: the translation of its address, or
// the address an unreferenced paged entry keeps.
BOOL ShownPage(UINT32 va, UINT32* pPage) {
  CpuWalk w;
  CpuWalkTables(va, &w);
  UINT32 pa = 0;
  if (w.kind == CPU_MAP_SECTION || w.kind == CPU_MAP_LARGE || w.kind == CPU_MAP_SMALL) {
    pa = w.pa & ~(MEMMAP_PAGE_SIZE - 1);
  } else if (w.kind == CPU_MAP_FAULT && w.hasL2 && (w.l2Descriptor & 3) == 0 &&
             (w.l2Descriptor & ~(MEMMAP_PAGE_SIZE - 1)) != 0) {
    pa = w.l2Descriptor & ~(MEMMAP_PAGE_SIZE - 1);
  } else {
    return FALSE;  // fault, MMU off, or a tiny page (below the host's page size)
  }
  *pPage = pa;
  return TRUE;
}

void SyncWindowPage(MemMapRegion& r, UINT32 k) {
  const UINT32 va = r.targetBase + k * MEMMAP_PAGE_SIZE;
  UINT32 pa = 0;
  const MemMapRegion* backing = ShownPage(va, &pa) ? SharedRegionOf(pa) : nullptr;
  const UINT32 want = backing != nullptr ? (pa | 1u) : 0u;
  if (r.shown[k] == want) return;
  void* at = r.host + (size_t)k * MEMMAP_PAGE_SIZE;
  void* p;
  if (backing != nullptr) {
    p = mmap(at, MEMMAP_PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, backing->fd,
             (off_t)(pa - backing->targetBase));
  } else {
    p = mmap(at, MEMMAP_PAGE_SIZE, PROT_NONE,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0);
  }
  r.shown[k] = p == MAP_FAILED ? 0u : want;
  gWindowRemaps++;
}

void SyncWindows(bool all, uint32_t va) {
  for (MemMapRegion& r : gMemMapRegions) {
    if (r.kind != MEMMAP_KIND_WINDOW || r.host == nullptr) continue;
    if (all) {
      for (UINT32 k = 0; k < r.size / MEMMAP_PAGE_SIZE; ++k) SyncWindowPage(r, k);
    } else if (va - r.targetBase < r.size) {
      SyncWindowPage(r, (va - r.targetBase) / MEMMAP_PAGE_SIZE);
    }
  }
}

void* PhysResolver(uint32_t pa, uint32_t len) { return OemMemMapPhysToHost(pa, len); }

}  // namespace

BOOL OemMemMapInit() {
  for (MemMapRegion& r : gMemMapRegions)
    if (!Reserve(r)) return FALSE;
  _OemMmuBindTables();
  CpuSetPhysResolver(PhysResolver);
  CpuAddTlbObserver(SyncWindows);
  return TRUE;
}

void* OemMemMapHostBase(OemMemMapRegion region) {
  if (region < 0 || region >= MEMMAP_REGION_COUNT) return nullptr;
  return gMemMapRegions[region].host;
}

BOOL OemMemMapDiscard(void* host, UINT32 len) {
  const uintptr_t page = MEMMAP_PAGE_SIZE;
  const uintptr_t a = reinterpret_cast<uintptr_t>(host);
  const uintptr_t lo = (a + page - 1) & ~(page - 1);
  const uintptr_t hi = (a + len) & ~(page - 1);
  if (hi <= lo) return TRUE;  // no whole page inside
  for (const MemMapRegion& r : gMemMapRegions) {
    if (r.host == nullptr || (r.kind != MEMMAP_KIND_RAM && r.kind != MEMMAP_KIND_SHARED)) continue;
    const uintptr_t base = reinterpret_cast<uintptr_t>(r.host);
    if (a < base || a + len > base + r.size) continue;
    // A SHARED region's pages live in its memfd: removing them frees the
    // file's memory and every mapping of it; a RAM page is simply dropped.
    void* p = reinterpret_cast<void*>(lo);
    int advice = r.kind == MEMMAP_KIND_SHARED ? MADV_REMOVE : MADV_DONTNEED;
    return madvise(p, hi - lo, advice) == 0 ? TRUE : FALSE;
  }
  return FALSE;
}

UINT32 OemMemMapTargetBase(OemMemMapRegion region) {
  if (region < 0 || region >= MEMMAP_REGION_COUNT) return 0;
  return gMemMapRegions[region].targetBase;
}

UINT32 OemMemMapSize(OemMemMapRegion region) {
  if (region < 0 || region >= MEMMAP_REGION_COUNT) return 0;
  return gMemMapRegions[region].size;
}

OemMemMapKind OemMemMapKindOf(OemMemMapRegion region) {
  if (region < 0 || region >= MEMMAP_REGION_COUNT) return MEMMAP_KIND_NONE;
  return gMemMapRegions[region].kind;
}

const char* OemMemMapName(OemMemMapRegion region) {
  if (region < 0 || region >= MEMMAP_REGION_COUNT) return "";
  return gMemMapRegions[region].name;
}

OemMemMapRegion OemMemMapRegionOf(UINT32 target) {
  for (int i = 0; i < MEMMAP_REGION_COUNT; ++i)
    if (target - gMemMapRegions[i].targetBase < gMemMapRegions[i].size) return (OemMemMapRegion)i;
  return MEMMAP_REGION_COUNT;
}

BOOL OemMemMapAttach(UINT32 target, void* host, UINT32 size) {
  if (host == nullptr || size == 0) return FALSE;
  if (target < APP_ZI_START_ADDR || target >= APP_ZI_END_ADDR || size > APP_ZI_END_ADDR - target)
    return FALSE;
  for (int i = 0; i < gMemMapAttachCount; ++i) {
    const MemMapAttachment& a = gMemMapAttach[i];
    if (a.target == target && a.host == host && a.size == size) return TRUE;  // again
    if (target < a.target + a.size && a.target < target + size) return FALSE;
  }
  if (gMemMapAttachCount >= MEMMAP_ATTACH_MAX) return FALSE;
  gMemMapAttach[gMemMapAttachCount++] = {target, size, static_cast<UINT8*>(host)};
  return TRUE;
}

void* OemMemMapToHost(UINT32 target) {
  for (const MemMapRegion& r : gMemMapRegions) {
    if (r.host != nullptr && target - r.targetBase < r.size)
      return r.host + (target - r.targetBase);
  }
  for (int i = 0; i < gMemMapAttachCount; ++i) {
    const MemMapAttachment& a = gMemMapAttach[i];
    if (target - a.target < a.size) return a.host + (target - a.target);
  }
  return nullptr;
}

UINT32 OemMemMapToTarget(const void* host) {
  uintptr_t h = reinterpret_cast<uintptr_t>(host);
  for (const MemMapRegion& r : gMemMapRegions) {
    uintptr_t base = reinterpret_cast<uintptr_t>(r.host);
    if (r.host != nullptr && h - base < r.size) return r.targetBase + (UINT32)(h - base);
  }
  for (int i = 0; i < gMemMapAttachCount; ++i) {
    const MemMapAttachment& a = gMemMapAttach[i];
    uintptr_t base = reinterpret_cast<uintptr_t>(a.host);
    if (h - base < a.size) return a.target + (UINT32)(h - base);
  }
  return 0;
}

void* OemMemMapPhysToHost(UINT32 pa, UINT32 len) {
  for (const MemMapRegion& r : gMemMapRegions) {
    if (r.host == nullptr || r.kind == MEMMAP_KIND_WINDOW) continue;
    const UINT32 off = pa - r.targetBase;
    if (off < r.size && len <= r.size - off) return r.host + off;
  }
  for (int i = 0; i < gMemMapAttachCount; ++i) {
    const MemMapAttachment& a = gMemMapAttach[i];
    const UINT32 off = pa - a.target;
    if (off < a.size && len <= a.size - off) return a.host + off;
  }
  return nullptr;
}

BOOL OemMemMapWindowPageMapped(UINT32 target) {
  for (const MemMapRegion& r : gMemMapRegions)
    if (r.kind == MEMMAP_KIND_WINDOW && r.host != nullptr && target - r.targetBase < r.size)
      return r.shown[(target - r.targetBase) / MEMMAP_PAGE_SIZE] != 0 ? TRUE : FALSE;
  return FALSE;
}

UINT32 OemMemMapWindowRemapCount() { return gWindowRemaps; }

BOOL OemDevCpuIsPhysicalAddr(UINT32 addr) {
  return addr >= SDRAM_START_ADDR && addr < SDRAM_END_ADDR ? TRUE : FALSE;
}
