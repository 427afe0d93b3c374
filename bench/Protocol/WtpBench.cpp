// One transaction of the transaction layer from start to release, as the
// state machines walk it, with the datagram path on both sides: the PDUs go
// out through the secure-send hook (a secure local port) to a sink, the
// peer's PDUs come in as datagrams, and each timer the transaction is left
// waiting on is expired by hand, as the event manager would bring it.
//   - initiator, class 2: Invoke, Result, TR-Result.res, wait timeout;
//   - initiator, class 2 with a hold-on: Invoke, hold-on Ack, Result,
//     TR-Result.res, wait timeout;
//   - responder, class 1 (a confirmed push): Invoke, TR-Invoke.res, the
//     queued Ack sent by its queue timer, wait timeout.
// The session layer above is a sink that frees what it is given.
//
// The whole run happens inside one kernel run on a platform task that owns
// the WAP timers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "EventMgr.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysBase.h"
#include "WdpDef.h"
#include "WtpInternal.h"
#include "kernel/Kernel.h"

namespace {

Socket End(IPV4Addr addr, Port port) {
  Socket s = {};
  s.type = ANY_ANY_IPV4;
  s.address.ipv4 = addr;
  s.port = port;
  return s;
}

const Socket kLocal = End(0x7F000001, PORT_SECURE_BROWSER);
const Socket kPeer = End(0x7F000002, 9203);

size_t gSent = 0;   // PDUs the layer sent
int gInvoked = -1;  // the handle of the last TR-Invoke.ind
int gResults = 0;   // TR-Result.ind and TR-Result.cnf seen

void Sink(Socket, Socket, UINT8* p, UINT32, BOOL fBuf) {
  ++gSent;
  WtpFree(p, fBuf, WTP_POOL_SEND);
}

void Drop(UINT8* p, UINT32 n, BOOL f, TransactionId) {
  if (p != nullptr && n != 0) WtpFree(p, f, WTP_POOL_RCV);
}

const WtpUpperLayer kSession = {
    [](Socket, Socket, BOOL, UINT8* p, UINT32 n, BOOL f, UINT8, TransactionId h) {
      Drop(p, n, f, h);
      gInvoked = h;
    },
    Drop,
    [](UINT8* p, UINT32 n, BOOL f, TransactionId h) {
      Drop(p, n, f, h);
      ++gResults;
    },
    Drop,
    [](UINT8, TransactionId) {},
    nullptr,
};

// A datagram from the peer, in a heap block of its size.
void FromPeer(std::initializer_list<UINT8> head, UINT32 bodyLen = 0) {
  const UINT32 n = static_cast<UINT32>(head.size()) + bodyLen;
  auto* p = static_cast<UINT8*>(MemAlloc(n));
  std::memcpy(p, std::data(head), head.size());
  std::memset(p + head.size(), 'r', bodyLen);
  WtpTUnitdataInd(kPeer, kLocal, p, n, FALSE);
}

// The expiry of a running WAP timer, as the event manager brings it.
void Expire(TimerId row) {
  if (row < 0 || row >= WAP_TIMERPOOL_COUNT) return;
  TimerTable& t = WapTimerTable[row];
  if (t.status != WAP_TIMER_RUNNING || !WmCancelTimer(t.idEvent)) return;
  WapTimerProc(t.idEvent, 0);
}

UINT8 gRequest[200];

// TR-Invoke.req of a class 2 request; the handle, or -1.
int Invoke() {
  auto* p = static_cast<UINT8*>(MemAlloc(sizeof gRequest));
  std::memcpy(p, gRequest, sizeof gRequest);
  TransactionId h = 0;
  if (WtpTrInvoke(kLocal, kPeer, FALSE, p, sizeof gRequest, FALSE, CLASSTYPE_2, &h, 0) !=
      WTP_RESULT_OK) {
    MemFree(p);
    return -1;
  }
  return h;
}

bool Released(int h) { return !aWtp[h].fUsed; }

void BM_WtpInitiatorClass2(benchmark::State& state) {
  for (auto _ : state) {
    const int h = Invoke();
    if (h < 0) return state.SkipWithError("TR-Invoke.req refused");
    const UINT8 tid0 = static_cast<UINT8>(0x80 | (aWtp[h].trId >> 8));
    const UINT8 tid1 = static_cast<UINT8>(aWtp[h].trId);
    FromPeer({0x12, tid0, tid1}, 600);  // the Result, its last packet
    if (WtpTrResultRes(nullptr, 0, FALSE, static_cast<UINT16>(h)) != WTP_RESULT_OK)
      return state.SkipWithError("TR-Result.res refused");
    Expire(aWtp[h].timerId);  // the wait after the last Ack
    if (!Released(h)) return state.SkipWithError("the transaction was not released");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WtpInitiatorClass2)->UseRealTime();

void BM_WtpInitiatorHoldOn(benchmark::State& state) {
  for (auto _ : state) {
    const int h = Invoke();
    if (h < 0) return state.SkipWithError("TR-Invoke.req refused");
    const UINT8 tid0 = static_cast<UINT8>(0x80 | (aWtp[h].trId >> 8));
    const UINT8 tid1 = static_cast<UINT8>(aWtp[h].trId);
    FromPeer({0x18, tid0, tid1});       // the hold-on Ack
    FromPeer({0x12, tid0, tid1}, 600);  // the Result
    if (WtpTrResultRes(nullptr, 0, FALSE, static_cast<UINT16>(h)) != WTP_RESULT_OK)
      return state.SkipWithError("TR-Result.res refused");
    Expire(aWtp[h].timerId);
    if (!Released(h)) return state.SkipWithError("the transaction was not released");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WtpInitiatorHoldOn)->UseRealTime();

// The peer's TIDs, one up with each Invoke over every run, so that each
// passes the TID test.
UINT16 gPeerTid = 0;

void BM_WtpResponderClass1(benchmark::State& state) {
  for (auto _ : state) {
    const UINT16 tid = gPeerTid = static_cast<UINT16>((gPeerTid + 1) & 0x7FFF);
    gInvoked = -1;
    // A class 1 Invoke (TIDs one up each time: the TID test passes).
    FromPeer({0x0A, static_cast<UINT8>(tid >> 8), static_cast<UINT8>(tid), 0x01}, 300);
    const int h = gInvoked;
    if (h < 0) return state.SkipWithError("no TR-Invoke.ind");
    if (WtpTrInvokeRes(nullptr, 0, FALSE, static_cast<UINT16>(h)) != WTP_RESULT_OK)
      return state.SkipWithError("TR-Invoke.res refused");
    for (Queue& q : queue)
      if (q.fUsed) Expire(q.timerId);  // the queued Ack leaves
    Expire(aWtp[h].timerId);           // the wait timeout
    if (!Released(h)) return state.SkipWithError("the transaction was not released");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WtpResponderClass1)->UseRealTime();

WmEventMapEntry gMap[] = {{0, 0, nullptr}};
int gState;

void BenchTask(DWORD) {
  if (!_OsStartSoftTimerDriver()) {
    std::fprintf(stderr, "the soft timers did not start\n");
    KnStop(KN_STOP_POWER_OFF, "no timers");
  }
  HEventHandler h = __WmCreateEventHandler("WapBench", reinterpret_cast<WmState*>(&gState), gMap,
                                           _WmGetSysEHGroup(), EM_EH_CREATE_START,
                                           DID_ORVEL_BUILT_IN, FALSE, NULL);
  WmSetCurrentEventHandler(h);
  for (TimerTable& t : WapTimerTable) t.status = WAP_TIMER_FREE;
  WtpInitialize();
  WtpSetUpperLayer(&kSession);
  WtpSetSecureSend(Sink);
  std::memset(gRequest, 'q', sizeof gRequest);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("PDUs sent: %zu, results: %d\n", gSent, gResults);
  KnStop(KN_STOP_POWER_OFF, "benchmarks done");
}

void Init(unsigned long, void*) {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(&_WmSendTimerEventCallback));
  __OsSetOsInitilized();
  EmDispatch(DLL_CREATE, 0, 0, nullptr);
  if (!MemDispatch(DLL_CREATE, 0, 0, nullptr)) {
    std::fprintf(stderr, "the memory manager did not start\n");
    KnStop(KN_STOP_POWER_OFF, "no heap");
  }
  HTask t = OsCreateTask("Orvel", 10061, nullptr, 64 * 1024, BenchTask, DID_ORVEL_BUILT_IN, 0);
  OsStartTask(t);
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
