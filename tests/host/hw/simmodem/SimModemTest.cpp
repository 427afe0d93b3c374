// Tests of the simulated modem's broadcast core: client ids, the masks it
// accepts, a broadcast that reaches every client in registration order and
// is freed only by the last release (even when a receiver of higher
// priority handles it inside the broadcast), a broadcast with no client,
// and replies to one client.
#include "KnTestUtil.h"
#include "simmodem/SimModem.h"

namespace {

Marks* gMarks = nullptr;
Queue_t gHighQueue = nullptr;

// Client A: a receiver task of higher priority than the modem's caller,
// fed through a queue, releases at once.
void ClientA(InterTaskMsg_t* msg) {
  gMarks->Add("A<-" + std::to_string(msg->msgType));
  OSQUEUE_PostDebug(gHighQueue, &msg, TICKS_FOREVER, __FILE__, __LINE__);
}

// Client B keeps its reference until the test releases it.
InterTaskMsg_t* gHeldByB = nullptr;
void ClientB(InterTaskMsg_t* msg) {
  gMarks->Add("B<-" + std::to_string(msg->usageCount));
  gHeldByB = msg;
}

TEST(SimModem, ClientIdsCountFromOneAndOnlyMaskZeroIsAccepted) {
  std::vector<UInt8> ids;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              ids.push_back(SYS_RegisterForMSEvent(ClientB, 0));
              ids.push_back(SYS_RegisterForMSEvent(ClientB, 0x10));
              ids.push_back(SYS_RegisterForMSEvent(nullptr, 0));
              ids.push_back(SYS_RegisterForMSEvent(ClientB, 0));
              for (int i = 2; i < SIMMODEM_CLIENT_MAX; ++i) SYS_RegisterForMSEvent(ClientB, 0);
              ids.push_back(SYS_RegisterForMSEvent(ClientB, 0));  // table full
            }));
  EXPECT_EQ((std::vector<UInt8>{1, INVALID_CLIENT_ID, INVALID_CLIENT_ID, 2, INVALID_CLIENT_ID}),
            ids);
  EXPECT_EQ(static_cast<UInt32>(SIMMODEM_CLIENT_MAX), SimModemClientCount());
  EXPECT_EQ("refuse mask 0x10", SimModemCalls()[1]);
}

TEST(SimModem, BroadcastIsFreedOnlyAfterEveryReceiverReleasedIt) {
  TaskSet tasks;
  Marks marks;
  gMarks = &marks;
  size_t liveAfterBroadcast = 9, liveAtEnd = 9;
  UInt8 countSeenByA = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              gHighQueue = OSQUEUE_CreateDebug(4, sizeof(InterTaskMsg_t*), OSSUSPEND_PRIORITY,
                                               __FILE__, __LINE__);
              tasks.Start("High", 20, [&] {
                for (;;) {
                  InterTaskMsg_t* msg = nullptr;
                  OSQUEUE_PendDebug(gHighQueue, &msg, TICKS_FOREVER, __FILE__, __LINE__);
                  countSeenByA = msg->usageCount;
                  marks.Add("A released");
                  FreeInterTaskMsg(msg);
                }
              });
              SYS_RegisterForMSEvent(ClientA, 0);
              SYS_RegisterForMSEvent(ClientB, 0);
              UInt8 payload[8] = {1, 2, 3, 4, 5, 6, 7, 8};
              InterTaskMsg_t* msg = SimModemNewMessage(MSG_DC_REPORT_CALL_STATUS, payload, 8);
              EXPECT_EQ(2u, SimModemBroadcast(msg));
              liveAfterBroadcast = KitLiveInterTaskMsgs();
              EXPECT_EQ(BROADCAST_CLIENT_ID, gHeldByB->clientID);
              EXPECT_EQ(8, static_cast<UInt8*>(gHeldByB->dataBuf)[7]);
              FreeInterTaskMsg(gHeldByB);
              liveAtEnd = KitLiveInterTaskMsgs();
            }));
  // A's task ran inside the broadcast and released first; B still held it.
  EXPECT_EQ((Strings{"A<-1552@0", "A released@0", "B<-1@0"}), marks.Get());
  EXPECT_EQ(2u, countSeenByA);
  EXPECT_EQ(1u, liveAfterBroadcast);
  EXPECT_EQ(0u, liveAtEnd);
  EXPECT_EQ("broadcast 0x0610 to 2", SimModemCalls().back());
}

TEST(SimModem, BroadcastWithoutClientsFreesTheMessage) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              EXPECT_EQ(0u, SimModemBroadcast(SimModemNewMessage(MSG_RSSI_IND, nullptr, 0)));
              EXPECT_EQ(0u, KitHeapLiveBlocks());
            }));
}

TEST(SimModem, ReplyGoesToOneClientWithItsId) {
  Marks marks;
  gMarks = &marks;
  bool unknown = true;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              SYS_RegisterForMSEvent(ClientB, 0);
              UInt8 id = SYS_RegisterForMSEvent(ClientB, 0);
              gHeldByB = nullptr;
              EXPECT_TRUE(
                  SimModemSendToClient(id, SimModemNewMessage(MSG_SIM_DETECTION_IND, nullptr, 0)));
              EXPECT_EQ(id, gHeldByB->clientID);
              FreeInterTaskMsg(gHeldByB);
              unknown =
                  SimModemSendToClient(9, SimModemNewMessage(MSG_SIM_DETECTION_IND, nullptr, 0));
              EXPECT_EQ(0u, KitLiveInterTaskMsgs());
            }));
  EXPECT_FALSE(unknown);
  EXPECT_EQ((Strings{"B<-1@0"}), marks.Get());
}

}  // namespace
