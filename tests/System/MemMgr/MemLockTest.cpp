// The heap lock "MemMgrMutex": absent before the OS layer is initialised,
// created by the first traced call after that, re-entered by its owner,
// switched off and back by _MemDisableMutex, and making a second task wait
// while the first holds it. Runs inside the host kernel.
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "MemMgrPriv.h"
#include "MemTestHooks.h"
#include "OsAL.h"

namespace {

constexpr int kTestMainPriority = 10050;

void StartOs() {
  __OsSetOsInitilized();
  TASK_ASSERT(ASSERT_TRUE(OsDispatch(DLL_CREATE, 0, 0, nullptr)));
  HTask h = OsCreateTaskEx("TestMain", kTestMainPriority, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN,
                           0, nullptr);
  TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
}

class MemLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
  }
};

TEST_F(MemLockTest, LockIsCreatedOnceTheOsLayerIsUpAndReentered) {
  void* early = MemAllocTraceEx(HEAP_APP, 100, "lock", 1);
  EXPECT_NE(early, nullptr);
  EXPECT_EQ(memMgr.hMutex, HOBJ_NOT_CREATED);
  KnStopReason why = RunInKernel([&]() {
    StartOs();
    EXPECT_EQ(memMgr.hMutex, HOBJ_NOT_CREATED);  // nothing allocated yet
    void* p = MemAllocTraceEx(HEAP_APP, 100, "lock", 2);
    EXPECT_NE(p, nullptr);
    HMutex h = memMgr.hMutex;
    TASK_ASSERT(ASSERT_GE(h, 0));
    EXPECT_EQ(OsGetMutexByName("MemMgrMutex"), h);
    // Held by this task, the lock is taken again by nested calls.
    __MemAcquireMutex();
    void* q = MemAllocTraceEx(HEAP_APP, 3000, "lock", 3);
    EXPECT_NE(q, nullptr);
    EXPECT_EQ(_OsGetComponent()->osMutexTable[h].depth, 1);
    __MemReleaseMutex();
    EXPECT_EQ(_OsGetComponent()->osMutexTable[h].depth, 0);
    EXPECT_EQ(_OsGetComponent()->osMutexTable[h].ownerTaskId, nullptr);
    // Switched off: no lock is taken and no second mutex is made.
    _MemDisableMutex(TRUE);
    EXPECT_EQ(memMgr.hMutex, HOBJ_NOT_CREATED);
    void* r = MemAllocTraceEx(HEAP_APP, 10, "lock", 4);
    EXPECT_NE(r, nullptr);
    EXPECT_EQ(memMgr.hMutex, HOBJ_NOT_CREATED);
    _MemDisableMutex(FALSE);
    EXPECT_EQ(memMgr.hMutex, h);
    MemFreeTraceMultiHeap(p, "lock", 5);
    MemFreeTraceMultiHeap(q, "lock", 6);
    MemFreeTraceMultiHeap(r, "lock", 7);
    MemFreeTraceMultiHeap(early, "lock", 8);
    EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
  });
  EXPECT_EQ(why, KN_STOP_IDLE);
  // The OS layer's own creation reports belong to it; the heap reports nothing.
  for (const capture::Report& r : capture::Reports())
    if (r.file.find("MemMgr") != std::string::npos) ADD_FAILURE() << r.text;
}

std::vector<std::string> gOrder;
void* gOtherBlock;

void OtherTask(DWORD) {
  gOrder.push_back("other wants");
  gOtherBlock = MemAllocTraceEx(HEAP_APP, 200, "other", 1);
  gOrder.push_back("other allocated");
}

TEST_F(MemLockTest, SecondTaskWaitsWhileTheLockIsHeld) {
  KnStopReason why = RunInKernel([&]() {
    StartOs();
    MemFreeTraceMultiHeap(MemAllocTraceEx(HEAP_APP, 10, "main", 1), "main", 2);  // creates the lock
    HMutex h = memMgr.hMutex;
    TASK_ASSERT(ASSERT_GE(h, 0));
    __MemAcquireMutex();
    // Higher platform priority: it runs at once when started, then blocks.
    HTask t = OsCreateTask("Other", kTestMainPriority + 10, nullptr, 0x4000, OtherTask,
                           DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
    OsStartTask(t);
    EXPECT_EQ(_OsGetComponent()->osMutexTable[h].waiters, 1);
    gOrder.push_back("main releases");
    __MemReleaseMutex();
    OsSleep(10);
    EXPECT_NE(gOtherBlock, nullptr);
    MemFreeTraceEx(HEAP_APP, gOtherBlock, "main", 3);
  });
  EXPECT_EQ(why, KN_STOP_IDLE);
  std::vector<std::string> expected = {"other wants", "main releases", "other allocated"};
  EXPECT_EQ(gOrder, expected);
}

}  // namespace
