// The WTLS client's connections, handshake start, retransmission and error
// path over WDP on the loopback network against a scripted gateway: the
// ClientHello flight and its six sends, the alerts the client sends when it
// ends a connection and those it acts on or ignores, the session slots a
// new handshake takes, the release of everything a connection holds, the
// key information built from the configuration and the certificate
// manager, and the user's answer about a server's certificate awaited in a
// nested event loop while it comes as an event of the stack's task.
#include <gtest/gtest.h>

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
#include "WtlsService.h"
#include "WtlsSession.h"
#include "WtlsSupport.h"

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

        // A suite whose parameter index never comes closes no entry.
        WriteConfig("KEY_EXCHNAGE_SUITE 8\r\nMAC_ALGORITHM 2\r\n");
        ASSERT_EQ(CmWpkiInit(), 0);
        EXPECT_EQ(WtlsSecInitialize(), WTLS_RESULT_INTERNAL_ERROR);
        EXPECT_EQ(gpKeyInfo, nullptr);
        EXPECT_EQ(CmHostWpkiUsers(), 0);  // every failure cleaned up after itself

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

}  // namespace
