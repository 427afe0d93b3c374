// Methods of a session and the transaction tables, over a recording stand-in
// for the transaction layer below and a recording user above: the invoke
// with the PDU handed down byte for byte and the limits that refuse it, the
// result with its Reply cut or altered, the result response with and
// without acknowledgement headers, the aborts from the user and from the
// session, the fatal send error that suspends or tears a session down, and
// the upcall discipline.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MemMgr.h"
#include "MemTestHooks.h"
#include "WapTestEnv.h"
#include "WspSession.h"
#include "WtpDef.h"

using namespace waptest;

namespace {

using MeBytes = std::vector<UINT8>;

// ---- The transaction layer below, recorded --------------------------------

struct MeInvoke {
  Socket source;
  Socket dest;
  BOOL fAck;
  // A copy, because the layer frees the block as soon as it accepts it.
  MeBytes pdu;
  BOOL fBuf;
  UINT8 classType;
  // The session's hWdpSocket, which MeConnect sets to 3 plus the handle.
  INT32 index;
};

struct MeResultRes {
  // Empty for a null pointer as well as for zero octets.
  MeBytes exit;
  BOOL fBuf;
  TransactionId tid;
};

// Serves both directions: aborts handed down to the transaction layer and abort indications passed
// up to the user, where code holds the reason. The comparison operator lets whole lists be checked
// at once, order included.
struct MeAbort {
  UINT8 code;
  TransactionId tid;
  bool operator==(const MeAbort& o) const { return code == o.code && tid == o.tid; }
};

// RunMethods replaces the whole record before each body, so ids start at 7 again and both answers
// are back to success.
struct MeLower {
  std::vector<MeInvoke> invokes;
  std::vector<MeResultRes> resultRes;
  std::vector<MeAbort> aborts;
  std::vector<INT32> unloads;
  // The answer MeTrInvoke gives. Anything but WTP_RESULT_OK also leaves the PDU with the session
  // layer.
  UINT32 invokeResult = WTP_RESULT_OK;
  UINT32 resultResResult = WTP_RESULT_OK;
  TransactionId nextTid = 7;
} gMeLower;

// The layer below takes the data it accepts.
void MeTake(UINT8* p, BOOL fBuf) {
  // A result response without exit data passes null, and then there is nothing to release.
  if (p == nullptr) return;
  // fBuf names the owner of the memory. A PDU handed down with the wrong flag would go back to the
  // wrong allocator.
  if (fBuf)
    WapFreeBuffer(p, &gWAPSendBuffersPool);
  else
    MemFree(p);
}

// Writes an id to pTid even when it refuses, so the session layer must not pass that id on to its
// user before it has looked at the result.
UINT32 MeTrInvoke(Socket source, Socket dest, BOOL fAck, UINT8* p, UINT32 n, BOOL fBuf,
                  UINT8 classType, TransactionId* pTid, INT32 index) {
  // Recorded before MeTake runs, since p is no longer valid after that.
  gMeLower.invokes.push_back({source, dest, fAck, MeBytes(p, p + n), fBuf, classType, index});
  *pTid = gMeLower.nextTid;
  // Only an accepted invoke uses up an id and takes the data. After a refusal the session layer
  // still has to free the PDU, which the checks in RunMethods would notice.
  if (gMeLower.invokeResult == WTP_RESULT_OK) {
    ++gMeLower.nextTid;
    MeTake(p, fBuf);
  }
  return gMeLower.invokeResult;
}

// Ownership works as in MeTrInvoke: exit data are released here on success and stay with the
// session layer on any other answer.
UINT32 MeTrResultRes(UINT8* p, UINT32 n, BOOL fBuf, TransactionId tid) {
  gMeLower.resultRes.push_back({p != nullptr ? MeBytes(p, p + n) : MeBytes{}, fBuf, tid});
  if (gMeLower.resultResResult == WTP_RESULT_OK) MeTake(p, fBuf);
  return gMeLower.resultResResult;
}

UINT32 MeTrAbort(UINT8 code, TransactionId tid) {
  // Kept in the order of the calls, because several tests check which transaction is aborted
  // first.
  gMeLower.aborts.push_back({code, tid});
  return WTP_RESULT_OK;
}

BOOL MeSockUnload(INT32 index) {
  gMeLower.unloads.push_back(index);
  return TRUE;
}

// ---- The user above, recorded ------------------------------------------------

struct MeResult {
  SessionHandle session;
  TransactionId tid;
  UINT8 status;
  std::string headers;  // "(null)" for NULL
  std::string body;     // "(null)" for NULL
  UINT32 bodyLen;
};

struct MeUser {
  std::vector<MeResult> results;
  std::vector<MeAbort> methodAborts;  // reason, tid
  std::vector<Reason> disconnects;
  std::vector<Reason> suspends;
  // What MeOnResult returns. A test sets another value to play a user who refuses a result.
  WspResult resultAnswer = WSP_RESULT_NO_ERROR;
} gMeUser;

// The headers and the body belong to the user once this is called, so both are copied and then
// freed, even when the answer is a refusal. The body is copied by its length because it carries no
// closing zero.
WspResult MeOnResult(SessionHandle h, TransactionId tid, UINT8 status, char* headers, UINT8* body,
                     UINT32 len) {
  gMeUser.results.push_back(
      {h, tid, status, headers != nullptr ? std::string(headers) : "(null)",
       body != nullptr ? std::string(reinterpret_cast<char*>(body), len) : "(null)", len});
  if (headers != nullptr) MemFree(headers);
  if (body != nullptr) MemFree(body);
  return gMeUser.resultAnswer;
}

WspResult MeOnMethodAbort(SessionHandle, TransactionId tid, Reason reason) {
  gMeUser.methodAborts.push_back({reason, tid});
  return WSP_RESULT_NO_ERROR;
}

WspResult MeOnDisconnect(SessionHandle, Reason reason, UINT8, char*, char*, UINT8*, UINT32) {
  gMeUser.disconnects.push_back(reason);
  return WSP_RESULT_NO_ERROR;
}

WspResult MeOnSuspend(SessionHandle, Reason reason) {
  gMeUser.suspends.push_back(reason);
  return WSP_RESULT_NO_ERROR;
}

// The visitor accepts each block, so the result is the number of live heap blocks.
int MeLive() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

Socket MeEnd(IPV4Addr addr, Port port) {
  Socket s = {};
  s.type = ANY_ANY_IPV4;
  s.address.ipv4 = addr;
  s.port = port;
  return s;
}

// A connected session as a ConnectReply leaves it.
void MeConnect(SessionHandle h, UINT8 options = 0xF0, UINT8 momr = 6) {
  // Writes the state directly, with no connect exchange. The transaction list, the transaction
  // table and sessionId are left alone, so a test that connects again over leftovers has to clear
  // them itself.
  SessionState& s = sessionState[h];
  s.status = SESSION_CONNECTED;
  s.serverSocket = MeEnd(0x0A000001, 9201);
  s.clientSocket = MeEnd(0x7F000001, 9201);
  // Each session uses the capability row of its own number.
  s.iCapabilities = h;
  s.cMethod = 0;
  s.cPush = 0;
  s.did = DID_ORVEL_BUILT_IN;
  s.hWdpSocket = static_cast<HSocket>(3 + h);
  s.hProtocol = 5;
  s.cb = WAP_CALLBACK{};
  s.cb.fWaeSMethodResultInd = MeOnResult;
  s.cb.fWaeSMethodAbortInd = MeOnMethodAbort;
  s.cb.fWaeSDisconnectInd = MeOnDisconnect;
  s.cb.fWaeSSuspendInd = MeOnSuspend;
  // Starting from the defaults undoes what an earlier case changed, such as a smaller
  // clientSDUSize.
  capabilities[h] = defCapability;
  capabilities[h].protocolOptions = options;
  capabilities[h].MOMR = momr;
}

// Runs body with the service created, the stand-in below registered, a
// connected session 0, and no heap block left behind at the end.
void RunMethods(std::function<void()> body, bool bLower = true) {
  RunWap([&] {
    // Both records are global, so they are cleared before the body can add to them.
    gMeLower = MeLower{};
    gMeUser = MeUser{};
    const WspLowerLayer lower = {MeTrInvoke, MeTrResultRes, MeTrAbort, MeSockUnload,
                                 nullptr,    nullptr,       nullptr};
    // With bLower false no layer is registered, and each send has to fail inside the session
    // layer.
    WspLSetLowerLayer(bLower ? &lower : nullptr);
    MeConnect(0);
    // Counted after the set-up, so blocks that the service itself holds are not taken for leaks.
    const int live = MeLive();
    body();
    EXPECT_EQ(MeLive(), live) << "heap blocks left";
    // Buffers of the send pool are checked by their state as well, so one that nobody gave back is
    // reported with its index.
    for (int i = 0; i < WAP_BUFFER_COUNT; ++i)
      EXPECT_EQ(gWAPSendBuffersPool.buffer[i].state, FREE) << "send buffer " << i;
  });
}

// Starts a GET that must succeed and returns its id. If the invoke fails, the 0xFFFF set
// beforehand comes back, an id the recorded layer does not hand out here.
TransactionId MeGet(SessionHandle h = 0, const char* uri = "/a.wml") {
  TransactionId tid = 0xFFFF;
  EXPECT_EQ(WspSMethodInvoke(h, &tid, METHOD_GET, uri, nullptr, nullptr, 0), WSP_RESULT_NO_ERROR);
  return tid;
}

// The invoke confirmed, as the transaction layer's confirmation leaves it.
void MeConfirm(TransactionId tid) {
  // Moves the entry straight to METHOD_WAITING, the state in which a result is accepted. Without
  // this step WspLMethodResultInd aborts the method.
  UINT32 i = 0;
  ASSERT_TRUE(WspLTIDMap(tid, &i));
  transactionState[i].transactionStatus = METHOD_WAITING;
}

// A result PDU from a heap block of exactly its size.
WspResult MeResultInd(TransactionId tid, const MeBytes& pdu) {
  // The block ends exactly where the PDU does, so a decoder that reads too far leaves the
  // allocation and a memory checker can see it. An empty PDU still gets one octet, so the pointer
  // is valid.
  std::unique_ptr<UINT8[]> exact(new UINT8[pdu.empty() ? 1 : pdu.size()]);
  // The data pointer of an empty vector may be null, which memcpy must not be given.
  if (!pdu.empty()) std::memcpy(exact.get(), pdu.data(), pdu.size());
  return WspLMethodResultInd(tid, exact.get(), static_cast<UINT32>(pdu.size()));
}

// Counts unused entries in the table that all sessions share. A test compares it with
// WSP_MAX_TRANSACTION to show that nothing is left running.
UINT32 MeFreeEntries() {
  UINT32 n = 0;
  for (const TransactionState& t : transactionState)
    if (t.transactionType == WSP_TR_NULL) ++n;
  return n;
}

// ---- Invoke -----------------------------------------------------------------

TEST(WspMethod, InvokeSendsAnAcknowledgedClass2TransactionAndTakesTheBody) {
  RunMethods([] {
    const TransactionId tid = MeGet();
    EXPECT_EQ(tid, 7);
    TASK_ASSERT(ASSERT_EQ(gMeLower.invokes.size(), 1u));
    const MeInvoke& inv = gMeLower.invokes[0];
    // 0x40 is the Get, 0x06 the length of "/a.wml". No headers and no body follow.
    EXPECT_EQ(inv.pdu, (MeBytes{0x40, 0x06, '/', 'a', '.', 'w', 'm', 'l'}));
    EXPECT_TRUE(inv.fBuf);
    EXPECT_TRUE(inv.fAck);
    EXPECT_EQ(inv.classType, CLASSTYPE_2);
    EXPECT_EQ(inv.index, 3);
    EXPECT_EQ(inv.source.address.ipv4, 0x7F000001u);  // from the client
    EXPECT_EQ(inv.dest.address.ipv4, 0x0A000001u);
    UINT32 i = 0;
    TASK_ASSERT(ASSERT_TRUE(WspLTIDMap(7, &i)));
    EXPECT_EQ(transactionState[i].transactionType, WSP_TR_METHOD);
    EXPECT_EQ(transactionState[i].transactionStatus, METHOD_REQUESTING);
    EXPECT_EQ(transactionState[i].sessionHandle, 0u);
    // Slots 0 and 1 belong to the connect and resume transactions, so the first method lands in
    // slot 2. The slot holds the index of the table entry, not the transaction id.
    EXPECT_EQ(sessionState[0].transactionList[2], i);
    EXPECT_EQ(sessionState[0].cMethod, 1u);

    // A Post with a heap body: the body is the session layer's now (freed:
    // no leak at the end); one larger than a buffer goes down as a heap
    // block.
    auto* body = static_cast<UINT8*>(MemAlloc(2000));
    std::memset(body, 'b', 2000);
    TransactionId post = 0;
    EXPECT_EQ(WspSMethodInvoke(0, &post, METHOD_POST, "/p", "Content-Type: text/plain", body, 2000),
              WSP_RESULT_NO_ERROR);
    EXPECT_EQ(post, 8);
    TASK_ASSERT(ASSERT_EQ(gMeLower.invokes.size(), 2u));
    EXPECT_FALSE(gMeLower.invokes[1].fBuf);
    // Six octets come before the body: type 0x60, URI length 2, headers length 1, the two
    // characters of "/p", and 0x83 for text/plain. The content type stands first and therefore
    // needs no field code.
    EXPECT_EQ(gMeLower.invokes[1].pdu.size(), 6u + 2000u);
    EXPECT_EQ(MeBytes(gMeLower.invokes[1].pdu.begin(), gMeLower.invokes[1].pdu.begin() + 6),
              (MeBytes{0x60, 0x02, 0x01, '/', 'p', 0x83}));
    // The second method takes the next slot and the next table entry, which is entry 1.
    EXPECT_EQ(sessionState[0].transactionList[3], 1);
    EXPECT_EQ(sessionState[0].cMethod, 2u);

    // Methods go out while the session is still connecting or resuming.
    sessionState[0].status = SESSION_CONNECTING;
    MeGet();
    sessionState[0].status = SESSION_RESUMING;
    MeGet();
    EXPECT_EQ(gMeLower.invokes.size(), 4u);
    // Four methods are still running here; this ends them and releases their entries.
    WspLTerminateTransaction(0, REASON_DISCONNECT);
  });
}

struct MeRefusal {
  const char* name;
  // Runs after the state has been reset and spoils just the one thing the case is about.
  std::function<void()> arrange;
  SessionHandle session;
  UINT8 method;
  const char* headers;
  WspResult result;
};

TEST(WspMethod, InvokesTheSessionCannotTakeAreRefusedAndSendNothing) {
  RunMethods([] {
    // Handle 2 is the first one past the two sessions. The User-Agent line stands second and in
    // mixed case, so the search has to go through all lines and ignore case. cMethod is set to 6,
    // the limit MeConnect gives, so one more method is too many.
    const MeRefusal cases[] = {
        {"no such session", [] {}, 2, METHOD_GET, nullptr, WSP_RESULT_WRONG_PARAM},
        {"session not connected", [] { sessionState[0].status = SESSION_NULL; }, 0, METHOD_GET,
         nullptr, WSP_RESULT_NO_SESSION},
        {"session suspended", [] { sessionState[0].status = SESSION_SUSPENDED; }, 0, METHOD_GET,
         nullptr, WSP_RESULT_NO_SESSION},
        {"own user agent", [] {}, 0, METHOD_GET, "Accept: */*\r\nuSeR-aGeNt: me",
         WSP_RESULT_UAGENT_NOT_ALLOWED},
        {"no such method", [] {}, 0, 0x45, nullptr, WSP_RESULT_NO_MEMORY},
        {"MOMR reached", [] { sessionState[0].cMethod = 6; }, 0, METHOD_GET, nullptr,
         WSP_RESULT_MOM_EXCEED},
        {"every slot taken",
         [] {
           // By pushes, which MOMR does not count.
           for (UINT8 slot = 2; slot < 8; ++slot) sessionState[0].transactionList[slot] = 0;
         },
         0, METHOD_GET, nullptr, WSP_RESULT_NO_HANDLE},
    };
    for (const MeRefusal& c : cases) {
      SCOPED_TRACE(c.name);
      // The session, the table and the list are reset before arrange, because MeConnect alone
      // would keep entries and slots from the case before.
      MeConnect(0);
      WspLInitTransactionTables();
      std::memset(sessionState[0].transactionList, WSP_TRLIST_EMPTY, WSP_TRLIST_COUNT);
      c.arrange();
      TransactionId tid = 0x1234;
      EXPECT_EQ(WspSMethodInvoke(c.session, &tid, c.method, "/", c.headers, nullptr, 0), c.result);
      // A refused invoke must leave the caller's id as it was.
      EXPECT_EQ(tid, 0x1234);
      EXPECT_EQ(MeFreeEntries(), static_cast<UINT32>(WSP_MAX_TRANSACTION));
    }
    EXPECT_TRUE(gMeLower.invokes.empty());
    // The last case left all six slots taken, which would refuse the invokes below for the wrong
    // reason.
    MeConnect(0);
    std::memset(sessionState[0].transactionList, WSP_TRLIST_EMPTY, WSP_TRLIST_COUNT);
    TransactionId tid = 0;
    EXPECT_EQ(WspSMethodInvoke(0, nullptr, METHOD_GET, "/", nullptr, nullptr, 0),
              WSP_RESULT_WRONG_PARAM);
    // A "User-Agent" that is no field name of its own is not refused.
    EXPECT_EQ(WspSMethodInvoke(0, &tid, METHOD_GET, "/", "Accept: User-Agent", nullptr, 0),
              WSP_RESULT_NO_ERROR);
    WspLTerminateTransaction(0, REASON_DISCONNECT);
  });
}

TEST(WspMethod, TheSeventhMethodExceedsMomrAndTheSeventhTransactionTheTable) {
  RunMethods([] {
    // Six is both the session's method limit and the size of the table. The limit is checked
    // first, hence WSP_RESULT_MOM_EXCEED and not WSP_RESULT_NO_HANDLE.
    for (int i = 0; i < 6; ++i) MeGet();
    TransactionId tid = 0;
    EXPECT_EQ(WspSMethodInvoke(0, &tid, METHOD_GET, "/", nullptr, nullptr, 0),
              WSP_RESULT_MOM_EXCEED);
    WspLTerminateTransaction(0, REASON_DISCONNECT);
    EXPECT_EQ(sessionState[0].cMethod, 0u);

    // Over both sessions the table of six entries runs out first.
    MeConnect(1);
    // Three methods each keep both sessions under their limit of six, while 3 + 3 entries fill the
    // table.
    for (int i = 0; i < 3; ++i) MeGet(0);
    for (int i = 0; i < 3; ++i) MeGet(1);
    EXPECT_EQ(WspSMethodInvoke(1, &tid, METHOD_GET, "/", nullptr, nullptr, 0),
              WSP_RESULT_NO_HANDLE);
    // Six invokes from the first half and six from the second. The two refused ones never reached
    // the layer below.
    EXPECT_EQ(gMeLower.invokes.size(), 12u);
    WspLTerminateTransaction(0, REASON_DISCONNECT);
    WspLTerminateTransaction(1, REASON_DISCONNECT);
    EXPECT_EQ(MeFreeEntries(), static_cast<UINT32>(WSP_MAX_TRANSACTION));
  });
}

TEST(WspMethod, AFailedSendLeavesTheTablesAsTheyWereAndTheBodyWithTheCaller) {
  // The caller frees the body itself at the end, so a session layer that had already freed it
  // would free it twice. When no lower layer is registered, wtpResult plays no part and the
  // failure has to come from the missing layer.
  auto check = [](UINT32 wtpResult) {
    gMeLower.invokeResult = wtpResult;
    auto* body = static_cast<UINT8*>(MemAlloc(4));
    TransactionId tid = 0x1234;
    EXPECT_EQ(WspSMethodInvoke(0, &tid, METHOD_PUT, "/x", nullptr, body, 4),
              WSP_RESULT_NOT_RESPONDING);
    EXPECT_EQ(tid, 0x1234);
    EXPECT_EQ(MeFreeEntries(), static_cast<UINT32>(WSP_MAX_TRANSACTION));
    EXPECT_EQ(sessionState[0].transactionList[2], WSP_TRLIST_EMPTY);
    EXPECT_EQ(sessionState[0].cMethod, 0u);
    EXPECT_EQ(sessionState[0].status, SESSION_CONNECTED);  // no session action
    MemFree(body);                                         // still the caller's
  };
  RunMethods([&] {
    check(WTP_ERR_WDP);
    // An invoke that is too large fails alone: the session stays connected, unlike a result
    // response with the same error.
    check(WTP_ERR_TOO_LARGE);
    EXPECT_TRUE(gMeUser.disconnects.empty());
    EXPECT_TRUE(gMeUser.suspends.empty());
  });
  // With no transaction layer registered nothing goes out either.
  RunMethods([&] { check(WTP_RESULT_OK); }, false);
}

// ---- Result -------------------------------------------------------------------

TEST(WspMethod, AReplyReachesTheUserAndTheResponseReleasesTheMethod) {
  RunMethods([] {
    const TransactionId tid = MeGet();
    MeConfirm(tid);
    // 0x04 is the Reply, 0x20 the status and 0x03 the length of the headers: 0x83 is the content
    // type without its field code, 0x80 0x83 is Accept with text/plain. The remaining two octets
    // are the body.
    EXPECT_EQ(MeResultInd(tid, {0x04, 0x20, 0x03, 0x83, 0x80, 0x83, 'h', 'i'}),
              WSP_RESULT_NO_ERROR);
    TASK_ASSERT(ASSERT_EQ(gMeUser.results.size(), 1u));
    const MeResult& r = gMeUser.results[0];
    EXPECT_EQ(r.tid, tid);
    EXPECT_EQ(r.status, 0x20);
    EXPECT_EQ(r.headers, "Content-Type: text/plain\r\nAccept: text/plain\r\n");
    EXPECT_EQ(r.body, "hi");
    EXPECT_EQ(r.bodyLen, 2u);
    UINT32 i = 0;
    TASK_ASSERT(ASSERT_TRUE(WspLTIDMap(tid, &i)));
    // The entry is kept until the user has answered, because WspSMethodResultRes still needs it.
    EXPECT_EQ(transactionState[i].transactionStatus, METHOD_COMPLETING);

    // The acknowledgement headers go only where the session negotiated
    // them: options 0xF0 do, so they travel at the end of a send buffer.
    EXPECT_EQ(WspSMethodResultRes(0, tid, "Accept: text/plain"), WSP_RESULT_NO_ERROR);
    TASK_ASSERT(ASSERT_EQ(gMeLower.resultRes.size(), 1u));
    EXPECT_EQ(gMeLower.resultRes[0].exit, (MeBytes{0x80, 0x83}));
    EXPECT_TRUE(gMeLower.resultRes[0].fBuf);
    EXPECT_EQ(gMeLower.resultRes[0].tid, tid);
    // The response is the last step of a method: the id, the slot and the count are all given
    // back.
    EXPECT_FALSE(WspLTIDMap(tid, &i));
    EXPECT_EQ(sessionState[0].cMethod, 0u);
    EXPECT_EQ(sessionState[0].transactionList[2], WSP_TRLIST_EMPTY);
    EXPECT_EQ(WspSMethodResultRes(0, tid, nullptr), WSP_RESULT_UNABLE);  // gone

    // An empty Reply: no headers, no body.
    capabilities[0].protocolOptions = WSP_CAPABILITY_OPTION_RESUME_FLAG;
    // From here on the session has only the resume option, so the user's acknowledgement headers
    // are not negotiated.
    const TransactionId empty = MeGet();
    MeConfirm(empty);
    // The headers length is 0 and nothing follows, so the user gets null for both pointers rather
    // than empty blocks.
    EXPECT_EQ(MeResultInd(empty, {0x04, 0x44, 0x00}), WSP_RESULT_NO_ERROR);
    TASK_ASSERT(ASSERT_EQ(gMeUser.results.size(), 2u));
    EXPECT_EQ(gMeUser.results[1].status, 0x44);
    EXPECT_EQ(gMeUser.results[1].headers, "(null)");
    EXPECT_EQ(gMeUser.results[1].body, "(null)");
    EXPECT_EQ(gMeUser.results[1].bodyLen, 0u);
    // Without the negotiated option the acknowledgement carries nothing.
    EXPECT_EQ(WspSMethodResultRes(0, empty, "Accept: text/plain"), WSP_RESULT_NO_ERROR);
    TASK_ASSERT(ASSERT_EQ(gMeLower.resultRes.size(), 2u));
    EXPECT_TRUE(gMeLower.resultRes[1].exit.empty());
    EXPECT_TRUE(gMeLower.aborts.empty());
  });
}

struct MeEndCase {
  const char* name;
  std::function<void(TransactionId)> arrange;
  MeBytes pdu;
  WspResult result;
  UINT8 reason;  // of the WTP abort and the user's S-MethodAbort.ind
};

TEST(WspMethod, ResultsTheMethodCannotTakeAbortIt) {
  RunMethods([] {
    // The returned result and the abort are separate matters. A Reply that is too large or not a
    // Reply at all is dealt with by the abort and returns WSP_RESULT_NO_ERROR; in the other cases
    // the error is returned as well.
    const MeEndCase cases[] = {
        {"not yet confirmed",
         [](TransactionId) {},
         {0x04, 0x20, 0x00},
         WSP_RESULT_UNABLE,
         REASON_CONGESTION},
        {"session suspended",
         [](TransactionId t) {
           MeConfirm(t);
           sessionState[0].status = SESSION_SUSPENDED;
         },
         {0x04, 0x20, 0x00},
         WSP_RESULT_NO_SESSION,
         REASON_CONGESTION},
        {"larger than the client SDU",
         [](TransactionId t) {
           MeConfirm(t);
           // The PDU has five octets, one more than this limit allows.
           capabilities[0].clientSDUSize = 4;
         },
         {0x04, 0x20, 0x00, 'a', 'b'},
         WSP_RESULT_NO_ERROR,
         REASON_MRUEXCEEDED},
        {"not a Reply",
         [](TransactionId t) { MeConfirm(t); },
         {0x06, 0x00},
         WSP_RESULT_NO_ERROR,
         REASON_PROTOERR},
        {"headers that do not decode",
         [](TransactionId t) { MeConfirm(t); },
         {0x04, 0x20, 0x02, 0x83, 0xFF},
         WSP_RESULT_NO_MEMORY,
         REASON_CONGESTION},
        {"the user refuses",
         [](TransactionId t) {
           MeConfirm(t);
           gMeUser.resultAnswer = WSP_RESULT_UNABLE;
         },
         {0x04, 0x20, 0x00},
         WSP_RESULT_UNABLE,
         REASON_CONGESTION},
    };
    for (const MeEndCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Brings back the status and the capabilities that the case before may have changed.
      MeConnect(0);
      gMeLower.aborts.clear();
      gMeUser.methodAborts.clear();
      gMeUser.resultAnswer = WSP_RESULT_NO_ERROR;
      const TransactionId tid = MeGet();
      c.arrange(tid);
      EXPECT_EQ(MeResultInd(tid, c.pdu), c.result);
      // The peer's side and the user are told the same reason, each exactly once.
      EXPECT_EQ(gMeLower.aborts, (std::vector<MeAbort>{{c.reason, tid}}));
      EXPECT_EQ(gMeUser.methodAborts, (std::vector<MeAbort>{{c.reason, tid}}));
      EXPECT_EQ(MeFreeEntries(), static_cast<UINT32>(WSP_MAX_TRANSACTION));
      EXPECT_EQ(sessionState[0].cMethod, 0u);
    }
    // A result for no method: nothing happens.
    gMeLower.aborts.clear();
    // No method has id 99, so there is nothing to abort either.
    EXPECT_EQ(MeResultInd(99, {0x04, 0x20, 0x00}), WSP_RESULT_NO_HANDLE);
    EXPECT_TRUE(gMeLower.aborts.empty());
  });
}

TEST(WspMethod, ACutReplyIsAProtocolErrorOrAShorterBody) {
  RunMethods([] {
    // Octets 0 to 2 are type, status and headers length, 3 to 5 the headers, and the body starts
    // at offset 6.
    const MeBytes reply = {0x04, 0x20, 0x03, 0x83, 0x80, 0x83, 'h', 'i'};
    // Runs from the type octet alone to a Reply that lacks just its last octet.
    for (size_t n = 1; n < reply.size(); ++n) {
      SCOPED_TRACE(n);
      gMeLower.aborts.clear();
      gMeUser.results.clear();
      const TransactionId tid = MeGet();
      MeConfirm(tid);
      EXPECT_EQ(MeResultInd(tid, MeBytes(reply.begin(), reply.begin() + n)), WSP_RESULT_NO_ERROR);
      if (n < 6) {
        // The status, the headers length or the headers are cut.
        EXPECT_EQ(gMeLower.aborts, (std::vector<MeAbort>{{REASON_PROTOERR, tid}}));
        EXPECT_TRUE(gMeUser.results.empty());
      } else {
        TASK_ASSERT(ASSERT_EQ(gMeUser.results.size(), 1u));
        // A shortened body cannot be told from a complete one: 6 octets give an empty body, 7 give
        // one octet.
        EXPECT_EQ(gMeUser.results[0].bodyLen, n - 6);
        // Releases the method, so the next round starts with free tables.
        WspSMethodResultRes(0, tid, nullptr);
      }
    }
    // A headers length that does not end.
    const TransactionId tid = MeGet();
    MeConfirm(tid);
    gMeLower.aborts.clear();
    // The first five length octets all have their high bit set, which says that more follow. The
    // zero after them comes too late to end the number.
    EXPECT_EQ(MeResultInd(tid, {0x04, 0x20, 0x81, 0x80, 0x80, 0x80, 0x80, 0x00}),
              WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gMeLower.aborts, (std::vector<MeAbort>{{REASON_PROTOERR, tid}}));
  });
}

TEST(WspMethod, OutOfMemoryForTheBodyDropsTheReply) {
  RunMethods([] {
    const TransactionId tid = MeGet();
    MeConfirm(tid);
    // The second allocation fails once the header text exists, so the text has to be freed on the
    // way out; the heap count in RunMethods checks that.
    MemTestFailAllocation(2);  // the header text first, then the body
    EXPECT_EQ(MeResultInd(tid, {0x04, 0x20, 0x01, 0x83, 'b', 'o', 'd', 'y'}), WSP_RESULT_NO_MEMORY);
    // Switches the failure off again, so later allocations succeed.
    MemTestFailAllocation(0);
    EXPECT_TRUE(gMeUser.results.empty());
    EXPECT_EQ(gMeLower.aborts, (std::vector<MeAbort>{{REASON_CONGESTION, tid}}));
  });
}

// ---- Result response --------------------------------------------------------

TEST(WspMethod, AResultResponseIsRefusedOutsideItsMethod) {
  RunMethods([] {
    // Makes handle 1 valid, so the refusal below is about who owns the method and not about the
    // handle.
    MeConnect(1);
    const TransactionId tid = MeGet();
    EXPECT_EQ(WspSMethodResultRes(2, tid, nullptr), WSP_RESULT_WRONG_PARAM);
    EXPECT_EQ(WspSMethodResultRes(0, 55, nullptr), WSP_RESULT_UNABLE);
    EXPECT_EQ(WspSMethodResultRes(1, tid, nullptr), WSP_RESULT_NO_SESSION);  // another's
    EXPECT_EQ(WspSMethodResultRes(0, tid, nullptr), WSP_RESULT_UNABLE);      // no result yet
    MeConfirm(tid);
    MeResultInd(tid, {0x04, 0x20, 0x00});
    sessionState[0].status = SESSION_SUSPENDED;
    EXPECT_EQ(WspSMethodResultRes(0, tid, nullptr), WSP_RESULT_NO_SESSION);
    sessionState[0].status = SESSION_CONNECTED;

    // The transaction layer refuses: the exit data are freed (every send
    // buffer is free at the end) and the method stays.
    gMeLower.resultResResult = WTP_ERR_NOT_FOUND;
    // WTP_ERR_NOT_FOUND is an ordinary failure, so the session stays connected and the user may
    // try again.
    EXPECT_EQ(WspSMethodResultRes(0, tid, "Accept: text/plain"), WSP_RESULT_NOT_RESPONDING);
    UINT32 i = 0;
    EXPECT_TRUE(WspLTIDMap(tid, &i));
    EXPECT_EQ(sessionState[0].cMethod, 1u);
    // No send buffer for the exit data.
    UINT8* held[WAP_BUFFER_COUNT];
    // Takes every buffer of the pool, so the acknowledgement headers have nowhere to go and the
    // call has to stop before it reaches the layer below.
    for (UINT8*& b : held) b = WapAllocateBuffer(&gWAPSendBuffersPool);
    EXPECT_EQ(WspSMethodResultRes(0, tid, "Accept: text/plain"), WSP_RESULT_NO_MEMORY);
    for (UINT8* b : held) WapFreeBuffer(b, &gWAPSendBuffersPool);
    // Only the attempt that the layer refused was recorded.
    EXPECT_EQ(gMeLower.resultRes.size(), 1u);
    WspLTerminateTransaction(0, REASON_DISCONNECT);
  });
}

TEST(WspMethod, AResponseTooLargeForWtpSuspendsOrTearsTheSessionDown) {
  RunMethods([] {
    // Resume negotiated: the session is suspended, its methods aborted.
    gMeLower.resultResResult = WTP_ERR_TOO_LARGE;
    TransactionId tid = MeGet();
    // A second method, still without a result, shows that the whole session is affected and not
    // just the failing transaction.
    const TransactionId other = MeGet();
    MeConfirm(tid);
    MeResultInd(tid, {0x04, 0x20, 0x00});
    EXPECT_EQ(WspSMethodResultRes(0, tid, nullptr), WSP_RESULT_NOT_RESPONDING);
    EXPECT_EQ(sessionState[0].status, SESSION_SUSPENDED);
    EXPECT_EQ(gMeUser.suspends, (std::vector<Reason>{REASON_SUSPEND}));
    // The failing method is aborted too, and the aborts follow the order of the slots.
    EXPECT_EQ(gMeLower.aborts,
              (std::vector<MeAbort>{{REASON_SUSPEND, tid}, {REASON_SUSPEND, other}}));
    EXPECT_EQ(MeFreeEntries(), static_cast<UINT32>(WSP_MAX_TRANSACTION));
    EXPECT_TRUE(gMeUser.disconnects.empty());

    // Without resume it is torn down.
    MeConnect(0, WSP_CAPABILITY_OPTION_ACKHEADER_FLAG);
    gMeLower.aborts.clear();
    tid = MeGet();
    MeConfirm(tid);
    MeResultInd(tid, {0x04, 0x20, 0x00});
    // This time there are exit data. The layer refuses them, so the session layer has to give the
    // buffer back while the session is torn down.
    EXPECT_EQ(WspSMethodResultRes(0, tid, "Accept: text/plain"), WSP_RESULT_NOT_RESPONDING);
    EXPECT_EQ(sessionState[0].status, SESSION_NULL);
    EXPECT_EQ(sessionState[0].hProtocol, INVALID_HOBJ);
    // The transport is released by the index from hWdpSocket, which is 3 for session 0.
    EXPECT_EQ(gMeLower.unloads, (std::vector<INT32>{3}));
    EXPECT_EQ(gMeUser.disconnects, (std::vector<Reason>{REASON_DISCONNECT}));
    EXPECT_EQ(gMeLower.aborts, (std::vector<MeAbort>{{REASON_DISCONNECT, tid}}));
  });
}

// ---- Aborts -------------------------------------------------------------------

TEST(WspMethod, TheUsersAbortEndsARunningMethod) {
  RunMethods([] {
    MeConnect(1);
    const TransactionId tid = MeGet();
    EXPECT_EQ(WspSMethodAbort(2, tid), WSP_RESULT_WRONG_PARAM);
    EXPECT_EQ(WspSMethodAbort(0, 99), WSP_RESULT_UNABLE);
    EXPECT_EQ(WspSMethodAbort(1, tid), WSP_RESULT_NO_SESSION);
    EXPECT_TRUE(gMeLower.aborts.empty());

    EXPECT_EQ(WspSMethodAbort(0, tid), WSP_RESULT_NO_ERROR);
    // The two sides hear different reasons: REASON_PEERREQ goes down to the transaction layer,
    // REASON_USERREQ comes back up to the user.
    EXPECT_EQ(gMeLower.aborts, (std::vector<MeAbort>{{REASON_PEERREQ, tid}}));
    EXPECT_EQ(gMeUser.methodAborts, (std::vector<MeAbort>{{REASON_USERREQ, tid}}));
    EXPECT_EQ(sessionState[0].cMethod, 0u);
    EXPECT_EQ(MeFreeEntries(), static_cast<UINT32>(WSP_MAX_TRANSACTION));
    EXPECT_EQ(WspSMethodAbort(0, tid), WSP_RESULT_UNABLE);

    // A push of the session is not the user's to abort as a method.
    transactionState[0] = {WSP_TR_PUSH, 40, PUSH_RECEIVING, 0, 0, 0};
    // Entry 0 is listed in the session's first free slot, so the push is a proper transaction of
    // session 0 and only its type stands against the abort.
    sessionState[0].transactionList[2] = 0;
    EXPECT_EQ(WspSMethodAbort(0, 40), WSP_RESULT_UNABLE);
    WspLTerminateTransaction(0, REASON_DISCONNECT);
  });
}

TEST(WspMethod, EndingASessionsTransactionsReachesEverySlot) {
  RunMethods([] {
    // Methods in the last two slots, a confirmed push and a connect entry.
    const TransactionId a = MeGet(), b = MeGet(), c = MeGet(), d = MeGet();
    // The first two methods start in slots 2 and 3 and move to 6 and 7, while c and d stay in 4
    // and 5. Slot 3 stays empty, so a walk that stopped at a gap would miss the rest.
    for (TransactionId t : {a, b}) {
      UINT32 i = 0;
      WspLTIDMap(t, &i);
      UINT32 slot = 0;
      // Looks up the slot that holds table entry i; the index of an entry and its slot are
      // different numbers.
      WspLFindTransactionListByI(i, &slot);
      sessionState[0].transactionList[slot] = WSP_TRLIST_EMPTY;
      sessionState[0].transactionList[slot + 4] = static_cast<UINT8>(i);  // slots 6 and 7
    }
    transactionState[4] = {WSP_TR_PUSH, 40, PUSH_RECEIVING, 0, 0, 0};
    sessionState[0].transactionList[2] = 4;
    sessionState[0].cPush = 1;
    // Takes the last table entry and sits in slot 0, outside the range that the walk covers.
    transactionState[5] = {WSP_TR_CONNECT, 41, TRANSACTION_NULL, 0, 0, 0};
    sessionState[0].transactionList[0] = 5;

    EXPECT_EQ(WspLTerminateTransaction(0, REASON_SUSPEND), WSP_RESULT_NO_ERROR);
    // The order is that of the slots, not of the ids: the push in slot 2, c and d in 4 and 5, then
    // a and b in 6 and 7.
    EXPECT_EQ(gMeLower.aborts, (std::vector<MeAbort>{{REASON_SUSPEND, 40},
                                                     {REASON_SUSPEND, c},
                                                     {REASON_SUSPEND, d},
                                                     {REASON_SUSPEND, a},
                                                     {REASON_SUSPEND, b}}));
    // The push ends without an upcall; the methods are told.
    EXPECT_EQ(gMeUser.methodAborts.size(), 4u);
    EXPECT_EQ(sessionState[0].cPush, 0u);
    EXPECT_EQ(sessionState[0].cMethod, 0u);
    for (UINT8 slot = 2; slot < 8; ++slot)
      EXPECT_EQ(sessionState[0].transactionList[slot], WSP_TRLIST_EMPTY) << int(slot);
    EXPECT_EQ(sessionState[0].transactionList[0], 5);  // the connect stays
    // The connect entry is the one still in use.
    EXPECT_EQ(MeFreeEntries(), static_cast<UINT32>(WSP_MAX_TRANSACTION) - 1);

    // A push of another session fails the walk.
    transactionState[0] = {WSP_TR_PUSH, 42, PUSH_RECEIVING, 1, 0, 0};
    // Entry 0 now names session 1 as its owner but is listed by session 0, a mismatch that must be
    // reported instead of skipped.
    sessionState[0].transactionList[2] = 0;
    EXPECT_EQ(WspLTerminateTransaction(0, REASON_SUSPEND), WSP_RESULT_NOT_RESPONDING);
    EXPECT_EQ(WspLPushAbort(0, REASON_SUSPEND, 77), WSP_RESULT_UNABLE);
  });
}

TEST(WspMethod, AHoldingMethodIsAbortedWithoutTellingTheUser) {
  RunMethods([] {
    const TransactionId tid = MeGet();
    UINT32 i = 0;
    WspLTIDMap(tid, &i);
    // Set by hand, since no call in this test leads to this state. It is the state alone that
    // keeps the abort from the user.
    transactionState[i].transactionStatus = METHOD_HOLDING;
    EXPECT_EQ(WspLMethodAbort(REASON_CONGESTION, tid), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gMeLower.aborts, (std::vector<MeAbort>{{REASON_CONGESTION, tid}}));
    EXPECT_TRUE(gMeUser.methodAborts.empty());
    EXPECT_EQ(transactionState[i].transactionStatus, TRANSACTION_NULL);
    // The first abort cleared the entry, so the id is no longer known.
    EXPECT_EQ(WspLMethodAbort(REASON_CONGESTION, tid), WSP_RESULT_UNABLE);
  });
}

// ---- The fatal send error and the session's local ends --------------------

struct MeFatalCase {
  // Passed as the last argument of WspLCheckFatalError, where it selects what the session does
  // about the error.
  INT32 from;
  UINT8 options;
  INT32 result;
  UINT32 status;
};

TEST(WspMethod, OnlyAMessageTooLargeForWtpMakesTheSessionAct) {
  RunMethods([] {
    // The answer is 1 for a successful send and 0 for an error that does not touch the session,
    // whatever the last argument is.
    EXPECT_EQ(WspLCheckFatalError(0, WTP_RESULT_OK, 0), 1);
    EXPECT_EQ(WspLCheckFatalError(0, WTP_ERR_WDP, 0), 0);
    EXPECT_EQ(WspLCheckFatalError(0, WTP_ERR_WDP, 2), 0);
    EXPECT_EQ(sessionState[0].status, SESSION_CONNECTED);
    // For 2 and 4 the resume option decides: with 0xF0 the session is suspended, while 0xD0, which
    // lacks only the bit 0x20, ends it. For 3 it ends in spite of that option, and 0, 1 and the
    // unknown 9 leave it connected.
    const MeFatalCase cases[] = {
        {0, 0xF0, -1, SESSION_CONNECTED}, {1, 0xF0, 0, SESSION_CONNECTED},
        {2, 0xF0, 0, SESSION_SUSPENDED},  {2, 0xD0, 0, SESSION_NULL},
        {3, 0xF0, 0, SESSION_NULL},       {4, 0xF0, 0, SESSION_SUSPENDED},
        {4, 0x00, 0, SESSION_NULL},       {9, 0xF0, 0, SESSION_CONNECTED},
    };
    for (const MeFatalCase& c : cases) {
      // Each row starts from a connected session, because the one before may have ended it.
      MeConnect(0, c.options);
      EXPECT_EQ(WspLCheckFatalError(0, WTP_ERR_TOO_LARGE, c.from), c.result) << c.from;
      EXPECT_EQ(sessionState[0].status, c.status) << c.from << " " << int(c.options);
    }
  });
}

TEST(WspMethod, LocalEndsOfAConnectingOrResumingSession) {
  RunMethods([] {
    // Connecting: the connect transaction and the methods end with
    // DISCONNECT, the user sees S-Disconnect.ind.
    sessionState[0].status = SESSION_CONNECTING;
    const TransactionId m = MeGet();
    transactionState[5] = {WSP_TR_CONNECT, 30, TRANSACTION_NULL, 0, 0, 0};
    sessionState[0].transactionList[0] = 5;
    // The reason passed in does not come out again: the aborts and the user both get
    // REASON_DISCONNECT.
    WspLDisconnectSession(0, REASON_PROTOERR);
    // The connect transaction goes first, before the methods that depend on it.
    EXPECT_EQ(gMeLower.aborts,
              (std::vector<MeAbort>{{REASON_DISCONNECT, 30}, {REASON_DISCONNECT, m}}));
    EXPECT_EQ(gMeUser.disconnects, (std::vector<Reason>{REASON_DISCONNECT}));
    EXPECT_EQ(sessionState[0].status, SESSION_NULL);
    EXPECT_EQ(sessionState[0].transactionList[0], WSP_TRLIST_EMPTY);
    EXPECT_EQ(MeFreeEntries(), static_cast<UINT32>(WSP_MAX_TRANSACTION));
    WspLDisconnectSession(0, REASON_PROTOERR);  // nothing more in SESSION_NULL
    EXPECT_EQ(gMeUser.disconnects.size(), 1u);

    // Resuming, suspended locally: the resume ends with DISCONNECT, the
    // methods with SUSPEND, and the session is suspended.
    MeConnect(0);
    gMeLower.aborts.clear();
    sessionState[0].status = SESSION_RESUMING;
    const TransactionId r = MeGet();
    // The entry freed by the disconnect above is used again, this time listed in slot 1, the place
    // for a resume.
    transactionState[5] = {WSP_TR_RESUME, 31, TRANSACTION_NULL, 0, 0, 0};
    sessionState[0].transactionList[1] = 5;
    // Takes the reason first and the session second, the reverse of WspLDisconnectSession. Both
    // are plain numbers, so swapped arguments may well compile.
    WspLSuspendSession(REASON_PROTOERR, 0);
    EXPECT_EQ(gMeLower.aborts,
              (std::vector<MeAbort>{{REASON_DISCONNECT, 31}, {REASON_SUSPEND, r}}));
    EXPECT_EQ(gMeUser.suspends, (std::vector<Reason>{REASON_SUSPEND}));
    EXPECT_EQ(sessionState[0].status, SESSION_SUSPENDED);
    EXPECT_EQ(sessionState[0].transactionList[1], WSP_TRLIST_EMPTY);
    // A suspended session is torn down without aborts.
    gMeLower.aborts.clear();
    // The suspend has already ended the methods, so there is nothing left to abort, yet the user
    // still gets a disconnect indication.
    WspLDisconnectSession(0, REASON_PEERREQ);
    EXPECT_TRUE(gMeLower.aborts.empty());
    EXPECT_EQ(sessionState[0].status, SESSION_NULL);
    EXPECT_EQ(gMeUser.disconnects.size(), 2u);

    // Connecting, suspended locally: torn down with SUSPEND.
    MeConnect(0);
    sessionState[0].status = SESSION_CONNECTING;
    WspLSuspendSession(REASON_PROTOERR, 0);
    EXPECT_EQ(sessionState[0].status, SESSION_NULL);
    // There is no session to keep before the connect has completed, so the user sees a disconnect
    // that carries the suspend reason, not a suspend indication.
    EXPECT_EQ(gMeUser.disconnects.back(), REASON_SUSPEND);
  });
}

TEST(WspMethod, SessionsAreFoundByTheServersIdAndFreeOnesByTheirState) {
  RunMethods([] {
    sessionState[0].sessionId = 0x55;
    sessionState[1].sessionId = 0x55;  // free: not found by its id
    // Starts at a handle that does not exist, so the lookup must have written the 0 that follows.
    SessionHandle h = 9;
    EXPECT_TRUE(WspLGetSessionHandle(0x55, &h));
    EXPECT_EQ(h, 0u);
    EXPECT_FALSE(WspLGetSessionHandle(0x56, &h));
    // Session 1 counts as empty because of its status, although a sessionId is still stored in it.
    EXPECT_TRUE(WspLFindEmptySessionTable(&h));
    EXPECT_EQ(h, 1u);
    // With both sessions in use the search has to fail.
    MeConnect(1);
    EXPECT_FALSE(WspLFindEmptySessionTable(&h));
    EXPECT_TRUE(WspLCheckParam(1));
    EXPECT_FALSE(WspLCheckParam(2));
  });
}

// ---- Upcalls ------------------------------------------------------------------

BOOL MeNoModule(DID, ULONG*) { return FALSE; }
// Answers that the module has data of its own, where MeNoModule answers that the module cannot be
// resolved. The upcall is left out in both cases, for different reasons.
BOOL MeOwnData(DID, ULONG* pSb) {
  *pSb = 0x1000;
  return TRUE;
}

TEST(WspMethod, UpcallsAreMadeOnlyForModulesWithoutTheirOwnData) {
  RunMethods([] {
    // The level and the WSP module's error case are both set, so the message searched for at the
    // end can be captured.
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    gSysDebugConfig.diagnoseInfo[MID_WSP].debugCases = DEBUG_ERR;
    // An id other than the one MeConnect sets, so the session layer has to ask the resolver; it
    // shows up as 0x2a in the message.
    sessionState[0].did = 0x2A;
    for (SysDllSbResolver resolver : {MeNoModule, MeOwnData}) {
      _SysSetDllSbResolver(resolver);
      const TransactionId tid = MeGet();
      MeConfirm(tid);
      // The headers and the body nobody took are freed (no leak at the end).
      EXPECT_EQ(MeResultInd(tid, {0x04, 0x20, 0x01, 0x83, 'x'}), WSP_RESULT_NO_ERROR);
      EXPECT_EQ(WspSMethodAbort(0, tid), WSP_RESULT_NO_ERROR);
    }
    EXPECT_TRUE(gMeUser.results.empty());
    EXPECT_TRUE(gMeUser.methodAborts.empty());
    bool logged = false;
    // Only the pass with MeNoModule has to produce this message, so one match among all captured
    // lines is enough.
    for (const capture::DebugLine& d : capture::DebugLinesOf(MID_WSP))
      logged |= d.message == "DllLdtGetSb failed in __WspCallMethodResultInd(did = 0x2a)\n";
    EXPECT_TRUE(logged);
    evplatform::ResolveNoOwnData();
  });
}

}  // namespace
