// Bodies and cookies of the HTTP client: a POST with its body, a chunked
// upload whose pieces the caller adds when asked, cookies stored from a
// response and sent with the next request, the hard timer of the one
// synchronisation client that needs it, and a plain request on the default
// bearer against python3's http.server as an outside judge.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "HttpPeer.h"
#include "HttpTestEnv.h"
#include "tcpip/TcpIpControl.h"

using namespace httptest;

namespace {

constexpr const char* kUpOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

TEST(HttpUpload, PostSendsItsBodyAfterTheHeaderBlock) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole(kUpOk));
  server.Add(httppeer::Whole(kUpOk));
  RunHttp([&] {
    char h[64] = "Content-Length: 9\r\n";
    ASSERT_NE(HttpChunkedReqEx(Url(server.Port(), "/form").c_str(), HTTP_METHOD_POST, h,
                               "a=1&b=two", 9, "", &kAllCallbacks, kHttpBearer, nullptr),
              -1);
    ASSERT_TRUE(WaitEnded(1));
    // A GET sends no body, whatever it is given.
    gCalls.clear();
    char g[8] = "";
    ASSERT_NE(HttpChunkedReqEx(Url(server.Port(), "/get").c_str(), HTTP_METHOD_GET, g, "dropped", 7,
                               "", &kAllCallbacks, kHttpBearer, nullptr),
              -1);
    ASSERT_TRUE(WaitEnded(1));
    std::vector<httppeer::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].text,
              "POST /form HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: 9\r\n"
              "x-wap-profile: \"\"\r\n\r\na=1&b=two");
    EXPECT_EQ(reqs[1].text.find("dropped"), std::string::npos);
  });
}

TEST(HttpUpload, ChunkedUploadAsksForEachPieceUntilTheLast) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole(kUpOk));
  RunHttp([&] {
    char h[96] = "Content-Length: 10\r\nTransfer-Encoding: chunked\r\nX-A: 1\r\n";
    // Each time the client asks, the next piece; the empty one ends it.
    static const char* kPieces[] = {"defg", "hij", nullptr};
    static int next;
    next = 0;
    gOnCall = [](const Call& c) {
      if (c.kind != Call::ADDCHUNK) return;
      EXPECT_EQ(c.value, HTTP_RECOMMENDED_CHUNK_SIZE);
      const char* p = kPieces[next++];
      EXPECT_TRUE(HttpAddChunk(c.h, p, p != nullptr ? (INT32)std::strlen(p) : 0));
    };
    HHttpTr up = HttpChunkedReqEx(Url(server.Port(), "/up").c_str(), HTTP_METHOD_POST, h, "abc", 3,
                                  "", &kAllCallbacks, kHttpBearer, nullptr);
    ASSERT_NE(up, -1);
    // The Transfer-Encoding line was cut out of the caller's text.
    EXPECT_STREQ(h, "Content-Length: 10\r\nX-A: 1\r\n");
    EXPECT_TRUE(pHttp->httpEntity[up].bChunked);
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_EQ(next, 3);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "ok");
    std::vector<httppeer::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].text,
              "POST /up HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: 10\r\nX-A: 1\r\n"
              "x-wap-profile: \"\"\r\n\r\nabcdefghij");
  });
}

// Pieces added before the connection is made collect behind the body; the
// last one makes the request a plain one: it is sent whole, nothing more is
// asked for, and the reply is awaited.
TEST(HttpUpload, LastPieceBeforeTheConnectionSendsAPlainRequest) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole(kUpOk));
  RunHttp([&] {
    char h[96] = "Content-Length: 7\r\nTransfer-Encoding: chunked\r\n";
    HHttpTr up = HttpChunkedReqEx(Url(server.Port(), "/up").c_str(), HTTP_METHOD_POST, h, "abc", 3,
                                  "", &kAllCallbacks, kHttpBearer, nullptr);
    ASSERT_NE(up, -1);
    const INT32 status = pHttp->httpEntity[up].status;
    EXPECT_TRUE(status == HTTP_STATUS_DNSLOOKUP || status == HTTP_STATUS_CONNECTING) << status;
    EXPECT_TRUE(HttpAddChunk(up, "defg", 4));
    EXPECT_TRUE(HttpAddChunk(up, nullptr, 0));
    EXPECT_FALSE(pHttp->httpEntity[up].bChunked);
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_TRUE(CallsOf(Call::ADDCHUNK).empty());
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "ok");
    std::vector<httppeer::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].text,
              "POST /up HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: 7\r\n"
              "x-wap-profile: \"\"\r\n\r\nabcdefg");
  });
}

TEST(HttpUpload, PiecesAreRefusedWhereTheyDoNotBelong) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole(kUpOk));
  RunHttp([&] {
    SysSetLastError(0);
    EXPECT_FALSE(HttpAddChunk(-1, "x", 1));
    EXPECT_EQ(SysGetLastError(), 0u);
    EXPECT_FALSE(HttpAddChunk(2, "x", 1));  // no such request
    EXPECT_EQ(SysGetLastError(), HTTP_ERROR_BAD_ARGUMENT);
    char h[8] = "";
    HHttpTr plain = HttpChunkedReqEx(Url(server.Port(), "/").c_str(), HTTP_METHOD_POST, h, nullptr,
                                     0, "", &kAllCallbacks, kHttpBearer, nullptr);
    EXPECT_FALSE(HttpAddChunk(plain, "x", 1));  // not an upload
    EXPECT_EQ(SysGetLastError(), HTTP_ERROR_NO_CHUNK_CALLBACK);
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_FALSE(HttpAddChunk(plain, nullptr, 0));  // over
  });
}

TEST(HttpUpload, CookiesOfAResponseGoWithTheNextRequest) {
  httppeer::HttpServer server;
  server.Add(
      httppeer::Whole("HTTP/1.1 200 OK\r\nSet-Cookie: sid=42; Path=/\r\n"
                      "Content-Length: 0\r\n\r\n"));
  server.Add(httppeer::Whole(kUpOk));
  server.Add(httppeer::Whole(kUpOk));
  RunHttp([&] {
    char h[8] = "";
    HHttpTr a = HttpChunkedReqEx(Url(server.Port(), "/login").c_str(), HTTP_METHOD_GET, h, nullptr,
                                 0, "", &kAllCallbacks, kHttpBearer, nullptr);
    EXPECT_TRUE(HttpEnableCookie(a));
    ASSERT_TRUE(WaitEnded(1));
    gCalls.clear();
    HHttpTr b = HttpChunkedReqEx(Url(server.Port(), "/page").c_str(), HTTP_METHOD_GET, h, nullptr,
                                 0, "", &kAllCallbacks, kHttpBearer, nullptr);
    EXPECT_TRUE(HttpEnableCookie(b));
    ASSERT_TRUE(WaitEnded(1));
    // Without the flag no cookie goes.
    gCalls.clear();
    HttpChunkedReqEx(Url(server.Port(), "/quiet").c_str(), HTTP_METHOD_GET, h, nullptr, 0, "",
                     &kAllCallbacks, kHttpBearer, nullptr);
    ASSERT_TRUE(WaitEnded(1));
    std::vector<httppeer::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].text.find("Cookie:"), std::string::npos);
    EXPECT_EQ(reqs[1].text,
              "GET /page HTTP/1.1\r\nConnection: keep-alive\r\nx-wap-profile: \"\"\r\n"
              "Cookie: sid=42\r\n\r\n");
    EXPECT_EQ(reqs[2].text.find("Cookie:"), std::string::npos);
    EXPECT_TRUE(HttpRemoveAllCookies());
    EXPECT_FALSE(HttpEnableCookie(9));
  });
}

TEST(HttpUpload, SynchronisationClientRunsOnAHardTimer) {
  httppeer::HttpServer server;
  server.Add(httppeer::Response{{}, 0, false, true, ""});
  RunHttp([&] {
    char h[64] = "User-Agent: RoadSync/3.0\r\n";
    HttpTimeout t{5000};
    HHttpTr r = HttpChunkedReqEx(Url(server.Port(), "/sync").c_str(), HTTP_METHOD_GET, h, nullptr,
                                 0, "", &kAllCallbacks, kHttpBearer, &t);
    ASSERT_NE(r, -1);
    EXPECT_TRUE(pHttp->httpEntity[r].bActiveSyncApp);
    HTimer timer = pHttp->httpEntity[r].hHttpTimer;
    EXPECT_NE(timer, INVALID_HOBJ);
    // Its time-out works the same way.
    ASSERT_TRUE(WaitEnded(1, 10000));
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_TIMEOUT);
    EXPECT_EQ(pHttp->httpEntity[r].hHttpTimer, INVALID_HOBJ);
  });
}

TEST(HttpUpload, PlainRequestOnTheDefaultBearerAgainstPython) {
  char dir[] = "/tmp/httpclient-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  {
    std::ofstream f(std::string(dir) + "/hello.txt");
    f << "hello from python\n";
  }
  httppeer::PythonServer python(dir);
  ASSERT_NE(python.Port(), 0) << "python3 -m http.server did not start";
  RunHttp([&] {
    char h[64] = "Host: 127.0.0.1\r\n";
    // HttpReq names no bearer: the protocol manager's default one carries it.
    ASSERT_NE(HttpReq(Url(python.Port(), "/hello.txt").c_str(), HTTP_METHOD_GET, h, nullptr, 0, "",
                      OnResult, OnAbort),
              -1);
    ASSERT_TRUE(WaitEnded(1));
    std::vector<Call> r = CallsOf(Call::RESULT);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].status, 0x20);
    EXPECT_EQ(r[0].data, "hello from python\n");
    EXPECT_NE(r[0].headers.find("Content-Length: 18"), std::string::npos);
    // The server speaks HTTP/1.0 and closes the connection after its answer;
    // the next request goes once the client has seen that close.
    ASSERT_TRUE(WaitForServer([] { return tcpip::OpenSockets() == 0; },
                              "close of the connection by python3"));
    gCalls.clear();
    char h2[64] = "Host: 127.0.0.1\r\n";
    HttpReq(Url(python.Port(), "/missing").c_str(), HTTP_METHOD_GET, h2, nullptr, 0, "", OnResult,
            OnAbort);
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].status, 0x44);
  });
  std::remove((std::string(dir) + "/hello.txt").c_str());
  rmdir(dir);
}

}  // namespace
