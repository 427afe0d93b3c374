// Test environment of the socket service (see SocketTestEnv.h).
#include "SocketTestEnv.h"

#include "MemMgr.h"
#include "NetTestEnv.h"
#include "NvMgr.h"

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

void RunSocketSvc(std::function<void()> body) {
  capture::Install();
  RunInKernel([&] {
    netenv::BootNetPlatform();
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      TASK_ASSERT(ASSERT_EQ(netenv::StartProtocolManager("Sock"), kBearer));
      // The SSL client of the secure sockets keeps soft timers.
      TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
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
  return netenv::WaitUntil([&] { return recorder.size() >= n; });
}

void Settle(int ms) { netenv::Settle(ms); }

Socket Loopback(UINT16 port) { return netenv::Loopback(port); }

std::vector<INT32> Kinds(const std::vector<ProtoSocketEvent>& recorder) {
  std::vector<INT32> k;
  for (const ProtoSocketEvent& e : recorder) k.push_back(e.event);
  return k;
}

HProtocol SecondBearer() { return netenv::RunningBearer("Sock2", 1, 2); }

}  // namespace socktest
