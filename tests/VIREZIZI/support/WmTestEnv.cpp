// Set-up shared by the window system tests (see WmTestEnv.h).
#include "WmTestEnv.h"

#include <cstring>

#include "EventMgr.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysBase.h"

namespace wmtest {

namespace {

struct TaskBody {
  std::string handlerName;
  std::function<void(HEventHandler)> body;
};
TaskBody g_bodies[16];
int g_bodyCount = 0;
HEventHandler g_testHandler = INVALID_HOBJ;
int g_state = 0;  // the test handler's state record (its address is what counts)

BOOL AcceptAll(WmState*, WmEvent*) { return TRUE; }
WmEventMapEntry kAcceptAllMap[] = {{0x0000, 0xFFFF, AcceptAll}, {0, 0, nullptr}};

void TaskEntry(DWORD param) {
  TaskBody& b = g_bodies[param];
  HEventHandler h =
      WmCreateEventHandler(b.handlerName.c_str(), reinterpret_cast<WmState*>(&g_state),
                           kAcceptAllMap, INVALID_HOBJ, EM_EH_CREATE_START);
  WmSetCurrentEventHandler(h);
  b.body(h);
}

BOOL AnyModuleHasNoOwnData(DID, ULONG* pSb) {
  *pSb = 0;
  return TRUE;
}

}  // namespace

HTask SpawnHandlerTask(const char* taskName, const char* handlerName, int priority,
                       std::function<void(HEventHandler)> body) {
  int slot = g_bodyCount++;
  g_bodies[slot] = TaskBody{handlerName, std::move(body)};
  HTask t = OsCreateTask(taskName, priority, nullptr, 64 * 1024, TaskEntry, DID_ORVEL_BUILT_IN,
                         (DWORD)slot);
  if (t != INVALID_HOBJ) OsStartTask(t);
  return t;
}

KnStopReason RunOnOrvel(std::function<void()> body) {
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

}  // namespace wmtest
