// Proxies and secure requests of the HTTP client: a plain request through a
// proxy named by address or by name, the null proxy, the CONNECT step of a
// secure request through a proxy (its text, the saved real request, the
// tunnel that a TLS server behind the proxy's 200 answers over, the answer
// that ends it), and a secure request without proxy to a closed port.
#include <cstring>
#include <string>

#include "HttpPeer.h"
#include "HttpTestEnv.h"
#include "SecCertMgr.h"
#include "TlsPeer.h"
#include "tcpip/TcpIpControl.h"

using namespace httptest;

namespace {

HHttpTr ViaProxy(const std::string& url, UINT8 method, const char* header, const char* body,
                 const std::string& proxy) {
  static char h[512];
  std::strcpy(h, header);
  return HttpChunkedReqEx(url.c_str(), method, h, body,
                          body != nullptr ? (INT32)std::strlen(body) : 0, proxy.c_str(),
                          &kAllCallbacks, kHttpBearer, nullptr);
}

std::string Proxy(UINT16 port) { return "127.0.0.1:" + std::to_string(port); }

TEST(HttpProxy, PlainRequestCarriesTheAbsoluteUrl) {
  httppeer::HttpServer proxy;
  proxy.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nvp"));
  proxy.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nvn"));
  RunHttp([&] {
    // The target's name is the proxy's business: it is not looked up.
    ASSERT_NE(ViaProxy("http://far.example/a%b c", HTTP_METHOD_GET, "Accept: */*", nullptr,
                       Proxy(proxy.Port())),
              -1);
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "vp");
    // A proxy named by host name is looked up.
    tcpip::AddHost("proxy.test", 0x7F000001);
    gCalls.clear();
    ASSERT_NE(ViaProxy("http://far.example/", HTTP_METHOD_GET, "", nullptr,
                       "proxy.test:" + std::to_string(proxy.Port())),
              -1);
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "vn");
    EXPECT_EQ(tcpip::LookupsStarted(), 1);
    std::vector<httppeer::Request> reqs = proxy.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].text,
              "GET http://far.example/a%b%20c HTTP/1.1\r\nProxy-Connection: Keep-Alive\r\n"
              "Accept: */*\r\nx-wap-profile: \"\"\r\n\r\n");
    EXPECT_EQ(reqs[1].text.substr(0, 32), "GET http://far.example/ HTTP/1.1");
  });
}

TEST(HttpProxy, NullProxyMeansADirectRequest) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nd"));
  RunHttp([&] {
    ASSERT_NE(ViaProxy(Url(server.Port(), "/direct"), HTTP_METHOD_GET, "", nullptr, "0.0.0.0:8080"),
              -1);
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].text.substr(0, 46),
              "GET /direct HTTP/1.1\r\nConnection: keep-alive\r\n");
  });
}

TEST(HttpProxy, SecureRequestThroughAProxyFirstSendsConnect) {
  // The certificate behind the tunnel is the target's, secure.test.
  httppeer::TlsServer proxy("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok",
                            true, "DNS:secure.test");
  httppeer::HttpServer refusing;
  refusing.Add(
      httppeer::Whole("HTTP/1.1 407 Proxy Authentication Required\r\n"
                      "Content-Length: 0\r\n\r\n"));
  RunHttp([&] {
    CmHostReset();
    CmHostAddTrustedRoot(proxy.CertDer().data(), static_cast<UINT32>(proxy.CertDer().size()));
    HHttpTr h = ViaProxy("https://secure.test/pay?x=1", HTTP_METHOD_POST,
                         "Content-Type: text/plain\r\nContent-Length: 4\r\nX-Keep: 1\r\n", "body",
                         Proxy(proxy.Port()));
    ASSERT_NE(h, -1);
    const HttpEntity& e = pHttp->httpEntity[h];
    EXPECT_TRUE(e.bSecure);
    EXPECT_TRUE(e.bTunnel);
    EXPECT_EQ(e.port, (INT32)proxy.Port());
    // The real request waits with every header line of the caller's.
    ASSERT_NE(e.pHttpSavedReq, nullptr);
    EXPECT_EQ(std::string(e.pHttpSavedReq),
              "POST /pay?x=1 HTTP/1.1\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n"
              "X-Keep: 1\r\nx-wap-profile: \"\"\r\n");
    EXPECT_EQ(std::string(e.pRequestBody, (size_t)e.requestBodyLength), "body");
    // The proxy's 200 turns the connection into a secure one, over which
    // the saved request goes.
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "ok");
    EXPECT_TRUE(proxy.HandshakeDone());
    EXPECT_EQ(proxy.Request(),
              "POST /pay?x=1 HTTP/1.1\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n"
              "X-Keep: 1\r\nx-wap-profile: \"\"\r\n\r\nbody");
    // The CONNECT step: host and port of the target, the caller's lines
    // without the body's length and type, and no connection line.
    EXPECT_EQ(proxy.ConnectRequest(),
              "CONNECT secure.test:443 HTTP/1.1\r\nX-Keep: 1\r\nx-wap-profile: \"\"\r\n\r\n");
    // A proxy that asks for credentials ends the request.
    gCalls.clear();
    ViaProxy("https://secure.test/", HTTP_METHOD_GET, "", nullptr, Proxy(refusing.Port()));
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_TUNNEL);
    std::vector<httppeer::Request> reqs = refusing.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].text, "CONNECT secure.test:443 HTTP/1.1\r\nx-wap-profile: \"\"\r\n\r\n");
  });
}

TEST(HttpProxy, DirectSecureRequestToAClosedPortEndsAsAPlainOne) {
  httppeer::HttpServer server;
  RunHttp([&] {
    std::string url = "https://127.0.0.1/";
    HHttpTr h = ViaProxy(url, HTTP_METHOD_GET, "", nullptr, "");
    ASSERT_NE(h, -1);
    EXPECT_EQ(pHttp->httpEntity[h].port, 443);
    EXPECT_TRUE(pHttp->httpEntity[h].bSecure);
    EXPECT_FALSE(pHttp->httpEntity[h].bTunnel);
    EXPECT_TRUE(HttpSetCertID(h, 7));
    EXPECT_EQ(pHttp->httpEntity[h].certID, 7);
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_CONNECTION);
    EXPECT_FALSE(HttpSetCertID(h, 8));  // the request is over
  });
}

}  // namespace
