// Tests of platform tasks: names and their queue names, the 50-slot table,
// priorities, the current-task query, start, self-deletion and slot reuse.
#include "OsTestEnv.h"

namespace {

int gRuns;
void CountingEntry(DWORD param) { gRuns += (int)param; }

// Counts used task slots.
int UsedTaskSlots() {
  int n = 0;
  for (const OsTask& t : _OsGetComponent()->osTaskTable) n += t.obj.bUsed ? 1 : 0;
  return n;
}

TEST(OsTask, TwentySevenCharacterNameGetsThirtyTwoCharacterQueueName) {
  RunOs([] {
    const char* name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0";  // 27
    HTask h = OsCreateTask(name, 10040, nullptr, 4096, CountingEntry, DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    HMsgQueue q = _OsGetComponent()->osTaskTable[h].hMsgQueue;
    // The 32-character name is accepted; 31 characters are kept and a
    // look-up by the full name finds it.
    EXPECT_STREQ(_OsGetComponent()->osMsgQueueTable[q].obj.szName,
                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ0Queu");
    EXPECT_EQ(__OsGetQueueByName("ABCDEFGHIJKLMNOPQRSTUVWXYZ0Queue"), q);
  });
}

TEST(OsTask, TenCharacterNameIsRightAlignedInQueueName) {
  RunOs([] {
    HTask h =
        OsCreateTask("ShortName1", 10040, nullptr, 4096, CountingEntry, DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    HMsgQueue q = _OsGetComponent()->osTaskTable[h].hMsgQueue;
    EXPECT_STREQ(_OsGetComponent()->osMsgQueueTable[q].obj.szName, "          ShortName1Queue");
  });
}

// Names of up to 32 characters pass the task's own check, but the queue
// name "%20sQueue" then exceeds 32 and the creation fails, freeing the slot.
TEST(OsTask, TwentyEightCharacterNameFailsAndFreesItsSlot) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "(szTaskName != NULL && AcStrlen(szTaskName) <= OBJNAME_MAX) && "
                         "(TASK_PRIO_MIN <= priority && priority < TASK_PRIO_MAX)");
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "szObjName != NULL && AcStrlen(szObjName) <= OBJNAME_MAX");
  RunOs([] {
    int before = UsedTaskSlots();
    HTask h = OsCreateTask("ABCDEFGHIJKLMNOPQRSTUVWXYZ01", 10040, nullptr, 4096, CountingEntry,
                           DID_ORVEL_BUILT_IN, 0);
    EXPECT_EQ(h, INVALID_HOBJ);
    EXPECT_EQ(UsedTaskSlots(), before);
    EXPECT_TRUE(OsReported("szObjName != NULL && AcStrlen(szObjName) <= OBJNAME_MAX"));
    // The freed slot is the next one handed out.
    HTask h2 = OsCreateTask("Next", 10040, nullptr, 4096, CountingEntry, DID_ORVEL_BUILT_IN, 0);
    EXPECT_EQ(h2, before);
    // A name of 33 characters is refused by the task's own check.
    capture::Reset();
    EXPECT_EQ(
        OsCreateTask("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", 10040, nullptr, 0, CountingEntry, 1, 0),
        INVALID_HOBJ);
    EXPECT_FALSE(OsReports().empty());
  });
}

TEST(OsTask, FiftyFirstTaskIsRefusedWithNoFreeSlot) {
  RunOs([] {
    // TestMain holds one slot; 49 more fill the table.
    char name[16];
    for (int i = 0; i < OS_TASK_COUNT_MAX - 1; i++) {
      snprintf(name, sizeof(name), "T%d", i);
      TASK_ASSERT(
          ASSERT_NE(OsCreateTask(name, 10040, nullptr, 0, CountingEntry, 1, 0), INVALID_HOBJ));
    }
    SysSetLastError(0);
    EXPECT_EQ(OsCreateTask("Overflow", 10040, nullptr, 0, CountingEntry, 1, 0), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), 0x00010001u);
  });
}

TEST(OsTask, PriorityRangeAndKernelMapping) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "(szTaskName != NULL && AcStrlen(szTaskName) <= OBJNAME_MAX) && "
                         "(TASK_PRIO_MIN <= priority && priority < TASK_PRIO_MAX)");
  capture::ExpectReports(
      ASSERTION_REQUIRE,
      "__OsVerifyTask(hTask) && (TASK_PRIO_MIN <= priority && priority < TASK_PRIO_MAX)");
  RunOs([] {
    EXPECT_EQ(OsCreateTask("Low", 10000, nullptr, 0, CountingEntry, 1, 0), INVALID_HOBJ);
    EXPECT_EQ(OsCreateTask("High", 10100, nullptr, 0, CountingEntry, 1, 0), INVALID_HOBJ);
    HTask h = OsCreateTask("Top", 10099, nullptr, 0, CountingEntry, 1, 0);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    EXPECT_EQ(KnTaskPriority(_OsGetComponent()->osTaskTable[h].tcb), 1);
    EXPECT_EQ(OsGetTaskPriority(h), 10099);
    EXPECT_TRUE(OsSetTaskPriority(h, 10001));
    EXPECT_EQ(KnTaskPriority(_OsGetComponent()->osTaskTable[h].tcb), 99);
    EXPECT_FALSE(OsSetTaskPriority(h, 10100));
    EXPECT_EQ(OsGetTaskPriority(INVALID_HOBJ), 0xFFFF);
  });
}

HTask gSeenTask = 99;
void ReportCurrentTask(unsigned long, void*) { gSeenTask = OsGetCurrentTask(); }
void ReportCurrentTaskIsr(void*) { gSeenTask = OsGetCurrentTask(); }

TEST(OsTask, CurrentTaskIsMinusOneOutsidePlatformTasks) {
  RunOs([] {
    EXPECT_EQ(OsGetCurrentTask(), 0);
    EXPECT_STREQ(OsGetCurrentTaskName(), "TestMain");
    KnTask* native = KnCreateTask("Native", ReportCurrentTask, 0, nullptr, 0, 10);
    KnResumeTask(native);
    EXPECT_EQ(gSeenTask, INVALID_HOBJ);
    gSeenTask = 99;
    KnInject(KnGetTicks() + 5, ReportCurrentTaskIsr, nullptr);
    KnSleep(10);
    EXPECT_EQ(gSeenTask, INVALID_HOBJ);
  });
}

HTask gSelf;
BOOL gDeleteReturned;
void SelfDeletingEntry(DWORD) {
  gSelf = OsGetCurrentTask();
  gDeleteReturned = TRUE;
  OsDeleteTask(gSelf);
  gDeleteReturned = FALSE;  // never reached: the task ends inside the call
}

TEST(OsTask, StartedTaskRunsAndDeletesItselfThenSlotIsReused) {
  RunOs([] {
    HTask h = OsCreateTask("Worker", 10040, nullptr, 0, SelfDeletingEntry, 1, 7);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    EXPECT_TRUE(OsStartTask(h));  // runs at once: higher priority than TestMain
    EXPECT_EQ(gSelf, h);
    EXPECT_TRUE(gDeleteReturned);
    EXPECT_FALSE(_OsGetComponent()->osTaskTable[h].obj.bUsed);
    EXPECT_EQ(OsGetTaskByName("Worker"), INVALID_HOBJ);
    // The slot is taken again; the terminated kernel task is cleaned first.
    gRuns = 0;
    HTask h2 = OsCreateTask("Worker2", 10040, nullptr, 0, CountingEntry, 1, 5);
    EXPECT_EQ(h2, h);
    EXPECT_TRUE(OsStartTask(h2));
    EXPECT_EQ(gRuns, 5);
  });
}

TEST(OsTask, DeletingAnotherTaskResetsThePhone) {
  KnStopReason reason = RunOs(KN_STOP_RESET, [] {
    HTask h = OsCreateTask("Victim", 10040, nullptr, 0, CountingEntry, 1, 0);
    OsDeleteTask(h);
    ADD_FAILURE() << "deleting another task returned";
  });
  EXPECT_EQ(reason, KN_STOP_RESET);
}

// Once the boot manager has installed its normal reset, that is what a
// task deleting another task at debug level 0 starts; the victim stays.
TEST(OsTask, DeletingAnotherTaskGoesThroughTheNormalResetWhenInstalled) {
  static int resets;
  resets = 0;
  RunOs([] {
    _OsSetNormalReset([] { ++resets; });
    HTask h = OsCreateTask("Victim", 10040, nullptr, 0, CountingEntry, 1, 0);
    EXPECT_FALSE(OsDeleteTask(h));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(OsGetTaskByName("Victim"), h);
    _OsSetNormalReset(nullptr);
  });
}

TEST(OsTask, EventHandlerListHoldsOneHundredFiftyEntries) {
  RunOs([] {
    HTask me = OsGetCurrentTask();
    EXPECT_FALSE(_OsIsEventHandlerAssigned(me));
    for (int i = 1; i <= OS_TASK_EVENT_HANDLER_MAX; i++) {
      TASK_ASSERT(ASSERT_TRUE(_OsAssignEventHandlerToTask(i, me)));
    }
    EXPECT_FALSE(_OsAssignEventHandlerToTask(151, me));
    EXPECT_TRUE(_OsIsEventHandlerAssigned(me));
    EXPECT_TRUE(_OsUnassignEventHandler(75));
    EXPECT_FALSE(_OsUnassignEventHandler(75));
    EXPECT_TRUE(_OsAssignEventHandlerToTask(151, me));
  });
}

TEST(OsTask, NamesAlikeInFirstThirtyOneCharactersAreFoundAsOne) {
  RunOs([] {
    HSemaphore a = OsCreateSemaphore("0123456789012345678901234567890A", 0);
    TASK_ASSERT(ASSERT_NE(a, INVALID_HOBJ));
    EXPECT_EQ(OsGetSemaphoreByName("0123456789012345678901234567890B"), a);
    SysSetLastError(0);
    EXPECT_EQ(OsGetTaskByName("NoSuchTask"), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), 0x00030001u);
  });
}

TEST(OsTask, StackAttributesAreRecorded) {
  capture::ExpectReports(ASSERTION_REQUIRE, "pStackBase != NULL");
  RunOs([] {
    static BYTE stack[2048];
    HTask h = OsCreateTask("Stacked", 10040, stack, sizeof(stack), CountingEntry, 1, 0);
    BYTE* base = nullptr;
    ULONG size = 0;
    EXPECT_TRUE(OsGetStackAttributes(h, &base, &size));
    EXPECT_EQ(base, stack);
    EXPECT_EQ(size, sizeof(stack));
    EXPECT_FALSE(OsGetStackAttributes(h, nullptr, &size));
    EXPECT_EQ(KnTaskStackSize(_OsGetComponent()->osTaskTable[h].tcb), sizeof(stack));
  });
}

}  // namespace
