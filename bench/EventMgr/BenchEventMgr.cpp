// Event round trip: a pinger task sends EV_NOTIFY to a handler on another
// platform task with WmSendEvent; that handler answers with an EV_NOTIFY to
// the pinger's handler, which the pinger receives and processes with
// WmProcessEvent. Each iteration is two events through the message queues,
// the broker chain and the event maps. The floor beside it is a plain
// condition-variable ping-pong between two host threads.
//
// The whole benchmark run happens inside one kernel run: the pinger task
// calls the benchmark runner, so every measured iteration runs on platform
// tasks as the system would.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "EventMgr.h"
#include "kernel/Kernel.h"

namespace {

HEventHandler g_pingerEH = INVALID_HOBJ;
HEventHandler g_echoEH = INVALID_HOBJ;
bool g_echoReady = false;

BOOL Echo(WmState*, WmEvent* pEvent) {
  WmEvent reply;
  memset(&reply, 0, sizeof(reply));
  reply.notify.type = EV_NOTIFY;
  reply.notify.hDestEventHandler = g_pingerEH;
  reply.notify.nType = pEvent->notify.nType;
  reply.notify.param1 = pEvent->notify.param1 + 1;
  return WmSendEvent(&reply);
}
WmEventMapEntry kEchoMap[] = {{EV_NOTIFY, EV_NOTIFY, Echo}, {0, 0, nullptr}};

ULONG g_lastReply = 0;
BOOL TakeReply(WmState*, WmEvent* pEvent) {
  g_lastReply = pEvent->notify.param1;
  return TRUE;
}
WmEventMapEntry kPingerMap[] = {{EV_NOTIFY, EV_NOTIFY, TakeReply}, {0, 0, nullptr}};

void BM_WmSendEventRoundTrip(benchmark::State& state) {
  WmEvent ping;
  memset(&ping, 0, sizeof(ping));
  ping.notify.type = EV_NOTIFY;
  ping.notify.nType = 1;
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

// The OS layer's own message round trip between the same kind of tasks:
// the floor the event manager adds its work to.
HTask g_pingerTask = INVALID_HOBJ;
HTask g_osEchoTask = INVALID_HOBJ;

void BM_OsMessageRoundTrip(benchmark::State& state) {
  OsMessage msg;
  memset(&msg, 0, sizeof(msg));
  OsMessage reply;
  for (auto _ : state) {
    OsSendMessage(g_osEchoTask, &msg);
    while (!OsReceiveMessage(OS_WAIT_FOREVER, &reply, nullptr)) {
    }
  }
  state.SetItemsProcessed(state.iterations() * 2);  // messages
}
BENCHMARK(BM_OsMessageRoundTrip)->UseRealTime();

void BM_CondVarPingPong(benchmark::State& state) {
  std::mutex m;
  std::condition_variable cv;
  int turn = 0;  // 0: pinger's turn, 1: ponger's turn, 2: stop
  std::thread ponger([&] {
    std::unique_lock<std::mutex> lk(m);
    for (;;) {
      cv.wait(lk, [&] { return turn != 0; });
      if (turn == 2) return;
      turn = 0;
      cv.notify_all();
    }
  });
  {
    std::unique_lock<std::mutex> lk(m);
    for (auto _ : state) {
      turn = 1;
      cv.notify_all();
      cv.wait(lk, [&] { return turn == 0; });
    }
    turn = 2;
    cv.notify_all();
  }
  ponger.join();
  state.SetItemsProcessed(state.iterations() * 2);  // messages
}
BENCHMARK(BM_CondVarPingPong)->UseRealTime();

void EchoTask(DWORD) {
  g_echoEH = WmCreateEventHandler("Echo", nullptr, kEchoMap, INVALID_HOBJ, EM_EH_CREATE_START);
  g_echoReady = true;
  WmMainLoop();
}

void OsEchoTask(DWORD) {
  OsMessage msg;
  for (;;) {
    if (OsReceiveMessage(OS_WAIT_FOREVER, &msg, nullptr)) OsSendMessage(g_pingerTask, &msg);
  }
}

void PingerTask(DWORD) {
  g_pingerEH =
      WmCreateEventHandler("Pinger", nullptr, kPingerMap, INVALID_HOBJ, EM_EH_CREATE_START);
  benchmark::RunSpecifiedBenchmarks();
  KnStop(KN_STOP_POWER_OFF, "benchmarks done");
}

void Init(unsigned long, void*) {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(&_WmSendTimerEventCallback));
  __OsSetOsInitilized();
  EmDispatch(DLL_CREATE, 0, 0, nullptr);
  HTask echo = OsCreateTask("Echo", 10061, nullptr, 64 * 1024, EchoTask, DID_ORVEL_BUILT_IN, 0);
  OsStartTask(echo);
  g_osEchoTask =
      OsCreateTask("OsEcho", 10061, nullptr, 64 * 1024, OsEchoTask, DID_ORVEL_BUILT_IN, 0);
  OsStartTask(g_osEchoTask);
  g_pingerTask =
      OsCreateTask("Pinger", 10061, nullptr, 64 * 1024, PingerTask, DID_ORVEL_BUILT_IN, 0);
  OsStartTask(g_pingerTask);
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
