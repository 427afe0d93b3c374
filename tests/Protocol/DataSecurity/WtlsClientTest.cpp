// The WTLS client's connections, handshake start, retransmission and error
// path over WDP on the loopback network against a scripted gateway: the
// ClientHello flight and its six sends, the alerts the client sends when it
// ends a connection and those it acts on or ignores, the session slots a
// new handshake takes, the release of everything a connection holds, the
// key information built from the configuration and the certificate
// manager, the configuration's single-key readers, the user's answer about a server's certificate
// awaited in a nested event loop while it comes as an event of the stack's task, the pre-master
// secrets of the Diffie-Hellman and elliptic-curve exchanges against libcrypto's, and a whole
// handshake in which the client proves itself with the user certificate and key the manager
// supplies, checked and completed by the gateway with libcrypto, after which a
// HelloRequest is refused and the connection stays open.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/dh.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FileMgr.h"
#include "Harness.h"
#include "MemMgr.h"
#include "SecCertMgr.h"
#include "Socket.h"
#include "SslSocket.h"
#include "UdpPeer.h"
#include "WapNetEnv.h"
#include "WdpDef.h"
#include "WtlsClient.h"
#include "WtlsConfig.h"
#include "WtlsConnection.h"
#include "WtlsHandshake.h"
#include "WtlsKeys.h"
#include "WtlsService.h"
#include "WtlsSession.h"
#include "WtlsSupport.h"
#include "WtlsTestEnv.h"
#include "WtpDef.h"

namespace {

using wapnet::Loopback;
using wapnet::Settle;
using wapnet::WaitUntil;
using wappeer::Bytes;
using wappeer::UdpPeer;

struct Up {
  enum Kind { TERMINATE, COMMIT_CNF, COMMIT_IND } kind;
  UINT16 localPort;
};
std::vector<Up> gUp;

const tagWTLSCallbacks kRecorder = {
    [](Socket s, Socket) {
      gUp.push_back({Up::TERMINATE, s.port});
    },
    nullptr,
    [](Socket s, Socket) {
      gUp.push_back({Up::COMMIT_CNF, s.port});
    },
    [](Socket s, Socket) {
      gUp.push_back({Up::COMMIT_IND, s.port});
    },
};

int Count(Up::Kind k) {
  int n = 0;
  for (const Up& u : gUp) n += u.kind == k;
  return n;
}

constexpr UINT16 kLocal = PORT_SECURE_BROWSER;
constexpr UINT8 kAlertType = UINT8{WTLS_SEQ_NUM_PRESENT} | UINT8{WTLS_CONTENT_ALERT};
constexpr tagWTLSCipherSuite kCipher = {WTLS_BULK_RC5_CBC, WTLS_MAC_SHA};

// The alert checksum computed here from its definition: the bytes padded
// with zeros to a multiple of four, XORed four at a time.
UINT32 Checksum(const Bytes& b) {
  UINT8 s[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < b.size(); i++) s[i % 4] ^= static_cast<UINT8>(b[i]);
  return (UINT32{s[0]} << 24) | (UINT32{s[1]} << 16) | (UINT32{s[2]} << 8) | s[3];
}

// A clear alert record as a gateway sends it: type, sequence number, level,
// description and the checksum of the record it answers.
Bytes ClearAlert(UINT16 seq, UINT8 level, UINT8 desc, UINT32 checksum) {
  const UINT8 b[] = {static_cast<UINT8>(kAlertType),
                     static_cast<UINT8>(seq >> 8),
                     static_cast<UINT8>(seq),
                     level,
                     desc,
                     static_cast<UINT8>(checksum >> 24),
                     static_cast<UINT8>(checksum >> 16),
                     static_cast<UINT8>(checksum >> 8),
                     static_cast<UINT8>(checksum)};
  return Bytes(reinterpret_cast<const char*>(b), sizeof b);
}

struct Net {
  UdpPeer& peer;
  INT32 slot;
  Socket local() const { return Loopback(kLocal); }
  Socket remote() const { return Loopback(peer.Port()); }
  bool WaitFor(size_t n) {
    return WaitUntil([&] { return peer.Count() >= n; });
  }
  Bytes At(size_t i) const { return peer.Received().at(i).bytes; }
  tagWTLSConnectionState* Connection() const {
    tagWTLSConnectionState* c = nullptr;
    const Socket l = local(), r = remote();
    return WtlsFindConnection(&c, &l, &r) ? c : nullptr;
  }
  // The phone starts a handshake; the gateway has its ClientHello.
  void Start() {
    const size_t before = peer.Count();
    ASSERT_EQ(WtlsInitializeDefault(), WTLS_RESULT_NO_ERROR);
    ASSERT_EQ(WtlsSecCreate(local(), remote(), WTLS_KEYX_RSA_ANON, 0, kCipher, 0, &kRecorder, slot),
              WTLS_RESULT_NO_ERROR);
    ASSERT_TRUE(WaitFor(before + 1));
  }
  void Send(const Bytes& b) {
    const size_t before = gUp.size();
    peer.SendTo(peer.LastSender(), b);
    // The datagram has arrived when the client acted or time has passed;
    // the run is held meanwhile, so virtual time cannot run ahead of the
    // host peer's datagram on a loaded machine.
    wapnet::WaitHeld([&] { return gUp.size() > before; }, 50);
  }
};

void RunWtls(const std::function<void(Net&)>& body, std::function<void()> setUp = {}) {
  wapnet::RunWapNet(
      [&] {
        gUp.clear();
        const WdpUpperLayer ops = {nullptr, nullptr, WtlsWdpUnitdataInd};
        WdpSetUpperLayer(&ops);
        UdpPeer peer;
        ASSERT_TRUE(peer.Bound());
        Net net{peer, WdpInitEx(ANY_ANY_IPV4, wapnet::kBearer)};
        ASSERT_EQ(net.slot, 0);
        body(net);
        WtlsSecClearAll();
        WtlsFreeSharedBuffers();
        WtlsClear();
        WdpSetUpperLayer(nullptr);
        for (WdpSocket& s : wdpSocket) {
          if (s.bUsed) {
            SocketClose(s.hClientSock);
            WdpSockUnloadEx(static_cast<INT32>(&s - wdpSocket));
          }
        }
      },
      std::move(setUp));
}

TEST(WtlsClient, ClientHelloGoesOutSixTimesThenTheConnectionEnds) {
  RunWtls([](Net& net) {
    net.Start();
    const Bytes hello = net.At(0);
    // A handshake record with sequence number 0 and its length, carrying a
    // ClientHello of protocol version 1.
    ASSERT_GE(hello.size(), 6u);
    EXPECT_EQ(static_cast<UINT8>(hello[0]), UINT8{WTLS_FRAGMENT_SIZE_PRESENT} |
                                                UINT8{WTLS_SEQ_NUM_PRESENT} |
                                                UINT8{WTLS_CONTENT_HANDSHAKE});
    EXPECT_EQ(hello.substr(1, 2), Bytes("\0\0", 2));
    EXPECT_EQ((static_cast<UINT8>(hello[3]) << 8 | static_cast<UINT8>(hello[4])) + 5u,
              hello.size());
    EXPECT_EQ(static_cast<UINT8>(hello[5]), WTLS_HANDSHAKE_CLIENT_HELLO);
    ASSERT_NE(net.Connection(), nullptr);
    EXPECT_EQ(net.Connection()->currentState, WTLS_STATE_CREATING);

    // Five resends 3 s apart, each the same flight.
    for (size_t n = 2; n <= 6; n++) {
      Settle(2900);
      EXPECT_EQ(net.peer.Count(), n - 1);
      ASSERT_TRUE(net.WaitFor(n));
      EXPECT_EQ(net.At(n - 1), hello);
    }
    // The sixth expiry ends it; before keys exist no alert goes out.
    Settle(3100);
    EXPECT_EQ(net.Connection(), nullptr);
    EXPECT_EQ(Count(Up::TERMINATE), 1);
    Settle(100);
    EXPECT_EQ(net.peer.Count(), 6u);
    EXPECT_EQ(gpFirstConnection, nullptr);
    EXPECT_EQ(gpSendBuf, nullptr);
    EXPECT_EQ(gpKeyInfo, nullptr);
  });
}

// Alerts of the gateway during the handshake: one that answers no record
// of ours is ignored; a fatal one that does ends the connection.
TEST(WtlsClient, GatewayAlertsAreCheckedAgainstTheSentRecords) {
  RunWtls([](Net& net) {
    net.Start();
    const UINT32 helloSum = Checksum(net.At(0));
    net.Send(ClearAlert(0, WTLS_ALERTLVL_FATAL, WTLS_ALERTDESC_HANDSHAKE_FAILURE, helloSum ^ 1));
    Settle(50);
    ASSERT_NE(net.Connection(), nullptr);
    EXPECT_TRUE(gUp.empty());

    aSession[0].sessionIdSize = 2;  // as a ServerHello would have set it
    net.Send(ClearAlert(1, WTLS_ALERTLVL_FATAL, WTLS_ALERTDESC_HANDSHAKE_FAILURE, helloSum));
    EXPECT_EQ(net.Connection(), nullptr);
    EXPECT_EQ(Count(Up::TERMINATE), 1);
    EXPECT_EQ(gpFirstConnection, nullptr);
    // The gateway hears nothing back, and the timer is gone with it.
    Settle(7000);
    EXPECT_EQ(net.peer.Count(), 1u);
  });
}

TEST(WtlsClient, GatewayCloseNotifyIsEchoedAndEndsTheConnection) {
  RunWtls([](Net& net) {
    net.Start();
    const Bytes closeNotify = ClearAlert(
        0, WTLS_ALERTLVL_CRITICAL, WTLS_ALERTDESC_CONNECTION_CLOSE_NOTIFY, Checksum(net.At(0)));
    net.Send(closeNotify);
    ASSERT_TRUE(net.WaitFor(2));
    const Bytes echo = net.At(1);
    ASSERT_EQ(echo.size(), 9u);
    EXPECT_EQ(static_cast<UINT8>(echo[0]), kAlertType);
    EXPECT_EQ(static_cast<UINT8>(echo[3]), WTLS_ALERTLVL_CRITICAL);
    EXPECT_EQ(static_cast<UINT8>(echo[4]), WTLS_ALERTDESC_CONNECTION_CLOSE_NOTIFY);
    // It names the gateway's record it answers.
    EXPECT_EQ(echo.substr(5), ClearAlert(0, 0, 0, Checksum(closeNotify)).substr(5));
    EXPECT_EQ(net.Connection(), nullptr);
    EXPECT_EQ(Count(Up::TERMINATE), 1);
  });
}

// How the client ends or keeps a connection on its own errors and on the
// upper layer's terminate, by state: the alert on the wire, if any.
TEST(WtlsClient, ErrorsAndTerminateSendTheAlertOfTheirCode) {
  struct Case {
    const char* name;
    UINT8 state;
    WTLSResult error;  // 0: the upper layer terminates with user_canceled
    int alertLvl;      // -1: no alert
    UINT8 alertDesc;
    bool kept;
  } kCases[] = {
      {"protocol version while creating", WTLS_STATE_CREATING, WTLS_RESULT_PROTOCOL_VERSION, -1, 0,
       false},
      {"retries used up after the second flight", WTLS_STATE_COMMIT2, WTLS_RESULT_RETRY_CNT_EXCEED,
       WTLS_ALERTLVL_CRITICAL, WTLS_ALERTDESC_CONNECTION_CLOSE_NOTIFY, false},
      {"bad MAC on an open connection", WTLS_STATE_OPEN, WTLS_RESULT_BAD_RECORD_MAC,
       WTLS_ALERTLVL_WARNING, WTLS_ALERTDESC_BAD_RECORD_MAC, true},
      {"user cancel", WTLS_STATE_CREATING, 0, WTLS_ALERTLVL_CRITICAL,
       WTLS_ALERTDESC_CONNECTION_CLOSE_NOTIFY, false},
  };
  RunWtls([&](Net& net) {
    for (const Case& k : kCases) {
      SCOPED_TRACE(k.name);
      gUp.clear();
      const size_t before = net.peer.Count();
      net.Start();
      tagWTLSConnectionState* c = net.Connection();
      ASSERT_NE(c, nullptr);
      c->currentState = k.state;
      if (k.error == 0)
        WtlsSecTerminate(net.local(), net.remote(), WTLS_ALERTLVL_FATAL,
                         WTLS_ALERTDESC_USER_CANCELED);
      else
        WtlsProcessError(net.local(), net.remote(), k.error, k.state);
      Settle(200);
      if (k.alertLvl < 0) {
        EXPECT_EQ(net.peer.Count(), before + 1);
      } else {
        ASSERT_TRUE(net.WaitFor(before + 2));
        const Bytes a = net.At(before + 1);
        ASSERT_EQ(a.size(), 9u);
        EXPECT_EQ(static_cast<UINT8>(a[0]), kAlertType);
        EXPECT_EQ(static_cast<UINT8>(a[3]), k.alertLvl);
        EXPECT_EQ(static_cast<UINT8>(a[4]), k.alertDesc);
      }
      EXPECT_EQ(net.Connection() != nullptr, k.kept);
      EXPECT_EQ(Count(Up::TERMINATE), k.kept ? 0 : 1);
      if (k.kept) {
        EXPECT_EQ(net.Connection()->currentState, k.state);
      }
      WtlsSecClearAll();
      WtlsFreeSharedBuffers();
      WtlsClear();
    }
  });
}

TEST(WtlsClient, SecondCreateForTheSameAddressesConfirmsAtOnce) {
  RunWtls([](Net& net) {
    net.Start();
    tagWTLSConnectionState* c = net.Connection();
    ASSERT_NE(c, nullptr);
    c->currentState = WTLS_STATE_OPEN;
    aSession[0].currentState = WTLS_STATE_OPEN;
    EXPECT_EQ(WtlsSecCreate(net.local(), net.remote(), WTLS_KEYX_RSA_ANON, 0, kCipher, 0,
                            &kRecorder, net.slot),
              WTLS_RESULT_NO_ERROR);
    EXPECT_EQ(Count(Up::COMMIT_CNF), 1);
    Settle(200);
    EXPECT_EQ(net.peer.Count(), 1u);
    EXPECT_EQ(gpFirstConnection->pNext, nullptr);
  });
}

// The same gateway from another local port resumes an open session with an
// identifier; with both slots taken a new gateway is refused.
TEST(WtlsClient, NewHandshakesResumeOrTakeAFreeSlot) {
  RunWtls([](Net& net) {
    net.Start();
    tagWTLSConnectionState* first = net.Connection();
    ASSERT_NE(first, nullptr);
    first->currentState = WTLS_STATE_OPEN;
    aSession[0].currentState = WTLS_STATE_OPEN;
    aSession[0].sessionIdSize = 1;
    const Socket otherLocal = Loopback(PORT_SECURE_CL_BROWSER);
    ASSERT_EQ(WtlsSecCreate(otherLocal, net.remote(), WTLS_KEYX_RSA_ANON, 0, kCipher, 0, &kRecorder,
                            net.slot),
              WTLS_RESULT_NO_ERROR);
    tagWTLSConnectionState* second = first->pNext;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->iSession, 0);
    EXPECT_EQ(second->handshakeType, WTLS_HANDSHAKE_ABBREVIATED);
    EXPECT_EQ(aSession[0].cConnection, 2u);

    // Another gateway address: a full handshake on slot 1, then no slot.
    Socket gw2 = net.remote();
    gw2.address.ipv4 = 0x7F000002;
    second->currentState = WTLS_STATE_OPEN;
    ASSERT_EQ(
        WtlsSecCreate(net.local(), gw2, WTLS_KEYX_RSA_ANON, 0, kCipher, 0, &kRecorder, net.slot),
        WTLS_RESULT_NO_ERROR);
    tagWTLSConnectionState* third = second->pNext;
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->iSession, 1);
    EXPECT_EQ(third->handshakeType, WTLS_HANDSHAKE_FULL);
    third->currentState = WTLS_STATE_OPEN;
    Socket gw3 = gw2;
    gw3.address.ipv4 = 0x7F000003;
    EXPECT_EQ(
        WtlsSecCreate(net.local(), gw3, WTLS_KEYX_RSA_ANON, 0, kCipher, 0, &kRecorder, net.slot),
        WTLS_RESULT_SESSION_NOT_READY);
    EXPECT_EQ(third->pNext, nullptr);
  });
}

// Releasing connections: the slot's count falls and its last connection
// clears it whole; a fatal protected alert makes the session unresumable.
TEST(WtlsClient, ReleasingConnectionsCountsOffTheirSession) {
  RunWtls([](Net&) {
    const Socket a = Loopback(9203), b = Loopback(4000), d = Loopback(4001);
    ASSERT_EQ(WtlsInitializeDefault(), WTLS_RESULT_NO_ERROR);
    tagWTLSConnectionState* c1 = nullptr;
    tagWTLSConnectionState* c2 = nullptr;
    ASSERT_EQ(WtlsSetUpConnection(&c1, 0, &a, &b, &kRecorder, WTLS_CONNEND_CLIENT, 0), 0);
    gpFirstConnection = c1;
    ASSERT_EQ(WtlsSetUpConnection(&c2, 0, &a, &d, &kRecorder, WTLS_CONNEND_CLIENT, 0), 0);
    WtlsFillSession(0, &a, &b, WTLS_HANDSHAKE_FULL, WTLS_KEYX_RSA_ANON, &kCipher, 0);
    WtlsFillSession(0, &a, &d, WTLS_HANDSHAKE_ABBREVIATED, 0, nullptr, 0);
    aSession[0].sessionIdSize = 8;
    memset(aSession[0].sessionId, 0x5A, 8);
    memset(aSession[0].securityParam.aMasterSecret, 0xA5, WTLS_MASTER_SECRET_SIZE);
    UINT16 resumed = 9;
    const UINT8 other[8] = {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5B};
    EXPECT_FALSE(WtlsFindSessionForResume(&resumed, other));
    EXPECT_TRUE(WtlsFindSessionForResume(&resumed, aSession[0].sessionId));
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(c1->tid, -1);
    EXPECT_EQ(c1->aSlidingWindowForHS[9], WTLS_SEQ_NUM_UNUSED);

    tagWTLSConnectionState* found = nullptr;
    EXPECT_TRUE(WtlsFindConnection(&found, &a, &d));
    EXPECT_EQ(found, c2);
    // A datagram finds its connection by its local end and its sender, and
    // without one it is for nobody.
    found = nullptr;
    EXPECT_TRUE(WtlsServerInNullState(&found, a, b, nullptr, 0));
    EXPECT_EQ(found, c1);
    EXPECT_FALSE(WtlsServerInNullState(&found, b, a, nullptr, 0));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(WtlsFindConnection(nullptr, &a, &d));  // not opening or open

    WtlsFreeConnectionState(&c2, WTLS_ALERTLVL_FATAL, 1);
    EXPECT_EQ(c2, nullptr);
    EXPECT_EQ(gpFirstConnection, c1);
    EXPECT_EQ(c1->pNext, nullptr);
    EXPECT_TRUE(aSession[0].fActive);
    EXPECT_EQ(aSession[0].cConnection, 1u);
    EXPECT_EQ(aSession[0].sessionIdSize, 0);
    EXPECT_EQ(gpKeyInfo, nullptr);  // shared state goes with any connection

    WtlsFreeConnectionState(&c1, WTLS_ALERTLVL_CRITICAL, 0);
    EXPECT_EQ(gpFirstConnection, nullptr);
    const tagWTLSSessionList zero{};
    EXPECT_EQ(memcmp(&aSession[0], &zero, sizeof zero), 0);
  });
}

// A gateway's handshake record: type with sequence number and length, then
// the message (type, 2-byte length, body).
Bytes HandshakeRecord(UINT16 seq, UINT8 type, const Bytes& body) {
  const size_t n = body.size() + 3;
  Bytes r;
  for (size_t b : {size_t{0xC3}, size_t{seq} >> 8, size_t{seq} & 0xFF, n >> 8, n & 0xFF,
                   size_t{type}, body.size() >> 8, body.size() & 0xFF})
    r += static_cast<char>(b);
  return r + body;
}

// The ServerHello body: version, random, session identifier, the chosen
// entry of the client's key exchange list (from 1), bulk cipher, MAC,
// compression, sequence-number mode and key refresh.
Bytes ServerHello(UINT8 version) {
  Bytes b(1, static_cast<char>(version));
  b += Bytes(16, '\x77');
  b += Bytes("\x01\x09", 2);
  const UINT8 tail[] = {1, WTLS_BULK_RC5_CBC, WTLS_MAC_SHA, 0, 2, 3};
  return b + Bytes(reinterpret_cast<const char*>(tail), sizeof tail);
}

// Errors in the gateway's first flight end the connection without an
// alert (no keys are agreed yet): a protocol version other than 1, and a
// flight split over two datagrams, whose first lacks the rest.
TEST(WtlsClient, AFaultyFirstFlightEndsTheConnectionSilently) {
  const struct {
    const char* name;
    Bytes datagram;
  } kCases[] = {
      {"version 2", HandshakeRecord(0, WTLS_HANDSHAKE_SERVER_HELLO, ServerHello(2))},
      {"ServerHello alone", HandshakeRecord(0, WTLS_HANDSHAKE_SERVER_HELLO, ServerHello(1))},
  };
  RunWtls([&](Net& net) {
    for (const auto& k : kCases) {
      SCOPED_TRACE(k.name);
      gUp.clear();
      const size_t before = net.peer.Count();
      net.Start();
      net.Send(k.datagram);
      EXPECT_EQ(net.Connection(), nullptr);
      EXPECT_EQ(Count(Up::TERMINATE), 1);
      Settle(3500);
      EXPECT_EQ(net.peer.Count(), before + 1);
      WtlsSecClearAll();
      WtlsClear();
    }
  });
}

// Application data on a connection with the NULL cipher and SHA: the
// record carries the data in the clear with its 20-byte MAC; while the
// client's abbreviated-handshake flight waits it goes in front of the data,
// and its timer then sends nothing. Before the handshake is done the send
// ends the connection.
TEST(WtlsClient, ApplicationDataIsProtectedAndCarriesThePendingFlight) {
  RunWtls([](Net& net) {
    net.Start();
    tagWTLSConnectionState* c = net.Connection();
    ASSERT_NE(c, nullptr);
    WtlsSetBulkCipher(&aSession[0].securityParam, WtlsFindBulkCipher(WTLS_BULK_NULL));
    WtlsSetMAC(&aSession[0].securityParam, WtlsFindMAC(WTLS_MAC_SHA));
    c->currentState = WTLS_STATE_OPEN;
    auto data = [] {
      UINT8* p = static_cast<UINT8*>(MemAlloc(5));
      memcpy(p, "hello", 5);
      return p;
    };
    const UINT16 seq = c->clntWriteSeqNum;
    ASSERT_EQ(WtlsSecUnitdata(net.local(), net.remote(), data(), 5, FALSE), WTLS_RESULT_NO_ERROR);
    ASSERT_TRUE(net.WaitFor(2));
    const Bytes rec = net.At(1);
    ASSERT_EQ(rec.size(), 3u + 5u + 20u);
    EXPECT_EQ(static_cast<UINT8>(rec[0]), UINT8{WTLS_SEQ_NUM_PRESENT} |
                                              UINT8{WTLS_CIPHER_SPEC_PRESENT} |
                                              UINT8{WTLS_CONTENT_APPLICATION_DATA});
    EXPECT_EQ(static_cast<UINT8>(rec[2]), seq);
    EXPECT_EQ(rec.substr(3, 5), "hello");
    EXPECT_TRUE(c->fApplicationRcvOrSent);

    // The pending flight of an abbreviated handshake.
    c->currentState = WTLS_STATE_OPENING;
    c->fApplicationRcvOrSent = FALSE;
    ASSERT_TRUE(WtlsAllocateSharedBuffers());
    memcpy(gpSendBuf, "\x01\x02\x03\x04", 4);
    gSendBufCount = 4;
    c->prependTid = WapSetTimer(WTLS_RETRANSMIT_MS, WtlsPrependHandler);
    ASSERT_NE(c->prependTid, WAP_TIMER_ERROR);
    ASSERT_EQ(WtlsSecUnitdata(net.local(), net.remote(), data(), 5, FALSE), WTLS_RESULT_NO_ERROR);
    ASSERT_TRUE(net.WaitFor(3));
    const Bytes both = net.At(2);
    ASSERT_EQ(both.size(), 4u + 28u);
    EXPECT_EQ(both.substr(0, 4), "\x01\x02\x03\x04");
    EXPECT_EQ(both.substr(4 + 3, 5), "hello");
    EXPECT_EQ(gSendBufCount, 32u);
    Settle(3500);
    EXPECT_EQ(net.peer.Count(), 3u);

    // Not open yet: nothing goes out and the connection ends.
    c->currentState = WTLS_STATE_CREATING;
    EXPECT_EQ(WtlsSecUnitdata(net.local(), net.remote(), data(), 5, FALSE), WTLS_RESULT_NO_ERROR);
    EXPECT_EQ(net.Connection(), nullptr);
    EXPECT_EQ(Count(Up::TERMINATE), 1);
    EXPECT_EQ(WtlsSecUnitdata(net.local(), net.remote(), data(), 5, FALSE),
              WTLS_RESULT_NO_CONNECTION);
    Settle(200);
    EXPECT_EQ(net.peer.Count(), 3u);
  });
}

// A warning duplicate_finished_received while opening: the gateway has the
// client's Finished, so the pending flight is done and the connection
// opens; without a pending-flight timer to stop it is an internal error.
TEST(WtlsClient, DuplicateFinishedWarningCompletesTheOpening) {
  RunWtls([](Net& net) {
    for (bool timerRunning : {true, false}) {
      SCOPED_TRACE(timerRunning ? "pending flight" : "no pending flight");
      gUp.clear();
      const size_t before = net.peer.Count();
      net.Start();
      tagWTLSConnectionState* c = net.Connection();
      TASK_ASSERT(ASSERT_NE(c, nullptr));
      // Keys of the null cipher with SHA MACs protect the client's alert.
      WtlsSetBulkCipher(&aSession[0].securityParam, WtlsFindBulkCipher(WTLS_BULK_NULL));
      WtlsSetMAC(&aSession[0].securityParam, WtlsFindMAC(WTLS_MAC_SHA));
      c->currentState = WTLS_STATE_OPENING;
      ASSERT_TRUE(WtlsAllocateSharedBuffers());
      memcpy(gpSendBuf, "\x01\x02\x03\x04", 4);
      gSendBufCount = 4;
      if (timerRunning) c->prependTid = WapSetTimer(WTLS_RETRANSMIT_MS, WtlsPrependHandler);
      const UINT8 alert[WTLS_ALERT_SIZE] = {WTLS_ALERTLVL_WARNING,
                                            WTLS_ALERTDESC_DUPLICATE_FINISHED_RECEIVED};
      WtlsActOnAlert(alert, UINT8{WTLS_CIPHER_SPEC_PRESENT} | UINT8{WTLS_CONTENT_ALERT}, c);
      if (timerRunning) {
        EXPECT_EQ(net.Connection(), c);
        EXPECT_EQ(c->currentState, WTLS_STATE_OPEN);
        EXPECT_EQ(aSession[c->iSession].currentState, WTLS_STATE_OPEN);
        EXPECT_EQ(c->prependTid, -1);
        EXPECT_EQ(gSendBufCount, 0u);
        EXPECT_EQ(Count(Up::TERMINATE), 0);
        // The stopped timer does not send the flight later.
        Settle(3500);
        for (size_t i = before; i < net.peer.Count(); ++i)
          EXPECT_NE(net.At(i).substr(0, 4), "\x01\x02\x03\x04") << i;
      } else {
        // An internal error: a protected critical alert, and the connection
        // ends.
        ASSERT_TRUE(net.WaitFor(before + 2));
        const Bytes a = net.At(before + 1);
        ASSERT_EQ(a.size(), 3u + 6u + 20u);
        EXPECT_EQ(static_cast<UINT8>(a[0]), UINT8{WTLS_SEQ_NUM_PRESENT} |
                                                UINT8{WTLS_CIPHER_SPEC_PRESENT} |
                                                UINT8{WTLS_CONTENT_ALERT});
        EXPECT_EQ(static_cast<UINT8>(a[3]), WTLS_ALERTLVL_CRITICAL);
        EXPECT_EQ(static_cast<UINT8>(a[4]), WTLS_ALERTDESC_INTERNAL_ERROR);
        EXPECT_EQ(net.Connection(), nullptr);
        EXPECT_EQ(Count(Up::TERMINATE), 1);
      }
      WtlsSecClearAll();
      WtlsFreeSharedBuffers();
      WtlsClear();
    }
  });
}

// What the transaction layer got from the secure transport.
std::vector<Bytes> gWtpInvokes;

const WtpUpperLayer kWtpRecorder = {
    [](Socket, Socket, BOOL, UINT8* p, UINT32 n, BOOL fBuf, UINT8, TransactionId) {
      gWtpInvokes.emplace_back(reinterpret_cast<const char*>(p), n);
      if (fBuf)
        WapFreeBuffer(p, &gWAPRcvBuffersPool);
      else
        MemFree(p);
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Application data from the gateway on a connection of the transaction
// layer's secure port reaches that layer (here a class 0 Invoke with
// "push"), only the first record of a datagram. In the opening of an
// abbreviated handshake it also ends the opening: a pending flight that
// still waits is not sent afterwards, and one that its timer already sent
// alone leaves nothing to wait for, so the connection opens all the same.
TEST(WtlsClient, ApplicationDataReachesTheTransactionLayerAndEndsTheOpening) {
  enum Pending { NONE, WAITING, SENT_ALONE };
  const struct {
    const char* name;
    UINT8 state;
    Pending pending;
  } kCases[] = {
      {"open", WTLS_STATE_OPEN, NONE},
      {"opening, flight waiting", WTLS_STATE_OPENING, WAITING},
      {"opening, flight sent by its timer", WTLS_STATE_OPENING, SENT_ALONE},
  };
  // An application-data record under the null cipher and a MAC of no
  // octets: type, sequence number, length and the data.
  auto record = [](UINT16 seq, const Bytes& data) {
    const UINT8 type = UINT8{WTLS_FRAGMENT_SIZE_PRESENT} | UINT8{WTLS_SEQ_NUM_PRESENT} |
                       UINT8{WTLS_CIPHER_SPEC_PRESENT} | UINT8{WTLS_CONTENT_APPLICATION_DATA};
    Bytes r;
    for (size_t b :
         {size_t{type}, size_t{seq} >> 8, size_t{seq} & 0xFF, data.size() >> 8, data.size() & 0xFF})
      r += static_cast<char>(b);
    return r + data;
  };
  const Bytes invoke = Bytes("\x0A\x00\x05\x00", 4) + "push";
  RunWtls([&](Net& net) {
    WtpSetUpperLayer(&kWtpRecorder);
    for (const auto& k : kCases) {
      SCOPED_TRACE(k.name);
      gUp.clear();
      gWtpInvokes.clear();
      net.Start();
      tagWTLSConnectionState* c = net.Connection();
      TASK_ASSERT(ASSERT_NE(c, nullptr));
      WapKillTimer(c->tid);  // the ClientHello's retransmission
      c->tid = -1;
      WtlsSetBulkCipher(&aSession[0].securityParam, WtlsFindBulkCipher(WTLS_BULK_NULL));
      WtlsSetMAC(&aSession[0].securityParam, WtlsFindMAC(WTLS_MAC_SHA_0));
      c->currentState = k.state;
      aSession[c->iSession].currentState = k.state;
      TASK_ASSERT(ASSERT_TRUE(WtlsAllocateSharedBuffers()));
      if (k.pending != NONE) {
        memcpy(gpSendBuf, "\x01\x02\x03\x04", 4);
        gSendBufCount = 4;
        c->prependTid = WapSetTimer(WTLS_RETRANSMIT_MS, WtlsPrependHandler);
        TASK_ASSERT(ASSERT_NE(c->prependTid, WAP_TIMER_ERROR));
      }
      size_t sent = net.peer.Count();
      if (k.pending == SENT_ALONE) {
        Settle(3500);
        TASK_ASSERT(ASSERT_TRUE(net.WaitFor(sent + 1)));
        EXPECT_EQ(net.At(sent), "\x01\x02\x03\x04");
        sent = net.peer.Count();
      }
      net.peer.SendTo(net.peer.LastSender(), record(1, invoke) + record(2, invoke));
      EXPECT_TRUE(wapnet::WaitHeld([] { return !gWtpInvokes.empty() || !gUp.empty(); }));
      EXPECT_EQ(gWtpInvokes, std::vector<Bytes>{"push"});
      EXPECT_TRUE(gUp.empty());
      TASK_ASSERT(ASSERT_EQ(net.Connection(), c));
      EXPECT_EQ(c->currentState, WTLS_STATE_OPEN);
      EXPECT_EQ(aSession[c->iSession].currentState, WTLS_STATE_OPEN);
      EXPECT_EQ(c->prependTid, -1);
      if (k.pending != NONE) EXPECT_EQ(gSendBufCount, 0u);  // the flight's buffer emptied
      EXPECT_TRUE(c->fApplicationRcvOrSent);
      // Nothing more goes out: no alert, and no flight after its time.
      Settle(3500);
      EXPECT_EQ(net.peer.Count(), sent);
      WtlsSecClearAll();
      WtlsFreeSharedBuffers();
      WtlsClear();
    }
    WtpSetUpperLayer(nullptr);
  });
}

// The file manager on a RAM volume with the folder of the configuration,
// kept for the whole run.
void MountSecurityFolder() {
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
  TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
  int vol = -1;
  TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
  TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Security")));
}

void WriteFile(const char* path, const std::string& text) {
  FmRemoveFile(path);
  HFile h = FmCreateFile(path, FM_WRITE);
  ASSERT_NE(h, INVALID_HOBJ);
  EXPECT_TRUE(FmWriteFile(h, text.data(), static_cast<UINT32>(text.size())));
  EXPECT_TRUE(FmCloseFile(h));
}

void WriteConfig(const std::string& text) { WriteFile(WTLS_CONFIG_PATH, text); }

// The secure connection WSP starts: an invalid WDP slot is refused before
// anything is read or initialised; without a readable configuration the
// handshake still starts, on the built-in anonymous RSA suite.
TEST(WtlsClient, StartingASecureConnectionFallsBackToTheDefaultKeyInformation) {
  RunWtls(
      [](Net& net) {
        CmHostReset();
        EXPECT_EQ(WtlsWaeSecCreateEx(net.local(), net.remote(), &kRecorder, -1),
                  WTLS_RESULT_ILLEGAL_PARAMETER);
        EXPECT_EQ(gpKeyInfo, nullptr);
        EXPECT_EQ(CmHostWpkiUsers(), 0);

        ASSERT_EQ(WtlsWaeSecCreateEx(net.local(), net.remote(), &kRecorder, net.slot),
                  WTLS_RESULT_NO_ERROR);
        ASSERT_TRUE(net.WaitFor(1));
        EXPECT_EQ(static_cast<UINT8>(net.At(0)[5]), WTLS_HANDSHAKE_CLIENT_HELLO);
        // Initialised for the start and cleaned up again by the failed read.
        EXPECT_EQ(CmHostWpkiUsers(), 0);
        ASSERT_NE(gpKeyInfo, nullptr);
        EXPECT_EQ(gpKeyInfo->StoreToUse, 0);
        EXPECT_EQ(gpKeyInfo->keyXSuite, WTLS_KEYX_RSA_ANON);
        EXPECT_EQ(gpKeyInfo->bulkCipherAlgo, WTLS_BULK_RC5_CBC_56);
        EXPECT_EQ(gpKeyInfo->macAlgo, WTLS_MAC_SHA);
      },
      MountSecurityFolder);
}

// The key information from "/Security/wtls.conf" with the certificate
// manager's keys: the first configured entry and the preferred algorithms
// of the file; a file that configures no key exchange, a failing
// certificate manager or one not initialised leave no record.
TEST(WtlsClient, TheKeyInformationComesFromTheConfigurationAndTheCertificateManager) {
  RunWtls(
      [](Net& net) {
        CmHostReset();
        WriteConfig(
            "KEY_EXCHNAGE_SUITE 11\r\nPARAMETER_INDEX 4\r\nKEY_EXCHNAGE_SUITE 8\r\n"
            "PARAMETER_INDEX 0\r\nBULK_CIPHER_ALGORITHM 5\r\nMAC_ALGORITHM 2\r\n"
            "PRIVATEKEY_PATH /Security/client.key\r\n");
        // Not initialised: the manager refuses, and the record goes.
        EXPECT_EQ(WtlsSecInitialize(), WTLS_RESULT_INTERNAL_ERROR);
        EXPECT_EQ(gpKeyInfo, nullptr);

        ASSERT_EQ(CmWpkiInit(), 0);
        ASSERT_EQ(WtlsSecInitialize(), WTLS_RESULT_NO_ERROR);
        ASSERT_NE(gpKeyInfo, nullptr);
        EXPECT_EQ(gpKeyInfo->StoreToUse, 1);
        EXPECT_EQ(gpKeyInfo->keyXSuite, 11);
        EXPECT_EQ(gpKeyInfo->iParam, 4);
        EXPECT_EQ(gpKeyInfo->bulkCipherAlgo, 5);
        EXPECT_EQ(gpKeyInfo->macAlgo, 2);
        EXPECT_STREQ(gpKeyInfo->aPrKeyPath, "/Security/client.key");
        EXPECT_EQ(gaKeyXSuite[1], 8);
        EXPECT_EQ(gaKeyXSuite[2], WTLS_KEYX_LIST_END);
        // A second start rebuilds the same record.
        ASSERT_EQ(WtlsSecInitialize(), WTLS_RESULT_NO_ERROR);
        EXPECT_EQ(gpKeyInfo->keyXSuite, 11);

        CmHostSetWtlsKeyInfoResult(3);
        EXPECT_EQ(WtlsSecInitialize(), WTLS_RESULT_INTERNAL_ERROR);
        EXPECT_EQ(gpKeyInfo, nullptr);
        CmHostSetWtlsKeyInfoResult(0);

        EXPECT_EQ(CmHostWpkiUsers(), 0);  // every failure cleaned up after itself

        // A suite whose parameter index never comes closes no entry: the
        // handshake has nothing to offer and fails, with nothing sent,
        // rather than fall back to the anonymous default.
        WriteConfig("KEY_EXCHNAGE_SUITE 8\r\nMAC_ALGORITHM 2\r\n");
        EXPECT_EQ(WtlsWaeSecCreateEx(net.local(), net.remote(), &kRecorder, net.slot),
                  WTLS_RESULT_INTERNAL_ERROR);
        EXPECT_EQ(gaKeyXSuite[0], WTLS_KEYX_LIST_END);
        EXPECT_EQ(net.Connection(), nullptr);
        EXPECT_EQ(gpKeyInfo, nullptr);
        EXPECT_EQ(CmHostWpkiUsers(), 0);
        EXPECT_EQ(Count(Up::TERMINATE), 1);
        Settle(100);
        EXPECT_EQ(net.peer.Count(), 0u);

        // The connection WSP starts takes the file's first entry.
        WriteConfig(
            "KEY_EXCHNAGE_SUITE 7\r\nPARAMETER_INDEX 0\r\nBULK_CIPHER_ALGORITHM 3\r\n"
            "MAC_ALGORITHM 3\r\n");
        ASSERT_EQ(WtlsWaeSecCreateEx(net.local(), net.remote(), &kRecorder, net.slot),
                  WTLS_RESULT_NO_ERROR);
        ASSERT_TRUE(net.WaitFor(1));
        ASSERT_NE(gpKeyInfo, nullptr);
        EXPECT_EQ(gpKeyInfo->StoreToUse, 1);
        EXPECT_EQ(gpKeyInfo->keyXSuite, WTLS_KEYX_RSA_ANON_768);
        EXPECT_EQ(gpKeyInfo->bulkCipherAlgo, WTLS_BULK_RC5_CBC);
        EXPECT_NE(net.Connection(), nullptr);
        FmRemoveFile(WTLS_CONFIG_PATH);
        CmHostReset();
      },
      MountSecurityFolder);
}

// Public keys and certificates read from files: the key information's
// suite picks the key decoder, and a file must hold exactly one encoding.
TEST(WtlsClient, PublicKeyAndCertificateFilesAreDecodedWhole) {
  RunWtls(
      [](Net&) {
        const char* kPath = "/Security/key.bin";
        const std::string rsa = std::string("\0\3\1\0\1\0\x40", 7) + std::string(64, '\x9b');
        ASSERT_EQ(WtlsInitializeDefault(), WTLS_RESULT_NO_ERROR);
        struct Case {
          UINT8 suite;
          std::string file;
          bool ok;
        } cases[] = {
            {WTLS_KEYX_RSA, rsa, true},
            {WTLS_KEYX_RSA_ANON, rsa + "x", false},  // a byte after the key
            {WTLS_KEYX_RSA, rsa.substr(0, 40), false},
            {WTLS_KEYX_SHARED_SECRET, rsa, false},  // no key kind for the suite
        };
        for (const Case& c : cases) {
          gpKeyInfo->keyXSuite = c.suite;
          WriteFile(kPath, c.file);
          tagWTLSPublicKey* key = reinterpret_cast<tagWTLSPublicKey*>(1);
          EXPECT_EQ(WtlsReadPublicKey(&key, kPath),
                    c.ok ? WTLS_RESULT_NO_ERROR : WTLS_RESULT_INTERNAL_ERROR)
              << int(c.suite) << " " << c.file.size();
          if (!c.ok) {
            EXPECT_EQ(key, nullptr);
            continue;
          }
          ASSERT_NE(key, nullptr);
          EXPECT_EQ(key->choice, WTLS_PUBKEY_CHOICE_RSA);
          EXPECT_NE(key->pRSAKey, nullptr);
          WtlsFreePublicKey(&key);
        }
        tagWTLSPublicKey* key = nullptr;
        EXPECT_EQ(WtlsReadPublicKey(&key, "/Security/none.bin"), WTLS_RESULT_INTERNAL_ERROR);

        tagWTLSCertificate* cert = reinterpret_cast<tagWTLSCertificate*>(1);
        WriteFile(kPath, std::string("\1\2\0", 3));
        EXPECT_EQ(WtlsReadCertificate(&cert, kPath), WTLS_RESULT_INTERNAL_ERROR);
        EXPECT_EQ(cert, nullptr);
        FmRemoveFile(kPath);
        WtlsClear();
      },
      MountSecurityFolder);
}

// An anonymous WTLS certificate of subject and issuer name with a 1024-bit
// RSA key (its numbers need only their sizes here).
Bytes AnonymousCertificate(const std::string& name) {
  std::string c = {1, static_cast<char>(WTLS_SIGALGO_ANON)};
  const std::string id =
      std::string{static_cast<char>(WTLS_IDTYPE_TEXT), 0, 4, static_cast<char>(name.size())} + name;
  c += id;
  c += std::string("\x00\x00\x00\x00\xff\xff\xff\xff", 8);
  c += id;
  c += std::string{static_cast<char>(WTLS_PUBKEY_RSA), 0};
  c += std::string("\x00\x03\x01\x00\x01", 5);
  c += std::string{0, static_cast<char>(128)} + std::string(128, '\x5a');
  return c;
}

// The configured label and security-module type, and the manager's WTLS
// roots, join the key information; with roots the connection may offer the
// certificate-based key exchanges.
// The single-key readers of the certificate and security-module
// applications: the last word of their key, the n-th number of the
// authentication order, the login PIN of either file, and what each gives
// without its file or its key.
TEST(WtlsClient, TheSingleKeyReadersTakeTheirWordsFromTheirFiles) {
  RunWtls(
      [](Net&) {
        WriteFile(WTLS_CONFIG_PATH,
                  "USER_CERTIFICATE_LABEL first \"My Label\"\r\n"
                  "WIM_CERTIFICATE 12\r\n"
                  "AUTHENTICATION_ORDER 3 1 2\r\n"
                  "# WIM_LOGIN_PIN 9999\r\n"
                  "WIM_LOGIN_PIN 0000 1234\r\n");
        WriteFile(WMLS_CONFIG_PATH, "WIM_LOGIN_PIN 4321\r\n");
        char label[255] = {};
        EXPECT_EQ(WtlsGetCertManagerCertLabel(label), WTLS_RESULT_NO_ERROR);
        EXPECT_STREQ(label, "My Label");
        UINT32 type = 0;
        EXPECT_EQ(WtlsGetWimCertType(&type), WTLS_RESULT_NO_ERROR);
        EXPECT_EQ(type, 12u);
        const struct {
          int num;
          INT32 value;
        } orders[] = {{0, 3}, {1, 1}, {2, 2}, {5, 2}};  // past the end: the last one
        for (const auto& o : orders) EXPECT_EQ(WtlsGetAuthOrder(o.num), o.value) << o.num;
        const struct {
          int choice;
          const char* pin;  // NULL: none
        } pins[] = {{0, "4321"}, {1, "1234"}, {2, nullptr}};
        for (const auto& c : pins) {
          char* pin = WimGetLoginPin(c.choice);
          if (c.pin == nullptr) {
            EXPECT_EQ(pin, nullptr) << c.choice;
            continue;
          }
          ASSERT_NE(pin, nullptr) << c.choice;
          EXPECT_STREQ(pin, c.pin);
          MemFree(pin);
        }
        EXPECT_EQ(WtlsGetValueUsingStr("PRIVATEKEY_PATH", WTLS_CONFIG_PATH), nullptr);

        WriteFile(WTLS_CONFIG_PATH, "MAC_ALGORITHM 3\r\n");  // none of the keys
        EXPECT_EQ(WtlsGetAuthOrder(0), 0);
        EXPECT_EQ(WimGetLoginPin(1), nullptr);
        FmRemoveFile(WTLS_CONFIG_PATH);
        FmRemoveFile(WMLS_CONFIG_PATH);
        EXPECT_EQ(WtlsGetCertManagerCertLabel(label), WTLS_RESULT_INTERNAL_ERROR);
        EXPECT_EQ(WtlsGetWimCertType(&type), WTLS_RESULT_INTERNAL_ERROR);
        EXPECT_EQ(WtlsGetAuthOrder(0), WTLS_RESULT_INTERNAL_ERROR);
        EXPECT_EQ(WimGetLoginPin(0), nullptr);
      },
      MountSecurityFolder);
}

TEST(WtlsClient, TheManagersWtlsRootsAndTheCertificateLabelJoinTheKeyInformation) {
  RunWtls(
      [](Net& net) {
        CmHostReset();
        WriteConfig(
            "KEY_EXCHNAGE_SUITE 8\r\nPARAMETER_INDEX 0\r\nUSER_CERTIFICATE_LABEL \"my cert\"\r\n"
            "WIM_CERTIFICATE 2\r\n");
        ASSERT_EQ(CmWpkiInit(), 0);
        ASSERT_EQ(WtlsSecInitialize(), WTLS_RESULT_NO_ERROR);
        EXPECT_STREQ(gpKeyInfo->certLabel, "my cert");
        EXPECT_EQ(gpKeyInfo->WimCertType, 2u);
        EXPECT_EQ(gpKeyInfo->pCmRootCert, nullptr) << "the manager keeps no WTLS root yet";
        EXPECT_EQ(gpKeyInfo->fInfo & WTLS_KEYINFO_ROOT_CERTIFICATE_PRESENT, 0);

        const Bytes root = AnonymousCertificate("root");
        ASSERT_EQ(
            CmHostAddWtlsCertificate(CM_WTLS_CERT_ROOT, reinterpret_cast<const UINT8*>(root.data()),
                                     static_cast<UINT32>(root.size())),
            0);
        ASSERT_EQ(WtlsWaeSecCreateEx(net.local(), net.remote(), &kRecorder, net.slot),
                  WTLS_RESULT_NO_ERROR);
        ASSERT_TRUE(net.WaitFor(1));
        ASSERT_NE(gpKeyInfo, nullptr);
        EXPECT_EQ(gpKeyInfo->pCmRootCert, CmGetWtlsCertList(CM_WTLS_CERT_ROOT));
        EXPECT_NE(gpKeyInfo->fInfo & WTLS_KEYINFO_ROOT_CERTIFICATE_PRESENT, 0);
        tagWTLSConnectionState* c = net.Connection();
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->fPDU & WTLS_ROOT_CERTIFICATE_PRESENT, 0);
        WtlsSecClearAll();
        WtlsClear();
        CmWpkiClean();
        CmWpkiClean();
        FmRemoveFile(WTLS_CONFIG_PATH);
        CmHostReset();
      },
      MountSecurityFolder);
}

// The answers the user gives, posted to "ProtoInd" as the certificate
// services do once asked.
std::vector<INT32> gAnswers;
void PostAnswers(ULONG param) {
  for (const INT32 a : gAnswers) {
    WmEvent ev;
    memset(&ev, 0, sizeof ev);
    SslTlsEvent* e = reinterpret_cast<SslTlsEvent*>(&ev);
    e->type = PROTO_WTLS_EVT;
    e->hDestEventHandler = WmGetEventHandlerByName(EHN_PROTOIND);
    e->hSocket = INVALID_HOBJ;
    e->event = a;
    e->param = static_cast<UINT32>(param);
    EXPECT_TRUE(WmSendEvent(&ev));
  }
}

// The question about the server's certificate waits for the user's answer,
// which comes through the secure-socket adapter's PROTO_WTLS_EVT: the
// handshake goes on when accepted, ends with -2011 when rejected, and
// answers that neither accept nor reject keep it waiting.
TEST(WtlsClient, TheUsersAnswerAboutTheServersCertificateComesAsAnEvent) {
  RunWtls([](Net& net) {
    CmHostReset();
    CmHostSetQuestionHook(PostAnswers);
    net.Start();
    tagWTLSConnectionState* c = net.Connection();
    ASSERT_NE(c, nullptr);
    aSession[c->iSession].securityParam.keyXSuite = WTLS_KEYX_RSA;
    const Bytes gw = AnonymousCertificate("gw");
    const Bytes list = std::string{1} + gw;
    const Bytes body = std::string{0, static_cast<char>(list.size())} + list;
    const UINT8* b = reinterpret_cast<const UINT8*>(body.data());
    struct Case {
      std::vector<INT32> answers;
      WTLSResult expected;
    } cases[] = {
        {{5, CERTEVT_REJECT}, WTLS_RESULT_CERTIFICATE_UNKNOWN},
        {{1, 4, CERTEVT_ACCEPT}, WTLS_RESULT_NO_ERROR},
    };
    for (const Case& k : cases) {
      gAnswers = k.answers;
      EXPECT_EQ(WtlsDecodeCertificates(b, static_cast<UINT32>(body.size()), c), k.expected);
      EXPECT_EQ(gCertTrue, 1);
      EXPECT_EQ(k.expected == WTLS_RESULT_NO_ERROR, c->pPeerPuKey != nullptr);
    }
    EXPECT_EQ(CmHostQuestionCount(), 2);
    // Accepted once: not asked again.
    gAnswers.clear();
    EXPECT_EQ(WtlsDecodeCertificates(b, static_cast<UINT32>(body.size()), c), WTLS_RESULT_NO_ERROR);
    EXPECT_EQ(CmHostQuestionCount(), 2);
    EXPECT_EQ(net.Connection(), c);
    CmHostReset();
  });
}

// ---- Key exchanges ------------------------------------------------------------------------
WtBytes BnBytes(const BIGNUM* bn, size_t width = 0) {
  size_t n = static_cast<size_t>(BN_num_bytes(bn));
  if (width > n) n = width;
  WtBytes out(n);
  BN_bn2binpad(bn, out.data(), static_cast<int>(n));
  return out;
}

WtBytes CopyOf(const UINT8* p, size_t n) { return WtBytes(p, p + n); }

UINT8* HeapCopy(const WtBytes& b) {
  UINT8* p = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(b.size())));
  memcpy(p, b.data(), b.size());
  return p;
}

void WriteBytes(const char* path, const WtBytes& b) {
  WriteFile(path, std::string(b.begin(), b.end()));
}

// A connection in the middle of a full handshake on session 0 for the
// suite and parameter index, with its randoms set.
tagWTLSConnectionState* KeyExchangeConnection(UINT8 suite, UINT8 iParam) {
  const Socket local = Loopback(kLocal), remote = Loopback(4000);
  tagWTLSConnectionState* c = nullptr;
  EXPECT_EQ(WtlsSetUpConnection(&c, 0, &local, &remote, &kRecorder, WTLS_CONNEND_CLIENT, 0), 0);
  gpFirstConnection = c;
  WtlsFillSession(0, &local, &remote, WTLS_HANDSHAKE_FULL, suite, &kCipher, 0);
  tagWTLSSecurityParameter& sp = aSession[0].securityParam;
  sp.iParam = iParam;
  WtlsSetBulkCipher(&sp, WtlsFindBulkCipher(WTLS_BULK_RC5_CBC));
  WtlsSetMAC(&sp, WtlsFindMAC(WTLS_MAC_SHA));
  for (UINT32 i = 0; i < WTLS_RANDOM_SIZE; i++) {
    c->aClntRandom[i] = static_cast<UINT8>(0x10 + i);
    c->aSvrRandom[i] = static_cast<UINT8>(0xA0 + i);
  }
  c->currentState = WTLS_STATE_COMMIT1;
  return c;
}

// The master secret the client must reach from a shared secret.
WtBytes MasterFrom(const WtBytes& shared, const tagWTLSConnectionState* c) {
  const WtBytes seed = WtCat({CopyOf(c->aClntRandom, 16), CopyOf(c->aSvrRandom, 16)});
  UINT8* out = nullptr;
  const char label[] = "master secret";
  EXPECT_EQ(SecCrPRF(&out, 20, shared.data(), static_cast<UINT32>(shared.size()),
                     reinterpret_cast<const UINT8*>(label), sizeof label - 1, seed.data(),
                     static_cast<UINT32>(seed.size()), SEC_MAC_SHA1),
            0);
  WtBytes master(out, out + 20);
  MemFree(out);
  return master;
}

// The pre-master secret of the anonymous Diffie-Hellman and elliptic-curve
// exchanges: the client's private key (from its private-key file, or held
// by the key information when the certificate manager supplied it) with
// the server's public value, over the group or curve of the parameter
// index, here as libcrypto computes it from the server's side. The groups
// and curves are those of the WTLS numbering; an index without a group, a
// missing private-key file or a server without a key fail.
TEST(WtlsClient, DiffieHellmanAndEllipticCurveExchangesReachTheSharedSecret) {
  RunWtls(
      [](Net&) {
        const char* kKeyPath = "/Security/client.key";
        // The groups: 1 a 512-bit safe prime, 2 the 768-bit group of
        // RFC 2409; generator 2.
        for (int index : {1, 2}) {
          SecDHParameters* params = nullptr;
          ASSERT_EQ(SecCrGetDHParameters(&params, index), 0);
          BIGNUM* p = BN_bin2bn(params->pP, params->uPSize, nullptr);
          EXPECT_EQ(BN_num_bits(p), index == 1 ? 512 : 768);
          if (index == 2) {
            BIGNUM* rfc = BN_get_rfc2409_prime_768(nullptr);
            EXPECT_EQ(BN_cmp(p, rfc), 0);
            BN_free(rfc);
          }
          BIGNUM* q = BN_dup(p);
          BN_rshift1(q, q);
          EXPECT_EQ(BN_check_prime(p, nullptr, nullptr), 1);
          EXPECT_EQ(BN_check_prime(q, nullptr, nullptr), 1) << "a safe prime";
          EXPECT_EQ(params->uGSize, 1);
          EXPECT_EQ(params->pG[0], 2);
          BN_free(p);
          BN_free(q);
          WtlsFreeDHParameters(&params);
        }
        SecDHParameters* none = nullptr;
        EXPECT_NE(SecCrGetDHParameters(&none, 3), 0);

        struct Case {
          UINT8 suite, iParam, store;
          int curve;  // 0 for Diffie-Hellman
        } cases[] = {
            {WTLS_KEYX_DH_ANON, 1, 1, 0},
            {WTLS_KEYX_DH_ANON_768, 2, 0, 0},
            {WTLS_KEYX_ECDH_ANON, 7, 1, NID_wap_wsg_idm_ecid_wtls7},
            {WTLS_KEYX_ECDH_ANON_113, 1, 3, NID_wap_wsg_idm_ecid_wtls1},
            {WTLS_KEYX_ECDH_ECDSA, 9, 0, NID_wap_wsg_idm_ecid_wtls9},
        };
        for (const Case& k : cases) {
          SCOPED_TRACE(static_cast<int>(k.suite));
          ASSERT_EQ(WtlsInitializeDefault(), WTLS_RESULT_NO_ERROR);
          gpKeyInfo->StoreToUse = k.store;
          strcpy(gpKeyInfo->aPrKeyPath, kKeyPath);
          tagWTLSConnectionState* c = KeyExchangeConnection(k.suite, k.iParam);
          ASSERT_NE(c, nullptr);
          c->pPeerPuKey = static_cast<tagWTLSPublicKey*>(MemCalloc(1, sizeof(tagWTLSPublicKey)));
          WtBytes shared;
          if (k.curve == 0) {
            SecDHParameters* params = nullptr;
            ASSERT_EQ(SecCrGetDHParameters(&params, k.iParam), 0);
            DH* client = DH_new();
            DH* server = DH_new();
            for (DH* dh : {client, server}) {
              DH_set0_pqg(dh, BN_bin2bn(params->pP, params->uPSize, nullptr), nullptr,
                          BN_bin2bn(params->pG, params->uGSize, nullptr));
              ASSERT_EQ(DH_generate_key(dh), 1);
            }
            const WtBytes x = BnBytes(DH_get0_priv_key(client));
            WriteBytes(kKeyPath, WtCat({{static_cast<UINT8>(x.size())}, x}));
            const WtBytes y = BnBytes(DH_get0_pub_key(server));
            c->pPeerPuKey->choice = WTLS_PUBKEY_CHOICE_DH;
            c->pPeerPuKey->pDHKey =
                static_cast<SecDHPublicKey*>(MemCalloc(1, sizeof(SecDHPublicKey)));
            c->pPeerPuKey->pDHKey->pY = HeapCopy(y);
            c->pPeerPuKey->pDHKey->uYSize = static_cast<UINT16>(y.size());
            shared.resize(static_cast<size_t>(DH_size(server)));
            const int n = DH_compute_key(shared.data(), DH_get0_pub_key(client), server);
            ASSERT_GT(n, 0);
            shared.resize(static_cast<size_t>(n));
            DH_free(client);
            DH_free(server);
            WtlsFreeDHParameters(&params);
          } else {
            SecECParameters* params = nullptr;
            ASSERT_EQ(SecCrGetECParameters(&params, k.iParam), 0);
            EXPECT_EQ(params->nCurveNid, k.curve);
            WtlsFreeECParameters(&params);
            EC_KEY* client = EC_KEY_new_by_curve_name(k.curve);
            EC_KEY* server = EC_KEY_new_by_curve_name(k.curve);
            ASSERT_EQ(EC_KEY_generate_key(client), 1);
            ASSERT_EQ(EC_KEY_generate_key(server), 1);
            const EC_GROUP* group = EC_KEY_get0_group(server);
            const size_t field = static_cast<size_t>((EC_GROUP_get_degree(group) + 7) / 8);
            const WtBytes d = BnBytes(EC_KEY_get0_private_key(client), field);
            if (k.store == 1) {
              gpKeyInfo->pECPrKey =
                  static_cast<SecECPrivateKey*>(MemCalloc(1, sizeof(SecECPrivateKey)));
              gpKeyInfo->pECPrKey->pKey = HeapCopy(d);
              gpKeyInfo->pECPrKey->uSize = static_cast<UINT16>(d.size());
            } else {
              WriteBytes(kKeyPath, WtCat({{static_cast<UINT8>(d.size())}, d}));
            }
            WtBytes point(2 * field + 1);
            ASSERT_EQ(EC_POINT_point2oct(group, EC_KEY_get0_public_key(server),
                                         POINT_CONVERSION_UNCOMPRESSED, point.data(), point.size(),
                                         nullptr),
                      point.size());
            c->pPeerPuKey->choice = WTLS_PUBKEY_CHOICE_EC;
            c->pPeerPuKey->pECKey =
                static_cast<SecECPublicKey*>(MemCalloc(1, sizeof(SecECPublicKey)));
            c->pPeerPuKey->pECKey->pPoint = HeapCopy(point);
            c->pPeerPuKey->pECKey->uSize = static_cast<UINT16>(point.size());
            shared.resize(field);
            ASSERT_EQ(ECDH_compute_key(shared.data(), field, EC_KEY_get0_public_key(client), server,
                                       nullptr),
                      static_cast<int>(field));
            EC_KEY_free(client);
            EC_KEY_free(server);
          }
          ASSERT_EQ(WtlsComputeSecurityParams(0, TRUE, c), WTLS_RESULT_NO_ERROR);
          EXPECT_EQ(CopyOf(aSession[0].securityParam.aMasterSecret, 20), MasterFrom(shared, c));
          EXPECT_NE(c->pClntWriteEncKey, nullptr);

          // Without the server's key, or without the client's, no secret.
          WtlsFreePublicKey(&c->pPeerPuKey);
          EXPECT_EQ(WtlsComputeSecurityParams(0, TRUE, c), WTLS_RESULT_DECRYPT_ERROR);
          if (k.store != 1) {
            FmRemoveFile(kKeyPath);
            EXPECT_EQ(WtlsComputeSecurityParams(0, TRUE, c), WTLS_RESULT_INTERNAL_ERROR);
          }
          // A parameter index without a group or curve.
          aSession[0].securityParam.iParam = 2 + (k.curve != 0 ? 0 : 1);
          EXPECT_EQ(WtlsComputeSecurityParams(0, TRUE, c), WTLS_RESULT_INTERNAL_ERROR);
          WtlsFreeConnectionState(&c, WTLS_ALERTLVL_CRITICAL, 0);
          FmRemoveFile(kKeyPath);
        }
      },
      MountSecurityFolder);
}

// ---- A handshake with client authentication --------------------------------------------------
EVP_PKEY* NewRsaKey() { return EVP_RSA_gen(1024); }

WtBytes RsaNumber(const EVP_PKEY* key, const char* name, size_t width = 0) {
  BIGNUM* bn = nullptr;
  EVP_PKEY_get_bn_param(key, name, &bn);
  WtBytes out = BnBytes(bn, width);
  BN_free(bn);
  return out;
}

// A self-signed X.509 certificate of the key, as the user's.
WtBytes UserCertificate(EVP_PKEY* key) {
  X509* x = X509_new();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 7);
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const UINT8*>("phone"), -1,
                             -1, 0);
  X509_set_issuer_name(x, name);
  X509_set_pubkey(x, key);
  X509_sign(x, key, EVP_sha256());
  const int n = i2d_X509(x, nullptr);
  WtBytes der(static_cast<size_t>(n));
  UINT8* p = der.data();
  i2d_X509(x, &p);
  X509_free(x);
  return der;
}

// An anonymous WTLS certificate "gw" issued by "ca" carrying the RSA key.
Bytes GatewayCertificate(const EVP_PKEY* key) {
  const WtBytes e = RsaNumber(key, OSSL_PKEY_PARAM_RSA_E);
  const WtBytes n = RsaNumber(key, OSSL_PKEY_PARAM_RSA_N, 128);
  const WtBytes cert = WtCat({{1, WTLS_SIGALGO_ANON, WTLS_IDTYPE_TEXT, 0, 4, 2, 'c', 'a'},
                              {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
                              {WTLS_IDTYPE_TEXT, 0, 4, 2, 'g', 'w', WTLS_PUBKEY_RSA, 0},
                              WtNumber2(e),
                              WtNumber2(n)});
  return Bytes(cert.begin(), cert.end());
}

WtBytes ToWt(const Bytes& b) { return WtBytes(b.begin(), b.end()); }

// The records of a datagram: each record's type and fragment.
struct Record {
  UINT8 type;
  WtBytes fragment;
};
std::vector<Record> Records(const Bytes& datagram) {
  const WtBytes d = ToWt(datagram);
  std::vector<Record> out;
  size_t i = 0;
  while (i < d.size()) {
    const UINT8 type = d[i];
    size_t at = i + 3;  // type and sequence number
    size_t n = d.size() - at;
    if (type & WTLS_FRAGMENT_SIZE_PRESENT) {
      n = WtlsNtoHCtoS(&d[at]);
      at += 2;
    }
    out.push_back(
        {type, WtBytes(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at + n))});
    i = at + n;
  }
  return out;
}

WtBytes Sha1(const WtBytes& b) {
  WtBytes out(SHA_DIGEST_LENGTH);
  SHA1(b.data(), b.size(), out.data());
  return out;
}

WtBytes Prf(const WtBytes& secret, const char* label, const WtBytes& seed, UINT32 n) {
  UINT8* out = nullptr;
  EXPECT_EQ(SecCrPRF(&out, n, secret.data(), static_cast<UINT32>(secret.size()),
                     reinterpret_cast<const UINT8*>(label), static_cast<UINT32>(strlen(label)),
                     seed.data(), static_cast<UINT32>(seed.size()), SEC_MAC_SHA1),
            0);
  WtBytes r(out, out + n);
  MemFree(out);
  return r;
}

// The gateway asks for a certificate naming the trusted authority "ca";
// the client answers with the X.509 user certificate the certificate
// manager holds under the configured label, encrypts its secret for the
// gateway's key and signs the handshake with the user's private key, whose
// authentication identifier the key information carries. The gateway
// checks the signature and the client's Finished with libcrypto and ends
// the handshake with its own, which the client takes and commits; a
// HelloRequest on the open connection is then refused with a warning.
TEST(WtlsClient, TheClientProvesItselfWithTheManagersUserCertificate) {
  RunWtls(
      [](Net& net) {
        CmHostReset();
        EVP_PKEY* userKey = NewRsaKey();
        EVP_PKEY* gwKey = NewRsaKey();
        const WtBytes userCert = UserCertificate(userKey);
        UINT8* keyDer = nullptr;
        const int keyLen = i2d_PrivateKey(userKey, &keyDer);
        const WtBytes authId = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
        ASSERT_EQ(
            CmHostAddWtlsUserCert("phone", userCert.data(), static_cast<UINT32>(userCert.size()),
                                  keyDer, static_cast<UINT32>(keyLen), authId.data(),
                                  static_cast<UINT32>(authId.size())),
            0);
        OPENSSL_free(keyDer);
        for (auto [kind, name] :
             {std::pair{CM_WTLS_CERT_ROOT, "root"}, {CM_WTLS_CERT_TRUST, "ca"}}) {
          const Bytes b = AnonymousCertificate(name);
          ASSERT_EQ(CmHostAddWtlsCertificate(kind, reinterpret_cast<const UINT8*>(b.data()),
                                             static_cast<UINT32>(b.size())),
                    0);
        }
        CmHostSetQuestionHook(PostAnswers);
        gAnswers = {CERTEVT_ACCEPT};
        WriteConfig(
            "KEY_EXCHNAGE_SUITE 8\r\nPARAMETER_INDEX 0\r\nSELF_CERTIFICATE_PATH x\r\n"
            "BULK_CIPHER_ALGORITHM 0\r\nMAC_ALGORITHM 3\r\nUSER_CERTIFICATE_LABEL phone\r\n");

        ASSERT_EQ(WtlsWaeSecCreateEx(net.local(), net.remote(), &kRecorder, net.slot),
                  WTLS_RESULT_NO_ERROR);
        ASSERT_TRUE(net.WaitFor(1));
        // The key information holds the manager's user certificate, its keys
        // and the private key's authentication identifier.
        ASSERT_NE(gpKeyInfo, nullptr);
        const UINT16 self =
            WTLS_KEYINFO_SELF_CERTIFICATE_PRESENT | WTLS_KEYINFO_SELF_PUBLICKEY_PRESENT;
        EXPECT_EQ(gpKeyInfo->fInfo & self, self);
        ASSERT_NE(gpKeyInfo->pPrKeyAuthId, nullptr);
        EXPECT_EQ(CopyOf(gpKeyInfo->pPrKeyAuthId->Id, gpKeyInfo->pPrKeyAuthId->keyLen), authId);
        ASSERT_NE(gpKeyInfo->pSelfCert, nullptr);
        EXPECT_EQ(gpKeyInfo->pSelfCert->certFormat, WTLS_CERTFORMAT_X509);
        ASSERT_NE(gpKeyInfo->pRSAPrKey, nullptr);
        EXPECT_EQ(CopyOf(gpKeyInfo->pRSAPrKey->pModulus, gpKeyInfo->pRSAPrKey->uModulusSize),
                  RsaNumber(userKey, OSSL_PKEY_PARAM_RSA_N));

        const std::vector<Record> hello = Records(net.At(0));
        ASSERT_EQ(hello.size(), 1u);
        const WtBytes helloMsg = hello[0].fragment;
        const WtBytes clientRandom(helloMsg.begin() + 4, helloMsg.begin() + 20);
        // The configured entry carries the user's X.509 subject.
        ASSERT_GT(helloMsg.size(), 28u);
        EXPECT_EQ(helloMsg[20], 0);  // no session identifier
        EXPECT_EQ(helloMsg[23], WTLS_KEYX_RSA);
        EXPECT_EQ(helloMsg[25], WTLS_IDTYPE_X509_NAME);

        // The gateway's first flight: ServerHello (entry 1, no encryption,
        // SHA, key refresh 3), its certificate, the request naming "ca",
        // ServerHelloDone.
        const WtBytes serverRandom(16, 0x77);
        const WtBytes serverHello =
            WtCat({{1}, serverRandom, {1, 0x42, 1, WTLS_BULK_NULL, WTLS_MAC_SHA, 0, 2, 3}});
        const WtBytes gwCert = ToWt(GatewayCertificate(gwKey));
        const WtBytes certList = WtCat({{WTLS_CERTFORMAT_WTLS}, gwCert});
        const WtBytes certBody = WtNumber2(certList);
        const WtBytes requested = {8, 0, WTLS_IDTYPE_TEXT, 0, 4, 2, 'c', 'a'};
        const WtBytes requestBody = WtNumber2(requested);
        struct Msg {
          UINT8 type;
          WtBytes body;
        } flight[] = {{WTLS_HANDSHAKE_SERVER_HELLO, serverHello},
                      {WTLS_HANDSHAKE_CERTIFICATE, certBody},
                      {WTLS_HANDSHAKE_CERTIFICATE_REQUEST, requestBody},
                      {WTLS_HANDSHAKE_SERVER_HELLO_DONE, {}}};
        WtBytes transcript = helloMsg;
        Bytes datagram;
        UINT16 seq = 0;
        for (const Msg& m : flight) {
          datagram += HandshakeRecord(seq++, m.type, Bytes(m.body.begin(), m.body.end()));
          transcript = WtCat({transcript, {m.type}, WtNumber2(m.body)});
        }
        net.peer.SendTo(net.peer.LastSender(), datagram);
        ASSERT_TRUE(net.WaitFor(2));
        EXPECT_EQ(CmHostQuestionCount(), 1);

        // The client's flight: Certificate, ClientKeyExchange,
        // CertificateVerify, ChangeCipherSpec, Finished.
        const std::vector<Record> second = Records(net.At(1));
        ASSERT_EQ(second.size(), 5u);
        const WtBytes& certMsg = second[0].fragment;
        ASSERT_EQ(certMsg[0], WTLS_HANDSHAKE_CERTIFICATE);
        EXPECT_EQ(certMsg[5], WTLS_CERTFORMAT_X509);
        EXPECT_EQ(WtBytes(certMsg.begin() + 6, certMsg.end()), userCert);
        const WtBytes& keyxMsg = second[1].fragment;
        ASSERT_EQ(keyxMsg[0], WTLS_HANDSHAKE_CLIENT_KEY_EXCHANGE);
        const WtBytes encrypted(keyxMsg.begin() + 5, keyxMsg.end());
        ASSERT_EQ(WtlsNtoHCtoS(&keyxMsg[3]), encrypted.size());
        transcript = WtCat({transcript, certMsg, keyxMsg});
        const WtBytes& verifyMsg = second[2].fragment;
        ASSERT_EQ(verifyMsg[0], WTLS_HANDSHAKE_CERTIFICATE_VERIFY);
        const WtBytes signature(verifyMsg.begin() + 5, verifyMsg.end());

        // The signature is the user key's over the digest of the handshake.
        const WtBytes digest = Sha1(transcript);
        EVP_PKEY_CTX* vctx = EVP_PKEY_CTX_new(userKey, nullptr);
        ASSERT_EQ(EVP_PKEY_verify_init(vctx), 1);
        EVP_PKEY_CTX_set_rsa_padding(vctx, RSA_PKCS1_PADDING);
        EXPECT_EQ(
            EVP_PKEY_verify(vctx, signature.data(), signature.size(), digest.data(), digest.size()),
            1);
        EVP_PKEY_CTX_free(vctx);
        transcript = WtCat({transcript, verifyMsg});

        // The gateway takes the secret and checks the client's Finished.
        EVP_PKEY_CTX* dctx = EVP_PKEY_CTX_new(gwKey, nullptr);
        ASSERT_EQ(EVP_PKEY_decrypt_init(dctx), 1);
        EVP_PKEY_CTX_set_rsa_padding(dctx, RSA_PKCS1_PADDING);
        WtBytes secret(256);
        size_t secretLen = secret.size();
        ASSERT_EQ(
            EVP_PKEY_decrypt(dctx, secret.data(), &secretLen, encrypted.data(), encrypted.size()),
            1);
        EVP_PKEY_CTX_free(dctx);
        secret.resize(secretLen);
        ASSERT_EQ(secret.size(), 20u);
        EXPECT_EQ(secret[0], 1);
        const WtBytes preMaster = WtCat({secret, WtNumber2(RsaNumber(gwKey, OSSL_PKEY_PARAM_RSA_E)),
                                         WtNumber2(RsaNumber(gwKey, OSSL_PKEY_PARAM_RSA_N, 128))});
        const WtBytes master =
            Prf(preMaster, "master secret", WtCat({clientRandom, serverRandom}), 20);
        EXPECT_EQ(second[3].fragment, WtBytes{1});
        const Record& finished = second[4];
        EXPECT_TRUE(finished.type & WTLS_CIPHER_SPEC_PRESENT);
        ASSERT_EQ(finished.fragment.size(), 15u + 20u);  // no encryption: message and MAC
        const WtBytes clientFinished(finished.fragment.begin(), finished.fragment.begin() + 15);
        EXPECT_EQ(WtBytes(clientFinished.begin() + 3, clientFinished.end()),
                  Prf(master, "client finished", Sha1(transcript), 12));

        // The gateway's ChangeCipherSpec and Finished under its MAC key of
        // block 0.
        const WtBytes serverMac =
            Prf(master, "server expansion", WtCat({{0, 0}, serverRandom, clientRandom}), 20);
        const WtBytes verify =
            Prf(master, "server finished", Sha1(WtCat({transcript, clientFinished})), 12);
        const WtBytes serverFinished = WtCat({{WTLS_HANDSHAKE_FINISHED, 0, 12}, verify});
        const UINT8 finType = UINT8{WTLS_FRAGMENT_SIZE_PRESENT} | UINT8{WTLS_SEQ_NUM_PRESENT} |
                              UINT8{WTLS_CIPHER_SPEC_PRESENT} | UINT8{WTLS_CONTENT_HANDSHAKE};
        const WtBytes macInput = WtCat({{0, 0, finType}, WtNumber2(serverFinished)});
        UINT8 mac[SHA_DIGEST_LENGTH];
        unsigned int macLen = 0;
        HMAC(EVP_sha1(), serverMac.data(), static_cast<int>(serverMac.size()), macInput.data(),
             macInput.size(), mac, &macLen);
        const WtBytes protectedFinished = WtCat({serverFinished, CopyOf(mac, macLen)});
        const UINT8 ccsType = UINT8{WTLS_FRAGMENT_SIZE_PRESENT} | UINT8{WTLS_SEQ_NUM_PRESENT} |
                              UINT8{WTLS_CONTENT_CHANGE_CIPHER_SPEC};
        const WtBytes close = WtCat({{ccsType, 0, static_cast<UINT8>(seq), 0, 1, 1},
                                     {finType, 0, 0},
                                     WtNumber2(protectedFinished)});
        net.Send(Bytes(close.begin(), close.end()));
        EXPECT_EQ(Count(Up::COMMIT_CNF), 1);
        ASSERT_NE(net.Connection(), nullptr);
        EXPECT_EQ(net.Connection()->currentState, WTLS_STATE_OPEN);
        EXPECT_EQ(Count(Up::TERMINATE), 0);

        // A HelloRequest on the open connection, under the same MAC key: it
        // is refused with a warning no_renegotiation and the connection
        // stays open.
        const WtBytes helloRequest = {WTLS_HANDSHAKE_HELLO_REQUEST, 0, 0};
        const WtBytes helloMacInput = WtCat({{0, 1, finType}, WtNumber2(helloRequest)});
        HMAC(EVP_sha1(), serverMac.data(), static_cast<int>(serverMac.size()), helloMacInput.data(),
             helloMacInput.size(), mac, &macLen);
        const WtBytes helloRecord =
            WtCat({{finType, 0, 1}, WtNumber2(WtCat({helloRequest, CopyOf(mac, macLen)}))});
        const size_t before = net.peer.Count();
        net.Send(Bytes(helloRecord.begin(), helloRecord.end()));
        ASSERT_TRUE(net.WaitFor(before + 1));
        const Bytes refusal = net.At(before);
        // Type, sequence number, then the alert's level and description.
        ASSERT_GE(refusal.size(), 5u);
        EXPECT_EQ(static_cast<UINT8>(refusal[0]) & WTLS_CONTENT_TYPE_MASK, WTLS_CONTENT_ALERT);
        EXPECT_EQ(static_cast<UINT8>(refusal[3]), WTLS_ALERTLVL_WARNING);
        EXPECT_EQ(static_cast<UINT8>(refusal[4]), WTLS_ALERTDESC_NO_RENEGOTIATION);
        ASSERT_NE(net.Connection(), nullptr);
        EXPECT_EQ(net.Connection()->currentState, WTLS_STATE_OPEN);
        EXPECT_EQ(Count(Up::TERMINATE), 0);

        EVP_PKEY_free(userKey);
        EVP_PKEY_free(gwKey);
        WtlsSecClearAll();
        WtlsClear();
        FmRemoveFile(WTLS_CONFIG_PATH);
        CmHostReset();
      },
      MountSecurityFolder);
}

}  // namespace
