// The window procedures in the event loop: their broker slots and order,
// key delivery from WmProcessEvent to the focused window's listener with the
// keypad lock and the re-targeting rules, cross-task re-posting, and the
// expose procedure's switches.
#include <cstring>

#include "WmDevicePort.h"
#include "WmTestEnv.h"
#include "WmWinCore.h"

using namespace wmtest;
using namespace VEZU;

namespace {

typedef std::vector<std::string> Lines;

HWIN g_slot5SawWindow = -2;
BOOL RecordingBroker(WmEvent* pEvent, BOOL*, BOOL*) {
  Trace().push_back("slot5");
  g_slot5SawWindow = pEvent->key.hDestWindow;
  return TRUE;
}

// Root, main window and a focused child; the main window remembers it.
struct Screen {
  HWIN root, main, focus;
};
Screen MakeScreen() {
  Screen s;
  s.root = pgManager->CreateRootWindow(SCREEN_0);
  s.main = NewWindow(s.root, "Main");
  s.focus = NewWindow(s.main, "Edit");
  // On screen, so that exposes reach them.
  Win(s.main)->SetWindowRect(WmRect{0, 0, 240, 320});
  Win(s.main)->AdjustClientRect();
  Win(s.focus)->SetWindowRect(WmRect{0, 0, 100, 20});
  Win(s.main)->SetCurrentFocusedWindow(s.focus);
  return s;
}

int g_lock = KEY_UNLOCK;
int LockStatus() { return g_lock; }
const WmDevicePort kLockPort = {nullptr, LockStatus, nullptr, nullptr,
                                nullptr, nullptr,    nullptr, nullptr};

int g_hookCalls = 0;
BOOL KeypadLockHook(WmState*, WmEvent* pEvent) {
  ++g_hookCalls;
  return pEvent->key.keyCode == '9';  // takes only the 9
}

}  // namespace

TEST(WmBrokers, WindowProceduresSitInSlots0_12_13AndRunInSlotOrder) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    EXPECT_TRUE(_WmInitWinCore());
    EXPECT_TRUE(__WmInstallWindowProcs());
    EXPECT_EQ(WmGetEventBroker(EBP_WM_WATCHDOG), &_WmEventWatchdog);
    EXPECT_EQ(WmGetEventBroker(EBP_WM_EXPOSE), &_WmWinCoreExposeProc);
    EXPECT_EQ(WmGetEventBroker(EBP_WM_KEY), &_WmWinCoreProc);
    EXPECT_TRUE(WmSetEventBroker(EBP_TM_ALARM, RecordingBroker));
    Screen s = MakeScreen();
    RecKeyListener key("key");
    RecWindowListener win("win");
    Win(s.focus)->AddKeyListener(&key);
    Win(s.focus)->AddWindowListener(&win);

    // A key event: the watchdog (slot 0) names the focused window before
    // slot 5 sees it, and the key procedure (slot 13) delivers it after.
    Trace().clear();
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, -1, '7');
    EXPECT_TRUE(WmProcessEvent(&e));
    EXPECT_EQ(g_slot5SawWindow, s.focus);
    EXPECT_EQ(Trace(), (Lines{"slot5", "key:press"}));

    // An expose: slot 5 first, then the expose procedure (slot 12) hands
    // it to the window; the handler's own map still sees it.
    Trace().clear();
    WmEvent x = MakeWindowEvent(EV_EXPOSE, s.focus);
    x.expose.hDestWindow = s.focus;
    WmProcessEvent(&x);
    EXPECT_EQ(Trace(), (Lines{"slot5", "win:expose"}));
    // Expose blocked: consumed, nobody sees it.
    pgManager->SetBlockAllExpose(TRUE);
    Trace().clear();
    WmProcessEvent(&x);
    EXPECT_EQ(Trace(), (Lines{"slot5"}));
    pgManager->SetBlockAllExpose(FALSE);
    // Hide: only a drawn window's listeners hear it, and it is no longer drawn.
    Win(s.focus)->SetFirstDrawn(TRUE);
    WmEvent h = MakeWindowEvent(EV_HIDE, s.focus);
    Trace().clear();
    WmProcessEvent(&h);
    WmProcessEvent(&h);
    EXPECT_EQ(Trace(), (Lines{"slot5", "win:hide", "slot5"}));
    EXPECT_FALSE(Win(s.focus)->GetFirstDrawn());

    // A broker before slot 13 that answers FALSE keeps the key from the window.
    EXPECT_TRUE(
        WmSetEventBroker(EBP_TM_ALARM, [](WmEvent*, BOOL*, BOOL*) -> BOOL { return FALSE; }));
    Trace().clear();
    e = MakeKeyEvent(EV_KEY_PRESSED, -1, '7');
    EXPECT_FALSE(WmProcessEvent(&e));
    EXPECT_TRUE(Trace().empty());
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmKeyDelivery, KeypadLockHookTakesKeysFirst) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    __WmInstallWindowProcs();
    _WmSetDevicePort(&kLockPort);
    Screen s = MakeScreen();
    RecKeyListener key("key");
    Win(s.focus)->AddKeyListener(&key);
    EXPECT_TRUE(pgManager->RegisterKeyEventCallback(KeypadLockHook));
    g_lock = KEY_LOCK;
    Trace().clear();
    for (UINT16 code : {'9', '8'}) {
      WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, -1, code);
      EXPECT_TRUE(WmProcessEvent(&e));
    }
    EXPECT_EQ(g_hookCalls, 2);
    EXPECT_EQ(Trace(), (Lines{"key:press"}));  // only the 8 got through
    g_lock = KEY_UNLOCK;
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, -1, '9');
    WmProcessEvent(&e);
    EXPECT_EQ(g_hookCalls, 2);
    EXPECT_EQ(Trace(), (Lines{"key:press", "key:press"}));
    EXPECT_EQ(WmGetCurrentEventHandler(), TestHandler());
    _WmSetDevicePort(nullptr);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmKeyDelivery, ReleaseAfterTheFocusMovedFollowsTheWindowsWish) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    __WmInstallWindowProcs();
    Screen s = MakeScreen();
    HWIN other = NewWindow(s.main, "Other");
    RecKeyListener first("first");
    RecKeyListener second("second");
    Win(s.focus)->AddKeyListener(&first);
    Win(other)->AddKeyListener(&second);
    struct Row {
      WmKeyReceivedType wants;
      UINT16 type;
      UINT16 code;
      const char* expect;  // who gets it after the focus moved
    };
    const Row rows[] = {
        {WM_KEY_IGNORE_ALLKEY, EV_KEY_RELEASED, 194, nullptr},
        {WM_KEY_RECEIVE_SIDEKEY, EV_KEY_RELEASED, 213, "second:release"},
        {WM_KEY_RECEIVE_SIDEKEY, EV_KEY_RELEASED, '5', nullptr},
        {Wm_KEY_RECEIVE_NUMBER, EV_KEY_RELEASED, '#', "second:release"},
        {WM_KEY_IGNORE_ALLKEY, EV_KEY_LONGPRESSED, 212, "second:long"},
        {WM_KEY_RECEIVE_SIDEKEY, EV_KEY_LONGPRESSED, 193, nullptr},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << row.type << "/" << row.code);
      Win(s.main)->SetCurrentFocusedWindow(s.focus);
      Win(s.focus)->SetReceiveReleasedKeyEventAfterFocuseMoved(row.wants);
      WmEvent p = MakeKeyEvent(EV_KEY_PRESSED, -1, row.code);
      WmProcessEvent(&p);
      // The focus moves during the press.
      Win(s.main)->SetCurrentFocusedWindow(other);
      pgManager->GetTreeInfo(SCREEN_0)->bFocusFlag = TRUE;
      Trace().clear();
      WmEvent e = MakeKeyEvent(row.type, -1, row.code);
      WmProcessEvent(&e);
      EXPECT_EQ(Trace(), row.expect ? Lines{row.expect} : Lines{});
      pgManager->GetTreeInfo(SCREEN_0)->bFocusFlag = FALSE;
    }
    EXPECT_TRUE(pgManager->GetEndLongPressedEvent() == FALSE);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmKeyDelivery, KeyForAWindowOfAnotherTaskIsRepostedToIt) {
  bool done = false;
  bool delivered = false;
  HTask deliveredOn = -2;
  KnStopReason r = RunOnOrvel([&] {
    __WmInstallWindowProcs();
    Screen s = MakeScreen();
    HWIN remote = -1;
    static RecKeyListener* remoteKey = nullptr;
    // A lower-priority task owns a window and waits for its events.
    SpawnHandlerTask("Remote", "RemoteEH", wmtest::kOrvelPriority - 1, [&](HEventHandler) {
      remote = NewWindow(s.main, "Remote");
      remoteKey = new RecKeyListener("remote", [&](WmState*, const WmEvent&) {
        delivered = true;
        deliveredOn = OsGetCurrentTask();
        return TRUE;
      });
      Win(remote)->AddKeyListener(remoteKey);
      WmEvent ev;
      while (!delivered && WmReceiveEvent(OS_WAIT_FOREVER, &ev, nullptr)) WmProcessEvent(&ev);
    });
    OsSleep(10);  // the remote task builds its window
    Win(s.main)->SetCurrentFocusedWindow(remote);
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, -1, '1');
    EXPECT_FALSE(WmProcessEvent(&e));  // consumed here: re-posted, not handled
    EXPECT_FALSE(delivered);           // posted, not run here
    OsSleep(10);
    EXPECT_TRUE(delivered);
    EXPECT_EQ(deliveredOn, OsGetTaskByName("Remote"));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}
