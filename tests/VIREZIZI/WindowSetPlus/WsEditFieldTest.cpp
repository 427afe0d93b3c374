// Tests of the single-line edit field: creation and the layout per style,
// the title limit, the length limit and the clear-key notifications,
// deleting ranges and replacing a selection, password masking with the
// clear-text timer, typing per input mode (numbers, multi-tap letters with
// their time-out, a QWERTY keyboard), cursor moves with their veto,
// touches that focus the field or place its cursor, and a golden of the
// field in its states.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CWsEditField.h"
#include "CWsEditTime.h"
#include "CWsMain.h"
#include "CWsRotate.h"
#include "CWsSimple.h"
#include "CWsVirtualEditPad.h"
#include "MemTestHooks.h"
#include "WmDevicePort.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

std::vector<MCHAR> EfText(const std::string& s) {
  std::vector<MCHAR> out(s.size() + 1, 0);
  for (size_t i = 0; i < s.size(); ++i) out[i] = (MCHAR)(unsigned char)s[i];
  return out;
}

std::string EfAscii(const MCHAR* t) {
  std::string out;
  for (; t != nullptr && *t != 0; ++t) out += (char)*t;
  return out;
}

void EfStroke(UINT16 key) {
  Key(EV_KEY_PRESSED, key);
  Key(EV_KEY_RELEASED, key);
}

// Destroys a main window and with it every field on it.
void EfDestroyMain(HWIN main) {
  if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
}

struct EfMainGuard {
  HWIN h;
  ~EfMainGuard() { EfDestroyMain(h); }
};

// A main window with an edit field of the style at (0, y, 240, h), drawn
// once (which starts its editing) and focused when asked.
// A touch handed straight to the field's handlers, at a window point.
WmEvent EfTouch(CWsEditField* f, UINT16 type, INT16 x, INT16 y) {
  WmEvent e = wminput::TouchEvent(type, x, y).Record();
  e.touch.hDestWindow = f->GetHandle();
  e.touch.rectX = x;
  e.touch.rectY = y;
  return e;
}

struct EfRig {
  NotifySpy spy;
  HWIN main = -1;
  CWsEditField* f = nullptr;
  HWIN h = -1;
  explicit EfRig(INT32 style, int y = 60, int height = 44, bool focus = true) {
    main = WidgetNewMain();
    WsListenerVector app;
    app.push_back(&spy);
    f = CWsEditField::Create(main, style, 0, y, 240, height, &app);
    if (f == nullptr) return;
    h = f->GetHandle();
    if (focus) Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  }
  ~EfRig() { EfDestroyMain(main); }
  size_t Notified(UINT16 code) const {
    size_t n = 0;
    for (const NotifyRecord& r : spy.records)
      if (r.hSrc == h && r.code == code) ++n;
    return n;
  }
  std::string Text() const { return EfAscii(f->GetText()); }
  std::string Shown() const { return EfAscii(f->GetDisplayText()); }
  void Type(const std::string& keys) {
    for (char c : keys) EfStroke((UINT16)c);
  }
};

// The widget rig with a focused field of `style` made for `body`; the main
// windows stay on the heap after the rig.
KnStopReason RunOnField(INT32 style, const std::function<void(EfRig&)>& body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();  // the main windows stay
    EfRig r(style);
    TASK_ASSERT(ASSERT_NE(r.f, nullptr));
    body(r);
  });
}

TEST(WsEditField, CreateGivesTheTypeClassAndLayoutOfTheStyle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              const HWIN main = WidgetNewMain();
              EfMainGuard guard{main};
              TASK_ASSERT(ASSERT_NE(main, -1));
              CWsEditField* top =
                  CWsEditField::Create(main, EDITFIELD_STYLE_TITLE_TOP, 0, 0, 240, 70);
              CWsEditField* only =
                  CWsEditField::Create(main, EDITFIELD_STYLE_INPUTBOX_ONLY, 0, 80, 240, 30);
              CWsEditField* thin =
                  CWsEditField::Create(main, EDITFIELD_STYLE_THIN_BORDER, 0, 120, 240, 30);
              TASK_ASSERT(ASSERT_TRUE(top && only && thin));
              EXPECT_EQ(top->GetWindowType(), WINDOW_EDITFIELD);
              EXPECT_STREQ(top->GetClassName(), "CWsEditField");
              // Title above: the box starts below the base rectangle.
              EXPECT_EQ(top->GetTopBorder(), 27 + 5);
              EXPECT_EQ(top->GetLeftBorder(), 7);
              EXPECT_GE(top->GetTitleRect().h, 1);
              // An input box alone: no borders, the text fills the client.
              EXPECT_EQ(only->GetLeftBorder() + only->GetTopBorder() + only->GetRightBorder() +
                            only->GetBottomBorder(),
                        0);
              const WmRect c = only->GetClientRect(), t = only->GetTextRect();
              EXPECT_TRUE(c.x == t.x && c.y == t.y && c.w == t.w && c.h == t.h);
              // A thin border: one pixel round, text one pixel in from top.
              EXPECT_EQ(thin->GetTopBorder(), 1);
              EXPECT_EQ(thin->GetTextRect().y, thin->GetClientRect().y + 1);
              // A bad parent or size makes nothing.
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
              EXPECT_EQ(CWsEditField::Create(-1, 0, 0, 0, 240, 30), nullptr);
              EXPECT_EQ(CWsEditField::Create(main, 0, 0, 0, 0, 30), nullptr);
            }));
}

TEST(WsEditField, ADestroyedFieldGivesBackEverythingItTook) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main window stays
              const HWIN main = WidgetNewMain();
              EfMainGuard guard{main};
              TASK_ASSERT(ASSERT_NE(main, -1));
              auto round = [&](INT32 style) {
                CWsEditField* f = CWsEditField::Create(main, style, 0, 60, 240, 44);
                if (f == nullptr) return;
                f->InitHyphenatedNumericInput();
                f->EnablePasswordTimer(TRUE);
                f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
                std::vector<MCHAR> title = EfText("Title");
                f->SetTitleTextByCompute(title.data());
                Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                for (char c : std::string("0123")) EfStroke((UINT16)c);
                Mgr()->_DestroyWindow(f->GetHandle(), 1, 0, __FILE__, __LINE__);
              };
              // What the window core itself keeps of a destroyed window, measured
              // with a widget of another family; a field may keep no more.
              auto other = [&] {
                CWsEditTime* t = CWsEditTime::Create(main, EDITTIME_STYLE_TIME_24H, 0, 60, 240, 44);
                if (t != nullptr) Mgr()->_DestroyWindow(t->GetHandle(), 1, 0, __FILE__, __LINE__);
              };
              other();
              int before = LiveHeapBlocks();
              for (int i = 0; i < 3; i++) other();
              const int coreKeeps = LiveHeapBlocks() - before;
              round(EDITFIELD_STYLE_TITLE_TOP | EDITFIELD_STYLE_PASSWORD);
              before = LiveHeapBlocks();
              for (int i = 0; i < 3; i++)
                round(EDITFIELD_STYLE_TITLE_TOP | EDITFIELD_STYLE_PASSWORD);
              EXPECT_EQ(LiveHeapBlocks() - before, coreKeeps);
            }));
}

TEST(WsEditField, TitleOf127IsTakenAnd128IsRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_TITLE_LEFT, [](EfRig& r) {
              std::vector<MCHAR> ok = EfText(std::string(127, 'a'));
              EXPECT_TRUE(r.f->SetTitleTextByCompute(ok.data()));
              std::vector<MCHAR> bad = EfText(std::string(128, 'b'));
              EXPECT_FALSE(r.f->SetTitleTextByCompute(bad.data()));
              EXPECT_EQ(SysGetLastError(), 0x30029u);
              MCHAR got[EDITFIELD_TITLE_SIZE] = {};
              EXPECT_TRUE(r.f->GetTitleTextByCompute(got));
              EXPECT_EQ(EfAscii(got), std::string(127, 'a'));
              // A field without a title style refuses a title.
              EfRig plain(EDITFIELD_STYLE_NORMAL, 120);
              capture::ExpectReports(ASSERTION_REQUIRE, "EDITFIELD_STYLE_TITLE_LEFT");
              EXPECT_FALSE(plain.f->SetTitleTextByCompute(ok.data()));
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE,
                                    "EDITFIELD_STYLE_TITLE_LEFT|EDITFIELD_STYLE_TITLE_TOP|"
                                    "EDITFIELD_STYLE_POPUP_TITLE_TOP|EDITFIELD_STYLE_POPUP_TITLE_"
                                    "LEFT|EDITFIELD_STYLE_TITLE_AUTOROTATE")
                            .size(),
                        1u);
            }));
}

TEST(WsEditField, LimitsClearKeyAndDeleteRanges) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              // Clear on an empty field only notifies.
              EfStroke(EDITFIELD_KEY_CLEAR);
              EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_CLEAR_IN_EMPTY_TEXT), 1u);
              EXPECT_TRUE(r.f->SetLimitLengthAndInitText(5));
              r.Type("1234567");
              EXPECT_EQ(r.Text(), "12345");
              EXPECT_EQ(r.f->GetRemainLength(), 0);
              EXPECT_GE(r.Notified(EDIT_NOTIFY_CHAR_COMPOSITIONED), 5u);
              EfStroke(EDITFIELD_KEY_CLEAR);
              EXPECT_EQ(r.Text(), "1234");
              EXPECT_EQ(r.f->GetRemainLength(), 1);
              // Ranges: empty is refused, either order deletes.
              EXPECT_TRUE(r.f->SetLimitLengthAndInitText(20));
              std::vector<MCHAR> t = EfText("abcdefghij");
              EXPECT_TRUE(r.f->SetTextByComputeEx(t.data()));
              EXPECT_FALSE(r.f->DeleteText(5, 5));
              EXPECT_TRUE(r.f->DeleteText(7, 3));
              EXPECT_EQ(r.Text(), "abchij");
              // Placing the cursor clears the engine's change bits; the
              // cursor, wherever it was, ends where a range began.
              EXPECT_NE(WmImeGetCurrentStateInfo(r.f->GetImeState()), 0);
              EXPECT_TRUE(r.f->SetCursorPosByCompute(0));
              EXPECT_EQ(WmImeGetCurrentStateInfo(r.f->GetImeState()), 0);
              EXPECT_TRUE(r.f->DeleteText(3, 1));
              EXPECT_EQ(r.Text(), "ahij");
              EXPECT_EQ(r.f->GetCursorPos(), 1);
              EXPECT_FALSE(r.f->DeleteText(2, 40));
              // A shorter limit cuts the text.
              EXPECT_TRUE(r.f->SetLimitLengthAndInitText(3));
              EXPECT_EQ(r.Text(), "ahi");
            }));
}

// What a new field starts with per style: sentence capitals unless it
// holds a password, phone-number digits unless its style refuses them, and
// a display-only (no cursor) field is numeric without the soft keys' modes.
TEST(WsEditField, ANewFieldsCaseDigitsAndModesFollowItsStyle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              const HWIN main = WidgetNewMain();
              EfMainGuard guard{main};
              const struct {
                INT32 style;
                WsEditSmartLetterMode smart;
                WsEditNumericModeType digits;
                UINT32 category;  // 0: not checked
                BOOL indicator;
              } rows[] = {
                  {EDITFIELD_STYLE_NORMAL, EDIT_SMART_LETTERMODE_SENTENCE,
                   EDIT_NUMERICMODE_PHONENUM, 0, TRUE},
                  {EDITFIELD_STYLE_PASSWORD, EDIT_SMART_LETTERMODE_NONE, EDIT_NUMERICMODE_PHONENUM,
                   0, TRUE},
                  {EDITFIELD_STYLE_PASSWORD_EXTRA_SYMBOL, EDIT_SMART_LETTERMODE_NONE,
                   EDIT_NUMERICMODE_PHONENUM, 0, TRUE},
                  {EDITFIELD_STYLE_NORMAL | EDITFIELD_STYLE_NO_PHONENUM_INPUT,
                   EDIT_SMART_LETTERMODE_SENTENCE, EDIT_NUMERICMODE_NORMAL, 0, TRUE},
                  {EDITFIELD_STYLE_NOCURSOR, EDIT_SMART_LETTERMODE_SENTENCE,
                   EDIT_NUMERICMODE_PHONENUM, 0x20, FALSE},
              };
              for (const auto& row : rows) {
                SCOPED_TRACE(row.style);
                CWsEditField* f = CWsEditField::Create(main, row.style, 0, 60, 240, 44);
                TASK_ASSERT(ASSERT_NE(f, nullptr));
                EXPECT_EQ(f->GetSmartLetterMode(), row.smart);
                EXPECT_EQ(f->GetNumericModeType(), row.digits);
                if (row.category != 0) EXPECT_EQ(f->GetCategory(), row.category);
                EXPECT_EQ(f->IsIndicatorEnabled(), row.indicator);
                EXPECT_TRUE(f->IsSymbolIndexEnabled());
                WmManagerDestroyWindow(Mgr(), f->GetHandle(), TRUE, FALSE);
              }
            }));
}

// Text is appended only to a started field; setting, appending and
// clearing text make the smart letter mode follow it: a capital at the
// start of the text and of a sentence, small letters after a word.
TEST(WsEditField, AppendWaitsForTheStartAndTheCaseFollowsTheText) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              const HWIN main = WidgetNewMain();
              EfMainGuard guard{main};
              CWsEditField* f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 60, 240, 44);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              capture::ExpectReports(ASSERTION_REQUIRE, "m_bInit");
              capture::Reset();
              std::vector<MCHAR> early = EfText("early");
              EXPECT_FALSE(f->AppendText(early.data()));
              const std::vector<capture::Report> r = capture::ReportsOfKind(ASSERTION_REQUIRE);
              TASK_ASSERT(ASSERT_EQ(r.size(), 1u));
              EXPECT_EQ(r[0].message,
                        "CWsEditField::appendText : AppendEditText can't be used during editor "
                        "initializing");
              EXPECT_EQ(EfAscii(f->GetText()), "");
              Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              const struct {
                const char* op;
                const char* text;
                WsEditLetterMode mode;
              } steps[] = {
                  {"set", "Hello", EDIT_LETTERMODE_SMALL},  {"append", ". ", EDIT_LETTERMODE_SHIFT},
                  {"append", "it", EDIT_LETTERMODE_SMALL},  {"clear", "", EDIT_LETTERMODE_SHIFT},
                  {"set", "Done? ", EDIT_LETTERMODE_SHIFT},
              };
              for (const auto& step : steps) {
                SCOPED_TRACE(std::string(step.op) + " \"" + step.text + "\"");
                std::vector<MCHAR> t = EfText(step.text);
                if (std::string(step.op) == "set") EXPECT_TRUE(f->SetTextByComputeEx(t.data()));
                if (std::string(step.op) == "append") EXPECT_TRUE(f->AppendText(t.data()));
                if (std::string(step.op) == "clear") EXPECT_TRUE(f->ClearText());
                EXPECT_EQ(f->GetLetterMode(), step.mode);
              }
              EXPECT_EQ(EfAscii(f->GetText()), "Done? ");
            }));
}

TEST(WsEditField, ADigitReplacesASelectionAndSaysSo) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              r.Type("01234567");
              EXPECT_TRUE(r.f->SetCursorPosByCompute(6));
              EXPECT_TRUE(r.f->SetBlock(2));
              EfStroke('9');
              EXPECT_EQ(r.Text(), "01967");
              EXPECT_EQ(r.f->GetCursorPos(), 3);
              EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_BLOCK_SELECT_OFF), 1u);
              EXPECT_FALSE(r.f->IsBlockOn());
            }));
}

TEST(WsEditField, PasswordShowsTheLastDigitForASecondThenMasks) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_PASSWORD, [](EfRig& r) {
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              r.Type("12");
              EXPECT_EQ(r.Text(), "12");
              EXPECT_EQ(r.Shown(), "**");  // no clear-text timer yet
              r.f->EnablePasswordTimer(TRUE);
              r.Type("3");
              EXPECT_EQ(r.Shown(), "**3");
              EXPECT_NE(r.f->GetPasswordTimer(), nullptr);
              AdvanceMs(900);
              EXPECT_EQ(r.Shown(), "**3");
              AdvanceMs(200);
              EXPECT_EQ(r.Shown(), "***");
              EXPECT_EQ(r.f->GetPasswordTimer(), nullptr);
              // Another echo character.
              r.f->SetEchoChar('#');
              EXPECT_EQ(r.Shown(), "###");
            }));
}

// A case the engine moves to by itself (the shift spent on the first
// letter) is told to the application with the mode and the new case; a key
// that changes neither tells nothing.
TEST(WsEditField, TheApplicationLearnsTheCaseTheEngineMovesTo) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              r.f->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.f->SetDefaultAlphaMode(EDITFIELD_DEFAULT_ALPHA_MODE_NORMAL);
              const size_t before = r.Notified(EDIT_NOTIFY_MODE_CHANGED);
              r.Type("2");
              TASK_ASSERT(ASSERT_EQ(r.Notified(EDIT_NOTIFY_MODE_CHANGED), before + 1));
              NotifyRecord told = {};
              for (const NotifyRecord& n : r.spy.records)
                if (n.code == EDIT_NOTIFY_MODE_CHANGED) told = n;
              EXPECT_EQ(told.param1, 0u);  // the multi-tap letters
              EXPECT_EQ(told.param2, (ULONG)EDIT_LETTERMODE_SMALL);
              r.Type("3");
              EXPECT_EQ(r.Notified(EDIT_NOTIFY_MODE_CHANGED), before + 1);
              EXPECT_EQ(r.Text(), "Ad");
            }));
}

TEST(WsEditField, MultiTapLettersComposeAndCommitOnTimeOut) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              r.f->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.f->SetDefaultAlphaMode(EDITFIELD_DEFAULT_ALPHA_MODE_NORMAL);
              r.Type("22");
              EXPECT_EQ(r.Text(), "B");
              EXPECT_TRUE(r.f->IsCompositionOnInAbcMode());
              AdvanceMs(EDITFIELD_TIMEOUT_PERIOD + 50);
              EXPECT_FALSE(r.f->IsCompositionOnInAbcMode());
              EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_TIMEOUT), 1u);
              // After the first letter the shift is spent; another key
              // commits the open letter at once.
              r.Type("33");
              r.Type("2");
              EXPECT_EQ(r.Text(), "Bea");
              // A held digit is the digit.
              Key(EV_KEY_LONGPRESSED, '5');
              Key(EV_KEY_RELEASED, '5');
              EXPECT_EQ(r.Text(), "Bea5");
              // SetDefaultAlphaMode refuses other values.
              EXPECT_FALSE(r.f->SetDefaultAlphaMode(3));
            }));
}

TEST(WsEditField, KeysGoThroughTheEngineWhichHoldsTheComposition) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              void* ime = r.f->GetImeState();
              TASK_ASSERT(ASSERT_NE(ime, nullptr));
              r.f->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.f->SetLetterModeForExternalUse(EDITFIELD_LETTERMODE_SMALL);
              // The engine edits the field's own line and holds the open letter.
              r.Type("44");
              EXPECT_EQ(r.Text(), "h");
              EXPECT_EQ(WmImeGetWordLen(ime), 1);
              EXPECT_EQ(WmImeGetTextLength(ime), 1);
              EXPECT_TRUE(r.f->IsCompositionOnInAbcMode());
              // The composition-end key closes it in the engine too; a
              // space is its own character.
              EfStroke(EDITFIELD_KEY_COMPOSITION_END);
              EXPECT_EQ(WmImeGetWordLen(ime), 0);
              EXPECT_FALSE(r.f->IsCompositionOnInAbcMode());
              EfStroke(' ');
              r.Type("2");
              EXPECT_EQ(r.Text(), "h a");
              // Left through the engine ends the letter and moves the cursor.
              EfStroke(EDITFIELD_KEY_LEFT);
              EXPECT_EQ(WmImeGetWordLen(ime), 0);
              EXPECT_EQ(r.f->GetCursorPos(), 2);
              EXPECT_EQ(WmImeGetCursorPos(ime), 2);
              // Numbers: a held 0 is a plus, the point key a point.
              EXPECT_TRUE(r.f->SetCursorPosByCompute(3));
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              Key(EV_KEY_LONGPRESSED, '0');
              Key(EV_KEY_RELEASED, '0');
              EfStroke(203);
              r.Type("7");
              EXPECT_EQ(r.Text(), "h a+.7");
              // Symbols: the key is its character; letters of a number field
              // are not.
              EfStroke('A');
              EXPECT_EQ(r.Text(), "h a+.7");
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_SYMBOL);
              EfStroke('*');
              EXPECT_EQ(r.Text(), "h a+.7*");
              EXPECT_EQ(WmImeGetTextLength(ime), 7);
            }));
}

// The multi-tap time-out commits a letter only where letters are tapped
// (ALPHA and its South-East-Asian twin); a predictive word stays open for
// the next key, and the application hears of the time-out in every mode.
TEST(WsEditField, TheTimeOutCommitsOnlyAMultiTapLetter) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              for (WsEditInputMode mode : {EDIT_INPUTMODE_ALPHA, EDIT_INPUTMODE_T9}) {
                SCOPED_TRACE(mode);
                EfRig r(EDITFIELD_STYLE_NORMAL);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.f->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
                r.f->ChangeInputModeAndIndicator(mode);
                r.Type("4");
                TASK_ASSERT(ASSERT_GT(WmImeGetWordLen(r.f->GetImeState()), 0));
                AdvanceMs(EDITFIELD_TIMEOUT_PERIOD + 100);
                EXPECT_EQ(WmImeGetWordLen(r.f->GetImeState()) > 0, mode == EDIT_INPUTMODE_T9);
                EXPECT_EQ(r.f->ABCTimeOut(r.h), TRUE);
                EXPECT_GE(r.Notified(EDITFIELD_NOTIFY_TIMEOUT), 1u);
                EXPECT_EQ(WmImeGetWordLen(r.f->GetImeState()) > 0, mode == EDIT_INPUTMODE_T9);
              }
            }));
}

TEST(WsEditField, PredictiveKeysOpenTheWordCompletionOtherModesHideIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              void* ime = r.f->GetImeState();
              r.f->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.Type("4");
              EXPECT_EQ(r.f->GetOverlayWordCompletionWindow(), -1);  // not predictive
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
              r.Type("6");
              const HWIN o = r.f->GetOverlayWordCompletionWindow();
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(o)));
              // A two-letter word with candidates: the next key shows them in
              // the same overlay.
              const MCHAR go[] = {'G', 'o', 0}, in[] = {'I', 'n', 0};
              const WCHAR* const words[] = {go, in};
              ASSERT_TRUE(WmImeTestSetComposition(ime, 2));
              ASSERT_TRUE(WmImeTestSetCandidates(ime, words, 2, 1));
              EfStroke('*');
              EXPECT_EQ(r.f->GetOverlayWordCompletionWindow(), o);
              EXPECT_EQ(Mgr()->GetWindow(o)->GetWindowVisibility(), WINDOW_STATE_SHOW);
              // A finger put on the field ends the offer; the next key shows
              // it again.
              WmEvent press = EfTouch(r.f, EV_TOUCH_PRESSED, 20, (INT16)(r.f->GetTextRect().y + 4));
              EXPECT_FALSE(r.f->TouchPressed(WindowSetState(), press));
              EXPECT_EQ(Mgr()->GetWindow(o)->GetWindowVisibility(), WINDOW_STATE_HIDE);
              EfStroke('*');
              EXPECT_EQ(Mgr()->GetWindow(o)->GetWindowVisibility(), WINDOW_STATE_SHOW);
              // Another mode hides it at the next key.
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              r.Type("1");
              EXPECT_EQ(r.Text(), "Gm1");  // the first letter in capitals
              EXPECT_EQ(Mgr()->GetWindow(o)->GetWindowVisibility(), WINDOW_STATE_HIDE);
              // The focus moving to another window takes the overlay away.
              CWsEditField* other =
                  CWsEditField::Create(r.main, EDITFIELD_STYLE_NORMAL, 0, 150, 240, 44);
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              EXPECT_FALSE(Mgr()->IsWindowValid(o));
              EXPECT_EQ(r.f->GetOverlayWordCompletionWindow(), -1);
              Mgr()->_SetFocusWindow(r.h, __FILE__, __LINE__);
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
              r.Type("2");
              const HWIN o2 = r.f->GetOverlayWordCompletionWindow();
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(o2)));
              // The overlay belongs to the field: it goes when the field goes,
              // and the main window lives on without it.
              Mgr()->_DestroyWindow(r.h, 1, 0, __FILE__, __LINE__);
              EXPECT_FALSE(Mgr()->IsWindowValid(o2));
              EXPECT_TRUE(Mgr()->IsWindowValid(r.main));
              Key(EV_KEY_PRESSED, '2');
              Key(EV_KEY_RELEASED, '2');
            }));
}

TEST(WsEditField, TurningToTheKeyboardBringsLettersBackAndFnNumbersStayOnThePad) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              void* ime = r.f->GetImeState();
              CWsMain* pMain = CWsMain::GetMainWindow(r.main);
              TASK_ASSERT(ASSERT_NE(pMain, nullptr));
              // Numbers reached from predictive letters on the phone pad.
              r.f->SetBackupModeForSymbol(EDIT_INPUTMODE_T9);
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_HORIZONTAL, TRUE, TRUE));
              // The letter mode is back under the keyboard's FN lock: the
              // engine predicts letters, the keyboard types numbers until
              // FN lock is released.
              EXPECT_EQ(r.f->GetInputType(), EDIT_INPUTTYPE_HARD_QWERTY);
              EXPECT_EQ(WmImeGetMode(ime), 0x0301);
              EXPECT_NE(WmImeGetQwertyFlag(ime, T9QWERTY_ON_FN_LOCK), 0);
              EXPECT_EQ(r.f->GetInputModeByCompute(), EDIT_INPUTMODE_FN_LOCK);
              r.Type("7");
              EXPECT_EQ(r.Text(), "7");
              EXPECT_EQ(WmImeGetMode(ime), 0x0301);
              // Back to the pad with FN lock on: numbers again, the letters
              // kept for the next turn; the keyboard's flags are cleared.
              ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_VERTICAL, TRUE, TRUE));
              EXPECT_EQ(r.f->GetInputType(), EDIT_INPUTTYPE_NORMAL);
              EXPECT_EQ(r.f->GetInputModeByCompute(), EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(r.f->GetBackupModeForSymbol(), EDIT_INPUTMODE_T9);
              r.Type("8");
              EXPECT_EQ(r.Text(), "78");
              EXPECT_EQ(WmImeGetQwertyFlag(ime, T9QWERTY_ON_FN_LOCK), 0);
              // Without FN lock a letter mode stays on the pad.
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_HORIZONTAL, TRUE, TRUE));
              EXPECT_EQ(r.f->GetInputType(), EDIT_INPUTTYPE_HARD_QWERTY);
              EXPECT_EQ(r.f->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(WmImeGetQwertyFlag(ime, T9QWERTY_ON_FN_LOCK), 0);
              ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_VERTICAL, TRUE, TRUE));
              EXPECT_EQ(r.f->GetInputType(), EDIT_INPUTTYPE_NORMAL);
              EXPECT_EQ(r.f->GetInputModeByCompute(), EDIT_INPUTMODE_ALPHA);
            }));
}

// The first drawing on a touch handset with the keyboard open: a numeric
// field's digits are the keyboard's FN lock over the letters, a symbol
// field types from the keyboard; with the keyboard closed the modes stay.
TEST(WsEditField, TheFirstDrawingSetsTheKeyboardsModes) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              const HWIN main = WidgetNewMain();
              EfMainGuard guard{main};
              CWsMain* pMain = CWsMain::GetMainWindow(main);
              TASK_ASSERT(ASSERT_NE(pMain, nullptr));
              const struct {
                WsMainDisplayDirection direction;
                WsEditInputMode mode;
                int language;
                WsEditCharacterMode charset;
                WsEditInputMode after;
                WsEditLetterMode letters;
                INT32 fnLock;
              } rows[] = {
                  {MAIN_DISPLAY_DIRECTION_HORIZONTAL, EDIT_INPUTMODE_NUMERIC, LOC_LANG_ENGLISH,
                   EDIT_CHARACTER_UNICODE, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SHIFT, 1},
                  {MAIN_DISPLAY_DIRECTION_HORIZONTAL, EDIT_INPUTMODE_SYMBOL, LOC_LANG_ENGLISH,
                   EDIT_CHARACTER_UNICODE, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SHIFT, 0},
                  {MAIN_DISPLAY_DIRECTION_VERTICAL, EDIT_INPUTMODE_NUMERIC, LOC_LANG_ENGLISH,
                   EDIT_CHARACTER_UNICODE, EDIT_INPUTMODE_NUMERIC, EDIT_LETTERMODE_SHIFT, 0},
                  {MAIN_DISPLAY_DIRECTION_VERTICAL, EDIT_INPUTMODE_SYMBOL, LOC_LANG_ENGLISH,
                   EDIT_CHARACTER_UNICODE, EDIT_INPUTMODE_SYMBOL, EDIT_LETTERMODE_SHIFT, 0},
              };
              for (const auto& row : rows) {
                SCOPED_TRACE(std::to_string(row.mode) + "/" + std::to_string(row.direction) + "/" +
                             std::to_string(row.charset));
                TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                    SCREEN_0, pMain, row.direction, TRUE, TRUE)));
                CWsEditField* f =
                    CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 40, 200, 44);
                TASK_ASSERT(ASSERT_NE(f, nullptr));
                f->SetLanguageByCompute(row.language);
                f->SetCharacterModeByCompute(row.charset);
                f->ChangeInputModeAndIndicator(row.mode);
                Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                TASK_ASSERT(ASSERT_TRUE(f->IsInitiaized()));
                EXPECT_EQ(f->GetInputMode(), row.after);
                EXPECT_EQ((int)f->GetLetterMode(), (int)row.letters);
                EXPECT_EQ(WmImeGetQwertyFlag(f->GetImeState(), T9QWERTY_ON_FN_LOCK), row.fnLock);
                Mgr()->_DestroyWindow(f->GetHandle(), 1, 0, __FILE__, __LINE__);
              }
              TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_VERTICAL, TRUE, TRUE)));
            }));
}

TEST(WsEditField, TheIndicatorFollowsTheFocusedFieldsModeAndCase) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              EXPECT_TRUE(r.f->IsIndicatorEnabled());
              r.f->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.f->SetIndicatorChanged(FALSE);
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              EXPECT_TRUE(r.f->IsIndicatorChanged());
              // A spent shift (the first letter typed) is a case change.
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.f->SetIndicatorChanged(FALSE);
              r.Type("2");
              EXPECT_TRUE(r.f->IsIndicatorChanged());
              r.f->SetIndicatorChanged(FALSE);
              r.Type("3");  // no case change
              EXPECT_FALSE(r.f->IsIndicatorChanged());
              // A field without the focus leaves the indicator alone.
              CWsEditField* other =
                  CWsEditField::Create(r.main, EDITFIELD_STYLE_NORMAL, 0, 120, 240, 44);
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
              other->SetIndicatorChanged(FALSE);
              other->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              EXPECT_FALSE(other->IsIndicatorChanged());
            }));
}

TEST(WsEditField, InsertedTextObjectsGoInAtTheirPlaceCutToTheRoom) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              capture::ExpectReports(ASSERTION_ASSERT, "pObject");
              EfRig r(EDITFIELD_STYLE_NORMAL);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              std::vector<MCHAR> base = EfText("abef");
              r.f->SetTextByComputeEx(base.data());
              EXPECT_TRUE(r.f->SetLimitLengthAndInitText(8));
              EXPECT_TRUE(r.f->SetCursorPosByCompute(1));
              auto insert = [&](int index, const std::string& t) {
                std::vector<MCHAR> w = EfText(t);
                HCOBJ h = WmCTextObjectCreate(w.data(), (INT32)t.size());
                const int result = r.f->InsertObject(index, reinterpret_cast<CObjectInfo*>(h));
                WmCObjectDestroy(h);
                return result;
              };
              EXPECT_EQ(insert(2, "cd"), EDITAREA_INSERT_SUCCEED);
              EXPECT_EQ(r.Text(), "abcdef");
              EXPECT_EQ(r.f->GetCursorPos(), 4);
              EXPECT_EQ(insert(0xFFFF, "XYZ"), EDITAREA_CUT_AND_INSERT_SUCCEED);  // room for 2
              EXPECT_EQ(r.Text(), "abcdXYef");
              EXPECT_EQ(insert(0xFFFF, "Q"), EDITAREA_INSERT_FAIL);  // full
              EXPECT_EQ(insert(9, "Q"), EDITAREA_INSERT_FAIL);       // past the text
              EXPECT_EQ(insert(-1, "Q"), EDITAREA_INSERT_FAIL);
              EXPECT_EQ(r.f->InsertObject(0, nullptr), EDITAREA_INSERT_FAIL);
              EXPECT_EQ(r.Text(), "abcdXYef");
            }));
}

TEST(WsEditField, TheTextObjectHoldsWhatIsShownAndWhereTheCursorIs) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_PASSWORD, [](EfRig& r) {
              const HTEXT h = r.f->GetHText();
              TASK_ASSERT(ASSERT_TRUE(WmTextIsValid(h)));
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              WmRect before = {};
              ASSERT_TRUE(WmTextGetCurRect(h, &before));
              r.Type("123");
              // What is shown (masked), the cursor after it, further right.
              EXPECT_EQ(EfAscii(WmTextGetString(h)), "***");
              EXPECT_EQ(WmTextGetCurIndex(h), 3);
              WmRect after = {};
              ASSERT_TRUE(WmTextGetCurRect(h, &after));
              EXPECT_GT(after.x, before.x);
              EXPECT_GT(after.h, 0);
              // The cursor back at the start.
              EXPECT_TRUE(r.f->SetCursorPosByCompute(0));
              EXPECT_EQ(WmTextGetCurIndex(h), 0);
              // A long text scrolls: the cursor at its end stays inside the
              // field's text rectangle.
              std::vector<MCHAR> longText = EfText(std::string(60, '8'));
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              r.f->SetTextByComputeEx(longText.data());
              WmRect rect = {}, cur = {};
              ASSERT_TRUE(WmTextGetRect(h, &rect));
              ASSERT_TRUE(WmTextGetCurRect(h, &cur));
              const WmRect field = r.f->GetTextRect();
              EXPECT_EQ(WmTextGetCurIndex(h), 60);
              EXPECT_LE(rect.x + cur.x, field.x + field.w);
              EXPECT_GT(rect.x + cur.x, field.x);
            }));
}

TEST(WsEditField, QwertyLettersFollowTheLetterModeAndUpDownAreNotKeys) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              r.f->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_HARD_QWERTY);
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.f->SetDefaultAlphaMode(EDITFIELD_DEFAULT_ALPHA_MODE_NORMAL);
              r.Type("HI");
              EXPECT_EQ(r.Text(), "Hi");
              EXPECT_FALSE(r.f->IsValidKeyCode(EDITFIELD_KEY_UP));
              EfStroke(EDITFIELD_KEY_UP);
              EfStroke(EDITFIELD_KEY_ENTER);  // not taken until enabled
              EXPECT_EQ(r.Text(), "Hi");
              EXPECT_FALSE(r.f->IsValidKeyCode(EDITFIELD_KEY_ENTER));
              r.f->QwertyEnabledCR(TRUE);
              EXPECT_TRUE(r.f->IsValidKeyCode(EDITFIELD_KEY_ENTER));
              // Locked capitals stay.
              EXPECT_TRUE(r.f->SetLetterModeForExternalUse(EDITFIELD_LETTERMODE_CAPITAL));
              r.Type("AB");
              EXPECT_EQ(r.Text(), "HiAB");
              int mode = -1;
              EXPECT_TRUE(r.f->GetLetterModeForExternalUse(&mode));
              EXPECT_EQ(mode, EDITFIELD_LETTERMODE_CAPITAL);
              EXPECT_FALSE(r.f->SetLetterModeForExternalUse(7));
            }));
}

TEST(WsEditField, MoveCursorToAsksFirstAndHonoursAVeto) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              r.Type("12345");
              EXPECT_TRUE(r.f->MoveCursorTo(EDITFIELD_CURSOR_MOVE_LEFT));
              EXPECT_EQ(r.f->GetCursorPos(), 4);
              EXPECT_TRUE(r.f->MoveCursorTo(EDITFIELD_CURSOR_MOVE_LEFT_LONG));
              EXPECT_EQ(r.f->GetCursorPos(), 0);
              EXPECT_TRUE(r.f->MoveCursorTo(EDITFIELD_CURSOR_MOVE_RIGHT_LONG));
              EXPECT_EQ(r.f->GetCursorPos(), 5);
              // Already at the end: no move, still TRUE.
              EXPECT_TRUE(r.f->MoveCursorTo(EDITFIELD_CURSOR_MOVE_RIGHT_LONG));
              EXPECT_EQ(r.f->GetCursorPos(), 5);
              EXPECT_FALSE(r.f->MoveCursorTo(9));
              EXPECT_EQ(r.Notified(EDIT_NOTIFY_PRE_CURSOR_MOVE), 4u);
            }));
}

TEST(WsEditField, HyphenatedDigitsShowHyphensThatTheCursorSteps) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              const HWIN main = WidgetNewMain();
              EfMainGuard guard{main};
              TASK_ASSERT(ASSERT_NE(main, -1));
              CWsEditField* f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 60, 240, 44);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              EXPECT_TRUE(f->InitHyphenatedNumericInput());
              f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              // Only before the first drawing.
              EXPECT_FALSE(f->InitHyphenatedNumericInput());
              // The library's phone-number rule: a number beginning with 1
              // is split after its first, fourth and seventh digits.
              for (char c : std::string("123456789")) EfStroke((UINT16)c);
              EXPECT_EQ(EfAscii(f->GetText()), "123456789");
              EXPECT_EQ(EfAscii(f->GetDisplayText()), "1-234-567-89");
              const struct {
                int pos, index;
              } rows[] = {{0, 0}, {1, 2}, {3, 4}, {4, 6}, {7, 10}, {9, 12}};
              for (const auto& row : rows)
                EXPECT_EQ(f->GetHyphenCursorPos(row.pos), row.index) << row.pos;
              // Shorter, the number loses the hyphens its length no longer has.
              for (int i = 0; i < 2; i++) EfStroke(EDITFIELD_KEY_CLEAR);
              EXPECT_EQ(EfAscii(f->GetDisplayText()), "1-234-567");
              for (int i = 0; i < 3; i++) EfStroke(EDITFIELD_KEY_CLEAR);
              EXPECT_EQ(EfAscii(f->GetDisplayText()), "1234");
              // Other first digits: after the third (and sixth); one
              // beginning with 0 shows as typed.
              f->ClearText();
              for (char c : std::string("5551234")) EfStroke((UINT16)c);
              EXPECT_EQ(EfAscii(f->GetDisplayText()), "555-1234");
              f->ClearText();
              for (char c : std::string("0101234567")) EfStroke((UINT16)c);
              EXPECT_EQ(EfAscii(f->GetDisplayText()), "0101234567");
              EXPECT_EQ(f->GetHyphenCursorPos(10), 10);
              // No memory for the hyphenated copy: reported, the copy as it was.
              capture::ExpectReports(ASSERTION_REQUIRE, "m_pHypenatedData");
              capture::ExpectReports(ASSERTION_ASSERT, "memory full");  // the heap's own report
              capture::Reset();
              MemTestFailAllocation(1);
              std::vector<MCHAR> other = EfText("123");
              f->SetTextByComputeEx(other.data());
              MemTestFailAllocation(0);
              const std::vector<capture::Report> r = capture::ReportsOfKind(ASSERTION_REQUIRE);
              TASK_ASSERT(ASSERT_FALSE(r.empty()));
              EXPECT_EQ(r[0].expression, "m_pHypenatedData");
              EXPECT_EQ(r[0].message, "CWsEditFIeld::draw : pHypenatedData MemCalloc Error!");
            }));
}

TEST(WsEditField, GuideTextShowsWhileEmptyAsItsDisplayTypeSays) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();  // the main windows stay
        EfRig r(EDITFIELD_STYLE_NORMAL, 60, 44, false);
        TASK_ASSERT(ASSERT_NE(r.f, nullptr));
        CWsEditField* other = CWsEditField::Create(r.main, EDITFIELD_STYLE_NORMAL, 0, 110, 240, 40);
        TASK_ASSERT(ASSERT_NE(other, nullptr));
        Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
        std::vector<MCHAR> guide = EfText("Search");
        EXPECT_TRUE(r.f->SetInitGuideText(guide.data(), FALSE));
        EXPECT_TRUE(r.f->IsNeededToDisplayInitGuideText());
        capture::ExpectReports(ASSERTION_REQUIRE, "text");
        EXPECT_FALSE(r.f->SetInitGuideText(nullptr, FALSE));
        EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "text").size(), 1u);
        Mgr()->_SetFocusWindow(r.h, __FILE__, __LINE__);
        EXPECT_FALSE(r.f->IsNeededToDisplayInitGuideText());
        // Shown while no text is typed, the guide stays through the
        // focus; shown on leaving, it stays away while the unfocused
        // field draws its cursor.
        EXPECT_TRUE(r.f->SetInitGuideTextDisplayType(EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT));
        EXPECT_TRUE(r.f->IsNeededToDisplayInitGuideText());
        EXPECT_TRUE(r.f->SetInitGuideTextDisplayType(EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT));
        Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
        r.f->SetNoFocusDrawCursor(TRUE);
        EXPECT_FALSE(r.f->IsNeededToDisplayInitGuideText());
        r.f->SetNoFocusDrawCursor(FALSE);
        std::vector<MCHAR> t = EfText("x");
        r.f->SetTextByComputeEx(t.data());
        EXPECT_FALSE(r.f->IsNeededToDisplayInitGuideText());
      }));
}

// Shown, a field asks its main window for the editing soft keys.
TEST(WsEditField, AShownFieldShowsTheEditingSoftKeys) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              CWsLibSetDefaultlValue();
              CWsMain* keys =
                  CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_SOFTKEY, 0, 0, 240, 320);
              TASK_ASSERT(ASSERT_NE(keys, nullptr));
              EfMainGuard guard{keys->GetHandle()};
              CWsEditField* f =
                  CWsEditField::Create(keys->GetHandle(), EDITFIELD_STYLE_NORMAL, 0, 40, 240, 44);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              keys->SetSoftKeyShowState(TRUE);
              TASK_ASSERT(ASSERT_TRUE(keys->GetSoftKeyShowState()));
              WmEvent e = {};
              f->Show(WindowSetState(), e);
              EXPECT_FALSE(keys->GetSoftKeyShowState());
            }));
}

// The engine starts with the field's rules of what is typed, and the text
// comes back by the editor's rules: a file name on a key handset without
// its stray spaces and full stops, a GSM field's text in GSM characters.
TEST(WsEditField, TheEngineTakesTheFieldsRulesAndTheTextFollowsThem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              const HWIN main = WidgetNewMain();
              EfMainGuard guard{main};
              const struct {
                INT32 style;
                WsEditCharacterMode charset;
                std::vector<MCHAR> text;
                std::string back;
                INT32 option;
                INT32 code;
              } rows[] = {
                  {EDITFIELD_STYLE_NORMAL | EDITFIELD_STYLE_FILENAME,
                   EDIT_CHARACTER_UNICODE,
                   {' ', '.', 'a', ' ', 'b', ' ', ' ', 0},
                   "a b",
                   EDIT_INPUTOPTION_FILENAME,
                   INPUTCODE_UNICODE},
                  {EDITFIELD_STYLE_NORMAL,
                   EDIT_CHARACTER_GSM,
                   {'x', 0x0103, 0x4E00, 0},
                   "xa?",
                   EDIT_INPUTOPTION_NORMAL,
                   INPUTCODE_GSM},
                  {EDITFIELD_STYLE_NORMAL,
                   EDIT_CHARACTER_UNICODE,
                   {' ', '.', 'x', ' ', 0},
                   " .x ",
                   EDIT_INPUTOPTION_NORMAL,
                   INPUTCODE_UNICODE},
              };
              for (const auto& row : rows) {
                SCOPED_TRACE(row.back);
                CWsEditField* f = CWsEditField::Create(main, row.style, 0, 60, 240, 44);
                TASK_ASSERT(ASSERT_NE(f, nullptr));
                f->SetCharacterModeByCompute(row.charset);
                Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                TASK_ASSERT(ASSERT_TRUE(f->IsInitiaized()));
                void* ime = f->GetImeState();
                EXPECT_EQ(WmImeGetNumericModeType(ime),
                          CWsEdit::ConvertImeNumericModeType(EDIT_NUMERICMODE_PHONENUM));
                EXPECT_EQ(WmImeGetInputOption(ime), row.option);
                EXPECT_EQ(WmImeGetInputCode(ime), row.code);
                std::vector<MCHAR> t = row.text;
                f->SetTextByComputeEx(t.data());
                MCHAR out[16] = {};
                EXPECT_TRUE(f->GetTextByCompute(out, 16));
                EXPECT_EQ(EfAscii(out), row.back);
                Mgr()->_DestroyWindow(f->GetHandle(), 1, 0, __FILE__, __LINE__);
              }
            }));
}

// The focus going on to another editor leaves the indicator to it; going
// to a window without one, the field is due to show its mode again on its
// return. A user dictionary ends with the focus either way.
TEST(WsEditField, TheFocusLeavingTheFieldSettlesIndicatorAndDictionary) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();           // the main windows stay
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);  // a dictionary needs the keys
              EfRig r(EDITFIELD_STYLE_NORMAL);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditField* other =
                  CWsEditField::Create(r.main, EDITFIELD_STYLE_NORMAL, 0, 120, 240, 44);
              CWsSimple* plain = CWsSimple::Create(r.main, 0, 200, 240, 40);
              TASK_ASSERT(ASSERT_TRUE(other != nullptr && plain != nullptr));
              r.f->SetNeedToShowIndicator(FALSE);
              r.f->EnableUdb(TRUE);
              EXPECT_TRUE(r.f->TurnOnUdb(TRUE));
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              EXPECT_FALSE(r.f->IsNeededToShowIndicator());  // the next editor's
              EXPECT_FALSE(r.f->IsUdbTurnedOn());
              Mgr()->_SetFocusWindow(r.h, __FILE__, __LINE__);
              Mgr()->_SetFocusWindow(plain->GetHandle(), __FILE__, __LINE__);
              EXPECT_TRUE(r.f->IsNeededToShowIndicator());
              // A field without an indicator of its own, focused, leaves the
              // indicator empty and due to be shown.
              CWsEditField* bare =
                  CWsEditField::Create(r.main, EDITFIELD_STYLE_NOCURSOR, 0, 250, 240, 44);
              TASK_ASSERT(ASSERT_NE(bare, nullptr));
              Mgr()->_SetFocusWindow(bare->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_FALSE(bare->IsIndicatorEnabled()));
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              bare->SetNeedToShowIndicator(FALSE);
              Mgr()->_SetFocusWindow(bare->GetHandle(), __FILE__, __LINE__);
              EXPECT_TRUE(bare->IsNeededToShowIndicator());
            }));
}

TEST(WsEditField, ASavingFieldKeepsItsLetterModeButNotANumericOne) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main window stays
              const HWIN main = WidgetNewMain();
              EfMainGuard guard{main};
              TASK_ASSERT(ASSERT_NE(main, -1));
              auto once = [&](WsEditInputMode mode) {
                CWsEditField* f =
                    CWsEditField::Create(main, EDITFIELD_STYLE_SAVE_INPUTMODE, 0, 60, 240, 44);
                if (f == nullptr) return;
                f->ChangeInputModeAndIndicator(mode);
                Mgr()->_DestroyWindow(f->GetHandle(), 1, 0, __FILE__, __LINE__);
              };
              // The rig has no registry volume, so each write that is tried
              // says so; a numeric mode is not written at all.
              once(EDIT_INPUTMODE_T9);
              EXPECT_EQ(WsLines("writeInputModeConfig").size(), 1u);
              once(EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(WsLines("writeInputModeConfig").size(), 1u);
              CWsEditField* plain = CWsEditField::Create(main, 0, 0, 60, 240, 44);
              TASK_ASSERT(ASSERT_NE(plain, nullptr));
              plain->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
              Mgr()->_DestroyWindow(plain->GetHandle(), 1, 0, __FILE__, __LINE__);
              EXPECT_EQ(WsLines("writeInputModeConfig").size(), 1u);
            }));
}

TEST(WsEditField, KeysOfTheHandsetAreBlockedWhileAKeypadDrivesTheField) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the keypad's layout tables
              EfRig r(EDITFIELD_STYLE_NORMAL);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              CWsVirtualEditPad* pad = new CWsVirtualEditPad(WINDOW_VIRTUALEDITPAD, SCREEN_0,
                                                             r.main, 0, WmRect{0, 200, 240, 120});
              TASK_ASSERT(ASSERT_NE(pad, nullptr));
              r.f->SetVirtualKeypadWindow(pad->GetHandle(), TRUE);
              Mgr()->_SetFocusWindow(r.h, __FILE__, __LINE__);
              r.Type("12");
              EXPECT_EQ(r.Text(), "");
              EXPECT_EQ(WsLines("Edit key event is blocked").size(), 4u);
              // The keypad's own keys go in.
              r.f->SetVirtualKeypadKeyEventFlag(TRUE);
              r.Type("12");
              r.f->SetVirtualKeypadKeyEventFlag(FALSE);
              EXPECT_EQ(r.Text(), "12");
            }));
}

// An application listener that answers the clear-key repeat's question.
class EfAcceleratorAnswer : public VEZU::CWmWindowEventAdaptor {
 public:
  INT32 answer = 0;
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    if (event.notify.nType == EDITFIELD_NOTIFY_PREPROCESS_CKEY_ACCELERATOR &&
        event.notify.pParam3 != nullptr)
      *static_cast<INT32*>(event.notify.pParam3) = answer;
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }
};

TEST(WsEditField, AHeldClearAsksTheApplicationHowToRepeat) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              const struct {
                INT32 answer;
                const char* after;   // text after the long press
                size_t cleared;      // CLEAR_CHAR_BY_ACCELERATOR sent
                const char* repeat;  // after a second long press (the repeat)
              } rows[] = {
                  {0, "1234", 1, "123"},    // delete and repeat
                  {1, "1234", 1, "1234"},   // delete once
                  {2, "12345", 0, "1234"},  // repeat without deleting now
                  {7, "12345", 0, "12345"},
              };
              for (const auto& row : rows) {
                EfAcceleratorAnswer app;  // outlives the field
                app.answer = row.answer;
                EfRig r(EDITFIELD_STYLE_NORMAL);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                EXPECT_TRUE(r.f->AddWindowListener(&app));
                r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
                r.Type("12345");
                Key(EV_KEY_LONGPRESSED, EDITFIELD_KEY_CLEAR);
                EXPECT_EQ(r.Text(), row.after) << row.answer;
                EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_PREPROCESS_CKEY_ACCELERATOR), 1u);
                EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR), row.cleared);
                Key(EV_KEY_LONGPRESSED, EDITFIELD_KEY_CLEAR);
                EXPECT_EQ(r.Text(), row.repeat) << row.answer;
                // The release after a long press deletes nothing more.
                Key(EV_KEY_RELEASED, EDITFIELD_KEY_CLEAR);
                EXPECT_EQ(r.Text(), row.repeat) << row.answer;
                r.f->RemoveListener(&app, LISTENER_TYPE_WINDOW);
              }
            }));
}

BOOL EfClearHeld() { return TRUE; }

// Held on, the clear key goes on deleting through the editor's repeat timer
// (400 ms, then 60, 40 ...); the release stops it. With the repeat switched
// off the long press is the engine's own long clear, once.
TEST(WsEditField, AHeldClearRepeatsThroughTheEditorsTimer) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              WmDevicePort port = {};
              port.KeyIsOn = &EfClearHeld;
              _WmSetDevicePort(&port);
              {
                EfRig r(EDITFIELD_STYLE_NORMAL);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
                r.Type("123456");
                r.f->SetInputTypeByCompute(EDIT_INPUTTYPE_HARD_QWERTY);
                Key(EV_KEY_LONGPRESSED, EDITFIELD_KEY_CLEAR);
                EXPECT_EQ(r.Text(), "12345");
                EXPECT_TRUE(r.f->IsKeyAcceleratorStarted());
                AdvanceMs(410);  // the first repeat
                EXPECT_EQ(r.Text(), "1234");
                AdvanceMs(60);  // the second
                EXPECT_EQ(r.Text(), "123");
                EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR), 3u);
                Key(EV_KEY_RELEASED, EDITFIELD_KEY_CLEAR);
                EXPECT_FALSE(r.f->IsKeyAcceleratorStarted());
                AdvanceMs(200);
                EXPECT_EQ(r.Text(), "123");
              }
              {
                EfRig r(EDITFIELD_STYLE_NORMAL);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
                r.Type("123456");
                r.f->EnableKeyAccelerator(FALSE);
                Key(EV_KEY_LONGPRESSED, EDITFIELD_KEY_CLEAR);
                EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_PREPROCESS_CKEY_ACCELERATOR), 0u);
                const std::string after = r.Text();
                EXPECT_LT(after.size(), 6u);
                EXPECT_FALSE(r.f->IsKeyAcceleratorStarted());
                AdvanceMs(500);
                EXPECT_EQ(r.Text(), after);
              }
              _WmSetDevicePort(nullptr);
            }));
}

// The slide-out keyboard: its backspace clears, the FN key steps the engine
// through FN once, FN lock and off (the mode following), and the symbol
// key reaches symbol mode where the category allows symbols.
TEST(WsEditField, TheSlideOutKeyboardsFnBackspaceAndSymbolKeys) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              r.Type("123");
              r.f->SetInputTypeByCompute(EDIT_INPUTTYPE_HARD_QWERTY);
              EfStroke(VK_HP_BACKSPACE);
              EXPECT_EQ(r.Text(), "12");
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              void* ime = r.f->GetImeState();
              const struct {
                int once, locked;
                WsEditInputMode mode;
              } steps[] = {{1, 0, EDIT_INPUTMODE_FN},
                           {1, 1, EDIT_INPUTMODE_FN_LOCK},
                           {0, 0, EDIT_INPUTMODE_ALPHA}};
              for (const auto& step : steps) {
                EfStroke(VK_HP_FN);
                EXPECT_EQ(WmImeGetQwertyFlag(ime, T9QWERTY_ON_FN_KEY) != 0, step.once != 0);
                EXPECT_EQ(WmImeGetQwertyFlag(ime, T9QWERTY_ON_FN_LOCK) != 0, step.locked != 0);
                EXPECT_EQ(r.f->GetInputMode(), step.mode);
              }
              r.f->SetCategoryByCompute(EDITFIELD_CATEGORY_ALPHA_SYMBOL, TRUE);
              Key(EV_KEY_RELEASED, VK_HP_SYM);
              EXPECT_EQ(r.f->GetInputMode(), EDIT_INPUTMODE_SYMBOL);
            }));
}

// A released key handed to the field's key handling (codes the keypad
// driver of this rig does not know).
void EfReleased(CWsEditField* f, UINT16 code) {
  WmEvent e = {};
  e.key.type = EV_KEY_RELEASED;
  e.key.hDestWindow = f->GetHandle();
  e.key.keyCode = code;
  f->KeyPressed(WindowSetState(), e);
}

// The slide-out keyboard's language key selects Thai, and in Thai letters
// asks for their Latin form with a capital next; caps lock in Thai letters
// does the same. A password field keeps its language and case.
TEST(WsEditField, TheSlideOutKeyboardsLanguageAndCapsLockKeys) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();  // the main windows stay
        for (INT32 style : {EDITFIELD_STYLE_NORMAL, EDITFIELD_STYLE_PASSWORD}) {
          const bool password = style == EDITFIELD_STYLE_PASSWORD;
          EfRig r(style);
          TASK_ASSERT(ASSERT_NE(r.f, nullptr));
          r.f->SetInputTypeByCompute(EDIT_INPUTTYPE_HARD_QWERTY);
          r.f->ChangeLanguageAndIndicator(LOC_LANG_ENGLISH);
          r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
          EfReleased(r.f, 228);  // the language key
          EXPECT_EQ(r.f->GetLanguage(), password ? LOC_LANG_ENGLISH : LOC_LANG_THAI) << style;
          r.f->ChangeLanguageAndIndicator(LOC_LANG_THAI);
          r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
          for (UINT16 key : {(UINT16)228, (UINT16)VK_HP_CAPSLOCK}) {
            r.f->ChangeLetterModeAndIndicator(EDIT_LETTERMODE_SMALL);
            EfReleased(r.f, key);
            // Caps lock is a mode key in Thai letters whatever the
            // field's style; the language key is barred in a password.
            const bool latin = !password || key == VK_HP_CAPSLOCK;
            EXPECT_EQ(r.f->GetLetterMode(), latin ? EDIT_LETTERMODE_SHIFT : EDIT_LETTERMODE_SMALL)
                << style << " " << key;
            r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
          }
          EXPECT_EQ(r.Text(), "");  // neither key typed anything
        }
      }));
}

// An application's calculator that leaves room for one character.
int EfOneCharacter(HWIN, const MCHAR*, int length, ULONG, int* pRemain) {
  *pRemain = length >= 1 ? 0 : 1 - length;
  return 0;
}

int EfSea(CWsEdit* f, WsEditSEAMode mode) {
  int value = 0;
  if (const UINT8* p = f->GetSEAMode(mode)) memcpy(&value, p, sizeof value);
  return value;
}

// A full field lets a letter being composed change only by its own key, in
// predictive input only by "0" (the next word); every key that goes on is
// remembered as the previous key.
TEST(WsEditField, AFullFieldLetsOnlyTheComposingKeyOnAndRemembersIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              const struct {
                WsEditInputMode mode;
                UINT16 refused, accepted;
              } rows[] = {{EDIT_INPUTMODE_ALPHA, '3', '2'}, {EDIT_INPUTMODE_T9, '2', '0'}};
              for (const auto& row : rows) {
                SCOPED_TRACE(row.mode);
                EfRig r(EDITFIELD_STYLE_NORMAL);
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.f->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
                r.f->ChangeInputModeAndIndicator(row.mode);
                r.f->SetUserRemainCalcCallback(&EfOneCharacter, 1);
                r.Type("2");
                TASK_ASSERT(ASSERT_GT(WmImeGetWordLen(r.f->GetImeState()), 0));
                EXPECT_EQ(EfSea(r.f, SEAM_nPrevKeyCode), '2');
                EfStroke(row.refused);
                EXPECT_EQ(EfSea(r.f, SEAM_nPrevKeyCode), '2');  // swallowed
                EfStroke(row.accepted);
                EXPECT_EQ(EfSea(r.f, SEAM_nPrevKeyCode), row.accepted);
              }
            }));
}

// FN waits while the add-word window is open; a symbol entered from pinyin
// ends on any released key but "1" or when the focus leaves, and the front
// end is back in pinyin.
TEST(WsEditField, FnWaitsForTheAddWordWindowAndAPinyinSymbolEndsOnTheNextKey) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              r.f->SetInputTypeByCompute(EDIT_INPUTTYPE_HARD_QWERTY);
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              r.f->SetOnOverlayAddWord(TRUE);
              EfStroke(VK_HP_FN);
              EXPECT_EQ(WmImeGetQwertyFlag(r.f->GetImeState(), T9QWERTY_ON_FN_KEY), 0);
              EXPECT_EQ(r.f->GetInputMode(), EDIT_INPUTMODE_ALPHA);

              EfRig p(EDITFIELD_STYLE_NORMAL, 120);
              TASK_ASSERT(ASSERT_NE(p.f, nullptr));
              p.f->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
              p.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              int on = 1;
              p.f->SetSEAMode(SEAM_bInputSymbolInPY, &on);
              EfReleased(p.f, '1');
              EXPECT_EQ(EfSea(p.f, SEAM_bInputSymbolInPY), 1);
              EXPECT_EQ(p.f->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EfReleased(p.f, '2');
              EXPECT_EQ(EfSea(p.f, SEAM_bInputSymbolInPY), 0);
              EXPECT_EQ(p.f->GetInputMode(), EDIT_INPUTMODE_CHINESE_Pinyin);
              // The focus leaving the field ends it too.
              p.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              p.f->SetSEAMode(SEAM_bInputSymbolInPY, &on);
              CWsEditField* other =
                  CWsEditField::Create(p.main, EDITFIELD_STYLE_NORMAL, 0, 200, 240, 44);
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              EXPECT_EQ(EfSea(p.f, SEAM_bInputSymbolInPY), 0);
              EXPECT_EQ(p.f->GetInputMode(), EDIT_INPUTMODE_CHINESE_Pinyin);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), other->GetHandle());
            }));
}

TEST(WsEditField, ANoCursorFieldIsNumericAndDrawsNoCursor) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NOCURSOR, [](EfRig& r) {
        EXPECT_EQ(r.f->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
        EXPECT_TRUE(r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA));
        EXPECT_EQ(r.f->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
        r.Type("42");
        EXPECT_EQ(r.Text(), "42");
        // Nothing blinks: the panel stays as drawn.
        Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
        Mgr()->ShowWindow(r.main);
        ClearPanelLog();
        AdvanceMs(2000);
        const WmRect w = r.f->GetWindowRect();
        for (const PanelUpdate& u : PanelLog())
          EXPECT_FALSE(u.x < w.x + w.w && w.x < u.x + u.w && u.y < w.y + w.h && w.y < u.y + u.h)
              << u.x << "," << u.y << " " << u.w << "x" << u.h;
      }));
}

// A drag handed to the field: from prevX to x at the text's middle line.
BOOL EfDrag(CWsEditField* f, INT16 prevX, INT16 x) {
  const INT16 y = (INT16)(f->GetTextRect().y + 4);
  WmEvent e = wminput::TouchEvent(EV_TOUCH_MOVE, x, y).Prev(prevX, y).Record();
  e.touch.hDestWindow = f->GetHandle();
  e.touch.rectX = x;
  e.touch.rectY = y;
  e.touch.prevX = prevX;
  return f->TouchMoved(WindowSetState(), e);
}

TEST(WsEditField, DraggingMovesTheCursorOneAndAHalfCharactersPerWidth) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnField(EDITFIELD_STYLE_NORMAL, [](EfRig& r) {
              std::vector<MCHAR> t = EfText("0000000000");
              r.f->SetTextByComputeEx(t.data());
              INT32 w = 0, h = 0;
              const MCHAR zero[2] = {'0', 0};
              WmGetTextExtent(WmGetDefaultFont(), zero, &w, &h);
              TASK_ASSERT(ASSERT_GT(w, 3));
              const int third = (w + 2) / 3;  // a third, rounded up
              // A third of a width to the left moves nothing and is kept.
              EXPECT_FALSE(EfDrag(r.f, 100, (INT16)(100 - third)));
              EXPECT_EQ(r.f->GetCursorPos(), 10);
              // Another third makes two: one character.
              EXPECT_TRUE(EfDrag(r.f, 100, (INT16)(100 - third)));
              EXPECT_EQ(r.f->GetCursorPos(), 9);
              // Four widths: six characters.
              EXPECT_TRUE(EfDrag(r.f, 100, (INT16)(100 - 4 * w)));
              EXPECT_EQ(r.f->GetCursorPos(), 3);
              // At the start a drag to the left stops.
              r.f->SetCursorPosByCompute(0);
              EXPECT_FALSE(EfDrag(r.f, 100, (INT16)(100 - 4 * w)));
              EXPECT_EQ(r.f->GetCursorPos(), 0);
            }));
}

TEST(WsEditField, AFirstTouchFocusesAndALaterOnePlacesTheCursor) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main windows stay
              EfRig r(EDITFIELD_STYLE_NORMAL, 60, 44, false);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              // A keypad linked to the field lets touches place the cursor.
              CWsVirtualEditPad* pad = new CWsVirtualEditPad(WINDOW_VIRTUALEDITPAD, SCREEN_0,
                                                             r.main, 0, WmRect{0, 200, 240, 120});
              TASK_ASSERT(ASSERT_NE(pad, nullptr));
              r.f->SetVirtualKeypadWindow(pad->GetHandle(), TRUE);
              // Another field has the focus.
              CWsEditField* other =
                  CWsEditField::Create(r.main, EDITFIELD_STYLE_NORMAL, 0, 110, 240, 40);
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              EXPECT_FALSE(r.f->IsFocused());
              std::vector<MCHAR> t = EfText("0000000000");
              r.f->SetTextByComputeEx(t.data());
              const int y = r.f->GetTextRect().y + 4;
              WmEvent ind = EfTouch(r.f, EV_TOUCH_IND, 20, (INT16)y);
              EXPECT_TRUE(r.f->TouchIndicated(WindowSetState(), ind));
              EXPECT_TRUE(r.f->IsFocused());
              WmEvent rel = EfTouch(r.f, EV_TOUCH_RELEASED, 20, (INT16)y);
              EXPECT_TRUE(r.f->TouchReleased(WindowSetState(), rel));
              EXPECT_EQ(r.f->GetCursorPos(), 10);  // the focusing touch moved nothing
              EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_CURSOR_MOVE), 0u);
              // Now a release at the text's start puts the cursor there,
              // where a capital is due.
              EXPECT_EQ(r.f->GetLetterMode(), EDIT_LETTERMODE_SMALL);
              const INT16 x0 = (INT16)(r.f->GetTextRect().x + 1);
              rel = EfTouch(r.f, EV_TOUCH_RELEASED, x0, (INT16)y);
              EXPECT_TRUE(r.f->TouchReleased(WindowSetState(), rel));
              EXPECT_EQ(r.f->GetCursorPos(), 0);
              EXPECT_EQ(r.f->GetLetterMode(), EDIT_LETTERMODE_SHIFT);
              EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_PRE_CURSORMOVE_BY_TOUCH), 1u);
              EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_CURSOR_MOVE), 1u);
              int soundTouches = 0;
              for (const AppSndRecord& s : Sounds())
                if (s.call == APP_SND_CALL_PLAY_EFFECT_SOUND && s.arg0 == 46) ++soundTouches;
              EXPECT_EQ(soundTouches, 1);
              // A flick to the right moves one character.
              WmEvent flick = EfTouch(r.f, EV_TOUCH_FLICK, 200, (INT16)y);
              flick.touch.startX = 20;
              EXPECT_TRUE(r.f->TouchFlicked(WindowSetState(), flick));
              EXPECT_EQ(r.f->GetCursorPos(), 1);
              // A field that draws its cursor without the focus is not
              // focused by a touch.
              other->SetNoFocusDrawCursor(TRUE);
              WmEvent ind2 = EfTouch(other, EV_TOUCH_IND, 20, (INT16)(other->GetTextRect().y + 4));
              EXPECT_TRUE(other->TouchIndicated(WindowSetState(), ind2));
              EXPECT_TRUE(r.f->IsFocused());
            }));
}

TEST(WsEditField, LooksMatchTheGolden) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();  // the main windows stay
        const HWIN main = WidgetNewMain();
        EfMainGuard guard{main};
        TASK_ASSERT(ASSERT_NE(main, -1));
        CWsEditField* a = CWsEditField::Create(main, EDITFIELD_STYLE_TITLE_TOP, 0, 0, 240, 70);
        CWsEditField* b = CWsEditField::Create(main, EDITFIELD_STYLE_TITLE_LEFT, 0, 72, 240, 44);
        CWsEditField* c = CWsEditField::Create(main, EDITFIELD_STYLE_PASSWORD, 0, 118, 240, 40);
        CWsEditField* d = CWsEditField::Create(main, EDITFIELD_STYLE_POPUP_NORMAL, 0, 160, 240, 36);
        TASK_ASSERT(ASSERT_TRUE(a && b && c && d));
        std::vector<MCHAR> title = EfText("Name");
        a->SetTitleTextByCompute(title.data());
        std::vector<MCHAR> text = EfText("Hello field");
        a->SetTextByComputeEx(text.data());
        std::vector<MCHAR> t2 = EfText("To");
        b->SetTitleTextByCompute(t2.data());
        std::vector<MCHAR> guide = EfText("Enter a number");
        b->SetInitGuideText(guide.data(), FALSE);
        std::vector<MCHAR> pw = EfText("secret");
        c->SetTextByComputeEx(pw.data());
        std::vector<MCHAR> t4 = EfText("popup text");
        d->SetTextByComputeEx(t4.data());
        Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
        Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
        Mgr()->ShowWindow(main);
        SnapPanel("editfield_looks");
        EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editfield_looks.png"));
      }));
}

TEST(WsEditField, TheTitleTextTakesItsAlignment) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EfRig r(EDITFIELD_STYLE_TITLE_TOP, 60, 70, false);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              // No title text yet: nothing to align.
              EXPECT_FALSE(r.f->SetTitleTextAlign(WM_ALIGN_RIGHT));
              std::vector<MCHAR> title = EfText("Ab");
              ASSERT_TRUE(r.f->SetTitleTextByCompute(title.data()));
              // The leftmost and rightmost columns of the title rectangle
              // where the title text draws (pixels unlike the background).
              const auto columns = [&](WmAlign align) {
                EXPECT_TRUE(r.f->SetTitleTextAlign(align));
                EXPECT_EQ(r.f->GetTitleTextAlign(), align);
                Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
                Mgr()->ShowWindow(r.main);
                const WmRect abs = r.f->GetAbsRect();
                const WmRect& t = r.f->GetTitleRect();
                const uint16_t bg = PanelPixel(abs.x + t.x + t.w - 1, abs.y + t.y);
                int lo = -1, hi = -1;
                for (int x = 0; x < t.w; ++x)
                  for (int y = 0; y < t.h; ++y)
                    if (PanelPixel(abs.x + t.x + x, abs.y + t.y + y) != bg) {
                      if (lo < 0) lo = x;
                      hi = x;
                    }
                return std::pair<int, int>{lo, hi};
              };
              const auto left = columns(WM_ALIGN_LEFT | WM_ALIGN_MIDDLE);
              const auto centre = columns(WM_ALIGN_CENTER | WM_ALIGN_MIDDLE);
              const auto right = columns(WM_ALIGN_RIGHT | WM_ALIGN_MIDDLE);
              const int w = r.f->GetTitleRect().w;
              TASK_ASSERT(ASSERT_GE(left.first, 0));
              EXPECT_LT(left.first, 3);
              EXPECT_GT(centre.first, left.first);
              EXPECT_LT(centre.first, right.first);
              EXPECT_GT(right.second, w - 4);
              // The same text width whatever the alignment.
              EXPECT_EQ(centre.second - centre.first, left.second - left.first);
            }));
}

}  // namespace
