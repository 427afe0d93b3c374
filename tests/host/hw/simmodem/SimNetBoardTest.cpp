// Tests of the board's network (SimNetBoard.h) and the GSM 7-bit alphabet
// of its messages: UTF-8 text to septets and back with the extension
// table; the SMS-DELIVER units of one message and of a concatenated one
// (the header, the fill bit, the cut that keeps an escape pair whole, the
// bound of eight parts), decoded again as the baseband hands them on; and
// the network as the handset program runs it: registration on the home
// network, limited service without a card (emergency calls only), calls
// the callee rules answer, refuse as busy or never reach, the far end's
// hang-up and the coverage that goes and comes back; the service centre,
// which keeps each message until the phone took it (offered again after a
// refusal, held while the phone has no room or no service); and the card
// file that keeps the board's card (its files and codes, written as the
// card is written, refused with its reason when damaged).
//
// Relies on the simulated network, its client registration, the host
// kernel and the shared scratch directory.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "HostTools.h"
#include "KnTestUtil.h"
#include "simmodem/GsmText.h"
#include "simmodem/SimModem.h"
#include "simmodem/SimNetBoard.h"

namespace simnetboard {

using Bytes = std::vector<UInt8>;

// ---- The alphabet -------------------------------------------------------------------------------

TEST(GsmText, TextBecomesSeptetsAndComesBack) {
  std::vector<uint8_t> s;
  size_t bad = 99;
  ASSERT_TRUE(GsmTextToSeptets("@Hi \xC2\xA3\xE2\x82\xAC{\xC3\xA9}\xCE\x94", &s, &bad));
  EXPECT_EQ((std::vector<uint8_t>{0x00, 0x48, 0x69, 0x20, 0x01, 0x1B, 0x65, 0x1B, 0x28, 0x05, 0x1B,
                                  0x29, 0x10}),
            s);
  EXPECT_EQ("@Hi \xC2\xA3\xE2\x82\xAC{\xC3\xA9}\xCE\x94", GsmSeptetsToText(s.data(), s.size()));
  // An escape with a code the extension table lacks reads as a space; an
  // escape at the end as well.
  const uint8_t odd[] = {0x41, 0x1B, 0x41, 0x42, 0x1B};
  EXPECT_EQ("A B ", GsmSeptetsToText(odd, sizeof odd));
}

TEST(GsmText, TextOutsideTheAlphabetIsRefusedAtItsCharacter) {
  struct Case {
    std::string text;
    size_t at;
  };
  const Case cases[] = {
      {"gar\xC3\xA7on", 3},          // ç has no septet (Ç has)
      {std::string("a\x1B", 2), 1},  // the escape itself
      {std::string("ab\0c", 4), 2},  // NUL
      {"x\xFFy", 1},                 // not UTF-8
      {"\xC0\x80", 0},               // over-long NUL
      {"\xED\xA0\x80", 0},           // a surrogate
      {"ok\xE2\x82", 2},             // cut short
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> s = {7};
    size_t bad = 99;
    EXPECT_FALSE(GsmTextToSeptets(c.text, &s, &bad)) << c.text;
    EXPECT_EQ(c.at, bad) << c.text;
    EXPECT_EQ(std::vector<uint8_t>{7}, s) << "left as it was";
  }
}

// ---- Transfer units
// ------------------------------------------------------------------------------

const SimNetTime kTime{2021, 6, 15, 9, 41, 5};

std::vector<uint8_t> Septets(size_t n, uint8_t v = 'a') { return std::vector<uint8_t>(n, v); }

// The user data of a unit: after the service centre, first octet,
// originator, PID, DCS and time stamp; its length octet first.
Bytes UserData(const Bytes& pdu) {
  const size_t sca = pdu[0] + 1u;
  const size_t oaDigits = pdu[sca + 1];
  const size_t udl = sca + 1 + 2 + (oaDigits + 1) / 2 + 1 + 1 + 7;
  return Bytes(pdu.begin() + long(udl), pdu.end());
}

TEST(SimNetBoardSms, OneMessageOfAtMost160SeptetsHasNoHeader) {
  const std::vector<Bytes> one = SimNetSmsDeliverPdus("+447700900123", Septets(160), kTime, 9);
  ASSERT_EQ(1u, one.size());
  const Bytes& p = one[0];
  // SC +99900000000 (international), DELIVER without a header, no more
  // messages; originator of 12 digits, international.
  EXPECT_EQ((Bytes{0x07, 0x91, 0x99, 0x09, 0x00, 0x00, 0x00, 0xF0, 0x04, 0x0C, 0x91}),
            Bytes(p.begin(), p.begin() + 11));
  const Bytes ud = UserData(p);
  EXPECT_EQ(160, ud[0]);
  EXPECT_EQ(1u + 140u, ud.size());  // 160 septets in 140 octets
  // A national originator.
  const Bytes national = SimNetSmsDeliverPdus("0301234", Septets(1), kTime, 9)[0];
  EXPECT_EQ(0x81, national[10]);
}

TEST(SimNetBoardSms, LongerTextIsCutIntoPartsWithTheirHeader) {
  std::vector<uint8_t> text = Septets(161);
  const std::vector<Bytes> parts = SimNetSmsDeliverPdus("+4412", text, kTime, 0x2A);
  ASSERT_EQ(2u, parts.size());
  EXPECT_EQ(0x44, parts[0][8]);  // TP-UDHI
  const Bytes ud1 = UserData(parts[0]), ud2 = UserData(parts[1]);
  EXPECT_EQ(7 + 153, ud1[0]);
  EXPECT_EQ(7 + 8, ud2[0]);
  EXPECT_EQ((Bytes{5, 0x00, 3, 0x2A, 2, 1}), Bytes(ud1.begin() + 1, ud1.begin() + 7));
  EXPECT_EQ((Bytes{5, 0x00, 3, 0x2A, 2, 2}), Bytes(ud2.begin() + 1, ud2.begin() + 7));
  // "a" (0x61) after one fill bit.
  EXPECT_EQ(0xC2, ud1[7]);
  // An escape pair that would be cut is moved whole to the next part.
  text = Septets(152);
  text.push_back(GSM_ESCAPE);
  text.push_back(0x65);
  text.insert(text.end(), 10, 'b');
  const std::vector<Bytes> kept = SimNetSmsDeliverPdus("12", text, kTime, 1);
  ASSERT_EQ(2u, kept.size());
  EXPECT_EQ(7 + 152, UserData(kept[0])[0]);
  EXPECT_EQ(7 + 12, UserData(kept[1])[0]);
  // Eight parts at most; no text; an originator that is not a number.
  EXPECT_EQ(8u, SimNetSmsDeliverPdus("12", Septets(8 * 153), kTime, 1).size());
  EXPECT_TRUE(SimNetSmsDeliverPdus("12", Septets(8 * 153 + 1), kTime, 1).empty());
  EXPECT_TRUE(SimNetSmsDeliverPdus("12", {}, kTime, 1).empty());
  EXPECT_TRUE(SimNetSmsDeliverPdus("12a", Septets(3), kTime, 1).empty());
  EXPECT_TRUE(SimNetSmsDeliverPdus("+", Septets(3), kTime, 1).empty());
}

// ---- The network --------------------------------------------------------------------------------

std::vector<std::pair<MsgType_t, Bytes>>* gMessages = nullptr;
// What the phone answers to each short message it gets.
std::vector<SmsAckType_t>* gAnswers = nullptr;

void KeepMessage(InterTaskMsg_t* msg) {
  const UInt8* p = static_cast<const UInt8*>(msg->dataBuf);
  if (gMessages != nullptr) gMessages->push_back({msg->msgType, Bytes(p, p + msg->dataLength)});
  if (msg->msgType == MSG_SMSPP_DELIVER_IND) {
    SmsAckType_t a = SMS_ACK_SUCCESS;
    if (gAnswers != nullptr && !gAnswers->empty()) {
      a = gAnswers->front();
      gAnswers->erase(gAnswers->begin());
    }
    SMS_SendAckToNetwork(SMS_DELIVER, a);
  }
  FreeInterTaskMsg(msg);
}

using Messages = std::vector<std::pair<MsgType_t, Bytes>>;

// The registration states of the circuit domain the network sent.
std::vector<int> GsmRegistrations(const Messages& m) {
  std::vector<int> out;
  for (const auto& [type, payload] : m)
    if (type == MSG_REG_GSM_IND) out.push_back(payload[0]);
  return out;
}

// The causes of the call releases the network sent.
std::vector<int> Releases(const Messages& m) {
  std::vector<int> out;
  for (const auto& [type, payload] : m)
    if (type == MSG_VOICECALL_RELEASE_IND || type == MSG_VOICECALL_RELEASE_CNF) {
      VoiceCallReleaseMsg_t r;
      std::memcpy(&r, payload.data(), sizeof r);
      out.push_back(r.exitCause);
    }
  return out;
}

int Count(const Messages& m, MsgType_t type) {
  int n = 0;
  for (const auto& e : m) n += e.first == type ? 1 : 0;
  return n;
}

void SleepMs(UInt32 ms) { KnSleep(static_cast<KnTick>(uint64_t(ms) * 1024 / 1000)); }

VoiceCallParam_t Plain(bool emergency = false) {
  VoiceCallParam_t p{};
  p.isEmergency = emergency;
  return p;
}

TEST(SimNetBoard, RegistersOnTheHomeNetworkAndCallsAreAnsweredTwoSecondsAfterAlerting) {
  Messages seen;
  gMessages = &seen;
  Result_t r = RESULT_ERROR;
  KnTick connectedAt = 0;
  RunInKernel([&] {
    SYS_RegisterForMSEvent(KeepMessage, 0);
    SimNetStartBoard();
    SleepMs(600);
    EXPECT_EQ(1, Count(seen, MSG_SIM_DETECTION_IND));
    SYS_ProcessPowerUpReq();
    SleepMs(1100);
    EXPECT_EQ(std::vector<int>{REG_STATE_NORMAL_SERVICE}, GsmRegistrations(seen));
    EXPECT_EQ(1, Count(seen, MSG_RSSI_IND));
    r = CC_MakeVoiceCall(1, reinterpret_cast<const UInt8*>("5551234"), Plain());
    const KnTick dialled = KnGetTicks();
    while (Count(seen, MSG_VOICECALL_CONNECTED_IND) == 0 && KnGetTicks() - dialled < 10240)
      SleepMs(10);
    connectedAt = KnGetTicks() - dialled;
    SimNetBoardHangUp();
    SleepMs(10);
  });
  gMessages = nullptr;
  EXPECT_EQ(CC_MAKE_CALL_SUCCESS, r);
  // Alerting 1 s after dialling, answered 2 s later.
  EXPECT_GE(connectedAt, KnTick(3 * 1024 - 2));
  EXPECT_LE(connectedAt, KnTick(3 * 1024 + 12));
  EXPECT_EQ(std::vector<int>{MNCAUSE_NORMAL_CALL_CLEARING}, Releases(seen));
}

// The callee rules: busy (released with cause 17 after the busy status),
// unreachable (released with cause 27, never alerting), answered after a
// delay of its own.
TEST(SimNetBoard, CalleeRulesGiveTheirCauses) {
  Messages seen;
  gMessages = &seen;
  RunInKernel([&] {
    SYS_RegisterForMSEvent(KeepMessage, 0);
    SimNetStartBoard();
    SleepMs(600);
    SYS_ProcessPowerUpReq();
    SleepMs(1100);
    SimNetBoardCallee("5550100", SIMNET_CALLEE_BUSY);
    SimNetBoardCallee("5550200", SIMNET_CALLEE_UNREACHABLE);
    SimNetBoardCallee("5550300", SIMNET_CALLEE_ANSWER, 500);
    SleepMs(10);
    seen.clear();
    CC_MakeVoiceCall(1, reinterpret_cast<const UInt8*>("5550100"), Plain());
    SleepMs(2000);
    EXPECT_EQ(std::vector<int>{MNCAUSE_USER_BUSY}, Releases(seen));
    seen.clear();
    CC_MakeVoiceCall(1, reinterpret_cast<const UInt8*>("5550200"), Plain());
    SleepMs(2500);
    EXPECT_EQ(std::vector<int>{MNCAUSE_DEST_OUT_OF_ORDER}, Releases(seen));
    for (const auto& [type, payload] : seen) {
      if (type != MSG_CALL_STATUS_IND) continue;
      CallStatusMsg_t s;
      std::memcpy(&s, payload.data(), sizeof s);
      EXPECT_NE(CC_CALL_ALERTING, s.callstatus) << "the unreachable callee never alerts";
    }
    seen.clear();
    CC_MakeVoiceCall(1, reinterpret_cast<const UInt8*>("5550300"), Plain());
    SleepMs(1400);
    EXPECT_EQ(0, Count(seen, MSG_VOICECALL_CONNECTED_IND));
    SleepMs(200);
    EXPECT_EQ(1, Count(seen, MSG_VOICECALL_CONNECTED_IND));
  });
  gMessages = nullptr;
}

// Without a card in the slot the registration is limited: only emergency
// calls are made; a call without coverage is refused, the registration
// goes, and comes back 1 s after the coverage does.
TEST(SimNetBoard, WithoutACardOnlyEmergencyCallsAndWithoutCoverageNone) {
  Messages seen;
  gMessages = &seen;
  Result_t plain = RESULT_OK, emergency = RESULT_ERROR, uncovered = RESULT_OK;
  RunInKernel([&] {
    SYS_RegisterForMSEvent(KeepMessage, 0);
    SimNetStartBoard();
    SimNetBoardSimCard(false);  // before the kit detects it
    SleepMs(600);
    SYS_ProcessPowerUpReq();
    SleepMs(1100);
    EXPECT_EQ(std::vector<int>{REG_STATE_LIMITED_SERVICE}, GsmRegistrations(seen));
    plain = CC_MakeVoiceCall(1, reinterpret_cast<const UInt8*>("5551234"), Plain());
    emergency = CC_MakeVoiceCall(1, reinterpret_cast<const UInt8*>("112"), Plain(true));
    SleepMs(100);
    SimNetBoardCoverage(false);
    SleepMs(500);  // past the end of the kit's card search
    EXPECT_EQ(std::vector<int>{MNCAUSE_RADIO_LINK_FAILURE_APPEARED}, Releases(seen));
    uncovered = CC_MakeVoiceCall(1, reinterpret_cast<const UInt8*>("112"), Plain(true));
    SimNetBoardSimCard(true);
    SimNetBoardCoverage(true);
    SleepMs(1200);
  });
  gMessages = nullptr;
  EXPECT_EQ(CC_MAKE_CALL_FAIL, plain);
  EXPECT_EQ(CC_MAKE_CALL_SUCCESS, emergency);
  EXPECT_EQ(CC_MAKE_CALL_FAIL, uncovered);
  // The slot was empty when the kit looked: one detection, of no card, and
  // one when the card went in.
  EXPECT_EQ(2, Count(seen, MSG_SIM_DETECTION_IND));
  EXPECT_EQ(
      (std::vector<int>{REG_STATE_LIMITED_SERVICE, REG_STATE_NO_SERVICE, REG_STATE_NORMAL_SERVICE}),
      GsmRegistrations(seen));
}

// An incoming call shows the number without its "+" (international type of
// number), or no number at all when the caller withholds it; a message
// arrives in its parts, each decoded back to the text's septets.
TEST(SimNetBoard, IncomingCallsAndMessagesOfTheFarEnd) {
  Messages seen;
  gMessages = &seen;
  RunInKernel([&] {
    SYS_RegisterForMSEvent(KeepMessage, 0);
    SimNetStartBoard();
    SleepMs(600);
    SYS_ProcessPowerUpReq();
    SleepMs(1100);
    SimNetBoardIncomingCall("+441234567");
    SimNetBoardIncomingCall("");
    std::vector<uint8_t> text;
    ASSERT_TRUE(GsmTextToSeptets(std::string(200, 'x') + "{end}", &text, nullptr));
    EXPECT_TRUE(SimNetBoardSms("+447700900123", text, kTime));
    SleepMs(1000);
  });
  gMessages = nullptr;
  std::vector<CallReceiveMsg_t> calls;
  std::string received;
  for (const auto& [type, payload] : seen) {
    if (type == MSG_INCOMING_CALL_IND || type == MSG_VOICECALL_WAITING_IND) {
      CallReceiveMsg_t c;
      std::memcpy(&c, payload.data(), sizeof c);
      calls.push_back(c);
    } else if (type == MSG_SMSPP_DELIVER_IND) {
      SmsSimMsg_t m;
      std::memcpy(&m, payload.data(), sizeof m);
      EXPECT_STREQ("447700900123", m.daoaAddress.Number);
      EXPECT_EQ(0x91, m.daoaAddress.TypeOfAddress);
      EXPECT_STREQ("99900000000", m.msgParam.rx.ServCenterAddress.Number);
      EXPECT_EQ(0xFFFF, m.rec_no);
      received += GsmSeptetsToText(m.text_data, m.textLen);
    }
  }
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ(1, calls[0].callingInfo.ton);
  EXPECT_EQ(0, calls[0].callingInfo.present);
  EXPECT_EQ(0, std::memcmp("441234567", calls[0].callingInfo.num, 9));
  EXPECT_EQ(1, calls[1].callingInfo.present);
  EXPECT_EQ(0, calls[1].callingInfo.c_num);
  EXPECT_EQ(2, Count(seen, MSG_SMSPP_DELIVER_IND));
  EXPECT_EQ(std::string(200, 'x') + "{end}", received);
}

// ---- The service centre -------------------------------------------------------------------------

// The texts of the short messages the phone got, in order.
std::vector<std::string> Received(const Messages& m) {
  std::vector<std::string> out;
  for (const auto& [type, payload] : m) {
    if (type != MSG_SMSPP_DELIVER_IND) continue;
    SmsSimMsg_t s;
    std::memcpy(&s, payload.data(), sizeof s);
    out.push_back(GsmSeptetsToText(s.text_data, s.textLen));
  }
  return out;
}

bool SendText(const std::string& text) {
  std::vector<uint8_t> septets;
  return GsmTextToSeptets(text, &septets, nullptr) &&
         SimNetBoardSms("+447700900123", septets, kTime);
}

// The centre keeps each message until the phone took it: nothing goes to a
// phone without service; a refusal is offered again SIMNET_SMS_RETRY_MS
// later; after memory exceeded nothing goes until the phone says it has
// room, then the message that waited comes first; the messages keep their
// order throughout.
TEST(SimNetBoard, TheServiceCentreKeepsEachMessageUntilThePhoneTookIt) {
  Messages seen;
  std::vector<SmsAckType_t> answers = {SMS_ACK_PROTOCOL_ERROR, SMS_ACK_SUCCESS,
                                       SMS_ACK_MEM_EXCEEDED, SMS_ACK_SUCCESS, SMS_ACK_SUCCESS};
  gMessages = &seen;
  gAnswers = &answers;
  std::vector<std::vector<std::string>> at;
  RunInKernel([&] {
    SYS_RegisterForMSEvent(KeepMessage, 0);
    SimNetStartBoard();
    EXPECT_TRUE(SendText("one"));
    EXPECT_TRUE(SendText("two"));
    SleepMs(600);
    at.push_back(Received(seen));  // no service yet
    SYS_ProcessPowerUpReq();
    SleepMs(1100);
    at.push_back(Received(seen));  // registered: the first, refused
    SleepMs(SIMNET_SMS_RETRY_MS + 500);
    at.push_back(Received(seen));  // offered again and taken; the next: no room
    SleepMs(20000);
    at.push_back(Received(seen));  // nothing while there is no room
    EXPECT_TRUE(SendText("three"));
    SleepMs(1000);
    MNSMS_SMMemAvailInd();
    SleepMs(1000);
    at.push_back(Received(seen));
  });
  gMessages = nullptr;
  gAnswers = nullptr;
  using V = std::vector<std::string>;
  ASSERT_EQ(5u, at.size());
  EXPECT_EQ(V{}, at[0]);
  EXPECT_EQ(V{"one"}, at[1]);
  EXPECT_EQ((V{"one", "one", "two"}), at[2]);
  EXPECT_EQ((V{"one", "one", "two"}), at[3]);
  EXPECT_EQ((V{"one", "one", "two", "two", "three"}), at[4]);
}

// ---- The card file ------------------------------------------------------------------------------

SIMAccess_t gWritten = SIMACCESS_INVALID;
void Written(InterTaskMsg_t* msg) {
  SIM_SMS_UPDATE_RESULT_t r;
  std::memcpy(&r, msg->dataBuf, sizeof r);
  gWritten = r.result;
  FreeInterTaskMsg(msg);
}

void Ignore(InterTaskMsg_t* msg) { FreeInterTaskMsg(msg); }

std::string Contents(const std::string& path) {
  const std::vector<unsigned char> b = hosttools::ReadHostFile(path);
  return std::string(b.begin(), b.end());
}

// A fresh board's card is written to its file at the start; a message
// record written and a wrong PIN counted reach the file before they are
// answered, and the card the file holds is the card of the next start. The
// codes are not in the file; an unfinished write left beside it is dropped.
TEST(SimNetBoardCard, TheBoardsCardIsKeptInItsFile) {
  hosttools::TempDir tmp("simcard");
  const std::string path = tmp.Path("sim.bin");
  std::string why;
  ASSERT_TRUE(SimNetBoardOpenCard(path, &why)) << why;
  EXPECT_TRUE(hosttools::ReadHostFile(path).empty());
  SIMSMSMesg_t m{};
  m.status = SIMSMSMESGSTATUS_UNREAD;
  std::memset(m.mesg_data, 0xFF, sizeof m.mesg_data);
  std::memcpy(m.mesg_data, "\x01\x02\x03", 3);
  std::string kept;
  SIMSMSMesg_t back{};
  UInt8 capacity = 0, attempts = 0;
  RunInKernel([&] {
    SYS_RegisterForMSEvent(Ignore, 0);
    SimNetStartBoard();
    EXPECT_FALSE(Contents(path).empty());
    SleepMs(600);
    EXPECT_EQ(RESULT_OK, SIM_SendWriteSmsReq(1, 4, 0, &m, Written));
    SIM_SendVerifyChvReq(1, CHV1, "9999", Ignore);
    SleepMs(200);
    kept = Contents(path);
    // The next start, after a write cut off before its rename.
    std::ofstream(path + "~") << "half a card";
    ASSERT_TRUE(SimNetBoardOpenCard(path, &why)) << why;
    EXPECT_TRUE(hosttools::ReadHostFile(path + "~").empty());
    SimNetStartBoard();
    back = SimNetSimSmsRecord(4);
    capacity = SMS_GetSmsMaxCapacity(0);
    attempts = SimNetPin1AttemptsLeft();
  });
  EXPECT_EQ(SIMACCESS_SUCCESS, gWritten);
  EXPECT_EQ(std::string::npos, kept.find("1234")) << "PIN1";
  EXPECT_EQ(std::string::npos, kept.find("12345678")) << "PUK1";
  EXPECT_EQ(SIMSMSMESGSTATUS_UNREAD, back.status);
  EXPECT_EQ(0, std::memcmp(m.mesg_data, back.mesg_data, sizeof m.mesg_data));
  EXPECT_EQ(SIMNET_BOARD_SMS_RECORDS, capacity);
  EXPECT_EQ(2, attempts);
  EXPECT_EQ(kept, Contents(path));
}

// A file that is not a sound card file is refused with its reason and left
// as it is: another file, one cut short, one with a byte changed.
TEST(SimNetBoardCard, ADamagedCardFileIsRefusedWithItsReason) {
  hosttools::TempDir tmp("simcard");
  const std::string path = tmp.Path("sim.bin");
  std::string why;
  ASSERT_TRUE(SimNetBoardOpenCard(path, &why)) << why;
  RunInKernel([] { SimNetStartBoard(); });
  const std::string good = Contents(path);
  ASSERT_GT(good.size(), 100u);
  struct Case {
    std::string bytes;
    const char* reason;
  };
  std::string changed = good;
  changed[good.size() / 2] = static_cast<char>(changed[good.size() / 2] ^ 0x10);
  const Case cases[] = {
      {"[nand]\n", "it is not a SIM card file"},
      {good.substr(0, good.size() - 9), "it is cut short or has grown"},
      {changed, "its checksum does not match its contents (it is damaged)"},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    why.clear();
    EXPECT_FALSE(SimNetBoardOpenCard(path, &why));
    EXPECT_EQ(0u, why.find(c.reason)) << why;
    EXPECT_EQ(c.bytes, Contents(path));
  }
}

}  // namespace simnetboard
