// Tests of the abstract editor's handwriting support on an on-screen
// keypad: the recogniser chosen for the keypad's input type, mode and
// language, the ink of written strokes (a tap made a stroke), the engine
// mode a release picks, the recognition once the pen has stayed up (the
// characters entered as keys of the edit field, the candidates kept for
// the candidate box), the Chinese corrections, a full field, characters
// outside the GSM alphabet, the failures without a keypad, and a golden
// of ink on the writing area (golden/hwr_*.png).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsVirtualEdit.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "WsHwrTestSupport.h"
#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using namespace vetest;
using namespace hwrtest;

using HwrGlyph = std::vector<HwrStroke>;

// Shapes as a hand writes them, in a 100 x 100 box.
const HwrGlyph kHwrC = {kHwrStrokeC};
const HwrGlyph kHwrV = {kHwrStrokeV};
const HwrGlyph kHwrZ = {{{6, 2}, {94, 1}, {4, 98}, {96, 99}}};
const HwrGlyph kHwrZero = {{{50, 1},
                            {21, 10},
                            {4, 34},
                            {3, 66},
                            {21, 91},
                            {50, 99},
                            {79, 90},
                            {96, 64},
                            {97, 36},
                            {79, 11},
                            {50, 2}}};
const HwrGlyph kHwrSeven = {kHwrStrokeSeven};
const HwrGlyph kHwrTen = {{{0, 46}, {100, 44}}, {{51, 0}, {49, 100}}};   // 十
const HwrGlyph kHwrPerson = {{{50, 1}, {1, 99}}, {{46, 40}, {99, 99}}};  // 人

// The handwriting rig with the editor's handwriting started on the keypad
// and strokes handed to the editor's own touch handlers.
struct HwrRig : HwrPadRig {
  // Puts the keypad in a handwriting layout and starts the editor's
  // handwriting on it.
  BOOL Start(WsEditInputType type, WsEditInputMode mode) {
    pad->SetInputModeAndAlphabetMode(type, mode, 0xFFFF);
    if (pad->GetInputType() != type) return FALSE;
    if (!field->HwrInit()) return FALSE;
    Draw();
    field->HwrDraw();
    return TRUE;
  }
  HWIN Ink() const { return pad->GetMainSimpleWindow(); }
  // Writes a glyph into a size x size box at (x, y) of the ink window: a
  // press, moves about every 4 pixels, a release per stroke.
  void Write(const HwrGlyph& glyph, int x, int y, int size, int releaseMode = -1) {
    for (const HwrStroke& s : glyph) {
      const std::vector<HwrPt> pts = HwrTrace(s, x, y, size);
      field->HwrTouchPressed(WindowSetState(), VeTouch(Ink(), EV_TOUCH_PRESSED, pts[0].x, pts[0].y),
                             TRUE);
      for (size_t i = 1; i < pts.size(); i++)
        field->HwrTouchMoved(WindowSetState(), VeTouch(Ink(), EV_TOUCH_MOVE, pts[i].x, pts[i].y));
      field->HwrTouchReleased(WindowSetState(),
                              VeTouch(Ink(), EV_TOUCH_RELEASED, pts.back().x, pts.back().y),
                              releaseMode);
    }
  }
  // The n-th writing box of the canvas (60 pixels apart).
  void WriteAt(int n, const HwrGlyph& glyph, int releaseMode = -1) {
    const WmRect& c = field->GetHwrCanvasRect();
    Write(glyph, c.x + 8 + n * 60, c.y + 20, 48, releaseMode);
  }
};

size_t HwrNotifies(const NotifySpy& spy, UINT16 code) {
  size_t n = 0;
  for (const NotifyRecord& r : spy.records)
    if (r.code == code) n++;
  return n;
}

TEST(HwrEdit, ContinuousWritingEntersEveryCharacterOncePenStaysUp) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        HwrRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR_CONTINUOUS, EDIT_INPUTMODE_ALPHA)));
        EXPECT_EQ(rig.field->GetHwrRecogMode(), KEYPAD_HWR_RECOG_SENTENCE);
        NotifySpy padSpy;
        rig.pad->AddWindowListener(&padSpy);
        rig.WriteAt(0, kHwrC);
        rig.WriteAt(1, kHwrV);
        // Not yet: the pen has not stayed up long enough.
        AdvanceMs(WM_IME_HWR_RECOG_TIME_MS / 2);
        EXPECT_EQ(rig.Text(), "");
        rig.WriteAt(2, kHwrZ);  // writing again restarts the wait
        AdvanceMs(WM_IME_HWR_RECOG_TIME_MS / 2 + 20);
        EXPECT_EQ(rig.Text(), "");
        AdvanceMs(WM_IME_HWR_RECOG_TIME_MS / 2);
        EXPECT_EQ(rig.Text(), "cvz");
        EXPECT_EQ(rig.field->GetHwrCharCount(), 3);
        EXPECT_EQ(rig.field->GetnHwrContCharResults(), 3);
        const WsHwrContResult* cont = rig.field->GetHwrContChar();
        EXPECT_EQ(cont[0].cand[0], 'c');
        EXPECT_EQ(cont[1].cand[0], 'v');
        EXPECT_EQ(cont[2].cand[0], 'z');
        EXPECT_EQ(HwrNotifies(padSpy, VEDIT_NOTIFY_HWR_CHAR_RECOGNIZED), 1u);
        // The ink was used up: nothing more is entered later.
        rig.Wait();
        EXPECT_EQ(rig.Text(), "cvz");
        rig.pad->RemoveListener(&padSpy, LISTENER_TYPE_WINDOW);
      }));
}

TEST(HwrEdit, SingleCharacterEntersTheBestAndKeepsEveryCandidate) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HwrRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR, EDIT_INPUTMODE_ALPHA)));
              EXPECT_EQ(rig.field->GetHwrRecogMode(), KEYPAD_HWR_RECOG_CHAR);
              EXPECT_EQ(WmImeHwrGetRecognizationMode(rig.field->GetImeState()), 0x2000);
              rig.WriteAt(0, kHwrZero);
              rig.Wait();
              // The letter first, the digit of the same shape after it.
              EXPECT_EQ(rig.Text(), "o");
              EXPECT_EQ(rig.field->GetnHwrContCharResults(), 1);
              const int n = rig.field->GetnHwrCandResults();
              EXPECT_GE(n, 2);
              EXPECT_LE(n, 11);
              const MCHAR* cand = rig.field->GetHwrSingleChar();
              EXPECT_EQ(cand[0], 'o');
              EXPECT_EQ(cand[1], '0');
              // A second character goes after the first.
              rig.WriteAt(1, kHwrSeven);
              rig.Wait();
              EXPECT_EQ(rig.Text(), "o7");
            }));
}

TEST(HwrEdit, ATapIsATwoPointStrokeAndADot) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        HwrRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR_CONTINUOUS, EDIT_INPUTMODE_ALPHA)));
        const WmRect& c = rig.field->GetHwrCanvasRect();
        const int x = c.x + 40, y = c.y + 60;
        rig.field->HwrTouchPressed(WindowSetState(), VeTouch(rig.Ink(), EV_TOUCH_PRESSED, x, y),
                                   TRUE);
        rig.field->HwrTouchReleased(WindowSetState(), VeTouch(rig.Ink(), EV_TOUCH_RELEASED, x, y),
                                    -1);
        void* ime = rig.field->GetImeState();
        ASSERT_EQ(WmImeHwrGetInkCount(ime), 2);
        INT32 px = 0, py = 0;
        WmImeHwrGetInkPoint(ime, 1, &px, &py);
        EXPECT_EQ(px, x + 1);
        EXPECT_EQ(py, y + 1);
        EXPECT_TRUE(WmImeHwrIsTimerPending(ime));
        rig.Wait();
        EXPECT_EQ(rig.Text(), ".");
      }));
}

// The recogniser by the keypad's language: single characters on the
// character keypad, whole words on the continuous one (Vietnamese and Thai
// words after the engine is told their alphabet).
TEST(HwrEdit, TheRecogniserFollowsTheLanguage) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        HwrRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        struct Case {
          WsEditInputType type;
          int language;
          WsKeypadHwrRecogMode recog;
          INT32 engine;
        } cases[] = {
            {EDIT_INPUTTYPE_HWR, LOC_LANG_VIETNAMESE, KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE, 3},
            {EDIT_INPUTTYPE_HWR, LOC_LANG_THAI, KEYPAD_HWR_RECOG_SINGLE_THAI, 0},
            {EDIT_INPUTTYPE_HWR, LOC_LANG_ENGLISH, KEYPAD_HWR_RECOG_CHAR, 0x2000},
            // Chinese starts in pinyin.
            {EDIT_INPUTTYPE_HWR, LOC_LANG_CHINESE_S, KEYPAD_HWR_RECOG_SINGLE_PINYIN, 0x9002},
            {EDIT_INPUTTYPE_HWR_CONTINUOUS, LOC_LANG_VIETNAMESE, KEYPAD_HWR_RECOG_VIETNAMESE, 1},
            {EDIT_INPUTTYPE_HWR_CONTINUOUS, LOC_LANG_THAI, KEYPAD_HWR_RECOG_THAI, 1},
            {EDIT_INPUTTYPE_HWR_CONTINUOUS, LOC_LANG_ENGLISH, KEYPAD_HWR_RECOG_SENTENCE, 1},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.language));
          TASK_ASSERT(ASSERT_TRUE(rig.Start(c.type, EDIT_INPUTMODE_ALPHA)));
          TASK_ASSERT(ASSERT_TRUE(rig.pad->SetLanguage(c.language)));
          TASK_ASSERT(ASSERT_TRUE(rig.field->HwrInit()));
          EXPECT_EQ(rig.field->GetHwrRecogMode(), c.recog);
          EXPECT_EQ(WmImeHwrGetRecognizationMode(rig.field->GetImeState()), c.engine);
          rig.pad->SetLanguage(LOC_LANG_ENGLISH);
        }
      }));
}

TEST(HwrEdit, DefaultReleaseModeFollowsTheRecognitionMode) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HwrRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              struct Case {
                WsEditInputMode mode;
                WsKeypadHwrRecogMode recog;
                INT32 engineAtInit;
                INT32 engineAfterRelease;
              } cases[] = {
                  {EDIT_INPUTMODE_NUMERIC, KEYPAD_HWR_RECOG_NUMBER, 4, 4},
                  {EDIT_INPUTMODE_SYMBOL, KEYPAD_HWR_RECOG_ONLY_SYMBOL, 8, 8},
                  {EDIT_INPUTMODE_ALPHA, KEYPAD_HWR_RECOG_SENTENCE, 1, 1},
              };
              for (const Case& k : cases) {
                SCOPED_TRACE((int)k.mode);
                TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR_CONTINUOUS, k.mode)));
                void* ime = rig.field->GetImeState();
                EXPECT_EQ(rig.field->GetHwrRecogMode(), k.recog);
                EXPECT_EQ(WmImeHwrGetRecognizationMode(ime), k.engineAtInit);
                wmImeSetHwrRecognizationMode(ime, 0x2000);
                rig.WriteAt(0, kHwrSeven, 0xFFFF);
                EXPECT_EQ(WmImeHwrGetRecognizationMode(ime), k.engineAfterRelease);
                // An explicit mode is taken as it is, -1 keeps the engine's.
                rig.WriteAt(1, kHwrSeven, 0x6000);
                EXPECT_EQ(WmImeHwrGetRecognizationMode(ime), 0x6000);
                rig.WriteAt(2, kHwrSeven, -1);
                EXPECT_EQ(WmImeHwrGetRecognizationMode(ime), 0x6000);
                rig.Wait();
              }
              // Numbers give digits, symbols the symbols of the same shapes.
              EXPECT_EQ(rig.Text().substr(0, 3), "777");
            }));
}

TEST(HwrEdit, ChineseCorrectionsOfContinuousRecognition) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        HwrRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR_CONTINUOUS, EDIT_INPUTMODE_ALPHA)));
        CWsEditField* f = rig.field;
        const WmRect& c = f->GetHwrCanvasRect();
        ASSERT_GT(c.h, 30);
        // An upright stroke a third of the canvas high or taller.
        auto stroke = [&](int height) {
          const HWIN ink = rig.Ink();
          const int x = c.x + 30, y0 = c.y + 5;
          f->HwrTouchPressed(WindowSetState(), VeTouch(ink, EV_TOUCH_PRESSED, x, y0), TRUE);
          for (int y = y0 + 2; y <= y0 + height; y += 2)
            f->HwrTouchMoved(WindowSetState(), VeTouch(ink, EV_TOUCH_MOVE, x, y));
          f->HwrTouchReleased(WindowSetState(), VeTouch(ink, EV_TOUCH_RELEASED, x, y0 + height),
                              -1);
        };
        stroke(c.h / 3 + 10);
        EXPECT_GE(f->GetHwrLowerInkYCord() - f->GetHwrUpperInkYCord(), c.h / 3);
        EXPECT_EQ(f->HwrRecogNPostProc('\''), '|');
        WmImeHWRModuleInit(f->GetImeState());
        stroke(c.h / 6);
        EXPECT_LT(f->GetHwrLowerInkYCord() - f->GetHwrUpperInkYCord(), c.h / 3);
        EXPECT_EQ(f->HwrRecogNPostProc('\''), '\'');
        EXPECT_EQ(f->HwrRecogNPostProc('\\'), 0x3001);
        EXPECT_EQ(f->HwrRecogNPostProc(0x00B0), 0x3002);
        EXPECT_EQ(f->HwrRecogNPostProc('a'), 'a');
        WmImeHWRModuleInit(f->GetImeState());
      }));
}

TEST(HwrEdit, AFullFieldStillGetsEveryCharacterAndTheStateNotice) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        HwrRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        rig.field->SetLimitLengthAndInitText(2);
        TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR_CONTINUOUS, EDIT_INPUTMODE_ALPHA)));
        NotifySpy spy;
        rig.field->AddWindowListener(&spy);
        rig.WriteAt(0, kHwrC);
        rig.WriteAt(1, kHwrV);
        rig.WriteAt(2, kHwrZ);
        rig.Wait();
        EXPECT_EQ(rig.Text(), "cv");
        EXPECT_EQ(rig.field->GetHwrCharCount(), 3);
        // The second character filled the field, the third found it full.
        EXPECT_GE(HwrNotifies(spy, EDITFIELD_NOTIFY_INPUTSTATE_CHANGED), 2u);
        rig.field->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
      }));
}

// Closes the main window when the field says its input state changed, as
// an application that closes a form once its field is full.
class HwrCloseWhenFull : public VEZU::CWmWindowEventAdaptor {
 public:
  explicit HwrCloseWhenFull(HWIN hMain) : m_hMain(hMain) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    if (event.notify.nType == EDITFIELD_NOTIFY_INPUTSTATE_CHANGED &&
        Mgr()->IsWindowValid(m_hMain)) {
      closed++;
      WmManagerDestroyWindow(Mgr(), m_hMain, TRUE, FALSE);
      return TRUE;
    }
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }
  int closed = 0;

 private:
  HWIN m_hMain;
};

TEST(HwrEdit, AnEditorClosedByItsFullNoticeEndsTheEntry) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        HwrRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        rig.field->SetLimitLengthAndInitText(1);
        TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR_CONTINUOUS, EDIT_INPUTMODE_ALPHA)));
        HwrCloseWhenFull closer(rig.main);
        rig.field->AddWindowListener(&closer);
        rig.WriteAt(0, kHwrC);
        rig.WriteAt(1, kHwrV);
        rig.WriteAt(2, kHwrZ);
        // The first character fills the field; its notice closes the form:
        // the other two are dropped, nothing touches the closed editor.
        rig.Wait();
        EXPECT_EQ(closer.closed, 1);
        EXPECT_FALSE(Mgr()->IsWindowValid(rig.main));
        rig.Wait();
        EXPECT_EQ(closer.closed, 1);
      }));
}

TEST(HwrEdit, CharacterOutsideTheGsmAlphabetArmsTheWarning) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        HwrRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        rig.field->SetCharacterModeByCompute(EDIT_CHARACTER_GSM);
        TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR_CONTINUOUS, EDIT_INPUTMODE_ALPHA)));
        // Latin writing: nothing to warn about.
        rig.WriteAt(0, kHwrC);
        rig.Wait();
        EXPECT_FALSE(rig.field->IsEnabledNonGSMErrorPopup());
        // Chinese writing in a GSM field: entered as written, warned.
        rig.field->SetHwrRecogLanguage(LOC_LANG_CHINESE_S);
        rig.WriteAt(1, kHwrTen);
        rig.Wait();
        const MCHAR* text = rig.field->GetText();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text[1], 0x5341);
        EXPECT_TRUE(rig.field->IsEnabledNonGSMErrorPopup());
        EXPECT_EQ(rig.field->GetHwrNonGSMChar()[0], 0x5341);
        EXPECT_EQ(rig.field->GetHwrNonGSMChar()[1], 0);
        // Its look-alikes wait in the candidate box.
        EXPECT_EQ(rig.field->GetHwrContChar()[0].cand[1], 0x5343);
        // Two characters at once: the warning shows both as written (not the
        // look-alikes of the first).
        rig.WriteAt(0, kHwrTen);
        rig.WriteAt(1, kHwrPerson);
        rig.Wait();
        EXPECT_EQ(rig.field->GetText()[2], 0x5341);
        EXPECT_EQ(rig.field->GetText()[3], 0x4EBA);
        EXPECT_EQ(rig.field->GetHwrNonGSMChar()[0], 0x5341);
        EXPECT_EQ(rig.field->GetHwrNonGSMChar()[1], 0x4EBA);
        EXPECT_EQ(rig.field->GetHwrNonGSMChar()[2], 0);
      }));
}

TEST(HwrEdit, WithoutAKeypadNothingStartsAndTheTimeOutChecksItsWindow) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              const HWIN main = wswidgettest::WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              CWsEditField* field =
                  CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 30, 240, 44);
              TASK_ASSERT(ASSERT_NE(field, nullptr));
              EXPECT_FALSE(field->HwrInit());
              EXPECT_FALSE(field->IsHwrInitialized());
              EXPECT_FALSE(field->HwrDraw());
              const WmEvent e = VeTouch(field->GetHandle(), EV_TOUCH_PRESSED, 10, 10);
              EXPECT_FALSE(field->HwrTouchPressed(WindowSetState(), e, TRUE));
              EXPECT_FALSE(field->HwrTouchMoved(WindowSetState(), e));
              EXPECT_FALSE(field->HwrTouchReleased(WindowSetState(), e, 0xFFFF));
              EXPECT_FALSE(field->HwrTouchLongPressed(WindowSetState(), e));
              EXPECT_EQ(WmImeHwrGetInkCount(field->GetImeState()), 0);
              EXPECT_FALSE(CWsEdit::HwrTimeOut(-1, (ULONG)-1));
              EXPECT_FALSE(CWsEdit::HwrTimeOut(-1, (ULONG)main));  // neither editor nor keypad
              // Nothing written: the time-out enters nothing and tells the field.
              NotifySpy spy;
              field->AddWindowListener(&spy);
              EXPECT_TRUE(CWsEdit::HwrTimeOut(-1, (ULONG)field->GetHandle()));
              EXPECT_EQ(field->GetHwrCharCount(), 0);
              EXPECT_EQ(HwrNotifies(spy, EDITFIELD_NOTIFY_INPUTSTATE_CHANGED), 1u);
              field->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(HwrEdit, InkOnTheWritingArea) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        HwrRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        TASK_ASSERT(ASSERT_TRUE(rig.Start(EDIT_INPUTTYPE_HWR_CONTINUOUS, EDIT_INPUTMODE_ALPHA)));
        rig.WriteAt(0, kHwrZ);
        rig.WriteAt(1, kHwrTen);
        SnapPanel("hwr_ink_strokes");
        EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/hwr_ink_strokes.png"));
        rig.Wait();
      }));
}

}  // namespace
