// The WAP stack against a real WAP gateway: Debian's gateway runs as two
// processes of the test, with a configuration of its own on a loopback
// address of its own, and fetches from an origin server in a host thread;
// the phone's traffic passes through a relay that records it and may drop
// datagrams. Sessions over WTP (connect, a small WML deck compiled by the
// gateway and decoded back by wbxml2xml, a 50 KB page in segments, a POST
// of 5,000 octets sent in segments and echoed, the disconnect), a lost
// acknowledgement answered again when the gateway resends its result, a
// lost segment asked for again with a Nack, and connectionless requests, one of them answered by a
// reply larger than the receive buffer, which must be refused and not delivered cut. A missing
// gateway or decoder fails the test.
//
// Time: while the gateway owes an answer the run is held, so that virtual
// time passes in real time; the wait of the last acknowledgements (40 s)
// passes virtually at the end, when nothing is owed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "HostTools.h"
#include "MemMgr.h"
#include "Socket.h"
#include "UdpPeer.h"
#include "WapGateway.h"
#include "WapNetEnv.h"
#include "WdpDef.h"
#include "WspSession.h"
#include "WtpInternal.h"

namespace {

using wapnet::RunWapNet;
using wapnet::WaitHeld;
using wappeer::OriginServer;
using wappeer::UdpRelay;
using wappeer::WapGateway;
using wappeer::WtpPduType;
using wappeer::WtpTid;

constexpr const char* kDeck =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml><card id=\"start\" title=\"Origin\"><p>Hello from the origin server</p></card></wml>\n";

struct GwResult {
  TransactionId tid;
  UINT8 status;
  std::string headers;
  std::string body;
};

struct GwUser {
  int connects = 0;
  std::string connectHeaders;
  std::vector<GwResult> results;
  std::vector<std::pair<TransactionId, Reason>> aborts;
  std::vector<Reason> disconnects;
} gGw;

const WAP_CALLBACK kGwUser = [] {
  WAP_CALLBACK cb = {};
  cb.fWaeSConnectCnf = [](SessionHandle, char* headers, Capabilities*) -> WspResult {
    ++gGw.connects;
    if (headers != nullptr) {
      gGw.connectHeaders = headers;
      MemFree(headers);
    }
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSMethodInvokeCnf = [](SessionHandle, TransactionId) -> WspResult {
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSMethodResultInd = [](SessionHandle, TransactionId tid, UINT8 status, char* headers,
                               UINT8* body, UINT32 bodyLen) -> WspResult {
    gGw.results.push_back({tid, status, headers != nullptr ? headers : "",
                           std::string(reinterpret_cast<char*>(body), bodyLen)});
    if (headers != nullptr) MemFree(headers);
    if (body != nullptr) MemFree(body);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSMethodAbortInd = [](SessionHandle, TransactionId tid, Reason reason) -> WspResult {
    gGw.aborts.emplace_back(tid, reason);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSDisconnectInd = [](SessionHandle, Reason reason, UINT8, char*, char*, UINT8*,
                             UINT32) -> WspResult {
    gGw.disconnects.push_back(reason);
    return WSP_RESULT_NO_ERROR;
  };
  return cb;
}();

// The gateway, its origin with the pages of the tests, and the relay the
// phone talks through (to the gateway's port 9201 or 9200).
struct GatewayRig {
  WapGateway gateway;
  OriginServer origin;
  UdpRelay relay;
  std::string small = kDeck;
  std::string big = wappeer::Pattern(51200, 11);
  std::string over = wappeer::Pattern(20000, 5);

  explicit GatewayRig(UINT16 gatewayPort) : relay(gateway.AddressHostOrder(), gatewayPort) {
    origin.AddPage("/deck.wml", "text/vnd.wap.wml", small);
    origin.AddPage("/big.bin", "application/octet-stream", big);
    origin.AddPage("/over.bin", "application/octet-stream", over);
    origin.AddPage("/hello.txt", "text/plain", "hello over the air\n");
    origin.AddEcho("/echo", "application/octet-stream");
  }
  std::string RelayAddress() const { return "127.0.0.1:" + std::to_string(relay.Port()); }
};

// The element text of a WML deck with the blanks between its tags and its
// prologue removed, so that the served deck and the one decoded from the
// gateway's compiled form compare as markup.
std::string Markup(const std::string& xml) {
  const size_t start = xml.find("<wml");
  const size_t end = xml.rfind("</wml>");
  if (start == std::string::npos || end == std::string::npos) return "(no deck) " + xml;
  std::string in = xml.substr(start, end + 6 - start);
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if ((in[i] == '\n' || in[i] == '\r' || in[i] == ' ' || in[i] == '\t') && !out.empty() &&
        out.back() == '>') {
      size_t j = i;
      while (j < in.size() && std::isspace(static_cast<unsigned char>(in[j]))) ++j;
      if (j < in.size() && in[j] == '<') {
        i = j - 1;
        continue;
      }
    }
    out.push_back(in[i]);
  }
  return out;
}

// The compiled deck decoded by the outside judge.
std::string Wbxml2Xml(const std::string& wmlc) {
  const std::string tool = hosttools::FindTool("wbxml2xml");
  if (tool.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("wbxml2xml");
    return "";
  }
  hosttools::TempDir dir("wmlc");
  const std::string in = dir.Path("deck.wmlc");
  const std::string out = dir.Path("deck.xml");
  EXPECT_TRUE(hosttools::WriteHostFile(in, std::vector<unsigned char>(wmlc.begin(), wmlc.end())));
  const hosttools::CmdResult r = hosttools::RunArgs({tool, "-o", out, in});
  EXPECT_EQ(r.status, 0) << r.out;
  const std::vector<unsigned char> xml = hosttools::ReadHostFile(out);
  return std::string(xml.begin(), xml.end());
}

// Datagrams of a PDU type on the relay, one way.
size_t CountOf(const std::vector<UdpRelay::Passed>& log, bool toGateway, int type, int tid = -1) {
  return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const auto& d) {
    return d.toGateway == toGateway && WtpPduType(d.bytes) == type &&
           (tid < 0 || (WtpTid(d.bytes) & 0x7FFF) == tid);
  }));
}

constexpr int kInvoke = 1, kResult = 2, kAck = 3, kAbort = 4, kSegResult = 6, kNack = 7;

// Connects a session through the relay; the session handle.
SessionHandle Connect(GatewayRig& rig) {
  SessionHandle h = 9;
  Capabilities* caps = WspSGetDefCapability();
  EXPECT_NE(caps, nullptr);
  EXPECT_EQ(
      WspSConnect(&h, rig.RelayAddress().c_str(), ANY_ANY_IPV4,
                  "Accept: */*\r\nAccept-Charset: utf-8", caps, &kGwUser, wapnet::kBearer, FALSE),
      WSP_RESULT_NO_ERROR);
  MemFree(caps);
  EXPECT_TRUE(WaitHeld([] { return gGw.connects == 1; })) << "no ConnectReply";
  EXPECT_EQ(sessionState[h].status, SESSION_CONNECTED);
  return h;
}

// A method through the session, its result taken and acknowledged.
GwResult Fetch(SessionHandle h, UINT8 method, const std::string& url, const std::string& body = "",
               const char* headers = nullptr) {
  const size_t before = gGw.results.size();
  TransactionId tid = 0xFFFF;
  UINT8* p = nullptr;
  if (!body.empty()) {
    p = static_cast<UINT8*>(MemAlloc(body.size()));
    std::memcpy(p, body.data(), body.size());
  }
  const WspResult r =
      WspSMethodInvoke(h, &tid, method, url.c_str(), headers, p, static_cast<UINT32>(body.size()));
  EXPECT_EQ(r, WSP_RESULT_NO_ERROR) << url;
  if (r != WSP_RESULT_NO_ERROR) {
    if (p != nullptr) MemFree(p);
    return {};
  }
  if (!WaitHeld([&] { return gGw.results.size() > before || !gGw.aborts.empty(); })) {
    ADD_FAILURE() << "no result for " << url;
    return {};
  }
  if (gGw.results.size() == before) {
    ADD_FAILURE() << url << " aborted with reason " << int(gGw.aborts.back().second);
    return {};
  }
  EXPECT_EQ(WspSMethodResultRes(h, tid, nullptr), WSP_RESULT_NO_ERROR);
  return gGw.results.back();
}

// The first Invoke to the gateway at or after index from of the relay's
// log; -1 when none came.
int InvokeFrom(const std::vector<UdpRelay::Passed>& log, size_t from) {
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].toGateway && WtpPduType(log[i].bytes) == kInvoke) return static_cast<int>(i);
  return -1;
}

// Disconnects the session (a class 0 Invoke of a Disconnect PDU), then lets
// the transactions' last waits end.
void Disconnect(SessionHandle h, UdpRelay& relay) {
  const HSocket sock = wdpSocket[sessionState[h].hWdpSocket].hClientSock;
  const size_t before = relay.Log().size();
  EXPECT_EQ(WspSDisconnect(h, REASON_USERREQ, 0, nullptr, nullptr, nullptr, 0),
            WSP_RESULT_NO_ERROR);
  EXPECT_TRUE(WaitHeld([&] { return InvokeFrom(relay.Log(), before) >= 0; })) << "no Disconnect";
  const std::vector<UdpRelay::Passed> log = relay.Log();
  const int at = InvokeFrom(log, before);
  if (at >= 0) {
    const std::string& d = log[static_cast<size_t>(at)].bytes;
    ASSERT_GT(d.size(), 4u);
    EXPECT_EQ(static_cast<UINT8>(d[3]) & 0x03, CLASSTYPE_0);
    EXPECT_EQ(static_cast<UINT8>(d[4]), WSP_PDUDISCONNECT_TYPE);
  }
  EXPECT_EQ(gGw.disconnects, (std::vector<Reason>{REASON_USERREQ}));
  EXPECT_EQ(sessionState[h].status, SESSION_NULL);
  // A moment in real time for whatever the gateway still says.
  WaitHeld([] { return false; }, 100);
  // The last acknowledgements wait the wait-timeout interval before their
  // transactions end.
  wapnet::Settle(42000);
  for (const WtpEntity& e : aWtp) EXPECT_FALSE(e.fUsed);
  SocketClose(sock);
}

TEST(WspGateway, ASessionGetsSmallAndLargePagesPostsAndDisconnects) {
  GatewayRig rig(9201);
  ASSERT_TRUE(rig.gateway.Ready()) << rig.gateway.Error();
  ASSERT_TRUE(rig.relay.Bound());
  RunWapNet([&] {
    gGw = GwUser{};
    const SessionHandle h = Connect(rig);
    ASSERT_EQ(gGw.connects, 1);
    // The gateway's encoding version (a Version-value, not text) comes up
    // with its value.
    const size_t version = gGw.connectHeaders.find("Encoding-Version: 1.");
    ASSERT_NE(version, std::string::npos) << gGw.connectHeaders;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(gGw.connectHeaders[version + 20])))
        << gGw.connectHeaders;

    // The deck, compiled by the gateway, decodes to the served markup.
    const GwResult deck = Fetch(h, METHOD_GET, rig.origin.Url("/deck.wml"));
    EXPECT_EQ(deck.status, 0x20) << "200";
    EXPECT_NE(deck.headers.find("Content-Type: application/vnd.wap.wmlc"), std::string::npos)
        << deck.headers;
    EXPECT_EQ(Markup(Wbxml2Xml(deck.body)), Markup(rig.small));

    // 51,200 octets: a Result in segments, joined byte for byte.
    const size_t segmentsBefore = CountOf(rig.relay.Log(), false, kSegResult);
    const GwResult big = Fetch(h, METHOD_GET, rig.origin.Url("/big.bin"));
    EXPECT_EQ(big.status, 0x20);
    EXPECT_EQ(big.body.size(), rig.big.size());
    EXPECT_TRUE(big.body == rig.big) << "the 50 KB page differs";
    EXPECT_NE(big.headers.find("Content-Length: 51200"), std::string::npos) << big.headers;
    EXPECT_GT(CountOf(rig.relay.Log(), false, kSegResult), segmentsBefore + 30);

    // 5,000 octets posted (an Invoke in segments) and echoed back.
    const std::string posted = wappeer::Pattern(5000, 77);
    const GwResult echo = Fetch(h, METHOD_POST, rig.origin.Url("/echo"), posted,
                                "Content-Type: application/octet-stream");
    EXPECT_EQ(echo.status, 0x20);
    EXPECT_TRUE(echo.body == posted) << "echo of " << echo.body.size() << " octets differs";
    std::vector<OriginServer::Request> requests = rig.origin.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().method, "POST");
    EXPECT_TRUE(requests.back().body == posted)
        << "the origin got " << requests.back().body.size() << " octets";
    EXPECT_GE(CountOf(rig.relay.Log(), true, 5), 3u) << "the Invoke went in segments";
    EXPECT_TRUE(gGw.aborts.empty());

    Disconnect(h, rig.relay);
    EXPECT_EQ(CountOf(rig.relay.Log(), false, kAbort), 0u) << "the gateway aborted a transaction";
  });
}

// The relay drops the phone's first Ack (of the ConnectReply): the gateway
// resends its Result, the phone acknowledges it again from its wait, and
// the gateway ends the transaction: it resends no more and aborts nothing,
// also when the session ends.
TEST(WspGateway, ALostAckIsSentAgainForTheResentResultAndTheGatewayClosesCleanly) {
  GatewayRig rig(9201);
  ASSERT_TRUE(rig.gateway.Ready()) << rig.gateway.Error();
  ASSERT_TRUE(rig.relay.Bound());
  rig.relay.SetFilter([](bool toGateway, const std::string& bytes, size_t) {
    static bool dropped = false;
    if (dropped || !toGateway || WtpPduType(bytes) != kAck) return false;
    dropped = true;
    return true;
  });
  RunWapNet([&] {
    gGw = GwUser{};
    const SessionHandle h = Connect(rig);
    ASSERT_EQ(gGw.connects, 1);
    std::vector<UdpRelay::Passed> log = rig.relay.Log();
    ASSERT_FALSE(log.empty());
    const int tid = WtpTid(log[0].bytes) & 0x7FFF;  // the Connect's
    ASSERT_TRUE(WaitHeld([&] { return CountOf(rig.relay.Log(), true, kAck, tid) >= 1; }));
    EXPECT_EQ(CountOf(rig.relay.Log(), true, kAck, tid), 1u);
    // The gateway resends the ConnectReply (RID set), and the phone
    // acknowledges it again.
    ASSERT_TRUE(WaitHeld([&] { return CountOf(rig.relay.Log(), true, kAck, tid) >= 2; }, 6000))
        << "the resent Result was not acknowledged";
    log = rig.relay.Log();
    size_t results = 0;
    for (const auto& d : log) {
      if (d.toGateway || WtpPduType(d.bytes) != kResult || (WtpTid(d.bytes) & 0x7FFF) != tid)
        continue;
      ++results;
      if (results == 2) {
        EXPECT_EQ(static_cast<UINT8>(d.bytes[0]) & 0x01, 1) << "RID";
      }
    }
    EXPECT_EQ(results, 2u);
    EXPECT_TRUE(log[std::find_if(
                        log.begin(), log.end(),
                        [&](const auto& d) { return d.toGateway && WtpPduType(d.bytes) == kAck; }) -
                    log.begin()]
                    .dropped);

    // The session goes on; the gateway resends nothing more of it.
    const GwResult hello = Fetch(h, METHOD_GET, rig.origin.Url("/hello.txt"));
    EXPECT_EQ(hello.body, "hello over the air\n");
    WaitHeld([] { return false; }, 300);  // 3 s in real time
    EXPECT_EQ(CountOf(rig.relay.Log(), false, kResult, tid), 2u);
    Disconnect(h, rig.relay);
    log = rig.relay.Log();
    EXPECT_EQ(CountOf(log, false, kAbort), 0u)
        << "the gateway kept a transaction open and aborted it";
    EXPECT_EQ(CountOf(log, false, kResult, tid), 2u);
  });
}

// The relay drops one segment of the gateway's 50 KB result: the phone asks
// for it with a Nack, the gateway sends it again, and the page is joined
// byte for byte. The list of missing packets is gone once they came, not
// held until the transaction's last wait (40 s) ends, so a session ended
// before that leaves nothing behind.
TEST(WspGateway, ALostSegmentIsAskedForWithANackAndItsListFreedOnceItCame) {
  GatewayRig rig(9201);
  ASSERT_TRUE(rig.gateway.Ready()) << rig.gateway.Error();
  ASSERT_TRUE(rig.relay.Bound());
  rig.relay.SetFilter([](bool toGateway, const std::string& bytes, size_t) {
    static int segments = 0;
    return !toGateway && WtpPduType(bytes) == kSegResult && ++segments == 3;
  });
  RunWapNet([&] {
    gGw = GwUser{};
    const SessionHandle h = Connect(rig);
    ASSERT_EQ(gGw.connects, 1);
    const GwResult big = Fetch(h, METHOD_GET, rig.origin.Url("/big.bin"));
    EXPECT_EQ(big.status, 0x20);
    EXPECT_TRUE(big.body == rig.big) << "the 50 KB page differs";
    const std::vector<UdpRelay::Passed> log = rig.relay.Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& d) { return d.dropped; }), 1);
    EXPECT_GE(CountOf(log, true, kNack), 1u) << "no Nack for the lost segment";
    for (const WtpEntity& e : aWtp) {
      EXPECT_EQ(e.pMissingPacket, nullptr);
      EXPECT_EQ(e.missingPacketNum, 0);
    }
    Disconnect(h, rig.relay);
    EXPECT_TRUE(gGw.aborts.empty());
  });
}

struct ClUser {
  std::vector<GwResult> results;
  std::vector<std::pair<UINT8, Reason>> aborts;
} gClGw;

WspResult ClGwResult(char* source, char* dest, UINT8, UINT8 tid, UINT8 status, char* headers,
                     UINT8* body, UINT32 bodyLen) {
  gClGw.results.push_back({tid, status, headers != nullptr ? headers : "",
                           std::string(reinterpret_cast<char*>(body), bodyLen)});
  for (void* p : {static_cast<void*>(source), static_cast<void*>(dest), static_cast<void*>(headers),
                  static_cast<void*>(body)})
    if (p != nullptr) MemFree(p);
  return WSP_RESULT_NO_ERROR;
}

WspResult ClGwAbort(UINT8 tid, Reason reason) {
  gClGw.aborts.emplace_back(tid, reason);
  return WSP_RESULT_NO_ERROR;
}

// Connectionless requests to the gateway's port 9200: a small page comes
// whole; a page whose reply does not fit the receive buffer ends its
// request with REASON_MRUEXCEEDED, never a result with a cut body.
TEST(WspGateway, ConnectionlessGetsAreAnsweredAndAnOversizedReplyIsRefused) {
  GatewayRig rig(9200);
  ASSERT_TRUE(rig.gateway.Ready()) << rig.gateway.Error();
  ASSERT_TRUE(rig.relay.Bound());
  RunWapNet([&] {
    gClGw = ClUser{};
    ASSERT_TRUE(WdpInit(ANY_ANY_IPV4, wapnet::kBearer));
    auto get = [&](const std::string& url) {
      UINT8 tid = 0;
      EXPECT_EQ(WspSUnitMethodInvoke(rig.RelayAddress().c_str(), "127.0.0.1:9200", ANY_ANY_IPV4,
                                     &tid, METHOD_GET, url.c_str(), "Accept: */*", nullptr, 0,
                                     ClGwResult, ClGwAbort),
                WSP_RESULT_NO_ERROR);
      EXPECT_TRUE(WaitHeld([] { return !gClGw.results.empty() || !gClGw.aborts.empty(); }));
      return tid;
    };
    const UINT8 t1 = get(rig.origin.Url("/hello.txt"));
    ASSERT_EQ(gClGw.results.size(), 1u);
    EXPECT_EQ(gClGw.results[0].tid, t1);
    EXPECT_EQ(gClGw.results[0].status, 0x20);
    EXPECT_EQ(gClGw.results[0].body, "hello over the air\n");
    EXPECT_NE(gClGw.results[0].headers.find("Content-Type: text/plain"), std::string::npos)
        << gClGw.results[0].headers;

    gClGw = ClUser{};
    const UINT8 t2 = get(rig.origin.Url("/over.bin"));
    EXPECT_TRUE(gClGw.results.empty()) << "a cut body was delivered";
    ASSERT_EQ(gClGw.aborts.size(), 1u);
    EXPECT_EQ(gClGw.aborts[0], (std::pair<UINT8, Reason>{t2, REASON_MRUEXCEEDED}));
    // The gateway did send it whole, as one datagram over the buffer.
    const auto log = rig.relay.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_GT(log.back().bytes.size(), static_cast<size_t>(NIMB_WDP_MAX_BUFFER));
    EXPECT_EQ(static_cast<UINT8>(log.back().bytes[0]), t2);
    for (const CLessTransactionState& c : cLessTransactionState) EXPECT_EQ(c.state, 0);
    WdpSockUnload(wapnet::kBearer);
  });
}

}  // namespace
