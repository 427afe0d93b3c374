// Key delivery through the window core: a key event handed to WmProcessEvent
// on the "Orvel" task passes the event manager's brokers and the window
// procedures (watchdog, expose, key) and reaches the key listener of the
// focused window of the top main window, in the owner's context. A touch
// (indication and release) takes the same path to the touch listener of
// the window under the point, hit-tested through the show order.
//
// Beside it, in the same run: WmProcessEvent of the same event into a
// handler's event map with no window procedures installed (what the window
// core adds to), and the event manager's round trip between two platform
// tasks through WmSendEvent (two events per iteration).
//
// The whole benchmark run happens inside one kernel run, on platform tasks.
#include <benchmark/benchmark.h>

#include <cstring>

#include "EventMgr.h"
#include "MemMgr.h"
#include "WmWinCore.h"
#include "kernel/Kernel.h"

using namespace VEZU;

namespace {

HEventHandler g_orvelEH = INVALID_HOBJ;
HEventHandler g_echoEH = INVALID_HOBJ;
long g_keys = 0;

class CountingKeyListener : public CWmKeyEventAdaptor {
 public:
  BOOL KeyPressed(WmState*, const WmEvent&) override {
    ++g_keys;
    return TRUE;
  }
};

long g_touches = 0;

class CountingTouchListener : public CWmTouchEventAdaptor {
 public:
  BOOL TouchIndicated(WmState*, const WmEvent&) override {
    ++g_touches;
    return TRUE;
  }
  BOOL TouchReleased(WmState*, const WmEvent&) override {
    ++g_touches;
    return TRUE;
  }
};

WmEvent TouchEvent(UINT16 type) {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.touch.type = type;
  e.touch.hDestEventHandler = g_orvelEH;
  e.touch.hDestWindow = INVALID_HOBJ;
  e.touch.rectX = e.touch.startX = e.touch.prevX = 20;
  e.touch.rectY = e.touch.startY = e.touch.prevY = 40;
  return e;
}

WmEvent KeyEvent() {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.key.type = EV_KEY_PRESSED;
  e.key.hDestEventHandler = g_orvelEH;
  e.key.hDestWindow = INVALID_HOBJ;
  e.key.keyCode = '5';
  return e;
}

void BM_KeyToFocusedListener(benchmark::State& state) {
  __WmInstallWindowProcs();
  long before = g_keys;
  for (auto _ : state) {
    WmEvent e = KeyEvent();
    WmProcessEvent(&e);
  }
  if (g_keys - before != (long)state.iterations()) state.SkipWithError("a key was lost");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyToFocusedListener)->UseRealTime();

// A tap: the indication and the release, two events per iteration.
void BM_TouchTapToWindowListener(benchmark::State& state) {
  __WmInstallWindowProcs();
  long before = g_touches;
  for (auto _ : state) {
    WmEvent down = TouchEvent(EV_TOUCH_IND);
    WmProcessEvent(&down);
    WmEvent up = TouchEvent(EV_TOUCH_RELEASED);
    WmProcessEvent(&up);
  }
  if (g_touches - before != 2 * (long)state.iterations()) state.SkipWithError("a touch was lost");
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TouchTapToWindowListener)->UseRealTime();

void BM_KeyToHandlerMapWithoutWindowProcs(benchmark::State& state) {
  WmSetEventBroker(EBP_WM_WATCHDOG, nullptr);
  WmSetEventBroker(EBP_WM_EXPOSE, nullptr);
  WmSetEventBroker(EBP_WM_KEY, nullptr);
  for (auto _ : state) {
    WmEvent e = KeyEvent();
    WmProcessEvent(&e);
  }
  state.SetItemsProcessed(state.iterations());
  __WmInstallWindowProcs();
}
BENCHMARK(BM_KeyToHandlerMapWithoutWindowProcs)->UseRealTime();

ULONG g_lastReply = 0;
BOOL Echo(WmState*, WmEvent* pEvent) {
  WmEvent reply;
  memset(&reply, 0, sizeof(reply));
  reply.notify.type = EV_NOTIFY;
  reply.notify.hDestEventHandler = g_orvelEH;
  reply.notify.param1 = pEvent->notify.param1 + 1;
  return WmSendEvent(&reply);
}
WmEventMapEntry kEchoMap[] = {{EV_NOTIFY, EV_NOTIFY, Echo}, {0, 0, nullptr}};

BOOL TakeAll(WmState*, WmEvent* pEvent) {
  if (pEvent->any.type == EV_NOTIFY) g_lastReply = pEvent->notify.param1;
  return TRUE;
}
WmEventMapEntry kOrvelMap[] = {{0x0000, 0xFFFF, TakeAll}, {0, 0, nullptr}};

// The event manager's round trip, as its own benchmark measures it.
void BM_WmSendEventRoundTrip(benchmark::State& state) {
  WmEvent ping;
  memset(&ping, 0, sizeof(ping));
  ping.notify.type = EV_NOTIFY;
  ULONG n = 0;
  for (auto _ : state) {
    ping.notify.hDestEventHandler = g_echoEH;
    ping.notify.param1 = n;
    WmSendEvent(&ping);
    WmEvent ev;
    while (!WmReceiveEvent(OS_WAIT_FOREVER, &ev, nullptr)) {
    }
    WmProcessEvent(&ev);
    if (g_lastReply != n + 1) state.SkipWithError("reply out of order");
    ++n;
  }
  state.SetItemsProcessed(state.iterations() * 2);  // events
}
BENCHMARK(BM_WmSendEventRoundTrip)->UseRealTime();

void EchoTask(DWORD) {
  g_echoEH = WmCreateEventHandler("Echo", nullptr, kEchoMap, INVALID_HOBJ, EM_EH_CREATE_START);
  WmMainLoop();
}

void OrvelTask(DWORD) {
  static int state;
  g_orvelEH = WmCreateEventHandler("OrvelEH", reinterpret_cast<WmState*>(&state), kOrvelMap,
                                   INVALID_HOBJ, EM_EH_CREATE_START);
  WmSetCurrentEventHandler(g_orvelEH);
  _WmInitWinCore();
  HWIN root = pgManager->CreateRootWindow(SCREEN_0);
  CWmWindow* main = new CWmWindow(100, SCREEN_0, root, "Main");
  CWmWindow* edit = new CWmWindow(101, SCREEN_0, main->GetHandle(), "Edit");
  main->SetCurrentFocusedWindow(edit->GetHandle());
  edit->AddKeyListener(new CountingKeyListener);
  // On screen for touches: the whole screen, the edit field near the top.
  main->SetWindowRect(WmRect{0, 0, 240, 320});
  main->AdjustClientRect();
  edit->SetWindowRect(WmRect{0, 30, 240, 40});
  edit->SetIsVisible(TRUE);
  edit->AddTouchListener(new CountingTouchListener);
  benchmark::RunSpecifiedBenchmarks();
  KnStop(KN_STOP_POWER_OFF, "benchmarks done");
}

BOOL AnyModuleHasNoOwnData(DID, ULONG* pSb) {
  *pSb = 0;
  return TRUE;
}

void Init(unsigned long, void*) {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(&_WmSendTimerEventCallback));
  __OsSetOsInitilized();
  MemDispatch(DLL_CREATE, 0, 0, nullptr);
  EmDispatch(DLL_CREATE, 0, 0, nullptr);
  _SysSetDllSbResolver(AnyModuleHasNoOwnData);
  HTask echo = OsCreateTask("Echo", 10061, nullptr, 64 * 1024, EchoTask, DID_ORVEL_BUILT_IN, 0);
  OsStartTask(echo);
  HTask orvel = OsCreateTask("Orvel", 10061, nullptr, 64 * 1024, OrvelTask, DID_ORVEL_BUILT_IN, 0);
  OsStartTask(orvel);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  KnConfig cfg;
  KnRun(cfg, Init, 0, nullptr, 0);
  benchmark::Shutdown();
  return 0;
}
