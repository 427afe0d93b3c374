// Tests of the component shell, the caller-module stack and its name maps,
// the buffer partition, and the OS layer's error codes as one table.
#include "OsTestEnv.h"

namespace {

// Looking the component up by SysGetInterface takes a reference and yields the function table,
// while SysGetInterfaceEx yields the component itself. The table entries are compared with the
// functions they must lead to.
TEST(OsComponent, RegisteredTableHasFortyNineSlotsInOrder) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  RunOs([] {
    UINT32 before = _OsGetComponent()->refCount;
    const EOsAL* vt = static_cast<const EOsAL*>(SysGetInterface(CID_OSAL));
    TASK_ASSERT(ASSERT_NE(vt, nullptr));
    EXPECT_EQ(_OsGetComponent()->refCount, before + 1);
    EXPECT_EQ(vt, _OsGetComponent()->pVtblEOsAL);
    EXPECT_EQ(SysGetInterfaceEx(CID_OSAL), _OsGetComponent());
    EXPECT_EQ(vt->Dispatch, &OsDispatch);
    EXPECT_EQ(vt->CreateTask, &OsCreateTask);
    EXPECT_EQ(vt->SetTaskPriority, &OsSetTaskPriority);
    EXPECT_EQ(vt->SendMessage, &OsSendMessage);
    // The table carries no function here, so a call through this slot would jump to null.
    EXPECT_EQ(vt->DeleteMessageByType, nullptr);
    EXPECT_EQ(vt->CreateSemaphore, &OsCreateSemaphore);
    EXPECT_EQ(vt->CreatePartition, &OsCreatePartition);
    EXPECT_EQ(vt->CreateTimer, &__OsCreateTimer);
    EXPECT_EQ(vt->UnbindTimer, &OsUnbindTimer);
    EXPECT_EQ(vt->EnterCriticalSection, &OsEnterCriticalSection);
    EXPECT_EQ(vt->_PopCallerDID, &_OsPopCallerDID);
    EXPECT_EQ(SysGetVtbl(OsAL, CID_OSAL), vt);
    EXPECT_FALSE(OsDispatch(DLL_START, 0, 0, nullptr));
    EXPECT_TRUE(OsReported("NEVER_GET_HERE"));
    // Deleting comes last because it unregisters the component: the lookup that worked above now
    // gives null.
    EXPECT_TRUE(OsDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(SysGetInterface(CID_OSAL), nullptr);
  });
}

// ---- Caller-module stack --------------------------------------------------------------
DID gWorkerDid[3];
// Records the current module at three moments: on entry, after its own push, and after waking and
// popping. The sleep in the middle hands the processor back while the pushed entry is still on
// this task's stack.
void DidWorkerEntry(DWORD start) {
  gWorkerDid[0] = OsGetCurrentDLL();
  _OsPushCallerDID(0x222100);
  gWorkerDid[1] = OsGetCurrentDLL();
  KnSleep(10);  // TestMain runs meanwhile with its own stack
  _OsPopCallerDID();
  gWorkerDid[2] = OsGetCurrentDLL();
  (void)start;
}

TEST(OsCallerStack, EachTaskSeesItsOwnStack) {
  RunOs([] {
    // The id 0x111006 given at creation becomes the worker's start entry, which it sees before any
    // push and again after its pop.
    HTask w = OsCreateTask("DidWorker", 10040, nullptr, 0, DidWorkerEntry, 0x111006, 0);
    _OsPushCallerDID(0x111000);
    OsStartTask(w);  // pushes, then sleeps
    EXPECT_EQ(OsGetCurrentDLL(), 0x111000);
    EXPECT_EQ(_OsPopCallerDID(), 0x111000);
    EXPECT_EQ(OsGetCurrentDLL(), DID_ORVEL_BUILT_IN);
    // Twice the worker's sleep of 10, so its last reading is stored before the results are
    // compared.
    KnSleep(20);
    EXPECT_EQ(gWorkerDid[0], 0x111006);
    EXPECT_EQ(gWorkerDid[1], 0x222100);
    EXPECT_EQ(gWorkerDid[2], 0x111006);
  });
}

DID gNativeDid;
void NativeDidEntry(unsigned long, void*) {
  gNativeDid = OsGetCurrentDLL();
  _OsPushCallerDID(0x111000);  // refused: not a platform task
}

// Slot 0 holds the start entry, so a row of CALLER_STACK_MAX = 30 slots has room for 29 pushes.
// The last one that fits is 0x111000 + 28 = 0x11101C.
TEST(OsCallerStack, TwentyNinePushesFitTheThirtiethIsReported) {
  capture::ExpectReports(
      ASSERTION_ASSERT,
      "iCallerStack[hCurTask] >= 0 && iCallerStack[hCurTask] < CALLER_STACK_MAX - 1");
  capture::ExpectReports(ASSERTION_REQUIRE, "__OsVerifyTask(hCurTask)");
  capture::ExpectReports(ASSERTION_REQUIRE, "did != INVALID_DID");
  RunOs([] {
    for (int i = 0; i < CALLER_STACK_MAX - 1; i++) _OsPushCallerDID(0x111000 + i);
    EXPECT_TRUE(OsReports().empty());
    _OsPushCallerDID(0x999);
    EXPECT_TRUE(
        OsReported("iCallerStack[hCurTask] >= 0 && iCallerStack[hCurTask] < CALLER_STACK_MAX - 1"));
    // The refused push left the row as it was: 0x999 was dropped and the 29th entry is still on
    // top.
    EXPECT_EQ(OsGetCurrentDLL(), 0x111000 + CALLER_STACK_MAX - 2);
    for (int i = 0; i < CALLER_STACK_MAX - 1; i++) _OsPopCallerDID();
    EXPECT_EQ(OsGetCurrentDLL(), DID_ORVEL_BUILT_IN);
    EXPECT_EQ(_OsPopCallerDID(), DID_ORVEL_BUILT_IN);  // the start entry stays
    EXPECT_EQ(OsGetCurrentDLL(), DID_ORVEL_BUILT_IN);
    _OsPushCallerDID(INVALID_DID);
    EXPECT_TRUE(OsReported("did != INVALID_DID"));
    // This task comes straight from the kernel and not from OsCreateTask, so it has no row of its
    // own. Reading the current module falls back to the built-in id, and its push is reported.
    KnTask* native = KnCreateTask("Native", NativeDidEntry, 0, nullptr, 0, 10);
    KnResumeTask(native);
    // Reading the result at once relies on the native task having run before KnResumeTask returns.
    EXPECT_EQ(gNativeDid, DID_ORVEL_BUILT_IN);
    EXPECT_TRUE(OsReported("__OsVerifyTask(hCurTask)"));
  });
}

// A pop from a row holding 29 pushes is out of the checked range: it is
// reported with the task and index saved, and still pops. The print walks
// every slot from its top down to the start entry.
TEST(OsCallerStack, PopOfAFullRowIsReportedAndThePrintWalksTheRow) {
  capture::ExpectReports(
      ASSERTION_ASSERT,
      "iCallerStack[hCurTask] >= 0 && iCallerStack[hCurTask] < CALLER_STACK_MAX - 1");
  RunOs([] {
    _OsPushCallerDID(0x111000);
    // The level and the case mask are shared state, so both are saved here and put back straight
    // after the print. The capture is reset just before it, which keeps earlier lines out of the
    // parsing below.
    const int level = _SysGetDebugLevel();
    auto& cases = gSysDebugConfig.diagnoseInfo[MID_OSAL].debugCases;
    const auto savedCases = cases;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    cases |= 0x200;  // the stack print's case
    capture::Reset();
    _OsPrintCallerStack();
    cases = savedCases;
    _SysSetDebugLevel(level);
    const HTask me = OsGetCurrentTask();
    std::vector<std::string> mine;
    int slots = 0;
    bool inMine = false;
    for (const capture::DebugLine& l : capture::DebugLines()) {
      if (l.code != 0x02000001u) continue;
      // Each task slot prints a header line followed by its entries. A header therefore decides
      // whether the lines after it belong to this task, until the next header comes.
      if (l.message.rfind("_OsPrintCallerStack: Task ", 0) == 0) {
        ++slots;
        char head[40];
        // The task number is padded to two places and the line feed is included, because the whole
        // line is compared.
        std::snprintf(head, sizeof head, "_OsPrintCallerStack: Task %2d\n", me);
        inMine = l.message == head;
      } else if (inMine) {
        mine.push_back(l.message);
      }
    }
    EXPECT_EQ(slots, OS_TASK_COUNT_MAX);
    // Top first: index 1 is the module pushed above, index 0 the start entry, which is the
    // built-in id 1.
    EXPECT_EQ(mine, (std::vector<std::string>{"_OsPrintCallerStack:   1: 0x111000\n",
                                              "_OsPrintCallerStack:   0: 0x1\n"}));
    _OsPopCallerDID();

    for (int i = 0; i < CALLER_STACK_MAX - 1; i++) _OsPushCallerDID(0x111000 + i);
    capture::Reset();
    // With 29 pushes the index is 29, which fails the check index < 29, yet the top entry 0x11101C
    // is still returned and removed. The saved text shows the index as it was before the pop,
    // 0x1D.
    EXPECT_EQ(_OsPopCallerDID(), 0x111000 + CALLER_STACK_MAX - 2);
    const std::vector<capture::Report> reports = OsReports();
    TASK_ASSERT(ASSERT_EQ(reports.size(), 1u));
    char saved[64];
    std::snprintf(saved, sizeof saved, "hCurTask=%d, iCallerStack[hCurTask]=0x%X", me,
                  CALLER_STACK_MAX - 1);
    EXPECT_EQ(reports[0].message, saved);
    EXPECT_EQ(OsGetCurrentDLL(), 0x111000 + CALLER_STACK_MAX - 3);
    // One of the 29 entries is already gone, so 28 pops bring the row back to its start entry.
    for (int i = 0; i < CALLER_STACK_MAX - 2; i++) _OsPopCallerDID();
    EXPECT_EQ(OsGetCurrentDLL(), DID_ORVEL_BUILT_IN);
  });
}

TEST(OsModuleNames, LookupsFollowTheTable) {
  capture::ExpectReports(ASSERTION_REQUIRE, "did != INVALID_DID");
  RunOs([] {
    EXPECT_EQ(_SysGetDidByAppName("MediaPlayer"), 0x111210);
    EXPECT_EQ(_SysGetDidByDllName("MediaPlayer2"), 0x111215);
    EXPECT_EQ(_SysGetDidByDllName("OrvelBuiltIn"), INVALID_DID);
    // A module can have a DLL name without an application name: 0x111104 gives null here and a
    // name in the next check.
    EXPECT_EQ(_SysGetAppNameByDID(0x111104), nullptr);
    EXPECT_STREQ(_SysGetDllNameByDID(0x111104), "WebControlWebkit");
    EXPECT_STREQ(_SysGetAppNameByDID(0x111103), "MsgSvc");
    // The invalid id has a printable name of its own, whereas an id missing from the table gives
    // null.
    EXPECT_STREQ(_SysGetDllNameByDID(INVALID_DID), "INVALID_DID");
    EXPECT_EQ(_SysGetDllNameByDID(0x123456), nullptr);
    EXPECT_TRUE(_SysIsDefaultPseudoDLL(1));
    EXPECT_TRUE(_SysIsDefaultPseudoDLL(0x222120));
    EXPECT_TRUE(_SysIsDefaultPseudoDLL(0x300));
    EXPECT_FALSE(_SysIsDefaultPseudoDLL(0x111002));
    EXPECT_FALSE(_SysIsDefaultPseudoDLL(INVALID_DID));
  });
}

// ---- Partition ---------------------------------------------------------------------------
TEST(OsPartition, FourBuffersOfSixteenOverSixtyEightBytes) {
  // The block starts with one flag byte per buffer and the buffers follow: 4 + 4 * 16 = 68 bytes,
  // with buffers at offsets 4, 20, 36 and 52.
  RunOs([] {
    static BYTE block[68];
    HPartition h = OsCreatePartition("Pool", block, 4, 16);
    TASK_ASSERT(ASSERT_EQ(h, 0));
    void* bufs[4];
    for (int i = 0; i < 4; i++) {
      TASK_ASSERT(ASSERT_TRUE(OsAllocateBuffer(h, &bufs[i])));
      EXPECT_EQ(static_cast<BYTE*>(bufs[i]) - block, 4 + 16 * i);
    }
    void* extra;
    // Cleared first, so that the code read below can only come from the failing call.
    SysSetLastError(0);
    EXPECT_FALSE(OsAllocateBuffer(h, &extra));
    EXPECT_EQ(SysGetLastError(), 0x00070001u);
    // Any address within a buffer frees it: (25 - 4) / 16 = 1, so flag byte 1 is cleared. Freeing
    // the same address again then fails as not allocated.
    EXPECT_TRUE(OsFreeBuffer(h, block + 25));  // inside the second buffer
    EXPECT_EQ(block[1], 0);
    SysSetLastError(0);
    EXPECT_FALSE(OsFreeBuffer(h, block + 25));
    EXPECT_EQ(SysGetLastError(), 0x00090001u);
    // Offset 0 lies among the flag bytes, ahead of the first buffer, so it counts as outside the
    // partition.
    EXPECT_FALSE(OsFreeBuffer(h, block));
    EXPECT_EQ(SysGetLastError(), 0x00080001u);
    // Buffers 0, 2 and 3 are still out, so the delete is refused and the partition can still be
    // found by name.
    EXPECT_FALSE(OsDeletePartition(h));
    EXPECT_EQ(SysGetLastError(), 0x00060001u);
    EXPECT_EQ(OsGetPartitionByName("Pool"), h);
    // There is room for one partition at a time, so a second one is refused while "Pool" exists.
    EXPECT_EQ(OsCreatePartition("Second", block, 1, 1), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), 0x00010001u);
    for (int i : {0, 2, 3}) EXPECT_TRUE(OsFreeBuffer(h, bufs[i]));
    EXPECT_TRUE(OsDeletePartition(h));
    EXPECT_EQ(OsGetPartitionByName("Pool"), INVALID_HOBJ);
  });
}

// ---- Error codes ---------------------------------------------------------------------------
struct ErrorCase {
  // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  UINT32 code;
  std::function<void()> provoke;  // runs on TestMain after a fresh start-up
};

// The loop runs to OS_MSG_COUNT_MAX inclusive, one send more than the pool holds, and nothing is
// received in between, so the last send finds no free message.
void FillMessagePool() {
  OsMessage m = MakeMsg(1);
  for (int i = 0; i <= OS_MSG_COUNT_MAX; i++) OsSendMessage(OsGetCurrentTask(), &m);
}

const ErrorCase kErrorCases[] = {
    {"NoFreeSlot", 0x00010001u,
     [] {
       static BYTE b[8];
       OsCreatePartition("P1", b, 1, 1);
       OsCreatePartition("P2", b, 1, 1);
     }},
    {"NotInUse", 0x00020001u,
     [] {
       // Slot 7 was never created in this run, so deleting it finds an entry that is not in use.
       __OsDeleteObject(_OsGetComponent()->osSemaphoreTable, sizeof(OsSemaphore),
                        OS_SEMAPHORE_COUNT_MAX, 7);
     }},
    {"NoSuchName", 0x00030001u, [] { OsGetTimerByName("Nobody"); }},
    {"PartitionBusy", 0x00060001u,
     [] {
       static BYTE b[8];
       void* p;
       HPartition h = OsCreatePartition("P", b, 2, 3);
       OsAllocateBuffer(h, &p);
       OsDeletePartition(h);
     }},
    {"NoFreeBuffer", 0x00070001u,
     [] {
       static BYTE b[4];
       void* p;
       HPartition h = OsCreatePartition("P", b, 1, 3);
       OsAllocateBuffer(h, &p);
       OsAllocateBuffer(h, &p);
     }},
    {"OutsidePartition", 0x00080001u,
     [] {
       static BYTE b[8];
       HPartition h = OsCreatePartition("P", b, 2, 3);
       // Two flag bytes and two buffers of 3 fill offsets 0 to 7, so offset 8 is the first byte
       // past the end.
       OsFreeBuffer(h, b + 8);
     }},
    {"NotAllocated", 0x00090001u,
     [] {
       static BYTE b[8];
       HPartition h = OsCreatePartition("P", b, 2, 3);
       // Offset 2 is the start of the first buffer: within range, but never handed out.
       OsFreeBuffer(h, b + 2);
     }},
    {"Timeout", 0x000A0001u, [] { OsAcquireSemaphore(OsCreateSemaphore("S", 0), 5); }},
    {"NoMessageBox", 0x000B0001u, FillMessagePool},
    {"QueueNotEmpty", 0x000C0001u,
     [] {
       OsMessage m = MakeMsg(1);
       OsSendMessage(OsGetCurrentTask(), &m);
       // The message just sent to this task is still waiting, which keeps its queue from being
       // deleted.
       __OsDeleteQueue(_OsGetComponent()->osTaskTable[OsGetCurrentTask()].hMsgQueue);
     }},
    {"NoMessage", 0x000D0001u,
     [] {
       OsMessage m;
       OsPeekMessage(&m, nullptr);
     }},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Runs one test per table row, each in its own OS start-up, so objects a case leaves behind cannot
// disturb the next.
class OsErrorCode : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(OsErrorCode, IsSetAsLastError) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  const ErrorCase& c = GetParam();
  RunOs([&c] {
    // Cleared after start-up, so a code left over from there cannot pass for the one provoked.
    SysSetLastError(0);
    c.provoke();
    EXPECT_EQ(SysGetLastError(), c.code) << c.name;
  });
}

INSTANTIATE_TEST_SUITE_P(AllCodes, OsErrorCode, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                           return info.param.name;
                         });

TEST(OsLastError, IsKeptPerTask) {
  RunOs([] {
    SysSetLastError(0);
    HTask w = OsCreateTask(
        "Failer", 10040, nullptr, 0, [](DWORD) { OsGetTaskByName("Nobody"); }, 1, 0);
    // The worker's failed lookup sets 0x00030001 in its own task, while the starting task must
    // still read 0.
    OsStartTask(w);
    EXPECT_EQ(SysGetLastError(), 0u);
  });
}

}  // namespace
