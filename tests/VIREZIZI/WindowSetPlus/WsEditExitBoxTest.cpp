// Tests of the virtual edit pad's exit question: one question at a time,
// only the release of a soft key answers, yes cancels the pad's virtual
// edit and no gives the pad the focus back.
#include <gtest/gtest.h>

#include "CWsEditExitMessageBox.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

// A main window with an edit field linked to a stand-in pad window whose
// notifications are recorded.
struct ExitBoxRig {
  HWIN main = -1;
  CWsEditField* f = nullptr;
  VEZU::CWmWindow* pad = nullptr;
  NotifySpy spy;
  ExitBoxRig() {
    main = WidgetNewMain();
    f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 10, 200, 44);
    if (f == nullptr) return;
    pad = new VEZU::CWmWindow(WINDOW_VIRTUALEDITPAD, SCREEN_0, main, "ExitBoxPad");
    if (pad == nullptr) return;
    pad->AddWindowListener(&spy);
    f->SetVirtualKeypadWindow(pad->GetHandle(), TRUE);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  }
  ~ExitBoxRig() {
    if (pad != nullptr && Mgr()->IsWindowValid(pad->GetHandle()))
      pad->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
    if (main != -1 && Mgr()->IsWindowValid(main))
      Mgr()->_DestroyWindow(main, 1, 0, __FILE__, __LINE__);
  }
  size_t Canceled() const {
    size_t n = 0;
    for (const NotifyRecord& r : spy.records)
      if (r.code == EXITMESSAGEBOX_VEDIT_NOTIFY_CANCELED) ++n;
    return n;
  }
  // Opens the exit question over the field; the run stops where the pad or
  // the question could not be made.
  CWsEditExitMessageBox* Ask() {
    TASK_ASSERT(ASSERT_NE(pad, nullptr));
    CWsEditExitMessageBox* b = CWsEditExitMessageBox::Create(f);
    TASK_ASSERT(ASSERT_NE(b, nullptr));
    return b;
  }
};

TEST(ExitBox, ASecondQuestionReplacesTheFirst) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              ExitBoxRig r;
              CWsEditExitMessageBox* first = r.Ask();
              const HWIN hFirst = first->GetExitMessageBox();
              EXPECT_EQ(hFirst, Mgr()->GetFocusWindow(SCREEN_0));
              CWsEditExitMessageBox* second = CWsEditExitMessageBox::Create(r.f);
              TASK_ASSERT(ASSERT_NE(second, nullptr));
              EXPECT_FALSE(Mgr()->IsWindowValid(hFirst));
              EXPECT_TRUE(Mgr()->IsWindowValid(second->GetExitMessageBox()));
              EXPECT_EQ(second, CWsEditExitMessageBox::GetInstance());
              Key(EV_KEY_PRESSED, VK_HP_RIGHTEASY);
              Key(EV_KEY_RELEASED, VK_HP_RIGHTEASY);
              EXPECT_EQ(nullptr, CWsEditExitMessageBox::GetInstance());
            }));
}

TEST(ExitBox, OnlyTheReleaseAnswersYesCancelsNoReturns) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              for (UINT16 yes : {VK_HP_LEFTEASY, VK_HP_OK}) {
                ExitBoxRig r;
                CWsEditExitMessageBox* b = r.Ask();
                const HWIN hBox = b->GetExitMessageBox();
                Key(EV_KEY_PRESSED, yes);
                EXPECT_TRUE(Mgr()->IsWindowValid(hBox));
                EXPECT_EQ(0u, r.Canceled());
                Key(EV_KEY_RELEASED, yes);
                EXPECT_FALSE(Mgr()->IsWindowValid(hBox));
                EXPECT_EQ(nullptr, CWsEditExitMessageBox::GetInstance());
                EXPECT_EQ(1u, r.Canceled());
              }
              ExitBoxRig r;
              CWsEditExitMessageBox* b = r.Ask();
              const HWIN hBox = b->GetExitMessageBox();
              Key(EV_KEY_PRESSED, VK_HP_RIGHTEASY);
              EXPECT_TRUE(Mgr()->IsWindowValid(hBox));
              Key(EV_KEY_RELEASED, VK_HP_RIGHTEASY);
              EXPECT_FALSE(Mgr()->IsWindowValid(hBox));
              EXPECT_EQ(0u, r.Canceled());
              EXPECT_EQ(r.pad->GetHandle(), Mgr()->GetFocusWindow(SCREEN_0));
            }));
}

// The release handler answers nothing but the release of the three answer
// keys: a press handed to it gives FALSE, another key's release TRUE, and
// the question stays open after both.
TEST(ExitBox, APressOrAnotherKeyLeavesTheQuestionOpen) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              ExitBoxRig r;
              CWsEditExitMessageBox* b = r.Ask();
              const HWIN hBox = b->GetExitMessageBox();
              struct Case {
                UINT16 type, key;
                BOOL result;
              } cases[] = {
                  {EV_KEY_PRESSED, VK_HP_LEFTEASY, FALSE},
                  {EV_KEY_PRESSED, VK_HP_RIGHTEASY, FALSE},
                  {EV_KEY_RELEASED, '5', TRUE},
                  {EV_KEY_RELEASED, VK_HP_CLEAR, TRUE},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << c.type << " " << c.key);
                WmEvent e{};
                e.key.type = c.type;
                e.key.hDestWindow = hBox;
                e.key.keyCode = c.key;
                EXPECT_EQ(c.result, b->KeyReleasedForExitMessageBox(WindowSetState(), e));
                EXPECT_TRUE(Mgr()->IsWindowValid(hBox));
                EXPECT_EQ(b, CWsEditExitMessageBox::GetInstance());
                EXPECT_EQ(0u, r.Canceled());
              }
              Key(EV_KEY_PRESSED, VK_HP_RIGHTEASY);
              Key(EV_KEY_RELEASED, VK_HP_RIGHTEASY);
              EXPECT_EQ(nullptr, CWsEditExitMessageBox::GetInstance());
            }));
}

}  // namespace
