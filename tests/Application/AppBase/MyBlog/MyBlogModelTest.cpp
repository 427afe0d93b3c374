// Tests of the blog client's UI model and upload data: the fields cut to
// their sizes, the file states with their counts and sizes, the album list
// limit, the saved post written when the model goes and read back when it
// comes, the checks that stop a request before the network, and the OAuth
// answer read from the browser's file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Capture.h"
#include "DevPhoneStatus.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "MyBlogApp.h"
#include "MyBlogDefs.h"
#include "MyBlogNetFields.h"
#include "MyBlogNetSvc.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUiModel.h"
#include "MyBlogUploadDataFile.h"
#include "MyBlogViewHandler.h"
#include "NvMgr.h"

namespace {

using myblogtest::HeapText;
using myblogtest::Narrow;
using myblogtest::PutFile;
using myblogtest::RunBlog;
using myblogtest::W;

std::string FileText(const char* path) {
  MyBlogFile f;
  char* content = nullptr;
  UINT32 len = 0;
  if (!f.readFile(path, &content, &len)) return "<none>";
  std::string s(content, len - 1);
  MemFree(content);
  return s;
}

struct Codes : CMUiMvcObserver {
  std::vector<int> codes;
  void Update(int code) override { codes.push_back(code); }
};

TEST(MyBlogUploadData, FieldsAreCutToTheirSizes) {
  RunBlog([] {
    UploadData d;
    d.SetNote(W(std::string(3000, 'n')).data());
    d.SetTitle(W(std::string(60, 't')).data());
    d.SetTag(W("a,b").data());
    d.SetAlbumIDByChar(std::string(80, 'i').c_str());
    EXPECT_EQ(Narrow(d.GetNote()), std::string(MY_BLOG_NOTE_MAX, 'n'));
    EXPECT_EQ(Narrow(d.GetTitle()), std::string(MY_BLOG_FIELD_MAX, 't'));
    EXPECT_EQ(std::string(d.GetAlbumIDByChar()), std::string(MY_BLOG_FIELD_MAX, 'i'));
    char* tag = d.GetUtfTag();
    EXPECT_STREQ(tag, "a,b");
    MemFree(tag);
    d.SetNote(nullptr);
    EXPECT_EQ(d.GetNote()[0], 0);
    // An album id of "null" reads back empty.
    d.SetAlbumID(W("null").data());
    d.SetAlbumIDByChar("null");
    EXPECT_EQ(d.GetAlbumID()[0], 0);
    EXPECT_STREQ(d.GetAlbumIDByChar(), "");
    EXPECT_GE(d.GetGkey(), 0);
    EXPECT_LT(d.GetGkey(), 1000);
  });
}

TEST(MyBlogUploadData, FileStatesCountFinishedAndUploaded) {
  RunBlog([] {
    PutFile("/User/a.jpg", std::string(2000, 'a'));
    PutFile("/User/b.jpg", std::string(500, 'b'));
    UploadData d;
    EXPECT_EQ(d.SetFilePath("/User/a.jpg"), 1);
    EXPECT_EQ(d.SetFilePath("/User/b.jpg"), 2);
    EXPECT_EQ(d.SetFilePath("/User/c.jpg"), 3);  // not (yet) there: size 0
    EXPECT_EQ(d.GetTotalFileSize(), 2500u);
    d.SetUploadStatus(0, UPLOAD_STATUS_UPLOADED);
    EXPECT_EQ(d.GetFinishedCount(), 1);
    EXPECT_EQ(d.GetUploadedCount(), 1);
    EXPECT_EQ(d.GetUploadedFileSize(), 2000u);
    d.SetUploadStatus(1, UPLOAD_STATUS_WAIT);  // changes nothing
    EXPECT_EQ(d.GetFinishedCount(), 1);
    d.SetUploadAllStatusToFail();
    EXPECT_EQ(d.GetUploadFileStatus(0), UPLOAD_STATUS_UPLOADED);
    EXPECT_EQ(d.GetUploadFileStatus(1), UPLOAD_STATUS_FAILED);
    EXPECT_EQ(d.GetUploadFileStatus(2), UPLOAD_STATUS_FAILED);
    EXPECT_EQ(d.GetFinishedCount(), 3);
    d.SetUploadAllStatusToWait();
    EXPECT_EQ(d.GetUploadFileStatus(0), UPLOAD_STATUS_UPLOADED);
    EXPECT_EQ(d.GetUploadFileStatus(1), UPLOAD_STATUS_WAIT);
    EXPECT_EQ(d.GetUploadFileStatus(9), UPLOAD_STATUS_NONE);
    EXPECT_TRUE(d.DeleteFilePath(0));
    EXPECT_FALSE(d.DeleteFilePath(5));
    EXPECT_STREQ(d.GetFilePath(0), "/User/b.jpg");
    EXPECT_EQ(d.GetFilePath(2), nullptr);
  });
}

TEST(MyBlogUploadData, TheSavedFileKeepsWhatTheResendNeeds) {
  RunBlog([] {
    UploadData d;
    d.SetAlbumID(W("al1").data());
    d.SetAlbumName(W("Trip").data());
    d.SetSubBlogID(W("sb").data());
    d.SetSubBlogName(W("Side").data());
    d.SetBlogID(W("s1").data());
    d.SetTitle(W("T").data());
    d.SetNote(W("Body").data());
    d.SetTag(W("x,y").data());
    d.SetPrivacy(TRUE);
    d.SetFilePath("/User/1.jpg");
    d.SetFilePath("/User/2.jpg");
    d.SetUploadStatus(0, UPLOAD_STATUS_UPLOADED);
    d.SetUploadStatus(1, UPLOAD_STATUS_FAILED);
    ASSERT_TRUE(MyBlogCreateUploadDataFile(&d, MY_BLOG_UPLOAD_DATA_FILE));  // makes the folders
    PutFile(MY_BLOG_UPLOAD_DATA_FILE, std::string(5000, 'z'));              // replaced whole
    ASSERT_TRUE(MyBlogCreateUploadDataFile(&d, MY_BLOG_UPLOAD_DATA_FILE));
    UploadData back;
    ASSERT_TRUE(MyBlogConsistUploadData(&back, MY_BLOG_UPLOAD_DATA_FILE));
    EXPECT_EQ(Narrow(back.GetAlbumID()), "al1");
    EXPECT_STREQ(back.GetAlbumIDByChar(), "al1");
    EXPECT_EQ(Narrow(back.GetAlbumName()), "Trip");
    EXPECT_EQ(Narrow(back.GetSubBlogID()), "sb");
    EXPECT_EQ(Narrow(back.GetSubBlogName()), "");
    EXPECT_EQ(Narrow(back.GetBlogID()), "s1");
    EXPECT_EQ(Narrow(back.GetTitle()), "T");
    EXPECT_EQ(Narrow(back.GetNote()), "Body");
    EXPECT_EQ(Narrow(back.GetTag()), "x,y");
    EXPECT_TRUE(back.GetPrivacy());
    ASSERT_EQ(back.GetFileCount(), 2);
    EXPECT_STREQ(back.GetFilePath(1), "/User/2.jpg");
    EXPECT_EQ(back.GetUploadFileStatus(0), UPLOAD_STATUS_UPLOADED);
    EXPECT_EQ(back.GetUploadFileStatus(1), UPLOAD_STATUS_FAILED);

    // Markup characters in what the user typed come back as typed.
    UploadData m;
    m.SetAlbumName(W("R&D \"<1>\"").data());
    m.SetTitle(W("a<b & c>d").data());
    m.SetNote(W("</content><x>").data());
    m.SetTag(W("&amp;").data());
    m.SetFilePath("/User/Tom &amp; Jerry's.jpg");  // a file name holding an entity
    ASSERT_TRUE(MyBlogCreateUploadDataFile(&m, MY_BLOG_UPLOAD_DATA_FILE));
    UploadData mb;
    ASSERT_TRUE(MyBlogConsistUploadData(&mb, MY_BLOG_UPLOAD_DATA_FILE));
    EXPECT_EQ(Narrow(mb.GetAlbumName()), "R&D \"<1>\"");
    EXPECT_EQ(Narrow(mb.GetTitle()), "a<b & c>d");
    EXPECT_EQ(Narrow(mb.GetNote()), "</content><x>");
    EXPECT_EQ(Narrow(mb.GetTag()), "&amp;");
    ASSERT_EQ(mb.GetFileCount(), 1);
    EXPECT_STREQ(mb.GetFilePath(0), "/User/Tom &amp; Jerry's.jpg");

    // A new album is made by name; no files end the document after privacy.
    UploadData n;
    n.SetAlbumID(W("old").data());
    n.SetAlbumName(W("New").data());
    n.SetNewAlbumIsCreated(TRUE);
    n.SetGkey(0);
    ASSERT_TRUE(MyBlogCreateUploadDataFile(&n, MY_BLOG_UPLOAD_RESV_FILE));
    EXPECT_EQ(FileText(MY_BLOG_UPLOAD_RESV_FILE),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UploadData>\n"
              "<album name=\"New\"/>\n<privacy>f</privacy>\n</UploadData>");
    EXPECT_FALSE(MyBlogCreateUploadDataFile(nullptr, MY_BLOG_UPLOAD_RESV_FILE));
    PutFile("/User/empty.xml", "");
    EXPECT_FALSE(MyBlogConsistUploadData(&n, "/User/empty.xml"));
    EXPECT_FALSE(MyBlogConsistUploadData(&n, "/User/none.xml"));
  });
}

// A damaged file entry of a saved post (no path, a path cut short, one the
// file manager would not take) is left out; the post and its other files
// are read, and the file calls are never handed such a path.
TEST(MyBlogUploadData, ADamagedFileEntryOfTheSavedPostIsLeftOut) {
  RunBlog([] {
    PutFile("/User/a.3gp", std::string(30, 'v'));
    for (const char* entry :
         {"<file state=\"1\"></file>", "<file state=\"1\"/>", "<file state=\"4\">User/x.jpg</file>",
          "<file state=\"4\">/User/a*b.jpg</file>", "<file state=\"4\">/User/\xFF.jpg</file>"}) {
      SCOPED_TRACE(entry);
      PutFile("/User/saved.xml",
              std::string("<UploadData><site>s1</site><title>T</title><files>") + entry +
                  "<file state=\"3\">/User/a.3gp</file></files><privacy>t</privacy>"
                  "</UploadData>");
      UploadData d;
      ASSERT_TRUE(MyBlogConsistUploadData(&d, "/User/saved.xml"));
      EXPECT_EQ(Narrow(d.GetBlogID()), "s1");
      EXPECT_EQ(Narrow(d.GetTitle()), "T");
      EXPECT_TRUE(d.GetPrivacy());
      ASSERT_EQ(d.GetFileCount(), 1);
      EXPECT_STREQ(d.GetFilePath(0), "/User/a.3gp");
      EXPECT_EQ(d.GetUploadFileStatus(0), UPLOAD_STATUS_UPLOADED);
      EXPECT_EQ(d.GetTotalFileSize(), 30u);
      EXPECT_TRUE(capture::Reports().empty());
    }
  });
}

TEST(MyBlogUiModel, AnUnfinishedPostIsSavedFailedAndLoadedAgain) {
  RunBlog([] {
    auto* m = new MyBlogUiModel();
    EXPECT_EQ(m->GetUploadData(), nullptr);  // nothing saved yet
    EXPECT_STREQ(m->getSiteVer(), "0");
    EXPECT_FALSE(m->SetUploadData(nullptr));
    auto* d = new UploadData();
    d->SetBlogID(W("s1").data());
    d->SetFilePath("/User/1.jpg");
    EXPECT_TRUE(m->SetUploadData(d));
    delete m;
    m = new MyBlogUiModel();
    ASSERT_NE(m->GetUploadData(), nullptr);
    EXPECT_EQ(Narrow(m->GetUploadData()->GetBlogID()), "s1");
    EXPECT_EQ(m->GetUploadData()->GetUploadFileStatus(0), UPLOAD_STATUS_FAILED);
    m->EraseUploadData();
    delete m;
  });
}

TEST(MyBlogUiModel, AlbumListKeepsAHundredItems) {
  RunBlog([] {
    MyBlogUiModel m;
    for (int i = 0; i < MY_BLOG_ALBUM_ITEM_MAX; ++i)
      EXPECT_TRUE(m.SaveAlbumItem(std::to_string(i).c_str(), "n"));
    EXPECT_FALSE(m.SaveAlbumItem("101", "n"));
    EXPECT_FALSE(m.SaveAlbumItem(nullptr, "n"));
    EXPECT_EQ(m.GetAlbumCount(), MY_BLOG_ALBUM_ITEM_MAX);
    EXPECT_STREQ(m.GetAlbumID(99), "99");
    EXPECT_EQ(m.GetAlbumID(100), nullptr);
    m.InitAlbumItemList();
    EXPECT_EQ(m.GetAlbumCount(), 0);
  });
}

// Offline mode without WLAN and a phone without a SIM stop a request
// before the network: every file fails and the views hear why.
TEST(MyBlogUiModel, OfflineWithoutWlanOrNoSimStopsARequestBeforeTheNetwork) {
  struct Row {
    const char* what;
    INT32 offline, simMode;
    int code;
  };
  const Row rows[] = {
      {"offline mode", 1, PSV_SIM_MODE_NORMAL, NetEvtPhsIsOffLineMode},
      {"no SIM", 0, PSV_SIM_MODE_NOSIM, NetEvtPhsIsNoSim},
      {"offline mode without a SIM", 1, PSV_SIM_MODE_NOSIM, NetEvtPhsIsOffLineMode},
  };
  RunBlog([&] {
    for (const Row& r : rows) {
      MyBlogUiModel m;
      Codes views;
      m.AddView(&views);
      auto* d = new UploadData();
      d->SetFilePath("/User/1.jpg");
      d->SetFilePath("/User/2.jpg");
      m.SetUploadData(d);
      ASSERT_TRUE(NvSetInt(NV_SI_OFFLINE, r.offline));
      PhsSetStatus(PS_SIMMODE, r.simMode);
      m.reqNetSvc(MY_BLOG_REQ_UPLOAD, nullptr, nullptr, nullptr);
      EXPECT_EQ(views.codes, std::vector<int>{r.code}) << r.what;
      EXPECT_EQ(d->GetUploadFileStatus(0), UPLOAD_STATUS_FAILED) << r.what;
      EXPECT_EQ(d->GetUploadFileStatus(1), UPLOAD_STATUS_FAILED) << r.what;
      EXPECT_FALSE(m.isActiveNetSvc()) << r.what;
      ASSERT_TRUE(NvSetInt(NV_SI_OFFLINE, 0));
      PhsSetStatus(PS_SIMMODE, PSV_SIM_MODE_NORMAL);
      m.RemoveView(&views);
      m.EraseUploadData();
    }
  });
}

TEST(MyBlogUiModel, TheBrowsersOAuthAnswerIsParsedAndItsFileRemoved) {
  RunBlog([] {
    ASSERT_TRUE(MyBlogApp::Instance()->Create(DID_MY_BLOG, MY_BLOG_EH_NAME));
    {
      MyBlogUiModel m;
      struct Top : CMUiView {
        std::vector<int> codes;
        void Update(int code) override { codes.push_back(code); }
      } top;
      MyBlogViewHandler::Instance()->pushToViewHandler(&top);
      EXPECT_FALSE(m.SetOAuthDataFilePath(nullptr));
      EXPECT_EQ(m.GetOAuthDataFilePath(), nullptr);
      ASSERT_TRUE(m.initNetSvcHandler());
      PutFile("/User/oauth.xml", "<response><user id=\"u1\"/></response>");
      ASSERT_TRUE(m.SetOAuthDataFilePath(HeapText("/User/oauth.xml")));
      m.OAuthLoginResponse();
      EXPECT_EQ(top.codes, std::vector<int>{NetEvtLoginSuccess});
      EXPECT_EQ(FileText("/User/oauth.xml"), "<none>");
      // Given a path, the file stays.
      PutFile("/User/keep.xml", "<response><user id=\"u1\"/></response>");
      m.OAuthLoginResponse(HeapText("/User/keep.xml"));
      EXPECT_EQ(top.codes.size(), 2u);
      EXPECT_NE(FileText("/User/keep.xml"), "<none>");
      MyBlogViewHandler::Instance()->popFromViewHandler();
    }
    MyBlogApp::Destroy();
  });
}

TEST(MyBlogViewHandler, TheStackKeepsTheLastPushedOnTop) {
  RunBlog([] {
    CMUiView a;
    CMUiView b;
    MyBlogViewHandler* h = MyBlogViewHandler::Instance();
    EXPECT_EQ(h->getTopView(), nullptr);
    h->pushToViewHandler(&a);
    h->pushToViewHandler(&b);
    EXPECT_EQ(h->getTopView(), &b);
    EXPECT_EQ(h->getViewCount(), 2);
    h->popFromViewHandler();
    EXPECT_EQ(h->getTopView(), &a);
    EXPECT_EQ(h->getViewCount(), 1);
    h->popFromViewHandler();
    h->popFromViewHandler();  // nothing on an empty stack
    EXPECT_EQ(h->getViewCount(), 0);
    MyBlogViewHandler::Destroy();
  });
}

}  // namespace
