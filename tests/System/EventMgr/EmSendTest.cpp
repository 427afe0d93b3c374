// Sending, queues and the main loop: fan-out to every handler and to main
// handlers, local events overtaking queued ones, the life of a task's local
// queues, tasks without local queues, the main loop and its power-off skip.
#include <cstring>

#include "EmTestSupport.h"

using namespace emtest;

namespace {

// Follows events from the sender through a task's local queues or message queue to the handler or
// main loop. Each test runs inside RunInKernel: it boots the platform first, then spawns tasks
// that create recording handlers and send, drain or serve events. Results land in variables
// outside the kernel lambda, so most checks can run after the kernel has stopped. The recorders
// are static because a handler keeps only a pointer to its state, which must outlive the task
// body.
constexpr int kMid = 10050;
constexpr int kHigh = 10060;

// The task's body ends here; the task goes on serving its events.
[[noreturn]] void ServeForever() {
  // Has to come before the loop: the function is [[noreturn]], so nothing placed after WmMainLoop
  // may count on being reached.
  harness::EndBody();
  WmMainLoop();
}

TEST(EmSend, BroadcastToAllHandlersMakesOneCopyPerLiveHandler) {
  static Recorder r1, r2, r3;
  HEventHandler h1 = 0, h2 = 0, h3 = 0;
  WmEvent sent;
  BOOL ok = FALSE;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("TaskA", kMid, [&] {
      h1 = CreateRecorder("H1", &r1);
      h2 = CreateRecorder("H2", &r2);
      ServeForever();
    });
    SpawnTask("TaskB", kMid, [&] {
      h3 = CreateRecorder("H3", &r3);
      ServeForever();
    });
    // Sent from outside any platform task, as a baseband task would.
    sent = MakeNotify(ALL_EVENT_HANDLERS, 7);
    ok = WmSendEvent(&sent);
  });
  EXPECT_TRUE(ok);
  // The sender's event keeps its broadcast address; only the delivered copies carry a real handle.
  EXPECT_EQ((UINT32)sent.any.hDestEventHandler, ALL_EVENT_HANDLERS);
  auto c1 = r1.OfType(EV_NOTIFY), c2 = r2.OfType(EV_NOTIFY), c3 = r3.OfType(EV_NOTIFY);
  ASSERT_EQ(c1.size(), 1u);
  ASSERT_EQ(c2.size(), 1u);
  ASSERT_EQ(c3.size(), 1u);
  EXPECT_EQ(c1[0].any.hDestEventHandler, h1);
  EXPECT_EQ(c2[0].any.hDestEventHandler, h2);
  EXPECT_EQ(c3[0].any.hDestEventHandler, h3);
  // The ids are compared pairwise because each copy needs an id of its own, not one shared by the
  // whole broadcast.
  EXPECT_NE(c1[0].any.id, c2[0].any.id);
  EXPECT_NE(c2[0].any.id, c3[0].any.id);
  EXPECT_NE(c1[0].any.id, c3[0].any.id);
  // Only the first copy of a notify from outside the platform is recorded.
  EXPECT_EQ(c1[0].notify.bRecord + c2[0].notify.bRecord + c3[0].notify.bRecord, 1);
}

TEST(EmSend, BroadcastToMainHandlersReachesOnlyEachGroupsMain) {
  static Recorder mainA, memberA, mainB;
  static WmEventHandler descA = {"MainA", nullptr, nullptr};
  static WmEventHandler descB = {"MainB", nullptr, nullptr};
  // The first two descriptors name handlers created below. No task creates this one, so its group
  // has no main handler when the broadcast goes out, and the send must still return TRUE.
  static WmEventHandler descGone = {"NoSuchHandler", nullptr, nullptr};
  BOOL ok = FALSE;
  WmEvent sent;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("TaskA", kMid, [&] {
      HEHGroup ga = WmCreateEHGroup("GroupA", &descA);
      HEHGroup gb = WmCreateEHGroup("GroupB", &descB);
      WmCreateEHGroup("GroupGone", &descGone);
      CreateRecorder("MainA", &mainA, ga);
      CreateRecorder("MemberA", &memberA, ga);
      CreateRecorder("MainB", &mainB, gb);
      ServeForever();
    });
    sent = MakeNotify(ALL_MAIN_EVENT_HANDLERS, 5, 1);
    ok = WmSendEvent(&sent);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ((UINT32)sent.any.hDestEventHandler, ALL_MAIN_EVENT_HANDLERS);
  EXPECT_EQ(mainA.OfType(EV_NOTIFY).size(), 1u);
  EXPECT_EQ(mainB.OfType(EV_NOTIFY).size(), 1u);
  EXPECT_TRUE(memberA.OfType(EV_NOTIFY).empty());
}

TEST(EmSend, NotifyToOwnTaskOvertakesEventQueuedFromAnotherTask) {
  static Recorder rec;
  std::vector<UINT16> order;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Receiver", kMid, [&] {
      HEventHandler h = CreateRecorder("Target", &rec);
      // A higher-priority task queues its event first...
      SpawnTask("Other", kHigh, [h] {
        // Sent at once because kHigh (10060) outranks kMid (10050), so notify 1 is already waiting
        // when the receiver sends notify 2.
        WmEvent e = MakeNotify(h, 1);
        WmSendEvent(&e);
      });
      // ...then the receiver notifies its own handler.
      WmEvent own = MakeNotify(h, 2);
      WmSendEvent(&own);
      // Events are only received here, not processed, so their order is read from nType. A wait of
      // 0 ends the loop once nothing is left.
      WmEvent ev;
      while (WmReceiveEvent(0, &ev, nullptr)) order.push_back(ev.notify.nType);
    });
  });
  EXPECT_EQ(order, (std::vector<UINT16>{2, 1}));
}

TEST(EmSend, KeyEventToOwnTaskGoesThroughTheMessageQueue) {
  static Recorder rec;
  // Starts at a value the test cannot accept, so a task body that never ran would fail the check
  // for 0.
  UINT localCount = 99;
  UINT msgCount = 0;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kMid, [&] {
      HEventHandler h = CreateRecorder("Keys", &rec);
      WmEvent k = MakeKey(h, 49);
      EXPECT_TRUE(WmSendEvent(&k));
      // The task's row holds the handle that indexes the queue table. This lookup is valid only
      // while the task owns a handler with queues; otherwise the row holds INVALID_HOBJ.
      localCount = eventMgr.evQueueTable[eventMgr.hEventQueue[OsGetCurrentTask()][EM_QUEUE_PRIO_H]]
                       .eventCount;
      OsMessage m;
      OsPeekMessage(&m, &msgCount);
    });
  });
  EXPECT_EQ(localCount, 0u);
  EXPECT_EQ(msgCount, 1u);
}

TEST(EmSend, SendFromTaskWithoutHandlerAndBadDestinations) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "__WmVerifyEventHandlerRange(pEvent->any.hDestEventHandler)");
  static Recorder rec;
  BOOL toZero = TRUE, outOfRange = TRUE, fromPlain = FALSE;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kMid, [&] {
      HEventHandler h = CreateRecorder("Target", &rec);
      SpawnTask("NoHandler", kHigh, [&, h] {
        EXPECT_EQ(WmGetCurrentEventHandler(), INVALID_HOBJ);
        WmEvent e = MakeNotify(h, 9);
        fromPlain = WmSendEvent(&e);
        WmEvent zero = MakeNotify(0, 9);
        // The report policy is still unchanged here: handle 0 must be refused with FALSE alone.
        // The single REQUIRE counted at the end belongs to handle 150.
        toZero = WmSendEvent(&zero);
        // Needed before the out-of-range send, so that the REQUIRE returns to the caller and the
        // result can be stored.
        capture::SetReportPolicy(capture::ReportPolicy::Return);
        WmEvent bad = MakeNotify(150, 9);
        outOfRange = WmSendEvent(&bad);
      });
      DrainEvents();
    });
  });
  EXPECT_TRUE(fromPlain);
  ASSERT_EQ(rec.OfType(EV_NOTIFY).size(), 1u);
  EXPECT_FALSE(rec.OfType(EV_NOTIFY)[0].notify.bRecord);  // from a platform task
  EXPECT_FALSE(toZero);
  EXPECT_FALSE(outOfRange);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
}

TEST(EmSend, UrgentSendIsRefusedAndIdsWrap) {
  capture::ExpectReports(ASSERTION_REQUIRE, "!bUrgent");
  BOOL urgent = TRUE;
  // Each start value differs from the expected one, so an id that was never fetched cannot pass.
  UINT16 a = 0, b = 1, c = 0;
  RunInKernel([&] {
    BootPlatform();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    WmEvent e = MakeNotify(1, 0);
    urgent = WmSendUrgentEvent(&e);
    // The counter is handed out before it advances: from 0xFFFF the three calls give 0xFFFF, 0 and
    // 1. Id 0 is not skipped.
    eventMgr.nextEventID = 0xFFFF;
    a = WmGetNextEventID();
    b = WmGetNextEventID();
    c = WmGetNextEventID();
  });
  EXPECT_FALSE(urgent);
  EXPECT_EQ(a, 0xFFFF);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
}

TEST(EmQueues, LastHandlerDestroyedDropsTheTasksQueuesAndANewOneMakesNew) {
  HObj before[3], between[3], after[3];
  int usedBetween = -1;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kMid, [&] {
      static Recorder r1, r2, r3;
      HTask t = OsGetCurrentTask();
      HEventHandler a = CreateRecorder("A", &r1);
      HEventHandler b = CreateRecorder("B", &r2);
      // Copies the task's whole row, one queue handle per priority; the array must stay as long as
      // the row.
      memcpy(before, eventMgr.hEventQueue[t], sizeof(before));
      WmDeleteEventHandler(a);
      EXPECT_NE(eventMgr.hEventQueue[t][EM_QUEUE_PRIO_H], INVALID_HOBJ);  // b is still there
      WmDeleteEventHandler(b);
      memcpy(between, eventMgr.hEventQueue[t], sizeof(between));
      // Leaves -1 only when the count is really taken. Counting the whole table works because no
      // other task in this test owns a handler.
      usedBetween = 0;
      for (const WmEventQueue& q : eventMgr.evQueueTable) usedBetween += q.obj.bUsed ? 1 : 0;
      CreateRecorder("C", &r3);
      memcpy(after, eventMgr.hEventQueue[t], sizeof(after));
    });
  });
  for (int p = 0; p < 3; ++p) {
    EXPECT_NE(before[p], INVALID_HOBJ);
    EXPECT_EQ(between[p], INVALID_HOBJ);
    // Asks only that a queue exists again, not that its handle differs from the earlier one.
    EXPECT_NE(after[p], INVALID_HOBJ);
  }
  EXPECT_EQ(usedBetween, 0);
}

// A handler destroyed synchronously from another task: the queues that go
// are those of the destroyed handler's task, not the caller's.
TEST(EmQueues, DestroyFromAnotherTaskDropsTheOwnersQueues) {
  HObj ownerRow[3], callerRow[3];
  RunInKernel([&] {
    BootPlatform();
    static Recorder ownerRec, callerRec;
    HEventHandler hOwner = INVALID_HOBJ;
    HTask tOwner = SpawnTask("Owner", kMid, [&] {
      hOwner = CreateRecorder("OwnerEH", &ownerRec);
      ServeForever();
    });
    SpawnTask("Caller", kMid, [&] {
      CreateRecorder("CallerEH", &callerRec);
      // Relies on the owner having stored hOwner already; it is spawned first, at the same
      // priority.
      EXPECT_TRUE(WmDeleteEventHandler(hOwner));
      memcpy(ownerRow, eventMgr.hEventQueue[tOwner], sizeof(ownerRow));
      memcpy(callerRow, eventMgr.hEventQueue[OsGetCurrentTask()], sizeof(callerRow));
    });
  });
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(ownerRow[p], INVALID_HOBJ);
    EXPECT_NE(callerRow[p], INVALID_HOBJ);
  }
}

// Fifteen queue objects serve five tasks; a sixth task with a handler gets
// none, and its own control and notify events travel through its message
// queue instead of being lost.
TEST(EmQueues, SixthTaskWithHandlersIsServedThroughItsMessageQueue) {
  capture::ExpectReports(ASSERTION_CHECK,
                         "(pSelf->hEventQueue[hTask][EM_QUEUE_PRIO_H] = "
                         "__WmCreateQueueInternal(hTask, EM_QUEUE_PRIO_H)) != INVALID_HOBJ");
  std::vector<UINT16> sixthSaw;
  // Zero is not INVALID_HOBJ, so a row that was never copied fails the check.
  HObj sixthRow[3] = {0, 0, 0};
  RunInKernel([&] {
    BootPlatform();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    static Recorder recs[6];
    for (int i = 0; i < 5; ++i) {
      char name[8];
      snprintf(name, sizeof(name), "T%d", i);
      // The index is captured by value because each task needs its own recorder, whatever the loop
      // variable holds later.
      SpawnTask(name, kMid, [i] { CreateRecorder("EH", &recs[i]); });
    }
    SpawnTask("Sixth", kMid, [&] {
      HEventHandler h = CreateRecorder("Sixth", &recs[5]);
      memcpy(sixthRow, eventMgr.hEventQueue[OsGetCurrentTask()], sizeof(sixthRow));
      WmEvent e = MakeNotify(h, 42);
      EXPECT_TRUE(WmSendEvent(&e));
      DrainEvents();
      for (const WmEvent& ev : recs[5].events) sixthSaw.push_back(ev.any.type);
    });
  });
  for (int p = 0; p < 3; ++p) EXPECT_EQ(sixthRow[p], INVALID_HOBJ);
  // Three queues are missing but there is one report: the failure shows at the high-priority queue
  // and is not repeated for the other two.
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_CHECK).size(), 1u);
  EXPECT_EQ(sixthSaw, (std::vector<UINT16>{EV_CREATE, EV_START, EV_NOTIFY}));
}

struct LoopLog {
  std::vector<std::string> lines;
};
// Shared by the broker and the handler, so the lines stand in the order of the calls.
LoopLog g_loopLog;

BOOL LogBroker(WmEvent* pEvent, BOOL*, BOOL*) {
  // Logs the decimal type: EV_NOTIFY is 0x214, which gives "B532". Both output flags are left
  // untouched, and the event still goes on to the handler.
  g_loopLog.lines.push_back(std::string("B").append(std::to_string(pEvent->any.type)));
  return TRUE;
}

TEST(EmMainLoop, ProcessesEventsWithBrokersFirstUntilPowerOff) {
  static Recorder rec;
  KnStopReason reason = KN_STOP_NONE;
  reason = RunInKernel(KN_STOP_POWER_OFF, [&] {
    BootPlatform();
    HEventHandler h = INVALID_HOBJ;
    SpawnTask("Orvel", 10061, [&] {
      h = CreateRecorder("Main", &rec);
      // Set after creation, so EV_CREATE and EV_START leave no "M" line in the log.
      rec.onEvent = [](WmEvent* e) {
        g_loopLog.lines.push_back(std::string("M").append(std::to_string(e->any.type)));
        return TRUE;
      };
      WmSetEventBroker(EBP_TAPI, LogBroker);
      WmMainLoop();
    });
    for (UINT16 type : {EV_NOTIFY, EV_KEY_PRESSED, EV_DRAW}) {
      WmEvent e = MakeNotify(h, 1);
      // Only the type is replaced; the rest keeps the notify layout, which is enough because the
      // log reads nothing but the type.
      e.any.type = type;
      WmSendEvent(&e);
    }
    // Must follow the three sends and precede the late one. If the loop still processed that
    // event, a second "B532" and "M532" would end the log.
    SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_TERMINATED);
    WmEvent late = MakeNotify(h, 2);
    WmSendEvent(&late);
    KnStop(KN_STOP_POWER_OFF, "test power off");
  });
  EXPECT_EQ(reason, KN_STOP_POWER_OFF);
  std::vector<std::string> expected = {"B532", "M532", "B528", "M528", "B535", "M535"};
  EXPECT_EQ(g_loopLog.lines, expected);
}

TEST(EmCounters, QueuedCountsFollowDeliveryAndReceipt) {
  int afterSend = -1, afterReceive = -1, keysQueued = -1;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kMid, [&] {
      static Recorder rec;
      HEventHandler h = CreateRecorder("Counted", &rec);
      WmEvent a = MakeNotify(h, 1);
      WmEvent k = MakeKey(h, 1);
      k.any.type = EV_KEY_RELEASED;
      WmSendEvent(&a);
      WmSendEvent(&k);
      // Both events are still queued: 2 in all, of which 1 is a key event, so a key release counts
      // under EVQ_KEY too.
      afterSend = _WmGetQueuedEventCount(EVQ_ANY);
      keysQueued = _WmGetQueuedEventCount(EVQ_KEY);
      DrainEvents();
      afterReceive = _WmGetQueuedEventCount(EVQ_ANY);
    });
  });
  EXPECT_EQ(afterSend, 2);
  EXPECT_EQ(keysQueued, 1);
  EXPECT_EQ(afterReceive, 0);
}

}  // namespace
