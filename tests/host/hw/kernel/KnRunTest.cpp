// Tests of whole runs of the host kernel: virtual time, repeatable switch
// traces, how a run ends (idle, deadlock, stop, fault), burning CPU time,
// waiting until idle, injection from outside threads (also into a task that
// only masks and unmasks), an outside source's idle probe, real-time timers
// and repeated runs.
#include <gtest/gtest-spi.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "KnTestUtil.h"

namespace {

TEST(KnRun, ThirtyVirtualSecondsPassWithoutWaiting) {
  KnTick end = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              KnSleep(30 * KN_TICKS_PER_SECOND);
              end = KnGetTicks();
            }));
  EXPECT_EQ(30u * KN_TICKS_PER_SECOND, end);
}

// A scenario with several tasks, timers and an interrupt.
void TraceScenario(TaskSet& tasks) {
  KnSemaphore* s = KnCreateSemaphore("S", 0);
  KnEventGroup* g = KnCreateEventGroup("EG");
  tasks.Start("Producer", 60, [s] {
    for (int i = 0; i < 3; ++i) {
      KnSleep(7);
      KnRelease(s);
    }
  });
  tasks.Start("Consumer", 50, [s, g] {
    for (int i = 0; i < 3; ++i) {
      KnObtain(s, KN_SUSPEND);
      KnBurn(3);
      KnSetEvents(g, 1, KN_OR);
    }
  });
  for (int i = 0; i < 3; ++i) {
    uint32_t actual = 0;
    KnRetrieveEvents(g, 1, KN_OR_CONSUME, &actual, KN_SUSPEND);
    KnRelinquish();
  }
}

TEST(KnRun, SameScenarioGivesSameSwitchTrace) {
  KnConfig cfg;
  cfg.traceSwitches = true;
  std::vector<KnSwitch> traces[2];
  for (auto& trace : traces) {
    TaskSet tasks;
    EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] { TraceScenario(tasks); }, cfg));
    trace = KnSwitchTrace();
  }
  ASSERT_GT(traces[0].size(), 6u);
  ASSERT_EQ(traces[0].size(), traces[1].size());
  for (size_t i = 0; i < traces[0].size(); ++i) {
    EXPECT_EQ(traces[0][i].tick, traces[1][i].tick) << i;
    EXPECT_EQ(traces[0][i].from, traces[1][i].from) << i;
    EXPECT_EQ(traces[0][i].to, traces[1][i].to) << i;
  }
  EXPECT_EQ("", traces[0][0].from);
  EXPECT_EQ("init", traces[0][0].to);
}

TEST(KnRun, TraceIsEmptyWithoutTracing) {
  TaskSet tasks;
  RunInKernel([&] { TraceScenario(tasks); });
  EXPECT_TRUE(KnSwitchTrace().empty());
}

TEST(KnRun, TasksBlockedForeverGiveDeadlockReport) {
  TaskSet tasks;
  KnStopReason reason = RunInKernel(KN_STOP_DEADLOCK, [&] {
    KnEventGroup* g = KnCreateEventGroup("EG1");
    KnSemaphore* s = KnCreateSemaphore("S1", 0);
    KnSemaphore* m = KnCreateMutex("M1");
    KnObtain(m, KN_SUSPEND);
    tasks.Start("A", 50, [g] {
      uint32_t actual = 0;
      KnRetrieveEvents(g, 0x1, KN_OR, &actual, KN_SUSPEND);
    });
    tasks.Start("B", 50, [s] { KnObtain(s, KN_SUSPEND); });
    tasks.Start("C", 50, [m] { KnObtain(m, KN_SUSPEND); });
    KnSuspendTask(KnCurrentTask());
  });
  EXPECT_EQ(KN_STOP_DEADLOCK, reason);
  EXPECT_EQ(KN_STOP_DEADLOCK, KnLastStopReason());
  EXPECT_EQ(
      "task 'init' is suspended\n"
      "task 'A' waits on event group 'EG1' (bits 0x1)\n"
      "task 'B' waits on semaphore 'S1'\n"
      "task 'C' waits on mutex 'M1' held by 'init'\n",
      KnDeadlockReport());
}

TEST(KnRun, ParkedIdleTasksAndBackgroundTimersDoNotHoldTheRun) {
  TaskSet tasks;
  int fired = 0;
  static int* sFired = nullptr;
  sFired = &fired;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              KnEventGroup* g = KnCreateEventGroup("Loop");
              KnTask* loop = tasks.Start("Loop", 50, [g] {
                uint32_t actual = 0;
                KnRetrieveEvents(g, 0x1, KN_OR, &actual, KN_SUSPEND);
              });
              KnSetTaskParkedIdle(loop, true);
              KnTimer* rtc = KnCreateTimer(
                  "RTC", [](unsigned long) { ++*sFired; }, 0, 1024, 1024, true);
              KnSetTimerBackground(rtc, true);
              KnSleep(3 * 1024 + 10);
            }));
  EXPECT_EQ(3, fired);
  EXPECT_EQ("", KnDeadlockReport());
}

TEST(KnRun, StopFromTaskAndFromInterrupt) {
  TaskSet tasks;
  bool after = false;
  EXPECT_EQ(KN_STOP_RESET, RunInKernel(KN_STOP_RESET, [&] {
              KnStop(KN_STOP_RESET, "reset asked");
              after = true;
            }));
  EXPECT_FALSE(after);
  EXPECT_STREQ("reset asked", KnLastStopText());

  KnTick tick = 0;
  static KnTick* sTick = nullptr;
  sTick = &tick;
  EXPECT_EQ(KN_STOP_WATCHDOG, RunInKernel(KN_STOP_WATCHDOG, [&] {
              KnInject(
                  500,
                  [](void*) {
                    *sTick = KnGetTicks();
                    KnStop(KN_STOP_WATCHDOG, "bite");
                  },
                  nullptr);
              KnSleep(KN_SUSPEND);
            }));
  EXPECT_EQ(500u, tick);
  EXPECT_STREQ("bite", KnLastStopText());
}

TEST(KnRun, RunUntilStopsAtTheTick) {
  KnTick last = 0;
  static KnTick* sLast = nullptr;
  sLast = &last;
  EXPECT_EQ(KN_STOP_UNTIL, RunInKernel(KN_STOP_UNTIL, [] {
              KnCreateTimer(
                  "P", [](unsigned long) { *sLast = KnGetTicks(); }, 0, 100, 100, true);
              KnRunUntil(1000);
              KnSleep(5000);
            }));
  // The timer's expiry at 1000 was armed at 900, after the stop: it never runs.
  EXPECT_EQ(900u, last);
  EXPECT_STREQ("until", KnLastStopText());
}

// ---- Faults ------------------------------------------------------------------

std::vector<std::string>* gFaults = nullptr;
KnStatus gIsrResult = KN_SUCCESS;
KnEventGroup* gGroup = nullptr;

void RecordFault(const char* text) { gFaults->push_back(text); }

void BlockInInterrupt(void*) {
  uint32_t actual = 0;
  gIsrResult = KnRetrieveEvents(gGroup, 0x1, KN_OR, &actual, KN_SUSPEND);
}

TEST(KnRun, BlockingInInterruptContextOrMaskedIsAFault) {
  std::vector<std::string> faults;
  gFaults = &faults;
  KnSetFaultHook(RecordFault);
  KnStatus masked = KN_SUCCESS, sleepMasked = KN_SUCCESS, poll = KN_SUCCESS;
  RunInKernel([&] {
    gGroup = KnCreateEventGroup("EG");
    KnInject(5, BlockInInterrupt, nullptr);
    KnSleep(10);
    int prev = KnDisableInterrupts();
    uint32_t actual = 0;
    poll = KnRetrieveEvents(gGroup, 0x1, KN_OR, &actual, KN_NO_SUSPEND);  // polling is fine
    masked = KnRetrieveEvents(gGroup, 0x1, KN_OR, &actual, 100);
    sleepMasked = KnSleep(5);
    KnRestoreInterrupts(prev);
  });
  KnSetFaultHook(nullptr);
  EXPECT_EQ(KN_INVALID_SUSPEND, gIsrResult);
  EXPECT_EQ(KN_NOT_PRESENT, poll);
  EXPECT_EQ(KN_INVALID_SUSPEND, masked);
  EXPECT_EQ(KN_INVALID_SUSPEND, sleepMasked);
  ASSERT_EQ(3u, faults.size());
  EXPECT_EQ("blocking call KnRetrieveEvents in interrupt context", faults[0]);
  EXPECT_EQ("blocking call KnRetrieveEvents with interrupts masked", faults[1]);
  EXPECT_EQ("blocking call KnSleep with interrupts masked", faults[2]);
}

TEST(KnRun, DefaultFaultHookStopsTheRun) {
  bool after = false;
  KnStopReason reason = RunInKernel(KN_STOP_FAULT, [&] {
    gGroup = KnCreateEventGroup("EG");
    KnInject(5, BlockInInterrupt, nullptr);
    KnSleep(10);
    after = true;
  });
  EXPECT_EQ(KN_STOP_FAULT, reason);
  EXPECT_FALSE(after);
}

// After a fault has stopped the run, a task that runs on (here burning with
// interrupts masked) is taken off the CPU at its next kernel call.
TEST(KnRun, FaultStopsTaskThatRunsOn) {
  KnStopReason reason = RunInKernel(KN_STOP_FAULT, [] {
    KnDisableInterrupts();
    KnSleep(5);
    for (;;) KnBurn(10);
  });
  EXPECT_EQ(KN_STOP_FAULT, reason);
  EXPECT_STREQ("blocking call KnSleep with interrupts masked", KnLastStopText());
}

// A task that burns past the stall limit without waiting is named and the
// run ends; one that waits in between is not.
TEST(KnRun, StallCheckNamesTaskBurningWithoutWaiting) {
  TaskSet tasks;
  KnStopReason reason = RunInKernel(KN_STOP_FAULT, [&] {
    KnSetStallLimit(1000);
    tasks.Start("Patient", 50, [] {
      for (int i = 0; i < 5; ++i) {
        KnBurn(900);
        KnSleep(1);
      }
    });
    for (;;) KnBurn(100);
  });
  EXPECT_EQ(KN_STOP_FAULT, reason);
  EXPECT_STREQ("stall: task 'init' burnt 1020 ticks without waiting", KnLastStopText());
}

// ---- Burning CPU time and waiting until idle ------------------------------------

TEST(KnRun, BurnLetsInterruptsAndHigherTasksInButNotEquals) {
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    KnSemaphore* s = KnCreateSemaphore("S", 0);
    static KnSemaphore* sSem = nullptr;
    sSem = s;
    tasks.Start("High", 10, [&marks, s] {
      KnObtain(s, KN_SUSPEND);
      marks.Add("High");
      KnBurn(20);  // 20 ticks of its own, during the body's burn
      marks.Add("HighDone");
    });
    tasks.Start("Equal", kHarnessTaskPriority, [&marks] { marks.Add("Equal"); });
    KnInject(
        50, [](void*) { KnRelease(sSem); }, nullptr);
    KnBurn(100);  // 102 ticks of CPU time
    marks.Add("burnt");
  });
  EXPECT_EQ((Strings{"High@50", "HighDone@70", "burnt@122", "Equal@122"}), marks.Get());
}

TEST(KnRun, InterruptsDueWhileMaskedRunAtUnmask) {
  Marks marks;
  static Marks* sMarks = nullptr;
  sMarks = &marks;
  RunInKernel([&] {
    KnInject(
        10, [](void*) { sMarks->Add("isr"); }, nullptr);
    int prev = KnDisableInterrupts();
    KnBurn(100);
    marks.Add("masked");
    KnRestoreInterrupts(prev);
    marks.Add("unmasked");
  });
  EXPECT_EQ((Strings{"masked@102", "isr@102", "unmasked@102"}), marks.Get());
}

// A non-maskable interrupt runs while a task burns with interrupts masked;
// the masked interrupt waits for the unmask.
TEST(KnRun, NonMaskableInterruptRunsDuringMaskedBurn) {
  Marks marks;
  static Marks* sMarks = nullptr;
  sMarks = &marks;
  RunInKernel([&] {
    KnInject(
        50, [](void*) { sMarks->Add("isr"); }, nullptr);
    KnInjectNonMaskable(
        100, [](void*) { sMarks->Add("nmi"); }, nullptr);
    int prev = KnDisableInterrupts();
    KnBurn(1000);
    marks.Add("masked");
    KnRestoreInterrupts(prev);
    marks.Add("end");
  });
  EXPECT_EQ((Strings{"nmi@100", "masked@1024", "isr@1024", "end@1024"}), marks.Get());
}

// A task hung with interrupts masked is ended by a watchdog modelled as a
// non-maskable interrupt.
TEST(KnRun, WatchdogBitesTaskHungWithInterruptsMasked) {
  KnStopReason reason = RunInKernel(KN_STOP_WATCHDOG, [&] {
    KnInjectNonMaskable(
        5000, [](void*) { KnStop(KN_STOP_WATCHDOG, "watchdog"); }, nullptr);
    KnDisableInterrupts();
    for (;;) KnBurn(100);
  });
  EXPECT_EQ(KN_STOP_WATCHDOG, reason);
}

TEST(KnRun, WaitUntilIdleReturnsWhenOthersAreBlocked) {
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    KnSemaphore* s = KnCreateSemaphore("S", 0);
    for (const char* name : {"A", "B"}) {
      tasks.Start(name, 150, [&marks, s, name] {
        marks.Add(name);
        KnObtain(s, KN_SUSPEND);
      });
    }
    KnWaitUntilIdle();
    marks.Add("idle");
    KnRelease(s);
    KnRelease(s);
  });
  EXPECT_EQ((Strings{"A@0", "B@0", "idle@0"}), marks.Get());
}

// ---- Outside threads, repeated runs, rand --------------------------------------

TEST(KnRun, OutsideThreadInjectsWhileRunIsHeld) {
  std::thread outside;
  std::atomic<bool> go{false};
  KnStatus st = KN_TIMEOUT;
  static KnEventGroup* sGroup = nullptr;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              sGroup = KnCreateEventGroup("Input");
              KnHoldRun(+1);
              outside = std::thread([&go] {
                while (!go.load()) std::this_thread::yield();
                KnInject(
                    0, [](void*) { KnSetEvents(sGroup, 0x1, KN_OR); }, nullptr);
                KnHoldRun(-1);
              });
              go = true;
              uint32_t actual = 0;
              st = KnRetrieveEvents(sGroup, 0x1, KN_OR, &actual, KN_SUSPEND);
            }));
  outside.join();
  EXPECT_EQ(KN_SUCCESS, st);
}

// Input of an outside source that has arrived but that the source's own
// thread has not handed in yet is asked for before the clock moves: a task
// waiting for it with a time-out gets it at the same tick. With nothing
// there, the clock moves on as before.
TEST(KnRun, AnIdleProbeHandsInArrivedInputBeforeTheClockMoves) {
  static std::atomic<bool> sArrived{false};
  static KnEventGroup* sGroup = nullptr;
  KnAddIdleProbe([] {
    if (!sArrived.exchange(false)) return false;
    KnInject(
        0, [](void*) { KnSetEvents(sGroup, 0x1, KN_OR); }, nullptr);
    return true;
  });
  KnStatus got = KN_TIMEOUT, none = KN_SUCCESS;
  KnTick at = 99;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              sGroup = KnCreateEventGroup("Input");
              sArrived = true;
              uint32_t actual = 0;
              got = KnRetrieveEvents(sGroup, 0x1, KN_OR_CONSUME, &actual, KN_TICKS_PER_SECOND);
              at = KnGetTicks();
              none = KnRetrieveEvents(sGroup, 0x1, KN_OR, &actual, 10);
            }));
  EXPECT_EQ(KN_SUCCESS, got);
  EXPECT_EQ(0u, at);
  EXPECT_EQ(KN_TIMEOUT, none);
}

// An injection from outside reaches a task that only masks and unmasks
// (calls that skip the scheduler while nothing is pending): its first unmask
// after the injection is the switch point where the interrupt runs.
TEST(KnRun, OutsideInjectionReachesATaskThatOnlyMasksAndUnmasks) {
  std::atomic<bool> injected{false};
  std::atomic<bool> fired{false};
  bool firedAtUnmask = false;
  std::thread outside;
  RunInKernel([&] {
    outside = std::thread([&] {
      KnInject(
          0, [](void* arg) { static_cast<std::atomic<bool>*>(arg)->store(true); }, &fired);
      injected.store(true);
    });
    while (!injected.load()) KnRestoreInterrupts(KnDisableInterrupts());
    KnRestoreInterrupts(KnDisableInterrupts());
    firedAtUnmask = fired.load();
  });
  outside.join();
  EXPECT_TRUE(firedAtUnmask);
}

// On the real-time clock a timer falls due while the task runs without
// entering the scheduler; the task's next unmask lets its routine run.
TEST(KnRun, RealTimeTimerRunsAtAnUnmaskOfABusyTask) {
  KnConfig cfg;
  cfg.clock = KN_CLOCK_REAL;
  static std::atomic<bool> sFired{false};
  sFired = false;
  bool fired = false;
  RunInKernel(
      [&] {
        KnTimer* t = KnCreateTimer(
            "T", [](unsigned long) { sFired.store(true); }, 0, 2, 0, true);
        KnRestoreInterrupts(KnDisableInterrupts());
        // Give up after a wall-clock second so a timer that never runs fails
        // the test instead of hanging it.
        KnTick giveUp = KnGetTicks() + KN_TICKS_PER_SECOND;
        while (!sFired.load() && static_cast<int32_t>(KnGetTicks() - giveUp) < 0)
          KnRestoreInterrupts(KnDisableInterrupts());
        fired = sFired.load();
        KnDeleteTimer(t);
      },
      cfg);
  EXPECT_TRUE(fired);
}

TEST(KnRun, RunsRepeatAndCleanUpEverything) {
  for (int round = 0; round < 3; ++round) {
    TaskSet tasks;
    size_t live = 0;
    EXPECT_EQ(KN_STOP_DEADLOCK, RunInKernel(KN_STOP_DEADLOCK, [&] {
                KnEventGroup* g = KnCreateEventGroup("EG");
                KnCreateTimer(
                    "T", [](unsigned long) {}, 0, 5, 0, false);
                KnCreateSemaphore("S", 1);
                tasks.Start("Stuck", 50, [g] {
                  uint32_t actual = 0;
                  KnRetrieveEvents(g, 1, KN_OR, &actual, KN_SUSPEND);
                });
                live = KnLiveObjects();
              }));
    EXPECT_EQ(5u, live);  // init, Stuck, EG, T, S
    EXPECT_EQ(0u, KnLiveObjects());
  }
}

TEST(KnRun, RandIsSeededPerRun) {
  auto draw = [](uint32_t seed) {
    KnConfig cfg;
    cfg.randSeed = seed;
    std::vector<int> values;
    RunInKernel(
        [&] {
          for (int i = 0; i < 4; ++i) values.push_back(std::rand());
        },
        cfg);
    return values;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

TEST(KnRun, RealTimeClockRunsShortSleeps) {
  KnConfig cfg;
  cfg.clock = KN_CLOCK_REAL;
  KnTick before = 0, after = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel(
                              [&] {
                                before = KnGetTicks();
                                KnSleep(20);
                                after = KnGetTicks();
                              },
                              cfg));
  EXPECT_GE(after - before, 20u);
}

}  // namespace

namespace {

// No fixed cap on tasks: hundreds run, finish and are counted.
TEST(KnRun, HundredsOfTasks) {
  TaskSet tasks;
  int finished = 0;
  size_t live = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              for (int i = 0; i < 300; ++i) {
                tasks.Start("Worker", 50 + i % 100, [&finished, i] {
                  KnSleep(1 + i % 7);
                  ++finished;
                });
              }
              live = KnLiveObjects();
            }));
  EXPECT_EQ(301u, live);
  EXPECT_EQ(300, finished);
}

KnStopReason gHarnessReason = KN_STOP_NONE;
bool gAfterAssert = false;

void RunFailingAssertion() {
  gHarnessReason = RunInKernel([] {
    TASK_ASSERT(ASSERT_EQ(1, 2));
    gAfterAssert = true;
  });
}

// A fatal assertion inside a kernel task, wrapped in TASK_ASSERT, ends the
// run instead of letting the task run on.
TEST(KnHarness, TaskAssertStopsTheRunOnFatalFailure) {
  EXPECT_FATAL_FAILURE_ON_ALL_THREADS(RunFailingAssertion(), "Expected equality");
  EXPECT_EQ(KN_STOP_FAULT, gHarnessReason);
  EXPECT_FALSE(gAfterAssert);
}

}  // namespace
