// Tests of the Chinese input front end of the edit widgets: pinyin and
// stroke keys of an edit field through the front end's dispatch (spelling,
// selection, paging and commit), the selection box and its label window,
// mode switching through the category cycle, the handle checks of the
// front end's functions, the tone marks and code conversions, and one
// picture of the box with its candidates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsDialogEx.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsSimple.h"
#include "RsrcMgr.h"
#include "WsCifTestSupport.h"
#include "WsConfig.h"
#include "WsDialogExCIF.h"
#include "WsEditAreaCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsEditFieldCIF.h"
#include "WsLabelCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeChn.h"

namespace {

using namespace wstest;
using namespace wsciftest;

const char kChnCifVerify[] = "__WsVerifyWindow(hWinEdit)";

// A main window with one focused edit field in pinyin (or another mode).
struct ChnCifRig : WsCifChnRig {
  explicit ChnCifRig(WsEditInputMode mode = EDIT_INPUTMODE_CHINESE_Pinyin) : WsCifChnRig(mode) {}
};

std::string ChnCifSpellings(void* ime) {
  char buf[256];
  WmImeCPGetSpellBuffer(ime, buf, (INT32)sizeof(buf));
  return buf;
}

std::u16string ChnCifCandidate(void* ime, int i) {
  MCHAR buf[16] = {};
  _WmImeCHNGetPhraseofPage(ime, i, buf, 16);
  std::u16string out;
  for (int k = 0; buf[k] != 0; k++) out += (char16_t)buf[k];
  return out;
}

}  // namespace

TEST(ChnCif, PinyinKeysSpellSelectAndCommitThroughTheEditField) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              ChnCifRig r;
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              ASSERT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_CHINESE_Pinyin);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              // '2', '6', '4' spell "ang": the box opens with the focus in it
              // and its label window laid over it.
              WsCifTap('2');
              WsCifTap('6');
              WsCifTap('4');
              EXPECT_EQ(ChnCifSpellings(r.Ime()), "ang");
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(r.field), 3);
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(r.Sea(SEAM_bFocusSelectionList), 1);
              const HWIN label = (HWIN)r.Sea(SEAM_hWinChnLabel);
              EXPECT_TRUE(Mgr()->IsWindowValid(label));
              EXPECT_EQ(WsCifFieldText(r.field), u"");
              // OK enters selection with no highlight, right highlights the
              // first candidate, OK commits it.
              WsCifTap(VK_HP_OK);
              EXPECT_TRUE(WsIsEditChnCommonSelectChar(r.field));
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), -1);
              WsCifTap(VK_HP_RIGHT);
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 0);
              WsCifTap(VK_HP_OK);
              EXPECT_EQ(WsCifFieldText(r.field), u"昂");
              EXPECT_FALSE(WsIsEditChnCommonSelectChar(r.field));
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(r.field), 0);
              // '6', '4' match "mi" and "ni"; right makes the next spelling
              // active, the index digits commit a phrase of it, and the
              // follow-up characters wait in the box.
              WsCifTap('6');
              WsCifTap('4');
              EXPECT_EQ(ChnCifSpellings(r.Ime()), "mi|ni");
              EXPECT_EQ(ChnCifCandidate(r.Ime(), 0), u"米");
              WsCifTap(VK_HP_RIGHT);
              EXPECT_EQ(_WmImeCHNGetActiveSpell(r.Ime()), 1);
              EXPECT_EQ(ChnCifCandidate(r.Ime(), 1), u"你好");
              WsCifTap('0');
              EXPECT_EQ(r.Sea(SEAM_bDrawSpellIndex), 1);
              WsCifTap('8');  // beyond the digits that select: consumed, nothing
              EXPECT_EQ(WsCifFieldText(r.field), u"昂");
              WsCifTap('2');
              EXPECT_EQ(WsCifFieldText(r.field), u"昂你好");
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              WsCifTap('6');
              WsCifTap('4');
              WsCifTap(VK_HP_RIGHT);
              WsCifTap('0');
              WsCifTap('1');
              EXPECT_EQ(WsCifFieldText(r.field), u"昂你好你");
              EXPECT_EQ(ChnCifCandidate(r.Ime(), 0), u"好");  // what follows 你
              // The right soft key drops what is waiting and closes the box;
              // its label goes with it.
              WsCifTap(VK_HP_RIGHTEASY);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              EXPECT_FALSE(Mgr()->IsWindowValid(label));
              EXPECT_EQ(r.Sea(SEAM_hWinChnLabel), -1);
              EXPECT_EQ(WsCifFieldText(r.field), u"昂你好你");
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, ClearTonesPagesAndModeSwitchKeepTheBoxInStep) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              ChnCifRig r;
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              for (UINT16 k : {'9', '4', '6', '6', '4'}) WsCifTap(k);
              EXPECT_EQ(ChnCifSpellings(r.Ime()), "zhong");
              // Seven candidates: a page of six, down turns to the next.
              EXPECT_EQ(_WmImeCHNGetnPerPage(r.Ime()), 6);
              EXPECT_TRUE(_WmImeCHNCandidateCanMoveNext(r.Ime()));
              WsCifTap(VK_HP_DOWN);
              EXPECT_EQ(_WmImeCHNGetCurPage(r.Ime()), 1);
              WsCifTap(VK_HP_UP);
              EXPECT_EQ(_WmImeCHNGetCurPage(r.Ime()), 0);
              // '*' sets the tone (passed on), the candidates follow it.
              WsCifTap('*');
              EXPECT_EQ(WmImeGetTone(r.Ime()), 1);
              EXPECT_EQ(ChnCifSpellings(r.Ime()), std::string("zhong") + char(27));
              EXPECT_EQ(ChnCifCandidate(r.Ime(), 0), u"中");
              EXPECT_EQ(_WmImeCHNGetnPerPage(r.Ime()), 2);
              // A key that no spelling continues is refused; the box stays.
              WsCifTap('2');
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(r.field), 5);
              // Clear takes the tone first, then one key a press; a long
              // press drops the rest and its release is ignored.
              WsCifTap(VK_HP_CLEAR);
              EXPECT_EQ(WmImeGetTone(r.Ime()), 0);
              WsCifTap(VK_HP_CLEAR);
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(r.field), 4);
              Key(EV_KEY_PRESSED, VK_HP_CLEAR);
              Key(EV_KEY_LONGPRESSED, VK_HP_CLEAR);
              Key(EV_KEY_RELEASED, VK_HP_CLEAR);
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(r.field), 0);
              EXPECT_EQ(WsCifFieldText(r.field), u"");
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              // Switching the mode closes the box.
              WsCifTap('4');
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(WsSetEditChnCommonInputMode(r.field, EDIT_INPUTMODE_ALPHA, FALSE), TRUE);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EXPECT_FALSE(Mgr()->IsWindowValid((HWIN)r.Sea(SEAM_hWinChnLabel)));
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, AFullTextRefusesDigitsAndUpWithTheBoxClosedIsLeftToTheEditor) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              ChnCifRig r;
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              // Up released with the box closed: TRUE, the box stays closed.
              WmEvent up{};
              up.key.type = EV_KEY_RELEASED;
              up.key.hDestWindow = r.field;
              up.key.keyCode = VK_HP_UP;
              EXPECT_EQ(_WsEditChnCommonKeyProc(WindowSetState(), &up), TRUE);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              // Ten bytes of UCS-2 hold five characters: the text is full.
              const MCHAR five[] = {'a', 'b', 'c', 'd', 'e', 0};
              WsSetEditFieldText(r.field, const_cast<MCHAR*>(five));
              WsSetEditFieldRemainCallback(r.field, CWsEdit::GetRemainLengthByUnicode, 10);
              ASSERT_EQ(WsGetEditFieldRemainLength(r.field), 0);
              const size_t soundsBefore = Sounds().size();
              WsCifTap('4');
              WsCifTap('5');  // another digit than the last: refused too
              EXPECT_EQ(Sounds().size(), soundsBefore + 2);
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(r.field), 0);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(WsCifFieldText(r.field), u"abcde");
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, TheImeSpaceShrinksATallEditAreaOnceAndClosingGivesItBack) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();  // the edit area's engine and pages
        const HWIN main = wswidgettest::WidgetNewMain();
        const HWIN area = WsCreateEditArea(main, EDITAREA_STYLE_NOINDEX, 0, 10, 240, 150, nullptr);
        TASK_ASSERT(ASSERT_NE(area, -1));
        Mgr()->_SetFocusWindow(area, __FILE__, __LINE__);
        Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
        ASSERT_EQ(WsSetEditChnCommonInputMode(area, EDIT_INPUTMODE_CHINESE_Pinyin, FALSE), TRUE);
        VEZU::CWmWindow* w = Mgr()->GetWindow(area);
        const int H = WsGetEditChnCommonSelBoxHeight();
        // Closed: nothing to make room for.
        EXPECT_EQ(WsSetEditChnCommonIMESpace(area, TRUE, FALSE), FALSE);
        EXPECT_EQ(w->GetWindowRect().h, 150);
        WsCifTap('6');
        EXPECT_TRUE(WsIsDrawCHNInputBox(area));
        EXPECT_EQ(w->GetWindowRect().h, 150 - H);
        // The box lies across the bottom of the main window's client
        // area, the label window over it.
        WmRect box{0, 0, 0, 0};
        EXPECT_EQ(WsGetEditChnCommonSelectionBoxRect(area, &box), TRUE);
        VEZU::CWmWindow* m = Mgr()->GetWindow(main);
        EXPECT_EQ(box.y + box.h, m->GetAbsRect().y + m->GetClientRect().y + m->GetClientRect().h);
        EXPECT_EQ(box.w, m->GetClientRect().w);
        CWsEditArea* pArea = dynamic_cast<CWsEditArea*>(w);
        TASK_ASSERT(ASSERT_NE(pArea, nullptr));
        INT32 hLabel = 0;
        memcpy(&hLabel, pArea->GetSEAMode(SEAM_hWinChnLabel), sizeof(hLabel));
        VEZU::CWmWindow* label = Mgr()->GetWindow(hLabel);
        TASK_ASSERT(ASSERT_NE(label, nullptr));
        EXPECT_EQ(label->GetAbsRect().y, box.y);
        EXPECT_EQ(label->GetAbsRect().h, H);
        // Opened again while open: one label, no second shrink.
        EXPECT_EQ(WsSetEditChnCommonIMESpace(area, TRUE, FALSE), TRUE);
        INT32 hLabel2 = 0;
        memcpy(&hLabel2, pArea->GetSEAMode(SEAM_hWinChnLabel), sizeof(hLabel2));
        EXPECT_EQ(hLabel2, hLabel);
        EXPECT_EQ(w->GetWindowRect().h, 150 - H);
        // Closing gives the height back and takes the label away.
        WsCifTap(VK_HP_RIGHTEASY);
        EXPECT_FALSE(WsIsDrawCHNInputBox(area));
        EXPECT_EQ(w->GetWindowRect().h, 150);
        EXPECT_FALSE(Mgr()->IsWindowValid(hLabel));
        // The label destroyed from outside closes the space as well.
        WsCifTap('6');
        memcpy(&hLabel, pArea->GetSEAMode(SEAM_hWinChnLabel), sizeof(hLabel));
        TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(hLabel)));
        EXPECT_EQ(w->GetWindowRect().h, 150 - H);
        WmManagerDestroyWindow(Mgr(), hLabel, TRUE, FALSE);
        EXPECT_FALSE(WsIsDrawCHNInputBox(area));
        EXPECT_EQ(w->GetWindowRect().h, 150);
        EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(area), 0);
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
        done = true;
      }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, AFieldInALabelOfASimpleWindowMovesUpAndClosingPutsItBack) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              const HWIN main = wswidgettest::WidgetNewMain();
              CWsSimple* simple = CWsSimple::Create(main, 0, 0, 240, 200);
              TASK_ASSERT(ASSERT_NE(simple, nullptr));
              const HWIN label = WsCreateLabel(simple->GetHandle(), 0, 0, 100, 240, 60, nullptr);
              TASK_ASSERT(ASSERT_NE(label, -1));
              const HWIN field =
                  WsCreateEditField(label, EDITFIELD_STYLE_NORMAL, 0, 8, 240, 44, nullptr);
              TASK_ASSERT(ASSERT_NE(field, -1));
              Mgr()->_SetFocusWindow(field, __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              WsSetEditChnCommonInputMode(field, EDIT_INPUTMODE_CHINESE_Pinyin, FALSE);
              VEZU::CWmWindow* f = Mgr()->GetWindow(field);
              const int H = WsGetEditChnCommonSelBoxHeight();
              WsCifTap('9');
              EXPECT_TRUE(WsIsDrawCHNInputBox(field));
              EXPECT_EQ(f->GetWindowRect().y, 8 - H);
              EXPECT_EQ(simple->GetWindowRect().h, 200 - H);
              WsCifTap(VK_HP_RIGHTEASY);
              EXPECT_FALSE(WsIsDrawCHNInputBox(field));
              EXPECT_EQ(f->GetWindowRect().y, 8);
              EXPECT_EQ(simple->GetWindowRect().h, 200);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, TheKeyQueriesAndTheSecondLookDecideByModeAndState) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              ChnCifRig r;
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              auto second = [&](UINT16 type, UINT16 key, BOOL* p1, BOOL* p2, int* p4) {
                WmEvent ev{};
                ev.key.type = type;
                ev.key.hDestWindow = r.field;
                ev.key.keyCode = key;
                return _WsEditChnCommonKeySecondProc(WindowSetState(), &ev, FALSE, p1, p2, nullptr,
                                                     p4);
              };
              // Nothing spelled: the front end takes no key, the container
              // may move the focus on up and down, '#' becomes a space.
              EXPECT_FALSE(WsIsEditChnCommonInputModeActive(r.field, 0, '2'));
              EXPECT_FALSE(WsIsEditKeyProcess(r.field, VK_HP_UP));
              int key4 = 0;
              BOOL p1 = FALSE, p2 = TRUE;
              EXPECT_EQ(second(EV_KEY_RELEASED, '#', &p1, &p2, &key4), TRUE);
              EXPECT_EQ(key4, VK_HP_SPACE);
              // Spelling: every key but the soft keys, arrows and side keys.
              WsCifTap('6');
              EXPECT_TRUE(WsIsEditChnCommonSpellActiveMode(r.field));
              struct Taken {
                UINT16 key;
                BOOL taken;
              };
              for (const Taken& c : std::vector<Taken>{{'2', TRUE},
                                                       {VK_HP_CLEAR, TRUE},
                                                       {VK_HP_LEFT, FALSE},
                                                       {VK_HP_DOWN, FALSE},
                                                       {VK_HP_RIGHTEASY, FALSE},
                                                       {VK_HP_SIDEUP, FALSE},
                                                       {VK_HP_OK, FALSE}})  // focus in the box
                EXPECT_EQ(WsIsEditChnCommonInputModeActive(r.field, 0, c.key), c.taken) << c.key;
              EXPECT_TRUE(WsIsEditKeyProcess(r.field, VK_HP_UP));
              EXPECT_EQ(second(EV_KEY_RELEASED, '#', &p1, &p2, &key4), TRUE);
              EXPECT_EQ(key4, '#');
              // OK from the text with the box open: the front end takes it.
              WsCifTap(VK_HP_OK);
              WsCifTap(VK_HP_OK);  // the highlight is none: nothing committed
              EXPECT_EQ(WsCifFieldText(r.field), u"");
              INT32 inText = 0;  // the focus back in the text, the box open
              r.edit->SetSEAMode(SEAM_bFocusSelectionList, &inText);
              EXPECT_TRUE(WsIsEditChnCommonInputModeActive(r.field, 0, VK_HP_OK));
              // '*' held: consumed only for the categories of digits and
              // symbols.
              r.edit->SetCategory(32);
              p1 = FALSE;
              p2 = TRUE;
              EXPECT_EQ(second(EV_KEY_LONGPRESSED, '*', &p1, &p2, &key4), TRUE);
              EXPECT_TRUE(p1);
              EXPECT_FALSE(p2);
              r.edit->SetCategory(EDIT_CATEGORY_DEFAULT);
              p1 = FALSE;
              p2 = TRUE;
              second(EV_KEY_LONGPRESSED, '*', &p1, &p2, &key4);
              EXPECT_FALSE(p1);
              EXPECT_TRUE(p2);
              // Alpha: right at the end of the text becomes '#'; the front
              // end takes nothing.
              WsSetEditChnCommonInputMode(r.field, EDIT_INPUTMODE_ALPHA, FALSE);
              EXPECT_FALSE(WsIsEditChnCommonInputModeActive(r.field, 0, '2'));
              key4 = 0;
              second(EV_KEY_RELEASED, VK_HP_RIGHT, &p1, &p2, &key4);
              EXPECT_EQ(key4, '#');
              // The read-only and full-screen Chinese styles take nothing.
              Mgr()->GetWindow(r.field)->SetWindowStyle(EDITFIELD_STYLE_CHN_INPUT);
              EXPECT_FALSE(WsIsEditKeyProcess(r.field, VK_HP_UP));
              EXPECT_FALSE(WsIsEditChnCommonInputModeActive(r.field, 0, VK_HP_OK));
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, ADialogScrollsTheEditAboveTheBoxAndBackWhenItCloses) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();  // the edit fields' engines and lists
        const HWIN main = wswidgettest::WidgetNewMain();
        const HWIN dialog = WsCreateDialogEx(main, DIALOGEX_STYLE_NORMAL, 0, 40, 240, 100, nullptr);
        TASK_ASSERT(ASSERT_NE(dialog, -1));
        const HWIN top = WsCreateEditField(dialog, EDITFIELD_STYLE_NORMAL, 0, 0, 240, 44, nullptr);
        const HWIN low = WsCreateEditField(dialog, EDITFIELD_STYLE_NORMAL, 0, 50, 240, 44, nullptr);
        TASK_ASSERT(ASSERT_NE(low, -1));
        WsAddDialogExItem(dialog, top);
        WsAddDialogExItem(dialog, low);
        Mgr()->_SetFocusWindow(low, __FILE__, __LINE__);
        Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
        WsSetEditChnCommonInputMode(low, EDIT_INPUTMODE_CHINESE_Pinyin, FALSE);
        VEZU::CWmWindow* t = Mgr()->GetWindow(top);
        VEZU::CWmWindow* l = Mgr()->GetWindow(low);
        const WmRect topBefore = t->GetWindowRect();
        const WmRect lowBefore = l->GetWindowRect();
        const int dialogH = Mgr()->GetWindow(dialog)->GetWindowRect().h;
        const int missing = lowBefore.y + lowBefore.h + WsGetEditChnCommonSelBoxHeight() - dialogH;
        ASSERT_GT(missing, 0);
        WsCifTap('4');
        EXPECT_TRUE(WsIsDrawCHNInputBox(low));
        // Every item scrolled up by what was missing; the edit keeps
        // its height.
        EXPECT_EQ(t->GetWindowRect().y, topBefore.y - missing);
        EXPECT_EQ(l->GetWindowRect().y, lowBefore.y - missing);
        EXPECT_EQ(l->GetWindowRect().h, lowBefore.h);
        WsCifTap(VK_HP_RIGHTEASY);
        EXPECT_FALSE(WsIsDrawCHNInputBox(low));
        EXPECT_EQ(t->GetWindowRect().y, topBefore.y);
        EXPECT_EQ(l->GetWindowRect().y, lowBefore.y);
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
        done = true;
      }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, KeyboardLettersAndTheDelimiterSpellAPhrase) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              ChnCifRig r;
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              for (UINT16 k : {'Z', 'H', 'O', 'N', 'G'}) WsCifTap(k);
              EXPECT_EQ(ChnCifSpellings(r.Ime()), "zhong");
              // The delimiter only after a spelling, and only where a
              // syllable ends.
              WsCifTap('#');
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(r.field), 6);
              for (UINT16 k : {'G', 'U', 'O'}) WsCifTap(k);
              EXPECT_EQ(ChnCifSpellings(r.Ime()), "zhong guo");
              EXPECT_EQ(ChnCifCandidate(r.Ime(), 0), u"中国");
              EXPECT_EQ(_WmImeCHNGetnPerPage(r.Ime()), 1);
              // A letter that no spelling continues is refused.
              WsCifTap('X');
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(r.field), 9);
              WsCifTap('0');
              WsCifTap('1');
              EXPECT_EQ(WsCifFieldText(r.field), u"中国");
              // Nothing spelled: '#' is left to the editor.
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(r.field), 0);
              EXPECT_EQ(WmImeCPSetDelimiter(r.Ime()), FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, StrokeKeysMatchCharactersAndZeroTogglesSelection) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              ChnCifRig r(EDIT_INPUTMODE_CHINESE_S_Stroke);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              ASSERT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_CHINESE_S_Stroke);
              for (UINT16 k : {'2', '5', '1'}) WsCifTap(k);
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(std::string(_WmImeCHNGetSpellBuf(r.Ime())), "251");
              EXPECT_EQ(ChnCifCandidate(r.Ime(), 0), u"口");
              EXPECT_EQ(ChnCifCandidate(r.Ime(), 1), u"日");
              EXPECT_EQ(ChnCifCandidate(r.Ime(), 2), u"中");
              // '0' twice: back where it was.
              WsCifTap('0');
              EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 1);
              WsCifTap('0');
              EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 0);
              EXPECT_EQ(r.Sea(SEAM_bDrawSpellIndex), 0);
              // The wildcard '6' matches any stroke; a digit commits.
              WsCifTap('6');
              EXPECT_EQ(ChnCifCandidate(r.Ime(), 0), u"日");
              WsCifTap('0');
              WsCifTap('2');
              EXPECT_EQ(WsCifFieldText(r.field), u"中");
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, TheCategoryCycleChoosesTheNextModeOrRefuses) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              ChnCifRig r(EDIT_INPUTMODE_T9);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              ASSERT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_T9);
              r.edit->SetCategory(0x04 | 0x01);  // pinyin and alpha only
              for (WsEditInputMode expect :
                   {EDIT_INPUTMODE_ALPHA, EDIT_INPUTMODE_CHINESE_Pinyin, EDIT_INPUTMODE_ALPHA}) {
                EXPECT_EQ(WsSetEditChnCommonInputMode(r.field, EDIT_INPUTMODE_MAX, TRUE), TRUE);
                EXPECT_EQ(r.edit->GetInputMode(), expect);
              }
              r.edit->SetCategory(0x01);  // the current mode's bit alone
              EXPECT_EQ(WsSetEditChnCommonInputMode(r.field, EDIT_INPUTMODE_MAX, TRUE), FALSE);
              EXPECT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              // A mode outside the cycle has no next one.
              r.edit->SetInputMode(EDIT_INPUTMODE_SYMBOL);
              EXPECT_EQ(WsSetEditChnCommonInputMode(r.field, EDIT_INPUTMODE_MAX, TRUE), FALSE);
              // The category is one for the system; out-of-range values are
              // ignored.
              EXPECT_EQ(WsGetEditChnCommonInputMethod(), CIMS_PTI_PST);
              EXPECT_EQ(WsSetEditChnCommonInputMethod(CIMS_PTI_PS), TRUE);
              EXPECT_EQ(WsGetEditChnCommonInputMethod(), CIMS_PTI_PS);
              WsSetEditChnCommonInputMethod(CIMS_MAX);
              EXPECT_EQ(WsGetEditChnCommonInputMethod(), CIMS_PTI_PS);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, FunctionsRefuseADeadHandleAndAnotherKindOfWindow) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();  // the main window's lists
        capture::ExpectReports(ASSERTION_REQUIRE, kChnCifVerify);
        const HWIN main = wswidgettest::WidgetNewMain();
        struct Case {
          const char* name;
          std::function<long(HWIN)> call;
          long failure;     // for a dead handle
          long otherValue;  // for a main window (no report)
        };
        const std::vector<Case> cases = {
            {"InputModeActive",
             [](HWIN h) { return (long)WsIsEditChnCommonInputModeActive(h, 0, '2'); }, 0, 0},
            {"SetInputMode",
             [](HWIN h) {
               return (long)WsSetEditChnCommonInputMode(h, EDIT_INPUTMODE_ALPHA, FALSE);
             },
             0, 0},
            {"ChnSpellcode", [](HWIN h) { return (long)WsCheckEditChnCommonChnSpellcode(h); }, 0,
             -1},
            {"SpellActive", [](HWIN h) { return (long)WsIsEditChnCommonSpellActiveMode(h); }, 0, 0},
            {"SelectChar", [](HWIN h) { return (long)WsIsEditChnCommonSelectChar(h); }, 0, 0},
            {"EnabledDrawing",
             [](HWIN h) { return (long)_WsEnabledEditChnCommonDrawing(h, FALSE); }, 0, 1},
            {"KeyProcess", [](HWIN h) { return (long)WsIsEditKeyProcess(h, VK_HP_UP); }, 0, 0},
            {"SpellBox", [](HWIN h) { return (long)WsDrawEditChnCommonSpellBox(h); }, 0, 0},
            {"SetIMESpace", [](HWIN h) { return (long)WsSetEditChnCommonIMESpace(h, TRUE, FALSE); },
             0, 0},
            {"DeleteIMESpace", [](HWIN h) { return (long)WsDeleteEditChnCommonIMESpace(h, FALSE); },
             0, 0},
        };
        for (const Case& c : cases) {
          capture::Reset();
          capture::ExpectReports(ASSERTION_REQUIRE, kChnCifVerify);
          EXPECT_EQ(c.call(998), c.failure) << c.name;
          const std::vector<capture::Report> dead = capture::Reports();
          ASSERT_EQ(dead.size(), 1u) << c.name;
          EXPECT_EQ(dead[0].expression, kChnCifVerify) << c.name;
          EXPECT_EQ(dead[0].message, "hWinEdit = 998\n") << c.name;
          EXPECT_EQ(c.call(main), c.otherValue) << c.name;
          EXPECT_EQ(capture::Reports().size(), 1u) << c.name;
        }
        // The queries that answer without a check.
        EXPECT_FALSE(WsIsDrawCHNInputBox(998));
        EXPECT_EQ(WsSetCHNInputInit(998), TRUE);
        EXPECT_EQ(WsClearEditChnCommonAllSpellCode(998), TRUE);
        EXPECT_EQ(WsCreateEditChinesePanel(998), -1);
        EXPECT_EQ(_WsEditRMenuTimeout(1234), 1234);
        EXPECT_EQ(WsEditEditChnCommonUDB(), TRUE);
        EXPECT_EQ(__WsGetEditChnCommonWordCount(nullptr), -1);
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
        done = true;
      }));
  EXPECT_TRUE(done);
}

// Every edit window keeps its own description, naming it, which the
// functions of the older interface take; other windows and dead handles
// have none (and no report).
TEST(ChnCif, EachEditWindowHasItsOwnDescriptionOfTheOlderInterface) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the main window's lists
              ChnCifRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
              TASK_ASSERT(ASSERT_NE(r.field, -1));
              const HWIN area = WsCreateEditArea(r.main, 0, 0, 100, 240, 80, nullptr);
              TASK_ASSERT(ASSERT_NE(area, -1));
              WsEditInfo* pField = __WsGetEditChnCommonEditInfo(r.field);
              WsEditInfo* pArea = __WsGetEditChnCommonEditInfo(area);
              TASK_ASSERT(ASSERT_NE(pField, nullptr));
              TASK_ASSERT(ASSERT_NE(pArea, nullptr));
              EXPECT_NE(pField, pArea);
              EXPECT_EQ(pField->hWin, r.field);
              EXPECT_EQ(pArea->hWin, area);
              // The same record each time, and the editor's own modes behind it.
              EXPECT_EQ(__WsGetEditChnCommonEditInfo(r.field), pField);
              EXPECT_EQ(_WsGetEditInputMode(pField), EDIT_INPUTMODE_CHINESE_Pinyin);
              EXPECT_EQ(__WsGetEditChnCommonEditInfo(r.main), nullptr);
              EXPECT_EQ(__WsGetEditChnCommonEditInfo(998), nullptr);
              EXPECT_TRUE(capture::Reports().empty());
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ChnCif, ToneMarksCodesAndLengthsConvert) {
  // Tone marks: the vowel that takes it and the mark for each tone.
  struct ToneCase {
    const char* syllable;
    int tone;  // 1..5
    std::u16string expect;
  };
  const std::vector<ToneCase> tones = {
      {"zhong", 1, u"zh\u014Dng"}, {"hao", 3, u"h\u01CEo"}, {"xie", 4, u"xi\u00E8"},
      {"liu", 2, u"li\u00FA"},     {"gui", 4, u"gu\u00EC"}, {"ni", 3, u"n\u01D0"},
      {"lu", 5, u"l\uE000"},       {"ma", 5, u"m\u0227"},   {"m", 1, u"m"},
  };
  for (const ToneCase& c : tones) {
    MCHAR text[16] = {};
    int n = 0;
    for (const char* p = c.syllable; *p != 0; p++) text[n++] = (MCHAR)*p;
    text[n++] = (MCHAR)(26 + c.tone);
    EXPECT_EQ(__WsConvertToneChar(text, n), TRUE);
    std::u16string out;
    for (int i = 0; text[i] != 0; i++) out += (char16_t)text[i];
    EXPECT_EQ(out, c.expect) << c.syllable << c.tone;
  }
  // Without a tone code the text stays.
  MCHAR plain[4] = {'m', 'a', 0, 0};
  __WsConvertToneChar(plain, 2);
  EXPECT_EQ(plain[1], 'a');
  // Bopomofo codes.
  const std::vector<std::pair<int, int>> bpmf = {{149, 0x311A}, {164, 0x3129}, {192, 0x3105},
                                                 {228, 0x3129}, {162, 0x30FC}, {226, 0x30FC},
                                                 {65, 65},      {148, 148},    {229, 229}};
  for (const auto& [code, uni] : bpmf) {
    EXPECT_EQ(__WsEditChnCommonBPMFInternalToUnicode((unsigned char)code), uni) << code;
    const bool inRange = (code >= 149 && code <= 164) || (code >= 192 && code <= 228);
    EXPECT_EQ(__WsIsEditChnCommonBPMFChar((unsigned char)code) != 0, inRange) << code;
  }
  // UTF-8 lengths: "a", U+4E2D and the stored line feed U+20AF.
  unsigned short s[] = {'a', 0x4E2D, 0x20AF, 0x00E9, 0};
  EXPECT_EQ(WsGetEditChnCommonStrLengthUniToUTF8(s, 3), 5);
  EXPECT_EQ(WsGetEditChnCommonStrLengthUniToUTF8(s, 10), 7);
  // Delimiters replaced in place; an empty length is refused.
  MCHAR d[] = {'a', '|', 'b', '|', 0};
  EXPECT_EQ(__WsConvertEditChnCommonDelimiter(d, 4, '|', ' '), TRUE);
  EXPECT_EQ(d[1], ' ');
  EXPECT_EQ(d[3], ' ');
  EXPECT_EQ(__WsConvertEditChnCommonDelimiter(d, 0, ' ', '|'), FALSE);
  EXPECT_EQ(__WsConvertEditChnCommonDelimiter(nullptr, 4, ' ', '|'), FALSE);
}

TEST(ChnCif, TheSelectionBoxShowsSpellingsCandidatesAndTheHighlight) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              ChnCifRig r;
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              // Spellings "mi" and "ni", the second active; its candidates
              // with their index digits, the phrase highlighted.
              for (UINT16 k : {(UINT16)'6', (UINT16)'4', (UINT16)VK_HP_RIGHT}) WsCifTap(k);
              WsCifTap(VK_HP_OK);  // selection with the index digits
              WsCifTap(VK_HP_RIGHT);
              WsCifTap(VK_HP_RIGHT);
              EXPECT_EQ(ChnCifSpellings(r.Ime()), "mi|ni");
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 1);
              WmRect box{0, 0, 0, 0};
              EXPECT_EQ(WsGetEditChnCommonSelectionBoxRect(r.field, &box), TRUE);
              EXPECT_EQ(box.h, WsGetEditChnCommonSelBoxHeight());
              SnapPanel("chncif_selbox");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/chncif_selbox.png"));
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Pinyin's left and right arrows: while keys are typed they move between
// the spellings and stand on the spelling row; with nothing typed they are
// still drawn, on the candidate row.
TEST(ChnCif, PinyinArrowsStandOnTheSpellingRowOnlyWhileKeysAreTyped) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              ChnCifRig r;
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              WmBitmap* pLeft = _RsrcLoadWindowBitmap("WsRsrcCHN.rbm", 22);
              TASK_ASSERT(ASSERT_NE(pLeft, nullptr));
              const INT32 bw = pLeft->rectW, bh = pLeft->rectH;
              RsrcFreeBitmap(pLeft);
              const INT32 spellRowY =
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_LR_START_Y);
              const INT32 charRowY = CWsShapeConfig::GetGlobalShape(
                  WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_CS_LR_START_Y);
              const INT32 x0 =
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_LEFT_MARGIN);
              // Rows of the left arrow's columns that differ from the fill.
              auto drawnRows = [&](INT32 from, INT32 to) {
                const HGC hGC = WmCreateWindowGC(r.main);
                WmRect box{0, 0, 240, charRowY + bh + 4};
                WmDrawFilledRect(hGC, 0x0841, box.x, box.y, box.w, box.h);
                EXPECT_TRUE(__WsDrawEditChnCommonSpellBoxLRArrow(hGC, r.field, &box));
                int rows = 0;
                for (INT32 y = from; y < to; y++) {
                  bool differs = false;
                  for (INT32 x = x0; x < x0 + bw && !differs; x++) {
                    COLOR32 px = 0;
                    WmGetPixel(hGC, x, y, &px);
                    differs = (COLOR)px != 0x0841;
                  }
                  rows += differs;
                }
                WmDeleteGC(hGC);
                return rows;
              };
              INT32 one = 1;
              r.edit->SetSEAMode(SEAM_bFocusSelectionList, &one);
              TASK_ASSERT(ASSERT_EQ(WmImeCPGetIsSpellActiveMode(r.Ime()), 0));
              EXPECT_EQ(drawnRows(spellRowY, charRowY), 0) << "nothing typed: not on the spellings";
              EXPECT_GT(drawnRows(charRowY, charRowY + bh), 0);
              WsCifTap('6');
              TASK_ASSERT(ASSERT_EQ(WmImeCPGetIsSpellActiveMode(r.Ime()), 1));
              TASK_ASSERT(ASSERT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 0));
              EXPECT_GT(drawnRows(spellRowY, spellRowY + bh), 0) << "typed: on the spellings";
              EXPECT_EQ(drawnRows(spellRowY + bh, charRowY + bh), 0);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// A picture of an edit area's text that has the focus takes the keys:
// the front end leaves them (and the handwriting keys) to the area, draws
// no box, and a mode change gives the area a released left key, which
// leaves the picture.
TEST(ChnCif, AFocusedPictureOfAnAreaTakesTheKeysAndAModeChangeLeavesIt) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = wswidgettest::WidgetNewMain();
              const HWIN area =
                  WsCreateEditArea(main, EDITAREA_STYLE_NOINDEX, 0, 10, 240, 150, nullptr);
              TASK_ASSERT(ASSERT_NE(area, -1));
              Mgr()->_SetFocusWindow(area, __FILE__, __LINE__);
              WsSetEditChnCommonInputMode(area, EDIT_INPUTMODE_CHINESE_Pinyin, FALSE);
              CWsEditArea* a = CWsEditArea::FromHandle(area);
              TASK_ASSERT(ASSERT_TRUE(WsEditAreaInsertObject(
                  area, EDITAREA_NO_PAGE, CObjectInfo::CreateObject(WM_OBJECT_IMAGE))));
              a->SetCurTextObject();  // the picture before the cursor
              TASK_ASSERT(ASSERT_NE(a->GetCurObject(), nullptr));
              TASK_ASSERT(ASSERT_TRUE(a->GetCurObject()->SetFocus(TRUE)));
              WmEvent ev{};
              ev.key.type = EV_KEY_RELEASED;
              ev.key.hDestWindow = area;
              ev.key.keyCode = '4';
              EXPECT_EQ(_WsEditChnCommonKeyProc(WindowSetState(), &ev), TRUE);
              EXPECT_EQ(WsCheckEditChnCommonChnSpellcode(area), 0);  // nothing spelled
              EXPECT_EQ(_WsEditHwrChnCommonKeyProc(WindowSetState(), &ev), TRUE);
              INT32 one = 1;
              a->SetSEAMode(SEAM_bDrawSelectionBox, &one);
              EXPECT_FALSE(WsDrawEditChnCommonSpellBox(area));
              INT32 zero = 0;
              a->SetSEAMode(SEAM_bDrawSelectionBox, &zero);
              WsSetEditChnCommonInputMode(area, EDIT_INPUTMODE_CHINESE_S_Stroke, FALSE);
              EXPECT_FALSE(a->GetCurObject() != nullptr && a->GetCurObject()->IsFocused());
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// A full text still takes: in predictive pinyin '1' over a selected text
// block; with the application's calculator, T9's '0' over a text block of
// an area on the virtual keypad (another digit than the last one is
// refused there otherwise).
TEST(ChnCif, AFullTextTakesKeysThatReplaceASelectedBlock) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              ChnCifRig r;
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              const MCHAR five[] = {'a', 'b', 'c', 'd', 'e', 0};
              WsSetEditFieldText(r.field, const_cast<MCHAR*>(five));
              WsSetEditFieldLimitLength(r.field, 5);
              ASSERT_EQ(WsGetEditFieldRemainLength(r.field), 0);
              TASK_ASSERT(ASSERT_TRUE(r.edit->TextSetBlock(r.edit->GetHText(), TRUE)));
              WmEvent ev{};
              ev.key.type = EV_KEY_RELEASED;
              ev.key.hDestWindow = r.field;
              ev.key.keyCode = '1';
              size_t sounds = Sounds().size();
              EXPECT_EQ(_WsEditChnCommonKeyProc(WindowSetState(), &ev), TRUE);
              EXPECT_EQ(Sounds().size(), sounds);
              // T9 on an area linked to the keypad.
              const HWIN area =
                  WsCreateEditArea(r.main, EDITAREA_STYLE_NOINDEX, 0, 60, 240, 100, nullptr);
              CWsEditArea* a = CWsEditArea::FromHandle(area);
              VEZU::CWmWindow* pad =
                  new VEZU::CWmWindow(WINDOW_VIRTUALEDITPAD, SCREEN_0, r.main, "Pad");
              a->SetVirtualKeypadWindow(pad->GetHandle(), TRUE);
              Mgr()->_SetFocusWindow(area, __FILE__, __LINE__);
              WsSetEditChnCommonInputMode(area, EDIT_INPUTMODE_T9, FALSE);
              WsSetEditAreaRemainCallback(area, CWsEdit::GetRemainLengthByUnicode, 10);
              WsSetEditAreaText(area, const_cast<MCHAR*>(five));
              ASSERT_EQ(WsGetEditAreaRemainLength(area), 0);
              TASK_ASSERT(ASSERT_TRUE(a->TextSetBlock(a->GetHText(), TRUE)));
              ev.key.hDestWindow = area;
              ev.key.keyCode = '0';
              sounds = Sounds().size();
              EXPECT_EQ(_WsEditChnCommonKeyProc(WindowSetState(), &ev), TRUE);
              EXPECT_EQ(Sounds().size(), sounds);
              ev.key.keyCode = '5';
              EXPECT_EQ(_WsEditChnCommonKeyProc(WindowSetState(), &ev), FALSE);
              EXPECT_EQ(Sounds().size(), sounds + 1);
              a->SetVirtualKeypadWindow(-1, FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// A drag across the field and a rotation of the screen both close the box
// and give its space back; a browser's field has the close scroll its page
// back.
TEST(ChnCif, ADragAndARotationCloseTheBox) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
        static WmEventMapEntry map[] = {
            {0x0000, 0xFFFF, [](WmState*, WmEvent*) -> BOOL { return TRUE; }}, {0, 0, nullptr}};
        ChnCifRig r;
        TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
        struct Case {
          const char* name;
          const char* app;  // the field's event handler, or none
          bool rotate;
          int scrollChanged;  // the flag after the close
        };
        for (const Case& c : {Case{"drag", nullptr, false, 0}, Case{"rotation", nullptr, true, 0},
                              Case{"browser rotation", "Browser", true, 1}}) {
          if (c.app != nullptr) {
            HEventHandler eh = WmGetEventHandlerByName((char*)c.app);
            if (eh == INVALID_HOBJ)
              eh = WmCreateEventHandler(c.app, nullptr, map, INVALID_HOBJ, EM_EH_CREATE_START);
            Mgr()->GetWindow(r.field)->SetEventHandler(eh);
          }
          for (UINT16 k : {'2', '6', '4'}) WsCifTap(k);
          TASK_ASSERT(ASSERT_TRUE(WsIsDrawCHNInputBox(r.field)) << c.name);
          const HWIN label = (HWIN)r.Sea(SEAM_hWinChnLabel);
          WmEvent e = {};
          if (c.rotate) {
            r.edit->Rotate(WindowSetState(), e);
          } else {
            e.touch.prevX = 100;
            e.touch.rectX = 120;
            r.edit->TouchMoved(WindowSetState(), e);
          }
          EXPECT_FALSE(WsIsDrawCHNInputBox(r.field)) << c.name;
          EXPECT_FALSE(Mgr()->IsWindowValid(label)) << c.name;
          EXPECT_EQ(r.Sea(SEAM_bScrollChanged), c.scrollChanged) << c.name;
          WsClearEditChnCommonAllSpellCode(r.field);
        }
        done = true;
      }));
  EXPECT_TRUE(done);
}

// Keys the front end leaves to a pinyin or stroke field reach the engine
// only as the input method allows: the predictive methods pass space and
// punctuation (and, in pinyin, "1"), the others only "#" (and "1" in
// pinyin); every other key counts as handled and types nothing. A space
// shows which way a key went: the engine types it.
TEST(ChnCif, KeysTheFrontEndLeavesReachTheEngineByInputMethod) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the edit field's engine and lists
              const ChnInputMethodCategory before = WsGetEditChnCommonInputMethod();
              struct Case {
                WsEditInputMode mode;
                ChnInputMethodCategory method;
                UINT16 key;
                bool typed;
              };
              const Case cases[] = {
                  {EDIT_INPUTMODE_CHINESE_Pinyin, CIMS_PTI_PS, 32, true},
                  {EDIT_INPUTMODE_CHINESE_Pinyin, CIMS_PTI_PS, '*', false},
                  {EDIT_INPUTMODE_CHINESE_Pinyin, CIMS_NPTI_PS, 32, false},
                  {EDIT_INPUTMODE_CHINESE_S_Stroke, CIMS_PTI_PS, 32, true},
                  {EDIT_INPUTMODE_CHINESE_S_Stroke, CIMS_NPTI_PS, 32, false},
              };
              for (const Case& c : cases) {
                ChnCifRig r(c.mode);
                TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
                WsSetEditChnCommonInputMethod(c.method);
                WmEvent e = {};
                e.key.type = EV_KEY_RELEASED;
                e.key.hDestWindow = r.field;
                e.key.keyCode = c.key;
                r.edit->KeyPressed(WindowSetState(), e);
                EXPECT_EQ(!WsCifFieldText(r.field).empty(), c.typed)
                    << c.mode << " " << (int)c.method << " " << c.key;
              }
              WsSetEditChnCommonInputMethod(before);
              done = true;
            }));
  EXPECT_TRUE(done);
}
