// The run of a WAP test over the loopback network (WapNetEnv.h).
#include "WapNetEnv.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Capture.h"
#include "EventPlatform.h"
#include "FileMgr.h"
#include "Harness.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "NetTestEnv.h"
#include "Registry.h"
#include "Socket.h"
#include "WapDef.h"
#include "kernel/Kernel.h"

namespace wapnet {

namespace {

// Boots the network platform in the host kernel, brings up the services a WAP test needs inside
// one task, runs the body there and then checks that it left no heap block behind and no pool
// buffer in use. RunWapNet drives all this in a fixed order, each service after those it builds
// on. The other functions help a body to let time pass, address the loopback network or fill a
// send buffer.
int gWapUserState;
WmEventMapEntry gWapUserMap[] = {{0, 0, nullptr}};

}  // namespace

int LiveBlocks() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

void RunWapNet(std::function<void()> body, std::function<void()> setUp, bool bAccounts) {
  capture::Install();
  RunInKernel([&] {
    netenv::BootNetPlatform();
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      if (bAccounts) {
        TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
        int vol = -1;
        TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
        TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Registry")));
        TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
        // The RAM volume's files, and the account files the registry
        // service keeps loaded for the whole run.
        harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
        harness::ExpectHeapBlocksLeft("Registry.cpp");
      }
      TASK_ASSERT(ASSERT_EQ(netenv::StartProtocolManager("Wap"), kBearer));
      TASK_ASSERT(ASSERT_TRUE(SocketDispatch(DLL_CREATE, 0, 0, nullptr)));
      TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
      HEventHandler h = __WmCreateEventHandler(
          "WapUser", reinterpret_cast<WmState*>(&gWapUserState), gWapUserMap, _WmGetSysEHGroup(),
          EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, NULL);
      TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
      WmSetCurrentEventHandler(h);
      // "ProtoInd" runs before the WAP service attaches to it.
      evplatform::DrainEvents();
      TASK_ASSERT(ASSERT_NE(WmGetEventHandlerByName(EHN_PROTOIND), INVALID_HOBJ));
      TASK_ASSERT(ASSERT_TRUE(WapDispatch(DLL_CREATE, 0, 0, nullptr)));
      if (setUp) setUp();
      // Counted after setUp, so blocks held by the services are not charged to the body. The check
      // is for equality: a body that frees one of those blocks fails too.
      const int live = LiveBlocks();
      body();
      EXPECT_EQ(LiveBlocks(), live) << "heap blocks left";
      for (int i = 0; i < WAP_BUFFER_COUNT; ++i) {
        EXPECT_EQ(gWAPSendBuffersPool.buffer[i].state, FREE) << "send buffer " << i;
        EXPECT_EQ(gWAPRcvBuffersPool.buffer[i].state, FREE) << "receive buffer " << i;
      }
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

void Settle(int ms) { netenv::Settle(ms); }

bool WaitUntil(const std::function<bool()>& cond, int steps) {
  return netenv::WaitUntil(cond, steps);
}

bool WaitHeld(const std::function<bool()>& cond, int steps) {
  // The hold must be given back on the way out, so the result is kept in held and returned only
  // after the release.
  KnHoldRun(+1);
  const bool held = netenv::WaitUntil(cond, steps);
  KnHoldRun(-1);
  return held;
}

Socket Loopback(UINT16 port) { return netenv::Loopback(port); }

UINT8* InSendPool(const std::string& bytes) {
  UINT8* buffer = WapAllocateBuffer(&gWAPSendBuffersPool);
  EXPECT_NE(buffer, nullptr);
  // The bytes end exactly where the buffer ends: 10 of them start at WAP_BUFFER_SIZE - 10, leaving
  // the room in front free. They must not exceed WAP_BUFFER_SIZE, or p would lie before the
  // buffer.
  UINT8* p = buffer + WAP_BUFFER_SIZE - bytes.size();
  std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

}  // namespace wapnet
