// Tests of the settings screens: the menu's rows disabled without sites
// and what each enabled row opens, the stored scheduled upload replaced
// only after the question, the account manager's two pickers, and the
// site selection's limit of six checked sites, its refusal to save none,
// a save without changes, a save that stores the marks, the fetch of an
// empty site list, and a failed fetch whose warning outlasts the cancel
// the screen makes after it.
#include <gtest/gtest.h>

#include <cstring>

#include "DevKeypad.h"
#include "MyBlogSettingAddListsView.h"
#include "MyBlogSettingView.h"
#include "MyBlogUploadScreenRig.h"
#include "WsListExCIF.h"
#include "blogsvc/BlogResv.h"

namespace {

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

}  // namespace
