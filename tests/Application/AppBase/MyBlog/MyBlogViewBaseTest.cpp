// Tests of the blog screens' base: the default reaction to the network
// events (which codes close the waiting box, which message they show,
// the server's own error text, no second message while one is shown, the
// upload entries failed on fixed dialling even then, no message while
// another application is in front) and the guard that only the top
// screen opens popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMyBlogView.h"
#include "Capture.h"
#include "MyBlogAppController.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenSupport.h"
#include "MyBlogUiModel.h"
#include "MyBlogViewHandler.h"
#include "WsMainCIF.h"

namespace {

using blogscreen::BlogRig;
using blogscreen::BoxText;
using blogscreen::Str;

class Main : public CMUiMainView {
 public:
  using CMUiMainView::CreateWnd;
  BOOL CreateWnd() override {
    SetWndHandle(WsCreateMain(0, 0, 240, 320, 0, 0, nullptr));
    return GetWndHandle() != -1;
  }
};

class Probe : public CMyBlogView {
 public:
  CMUiEventController* CreateEventController() override { return new CMUiEventController(); }
};

// The main view, a controller with its model, and the probe on top.
struct Screens {
  MyBlogAppController controller{nullptr};  // the model outlives the views
  Main main;
  Probe probe;
  Screens() {
    EXPECT_TRUE(main.CreateWnd());
    main.Draw();
    main.Show();
    main.Create(nullptr, controller.GetModel(), &controller);
    probe.Create(&main, controller.GetModel(), &controller);
    MyBlogViewHandler::Instance()->pushToViewHandler(&main);
    MyBlogViewHandler::Instance()->pushToViewHandler(&probe);
  }
  ~Screens() {
    main.DestroyWnd();
    MyBlogViewHandler::Destroy();
    blogscreen::Advance(10);
  }
  MyBlogUiModel* model() { return controller.GetModel(); }
};

std::vector<WCHAR> W(const char* s) {
  std::vector<WCHAR> w(s, s + std::char_traits<char>::length(s));
  w.push_back(0);
  return w;
}

TEST(MyBlogViewBase, NetworkEventsCloseTheWaitingBoxAndShowTheirMessage) {
  struct Case {
    int code;
    bool boxShown;       // the model marks a message box shown
    const char* server;  // the model's error text (null: none)
    bool waitingStays;   // the waiting box is still open after
    int message;         // string of the message shown (-1: none, 0: the server's text)
  };
  const Case cases[] = {
      {NetEvtDiconnected, false, nullptr, false, STR_MY_BLOG_CONNECTION_LOST},
      {NetEvtDiconnected, true, nullptr, true, -1},
      {NetEvtUnKnownError, false, "Quota exceeded", false, 0},
      {NetEvtUnKnownErrorAlike, false, nullptr, false, STR_MY_BLOG_UNKNOWN_ERROR},
      {NetEvtConnectFail, true, nullptr, false, STR_MY_BLOG_CONNECT_FAILED},
      {NetEvtUserCancel, false, nullptr, false, STR_MY_BLOG_CANCELLED},
      {NetEvtUserCancel, true, nullptr, true, -1},
      {NetEvtRespInvalidSetting, false, nullptr, false, -1},
      {NetEvtFDNEnabled, false, nullptr, false, STR_MY_BLOG_FDN},
      {NetEvtFDNEnabled, true, nullptr, true, -1},
      {NetEvtGoBrowsingForOAuth, false, nullptr, false, -1},
      {NetEvtPhsIsOffLineMode, false, nullptr, false, STR_MY_BLOG_OFFLINE},
      {NetEvtPhsIsNoSim, false, nullptr, false, STR_MY_BLOG_NO_SIM},
      {NetEvtReqTimeOut, false, nullptr, true, -1},  // not the base's
  };
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([&cases] {
              Screens s;
              auto waiting = W("Waiting");
              for (const Case& c : cases) {
                s.main.DestroyMessageBox();
                s.model()->SetMsgBoxExist(c.boxShown);
                s.model()->SetErrorMsg(c.server);
                TASK_ASSERT(ASSERT_TRUE(s.probe.CreateConfirmPopup(waiting.data())));
                s.model()->SetMsgBoxExist(c.boxShown);
                s.probe.Update(c.code);
                EXPECT_EQ(s.main.GetConfirmBoxHandle() != -1, c.waitingStays) << c.code;
                const std::string shown = BoxText(s.main.GetMessageBoxHandle());
                if (c.message == -1)
                  EXPECT_EQ(shown, "") << c.code;
                else
                  EXPECT_EQ(shown, c.message == 0 ? std::string(c.server) : Str(c.message))
                      << c.code;
                if (c.message != -1) EXPECT_TRUE(s.model()->GetMsgBoxExist()) << c.code;
                s.main.DestroyConfirmBox();
              }
              EXPECT_NE(Str(STR_MY_BLOG_CONNECTION_LOST), "");  // the string files are there
            }));
}

TEST(MyBlogViewBase, FixedDiallingFailsTheUploadEvenWithAMessageShown) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              Screens s;
              UploadData* d = new UploadData();
              d->SetFilePath("/User/a.jpg");
              d->SetFilePath("/User/b.jpg");
              d->SetUploadStatus(0, UPLOAD_STATUS_UPLOADED);
              s.model()->SetUploadData(d);
              s.model()->SetMsgBoxExist(TRUE);
              s.probe.Update(NetEvtFDNEnabled);
              EXPECT_EQ(d->GetUploadFileStatus(0), UPLOAD_STATUS_UPLOADED);  // done stays done
              EXPECT_EQ(d->GetUploadFileStatus(1), UPLOAD_STATUS_FAILED);
              EXPECT_EQ(s.main.GetMessageBoxHandle(), -1);
            }));
}

TEST(MyBlogViewBase, ADisconnectBehindAnotherApplicationOnlyClosesTheWaitingBox) {
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        Screens s;
        auto waiting = W("Waiting");
        TASK_ASSERT(ASSERT_TRUE(s.probe.CreateConfirmPopup(waiting.data())));
        // Another application's main window comes in front.
        Main other;
        TASK_ASSERT(ASSERT_TRUE(other.CreateWnd()));
        other.Draw();
        other.Show();
        TASK_ASSERT(ASSERT_EQ(WsGetTopmostMainWindowByZOrder(SCREEN_0), other.GetWndHandle()));
        s.probe.Update(NetEvtDiconnected);
        EXPECT_EQ(s.main.GetConfirmBoxHandle(), -1);
        EXPECT_EQ(s.main.GetMessageBoxHandle(), -1);
        EXPECT_FALSE(s.model()->GetMsgBoxExist());
        other.DestroyWnd();
      }));
}

TEST(MyBlogViewBase, OnlyTheTopScreenOpensPopups) {
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        Screens s;
        Probe above;
        above.Create(&s.main, s.model(), &s.controller);
        MyBlogViewHandler::Instance()->pushToViewHandler(&above);
        capture::Reset();
        EXPECT_FALSE(s.probe.CreateMsgPopup(STR_MY_BLOG_CANCELLED, 0, MESSAGEBOX_ICON_WARNING));
        EXPECT_FALSE(s.probe.CreateConfirmPopup(STR_MY_BLOG_CANCELLED));
        EXPECT_EQ(s.main.GetMessageBoxHandle(), -1);
        EXPECT_EQ(s.main.GetConfirmBoxHandle(), -1);
        EXPECT_FALSE(s.model()->GetMsgBoxExist());
        EXPECT_EQ(
            blogscreen::Lines("CMyBlogView::CreateMsgPopup: GetTopViewHandler() != this").size(),
            1u);
        EXPECT_EQ(blogscreen::Lines("CMyBlogView::CreateConfirmPopup: GetTopViewHandler() != this")
                      .size(),
                  1u);
        // On top the same calls open the boxes: the waiting box has the
        // cancel button and the text.
        EXPECT_TRUE(above.CreateConfirmPopup(STR_MY_BLOG_CANCELLED));
        const int h = s.main.GetConfirmBoxHandle();
        EXPECT_EQ(blogscreen::BoxIcon(h), MESSAGEBOX_ICON_WAITING);
        EXPECT_EQ(blogscreen::BoxButton(h, 0), Str(STR_MY_BLOG_CANCEL));
        EXPECT_EQ(BoxText(h), Str(STR_MY_BLOG_CANCELLED));
        EXPECT_TRUE(above.CreateMsgPopup(STR_MY_BLOG_CANCELLED, 0, MESSAGEBOX_ICON_WARNING));
        EXPECT_TRUE(s.model()->GetMsgBoxExist());
        MyBlogViewHandler::Instance()->popFromViewHandler();
      }));
}

}  // namespace
