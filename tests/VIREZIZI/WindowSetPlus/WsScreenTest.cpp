// Tests of the screen-size answers: the main and sub screen-mode tables
// (an unknown size is the never-get-here report and mode 0), the screen
// rectangle of a window by its orientation against the display's, and
// the landscape test of a window.
#include <gtest/gtest.h>

#include "CWsWinSet.h"
#include "SysConfig.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

struct ModeCase {
  int w, h;
  WsMainScreenMode mode;
};
constexpr ModeCase kModes[] = {
    {240, 320, WS_SCREEN_MODE_0},  {320, 240, WS_SCREEN_MODE_1},  {176, 220, WS_SCREEN_MODE_2},
    {220, 176, WS_SCREEN_MODE_3},  {220, 220, WS_SCREEN_MODE_4},  {128, 160, WS_SCREEN_MODE_5},
    {440, 240, WS_SCREEN_MODE_6},  {240, 440, WS_SCREEN_MODE_7},  {240, 400, WS_SCREEN_MODE_8},
    {400, 240, WS_SCREEN_MODE_9},  {432, 240, WS_SCREEN_MODE_10}, {240, 432, WS_SCREEN_MODE_11},
    {480, 800, WS_SCREEN_MODE_12}, {800, 480, WS_SCREEN_MODE_13},
};

TEST(WsScreenMode, EverySizeOfTheTableGivesItsMode) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              for (const ModeCase& c : kModes)
                EXPECT_EQ(CWsLibGetMainScreenMode(c.w, c.h), c.mode) << c.w << "x" << c.h;
              EXPECT_EQ(CWsLibGetMainScreenMode(), WS_SCREEN_MODE_0);
              EXPECT_EQ(CWsLibGetSubScreenMode(), WS_SUB_SCREEN_MODE_0);  // 128 x 128
              EXPECT_TRUE(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).empty());
            }));
}

TEST(WsScreenMode, UnknownSizeReportsNeverGetHereAndGivesModeZero) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              EXPECT_EQ(CWsLibGetMainScreenMode(300, 300), WS_SCREEN_MODE_0);
              EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
            }));
}

// A first-level window of the default root with the given orientation.
HWIN OrientedWindow(ENUM_WindowOrientation o) {
  VEZU::CWmWindow* w = new VEZU::CWmWindow(WINDOW_MAIN, SCREEN_0, hDefaultMain, "Oriented");
  if (w == nullptr) return -1;
  w->SetOrientation(o);
  return w->GetHandle();
}

TEST(WsScreenRect, LandscapeWindowOnPortraitDisplayHasItsSizesSwapped) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              ASSERT_TRUE(StartResult());
              const HWIN portrait = OrientedWindow(ORIENTATION_PORTRAIT);
              const HWIN landscape = OrientedWindow(ORIENTATION_LANDSCAPE);
              int w = 0, h = 0;
              EXPECT_TRUE(CWsLibGetScreenRectSize(portrait, &w, &h));
              EXPECT_EQ(w, 240);
              EXPECT_EQ(h, 320);
              EXPECT_TRUE(CWsLibGetScreenRectSize(landscape, &w, &h));
              EXPECT_EQ(w, 320);
              EXPECT_EQ(h, 240);
              EXPECT_EQ(CWsLibGetScreenWidth(landscape), 320);
              EXPECT_EQ(CWsLibGetScreenHeight(landscape), 240);
              EXPECT_EQ(CWsLibGetMainScreenMode(landscape), WS_SCREEN_MODE_1);
              EXPECT_TRUE(CWsLibIsScreenHorizontal(landscape));
              EXPECT_FALSE(CWsLibIsScreenHorizontal(portrait));
              // The display turned to 320 x 240: now the portrait window is
              // the one turned against it.
              SysSetLcdHorizontal(0, TRUE);
              EXPECT_TRUE(CWsLibGetScreenRectSize(portrait, &w, &h));
              EXPECT_EQ(w, 240);
              EXPECT_EQ(h, 320);
              EXPECT_TRUE(CWsLibGetScreenRectSize(landscape, &w, &h));
              EXPECT_EQ(w, 320);
              EXPECT_EQ(h, 240);
              EXPECT_EQ(CWsLibGetMainScreenMode(), WS_SCREEN_MODE_1);
              SysSetLcdHorizontal(0, FALSE);
            }));
}

TEST(WsScreenRect, OrientationTwoOrAboveAndInvalidWindowsFail) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              ASSERT_TRUE(StartResult());
              const HWIN odd = OrientedWindow(ORIENTATION_END);
              int w = -7, h = -7;
              EXPECT_FALSE(CWsLibGetScreenRectSize(odd, &w, &h));
              EXPECT_EQ(CWsLibGetScreenWidth(odd), 0);
              EXPECT_EQ(CWsLibGetMainScreenMode(odd), WS_SCREEN_MODE_0);
              EXPECT_FALSE(CWsLibGetScreenRectSize(998, &w, &h));
              EXPECT_EQ(WsLines("CWsLibGetScreenRectSize: Window(998) is invalid.\n").size(), 1u);
              EXPECT_FALSE(CWsLibIsScreenHorizontal((HWIN)998));
              EXPECT_EQ(WsLines("CWsLibIsScreenHorizontal: hWin : 998 is invalid.\n").size(), 1u);
            }));
}

}  // namespace
