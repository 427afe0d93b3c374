// Tests of the chip kit's queues: entries of any size copied whole, FIFO and
// priority order of waiting receivers and posters, a post that blocks on a
// full queue until a receiver makes room, the switch to a higher-priority
// receiver before the post returns, polls, time-outs, posts from interrupt
// context, destruction under waiters, and the idle rule of a message loop.
#include <cstring>

#include "KnTestUtil.h"
#include "chipkit/ChipKit.h"

namespace {

// An entry that carries a pointer: its size comes from sizeof.
struct Entry {
  const char* text;
  UInt32 n;
};

Queue_t gQueue = nullptr;

TEST(KitQueue, EntriesOfAnySizeComeOutWholeInOrder) {
  std::vector<Entry> got;
  const char* a = "a";
  const char* b = "b";
  EXPECT_EQ(
      KN_STOP_IDLE, RunInKernel([&] {
        Queue_t q = OSQUEUE_CreateDebug(4, sizeof(Entry), OSSUSPEND_FIFO, __FILE__, __LINE__);
        Entry e1{a, 1}, e2{b, 0xFFFFFFFF};
        EXPECT_EQ(OSSTATUS_SUCCESS, OSQUEUE_PostDebug(q, &e1, TICKS_NO_WAIT, __FILE__, __LINE__));
        EXPECT_EQ(OSSTATUS_SUCCESS, OSQUEUE_PostDebug(q, &e2, TICKS_NO_WAIT, __FILE__, __LINE__));
        EXPECT_EQ(2u, OSQUEUE_GetMessageCount(q));
        for (int i = 0; i < 2; ++i) {
          Entry out{};
          EXPECT_EQ(OSSTATUS_SUCCESS,
                    OSQUEUE_PendDebug(q, &out, TICKS_NO_WAIT, __FILE__, __LINE__));
          got.push_back(out);
        }
        EXPECT_TRUE(OSQUEUE_IsEmpty(q));
        OSQUEUE_DestroyDebug(q, __FILE__, __LINE__);
        EXPECT_EQ(0u, KitLiveQueues());
      }));
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(a, got[0].text);
  EXPECT_EQ(1u, got[0].n);
  EXPECT_EQ(b, got[1].text);
  EXPECT_EQ(0xFFFFFFFFu, got[1].n);
}

TEST(KitQueue, CreationRefusesEmptyShapesAndUnknownOrders) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              EXPECT_EQ(nullptr, OSQUEUE_CreateDebug(0, 4, OSSUSPEND_FIFO, __FILE__, __LINE__));
              EXPECT_EQ(nullptr, OSQUEUE_CreateDebug(4, 0, OSSUSPEND_FIFO, __FILE__, __LINE__));
              EXPECT_EQ(nullptr,
                        OSQUEUE_CreateDebug(4, 4, static_cast<OSSuspend_t>(3), __FILE__, __LINE__));
              EXPECT_EQ(0u, KitLiveQueues());
            }));
}

// Three receivers of priorities 60, 40 and 50 wait on an empty queue in
// that order of arrival; three posts then serve them in the queue's order.
struct OrderCase {
  OSSuspend_t mode;
  const char* expected;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << (c.mode == OSSUSPEND_FIFO ? "FIFO" : "PRIORITY");
}
class KitQueueReceiverOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(KitQueueReceiverOrder, PostsServeWaitingReceiversInTheQueuesOrder) {
  TaskSet tasks;
  std::string order;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gQueue = OSQUEUE_CreateDebug(4, sizeof(UInt32), GetParam().mode, __FILE__, __LINE__);
              for (int prio : {60, 40, 50}) {
                tasks.Start(std::string("R").append(std::to_string(prio)).c_str(), prio,
                            [&order, prio] {
                              UInt32 v = 0;
                              OSQUEUE_PendDebug(gQueue, &v, TICKS_FOREVER, __FILE__, __LINE__);
                              order += std::to_string(prio) + ":" + std::to_string(v) + " ";
                            });
                KnSleep(1);  // arrive one after the other
              }
              EXPECT_EQ(3u, OSQUEUE_GetWaitingReceivers(gQueue));
              for (UInt32 v = 1; v <= 3; ++v)
                OSQUEUE_PostDebug(gQueue, &v, TICKS_NO_WAIT, __FILE__, __LINE__);
            }));
  EXPECT_EQ(GetParam().expected, order);
}

INSTANTIATE_TEST_SUITE_P(Orders, KitQueueReceiverOrder,
                         ::testing::Values(OrderCase{OSSUSPEND_FIFO, "60:1 40:2 50:3 "},
                                           OrderCase{OSSUSPEND_PRIORITY, "40:1 50:2 60:3 "}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) {
                           return info.param.mode == OSSUSPEND_FIFO ? std::string("Fifo")
                                                                    : std::string("Priority");
                         });

// A receiver of higher priority than the poster runs inside the post: its
// mark comes before the poster's "posted".
TEST(KitQueue, PostSwitchesToAHigherPriorityReceiverAtOnce) {
  TaskSet tasks;
  Marks marks;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gQueue =
                  OSQUEUE_CreateDebug(2, sizeof(UInt32), OSSUSPEND_PRIORITY, __FILE__, __LINE__);
              tasks.Start("High", 30, [&] {
                UInt32 v = 0;
                OSQUEUE_PendDebug(gQueue, &v, TICKS_FOREVER, __FILE__, __LINE__);
                marks.Add("got" + std::to_string(v));
              });
              tasks.Start("Low", 70, [&] {
                UInt32 v = 7;
                OSQUEUE_PostDebug(gQueue, &v, TICKS_FOREVER, __FILE__, __LINE__);
                marks.Add("posted");
              });
            }));
  EXPECT_EQ((Strings{"got7@0", "posted@0"}), marks.Get());
}

// With the queue full, the next poster waits until a receiver takes one;
// the waiting entry then joins the queue behind the others.
TEST(KitQueue, PostToAFullQueueWaitsUntilAReceiverTakesOne) {
  TaskSet tasks;
  Marks marks;
  std::vector<UInt32> drained;
  EXPECT_EQ(
      KN_STOP_IDLE, RunInKernel([&] {
        gQueue = OSQUEUE_CreateDebug(2, sizeof(UInt32), OSSUSPEND_PRIORITY, __FILE__, __LINE__);
        tasks.Start("Poster", 50, [&] {
          for (UInt32 v = 1; v <= 3; ++v) {
            OSStatus_t st = OSQUEUE_PostDebug(gQueue, &v, TICKS_FOREVER, __FILE__, __LINE__);
            marks.Add("posted" + std::to_string(v) + (st == OSSTATUS_SUCCESS ? "" : "!"));
          }
        });
        EXPECT_EQ(1u, OSQUEUE_GetWaitingPosters(gQueue));
        KnSleep(100);
        UInt32 v = 0;
        OSQUEUE_PendDebug(gQueue, &v, TICKS_NO_WAIT, __FILE__, __LINE__);
        marks.Add("took" + std::to_string(v));
        while (OSQUEUE_PendDebug(gQueue, &v, TICKS_NO_WAIT, __FILE__, __LINE__) == OSSTATUS_SUCCESS)
          drained.push_back(v);
      }));
  EXPECT_EQ((Strings{"posted1@0", "posted2@0", "posted3@100", "took1@100"}), marks.Get());
  EXPECT_EQ((std::vector<UInt32>{2, 3}), drained);
}

TEST(KitQueue, PollsAndTimeOutsAnswerTimeout) {
  OSStatus_t pollFull = OSSTATUS_SUCCESS, pollEmpty = OSSTATUS_SUCCESS,
             waitEmpty = OSSTATUS_SUCCESS;
  OSStatus_t waitFull = OSSTATUS_SUCCESS;
  KnTick after = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              Queue_t q =
                  OSQUEUE_CreateDebug(1, sizeof(UInt32), OSSUSPEND_FIFO, __FILE__, __LINE__);
              UInt32 v = 1;
              pollEmpty = OSQUEUE_PendDebug(q, &v, TICKS_NO_WAIT, __FILE__, __LINE__);
              waitEmpty = OSQUEUE_PendDebug(q, &v, 30, __FILE__, __LINE__);
              OSQUEUE_PostDebug(q, &v, TICKS_NO_WAIT, __FILE__, __LINE__);
              pollFull = OSQUEUE_PostDebug(q, &v, TICKS_NO_WAIT, __FILE__, __LINE__);
              waitFull = OSQUEUE_PostDebug(q, &v, 70, __FILE__, __LINE__);
              after = KnGetTicks();
              EXPECT_EQ(0u, OSQUEUE_GetWaitingPosters(q));
              EXPECT_EQ(0u, OSQUEUE_GetWaitingReceivers(q));
            }));
  EXPECT_EQ(OSSTATUS_TIMEOUT, pollEmpty);
  EXPECT_EQ(OSSTATUS_TIMEOUT, waitEmpty);
  EXPECT_EQ(OSSTATUS_TIMEOUT, pollFull);
  EXPECT_EQ(OSSTATUS_TIMEOUT, waitFull);
  EXPECT_EQ(100u, after);
}

// An interrupt never waits: its post succeeds while there is room and
// fails on a full queue, even when it asks to wait for ever.
OSStatus_t gIsrResults[3];
void PostFromInterrupt(void*) {
  for (UInt32 v = 0; v < 3; ++v)
    gIsrResults[v] = OSQUEUE_PostDebug(gQueue, &v, TICKS_FOREVER, __FILE__, __LINE__);
}

TEST(KitQueue, PostFromInterruptContextFailsOnAFullQueue) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              gQueue = OSQUEUE_CreateDebug(2, sizeof(UInt32), OSSUSPEND_FIFO, __FILE__, __LINE__);
              KnInject(10, PostFromInterrupt, nullptr);
              KnSleep(20);
              EXPECT_EQ(2u, OSQUEUE_GetMessageCount(gQueue));
            }));
  EXPECT_EQ(OSSTATUS_SUCCESS, gIsrResults[0]);
  EXPECT_EQ(OSSTATUS_SUCCESS, gIsrResults[1]);
  EXPECT_EQ(OSSTATUS_FAILURE, gIsrResults[2]);
}

TEST(KitQueue, DestroyingAQueueReleasesItsWaitersWithFailure) {
  TaskSet tasks;
  OSStatus_t receiver = OSSTATUS_SUCCESS;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gQueue = OSQUEUE_CreateDebug(1, sizeof(UInt32), OSSUSPEND_FIFO, __FILE__, __LINE__);
              tasks.Start("R", 50, [&] {
                UInt32 v = 0;
                receiver = OSQUEUE_PendDebug(gQueue, &v, TICKS_FOREVER, __FILE__, __LINE__);
              });
              EXPECT_EQ(OSSTATUS_SUCCESS, OSQUEUE_DestroyDebug(gQueue, __FILE__, __LINE__));
              KnSleep(1);
            }));
  EXPECT_EQ(OSSTATUS_FAILURE, receiver);
}

// A receiver waiting without limit is a message loop at rest: the run ends
// idle. A poster waiting without limit on a full queue nobody drains is
// stuck: the run ends in deadlock and names it.
TEST(KitQueue, AMessageLoopWaitingForInputIsIdle) {
  TaskSet tasks;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gQueue = OSQUEUE_CreateDebug(1, sizeof(UInt32), OSSUSPEND_FIFO, __FILE__, __LINE__);
              OSQUEUE_ChangeName(gQueue, "Loop");
              tasks.Start("Loop", 50, [] {
                UInt32 v = 0;
                for (;;) OSQUEUE_PendDebug(gQueue, &v, TICKS_FOREVER, __FILE__, __LINE__);
              });
            }));
}

TEST(KitQueue, APosterStuckOnAFullQueueIsADeadlock) {
  TaskSet tasks;
  RunInKernel(KN_STOP_DEADLOCK, [&] {
    gQueue = OSQUEUE_CreateDebug(1, sizeof(UInt32), OSSUSPEND_FIFO, __FILE__, __LINE__);
    OSQUEUE_ChangeName(gQueue, "Full");
    tasks.Start("Stuck", 50, [] {
      UInt32 v = 0;
      for (;;) OSQUEUE_PostDebug(gQueue, &v, TICKS_FOREVER, __FILE__, __LINE__);
    });
  });
  EXPECT_NE(std::string::npos, KnDeadlockReport().find("Stuck"));
  EXPECT_NE(std::string::npos, KnDeadlockReport().find("Full"));
}

// A receiver terminated in its wait leaves a record behind; the next post
// goes to the next live receiver, not into the dead one.
TEST(KitQueue, AReceiverTerminatedInItsWaitIsSkipped) {
  TaskSet tasks;
  UInt32 got = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gQueue = OSQUEUE_CreateDebug(1, sizeof(UInt32), OSSUSPEND_FIFO, __FILE__, __LINE__);
              KnTask* dead = tasks.Start("Dead", 50, [] {
                UInt32 v = 0;
                OSQUEUE_PendDebug(gQueue, &v, TICKS_FOREVER, __FILE__, __LINE__);
              });
              tasks.Start("Live", 50, [&] {
                OSQUEUE_PendDebug(gQueue, &got, TICKS_FOREVER, __FILE__, __LINE__);
              });
              KnTerminateTask(dead);
              UInt32 v = 5;
              OSQUEUE_PostDebug(gQueue, &v, TICKS_NO_WAIT, __FILE__, __LINE__);
              KnSleep(1);
              EXPECT_TRUE(OSQUEUE_IsEmpty(gQueue));
            }));
  EXPECT_EQ(5u, got);
}

}  // namespace
