// Scripted key and touch streams through the event loop's window
// procedures, each row of the table in its own process: the listener trace
// every script must leave (release re-targeting, the keypad-lock hook, a
// press over another window (or after the touched one went away) refusing
// the gesture, drag from A and drop on B, the finger leaving and coming
// back, re-posting to the task that owns the window, touches clamped to the
// size of their own screen, a touch area refusing a gesture once), and the
// focus watchdog recovering the focus with a debug line instead of a reset.
//
// The streams are injected with the shared key and touch injectors
// (tests/support/WmInput.h), as the input devices hand events to the loop.
#include <cstring>

#include "SysConfig.h"
#include "WmDevicePort.h"
#include "WmInput.h"
#include "WmTestEnv.h"
#include "WmWinCore.h"

using namespace wmtest;
using namespace VEZU;
using wminput::Gesture;

namespace {

typedef std::vector<std::string> Lines;

// Screen 0: a full-screen main window M with A (left top), B (right top)
// and C (the lower half); each child records keys, focus, touches and
// window events under its own name.
struct Scene {
  HWIN root = -1, main = -1, a = -1, b = -1, c = -1;
  std::vector<CWmListener*> listeners;
  HWIN Child(const char* name, WmRect r) {
    const HWIN h = NewWindow(main, name);
    Win(h)->SetWindowRect(r);
    Win(h)->SetIsVisible(TRUE);  // drawn once
    Listen(h, name);
    return h;
  }
  void Listen(HWIN h, const std::string& name) {
    auto* k = new RecKeyListener(name);
    auto* f = new RecFocusListener(name + "f");
    auto* t = new RecTouchListener(name);
    auto* w = new RecWindowListener(name);
    Win(h)->AddKeyListener(k);
    Win(h)->AddFocusListener(f);
    Win(h)->AddTouchListener(t);
    Win(h)->AddWindowListener(w);
    listeners.insert(listeners.end(), {k, f, t, w});
  }
};

Scene MakeScene() {
  Scene s;
  s.root = pgManager->CreateRootWindow(SCREEN_0);
  s.main = NewWindow(s.root, "M");
  Win(s.main)->SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_MAIN);
  Win(s.main)->SetWindowRect(WmRect{0, 0, 240, 320});
  Win(s.main)->AdjustClientRect();
  s.a = s.Child("A", WmRect{0, 0, 120, 160});
  s.b = s.Child("B", WmRect{120, 0, 120, 160});
  s.c = s.Child("C", WmRect{0, 160, 240, 160});
  return s;
}

int g_lock = KEY_UNLOCK;
int LockStatus() { return g_lock; }
const WmDevicePort kLockPort = {nullptr, LockStatus, nullptr, nullptr,
                                nullptr, nullptr,    nullptr, nullptr};

BOOL KeypadLockHook(WmState*, WmEvent* pEvent) {
  Trace().push_back("hook " + std::to_string(pEvent->key.keyCode));
  return pEvent->key.keyCode == '9';  // the lock screen takes the 9 only
}

struct Stream {
  const char* name;
  std::function<void(Scene&)> script;
  Lines expect;
};
void PrintTo(const Stream& s, std::ostream* os) { *os << s.name; }

const Stream kStreams[] = {
    {"ReleaseAfterAFocusMoveGoesToTheNewFocusWhenAsked",
     [](Scene& s) {
       pgManager->_SetFocusWindow(s.a, __FILE__, __LINE__);
       Win(s.a)->SetReceiveReleasedKeyEventAfterFocuseMoved(WM_KEY_RECEIVE_SIDEKEY);
       // A's press handler moves the focus to B.
       auto* mover = new RecKeyListener("A", [&s](WmState*, const WmEvent&) {
         return pgManager->_SetFocusWindow(s.b, __FILE__, __LINE__);
       });
       Win(s.a)->AddKeyListener(mover);
       s.listeners.push_back(mover);
       Trace().clear();
       wminput::InjectKey(EV_KEY_PRESSED, 213);
       wminput::InjectKey(EV_KEY_RELEASED, 213);
     },
     {"A:press", "Af:out", "Bf:in", "B:release"}},
    {"KeypadLockHookTakesTheKeysItWants",
     [](Scene& s) {
       pgManager->_SetFocusWindow(s.a, __FILE__, __LINE__);
       _WmSetDevicePort(&kLockPort);
       g_lock = KEY_LOCK;
       pgManager->RegisterKeyEventCallback(KeypadLockHook);
       Trace().clear();
       wminput::InjectKey(EV_KEY_PRESSED, '9');
       wminput::InjectKey(EV_KEY_PRESSED, '8');
       g_lock = KEY_UNLOCK;
       wminput::InjectKey(EV_KEY_PRESSED, '9');
       _WmSetDevicePort(nullptr);
     },
     {"hook 57", "hook 56", "A:press", "A:press"}},
    {"PressOverAnotherWindowRefusesTheGesture",
     [](Scene&) {
       Gesture g;
       EXPECT_TRUE(g.Down(10, 10));
       EXPECT_TRUE(g.Press(130, 10));  // over B: the gesture is dropped
       EXPECT_FALSE(g.MoveTo(20, 20));
       EXPECT_FALSE(g.Up(20, 20));
       EXPECT_FALSE(pgManager->GetTouchAllowed());
       EXPECT_TRUE(g.Down(140, 20));  // the next finger starts afresh
     },
     {"A:ind 10,10", "B:ind 20,20"}},
    {"PressAfterTheTouchedWindowWentAwayRefusesTheGesture",
     [](Scene& s) {
       Gesture g;
       EXPECT_TRUE(g.Down(10, 10));
       EXPECT_TRUE(WmDestroyWindow(s.a));
       EXPECT_TRUE(g.Press(10, 10));  // now over M: the gesture is dropped
       EXPECT_FALSE(pgManager->GetTouchAllowed());
       EXPECT_FALSE(g.MoveTo(20, 20));
       EXPECT_FALSE(g.Up(20, 20));
     },
     {"A:ind 10,10", "A:destroy"}},
    {"DragFromAAndDropOnB",
     [](Scene& s) {
       Win(s.a)->SetUsedDragEvent(TRUE);
       Win(s.a)->SetUsedDropEvent(TRUE);
       Gesture g;
       g.Down(10, 10);
       g.HalfLong(12, 10);
       EXPECT_EQ(pgManager->GetDragWindow(), s.a);
       g.MoveTo(130, 20);
       g.Up(130, 20);
       EXPECT_EQ(pgManager->GetDragWindow(), -1);
       EXPECT_FALSE(Win(s.a)->GetUsedDropEvent());
     },
     {"A:ind 10,10", "A:drag 12,10", "B:drop B 1", "A:drop B 0", "A:focusout"}},
    {"FingerLeavesTheTouchedWindowAndComesBack",
     [](Scene&) {
       Gesture g;
       g.Down(10, 10);
       g.Press(10, 10);
       g.MoveTo(130, 10);
       g.MoveTo(20, 10);
       g.Up(20, 10);
       EXPECT_FALSE(WmIsTouching());
     },
     {"A:ind 10,10", "A:press 10,10", "A:move 130,10", "A:focusout", "A:move 20,10", "A:focusin",
      "A:release 20,10"}},
    {"TouchOfAWindowOfAnotherTaskIsRepostedToIt",
     [](Scene& s) {
       HWIN remote = -1;
       bool delivered = false;
       SpawnHandlerTask("Remote", "RemoteEH", kOrvelPriority - 1, [&](HEventHandler) {
         remote = NewWindow(s.main, "R");
         Win(remote)->SetWindowRect(WmRect{200, 200, 40, 40});
         Win(remote)->SetIsVisible(TRUE);
         auto* t = new RecTouchListener("R", [&](WmState*, const WmEvent& e) {
           Trace().push_back(std::string("R on ") + _OsGetTaskName(OsGetCurrentTask()) + " at " +
                             std::to_string(e.touch.rectX) + "," + std::to_string(e.touch.rectY));
           delivered = true;
           return TRUE;
         });
         Win(remote)->AddTouchListener(t);
         WmEvent ev;
         while (!delivered && WmReceiveEvent(OS_WAIT_FOREVER, &ev, nullptr)) WmProcessEvent(&ev);
       });
       OsSleep(10);  // the remote task builds its window
       Gesture g;
       EXPECT_FALSE(g.Down(210, 215));  // consumed on Orvel: re-posted, not handled
       EXPECT_FALSE(delivered);
       OsSleep(10);
       EXPECT_TRUE(delivered);
     },
     {"R:ind 10,15", "R on Remote at 10,15"}},
    {"TouchesAreClampedToTheirOwnScreen",
     [](Scene&) {
       Gesture g0;
       g0.Down(-5, 400);  // screen 0: 240x320
       g0.Up(-5, 400);
       // Screen 1 (its own, smaller size) with a window over all of it.
       const int w1 = SysGetLcdWidth(1), h1 = SysGetLcdHeight(1);
       ASSERT_LT(h1, 320);  // screen 0's height would miss it
       const HWIN root1 = pgManager->CreateRootWindow(SCREEN_1);
       const HWIN m1 = NewWindow(root1, "M1", 100, SCREEN_1);
       Win(m1)->SetWindowRect(WmRect{0, 0, w1, h1});
       Win(m1)->AdjustClientRect();
       const HWIN sub = NewWindow(m1, "S", 100, SCREEN_1);
       Win(sub)->SetWindowRect(WmRect{0, 0, w1, h1});
       Win(sub)->SetIsVisible(TRUE);
       auto* t = new RecTouchListener("S");
       Win(sub)->AddTouchListener(t);
       Gesture g1(SCREEN_1);
       EXPECT_TRUE(g1.Down(-5, 400));
       g1.Up(w1 + 7, 400);
       const std::string corner = std::to_string(w1 - 1) + "," + std::to_string(h1 - 1);
       EXPECT_EQ(Trace(), (Lines{"C:ind 0,159", "C:release 0,159",
                                 "S:ind 0," + std::to_string(h1 - 1), "S:release " + corner}));
       Trace().resize(2);
     },
     {"C:ind 0,159", "C:release 0,159"}},
    {"TouchAreaRefusesAGestureOnce",
     [](Scene& s) {
       // A restricts touches to one area while its main window is on top.
       EXPECT_TRUE(pgManager->AddTouchArea(s.a, 1, WmRect{10, 10, 20, 20}));
       EXPECT_TRUE(pgManager->SetCurrentTouchArea(s.a));
       EXPECT_EQ(pgManager->GetTouchAreaWindow(SCREEN_0), s.a);
       Gesture g;
       g.Down(20, 20);  // inside the area
       g.Up(20, 20);
       EXPECT_TRUE(g.Down(130, 40));  // outside: blocked, A is told once
       EXPECT_FALSE(g.Press(130, 40));
       EXPECT_FALSE(g.Up(130, 40));
       EXPECT_EQ(pgManager->GetTouchedWindow(), -1);
     },
     // The owner hears the notify, and its last listener (its own handling)
     // gets the same record: here both are the one recorder.
     {"A:ind 20,20", "A:release 20,20", "A:notify 769", "A:notify 769"}},
};

class WmInputStream : public testing::TestWithParam<Stream> {};

TEST_P(WmInputStream, LeavesTheExpectedListenerTrace) {
  const Stream& row = GetParam();
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    EXPECT_TRUE(__WmInstallWindowProcs());
    Scene s = MakeScene();
    Trace().clear();
    row.script(s);
    EXPECT_EQ(Trace(), row.expect);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(Streams, WmInputStream, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<Stream>& i) {
                           return std::string(i.param.name);
                         });

// The watchdog: once a focus has been set on screen 0, more than 50 events
// without a focused window over more than 20000 ticks used to reset the
// handset; it now focuses the top main window again and says so at debug
// level, with no report.
TEST(WmFocusWatchdog, NoFocusForLongIsRecoveredWithADebugLineOnly) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    EXPECT_TRUE(__WmInstallWindowProcs());
    Scene s = MakeScene();
    pgManager->_SetFocusWindow(s.b, __FILE__, __LINE__);
    pgManager->_SetFocusWindow(s.a, __FILE__, __LINE__);
    Win(s.main)->SetCurrentFocusedWindow(-1);  // the focus is lost
    for (int i = 0; i < 52; ++i) {
      WmEvent e = MakeWindowEvent(EV_RESIZE, -1);
      WmProcessEvent(&e);
      OsSleep(500);  // 52 events over about 26000 ticks
    }
    EXPECT_EQ(Win(s.main)->GetCurrentFocusedWindow(), s.a);  // the latest focus is back
    EXPECT_EQ(CountLogLines("There have been no focus while 50 events processed"), 1);
    EXPECT_EQ(CountLogLines("focus recovered to"), 1);
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WINCORE)) {
      if (l.message.find("There have been no focus") != std::string::npos) {
        EXPECT_EQ((l.code >> 16) & DEBUG_ERR, 0u) << "reported at debug level only";
      }
    }
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

}  // namespace
