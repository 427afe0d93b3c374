// Edge cases of the window manager's behaviour over the recording graphics
// hooks: touch areas (inclusive edges, one record per window, a full
// table), attribute changes (rectangle checks, colours on direct child
// windows only, opacity down the subtree stopping below popups, the same
// style twice), notifications posted and delivered, the focus-highlight
// mode, TV-out switches, touch refusals (touch disabled, the End key held,
// touches ignored), a hidden or undrawn top main window taking the touch
// itself, the show rectangle cut at the screen edge and a show held back
// until the parent has shown, the diagnostics' lines and the test hook's
// keys, the overlay steps each event kind asks for, the overlay states of
// a window (overlay GC, own frame buffer, release), and the LCD
// direction, LCD port and rotation code of each way of turning a screen.
#include <cstring>

#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "OemDevLCD.h"
#include "SysConfig.h"
#include "WmDevicePort.h"
#include "WmTestEnv.h"

using namespace wmtest;
using namespace VEZU;

namespace {

typedef std::vector<std::string> Lines;

BOOL Watchdog(WmEvent* e, BOOL* f, BOOL* r) { return Mgr()->EventWatchdog(e, f, r); }
BOOL Expose(WmEvent* e, BOOL* f, BOOL* r) { return Mgr()->DispatchExposeEventProc(e, f, r); }
BOOL KeyTouch(WmEvent* e, BOOL* f, BOOL* r) { return Mgr()->DispatchEventProc(e, f, r); }

void InstallProcs() {
  WmSetEventBroker(EBP_WM_WATCHDOG, Watchdog);
  WmSetEventBroker(EBP_WM_EXPOSE, Expose);
  WmSetEventBroker(EBP_WM_KEY, KeyTouch);
}

void Pump() {
  WmEvent ev;
  while (WmReceiveEvent(OS_NO_WAIT, &ev, nullptr)) WmProcessEvent(&ev);
}

HWIN Main(HWIN root, const char* name, WmRect r = WmRect{0, 0, 240, 320}) {
  const HWIN h = NewWindow(root, name);
  Win(h)->SetWindowRect(r);
  Win(h)->AdjustClientRect();
  Win(h)->SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_MAIN);
  return h;
}

HWIN Child(HWIN parent, const char* name, WmRect r) {
  const HWIN h = NewWindow(parent, name);
  Win(h)->SetWindowRect(r);
  Win(h)->AdjustClientRect();
  Win(h)->SetIsVisible(TRUE);
  return h;
}

WmEvent Touch(UINT16 type, INT16 x, INT16 y) {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.touch.type = type;
  e.touch.hDestEventHandler = TestHandler();
  e.touch.hDestWindow = -1;
  e.touch.rectX = e.touch.startX = e.touch.prevX = x;
  e.touch.rectY = e.touch.startY = e.touch.prevY = y;
  return e;
}

// Runs body on "Orvel" with the recording graphics hooks; the run must end
// normally and the body reach its end.
void RunBody(const std::function<void()>& body) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    Mgr()->SetGraphicsHooks(RecordingGraphicsHooks());
    body();
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

TEST(WmTouchArea, AreaEdgesAreInsideOnlyWhileItsMainWindowIsOnTop) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    const HWIN a = Child(m, "A", WmRect{0, 0, 100, 100});
    EXPECT_TRUE(Mgr()->AddTouchArea(a, 7, WmRect{0, 0, 5, 5}));
    EXPECT_TRUE(Mgr()->AddTouchArea(a, 7, WmRect{10, 10, 20, 20}));  // same id: overwritten
    const int table = Mgr()->GetTouchBlockTable(SCREEN_0, a);
    EXPECT_EQ(Mgr()->GetTreeInfo(SCREEN_0)->touchBlock.table[table].nbRc, 1);
    EXPECT_TRUE(Mgr()->SetCurrentTouchArea(a));
    struct Point {
      int x, y;
      BOOL allowed;
    };
    for (const Point& p :
         {Point{10, 10, TRUE}, Point{30, 30, TRUE}, Point{31, 30, FALSE}, Point{2, 2, FALSE}}) {
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
      EXPECT_EQ(Mgr()->CheckTouchArea(SCREEN_0, p.x, p.y), p.allowed);
    }
    // Another main window on top: every touch passes.
    const HWIN top = Main(root, "Top");
    (void)top;
    EXPECT_TRUE(Mgr()->CheckTouchArea(SCREEN_0, 31, 30));
    // Removing the last area frees the record and it is no longer current.
    EXPECT_TRUE(Mgr()->RemoveTouchArea(a, 7));
    EXPECT_EQ(Mgr()->GetTouchAreaWindow(SCREEN_0), -1);
    EXPECT_FALSE(Mgr()->RemoveTouchArea(a, 7));  // a free slot
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmTouchArea, TwentyWindowsFillTheTableAndTheTwentyFirstIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "iTable != -1");
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    for (int i = 0; i < WM_TOUCH_TABLE_MAX; ++i)
      EXPECT_TRUE(Mgr()->AddTouchArea(Child(m, "W", WmRect{i, 0, 5, 5}), 1, WmRect{i, 0, 1, 1}));
    EXPECT_FALSE(Mgr()->AddTouchArea(Child(m, "W21", WmRect{0, 0, 5, 5}), 1, WmRect{0, 0, 1, 1}));
    EXPECT_EQ(Mgr()->GetTreeInfo(SCREEN_0)->touchBlock.nbUsed, WM_TOUCH_TABLE_MAX);
    EXPECT_TRUE(Mgr()->AddTouchArea(-1, 1, WmRect{0, 0, 1, 1}));  // no window: nothing stored
  });
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
}

TEST(WmAttributes, RectangleChecksAndColoursReachDirectChildWindowsOnly) {
  capture::ExpectReports(ASSERTION_REQUIRE, "p_pRect->w >= 0 && p_pRect->h >= 0");
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    const HWIN childType = Child(m, "Kid", WmRect{0, 0, 50, 50});
    Win(childType)->SetIsChild(TRUE);
    const HWIN grandChild = Child(childType, "Grandkid", WmRect{0, 0, 10, 10});
    Win(grandChild)->SetIsChild(TRUE);
    const HWIN plain = Child(m, "Plain", WmRect{50, 0, 50, 50});
    WmRect bad{0, 0, -1, 10}, zero{0, 0, 0, 10};
    EXPECT_FALSE(Mgr()->SetWindowRect(plain, &bad));
    EXPECT_TRUE(Mgr()->SetWindowRect(plain, &zero));
    EXPECT_TRUE(Mgr()->SetWindowBgColor(m, 0x1234));
    EXPECT_EQ(Win(m)->GetBgColor(), 0x1234);
    EXPECT_EQ(Win(childType)->GetBgColor(), 0x1234);
    EXPECT_NE(Win(grandChild)->GetBgColor(), 0x1234);
    EXPECT_NE(Win(plain)->GetBgColor(), 0x1234);
  });
  EXPECT_EQ(capture::Reports().size(), 1u);
}

namespace {
BOOL AcceptAllEvents(WmState*, WmEvent*) { return TRUE; }
}  // namespace

TEST(WmAttributes, RectangleListenerGetsTheOwnersStateWhenTheWindowHasNone) {
  static int ownerState = 0;
  static WmEventMapEntry map[] = {{0x0000, 0xFFFF, AcceptAllEvents}, {0, 0, nullptr}};
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    // Owned by a handler that is not the current one, with a state of its own.
    const HEventHandler owner = WmCreateEventHandler(
        "Owner", reinterpret_cast<WmState*>(&ownerState), map, INVALID_HOBJ, EM_EH_CREATE_START);
    ASSERT_TRUE(WmIsEventHandlerValid(owner));
    Win(m)->SetEventHandler(owner);
    Win(m)->SetWmState(nullptr);
    WmState* seen = nullptr;
    RecWindowListener l("M", [&](WmState* s, const WmEvent&) {
      seen = s;
      return TRUE;
    });
    Win(m)->AddWindowListener(&l);
    WmRect r{0, 0, 100, 100};
    EXPECT_TRUE(Mgr()->SetWindowRect(m, &r));
    EXPECT_EQ(seen, reinterpret_cast<WmState*>(&ownerState));
    EXPECT_NE(seen, TestState());
    Win(m)->RemoveListener(&l, LISTENER_TYPE_WINDOW);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmAttributes, NotifyToAWindowWithoutOwnerFailsWithItsLine) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    const HWIN src = Child(m, "Src", WmRect{0, 0, 10, 10});
    Win(m)->SetEventHandler(-1);
    SysSetLastError(0);
    EXPECT_FALSE(Mgr()->NotifyWindow(m, src, 0x55, 1, 2, nullptr));
    EXPECT_FALSE(Mgr()->NotifyWindowAsync(m, src, 0x55, 0, 1));
    EXPECT_EQ(SysGetLastError(), 0x00030026u);
    EXPECT_EQ(CountLogLines("CWmWindowManager::notifyWindowEx: Invalid input("), 2);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

namespace {
std::vector<std::string>* g_windowSetTrace = nullptr;
BOOL WindowSetProc(WmState*, WmEvent* e) {
  if (g_windowSetTrace != nullptr && e->notify.type == EV_NOTIFY)
    g_windowSetTrace->push_back("WindowSet notify " + std::to_string(e->notify.nType) + " " +
                                std::to_string(e->notify.hDestWindow) + "," +
                                std::to_string(e->notify.hSrcWindow));
  return TRUE;
}
}  // namespace

// Which overlay steps each kind of event asks for on a main window and on
// the windows with an overlay below it.
TEST(WmOverlayControl, EachEventKindAsksForItsOverlayStepsDownTheSubtree) {
  static WmEventMapEntry map[] = {{0x0000, 0xFFFF, WindowSetProc}, {0, 0, nullptr}};
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    const HWIN fg = Child(m, "Fg", WmRect{0, 0, 10, 10});
    const HWIN plain = Child(m, "Plain", WmRect{0, 0, 10, 10});
    const HWIN bg = Child(plain, "Bg", WmRect{0, 0, 5, 5});
    Win(fg)->SetOverlayState(WINDOW_STATE_OVERLAY_FG_ENABLE);
    Win(bg)->SetOverlayState(WINDOW_STATE_OVERLAY_ENABLE);
    Win(fg)->SetFirstDrawn(TRUE);
    std::vector<std::string> trace;
    g_windowSetTrace = &trace;
    RecorderSetSink(&trace);
    ASSERT_TRUE(WmIsEventHandlerValid(
        WmCreateEventHandler("WindowSet", nullptr, map, INVALID_HOBJ, EM_EH_CREATE_START)));
    auto on = [](HWIN h) { return " " + std::to_string(h); };
    WmEvent hide;
    memset(&hide, 0, sizeof(hide));
    hide.hide.type = EV_HIDE;
    hide.hide.hDestWindow = m;
    hide.hide.hSrcWindow = fg;
    struct Row {
      WmEventType kind;
      UINT8 eType;
      Lines calls;
    };
    const std::string rearrange =
        "WindowSet notify 767 " + std::to_string(m) + "," + std::to_string(fg);
    const Row rows[] = {
        {WM_EVENT_DRAW, 0, {"grp startOverlay" + on(m)}},
        {WM_EVENT_ROTATE,
         0,
         {"grp refreshOverlayMainWindow" + on(m), "grp refreshOverlayMainWindow" + on(fg)}},
        {WM_EVENT_HIDE, WM_EVENT_BY_WIN_POPUP, {}},
        {WM_EVENT_HIDE,
         WM_EVENT_BY_WIN_MAIN,
         {rearrange, "grp stopOverlay" + on(bg), "grp stopOverlay" + on(fg),
          "grp stopOverlay" + on(m)}},
        {WM_EVENT_DRAW, 0, {"grp startOverlay" + on(m)}},
        {WM_EVENT_DESTROY, 0, {"grp stopOverlay" + on(m), "grp disableOverlay" + on(m)}},
        {WM_EVENT_SHOW, 0, {}},
    };
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << r.kind << "/" << int(r.eType));
      trace.clear();
      hide.hide.eType = r.eType;
      EXPECT_TRUE(Mgr()->ControlOverlayWindow(m, &hide, r.kind));
      EXPECT_EQ(trace, r.calls);
    }
    // The hide by the main window cleared the children's first-drawn mark.
    EXPECT_FALSE(Win(fg)->GetFirstDrawn());
    EXPECT_EQ(CountLogLines("CWmWindowManager::controlOverlayWindo: case WM_EVENT_HIDE : "
                            "pEvent[1], pEvent->hide.eType[2] != WM_EVENT_BY_WIN_MAIN."),
              1);
    // The children are started on a draw of their own subtree only while not yet drawn.
    trace.clear();
    Win(bg)->SetFirstDrawn(TRUE);
    EXPECT_TRUE(Mgr()->ControlOverlayWindowRecursive(m, nullptr, WM_EVENT_DRAW));
    EXPECT_EQ(trace, (Lines{"grp startOverlay" + on(fg)}));
    RecorderSetSink(nullptr);
    g_windowSetTrace = nullptr;
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmAttributes, OpacityGoesDownTheSubtreeAndStopsBelowAPopup) {
  capture::ExpectReports(ASSERTION_REQUIRE, "OPACITY_UPPER_LIMIT_GUI");
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    const HWIN a = Child(m, "A", WmRect{0, 0, 50, 50});
    const HWIN popup = Child(m, "Popup", WmRect{0, 0, 50, 50});
    Win(popup)->SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_POPUP);
    const HWIN underPopup = Child(popup, "Under", WmRect{0, 0, 10, 10});
    EXPECT_TRUE(Mgr()->SetWindowFgOpacityLevel(m, 50, TRUE));
    EXPECT_EQ(Win(m)->GetFgOpacityLevel(FALSE), 128);
    EXPECT_EQ(Win(a)->GetFgOpacityLevel(FALSE), 128);
    EXPECT_EQ(Win(popup)->GetFgOpacityLevel(FALSE), 128);
    EXPECT_EQ(Win(underPopup)->GetFgOpacityLevel(FALSE), 255);
    EXPECT_FALSE(Mgr()->SetWindowFgOpacityLevel(m, 101, FALSE));
    EXPECT_FALSE(Mgr()->SetWindowBgOpacityLevel(m, -1, TRUE));  // below the table: refused
    EXPECT_EQ(Win(m)->GetFgOpacityLevel(FALSE), 128);
    EXPECT_EQ(Win(m)->GetBgOpacityLevel(FALSE), 255);
  });
  EXPECT_EQ(capture::Reports().size(), 2u);
}

TEST(WmAttributes, SameStyleDoesNotResizeAndAsyncNotifyRunsLater) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    RecWindowListener l("M");
    Win(m)->AddWindowListener(&l);
    Trace().clear();
    EXPECT_TRUE(Mgr()->SetWindowStyle(m, 0));  // the style it has
    EXPECT_TRUE(Mgr()->SetWindowStyle(m, 3));
    // Posted to the owner; a window notify is handed to the window by the
    // expose procedure when the owner's task takes it from its queue.
    InstallProcs();
    EXPECT_TRUE(Mgr()->NotifyWindowAsync(m, m, EM_NOTIFY_FOR_WINDOW, 1, 9));
    Trace().push_back("-- posted");
    Pump();
    EXPECT_TRUE(Mgr()->NotifyWindow(m, m, 0x55, 0, 0, nullptr));
    EXPECT_EQ(Trace(), (Lines{"M:resize", "-- posted", "M:notify 79", "M:notify 85"}));
    Win(m)->RemoveListener(&l, LISTENER_TYPE_WINDOW);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmFocusMode, FirstNavigationKeyTurnsTheModeOnOnceAndAPortraitTouchLeavesIt) {
  RunBody([&] {
    InstallProcs();
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    const HWIN a = Child(m, "A", WmRect{0, 0, 100, 100});
    RecWindowListener wl("A");
    RecKeyListener kl("A");
    Win(a)->AddWindowListener(&wl);
    Win(a)->AddKeyListener(&kl);
    Mgr()->_SetFocusWindow(a, __FILE__, __LINE__);
    Trace().clear();
    for (UINT16 code : {(UINT16)'5', (UINT16)195, (UINT16)195}) {
      WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, -1, code);
      WmProcessEvent(&e);
    }
    // The notify's answer (TRUE) uses the first navigation key up.
    EXPECT_EQ(Trace(), (Lines{"A:press", "A:notify 771", "A:press"}));
    EXPECT_TRUE(Mgr()->IsFocusUIState());
    WmEvent t = Touch(EV_TOUCH_IND, 10, 10);
    WmProcessEvent(&t);
    EXPECT_TRUE(Mgr()->IsFocusUIState());  // portrait: the mode stays
    EXPECT_FALSE(Mgr()->ChangeFocusUI(a, FOCUSUI_CHANGE_BY_SLIDEDOWN, nullptr));
    EXPECT_FALSE(Mgr()->IsFocusUIState());
    Win(a)->RemoveListener(&wl, LISTENER_TYPE_WINDOW);
    Win(a)->RemoveListener(&kl, LISTENER_TYPE_KEY);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmFocus, FocusBelowACoveredMainWindowChangesOnlyItsMemory) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN low = Main(root, "Low");
    const HWIN lowKid = Child(low, "LowKid", WmRect{0, 0, 10, 10});
    const HWIN top = Main(root, "Top");
    const HWIN topKid = Child(top, "TopKid", WmRect{0, 0, 10, 10});
    Mgr()->_SetFocusWindow(topKid, __FILE__, __LINE__);
    EXPECT_EQ(Mgr()->GetTreeInfo(SCREEN_0)->hWinFocus, topKid);
    Mgr()->_SetFocusWindow(lowKid, __FILE__, __LINE__);
    EXPECT_EQ(Win(low)->GetCurrentFocusedWindow(), lowKid);
    EXPECT_EQ(Mgr()->GetTreeInfo(SCREEN_0)->hWinFocus, topKid);
    EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), topKid);
    EXPECT_EQ(Mgr()->GetFocusList().front(), lowKid);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmTouchRefusal, DisabledWindowEndKeyAndIgnoredTouchesAreRefused) {
  static BOOL s_endHeld = FALSE;
  static const WmDevicePort kEndPort = {
      nullptr, nullptr, nullptr, [] { return s_endHeld; }, [] { return (UINT16)81; },
      nullptr, nullptr, nullptr};  // baseband code 81 is the End key (212)
  RunBody([&] {
    InstallProcs();
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    const HWIN a = Child(m, "A", WmRect{0, 0, 100, 100});
    RecTouchListener tl("A");
    Win(a)->AddTouchListener(&tl);
    Win(a)->SetTouchEnable(FALSE);
    Trace().clear();
    WmEvent e = Touch(EV_TOUCH_IND, 10, 10);
    EXPECT_FALSE(WmProcessEvent(&e));
    Win(a)->SetTouchEnable(TRUE);
    // The End key held: every touch is refused.
    _WmSetDevicePort(&kEndPort);
    s_endHeld = TRUE;
    ASSERT_EQ(_WmConvertForeignEventToNimbEvent(81), 212);
    e = Touch(EV_TOUCH_IND, 10, 10);
    EXPECT_FALSE(WmProcessEvent(&e));
    s_endHeld = FALSE;
    _WmSetDevicePort(nullptr);
    EXPECT_TRUE(Mgr()->SetTouchEventIgnore(TRUE));
    e = Touch(EV_TOUCH_IND, 10, 10);
    EXPECT_FALSE(WmProcessEvent(&e));
    EXPECT_TRUE(Mgr()->SetTouchEventIgnore(FALSE));
    e = Touch(EV_TOUCH_IND, 10, 10);
    EXPECT_TRUE(WmProcessEvent(&e));
    EXPECT_EQ(Trace(), (Lines{"A:ind 10,10"}));
    Win(a)->RemoveListener(&tl, LISTENER_TYPE_TOUCH);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmVisibility, ClippingRootOrderAndEarlierSiblings) {
  RunBody([&] {
    const HWIN low = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN lowMain = Main(low, "LowMain");
    const HWIN lowKid = Child(lowMain, "LowKid", WmRect{0, 0, 10, 10});
    const HWIN high = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN highMain = Main(high, "HighMain");
    const HWIN inside = Child(highMain, "Inside", WmRect{0, 0, 50, 50});
    // A window wholly outside its parent's client area is clipped away.
    const HWIN outside = Child(inside, "Outside", WmRect{60, 60, 10, 10});
    WmRect r = Win(outside)->GetAbsRect();
    EXPECT_FALSE(Mgr()->IsVisibleClipRect(outside, &r, FALSE));
    EXPECT_EQ(r.w, 0);
    EXPECT_EQ(r.h, 0);
    // Under a lower normal root: hidden by the root above it.
    Win(lowKid)->SetDoClipping(FALSE);
    EXPECT_FALSE(Mgr()->IsVisibleByZOrder(lowKid));
    // Under the root right below the prior root: visible.
    Win(inside)->SetDoClipping(FALSE);
    EXPECT_TRUE(Mgr()->IsVisibleByZOrder(inside));
    const HWIN prior = Mgr()->CreatePriorRootWindow(SCREEN_0);
    EXPECT_TRUE(Mgr()->IsVisibleByZOrder(inside));
    // A shown popup of the prior root is not a main window: the answer is a
    // lower root's main window.
    const HWIN popup = Main(prior, "Popup");
    Win(popup)->SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_POPUP);
    EXPECT_EQ(Mgr()->GetTopVisibleMainWindow(SCREEN_0, FALSE), highMain);
    // Top-most: only hidden earlier siblings on the way up.
    const HWIN cover = Child(highMain, "Cover", WmRect{0, 0, 50, 50});
    EXPECT_FALSE(Mgr()->IsTopMostWindow(inside));
    Win(cover)->SetWindowVisibility(WINDOW_STATE_HIDE);
    EXPECT_FALSE(Mgr()->IsTopMostWindow(inside));  // its root has the prior root above it
    (void)lowMain;
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmTvOut, SystemTypeAndRefreshOnlyForTheTopMainWindow) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN low = Main(root, "Low");
    const HWIN lowKid = Child(low, "LowKid", WmRect{0, 0, 10, 10});
    const HWIN top = Main(root, "Top");
    EXPECT_TRUE(Mgr()->SetTvOutSystemType(SCREEN_4));
    EXPECT_FALSE(Mgr()->SetTvOutSystemType(SCREEN_5));
    EXPECT_EQ(Mgr()->GetTvOutSystemType(), SCREEN_4);
    PhsSetStatus(PS_TVOUT, 1);
    GrpCalls().clear();
    EXPECT_FALSE(Mgr()->RefreshTvOutDisplayByWindow(lowKid));  // its main window is covered
    EXPECT_TRUE(Mgr()->RefreshTvOutDisplay(SCREEN_0));
    Win(top)->SetTvOutDisplayStyle(WINDOW_DISPLAY_TVOUT_BG);
    EXPECT_TRUE(Mgr()->RefreshTvOutDisplayByWindow(top));
    EXPECT_EQ(GrpCalls(),
              (Lines{"__WmSetTVOutDisplayStyle 1,1", "__WmSetTVOutDisplayExpansion 0,0",
                     "__WmSetTVOutDisplayStyle 1,2", "__WmSetTVOutDisplayExpansion 0,0"}));
    PhsSetStatus(PS_TVOUT, 0);
    EXPECT_FALSE(Mgr()->RefreshTvOutDisplayByWindow(top));
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmShowRect, ShowIsCutAtTheScreenEdgeAndHeldUntilTheParentHasShown) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M", WmRect{-10, 0, 100, 50});
    Win(m)->SetMainFrameGC(40);
    const HWIN kid = Child(m, "Kid", WmRect{0, 0, 20, 20});
    EXPECT_TRUE(Mgr()->_DrawWindow(m, FALSE, __FILE__, __LINE__));
    GrpCalls().clear();
    EXPECT_TRUE(Mgr()->ShowScreenRectArea(Win(kid)));  // M has not shown yet: held back
    EXPECT_TRUE(GrpCallsOf("show").empty());
    EXPECT_TRUE(Mgr()->ShowScreenRectArea(Win(m)));
    EXPECT_EQ(GrpCallsOf("show"), (Lines{"show 40,0,0,90,50"}));
    EXPECT_TRUE(Mgr()->InvalidateWindow(kid));  // not a main window: nothing
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmDiagnostics, NamesLinesAndTreeIndent) {
  RunBody([&] {
    EXPECT_STREQ(CWmWindowManager::GetEventTypeName(WM_EVENT_REFRESH), "UNKNOWN EVENT");
    EXPECT_STREQ(CWmWindowManager::GetEventTypeName(WM_EVENT_TOUCH_UI_ACTIVATED),
                 "WM_EVENT_TOUCH_UI_ACTIVATED");
    EXPECT_STREQ(CWmWindowManager::GetEventTypeName((WmEventType)27), "UNKNOWN EVENT");
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    const HWIN a = Child(m, "A", WmRect{0, 0, 10, 10});
    const HWIN b = Child(a, "B", WmRect{0, 0, 5, 5});
    const UINT32 code = SYS_DEBUG_CODE(DEBUG_DBG, MID_WINCORE);
    gSysDebugConfig.diagnoseInfo[MID_SYSTEM].debugCases = 0xFFFF;
    const size_t before = capture::DebugLinesOf(MID_WINCORE).size();
    Mgr()->PrintWindowInfo(code, 1001);
    auto lines = capture::DebugLinesOf(MID_WINCORE);
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back().message,
              "CWmWindowManager::printWindowInfo: Out of handle range 1001\n");
    WmManagerDestroyWindow(Mgr(), b, FALSE, FALSE);
    const size_t mark = capture::DebugLinesOf(MID_WINCORE).size();
    Mgr()->PrintWindowInfo(code, b);
    lines = capture::DebugLinesOf(MID_WINCORE);
    ASSERT_EQ(lines.size(), mark + 2);
    EXPECT_NE(lines[mark].message.find("created by WmTest"), std::string::npos);
    EXPECT_NE(lines[mark + 1].message.find("destroyed by WmTest"), std::string::npos);
    // Depth 3 is prefixed by three arrows of four.
    const size_t tree = capture::DebugLinesOf(MID_SYSTEM).size();
    Mgr()->PrintWindowTree(Mgr()->NodeOf(WINDOWTREE_CREATE_ORDER, a), 3, TRUE);
    auto t = capture::DebugLinesOf(MID_SYSTEM);
    ASSERT_GT(t.size(), tree);
    EXPECT_EQ(t[tree].message.rfind(">>>>>>>>>>>>Node : " + std::to_string(a) + " [WmTest]", 0), 0u)
        << t[tree].message;
    // A fresh ring gives no history entry.
    EXPECT_EQ(Mgr()->GetFocusChangeInfoIndex(0), -1);
    EXPECT_EQ(Mgr()->GetFocusChangeInfoIndex(100), -1);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

// A top main window that is hidden, or shown but never drawn, takes every
// touch on its screen itself; a shown and drawn one hands it to the window
// under the point.
TEST(WmTouchHit, AHiddenOrUndrawnTopMainWindowTakesTheTouchItself) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M", WmRect{0, 0, 100, 100});
    const HWIN a = Child(m, "A", WmRect{0, 0, 50, 50});
    struct Case {
      WmShowState state;
      BOOL visible;
      UINT16 x, y;
      HWIN expected;
    };
    for (const Case& c :
         {Case{WINDOW_STATE_SHOW, TRUE, 10, 10, a}, Case{WINDOW_STATE_SHOW, TRUE, 200, 200, -1},
          Case{WINDOW_STATE_HIDE, TRUE, 10, 10, m}, Case{WINDOW_STATE_SHOW, FALSE, 10, 10, m},
          Case{WINDOW_STATE_HIDE, FALSE, 200, 200, m}}) {
      SCOPED_TRACE(testing::Message() << c.state << " " << c.visible << " " << c.x);
      Win(m)->SetWindowVisibility(c.state);
      Win(m)->SetIsVisible(c.visible);
      EXPECT_EQ(Mgr()->GetTopmostTouchedWindow(c.x, c.y, SCREEN_0), c.expected);
    }
  });
  EXPECT_TRUE(capture::Reports().empty());
}

// The test hook's two reserved keys print the window lines and one tree
// each, then turn the flip; any other key or event does nothing.
TEST(WmDiagnostics, TestHookKeysPrintATreeAndTurnTheFlip) {
  static std::vector<int> s_turns;
  static const WmDevicePort kFlipPort = {
      nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, [](int d) { s_turns.push_back(d); }};
  RunBody([&] {
    _WmSetDevicePort(&kFlipPort);
    gSysDebugConfig.diagnoseInfo[MID_SYSTEM].debugCases = 0xFFFF;
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    Main(root, "M");
    auto count = [](int mid, const std::string& text) {
      int n = 0;
      for (const capture::DebugLine& l : capture::DebugLinesOf(mid))
        if (l.message.find(text) != std::string::npos) ++n;
      return n;
    };
    WmEvent other = MakeKeyEvent(EV_KEY_PRESSED, -1, VK_HP_1);
    EXPECT_FALSE(__TestHUICode(&other));
    WmEvent released = MakeKeyEvent(EV_KEY_RELEASED, -1, VK_HP_HOT_BUTTON1);
    EXPECT_FALSE(__TestHUICode(&released));
    EXPECT_TRUE(s_turns.empty());
    WmEvent first = MakeKeyEvent(EV_KEY_PRESSED, -1, VK_HP_HOT_BUTTON1);
    EXPECT_TRUE(__TestHUICode(&first));
    EXPECT_EQ(count(MID_SYSTEM, "START Created Window Tree PRINT"), 1);
    EXPECT_EQ(count(MID_SYSTEM, "START Show Order Tree PRINT"), 0);
    WmEvent second = MakeKeyEvent(EV_KEY_PRESSED, -1, VK_HP_HOT_BUTTON2);
    EXPECT_TRUE(__TestHUICode(&second));
    EXPECT_EQ(count(MID_SYSTEM, "START Show Order Tree PRINT"), 1);
    EXPECT_EQ(count(MID_EXCEPTION, "printAllWindowInfo: ===="), 2);
    EXPECT_EQ(s_turns, (std::vector<int>{90, 0}));
    _WmSetDevicePort(nullptr);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

// ENABLE gives the window an overlay GC of priority 5, made only when it
// has no valid one; DISABLE takes it out of the overlay list and deletes it;
// the other values are only stored. Every change writes its trace.
TEST(WmOverlayState, EnableMakesAnOverlayGCOnceAndDisableDeletesIt) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    const HWIN v = Child(m, "Video", WmRect{0, 0, 100, 80});
    VEZU::CWmWindow* w = Win(v);
    GrpCalls().clear();
    EXPECT_TRUE(w->SetOverlayState(WINDOW_STATE_OVERLAY_ENABLE));
    const HGC g = w->GetOverlayGC();
    TASK_ASSERT(ASSERT_TRUE(RecorderGCLive(g)));
    EXPECT_EQ(RecorderGCWindow(g), v);
    EXPECT_TRUE(w->SetOverlayState(WINDOW_STATE_OVERLAY_ENABLE));  // it has one: kept
    EXPECT_EQ(w->GetOverlayGC(), g);
    const std::string gs = std::to_string(g), vs = std::to_string(v);
    EXPECT_EQ(GrpCalls(),
              (Lines{"createOverlayGC " + vs + " -> " + gs, "_WmSetOverlayPriority " + gs + ",5",
                     "_WmSetOverlayPriority " + gs + ",5"}));
    GrpCalls().clear();
    EXPECT_TRUE(w->SetOverlayState(WINDOW_STATE_OVERLAY_DISABLE));
    EXPECT_EQ(GrpCalls(), (Lines{"_WmRemoveOverlay " + gs, "deleteGC " + gs + ",1"}));
    EXPECT_FALSE(RecorderGCLive(g));
    EXPECT_EQ(w->GetOverlayGC(), -1);
    EXPECT_EQ(w->GetOverlayState(), WINDOW_STATE_OVERLAY_DISABLE);
    // Nothing to release, and the values that are only stored: no call.
    GrpCalls().clear();
    EXPECT_TRUE(w->SetOverlayState(WINDOW_STATE_OVERLAY_DISABLE));
    EXPECT_TRUE(w->SetOverlayState(WINDOW_STATE_OVERLAY_BG_ENABLE_24BIT));
    EXPECT_EQ(w->GetOverlayState(), WINDOW_STATE_OVERLAY_BG_ENABLE_24BIT);
    EXPECT_TRUE(w->SetOverlayState(WINDOW_STATE_OVERLAY_INVALID));
    EXPECT_TRUE(GrpCalls().empty());
    EXPECT_EQ(CountLogLines("WmSetWindowOverlayState to "), 6);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

// A delete that fails leaves the state at DISABLE with the handle kept and
// answers FALSE; a handle that no longer names a GC of the window (the
// window core released it) is dropped without a delete.
TEST(WmOverlayState, AFailedDeleteIsFalseAndAStaleHandleIsOnlyDropped) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    const HWIN v = Child(m, "Video", WmRect{0, 0, 100, 80});
    VEZU::CWmWindow* w = Win(v);
    EXPECT_TRUE(w->SetOverlayState(WINDOW_STATE_OVERLAY_ENABLE));
    const HGC g = w->GetOverlayGC();
    RecorderFailDeletes(true);
    EXPECT_FALSE(w->SetOverlayState(WINDOW_STATE_OVERLAY_DISABLE));
    RecorderFailDeletes(false);
    EXPECT_EQ(CountLogLines("WmSetWindowOverlayState: fail delete WindowOverlayGC"), 1);
    EXPECT_EQ(w->GetOverlayState(), WINDOW_STATE_OVERLAY_DISABLE);
    EXPECT_EQ(w->GetOverlayGC(), g);
    EXPECT_TRUE(RecorderGCLive(g));
    // Deleted behind the window's back.
    EXPECT_TRUE(RecordingGraphicsHooks()->deleteGC(g, TRUE, __FILE__, __LINE__));
    GrpCalls().clear();
    EXPECT_TRUE(w->SetOverlayState(WINDOW_STATE_OVERLAY_DISABLE));
    EXPECT_TRUE(GrpCalls().empty());
    EXPECT_EQ(w->GetOverlayGC(), -1);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

// FG_ENABLE gives the window a 16-bit frame buffer of its own whose GC is
// its overlay GC too: priority 1 under a prior main window, else 2. When no
// frame buffer can be had the window keeps its parent's frame and answers
// FALSE, so a later DISABLE never deletes the parent's frame buffer.
TEST(WmOverlayState, ForegroundGivesAFrameBufferOfItsOwnByTheParentsKind) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    struct Case {
      WmInternalStyle parentStyle;
      int priority;
    };
    for (const Case& c :
         {Case{WINDOW_INTERNAL_STYLE_MAIN, 2}, Case{WINDOW_INTERNAL_STYLE_PRIOR_MAIN, 1}}) {
      SCOPED_TRACE(c.parentStyle);
      const HWIN m = Main(root, "M");
      Win(m)->SetAuxiliaryWindowType(c.parentStyle);
      Win(m)->SetMainFrameGC(50);
      const HWIN t = Child(m, "Tip", WmRect{0, 0, 60, 20});
      VEZU::CWmWindow* w = Win(t);
      EXPECT_EQ(w->GetMainFrameGC(), 50);  // the parent's, until it has its own
      GrpCalls().clear();
      EXPECT_TRUE(w->SetOverlayState(WINDOW_STATE_OVERLAY_FG_ENABLE));
      const HGC g = w->GetMainFrameGC();
      const std::string gs = std::to_string(g);
      EXPECT_NE(g, 50);
      EXPECT_EQ(w->GetOverlayGC(), g);
      EXPECT_EQ(GrpCalls(),
                (Lines{"allocFrmbuf " + std::to_string(t) + ",16 -> " + gs,
                       "_WmSetOverlayPriority " + gs + "," + std::to_string(c.priority)}));
      // Releasing the overlay releases the frame buffer it was.
      EXPECT_TRUE(w->SetOverlayState(WINDOW_STATE_OVERLAY_DISABLE));
      EXPECT_EQ(w->GetMainFrameGC(), -1);
      EXPECT_EQ(w->GetMainGraphicBuffer(), nullptr);
      EXPECT_FALSE(RecorderGCLive(g));
    }
    const HWIN m = Main(root, "M");
    Win(m)->SetMainFrameGC(50);
    const HWIN t = Child(m, "Tip", WmRect{0, 0, 60, 20});
    RecorderFailFrmbufAlloc(true);
    EXPECT_FALSE(Win(t)->SetOverlayState(WINDOW_STATE_OVERLAY_FG_ENABLE));
    RecorderFailFrmbufAlloc(false);
    EXPECT_EQ(Win(t)->GetMainFrameGC(), 50);
    EXPECT_EQ(Win(t)->GetOverlayGC(), -1);
    EXPECT_EQ(CountLogLines("fail to allocate the frame buffer"), 1);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

// Each way of turning a screen sets the LCD direction, calls the LCD port
// or not, and hands the screen manager the rotation code (the LCD type the
// screen now has), or nothing.
TEST(WmRotation, EachTurnSetsDirectionPortAndRotationCode) {
  RunBody([&] {
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN m = Main(root, "M");
    typedef BOOL (CWmWindowManager::*Turn)(HWIN, WmScreen);
    struct Case {
      const char* name;
      BOOL (CWmWindowManager::*screenTurn)(HWIN, WmScreen, BOOL);
      Turn mainTurn;
      BOOL horizontal;
      int port;  // 1 horizontal, 0 vertical, -1 none
      int code;  // -1: the screen manager is not asked
    };
    for (const Case& c :
         {Case{"SetHorizontalScreen", &CWmWindowManager::SetHorizontalScreen, nullptr, TRUE, 1, 1},
          Case{"SetVerticalScreen", &CWmWindowManager::SetVerticalScreen, nullptr, FALSE, 0, 0},
          Case{"SetHorizontalReverseScreen", &CWmWindowManager::SetHorizontalReverseScreen, nullptr,
               TRUE, -1, 3},
          Case{"SetVerticalUpsideDownScreen", &CWmWindowManager::SetVerticalUpsideDownScreen,
               nullptr, FALSE, 0, 2},
          Case{"SetHorizontalMainWindow", nullptr, &CWmWindowManager::SetHorizontalMainWindow, TRUE,
               1, 3},
          Case{"SetVerticalMainWindow", nullptr, &CWmWindowManager::SetVerticalMainWindow, FALSE,
               -1, -1}}) {
      SCOPED_TRACE(c.name);
      // The LCD starts the other way, so a port call shows.
      SysSetLcdHorizontal(0, !c.horizontal);
      if (c.horizontal)
        OemLcdMainSetVertical();
      else
        OemLcdMainSetHorizontal();
      GrpCalls().clear();
      if (c.screenTurn != nullptr)
        (Mgr()->*c.screenTurn)(m, SCREEN_0, FALSE);
      else
        (Mgr()->*c.mainTurn)(m, SCREEN_0);
      EXPECT_EQ(SysIsLcdHorizontal(0), c.horizontal);
      const BOOL portCalled = OemMainLcdIsHorizontal() == c.horizontal;
      EXPECT_EQ(portCalled, c.port != -1);
      EXPECT_EQ(GrpCallsOf("ScnMgrRotateScreen"),
                c.code == -1 ? Lines{} : Lines{"ScnMgrRotateScreen 0," + std::to_string(c.code)});
    }
    SysSetLcdHorizontal(0, FALSE);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

}  // namespace
