// Memory map object: the host memory behind the platform's regions, the
// conversion between host pointers and target addresses, and the windows
// whose host pages follow the page tables (see OemMemMap.h).
//
// RAM regions are anonymous host mappings, SHARED regions a memfd mapped
// once, WINDOW regions a reservation without access whose pages are mapped
// (MAP_FIXED over the reservation) onto the memfd page of the SHARED region
// the translation names. Pages are committed as they are touched. Each
// window keeps, per page, the physical page it shows (or none; a record
// mapped with the window), so that a resynchronisation only remaps what
// changed, and a resynchronisation of every page reads each second-level
// table once rather than walking page by page. A page that stops showing
// keeps its mapping without access (parked; see ShowPage), which the host
// changes for a fraction of the cost of a new mapping. Attached objects are
// statically placed host objects given a target address inside APP_ZI. All
// state is in static tables; nothing here runs from a static constructor.
//
// A plain host read of a paged window's page that is not shown (never paged
// in, or evicted since) faults on the host where the target's load would
// take a data abort and page it in; the handler installed with the windows
// does what the target does: it loads the address through the CPU model,
// which takes the abort into the demand pager, and lets the access run
// again once the page shows. Pointers the system keeps into a paged window
// (files read in place, bitmaps and strings in the images) therefore stay
// readable as they do on the phone. Every other fault goes to the handler
// that was installed before.
#include "OemMemMap.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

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
  UINT32* shown;    // WINDOW: per page, physical page | kShown, physical page | kParked, or 0
};

// States of a window page in its record: showing the physical page, parked
// (a mapping of the physical page without access), or neither (the
// anonymous reservation).
constexpr UINT32 kShown = 1u;
constexpr UINT32 kParked = 2u;
constexpr UINT32 kStateBits = kShown | kParked;

// Window pages parked at most, over every window.
constexpr UINT32 MEMMAP_PARKED_MAX = 8192;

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
     nullptr, -1, nullptr},
    {"CODE_WINDOW", MEMMAP_KIND_WINDOW, MMU_CODE_WINDOW_ADDR, MMU_CODE_WINDOW_SIZE, 0, nullptr, -1,
     nullptr},
    {"DATA_WINDOW", MEMMAP_KIND_WINDOW, MMU_DATA_WINDOW_ADDR,
     MMU_DATA_WINDOW_END_ADDR - MMU_DATA_WINDOW_ADDR, 0, nullptr, -1, nullptr},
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
UINT32 gShowing[MEMMAP_REGION_COUNT];  // WINDOW: its pages that show a physical page now
UINT32 gParked;                        // window pages parked now

UINT32& Showing(const MemMapRegion& r) { return gShowing[&r - gMemMapRegions]; }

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
    if (r.kind == MEMMAP_KIND_WINDOW && r.shown == nullptr) {
      // The page record is host memory of its own, not a global: the leak
      // check at the end of every test process reads all of the program's
      // globals, and the record holds no pointers.
      void* s = mmap(nullptr, (size_t)(r.size / MEMMAP_PAGE_SIZE) * sizeof(UINT32),
                     PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (s == MAP_FAILED) return FALSE;
      r.shown = static_cast<UINT32*>(s);
    }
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

// Makes page k of window r show physical page pa (known) or nothing; maps
// only when that differs from what the page shows now.
//
// A page that stops showing keeps its mapping of the memory file with no
// access (it is parked) rather than going back to the anonymous
// reservation: taking the access away is far cheaper for the host than
// replacing the mapping, and the page faults on the host all the same. A
// parked page that is to show the same physical page again only gets its
// access back. Every parked page is a mapping of its own in the host
// process, so at most MEMMAP_PARKED_MAX are parked at a time; past that a
// page that stops showing goes back to the reservation as before.
void ShowPage(MemMapRegion& r, UINT32 k, BOOL known, UINT32 pa) {
  const UINT32 cur = r.shown[k];
  if (!known && (cur & kShown) == 0) return;
  const MemMapRegion* backing = known ? SharedRegionOf(pa) : nullptr;
  const UINT32 want = backing != nullptr ? (pa | kShown) : 0u;
  if ((cur & kShown) != 0 ? cur == want : want == 0) return;
  void* at = r.host + (size_t)k * MEMMAP_PAGE_SIZE;
  UINT32 now;
  if (backing != nullptr) {
    if ((cur & kParked) != 0 && (cur & ~kStateBits) == pa &&
        mprotect(at, MEMMAP_PAGE_SIZE, PROT_READ | PROT_WRITE) == 0) {
      now = want;
    } else {
      void* p = mmap(at, MEMMAP_PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED,
                     backing->fd, (off_t)(pa - backing->targetBase));
      now = p == MAP_FAILED ? 0u : want;
    }
  } else if (gParked < MEMMAP_PARKED_MAX && mprotect(at, MEMMAP_PAGE_SIZE, PROT_NONE) == 0) {
    now = (cur & ~kStateBits) | kParked;
  } else {
    mmap(at, MEMMAP_PAGE_SIZE, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE,
         -1, 0);
    now = 0u;
  }
  if ((cur & kShown) != (now & kShown)) Showing(r) += (now & kShown) != 0 ? 1u : ~0u;
  if ((cur & kParked) != (now & kParked)) gParked += (now & kParked) != 0 ? 1u : ~0u;
  r.shown[k] = now;
  gWindowRemaps++;
}

void SyncWindowPage(MemMapRegion& r, UINT32 k) {
  UINT32 pa = 0;
  const BOOL known = ShownPage(r.targetBase + k * MEMMAP_PAGE_SIZE, &pa);
  ShowPage(r, k, known, pa);
}

// Pages [first, end) of window r, all under one first-level entry: the same
// answer for each page as ShownPage gives, with the first-level entry read
// once and a coarse second-level table read whole (a resynchronisation of
// every page walks each table once instead of once per page). Fine tables,
// and tables the physical memory cannot give as one block, are walked page
// by page.
void SyncWindowSection(MemMapRegion& r, UINT32 first, UINT32 end) {
  const UINT32 base = r.targetBase + first * MEMMAP_PAGE_SIZE;
  // No page of the window shows anything now: pages that are to show
  // nothing need no look.
  const bool noneShown = Showing(r) == 0;
  UINT32 d1 = 0;
  if ((CpuReadControl() & CPU_CTRL_M) == 0 ||
      !CpuReadPhys((CpuReadTtb() & 0xFFFFC000u) | ((base >> 20) << 2), &d1, 4) || (d1 & 3) == 0) {
    if (noneShown) return;
    for (UINT32 k = first; k < end; ++k) ShowPage(r, k, FALSE, 0);  // MMU off or no entry
    return;
  }
  if ((d1 & 3) == 2) {  // a section
    for (UINT32 k = first; k < end; ++k) {
      const UINT32 va = r.targetBase + k * MEMMAP_PAGE_SIZE;
      ShowPage(r, k, TRUE, ((d1 & 0xFFF00000u) | (va & 0x000FFFFFu)) & ~(MEMMAP_PAGE_SIZE - 1));
    }
    return;
  }
  UINT32 table[256];  // a coarse table: 256 entries of 4 KB
  if ((d1 & 3) != 1 || !CpuReadPhys(d1 & 0xFFFFFC00u, table, sizeof table)) {
    for (UINT32 k = first; k < end; ++k) SyncWindowPage(r, k);
    return;
  }
  for (UINT32 k = first; k < end; ++k) {
    const UINT32 va = r.targetBase + k * MEMMAP_PAGE_SIZE;
    const UINT32 d2 = table[(va >> 12) & 0xFF];
    if (d2 == 0 && noneShown) continue;  // a fault entry without an address
    switch (d2 & 3) {
      case 1:  // large page
        ShowPage(r, k, TRUE, ((d2 & 0xFFFF0000u) | (va & 0xFFFFu)) & ~(MEMMAP_PAGE_SIZE - 1));
        break;
      case 2:  // small page
        ShowPage(r, k, TRUE, d2 & 0xFFFFF000u);
        break;
      case 3:  // tiny pages exist only in fine tables: a translation fault
        ShowPage(r, k, FALSE, 0);
        break;
      default:  // a fault entry; a paged entry whose reference bits were cleared keeps its address
        ShowPage(r, k, (d2 & ~(MEMMAP_PAGE_SIZE - 1)) != 0 ? TRUE : FALSE,
                 d2 & ~(MEMMAP_PAGE_SIZE - 1));
        break;
    }
  }
}

void SyncWindows(bool all, uint32_t va) {
  for (MemMapRegion& r : gMemMapRegions) {
    if (r.kind != MEMMAP_KIND_WINDOW || r.host == nullptr) continue;
    if (all) {
      const UINT32 pages = r.size / MEMMAP_PAGE_SIZE;
      for (UINT32 k = 0; k < pages;) {
        // Up to the next megabyte boundary: the pages of one first-level entry.
        const UINT64 next =
            (((UINT64)r.targetBase + (UINT64)k * MEMMAP_PAGE_SIZE) | 0xFFFFFull) + 1;
        UINT64 end = (next - r.targetBase) / MEMMAP_PAGE_SIZE;
        if (end > pages) end = pages;
        SyncWindowSection(r, k, (UINT32)end);
        k = (UINT32)end;
      }
    } else if (va - r.targetBase < r.size) {
      SyncWindowPage(r, (va - r.targetBase) / MEMMAP_PAGE_SIZE);
    }
  }
}

void* PhysResolver(uint32_t pa, uint32_t len) { return OemMemMapPhysToHost(pa, len); }

// ---- Host faults in the paged windows ---------------------------------------------------------
struct sigaction gPreviousFaultAction;
bool gFaultHandlerInstalled = false;
thread_local int gWindowFaultDepth = 0;

// The paged window page of a faulting host address: TRUE with its target
// address when the address lies in the code or data window.
bool PagedWindowAddress(uintptr_t a, UINT32* pTarget, MemMapRegion** ppRegion) {
  for (int i : {MEMMAP_REGION_CODE_WINDOW, MEMMAP_REGION_DATA_WINDOW}) {
    MemMapRegion& r = gMemMapRegions[i];
    const uintptr_t base = reinterpret_cast<uintptr_t>(r.host);
    if (r.host == nullptr || a - base >= r.size) continue;
    *pTarget = r.targetBase + (UINT32)(a - base);
    *ppRegion = &r;
    return true;
  }
  return false;
}

void WindowFault(int sig, siginfo_t* info, void* context) {
  UINT32 target = 0;
  MemMapRegion* r = nullptr;
  // Not inside the fault's own page-in (a fault there is the pager's own).
  if (gWindowFaultDepth == 0 &&
      PagedWindowAddress(reinterpret_cast<uintptr_t>(info->si_addr), &target, &r)) {
    ++gWindowFaultDepth;
    UINT8 b = 0;
    const bool loaded = CpuLoad(target, &b, 1);
    --gWindowFaultDepth;
    if (loaded && (r->shown[(target - r->targetBase) / MEMMAP_PAGE_SIZE] & kShown) != 0) return;
  }
  // Someone else's fault: the handler before ours takes it, as the access
  // faults again.
  (void)sig;
  (void)context;
  sigaction(SIGSEGV, &gPreviousFaultAction, nullptr);
  gFaultHandlerInstalled = false;
}

void InstallWindowFaultHandler() {
  if (gFaultHandlerInstalled) return;
  struct sigaction a;
  std::memset(&a, 0, sizeof a);
  a.sa_sigaction = WindowFault;
  a.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&a.sa_mask);
  if (sigaction(SIGSEGV, &a, &gPreviousFaultAction) == 0) gFaultHandlerInstalled = true;
}

}  // namespace

BOOL OemMemMapInit() {
  for (MemMapRegion& r : gMemMapRegions)
    if (!Reserve(r)) return FALSE;
  _OemMmuBindTables();
  CpuSetPhysResolver(PhysResolver);
  CpuAddTlbObserver(SyncWindows);
  InstallWindowFaultHandler();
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
      return (r.shown[(target - r.targetBase) / MEMMAP_PAGE_SIZE] & kShown) != 0 ? TRUE : FALSE;
  return FALSE;
}

UINT32 OemMemMapWindowRemapCount() { return gWindowRemaps; }

BOOL OemDevCpuIsPhysicalAddr(UINT32 addr) {
  return addr >= SDRAM_START_ADDR && addr < SDRAM_END_ADDR ? TRUE : FALSE;
}
