// Tests of the settings screens: the menu's rows disabled without sites
// and what each enabled row opens, the stored scheduled upload replaced
// only after the question, the account manager's two pickers, keys the
// screens do not take logged and passed on, and the
// site selection's limit of six checked sites, its refusal to save none,
// a save without changes, a save that stores the marks, the fetch of an
// empty site list, and a failed fetch whose warning outlasts the cancel
// the screen makes after it; the preferred-site picker in its types and
// its answers to the network's codes.
#include <gtest/gtest.h>

#include <cstring>

#include "DevKeypad.h"
#include "MyBlogListView.h"
#include "MyBlogRsrc.h"
#include "MyBlogSettingAddListsView.h"
#include "MyBlogSettingView.h"
#include "MyBlogUploadScreenRig.h"
#include "WsListExCIF.h"
#include "blogsvc/BlogResv.h"

namespace {

using blogscreen::Advance;
using blogscreen::BlogRig;
using blogscreen::BoxText;
using blogscreen::Press;
using blogscreen::Str;
using blogupload::AddSite;
using blogupload::ScreenRig;

TEST(MyBlogSettingScreens, RowsWithoutSitesAreDisabled) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = new MyBlogSettingView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              EXPECT_EQ(WsGetListExAllItemCount(view->GetList()), 7);
              for (int row : {0, 2, 3, 4}) EXPECT_FALSE(view->IsRowEnabled(row)) << row;
              for (int row : {1, 5, 6}) EXPECT_TRUE(view->IsRowEnabled(row)) << row;
              view->SelectRow(2);
              view->SelectRow(4);
              EXPECT_TRUE(rig.app.commands.empty());
              view->SelectRow(1);  // the disclaimer is not accepted yet
              view->SelectRow(6);
              rig.model()->GetBlogList()->setDisclaimer(1);
              view->SelectRow(1);
              TASK_ASSERT(ASSERT_EQ(rig.app.commands.size(), 3u));
              EXPECT_EQ(rig.app.commands[0].command, (unsigned long)AppViewDisclaimerAccept);
              EXPECT_EQ(rig.app.commands[1].command, (unsigned long)AppViewDisclaimer);
              EXPECT_EQ(rig.app.commands[2].command, (unsigned long)AppViewMyBlogs);
              Press(VK_HP_RIGHTEASY);
              EXPECT_EQ(rig.app.Of(AppDestroyView).size(), 1u);
            }));
}

TEST(MyBlogSettingScreens, AStoredScheduleIsReplacedAfterTheQuestion) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              AddSite(rig.model(), "flickr", "Flickr", TRUE);
              BlogResvInfo resv{};
              resv.tdResvDateTime = {2030, 1, 2, 3, 4, 0};
              std::strcpy(resv.szUploadDataFile, MY_BLOG_UPLOAD_RESV_FILE);
              TASK_ASSERT(ASSERT_TRUE(MakeUploadReservation(&resv)));
              auto* view = new MyBlogSettingView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              TASK_ASSERT(ASSERT_TRUE(view->IsRowEnabled(MY_BLOG_SETTING_ROW_SCHEDULE)));
              view->SelectRow(MY_BLOG_SETTING_ROW_SCHEDULE);
              EXPECT_NE(rig.main.GetConfirmBoxHandle(), -1);
              EXPECT_EQ(BoxText(rig.main.GetConfirmBoxHandle()), Str((72 << 16) | 369));
              EXPECT_TRUE(rig.app.commands.empty());
              EXPECT_TRUE(IsReservedDataExist());
              rig.main.DestroyConfirmBox();
              view->GetEventController()->OnConfirmBoxSelect(CM_CONFIRM_FIRST);
              EXPECT_FALSE(IsReservedDataExist());
              EXPECT_EQ(rig.app.Of(AppViewUploadReservation).size(), 1u);
            }));
}

TEST(MyBlogSettingScreens, AccountManagerOpensThePickers) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = new MyBlogSettingAccountMgrView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              EXPECT_EQ(WsGetListExAllItemCount(view->GetList()), 2);
              view->SelectRow(0);
              view->SelectRow(1);
              TASK_ASSERT(ASSERT_EQ(rig.app.commands.size(), 2u));
              EXPECT_EQ(rig.app.commands[0].command, (unsigned long)AppViewLoginList);
              EXPECT_EQ(rig.app.commands[1].command, (unsigned long)AppViewLogoutList);
            }));
}

// The account manager has no use for OK: it is logged and passed on.
TEST(MyBlogSettingScreens, TheAccountManagerPassesOkOn) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              TASK_ASSERT(ASSERT_TRUE(rig.Open(new MyBlogSettingAccountMgrView())));
              Press(VK_HP_OK);
              EXPECT_EQ(blogscreen::Lines("MyBlogSettingAccountMgrController:OnKeyPressed - "
                                          "unhandled OnKeyPressed nType - 1233")
                            .size(),
                        1u);
              EXPECT_TRUE(rig.app.commands.empty());
            }));
}

TEST(MyBlogSettingScreens, SiteSelectionLogsAReleasedKey) {
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        ScreenRig rig;
        AddSite(rig.model(), "s1", "Site one", TRUE);
        TASK_ASSERT(ASSERT_TRUE(rig.Open(new MyBlogSettingAddListsView())));
        Press(VK_HP_LEFT);
        wstest::Key(EV_KEY_RELEASED, VK_HP_LEFT);
        Advance(20);
        EXPECT_EQ(
            blogscreen::Lines("MyBlogSettingAddListsController:OnKeyReleased - nType - 193").size(),
            1u);
      }));
}

TEST(MyBlogSettingScreens, SiteSelectionKeepsSixAndSavesTheMarks) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              const char* ids[7] = {"s1", "s2", "s3", "s4", "s5", "s6", "s7"};
              for (int i = 0; i < 7; ++i) AddSite(rig.model(), ids[i], ids[i], i < 6);
              auto* view = new MyBlogSettingAddListsView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              const HWIN list = view->GetList();
              EXPECT_EQ(WsGetListExAllItemCount(list), 7);
              EXPECT_EQ(view->GetCheckedCount(), 6);
              // A seventh check is refused with its warning.
              WsSetListExCheckBoxItemState(list, LISTEX_CHECK_ON, 1, 6);
              view->OnCheckOperated(6);
              EXPECT_EQ(view->GetCheckedCount(), 6);
              EXPECT_EQ(WsGetListExCheckBoxItemState(list, 1, 6), LISTEX_CHECK_OFF);
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str((72 << 16) | 384));
              // Saving without a change closes without storing.
              view->SavePreferred();
              EXPECT_EQ(rig.app.Of(AppDestroyView).size(), 1u);
              // Swapping s1 for s7 stores both marks.
              WsSetListExCheckBoxItemState(list, LISTEX_CHECK_OFF, 1, 0);
              view->OnCheckOperated(0);
              WsSetListExCheckBoxItemState(list, LISTEX_CHECK_ON, 1, 6);
              view->OnCheckOperated(6);
              EXPECT_EQ(view->GetCheckedCount(), 6);
              view->SavePreferred();
              EXPECT_EQ(rig.app.Of(AppDestroyView).size(), 2u);
              BlogSvcBlogList stored;
              stored.updateList();
              EXPECT_FALSE(stored.getBlogInfo("s1")->getPreferredFlag());
              EXPECT_TRUE(stored.getBlogInfo("s7")->getPreferredFlag());
            }));
}

TEST(MyBlogSettingScreens, SiteSelectionRefusesToSaveNone) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              AddSite(rig.model(), "s1", "Site one", TRUE);
              auto* view = new MyBlogSettingAddListsView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              WsSetListExCheckBoxItemState(view->GetList(), LISTEX_CHECK_OFF, 1, 0);
              view->OnCheckOperated(0);
              EXPECT_EQ(view->GetCheckedCount(), 0);
              view->SavePreferred();
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str((72 << 16) | 388));
              EXPECT_TRUE(rig.app.Of(AppDestroyView).empty());
            }));
}

TEST(MyBlogSettingScreens, AnEmptySiteListIsFetchedAtOnce) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = new MyBlogSettingAddListsView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              EXPECT_EQ(BoxText(rig.main.GetConfirmBoxHandle()), Str(378));
            }));
}

// A failed answer shows its warning and the screen cancels the request;
// the cancel notice that follows leaves the warning shown, while a cancel
// of a later fetch is told as such.
TEST(MyBlogSettingScreens, AFailedFetchStaysShownPastItsCancel) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              AddSite(rig.model(), "s1", "Site one", TRUE);
              auto* view = new MyBlogSettingAddListsView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              for (int failure : {NetFailedRespond, NetEvtUnKnownError}) {
                SCOPED_TRACE(failure);
                view->Update(failure);
                EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str(450));
                view->Update(NetEvtUserCancel);
                EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str(450));
              }
              view->UpdateBlogList();
              view->Update(NetEvtUserCancel);
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str(393));
            }));
}

// The preferred-site picker of a type over the rig's main view.
MyBlogPreferredListView* OpenPicker(ScreenRig& rig, int type) {
  auto* view = new MyBlogPreferredListView();
  rig.screen = view;
  view->Create(&rig.main, rig.model(), &rig.app);
  MyBlogViewHandler::Instance()->pushToViewHandler(view);
  view->CreateWnd(type);
  return view;
}

// What choosing a site does in each type of the picker: nothing in "My
// sites" (whose soft key opens the site selection), the login screen or
// the browser's login for a site that logs in there, the upload editor
// for the site chosen as the destination. Only preferred sites are listed.
TEST(MyBlogSettingScreens, ThePickerTypesEachDoTheirOwn) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              AddSite(rig.model(), "flickr", "Flickr", TRUE);
              AddSite(rig.model(), "other", "Other", FALSE);
              BlogSvcBlogInfo* site = rig.model()->GetBlogList()->getBlogInfo(0);
              TASK_ASSERT(ASSERT_NE(site, nullptr));
              struct Case {
                int type;
                unsigned long command;  // 0: nothing asked
                int param1;
              };
              const Case cases[] = {
                  {AppViewMyBlogs, 0, 0},
                  {AppViewLoginList, AppViewLogin, 0},
                  {AppViewUploadBlogList, AppLaunchRequest, AppViewUploadEditor},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.type);
                rig.app.commands.clear();
                MyBlogPreferredListView* view = OpenPicker(rig, c.type);
                EXPECT_EQ(view->GetListType(), c.type);
                EXPECT_EQ(WsGetListExAllItemCount(view->GetList()), 1);
                view->Select(site);
                if (c.command == 0) {
                  EXPECT_TRUE(rig.app.commands.empty());
                  Press(VK_HP_BUTTON1);  // "Edit"
                  EXPECT_EQ(rig.app.Of(AppViewAddLists).size(), 1u);
                } else {
                  const std::vector<blogupload::Command> asked = rig.app.Of(c.command);
                  TASK_ASSERT(ASSERT_EQ(asked.size(), 1u));
                  EXPECT_EQ(asked[0].param1, c.param1);
                  EXPECT_EQ(asked[0].data, site);
                }
                MyBlogViewHandler::Instance()->popFromViewHandler();
                delete view;
                rig.screen = nullptr;
              }
              // A site that logs in through the browser waits for it.
              site->setLoginType(BLOG_SVC_LOGIN_OAUTH);
              rig.app.commands.clear();
              MyBlogPreferredListView* view = OpenPicker(rig, AppViewLoginList);
              view->Select(site);
              EXPECT_TRUE(rig.app.Of(AppViewLogin).empty());
              EXPECT_EQ(BoxText(rig.main.GetConfirmBoxHandle()), Str(STR_MY_BLOG_OPENING_BROWSER));
            }));
}

// The picker's answers to the network: 11 closes the waiting box alone,
// 12 and 13 with their warnings, 16 asks for the popup of the network in
// use, 22 says the site is logged out.
TEST(MyBlogSettingScreens, ThePickerAnswersTheNetworkCodes) {
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        ScreenRig rig;
        AddSite(rig.model(), "flickr", "Flickr", TRUE);
        MyBlogPreferredListView* view = OpenPicker(rig, AppViewLogoutList);
        struct Case {
          int code;
          std::string message;  // "" none
          size_t selectPopup;
        };
        const Case cases[] = {
            {NetEvtUnKnownErrorAlike, "", 0},
            {NetEvtConnectFail, Str(STR_MY_BLOG_CONNECT_FAILED), 0},
            {NetEvtReqTimeOut, Str(STR_MY_BLOG_TIMEOUT), 0},
            {NetEvtOtherAppIsUsingProto, "", 1},
            {NetEvtLogoutSuccess, Str(STR_MY_BLOG_LOGGED_OUT), 0},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(c.code);
          rig.app.commands.clear();
          rig.model()->SetErrorMsg(nullptr);
          view->Select(rig.model()->GetBlogList()->getBlogInfo(0));  // a log-out's waiting box
          TASK_ASSERT(ASSERT_NE(rig.main.GetConfirmBoxHandle(), -1));
          view->Update(c.code);
          if (c.code != NetEvtOtherAppIsUsingProto) EXPECT_EQ(rig.main.GetConfirmBoxHandle(), -1);
          EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), c.message);
          EXPECT_EQ(rig.app.Of(AppViewAppSelectPopup).size(), c.selectPopup);
          rig.main.DestroyMessageBox();
          rig.main.DestroyConfirmBox();
          rig.model()->SetMsgBoxExist(FALSE);
        }
      }));
}

}  // namespace
