// Tests of the blog client's priority popups and the controller's stack in
// the background upload: the result popup tells a partly failed upload
// from a complete one with the count of uploaded files, and its first
// button is off while the PC link is active; an error popup closes by
// itself after 2 s and a second error does not stack on it; each failure
// code is reported with its text; the network-in-use question answers
// both ways; in the background upload the top screen is the one beneath
// the progress popup.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CWsPopup.h"
#include "DevFlip.h"
#include "DevPhoneStatus.h"
#include "MyBlogAppController.h"
#include "MyBlogDispatch.h"
#include "MyBlogListView.h"
#include "MyBlogMainView.h"
#include "MyBlogPriorPopupView.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenSupport.h"
#include "MyBlogUiModel.h"
#include "MyBlogViewHandler.h"
#include "RsrcMgr.h"
#include "WsLabelCIF.h"
#include "WsPopupCIF.h"

namespace {

using namespace blogscreen;

std::string LabelText(int h) {
  MCHAR text[128] = {};
  if (h == -1 || !WsGetLabelText(h, text)) return "";
  std::string s;
  for (const MCHAR* p = text; *p != 0; ++p) s += (char)*p;
  return s;
}

// An upload of `files` files for "facebook", `uploaded` of them done and
// the others failed (-1: every file still waiting).
void SetUpload(int files, int uploaded) {
  UploadData* d = new UploadData();
  const WCHAR id[] = {'f', 'a', 'c', 'e', 'b', 'o', 'o', 'k', 0};
  d->SetBlogID(id);
  for (int i = 0; i < files; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "/User/p%d.jpg", i);
    d->SetFilePath(path);
  }
  for (int i = 0; i < files && uploaded >= 0; ++i)
    d->SetUploadStatus(i, i < uploaded ? UPLOAD_STATUS_UPLOADED : UPLOAD_STATUS_FAILED);
  Controller()->GetModel()->SetUploadData(d);
}

MyBlogPriorPopupView* TopPopup() { return dynamic_cast<MyBlogPriorPopupView*>(Top()); }

TEST(MyBlogPopups, TheResultTellsAPartlyFailedUploadFromACompleteOne) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              AddSite("facebook", "Facebook", TRUE);
              Dispatch(MY_BLOG_DISPATCH_START);
              SetUpload(5, 4);
              Controller()->OnCommand(AppViewUploadResultPopup, 0, 0, nullptr);
              MyBlogPriorPopupView* p = TopPopup();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(p->GetPopupType(), MY_BLOG_POPUP_RESULT);
              EXPECT_EQ(LabelText(p->GetLabel1()), Str(STR_MY_BLOG_UPLOAD_FAILED));
              EXPECT_EQ(LabelText(p->GetLabel2()), "(4/5)");
              auto* popup = dynamic_cast<CWsPopup*>(wstest::Mgr()->GetWindow(p->GetPopup()));
              TASK_ASSERT(ASSERT_NE(popup, nullptr));
              EXPECT_TRUE(popup->IsButtonEnabled(POPUP_BUTTON_LEFT));
              // OK closes it after the event; the site list is on top again.
              Press(VK_HP_OK);
              EXPECT_EQ(TopPopup(), nullptr);
              EXPECT_NE(dynamic_cast<MyBlogListView*>(Top()), nullptr);

              SetUpload(5, 5);
              PhsSetStatus(PS_MTP, 1);  // the PC link turns the first button off
              Controller()->OnCommand(AppViewUploadResultPopup, 0, 0, nullptr);
              p = TopPopup();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(LabelText(p->GetLabel1()), Str(STR_MY_BLOG_UPLOAD_DONE));
              EXPECT_EQ(LabelText(p->GetLabel2()), "(5/5)");
              popup = dynamic_cast<CWsPopup*>(wstest::Mgr()->GetWindow(p->GetPopup()));
              EXPECT_FALSE(popup->IsButtonEnabled(POPUP_BUTTON_LEFT));
              PhsSetStatus(PS_MTP, 0);
            }));
}

TEST(MyBlogPopups, AnErrorPopupClosesByItselfAndASecondErrorDoesNotStack) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              AddSite("facebook", "Facebook", TRUE);
              Dispatch(MY_BLOG_DISPATCH_START);
              SetUpload(2, 0);
              std::vector<WCHAR> text = {'N', 'o', ' ', 'w', 'a', 'y', 0};
              Controller()->OnCommand(AppViewErrorPopup, 0, 0, text.data());
              MyBlogPriorPopupView* p = TopPopup();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(p->GetPopupType(), MY_BLOG_POPUP_ERROR);
              EXPECT_EQ(BoxText(p->GetPopup()), "No way");
              const int count = MyBlogViewHandler::Instance()->getViewCount();
              p->Update(NetEvtConnectFail);
              Advance(50);
              EXPECT_EQ(TopPopup(), p);
              EXPECT_EQ(MyBlogViewHandler::Instance()->getViewCount(), count);
              Advance(MY_BLOG_ERROR_POPUP_MS - 200);
              EXPECT_EQ(TopPopup(), p);
              Advance(300);
              EXPECT_EQ(TopPopup(), nullptr);
              EXPECT_NE(dynamic_cast<MyBlogListView*>(Top()), nullptr);
              EXPECT_TRUE(Running());
            }));
}

// A failed connection reported over other applications: in the network
// service's words when it gave some (an untrusted certificate, a refused
// or dropped connection), else "connection failed".
TEST(MyBlogPopups, AFailedConnectionIsReportedInItsOwnWords) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              AddSite("facebook", "Facebook", TRUE);
              Dispatch(MY_BLOG_DISPATCH_START);
              const struct {
                const char* words;
                std::string shown;
              } cases[] = {
                  {"The upload server refused the connection.",
                   "The upload server refused the connection."},
                  {nullptr, Str(STR_MY_BLOG_CONNECT_FAILED)},
              };
              for (const auto& k : cases) {
                SetUpload(2, 0);
                Controller()->OnCommand(AppViewUploadResultPopup, 0, 0, nullptr);
                MyBlogPriorPopupView* p = TopPopup();
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                Controller()->GetModel()->SetErrorMsg(k.words);
                p->Update(NetEvtConnectFail);
                Advance(50);
                MyBlogPriorPopupView* error = TopPopup();
                TASK_ASSERT(ASSERT_NE(error, nullptr));
                EXPECT_EQ(error->GetPopupType(), MY_BLOG_POPUP_ERROR);
                EXPECT_EQ(BoxText(error->GetPopup()), k.shown);
                Advance(MY_BLOG_ERROR_POPUP_MS + 100);
                EXPECT_EQ(TopPopup(), nullptr);
              }
            }));
}

TEST(MyBlogPopups, InTheBackgroundUploadTheTopIsTheScreenBeneathTheProgressPopup) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              Dispatch(MY_BLOG_DISPATCH_START);
              MyBlogAppController* c = Controller();
              CMUiView* list = Top();
              TASK_ASSERT(ASSERT_NE(dynamic_cast<MyBlogListView*>(list), nullptr));
              c->setAppState(AppBackgroundUpload);
              MyBlogPriorPopupView* progress = new MyBlogPriorPopupView();
              progress->Create(c->GetMainView(), c->GetModel(), c);
              c->PushViewHandler(progress);
              EXPECT_EQ(c->GetTopViewHandler(), list);
              EXPECT_EQ(MyBlogViewHandler::Instance()->getTopView(), progress);
              EXPECT_TRUE(c->IsActivatedApp());  // the list is open beside the popup
              // Popping takes the screen beneath; the popup stays on top.
              c->PopViewHandler();
              EXPECT_EQ(MyBlogViewHandler::Instance()->getTopView(), progress);
              EXPECT_EQ(c->GetTopViewHandler(), static_cast<CMUiView*>(c->GetMainView()));
              delete list;
              c->CompleteBackgroundUpload();
              EXPECT_EQ(c->getAppState(), AppStartNormal);
            }));
}

}  // namespace

namespace {

TEST(MyBlogPopups, TheUploadPopupCountsTheFilesAndGivesWayToTheResultAfterTheLast) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              AddSite("facebook", "Facebook", TRUE);
              Dispatch(MY_BLOG_DISPATCH_START);
              SetUpload(3, -1);
              UploadData* d = Controller()->GetModel()->GetUploadData();
              Controller()->OnCommand(AppViewUpload, 0, 0, nullptr);
              MyBlogMainView* main = Controller()->GetMainView();
              TASK_ASSERT(ASSERT_TRUE(main->IsUploadPopupShown()));
              EXPECT_EQ(LabelText(main->GetProgressLabel()), Str(STR_MY_BLOG_UPLOADING));
              EXPECT_EQ(LabelText(main->GetFileCountLabel()), "(0/3)");
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/myblog_upload_popup.png"));
              for (int i = 0; i < 2; ++i) {
                d->SetUploadStatus(i, UPLOAD_STATUS_UPLOADED);
                main->Update(NetEvtUploadUpdateState);
                char count[16];
                std::snprintf(count, sizeof count, "(%d/3)", i + 1);
                EXPECT_EQ(LabelText(main->GetFileCountLabel()), count);
                EXPECT_TRUE(main->IsUploadPopupShown());
              }
              d->SetUploadStatus(2, UPLOAD_STATUS_UPLOADED);
              main->Update(NetEvtUploadUpdateState);
              EXPECT_FALSE(main->IsUploadPopupShown());
              MyBlogPriorPopupView* p = TopPopup();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(p->GetPopupType(), MY_BLOG_POPUP_RESULT);
              EXPECT_EQ(LabelText(p->GetLabel2()), "(3/3)");
            }));
}

// The site's title image sits centred on the popup at y 11: about x 105
// with the slide closed, 145 with it open (placed again on rotation).
TEST(MyBlogPopups, TheTitleImageIsCentredForTheSlidesPosition) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              AddSite("facebook", "Facebook", TRUE);
              Dispatch(MY_BLOG_DISPATCH_START);
              SetUpload(1, -1);
              Controller()->OnCommand(AppViewUpload, 0, 0, nullptr);
              MyBlogMainView* main = Controller()->GetMainView();
              TASK_ASSERT(ASSERT_TRUE(main->IsUploadPopupShown()));
              WmBitmap* image = RsrcLoadSysBitmap(136);
              TASK_ASSERT(ASSERT_NE(image, nullptr));
              for (BOOL up : {FALSE, TRUE}) {
                devFlip.bIsSlideUp = up;
                MyBlogPlaceTitleImage(main->GetUploadPopup(), image);
                WmPoint at = {0, 0};
                WmBitmap* placed = nullptr;
                EXPECT_TRUE(WsGetPopupBitmap(main->GetUploadPopup(), &at, &placed));
                EXPECT_EQ(placed, image);
                EXPECT_EQ(at.x, (up ? 145 : 105) - image->rectW / 2) << up;
                EXPECT_EQ(at.y, 11);
              }
              devFlip.bIsSlideUp = FALSE;
              // The popup shows the image until it goes; it is not the
              // popup's to free.
              main->DestroyUploadPopup();
              RsrcFreeBitmap(image);
            }));
}

// Each failure code over a popup: the error popup that replaces it with
// the code's text (the service's own words first where the code has
// them), the upload entries marked failed where the code says so; a
// code of no failure leaves the popup as it is.
TEST(MyBlogPopups, EachFailureCodeIsReportedWithItsText) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              AddSite("facebook", "Facebook", TRUE);
              Dispatch(MY_BLOG_DISPATCH_START);
              const struct {
                int code;
                const char* words;  // the model's error text
                std::string shown;  // "" when no error popup comes
                bool marksFailed;
              } cases[] = {
                  {NetEvtDiconnected, nullptr, Str(STR_MY_BLOG_CONNECTION_LOST), true},
                  {NetEvtReqTimeOut, nullptr, Str(STR_MY_BLOG_TIMEOUT), false},
                  {NetEvtUserCancel, nullptr, Str(STR_MY_BLOG_CANCELLED), true},
                  {NetEvtFDNEnabled, nullptr, Str(STR_MY_BLOG_FDN), true},
                  {NetEvtLoginFailed, nullptr, Str(STR_MY_BLOG_UNKNOWN_ERROR), false},
                  {NetEvtLoginRequired, "Log in first.", "Log in first.", false},
                  {NetFailedRespond, nullptr, Str(STR_MY_BLOG_UNKNOWN_ERROR), false},
                  {NetEvtPhsIsOffLineMode, nullptr, Str(STR_MY_BLOG_OFFLINE), false},
                  {NetEvtPhsIsNoSim, nullptr, Str(STR_MY_BLOG_NO_SIM), false},
                  {NetEvtUpdateComplete, nullptr, "", false},
              };
              for (const auto& k : cases) {
                SCOPED_TRACE(k.code);
                SetUpload(2, -1);
                UploadData* d = Controller()->GetModel()->GetUploadData();
                Controller()->OnCommand(AppViewUploadResultPopup, 0, 0, nullptr);
                MyBlogPriorPopupView* p = TopPopup();
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                Controller()->GetModel()->SetErrorMsg(k.words);
                p->Update(k.code);
                Advance(50);
                EXPECT_EQ(d->GetUploadFileStatus(0) == UPLOAD_STATUS_FAILED, k.marksFailed);
                MyBlogPriorPopupView* shown = TopPopup();
                TASK_ASSERT(ASSERT_NE(shown, nullptr));
                if (k.shown.empty()) {
                  EXPECT_EQ(shown, p);
                  EXPECT_EQ(Lines("MyBlogPriorPopupView::Update(): default !!!").size(), 1u);
                  Press(VK_HP_OK);
                } else {
                  EXPECT_EQ(shown->GetPopupType(), MY_BLOG_POPUP_ERROR);
                  EXPECT_EQ(BoxText(shown->GetPopup()), k.shown);
                  Advance(MY_BLOG_ERROR_POPUP_MS + 100);
                }
                EXPECT_EQ(TopPopup(), nullptr);
              }
            }));
}

// The network-in-use question: OK takes the network from the other
// application, the right key leaves it there; each closes the popup.
TEST(MyBlogPopups, TheNetworkQuestionAnswersBothWays) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              Dispatch(MY_BLOG_DISPATCH_START);
              const struct {
                UINT16 key;
                const char* command;
              } cases[] = {
                  {VK_HP_OK, "MyBlogAppController::OnCommand : 36 (0, 1)"},
                  {VK_HP_RIGHTEASY, "MyBlogAppController::OnCommand : 36 (0, 0)"},
              };
              for (const auto& k : cases) {
                SCOPED_TRACE(k.key);
                Controller()->OnCommand(AppViewAppSelectPopup, 0, 0, nullptr);
                MyBlogPriorPopupView* p = TopPopup();
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                EXPECT_EQ(p->GetPopupType(), MY_BLOG_POPUP_APP_SELECT);
                EXPECT_EQ(LabelText(p->GetLabel1()), Str(STR_MY_BLOG_NET_IN_USE));
                const size_t before = Lines(k.command).size();
                Press(k.key);
                EXPECT_EQ(Lines(k.command).size(), before + 1);
                EXPECT_EQ(TopPopup(), nullptr);
              }
            }));
}

TEST(MyBlogPopups, AConnectionFailureWithoutThePopupEndsOnlyABackgroundClient) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              Dispatch(MY_BLOG_DISPATCH_START);
              MyBlogMainView* main = Controller()->GetMainView();
              main->Update(NetEvtConnectFail);  // in the foreground: nothing
              Advance(50);
              EXPECT_TRUE(Running());
              EXPECT_EQ(main->GetMessageBoxHandle(), -1);
              Controller()->setAppState(AppBackgroundUpload);
              AsClient([main] { main->Update(NetEvtConnectFail); });
              Advance(50);
              EXPECT_FALSE(Running());
            }));
}

}  // namespace
