// The shared WAP timers on the event manager's soft timers, in virtual time:
// expiry with the row index, the names from the counter and its wrap, the
// full pool, a handler that sets a timer from its own expiry, killing, and
// an event manager that has no timer left to give.
#include <string>
#include <vector>

#include "WapTestEnv.h"

using namespace waptest;

namespace {

struct Fired {
  TimerId id;
  UINT32 time;
};
std::vector<Fired> gFired;
void Record(TimerId id, UINT32 time) { gFired.push_back({id, time}); }

WmEventMapEntry gUserMap[] = {{0, 0, nullptr}};
int gUserState;

// Runs body in "Orvel" with the component created, the soft-timer carrier
// started and a current event handler that owns the timers.
void RunTimers(std::function<void()> body) {
  RunWap([&] {
    TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
    HEventHandler h = __WmCreateEventHandler("WapUser", reinterpret_cast<WmState*>(&gUserState),
                                             gUserMap, _WmGetSysEHGroup(), EM_EH_CREATE_START,
                                             DID_ORVEL_BUILT_IN, FALSE, NULL);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    WmSetCurrentEventHandler(h);
    body();
  });
}

// Lets ms of virtual time pass, then handles what reached the task.
void Pass(int ms) {
  OsSleep(ms);
  evplatform::DrainEvents();
}

std::string Name(UINT16 n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "WapTimer %X", n);
  return buf;
}

static_assert(WAP_TIMER_ERROR == 0x00080038, "error value of the timer pool");

TEST(WapTimer, ExpiryCallsTheHandlerOnceWithItsRowAndFreesTheRow) {
  RunTimers([] {
    TimerId id = WapSetTimer(100, Record);
    EXPECT_EQ(id, 0);
    HTimer hEvent = WapTimerTable[0].idEvent;
    EXPECT_EQ(WmGetTimerByName("WapTimer 1"), hEvent);
    EXPECT_EQ(WapTimerTable[0].status, WAP_TIMER_RUNNING);
    EXPECT_EQ(WapSetTimer(300, Record), 1);

    Pass(60);
    EXPECT_TRUE(gFired.empty());
    Pass(60);
    TASK_ASSERT(ASSERT_EQ(gFired.size(), 1u));
    EXPECT_EQ(gFired[0].id, 0);
    EXPECT_EQ(gFired[0].time, 0u);
    EXPECT_EQ(WapTimerTable[0].status, WAP_TIMER_FREE);
    EXPECT_EQ(WapTimerTable[1].status, WAP_TIMER_RUNNING);
    // The event manager's timer went with the expiry.
    EXPECT_EQ(WmGetTimerByName("WapTimer 1"), INVALID_HOBJ);

    Pass(500);
    TASK_ASSERT(ASSERT_EQ(gFired.size(), 2u));
    EXPECT_EQ(gFired[1].id, 1);
    EXPECT_EQ(WmGetTimerByName("WapTimer 2"), INVALID_HOBJ);
  });
}

TEST(WapTimer, NinthTimerFailsAndCreatesNoEventManagerTimer) {
  RunTimers([] {
    for (int i = 0; i < WAP_TIMERPOOL_COUNT; ++i) EXPECT_EQ(WapSetTimer(1000, Record), i);
    EXPECT_EQ(WapSetTimer(1000, Record), WAP_TIMER_ERROR);
    EXPECT_EQ(gWapTimerAc, 8);
    EXPECT_EQ(WmGetTimerByName("WapTimer 9"), INVALID_HOBJ);

    // A killed row is the next one handed out, named from the counter.
    EXPECT_EQ(WapKillTimer(3), 0);
    EXPECT_EQ(WapSetTimer(1000, Record), 3);
    EXPECT_EQ(WmGetTimerByName("WapTimer 9"), WapTimerTable[3].idEvent);
  });
}

TEST(WapTimer, NamesFollowTheCounterAndWrapAfterFFFF) {
  RunTimers([] {
    gWapTimerAc = 0xFFFE;
    EXPECT_EQ(WapSetTimer(100, Record), 0);
    EXPECT_EQ(WapSetTimer(100, Record), 1);
    EXPECT_EQ(WmGetTimerByName(Name(0xFFFF).c_str()), WapTimerTable[0].idEvent);
    EXPECT_EQ(WmGetTimerByName("WapTimer 0"), WapTimerTable[1].idEvent);
    EXPECT_EQ(gWapTimerAc, 0);
  });
}

std::vector<TimerId> gChain;
void Restart(TimerId id, UINT32) {
  gChain.push_back(id);
  if (gChain.size() == 1) gChain.push_back(WapSetTimer(100, Restart));
}

TEST(WapTimer, HandlerMaySetATimerFromItsOwnExpiry) {
  RunTimers([] {
    EXPECT_EQ(WapSetTimer(50, Restart), 0);
    Pass(80);
    // Fired on row 0 and was given row 0 again at once.
    EXPECT_EQ(gChain, (std::vector<TimerId>{0, 0}));
    EXPECT_EQ(WapTimerTable[0].status, WAP_TIMER_RUNNING);
    Pass(150);
    EXPECT_EQ(gChain, (std::vector<TimerId>{0, 0, 0}));
    EXPECT_EQ(WapTimerTable[0].status, WAP_TIMER_FREE);
  });
}

TEST(WapTimer, KillStopsARunningTimerAndIsHarmlessAfterwards) {
  RunTimers([] {
    TimerId a = WapSetTimer(100, Record);
    TimerId b = WapSetTimer(100, Record);
    EXPECT_EQ(WapKillTimer(a), 0);
    EXPECT_EQ(WapTimerTable[a].status, WAP_TIMER_FREE);
    EXPECT_EQ(WmGetTimerByName("WapTimer 1"), INVALID_HOBJ);
    EXPECT_EQ(WapKillTimer(a), 0);  // killed already
    Pass(200);
    TASK_ASSERT(ASSERT_EQ(gFired.size(), 1u));
    EXPECT_EQ(gFired[0].id, b);
    EXPECT_EQ(WapKillTimer(b), 0);  // expired already
    Pass(200);
    EXPECT_EQ(gFired.size(), 1u);
    // Ids outside the pool are refused without touching the table.
    for (TimerId bad : {-1, WAP_TIMERPOOL_COUNT, 0x7FFFFFFF})
      EXPECT_EQ(WapKillTimer(bad), WAP_TIMER_ERROR) << bad;
  });
}

TEST(WapTimer, NoEventManagerTimerLeavesTheRowFree) {
  RunTimers([] {
    std::vector<HTimer> filler;
    for (int i = 0; i < OS_SOFT_TIMER_COUNT_MAX; ++i) {
      HTimer h = WmCreateTimer("Filler");
      if (h == INVALID_HOBJ) break;
      filler.push_back(h);
    }
    TASK_ASSERT(ASSERT_FALSE(filler.empty()));
    EXPECT_EQ(WapSetTimer(100, Record), WAP_TIMER_ERROR);
    for (const TimerTable& t : WapTimerTable) EXPECT_EQ(t.status, WAP_TIMER_FREE);

    WmDeleteTimer(filler.back());
    EXPECT_EQ(WapSetTimer(100, Record), 0);
    Pass(150);
    EXPECT_EQ(gFired.size(), 1u);
  });
}

}  // namespace

namespace {

// An expiry already queued for the task when the timer is killed: the kill
// succeeds and the queued expiry calls no handler.
TEST(WapTimer, KillAfterTheExpiryIsQueuedCallsNoHandler) {
  RunTimers([] {
    TimerId id = WapSetTimer(100, Record);
    OsSleep(150);
    WmEvent queued;
    TASK_ASSERT(ASSERT_TRUE(WmReceiveEvent(0, &queued, nullptr)));
    EXPECT_EQ(queued.any.type, EV_TIMER);
    EXPECT_EQ(WapKillTimer(id), 0);
    EXPECT_EQ(WapTimerTable[id].status, WAP_TIMER_FREE);
    WmProcessEvent(&queued);
    evplatform::DrainEvents();
    EXPECT_TRUE(gFired.empty());
  });
}

}  // namespace
