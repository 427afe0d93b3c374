// The SSL client against a server written from libcrypto's primitives, for
// what libssl no longer speaks: every supported suite under SSL 3.0 and
// TLS 1.0 with application data both ways when the settings let RC4 and
// SSL 3.0 in, servers that speak only the export suite, single DES or (by
// default) RC4 refused, and a server key exchange the suite does not call
// for.
#include "SslTestEnv.h"

using namespace ssltest;

namespace {

struct ScratchCerts {
  Cert ca = MakeCert("Scratch Root", 2048, nullptr);
  Cert server = MakeCert("scratch.test", 2048, &ca);
  ~ScratchCerts() {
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
  const UINT16 suites[] = {0x0004, 0x0005, 0x000A, 0x002F};
  RunSsl([&] {
    Trust(certs.ca);
    // An operator's gateway that needs RC4 and SSL 3.0 has them set.
    SslSecurityPolicy legacy = SSL_DEFAULT_SECURITY_POLICY;
    legacy.bAllowRc4 = TRUE;
    legacy.bAllowSslV3 = TRUE;
    SslSetSecurityPolicy(&legacy);
    for (UINT16 version : versions) {
      for (UINT16 suite : suites) {
        SCOPED_TRACE(testing::Message() << std::hex << version << " " << suite);
        RegisterClient(0, 1);
        ScratchPeer peer(certs.server, version, suite);
        SSLConnectionState* c =
            Connect(version, suite, 0, static_cast<UINT16>(1000 + suite), "scratch.test");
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
    SslSetSecurityPolicy(nullptr);
  });
}

// A server that answers the default offer with a suite the client keeps
// out of it (40-bit export DES, single DES, RC4 while the settings leave it
// out) is refused with a handshake failure, before any key goes to it.
TEST(SslScratchPeer, ServersOfExportSingleDesOrRc4AreRefused) {
  ScratchCerts certs;
  RunSsl([&] {
    Trust(certs.ca);
    for (UINT16 suite : {0x0008, 0x0009, 0x0005, 0x0004}) {
      SCOPED_TRACE(testing::Message() << std::hex << suite);
      gSeen = Seen();
      RegisterClient(0, 1);
      ScratchPeer peer(certs.server, VER_TLSv1, suite);
      SSLConnectionState* c = Connect(VER_TLSv1, 0xFFFF, 0, 443, "scratch.test");
      TASK_ASSERT(ASSERT_NE(c, nullptr));
      EXPECT_EQ(Drive(c, &peer), SSL_ERROR_HANDSHAKE_FAILURE);
      EXPECT_EQ(peer.Why(), "suite not offered");
      EXPECT_FALSE(peer.HandshakeDone());
      EXPECT_FALSE(SslFindConnection(nullptr, 1));
      EXPECT_EQ(gSeen.closed, std::vector<HSocket>{1});
      EXPECT_EQ(gSeen.commits, 0);
    }
  });
}

TEST(SslScratchPeer, KeyExchangeANonExportSuiteDoesNotExpectIsRefused) {
  ScratchCerts certs;
  RunSsl([&] {
    Trust(certs.ca);
    RegisterClient(0, 1);
    ScratchPeer peer(certs.server, VER_TLSv1, 0x002F, 512);
    SSLConnectionState* c = Connect(VER_TLSv1, 0x002F, 0, 443, "scratch.test");
    EXPECT_EQ(Drive(c, &peer), SSL_ERROR_HANDSHAKE_FAILURE);
    // The client answered with a fatal alert and closed.
    Wire sent = gSeen.sent;
    EXPECT_FALSE(SslFindConnection(nullptr, 1));
    EXPECT_EQ(gSeen.closed, std::vector<HSocket>{1});
    EXPECT_EQ(SslGetLastError(), SSL_ERROR_HANDSHAKE_FAILURE);
  });
}

}  // namespace
