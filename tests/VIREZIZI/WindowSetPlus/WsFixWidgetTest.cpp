// Tests of widget behaviours that cross the usual one-widget fixtures: the
// exit question of the on-screen keypad and of the full-screen virtual edit
// when their main window goes while it is open, the word a user adds from
// an edit field without a length limit, and the wheel list's application
// listeners replaced by a second event map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditExitMessageBox.h"
#include "CWsEditField.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsMain.h"
#include "CWsSimple.h"
#include "CWsVirtualEdit.h"
#include "CWsVirtualEditPad.h"
#include "CWsWheelList.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "WsWidgetTestSupport.h"
#include "WsWordPopupTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;

// ---- The exit question while its main window goes ---------------------------------------

// A main window with an edit field, and the keypad (or the full-screen
// virtual edit, which brings its own editor) asking its exit question.
struct FixExitRig {
  HWIN main = -1;
  CWsVirtualEditPad* pad = nullptr;
  explicit FixExitRig(bool fullScreen) {
    main = wswidgettest::WidgetNewMain();
    CWsMain* m = CWsMain::GetMainWindow(main);
    if (m == nullptr) return;
    if (fullScreen) {
      const WmRect& c = m->GetClientRect();
      pad = CWsVirtualEdit::Create(main, 1, 0, 0, c.w, c.h, nullptr);
    } else {
      CWsEditField* f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 10, 240, 44);
      pad = CWsVirtualEditPad::CreateInForm(main, 1, 0, WS_FORM_VIRTUALEDITPAD, 0);
      if (f == nullptr || pad == nullptr) {
        pad = nullptr;
        return;
      }
      Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
      pad->SetEditWindow(f->GetHandle());
    }
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  ~FixExitRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
};

// The main window is destroyed with the question open: the box window
// goes with it before the keypad closes the question, and the key listener
// the box still lists must stay alive until the box object is freed.
TEST(FixExitBox, TheMainWindowMayGoWhileTheQuestionIsOpen) {
  EXPECT_EQ(KN_STOP_IDLE, vetest::VeRunRig([] {
              for (bool fullScreen : {false, true}) {
                FixExitRig r(fullScreen);
                TASK_ASSERT(ASSERT_NE(r.pad, nullptr));
                TASK_ASSERT(ASSERT_TRUE(r.pad->CreateExitMsgBox()));
                CWsEditExitMessageBox* q = r.pad->GetExitMessageBox();
                TASK_ASSERT(ASSERT_NE(q, nullptr));
                const HWIN hBox = q->GetExitMessageBox();
                EXPECT_TRUE(Mgr()->IsWindowValid(hBox)) << fullScreen;
                EXPECT_EQ(hBox, Mgr()->GetFocusWindow(SCREEN_0)) << fullScreen;
                WmManagerDestroyWindow(Mgr(), r.main, TRUE, FALSE);
                EXPECT_FALSE(Mgr()->IsWindowValid(r.main)) << fullScreen;
                EXPECT_FALSE(Mgr()->IsWindowValid(hBox)) << fullScreen;
                EXPECT_EQ(nullptr, CWsEditExitMessageBox::GetInstance()) << fullScreen;
                // A later question on a new main window works as before.
                FixExitRig again(fullScreen);
                TASK_ASSERT(ASSERT_NE(again.pad, nullptr));
                TASK_ASSERT(ASSERT_TRUE(again.pad->CreateExitMsgBox()));
                TASK_ASSERT(ASSERT_NE(again.pad->GetExitMessageBox(), nullptr));
                const HWIN hAgain = again.pad->GetExitMessageBox()->GetExitMessageBox();
                Key(EV_KEY_PRESSED, VK_HP_RIGHTEASY);
                Key(EV_KEY_RELEASED, VK_HP_RIGHTEASY);
                EXPECT_EQ(nullptr, CWsEditExitMessageBox::GetInstance()) << fullScreen;
                EXPECT_FALSE(Mgr()->IsWindowValid(hAgain)) << fullScreen;
                EXPECT_TRUE(Mgr()->IsWindowValid(again.pad->GetHandle())) << fullScreen;
              }
            }));
}

// ---- A word added from an edit field ----------------------------------------------------

// A horizontal main window with a T9 edit field limited to `limit`
// characters (none when 0) holding the composed word "hel" with the
// candidates "hello" and "help".
struct FixWordRig : wswordtest::WordFieldRig {
  explicit FixWordRig(int limit) {
    main = wswidgettest::WidgetNewMain();
    CWsMain* m = CWsMain::GetMainWindow(main);
    if (m == nullptr) return;
    m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL);
    f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 10, 320, 100);
    if (f == nullptr) return;
    h = f->GetHandle();
    wswordtest::WordFocusT9Field(main, f, 0);
    if (limit > 0) f->SetLimitLengthAndInitText(limit);
    Seed("hel", 3, {"hello", "help"});
  }
};

// The add-word form opens with the current candidate "hello"; OK puts it in
// place of the composed word, cut only to the room a limit leaves.
TEST(FixAddWord, TheWholeWordGoesInUnlessALimitLeavesLessRoom) {
  EXPECT_EQ(
      KN_STOP_IDLE, vetest::VeRunRig([] {
        const struct {
          int limit;
          const char* text;
        } cases[] = {{0, "hello"}, {10, "hello"}, {5, "hello"}, {4, "hell"}, {3, "hel"}};
        for (const auto& c : cases) {
          FixWordRig r(c.limit);
          TASK_ASSERT(ASSERT_NE(r.f, nullptr));
          auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
          TASK_ASSERT(ASSERT_NE(o, nullptr));
          r.f->SetOverlayWordCompletionWindow(o->GetHandle());
          Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
          EXPECT_TRUE(o->CommitItem(o->GetTotalWords())) << c.limit;
          auto* field = dynamic_cast<CWsEditField*>(Mgr()->GetWindow(o->GetAddWordEditField()));
          TASK_ASSERT(ASSERT_NE(field, nullptr));
          MCHAR typed[80] = {};
          field->GetTextByCompute(typed, 79);
          EXPECT_EQ("hello", wswordtest::WordAscii(typed)) << c.limit;
          const INT32 words = WmImeGetDictionaryCount(r.Ime());
          wswordtest::WordStroke(VK_HP_ENTER);
          EXPECT_EQ(-1, o->GetAddWordEditField()) << c.limit;
          EXPECT_EQ(c.text, r.EngineText()) << c.limit;
          EXPECT_EQ(words + 1, WmImeGetDictionaryCount(r.Ime())) << c.limit;
          const int limit = c.limit > 0 ? c.limit : WS_EDITFIELD_TEXT_MAX;
          EXPECT_EQ(limit - (int)std::string(c.text).size(), r.f->GetRemainLength()) << c.limit;
        }
      }));
}

// ---- The wheel list's application listeners replaced ------------------------------------

// A key listener that counts the presses reaching it; a counted one is
// shared by the lists that hold it, as the flat functions make them from an
// event map, and records its end.
class FixWheelKeys : public VEZU::CWmKeyEventAdaptor, public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  FixWheelKeys(bool counted, int* pGone) : m_pGone(pGone) { SetAutoDelete(counted); }
  ~FixWheelKeys() override {
    if (m_pGone != nullptr) ++*m_pGone;
  }
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override {
    ++presses;
    return VEZU::CWmKeyEventAdaptor::KeyPressed(pState, event);
  }
  int presses = 0;

 private:
  int* m_pGone;
};

// A second event map replaces the first in the wheel list and its pages:
// the counted listeners only the first map had are freed, a counted one in
// both maps and the application's own (uncounted) listener stay alive, and
// keys reach only the new map's listeners. The lists free the rest when the
// wheel list goes.
TEST(FixWheelList, ASecondEventMapFreesTheCountedListenersOfTheFirst) {
  EXPECT_EQ(KN_STOP_IDLE, vetest::VeRunRig([] {
              int goneA = 0, goneB = 0, goneC = 0;
              auto* a = new FixWheelKeys(true, &goneA);
              auto* b = new FixWheelKeys(true, &goneB);
              auto* c = new FixWheelKeys(true, &goneC);
              FixWheelKeys own(false, nullptr);
              const HWIN main = wswidgettest::WidgetNewMain();
              const WmRect cr = Mgr()->GetWindow(main)->GetClientRect();
              CWsWheelList* wheel =
                  CWsWheelList::Create(main, WHEELLIST_STYLE_NONE, 0, 0, cr.w, cr.h, nullptr);
              TASK_ASSERT(ASSERT_NE(wheel, nullptr));
              std::vector<MCHAR> title = {'P', 0};
              for (int i = 0; i < 2; ++i) {
                CWsSimple* page = CWsSimple::Create(wheel->GetHandle(), 0, 0, cr.w, cr.h);
                TASK_ASSERT(ASSERT_NE(page, nullptr));
                EXPECT_TRUE(wheel->AddItem(title.data(), page->GetHandle()));
              }
              WsListenerVector first = {a, &own, b};
              EXPECT_TRUE(wheel->SetUserEventMap(&first));
              Mgr()->_SetFocusWindow(wheel->GetHandle(), __FILE__, __LINE__);
              Key(EV_KEY_PRESSED, '5');
              EXPECT_EQ(1, a->presses);
              EXPECT_EQ(1, own.presses);
              WsListenerVector second = {b, c};
              EXPECT_TRUE(wheel->SetUserEventMap(&second));
              EXPECT_EQ(1, goneA);
              EXPECT_EQ(0, goneB);
              EXPECT_EQ(0, goneC);
              Key(EV_KEY_PRESSED, '5');
              EXPECT_EQ(1, own.presses);
              EXPECT_EQ(2, b->presses);
              EXPECT_EQ(1, c->presses);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              EXPECT_EQ(1, goneB);
              EXPECT_EQ(1, goneC);
            }));
}

}  // namespace
