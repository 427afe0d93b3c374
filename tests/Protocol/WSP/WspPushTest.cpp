// Pushes in a session: Push PDUs handed to the session's user by state and
// negotiated options, confirmed pushes kept within the negotiated number
// of outstanding pushes, acknowledged with or without headers, refused by
// the user or refused at once; over a recording stand-in for WTP and a
// recording user. No heap block or pool buffer may be left.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MemMgr.h"
#include "MemTestHooks.h"
#include "WapTestEnv.h"
#include "WspHeader.h"
#include "WspSession.h"
#include "WtpDef.h"

namespace {

// Each test body runs inside RunPush, which clears the shared record gPu, puts recording functions
// under the session layer and afterwards checks that heap and buffer pools are back as they were.
// PuSession writes a connected session straight into the tables, so no connect exchange is needed.
// PuInvoke then hands a PDU up as the transaction layer would. What the session layer does next
// lands in gPu, either through the kPuUser callbacks or through the two lower-layer functions. The
// tests compare whole vectors, so the number and order of events count as well as their contents.
struct PuAck {
  TransactionId tid;
  std::vector<UINT8> headers;
  BOOL fBuf;
  bool operator==(const PuAck& o) const {
    return tid == o.tid && headers == o.headers && fBuf == o.fBuf;
  }
};

// Global because the callbacks are plain function pointers with no context argument to carry a
// record in.
struct PuRecord {
  std::vector<std::pair<UINT8, TransactionId>> aborts;  // down to WTP
  std::vector<PuAck> acks;                              // down to WTP
  std::vector<std::string> pushes;                      // "id|headers|body"
  std::vector<std::pair<TransactionId, Reason>> pushAborts;
} gPu;

UINT32 PuTrAbort(UINT8 code, TransactionId tid) {
  gPu.aborts.push_back({code, tid});
  return WTP_RESULT_OK;
}

// A null p is recorded as an empty header vector, so an acknowledgement without headers compares
// equal to {tid, {}, FALSE}.
UINT32 PuTrInvokeRes(UINT8* p, UINT32 n, BOOL fBuf, TransactionId tid) {
  gPu.acks.push_back(
      {tid, p != nullptr ? std::vector<UINT8>(p, p + n) : std::vector<UINT8>{}, fBuf});
  // The octets were copied above because the PDU is given up here. Once handed down it belongs to
  // this layer, and fBuf says whether it goes back to the send pool or to the heap. Without this
  // call RunPush would report it as left over.
  if (p != nullptr) WspLFreeSendMemory(p, fBuf);
  return WTP_RESULT_OK;
}

// Null pointers are spelled out so that they can't be mistaken for empty strings. A null body also
// shows its length: null with length 0 gives "(null)/0".
std::string PuText(const char* headers, const UINT8* body, UINT32 bodyLen) {
  return std::string(headers != nullptr ? headers : "(null)") + "|" +
         (body != nullptr ? std::string(reinterpret_cast<const char*>(body), bodyLen)
                          : "(null)/" + std::to_string(bodyLen));
}

// The user owns the headers and body it is handed, so both push callbacks record them first and
// then free them. Callbacks not set here stay null through the empty initialiser.
const WAP_CALLBACK kPuUser = [] {
  WAP_CALLBACK cb = {};
  cb.fWaeSPushInd = [](SessionHandle, char* headers, UINT8* body, UINT32 bodyLen) -> WspResult {
    // An unconfirmed push brings no transaction id, so "-" stands in its place.
    gPu.pushes.push_back("-|" + PuText(headers, body, bodyLen));
    if (headers != nullptr) MemFree(headers);
    if (body != nullptr) MemFree(body);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSConfirmedPushInd = [](SessionHandle, TransactionId id, char* headers, UINT8* body,
                                UINT32 bodyLen) -> WspResult {
    gPu.pushes.push_back(std::to_string(id) + "|" + PuText(headers, body, bodyLen));
    if (headers != nullptr) MemFree(headers);
    if (body != nullptr) MemFree(body);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSPushAbortInd = [](SessionHandle, TransactionId id, Reason reason) -> WspResult {
    gPu.pushAborts.push_back({id, reason});
    return WSP_RESULT_NO_ERROR;
  };
  return cb;
}();

Socket PuEnd(IPV4Addr addr) {
  Socket s = {};
  s.type = ANY_ANY_IPV4;
  s.address.ipv4 = addr;
  s.port = 9201;
  return s;
}

// Session h connected to its own server with the options and MOPR given.
void PuSession(SessionHandle h, UINT8 options, UINT8 mopr = 1) {
  SessionState& s = sessionState[h];
  s.status = SESSION_CONNECTED;
  s.serverSocket = PuEnd(0x0A000001 + h);
  s.clientSocket = PuEnd(0x7F000001);
  s.iCapabilities = h;
  s.sessionId = 0x21 + h;
  s.did = DID_ORVEL_BUILT_IN;
  s.cb = kPuUser;
  s.cPush = 0;
  // The defaults are copied first. The other way round they would overwrite the options and MOPR
  // the test asked for.
  capabilities[h] = defCapability;
  capabilities[h].protocolOptions = options;
  capabilities[h].MOPR = mopr;
}

// The filter accepts every block, so the walk counts all live heap blocks.
int PuLive() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

void RunPush(std::function<void()> body) {
  waptest::RunWap([&] {
    gPu = PuRecord{};
    WspLowerLayer lower = {};
    lower.TrAbort = PuTrAbort;
    lower.TrInvokeRes = PuTrInvokeRes;
    WspLSetLowerLayer(&lower);
    // Taken after the service is up and the lower layer is registered, so that their own blocks
    // are not counted against the body.
    const int live = PuLive();
    body();
    // These sessions were written into the table and not opened by a connect, so they are closed
    // by hand too, with no PDU sent and no callback made.
    for (SessionState& s : sessionState) s.status = SESSION_NULL;
    EXPECT_EQ(PuLive(), live) << "heap blocks left";
    for (int i = 0; i < WAP_BUFFER_COUNT; ++i) {
      EXPECT_EQ(gWAPSendBuffersPool.buffer[i].state, FREE) << "send buffer " << i;
      EXPECT_EQ(gWAPRcvBuffersPool.buffer[i].state, FREE) << "receive buffer " << i;
    }
  });
}

// A PDU from session h's server in the class given, as WTP hands it up.
void PuInvoke(SessionHandle h, UINT8 cls, TransactionId tid, const std::vector<UINT8>& pdu) {
  // The PDU goes up in a heap block that is not freed here. The session layer takes it over, even
  // when it ignores or refuses the push.
  auto* p = static_cast<UINT8*>(MemAlloc(pdu.size()));
  std::memcpy(p, pdu.data(), pdu.size());
  WspTrInvokeInd(sessionState[h].serverSocket, sessionState[h].clientSocket, FALSE, p,
                 static_cast<UINT32>(pdu.size()), FALSE, cls, tid);
}

// Push, headers text/plain, body "hi"; the same without a body.
const std::vector<UINT8> kPush = {WSP_PDUPUSH_TYPE, 0x01, 0x83, 'h', 'i'};
// The second octet is the length of the headers. Here it covers the single octet 0x83, and
// whatever follows is the body, so this PDU has none.
const std::vector<UINT8> kBare = {WSP_PDUPUSH_TYPE, 0x01, 0x83};
const std::vector<UINT8> kConfirmed = {WSP_PDUCONFIRMEDPUSH_TYPE, 0x01, 0x83, 'h', 'i'};
constexpr const char* kPlain = "Content-Type: text/plain\r\n";

TEST(WspPush, PushesReachTheUserOnlyInAConnectedSessionThatNegotiatedThem) {
  RunPush([] {
    // In the options octet the tests rely on three bits: 0x80 for confirmed push, 0x40 for push
    // and 0x10 for acknowledgement headers. 0xF0 sets them all, and 0xB0 further down lacks 0x40.
    PuSession(0, 0xF0);
    PuInvoke(0, CLASSTYPE_0, 3, kPush);
    PuInvoke(0, CLASSTYPE_0, 4, kBare);
    EXPECT_EQ(gPu.pushes, (std::vector<std::string>{std::string("-|") + kPlain + "|hi",
                                                    std::string("-|") + kPlain + "|(null)/0"}));
    // Cleared so that the empty checks at the end cover just the four pushes below, which are
    // dropped without an abort.
    gPu = PuRecord{};
    PuInvoke(0, CLASSTYPE_1, 3, kPush);  // a Push in class 1 is ignored
    PuSession(0, 0xB0);                  // push not negotiated
    PuInvoke(0, CLASSTYPE_0, 3, kPush);
    PuSession(0, 0xF0);
    sessionState[0].status = SESSION_SUSPENDED;
    PuInvoke(0, CLASSTYPE_0, 3, kPush);
    PuSession(0, 0xF0);
    PuInvoke(0, CLASSTYPE_0, 3, {WSP_PDUPUSH_TYPE, 0x05, 0x83});  // headers past the end
    EXPECT_TRUE(gPu.pushes.empty());
    EXPECT_TRUE(gPu.aborts.empty());
  });
}

TEST(WspPush, AConfirmedPushIsKeptUntilTheUserAcknowledgesIt) {
  RunPush([] {
    PuSession(0, 0xF0);
    PuSession(1, 0xF0);
    PuInvoke(0, CLASSTYPE_1, 7, kConfirmed);
    EXPECT_EQ(gPu.pushes, (std::vector<std::string>{std::string("7|") + kPlain + "|hi"}));
    EXPECT_EQ(WspSGetNPush(0), 1u);

    // MOPR 1 reached: the next one is refused and never reaches the user.
    PuInvoke(0, CLASSTYPE_1, 8, kConfirmed);
    EXPECT_EQ(gPu.pushes.size(), 1u);
    EXPECT_EQ(gPu.aborts, (std::vector<std::pair<UINT8, TransactionId>>{{REASON_MOREXCEEDED, 8}}));

    // Push 7 is outstanding at this point, so it is the handle that is refused here, not the
    // transaction.
    EXPECT_EQ(WspSConfirmedPushRes(2, 7, nullptr), WSP_RESULT_WRONG_PARAM);
    EXPECT_EQ(WspSConfirmedPushRes(0, 99, nullptr), WSP_RESULT_UNABLE);
    // Transaction 7 exists but belongs to session 0. That gives a different answer from an id
    // nobody holds, such as 99 above.
    EXPECT_EQ(WspSConfirmedPushRes(1, 7, nullptr), WSP_RESULT_NO_SESSION);
    // Acknowledgement headers were negotiated (0x10), but none are given.
    EXPECT_EQ(WspSConfirmedPushRes(0, 7, ""), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gPu.acks, (std::vector<PuAck>{{7, {}, FALSE}}));
    // The acknowledgement gives the place back. With a MOPR of 1, push 9 below could not be taken
    // otherwise.
    EXPECT_EQ(WspSGetNPush(0), 0u);
    EXPECT_EQ(WspSConfirmedPushRes(0, 7, nullptr), WSP_RESULT_UNABLE) << "answered already";

    // With headers: encoded and sent from a send-pool buffer.
    PuInvoke(0, CLASSTYPE_1, 9, kConfirmed);
    EXPECT_EQ(WspSConfirmedPushRes(0, 9, "X-Note: seen"), WSP_RESULT_NO_ERROR);
    UINT32 n = 0;
    // The same encoder supplies the expected octets, in a heap block that has to be freed here or
    // the final check would count it.
    UINT8* expected = WspLEncodeHeader("X-Note: seen", &n, FALSE);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(gPu.acks.size(), 2u);
    EXPECT_EQ(gPu.acks[1], (PuAck{9, std::vector<UINT8>(expected, expected + n), TRUE}));
    MemFree(expected);

    // Without the option the headers are not sent.
    PuSession(1, 0xE0);
    PuInvoke(1, CLASSTYPE_1, 10, kConfirmed);
    EXPECT_EQ(WspSConfirmedPushRes(1, 10, "X-Note: seen"), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gPu.acks.back(), (PuAck{10, {}, FALSE}));
  });
}

// The four pushes carry ids 3 to 6, so the abort list shows which cause gave which code. The code
// depends on the cause: an option or state that rules pushes out, the wrong class, or a full
// table.
TEST(WspPush, ConfirmedPushesTheSessionCannotTakeAreRefusedAtOnce) {
  RunPush([] {
    PuSession(0, 0x70);  // confirmed push not negotiated
    PuInvoke(0, CLASSTYPE_1, 3, kConfirmed);
    PuSession(0, 0xF0);
    sessionState[0].status = SESSION_SUSPENDED;
    PuInvoke(0, CLASSTYPE_1, 4, kConfirmed);
    PuSession(0, 0xF0);
    PuInvoke(0, CLASSTYPE_2, 5, kConfirmed);
    // Every entry of the table in use.
    for (TransactionState& t : transactionState) t.transactionType = WSP_TR_METHOD;
    PuInvoke(0, CLASSTYPE_1, 6, kConfirmed);
    // The marked entries stand for no real transactions, so the table is emptied before anything
    // else looks at it.
    WspLInitTransactionTables();
    EXPECT_EQ(gPu.aborts,
              (std::vector<std::pair<UINT8, TransactionId>>{{ABORTCODE_U_PROTO_ERR, 3},
                                                            {ABORTCODE_U_PROTO_ERR, 4},
                                                            {REASON_PROTOERR, 5},
                                                            {ABORTCODE_U_CONGESTION, 6}}));
    EXPECT_TRUE(gPu.pushes.empty());
    EXPECT_EQ(WspSGetNPush(0), 0u);
  });
}

TEST(WspPush, TheUserRefusesAConfirmedPushOrTheSessionEndsIt) {
  RunPush([] {
    // A MOPR of 2 lets both pushes be outstanding together, one for the user to refuse and one for
    // the session's end.
    PuSession(0, 0xF0, 2);
    PuInvoke(0, CLASSTYPE_1, 7, kConfirmed);
    PuInvoke(0, CLASSTYPE_1, 8, kConfirmed);
    EXPECT_EQ(WspSGetNPush(0), 2u);
    EXPECT_EQ(WspSPushAbort(3, 7, REASON_USERREQ), WSP_RESULT_WRONG_PARAM);
    EXPECT_EQ(WspSPushAbort(0, 99, REASON_USERREQ), WSP_RESULT_UNABLE);
    EXPECT_EQ(WspSPushAbort(0, 7, REASON_USERRFS), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gPu.aborts, (std::vector<std::pair<UINT8, TransactionId>>{{REASON_USERRFS, 7}}));
    // The reason given goes down to WTP, while the user's own indication reports REASON_USERREQ
    // although REASON_USERRFS was passed in.
    EXPECT_EQ(gPu.pushAborts, (std::vector<std::pair<TransactionId, Reason>>{{7, REASON_USERREQ}}));
    EXPECT_EQ(WspSPushAbort(0, 7, REASON_USERREQ), WSP_RESULT_UNABLE);
    EXPECT_EQ(WspSGetNPush(0), 1u);

    // The session's end aborts the one left, without telling the user.
    EXPECT_EQ(WspLTerminateTransaction(0, REASON_DISCONNECT), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gPu.aborts.back(), (std::pair<UINT8, TransactionId>{REASON_DISCONNECT, 8}));
    EXPECT_EQ(gPu.pushAborts.size(), 1u);
    EXPECT_EQ(WspSGetNPush(0), 0u);
    EXPECT_EQ(WspSConfirmedPushRes(0, 8, nullptr), WSP_RESULT_UNABLE);
  });
}

TEST(WspPush, APushPduIsBuiltWithOrWithoutItsTid) {
  RunPush([] {
    // The encoder takes over its header and body blocks. They are not freed in this test, yet the
    // final count has to come out even.
    auto heap = [](const std::string& bytes) {
      auto* p = static_cast<UINT8*>(MemAlloc(bytes.size()));
      std::memcpy(p, bytes.data(), bytes.size());
      return p;
    };
    // With both flags set the id 0x21 leads the PDU, giving six octets: id, type, header length,
    // one header octet and two of body. With both clear, below, the PDU starts at its type.
    EncodedPData pdu = WspLEncodePushPDU(heap("\x83"), 1, heap("hi"), 2, 0x21, TRUE, TRUE);
    ASSERT_NE(pdu.data, nullptr);
    EXPECT_EQ(std::vector<UINT8>(pdu.data, pdu.data + pdu.length),
              (std::vector<UINT8>{0x21, WSP_PDUCONFIRMEDPUSH_TYPE, 0x01, 0x83, 'h', 'i'}));
    WspLFreeSendMemory(pdu.data, TRUE);
    pdu = WspLEncodePushPDU(heap("\x83"), 1, nullptr, 0, 0, FALSE, FALSE);
    ASSERT_NE(pdu.data, nullptr);
    EXPECT_EQ(std::vector<UINT8>(pdu.data, pdu.data + pdu.length),
              (std::vector<UINT8>{WSP_PDUPUSH_TYPE, 0x01, 0x83}));
    WspLFreeSendMemory(pdu.data, TRUE);
  });
}

}  // namespace
