// Tests of the full-screen text input: a row's text arrives decoded from
// the Flash URL coding and is kept as the text to go back to, a limit
// beyond 2048 is cut to it, the password kind is a titled single-line
// field, the accepted text becomes the model's result, the input and
// letter modes are kept in the model for the slide's editors, and a second
// network error while a message is shown adds no second box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MyBlogTestSupport.h"
#include "MyBlogUploadScreenRig.h"
#include "MyBlogVeInputView.h"
#include "WsEditAreaCIF.h"
#include "WsEditFieldCIF.h"
#include "WsVirtualEditCIF.h"

namespace {

using blogscreen::BlogRig;
using blogscreen::Str;
using blogupload::ScreenRig;
using myblogtest::Narrow;

// The text input opened over the rig's main view, on top of the stack.
std::unique_ptr<MyBlogVeInputView> OpenInput(ScreenRig& rig, int limit, int kind,
                                             const char* text) {
  auto view = std::make_unique<MyBlogVeInputView>();
  view->Create(&rig.main, rig.model(), &rig.app);
  MyBlogViewHandler::Instance()->pushToViewHandler(view.get());
  EXPECT_TRUE(view->CreateWnd(limit, kind, text));
  blogscreen::Advance(20);
  return view;
}

TEST(MyBlogVeInput, TheRowTextArrivesDecodedAndIsKept) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto view = OpenInput(rig, 5000, MY_BLOG_VE_KIND_FLASH, "Trip%20to%20the%20sea");
              EXPECT_EQ(Narrow(view->GetPrevText()), "Trip to the sea");
              MCHAR text[64] = {0};
              EXPECT_TRUE(WsGetVeEditText(view->GetVitualEditWin(), text, 63));
              EXPECT_EQ(Narrow(text), "Trip to the sea");
              EXPECT_EQ(WsGetEditAreaLimitLength(view->GetVitualEditArea()), MY_BLOG_NOTE_MAX);
              view->SaveResult();
              EXPECT_EQ(Narrow(rig.model()->GetVeResult()), "Trip to the sea");
              MyBlogViewHandler::Instance()->popFromViewHandler();
            }));
}

TEST(MyBlogVeInput, TheModesAreKeptForTheSlideEditors) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              for (int kind : {MY_BLOG_VE_KIND_FLASH, MY_BLOG_VE_KIND_PASSWORD}) {
                SCOPED_TRACE(kind);
                rig.model()->SetEditFieldInputMode(0);
                rig.model()->SetEditFieldLetterMode(0);
                auto view = OpenInput(rig, 50, kind, "");
                const HWIN edit = view->GetVitualEditArea();
                const bool area = kind == MY_BLOG_VE_KIND_FLASH;
                if (area) {
                  WsSetEditAreaInputMode(edit, (WsEditInputMode)1);
                  WsSetEditAreaInputAlphabetMode(edit, EDIT_LETTERMODE_CAPITAL);
                } else {
                  WsSetEditFieldInputMode(edit, (WsEditInputMode)1);
                  WsSetEditFieldInputAlphabetMode(edit, EDIT_LETTERMODE_CAPITAL);
                }
                view->SaveModes();
                EXPECT_EQ(rig.model()->GetEditFieldInputMode(), 1);
                EXPECT_EQ(rig.model()->GetEditFieldLetterMode(), (INT32)EDIT_LETTERMODE_CAPITAL);
                MyBlogViewHandler::Instance()->popFromViewHandler();
              }
            }));
}

TEST(MyBlogVeInput, PasswordIsATitledField) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto view = OpenInput(rig, 50, MY_BLOG_VE_KIND_PASSWORD, "");
              const HWIN field = view->GetVitualEditArea();
              EXPECT_EQ(WsGetEditFieldLimitLength(field), 50);
              MCHAR title[64] = {0};
              EXPECT_TRUE(WsGetEditFieldTitle(field, title));
              EXPECT_EQ(Narrow(title), Str(431));
              // No handwriting for the password; the keypad's own types stay.
              WsEditInputTypeCategory category = 0;
              EXPECT_TRUE(WsGetEditFieldInputTypeCategory(field, &category));
              EXPECT_EQ(category & 8u, 0u);
              EXPECT_NE(category & 1u, 0u);
              MyBlogViewHandler::Instance()->popFromViewHandler();
            }));
}

// The editor's answer: accepted, the typed text is the result; backed
// out, the text it started with is, and its windows go. Either way the
// input is closed through the application controller.
TEST(MyBlogVeInput, AcceptingKeepsTheTypedTextAndBackingOutTheOldOne) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              struct Case {
                UINT16 notify;
                const char* result;
                bool windowsGo;
              };
              const Case cases[] = {{VEDIT_NOTIFY_SELECTED, "Sea at noon", false},
                                    {VEDIT_NOTIFY_CANCELED, "Trip to the sea", true}};
              size_t closes = 0;
              for (const Case& k : cases) {
                auto view = OpenInput(rig, 50, MY_BLOG_VE_KIND_FLASH, "Trip%20to%20the%20sea");
                const HWIN edit = view->GetVitualEditWin();
                WsSetVeEditText(edit, myblogtest::W("Sea at noon").data());
                wstest::Mgr()->NotifyWindow(edit, edit, k.notify, 0, 0, nullptr);
                blogscreen::Advance(20);
                EXPECT_EQ(Narrow(rig.model()->GetVeResult()), k.result) << k.notify;
                EXPECT_EQ(view->GetVitualEditWin() == -1, k.windowsGo) << k.notify;
                EXPECT_EQ(rig.app.Of(AppCloseTextInput).size(), ++closes) << k.notify;
                MyBlogViewHandler::Instance()->popFromViewHandler();
              }
            }));
}

TEST(MyBlogVeInput, OneMessageAtATime) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto view = OpenInput(rig, 50, MY_BLOG_VE_KIND_FLASH, "");
              view->Update(NetEvtDiconnected);
              const int first = view->GetMessageBoxHandle();
              EXPECT_NE(first, -1);
              EXPECT_TRUE(rig.model()->GetMsgBoxExist());
              view->Update(NetEvtUserCancel);
              EXPECT_EQ(view->GetMessageBoxHandle(), first);
              MyBlogViewHandler::Instance()->popFromViewHandler();
            }));
}

}  // namespace
