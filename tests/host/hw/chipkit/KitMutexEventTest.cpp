// Tests of the chip kit's mutexes and event flags: ownership, the order a
// released mutex passes to its waiters in, time-outs, a destroyed holder's
// mutex passing on, and event flags that one wait consumes.
#include "KnTestUtil.h"
#include "chipkit/KitSync.h"
#include "chipkit/KitTaskCtl.h"

namespace {

Mutex_t gMutex = nullptr;

struct MutexCase {
  OSSuspend_t mode;
  const char* expected;
};
void PrintTo(const MutexCase& c, std::ostream* os) {
  *os << (c.mode == OSSUSPEND_FIFO ? "FIFO" : "PRIORITY");
}
class KitMutexOrder : public ::testing::TestWithParam<MutexCase> {};

// Three tasks queue on a held mutex; each release hands it to the next
// waiter in the mutex's order, and the holder that leaves releases it.
TEST_P(KitMutexOrder, ReleasePassesTheMutexInItsOrder) {
  TaskSet tasks;
  std::string order;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gMutex = OSMUTEX_CreateDebug(GetParam().mode, __FILE__, __LINE__);
              EXPECT_EQ(OSSTATUS_SUCCESS, OSMUTEX_ObtainDebug(gMutex, 0, __FILE__, __LINE__));
              for (int prio : {60, 40, 50}) {
                tasks.Start("W", prio, [&order, prio] {
                  EXPECT_EQ(OSSTATUS_SUCCESS,
                            OSMUTEX_ObtainDebug(gMutex, TICKS_FOREVER, __FILE__, __LINE__));
                  order += std::to_string(prio) + " ";
                  EXPECT_EQ(OSSTATUS_SUCCESS, OSMUTEX_ReleaseDebug(gMutex, __FILE__, __LINE__));
                });
                KnSleep(1);
              }
              EXPECT_EQ(OSSTATUS_SUCCESS, OSMUTEX_ReleaseDebug(gMutex, __FILE__, __LINE__));
              KnSleep(1);
              EXPECT_EQ(nullptr, OSMUTEX_GetOwner(gMutex));
              OSMUTEX_DestroyDebug(gMutex, __FILE__, __LINE__);
              EXPECT_EQ(0u, KitLiveMutexes());
            }));
  EXPECT_EQ(GetParam().expected, order);
}

INSTANTIATE_TEST_SUITE_P(Orders, KitMutexOrder,
                         ::testing::Values(MutexCase{OSSUSPEND_FIFO, "60 40 50 "},
                                           MutexCase{OSSUSPEND_PRIORITY, "40 50 60 "}),
                         [](const ::testing::TestParamInfo<MutexCase>& info) {
                           return info.param.mode == OSSUSPEND_FIFO ? std::string("Fifo")
                                                                    : std::string("Priority");
                         });

// Only the holder releases; asking again while holding fails instead of
// deadlocking; a wait on another's mutex runs out.
TEST(KitMutex, OwnershipIsCheckedAndWaitsTimeOut) {
  TaskSet tasks;
  OSStatus_t again = OSSTATUS_SUCCESS, foreign = OSSTATUS_SUCCESS, timed = OSSTATUS_SUCCESS;
  KnTick timedAt = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gMutex = OSMUTEX_CreateDebug(OSSUSPEND_PRIORITY, __FILE__, __LINE__);
              OSMUTEX_ObtainDebug(gMutex, TICKS_FOREVER, __FILE__, __LINE__);
              again = OSMUTEX_ObtainDebug(gMutex, 10, __FILE__, __LINE__);
              tasks.Start("Other", 50, [&] {
                foreign = OSMUTEX_ReleaseDebug(gMutex, __FILE__, __LINE__);
                timed = OSMUTEX_ObtainDebug(gMutex, 30, __FILE__, __LINE__);
                timedAt = KnGetTicks();
              });
              KnSleep(100);
              EXPECT_EQ(KnCurrentTask(), OSMUTEX_GetOwner(gMutex));
              OSMUTEX_ReleaseDebug(gMutex, __FILE__, __LINE__);
              OSMUTEX_DestroyDebug(gMutex, __FILE__, __LINE__);
            }));
  EXPECT_EQ(OSSTATUS_FAILURE, again);
  EXPECT_EQ(OSSTATUS_FAILURE, foreign);
  EXPECT_EQ(OSSTATUS_TIMEOUT, timed);
  EXPECT_EQ(30u, timedAt);
}

// A holder destroyed from outside leaves its mutex to the task waiting for
// it, which would otherwise wait for ever.
TEST(KitMutex, DestroyedHolderPassesTheMutexOn) {
  std::string got;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gMutex = OSMUTEX_CreateDebug(OSSUSPEND_FIFO, __FILE__, __LINE__);
              static std::string* out;
              out = &got;
              Task_t holder = OSTASK_CreateWithArg(
                  [](void*) {
                    OSMUTEX_ObtainDebug(gMutex, TICKS_FOREVER, __FILE__, __LINE__);
                    OSTASK_Sleep(TICKS_FOREVER);
                  },
                  nullptr, "Holder", 40, 4096);
              Task_t waiter = OSTASK_CreateWithArg(
                  [](void*) {
                    if (OSMUTEX_ObtainDebug(gMutex, TICKS_FOREVER, __FILE__, __LINE__) ==
                        OSSTATUS_SUCCESS)
                      *out = "obtained";
                    OSMUTEX_ReleaseDebug(gMutex, __FILE__, __LINE__);
                  },
                  nullptr, "Waiter", 41, 4096);
              (void)waiter;
              KnSleep(5);
              EXPECT_EQ(OSSTATUS_SUCCESS, OSTASK_Destroy(holder));
              KnSleep(5);
              OSMUTEX_DestroyDebug(gMutex, __FILE__, __LINE__);
            }));
  EXPECT_EQ("obtained", got);
}

// ---- Event flags ---------------------------------------------------------------------

// One Set lets exactly one Wait through; a flag raised before the wait is
// taken at once; Clear lowers it; waits time out in ticks.
TEST(KitEvent, WaitConsumesTheFlag) {
  OSStatus_t first = OSSTATUS_FAILURE, second = OSSTATUS_FAILURE, cleared = OSSTATUS_FAILURE;
  KnTick secondAt = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              size_t objects = KnLiveObjects();
              Event_t e = OSEVENT_CreateDebug("ev", __FILE__, __LINE__);
              EXPECT_EQ(objects + 1, KnLiveObjects());
              EXPECT_FALSE(OSEVENT_IsSet(e));
              OSEVENT_SetDebug(e, __FILE__, __LINE__);
              first = OSEVENT_WaitDebug(e, 100, __FILE__, __LINE__);
              EXPECT_FALSE(OSEVENT_IsSet(e));
              second = OSEVENT_WaitDebug(e, 40, __FILE__, __LINE__);
              secondAt = KnGetTicks();
              OSEVENT_SetDebug(e, __FILE__, __LINE__);
              OSEVENT_ClearDebug(e, __FILE__, __LINE__);
              cleared = OSEVENT_WaitDebug(e, TICKS_NO_WAIT, __FILE__, __LINE__);
              OSEVENT_DestroyDebug(e, __FILE__, __LINE__);
              EXPECT_EQ(objects, KnLiveObjects());
              EXPECT_EQ(0u, KitLiveEvents());
            }));
  EXPECT_EQ(OSSTATUS_SUCCESS, first);
  EXPECT_EQ(OSSTATUS_TIMEOUT, second);
  EXPECT_EQ(40u, secondAt);
  EXPECT_EQ(OSSTATUS_TIMEOUT, cleared);
}

Event_t gEvent = nullptr;
void SetFromInterrupt(void*) { OSEVENT_SetDebug(gEvent, __FILE__, __LINE__); }

TEST(KitEvent, InterruptSetWakesTheWaitingTask) {
  KnTick woke = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gEvent = OSEVENT_CreateDebug("ev", __FILE__, __LINE__);
              KnInject(70, SetFromInterrupt, nullptr);
              EXPECT_EQ(OSSTATUS_SUCCESS,
                        OSEVENT_WaitDebug(gEvent, TICKS_FOREVER, __FILE__, __LINE__));
              woke = KnGetTicks();
              OSEVENT_DestroyDebug(gEvent, __FILE__, __LINE__);
            }));
  EXPECT_EQ(70u, woke);
}

}  // namespace
