// Set-up shared by the window system tests (see WmTestEnv.h).
#include "WmTestEnv.h"

#include <cstring>

#include "EventMgr.h"
#include "EventPlatform.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysBase.h"

namespace wmtest {

namespace {

HEventHandler g_testHandler = INVALID_HOBJ;
int g_state = 0;  // the test handler's state record (its address is what counts)

BOOL AcceptAll(WmState*, WmEvent*) { return TRUE; }
WmEventMapEntry kAcceptAllMap[] = {{0x0000, 0xFFFF, AcceptAll}, {0, 0, nullptr}};

BOOL AnyModuleHasNoOwnData(DID, ULONG* pSb) {
  *pSb = 0;
  return TRUE;
}

}  // namespace

HTask SpawnHandlerTask(const char* taskName, const char* handlerName, int priority,
                       std::function<void(HEventHandler)> body) {
  return evplatform::SpawnTask(
      taskName, priority, [name = std::string(handlerName), body = std::move(body)] {
        HEventHandler h = WmCreateEventHandler(name.c_str(), reinterpret_cast<WmState*>(&g_state),
                                               kAcceptAllMap, INVALID_HOBJ, EM_EH_CREATE_START);
        WmSetCurrentEventHandler(h);
        body(h);
      });
}

KnStopReason RunOnOrvel(std::function<void()> body) {
  // Each run is a fresh boot: the test handler of an earlier run in this
  // process is gone.
  g_testHandler = INVALID_HOBJ;
  Trace().clear();
  return RunInKernel([&] {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    SysDispatch(DLL_CREATE, 0, 0, nullptr);
    TASK_ASSERT(ASSERT_TRUE(
        OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(&_WmSendTimerEventCallback))));
    __OsSetOsInitilized();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
    _SysSetDllSbResolver(AnyModuleHasNoOwnData);
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_WINCORE].debugCases = 0xFFFF;
    TASK_ASSERT(ASSERT_TRUE(Mgr()->InitWindowManager()));
    // The window manager keeps its trees, table and histories, and the
    // test's windows, for the whole run.
    harness::ExpectHeapBlocksLeft();
    SpawnHandlerTask("Orvel", "WmTest", kOrvelPriority, [&](HEventHandler h) {
      g_testHandler = h;
      body();
    });
  });
}

HEventHandler TestHandler() { return g_testHandler; }
WmState* TestState() { return reinterpret_cast<WmState*>(&g_state); }

VEZU::CWmWindowManager* Mgr() { return VEZU::CWmWindowManager::GetInstance(); }

HWIN NewWindow(HWIN parent, const char* name, INT32 type, WmScreen screen) {
  VEZU::CWmWindow* w = new VEZU::CWmWindow(type, screen, parent, name);
  if (w == nullptr) return -1;
  HWIN h = w->GetHandle();
  if (!Mgr()->IsWindowValid(h) || Mgr()->GetWindow(h) != w) {
    delete w;
    return -1;
  }
  return h;
}

VEZU::CWmWindow* Win(HWIN h) { return Mgr()->GetWindow(h); }

std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

WmEvent MakeKeyEvent(UINT16 type, HWIN hWin, UINT16 keyCode) {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.key.type = type;
  e.key.hDestEventHandler = TestHandler();
  e.key.hDestWindow = hWin;
  e.key.keyCode = keyCode;
  return e;
}

WmEvent MakeWindowEvent(UINT16 type, HWIN hWin) {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.control.type = type;
  e.control.hDestEventHandler = TestHandler();
  e.control.hDestWindow = hWin;
  return e;
}

int CountLogLines(const std::string& text) {
  int n = 0;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WINCORE))
    if (l.message.find(text) != std::string::npos) ++n;
  return n;
}

RecKeyListener::RecKeyListener(std::string name,
                               std::function<BOOL(WmState*, const WmEvent&)> action)
    : name_(std::move(name)), action_(std::move(action)) {}

BOOL RecKeyListener::Run(const char* what, WmState* pState, const WmEvent& event) {
  Trace().push_back(name_ + ":" + what);
  if (action_) return action_(pState, event);
  return VEZU::CallNextInner(VEZU::DestWindowOf(event), pState, event);
}
BOOL RecKeyListener::KeyPressed(WmState* s, const WmEvent& e) { return Run("press", s, e); }
BOOL RecKeyListener::KeyReleased(WmState* s, const WmEvent& e) { return Run("release", s, e); }
BOOL RecKeyListener::KeyLongPressed(WmState* s, const WmEvent& e) { return Run("long", s, e); }

RecWindowListener::RecWindowListener(std::string name,
                                     std::function<BOOL(WmState*, const WmEvent&)> action)
    : name_(std::move(name)), action_(std::move(action)) {}

BOOL RecWindowListener::Run(const char* what, WmState* pState, const WmEvent& event) {
  Trace().push_back(name_ + ":" + what);
  if (action_) return action_(pState, event);
  return VEZU::CallNextInner(VEZU::DestWindowOf(event), pState, event);
}

BOOL RecWindowListener::Notify(WmState* s, const WmEvent& e) {
  return Run(("notify " + std::to_string(e.notify.nType)).c_str(), s, e);
}

BOOL RecFocusListener::FocusIn(WmState* s, const WmEvent& e) {
  Trace().push_back(name_ + ":in");
  return VEZU::CallNextInner(VEZU::DestWindowOf(e), s, e);
}
BOOL RecFocusListener::FocusOut(WmState* s, const WmEvent& e) {
  Trace().push_back(name_ + ":out");
  return VEZU::CallNextInner(VEZU::DestWindowOf(e), s, e);
}

RecTouchListener::RecTouchListener(std::string name,
                                   std::function<BOOL(WmState*, const WmEvent&)> action)
    : name_(std::move(name)), action_(std::move(action)) {}

BOOL RecTouchListener::Run(const char* what, WmState* pState, const WmEvent& event) {
  std::string line = name_ + ":" + what;
  const UINT16 t = event.touch.type;
  if (t != EV_TOUCH_FOCUS_IN && t != EV_TOUCH_FOCUS_OUT)
    line.append(" ")
        .append(std::to_string(event.touch.rectX))
        .append(",")
        .append(std::to_string(event.touch.rectY));
  Trace().push_back(line);
  if (action_) return action_(pState, event);
  return VEZU::CallNextInner(VEZU::DestWindowOf(event), pState, event);
}

BOOL RecTouchListener::TouchDropped(WmState* s, const WmEvent& e) {
  VEZU::CWmWindow* w = Win(e.drop.hDestWindow);
  Trace().push_back(name_ + ":drop " + (w != nullptr ? w->GetWindowName() : "?") + " " +
                    std::to_string(e.drop.bDrop));
  if (action_) return action_(s, e);
  return VEZU::CallNextInner(VEZU::DestWindowOf(e), s, e);
}

}  // namespace wmtest
