// Tests of the upload detail screen: a post with one failed file of three
// shows its state, count and progress and its soft key resends only the
// failed file with the post's texts; a post sent whole reads 10/10 at 100
// percent and its soft key closes the screen; without a post nothing is
// drawn.
#include <gtest/gtest.h>

#include <string>

#include "Capture.h"
#include "DevKeypad.h"
#include "EventMgr.h"
#include "MyBlogDispatch.h"
#include "MyBlogMainView.h"
#include "MyBlogScreenSupport.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUploadDetailView.h"
#include "MyBlogUploadProgress.h"
#include "MyBlogUploadScreenRig.h"
#include "WsLabelCIF.h"
#include "WsMainCIF.h"
#include "WsProgressCIF.h"
#include "WsTestRig.h"
#include "appmgr/AppMgr.h"

namespace {

using blogscreen::BlogRig;
using blogscreen::Press;
using blogscreen::Str;
using blogupload::ScreenRig;
using myblogtest::Narrow;
using myblogtest::PutFile;
using myblogtest::W;

// The buffer starts zeroed, so a label that writes nothing reads as an empty string and not as
// stack contents.
std::string DetailLabel(HWIN h) {
  MCHAR text[256] = {0};
  WsGetLabelText(h, text);
  return Narrow(text);
}

std::string DetailSoftKey(HWIN frame) {
  MCHAR text[128] = {0};
  WsGetMainSoftKeyText(frame, MAIN_SOFTKEY_BUTTON1, text);
  return Narrow(text);
}

// A post of `files` files of 100 bytes each; the states as given.
UploadData* DetailPost(const std::vector<UINT8>& states) {
  // The caller receives a bare pointer and hands it to the model with SetUploadData; the tests do
  // not delete it.
  auto* post = new UploadData();
  post->SetBlogID(W("flickr").data());
  post->SetTitle(W("Trip").data());
  post->SetTag(W("sea").data());
  for (size_t i = 0; i < states.size(); ++i) {
    const std::string path = "/User/f" + std::to_string(i) + ".jpg";
    // The files are really written, with equal sizes, so one file is the same share of the
    // progress whether counted by files or by bytes.
    PutFile(path.c_str(), std::string(100, 'x'));
    post->SetFilePath(path.c_str());
  }
  // The states are set in a second pass, when all paths are in and index i already names a file.
  for (size_t i = 0; i < states.size(); ++i) post->SetUploadStatus((int)i, states[i]);
  return post;
}

TEST(MyBlogUploadDetail, OneFailedFileIsSentAgain) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              // The post must be in the model before the screen opens, because the labels are read
              // from it. The failed file sits in the middle, so a resend that simply took the
              // first or last file would be noticed.
              rig.model()->SetUploadData(DetailPost(
                  {UPLOAD_STATUS_UPLOADED, UPLOAD_STATUS_FAILED, UPLOAD_STATUS_UPLOADED}));
              auto* view = new MyBlogUploadDetailView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              EXPECT_EQ(DetailLabel(view->GetStatusLabel()),
                        Str((72 << 16) | 352) + " : " + Str(MY_BLOG_STR_STATE_PART_SENT));
              EXPECT_EQ(DetailLabel(view->GetCountLabel()), "02/03");
              // Two of three files are sent: 2 * 100 / 3 is 66.67, cut down to 66 and not rounded
              // up.
              EXPECT_EQ(WsGetProgressPos(view->GetProgress()), 66);
              EXPECT_EQ(DetailSoftKey(rig.Frame()), Str(80));
              // The rows: each file's state icon and its name on one line.
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/myblog_upload_detail.png"));
              // The soft key builds a new post from the failed file and the old texts, stores it
              // in the model and asks the owner to start the upload.
              Press(VK_HP_BUTTON1);
              // Fetched from the model again, because the post put in above has been replaced by
              // the retry.
              UploadData* retry = rig.model()->GetUploadData();
              TASK_ASSERT(ASSERT_NE(retry, nullptr));
              TASK_ASSERT(ASSERT_EQ(retry->GetFileCount(), 1));
              // The state at index 1 was the failed one, so the single file left is f1.jpg, now at
              // index 0.
              EXPECT_STREQ(retry->GetFilePath(0), "/User/f1.jpg");
              EXPECT_EQ(Narrow(retry->GetTitle()), "Trip");
              EXPECT_EQ(Narrow(retry->GetTag()), "sea");
              const auto runs = rig.app.Of(AppRequestOnly);
              TASK_ASSERT(ASSERT_EQ(runs.size(), 1u));
              EXPECT_EQ(runs[0].param1, (int)AppViewUpload);
              EXPECT_EQ(runs[0].param2, 1);
            }));
}

TEST(MyBlogUploadDetail, AWholePostClosesTheScreen) {
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        ScreenRig rig;
        // Parentheses matter here: they give ten entries of the same state, whereas braces would
        // give a list of two values.
        rig.model()->SetUploadData(DetailPost(std::vector<UINT8>(10, UPLOAD_STATUS_UPLOADED)));
        auto* view = new MyBlogUploadDetailView();
        TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
        EXPECT_EQ(DetailLabel(view->GetStatusLabel()),
                  Str((72 << 16) | 352) + " : " + Str(MY_BLOG_STR_STATE_ALL_SENT));
        EXPECT_EQ(DetailLabel(view->GetCountLabel()), "10/10");
        EXPECT_EQ(WsGetProgressPos(view->GetProgress()), 100);
        // With nothing left to resend the key carries text 72 instead of the 80 of the failed
        // post, and its action changes with it.
        EXPECT_EQ(DetailSoftKey(rig.Frame()), Str(72));
        Press(VK_HP_BUTTON1);
        // Closing goes through the owner: the screen sends one destroy command and starts no
        // upload.
        EXPECT_EQ(rig.app.Of(AppDestroyView).size(), 1u);
        EXPECT_TRUE(rig.app.Of(AppRequestOnly).empty());
      }));
}

// Exists so that something can be registered for the popup screen; the test looks at the
// registration, not at any call.
int NoNotify(int, void*) { return 0; }

TEST(MyBlogUploadDetail, StoppingAnUnfinishedUploadWithdrawsTheProgressNotification) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              // One waiting file is enough to make the post unfinished, which turns the soft key
              // into a stop.
              rig.model()->SetUploadData(DetailPost({UPLOAD_STATUS_UPLOADED, UPLOAD_STATUS_WAIT}));
              // Registered before the screen opens, so that the check after the key press shows a
              // real removal and not a callback that was missing from the start.
              TASK_ASSERT(ASSERT_TRUE(
                  AmRegisterNotifyCallbackByScreen(MY_BLOG_AM_SCREEN_POPUP, &NoNotify, nullptr)));
              auto* view = new MyBlogUploadDetailView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              // The status and count lines are in the client's label font.
              for (HWIN label : {view->GetStatusLabel(), view->GetCountLabel()}) {
                // The label handle is resolved to its window object, since the font is read from
                // the window itself.
                VEZU::CWmWindow* w = wstest::Mgr()->GetWindow(label);
                TASK_ASSERT(ASSERT_NE(w, nullptr));
                EXPECT_EQ(w->GetFont(), (HFNT)MY_BLOG_LABEL_FONT);
              }
              Press(VK_HP_BUTTON1);
              EXPECT_FALSE(AmIsNotifyCallbackRegistered(MY_BLOG_AM_SCREEN_POPUP));
              EXPECT_EQ(rig.app.Of(AppDestroyView).size(), 1u);
            }));
}

// This needs the whole client and not the single-screen rig: the popup belongs to the main view,
// while the network answer arrives at the detail screen on top of it.
TEST(MyBlogUploadDetail, AFixedDialingAnswerClosesTheMainViewsUploadPopup) {
  EXPECT_EQ(KN_STOP_IDLE, blogscreen::BlogAppRig([] {
              blogscreen::AddSite("flickr", "Flickr", TRUE);
              blogscreen::Dispatch(MY_BLOG_DISPATCH_START);
              MyBlogAppController* app = blogscreen::Controller();
              TASK_ASSERT(ASSERT_NE(app, nullptr));
              app->GetModel()->SetUploadData(DetailPost({UPLOAD_STATUS_WAIT, UPLOAD_STATUS_WAIT}));
              // The upload command puts up the popup on the main view; the detail screen is then
              // opened over it.
              app->OnCommand(AppViewUpload, 0, 0, nullptr);
              MyBlogMainView* main = app->GetMainView();
              TASK_ASSERT(ASSERT_TRUE(main->IsUploadPopupShown()));
              app->OnCommand(AppViewUploadDetail, 0, 0, nullptr);
              auto* view = dynamic_cast<MyBlogUploadDetailView*>(blogscreen::Top());
              TASK_ASSERT(ASSERT_NE(view, nullptr));
              // Checked again with the detail screen on top, so that the popup's end can be put
              // down to the answer below and not to the change of screen.
              TASK_ASSERT(ASSERT_TRUE(main->IsUploadPopupShown()));
              view->Update(NetEvtFDNEnabled);
              EXPECT_FALSE(main->IsUploadPopupShown());
            }));
}

TEST(MyBlogUploadDetail, OpeningTheScreenBringsTheClientToTheFront) {
  EXPECT_EQ(
      KN_STOP_IDLE, blogscreen::BlogAppRig([] {
        blogscreen::AddSite("flickr", "Flickr", TRUE);
        blogscreen::Dispatch(MY_BLOG_DISPATCH_START);
        MyBlogAppController* app = blogscreen::Controller();
        TASK_ASSERT(ASSERT_NE(app, nullptr));
        app->GetModel()->SetUploadData(DetailPost({UPLOAD_STATUS_WAIT}));
        // Starting the client may have made application manager calls of its own; clearing them
        // leaves those made while the detail screen opens.
        AmClearCalls();
        app->OnCommand(AppViewUploadDetail, 0, 0, nullptr);
        TASK_ASSERT(ASSERT_NE(dynamic_cast<MyBlogUploadDetailView*>(blogscreen::Top()), nullptr));
        int fronts = 0;
        for (size_t i = 0; i < AmCallCount(); ++i) {
          const AmCallRecord* r = AmCallAt(i);
          // Other calls are allowed and skipped; the count at the end demands exactly one call
          // that brings the client forward.
          if (r->call != AM_CALL_SET_CURRENT_MAIN_APP_FROM_EH) continue;
          EXPECT_EQ(r->hEH, WmGetEventHandlerByName("MyBlog"));
          EXPECT_TRUE(r->result);
          ++fronts;
        }
        EXPECT_EQ(fronts, 1);
      }));
}

TEST(MyBlogUploadDetail, NoPostDrawsNothing) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              // Makes sure the model holds no post, whatever the rig set up.
              rig.model()->EraseUploadData();
              auto* view = new MyBlogUploadDetailView();
              // The result of opening is not checked; the case rests on Draw returning FALSE and
              // on the log.
              rig.Open(view);
              EXPECT_FALSE(view->Draw());
              Press(VK_HP_BUTTON1);
              EXPECT_TRUE(rig.app.commands.empty());
              // The explicit Draw accounts for one of the two log lines; the other comes from the
              // steps around it. The missing post is logged and the soft key sends no command.
              EXPECT_EQ(
                  blogscreen::Lines("MyBlogUploadDetailView::Draw() uploaddata is NULL").size(),
                  2u);
            }));
}

}  // namespace
