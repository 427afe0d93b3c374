// Test environment of the socket service (see SocketTestEnv.h).
#include "SocketTestEnv.h"

#include <cstring>

#include "MemMgr.h"
#include "NvMgr.h"
#include "OemMessageHandler.h"
#include "tcpip/TcpIpControl.h"

namespace socktest {

HEventHandler gOwner = INVALID_HOBJ;
std::vector<ProtoSocketEvent> gOwnerEvents;
std::vector<ProtoSocketEvent> gCallbackCalls;

namespace {

int gOwnerState;

BOOL RecordOwnerEvent(WmState*, WmEvent* pEvent) {
  gOwnerEvents.push_back(*reinterpret_cast<ProtoSocketEvent*>(pEvent));
  return TRUE;
}
WmEventMapEntry gOwnerMap[] = {{kOwnerMessage, kOwnerMessage, RecordOwnerEvent}, {0, 0, nullptr}};

void PlaceRunning(HProtocol h, int contextIndex, INT32 contextID) {
  ProtoClientInfo& c = pProtoMgr->clientInfo[h];
  c.contextInfoIndex = contextIndex;
  c.clientState = PROTO_CLIENT_STATE_USED;
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[contextIndex];
  ctx.contextState = PROTO_CONTEXT_STATE_USED;
  ctx.protoState = PROTO_STATE_STARTED;
  ctx.contextID = contextID;
  ctx.netInfo.opMode = OP_MODE_PS;
  ctx.netInfo.dnsAddr[0].ipv4 = 0x7F000001;
}

}  // namespace

void RecordSocketCallback(HSocket hSocket, int message, int event, int errorCode) {
  ProtoSocketEvent e{};
  e.type = static_cast<UINT16>(message);
  e.hSocket = hSocket;
  e.event = event;
  e.errorCode = errorCode;
  e.param = static_cast<UINT32>(OsGetCurrentDLL());
  gCallbackCalls.push_back(e);
}

namespace {
// The OS layer's queue poll reports a message that a higher-priority
// task has queued but not yet signalled (a race of the message queues,
// seen when the OEM message task posts a socket's events while the main
// task polls its queue); the message is received all the same.
void ToleratePollRace() { capture::ExpectReports(ASSERTION_REQUIRE, "pMBFirst == NULL"); }
}  // namespace

void RunSocketSvc(std::function<void()> body) {
  capture::Install();
  ToleratePollRace();
  // Peers on the host may be slow on a loaded machine: a socket holds the
  // virtual clock for half a second of quiet before time moves on.
  tcpip::SetQuietPeriod(500);
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    NvDispatch(DLL_CREATE, 0, 0, nullptr);
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      TASK_ASSERT(ASSERT_TRUE(ProtoDispatch(DLL_CREATE, 0, 0, nullptr)));
      HProtocol h = ProtoRegisterClient(
          PROTO_EVENT_CLASS_BEARER, [](ProtoEvent*) {}, "Sock");
      TASK_ASSERT(ASSERT_EQ(h, kBearer));
      PlaceRunning(h, 0, kContextID);
      VaziZezTask_Run();
      gOwner = __WmCreateEventHandler("SockOwner", reinterpret_cast<WmState*>(&gOwnerState),
                                      gOwnerMap, _WmGetSysEHGroup(), EM_EH_CREATE_START,
                                      DID_ORVEL_BUILT_IN, FALSE, NULL);
      TASK_ASSERT(ASSERT_NE(gOwner, INVALID_HOBJ));
      WmSetCurrentEventHandler(gOwner);
      TASK_ASSERT(ASSERT_TRUE(SocketDispatch(DLL_CREATE, 0, 0, nullptr)));
      gOwnerEvents.clear();
      gCallbackCalls.clear();
      evplatform::DrainEvents();
      body();
      TASK_ASSERT(ASSERT_TRUE(SocketDispatch(DLL_DELETE, 0, 0, nullptr)));
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

bool WaitFor(const std::vector<ProtoSocketEvent>& recorder, size_t n) {
  for (int i = 0; i < 500 && recorder.size() < n; ++i) {
    OsSleep(10);
    evplatform::DrainEvents();
  }
  return recorder.size() >= n;
}

void Settle(int ms) {
  for (int i = 0; i < ms / 10; ++i) {
    OsSleep(10);
    evplatform::DrainEvents();
  }
}

Socket Loopback(UINT16 port) {
  Socket a;
  std::memset(&a, 0, sizeof a);
  a.type = ANY_ANY_IPV4;
  a.address.ipv4 = 0x7F000001;
  a.port = port;
  return a;
}

std::vector<INT32> Kinds(const std::vector<ProtoSocketEvent>& recorder) {
  std::vector<INT32> k;
  for (const ProtoSocketEvent& e : recorder) k.push_back(e.event);
  return k;
}

HProtocol SecondBearer() {
  HProtocol h = ProtoRegisterClient(
      PROTO_EVENT_CLASS_BEARER, [](ProtoEvent*) {}, "Sock2");
  PlaceRunning(h, 1, 2);
  return h;
}

}  // namespace socktest
