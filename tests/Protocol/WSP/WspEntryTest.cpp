// The session layer's entries for the transaction layer: transactions the
// server starts (Disconnect, pushes, PDUs for no session), invoke
// confirmations by session state, aborts by transaction kind, the connect
// confirmation (ConnectReply, Redirect, Reply, a reply too large), the
// progress of a segmented result, the port routes, and the user's suspend,
// resume and disconnect of a connected session, and a connectionless Reply,
// over a recording
// stand-in below and a recording user above. Every entry frees what it is
// given: no heap block may be left.
#include <cstring>
#include <string>
#include <vector>

#include "MemMgr.h"
#include "MemTestHooks.h"
#include "WapTestEnv.h"
#include "WspSession.h"
#include "WtpDef.h"

using namespace waptest;

namespace {

struct EnAbort {
  UINT8 code;
  TransactionId tid;
  bool operator==(const EnAbort& o) const { return code == o.code && tid == o.tid; }
};

struct EnInvoke {
  std::vector<UINT8> pdu;
  UINT8 cls;
};

struct EnRecord {
  std::vector<EnInvoke> invokes;         // down to WTP
  std::vector<EnAbort> aborts;           // down to WTP
  std::vector<TransactionId> resultRes;  // down to WTP
  std::vector<TransactionId> invokeCnfs;
  std::vector<EnAbort> methodAborts;
  std::vector<Reason> disconnects;
  std::vector<Reason> suspends;
  std::vector<std::string> connectHeaders;
  int resumes = 0;
  std::string disconnectText;  // redirect or error headers, then the body
  UINT8 redirectSecurity = 0xFF;
} gEn;

UINT32 EnTrInvoke(Socket, Socket, BOOL, UINT8* p, UINT32 n, BOOL fBuf, UINT8 cls,
                  TransactionId* pTid, INT32) {
  gEn.invokes.push_back({std::vector<UINT8>(p, p + n), cls});
  *pTid = static_cast<TransactionId>(20 + gEn.invokes.size());
  if (fBuf) {
    WapFreeBuffer(p, &gWAPSendBuffersPool);
  } else {
    MemFree(p);
  }
  return WTP_RESULT_OK;
}

UINT32 EnTrAbort(UINT8 code, TransactionId tid) {
  gEn.aborts.push_back({code, tid});
  return WTP_RESULT_OK;
}

UINT32 EnTrResultRes(UINT8*, UINT32, BOOL, TransactionId tid) {
  gEn.resultRes.push_back(tid);
  return WTP_RESULT_OK;
}

BOOL EnSockUnload(INT32) { return TRUE; }

std::string EnText(const char* p) { return p != nullptr ? std::string(p) : "(null)"; }

const WAP_CALLBACK kEnUser = [] {
  WAP_CALLBACK cb = {};
  cb.fWaeSConnectCnf = [](SessionHandle, char* headers, Capabilities*) -> WspResult {
    gEn.connectHeaders.push_back(EnText(headers));
    if (headers != nullptr) MemFree(headers);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSDisconnectInd = [](SessionHandle, Reason reason, UINT8 security, char* redirect,
                             char* headers, UINT8* body, UINT32 bodyLen) -> WspResult {
    gEn.disconnects.push_back(reason);
    gEn.redirectSecurity = security;
    gEn.disconnectText = EnText(redirect) + "|" + EnText(headers) + "|" +
                         (body != nullptr ? std::string(reinterpret_cast<char*>(body), bodyLen)
                                          : std::string("(null)"));
    if (redirect != nullptr) MemFree(redirect);
    if (headers != nullptr) MemFree(headers);
    if (body != nullptr) MemFree(body);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSResumeCnf = [](SessionHandle, char* headers) -> WspResult {
    ++gEn.resumes;
    if (headers != nullptr) MemFree(headers);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSSuspendInd = [](SessionHandle, Reason reason) -> WspResult {
    gEn.suspends.push_back(reason);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSMethodInvokeCnf = [](SessionHandle, TransactionId tid) -> WspResult {
    gEn.invokeCnfs.push_back(tid);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSMethodAbortInd = [](SessionHandle, TransactionId tid, Reason reason) -> WspResult {
    gEn.methodAborts.push_back({reason, tid});
    return WSP_RESULT_NO_ERROR;
  };
  return cb;
}();

Socket EnEnd(IPV4Addr addr, Port port) {
  Socket s = {};
  s.type = ANY_ANY_IPV4;
  s.address.ipv4 = addr;
  s.port = port;
  return s;
}

const Socket kServer = EnEnd(0x0A000001, 9201);
const Socket kClient = EnEnd(0x7F000001, 9201);

// Session 0 in the given state with its server and client ends.
void EnSession(UINT32 status, UINT8 options = 0xF0) {
  SessionState& s = sessionState[0];
  s.status = status;
  s.serverSocket = kServer;
  s.clientSocket = kClient;
  s.iCapabilities = 0;
  s.sessionId = 0x21;
  s.did = DID_ORVEL_BUILT_IN;
  s.hWdpSocket = 3;
  s.hProtocol = 5;
  s.cb = kEnUser;
  capabilities[0] = defCapability;
  capabilities[0].protocolOptions = options;
}

// A transaction entry of session 0 in list slot `slot` with the WTP handle.
void EnEntry(UINT32 type, UINT32 status, TransactionId tid, UINT8 slot) {
  UINT32 i = 0;
  ASSERT_TRUE(WspLFindEmptyTransactionTable(&i));
  transactionState[i].transactionType = type;
  transactionState[i].transactionStatus = status;
  transactionState[i].transactionId = tid;
  transactionState[i].sessionHandle = 0;
  transactionState[i].messageSize = 0;
  sessionState[0].transactionList[slot] = static_cast<UINT8>(i);
  if (type == WSP_TR_METHOD) ++sessionState[0].cMethod;
}

// Received data in a heap block of their size (the entry takes it).
UINT8* EnHeap(const std::vector<UINT8>& bytes) {
  auto* p = static_cast<UINT8*>(MemAlloc(bytes.size()));
  std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

int EnLive() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

void RunEntries(std::function<void()> body) {
  RunWap([&] {
    gEn = EnRecord{};
    const WspLowerLayer lower = {EnTrInvoke, EnTrResultRes, EnTrAbort, EnSockUnload,
                                 nullptr,    nullptr,       nullptr};
    WspLSetLowerLayer(&lower);
    const int live = EnLive();
    body();
    for (SessionState& s : sessionState) s.status = SESSION_NULL;
    ClearCapability(0);
    EXPECT_EQ(EnLive(), live) << "heap blocks left";
    for (int i = 0; i < WAP_BUFFER_COUNT; ++i)
      EXPECT_EQ(gWAPRcvBuffersPool.buffer[i].state, FREE) << "receive buffer " << i;
  });
}

TEST(WspEntry, ServerTransactionsAreTakenAbortedOrDroppedByPduAndClass) {
  RunEntries([] {
    EnSession(SESSION_CONNECTED);
    const Socket stranger = EnEnd(0x0A000002, 9201);
    struct Case {
      const char* what;
      Socket source;
      std::vector<UINT8> pdu;
      UINT8 cls;
      std::vector<EnAbort> aborts;
    } kCases[] = {
        {"no session, class 2", stranger, {0x06, 0x00}, CLASSTYPE_2, {{REASON_DISCONNECT, 4}}},
        {"no session, class 0", stranger, {0x06, 0x00}, CLASSTYPE_0, {}},
        {"confirmed push in class 2", kServer, {0x07, 0x00}, CLASSTYPE_2, {{REASON_PROTOERR, 4}}},
        {"push in class 1", kServer, {0x06, 0x00}, CLASSTYPE_1, {}},
        {"a Reply, class 1", kServer, {0x04, 0x20, 0x00}, CLASSTYPE_1, {{REASON_PROTOERR, 4}}},
    };
    for (const Case& c : kCases) {
      gEn.aborts.clear();
      WspTrInvokeInd(c.source, kClient, FALSE, EnHeap(c.pdu), static_cast<UINT32>(c.pdu.size()),
                     FALSE, c.cls, 4);
      EXPECT_EQ(gEn.aborts, c.aborts) << c.what;
    }
    // In a receive-pool buffer too, and with no data at all.
    UINT8* buf = WapAllocateBuffer(&gWAPRcvBuffersPool);
    buf[WAP_BUFFER_SIZE - 2] = 0x06;
    buf[WAP_BUFFER_SIZE - 1] = 0x00;
    WspTrInvokeInd(kServer, kClient, FALSE, buf + WAP_BUFFER_SIZE - 2, 2, TRUE, CLASSTYPE_0, 4);
    gEn.aborts.clear();
    WspTrInvokeInd(kServer, kClient, FALSE, nullptr, 0, FALSE, CLASSTYPE_1, 4);
    EXPECT_EQ(gEn.aborts, (std::vector<EnAbort>{{REASON_PROTOERR, 4}}));
    EXPECT_TRUE(gEn.disconnects.empty());

    // The server's Disconnect with the session's id ends the session.
    WspTrInvokeInd(kServer, kClient, FALSE, EnHeap({0x05, 0x21}), 2, FALSE, CLASSTYPE_0, 4);
    EXPECT_EQ(gEn.disconnects, (std::vector<Reason>{REASON_DISCONNECT}));
    EXPECT_EQ(sessionState[0].status, SESSION_NULL);
  });
}

TEST(WspEntry, InvokeConfirmationsAndAbortsActByTheSessionsState) {
  RunEntries([] {
    EnSession(SESSION_CONNECTED);
    EnEntry(WSP_TR_METHOD, METHOD_REQUESTING, 7, 2);
    WspTrInvokeCnf(EnHeap({1, 2}), 2, FALSE, 7);
    EXPECT_EQ(gEn.invokeCnfs, (std::vector<TransactionId>{7}));
    UINT32 i = 0;
    ASSERT_TRUE(WspLTIDMap(7, &i));
    EXPECT_EQ(transactionState[i].transactionStatus, METHOD_WAITING);
    // An unknown tid is aborted for congestion.
    WspTrInvokeCnf(nullptr, 0, FALSE, 9);
    EXPECT_EQ(gEn.aborts, (std::vector<EnAbort>{{REASON_CONGESTION, 9}}));

    // An abort of the method with another reason: the user is told and the
    // entry is released.
    WspTrAbortInd(ABORTCODE_P_NO_RESPONSE, 7);
    EXPECT_EQ(gEn.methodAborts, (std::vector<EnAbort>{{ABORTCODE_P_NO_RESPONSE, 7}}));
    EXPECT_FALSE(WspLTIDMap(7, &i));
    EXPECT_EQ(sessionState[0].cMethod, 0u);

    // A suspend abort of a method suspends the session (resume negotiated).
    EnEntry(WSP_TR_METHOD, METHOD_WAITING, 8, 2);
    WspTrAbortInd(REASON_SUSPEND, 8);
    EXPECT_EQ(sessionState[0].status, SESSION_SUSPENDED);
    EXPECT_EQ(gEn.suspends, (std::vector<Reason>{REASON_SUSPEND}));

    // While resuming: a method confirmed is aborted with RESUME; an abort
    // of the resume for no response leaves the session resuming.
    gEn.aborts.clear();
    EnSession(SESSION_RESUMING);
    EnEntry(WSP_TR_METHOD, METHOD_REQUESTING, 10, 3);
    EnEntry(WSP_TR_RESUME, TRANSACTION_NULL, 11, WSP_TRLIST_RESUME);
    WspTrInvokeCnf(nullptr, 0, FALSE, 10);
    EXPECT_EQ(gEn.aborts, (std::vector<EnAbort>{{REASON_RESUME, 10}}));
    WspTrAbortInd(ABORTCODE_P_NO_RESPONSE, 11);
    EXPECT_EQ(sessionState[0].status, SESSION_RESUMING);
    WspTrAbortInd(REASON_DISCONNECT, 11);
    EXPECT_EQ(sessionState[0].status, SESSION_NULL);
    EXPECT_EQ(gEn.disconnects, (std::vector<Reason>{REASON_DISCONNECT}));
    WspLInitTransactionTables();
  });
}

TEST(WspEntry, TheConnectResultDecidesTheSession) {
  RunEntries([] {
    // ConnectReply: session id 0x15, no capabilities, no headers.
    EnSession(SESSION_CONNECTING);
    EnEntry(WSP_TR_CONNECT, TRANSACTION_NULL, 2, WSP_TRLIST_CONNECT);
    WspTrResultInd(EnHeap({0x02, 0x15, 0x00, 0x00}), 4, FALSE, 2);
    EXPECT_EQ(gEn.resultRes, (std::vector<TransactionId>{2}));
    EXPECT_EQ(sessionState[0].status, SESSION_CONNECTED);
    EXPECT_EQ(sessionState[0].sessionId, 0x15u);
    EXPECT_EQ(sessionState[0].transactionList[WSP_TRLIST_CONNECT], WSP_TRLIST_EMPTY);
    EXPECT_EQ(gEn.connectHeaders, (std::vector<std::string>{"(null)"}));

    // A Reply refuses it: the status is the reason, the body goes up.
    EnSession(SESSION_CONNECTING);
    EnEntry(WSP_TR_CONNECT, TRANSACTION_NULL, 3, WSP_TRLIST_CONNECT);
    WspTrResultInd(EnHeap({0x04, 0x44, 0x01, 0x83, 'n', 'o'}), 6, FALSE, 3);
    EXPECT_EQ(sessionState[0].status, SESSION_NULL);
    EXPECT_EQ(gEn.disconnects, (std::vector<Reason>{0x44}));
    EXPECT_EQ(gEn.disconnectText, "(null)|Content-Type: text/plain\r\n|no");

    // A permanent Redirect: reason 0x31, no security flag, the address.
    EnSession(SESSION_CONNECTING);
    EnEntry(WSP_TR_CONNECT, TRANSACTION_NULL, 4, WSP_TRLIST_CONNECT);
    const std::vector<UINT8> redirect = {0x03, 0x80, 0xC0 | 4, 0x00, 0x23, 0x9B, 10, 0, 0, 9};
    WspTrResultInd(EnHeap(redirect), static_cast<UINT32>(redirect.size()), FALSE, 4);
    ASSERT_EQ(gEn.disconnects.size(), 2u);
    EXPECT_EQ(gEn.disconnects[1], 0x31);
    EXPECT_EQ(gEn.redirectSecurity, 0);
    EXPECT_NE(gEn.disconnectText.find("10.0.0.9"), std::string::npos) << gEn.disconnectText;

    // A reply longer than the client SDU size: MRU exceeded, disconnected.
    gEn.aborts.clear();
    EnSession(SESSION_CONNECTING);
    capabilities[0].clientSDUSize = 3;
    EnEntry(WSP_TR_CONNECT, TRANSACTION_NULL, 5, WSP_TRLIST_CONNECT);
    WspTrResultInd(EnHeap({0x02, 0x15, 0x00, 0x00}), 4, FALSE, 5);
    EXPECT_EQ(gEn.aborts, (std::vector<EnAbort>{{REASON_MRUEXCEEDED, 5}}));
    EXPECT_EQ(gEn.disconnects.back(), REASON_DISCONNECT);
    EXPECT_EQ(sessionState[0].status, SESSION_NULL);
    WspLInitTransactionTables();
  });
}

TEST(WspEntry, SuspendAndResumeOfAConnectedSession) {
  RunEntries([] {
    EXPECT_EQ(WspSGetNMethod(2), 255u);
    EXPECT_EQ(WspSSuspend(0), WSP_RESULT_NO_SESSION);
    EnSession(SESSION_CONNECTED, 0x00);
    EXPECT_EQ(WspSSuspend(0), WSP_RESULT_UNABLE) << "resume not negotiated";
    EXPECT_TRUE(gEn.invokes.empty());

    EnSession(SESSION_CONNECTED);
    EXPECT_EQ(WspSSuspend(0), WSP_RESULT_NO_ERROR);
    ASSERT_EQ(gEn.invokes.size(), 1u);
    EXPECT_EQ(gEn.invokes[0].pdu, (std::vector<UINT8>{WSP_PDUSUSPEND_TYPE, 0x21}));
    EXPECT_EQ(gEn.invokes[0].cls, CLASSTYPE_0);
    EXPECT_EQ(sessionState[0].status, SESSION_SUSPENDED);
    EXPECT_EQ(gEn.suspends, (std::vector<Reason>{REASON_USERREQ}));

    EXPECT_EQ(WspSResume(0, "10.0.0.1:9201", ANY_ANY_IPV4, "Accept: text/plain"),
              WSP_RESULT_NO_ERROR);
    ASSERT_EQ(gEn.invokes.size(), 2u);
    const std::vector<UINT8>& resume = gEn.invokes[1].pdu;
    ASSERT_GE(resume.size(), 3u);
    EXPECT_EQ(std::vector<UINT8>(resume.begin(), resume.begin() + 3),
              (std::vector<UINT8>{WSP_PDURESUME_TYPE, 0x21, 0x00}));
    EXPECT_EQ(gEn.invokes[1].cls, CLASSTYPE_2);
    EXPECT_EQ(sessionState[0].status, SESSION_RESUMING);
    // A 2xx Reply resumes it.
    WspTrResultInd(EnHeap({0x04, 0x20, 0x00}), 3, FALSE, 22);
    EXPECT_EQ(sessionState[0].status, SESSION_CONNECTED);
    EXPECT_EQ(gEn.resumes, 1);
    EXPECT_EQ(gEn.resultRes, (std::vector<TransactionId>{22}));
    EXPECT_EQ(sessionState[0].transactionList[WSP_TRLIST_RESUME], WSP_TRLIST_EMPTY);
    // Disconnected by the user: a class 0 Disconnect, S-Disconnect.ind.
    EXPECT_EQ(WspSDisconnect(0, REASON_USERREQ, 0, nullptr, nullptr, nullptr, 0),
              WSP_RESULT_NO_ERROR);
    ASSERT_EQ(gEn.invokes.size(), 3u);
    EXPECT_EQ(gEn.invokes[2].pdu, (std::vector<UINT8>{WSP_PDUDISCONNECT_TYPE, 0x21}));
    EXPECT_EQ(gEn.disconnects, (std::vector<Reason>{REASON_USERREQ}));
    EXPECT_EQ(WspSDisconnect(0, REASON_USERREQ, 0, nullptr, nullptr, nullptr, 0),
              WSP_RESULT_NO_SESSION);
  });
}

std::vector<std::string> gEnCless;

WspResult EnOnClessResult(char* source, char* dest, UINT8, UINT8 tid, UINT8 status, char* headers,
                          UINT8* body, UINT32 bodyLen) {
  gEnCless.push_back(std::string(source) + ">" + dest + "|" + std::to_string(tid) + "|" +
                     std::to_string(status) + "|" + EnText(headers) + "|" +
                     std::string(reinterpret_cast<char*>(body), bodyLen));
  MemFree(source);
  MemFree(dest);
  if (headers != nullptr) MemFree(headers);
  if (body != nullptr) MemFree(body);
  return WSP_RESULT_NO_ERROR;
}

// Connectionless entry i waiting for the Reply to tid 0x21; nothing told yet.
CLessTransactionState& EnWaitingRequest(int i) {
  gEnCless.clear();
  CLessTransactionState& c = cLessTransactionState[i];
  c.state = 1;
  c.transactionId = 0x21;
  c.timerId = -1;
  c.pResultInd = EnOnClessResult;
  return c;
}

TEST(WspEntry, AConnectionlessReplyReachesOnlyItsWaitingRequest) {
  RunEntries([] {
    CLessTransactionState& c = EnWaitingRequest(1);
    const std::vector<UINT8> reply = {0x22, 0x04, 0x20, 0x01, 0x83, 'o', 'k'};
    WspTUnitdataInd(kServer, kClient, EnHeap(reply), 7, FALSE);
    EXPECT_TRUE(gEnCless.empty()) << "tid 0x22 waits nowhere";
    std::vector<UINT8> mine = reply;
    mine[0] = 0x21;
    WspTUnitdataInd(kServer, kClient, EnHeap(mine), 7, FALSE);
    ASSERT_EQ(gEnCless.size(), 1u);
    EXPECT_NE(gEnCless[0].find("|33|32|Content-Type: text/plain\r\n|ok"), std::string::npos)
        << gEnCless[0];
    EXPECT_NE(gEnCless[0].find("10.0.0.1"), std::string::npos) << gEnCless[0];
    EXPECT_EQ(c.state, 0);
    // Answered once: the same Reply again reaches nobody.
    WspTUnitdataInd(kServer, kClient, EnHeap(mine), 7, FALSE);
    EXPECT_EQ(gEnCless.size(), 1u);
  });
}

// A Reply is told in the address texts of its destination's bearer type;
// the types WSP cannot address end the request without telling anyone.
TEST(WspEntry, AConnectionlessReplyIsToldInTheTextsOfItsBearer) {
  struct Case {
    ProtoNBA type;
    const char* told;  // the address texts; nullptr: nobody is told
  } kCases[] = {
      {GSM_SMS_MSISDN, "+4916:+4917:9200>+4930:49152"},
      {TETRA_SDS_MSISDN, "+4916:+4917:9200>+4930:49152"},
      {GSM_GPRS_IPV4, "10.0.0.1:9200>127.0.0.1:49152"},
      {TETRA_PACKET_IPV4, "10.0.0.1:9200>127.0.0.1:49152"},
      {ANY_ANY_IPV6, nullptr},
      {GSM_USSD_SERVICECODE, nullptr},
      {TETRA_SDS_IDSI, nullptr},
      {ANY_CSD_IPV4, nullptr},
      {ANY_SMS_MSISDN, nullptr},
  };
  RunEntries([&] {
    for (const Case& k : kCases) {
      SCOPED_TRACE(static_cast<int>(k.type));
      CLessTransactionState& c = EnWaitingRequest(0);
      Socket server = {}, client = {};
      server.type = client.type = k.type;
      server.port = 9200;
      client.port = 49152;
      if (WapIsMsisdnBearer(k.type)) {
        std::strcpy(reinterpret_cast<char*>(server.address.msisdn), "+4916:+4917");
        std::strcpy(reinterpret_cast<char*>(client.address.msisdn), "+4930");
      } else {
        server.address.ipv4 = 0x0A000001;
        client.address.ipv4 = 0x7F000001;
      }
      const std::vector<UINT8> reply = {0x21, 0x04, 0x20, 0x01, 0x83, 'o', 'k'};
      WspTUnitdataInd(server, client, EnHeap(reply), 7, FALSE);
      EXPECT_EQ(c.state, 0) << "the request has its answer";
      if (k.told == nullptr) {
        EXPECT_TRUE(gEnCless.empty());
        continue;
      }
      ASSERT_EQ(gEnCless.size(), 1u);
      EXPECT_EQ(gEnCless[0].substr(0, gEnCless[0].find('|')), k.told);
    }
  });
}

TEST(WspEntry, RoutesAndAFirstSegmentTooShortForItsHeaders) {
  RunEntries([] {
    EXPECT_EQ(WspLFindUpwardRoute(9201, 0x04), 0x08u);
    EXPECT_EQ(WspLFindDownwardRoute(9203, 0x04), 0x02u);
    EXPECT_EQ(WspLFindUpwardRoute(9204, 0x01), 0x80u) << "no layer above WDP: past the last";
    EXPECT_EQ(WspLFindUpwardRoute(1234, 0x01), 0x80u);

    EnSession(SESSION_CONNECTED);
    EnEntry(WSP_TR_METHOD, METHOD_WAITING, 6, 2);
    UINT8 first[6] = {0x12, 0x80, 0x06, 0x04, 0x20, 0x05};
    EXPECT_EQ(WspProgressInd(6, 0, 6, first, WSP_NOTIFY_DOWNLOAD), -1);
    EXPECT_EQ(WspProgressInd(9, 0, 6, first, WSP_NOTIFY_DOWNLOAD), 0) << "no such transaction";
    EXPECT_EQ(WspProgressInd(6, 5000, 100, first, WSP_NOTIFY_DOWNLOAD), 5000);
    WspLInitTransactionTables();
  });
}

struct EnNotice {
  UINT8 notify;
  INT32 total;
  INT32 current;
  std::string headers;
  bool operator==(const EnNotice& o) const {
    return notify == o.notify && total == o.total && current == o.current && headers == o.headers;
  }
};
std::vector<EnNotice> gEnNotices;

// The progress of a segmented Reply: the first segment's headers with the
// body size they announce go up once, then each report the bytes of body
// so far; a report with its own total is passed on as it is.
TEST(WspEntry, ProgressOfASegmentedReplyIsToldByItsContentLength) {
  RunEntries([] {
    EnSession(SESSION_CONNECTED);
    sessionState[0].cb.fWaeSNotifyInd = [](SessionHandle, UINT32, UINT8 notify, INT32 total,
                                           INT32 current, char* headers) -> WspResult {
      gEnNotices.push_back({notify, total, current, EnText(headers)});
      if (headers != nullptr) MemFree(headers);
      return WSP_RESULT_NO_ERROR;
    };
    sessionState[0].notify = TRUE;
    gEnNotices.clear();
    EnEntry(WSP_TR_METHOD, METHOD_WAITING, 6, 2);
    // WTP Result header, Reply 200, headers: text/html, Content-Length 100;
    // then 4 body bytes.
    UINT8 first[] = {0x12, 0x80, 0x06, 0x04, 0x20, 0x03, 0x82, 0x8D, 0xE4, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(WspProgressInd(6, 0, sizeof first, first, WSP_NOTIFY_DOWNLOAD), 100);
    ASSERT_EQ(gEnNotices.size(), 2u);
    EXPECT_EQ(gEnNotices[0].notify, WSP_NOTIFY_HEADERLOADED);
    EXPECT_EQ(gEnNotices[0].total, 100);
    EXPECT_EQ(gEnNotices[0].current, 0);
    EXPECT_NE(gEnNotices[0].headers.find("Content-Length: 100"), std::string::npos)
        << gEnNotices[0].headers;
    EXPECT_EQ(gEnNotices[1], (EnNotice{WSP_NOTIFY_DOWNLOAD, 100, 4, "(null)"}));

    EXPECT_EQ(WspProgressInd(6, 0, 59, nullptr, WSP_NOTIFY_DOWNLOAD), 100);
    EXPECT_EQ(gEnNotices.back(), (EnNotice{WSP_NOTIFY_DOWNLOAD, 100, 50, "(null)"}))
        << "body bytes: what came after the headers";
    EXPECT_EQ(WspProgressInd(6, 2000, 800, nullptr, WSP_NOTIFY_DOWNLOAD), 2000);
    EXPECT_EQ(gEnNotices.back(), (EnNotice{WSP_NOTIFY_DOWNLOAD, 2000, 800, "(null)"}));
    EXPECT_EQ(gEnNotices.size(), 4u);

    // Without a Content-Length the size is unknown (-1); a transaction no
    // longer requesting or waiting tells nobody.
    EnEntry(WSP_TR_METHOD, METHOD_COMPLETING, 7, 3);
    UINT8 noLength[] = {0x12, 0x80, 0x07, 0x04, 0x20, 0x01, 0x82, 'x', 'y', 'z'};
    EXPECT_EQ(WspProgressInd(7, 0, sizeof noLength, noLength, WSP_NOTIFY_DOWNLOAD), -1);
    EXPECT_EQ(gEnNotices.size(), 4u);
    WspLInitTransactionTables();
  });
}

}  // namespace
