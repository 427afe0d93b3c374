// Tests of the memory map with the MMU on: every region's place and kind,
// the physical memory the CPU model sees (windows excluded), the windows'
// host pages following the page tables, the virtual-heap page map with its
// maintenance, a missing TLB invalidation returning stale data, the domain
// access counting, the MMU bracket and the clearing of the protected
// region.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "MemMgr.h"
#include "MmuPaging.h"
#include "OemDevCpu.h"
#include "OemMmu.h"
#include "PlatformTask.h"
#include "cpu/CpuModel.h"

namespace {

constexpr UINT32 kVheap = NIMB_VIRTUAL_HEAP_START_ADDR;
constexpr UINT32 kPage = 4096;

class MemMapMmu : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    ASSERT_TRUE(OemDevCpuBootMmu());
    capture::Reset();
  }
  void Run(const std::function<void()>& body) {
    RunInKernel([&] {
      StartTestMainTask();
      body();
    });
  }
};

// Pages of the platform heap with known contents, by target address: the
// page-aligned part of a heap block (heap memory outside blocks is not the
// test's to write).
struct HeapPages {
  void* block;
  UINT32 first;
  explicit HeapPages(int count) {
    block = MemAlloc((UINT32)(count + 1) * kPage);
    first = (OemMemMapToTarget(block) + kPage - 1) & ~(kPage - 1);
  }
  ~HeapPages() { MemFree(block); }
  UINT32 Page(int i, UINT8 fill) const {
    const UINT32 t = first + (UINT32)i * kPage;
    std::memset(OemMemMapToHost(t), fill, kPage);
    return t;
  }
};

// One line of the process's memory map: host range, file offset, path.
struct HostMapping {
  uintptr_t start, end;
  unsigned long long offset;
  std::string path;
  char perms[5];  // "rw-s", "---p", ...
};

std::vector<HostMapping> HostMappings() {
  std::vector<HostMapping> out;
  FILE* f = std::fopen("/proc/self/maps", "r");
  if (f == nullptr) return out;
  char line[512];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    HostMapping m{};
    int pathAt = 0;
    if (std::sscanf(line, "%lx-%lx %4s %llx %*s %*s %n", &m.start, &m.end, m.perms, &m.offset,
                    &pathAt) < 4)
      continue;
    m.path = line + pathAt;
    while (!m.path.empty() && (m.path.back() == '\n' || m.path.back() == ' ')) m.path.pop_back();
    out.push_back(m);
  }
  std::fclose(f);
  return out;
}

// Access of the host mapping that holds a host page, "" when none does.
std::string AccessOf(const std::vector<HostMapping>& maps, const void* host) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(host);
  for (const HostMapping& m : maps)
    if (a >= m.start && a < m.end) return m.perms;
  return "";
}

// "NAME+offset" of the memory file a host page is mapped onto (the shared
// regions' memfds are named after the regions), else "not a region's file".
std::string MappedOnto(const std::vector<HostMapping>& maps, const void* host) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(host);
  for (const HostMapping& m : maps) {
    if (a < m.start || a >= m.end) continue;
    const size_t at = m.path.find("memfd:");
    if (at == std::string::npos) return "not a region's file";
    std::string name = m.path.substr(at + 6);
    const size_t space = name.find(' ');
    if (space != std::string::npos) name.resize(space);
    return name + "+" + std::to_string(m.offset + (a - m.start));
  }
  return "no mapping";
}

}  // namespace

TEST_F(MemMapMmu, RegionsHaveTheirPlaceKindAndHostMemory) {
  Run([] {
    const struct {
      OemMemMapRegion region;
      UINT32 base, size;
      OemMemMapKind kind;
    } rows[] = {
        {MEMMAP_REGION_NIMB_HEAP, 0x83900000u, 0x4400000u, MEMMAP_KIND_SHARED},
        {MEMMAP_REGION_NIMB_SEG_HEAP, 0x87D00000u, 0x2E1000u, MEMMAP_KIND_RAM},
        {MEMMAP_REGION_APP_ZI, 0x81C00000u, 0xC00000u, MEMMAP_KIND_ATTACH},
        {MEMMAP_REGION_BOARD, 0x80000000u, 0x100000u, MEMMAP_KIND_RAM},
        {MEMMAP_REGION_MAIN_APP, 0x80100000u, 0xE00000u, MEMMAP_KIND_NONE},
        {MEMMAP_REGION_CODE_PAGING_BUFFER, 0x80F00000u, 0x400000u, MEMMAP_KIND_SHARED},
        {MEMMAP_REGION_RSRC_PAGING_BUFFER, 0x81300000u, 0x400000u, MEMMAP_KIND_SHARED},
        {MEMMAP_REGION_PROTECTED_ZI, 0x81700000u, 0x300000u, MEMMAP_KIND_RAM},
        {MEMMAP_REGION_VIRTUAL_HEAP, 0x0D000000u, 0x2000000u, MEMMAP_KIND_WINDOW},
        {MEMMAP_REGION_CODE_WINDOW, 0x8C000000u, 0x2280000u, MEMMAP_KIND_WINDOW},
        {MEMMAP_REGION_DATA_WINDOW, 0xEFB00000u, 0xA900000u, MEMMAP_KIND_WINDOW},
    };
    static_assert(std::size(rows) == MEMMAP_REGION_COUNT);
    for (const auto& r : rows) {
      const char* name = OemMemMapName(r.region);
      EXPECT_EQ(OemMemMapTargetBase(r.region), r.base) << name;
      EXPECT_EQ(OemMemMapSize(r.region), r.size) << name;
      EXPECT_EQ(OemMemMapKindOf(r.region), r.kind) << name;
      EXPECT_EQ(OemMemMapRegionOf(r.base + r.size - 1), r.region) << name;
      UINT8* host = static_cast<UINT8*>(OemMemMapHostBase(r.region));
      const bool hasMemory = r.kind != MEMMAP_KIND_ATTACH && r.kind != MEMMAP_KIND_NONE;
      EXPECT_EQ(host != nullptr, hasMemory) << name;
      if (!hasMemory) {
        EXPECT_EQ(OemMemMapToHost(r.base + r.size - 16), nullptr) << name;
        EXPECT_EQ(OemMemMapPhysToHost(r.base + r.size - 16, 4), nullptr) << name;
        continue;
      }
      EXPECT_EQ(OemMemMapToHost(r.base + 0x10), host + 0x10) << name;
      EXPECT_EQ(OemMemMapToTarget(host + r.size - 1), r.base + r.size - 1) << name;
      // The CPU model reaches memory regions, never the windows.
      const bool physical = r.kind != MEMMAP_KIND_WINDOW;
      EXPECT_EQ(OemMemMapPhysToHost(r.base, 4) != nullptr, physical) << name;
      if (physical) {
        EXPECT_EQ(OemMemMapPhysToHost(r.base + r.size - 4, 4), host + r.size - 4) << name;
        EXPECT_EQ(OemMemMapPhysToHost(r.base + r.size - 4, 8), nullptr) << name;
      }
    }
    EXPECT_EQ(OemMemMapRegionOf(0x88000000u), MEMMAP_REGION_COUNT);
    // The protected region holds the tables at their addresses.
    EXPECT_EQ(OemMemMapToTarget(gMMUL2CodePageTable), 0x81700000u);
    EXPECT_EQ(OemMemMapToTarget(gMMUL2DataPageTable), 0x8170C000u);
    EXPECT_EQ(OemMemMapToTarget(gVirtualHeapL2PageTable), 0x81736400u);
    EXPECT_EQ(OemMemMapToTarget(gL2CodePageTableQueue), 0x8173E400u);
    EXPECT_EQ(OemMemMapToTarget(gL2DataPageTableQueue), 0x8173F400u);
    // Identity-mapped memory reads the same through the MMU as directly.
    UINT32 word = 0;
    *static_cast<UINT32*>(OemMemMapToHost(0x81760000u)) = 0x12345678u;
    ASSERT_TRUE(CpuLoad32(0x81760000u, &word));
    EXPECT_EQ(word, 0x12345678u);
  });
}

TEST_F(MemMapMmu, VirtualHeapPageMapEndsWithItsMaintenance) {
  Run([] {
    HeapPages heap(1);
    const UINT32 pa = heap.Page(0, 0x5A);
    const UINT32 va = kVheap + 0x123000;
    CpuOpLogClear();
    _OemDevCpuMapVirtualHeap(va, pa);
    const UINT32 index = (va - kVheap) >> 12;
    EXPECT_EQ(gVirtualHeapL2PageTable[index], pa | 0xFFA);
    // Drain, clean the entry's line, invalidate the page's TLB entry.
    const auto log = CpuOpLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].op, CPU_OP_DRAIN_WRITE_BUFFER);
    EXPECT_EQ(log[1].op, CPU_OP_CLEAN_D_LINE);
    EXPECT_EQ(log[1].a, (MMU_L2_VHEAP_TABLE_ADDR + index * 4) & ~31u);
    EXPECT_EQ(log[2].op, CPU_OP_INVALIDATE_TLB_MVA);
    EXPECT_EQ(log[2].a, va);
    UINT32 phys = 0;
    ASSERT_TRUE(_OemDevCpuGetPhyAddr(va + 0x10, &phys));
    EXPECT_EQ(phys, pa);  // the page base, without the attribute bits
    // Through the MMU and through the window's host memory alike.
    UINT8 b = 0;
    ASSERT_TRUE(CpuLoad(va + 7, &b, 1));
    EXPECT_EQ(b, 0x5A);
    EXPECT_TRUE(OemMemMapWindowPageMapped(va));
    UINT8* host = static_cast<UINT8*>(OemMemMapToHost(va));
    EXPECT_EQ(host[100], 0x5A);
    host[100] = 0x77;  // the window shows the heap page itself
    EXPECT_EQ(static_cast<UINT8*>(OemMemMapToHost(pa))[100], 0x77);
    // Unmapped: no physical page, the host page goes, and an access faults.
    _OemDevCpuUnmapVirtualHeap(va);
    EXPECT_EQ(gVirtualHeapL2PageTable[index], 0u);
    EXPECT_FALSE(_OemDevCpuGetPhyAddr(va, &phys));
    EXPECT_FALSE(OemMemMapWindowPageMapped(va));
    EXPECT_FALSE(CpuLoad(va, &b, 1));
    EXPECT_EQ(ReadMMU_FaultStatus() & 0xF, 7u);
    EXPECT_EQ(ReadMMU_FaultAddress(), va);
    // Outside the window nothing is written.
    capture::ExpectReports(ASSERTION_REQUIRE, "vAddr in the virtual-heap window");
    _OemDevCpuMapVirtualHeap(kVheap + NIMB_VIRTUAL_HEAP_SIZE, pa);
    _OemDevCpuMapVirtualHeap(kVheap - kPage, pa);
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 2u);
  });
}

TEST_F(MemMapMmu, LeavingOutTheTlbInvalidateReturnsStaleData) {
  Run([] {
    HeapPages heap(2);
    const UINT32 a = heap.Page(0, 0xAA);
    const UINT32 b = heap.Page(1, 0xBB);
    const UINT32 va = kVheap;
    _OemDevCpuMapVirtualHeap(va, a);
    UINT8 got = 0;
    ASSERT_TRUE(CpuLoad(va, &got, 1));
    EXPECT_EQ(got, 0xAA);
    // A page-table change without the maintenance: the TLB keeps the old
    // translation, and so does the window's host page.
    gVirtualHeapL2PageTable[0] = b | 0xFFA;
    ASSERT_TRUE(CpuLoad(va, &got, 1));
    EXPECT_EQ(got, 0xAA);
    EXPECT_EQ(static_cast<UINT8*>(OemMemMapToHost(va))[0], 0xAA);
    // The same change through the service, which ends with the maintenance.
    _OemDevCpuMapVirtualHeap(va, b);
    ASSERT_TRUE(CpuLoad(va, &got, 1));
    EXPECT_EQ(got, 0xBB);
    EXPECT_EQ(static_cast<UINT8*>(OemMemMapToHost(va))[0], 0xBB);
    // Each step of the maintenance matters for the TLB: without the
    // invalidation the clean and drain alone leave the old page.
    gVirtualHeapL2PageTable[0] = a | 0xFFA;
    OemDevCpuDrainWriteBuffer();
    OemDevCpuCleanDCacheByMVA(MMU_L2_VHEAP_TABLE_ADDR, 4);
    ASSERT_TRUE(CpuLoad(va, &got, 1));
    EXPECT_EQ(got, 0xBB);
    OemDevCpuInvalidateUTLBByMVA(va);
    ASSERT_TRUE(CpuLoad(va, &got, 1));
    EXPECT_EQ(got, 0xAA);
    _OemDevCpuUnmapVirtualHeap(va);
  });
}

TEST_F(MemMapMmu, DomainAccessNestsAndRestoresToClient) {
  Run([] {
    auto bits = [](UINT32 d) { return (OemDevCpuGetDomainAccess() >> (2 * d)) & 3; };
    EXPECT_EQ(bits(2), 1u);  // client after boot
    _DevCpuEnableDomainAccess(2);
    _DevCpuEnableDomainAccess(2);
    EXPECT_EQ(bits(2), 3u);
    _DevCpuRestoreDomainAccess(2);
    EXPECT_EQ(bits(2), 3u);  // still opened once
    _DevCpuRestoreDomainAccess(2);
    EXPECT_EQ(bits(2), 1u);
    EXPECT_EQ(OemDevCpuGetDomainAccess(), 0xD555u);  // nothing else moved
    // A domain number of 16 or more is reported and touches nothing.
    capture::ExpectReports(ASSERTION_ASSERT, "domain < DEV_CPU_DOMAIN_MAX");
    _DevCpuEnableDomainAccess(16);
    _DevCpuRestoreDomainAccess(31);
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 2u);
    EXPECT_EQ(OemDevCpuGetDomainAccess(), 0xD555u);
    // A restore without an enable is reported, leaves the bits, and does not
    // keep the next enable from opening the domain.
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    _DevCpuRestoreDomainAccess(4);
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
    EXPECT_EQ(bits(4), 1u);
    EXPECT_EQ(gpMmuDomainEnableCount[4], 0);
    _DevCpuEnableDomainAccess(4);
    EXPECT_EQ(bits(4), 3u);
    _DevCpuRestoreDomainAccess(4);
    EXPECT_EQ(bits(4), 1u);
  });
}

TEST_F(MemMapMmu, MmuBracketTurnsTranslationOffAndBack) {
  Run([] {
    const UINT32 before = ReadMMU_ControlReg();
    CpuOpLogClear();
    OemDevCpuEnableMMU();
    EXPECT_EQ(MMURegBackup, before);
    EXPECT_EQ(ReadMMU_ControlReg() & (CPU_CTRL_M | CPU_CTRL_C | CPU_CTRL_I), 0u);
    EXPECT_GE(CpuOpCount(CPU_OP_TEST_CLEAN_D), 1u);
    // The flat physical view: a physical address reads as itself.
    UINT32 word = 0;
    *static_cast<UINT32*>(OemMemMapToHost(0x81760000u)) = 0xFEEDu;
    ASSERT_TRUE(CpuLoad32(0x81760000u, &word));
    EXPECT_EQ(word, 0xFEEDu);
    OemDevCpuDisableMMU();
    EXPECT_EQ(ReadMMU_ControlReg(), before);
    EXPECT_EQ(CpuOpCount(CPU_OP_INVALIDATE_I_ALL), 1u);
    EXPECT_EQ(CpuOpCount(CPU_OP_INVALIDATE_D_ALL), 1u);
    EXPECT_EQ(CpuOpCount(CPU_OP_INVALIDATE_TLB_ALL), 1u);
    EXPECT_EQ(OemDevCpuCreateZISwapPage(&word), &word);
    EXPECT_EQ(OemDevCpuMmuInitZISwap(nullptr), nullptr);
  });
}

// The clearing gives the region's pages back to the host rather than
// writing zeros over them: afterwards every byte reads zero and none of the
// region's pages is resident until it is written again.
TEST_F(MemMapMmu, RamInitClearsTheProtectedRegion) {
  Run([] {
    UINT8* p = static_cast<UINT8*>(OemMemMapHostBase(MEMMAP_REGION_PROTECTED_ZI));
    std::memset(p, 0x42, 16);
    p[PROTECTED_ZI_SIZE / 2 + 5] = 0x42;
    p[PROTECTED_ZI_SIZE - 1] = 0x42;
    OemDevCpuRamInit();
    std::vector<unsigned char> resident(PROTECTED_ZI_SIZE / kPage);
    ASSERT_EQ(mincore(p, PROTECTED_ZI_SIZE, resident.data()), 0);
    EXPECT_EQ(
        std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }), 0);
    EXPECT_EQ(std::count(p, p + PROTECTED_ZI_SIZE, 0), std::ptrdiff_t(PROTECTED_ZI_SIZE));
    p[kPage] = 7;  // the region is usable again at once
    EXPECT_EQ(p[kPage], 7);
  });
}

// A whole resynchronisation (TLB invalidated, MMU switched) reads each
// table once for a megabyte of window; every page must still show what the
// walk of its own address says: a section, small and large pages, a fault
// entry that keeps its page (paged out of the TLB's view), an entry that
// is none of those, a fine table, a missing first-level entry, a table the
// physical memory does not hold, pages outside the shared regions, and the
// MMU off. Every page of the three windows is compared with a walk of its
// own, and only pages that change are remapped.
TEST_F(MemMapMmu, WindowsShowWhatEachPagesWalkSaysForEveryKindOfEntry) {
  Run([] {
    constexpr UINT32 kHeapMb = 0x83A00000u;  // a megabyte of the platform heap (SHARED)
    constexpr UINT32 kCode = MMU_CODE_WINDOW_ADDR;
    constexpr UINT32 kData = MMU_DATA_WINDOW_ADDR;
    UINT32* l1 = static_cast<UINT32*>(OemMemMapToHost(CPU_BOARD_TTB_ADDR));
    ASSERT_NE(l1, nullptr);
    // The virtual heap's coarse table: one entry of each kind.
    HeapPages heap(1);
    UINT32* vh = gVirtualHeapL2PageTable;
    vh[0] = heap.Page(0, 0x5C) | 0xFFA;                 // small page in the heap
    vh[1] = (kHeapMb + 0x10000u) | 0xFF5;               // large page (64 KB) in the heap
    vh[2] = (kHeapMb + 0x3000u) | 0xFF3;                // tiny in a coarse table: a fault
    vh[3] = (kHeapMb + 0x5000u) | 0xAA8;                // fault entry that keeps its page
    vh[4] = PROTECTED_ZI_FREE_ADDR | 0xFFA;             // small page outside the shared regions
    vh[5] = SDRAM_RESOURCE_PAGING_BUFFER_ADDR | 0xAAA;  // a paging buffer slot
    vh[6] = 0xA8;                                       // fault entry without an address
    // The code window: a section, no entry, a fine table, an unreachable table.
    const UINT32 fineTable = (PROTECTED_ZI_FREE_ADDR + 0x1000u) & ~0xFFFu;
    UINT32* fine = static_cast<UINT32*>(OemMemMapToHost(fineTable));
    ASSERT_NE(fine, nullptr);
    fine[(0x2000u >> 10)] = (kHeapMb + 0x7000u) | 0xFFA;   // small page through a fine table
    fine[(0x3000u >> 10)] = (kHeapMb + 0x8000u) | 0x33;    // tiny page: below the host's page
    l1[(kCode >> 20) + 0] = kHeapMb | 0xC0E;               // section onto the heap
    l1[(kCode >> 20) + 1] = 0;                             // no entry
    l1[(kCode >> 20) + 2] = fineTable | 0x13;              // fine table
    l1[(kCode >> 20) + 3] = 0x90000000u | 0x11;            // coarse table nowhere in memory
    l1[(kCode >> 20) + 4] = SDRAM_START_ADDR | 0xC0E;      // section outside the shared regions
    gMMUL2DataPageTable[7] = (kHeapMb + 0x9000u) | 0xAAA;  // a page of the data window
    // The physical page the walk of va says the window shows, 0 for none.
    const auto shownByWalk = [](UINT32 va) -> UINT32 {
      CpuWalk w;
      CpuWalkTables(va, &w);
      UINT32 pa = 0;
      if (w.kind == CPU_MAP_SECTION || w.kind == CPU_MAP_LARGE || w.kind == CPU_MAP_SMALL)
        pa = w.pa & ~(kPage - 1);
      else if (w.kind == CPU_MAP_FAULT && w.hasL2 && (w.l2Descriptor & 3) == 0)
        pa = w.l2Descriptor & ~(kPage - 1);
      return pa != 0 && OemMemMapKindOf(OemMemMapRegionOf(pa)) == MEMMAP_KIND_SHARED ? pa : 0;
    };
    const auto compareAll = [&](const char* when) {
      const std::vector<HostMapping> maps = HostMappings();
      int mapped = 0, differ = 0;
      for (OemMemMapRegion r :
           {MEMMAP_REGION_VIRTUAL_HEAP, MEMMAP_REGION_CODE_WINDOW, MEMMAP_REGION_DATA_WINDOW})
        for (UINT32 off = 0; off < OemMemMapSize(r); off += kPage) {
          const UINT32 va = OemMemMapTargetBase(r) + off;
          const bool is = OemMemMapWindowPageMapped(va) != FALSE;
          const UINT32 pa = shownByWalk(va);
          mapped += is ? 1 : 0;
          // A shown page must be the host mapping of exactly that page of
          // the shared region's memory file.
          std::string onto = "nothing";
          if (is) onto = MappedOnto(maps, OemMemMapToHost(va));
          std::string want = "nothing";
          if (pa != 0) {
            const OemMemMapRegion backing = OemMemMapRegionOf(pa);
            want = std::string(OemMemMapName(backing)) + "+" +
                   std::to_string(pa - OemMemMapTargetBase(backing));
          }
          if (onto != want && ++differ <= 5)
            ADD_FAILURE() << when << ": page " << std::hex << va << " shows " << onto
                          << ", the walk says " << want;
        }
      return mapped;
    };
    const UINT32 remapsBefore = OemMemMapWindowRemapCount();
    CpuInvalidateTlb();
    // 256 section pages, the small page of the fine table, 5 heap pages.
    EXPECT_EQ(compareAll("TLB invalidated"), 256 + 1 + 5);
    EXPECT_EQ(OemMemMapWindowRemapCount() - remapsBefore, 262u);
    for (UINT32 va : {kVheap, kVheap + kPage, kVheap + 3 * kPage, kVheap + 5 * kPage,
                      kCode + 0x80000u, kCode + 0x202000u, kData + 7 * kPage})
      EXPECT_TRUE(OemMemMapWindowPageMapped(va)) << std::hex << va;
    for (UINT32 va : {kVheap + 2 * kPage, kVheap + 4 * kPage, kVheap + 6 * kPage, kCode + 0x100000u,
                      kCode + 0x203000u, kCode + 0x300000u, kCode + 0x400000u})
      EXPECT_FALSE(OemMemMapWindowPageMapped(va)) << std::hex << va;
    // The host page shows the heap's page itself.
    EXPECT_EQ(static_cast<UINT8*>(OemMemMapToHost(kVheap + 0x42))[0], 0x5C);
    // Nothing changed: a second resynchronisation remaps nothing.
    CpuInvalidateTlb();
    EXPECT_EQ(OemMemMapWindowRemapCount() - remapsBefore, 262u);
    // MMU off: no page shows anything; on again: the same pages as before.
    const UINT32 control = CpuReadControl();
    CpuWriteControl(control & ~CPU_CTRL_M);
    EXPECT_EQ(compareAll("MMU off"), 0);
    CpuWriteControl(control);
    EXPECT_EQ(compareAll("MMU on again"), 262);
    EXPECT_EQ(OemMemMapWindowRemapCount() - remapsBefore, 3 * 262u);
  });
}

// A page that stops showing has no access on the host, whether it keeps
// its mapping without access or, with more pages hidden than are ever kept
// that way, goes back to the reservation; showing again, onto the page it
// showed before or onto another, maps exactly the page its walk says. The
// code window as 34 sections onto the platform heap: 8704 pages.
TEST_F(MemMapMmu, PagesThatStopShowingHaveNoAccessAndShowAnyPageAgain) {
  Run([] {
    constexpr UINT32 kHeapMb = 0x83A00000u;  // 34 MB of the platform heap from here (SHARED)
    constexpr UINT32 kCode = MMU_CODE_WINDOW_ADDR;
    constexpr UINT32 kSections = MMU_CODE_WINDOW_SIZE >> 20;
    static_assert(kSections % 2 == 0 && kSections * 256 > 8192);
    UINT32* l1 = static_cast<UINT32*>(OemMemMapToHost(CPU_BOARD_TTB_ADDR));
    ASSERT_NE(l1, nullptr);
    const auto mapSections = [&](UINT32 swap) {
      for (UINT32 i = 0; i < kSections; ++i)
        l1[(kCode >> 20) + i] = (kHeapMb + ((i ^ swap) << 20)) | 0xC0E;
    };
    // Every page of the sections shows page `pa` of the heap's memory file
    // with read and write access (swap as above), or no page shows and none
    // is accessible.
    const auto check = [&](const char* when, bool shown, UINT32 swap) {
      const std::vector<HostMapping> maps = HostMappings();
      int differ = 0;
      for (UINT32 off = 0; off < kSections << 20; off += kPage) {
        const UINT32 va = kCode + off;
        void* host = OemMemMapToHost(va);
        const std::string access = AccessOf(maps, host);
        std::string got = OemMemMapWindowPageMapped(va) ? "shown " : "hidden ";
        std::string want = shown ? "shown " : "hidden ";
        if (shown) {
          const UINT32 pa = kHeapMb + (((off >> 20) ^ swap) << 20) + (off & 0xFFFFFu);
          got += MappedOnto(maps, host) + " " + access.substr(0, 2);
          want += "NIMB_HEAP+" + std::to_string(pa - NIMB_HEAP_START_ADDR) + " rw";
          if (got == want && (off & 0xFFFFFu) == 0)
            (void)*static_cast<volatile UINT8*>(host);  // readable indeed
        } else {
          got += access.empty() || access[0] == 'r' ? "readable" : "no access";
          want += "no access";
        }
        if (got != want && ++differ <= 5)
          ADD_FAILURE() << when << ": page " << std::hex << va << " is " << got << ", not " << want;
      }
    };
    const UINT32 control = CpuReadControl();
    mapSections(0);
    CpuInvalidateTlb();
    check("shown", true, 0);
    CpuWriteControl(control & ~CPU_CTRL_M);
    check("MMU off", false, 0);
    // Each section onto its neighbour's megabyte: every page shows another page.
    mapSections(1);
    CpuWriteControl(control);
    check("shown elsewhere", true, 1);
    // Off and on with the tables unchanged: the same pages again.
    CpuWriteControl(control & ~CPU_CTRL_M);
    check("MMU off again", false, 1);
    CpuWriteControl(control);
    check("shown again", true, 1);
  });
}

// A plain host read of a paged window's page that does not show (never
// paged in, or evicted since) takes the data abort the target's load would
// take: the platform's abort vector pages it in and the read completes
// with the page's bytes. Pointers kept into the window stay readable
// across an eviction, as they do on the phone.
UINT32 gWindowPage = 0;  // the physical page the vector maps
int gWindowAborts = 0;   // aborts the vector took

CpuAbortResult PageIn(CpuAbortFrame* frame) {
  ++gWindowAborts;
  const UINT32 va = frame->faultAddress & ~(kPage - 1);
  gMMUL2DataPageTable[(va - MMU_DATA_WINDOW_ADDR) / kPage] = gWindowPage | 0xAAA;
  CpuInvalidateTlb();
  return CPU_ABORT_RETRY;
}

TEST_F(MemMapMmu, AHostReadOfAPageNotShownInAPagedWindowPagesItIn) {
  Run([] {
    HeapPages heap(1);
    gWindowPage = heap.Page(0, 0x6B);
    gWindowAborts = 0;
    CpuSetAbortVector(CPU_ABORT_DATA, PageIn);
    const UINT32 va = MMU_DATA_WINDOW_ADDR + 9 * kPage;
    CpuInvalidateTlb();
    ASSERT_FALSE(OemMemMapWindowPageMapped(va));
    volatile const UINT8* p = static_cast<const UINT8*>(OemMemMapToHost(va + 0x123));
    EXPECT_EQ(p[0], 0x6B);
    EXPECT_EQ(gWindowAborts, 1);
    EXPECT_TRUE(OemMemMapWindowPageMapped(va));
    EXPECT_EQ(p[1], 0x6B);  // present now: no abort
    EXPECT_EQ(gWindowAborts, 1);
    // Evicted (the pager's fault entry without an address), then read again
    // through the pointer kept.
    gMMUL2DataPageTable[9] = 0;
    CpuInvalidateTlb();
    ASSERT_FALSE(OemMemMapWindowPageMapped(va));
    EXPECT_EQ(p[2], 0x6B);
    EXPECT_EQ(gWindowAborts, 2);
    gMMUL2DataPageTable[9] = 0;
    CpuInvalidateTlb();
    CpuSetAbortVector(CPU_ABORT_DATA, nullptr);
  });
}

// A host fault outside the paged windows (here a virtual-heap page no
// allocation maps) is not the windows' to take: the handler installed
// before takes it and the process ends; under the address sanitizer its
// handler reports the SEGV, without it the signal's default action ends
// the process.
TEST_F(MemMapMmu, AHostFaultOutsideThePagedWindowsIsNotTakenUp) {
#if defined(__SANITIZE_ADDRESS__)
  const auto ended = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; };
  const char* const report = "SEGV";
#else
  const auto ended = testing::KilledBySignal(SIGSEGV);
  const char* const report = "";
#endif
  EXPECT_EXIT(
      {
        volatile const UINT8* p = static_cast<const UINT8*>(OemMemMapToHost(kVheap + 77 * kPage));
        (void)p[0];
      },
      ended, report);
}

TEST(MemMapPhysical, IdentityMappedSdramRange) {
  const struct {
    UINT32 addr;
    BOOL physical;
  } cases[] = {
      {0x87FFFFFFu, TRUE}, {0x80000000u, TRUE}, {0x88000000u, FALSE}, {0x7FFFFFFFu, FALSE}};
  for (const auto& c : cases)
    EXPECT_EQ(OemDevCpuIsPhysicalAddr(c.addr), c.physical) << std::hex << c.addr;
}
