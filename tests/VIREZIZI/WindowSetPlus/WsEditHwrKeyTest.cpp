// Tests of the editors' handwriting keys: what the edit area and the edit
// field do with a character the recogniser delivers or a key of the
// handwriting keypad. Written strokes recognised on a keypad linked to an
// edit area (the character entered and kept selected until the block timer
// ends, in virtual time; the front end's box turning to predicted phrases;
// a look-alike chosen by a touch on the box replacing it), the keys of each
// input mode and recognition mode as the recogniser delivers them, the
// clear key during the selection, refusal before initialisation and of
// keys the keypad did not send, and the non-GSM warning.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditNonGSMCharErrPopup.h"
#include "CWsEditWordCompletionWindow.h"
#include "CWsMain.h"
#include "CWsVirtualEditPad.h"
#include "WsConfig.h"
#include "WsEditAreaTestSupport.h"
#include "WsEditChnCommonCIF.h"
#include "WsHwrTestSupport.h"
#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "WsWidgetTestSupport.h"
#include "graphics/WmTextObj.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeHwr.h"

namespace {

using namespace wstest;
using namespace vetest;
using namespace hwrtest;

constexpr MCHAR kHwrKeyTen = 0x5341;       // 十
constexpr MCHAR kHwrKeyThousand = 0x5343;  // 千, its look-alike
const std::vector<HwrStroke> kHwrKeyTenGlyph = {{{0, 46}, {100, 44}}, {{51, 0}, {49, 100}}};

// A key event as the recogniser and the keypad deliver it to an editor
// window (the keypad's flag set around it unless bFromPad is FALSE).
BOOL HwrKeyDeliver(CWsEdit* pEdit, VEZU::CWmWindow* pWin, UINT16 type, UINT16 key,
                   BOOL bFromPad = TRUE) {
  WmEvent e = {};
  e.key.type = type;
  e.key.hDestEventHandler = pWin->GetEventHandler();
  e.key.hDestWindow = pWin->GetHandle();
  e.key.keyCode = key;
  if (bFromPad) pEdit->SetVirtualKeypadKeyEventFlag(TRUE);
  const BOOL b = pWin->callLastListener(WindowSetState(), e);
  if (bFromPad && Mgr()->IsWindowValid(pWin->GetHandle()))
    pEdit->SetVirtualKeypadKeyEventFlag(FALSE);
  return b;
}

// The phrases the engine offers after a handwritten Chinese character, one
// after the other.
std::u16string HwrKeyPhrases(void* pIme) {
  std::u16string all;
  for (INT32 i = 0; i < 8; i++) {
    WCHAR buf[16] = {};
    if (WmImeHwrChnGetPhrase(pIme, i, buf, 16) > 0)
      for (int k = 0; buf[k] != 0; k++) all += (char16_t)buf[k];
  }
  return all;
}

size_t HwrKeyNotified(const NotifySpy& spy, UINT16 code) {
  size_t n = 0;
  for (const NotifyRecord& r : spy.records)
    if (r.code == code) n++;
  return n;
}

// Records the notifications and counts the drawings of its window.
class HwrKeySpy : public NotifySpy {
 public:
  BOOL Draw(WmState* pState, const WmEvent& event) override {
    draws++;
    return NotifySpy::Draw(pState, event);
  }
  int draws = 0;
};

// A main window with an edit area at the top and a handwriting keypad
// below it typing into the area.
struct HwrKeyAreaRig {
  HwrKeySpy spy;
  HWIN main = -1;
  CWsEditArea* area = nullptr;
  CWsVirtualEditPad* pad = nullptr;
  HWIN h = -1;

  HwrKeyAreaRig() {
    main = wswidgettest::WidgetNewMain();
    if (main == -1) return;
    WsListenerVector app;
    app.push_back(&spy);
    area = CWsEditArea::Create(main, 0, 0, 30, 240, 90, &app);
    pad = CWsVirtualEditPad::CreateInForm(main, 1, 0, WS_FORM_VIRTUALEDITPAD, 0);
    if (area == nullptr || pad == nullptr) return;
    h = area->GetHandle();
    Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
    pad->SetEditWindow(h);
    area->SetInputTypeCategory(0x09);
    Draw();
  }
  ~HwrKeyAreaRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  HwrKeyAreaRig(const HwrKeyAreaRig&) = delete;
  HwrKeyAreaRig& operator=(const HwrKeyAreaRig&) = delete;
  void Draw() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  // The keypad in a handwriting layout of the alphabet, the area's
  // recogniser started on it (and then set to recog, unless -1).
  BOOL Start(WsEditInputType type, WsKeypadHwrRecogMode recog) {
    pad->SetInputTypeByCompute(type);
    pad->SetInputModeAndAlphabetMode(type, EDIT_INPUTMODE_ALPHA, 0xFFFF);
    if (area->GetInputType() != type || !area->HwrInit()) return FALSE;
    Draw();
    area->HwrDraw();
    if (recog != -1) area->SetHwrRecogMode(recog);
    return TRUE;
  }
  // Simplified Chinese characters one at a time.
  BOOL StartChinese() { return Start(EDIT_INPUTTYPE_HWR, KEYPAD_HWR_RECOG_SINGLE_SIMP_CHN); }
  void Write(const std::vector<HwrStroke>& glyph, int n = 0) {
    const WmRect& c = area->GetHwrCanvasRect();
    const HWIN ink = pad->GetMainSimpleWindow();
    for (const HwrStroke& s : glyph) {
      const std::vector<HwrPt> pts = HwrTrace(s, c.x + 8 + n * 60, c.y + 20, 48);
      area->HwrTouchPressed(WindowSetState(), VeTouch(ink, EV_TOUCH_PRESSED, pts[0].x, pts[0].y),
                            TRUE);
      for (size_t i = 1; i < pts.size(); i++)
        area->HwrTouchMoved(WindowSetState(), VeTouch(ink, EV_TOUCH_MOVE, pts[i].x, pts[i].y));
      area->HwrTouchReleased(WindowSetState(),
                             VeTouch(ink, EV_TOUCH_RELEASED, pts.back().x, pts.back().y), -1);
    }
  }
  size_t Notified(UINT16 code) const { return HwrKeyNotified(spy, code); }
  BOOL BlockRange(int* pStart, int* pLength) { return area->GetBlockRange(pStart, pLength); }
};

TEST(HwrKey, AWrittenCharacterStaysSelectedUntilTheBlockTimerEnds) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HwrKeyAreaRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              TASK_ASSERT(ASSERT_TRUE(rig.StartChinese()));
              rig.Write(kHwrKeyTenGlyph);
              // The recognition runs once the pen stayed up; 20 ms after it:
              AdvanceMs(WM_IME_HWR_RECOG_TIME_MS + 20);
              EXPECT_EQ(eatest::EaWhole(rig.area), std::u16string(1, (char16_t)kHwrKeyTen));
              EXPECT_EQ(rig.area->GetHwrCharCount(), 0);
              int start = -1, length = -1;
              EXPECT_TRUE(rig.BlockRange(&start, &length));
              EXPECT_EQ(start, 0);
              EXPECT_EQ(length, 1);
              const HTimer hTimer = rig.area->GetHwrBlockTimer();
              EXPECT_NE(hTimer, -1);
              EXPECT_EQ(WmGetTimerByName("HwrBlockTimer"), hTimer);
              // The front end shows the look-alikes in its box.
              EXPECT_EQ(*rig.area->GetSEAMode(SEAM_bDrawSelectionBox), 1);
              EXPECT_FALSE(rig.area->GetHwrDisPredict());
              // Simplified Chinese keeps it selected 2500 ms.
              AdvanceMs(2470);
              EXPECT_TRUE(rig.area->IsBlocked());
              EXPECT_EQ(rig.Notified(EDITAREA_NOTIFY_BLOCK_SELECT_OFF), 0u);
              AdvanceMs(20);
              EXPECT_FALSE(rig.area->IsBlocked());
              EXPECT_EQ(rig.area->GetHwrBlockTimer(), -1);
              EXPECT_EQ(rig.Notified(EDITAREA_NOTIFY_BLOCK_SELECT_OFF), 1u);
              // The box turns to the phrases that follow the character.
              EXPECT_TRUE(rig.area->GetHwrDisPredict());
              EXPECT_EQ(HwrKeyPhrases(rig.area->GetImeState()), u"分月年");
              EXPECT_EQ(eatest::EaWhole(rig.area), std::u16string(1, (char16_t)kHwrKeyTen));
            }));
}

TEST(HwrKey, ALookAlikeTouchedInTheBoxReplacesTheWrittenCharacter) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        HwrKeyAreaRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        TASK_ASSERT(ASSERT_TRUE(rig.StartChinese()));
        TASK_ASSERT(ASSERT_TRUE(rig.area->InsertText(eatest::EaText(u"ab").data())));
        rig.Write(kHwrKeyTenGlyph);
        AdvanceMs(WM_IME_HWR_RECOG_TIME_MS + 20);
        TASK_ASSERT(ASSERT_EQ(rig.area->GetHwrSingleChar()[1], kHwrKeyThousand));
        EXPECT_TRUE(rig.area->IsBlocked());
        // A touch pressed and released on the second candidate cell.
        WmRect box{0, 0, 0, 0};
        TASK_ASSERT(ASSERT_TRUE(WsGetEditChnCommonSelectionBoxRect(rig.h, &box)));
        const WmRect editAbs = rig.area->GetAbsRect();
        const int y =
            box.y - editAbs.y +
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y) + 2;
        const int x =
            box.x +
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X) +
            HWR_CAND_CELL_WIDTH / 2 + HWR_CAND_CELL_WIDTH +
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
        for (UINT16 type : {EV_TOUCH_PRESSED, EV_TOUCH_RELEASED}) {
          WmEvent ev = VeTouch(rig.h, type, x, y);
          EXPECT_TRUE(_WsVENavigateSelectionBox(WindowSetState(), &ev, rig.h));
        }
        // The look-alike took the written character's place; nothing stays
        // selected and the block timer is gone.
        std::u16string want = u"ab";
        want += (char16_t)kHwrKeyThousand;
        EXPECT_EQ(eatest::EaWhole(rig.area), want);
        EXPECT_EQ(rig.area->GetCursorPos(), 3);
        EXPECT_FALSE(rig.area->IsBlocked());
        EXPECT_EQ(rig.area->GetHwrBlockTimer(), -1);
        // The front end ended its choice; the phrases offered next follow
        // the look-alike.
        EXPECT_EQ(*rig.area->GetSEAMode(SEAM_bCHNCharSelectMode), 0);
        EXPECT_EQ(HwrKeyPhrases(rig.area->GetImeState()), u"万米");
        AdvanceMs(3000);
        EXPECT_EQ(eatest::EaWhole(rig.area), want);
      }));
}

// A main window with a focused edit area (no keypad) in a handwriting
// input type, drawn once (which starts its editing).
struct HwrKeyPlainArea {
  HwrKeySpy spy;
  HWIN main = -1;
  CWsEditArea* area = nullptr;
  explicit HwrKeyPlainArea(BOOL bDraw = TRUE, int height = 120, int width = 240) {
    main = wswidgettest::WidgetNewMain();
    if (main == -1) return;
    WsListenerVector app;
    app.push_back(&spy);
    area = CWsEditArea::Create(main, 0, 0, 40, width, height, &app);
    if (area == nullptr) return;
    Mgr()->_SetFocusWindow(area->GetHandle(), __FILE__, __LINE__);
    if (bDraw) Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    area->SetInputTypeByCompute(EDIT_INPUTTYPE_HWR_CONTINUOUS);
  }
  ~HwrKeyPlainArea() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  HwrKeyPlainArea(const HwrKeyPlainArea&) = delete;
  HwrKeyPlainArea& operator=(const HwrKeyPlainArea&) = delete;
  BOOL Deliver(UINT16 key, UINT16 type = EV_KEY_RELEASED) {
    return HwrKeyDeliver(area, area, type, key, FALSE);
  }
  // The height of the text rectangle and of the text object's.
  std::pair<int, int> TextHeights() const {
    WmRect t = {};
    WmTextGetRect(area->GetHText(), &t);
    return {area->GetTextRectHeight(), t.h};
  }
};

// Words for the engine's candidates or predictions.
struct HwrKeyWords {
  std::vector<std::vector<MCHAR>> text;
  std::vector<const WCHAR*> ptrs;
  explicit HwrKeyWords(std::initializer_list<const char16_t*> words) {
    for (const char16_t* w : words) text.push_back(eatest::EaText(w));
    for (const std::vector<MCHAR>& t : text) ptrs.push_back(t.data());
  }
};

// The keys of each input mode and recognition mode as the recogniser
// delivers them to a handwriting edit area: what is entered and whether
// it stays selected (for how long).
TEST(HwrKey, EachModeEntersAndSelectsWhatItShould) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        struct Case {
          const char* name;
          WsEditInputMode mode;
          WsKeypadHwrRecogMode recog;
          UINT16 key;
          std::u16string text;  // after the key, from empty
          UINT32 blockMs;       // 0: not selected
        } cases[] = {
            {"latin letters are not selected", EDIT_INPUTMODE_ALPHA, KEYPAD_HWR_RECOG_SENTENCE, 'a',
             u"a", 0},
            {"vietnamese letters are", EDIT_INPUTMODE_ALPHA, KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE,
             'a', u"a", 2000},
            {"simplified chinese longer", EDIT_INPUTMODE_CHINESE_S_Stroke,
             KEYPAD_HWR_RECOG_SIMP_CHN, kHwrKeyTen, std::u16string(1, kHwrKeyTen), 2500},
            {"a thai space is not", EDIT_INPUTMODE_ALPHA, KEYPAD_HWR_RECOG_THAI, ' ', u" ", 0},
            {"a carriage return is a stored line feed", EDIT_INPUTMODE_ALPHA, KEYPAD_HWR_RECOG_THAI,
             13, u"\u20AF", 0},
            {"numbers: a digit", EDIT_INPUTMODE_NUMERIC, KEYPAD_HWR_RECOG_NUMBER, '7', u"7", 0},
            {"numbers: no letter", EDIT_INPUTMODE_NUMERIC, KEYPAD_HWR_RECOG_NUMBER, 'a', u"", 0},
            {"symbols are selected", EDIT_INPUTMODE_SYMBOL, KEYPAD_HWR_RECOG_ONLY_SYMBOL, '?', u"?",
             2000},
            {"predictive: a letter is not entered", EDIT_INPUTMODE_T9, KEYPAD_HWR_RECOG_SENTENCE,
             'a', u"", 0},
            {"predictive: a space is", EDIT_INPUTMODE_T9, KEYPAD_HWR_RECOG_SENTENCE, ' ', u" ", 0},
            {"the box's OK is no character", EDIT_INPUTMODE_ALPHA,
             KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE, VK_HP_OK, u"", 0},
            {"nor the composition end", EDIT_INPUTMODE_CHINESE_S_Stroke, KEYPAD_HWR_RECOG_SIMP_CHN,
             VK_HP_COMPOSITION_END, u"", 0},
        };
        for (const Case& k : cases) {
          SCOPED_TRACE(k.name);
          HwrKeyPlainArea r;
          TASK_ASSERT(ASSERT_NE(r.area, nullptr));
          r.area->ChangeInputModeAndIndicator(k.mode);
          TASK_ASSERT(ASSERT_EQ(r.area->GetInputMode(), k.mode));
          r.area->SetHwrRecogMode(k.recog);
          EXPECT_TRUE(r.Deliver(k.key));
          EXPECT_EQ(eatest::EaWhole(r.area), k.text);
          EXPECT_EQ(r.area->GetCursorPos(), (int)k.text.size());
          EXPECT_EQ(r.area->IsBlocked(), k.blockMs != 0);
          if (k.blockMs != 0) {
            int start = -1, length = -1;
            EXPECT_TRUE(r.area->GetBlockRange(&start, &length));
            EXPECT_EQ(start, 0);
            EXPECT_EQ(length, 1);
            AdvanceMs(k.blockMs - 10);
            EXPECT_TRUE(r.area->IsBlocked());
            AdvanceMs(20);
            EXPECT_FALSE(r.area->IsBlocked());
            EXPECT_EQ(r.area->GetHwrBlockTimer(), -1);
          } else {
            EXPECT_EQ(r.area->GetHwrBlockTimer(), -1);
          }
          EXPECT_EQ(eatest::EaWhole(r.area), k.text);
        }
      }));
}

TEST(HwrKey, TheClearKeyDuringTheSelectionDeletesTheWrittenCharacter) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HwrKeyPlainArea r;
              TASK_ASSERT(ASSERT_NE(r.area, nullptr));
              r.area->SetHwrRecogMode(KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE);
              r.Deliver('x');
              r.Deliver('y');
              TASK_ASSERT(ASSERT_TRUE(r.area->IsBlocked()));
              // The clear key edits as usual: it takes the selection away.
              EXPECT_TRUE(r.Deliver(VK_HP_CLEAR));
              EXPECT_EQ(eatest::EaWhole(r.area), u"x");
              EXPECT_FALSE(r.area->IsBlocked());
              // The block timer ending later changes nothing.
              AdvanceMs(2100);
              EXPECT_EQ(eatest::EaWhole(r.area), u"x");
              EXPECT_EQ(r.area->GetHwrBlockTimer(), -1);
              r.Deliver(VK_HP_CLEAR);
              EXPECT_EQ(eatest::EaWhole(r.area), u"");
              // A held letter is entered once: its release is not another.
              r.Deliver('z', EV_KEY_LONGPRESSED);
              r.Deliver('z', EV_KEY_RELEASED);
              EXPECT_EQ(eatest::EaWhole(r.area), u"z");
              // A press alone enters nothing.
              r.Deliver('w', EV_KEY_PRESSED);
              EXPECT_EQ(eatest::EaWhole(r.area), u"z");
            }));
}

// A recognition of three characters into an edit area with room for two:
// drawn once, after its last character, although that one was refused.
TEST(HwrKey, ARecognitionIsDrawnOnceAlsoWhenItsLastCharacterFindsTheAreaFull) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HwrKeyAreaRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.area->SetLimitLengthAndInitText(2);
              TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR_CONTINUOUS, -1)));
              rig.Write({kHwrStrokeC}, 0);
              rig.Write({kHwrStrokeV}, 1);
              rig.Write({kHwrStrokeC}, 2);
              rig.spy.draws = 0;
              AdvanceMs(WM_IME_HWR_RECOG_TIME_MS + 20);
              EXPECT_EQ(eatest::EaWhole(rig.area), u"CV");
              EXPECT_EQ(rig.area->GetHwrCharCount(), 0);
              EXPECT_EQ(rig.spy.draws, 1);
            }));
}

// A chosen candidate of two characters (a continuous recognition's row)
// replaces the selected character whole and is drawn.
TEST(HwrKey, ACandidateOfSeveralCharactersIsEnteredAndDrawnWhole) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HwrKeyPlainArea r;
              TASK_ASSERT(ASSERT_NE(r.area, nullptr));
              r.area->SetHwrRecogMode(KEYPAD_HWR_RECOG_SIMP_CHN);
              r.Deliver('a');
              r.Deliver('x');
              TASK_ASSERT(ASSERT_TRUE(r.area->IsBlocked()));
              MCHAR* chosen = r.area->GetHwrSelectedCandiChar();
              chosen[0] = kHwrKeyTen;
              chosen[1] = kHwrKeyThousand;
              chosen[2] = 0;
              int on = 1;
              r.area->SetSEAMode(SEAM_bCHNCharSelectMode, &on);
              r.spy.draws = 0;
              EXPECT_TRUE(r.Deliver(VK_HP_OK));
              std::u16string want = u"a";
              want += (char16_t)kHwrKeyTen;
              want += (char16_t)kHwrKeyThousand;
              EXPECT_EQ(eatest::EaWhole(r.area), want);
              EXPECT_EQ(r.area->GetCursorPos(), 3);
              EXPECT_FALSE(r.area->IsBlocked());
              EXPECT_EQ(r.area->GetHwrBlockTimer(), -1);
              // Nothing is left pending (the non-GSM warning waits for that).
              EXPECT_EQ(r.area->GetHwrCharCount(), 0);
              EXPECT_GE(r.spy.draws, 1);
              // The phrases offered next follow its last character.
              EXPECT_EQ(HwrKeyPhrases(r.area->GetImeState()), u"万米");
            }));
}

// Predictive text: a space with predicted words opens the word-completion
// strip over the area and the text makes room for it (never below a line);
// the next key closes it and the text has its whole rectangle back.
TEST(HwrKey, ASpaceWithPredictionsOpensTheStripAndTheTextMakesRoom) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              struct Case {
                const char* name;
                int height;  // of the area; the text's is 6 less
                int roomH;   // the text's with the strip
              } cases[] = {
                  {"the strip less the top margin", 120, 114 - 46 + 3},
                  {"too low to give room", 40, 34},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                HwrKeyPlainArea r(TRUE, c.height);
                TASK_ASSERT(ASSERT_NE(r.area, nullptr));
                r.area->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
                r.area->SetHwrRecogMode(KEYPAD_HWR_RECOG_SENTENCE);
                const int h0 = c.height - 6;
                TASK_ASSERT(ASSERT_EQ(r.TextHeights(), std::make_pair(h0, h0)));
                HwrKeyWords next({u"is", u"was"});
                WmImeTestSetPredictions(r.area->GetImeState(), next.ptrs.data(), 2);
                EXPECT_TRUE(r.Deliver(' '));
                CWsEditWordCompletionWindow* strip = CWsEditWordCompletionWindow::GetInstance();
                TASK_ASSERT(ASSERT_NE(strip, nullptr));
                EXPECT_EQ(strip->GetParentEditHandle(), r.area->GetHandle());
                EXPECT_EQ(strip->GetKeyCode(), ' ');
                EXPECT_EQ(strip->GetTotalWords(), 2);
                EXPECT_EQ(r.TextHeights(), std::make_pair(c.roomH, c.roomH));
                // A digit: entered, the strip closes, the text gets its room back.
                EXPECT_TRUE(r.Deliver('5'));
                EXPECT_EQ(eatest::EaWhole(r.area), u" 5");
                EXPECT_EQ(CWsEditWordCompletionWindow::GetInstance(), nullptr);
                EXPECT_EQ(r.TextHeights(), std::make_pair(h0, h0));
              }
            }));
}

// A predictive edit area holding "12", composed as a word with the given
// completions.
struct HwrKeyWordArea : HwrKeyPlainArea {
  HwrKeyWords words{u"123", u"124", u"1256"};
  explicit HwrKeyWordArea(int width = 240) : HwrKeyPlainArea(TRUE, 120, width) {
    if (area == nullptr) return;
    area->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
    area->SetHwrRecogMode(KEYPAD_HWR_RECOG_SENTENCE);
    Deliver('1');
    Deliver('2');
    WmImeTestSetComposition(area->GetImeState(), 2);
    WmImeTestSetCandidates(area->GetImeState(), words.ptrs.data(), 3, 0);
  }
};

// A word being composed: the strip opens with its completions, stays (and
// is refilled) while there are some without taking more room, and a word
// without completions opens none and leaves the text its whole rectangle.
TEST(HwrKey, TheStripFollowsTheEnginesCompletions) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              int endX = 0;   // the cursor after "12"
              int sides = 0;  // the window's width beside the text rectangle
              {
                HwrKeyWordArea r;
                TASK_ASSERT(ASSERT_NE(r.area, nullptr));
                void* ime = r.area->GetImeState();
                TASK_ASSERT(ASSERT_EQ(eatest::EaWhole(r.area), u"12"));
                WmRect c = {};
                TASK_ASSERT(ASSERT_TRUE(WmTextGetCurRect(r.area->GetHText(), &c)));
                endX = c.x;
                sides = r.area->GetWindowRect().w - r.area->GetDisplayTextRect().w;
                const std::pair<int, int> whole = {114, 114};
                TASK_ASSERT(ASSERT_EQ(r.TextHeights(), whole));
                // A letter in predictive mode enters nothing but follows the word.
                EXPECT_TRUE(r.Deliver('a'));
                CWsEditWordCompletionWindow* strip = CWsEditWordCompletionWindow::GetInstance();
                TASK_ASSERT(ASSERT_NE(strip, nullptr));
                EXPECT_EQ(strip->GetKeyCode(), 'a');
                EXPECT_EQ(strip->GetTotalWords(), 3);
                const std::pair<int, int> room = {114 - 46 + 3, 114 - 46 + 3};
                EXPECT_EQ(r.TextHeights(), room);
                EXPECT_TRUE(r.Deliver('b'));
                EXPECT_EQ(CWsEditWordCompletionWindow::GetInstance(), strip);
                EXPECT_EQ(strip->GetKeyCode(), 'b');
                EXPECT_EQ(r.TextHeights(), room);
                strip->Destroy();
                // No completions of the word: no strip, no room taken.
                WmImeTestSetCandidates(ime, nullptr, 0, 0);
                EXPECT_TRUE(r.Deliver('c'));
                EXPECT_EQ(CWsEditWordCompletionWindow::GetInstance(), nullptr);
                EXPECT_EQ(r.TextHeights(), whole);
                EXPECT_EQ(eatest::EaWhole(r.area), u"12");
              }
              // An area just wide enough for "12": the cursor ends the line and
              // the next one would lie under the strip, which takes a strip's
              // height more.
              HwrKeyWordArea n(endX + 2 + sides);
              TASK_ASSERT(ASSERT_NE(n.area, nullptr));
              WmRect c = {};
              WmTextGetCurRect(n.area->GetHText(), &c);
              TASK_ASSERT(ASSERT_EQ(c.y, 0));
              TASK_ASSERT(ASSERT_EQ(n.area->GetDisplayTextRect().w - c.x, 2));
              EXPECT_TRUE(n.Deliver('a'));
              TASK_ASSERT(ASSERT_NE(CWsEditWordCompletionWindow::GetInstance(), nullptr));
              EXPECT_EQ(n.TextHeights(), std::make_pair(114 - 46 + 3 - 46, 114 - 46 + 3 - 46));
              CWsEditWordCompletionWindow::GetInstance()->Destroy();
            }));
}

// An edit area closed while its written character is selected: the block
// timer still ends, touches nothing and is deleted.
TEST(HwrKey, AnAreaClosedDuringTheSelectionLeavesNoTimer) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HTimer hTimer = -1;
              {
                HwrKeyPlainArea r;
                TASK_ASSERT(ASSERT_NE(r.area, nullptr));
                r.area->SetHwrRecogMode(KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE);
                r.Deliver('x');
                hTimer = r.area->GetHwrBlockTimer();
                TASK_ASSERT(ASSERT_NE(hTimer, -1));
                EXPECT_TRUE(WmIsTimerActive(hTimer));
              }
              EXPECT_TRUE(WmVerifyTimer(hTimer));
              AdvanceMs(2100);
              EXPECT_FALSE(WmVerifyTimer(hTimer));
              EXPECT_TRUE(ReportsWith(ASSERTION_REQUIRE, "").empty());
            }));
}

TEST(HwrKey, KeysBeforeInitialisationAndKeysTheKeypadDidNotSendAreRefused) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        {
          HwrKeyPlainArea r(FALSE);  // never drawn: editing not started
          TASK_ASSERT(ASSERT_NE(r.area, nullptr));
          // The area's key handling stops it before its handwriting step.
          EXPECT_TRUE(r.Deliver('a'));
          EXPECT_EQ(WsLines("CWsEditArea::keyPressed: edit info initialization failed!!").size(),
                    1u);
        }
        HwrKeyAreaRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        TASK_ASSERT(ASSERT_TRUE(rig.StartChinese()));
        // Not from the keypad: refused, but taken.
        EXPECT_TRUE(HwrKeyDeliver(rig.area, rig.area, EV_KEY_RELEASED, kHwrKeyTen, FALSE));
        EXPECT_EQ(eatest::EaWhole(rig.area), u"");
        EXPECT_EQ(WsLines("CWsEditArea::keyPressed: Virtualkeypad is valid, block the key event "
                          "on Edit.")
                      .size(),
                  1u);
        // The same key from the keypad is entered.
        EXPECT_TRUE(HwrKeyDeliver(rig.area, rig.area, EV_KEY_RELEASED, kHwrKeyTen, TRUE));
        EXPECT_EQ(eatest::EaWhole(rig.area), std::u16string(1, (char16_t)kHwrKeyTen));
        // An edit field on the keypad refuses the same way.
        HwrPadRig f;
        TASK_ASSERT(ASSERT_NE(f.pad, nullptr));
        f.pad->SetInputTypeByCompute(EDIT_INPUTTYPE_HWR_CONTINUOUS);
        f.pad->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_HWR_CONTINUOUS, EDIT_INPUTMODE_ALPHA,
                                           0xFFFF);
        TASK_ASSERT(ASSERT_EQ(f.field->GetInputType(), EDIT_INPUTTYPE_HWR_CONTINUOUS));
        EXPECT_TRUE(HwrKeyDeliver(f.field, f.field, EV_KEY_RELEASED, 'q', FALSE));
        EXPECT_EQ(f.Text(), "");
        EXPECT_EQ(WsLines("CWsEditField::hwrKeyProc : Virtual keypad is valid, but Edit key event "
                          "is blocked!")
                      .size(),
                  1u);
        EXPECT_TRUE(HwrKeyDeliver(f.field, f.field, EV_KEY_RELEASED, 'q', TRUE));
        EXPECT_EQ(f.Text(), "q");
      }));
}

// What the handwriting step of a field enters in each mode.
TEST(HwrKey, TheFieldEntersWhatItsModeTakes) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        struct Case {
          const char* name;
          WsEditInputMode mode;
          WsKeypadHwrRecogMode recog;
          UINT16 key;
          const char* text;
        } cases[] = {
            {"alphabet: a letter", EDIT_INPUTMODE_ALPHA, KEYPAD_HWR_RECOG_SENTENCE, 'k', "k"},
            {"predictive: no letter", EDIT_INPUTMODE_T9, KEYPAD_HWR_RECOG_SENTENCE, 'k', ""},
            {"predictive: a digit", EDIT_INPUTMODE_T9, KEYPAD_HWR_RECOG_SENTENCE, '4', "4"},
            {"predictive: a space", EDIT_INPUTMODE_T9, KEYPAD_HWR_RECOG_SENTENCE, ' ', " "},
            {"predictive with symbol recognition", EDIT_INPUTMODE_T9, KEYPAD_HWR_RECOG_NUM_SYM, '?',
             "?"},
            {"numbers: what is written", EDIT_INPUTMODE_NUMERIC, KEYPAD_HWR_RECOG_NUMBER, '+', "+"},
        };
        for (const Case& k : cases) {
          SCOPED_TRACE(k.name);
          HwrPadRig f;
          TASK_ASSERT(ASSERT_NE(f.pad, nullptr));
          f.pad->SetInputTypeByCompute(EDIT_INPUTTYPE_HWR_CONTINUOUS);
          f.pad->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_HWR_CONTINUOUS, k.mode, 0xFFFF);
          f.field->ChangeInputModeAndIndicator(k.mode);
          TASK_ASSERT(ASSERT_EQ(f.field->GetInputMode(), k.mode));
          f.field->SetHwrRecogMode(k.recog);
          HwrKeyDeliver(f.field, f.field, EV_KEY_RELEASED, k.key, TRUE);
          EXPECT_EQ(f.Text(), k.text);
        }
      }));
}

TEST(HwrKey, TheFieldDrawsARecognitionOnceAndWarnsOfNonGsmCharacters) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HwrKeySpy spy;
              HwrPadRig f;
              TASK_ASSERT(ASSERT_NE(f.pad, nullptr));
              f.field->AddWindowListener(&spy);
              f.field->SetCharacterModeByCompute(EDIT_CHARACTER_GSM);
              f.pad->SetInputTypeByCompute(EDIT_INPUTTYPE_HWR_CONTINUOUS);
              f.pad->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_HWR_CONTINUOUS,
                                                 EDIT_INPUTMODE_ALPHA, 0xFFFF);
              TASK_ASSERT(ASSERT_TRUE(f.field->HwrInit()));
              f.Draw();
              f.field->HwrDraw();
              const HWIN ink = f.pad->GetMainSimpleWindow();
              const WmRect& c = f.field->GetHwrCanvasRect();
              auto write = [&](int n, const std::vector<HwrStroke>& glyph) {
                for (const HwrStroke& s : glyph) {
                  const std::vector<HwrPt> pts = HwrTrace(s, c.x + 8 + n * 60, c.y + 20, 48);
                  f.field->HwrTouchPressed(
                      WindowSetState(), VeTouch(ink, EV_TOUCH_PRESSED, pts[0].x, pts[0].y), TRUE);
                  for (size_t i = 1; i < pts.size(); i++)
                    f.field->HwrTouchMoved(WindowSetState(),
                                           VeTouch(ink, EV_TOUCH_MOVE, pts[i].x, pts[i].y));
                  f.field->HwrTouchReleased(
                      WindowSetState(), VeTouch(ink, EV_TOUCH_RELEASED, pts.back().x, pts.back().y),
                      -1);
                }
              };
              write(0, {kHwrStrokeC});
              write(1, {kHwrStrokeV});
              spy.draws = 0;
              f.Wait();
              EXPECT_EQ(f.Text(), "cv");
              EXPECT_EQ(spy.draws, 1);
              // Two characters, the count lowered for the first: only the
              // last one is left.
              EXPECT_EQ(f.field->GetHwrCharCount(), 1);
              EXPECT_EQ(CWsEditNonGSMCharErrPopup::GetInstance(), nullptr);
              // Chinese writing in a GSM field: entered, then the warning.
              f.field->SetHwrRecogLanguage(LOC_LANG_CHINESE_S);
              write(0, kHwrKeyTenGlyph);
              f.Wait();
              EXPECT_EQ(f.field->GetText()[2], kHwrKeyTen);
              CWsEditNonGSMCharErrPopup* pWarning = CWsEditNonGSMCharErrPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(pWarning, nullptr));
              EXPECT_TRUE(Mgr()->IsWindowValid(pWarning->GetPopupWindow()));
              // A touch closes it and switches the warning off for the field.
              pWarning->TouchPressedForLabel(WindowSetState(),
                                             VeTouch(pWarning->GetLabel(), EV_TOUCH_PRESSED, 5, 5));
              EXPECT_EQ(CWsEditNonGSMCharErrPopup::GetInstance(), nullptr);
              EXPECT_FALSE(f.field->IsEnabledNonGSMErrorPopup());
              f.field->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
            }));
}

TEST(HwrKey, TheAreaWarnsOfConvertedCharactersOnceTheRecognitionIsIn) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HwrKeyAreaRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR_CONTINUOUS, -1)));
              // Armed, but no character was turned into its GSM form: no warning.
              rig.area->EnableNonGSMErrorPopup(TRUE);
              rig.Write({kHwrStrokeC});
              AdvanceMs(WM_IME_HWR_RECOG_TIME_MS + 20);
              EXPECT_EQ(eatest::EaWhole(rig.area), u"C");
              EXPECT_EQ(CWsEditNonGSMCharErrPopup::GetInstance(), nullptr);
              // A converted character met earlier: the warning opens once the
              // whole recognition is in.
              rig.area->SetNonGSMCharsCount(1);
              rig.Write({kHwrStrokeV}, 1);
              rig.Write({kHwrStrokeC}, 2);
              AdvanceMs(WM_IME_HWR_RECOG_TIME_MS + 20);
              EXPECT_EQ(eatest::EaWhole(rig.area), u"CVC");
              EXPECT_EQ(rig.area->GetHwrCharCount(), 0);
              CWsEditNonGSMCharErrPopup* pWarning = CWsEditNonGSMCharErrPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(pWarning, nullptr));
              pWarning->TouchPressedForPopup(
                  WindowSetState(), VeTouch(pWarning->GetPopupWindow(), EV_TOUCH_PRESSED, 5, 5));
              EXPECT_EQ(CWsEditNonGSMCharErrPopup::GetInstance(), nullptr);
              EXPECT_FALSE(rig.area->IsEnabledNonGSMErrorPopup());
            }));
}

}  // namespace

// A press on the text while the Chinese front end's box shows look-alikes
// only closes the box: the written character stays, nothing else moves.
TEST(HwrKey, APressOnTheTextClosesTheChineseBox) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HwrKeyAreaRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              TASK_ASSERT(ASSERT_TRUE(rig.StartChinese()));
              rig.Write(kHwrKeyTenGlyph);
              AdvanceMs(WM_IME_HWR_RECOG_TIME_MS + 20);
              TASK_ASSERT(ASSERT_TRUE(WsIsDrawCHNInputBox(rig.h)));
              const HWIN label = *reinterpret_cast<HWIN*>(rig.area->GetSEAMode(SEAM_hWinChnLabel));
              EXPECT_TRUE(Mgr()->IsWindowValid(label));
              rig.area->TouchPressed(WindowSetState(), VeTouch(rig.h, EV_TOUCH_PRESSED, 20, 10));
              EXPECT_FALSE(WsIsDrawCHNInputBox(rig.h));
              EXPECT_EQ(*rig.area->GetSEAMode(SEAM_bDrawSelectionBox), 0);
              EXPECT_EQ(*rig.area->GetSEAMode(SEAM_bCHNCharSelectMode), 0);
              EXPECT_EQ(*rig.area->GetSEAMode(SEAM_bDrawSpellIndex), 0);
              EXPECT_FALSE(Mgr()->IsWindowValid(label));
              EXPECT_EQ(eatest::EaWhole(rig.area), std::u16string(1, (char16_t)kHwrKeyTen));
            }));
}

// The strip over a handwriting area closes by a press on the text or by
// its own timer: either way the area is drawn again and its text has the
// whole rectangle back. A strip that takes the place of another (the
// words predicted after a space) keeps the room.
TEST(HwrKey, TheTextGetsItsRoomBackHoweverTheStripCloses) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              struct Case {
                const char* name;
                std::function<void(HwrKeyWordArea&)> close;
              } cases[] = {
                  {"a press on the text",
                   [](HwrKeyWordArea& r) {
                     r.area->TouchPressed(WindowSetState(),
                                          VeTouch(r.area->GetHandle(), EV_TOUCH_PRESSED, 20, 10));
                   }},
                  {"the strip's timer", [](HwrKeyWordArea&) { AdvanceMs(10100); }},
              };
              const std::pair<int, int> whole = {114, 114}, room = {114 - 46 + 3, 114 - 46 + 3};
              for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                HwrKeyWordArea r;
                TASK_ASSERT(ASSERT_NE(r.area, nullptr));
                EXPECT_TRUE(r.Deliver('a'));
                CWsEditWordCompletionWindow* strip = CWsEditWordCompletionWindow::GetInstance();
                TASK_ASSERT(ASSERT_NE(strip, nullptr));
                const HWIN label = strip->GetLabel();
                EXPECT_EQ(r.TextHeights(), room);
                AdvanceMs(10);
                const int draws = r.spy.draws;
                c.close(r);
                EXPECT_EQ(CWsEditWordCompletionWindow::GetInstance(), nullptr);
                EXPECT_FALSE(Mgr()->IsWindowValid(label));
                EXPECT_EQ(r.TextHeights(), whole);
                EXPECT_GT(r.spy.draws, draws);
                EXPECT_EQ(eatest::EaWhole(r.area), u"12");
              }
              // The completions' strip replaced by the predictions' strip.
              HwrKeyWordArea r;
              TASK_ASSERT(ASSERT_NE(r.area, nullptr));
              EXPECT_TRUE(r.Deliver('a'));
              CWsEditWordCompletionWindow* first = CWsEditWordCompletionWindow::GetInstance();
              TASK_ASSERT(ASSERT_NE(first, nullptr));
              HwrKeyWords next({u"is", u"was"});
              WmImeTestSetCandidates(r.area->GetImeState(), nullptr, 0, 0);
              WmImeTestSetPredictions(r.area->GetImeState(), next.ptrs.data(), 2);
              CWsEditWordCompletionWindow* second =
                  CWsEditWordCompletionWindow::Create(r.area, r.area->GetImeState(), VK_HP_SPACE);
              TASK_ASSERT(ASSERT_NE(second, nullptr));
              EXPECT_EQ(CWsEditWordCompletionWindow::GetInstance(), second);
              EXPECT_EQ(r.TextHeights(), room);
              second->Destroy();
              EXPECT_EQ(r.TextHeights(), whole);
            }));
}

// Drawn again for a closed strip, an area whose text the strip left too
// small for the keypad's input type (less than 69 high on the phone keypad,
// less than 157 wide on the QWERTY one) gets its layout back; any other
// keeps its rectangle.
TEST(HwrKey, AnAreaDrawnForAClosedStripGetsItsLayoutBackWhenTooSmall) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              struct Case {
                WsEditInputType type;
                int width, height;
                bool back;
              } cases[] = {
                  {EDIT_INPUTTYPE_NORMAL, 240, 110, true},   // 104 - 43 = 61 high
                  {EDIT_INPUTTYPE_NORMAL, 240, 130, false},  // 124 - 43 = 81 high
                  {EDIT_INPUTTYPE_QWERTY, 160, 130, true},   // 146 wide
                  {EDIT_INPUTTYPE_QWERTY, 175, 130, false},  // 161 wide
                  {EDIT_INPUTTYPE_HWR_CONTINUOUS, 240, 110, false},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message()
                             << (int)c.type << " " << c.width << "x" << c.height);
                HwrKeyPlainArea r(TRUE, c.height, c.width);
                TASK_ASSERT(ASSERT_NE(r.area, nullptr));
                r.area->SetInputTypeByCompute(c.type);
                const int h0 = c.height - 6;
                TASK_ASSERT(ASSERT_TRUE(r.area->ResizeTextRectForWordCompletion()));
                const int shrunk = h0 - 46 + 3;
                TASK_ASSERT(ASSERT_EQ(r.TextHeights(), std::make_pair(shrunk, shrunk)));
                const int draws = r.spy.draws;
                EXPECT_TRUE(r.area->DrawForCompletionWin(TRUE));
                EXPECT_GT(r.spy.draws, draws);
                const int want = c.back ? h0 : shrunk;
                EXPECT_EQ(r.TextHeights(), std::make_pair(want, want));
              }
            }));
}
