// Tests of the chip kit's heap, its inter-task messages with their use
// counts, the millisecond timer and the kit's log.
#include <cstring>

#include "KnTestUtil.h"
#include "chipkit/KitMsg.h"

namespace {

TEST(KitHeap, BlocksAreCountedUntilFreed) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              // A request for no bytes answers null and must not be counted, because the checks
              // below expect the two real blocks alone.
              EXPECT_EQ(nullptr, OSHEAP_Alloc(0));
              void* a = OSHEAP_Alloc(100);
              void* b = OSHEAP_Alloc(28);
              EXPECT_EQ(2u, KitHeapLiveBlocks());
              // 100 + 28 = 128: the live total adds up the sizes the callers asked for, without
              // rounding or bookkeeping overhead.
              EXPECT_EQ(128u, KitHeapLiveBytes());
              OSHEAP_Delete(a);
              OSHEAP_Delete(b);
              // Deleting null is accepted and leaves both counts as they are.
              OSHEAP_Delete(nullptr);
              EXPECT_EQ(0u, KitHeapLiveBlocks());
              EXPECT_EQ(0u, KitHeapLiveBytes());
            }));
}

TEST(KitHeap, FreeingABlockTwiceIsAFault) {
  // The expected stop reason is passed in here. The fault ends the run inside the second delete,
  // so the line after it is reached only if that call returns.
  RunInKernel(KN_STOP_FAULT, [] {
    void* a = OSHEAP_Alloc(64);
    OSHEAP_Delete(a);
    OSHEAP_Delete(a);
    ADD_FAILURE() << "the second free returned";
  });
}

TEST(KitMsg, NewMessageHasOneReferenceAZeroedPayloadAndItsSender) {
  InterTaskMsg_t copy{};
  std::vector<UInt8> payload;
  std::string self;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(MSG_DEV_EVENT_IND, 4);
              TASK_ASSERT(ASSERT_NE(nullptr, msg));
              copy = *msg;
              self = std::string(KnTaskName(KnCurrentTask())).substr(0, 7);
              const UInt8* p = static_cast<const UInt8*>(msg->dataBuf);
              // The bytes are copied out while the message lives, since dataBuf points into the
              // block that the free below gives back.
              payload.assign(p, p + 4);
              EXPECT_EQ(static_cast<void*>(msg + 1), msg->dataBuf);  // same block, after the record
              EXPECT_EQ(1u, KitLiveInterTaskMsgs());
              FreeInterTaskMsg(msg);
              EXPECT_EQ(0u, KitLiveInterTaskMsgs());
              // Record and payload share one heap block, so a single free brings the block count
              // to zero.
              EXPECT_EQ(0u, KitHeapLiveBlocks());
              InterTaskMsg_t* empty = AllocInterTaskMsgFromHeap(MSG_BM_SLEEP_IND, 0);
              EXPECT_EQ(nullptr, empty->dataBuf);
              FreeInterTaskMsg(empty);
            }));
  EXPECT_EQ(MSG_DEV_EVENT_IND, copy.msgType);
  EXPECT_EQ(0xE010, copy.msgType);
  EXPECT_EQ(4u, copy.dataLength);
  EXPECT_EQ(1u, copy.usageCount);
  EXPECT_EQ(0u, copy.clientID);
  EXPECT_EQ((std::vector<UInt8>{0, 0, 0, 0}), payload);
  // The sending task's name, cut to 7 characters and terminated.
  EXPECT_EQ(self, copy.sender);
}

// Handed to two receivers, a message lives until the second release; a
// third release finds no reference and is a fault.
TEST(KitMsg, SharedMessageIsFreedOnTheLastReleaseOnly) {
  // Neither check below expects 9, so a run that stops before storing a count cannot pass by
  // accident.
  size_t afterFirst = 9, afterSecond = 9;
  RunInKernel(KN_STOP_FAULT, [&] {
    InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(MSG_RSSI_IND, 8);
    // A new message starts with one reference; without this second one the first release would
    // already free it.
    InterTaskMsgSetUsageCount(msg, 2);
    FreeInterTaskMsg(msg);
    afterFirst = KitLiveInterTaskMsgs();
    EXPECT_EQ(1u, msg->usageCount);
    FreeInterTaskMsg(msg);
    afterSecond = KitLiveInterTaskMsgs();
    FreeInterTaskMsg(msg);  // freed already: caught before it is read
    ADD_FAILURE() << "the release without a reference returned";
  });
  EXPECT_EQ(1u, afterFirst);
  EXPECT_EQ(0u, afterSecond);
}

TEST(KitMsg, NamesOfMessageIds) {
  EXPECT_STREQ("MSG_DC_REPORT_CALL_STATUS", KitMsgTypeName(0x0610));
  EXPECT_STREQ("MSG_BM_SLEEP_IND", KitMsgTypeName(0xE011));
  EXPECT_STREQ("", KitMsgTypeName(0xE175));
}

TEST(KitTimer, MillisecondTimerFollowsTheKernelClockAcrossTheWrap) {
  UInt32 start = 0, later = 0;
  KnConfig cfg;
  cfg.startTick = 0xFFFFFC00u;  // 1024 ticks before the wrap
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel(
                              [&] {
                                start = TIMER_GetMilliSeconds();
                                // The first 1024 ticks reach the wrap and the other 1024 run past
                                // it, leaving the 32-bit tick at 0x400.
                                KnSleep(2048);
                                later = TIMER_GetMilliSeconds();
                              },
                              cfg));
  // The 64-bit product avoids overflow: 0xFFFFFC00 / 1024 is 4194303 seconds, so the start is
  // 4194303000 ms. A conversion of the wrapped tick 0x400 alone would later give 1000 ms and break
  // the difference of 2000.
  EXPECT_EQ(static_cast<UInt32>(0xFFFFFC00ull * 1000 / 1024), start);
  EXPECT_EQ(2000u, later - start);  // two seconds, across the tick wrap
}

TEST(KitLog, LinesAreRecordedUnderTheirLoggingId) {
  std::vector<KitLogLine> lines;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              UInt16 a = Log_GetLoggingID("A");
              UInt16 b = Log_GetLoggingID("B");
              EXPECT_NE(a, b);
              Log_DebugOutputValue(a, "starting");
              Log_DebugPrintf(b, "value 0x%x", 0x45);
              lines = KitLogLines();
            }));
  // Stops the test here on a wrong count, before lines[0] and lines[1] are indexed.
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("A", lines[0].name);
  EXPECT_EQ("starting", lines[0].text);
  EXPECT_EQ("B", lines[1].name);
  EXPECT_EQ("value 0x45", lines[1].text);
}

}  // namespace
