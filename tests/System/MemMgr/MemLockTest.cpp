// The heap lock "MemMgrMutex": absent before the OS layer is initialised,
// created by the first traced call after that, re-entered by its owner,
// switched off and back by _MemDisableMutex, making a second task wait
// while the first holds it, and keeping the heap whole while several tasks
// queue on it. Runs inside the host kernel.
#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "MemMgrPriv.h"
#include "MemTestHooks.h"
#include "OsAL.h"
#include "kernel/Kernel.h"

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

// StartOs, then a traced call, which creates the lock: its handle.
HMutex StartOsWithTheLock() {
  StartOs();
  MemFreeTraceMultiHeap(MemAllocTraceEx(HEAP_APP, 10, "main", 1), "main", 2);
  return memMgr.hMutex;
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
    HMutex h = StartOsWithTheLock();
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

// Tasks that hammer the traced calls, each holding the heap lock across a
// switch point (it hands the CPU to the next ready task of its priority), so
// the others' calls queue on the lock through the kernel while the holder
// allocates and grows under it. No two tasks are inside the lock at once,
// the blocks keep their bytes, the heap stays consistent and the lock ends
// free.
constexpr int kHammerTasks = 4;
constexpr int kHammerRounds = 150;
constexpr int kHammerKept = 6;  // blocks each task keeps alive at once
struct HammerState {
  HSemaphore done;
  int heldWithWaiters;  // rounds whose holder found other tasks queued on the lock
  int corrupted;        // blocks whose bytes or size changed under another task
  int holder;           // the task inside its locked stretch, -1 for none
  int overlapped;       // times a task got the lock while another held it
};
HammerState gHammer;

bool Filled(const UINT8* p, size_t n, UINT8 v) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != v) return false;
  return true;
}

void HammerTask(DWORD id) {
  static const size_t kSizes[] = {24, 100, 499, 500, 1500, 7000};
  UINT8* kept[kHammerKept] = {};
  size_t keptSize[kHammerKept] = {};
  const UINT8 mark = (UINT8)(0xA0 + id);
  for (int r = 0; r < kHammerRounds; ++r) {
    size_t n = kSizes[(id + (DWORD)r) % (sizeof kSizes / sizeof kSizes[0])];
    __MemAcquireMutex();
    if (gHammer.holder != -1) ++gHammer.overlapped;
    gHammer.holder = (int)id;
    UINT8* p = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, n, "hammer", (int)id));
    if (p != nullptr) memset(p, mark, n);
    KnRelinquish();
    if (_OsGetComponent()->osMutexTable[memMgr.hMutex].waiters > 0) ++gHammer.heldWithWaiters;
    // Grown under the lock: from the zone into the quick-fit heap for most.
    UINT8* q = static_cast<UINT8*>(MemReAllocTraceEx(HEAP_APP, p, n * 3 + 17, "hammer", (int)id));
    if (q == nullptr || !Filled(q, n, mark) || _MemGetAllocSize(q) != n * 3 + 17) {
      ++gHammer.corrupted;
      q = nullptr;
    }
    if (gHammer.holder != (int)id) ++gHammer.overlapped;
    gHammer.holder = -1;
    __MemReleaseMutex();
    int slot = r % kHammerKept;
    if (kept[slot] != nullptr) {
      if (!Filled(kept[slot], keptSize[slot], mark)) ++gHammer.corrupted;
      MemFreeTraceMultiHeap(kept[slot], "hammer", (int)id);
    }
    if (q != nullptr) memset(q, mark, n * 3 + 17);
    kept[slot] = q;
    keptSize[slot] = n * 3 + 17;
  }
  for (int i = 0; i < kHammerKept; ++i) {
    if (kept[i] == nullptr) continue;
    if (!Filled(kept[i], keptSize[i], mark)) ++gHammer.corrupted;
    MemFreeTraceMultiHeap(kept[i], "hammer", (int)id);
  }
  OsReleaseSemaphore(gHammer.done);
}

TEST_F(MemLockTest, TasksQueuedOnTheLockKeepTheHeapWhole) {
  KnStopReason why = RunInKernel([&]() {
    HMutex h = StartOsWithTheLock();
    TASK_ASSERT(ASSERT_GE(h, 0));
    gHammer = {OsCreateSemaphore("HammerDone", 0), 0, 0, -1, 0};
    TASK_ASSERT(ASSERT_NE(gHammer.done, INVALID_HOBJ));
    // Every platform task outranks the body: with preemption off they are
    // all ready, at one priority, before the first of them runs.
    bool preempt = KnChangePreemption(false);
    for (int i = 0; i < kHammerTasks; ++i) {
      const char name[] = {'H', 'a', 'm', 'm', 'e', 'r', (char)('0' + i), 0};
      HTask t = OsCreateTask(name, kTestMainPriority, nullptr, 0x4000, HammerTask,
                             DID_ORVEL_BUILT_IN, (DWORD)i);
      TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
      OsStartTask(t);
    }
    KnChangePreemption(preempt);
    for (int i = 0; i < kHammerTasks; ++i)
      TASK_ASSERT(ASSERT_TRUE(OsAcquireSemaphore(gHammer.done, OS_WAIT_FOREVER)));
    EXPECT_EQ(gHammer.corrupted, 0);
    EXPECT_EQ(gHammer.overlapped, 0);
    // Every round but those of the last task left running found the others queued.
    EXPECT_GE(gHammer.heldWithWaiters, kHammerRounds * (kHammerTasks - 1));
    const OsMutex& m = _OsGetComponent()->osMutexTable[h];
    EXPECT_EQ(m.depth, 0);
    EXPECT_EQ(m.ownerTaskId, nullptr);
    EXPECT_EQ(m.waiters, 0);
    EXPECT_EQ(OemMemCheck(HEAP_APP), TRUE);
    EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
  });
  EXPECT_EQ(why, KN_STOP_IDLE);
  for (const capture::Report& r : capture::Reports())
    if (r.file.find("MemMgr") != std::string::npos) ADD_FAILURE() << r.text;
}

}  // namespace
