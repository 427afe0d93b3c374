// HTTPS against real openssl s_server processes (TLS 1.0) on the loopback
// network, with certificates the openssl command line makes for each test:
// the server certificate must name the host of the URL, allow a server's
// use of its key and carry 2,048 bits; an expired or self-signed one, or
// one of another host, is put to the caller, and refused when no caller can
// be asked; the user's acceptance holds for the host it was given for; the
// suites the ClientHello offers, as the server records them; and a body
// that ends with a connection broken off without the close notify.
#include <cstring>
#include <string>
#include <vector>

#include "HttpTestEnv.h"
#include "OpenSslPeer.h"
#include "SecCertMgr.h"
#include "SslMgr.h"
#include "SslSocket.h"
#include "tcpip/TcpIpControl.h"

using namespace httptest;
using httppeer::CertFactory;
using httppeer::CertSpec;
using httppeer::OpenSslServer;

namespace {

constexpr UINT32 kLoopback = 0x7F000001;

// The certificate a server of the host may use for TLS: its name, key
// usages for RSA key exchange and the server's extended key usage.
CertSpec GoodFor(const std::string& host) {
  CertSpec s;
  s.cn = host;
  s.altNames = "DNS:" + host;
  s.keyUsage = "critical,digitalSignature,keyEncipherment";
  s.extKeyUsage = "serverAuth";
  return s;
}

HHttpTr Get(const std::string& host, UINT16 port, const HTTP_CALLBACK* cbs = &kAllCallbacks) {
  std::string h = "Host: " + host;
  std::vector<char> header(h.begin(), h.end());
  header.push_back('\0');
  std::string url = "https://" + host + ":" + std::to_string(port) + "/";
  return HttpChunkedReqEx(url.c_str(), HTTP_METHOD_GET, header.data(), nullptr, 0, "", cbs,
                          kHttpBearer, nullptr);
}

void TrustRoot(const CertFactory& certs) {
  CmHostReset();
  CmHostAddTrustedRoot(certs.RootDer().data(), static_cast<UINT32>(certs.RootDer().size()));
}

std::string Body() {
  std::string body;
  for (const Call& c : CallsOf(Call::RESULT)) body += c.data;
  return body + ChunkText();
}

// The errors of the certificate notices the caller was given.
std::vector<UINT32> CertNotices(INT32 message) {
  std::vector<UINT32> v;
  for (const Call& c : CallsOf(Call::NOTIFY))
    if (c.value == message) v.push_back(c.reason);
  return v;
}

TEST(HttpTlsServer, TheRightHostPassesWithoutAQuestion) {
  httppeer::TempDir dir;
  CertFactory certs(dir.Path());
  ASSERT_TRUE(certs.Ok());
  CertSpec wildcard = GoodFor("*.shop.test");
  ASSERT_TRUE(certs.Make("shop", GoodFor("shop.test")));
  ASSERT_TRUE(certs.Make("wild", wildcard));
  OpenSslServer shop(dir.Path(), "shop", {"-www"});
  OpenSslServer wild(dir.Path(), "wild", {"-www"});
  ASSERT_NE(shop.Port(), 0);
  ASSERT_NE(wild.Port(), 0);
  RunHttp([&] {
    TrustRoot(certs);
    tcpip::AddHost("shop.test", kLoopback);
    tcpip::AddHost("www.shop.test", kLoopback);
    struct Case {
      const char* host;
      UINT16 port;
    };
    for (const Case& c : {Case{"shop.test", shop.Port()}, Case{"www.shop.test", wild.Port()}}) {
      SCOPED_TRACE(c.host);
      gCalls.clear();
      HHttpTr h = Get(c.host, c.port);
      TASK_ASSERT(ASSERT_NE(h, -1));
      TASK_ASSERT(ASSERT_TRUE(WaitEnded(1, 20000)));
      EXPECT_TRUE(CallsOf(Call::ABORT).empty());
      // The status page s_server sends, whole: it ended with the close
      // notify, though it has no length.
      EXPECT_NE(Body().find("</HTML>"), std::string::npos) << Body();
      // Nothing to ask: the caller only sees the certificate.
      EXPECT_TRUE(CertNotices(HTTP_NOTIFY_CERT).empty());
      EXPECT_EQ(CertNotices(HTTP_DELIVER_CERT), std::vector<UINT32>{SSL_ERROR_NO_ERROR});
    }
  });
}

// Certificates that fail one check each: the verdict reaches the caller as
// the error of the certificate notice, and without a caller to ask the
// request ends with a certificate error before anything is sent.
struct BadCert {
  const char* name;
  CertSpec spec;
  const char* host;
  UINT32 verdict;
};

BadCert Bad(const char* name, const char* host, UINT32 verdict, CertSpec spec) {
  return BadCert{name, spec, host, verdict};
}

std::vector<BadCert> BadCerts() {
  CertSpec other = GoodFor("other.test");
  CertSpec usage = GoodFor("shop.test");
  usage.keyUsage = "cRLSign";
  usage.extKeyUsage = "clientAuth,emailProtection";
  CertSpec small = GoodFor("shop.test");
  small.bits = 1024;
  CertSpec expired = GoodFor("shop.test");
  expired.days = -1;
  CertSpec self = GoodFor("shop.test");
  self.selfSigned = true;
  CertSpec suffix = GoodFor("*.test");
  CertSpec privateSuffix = GoodFor("*.github.io");
  CertSpec cnOnly = GoodFor("shop.test");
  cnOnly.cn = "shop.test";
  cnOnly.altNames = "DNS:www.shop.test";  // a subjectAltName: the common name does not count
  return {
      Bad("AnotherHost", "shop.test", SSL_ERROR_CERTIFICATE_UNKNOWN, other),
      Bad("WrongKeyUsage", "shop.test", SSL_ERROR_UNSUPPORTED_CERTIFICATE, usage),
      Bad("Key1024Bits", "shop.test", SSL_ERROR_INSUFFICIENT_SECURITY, small),
      Bad("Expired", "shop.test", SSL_ERROR_CERTIFICATE_EXPIRED, expired),
      Bad("SelfSigned", "shop.test", SSL_ERROR_UNKNOWN_CA, self),
      Bad("WildcardOnATopLevelDomain", "shop.test", SSL_ERROR_CERTIFICATE_UNKNOWN, suffix),
      Bad("WildcardOnAPrivateSuffix", "me.github.io", SSL_ERROR_CERTIFICATE_UNKNOWN, privateSuffix),
      Bad("CommonNameBesideAltNames", "shop.test", SSL_ERROR_CERTIFICATE_UNKNOWN, cnOnly),
  };
}

class HttpTlsBadCert : public ::testing::TestWithParam<BadCert> {};

TEST_P(HttpTlsBadCert, IsPutToTheCallerAndRefusedWithoutOne) {
  const BadCert& bad = GetParam();
  httppeer::TempDir dir;
  CertFactory certs(dir.Path());
  ASSERT_TRUE(certs.Ok());
  ASSERT_TRUE(certs.Make("server", bad.spec));
  OpenSslServer server(dir.Path(), "server", {"-www"});
  ASSERT_NE(server.Port(), 0);
  RunHttp([&] {
    TrustRoot(certs);
    tcpip::AddHost(bad.host, kLoopback);
    // With a caller: asked with the verdict; the caller refuses.
    gOnCall = [](const Call& c) {
      if (c.kind == Call::NOTIFY && c.value == HTTP_NOTIFY_CERT) HttpPauseReq(c.h, HTTP_CERT_PAUSE);
    };
    HHttpTr h = Get(bad.host, server.Port());
    TASK_ASSERT(ASSERT_NE(h, -1));
    TASK_ASSERT(ASSERT_TRUE(WaitEnded(1, 20000)));
    gOnCall = nullptr;
    EXPECT_EQ(CertNotices(HTTP_NOTIFY_CERT), std::vector<UINT32>{bad.verdict});
    EXPECT_TRUE(CallsOf(Call::RESULT).empty());
    TASK_ASSERT(ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u));
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_CERTIFICATE);

    // Without one: refused, with a certificate error.
    gCalls.clear();
    HTTP_CALLBACK silent = kAllCallbacks;
    silent.httpNotifyInd = nullptr;
    h = Get(bad.host, server.Port(), &silent);
    TASK_ASSERT(ASSERT_NE(h, -1));
    TASK_ASSERT(ASSERT_TRUE(WaitEnded(1, 20000)));
    EXPECT_TRUE(CallsOf(Call::RESULT).empty());
    TASK_ASSERT(ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u));
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_CERTIFICATE);
  });
  // The server saw the client refuse its certificate, never a request.
  EXPECT_NE(server.Output().find("bad certificate"), std::string::npos) << server.Output();
}

INSTANTIATE_TEST_SUITE_P(Verdicts, HttpTlsBadCert, ::testing::ValuesIn(BadCerts()),
                         [](const auto& info) { return std::string(info.param.name); });

// The user accepts an unknown certificate for one host; the same
// certificate from another host is asked about again.
TEST(HttpTlsServer, AnAcceptanceForOneHostDoesNotCarryToAnother) {
  httppeer::TempDir dir;
  CertFactory certs(dir.Path());
  ASSERT_TRUE(certs.Ok());
  CertSpec both = GoodFor("a.test");
  both.altNames = "DNS:a.test,DNS:b.test";
  both.selfSigned = true;
  ASSERT_TRUE(certs.Make("both", both));
  OpenSslServer server(dir.Path(), "both", {"-www"});
  ASSERT_NE(server.Port(), 0);
  RunHttp([&] {
    TrustRoot(certs);
    tcpip::AddHost("a.test", kLoopback);
    tcpip::AddHost("b.test", kLoopback);
    bool accept = true;
    gOnCall = [&](const Call& c) {
      if (c.kind == Call::NOTIFY && c.value == HTTP_DELIVER_CERT)
        accept ? HttpResumeReq(c.h, HTTP_CERT_RESUME) : HttpPauseReq(c.h, HTTP_CERT_PAUSE);
    };
    TASK_ASSERT(ASSERT_NE(Get("a.test", server.Port()), -1));
    TASK_ASSERT(ASSERT_TRUE(WaitEnded(1, 20000)));
    EXPECT_EQ(CertNotices(HTTP_NOTIFY_CERT), std::vector<UINT32>{SSL_ERROR_UNKNOWN_CA});
    EXPECT_NE(Body().find("</HTML>"), std::string::npos);

    // a.test again: accepted before, no question.
    gCalls.clear();
    TASK_ASSERT(ASSERT_NE(Get("a.test", server.Port()), -1));
    TASK_ASSERT(ASSERT_TRUE(WaitEnded(1, 20000)));
    EXPECT_TRUE(CertNotices(HTTP_NOTIFY_CERT).empty());
    EXPECT_NE(Body().find("</HTML>"), std::string::npos);

    // b.test, the same server and certificate: asked again; refused.
    gCalls.clear();
    accept = false;
    TASK_ASSERT(ASSERT_NE(Get("b.test", server.Port()), -1));
    TASK_ASSERT(ASSERT_TRUE(WaitEnded(1, 20000)));
    gOnCall = nullptr;
    EXPECT_EQ(CertNotices(HTTP_NOTIFY_CERT), std::vector<UINT32>{SSL_ERROR_UNKNOWN_CA});
    EXPECT_TRUE(CallsOf(Call::RESULT).empty());
    TASK_ASSERT(ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u));
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_CERTIFICATE);
  });
}

// The suites of the ClientHello as s_server read them: AES-128 and 3DES by
// default, no export suite, no single DES and no RC4; RC4 behind them once
// the settings let it in. Either way the AES-128 server is reached.
TEST(HttpTlsServer, TheClientHelloOffersWeakSuitesOnlyWhenTheSettingsAllowThem) {
  httppeer::TempDir dir;
  CertFactory certs(dir.Path());
  ASSERT_TRUE(certs.Ok());
  ASSERT_TRUE(certs.Make("shop", GoodFor("shop.test")));
  OpenSslServer byDefault(dir.Path(), "shop", {"-www", "-msg"});
  OpenSslServer withRc4(dir.Path(), "shop", {"-www", "-msg"});
  ASSERT_NE(byDefault.Port(), 0);
  ASSERT_NE(withRc4.Port(), 0);
  RunHttp([&] {
    TrustRoot(certs);
    tcpip::AddHost("shop.test", kLoopback);
    TASK_ASSERT(ASSERT_NE(Get("shop.test", byDefault.Port()), -1));
    TASK_ASSERT(ASSERT_TRUE(WaitEnded(1, 20000)));
    EXPECT_NE(Body().find("</HTML>"), std::string::npos);
    SslSecurityPolicy legacy = SSL_DEFAULT_SECURITY_POLICY;
    legacy.bAllowRc4 = TRUE;
    SslSetSecurityPolicy(&legacy);
    gCalls.clear();
    TASK_ASSERT(ASSERT_NE(Get("shop.test", withRc4.Port()), -1));
    TASK_ASSERT(ASSERT_TRUE(WaitEnded(1, 20000)));
    EXPECT_NE(Body().find("</HTML>"), std::string::npos);
    SslSetSecurityPolicy(nullptr);
  });
  EXPECT_EQ(httppeer::ClientHelloSuites(byDefault.Output()),
            (std::vector<uint16_t>{0x002F, 0x000A}));
  EXPECT_EQ(httppeer::ClientHelloSuites(withRc4.Output()),
            (std::vector<uint16_t>{0x002F, 0x000A, 0x0005, 0x0004}));
}

// s_server relays what the test writes to it, then ends at once: the
// connection closes without a close notify, and the body, whose end is
// the connection's, is reported as truncated instead of delivered whole.
TEST(HttpTlsServer, ABodyCutOffWithoutCloseNotifyIsReportedAsTruncated) {
  httppeer::TempDir dir;
  CertFactory certs(dir.Path());
  ASSERT_TRUE(certs.Ok());
  ASSERT_TRUE(certs.Make("shop", GoodFor("shop.test")));
  OpenSslServer server(dir.Path(), "shop", {});
  ASSERT_NE(server.Port(), 0);
  server.Write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nthe first part of the body");
  RunHttp([&] {
    TrustRoot(certs);
    tcpip::AddHost("shop.test", kLoopback);
    HHttpTr h = Get("shop.test", server.Port());
    TASK_ASSERT(ASSERT_NE(h, -1));
    TASK_ASSERT(ASSERT_TRUE(WaitUntil(
        [&] {
          return pHttp->httpEntity[h].status == HTTP_STATUS_HEADERLOADED &&
                 pHttp->httpEntity[h].length > 0;
        },
        5000)));
    EXPECT_TRUE(server.WaitFor("GET / HTTP/1.1", 5000));
    server.Kill();
    TASK_ASSERT(ASSERT_TRUE(WaitEnded(1, 20000)));
    EXPECT_TRUE(CallsOf(Call::RESULT).empty());
    TASK_ASSERT(ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u));
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_TRUNCATED);
  });
}

}  // namespace
