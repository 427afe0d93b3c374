// Response reception of the HTTP client against the scripted server: how
// the header block ends (also across reads), responses without body, the
// body by length, by the connection's end and by chunked coding, large
// bodies in pseudo chunks, interim answers, which connections stay open,
// malformed responses, endless lines and paused downloads.
#include <algorithm>
#include <cstring>
#include <string>

#include "HttpPeer.h"
#include "HttpTestEnv.h"

using namespace httptest;
using namespace std::string_literals;

namespace {

HHttpTr RxGet(UINT16 port, const std::string& path, UINT8 method = HTTP_METHOD_GET) {
  char h[8] = "";
  return HttpChunkedReqEx(Url(port, path).c_str(), method, h, nullptr, 0, "", &kAllCallbacks,
                          kHttpBearer, nullptr);
}

// A plain request: no chunk callback.
HHttpTr RxPlainGet(UINT16 port, const std::string& path) {
  char h[8] = "";
  return HttpReq(Url(port, path).c_str(), HTTP_METHOD_GET, h, nullptr, 0, "", OnResult, OnAbort);
}

httppeer::Response Pieces(std::vector<std::string> pieces, bool closeAfter = false) {
  httppeer::Response r;
  r.pieces = std::move(pieces);
  r.gapMs = 40;
  r.closeAfter = closeAfter;
  return r;
}

TEST(HttpResponse, HeaderBlockEndsInEitherFormAndMayArriveInPieces) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\nContent-Length: 2\n\nlf"));
  server.Add(Pieces({"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r", "\nbody"}));
  server.Add(Pieces({"HT", "TP/1.1 200 OK\r\nX: y\r\nContent-Length: 3\r\n\r\n", "abc"}));
  RunHttp([&] {
    const char* kBodies[3] = {"lf", "body", "abc"};
    const char* kHeaders[3] = {"Content-Length: 2\n", "Content-Length: 4\r\n",
                               "X: y\r\nContent-Length: 3\r\n"};
    for (int i = 0; i < 3; ++i) {
      gCalls.clear();
      std::string path = "/";  // appended: GCC 12 misreads "/" + std::string as overlapping
      path += std::to_string(i);
      ASSERT_NE(RxGet(server.Port(), path), -1);
      ASSERT_TRUE(WaitEnded(1)) << i;
      std::vector<Call> r = CallsOf(Call::RESULT);
      ASSERT_EQ(r.size(), 1u) << i;
      EXPECT_EQ(r[0].status, 0x20) << i;
      EXPECT_EQ(r[0].headers, kHeaders[i]) << i;
      EXPECT_EQ(r[0].data, kBodies[i]) << i;
    }
    EXPECT_EQ(server.Connections(), 1);  // all three on the kept connection
  });
}

// The header names are those that begin a line: the same text inside
// another line names nothing.
TEST(HttpResponse, HeaderNamesCountOnlyAtTheStartOfALine) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole(
      "HTTP/1.1 200 OK\r\nX-Original-Content-Length: 3\r\nContent-Length: 10\r\n\r\n0123456789"));
  server.Add(
      Pieces({"HTTP/1.1 200 OK\r\nX-Transfer-Encoding: chunked\r\nX-Connection: close\r\n"
              "Content-Length: 5\r\n\r\n",
              "hello"}));
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nend"));
  RunHttp([&] {
    for (const char* body : {"0123456789", "hello", "end"}) {
      gCalls.clear();
      RxGet(server.Port(), "/");
      ASSERT_TRUE(WaitEnded(1)) << body;
      ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u) << body;
      EXPECT_EQ(CallsOf(Call::RESULT)[0].data, body);
      EXPECT_TRUE(CallsOf(Call::CHUNK).empty()) << body;
    }
    EXPECT_EQ(server.Connections(), 1);  // no line said "Connection: close"
  });
}

// The status code is the status line's own: a line without one is no
// response, whatever a header line below holds; of two Content-Length
// lines that disagree neither can be trusted to end the body; and a header
// block with a NUL cannot be handed on as the text it is.
TEST(HttpResponse, StatusLineWithoutCodeDisagreeingLengthsAndNulsAreRefused) {
  httppeer::HttpServer server;
  const std::string kRefused[] = {
      "HTTP/1.1\r\nX-Retry: 200 later\r\nContent-Length: 2\r\n\r\nok",
      "HTTP/1.1 OK\r\nContent-Length: 2\r\n\r\nok",
      "HTTP/1.1 2000 OK\r\nContent-Length: 2\r\n\r\nok",
      "HTTP/1.1 -200 OK\r\nContent-Length: 2\r\n\r\nok",
      "HTTP/1.1 99 OK\r\nContent-Length: 2\r\n\r\nok",
      "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 12\r\n\r\nokGET / HTTP",
      "HTTP/1.1 200 OK\r\nX: a\0b\r\nContent-Length: 2\r\n\r\nok"s,
  };
  for (const std::string& text : kRefused) server.Add(httppeer::Whole(text));
  // Two lines that agree, and a code followed by no reason phrase.
  server.Add(
      httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nok"));
  server.Add(httppeer::Whole("HTTP/1.1 404\r\nContent-Length: 2\r\n\r\nno"));
  RunHttp([&] {
    for (const std::string& text : kRefused) {
      gCalls.clear();
      ASSERT_NE(RxGet(server.Port(), "/"), -1);
      ASSERT_TRUE(WaitEnded(1)) << text;
      EXPECT_TRUE(CallsOf(Call::RESULT).empty()) << text;
      ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u) << text;
      EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_CONNECTION) << text;
    }
    const struct {
      int status;
      const char* body;
    } kAccepted[] = {{0x20, "ok"}, {0x44, "no"}};
    for (const auto& c : kAccepted) {
      gCalls.clear();
      ASSERT_NE(RxGet(server.Port(), "/"), -1);
      ASSERT_TRUE(WaitEnded(1)) << c.body;
      std::vector<Call> r = CallsOf(Call::RESULT);
      const std::vector<Call> aborts = CallsOf(Call::ABORT);
      ASSERT_EQ(r.size(), 1u) << c.body << ": aborted with reason "
                              << (aborts.empty() ? -1 : (int)aborts[0].reason);
      EXPECT_EQ(r[0].status, c.status);
      EXPECT_EQ(r[0].data, c.body);
    }
  });
}

// Lines that break HTTP's own rules are protocol errors of the response,
// not texts to guess at: a header line without a colon, a Content-Length
// that is not a decimal number.
TEST(HttpResponse, MalformedHeaderLinesAndLengthsAreRefused) {
  httppeer::HttpServer server;
  const std::string kRefused[] = {
      "HTTP/1.1 200 OK\r\nX-Broken header\r\nContent-Length: 2\r\n\r\nok",
      "HTTP/1.1 200 OK\r\n: no name\r\nContent-Length: 2\r\n\r\nok",
      "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nok",
      "HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\nok",
      "HTTP/1.1 200 OK\r\nContent-Length: 2x\r\n\r\nok",
      "HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\nok",
      "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: +2\r\n\r\nok",
  };
  for (const std::string& text : kRefused) server.Add(httppeer::Whole(text));
  // A line continued on the next (which begins with a blank), and a length
  // followed by blanks or a semicolon.
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nX-Long: a\r\n b\r\nContent-Length: 2 \r\n\r\nok"));
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 2;\r\n\r\nok"));
  RunHttp([&] {
    for (const std::string& text : kRefused) {
      gCalls.clear();
      ASSERT_NE(RxGet(server.Port(), "/"), -1);
      ASSERT_TRUE(WaitEnded(1)) << text;
      EXPECT_TRUE(CallsOf(Call::RESULT).empty()) << text;
      ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u) << text;
      EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_CONNECTION) << text;
    }
    for (int i = 0; i < 2; ++i) {
      gCalls.clear();
      ASSERT_NE(RxGet(server.Port(), "/"), -1);
      ASSERT_TRUE(WaitEnded(1)) << i;
      std::vector<Call> r = CallsOf(Call::RESULT);
      ASSERT_EQ(r.size(), 1u) << i;
      EXPECT_EQ(r[0].data, "ok") << i;
    }
  });
}

// A chunk size is hexadecimal digits, then blanks or an extension at most:
// anything else ends the request with the chunk-size error instead of
// being read as 0, the last chunk, and the body taken as whole.
TEST(HttpResponse, ChunkSizesThatAreNoHexNumberAreRefused) {
  httppeer::HttpServer server;
  const char* kRefused[] = {"zz", "", "1x", "-1", "0x5"};
  for (const char* size : kRefused)
    server.Add(httppeer::Whole(std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "2\r\nok\r\n") +
                               size + "\r\nhello\r\n0\r\n\r\n"));
  server.Add(
      httppeer::Whole("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2 "
                      "\r\nok\r\n5;x=1\r\nhello\r\n0\r\n\r\n"));
  RunHttp([&] {
    for (const char* size : kRefused) {
      gCalls.clear();
      ASSERT_NE(RxGet(server.Port(), "/"), -1);
      ASSERT_TRUE(WaitEnded(1)) << size;
      ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u) << size;
      EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_CHUNK_SIZE) << size;
      EXPECT_EQ(ChunkText(), "ok") << size;
    }
    gCalls.clear();
    ASSERT_NE(RxGet(server.Port(), "/"), -1);
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_TRUE(CallsOf(Call::ABORT).empty());
    EXPECT_EQ(ChunkText(), "okhello");
  });
}

TEST(HttpResponse, ResponsesWithoutBodyAreDeliveredAtOnce) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole("HTTP/1.1 204 No Content\r\n\r\n"));
  server.Add(httppeer::Whole("HTTP/1.1 304 Not Modified\r\nETag: x\r\n\r\n"));
  // The length of a HEAD answer is the resource's; no body follows.
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n"));
  RunHttp([&] {
    const struct {
      UINT8 method;
      int status;
    } kCases[] = {{HTTP_METHOD_GET, 0x24}, {HTTP_METHOD_GET, 0x34}, {HTTP_METHOD_HEAD, 0x20}};
    for (const auto& c : kCases) {
      gCalls.clear();
      ASSERT_NE(RxGet(server.Port(), "/", c.method), -1);
      ASSERT_TRUE(WaitEnded(1, 1000)) << c.status;  // well within any time-out
      std::vector<Call> r = CallsOf(Call::RESULT);
      ASSERT_EQ(r.size(), 1u);
      EXPECT_EQ(r[0].status, c.status);
      EXPECT_TRUE(r[0].null);
    }
    std::vector<httppeer::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[2].text.substr(0, 7), "HEAD / ");
    // Kept after the 204; a 3xx status (the 304 as well) closes it.
    EXPECT_EQ(reqs[1].connection, reqs[0].connection);
    EXPECT_NE(reqs[2].connection, reqs[1].connection);
  });
}

TEST(HttpResponse, ChunkedCodingIsDecodedAndTheLengthGovernsWhenBothAreGiven) {
  std::string c26(26, 'z');
  httppeer::HttpServer server;
  server.Add(
      Pieces({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
              "1a;name=value\r\n" + c26 + "\r\n5\r\nhel", "lo\r\n", "0\r\nTrailer: x\r\n\r\n"}));
  server.Add(httppeer::Whole(
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 4\r\n\r\nwhat"));
  // A second Transfer-Encoding line names the coding.
  server.Add(
      httppeer::Whole("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n"
                      "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"));
  RunHttp([&] {
    ASSERT_NE(RxGet(server.Port(), "/c"), -1);
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_GE(gCalls.size(), 4u);
    // The headers first, then each chunk, then the closing null piece.
    std::vector<Call> r = CallsOf(Call::RESULT);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].headers, "Transfer-Encoding: chunked\r\n");
    EXPECT_TRUE(r[0].null);
    EXPECT_FALSE(r[0].ended);
    std::vector<Call> pieces = CallsOf(Call::CHUNK);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].data, c26);
    EXPECT_EQ(pieces[1].data, "hello");
    EXPECT_TRUE(pieces[2].null);
    EXPECT_TRUE(pieces[2].ended);
    EXPECT_EQ(HttpGetFreeEntities(), HTTP_ENTITY_MAX);

    gCalls.clear();
    RxGet(server.Port(), "/both");
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "what");
    EXPECT_TRUE(CallsOf(Call::CHUNK).empty());

    gCalls.clear();
    RxGet(server.Port(), "/second");
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_EQ(ChunkText(), "abc");
    // The chunked responses left the connection open for the next.
    EXPECT_EQ(server.Connections(), 1);
  });
}

TEST(HttpResponse, ChunkedResponseNeedsAChunkCallbackAndSaneSizes) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n"));
  server.Add(
      httppeer::Whole("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFF\r\nxx\r\n"));
  server.Add(httppeer::Whole("<html>not a response</html>\r\n\r\n"));
  // A size just under 2^31 that the receive buffer cannot grow by, and one
  // of 256 MiB that no heap of the handset holds.
  server.Add(
      httppeer::Whole("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7ffffff0\r\nxx\r\n"));
  server.Add(
      httppeer::Whole("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000\r\nxx\r\n"));
  RunHttp([&] {
    const struct {
      bool chunkCallback;
      UINT32 reason;
    } kCases[] = {{false, HTTP_ERROR_NO_CHUNK_CALLBACK},
                  {true, HTTP_ERROR_CHUNK_SIZE},
                  {true, HTTP_ERROR_CONNECTION},
                  {true, HTTP_ERROR_CHUNK_SIZE},
                  {true, HTTP_ERROR_NO_MEMORY}};
    for (const auto& c : kCases) {
      gCalls.clear();
      if (c.chunkCallback)
        RxGet(server.Port(), "/");
      else
        RxPlainGet(server.Port(), "/");
      ASSERT_TRUE(WaitEnded(1)) << c.reason;
      ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u) << c.reason;
      EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, c.reason);
    }
    // Each failure closed its connection.
    EXPECT_TRUE(WaitForServer([&] { return server.Closed() == 5; },
                              "close of the connection at the server"));
  });
}

TEST(HttpResponse, LargeBodiesComeInPseudoChunksOrAbortWithoutACallback) {
  std::string body(30000, 'B');
  for (size_t i = 0; i < body.size(); i += 1000) body[i] = static_cast<char>('a' + i / 1000 % 26);
  std::string big(60000, 'G');
  for (size_t i = 0; i < big.size(); i += 1000) big[i] = static_cast<char>('A' + i / 1000 % 26);
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 30000\r\n\r\n";
  httppeer::HttpServer server;
  server.Add(Pieces({head, body.substr(0, 15000), body.substr(15000)}));  // plain: aborted
  server.Add(Pieces({"HTTP/1.1 200 OK\r\nContent-Length: 60000\r\n\r\n", big.substr(0, 20000),
                     big.substr(20000, 20000), big.substr(40000)}));  // with chunks
  server.Add(httppeer::Whole(head + body));  // in the header's own read: whole
  RunHttp([&] {
    RxPlainGet(server.Port(), "/late");
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_NO_CHUNK_CALLBACK);

    gCalls.clear();
    RxGet(server.Port(), "/pieces");
    ASSERT_TRUE(WaitEnded(1));
    std::vector<Call> r = CallsOf(Call::RESULT);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].headers, "Content-Length: 60000\r\nTransfer-Encoding: Chunked\r\n");
    EXPECT_TRUE(r[0].null);
    std::vector<Call> pieces = CallsOf(Call::CHUNK);
    ASSERT_GE(pieces.size(), 2u);  // pieces of at most what was held, and the null one
    EXPECT_TRUE(pieces.back().null);
    for (size_t i = 0; i + 1 < pieces.size(); ++i) EXPECT_FALSE(pieces[i].null) << i;
    EXPECT_EQ(ChunkText(), big);

    gCalls.clear();
    RxPlainGet(server.Port(), "/whole");
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, body);
  });
}

TEST(HttpResponse, ConnectionIsClosedAfterRedirectsAndWhenTheServerSaysSo) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n1"));
  server.Add(httppeer::Whole("HTTP/1.1 302 Found\r\nLocation: /else\r\nContent-Length: 0\r\n\r\n"));
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1\r\n\r\n3"));
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n4"));
  RunHttp([&] {
    for (const char* path : {"/1", "/2", "/3", "/4"}) {
      gCalls.clear();
      RxGet(server.Port(), path);
      ASSERT_TRUE(WaitEnded(1)) << path;
    }
    // The redirection is delivered as it is; the client does not follow it.
    std::vector<httppeer::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 4u);
    EXPECT_EQ(reqs[1].connection, reqs[0].connection);  // kept after the 200
    EXPECT_NE(reqs[2].connection, reqs[1].connection);  // not after the 302
    EXPECT_NE(reqs[3].connection, reqs[2].connection);  // nor after "close"
    EXPECT_EQ(server.Connections(), 3);
  });
}

TEST(HttpResponse, RedirectStatusAndHeadersReachTheCaller) {
  httppeer::HttpServer server;
  server.Add(httppeer::Whole("HTTP/1.1 302 Found\r\nLocation: /else\r\nContent-Length: 0\r\n\r\n"));
  RunHttp([&] {
    RxGet(server.Port(), "/old");
    ASSERT_TRUE(WaitEnded(1));
    std::vector<Call> r = CallsOf(Call::RESULT);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].status, 0x32);
    EXPECT_EQ(r[0].headers, "Location: /else\r\nContent-Length: 0\r\n");
    EXPECT_EQ(server.Requests().size(), 1u);
  });
}

TEST(HttpResponse, BodyWithoutLengthEndsWithTheConnection) {
  httppeer::HttpServer server;
  server.Add(Pieces({"HTTP/1.0 200 OK\r\n\r\nfirst ", "second"}, true));
  server.Add(Pieces({"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nonly"}, true));
  RunHttp([&] {
    RxGet(server.Port(), "/a");
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "first second");
    // A body cut short of its length is no result: the connection ended
    // before the response was complete.
    gCalls.clear();
    RxGet(server.Port(), "/b");
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_TRUE(CallsOf(Call::RESULT).empty());
    ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_CONNECTION);
    for (const SocketInfo& si : pSocketSvc->sockInfo) EXPECT_EQ(si.sockState, SOCKET_STATE_NONE);
  });
}

// Bytes a server sends past the end of a body (its length, or no body at
// all) belong to no response: the body ends where it should, and the
// connection is not used again, whether the surplus came with the body or
// arrived while the connection lay idle. The next request gets its own
// answer on a new connection instead of the surplus.
TEST(HttpResponse, BytesPastTheBodyAreNotTakenForTheNextResponse) {
  const std::string forged = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nforged";
  const struct {
    const char* name;
    httppeer::Response response;
    UINT8 method;
    const char* body;  // nullptr: no body
  } kCases[] = {
      {"same read", httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok" + forged),
       HTTP_METHOD_GET, "ok"},
      {"later read", Pieces({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", forged}),
       HTTP_METHOD_GET, "ok"},
      {"body read after the header",
       Pieces({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n", "ok" + forged}), HTTP_METHOD_GET,
       "ok"},
      {"HEAD", httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody"),
       HTTP_METHOD_HEAD, nullptr},
      {"204", httppeer::Whole("HTTP/1.1 204 No Content\r\n\r\n" + forged), HTTP_METHOD_GET,
       nullptr},
      {"chunked",
       Pieces({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n",
               "\r\n" + forged}),
       HTTP_METHOD_GET, nullptr},
  };
  httppeer::HttpServer server;
  for (const auto& c : kCases) {
    server.Add(c.response);
    server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nreal"));
  }
  RunHttp([&] {
    for (const auto& c : kCases) {
      gCalls.clear();
      ASSERT_NE(RxGet(server.Port(), "/bad", c.method), -1) << c.name;
      ASSERT_TRUE(WaitEnded(1)) << c.name;
      std::vector<Call> r = CallsOf(Call::RESULT);
      ASSERT_EQ(r.size(), 1u) << c.name;
      if (c.body != nullptr) {
        EXPECT_EQ(r[0].data, c.body) << c.name;
      } else if (c.method == HTTP_METHOD_HEAD || r[0].status == 0x24) {
        EXPECT_TRUE(r[0].null) << c.name;
      } else {
        EXPECT_EQ(ChunkText(), "ok") << c.name;
      }
      // The connection is dropped, at the latest once the later piece came.
      EXPECT_TRUE(WaitUntil([] {
        for (const HttpSocket& row : httpSocket)
          if (row.hPersistentSocket != SOCKET_NONEXIST) return false;
        return true;
      })) << c.name;

      gCalls.clear();
      ASSERT_NE(RxGet(server.Port(), "/next"), -1) << c.name;
      ASSERT_TRUE(WaitEnded(1)) << c.name;
      r = CallsOf(Call::RESULT);
      ASSERT_EQ(r.size(), 1u) << c.name;
      EXPECT_EQ(r[0].data, "real") << c.name;
      std::vector<httppeer::Request> reqs = server.Requests();
      ASSERT_GE(reqs.size(), 2u);
      EXPECT_NE(reqs[reqs.size() - 1].connection, reqs[reqs.size() - 2].connection) << c.name;
    }
  });
}

// A body given in pieces that the connection's end cuts off is no result
// either: after the pieces that came, the request is aborted instead of
// ending with the closing null piece as if it were whole (by length), or
// waiting for the time-out (chunked).
TEST(HttpResponse, PiecesCutOffByTheConnectionsEndAreAborted) {
  std::string part(30000, 'p');
  httppeer::HttpServer server;
  server.Add(Pieces({"HTTP/1.1 200 OK\r\nContent-Length: 60000\r\n\r\n", part}, true));
  server.Add(Pieces({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "3\r\none\r\n2\r\nt"},
                    true));
  RunHttp([&] {
    for (const char* text : {"pseudo", "chunked"}) {
      gCalls.clear();
      RxGet(server.Port(), "/cut");
      ASSERT_TRUE(WaitEnded(1, 2000)) << text;  // far within the 40 s time-out
      EXPECT_EQ(ChunkText(), text == std::string("pseudo") ? part : "one") << text;
      for (const Call& c : CallsOf(Call::CHUNK)) EXPECT_FALSE(c.null) << text;
      ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u) << text;
      EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_CONNECTION) << text;
      EXPECT_EQ(HttpGetFreeEntities(), HTTP_ENTITY_MAX) << text;
    }
  });
}

TEST(HttpResponse, InterimAnswersAreSkipped) {
  httppeer::HttpServer server;
  server.Add(
      Pieces({"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}));
  server.Add(httppeer::Whole(
      "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 3\r\n\r\nnew"));
  RunHttp([&] {
    RxGet(server.Port(), "/later");
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].status, 0x20);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "ok");
    gCalls.clear();
    RxGet(server.Port(), "/same-read");
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].status, 0x21);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "new");
  });
}

// What a server sends before its header block ends is bounded: a long run
// of interim answers in one read is taken in turn, and a header block that
// fills the whole receive buffer without ending is refused at once
// instead of holding the request until its time-out.
TEST(HttpResponse, InterimRunsAndEndlessHeaderBlocksAreBounded) {
  std::string interim;
  for (int i = 0; i < 9000; ++i) interim += "HTTP 100\n\n";
  httppeer::HttpServer server;
  server.Add(httppeer::Whole(interim + "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
  server.Add(httppeer::Whole("HTTP/1.1 200 OK\r\nX: " + std::string(110000, 'a')));
  RunHttp([&] {
    RxGet(server.Port(), "/interim");
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(CallsOf(Call::RESULT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].status, 0x20);
    EXPECT_EQ(CallsOf(Call::RESULT)[0].data, "ok");

    gCalls.clear();
    RxGet(server.Port(), "/endless");
    ASSERT_TRUE(WaitEnded(1, 2000));  // far within the 40 s time-out
    EXPECT_TRUE(CallsOf(Call::RESULT).empty());
    ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u);
    EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, HTTP_ERROR_TOO_LARGE);
    for (const SocketInfo& si : pSocketSvc->sockInfo) EXPECT_EQ(si.sockState, SOCKET_STATE_NONE);
  });
}

// A hostile server's line that never ends, of every kind the client reads,
// ends the request within the receive buffer: a status line, a header
// line, a header block of endless lines, a chunk-size line of endless
// digits or with an endless extension are refused with the size error as
// soon as they fill the buffer, instead of holding the request (and a
// core) for good; a line as long as the buffer allows is still read. The
// trailer after the last chunk is never read: the body is whole at the
// last chunk, and the connection, whose next bytes belong to no response,
// is closed instead of kept.
TEST(HttpResponse, EndlessLinesOfEveryKindEndWithinTheReceiveBuffer) {
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const struct {
    const char* name;
    std::string head;
    std::string endless;  // "" for a response that ends
    UINT32 reason;        // 0: the body arrives whole
    const char* body;
  } kCases[] = {
      {"an extension of 96 KiB",
       chunked + "5;x=" + std::string(96 * 1024, 'e') + "\r\nhello\r\n0\r\n\r\n", "", 0, "hello"},
      {"status line", "HTTP/1.1 200 ", "a", HTTP_ERROR_TOO_LARGE, ""},
      {"header line", "HTTP/1.1 200 OK\r\nX-Long: ", "a", HTTP_ERROR_TOO_LARGE, ""},
      {"header block", "HTTP/1.1 200 OK\r\n", "X-More: a\r\n", HTTP_ERROR_TOO_LARGE, ""},
      {"chunk size", chunked + "2\r\nok\r\n", "0", HTTP_ERROR_TOO_LARGE, "ok"},
      {"chunk extension", chunked + "2\r\nok\r\n5;x=", "e", HTTP_ERROR_TOO_LARGE, "ok"},
      {"chunk size of 200 KiB",
       chunked + "2\r\nok\r\n" + std::string(200 * 1024, '0') + "5\r\nhello\r\n0\r\n\r\n", "",
       HTTP_ERROR_TOO_LARGE, "ok"},
      {"trailer", chunked + "2\r\nok\r\n0\r\nX-Trailer: ", "t", 0, "ok"},
  };
  httppeer::HttpServer server;
  for (const auto& c : kCases) {
    httppeer::Response r = httppeer::Whole(c.head);
    r.endless = c.endless;
    server.Add(r);
  }
  RunHttp([&] {
    int closed = 0;
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.name);
      gCalls.clear();
      const HHttpTr h = RxGet(server.Port(), "/");
      ASSERT_NE(h, -1);
      INT32 most = 0;
      auto ended = [&] {
        most = std::max(most, pHttp->httpEntity[h].dynamicBufferLength);
        for (const Call& k : gCalls)
          if (k.kind == Call::ABORT || (k.kind == Call::CHUNK && k.null)) return true;
        return false;
      };
      ASSERT_TRUE(WaitUntil(ended, 1500));  // far within the 40 s time-out
      EXPECT_LE(most, HTTP_DYNAMIC_BUFFER_LEN_MAX);
      EXPECT_EQ(ChunkText(), c.body);
      if (c.reason != 0) {
        ASSERT_EQ(CallsOf(Call::ABORT).size(), 1u);
        EXPECT_EQ(CallsOf(Call::ABORT)[0].reason, c.reason);
      } else {
        EXPECT_TRUE(CallsOf(Call::ABORT).empty());
      }
      EXPECT_EQ(HttpGetFreeEntities(), HTTP_ENTITY_MAX);
      // A connection that went wrong is closed, not kept for the next.
      if (c.reason != 0 || !c.endless.empty()) {
        ++closed;
        EXPECT_TRUE(WaitUntil([&] { return server.Closed() == closed; }));
        for (const HttpSocket& row : httpSocket) EXPECT_EQ(row.hPersistentSocket, SOCKET_NONEXIST);
      }
    }
    EXPECT_GT(server.EndlessBytes(), 6u * HTTP_DYNAMIC_BUFFER_LEN_MAX);
  });
}

TEST(HttpResponse, PausedDownloadWaitsInTheSocketUntilResumed) {
  httppeer::HttpServer server;
  server.Add(Pieces({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\none\r\n",
                     "3\r\ntwo\r\n0\r\n\r\n"}));
  RunHttp([&] {
    HHttpTr h = RxGet(server.Port(), "/p");
    // Not receiving a body yet: nothing to pause.
    EXPECT_FALSE(HttpPauseReq(h, HTTP_DOWNLOAD_PAUSE));
    gOnCall = [](const Call& c) {
      if (c.kind == Call::CHUNK && c.data == "one") {
        EXPECT_TRUE(HttpPauseReq(c.h, HTTP_DOWNLOAD_PAUSE));
      }
    };
    ASSERT_TRUE(WaitUntil([&] { return ChunkText() == "one"; }));
    EXPECT_TRUE(pHttp->httpEntity[h].bPause);
    // The rest arrives meanwhile and waits in the socket.
    ASSERT_TRUE(WaitForServer([&] { return server.Answered() == 1; }, "rest of the answer"));
    PassMs(100);
    EXPECT_EQ(ChunkText(), "one");
    gOnCall = nullptr;
    EXPECT_TRUE(HttpResumeReq(h, HTTP_DOWNLOAD_RESUME));
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_EQ(ChunkText(), "onetwo");
    // Other messages of a pause change nothing.
    EXPECT_TRUE(HttpPauseReq(h, HTTP_CLIENT_CERT_PAUSE));
    EXPECT_FALSE(HttpPauseReq(h, HTTP_DOWNLOAD_PAUSE));
  });
}

}  // namespace
