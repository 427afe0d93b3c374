// Connectionless WSP: requests sent as single datagrams over a recording
// stand-in for WDP (tids, the table of six waiting requests, the 40-second
// time-out, aborts, the buffer kind of the PDU, refused and secure sends),
// connectionless pushes offered to the push service on the push ports and
// then to the user's handler, and one request answered by a scripted
// server over the whole stack on the loopback network.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MemMgr.h"
#include "MemTestHooks.h"
#include "ProtoMgr.h"
#include "UdpPeer.h"
#include "WapNetEnv.h"
#include "WapTestEnv.h"
#include "WdpDef.h"
#include "WspSession.h"

namespace {

struct ClSend {
  std::vector<UINT8> pdu;
  BOOL fBuf;
  Port from;
  Port to;
};

// The equality operator lets a whole list of aborts be compared at once, so order and count are
// checked along with tid and reason.
struct ClAbort {
  UINT8 tid;
  Reason reason;
  bool operator==(const ClAbort& o) const { return tid == o.tid && reason == o.reason; }
};

// Assigning a fresh ClRecord also puts refuse and serviceTakes back to FALSE, so a test that needs
// either must set it again after each reset.
struct ClRecord {
  std::vector<ClSend> sends;
  BOOL refuse = FALSE;
  std::vector<ClAbort> aborts;
  std::vector<std::string> results;  // "source|dest|tid|status|headers|body"
  std::vector<std::string> servicePushes;
  std::vector<std::string> userPushes;
  BOOL serviceTakes = FALSE;
} gCl;

// Notes the PDU before deciding, so refused sends are counted too. TRUE means refused and leaves
// the PDU with the caller; on FALSE the PDU is freed here, by the kind fBuf tells. Freeing it in
// both cases would release a refused PDU twice.
BOOL ClSendTo(Socket source, Socket dest, UINT8* p, UINT32 n, BOOL fBuf) {
  gCl.sends.push_back({std::vector<UINT8>(p, p + n), fBuf, source.port, dest.port});
  if (gCl.refuse) return TRUE;
  WspLFreeSendMemory(p, fBuf);
  return FALSE;
}

WspResult ClAbortInd(UINT8 tid, Reason reason) {
  gCl.aborts.push_back({tid, reason});
  return WSP_RESULT_NO_ERROR;
}

std::string ClText(const char* p) { return p != nullptr ? std::string(p) : "(null)"; }

WspResult ClResultInd(char* source, char* dest, UINT8, UINT8 tid, UINT8 status, char* headers,
                      UINT8* body, UINT32 bodyLen) {
  gCl.results.push_back(ClText(source) + "|" + ClText(dest) + "|" + std::to_string(tid) + "|" +
                        std::to_string(status) + "|" + ClText(headers) + "|" +
                        std::string(reinterpret_cast<char*>(body), bodyLen));
  // The strings and the body belong to this handler once it is called, so each one present is
  // freed; the leak check in RunCLess would report them otherwise.
  for (void* p : {static_cast<void*>(source), static_cast<void*>(dest), static_cast<void*>(headers),
                  static_cast<void*>(body)})
    if (p != nullptr) MemFree(p);
  return WSP_RESULT_NO_ERROR;
}

// An absent headers string or body is written as "(null)", which keeps it apart from an empty one
// in the expected text.
std::string ClPushText(char* source, char* dest, UINT8 tid, char* headers, UINT8* body,
                       UINT32 bodyLen) {
  return ClText(source) + "|" + ClText(dest) + "|" + std::to_string(tid) + "|" + ClText(headers) +
         "|" + (body != nullptr ? std::string(reinterpret_cast<char*>(body), bodyLen) : "(null)");
}

void ClFreeAll(char* source, char* dest, char* headers, UINT8* body) {
  for (void* p : {static_cast<void*>(source), static_cast<void*>(dest), static_cast<void*>(headers),
                  static_cast<void*>(body)})
    if (p != nullptr) MemFree(p);
}

BOOL ClService(char* source, char* dest, UINT8, UINT8 tid, char* headers, UINT8* body,
               UINT32 bodyLen) {
  gCl.servicePushes.push_back(ClPushText(source, dest, tid, headers, body, bodyLen));
  // A declined push must stay intact, because the same strings and body are then offered to the
  // user's handler. Only a push that is taken is freed here.
  if (!gCl.serviceTakes) return FALSE;
  ClFreeAll(source, dest, headers, body);
  return TRUE;
}

BOOL ClUserPush(char* source, char* dest, UINT8, UINT8 tid, char* headers, UINT8* body,
                UINT32 bodyLen) {
  gCl.userPushes.push_back(ClPushText(source, dest, tid, headers, body, bodyLen));
  ClFreeAll(source, dest, headers, body);
  return TRUE;
}

// The callback accepts every live block, so the walk's result stands for the whole heap and is
// useful only when compared with an earlier call.
int ClLive() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

WmEventMapEntry gClMap[] = {{0, 0, nullptr}};
int gClState;

// Runs body with the service created, the recording WDP below, the timers
// owned by a current handler, and no heap block or send buffer left.
void RunCLess(std::function<void()> body) {
  waptest::RunWap([&] {
    gCl = ClRecord{};
    TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
    HEventHandler h = __WmCreateEventHandler("WapUser", reinterpret_cast<WmState*>(&gClState),
                                             gClMap, _WmGetSysEHGroup(), EM_EH_CREATE_START,
                                             DID_ORVEL_BUILT_IN, FALSE, NULL);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    WmSetCurrentEventHandler(h);
    WspLowerLayer lower = {};
    lower.SendTo = ClSendTo;
    WspLSetLowerLayer(&lower);
    // The baseline is taken after the timer driver and the handler exist, so that their own blocks
    // are not counted against the test body.
    const int live = ClLive();
    body();
    // Ends requests the body left waiting, so their entries are not reported as leaks. The aborts
    // this causes reach gCl only after the body's own checks.
    WspSUnitDisconnect();
    EXPECT_EQ(ClLive(), live) << "heap blocks left";
    for (int i = 0; i < WAP_BUFFER_COUNT; ++i) {
      EXPECT_EQ(gWAPSendBuffersPool.buffer[i].state, FREE) << "send buffer " << i;
      EXPECT_EQ(gWAPRcvBuffersPool.buffer[i].state, FREE) << "receive buffer " << i;
    }
  });
}

// Lets ms of virtual time pass in steps of 10 ms, handling what reached the
// task after each step.
void ClPass(int ms) {
  // Short steps let a timer be handled close to when it is due instead of all events coming at the
  // end. A time that is no multiple of 10 is rounded up: 25 becomes 30 ms.
  for (int t = 0; t < ms; t += 10) {
    OsSleep(10);
    evplatform::DrainEvents();
  }
}

// The default URI gives the smallest PDU used here, five octets. The return value tells how the
// send went; a result or abort comes later through the two callbacks.
WspResult ClGet(const char* server, UINT8* pTid, const std::string& uri = "/a") {
  return WspSUnitMethodInvoke(server, "127.0.0.1:9200", ANY_ANY_IPV4, pTid, METHOD_GET, uri.c_str(),
                              nullptr, nullptr, 0, ClResultInd, ClAbortInd);
}

constexpr const char* kClServer = "10.0.0.1:9200";

TEST(WspCLess, RequestsTakeTidsFrom33AndWaitInSixEntriesUntilTheirTimeOut) {
  RunCLess([] {
    UINT8 tid = 0;
    ASSERT_EQ(ClGet(kClServer, &tid), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(tid, 33);
    ASSERT_EQ(gCl.sends.size(), 1u);
    // The tid 33, the Get type 0x40, the URI length 2, then the two characters of "/a".
    EXPECT_EQ(gCl.sends[0].pdu, (std::vector<UINT8>{33, 0x40, 0x02, '/', 'a'}));
    EXPECT_EQ(gCl.sends[0].from, 9200);
    EXPECT_EQ(gCl.sends[0].to, 9200);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(ClGet(kClServer, &tid), WSP_RESULT_NO_ERROR);
    // Tids 33 to 37 are now waiting. The pause makes the sixth request 10 s younger than they are,
    // so its time-out can be told from theirs.
    ClPass(10000);
    ASSERT_EQ(ClGet(kClServer, &tid), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(tid, 38);
    // All six entries are taken, so nothing is sent, yet the counter has already moved on to 39.
    EXPECT_EQ(ClGet(kClServer, &tid), WSP_RESULT_NO_HANDLE) << "the seventh";
    EXPECT_EQ(tid, 39) << "the id is used up all the same";
    EXPECT_EQ(gCl.sends.size(), 6u);

    // The first five time out together after 40 s; the sixth waits on.
    ClPass(25000);
    EXPECT_TRUE(gCl.aborts.empty());
    // This brings the first five to 41 s and the sixth, tid 38, to only 31 s.
    ClPass(6000);
    EXPECT_EQ(gCl.aborts, (std::vector<ClAbort>{{33, 8}, {34, 8}, {35, 8}, {36, 8}, {37, 8}}));
    // The time-outs gave entries back. The tid is 40 because the refused request used up 39.
    ASSERT_EQ(ClGet(kClServer, &tid), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(tid, 40);

    // Wrong addresses.
    EXPECT_EQ(WspSUnitMethodInvoke(kClServer, "127.0.0.1:9200", ANY_ANY_IPV6, &tid, METHOD_GET, "/",
                                   nullptr, nullptr, 0, ClResultInd, ClAbortInd),
              WSP_RESULT_NOT_SUITABLE);
    EXPECT_EQ(ClGet("nonsense", &tid), WSP_RESULT_WRONG_PARAM);
  });
}

TEST(WspCLess, TidsRunFrom254BackTo1) {
  RunCLess([] {
    // Starts the counter at the last tid before the wrap: 254 is followed by 1, so neither 255 nor
    // 0 is handed out.
    wspMachineStatus.cTransactionId = 254;
    UINT8 tid = 0;
    ASSERT_EQ(ClGet(kClServer, &tid), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(tid, 254);
    ASSERT_EQ(ClGet(kClServer, &tid), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(tid, 1);
  });
}

TEST(WspCLess, AbortsEndOnlyWaitingRequestsWithTheUsersReason) {
  RunCLess([] {
    UINT8 a = 0;
    UINT8 b = 0;
    UINT8 c = 0;
    ASSERT_EQ(ClGet(kClServer, &a), WSP_RESULT_NO_ERROR);
    ASSERT_EQ(ClGet(kClServer, &b), WSP_RESULT_NO_ERROR);
    ASSERT_EQ(ClGet(kClServer, &c), WSP_RESULT_NO_ERROR);
    // No request has tid 200. The abort still reports success, but no handler is called.
    EXPECT_EQ(WspSUnitMethodAbort(200), WSP_RESULT_NO_ERROR);
    EXPECT_TRUE(gCl.aborts.empty());
    EXPECT_EQ(WspSUnitMethodAbort(b), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gCl.aborts, (std::vector<ClAbort>{{b, REASON_USERREQ}}));
    // The entry went with the first abort, so repeating it succeeds without a second callback.
    EXPECT_EQ(WspSUnitMethodAbort(b), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gCl.aborts.size(), 1u);
    // The disconnect aborts what still waits, a and then c; b is not reported again.
    EXPECT_EQ(WspSUnitDisconnect(), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gCl.aborts, (std::vector<ClAbort>{
                              {b, REASON_USERREQ}, {a, REASON_USERREQ}, {c, REASON_USERREQ}}));
    // Their timers were stopped: nothing more comes after 40 s.
    ClPass(41000);
    EXPECT_EQ(gCl.aborts.size(), 3u);
  });
}

TEST(WspCLess, ThePduLiesInAPoolBufferUpToItsSizeAndARefusedOneIsFreed) {
  RunCLess([] {
    UINT8 tid = 0;
    // tid, type, a two-octet URI length and the URI.
    ASSERT_EQ(ClGet(kClServer, &tid, "/" + std::string(1345, 'x')), WSP_RESULT_NO_ERROR);
    ASSERT_EQ(ClGet(kClServer, &tid, "/" + std::string(1346, 'x')), WSP_RESULT_NO_ERROR);
    ASSERT_EQ(gCl.sends.size(), 2u);
    EXPECT_EQ(gCl.sends[0].pdu.size(), 1350u);
    EXPECT_TRUE(gCl.sends[0].fBuf);
    EXPECT_EQ(gCl.sends[1].pdu.size(), 1351u);
    EXPECT_FALSE(gCl.sends[1].fBuf);

    // WDP refuses: the PDU is freed, the request still waits for its time-out.
    gCl.refuse = TRUE;
    // The short PDU lies in a pool buffer and the long one does not, so both ways of freeing a
    // refused PDU are used. The checks at the end of RunCLess show whether either was left behind.
    ASSERT_EQ(ClGet(kClServer, &tid), WSP_RESULT_NOT_RESPONDING);
    ASSERT_EQ(ClGet(kClServer, &tid, "/" + std::string(1346, 'x')), WSP_RESULT_NOT_RESPONDING);
    // A secure port goes to the secure transport, which this build lacks.
    const size_t before = gCl.sends.size();
    ASSERT_EQ(ClGet("10.0.0.1:9202", &tid), WSP_RESULT_NOT_RESPONDING);
    EXPECT_EQ(gCl.sends.size(), before);
    ClPass(42000);
    // Two accepted, two refused and one secure request were all waiting, so five time-outs arrive
    // and the table is empty again.
    EXPECT_EQ(gCl.aborts.size(), 5u);
    // A body given to a request the table cannot take is freed too.
    for (int i = 0; i < 6; ++i) ASSERT_NE(ClGet(kClServer, &tid), WSP_RESULT_NO_HANDLE);
    // The body's content is never looked at. It is allocated on the heap because the call takes it
    // over even when it fails, and the block count in RunCLess would reveal it if it were kept.
    auto* body = static_cast<UINT8*>(MemAlloc(4));
    EXPECT_EQ(
        WspSUnitMethodInvoke(kClServer, "127.0.0.1:9200", ANY_ANY_IPV4, &tid, METHOD_POST, "/",
                             "Content-Type: text/plain", body, 4, ClResultInd, ClAbortInd),
        WSP_RESULT_NO_HANDLE);
  });
}

Socket ClEnd(IPV4Addr addr, Port port) {
  Socket s = {};
  s.type = ANY_ANY_IPV4;
  s.address.ipv4 = addr;
  s.port = port;
  return s;
}

// The receiving side takes over the heap copy, so nothing is freed here and the caller's vector
// can be reused for the next push.
void ClDeliverPush(Port to, const std::vector<UINT8>& pdu) {
  auto* p = static_cast<UINT8*>(MemAlloc(pdu.size()));
  std::memcpy(p, pdu.data(), pdu.size());
  WspTUnitdataInd(ClEnd(0x0A000001, 9200), ClEnd(0x7F000001, to), p,
                  static_cast<UINT32>(pdu.size()), FALSE);
}

TEST(WspCLess, PushesGoToThePushServiceOnPushPortsThenToTheUsersHandler) {
  RunCLess([] {
    // tid 5, Push, headers "text/plain" (0x83), body "hi".
    const std::vector<UINT8> push = {5, 0x06, 0x01, 0x83, 'h', 'i'};
    // The single header octet 0x83 comes out as a full text line, and the ports are part of the
    // address strings.
    const std::string text = "10.0.0.1:9200|127.0.0.1:2948|5|Content-Type: text/plain\r\n|hi";
    ClDeliverPush(PORT_CL_PUSH, push);  // nobody: freed
    WspLSetPushService(ClService);
    // A null handler is refused, so it cannot serve to unregister one; the end of the test clears
    // the variable directly.
    EXPECT_EQ(WspSUnitPushInit(nullptr), WSP_RESULT_WRONG_PARAM);
    EXPECT_EQ(WspSUnitPushInit(ClUserPush), WSP_RESULT_NO_ERROR);

    // serviceTakes is still FALSE, so the service sees the push first and the user's handler then
    // gets the same text.
    ClDeliverPush(PORT_CL_PUSH, push);
    EXPECT_EQ(gCl.servicePushes, (std::vector<std::string>{text}));
    EXPECT_EQ(gCl.userPushes, (std::vector<std::string>{text})) << "declined: to the user";

    gCl = ClRecord{};
    gCl.serviceTakes = TRUE;
    ClDeliverPush(PORT_SECURE_CL_PUSH, push);
    EXPECT_EQ(gCl.servicePushes.size(), 1u);
    EXPECT_TRUE(gCl.userPushes.empty());

    gCl = ClRecord{};
    gCl.serviceTakes = TRUE;
    // A header length of zero with nothing after it gives neither headers nor body, and both reach
    // the handler as null.
    ClDeliverPush(PORT_CL_BROWSER, {7, 0x06, 0x00});
    EXPECT_TRUE(gCl.servicePushes.empty()) << "not a push port";
    EXPECT_EQ(gCl.userPushes,
              (std::vector<std::string>{"10.0.0.1:9200|127.0.0.1:9200|7|(null)|(null)"}));

    // Headers running past the datagram: dropped.
    gCl = ClRecord{};
    // The length octet claims 9 octets of headers, but only one follows.
    ClDeliverPush(PORT_CL_PUSH, {5, 0x06, 0x09, 0x83});
    EXPECT_TRUE(gCl.servicePushes.empty());
    EXPECT_TRUE(gCl.userPushes.empty());
    // Both handlers outlive the test body unless cleared, and a later test would then have its
    // pushes sent to them.
    WspLSetPushService(nullptr);
    fWaeSUnitPushInd = nullptr;
  });
}

// Builds the bearer event in a zeroed WmEvent and sends it to the handler found by name. Draining
// the queue afterwards means the notice has been handled when this returns.
void ClBearerNotice(INT32 event) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ProtoEvent* e = reinterpret_cast<ProtoEvent*>(&ev);
  e->type = PROTO_IP_PUSH_ASYNC;
  e->hDestEventHandler = WmGetEventHandlerByName(EHN_PROTOIND);
  e->event = event;
  e->param = static_cast<UINT32>(wapnet::kBearer);
  WmSendEvent(&ev);
  evplatform::DrainEvents();
}

TEST(WspCLessNet, APushToPort2948ReachesTheUsersHandlerOverTheStack) {
  wappeer::UdpPeer server;
  ASSERT_TRUE(server.Bound());
  wapnet::RunWapNet([&] {
    gCl = ClRecord{};
    ASSERT_EQ(WspSUnitPushInit(ClUserPush), WSP_RESULT_NO_ERROR);
    // The server sends only after the bearer is reported started, and the stop is reported only
    // once the push has arrived.
    ClBearerNotice(PROTO_BEARER_STARTED);
    server.SendTo(PORT_CL_PUSH, wappeer::Octets({9, 0x06, 0x01, 0x83}) + "news");
    ASSERT_TRUE(wapnet::WaitHeld([] { return !gCl.userPushes.empty(); }));
    EXPECT_EQ(gCl.userPushes[0], "127.0.0.1:" + std::to_string(server.Port()) +
                                     "|127.0.0.1:2948|9|Content-Type: text/plain\r\n|news");
    ClBearerNotice(PROTO_BEARER_STOPPING);
    fWaeSUnitPushInd = nullptr;
  });
}

// A connectionless Reply too large for the receive buffer ends its request
// with REASON_MRUEXCEEDED instead of a result with a cut body; the next
// request, answered with a Reply that fits, gets its whole body.
TEST(WspCLessNet, AReplyOverTheReceiveBufferAbortsItsRequestInsteadOfACutBody) {
  wappeer::UdpPeer server;
  ASSERT_TRUE(server.Bound());
  std::string big(9000, 'b');
  // The answer is chosen by looking for "/big" in the request's octets; any other URI gets the
  // short body. The tid is echoed from the request's first octet, which ties the Reply to its
  // waiting entry.
  server.SetScript([&](const wappeer::Datagram& d) {
    const std::string body = d.bytes.find("/big") != std::string::npos ? big : "small";
    // Reply: tid, PDU type, status 200 (0x20), headers (text/plain), body.
    return std::vector<wappeer::Bytes>{
        wappeer::Octets({static_cast<UINT8>(d.bytes[0]), 0x04, 0x20, 0x01, 0x83}) + body};
  });
  wapnet::RunWapNet([&] {
    gCl = ClRecord{};
    ASSERT_TRUE(WdpInit(ANY_ANY_IPV4, wapnet::kBearer));
    const std::string addr = "127.0.0.1:" + std::to_string(server.Port());
    UINT8 tid = 0;
    ASSERT_EQ(ClGet(addr.c_str(), &tid, "/big"), WSP_RESULT_NO_ERROR);
    ASSERT_TRUE(wapnet::WaitHeld([] { return !gCl.aborts.empty(); }));
    EXPECT_EQ(gCl.aborts, (std::vector<ClAbort>{{tid, REASON_MRUEXCEEDED}}));
    EXPECT_TRUE(gCl.results.empty()) << "no cut body";
    // The abort must also give the entry back; otherwise each oversized Reply would use up one of
    // the six.
    for (const CLessTransactionState& c : cLessTransactionState) EXPECT_EQ(c.state, 0);
    UINT8 tid2 = 0;
    ASSERT_EQ(ClGet(addr.c_str(), &tid2, "/small"), WSP_RESULT_NO_ERROR);
    ASSERT_TRUE(wapnet::WaitHeld([] { return !gCl.results.empty(); }));
    // The status arrives as it was on the wire, 0x20 or 32, not turned into 200.
    EXPECT_EQ(gCl.results[0], addr + "|127.0.0.1:9200|" + std::to_string(tid2) +
                                  "|32|Content-Type: text/plain\r\n|small");
    // Still only the abort of the first request: the second ended with its result alone.
    EXPECT_EQ(gCl.aborts.size(), 1u);
    WdpSockUnload(wapnet::kBearer);
  });
}

}  // namespace
