// Tests of the Chinese input front end's handwriting candidates: the keys
// of the handwriting methods (release and long press), their dispatch by
// recogniser, the candidate list drawn and touched (the virtual edit's
// route and the label's), and the engine's predicted phrases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditField.h"
#include "WmGrpInterfaceCIF.h"
#include "WsChnTestSupport.h"
#include "WsCifTestSupport.h"
#include "WsConfig.h"
#include "WsEditChnCommonCIF.h"
#include "WsEditFieldCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "graphics/WmGrpCore.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeChn.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// A zero as a hand writes it, in a 100 x 100 box: the single-character
// recogniser answers the letter 'o' first and the digit '0' second.
const int kChnHwrZero[][2] = {{50, 1},  {21, 10}, {4, 34},  {3, 66},  {21, 91}, {50, 99},
                              {79, 90}, {96, 64}, {97, 36}, {79, 11}, {50, 2}};

// A field in the single-character handwriting input type whose editor has
// recognised a written zero (candidates 'o' and '0').
struct ChnHwrRig : WsCifChnRig {
  explicit ChnHwrRig(WsKeypadHwrRecogMode recog = KEYPAD_HWR_RECOG_CHAR)
      : WsCifChnRig(EDIT_INPUTMODE_ALPHA) {
    if (edit == nullptr) return;
    edit->SetInputType(EDIT_INPUTTYPE_HWR);
    edit->SetHwrRecogMode(KEYPAD_HWR_RECOG_CHAR);
    void* s = edit->GetImeState();
    WmImeProcessPressKeyEventWithKeyCode(s, 0);
    for (const auto& p : kChnHwrZero) WmImeAddTouchPoint(s, 20 + p[0] / 2, 20 + p[1] / 2);
    WmImeHwrPenUp(s);
    WmImeHwrCancelTimer(s);
    edit->HwrRecogNApply();
    edit->SetHwrRecogMode(recog);
  }
  void SetSea(WsEditSEAMode m, int value) {
    INT32 v = value;
    edit->SetSEAMode(m, &v);
  }
  std::u16string Selected() {
    std::u16string out;
    for (const MCHAR* q = edit->GetHwrSelectedCandiChar(); *q != 0; q++) out += (char16_t)*q;
    return out;
  }
};

WmEvent ChnHwrKey(HWIN hWin, UINT16 type, UINT16 key) {
  WmEvent ev;
  memset(&ev, 0, sizeof(ev));
  ev.key.type = type;
  ev.key.hDestWindow = hWin;
  ev.key.keyCode = key;
  return ev;
}

// One release of the handwriting methods: the selection state before, the
// key, the answer and the state after.
struct ChnHwrReleaseCase {
  const char* what;
  int focus, select, highlight;  // before
  UINT16 key;
  BOOL result;
  int focusAfter, selectAfter, highlightAfter, indexAfter, boxAfter;
};

}  // namespace

TEST(ChnHwrCif, TheRecogniserLeavesTwoCandidatesForTheFrontEnd) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              ChnHwrRig r;
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              TASK_ASSERT(ASSERT_GE(r.edit->GetnHwrCandResults(), 2));
              EXPECT_EQ(r.edit->GetHwrSingleChar()[0], 'o');
              EXPECT_EQ(r.edit->GetHwrSingleChar()[1], '0');
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The release table of the handwriting methods, and the long press.
TEST(ChnHwrCif, ReleasesMoveTheHighlightChooseAndLeaveTheBox) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        ChnHwrRig r;
        TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
        const int n = r.edit->GetnHwrCandResults();
        const ChnHwrReleaseCase cases[] = {
            {"clear in the box ends the choice", 1, 1, 1, VK_HP_CLEAR, FALSE, 1, 0, -1, 0, 1},
            {"clear in the text is the editor's", 0, 0, -1, VK_HP_CLEAR, TRUE, 0, 0, -1, 0, 1},
            {"clear with nothing spelled resets", 1, 0, 2, VK_HP_CLEAR, TRUE, 1, 0, -1, 0, 1},
            {"left moves the highlight back", 1, 1, 1, VK_HP_LEFT, FALSE, 1, 1, 0, 1, 1},
            {"left stops at the first", 1, 1, 0, VK_HP_LEFT, FALSE, 1, 1, 0, 1, 1},
            {"left in the text is the editor's", 0, 0, -1, VK_HP_LEFT, TRUE, 0, 0, -1, 0, 1},
            {"right moves the highlight on", 1, 1, n - 2, VK_HP_RIGHT, FALSE, 1, 1, n - 1, 1, 1},
            {"right stops at the last", 1, 1, n - 1, VK_HP_RIGHT, FALSE, 1, 1, n - 1, 1, 1},
            {"ok in the box starts the choice", 1, 0, 3, VK_HP_OK, FALSE, 1, 1, -1, 1, 1},
            {"ok in the text closes the box", 0, 0, 3, VK_HP_OK, FALSE, 0, 0, -1, 0, 0},
            {"up in the text is the editor's", 0, 0, -1, VK_HP_UP, TRUE, 0, 0, -1, 0, 1},
            {"the right soft key resets all", 1, 1, 1, VK_HP_RIGHTEASY, FALSE, 0, 0, -1, 0, 0},
            {"other keys are the editor's", 1, 1, 1, '5', TRUE, 1, 1, 1, 0, 1},
        };
        for (const ChnHwrReleaseCase& c : cases) {
          SCOPED_TRACE(c.what);
          r.SetSea(SEAM_bDrawSelectionBox, 0);
          r.SetSea(SEAM_bFocusSelectionList, c.focus);
          r.SetSea(SEAM_bCHNCharSelectMode, c.select);
          r.SetSea(SEAM_nChnSelectionBoxX, c.highlight);
          r.SetSea(SEAM_bDrawSpellIndex, 0);
          WmEvent ev = ChnHwrKey(r.field, EV_KEY_RELEASED, c.key);
          EXPECT_EQ(__WsEditHwrChnCommonKeyReleased(WindowSetState(), &ev), c.result);
          EXPECT_EQ(r.Sea(SEAM_bFocusSelectionList), c.focusAfter);
          EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), c.selectAfter);
          EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), c.highlightAfter);
          EXPECT_EQ(r.Sea(SEAM_bDrawSpellIndex), c.indexAfter);
          EXPECT_EQ(r.Sea(SEAM_bDrawSelectionBox), c.boxAfter);
        }
        // OK on a highlighted candidate: it becomes the chosen one
        // for the editor to enter, and the choice ends.
        r.SetSea(SEAM_bFocusSelectionList, 1);
        r.SetSea(SEAM_bCHNCharSelectMode, 1);
        r.SetSea(SEAM_nChnSelectionBoxX, 1);
        WmEvent ok = ChnHwrKey(r.field, EV_KEY_RELEASED, VK_HP_OK);
        EXPECT_TRUE(__WsEditHwrChnCommon_TH_KeyReleasedProc(WindowSetState(), &ok));
        EXPECT_EQ(r.Selected(), u"0");
        EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 0);
        EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), -1);
        // A release after a handled long press, and the no-key code,
        // are swallowed and change nothing.
        r.edit->SetLongPressed(TRUE);
        r.SetSea(SEAM_bDrawSelectionBox, 0);
        EXPECT_FALSE(__WsEditHwrChnCommonKeyReleased(WindowSetState(), &ok));
        EXPECT_FALSE(r.edit->IsLongPressed());
        WmEvent none = ChnHwrKey(r.field, EV_KEY_RELEASED, 0xFFFF);
        EXPECT_FALSE(__WsEditHwrChnCommon_SS_KeyReleasedProc(WindowSetState(), &none));
        EXPECT_EQ(r.Sea(SEAM_bDrawSelectionBox), 0);
        // Long presses without a spelling: clear ends the choice,
        // left and right are the editor's.
        r.SetSea(SEAM_bCHNCharSelectMode, 1);
        WmEvent longClear = ChnHwrKey(r.field, EV_KEY_LONGPRESSED, VK_HP_CLEAR);
        EXPECT_TRUE(__WsEditHwrChnCommonKeyLongPressed(WindowSetState(), &longClear));
        EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 0);
        WmEvent longLeft = ChnHwrKey(r.field, EV_KEY_LONGPRESSED, VK_HP_LEFT);
        EXPECT_TRUE(__WsEditHwrChnCommon_TH_KeyLongPressedProc(WindowSetState(), &longLeft));
        EXPECT_FALSE(r.edit->IsLongPressed());
        done = true;
      }));
  EXPECT_TRUE(done);
}

// The dispatch: with the box closed, up and down are the editor's except
// for the Vietnamese recognition; a handled release opens the box and the
// room for it.
TEST(ChnHwrCif, TheDispatchLeavesUpAndDownToTheEditorUnlessVietnamese) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              ChnHwrRig r(KEYPAD_HWR_RECOG_SIMP_CHN);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              WmEvent up = ChnHwrKey(r.field, EV_KEY_RELEASED, VK_HP_UP);
              EXPECT_TRUE(_WsEditHwrChnCommonKeyProc(WindowSetState(), &up));
              EXPECT_EQ(r.Sea(SEAM_bDrawSelectionBox), 0);
              EXPECT_FALSE(Mgr()->IsWindowValid((HWIN)r.Sea(SEAM_hWinChnLabel)));
              // OK in the text with the box closed: the method runs and
              // closes it again, nothing else.
              WmEvent ok = ChnHwrKey(r.field, EV_KEY_RELEASED, VK_HP_OK);
              EXPECT_TRUE(_WsEditHwrChnCommonKeyProc(WindowSetState(), &ok));
              EXPECT_EQ(r.Sea(SEAM_bDrawSelectionBox), 0);
              // Vietnamese: the release goes to the method, which opens the
              // box; the front end makes room for it (the label).
              r.edit->SetHwrRecogMode(KEYPAD_HWR_RECOG_VIETNAMESE);
              EXPECT_TRUE(_WsEditHwrChnCommonKeyProc(WindowSetState(), &up));
              EXPECT_EQ(r.Sea(SEAM_bDrawSelectionBox), 1);
              // Any handled release opens the box and makes room for it.
              r.SetSea(SEAM_bDrawSelectionBox, 0);
              WsDeleteEditChnCommonIMESpace(r.field, FALSE);
              r.edit->SetHwrRecogMode(KEYPAD_HWR_RECOG_SIMP_CHN);
              WmEvent clear = ChnHwrKey(r.field, EV_KEY_RELEASED, VK_HP_CLEAR);
              EXPECT_TRUE(_WsEditHwrChnCommonKeyProc(WindowSetState(), &clear));
              EXPECT_EQ(r.Sea(SEAM_bDrawSelectionBox), 1);
              EXPECT_TRUE(Mgr()->IsWindowValid((HWIN)r.Sea(SEAM_hWinChnLabel)));
              // Predicted phrases follow only the simplified Chinese
              // recognition: for another recogniser the box is closed again.
              WsDeleteEditChnCommonIMESpace(r.field, FALSE);
              r.edit->SetHwrRecogMode(KEYPAD_HWR_RECOG_CHAR);
              r.edit->SetbHwrDisPredict(TRUE);
              EXPECT_TRUE(_WsEditHwrChnCommonKeyProc(WindowSetState(), &clear));
              EXPECT_EQ(r.Sea(SEAM_bDrawSelectionBox), 0);
              EXPECT_FALSE(r.edit->GetbHwrDisPredict());
              EXPECT_FALSE(Mgr()->IsWindowValid((HWIN)r.Sea(SEAM_hWinChnLabel)));
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Touches through the virtual edit's route: a candidate is chosen only when
// pressed and released on it; it becomes the chosen character and the
// choice starts on it; a touch off the box is ignored.
TEST(ChnHwrCif, ATouchChoosesTheCandidateItWasPressedAndReleasedOn) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        ChnHwrRig r(KEYPAD_HWR_RECOG_SIMP_CHN);
        TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
        WmRect box{0, 0, 0, 0};
        TASK_ASSERT(ASSERT_TRUE(WsGetEditChnCommonSelectionBoxRect(r.field, &box)));
        const WmRect editAbs = Mgr()->GetWindow(r.field)->GetAbsRect();
        const int y =
            box.y - editAbs.y +
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y) + 2;
        const int gap = CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
        const int first =
            box.x +
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X) +
            HWR_CAND_CELL_WIDTH / 2;
        const int second = first + HWR_CAND_CELL_WIDTH + gap;
        auto touch = [&](UINT16 type, int x, int ty) {
          return WsChnTouchBox(r.field, type, x, ty);
        };
        // Above the box: ignored, but taken.
        EXPECT_TRUE(touch(EV_TOUCH_PRESSED, first, box.y - editAbs.y - 5));
        EXPECT_EQ(r.Selected(), u"");
        // Pressed on the first, released on the second: nothing.
        EXPECT_TRUE(touch(EV_TOUCH_PRESSED, first, y));
        EXPECT_EQ(r.Sea(SEAM_nChnSelBoxCharIndex), 0);
        EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 0);
        EXPECT_EQ(r.Selected(), u"o");
        EXPECT_FALSE(touch(EV_TOUCH_RELEASED, second, y));
        EXPECT_EQ(r.Sea(SEAM_bFocusSelectionList), 0);
        // Pressed and released on the second: chosen.
        EXPECT_TRUE(touch(EV_TOUCH_PRESSED, second, y));
        EXPECT_TRUE(touch(EV_TOUCH_RELEASED, second, y));
        EXPECT_EQ(r.Selected(), u"0");
        EXPECT_EQ(r.Sea(SEAM_bFocusSelectionList), 1);
        EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 1);
        // Between the cells' rows and right of the last: no item.
        EXPECT_TRUE(touch(EV_TOUCH_PRESSED, second + 3 * HWR_CAND_CELL_WIDTH, y));
        EXPECT_EQ(r.Sea(SEAM_nChnSelBoxCharIndex), -1);
        EXPECT_EQ(r.Selected(), u"");
        done = true;
      }));
  EXPECT_TRUE(done);
}

// Drawing the list: the handwriting input type draws through its own
// procedures; drawing a highlighted recognition candidate switches the row
// to the predicted phrases (not for Thai, which has none).
TEST(ChnHwrCif, DrawingAChosenCandidateTurnsTheRowToPredictedPhrases) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              ChnHwrRig r(KEYPAD_HWR_RECOG_SIMP_CHN);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              r.edit->SetbHwrDisPredict(FALSE);
              r.SetSea(SEAM_bDrawSelectionBox, 1);
              r.SetSea(SEAM_bCHNCharSelectMode, 0);
              EXPECT_TRUE(WsDrawEditChnCommonSpellBox(r.field));
              EXPECT_FALSE(r.edit->GetbHwrDisPredict());
              r.SetSea(SEAM_bCHNCharSelectMode, 1);
              r.SetSea(SEAM_nChnSelectionBoxX, 1);
              EXPECT_TRUE(__WsDrawEditHwrChnCommon_TH_CandidateBox(r.field));
              EXPECT_FALSE(r.edit->GetbHwrDisPredict());
              EXPECT_TRUE(__WsDrawEditHwrChnCommon_SS_CandidateBox(r.field));
              EXPECT_TRUE(r.edit->GetbHwrDisPredict());
              // The candidates in their cells, the second highlighted.
              SnapPanel("chnhwr_candidates");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/chnhwr_candidates.png"));
              // The pinyin recognition draws the keypad's spelling box.
              r.edit->SetHwrRecogMode(KEYPAD_HWR_RECOG_PINYIN);
              WsSetEditChnCommonInputMode(r.field, EDIT_INPUTMODE_CHINESE_Pinyin, FALSE);
              r.edit->SetInputType(EDIT_INPUTTYPE_HWR);
              r.SetSea(SEAM_bDrawSelectionBox, 1);
              EXPECT_TRUE(WsDrawEditChnCommonSpellBox(r.field));
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The engine's predicted phrases are its current candidate page.
TEST(ChnHwrCif, PredictedPhrasesAreTheEnginesCandidatePage) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              WsSetEditChnCommonInputMethod(CIMS_PTI_PST);
              WsCifChnRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              for (UINT16 k : {'9', '4', '6', '6', '4'}) WsCifTap(k);  // "zhong"
              void* ime = r.Ime();
              const int per = _WmImeCHNGetnPerPage(ime);
              TASK_ASSERT(ASSERT_GT(per, 0));
              for (int i = 0; i < per; i++) {
                MCHAR a[64] = {}, b[64] = {};
                EXPECT_EQ(WmImeHwrChnGetPhrase(ime, i, a, 64),
                          _WmImeCHNGetPhraseofPage(ime, i, b, 64));
                EXPECT_EQ(std::u16string((char16_t*)a), std::u16string((char16_t*)b));
              }
              MCHAR c[8] = {7};
              EXPECT_EQ(WmImeHwrChnGetPhrase(ime, per, c, 8), 0);
              EXPECT_EQ(c[0], 0);
              EXPECT_EQ(WmImeHwrChnGetPhrase(ime, -1, c, 8), 0);
              EXPECT_EQ(WmImeHwrChnGetPhrase(nullptr, 0, c, 8), 0);
              EXPECT_EQ(WmImeHwrChnGetPhrase(ime, 0, nullptr, 8), 0);
              // After a character is entered, the phrases that follow it.
              EXPECT_EQ(_WmImeCHNExtSpell(ime, 0x4E2D), 1);  // 中
              std::u16string next;
              for (int i = 0; i < 3; i++) {
                MCHAR buf[8] = {};
                EXPECT_EQ(WmImeHwrChnGetPhrase(ime, i, buf, 8), 1);
                next += (char16_t)buf[0];
              }
              EXPECT_EQ(next, u"国文心");
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Touches through the box's label window choose candidates as well; the
// label's points are relative to the box.
TEST(ChnHwrCif, TheLabelRouteChoosesHandwritingCandidates) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        ChnHwrRig r(KEYPAD_HWR_RECOG_SIMP_CHN);
        TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
        r.SetSea(SEAM_bDrawSelectionBox, 1);
        WsSetEditChnCommonIMESpace(r.field, TRUE, FALSE);
        const HWIN label = (HWIN)r.Sea(SEAM_hWinChnLabel);
        TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(label)));
        const int y =
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y) + 2;
        const int second =
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X) +
            HWR_CAND_CELL_WIDTH + HWR_CAND_CELL_WIDTH / 2 +
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
        auto touch = [&](UINT16 type, int x) { return WsChnTouchLabel(label, type, x, y); };
        EXPECT_TRUE(touch(EV_TOUCH_PRESSED, second));
        EXPECT_EQ(r.Sea(SEAM_nChnSelBoxCharIndex), 1);
        EXPECT_TRUE(touch(EV_TOUCH_RELEASED, second));
        EXPECT_EQ(r.Selected(), u"0");
        EXPECT_EQ(r.Sea(SEAM_bFocusSelectionList), 1);
        EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 1);
        done = true;
      }));
  EXPECT_TRUE(done);
}

// With the predicted phrases shown, a touch chooses a phrase: they are laid
// out by their text widths from the box's start.
TEST(ChnHwrCif, ATouchOnAPredictedPhraseChoosesIt) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        ChnHwrRig r(KEYPAD_HWR_RECOG_SIMP_CHN);
        TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
        // 中 entered: the engine offers 国, 文 and 心.
        TASK_ASSERT(ASSERT_EQ(_WmImeCHNExtSpell(r.Ime(), 0x4E2D), 1));
        r.edit->SetbHwrDisPredict(TRUE);
        WmRect box{0, 0, 0, 0};
        TASK_ASSERT(ASSERT_TRUE(WsGetEditChnCommonSelectionBoxRect(r.field, &box)));
        const WmRect editAbs = Mgr()->GetWindow(r.field)->GetAbsRect();
        const int y =
            box.y - editAbs.y +
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y) + 2;
        const MCHAR guo[2] = {0x56FD, 0};
        INT32 w = 0, h = 0;
        const HGC hGC = WmCreateWindowGC(r.main);
        WmSetFont(hGC, (HFNT)CWsFontConfig::GetGlobalFontByWindow(WS_FONT_EDITCOMMON_SEL_BOX_CHAR,
                                                                  r.field));
        WmGetGCTextExtentN(hGC, guo, 1, &w, &h);
        WmDeleteGC(hGC);
        TASK_ASSERT(ASSERT_GT(w, 0));
        const int second =
            box.x +
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X) + w +
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP) + 2;
        auto touch = [&](UINT16 type) { return WsChnTouchBox(r.field, type, second, y); };
        EXPECT_TRUE(touch(EV_TOUCH_PRESSED));
        EXPECT_EQ(r.Sea(SEAM_nChnSelBoxCharIndex), 1);
        EXPECT_TRUE(touch(EV_TOUCH_RELEASED));
        EXPECT_EQ(r.Selected(), u"文");
        done = true;
      }));
  EXPECT_TRUE(done);
}
