// Tests of the blog client's priority popups and the controller's stack in
// the background upload: the result popup tells a partly failed upload
// from a complete one with the count of uploaded files, and its first
// button is off while the PC link is active; an error popup closes by
// itself after 2 s and a second error does not stack on it; in the
// background upload the top screen is the one beneath the progress popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsPopup.h"
#include "DevPhoneStatus.h"
#include "MyBlogAppController.h"
#include "MyBlogDispatch.h"
#include "MyBlogListView.h"
#include "MyBlogPriorPopupView.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenSupport.h"
#include "MyBlogUiModel.h"
#include "MyBlogViewHandler.h"
#include "WsLabelCIF.h"

namespace {

using namespace blogscreen;

std::string LabelText(int h) {
  MCHAR text[128] = {};
  if (h == -1 || !WsGetLabelText(h, text)) return "";
  std::string s;
  for (const MCHAR* p = text; *p != 0; ++p) s += (char)*p;
  return s;
}

// An upload of `files` files for "facebook", `uploaded` of them done.
void SetUpload(int files, int uploaded) {
  UploadData* d = new UploadData();
  const WCHAR id[] = {'f', 'a', 'c', 'e', 'b', 'o', 'o', 'k', 0};
  d->SetBlogID(id);
  for (int i = 0; i < files; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "/User/p%d.jpg", i);
    d->SetFilePath(path);
  }
  for (int i = 0; i < files; ++i)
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
