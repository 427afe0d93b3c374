// Tests of the widget library's start and stop: the steps of the start in
// their order and what each leaves behind, a start whose window mutex
// cannot be made (FALSE, the earlier steps stay done, the later ones do
// not run), and the stop freeing the system bitmaps.
#include <gtest/gtest.h>

#include "CWsPriorPopup.h"
#include "CWsRotate.h"
#include "CWsWinSet.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "WsSysBitmap.h"
#include "WsTestRig.h"
#include "wmpaged/WmPaged.h"

namespace {

using namespace wstest;

// The start's trace lines, in the order the start takes its steps.
const char* const kStartSteps[] = {
    "CWsLibStartWinSet: forms\n",
    "CWsLibStartWinSet: shape callback\n",
    "CWsLibStartWinSet: rotation\n",
    "CWsLibStartWinSet: colour table\n",
    "CWsLibStartWinSet: colour bitmap\n",
    "CWsLibStartWinSet: window mutex\n",
    "CWsLibStartWinSet: unregister callback\n",
    "CWsLibStartWinSet: root window\n",
    "CWsLibStartWinSet: static base\n",
    "CWsLibStartWinSet: cursor and touch\n",
};

std::vector<std::string> StartTrace() {
  std::vector<std::string> out;
  for (const std::string& l : WsLines("CWsLibStartWinSet: "))
    if (l.find("failed") == std::string::npos) out.push_back(l);
  return out;
}

std::string StartNvText(int item) {
  char buf[NV_STR_LEN_MAX + 1] = {};
  NvGetString(item, buf);
  return buf;
}

TEST(WsStart, RunsItsStepsInOrderAndLeavesEachOneDone) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              EXPECT_TRUE(StartResult());
              const std::vector<std::string> trace = StartTrace();
              ASSERT_EQ(trace.size(), std::size(kStartSteps));
              for (size_t i = 0; i < trace.size(); ++i) EXPECT_EQ(trace[i], kStartSteps[i]) << i;
              // 1, 2: module 0's forms and integers, and the shape callback.
              EXPECT_STREQ(_RsrcFormGetScreenName(0), "MID_SYSBASE");
              // 4, 5: blue colour table, black bitmap folder.
              EXPECT_EQ(CWsLibGetSystemColorTable(), WINDOW_SYSTEM_COLOR_BLUE);
              EXPECT_EQ(CWsLibGetSystemColorBitmap(), WINDOW_SYSTEM_COLOR_BLACK);
              EXPECT_EQ(StartNvText(NV_WS_SYSTEM_BITMAP_PATH), "/System/Rsrc/Bmp/Black/");
              EXPECT_NE(CWsLibGetSysColor(1), 0u) << "the blue scheme's background is not black";
              // 6: the priority-popup table and the window mutex.
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), -1);
              EXPECT_NE(_WmWinGetMutexForWindow(), INVALID_HOBJ);
              // 8: the root window of screen 0.
              EXPECT_TRUE(Mgr()->IsRootWindow(hDefaultMain));
              EXPECT_EQ(Mgr()->GetCurrentRootWindow(SCREEN_0), hDefaultMain);
              // 10: the text cursor is enabled.
              EXPECT_TRUE(WmCursorIsEnabled());
            }));
}

TEST(WsStart, FailingWindowMutexAnswersFalseAndKeepsTheEarlierSteps) {
  RigOptions options;
  options.failWindowMutex = true;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig(
                              [] {
                                EXPECT_FALSE(StartResult());
                                const std::vector<std::string> trace = StartTrace();
                                ASSERT_EQ(trace.size(), 6u);
                                for (size_t i = 0; i < trace.size(); ++i)
                                  EXPECT_EQ(trace[i], kStartSteps[i]);
                                EXPECT_EQ(WsLines("window mutex creation is failed").size(), 1u);
                                // Done: colours, bitmap folder.
                                EXPECT_EQ(CWsLibGetSystemColorTable(), WINDOW_SYSTEM_COLOR_BLUE);
                                EXPECT_EQ(StartNvText(NV_WS_SYSTEM_BITMAP_PATH),
                                          "/System/Rsrc/Bmp/Black/");
                                EXPECT_STREQ(_RsrcFormGetScreenName(0), "MID_SYSBASE");
                                // Not done: root window, cursor.
                                EXPECT_EQ(hDefaultMain, -1);
                                EXPECT_EQ(Mgr()->GetCurrentRootWindow(SCREEN_0), -1);
                                EXPECT_FALSE(WmCursorIsEnabled());
                              },
                              options));
}

TEST(WsStart, FreeWindowSetFreesTheSystemBitmapsAndDestroysNoWindow) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ASSERT_TRUE(StartResult());
              EXPECT_TRUE(CWsLibFreeWindowSet());
              EXPECT_EQ(gpbmVeClearNormal, nullptr);
              EXPECT_EQ(gpbmPageNumber, nullptr);
              EXPECT_EQ(gAniScene3GRxtxData[1].pbmScene, nullptr);
              EXPECT_TRUE(Mgr()->IsWindowValid(hDefaultMain));
              EXPECT_TRUE(CWsLibFreeWindow(hDefaultMain));
            }));
}

}  // namespace
