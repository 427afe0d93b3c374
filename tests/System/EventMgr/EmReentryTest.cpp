// Timers and re-entrancy: stale timer expiries, plain EV_TIMER delivery,
// WmProcessEvent nested inside handlers, and a modal loop inside a handler
// that still receives events and timers.
#include <cstring>
#include <iterator>
#include <vector>

#include "EmTestSupport.h"

using namespace emtest;

namespace {

constexpr int kMid = 10050;

std::vector<ULONG> g_timerCalls;
std::vector<DID> g_timerDids;
void TimerCallback(HTimer, ULONG param) {
  g_timerCalls.push_back(param);
  g_timerDids.push_back(OsGetCurrentDLL());
}

// Waits for the task's next event (timers are delivered while it waits).
bool NextEvent(WmEvent* ev) {
  for (int i = 0; i < 16; ++i)
    if (WmReceiveEvent(OS_WAIT_FOREVER, ev, nullptr)) return true;
  return false;
}

TEST(EmTimers, StaleExpiryIsConsumedWithoutCallingTheCallback) {
  BOOL staleResult = FALSE;
  std::vector<ULONG> callsAfterStale;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kMid, [&] {
      static Recorder rec;
      HEventHandler h = CreateRecorder("TimerOwner", &rec);
      WmSetCurrentEventHandler(h);
      _OsPushCallerDID(0x111000);
      HTimer t = WmCreateHardTimer("Stale");
      ASSERT_NE(t, INVALID_HOBJ);
      EXPECT_TRUE(WmStartHardTimer(t, 100, TimerCallback, 7));
      _OsPopCallerDID();
      WmEvent ev;
      ASSERT_TRUE(NextEvent(&ev));
      ASSERT_EQ(ev.any.type, EV_TIMER);
      EXPECT_EQ(ev.timer.hTimer, t);
      // Started again before the expiry was processed: the event is stale.
      EXPECT_TRUE(WmStartHardTimer(t, 100, TimerCallback, 8));
      staleResult = WmProcessEvent(&ev);
      callsAfterStale = g_timerCalls;
      ASSERT_TRUE(NextEvent(&ev));
      WmProcessEvent(&ev);
    });
  });
  EXPECT_TRUE(staleResult);
  EXPECT_TRUE(callsAfterStale.empty());
  EXPECT_EQ(g_timerCalls, (std::vector<ULONG>{8}));
  // The callback runs with the module that started the timer.
  EXPECT_EQ(g_timerDids, (std::vector<DID>{DID_ORVEL_BUILT_IN}));
}

TEST(EmTimers, TimerWithoutCallbackReachesTheOwnersMap) {
  static Recorder rec;
  HTimer t = INVALID_HOBJ;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kMid, [&] {
      HEventHandler h = CreateRecorder("Plain", &rec);
      WmSetCurrentEventHandler(h);
      t = WmCreateHardTimer("Plain");
      WmStartHardTimer(t, 50, nullptr, 3);
      WmEvent ev;
      ASSERT_TRUE(NextEvent(&ev));
      WmProcessEvent(&ev);
    });
  });
  auto timers = rec.OfType(EV_TIMER);
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].timer.hTimer, t);
  EXPECT_EQ(timers[0].timer.param, 3u);
}

TEST(EmTimers, HardTimerChecksAndDoubleDelete) {
  capture::ExpectReports(ASSERTION_REQUIRE, "0");
  BOOL active0 = TRUE, del1 = FALSE, del2 = TRUE;
  std::string msg;
  RunInKernel([&] {
    BootPlatform();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    SpawnTask("Owner", kMid, [&] {
      static Recorder rec;
      WmSetCurrentEventHandler(CreateRecorder("Owner", &rec));
      active0 = WmIsHardTimerActive(0);
      HTimer t = WmCreateHardTimer("Twice");
      del1 = WmDeleteHardTimer(t);
      capture::Reset();
      del2 = WmDeleteHardTimer(t);
      auto reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
      if (!reports.empty()) msg = reports[0].message;
    });
  });
  EXPECT_FALSE(active0);
  EXPECT_TRUE(del1);
  EXPECT_FALSE(del2);
  EXPECT_NE(msg.find("Trying to delete timer twice"), std::string::npos);
  EXPECT_NE(msg.find("EmReentryTest.cpp"), std::string::npos);
}

// Handles that are no timer: -1 and 0 with the call site, beyond the table
// with the handle; each is a REQUIRE and FALSE.
TEST(EmTimers, DeletingAHandleThatIsNoTimerIsRefusedWithItsText) {
  capture::ExpectReports(ASSERTION_REQUIRE, "hTimer != INVALID_HOBJ && hTimer != 0");
  capture::ExpectReports(ASSERTION_REQUIRE, "0");
  struct Case {
    HTimer h;
    const char* expression;
    const char* message;
  };
  const Case cases[] = {
      {INVALID_HOBJ, "hTimer != INVALID_HOBJ && hTimer != 0", "hTimer -1(file=f.c,line=7)"},
      {0, "hTimer != INVALID_HOBJ && hTimer != 0", "hTimer 0(file=f.c,line=7)"},
      {OS_TIMER_COUNT_MAX, "0", "OsDeleteTimer: Trying to Delete invalid timer(29)\n"},
  };
  std::vector<BOOL> results;
  std::vector<capture::Report> reports;
  RunInKernel([&] {
    BootPlatform();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    SpawnTask("Owner", kMid, [&] {
      capture::Reset();
      for (const Case& c : cases) results.push_back(__WmDeleteHardTimer(c.h, "f.c", 7));
      reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
    });
  });
  ASSERT_EQ(reports.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FALSE(results[i]) << cases[i].h;
    EXPECT_EQ(reports[i].expression, cases[i].expression) << cases[i].h;
    EXPECT_EQ(reports[i].message, cases[i].message) << cases[i].h;
  }
}

// Two handlers of different modules call each other through WmProcessEvent
// eight levels deep; at every level the current handler, the event id and
// the running module are the level's own, before and after the nested call.
struct NestState {
  HEventHandler self = INVALID_HOBJ;
  HEventHandler peer = INVALID_HOBJ;
  DID did = 0;
};
NestState g_nest[2];
int g_maxDepth = 0;
int g_nestFaults = 0;

BOOL Nest(WmState* pState, WmEvent* pEvent) {
  NestState* s = reinterpret_cast<NestState*>(pState);
  int depth = (int)pEvent->notify.param1;
  g_maxDepth = std::max(g_maxDepth, depth);
  UINT16 myId = pEvent->notify.id;
  auto check = [&] {
    if (WmGetCurrentEventHandler() != s->self) ++g_nestFaults;
    if (WmGetCurrentEventID() != myId) ++g_nestFaults;
    if (OsGetCurrentDLL() != s->did) ++g_nestFaults;
  };
  check();
  if (depth < 8) {
    WmEvent e = MakeNotify(s->peer, 1, (ULONG)(depth + 1));
    e.any.id = WmGetNextEventID();
    if (!WmProcessEvent(&e)) ++g_nestFaults;
  }
  check();
  return TRUE;
}
WmEventMapEntry kNestMap[] = {{EV_NOTIFY, EV_NOTIFY, Nest}, {0, 0, nullptr}};

TEST(EmReentry, ProcessEventNestsEightDeepAndRestoresEachLevel) {
  HEventHandler currentAfter = 0;
  DID dllAfter = 0;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kMid, [&] {
      const DID dids[2] = {0x111000, 0x111009};
      for (int i = 0; i < 2; ++i) {
        g_nest[i].did = dids[i];
        _OsPushCallerDID(dids[i]);
        g_nest[i].self =
            WmCreateEventHandler(i ? "NestB" : "NestA", reinterpret_cast<WmState*>(&g_nest[i]),
                                 kNestMap, INVALID_HOBJ, EM_EH_CREATE_START);
        _OsPopCallerDID();
      }
      g_nest[0].peer = g_nest[1].self;
      g_nest[1].peer = g_nest[0].self;
      WmEvent e = MakeNotify(g_nest[0].self, 1, 1);
      e.any.id = WmGetNextEventID();
      EXPECT_TRUE(WmProcessEvent(&e));
      currentAfter = WmGetCurrentEventHandler();
      dllAfter = OsGetCurrentDLL();
    });
  });
  EXPECT_EQ(g_maxDepth, 8);
  EXPECT_EQ(g_nestFaults, 0);
  EXPECT_EQ(currentAfter, INVALID_HOBJ);
  EXPECT_EQ(dllAfter, DID_ORVEL_BUILT_IN);
}

// A modal loop inside a handler: while it runs, an event from another task
// and a timer of the handler both arrive and are processed nested; when the
// timer ends the loop, the handler is current again.
struct ModalState {
  HEventHandler self = INVALID_HOBJ;
  bool inModal = false;
  bool done = false;
  std::vector<std::string> log;
  HEventHandler currentAfterLoop = 0;
  KnTick doneAt = 0;
};
ModalState g_modal;

void ModalTimerDone(HTimer, ULONG) {
  g_modal.log.push_back("timer");
  g_modal.done = true;
  g_modal.doneAt = KnGetTicks();
}

BOOL Modal(WmState*, WmEvent* pEvent) {
  if (pEvent->notify.nType == 2) {
    g_modal.log.push_back(g_modal.inModal ? "ping-in-modal" : "ping");
    return TRUE;
  }
  if (pEvent->notify.nType != 1) return TRUE;
  HTimer t = WmCreateHardTimer("ModalEnd");
  WmStartHardTimer(t, 500, ModalTimerDone, 0);
  g_modal.inModal = true;
  while (!g_modal.done) {
    WmEvent ev;
    if (WmReceiveEvent(OS_WAIT_FOREVER, &ev, nullptr)) WmProcessEvent(&ev);
  }
  g_modal.inModal = false;
  g_modal.currentAfterLoop = WmGetCurrentEventHandler();
  WmDeleteHardTimer(t);
  return TRUE;
}
WmEventMapEntry kModalMap[] = {{EV_NOTIFY, EV_NOTIFY, Modal}, {0, 0, nullptr}};

TEST(EmReentry, ModalLoopInsideAHandlerStillReceivesEventsAndTimers) {
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Modal", kMid, [&] {
      g_modal.self =
          WmCreateEventHandler("ModalEH", nullptr, kModalMap, INVALID_HOBJ, EM_EH_CREATE_START);
      // A task without a handler of its own pings the modal handler later.
      SpawnTask("Pinger", 10040, [] {
        OsSleep(100);
        WmEvent e = MakeNotify(g_modal.self, 2);
        WmSendEvent(&e);
      });
      WmEvent go = MakeNotify(g_modal.self, 1);
      WmSendEvent(&go);
      WmEvent ev;
      ASSERT_TRUE(WmReceiveEvent(0, &ev, nullptr));
      WmProcessEvent(&ev);
    });
  });
  EXPECT_EQ(g_modal.log, (std::vector<std::string>{"ping-in-modal", "timer"}));
  EXPECT_EQ(g_modal.currentAfterLoop, g_modal.self);
  EXPECT_EQ(g_modal.doneAt, 512u);  // 500 ms from the start at tick 0
}

}  // namespace
