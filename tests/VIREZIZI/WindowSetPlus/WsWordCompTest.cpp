// Tests of the overlay word completion window of the editors: when it opens
// (input mode, key, composition), where it opens beside the cursor, the
// candidate list with its add-word row, paging by keys and by the arrows,
// choosing a word by keys (what reaches the editor), the add-word form, the
// spin of a vertical screen, and the five-second hide timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditField.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "CWsSpin.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "WsWordPopupTestSupport.h"
#include "graphics/WmTextObj.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;
using namespace wswordtest;

CWsListEx* WcList(HWIN h) { return static_cast<CWsListEx*>(Mgr()->GetWindow(h)); }

std::string WcItem(CWsListEx* l, int i, int column = 0) {
  MCHAR buf[80] = {};
  l->GetItemTextNCopy(buf, 80, 0, column, i);
  return WordAscii(buf);
}

int WcFocused(CWsListEx* l) {
  int i = -1;
  l->GetFocusedItem(&i);
  return i;
}

int WcFirst(CWsListEx* l) {
  int i = -1;
  l->GetStart2Draw(&i);
  return i;
}

// A main window (turned to 320 x 240 when asked) with a T9 edit field that
// holds `text`, the last `wordLen` characters of which are being composed
// and have the candidates `words` (the current one `current`, from 1).
struct WcRig : WordFieldRig {
  CWsMain* m = nullptr;
  explicit WcRig(bool horizontal, int y = 10, int limit = 0) {
    main = WidgetNewMain();
    m = CWsMain::GetMainWindow(main);
    if (m == nullptr) return;
    if (horizontal) m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL);
    const int w = horizontal ? 320 : 240;
    f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, y, w, 44);
    if (f == nullptr) return;
    h = f->GetHandle();
    WordFocusT9Field(main, f, limit);
  }
};

BOOL WcShown(HWIN h) { return Mgr()->GetWindow(h)->GetWindowVisibility() != WINDOW_STATE_HIDE; }

void WcDestroy(CWsEditOverlayWordCompletionWindow* o) {
  Mgr()->_DestroyWindow(o->GetHandle(), 1, 0, __FILE__, __LINE__);
}

TEST(WsWordComp, OpensWithTheCandidatesAndAnAddWordRow) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              WcRig r(true);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("hel", 3, {"hello", "help", "helm"});
              auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
              TASK_ASSERT(ASSERT_NE(o, nullptr));
              EXPECT_EQ(WINDOW_TOOLTIP, o->GetWindowType());
              EXPECT_EQ(3, o->GetTotalWords());
              EXPECT_TRUE(WcShown(o->GetHandle()));
              EXPECT_TRUE(o->IsHooked());
              EXPECT_NE(-1, o->GetTimer());
              EXPECT_EQ(-1, o->GetSpin());
              CWsListEx* l = WcList(o->GetList());
              TASK_ASSERT(ASSERT_NE(l, nullptr));
              EXPECT_EQ(4, l->GetAllItemCount());
              EXPECT_EQ("hello", WcItem(l, 0));
              EXPECT_EQ("helm", WcItem(l, 2));
              EXPECT_EQ(166, o->GetLabelRect().w);
              EXPECT_EQ(82, o->GetLabelRect().h);
              WcDestroy(o);
            }));
}

// When the overlay has something to show: predictive modes only, a key,
// and a composition longer than one letter (or predictions after space).
TEST(WsWordComp, ShowsOnlyInPredictiveModeWithAWordToComplete) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // The horizontal touch handset types on its slide-out keyboard
              // (HARD_QWERTY), the vertical one on the keypad (NORMAL).
              struct Case {
                bool horizontal;
                WsEditInputMode mode;
                int key;
                int wordLen;
                bool predictions;
                bool shown;
              } cases[] = {
                  {true, EDIT_INPUTMODE_T9, '5', 3, false, true},
                  {true, EDIT_INPUTMODE_T9_SEA, '5', 3, false, true},
                  {true, EDIT_INPUTMODE_ALPHA, '5', 3, false, false},
                  {true, EDIT_INPUTMODE_T9, 0, 3, false, false},
                  {true, EDIT_INPUTMODE_T9, '0', 3, false, true},
                  // one letter typed on a key of one letter
                  {true, EDIT_INPUTMODE_T9, '5', 1, false, false},
                  {true, EDIT_INPUTMODE_T9, ' ', 0, true, true},
                  {true, EDIT_INPUTMODE_T9, ' ', 0, false, false},
              };
              for (const Case& c : cases) {
                WcRig r(c.horizontal);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.Seed("hel", c.wordLen, {"hello", "help"});
                if (c.predictions) {
                  std::vector<MCHAR> a = WordText("is"), b = WordText("was");
                  const WCHAR* p[] = {a.data(), b.data()};
                  WmImeTestSetPredictions(r.Ime(), p, 2);
                }
                r.f->SetInputModeByCompute(c.mode);
                auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, c.key);
                TASK_ASSERT(ASSERT_NE(o, nullptr));
                EXPECT_EQ(c.shown, (bool)WcShown(o->GetHandle()))
                    << "mode " << (int)c.mode << " key " << c.key << " word " << c.wordLen;
                EXPECT_EQ(c.shown && c.horizontal, (bool)o->IsHooked());
                WcDestroy(o);
                Mgr()->_DestroyWindow(r.main, 1, 0, __FILE__, __LINE__);
              }
            }));
}

// Placement: below and right of the cursor, and to the left of it near the
// right edge (never left of the area).
TEST(WsWordComp, OpensBesideTheCursorAndMovesAwayFromTheEdges) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              struct Case {
                std::string text;
                int y;
                bool right, below;
              } cases[] = {
                  {"hel", 10, true, true},
                  {"abcdefghijklmnopqrstuvwxhel", 10, false, true},
              };
              for (const Case& c : cases) {
                WcRig r(true, c.y);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.Seed(c.text, 3, {"hello", "help"});
                Mgr()->_DrawWindow(r.h, FALSE, __FILE__, __LINE__);
                WmRect cur = {}, text = {};
                WmTextGetCurRect(r.f->GetHText(), &cur);
                WmTextGetRect(r.f->GetHText(), &text);
                const WmRect& abs = r.f->GetAbsRect();
                const int cx = abs.x + text.x + cur.x, cy = abs.y + text.y + cur.y;
                auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
                TASK_ASSERT(ASSERT_NE(o, nullptr));
                const WmRect& lr = o->GetLabelRect();
                if (c.right)
                  EXPECT_EQ(cx + cur.w, lr.x) << c.text;
                else
                  EXPECT_EQ(std::max(0, cx + cur.w - 166), lr.x) << c.text;
                if (c.below)
                  EXPECT_EQ(cy + cur.h, lr.y) << c.text;
                else
                  EXPECT_EQ(cy - 82, lr.y) << c.text;
                EXPECT_LE(lr.x + lr.w, 320);
                WcDestroy(o);
                Mgr()->_DestroyWindow(r.main, 1, 0, __FILE__, __LINE__);
              }
            }));
}

// UP on the first row wraps to the last item and DOWN past the last goes
// back to row 0; the arrows are drawn pressed until the key goes up.
TEST(WsWordComp, UpAndDownKeysPageThroughTheRowsAndWrap) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              WcRig r(true);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("hel", 3, {"hello", "help", "helm"});
              auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
              TASK_ASSERT(ASSERT_NE(o, nullptr));
              CWsListEx* l = WcList(o->GetList());
              struct Step {
                UINT16 key;
                int focused;
                int first;
              } steps[] = {// 3 candidates and the add-word row, two rows shown: the
                           // list never starts below row 2.
                           {VK_HP_DOWN, 1, 1}, {VK_HP_DOWN, 2, 2}, {VK_HP_DOWN, 3, 2},
                           {VK_HP_DOWN, 0, 0}, {VK_HP_UP, 3, 2},   {VK_HP_UP, 2, 2},
                           {VK_HP_UP, 1, 1},   {VK_HP_UP, 0, 0}};
              for (const Step& s : steps) {
                Key(EV_KEY_PRESSED, s.key);
                EXPECT_TRUE(s.key == VK_HP_UP ? o->IsUpPressed() : o->IsDownPressed());
                EXPECT_FALSE(WmIsTimerActive(o->GetTimer()));
                Key(EV_KEY_RELEASED, s.key);
                EXPECT_FALSE(o->IsUpPressed() || o->IsDownPressed());
                EXPECT_EQ(s.focused, WcFocused(l));
                EXPECT_EQ(s.first, WcFirst(l));
                EXPECT_TRUE(WmIsTimerActive(o->GetTimer()));
              }
              // Keys the overlay does not take reach the editor.
              EXPECT_EQ(r.h, Mgr()->GetFocusWindow(SCREEN_0));
              WcDestroy(o);
            }));
}

// OK on a row puts that candidate in place of the word being typed and
// hides the overlay; the editor shows the new text.
TEST(WsWordComp, OkChoosesTheFocusedWordForTheEditor) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              WcRig r(true);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("say hel", 3, {"hello", "help", "helm"});
              auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
              TASK_ASSERT(ASSERT_NE(o, nullptr));
              WordStroke(VK_HP_DOWN);
              WordStroke(VK_HP_OK);
              EXPECT_EQ("say help", r.EngineText());
              EXPECT_EQ("say help", WordAscii(r.f->GetText()));
              EXPECT_FALSE(WcShown(o->GetHandle()));
              EXPECT_FALSE(o->IsHooked());
              EXPECT_EQ(-1, o->GetTimer());
              // Hidden, the overlay leaves the keys to the editor.
              WordStroke(VK_HP_DOWN);
              EXPECT_EQ(0, WcFocused(WcList(o->GetList())));
              WcDestroy(o);
            }));
}

// The arrows by touch: down shows the next rows, up from row 0 the last two
// items, down while the last two are shown goes back to row 0; each press
// plays the arrow sound.
TEST(WsWordComp, TouchingTheArrowsPagesTheList) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        WcRig r(true);
        TASK_ASSERT(ASSERT_NE(r.f, nullptr));
        r.Seed("hel", 3, {"hello", "help", "helm", "helix"});
        auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
        TASK_ASSERT(ASSERT_NE(o, nullptr));
        Mgr()->_DrawWindow(o->GetHandle(), TRUE, __FILE__, __LINE__);
        CWsListEx* l = WcList(o->GetList());
        const WmRect& a = o->GetAbsRect();
        auto tap = [&](int wy, bool arrow = true) {
          WmEvent e =
              wminput::TouchEvent(EV_TOUCH_PRESSED, (INT16)(a.x + 140), (INT16)(a.y + wy)).Record();
          e.touch.hDestWindow = o->GetHandle();
          o->TouchPressed(WindowSetState(), e);
          EXPECT_EQ(!arrow, (bool)WmIsTimerActive(o->GetTimer()));  // an arrow holds the timer
          e.any.type = EV_TOUCH_RELEASED;
          o->TouchReleased(WindowSetState(), e);
          EXPECT_TRUE(WmIsTimerActive(o->GetTimer()));
        };
        const size_t soundsBefore = Sounds().size();
        tap(60);  // down: rows 1-2
        EXPECT_EQ(1, WcFirst(l));
        tap(20);  // up: rows 0-1
        EXPECT_EQ(0, WcFirst(l));
        tap(20);  // up from row 0: the last two items (5 with the add-word row)
        EXPECT_EQ(3, WcFirst(l));
        tap(60);  // down with the last two shown: row 0
        EXPECT_EQ(0, WcFirst(l));
        tap(41, false);  // between the arrows: nothing
        EXPECT_EQ(0, WcFirst(l));
        const std::vector<AppSndRecord> s = Sounds();
        ASSERT_EQ(soundsBefore + 4, s.size());
        EXPECT_EQ(46, s.back().arg0);
        WcDestroy(o);
      }));
}

TEST(WsWordComp, FiveSecondsWithoutUseHideTheOverlay) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              WcRig r(true);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("hel", 3, {"hello", "help"});
              auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
              TASK_ASSERT(ASSERT_NE(o, nullptr));
              AdvanceMs(4900);
              EXPECT_TRUE(WcShown(o->GetHandle()));
              WordStroke(VK_HP_DOWN);  // a key restarts the five seconds
              AdvanceMs(4900);
              EXPECT_TRUE(WcShown(o->GetHandle()));
              AdvanceMs(200);
              EXPECT_FALSE(WcShown(o->GetHandle()));
              EXPECT_FALSE(o->IsHooked());
              EXPECT_EQ(-1, o->GetTimer());
              // The next key of the editor opens it again.
              EXPECT_EQ(1, o->Reload('5'));
              EXPECT_TRUE(WcShown(o->GetHandle()));
              EXPECT_TRUE(o->IsHooked());
              WcDestroy(o);
            }));
}

// The add-word row opens the form (title, field, OK and back buttons) in
// place of the list, and closing the form takes its windows down.
TEST(WsWordComp, TheAddWordRowOpensTheAddWordForm) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              WcRig r(true, 10, 8);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("at hel", 3, {"hello", "help"});
              auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
              TASK_ASSERT(ASSERT_NE(o, nullptr));
              EXPECT_TRUE(o->CommitItem(o->GetTotalWords()));  // the add-word row
              EXPECT_FALSE(WcShown(o->GetList()));
              const HWIN hField = o->GetAddWordEditField();
              TASK_ASSERT(ASSERT_NE(-1, hField));
              EXPECT_NE(-1, o->GetTitleLabel());
              EXPECT_NE(-1, o->GetAddWordOKButton());
              EXPECT_NE(-1, o->GetAddWordBackButton());
              EXPECT_FALSE(o->IsHooked());
              o->DestroyAddWord();
              EXPECT_EQ(-1, o->GetAddWordEditField());
              EXPECT_FALSE(Mgr()->IsWindowValid(hField));
              WcDestroy(o);
            }));
}

// A vertical screen shows the candidates in a spin box (no key hook: the
// keypad's keys stay with the editor).
TEST(WsWordComp, AVerticalScreenUsesASpin) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              WcRig r(false);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("hel", 3, {"hello", "help"});
              auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
              TASK_ASSERT(ASSERT_NE(o, nullptr));
              EXPECT_EQ(-1, o->GetList());
              auto* s = static_cast<CWsSpin*>(Mgr()->GetWindow(o->GetSpin()));
              TASK_ASSERT(ASSERT_NE(s, nullptr));
              EXPECT_EQ(3, s->GetItemCount());
              EXPECT_EQ(176, o->GetLabelRect().w);
              EXPECT_EQ(45, o->GetLabelRect().h);
              EXPECT_FALSE(o->IsHooked());
              EXPECT_TRUE(WcShown(o->GetHandle()));
              WcDestroy(o);
            }));
}

TEST(WsWordComp, CreateRefusesAWindowThatIsNoEditor) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "CWsEdit::GetEditWindowInfo(hWinEdit, editInfo)");
              EXPECT_EQ(nullptr, CWsEditOverlayWordCompletionWindow::Create(0, main, '5'));
              EXPECT_EQ(nullptr, CWsEditOverlayWordCompletionWindow::Create(0, 999, '5'));
            }));
}

}  // namespace
