// Tests of the Chinese input front end's non-predictive methods: stroke
// and pinyin keys of an edit field through the front end's dispatch
// (strokes and spellings, the single-character pages, selection, paging,
// tones, commit and the way out of the box), symbol entry from pinyin, and
// the engine's non-predictive operations the procedures rely on.
#include <gtest/gtest.h>

#include <string>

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

// A main window with one focused edit field in a Chinese mode, under a
// non-predictive category.
struct Chn2CifRig : WsChnCategoryRig {
  explicit Chn2CifRig(WsEditInputMode mode, ChnInputMethodCategory category = CIMS_NPTI_PST)
      : WsChnCategoryRig(mode, category) {}
};

// The page as the non-predictive methods see it: one character each.
std::u16string Chn2CifPage(void* ime) {
  MCHAR buf[32] = {};
  WmImeGetSelectionBuffer(ime, buf, 32);
  std::u16string out;
  for (int k = 0; buf[k] != 0; k++) out += (char16_t)buf[k];
  return out;
}

std::string Chn2CifSpellings(void* ime) {
  char buf[256];
  WmImeGetSpellBuffer(ime, buf, (INT32)sizeof(buf));
  return buf;
}

const INT32 kChn2CifNoHighlight = -1;

}  // namespace

TEST(Chn2Cif, NonPredictiveStrokesPageSelectCommitAndLeaveTheBox) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              Chn2CifRig r(EDIT_INPUTMODE_CHINESE_S_Stroke);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              // '1' opens the box; ten characters begin with a horizontal
              // stroke, the page holds the box's seven.
              WsCifTap('1');
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(r.Sea(SEAM_bFocusSelectionList), 1);
              EXPECT_TRUE(Mgr()->IsWindowValid((HWIN)r.Sea(SEAM_hWinChnLabel)));
              EXPECT_EQ(Chn2CifPage(r.Ime()), u"一二十三大土工");
              // Down turns the page and starts selection at its first
              // character; up turns it back (the page stays put across keys).
              WsCifTap(VK_HP_DOWN);
              EXPECT_EQ(_WmImeCHNGetCurPage(r.Ime()), 1);
              EXPECT_EQ(Chn2CifPage(r.Ime()), u"天木王");
              EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 1);
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 0);
              WsCifTap(VK_HP_RIGHT);
              WsCifTap(VK_HP_RIGHT);
              WsCifTap(VK_HP_RIGHT);  // stops at the page's last character
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 2);
              WsCifTap(VK_HP_UP);
              EXPECT_EQ(_WmImeCHNGetCurPage(r.Ime()), 0);
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 0);
              // Clear leaves selection, then takes one stroke a press; with
              // the last stroke gone the box stays open for the next one.
              WsCifTap(VK_HP_CLEAR);
              EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 0);
              WsCifTap('2');
              EXPECT_EQ(std::string(WmImeGetKeyBuffer(r.Ime())), "12");
              EXPECT_EQ(Chn2CifPage(r.Ime()), u"十土工木");
              WsCifTap(VK_HP_CLEAR);
              WsCifTap(VK_HP_CLEAR);
              EXPECT_EQ(WmImeGetKeyBufferLenght(r.Ime()), 0);
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              // Strokes, OK (selection at 0), right, OK: the character of
              // the highlight is entered and the box waits.
              WsCifTap('2');
              WsCifTap('5');
              EXPECT_EQ(Chn2CifPage(r.Ime()), u"口山日中水");
              WsCifTap(VK_HP_OK);
              EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 1);
              EXPECT_EQ(r.Sea(SEAM_bDrawSpellIndex), 1);
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 0);
              WsCifTap(VK_HP_RIGHT);
              WsCifTap(VK_HP_OK);
              EXPECT_EQ(WsCifFieldText(r.field), u"山");
              EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 0);
              // An index digit commits the character of that place.
              WsCifTap('2');
              WsCifTap('5');
              WsCifTap(VK_HP_OK);
              WsCifTap('4');
              EXPECT_EQ(WsCifFieldText(r.field), u"山中");
              // Up on the first page drops the strokes and closes the box.
              WsCifTap('2');
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              WsCifTap(VK_HP_UP);
              EXPECT_EQ(WmImeGetKeyBufferLenght(r.Ime()), 0);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              EXPECT_FALSE(Mgr()->IsWindowValid((HWIN)r.Sea(SEAM_hWinChnLabel)));
              // The right soft key does the same; a long press of a digit
              // drops the strokes too.
              WsCifTap('4');
              WsCifTap(VK_HP_RIGHTEASY);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(WmImeGetKeyBufferLenght(r.Ime()), 0);
              EXPECT_EQ(WsCifFieldText(r.field), u"山中");
              WsCifTap('4');
              Key(EV_KEY_PRESSED, '5');
              Key(EV_KEY_LONGPRESSED, '5');
              EXPECT_EQ(WmImeGetKeyBufferLenght(r.Ime()), 0);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(Chn2Cif, NonPredictivePinyinSpellingsTonesAndSingleCharacters) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              Chn2CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              // The non-predictive category sets the engine's phrase
              // controls when pinyin starts.
              EXPECT_EQ(WmImeCHNGetControl(r.Ime(), 0), 1);
              EXPECT_EQ(WmImeCHNGetControl(r.Ime(), 1), 1);
              WsCifTap('6');
              WsCifTap('4');
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(Chn2CifSpellings(r.Ime()), "mi ni");
              EXPECT_EQ(WmImeGetSpellCode(r.Ime()), 1);
              EXPECT_EQ(Chn2CifPage(r.Ime()), u"米");
              // Right chooses the next spelling, not beyond the last.
              WsCifTap(VK_HP_RIGHT);
              WsCifTap(VK_HP_RIGHT);
              EXPECT_EQ(WmImeGetSpellCode(r.Ime()), 2);
              EXPECT_EQ(Chn2CifPage(r.Ime()), u"你");
              WsCifTap(VK_HP_LEFT);
              EXPECT_EQ(WmImeGetSpellCode(r.Ime()), 1);
              WsCifTap(VK_HP_RIGHT);
              // '*' gives the next tone the spelling allows ("ni" only the
              // third) and keeps "ni" active; once more: no tone.
              WsCifTap('*');
              EXPECT_EQ(WmImeGetTone(r.Ime()), 3);
              EXPECT_EQ(WmImeGetSpellCode(r.Ime()), 2);
              EXPECT_EQ(r.Sea(SEAM_nDrawSpellIndex), 1);
              EXPECT_EQ(Chn2CifSpellings(r.Ime()), "mi ni3");
              WsCifTap('*');
              EXPECT_EQ(WmImeGetTone(r.Ime()), 0);
              // Clear with a tone takes the tone only; without, one key.
              WsCifTap('*');
              WsCifTap(VK_HP_CLEAR);
              EXPECT_EQ(WmImeGetTone(r.Ime()), 0);
              EXPECT_EQ(WmImeGetKeyBufferLenght(r.Ime()), 2);
              WsCifTap(VK_HP_CLEAR);
              EXPECT_EQ(WmImeGetKeyBufferLenght(r.Ime()), 1);
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              // "zhong": seven single characters fill one page of seven;
              // OK selects the first, an index digit commits.
              WsCifTap(VK_HP_CLEAR);
              for (UINT16 k : {'9', '4', '6', '6', '4'}) WsCifTap(k);
              EXPECT_EQ(Chn2CifSpellings(r.Ime()), "zhong");
              EXPECT_EQ(Chn2CifPage(r.Ime()), u"中钟重众种");
              WsCifTap(VK_HP_OK);
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 0);
              WsCifTap('3');
              EXPECT_EQ(WsCifFieldText(r.field), u"重");
              EXPECT_EQ(WmImeGetKeyBufferLenght(r.Ime()), 0);
              // With nothing typed, right at the end of the text enters a
              // space (left to the editor as well).
              WsCifTap(VK_HP_RIGHTEASY);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              Key(EV_KEY_RELEASED, VK_HP_RIGHT);
              EXPECT_EQ(WsCifFieldText(r.field).substr(0, 2), u"重 ");
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(Chn2Cif, OneInNonPredictivePinyinStartsSymbolEntryInAlpha) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              Chn2CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin, CIMS_NPTI_PS);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              WsCifTap('1');
              EXPECT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(r.Sea(SEAM_bInputSymbolInPY), 1);
              EXPECT_TRUE(_WmImeCHNGetUseChineseSymbol(r.Ime()));
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(Chn2Cif, TheEngineAnswersTheNonPredictiveQueries) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              Chn2CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              void* ime = r.Ime();
              // Nothing typed: no tones, no spelling, nothing to filter.
              EXPECT_EQ(_WmImeCHNCtrlToneOpt(ime), 0);
              char buf[64];
              EXPECT_EQ(__WmImeCHNGetSpell(ime, buf, 64), 0);
              EXPECT_EQ(_WmImeCHNStrokeKeyFilter(ime, '7'), 0);
              // "ba" allows tones 1, 3 and 4; a phrase's syllables are
              // joined by '|'.
              _WmImeCHNPinyinKeyFilter(ime, '2');
              _WmImeCHNPinyinKeyFilter(ime, '2');
              EXPECT_EQ(Chn2CifSpellings(ime), "ba");
              EXPECT_EQ(_WmImeCHNCtrlToneOpt(ime), 0x01 | 0x04 | 0x08);
              EXPECT_EQ(__WmImeCHNGetSpell(ime, buf, 64), 2);
              for (int i = 0; i < 3; i++) _WmImeCHNPinyinKeyFilter(ime, VK_HP_CLEAR);
              for (char k : std::string("94664")) _WmImeCHNPinyinKeyFilter(ime, k);
              _WmImeCHNPinyinKeyFilter(ime, 'G');  // a letter of a full keyboard
              EXPECT_EQ(Chn2CifSpellings(ime), "zhong|g");
              EXPECT_EQ(__WmImeCHNGetSpell(ime, buf, 64), 7);
              EXPECT_EQ(std::string(buf), "zhong|g");
              // A short buffer is cut and terminated.
              EXPECT_EQ(WmImeGetSpellBuffer(ime, buf, 4), 3);
              EXPECT_EQ(std::string(buf), "zho");
              // Setting the same page size keeps the page; another starts
              // at the first.
              for (int i = 0; i < 8; i++) _WmImeCHNPinyinKeyFilter(ime, VK_HP_CLEAR);
              _WmImeCHNPinyinKeyFilter(ime, '9');
              _WmImeCHNSetSelectPageMax(ime, 2);
              _WmImeCHNPinyinKeyFilter(ime, VK_HP_DOWN);
              EXPECT_EQ(_WmImeCHNGetCurPage(ime), 1);
              EXPECT_TRUE(_WmImeCHNSetSelectPageMax(ime, 2));
              EXPECT_EQ(_WmImeCHNGetCurPage(ime), 1);
              EXPECT_TRUE(_WmImeCHNSetSelectPageMax(ime, 3));
              EXPECT_EQ(_WmImeCHNGetCurPage(ime), 0);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(Chn2Cif, FocusOutAndALanguageChangeDropTheSpellingAndCloseTheBox) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit fields' engines and lists
              Chn2CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin, CIMS_PTI_PST);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              const HWIN other =
                  WsCreateEditField(r.main, EDITFIELD_STYLE_NORMAL, 0, 60, 240, 44, nullptr);
              TASK_ASSERT(ASSERT_NE(other, -1));
              WsCifTap('6');
              WsCifTap('4');
              TASK_ASSERT(ASSERT_TRUE(WsIsDrawCHNInputBox(r.field)));
              // The focus moves to the other field: nothing typed is kept,
              // the box and its label are gone.
              Mgr()->_SetFocusWindow(other, __FILE__, __LINE__);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(r.field), 0);
              EXPECT_FALSE(Mgr()->IsWindowValid((HWIN)r.Sea(SEAM_hWinChnLabel)));
              EXPECT_EQ(WsCifFieldText(r.field), u"");
              // Back, typed again, then the language changes: the same.
              Mgr()->_SetFocusWindow(r.field, __FILE__, __LINE__);
              WsCifTap('6');
              WsCifTap('4');
              TASK_ASSERT(ASSERT_TRUE(WsIsDrawCHNInputBox(r.field)));
              EXPECT_TRUE(r.edit->ChangeLanguageAndIndicator(LOC_LANG_ENGLISH));
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(r.Sea(SEAM_bFocusSelectionList), 0);
              EXPECT_EQ(WmImeGetKeyBufferLenght(r.Ime()), 0);
              EXPECT_FALSE(Mgr()->IsWindowValid((HWIN)r.Sea(SEAM_hWinChnLabel)));
              EXPECT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(Chn2Cif, TouchesOnTheBoxChooseSpellingsPageAndCommitCandidates) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              Chn2CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin, CIMS_PTI_PST);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              WsCifTap('6');
              WsCifTap('4');
              const HWIN label = (HWIN)r.Sea(SEAM_hWinChnLabel);
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(label)));
              const int gap =
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_GAP);
              const int spellX =
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
              const int spellY =
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y);
              const int rowH =
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT);
              const int charX =
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_X);
              const int charY =
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_Y);
              // The second spelling ("ni", after "mi"): pressing does nothing,
              // releasing makes it active.
              const MCHAR mi[3] = {'m', 'i', 0};
              INT32 w = 0, h = 0;
              const HGC hGC = WmCreateWindowGC(r.main);
              WmSetFont(hGC, (HFNT)CWsFontConfig::GetGlobalFontByWindow(
                                 WS_FONT_EDITCOMMON_SEL_BOX_SPELL, r.field));
              WmGetGCTextExtentN(hGC, mi, 2, &w, &h);
              WmDeleteGC(hGC);
              TASK_ASSERT(ASSERT_GT(w, 0));
              const int niX = spellX + w + gap + 2;
              EXPECT_TRUE(WsChnTouchLabel(label, EV_TOUCH_PRESSED, niX, spellY + 2));
              EXPECT_EQ(_WmImeCHNGetActiveSpell(r.Ime()), 0);
              EXPECT_TRUE(WsChnTouchLabel(label, EV_TOUCH_RELEASED, niX, spellY + 2));
              EXPECT_EQ(_WmImeCHNGetActiveSpell(r.Ime()), 1);
              // Back to the first by touching it.
              EXPECT_TRUE(WsChnTouchLabel(label, EV_TOUCH_RELEASED, spellX + 1, spellY + 2));
              EXPECT_EQ(_WmImeCHNGetActiveSpell(r.Ime()), 0);
              // "zhong": seven candidates, six a page. A release right of
              // the row turns the page, one left of it turns it back.
              WsCifTap(VK_HP_CLEAR);
              WsCifTap(VK_HP_CLEAR);
              for (UINT16 k : {'9', '4', '6', '6', '4'}) WsCifTap(k);
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(label)));
              const int candY = rowH + charY + 2;
              EXPECT_TRUE(WsChnTouchLabel(label, EV_TOUCH_RELEASED, 238, candY));
              EXPECT_EQ(_WmImeCHNGetCurPage(r.Ime()), 1);
              EXPECT_TRUE(WsChnTouchLabel(label, EV_TOUCH_RELEASED, 1, candY));
              EXPECT_EQ(_WmImeCHNGetCurPage(r.Ime()), 0);
              // Pressing the first candidate highlights it; releasing on it
              // commits it.
              EXPECT_TRUE(WsChnTouchLabel(label, EV_TOUCH_PRESSED, charX + 1, candY));
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 0);
              EXPECT_TRUE(WsChnTouchLabel(label, EV_TOUCH_RELEASED, charX + 1, candY));
              EXPECT_EQ(WsCifFieldText(r.field), u"中");
              // Between the spellings and below the last candidate nothing
              // is touched: not taken.
              EXPECT_FALSE(WsChnTouchLabel(label, EV_TOUCH_RELEASED, 150, candY));
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(Chn2Cif, TheContainerHookGivesTouchesOnTheBoxToTheLabel) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              Chn2CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin, CIMS_PTI_PST);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              WsCifTap('6');
              WsCifTap('4');
              WmRect box{0, 0, 0, 0};
              TASK_ASSERT(ASSERT_TRUE(WsGetEditChnCommonSelectionBoxRect(r.field, &box)));
              // A point on the first candidate, in the main window's
              // coordinates, as the hooked container receives it.
              const WmRect mainAbs = Mgr()->GetWindow(r.main)->GetAbsRect();
              const int x =
                  box.x - mainAbs.x +
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_X) + 1;
              const int y =
                  box.y - mainAbs.y +
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT) +
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_Y) + 2;
              WmEvent ev;
              memset(&ev, 0, sizeof(ev));
              ev.touch.type = EV_TOUCH_PRESSED;
              ev.touch.hDestWindow = r.main;
              ev.touch.rectX = (INT16)x;
              ev.touch.rectY = (INT16)y;
              // The highlight starts elsewhere, so that the press shows.
              INT32 none = kChn2CifNoHighlight;
              r.edit->SetSEAMode(SEAM_nChnSelectionBoxX, &none);
              EXPECT_TRUE(_WsHookEditChnCommonTouchPressedProc(WindowSetState(), &ev));
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 0);
              ev.touch.type = EV_TOUCH_RELEASED;
              EXPECT_TRUE(_WsHookEditChnCommonTouchReleasedProc(WindowSetState(), &ev));
              EXPECT_EQ(WsCifFieldText(r.field), u"米");
              // The key made of the touch names the edit's application and
              // window type.
              const VEZU::CWmWindow* w = Mgr()->GetWindow(r.field);
              TASK_ASSERT(ASSERT_NE(w->GetEventHanderName(), nullptr));
              EXPECT_EQ(WsLines(std::string(" _WsEditChnLabelCommonDoKeyProc): [") +
                                w->GetEventHanderName() + " " + w->GetWindowTypeName() +
                                " hWin: " + std::to_string(r.field) + "]")
                            .size(),
                        1u)
                  << w->GetEventHanderName() << " " << w->GetWindowTypeName();
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(Chn2Cif, TheVirtualEditRouteSelectsOnlyWherePressedAndADragPages) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              Chn2CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin, CIMS_PTI_PST);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              for (UINT16 k : {'9', '4', '6', '6', '4'}) WsCifTap(k);
              WmRect box{0, 0, 0, 0};
              TASK_ASSERT(ASSERT_TRUE(WsGetEditChnCommonSelectionBoxRect(r.field, &box)));
              // Points in the edit window's coordinates, on the candidate row.
              const WmRect editAbs = Mgr()->GetWindow(r.field)->GetAbsRect();
              const int y =
                  box.y - editAbs.y +
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT) +
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_Y) + 2;
              const int first =
                  box.x +
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_X) + 1;
              auto touch = [&](UINT16 type, int x) { return WsChnTouchBox(r.field, type, x, y); };
              // Pressed on the first candidate, released further right: the
              // next page, nothing entered.
              EXPECT_TRUE(touch(EV_TOUCH_PRESSED, first));
              EXPECT_EQ(r.Sea(SEAM_nChnSelBoxCharIndex), 0);
              EXPECT_EQ(r.Sea(SEAM_rectChnSelBoxX), first);
              EXPECT_TRUE(touch(EV_TOUCH_RELEASED, 150));
              EXPECT_EQ(_WmImeCHNGetCurPage(r.Ime()), 1);
              EXPECT_EQ(WsCifFieldText(r.field), u"");
              // The last page holds one candidate: released where pressed,
              // off it, the touch is not taken.
              EXPECT_TRUE(touch(EV_TOUCH_PRESSED, 150));
              EXPECT_EQ(r.Sea(SEAM_nChnSelBoxCharIndex), -1);
              EXPECT_FALSE(touch(EV_TOUCH_RELEASED, 150));
              // Pressed right, released left of it: back a page.
              EXPECT_TRUE(touch(EV_TOUCH_PRESSED, 150));
              EXPECT_TRUE(touch(EV_TOUCH_RELEASED, 100));
              EXPECT_EQ(_WmImeCHNGetCurPage(r.Ime()), 0);
              // Pressed and released on the first candidate: entered.
              EXPECT_TRUE(touch(EV_TOUCH_PRESSED, first));
              EXPECT_TRUE(touch(EV_TOUCH_RELEASED, first));
              EXPECT_EQ(WsCifFieldText(r.field), u"中");
              done = true;
            }));
  EXPECT_TRUE(done);
}

// A null touch event on either route is reported as the event and as its
// touch view, and refused.
TEST(Chn2Cif, ANullTouchIsReportedAsTheEventAndItsTouchView) {
  bool done = false;
  capture::ExpectReports(ASSERTION_ASSERT, "pEvent");
  capture::ExpectReports(ASSERTION_ASSERT, "pTouchEvent");
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              capture::SetReportPolicy(capture::ReportPolicy::Return);
              WsCifChnRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
              EXPECT_FALSE(_WsEditChnLabelNavigateSelectionBox(WindowSetState(), nullptr));
              EXPECT_FALSE(_WsVENavigateSelectionBox(WindowSetState(), nullptr, r.field));
              EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "pEvent").size(), 2u);
              EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "pTouchEvent").size(), 2u);
              done = true;
            }));
  EXPECT_TRUE(done);
}
