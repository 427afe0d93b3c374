// The SSL client against a server written from libcrypto's primitives, for
// what libssl no longer speaks: every supported suite under SSL 3.0 and
// TLS 1.0, application data both ways, the export suite's temporary RSA
// key, and a server key exchange the suite does not call for.
#include "SslTestEnv.h"

using namespace ssltest;

namespace {

struct ScratchCerts {
  Cert ca = MakeCert("Scratch Root", 1024, nullptr);
  Cert server = MakeCert("scratch.test", 1024, &ca);
  Cert small = MakeCert("small.test", 512, &ca);
  ~ScratchCerts() {
    FreeCert(&small);
    FreeCert(&server);
    FreeCert(&ca);
  }
};

void Trust(const Cert& ca) {
  CmHostAddTrustedRoot(ca.der.data(), static_cast<UINT32>(ca.der.size()));
}

TEST(SslScratchPeer, EverySuiteUnderBothVersionsCarriesDataBothWays) {
  ScratchCerts certs;
  const UINT16 versions[] = {VER_SSLv3, VER_TLSv1};
  const UINT16 suites[] = {0x0004, 0x0005, 0x0008, 0x0009, 0x000A, 0x002F};
  RunSsl([&] {
    Trust(certs.ca);
    for (UINT16 version : versions) {
      for (UINT16 suite : suites) {
        SCOPED_TRACE(testing::Message() << std::hex << version << " " << suite);
        RegisterClient(0, 1);
        // The export suite's rule: a certificate key of 512 bits needs no
        // temporary key.
        ScratchPeer peer(suite == 0x0008 ? certs.small : certs.server, version, suite);
        SSLConnectionState* c = Connect(version, suite, 0, static_cast<UINT16>(1000 + suite));
        TASK_ASSERT(ASSERT_NE(c, nullptr));
        EXPECT_EQ(Drive(c, &peer), SSL_ERROR_NO_ERROR);
        EXPECT_FALSE(peer.Failed()) << peer.Why();
        EXPECT_TRUE(peer.HandshakeDone());
        EXPECT_EQ(c->connectionState, 0x6500);
        peer.Feed(SendAppData(c, "ping"));
        EXPECT_EQ(peer.Read(), "ping");
        EXPECT_FALSE(peer.Failed()) << peer.Why();
        gSeen.appData.clear();
        EXPECT_EQ(Receive(c, peer.Write("pong")), SSL_ERROR_NO_ERROR);
        EXPECT_EQ(std::string(gSeen.appData.begin(), gSeen.appData.end()), "pong");
        EXPECT_TRUE(SslCloseConnectionImmediate(1, 0));
      }
    }
  });
}

TEST(SslScratchPeer, ExportSuiteTakesTheSignedTemporaryKeyOfALongCertificateKey) {
  ScratchCerts certs;
  RunSsl([&] {
    Trust(certs.ca);
    for (UINT16 version : {VER_SSLv3, VER_TLSv1}) {
      SCOPED_TRACE(version);
      RegisterClient(0, 1);
      ScratchPeer peer(certs.server, version, 0x0008, 512);
      SSLConnectionState* c = Connect(version, 0x0008);
      TASK_ASSERT(ASSERT_NE(c, nullptr));
      EXPECT_EQ(Drive(c, &peer), SSL_ERROR_NO_ERROR);
      EXPECT_FALSE(peer.Failed()) << peer.Why();
      EXPECT_TRUE(peer.HandshakeDone());
      // The peer key is the temporary one of 512 bits.
      EXPECT_EQ(c->pSession->pPeerPuKey->u.pRsa->uModulusSize, 64);
      EXPECT_TRUE(SslCloseConnectionImmediate(1, 0));
    }
  });
}

TEST(SslScratchPeer, KeyExchangeANonExportSuiteDoesNotExpectIsRefused) {
  ScratchCerts certs;
  RunSsl([&] {
    Trust(certs.ca);
    RegisterClient(0, 1);
    ScratchPeer peer(certs.server, VER_TLSv1, 0x002F, 512);
    SSLConnectionState* c = Connect(VER_TLSv1, 0x002F);
    EXPECT_EQ(Drive(c, &peer), SSL_ERROR_HANDSHAKE_FAILURE);
    // The client answered with a fatal alert and closed.
    Wire sent = gSeen.sent;
    EXPECT_FALSE(SslFindConnection(nullptr, 1));
    EXPECT_EQ(gSeen.closed, std::vector<HSocket>{1});
    EXPECT_EQ(SslGetLastError(), SSL_ERROR_HANDSHAKE_FAILURE);
  });
}

}  // namespace
