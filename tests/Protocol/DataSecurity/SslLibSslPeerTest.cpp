// The SSL client against libssl as an in-process TLS 1.0 server over memory
// buffers: full and abbreviated handshakes, application data both ways and
// the close notify, judged by the server's own verdicts.
#include "OemSslSocket.h"
#include "SslTestEnv.h"

using namespace ssltest;

namespace {

struct PeerCerts {
  Cert ca = MakeCert("Test Root", 2048, nullptr);
  Cert server = MakeCert("server.test", 2048, &ca);
  ~PeerCerts() {
    FreeCert(&server);
    FreeCert(&ca);
  }
};

// Trusts ca, connects to peer and drives the handshake until the user is
// asked about the server's certificate with error; the connection, or null
// when the handshake did not get that far.
SSLConnectionState* AskedAbout(const Cert& ca, LibSslPeer* peer, UINT32 error) {
  CmHostAddTrustedRoot(ca.der.data(), static_cast<UINT32>(ca.der.size()));
  RegisterClient(0, 1);
  SSLConnectionState* c = Connect(VER_TLSv1);
  if (c == nullptr || Drive(c, peer) != SSL_ERROR_NO_ERROR) return nullptr;
  EXPECT_EQ(gSeen.verifyErrors, std::vector<UINT32>{error});
  EXPECT_FALSE(peer->HandshakeDone());
  return c;
}

TEST(SslLibSslPeer, FullHandshakeThenDataBothWaysAndCloseNotify) {
  PeerCerts certs;
  RunSsl([&] {
    CmHostAddTrustedRoot(certs.ca.der.data(), static_cast<UINT32>(certs.ca.der.size()));
    RegisterClient(0, 1);
    LibSslPeer peer(certs.server);
    SSLConnectionState* c = Connect(VER_TLSv1);
    TASK_ASSERT(ASSERT_NE(c, nullptr));
    TASK_ASSERT(ASSERT_EQ(Drive(c, &peer), SSL_ERROR_NO_ERROR));
    EXPECT_TRUE(peer.HandshakeDone());
    EXPECT_EQ(c->connectionState, 0x6500);  // application data, both key sets, committed
    EXPECT_EQ(c->cipherSuiteId, 0x002F);
    EXPECT_EQ(c->certStatus, SSL_CERT_STATUS_SUCCESS);
    EXPECT_EQ(gSeen.commits, 1);
    EXPECT_EQ(c->handshakeType, SSL_FULL_HANDSHAKE_TYPE);

    // Two records of the client's, one read by the server.
    Wire wire = SendAppData(c, "GET / HTTP/1.0\r\n");
    Wire second = SendAppData(c, "\r\n");
    wire.insert(wire.end(), second.begin(), second.end());
    peer.Feed(wire);
    EXPECT_EQ(peer.Read(), "GET / HTTP/1.0\r\n\r\n");

    // The server's answer arrives as two records in one read.
    Wire answer = peer.Write("HTTP/1.0 200 OK\r\n");
    Wire more = peer.Write(std::string(3000, 'x'));
    answer.insert(answer.end(), more.begin(), more.end());
    TASK_ASSERT(ASSERT_EQ(Receive(c, answer), SSL_ERROR_NO_ERROR));
    EXPECT_EQ(std::string(gSeen.appData.begin(), gSeen.appData.end()),
              "HTTP/1.0 200 OK\r\n" + std::string(3000, 'x'));
    EXPECT_EQ(c->uRecvAppDataLen, 17u + 3000u);

    // A local close notify reaches the server as such and closes the socket.
    c->alertLocation = SSL_LOCAL_ALERT;
    EXPECT_EQ(SslProcessAlert(SSL_ERROR_CLOSE_NOTIFY, c), 0);
    peer.Feed(TakeSent());
    EXPECT_TRUE(peer.GotCloseNotify());
    EXPECT_EQ(gSeen.closed, std::vector<HSocket>{1});
    EXPECT_FALSE(SslFindConnection(nullptr, 1));
  });
}

TEST(SslLibSslPeer, SecondConnectionToTheSameServerResumesItsSession) {
  PeerCerts certs;
  RunSsl([&] {
    CmHostAddTrustedRoot(certs.ca.der.data(), static_cast<UINT32>(certs.ca.der.size()));
    RegisterClient(0, 1);
    LibSslPeer first(certs.server);
    SSLConnectionState* c = Connect(VER_TLSv1);
    TASK_ASSERT(ASSERT_EQ(Drive(c, &first), SSL_ERROR_NO_ERROR));
    UINT8 sid[32];
    memcpy(sid, c->pSession->aSessId, 32);
    UINT8 sidLen = c->pSession->sessIdSize;
    EXPECT_GT(sidLen, 0);
    EXPECT_TRUE(SslCloseConnectionImmediate(1, 0));

    // The same address and port: the ClientHello offers the cached id and
    // the server takes it.
    RegisterClient(0, 1);
    LibSslPeer second(certs.server, first.Ctx());
    c = Connect(VER_TLSv1);
    TASK_ASSERT(ASSERT_NE(c, nullptr));
    EXPECT_EQ(c->handshakeType, SSL_ABBRIVIATED_HANDSHAKE_TYPE);
    TASK_ASSERT(ASSERT_EQ(Drive(c, &second), SSL_ERROR_NO_ERROR));
    EXPECT_TRUE(second.SessionReused());
    EXPECT_EQ(c->handshakeType, SSL_ABBRIVIATED_HANDSHAKE_TYPE);
    EXPECT_EQ(c->pSession->sessIdSize, sidLen);
    EXPECT_EQ(memcmp(c->pSession->aSessId, sid, sidLen), 0);
    second.Feed(SendAppData(c, "again"));
    EXPECT_EQ(second.Read(), "again");
    EXPECT_TRUE(SslCloseConnectionImmediate(1, 0));

    // Another host name behind the same address and port does not resume
    // the session whose certificate named this one: its own certificate
    // is checked (and names another host).
    gSeen.verifyErrors.clear();
    RegisterClient(0, 1);
    LibSslPeer other(certs.server, first.Ctx());
    c = Connect(VER_TLSv1, 0xFFFF, 0, 443, "other.test");
    TASK_ASSERT(ASSERT_NE(c, nullptr));
    EXPECT_EQ(c->handshakeType, SSL_FULL_HANDSHAKE_TYPE);
    TASK_ASSERT(ASSERT_EQ(Drive(c, &other), SSL_ERROR_NO_ERROR));
    EXPECT_FALSE(other.SessionReused());
    EXPECT_EQ(gSeen.verifyErrors, std::vector<UINT32>{SSL_ERROR_CERTIFICATE_UNKNOWN});
    EXPECT_EQ(c->certStatus, SSL_CERT_STATUS_UNKNOWN);
    EXPECT_TRUE(SslCloseConnectionImmediate(1, 0));
    gSeen.verifyErrors.clear();

    // Another port of the same address starts afresh.
    RegisterClient(0, 1);
    LibSslPeer third(certs.server, first.Ctx());
    c = Connect(VER_TLSv1, 0xFFFF, 0, 8443);
    TASK_ASSERT(ASSERT_NE(c, nullptr));
    EXPECT_EQ(c->handshakeType, SSL_FULL_HANDSHAKE_TYPE);
    TASK_ASSERT(ASSERT_EQ(Drive(c, &third), SSL_ERROR_NO_ERROR));
    EXPECT_FALSE(third.SessionReused());
  });
}

TEST(SslLibSslPeer, UntrustedServerWaitsForTheUserAndGoesOnWhenAccepted) {
  PeerCerts certs;
  RunSsl([&] {
    RegisterClient(0, 1);
    LibSslPeer peer(certs.server);
    SSLConnectionState* c = Connect(VER_TLSv1);
    // No trusted root: the user is asked with unknown CA and the client
    // holds its flight.
    TASK_ASSERT(ASSERT_EQ(Drive(c, &peer), SSL_ERROR_NO_ERROR));
    EXPECT_EQ(gSeen.verifyErrors, std::vector<UINT32>{SSL_ERROR_UNKNOWN_CA});
    EXPECT_EQ(c->certStatus, SSL_CERT_STATUS_UNKNOWN);
    EXPECT_TRUE(c->bCertActiveTimer);
    EXPECT_FALSE(peer.HandshakeDone());
    // The user accepts: the thumbprint is kept and the flight goes out.
    c->certStatus = SSL_CERT_STATUS_SUCCESS;
    CmCertStoreThumbPrint(c->pSession->pPeerCert->u.pCm, CM_APP_SSL, "server.test");
    SslCallbackMgr(SSL_CB_TYPE_VERIFY_CERT, nullptr, 0, SSL_ERROR_NO_ERROR, c);
    TASK_ASSERT(ASSERT_EQ(Drive(c, &peer), SSL_ERROR_NO_ERROR));
    EXPECT_TRUE(peer.HandshakeDone());
    EXPECT_TRUE(SslCloseConnectionImmediate(1, 0));

    // Next time (another port, so no resumption) the accepted certificate
    // passes without a question.
    RegisterClient(0, 1);
    LibSslPeer again(certs.server);
    c = Connect(VER_TLSv1, 0xFFFF, 0, 444);
    TASK_ASSERT(ASSERT_EQ(Drive(c, &again), SSL_ERROR_NO_ERROR));
    EXPECT_TRUE(again.HandshakeDone());
    EXPECT_EQ(gSeen.verifyErrors.size(), 1u);
  });
}

// The owner's answer reaches the client as PROTO_SSL_CERT_EVT through the
// adapter: a refusal ends the handshake with a fatal bad-certificate alert; an
// acceptance keeps the thumbprint for the host and lets the flight go.
TEST(SslLibSslPeer, TheOwnersCertificateAnswerThroughTheAdapter) {
  PeerCerts certs;
  RunSsl([&] {
    for (bool accept : {false, true}) {
      SCOPED_TRACE(accept ? "accepted" : "refused");
      RegisterClient(0, 1);
      LibSslPeer peer(certs.server);
      SSLConnectionState* c = Connect(VER_TLSv1, 0xFFFF, 0, accept ? 443 : 444);
      TASK_ASSERT(ASSERT_EQ(Drive(c, &peer), SSL_ERROR_NO_ERROR));
      TASK_ASSERT(ASSERT_EQ(c->certStatus, SSL_CERT_STATUS_UNKNOWN));
      TakeSent();
      WmEvent ev;
      memset(&ev, 0, sizeof ev);
      SslTlsEvent* e = reinterpret_cast<SslTlsEvent*>(&ev);
      e->type = PROTO_SSL_CERT_EVT;
      e->hSocket = 1;
      e->event = accept ? SSL_CERT_EVT_ACCEPT : SSL_CERT_EVT_REJECT;
      EXPECT_TRUE(SslSocketEvent(nullptr, &ev));
      if (accept) {
        EXPECT_EQ(c->certStatus, SSL_CERT_STATUS_SUCCESS);
        TASK_ASSERT(ASSERT_EQ(Drive(c, &peer), SSL_ERROR_NO_ERROR));
        EXPECT_TRUE(peer.HandshakeDone());
        EXPECT_EQ(CmCheckCertAcceptedByUser(c->pSession->pPeerCert->u.pCm, "server.test"), 0);
        EXPECT_TRUE(SslCloseConnectionImmediate(1, 0));
      } else {
        // A plaintext fatal alert, bad certificate, and no connection left.
        EXPECT_EQ(TakeSent(), (Wire{21, 3, 1, 0, 2, 2, 42}));
        EXPECT_FALSE(peer.HandshakeDone());
        EXPECT_FALSE(SslFindConnection(nullptr, 1));
      }
    }
  });
}

// An expired server certificate is asked about with certificate_expired;
// once the user accepted it for the host, the next connection takes it
// without asking.
TEST(SslLibSslPeer, AnExpiredCertificateTheUserAcceptedBeforeIsTakenWithoutAsking) {
  Cert ca = MakeCert("Test Root", 2048, nullptr);
  Cert server = MakeCert("server.test", 2048, &ca, -2 * 86400L, -86400L);
  RunSsl([&] {
    LibSslPeer peer(server);
    SSLConnectionState* c = AskedAbout(ca, &peer, SSL_ERROR_CERTIFICATE_EXPIRED);
    TASK_ASSERT(ASSERT_NE(c, nullptr));
    EXPECT_EQ(c->certStatus, SSL_CERT_STATUS_UNKNOWN);
    CmCertStoreThumbPrint(c->pSession->pPeerCert->u.pCm, CM_APP_SSL, "server.test");
    EXPECT_TRUE(SslCloseConnectionImmediate(1, 0));

    gSeen.verifyErrors.clear();
    RegisterClient(0, 1);
    LibSslPeer again(server);
    c = Connect(VER_TLSv1, 0xFFFF, 0, 444);
    TASK_ASSERT(ASSERT_EQ(Drive(c, &again), SSL_ERROR_NO_ERROR));
    EXPECT_TRUE(again.HandshakeDone());
    EXPECT_EQ(c->certStatus, SSL_CERT_STATUS_SUCCESS);
    EXPECT_TRUE(gSeen.verifyErrors.empty());
  });
  FreeCert(&server);
  FreeCert(&ca);
}

// A server key below the settings' minimum is a verdict like an unknown
// issuer (the user is asked); the minimum can be set back for a gateway
// that needs it.
TEST(SslLibSslPeer, AShortServerKeyIsAskedAboutUnlessTheSettingsAllowIt) {
  Cert ca = MakeCert("Test Root", 2048, nullptr);
  Cert server = MakeCert("server.test", 1024, &ca);
  RunSsl([&] {
    LibSslPeer peer(server);
    TASK_ASSERT(ASSERT_NE(AskedAbout(ca, &peer, SSL_ERROR_INSUFFICIENT_SECURITY), nullptr));
    EXPECT_TRUE(SslCloseConnectionImmediate(1, 0));

    SslSecurityPolicy gateway = SSL_DEFAULT_SECURITY_POLICY;
    gateway.uMinRsaKeyBits = 1024;
    SslSetSecurityPolicy(&gateway);
    gSeen.verifyErrors.clear();
    RegisterClient(0, 1);
    LibSslPeer again(server);
    SSLConnectionState* c = Connect(VER_TLSv1, 0xFFFF, 0, 444);
    TASK_ASSERT(ASSERT_EQ(Drive(c, &again), SSL_ERROR_NO_ERROR));
    EXPECT_TRUE(again.HandshakeDone());
    EXPECT_EQ(gSeen.verifyErrors, std::vector<UINT32>{SSL_ERROR_NO_ERROR});
    SslSetSecurityPolicy(nullptr);
  });
  FreeCert(&server);
  FreeCert(&ca);
}

}  // namespace
