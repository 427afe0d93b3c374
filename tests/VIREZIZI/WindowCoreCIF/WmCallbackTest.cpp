// Per-window callback handlers: set, hook, remove and the call families,
// callbacks in the owner's context, the failure code, duplicate callbacks
// and the fixed answers of the destroy kind.
#include <cstring>

#include "WmTestEnv.h"
#include "WmWinCore.h"

using namespace wmtest;
using namespace VEZU;

namespace {

typedef std::vector<std::string> Lines;

BOOL First(WmState* s, WmEvent* e) {
  Trace().push_back("first");
  return WmCallNextKeyPressedHandler(s, e);
}
BOOL Second(WmState* s, WmEvent* e) {
  Trace().push_back("second");
  return WmCallNextKeyPressedHandler(s, e);
}
BOOL Refuse(WmState*, WmEvent*) {
  Trace().push_back("refuse");
  return FALSE;
}
HEventHandler g_seen = -1;
BOOL Touch(WmState*, WmEvent*) {
  g_seen = WmGetCurrentEventHandler();
  Trace().push_back("touch");
  return TRUE;
}
BOOL Draw(WmState*, WmEvent*) { return TRUE; }

HWIN MainWindow() {
  HWIN root = pgManager->CreateRootWindow(SCREEN_0);
  return NewWindow(root, "Main");
}

}  // namespace

TEST(WmCallbacks, NewestCallbackRunsFirstAndCallNextReachesTheOlder) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN w = MainWindow();
    RecKeyListener own("own");
    Win(w)->AddKeyListener(&own);
    EXPECT_TRUE(WmSetWindowKeyPressedHandler(w, First));
    EXPECT_TRUE(WmSetWindowKeyPressedHandler(w, Second));
    // The same callback again: one adaptor stays in the list.
    EXPECT_TRUE(WmSetWindowKeyPressedHandler(w, Second));
    EXPECT_EQ(Win(w)->GetListenerCount(LISTENER_TYPE_KEY), 3);
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, w, '1');
    Trace().clear();
    EXPECT_TRUE(WmCallFirstKeyPressedHandler(TestState(), &e));
    EXPECT_EQ(Trace(), (Lines{"second", "first", "own:press"}));
    // Removing the callback empties its adaptor, which leaves the list.
    EXPECT_TRUE(WmRemoveWindowKeyPressedHandler(w, Second));
    EXPECT_EQ(Win(w)->GetListenerCount(LISTENER_TYPE_KEY), 2);
    Trace().clear();
    EXPECT_TRUE(pgManager->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e));
    EXPECT_EQ(Trace(), (Lines{"first", "own:press"}));
    // The default handler is the window's own (last) listener.
    Trace().clear();
    EXPECT_TRUE(WmCallDefaultEventHandler(nullptr, &e));
    EXPECT_EQ(Trace(), (Lines{"own:press"}));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmCallbacks, FailingCallbackSetsTheErrorAndRestoresTheHandler) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN w = MainWindow();
    EXPECT_TRUE(WmSetWindowKeyPressedHandler(w, Refuse));
    SysSetLastError(0);
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, w, '2');
    EXPECT_FALSE(pgManager->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e));
    EXPECT_EQ(SysGetLastError(), 0x00610028u);
    EXPECT_EQ(WmGetCurrentEventHandler(), TestHandler());
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmCallbacks, HookReachesExistingChildrenOnlyAndRunsInTheWindowOwnersContext) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN main = MainWindow();
    HWIN child = NewWindow(main, "Child");
    static int otherState;
    HEventHandler other =
        WmCreateEventHandler("Other", reinterpret_cast<WmState*>(&otherState),
                             WmGetEventHandlerInfo(TestHandler())->eventHandler.eventMap,
                             INVALID_HOBJ, EM_EH_CREATE_START);
    EXPECT_TRUE(WmHookWindowTouchPressedHandler(main, Touch));
    HWIN late = NewWindow(main, "Late");
    EXPECT_EQ(Win(child)->GetListenerCount(LISTENER_TYPE_TOUCH), 1);
    EXPECT_EQ(Win(late)->GetListenerCount(LISTENER_TYPE_TOUCH), 0);
    WmEvent e = MakeWindowEvent(EV_TOUCH_PRESSED, child);
    WmSetCurrentEventHandler(other);
    Trace().clear();
    EXPECT_TRUE(WmCallFirstTouchPressedHandler(TestState(), &e));
    EXPECT_EQ(Trace(), (Lines{"touch"}));
    EXPECT_EQ(g_seen, TestHandler());  // the adaptor's owner, not the caller
    EXPECT_EQ(WmGetCurrentEventHandler(), other);
    WmSetCurrentEventHandler(TestHandler());
    // Destroying the main window lets the shared adaptor go with its last list.
    EXPECT_TRUE(WmManagerDestroyWindow(pgManager, main, TRUE, FALSE));
    EXPECT_EQ(pgManager->GetDeferredCount(), 0);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmCallbacks, RemoveAnswersAndBadHandles) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN w = MainWindow();
    EXPECT_FALSE(WmRemoveWindowDrawHandler(w, Draw));  // no window listener at all
    RecWindowListener own("own");
    Win(w)->AddWindowListener(&own);
    EXPECT_TRUE(WmRemoveWindowDrawHandler(w, Draw));  // listeners, not this callback
    EXPECT_EQ(Win(w)->GetListenerCount(LISTENER_TYPE_WINDOW), 1);
    EXPECT_FALSE(WmSetWindowDrawHandler(w, nullptr));
    EXPECT_EQ(Win(w)->GetListenerCount(LISTENER_TYPE_WINDOW), 1);
    WmEvent e = MakeWindowEvent(EV_DRAW, 777);
    EXPECT_FALSE(WmCallFirstDrawHandler(TestState(), &e));
    EXPECT_FALSE(WmSetWindowDestroyHandler(w, Draw));
    EXPECT_FALSE(WmHookWindowDestroyHandler(w, Draw));
    EXPECT_TRUE(WmRemoveWindowDestroyHandler(w, Draw));
    EXPECT_TRUE(WmCallFirstDestroyHandler(TestState(), &e));
    EXPECT_FALSE(WmSetPreProcessEventHandler(w, Draw));
    EXPECT_TRUE(capture::Reports().empty());
    // A handle that names no window: the requirement fails, nothing is made.
    capture::ExpectReports(ASSERTION_REQUIRE, "pgManager->VerifyWindowInstance(hWin)");
    EXPECT_FALSE(WmSetWindowKeyPressedHandler(555, First));
    auto reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
    TASK_ASSERT(ASSERT_EQ(reports.size(), 1u));
    EXPECT_EQ(reports[0].expression, "pgManager->VerifyWindowInstance(hWin)");
    EXPECT_NE(reports[0].message.find("hWin=555"), std::string::npos);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}
