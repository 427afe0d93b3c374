// Quick-fit heap: bins and chunk sizes, carving of large blocks, joining of
// freed neighbours, reallocation in place and by copy, free top memory given
// back to the host, statistics.
#include <cstring>
#include <vector>

#include "MemFixture.h"
#include "board/BoardPower.h"

namespace {

const char kFile[] = "qf_test.cpp";

TEST(MemQuickFitBins, LengthToBin) {
  // Six bins per doubling from 48 up; the last bin, 149, takes every length
  // from 44 << 24 on.
  const struct {
    UINT32 len;
    int bin;
  } cases[] = {{24, 0},           {28, 1},          {47, 5},          {48, 6},
               {56, 7},           {95, 11},         {96, 12},         {191, 17},
               {192, 18},         {383, 23},        {384, 24},        {MEM_APP_HEAP_SIZE, 128},
               {738197503, 148},  {738197504, 149}, {805306367, 149}, {805306368, 149},
               {0xFFFFFFF0u, 149}};
  for (const auto& c : cases) EXPECT_EQ(SizeToBin(c.len), c.bin) << c.len;
}

TEST(MemQuickFitBins, RequestToChunkLength) {
  // Requests gain the 8 bytes of head and tag and round to 16 so user
  // pointers keep the host's allocation alignment; 32 bytes at least.
  const struct {
    UINT32 req;
    UINT32 len;
  } cases[] = {{1, 32}, {17, 32}, {24, 32}, {25, 48}, {513, 528}, {0x80000, 0x80010}};
  for (const auto& c : cases) EXPECT_EQ(RequestToSize(c.req), c.len) << c.req;
}

TEST_F(MemTest, FreedNeighboursJoinBackIntoOneChunk) {
  void* a = MemAllocTraceEx(HEAP_APP, 1000, kFile, 1);
  void* b = MemAllocTraceEx(HEAP_APP, 2000, kFile, 2);
  void* c = MemAllocTraceEx(HEAP_APP, 3000, kFile, 3);
  void* d = MemAllocTraceEx(HEAP_APP, 4000, kFile, 4);
  EXPECT_EQ(static_cast<UINT8*>(b) - static_cast<UINT8*>(a), (long)RequestToSize(1013));
  EXPECT_EQ(Heap().MemStat.qf.availableChunkCount, 1u);
  // Only a join with the chunk behind counts as a consolidation.
  const UINT32 consol = Heap().MemStat.qf.consolCount;
  MemFreeTraceEx(HEAP_APP, b, kFile, 5);  // hole between a and c
  EXPECT_EQ(Heap().MemStat.qf.availableChunkCount, 2u);
  EXPECT_EQ(Heap().MemStat.qf.consolCount, consol);
  MemFreeTraceEx(HEAP_APP, c, kFile, 6);  // joins with b's hole in front of it
  EXPECT_EQ(Heap().MemStat.qf.availableChunkCount, 2u);
  EXPECT_EQ(Heap().MemStat.qf.consolCount, consol);
  MemFreeTraceEx(HEAP_APP, a, kFile, 7);  // takes in the hole behind it
  EXPECT_EQ(Heap().MemStat.qf.availableChunkCount, 2u);
  EXPECT_EQ(Heap().MemStat.qf.consolCount, consol + 1);
  MemFreeTraceEx(HEAP_APP, d, kFile, 8);  // joins the hole in front and the rest behind
  EXPECT_EQ(Heap().MemStat.qf.availableChunkCount, 1u);
  EXPECT_EQ(Heap().MemStat.qf.consolCount, consol + 2);
  EXPECT_EQ(Heap().MemStat.currentlyAllocatedMemSize, 0u);
  EXPECT_EQ(OemMemGetAvailableSizeEx(HEAP_APP), MEM_APP_HEAP_SIZE);
  EXPECT_EQ(_MemGetFragLevel(HEAP_APP), 0u);
  EXPECT_TRUE(HeapConsistent());
  // The freeing site stays in the free chunk's head.
  const MallocChunk* whole = reinterpret_cast<const MallocChunk*>(HeapStart());
  EXPECT_STREQ(_MemFileNameOf(whole->szFileName), kFile);
  EXPECT_EQ(whole->nLine, 8u);
}

TEST_F(MemTest, FreedBlockIsReusedFirstFit) {
  void* a = MemAllocTraceEx(HEAP_APP, 5000, kFile, 1);
  void* guard = MemAllocTraceEx(HEAP_APP, 600, kFile, 2);
  MemFreeTraceEx(HEAP_APP, a, kFile, 3);
  void* b = MemAllocTraceEx(HEAP_APP, 5000, kFile, 4);
  EXPECT_EQ(a, b);
  (void)guard;
  EXPECT_TRUE(HeapConsistent());
}

TEST_F(MemTest, GrowingIntoAFreeNeighbourKeepsTheAddress) {
  UINT8* a = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 1000, kFile, 1));
  void* b = MemAllocTraceEx(HEAP_APP, 1000, kFile, 2);
  void* c = MemAllocTraceEx(HEAP_APP, 1000, kFile, 3);
  memset(a, 0x33, 1000);
  MemFreeTraceEx(HEAP_APP, b, kFile, 4);
  UINT8* g = static_cast<UINT8*>(MemReAllocTraceEx(HEAP_APP, a, 1900, kFile, 5));
  EXPECT_EQ(g, a);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(g[i], 0x33);
  EXPECT_EQ(Heap().MemStat.reallocCount, 1u);
  EXPECT_EQ(Heap().MemStat.reallocWithCopyCount, 0u);
  // Blocked by c: growing further moves the block and copies it.
  UINT8* m = static_cast<UINT8*>(MemReAllocTraceEx(HEAP_APP, g, 8000, kFile, 6));
  EXPECT_NE(m, g);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(m[i], 0x33);
  EXPECT_EQ(Heap().MemStat.reallocWithCopyCount, 1u);
  (void)c;
  EXPECT_TRUE(HeapConsistent());
}

TEST_F(MemTest, FailedGrowthLeavesTheBlockAllocatedAndUnchanged) {
  void* top = MemAllocTraceEx(HEAP_APP, 40 << 20, kFile, 1);
  ASSERT_NE(top, nullptr);
  UINT8* a = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 1000, kFile, 2));
  void* b = MemAllocTraceEx(HEAP_APP, 1000, kFile, 3);
  memset(a, 0x77, 1000);
  EXPECT_EQ(MemReAllocTraceEx(HEAP_APP, a, 30 << 20, kFile, 4), nullptr);
  EXPECT_EQ(_MemGetAllocSize(a), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a[i], 0x77);
  EXPECT_TRUE(HeapConsistent());
  MemFreeTraceEx(HEAP_APP, a, kFile, 5);
  EXPECT_TRUE(capture::Reports().empty()) << AllReports();
  (void)b;
}

TEST_F(MemTest, ShrinkingInPlaceReturnsTheTail) {
  UINT8* a = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 20000, kFile, 1));
  void* b = MemAllocTraceEx(HEAP_APP, 1000, kFile, 2);
  UINT32 before = Heap().MemStat.currentlyAllocatedMemSize;
  UINT8* s = static_cast<UINT8*>(MemReAllocTraceEx(HEAP_APP, a, 2000, kFile, 3));
  EXPECT_EQ(s, a);
  EXPECT_EQ(Heap().MemStat.currentlyAllocatedMemSize,
            before - (RequestToSize(20013) - RequestToSize(2013)));
  (void)b;
  EXPECT_TRUE(HeapConsistent());
}

TEST_F(MemTest, StatisticsFollowAllocationsAndFrees) {
  const MemStat& st = Heap().MemStat;
  void* a = MemAllocTraceEx(HEAP_APP, 1000, kFile, 1);
  void* b = MemAllocTraceEx(HEAP_APP, 3000, kFile, 2);
  EXPECT_EQ(st.allocCount, 2u);
  EXPECT_EQ(st.currentlyAllocatedMemSize, RequestToSize(1013) + RequestToSize(3013));
  EXPECT_EQ(st.maxUsedMemSize, st.currentlyAllocatedMemSize);
  MemFreeTraceEx(HEAP_APP, a, kFile, 3);
  EXPECT_EQ(st.freeCount, 1u);
  EXPECT_EQ(st.currentlyAllocatedMemSize, RequestToSize(3013));
  EXPECT_EQ(st.maxUsedMemSize, RequestToSize(1013) + RequestToSize(3013));
  EXPECT_EQ(st.totalFreedMemSize, RequestToSize(1013));
  (void)b;
}

TEST_F(MemTest, FragmentationLevelOfSplitFreeSpace) {
  // One free run of 1 MB and 1 MB more of scattered free chunks: 50 %.
  std::vector<void*> keep;
  void* run = MemAllocTraceEx(HEAP_APP, (1 << 20) - 13 - 8, kFile, 1);
  keep.push_back(MemAllocTraceEx(HEAP_APP, 1000, kFile, 2));
  std::vector<void*> scattered;
  for (int i = 0; i < 64; ++i) {
    scattered.push_back(MemAllocTraceEx(HEAP_APP, 16384 - 13 - 8, kFile, 3));
    keep.push_back(MemAllocTraceEx(HEAP_APP, 1000, kFile, 4));
  }
  // Fill the rest of the heap so only the chunks freed below are free.
  UINT32 rest = Heap().MemStat.totalHeapSize - Heap().MemStat.currentlyAllocatedMemSize;
  keep.push_back(MemAllocTraceEx(HEAP_APP, rest - 13 - 8, kFile, 5));
  ASSERT_EQ(Heap().MemStat.currentlyAllocatedMemSize, Heap().MemStat.totalHeapSize);
  EXPECT_EQ(_MemGetFragLevel(HEAP_APP), 0u);  // full: "Memory is full"
  MemFreeTraceEx(HEAP_APP, run, kFile, 6);
  for (void* p : scattered) MemFreeTraceEx(HEAP_APP, p, kFile, 7);
  EXPECT_EQ(_MemGetFragLevel(HEAP_APP), 50u);
  EXPECT_TRUE(HeapConsistent());
}

TEST_F(MemTest, CorruptedChunkIsFoundByTheConsistencyWalk) {
  capture::ExpectReports(
      ASSERTION_REQUIRE,
      "! (((UINT)pszbak > (UINT)endaddr) || (sz != *pszbak) || (sz < MINSIZE) || (*pszbak < "
      "MINSIZE) || (sz > (max+MINSIZE)) || (*pszbak > (max+MINSIZE)) )");
  UINT8* a = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 1000, kFile, 1));
  ASSERT_TRUE(HeapConsistent());
  UINT32 bad = 0x12345;
  memcpy(a - 16, &bad, 4);  // overwrite the chunk's length word
  EXPECT_FALSE(HeapConsistent());
  EXPECT_FALSE(capture::ReportsOfKind(ASSERTION_REQUIRE).empty());
}

TEST_F(MemTest, BrokenGuardFailsTheCheck) {
  UINT8* a = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 1000, kFile, 1));
  UINT8* z = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 10, kFile, 2));
  ASSERT_TRUE(HeapConsistent());
  z[10] = 0;
  EXPECT_FALSE(HeapConsistent());
  z[10] = 0xE1;
  a[1000] = 0;
  EXPECT_FALSE(HeapConsistent());
}

// Setting a heap up services the hardware watchdog once per 4 MB and once
// more; the largest-free-run walk once per 10000 chunks.
TEST_F(MemTest, HeapSetUpAndLongWalksKickTheWatchdog) {
  static const UINT32 starts[1] = {0x83901000u};
  static const UINT32 sizes[1] = {0x1000000u};  // 16 MB
  MemCreateParams params = {starts, sizes, 1};
  UINT32 before = BoardWatchdogKickCount();
  ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, &params));
  EXPECT_EQ(BoardWatchdogKickCount() - before, 5u);
  std::vector<void*> blocks;
  for (int i = 0; i < 25000; ++i) blocks.push_back(MemAllocTraceEx(HEAP_APP, 520, kFile, i));
  ASSERT_NE(blocks.back(), nullptr);
  before = BoardWatchdogKickCount();
  EXPECT_GT(OemMemGetAvailableSizeEx(HEAP_APP), 0u);
  EXPECT_EQ(BoardWatchdogKickCount() - before, 2u);  // 25001 chunks
  for (void* b : blocks) MemFreeTraceMultiHeap(b, kFile, 1);
}

// The bins' zeroing allocation: count * size + 1 bytes from the bins, also
// for a size the zone would serve; zero count or size, or more than the
// heap holds, is NULL with its line on the exception channel.
TEST_F(MemTest, BinCallocIsZeroedFromTheBinsOrRefused) {
  _SysSetDebugLevel(1);
  UINT8* p = static_cast<UINT8*>(_OemMemCalloc(HEAP_APP, 10, 10));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(InQuickFit(p));
  EXPECT_GE(ChunkLen(p + 12), RequestToSize(101));
  for (int i = 0; i < 101; ++i) ASSERT_EQ(p[i], 0) << i;
  OemMemFree(HEAP_APP, p, kFile, 1);
  const struct {
    UINT32 count, size;
  } refused[] = {{0, 10}, {10, 0}, {Heap().MemStat.totalHeapSize, 2}};
  for (const auto& c : refused) {
    capture::Reset();
    EXPECT_EQ(_OemMemCalloc(HEAP_APP, c.count, c.size), nullptr) << c.count << "x" << c.size;
    bool logged = false;
    for (const auto& l : capture::DebugLinesOf(MID_EXCEPTION))
      logged |= l.message.find("OemMemCalloc: Zero size alloc or memory full - size") == 0;
    EXPECT_TRUE(logged) << c.count << "x" << c.size;
  }
  EXPECT_TRUE(HeapConsistent());
}

TEST_F(MemTest, SecondHeapIsIndependent) {
  capture::ExpectReports(capture::kAnyKind, "Invalid Heap Range");
  static const UINT32 starts[2] = {0x83901000u, 0x85900000u};
  static const UINT32 sizes[2] = {0x1000000u, 0x1000001u};  // bit 0 is cleared
  MemCreateParams params = {starts, sizes, 2};
  ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, &params));
  EXPECT_EQ(Heap(1).MemStat.totalHeapSize, 0x1000000u);
  void* a = MemAllocTraceEx(HEAP_KERNEL_NONCACHEABLE, 3000, kFile, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(_MemIsHeapAddr(a), 1);
  EXPECT_EQ(OemMemMapToTarget(static_cast<UINT8*>(a) - 16), 0x85900000u);
  MemFreeTraceMultiHeap(a, kFile, 2);
  EXPECT_EQ(Heap(1).MemStat.currentlyAllocatedMemSize, 0u);
  // A block of heap 1 is not a block of heap 0.
  void* b = MemAllocTraceEx(HEAP_KERNEL_NONCACHEABLE, 3000, kFile, 3);
  MemFreeTraceEx(HEAP_APP, b, kFile, 4);
  EXPECT_EQ(ReportsWith("Invalid Heap Range").size(), 1u);
  EXPECT_EQ(Heap(1).MemStat.allocCount, 2u);
  EXPECT_EQ(Heap(1).MemStat.freeCount, 1u);
}

}  // namespace

namespace {

TEST_F(MemTest, SlowSearchJoinsNeighboursThatWereNotJoinedAtFree) {
  UINT8* a = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 1000, kFile, 1));
  void* b = MemAllocTraceEx(HEAP_APP, 1000, kFile, 2);
  void* c = MemAllocTraceEx(HEAP_APP, 1000, kFile, 3);
  void* e = MemAllocTraceEx(HEAP_APP, 3000, kFile, 4);
  void* f = MemAllocTraceEx(HEAP_APP, 1000, kFile, 5);
  UINT32 rest = Heap().MemStat.totalHeapSize - Heap().MemStat.currentlyAllocatedMemSize;
  void* fill = MemAllocTraceEx(HEAP_APP, rest - 21, kFile, 6);  // the rest, exactly
  ASSERT_NE(fill, nullptr);
  MemFreeTraceEx(HEAP_APP, e, kFile, 7);
  MemFreeTraceEx(HEAP_APP, a, kFile, 8);
  // b cannot grow in place (c follows): it moves into e's chunk and its old
  // chunk is freed without joining its free neighbour a.
  void* moved = MemReAllocTraceEx(HEAP_APP, b, 2000, kFile, 9);
  EXPECT_EQ(moved, e);
  UINT32 consol = Heap().MemStat.qf.consolCount;
  // No free chunk fits 2000 bytes; a and b's old chunk together do.
  void* x = MemAllocTraceEx(HEAP_APP, 2000, kFile, 10);
  EXPECT_EQ(x, a);
  EXPECT_GT(Heap().MemStat.qf.consolCount, consol);
  EXPECT_TRUE(HeapConsistent());
  (void)c;
  (void)f;
}

// Memory freed at the top goes back to the host once enough heap operations
// have paid for it: the pages given back read as zero when the heap hands
// them out again, the ones kept still hold what was written.
TEST_F(MemTest, FreeTopIsGivenBackToTheHostAsOperationsAllow) {
  const UINT32 kBig = 512u << 10;
  const UINT32 kPagesPerPair = 2;  // an allocation and a free
  struct Case {
    const char* name;
    UINT32 pairs;    // allocation and free pairs before the big block
    UINT32 givenKb;  // about the kilobytes given back (0: none)
  } cases[] = {
      {"too few operations", 1000, 0},
      {"enough for 96 KB", 24 * QF_TRIM_OPS_PER_PAGE / kPagesPerPair, 96},
      {"enough for all of it", 128 * QF_TRIM_OPS_PER_PAGE / kPagesPerPair, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
    UINT32 trims = _OemMemTrimCount();
    // The pairs reuse a hole below a guard block, away from the top.
    void* hole = MemAllocTraceEx(HEAP_APP, 600, kFile, 1);
    void* guard = MemAllocTraceEx(HEAP_APP, 600, kFile, 1);
    MemFreeTraceEx(HEAP_APP, hole, kFile, 2);
    for (UINT32 i = 0; i < c.pairs; ++i)
      MemFreeTraceEx(HEAP_APP, MemAllocTraceEx(HEAP_APP, 600, kFile, 1), kFile, 2);
    UINT8* p = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, kBig, kFile, 3));
    ASSERT_NE(p, nullptr);
    memset(p, 0xAB, kBig);
    MemFreeTraceEx(HEAP_APP, p, kFile, 4);
    EXPECT_EQ(_OemMemTrimCount() - trims, c.givenKb != 0 ? 1u : 0u);
    EXPECT_TRUE(HeapConsistent());
    UINT8* q = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, kBig, kFile, 5));
    ASSERT_EQ(q, p);
    // 0xAB, then one zero run (the pages given back: the highest the
    // operations paid for; the block's last page also holds the top chunk's
    // head and stays), then 0xAB again.
    UINT32 i = 0;
    while (i < kBig && q[i] == 0xAB) ++i;
    UINT32 zeroStart = i;
    while (i < kBig && q[i] == 0) ++i;
    UINT32 zero = i - zeroStart;
    for (; i < kBig; ++i) ASSERT_EQ(q[i], 0xAB) << i;
    EXPECT_NEAR(zero / 1024.0, (double)c.givenKb, 8.0);
    MemFreeTraceEx(HEAP_APP, q, kFile, 6);
    MemFreeTraceEx(HEAP_APP, guard, kFile, 6);
  }
}

}  // namespace
