// What the network tests share below the socket service (NetTestEnv.h).
#include "NetTestEnv.h"

#include <cstring>

#include "Capture.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OemMessageHandler.h"
#include "PeerWait.h"

namespace netenv {

void BootNetPlatform() {
  evplatform::BootEventPlatform();
  evplatform::ResolveNoOwnData();
  TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
  NvDispatch(DLL_CREATE, 0, 0, nullptr);
}

HProtocol StartProtocolManager(const char* szAppName) {
  // Must precede RunningBearer, which registers a client and writes into the manager's tables.
  TASK_ASSERT(ASSERT_TRUE(ProtoDispatch(DLL_CREATE, 0, 0, nullptr)));
  HProtocol h = RunningBearer(szAppName, 0, 1);
  VaziZezTask_Run();
  return h;
}

HProtocol RunningBearer(const char* szAppName, int contextIndex, INT32 contextID) {
  HProtocol h = ProtoRegisterClient(
      PROTO_EVENT_CLASS_BEARER, [](ProtoEvent*) {}, szAppName);
  // The handle indexes clientInfo below, so a failed registration has to leave first.
  if (h == INVALID_HOBJ) return h;
  ProtoClientInfo& c = pProtoMgr->clientInfo[h];
  // Ties the client to its context entry; contextIndex is the place in the table, while contextID
  // is the modem's number, for example 0 and 1 in StartProtocolManager.
  c.contextInfoIndex = contextIndex;
  c.clientState = PROTO_CLIENT_STATE_USED;
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[contextIndex];
  ctx.contextState = PROTO_CONTEXT_STATE_USED;
  ctx.protoState = PROTO_STATE_STARTED;
  ctx.contextID = contextID;
  ctx.netInfo.opMode = OP_MODE_PS;
  ctx.netInfo.dnsAddr[0].ipv4 = 0x7F000001;
  return h;
}

Socket Loopback(UINT16 port) {
  Socket a;
  std::memset(&a, 0, sizeof a);
  a.type = ANY_ANY_IPV4;
  a.address.ipv4 = 0x7F000001;
  a.port = port;
  return a;
}

void Settle(int ms) {
  // Whole steps only: 25 ms gives two steps, and less than 10 gives none and handles no events.
  for (int i = 0; i < ms / 10; ++i) {
    OsSleep(10);
    evplatform::DrainEvents();
  }
}

bool WaitUntil(const std::function<bool()>& cond, int steps) {
  // The condition is tested before each step, so one that already holds costs no time, and again
  // after the last, so a late success counts. It must therefore bear repeated calls.
  for (int i = 0; i < steps && !cond(); ++i) Settle(10);
  return cond();
}

bool WaitForPeer(const std::function<bool()>& cond, const std::string& what) {
  return harness::WaitForPeer(cond, what, [] { Settle(10); });
}

}  // namespace netenv
