// Tests of the system colour schemes: the colour table's copy in NV (item
// 454 + i holds entry i + 1, 1024 is white, 1025..1032 repeat chosen
// entries) stored with one flush, the text-object defaults taken from the
// table, scheme setters refusing values above 10 without changing
// anything, and the bitmap folders the setters write (the library's items
// 206 and 207 and the resource manager's 189 and 188).
#include <gtest/gtest.h>

#include <cstring>

#include "CWsWinSet.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "NvStorage.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// Runs each check inside the widget rig and compares what the colour scheme calls leave behind:
// the live table, the NV items and the number of media writes per NV file. The usual path is to
// start the rig, take a snapshot of the state, call a setter and read everything back through
// getters and NV. Write counts are compared as differences between two snapshots, so the first
// must be taken after start-up and after any preparing setter. The live table and NV are shared
// state that every setter test here changes, so each of them sets its own starting scheme or
// checks the result of its own call.
struct Writes {
  UINT32 file[NV_FILE_MAX];
};
Writes NvWrites() {
  Writes w{};
  for (int i = 0; i < NV_FILE_MAX; ++i) w.file[i] = _NvHostMediaFileWrites(i);
  return w;
}

// The zeroed buffer has one byte more than the longest string, so the text stays terminated at
// full length.
std::string ColorNvText(int item) {
  char buf[NV_STR_LEN_MAX + 1] = {};
  NvGetString(item, buf);
  return buf;
}

TEST(WsColorTable, CopyGoesToNvItemByItemWithOneFlush) {
  // A failed ASSERT inside the lambda leaves the lambda and not the test, so the stop reason is
  // still compared afterwards.
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ASSERT_TRUE(StartResult());
              const Writes before = NvWrites();
              ASSERT_TRUE(CWsLibSetSystemColorTable(WINDOW_SYSTEM_COLOR_ORANGE));
              const Writes after = NvWrites();
              // One flush: every item file is written at most once, and the
              // file of the colour items once.
              UINT32 total = 0;
              for (int i = 0; i < NV_FILE_MAX; ++i) {
                EXPECT_LE(after.file[i] - before.file[i], 1u) << "file " << i;
                total += after.file[i] - before.file[i];
              }
              // Without this lower limit the loop above would also pass if nothing had been stored
              // at all.
              EXPECT_GE(total, 1u);
              const WsColorTable& t = curWindowColorTbl;
              // The last step, i = 569, compares item 1023 with entry 570, just below the white
              // item 1024. Entry 0 is not compared here.
              for (int i = 0; i < 570; ++i)
                ASSERT_EQ(NvGetInt(454 + i), (INT32)t.color[i + 1]) << "item " << 454 + i;
              EXPECT_EQ(NvGetInt(1024), 0xFFFF);
              // Each pair is an NV item and the table entry it repeats.
              const int extras[][2] = {{1025, 5}, {1026, 51}, {1027, 116}, {1028, 1},
                                       {1029, 2}, {1030, 1},  {1031, 9},   {1032, 55}};
              for (const auto& e : extras) EXPECT_EQ(NvGetInt(e[0]), (INT32)t.color[e[1]]);
              EXPECT_EQ(NvGetInt(1028), NvGetInt(1030));
              EXPECT_EQ(CWsLibGetSystemColorTable(), WINDOW_SYSTEM_COLOR_ORANGE);
            }));
}

TEST(WsColorTable, SchemesDifferAndEachComesFromTheResourceTable) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ASSERT_TRUE(StartResult());
              WsColorTable expected;
              // Fills a separate table directly, so the setter's result is compared with a value
              // that did not pass through the setter.
              ASSERT_TRUE(WsSetColorTable(&expected, WINDOW_SYSTEM_COLOR_VIOLET));
              ASSERT_TRUE(CWsLibSetSystemColorTable(WINDOW_SYSTEM_COLOR_VIOLET));
              EXPECT_EQ(0, memcmp(&expected, &curWindowColorTbl, sizeof(expected)));
              // Starts at 0, so the getter is also checked for the entry that the NV comparison
              // leaves out.
              for (int i = 0; i < WS_COLOR_TABLE_SIZE; ++i)
                EXPECT_EQ(CWsLibGetSysColor(i), expected.color[i]);
            }));
}

TEST(WsColorScheme, ValueElevenIsRefusedAndNothingChanges) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ASSERT_TRUE(StartResult());
              ASSERT_TRUE(CWsLibSetSystemColor(WINDOW_SYSTEM_COLOR_GREEN));
              // This must be a copy: a reference to the live table would compare the table with
              // itself below.
              const WsColorTable table = curWindowColorTbl;
              const std::string folder = ColorNvText(NV_WS_SYSTEM_BITMAP_PATH);
              const INT32 nv454 = NvGetInt(454);
              const Writes before = NvWrites();
              // The first value above the limit of 10.
              const WsSystemColor eleven = (WsSystemColor)11;
              EXPECT_FALSE(CWsLibSetSystemColor(eleven));
              EXPECT_FALSE(CWsLibSetSystemColorTable(eleven));
              EXPECT_FALSE(CWsLibSetSystemColorBitmap(eleven));
              EXPECT_FALSE(CWsLibSetDefaultColorBitmap(eleven));
              // A signed check of the upper limit alone would let -1 through.
              EXPECT_FALSE(CWsLibSetSystemColor((WsSystemColor)-1));
              EXPECT_EQ(CWsLibGetSystemColor(), WINDOW_SYSTEM_COLOR_GREEN);
              EXPECT_EQ(CWsLibGetSystemColorTable(), WINDOW_SYSTEM_COLOR_GREEN);
              EXPECT_EQ(CWsLibGetSystemColorBitmap(), WINDOW_SYSTEM_COLOR_GREEN);
              EXPECT_EQ(0, memcmp(&table, &curWindowColorTbl, sizeof(table)));
              EXPECT_EQ(ColorNvText(NV_WS_SYSTEM_BITMAP_PATH), folder);
              EXPECT_EQ(NvGetInt(454), nv454);
              const Writes after = NvWrites();
              // Counts catch a refused call that stores the same values again, which the value
              // comparisons above cannot see.
              for (int i = 0; i < NV_FILE_MAX; ++i) EXPECT_EQ(after.file[i], before.file[i]);
            }));
}

TEST(WsColorScheme, SettersRecordTheSchemeAndWriteItsFolder) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ASSERT_TRUE(StartResult());
              EXPECT_TRUE(CWsLibSetSystemColor(WINDOW_SYSTEM_COLOR_ORANGE));
              EXPECT_EQ(CWsLibGetSystemColor(), WINDOW_SYSTEM_COLOR_ORANGE);
              EXPECT_EQ(CWsLibGetSystemColorTable(), WINDOW_SYSTEM_COLOR_ORANGE);
              EXPECT_EQ(CWsLibGetSystemColorBitmap(), WINDOW_SYSTEM_COLOR_ORANGE);
              // The library's own item 206, and the resource manager's
              // current folder (189) that the bitmap reload reads.
              EXPECT_EQ(ColorNvText(206), "/System/Rsrc/Bmp/Orange/");
              EXPECT_EQ(ColorNvText(189), "/System/Rsrc/Bmp/Orange/");
              EXPECT_TRUE(CWsLibSetDefaultColorBitmap(WINDOW_SYSTEM_COLOR_PINK));
              EXPECT_EQ(CWsLibGetDefaultColorBitmap(), WINDOW_SYSTEM_COLOR_PINK);
              // 207, and the resource manager's default folder (188).
              EXPECT_EQ(ColorNvText(207), "/System/Rsrc/Bmp/Pink/");
              EXPECT_EQ(ColorNvText(188), "/System/Rsrc/Bmp/Pink/");
              // Setting the default folder must leave the system folder as it was.
              EXPECT_EQ(ColorNvText(206), "/System/Rsrc/Bmp/Orange/");
              // The getters copy into a heap block of the caller, bounded by it.
              char* buf = static_cast<char*>(MemAlloc(64));
              ASSERT_NE(buf, nullptr);
              EXPECT_TRUE(CWsLibGetSystemColorBitmapByPath(buf));
              EXPECT_STREQ(buf, "/System/Rsrc/Bmp/Orange/");
              // Reuses the block on purpose of the terminator: Pink's folder has 22 characters and
              // Orange's 24, so without a new terminator the text would read
              // "/System/Rsrc/Bmp/Pink/e/".
              EXPECT_TRUE(CWsLibGetDefaultColorBitmapByPath(buf));
              EXPECT_STREQ(buf, "/System/Rsrc/Bmp/Pink/");
              MemFree(buf);
            }));
}

TEST(WsColorScheme, GetterRefusesAFolderLongerThanTheCallersBlock) {
  // The report is announced before the rig runs, because the refusal raises this assertion. The
  // comparison is strict to leave room for the terminator: a block of 8 takes at most 7
  // characters.
  capture::ExpectReports(ASSERTION_ASSERT, "resultStringLen < uDestSize");
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ASSERT_TRUE(StartResult());
              char* buf = static_cast<char*>(MemAlloc(8));
              ASSERT_NE(buf, nullptr);
              EXPECT_FALSE(CWsLibGetSystemColorBitmapByPath(buf));
              // A refused call leaves the block with the caller, who still has to free it.
              MemFree(buf);
              EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "resultStringLen < uDestSize").size(), 1u);
            }));
}

}  // namespace
