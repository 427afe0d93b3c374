// The HTTP client end to end against a scripted server on the loopback
// network: the component, the request text byte for byte, kept-alive
// connections and when they are closed, the ports notice, the refusals at
// request start, aborts, and the status values.
#include <cstring>
#include <functional>
#include <string>

#include "HttpPeer.h"
#include "HttpTestEnv.h"
#include "NvMgr.h"
#include "OemProtoMgr.h"
#include "SysConfig.h"
#include "tcpip/TcpIpControl.h"
#include "telsvc/TapiService.h"

using namespace httptest;

namespace {

constexpr const char* kOk5 = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";

// The request text the client sends for a GET of `path` with the caller's
// header lines (each with its CR LF) and the platform's profile line.
std::string ExpectedGet(const std::string& path, const std::string& callerLines) {
  return "GET " + path + " HTTP/1.1\r\nConnection: keep-alive\r\n" + callerLines +
         "x-wap-profile: \"\"\r\n\r\n";
}

HHttpTr Get(const std::string& url, const char* header = "") {
  char h[512];
  std::strcpy(h, header);
  return HttpChunkedReqEx(url.c_str(), HTTP_METHOD_GET, h, nullptr, 0, "", &kAllCallbacks,
                          kHttpBearer, nullptr);
}

TEST(HttpClient, ComponentRegistersItsTableAndStartsWithEveryRequestFree) {
  RunHttp([] {
    EHTTP* vt = static_cast<EHTTP*>(SysGetInterface(CID_HTTP));
    ASSERT_NE(vt, nullptr);
    EXPECT_EQ(vt->Req, HttpReq);
    EXPECT_EQ(vt->ChunkedReqEx, HttpChunkedReqEx);
    EXPECT_EQ(vt->SetCertID, HttpSetCertID);
    EXPECT_EQ(vt->DownloadReq, nullptr);
    EXPECT_EQ(vt->DownloadAbortReq, nullptr);
    vt->Release();
    // "ProtoInd" existed before the client: it was initialised at creation.
    EXPECT_NE(gHttpCookie, nullptr);
    EXPECT_EQ(HttpGetFreeEntities(), HTTP_ENTITY_MAX);
    for (const HttpEntity& e : pHttp->httpEntity) {
      EXPECT_EQ(e.status, HTTP_STATUS_NULL);
      EXPECT_EQ(e.hSocket, SOCKET_NONEXIST);
      EXPECT_EQ(e.hHttpTimer, INVALID_HOBJ);
    }
    for (const HttpSocket& r : httpSocket) {
      EXPECT_EQ(r.hPersistentSocket, SOCKET_NONEXIST);
      EXPECT_EQ(r.hPersistentApp, INVALID_HOBJ);
    }
    EXPECT_FALSE(HttpDispatch(DLL_START, 0, 0, nullptr));
  });
}

TEST(HttpClient, StatusCodesTakeTheirWspForm) {
  const struct {
    int code;
    UINT8 wsp;
  } kCases[] = {{100, 0x10}, {101, 0x11}, {200, 0x20}, {206, 0x26}, {302, 0x32}, {304, 0x34},
                {404, 0x44}, {407, 0x47}, {449, 0x53}, {500, 0x60}, {503, 0x63}};
  for (const auto& c : kCases) EXPECT_EQ(__HttpTransStatCode(c.code), c.wsp) << c.code;
}

TEST(HttpClient, GetIsSentAsSpecifiedAndTheConnectionIsKeptForTheNext) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole(kOk5));
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nbye"));
  RunHttp([&] {
    HHttpTr h = Get(Url(server.Port(), "/a?x=1"), "Host: 127.0.0.1\r\n\r\n");
    ASSERT_EQ(h, 0);
    EXPECT_EQ(pHttp->httpEntity[h].status, HTTP_STATUS_DNSLOOKUP);
    EXPECT_EQ(HttpGetFreeEntities(), HTTP_ENTITY_MAX - 1);
    ASSERT_TRUE(WaitEnded(1));
    std::vector<Call> results = CallsOf(Call::RESULT);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, 0x20);
    EXPECT_EQ(results[0].headers, "Content-Length: 5\r\n");  // without the status line
    EXPECT_EQ(results[0].data, "hello");
    // The ports of the connection were told once the request was sent.
    std::vector<Call> notes = CallsOf(Call::NOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].value, HTTP_NOTIFY_PORT);
    EXPECT_EQ(notes[0].ports.peerPort, server.Port());
    EXPECT_NE(notes[0].ports.localPort, 0);
    // One kept-alive row holds the idle connection.
    EXPECT_NE(httpSocket[0].hPersistentSocket, SOCKET_NONEXIST);
    EXPECT_FALSE(httpSocket[0].bUsed);
    EXPECT_EQ(httpSocket[0].hPersistentApp, kHttpBearer);
    EXPECT_EQ(HttpGetFreeEntities(), HTTP_ENTITY_MAX);

    gCalls.clear();
    HHttpTr h2 = Get(Url(server.Port(), "/b"), "Host: 127.0.0.1");
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "bye");
    EXPECT_EQ(h2, 0);
    std::vector<httppeer::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].text, ExpectedGet("/a?x=1", "Host: 127.0.0.1\r\n"));
    EXPECT_EQ(reqs[1].text, ExpectedGet("/b", "Host: 127.0.0.1\r\n"));
    EXPECT_EQ(reqs[1].connection, reqs[0].connection);  // the same connection
    EXPECT_EQ(server.Connections(), 1);
  });
}

// The platform's user-agent text of these tests.
void TestUserAgent(char* szBuf) { std::strcpy(szBuf, "Handset/1.0"); }
const SysConfigPort kUaPort = {nullptr, nullptr,       nullptr, nullptr, nullptr,
                               nullptr, TestUserAgent, nullptr, nullptr};

TEST(HttpClient, HeaderLinesFollowTheirFixedOrderAndRules) {
  httppeer::HttpServer server;
  for (int i = 0; i < 4; ++i) server.Add(httppeer::Whole(kOk5));
  RunHttp([&] {
    _SysSetConfigPort(&kUaPort);
    NvSetString(HTTP_NV_PROFILE, "http://prof.example/p.xml");
    NvSetString(HTTP_NV_PROFILE_2G, "http://prof.example/2g.xml");
    const struct {
      const char* header;
      const char* sentLines;  // between the connection line and the profile line
    } kCases[] = {
        // Trailing line ends collapse to one; the platform's agent is added.
        {"Accept: */*\r\n\r\n", "Accept: */*\r\nUser-Agent: Handset/1.0\r\n"},
        // The caller's own agent (any case) keeps the platform's out.
        {"user-agent: Mine/2\nX-A: 1", "user-agent: Mine/2\nX-A: 1\r\n"},
        // No lines at all: nothing of the caller's, not even a line end.
        {"", "User-Agent: Handset/1.0\r\n"},
    };
    for (const auto& c : kCases) {
      gCalls.clear();
      Get(Url(server.Port(), "/h"), c.header);
      ASSERT_TRUE(WaitEnded(1)) << c.header;
    }
    // A network of access value 1 (GPRS) takes the other profile.
    TapiNetworkInfo gprs{};
    gprs.psSeviceType = TAPI_PS_SERVICE_TYPE_GPRS;
    TapiSelectNetworkInd(&gprs);
    gCalls.clear();
    Get(Url(server.Port(), "/g"), "");
    ASSERT_TRUE(WaitEnded(1));
    std::vector<httppeer::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(reqs[i].text, "GET /h HTTP/1.1\r\nConnection: keep-alive\r\n" +
                                  std::string(kCases[i].sentLines) +
                                  "x-wap-profile: \"http://prof.example/p.xml\"\r\n\r\n")
          << i;
    EXPECT_NE(reqs[3].text.find("x-wap-profile: \"http://prof.example/2g.xml\"\r\n"),
              std::string::npos);
    _SysSetConfigPort(nullptr);
  });
}

TEST(HttpClient, UrlIsEscapedAndPortAndPathTakenFromIt) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole(kOk5));
  server.Add(httppeer::Whole(kOk5));
  RunHttp([&] {
    tcpip::AddHost("web.test", 0x7F000001);
    std::string url = "http://web.test:" + std::to_string(server.Port()) + "/a b\xE9{x}";
    ASSERT_NE(Get(url), -1);
    ASSERT_TRUE(WaitEnded(1));
    // No path: "/".
    gCalls.clear();
    ASSERT_NE(Get("HTTP://127.0.0.1:" + std::to_string(server.Port())), -1);
    ASSERT_TRUE(WaitEnded(1));
    std::vector<httppeer::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].text.substr(0, 30), "GET /a%20b%E9%7Bx%7D HTTP/1.1\r");
    EXPECT_EQ(reqs[1].text.substr(0, 16), "GET / HTTP/1.1\r\n");
    EXPECT_EQ(tcpip::LookupsStarted(), 1);  // the name, not the dotted address
  });
}

TEST(HttpClient, RefusalsAtRequestStartLeaveEveryEntityFree) {
  RunHttp([] {
    std::string longProxy(519, 'p');
    std::string big(HTTP_REQUEST_SIZE_MAX + 1, 'b');
    char header[64];
    const struct {
      const char* what;
      std::function<HHttpTr()> call;
      UINT32 error;
    } kCases[] = {
        {"no URL",
         [&] {
           return HttpReq(nullptr, HTTP_METHOD_GET, header, nullptr, 0, "", OnResult, OnAbort);
         },
         HTTP_ERROR_BAD_ARGUMENT},
        {"empty URL",
         [&] { return HttpReq("", HTTP_METHOD_GET, header, nullptr, 0, "", OnResult, OnAbort); },
         HTTP_ERROR_BAD_ARGUMENT},
        {"no header text",
         [&] {
           return HttpReq("http://a/", HTTP_METHOD_GET, nullptr, nullptr, 0, "", OnResult, OnAbort);
         },
         HTTP_ERROR_BAD_ARGUMENT},
        {"proxy of 519 characters",
         [&] {
           return HttpReq("http://a/", HTTP_METHOD_GET, header, nullptr, 0, longProxy.c_str(),
                          OnResult, OnAbort);
         },
         HTTP_ERROR_PROXY_TOO_LONG},
        {"header and body above 1 MiB",
         [&] {
           return HttpReq("http://a/", HTTP_METHOD_POST, header, big.c_str(), (INT32)big.size(), "",
                          OnResult, OnAbort);
         },
         HTTP_ERROR_TOO_LARGE},
        {"tunnelled request line above 2047 characters",
         [&] {
           std::string url = "https://a/" + std::string(2100, 'p');
           return HttpReq(url.c_str(), HTTP_METHOD_GET, header, nullptr, 0, "127.0.0.1:3128",
                          OnResult, OnAbort);
         },
         HTTP_ERROR_TOO_LARGE},
        {"port of six digits",
         [&] {
           return HttpReq("http://a:123456/", HTTP_METHOD_GET, header, nullptr, 0, "", OnResult,
                          OnAbort);
         },
         HTTP_ERROR_BAD_ARGUMENT},
        {"port above 65535",
         [&] {
           return HttpReq("http://a:65536/", HTTP_METHOD_GET, header, nullptr, 0, "", OnResult,
                          OnAbort);
         },
         HTTP_ERROR_BAD_ARGUMENT},
        {"port 0",
         [&] {
           return HttpReq("http://a:0/", HTTP_METHOD_GET, header, nullptr, 0, "", OnResult,
                          OnAbort);
         },
         HTTP_ERROR_BAD_ARGUMENT},
        {"empty port",
         [&] {
           return HttpReq("http://a:/", HTTP_METHOD_GET, header, nullptr, 0, "", OnResult, OnAbort);
         },
         HTTP_ERROR_BAD_ARGUMENT},
        {"not http",
         [&] {
           return HttpReq("ftp://a/", HTTP_METHOD_GET, header, nullptr, 0, "", OnResult, OnAbort);
         },
         HTTP_ERROR_BAD_ARGUMENT},
        {"no result callback",
         [&] {
           return HttpReq("http://a/", HTTP_METHOD_GET, header, nullptr, 0, "", nullptr, OnAbort);
         },
         HTTP_ERROR_BAD_ARGUMENT},
        {"no abort callback",
         [&] {
           return HttpReq("http://a/", HTTP_METHOD_GET, header, nullptr, 0, "", OnResult, nullptr);
         },
         HTTP_ERROR_BAD_ARGUMENT},
        {"unknown method",
         [&] { return HttpReq("http://a/", 99, header, nullptr, 0, "", OnResult, OnAbort); },
         HTTP_ERROR_BAD_ARGUMENT},
        {"upload without chunk callbacks",
         [&] {
           std::strcpy(header, "Transfer-Encoding: chunked\r\n");
           return HttpReq("http://a/", HTTP_METHOD_POST, header, nullptr, 0, "", OnResult, OnAbort);
         },
         HTTP_ERROR_BAD_ARGUMENT},
        {"name the bearer cannot look up",
         [&] {
           pProtoMgr->contextInfo[0].protoState = PROTO_STATE_STOPPED;
           HHttpTr h =
               HttpReq("http://a/", HTTP_METHOD_GET, header, nullptr, 0, "", OnResult, OnAbort);
           pProtoMgr->contextInfo[0].protoState = PROTO_STATE_STARTED;
           return h;
         },
         HTTP_ERROR_LOOKUP},
        {"no callback table",
         [&] {
           return HttpChunkedReqEx("http://a/", HTTP_METHOD_GET, header, nullptr, 0, "", nullptr,
                                   kHttpBearer, nullptr);
         },
         HTTP_ERROR_BAD_ARGUMENT},
    };
    for (const auto& c : kCases) {
      header[0] = '\0';
      SysSetLastError(0);
      EXPECT_EQ(c.call(), -1) << c.what;
      EXPECT_EQ(SysGetLastError(), c.error) << c.what;
      EXPECT_EQ(HttpGetFreeEntities(), HTTP_ENTITY_MAX) << c.what;
    }
    PassMs(50);
    EXPECT_TRUE(gCalls.empty());  // a refused request calls nobody
  });
}

// A slow POST is marked as such at its start and only then.
TEST(HttpClient, OnlyASlowPostIsMarkedSlow) {
  httppeer::HttpServer server;
  RunHttp([&] {
    const struct {
      UINT8 method;
      BOOL slow;
    } kCases[] = {
        {HTTP_METHOD_POST_SLOW, TRUE}, {HTTP_METHOD_POST, FALSE}, {HTTP_METHOD_GET, FALSE}};
    for (const auto& k : kCases) {
      char header[8] = "";
      HHttpTr h =
          HttpReq(Url(server.Port()).c_str(), k.method, header, "ab", 2, "", OnResult, OnAbort);
      ASSERT_NE(h, -1);
      EXPECT_EQ(__HttpEntity(h).bGetSlow, k.slow) << int(k.method);
      EXPECT_TRUE(HttpAbortReq(h));
    }
  });
}

TEST(HttpClient, SeventhRequestFindsNoEntity) {
  httppeer::HttpServer server;
  for (int i = 0; i < HTTP_ENTITY_MAX; ++i) server.Add(httppeer::Response{{}, 0, false, true, ""});
  RunHttp([&] {
    for (int i = 0; i < HTTP_ENTITY_MAX; ++i) ASSERT_EQ(Get(Url(server.Port())), i);
    EXPECT_EQ(HttpGetFreeEntities(), 0);
    EXPECT_EQ(Get(Url(server.Port())), -1);
    EXPECT_EQ(SysGetLastError(), HTTP_ERROR_NO_ENTITY);
    for (int i = 0; i < HTTP_ENTITY_MAX; ++i) EXPECT_TRUE(HttpAbortReq(i));
    EXPECT_EQ(CallsOf(Call::ABORT).size(), (size_t)HTTP_ENTITY_MAX);
  });
}

TEST(HttpClient, UserAbortCallsTheAbortCallbackOnceAndAQueuedStartIsDropped) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole(kOk5));
  RunHttp([&] {
    SysSetLastError(0);
    EXPECT_FALSE(HttpAbortReq(-1));
    EXPECT_EQ(SysGetLastError(), 0u);
    EXPECT_FALSE(HttpAbortReq(3));  // free
    EXPECT_EQ(SysGetLastError(), HTTP_ERROR_BAD_ARGUMENT);
    EXPECT_FALSE(HttpAbortReq(6));
    EXPECT_EQ(SysGetLastError(), HTTP_ERROR_BAD_ARGUMENT);
    // The literal address queued the start at once; abort before it runs,
    // then a new request takes the same entity.
    HHttpTr a = Get(Url(server.Port(), "/first"));
    ASSERT_EQ(a, 0);
    EXPECT_NE(pHttp->httpEntity[a].pUniqueAsyncID, 0u);
    EXPECT_TRUE(HttpAbortReq(a));
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].kind, Call::ABORT);
    EXPECT_EQ(gCalls[0].reason, HTTP_ERROR_USER_ABORT);
    EXPECT_TRUE(gCalls[0].ended);
    HHttpTr b = Get(Url(server.Port(), "/second"));
    ASSERT_EQ(b, a);
    ASSERT_TRUE(WaitEnded(2));
    std::vector<httppeer::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].text.substr(0, 12), "GET /second ");
    EXPECT_EQ(CallsOf(Call::ABORT).size(), 1u);
    // A running request: one abort, its connection closed.
    server.Add(httppeer::Response{{}, 0, false, true, ""});
    gCalls.clear();
    HHttpTr c = Get(Url(server.Port(), "/slow"));
    PassMs(200);
    EXPECT_EQ(pHttp->httpEntity[c].status, HTTP_STATUS_WAITREPLY);
    EXPECT_TRUE(HttpAbortReq(c));
    PassMs(100);
    ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_USER_ABORT);
    EXPECT_TRUE(WaitForServer([&] { return server.Closed() >= 1; },
                              "close of the connection at the server"));
  });
}

TEST(HttpClient, UnknownHostEndsWithTheLookupAbort) {
  RunHttp([] {
    HHttpTr h = Get("http://nowhere.test/");
    ASSERT_NE(h, -1);
    EXPECT_NE(pHttp->httpEntity[h].hDnsTr, -1);
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].kind, Call::ABORT);
    EXPECT_EQ(gCalls[0].reason, HTTP_ERROR_LOOKUP);
  });
}

TEST(HttpClient, RefusedConnectionEndsWithTheConnectionAbort) {
  UINT16 port = 0;
  {
    httppeer::HttpServer gone;
    port = gone.Port();
  }
  RunHttp([&] {
    ASSERT_NE(Get(Url(port)), -1);
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].reason, HTTP_ERROR_CONNECTION);
  });
}

TEST(HttpClient, TimeOutsAbortOrEndTheBody) {
  httppeer::HttpServer server;
  server.Add(httppeer::Response{{}, 0, false, true, ""});         // never answers
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\n\r\npartial"));  // no length, stays open
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort"));
  RunHttp([&] {
    HttpTimeout t{10000};
    HHttpTr h =
        HttpChunkedReqEx(Url(server.Port(), "/silent").c_str(), HTTP_METHOD_GET,
                         const_cast<char*>(""), nullptr, 0, "", &kAllCallbacks, kHttpBearer, &t);
    ASSERT_NE(h, -1);
    EXPECT_EQ(pHttp->httpEntity[h].respTimeout, 10000u);
    PassMs(9000);
    EXPECT_TRUE(gCalls.size() <= 1u);  // only the ports notice
    ASSERT_TRUE(WaitEnded(1, 3000));
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_TIMEOUT);

    // A body without length ends by the time-out and is delivered.
    gCalls.clear();
    Get(Url(server.Port(), "/open"));
    ASSERT_TRUE(WaitEnded(1, 45000));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "partial");
    // Such a body leaves the connection unusable: it is closed, not kept.
    EXPECT_TRUE(WaitForServer([&] { return server.Closed() == 2; },
                              "close of the connection at the server"));
    for (const SocketInfo& si : pSocketSvc->sockInfo) EXPECT_EQ(si.sockState, SOCKET_STATE_NONE);
    // With a length the same time-out aborts.
    gCalls.clear();
    Get(Url(server.Port(), "/short"));
    ASSERT_TRUE(WaitEnded(1, 45000));
    ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_TIMEOUT);
    // A caller's time-out above the longest is cut.
    HttpTimeout hour{3600000};
    HHttpTr g =
        HttpChunkedReqEx(Url(server.Port(), "/x").c_str(), HTTP_METHOD_GET, const_cast<char*>(""),
                         nullptr, 0, "", &kAllCallbacks, kHttpBearer, &hour);
    EXPECT_EQ(pHttp->httpEntity[g].respTimeout, 1800000u);
    HttpAbortReq(g);
  });
}

TEST(HttpClient, SocketErrorsAbortExceptANormalClose) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\n\r\nuntil close"));
  server.Add(httppeer::Response{{}, 0, false, true, ""});
  RunHttp([&] {
    // A close carrying error 0xFFFF ends a body without length like any close.
    HHttpTr h = Get(Url(server.Port(), "/a"));
    // The peer runs in real time: the run is held until its header came.
    ASSERT_TRUE(
        WaitForServer([&] { return pHttp->httpEntity[h].status == HTTP_STATUS_HEADERLOADED; },
                      "the header of the answer to /a"));
    HttpEvent(pHttp->httpEntity[h].hSocket, SOCKET_EVENT_CLOSE, 0xFFFF);
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "until close");
    // The same error on a read aborts, as "network down".
    gCalls.clear();
    h = Get(Url(server.Port(), "/b"));
    // The connection and the request's sending run in real time: the run
    // is held until the request waits for its reply.
    ASSERT_TRUE(WaitForServer([&] { return pHttp->httpEntity[h].status == HTTP_STATUS_WAITREPLY; },
                              "the request to /b sent"));
    HttpEvent(pHttp->httpEntity[h].hSocket, SOCKET_EVENT_READ, 0xFFFF);
    ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_NETWORK_DOWN);
    EXPECT_EQ(HttpGetFreeEntities(), HTTP_ENTITY_MAX);
  });
}

// Each socket error an event carries becomes its abort reason; on a close
// only 41, the internal error and the aborted connection end the request
// with an abort (checked on a request placed on a socket by hand, so that
// nothing but the event decides).
TEST(HttpClient, SocketErrorsOfAnEventTakeTheirAbortReason) {
  RunHttp([] {
    const HSocket kSock = 20;  // no connection of the socket service
    const struct {
      INT32 event;
      INT32 error;
      UINT32 reason;
    } kCases[] = {
        {SOCKET_EVENT_READ, 41, HTTP_ERROR_SOCKET_41},
        {SOCKET_EVENT_READ, 0xFFFA, HTTP_ERROR_REFUSED},
        {SOCKET_EVENT_WRITE, 0xFFFB, HTTP_ERROR_REFUSED},
        {SOCKET_EVENT_READ, 0xFFFC, HTTP_ERROR_UNREACHABLE},
        {SOCKET_EVENT_CONNECT, 0xFFFD, HTTP_ERROR_UNREACHABLE},
        {SOCKET_EVENT_READ, 0xFFFE, HTTP_ERROR_TIMEOUT},
        {SOCKET_EVENT_WRITE, 0xFFFF, HTTP_ERROR_NETWORK_DOWN},
        {SOCKET_EVENT_READ, (INT32)SocketErrorCode(SOCKERR_CONN_RESET), HTTP_ERROR_OTHER_SOCKET},
        {SOCKET_EVENT_CLOSE, 41, HTTP_ERROR_SOCKET_41},
        {SOCKET_EVENT_CLOSE, (INT32)SocketErrorCode(SOCKERR_INTERNAL), HTTP_ERROR_OTHER_SOCKET},
        {SOCKET_EVENT_CLOSE, (INT32)SocketErrorCode(SOCKERR_CONN_ABORTED), HTTP_ERROR_OTHER_SOCKET},
    };
    for (const auto& c : kCases) {
      HttpEntity& e = pHttp->httpEntity[2];
      e.status = HTTP_STATUS_WAITREPLY;
      e.hSocket = kSock;
      e.httpAbortInd = OnAbort;
      e.did = OsGetCurrentDLL();
      gCalls.clear();
      HttpEvent(kSock, c.event, c.error);
      ASSERT_EQ(gCalls.size(), 1u) << c.event << " " << c.error;
      EXPECT_EQ(gCalls[0].kind, Call::ABORT) << c.event << " " << c.error;
      EXPECT_EQ(gCalls[0].h, 2) << c.event << " " << c.error;
      EXPECT_EQ(gCalls[0].reason, c.reason) << c.event << " " << c.error;
      EXPECT_EQ(e.status, HTTP_STATUS_NULL);
      EXPECT_EQ(e.hSocket, SOCKET_NONEXIST);
    }
  });
}

TEST(HttpClient, BearerTakenDownAbortsTheRunningRequest) {
  httppeer::HttpServer server;
  server.Add(httppeer::Response{{}, 0, false, true, ""});
  RunHttp([&] {
    Get(Url(server.Port(), "/a"));
    PassMs(300);
    // The data account's sockets are aborted by the stack.
    SocketCloseAllbyContextID(99);  // another context: nothing
    EXPECT_TRUE(gCalls.size() <= 1u);
    OemProtoDsNetworkCnf(1, 0, 0);
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_OTHER_SOCKET);
  });
}

TEST(HttpClient, IdleConnectionsOfABearerCanBeClosed) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole(kOk5));
  RunHttp([&] {
    Get(Url(server.Port()));
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_NE(httpSocket[0].hPersistentSocket, SOCKET_NONEXIST);
    EXPECT_FALSE(HttpCloseConnection(0, INVALID_HOBJ));
    EXPECT_TRUE(HttpCloseConnection(0, 5));  // another bearer: nothing
    EXPECT_NE(httpSocket[0].hPersistentSocket, SOCKET_NONEXIST);
    EXPECT_TRUE(HttpCloseConnection(0, kHttpBearer));
    EXPECT_EQ(httpSocket[0].hPersistentSocket, SOCKET_NONEXIST);
    EXPECT_EQ(httpSocket[0].hPersistentApp, INVALID_HOBJ);
    EXPECT_TRUE(WaitForServer([&] { return server.Closed() >= 1; },
                              "close of the connection at the server"));
  });
}

}  // namespace
