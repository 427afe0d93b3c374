// Tests of the Chinese input front end's user phrases, menus and
// full-screen editor (the add-phrase popup, the deletion of a user phrase,
// the input-mode menu, the option menu of the LS_OPTION_MENU style, the
// full-screen editor with its option menu and sub-menus), of the bopomofo
// methods (predictive and not) and of the engine's bopomofo table and user
// phrase dictionary they rely on, kept in its file on the phone's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsMenuBox.h"
#include "CWsMessageBox.h"
#include "CWsSoftkey.h"
#include "FmTestFiles.h"
#include "WmGrpInterfaceCIF.h"
#include "WmInput.h"
#include "WsChnTestSupport.h"
#include "WsCifTestSupport.h"
#include "WsConfig.h"
#include "WsEditAreaCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsEditChnPhraseCIF.h"
#include "WsEditFieldCIF.h"
#include "WsMainCIF.h"
#include "WsMenuBoxCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "graphics/WmGrpCore.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeChn.h"

namespace {

using namespace wstest;
using namespace wsciftest;

struct Chn3CifRig : WsChnCategoryRig {
  explicit Chn3CifRig(WsEditInputMode mode, ChnInputMethodCategory category = CIMS_PTI_PST)
      : WsChnCategoryRig(mode, category) {}
};

std::u16string Chn3CifWide(const MCHAR* w) {
  std::u16string out;
  for (; w != nullptr && *w != 0; ++w) out += (char16_t)*w;
  return out;
}

std::vector<MCHAR> Chn3CifText(const std::u16string& s) {
  std::vector<MCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

// The candidates of the current page, each whole.
std::vector<std::u16string> Chn3CifPage(void* ime) {
  std::vector<std::u16string> out;
  for (int i = 0; i < _WmImeCHNGetnPerPage(ime); i++) {
    MCHAR buf[WM_IME_CHN_PHRASE_MAX] = {};
    _WmImeCHNGetPhraseofPage(ime, i, buf, WM_IME_CHN_PHRASE_MAX);
    out.push_back(Chn3CifWide(buf));
  }
  return out;
}

// The spellings of the predictive input with the engine's bopomofo codes
// turned into the letters.
std::u16string Chn3CifBpmfSpellings(void* ime) {
  char buf[256];
  WmImeCPGetSpellBuffer(ime, buf, (INT32)sizeof(buf));
  std::u16string out;
  for (const char* q = buf; *q != 0; q++) {
    const unsigned char c = (unsigned char)*q;
    out += (char16_t)__WsEditChnCommonBPMFInternalToUnicode(c);
  }
  return out;
}

// A phrase put into the user dictionary through a state's edit.
INT32 Chn3CifSave(void* ime, const std::u16string& phrase) {
  WmImeStartCPUdbEdit(ime);
  std::vector<MCHAR> w = Chn3CifText(phrase);
  WmImeSaveCPUdbEntry(ime, w.data(), (INT32)phrase.size());
  return WmImeCPWriteCUdbData(ime);
}

// How many modal message boxes have run so far.
size_t Chn3CifModalRuns() { return WsLines("):Leave --> Process").size(); }

// No report expected (the assertion kinds start at 0).
const int kChn3CifNoReport = -100;

// A key press posted for a modal box to take.
void Chn3CifAnswer(UINT16 key) { wminput::Post(wminput::KeyRecord(EV_KEY_PRESSED, key)); }

void Chn3CifNotify(HWIN hMenu, UINT16 code, int command) {
  Mgr()->NotifyWindow(hMenu, hMenu, code, (ULONG)command, 0, nullptr);
}

std::vector<int> Chn3CifMenuCommands(HWIN hMenu) {
  std::vector<int> out;
  for (int cmd = 0; cmd <= IDM_WS_DONE; cmd++) {
    CWsMenuBox* box = WsFrameLookupWindow<CWsMenuBox>(hMenu);
    if (box != nullptr && box->GetPositionByCommand(cmd) >= 0) out.push_back(cmd);
  }
  return out;
}

// Key presses the field's event map saw (it passes every key on).
std::vector<UINT16> gChn3CifKeys;
BOOL Chn3CifOnKey(WmState* pState, WmEvent* pEvent) {
  gChn3CifKeys.push_back(pEvent->key.keyCode);
  VEZU::CWmWindow* w = Mgr()->GetWindow(pEvent->key.hDestWindow);
  return w != nullptr ? w->CallNextListener(pState, *pEvent) : TRUE;
}
WmEventMapEntry gChn3CifKeyMap[] = {{EV_KEY_PRESSED, EV_KEY_PRESSED, Chn3CifOnKey},
                                    {0xFFFF, 0xFFFF, nullptr}};

// A main window with a focused edit field of the style given.
struct Chn3CifStyled {
  HWIN main = -1;
  HWIN field = -1;
  explicit Chn3CifStyled(int style, WmEventMapEntry* map = nullptr) {
    main = wswidgettest::WidgetNewMain();
    field = WsCreateEditField(main, style, 0, 10, 240, 44, map);
    Mgr()->_SetFocusWindow(field, __FILE__, __LINE__);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  }
  ~Chn3CifStyled() {
    if (Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
};

}  // namespace

// The engine's user phrase dictionary: a phrase is spelt from the readings
// of its characters and offered first; what it cannot spell, an empty or
// too long phrase and a write without an edit are refused; a reset of the
// Chinese input cancels the edit unless it is kept; deleting takes user
// phrases only.
TEST(Chn3Cif, EngineUserPhrasesAreSpeltOfferedFirstAndDeleted) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              Chn3CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              void* ime = r.Ime();
              EXPECT_EQ(_WmImeCHNGetUdbValue(ime), 0);
              // Without an edit nothing is staged or written.
              std::vector<MCHAR> w = Chn3CifText(u"你们");
              EXPECT_FALSE(WmImeSaveCPUdbEntry(ime, w.data(), 2));
              EXPECT_EQ(WmImeCPWriteCUdbData(ime), 0);
              // Refused: a character without a reading, empty, too long.
              EXPECT_EQ(Chn3CifSave(ime, u"你a"), 0);
              EXPECT_FALSE(WmImeCPIsUDBEditActive(ime));
              EXPECT_EQ(Chn3CifSave(ime, u""), 0);
              EXPECT_EQ(Chn3CifSave(ime, std::u16string(WM_IME_CHN_PHRASE_MAX, u'你')), 0);
              EXPECT_EQ(Chn3CifSave(ime, u"你们"), 1);
              EXPECT_EQ(Chn3CifSave(ime, u"你们"), 1);  // once only
              // "ni men" is a spelling now; the phrase leads its page.
              for (UINT16 k : {'6', '4', '6', '3', '6'}) WsCifTap(k);
              char spell[128];
              WmImeCPGetSpellBuffer(ime, spell, (INT32)sizeof(spell));
              EXPECT_EQ(std::string(spell), "ni men");
              EXPECT_EQ(Chn3CifPage(ime), (std::vector<std::u16string>{u"你们"}));
              // A reset cancels an edit unless the edit is kept.
              WmImeStartCPUdbEdit(ime);
              _WmImeCHNCtrlStroke(ime);
              EXPECT_FALSE(WmImeCPIsUDBEditActive(ime));
              WmImeStartCPUdbEdit(ime);
              WmImeT9CPNoClearUDBbit(ime, 1);
              _WmImeCHNCtrlStroke(ime);
              EXPECT_TRUE(WmImeCPIsUDBEditActive(ime));
              WmImeCancelCPUdbEdit(ime);
              EXPECT_FALSE(WmImeCPIsUDBEditActive(ime));
              // Deleting: a table phrase is no user phrase; the user's goes.
              WsClearEditChnCommonAllSpellCode(r.field);
              for (UINT16 k : {'6', '4', '4', '2', '6'}) WsCifTap(k);  // "ni hao"
              EXPECT_EQ(Chn3CifPage(ime), (std::vector<std::u16string>{u"你好"}));
              EXPECT_TRUE(WmImeUdbSetCurSelectionPos(ime, 0));
              EXPECT_FALSE(WmImeUdbSetCurSelectionPos(ime, 3));
              EXPECT_EQ(WmImeUdbDeleteEntry(ime), 1);
              WsClearEditChnCommonAllSpellCode(r.field);
              for (UINT16 k : {'6', '4', '6', '3', '6'}) WsCifTap(k);
              WmImeUdbSetCurSelectionPos(ime, 0);
              EXPECT_EQ(WmImeUdbDeleteEntry(ime), 0);
              EXPECT_EQ(_WmImeCHNGetUdbValue(ime), 0);
              EXPECT_TRUE(Chn3CifPage(ime).empty());
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The add-phrase popup: it runs a kept dictionary edit on its own field;
// the left soft key saves the phrase, tells so, sounds and inserts it into
// the edit window; a phrase that does not fit is saved but not inserted
// (a warning instead); an empty phrase closes silently; the right soft key
// closes without saving; '#' and '*' stay out of the field.
TEST(Chn3Cif, AddPhrasePopupSavesInsertsWarnsAndCloses) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              Chn3CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              struct Case {
                const char16_t* phrase;
                int room;  // limit of the edit window's text
                UINT16 key;
                size_t boxes;  // modal boxes that ran
                const char16_t* inserted;
                INT32 saved;
              };
              const Case cases[] = {
                  {u"你们", 10, VK_HP_LEFTEASY, 1, u"你们", 1},
                  {u"谢谢你", 2, VK_HP_LEFTEASY, 2, u"", 2},
                  {u"", 10, VK_HP_LEFTEASY, 0, u"", 2},
                  {u"我们", 10, VK_HP_RIGHTEASY, 0, u"", 2},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE("case " + std::to_string(&c - cases));
                auto none = WsCifW("");
                WsSetEditFieldText(r.field, none.data());
                WsSetEditFieldLimitLength(r.field, c.room);
                EXPECT_TRUE(WsCreateEditChnCommonAddtoUDB(r.main, r.field));
                const HWIN popup = __WsGetEditChnCommonAddNewPhrasePopup();
                const HWIN pf = __WsGetEditChnCommonAddNewPhraseField();
                TASK_ASSERT(ASSERT_NE(pf, -1));
                if (&c == cases) {
                  AdvanceMs(10);
                  SnapPanel("chn3_addphrase");
                  EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/chn3_addphrase.png"));
                }
                EXPECT_TRUE(__WsGetEditChnCommonMenuInfo(r.field)->bActiveEditUDB);
                EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), pf);
                void* pime = CWsEditField::FromHandle(pf)->GetImeState();
                EXPECT_TRUE(WmImeCPIsUDBEditActive(pime));
                EXPECT_EQ(CWsEditField::FromHandle(pf)->GetInputMode(),
                          EDIT_INPUTMODE_CHINESE_Pinyin);
                std::vector<MCHAR> w = Chn3CifText(c.phrase);
                WsSetEditFieldText(pf, w.data());
                Key(EV_KEY_PRESSED, '#');
                Key(EV_KEY_PRESSED, '*');
                EXPECT_EQ(WsCifFieldText(pf), c.phrase);
                const size_t before = Chn3CifModalRuns();
                const size_t sounds = Sounds().size();
                Key(EV_KEY_PRESSED, c.key);
                EXPECT_EQ(Chn3CifModalRuns() - before, c.boxes);
                EXPECT_FALSE(Mgr()->IsWindowValid(popup));
                EXPECT_EQ(__WsGetEditChnCommonAddNewPhrasePopup(), -1);
                EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), r.field);
                EXPECT_FALSE(__WsGetEditChnCommonMenuInfo(r.field)->bActiveEditUDB);
                EXPECT_EQ(WsCifFieldText(r.field), c.inserted);
                EXPECT_EQ(_WmImeCHNGetUdbValue(r.Ime()), c.saved);
                // The saved phrase's sound (the boxes have their own).
                int saves = 0;
                for (size_t i = sounds; i < Sounds().size(); i++)
                  if (Sounds()[i].call == APP_SND_CALL_PLAY_EFFECT_SOUND && Sounds()[i].arg0 == 39)
                    saves++;
                EXPECT_EQ(saves, c.boxes > 0 ? 1 : 0);
              }
              // Not the edit's own main window, or no edit window: refused.
              const HWIN other = wswidgettest::WidgetNewMain();
              EXPECT_FALSE(WsCreateEditChnCommonAddtoUDB(other, r.field));
              EXPECT_FALSE(WsCreateEditChnCommonAddtoUDB(r.main, r.main));
              WsCifDestroy(other);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Deleting the highlighted candidate: only with the box open and a
// candidate chosen; the question names the phrase and decides; a yes
// removes the user phrase.
TEST(Chn3Cif, DeletingAPhraseAsksAndRemovesOnlyOnYes) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              Chn3CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              EXPECT_EQ(Chn3CifSave(r.Ime(), u"你们"), 1);
              EXPECT_FALSE(WsDeleteEditChnCommonFromUDB(r.main, r.field));  // box closed
              for (UINT16 k : {'6', '4', '6', '3', '6'}) WsCifTap(k);
              EXPECT_FALSE(WsDeleteEditChnCommonFromUDB(r.main, r.field));  // no selection
              WsCifTap(VK_HP_OK);
              WsCifTap(VK_HP_RIGHT);
              EXPECT_EQ(r.Sea(SEAM_nChnSelectionBoxX), 0);
              size_t before = Chn3CifModalRuns();
              Chn3CifAnswer(VK_HP_RIGHTEASY);  // no
              EXPECT_FALSE(WsDeleteEditChnCommonFromUDB(r.main, r.field));
              EXPECT_EQ(Chn3CifModalRuns() - before, 1u);
              EXPECT_EQ(_WmImeCHNGetUdbValue(r.Ime()), 1);
              EXPECT_FALSE(__WsGetEditChnCommonMenuInfo(r.field)->bActiveEditUDB);
              // The question took the focus, which dropped the spelling: the
              // candidate is chosen again.
              for (UINT16 k : {'6', '4', '6', '3', '6'}) WsCifTap(k);
              WsCifTap(VK_HP_OK);
              WsCifTap(VK_HP_RIGHT);
              before = Chn3CifModalRuns();
              Chn3CifAnswer(VK_HP_LEFTEASY);  // yes, then the 2-second notice
              EXPECT_TRUE(WsDeleteEditChnCommonFromUDB(r.main, r.field));
              EXPECT_EQ(Chn3CifModalRuns() - before, 2u);
              EXPECT_EQ(_WmImeCHNGetUdbValue(r.Ime()), 0);
              EXPECT_TRUE(Chn3CifPage(r.Ime()).empty());
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The input-mode menu lists the modes the category allows for the
// language, marks the current one, and switches the edit window; choosing
// the current Chinese mode changes nothing.
TEST(Chn3Cif, InputModeMenuListsTheAllowedModesAndSwitches) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              CWsLibSetDefaultlValue();
              Chn3CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              WsSetEditFieldCategory(r.field, 0x2F, TRUE);  // alpha T9 pinyin stroke numeric
              EXPECT_TRUE(_WsCreateEditChnInputModeMenu(r.field));
              HWIN menu = __WsGetEditChnCommonMenuInfo(r.field)->hWinCrnRM;
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(menu)));
              EXPECT_EQ(__WsGetEditChnCommonOwnerEdit(menu), r.field);
              EXPECT_EQ(Chn3CifMenuCommands(menu),
                        (std::vector<int>{IDM_WS_S_PINYIN, IDM_WS_S_STROKE, IDM_WS_NUMERIC,
                                          IDM_WS_T9, IDM_WS_ABC}));
              EXPECT_EQ(WsGetSelectedMenuBoxItemIndex(menu), 0);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), menu);
              {
                // The box's own pixels.
                const HGC hGC = WmCreateWindowGC(menu);
                const WmRect rc = Mgr()->GetWindow(menu)->GetWindowRect();
                EXPECT_TRUE(GcMatches(GOLDEN_DIR "/chn3_modemenu.png", hGC, rc.w, rc.h));
                WmDeleteGC(hGC);
              }
              // The current mode again: nothing changes, the menu goes.
              Chn3CifNotify(menu, MENUBOX_NOTIFY_ITEM_SELECTED, IDM_WS_S_PINYIN);
              EXPECT_FALSE(Mgr()->IsWindowValid(menu));
              EXPECT_EQ(__WsGetEditChnCommonMenuInfo(r.field)->hWinCrnRM, -1);
              EXPECT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_CHINESE_Pinyin);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), r.field);
              // Stroke while spelling: what was spelt is left behind.
              WsCifTap('6');
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              EXPECT_TRUE(_WsCreateEditChnInputModeMenu(r.field));
              menu = __WsGetEditChnCommonMenuInfo(r.field)->hWinCrnRM;
              Chn3CifNotify(menu, MENUBOX_NOTIFY_ITEM_SELECTED, IDM_WS_S_STROKE);
              EXPECT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_CHINESE_S_Stroke);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(r.Sea(SEAM_backupModeForNumber) & 0xFF, EDIT_INPUTMODE_CHINESE_Pinyin);
              // Closing the menu changes nothing.
              EXPECT_TRUE(_WsCreateEditChnInputModeMenu(r.field));
              menu = __WsGetEditChnCommonMenuInfo(r.field)->hWinCrnRM;
              Chn3CifNotify(menu, MENUBOX_NOTIFY_CLOSE, 0);
              EXPECT_FALSE(Mgr()->IsWindowValid(menu));
              EXPECT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_CHINESE_S_Stroke);
              // T9 with small letters.
              EXPECT_TRUE(_WsCreateEditChnInputModeMenu(r.field));
              menu = __WsGetEditChnCommonMenuInfo(r.field)->hWinCrnRM;
              Chn3CifNotify(menu, MENUBOX_NOTIFY_ITEM_SELECTED, IDM_WS_T9_SMALL);
              EXPECT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_T9) << (int)r.edit->GetInputMode();
              EXPECT_EQ(r.edit->GetLetterMode(), EDIT_LETTERMODE_SMALL)
                  << (int)r.edit->GetLetterMode();
              EXPECT_FALSE(_WsCreateEditChnInputModeMenu(r.main));
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The input-mode menu's items follow the edit window's language (the
// Chinese methods only in Chinese), its category bits and a file-name
// style (no T9 for file names).
TEST(Chn3Cif, InputModeMenuItemsFollowLanguageCategoryAndStyle) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              CWsLibSetDefaultlValue();
              struct Case {
                int style;
                WsEditInputMode mode;  // the language goes with it
                int language;
                WsEditCategory category;
                std::vector<int> commands;
              };
              const Case cases[] = {
                  {EDITFIELD_STYLE_NORMAL,
                   EDIT_INPUTMODE_CHINESE_Pinyin,
                   LOC_LANG_CHINESE_S,
                   0x7F,
                   {IDM_WS_S_PINYIN, IDM_WS_S_STROKE, IDM_WS_NUMERIC, IDM_WS_SYMBOL, IDM_WS_T9,
                    IDM_WS_ABC}},
                  {EDITFIELD_STYLE_NORMAL,
                   EDIT_INPUTMODE_ALPHA,
                   LOC_LANG_ENGLISH,
                   0x7F,
                   {IDM_WS_NUMERIC, IDM_WS_SYMBOL, IDM_WS_T9, IDM_WS_ABC}},
                  {EDITFIELD_STYLE_NORMAL,
                   EDIT_INPUTMODE_NUMERIC,
                   LOC_LANG_ENGLISH,
                   0x21,
                   {IDM_WS_NUMERIC, IDM_WS_ABC}},
                  {EDITFIELD_STYLE_FILENAME,
                   EDIT_INPUTMODE_CHINESE_S_Stroke,
                   LOC_LANG_CHINESE_S,
                   0x7F,
                   {IDM_WS_S_PINYIN, IDM_WS_S_STROKE, IDM_WS_NUMERIC, IDM_WS_SYMBOL, IDM_WS_ABC}},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE("case " + std::to_string(&c - cases));
                Chn3CifStyled s(c.style);
                WsSetEditFieldCategory(s.field, c.category, TRUE);
                WsSetEditChnCommonInputMode(s.field, c.mode, FALSE);
                TASK_ASSERT(ASSERT_EQ(WsGetEditFieldLanguage(s.field), c.language));
                EXPECT_TRUE(_WsCreateEditChnInputModeMenu(s.field));
                const HWIN menu = __WsGetEditChnCommonMenuInfo(s.field)->hWinCrnRM;
                TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(menu)));
                EXPECT_EQ(Chn3CifMenuCommands(menu), c.commands);
                Chn3CifNotify(menu, MENUBOX_NOTIFY_CLOSE, 0);
                EXPECT_FALSE(Mgr()->IsWindowValid(menu));
                EXPECT_EQ(__WsGetEditChnCommonMenuInfo(s.field)->hWinCrnRM, -1);
                EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), s.field);
              }
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The option menu exists only for the style; done and cancel hand the
// edit window the soft keys' presses; closing ends the operation.
TEST(Chn3Cif, OptionMenuNeedsItsStyleAndPressesTheSoftKeys) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              {
                Chn3CifStyled plain(EDITFIELD_STYLE_NORMAL);
                EXPECT_EQ(WsCreateEditChnCommonLSOpMenuBox(plain.field), -1);
              }
              Chn3CifStyled s(EDITFIELD_STYLE_LS_OPTION_MENU, gChn3CifKeyMap);
              WsSetEditFieldInputMode(s.field, EDIT_INPUTMODE_ALPHA);
              const HWIN menu = WsCreateEditChnCommonLSOpMenuBox(s.field);
              TASK_ASSERT(ASSERT_NE(menu, -1));
              EXPECT_EQ(__WsGetEditChnCommonMenuInfo(s.field)->hWinLSOptionMenu, menu);
              EXPECT_EQ(Chn3CifMenuCommands(menu), (std::vector<int>{IDM_WS_CANCEL, IDM_WS_DONE}));
              gChn3CifKeys.clear();
              Chn3CifNotify(menu, MENUBOX_NOTIFY_ITEM_SELECTED, IDM_WS_DONE);
              const HWIN again = WsCreateEditChnCommonLSOpMenuBox(s.field);
              Chn3CifNotify(again, MENUBOX_NOTIFY_ITEM_SELECTED, IDM_WS_CANCEL);
              EXPECT_EQ(gChn3CifKeys, (std::vector<UINT16>{VK_HP_LEFTEASY, VK_HP_RIGHTEASY}));
              EXPECT_EQ(__WsGetEditChnCommonMenuInfo(s.field)->hWinLSOptionMenu, -1);
              // In T9 the menu offers adding a word.
              WsSetEditFieldInputMode(s.field, EDIT_INPUTMODE_T9);
              const HWIN t9 = WsCreateEditChnCommonLSOpMenuBox(s.field);
              EXPECT_EQ(Chn3CifMenuCommands(t9),
                        (std::vector<int>{IDM_WS_ADD_WORD, IDM_WS_CANCEL, IDM_WS_DONE}));
              __WsGetEditChnCommonMenuInfo(s.field)->bProcessOp = TRUE;
              Chn3CifNotify(t9, MENUBOX_NOTIFY_CLOSE, 0);
              EXPECT_FALSE(__WsGetEditChnCommonMenuInfo(s.field)->bProcessOp);
              EXPECT_EQ(__WsGetEditChnCommonMenuInfo(s.field)->hWinLSOptionMenu, -1);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), s.field);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The full-screen editor over a CHN_INPUT field: it takes the field's text
// and settings; the right soft key asks before a changed text (a change of
// letter case too) is copied back and closes without asking otherwise; OK
// copies text and mode without asking.
TEST(Chn3Cif, FullScreenEditorTakesTheTextAndCopiesItBack) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the editor's soft-key bitmaps are kept
              CWsLibSetDefaultlValue();
              {
                Chn3CifStyled plain(EDITFIELD_STYLE_NORMAL);
                EXPECT_EQ(WsCreateEditChnCommonFSEditArea(plain.field), -1);
              }
              Chn3CifStyled s(EDITFIELD_STYLE_CHN_INPUT);
              WsSetEditFieldLimitLength(s.field, 20);
              auto abc = WsCifW("abc");
              WsSetEditFieldText(s.field, abc.data());
              struct Case {
                const char* typed;
                UINT16 key;
                UINT16 answer;  // 0: no question expected
                const char16_t* after;
              };
              const Case cases[] = {
                  {"abcd", VK_HP_RIGHTEASY, VK_HP_RIGHTEASY, u"abc"},  // asked, no
                  {"ABC", VK_HP_RIGHTEASY, VK_HP_LEFTEASY, u"ABC"},    // asked, yes
                  {"ABC", VK_HP_RIGHTEASY, 0, u"ABC"},                 // unchanged
                  {"xy", VK_HP_OK, 0, u"xy"},                          // OK copies
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.typed);
                const HWIN area = WsCreateEditChnCommonFSEditArea(s.field);
                TASK_ASSERT(ASSERT_NE(area, -1));
                const HWIN fsMain = Mgr()->GetMainWindowHandle(area);
                EXPECT_EQ(__WsGetEditChnCommonMenuInfo(s.field)->hWinAttachedEditArea, area);
                EXPECT_EQ(__WsGetEditChnCommonOwnerEdit(area), s.field);
                EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), area);
                EXPECT_EQ(WsGetEditAreaLimitLength(area), 20);
                MCHAR text[32] = {};
                WsGetEditAreaText(area, text, 31);
                EXPECT_EQ(Chn3CifWide(text), WsCifFieldText(s.field));
                if (&c == &cases[0]) {
                  AdvanceMs(10);
                  SnapPanel("chn3_fullscreen");
                  EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/chn3_fullscreen.png"));
                }
                auto typed = WsCifW(c.typed);
                WsSetEditAreaText(area, typed.data());
                const size_t before = Chn3CifModalRuns();
                if (c.answer != 0) Chn3CifAnswer(c.answer);
                Key(EV_KEY_PRESSED, c.key);
                EXPECT_EQ(Chn3CifModalRuns() - before, c.answer != 0 ? 1u : 0u);
                EXPECT_FALSE(Mgr()->IsWindowValid(fsMain));
                EXPECT_EQ(__WsGetEditChnCommonMenuInfo(s.field)->hWinAttachedEditArea, -1);
                EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), s.field);
                EXPECT_EQ(WsCifFieldText(s.field), c.after);
              }
              // Turning the screen copies text and mode back and closes.
              const HWIN area = WsCreateEditChnCommonFSEditArea(s.field);
              TASK_ASSERT(ASSERT_NE(area, -1));
              const HWIN fsMain = Mgr()->GetMainWindowHandle(area);
              auto turned = WsCifW("turned");
              WsSetEditAreaText(area, turned.data());
              WmEvent ev;
              memset(&ev, 0, sizeof(ev));
              ev.rotate.type = EV_ROTATE;
              ev.rotate.hDestEventHandler = Mgr()->GetWindow(fsMain)->GetEventHandler();
              ev.rotate.hDestWindow = fsMain;
              EXPECT_TRUE(__AttachedMainRotateProc(WindowSetState(), &ev));
              EXPECT_FALSE(Mgr()->IsWindowValid(fsMain));
              EXPECT_EQ(WsCifFieldText(s.field), u"turned");
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), s.field);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The full-screen area's style follows the source (a file name keeps its
// file-name and line-break rules); the end notice of its option menu
// closes the editor, and the owner forgets it.
TEST(Chn3Cif, FullScreenAreaStyleFollowsTheSourceAndEndClosesIt) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the editor's soft-key bitmaps are kept
              CWsLibSetDefaultlValue();
              struct Case {
                int style;
                UINT32 areaStyle;
              };
              const Case cases[] = {
                  {EDITFIELD_STYLE_CHN_INPUT, 0x40000002u},
                  {EDITFIELD_STYLE_CHN_INPUT | EDITFIELD_STYLE_FILENAME, 0xC0000202u},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE("case " + std::to_string(&c - cases));
                Chn3CifStyled s(c.style);
                const HWIN area = WsCreateEditChnCommonFSEditArea(s.field);
                TASK_ASSERT(ASSERT_NE(area, -1));
                EXPECT_EQ((UINT32)Mgr()->GetWindow(area)->GetWindowStyle(), c.areaStyle);
                const HWIN fsMain = Mgr()->GetMainWindowHandle(area);
                Key(EV_KEY_PRESSED, VK_HP_LEFTEASY);
                const HWIN menu = __WsGetEditChnCommonMenuInfo(area)->hWinCrnRM;
                TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(menu)));
                Chn3CifNotify(menu, MENUBOX_NOTIFY_END, 0);
                EXPECT_FALSE(Mgr()->IsWindowValid(menu));
                EXPECT_FALSE(Mgr()->IsWindowValid(fsMain));
                EXPECT_EQ(__WsGetEditChnCommonMenuInfo(s.field)->hWinAttachedEditArea, -1);
              }
              done = true;
            }));
  EXPECT_TRUE(done);
}

// OK pressed on an edit area with the CHN_INPUT style opens the full-screen
// editor over it (the area's second look at the key).
TEST(Chn3Cif, OkOnAChineseInputAreaOpensTheFullScreenEditor) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = wswidgettest::WidgetNewMain();
              const HWIN area =
                  WsCreateEditArea(main, EDITAREA_STYLE_CHN_INPUT, 0, 10, 240, 100, nullptr);
              TASK_ASSERT(ASSERT_NE(area, -1));
              Mgr()->_SetFocusWindow(area, __FILE__, __LINE__);
              WmEvent ev;
              memset(&ev, 0, sizeof(ev));
              ev.key.type = EV_KEY_PRESSED;
              ev.key.hDestWindow = area;
              ev.key.keyCode = VK_HP_OK;
              BOOL consumed = FALSE, go = TRUE, unused = FALSE;
              int other = 0;
              _WsEditChnCommonKeySecondProc(WindowSetState(), &ev, FALSE, &consumed, &go, &unused,
                                            &other);
              const HWIN fs = __WsGetEditChnCommonMenuInfo(area)->hWinAttachedEditArea;
              EXPECT_TRUE(Mgr()->IsWindowValid(fs));
              EXPECT_EQ(__WsGetEditChnCommonOwnerEdit(fs), area);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), fs);
              WsCifDestroy(Mgr()->GetMainWindowHandle(fs));
              WsCifDestroy(main);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Dead handles and windows of another kind: each function's failure value
// and the report it gives.
TEST(Chn3Cif, DeadHandlesAndOtherWindowsAreRefused) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        Chn3CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
        TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
        capture::ExpectReports(ASSERTION_REQUIRE);
        capture::ExpectReports(ASSERTION_ASSERT);
        const HWIN dead = 999;
        const HWIN m = r.main;
        const HWIN f = r.field;
        struct Row {
          const char* name;
          std::function<long long()> call;
          long long failure;
          int kind;  // kChn3CifNoReport: none
          const char* expression;
        };
        const std::vector<Row> rows = {
            {"AddtoUDB/main", [&] { return (long long)WsCreateEditChnCommonAddtoUDB(dead, f); },
             FALSE, ASSERTION_REQUIRE, "__WsVerifyWindow(hWinMain)"},
            {"AddtoUDB/edit", [&] { return (long long)WsCreateEditChnCommonAddtoUDB(m, dead); },
             FALSE, ASSERTION_REQUIRE, "__WsVerifyWindow(hWinEdit)"},
            {"AddtoUDB/kind", [&] { return (long long)WsCreateEditChnCommonAddtoUDB(m, m); }, FALSE,
             kChn3CifNoReport, ""},
            {"Delete/edit", [&] { return (long long)WsDeleteEditChnCommonFromUDB(m, dead); }, FALSE,
             ASSERTION_REQUIRE, "__WsVerifyWindow(hWinEdit)"},
            {"ModeMenu/dead", [&] { return (long long)_WsCreateEditChnInputModeMenu(dead); }, FALSE,
             kChn3CifNoReport, ""},
            {"LSOpMenu/dead", [&] { return (long long)WsCreateEditChnCommonLSOpMenuBox(dead); }, -1,
             ASSERTION_REQUIRE, "__WsVerifyWindow(hWinEdit)"},
            {"LSOpMenu/kind", [&] { return (long long)WsCreateEditChnCommonLSOpMenuBox(m); }, -1,
             kChn3CifNoReport, ""},
            {"FSEdit/dead", [&] { return (long long)WsCreateEditChnCommonFSEditArea(dead); }, -1,
             ASSERTION_REQUIRE, "__WsVerifyWindow(hWinSrcEdit)"},
            {"FSEdit/kind", [&] { return (long long)WsCreateEditChnCommonFSEditArea(m); }, -1,
             kChn3CifNoReport, ""},
            {"Keypad/dead", [&] { return (long long)__AttachedLaunchVirtualKeypad(dead); }, FALSE,
             ASSERTION_REQUIRE, "__WsVerifyWindow(hWinEditOrg)"},
            {"Keypad/kind", [&] { return (long long)__AttachedLaunchVirtualKeypad(m); }, FALSE,
             ASSERTION_ASSERT, "pWindow->type == WINDOW_EDITFIELD"},
            {"Copy/dead",
             [&] { return (long long)__WsCopyEditChnCommonAttachedEditToOwner(dead, f, 1, 1); },
             FALSE, ASSERTION_REQUIRE, "__WsVerifyWindow(hWinAttachedEdit)"},
            {"Copy/kind",
             [&] { return (long long)__WsCopyEditChnCommonAttachedEditToOwner(f, f, 1, 1); }, FALSE,
             ASSERTION_ASSERT, "pAttachedEditAreaInfo"},
            {"MethodSub/dead",
             [&] { return (long long)__WsCreateEditChnCommonChangeMethodSubMenuBox(0, dead); },
             FALSE, ASSERTION_ASSERT, "__WsVerifyWindow(hWinMenuBox)"},
            {"MenuInfo/kind",
             [&] { return (long long)(__WsGetEditChnCommonMenuInfo(m) != nullptr); }, 0,
             kChn3CifNoReport, ""},
            {"Owner/dead", [&] { return (long long)__WsGetEditChnCommonOwnerEdit(dead); }, -1,
             kChn3CifNoReport, ""},
        };
        for (const Row& row : rows) {
          SCOPED_TRACE(row.name);
          const size_t before = capture::Reports().size();
          EXPECT_EQ(row.call(), row.failure);
          const std::vector<capture::Report> all = capture::Reports();
          if (row.kind == kChn3CifNoReport) {
            EXPECT_EQ(all.size(), before);
          } else {
            TASK_ASSERT(ASSERT_EQ(all.size(), before + 1));
            EXPECT_EQ(all.back().kind, row.kind);
            EXPECT_NE(all.back().expression.find(row.expression), std::string::npos)
                << all.back().expression;
          }
        }
        EXPECT_EQ(WsLines("WsCreateEditChnCommonFSEditArea: invalid window type").size(), 1u);
        done = true;
      }));
  EXPECT_TRUE(done);
}

// The full-screen editor's option menu: done, language (cascading), the
// method sub-menu in Chinese and cancel; a method chosen in the sub-menu
// switches the area and closes both menus; the end key leaves everything.
TEST(Chn3Cif, FullScreenOptionMenuAndItsMethodSubMenu) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        CWsLibSetDefaultlValue();
        Chn3CifStyled s(EDITFIELD_STYLE_CHN_INPUT);
        WsSetEditFieldCategory(s.field, 0x0F, TRUE);
        WsSetEditChnCommonInputMode(s.field, EDIT_INPUTMODE_CHINESE_Pinyin, FALSE);
        const HWIN area = WsCreateEditChnCommonFSEditArea(s.field);
        TASK_ASSERT(ASSERT_NE(area, -1));
        EXPECT_EQ(CWsEditArea::FromHandle(area)->GetInputMode(), EDIT_INPUTMODE_CHINESE_Pinyin);
        Key(EV_KEY_PRESSED, VK_HP_LEFTEASY);
        const HWIN menu = __WsGetEditChnCommonMenuInfo(area)->hWinCrnRM;
        TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(menu)));
        EXPECT_EQ(Chn3CifMenuCommands(menu),
                  (std::vector<int>{IDM_WS_CHANGE_METHOD, IDM_WS_CHANGE_LANGUAGE, IDM_WS_CANCEL,
                                    IDM_WS_DONE}));
        Chn3CifNotify(menu, MENUBOX_NOTIFY_ITEM_SELECTED, IDM_WS_CHANGE_METHOD);
        const HWIN sub = __WsGetEditChnCommonMenuInfo(area)->hWinSubMenuBox;
        TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(sub)));
        EXPECT_EQ(Chn3CifMenuCommands(sub), (std::vector<int>{IDM_WS_S_PINYIN, IDM_WS_S_STROKE}));
        EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), sub);
        Chn3CifNotify(sub, MENUBOX_NOTIFY_ITEM_SELECTED, IDM_WS_S_STROKE);
        EXPECT_FALSE(Mgr()->IsWindowValid(sub));
        EXPECT_FALSE(Mgr()->IsWindowValid(menu));
        EXPECT_EQ(__WsGetEditChnCommonMenuInfo(area)->hWinSubMenuBox, -1);
        EXPECT_EQ(CWsEditArea::FromHandle(area)->GetInputMode(), EDIT_INPUTMODE_CHINESE_S_Stroke);
        EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), area);
        // The language sub-menu: English, and simplified Chinese for
        // a category with a Chinese mode.
        Key(EV_KEY_PRESSED, VK_HP_LEFTEASY);
        const HWIN menu2 = __WsGetEditChnCommonMenuInfo(area)->hWinCrnRM;
        Chn3CifNotify(menu2, MENUBOX_NOTIFY_ITEM_SELECTED, IDM_WS_CHANGE_LANGUAGE);
        const HWIN lang = __WsGetEditChnCommonMenuInfo(area)->hWinSubMenuBox;
        EXPECT_EQ(Chn3CifMenuCommands(lang),
                  (std::vector<int>{IDM_WS_T9_ENG, IDM_WS_T9_CHANGE_LANGUAGE_CHINESE_S}));
        Chn3CifNotify(lang, MENUBOX_NOTIFY_ITEM_SELECTED, IDM_WS_T9_ENG);
        EXPECT_EQ(WsGetEditAreaLanguage(area), LOC_LANG_ENGLISH);
        EXPECT_EQ(CWsEditArea::FromHandle(area)->GetInputMode(), EDIT_INPUTMODE_ALPHA);
        // Backing out of a sub-menu returns to the option menu; closing
        // that returns to the area.
        Key(EV_KEY_PRESSED, VK_HP_LEFTEASY);
        const HWIN menu3 = __WsGetEditChnCommonMenuInfo(area)->hWinCrnRM;
        Chn3CifNotify(menu3, MENUBOX_NOTIFY_ITEM_SELECTED, IDM_WS_CHANGE_LANGUAGE);
        const HWIN lang2 = __WsGetEditChnCommonMenuInfo(area)->hWinSubMenuBox;
        TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(lang2)));
        Chn3CifNotify(lang2, MENUBOX_NOTIFY_SECONDARY_CLOSE, 0);
        EXPECT_FALSE(Mgr()->IsWindowValid(lang2));
        EXPECT_EQ(__WsGetEditChnCommonMenuInfo(area)->hWinSubMenuBox, -1);
        EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), menu3);
        Chn3CifNotify(menu3, MENUBOX_NOTIFY_CLOSE, 0);
        EXPECT_FALSE(Mgr()->IsWindowValid(menu3));
        EXPECT_EQ(__WsGetEditChnCommonMenuInfo(area)->hWinCrnRM, -1);
        EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), area);
        EXPECT_EQ(WsGetEditAreaLanguage(area), LOC_LANG_ENGLISH);
        // End leaves the editor without copying.
        const HWIN fsMain = Mgr()->GetMainWindowHandle(area);
        Key(EV_KEY_PRESSED, VK_HP_END);
        EXPECT_FALSE(Mgr()->IsWindowValid(fsMain));
        EXPECT_EQ(__WsGetEditChnCommonMenuInfo(s.field)->hWinAttachedEditArea, -1);
        done = true;
      }));
  EXPECT_TRUE(done);
}

// The full-screen editor's title and soft keys carry the system's
// pictures: "Option" and "Back", each with a focused form of its own that
// fits its key and shows while a finger is on the key. The touches leave
// the text as it is.
TEST(Chn3Cif, FullScreenSoftKeysShowTheirPicturesAndTheirFocusedForms) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();  // the editor's soft-key bitmaps are kept
        CWsLibSetDefaultlValue();
        Chn3CifStyled s(EDITFIELD_STYLE_CHN_INPUT);
        auto abc = WsCifW("abc");
        WsSetEditFieldText(s.field, abc.data());
        const HWIN area = WsCreateEditChnCommonFSEditArea(s.field);
        TASK_ASSERT(ASSERT_NE(area, -1));
        const HWIN fsMain = Mgr()->GetMainWindowHandle(area);
        CWsMain* pMain = WsFrameLookupWindow<CWsMain>(fsMain);
        TASK_ASSERT(ASSERT_NE(pMain, nullptr));
        CWsMainSoftkey* bar = pMain->GetMainSoftkeyWindow();
        TASK_ASSERT(ASSERT_NE(bar, nullptr));
        std::vector<const WmBitmap*> seen;
        for (WsSoftKey k : {MAIN_LEFT_SOFT_KEY, MAIN_RIGHT_SOFT_KEY}) {
          SCOPED_TRACE((int)k);
          WmPoint pn{-1, -1}, pp{-1, -1};
          WmBitmap *normal = nullptr, *focused = nullptr;
          TASK_ASSERT(ASSERT_TRUE(WsGetMainSoftkeyBitmap(fsMain, k, &pn, &normal, &pp, &focused)));
          const WmRect key = bar->GetSoftkey(k)->GetWindowRect();
          for (const WmBitmap* b : {normal, focused}) {
            TASK_ASSERT(ASSERT_TRUE(b != nullptr && b->pBits != nullptr));
            EXPECT_LE(b->rectW, key.w);
            EXPECT_LE(b->rectH, key.h);
            seen.push_back(b);
          }
          // Both forms are drawn from the key's top-left corner.
          EXPECT_TRUE(pn.x == 0 && pn.y == 0 && pp.x == 0 && pp.y == 0);
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
        struct Case {
          WsSoftKey key;
          const char* golden;
        };
        const Case cases[] = {
            {MAIN_LEFT_SOFT_KEY, "chn3_fullscreen_option_focused"},
            {MAIN_RIGHT_SOFT_KEY, "chn3_fullscreen_back_focused"},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(c.golden);
          const WmRect r = bar->GetSoftkey(c.key)->GetAbsRect();
          const INT16 x = (INT16)(r.x + r.w / 2), y = (INT16)(r.y + r.h / 2);
          wminput::Gesture g;
          g.Down(x, y);
          g.Press(x, y);
          EXPECT_TRUE(bar->GetSoftkey(c.key)->IsPressed());
          AdvanceMs(10);
          SnapPanel(c.golden);
          EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/" + std::string(c.golden) + ".png"));
          g.Up(x, y);
          EXPECT_FALSE(bar->GetSoftkey(c.key)->IsPressed());
        }
        MCHAR text[8] = {};
        WsGetEditAreaText(area, text, 7);
        EXPECT_EQ(Chn3CifWide(text), u"abc");
        Key(EV_KEY_PRESSED, VK_HP_END);
        EXPECT_FALSE(Mgr()->IsWindowValid(fsMain));
        done = true;
      }));
  EXPECT_TRUE(done);
}

// Predictive bopomofo: all ten digits are bopomofo keys; the spellings are
// the engine's codes; the index digits commit, '0' then enters a space,
// '8' does nothing; the tone is '1' to '5' after the active spelling.
TEST(Chn3Cif, PredictiveBopomofoSpellsCommitsAndEntersSpaces) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              Chn3CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin, CIMS_PTI_BST);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              void* ime = r.Ime();
              WsCifTap('2');
              WsCifTap('0');
              EXPECT_EQ(WmImeCPGetInputMode(ime), WM_IME_CP_MODE_BOPOMOFO);
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              EXPECT_EQ(Chn3CifBpmfSpellings(ime), u"ㄋー|ㄉー");
              EXPECT_EQ(Chn3CifPage(ime), (std::vector<std::u16string>{u"你", u"你好"}));
              WsCifTap('*');  // tone: the next one, shown as its digit
              EXPECT_EQ(WmImeGetTone(ime), 1);
              EXPECT_EQ(Chn3CifBpmfSpellings(ime), u"ㄋー1|ㄉー");
              WsCifTap(VK_HP_CLEAR);  // the tone goes first
              EXPECT_EQ(WmImeGetTone(ime), 0);
              WsCifTap('3');
              WsCifTap('8');
              EXPECT_EQ(Chn3CifPage(ime), (std::vector<std::u16string>{u"你好"}));
              WsCifTap(VK_HP_OK);
              EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 1);
              EXPECT_EQ(r.Sea(SEAM_bDrawSpellIndex), 1);
              WsCifTap('8');
              EXPECT_EQ(WsCifFieldText(r.field), u"");
              WsCifTap('1');
              EXPECT_EQ(WsCifFieldText(r.field), u"你好");
              EXPECT_EQ(r.Sea(SEAM_bCHNCharSelectMode), 0);
              // Selection by index on the follow-up page: '0' is a space.
              for (UINT16 k : {'5', '9'}) WsCifTap(k);
              EXPECT_EQ(Chn3CifPage(ime), (std::vector<std::u16string>{u"人"}));
              WsCifTap(VK_HP_OK);
              WsCifTap('0');
              EXPECT_EQ(WsCifFieldText(r.field), u"你好 ");
              // The right soft key drops the spelling and closes the box.
              WsCifTap('1');
              EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
              WsCifTap(VK_HP_RIGHTEASY);
              EXPECT_EQ(_WmImeCHNGetSpellLen(ime), 0);
              EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
              // The category back to pinyin: the engine spells pinyin again.
              WsCifTap('1');
              WsSetEditChnCommonInputMethod(CIMS_PTI_PST);
              WsCifTap('6');
              EXPECT_EQ(WmImeCPGetInputMode(ime), WM_IME_CP_MODE_PINYIN);
              EXPECT_EQ(std::string(WmImeGetKeyBuffer(ime)), "6");
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Non-predictive bopomofo: single characters; '1' is a bopomofo key, never
// symbol entry; '*' takes the allowed tones only; up on the first page
// drops the keys and closes the box; '0' with the index digits is a space.
TEST(Chn3Cif, NonPredictiveBopomofoKeysTonesPagesAndSpace) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        Chn3CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin, CIMS_NPTI_BS);
        TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
        void* ime = r.Ime();
        WsCifTap('1');
        WsCifTap('7');
        EXPECT_EQ(r.Sea(SEAM_bInputSymbolInPY), 0);
        EXPECT_EQ(r.edit->GetInputMode(), EDIT_INPUTMODE_CHINESE_Pinyin);
        char spell[64];
        WmImeGetSpellBuffer(ime, spell, (INT32)sizeof(spell));
        EXPECT_EQ(std::string(spell), "\xC0\x95 \xC1\x95 \xC2\x95");  // ba pa ma
        EXPECT_EQ(Chn3CifPage(ime), (std::vector<std::u16string>{u"八", u"巴", u"把", u"爸"}));
        WsCifTap('*');  // "ba" allows tones 1, 3 and 4
        EXPECT_EQ(WmImeGetTone(ime), 1);
        WsCifTap('*');
        EXPECT_EQ(WmImeGetTone(ime), 3);
        EXPECT_EQ(Chn3CifPage(ime), (std::vector<std::u16string>{u"把"}));
        WsCifTap(VK_HP_OK);
        WsCifTap('0');
        EXPECT_EQ(WsCifFieldText(r.field), u" ");
        WsCifTap('0');
        EXPECT_TRUE(WsIsDrawCHNInputBox(r.field));
        EXPECT_EQ(std::string(WmImeGetKeyBuffer(ime)), "0");
        WsCifTap(VK_HP_UP);
        EXPECT_EQ(WmImeGetKeyBufferLenght(ime), 0);
        EXPECT_FALSE(WsIsDrawCHNInputBox(r.field));
        done = true;
      }));
  EXPECT_TRUE(done);
}

// Bopomofo spellings are shown with the bopomofo letters and the tone
// marks of tones 1 to 5.
TEST(Chn3Cif, BopomofoSpellingsShowTheirLettersAndToneMarks) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = wswidgettest::WidgetNewMain();
              const HGC hGC = WmCreateWindowGC(main);
              TASK_ASSERT(ASSERT_GE(hGC, 0));
              const MCHAR tones[5] = {0x02C9, 0x02CA, 0x02C7, 0x02CB, 0x02D9};
              for (int t = 1; t <= 5; t++) {
                // "ni" + tone t, then "da" without one.
                MCHAR spell[] = {192 + 6, 162, (MCHAR)('0' + t), '|', 192 + 4, 149, 0};
                SpellInfo info;
                memset(&info, 0, sizeof(info));
                info.chDelimiter = ' ';
                info.chDelimiterBar = '|';
                info.chToneStart = '1';
                info.chToneEnd = '5';
                EXPECT_TRUE(__ParseWsEditChnCommonSpell(hGC, nullptr, spell, 6, 0,
                                                        WmRect{0, 0, 240, 60}, &info, FALSE));
                TASK_ASSERT(ASSERT_EQ(info.nCount, 2));
                EXPECT_EQ(Chn3CifWide(info.SpellNode[0].mszSpellCode),
                          (std::u16string{u'ㄋ', u'ー', (char16_t)tones[t - 1]}));
                EXPECT_EQ(info.SpellNode[0].nTone, '0' + t);
                EXPECT_EQ(Chn3CifWide(info.SpellNode[1].mszSpellCode), u"ㄉㄚ");
              }
              WmDeleteGC(hGC);
              WsCifDestroy(main);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Pinyin spellings: each syllable of a spelling (a capital letter starts
// one) takes the mark of the tone that ends it; keys not yet read as
// letters show the fixed word for an abbreviated spelling.
TEST(Chn3Cif, PinyinSpellingsMarkEachSyllableAndShowUnreadKeysAsAWord) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        const HWIN main = wswidgettest::WidgetNewMain();
        const HGC hGC = WmCreateWindowGC(main);
        TASK_ASSERT(ASSERT_GE(hGC, 0));
        struct Case {
          const char* what;
          BOOL bPredictive;
          std::vector<MCHAR> spell;
          std::u16string shown;
        } cases[] = {
            {"one syllable", TRUE, {'z', 'h', 'o', 'n', 'g', 27}, u"zh\u014Dng"},
            {"two syllables",
             TRUE,
             {'Z', 'h', 'o', 'n', 'g', 27, 'G', 'u', 'o', 29},
             u"Zh\u014DngGu\u01D2"},
            {"keys only", FALSE, {'9', '4'}, u"\u7B80\u62FC"},
            {"keys before a tone key", FALSE, {'2', '1'}, u"\u7B80\u62FC"},
        };
        for (const Case& c : cases) {
          std::vector<MCHAR> spell = c.spell;
          spell.push_back(0);
          SpellInfo info;
          memset(&info, 0, sizeof(info));
          info.chDelimiter = c.bPredictive ? ' ' : '|';
          info.chDelimiterBar = c.bPredictive ? '|' : ' ';
          info.chToneStart = c.bPredictive ? 27 : '1';
          info.chToneEnd = c.bPredictive ? 31 : '5';
          EXPECT_TRUE(__ParseWsEditChnCommonSpell(hGC, nullptr, spell.data(), (int)c.spell.size(),
                                                  0, WmRect{0, 0, 240, 60}, &info, TRUE))
              << c.what;
          TASK_ASSERT(ASSERT_EQ(info.nCount, 1) << c.what);
          EXPECT_EQ(Chn3CifWide(info.SpellNode[0].mszSpellCode), c.shown) << c.what;
        }
        WmDeleteGC(hGC);
        WsCifDestroy(main);
        done = true;
      }));
  EXPECT_TRUE(done);
}

// The user phrase dictionary lives in its file on the phone's volume: a
// saved phrase is written there as a line of UTF-8, a deleted one leaves
// it; once no editor is left the engine forgets its copy, and the next
// editor reads the file again (a phrase the file holds is offered, one it
// no longer holds is not).
TEST(Chn3Cif, UserPhrasesAreKeptInTheirFileAndReadBack) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const char* path = "/User/T9udb/ChnUdb.txt";
              EXPECT_EQ(fmfiles::ReadFile(path), "<absent>");
              {
                Chn3CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
                TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
                EXPECT_EQ(Chn3CifSave(r.Ime(), u"你们"), 1);
                EXPECT_EQ(Chn3CifSave(r.Ime(), u"他们"), 2);
                EXPECT_EQ(fmfiles::ReadFile(path), "你们\n他们\n");
                for (UINT16 k : {'8', '2', '6', '3', '6'}) WsCifTap(k);  // "ta men"
                TASK_ASSERT(ASSERT_TRUE(WmImeUdbSetCurSelectionPos(r.Ime(), 0)));
                EXPECT_EQ(WmImeUdbDeleteEntry(r.Ime()), 0);
                EXPECT_EQ(fmfiles::ReadFile(path), "你们\n");
              }
              // No editor is left: the file is what the next one finds.
              TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(path, "他们\n")));
              Chn3CifRig r(EDIT_INPUTMODE_CHINESE_Pinyin);
              TASK_ASSERT(ASSERT_NE(r.edit, nullptr));
              EXPECT_EQ(_WmImeCHNGetUdbValue(r.Ime()), 1);
              for (UINT16 k : {'8', '2', '6', '3', '6'}) WsCifTap(k);
              EXPECT_EQ(Chn3CifPage(r.Ime()), (std::vector<std::u16string>{u"他们"}));
              WsClearEditChnCommonAllSpellCode(r.field);
              for (UINT16 k : {'6', '4', '6', '3', '6'}) WsCifTap(k);  // "ni men" is gone
              char spell[128];
              WmImeCPGetSpellBuffer(r.Ime(), spell, (INT32)sizeof(spell));
              EXPECT_EQ(std::string(spell).find("ni men"), std::string::npos) << spell;
              std::vector<std::u16string> page = Chn3CifPage(r.Ime());
              EXPECT_EQ(std::find(page.begin(), page.end(), u"你们"), page.end());
              done = true;
            }));
  EXPECT_TRUE(done);
}
