// Tests of the "DEVMSG" task: its start (queue before registration, one
// task at 20), the board messages it acts on and releases, the video-call
// hand-over counters, and its six semaphores.
#include "Harness.h"
#include "board/BoardKitDrivers.h"
#include "orvel_stubs.h"
#include "simmodem/SimModem.h"

namespace {

void Broadcast(MsgType_t type) { SimModemBroadcast(SimModemNewMessage(type, nullptr, 0)); }

TEST(DevMsg, StartMakesQueueRegistrationAndTaskOnce) {
  Task_t first = nullptr, second = nullptr;
  RunInKernel([&] {
    first = StartDevMsgTask();
    second = StartDevMsgTask();
    EXPECT_STREQ("DevMsg", OSQUEUE_GetName(devMsg_queue));
    EXPECT_STREQ("DEVMSG", OSTASK_GetName(devMsg_task));
    EXPECT_EQ(20, KnTaskPriority(OSTASK_GetKernelTask(devMsg_task)));
    EXPECT_EQ(4096u, OSTASK_GetStackSize(devMsg_task));
    EXPECT_EQ(1u, SimModemClientCount());
    EXPECT_EQ(1u, devMsg_client_id);
    EXPECT_EQ(1u, KitLiveQueues());
    EXPECT_EQ(6u, KitLiveSemaphores());  // made by the task when it started
  });
  EXPECT_NE(nullptr, first);
  EXPECT_EQ(first, second);
}

// The battery and touch-screen requests reach the board's drivers; every
// message, known or not, is released.
TEST(DevMsg, BoardMessagesReachTheirDriversAndEveryMessageIsReleased) {
  std::vector<std::string> calls;
  RunInKernel([&] {
    StartDevMsgTask();
    for (MsgType_t type : {MSG_BATT_VF_DETECT_IND, MSG_BATT_ADC_MEASURE_IND, MSG_TSP_ESD_CHECK_REQ,
                           MSG_RSSI_IND, MSG_BM_SLEEP_IND})
      Broadcast(type);
    KnSleep(1);
    calls = BoardKitDriverCalls();
    EXPECT_EQ(0u, KitLiveInterTaskMsgs());
  });
  EXPECT_EQ((std::vector<std::string>{"batt-vf-measure", "batt-adc-measure", "tsp-esd-check"}),
            calls);
}

// The hand-over counters count down only while a video call runs, and not
// below 0.
TEST(DevMsg, VideoCallCountersCountDownWhileACallRuns) {
  std::vector<UInt32> put, get;
  RunInKernel([&] {
    StartDevMsgTask();
    EXPECT_EQ(0u, VTStartId);
    PutToModemIndex = 2;
    GetFromModemIndex = 1;
    Broadcast(MSG_MT_PUT_TO_MODEM_IND);  // no call: unchanged
    put.push_back(PutToModemIndex);
    VTStartId = 1;
    for (int i = 0; i < 3; ++i) {
      Broadcast(MSG_MT_PUT_TO_MODEM_IND);
      put.push_back(PutToModemIndex);
      Broadcast(MSG_MT_GET_FROM_MODEM_IND);
      get.push_back(GetFromModemIndex);
    }
  });
  EXPECT_EQ((std::vector<UInt32>{2, 1, 0, 0}), put);
  EXPECT_EQ((std::vector<UInt32>{0, 0, 0}), get);
}

// "SEMVT6" guards the video codec: a second holder waits for the first.
TEST(DevMsg, VideoCodecSemaphoreHasOneToken) {
  std::vector<std::string> order;
  RunInKernel([&] {
    StartDevMsgTask();
    VideoCodec_OptainSemaphore();
    Display_OptainSemaphore();
    Display_ReleaseSemaphore();
    order.push_back("first");
    VideoCodec_ReleaseSemaphore();
    VideoCodec_OptainSemaphore();
    order.push_back("second");
    VideoCodec_ReleaseSemaphore();
  });
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), order);
}

}  // namespace
