// Tests of the direct hand-over between tasks: a ping-pong of equal tasks
// with interrupts, time-outs and a higher task in between keeps the exact
// order and ticks of the dispatcher's schedule, run after run; the critical
// section in one call each way; the per-task word of the layer above.
#include "KnTestUtil.h"

namespace {

// Two equal tasks hand an event back and forth 200 times while a periodic
// timer interrupt, an injected interrupt that readies a higher task, and a
// waiter with a time-out come in between. Every step is marked with its tick.
void PingPong(TaskSet& tasks, Marks& m) {
  KnEventGroup* g = KnCreateEventGroup("PP");
  KnSemaphore* wake = KnCreateSemaphore("High", 0);
  static KnSemaphore* sWake;
  static Marks* sMarks;
  sWake = wake;
  sMarks = &m;
  KnTimer* t = KnCreateTimer(
      "Tick", [](unsigned long) { sMarks->Add("tick"); }, 0, 3, 3, true);
  KnSetTimerBackground(t, true);
  KnInject(
      40, [](void*) { KnRelease(sWake); }, nullptr);
  tasks.Start("High", 10, [wake, &m] {
    KnObtain(wake, KN_SUSPEND);
    m.Add("high");
  });
  tasks.Start("Waiter", 90, [g, &m] {
    uint32_t actual = 0;
    KnStatus st = KnRetrieveEvents(g, 0x100, KN_OR, &actual, 25);
    m.Add(st == KN_TIMEOUT ? "timeout" : "woken");
  });
  tasks.Start("Pong", 80, [g, &m] {
    for (int i = 0; i < 200; ++i) {
      uint32_t actual = 0;
      KnRetrieveEvents(g, 1, KN_OR_CONSUME, &actual, KN_SUSPEND);
      if (i % 20 == 0) KnBurn(1);
      KnSetEvents(g, 2, KN_OR);
    }
    m.Add("pong done");
  });
  tasks.Start("Ping", 80, [g, &m] {
    for (int i = 0; i < 200; ++i) {
      KnSetEvents(g, 1, KN_OR);
      uint32_t actual = 0;
      KnRetrieveEvents(g, 2, KN_OR_CONSUME, &actual, KN_SUSPEND);
      if (i % 50 == 0) m.Add("ping " + std::to_string(i));
    }
    m.Add("ping done");
  });
}

TEST(KnHandOff, PingPongKeepsTheScheduleAndRepeats) {
  KnConfig cfg;
  cfg.traceSwitches = true;
  std::vector<KnSwitch> traces[2];
  Strings marks[2];
  for (int run = 0; run < 2; ++run) {
    TaskSet tasks;
    Marks m;
    EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] { PingPong(tasks, m); }, cfg));
    traces[run] = KnSwitchTrace();
    marks[run] = m.Get();
  }
  EXPECT_EQ(marks[0], marks[1]);
  ASSERT_EQ(traces[0].size(), traces[1].size());
  for (size_t i = 0; i < traces[0].size(); ++i) {
    EXPECT_EQ(traces[0][i].tick, traces[1][i].tick) << i;
    EXPECT_EQ(traces[0][i].from, traces[1][i].from) << i;
    EXPECT_EQ(traces[0][i].to, traces[1][i].to) << i;
  }
  // Equal tasks alternate strictly, FIFO: the trace between them is
  // Ping, Pong, Ping, Pong ... apart from the other tasks coming in.
  size_t alternations = 0;
  std::string last;
  for (const KnSwitch& s : traces[0]) {
    if (s.to != "Ping" && s.to != "Pong") continue;
    if (!last.empty() && s.to != last) ++alternations;
    last = s.to;
  }
  EXPECT_GE(alternations, 390u);
  // The interrupts came at their ticks, between the tasks' slices: the
  // higher task ran at tick 40, the waiter timed out at 25, and the timer
  // ticked every 3 ticks while the ping-pong burnt its time.
  const Strings& m = marks[0];
  auto at = [&](const std::string& what) {
    for (const std::string& s : m)
      if (s.rfind(what + "@", 0) == 0) return s;
    return std::string();
  };
  EXPECT_EQ(at("high"), "high@40");
  EXPECT_EQ(at("timeout"), "timeout@25");
  EXPECT_EQ(at("tick"), "tick@3");
  EXPECT_FALSE(at("ping done").empty());
  EXPECT_FALSE(at("pong done").empty());
}

// The critical section in one call each way behaves as preemption off plus
// interrupts masked: a higher task readied and an interrupt that fell due
// inside wait for the leave, which is one switch point for both.
TEST(KnHandOff, CriticalSectionInOneCallEachWay) {
  TaskSet tasks;
  Marks m;
  static Marks* sMarks;
  sMarks = &m;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              KnSemaphore* s = KnCreateSemaphore("S", 0);
              tasks.Start("High", 10, [s, &m] {
                KnObtain(s, KN_SUSPEND);
                m.Add("high");
              });
              int mask = -1;
              EXPECT_TRUE(KnEnterCritical(&mask));
              KnInject(
                  KnGetTicks() + 1, [](void*) { sMarks->Add("irq"); }, nullptr);
              EXPECT_EQ(mask, 0);
              EXPECT_TRUE(KnInterruptsMasked());
              // Nested: preemption already off, mask one deeper.
              int inner = -1;
              EXPECT_FALSE(KnEnterCritical(&inner));
              EXPECT_EQ(inner, 1);
              KnRelease(s);
              KnBurn(2);
              m.Add("inside");
              KnLeaveCritical(false, inner);
              EXPECT_TRUE(KnInterruptsMasked());
              m.Add("still inside");
              KnLeaveCritical(true, mask);
              EXPECT_FALSE(KnInterruptsMasked());
              m.Add("after");
            }));
  EXPECT_EQ(m.Get(), (Strings{"inside@2", "still inside@2", "irq@2", "high@2", "after@2"}));
}

TEST(KnHandOff, CriticalSectionInInterruptContextMasksOnly) {
  static int sMask = -1;
  static bool sPreempt = false;
  static bool sMasked = false;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              KnInject(
                  5,
                  [](void*) {
                    sPreempt = KnEnterCritical(&sMask);
                    sMasked = KnInterruptsMasked();
                    KnLeaveCritical(sPreempt, sMask);
                  },
                  nullptr);
              KnSleep(10);
            }));
  EXPECT_TRUE(sPreempt);
  EXPECT_EQ(sMask, 0);
  EXPECT_TRUE(sMasked);
}

TEST(KnHandOff, EachTaskKeepsItsOwnWord) {
  TaskSet tasks;
  void* seen[2] = {nullptr, nullptr};
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              EXPECT_EQ(KnCurrentTaskUserData(), nullptr);
              KnSetTaskUserData(KnCurrentTask(), &seen);
              KnTask* a = tasks.Create("A", 50, [&] { seen[0] = KnCurrentTaskUserData(); });
              KnTask* b = tasks.Create("B", 50, [&] { seen[1] = KnCurrentTaskUserData(); });
              KnSetTaskUserData(a, &tasks);
              KnSetTaskUserData(b, nullptr);
              EXPECT_EQ(KnTaskUserData(a), &tasks);
              KnResumeTask(a);
              KnResumeTask(b);
              KnSleep(1);
              EXPECT_EQ(KnCurrentTaskUserData(), &seen);
            }));
  EXPECT_EQ(seen[0], &tasks);
  EXPECT_EQ(seen[1], nullptr);
  EXPECT_EQ(KnTaskUserData(nullptr), nullptr);
}

}  // namespace
