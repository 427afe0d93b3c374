// Tests of the host kernel's event groups, semaphores and mutexes: wake-up
// ticks, time-outs, consumption, FIFO order of waiters, ownership rules,
// deletion while tasks wait, and a mutex holder recorded on another task's
// behalf.
#include "KnTestUtil.h"

namespace {

KnEventGroup* gGroup = nullptr;

void SetBit1FromInterrupt(void*) { KnSetEvents(gGroup, 0x1, KN_OR); }

TEST(KnEventGroup, WaitTimesOutAtTick100) {
  KnStatus st = KN_SUCCESS;
  KnTick woke = 0;
  RunInKernel([&] {
    KnEventGroup* g = KnCreateEventGroup("EG1");
    uint32_t actual = 0;
    st = KnRetrieveEvents(g, 0x1, KN_OR_CONSUME, &actual, 100);
    woke = KnGetTicks();
  });
  EXPECT_EQ(KN_TIMEOUT, st);
  EXPECT_EQ(100u, woke);
}

// A set at tick 50 wakes the waiter at 50 with the bit consumed, whether it
// comes from another task or from an injected interrupt.
class KnEventSetAt50 : public ::testing::TestWithParam<bool> {};

TEST_P(KnEventSetAt50, WakesWaiterWithBitsConsumed) {
  const bool fromInterrupt = GetParam();
  TaskSet tasks;
  KnStatus st = KN_TIMEOUT;
  KnTick woke = 0;
  uint32_t actual = 0;
  uint32_t after = 0xFFFF;
  RunInKernel([&] {
    gGroup = KnCreateEventGroup("EG1");
    if (fromInterrupt) {
      KnInject(50, SetBit1FromInterrupt, nullptr);
    } else {
      tasks.Start("Setter", 120, [] {
        KnSleep(50);
        KnSetEvents(gGroup, 0x1 | 0x4, KN_OR);
      });
    }
    st = KnRetrieveEvents(gGroup, 0x1, KN_OR_CONSUME, &actual, 100);
    woke = KnGetTicks();
    after = KnEventGroupFlags(gGroup);
  });
  EXPECT_EQ(KN_SUCCESS, st);
  EXPECT_EQ(50u, woke);
  EXPECT_NE(0u, actual & 0x1);
  EXPECT_EQ(0u, after & 0x1);  // consumed
  EXPECT_EQ(fromInterrupt ? 0u : 0x4u, after);
}

INSTANTIATE_TEST_SUITE_P(FromTaskOrInterrupt, KnEventSetAt50, ::testing::Values(false, true));

TEST(KnEventGroup, PollAnswersNotPresentAndKeepsFlags) {
  KnStatus st = KN_SUCCESS;
  KnStatus andSt = KN_SUCCESS;
  uint32_t flags = 0;
  RunInKernel([&] {
    KnEventGroup* g = KnCreateEventGroup("EG");
    KnSetEvents(g, 0x2, KN_OR);
    uint32_t actual = 0;
    st = KnRetrieveEvents(g, 0x1, KN_OR, &actual, KN_NO_SUSPEND);
    andSt = KnRetrieveEvents(g, 0x3, KN_AND_CONSUME, &actual, KN_NO_SUSPEND);
    flags = KnEventGroupFlags(g);
  });
  EXPECT_EQ(KN_NOT_PRESENT, st);
  EXPECT_EQ(KN_NOT_PRESENT, andSt);
  EXPECT_EQ(0x2u, flags);
}

TEST(KnEventGroup, SetWithAndKeepsOnlyGivenBits) {
  uint32_t flags = 0;
  RunInKernel([&] {
    KnEventGroup* g = KnCreateEventGroup("EG");
    KnSetEvents(g, 0xF0, KN_OR);
    KnSetEvents(g, 0x30, KN_AND);
    flags = KnEventGroupFlags(g);
  });
  EXPECT_EQ(0x30u, flags);
}

// Every set checks all waiters in FIFO order against the flags left by the
// earlier ones: the first consumer of a bit takes it, an AND waiter wakes
// only when all its bits are there.
TEST(KnEventGroup, WaitersCheckedInFifoOrderOnEverySet) {
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    KnEventGroup* g = KnCreateEventGroup("EG");
    auto waiter = [&](const char* name, uint32_t bits, KnEventOp op) {
      return [&marks, g, name, bits, op] {
        uint32_t actual = 0;
        if (KnRetrieveEvents(g, bits, op, &actual, KN_SUSPEND) == KN_SUCCESS) marks.Add(name);
      };
    };
    tasks.Start("A", 50, waiter("A", 0x1, KN_OR_CONSUME));
    tasks.Start("B", 50, waiter("B", 0x1, KN_OR_CONSUME));
    tasks.Start("C", 50, waiter("C", 0x3, KN_AND));
    KnSleep(10);
    KnSetEvents(g, 0x1, KN_OR);  // A only: it consumed the bit before B is checked
    KnSleep(10);
    KnSetEvents(g, 0x2, KN_OR);  // C needs 0x3, bit 0x1 is gone
    KnSleep(10);
    KnSetEvents(g, 0x1, KN_OR);  // B consumes 0x1 first, so C still waits
    KnSleep(10);
    KnSetEvents(g, 0x1, KN_OR);  // C (0x2 was never consumed)
    KnSleep(10);
  });
  EXPECT_EQ((Strings{"A@10", "B@30", "C@40"}), marks.Get());
}

TEST(KnEventGroup, DeleteWakesWaitersWithObjectDeleted) {
  TaskSet tasks;
  std::vector<KnStatus> results;
  RunInKernel([&] {
    KnEventGroup* g = KnCreateEventGroup("EG");
    for (const char* name : {"A", "B"}) {
      tasks.Start(name, 50, [&results, g] {
        uint32_t actual = 0;
        results.push_back(KnRetrieveEvents(g, 0x1, KN_OR, &actual, 500));
      });
    }
    KnSleep(10);
    EXPECT_EQ(KN_SUCCESS, KnDeleteEventGroup(g));
    EXPECT_EQ(KN_INVALID_OBJECT, KnSetEvents(g, 1, KN_OR));
    KnSleep(10);
  });
  EXPECT_EQ((std::vector<KnStatus>{KN_OBJECT_DELETED, KN_OBJECT_DELETED}), results);
}

// ---- Semaphores and mutexes ---------------------------------------------------

// Waiters are served in arrival order, not by priority.
TEST(KnSemaphore, WaitersServedFifoRegardlessOfPriority) {
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    KnSemaphore* s = KnCreateSemaphore("S", 0);
    const std::pair<const char*, int> waiters[] = {{"Low", 90}, {"High", 10}, {"Mid", 50}};
    for (auto [name, prio] : waiters) {
      tasks.Start(name, prio, [&marks, s, name = name] {
        if (KnObtain(s, KN_SUSPEND) == KN_SUCCESS) marks.Add(name);
      });
      KnSleep(1);
    }
    for (int i = 0; i < 3; ++i) KnRelease(s);
    EXPECT_EQ(0u, KnSemaphoreCount(s));
    KnRelease(s);
    EXPECT_EQ(1u, KnSemaphoreCount(s));
  });
  EXPECT_EQ((Strings{"Low@3", "High@3", "Mid@3"}), marks.Get());
}

TEST(KnSemaphore, ObtainTimesOutAndPollFails) {
  KnStatus timed = KN_SUCCESS, poll = KN_SUCCESS, got = KN_TIMEOUT;
  KnTick woke = 0;
  RunInKernel([&] {
    KnSemaphore* s = KnCreateSemaphore("S", 0);
    poll = KnObtain(s, KN_NO_SUSPEND);
    timed = KnObtain(s, 100);
    woke = KnGetTicks();
    KnRelease(s);
    got = KnObtain(s, KN_NO_SUSPEND);
  });
  EXPECT_EQ(KN_TIMEOUT, poll);
  EXPECT_EQ(KN_TIMEOUT, timed);
  EXPECT_EQ(100u, woke);
  EXPECT_EQ(KN_SUCCESS, got);
}

TEST(KnMutex, OwnershipRulesAndFifoHandover) {
  TaskSet tasks;
  Marks marks;
  KnStatus byOther = KN_SUCCESS, again = KN_SUCCESS;
  RunInKernel([&] {
    KnSemaphore* m = KnCreateMutex("M");
    ASSERT_EQ(KN_SUCCESS, KnObtain(m, KN_SUSPEND));
    EXPECT_EQ(KnCurrentTask(), KnMutexOwner(m));
    again = KnObtain(m, KN_SUSPEND);  // non-recursive: refused, not a self-deadlock
    tasks.Start("Other", 50, [&] { byOther = KnRelease(m); });
    for (const char* name : {"A", "B"}) {
      tasks.Start(name, 50, [&marks, m, name] {
        if (KnObtain(m, KN_SUSPEND) != KN_SUCCESS) return;
        marks.Add(name);
        KnSleep(5);
        KnRelease(m);
      });
    }
    KnSleep(1);
    EXPECT_EQ(KN_SUCCESS, KnRelease(m));
    KnSleep(20);
    EXPECT_EQ(nullptr, KnMutexOwner(m));
  });
  EXPECT_EQ(KN_INVALID_STATE, again);
  EXPECT_EQ(KN_INVALID_STATE, byOther);
  EXPECT_EQ((Strings{"A@1", "B@6"}), marks.Get());
}

// Deleting a semaphore or a mutex wakes every waiter with KN_OBJECT_DELETED.
class KnSemaphoreDelete : public ::testing::TestWithParam<bool> {};

TEST_P(KnSemaphoreDelete, WakesWaitersWithObjectDeleted) {
  const bool mutex = GetParam();
  TaskSet tasks;
  std::vector<KnStatus> results;
  RunInKernel([&] {
    KnSemaphore* s = mutex ? KnCreateMutex("M") : KnCreateSemaphore("S", 0);
    if (mutex) KnObtain(s, KN_SUSPEND);
    for (const char* name : {"A", "B"})
      tasks.Start(name, 50, [&results, s] { results.push_back(KnObtain(s, KN_SUSPEND)); });
    KnSleep(1);
    EXPECT_EQ(KN_SUCCESS, KnDeleteSemaphore(s));
    KnSleep(1);
    EXPECT_EQ(KN_INVALID_OBJECT, KnRelease(s));
  });
  EXPECT_EQ((std::vector<KnStatus>{KN_OBJECT_DELETED, KN_OBJECT_DELETED}), results);
}

INSTANTIATE_TEST_SUITE_P(SemaphoreOrMutex, KnSemaphoreDelete, ::testing::Values(false, true));

// A task terminated while holding a mutex hands it to the first waiter.
TEST(KnMutex, TerminatedOwnerPassesMutexToWaiter) {
  TaskSet tasks;
  Marks marks;
  RunInKernel([&] {
    KnSemaphore* m = KnCreateMutex("M");
    KnTask* holder = tasks.Start("Holder", 50, [m] {
      KnObtain(m, KN_SUSPEND);
      KnSleep(KN_SUSPEND);
    });
    KnTask* waiter = tasks.Start("Waiter", 50, [&marks, m] {
      if (KnObtain(m, KN_SUSPEND) == KN_SUCCESS) marks.Add("Waiter");
    });
    KnSleep(5);
    EXPECT_EQ(KN_SUCCESS, KnTerminateTask(holder));
    KnSleep(1);
    EXPECT_EQ(KN_TASK_TERMINATED, KnTaskGetState(waiter));
  });
  EXPECT_EQ((Strings{"Waiter@5"}), marks.Get());
}

// A lock layered over a kernel mutex hands the kernel its holder when a
// second task has to wait: the waiter then queues behind that holder, the
// deadlock report names it, and its release passes the mutex on.
TEST(KnMutex, AssignedOwnerIsWaitedForAndReportedAndPassesItOn) {
  TaskSet tasks;
  Marks marks;
  KnStopReason reason = RunInKernel(KN_STOP_DEADLOCK, [&] {
    KnSemaphore* m = KnCreateMutex("M");
    KnSemaphore* go = KnCreateSemaphore("Go", 0);
    KnTask* holder = tasks.Start("Holder", 50, [&marks, m, go] {
      KnObtain(go, KN_SUSPEND);
      marks.Add("Holder releases");
      EXPECT_EQ(KN_SUCCESS, KnRelease(m));
    });
    EXPECT_EQ(KN_SUCCESS, KnMutexAssignOwner(m, holder));
    EXPECT_EQ(KN_SUCCESS, KnMutexAssignOwner(m, holder));  // already its holder
    EXPECT_EQ(holder, KnMutexOwner(m));
    EXPECT_EQ(KN_INVALID_STATE, KnMutexAssignOwner(m, KnCurrentTask()));  // held by another
    tasks.Start("Waiter", 60, [&marks, m] {
      if (KnObtain(m, KN_SUSPEND) != KN_SUCCESS) return;
      marks.Add("Waiter owns");
      KnRelease(m);
    });
    KnSleep(5);
    KnRelease(go);
    KnSleep(5);
    EXPECT_EQ(nullptr, KnMutexOwner(m));
    // Blocked forever behind an assigned holder: the report names the holder.
    KnSemaphore* held = KnCreateMutex("Held");
    KnTask* sleeper = tasks.Start("Sleeper", 50, [] { KnSleep(KN_SUSPEND); });
    KnSleep(1);
    EXPECT_EQ(KN_SUCCESS, KnMutexAssignOwner(held, sleeper));
    KnObtain(held, KN_SUSPEND);
  });
  EXPECT_EQ((Strings{"Holder releases@5", "Waiter owns@5"}), marks.Get());
  EXPECT_EQ(KN_STOP_DEADLOCK, reason);
  EXPECT_NE(std::string::npos,
            KnDeadlockReport().find("task 'init' waits on mutex 'Held' held by 'Sleeper'"))
      << KnDeadlockReport();
}

TEST(KnMutex, AssignOwnerRefusesEndedTasksAndNonMutexes) {
  TaskSet tasks;
  RunInKernel([&] {
    KnSemaphore* m = KnCreateMutex("M");
    KnSemaphore* s = KnCreateSemaphore("S", 0);
    KnTask* ended = tasks.Start("Ended", 50, [] {});
    KnTask* created = tasks.Create("Created", 50, [] {});
    KnSleep(1);
    EXPECT_EQ(KN_INVALID_STATE, KnMutexAssignOwner(m, ended));
    EXPECT_EQ(KN_INVALID_STATE, KnMutexAssignOwner(m, created));
    EXPECT_EQ(KN_INVALID_OBJECT, KnMutexAssignOwner(s, KnCurrentTask()));
    EXPECT_EQ(KN_INVALID_OBJECT, KnMutexAssignOwner(m, nullptr));
    EXPECT_EQ(KN_INVALID_OBJECT, KnMutexAssignOwner(nullptr, KnCurrentTask()));
    EXPECT_EQ(nullptr, KnMutexOwner(m));
    KnDeleteTask(created);
  });
}

}  // namespace
