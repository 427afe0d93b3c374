// Tests of the host kernel's scheduling and task control: preemption inside
// the readying call, FIFO among equals, deferred switches with preemption
// off or interrupts masked (and work that became due meanwhile running when
// the hold ends), terminate, delete, reset, priority changes, suspension and
// yielding.
#include "KnTestUtil.h"

namespace {

enum class Readier { Release, SetEvents, Resume };

// A call that readies a higher-priority task switches to it before the call
// returns, whatever the readying call is.
class KnPreemptInsideCall : public ::testing::TestWithParam<Readier> {};

TEST_P(KnPreemptInsideCall, HigherTaskRunsBeforeCallReturns) {
  const Readier how = GetParam();
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    KnSemaphore* s = KnCreateSemaphore("S", 0);
    KnEventGroup* g = KnCreateEventGroup("EG");
    auto high = [&marks, s, g, how] {
      uint32_t actual = 0;
      if (how == Readier::Release) KnObtain(s, KN_SUSPEND);
      if (how == Readier::SetEvents) KnRetrieveEvents(g, 1, KN_OR, &actual, KN_SUSPEND);
      marks.Add("High");
    };
    if (how == Readier::Resume) {
      KnTask* h = tasks.Create("High", 10, high);
      marks.Add("before");
      KnResumeTask(h);
    } else {
      tasks.Start("High", 10, high);
      marks.Add("before");
      if (how == Readier::Release) KnRelease(s);
      if (how == Readier::SetEvents) KnSetEvents(g, 1, KN_OR);
    }
    marks.Add("after");
  });
  EXPECT_EQ((Strings{"before@0", "High@0", "after@0"}), marks.Get());
}

INSTANTIATE_TEST_SUITE_P(Readiers, KnPreemptInsideCall,
                         ::testing::Values(Readier::Release, Readier::SetEvents, Readier::Resume));

TEST(KnScheduler, EqualPrioritiesRunFifoWithoutPreempting) {
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    for (const char* name : {"A", "B", "C"})
      tasks.Start(name, kHarnessTaskPriority, [&marks, name] { marks.Add(name); });
    marks.Add("body");  // equals do not preempt the body
    KnRelinquish();
    marks.Add("body-again");
  });
  EXPECT_EQ((Strings{"body@0", "A@0", "B@0", "C@0", "body-again@0"}), marks.Get());
}

// The switch to a readied higher task waits while the caller has preemption
// off or interrupts masked, and happens when that ends.
enum class Hold { PreemptionOff, InterruptsMasked };
class KnDeferredSwitch : public ::testing::TestWithParam<Hold> {};

TEST_P(KnDeferredSwitch, SwitchHappensWhenHoldEnds) {
  const Hold hold = GetParam();
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    KnSemaphore* s = KnCreateSemaphore("S", 0);
    tasks.Start("High", 10, [&marks, s] {
      KnObtain(s, KN_SUSPEND);
      marks.Add("High");
    });
    int previous = 0;
    if (hold == Hold::PreemptionOff)
      KnChangePreemption(false);
    else
      previous = KnDisableInterrupts();
    KnRelease(s);
    KnBurn(10);  // CPU time does not let the higher task in either
    marks.Add("released");
    if (hold == Hold::PreemptionOff)
      KnChangePreemption(true);
    else
      KnRestoreInterrupts(previous);
    marks.Add("after");
  });
  EXPECT_EQ((Strings{"released@10", "High@10", "after@10"}), marks.Get());
}

INSTANTIATE_TEST_SUITE_P(Holds, KnDeferredSwitch,
                         ::testing::Values(Hold::PreemptionOff, Hold::InterruptsMasked));

// Work that becomes due while the running task holds preemption off or
// interrupts masked runs when the hold ends, also right after holds that
// found nothing to do (those end without entering the scheduler). With
// preemption off only task switches wait; interrupts and HISRs run at once.
enum class Source { HigherTaskResumed, HisrActivated, InterruptDueNow, OwnPriorityLowered };
struct PendingCase {
  Hold hold;
  Source source;
  Strings expected;
};
class KnPendingAtHoldEnd : public ::testing::TestWithParam<PendingCase> {};

Marks* gPendingMarks = nullptr;

TEST_P(KnPendingAtHoldEnd, RunsWhenTheHoldEnds) {
  const PendingCase& c = GetParam();
  TaskSet tasks;
  Marks marks;
  gPendingMarks = &marks;
  RunInKernel([&] {
    auto hold = [&c] {
      if (c.hold == Hold::PreemptionOff) {
        KnChangePreemption(false);
        return 0;
      }
      return KnDisableInterrupts();
    };
    auto unhold = [&c](int previous) {
      if (c.hold == Hold::PreemptionOff)
        KnChangePreemption(true);
      else
        KnRestoreInterrupts(previous);
    };
    KnTask* high = tasks.Create("High", 10, [] { gPendingMarks->Add("High"); });
    KnHisr* hisr = KnCreateHisr(
        "H", [] { gPendingMarks->Add("Hisr"); }, 0);
    if (c.source == Source::OwnPriorityLowered)
      tasks.Start("Equal", kHarnessTaskPriority, [] { gPendingMarks->Add("Equal"); });
    for (int i = 0; i < 3; i++) unhold(hold());  // holds with nothing pending
    int previous = hold();
    switch (c.source) {
      case Source::HigherTaskResumed:
        KnResumeTask(high);
        break;
      case Source::HisrActivated:
        KnActivateHisr(hisr);
        break;
      case Source::InterruptDueNow:
        KnInject(
            KnGetTicks(), [](void*) { gPendingMarks->Add("Isr"); }, nullptr);
        break;
      case Source::OwnPriorityLowered:
        KnChangePriority(KnCurrentTask(), kHarnessTaskPriority + 1);
        break;
    }
    marks.Add("held");
    unhold(previous);
    marks.Add("after");
  });
  EXPECT_EQ(c.expected, marks.Get());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, KnPendingAtHoldEnd,
    ::testing::Values(
        PendingCase{
            Hold::InterruptsMasked, Source::HigherTaskResumed, {"held@0", "High@0", "after@0"}},
        PendingCase{Hold::InterruptsMasked, Source::HisrActivated, {"held@0", "Hisr@0", "after@0"}},
        PendingCase{
            Hold::InterruptsMasked, Source::InterruptDueNow, {"held@0", "Isr@0", "after@0"}},
        PendingCase{
            Hold::InterruptsMasked, Source::OwnPriorityLowered, {"held@0", "Equal@0", "after@0"}},
        PendingCase{
            Hold::PreemptionOff, Source::HigherTaskResumed, {"held@0", "High@0", "after@0"}},
        PendingCase{Hold::PreemptionOff, Source::HisrActivated, {"Hisr@0", "held@0", "after@0"}},
        PendingCase{Hold::PreemptionOff, Source::InterruptDueNow, {"Isr@0", "held@0", "after@0"}},
        PendingCase{
            Hold::PreemptionOff, Source::OwnPriorityLowered, {"held@0", "Equal@0", "after@0"}}));

TEST(KnTask, TerminateSelfEndsTaskAndDeleteFreesIt) {
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    KnTask* t = tasks.Start("T", 50, [&marks] {
      marks.Add("T");
      KnTerminateTask(KnCurrentTask());
      marks.Add("never");
    });
    EXPECT_EQ(KN_TASK_TERMINATED, KnTaskGetState(t));
    size_t before = KnLiveObjects();
    EXPECT_EQ(KN_SUCCESS, KnDeleteTask(t));
    EXPECT_EQ(before - 1, KnLiveObjects());
    EXPECT_EQ(KN_INVALID_OBJECT, KnResumeTask(t));
  });
  EXPECT_EQ((Strings{"T@0"}), marks.Get());
}

struct Guard {
  bool* flag;
  ~Guard() { *flag = true; }
};

// A task terminated while blocked leaves the wait list; its host stack is
// unwound when it is deleted.
TEST(KnTask, TerminateOtherWhileBlockedThenDelete) {
  TaskSet tasks;
  bool unwound = false;
  bool resumedAfterWait = false;
  RunInKernel([&] {
    KnSemaphore* s = KnCreateSemaphore("S", 0);
    KnTask* t = tasks.Start("Victim", 50, [&, s] {
      Guard g{&unwound};
      KnObtain(s, KN_SUSPEND);
      resumedAfterWait = true;
    });
    EXPECT_EQ(KN_TASK_WAITING, KnTaskGetState(t));
    EXPECT_EQ(KN_INVALID_STATE, KnDeleteTask(t));  // only created or terminated tasks
    EXPECT_EQ(KN_SUCCESS, KnTerminateTask(t));
    EXPECT_EQ(KN_TASK_TERMINATED, KnTaskGetState(t));
    KnRelease(s);
    EXPECT_EQ(1u, KnSemaphoreCount(s));  // not handed to the terminated task
    EXPECT_FALSE(unwound);
    EXPECT_EQ(KN_SUCCESS, KnDeleteTask(t));
    EXPECT_TRUE(unwound);
  });
  EXPECT_FALSE(resumedAfterWait);
}

TEST(KnTask, TerminatedTaskLeftParkedIsUnwoundAtEndOfRun) {
  TaskSet tasks;
  bool unwound = false;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              KnTask* t = tasks.Start("Victim", 50, [&] {
                Guard g{&unwound};
                KnSleep(1000);
              });
              KnTerminateTask(t);
            }));
  EXPECT_TRUE(unwound);
}

TEST(KnTask, EntryReturningTerminatesAndResetRestartsWithNewEntry) {
  TaskSet tasks;
  Marks marks;
  static Marks* sMarks = nullptr;
  sMarks = &marks;
  RunInKernel([&] {
    KnTask* t = tasks.Start("T", 50, [&marks] { marks.Add("first"); });
    EXPECT_EQ(KN_TASK_TERMINATED, KnTaskGetState(t));
    EXPECT_EQ(
        KN_SUCCESS,
        KnResetTask(
            t, [](unsigned long argc, void*) { sMarks->Add("second" + std::to_string(argc)); }, 7,
            nullptr));
    EXPECT_EQ(KN_TASK_CREATED, KnTaskGetState(t));
    KnResumeTask(t);
  });
  EXPECT_EQ((Strings{"first@0", "second7@0"}), marks.Get());
}

TEST(KnTask, ChangePriorityResortsAndSwitches) {
  TaskSet tasks;
  Marks marks;
  int old = 0;
  RunInKernel([&] {
    KnTask* low = tasks.Start("Low", 150, [&marks] { marks.Add("Low"); });
    marks.Add("body");
    old = KnChangePriority(low, 20);  // now above the body: runs inside the call
    marks.Add("after");
    KnTask* me = KnCurrentTask();
    tasks.Start("Mid", 110, [&marks] { marks.Add("Mid"); });
    KnChangePriority(me, 120);  // lowering the caller below a ready task yields
    marks.Add("end");
  });
  EXPECT_EQ(150, old);
  EXPECT_EQ((Strings{"body@0", "Low@0", "after@0", "Mid@0", "end@0"}), marks.Get());
}

TEST(KnTask, SleepZeroYieldsToEquals) {
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    tasks.Start("A", kHarnessTaskPriority, [&marks] {
      marks.Add("A1");
      KnSleep(0);
      marks.Add("A2");
    });
    marks.Add("B1");
    KnSleep(0);
    marks.Add("B2");
    KnSleep(0);
    marks.Add("B3");
  });
  EXPECT_EQ((Strings{"B1@0", "A1@0", "B2@0", "A2@0", "B3@0"}), marks.Get());
}

TEST(KnTask, SuspendSelfUntilResumedAndSuspendWhileBlocked) {
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    KnTask* t = tasks.Start("T", 50, [&marks] {
      KnSuspendTask(KnCurrentTask());
      marks.Add("resumed");
      KnSleep(10);
      marks.Add("slept");
    });
    EXPECT_EQ(KN_TASK_SUSPENDED, KnTaskGetState(t));
    KnSleep(5);
    EXPECT_EQ(KN_SUCCESS, KnResumeTask(t));   // runs at once: "resumed", then sleeps to 15
    EXPECT_EQ(KN_SUCCESS, KnSuspendTask(t));  // suspended while sleeping
    KnSleep(20);
    EXPECT_EQ(KN_TASK_SUSPENDED, KnTaskGetState(t));  // the sleep ended, it stays suspended
    EXPECT_EQ(KN_INVALID_STATE, KnResumeTask(KnCurrentTask()));
    KnResumeTask(t);
  });
  EXPECT_EQ((Strings{"resumed@5", "slept@25"}), marks.Get());
}

TEST(KnTask, QueriesAndStackSize) {
  RunInKernel([&] {
    KnTask* t = KnCreateTask(
        "Worker", [](unsigned long, void*) {}, 0, nullptr, 8192, 42);
    ASSERT_NE(nullptr, t);
    EXPECT_STREQ("Worker", KnTaskName(t));
    EXPECT_EQ(42, KnTaskPriority(t));
    EXPECT_EQ(8192u, KnTaskStackSize(t));
    EXPECT_EQ(KN_TASK_CREATED, KnTaskGetState(t));
    EXPECT_EQ(KN_TASK_RUNNING, KnTaskGetState(KnCurrentTask()));
    EXPECT_EQ(nullptr, KnCreateTask(
                           "Bad", [](unsigned long, void*) {}, 0, nullptr, 0, 256));
    EXPECT_EQ(2u, KnListTasks().size());
    EXPECT_EQ(KN_SUCCESS, KnDeleteTask(t));
  });
}

}  // namespace
