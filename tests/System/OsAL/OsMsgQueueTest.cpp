// Tests of message queues and signals: order of normal and urgent messages,
// the shared pool of 500 boxes, receive time-outs in virtual time, waiting
// for a chosen message, peeks, removal, queue deletion, the message signal
// after a queue drains, and task signals.
#include "OsALInternal.h"
#include "OsTestEnv.h"
#include "SysTestHooks.h"

namespace {

TEST(OsMsgQueue, UrgentMessageComesOutFirst) {
  RunOs([] {
    HTask me = OsGetCurrentTask();
    OsMessage a = MakeMsg(1, 'A'), b = MakeMsg(1, 'B'), c = MakeMsg(1, 'C'), u = MakeMsg(1, 'U');
    EXPECT_TRUE(OsSendMessage(me, &a));
    EXPECT_TRUE(OsSendMessage(me, &b));
    EXPECT_TRUE(OsSendMessage(me, &c));
    EXPECT_TRUE(OsSendUrgentMessage(me, &u));
    std::string order;
    OsMessage m;
    UINT remaining = 99;
    while (OsReceiveMessage(0, &m, &remaining)) order += (char)MsgValue(m);
    EXPECT_EQ(order, "UABC");
    EXPECT_EQ(remaining, 0u);
  });
}

TEST(OsMsgQueue, FiveHundredFirstMessageIsRefusedUntilOneIsTaken) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  RunOs([] {
    HTask me = OsGetCurrentTask();
    OsMessage m = MakeMsg(2);
    for (int i = 0; i < OS_MSG_COUNT_MAX; i++) TASK_ASSERT(ASSERT_TRUE(OsSendMessage(me, &m)));
    SysSetLastError(0);
    EXPECT_FALSE(OsSendMessage(me, &m));
    EXPECT_EQ(SysGetLastError(), 0x000B0001u);
    EXPECT_TRUE(OsReported("NEVER_GET_HERE"));
    OsMessage out;
    EXPECT_TRUE(OsReceiveMessage(0, &out, nullptr));
    EXPECT_TRUE(OsSendMessage(me, &m));
  });
}

TEST(OsMsgQueue, ReceiveOnEmptyQueueTimesOutInVirtualTime) {
  RunOs([] {
    OsMessage m;
    SysSetLastError(0);
    EXPECT_FALSE(OsReceiveMessage(0, &m, nullptr));
    EXPECT_EQ(SysGetLastError(), 0x000D0001u);
    KnTick start = KnGetTicks();
    EXPECT_FALSE(OsReceiveMessage(100, &m, nullptr));
    EXPECT_EQ(SysGetLastError(), 0x000A0001u);
    EXPECT_EQ(KnGetTicks() - start, 100u);
  });
}

// Without the fix, the message bit set by a send while the task sat on the
// waiting list survived the drain, so the next receive returned FALSE at
// once with no last error.
TEST(OsMsgQueue, DrainedQueueLeavesNoStaleMessageSignal) {
  RunOs([] {
    HTask me = OsGetCurrentTask();
    OsMessage m;
    EXPECT_FALSE(OsReceiveMessage(0, &m, nullptr));  // empty: joins the waiting list
    OsMessage a = MakeMsg(1, 'A'), b = MakeMsg(1, 'B');
    OsSendMessage(me, &a);  // raises the message bit
    OsSendMessage(me, &b);
    EXPECT_TRUE(OsReceiveMessage(0, &m, nullptr));
    EXPECT_TRUE(OsReceiveMessage(0, &m, nullptr));  // drains the queue
    SysSetLastError(0);
    KnTick start = KnGetTicks();
    EXPECT_FALSE(OsReceiveMessage(100, &m, nullptr));
    EXPECT_EQ(SysGetLastError(), 0x000A0001u);
    EXPECT_EQ(KnGetTicks() - start, 100u);
  });
}

HTask gReceiver;
std::vector<UINT32> gReceived;
void ReceiverEntry(DWORD) {
  OsMessage m;
  for (int i = 0; i < 2; i++) {
    if (OsReceiveMessage(OS_WAIT_FOREVER, &m, nullptr)) gReceived.push_back(MsgValue(m));
  }
}

TEST(OsMsgQueue, SendWakesTaskWaitingOnItsQueue) {
  RunOs([] {
    gReceiver = OsCreateTask("Receiver", 10040, nullptr, 0, ReceiverEntry, 1, 0);
    OsStartTask(gReceiver);  // runs until it waits
    EXPECT_TRUE(gReceived.empty());
    OsMessage m1 = MakeMsg(1, 11), m2 = MakeMsg(1, 22);
    OsSendMessage(gReceiver, &m1);  // the receiver runs at once (higher priority)
    EXPECT_EQ(gReceived.size(), 1u);
    OsSendMessage(gReceiver, &m2);
    EXPECT_EQ(gReceived, (std::vector<UINT32>{11, 22}));
  });
}

int AcceptType7(const BYTE* p) {
  UINT16 t;
  memcpy(&t, p, sizeof(t));
  return t == 7 ? 1 : 0;
}

// A receiver that is already waiting when a message is queued finds it
// signalled, even when the sender loses the processor between queueing the
// message and returning: here each one's debug line makes it sleep (as a
// debug line waiting for the debug file would), the receiver inside its
// zero-timeout poll and the sender inside its send.
HTask gPoller;
BOOL gPolled;
UINT32 gPolledValue;

void SleepInsideQueueCalls(const SysDebugLineInfo* info) {
  if (std::strncmp(info->message, "OemOsWaitEvent: Before wait", 27) == 0 &&
      OsGetCurrentTask() == gPoller)
    OsSleep(5);
  else if (std::strncmp(info->message, "__OsPutMessage", 14) == 0)
    OsSleep(20);
}

void PollerEntry(DWORD) {
  OsMessage m;
  gPolled = OsReceiveMessage(0, &m, nullptr);
  if (gPolled) gPolledValue = MsgValue(m);
}

TEST(OsMsgQueue, MessageQueuedWhileTheReceiverPollsIsFoundSignalled) {
  RunOs([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[OS_DBG_QUEUE & 0x3FF].debugCases = -1;
    _SysSetDebugLineObserver(SleepInsideQueueCalls);
    gPoller = OsCreateTask("Poller", 10040, nullptr, 0, PollerEntry, 1, 0);
    OsStartTask(gPoller);  // runs into its poll and sleeps there
    OsMessage m = MakeMsg(1, 77);
    EXPECT_TRUE(OsSendMessage(gPoller, &m));  // sleeps inside; the poll ends meanwhile
    _SysSetDebugLineObserver(nullptr);
    EXPECT_TRUE(gPolled);
    EXPECT_EQ(gPolledValue, 77u);
  });
}

TEST(OsMsgQueue, WaitMessageTakesFirstAcceptedAndKeepsOthersInOrder) {
  RunOs([] {
    HTask me = OsGetCurrentTask();
    OsMessage x = MakeMsg(3, 1), y = MakeMsg(7, 2), z = MakeMsg(7, 3), w = MakeMsg(4, 4);
    OsSendMessage(me, &x);
    OsSendMessage(me, &y);
    OsSendMessage(me, &z);
    OsSendMessage(me, &w);
    OsMessage m;
    EXPECT_TRUE(OsWaitMessage(AcceptType7, &m));
    EXPECT_EQ(MsgValue(m), 2u);
    std::vector<UINT32> rest;
    while (OsReceiveMessage(0, &m, nullptr)) rest.push_back(MsgValue(m));
    EXPECT_EQ(rest, (std::vector<UINT32>{1, 3, 4}));
  });
}

// A matching message sent by an interrupt that falls due during the scan
// (it runs as the scan unmasks) still wakes the waiting task.
HTask gScanner = INVALID_HOBJ;
void SendType7(void*) {
  OsMessage m = MakeMsg(7, 70);
  OsSendMessage(gScanner, &m);
}
int AcceptType7AfterRaisingAnInterrupt(const BYTE* p) {
  static bool raised = false;
  if (!raised) {
    raised = true;
    KnInject(KnGetTicks(), SendType7, nullptr);
  }
  return AcceptType7(p);
}

TEST(OsMsgQueue, WaitMessageWakesForAMatchSentJustAfterItsScan) {
  RunOs([] {
    gScanner = OsGetCurrentTask();
    OsMessage other = MakeMsg(3, 1);
    OsSendMessage(gScanner, &other);  // the queue is not empty: the task is on no waiting list
    OsMessage m;
    EXPECT_TRUE(OsWaitMessage(AcceptType7AfterRaisingAnInterrupt, &m));
    EXPECT_EQ(MsgValue(m), 70u);
    EXPECT_TRUE(OsReceiveMessage(0, &m, nullptr));
    EXPECT_EQ(MsgValue(m), 1u);
  });
}

void SendNonMatching(void* arg) {
  OsMessage m = MakeMsg(9);
  OsSendMessage(*static_cast<HTask*>(arg), &m);
}

TEST(OsMsgQueue, WaitMessageGivesUpAtFirstWakeAfterTwentySeconds) {
  KnConfig cfg;
  cfg.startTick = 0xFFFFFFFFu - 5000;  // the wait crosses the tick counter's wrap
  RunOs(
      [] {
        static HTask me = OsGetCurrentTask();
        KnTick start = KnGetTicks();
        KnInject(start + 1000, SendNonMatching, &me);   // before 20 s: wait goes on
        KnInject(start + 21000, SendNonMatching, &me);  // after 20 s: gives up
        OsMessage m;
        EXPECT_FALSE(OsWaitMessage(AcceptType7, &m));
        EXPECT_EQ(KnGetTicks() - start, 21000u);
      },
      nullptr, cfg);
}

// A wait the kernel refuses (here: with interrupts masked) was once retried
// for ever without time passing; the call gives up after the first, with
// the report. The fault hook ends the run should it be retried.
int gRefusedWaits = 0;
void CountRefusedWait(const char* /*text*/) {
  if (++gRefusedWaits > 3) KnStop(KN_STOP_FAULT, "OsWaitMessage retried a refused wait");
}

TEST(OsMsgQueue, WaitMessageGivesUpWhenTheKernelRefusesTheWait) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  RunOs([] {
    KnSetFaultHook(CountRefusedWait);
    OsMessage m;
    const int mask = KnDisableInterrupts();
    const BOOL got = OsWaitMessage(AcceptType7, &m);
    KnRestoreInterrupts(mask);
    KnSetFaultHook(nullptr);
    EXPECT_FALSE(got);
    EXPECT_EQ(gRefusedWaits, 1);
    EXPECT_TRUE(OsReported("NEVER_GET_HERE"));
  });
}

TEST(OsMsgQueue, PeekAndDeleteByPosition) {
  RunOs([] {
    HTask me = OsGetCurrentTask();
    OsMessage m;
    UINT count = 99;
    SysSetLastError(0);
    EXPECT_FALSE(OsPeekMessage(&m, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(SysGetLastError(), 0x000D0001u);
    OsMessage a = MakeMsg(1, 1), b = MakeMsg(1, 2);
    OsSendMessage(me, &a);
    OsSendMessage(me, &b);
    EXPECT_TRUE(OsPeekMessage(&m, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(MsgValue(m), 1u);
    EXPECT_TRUE(OsPeekMessageExByTask(me, &m, 1));
    EXPECT_EQ(MsgValue(m), 2u);
    SysSetLastError(0);
    EXPECT_FALSE(OsPeekMessageExByTask(me, &m, 2));
    EXPECT_EQ(SysGetLastError(), 0x000D0001u);
    EXPECT_TRUE(OsDeleteMessage(&m, 1));
    EXPECT_EQ(MsgValue(m), 2u);
    EXPECT_FALSE(OsDeleteMessage(&m, 1));
    EXPECT_TRUE(OsReceiveMessage(0, &m, nullptr));
    EXPECT_EQ(MsgValue(m), 1u);
  });
}

TEST(OsMsgQueue, DeletingQueueWithMessagesDiscardsThemAndFreesBoxes) {
  RunOs([] {
    HTask me = OsGetCurrentTask();
    HMsgQueue q = _OsGetComponent()->osTaskTable[me].hMsgQueue;
    OsMessage m = MakeMsg(1);
    OsSendMessage(me, &m);
    OsSendMessage(me, &m);
    SysSetLastError(0);
    EXPECT_TRUE(__OsDeleteQueue(q));
    EXPECT_EQ(SysGetLastError(), 0x000C0001u);
    EXPECT_FALSE(__OsVerifyMsgQueue(q));
    // The boxes went back to the pool: 500 messages fit elsewhere again.
    HTask other = OsCreateTask(
        "Other", 10040, nullptr, 0, [](DWORD) {}, 1, 0);
    for (int i = 0; i < OS_MSG_COUNT_MAX; i++) TASK_ASSERT(ASSERT_TRUE(OsSendMessage(other, &m)));
  });
}

TEST(OsMsgQueue, SendToInvalidTaskIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "__OsVerifyTask(hTask) && pMsg != NULL");
  RunOs([] {
    OsMessage m = MakeMsg(1);
    EXPECT_FALSE(OsSendMessage(INVALID_HOBJ, &m));
    EXPECT_FALSE(OsSendMessage(49, &m));
    EXPECT_FALSE(OsSendMessage(OsGetCurrentTask(), nullptr));
  });
}

// ---- Signals ------------------------------------------------------------------------
HTask gSignalTarget;
std::vector<UINT32> gSignalsSeen;
void SignalWaiterEntry(DWORD) {
  gSignalsSeen.push_back(OsWaitSignal(0x3, OS_WAIT_FOREVER));
  gSignalsSeen.push_back(OsWaitSignal(0x3, 50));
}

TEST(OsSignal, WaitReturnsSetBitsOnceAndTimesOut) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  RunOs([] {
    HTask me = OsGetCurrentTask();
    EXPECT_EQ(OsSetSignal(me, 0x2), 0u);
    EXPECT_EQ(OsWaitSignal(0x3, 0), 0x2u);  // already set: at once
    SysSetLastError(0);
    EXPECT_EQ(OsWaitSignal(0x3, 10), 0u);  // consumed: the second call waits
    EXPECT_EQ(SysGetLastError(), 0x000A0001u);

    gSignalTarget = OsCreateTask("SigWaiter", 10040, nullptr, 0, SignalWaiterEntry, 1, 0);
    OsStartTask(gSignalTarget);
    EXPECT_TRUE(gSignalsSeen.empty());
    EXPECT_EQ(OsSetSignal(gSignalTarget, 0x1 | 0x10), 0u);  // wakes it once
    KnSleep(100);
    EXPECT_EQ(gSignalsSeen, (std::vector<UINT32>{0x1, 0}));
    EXPECT_EQ(OsGetSignal(gSignalTarget), 0x10u);  // bits not waited for stay set
    EXPECT_EQ(OsClearSignal(gSignalTarget, 0x10), 0x10u);
    EXPECT_EQ(OsGetSignal(gSignalTarget), 0u);
    EXPECT_EQ(OsSetSignal(INVALID_HOBJ, 1), 0u);
    EXPECT_TRUE(OsReported("FALSE"));
  });
}

}  // namespace
