// Tests of the keypad button captions (CWsVirtualEditLayoutManager): the
// 12-key letters per key, language and case, the Chinese stroke keys, the
// word key of predictive input, the Thai vowel keys, the QWERTY command
// and symbol keys (plain and URL style), the symbol page buttons and their
// page counters, the handwriting boxes, and the refusal of bad indexes and
// input types.
#include <gtest/gtest.h>

#include "WsVirtualEditTestSupport.h"

namespace {

using namespace vktest;

std::u16string CaptionInput(const VkRig& rig, int button) {
  return VkText(rig.pad->Info()->buttonInfo[button].mszInputChar);
}
std::u16string CaptionTitle(const VkRig& rig, int button) {
  return VkText(rig.pad->Info()->buttonInfo[button].mszTitleChar);
}

}  // namespace

TEST(WsVirtualEditCaption, TwelveKeyLettersPerKeyLanguageAndCase) {
  EXPECT_EQ(
      KN_STOP_IDLE, VkRunRig([] {
        const struct {
          WsEditInputMode mode;
          WsEditLetterMode letter;
          int language;
          int button;
          std::u16string input;
        } cases[] = {
            {EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SMALL, LOC_LANG_ENGLISH, 1, u"abc"},
            {EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SMALL, LOC_LANG_ENGLISH, 6, u"pqrs"},
            {EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SHIFT, LOC_LANG_ENGLISH, 8, u"WXYZ"},
            {EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_CAPITAL, LOC_LANG_ENGLISH, 7, u"TUV"},
            {EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SMALL, LOC_LANG_ENGLISH, 10, u" 0"},
            {EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SMALL, LOC_LANG_GREEK, 6, u"pqr"},
            {EDIT_INPUTMODE_CHINESE_S_Stroke, EDIT_LETTERMODE_SMALL, LOC_LANG_CHINESE_S, 0,
             u"\u4E00"},
            {EDIT_INPUTMODE_CHINESE_S_Stroke, EDIT_LETTERMODE_SMALL, LOC_LANG_CHINESE_S, 5,
             u"\uFE56"},
            {EDIT_INPUTMODE_CHINESE_S_Stroke, EDIT_LETTERMODE_SMALL, LOC_LANG_CHINESE_S, 6, u" "},
            {EDIT_INPUTMODE_CHINESE_S_Stroke, EDIT_LETTERMODE_SMALL, LOC_LANG_CHINESE_S, 10, u" "},
            // The word key of predictive input, with no word being typed.
            {EDIT_INPUTMODE_T9, EDIT_LETTERMODE_SMALL, LOC_LANG_ENGLISH, 10, u" "},
            {EDIT_INPUTMODE_T9, EDIT_LETTERMODE_SMALL, LOC_LANG_KOREAN, 10, u" 0"},
            {EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SMALL, LOC_LANG_VIETNAMESE, 2, u"def"},
            {EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_CAPITAL, LOC_LANG_VIETNAMESE, 7, u"TUV"},
            // The mode key's caption.
            {EDIT_INPUTMODE_T9, EDIT_LETTERMODE_SHIFT, LOC_LANG_ENGLISH, 14, u"T9Ab"},
            {EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SMALL, LOC_LANG_KOREAN, 14,
             u"\u1100\u1102\u1103"},
            {EDIT_INPUTMODE_NUMERIC, EDIT_LETTERMODE_SMALL, LOC_LANG_ENGLISH, 14, u"123"},
        };
        for (const auto& c : cases) {
          VkRig rig;
          rig.pad->Put(EDIT_INPUTTYPE_NORMAL, c.mode == EDIT_INPUTMODE_T9 ? 1 : 0, c.mode, c.letter,
                       c.language);
          rig.pad->StartModule();
          EXPECT_EQ(CaptionInput(rig, c.button), c.input)
              << "mode " << (int)c.mode << " lang " << c.language << " button " << c.button;
        }
      }));
}

TEST(WsVirtualEditCaption, WordKeyShowsNoPictureWithoutAWord) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              rig.LinkField();
              rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 1, EDIT_INPUTMODE_T9);
              rig.pad->StartModule();
              const WsVEButtonInfo& zero = rig.pad->Info()->buttonInfo[10];
              EXPECT_EQ(zero.buttonEventType, '0');
              EXPECT_EQ(zero.veSysbmpID, VE_SYSBMP_ID_NONE);
              EXPECT_EQ(zero.iCurChar, -1);
              EXPECT_EQ(zero.nTotalChar, 2);
            }));
}

TEST(WsVirtualEditCaption, ThaiVowelKeysShowOneCharacter) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              const struct {
                WsEditThaiInputType type;
                int page;
                int button;
                std::u16string input;
                WsVESysBmpID picture;
              } cases[] = {
                  {EDIT_THAI_INPUTTYPE_VOWEL1, 0, 0, u"\u0E31", VE_SYSBMP_ID_NONE},
                  {EDIT_THAI_INPUTTYPE_VOWEL1, 0, 10, u" ", VE_SYSBMP_ID_NORMAL_NEXT},
                  {EDIT_THAI_INPUTTYPE_VOWEL1, 1, 10, u" ", VE_SYSBMP_ID_NORMAL_PREVIOUS},
                  {EDIT_THAI_INPUTTYPE_VOWEL1, 1, 7, u"", VE_SYSBMP_ID_NONE},
                  {EDIT_THAI_INPUTTYPE_VOWEL2, 0, 6, u"\u0E3F", VE_SYSBMP_ID_NONE},
                  {EDIT_THAI_INPUTTYPE_VOWEL2, 0, 8, u"", VE_SYSBMP_ID_NONE},
              };
              for (const auto& c : cases) {
                VkRig rig;
                rig.pad->SetThaiInputType(c.type);
                rig.pad->SetThaiSymbolPageNum(c.page);
                rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 0, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SMALL,
                             LOC_LANG_THAI);
                rig.pad->StartModule();
                EXPECT_EQ(CaptionInput(rig, c.button), c.input)
                    << (int)c.type << "/" << c.page << "/" << c.button;
                EXPECT_EQ(rig.pad->Info()->buttonInfo[c.button].veSysbmpID, c.picture);
              }
            }));
}

TEST(WsVirtualEditCaption, QwertyKeysPlainAndUrlStyle) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              const struct {
                INT32 padType, padStyle;
                WsEditInputMode mode;
                std::u16string sym1, sym2, sym3, sym4;
              } cases[] = {
                  {WINDOW_VIRTUALEDITPAD, 0, EDIT_INPUTMODE_ALPHA, u",", u".", u"?", u"'"},
                  {WINDOW_VIRTUALEDITPAD, 2, EDIT_INPUTMODE_ALPHA, u"www.", u".com", u"?", u"/"},
                  {WINDOW_VIRTUALEDIT, 3, EDIT_INPUTMODE_T9, u"www.", u".com", u"?", u"/"},
                  {WINDOW_VIRTUALEDIT, 2, EDIT_INPUTMODE_ALPHA, u",", u".", u"?", u"'"},
                  {WINDOW_VIRTUALEDITPAD, 2, EDIT_INPUTMODE_NUMERIC, u",", u".", u"?", u"'"},
              };
              for (const auto& c : cases) {
                VkRig rig(c.padType, c.padStyle);
                rig.pad->Put(EDIT_INPUTTYPE_QWERTY, c.mode == EDIT_INPUTMODE_T9 ? 1 : 0, c.mode,
                             EDIT_LETTERMODE_SHIFT);
                rig.pad->StartModule();
                EXPECT_EQ(CaptionTitle(rig, 35), c.sym1);
                EXPECT_EQ(CaptionTitle(rig, 36), c.sym2);
                EXPECT_EQ(CaptionTitle(rig, 37), c.sym3);
                EXPECT_EQ(CaptionTitle(rig, 19), c.sym4);
              }
              VkRig rig;
              rig.pad->Put(EDIT_INPUTTYPE_QWERTY, 0, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SHIFT);
              rig.pad->StartModule();
              EXPECT_EQ(CaptionInput(rig, 0), u"Q");
              EXPECT_EQ(CaptionTitle(rig, 0), u"");
              EXPECT_EQ(rig.pad->Info()->buttonInfo[0].nTotalChar, 1);
              EXPECT_EQ(CaptionTitle(rig, 31), u"T9");   // mode key
              EXPECT_EQ(CaptionTitle(rig, 32), u"Abc");  // shift key
              EXPECT_EQ(CaptionTitle(rig, 33), u"en");   // language key
              EXPECT_EQ(CaptionTitle(rig, 34), u"Space");
              EXPECT_EQ(CaptionTitle(rig, 30), u"Done");
              EXPECT_FALSE(rig.pad->Info()->buttonInfo[31].bDisabled);
              // Small letters after a case change; a locked case disables the shift key.
              rig.pad->Put(EDIT_INPUTTYPE_QWERTY, 0, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SMALL);
              rig.pad->PutLetterLock(TRUE);
              rig.pad->Lm()->UpdateKeypadInputStringInfo();
              EXPECT_EQ(CaptionInput(rig, 0), u"q");
              EXPECT_EQ(CaptionTitle(rig, 32), u"abc");
              EXPECT_TRUE(rig.pad->Info()->buttonInfo[32].bDisabled);
            }));
}

TEST(WsVirtualEditCaption, SymbolPageButtonsAndCounters) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              // 12-key symbols: page counter "n/10", emoticons counted from 7.
              for (const auto& c : {std::pair<WsEditSymbolModeType, std::u16string>{
                                        EDIT_SYMBOLMODE_NORMAL, u"1/10"},
                                    {EDIT_SYMBOLMODE_TEXTEMOTICON, u"7/10"}}) {
                VkRig rig;
                rig.pad->SetSymbolType(c.first);
                rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 3, EDIT_INPUTMODE_SYMBOL);
                rig.pad->StartModule();
                EXPECT_EQ(CaptionInput(rig, 10), c.second);
                EXPECT_EQ(CaptionTitle(rig, 10), u"");
                EXPECT_EQ(CaptionTitle(rig, 0), c.first == EDIT_SYMBOLMODE_NORMAL ? u"." : u":-)");
              }
              VkRig rig;
              rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 3, EDIT_INPUTMODE_SYMBOL);
              rig.pad->StartModule();
              WsVEKeypadInfo* k = rig.pad->Info();
              // The space symbol gets its picture; page 1 starts with the line break.
              EXPECT_EQ(k->buttonInfo[8].veSysbmpID, VE_SYSBMP_ID_NORMAL_SPACE);
              k->iCurrrentSYMPage = 1;
              rig.pad->Lm()->UpdateSYMNormalKeypadInputStringInfo();
              EXPECT_EQ(CaptionTitle(rig, 0), u"\u20AF");
              EXPECT_EQ(k->buttonInfo[8].veSysbmpID, VE_SYSBMP_ID_NONE);
              EXPECT_EQ(CaptionInput(rig, 10), u"2/10");
              // A symbol button whose page has no entry for it shows nothing.
              k->symbolPageInfo[1].nButton = 4;
              EXPECT_FALSE(rig.pad->Lm()->UpdateNormalSYMInputStringInfo(5));
              EXPECT_EQ(CaptionTitle(rig, 5), u"");
              EXPECT_EQ(CaptionInput(rig, 5), u"");
            }));
}

TEST(WsVirtualEditCaption, QwertySymbolPagesTakeTheEntryKeys) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              for (BOOL emoticons : {FALSE, TRUE}) {
                VkRig rig;
                rig.LinkArea()->EnableTextEmoticon(emoticons);
                rig.pad->Put(EDIT_INPUTTYPE_QWERTY, 2, EDIT_INPUTMODE_NUMERIC);
                rig.pad->StartModule();
                EXPECT_EQ(CaptionInput(rig, 18), emoticons ? u"1/4" : u"1/3");
                EXPECT_EQ(CaptionTitle(rig, 0), u"1");
                EXPECT_EQ(CaptionTitle(rig, 28), u"\u20AF");
                EXPECT_EQ(CaptionTitle(rig, 11), u"-");
                EXPECT_EQ(CaptionTitle(rig, 12), u"!");
                WsVEKeypadInfo* k = rig.pad->Info();
                // The last page: a symbol cell that is blank there takes the blank
                // key, and back on a page with a symbol the symbol key again;
                // digit keys keep their own code.
                k->iCurrrentSYMPage = 3;
                rig.pad->Lm()->UpdateSYMQwertyKeypadInputStringInfo();
                EXPECT_EQ(CaptionTitle(rig, 16), u"");
                EXPECT_EQ(k->buttonInfo[16].buttonEventType, WS_VE_BLANK);
                EXPECT_EQ(CaptionTitle(rig, 0), u":-V");
                EXPECT_EQ(k->buttonInfo[0].buttonEventType, '1');
                k->iCurrrentSYMPage = 2;
                rig.pad->Lm()->UpdateSYMQwertyKeypadInputStringInfo();
                EXPECT_EQ(CaptionTitle(rig, 16), u";-)");
                EXPECT_EQ(k->buttonInfo[16].buttonEventType, WS_VE_SYMBOL);
                EXPECT_EQ(CaptionTitle(rig, 0), u"\u00AE");
                EXPECT_EQ(CaptionInput(rig, 18), emoticons ? u"3/4" : u"3/3");
              }
            }));
}

TEST(WsVirtualEditCaption, HandwritingBoxes) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              const struct {
                int language;
                std::u16string area1;
              } cases[] = {{LOC_LANG_ENGLISH, u"ABC"},
                           {LOC_LANG_VIETNAMESE, u"vi"},
                           {LOC_LANG_CHINESE_S, u"ABC"}};
              for (const auto& c : cases) {
                VkRig rig;
                rig.pad->Put(EDIT_INPUTTYPE_HWR, 0, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_SMALL,
                             c.language);
                rig.pad->StartModule();
                const WsVEKeypadInfo* k = rig.pad->Info();
                EXPECT_EQ(CaptionTitle(rig, 0), c.area1) << c.language;
                EXPECT_EQ(CaptionTitle(rig, 2), u"ABC");
                EXPECT_EQ(CaptionTitle(rig, 3), u"?1");
                EXPECT_EQ(k->buttonInfo[0].nTotalChar, 3);
                EXPECT_EQ(CaptionInput(rig, 6), u"abc");  // the mode key
                // The recogniser ends on English: the third box sets it last.
                EXPECT_STREQ(WmImeHwrGetEuroLanguage(rig.pad->GetImeState()), "en");
              }
              VkRig rig;
              rig.pad->Put(EDIT_INPUTTYPE_HWR_CONTINUOUS, 0, EDIT_INPUTMODE_ALPHA);
              rig.pad->StartModule();
              EXPECT_EQ(rig.pad->Info()->buttonInfo[0].nTotalChar, 0);
              EXPECT_EQ(CaptionTitle(rig, 0), u"");
            }));
}

TEST(WsVirtualEditCaption, BadIndexesAndInputTypesAreRefused) {
  EXPECT_EQ(
      KN_STOP_IDLE, VkRunRig([] {
        capture::ExpectReports(ASSERTION_REQUIRE, "(index>=0 && index<VIRTUALEDIT_KEYPAD_MAX)");
        capture::ExpectReports(ASSERTION_REQUIRE, "(0)");
        VkRig rig;
        CWsVirtualEditLayoutManager* lm = rig.pad->Lm();
        rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 0, EDIT_INPUTMODE_ALPHA);
        rig.pad->StartModule();
        const struct {
          BOOL (CWsVirtualEditLayoutManager::*op)(int);
        } ops[] = {{&CWsVirtualEditLayoutManager::InitNormalKeypadButtonInfo},
                   {&CWsVirtualEditLayoutManager::InitQwertyKeypadButtonInfo},
                   {&CWsVirtualEditLayoutManager::InitHwrKeypadButtonInfo},
                   {&CWsVirtualEditLayoutManager::UpdateNormalButtonInputStringInfo},
                   {&CWsVirtualEditLayoutManager::UpdateQwertyButtonInputStringInfo},
                   {&CWsVirtualEditLayoutManager::UpdateHwrButtonInputStringInfo},
                   {&CWsVirtualEditLayoutManager::UpdateNormalSYMInputStringInfo},
                   {&CWsVirtualEditLayoutManager::UpdateQwertySYMInputStringInfo}};
        for (const auto& o : ops) {
          EXPECT_FALSE((lm->*o.op)(40));
          EXPECT_FALSE((lm->*o.op)(-1));
        }
        EXPECT_EQ(
            ReportsWith(ASSERTION_REQUIRE, "(index>=0 && index<VIRTUALEDIT_KEYPAD_MAX)").size(),
            16u);
        // A key without a caption rule.
        EXPECT_FALSE(lm->UpdateNormalButtonInputStringInfo(12));  // CLEAR
        const std::u16string before = CaptionInput(rig, 1);
        rig.pad->Put(EDIT_INPUTTYPE_HARD_QWERTY, 0, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_CAPITAL);
        EXPECT_FALSE(lm->UpdateKeypadInputStringInfo());
        EXPECT_EQ(CaptionInput(rig, 1), before);
        EXPECT_EQ(WsLines("Invalid inputType!").size(), 1u);
      }));
}
