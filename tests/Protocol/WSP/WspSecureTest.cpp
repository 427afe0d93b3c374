// The secure connect over a recording stand-in for the secure transport
// and the transaction layer: the Connect PDU held until the transport's
// commit and then sent as the session's class 2 invoke, a refused start,
// the terminate indication that tears the session down, the end of the
// secure connection with the session, the secure connectionless send, the
// resume of a suspended secure session over the secure transport, and the
// older connect slot, the server's resume response and the security
// parameters.
#include <cstring>
#include <vector>

#include "MemMgr.h"
#include "MemTestHooks.h"
#include "WapTestEnv.h"
#include "WspSession.h"
#include "WtpDef.h"

using namespace waptest;

namespace {

using ScBytes = std::vector<UINT8>;

struct ScCreate {
  Socket source;
  Socket dest;
  WspSecureCallbacks callbacks;
  INT32 hWdp;
};

struct ScEnd {
  Socket source;
  Socket dest;
  UINT8 level;
  UINT8 desc;
};

struct ScInvoke {
  Socket source;
  Socket dest;
  BOOL fAck;
  ScBytes pdu;
  UINT8 classType;
  INT32 index;
};

struct ScRecord {
  std::vector<ScCreate> creates;
  std::vector<ScEnd> ends;
  std::vector<ScBytes> unitdata;
  std::vector<ScInvoke> invokes;
  std::vector<INT32> unloads;
  std::vector<Reason> disconnects;
  std::vector<Reason> suspends;
  std::vector<HProtocol> sockInits;
  INT32 createResult = 0;
  INT32 unitdataResult = 0;
  UINT32 invokeResult = WTP_RESULT_OK;  // a refused invoke leaves the PDU with WSP
  bool commitInCreate = false;          // as the transport does for a connection it has
} gSc;

// Frees a PDU as its new owner. fBuf must match where it was allocated: TRUE for the send pool,
// FALSE for the heap.
void ScTake(UINT8* p, BOOL fBuf) {
  if (p == nullptr) return;
  if (fBuf)
    WapFreeBuffer(p, &gWAPSendBuffersPool);
  else
    MemFree(p);
}

INT32 ScSecCreate(Socket source, Socket dest, const WspSecureCallbacks* cbs, INT32 hWdp) {
  gSc.creates.push_back({source, dest, *cbs, hWdp});
  // The commit comes back into the session layer before its own create call has returned, so the
  // PDU must already be held by then. A refused create does not commit.
  if (gSc.commitInCreate && gSc.createResult == 0) cbs->commitCnf(source, dest);
  return gSc.createResult;
}

// Like the secure transport, takes the data whatever its answer.
INT32 ScSecUnitdata(Socket, Socket, UINT8* p, UINT16 n, BOOL fBuf) {
  // Copied before ScTake frees the buffer.
  gSc.unitdata.push_back(ScBytes(p, p + n));
  ScTake(p, fBuf);
  return gSc.unitdataResult;
}

void ScSecTerminate(Socket source, Socket dest, UINT8 level, UINT8 desc) {
  gSc.ends.push_back({source, dest, level, desc});
}

UINT32 ScTrInvoke(Socket source, Socket dest, BOOL fAck, UINT8* p, UINT32 n, BOOL fBuf,
                  UINT8 classType, TransactionId* pTid, INT32 index) {
  // Recorded before the result is looked at, so gSc.invokes counts refused attempts as well as
  // accepted ones.
  gSc.invokes.push_back({source, dest, fAck, ScBytes(p, p + n), classType, index});
  *pTid = 9;
  // On refusal p is not freed, as the session layer still owns it and has to release it. Freeing
  // it here too would release the same block twice.
  if (gSc.invokeResult != WTP_RESULT_OK) return gSc.invokeResult;
  ScTake(p, fBuf);
  return WTP_RESULT_OK;
}

UINT32 ScTrAbort(UINT8, TransactionId) { return WTP_RESULT_OK; }

BOOL ScSockUnload(INT32 index) {
  gSc.unloads.push_back(index);
  return TRUE;
}

// The 4 returned is the WDP socket index. The tests look for it again in ScCreate's hWdp, in
// ScInvoke's index and in the list of unloads.
INT32 ScSockInit(UINT8, HProtocol hProtocol) {
  gSc.sockInits.push_back(hProtocol);
  return 4;
}

WspResult ScOnDisconnect(SessionHandle, Reason reason, UINT8, char*, char*, UINT8*, UINT32) {
  gSc.disconnects.push_back(reason);
  return WSP_RESULT_NO_ERROR;
}

WspResult ScOnSuspend(SessionHandle, Reason reason) {
  gSc.suspends.push_back(reason);
  return WSP_RESULT_NO_ERROR;
}

const WAP_CALLBACK kScUser = [] {
  WAP_CALLBACK cb = {};
  cb.fWaeSDisconnectInd = ScOnDisconnect;
  cb.fWaeSSuspendInd = ScOnSuspend;
  return cb;
}();

int ScLive() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

// Runs body with the service created, the stand-ins registered and no heap
// block or send buffer left behind at the end.
void RunSecure(std::function<void()> body, bool bTransport = true) {
  RunWap([&] {
    gSc = ScRecord{};
    // The initialiser goes by position, so its order has to follow the members of WspLowerLayer.
    const WspLowerLayer lower = {ScTrInvoke, nullptr, ScTrAbort, ScSockUnload,
                                 ScSockInit, nullptr, nullptr};
    WspLSetLowerLayer(&lower);
    const WspSecureTransport secure = {ScSecCreate, ScSecUnitdata, ScSecTerminate};
    WspSetSecureTransport(bTransport ? &secure : nullptr);
    // Counted after registration, so that just the body's own blocks show up as a difference.
    const int live = ScLive();
    body();
    // Sessions are not closed here. A body that opens one has to see it ended first, or what the
    // session still holds counts as left over.
    EXPECT_EQ(ScLive(), live) << "heap blocks left";
    for (int i = 0; i < WAP_BUFFER_COUNT; ++i)
      EXPECT_EQ(gWAPSendBuffersPool.buffer[i].state, FREE) << "send buffer " << i;
  });
}

SessionHandle ScConnect(WspResult expected = WSP_RESULT_NO_ERROR) {
  SessionHandle h = 0xFF;
  EXPECT_EQ(WspSConnect(&h, "10.0.0.1:9203", ANY_ANY_IPV4, "Accept: text/plain", nullptr, &kScUser,
                        5, TRUE),
            expected);
  return h;
}

// Compares address and port and leaves the socket type out.
bool IsEnd(const Socket& s, IPV4Addr addr, Port port) {
  return s.address.ipv4 == addr && s.port == port;
}

constexpr IPV4Addr kClient = 0x7F000001;
constexpr IPV4Addr kServer = 0x0A000001;

TEST(WspSecure, TheConnectWaitsForTheCommitAndThenGoesOutAsAClass2Invoke) {
  RunSecure([] {
    const SessionHandle h = ScConnect();
    TASK_ASSERT(ASSERT_EQ(gSc.creates.size(), 1u));
    const ScCreate& c = gSc.creates[0];
    EXPECT_TRUE(IsEnd(c.source, kClient, 9203));
    EXPECT_TRUE(IsEnd(c.dest, kServer, 9203));
    EXPECT_EQ(c.hWdp, 4);
    EXPECT_TRUE(gSc.invokes.empty()) << "nothing goes out before the commit";
    EXPECT_EQ(sessionState[h].status, SESSION_CONNECTING);
    EXPECT_TRUE(sessionState[h].bSecure);
    TASK_ASSERT(ASSERT_NE(SecConBuf.pUserData, nullptr));
    EXPECT_EQ(SecConBuf.iSession, h);
    const ScBytes held(SecConBuf.pUserData, SecConBuf.pUserData + SecConBuf.length);
    EXPECT_EQ(held[0], 0x01) << "a Connect PDU";

    // A commit for another connection moves nothing.
    c.callbacks.commitCnf(c.source, [] {
      // The port is the same as the held connection's and just the address differs, so a match by
      // port alone would wrongly send the Connect.
      Socket other = {};
      other.address.ipv4 = 0x0A000002;
      other.port = 9203;
      return other;
    }());
    EXPECT_TRUE(gSc.invokes.empty());
    EXPECT_NE(SecConBuf.pUserData, nullptr);

    c.callbacks.commitCnf(c.source, c.dest);
    TASK_ASSERT(ASSERT_EQ(gSc.invokes.size(), 1u));
    const ScInvoke& inv = gSc.invokes[0];
    EXPECT_EQ(inv.pdu, held);
    EXPECT_TRUE(inv.fAck);
    EXPECT_EQ(inv.classType, CLASSTYPE_2);
    EXPECT_EQ(inv.index, 4);
    EXPECT_TRUE(IsEnd(inv.source, kClient, 9203));
    EXPECT_TRUE(IsEnd(inv.dest, kServer, 9203));
    EXPECT_EQ(SecConBuf.pUserData, nullptr);
    // The session's list stores an index into transactionState. The entry there has taken the id 9
    // that ScTrInvoke handed out.
    const UINT32 i = sessionState[h].transactionList[WSP_TRLIST_CONNECT];
    EXPECT_EQ(transactionState[i].transactionType, WSP_TR_CONNECT);
    EXPECT_EQ(transactionState[i].transactionId, 9);
    // The commit just gets the Connect sent. The session stays in this state until the server's
    // reply arrives.
    EXPECT_EQ(sessionState[h].status, SESSION_CONNECTING);

    // The user's disconnect ends the secure connection with the session.
    EXPECT_EQ(WspSDisconnect(h, REASON_USERREQ, 0, nullptr, nullptr, nullptr, 0),
              WSP_RESULT_NO_ERROR);
    TASK_ASSERT(ASSERT_EQ(gSc.ends.size(), 1u));
    EXPECT_TRUE(IsEnd(gSc.ends[0].source, kClient, 9203));
    EXPECT_TRUE(IsEnd(gSc.ends[0].dest, kServer, 9203));
    EXPECT_EQ(gSc.ends[0].level, 3);
    EXPECT_EQ(gSc.ends[0].desc, 1);
    EXPECT_EQ(sessionState[h].status, SESSION_NULL);
    EXPECT_FALSE(sessionState[h].bSecure);
  });
}

TEST(WspSecure, AConnectIndicationFromTheTransportSendsTheHeldConnectToo) {
  RunSecure([] {
    const SessionHandle h = ScConnect();
    TASK_ASSERT(ASSERT_EQ(gSc.creates.size(), 1u));
    // commitInd in place of commitCnf: whichever of the two the transport calls, the held PDU goes
    // out.
    gSc.creates[0].callbacks.commitInd(gSc.creates[0].source, gSc.creates[0].dest);
    EXPECT_EQ(gSc.invokes.size(), 1u);
    EXPECT_EQ(SecConBuf.pUserData, nullptr);
    WspLDisconnectSession(h, REASON_DISCONNECT);
  });
}

TEST(WspSecure, TheTerminateIndicationTearsTheSessionDownWithoutEndingTheConnectionAgain) {
  RunSecure([] {
    const SessionHandle h = ScConnect();
    TASK_ASSERT(ASSERT_EQ(gSc.creates.size(), 1u));
    // A copy, since the callbacks are used again after the session is gone and should not depend
    // on the vector staying as it is.
    const ScCreate c = gSc.creates[0];
    c.callbacks.terminateInd(c.source, c.dest);
    EXPECT_EQ(sessionState[h].status, SESSION_NULL);
    EXPECT_EQ(gSc.disconnects, std::vector<Reason>{REASON_DISCONNECT});
    EXPECT_EQ(gSc.unloads, std::vector<INT32>{4});
    // The transport itself reported the end, so the session layer must not ask it to end the same
    // connection once more.
    EXPECT_TRUE(gSc.ends.empty());
    EXPECT_EQ(SecConBuf.pUserData, nullptr) << "the held Connect is freed";
    // A late commit finds no session.
    c.callbacks.commitCnf(c.source, c.dest);
    EXPECT_TRUE(gSc.invokes.empty());
  });
}

TEST(WspSecure, ARefusedOrMissingTransportGivesNotRespondingAndKeepsNothing) {
  for (const bool bTransport : {true, false}) {
    RunSecure(
        [] {
          // This answer counts just in the first round. In the second no transport is registered
          // and ScSecCreate is not reached, yet the caller sees the same result.
          gSc.createResult = -2012;
          SessionHandle h = 0xFF;
          EXPECT_EQ(
              WspSConnect(&h, "10.0.0.1:9203", ANY_ANY_IPV4, nullptr, nullptr, &kScUser, 5, TRUE),
              WSP_RESULT_NOT_RESPONDING);
          EXPECT_EQ(SecConBuf.pUserData, nullptr);
          EXPECT_TRUE(gSc.invokes.empty());
          // The socket is opened before the transport is asked, so a failed start has to give it
          // back.
          EXPECT_EQ(gSc.unloads, std::vector<INT32>{4}) << "the WDP socket is released";
          // The whole table is searched, so the check does not depend on what the failed connect
          // left in h.
          for (const SessionState& s : sessionState) EXPECT_EQ(s.status, SESSION_NULL);
        },
        bTransport);
  }
}

TEST(WspSecure, ConnectionlessPdusGoToTheTransportWhichTakesThemWhateverItsAnswer) {
  RunSecure([] {
    Socket client = {};
    client.address.ipv4 = kClient;
    client.port = 9202;
    Socket server = {};
    server.address.ipv4 = kServer;
    server.port = 9202;
    for (const INT32 answer : {0, -2019}) {
      // Both answers leave the buffer with the transport. If the session layer freed it again
      // after -2019, the same pool buffer would be released twice.
      gSc.unitdataResult = answer;
      UINT8* p = WapAllocateBuffer(&gWAPSendBuffersPool);
      TASK_ASSERT(ASSERT_NE(p, nullptr));
      std::memcpy(p, "\x01\x40\x00", 3);
      EXPECT_EQ(WspLSendPDUByWtls(client, server, EncodedPData{p, 3}),
                answer == 0 ? WSP_RESULT_NO_ERROR : WSP_RESULT_NOT_RESPONDING);
    }
    EXPECT_EQ(gSc.unitdata.size(), 2u);
    EXPECT_EQ(gSc.unitdata[0], (ScBytes{0x01, 0x40, 0x00}));
  });
  RunSecure(
      [] {
        // With no transport there is nobody to take the PDU over, so the send has to free this
        // heap block itself. The count at the end of RunSecure shows whether it did.
        UINT8* p = static_cast<UINT8*>(MemAlloc(2000));
        TASK_ASSERT(ASSERT_NE(p, nullptr));
        EXPECT_EQ(WspLSendPDUByWtls(Socket{}, Socket{}, EncodedPData{p, 2000}),
                  WSP_RESULT_NOT_RESPONDING);
      },
      false);
}

// A secure session connected (the ConnectReply with session id 0x15 taken,
// resume negotiated) and then suspended by its user.
SessionHandle ScSuspendedSecureSession() {
  Capabilities caps = {};
  caps.clientSDUSize = 4096;
  caps.serverSDUSize = 4096;
  caps.protocolOptions = WSP_CAPABILITY_OPTION_RESUME_FLAG;
  caps.MOMR = 1;
  caps.MOPR = 1;
  SessionHandle h = 0xFF;
  EXPECT_EQ(WspSConnect(&h, "10.0.0.1:9203", ANY_ANY_IPV4, nullptr, &caps, &kScUser, 5, TRUE),
            WSP_RESULT_NO_ERROR);
  // Calling back() on an empty vector is undefined. Returning early leaves it to the caller's own
  // check of gSc.creates to fail the test.
  if (gSc.creates.empty()) return h;
  gSc.creates.back().callbacks.commitCnf(gSc.creates.back().source, gSc.creates.back().dest);
  UINT8* reply = static_cast<UINT8*>(MemAlloc(4));
  // A ConnectReply: type 0x02, session id 0x15, then zero lengths for capabilities and headers.
  // The count is given outright because the zero octets would end a C string early.
  std::memcpy(reply, "\x02\x15\x00\x00", 4);
  // The reply finds its transaction by the id 9 that ScTrInvoke gave the Connect.
  WspTrResultInd(reply, 4, FALSE, 9);
  EXPECT_EQ(sessionState[h].status, SESSION_CONNECTED);
  EXPECT_EQ(WspSSuspend(h), WSP_RESULT_NO_ERROR);
  EXPECT_EQ(sessionState[h].status, SESSION_SUSPENDED);
  // Drops what connecting and suspending sent, so callers count invokes from the resume on.
  // gSc.creates keeps its one entry, which makes the resume's entry number 1.
  gSc.invokes.clear();
  return h;
}

TEST(WspSecure, ASuspendedSecureSessionResumesOverTheSecureTransport) {
  RunSecure([] {
    const SessionHandle h = ScSuspendedSecureSession();
    TASK_ASSERT(ASSERT_EQ(gSc.creates.size(), 1u));
    EXPECT_EQ(WspSResume(h, "10.0.0.1:9203", ANY_ANY_IPV4, nullptr), WSP_RESULT_NO_ERROR);
    // Same gateway: the connection is asked for again (the transport commits
    // at once for one it has) and not ended.
    TASK_ASSERT(ASSERT_EQ(gSc.creates.size(), 2u));
    const ScCreate c = gSc.creates[1];
    EXPECT_TRUE(IsEnd(c.source, kClient, 9203));
    EXPECT_TRUE(IsEnd(c.dest, kServer, 9203));
    EXPECT_TRUE(gSc.ends.empty());
    EXPECT_TRUE(gSc.invokes.empty()) << "nothing goes out before the commit";
    EXPECT_EQ(sessionState[h].status, SESSION_RESUMING);
    TASK_ASSERT(ASSERT_NE(SecConBuf.pUserData, nullptr));
    EXPECT_EQ(SecConBuf.pUserData[0], 0x09) << "a Resume PDU";
    EXPECT_EQ(SecConBuf.pUserData[1], 0x15) << "for the server's session id";

    c.callbacks.commitCnf(c.source, c.dest);
    TASK_ASSERT(ASSERT_EQ(gSc.invokes.size(), 1u));
    const ScInvoke& inv = gSc.invokes[0];
    EXPECT_EQ(inv.pdu[0], 0x09);
    EXPECT_TRUE(inv.fAck);
    EXPECT_EQ(inv.classType, CLASSTYPE_2);
    EXPECT_TRUE(IsEnd(inv.source, kClient, 9203)) << "from the secure port: WTP sends it by WTLS";
    EXPECT_TRUE(IsEnd(inv.dest, kServer, 9203));
    const UINT32 i = sessionState[h].transactionList[WSP_TRLIST_RESUME];
    // Checked before it is used as an index, as an empty list slot holds a marker and not a table
    // position.
    TASK_ASSERT(ASSERT_LT(i, static_cast<UINT32>(WSP_MAX_TRANSACTION)));
    EXPECT_EQ(transactionState[i].transactionType, WSP_TR_RESUME);
    EXPECT_EQ(transactionState[i].transactionId, 9);

    // The 2xx reply connects the session again.
    UINT8* reply = static_cast<UINT8*>(MemAlloc(3));
    // A Reply PDU: type 0x04, status 0x20, which is 200 OK, and a header length of zero.
    std::memcpy(reply, "\x04\x20\x00", 3);
    WspTrResultInd(reply, 3, FALSE, 9);
    EXPECT_EQ(sessionState[h].status, SESSION_CONNECTED);
    EXPECT_TRUE(sessionState[h].bSecure);
    WspLDisconnectSession(h, REASON_DISCONNECT);
    // The transport was asked twice but for one and the same connection, so there is one end and
    // not two.
    EXPECT_EQ(gSc.ends.size(), 1u);
  });
}

// The secure member is what the test expects and is not passed on. WspSResume has no such
// argument, and the server's port decides: 9203 is secure and 9201 is not.
TEST(WspSecure, AResumeElsewhereEndsTheOldSecureConnection) {
  struct Case {
    const char* server;
    bool secure;
  };
  for (const Case& k : {Case{"10.0.0.2:9203", true}, Case{"10.0.0.2:9201", false}}) {
    RunSecure([&] {
      const SessionHandle h = ScSuspendedSecureSession();
      EXPECT_EQ(WspSResume(h, k.server, ANY_ANY_IPV4, nullptr), WSP_RESULT_NO_ERROR);
      TASK_ASSERT(ASSERT_EQ(gSc.ends.size(), 1u));
      EXPECT_TRUE(IsEnd(gSc.ends[0].source, kClient, 9203));
      EXPECT_TRUE(IsEnd(gSc.ends[0].dest, kServer, 9203)) << "the old gateway's connection";
      if (k.secure) {
        TASK_ASSERT(ASSERT_EQ(gSc.creates.size(), 2u));
        EXPECT_TRUE(IsEnd(gSc.creates[1].dest, 0x0A000002, 9203));
        EXPECT_TRUE(gSc.invokes.empty());
        EXPECT_TRUE(sessionState[h].bSecure);
      } else {
        EXPECT_EQ(gSc.creates.size(), 1u);
        // Without a secure transport there is no commit to wait for, so the Resume goes straight
        // to WTP.
        TASK_ASSERT(ASSERT_EQ(gSc.invokes.size(), 1u));
        EXPECT_TRUE(IsEnd(gSc.invokes[0].source, kClient, 9201));
        EXPECT_EQ(gSc.invokes[0].pdu[0], 0x09);
        EXPECT_FALSE(sessionState[h].bSecure);
      }
      EXPECT_EQ(sessionState[h].status, SESSION_RESUMING);
      WspLDisconnectSession(h, REASON_DISCONNECT);
      // The secure case ends two connections, the old gateway's at the resume and the new one
      // here. The plain case has just the old one to end.
      EXPECT_EQ(gSc.ends.size(), k.secure ? 2u : 1u);
    });
  }
}

TEST(WspSecure, AHeldResumeIsDroppedByASuspendOrARefusedStart) {
  RunSecure([] {
    const SessionHandle h = ScSuspendedSecureSession();
    EXPECT_EQ(WspSResume(h, "10.0.0.1:9203", ANY_ANY_IPV4, nullptr), WSP_RESULT_NO_ERROR);
    // Kept by value, to play a commit that arrives after the session was suspended again.
    const ScCreate c = gSc.creates.back();
    // Suspended again before the commit: the held PDU goes, and so does the
    // kept entry, without a WTP abort for a transaction that never was.
    EXPECT_EQ(WspSSuspend(h), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(SecConBuf.pUserData, nullptr);
    EXPECT_EQ(sessionState[h].transactionList[WSP_TRLIST_RESUME], WSP_TRLIST_EMPTY);
    // The entry was reserved while the PDU was held. If it stayed behind, every resume given up
    // this way would use up one place in the table.
    for (const TransactionState& t : transactionState) EXPECT_EQ(t.transactionType, WSP_TR_NULL);
    gSc.invokes.clear();
    c.callbacks.commitCnf(c.source, c.dest);
    EXPECT_TRUE(gSc.invokes.empty()) << "a late commit sends nothing";

    gSc.createResult = -2020;
    EXPECT_EQ(WspSResume(h, "10.0.0.1:9203", ANY_ANY_IPV4, nullptr), WSP_RESULT_NOT_RESPONDING);
    // A refused start puts the session back to suspended and does not end it, so the user may try
    // to resume again.
    EXPECT_EQ(sessionState[h].status, SESSION_SUSPENDED);
    EXPECT_EQ(sessionState[h].transactionList[WSP_TRLIST_RESUME], WSP_TRLIST_EMPTY);
    EXPECT_EQ(SecConBuf.pUserData, nullptr);
    WspLDisconnectSession(h, REASON_DISCONNECT);
  });
}

TEST(WspSecure, ATransportThatCommitsAtOnceGetsTheConnectSent) {
  RunSecure([] {
    // The whole commit now runs inside the create call, nested in WspSConnect.
    gSc.commitInCreate = true;
    const SessionHandle h = ScConnect();
    TASK_ASSERT(ASSERT_EQ(gSc.invokes.size(), 1u));
    EXPECT_EQ(gSc.invokes[0].pdu[0], 0x01);
    EXPECT_EQ(sessionState[h].status, SESSION_CONNECTING);
    const UINT32 i = sessionState[h].transactionList[WSP_TRLIST_CONNECT];
    // The nested commit has already stored this id by the time the create call returns, so the
    // rest of the connect must not overwrite the entry.
    EXPECT_EQ(transactionState[i].transactionId, 9);
    EXPECT_EQ(SecConBuf.pUserData, nullptr);
    WspLDisconnectSession(h, REASON_DISCONNECT);
  });
}

TEST(WspSecure, ASecureConnectWaitingForItsCommitKeepsItsEntryFromOtherTransactions) {
  RunSecure([] {
    const SessionHandle h = ScConnect();
    const UINT32 i = sessionState[h].transactionList[WSP_TRLIST_CONNECT];
    // The entry is marked as soon as the Connect is held, although WTP has not given it an id yet.
    // Otherwise the search below could hand the same place to another transaction.
    EXPECT_EQ(transactionState[i].transactionType, WSP_TR_CONNECT);
    UINT32 free = 0;
    TASK_ASSERT(ASSERT_TRUE(WspLFindEmptyTransactionTable(&free)));
    EXPECT_NE(free, i);
    // The user's disconnect frees the held Connect and aborts no WTP
    // transaction.
    EXPECT_EQ(WspSDisconnect(h, REASON_USERREQ, 0, nullptr, nullptr, nullptr, 0),
              WSP_RESULT_NO_ERROR);
    EXPECT_EQ(SecConBuf.pUserData, nullptr);
    EXPECT_EQ(transactionState[i].transactionType, WSP_TR_NULL);
  });
}

TEST(WspSession, TheOlderConnectSlotHasNoProtocolClient) {
  RunSecure([] {
    SessionHandle h = 0xFF;
    // The client address given is not used: the session speaks from 9201
    // for no protocol client (over the real WDP that open fails).
    EXPECT_EQ(WspSConnectEx(&h, "10.0.0.1:9201", "10.9.9.9:7000", ANY_ANY_IPV4, nullptr, nullptr,
                            &kScUser),
              WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gSc.sockInits, std::vector<HProtocol>{INVALID_HOBJ});
    TASK_ASSERT(ASSERT_EQ(gSc.invokes.size(), 1u));
    // The source port is 9201 and not the 7000 passed in.
    EXPECT_TRUE(IsEnd(gSc.invokes[0].source, kClient, 9201));
    WspLDisconnectSession(h, REASON_DISCONNECT);
    EXPECT_EQ(WspSConnectEx(&h, "10.0.0.1:9201", nullptr, GSM_USSD_SERVICECODE, nullptr, nullptr,
                            &kScUser),
              WSP_RESULT_NOT_SUITABLE);
    EXPECT_EQ(WspSConnectEx(&h, "10.0.0.1:9201", nullptr, ANY_ANY_IPV4, "user-agent: x", nullptr,
                            &kScUser),
              WSP_RESULT_UAGENT_NOT_ALLOWED);
    // Still the single socket from the first connect: the unsuitable bearer and the user-agent
    // header are both refused before WDP is asked for one.
    EXPECT_EQ(gSc.sockInits.size(), 1u);
  });
}

// WDP has two sockets: a connect whose Connect PDU the transaction layer
// refuses gives the one it opened back, so that failed connects do not use
// them up.
TEST(WspSession, AConnectTheTransactionLayerRefusesGivesItsWdpSocketBack) {
  RunSecure([] {
    // Makes ScTrInvoke refuse each Connect after its socket was opened. Three rounds are one more
    // than WDP has sockets, so a socket kept by each failure would run them out.
    gSc.invokeResult = WTP_ERR_NO_ENTITY;
    for (int i = 0; i < 3; ++i) {
      SessionHandle h = 0xFF;
      EXPECT_EQ(
          WspSConnect(&h, "10.0.0.1:9201", ANY_ANY_IPV4, nullptr, nullptr, &kScUser, 5, FALSE),
          WSP_RESULT_NOT_RESPONDING)
          << i;
      EXPECT_EQ(sessionState[h].status, SESSION_NULL);
      EXPECT_EQ(sessionState[h].hProtocol, INVALID_HOBJ);
      // The reserved transaction entry is let go as well, so the session's slot no longer points
      // at it.
      EXPECT_EQ(sessionState[h].transactionList[WSP_TRLIST_CONNECT], WSP_TRLIST_EMPTY);
    }
    EXPECT_EQ(gSc.sockInits.size(), 3u);
    EXPECT_EQ(gSc.unloads, (std::vector<INT32>{4, 4, 4}));
    EXPECT_TRUE(gSc.disconnects.empty()) << "a connect that never started is not indicated";
  });
}

// The user's disconnect of a connected session: a Disconnect PDU too large
// for the transaction layer (the fatal sending error) is refused and keeps
// the session; any other refused send still ends it with S-Disconnect.ind.
TEST(WspSession, OnlyTheFatalSendingErrorKeepsASessionTheUserDisconnects) {
  RunSecure([] {
    SessionHandle h = 0xFF;
    TASK_ASSERT(ASSERT_EQ(
        WspSConnect(&h, "10.0.0.1:9201", ANY_ANY_IPV4, nullptr, nullptr, &kScUser, 5, FALSE),
        WSP_RESULT_NO_ERROR));
    // Written directly in place of a ConnectReply, as the test just needs a session in the
    // connected state.
    sessionState[h].status = SESSION_CONNECTED;
    // The fatal error. The call reports failure and changes nothing: the state, protocol client 5
    // and WDP socket are kept, and the user gets no indication.
    gSc.invokeResult = WTP_ERR_TOO_LARGE;
    EXPECT_EQ(WspSDisconnect(h, REASON_USERREQ, 0, nullptr, nullptr, nullptr, 0),
              WSP_RESULT_NOT_RESPONDING);
    EXPECT_EQ(sessionState[h].status, SESSION_CONNECTED);
    EXPECT_EQ(sessionState[h].hProtocol, 5);
    EXPECT_TRUE(gSc.unloads.empty());
    EXPECT_TRUE(gSc.disconnects.empty());

    // Any error but the fatal one lets the disconnect go through: the user gets success, the
    // socket is released and the indication carries the user's own reason.
    gSc.invokeResult = WTP_ERR_NO_ENTITY;
    EXPECT_EQ(WspSDisconnect(h, REASON_USERREQ, 0, nullptr, nullptr, nullptr, 0),
              WSP_RESULT_NO_ERROR);
    EXPECT_EQ(sessionState[h].status, SESSION_NULL);
    EXPECT_EQ(sessionState[h].hProtocol, INVALID_HOBJ);
    EXPECT_EQ(gSc.unloads, std::vector<INT32>{4});
    EXPECT_EQ(gSc.disconnects, std::vector<Reason>{REASON_USERREQ});
    // Connect, then the two Disconnect PDUs, each of class 0.
    TASK_ASSERT(ASSERT_EQ(gSc.invokes.size(), 3u));
    // The list holds three entries although both Disconnects were refused, because ScTrInvoke
    // records before it answers.
    EXPECT_EQ(gSc.invokes[1].classType, CLASSTYPE_0);
    EXPECT_EQ(gSc.invokes[2].classType, CLASSTYPE_0);
  });
}

TEST(WspSession, SecurityParametersAreKeptAsGivenAndTheResumeResponseDoesNothing) {
  RunSecure([] {
    const WspSecurityParam zero = WspSGetSecurityParam();
    // The four fields are combined with OR, so the result is zero just when each of them is zero.
    EXPECT_EQ(zero.keyExchangeSuit | zero.bulkCipherAlgorithm | zero.macAlgorithm |
                  zero.compressAlgorithm,
              0);
    EXPECT_EQ(WspSSetSecurityParam(WspSecurityParam{8, 3, 2, 0}), WSP_RESULT_NO_ERROR);
    const WspSecurityParam p = WspSGetSecurityParam();
    EXPECT_EQ(p.keyExchangeSuit, 8);
    EXPECT_EQ(p.bulkCipherAlgorithm, 3);
    EXPECT_EQ(p.macAlgorithm, 2);
    EXPECT_EQ(p.compressAlgorithm, 0);
    // Success is returned although session 0 was not opened here, and the check below shows that
    // nothing is sent for it.
    EXPECT_EQ(WspSResumeRes(0, "X: y"), WSP_RESULT_NO_ERROR);
    EXPECT_TRUE(gSc.invokes.empty());
  });
}

}  // namespace
