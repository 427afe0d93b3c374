// Statistics reports of the memory manager: the statistics report with its
// thousands separators and free-chunk histogram, the fragmentation figure
// recomputed while a fatal report is produced, its bound check, and the
// memory dump's whole 8-byte lines.
#include <cstring>
#include <string>

#include "MemFixture.h"

namespace {

const char kStatFile[] = "stat_test.cpp";

// Joins the captured messages in the order they were logged, so a test can check the order of
// lines by searching on from the last match.
std::string StatExceptionText() {
  std::string all;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_EXCEPTION)) all += l.message;
  return all;
}

class MemStatTest : public MemTest {
 protected:
  // The base fixture runs first. The level and the open case mask then let MID_EXCEPTION output
  // through to the capture, and the reset comes last so that a test starts with an empty record.
  void SetUp() override {
    MemTest::SetUp();
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFF;
    capture::Reset();
  }
};

TEST_F(MemStatTest, StatisticsReportGroupsThousandsAndCountsFreeChunksByBucket) {
  // Free chunks of about 700 bytes, 3 KB and 300 KB between kept blocks,
  // and the rest of the heap above 4 MB (not counted).
  void* a = MemAllocTraceEx(HEAP_APP, 700, kStatFile, 1);
  // The kept blocks separate the holes. Without them freed neighbours could merge into one run and
  // land in a single bucket.
  void* keep1 = MemAllocTraceEx(HEAP_APP, 1000, kStatFile, 2);
  void* b = MemAllocTraceEx(HEAP_APP, 3000, kStatFile, 3);
  void* keep2 = MemAllocTraceEx(HEAP_APP, 1000, kStatFile, 4);
  void* c = MemAllocTraceEx(HEAP_APP, 300 * 1024, kStatFile, 5);
  void* keep3 = MemAllocTraceEx(HEAP_APP, 1000, kStatFile, 6);
  // All three frees come after the last allocation, so no later request can reuse a hole and
  // change the counts.
  MemFreeTraceEx(HEAP_APP, a, kStatFile, 7);
  MemFreeTraceEx(HEAP_APP, b, kStatFile, 8);
  MemFreeTraceEx(HEAP_APP, c, kStatFile, 9);
  // Drops whatever the allocations and frees logged, leaving only the report's own lines in the
  // text.
  capture::Reset();
  _MemPrintStat(MID_EXCEPTION, HEAP_APP);
  const std::string text = StatExceptionText();
  const MemStat& st = Heap().MemStat;
  char head[48], total[64];
  snprintf(head, sizeof head, "< Heap %d Information Print Start >\n", HEAP_APP);
  snprintf(total, sizeof total, "%u", st.totalHeapSize);
  std::string grouped;
  const std::string digits = total;
  // A comma goes before digit i when the digits left are a multiple of three. With eight digits,
  // 71303168 gets commas at i = 2 (six left) and i = 5 (three left), giving 71,303,168.
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  snprintf(total, sizeof total, "%s (Bytes)\n", grouped.c_str());
  // The block and size lines are expected to read 0 even though keep1 to keep3 are live. The three
  // holes show up as one each under 1k, 5k and 4M. The newline closing each entry stops a count of
  // 1 from matching 10.
  const char* expected[] = {
      head,
      total,
      "MemPrintStat: Memory Block Info : Allocated = 0\n",
      "MemPrintStat: Memory Block Info : Freed = 0\n",
      "MemPrintStat: Total Real Allocated size(A)    = 0\n",
      "MemPrintStat: Total QuickFit Overhead size(B) = 0\n",
      "MemPrintStat: Total Sum(A+B)                  = 0\n",
      "OemPrintFragInfo: under512byte count = 0\n",
      "OemPrintFragInfo: under 1k byte count = 1\n",
      "OemPrintFragInfo: under 5k byte count = 1\n",
      "OemPrintFragInfo: under 10k byte count = 0\n",
      "OemPrintFragInfo: under 50k byte count = 0\n",
      "OemPrintFragInfo: under 100k byte count = 0\n",
      "OemPrintFragInfo: under 200k byte count = 0\n",
      "OemPrintFragInfo: under 4M byte count = 1\n",
  };
  size_t at = 0;
  for (const char* e : expected) {
    // Searching from the previous match enforces the order of the lines. A missing line leaves the
    // position alone, so the entries after it are still checked.
    const size_t found = text.find(e, at);
    EXPECT_NE(found, std::string::npos) << e << "\nin:\n" << text;
    if (found != std::string::npos) at = found;
  }
  MemFreeTraceEx(HEAP_APP, keep1, kStatFile, 10);
  MemFreeTraceEx(HEAP_APP, keep2, kStatFile, 11);
  MemFreeTraceEx(HEAP_APP, keep3, kStatFile, 12);
}

TEST_F(MemStatTest, StatisticsRecomputeFragmentationOnlyDuringAFatalReport) {
  void* run = MemAllocTraceEx(HEAP_APP, 1 << 20, kStatFile, 1);
  void* keep = MemAllocTraceEx(HEAP_APP, 100, kStatFile, 2);
  MemFreeTraceEx(HEAP_APP, run, kStatFile, 3);
  // 77 is a planted value: reading it back shows that the stored figure was returned, and losing
  // it shows that it was recomputed.
  Heap().MemStat.fragLevel = 77;
  EXPECT_EQ(MemGetStatEx(HEAP_APP)->fragLevel, 77u);
  _SysSetExceptionState(TRUE);
  EXPECT_EQ(MemGetStatEx(HEAP_APP)->fragLevel, _MemGetFragLevel(HEAP_APP));
  // The exception state is global, so it is cleared before the heap is used again.
  _SysSetExceptionState(FALSE);
  MemFreeTraceEx(HEAP_APP, keep, kStatFile, 4);
}

TEST_F(MemStatTest, FragmentationAboveAHundredIsAnAssertionNamingTheFigure) {
  // Statistics that count less free memory than the largest free run.
  capture::ExpectReports(ASSERTION_ASSERT, "fragLevel <= 100");
  const UINT32 saved = Heap().MemStat.currentlyAllocatedMemSize;
  // The counters now claim 1000 free bytes, while the real free run is nearly the whole fresh
  // heap, which pushes the figure past 100.
  Heap().MemStat.currentlyAllocatedMemSize = Heap().MemStat.totalHeapSize - 1000;
  _MemGetFragLevel(HEAP_APP);
  // Restored ahead of the ASSERT below, which would leave the function on failure with the counter
  // still falsified.
  Heap().MemStat.currentlyAllocatedMemSize = saved;
  ASSERT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 1u);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT)[0].expression, "fragLevel <= 100");
}

TEST_F(MemStatTest, MemoryDumpCoversWholeEightByteLines) {
  // A heap block (the dump reads only memory the memory map backs).
  char* buf = static_cast<char*>(MemAllocTraceEx(HEAP_APP, 32, kStatFile, 1));
  // Lines start on 8-byte boundaries of the block's target address.
  const UINT32 target = OemMemMapToTarget(buf);
  ASSERT_NE(target, 0u);
  // Skips to the next 8-byte boundary: a target address ending in 4 skips 4 bytes, an aligned one
  // skips (8 - 0) % 8 = 0. At most 7 + 17 = 24 of the 32 bytes are needed.
  char* line = buf + (8 - (target & 7u)) % 8;
  // The literal is split after \x01 because the letters a to f would otherwise be read as further
  // hex digits.
  memcpy(line,
         "ABCDEFGH\x01"
         "abcdefg",
         16);
  // Byte 16 is the first one past the second line. Its value 0x30 must not appear in the dump,
  // which the last check verifies.
  line[16] = '0';
  _MemPrintMemoryRegion(MID_EXCEPTION, line + 3, 6);  // bytes 3..8: two lines
  const std::string text = StatExceptionText();
  char first[32], second[32];
  // The expected address is the target address of the line start, not the host pointer and not the
  // unaligned start that was passed in.
  snprintf(first, sizeof first, "\t   %#010x :  ", (unsigned)(target + (line - buf)));
  snprintf(second, sizeof second, "\t   %#010x :  ", (unsigned)(target + (line - buf) + 8));
  EXPECT_NE(text.find(first), std::string::npos) << first << text;
  EXPECT_NE(text.find(second), std::string::npos) << second << text;
  EXPECT_NE(text.find("_MemPrintMemoryRegion:\tnLine = 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  41  42  43  44  45  46  47  48     \"A B C D E F G H\"\n"),
            std::string::npos)
      << text;
  // The unprintable byte 0x01 appears as a dot in the text column.
  EXPECT_NE(text.find("  01  61  62  63  64  65  66  67     \". a b c d e f g\"\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("  30"), std::string::npos) << text;
  MemFreeTraceEx(HEAP_APP, buf, kStatFile, 2);
}

}  // namespace
