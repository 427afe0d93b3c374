// Small-block zone: classes, big blocks given to classes, exhaustion with
// fallback to quick-fit, reclaiming a heap's blocks, reallocation within a
// class, misaligned frees.
#include <cstring>
#include <vector>

#include "MemFixture.h"

namespace {

// Exercises the zone at two levels. The OemSegMem calls address it directly, so the size passed
// picks the class, while MemAllocTraceEx adds 13 bytes to the request before choosing between zone
// and quick-fit. The exact addresses and big-block counts expected here hold only if a test starts
// with an empty zone. Faults are checked through captured reports, which a test announces with
// ExpectReports before provoking them.
const char kFile[] = "zone_test.cpp";

// Class c serves up to 64 << c bytes, so 129 goes to class 2 (256 bytes). 0xFFFF means no class
// fits.
TEST_F(MemTest, ZoneClassOfRequest) {
  const struct {
    UINT32 n;
    int cls;
  } cases[] = {{1, 0},   {64, 0},  {65, 1},  {128, 1},     {129, 2},
               {256, 2}, {257, 3}, {512, 3}, {513, 0xFFFF}};
  for (const auto& c : cases) EXPECT_EQ(_SegFindIndexbySize(c.n), c.cls) << c.n;
}

TEST_F(MemTest, BigBlockIsCutIntoBlocksOfItsClass) {
  UINT8* first = static_cast<UINT8*>(OemSegMemAlloc(HEAP_APP, 100));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(OemMemMapToTarget(first), NIMB_SEG_HEAP_START_ADDR);
  EXPECT_EQ(MemTestZoneBigBlocks(), 1);
  // A 512-byte big block holds four 128-byte blocks, handed out in ascending order; the fifth
  // request has to open the next big block.
  for (int i = 1; i < 4; ++i) {
    UINT8* p = static_cast<UINT8*>(OemSegMemAlloc(HEAP_APP, 100));
    EXPECT_EQ(p, first + 128 * i);
  }
  EXPECT_EQ(MemTestZoneBigBlocks(), 1);
  UINT8* fifth = static_cast<UINT8*>(OemSegMemAlloc(HEAP_APP, 100));
  EXPECT_EQ(fifth, first + 512);
  EXPECT_EQ(MemTestZoneBigBlocks(), 2);
  // A whole 512-byte block takes a big block and gives it back on free.
  void* whole = OemSegMemAlloc(HEAP_APP, 512);
  EXPECT_EQ(MemTestZoneBigBlocks(), 3);
  OemSegMemFree(HEAP_APP, whole, kFile, 1);
  EXPECT_EQ(MemTestZoneBigBlocks(), 2);
  EXPECT_EQ(MemTestZonePeakBigBlocks(), 3);
}

TEST_F(MemTest, FullZoneFallsBackToQuickFit) {
  std::vector<void*> blocks;
  for (int i = 0; i < SEG_BIG_BLOCK_COUNT; ++i) {
    // 499 + 13 = 512, the largest request the zone still takes; each one uses up a whole big
    // block.
    void* p = MemAllocTraceEx(HEAP_APP, 499, kFile, 1);
    ASSERT_TRUE(InZone(p)) << i;
    blocks.push_back(p);
  }
  void* p = MemAllocTraceEx(HEAP_APP, 499, kFile, 2);
  EXPECT_TRUE(InQuickFit(p));
  // No big block is left for another class either.
  void* q = MemAllocTraceEx(HEAP_APP, 10, kFile, 3);
  EXPECT_TRUE(InQuickFit(q));
  // Freeing a 512-byte block releases its big block to every class, so the 10-byte request (23
  // with overhead, class 0) now starts at that same address.
  MemFreeTraceEx(HEAP_APP, blocks[17], kFile, 4);
  void* r = MemAllocTraceEx(HEAP_APP, 10, kFile, 5);
  EXPECT_EQ(static_cast<UINT8*>(r), static_cast<UINT8*>(blocks[17]));
  EXPECT_TRUE(HeapConsistent());
}

TEST_F(MemTest, ClassesKeepTheirBigBlocks) {
  std::vector<void*> small;
  // Eight 64-byte blocks fill exactly one big block.
  for (int i = 0; i < 8; ++i) small.push_back(OemSegMemAlloc(HEAP_APP, 30));
  for (void* p : small) OemSegMemFree(HEAP_APP, p, kFile, 1);
  // The emptied big block stays with class 0: a 200-byte block takes a new one.
  void* mid = OemSegMemAlloc(HEAP_APP, 200);
  EXPECT_EQ(static_cast<UINT8*>(mid), static_cast<UINT8*>(small[0]) + 512);
  EXPECT_EQ(MemTestZoneBigBlocks(), 2);
}

TEST_F(MemTest, ReallocWithinAClassKeepsTheAddress) {
  UINT8* p = static_cast<UINT8*>(OemSegMemAlloc(HEAP_APP, 100));
  memset(p, 0x42, 100);
  EXPECT_EQ(OemSegMemReAlloc(HEAP_APP, p, 120, kFile, 1), p);
  // Shrinking does not move the block either, although 10 bytes alone would be class 0. Only 130
  // bytes, beyond the 128 of class 1, forces a copy.
  EXPECT_EQ(OemSegMemReAlloc(HEAP_APP, p, 10, kFile, 2), p);
  UINT8* q = static_cast<UINT8*>(OemSegMemReAlloc(HEAP_APP, p, 130, kFile, 3));
  ASSERT_NE(q, p);
  EXPECT_EQ(OemSegMemGetSizeByAddr(q), 256u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(q[i], 0x42);
  EXPECT_FALSE(OemSegIsAllocatedMem(p));
  EXPECT_TRUE(OemSegIsAllocatedMem(q));
}

TEST_F(MemTest, MisalignedFreeIsReportedAndFreesNothing) {
  capture::ExpectReports(ASSERTION_ASSERT, "(memoffset & 0x3F) == 0");
  capture::ExpectReports(ASSERTION_REQUIRE, "FALSE");
  UINT8* p = static_cast<UINT8*>(OemSegMemAlloc(HEAP_APP, 100));
  OemSegMemFree(HEAP_APP, p + 32, kFile, 1);
  auto reports = ReportsWith("which is not 64-byte aligned");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].expression, "(memoffset & 0x3F) == 0");
  EXPECT_TRUE(OemSegIsAllocatedMem(p));
  // The second unit of a 128-byte block is no block either.
  OemSegMemFree(HEAP_APP, p + 64, kFile, 2);
  EXPECT_TRUE(OemSegIsAllocatedMem(p));
  EXPECT_EQ(capture::Reports().size(), 2u);
}

TEST_F(MemTest, CleaningAHeapSalvagesOnlyItsBlocks) {
  static const UINT32 starts[2] = {0x83901000u, 0x85900000u};
  static const UINT32 sizes[2] = {0x1000000u, 0x1000000u};
  MemCreateParams params = {starts, sizes, 2};
  ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, &params));
  _SysSetDebugLevel(1);
  void* keep0 = MemAllocTraceEx(HEAP_APP, 20, kFile, 1);
  void* keep1 = MemAllocTraceEx(HEAP_APP, 300, kFile, 2);
  // With overhead these are 53, 153 and 253 bytes, all small enough for the zone, where they lie
  // among heap 0's two blocks.
  for (int i = 0; i < 3; ++i) MemAllocTraceEx(HEAP_KERNEL_NONCACHEABLE, 40 + 100 * i, kFile, 3);
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 5);
  EXPECT_TRUE(MemDispatch(3, 1, 0, nullptr));
  int salvaged = 0;
  for (const auto& l : capture::DebugLinesOf(MID_EXCEPTION))
    if (l.message.find("Salvaged heap 1 leak at 0x87d") != std::string::npos) ++salvaged;
  EXPECT_EQ(salvaged, 3);
  std::vector<void*> live;
  // The lambda captures nothing so that it converts to a plain function pointer; the vector
  // travels through ctx.
  MemTestLeakWalk(
      [](const MemLiveBlock* b, void* ctx) {
        static_cast<std::vector<void*>*>(ctx)->push_back(b->pMem);
        return TRUE;
      },
      &live);
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0], keep0);
  EXPECT_EQ(live[1], keep1);
}

TEST_F(MemTest, FreedZoneBlockCarriesTheFreeingSite) {
  capture::ExpectReports(ASSERTION_REQUIRE, "FALSE");
  _SysSetDebugLevel(1);
  char* p = static_cast<char*>(OemSegMemAlloc(HEAP_APP, 64));
  // 54 characters long; the report keeps only the last 31, after "...".
  const char* longName = "a_rather_long_directory_name/with/a_long_file_name.cpp";
  OemSegMemFree(HEAP_APP, p, longName, 12);
  OemSegMemFree(HEAP_APP, p, "again.cpp", 13);
  auto reports = ReportsWith("Memory is being freed twice");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].message.find(
                "Previously Freed at file ..._name/with/a_long_file_name.cpp, line 00000012"),
            std::string::npos)
      << reports[0].message;
}

}  // namespace
