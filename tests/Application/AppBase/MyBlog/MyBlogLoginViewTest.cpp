// Tests of the login screen: its login dialog, hidden and shown again
// around the focus change when the screen is drawn, is left shown, so the
// user name and password rows are on the display; its input menus and
// their closing; the checks before a login and the message that
// continues after one.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "CWsFlash.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "MyBlogLoginView.h"
#include "MyBlogRsrc.h"
#include "MyBlogUploadScreenRig.h"
#include "WsEditFieldCIF.h"
#include "WsMenuBoxCIF.h"
#include "WsTestRig.h"
#include "paged/WmePlayer.h"
#include "settingsvc/SettingSvc.h"

namespace {

TEST(MyBlogLoginView, TheLoginDialogStaysShownAfterEveryDraw) {
  EXPECT_EQ(KN_STOP_IDLE, blogscreen::BlogRig([] {
              blogupload::ScreenRig rig;
              blogupload::AddSite(rig.model(), "flickr", "Flickr", TRUE);
              auto* view = new MyBlogLoginView();
              rig.screen = view;
              view->Create(&rig.main, rig.model(), &rig.app);
              MyBlogViewHandler::Instance()->pushToViewHandler(view);
              TASK_ASSERT(ASSERT_TRUE(view->CreateWnd(rig.model()->GetBlogList()->getBlogInfo(0))));
              TASK_ASSERT(ASSERT_NE(view->GetFlash(), -1));
              for (int draw = 0; draw < 2; ++draw) {
                if (draw > 0) EXPECT_TRUE(view->Draw());
                auto* w = wstest::Mgr()->GetWindow(view->GetFlash());
                TASK_ASSERT(ASSERT_NE(w, nullptr));
                EXPECT_EQ(w->GetWindowVisibility(), WINDOW_STATE_SHOW) << "draw " << draw;
              }
            }));
}

// The login screen over the rig's main view, for the rig's one site.
MyBlogLoginView* OpenLogin(blogupload::ScreenRig& rig) {
  blogupload::AddSite(rig.model(), "flickr", "Flickr", TRUE);
  auto* view = new MyBlogLoginView();
  rig.screen = view;
  view->Create(&rig.main, rig.model(), &rig.app);
  MyBlogViewHandler::Instance()->pushToViewHandler(view);
  view->CreateWnd(rig.model()->GetBlogList()->getBlogInfo(0));
  return view;
}

// A key or a menu's notice on a window of the screen, straight to its
// controller.
BOOL KeyOn(MyBlogLoginView* view, HWIN target, UINT16 key) {
  WmEvent ev = blogscreen::KeyEvent(target, key);
  return static_cast<MyBlogLoginController*>(view->GetEventController())->OnKeyPressed(&ev);
}
BOOL NotifyOn(MyBlogLoginView* view, HWIN target, UINT16 type, ULONG param2) {
  WmEvent ev = blogscreen::NotifyEvent(target, type, param2);
  return static_cast<MyBlogLoginController*>(view->GetEventController())->OnNotify(&ev);
}

// The in-place field of a row (the slide open), as the dialog asks for it.
HWIN EditRow(MyBlogLoginView* view, const char* row, const char* key) {
  auto* f = dynamic_cast<CWsFlash*>(wstest::Mgr()->GetWindow(view->GetFlash()));
  if (f == nullptr) return -1;
  const std::string rect = std::string("uK=") + key + "&idx=0&x=0&y=0&w=200&h=30";
  StandInWmeFireEvent(f->GetPlayerHandle(), FLASH_EVENT_SET_DATA, {"Settings", row, rect.c_str()});
  return view->GetEdit();
}

// The input menu and its language submenu: the submenu's own close notice
// and RIGHTEASY or CLEAR sent to it close the submenu alone, the key sent
// to the menu closes the menu; the key with no menu open closes the screen.
TEST(MyBlogLoginView, EachMenuClosesByItself) {
  EXPECT_EQ(
      KN_STOP_IDLE, blogscreen::BlogRig([] {
        blogupload::ScreenRig rig;
        devFlip.bIsSlideUp = TRUE;
        const UINT8 languages[] = {45, 1};
        SettingSvcLanguageSetT9List(languages, 2);
        MyBlogLoginView* view = OpenLogin(rig);
        const HWIN edit = EditRow(view, "202", "LabelNameText");
        TASK_ASSERT(ASSERT_NE(edit, -1));
        auto openBoth = [&] {
          KeyOn(view, edit, VK_HP_BUTTON2);
          NotifyOn(view, view->GetMenu(), MENUBOX_NOTIFY_ITEM_SELECTED, 1);
        };
        struct Case {
          const char* what;
          std::function<void()> close;
          bool menuStays;
        };
        const Case cases[] = {
            {"submenu's close notice",
             [&] { NotifyOn(view, view->GetSubMenu(), MENUBOX_NOTIFY_SECONDARY_CLOSE, 0); }, true},
            {"RIGHTEASY on the submenu",
             [&] { EXPECT_TRUE(KeyOn(view, view->GetSubMenu(), VK_HP_RIGHTEASY)); }, true},
            {"CLEAR on the submenu",
             [&] { EXPECT_TRUE(KeyOn(view, view->GetSubMenu(), VK_HP_CLEAR)); }, true},
            {"RIGHTEASY on the menu",
             [&] { EXPECT_TRUE(KeyOn(view, view->GetMenu(), VK_HP_RIGHTEASY)); }, false},
            {"the menu's back notice",
             [&] { NotifyOn(view, view->GetSubMenu(), MENUBOX_NOTIFY_BACK, 0); }, false},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(c.what);
          openBoth();
          TASK_ASSERT(ASSERT_NE(view->GetSubMenu(), -1));
          c.close();
          EXPECT_EQ(view->GetSubMenu(), -1);
          EXPECT_EQ(view->GetMenu() != -1, c.menuStays);
          view->CloseMenus();
          EXPECT_EQ(view->GetEdit(), edit);
        }
        EXPECT_TRUE(rig.app.Of(AppDestroyView).empty());
        EXPECT_TRUE(KeyOn(view, view->GetFlash(), VK_HP_RIGHTEASY));
        EXPECT_EQ(rig.app.Of(AppDestroyView).size(), 1u);
        devFlip.bIsSlideUp = FALSE;
      }));
}

// The checks before a login: an empty name, then an empty password, each
// with its warning and no waiting box (no request); both given, the
// waiting box of the login.
TEST(MyBlogLoginView, ALoginNeedsANameAndAPassword) {
  EXPECT_EQ(KN_STOP_IDLE, blogscreen::BlogRig([] {
              blogupload::ScreenRig rig;
              devFlip.bIsSlideUp = TRUE;
              MyBlogLoginView* view = OpenLogin(rig);
              struct Step {
                const char* row;
                const char* key;
                const WCHAR* text;
                int warning;  // 0: the login goes out
              };
              static const WCHAR kName[] = {'d', 'e', 'm', 'o', 0};
              static const WCHAR kPassword[] = {'p', 'w', 0};
              const Step steps[] = {
                  {"207", "LabelPasswordText", kPassword, STR_MY_BLOG_ENTER_NAME},
                  {"207", "LabelPasswordText", nullptr, STR_MY_BLOG_ENTER_NAME},
                  {"202", "LabelNameText", kName, STR_MY_BLOG_ENTER_PASSWORD},
                  {"207", "LabelPasswordText", kPassword, 0},
              };
              for (const Step& st : steps) {
                SCOPED_TRACE(st.key);
                const HWIN edit = EditRow(view, st.row, st.key);
                TASK_ASSERT(ASSERT_NE(edit, -1));
                static const WCHAR kEmpty[] = {0};
                WsSetEditFieldText(edit, const_cast<WCHAR*>(st.text != nullptr ? st.text : kEmpty));
                EXPECT_TRUE(KeyOn(view, edit, VK_HP_BUTTON1));
                if (st.warning != 0) {
                  EXPECT_EQ(blogscreen::BoxText(rig.main.GetMessageBoxHandle()),
                            blogscreen::Str(st.warning));
                  EXPECT_EQ(rig.main.GetConfirmBoxHandle(), -1);
                  rig.main.DestroyMessageBox();
                } else {
                  EXPECT_NE(rig.main.GetConfirmBoxHandle(), -1);
                }
              }
              devFlip.bIsSlideUp = FALSE;
            }));
}

// The answers of the login: each code's message; closing the message of
// a success, and only that one, continues with command 34 (19, 1).
TEST(MyBlogLoginView, EachAnswerHasItsMessageAndOnlySuccessContinues) {
  EXPECT_EQ(KN_STOP_IDLE, blogscreen::BlogRig([] {
              blogupload::ScreenRig rig;
              MyBlogLoginView* view = OpenLogin(rig);
              struct Case {
                int code;
                const char* error;  // the model's error text, if any
                std::string text;
                size_t continues;
              };
              const Case cases[] = {
                  {NetEvtReqTimeOut, nullptr, blogscreen::Str(STR_MY_BLOG_TIMEOUT), 0},
                  {NetEvtLoginFailed, nullptr, blogscreen::Str(STR_MY_BLOG_LOGIN_FAILED), 0},
                  {NetFailedRespond, "Site closed", "Site closed", 0},
                  {NetEvtLoginSuccess, nullptr, blogscreen::Str(STR_MY_BLOG_LOGGED_IN), 1},
              };
              auto* c = static_cast<MyBlogLoginController*>(view->GetEventController());
              for (const Case& k : cases) {
                SCOPED_TRACE(k.code);
                rig.app.commands.clear();
                rig.model()->SetErrorMsg(k.error);
                view->Update(k.code);
                EXPECT_EQ(blogscreen::BoxText(rig.main.GetMessageBoxHandle()), k.text);
                rig.main.DestroyMessageBox();
                c->OnMessageBoxDestroy();
                const std::vector<blogupload::Command> next = rig.app.Of(AppLaunchRequest);
                TASK_ASSERT(ASSERT_EQ(next.size(), k.continues));
                if (k.continues == 1) {
                  EXPECT_EQ(next[0].param1, (int)AppUpdateLoginSuccess);
                  EXPECT_EQ(next[0].param2, 1);
                }
              }
            }));
}

// A name or password from the full-screen input arrives trimmed of blanks
// at both ends, and the input's result is cleared.
TEST(MyBlogLoginView, TextFromTheInputArrivesTrimmed) {
  EXPECT_EQ(KN_STOP_IDLE, blogscreen::BlogRig([] {
              blogupload::ScreenRig rig;
              MyBlogLoginView* view = OpenLogin(rig);
              static const WCHAR kTyped[] = {' ', ' ', 'd', 'e', 'm', 'o', ' ', 0};
              static const WCHAR kWant[] = {'d', 'e', 'm', 'o', 0};
              rig.model()->SetFlashFieldID("LabelNameText");
              rig.model()->SetVeResult(kTyped);
              view->Update(MY_BLOG_UPDATE_TEXT_INPUT_CLOSED);
              EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(view->GetID())),
                        std::u16string(reinterpret_cast<const char16_t*>(kWant)));
              EXPECT_EQ(rig.model()->GetVeResult()[0], 0);
              EXPECT_EQ(rig.model()->GetFlashFieldID()[0], 0);
            }));
}

}  // namespace
