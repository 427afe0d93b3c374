// HTTPS end to end: the HTTP client over a secure socket of the socket
// service, the SSL client and the secure-socket adapter, against a TLS 1.0
// server (libssl) on the loopback network; the server certificate's
// hand-over to the caller and the caller's answer, and certificate events
// that name no request or no certificate.
#include <cstring>
#include <string>

#include "HttpPeer.h"
#include "HttpTestEnv.h"
#include "SecCertMgr.h"
#include "SslMgr.h"
#include "TlsPeer.h"

using namespace httptest;

namespace {

constexpr const char* kTlsOk =
    "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";

std::string SecureUrl(UINT16 port, const std::string& path = "/") {
  return "https://127.0.0.1:" + std::to_string(port) + path;
}

HHttpTr SecureGet(UINT16 port, const HTTP_CALLBACK* cbs = &kAllCallbacks) {
  char h[64];
  std::strcpy(h, "Host: 127.0.0.1");
  return HttpChunkedReqEx(SecureUrl(port, "/s").c_str(), HTTP_METHOD_GET, h, nullptr, 0, "", cbs,
                          kHttpBearer, nullptr);
}

std::vector<INT32> NotifyKinds() {
  std::vector<INT32> v;
  for (const Call& c : CallsOf(Call::NOTIFY)) v.push_back(c.value);
  return v;
}

TEST(HttpSecure, TrustedServerAnswersOverTls) {
  httppeer::TlsServer server(kTlsOk);
  RunHttp([&] {
    CmHostReset();
    CmHostAddTrustedRoot(server.CertDer().data(), static_cast<UINT32>(server.CertDer().size()));
    HHttpTr h = SecureGet(server.Port());
    ASSERT_EQ(h, 0);
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_TRUE(server.HandshakeDone());
    std::vector<Call> results = CallsOf(Call::RESULT);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, 0x20);
    EXPECT_EQ(results[0].data, "hello");
    EXPECT_EQ(server.Request().rfind("GET /s HTTP/1.1\r\n", 0), 0u);
    // A trusted chain is only shown (error 255), before the request goes.
    std::vector<Call> notes = CallsOf(Call::NOTIFY);
    ASSERT_EQ(NotifyKinds(), (std::vector<INT32>{HTTP_DELIVER_CERT, HTTP_NOTIFY_PORT}));
    EXPECT_EQ(notes[0].reason, 255u);
    EXPECT_EQ(notes[0].data, "CN=server.test");
    EXPECT_TRUE(CallsOf(Call::ABORT).empty());
  });
}

// An unknown server certificate is handed over as its text and its record;
// the caller's answer decides.
struct CertCase {
  const char* name;
  bool accept;
};

class HttpSecureCert : public ::testing::TestWithParam<CertCase> {};

TEST_P(HttpSecureCert, UnknownCertificateWaitsForTheCallersAnswer) {
  httppeer::TlsServer server(kTlsOk);
  const bool accept = GetParam().accept;
  RunHttp([&] {
    CmHostReset();
    gOnCall = [&](const Call& c) {
      if (c.kind == Call::NOTIFY && c.value == HTTP_DELIVER_CERT)
        accept ? HttpResumeReq(c.h, HTTP_CERT_RESUME) : HttpPauseReq(c.h, HTTP_CERT_PAUSE);
    };
    HHttpTr h = SecureGet(server.Port());
    ASSERT_EQ(h, 0);
    ASSERT_TRUE(WaitEnded(1));
    gOnCall = nullptr;
    std::vector<Call> notes = CallsOf(Call::NOTIFY);
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[0].value, HTTP_NOTIFY_CERT);
    EXPECT_EQ(notes[0].reason, static_cast<UINT32>(SSL_ERROR_UNKNOWN_CA));
    EXPECT_NE(notes[0].data.find("Subject: CN=server.test"), std::string::npos);
    EXPECT_EQ(notes[1].value, HTTP_DELIVER_CERT);
    EXPECT_EQ(notes[1].data, "CN=server.test");
    if (accept) {
      ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
      EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "hello");
    } else {
      EXPECT_TRUE(CallsOf(Call::RESULT).empty());
      EXPECT_EQ(CallsOf(Call::ABORT).size(), 1u);
      EXPECT_TRUE(server.Request().empty());
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Answers, HttpSecureCert,
                         ::testing::Values(CertCase{"Accepted", true}, CertCase{"Refused", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no caller to ask, a certificate that failed verification ends the
// connection: nothing is sent to the unchecked server.
TEST(HttpSecure, WithoutNotifyCallbackAnUnverifiedServerIsRefused) {
  httppeer::TlsServer server(kTlsOk);
  RunHttp([&] {
    CmHostReset();
    HTTP_CALLBACK cbs = kAllCallbacks;
    cbs.httpNotifyInd = nullptr;
    HHttpTr h = SecureGet(server.Port(), &cbs);
    ASSERT_EQ(h, 0);
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_TRUE(CallsOf(Call::RESULT).empty());
    EXPECT_EQ(CallsOf(Call::ABORT).size(), 1u);
    EXPECT_TRUE(server.Request().empty());
  });
}

// A trusted server needs no answer: without a notify callback it is used.
TEST(HttpSecure, WithoutNotifyCallbackATrustedServerAnswers) {
  httppeer::TlsServer server(kTlsOk);
  RunHttp([&] {
    CmHostReset();
    CmHostAddTrustedRoot(server.CertDer().data(), static_cast<UINT32>(server.CertDer().size()));
    HTTP_CALLBACK cbs = kAllCallbacks;
    cbs.httpNotifyInd = nullptr;
    HHttpTr h = SecureGet(server.Port(), &cbs);
    ASSERT_EQ(h, 0);
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "hello");
  });
}

// Certificate events that name no connecting request are dropped; one
// whose certificate the certificate service does not know ends the request.
TEST(HttpSecure, CertificateEventsWithoutRequestOrCertificate) {
  httppeer::HttpServer silent;  // takes the connection, never answers TLS
  silent.Add([] {
    httppeer::Response r;
    r.silent = true;
    return r;
  }());
  RunHttp([&] {
    HttpNotifyEvent(23, 0, SSL_ERROR_UNKNOWN_CA);
    EXPECT_TRUE(gCalls.empty());
    HHttpTr h = SecureGet(silent.Port());
    ASSERT_EQ(h, 0);
    ASSERT_TRUE(WaitUntil([&] { return pHttp->httpEntity[h].status == HTTP_STATUS_CONNECTING; }));
    HttpNotifyEvent(pHttp->httpEntity[h].hSocket, 0, SSL_ERROR_UNKNOWN_CA);
    ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_BAD_ARGUMENT);
    EXPECT_TRUE(CallsOf(Call::NOTIFY).empty());
    EXPECT_EQ(pHttp->httpEntity[h].status, HTTP_STATUS_NULL);
  });
}

}  // namespace
