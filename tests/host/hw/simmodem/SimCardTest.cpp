// Tests of the simulated SIM card that the SIM adaptation's tests take as
// their judge: PIN1 attempts that block at the third wrong code, the PUK
// that unblocks and sets a new PIN, the cached-data indication that follows
// a settled PIN, access conditions on reads and writes, record reads,
// searches and updates answered to the requester with its client id, and a
// damaged answer that claims more bytes than it carries.
#include <cstring>

#include "KnTestUtil.h"
#include "simmodem/SimModem.h"
#include "simmodem/SimNet.h"

namespace {

using Bytes = std::vector<UInt8>;

struct Answer {
  MsgType_t type;
  UInt8 clientID;
  Bytes payload;
};
std::vector<Answer> gAnswers;

void Catch(InterTaskMsg_t* msg) {
  const UInt8* p = static_cast<const UInt8*>(msg->dataBuf);
  gAnswers.push_back(
      {msg->msgType, msg->clientID, p != nullptr ? Bytes(p, p + msg->dataLength) : Bytes()});
  FreeInterTaskMsg(msg);
}

std::vector<Answer> gBroadcasts;
void Client(InterTaskMsg_t* msg) {
  const UInt8* p = static_cast<const UInt8*>(msg->dataBuf);
  gBroadcasts.push_back(
      {msg->msgType, msg->clientID, p != nullptr ? Bytes(p, p + msg->dataLength) : Bytes()});
  FreeInterTaskMsg(msg);
}

void Wait() { KnSleep(100); }

// The detections broadcast so far that report `type`.
int Detections(SIM_APPL_TYPE_t type) {
  int n = 0;
  for (const Answer& a : gBroadcasts) {
    SIM_DETECTION_t d;
    if (a.type != MSG_SIM_DETECTION_IND || a.payload.size() != sizeof d) continue;
    std::memcpy(&d, a.payload.data(), sizeof d);
    n += d.sim_appl_type == type;
  }
  return n;
}

// A card in the slot is reported as soon as the kit looks; an empty slot
// only when its card search ends, 1.5 s later; a card put in during the
// search is what the search finds.
TEST(SimNetCard, AnEmptySlotIsReportedWhenTheCardSearchEnds) {
  RunInKernel([] {
    SYS_RegisterForMSEvent(Client, 0);
    SimNetInsertCard(1);  // no card
    KnSleep(KN_TICKS_PER_SECOND * 1400 / 1000);
    EXPECT_EQ(0, Detections(SIM_APPL_INVALID));
    KnSleep(KN_TICKS_PER_SECOND * 200 / 1000);
    EXPECT_EQ(1, Detections(SIM_APPL_INVALID));
    EXPECT_EQ(SIM_APPL_INVALID, SIM_GetApplicationType());
    gBroadcasts.clear();
    SimNetInsertCard(1);  // still none: the kit searches again
    KnSleep(KN_TICKS_PER_SECOND / 2);
    SimNetCard card;
    card.pin1Enabled = false;
    SimNetSetCard(card);  // a card goes in meanwhile
    KnSleep(KN_TICKS_PER_SECOND * 1100 / 1000);
    EXPECT_EQ(0, Detections(SIM_APPL_INVALID));
    EXPECT_EQ(1, Detections(SIM_APPL_2G));
    EXPECT_EQ(SIM_APPL_2G, SIM_GetApplicationType());
  });
}

TEST(SimNetCard, PinBlocksAtTheThirdWrongCodeAndThePukUnblocks) {
  RunInKernel([] {
    SYS_RegisterForMSEvent(Client, 0);
    SimNetCard card;
    SimNetSetCard(card);
    SimNetInsertCard(1);
    Wait();
    EXPECT_EQ(SIM_PIN_STATUS, SIM_GetPinStatus());
    EXPECT_STREQ("", SIM_GetIMSI());  // nothing readable before PIN1
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(RESULT_OK, SIM_SendVerifyChvReq(7, CHV1, "0000", Catch));
      Wait();
    }
    ASSERT_EQ(3u, gAnswers.size());
    EXPECT_EQ(SIMACCESS_INCORRECT_CHV, gAnswers[0].payload.at(0));
    EXPECT_EQ(SIMACCESS_INCORRECT_CHV, gAnswers[1].payload.at(0));
    EXPECT_EQ(SIMACCESS_BLOCKED_CHV, gAnswers[2].payload.at(0));
    EXPECT_EQ(7, gAnswers[2].clientID);
    EXPECT_EQ(MSG_SIM_VERIFY_CHV_RSP, gAnswers[2].type);
    EXPECT_EQ(SIM_PUK_STATUS, SIM_GetPinStatus());
    EXPECT_EQ(CHVSTATUS_CHV_BLOCKED, SIM_GetPin1Status());
    gAnswers.clear();
    SIM_SendUnblockChvReq(7, CHV1, "12345678", "2468", Catch);
    Wait();
    ASSERT_EQ(1u, gAnswers.size());
    EXPECT_EQ(SIMACCESS_SUCCESS, gAnswers[0].payload.at(0));
    EXPECT_EQ(PIN_READY_STATUS, SIM_GetPinStatus());
    KnSleep(300);
    int ready = 0;
    for (const Answer& a : gBroadcasts) ready += a.type == MSG_SIM_CACHED_DATA_READY_IND;
    EXPECT_EQ(1, ready);
    EXPECT_STREQ("214040123456789", SIM_GetIMSI());
    gAnswers.clear();
    SIM_SendVerifyChvReq(7, CHV1, "2468", Catch);  // the new PIN holds
    Wait();
    EXPECT_EQ(SIMACCESS_SUCCESS, gAnswers.at(0).payload.at(0));
  });
}

TEST(SimNetCard, RecordsAreReadSearchedAndWrittenUnderTheirConditions) {
  RunInKernel([] {
    SimNetCard card;
    card.pin1Enabled = false;
    SimNetSetCard(card);
    SimNetInsertCard(1);
    Wait();
    Bytes rec(28, 0xFF);
    rec[0] = 'A';
    EXPECT_EQ(RESULT_OK, SIM_SendLinearEFileUpdateReq(3, 0x6F3A, 0xFFFF, 4, rec.data(), 28, 0,
                                                      nullptr, Catch));
    // EF FDN wants PIN2.
    EXPECT_EQ(RESULT_OK, SIM_SendLinearEFileUpdateReq(3, 0x6F3B, 0xFFFF, 1, rec.data(), 28, 0,
                                                      nullptr, Catch));
    Wait();
    ASSERT_EQ(2u, gAnswers.size());
    EXPECT_EQ(SIMACCESS_SUCCESS, gAnswers[0].payload.at(0));
    EXPECT_EQ(SIMACCESS_NEED_CHV2, gAnswers[1].payload.at(0));
    EXPECT_EQ('A', SimNetFile(0x6F3A).at(3 * 28));
    gAnswers.clear();
    SIM_SendRecordEFileReadReq(3, 0x6F3A, 0xFFFF, 4, 28, 0, nullptr, Catch);
    SIM_SendRecordEFileReadReq(3, 0x6F3A, 0xFFFF, 11, 28, 0, nullptr, Catch);
    const UInt8 pattern = 'A';
    SIM_SendSeekRecordReq(3, 0x6F3A, 0xFFFF, &pattern, 1, 0, nullptr, Catch);
    Wait();
    ASSERT_EQ(3u, gAnswers.size());
    SIM_EFILE_DATA_t d{};
    std::memcpy(&d, gAnswers[0].payload.data(), gAnswers[0].payload.size());
    EXPECT_EQ(SIMACCESS_SUCCESS, d.result);
    EXPECT_EQ(28, d.data_len);
    EXPECT_EQ(SIM_EFILE_DATA_HEADER + 28u, gAnswers[0].payload.size());
    EXPECT_EQ('A', d.data[0]);
    EXPECT_EQ(SIMACCESS_OUT_OF_RANGE, gAnswers[1].payload.at(0));
    SIM_SEEK_RECORD_DATA_t s{};
    std::memcpy(&s, gAnswers[2].payload.data(), gAnswers[2].payload.size());
    EXPECT_EQ(1, s.data_len);
    EXPECT_EQ(4, s.data[0]);
    // A damaged answer claims more than it carries.
    gAnswers.clear();
    SimNetDamageNextFileAnswer(100);
    SIM_SendRecordEFileReadReq(3, 0x6F3A, 0xFFFF, 4, 28, 0, nullptr, Catch);
    Wait();
    std::memcpy(&d, gAnswers.at(0).payload.data(), gAnswers[0].payload.size());
    EXPECT_EQ(128, d.data_len);
    EXPECT_EQ(SIM_EFILE_DATA_HEADER + 28u, gAnswers[0].payload.size());
  });
}

}  // namespace
