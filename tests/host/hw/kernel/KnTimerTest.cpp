// Tests of the host kernel's timers, HISRs and clock: periodic and one-shot
// expiry, FIFO order of equal deadlines, timers changed from their own
// routine, remaining time, the 32-bit tick wrap and interrupt context.
#include "KnTestUtil.h"

namespace {

Marks* gMarks = nullptr;
KnTimer* gTimer = nullptr;

void MarkTimer(unsigned long id) { gMarks->Add(std::string("T").append(std::to_string(id))); }
void MarkInject(void* arg) { gMarks->Add(static_cast<const char*>(arg)); }

class KnTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { gMarks = &marks; }
  Marks marks;
};

TEST_F(KnTimerTest, PeriodicFiresEveryPeriodOneShotOnce) {
  RunInKernel([&] {
    KnTimer* periodic = KnCreateTimer("P", MarkTimer, 1, 10, 20, true);
    KnTimer* once = KnCreateTimer("O", MarkTimer, 2, 25, 0, true);
    KnSleep(60);
    EXPECT_FALSE(KnTimerEnabled(once));
    EXPECT_EQ(KN_SUCCESS, KnDeleteTimer(once));
    EXPECT_EQ(KN_INVALID_STATE, KnDeleteTimer(periodic));  // enabled timers are not deleted
    KnControlTimer(periodic, false);
    EXPECT_EQ(KN_SUCCESS, KnDeleteTimer(periodic));
  });
  EXPECT_EQ((Strings{"T1@10", "T2@25", "T1@30", "T1@50"}), marks.Get());
}

// Equal deadlines fire in the order they were armed, timers and injected
// interrupts alike.
TEST_F(KnTimerTest, EqualDeadlinesFireInArmingOrder) {
  RunInKernel([&] {
    KnCreateTimer("T3", MarkTimer, 3, 40, 0, true);
    KnSleep(10);
    KnCreateTimer("T1", MarkTimer, 1, 30, 0, true);
    KnInject(40, MarkInject, const_cast<char*>("I"));
    KnTimer* t2 = KnCreateTimer("T2", MarkTimer, 2, 5, 0, false);
    KnResetTimer(t2, MarkTimer, 30, 0, true);
    KnSleep(50);
  });
  EXPECT_EQ((Strings{"T3@40", "T1@40", "I@40", "T2@40"}), marks.Get());
}

void RestartOwnTimer(unsigned long id) {
  gMarks->Add(std::string("R").append(std::to_string(id)));
  KnControlTimer(gTimer, false);
  KnResetTimer(gTimer, RestartOwnTimer, 7, 0, true);
}

void DeleteOwnTimer(unsigned long id) {
  gMarks->Add(std::string("D").append(std::to_string(id)));
  KnControlTimer(gTimer, false);
  EXPECT_EQ(KN_SUCCESS, KnDeleteTimer(gTimer));
  gTimer = nullptr;
}

TEST_F(KnTimerTest, ResetAndDeleteFromOwnRoutine) {
  RunInKernel([&] {
    gTimer = KnCreateTimer("Self", RestartOwnTimer, 1, 5, 0, true);
    KnSleep(20);
    KnControlTimer(gTimer, false);
    KnDeleteTimer(gTimer);
    gTimer = KnCreateTimer("Del", DeleteOwnTimer, 9, 3, 3, true);  // periodic
    KnSleep(20);
    EXPECT_EQ(nullptr, gTimer);
  });
  // Restarted from its routine at 5 and 12 (7 ticks each): fires at 5, 12, 19.
  EXPECT_EQ((Strings{"R1@5", "R1@12", "R1@19", "D9@23"}), marks.Get());
}

TEST_F(KnTimerTest, DisableKeepsRemainingTimeAndEnableContinues) {
  KnTick atStart = 0, afterDisable = 0, later = 0;
  RunInKernel([&] {
    KnTimer* t = KnCreateTimer("T", MarkTimer, 4, 100, 0, true);
    KnSleep(30);
    atStart = KnTimerRemaining(t);
    KnControlTimer(t, false);
    afterDisable = KnTimerRemaining(t);
    KnSleep(500);
    later = KnTimerRemaining(t);
    KnControlTimer(t, true);  // continues with the 70 ticks left
    KnSleep(100);
    EXPECT_EQ(0u, KnTimerRemaining(t));
  });
  EXPECT_EQ(70u, atStart);
  EXPECT_EQ(70u, afterDisable);
  EXPECT_EQ(70u, later);
  EXPECT_EQ((Strings{"T4@600"}), marks.Get());
}

// The 32-bit tick wraps: sleeps, timers and wait time-outs armed before the
// wrap expire after it at the right tick.
TEST_F(KnTimerTest, DeadlinesAcrossTickWrap) {
  KnConfig cfg;
  cfg.startTick = 0xFFFFFFFFu - 49;  // 50 ticks before the wrap
  KnTick afterSleep = 0, afterWait = 0;
  KnStatus waited = KN_SUCCESS;
  RunInKernel(
      [&] {
        KnCreateTimer("T", MarkTimer, 5, 100, 0, true);
        KnInject(20, MarkInject, const_cast<char*>("I"));  // 20 after the wrap
        KnSleep(60);
        afterSleep = KnGetTicks();
        KnEventGroup* g = KnCreateEventGroup("EG");
        uint32_t actual = 0;
        waited = KnRetrieveEvents(g, 1, KN_OR, &actual, 100);
        afterWait = KnGetTicks();
      },
      cfg);
  EXPECT_EQ(10u, afterSleep);
  EXPECT_EQ(KN_TIMEOUT, waited);
  EXPECT_EQ(110u, afterWait);
  EXPECT_EQ((Strings{"I@20", "T5@50"}), marks.Get());
}

TEST_F(KnTimerTest, InjectAtPassedTickRunsAtOnce) {
  RunInKernel([&] {
    KnSleep(100);
    KnInject(10, MarkInject, const_cast<char*>("late"));
    marks.Add("body");
  });
  // An injection for a tick that has passed is due at once: the injecting
  // call is a switch point, so it runs before the body goes on.
  EXPECT_EQ((Strings{"late@100", "body@100"}), marks.Get());
}

// ---- Interrupt context and HISRs ---------------------------------------------

KnHisr* gHisr = nullptr;
KnEventGroup* gEvents = nullptr;
bool gContextOk = false;

void HisrEntry() {
  gContextOk = KnInInterrupt() && KnCurrentTask() == nullptr;
  gMarks->Add("hisr");
  KnSetEvents(gEvents, 0x8, KN_OR);
}

void IsrActivatesHisr(void*) {
  gMarks->Add("isr");
  EXPECT_TRUE(KnInInterrupt());
  EXPECT_EQ(nullptr, KnCurrentTask());
  KnActivateHisr(gHisr);
}

TEST_F(KnTimerTest, HisrRunsAfterInterruptAboveEveryTask) {
  TaskSet tasks;
  RunInKernel([&] {
    gEvents = KnCreateEventGroup("EG");
    gHisr = KnCreateHisr("H", HisrEntry, 1);
    tasks.Start("Top", 0, [&] {
      uint32_t actual = 0;
      KnRetrieveEvents(gEvents, 0x8, KN_OR_CONSUME, &actual, KN_SUSPEND);
      marks.Add("Top");
    });
    KnInject(15, IsrActivatesHisr, nullptr);
    KnBurn(100);  // the interrupt, the HISR and the woken task all run inside the burn
    marks.Add("body");
    KnActivateHisr(gHisr);  // from a task: runs at once
    marks.Add("end");
    ASSERT_EQ(1u, KnListHisrs().size());
    EXPECT_STREQ("H", KnHisrName(KnListHisrs()[0]));
    EXPECT_EQ(1, KnHisrPriority(gHisr));
    EXPECT_EQ(KN_SUCCESS, KnDeleteHisr(gHisr));
    EXPECT_TRUE(KnListHisrs().empty());
  });
  EXPECT_TRUE(gContextOk);
  EXPECT_EQ((Strings{"isr@15", "hisr@15", "Top@15", "body@102", "hisr@102", "end@102"}),
            marks.Get());
}

}  // namespace
