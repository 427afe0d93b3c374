// Tests of the blog client's network service over its transfer manager
// with a busy bearer (requests stay queued and are read back as written):
// the requests and their fields (the upload of several files, a post
// without media, a vanished file, the password login form), the answers
// (plain and chunked, their update codes, the site, blog and album lists,
// the upload states), aborts and transfer manager states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "DllMgr.h"
#include "FileMgr.h"
#include "Harness.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "MyBlogApp.h"
#include "MyBlogDefs.h"
#include "MyBlogNetFields.h"
#include "MyBlogNetSvc.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUiModel.h"
#include "MyBlogViewHandler.h"
#include "PseudoDlls.h"
#include "blogsvc/BlogSvc.h"

namespace {

// 200 as the HTTP client reports a status (its WSP form).
constexpr UINT8 kHttpOk = 0x20;

using myblogtest::PutFile;
using myblogtest::PutJpeg;
using myblogtest::RunBlog;
using myblogtest::W;

// Every view of the model (codes sent to all views).
struct AllViews : CMUiMvcObserver {
  std::vector<int> codes;
  void Update(int code) override { codes.push_back(code); }
};

// The top screen (codes sent to all views and to the top only).
struct TopView : CMUiView {
  std::vector<int> codes;
  void Update(int code) override { codes.push_back(code); }
};

// The client with its model and network service; the transfer manager
// holds every request (another one is in flight).
struct Client {
  MyBlogUiModel* model = nullptr;
  MyBlogNetSvc* net = nullptr;
  TransferMgr* transfer = nullptr;
  AllViews all;
  TopView* top = new TopView();

  Client() {
    EXPECT_TRUE(MyBlogApp::Instance()->Create(DID_MY_BLOG, MY_BLOG_EH_NAME));
    EXPECT_TRUE(addBlogFieldV(MY_BLOG_FIELD_HOST, "gw.example.com"));
    model = new MyBlogUiModel();
    EXPECT_TRUE(model->initNetSvcHandler());
    net = model->GetNetSvc();
    transfer = net->getTransferMgr();
    EXPECT_NE(transfer, nullptr);
    transfer->setProtoStat(PROTO_BEARER_STARTED);
    transfer->setUploadingState(TRUE);
    model->AddView(&all);
    top->SetModel(model);
    MyBlogViewHandler::Instance()->pushToViewHandler(top);
  }
  ~Client() {
    MyBlogViewHandler::Instance()->popFromViewHandler();
    delete top;
    model->RemoveView(&all);
    model->EraseUploadData();  // nothing left to save
    delete model;
    deleteBlogFieldV(MY_BLOG_FIELD_HOST);
    MyBlogApp::Destroy();
  }

  std::vector<HTTPReqMsg*> Queued() const {
    return {transfer->getQueuedMsgs().begin(), transfer->getQueuedMsgs().end()};
  }
  void Respond(const std::string& xml, const char* type = "text/xml; charset=utf-8") {
    std::string headers = std::string("Content-type: ") + type + "\r\n";
    std::string body = xml;
    net->httpRespond(1, 0, kHttpOk, headers.data(), body.data(), (INT32)body.size());
  }
  void Clear() {
    all.codes.clear();
    top->codes.clear();
  }
};

// The whole message as it goes out (a resized photo is made first); the
// body is written piece by piece as the HTTP service asks for it.
std::string Wire(HTTPReqMsg* msg) {
  if (msg->getIsConverted()) {
    EXPECT_TRUE(msg->convertImage());
  }
  std::vector<char> buf(1 << 16);
  int len = (int)buf.size();
  BOOL done = msg->getMsg(buf.data(), &len);
  std::string out(buf.data(), (size_t)len);
  for (int i = 0; !done && i < 1000; ++i) {
    len = (int)buf.size();
    done = msg->getBody(buf.data(), &len);
    out.append(buf.data(), (size_t)len);
  }
  EXPECT_TRUE(done);
  return out;
}

std::string Field(const char* name, const std::string& value) {
  return std::string("Content-disposition: form-data;name=\"") + name + "\"\r\n\r\n" + value +
         "\r\n";
}

UploadData* NewPost(const char* site) {
  auto* d = new UploadData();
  d->SetBlogID(W(site).data());
  d->SetTitle(W("Trip").data());
  d->SetNote(W("Day one").data());
  return d;
}

TEST(MyBlogNetSvc, UploadSendsOnePostPerFileOfTheGroup) {
  RunBlog([] {
    Client c;
    PutJpeg("/User/a.jpg", 64, 48);
    PutJpeg("/User/b.jpg", 32, 32);
    PutFile("/User/c.3gp", std::string(1500, 'v'));
    UploadData* d = NewPost("s1");
    d->SetAlbumID(W("al9").data());
    d->SetPrivacy(TRUE);
    for (const char* p : {"/User/a.jpg", "/User/b.jpg", "/User/c.3gp"}) d->SetFilePath(p);
    ASSERT_TRUE(c.model->SetUploadData(d));
    c.net->reqUpload();
    EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtUploadStart});
    EXPECT_EQ(c.net->getReqCount(), 3);
    const std::vector<HTTPReqMsg*> q = c.Queued();
    ASSERT_EQ(q.size(), 3u);
    const std::string key = std::to_string(d->GetGkey());
    const char* types[] = {"P", "P", "V"};
    const char* parts[] = {"photo\";fileName=\"a.jpg\"", "photo\";fileName=\"b.jpg\"",
                           "video\";fileName=\"c.3gp\""};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(q[i]->getReqMsgID(), 0x17000000 + d->GetGkey() * 256 + i);
      EXPECT_STREQ(q[i]->getURL(), "https://gw.example.com/mblog/v1/upload");
      EXPECT_EQ(q[i]->getMethod(), HTTP_METHOD_POST);
      const std::string w = Wire(q[i]);
      EXPECT_NE(w.find("Host: gw.example.com\r\n"), std::string::npos);
      EXPECT_NE(w.find("Content-type: multipart/form-data;boundary=\"myblog1akdlqmffhrmrnqufwk\""),
                std::string::npos);
      // The photos are resized at send time: their length comes later.
      EXPECT_EQ(w.find("Content-Length"), i == 2 ? w.find("Content-Length") : std::string::npos);
      for (const std::string& f :
           {Field("site", "s1"), Field("title", "Trip"), Field("content", "Day one"),
            Field("albumId", "al9"), Field("groupKey", key), Field("groupCnt", "3"),
            Field("groupItemNum", std::to_string(i + 1)), Field("privacy", "true"),
            Field("type", types[i])})
        EXPECT_NE(w.find(f), std::string::npos) << f;
      EXPECT_NE(w.find(parts[i]), std::string::npos);
      EXPECT_EQ(w.find("albumName"), std::string::npos);
    }
    EXPECT_NE(Wire(q[2]).size(), 0u);
  });
}

TEST(MyBlogNetSvc, PostWithoutMediaAndANewAlbum) {
  RunBlog([] {
    Client c;
    UploadData* d = NewPost("s1");
    d->SetAlbumID(W("old").data());
    d->SetAlbumName(W("New one").data());
    d->SetNewAlbumIsCreated(TRUE);
    ASSERT_TRUE(c.model->SetUploadData(d));
    c.net->reqUpload();
    const std::vector<HTTPReqMsg*> q = c.Queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]->getReqMsgID(), -1);
    const std::string w = Wire(q[0]);
    for (const std::string& f :
         {Field("type", "B"), Field("groupItemNum", "1"), Field("groupCnt", "0"),
          Field("albumName", "New one"), Field("privacy", "false")})
      EXPECT_NE(w.find(f), std::string::npos) << f;
    EXPECT_EQ(w.find("albumId"), std::string::npos);
    EXPECT_EQ(w.find("fileName"), std::string::npos);
    EXPECT_NE(w.find("Content-Length: "), std::string::npos);
    EXPECT_EQ(d->GetAlbumID()[0], 0);
  });
}

TEST(MyBlogNetSvc, AFileRemovedBeforeItsRequestFailsAlone) {
  RunBlog([] {
    Client c;
    PutFile("/User/a.mp3", std::string(10, 'v'));
    UploadData* d = NewPost("s1");
    d->SetFilePath("/User/gone.jpg");
    d->SetFilePath("/User/a.mp3");
    ASSERT_TRUE(c.model->SetUploadData(d));
    c.net->reqUpload();
    ASSERT_EQ(c.Queued().size(), 1u);
    EXPECT_EQ(c.Queued()[0]->getReqMsgID() & 0xFF, 1);
    EXPECT_EQ(d->GetUploadFileStatus(0), UPLOAD_STATUS_FAILED);
    EXPECT_EQ(d->GetUploadFileStatus(1), UPLOAD_STATUS_WAIT);
    EXPECT_EQ(c.net->getReqCount(), 1);
    EXPECT_EQ(c.all.codes, (std::vector<int>{NetEvtUploadStart, NetEvtUploadUpdateState}));
    // Audio goes as a video part.
    EXPECT_NE(Wire(c.Queued()[0]).find(Field("type", "V")), std::string::npos);
  });
}

TEST(MyBlogNetSvc, EveryFileOfALargePostGetsItsLength) {
  RunBlog([] {
    Client c;
    UploadData* d = NewPost("s1");
    for (int i = 0; i < MY_BLOG_MEDIA_COUNT_MAX; ++i) {
      const std::string p = "/User/v" + std::to_string(i) + ".3gp";
      PutFile(p.c_str(), std::string(100 + (size_t)i, 'v'));
      d->SetFilePath(p.c_str());
    }
    ASSERT_TRUE(c.model->SetUploadData(d));
    c.net->reqUpload();
    const std::vector<HTTPReqMsg*> q = c.Queued();
    ASSERT_EQ(q.size(), (size_t)MY_BLOG_MEDIA_COUNT_MAX);
    for (HTTPReqMsg* m : q) {
      const std::string w = Wire(m);
      const size_t at = w.find("Content-Length: ");
      ASSERT_NE(at, std::string::npos);
      const size_t head = w.find("\r\n\r\n") + 4;
      EXPECT_EQ(std::stoul(w.substr(at + 16)), w.size() - head);
    }
  });
}

TEST(MyBlogNetSvc, SiteRequestsAndThePasswordLogin) {
  RunBlog([] {
    Client c;
    c.net->reqLoginCheck(nullptr);  // stops the call
    c.net->reqLoginCheck("s1");
    c.net->reqLogin("s2");
    c.net->reqSites("");
    c.net->reqBlogs("s1");
    c.net->reqAlbums("s1");
    c.net->reqLogout("s1");
    c.net->reqLogin("s1", "a%40b", "p%26q");
    const std::vector<HTTPReqMsg*> q = c.Queued();
    ASSERT_EQ(q.size(), 7u);
    const struct {
      const char* url;
      long id;
    } want[] = {
        {"https://gw.example.com/mblog/v1/auth/logincheck?site=s1", 0x0E000000},
        {"https://gw.example.com/mblog/v1/oauth/login?site=s2", 0x0F000000},
        {"https://gw.example.com/mblog/v4/sites?siteVer=0", 0x12000000},
        {"https://gw.example.com/mblog/v1/blogs?site=s1&type=B", 0x15000000},
        {"https://gw.example.com/mblog/v1/albums?site=s1&type=P", 0x16000000},
        {"https://gw.example.com/mblog/v1/auth/logout?site=s1", -1},
        {"https://gw.example.com/mblog/v1/auth/login", 0x0F000000},
    };
    for (size_t i = 0; i < q.size(); ++i) {
      EXPECT_STREQ(q[i]->getURL(), want[i].url);
      EXPECT_EQ(q[i]->getReqMsgID(), want[i].id);
    }
    // The HTTP client writes no Host line of its own: every request of the
    // blog client names its server, as an HTTP/1.1 server demands. (A
    // message is written once: its header writers free what they wrote.)
    auto namesItsServer = [](const std::string& w) {
      const size_t host = w.find("Host: gw.example.com\r\n");
      return host != std::string::npos && (host == 0 || w[host - 1] == '\n');
    };
    for (size_t i = 0; i + 1 < q.size(); ++i) EXPECT_TRUE(namesItsServer(Wire(q[i]))) << i;
    const std::string form = "site=s1&userId=a%40b&password=p%26q";
    const std::string w = Wire(q[6]);
    EXPECT_NE(w.find("Content-type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(w.find("Content-Length: " + std::to_string(form.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(w.substr(w.size() - form.size()), form);
    EXPECT_NE(w.find("userNo: "), std::string::npos);
    EXPECT_TRUE(namesItsServer(w)) << w;
    EXPECT_EQ(c.net->getReqCount(), 1);
  });
}

// The login form is encoded as the login check's query is on its way (the
// HTTP client escapes the query): a site id, a user name and a password
// beyond ASCII go percent-encoded (UTF-8), not as raw bytes.
TEST(MyBlogNetSvc, TheLoginFormIsEncodedAsTheQueryIs) {
  RunBlog([] {
    Client c;
    const char* site = "bl\xc3\xb6g";
    c.net->reqLogin(site, "j\xc3\xbcrg", "p\x7f");
    const std::vector<HTTPReqMsg*> q = c.Queued();
    ASSERT_EQ(q.size(), 1u);
    const std::string form = "site=bl%C3%B6g&userId=j%C3%BCrg&password=p%7F";
    const std::string w = Wire(q[0]);
    EXPECT_NE(w.find("Content-Length: " + std::to_string(form.size()) + "\r\n"), std::string::npos)
        << w;
    EXPECT_EQ(w.substr(w.size() - form.size()), form);
  });
}

// A site id from the gateway's list that holds query characters stays one
// value: it neither adds a parameter nor ends the query or the form.
// The browser as a pseudo module: the URLs it is asked to open.
std::vector<std::string> gNsvcBrowserUrls;
BOOL NsvcBrowserPeer(UINT32 action, ULONG, ULONG, void* pParam3) {
  if (action == BR_DISPATCH_GO_URL && pParam3 != nullptr)
    gNsvcBrowserUrls.push_back(static_cast<BrDataInfo*>(pParam3)->szUrl);
  return TRUE;
}

TEST(MyBlogNetSvc, ASiteIdIsOneEncodedValue) {
  RunBlog([] {
    Client c;
    const char* site = "s1&type=X#a b=c";
    c.net->reqLoginCheck(site);
    c.net->reqBlogs(site);
    c.net->reqLogin(site);
    c.net->reqLogin(site, "u", "p");
    const std::vector<HTTPReqMsg*> q = c.Queued();
    ASSERT_EQ(q.size(), 4u);
    const char* const want[] = {
        "https://gw.example.com/mblog/v1/auth/logincheck?site=s1%26type%3DX%23a%20b%3Dc",
        "https://gw.example.com/mblog/v1/blogs?site=s1%26type%3DX%23a%20b%3Dc&type=B",
        "https://gw.example.com/mblog/v1/oauth/login?site=s1%26type%3DX%23a%20b%3Dc",
    };
    for (size_t i = 0; i < 3; ++i) EXPECT_STREQ(q[i]->getURL(), want[i]);
    const std::string form = "site=s1%26type%3DX%23a%20b%3Dc&userId=u&password=p";
    const std::string w = Wire(q[3]);
    EXPECT_NE(w.find("Content-Length: " + std::to_string(form.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(w.substr(w.size() - form.size()), form);
    // The browser is handed the site's view address with the id encoded too.
    ASSERT_TRUE(DllDispatch(DLL_CREATE, 0, 0, nullptr));
    ASSERT_TRUE(DllDispatch(DLL_CREATE, 1, 0, nullptr));
    ASSERT_TRUE(testsupport::AddPseudoDll(DID_BROWSER, NsvcBrowserPeer));
    ASSERT_TRUE(DllExecute(DID_BROWSER, DID_ORVEL_BUILT_IN));
    harness::ExpectHeapBlocksLeft("DllLdt.cpp");  // the module table keeps its entries
    gNsvcBrowserUrls.clear();
    c.net->reqView(site);
    ASSERT_EQ(gNsvcBrowserUrls.size(), 1u);
    const std::string view = std::string(getBlogField(MY_BLOG_FIELD_HOST)) +
                             getBlogField(MY_BLOG_FIELD_PATH_VIEW) +
                             "?site=s1%26type%3DX%23a%20b%3Dc";
    EXPECT_EQ(gNsvcBrowserUrls[0], view);
  });
}

TEST(MyBlogNetSvc, AnswersGiveTheirUpdateCodes) {
  RunBlog([] {
    const struct {
      const char* xml;
      int code;
      const char* message;
    } cases[] = {
        {"<response><logincheck/></response>", NetEvtValidAcct, nullptr},
        {"<response><logout id=\"L\"/></response>", NetEvtLogoutSuccess, nullptr},
        {"<response status=\"failure\"><error code=\"903\">log in</error></response>",
         NetEvtLoginRequired, "log in"},
        {"<response status=\"failure\"><error code=\"101\">bad</error></response>",
         NetEvtLoginFailed, "bad"},
        {"<response status=\"failure\"><error code=\"205\">no</error></response>", NetFailedRespond,
         "no"},
        {"<response status=\"failure\"><error code=\"999\">odd</error></response>",
         NetEvtUnKnownError, "odd"},
        {"<response status=\"failure\"><error>none</error></response>", NetEvtUnKnownError, "none"},
        {"<response><user id=\"u\"/><call_back_url>https://b/cb</call_back_url></response>",
         NetEvtGoBrowsingForOAuth, nullptr},
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(k.xml);
      Client c;
      c.net->reqLoginCheck("s1");
      c.Respond(k.xml);
      EXPECT_EQ(c.all.codes, std::vector<int>{k.code});
      EXPECT_EQ(c.top->codes, std::vector<int>{k.code});
      const WCHAR* msg = c.model->GetErrorMsg();
      if (k.message == nullptr) {
        EXPECT_EQ(msg, nullptr);
      } else {
        ASSERT_NE(msg, nullptr) << "no message";
        EXPECT_EQ(myblogtest::Narrow(msg), k.message);
      }
      EXPECT_EQ(c.net->getReqCount(), 0);
    }
    Client c;
    c.Respond("<response><user id=\"u\"/></response>");  // a login: to the top only
    EXPECT_TRUE(c.all.codes.empty());
    EXPECT_EQ(c.top->codes, std::vector<int>{NetEvtLoginSuccess});
    c.Clear();
    c.Respond("<html/>", "text/html");
    EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtUnKnownError});
    c.Clear();
    c.Respond("");
    EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtUnKnownError});
  });
}

TEST(MyBlogNetSvc, AChunkedAnswerIsParsedOnceWhole) {
  RunBlog([] {
    Client c;
    c.net->reqAlbums("s1");
    const char* headers = "Transfer-Encoding: Chunked\r\nContent-type: TEXT/XML\r\n";
    std::string first = "<response><albums><album id=\"a1\"><title>Tr";
    c.net->httpRespond(7, 0x16000000, kHttpOk, const_cast<char*>(headers), first.data(),
                       (INT32)first.size());
    for (std::string piece :
         {std::string("ip</title></album><album id=\"a2\">"),
          std::string("<title>Sea</title></album>"), std::string("</albums></response>")})
      c.net->httpChunkedInd(7, 0x16000000, piece.data(), (INT32)piece.size());
    EXPECT_TRUE(c.all.codes.empty());
    EXPECT_EQ(c.net->getReqCount(), 1);
    c.net->httpChunkedInd(7, 0x16000000, nullptr, 0);
    EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtAlbumListComplete});
    EXPECT_EQ(c.net->getReqCount(), 0);
    ASSERT_EQ(c.model->GetAlbumCount(), 2);
    EXPECT_STREQ(c.model->GetAlbumName(0), "Trip");
    EXPECT_STREQ(c.model->GetAlbumID(1), "a2");
    // A piece of an answer that was never started is reported.
    capture::ExpectReports(ASSERTION_REQUIRE, "resp");
    std::string stray = "x";
    c.net->httpChunkedInd(8, 0, stray.data(), 1);
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
  });
}

// The answer is read as chunked exactly when the HTTP client passes it on
// in pieces, whatever other header lines the server sends: each shape is
// parsed once, whole, and ends the request.
TEST(MyBlogNetSvc, AnAnswerIsChunkedOnlyWhenItsPiecesFollow) {
  RunBlog([] {
    const std::string xml =
        "<response><albums><album id=\"a1\"><title>Trip</title></album>"
        "</albums></response>";
    const struct {
      const char* headers;
      bool pieces;  // the client hands the body over in pieces after the headers
    } cases[] = {
        // The server's nosniff line names no content type.
        {"X-Content-Type-Options: nosniff\r\nContent-Type: text/xml\r\n", false},
        // Another header's name holding "Transfer-Encoding".
        {"X-Original-Transfer-Encoding: identity\r\nTransfer-Encoding: chunked\r\n"
         "Content-Type: text/xml\r\n",
         true},
        // A long answer the client cuts into pieces, with its own chunked line
        // after the server's.
        {"Content-Type: text/xml\r\nTransfer-Encoding: gzip\r\nContent-Length: 90000\r\n"
         "Transfer-Encoding: Chunked\r\n",
         true},
        // The length governs: the client hands the body over whole.
        {"Content-Type: text/xml\r\nContent-Length: 95\r\nTransfer-Encoding: chunked\r\n", false},
        // Chunked in a third encoding line only: not the server's chunking.
        {"Content-Type: text/xml\r\nTransfer-Encoding: a\r\nTransfer-Encoding: b\r\n"
         "Transfer-Encoding: chunked\r\n",
         false},
    };
    capture::Reset();
    for (const auto& k : cases) {
      SCOPED_TRACE(k.headers);
      Client c;
      c.net->reqAlbums("s1");
      std::string headers = k.headers;
      std::string body = xml;
      if (k.pieces) {
        c.net->httpRespond(3, 0x16000000, kHttpOk, headers.data(), nullptr, 0);
        for (size_t at = 0; at < body.size(); at += 10)
          c.net->httpChunkedInd(3, 0x16000000, body.data() + at,
                                (INT32)std::min<size_t>(10, body.size() - at));
        EXPECT_TRUE(c.all.codes.empty());
        c.net->httpChunkedInd(3, 0x16000000, nullptr, 0);
      } else {
        c.net->httpRespond(3, 0x16000000, kHttpOk, headers.data(), body.data(), (INT32)body.size());
      }
      EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtAlbumListComplete});
      EXPECT_EQ(c.net->getReqCount(), 0);
      ASSERT_EQ(c.model->GetAlbumCount(), 1);
      EXPECT_STREQ(c.model->GetAlbumName(0), "Trip");
    }
    EXPECT_TRUE(capture::Reports().empty());
  });
}

// A chunked answer in many small pieces is gathered in a block that grows
// by a share of itself, not in a new block (and a copy of all) per piece;
// a piece that cannot be kept loses the answer instead of leaving a hole in
// the middle of what is read.
TEST(MyBlogNetSvc, AChunkedAnswerGrowsItsBlockAndAMissingPieceLosesIt) {
  RunBlog([] {
    const char* headers = "Transfer-Encoding: chunked\r\nContent-type: text/xml\r\n";
    std::string xml = "<response><albums>";
    for (int i = 0; i < 400; ++i)
      xml += "<album id=\"a" + std::to_string(i) + "\"><title>T</title></album>";
    xml += "</albums></response>";
    {
      Client c;
      c.net->reqAlbums("s1");
      c.net->httpRespond(4, 0x16000000, kHttpOk, const_cast<char*>(headers), nullptr, 0);
      MemTestFailAllocation(1000000);  // counts the heap's blocks from here
      for (char& ch : xml) c.net->httpChunkedInd(4, 0x16000000, &ch, 1);
      const int blocks = 1000000 - MemTestPendingFailure();
      MemTestFailAllocation(0);
      EXPECT_LT(blocks, 64) << xml.size() << " one-byte pieces";
      c.net->httpChunkedInd(4, 0x16000000, nullptr, 0);
      EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtAlbumListComplete});
      EXPECT_EQ(c.model->GetAlbumCount(), MY_BLOG_ALBUM_ITEM_MAX);
    }
    Client c;
    c.net->reqAlbums("s1");
    std::string first = "<response><albums><album id=\"a1\"><title>One</title></album>";
    std::string lost =
        std::string("<album id=\"a2\"><title>Two</title></album>") + std::string(4000, ' ');
    std::string last = "<album id=\"a3\"><title>Three</title></album></albums></response>";
    c.net->httpRespond(5, 0x16000000, kHttpOk, const_cast<char*>(headers), first.data(),
                       (INT32)first.size());
    MemTestFailAllocation(1);
    c.net->httpChunkedInd(5, 0x16000000, lost.data(), (INT32)lost.size());
    MemTestFailAllocation(0);
    c.net->httpChunkedInd(5, 0x16000000, last.data(), (INT32)last.size());
    c.net->httpChunkedInd(5, 0x16000000, nullptr, 0);
    EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtUnKnownError});
    EXPECT_EQ(c.model->GetAlbumCount(), 0);
    EXPECT_EQ(c.net->getReqCount(), 0);
  });
}

TEST(MyBlogNetSvc, ListsAreRefilledAndAlbumsKeepAHundred) {
  RunBlog([] {
    Client c;
    std::string xml = "<response><albums>";
    for (int i = 0; i < 150; ++i)
      xml += "<album id=\"a" + std::to_string(i) + "\"><title>T</title></album>";
    xml += "</albums></response>";
    c.Respond(xml);
    EXPECT_EQ(c.model->GetAlbumCount(), MY_BLOG_ALBUM_ITEM_MAX);
    c.Respond("<response><blogs><blog id=\"b1\"><title>Main</title></blog></blogs></response>");
    EXPECT_EQ(c.all.codes, (std::vector<int>{NetEvtAlbumListComplete, NetEvtBlogListComplete}));
    ASSERT_EQ(c.model->GetAlbumCount(), 1);
    EXPECT_STREQ(c.model->GetAlbumID(0), "b1");
    EXPECT_STREQ(c.model->GetAlbumName(0), "Main");
  });
}

TEST(MyBlogNetSvc, SiteListIsStoredOnlyWhenNewer) {
  RunBlog([] {
    Client c;
    const std::string sites =
        "\"><site id=\"s1\" name=\"One\">"
        "<loginType>oAuth</loginType><item><title required=\"t\" maxlength=\"50\"/>"
        "<photo required=\"t\" maxlength=\"2048\"/></item><viewer>http://v/s1</viewer>"
        "</site><site id=\"s2\" name=\"Two\"><loginType>direct</loginType></site>"
        "</sites></response>";
    auto with = [&](const char* v) {
      return "<response><sites sitever=\"" + std::string(v) + sites;
    };
    c.Respond(with("5"));
    EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtUpdateComplete});
    EXPECT_STREQ(c.model->getSiteVer(), "5");
    BlogSvcBlogList* list = c.model->GetBlogList();
    ASSERT_EQ(list->getBlogCount(), 2);
    const BlogSvcBlogInfo* s1 = list->getBlogInfo("s1");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->getLoginType(), BLOG_SVC_LOGIN_OAUTH);
    EXPECT_STREQ(s1->getViewerURL(), "http://v/s1");
    EXPECT_EQ(s1->getItem()->title.maxLength, 50);
    EXPECT_EQ(s1->getItem()->photo.maxLength, 2048);
    EXPECT_EQ(s1->getItem()->privacy.maxLength, 2);
    c.Clear();
    c.Respond("<response><sites sitever=\"3\"></sites></response>");
    EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtUpdateNoItem});
    EXPECT_EQ(list->getBlogCount(), 2);
    EXPECT_STREQ(c.model->getSiteVer(), "5");
    c.Clear();
    c.Respond("<response><sites></sites></response>");
    EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtUnKnownError});
  });
}

TEST(MyBlogNetSvc, UploadAnswersAndAbortsUpdateTheirFiles) {
  RunBlog([] {
    Client c;
    UploadData* d = NewPost("s1");
    for (const char* p : {"/User/1.3gp", "/User/2.3gp", "/User/3.3gp", "/User/4.3gp"}) {
      PutFile(p, std::string(20, 'v'));
      d->SetFilePath(p);
    }
    ASSERT_TRUE(c.model->SetUploadData(d));
    c.net->reqUpload();
    ASSERT_EQ(c.net->getReqCount(), 4);
    const long id0 = MyBlogUploadReqId(d->GetGkey(), 0);
    c.Clear();
    // File 2 answers first; the album the server made becomes the post's.
    c.Respond(
        "<response><action type=\"upload\"><result status=\"success\"/><albumid>al5</albumid>"
        "<groupItemNum>2</groupItemNum></action></response>");
    EXPECT_EQ(d->GetUploadFileStatus(1), UPLOAD_STATUS_UPLOADED);
    EXPECT_STREQ(d->GetAlbumIDByChar(), "al5");
    c.net->httpAbortInd(1, id0, MY_BLOG_ABORT_TIMEOUT);  // one time-out: that file
    EXPECT_EQ(d->GetUploadFileStatus(0), UPLOAD_STATUS_FAILED);
    c.net->httpAbortInd(1, id0 + 2, -5);  // another failure, not the last
    EXPECT_EQ(d->GetUploadFileStatus(2), UPLOAD_STATUS_FAILED);
    EXPECT_EQ(c.all.codes, (std::vector<int>{6, 6, 6}));
    c.Clear();
    c.net->httpAbortInd(1, id0 + 3, -5);  // the last one
    EXPECT_EQ(c.all.codes, (std::vector<int>{NetEvtUploadUpdateState, NetEvtUploadFinished}));
    EXPECT_EQ(d->GetUploadFileStatus(3), UPLOAD_STATUS_FAILED);
    EXPECT_EQ(d->GetFinishedCount(), 4);
    EXPECT_EQ(d->GetUploadedCount(), 1);
    EXPECT_FALSE(c.net->isUploadingNow() && c.net->getReqCount() > 0);

    const struct {
      long id;
      INT32 reason;
      int count;
      std::vector<int> codes;
    } aborts[] = {
        {id0, MY_BLOG_ABORT_TIMEOUT, 1, {NetEvtUploadUpdateState, NetEvtReqTimeOut}},
        {id0, MY_BLOG_ABORT_TIMEOUT, 0, {NetEvtReqTimeOut}},
        {0x15000000, MY_BLOG_ABORT_TIMEOUT, 1, {NetEvtReqTimeOut}},
        {id0, MY_BLOG_ABORT_USER, 2, {NetEvtUserCancel}},
        {0x12000000, -5, 1, {NetEvtConnectFail}},
    };
    for (const auto& a : aborts) {
      c.net->cancel();
      for (int i = 0; i < a.count; ++i) c.net->reqBlogs("s1");  // sets the count to 1
      if (a.count == 2) c.net->reqUpload();
      c.Clear();
      c.net->httpAbortInd(1, a.id, a.reason);
      EXPECT_EQ(c.all.codes, a.codes) << a.reason;
      EXPECT_EQ(c.net->getReqCount(), 0);
    }
  });
}

// An upload answer's item number names a file of the post only from 1 up to
// the post's count; any other (also one read as the lowest int) changes no
// file.
TEST(MyBlogNetSvc, AnUploadAnswerForNoFileOfThePostChangesNone) {
  RunBlog([] {
    Client c;
    UploadData* d = NewPost("s1");
    for (const char* p : {"/User/1.3gp", "/User/2.3gp"}) {
      PutFile(p, std::string(20, 'v'));
      d->SetFilePath(p);
    }
    ASSERT_TRUE(c.model->SetUploadData(d));
    c.net->reqUpload();
    for (const char* item : {"0", "-1", "3", "2147483648", "99999999999999999999", ""}) {
      SCOPED_TRACE(item);
      c.Clear();
      c.Respond(std::string("<response><action type=\"upload\"><result status=\"success\"/>"
                            "<groupItemNum>") +
                item + "</groupItemNum></action></response>");
      EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtUploadUpdateState});
      EXPECT_EQ(d->GetUploadFileStatus(0), UPLOAD_STATUS_WAIT);
      EXPECT_EQ(d->GetUploadFileStatus(1), UPLOAD_STATUS_WAIT);
      EXPECT_EQ(d->GetFinishedCount(), 0);
    }
    c.Respond(
        "<response><action type=\"upload\"><result status=\"success\"/>"
        "<groupItemNum>2</groupItemNum></action></response>");
    EXPECT_EQ(d->GetUploadFileStatus(1), UPLOAD_STATUS_UPLOADED);
  });
}

TEST(MyBlogNetSvc, TransferStatesReachTheViews) {
  RunBlog([] {
    Client c;
    c.net->reqSites("2");
    c.net->setState(MY_BLOG_STATE_PROTO, PROTO_BEARER_STOPPED);
    EXPECT_EQ(c.net->getReqCount(), 0);
    c.net->setState(MY_BLOG_STATE_OTHERS_WORKING, -1);
    c.net->setState(MY_BLOG_STATE_USER_CANCEL, 0);
    c.net->setState(MY_BLOG_STATE_BEARER_ERROR, NetEvtFDNEnabled);
    c.net->setState(MY_BLOG_STATE_TIMEOUT, 0x12000000);
    EXPECT_EQ(c.top->codes, (std::vector<int>{NetEvtOtherAppIsUsingProto, NetEvtUserCancel,
                                              NetEvtFDNEnabled, NetEvtReqTimeOut}));
    EXPECT_EQ(c.all.codes, std::vector<int>{NetEvtReqTimeOut});
  });
}

}  // namespace
