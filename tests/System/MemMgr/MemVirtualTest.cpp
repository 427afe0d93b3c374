// Tests of the virtual heap over the MMU's page map: regions placed at the
// first free chunks, data that crosses pages and chunks read back through
// ordinary pointers and through the MMU, the backing blocks' layout,
// growing and shrinking in place, growth into a used chunk refused with the
// region unchanged, reservations, releases, and failures that leave no
// chunk mapped behind them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Capture.h"
#include "Harness.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "MmuPaging.h"
#include "OemMmu.h"
#include "PlatformTask.h"
#include "cpu/CpuModel.h"

namespace {

constexpr UINT32 kChunk = MEM_VIRTUAL_CHUNK_SIZE;
constexpr UINT32 kWindow = NIMB_VIRTUAL_HEAP_START_ADDR;
constexpr UINT32 kAll = 512 * kChunk;

class VirtualHeap : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    ASSERT_TRUE(OemDevCpuBootMmu());
  }
  void Run(const std::function<void()>& body) {
    RunInKernel([&] {
      StartTestMainTask();
      body();
    });
  }
};

UINT32 Target(ULONG p) { return OemMemMapToTarget(reinterpret_cast<void*>(p)); }
UINT8* Ptr(ULONG p) { return reinterpret_cast<UINT8*>(p); }
int UsedChunks() {
  int n = 0;
  for (const auto& c : gMemVirtualChunkTable) n += c.bUsed ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(VirtualHeap, TwoAllocationsOf128KbStartAtTheWindowAndCarryDataAcrossPages) {
  Run([] {
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll);
    const ULONG a = MemVirtualAlloc(128 * 1024);
    const ULONG b = MemVirtualAlloc(128 * 1024);
    TASK_ASSERT(ASSERT_NE(a, 0u));
    TASK_ASSERT(ASSERT_NE(b, 0u));
    EXPECT_EQ(Target(a), 0x0D000000u);
    EXPECT_EQ(Target(b), 0x0D020000u);
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll - 4 * kChunk);
    EXPECT_EQ(UsedChunks(), 4);
    // A pattern over the whole of a: every page and both chunks.
    for (UINT32 i = 0; i < 128 * 1024; ++i) Ptr(a)[i] = (UINT8)(i * 7 + i / 4096);
    for (UINT32 i = 0; i < 128 * 1024; ++i) ASSERT_EQ(Ptr(a)[i], (UINT8)(i * 7 + i / 4096)) << i;
    // The same bytes through the MMU, across a page and across the chunks.
    for (UINT32 at : {4090u, 65530u, 8190u}) {
      UINT8 got[12];
      TASK_ASSERT(ASSERT_TRUE(CpuLoad(kWindow + at, got, sizeof got)));
      EXPECT_EQ(0, std::memcmp(got, Ptr(a) + at, sizeof got)) << at;
    }
    // b is separate memory.
    std::memset(Ptr(b), 0x3C, 128 * 1024);
    EXPECT_EQ(Ptr(a)[0], 0);
    EXPECT_EQ(Ptr(a)[128 * 1024 - 1], (UINT8)((128 * 1024 - 1) * 7 + 31));
    EXPECT_TRUE(MemVirtualFree(a));
    EXPECT_TRUE(MemVirtualFree(b));
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll);
    EXPECT_EQ(UsedChunks(), 0);
    // The pages left the window with the regions.
    EXPECT_FALSE(OemMemMapWindowPageMapped(kWindow));
    UINT8 x;
    EXPECT_FALSE(CpuLoad(kWindow + 0x20000, &x, 1));
  });
}

TEST_F(VirtualHeap, EachChunkIsAPageAlignedPartOfAFilledHeapBlockWithItsHeader) {
  Run([] {
    const ULONG p = MemVirtualAlloc(1);
    TASK_ASSERT(ASSERT_NE(p, 0u));
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll - kChunk);
    UINT32 phys = 0;
    TASK_ASSERT(ASSERT_TRUE(_OemDevCpuGetPhyAddr(kWindow, &phys)));
    EXPECT_EQ(phys % 4096, 0u);
    // The 16 pages map consecutive physical pages.
    for (UINT32 k = 1; k < 16; ++k) {
      UINT32 pk = 0;
      ASSERT_TRUE(_OemDevCpuGetPhyAddr(kWindow + k * 4096, &pk));
      EXPECT_EQ(pk, phys + k * 4096) << k;
      EXPECT_EQ(gVirtualHeapL2PageTable[k], (phys + k * 4096) | 0xFFA) << k;
    }
    // The word before the data holds its offset in the block; the block
    // starts with the header; the data were filled with 0xDD.
    const UINT8* data = static_cast<const UINT8*>(OemMemMapToHost(phys));
    UINT32 offset = 0;
    std::memcpy(&offset, data - 4, 4);
    EXPECT_GE(offset, 16u);
    EXPECT_LE(offset, 4112u);
    const UINT32 start = phys - offset;
    EXPECT_EQ((start + 16 + 4095) & ~4095u, phys);  // the first page boundary 16 bytes in
    const auto* h = static_cast<const MemVirtualChunkInfo*>(OemMemMapToHost(start));
    EXPECT_EQ(h->magicCode, 0xCAFECAFEu);
    EXPECT_EQ(h->size, kChunk);
    EXPECT_EQ(h->totalSize, kChunk);
    EXPECT_EQ(MemGetVirtualChunkHeader(Ptr(p) + 0x5000), h);
    EXPECT_EQ(Ptr(p)[0], 0xDD);
    EXPECT_EQ(Ptr(p)[kChunk - 1], 0xDD);
    EXPECT_TRUE(MemVirtualFree(p));
  });
}

TEST_F(VirtualHeap, ReallocGrowsAndShrinksInPlace) {
  Run([] {
    const ULONG p = MemVirtualAlloc(kChunk);
    TASK_ASSERT(ASSERT_NE(p, 0u));
    Ptr(p)[100] = 0x42;
    EXPECT_EQ(MemVirtualRealloc(p, 200 * 1024), p);
    EXPECT_EQ(UsedChunks(), 4);
    EXPECT_EQ(MemGetVirtualChunkHeader(Ptr(p))->totalSize, 4 * kChunk);
    EXPECT_EQ(Ptr(p)[100], 0x42);
    Ptr(p)[4 * kChunk - 1] = 0x24;  // the new chunks are there
    EXPECT_EQ(MemVirtualRealloc(p, 70 * 1024), p);
    EXPECT_EQ(UsedChunks(), 2);
    EXPECT_EQ(MemGetVirtualChunkHeader(Ptr(p))->totalSize, 2 * kChunk);
    EXPECT_FALSE(OemMemMapWindowPageMapped(kWindow + 2 * kChunk));
    EXPECT_EQ(Ptr(p)[100], 0x42);
    EXPECT_TRUE(MemVirtualFree(p));
    EXPECT_EQ(UsedChunks(), 0);
  });
}

TEST_F(VirtualHeap, GrowthIntoAUsedChunkIsRefusedAndTheRegionKeepsItsLength) {
  Run([] {
    capture::ExpectReports(ASSERTION_REQUIRE, "gMemVirtualChunkTable[index].bUsed == FALSE");
    const ULONG a = MemVirtualAlloc(kChunk);
    const ULONG b = MemVirtualAlloc(kChunk);  // 0x0D010000, a's next chunk
    TASK_ASSERT(ASSERT_EQ(Target(b), kWindow + kChunk));
    const UINT32 available = MemVirtualGetAvailableSize();
    EXPECT_EQ(MemVirtualRealloc(a, 2 * kChunk), 0u);
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
    EXPECT_EQ(MemGetVirtualChunkHeader(Ptr(a))->totalSize, kChunk);
    EXPECT_EQ(MemVirtualGetAvailableSize(), available);
    // A region whose growth fails after some chunks were added gives them back.
    const ULONG c = MemVirtualAlloc(kChunk);  // 0x0D020000
    const ULONG d =
        MemVirtualReserveEx(reinterpret_cast<ULONG>(OemMemMapToHost(kWindow + 5 * kChunk)), kChunk);
    TASK_ASSERT(ASSERT_NE(d, 0u));
    const ULONG e = MemVirtualAllocEx(d, kChunk);  // 0x0D050000 used
    TASK_ASSERT(ASSERT_EQ(e, d));
    EXPECT_EQ(MemVirtualRealloc(c, 4 * kChunk), 0u);  // chunks 3, 4 added, 5 used
    EXPECT_FALSE(gMemVirtualChunkTable[3].bUsed);
    EXPECT_FALSE(gMemVirtualChunkTable[4].bUsed);
    EXPECT_FALSE(OemMemMapWindowPageMapped(kWindow + 3 * kChunk));
    EXPECT_EQ(MemGetVirtualChunkHeader(Ptr(c))->totalSize, kChunk);
    for (ULONG r : {a, b, c, e}) EXPECT_TRUE(MemVirtualFree(r));
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll);
  });
}

TEST_F(VirtualHeap, ReservationsAreKeptFromPlainAllocationsUntilFreed) {
  Run([] {
    const ULONG r = MemVirtualReserve(3 * kChunk);
    EXPECT_EQ(Target(r), kWindow);
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll - 3 * kChunk);
    // A plain allocation goes past the reservation.
    const ULONG p = MemVirtualAlloc(kChunk);
    EXPECT_EQ(Target(p), kWindow + 3 * kChunk);
    // Reserving there again fails; allocating at the reservation works.
    EXPECT_EQ(MemVirtualReserveEx(r, kChunk), 0u);
    EXPECT_EQ(MemVirtualAllocEx(r, 3 * kChunk), r);
    std::memset(Ptr(r), 0x11, 3 * kChunk);
    EXPECT_TRUE(MemVirtualFree(r));
    EXPECT_FALSE(gMemVirtualChunkTable[0].bReserved);
    EXPECT_TRUE(MemVirtualFree(p));
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll);
    // Nothing below one chunk, nothing larger than the window.
    EXPECT_EQ(MemVirtualReserve(kChunk - 1), 0u);
    EXPECT_EQ(MemVirtualReserve(kAll + kChunk), 0u);
  });
}

TEST_F(VirtualHeap, BadArgumentsAreReportedAndChangeNothing) {
  Run([] {
    capture::ExpectReports(ASSERTION_REQUIRE);
    int local = 0;
    EXPECT_EQ(MemVirtualReserveEx(reinterpret_cast<ULONG>(&local), kChunk), 0u);
    EXPECT_EQ(MemVirtualAllocEx(0, kChunk), 0u);
    EXPECT_EQ(MemVirtualAllocEx(reinterpret_cast<ULONG>(OemMemMapToHost(kWindow)), 100), 0u);
    EXPECT_EQ(MemVirtualAlloc(kAll + 1), 0u);
    EXPECT_FALSE(MemVirtualFree(reinterpret_cast<ULONG>(OemMemMapToHost(kWindow))));
    EXPECT_EQ(MemVirtualRealloc(reinterpret_cast<ULONG>(OemMemMapToHost(kWindow)), kChunk), 0u);
    EXPECT_GE(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 5u);
    const auto re = capture::ReportsOfKind(ASSERTION_REQUIRE);
    EXPECT_EQ(re[0].expression,
              "(int)pMem>=NIMB_VIRTUAL_HEAP_START_ADDR && "
              "(int)pMem<NIMB_VIRTUAL_HEAP_START_ADDR+NIMB_VIRTUAL_HEAP_SIZE");
    EXPECT_EQ(re[1].expression, "pMem != NULL");
    EXPECT_EQ(re[2].expression, "!(size&0xFFFF)");
    EXPECT_EQ(re[3].expression, "pVirtualStartAddr != NULL");
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll);
    EXPECT_EQ(UsedChunks(), 0);
  });
}

TEST_F(VirtualHeap, AnAllocationThatRunsOutOfHeapLeavesNoChunkMapped) {
  Run([] {
    capture::ExpectReports(ASSERTION_REQUIRE);
    // The third chunk's backing block cannot be had.
    MemTestFailAllocation(3);
    EXPECT_EQ(MemVirtualAlloc(4 * kChunk), 0u);
    MemTestFailAllocation(0);
    EXPECT_EQ(UsedChunks(), 0);
    for (UINT32 k = 0; k < 4 * 16; ++k) EXPECT_EQ(gVirtualHeapL2PageTable[k], 0u) << k;
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll);
    // And the window works afterwards.
    const ULONG p = MemVirtualAlloc(4 * kChunk);
    EXPECT_EQ(Target(p), kWindow);
    EXPECT_TRUE(MemVirtualFree(p));
  });
}

// An allocation at a start whose chunks a region already maps is refused:
// the region keeps its pages and data, and no backing block is left behind
// (the end-of-test heap check counts them). The region here grew into a
// reservation, so the reservation's own allocation is one of the cases.
TEST_F(VirtualHeap, AllocationOverMappedChunksIsRefusedAndTheRegionKeepsItsData) {
  Run([] {
    capture::ExpectReports(ASSERTION_REQUIRE, "gMemVirtualChunkTable[index].bUsed == FALSE");
    const ULONG a = MemVirtualAlloc(kChunk);
    const ULONG r = MemVirtualReserve(kChunk);
    TASK_ASSERT(ASSERT_NE(a, 0u));
    TASK_ASSERT(ASSERT_EQ(Target(r), kWindow + kChunk));
    TASK_ASSERT(ASSERT_EQ(MemVirtualRealloc(a, 2 * kChunk), a));
    for (UINT32 i = 0; i < 2 * kChunk; ++i) Ptr(a)[i] = (UINT8)(i * 13 + i / kChunk);
    const struct {
      ULONG start;
      UINT32 size;
    } kCases[] = {
        {r, kChunk},      // the reservation the region grew into
        {a, kChunk},      // the region's own start
        {a, 3 * kChunk},  // the region and a free chunk behind it
        {r, 2 * kChunk},  // the region's second chunk and the next one
    };
    for (const auto& c : kCases) {
      EXPECT_EQ(MemVirtualAllocEx(c.start, c.size), 0u) << Target(c.start) << " " << c.size;
      EXPECT_EQ(UsedChunks(), 2);
      EXPECT_FALSE(gMemVirtualChunkTable[2].bUsed);
      bool same = true;
      for (UINT32 i = 0; i < 2 * kChunk && same; ++i)
        same = Ptr(a)[i] == (UINT8)(i * 13 + i / kChunk);
      EXPECT_TRUE(same) << Target(c.start);
    }
    EXPECT_EQ(MemGetVirtualChunkHeader(Ptr(a))->totalSize, 2 * kChunk);
    EXPECT_TRUE(MemVirtualFree(a));
    EXPECT_EQ(UsedChunks(), 0);
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll);
  });
}

// Sizes that pass the window's end, up to the largest a 32-bit size can
// say, are refused: the region keeps its chunks, its length and its data
// (a size near 4 GB once rounded to no chunk at all and released the
// whole region, header included).
TEST_F(VirtualHeap, ReallocPastTheWindowIsRefusedAndTheRegionStays) {
  Run([] {
    capture::ExpectReports(ASSERTION_REQUIRE, "first + newCount <= MEM_VIRTUAL_CHUNK_COUNT");
    const ULONG before = MemVirtualAlloc(kChunk);  // the region starts at chunk 1
    const ULONG a = MemVirtualAlloc(2 * kChunk);
    TASK_ASSERT(ASSERT_EQ(Target(a), kWindow + kChunk));
    for (UINT32 i = 0; i < 2 * kChunk; ++i) Ptr(a)[i] = (UINT8)(i * 5 + i / 4096);
    for (UINT32 size :
         {0xFFFFFFFFu, 0xFFFFF001u, 0xFFFF0001u, 0x80000000u, kAll, 511 * kChunk + 1}) {
      EXPECT_EQ(MemVirtualRealloc(a, size), 0u) << std::hex << size;
      EXPECT_EQ(UsedChunks(), 3) << std::hex << size;
      const MemVirtualChunkInfo* h = MemGetVirtualChunkHeader(Ptr(a));
      TASK_ASSERT(ASSERT_NE(h, nullptr));
      EXPECT_EQ(h->totalSize, 2 * kChunk) << std::hex << size;
      bool same = true;
      for (UINT32 i = 0; i < 2 * kChunk && same; ++i) same = Ptr(a)[i] == (UINT8)(i * 5 + i / 4096);
      EXPECT_TRUE(same) << std::hex << size;
    }
    // The largest length that still fits ends at the window's last chunk.
    EXPECT_EQ(MemVirtualRealloc(a, 511 * kChunk), a);
    EXPECT_EQ(UsedChunks(), 512);
    EXPECT_TRUE(MemVirtualFree(a));
    EXPECT_TRUE(MemVirtualFree(before));
    EXPECT_EQ(MemVirtualGetAvailableSize(), kAll);
  });
}
