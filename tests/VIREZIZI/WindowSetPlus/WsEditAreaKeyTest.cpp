// Key scripts of the edit area: the key filters and the read-only
// refusal; the full-text rule with the owner's remaining-length
// calculator (the composing key may go on, T9 takes only "0"); the
// slide-out keyboard's pre-step (the FN flags, the swallowed mail key,
// the symbol key, backspace as clear, the Thai and preconfigured
// language-key remaps); the language key 228 between Thai and Latin
// letters; the per-key edges of the cursor movements across pages and at
// the ends; the clear key's notification in an empty text; moving the
// cursor for applications; the word-completion overlay of the predictive
// modes; "#" through the Chinese front end's second look; the redraw
// rule while the front end may draw; and the one tone of a key the
// engine's limit refuses, not repeated by the drawings after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsMain.h"
#include "CWsRotate.h"
#include "NvMgr.h"
#include "WsEditAreaTestSupport.h"
#include "WsEditChnCommonCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using namespace eatest;
using wswidgettest::WidgetNewMain;

// Counts the draw events of the window it listens to.
class KyDrawCount : public VEZU::CWmWindowEventAdaptor {
 public:
  int draws = 0;
  BOOL Draw(WmState* pState, const WmEvent& event) override {
    ++draws;
    return VEZU::CWmWindowEventAdaptor::Draw(pState, event);
  }
};

// A main window with a focused, drawn edit area of the style.
struct KyRig {
  NotifySpy spy;
  HWIN main = -1;
  CWsEditArea* a = nullptr;
  HWIN h = -1;
  explicit KyRig(INT32 style = 0, int height = 120) {
    main = WidgetNewMain();
    WsListenerVector app;
    app.push_back(&spy);
    a = CWsEditArea::Create(main, style, 0, 40, 240, height, &app);
    if (a == nullptr) return;
    h = a->GetHandle();
    Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  }
  ~KyRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  void Append(const std::u16string& text) {
    std::vector<MCHAR> t = EaText(text);
    a->AppendText(t.data());
  }
  int Cursor() const {
    int pos = -1;
    a->GetCursorPosByPageConcept(&pos);
    return pos;
  }
  size_t Notified(UINT16 code) const {
    size_t n = 0;
    for (const NotifyRecord& r : spy.records)
      if (r.hSrc == h && r.code == code) ++n;
    return n;
  }
  // Delivers one key event through the area's listeners.
  BOOL Deliver(UINT16 type, UINT16 key) {
    WmEvent e = {};
    e.key.type = type;
    e.key.hDestEventHandler = a->VEZU::CWmWindow::GetEventHandler();
    e.key.hDestWindow = h;
    e.key.keyCode = key;
    return a->KeyPressed(WindowSetState(), e);
  }
  void Long(UINT16 key) {
    Key(EV_KEY_PRESSED, key);
    Key(EV_KEY_LONGPRESSED, key);
    Key(EV_KEY_RELEASED, key);
  }
};

size_t KySounds(INT32 effect) {
  size_t n = 0;
  for (const AppSndRecord& r : Sounds())
    if (r.call == APP_SND_CALL_PLAY_EFFECT_SOUND && r.arg0 == effect) ++n;
  return n;
}

// The owner's calculator: room for `capacity` characters.
int KyRemain(HWIN, const MCHAR*, int length, ULONG capacity, int* remainLength) {
  const int room = (int)capacity - length;
  *remainLength = room > 0 ? room : 0;
  return room < 0 ? -room : 0;
}

// The multi-tap time-out commits a tapped letter (the same key then starts
// a new one) and leaves a predictive word open; the application hears of
// every time-out.
TEST(WsEditAreaKey, TheTimeOutCommitsOnlyAMultiTapLetter) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              for (WsEditInputMode mode : {EDIT_INPUTMODE_ALPHA, EDIT_INPUTMODE_T9}) {
                SCOPED_TRACE(mode);
                KyRig r;
                TASK_ASSERT(ASSERT_NE(r.a, nullptr));
                r.a->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
                r.a->ChangeInputModeAndIndicator(mode);
                EaStroke('4');
                TASK_ASSERT(ASSERT_GT(WmImeGetWordLen(r.a->GetImeState()), 0));
                AdvanceMs(1500 + 100);  // the multi-tap time-out
                EXPECT_EQ(WmImeGetWordLen(r.a->GetImeState()) > 0, mode == EDIT_INPUTMODE_T9);
                EXPECT_GE(r.Notified(EDITAREA_NOTIFY_TIMEOUT), 1u);
                if (mode == EDIT_INPUTMODE_ALPHA) {
                  EaStroke('4');
                  EXPECT_EQ(EaWhole(r.a).size(), 2u);
                }
              }
            }));
}

TEST(WsEditAreaKey, TheFiltersDropTheirKeysAndAReadOnlyAreaRefusesTheRest) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KyRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              struct Case {
                UINT16 code;
                bool valid;
                bool readOnly;
              };
              const Case cases[] = {
                  {2, false, false},
                  {5, false, false},
                  {6, true, false},
                  {7, false, false},
                  {25, false, false},
                  {VK_HP_MAIL, false, false},
                  {VK_HP_END, false, false},
                  {1103, true, false},
                  {1104, false, false},
                  {1178, false, false},
                  {1179, true, false},
                  {1223, false, false},
                  {VK_HP_RIGHTEASY, false, false},
                  {1232, false, false},
                  {1482, false, false},
                  {1485, false, false},
                  {VK_HP_UP, true, true},
                  {VK_HP_DOWN, true, true},
                  {VK_HP_LEFT, true, false},
                  {VK_HP_WHEEL_CW, true, true},
                  {VK_HP_WHEEL_CCW, true, true},
                  {VK_HP_SIDEUP, true, true},
                  {VK_HP_SIDEDOWN, true, true},
                  {'5', true, false},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.code);
                EXPECT_EQ(r.a->IsValidKeyCode(c.code), c.valid ? TRUE : FALSE);
                EXPECT_EQ(r.a->IsValidKeyCodeforReadOnly(c.code), c.readOnly ? TRUE : FALSE);
              }
              EXPECT_FALSE(WsLines("CWsEditArea::IsInvalidKeyCode: invalid key code.").empty());
              // A dropped key is taken and does nothing.
              r.Append(u"ab");
              EXPECT_TRUE(r.Deliver(EV_KEY_RELEASED, VK_HP_END));
              EXPECT_EQ(EaWhole(r.a), u"ab");
              // A read-only area refuses a character key (FALSE) and scrolls
              // with the up key.
              KyRig ro(EDITAREA_STYLE_READONLY, 60);
              TASK_ASSERT(ASSERT_NE(ro.a, nullptr));
              ro.Append(u"one\u20AFtwo\u20AFthree\u20AFfour\u20AFfive\u20AFsix");
              EXPECT_FALSE(ro.Deliver(EV_KEY_RELEASED, '5'));
              EXPECT_EQ(EaWhole(ro.a), u"one\u20AFtwo\u20AFthree\u20AFfour\u20AFfive\u20AFsix");
              EXPECT_TRUE(ro.Deliver(EV_KEY_RELEASED, VK_HP_UP));
              // A window that is not the focus window takes no key.
              Mgr()->_SetFocusWindow(r.h, __FILE__, __LINE__);
              EXPECT_TRUE(ro.Deliver(EV_KEY_RELEASED, VK_HP_DOWN));
            }));
}

// A full text with the owner's calculator refuses a new character with the
// error tone; the key that composes may go on composing; another key is
// refused; in predictive input only "0" goes on.
TEST(WsEditAreaKey, AFullTextLetsOnlyTheComposingKeyGoOn) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KyRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.a->SetUserCapacity(3);
              r.a->SetUserRemainCalcCallback(KyRemain);
              r.Append(u"ab");
              const size_t quiet = KySounds(EDIT_EFFECT_SOUND_FULL);
              // "5" composes the third letter, which fills the text.
              EaStroke('5');
              EXPECT_EQ(EaWhole(r.a).size(), 3u);
              TASK_ASSERT(ASSERT_EQ(r.a->GetRemainLength(), 0));
              const std::u16string first = EaWhole(r.a);
              // The same key goes on composing: the letter changes.
              EaStroke('5');
              EXPECT_EQ(EaWhole(r.a).size(), 3u);
              EXPECT_NE(EaWhole(r.a), first);
              EXPECT_EQ(KySounds(EDIT_EFFECT_SOUND_FULL), quiet);
              // Another key is refused with the tone.
              const std::u16string composed = EaWhole(r.a);
              EaStroke('6');
              EXPECT_EQ(EaWhole(r.a), composed);
              EXPECT_EQ(KySounds(EDIT_EFFECT_SOUND_FULL), quiet + 1);
              // The letter committed: no composition, the same key refused.
              AdvanceMs(2000);
              EaStroke('5');
              EXPECT_EQ(EaWhole(r.a), composed);
              EXPECT_EQ(KySounds(EDIT_EFFECT_SOUND_FULL), quiet + 2);
              // Predictive input with a word under composition: "0" only.
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
              TASK_ASSERT(ASSERT_TRUE(WmImeTestSetComposition(r.a->GetImeState(), 1)));
              r.a->ParseStateInfo(0);
              EaStroke('3');
              EXPECT_EQ(KySounds(EDIT_EFFECT_SOUND_FULL), quiet + 3);
              EaStroke('0');
              EXPECT_EQ(KySounds(EDIT_EFFECT_SOUND_FULL), quiet + 3);
            }));
}

// The slide-out keyboard: pressed FN steps the engine's FN flags off, once,
// locked, off; the mail key is swallowed; the symbol key and caps-lock in
// FN reach the symbols; backspace clears.
TEST(WsEditAreaKey, TheSlideOutKeyboardSetsTheFnFlagsAndReachesTheSymbols) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KyRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.a->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_HARD_QWERTY);
              r.a->EnableSymbolMode(TRUE);
              void* ime = r.a->GetImeState();
              auto flags = [&] {
                return std::vector<INT32>{WmImeGetQwertyFlag(ime, 6), WmImeGetQwertyFlag(ime, 9),
                                          WmImeGetQwertyFlag(ime, 8)};
              };
              EXPECT_EQ(flags(), (std::vector<INT32>{0, 0, 0}));
              EXPECT_TRUE(r.Deliver(EV_KEY_PRESSED, VK_HP_FN));
              EXPECT_EQ(flags(), (std::vector<INT32>{1, 0, 0}));
              EXPECT_TRUE(r.Deliver(EV_KEY_PRESSED, VK_HP_FN));
              EXPECT_EQ(flags(), (std::vector<INT32>{1, 1, 1}));
              EXPECT_TRUE(r.Deliver(EV_KEY_PRESSED, VK_HP_FN));
              EXPECT_EQ(flags(), (std::vector<INT32>{0, 0, 0}));
              // Mail is swallowed by the pre-step (and dropped by the filter).
              EXPECT_TRUE(r.a->QwertyKeyProc(WindowSetState(), [&] {
                WmEvent e = {};
                e.key.type = EV_KEY_PRESSED;
                e.key.keyCode = VK_HP_MAIL;
                e.key.hDestWindow = r.h;
                return e;
              }()));
              // Letters, then backspace takes the last one.
              EaStroke('A');
              EaStroke('B');
              TASK_ASSERT(ASSERT_EQ(EaWhole(r.a).size(), 2u));
              EaStroke(VK_HP_BACKSPACE);
              EXPECT_EQ(EaWhole(r.a).size(), 1u);
              // The symbol key switches to the symbols.
              EaStroke(VK_HP_SYM);
              EXPECT_EQ((int)r.a->GetInputMode(), (int)EDIT_INPUTMODE_SYMBOL);
              // Caps-lock in FN clears the FN flags and reaches the symbols
              // (the FN mode stands over the keyboard's letters).
              r.a->SetInputMode(EDIT_INPUTMODE_FN);
              WmImeSetQwertyFlag(ime, 6, 1);
              EaStroke(VK_HP_CAPSLOCK);
              EXPECT_EQ(flags(), (std::vector<INT32>{0, 0, 0}));
              EXPECT_EQ((int)r.a->GetInputMode(), (int)EDIT_INPUTMODE_SYMBOL);
              // Without symbol input the symbol key leaves the mode.
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.a->EnableSymbolMode(FALSE);
              EaStroke(VK_HP_SYM);
              EXPECT_EQ((int)r.a->GetInputMode(), (int)EDIT_INPUTMODE_ALPHA);
            }));
}

// The language key 228: a Latin area becomes Thai; a Thai area in T9 goes
// to the Thai letters with shift, and back to Latin letters. A
// preconfigured handset's key 1119 is that key (NV item 1118 = 99) or
// nothing.
TEST(WsEditAreaKey, TheLanguageKeySwitchesBetweenThaiAndLatinLetters) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KyRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              r.a->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_HARD_QWERTY);
              r.a->ChangeLanguageAndIndicator(LOC_LANG_ENGLISH);
              EXPECT_EQ((int)r.a->GetLanguage(), (int)LOC_LANG_ENGLISH);
              EaStroke(228);
              EXPECT_EQ((int)r.a->GetLanguage(), (int)LOC_LANG_THAI);
              EXPECT_EQ((int)r.a->GetInputMode(), (int)EDIT_INPUTMODE_ALPHA);
              // Thai in T9: the Thai letters with the next one in capitals
              // (the editor keeps the SEA letters on the engine's alphabet).
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
              r.a->ChangeLetterModeAndIndicator(EDIT_LETTERMODE_SMALL);
              EaStroke(228);
              EXPECT_NE((int)r.a->GetInputMode(), (int)EDIT_INPUTMODE_T9);
              EXPECT_EQ((int)r.a->GetLetterMode(), (int)EDIT_LETTERMODE_SHIFT);
              EXPECT_EQ((int)r.a->GetLanguage(), (int)LOC_LANG_THAI);
              // Pressed again in the Thai letters: Latin letters.
              r.a->SetInputMode(EDIT_INPUTMODE_ALPHA_SEA);
              EaStroke(228);
              EXPECT_EQ((int)r.a->GetInputMode(), (int)EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ((int)r.a->GetLanguage(), (int)LOC_LANG_THAI);
              // The preconfigured key: nothing without the configuration.
              r.a->ChangeLanguageAndIndicator(LOC_LANG_ENGLISH);
              EaStroke(1119);
              EXPECT_EQ((int)r.a->GetLanguage(), (int)LOC_LANG_ENGLISH);
              NvSetInt(1118, 99);
              EaStroke(1119);
              EXPECT_EQ((int)r.a->GetLanguage(), (int)LOC_LANG_THAI);
              NvSetInt(1118, 0);
              // Thai letters: the point key is a language key of the
              // keyboard, which enters no point.
              r.a->ClearText();
              EaStroke(VK_HP_POINT);
              EXPECT_EQ(EaWhole(r.a), u"");
              r.a->ChangeLanguageAndIndicator(LOC_LANG_ENGLISH);
              EaStroke(VK_HP_POINT);
              EXPECT_EQ(EaWhole(r.a), u".");
            }));
}

// The ends and the pages of the cursor movements.
TEST(WsEditAreaKey, CursorMovementsStopAtTheEndsAndCrossPagesUnlessSelecting) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KyRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              const WsEditInputMode mode = EDIT_INPUTMODE_ALPHA;
              // Empty: nothing moves either way.
              EXPECT_FALSE(r.a->CursorMoveWhenLeftKeyReleased(mode, 0));
              EXPECT_FALSE(r.a->CursorMoveWhenUpKeyReleased(mode, 0));
              EXPECT_FALSE(r.a->CursorMoveWhenDownKeyReleased(mode, 0, FALSE));
              EXPECT_FALSE(r.a->CursorMoveWhenRightKeyReleased(mode, 0));
              EXPECT_FALSE(r.a->CursorMoveWhenLeftUpKeyLongPressed(0));
              // Two pages: "abcd" and "xy" on a line of its own.
              r.Append(u"abcd\u20AF");
              TASK_ASSERT(ASSERT_TRUE(r.a->AppendNewPage(TRUE)));
              r.Append(u"xy");
              Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_EQ(r.a->GetCurPage(), 1));
              EXPECT_EQ(r.Cursor(), 7);
              EXPECT_FALSE(r.a->CursorMoveWhenRightKeyReleased(mode, 7));  // at the end
              // Up on the page's first line: the previous page.
              EaStroke(VK_HP_UP);
              EXPECT_EQ(r.a->GetCurPage(), 0);
              EXPECT_LT(r.Cursor(), 5);
              // Down again: back into page 1.
              EaStroke(VK_HP_DOWN);
              EXPECT_EQ(r.a->GetCurPage(), 1);
              // While selecting, up stops at the page's start.
              r.a->SetCursorPosByCompute(7);
              r.a->StartBlock();
              EaStroke(VK_HP_UP);
              EXPECT_EQ(r.a->GetCurPage(), 1);
              EXPECT_EQ(r.Cursor(), 5);
              r.a->Unblock();
              // Long moves: to the start and to the end.
              r.Long(VK_HP_LEFT);
              EXPECT_EQ(r.Cursor(), 0);
              r.Long(VK_HP_DOWN);
              EXPECT_EQ(r.Cursor(), 7);
              // The program moves the same way and may be refused.
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_UP_LONG));
              EXPECT_EQ(r.Cursor(), 0);
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_DOWN_LONG));
              EXPECT_EQ(r.Cursor(), 7);
              const size_t asked = r.Notified(EDIT_NOTIFY_PRE_CURSOR_MOVE);
              EXPECT_FALSE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVET_MAX));
              EXPECT_EQ(r.Notified(EDIT_NOTIFY_PRE_CURSOR_MOVE), asked);
              // A long move asked for by the program leaves the next key as
              // the user gives it.
              EaStroke(VK_HP_LEFT);
              EXPECT_EQ(r.Cursor(), 6);
              // Side keys move by a page of lines.
              r.a->SetCursorPosByCompute(0);
              EaStroke(VK_HP_SIDEDOWN);
              EXPECT_GT(r.Cursor(), 0);
              EaStroke(VK_HP_SIDEUP);
              EXPECT_EQ(r.Cursor(), 0);
              EXPECT_FALSE(r.a->CursorMoveWhenSideUpKeyReleased(mode, 0));
              EXPECT_FALSE(r.a->CursorMoveWhenSideDownKeyReleased(mode, 7));
            }));
}

// A released clear key at the start of an empty one-page area tells the
// application; with two pages it says nothing.
TEST(WsEditAreaKey, ClearInAnEmptyTextIsReportedOnlyWithOnePage) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KyRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              BOOL consumed = FALSE;
              EXPECT_FALSE(r.a->ClearKey(VK_HP_CLEAR, EV_KEY_RELEASED, &consumed));
              EXPECT_TRUE(consumed);
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_CLEAR_IN_EMPTY_TEXT), 1u);
              TASK_ASSERT(ASSERT_TRUE(r.a->AppendNewPage(FALSE)));
              r.a->SetCurPage(0);
              EXPECT_FALSE(r.a->ClearKey(VK_HP_CLEAR, EV_KEY_RELEASED, &consumed));
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_CLEAR_IN_EMPTY_TEXT), 1u);
              // Another key is no clear key.
              consumed = FALSE;
              EXPECT_FALSE(r.a->ClearKey('5', EV_KEY_RELEASED, &consumed));
              EXPECT_FALSE(consumed);
            }));
}

// Predictive input opens the word-completion overlay at the first key and
// reloads it after; another mode hides it.
TEST(WsEditAreaKey, PredictiveKeysOpenTheOverlayAndOtherModesHideIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KyRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              EaStroke('4');
              EXPECT_EQ(r.a->GetOverlayWordCompletionWindow(), -1);
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
              EaStroke('6');
              const HWIN o = r.a->GetOverlayWordCompletionWindow();
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(o)));
              EXPECT_NE(CWsEditOverlayWordCompletionWindow::FromHandle(o), nullptr);
              EaStroke('6');
              EXPECT_EQ(r.a->GetOverlayWordCompletionWindow(), o);
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              EaStroke('1');
              EXPECT_EQ(Mgr()->GetWindow(o)->GetWindowVisibility(), WINDOW_STATE_HIDE);
              EXPECT_EQ(r.Notified(EDIT_NOTIFY_CHAR_COMPOSITIONED), 4u);
            }));
}

// "#" on an empty file name is refused with the effect sound; a digit
// replaces a selection and says so; while the front end may draw (the
// area has the focus of its screen) a changed text redraws the main
// window with the area.
TEST(WsEditAreaKey, SharpAndDigitsOnSelectionsAndTheRedrawOfAChange) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KyRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              r.a->SetInputOption(EDIT_INPUTOPTION_FILENAME);
              const size_t quiet = KySounds(EDIT_EFFECT_SOUND_FULL);
              EaStroke('#');
              EXPECT_EQ(EaWhole(r.a), u"");
              EXPECT_EQ(KySounds(EDIT_EFFECT_SOUND_FULL), quiet + 1);
              r.a->SetInputOption(EDIT_INPUTOPTION_NORMAL);
              KyDrawCount mainDraws;
              Mgr()->GetWindow(r.main)->AddWindowListener(&mainDraws);
              EaStroke('1');
              EaStroke('2');
              EaStroke('3');
              EXPECT_EQ(EaWhole(r.a), u"123");
              EXPECT_GE(mainDraws.draws, 3);
              EXPECT_EQ(r.Notified(EDIT_NOTIFY_CHAR_COMPOSITIONED), 3u);
              // "23" selected, then "9": the selection gives way to it.
              r.a->SetCursorPosByCompute(1);
              r.a->StartBlock();
              r.a->SetCursorPosByCompute(3);
              TASK_ASSERT(ASSERT_TRUE(r.a->IsBlocked()));
              EaStroke('9');
              EXPECT_EQ(EaWhole(r.a), u"19");
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_BLOCK_SELECT_OFF), 1u);
              Mgr()->GetWindow(r.main)->RemoveListener(&mainDraws, LISTENER_TYPE_WINDOW);
            }));
}

// Turned to the slide-out keyboard, an area in numbers reached from
// predictive letters (category 0x21) gets T9 back under the keyboard's FN
// lock; turned back, numbers again; the FN flags are cleared.
TEST(WsEditAreaKey, TurningBringsTheLettersBackAndTakesThemAway) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KyRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              CWsMain* pMain = CWsMain::GetMainWindow(r.main);
              TASK_ASSERT(ASSERT_NE(pMain, nullptr));
              void* ime = r.a->GetImeState();
              r.a->SetCategory(0x21);
              r.a->SetBackupModeForSymbol(EDIT_INPUTMODE_T9);
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_HORIZONTAL, TRUE, TRUE)));
              EXPECT_EQ((int)r.a->GetInputType(), (int)EDIT_INPUTTYPE_HARD_QWERTY);
              EXPECT_EQ(WmImeGetMode(ime), 0x0301);  // predictive letters
              EXPECT_NE(WmImeGetQwertyFlag(ime, T9QWERTY_ON_FN_LOCK), 0);
              TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_VERTICAL, TRUE, TRUE)));
              EXPECT_EQ((int)r.a->GetInputType(), (int)EDIT_INPUTTYPE_NORMAL);
              EXPECT_EQ((int)r.a->GetInputModeByCompute(), (int)EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ((int)r.a->GetBackupModeForSymbol(), (int)EDIT_INPUTMODE_T9);
              EXPECT_EQ(WmImeGetQwertyFlag(ime, T9QWERTY_ON_FN_LOCK), 0);
              EXPECT_EQ(WmImeGetQwertyFlag(ime, T9QWERTY_ON_FN_KEY), 0);
              // A Korean area takes the handset's input language on the turn.
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.a->ChangeLanguageAndIndicator(LOC_LANG_KOREAN);
              NvSetInt(NV_SI_LOCALE_INPUT_LANGUAGE, LOC_LANG_ENGLISH);
              TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_HORIZONTAL, TRUE, TRUE)));
              EXPECT_EQ((int)r.a->GetLanguage(), (int)LOC_LANG_ENGLISH);
              TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_VERTICAL, TRUE, TRUE)));
            }));
}

// Without an owner's calculator the engine's limit refuses a key of a full
// text with one tone; the drawing that follows recomputes the count
// without sounding it again.
TEST(WsEditAreaKey, AKeyRefusedByTheLimitSoundsOnce) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsEditArea* a = CWsEditArea::Create(main, EDITAREA_STYLE_INDEX, 0, 40, 240, 120);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              a->SetLimitLengthAndInitText(3);
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              EaStroke('1');
              EaStroke('2');
              EaStroke('3');
              EXPECT_EQ(EaWhole(a), u"123");
              EXPECT_EQ(a->GetRemainLength(), 0);
              const size_t quiet = KySounds(EDIT_EFFECT_SOUND_FULL);
              EaStroke('4');
              EXPECT_EQ(EaWhole(a), u"123");
              EXPECT_EQ(KySounds(EDIT_EFFECT_SOUND_FULL), quiet + 1);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              EXPECT_EQ(KySounds(EDIT_EFFECT_SOUND_FULL), quiet + 1);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

// In pinyin and simplified stroke, "#" with nothing spelled is a space:
// the front end's second look turns the released key into 32 for the
// engine; in numbers it stays "#".
TEST(WsEditAreaKey, SharpWithNothingSpelledEntersASpaceInPinyinAndStroke) {
  struct Case {
    WsEditInputMode mode;
    const char16_t* expect;
  };
  const Case cases[] = {
      {EDIT_INPUTMODE_CHINESE_Pinyin, u"AB "},
      {EDIT_INPUTMODE_CHINESE_S_Stroke, u"AB "},
      {EDIT_INPUTMODE_NUMERIC, u"AB#"},
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Case& c : cases) {
                KyRig r;
                TASK_ASSERT(ASSERT_NE(r.a, nullptr));
                r.Append(u"AB");
                r.a->ChangeInputModeAndIndicator(c.mode);
                EaStroke('#');
                EXPECT_EQ(EaWhole(r.a), c.expect) << (int)c.mode;
                EXPECT_EQ(r.Cursor(), 3) << (int)c.mode;
                if (c.mode == EDIT_INPUTMODE_CHINESE_Pinyin) {
                  // The space and the cursor after it, no selection box.
                  Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
                  Mgr()->ShowWindow(r.main);
                  SnapPanel("editarea_pinyin_sharp");
                  EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editarea_pinyin_sharp.png"));
                }
              }
            }));
}

}  // namespace
