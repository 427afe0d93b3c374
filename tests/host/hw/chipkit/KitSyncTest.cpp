// Tests of the chip kit's tasks, semaphores, timers and deferred interrupt
// handlers: one priority space with the kernel, the order a semaphore
// releases its waiters in, time-outs, timer routines in interrupt context
// (periodic, stopped and destroyed from their own routine), and HISRs that
// run ahead of every task.
#include "KnTestUtil.h"
#include "chipkit/ChipKit.h"

namespace {

// The task body, timer routines and handlers below are plain functions that cannot capture a
// test's locals. They reach its Marks through this pointer, so a test must set it before its run
// starts.
Marks* gMarks = nullptr;
Semaphore_t gSem = nullptr;

void KitTaskBody() {
  Task_t self = OSTASK_GetCurrentTask();
  // Yields "VAZIZEZ:36" in the test below; the expected strings there show that a mark also
  // carries the tick, as in "@0".
  gMarks->Add(std::string(OSTASK_GetName(self)) + ":" + std::to_string(OSTASK_GetPriority(self)));
  OSTASK_Sleep(10);
  gMarks->Add("woke");
}

// A kit task's priority is the kernel's: at 36 it runs ahead of the
// harness (100) as soon as it is created, and its name and recorded stack
// size are its own.
TEST(KitTask, CreatedTaskRunsAtOnceInTheKernelsPrioritySpace) {
  Marks marks;
  gMarks = &marks;
  UInt32 stack = 0;
  // Starts as a non-null value, so the null expected at the end proves that the call in the run
  // stored its answer.
  Task_t outside = reinterpret_cast<Task_t>(1);
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              // The new task outranks the harness, so its body runs up to its sleep before this
              // call returns. That is why its mark precedes "created".
              Task_t t = OSTASK_CreateDebug(KitTaskBody, "VAZIZEZ", 36, 20480, __FILE__, __LINE__);
              marks.Add("created");
              stack = OSTASK_GetStackSize(t);
              EXPECT_EQ(36, KnTaskPriority(OSTASK_GetKernelTask(t)));
              outside = OSTASK_GetCurrentTask();  // the harness is no kit task
              EXPECT_EQ(1u, KitLiveTasks());
              // Sleeps past tick 10, when the body wakes and returns; the finished task then no
              // longer counts as live.
              KnSleep(20);
              EXPECT_EQ(0u, KitLiveTasks());
            }));
  EXPECT_EQ((Strings{"VAZIZEZ:36@0", "created@0", "woke@10"}), marks.Get());
  EXPECT_EQ(20480u, stack);
  EXPECT_EQ(nullptr, outside);
}

struct SemCase {
  OSSuspend_t mode;
  const char* expected;
};
void PrintTo(const SemCase& c, std::ostream* os) {
  *os << (c.mode == OSSUSPEND_FIFO ? "FIFO" : "PRIORITY");
}
class KitSemaphoreOrder : public ::testing::TestWithParam<SemCase> {};

TEST_P(KitSemaphoreOrder, ReleasesServeWaitersInTheSemaphoresOrder) {
  TaskSet tasks;
  std::string order;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gSem = OSSEMAPHORE_CreateDebug(0, GetParam().mode, __FILE__, __LINE__);
              for (int prio : {60, 40, 50}) {
                // The priority is captured by value because the loop variable changes, while the
                // order string is shared by reference and outlives the run.
                tasks.Start("W", prio, [&order, prio] {
                  OSSEMAPHORE_ObtainDebug(gSem, TICKS_FOREVER, __FILE__, __LINE__);
                  order += std::to_string(prio) + " ";
                });
                // Lets each task reach its wait before the next one starts. Arrival is then 60,
                // 40, 50, which differs from the priority order 40, 50, 60, so the two modes can
                // be told apart.
                KnSleep(1);
              }
              // Every release lets one waiter through, and three releases for three waiters leave
              // the count at zero.
              for (int i = 0; i < 3; ++i) OSSEMAPHORE_ReleaseDebug(gSem, __FILE__, __LINE__);
              EXPECT_EQ(0u, OSSEMAPHORE_GetCount(gSem));
            }));
  EXPECT_EQ(GetParam().expected, order);
}

INSTANTIATE_TEST_SUITE_P(Orders, KitSemaphoreOrder,
                         ::testing::Values(SemCase{OSSUSPEND_FIFO, "60 40 50 "},
                                           SemCase{OSSUSPEND_PRIORITY, "40 50 60 "}),
                         [](const ::testing::TestParamInfo<SemCase>& info) {
                           return info.param.mode == OSSUSPEND_FIFO ? std::string("Fifo")
                                                                    : std::string("Priority");
                         });

TEST(KitSemaphore, CountsTokensAndTimesOut) {
  OSStatus_t first = OSSTATUS_FAILURE, second = OSSTATUS_FAILURE, timed = OSSTATUS_SUCCESS;
  KnTick after = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              // The single starting token goes to the first poll. The second poll finds none and
              // times out at once, and the third call waits its full 25 ticks.
              Semaphore_t s = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
              OSSEMAPHORE_ChangeName(s, "SEMVT1");
              EXPECT_STREQ("SEMVT1", OSSEMAPHORE_GetName(s));
              first = OSSEMAPHORE_ObtainDebug(s, TICKS_NO_WAIT, __FILE__, __LINE__);
              second = OSSEMAPHORE_ObtainDebug(s, TICKS_NO_WAIT, __FILE__, __LINE__);
              timed = OSSEMAPHORE_ObtainDebug(s, 25, __FILE__, __LINE__);
              after = KnGetTicks();
              OSSEMAPHORE_DestroyDebug(s, __FILE__, __LINE__);
              EXPECT_EQ(0u, KitLiveSemaphores());
            }));
  EXPECT_EQ(OSSTATUS_SUCCESS, first);
  EXPECT_EQ(OSSTATUS_TIMEOUT, second);
  EXPECT_EQ(OSSTATUS_TIMEOUT, timed);
  // The two polls use no time, so the clock shows the 25 ticks of the timed wait alone.
  EXPECT_EQ(25u, after);
}

// Blocking with interrupts masked is a misuse that ends the run.
TEST(KitSemaphore, WaitingWithInterruptsMaskedIsAFault) {
  RunInKernel(KN_STOP_FAULT, [] {
    // With a count of zero the obtain cannot be served at once and has to block, which is the case
    // under test.
    Semaphore_t s = OSSEMAPHORE_CreateDebug(0, OSSUSPEND_FIFO, __FILE__, __LINE__);
    KnDisableInterrupts();
    OSSEMAPHORE_ObtainDebug(s, TICKS_FOREVER, __FILE__, __LINE__);
    ADD_FAILURE() << "the wait returned";
  });
}

// ---- Timers and HISRs ---------------------------------------------------------------
Timer_t gTimer = nullptr;
// Keeps its value from one test to the next, so each test that uses PeriodicRoutine sets it to
// zero first.
int gFires = 0;
bool gInInterrupt = false;

void PeriodicRoutine(UInt32 id) {
  gInInterrupt = KnInInterrupt();
  gMarks->Add("fire" + std::to_string(id));
  // The mark is added before the stop, so the third firing still shows. Without the stop the timer
  // would fire again at tick 250.
  if (++gFires == 3) OSTIMER_Stop(gTimer);
}

TEST(KitTimer, PeriodicRoutineRunsInInterruptContextUntilStopped) {
  Marks marks;
  gMarks = &marks;
  gFires = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              // The routine gets id 7, fires first after 100 ticks and then every 50. Creation
              // leaves the timer stopped until it is started.
              gTimer = OSTIMER_CreateDebug("T", PeriodicRoutine, 7, 100, 50, __FILE__, __LINE__);
              EXPECT_FALSE(OSTIMER_IsRunning(gTimer));
              EXPECT_EQ(OSSTATUS_SUCCESS, OSTIMER_Start(gTimer));
              KnSleep(1000);
              EXPECT_FALSE(OSTIMER_IsRunning(gTimer));
            }));
  EXPECT_EQ((Strings{"fire7@100", "fire7@150", "fire7@200"}), marks.Get());
  EXPECT_TRUE(gInInterrupt);
}

// Destroys the timer while its own routine is still running on its behalf.
void DestroyOwnTimer(UInt32) {
  gMarks->Add("fire");
  OSTIMER_DestroyDebug(gTimer, __FILE__, __LINE__);
}

TEST(KitTimer, ARoutineMayDestroyItsOwnTimer) {
  Marks marks;
  gMarks = &marks;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              // With a period of 10 a surviving timer would fire again at 20, 30 and so on during
              // the sleep; the single mark shows that it is gone.
              gTimer = OSTIMER_CreateDebug("T", DestroyOwnTimer, 0, 10, 10, __FILE__, __LINE__);
              OSTIMER_Start(gTimer);
              KnSleep(100);
              EXPECT_EQ(0u, KitLiveTimers());
            }));
  EXPECT_EQ((Strings{"fire@10"}), marks.Get());
}

TEST(KitTimer, ResetArmsWithNewTimes) {
  Marks marks;
  gMarks = &marks;
  gFires = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              gTimer = OSTIMER_CreateDebug("T", PeriodicRoutine, 1, 500, 0, __FILE__, __LINE__);
              OSTIMER_Start(gTimer);
              KnSleep(5);
              // Called at tick 5, the new delay of 20 gives a firing at 25 and replaces the one
              // due at 500. The period of 0 makes it fire once, and the sleep that follows runs
              // past both times.
              OSTIMER_Reset(gTimer, 20, 0);
              KnSleep(1000);
            }));
  EXPECT_EQ((Strings{"fire1@25"}), marks.Get());
}

void HisrBody() { gMarks->Add("hisr"); }
Hisr_t gHisr = nullptr;
void ActivateFromInterrupt(void*) {
  gMarks->Add("isr");
  OSHISR_Activate(gHisr);
}

// The HISR activated by an interrupt runs before a ready task of the
// highest kernel priority.
TEST(KitHisr, ActivatedHandlerRunsAheadOfEveryTask) {
  TaskSet tasks;
  Marks marks;
  gMarks = &marks;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gHisr = OSHISR_CreateDebug(HisrBody, "FLIP_H", 1, 768, __FILE__, __LINE__);
              EXPECT_EQ(1u, KitLiveHisrs());
              // This task becomes ready at tick 10, the same tick as the injected interrupt, so
              // handler and task compete directly.
              tasks.Start("Top", 0, [&] {
                KnSleep(10);
                marks.Add("task");
              });
              KnInject(10, ActivateFromInterrupt, nullptr);
              KnSleep(20);
              OSHISR_DestroyDebug(gHisr, __FILE__, __LINE__);
              EXPECT_EQ(0u, KitLiveHisrs());
            }));
  // Guards the indexing below. The mark at index 1 must be the handler's and the one at index 2
  // the task's, both at tick 10.
  ASSERT_EQ(3u, marks.Get().size());
  EXPECT_EQ("hisr@10", marks.Get()[1]);
  EXPECT_EQ("task@10", marks.Get()[2]);
}

}  // namespace
