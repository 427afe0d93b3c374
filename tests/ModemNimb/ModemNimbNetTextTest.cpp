// Tests of the short-message adaptation and the OEM network-text port
// against the simulated network: SMS-SUBMIT transfer units byte for byte
// (3GPP TS 23.040), the send results, the acknowledgement and SIM storage
// decisions for received messages by class and memory state, the SIM
// message cache with replace-type messages, status reports, push
// messages, time stamps, memory availability, and the cell broadcast
// settings and pages with their assembly by the service.
#include <gtest/gtest.h>

#include <cstring>

#include "BootMgr.h"
#include "ModemNimbNetText.h"
#include "ModemNimbSim.h"
#include "OemTapiNetText.h"
#include "TelTestSupport.h"

using namespace teltest;

namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<UINT8>;

// ---- Transfer units, built here independently of the code under test ----------------------------

Bytes Pack7(const std::string& text) {
  Bytes out;
  unsigned acc = 0, bits = 0;
  for (char c : text) {
    acc |= (static_cast<unsigned>(c) & 0x7F) << bits;
    bits += 7;
    while (bits >= 8) {
      out.push_back(static_cast<UINT8>(acc));
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) out.push_back(static_cast<UINT8>(acc));
  return out;
}

Bytes SemiOctets(const std::string& digits) {
  Bytes out;
  for (size_t i = 0; i < digits.size(); i += 2) {
    UINT8 lo = static_cast<UINT8>(digits[i] - '0');
    UINT8 hi = i + 1 < digits.size() ? static_cast<UINT8>(digits[i + 1] - '0') : 0xF;
    out.push_back(static_cast<UINT8>(hi << 4 | lo));
  }
  return out;
}

void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// The service centre +4917000000, in front of every received unit.
const Bytes kSca = {0x06, 0x91, 0x94, 0x71, 0x00, 0x00, 0x00};
// 2009-03-04 05:06:07, two hours ahead of GMT.
const Bytes kScts = {0x90, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
constexpr TapiTime_t kSctsSeconds = 1236143167;

struct Deliver {
  std::string originator = "491761234567";
  UINT8 toa = 0x91;
  UINT8 pid = 0x00;
  UINT8 dcs = 0x00;  // 7-bit, no class
  std::string text = "hellohello";
  Bytes udh;  // information elements, without their length octet
  bool sevenBit = true;
};

Bytes DeliverPdu(const Deliver& d) {
  Bytes p = kSca;
  p.push_back(d.udh.empty() ? 0x04 : 0x44);
  p.push_back(static_cast<UINT8>(d.originator.size()));
  p.push_back(d.toa);
  Append(p, SemiOctets(d.originator));
  p.push_back(d.pid);
  p.push_back(d.dcs);
  Append(p, kScts);
  if (!d.sevenBit) {
    Bytes ud;
    if (!d.udh.empty()) {
      ud.push_back(static_cast<UINT8>(d.udh.size()));
      Append(ud, d.udh);
    }
    ud.insert(ud.end(), d.text.begin(), d.text.end());
    p.push_back(static_cast<UINT8>(ud.size()));
    Append(p, ud);
    return p;
  }
  size_t headerSeptets = d.udh.empty() ? 0 : ((d.udh.size() + 1) * 8 + 6) / 7;
  std::string septets(headerSeptets, '\0');
  septets += d.text;
  Bytes ud = Pack7(septets);
  if (!d.udh.empty()) {
    ud[0] = static_cast<UINT8>(d.udh.size());
    std::memcpy(ud.data() + 1, d.udh.data(), d.udh.size());
  }
  p.push_back(static_cast<UINT8>(septets.size()));
  Append(p, ud);
  return p;
}

// What the service was handed: the record given to TapiAddNetText (the
// adaptation's message type and handle) and the line of its delivery.
struct Received {
  bool stored = false;
  TapiNetText msg;
  Lines incom;
};

Received ReceivedMessage() {
  Received r;
  std::memset(&r.msg, 0, sizeof r.msg);
  r.stored = TapiTraceLastRecord("TapiAddNetText", &r.msg);
  r.incom = teltest::Lines({"TapiNetTextIncom"});
  return r;
}

Lines MemoryIndications() { return teltest::Lines({"TapiNetTextMemoryStatusInd"}); }

// Reception on: creates the SIM message cache when the card offers SMS
// storage (and reads every record).
void EnableReception(bool allChannels = true, std::vector<UINT16> channels = {}) {
  TapiNetTextCBSetting s;
  std::memset(&s, 0, sizeof s);
  s.bCbRcvEnable = TRUE;
  s.bCbAllChannelEnable = allChannels;
  s.nCbmiCount = static_cast<INT32>(channels.size());
  s.cbmiData = channels.empty() ? nullptr : channels.data();
  Table()->pSetNetTextCBSettingProc(&s);
  // The cache lives for the rest of the run.
  harness::MarkHeapBaseline();
}

// A card with `records` SMS records, SMS storage offered, its records read.
void CardWithRecords(UINT8 records) {
  SetSimDevice("214", "04", true);
  SimNetSetSimSmsCapacity(records);
  EnableReception();
  WaitMs(100u * records + 200);
}

// ---- Sending ------------------------------------------------------------------------------------

TapiNetText Outgoing(const std::string& to, const std::string& text) {
  TapiNetText t;
  std::memset(&t, 0, sizeof t);
  t.msgType = TAPI_NETTEXT_MSG_SND_MSG;
  t.hNetText = 7;
  std::strncpy(t.header.destAddress.szAddress, to.c_str(),
               sizeof t.header.destAddress.szAddress - 1);
  t.header.destAddress.length = static_cast<UINT8>(to.size());
  t.header.destAddress.npi = 1;
  t.header.dcs.alphabetType = TAPI_NETTEXT_ALPHABET_DEFAULT;
  t.header.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_SM_GENERAL_DCS;
  std::memcpy(t.szData, text.data(), text.size());
  t.msgLength = static_cast<UINT8>(text.size());
  return t;
}

Bytes Submitted(const TapiNetText& t, Bytes* sca = nullptr, BOOL* result = nullptr) {
  Bytes unit;
  RunInKernel([&] {
    BootTelephony();
    TapiNetText copy = t;
    BOOL r = Table()->pSendNetTextProc(&copy);
    if (result != nullptr) *result = r;
    std::vector<SimNetSubmission> s = SimNetSubmissions();
    if (!s.empty()) {
      unit = s.back().tpdu;
      if (sca != nullptr) *sca = s.back().sca;
    }
  });
  return unit;
}

TEST(NetTextSend, SevenBitMessageWithoutHeaderIsPackedByteExact) {
  Bytes unit = Submitted(Outgoing("0123456789", "hellohello"));
  // Ten characters give the user-data length 10 and nine packed octets.
  EXPECT_EQ((Bytes{0x01, 0x00, 0x0A, 0x81, 0x10, 0x32, 0x54, 0x76, 0x98, 0x00, 0x00,
                   0x0A, 0xE8, 0x32, 0x9B, 0xFD, 0x46, 0x97, 0xD9, 0xEC, 0x37}),
            unit);
}

TEST(NetTextSend, HeaderFieldsFillTheFirstOctetAndTheAddress) {
  TapiNetText t = Outgoing("4930123", "Hi");
  t.header.msgRef = 0x42;
  t.header.bReject = TRUE;
  t.header.bStatusReport = TRUE;
  t.header.bReply = TRUE;
  t.header.destAddress.ton = 1;  // international
  t.header.pid = 0x00;
  t.header.validity.vpType = TAPI_NETTEXT_VP_RELATIVE;
  t.header.validity.vpValue = 0xA7;
  Bytes unit = Submitted(t);
  // 0x05 (reject duplicates) | VPF 2 << 3 | status report | reply path;
  // an odd digit count ends in F; the relative period adds one octet.
  EXPECT_EQ(
      (Bytes{0xB5, 0x42, 0x07, 0x91, 0x94, 0x03, 0x21, 0xF3, 0x00, 0x00, 0xA7, 0x02, 0xC8, 0x34}),
      unit);
}

TEST(NetTextSend, AbsoluteValidityOnlySetsItsFormatBits) {
  TapiNetText t = Outgoing("12", "Hi");
  t.header.validity.vpType = TAPI_NETTEXT_VP_ABSOLUTE;
  t.header.validity.vpValue = 0xA7;
  Bytes unit = Submitted(t);
  EXPECT_EQ((Bytes{0x19, 0x00, 0x02, 0x81, 0x21, 0x00, 0x00, 0x02, 0xC8, 0x34}), unit);
}

// A 5-octet header (UDHL 5) takes ceil(6 x 8 / 7) = 7 septets, counted in
// the user-data length; the header stands in whole octets, then one fill
// bit, then the text.
TEST(NetTextSend, SevenBitMessageWithConcatenationHeader) {
  TapiNetText t = Outgoing("12", "Hi");
  t.header.bUDHI = TRUE;
  t.nUDH = 1;
  t.pUDHInfo[0].type = TAPI_NETTEXT_UDH_CONCAT_8;
  t.pUDHInfo[0].length = 3;
  t.pUDHInfo[0].data[0] = 0x2A;
  t.pUDHInfo[0].data[1] = 2;
  t.pUDHInfo[0].data[2] = 1;
  Bytes unit = Submitted(t);
  Bytes ud = Pack7(std::string(7, '\0') + "Hi");
  ud[0] = 5;
  ud[1] = 0;
  ud[2] = 3;
  ud[3] = 0x2A;
  ud[4] = 2;
  ud[5] = 1;
  Bytes want = {0x41, 0x00, 0x02, 0x81, 0x21, 0x00, 0x00, 9};
  Append(want, ud);
  EXPECT_EQ(want, unit);
}

TEST(NetTextSend, EightBitMessageWithHeaderCountsOctets) {
  TapiNetText t = Outgoing("12", "AB");
  t.header.dcs.alphabetType = TAPI_NETTEXT_ALPHABET_8BIT;
  t.header.bUDHI = TRUE;
  t.nUDH = 1;
  t.pUDHInfo[0].type = TAPI_NETTEXT_UDH_PORT_16;
  t.pUDHInfo[0].length = 4;
  t.pUDHInfo[0].data[0] = 0x0B;
  t.pUDHInfo[0].data[1] = 0x84;
  t.pUDHInfo[0].data[2] = 0x23;
  t.pUDHInfo[0].data[3] = 0xF0;
  Bytes unit = Submitted(t);
  EXPECT_EQ((Bytes{0x41, 0x00, 0x02, 0x81, 0x21, 0x00, 0x04, 0x09, 0x06, 0x05, 0x04, 0x0B, 0x84,
                   0x23, 0xF0, 'A', 'B'}),
            unit);
}

TEST(NetTextSend, ServiceCentreAddressIsPassedBesideTheUnit) {
  TapiNetText t = Outgoing("12", "Hi");
  std::strcpy(t.header.scAddress.szAddress, "4917000");
  t.header.scAddress.length = 7;
  t.header.scAddress.ton = 1;
  t.header.scAddress.npi = 1;
  Bytes sca;
  Submitted(t, &sca);
  EXPECT_EQ((Bytes{0x05, 0x91, 0x94, 0x71, 0x00, 0xF0}), sca);
}

TEST(NetTextSend, TextThatDoesNotFitIsRefusedBeforeTheBaseband) {
  TapiNetText t = Outgoing("12", std::string(150, 'x'));
  t.header.dcs.alphabetType = TAPI_NETTEXT_ALPHABET_8BIT;
  BOOL result = TRUE;
  Bytes unit = Submitted(t, nullptr, &result);
  EXPECT_FALSE(result);
  EXPECT_TRUE(unit.empty());
}

struct BearerCase {
  TapiNetTextBearer bearer;
  int want;
};
void PrintTo(const BearerCase& c, std::ostream* os) {
  *os << "bearer " << static_cast<int>(c.bearer);
}

class NetTextBearer : public ::testing::TestWithParam<BearerCase> {};

TEST_P(NetTextBearer, SetsThePreference) {
  const BearerCase c = GetParam();
  Lines pref;
  RunInKernel([&] {
    BootTelephony();
    TapiNetText t = Outgoing("12", "Hi");
    t.bearer = c.bearer;
    Table()->pSendNetTextProc(&t);
    pref = ModemLines("SetSMSBearerPreference");
  });
  EXPECT_EQ(Lines{"SetSMSBearerPreference " + std::to_string(c.want)}, pref);
}

INSTANTIATE_TEST_SUITE_P(Table, NetTextBearer,
                         ::testing::Values(BearerCase{TAPI_NETTEXT_BEARER_CS_PREFERRED, 3},
                                           BearerCase{TAPI_NETTEXT_BEARER_PS_PREFERRED, 2},
                                           BearerCase{TAPI_NETTEXT_BEARER_CS_ONLY, 1},
                                           BearerCase{TAPI_NETTEXT_BEARER_PS_ONLY, 0}));

// Send result -> the code of the send callback, under the handle of the
// last accepted message.
struct SubmitCase {
  SmsSubmitRspType_t type;
  UINT16 cause;
  int code;
};
void PrintTo(const SubmitCase& c, std::ostream* os) {
  *os << "type " << static_cast<int>(c.type) << " cause " << c.cause;
}

class NetTextSubmitResult : public ::testing::TestWithParam<SubmitCase> {};

TEST_P(NetTextSubmitResult, GivesTheSendCallbackCode) {
  const SubmitCase c = GetParam();
  Lines cb;
  RunInKernel([&] {
    BootTelephony();
    SimNetSetSubmitResult(c.type, c.cause);
    TapiNetText t = Outgoing("12", "Hi");
    Table()->pSendNetTextProc(&t);
    WaitMs(1500);
    cb = teltest::Lines({"TapiNetTextSendCallback"});
  });
  EXPECT_EQ(Lines{"TapiNetTextSendCallback(7,err=" + std::to_string(c.code) + ",mem=0)"}, cb);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetTextSubmitResult,
    ::testing::Values(SubmitCase{SMS_SUBMIT_RSP_TYPE_INTERNAL, 0, -7},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_PARAMETER_CHECK, 0, -8},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, 1, -7},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, 42, -7},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, 50, -7},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, 10, -9},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, 17, -8},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, 127, -8},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, 22, -5},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, MN_SMS_NO_SERVICE, -4},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, MN_SMS_FDN_BLOCKED, -10},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, MN_SMS_RP_ACK, 0},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, MN_SMS_CP_ACK, 0},
                      SubmitCase{SMS_SUBMIT_RSP_TYPE_SUBMIT, 21, -6},
                      SubmitCase{static_cast<SmsSubmitRspType_t>(7), 0, -6}));

// ---- Receiving ----------------------------------------------------------------------------------

TEST(NetTextReceive, MessageIsDecodedIntoTheServicesRecord) {
  Received r;
  Lines acks;
  RunInKernel([&] {
    BootTelephony();
    TapiSvcSetInboxFull(FALSE, FALSE);  // a phone store with room
    Deliver d;
    d.dcs = 0x11;  // class 1
    SimNetDeliverSms(DeliverPdu(d), 0xFFFF, 10);
    WaitMs(100);
    r = ReceivedMessage();
    acks = SimNetAcks();
  });
  EXPECT_EQ(Lines{"DELIVER SUCCESS"}, acks);
  ASSERT_TRUE(r.stored);
  EXPECT_EQ(TAPI_NETTEXT_MSG_RCV_MSG, r.msg.msgType);
  EXPECT_EQ(10, r.msg.msgLength);
  EXPECT_EQ(0, std::memcmp("hellohello", r.msg.szData, 10));
  EXPECT_STREQ("491761234567", r.msg.header.origAddress.szAddress);
  EXPECT_EQ(1, r.msg.header.origAddress.ton);
  EXPECT_EQ(1, r.msg.header.origAddress.npi);
  EXPECT_STREQ("4917000000", r.msg.header.scAddress.szAddress);
  EXPECT_EQ(kSctsSeconds, r.msg.header.tmTime);
  EXPECT_EQ(8, r.msg.header.scTimeZone);
  EXPECT_EQ(TAPI_NETTEXT_CLASS_1, r.msg.header.dcs.classType);
  EXPECT_TRUE(r.msg.header.dcs.bMsgClassSet);
  EXPECT_EQ(TAPI_NETTEXT_STATUS_UNREAD, r.msg.header.msgStatus);
  EXPECT_EQ(Lines{"TapiNetTextIncom(1,err=0,mem=0)"}, r.incom);
}

TEST(NetTextReceive, HeaderElementsAreCopiedAndTheReferenceKept) {
  Received r;
  RunInKernel([&] {
    BootTelephony();
    TapiSvcSetInboxFull(FALSE, FALSE);  // a phone store with room
    Deliver d;
    d.dcs = 0x11;
    d.udh = {TAPI_NETTEXT_UDH_CONCAT_8,
             3,
             0x2A,
             2,
             1,
             TAPI_NETTEXT_UDH_PORT_16,
             4,
             0x0B,
             0x84,
             0x23,
             0xF0};
    d.text = "part one";
    SimNetDeliverSms(DeliverPdu(d), 0xFFFF, 10);
    WaitMs(100);
    r = ReceivedMessage();
  });
  ASSERT_TRUE(r.stored);
  EXPECT_TRUE(r.msg.header.bUDHI);
  ASSERT_EQ(2, r.msg.nUDH);
  EXPECT_EQ(0x2A, r.msg.header.msgRef);
  EXPECT_EQ(TAPI_NETTEXT_UDH_PORT_16, r.msg.pUDHInfo[1].type);
  EXPECT_EQ(4, r.msg.pUDHInfo[1].length);
  EXPECT_EQ(0xF0, r.msg.pUDHInfo[1].data[3]);
  EXPECT_EQ(8, r.msg.msgLength);
  EXPECT_EQ(0, std::memcmp("part one", r.msg.szData, 8));
}

// Memory states and classes -> acknowledgement, SIM storage and delivery.
struct DeliverCase {
  const char* name;
  UINT8 dcs;
  BOOL simFull, phoneFull;
  bool smsStorage;
  UINT8 records;  // SIM SMS records (all free)
  Lines acks;
  int msgType;  // -1: not delivered
  int handle;   // the adaptation's hNetText
  bool simWrite;
  bool memoryFull;
};
void PrintTo(const DeliverCase& c, std::ostream* os) { *os << c.name; }

class NetTextDeliver : public ::testing::TestWithParam<DeliverCase> {};

TEST_P(NetTextDeliver, IsAcknowledgedStoredAndDelivered) {
  const DeliverCase c = GetParam();
  Received r;
  Lines acks, writes, memory;
  SIMSMSMesg_t written;
  RunInKernel([&] {
    BootTelephony();
    if (c.records > 0)
      CardWithRecords(c.records);
    else
      SetSimDevice("214", "04", c.smsStorage);
    TapiSvcSetInboxFull(c.simFull, c.phoneFull);
    Deliver d;
    d.dcs = c.dcs;
    SimNetDeliverSms(DeliverPdu(d), 0xFFFF, 10);
    WaitMs(500);
    r = ReceivedMessage();
    acks = SimNetAcks();
    writes = ModemLines("SIM_SendWriteSmsReq");
    memory = MemoryIndications();
    written = SimNetSimSmsRecord(0);
  });
  EXPECT_EQ(c.acks, acks);
  if (c.msgType < 0) {
    EXPECT_FALSE(r.stored);
    EXPECT_TRUE(r.incom.empty());
  } else {
    ASSERT_TRUE(r.stored);
    EXPECT_EQ(c.msgType, r.msg.msgType);
    EXPECT_EQ(c.handle, r.msg.hNetText);
  }
  EXPECT_EQ(c.simWrite ? Lines{"SIM_SendWriteSmsReq 0 0 0 status 3"} : Lines{}, writes);
  if (c.simWrite) {
    Deliver d;
    d.dcs = c.dcs;
    Bytes pdu = DeliverPdu(d);
    EXPECT_EQ(SIMSMSMESGSTATUS_UNREAD, written.status);
    EXPECT_EQ(0, std::memcmp(pdu.data(), written.mesg_data, pdu.size()));
  }
  EXPECT_EQ(c.memoryFull ? Lines{"TapiNetTextMemoryStatusInd(0,err=0,mem=1)"} : Lines{}, memory);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetTextDeliver,
    ::testing::Values(DeliverCase{"Class1Accepted",
                                  0x11,
                                  FALSE,
                                  FALSE,
                                  true,
                                  3,
                                  {"DELIVER SUCCESS"},
                                  TAPI_NETTEXT_MSG_RCV_MSG,
                                  1,
                                  false,
                                  false},
                      // Without class: written to the first free record, acknowledged
                      // when the SIM confirms, delivered as a SIM message.
                      DeliverCase{"NoClassGoesToTheSim",
                                  0x00,
                                  FALSE,
                                  FALSE,
                                  true,
                                  3,
                                  {"DELIVER SUCCESS"},
                                  TAPI_NETTEXT_MSG_RCV_MSG_SIM,
                                  1,
                                  true,
                                  false},
                      DeliverCase{"Class2GoesToTheSim",
                                  0x12,
                                  FALSE,
                                  FALSE,
                                  true,
                                  3,
                                  {"DELIVER SUCCESS"},
                                  TAPI_NETTEXT_MSG_RCV_MSG_SIM,
                                  1,
                                  true,
                                  false},
                      DeliverCase{"Class2WithoutSimService",
                                  0x12,
                                  FALSE,
                                  FALSE,
                                  false,
                                  0,
                                  {"DELIVER PROTOCOL_ERROR"},
                                  -1,
                                  0,
                                  false,
                                  false},
                      DeliverCase{"Class2WithTheSimFull",
                                  0x12,
                                  TRUE,
                                  FALSE,
                                  true,
                                  3,
                                  {"DELIVER PROTOCOL_ERROR"},
                                  -1,
                                  0,
                                  false,
                                  true},
                      DeliverCase{"Class1WithBothFull",
                                  0x11,
                                  TRUE,
                                  TRUE,
                                  true,
                                  3,
                                  {"DELIVER MEM_EXCEEDED"},
                                  -1,
                                  0,
                                  false,
                                  true},
                      DeliverCase{"Class0WithBothFull",
                                  0x10,
                                  TRUE,
                                  TRUE,
                                  true,
                                  3,
                                  {"DELIVER SUCCESS"},
                                  TAPI_NETTEXT_MSG_RCV_MSG,
                                  1,
                                  false,
                                  false},
                      DeliverCase{"NoClassPhoneFullWithoutSimService",
                                  0x00,
                                  FALSE,
                                  TRUE,
                                  false,
                                  0,
                                  {"DELIVER MEM_EXCEEDED"},
                                  -1,
                                  0,
                                  false,
                                  true},
                      // Class 1 with the phone full goes to the SIM instead.
                      DeliverCase{"Class1PhoneFullGoesToTheSim",
                                  0x11,
                                  FALSE,
                                  TRUE,
                                  true,
                                  3,
                                  {"DELIVER SUCCESS"},
                                  TAPI_NETTEXT_MSG_RCV_MSG_SIM,
                                  1,
                                  true,
                                  false},
                      // No class with the SIM full: acknowledged at once, a phone message.
                      DeliverCase{"NoClassWithTheSimFull",
                                  0x00,
                                  TRUE,
                                  FALSE,
                                  true,
                                  3,
                                  {"DELIVER SUCCESS"},
                                  TAPI_NETTEXT_MSG_RCV_MSG,
                                  1,
                                  false,
                                  false},
                      // No free SIM record makes the SIM full.
                      DeliverCase{"NoClassWithoutAFreeRecord",
                                  0x00,
                                  FALSE,
                                  FALSE,
                                  true,
                                  0,
                                  {"DELIVER SUCCESS"},
                                  TAPI_NETTEXT_MSG_RCV_MSG,
                                  0,
                                  false,
                                  false},
                      // ... and with the phone full as well both are: refused
                      // for want of memory, and the service hears it.
                      DeliverCase{"NoClassWithoutAFreeRecordPhoneFull",
                                  0x00,
                                  FALSE,
                                  TRUE,
                                  true,
                                  0,
                                  {"DELIVER MEM_EXCEEDED"},
                                  -1,
                                  0,
                                  false,
                                  true},
                      DeliverCase{"Class3Accepted",
                                  0x13,
                                  FALSE,
                                  FALSE,
                                  true,
                                  3,
                                  {"DELIVER SUCCESS"},
                                  TAPI_NETTEXT_MSG_RCV_MSG,
                                  1,
                                  false,
                                  false}));

// A SIM-less phone message that waits for no SIM write is acknowledged
// once; one that the baseband stored itself is not written again.
TEST(NetTextReceive, MessageTheBasebandStoredIsNotWrittenAgain) {
  Lines acks, writes;
  Received r;
  RunInKernel([&] {
    BootTelephony();
    CardWithRecords(3);
    Deliver d;
    SimNetDeliverSms(DeliverPdu(d), 2, 10);
    WaitMs(500);
    acks = SimNetAcks();
    writes = ModemLines("SIM_SendWriteSmsReq");
    r = ReceivedMessage();
  });
  EXPECT_EQ(Lines{"DELIVER SUCCESS"}, acks);
  EXPECT_TRUE(writes.empty());
  ASSERT_TRUE(r.stored);
  EXPECT_EQ(TAPI_NETTEXT_MSG_RCV_MSG_SIM, r.msg.msgType);
}

TEST(NetTextReceive, FailedSimWriteRefusesTheMessageAndFreesTheRecord) {
  Lines acks;
  UINT8 status = 99;
  RunInKernel([&] {
    BootTelephony();
    CardWithRecords(3);
    SimNetFailNextSimSmsWrite();
    Deliver d;
    SimNetDeliverSms(DeliverPdu(d), 0xFFFF, 10);
    WaitMs(500);
    acks = SimNetAcks();
    status = OemSmsData[0];
  });
  EXPECT_EQ(Lines{"DELIVER PROTOCOL_ERROR"}, acks);
  EXPECT_EQ(0, status);
}

TEST(NetTextReceive, MessageForTheSimBeforeItsRecordsAreReadIsRefused) {
  Lines acks;
  Received r;
  RunInKernel([&] {
    BootTelephony();
    SetSimDevice("214", "04", true);
    SimNetSetSimSmsCapacity(10);
    EnableReception();
    Deliver d;
    SimNetDeliverSms(DeliverPdu(d), 0xFFFF, 10);  // the records are still being read
    WaitMs(100);
    acks = SimNetAcks();
    r = ReceivedMessage();
  });
  EXPECT_EQ(Lines{"DELIVER PROTOCOL_ERROR"}, acks);
  EXPECT_FALSE(r.stored);
}

TEST(NetTextReceive, ReplaceTypeMessageTakesTheStoredRecordsHandle) {
  Lines acks, writes;
  Received r;
  RunInKernel([&] {
    BootTelephony();
    SetSimDevice("214", "04", true);
    SimNetSetSimSmsCapacity(4);
    Deliver stored;
    stored.pid = 0x41;
    Bytes pdu = DeliverPdu(stored);
    SimNetSetSimSmsRecord(2, SIMSMSMESGSTATUS_READ, pdu);
    EnableReception();
    WaitMs(600);
    Deliver d;
    d.pid = 0x41;
    d.text = "replaced";
    SimNetDeliverSms(DeliverPdu(d), 0xFFFF, 10);
    WaitMs(500);
    acks = SimNetAcks();
    writes = ModemLines("SIM_SendWriteSmsReq");
    r = ReceivedMessage();
  });
  EXPECT_EQ(Lines{"DELIVER SUCCESS"}, acks);
  EXPECT_TRUE(writes.empty());
  ASSERT_TRUE(r.stored);
  EXPECT_EQ(TAPI_NETTEXT_MSG_RCV_MSG_SIM, r.msg.msgType);
  EXPECT_EQ(3, r.msg.hNetText);
}

TEST(NetTextReceive, ReplaceTypeFromAnotherOriginatorIsANewSimMessage) {
  Lines writes;
  Received r;
  RunInKernel([&] {
    BootTelephony();
    SetSimDevice("214", "04", true);
    SimNetSetSimSmsCapacity(4);
    Deliver stored;
    stored.pid = 0x41;
    SimNetSetSimSmsRecord(0, SIMSMSMESGSTATUS_READ, DeliverPdu(stored));
    EnableReception();
    WaitMs(600);
    Deliver d;
    d.pid = 0x41;
    d.originator = "4930555";
    SimNetDeliverSms(DeliverPdu(d), 0xFFFF, 10);
    WaitMs(500);
    writes = ModemLines("SIM_SendWriteSmsReq");
    r = ReceivedMessage();
  });
  EXPECT_EQ(Lines{"SIM_SendWriteSmsReq 0 1 0 status 3"}, writes);
  ASSERT_TRUE(r.stored);
  EXPECT_EQ(2, r.msg.hNetText);
}

TEST(NetTextReceive, CphsVoiceMailIndicationIsAcknowledgedAndDelivered) {
  Lines acks, writes;
  Received r;
  RunInKernel([&] {
    BootTelephony();
    CardWithRecords(3);
    // Originator of the CPHS kind: type of address 0xD0 (alphanumeric),
    // first number octets 0x11 0x00; the text is one space.
    Bytes pdu = kSca;
    Append(pdu, {0x04, 0x04, 0xD0, 0x11, 0x00, 0x00, 0x00});
    Append(pdu, kScts);
    Append(pdu, {0x01, 0x20});
    SimNetDeliverSms(pdu, 0xFFFF, 10);
    WaitMs(500);
    acks = SimNetAcks();
    writes = ModemLines("SIM_SendWriteSmsReq");
    r = ReceivedMessage();
  });
  EXPECT_EQ(Lines{"DELIVER SUCCESS"}, acks);
  EXPECT_TRUE(writes.empty());
  ASSERT_TRUE(r.stored);
  EXPECT_EQ(TAPI_NETTEXT_MSG_RCV_MSG, r.msg.msgType);
}

TEST(NetTextReceive, WaitingGroupsCarryNoClass) {
  Received r;
  RunInKernel([&] {
    BootTelephony();
    TapiSvcSetInboxFull(FALSE, FALSE);  // a phone store with room
    Deliver d;
    d.dcs = 0xC8;  // message waiting, discard, indication active, voice mail
    SimNetDeliverSms(DeliverPdu(d), 0xFFFF, 10);
    WaitMs(100);
    r = ReceivedMessage();
  });
  ASSERT_TRUE(r.stored);
  EXPECT_EQ(TAPI_NETTEXT_CODGRP_SM_WAITING_DISCARD, r.msg.header.dcs.codingGroupType);
  EXPECT_EQ(TAPI_NETTEXT_CLASS_NONE, r.msg.header.dcs.classType);
  EXPECT_FALSE(r.msg.header.dcs.bMsgClassSet);
  EXPECT_TRUE(r.msg.header.dcs.bMsgIndActive);
  EXPECT_EQ(TAPI_NETTEXT_WAITING_VOICE_MSG, r.msg.header.dcs.waitingType);
}

TEST(NetTextReceive, MessagesAreRefusedWhileThePhonePowersOff) {
  Lines incom;
  BOOL result = TRUE;
  RunInKernel([&] {
    BootTelephony();
    _BmSetPowerOffState();
    TapiNetText t;
    std::memset(&t, 0, sizeof t);
    t.msgType = TAPI_NETTEXT_MSG_RCV_MSG;
    result = OemTapiNetTextIncom(&t);
    TapiNetTextCBPage page;
    std::memset(&page, 0, sizeof page);
    EXPECT_FALSE(OemTapiNetTextCBIncom(&page));
    incom = teltest::Lines({"TapiNetTextIncom", "TapiAddNetText", "TapiCheckNetTextCBMessage"});
  });
  EXPECT_FALSE(result);
  EXPECT_TRUE(incom.empty());
}

TEST(NetTextReceive, VoiceMailCountGoesToTheVoiceMessageRecord) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    TapiNetText t;
    std::memset(&t, 0, sizeof t);
    t.msgType = TAPI_NETTEXT_MSG_VOICE;
    std::memcpy(t.szData, "12", 2);
    t.msgLength = 2;
    std::strcpy(t.header.origAddress.szAddress, "333");
    EXPECT_TRUE(OemTapiNetTextIncom(&t));
    events = teltest::Lines({"TapiSetVoiceMsgInfo", "TapiWriteNetText", "TapiNetTextIncom"});
  });
  EXPECT_EQ((Lines{"TapiSetVoiceMsgInfo(num=12,cb=333)", "TapiWriteNetText(1)",
                   "TapiNetTextIncom(0,err=0,mem=0)"}),
            events);
}

TEST(NetTextReceive, UnknownTypeIsDeliveredWithoutBeingStored) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    TapiNetText t;
    std::memset(&t, 0, sizeof t);
    t.msgType = TAPI_NETTEXT_MSG_CB_PLAIN;
    EXPECT_TRUE(OemTapiNetTextIncom(&t));
    events = teltest::Lines({"TapiAddNetText", "TapiNetTextIncom"});
  });
  EXPECT_EQ(Lines{"TapiNetTextIncom(0,err=0,mem=0)"}, events);
}

TEST(NetTextReceive, StoreRefusalReleasesTheContext) {
  int contexts = -1;
  BOOL result = TRUE;
  RunInKernel([&] {
    BootTelephony();
    TapiSvcSetResult("TapiAddNetText", FALSE);
    TapiNetText t;
    std::memset(&t, 0, sizeof t);
    t.msgType = TAPI_NETTEXT_MSG_RCV_MSG;
    result = OemTapiNetTextIncom(&t);
    contexts = TapiSvcLiveNetTextContexts();
  });
  EXPECT_FALSE(result);
  EXPECT_EQ(0, contexts);
}

// ---- Status reports and push messages -----------------------------------------------------------

Bytes StatusReportPdu(UINT8 ref, UINT8 status) {
  Bytes p = kSca;
  Append(p, {0x06, ref, 0x04, 0x81, 0x21, 0x43});
  Append(p, kScts);
  Append(p, {0x90, 0x30, 0x40, 0x50, 0x70, 0x70, 0x80});  // discharged a minute later
  p.push_back(status);
  return p;
}

TEST(NetTextReceive, StatusReportIsAcknowledgedAndDelivered) {
  Lines acks;
  Received r;
  RunInKernel([&] {
    BootTelephony();
    SimNetDeliverStatusReport(StatusReportPdu(0x42, 0x00), 10);
    WaitMs(100);
    acks = SimNetAcks();
    r = ReceivedMessage();
  });
  EXPECT_EQ(Lines{"STATUS_REPORT SUCCESS"}, acks);
  ASSERT_TRUE(r.stored);
  EXPECT_EQ(TAPI_NETTEXT_MSG_STATUS_REPORT, r.msg.msgType);
  EXPECT_EQ(0x42, r.msg.header.msgRef);
  EXPECT_EQ(0, r.msg.header.statusReport);
  EXPECT_STREQ("1234", r.msg.header.origAddress.szAddress);
  EXPECT_EQ(kSctsSeconds, r.msg.header.tmTime);
  EXPECT_EQ(kSctsSeconds + 60, r.msg.header.tmDischargeTime);
  EXPECT_EQ(TAPI_NETTEXT_CLASS_NONE, r.msg.header.dcs.classType);
  EXPECT_EQ(0, r.msg.msgLength);
}

TEST(NetTextReceive, StatusReportWhileBothStoresAreFullIsNotDelivered) {
  Lines acks, memory;
  Received r;
  RunInKernel([&] {
    BootTelephony();
    TapiSvcSetInboxFull(TRUE, TRUE);
    SimNetDeliverStatusReport(StatusReportPdu(1, 0), 10);
    WaitMs(100);
    acks = SimNetAcks();
    memory = MemoryIndications();
    r = ReceivedMessage();
  });
  EXPECT_EQ(Lines{"STATUS_REPORT MEM_EXCEEDED"}, acks);
  EXPECT_EQ(Lines{"TapiNetTextMemoryStatusInd(0,err=0,mem=1)"}, memory);
  EXPECT_FALSE(r.stored);
}

TEST(NetTextReceive, PushMessageCarriesItsUserDataAndHeader) {
  Lines acks;
  Received r;
  RunInKernel([&] {
    BootTelephony();
    Deliver d;
    d.dcs = 0x04;  // 8-bit
    d.sevenBit = false;
    d.udh = {TAPI_NETTEXT_UDH_PORT_16, 4, 0x0B, 0x84, 0x23, 0xF0};
    d.text = "WSP";
    SimNetDeliverSms(DeliverPdu(d), 0xFFFF, 10, MSG_SMSPP_REGULAR_PUSH_IND);
    WaitMs(100);
    acks = SimNetAcks();
    r = ReceivedMessage();
  });
  EXPECT_EQ(Lines{"DELIVER SUCCESS"}, acks);
  ASSERT_TRUE(r.stored);
  EXPECT_EQ(TAPI_NETTEXT_MSG_WDP, r.msg.msgType);
  EXPECT_EQ(TAPI_NETTEXT_ALPHABET_8BIT, r.msg.header.dcs.alphabetType);
  // The whole user data, header included, as the unit carries it.
  ASSERT_EQ(10, r.msg.msgLength);
  EXPECT_EQ(0, std::memcmp("\x06\x05\x04\x0B\x84\x23\xF0WSP", r.msg.szData, 10));
  EXPECT_TRUE(r.msg.header.bUDHI);
  // One element of type 0 holding the header without its first two bytes,
  // whose third byte is taken as the reference.
  ASSERT_EQ(1, r.msg.nUDH);
  EXPECT_EQ(TAPI_NETTEXT_UDH_CONCAT_8, r.msg.pUDHInfo[0].type);
  EXPECT_EQ(4, r.msg.pUDHInfo[0].length);
  EXPECT_EQ(0x0B, r.msg.header.msgRef);
  EXPECT_STREQ("491761234567", r.msg.header.destAddress.szAddress);
}

// ---- Time stamps --------------------------------------------------------------------------------

struct StampCase {
  UINT8 year;
  TapiTime_t want;
};
void PrintTo(const StampCase& c, std::ostream* os) { *os << "year byte " << std::hex << +c.year; }

class NetTextTimeStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(NetTextTimeStamp, CountsFrom1970) {
  const StampCase c = GetParam();
  TapiTime_t t = 0;
  RunInKernel([&] {
    BootTelephony();
    SmsAbsTime_t s{c.year, 0x01, 0x01, 0x00, 0x00, 0x00, 0};
    t = __ModemNimbSmsAbsolutet2time_t(&s);
  });
  EXPECT_EQ(c.want, t);
}

INSTANTIATE_TEST_SUITE_P(Table, NetTextTimeStamp,
                         ::testing::Values(StampCase{0x30, 1893456000},
                                           StampCase{0x31, -1230768000}, StampCase{0x70, 0},
                                           StampCase{0x00, 946684800},
                                           StampCase{0xA5, 0} /* not BCD */));

// ---- Memory -------------------------------------------------------------------------------------

TEST(NetTextMemory, AvailableMemoryIsToldToTheNetworkOnceAfterBothWereFull) {
  Lines avail;
  RunInKernel([&] {
    BootTelephony();
    Table()->pSetNetTextMemoryAvailableProc(TRUE);  // nothing was full
    TapiSvcSetInboxFull(TRUE, TRUE);
    Deliver d;
    d.dcs = 0x11;
    SimNetDeliverSms(DeliverPdu(d), 0xFFFF, 10);
    WaitMs(100);
    TapiSvcSetInboxFull(FALSE, FALSE);
    Table()->pSetNetTextMemoryAvailableProc(TRUE);
    Table()->pSetNetTextMemoryAvailableProc(TRUE);
    avail = ModemLines("MNSMS_SMMemAvailInd");
  });
  EXPECT_EQ(Lines{"MNSMS_SMMemAvailInd"}, avail);
}

// The SIM's last record taken, with no phone store: the next message is
// refused for want of memory (nothing acknowledged that is not kept), the
// service hears that the stores are full, and the network is told once,
// when a record is freed, that there is room again.
TEST(NetTextMemory, ARecordFreedAfterAMessageFoundNoneTellsTheNetworkOnce) {
  Lines acks, memory, availBefore, avail;
  RunInKernel([&] {
    BootTelephony();
    CardWithRecords(1);
    TapiSvcSetInboxFull(FALSE, TRUE);
    Deliver first, second;
    second.text = "no room";
    SimNetDeliverSms(DeliverPdu(first), 0xFFFF, 10);
    WaitMs(300);
    SimNetDeliverSms(DeliverPdu(second), 0xFFFF, 10);
    WaitMs(300);
    acks = SimNetAcks();
    memory = MemoryIndications();
    availBefore = ModemLines("MNSMS_SMMemAvailInd");
    Table()->pRefreshNetTextSimMemoryProc(TAPI_NETTEXT_REFRESH_OPERATION_DELETE, 0);
    Table()->pRefreshNetTextSimMemoryProc(TAPI_NETTEXT_REFRESH_OPERATION_DELETE, 0);
    avail = ModemLines("MNSMS_SMMemAvailInd");
  });
  EXPECT_EQ((Lines{"DELIVER SUCCESS", "DELIVER MEM_EXCEEDED"}), acks);
  EXPECT_EQ(Lines{"TapiNetTextMemoryStatusInd(0,err=0,mem=1)"}, memory);
  EXPECT_TRUE(availBefore.empty());
  EXPECT_EQ(Lines{"MNSMS_SMMemAvailInd"}, avail);
}

// A message that comes before the card is settled (the SIM adaptation still
// reading it) cannot be placed yet: refused with a temporary cause, nothing
// stored; a class 0 message, shown and not kept, is taken.
TEST(NetTextReceive, MessageBeforeTheCardIsSettledIsRefusedForNow) {
  Lines acks;
  Received r;
  RunInKernel([&] {
    BootTelephony();
    SetSimDevice("214", "04", true);
    bmSimVar.bmSimState = BM_SIM_INIT_STATE;
    Deliver plain, flash;
    flash.dcs = 0x10;  // class 0
    SimNetDeliverSms(DeliverPdu(plain), 0xFFFF, 10);
    WaitMs(100);
    r = ReceivedMessage();
    SimNetDeliverSms(DeliverPdu(flash), 0xFFFF, 10);
    WaitMs(100);
    acks = SimNetAcks();
    bmSimVar.bmSimState = BM_NO_SIM;
  });
  EXPECT_EQ((Lines{"DELIVER PROTOCOL_ERROR", "DELIVER SUCCESS"}), acks);
  EXPECT_FALSE(r.stored);
}

TEST(NetTextMemory, SimRefreshReadsAddsAndDeletesRecords) {
  Lines reads, avail;
  UINT8 added = 0, deleted = 9, all = 9;
  RunInKernel([&] {
    BootTelephony();
    CardWithRecords(4);
    Deliver stored;
    SimNetSetSimSmsRecord(1, SIMSMSMESGSTATUS_UNREAD, DeliverPdu(stored));
    SimNetSetSimSmsRecord(3, SIMSMSMESGSTATUS_READ, DeliverPdu(stored));
    TapiTraceClear();
    Table()->pRefreshNetTextSimMemoryProc(TAPI_NETTEXT_REFRESH_OPERATION_ADD, 1);
    Table()->pRefreshNetTextSimMemoryProc(TAPI_NETTEXT_REFRESH_OPERATION_ADD, 3);
    WaitMs(200);
    added = OemSmsData[1 * MODEMNIMB_SMS_CACHE_ENTRY_SIZE];
    Table()->pRefreshNetTextSimMemoryProc(TAPI_NETTEXT_REFRESH_OPERATION_DELETE, 1);
    deleted = OemSmsData[1 * MODEMNIMB_SMS_CACHE_ENTRY_SIZE];
    Table()->pRefreshNetTextSimMemoryProc(TAPI_NETTEXT_REFRESH_OPERATION_DELETE_ALL, 0);
    all = OemSmsData[3 * MODEMNIMB_SMS_CACHE_ENTRY_SIZE];
    Table()->pRefreshNetTextSimMemoryProc(static_cast<TapiNetTextRefreshOperationType>(7), 0);
    Table()->pRefreshNetTextSimMemoryProc(TAPI_NETTEXT_REFRESH_OPERATION_ADD, 400);
    reads = ModemLines("SIM_SendReadSmsReq");
  });
  EXPECT_EQ(SIMSMSMESGSTATUS_UNREAD, added);
  EXPECT_EQ(0, deleted);
  EXPECT_EQ(0, all);
  // The first reads fill the cache at start; the refresh reads 1 and 3.
  ASSERT_GE(reads.size(), 2u);
  EXPECT_EQ("SIM_SendReadSmsReq 1 1", reads[reads.size() - 2]);
  EXPECT_EQ("SIM_SendReadSmsReq 1 3", reads.back());
}

TEST(NetTextMemory, SimFullAnswerAcknowledgesOrRefuses) {
  Lines acks;
  RunInKernel([&] {
    BootTelephony();
    OemTapiNetTextSIMFullInd(1);
    OemTapiNetTextSIMFullInd(0);
    acks = SimNetAcks();
  });
  EXPECT_EQ((Lines{"DELIVER SUCCESS", "DELIVER PROTOCOL_ERROR"}), acks);
}

TEST(NetTextPort, DataConnectionRequestsAreAnsweredAtOnce) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    EXPECT_TRUE(Table()->pNetTextConnectDTCProc());
    EXPECT_TRUE(Table()->pNetTextDisconnectDTCProc());
    EXPECT_TRUE(Table()->pNetTextAutoDisconnectDTCProc());
    TapiNetTextDeleteCBParam p{};
    EXPECT_TRUE(Table()->pDeleteNetTextCBProc(&p));
    events = teltest::Lines({"TapiNetText"});
  });
  EXPECT_EQ((Lines{"TapiNetTextConnectDTCCnf(1)", "TapiNetTextConnectDTCCnf(3)"}), events);
}

// ---- Cell broadcast -----------------------------------------------------------------------------

TEST(NetTextBroadcast, SettingsReachTheBaseband) {
  Lines modem;
  BOOL on = FALSE, off = TRUE;
  BOOL enabledAfterOn = FALSE, enabledAfterOff = TRUE;
  RunInKernel([&] {
    BootTelephony();
    std::vector<UINT16> ids(20);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<UINT16>(50 + i);
    TapiNetTextCBSetting s;
    std::memset(&s, 0, sizeof s);
    s.bCbRcvEnable = TRUE;
    s.nCbmiCount = static_cast<INT32>(ids.size());
    s.cbmiData = ids.data();
    on = Table()->pSetNetTextCBSettingProc(&s);
    enabledAfterOn = bCB_Enabled;
    s.bCbRcvEnable = FALSE;
    s.bCbAllChannelEnable = TRUE;
    off = Table()->pSetNetTextCBSettingProc(&s);
    enabledAfterOff = bCB_Enabled;
    modem = ModemLines("SMS_");
  });
  EXPECT_TRUE(on);
  EXPECT_TRUE(off);
  EXPECT_TRUE(enabledAfterOn);
  EXPECT_FALSE(enabledAfterOff);
  // At most 15 identifiers; none when every channel is on.
  EXPECT_EQ((Lines{"SMS_AddCellBroadcastChnlReq 1 50,51,52,53,54,55,56,57,58,59,60,61,62,63,64",
                   "SMS_SetCBIgnoreDuplFlag 1", "SMS_CBAllowAllChnlReq 1 0",
                   "SMS_StartReceivingCellBroadcastReq 1", "SMS_SetSmsReadStatusChangeMode 0",
                   "SMS_SetCBIgnoreDuplFlag 1", "SMS_CBAllowAllChnlReq 1 0",
                   "SMS_StopReceivingCellBroadcastReq 1", "SMS_SetSmsReadStatusChangeMode 0"}),
            modem);
}

TEST(NetTextBroadcast, SevenBitPageIsUnpackedAndDelivered) {
  TapiNetTextCBMsg msg;
  BOOL have = FALSE;
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    EnableReception();
    // Serial: geographical scope 1, message code 0x123, update 5.
    SimNetCellBroadcast(50, (1 << 14) | (0x123 << 4) | 5, 0x01, 1, 1, Pack7("Storm warning"), 10);
    WaitMs(100);
    have = TapiTraceLastRecord("TapiNetTextCBIncom", &msg);
    events = teltest::Lines({"TapiNetTextCB", "TapiNetTextDuplicateCBIncom"});
  });
  ASSERT_TRUE(have);
  EXPECT_EQ(Lines{"TapiNetTextCBIncom(1,err=0,mem=0)"}, events);
  EXPECT_EQ(TAPI_NETTEXT_MSG_CB_PLAIN, msg.msgType);
  EXPECT_EQ(TAPI_NETTEXT_CB_MSG_CBS, msg.cbMsgType);
  EXPECT_EQ(50, msg.msgHeader.msgID);
  EXPECT_EQ(1, msg.msgHeader.serialNum.geoScope);
  EXPECT_EQ(0x123, msg.msgHeader.serialNum.msgCode);
  EXPECT_EQ(5, msg.msgHeader.serialNum.updateNum);
  EXPECT_EQ(TAPI_NETTEXT_CBS_LANG_ENGLISH, msg.msgHeader.lang);
  EXPECT_EQ(TAPI_NETTEXT_CODGRP_CB_GENERAL_LANG, msg.msgHeader.dcs.codingGroupType);
  EXPECT_EQ(TAPI_NETTEXT_ALPHABET_DEFAULT, msg.msgHeader.dcs.alphabetType);
  ASSERT_GE(msg.msgLength, 13);
  EXPECT_EQ(0, std::memcmp("Storm warning", msg.szMsgData, 13));
}

TEST(NetTextBroadcast, PagesAreAssembledAndARepeatIsADuplicate) {
  Lines events;
  std::vector<TapiNetTextCBMsg> stored;
  RunInKernel([&] {
    BootTelephony();
    EnableReception();
    Bytes page1(82, 'a'), page2(82, 'b');
    SimNetCellBroadcast(60, 0x0010, 0x44, 1, 2, page1, 10);  // 8-bit
    SimNetCellBroadcast(60, 0x0010, 0x44, 2, 2, page2, 20);
    SimNetCellBroadcast(60, 0x0010, 0x44, 1, 2, page1, 30);
    WaitMs(100);
    events = teltest::Lines({"TapiNetTextCBIncom", "TapiNetTextDuplicateCBIncom"});
    stored = TapiSvcStoredCBMsgs();
  });
  EXPECT_EQ(
      (Lines{"TapiNetTextCBIncom(1,err=0,mem=0)", "TapiNetTextDuplicateCBIncom(2,err=0,mem=0)"}),
      events);
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(164, stored[0].msgLength);
  EXPECT_EQ('a', stored[0].szMsgData[0]);
  EXPECT_EQ('b', stored[0].szMsgData[82]);
  EXPECT_EQ(TAPI_NETTEXT_ALPHABET_8BIT, stored[0].msgHeader.dcs.alphabetType);
}

TEST(NetTextBroadcast, IdentifierFrom1000UpIsDropped) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    EnableReception();
    SimNetCellBroadcast(1000, 0, 0x01, 1, 1, Pack7("x"), 10);
    SimNetCellBroadcast(999, 0, 0x01, 1, 1, Pack7("y"), 20);
    WaitMs(100);
    events = teltest::Lines({"TapiCheckNetTextCBMessage"});
  });
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(0u, events[0].find("TapiCheckNetTextCBMessage(id=999,"));
}

TEST(NetTextBroadcast, PagesAreNotPassedOnWhileReceptionIsOff) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    EnableReception();
    bCB_Enabled = FALSE;  // a stop the baseband has not seen yet
    SimNetCellBroadcast(50, 0, 0x01, 1, 1, Pack7("x"), 10);
    WaitMs(100);
    events = teltest::Lines({"TapiCheckNetTextCBMessage"});
  });
  EXPECT_TRUE(events.empty());
}

// Coding scheme octet of a page -> coding group, alphabet and language.
struct CbDcsCase {
  UINT8 dcs;
  TapiNetTextCodingGroupType group;
  TapiNetTextAlphabetType alphabet;
  UINT32 lang;
};
void PrintTo(const CbDcsCase& c, std::ostream* os) { *os << "dcs " << std::hex << +c.dcs; }

class NetTextBroadcastDcs : public ::testing::TestWithParam<CbDcsCase> {};

TEST_P(NetTextBroadcastDcs, IsDecoded) {
  const CbDcsCase c = GetParam();
  TapiNetTextCBPage page;
  BOOL have = FALSE;
  RunInKernel([&] {
    BootTelephony();
    EnableReception();
    SimNetCellBroadcast(50, 0, c.dcs, 1, 1, Bytes(82, 0x41), 10);
    WaitMs(100);
    have = TapiTraceLastRecord("TapiCheckNetTextCBMessage", &page);
  });
  ASSERT_TRUE(have);
  EXPECT_EQ(c.group, page.pageHeader.dcs.codingGroupType);
  EXPECT_EQ(c.alphabet, page.pageHeader.dcs.alphabetType);
  EXPECT_EQ(c.lang, static_cast<UINT32>(page.pageHeader.lang));
  EXPECT_EQ(c.dcs & 3, page.pageHeader.dcs.classType);
  EXPECT_EQ(c.alphabet == TAPI_NETTEXT_ALPHABET_DEFAULT ? 93 : 82, page.pageLength);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetTextBroadcastDcs,
    ::testing::Values(
        CbDcsCase{0x00, TAPI_NETTEXT_CODGRP_CB_GENERAL_LANG, TAPI_NETTEXT_ALPHABET_DEFAULT, 0x1},
        CbDcsCase{0x0F, TAPI_NETTEXT_CODGRP_CB_GENERAL_LANG, TAPI_NETTEXT_ALPHABET_DEFAULT, 0x8000},
        CbDcsCase{0x10, TAPI_NETTEXT_CODGRP_CB_ALPHA, TAPI_NETTEXT_ALPHABET_DEFAULT, 0x1},
        CbDcsCase{0x11, TAPI_NETTEXT_CODGRP_CB_ALPHA, TAPI_NETTEXT_ALPHABET_UCS2, 0x2},
        CbDcsCase{0x2E, TAPI_NETTEXT_CODGRP_CB_RES1, TAPI_NETTEXT_ALPHABET_DEFAULT, 0x4000},
        CbDcsCase{0x34, TAPI_NETTEXT_CODGRP_CB_RES2, TAPI_NETTEXT_ALPHABET_DEFAULT, 0x10},
        CbDcsCase{0x44, TAPI_NETTEXT_CODGRP_CB_GENERAL_DCS, TAPI_NETTEXT_ALPHABET_8BIT, 0x10},
        CbDcsCase{0x58, TAPI_NETTEXT_CODGRP_CB_GENERAL_DCS, TAPI_NETTEXT_ALPHABET_UCS2, 0x100},
        CbDcsCase{0x7C, TAPI_NETTEXT_CODGRP_CB_GENERAL_DCS, TAPI_NETTEXT_ALPHABET_DEFAULT, 0x1000},
        CbDcsCase{0x93, TAPI_NETTEXT_CODGRP_SM_GENERAL_DCS, TAPI_NETTEXT_ALPHABET_DEFAULT, 0x8},
        CbDcsCase{0xE4, TAPI_NETTEXT_CODGRP_CB_WAP, TAPI_NETTEXT_ALPHABET_DEFAULT, 0x10},
        CbDcsCase{0xF4, TAPI_NETTEXT_CODGRP_CB_CLASS_CODING, TAPI_NETTEXT_ALPHABET_8BIT, 0x10},
        CbDcsCase{0xF1, TAPI_NETTEXT_CODGRP_CB_CLASS_CODING, TAPI_NETTEXT_ALPHABET_DEFAULT, 0x2}));

// The extended broadcast service's identifiers (0xA000 to 0xAFFF) reach
// the service through its own event; a repeated one sends none.
TEST(NetTextBroadcast, ExtendedServicePagesHaveTheirOwnEvent) {
  Lines events;
  int contexts = -1;
  RunInKernel([&] {
    BootTelephony();
    TapiNetTextCBPage page;
    std::memset(&page, 0, sizeof page);
    page.pageHeader.msgID = 0xA001;
    page.pageHeader.pageNum = 1;
    page.pageHeader.totalPages = 1;
    page.pageLength = 1;
    EXPECT_TRUE(OemTapiNetTextCBIncom(&page));
    EXPECT_TRUE(OemTapiNetTextCBIncom(&page));
    events = teltest::Lines({"TapiNetTextCB", "TapiNetTextDuplicateCBIncom"});
    contexts = TapiSvcLiveNetTextContexts();
  });
  EXPECT_EQ(Lines{"TapiNetTextCBExtendedIncom(1,err=0,mem=0)"}, events);
  EXPECT_EQ(0, contexts);
}

TEST(NetTextBroadcast, IncompletePageSendsNothingYet) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    EnableReception();
    SimNetCellBroadcast(70, 0, 0x01, 1, 3, Pack7("one"), 10);
    SimNetCellBroadcast(70, 0, 0x01, 3, 3, Pack7("three"), 20);
    WaitMs(100);
    events = teltest::Lines({"TapiNetTextCBIncom", "TapiAddNetTextCB"});
  });
  EXPECT_TRUE(events.empty());
}

}  // namespace
