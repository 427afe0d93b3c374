// Tests of the editors' word completion strip (CWsEditWordCompletionWindow):
// when it opens and closes, its layout in both screen directions, the
// candidates and the count it shows, a choice from its combo box (with and
// without an on-screen keypad on the editor), the add-word item, reloading,
// the ten-second timer, the strip closed by the keypad's layout change and
// by its end, and a picture of the strip over an edit field. Also
// the overlay word completion window's listeners: a tap on a candidate row,
// a choice in the spin, the add-word buttons, the add-word field's keys and
// the add-word field losing the focus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsComboBox.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsEditWordCompletionWindow.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "CWsSpin.h"
#include "CWsVirtualEdit.h"
#include "CWsVirtualEditPad.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "WsWordPopupTestSupport.h"
#include "graphics/WmTextObj.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;
using namespace wswordtest;

KnStopReason WcwRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    body();
  });
}

// A main window (turned to 320 x 240 when asked) with a tall T9 edit field
// under the strip's place, optionally with an on-screen keypad linked to it.
struct WcwRig : WordFieldRig {
  CWsVirtualEditPad* pad = nullptr;
  explicit WcwRig(bool horizontal = false, bool withPad = false) {
    main = WidgetNewMain();
    CWsMain* m = CWsMain::GetMainWindow(main);
    if (m == nullptr) return;
    if (horizontal) m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL);
    f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 10, horizontal ? 320 : 240, 100);
    if (f == nullptr) return;
    h = f->GetHandle();
    if (withPad) {
      pad = CWsVirtualEditPad::CreateInForm(main, 1, 0, WS_FORM_VIRTUALEDITPAD, 0);
      if (pad != nullptr) pad->SetEditWindow(h);
    }
    WordFocusT9Field(main, f, 0);
  }
  CWsEditWordCompletionWindow* Open(int key = '5') {
    return CWsEditWordCompletionWindow::Create(f, Ime(), key);
  }
};

std::string WcwComboItem(CWsComboBox* c, int i) {
  MCHAR buf[80] = {};
  c->GetTextItem(i, buf, 80);
  return WordAscii(buf);
}

std::string WcwIndexText(CWsEditWordCompletionWindow* w) {
  MCHAR buf[16] = {};
  WmTextStrncpy(w->GetIndexText(), buf, 15);
  return WordAscii(buf);
}

BOOL WcwPick(CWsEditWordCompletionWindow* w, int index) {
  return Mgr()->NotifyWindow(w->GetComboBox(), w->GetComboBox(), COMBOBOX_NOTIFY_ITEM_SELECTED,
                             (ULONG)index, 0, nullptr);
}

void WcwClose() {
  if (CWsEditWordCompletionWindow* w = CWsEditWordCompletionWindow::GetInstance()) w->Destroy();
}

TEST(WcwWordComp, NeedToCreateFollowsModeKeyAndCandidates) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              struct Case {
                WsEditInputMode mode;
                WsEditInputType type;
                int key;
                int wordLen;
                int candidates;
                bool predictions;
                bool multiCharKey;
                bool open;
              } cases[] = {
                  {EDIT_INPUTMODE_T9, EDIT_INPUTTYPE_NORMAL, '5', 3, 2, false, false, true},
                  {EDIT_INPUTMODE_T9_SEA, EDIT_INPUTTYPE_NORMAL, '5', 3, 2, false, false, false},
                  {EDIT_INPUTMODE_ALPHA, EDIT_INPUTTYPE_NORMAL, '5', 3, 2, false, false, false},
                  {EDIT_INPUTMODE_T9, EDIT_INPUTTYPE_NORMAL, ' ', 0, 0, true, false, true},
                  {EDIT_INPUTMODE_T9, EDIT_INPUTTYPE_NORMAL, ' ', 0, 0, false, false, false},
                  {EDIT_INPUTMODE_T9, EDIT_INPUTTYPE_NORMAL, '0', 3, 2, false, false, false},
                  // one letter on a key of several letters: only the qwerty keypad
                  {EDIT_INPUTMODE_T9, EDIT_INPUTTYPE_QWERTY, '5', 1, 2, false, true, true},
                  {EDIT_INPUTMODE_T9, EDIT_INPUTTYPE_NORMAL, '5', 1, 2, false, true, false},
                  // one candidate the word already is: nothing to complete
                  {EDIT_INPUTMODE_T9, EDIT_INPUTTYPE_NORMAL, '5', 3, 1, false, false, false},
                  {EDIT_INPUTMODE_T9, EDIT_INPUTTYPE_NORMAL, '5', 3, 0, false, false, true},
              };
              for (const Case& c : cases) {
                WcwRig r;
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                std::vector<std::string> words = {"hello", "help"};
                words.resize(c.candidates);
                // A multi-letter key: the engine composes in its multi-tap mode.
                if (c.multiCharKey) WmImeChangeMode(r.Ime(), 0x0102);
                r.Seed("hel", c.wordLen, words);
                if (c.predictions) {
                  std::vector<MCHAR> a = WordText("is");
                  const WCHAR* p[] = {a.data()};
                  WmImeTestSetPredictions(r.Ime(), p, 1);
                }
                EXPECT_EQ(c.open, (bool)CWsEditWordCompletionWindow::NeedToCreate(r.Ime(), c.mode,
                                                                                  c.type, c.key))
                    << "mode " << c.mode << " type " << c.type << " key " << c.key << " word "
                    << c.wordLen << " candidates " << c.candidates;
              }
            }));
}

TEST(WcwWordComp, OpensOverTheEditorWithCandidatesAddWordAndCount) {
  EXPECT_EQ(
      KN_STOP_IDLE, WcwRunRig([] {
        struct Case {
          bool horizontal;
          WsEditInputType type;
          WmRect strip, combo, index;
        } cases[] = {
            {false, EDIT_INPUTTYPE_NORMAL, {0, 27, 240, 46}, {10, 2, 183, 41}, {193, 2, 44, 41}},
            {true, EDIT_INPUTTYPE_NORMAL, {0, 43, 320, 46}, {10, 5, 191, 38}, {201, 5, 116, 38}},
            // no strip layout for the slide-out keyboard: an empty strip
            {true, EDIT_INPUTTYPE_HARD_QWERTY, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        };
        for (const Case& c : cases) {
          WcwRig r(c.horizontal);
          TASK_ASSERT(ASSERT_NE(r.f, nullptr));
          r.f->SetInputTypeByCompute(c.type);
          r.Seed("hel", 3, {"hello", "help", "helm"});
          CWsEditWordCompletionWindow* w = r.Open();
          TASK_ASSERT(ASSERT_NE(w, nullptr));
          EXPECT_EQ(w, CWsEditWordCompletionWindow::GetInstance());
          EXPECT_EQ(3, w->GetTotalWords());
          const WmRect& s = w->GetLabelRect();
          EXPECT_EQ((std::vector<int>{c.strip.x, c.strip.y, c.strip.w, c.strip.h}),
                    (std::vector<int>{s.x, s.y, s.w, s.h}));
          const WmRect& b = w->GetComboBoxRect();
          EXPECT_EQ((std::vector<int>{c.combo.x, c.combo.y, c.combo.w, c.combo.h}),
                    (std::vector<int>{b.x, b.y, b.w, b.h}));
          const WmRect& i = w->GetIndexLabelRect();
          EXPECT_EQ((std::vector<int>{c.index.x, c.index.y, c.index.w, c.index.h}),
                    (std::vector<int>{i.x, i.y, i.w, i.h}));
          VEZU::CWmWindow* strip = Mgr()->GetWindow(w->GetLabel());
          TASK_ASSERT(ASSERT_NE(strip, nullptr));
          EXPECT_EQ(r.h, strip->GetParentWindow()->GetHandle());
          EXPECT_TRUE(w->IsDrawingBackground());
          CWsComboBox* combo = CWsComboBox::FromHandle(w->GetComboBox());
          TASK_ASSERT(ASSERT_NE(combo, nullptr));
          EXPECT_EQ(4, combo->GetItemCount());  // three words and the add-word item
          EXPECT_EQ("hello", WcwComboItem(combo, 0));
          EXPECT_EQ("helm", WcwComboItem(combo, 2));
          // The count is the number of candidates, not a position.
          EXPECT_EQ("3", WcwIndexText(w));
          // The editor shows its own area; the strip lies outside a text area
          // it does not fit in.
          const WmRect& fa = r.f->GetAbsRect();
          const WmRect shown = w->GetShowRect();
          EXPECT_EQ((std::vector<int>{fa.x, fa.y, fa.w, fa.h}),
                    (std::vector<int>{shown.x, shown.y, shown.w, shown.h}));
          if (s.h > 0) {
            EXPECT_FALSE(w->IsOutOfTextArea(WmRect{0, 0, s.w, s.y + s.h}));
            EXPECT_TRUE(w->IsOutOfTextArea(WmRect{0, 0, s.w, s.y + s.h - 1}));
          }
          EXPECT_TRUE(WmIsTimerActive(w->GetTimer()));
          EXPECT_FALSE(CWsEditWordCompletionWindow::NeedToCreate(r.Ime(), EDIT_INPUTMODE_T9,
                                                                 EDIT_INPUTTYPE_NORMAL, '5'));
          const HWIN hStrip = w->GetLabel();
          WcwClose();
          EXPECT_EQ(nullptr, CWsEditWordCompletionWindow::GetInstance());
          EXPECT_FALSE(Mgr()->IsWindowValid(hStrip));
        }
      }));
}

// Next-word predictions after space; no candidates gives no strip at all;
// a second Create replaces the live strip.
TEST(WcwWordComp, PredictionsNoCandidatesAndReplacement) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              WcwRig r;
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("hel", 3, {});
              const INT32 before = Mgr()->GetTotalHandleCount();
              EXPECT_EQ(nullptr, r.Open('5'));
              EXPECT_EQ(nullptr, CWsEditWordCompletionWindow::GetInstance());
              EXPECT_EQ(before, Mgr()->GetTotalHandleCount());

              std::vector<MCHAR> a = WordText("is"), b = WordText("was");
              const WCHAR* p[] = {a.data(), b.data()};
              WmImeTestSetPredictions(r.Ime(), p, 2);
              CWsEditWordCompletionWindow* w = r.Open(VK_HP_SPACE);
              TASK_ASSERT(ASSERT_NE(w, nullptr));
              EXPECT_EQ(2, w->GetTotalWords());
              CWsComboBox* combo = CWsComboBox::FromHandle(w->GetComboBox());
              TASK_ASSERT(ASSERT_NE(combo, nullptr));
              EXPECT_EQ("was", WcwComboItem(combo, 1));
              const HWIN oldStrip = w->GetLabel();
              CWsEditWordCompletionWindow* w2 = r.Open(VK_HP_SPACE);
              TASK_ASSERT(ASSERT_NE(w2, nullptr));
              EXPECT_EQ(w2, CWsEditWordCompletionWindow::GetInstance());
              EXPECT_FALSE(Mgr()->IsWindowValid(oldStrip));
              EXPECT_TRUE(Mgr()->IsWindowValid(w2->GetLabel()));
              WcwClose();
            }));
}

// A choice from the combo box reaches the engine only while the editor has
// its keypad; the add-word item on a keypad other than the full-screen
// editor's keeps the strip and restarts its timer.
TEST(WcwWordComp, ChoiceFromTheComboBox) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              {
                WcwRig r(false, false);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.Seed("hel", 3, {"hello", "help"});
                CWsEditWordCompletionWindow* w = r.Open();
                TASK_ASSERT(ASSERT_NE(w, nullptr));
                WcwPick(w, 1);
                EXPECT_EQ("hel", r.EngineText());
                EXPECT_EQ(w, CWsEditWordCompletionWindow::GetInstance());
                WcwClose();
              }
              {
                WcwRig r(false, true);
                TASK_ASSERT(ASSERT_NE(r.pad, nullptr));
                r.Seed("hel", 3, {"hello", "help"});
                CWsEditWordCompletionWindow* w = r.Open();
                TASK_ASSERT(ASSERT_NE(w, nullptr));
                AdvanceMs(6000);
                WcwPick(w, 2);  // the add-word item
                EXPECT_EQ(w, CWsEditWordCompletionWindow::GetInstance());
                AdvanceMs(6000);  // the timer started again at the pick
                EXPECT_EQ(w, CWsEditWordCompletionWindow::GetInstance());
                const HWIN strip = w->GetLabel();
                WcwPick(w, 1);
                EXPECT_EQ("help", r.EngineText());
                EXPECT_EQ(nullptr, CWsEditWordCompletionWindow::GetInstance());
                EXPECT_FALSE(Mgr()->IsWindowValid(strip));
              }
            }));
}

// The strip belongs to the keypad's layout and to the keypad: a change of
// layout closes it, and so does the keypad going away.
TEST(WcwWordComp, TheKeypadsLayoutChangeAndEndCloseTheStrip) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              for (bool destroyPad : {false, true}) {
                SCOPED_TRACE(destroyPad ? "pad destroyed" : "layout changed");
                WcwRig r(false, true);
                TASK_ASSERT(ASSERT_NE(r.pad, nullptr));
                r.Seed("hel", 3, {"hello", "help"});
                CWsEditWordCompletionWindow* w = r.Open();
                TASK_ASSERT(ASSERT_NE(w, nullptr));
                const HWIN strip = w->GetLabel();
                if (destroyPad)
                  Mgr()->_DestroyWindow(r.pad->GetHandle(), 1, 0, __FILE__, __LINE__);
                else
                  EXPECT_TRUE(r.pad->SetInputTypeByCompute(EDIT_INPUTTYPE_NORMAL));
                EXPECT_EQ(nullptr, CWsEditWordCompletionWindow::GetInstance());
                EXPECT_FALSE(Mgr()->IsWindowValid(strip));
                EXPECT_EQ("hel", r.EngineText());
              }
            }));
}

// Over the editor of a full-screen virtual edit the add-word item opens the
// virtual edit's word entry, which takes the strip's place.
TEST(WcwWordComp, TheAddWordItemOpensTheFullScreenEditorsWordEntry) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              const HWIN main = WidgetNewMain();
              VEZU::CWmWindow* m = Mgr()->GetWindow(main);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              const WmRect c = m->GetClientRect();
              CWsVirtualEdit* ve = CWsVirtualEdit::Create(main, 1, 0, 0, c.w, c.h);
              TASK_ASSERT(ASSERT_NE(ve, nullptr));
              CWsEditArea* area = CWsEditArea::FromHandle(ve->GetEditWindow());
              TASK_ASSERT(ASSERT_NE(area, nullptr));
              Mgr()->_SetFocusWindow(area->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              area->SetInputModeByCompute(EDIT_INPUTMODE_T9);
              std::vector<MCHAR> t = WordText("hel");
              ve->SetEditWindowText(t.data());
              std::vector<std::vector<MCHAR>> store = {WordText("hello"), WordText("help")};
              const WCHAR* words[2] = {store[0].data(), store[1].data()};
              WmImeTestSetComposition(area->GetImeState(), 3);
              WmImeTestSetCandidates(area->GetImeState(), words, 2, 1);
              CWsEditWordCompletionWindow* w =
                  CWsEditWordCompletionWindow::Create(area, area->GetImeState(), '5');
              TASK_ASSERT(ASSERT_NE(w, nullptr));
              const HWIN strip = w->GetLabel();
              WcwPick(w, 2);  // the add-word item
              EXPECT_EQ(ve->GetVEState(), VE_STATE_ADDWORD);
              EXPECT_TRUE(Mgr()->IsWindowValid(ve->GetUDBEditWindow()));
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), ve->GetUDBEditWindow());
              EXPECT_EQ(nullptr, CWsEditWordCompletionWindow::GetInstance());
              EXPECT_FALSE(Mgr()->IsWindowValid(strip));
              WordCloseMain(main);
            }));
}

// Reload recounts and refills; NeedToDestroy follows the composition; the
// strip closes ten seconds after it was last opened or reloaded.
TEST(WcwWordComp, ReloadCloseDecisionAndTimer) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              WcwRig r;
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("hel", 3, {"hello", "help"});
              CWsEditWordCompletionWindow* w = r.Open();
              TASK_ASSERT(ASSERT_NE(w, nullptr));
              EXPECT_FALSE(w->NeedToDestroy());
              r.Seed("hell", 4, {"hello", "hells", "hellish"});
              AdvanceMs(9000);
              EXPECT_TRUE(w->Reload(EDIT_INPUTTYPE_NORMAL));
              EXPECT_EQ(3, w->GetTotalWords());
              EXPECT_EQ("3", WcwIndexText(w));
              CWsComboBox* combo = CWsComboBox::FromHandle(w->GetComboBox());
              TASK_ASSERT(ASSERT_NE(combo, nullptr));
              EXPECT_EQ(4, combo->GetItemCount());
              EXPECT_EQ("hellish", WcwComboItem(combo, 2));
              r.Seed("h", 1, {"h"});
              EXPECT_TRUE(w->NeedToDestroy());
              w->SetKeyCode(VK_HP_SPACE);
              EXPECT_EQ(VK_HP_SPACE, w->GetKeyCode());
              AdvanceMs(9900);
              EXPECT_EQ(w, CWsEditWordCompletionWindow::GetInstance());
              AdvanceMs(200);
              EXPECT_EQ(nullptr, CWsEditWordCompletionWindow::GetInstance());
            }));
}

TEST(WcwWordComp, GoldenStripOverAnEditField) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              WcwRig r;
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("Say hel", 3, {"hello", "help", "helm"});
              Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
              CWsEditWordCompletionWindow* w = r.Open();
              TASK_ASSERT(ASSERT_NE(w, nullptr));
              CWsComboBox* combo = CWsComboBox::FromHandle(w->GetComboBox());
              TASK_ASSERT(ASSERT_NE(combo, nullptr));
              combo->ShowList(FALSE, TRUE, COMBOBOX_LIST_DATA_BUTTON);
              Mgr()->ShowWindow(r.main);
              SnapPanel("wcw_strip_list");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/wcw_strip_list.png"));
              WcwClose();
            }));
}

// The overlay's candidate list on a horizontal screen: a tap on a row
// reaches the list's listener and the word goes into the editor; a tap on
// the add-word row opens the add-word form.
TEST(WcwOverlay, TappingAListRowChoosesTheWord) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              for (int row : {1, 2}) {
                WcwRig r(true);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.Seed("hel", 3, {"hello", "help"});
                auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
                TASK_ASSERT(ASSERT_NE(o, nullptr));
                r.f->SetOverlayWordCompletionWindow(o->GetHandle());  // as the field's keys do
                Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
                auto* l = static_cast<CWsListEx*>(Mgr()->GetWindow(o->GetList()));
                TASK_ASSERT(ASSERT_NE(l, nullptr));
                // Rows 1 and 2 are the second one shown after one step down.
                l->SetStartItem2Draw(row - 1);
                Mgr()->_DrawWindow(o->GetHandle(), TRUE, __FILE__, __LINE__);
                const WmRect& a = l->GetAbsRect();
                const INT16 x = (INT16)(a.x + 40), y = (INT16)(a.y + a.h * 3 / 4);
                wminput::Gesture g;
                g.Tap(x, y);
                AdvanceMs(10);
                if (row == 1) {
                  EXPECT_EQ("help", r.EngineText());
                  EXPECT_FALSE(Mgr()->GetWindow(o->GetHandle())->GetWindowVisibility() !=
                               WINDOW_STATE_HIDE);
                } else {
                  EXPECT_EQ("hel", r.EngineText());
                  EXPECT_NE(-1, o->GetAddWordEditField());
                }
              }
            }));
}

// Leaving the predictive mode hides the overlay's candidates.
TEST(WcwOverlay, LeavingThePredictiveModeHidesTheOverlay) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              WcwRig r(true);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("hel", 3, {"hello", "help"});
              auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
              TASK_ASSERT(ASSERT_NE(o, nullptr));
              r.f->SetOverlayWordCompletionWindow(o->GetHandle());  // as the field's keys do
              Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(Mgr()->GetWindow(o->GetHandle())->GetWindowVisibility(),
                                    WINDOW_STATE_HIDE));
              EXPECT_TRUE(r.f->SetInputModeByCompute(EDIT_INPUTMODE_ALPHA));
              EXPECT_EQ(Mgr()->GetWindow(o->GetHandle())->GetWindowVisibility(), WINDOW_STATE_HIDE);
            }));
}

// The overlay's candidate spin on a vertical screen: a choice in the spin
// puts the word into the editor and hides the overlay while the editor has
// its keypad; without one the choice is not taken.
TEST(WcwOverlay, SpinChoiceChoosesTheWordWithAKeypad) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              for (bool withPad : {false, true}) {
                WcwRig r(false, withPad);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.Seed("hel", 3, {"hello", "help"});
                auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
                TASK_ASSERT(ASSERT_NE(o, nullptr));
                r.f->SetOverlayWordCompletionWindow(o->GetHandle());
                auto* spin = static_cast<CWsSpin*>(Mgr()->GetWindow(o->GetSpin()));
                TASK_ASSERT(ASSERT_NE(spin, nullptr));
                EXPECT_EQ(3, spin->GetItemCount());
                spin->SetSelectedItemIndex(1);
                Mgr()->NotifyWindow(spin->GetHandle(), spin->GetHandle(),
                                    SPINLIST_NOTIFY_LIST_ITEM_SELECTED, 0, 0, nullptr);
                EXPECT_EQ(withPad ? "help" : "hel", r.EngineText()) << withPad;
                EXPECT_EQ(withPad, Mgr()->GetWindow(o->GetHandle())->GetWindowVisibility() ==
                                       WINDOW_STATE_HIDE);
              }
            }));
}

// The add-word form's buttons on a horizontal screen: OK puts the field's
// word into the user dictionary (and the editor), Back leaves both as they
// were; either closes the form, hides the overlay and focuses the editor.
TEST(WcwOverlay, AddWordButtonsStoreOrDropTheWord) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              for (bool ok : {true, false}) {
                WcwRig r(true);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.Seed("hel", 3, {"hello", "help"});
                auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
                TASK_ASSERT(ASSERT_NE(o, nullptr));
                r.f->SetOverlayWordCompletionWindow(o->GetHandle());
                Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
                EXPECT_TRUE(o->CommitItem(o->GetTotalWords()));
                const HWIN button = ok ? o->GetAddWordOKButton() : o->GetAddWordBackButton();
                VEZU::CWmWindow* b = Mgr()->GetWindow(button);
                TASK_ASSERT(ASSERT_NE(b, nullptr));
                const INT32 words = WmImeGetDictionaryCount(r.Ime());
                const WmRect& a = b->GetAbsRect();
                wminput::Gesture g;
                g.Tap((INT16)(a.x + a.w / 2), (INT16)(a.y + a.h / 2));
                AdvanceMs(10);
                // The field's word (the current candidate) replaces the
                // composed word; Back leaves the text alone.
                EXPECT_EQ(ok ? "hello" : "hel", r.EngineText()) << ok;
                EXPECT_EQ(words + (ok ? 1 : 0), WmImeGetDictionaryCount(r.Ime())) << ok;
                EXPECT_EQ(-1, o->GetAddWordEditField());
                EXPECT_EQ(WINDOW_STATE_HIDE,
                          Mgr()->GetWindow(o->GetHandle())->GetWindowVisibility());
                EXPECT_EQ(r.h, Mgr()->GetFocusWindow(SCREEN_0));
              }
            }));
}

// The add-word field's keys: a horizontal field stores the word on ENTER
// and drops it on the right soft key; other keys edit the field and leave
// the form open.
TEST(WcwOverlay, AddWordFieldKeysEndTheEntry) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              struct Case {
                bool horizontal;
                UINT16 key;
                bool ends;
                bool stores;
              } cases[] = {
                  {true, VK_HP_ENTER, true, true},
                  {true, VK_HP_RIGHTEASY, true, false},
                  {false, '5', false, false},
              };
              for (const Case& c : cases) {
                WcwRig r(c.horizontal);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.Seed("hel", 3, {"hello", "help"});
                auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
                TASK_ASSERT(ASSERT_NE(o, nullptr));
                r.f->SetOverlayWordCompletionWindow(o->GetHandle());
                Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
                EXPECT_TRUE(o->CommitItem(o->GetTotalWords()));
                TASK_ASSERT(ASSERT_EQ(o->GetAddWordEditField(), Mgr()->GetFocusWindow(SCREEN_0)));
                // The field takes a word of at most 64 characters.
                CWsEditField* field = CWsEditField::FromHandle(o->GetAddWordEditField());
                TASK_ASSERT(ASSERT_NE(field, nullptr));
                EXPECT_EQ(field->GetLimitLength(), OWC_ADDWORD_TEXT_MAX);
                const INT32 words = WmImeGetDictionaryCount(r.Ime());
                WordStroke(c.key);
                EXPECT_EQ(c.ends, o->GetAddWordEditField() == -1) << c.key;
                EXPECT_EQ(words + (c.stores ? 1 : 0), WmImeGetDictionaryCount(r.Ime())) << c.key;
                if (c.ends) {
                  EXPECT_EQ(r.h, Mgr()->GetFocusWindow(SCREEN_0)) << c.key;
                }
              }
            }));
}

// An editor's on-screen keypad types into the add-word field while the form
// is open, without line breaks; ending the form gives it back to the editor
// with its line-break setting.
TEST(WcwOverlay, TheKeypadTypesIntoTheAddWordFieldUntilTheFormEnds) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              for (bool horizontal : {false, true}) {
                SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
                WcwRig r(horizontal, true);
                TASK_ASSERT(ASSERT_NE(r.pad, nullptr));
                r.pad->EnableCR(TRUE);
                const WsEditInputType type = r.pad->GetInputType();
                r.Seed("hel", 3, {"hello", "help"});
                auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
                TASK_ASSERT(ASSERT_NE(o, nullptr));
                r.f->SetOverlayWordCompletionWindow(o->GetHandle());
                EXPECT_TRUE(o->CommitItem(o->GetTotalWords()));
                const HWIN field = o->GetAddWordEditField();
                TASK_ASSERT(ASSERT_NE(-1, field));
                EXPECT_EQ(field, r.pad->GetEditWindow());
                EXPECT_EQ(VE_STATE_ADDWORD, r.pad->GetVEState());
                EXPECT_FALSE(r.pad->IsEnabledCR());
                EXPECT_TRUE(o->GetBackUpCR());
                // The keypad keeps its keys (a new field of a horizontal
                // screen would ask for the slide-out keyboard).
                EXPECT_EQ(type, r.pad->GetInputType());
                EXPECT_FALSE(r.f->IsLinkedToVirtualKeyPad());
                EXPECT_TRUE(o->GiveKeypadBack());
                EXPECT_EQ(r.h, r.pad->GetEditWindow());
                EXPECT_EQ(VE_STATE_EDIT, r.pad->GetVEState());
                EXPECT_TRUE(r.pad->IsEnabledCR());
                EXPECT_TRUE(r.f->IsLinkedToVirtualKeyPad());
                // A form closed without its keys (a new placement) gives the
                // keypad back as well.
                EXPECT_TRUE(o->CommitItem(o->GetTotalWords()));
                TASK_ASSERT(ASSERT_EQ(o->GetAddWordEditField(), r.pad->GetEditWindow()));
                o->DestroyAddWord();
                EXPECT_EQ(r.h, r.pad->GetEditWindow());
                EXPECT_EQ(VE_STATE_EDIT, r.pad->GetVEState());
              }
            }));
}

// The add-word field losing the focus ends the form once that focus change
// is over: the overlay hides and the editor (with its keypad) gets the
// focus back. The form stays while the keypad is in front of it or its
// mode menu takes the focus, and nothing happens when the overlay is gone
// by then.
TEST(WcwOverlay, TheAddWordFieldLosingTheFocusEndsTheForm) {
  EXPECT_EQ(KN_STOP_IDLE, WcwRunRig([] {
              struct Case {
                const char* name;
                bool withPad;
                WsVEState padState;  // the keypad's state when the focus leaves
                bool toModeMenu;     // else another field takes the focus
                bool destroyOverlay;
                bool ends;
              } cases[] = {
                  {"no keypad", false, VE_STATE_EDIT, false, false, true},
                  {"keypad typing", true, VE_STATE_EDIT, false, false, true},
                  {"keypad in front of the form", true, VE_STATE_ADDWORD, false, false, false},
                  {"keypad's mode menu", true, VE_STATE_EDIT, true, false, false},
                  {"overlay gone first", false, VE_STATE_EDIT, false, true, false},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                WcwRig r(false, c.withPad);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                CWsEditField* other =
                    CWsEditField::Create(r.main, EDITFIELD_STYLE_NORMAL, 0, 150, 240, 30);
                TASK_ASSERT(ASSERT_NE(other, nullptr));
                r.Seed("hel", 3, {"hello", "help"});
                auto* o = CWsEditOverlayWordCompletionWindow::Create(0, r.h, '5');
                TASK_ASSERT(ASSERT_NE(o, nullptr));
                const HWIN hOverlay = o->GetHandle();
                r.f->SetOverlayWordCompletionWindow(hOverlay);
                Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
                EXPECT_TRUE(o->CommitItem(o->GetTotalWords()));
                const HWIN field = o->GetAddWordEditField();
                TASK_ASSERT(ASSERT_EQ(field, Mgr()->GetFocusWindow(SCREEN_0)));
                if (r.pad != nullptr) r.pad->SetVEState(c.padState);
                HWIN taker = other->GetHandle();
                if (c.toModeMenu) {
                  EXPECT_TRUE(r.pad->CreateModeMenuBox());
                  taker = r.pad->GetModeMenuBoxWindow();
                } else {
                  Mgr()->_SetFocusWindow(taker, __FILE__, __LINE__);
                }
                // The focus change in progress completes first.
                EXPECT_EQ(taker, Mgr()->GetFocusWindow(SCREEN_0));
                if (c.destroyOverlay) {
                  r.f->SetOverlayWordCompletionWindow(-1);
                  Mgr()->_DestroyWindow(hOverlay, 1, 0, __FILE__, __LINE__);
                }
                AdvanceMs(10);
                EXPECT_EQ(c.ends ? r.h : taker, Mgr()->GetFocusWindow(SCREEN_0));
                if (c.destroyOverlay) continue;
                EXPECT_EQ(c.ends, o->GetAddWordEditField() == -1);
                EXPECT_EQ(c.ends,
                          Mgr()->GetWindow(hOverlay)->GetWindowVisibility() == WINDOW_STATE_HIDE);
                if (r.pad != nullptr) {
                  EXPECT_EQ(c.ends ? r.h : field, r.pad->GetEditWindow());
                }
              }
            }));
}

}  // namespace
