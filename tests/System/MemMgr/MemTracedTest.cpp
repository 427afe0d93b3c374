// Traced allocation: block layout, routing between zone and quick-fit, zero
// sizes, calloc overflow, overrun and double-free reports, the out-of-memory
// notification, kernel-aligned blocks, the allocation operators, the
// container allocator and the test hooks.
#include <cstring>
#include <string>
#include <vector>

#include "MemFixture.h"

namespace {

// Separate names for the allocating and the freeing site let a test tell which of the two a report
// quotes.
const char kAllocFile[] = "alloc_site.cpp";
const char kFreeFile[] = "free_site.cpp";

TEST_F(MemTest, TracedHeaderLayoutIsByteExact) {
  UINT8* p = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 100, kAllocFile, 43));
  ASSERT_NE(p, nullptr);
  UINT32 ref = _MemFileNameRef(kAllocFile);
  const UINT8 expected[13] = {(UINT8)ref,
                              (UINT8)(ref >> 8),
                              (UINT8)(ref >> 16),
                              (UINT8)(ref >> 24),  // file reference
                              42,
                              0,
                              0,
                              0,  // line, bit 0 cleared
                              113,
                              0,
                              0,
                              0,  // 100 + 13
                              0};
  EXPECT_EQ(0, memcmp(p - 12, expected, 12));
  // The guard byte directly follows the user bytes; the overrun tests below overwrite it.
  EXPECT_EQ(p[100], 0xE1);
  EXPECT_STREQ(_MemFileNameOf(ref), kAllocFile);
  EXPECT_EQ(_MemGetAllocSize(p), 100u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % MEM_USER_ALIGNMENT, 0u);
  // The quick-fit chunk head: length word 16 bytes before the user pointer.
  UINT8* q = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 600, kAllocFile, 7));
  // 600 + 13 = 613 is more than the largest zone class of 512, so the block comes from quick-fit.
  // Its 4-byte length word sits in front of the 12-byte trace header, hence the offset of 16.
  ASSERT_TRUE(InQuickFit(q));
  UINT32 head;
  memcpy(&head, q - 16, 4);
  EXPECT_EQ(head, RequestToSize(613) | 1u);  // in use
  UINT32 tag;
  // The last 4 bytes of the chunk repeat its length, without the in-use bit that the head carries.
  memcpy(&tag, q - 16 + RequestToSize(613) - 4, 4);
  EXPECT_EQ(tag, RequestToSize(613));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % MEM_USER_ALIGNMENT, 0u);
}

struct RouteCase {
  size_t n;
  bool zone;
  // Compared only when zone is true; the quick-fit cases leave it 0.
  UINT32 classSize;  // zone class of the block
};

class MemRouteTest : public MemTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(MemRouteTest, RequestLandsInZoneOrQuickFit) {
  const RouteCase& c = GetParam();
  void* p = MemAllocTraceEx(HEAP_APP, c.n, kAllocFile, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(InZone(p), c.zone);
  EXPECT_EQ(InQuickFit(p), !c.zone);
  if (c.zone) {
    // A zone block starts at its trace header, 12 bytes before the user pointer, so the class is
    // looked up from there.
    EXPECT_EQ(OemSegMemGetSizeByAddr(static_cast<UINT8*>(p) - 12), c.classSize);
  }
  MemFreeTraceEx(HEAP_APP, p, kFreeFile, 2);
  EXPECT_TRUE(capture::Reports().empty()) << AllReports();
}

// The pairs sit on either side of a class limit once the 13 extra bytes are added: 51 gives 64 and
// 52 gives 65, 243 gives 256 and 244 gives 257. 499 gives 512, the last size for the zone, and 500
// gives 513, which goes to quick-fit.
INSTANTIATE_TEST_SUITE_P(Sizes, MemRouteTest,
                         ::testing::Values(RouteCase{1, true, 64}, RouteCase{51, true, 64},
                                           RouteCase{52, true, 128}, RouteCase{243, true, 256},
                                           RouteCase{244, true, 512}, RouteCase{499, true, 512},
                                           RouteCase{500, false, 0}, RouteCase{5000, false, 0}));

TEST_F(MemTest, LargeBlockComesFromHeapTopAndSmallFromBottom) {
  UINT8* big = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 512 * 1024, kAllocFile, 1));
  ASSERT_NE(big, nullptr);
  // The chunk starts 16 bytes before the user pointer, so adding its length must give exactly the
  // end of the heap. The small block must in the same way begin at the first chunk.
  EXPECT_EQ(big - 16 + ChunkLen(big), HeapEnd());
  UINT8* small = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 600, kAllocFile, 2));
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small - 16, HeapStart());
  EXPECT_TRUE(HeapConsistent());
}

TEST_F(MemTest, ZeroSizeTracedAllocIsNullButMallocZeroIsABlock) {
  EXPECT_EQ(MemAllocTraceEx(HEAP_APP, 0, kAllocFile, 1), nullptr);
  void* m = platform::malloc(0);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(InZone(m));
  EXPECT_EQ(_MemGetAllocSize(m), 0u);
  // Blocks from the standard entries carry the name "LR" in place of a source file, and their line
  // word stands for the caller's return address.
  EXPECT_STREQ(_MemFileNameOf(Info(m)->pszFileName), "LR");
  void* c = platform::calloc(0, 16);
  EXPECT_NE(c, nullptr);
  EXPECT_EQ(_MemOperatorNew(0), nullptr);
  _MemOperatorDelete(nullptr);  // nothing happens
  platform::free(m);
  platform::free(c);
  EXPECT_TRUE(capture::Reports().empty()) << AllReports();
  // With no callback the walk serves as a plain count of live blocks.
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
}

TEST_F(MemTest, ZeroSizeTracedAllocAssertsAboveLevelZero) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  // The same call is silent at level 0, as the previous test shows; only a raised level turns it
  // into an assertion.
  _SysSetDebugLevel(1);
  EXPECT_EQ(MemAllocTraceEx(HEAP_APP, 0, kAllocFile, 9), nullptr);
  auto reports = ReportsWith(
      "MemAllocTraceEx: Zero size alloc or memory full - size 0 file alloc_site.cpp, line 9");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kindName, "ASSERTION_ASSERT");
}

// 65537 * 65537 is 2^32 + 131073, so a product cut to 32 bits would look like a modest request for
// 131073 bytes and yield a block far too small. 2^33 * 2^31 is 2^64, which wraps to 0 even in a
// 64-bit size_t.
TEST_F(MemTest, CallocWhoseProductWraps32BitsReturnsNull) {
  UINT32 before = Heap().MemStat.allocCount;
  EXPECT_EQ(platform::calloc(65537, 65537), nullptr);
  EXPECT_EQ(MemCallocTraceEx(HEAP_APP, 65537, 65537, kAllocFile, 1), nullptr);
  EXPECT_EQ(MemCallocTraceEx(HEAP_APP, (size_t)1 << 33, (size_t)1 << 31, kAllocFile, 1), nullptr);
  // The unchanged count shows that the request was refused before anything was allocated.
  EXPECT_EQ(Heap().MemStat.allocCount, before);
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
  // An ordinary calloc is zero-filled.
  UINT8* p = static_cast<UINT8*>(platform::calloc(100, 30));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(p[i], 0) << i;
}

struct SiteCase {
  size_t n;
  const char* where;
};
// GoogleTest finds this overload by argument type and uses it to print the parameter in failure
// messages.
void PrintTo(const SiteCase& c, std::ostream* os) { *os << c.where << ", " << c.n << " bytes"; }
class MemSiteTest : public MemTest, public ::testing::WithParamInterface<SiteCase> {};

// The damage is found only at the free, by way of the guard byte, so the report has to quote the
// allocation site stored in the header as well as the freeing site.
TEST_P(MemSiteTest, OneByteOverrunReportedAtFreeWithBothSites) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  _SysSetDebugLevel(1);
  size_t n = GetParam().n;
  UINT8* p = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, n, kAllocFile, 100));
  ASSERT_NE(p, nullptr);
  // Index n is the block's own guard byte, so the overrun is detectable without touching a
  // neighbouring block.
  p[n] = 'x';
  MemFreeTraceEx(HEAP_APP, p, kFreeFile, 200);
  auto reports = ReportsWith("Memory overflow is detected while freeing");
  ASSERT_EQ(reports.size(), 1u);
  const std::string& m = reports[0].message;
  EXPECT_NE(m.find("(\"free_site.cpp\":200)"), std::string::npos) << m;
  EXPECT_NE(m.find("allocated at (\"alloc_site.cpp\":100 size = " + std::to_string(n) + ")"),
            std::string::npos)
      << m;
  EXPECT_EQ(reports[0].kindName, "ASSERTION_ASSERT");
  EXPECT_TRUE(HeapConsistent());
  // The report does not stop the free: no block stays live, and the same size can be allocated
  // again.
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
  void* again = MemAllocTraceEx(HEAP_APP, n, kAllocFile, 101);
  EXPECT_NE(again, nullptr);
}

TEST_P(MemSiteTest, OneByteOverrunReportedAtReallocation) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  _SysSetDebugLevel(1);
  size_t n = GetParam().n;
  UINT8* p = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, n, kAllocFile, 100));
  ASSERT_NE(p, nullptr);
  p[n] = 'x';
  // Doubling 20 to 40 stays in the 64-byte class (40 + 13 = 53), so the zone case shows that the
  // guard is checked even when the block needs no move.
  void* q = MemReAllocTraceEx(HEAP_APP, p, n * 2, kFreeFile, 300);
  EXPECT_NE(q, nullptr);
  auto reports = ReportsWith("Memory overflow is detected while reallocating");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].message.find("alloc_site.cpp\":100"), std::string::npos);
  EXPECT_TRUE(HeapConsistent());
}

// Both expressions are declared because the parameter decides which allocator raises the report;
// each run must give exactly one.
TEST_P(MemSiteTest, DoubleFreeIsReportedAndLeavesHeapSound) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(pChunk->size) % 2 == 1");
  capture::ExpectReports(ASSERTION_REQUIRE, "FALSE");
  _SysSetDebugLevel(1);
  size_t n = GetParam().n;
  void* p = MemAllocTraceEx(HEAP_APP, n, kAllocFile, 10);
  ASSERT_NE(p, nullptr);
  MemFreeTraceEx(HEAP_APP, p, kFreeFile, 20);
  ASSERT_TRUE(capture::Reports().empty()) << AllReports();
  MemFreeTraceEx(HEAP_APP, p, kFreeFile, 30);
  std::vector<capture::Report> reports = capture::Reports();
  ASSERT_EQ(reports.size(), 1u);
  const std::string& m = reports[0].message;
  if (InZone(p)) {
    EXPECT_NE(m.find("Memory is being freed twice"), std::string::npos) << m;
    EXPECT_NE(m.find("Previously Freed at file free_site.cpp, line 00000020"), std::string::npos)
        << m;
  } else {
    EXPECT_NE(m.find("that already freed at (\"free_site.cpp\":20)"), std::string::npos) << m;
  }
  EXPECT_EQ(reports[0].kindName, "ASSERTION_REQUIRE");
  EXPECT_TRUE(HeapConsistent());
  // The block is handed out once, not twice.
  void* a = MemAllocTraceEx(HEAP_APP, n, kAllocFile, 40);
  void* b = MemAllocTraceEx(HEAP_APP, n, kAllocFile, 41);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 2);
}

// The level is left at 0 here. The second free must still be reported and refused, this time
// through the entry that takes no heap number.
TEST_P(MemSiteTest, DoubleFreeAtLevelZeroFreesNothing) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(pChunk->size) % 2 == 1");
  capture::ExpectReports(ASSERTION_REQUIRE, "FALSE");
  size_t n = GetParam().n;
  void* p = MemAllocTraceEx(HEAP_APP, n, kAllocFile, 10);
  // A live neighbour of the same size: if the second free had released too much, a or b could be
  // handed this address.
  void* keep = MemAllocTraceEx(HEAP_APP, n, kAllocFile, 11);
  MemFreeTraceMultiHeap(p, kFreeFile, 20);
  MemFreeTraceMultiHeap(p, kFreeFile, 21);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
  EXPECT_TRUE(HeapConsistent());
  void* a = MemAllocTraceEx(HEAP_APP, n, kAllocFile, 40);
  void* b = MemAllocTraceEx(HEAP_APP, n, kAllocFile, 41);
  EXPECT_NE(a, b);
  EXPECT_NE(a, keep);
  EXPECT_NE(b, keep);
  // The three live blocks are keep, a and b.
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 3);
}

TEST_P(MemSiteTest, ReallocOfFreedBlockIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(pChunk->size) % 2 == 1");
  capture::ExpectReports(ASSERTION_REQUIRE, "FALSE");
  size_t n = GetParam().n;
  void* p = MemAllocTraceEx(HEAP_APP, n, kAllocFile, 10);
  MemFreeTraceEx(HEAP_APP, p, kFreeFile, 20);
  // A null result with no live block afterwards means that the freed block was neither revived nor
  // copied into a new one.
  EXPECT_EQ(MemReAllocTraceEx(HEAP_APP, p, n + 1, kFreeFile, 21), nullptr);
  EXPECT_FALSE(capture::ReportsOfKind(ASSERTION_REQUIRE).empty());
  EXPECT_TRUE(HeapConsistent());
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
}

// 20 + 13 = 33 fits a zone class, while 3000 + 13 goes to quick-fit, so each MemSiteTest runs
// against both allocators. The generated names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ZoneAndQuickFit, MemSiteTest,
                         ::testing::Values(SiteCase{20, "zone"}, SiteCase{3000, "quickfit"}),
                         [](const ::testing::TestParamInfo<SiteCase>& info) {
                           return std::string(info.param.where);
                         });

// A stack address stands for memory that no heap owns. The two free entries reject it with
// different messages, so each is checked separately.
TEST_F(MemTest, FreeOfForeignAddressIsReported) {
  capture::ExpectReports(ASSERTION_REQUIRE, "FALSE");
  capture::ExpectReports(capture::kAnyKind, "Invalid Heap Range");
  int local = 0;
  MemFreeTraceMultiHeap(&local, kFreeFile, 5);
  auto reports = ReportsWith("Input address out of heap range");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kindName, "ASSERTION_REQUIRE");
  MemFreeTraceEx(HEAP_APP, &local, kFreeFile, 6);
  EXPECT_EQ(ReportsWith("Invalid Heap Range").size(), 1u);
  EXPECT_TRUE(HeapConsistent());
}

TEST_F(MemTest, OutOfMemoryNotificationIsSentOnceUntilCleared) {
  _SysSetDebugLevel(1);  // the notice is logged on the exception channel
  // Static because the notifier is a lambda without captures, passed as a plain function. The
  // counter is set to 0 by hand, since a static keeps its value if the test is repeated in one
  // process.
  static int sent;
  static UINT32 lastType;
  sent = 0;
  _MemSetOutOfMemoryNotifier([](UINT32 nType) {
    ++sent;
    lastType = nType;
  });
  std::vector<void*> blocks;
  // 4 MB at a time until less than 10 MiB of HEAP_APP is free.
  while (Heap().MemStat.totalHeapSize - Heap().MemStat.currentlyAllocatedMemSize >=
         MEM_OUT_OF_MEMORY_LIMIT) {
    EXPECT_EQ(sent, 0);
    void* p = MemAllocTraceEx(HEAP_APP, 4 << 20, kAllocFile, 1);
    ASSERT_NE(p, nullptr);
    blocks.push_back(p);
  }
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(lastType, EM_NOTIFY_OUT_OF_MEMORY);
  // Holds only while the tick does not advance between the notice and this check.
  EXPECT_EQ(_MemGetOutOfMemoryTick(), SysGetTick());
  EXPECT_TRUE(MemGetIsOutOfMemory());
  // Memory stays below the limit, but neither the traced entry nor malloc may send a second notice
  // while the flag is set.
  blocks.push_back(MemAllocTraceEx(HEAP_APP, 1 << 20, kAllocFile, 2));
  blocks.push_back(platform::malloc(100000));
  EXPECT_EQ(sent, 1);
  // Clearing the flag arms the notice again, so the next allocation sends it, however small the
  // request.
  MemSetIsOutOfMemory(FALSE);
  blocks.push_back(MemAllocTraceEx(HEAP_APP, 1000, kAllocFile, 3));
  EXPECT_EQ(sent, 2);
  int logged = 0;
  for (const auto& l : capture::DebugLinesOf(MID_EXCEPTION))
    if (l.message.find("__MemCheckOutOfMemory : send OutOfMemory Notify, RemainSize=") == 0)
      ++logged;
  EXPECT_EQ(logged, 2);
  // The list mixes traced and malloc blocks, so they are released through the entry that needs no
  // heap number.
  for (void* p : blocks) MemFreeTraceMultiHeap(p, kFreeFile, 4);
  EXPECT_EQ(Heap().MemStat.currentlyAllocatedMemSize, 0u);
}

TEST_F(MemTest, ExhaustedHeapReturnsNull) {
  std::vector<void*> blocks;
  for (;;) {
    void* p = MemAllocTraceEx(HEAP_APP, 8 << 20, kAllocFile, 1);
    if (p == nullptr) break;
    blocks.push_back(p);
  }
  // Eight blocks take 64 of the 68 MB; the 4 MB left cannot hold a ninth.
  EXPECT_EQ(blocks.size(), 8u);  // 68 MB heap
  EXPECT_TRUE(HeapConsistent());
  for (void* p : blocks) MemFreeTraceEx(HEAP_APP, p, kFreeFile, 2);
  // The same figure as for a fresh heap, so all the freed blocks must have merged back into one
  // run.
  EXPECT_EQ(MemGetAvailableSizeEx(HEAP_APP), Heap().MemStat.totalHeapSize - 24);
}

TEST_F(MemTest, KernelAlignedBlockIsAlignedAndMarked) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  UINT8* p = static_cast<UINT8*>(MemKernelAllocTrace(100, kAllocFile, 1));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 512, 0u);
  EXPECT_TRUE(MemIsPhysicalAddr(p));
  // Three words precede a kernel block: zero, the kernel magic, and a value of at least 12, the
  // size of these words themselves.
  UINT32 words[3];
  memcpy(words, p - 12, 12);
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(words[1], MEM_KERNEL_HEAP_MAGIC);
  EXPECT_GE(words[2], 12u);
  memset(p, 0x5A, 100);
  // The old pointer is dead after this call. The new block is checked for 64-byte alignment only,
  // and the first 100 bytes must have been carried over.
  UINT8* q = static_cast<UINT8*>(MemKernelReAllocTrace(p, 3000, kAllocFile, 2));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 64, 0u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(q[i], 0x5A);
  UINT8* c = static_cast<UINT8*>(MemKernelAllocTraceEx(40, TRUE, 32, kAllocFile, 3));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 32, 0u);
  MemKernelFreeTrace(q, kFreeFile, 3);
  MemKernelFreeTrace(c, kFreeFile, 4);
  // Checked before the deliberate misuse below, so it covers correct use only.
  EXPECT_TRUE(capture::Reports().empty()) << AllReports();
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
  // An ordinary block is not a kernel block.
  void* plain = MemAllocTraceEx(HEAP_APP, 100, kAllocFile, 5);
  EXPECT_FALSE(MemIsPhysicalAddr(plain));
  // The wrong kind of block is reported and left alone, which is why one block is still live at
  // the end.
  MemKernelFreeTrace(plain, kFreeFile, 6);
  EXPECT_EQ(ReportsWith("is not kernel heap").size(), 1u);
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 1);
}

struct TracedObject {
  MEM_DECLARE_OPERATORS()
  int a;
  double b;
  // Makes the object larger than the zone can serve, so the tests can expect it in quick-fit.
  char text[700];
};

// Declares no operators of its own and inherits the traced ones, array forms included.
struct Derived : TracedObject {
  long extra;
};

TEST_F(MemTest, ClassOperatorsUseTheTracedHeapWithZeroFill) {
  // Without parentheses the members are not initialised by the language, so the zeros read below
  // must come from the class's operator new.
  TracedObject* o = new TracedObject;
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(InQuickFit(o));
  EXPECT_EQ(o->a, 0);
  EXPECT_EQ(o->text[699], 0);
  EXPECT_STREQ(_MemFileNameOf(Info(o)->pszFileName), "LR");
  Derived* d = new Derived[3];
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d[2].extra, 0);
  TracedObject* n = new (std::nothrow) TracedObject;
  EXPECT_TRUE(InQuickFit(n));
  delete n;
  TracedObject* t = new (kAllocFile, 77) TracedObject;
  EXPECT_EQ(Info(t)->nLine, 76u);
  alignas(TracedObject) unsigned char buf[sizeof(TracedObject)];
  // Constructs in the local buffer without allocating, so it needs no delete and is missing from
  // the count of 3, which is o, d and t.
  TracedObject* placed = new (buf) TracedObject;
  EXPECT_EQ(static_cast<void*>(placed), static_cast<void*>(buf));
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 3);
  delete o;
  delete[] d;
  delete t;
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
  EXPECT_TRUE(capture::Reports().empty()) << AllReports();
}

TEST_F(MemTest, ContainerAllocatorUsesThePlatformHeap) {
  {
    std::vector<int, MemStlAllocator<int>> v;
    for (int i = 0; i < 5000; ++i) v.push_back(i);
    EXPECT_GE(_MemIsHeapAddr(v.data()), 0);
    int live = 0;
    MemTestLeakWalk(
        [](const MemLiveBlock* b, void* ctx) {
          if (strcmp(b->szFileName, "MemStlAllocator") == 0) ++*static_cast<int*>(ctx);
          return TRUE;
        },
        &live);
    // Growing to 5000 elements replaces the buffer several times; a count of one proves that each
    // outgrown buffer was freed.
    EXPECT_EQ(live, 1);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(v[i], i);
  }
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
}

TEST_F(MemTest, InjectedFailureHitsTheNthAllocation) {
  // The countdown is shared by the traced and the standard entries: a is first, b from malloc is
  // second, and c is third and fails. It fires once, so d succeeds and nothing is pending.
  MemTestFailAllocation(3);
  void* a = MemAllocTraceEx(HEAP_APP, 10, kAllocFile, 1);
  void* b = platform::malloc(10);
  void* c = MemAllocTraceEx(HEAP_APP, 10, kAllocFile, 3);
  void* d = MemAllocTraceEx(HEAP_APP, 10, kAllocFile, 4);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(c, nullptr);
  EXPECT_NE(d, nullptr);
  EXPECT_EQ(MemTestPendingFailure(), 0);
  MemTestFailAllocation(1);
  // A reallocation counts as an allocation too. When it fails, the caller still owns the old block
  // with its old size.
  EXPECT_EQ(MemReAllocTraceEx(HEAP_APP, a, 2000, kAllocFile, 5), nullptr);
  EXPECT_EQ(_MemGetAllocSize(a), 10u);  // the old block stays
}

TEST_F(MemTest, LeakWalkListsLiveBlocksWithTheirSites) {
  void* a = MemAllocTraceEx(HEAP_APP, 30, kAllocFile, 11);
  void* b = MemAllocTraceEx(HEAP_APP, 3000, kAllocFile, 21);
  void* c = MemAllocTraceEx(HEAP_APP, 40, kAllocFile, 31);
  MemFreeTraceEx(HEAP_APP, c, kFreeFile, 1);
  struct Seen {
    std::vector<MemLiveBlock> blocks;
  } seen;
  int n = MemTestLeakWalk(
      [](const MemLiveBlock* blk, void* ctx) {
        // Copies the record, so the checks after the walk do not depend on how long the walker
        // keeps it. Returning TRUE lets the walk go on.
        static_cast<Seen*>(ctx)->blocks.push_back(*blk);
        return TRUE;
      },
      &seen);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(seen.blocks[0].pMem, a);
  EXPECT_TRUE(seen.blocks[0].bZone);
  EXPECT_EQ(seen.blocks[0].nLine, 10);
  EXPECT_EQ(seen.blocks[0].size, 30u);
  EXPECT_EQ(seen.blocks[1].pMem, b);
  EXPECT_FALSE(seen.blocks[1].bZone);
  EXPECT_STREQ(seen.blocks[1].szFileName, kAllocFile);
  EXPECT_EQ(seen.blocks[1].nLine, 20);
  _SysSetDebugLevel(1);
  // Both the level and the case mask must be open, or the printed leak lines would not reach the
  // capture.
  gSysDebugConfig.diagnoseInfo[MID_MEMMGR].debugCases = 0xFF;
  EXPECT_EQ(MemTestPrintLeaks(SYS_DEBUG_CODE(DBG_MEMMGR_ALLOC, MID_MEMMGR)), 2);
  auto lines = capture::DebugLinesOf(MID_MEMMGR);
  bool found = false;
  for (const auto& l : lines)
    if (l.message.find("Quickfit") != std::string::npos &&
        l.message.find("alloc_site.cpp") != std::string::npos)
      found = true;
  EXPECT_TRUE(found);
}

// Not a tail call: the return address must lie inside this function.
__attribute__((noinline)) void* MallocFromHere() {
  // Through the volatile local the result is stored and read back, so the call cannot become a
  // jump that leaves a return address in the caller's caller.
  void* volatile p = platform::malloc(24);
  return p;
}

TEST_F(MemTest, StandardEntriesRecordTheCallersReturnAddress) {
  void* p = MallocFromHere();
  ASSERT_NE(p, nullptr);
  // For "LR" blocks the line word is a packed code address, which this call turns back into a
  // pointer.
  const void* ra = _MemLineToCodeAddr((int)Info(p)->nLine);
  // The recorded address is the return address inside MallocFromHere.
  uintptr_t here = reinterpret_cast<uintptr_t>(&MallocFromHere);
  uintptr_t at = reinterpret_cast<uintptr_t>(ra);
  EXPECT_GT(at, here);
  // Assumes that the compiled function is shorter than 256 bytes; a larger build of it would need
  // a wider bound.
  EXPECT_LT(at - here, 256u);
  void* q = platform::realloc(p, 4000);
  ASSERT_NE(q, nullptr);
  EXPECT_STREQ(_MemFileNameOf(Info(q)->pszFileName), "LR");
  platform::free(q);
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
}

TEST_F(MemTest, ReallocMovesBetweenZoneAndHeapKeepingContents) {
  UINT8* p = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 100, kAllocFile, 1));
  for (int i = 0; i < 100; ++i) p[i] = (UINT8)i;
  // 110 + 13 = 123 still fits 128, so the pointer stays the same, but the header must now name the
  // reallocating site.
  UINT8* q = static_cast<UINT8*>(MemReAllocTraceEx(HEAP_APP, p, 110, kFreeFile, 2));
  EXPECT_EQ(q, p);  // still fits the 128-byte class
  EXPECT_EQ(Info(q)->nLine, 2u);
  EXPECT_STREQ(_MemFileNameOf(Info(q)->pszFileName), kFreeFile);
  UINT8* r = static_cast<UINT8*>(MemReAllocTraceEx(HEAP_APP, q, 5000, kFreeFile, 3));
  ASSERT_TRUE(InQuickFit(r));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r[i], i);
  // The guard byte is written anew behind the new size.
  EXPECT_EQ(r[5000], 0xE1);
  // 50 + 13 = 63 fits the 64-byte class again, so the block shrinks back into the zone and keeps
  // only its first 50 bytes.
  UINT8* s = static_cast<UINT8*>(MemReAllocTraceEx(HEAP_APP, r, 50, kFreeFile, 4));
  for (int i = 0; i < 50; ++i) ASSERT_EQ(s[i], i);
  MemFreeTraceEx(HEAP_APP, s, kFreeFile, 5);
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
  EXPECT_TRUE(capture::Reports().empty()) << AllReports();
  EXPECT_TRUE(HeapConsistent());
}

// A reallocation holds the watchdog off while the loader's watchdog module
// is accessible, on every way out, and resumes it only when it paused it.
struct WatchdogTrace {
  bool accessible = false;
  BOOL wasRunning = TRUE;
  std::vector<DID> asked;
  std::vector<std::string> calls;  // "pause file:line" / "resume"
};
// Global because the seam callbacks are lambdas without captures and have no other way to reach
// the test's state.
WatchdogTrace gWatchdog;

TEST_F(MemTest, ReallocPausesWatchdogWhileWatchdogModuleIsAccessible) {
  capture::ExpectReports(capture::kAnyKind, "Invalid Heap Range");
  // Starts from a clean record when the test is repeated in one process.
  gWatchdog = WatchdogTrace{};
  // Static storage keeps both tables valid for as long as they are installed.
  static const MemDiagSeam kDiag = {
      nullptr,
      [](const char* file, int line) {
        gWatchdog.calls.push_back("pause " + std::string(file) + ":" + std::to_string(line));
        // The result tells the caller whether the watchdog was running before the pause, and so
        // whether it has to be resumed.
        return gWatchdog.wasRunning;
      },
      [] { gWatchdog.calls.push_back("resume"); }};
  static const MemDllSeam kDll = {[](DID did) {
                                    gWatchdog.asked.push_back(did);
                                    return gWatchdog.accessible ? TRUE : FALSE;
                                  },
                                  0x111110};
  _MemSetDiagSeam(&kDiag);
  _MemSetDllSeam(&kDll);
  void* p = MemAllocTraceEx(HEAP_APP, 40, kAllocFile, 1);
  ASSERT_NE(p, nullptr);

  // Module absent: the watchdog is not touched.
  p = MemReAllocTraceEx(HEAP_APP, p, 80, kAllocFile, 10);
  ASSERT_NE(p, nullptr);
  // The loader is asked exactly once per reallocation, with the id taken from the seam's second
  // field.
  EXPECT_EQ(gWatchdog.asked, (std::vector<DID>{0x111110}));
  EXPECT_TRUE(gWatchdog.calls.empty());

  // Module accessible: paused for the caller's site, resumed after.
  gWatchdog.accessible = true;
  p = MemReAllocTraceEx(HEAP_APP, p, 800, kAllocFile, 20);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(gWatchdog.calls, (std::vector<std::string>{"pause alloc_site.cpp:20", "resume"}));

  // An early return (an address outside the heap) resumes it as well.
  gWatchdog.calls.clear();
  int local = 0;
  // The refused call must not skip the resume, or the watchdog would stay off. The block p is not
  // involved and stays usable.
  EXPECT_EQ(MemReAllocTraceEx(HEAP_APP, &local, 8, kFreeFile, 30), nullptr);
  EXPECT_EQ(gWatchdog.calls, (std::vector<std::string>{"pause free_site.cpp:30", "resume"}));

  // Already paused by someone else: left paused.
  gWatchdog.calls.clear();
  gWatchdog.wasRunning = FALSE;
  // The pause reports that the watchdog was not running, so a resume here would cancel somebody
  // else's pause.
  p = MemReAllocTraceEx(HEAP_APP, p, 100, kAllocFile, 40);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(gWatchdog.calls, (std::vector<std::string>{"pause alloc_site.cpp:40"}));

  // Without the loader's seam no reallocation asks.
  _MemSetDllSeam(nullptr);
  gWatchdog.calls.clear();
  p = MemReAllocTraceEx(HEAP_APP, p, 50, kAllocFile, 50);
  EXPECT_TRUE(gWatchdog.calls.empty());
  MemFreeTraceMultiHeap(p, kFreeFile, 60);
  // Detached so that later tests do not call back into this record.
  _MemSetDiagSeam(nullptr);
}

TEST_F(MemTest, DispatchActions) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  capture::ExpectReports(ASSERTION_REQUIRE, "(0 <= iHeap && iHeap < HEAP_COUNT_MAX)");
  capture::ExpectReports(ASSERTION_REQUIRE, "0 <= iHeap && iHeap < HEAP_COUNT_MAX");
  void* p = MemAllocTraceEx(HEAP_APP, 3000, kAllocFile, 1);
  void* z = MemAllocTraceEx(HEAP_APP, 30, kAllocFile, 2);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(SysGetInterface(CID_MEMMGR), static_cast<const void*>(memMgr.pVtblEMemMgr));
  // Heap numbers 4 and -1 lie just outside the valid range on either side, and each must fail its
  // own REQUIRE. Action 9 is unknown and ends in the never-get-here branch instead.
  EXPECT_FALSE(MemDispatch(2, 4, 0, nullptr));
  EXPECT_FALSE(MemDispatch(3, (ULONG)-1, 0, nullptr));
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 2u);
  EXPECT_FALSE(MemDispatch(9, 0, 0, nullptr));
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
  // Re-initialising heap 0 forgets every block, in the heap and the zone.
  EXPECT_TRUE(MemDispatch(2, HEAP_APP, 0, nullptr));
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
  EXPECT_EQ(Heap().MemStat.currentlyAllocatedMemSize, 0u);
  EXPECT_TRUE(HeapConsistent());
  // Comes last because it withdraws the manager's interface, which the earlier lookup needs.
  EXPECT_TRUE(MemDispatch(DLL_DELETE, 0, 0, nullptr));
  EXPECT_EQ(SysGetInterfaceEx(CID_MEMMGR), nullptr);
}

TEST_F(MemTest, FunctionTableSlotsInOrder) {
  const EMemMgr* t = memMgr.pVtblEMemMgr;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Dispatch, &MemDispatch);
  EXPECT_EQ(t->AllocTraceEx, &MemAllocTraceEx);
  EXPECT_EQ(t->FreeTraceEx, &MemFreeTraceEx);
  EXPECT_EQ(t->CallocTraceEx, &MemCallocTraceEx);
  EXPECT_EQ(t->ReAllocTraceEx, &MemReAllocTraceEx);
  EXPECT_EQ(t->GetAvailableSizeEx, &MemGetAvailableSizeEx);
  EXPECT_EQ(t->GetStatEx, &MemGetStatEx);
  UINT32 before = memMgr.refCount;
  // Both calls return the count after the change, and the pair leaves it as it was for later
  // tests.
  EXPECT_EQ(t->AddRef(), before + 1);
  EXPECT_EQ(t->Release(), before);
}

TEST_F(MemTest, AvailableSizeOfFreshHeap) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "size <= memMgr.heapState[iHeap].MemStat.totalHeapSize");
  // A single request can use all of a fresh heap except 24 bytes. A heap that was never created
  // offers 0 bytes and refuses allocations.
  EXPECT_EQ(MemGetAvailableSizeEx(HEAP_APP), MEM_APP_HEAP_SIZE - 24);
  EXPECT_EQ(MemGetAvailableSizeEx(HEAP_APPEX3), 0u);  // never created
  EXPECT_EQ(MemGetStatEx(HEAP_APP)->totalHeapSize, MEM_APP_HEAP_SIZE);
  EXPECT_EQ(MemAllocTraceEx(HEAP_APPEX3, 10, kAllocFile, 1), nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
using MemDeathTest = MemTest;

TEST_F(MemDeathTest, UseAfterFreeOfZoneBlockIsCaught) {
  // Volatile stops the compiler from dropping an access whose result is unused. EXPECT_DEATH runs
  // the access in a child process, so the test itself survives the abort.
  volatile char* p = static_cast<char*>(MemAllocTraceEx(HEAP_APP, 40, kAllocFile, 1));
  MemFreeTraceEx(HEAP_APP, (void*)p, kFreeFile, 2);
  EXPECT_DEATH(p[20] = 1, "use-after-poison");
}

TEST_F(MemDeathTest, UseAfterFreeOfQuickFitBlockIsCaught) {
  volatile char* p = static_cast<char*>(MemAllocTraceEx(HEAP_APP, 4000, kAllocFile, 1));
  MemFreeTraceEx(HEAP_APP, (void*)p, kFreeFile, 2);
  // Index 1000 lies well inside the freed block. The sanitizer calls this use-after-poison because
  // the heap marks its own memory as off limits, rather than returning it to the system allocator.
  EXPECT_DEATH((void)p[1000], "use-after-poison");
}
#endif

}  // namespace

namespace {

BOOL CollectLines(const MemLiveBlock* b, void* ctx) {
  // Takes the line word as stored, so a set mark bit shows as an odd number.
  static_cast<std::vector<int>*>(ctx)->push_back(b->nLine);
  return TRUE;
}

TEST_F(MemTest, MarkBitsOfTheLeakScan) {
  void* z = MemAllocTraceEx(HEAP_APP, 30, kAllocFile, 10);
  void* q = MemAllocTraceEx(HEAP_APP, 3000, kAllocFile, 20);
  void* q2 = MemAllocTraceEx(HEAP_APP, 4000, kAllocFile, 30);
  // Zone and quick-fit blocks have separate mark calls. Each sets bit 0 of the line word: 10
  // becomes 11 and 20 becomes 21, while the untouched q2 stays at 30.
  OemSegMemMarkEx(z);
  OemMemMarkEx(q);
  std::vector<int> lines;
  MemTestLeakWalk(CollectLines, &lines);
  EXPECT_EQ(lines, (std::vector<int>{11, 21, 30}));
  _SysSetDebugLevel(1);
  // These print the blocks that carry no mark, one call for each allocator, so only q2 may be
  // listed.
  OemMemPrtUnmark();
  OemSegMemPrtUnmark();
  int unmarked = 0;
  for (const auto& l : capture::DebugLinesOf(MID_EXCEPTION))
    if (l.message.find("bUsed=1") == 0 || l.message.find("[Segre]") == 0) ++unmarked;
  EXPECT_EQ(unmarked, 1);  // only q2
  // Marks the quick-fit blocks: q2 goes from 30 to 31, and q, already marked, stays at 21. The
  // zone block keeps its earlier mark.
  OemMemMark();
  lines.clear();
  MemTestLeakWalk(CollectLines, &lines);
  EXPECT_EQ(lines, (std::vector<int>{11, 21, 31}));
  // Clearing both allocators brings back the even line numbers.
  OemMemUnmark();
  OemSegMemUnmark();
  lines.clear();
  MemTestLeakWalk(CollectLines, &lines);
  EXPECT_EQ(lines, (std::vector<int>{10, 20, 30}));
  // Marking an address that is no block's user pointer changes nothing.
  OemMemMarkEx(static_cast<UINT8*>(q) + 16);
  OemSegMemMarkEx(static_cast<UINT8*>(z) + 4);
  lines.clear();
  MemTestLeakWalk(CollectLines, &lines);
  EXPECT_EQ(lines, (std::vector<int>{10, 20, 30}));
  (void)q2;
}

}  // namespace
