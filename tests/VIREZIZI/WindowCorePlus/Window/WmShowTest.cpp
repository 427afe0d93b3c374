// Drawing, showing, hiding, exposing and destroying windows, traced in one
// order with the graphics calls they make (recording graphics hooks): the
// draw pass children bottom to top, show events parents first and then the
// frame buffer to the display, a hide clearing the window's area and
// exposing the main window below by a posted event, the destroy sequence
// children first with the expose of the window below before the destroyed
// window's own destroy event, and the GC leak check.
#include <cstring>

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

// Everything posted to the calling task, processed now.
void Pump() {
  WmEvent ev;
  while (WmReceiveEvent(OS_NO_WAIT, &ev, nullptr)) WmProcessEvent(&ev);
}

struct Screen {
  HWIN root, m1, m2, c1, c2;
  std::vector<RecWindowListener*> listeners;
};

HWIN Make(Screen& s, HWIN parent, const char* name, WmRect r, WmInternalStyle style) {
  const HWIN h = NewWindow(parent, name);
  Win(h)->SetWindowRect(r);
  Win(h)->AdjustClientRect();
  Win(h)->SetAuxiliaryWindowType(style);
  auto* l = new RecWindowListener(name);
  Win(h)->AddWindowListener(l);
  s.listeners.push_back(l);
  return h;
}

// Main window M1 below M2; M2 holds C1, which holds C2. Every main window
// draws into a frame GC of its own.
Screen MakeScreen() {
  Screen s;
  Mgr()->SetGraphicsHooks(RecordingGraphicsHooks());
  s.root = Mgr()->CreateRootWindow(SCREEN_0);
  s.m1 = Make(s, s.root, "M1", WmRect{0, 0, 240, 320}, WINDOW_INTERNAL_STYLE_MAIN);
  s.m2 = Make(s, s.root, "M2", WmRect{0, 0, 240, 320}, WINDOW_INTERNAL_STYLE_MAIN);
  Win(s.m1)->SetMainFrameGC(40);
  Win(s.m2)->SetMainFrameGC(41);
  s.c1 = Make(s, s.m2, "C1", WmRect{10, 10, 100, 100}, WINDOW_INTERNAL_STYLE_NORMAL);
  s.c2 = Make(s, s.c1, "C2", WmRect{5, 5, 20, 20}, WINDOW_INTERNAL_STYLE_NORMAL);
  return s;
}

// The screen with both main windows drawn and the events of their drawing
// handled.
Screen DrawnScreen() {
  Screen s = MakeScreen();
  Mgr()->_DrawWindow(s.m1, TRUE, __FILE__, __LINE__);
  Mgr()->_DrawWindow(s.m2, TRUE, __FILE__, __LINE__);
  Pump();
  return s;
}

TEST(WmShowOrder, DrawThenShowPaintsBottomUpAndShowsParentsFirst) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    InstallProcs();
    Screen s = MakeScreen();
    Trace().clear();
    RecorderSetSink(&Trace());
    EXPECT_TRUE(Mgr()->_DrawWindow(s.m2, TRUE, __FILE__, __LINE__));
    EXPECT_TRUE(Mgr()->ShowWindow(s.m2));
    RecorderSetSink(nullptr);
    EXPECT_EQ(Trace(), (Lines{
                           "grp createWindowGC 3 -> 2",
                           "M2:draw",
                           "grp startOverlay 3",
                           "grp deleteGC 2,0",  //
                           "grp createWindowGC 4 -> 2",
                           "C1:draw",
                           "grp deleteGC 2,0",
                           "grp createWindowGC 5 -> 2",
                           "C2:draw",
                           "grp deleteGC 2,0",
                           "M2:show",
                           "C1:show",
                           "C2:show",  // parents first
                           "grp show 41,0,0,240,320",
                       }));
    EXPECT_TRUE(Win(s.c2)->GetShowComplete());
    EXPECT_EQ(Mgr()->GetLastShownMainWindow(), s.m2);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmShowOrder, DrawingACoveredMainWindowHidesTheCoverAndKeepsTheOrder) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    InstallProcs();
    Screen s = MakeScreen();
    Mgr()->_DrawWindow(s.m1, FALSE, __FILE__, __LINE__);
    Mgr()->_DrawWindow(s.m2, FALSE, __FILE__, __LINE__);
    Trace().clear();
    EXPECT_TRUE(Mgr()->_DrawWindow(s.m1, FALSE, __FILE__, __LINE__));
    EXPECT_EQ(Trace(), (Lines{"M2:hide", "M1:draw"}));
    EXPECT_EQ(Mgr()->GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, s.root), s.m2);
    EXPECT_EQ(Mgr()->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, s.root), s.m2);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmShowOrder, HidingTheTopMainWindowClearsItAndExposesTheOneBelowByAPostedEvent) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    InstallProcs();
    Screen s = DrawnScreen();
    Trace().clear();
    RecorderSetSink(&Trace());
    EXPECT_TRUE(Mgr()->_HideWindow(s.m2, __FILE__, __LINE__));
    Trace().push_back("-- posted, not yet processed");
    Pump();
    RecorderSetSink(nullptr);
    EXPECT_EQ(Trace(), (Lines{
                           "grp createWindowGC 3 -> 2",  // the parent's colour over M2
                           "grp WmSetBgColor 2,0x0000",
                           "grp WmClearGC 2",
                           "grp deleteGC 2,0",
                           "-- posted, not yet processed",
                           "M1:expose",
                       }));
    EXPECT_EQ(Win(s.m2)->GetWindowVisibility(), WINDOW_STATE_HIDE);
    EXPECT_EQ(Mgr()->GetTopVisibleMainWindow(SCREEN_0, TRUE), s.m1);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmShowOrder, ChildShowStateHidesAndExposesAtOnce) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    InstallProcs();
    Screen s = MakeScreen();
    Mgr()->_DrawWindow(s.m2, TRUE, __FILE__, __LINE__);
    Trace().clear();
    EXPECT_TRUE(Mgr()->SetShowState(s.c1, WINDOW_STATE_HIDE));
    EXPECT_FALSE(Win(s.c1)->GetIsVisible());
    EXPECT_TRUE(Mgr()->SetShowState(s.c1, WINDOW_STATE_HIDE));  // same state: a trace only
    EXPECT_TRUE(Mgr()->SetShowState(s.c1, WINDOW_STATE_SHOW));
    EXPECT_FALSE(Mgr()->SetShowState(s.m2, WINDOW_STATE_HIDE));  // not for main windows
    EXPECT_EQ(Trace(), (Lines{"C1:hide", "C1:expose"}));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmShowOrder, DestroyTakesChildrenFirstAndExposesTheWindowBelowBeforeItsOwnDestroy) {
  bool done = false;
  int retCode = -1;
  KnStopReason r = RunOnOrvel([&] {
    InstallProcs();
    Screen s = MakeScreen();
    Mgr()->_DrawWindow(s.m1, TRUE, __FILE__, __LINE__);
    Mgr()->_DrawWindow(s.m2, TRUE, __FILE__, __LINE__);
    Mgr()->_SetFocusWindow(s.c1, __FILE__, __LINE__);
    Mgr()->_SetFocusWindow(s.c2, __FILE__, __LINE__);
    // C2's draw GC is left behind on purpose: the destroy finds and frees it.
    const HGC leaked = RecordingGraphicsHooks()->createWindowGC(s.c2, __FILE__, __LINE__);
    Pump();
    auto* probe = new RecWindowListener("M2", [&](WmState*, const WmEvent& e) {
      if (e.any.type == EV_DESTROY) retCode = e.control.retCode;
      return TRUE;
    });
    Win(s.m2)->AddWindowListener(probe);
    Trace().clear();
    RecorderSetSink(&Trace());
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), s.m2, FALSE, FALSE));
    Trace().push_back("-- destroyed");
    Pump();
    RecorderSetSink(nullptr);
    // Each window: focus bookkeeping under the window lock, its destroy
    // event, then the leak check once it is gone.
    EXPECT_EQ(Trace(), (Lines{
                           "grp _WmWinLockWindow",
                           "grp _WmWinUnlockWindow",
                           "C2:destroy",
                           "grp GC leak " + std::to_string(leaked) + " of " + std::to_string(s.c2),
                           "grp _WmWinLockWindow",
                           "grp _WmWinUnlockWindow",
                           "C1:destroy",
                           "grp _WmWinLockWindow",
                           "grp _WmWinUnlockWindow",
                           "M2:destroy",
                           "-- destroyed",
                           "M1:expose",
                       }));
    EXPECT_EQ(retCode, TRUE);  // the destroy sent an expose below
    EXPECT_FALSE(Mgr()->IsWindowValid(s.c1));
    EXPECT_EQ(Mgr()->GetFocusList().size(), 0u);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmShowOrder, DestroyUnderBlockAllExposeSendsNoneAndClearsTheBlockForTheIdleMain) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    InstallProcs();
    Screen s = DrawnScreen();  // M1 is the idle main window: the oldest of the idle root
    Mgr()->SetBlockAllExpose(TRUE);
    Trace().clear();
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), s.m2, FALSE, FALSE));
    Pump();
    EXPECT_EQ(Trace(), (Lines{"C2:destroy", "C1:destroy", "M2:destroy"}));
    EXPECT_FALSE(Mgr()->GetBlockAllExpose());
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmShowOrder, DestroyEndsWellWhenAChildsListenerTakesTheWindowDown) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    InstallProcs();
    Screen s = DrawnScreen();
    // C2's owner, told of its destroy, destroys the main window it lies in.
    bool once = false;
    Win(s.c2)->AddWindowListener(new RecWindowListener("C2", [&](WmState*, const WmEvent& e) {
      if (e.any.type == EV_DESTROY && !once) {
        once = true;
        EXPECT_TRUE(Mgr()->DestroyWindowInSide(s.m2, TRUE, FALSE));
      }
      return TRUE;
    }));
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), s.m2, FALSE, FALSE));
    Pump();
    EXPECT_TRUE(once);
    // C1 and M2 were both taken down under their own destroy sequence.
    EXPECT_EQ(CountLogLines("destroyed by childe window or application"), 2);
    for (HWIN h : {s.m2, s.c1, s.c2}) EXPECT_FALSE(Mgr()->IsWindowValid(h)) << h;
    EXPECT_TRUE(Mgr()->IsWindowValid(s.m1));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmFocusOrder, OldWindowHearsTheLossBeforeTheNewOneTheGain) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    Screen s = MakeScreen();
    RecFocusListener f1("C1"), f2("C2");
    Win(s.c1)->AddFocusListener(&f1);
    Win(s.c2)->AddFocusListener(&f2);
    Trace().clear();
    Mgr()->_SetFocusWindow(s.c1, __FILE__, __LINE__);
    Mgr()->_SetFocusWindow(s.c2, __FILE__, __LINE__);
    Mgr()->_SetFocusWindow(s.c2, __FILE__, __LINE__);  // again: one focus-in, no loss
    EXPECT_EQ(Trace(), (Lines{"C1:in", "C1:out", "C2:in", "C2:in"}));
    EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), s.c2);
    EXPECT_EQ(Mgr()->GetNextFocusWindowHandle(s.c2), s.c1);
    // The focus-change ring holds the three changes, newest first.
    EXPECT_EQ(Mgr()->GetFocusChangeInfoIndex(0), 2);
    EXPECT_EQ(Mgr()->GetFocusChangeInfoIndex(2), 0);
    EXPECT_EQ(Mgr()->GetFocusChangeInfoIndex(3), -1);
    Win(s.c2)->RemoveListener(&f2, LISTENER_TYPE_FOCUS);
    Win(s.c1)->RemoveListener(&f1, LISTENER_TYPE_FOCUS);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

}  // namespace
