// Tests of the memory map with the MMU on: every region's place and kind,
// the physical memory the CPU model sees (windows excluded), the windows'
// host pages following the page tables, the virtual-heap page map with its
// maintenance, a missing TLB invalidation returning stale data, the domain
// access counting, the MMU bracket and the clearing of the protected
// region.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <functional>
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

TEST(MemMapPhysical, IdentityMappedSdramRange) {
  const struct {
    UINT32 addr;
    BOOL physical;
  } cases[] = {
      {0x87FFFFFFu, TRUE}, {0x80000000u, TRUE}, {0x88000000u, FALSE}, {0x7FFFFFFFu, FALSE}};
  for (const auto& c : cases)
    EXPECT_EQ(OemDevCpuIsPhysicalAddr(c.addr), c.physical) << std::hex << c.addr;
}
