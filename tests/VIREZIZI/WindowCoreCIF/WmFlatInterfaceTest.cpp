// The flat window interface on the real window manager: trees and siblings,
// the parent's postcondition, destroy of windows reserved by the widget set,
// caller locations, name lookups, output-pointer checks, opacity
// conversions, touch enabling up the tree, coordinates, clipping, event
// blocking, touch areas, TV-out and the fixed answers.
#include <cstring>

#include "SysConfig.h"
#include "WmTestEnv.h"
#include "WmWinCore.h"

using namespace wmtest;

namespace {

typedef std::vector<std::string> Lines;

HWIN MainWindow(const char* name = "Main") {
  const HWIN root = WmCreateRootWindow(SCREEN_MAIN);
  const HWIN h = NewWindow(root, name);
  VEZU::CWmWindow* w = Win(h);
  w->SetWindowRect(WmRect{0, 0, 240, 320});
  w->AdjustClientRect();
  w->SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_MAIN);
  return h;
}

void RunFlat(const std::function<void()>& body) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([&] {
              body();
              done = true;
            }));
  EXPECT_TRUE(done);
}

int CountReports(int kind, const std::string& text) {
  int n = 0;
  for (const capture::Report& r : capture::Reports())
    if (r.kind == kind && r.expression == text) ++n;
  return n;
}

const char* const kHandleText = "pgManager->VerifyWindowInstance(hWin)";

}  // namespace

TEST(WmFlatTrees, SiblingsChildrenAndBottomFollowTheCreationTree) {
  RunFlat([] {
    capture::ExpectReports(ASSERTION_REQUIRE, kHandleText);
    const HWIN m = MainWindow();
    const HWIN a = NewWindow(m, "A");
    const HWIN b = NewWindow(m, "B");
    EXPECT_EQ(b, WmGetLastCreatedChildWindow(m));  // newest first
    EXPECT_EQ(b, WmGetChildWindow(m));
    EXPECT_EQ(a, __WmGetBottomWindow(m));  // oldest last
    EXPECT_EQ(a, WmGetNextSibling(b));
    EXPECT_EQ(b, WmGetPrevSibling(a));
    EXPECT_EQ(-1, WmGetPrevSibling(b));
    EXPECT_EQ(-1, WmGetNextSibling(a));
    EXPECT_EQ(-1, WmGetLastCreatedChildWindow(a));  // no child
    EXPECT_EQ(m, WmGetParentWindow(a));
    EXPECT_EQ(m, _WmWinGetMainWindow(a));
    EXPECT_EQ(WmGetRootWindow(m), WmGetParentWindow(m));
    // Handle 5 names no window here.
    ASSERT_EQ(nullptr, pgManager->GetWindow(5));
    EXPECT_EQ(-1, WmGetPrevSibling(5));
    EXPECT_EQ(0, WmGetLastCreatedChildWindow(5));
    EXPECT_EQ(2, CountReports(ASSERTION_REQUIRE, kHandleText));
    EXPECT_EQ("hWin=5\n", capture::Reports().back().message);
    // Z-order in the creation tree: bottom, then top again.
    EXPECT_TRUE(WmSendWindowToBottom(b));
    EXPECT_EQ(a, WmGetLastCreatedChildWindow(m));
    EXPECT_TRUE(_WmBringWindowToTopInternal(b));
    EXPECT_EQ(b, WmGetLastCreatedChildWindow(m));
  });
}

TEST(WmFlatTrees, ParentOfARootIsTheTopNodeAndADetachedWindowBreaksThePostcondition) {
  RunFlat([] {
    capture::ExpectReports(ASSERTION_ENSURE, "hParent != INVALID_HOBJ");
    const HWIN m = MainWindow();
    const HWIN root = WmGetRootWindow(m);
    EXPECT_EQ(0, WmGetParentWindow(root));
    const HWIN a = NewWindow(m, "A");
    EXPECT_TRUE(_WmDetachWindow(a));
    EXPECT_FALSE(_WmDetachWindow(root));  // a root window stays in the trees
    EXPECT_EQ(-1, WmGetParentWindow(a));
    EXPECT_EQ(1, CountReports(ASSERTION_ENSURE, "hParent != INVALID_HOBJ"));
    EXPECT_TRUE(WmDestroySubWindow(a));
  });
}

TEST(WmFlatTrees, ReservedWindowIsLeftByDestroyWindowAndDestroyedByDestroySubWindow) {
  RunFlat([] {
    const HWIN m = MainWindow();
    const HWIN a = NewWindow(m, "A");
    EXPECT_TRUE(_WmSetWindowUsedWinSet(a, TRUE));
    EXPECT_TRUE(WmDestroyWindow(a));
    EXPECT_TRUE(WmIsWindowValid(a));
    EXPECT_TRUE(WmDestroySubWindow(a));
    EXPECT_FALSE(WmIsWindowValid(a));
    // The destroy request records the caller's file.
    const VEZU::WmHistroyInfo* h = pgManager->GetDestroyHistory(a);
    ASSERT_NE(nullptr, h);
    ASSERT_NE(nullptr, h->szFileName);
    EXPECT_NE(nullptr, strstr(h->szFileName, "WmFlatInterfaceTest.cpp"));
  });
}

TEST(WmFlatTrees, NameLookupsFallBackToTheClassNameAndNullForNoWindow) {
  RunFlat([] {
    const HWIN m = MainWindow("Main");
    EXPECT_STREQ("Main", _WmGetWindowName(m));
    char unknown[] = "UNKNOWN";
    EXPECT_TRUE(WmSetWindowName(m, unknown));
    EXPECT_STREQ(Win(m)->GetClassName(), _WmGetWindowName(m));
    EXPECT_STREQ("WmTest", _WmGetWindowEHName(m));
    EXPECT_EQ(nullptr, _WmGetWindowName(5));
    EXPECT_EQ(nullptr, _WmGetWindowTypeName(-1));
    EXPECT_EQ(nullptr, _WmGetWindowEHName(-1));
    char other[] = "Other";
    EXPECT_FALSE(WmSetWindowName(5, other));  // no window: no report, nothing touched
    EXPECT_TRUE(capture::Reports().empty());
  });
}

TEST(WmFlatProperties, OutputPointersAreCheckedWithTheirNames) {
  RunFlat([] {
    capture::ExpectReports(ASSERTION_REQUIRE);
    const HWIN m = MainWindow();
    struct Case {
      const char* text;
      std::function<BOOL()> call;
    };
    const Case cases[] = {
        {"pRect", [&] { return WmGetWindowRect(m, nullptr); }},
        {"pRect", [&] { return WmGetWindowClientRect(m, nullptr); }},
        {"pRect", [&] { return WmGetWindowAbsRect(m, nullptr); }},
        {"pType", [&] { return WmGetWindowType(m, nullptr); }},
        {"pState", [&] { return WmGetShowState(m, nullptr); }},
        {"pFgColor", [&] { return WmGetWindowFgColor(m, nullptr); }},
        {"pScreenMetrics", [&] { return WmGetScreenMetrics(nullptr, SCREEN_MAIN); }},
        {"pForm", [&] { return WmGetWindowForm(m, nullptr); }},
        {"pForm", [&] { return WmSetWindowForm(m, nullptr); }},
        // Left unchecked by the older window system; a NULL is refused here.
        {"pKind", [&] { return WmGetWindowCoordinate(m, nullptr); }},
        {"pBgColor", [&] { return WmGetWindowBgColor(m, nullptr); }},
        {"pbFlag", [&] { return WmGetPriorPopupExposeFlag(SCREEN_MAIN, nullptr); }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const size_t before = capture::Reports().size();
      EXPECT_FALSE(c.call());
      ASSERT_EQ(before + 1, capture::Reports().size());
      EXPECT_EQ(c.text, capture::Reports().back().expression);
    }
    WmRect r{};
    EXPECT_TRUE(WmGetWindowRect(m, &r));
    EXPECT_EQ(240, r.w);
    EXPECT_EQ(320, r.h);
    WmScreenMetrics sm{-7, -7};
    EXPECT_TRUE(WmGetScreenMetrics(&sm, SCREEN_MAIN));
    EXPECT_EQ(gConfigParams.lcd[SCREEN_MAIN].width, sm.screenW);
    EXPECT_EQ(gConfigParams.lcd[SCREEN_MAIN].height, sm.screenH);
  });
}

TEST(WmFlatProperties, FontAndEnableGettersRefuseANullPointerBeforeTheHandle) {
  RunFlat([] {
    capture::ExpectReports(ASSERTION_REQUIRE, kHandleText);
    SysSetLastError(0);
    EXPECT_FALSE(WmGetWindowFont(5, nullptr));
    EXPECT_EQ(0x00030026u, SysGetLastError());
    SysSetLastError(0);
    EXPECT_FALSE(WmIsWindowEnabled(5, nullptr));
    EXPECT_EQ(0x00030026u, SysGetLastError());
    EXPECT_EQ(0, CountReports(ASSERTION_REQUIRE, kHandleText));
    BOOL enabled = TRUE;
    EXPECT_FALSE(WmIsWindowEnabled(5, &enabled));
    EXPECT_EQ(1, CountReports(ASSERTION_REQUIRE, kHandleText));
    const HWIN m = MainWindow();
    EXPECT_TRUE(WmSetWindowFont(m, 3));
    HFNT f = 0;
    EXPECT_TRUE(WmGetWindowFont(m, &f));
    EXPECT_EQ(3, f);
    EXPECT_TRUE(WmEnableWindow(m, FALSE));
    EXPECT_TRUE(WmIsWindowEnabled(m, &enabled));
    EXPECT_FALSE(enabled);
  });
}

TEST(WmFlatProperties, OpacityPercentagesConvertAndExLevelsAreStoredRaw) {
  RunFlat([] {
    capture::ExpectReports(ASSERTION_REQUIRE, "( p_opacityLevel <= OPACITY_UPPER_LIMIT_GUI )");
    const HWIN m = MainWindow();
    const HWIN a = NewWindow(m, "A");
    EXPECT_TRUE(WmSetWindowFgOpacityLevel(m, 50));
    EXPECT_EQ(128, WmGetWindowFgOpacityLevelEx(m));
    EXPECT_EQ(50, WmGetWindowFgOpacityLevel(m));
    EXPECT_EQ(128, WmGetWindowFgOpacityLevelEx(a));  // down the subtree
    EXPECT_TRUE(WmSetWindowBgOpacityLevelEx(m, 40));
    EXPECT_EQ(40, WmGetWindowBgOpacityLevelEx(m));
    // This window only.
    EXPECT_TRUE(WmSetSpecificWindowFgOpacityLevel(a, 100));
    EXPECT_EQ(255, WmGetWindowFgOpacityLevelEx(a));
    EXPECT_EQ(128, WmGetWindowFgOpacityLevelEx(m));
    EXPECT_TRUE(WmSetSpecificWindowBgOpacityLevelEx(a, 7));
    EXPECT_EQ(7, WmGetWindowBgOpacityLevelEx(a));
    // A percentage above 100 has no conversion: refused, level kept.
    EXPECT_FALSE(WmSetSpecificWindowFgOpacityLevel(a, 101));
    EXPECT_EQ(255, WmGetWindowFgOpacityLevelEx(a));
    EXPECT_FALSE(WmSetWindowFgOpacityLevel(m, 101));
    EXPECT_EQ(2, CountReports(ASSERTION_REQUIRE, "( p_opacityLevel <= OPACITY_UPPER_LIMIT_GUI )"));
    // Per-screen defaults for new main windows.
    EXPECT_TRUE(WmSetDefaultFgOpacityLevel(SCREEN_MAIN, 77));
    EXPECT_EQ(77, WmGetDefaultFgOpacityLevel(SCREEN_MAIN));
  });
}

TEST(WmFlatProperties, TouchEnableOfAWindowAndUpItsAncestors) {
  RunFlat([] {
    const HWIN m = MainWindow();
    const HWIN a = NewWindow(m, "A");
    const HWIN b = NewWindow(a, "B");
    EXPECT_TRUE(WmSetTouchEnable(a, FALSE));
    EXPECT_TRUE(WmIsTouchEnabled(b));
    EXPECT_FALSE(WmCheckTouchEnabled(b));
    EXPECT_TRUE(WmSetTouchEnable(a, TRUE));
    EXPECT_TRUE(WmCheckTouchEnabled(b));
    EXPECT_GE(CountLogLines("WmSetEnableTouch("), 2);
  });
}

TEST(WmFlatProperties, CoordinateExAlwaysResizesAndNCSwitchesClippingOff) {
  RunFlat([] {
    const HWIN m = MainWindow();
    RecWindowListener l("M");
    Win(m)->AddWindowListener(&l);
    Trace().clear();
    EXPECT_TRUE(WmSetWindowCoordinateEx(m, WM_COORDINATE_DEVICE, FALSE));
    EXPECT_EQ(Trace(), (Lines{"M:resize"}));
    WmCoordinate kind = WM_COORDINATE_LOGICAL;
    EXPECT_TRUE(WmGetWindowCoordinate(m, &kind));
    EXPECT_EQ(WM_COORDINATE_DEVICE, kind);
    EXPECT_FALSE(WmSetWindowCoordinate(m, (WmCoordinate)2));
    EXPECT_TRUE(WmSetWindowClippingEnable(m, TRUE));
    EXPECT_TRUE(_WmSetWindowNC(m, TRUE));
    EXPECT_FALSE(Win(m)->GetDoClipping());
    EXPECT_TRUE(_WmSetWindowNC(m, FALSE));
    EXPECT_TRUE(Win(m)->GetDoClipping());
    Win(m)->RemoveListener(&l, LISTENER_TYPE_WINDOW);
  });
}

TEST(WmFlatProperties, FormIsCopiedWholeBothWays) {
  RunFlat([] {
    const HWIN m = MainWindow();
    WmForm_t in{};
    in.used = 1;
    in.iApp = 12;
    in.iForm = 34;
    in.Layout[1].FormSeq[5] = 99;
    EXPECT_TRUE(WmSetWindowForm(m, &in));
    WmForm_t out{};
    EXPECT_TRUE(WmGetWindowForm(m, &out));
    EXPECT_EQ(0, memcmp(&in, &out, sizeof in));
    EXPECT_EQ(1, CountLogLines("WmGetWindowForm: get form 12 34 (\"Main\")"));
  });
}

TEST(WmFlatProperties, DropEventInfoIsStoredAndCopiedOutAndANullOneIsNotStored) {
  RunFlat([] {
    const HWIN m = MainWindow();
    WmDropEvent out{};
    EXPECT_FALSE(WmGetWindowDropEventInfo(m, &out));  // none stored yet
    EXPECT_FALSE(WmSetWindowDropEventInfo(m, nullptr));
    WmDropEvent in{};
    in.bDrop = TRUE;
    in.rectX = 12;
    in.param1 = 77;
    EXPECT_TRUE(WmSetWindowDropEventInfo(m, &in));
    EXPECT_TRUE(WmGetWindowDropEventInfo(m, &out));
    EXPECT_EQ(0, memcmp(&in, &out, sizeof in));
  });
}

TEST(WmFlatBlocking, BlockingFlagsSendExposeAndPriorPopupFlag) {
  RunFlat([] {
    EXPECT_TRUE(WmBlockExposeEvent(TRUE));
    EXPECT_TRUE(WmGetBlockExposeEvent());
    EXPECT_TRUE(WmBlockExposeEvent(FALSE));
    EXPECT_FALSE(WmGetBlockExposeEvent());
    EXPECT_TRUE(WmBlockAllExposeEvent(TRUE));
    EXPECT_TRUE(WmIsBlockAllExposeEvent());
    WmBlockRotateEvent(TRUE);
    EXPECT_TRUE(WmIsRotateEventBlocked());
    EXPECT_EQ(1, CountLogLines("WmBlockRotateEvent: rotate event block state is (1)."));
    EXPECT_TRUE(_WmSetSendExposeEvent(7, FALSE));
    EXPECT_EQ(7, _WmGetSendExposeEvent());
    BOOL flag = FALSE;
    EXPECT_TRUE(WmSetPriorPopupExposeFlag(SCREEN_MAIN, TRUE));
    EXPECT_TRUE(WmGetPriorPopupExposeFlag(SCREEN_MAIN, &flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(__WmSetFocusChangeFlag(FALSE));
  });
}

TEST(WmFlatTouchAreas, AreasRegisterForTheWindowAndFollowTheCurrentOne) {
  RunFlat([] {
    const HWIN m = MainWindow();
    EXPECT_TRUE(WmAddTouchArea(m, 3, WmRect{0, 0, 10, 10}));
    WmSetCurrentTouchArea(m);
    EXPECT_EQ(m, WmGetTouchAreaWindow(SCREEN_MAIN));
    EXPECT_TRUE(WmRemoveTouchArea(m, 3));
  });
}

TEST(WmFlatTvOut, StartChangesNothingStopReachesTheManagerAndStylesDefaultForNoWindow) {
  RunFlat([] {
    const HWIN m = MainWindow();
    EXPECT_TRUE(WmStartTvOutDisplay(SCREEN_MAIN, WM_TVOUT_DISPLAY_PAL));
    EXPECT_EQ(1, CountLogLines("WmStartTvOutDisplay. "));
    EXPECT_TRUE(WmRefreshTvOutDisplayByWindow(m));
    EXPECT_TRUE(WmSetTvOutSystemType(SCREEN_4));
    EXPECT_EQ(SCREEN_3, pgManager->GetTvOutSystemType());  // untouched
    EXPECT_TRUE(WmSetWindowTvOutDisplayStyle(m, WINDOW_DISPLAY_TVOUT_BG));
    EXPECT_EQ(WINDOW_DISPLAY_TVOUT_BG, WmGetWindowTvOutDisplayStyle(m));
    EXPECT_EQ(WINDOW_DISPLAY_TVOUT_DEFAULT, WmGetWindowTvOutDisplayStyle(5));
    EXPECT_EQ(WM_TVOUT_EXPANSION_DEFAULT, WmGetWindowTvOutDisplayExpansion(5));
    EXPECT_TRUE(capture::Reports().empty());
    // Stop goes to the manager (it answers for the screen it is asked about).
    EXPECT_EQ(0, CountLogLines("CWmWindowManager::stopTvOutDisplay"));
    WmStopTvOutDisplay(SCREEN_MAIN, WM_TVOUT_DISPLAY_NTSC);
    EXPECT_EQ(1, CountLogLines("CWmWindowManager::stopTvOutDisplay"));
  });
}

TEST(WmFlatRetired, FixedAnswersWithTheirTrace) {
  RunFlat([] {
    const HWIN m = MainWindow();
    EXPECT_EQ(0, WmGetWindowWidth(m));
    EXPECT_EQ(0, WmGetWindowX(m));
    EXPECT_EQ(-1, WmCreateWindow(nullptr, nullptr, nullptr));
    EXPECT_EQ(-1, WmGetPrevFocusWindow(SCREEN_MAIN));
    EXPECT_EQ(nullptr, _WmGetWindowTbl());
    EXPECT_FALSE(WmIsChildWindow(WmGetRootWindow(m), m));
    EXPECT_TRUE(_WmSetWindowEventHandler(m, TestHandler()));
    EXPECT_TRUE(WmResizeAllWindow(SCREEN_MAIN, TRUE));
    EXPECT_EQ(1, CountLogLines("WmGetWindowWidth : Don't Call this function. Deprecated"));
    EXPECT_EQ(1, CountLogLines("_WmCreateWindow : Don't Call this function. Deprecated"));
    EXPECT_TRUE(_WmInsertNormalEventHandler(m, nullptr));
    EXPECT_EQ(1, CountLogLines("_WmInsertNormalEventHandler : Don't Call this function. ("));
  });
}
