// Tests of the telephony service stand-in: the applications' call requests
// down through the port table (a port of the test's own records what it
// is asked) and the port's call events back to the clients with the call's
// state; refused and malformed requests; the incoming call's record; the
// network start through the port; the signal report to the network
// clients; the message store's bound, its events, the SIM's records it
// follows (its memory state, deletion, read messages) and the parts of a
// concatenated message put together; the trace's bound. Then the whole
// road with the real port, the modem adaptation and the board's simulated
// network: a short message and a concatenated one stored on the SIM as the
// short-message adaptation stores them, read back through the adaptation's
// read of a SIM record, put together by the service and delivered to its
// client.
//
// Relies on the service, the telephony adaptation's test set-up, the modem
// adaptation and the board's simulated network.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "ModemNimbNetText.h"
#include "TelTestSupport.h"
#include "simmodem/GsmText.h"
#include "simmodem/SimNetBoard.h"
#include "telsvc/TelSvc.h"

namespace telsvctest {

// ---- A port of the test's own --------------------------------------------------------------

struct PortCalls {
  std::vector<std::string> lines;
  TapiSetupCallInfo setup{};
  TapiStartupNetworkInfo startup{};
  TapiNetTextCBSetting cb{};
  BOOL setupResult = TRUE;
};
PortCalls gPort;

BOOL FakeSetup(_TapiCallContext* ctx, TapiSetupCallInfo* info) {
  gPort.setup = *info;
  ctx->callNo = ctx->hCall;  // as the call-control adaptation does
  gPort.lines.push_back("setup " + std::to_string(ctx->hCall) + " " + info->szNumber);
  return gPort.setupResult;
}
BOOL FakeAnswer(_TapiCallContext*, INT32 callNo) {
  gPort.lines.push_back("answer " + std::to_string(callNo));
  return TRUE;
}
BOOL FakeRelease(_TapiCallContext*, INT32 callNo, INT8) {
  gPort.lines.push_back("release " + std::to_string(callNo));
  return TRUE;
}
BOOL FakeInit() {
  gPort.lines.push_back("init network");
  return TRUE;
}
BOOL FakeStartup(TapiStartupNetworkInfo* info) {
  gPort.startup = *info;
  gPort.lines.push_back("startup network");
  return TRUE;
}
BOOL FakeCb(TapiNetTextCBSetting* s) {
  gPort.cb = *s;
  gPort.lines.push_back("cb setting");
  return TRUE;
}
BOOL FakeRefresh(TapiNetTextRefreshOperationType op, INT32 index) {
  gPort.lines.push_back("refresh " + std::to_string(op) + " " + std::to_string(index));
  return TRUE;
}
BOOL FakeMemoryAvailable(BOOL available) {
  gPort.lines.push_back("memory available " + std::to_string(available));
  return TRUE;
}

BOOL FillPort() {
  TapiFuncTable* t = TapiGetFuncTable();
  t->pSetupCallProc = FakeSetup;
  t->pAnswerCallProc = FakeAnswer;
  t->pReleaseCallProc = FakeRelease;
  t->pInitNetworkProc = FakeInit;
  t->pStartupNetworkProc = FakeStartup;
  t->pSetNetTextCBSettingProc = FakeCb;
  t->pRefreshNetTextSimMemoryProc = FakeRefresh;
  t->pSetNetTextMemoryAvailableProc = FakeMemoryAvailable;
  return TRUE;
}

std::vector<TapiEvent>* gEvents;
void Client(const TapiEvent* e) { gEvents->push_back(*e); }

// ---- Calls ----------------------------------------------------------------------------------

// A call the application asks for goes down the table with its number and
// type; the port's events come back to the client with the call's handle
// and value while the service follows the call's state; its end gives the
// context back.
TEST(TelSvcCalls, ARequestedCallGoesDownAndItsEventsComeBack) {
  std::vector<TapiEvent> events;
  gEvents = &events;
  RunInKernel([] {
    ASSERT_TRUE(TapiServiceStart(FillPort));
    ASSERT_TRUE(TapiRegisterClient(TAPI_CALL_VOICE, Client, FALSE));
    const HCall h = TapiSetupCall("5551234", TAPI_CALL_TYPE_VOICE, TAPI_IDENTITY_HIDE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(TAPI_CALL_TYPE_VOICE, gPort.setup.callType);
    EXPECT_EQ(TAPI_IDENTITY_HIDE, gPort.setup.identityMode);
    EXPECT_STREQ("5551234", gPort.setup.szNumber);
    TapiCallInfo info;
    ASSERT_TRUE(TapiGetCallInfo(h, &info));
    EXPECT_EQ(TAPI_CALL_STATE_ORIG, info.callState);
    EXPECT_TRUE(info.bOriginated);
    EXPECT_STREQ("5551234", info.szNumber);
    _TapiCallContext* ctx = TapiFindCallContextByCallNo(h);
    ASSERT_NE(nullptr, ctx);
    EXPECT_TRUE(TapiMakeCallAlert(ctx, TRUE));
    ASSERT_TRUE(TapiGetCallInfo(h, &info));
    EXPECT_EQ(TAPI_CALL_STATE_ALERT, info.callState);
    EXPECT_TRUE(TapiMakeCallConnected(ctx, 0));
    ASSERT_TRUE(TapiGetCallInfo(h, &info));
    EXPECT_EQ(TAPI_CALL_STATE_CONV, info.callState);
    EXPECT_TRUE(TapiReleaseCall(h));
    EXPECT_FALSE(TapiReleaseCall(h));  // already ending: asked once
    EXPECT_TRUE(TapiMakeCallEnd(ctx, TAPI_CAUSE_BUSY));
    EXPECT_FALSE(TapiGetCallInfo(h, &info));
    EXPECT_EQ(0, TapiSvcLiveCallContexts());
  });
  EXPECT_EQ((std::vector<std::string>{"setup 0 5551234", "release 0"}), gPort.lines);
  ASSERT_EQ(3u, events.size());
  EXPECT_EQ(TAPI_EVENT_CALL_ALERT, events[0].eventType);
  EXPECT_EQ(1u, events[0].param2);  // in-band audio
  EXPECT_EQ(TAPI_EVENT_CALL_CONNECTED, events[1].eventType);
  EXPECT_EQ(TAPI_EVENT_CALL_END, events[2].eventType);
  EXPECT_EQ(ULONG(TAPI_CAUSE_BUSY), events[2].param2);
  for (const TapiEvent& e : events) {
    EXPECT_EQ(TAPI_CALL_VOICE, e.eventClass);
    EXPECT_EQ(0u, e.param1);  // the call's handle
  }
}

// What cannot be a call is refused before the port: no number, a number
// longer than the set-up record holds, a data call, no port; a set-up the
// port ends at once gives the context back.
TEST(TelSvcCalls, RequestsThatCannotBeCallsAreRefused) {
  RunInKernel([] {
    EXPECT_EQ(-1, TapiSetupCall("5551234", TAPI_CALL_TYPE_VOICE, TAPI_IDENTITY_DEFAULT));
    ASSERT_TRUE(TapiServiceStart(FillPort));
    EXPECT_EQ(-1, TapiSetupCall("", TAPI_CALL_TYPE_VOICE, TAPI_IDENTITY_DEFAULT));
    EXPECT_EQ(-1, TapiSetupCall(nullptr, TAPI_CALL_TYPE_VOICE, TAPI_IDENTITY_DEFAULT));
    EXPECT_EQ(-1, TapiSetupCall(std::string(TAPI_SETUP_NUMBER_SIZE, '1').c_str(),
                                TAPI_CALL_TYPE_VOICE, TAPI_IDENTITY_DEFAULT));
    EXPECT_EQ(-1, TapiSetupCall("5551234", TAPI_CALL_TYPE_DATA, TAPI_IDENTITY_DEFAULT));
    EXPECT_TRUE(gPort.lines.empty());
    gPort.setupResult = FALSE;
    EXPECT_EQ(-1, TapiSetupCall("112", TAPI_CALL_TYPE_E911, TAPI_IDENTITY_DEFAULT));
    EXPECT_EQ(TAPI_CALL_TYPE_E911, gPort.setup.callType);
    EXPECT_EQ(0, TapiSvcLiveCallContexts());
    EXPECT_FALSE(TapiAnswerCall(0));
    EXPECT_FALSE(TapiReleaseCall(0));
  });
}

// An incoming call: its record reaches the client with the event and stays
// the service's for the call's life; it is answered through the port under
// its call number.
TEST(TelSvcCalls, IncomingCallIsOfferedAndAnswered) {
  std::vector<TapiEvent> events;
  gEvents = &events;
  std::string number;
  RunInKernel([&] {
    ASSERT_TRUE(TapiServiceStart(FillPort));
    ASSERT_TRUE(TapiRegisterClient(TAPI_CALL_VOICE, Client, FALSE));
    _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_VOICE_CALL);
    ASSERT_NE(nullptr, ctx);
    ctx->callNo = 5;
    TapiIncomingCallInfo in{};
    in.callType = TAPI_CALL_TYPE_VOICE;
    std::strcpy(in.szCallingPtyNum, "+441234567");
    EXPECT_FALSE(TapiAnswerCall(ctx->hCall + 1));
    ASSERT_TRUE(TapiMakeCallIncom(ctx, &in));
    std::memset(&in, 0, sizeof in);  // the caller's record is its own
    ASSERT_EQ(1u, events.size());
    number = reinterpret_cast<const TapiIncomingCallInfo*>(events[0].param2)->szCallingPtyNum;
    TapiCallInfo info;
    ASSERT_TRUE(TapiGetCallInfo(ctx->hCall, &info));
    EXPECT_EQ(TAPI_CALL_STATE_INCOM, info.callState);
    EXPECT_FALSE(info.bOriginated);
    EXPECT_TRUE(TapiAnswerCall(ctx->hCall));
  });
  EXPECT_EQ(TAPI_EVENT_CALL_INCOM, events[0].eventType);
  EXPECT_EQ("+441234567", number);
  EXPECT_EQ((std::vector<std::string>{"answer 5"}), gPort.lines);
}

// ---- Network ----------------------------------------------------------------------------------

TEST(TelSvcNetwork, NetworkStartsThroughThePortAndSignalReportsReachTheClients) {
  std::vector<TapiEvent> events;
  gEvents = &events;
  TapiNetworkRadioInfo last{};
  RunInKernel([&] {
    EXPECT_FALSE(TapiServiceStartNetwork());  // no port yet
    ASSERT_TRUE(TapiServiceStart(FillPort));
    EXPECT_TRUE(TapiServiceStartNetwork());
    ASSERT_TRUE(TapiRegisterClient(TAPI_NETWORK, Client, FALSE));
    TapiNetworkRadioInfo r{65, 0, TAPI_NETWORK_RADIOINFO_GSM_AND_UMTS};
    EXPECT_TRUE(TapiNetworkRadioInfoInd(&r));
    r.rxLevel = 10;  // the caller's record is its own
    EXPECT_TRUE(TapiGetRadioInfo(&last));
  });
  EXPECT_EQ((std::vector<std::string>{"init network", "startup network", "cb setting"}),
            gPort.lines);
  EXPECT_TRUE(gPort.startup.bAutoSelection);
  EXPECT_TRUE(gPort.startup.bPoweronGprsAttach);
  EXPECT_EQ(TAPI_NETWORK_MODE_GSM, gPort.startup.networkMode);
  EXPECT_EQ(TAPI_NETWORK_OFFLINE_MODE_OFF, gPort.startup.offlineMode);
  EXPECT_FALSE(gPort.cb.bCbRcvEnable);
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(TAPI_EVENT_NETWORK_RADIOINFO_IND, events[0].eventType);
  EXPECT_EQ(65, reinterpret_cast<const TapiNetworkRadioInfo*>(events[0].param1)->rxLevel);
  EXPECT_EQ(65, last.rxLevel);
}

// ---- Messages ---------------------------------------------------------------------------------

TapiNetText Part(const char* from, UINT8 ref, UINT8 total, UINT8 seq, const std::string& text) {
  TapiNetText m;
  std::memset(&m, 0, sizeof m);
  m.msgType = TAPI_NETTEXT_MSG_RCV_MSG_SIM;
  std::strcpy(m.header.origAddress.szAddress, from);
  m.header.origAddress.ton = 1;
  m.header.tmTime = 1000 + seq;
  if (total > 1) {
    m.header.bUDHI = TRUE;
    m.nUDH = 1;
    m.pUDHInfo[0] = TapiNetTextUDHInfo{TAPI_NETTEXT_UDH_CONCAT_8, 3, {ref, total, seq}};
  }
  std::memcpy(m.szData, text.data(), text.size());
  m.msgLength = static_cast<UINT8>(text.size());
  return m;
}

// The parts of a concatenated message are put together in part order from
// any of them, whatever order they came in; a part of another originator
// with the same reference is not one of them; a message of one part is
// itself.
TEST(TelSvcMessages, PartsOfAConcatenatedMessageArePutTogether) {
  TapiNetTextWhole whole{};
  HNetText h[5] = {};
  BOOL third = FALSE, missing = TRUE;
  TapiNetTextWhole single{};
  RunInKernel([&] {
    TapiNetText p3 = Part("447700900123", 7, 3, 3, "baz");
    TapiNetText p1 = Part("447700900123", 7, 3, 1, "foo");
    TapiNetText other = Part("447700900999", 7, 3, 2, "XXX");
    TapiNetText lone = Part("12", 0, 1, 1, "alone");
    h[0] = TapiAddNetText(p3.msgType, &p3);
    h[1] = TapiAddNetText(p1.msgType, &p1);
    h[2] = TapiAddNetText(other.msgType, &other);
    h[4] = TapiAddNetText(lone.msgType, &lone);
    TapiGetNetTextWhole(h[0], &whole);
    third = whole.storedParts == whole.totalParts;
    TapiNetText p2 = Part("447700900123", 7, 3, 2, "bar");
    h[3] = TapiAddNetText(p2.msgType, &p2);
    EXPECT_TRUE(TapiGetNetTextWhole(h[0], &whole));
    EXPECT_TRUE(TapiGetNetTextWhole(h[4], &single));
    missing = TapiGetNetTextWhole(99, &single);
  });
  EXPECT_FALSE(third);
  EXPECT_FALSE(missing);
  EXPECT_EQ(3, whole.totalParts);
  EXPECT_EQ(3, whole.storedParts);
  EXPECT_EQ(h[1], whole.hFirst);
  EXPECT_EQ(1001u, static_cast<UINT32>(whole.tmTime));
  EXPECT_EQ("foobarbaz", std::string(reinterpret_cast<const char*>(whole.data), whole.length));
  EXPECT_STREQ("447700900123", whole.origAddress.szAddress);
  EXPECT_EQ(1, single.totalParts);
  EXPECT_EQ(1, single.storedParts);
  EXPECT_EQ("alone", std::string(reinterpret_cast<const char*>(single.data), single.length));
}

// The SIM's store is full when each of the card's records holds a message
// (the phone, without a store of its own, always is); a message the
// adaptation writes to a record that held one takes its place. Deleting a
// SIM message tells the port that its record is free, deleting another that
// there is room; a message marked read, and one deleted, reach the clients;
// so does a memory-full report. A test may set the answer itself.
TEST(TelSvcMessages, TheSimStoreFollowsItsRecords) {
  std::vector<TapiEvent> events;
  gEvents = &events;
  gPort = PortCalls{};
  BOOL simFull[4] = {}, phoneFull = FALSE, gone = TRUE;
  INT32 count = 0;
  TapiNetTextWhole whole{};
  RunInKernel([&] {
    ASSERT_TRUE(TapiServiceStart(FillPort));
    ASSERT_TRUE(TapiRegisterClient(TAPI_NETTEXT_SMS, Client, FALSE));
    TapiSvcSetSimMessageRecords(2);
    SmsSvcUtilIsInboxMessageFull(&simFull[0], &phoneFull);
    const HNetText a = TapiSvcAddSimMessage(0, Part("12", 0, 1, 1, "a"));
    TapiNetText b = Part("34", 0, 1, 1, "b");
    b.hNetText = 2;  // the adaptation's handle: its record plus one
    const HNetText hb = TapiAddNetText(b.msgType, &b);
    SmsSvcUtilIsInboxMessageFull(&simFull[1], nullptr);
    TapiNetText c = Part("56", 0, 1, 1, "c");
    c.hNetText = 2;  // the same record written again
    const HNetText hc = TapiAddNetText(c.msgType, &c);
    count = TapiGetNetTextHandles(nullptr, 0);
    gone = TapiGetNetTextWhole(hb, &whole);
    EXPECT_EQ(1, TapiSvcSimRecordOf(hc));
    EXPECT_TRUE(TapiSetNetTextStatus(a, TAPI_NETTEXT_STATUS_READ));
    EXPECT_TRUE(TapiGetNetTextWhole(a, &whole));
    EXPECT_TRUE(TapiDeleteNetText(hc));
    EXPECT_FALSE(TapiDeleteNetText(hc));
    SmsSvcUtilIsInboxMessageFull(&simFull[2], nullptr);
    TapiNetText phone = Part("78", 0, 1, 1, "p");
    phone.msgType = TAPI_NETTEXT_MSG_RCV_MSG;
    EXPECT_TRUE(TapiDeleteNetText(TapiAddNetText(phone.msgType, &phone)));
    _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_NETTEXT);
    ASSERT_NE(nullptr, ctx);
    ctx->netText.memStatus = TAPI_NETTEXT_MEMORY_STATUS_FULL;
    EXPECT_TRUE(TapiNetTextMemoryStatusInd(ctx));
    TapiSvcSetInboxFull(TRUE, FALSE);
    SmsSvcUtilIsInboxMessageFull(&simFull[3], &phoneFull);
  });
  EXPECT_FALSE(simFull[0]);
  EXPECT_TRUE(simFull[1]);
  EXPECT_FALSE(simFull[2]);
  EXPECT_TRUE(simFull[3]);
  EXPECT_FALSE(phoneFull);
  EXPECT_EQ(2, count);
  EXPECT_FALSE(gone);
  EXPECT_EQ(TAPI_NETTEXT_STATUS_READ, whole.msgStatus);
  EXPECT_EQ((std::vector<std::string>{"refresh 1 1", "memory available 1"}), gPort.lines);
  std::vector<std::pair<int, ULONG>> seen;
  for (const TapiEvent& e : events) seen.push_back({e.eventType, e.param1});
  using E = std::vector<std::pair<int, ULONG>>;
  ASSERT_EQ(4u, seen.size());
  EXPECT_EQ(TAPI_EVENT_NETTEXT_READ, seen[0].first);
  EXPECT_EQ(TAPI_EVENT_NETTEXT_DELETE, seen[1].first);
  EXPECT_EQ(TAPI_EVENT_NETTEXT_DELETE, seen[2].first);
  EXPECT_EQ(
      (E::value_type{TAPI_EVENT_NETTEXT_MEMORY_STATUS_IND, ULONG(TAPI_NETTEXT_MEMORY_STATUS_FULL)}),
      seen[3]);
}

// The store holds TAPI_NETTEXT_STORE_MAX messages; a stored message is
// announced to the clients of its class with its handle and type.
TEST(TelSvcMessages, TheStoreIsBoundedAndAStoredMessageIsAnnounced) {
  std::vector<TapiEvent> events;
  gEvents = &events;
  HNetText last = 0, over = 0;
  RunInKernel([&] {
    ASSERT_TRUE(TapiRegisterClient(TAPI_NETTEXT_SMS, Client, FALSE));
    TapiNetText m = Part("12", 0, 1, 1, "x");
    for (int i = 0; i < TAPI_NETTEXT_STORE_MAX; ++i) last = TapiAddNetText(m.msgType, &m);
    over = TapiAddNetText(m.msgType, &m);
    _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_NETTEXT);
    ASSERT_NE(nullptr, ctx);
    ctx->netText.hNetText = last;
    ctx->netText.msg = m;
    EXPECT_TRUE(TapiNetTextIncom(ctx));
    EXPECT_EQ(0, TapiSvcLiveNetTextContexts());
  });
  EXPECT_EQ(TAPI_NETTEXT_STORE_MAX, last);
  EXPECT_EQ(-1, over);
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(TAPI_EVENT_NETTEXT_INCOM, events[0].eventType);
  EXPECT_EQ(ULONG(last), events[0].param1);
  EXPECT_EQ(ULONG(TAPI_NETTEXT_MSG_RCV_MSG_SIM), events[0].param2);
}

// ---- The trace --------------------------------------------------------------------------------

TEST(TelSvcTrace, KeepsTheLastLinesAndCountsTheOnesItDropped) {
  RunInKernel([] {
    for (int i = 0; i < TAPI_TRACE_MAX + 10; ++i) TapiConfigSetQuery(64, i, i);
    const std::vector<std::string> lines = TapiTraceLines();
    ASSERT_EQ(size_t(TAPI_TRACE_MAX), lines.size());
    EXPECT_EQ("TapiConfigSetQuery(64,10,10)", lines.front());
    EXPECT_EQ("TapiConfigSetQuery(64," + std::to_string(TAPI_TRACE_MAX + 9) + "," +
                  std::to_string(TAPI_TRACE_MAX + 9) + ")",
              lines.back());
    EXPECT_EQ(10u, TapiTraceDropped());
    TapiTraceClear();
    EXPECT_TRUE(TapiTraceLines().empty());
    EXPECT_EQ(0u, TapiTraceDropped());
  });
}

// ---- The whole road ----------------------------------------------------------------------------

// Short messages from the board's network reach the service through the
// short-message adaptation, which writes each (each part of a concatenated
// one) to a free SIM record before it acknowledges it; the records hold the
// units as they came, the adaptation reads them back from the card (its
// record read fills its cache with their state and originator), and the
// service puts the parts together for its client.
TEST(TelSvcRoad, MessagesAreStoredOnTheSimAndReadBackThroughTheAdaptation) {
  std::vector<TapiEvent> events;
  gEvents = &events;
  std::vector<SIMSMSMesg_t> records;
  std::vector<UINT8> cache;
  TapiNetTextWhole whole{};
  std::vector<std::vector<UInt8>> sent;
  std::vector<std::string> reads;
  auto nand = teltest::BoardNand();  // the network start-up reads the factory items
  RunInKernel([&] {
    teltest::BootTelephony("00101");
    teltest::SetSimDevice("001", "01", true);
    SimNetSetSimSmsCapacity(4);
    SimNetPlmn home;  // the network a message reaches the phone through
    home.mccMnc = "00101";
    SimNetSetServingPlmn(SimNetAddPlmn(home));
    ASSERT_TRUE(TapiServiceStartNetwork());  // reads the SIM's message records
    teltest::WaitMs(1200);                   // registered
    harness::MarkHeapBaseline();             // the started network keeps what it keeps
    ASSERT_TRUE(TapiRegisterClient(TAPI_NETTEXT_SMS, Client, FALSE));
    std::vector<uint8_t> one, two;
    ASSERT_TRUE(GsmTextToSeptets("Hello", &one, nullptr));
    ASSERT_TRUE(GsmTextToSeptets(std::string(150, 'a') + std::string(20, 'b'), &two, nullptr));
    const SimNetTime t{2021, 6, 15, 9, 41, 0};
    sent = SimNetSmsDeliverPdus("+447700900123", one, t, 0);
    const std::vector<std::vector<UInt8>> parts = SimNetSmsDeliverPdus("+447700900123", two, t, 1);
    sent.insert(sent.end(), parts.begin(), parts.end());
    ASSERT_TRUE(SimNetBoardSms("+447700900123", one, t));
    teltest::WaitMs(1000);
    ASSERT_TRUE(SimNetBoardSms("+447700900123", two, t));
    teltest::WaitMs(1000);
    for (UInt16 r = 0; r < 3; ++r) records.push_back(SimNetSimSmsRecord(r));
    // Read back through the adaptation: its cache forgets the records, then
    // reads them from the card again.
    TapiTraceClear();
    for (int r = 0; r < 3; ++r) {
      teltest::Table()->pRefreshNetTextSimMemoryProc(TAPI_NETTEXT_REFRESH_OPERATION_DELETE, r);
      teltest::Table()->pRefreshNetTextSimMemoryProc(TAPI_NETTEXT_REFRESH_OPERATION_ADD, r);
    }
    teltest::WaitMs(300);
    reads = teltest::ModemLines("SIM_SendReadSmsReq");
    if (reads.size() > 3) reads.erase(reads.begin(), reads.end() - 3);  // after the start's reads
    cache.assign(OemSmsData, OemSmsData + 3 * MODEMNIMB_SMS_CACHE_ENTRY_SIZE);
    ASSERT_GE(events.size(), 3u);
    EXPECT_TRUE(TapiGetNetTextWhole(static_cast<HNetText>(events[2].param1), &whole));
  });
  ASSERT_EQ(3u, sent.size());
  for (size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(SIMSMSMESGSTATUS_UNREAD, records[r].status) << r;
    EXPECT_EQ(0, std::memcmp(sent[r].data(), records[r].mesg_data, sent[r].size())) << r;
  }
  EXPECT_EQ((std::vector<std::string>{"SIM_SendReadSmsReq 1 0", "SIM_SendReadSmsReq 1 1",
                                      "SIM_SendReadSmsReq 1 2"}),
            reads);
  for (size_t r = 0; r < 3; ++r) {
    const UINT8* e = cache.data() + r * MODEMNIMB_SMS_CACHE_ENTRY_SIZE;
    EXPECT_EQ(SIMSMSMESGSTATUS_UNREAD, e[0]) << r;
    // The originator as stored: international, the digits as semi-octets.
    EXPECT_EQ((std::vector<UINT8>{0x91, 0x44, 0x77, 0x00, 0x09, 0x10, 0x32}),
              std::vector<UINT8>(e + 1, e + 8))
        << r;
  }
  ASSERT_EQ(3u, events.size());
  for (const TapiEvent& e : events) EXPECT_EQ(TAPI_EVENT_NETTEXT_INCOM, e.eventType);
  EXPECT_EQ(2, whole.totalParts);
  EXPECT_EQ(2, whole.storedParts);
  EXPECT_EQ(std::string(150, 'a') + std::string(20, 'b'),
            GsmSeptetsToText(whole.data, whole.length));
  EXPECT_STREQ("447700900123", whole.origAddress.szAddress);
}

}  // namespace telsvctest
