// Tests of the blog client's screens run as the module: a start opens the
// site list on the main form (icons, names, preferred marks; the upload
// soft key off without sites), a PC connection refuses the start with its
// own message and the client ends when it closes, a start while the
// client is already the main application only brings it to the front
// (asking for a data account only without one or an active default WLAN),
// a reservation that comes due during an upload waits for it five
// times and is then dropped, the login of a site opens its screen or,
// for a site that logs in through the browser, only the request,
// the question to choose sites leads through the disclaimer, whose
// acceptance is recorded; the log-out picker's waiting text; commands
// that end the client only after the current event; the end key ends the
// client but leaves a background upload running without its screens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DevPhoneStatus.h"
#include "MyBlogAppController.h"
#include "MyBlogDisclaimerView.h"
#include "MyBlogDispatch.h"
#include "MyBlogEvtHandler.h"
#include "MyBlogListView.h"
#include "MyBlogLoginView.h"
#include "MyBlogMainView.h"
#include "MyBlogNetSvc.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenSupport.h"
#include "MyBlogUiModel.h"
#include "MyBlogUtil.h"
#include "ProtoMgr.h"
#include "Registry.h"
#include "TransferMgr.h"
#include "WsListExCIF.h"
#include "WsMainCIF.h"
#include "appmgr/AppMgr.h"
#include "settingsvc/SettingSvc.h"

namespace {

using namespace blogscreen;

TEST(MyBlogScreens, AStartOpensTheSiteListOnTheMainForm) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              AddSite("facebook", "Facebook", TRUE);
              AddSite("myown", "My own site", FALSE);  // no icon of its own
              AddSite("flickr", "Flickr", FALSE);
              Dispatch(MY_BLOG_DISPATCH_START);
              TASK_ASSERT(ASSERT_NE(Controller(), nullptr));
              MyBlogListView* list = dynamic_cast<MyBlogListView*>(Top());
              TASK_ASSERT(ASSERT_NE(list, nullptr));
              EXPECT_EQ(Controller()->getAppState(), AppStartNormal);
              EXPECT_EQ(WsGetListExAllItemCount(list->GetList()), 3);
              EXPECT_TRUE(MyBlogIsSoftkeyEnabled(list, MAIN_SOFTKEY_BUTTON1));
              EXPECT_EQ(WsGetTopmostMainWindowByZOrder(SCREEN_0),
                        Controller()->GetMainView()->GetWndHandle());
              EXPECT_TRUE(AmIsMainAppValidFromAID(AID_MY_BLOG));
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/myblog_site_list.png"));
              // Without key focus (a touch handset before any key) no row is
              // focused: the web-page request finds no site and does nothing.
              EXPECT_EQ(list->GetSelectedItem(), nullptr);
              list->GoToViewerURL(list->GetSelectedItem());
              EXPECT_EQ(Lines("GetSelectedItem : nSelectedIdx == INVALID_LISTEX_ITEM").size(), 2u);
              EXPECT_EQ(Lines("GoToViewerURL - pBlogInfo is NULL").size(), 1u);
              // The first navigation key turns the focus on at the first row,
              // the site that selection then finds.
              Press(VK_HP_DOWN);
              EXPECT_EQ(list->GetSelectedItem(),
                        Controller()->GetModel()->GetBlogList()->getBlogInfo(0));
            }));
}

TEST(MyBlogScreens, AnEmptySiteListTurnsUploadOffAndAskedLeadsThroughTheDisclaimer) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              Dispatch(MY_BLOG_DISPATCH_START);
              MyBlogListView* list = dynamic_cast<MyBlogListView*>(Top());
              TASK_ASSERT(ASSERT_NE(list, nullptr));
              EXPECT_FALSE(MyBlogIsSoftkeyEnabled(list, MAIN_SOFTKEY_BUTTON1));
              // Upload with the key off opens nothing.
              Press(VK_HP_BUTTON1);
              EXPECT_EQ(Top(), list);
              list->CheckFirstUpdateBlog();
              MyBlogMainView* main = Controller()->GetMainView();
              const int box = main->GetConfirmBoxHandle();
              TASK_ASSERT(ASSERT_NE(box, -1));
              EXPECT_EQ(BoxText(box), Str(STR_MY_BLOG_CHOOSE_SITES_NOW));
              EXPECT_EQ(BoxButton(box, 0), Str(STR_MY_BLOG_YES));
              Press(VK_HP_LEFTEASY);  // yes: the disclaimer to accept first
              MyBlogDisclaimerView* d = dynamic_cast<MyBlogDisclaimerView*>(Top());
              TASK_ASSERT(ASSERT_NE(d, nullptr));
              EXPECT_EQ(d->GetType(), MY_BLOG_DISCLAIMER_ACCEPT);
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/myblog_disclaimer.png"));
              Press(VK_HP_BUTTON1);  // accept
              EXPECT_EQ(Controller()->GetModel()->GetBlogList()->getDisclaimer(), 1);
              // The disclaimer closed after the event; the site selection is
              // asked for next.
              EXPECT_EQ(dynamic_cast<MyBlogDisclaimerView*>(Top()), nullptr);
              EXPECT_FALSE(Lines("MyBlogAppController::OnCommand : 11 ").empty());
            }));
}

// Only the first site's mark counts: a list that starts with a site not
// preferred asks again, whatever the later sites are.
TEST(MyBlogScreens, TheQuestionToChooseSitesFollowsTheFirstSite) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              AddSite("flickr", "Flickr", FALSE);
              AddSite("picasa", "Picasa", TRUE);
              Dispatch(MY_BLOG_DISPATCH_START);
              MyBlogListView* list = dynamic_cast<MyBlogListView*>(Top());
              TASK_ASSERT(ASSERT_NE(list, nullptr));
              MyBlogMainView* main = Controller()->GetMainView();
              main->DestroyConfirmBox();
              list->CheckFirstUpdateBlog();
              EXPECT_NE(main->GetConfirmBoxHandle(), -1);
              main->DestroyConfirmBox();
              Controller()->GetModel()->GetBlogList()->getBlogInfo(0)->setPreferredFlag(TRUE);
              list->CheckFirstUpdateBlog();
              EXPECT_EQ(main->GetConfirmBoxHandle(), -1);
            }));
}

TEST(MyBlogScreens, CancellingTheDisclaimerRecordsNothing) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              Dispatch(MY_BLOG_DISPATCH_START);
              Controller()->OnCommand(AppViewDisclaimerAccept, 0, 0, nullptr);
              TASK_ASSERT(ASSERT_NE(dynamic_cast<MyBlogDisclaimerView*>(Top()), nullptr));
              Press(VK_HP_RIGHTEASY);
              EXPECT_EQ(Controller()->GetModel()->GetBlogList()->getDisclaimer(), 0);
              EXPECT_NE(dynamic_cast<MyBlogListView*>(Top()), nullptr);
              // The reading kind closes on OK without recording.
              Controller()->OnCommand(AppViewDisclaimer, 0, 0, nullptr);
              Press(VK_HP_OK);
              EXPECT_EQ(Controller()->GetModel()->GetBlogList()->getDisclaimer(), 0);
              EXPECT_NE(dynamic_cast<MyBlogListView*>(Top()), nullptr);
            }));
}

TEST(MyBlogScreens, AnMtpConnectionRefusesTheStartAndTheClientEndsWithItsMessage) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              PhsSetStatus(PS_MTP, 1);
              Dispatch(MY_BLOG_DISPATCH_START);
              MyBlogMainView* main = Controller()->GetMainView();
              EXPECT_EQ(Top(), static_cast<CMUiView*>(main));  // no screen
              std::string expected = Str(STR_MY_BLOG_MTP_UMS);
              expected.replace(expected.find("%s"), 2, Str(STR_MY_BLOG_APP_NAME));
              EXPECT_EQ(BoxText(main->GetOwnMsgBox()), expected);
              Advance(MY_BLOG_MAIN_MSGBOX_MS + 100);
              EXPECT_FALSE(Running());
            }));
}

// The client's own refusal box: its right button leaves it as it is, any
// other answer ends the client with it.
TEST(MyBlogScreens, TheOwnRefusalBoxEndsTheClientOnAnyAnswerButTheRightButton) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              PhsSetStatus(PS_MTP, 1);
              Dispatch(MY_BLOG_DISPATCH_START);
              const HWIN box = Controller()->GetMainView()->GetOwnMsgBox();
              TASK_ASSERT(ASSERT_NE(box, -1));
              wstest::Mgr()->NotifyWindow(box, box, MESSAGEBOX_NOTIFY_RIGHT, 0, 0, nullptr);
              Advance(20);
              EXPECT_TRUE(Running());
              EXPECT_EQ(Controller()->GetMainView()->GetOwnMsgBox(), box);
              wstest::Mgr()->NotifyWindow(box, box, MESSAGEBOX_NOTIFY_SLIDE_DOWN, 0, 0, nullptr);
              Advance(20);
              EXPECT_FALSE(Running());
            }));
}

// Brought to the front, the client asks for a data account only when it
// has neither a blog account nor an active default WLAN to go out by.
TEST(MyBlogScreens, AStartWhileTheClientIsTheMainApplicationOnlyBringsItToTheFront) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              FmCreateDir("/Registry");
              TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
              TASK_ASSERT(ASSERT_TRUE(ProtoDispatch(DLL_CREATE, 0, 0, nullptr)));
              ProtoNetInfo n;
              std::memset(&n, 0, sizeof n);
              n.opMode = OP_MODE_PS;
              std::strcpy(n.szAccountName, "Blog");
              const HProtoAccount account = ProtoCreateAccount(&n);
              TASK_ASSERT(ASSERT_NE(account, PROTO_ACCOUNT_HANDLE_INVALID));
              AmAddMainAppToAppList(AID_MY_BLOG, WmGetEventHandlerByName(MY_BLOG_EH_NAME), nullptr,
                                    STR_MY_BLOG_APP_NAME);
              struct Row {
                const char* what;
                BOOL wlanActive;
                INT32 hWlanAccount, hBlogAccount;
                bool asks;
              };
              const Row rows[] = {
                  {"neither", FALSE, -1, -1, true},
                  {"a default WLAN not active", FALSE, 2, -1, true},
                  {"an active default WLAN without an account", TRUE, -1, -1, true},
                  {"an active default WLAN", TRUE, 2, -1, false},
                  {"a blog account", FALSE, -1, account, false},
              };
              for (const Row& r : rows) {
                ProtoDefaultWlanInfo w{};
                w.bActive = r.wlanActive;
                w.hProtoAccount = r.hWlanAccount;
                TASK_ASSERT(ASSERT_TRUE(ProtoSetDefaultWlanInfo(&w)));
                SettingSvcAccessPointSetAccountHandle(SETTING_SVC_AP_APP_MY_BLOG, r.hBlogAccount);
                const size_t before = SettingsRequests().size();
                Dispatch(MY_BLOG_DISPATCH_START);
                EXPECT_EQ(AmGetCurrentMainAppEH(), WmGetEventHandlerByName(MY_BLOG_EH_NAME))
                    << r.what;
                EXPECT_EQ(dynamic_cast<MyBlogListView*>(Top()), nullptr) << r.what;
                EXPECT_EQ(SettingsRequests().size() - before, r.asks ? 1u : 0u) << r.what;
                BlogSetProfileIsExecuting(FALSE);
              }
              SettingSvcAccessPointSetAccountHandle(SETTING_SVC_AP_APP_MY_BLOG, -1);
              SettingSvcReset();
              EXPECT_TRUE(ProtoDispatch(DLL_DELETE, 0, 0, nullptr));
              EXPECT_TRUE(RegDispatch(DLL_DELETE, 0, 0, nullptr));
            }));
}

// A reservation that comes due during an upload waits 1, 2, 3, 4 and 5
// seconds for it; still uploading then, the reservation is dropped. One
// whose upload ends while it waits takes a new post of its own.
TEST(MyBlogScreens, AReservedUploadWaitsForTheRunningUploadFiveTimesThenIsDropped) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              Dispatch(MY_BLOG_DISPATCH_TRANSFER_DETAIL);  // makes the controller only
              MyBlogUiModel* model = Controller()->GetModel();
              TASK_ASSERT(ASSERT_TRUE(model->initNetSvcHandler()));
              TransferMgr* transfer = model->GetNetSvc()->getTransferMgr();
              TASK_ASSERT(ASSERT_NE(transfer, nullptr));
              transfer->setUploadingState(TRUE);
              const char* kDropped = "Waiting previous uploading 5 times";
              Dispatch(MY_BLOG_DISPATCH_RESERVATION);
              UINT32 waited = 50;  // the dispatch's own turn of the loop
              for (UINT32 wait = 1000; wait <= 5000; wait += 1000) {
                Advance(wait - 100);
                EXPECT_TRUE(Lines(kDropped).empty()) << "before the wait of " << wait;
                Advance(100);
                waited += wait;
              }
              EXPECT_EQ(Lines(kDropped).size(), 1u) << waited;
              Advance(7000);  // nothing waits any more
              EXPECT_EQ(Lines(kDropped).size(), 1u);

              // The next reservation: the upload ends during the second wait.
              UploadData* before = model->GetUploadData();
              Dispatch(MY_BLOG_DISPATCH_RESERVATION);
              Advance(1000);
              EXPECT_EQ(model->GetUploadData(), before);  // still waiting
              transfer->setUploadingState(FALSE);
              Advance(2000);
              EXPECT_NE(model->GetUploadData(), nullptr);
              EXPECT_NE(model->GetUploadData(), before);  // a post of its own
              EXPECT_EQ(Lines(kDropped).size(), 1u);
            }));
}

TEST(MyBlogScreens, TheLoginOpensTheScreenOrForABrowserLoginOnlyTheRequest) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              AddSite("flickr", "Flickr", TRUE, 1);
              AddSite("twitter", "Twitter", TRUE, BLOG_SVC_LOGIN_OAUTH);
              Dispatch(MY_BLOG_DISPATCH_START);
              MyBlogUiModel* model = Controller()->GetModel();
              BlogSetProfileIsExecuting(FALSE);
              // Without a site there is nothing to log in to.
              size_t asked = SettingsRequests().size();
              EXPECT_FALSE(Controller()->OnCommand(AppViewLogin, 0, 0, nullptr));
              EXPECT_EQ(SettingsRequests().size(), asked);

              // The browser login is a request of the model and no screen; with
              // no data account here its first step is the account choice.
              CMUiView* before = Top();
              BlogSvcBlogInfo* oauth = model->GetBlogList()->getBlogInfo("twitter");
              TASK_ASSERT(ASSERT_NE(oauth, nullptr));
              EXPECT_TRUE(Controller()->OnCommand(AppViewLogin, 0, 0, oauth));
              EXPECT_EQ(Top(), before);
              EXPECT_EQ(SettingsRequests().size(), asked + 1);
              BlogSetProfileIsExecuting(FALSE);

              BlogSvcBlogInfo* plain = model->GetBlogList()->getBlogInfo("flickr");
              TASK_ASSERT(ASSERT_NE(plain, nullptr));
              EXPECT_TRUE(Controller()->OnCommand(AppViewLogin, 0, 0, plain));
              EXPECT_NE(dynamic_cast<MyBlogLoginView*>(Top()), nullptr);
            }));
}

TEST(MyBlogScreens, AnExitAskedForAfterTheEventWaitsForIt) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              Dispatch(MY_BLOG_DISPATCH_START);
              Controller()->OnCommand(AppRequestOnly, AppDllExit, 0, nullptr);
              EXPECT_TRUE(Running());
              Advance(50);
              EXPECT_FALSE(Running());
            }));
}

TEST(MyBlogScreens, TheLogOutPickerWaitsWithItsTitleAndDots) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              AddSite("facebook", "Facebook", TRUE);
              AddSite("other", "Other", FALSE);
              Dispatch(MY_BLOG_DISPATCH_START);
              Controller()->OnCommand(AppViewLogoutList, 0, 0, nullptr);
              MyBlogPreferredListView* picker = dynamic_cast<MyBlogPreferredListView*>(Top());
              TASK_ASSERT(ASSERT_NE(picker, nullptr));
              EXPECT_EQ(WsGetListExAllItemCount(picker->GetList()), 1);  // preferred only
              picker->Select(Controller()->GetModel()->GetBlogList()->getBlogInfo(0));
              const int box = Controller()->GetMainView()->GetConfirmBoxHandle();
              EXPECT_EQ(BoxText(box), Str(STR_MY_BLOG_LOG_OUT_TITLE) + "...");
              EXPECT_EQ(BoxIcon(box), MESSAGEBOX_ICON_WAITING);
              EXPECT_EQ(BoxButton(box, 0), "");  // nothing to cancel
              // Without a data account the request asks for one first.
              EXPECT_FALSE(SettingsRequests().empty());
            }));
}

}  // namespace

namespace {

// A notification of the application manager to the client's handler.
void NotifyHandler(UINT16 type) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.notify.type = EV_NOTIFY;
  ev.notify.nType = type;
  ev.any.hDestEventHandler = WmGetEventHandlerByName(MY_BLOG_EH_NAME);
  EXPECT_TRUE(WmSendEvent(&ev));
  Advance(50);
}

TEST(MyBlogScreens, TheEndKeyEndsTheClientButABackgroundUploadKeepsRunningWithoutScreens) {
  EXPECT_EQ(KN_STOP_IDLE, BlogAppRig([] {
              Dispatch(MY_BLOG_DISPATCH_START);
              MyBlogAppController* c = Controller();
              c->setAppState(AppBackgroundUpload);
              NotifyHandler(MY_BLOG_NOTI_END_KEY_PRESSED);
              EXPECT_TRUE(Running());
              EXPECT_EQ(Top(), static_cast<CMUiView*>(c->GetMainView()));  // screens gone
              EXPECT_EQ(c->GetMainView()->GetWndHandle(), -1);
              c->CompleteBackgroundUpload();
              NotifyHandler(MY_BLOG_NOTI_END_KEY_LONGPRESSED);
              EXPECT_FALSE(Running());
            }));
}

}  // namespace
