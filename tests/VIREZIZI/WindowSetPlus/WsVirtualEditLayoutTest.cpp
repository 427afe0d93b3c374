// Tests of the keypad layout manager (CWsVirtualEditLayoutManager): the
// record after construction, the layout chosen per module type and
// language, the symbol pages loaded from the tables with the symbols the
// pad's character mode, editor and application forbid, hit testing at the
// edges of the buttons, the multi-tap lists and positions from the input
// engine, and the application's per-button settings.
#include <gtest/gtest.h>

#include <vector>

#include "CWsMain.h"
#include "WsVirtualEditTestSupport.h"

namespace {

using namespace vktest;

// The symbol entry of a page's button (page and button as in the tables).
const WsVESymButtonInfo* LayoutSymbol(const WsVEKeypadInfo* k, int page, int button) {
  // The list ends at the first entry with page -1, or at the array's end when it is full; the size
  // is tested first so that no entry past the array is read. The result points into the keypad's
  // record, so another load of symbols changes what it shows. It is null for a cell that is not in
  // the list.
  for (int i = 0; i < VIRTUALEDIT_SYMCOUNT_MAX && k->symbolInfo[i].pageNum != -1; i++)
    if (k->symbolInfo[i].pageNum == page && k->symbolInfo[i].buttonID == button)
      return &k->symbolInfo[i];
  return nullptr;
}

}  // namespace

TEST(WsVirtualEditLayout, NewRecordHasNoButtonsAndNoSelection) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              ASSERT_NE(rig.pad, nullptr);
              const WsVEKeypadInfo* k = rig.pad->Info();
              ASSERT_NE(k, nullptr);
              // The grid already reads 4 by 4 while there are no buttons, so row and column say
              // nothing about whether a layout is loaded. The -1 values stand for no type and no
              // button, as 0 would be a valid button index.
              EXPECT_EQ(k->row, 4);
              EXPECT_EQ(k->column, 4);
              EXPECT_EQ(k->type, -1);
              EXPECT_EQ(k->iPreviousButton, -1);
              EXPECT_EQ(k->iCurrentButton, -1);
              EXPECT_EQ(k->iSelectButtonInAlpha, -1);
              EXPECT_EQ(k->nTotalButton, 0);
              EXPECT_EQ(k->pmszDisabledSym, nullptr);
              EXPECT_EQ(rig.pad->Lm()->GetVirtualEditPad(), rig.pad);
              EXPECT_EQ(rig.pad->Lm()->GetNormalNextButtonID(), 10);
              EXPECT_EQ(rig.pad->Lm()->GetQwertyNextButtonID(), 20);
            }));
}

TEST(WsVirtualEditLayout, LayoutPerModuleTypeAndLanguage) {
  EXPECT_EQ(
      KN_STOP_IDLE, VkRunRig([] {
        // A row gives the pad's state, the totals expected from it and one button to probe. The
        // grid does not cover all buttons: the 12-key layout has 4 rows of 3 with 65 by 40 pixels
        // each, so button 9 starts row 3 at (0, 120), and buttons 12 to 15 form a column from x =
        // 195. Language shows in the QWERTY probes, where button 5 is 'Y' in English but 'Z' in
        // German.
        const struct {
          WsEditInputType type;
          int subType;
          int language;
          int buttons, row, column;
          int probeButton, probeKey;
          WmRect probeRect;
        } cases[] = {
            {EDIT_INPUTTYPE_NORMAL,
             0,
             LOC_LANG_ENGLISH,
             16,
             4,
             3,
             9,
             WS_VE_CMD_T9,
             {0, 120, 65, 40}},
            {EDIT_INPUTTYPE_NORMAL, 1, LOC_LANG_ENGLISH, 16, 4, 3, 11, ' ', {130, 120, 65, 40}},
            {EDIT_INPUTTYPE_NORMAL, 2, LOC_LANG_ENGLISH, 16, 4, 3, 11, '#', {130, 120, 65, 40}},
            {EDIT_INPUTTYPE_NORMAL,
             3,
             LOC_LANG_ENGLISH,
             16,
             4,
             3,
             10,
             WS_VE_CMD_SYMPAGE,
             {65, 120, 65, 40}},
            {EDIT_INPUTTYPE_NORMAL, 5, LOC_LANG_ENGLISH, 16, 4, 3, 9, '*', {0, 120, 65, 40}},
            {EDIT_INPUTTYPE_NORMAL,
             6,
             LOC_LANG_ENGLISH,
             16,
             4,
             3,
             15,
             WS_VE_CMD_LAYOUTCHG,
             {195, 120, 45, 40}},
            {EDIT_INPUTTYPE_QWERTY, 0, LOC_LANG_ENGLISH, 39, 3, 10, 5, 'Y', {120, 0, 24, 47}},
            {EDIT_INPUTTYPE_QWERTY, 0, LOC_LANG_FRENCH, 39, 3, 10, 0, 'A', {0, 0, 24, 47}},
            {EDIT_INPUTTYPE_QWERTY,
             1,
             LOC_LANG_FRENCH,
             39,
             3,
             10,
             27,
             WS_VE_SYMBOL_4,
             {168, 95, 24, 47}},
            {EDIT_INPUTTYPE_QWERTY, 0, LOC_LANG_GERMAN, 39, 3, 10, 5, 'Z', {120, 0, 24, 47}},
            {EDIT_INPUTTYPE_QWERTY, 1, LOC_LANG_THAI, 39, 3, 10, 21, 'Z', {24, 95, 24, 47}},
            {EDIT_INPUTTYPE_QWERTY, 2, LOC_LANG_ENGLISH, 39, 3, 10, 0, '1', {0, 0, 24, 47}},
            {EDIT_INPUTTYPE_QWERTY,
             3,
             LOC_LANG_ENGLISH,
             39,
             3,
             10,
             35,
             WS_VE_SYMBOL,
             {144, 142, 24, 48}},
            {EDIT_INPUTTYPE_QWERTY, 0, LOC_LANG_ENGLISH, 39, 3, 10, 34, ' ', {96, 142, 48, 48}},
            {EDIT_INPUTTYPE_HWR,
             0,
             LOC_LANG_ENGLISH,
             8,
             4,
             1,
             3,
             WS_VKEY_HWR_BUTTON_AREA4,
             {98, 84, 97, 84}},
            {EDIT_INPUTTYPE_HWR,
             6,
             LOC_LANG_ENGLISH,
             8,
             4,
             1,
             7,
             WS_VE_CMD_LAYOUTCHG,
             {195, 120, 45, 40}},
            {EDIT_INPUTTYPE_HWR_CONTINUOUS,
             2,
             LOC_LANG_ENGLISH,
             5,
             4,
             1,
             0,
             WS_VKEY_HWR_AREA,
             {0, 0, 195, 180}},
            {EDIT_INPUTTYPE_HWR_FULLSCREEN,
             8,
             LOC_LANG_ENGLISH,
             4,
             1,
             4,
             2,
             WS_VE_CMD_MODECHG,
             {120, 213, 60, 40}},
        };
        for (const auto& c : cases) {
          // Each case gets its own rig, so a short layout cannot pass or fail because of buttons
          // that a longer one left in the record.
          VkRig rig;
          rig.pad->Put(c.type, c.subType, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SMALL, c.language);
          ASSERT_TRUE(rig.pad->Lm()->InitButtonLayoutInfo());
          const WsVEKeypadInfo* k = rig.pad->Info();
          // The text names the failing row, since the expectations share their lines among all
          // cases.
          const std::string at = "type " + std::to_string(c.type) + " sub " +
                                 std::to_string(c.subType) + " lang " + std::to_string(c.language);
          EXPECT_EQ(k->nTotalButton, c.buttons) << at;
          EXPECT_EQ(k->row, c.row) << at;
          EXPECT_EQ(k->column, c.column) << at;
          const WsVEButtonInfo& b = k->buttonInfo[c.probeButton];
          EXPECT_EQ(b.index, c.probeButton) << at;
          EXPECT_EQ(b.buttonEventType, c.probeKey) << at;
          EXPECT_EQ(b.rcUnSelected.x, c.probeRect.x) << at;
          EXPECT_EQ(b.rcUnSelected.y, c.probeRect.y) << at;
          EXPECT_EQ(b.rcUnSelected.w, c.probeRect.w) << at;
          EXPECT_EQ(b.rcUnSelected.h, c.probeRect.h) << at;
          // A button keeps its place and size when it is selected, so both rectangles have to be
          // equal in all their fields.
          EXPECT_EQ(memcmp(&b.rcSelected, &b.rcUnSelected, sizeof(WmRect)), 0) << at;
          // The entry after the last button carries index -1 as long as the array has room for it,
          // so a layout of 16 buttons is closed by entry 16.
          EXPECT_EQ(k->buttonInfo[c.buttons].index, c.buttons < VIRTUALEDIT_KEYPAD_MAX ? -1 : 0)
              << at;
          if (c.type != EDIT_INPUTTYPE_QWERTY) continue;
          // The QWERTY table lies within the keypad: every key inside it,
          // each row's keys adjoining, the last key of a row at its edge.
          const WmRect& kp = rig.pad->GetKeypadRect();
          // The rows end at buttons 9, 19, 29 and 38. The last has nine keys because its space key
          // is two keys wide: four keys of 24 reach x = 96, and the space from there to 144. Since
          // 38 counts as a row end, the comparison with the next button stays within the layout.
          for (int i = 0; i < k->nTotalButton; i++) {
            const WmRect& r = k->buttonInfo[i].rcUnSelected;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kp.w && r.y + r.h <= kp.h) << at << i;
            const bool bRowEnd = i == 9 || i == 19 || i == 29 || i == 38;
            if (bRowEnd) EXPECT_EQ(r.x + r.w, kp.w) << at << i;
            if (!bRowEnd) EXPECT_EQ(r.x + r.w, k->buttonInfo[i + 1].rcUnSelected.x) << at << i;
          }
          // The last row makes up the height that the others leave: its keys start at 142 and are
          // 48 high where the row above has 47, which brings the bottom to 190.
          EXPECT_EQ(k->buttonInfo[38].rcUnSelected.y + k->buttonInfo[38].rcUnSelected.h, kp.h)
              << at;
        }
      }));
}

TEST(WsVirtualEditLayout, ModuleTypeWithoutTableKeepsNoButtons) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              // These reports are announced in advance, so that the fallbacks below may raise
              // them. The test counts the first one itself at the end.
              capture::ExpectReports(ASSERTION_ASSERT, "pCurrentLayout");
              capture::ExpectReports(ASSERTION_ASSERT, "0");
              capture::ExpectReports(ASSERTION_REQUIRE, "(retModuleType != VE_MODULE_MAX)");
              VkRig rig;
              rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 0, EDIT_INPUTMODE_ALPHA);
              // A proper layout is loaded first. After this just the lookup of the table is
              // called, not the loading, so the two cases below are about which table is chosen.
              rig.pad->Lm()->InitButtonLayoutInfo();
              ASSERT_EQ(rig.pad->Info()->nTotalButton, 16);
              // Hard QWERTY has no module: the first 12-key module stands in.
              rig.pad->Put(EDIT_INPUTTYPE_HARD_QWERTY, 0, EDIT_INPUTMODE_ALPHA);
              // The tables are compared by address, so a different table with the same buttons
              // would not pass.
              EXPECT_EQ(rig.pad->Lm()->GetCurrrentLayoutRsrc(),
                        CWsVirtualEditLayoutManager::m_normalMTapLayoutInfo);
              // A QWERTY sub type past the table falls back to the letters.
              rig.pad->Put(EDIT_INPUTTYPE_QWERTY, 9, EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(rig.pad->Lm()->GetCurrrentLayoutRsrc(),
                        CWsVirtualEditLayoutManager::m_qwertyMTapLayoutInfoEng);
              // Although this report was allowed above, none may have come: in both cases the
              // lookup ended with a table and not with null.
              EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "pCurrentLayout").size(), 0u);
            }));
}

TEST(WsVirtualEditLayout, HitTestingUsesHalfOpenButtonRectangles) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              // The pad at (0, 100) on the screen, its keypad 10 pixels down in it.
              VkRig rig;
              // The offset of 10 inside the pad makes a lookup that leaves out the keypad's own
              // position miss by 10 rows, which the cases at the edges would show.
              rig.pad->PutKeypadRect(WmRect{0, 10, 240, 160});
              rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 0, EDIT_INPUTMODE_ALPHA);
              rig.pad->Lm()->InitButtonLayoutInfo();
              // Hit testing takes screen coordinates, so the pad's place, its client area and the
              // keypad's offset are added up to get the keypad's first row.
              const int top = rig.pad->GetAbsRect().y + rig.pad->GetClientRect().y + 10;
              // The left and top edges belong to a button, the right and bottom edges do not.
              // Button 0 is 65 wide and covers x 0 to 64, so 65 is already button 1; 40 rows
              // further down button 3 begins. The last button ends at 195 + 45 = 240 and 120 + 40
              // = 160, so (239, 159) is its last pixel and column 240 hits nothing.
              const struct {
                int x, y, button;
              } cases[] = {
                  {0, top, 0},       {64, top + 39, 0}, {65, top, 1},
                  {64, top + 40, 3}, {195, top, 12},    {239, top + 159, 15},
                  {240, top, -1},    {10, top - 1, -1}, {10, top + 160, -1},
              };
              for (const auto& c : cases) {
                EXPECT_EQ(rig.pad->Lm()->FindButtonIndex(c.x, c.y), c.button) << c.x << "," << c.y;
                // The same point goes through the event as well, in its rectX and rectY, and both
                // ways have to agree. The cast follows whatever type the event's fields have.
                WmEvent e = {};
                e.touch.rectX = (decltype(e.touch.rectX))c.x;
                e.touch.rectY = (decltype(e.touch.rectY))c.y;
                EXPECT_EQ(rig.pad->Lm()->FindButtonIndexByTocuhEvent(e), c.button);
              }
              // The full-screen handwriting pad ignores the keypad's y offset.
              rig.pad->Put(EDIT_INPUTTYPE_HWR_FULLSCREEN, 0, EDIT_INPUTMODE_ALPHA);
              rig.pad->Lm()->InitButtonLayoutInfo();
              const int clientY = rig.pad->GetAbsRect().y + rig.pad->GetClientRect().y;
              // The keypad rectangle still has its offset of 10 from above, yet the button's first
              // row is at 213 from the client area. One row higher there is no button, which shows
              // that the offset was not added.
              EXPECT_EQ(rig.pad->Lm()->FindButtonIndexByXY(60, clientY + 213), 1);
              EXPECT_EQ(rig.pad->Lm()->FindButtonIndexByXY(60, clientY + 212), -1);
            }));
}

TEST(WsVirtualEditLayout, SymbolPagesCountTheirEntries) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              CWsVirtualEditLayoutManager* lm = rig.pad->Lm();
              const WsVEKeypadInfo* k = rig.pad->Info();
              const struct {
                // The loaders have the same signature, so the table holds pointers to them and one
                // loop checks all four on the same manager. They fill the same record, each
                // replacing the pages of the one before.
                BOOL (CWsVirtualEditLayoutManager::*load)();
                int pages, perPage;
              } tables[] = {
                  {&CWsVirtualEditLayoutManager::UpdateNormalSymbols, 6, 9},
                  {&CWsVirtualEditLayoutManager::UpdateNormalSymbolTextEmoticons, 4, 9},
                  {&CWsVirtualEditLayoutManager::UpdateQwertySymbols, 3, 39},
                  {&CWsVirtualEditLayoutManager::UpdateQwertySymbolTextEmoticons, 4, 39},
              };
              for (const auto& t : tables) {
                EXPECT_TRUE((lm->*t.load)());
                EXPECT_EQ(k->nSYMPage, t.pages);
                for (int p = 0; p < t.pages; p++) {
                  EXPECT_EQ(k->symbolPageInfo[p].iPage, p);
                  EXPECT_EQ(k->symbolPageInfo[p].nButton, t.perPage);
                }
                // The list is closed right after its last entry: six pages of nine buttons put the
                // -1 at entry 54. Loops over the symbols rely on it, and a leftover from a longer
                // table would show up here.
                EXPECT_EQ(k->symbolInfo[t.pages * t.perPage].pageNum, -1);
              }
              // Entries of the QWERTY emoticon pages.
              const struct {
                // These cells belong to the table that the loop above loaded last, so the order of
                // the tables matters. The entry {3, 5} holds two backslashes before its
                // underscore, as each is doubled in the source.
                int page, button, key;
                std::u16string text;
              } cells[] = {{0, 0, '1', u"1"},
                           {0, 28, VK_HP_ENTER, u"\u20AF"},
                           {1, 0, WS_VE_SYMBOL, u"("},
                           {2, 3, WS_VE_SYMBOL, u":-)"},
                           {3, 5, WS_VE_SYMBOL, u"\\\\_/"},
                           {3, 16, WS_VE_BLANK, u""},
                           {3, 35, WS_VE_SYMBOL_1, u","},
                           {2, 38, VK_HP_RIGHTEASY, u""}};
              for (const auto& c : cells) {
                const WsVESymButtonInfo* s = LayoutSymbol(k, c.page, c.button);
                ASSERT_NE(s, nullptr) << c.page << "/" << c.button;
                EXPECT_EQ(s->buttonEventType, c.key) << c.page << "/" << c.button;
                EXPECT_EQ(VkText(s->mszSymString), c.text) << c.page << "/" << c.button;
              }
              // The entry of a button on the current page.
              lm->UpdateNormalSymbols();
              // The lookup turns a button of the current page into an index of the whole list: on
              // page 1 with nine buttons a page, button 0 is 9 and button 8 is 17. Button 9 is
              // past the page and gives -1 instead of the first entry of page 2.
              rig.pad->Info()->iCurrrentSYMPage = 1;
              EXPECT_EQ(lm->FindNormalSymBasicInfoIndexByButtonIndex(0), 9);
              EXPECT_EQ(lm->FindNormalSymBasicInfoIndexByButtonIndex(8), 17);
              EXPECT_EQ(lm->FindNormalSymBasicInfoIndexByButtonIndex(9), -1);
            }));
}

TEST(WsVirtualEditLayout, ForbiddenSymbolsAreDisabledOnEveryPage) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              const MCHAR gsm[] = {0x00A2, 0x00AB, 0x00BB, 0x00AE, 0x00A9, 0x00B0};
              // The last two flags say what must be disabled. GSM mode removes the six characters
              // above, and switching the line break off removes its symbol. In the last case the
              // line break is switched on but the editor is a field, which forbids it all the
              // same.
              const struct {
                bool field;
                WsEditCharacterMode charMode;
                BOOL useCR;
                bool gsmOff, crOff;
              } cases[] = {
                  {false, EDIT_CHARACTER_UNICODE, TRUE, false, false},
                  {false, EDIT_CHARACTER_GSM, TRUE, true, false},
                  {false, EDIT_CHARACTER_UNICODE, FALSE, false, true},
                  {true, EDIT_CHARACTER_UNICODE, TRUE, false, true},
              };
              for (const auto& c : cases) {
                VkRig rig;
                if (c.field)
                  rig.LinkField();
                else
                  rig.LinkArea();
                // The mode and the line break setting are given before the load, because the load
                // is what marks the entries as disabled.
                rig.pad->SetCharacterModeByCompute(c.charMode);
                rig.pad->EnableCR(c.useCR);
                rig.pad->Lm()->UpdateQwertySymbolTextEmoticons();
                const WsVEKeypadInfo* k = rig.pad->Info();
                int gsmSeen = 0;
                for (int i = 0; k->symbolInfo[i].pageNum != -1; i++) {
                  const WsVESymButtonInfo& s = k->symbolInfo[i];
                  // A symbol counts as one of the six when it is that character alone, so an
                  // emoticon that merely begins with one is not expected to be disabled. The line
                  // break is known by its first character.
                  bool isGsm = false;
                  for (MCHAR g : gsm)
                    isGsm = isGsm || (s.mszSymString[0] == g && s.mszSymString[1] == 0);
                  const bool isCR = s.mszSymString[0] == 0x20AF;
                  gsmSeen += isGsm ? 1 : 0;
                  const bool expected = (isGsm && c.gsmOff) || (isCR && c.crOff);
                  EXPECT_EQ(s.bDisabled, expected ? TRUE : FALSE)
                      << "page " << s.pageNum << " button " << s.buttonID << " case " << c.field
                      << c.charMode << c.useCR;
                }
                // Without this count the check could pass in GSM mode even if none of the six were
                // on the pages at all.
                EXPECT_EQ(gsmSeen, 6);
              }
              // The application's own list joins in at the next load.
              VkRig rig;
              rig.LinkArea();
              const MCHAR mine[] = {'@', '!', 0};
              // Setting the list does not load anything, so the symbols are loaded again before
              // they are looked at. The question mark, which is not in the list, shows that the
              // neighbours of a forbidden symbol stay enabled.
              ASSERT_TRUE(rig.pad->Lm()->SetDisabledSymbols(mine));
              rig.pad->Lm()->UpdateNormalSymbols();
              const WsVEKeypadInfo* k = rig.pad->Info();
              EXPECT_TRUE(LayoutSymbol(k, 0, 5)->bDisabled);   // @
              EXPECT_TRUE(LayoutSymbol(k, 0, 3)->bDisabled);   // !
              EXPECT_FALSE(LayoutSymbol(k, 0, 4)->bDisabled);  // ?
            }));
}

TEST(WsVirtualEditLayout, DisabledSymbolListLimitsAndReplacement) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              capture::ExpectReports(ASSERTION_REQUIRE, "strLen< VIRTUALEDIT_SYMCOUNT_MAX");
              capture::ExpectReports(ASSERTION_ASSERT, "pmszDisabledSymbols");
              VkRig rig;
              CWsVirtualEditLayoutManager* lm = rig.pad->Lm();
              // The second list takes the place of the first, it is not added to it: "bc" remains,
              // without the 'a'.
              const MCHAR first[] = {'a', 0}, second[] = {'b', 'c', 0};
              EXPECT_TRUE(lm->SetDisabledSymbols(first));
              EXPECT_TRUE(lm->SetDisabledSymbols(second));
              EXPECT_EQ(VkText(rig.pad->Info()->pmszDisabledSym), u"bc");
              // The count leaves out the closing zero, so 401 characters are refused while 400 are
              // accepted further down. A refused list leaves the earlier one in force, which the
              // second look at "bc" shows.
              std::vector<MCHAR> tooMany(401, '.');
              tooMany.push_back(0);
              EXPECT_FALSE(lm->SetDisabledSymbols(tooMany.data()));
              EXPECT_EQ(VkText(rig.pad->Info()->pmszDisabledSym), u"bc");
              std::vector<MCHAR> most(400, '.');
              most.push_back(0);
              EXPECT_TRUE(lm->SetDisabledSymbols(most.data()));
              EXPECT_FALSE(lm->SetDisabledSymbols(nullptr));
            }));
}

TEST(WsVirtualEditLayout, MultiTapListsFollowLanguageAndCase) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              CWsVirtualEditLayoutManager* lm = rig.pad->Lm();
              const WsVEKeypadInfo* k = rig.pad->Info();
              rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 0, EDIT_INPUTMODE_ALPHA);
              rig.pad->StartModule();
              // The lists are indexed by the digit on the key, the buttons by their place, so the
              // list at 7 belongs to button 6. Its five characters are the four letters and the
              // digit itself.
              EXPECT_EQ(VkText(k->mszLowerInputChar[7]), u"pqrs7");
              EXPECT_EQ(VkText(k->mszUpperInputChar[2]), u"ABC2");
              EXPECT_EQ(k->buttonInfo[6].nTotalChar, 5);  // key '7'
              int at = -1;
              const MCHAR r = 'r', x = 'x';
              // The position is counted from 0 within the button's list: 'r' is at 2 in "pqrs7". A
              // character that is not there gives FALSE and also sets the position to 0, so the
              // result has to be tested before the position is used.
              EXPECT_TRUE(lm->GetMTapButtonInputCharID(&r, 6, &at));
              EXPECT_EQ(at, 2);
              EXPECT_FALSE(lm->GetMTapButtonInputCharID(&x, 6, &at));
              EXPECT_EQ(at, 0);
              EXPECT_FALSE(lm->GetMTapButtonInputCharID(&r, 40, &at));
              // Thai in an SEA-English mode takes the English lists.
              rig.pad->Put(EDIT_INPUTTYPE_QWERTY, 0, EDIT_INPUTMODE_ALPHA_SEA,
                           EDIT_LETTERMODE_CAPITAL, LOC_LANG_THAI);
              lm->UpdateQwertyMultipTapSymbols();
              EXPECT_STREQ(WmImeGetLanguage(rig.pad->GetImeState()), "en");
              // Letter keys have their lists by place in the alphabet starting at 1, so 'Q' - '@'
              // is 17.
              EXPECT_EQ(VkText(k->mszUpperInputChar['Q' - '@']), u"Q");
              rig.pad->Put(EDIT_INPUTTYPE_QWERTY, 0, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_CAPITAL,
                           LOC_LANG_THAI);
              lm->UpdateQwertyMultipTapSymbols();
              EXPECT_STREQ(WmImeGetLanguage(rig.pad->GetImeState()), "th");
              // A language without an engine code leaves the engine as it was.
              rig.pad->Put(EDIT_INPUTTYPE_QWERTY, 0, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_CAPITAL,
                           LOC_LANG_GERMAN);
              lm->UpdateQwertyMultipTapSymbols();
              EXPECT_STREQ(WmImeGetLanguage(rig.pad->GetImeState()), "th");
              EXPECT_TRUE(lm->IsControlButton(VK_HP_CLEAR));
              EXPECT_TRUE(lm->IsControlButton(WS_VE_CMD_LAYOUTCHG));
              EXPECT_FALSE(lm->IsControlButton(WS_VE_CMD_SYMPAGE));
            }));
}

TEST(WsVirtualEditLayout, UserSettingsApplyToTheirTypeAndMode) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              CWsVirtualEditLayoutManager* lm = rig.pad->Lm();
              rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 0, EDIT_INPUTMODE_ALPHA);
              rig.pad->StartModule();
              const WsVEKeypadInfo* k = rig.pad->Info();
              // Not initialised: stored, not applied.
              EXPECT_TRUE(lm->SetUserButtonChar(1, EDIT_INPUTTYPE_NORMAL, EDIT_INPUTMODE_ALPHA, 'Z',
                                                nullptr, nullptr));
              EXPECT_EQ(k->buttonInfo[0].buttonEventType, '1');
              EXPECT_TRUE(lm->DisableButton(3, EDIT_INPUTTYPE_NORMAL, EDIT_INPUTMODE_ALPHA));
              EXPECT_TRUE(lm->SetUserButtonChar(2, EDIT_INPUTTYPE_QWERTY, EDIT_INPUTMODE_ALPHA, 'Q',
                                                nullptr, nullptr));
              // Of the three stored entries the two for the current type and mode take effect. The
              // key of the first becomes the user-defined event, and its own character moves to
              // the input text; with no title given, the title is empty.
              EXPECT_TRUE(lm->ApplyUserSettings());
              EXPECT_EQ(k->buttonInfo[0].buttonEventType, WS_VE_USER_DEFINE);
              EXPECT_EQ(VkText(k->buttonInfo[0].mszInputChar), u"Z");
              EXPECT_EQ(k->buttonInfo[0].mszTitleChar[0], 0);
              EXPECT_TRUE(k->buttonInfo[2].bDisabled);
              EXPECT_EQ(k->buttonInfo[1].buttonEventType, '2');  // the QWERTY entry stays out
              // Initialised: a new entry applies at once; the 41st is refused.
              rig.pad->PutInitialized(TRUE);
              EXPECT_TRUE(lm->SetUserButtonChar(5, EDIT_INPUTTYPE_NORMAL, EDIT_INPUTMODE_ALPHA, 'K',
                                                nullptr, nullptr));
              EXPECT_EQ(VkText(k->buttonInfo[4].mszInputChar), u"K");
              for (int i = 4; i < VIRTUALEDIT_USERSETTING_MAX; i++)
                EXPECT_TRUE(lm->DisableButton(16, EDIT_INPUTTYPE_HWR, EDIT_INPUTMODE_ALPHA));
              EXPECT_FALSE(lm->SetUserButtonChar(6, EDIT_INPUTTYPE_NORMAL, EDIT_INPUTMODE_ALPHA,
                                                 'L', nullptr, nullptr));
              EXPECT_FALSE(lm->DisableButton(6, EDIT_INPUTTYPE_NORMAL, EDIT_INPUTMODE_ALPHA));
              // The refused calls leave button 6 as it was, with its own digit and not the 'L'.
              EXPECT_EQ(k->buttonInfo[5].buttonEventType, '6');
              // A refresh of the captions keeps the settings.
              lm->UpdateKeypadInputStringInfo();
              EXPECT_EQ(VkText(k->buttonInfo[0].mszInputChar), u"Z");
              EXPECT_TRUE(k->buttonInfo[2].bDisabled);
            }));
}

TEST(WsVirtualEditLayout, UserButtonPressChecksItsButtonAndEditor) {
  EXPECT_EQ(
      KN_STOP_IDLE, VkRunRig([] {
        capture::ExpectReports(ASSERTION_REQUIRE,
                               "(keyIndex>=0 && keyIndex<VIRTUALEDIT_KEYPAD_MAX)");
        capture::ExpectReports(ASSERTION_REQUIRE,
                               "(pButtonInfo[keyIndex].buttonEventType == WS_VE_USER_DEFINE)");
        capture::ExpectReports(ASSERTION_REQUIRE,
                               "pWinManager->IsWindowValid(m_pVirtualEditPad->GetEditWindow())");
        // The spy is declared first and so destroyed last. The window guard further down goes
        // before the rig and the spy, so the field is destroyed while its listener and its keypad
        // still exist.
        NotifySpy spy;
        VkRig rig;
        CWsVirtualEditLayoutManager* lm = rig.pad->Lm();
        rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 0, EDIT_INPUTMODE_ALPHA);
        rig.pad->StartModule();
        rig.pad->PutInitialized(TRUE);
        lm->SetUserButtonChar(1, EDIT_INPUTTYPE_NORMAL, EDIT_INPUTMODE_ALPHA, 'Z', nullptr,
                              nullptr);
        // The refusals go through the checks in turn: two indexes out of range, a button that is
        // not user-defined, then the right button without an editor. The range report must come
        // exactly twice, so the last two calls got past that check.
        EXPECT_FALSE(lm->ProcessUserSettingOperation(40, FALSE));
        EXPECT_FALSE(lm->ProcessUserSettingOperation(-1, FALSE));
        EXPECT_FALSE(lm->ProcessUserSettingOperation(1, FALSE));  // key '2'
        EXPECT_FALSE(lm->ProcessUserSettingOperation(0, FALSE));  // no editor
        EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "(keyIndex>=0 && keyIndex<VIRTUALEDIT_KEYPAD_MAX)")
                      .size(),
                  2u);
        // An edit field as an application has it: created on its main
        // window, focused and drawn (which starts its editing), then
        // linked to the keypad.
        CWsMain* app =
            CWsMain::Create(hDefaultMain, SCREEN_0,
                            MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
        ASSERT_NE(app, nullptr);
        // A failed assertion leaves the function early, and the guard destroys the application's
        // window on that way out too. The handle is tested first, as the window may already be
        // gone.
        struct VkAppGuard {
          HWIN h;
          ~VkAppGuard() {
            if (Mgr()->IsWindowValid(h)) WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE);
          }
        } appGuard{app->GetHandle()};
        CWsEditField* field =
            CWsEditField::Create(app->GetHandle(), EDITFIELD_STYLE_NORMAL, 0, 40, 240, 44, nullptr);
        ASSERT_NE(field, nullptr);
        Mgr()->_SetFocusWindow(field->GetHandle(), __FILE__, __LINE__);
        Mgr()->_DrawWindow(app->GetHandle(), TRUE, __FILE__, __LINE__);
        Mgr()->ShowWindow(app->GetHandle());
        ASSERT_TRUE(rig.pad->SetEditWindow(field->GetHandle()));
        // The button is now valid and an editor is linked, so the long press is the one thing left
        // that can make this call fail.
        EXPECT_FALSE(lm->ProcessUserSettingOperation(0, TRUE));  // a long press does nothing
        // The button's character goes into the editor, which is told that
        // its input state changed; the keypad's state word says what
        // changed (the buffer: keypad bit 1; the cursor moved: bit 6).
        ASSERT_TRUE(field->AddWindowListener(&spy));
        EXPECT_TRUE(lm->ProcessUserSettingOperation(0, FALSE));
        MCHAR text[8] = {};
        ASSERT_TRUE(field->GetTextByCompute(text, 8));
        EXPECT_EQ(VkText(text), u"Z");
        ASSERT_EQ(spy.records.size(), 1u);
        EXPECT_EQ(spy.records[0].code, EDITFIELD_NOTIFY_INPUTSTATE_CHANGED);
        EXPECT_EQ(spy.records[0].hDest, field->GetHandle());
        // The state word is compared as a whole, 2 + 64 = 66, so another bit set along with these
        // two would fail the test.
        EXPECT_EQ(*rig.pad->GetEditStateBits(), (1u << 1) | (1u << 6));
        EXPECT_EQ(field->GetVirtualKeypadWindow(), rig.pad->GetHandle());
        EXPECT_TRUE(field->IsLinkedToVirtualKeyPad());
        // A disabled user button does nothing.
        rig.pad->Info()->buttonInfo[0].bDisabled = TRUE;
        EXPECT_FALSE(lm->ProcessUserSettingOperation(0, FALSE));
        EXPECT_EQ(spy.records.size(), 1u);
        ASSERT_TRUE(field->GetTextByCompute(text, 8));
        EXPECT_EQ(VkText(text), u"Z");
      }));
}
