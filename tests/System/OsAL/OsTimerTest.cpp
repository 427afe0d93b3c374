// Tests of hard, soft and bound timers: tick conversion, handles after
// start-up, delivery on the starting task (directly or through the
// timer-event callback), the soft-timer list driven by "SoftwareTimer",
// deletion checks, binding, and the tick counter's wrap.
#include "OsTestEnv.h"

namespace {

// Receives until `done` holds (each timer-only wake-up ends a receive with FALSE).
template <typename Pred>
void PumpUntil(Pred done, int maxRounds = 50) {
  // `done` is tested before each receive, so a condition that already holds costs no wait. After
  // `maxRounds` wake-ups the function returns whether or not it holds, and it reports nothing;
  // callers have to check the result themselves.
  OsMessage m;
  for (int i = 0; i < maxRounds && !done(); i++) OsReceiveMessage(OS_WAIT_FOREVER, &m, nullptr);
}

TEST(OsTimer, MillisecondsLoadTicksTimesOneThousandTwentyFourOverOneThousand) {
  capture::ExpectReports(ASSERTION_REQUIRE, "__OsVerifyTimer(hTimer) && timeout > 0");
  RunOs([] {
    HTimer h = OsCreateTimer("Conv");
    // Handles are slot indices into osTimerTable, so the first one handed out here is 4.
    EXPECT_EQ(h, 4);  // slots 0 to 3 are taken at start-up
    EXPECT_TRUE(OsStartTimer(h, 1000, nullptr, 0));
    // 1000 * 1024 / 1000 = 1024 ticks.
    EXPECT_EQ(KnTimerRemaining(_OsGetComponent()->osTimerTable[h].tmcb), 1024u);
    EXPECT_TRUE(OsStartTimer(h, 1, nullptr, 0));
    // 1 * 1024 / 1000 = 1.024, cut down to 1 tick. The start also replaces the 1024 ticks still
    // running from the first one.
    EXPECT_EQ(KnTimerRemaining(_OsGetComponent()->osTimerTable[h].tmcb), 1u);
    // A zero timeout is refused and provokes the report declared above.
    EXPECT_FALSE(OsStartTimer(h, 0, nullptr, 0));
  });
}

TEST(OsTimer, UserHandlesSkipReservedSlots) {
  RunOs([] {
    std::vector<HTimer> got;
    HTimer h;
    char name[16];
    // The comma expression formats a fresh name and then creates the timer with it, so `got` holds
    // the handles in the order they were given out until the first INVALID_HOBJ.
    for (int i = 0;
         (snprintf(name, sizeof(name), "U%d", i), h = OsCreateTimer(name)) != INVALID_HOBJ; i++)
      got.push_back(h);
    // After the four start-up slots, 10 and 13 are the only other ones passed over; from 14 on the
    // handles run without a gap to the end of the table.
    std::vector<HTimer> expect = {4, 5, 6, 7, 8, 9, 11, 12};
    for (int i = 14; i < OS_TIMER_COUNT_MAX; i++) expect.push_back(i);
    EXPECT_EQ(got, expect);
    // Left by the creation that found no free slot and ended the loop.
    EXPECT_EQ(SysGetLastError(), 0x00010001u);
  });
}

std::vector<std::pair<HTimer, KnTick>> gFired;
void RecordFire(HTimer h, ULONG param) {
  (void)param;
  gFired.push_back({h, KnGetTicks()});
}

TEST(OsTimer, ExpiryIsDeliveredOnTheStartingTaskDuringReceive) {
  RunOs([] {
    gFired.clear();
    HTimer h = OsCreateTimer("Deliver");
    KnTick start = KnGetTicks();
    EXPECT_TRUE(OsStartTimer(h, 100, RecordFire, 42));
    EXPECT_TRUE(OsIsTimerActive(h));
    OsMessage m;
    // Cleared first, so that the zero read after the receive tells a plain timer wake-up from a
    // receive that failed.
    SysSetLastError(0);
    EXPECT_FALSE(OsReceiveMessage(OS_WAIT_FOREVER, &m, nullptr));  // woken by the timer alone
    EXPECT_EQ(SysGetLastError(), 0u);
    TASK_ASSERT(ASSERT_EQ(gFired.size(), 1u));
    EXPECT_EQ(gFired[0].first, h);
    // 100 * 1024 / 1000 = 102.4, cut down to 102 ticks. Virtual time adds no jitter, so the
    // comparison can be exact.
    EXPECT_EQ(gFired[0].second - start, 102u);
    // The timer fires once; it stays inactive until it is started again.
    EXPECT_FALSE(OsIsTimerActive(h));
  });
}

TEST(OsTimer, CancelWithdrawsASignalledExpiry) {
  RunOs([] {
    gFired.clear();
    HTimer h = OsCreateTimer("Cancel");
    OsStartTimer(h, 10, RecordFire, 0);
    // The sleep outlasts the 10 ms timer, but callbacks run only while the task receives, so the
    // expiry stays pending and the cancel below still succeeds.
    KnSleep(50);  // expired, not yet delivered
    EXPECT_TRUE(OsCancelTimer(h));
    OsMessage m;
    // A finite wait: this receive would deliver a pending expiry if one were left, and otherwise
    // it has nothing to return but FALSE.
    EXPECT_FALSE(OsReceiveMessage(20, &m, nullptr));
    EXPECT_TRUE(gFired.empty());
    EXPECT_FALSE(OsCancelTimer(h));  // inactive
  });
}

struct TimerEvent {
  HTask task;
  HEventHandler handler;
  HTimer timer;
  ULONG param;
  UINT16 kind;
  UINT16 startCounter;
};
std::vector<TimerEvent> gEvents;
// Stores the event without calling the timer's own callback, so in this path RecordFire does not
// run.
void RecordTimerEvent(HTask t, HEventHandler eh, HTimer h, OsTimerCallback, DID, ULONG param,
                      UINT16 kind, UINT16 sc) {
  gEvents.push_back({t, eh, h, param, kind, sc});
}

TEST(OsTimer, TimerOwnedByAnEventHandlerGoesThroughTheCallbackWithItsStartCounter) {
  RunOs(
      [] {
        gEvents.clear();
        HTimer h = OsCreateTimer("Evt");
        // Written straight into the table, since a non-zero owner is what sends the expiry to the
        // timer-event callback. The 7 only has to be recognised again in the recorded event.
        _OsGetComponent()->osTimerTable[h].hOwnerEventHandler = 7;
        OsStartTimer(h, 10, RecordFire, 5);
        // Read after the start, because each start changes the counter; this value identifies this
        // one run of the timer.
        UINT16 first = _OsGetComponent()->osTimerTable[h].startCounter;
        PumpUntil([] { return !gEvents.empty(); });
        TASK_ASSERT(ASSERT_EQ(gEvents.size(), 1u));
        EXPECT_EQ(gEvents[0].handler, 7);
        EXPECT_EQ(gEvents[0].kind, TIMER_EXPIRE);
        EXPECT_EQ(gEvents[0].param, 5u);
        // The event carries the counter of the start that caused it, and that still matches the
        // table as nothing has restarted the timer since.
        EXPECT_TRUE(__OsIsVaildTimer(h, gEvents[0].startCounter));
        OsStartTimer(h, 10, RecordFire, 5);  // a restart makes the old expiry stale
        EXPECT_NE(_OsGetComponent()->osTimerTable[h].startCounter, first);
        EXPECT_FALSE(__OsIsVaildTimer(h, first));
      },
      RecordTimerEvent);
}

TEST(OsTimer, DeleteRefusesHandleZeroAndNamesBothPlacesOnSecondDelete) {
  // Two different checks are provoked: handle 0 fails the second expression, and deleting an
  // already deleted timer fails this one.
  capture::ExpectReports(ASSERTION_REQUIRE, "__OsVerifyTimer(hTimer)");
  capture::ExpectReports(ASSERTION_REQUIRE, "hTimer != INVALID_HOBJ && hTimer != 0");
  RunOs([] {
    EXPECT_FALSE(__OsDeleteTimer(0, "here.cpp", 1));
    EXPECT_TRUE(OsReported("hTimer != INVALID_HOBJ && hTimer != 0"));
    // The underlying functions are called directly with made-up file names and lines, so the
    // places expected in the message are known.
    HTimer h = __OsCreateTimer("Twice", "maker.cpp", 10);
    EXPECT_TRUE(__OsDeleteTimer(h, "first.cpp", 20));
    // Drops the report about handle 0, so the last report read below can only come from the second
    // delete.
    capture::Reset();
    EXPECT_FALSE(__OsDeleteTimer(h, "second.cpp", 30));
    TASK_ASSERT(ASSERT_FALSE(OsReports().empty()));
    const std::string msg = OsReports().back().message;
    EXPECT_NE(msg.find("maker.cpp:10"), std::string::npos);
    EXPECT_NE(msg.find("first.cpp:20"), std::string::npos);
    EXPECT_NE(msg.find("second.cpp"), std::string::npos);
  });
}

TEST(OsTimer, ResourcesRecordTheCurrentModuleAsOwner) {
  RunOs([] {
    HTimer h = OsCreateTimer("Owned");
    // The timer was created before this push, so finding 0x111000 below shows that the owner is
    // recorded at each start and not just at creation. After the pop, the next start records the
    // DID that TestMain was created with.
    _OsPushCallerDID(0x111000);
    OsStartTimer(h, 100, nullptr, 0);
    EXPECT_EQ(_OsGetComponent()->osTimerTable[h].did, 0x111000);
    _OsPopCallerDID();
    OsStartTimer(h, 100, nullptr, 0);
    EXPECT_EQ(_OsGetComponent()->osTimerTable[h].did, DID_ORVEL_BUILT_IN);
  });
}

// ---- Soft timers ----------------------------------------------------------------------
std::vector<std::pair<HTimer, UINT32>> gSoftFired;  // handle, ticks since start
KnTick gSoftStart;
void RecordSoft(HTimer h, ULONG) {
  // The difference is narrowed to KnTick before it is widened, so it stays right when the counter
  // wraps between the start and the expiry: a start at 0xFFFFFF69 and an expiry at 0x37 give 206.
  gSoftFired.push_back({h, (UINT32)(KnTick)(KnGetTicks() - gSoftStart)});
  // Only the driver of the soft timers is armed among the hard timers.
  for (int i = 0; i < OS_TIMER_COUNT_MAX; i++) {
    KnTimer* t = _OsGetComponent()->osTimerTable[i].tmcb;
    if (t != nullptr && KnTimerEnabled(t)) {
      EXPECT_EQ(i, OSAL_SOFT_TIMER_HANDLE);
    }
  }
}

// Shared by the plain run and the run across the wrap. Every expected time is relative to
// gSoftStart, so the same numbers must hold for both.
void RunSoftOrder() {
  TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
  EXPECT_STREQ(_OsGetComponent()->osTimerTable[1].obj.szName, "SoftwareTimer");
  gSoftFired.clear();
  HTimer t300 = OsCreateSoftTimer("S300"), t100a = OsCreateSoftTimer("S100a");
  HTimer t200 = OsCreateSoftTimer("S200"), t100b = OsCreateSoftTimer("S100b");
  gSoftStart = KnGetTicks();
  // Started out of order on purpose: the list has to insert before the head, in the middle, and
  // behind an entry with the same timeout. S100a and S100b expire alike, so the order of their
  // starts decides.
  EXPECT_TRUE(OsStartSoftTimer(t300, 300, RecordSoft, 0));
  EXPECT_TRUE(OsStartSoftTimer(t100a, 100, RecordSoft, 0));
  EXPECT_TRUE(OsStartSoftTimer(t200, 200, RecordSoft, 0));
  EXPECT_TRUE(OsStartSoftTimer(t100b, 100, RecordSoft, 0));
  PumpUntil([] { return gSoftFired.size() == 4; });
  TASK_ASSERT(ASSERT_EQ(gSoftFired.size(), 4u));
  std::vector<HTimer> order;
  for (auto& f : gSoftFired) order.push_back(f.first);
  EXPECT_EQ(order, (std::vector<HTimer>{t100a, t100b, t200, t300}));
  // Virtual time is exact. 100 ms arm the driver for 102 ticks; at each
  // expiry the elapsed time is read back in whole milliseconds (99), so the
  // second 100 ms timer keeps 1 ms and fires a tick later, and each next
  // timer is late by the milliseconds lost so far.
  std::vector<UINT32> ticks;
  for (auto& f : gSoftFired) ticks.push_back(f.second);
  // For the third value: 200 ms less the 99 counted leaves 101, as the single tick in between
  // reads back as 0 ms. 101 ms arm 103 ticks, hence 103 + 103 = 206. Those 103 ticks read back as
  // 100 ms, so S300 has 300 - 99 - 100 = 101 ms left, again 103 ticks: 309.
  EXPECT_EQ(ticks, (std::vector<UINT32>{102, 103, 206, 309}));
  EXPECT_EQ(_OsGetComponent()->pSoftTimerList, nullptr);
}

TEST(OsSoftTimer, ExpireInOrderOfTimeOneDriverTimerAtATime) { RunOs(RunSoftOrder); }

TEST(OsSoftTimer, OrderHoldsAcrossTheTickCounterWrap) {
  KnConfig cfg;
  // The counter starts 151 ticks before it wraps to zero, so the expiries at 206 and 309 ticks are
  // sure to lie beyond the wrap.
  cfg.startTick = 0xFFFFFFFFu - 150;
  RunOs(RunSoftOrder, nullptr, cfg);
}

TEST(OsSoftTimer, EarlierTimerRestartsDriverLaterOneLeavesItRunning) {
  RunOs([] {
    _OsStartSoftTimerDriver();
    HTimer a = OsCreateSoftTimer("A"), b = OsCreateSoftTimer("B"), c = OsCreateSoftTimer("C");
    OsStartSoftTimer(a, 50, RecordSoft, 0);
    KnTimer* driver = _OsGetComponent()->osTimerTable[1].tmcb;
    // 50 * 1024 / 1000 = 51.2, cut down to 51 ticks.
    EXPECT_EQ(KnTimerRemaining(driver), 51u);
    OsStartSoftTimer(b, 80, RecordSoft, 0);
    // B is due after the head, so the driver keeps A's time; arming it for B would show 81 ticks
    // here.
    EXPECT_EQ(KnTimerRemaining(driver), 51u);  // left running
    OsStartSoftTimer(c, 20, RecordSoft, 0);
    EXPECT_EQ(KnTimerRemaining(driver), 20u);  // restarted for the new head
    // Despite its name, the function gives the head of the list, whether or not that timer has
    // expired; with an empty list it gives 0, as checked at the end.
    EXPECT_EQ(OsGetExpiredSoftTimerHandle(), c);
    // Cancelling the head restarts the driver for the next one.
    EXPECT_TRUE(OsCancelSoftTimer(c));
    EXPECT_EQ(OsGetExpiredSoftTimerHandle(), a);
    EXPECT_TRUE(KnTimerEnabled(driver));
    EXPECT_TRUE(OsCancelSoftTimer(a));
    EXPECT_TRUE(OsCancelSoftTimer(b));
    // With nothing left in the list the driver is stopped and not left to expire for no one.
    EXPECT_FALSE(KnTimerEnabled(driver));
    EXPECT_EQ(OsGetExpiredSoftTimerHandle(), 0);
  });
}

TEST(OsSoftTimer, TableFullAndInvalidStarts) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(int)timeout > 0");
  capture::ExpectReports(ASSERTION_REQUIRE, "__OsVerifySoftTimer(hTimer)");
  RunOs([] {
    _OsStartSoftTimerDriver();
    int made = 1;  // "DoNotDeleteMe"
    while (OsCreateSoftTimer("X") != INVALID_HOBJ) made++;
    EXPECT_EQ(made, OS_SOFT_TIMER_COUNT_MAX);
    EXPECT_EQ(SysGetLastError(), 0x00010001u);
    EXPECT_FALSE(OsStartSoftTimer(0, 10, RecordSoft, 0));
    // Handle 5 is in use after the loop above, so only the timeout can be the reason for the
    // refusal.
    EXPECT_FALSE(OsStartSoftTimer(5, 0, RecordSoft, 0));
    EXPECT_FALSE(OsStartSoftTimer(5, 0x80000000ul, RecordSoft, 0));  // negative as signed
  });
}

// ---- Bound timers -------------------------------------------------------------------------
std::vector<std::pair<HTimer, ULONG>> gBound;
void RecordBound(HTimer h, ULONG p) { gBound.push_back({h, p}); }
ULONG gBindCount;
// The master's own callback receives the number of timers now bound to it as its second argument.
void RecordBindNotice(HTimer, ULONG count) { gBindCount = count; }

TEST(OsBindTimer, BoundCallbackRunsAtMasterExpiry) {
  capture::ExpectReports(ASSERTION_REQUIRE, "__OsVerifyBindTimer(hvTimer)");
  RunOs([] {
    gBound.clear();
    HTimer master = OsCreateTimerEx("Master", RecordBindNotice, __FILE__, __LINE__);
    HTimer hv = OsBindTimer("Master", RecordBound);
    TASK_ASSERT(ASSERT_NE(hv, INVALID_HOBJ));
    // A bound handle is packed: the top byte is 1 and bits 8 to 15 hold the master's handle, so
    // master 4 gives 0x01 on top and 0x04 in the second-lowest byte.
    EXPECT_EQ((UINT32)hv >> 24, 1u);
    EXPECT_EQ((hv >> 8) & 0xFF, master);
    EXPECT_EQ(gBindCount, 1u);
    // The master starts without a callback, so an entry in gBound can only come from the bound
    // one. It gets the master's parameter, 77, but its own handle `hv`.
    OsStartTimer(master, 10, nullptr, 77);
    // A bound handle is accepted here and answers with the state of its master.
    EXPECT_TRUE(OsIsTimerActive(hv));
    PumpUntil([] { return !gBound.empty(); });
    TASK_ASSERT(ASSERT_EQ(gBound.size(), 1u));
    EXPECT_EQ(gBound[0], (std::pair<HTimer, ULONG>{hv, 77}));
    EXPECT_TRUE(OsUnbindTimer(hv));
    EXPECT_EQ(_OsGetComponent()->osTimerTable[master].bindTimerCount, 0u);
    EXPECT_FALSE(OsUnbindTimer(hv));
  });
}

TEST(OsBindTimer, UnknownNameFailsAtFirstWakeAfterTwentySeconds) {
  RunOs([] {
    // Static, because KnInject takes a plain function and the lambda below therefore cannot
    // capture anything.
    static HTask me = OsGetCurrentTask();
    KnTick start = KnGetTicks();
    // Must be set up before the bind, which blocks this task. Twenty seconds are 20480 ticks, but
    // the limit is only looked at when the task wakes, so the message at 25000 is what ends the
    // wait.
    KnInject(
        start + 25000,
        [](void*) {
          OsMessage m = MakeMsg(3);
          OsSendMessage(me, &m);
        },
        nullptr);
    EXPECT_EQ(OsBindTimer("Nowhere", RecordBound), INVALID_HOBJ);
    EXPECT_EQ(KnGetTicks() - start, 25000u);
  });
}

// Every kind of remote-timer packet, well formed and with a wrong length:
// the debug lines it prints, byte for byte (the lines are the only trace a
// refused packet leaves).
TEST(OsRemoteTimerPacket, EachKindPrintsItsLinesAndRefusesAWrongLength) {
  // `lines` holds exactly what the packet must add to the debug output; an empty list means that
  // it is handled or dropped without a word.
  struct Case {
    std::vector<BYTE> packet;
    std::vector<std::string> lines;
  };
  // Byte 0 is the kind, and numbers follow with the low byte first: 5, 9 in the unbind packet is 5
  // + 9 * 256 = 2309. A start packet takes 1 + 4 + 4 + 4 = 13 bytes. A bind packet has 7 bytes
  // before its name, so "abc" makes 10. In "Invalid buf length(13/3)" the expected length comes
  // first, then the received one.
  const Case cases[] = {
      {{1, 5, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0},
       {"__OsTimerInfoCallback[_OS_TIMER_START]: hTimer(5) bindTimerCount(0) param(7)\n"}},
      {{1, 5, 0}, {"__OsTimerInfoCallback: TIMER_START Invalid buf length(13/3)\n"}},
      {{2, 5, 0, 0, 0, 0, 0, 0, 0},
       {"__OsTimerInfoCallback[_OS_TIMER_CANCEL]: hTimer(5) bindTimerCount(0)\n"}},
      {{2, 5}, {"__OsTimerInfoCallback: TIMER_CANCEL Invalid buf length(9/2)\n"}},
      {{3, 5, 0, 0, 0, 0, 0, 0, 0},
       {"__OsTimerInfoCallback[_OS_TIMER_DELETE]: hTimer(5) bindTimerCount(0)\n"}},
      {{3, 5, 0, 0, 0, 0, 0, 0, 0, 0},
       {"__OsTimerInfoCallback: TIMER_DELETE Invalid buf length(9/10)\n"}},
      {{4, 2, 0, 0, 0, 3, 0, 'a', 'b', 'c'},
       {"__OsTimerInfoCallback[_OS_TIMER_BIND]: hTask(2) tmNameLen(3) szTmName(abc)\n",
        "_OsBindTimer: hOOTimer == INVALID_HOBJ, [abc]\n"}},
      {{4, 2, 0, 0, 0, 3, 0, 'a'},
       {"__OsTimerInfoCallback: TIMER_BIND Invalid buf length(10/8)\n"}},
      {{4, 2}, {"__OsTimerInfoCallback: TIMER_BIND Invalid buf length(7/2)\n"}},
      {{5, 5, 9, 0, 0}, {"__OsTimerInfoCallback[_OS_TIMER_UNBIND]: hTimer(2309)\n"}},
      {{5, 5, 9, 0}, {}},
      {{6, 9, 0, 0, 0, 0, 0, 0}, {}},
      {{7, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {"__OsTimerInfoCallback[_OS_TIMER_EXPIRE]: hTimer(32) bindTimerCount(0) param(0)\n"}},
      {{7, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
      {{}, {"__OsTimerInfoCallback: input buffer length 0.\n"}},
  };
  RunOs([&cases] {
    gSysDebugConfig.diagnoseInfo[MID_OSAL].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    for (const Case& c : cases) {
      // Lines pile up over the whole run, so only those past this count belong to the current
      // packet.
      const size_t before = capture::DebugLinesOf(MID_OSAL).size();
      // The empty packet is passed as a null pointer with length 0, so the length has to be
      // checked before the kind byte is read.
      __OsTimerInfoCallback(c.packet.empty() ? nullptr : c.packet.data(), (UINT32)c.packet.size());
      const auto all = capture::DebugLinesOf(MID_OSAL);
      std::vector<std::string> got;
      for (size_t i = before; i < all.size(); ++i) got.push_back(all[i].message);
      EXPECT_EQ(got, c.lines) << "packet kind " << (c.packet.empty() ? -1 : c.packet[0])
                              << ", length " << c.packet.size();
    }
  });
}

TEST(OsBindTimer, RemoteBindPacketAttachesAndRepliesAndBadLengthsAreIgnored) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  RunOs([] {
    HTimer master = OsCreateTimerEx("Shared", RecordBindNotice, __FILE__, __LINE__);
    gBindCount = 0;
    // Kind 4 for task 0, then the name length 6 and the name without a terminating zero.
    const BYTE bind[] = {4, 0, 0, 0, 0, 6, 0, 'S', 'h', 'a', 'r', 'e', 'd'};
    __OsTimerInfoCallback(bind, sizeof(bind));
    EXPECT_EQ(_OsGetComponent()->osTimerTable[master].bindTimerCount, 1u);
    EXPECT_EQ(gBindCount, 1u);
    const BYTE shortStart[] = {1, 0, 0};
    __OsTimerInfoCallback(shortStart, sizeof(shortStart));
    const BYTE reply[] = {6, 9, 0, 0, 0, 0, 0, 0, 0};  // master 9 to task 0
    __OsTimerInfoCallback(reply, sizeof(reply));
    OsMessage m;
    // No waiting: the reply packet must already have been turned into a message in this task's
    // queue, carrying the master's handle as its value.
    TASK_ASSERT(ASSERT_TRUE(OsReceiveMessage(0, &m, nullptr)));
    EXPECT_EQ(MsgType(m), OS_TIMER_BIND_REPLY_MSG);
    EXPECT_EQ(MsgValue(m), 9u);
    const BYTE unknown[] = {99};
    __OsTimerInfoCallback(unknown, 1);
    EXPECT_TRUE(OsReported("NEVER_GET_HERE"));
  });
}

}  // namespace

namespace {

// A higher-priority task woken by an interrupt that falls inside another
// task's soft-timer start must not change the list half-way through it:
// both timers end up listed in order and the driver runs for the head.
HTask gRacer;
HTimer gRacerTimer;
// Waits in the receive until WakeRacer's message arrives, so its soft-timer start happens at the
// moment the test picks.
void RacerEntry(DWORD) {
  OsMessage m;
  OsReceiveMessage(OS_WAIT_FOREVER, &m, nullptr);
  OsStartSoftTimer(gRacerTimer, 40, RecordSoft, 0);
}
void WakeRacer(void*) {
  OsMessage m = MakeMsg(1);
  OsSendMessage(gRacer, &m);
}

TEST(OsSoftTimer, ListStaysConsistentWhenAnotherTaskStartsOneMidway) {
  RunOs([] {
    _OsStartSoftTimerDriver();
    HTimer mine = OsCreateSoftTimer("Mine");
    gRacerTimer = OsCreateSoftTimer("Racer");
    // Its priority is above TestMain's 10050, so it takes over as soon as it is made ready.
    gRacer = OsCreateTask("Racer", 10060, nullptr, 0, RacerEntry, 1, 0);
    OsStartTask(gRacer);
    KnInject(KnGetTicks(), WakeRacer, nullptr);  // due now: runs at the next switch point
    EXPECT_TRUE(OsStartSoftTimer(mine, 70, RecordSoft, 0));
    // Gives the racer time to finish its own start before the list is inspected.
    KnSleep(1);
    const TOsAL* os = _OsGetComponent();
    TASK_ASSERT(ASSERT_NE(os->pSoftTimerList, nullptr));
    // 40 ms is due before 70 ms, so the racer's timer leads although the other start was begun
    // first. The links are then checked in both directions, as a half-done insertion could leave
    // just one of them right.
    EXPECT_EQ(os->pSoftTimerList, &os->osSoftTimerTable[gRacerTimer]);
    EXPECT_EQ(os->pSoftTimerList->pNext, &os->osSoftTimerTable[mine]);
    EXPECT_EQ(os->pSoftTimerList->pNext->pPrev, os->pSoftTimerList);
    EXPECT_EQ(os->pSoftTimerList->pNext->pNext, nullptr);
    EXPECT_EQ(os->osTimerTable[OSAL_SOFT_TIMER_HANDLE].param, (ULONG)gRacerTimer);
  });
}

// A receiver marks the head inactive without the restart that would drop
// it (inside a callback); starting it again relinks it once, in order.
TEST(OsSoftTimer, RestartOfAnInactiveTimerStillListedRelinksItOnce) {
  RunOs([] {
    _OsStartSoftTimerDriver();
    gSoftFired.clear();
    HTimer a = OsCreateSoftTimer("A"), b = OsCreateSoftTimer("B");
    OsStartSoftTimer(a, 100, RecordSoft, 0);
    OsStartSoftTimer(b, 300, RecordSoft, 0);
    // Clears only the active flag; the entry stays linked in the list, which is the state this
    // test needs.
    OsSetSoftTimerActive(a, FALSE);
    gSysDebugConfig.diagnoseInfo[MID_OSAL].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    const size_t before = capture::DebugLinesOf(MID_OSAL).size();
    gSoftStart = KnGetTicks();
    EXPECT_TRUE(OsStartSoftTimer(a, 50, RecordSoft, 0));
    // The start cancels first, which finds the timer inactive.
    std::vector<std::string> cancelLines;
    const auto lines = capture::DebugLinesOf(MID_OSAL);
    // `rfind` with position 0 matches only at the start of the text, so this keeps just the lines
    // that OsCancelSoftTimer printed.
    for (size_t i = before; i < lines.size(); ++i)
      if (lines[i].message.rfind("OsCancelSoftTimer:", 0) == 0)
        cancelLines.push_back(lines[i].message);
    const std::string name = "A(" + std::to_string(a) + ")";
    TASK_ASSERT(ASSERT_EQ(cancelLines.size(), 2u));
    EXPECT_NE(cancelLines[0].find("cancel timer " + name + ".\n"), std::string::npos);
    EXPECT_EQ(cancelLines[1],
              "OsCancelSoftTimer: Timer[A," + std::to_string(a) + "] bActive False.\n");
    const TOsAL* os = _OsGetComponent();
    const OsSoftTimer* pa = &os->osSoftTimerTable[a];
    const OsSoftTimer* pb = &os->osSoftTimerTable[b];
    EXPECT_EQ(os->pSoftTimerList, pa);
    EXPECT_EQ(pa->pPrev, nullptr);
    EXPECT_EQ(pa->pNext, pb);
    EXPECT_EQ(pb->pPrev, pa);
    EXPECT_EQ(pb->pNext, nullptr);
    // 51 ticks belong to the new 50 ms timeout; the first start's 100 ms would have given 102.
    EXPECT_EQ(KnTimerRemaining(os->osTimerTable[OSAL_SOFT_TIMER_HANDLE].tmcb), 51u);
    PumpUntil([] { return gSoftFired.size() == 2; });
    std::vector<HTimer> order;
    for (auto& f : gSoftFired) order.push_back(f.first);
    EXPECT_EQ(order, (std::vector<HTimer>{a, b}));
    EXPECT_EQ(os->pSoftTimerList, nullptr);
  });
}

}  // namespace

#include "DevPhoneStatus.h"

namespace {

// 2 is neither FALSE nor TRUE and stands for "no answer recorded".
BOOL gDriverActiveAfterRestart = 2;
// Reads the driver's state right after asking for the restart, while still inside the callback.
// The driver has just expired and is inactive, so it can only read as active if the restart really
// armed it.
void RestartFromCallback(HTimer, ULONG) {
  OsRestartSoftTimer();
  gDriverActiveAfterRestart = OsIsTimerActive(OSAL_SOFT_TIMER_HANDLE);
}

// The widget set's status lives in the phone status, which the OS layer
// reads through the class registry.
void RunRestartInsideCallback(UINT8 winsetStatus) {
  TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
  PhsSetNetAppExStatus(PHS_NET_APP_WINSET, winsetStatus);
  _OsStartSoftTimerDriver();
  HTimer a = OsCreateSoftTimer("A"), b = OsCreateSoftTimer("B");
  OsStartSoftTimer(a, 50, RestartFromCallback, 0);
  // Keeps a second timer in the list while A's callback runs, so that a restart has something to
  // arm the driver for.
  OsStartSoftTimer(b, 100, RecordSoft, 0);
  PumpUntil([] { return gDriverActiveAfterRestart != 2; });
}

TEST(OsSoftTimer, RestartInsideACallbackIsSkipped) {
  RunOs([] {
    RunRestartInsideCallback(0);
    EXPECT_EQ(gDriverActiveAfterRestart, FALSE);
  });
}

TEST(OsSoftTimer, RestartInsideACallbackRunsWhileAModalPopupLoops) {
  RunOs([] {
    RunRestartInsideCallback(PSV_NET_APP_EX_MODAL_POPUP_STATE);
    EXPECT_EQ(gDriverActiveAfterRestart, TRUE);
  });
}

}  // namespace
