// Leak reports: the conservative scan spares blocks referenced from a
// task's host stack and from registered host ranges, and reports blocks
// referenced from nowhere or only through an interior pointer; the block
// lists, marking and unmarking, the mark ranges and the registry reports.
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "MemFixture.h"
#include "OsAL.h"
#include "SysHostRange.h"

namespace {

// The holder and dropper tasks are created one above this value. The scan test still waits on
// their flags, not on which of them runs first.
constexpr int kTestMainPriority = 10050;

// Has to run inside the kernel body, ahead of the first OsCreateTask or OsSleep. The module status
// is set last, once the create call and the TestMain task have both been checked.
void StartOs() {
  __OsSetOsInitilized();
  TASK_ASSERT(ASSERT_TRUE(OsDispatch(DLL_CREATE, 0, 0, nullptr)));
  HTask h = OsCreateTaskEx("TestMain", kTestMainPriority, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN,
                           0, nullptr);
  TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
}

// The tests here read their results from MID_EXCEPTION lines, so this comes before the call whose
// report is examined.
void ReportsOn() {
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFF;
}

// Lines of the exception channel that name a file.
std::string LineOf(const std::vector<capture::DebugLine>& lines, const std::string& file) {
  for (const capture::DebugLine& l : lines)
    if (l.message.find("file name:" + file + " ") != std::string::npos) return l.message;
  return "<none>";
}

bool EndsWithLeak(const std::string& line) {
  return line.size() >= 5 && line.compare(line.size() - 5, 5, "Leak\n") == 0;
}

// Shared between the tasks of the scan test: target addresses only (never
// host pointers), and the hand-over of the blocks to free.
struct ScanShared {
  volatile bool holding = false;
  volatile bool done = false;
  volatile bool dropped = false;
  // HostOf turns these back into host pointers when the test body frees the dropper's four blocks;
  // the holder frees its own two.
  UINT32 heldQuick = 0, heldZone = 0, orphan = 0, interior = 0, registered = 0, unregistered = 0;
};
ScanShared gShared;
// Host buffers outside every registered range unless the test registers one.
uintptr_t* gRegisteredBuf = nullptr;
uintptr_t* gUnregisteredBuf = nullptr;

// Keeps two blocks referenced from its own stack only, until told to stop.
void HolderEntry(DWORD) {
  // volatile forces both pointers into stack memory. Held only in registers, they could be missed
  // by a scan that reads the stack while this task sleeps.
  void* volatile keep[2];
  keep[0] = MemAllocTraceEx(HEAP_APP, 700, "held_quick", 10);
  keep[1] = MemAllocTraceEx(HEAP_APP, 40, "held_zone", 12);
  gShared.heldQuick = MemAddr(keep[0]);
  gShared.heldZone = MemAddr(keep[1]);
  // Raised last, so that whoever sees it set finds both blocks allocated and their addresses
  // stored.
  gShared.holding = true;
  while (!gShared.done) OsSleep(10);
  MemFreeTraceEx(HEAP_APP, keep[0], "held_quick", 13);
  MemFreeTraceEx(HEAP_APP, keep[1], "held_zone", 14);
}

// Allocates the other blocks and ends: its stack is no live memory then.
void DropperEntry(DWORD) {
  // The line arguments are free choices that reappear in the report. Allocations in this file pass
  // even numbers, since the lowest bit of the stored line is not compared once a block is marked.
  UINT8* orphan = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 900, "orphan", 20));
  UINT8* interior = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 800, "interior", 30));
  UINT8* registered = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 600, "registered", 40));
  UINT8* unregistered = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, 100, "unregistered", 50));
  gShared.orphan = MemAddr(orphan);
  gShared.interior = MemAddr(interior);
  gShared.registered = MemAddr(registered);
  gShared.unregistered = MemAddr(unregistered);
  // Points 16 bytes into the block, not at its start. The scan reads this slot, because the range
  // is registered, yet must still report the block.
  gRegisteredBuf[0] = reinterpret_cast<uintptr_t>(interior + 16);
  gRegisteredBuf[1] = reinterpret_cast<uintptr_t>(registered);
  // A proper start pointer, but in a buffer that no range covers, so it must not spare the block.
  // The orphan's pointer is stored in neither buffer.
  gUnregisteredBuf[0] = reinterpret_cast<uintptr_t>(unregistered);
  gShared.dropped = true;
}

void* HostOf(UINT32 target) { return OemMemMapToHost(target); }

}  // namespace

// Six blocks are set up: two referenced from a sleeping task's stack, one from a registered range,
// and three that must be reported (orphan, interior, unregistered). The scan runs in the kernel
// body while all six are still allocated; its lines are copied out and compared after the kernel
// has stopped.
TEST(MemLeak, ScanSparesBlocksReferencedFromRegisteredRangesAndReportsTheRest) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
  // The elements live on the host heap, not on a stack, so a pointer stored in them counts only
  // through registration.
  std::vector<uintptr_t> registeredBuf(4, 0), unregisteredBuf(4, 0);
  gRegisteredBuf = registeredBuf.data();
  gUnregisteredBuf = unregisteredBuf.data();
  ASSERT_TRUE(_SysRegisterHostRange(SYS_HOST_RANGE_DATA, registeredBuf.data(),
                                    registeredBuf.data() + registeredBuf.size()));
  std::vector<capture::DebugLine> lines, quiet;
  RunInKernel([&] {
    StartOs();
    ReportsOn();
    HTask holder = OsCreateTask("Holder", kTestMainPriority + 1, nullptr, 64 * 1024, HolderEntry,
                                DID_ORVEL_BUILT_IN, 0);
    HTask dropper = OsCreateTask("Dropper", kTestMainPriority + 1, nullptr, 64 * 1024, DropperEntry,
                                 DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_NE(holder, INVALID_HOBJ));
    TASK_ASSERT(ASSERT_NE(dropper, INVALID_HOBJ));
    OsStartTask(holder);
    OsStartTask(dropper);
    while (!gShared.holding || !gShared.dropped) OsSleep(5);
    OsSleep(5);  // the dropper has returned: its stack is no longer registered
    // Drops what start-up and the tasks logged, leaving only the lines of _MemLeak.
    capture::Reset();
    _MemLeak();
    lines = capture::DebugLinesOf(MID_EXCEPTION);
    // Level 2 of bShowOnlyLeakMem lists nothing.
    capture::Reset();
    _MemPrintAllocMemInfo(MID_EXCEPTION, HEAP_APP, 2, 0);
    quiet = capture::DebugLinesOf(MID_EXCEPTION);
    // Lets the holder go only after both listings. The sleep that follows outlasts its 10-unit
    // poll, so it can wake and free its blocks before the body ends.
    gShared.done = true;
    OsSleep(50);
    // Host pointers to these blocks are rebuilt only now; on this stack before the scan, they
    // could have spared the blocks.
    for (UINT32 t : {gShared.orphan, gShared.interior, gShared.registered, gShared.unregistered})
      MemFreeTraceEx(HEAP_APP, HostOf(t), "free", 1);
  });
  // The range is removed by its start address, and before the vector releases the memory it
  // covers.
  _SysUnregisterHostRange(registeredBuf.data());

  std::string all;
  for (const capture::DebugLine& l : lines) all += l.message;
  EXPECT_NE(all.find("_MemLeak : Leak Check Start.. plz wait 3~5 seconds\n"), std::string::npos);
  EXPECT_NE(all.find("=============Currently Unmarked Memory Block List============\n"),
            std::string::npos);
  EXPECT_NE(all.find("=======The End of Currently Unmarked Memory Block List=======\n"),
            std::string::npos);
  // Only the leak lines are listed: the held and registered blocks are not.
  EXPECT_EQ(LineOf(lines, "held_quick"), "<none>") << all;
  EXPECT_EQ(LineOf(lines, "held_zone"), "<none>") << all;
  EXPECT_EQ(LineOf(lines, "registered"), "<none>") << all;
  char expected[160];
  // The size is the requested one, right-aligned in seven columns. The line number takes five and
  // is repeated as eight hex digits: 20 is 0x00000014.
  std::snprintf(expected, sizeof expected,
                "Quickfit mem:0x%08x alloc size:    900 file name:orphan line:   20(0x00000014) "
                "Leak\n",
                gShared.orphan);
  EXPECT_EQ(LineOf(lines, "orphan"), expected);
  EXPECT_TRUE(EndsWithLeak(LineOf(lines, "interior"))) << all;  // only an interior pointer
  // At 100 bytes the block is listed as "Segre", where the 900-byte orphan is "Quickfit", so both
  // kinds of block appear among the leaks.
  std::snprintf(expected, sizeof expected,
                "Segre mem:0x%08x alloc size:    100 file name:unregistered line:   50(0x00000032) "
                "Leak\n",
                gShared.unregistered);
  EXPECT_EQ(LineOf(lines, "unregistered"), expected);
  // The leaked blocks were still allocated during that second listing, so its silence comes from
  // the level and not from an empty heap.
  EXPECT_TRUE(quiet.empty());
}

TEST_F(MemTest, AllBlocksListShowsMarkedBlocksWithoutTheLeakWord) {
  ReportsOn();
  std::vector<uintptr_t> refs(2, 0);
  void* kept = MemAllocTraceEx(HEAP_APP, 2000, "kept", 2);
  // The lost block's host pointer is held only in the helper's frame, so no
  // copy of it stays in this one (the scan reads this task's stack).
  const UINT32 lostAddr = [] { return MemAddr(MemAllocTraceEx(HEAP_APP, 2000, "lost", 4)); }();
  refs[0] = reinterpret_cast<uintptr_t>(kept);
  ASSERT_TRUE(_SysRegisterHostRange(SYS_HOST_RANGE_DATA, refs.data(), refs.data() + refs.size()));
  capture::Reset();
  // With 0 the marked blocks are listed too. No marking call precedes this one, so the mark
  // checked on the kept block below comes from the scan done here.
  _MemPrintAllocMemInfo(MID_EXCEPTION, HEAP_APP, 0, 0);
  auto lines = capture::DebugLinesOf(MID_EXCEPTION);
  _SysUnregisterHostRange(refs.data());
  const std::string keptLine = LineOf(lines, "kept");
  EXPECT_NE(keptLine, "<none>");
  EXPECT_FALSE(EndsWithLeak(keptLine)) << keptLine;
  EXPECT_TRUE(EndsWithLeak(LineOf(lines, "lost")));
  EXPECT_TRUE(_MemIsBlockMarked(kept));
  MemFreeTraceEx(HEAP_APP, kept, "kept", 3);
  MemFreeTraceEx(HEAP_APP, HostOf(lostAddr), "lost", 5);
}

TEST_F(MemTest, MarkUnmarkAndTheUnmarkedList) {
  ReportsOn();
  void* quick = MemAllocTraceEx(HEAP_APP, 3000, "quick", 6);
  void* zone = MemAllocTraceEx(HEAP_APP, 20, "zone", 8);
  _MemMark(HEAP_APP);
  EXPECT_TRUE(_MemIsBlockMarked(quick));
  EXPECT_TRUE(_MemIsBlockMarked(zone));
  capture::Reset();
  _MemPrintUnmarkedList(MID_EXCEPTION, HEAP_APP);
  EXPECT_TRUE(capture::DebugLinesOf(MID_EXCEPTION).empty());
  _MemUnmark(HEAP_APP);
  EXPECT_FALSE(_MemIsBlockMarked(quick));
  EXPECT_FALSE(_MemIsBlockMarked(zone));
  capture::Reset();
  // Both blocks are listed although this function still holds their pointers: the list goes by the
  // mark bits as they stand and does not scan.
  _MemPrintUnmarkedList(MID_EXCEPTION, HEAP_APP);
  auto lines = capture::DebugLinesOf(MID_EXCEPTION);
  char expected[128];
  std::snprintf(expected, sizeof expected,
                "Quick mem:0x%08x alloc size:   3000 file name:quick line:    6(0x00000006)\n",
                MemAddr(quick));
  EXPECT_EQ(LineOf(lines, "quick"), expected);
  std::snprintf(expected, sizeof expected,
                "Segre mem:0x%08x alloc size:     20 file name:zone line:    8(0x00000008)\n",
                MemAddr(zone));
  EXPECT_EQ(LineOf(lines, "zone"), expected);
  // Mark bits never change what a block reports as its line.
  _MemMark(HEAP_APP);
  EXPECT_EQ(Info(quick)->nLine & ~1u, 6u);
  MemFreeTraceEx(HEAP_APP, quick, "quick", 7);
  MemFreeTraceEx(HEAP_APP, zone, "zone", 9);
}

// The table is compared in its own order, which is not address order. Each end is exclusive:
// 0x83100000 closes the first range and opens the last.
TEST(MemLeak, MarkRangesAreTheSevenRamRegions) {
  const MemMarkRange* ranges = nullptr;
  int count = 0;
  OemGetMemMarkRange(&ranges, &count);
  // Fatal on purpose, because the loop below indexes seven entries.
  ASSERT_EQ(count, 7);
  const MemMarkRange expected[7] = {{0x82800000u, 0x83100000u}, {0x81C00000u, 0x82800000u},
                                    {0x81A00000u, 0x81C00000u}, {0x81700000u, 0x81A00000u},
                                    {0x83900000u, 0x87D00000u}, {0x87D00000u, 0x87FE1000u},
                                    {0x83100000u, 0x83300000u}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(ranges[i].startAddr, expected[i].startAddr) << i;
    EXPECT_EQ(ranges[i].endAddr, expected[i].endAddr) << i;
  }
}

TEST_F(MemTest, RegistryReportsPrintTheirEmptyForms) {
  ReportsOn();
  capture::Reset();
  _MemGetMBOverflowStateEx(HEAP_APP, "shutdown", 1);
  _MemPrintBlockInfo(MID_EXCEPTION, 0x83901234u);
  // Non-null and non-zero starting values, so the checks below prove that the failing call cleared
  // both outputs. The address looked up is that of the local variable size, which lies in no heap
  // block.
  void* start = reinterpret_cast<void*>(1);
  UINT32 size = 7;
  EXPECT_FALSE(_MemCheckHeapAddr(&size, &start, &size));
  EXPECT_EQ(start, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(__MemGetBlockInfo(HEAP_APP, nullptr, "x"));
  std::string all;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_EXCEPTION)) all += l.message;
  EXPECT_NE(all.find("_MemGetMBOverflowStateEx: There is no memory leak\n"), std::string::npos);
  EXPECT_NE(all.find("_MemPrintBlockByAddress: There is no allocated memory block that include "
                     "input address(0x83901234)\n"),
            std::string::npos);
}

namespace {
int gPrinterKind = -1;
void (*gPrinter)(UINT32, int) = nullptr;
// Records what the memory manager hands over, so the test can call the printer itself.
void SetPrinter(int kind, void (*printer)(UINT32, int)) {
  gPrinterKind = kind;
  gPrinter = printer;
}
// Has static storage because the memory manager uses the seam again when it is re-created, long
// after _MemSetDiagSeam has returned.
const MemDiagSeam kSeam = {SetPrinter, nullptr, nullptr};
}  // namespace

TEST_F(MemTest, BlockPrinterReachesTheResourceTrackerThroughTheSeam) {
  ReportsOn();
  _MemSetDiagSeam(&kSeam);
  EXPECT_EQ(gPrinterKind, MEM_DIAG_RSRC_MEM);
  ASSERT_NE(gPrinter, nullptr);
  capture::Reset();
  // The printer takes the address as an int, so this one is passed as a negative number and must
  // still be printed as 0x83904000.
  gPrinter(MID_EXCEPTION, (int)0x83904000u);
  auto lines = capture::DebugLinesOf(MID_EXCEPTION);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message,
            "_MemPrintBlockByAddress: There is no allocated memory block that include input "
            "address(0x83904000)\n");
  // A re-created memory manager registers again.
  gPrinterKind = -1;
  // The kind was reset to -1 just before, so the value left by the first registration cannot
  // satisfy the next check.
  ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
  EXPECT_EQ(gPrinterKind, MEM_DIAG_RSRC_MEM);
  // Detaches the seam so that the memory manager created for a later test does not call
  // SetPrinter.
  _MemSetDiagSeam(nullptr);
}
