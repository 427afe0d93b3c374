// Tests of the critical section, semaphores and recursive mutexes: nesting,
// the -2 handle, recursion with a waiting task, the all-mutexes-disabled
// switch, name look-up, time-outs, refusal to delete an object that another
// task holds or waits on, waiters served in arrival order without
// overtaking, and a holder that ends while holding.
#include "OsTestEnv.h"

namespace {

TEST(OsCriticalSection, NestsAndMasksUntilOutermostLeave) {
  capture::ExpectReports(ASSERTION_ASSERT, "gCSDepth > 0");
  RunOs([] {
    OsCriticalSection outer = 0, inner = 0;
    OsEnterCriticalSection(&outer);
    OsEnterCriticalSection(&inner);
    EXPECT_TRUE(KnInterruptsMasked());
    OsLeaveCriticalSection(&inner);
    EXPECT_TRUE(KnInterruptsMasked());
    OsLeaveCriticalSection(&outer);
    EXPECT_FALSE(KnInterruptsMasked());
    OsLeaveCriticalSection(&outer);  // depth 0
    EXPECT_TRUE(OsReported("gCSDepth > 0"));
    EXPECT_FALSE(KnInterruptsMasked());
  });
}

TEST(OsCriticalSection, DoesNothingBeforeTheLayerIsInitialised) {
  RunInKernel([] {
    OsCriticalSection cs = 0;
    OsEnterCriticalSection(&cs);
    EXPECT_FALSE(KnInterruptsMasked());
    OsLeaveCriticalSection(&cs);
  });
}

TEST(OsSync, HandleMinusTwoIsANoOpSuccess) {
  RunOs([] {
    EXPECT_TRUE(OsAcquireMutex(HOBJ_NOT_CREATED));
    EXPECT_TRUE(OsReleaseMutex(HOBJ_NOT_CREATED));
    EXPECT_TRUE(OsDeleteMutex(HOBJ_NOT_CREATED));
    EXPECT_TRUE(OsAcquireSemaphore(HOBJ_NOT_CREATED, 0));
    EXPECT_TRUE(OsReleaseSemaphore(HOBJ_NOT_CREATED));
    EXPECT_TRUE(OsReports().empty());
    for (const OsMutex& m : _OsGetComponent()->osMutexTable) EXPECT_FALSE(m.obj.bUsed);
  });
}

HMutex gMutex;
std::vector<std::string> gTrace;
void MutexWaiterEntry(DWORD) {
  gTrace.push_back("waiter tries");
  OsAcquireMutex(gMutex);
  gTrace.push_back("waiter owns");
  OsReleaseMutex(gMutex);
}

TEST(OsMutex, OwnerTakingThreeTimesNeedsThreeReleases) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "osAL.osMutexTable[hMutex].ownerTaskId == currentTaskId");
  RunOs([] {
    gMutex = OsCreateMutex("Rec");
    TASK_ASSERT(ASSERT_NE(gMutex, INVALID_HOBJ));
    for (int i = 0; i < 3; i++) EXPECT_TRUE(OsAcquireMutex(gMutex));
    HTask w = OsCreateTask("Waiter", 10040, nullptr, 0, MutexWaiterEntry, 1, 0);
    OsStartTask(w);  // runs at once and blocks on the mutex
    EXPECT_EQ(gTrace, (std::vector<std::string>{"waiter tries"}));
    EXPECT_TRUE(OsReleaseMutex(gMutex));
    EXPECT_TRUE(OsReleaseMutex(gMutex));
    EXPECT_EQ(gTrace.size(), 1u);
    EXPECT_EQ(_OsGetComponent()->osMutexTable[gMutex].depth, 1);
    EXPECT_TRUE(OsReleaseMutex(gMutex));  // the waiter takes it and runs
    EXPECT_EQ(gTrace, (std::vector<std::string>{"waiter tries", "waiter owns"}));
    // Releasing a mutex one does not hold is refused.
    EXPECT_FALSE(OsReleaseMutex(gMutex));
  });
}

TEST(OsMutex, DisabledSwitchMakesAcquireReturnAtOnce) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "osAL.osMutexTable[hMutex].ownerTaskId == currentTaskId");
  RunOs([] {
    gMutex = OsCreateMutex("Held");
    HTask w = OsCreateTask(
        "Holder", 10040, nullptr, 0, [](DWORD) { OsAcquireMutex(gMutex); }, 1, 0);
    OsStartTask(w);
    EXPECT_NE(_OsGetComponent()->osMutexTable[gMutex].ownerTaskId, nullptr);
    _OsDisableAllMutex();
    EXPECT_TRUE(OsAcquireMutex(gMutex));
    EXPECT_TRUE(OsReleaseMutex(gMutex));
    _OsReenableAllMutex();
    EXPECT_FALSE(OsReleaseMutex(gMutex));  // not the owner
  });
}

TEST(OsMutex, SameNameGivesTwoHandlesAndLookupFindsTheLower) {
  capture::ExpectReports(ASSERTION_REQUIRE, "szMutexName != NULL && szMutexName[0] != 0");
  RunOs([] {
    HMutex a = OsCreateMutex("A");
    HMutex b = OsCreateMutex("A");
    EXPECT_NE(a, b);
    EXPECT_EQ(OsGetMutexByName("A"), a < b ? a : b);
    EXPECT_EQ(OsGetMutexByName("B"), INVALID_HOBJ);
    EXPECT_EQ(OsGetMutexByName(""), INVALID_HOBJ);
    EXPECT_EQ(OsCreateMutex(""), INVALID_HOBJ);
  });
}

TEST(OsMutex, FullTableIsAnErrorResult) {
  capture::ExpectReports(ASSERTION_REQUIRE, "FALSE");
  RunOs([] {
    for (int i = 0; i < OS_MUTEX_COUNT_MAX; i++)
      TASK_ASSERT(ASSERT_NE(OsCreateMutex("M"), INVALID_HOBJ));
    EXPECT_EQ(OsCreateMutexEx("MemMgrMutex", MID_MEMMGR), INVALID_HOBJ);
    EXPECT_TRUE(OsReported("FALSE"));
    EXPECT_NE(OsReports().back().message.find("Mutex name = MemMgrMutex"), std::string::npos);
  });
}

// Deleting a mutex under its waiter used to destroy it regardless.
TEST(OsMutex, DeleteIsRefusedWhileAnotherTaskHoldsOrWaits) {
  capture::ExpectReports(ASSERTION_REQUIRE, "osAL.osMutexTable[hMutex].obj.bUsed");
  RunOs([] {
    gMutex = OsCreateMutex("Busy");
    gTrace.clear();
    OsAcquireMutex(gMutex);
    HTask w = OsCreateTask("Waiter", 10040, nullptr, 0, MutexWaiterEntry, 1, 0);
    OsStartTask(w);  // blocks on the mutex
    SysSetLastError(0);
    EXPECT_FALSE(OsDeleteMutex(gMutex));
    EXPECT_EQ(SysGetLastError(), 0x00040001u);
    EXPECT_TRUE(_OsGetComponent()->osMutexTable[gMutex].obj.bUsed);
    OsReleaseMutex(gMutex);  // the waiter takes and releases it
    EXPECT_EQ(gTrace.back(), "waiter owns");
    EXPECT_TRUE(OsDeleteMutex(gMutex));
    EXPECT_FALSE(_OsGetComponent()->osMutexTable[gMutex].obj.bUsed);
    // Its own holder may delete a mutex nobody waits for.
    HMutex own = OsCreateMutex("Own");
    OsAcquireMutex(own);
    EXPECT_TRUE(OsDeleteMutex(own));
    EXPECT_FALSE(OsAcquireMutex(own));  // deleted: refused
  });
}

// A task that does not own a mutex cannot release it: the owner keeps it.
BOOL gForeignRelease = TRUE;
void ForeignReleaseEntry(DWORD) { gForeignRelease = OsReleaseMutex(gMutex); }

TEST(OsMutex, ReleaseByAnotherTaskIsRefusedAndTheOwnerKeepsIt) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "osAL.osMutexTable[hMutex].ownerTaskId == currentTaskId");
  RunOs([] {
    gMutex = OsCreateMutex("Kept");
    OsAcquireMutex(gMutex);
    KnTask* owner = _OsGetComponent()->osMutexTable[gMutex].ownerTaskId;
    HTask t = OsCreateTask("Foreign", 10041, nullptr, 0, ForeignReleaseEntry, 1, 0);
    OsStartTask(t);  // runs at once (higher priority) and ends
    EXPECT_FALSE(gForeignRelease);
    EXPECT_TRUE(OsReported("osAL.osMutexTable[hMutex].ownerTaskId == currentTaskId"));
    EXPECT_EQ(_OsGetComponent()->osMutexTable[gMutex].ownerTaskId, owner);
    EXPECT_EQ(_OsGetComponent()->osMutexTable[gMutex].depth, 1);
    EXPECT_TRUE(OsReleaseMutex(gMutex));
    EXPECT_EQ(_OsGetComponent()->osMutexTable[gMutex].depth, 0);
  });
}

// Waiters queue behind the holder in the order they came, whatever their
// priority, and a mutex handed to a waiter that has not run yet is not
// taken back by the task that released it.
const char* const kQueuedNames[] = {"Low", "High"};
void QueuedWaiterEntry(DWORD i) {
  OsAcquireMutex(gMutex);
  gTrace.push_back(std::string(kQueuedNames[i]) + " owns");
  OsReleaseMutex(gMutex);
}

TEST(OsMutex, WaitersQueueInArrivalOrderAndNobodyOvertakes) {
  RunOs([] {
    gMutex = OsCreateMutex("Queue");
    gTrace.clear();
    // Above both waiters: they run only while TestMain sleeps or waits.
    EXPECT_TRUE(OsSetTaskPriority(OsGetCurrentTask(), 10090));
    EXPECT_TRUE(OsAcquireMutex(gMutex));
    OsStartTask(OsCreateTask("Low", 10010, nullptr, 0, QueuedWaiterEntry, 1, 0));
    OsSleep(1);
    OsStartTask(OsCreateTask("High", 10040, nullptr, 0, QueuedWaiterEntry, 1, 1));
    OsSleep(1);
    const OsMutex& m = _OsGetComponent()->osMutexTable[gMutex];
    EXPECT_EQ(m.waiters, 2);
    EXPECT_EQ(KnMutexOwner(m.sem), KnCurrentTask());  // the kernel knows whom they wait for
    EXPECT_TRUE(OsReleaseMutex(gMutex));              // handed to Low, which runs later
    EXPECT_TRUE(OsAcquireMutex(gMutex));              // queues behind both
    gTrace.push_back("TestMain owns");
    EXPECT_EQ(gTrace, (std::vector<std::string>{"Low owns", "High owns", "TestMain owns"}));
    EXPECT_EQ(m.depth, 1);
    EXPECT_TRUE(OsReleaseMutex(gMutex));
    EXPECT_EQ(m.depth, 0);
    EXPECT_EQ(m.ownerTaskId, nullptr);
    EXPECT_TRUE(OsReports().empty());
  });
}

// A task that ends while holding a mutex used to leave its depth behind:
// the next task to get it added to that depth and never freed it. The next
// taker, a waiter or a later caller, now starts a fresh tenure.
class OsMutexHolderEnds : public ::testing::TestWithParam<bool> {};

TEST_P(OsMutexHolderEnds, NextTakerHoldsItOnceAndFreesIt) {
  static bool sWaiterQueued;
  sWaiterQueued = GetParam();
  RunOs([] {
    gMutex = OsCreateMutex("Orphan");
    gTrace.clear();
    HTask holder = OsCreateTask(
        "Holder", 10040, nullptr, 0,
        [](DWORD) {
          OsAcquireMutex(gMutex);
          OsAcquireMutex(gMutex);
          OsSleep(10);  // ends holding it twice
        },
        1, 0);
    OsStartTask(holder);
    OsSleep(1);
    if (sWaiterQueued)
      OsStartTask(OsCreateTask("Waiter", 10040, nullptr, 0, MutexWaiterEntry, 1, 0));
    OsSleep(20);
    const OsMutex& m = _OsGetComponent()->osMutexTable[gMutex];
    if (sWaiterQueued) {
      EXPECT_EQ(gTrace, (std::vector<std::string>{"waiter tries", "waiter owns"}));
      EXPECT_EQ(m.depth, 0);
      EXPECT_EQ(m.ownerTaskId, nullptr);
    }
    EXPECT_TRUE(OsAcquireMutex(gMutex));
    EXPECT_EQ(m.depth, 1);
    EXPECT_TRUE(OsReleaseMutex(gMutex));
    EXPECT_EQ(m.depth, 0);
    EXPECT_EQ(m.ownerTaskId, nullptr);
    EXPECT_TRUE(OsReports().empty());
  });
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWaiter, OsMutexHolderEnds, ::testing::Bool());

HSemaphore gSem;
BOOL gSemResult = 2;
void SemWaiterEntry(DWORD) { gSemResult = OsAcquireSemaphore(gSem, OS_WAIT_FOREVER); }

TEST(OsSemaphore, DeleteIsRefusedWhileATaskWaits) {
  RunOs([] {
    gSem = OsCreateSemaphore("Gate", 0);
    HTask w = OsCreateTask("SemWaiter", 10040, nullptr, 0, SemWaiterEntry, 1, 0);
    OsStartTask(w);
    SysSetLastError(0);
    EXPECT_FALSE(OsDeleteSemaphore(gSem));
    EXPECT_EQ(SysGetLastError(), 0x00040001u);
    EXPECT_TRUE(OsReleaseSemaphore(gSem));
    EXPECT_EQ(gSemResult, TRUE);
    EXPECT_TRUE(OsDeleteSemaphore(gSem));
    SysSetLastError(0);
    EXPECT_FALSE(OsDeleteSemaphore(gSem));
    EXPECT_EQ(SysGetLastError(), 0x00020001u);
  });
}

TEST(OsSemaphore, CountZeroTimesOutAndCountsAreKept) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  capture::ExpectReports(ASSERTION_REQUIRE, "hSem >= 0 && hSem < OS_SEMAPHORE_COUNT_MAX");
  capture::ExpectReports(ASSERTION_REQUIRE, "szSemName != NULL && count >= 0");
  RunOs([] {
    HSemaphore s = OsCreateSemaphore("Zero", 0);
    SysSetLastError(0);
    KnTick start = KnGetTicks();
    EXPECT_FALSE(OsAcquireSemaphore(s, 30));
    EXPECT_EQ(SysGetLastError(), 0x000A0001u);
    EXPECT_EQ(KnGetTicks() - start, 30u);
    EXPECT_TRUE(OsReleaseSemaphore(s));
    EXPECT_TRUE(OsReleaseSemaphore(s));
    EXPECT_TRUE(OsAcquireSemaphore(s, 0));
    EXPECT_TRUE(OsAcquireSemaphore(s, 0));
    EXPECT_FALSE(OsAcquireSemaphore(s, 0));
    EXPECT_EQ(OsCreateSemaphore("Neg", -1), INVALID_HOBJ);
    EXPECT_FALSE(OsAcquireSemaphore(OS_SEMAPHORE_COUNT_MAX, 0));
    SysSetLastError(0);
    EXPECT_FALSE(OsAcquireSemaphore(s + 1, 0));  // free slot
    EXPECT_EQ(SysGetLastError(), 0x00020001u);
  });
}

}  // namespace

namespace {

TEST(OsSemaphore, PerformanceSelfTestLeavesTheTableEmpty) {
  RunOs([] {
    _OsPrintPerformance();
    for (const OsSemaphore& s : _OsGetComponent()->osSemaphoreTable) EXPECT_FALSE(s.obj.bUsed);
    EXPECT_NE(OsCreateSemaphore("After", 1), INVALID_HOBJ);
  });
}

TEST(OsTaskLock, StatusQueriesAreNotSupported) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  RunOs([] {
    EXPECT_FALSE(OsIsTaskLockStatus());
    EXPECT_FALSE(OsIsIntLockStatus());
    EXPECT_TRUE(OsReported("FALSE"));
  });
}

}  // namespace
