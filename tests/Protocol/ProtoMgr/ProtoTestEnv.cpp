// Test environment of the protocol manager (see ProtoTestEnv.h).
#include "ProtoTestEnv.h"

#include <cstring>

#include "DevPhoneStatus.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OemMessageHandler.h"
#include "Registry.h"
#include "simmodem/DataConnApi.h"

namespace prototest {

// Boots the layers under the protocol manager inside the host kernel, then runs the test body in a
// task it spawns there. The bearer runner is built on the file runner, whose boot sequence is
// separate from the plain one, so a change to the common boot steps has to be made in both.
// Recorded events gather in this one global list; only the bearer runner empties it, so tests on
// the other runners clear it themselves before counting on its contents.
std::vector<ProtoEvent> gCallbackEvents;

void RecordingCallback(ProtoEvent* pEvent) { gCallbackEvents.push_back(*pEvent); }

void RunProto(std::function<void()> body, bool bCreate) {
  capture::Install();
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    NvDispatch(DLL_CREATE, 0, 0, nullptr);
    // The task holds body and bCreate by reference, so RunInKernel may return only once the task
    // has finished.
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      if (bCreate) TASK_ASSERT(ASSERT_TRUE(ProtoDispatch(DLL_CREATE, 0, 0, nullptr)));
      body();
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

void RunProtoWithFiles(std::function<void()> setup, std::function<void()> body,
                       std::function<void()> after) {
  capture::Install();
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    NvDispatch(DLL_CREATE, 0, 0, nullptr);
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
      int vol = -1;
      TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
      TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Registry")));
      TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
      harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files there
      // Files placed here are found by the manager because it is created afterwards; the volume,
      // folder and registry must already be up.
      setup();
      TASK_ASSERT(ASSERT_TRUE(ProtoDispatch(DLL_CREATE, 0, 0, nullptr)));
      body();
      // The account files go with the manager's handler.
      TASK_ASSERT(ASSERT_TRUE(ProtoDispatch(DLL_DELETE, 0, 0, nullptr)));
      // An empty std::function throws when called, and `after` is empty by default.
      if (after) after();
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

namespace {
// A single null entry: the handler exists to be current, not to handle events itself.
WmEventMapEntry gBearerUserMap[] = {{0, 0, nullptr}};
int gBearerUserState;
}  // namespace

void RunBearer(std::function<void()> body, std::function<void()> setup,
               std::function<void()> after) {
  RunProtoWithFiles(
      setup,
      [&] {
        // This runs after setup and the manager's creation, so simulated modem state prepared in
        // setup does not reach body.
        SimDataReset();
        gCallbackEvents.clear();
        PhsSetStatus(PS_SVCTYPE, 5);
        VaziZezTask_Run();
        HEventHandler user = __WmCreateEventHandler(
            "BearerUser", reinterpret_cast<WmState*>(&gBearerUserState), gBearerUserMap,
            _WmGetSysEHGroup(), EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, NULL);
        TASK_ASSERT(ASSERT_NE(user, INVALID_HOBJ));
        WmSetCurrentEventHandler(user);
        TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
        body();
      },
      after);
}

HProtoAccount MakeAccount(const char* name, const char* apn, ProtoOpMode mode, ProtoType type) {
  ProtoNetInfo n;
  std::memset(&n, 0, sizeof n);
  n.opMode = mode;
  n.protoType = type;
  std::strcpy(reinterpret_cast<char*>(n.napAddr.apn), apn);
  n.qosInfo.qosInfoUnion.gprsQosInfo.precedClass = 2;
  n.qosInfo.qosInfoUnion.gprsQosInfo.meanThroughput = 9;
  std::strcpy(n.szAccountName, name);
  HProtoAccount h = ProtoCreateAccount(&n);
  // EXPECT, because ASSERT cannot be used in a function that returns a value; on failure the test
  // goes on with the invalid handle.
  EXPECT_NE(h, PROTO_ACCOUNT_HANDLE_INVALID) << name;
  return h;
}

HProtoAccount MakeWlanAccount(const char* name, HObj hProfile) {
  ProtoNetInfo n;
  std::memset(&n, 0, sizeof n);
  n.opMode = OP_MODE_WLAN;
  n.protoType = PROTO_TYPE_IP;
  n.hBearerAccount = hProfile;
  std::strcpy(n.szAccountName, name);
  HProtoAccount h = ProtoCreateAccount(&n);
  EXPECT_NE(h, PROTO_ACCOUNT_HANDLE_INVALID) << name;
  return h;
}

void PassHandling(int ms, int stepMs) {
  // Time passes in whole steps, rounded up: 120 ms in steps of 50 gives three rounds, 150 ms.
  // stepMs must be positive or the loop does not end.
  for (int t = 0; t < ms; t += stepMs) {
    OsSleep(stepMs);
    evplatform::DrainEvents();
  }
}

void PlaceOnContext(HProtocol h, int contextIndex, HProtoAccount hAccount, ProtoState state,
                    INT32 contextID) {
  // The handle is itself the index into clientInfo. Client and context must name the same account,
  // so both sides are written; a second client placed on the context replaces its account, state
  // and ID.
  ProtoClientInfo& c = pProtoMgr->clientInfo[h];
  c.contextInfoIndex = contextIndex;
  c.hProtoAccount = hAccount;
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[contextIndex];
  ctx.contextState = PROTO_CONTEXT_STATE_USED;
  ctx.hProtoAccount = hAccount;
  ctx.protoState = state;
  ctx.contextID = contextID;
  ctx.bServiced = state != PROTO_STATE_STOPPED;
}

}  // namespace prototest
