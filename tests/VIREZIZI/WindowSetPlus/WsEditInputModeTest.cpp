// Tests of the abstract editor's modes and languages: the category and the
// engine's mode flags, the right soft key's mode cycle, switching into and
// out of the SEA modes from Chinese and Thai, automatic capitals, the code
// conversions, the language tables, the GSM Greek rule and the input-mode
// file "EditInputModeConfig.ini" read back byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileMgr.h"
#include "NvMgr.h"
#include "Registry.h"
#include "WsEditCIF.h"
#include "WsEditTestSupport.h"

namespace {

using namespace wstest;
using namespace edtest;

// All rows run on one editor, and a row's stored value holds nothing of the row before it: after
// category 1 has stored 1025, category 2 stores 2050, so a call replaces the category instead of
// adding to it.
TEST(EdMode, CategoryWidensToSeaModesAndDrivesTheEngineFlags) {
  struct Case {
    const char* name;
    WsEditCategory category;
    // TRUE sets the category given, FALSE sets its complement. The row with 0x20 and FALSE
    // therefore expects ~0x20u, which leaves spell, ambiguous and symbol on and turns only the
    // number flag off.
    BOOL enable;
    // The value read back can be wider than the one passed in. Category 1 comes back as 1025
    // (0x401) and category 2 as 2050 (0x802), each with one high bit added, while 0x04 comes back
    // as it was given.
    WsEditCategory stored;
    BOOL spell, ambiguous, number, symbol;
  };
  const std::vector<Case> cases = {
      {"alpha", 1, TRUE, 1025, TRUE, FALSE, FALSE, FALSE},
      {"t9", 2, TRUE, 2050, FALSE, TRUE, FALSE, FALSE},
      {"numeric off", 0x20, FALSE, ~0x20u, TRUE, TRUE, FALSE, TRUE},
      {"pinyin turns ambiguous on", 0x04, TRUE, 0x04, FALSE, TRUE, FALSE, FALSE},
      {"all languages", EDITFIELD_CATEGORY_ALLANG, TRUE, 3199, TRUE, TRUE, TRUE, TRUE},
  };
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([&] {
              EdRig rig;
              EdEditor* e = rig.New();
              void* s = e->GetImeState();
              for (const Case& c : cases) {
                EXPECT_TRUE(e->SetCategoryByCompute(c.category, c.enable)) << c.name;
                EXPECT_EQ(e->GetCategory(), c.stored) << c.name;
                EXPECT_EQ(WmImeGetModeFlag(s, T9MODES_ENABLE_SPELL_MODE), c.spell) << c.name;
                EXPECT_EQ(WmImeGetModeFlag(s, T9MODES_ENABLE_AMBIGUOS_MODE), c.ambiguous) << c.name;
                EXPECT_EQ(WmImeGetModeFlag(s, T9MODES_ENABLE_NUMBER_MODE), c.number) << c.name;
                EXPECT_EQ(WmImeGetModeFlag(s, T9MODES_ENABLE_SYMBOL_MODE), c.symbol) << c.name;
                // The editor's own answer is checked against the same column as the engine's
                // symbol flag, so the two must not drift apart.
                EXPECT_EQ(e->IsSymbolModeEnabled(), c.symbol) << c.name;
              }
              // The input type category is a separate mask from the mode category. 0x08 leaves
              // just the handwriting flag on in the engine and, unlike categories 1 and 2 above,
              // is read back without extra bits.
              EXPECT_TRUE(e->SetInputTypeCategoryByCompute(0x08, TRUE));
              EXPECT_FALSE(WmImeGetInputTypeFlag(s, T9INPUTTYPE_NORMAL));
              EXPECT_FALSE(WmImeGetInputTypeFlag(s, T9INPUTTYPE_FULLQWERTY));
              EXPECT_TRUE(WmImeGetInputTypeFlag(s, T9INPUTTYPE_HANDWRITING));
              EXPECT_EQ(e->GetInputTypeCategory(), 0x08u);
            }));
}

// Every row gets a fresh editor and presses the key once. The next mode depends on the current
// mode, on the category and on the symbol switch, so a change to the order of the checks in the
// cycle shows up as a different target here.
TEST(EdMode, RightSoftKeyCyclesThroughTheAllowedModes) {
  struct Case {
    const char* name;
    WsEditCategory category;
    WsEditInputMode from;
    // A second condition on top of the category. With the alpha and symbol category, alpha moves
    // to symbol while this is TRUE and the key is refused when it is FALSE.
    BOOL symbolEnabled;
    // FALSE goes with an unchanged mode, but TRUE does not prove a change: the pinyin row returns
    // TRUE and stays in pinyin.
    BOOL result;
    WsEditInputMode to;
  };
  // The literal 0x22 is 0x02 for T9 plus 0x20 for numeric, without the alpha bit 0x01, so T9 has
  // to pass over alpha and goes to numeric. With all languages allowed, alpha goes straight to
  // numeric and not to T9, although T9 is in that category too.
  const std::vector<Case> cases = {
      {"english alpha -> t9", EDITFIELD_CATEGORY_ENGLISH, EDIT_INPUTMODE_ALPHA, TRUE, TRUE,
       EDIT_INPUTMODE_T9},
      {"alpha only refuses", EDITFIELD_CATEGORY_ALPHA, EDIT_INPUTMODE_ALPHA, TRUE, FALSE,
       EDIT_INPUTMODE_ALPHA},
      {"all: alpha -> numeric", EDITFIELD_CATEGORY_ALLANG, EDIT_INPUTMODE_ALPHA, TRUE, TRUE,
       EDIT_INPUTMODE_NUMERIC},
      {"alpha symbol -> symbol", EDITFIELD_CATEGORY_ALPHA_SYMBOL, EDIT_INPUTMODE_ALPHA, TRUE, TRUE,
       EDIT_INPUTMODE_SYMBOL},
      {"alpha symbol, symbol disabled", EDITFIELD_CATEGORY_ALPHA_SYMBOL, EDIT_INPUTMODE_ALPHA,
       FALSE, FALSE, EDIT_INPUTMODE_ALPHA},
      {"t9 -> alpha", EDITFIELD_CATEGORY_T9_NUMERIC, EDIT_INPUTMODE_T9, TRUE, TRUE,
       EDIT_INPUTMODE_ALPHA},
      {"t9 without alpha -> numeric", 0x22, EDIT_INPUTMODE_T9, TRUE, TRUE, EDIT_INPUTMODE_NUMERIC},
      {"numeric -> symbol", EDITFIELD_CATEGORY_NUMERIC_SYMBOL, EDIT_INPUTMODE_NUMERIC, TRUE, TRUE,
       EDIT_INPUTMODE_SYMBOL},
      {"numeric -> t9", EDITFIELD_CATEGORY_T9_NUMERIC, EDIT_INPUTMODE_NUMERIC, TRUE, TRUE,
       EDIT_INPUTMODE_T9},
      {"numeric -> alpha", EDITFIELD_CATEGORY_ENGLISH_NUMERIC, EDIT_INPUTMODE_NUMERIC, TRUE, TRUE,
       EDIT_INPUTMODE_ALPHA},
      {"numeric alone refuses", EDITFIELD_CATEGORY_NUMERIC, EDIT_INPUTMODE_NUMERIC, TRUE, FALSE,
       EDIT_INPUTMODE_NUMERIC},
      {"symbol refuses", EDITFIELD_CATEGORY_ALLANG, EDIT_INPUTMODE_SYMBOL, TRUE, FALSE,
       EDIT_INPUTMODE_SYMBOL},
      {"pinyin stays", EDITFIELD_CATEGORY_ALLANG, EDIT_INPUTMODE_CHINESE_Pinyin, TRUE, TRUE,
       EDIT_INPUTMODE_CHINESE_Pinyin},
  };
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([&] {
              EdRig rig;
              for (const Case& c : cases) {
                EdEditor* e = rig.New();
                // Each editor keeps the mode it is given: the input-mode
                // memory of the editors stays out of it.
                BOOL bSkip = TRUE;
                e->SetSEAMode(SEAM_bSkipSaveMode, &bSkip);
                // Category, mode and symbol switch are all stored before Start, so the editor
                // starts in the row's mode and the key press is the only mode change made
                // afterwards.
                e->SetCategory(c.category);
                e->SetInputMode(c.from);
                e->EnableSymbolMode(c.symbolEnabled);
                // A failed ASSERT returns from the lambda and so drops the remaining rows, while a
                // failed EXPECT lets them run. The row name in the message tells which one
                // stopped.
                ASSERT_TRUE(e->Start(10)) << c.name;
                EXPECT_EQ(e->ChangeInputModeByRightSoftKey(), c.result) << c.name;
                EXPECT_EQ(e->GetInputMode(), c.to) << c.name;
                // The engine's mode is compared for numeric and symbol only. For the other targets
                // the row proves the editor's mode and says nothing about the engine's.
                if (c.to == EDIT_INPUTMODE_NUMERIC || c.to == EDIT_INPUTMODE_SYMBOL) {
                  EXPECT_EQ(WmImeGetMode(e->GetImeState()), CWsEdit::ConvertImeInputMode(c.to))
                      << c.name;
                }
              }
            }));
}

// Follows one editor through Chinese, English typed from Chinese, pinyin, and then the same idea
// from Thai. The steps build on each other: each expects the language and the SEA state left by
// the one before, so they cannot be reordered.
TEST(EdMode, SeaModesRememberTheLanguageTheyCameFrom) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              ASSERT_TRUE(e->Start(20));
              ASSERT_TRUE(e->SetLanguageByCompute(LOC_LANG_CHINESE_S));
              EXPECT_STREQ(WmImeGetLanguage(e->GetImeState()), "zh_si");
              // T9 typed while the language is Chinese is English T9 (SEA).
              EXPECT_TRUE(e->SetInputModeByCompute(EDIT_INPUTMODE_T9));
              // The engine now runs in English, and this value is what remembers the way back to
              // simplified Chinese.
              EXPECT_EQ(e->SeaEngMode(), SEA_ENG_FROM_S);
              EXPECT_STREQ(WmImeGetLanguage(e->GetImeState()), "en");
              int id = -1;
              EXPECT_TRUE(e->GetLanguageByCompute(&id));
              // The language reported to callers is still Chinese although the engine was just
              // seen to hold "en". Code that needs the language really used for typing has to ask
              // the engine.
              EXPECT_EQ(id, LOC_LANG_CHINESE_S);
              // The stored mode is plain T9 and the engine's code 0x0301 is shared by T9 and T9
              // SEA. GetInputModeByCompute tells them apart by the remembered SEA state, so it
              // answers T9 SEA where GetInputMode answers T9.
              EXPECT_EQ(e->GetInputMode(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(WmImeGetMode(e->GetImeState()), 0x0301);
              EXPECT_EQ(e->GetInputModeByCompute(), EDIT_INPUTMODE_T9_SEA);
              // Pinyin brings simplified Chinese back and ends the SEA English.
              EXPECT_TRUE(e->SetInputModeByCompute(EDIT_INPUTMODE_CHINESE_Pinyin));
              EXPECT_EQ(e->SeaEngMode(), SEA_ENG_NULL);
              EXPECT_STREQ(WmImeGetLanguage(e->GetImeState()), "zh_si");
              EXPECT_EQ(WmImeGetMode(e->GetImeState()), 0x0504);
              EXPECT_EQ(WmImeCPGetInputMode(e->GetImeState()), 0);
              EXPECT_EQ(e->GetInputModeByCompute(), EDIT_INPUTMODE_CHINESE_Pinyin);

              // Thai: alpha SEA is English from Thai; plain alpha is Thai again.
              ASSERT_TRUE(e->SetInputModeByCompute(EDIT_INPUTMODE_NUMERIC));
              ASSERT_TRUE(e->SetLanguageByCompute(LOC_LANG_THAI));
              EXPECT_TRUE(e->SetInputModeByCompute(EDIT_INPUTMODE_ALPHA_SEA));
              EXPECT_EQ(e->SeaEngMode(), SEA_ENG_FROM_THAI);
              EXPECT_STREQ(WmImeGetLanguage(e->GetImeState()), "en");
              EXPECT_EQ(e->GetInputModeByCompute(), EDIT_INPUTMODE_ALPHA_SEA);
              // Plain alpha in Thai means Thai letters, so it ends the SEA state and restores
              // "th". This differs from Chinese above, where plain T9 was itself turned into SEA
              // English.
              EXPECT_TRUE(e->SetInputModeByCompute(EDIT_INPUTMODE_ALPHA));
              EXPECT_EQ(e->SeaEngMode(), SEA_ENG_NULL);
              EXPECT_STREQ(WmImeGetLanguage(e->GetImeState()), "th");
              EXPECT_EQ(e->GetInputModeByCompute(), EDIT_INPUTMODE_ALPHA);
              // Before the start only the stored mode changes.
              EdEditor* f = rig.New();
              // Returns TRUE without a started engine. The mode reads back as plain T9, since no
              // SEA state was entered on this editor.
              EXPECT_TRUE(f->SetInputModeByCompute(EDIT_INPUTMODE_T9));
              EXPECT_EQ(f->GetInputModeByCompute(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(f->GetBackupModeForSymbol(), EDIT_INPUTMODE_ALPHA);
              // Symbol mode is laid over the stored mode: the editor was last set to T9, yet it
              // reports symbol while the flag is on.
              f->SetSymbolMode(TRUE);
              EXPECT_EQ(f->GetInputModeByCompute(), EDIT_INPUTMODE_SYMBOL);
            }));
}

// The decision rests on how the text ends. "Hi. " and "Hi?\n" end a sentence and ask for a
// capital, "Hi." still lacks the blank, and "Hi " has a blank but no stop, which is enough in word
// mode only.
TEST(EdMode, AutomaticCapitalsFollowWordsAndSentences) {
  struct Case {
    const char* name;
    WsEditSmartLetterMode smart;
    std::u16string text;
    WsEditLetterMode before;
    // Tells whether the letter mode changed, not whether a capital is due. In word mode "a " with
    // shift already on gives FALSE, while "Hi" with shift on gives TRUE because the shift is taken
    // back.
    BOOL result;
    WsEditLetterMode after;
  };
  const std::vector<Case> cases = {
      {"sentence: full stop and blank", EDIT_SMART_LETTERMODE_SENTENCE, u"Hi. ",
       EDIT_LETTERMODE_SMALL, TRUE, EDIT_LETTERMODE_SHIFT},
      {"sentence: right after the stop", EDIT_SMART_LETTERMODE_SENTENCE, u"Hi.",
       EDIT_LETTERMODE_SMALL, FALSE, EDIT_LETTERMODE_SMALL},
      {"sentence: blank after a word", EDIT_SMART_LETTERMODE_SENTENCE, u"Hi ",
       EDIT_LETTERMODE_SMALL, FALSE, EDIT_LETTERMODE_SMALL},
      {"sentence: question mark, line feed", EDIT_SMART_LETTERMODE_SENTENCE, u"Hi?\n",
       EDIT_LETTERMODE_SMALL, TRUE, EDIT_LETTERMODE_SHIFT},
      {"sentence: empty text", EDIT_SMART_LETTERMODE_SENTENCE, u"", EDIT_LETTERMODE_SMALL, TRUE,
       EDIT_LETTERMODE_SHIFT},
      {"word: blank", EDIT_SMART_LETTERMODE_WORD, u"Hi ", EDIT_LETTERMODE_SMALL, TRUE,
       EDIT_LETTERMODE_SHIFT},
      {"word: inside a word the shift lapses", EDIT_SMART_LETTERMODE_WORD, u"Hi",
       EDIT_LETTERMODE_SHIFT, TRUE, EDIT_LETTERMODE_SMALL},
      {"word: already shift", EDIT_SMART_LETTERMODE_WORD, u"a ", EDIT_LETTERMODE_SHIFT, FALSE,
       EDIT_LETTERMODE_SHIFT},
      {"none does nothing", EDIT_SMART_LETTERMODE_NONE, u"", EDIT_LETTERMODE_SMALL, FALSE,
       EDIT_LETTERMODE_SMALL},
  };
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([&] {
              EdRig rig;
              for (const Case& c : cases) {
                EdEditor* e = rig.New();
                ASSERT_TRUE(e->Start(20, c.text.c_str())) << c.name;
                // The call with an argument sets the rule. It comes before the letter mode because
                // setting a rule can itself move the letter mode, as the unstarted editor at the
                // end of this test shows; the other order could spoil the row's starting value.
                e->SetSmartLetterModeByCompute(c.smart);
                e->SetLetterModeByCompute(c.before);
                // The overload without an argument applies the stored rule to the current text,
                // and this is the step under test.
                EXPECT_EQ(e->SetSmartLetterModeByCompute(), c.result) << c.name;
                EXPECT_EQ(e->GetLetterModeByCompute(), c.after) << c.name;
              }
              // Caps bits: lock and case kept, smart bits replaced.
              EdEditor* e = rig.New();
              ASSERT_TRUE(e->Start(5));
              e->SetLetterModeLockByCompute(TRUE);
              e->SetLetterModeByCompute(EDIT_LETTERMODE_CAPITAL);
              e->SetSmartLetterModeByCompute(EDIT_SMART_LETTERMODE_WORD);
              // 0x112 is the lock bit 0x100, the word rule 0x10 and the capital case 0x02.
              EXPECT_EQ(WmImeGetCapsMode(e->GetImeState()), 0x112);
              e->SetSmartLetterModeByCompute(EDIT_SMART_LETTERMODE_SENTENCE);
              // The word bit 0x10 has to go when the sentence bit 0x20 comes in. If the new rule
              // were merely added to the old one, the result would be 0x132.
              EXPECT_EQ(WmImeGetCapsMode(e->GetImeState()), 0x122);
              // Before the start a smart mode asks for a capital first.
              EdEditor* f = rig.New();
              // Small is stored first, so the shift read back below can only come from setting the
              // smart mode.
              f->SetLetterMode(EDIT_LETTERMODE_SMALL);
              f->SetSmartLetterModeByCompute(EDIT_SMART_LETTERMODE_WORD);
              EXPECT_EQ(f->GetLetterMode(), EDIT_LETTERMODE_SHIFT);
            }));
}

// Going to the engine loses information: alpha, alpha SEA, qwerty and numeric SEA all become
// 0x0302. The way back therefore needs an editor, whose SEA state and qwerty flags pick among
// them, while the way in is static and is tested without a rig.
TEST(EdMode, CodeConversionsBothWays) {
  struct Case {
    WsEditInputMode mode;
    UINT16 ime;
  };
  const std::vector<Case> cases = {
      {EDIT_INPUTMODE_ALPHA, 0x0302},
      {EDIT_INPUTMODE_T9, 0x0301},
      {EDIT_INPUTMODE_T9_SEA, 0x0301},
      {EDIT_INPUTMODE_ALPHA_SEA, 0x0302},
      {EDIT_INPUTMODE_CHINESE_Pinyin, 0x0504},
      {EDIT_INPUTMODE_CHINESE_S_Stroke, 0x0604},
      {EDIT_INPUTMODE_CHINESE_T_Stroke, 0x0704},
      {EDIT_INPUTMODE_NUMERIC, 0x0100},
      {EDIT_INPUTMODE_SYMBOL, 0x0200},
      {EDIT_INPUTMODE_QWERTY, 0x0302},
      {EDIT_INPUTMODE_NUMERIC_SEA, 0x0302},
  };
  for (const Case& c : cases) EXPECT_EQ(CWsEdit::ConvertImeInputMode(c.mode), c.ime) << (int)c.mode;
  // Runs past both ends of the valid types to show that unknown values fall back to 0. For t = 6
  // both directions give 0.
  for (int t = 0; t < 8; t++) {
    const int expected = (t >= 1 && t <= 5) ? t : 0;
    EXPECT_EQ(CWsEdit::ConvertImeInputType((WsEditInputType)t), expected) << t;
    // Type 2 is the exception to a clean round trip: it goes into the engine as 2 but comes back
    // as 0. Types 1, 3, 4 and 5 survive both ways.
    const int back = (t == 1 || (t >= 3 && t <= 5)) ? t : 0;
    EXPECT_EQ(CWsEdit::ConvertEditInputType(t), back) << t;
    EXPECT_EQ(CWsEdit::ConvertImeNumericModeType((WsEditNumericModeType)t),
              (t >= 1 && t <= 4) ? t : 0);
  }
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              ASSERT_TRUE(e->Start(5));
              EXPECT_EQ(e->ConvertEditInputMode(0x0301), EDIT_INPUTMODE_T9);
              EXPECT_EQ(e->ConvertEditInputMode(0x0302), EDIT_INPUTMODE_ALPHA);
              // A code that matches no mode gives EDIT_INPUTMODE_MAX, so a caller must check for
              // it before using the result as a mode.
              EXPECT_EQ(e->ConvertEditInputMode(0x0900), EDIT_INPUTMODE_MAX);
              // The same code 0x0302 that gave alpha two lines earlier now gives alpha SEA, purely
              // because of the SEA state. It is put back to null afterwards so that it cannot
              // colour the FN checks.
              e->PutSeaEngMode(SEA_ENG_FROM_S);
              EXPECT_EQ(e->ConvertEditInputMode(0x0302), EDIT_INPUTMODE_ALPHA_SEA);
              e->PutSeaEngMode(SEA_ENG_NULL);
              // Hard qwerty: the FN keys of the engine decide (numbers stay).
              e->SetInputTypeByCompute(EDIT_INPUTTYPE_HARD_QWERTY);
              WmImeSetQwertyFlag(e->GetImeState(), T9QWERTY_ON_FN_KEY, 1);
              EXPECT_EQ(e->ConvertEditInputMode(0x0302), EDIT_INPUTMODE_FN);
              EXPECT_EQ(e->ConvertEditInputMode(0x0100), EDIT_INPUTMODE_NUMERIC);
              // The FN key flag set above is not cleared here before the lock is set, and the
              // answer for 0x0302 becomes FN lock.
              WmImeSetQwertyFlag(e->GetImeState(), T9QWERTY_ON_FN_LOCK, 1);
              EXPECT_EQ(e->ConvertEditInputMode(0x0302), EDIT_INPUTMODE_FN_LOCK);
              // The engine's key type 2 reads back as the phone keypad.
              EXPECT_EQ(e->GetInputTypeByCompute(), EDIT_INPUTTYPE_NORMAL);
              EXPECT_TRUE(e->SetInputTypeByCompute(EDIT_INPUTTYPE_HWR));
              EXPECT_EQ(e->GetInputTypeByCompute(), EDIT_INPUTTYPE_HWR);
              // "+" in numeric modes.
              const struct {
                WsEditNumericModeType type;
                const char16_t* text;
                int cursor;
                int compositionKey;
                BOOL plus;
              } plus[] = {
                  {EDIT_NUMERICMODE_NORMAL, u"", 0, 0, FALSE},
                  {EDIT_NUMERICMODE_SAT, u"12", 2, 0, TRUE},
                  {EDIT_NUMERICMODE_PHONENUM, u"", 0, 0, TRUE},
                  {EDIT_NUMERICMODE_PHONENUM, u"0", 1, 0x30, TRUE},
                  {EDIT_NUMERICMODE_PHONENUM, u"0", 1, 0, FALSE},
                  {EDIT_NUMERICMODE_PHONENUM, u"12", 2, 0x30, FALSE},
              };
              // One editor serves all rows, so each row sets all four inputs again: text, cursor,
              // numeric type and composition key. Leaving one out would let the previous row
              // decide the result.
              for (const auto& p : plus) {
                std::u16string t = p.text;
                e->SetTextByCompute(EdM(t));
                e->SetImeCursorPos(p.cursor);
                e->SetNumericModeTypeByCompute(p.type);
                WmImeSetQwertyFlag(e->GetImeState(), T9QWERTY_ON_QWERTY_COMPOSITION_KEY,
                                   p.compositionKey);
                EXPECT_EQ(e->IsNumericPlusCharInputEnabled(), p.plus) << (int)p.type;
              }
            }));
}

// Each row is converted to a code and back from that same code, so the two tables cannot disagree
// on a listed language.
TEST(EdLanguage, TablesAndTheirConversions) {
  struct Case {
    int id;
    const char* code;
  };
  const std::vector<Case> rows = {{0, "ko"},  {1, "en"},  {45, "in"},   {46, "vi"},
                                  {47, "th"}, {44, "ms"}, {31, "zh_si"}};
  for (const Case& r : rows) {
    char code[10] = {};
    EXPECT_TRUE(CWsEdit::ConvertLanguageID2LanguageString(code, r.id));
    EXPECT_STREQ(code, r.code);
    // -5 is not an id of the table, so a match below proves that the call wrote the result.
    int id = -5;
    EXPECT_TRUE(CWsEdit::ConvertLanguageString2LanguageID(code, &id));
    EXPECT_EQ(id, r.id);
  }
  char code[10] = "keep";
  // On failure the caller's buffer is left alone: after both refusals it still holds "keep".
  // Traditional Chinese is refused by this conversion although GetDefaultLanguage in the next test
  // can return "zh_tr".
  EXPECT_FALSE(CWsEdit::ConvertLanguageID2LanguageString(code, LOC_LANG_CHINESE_T));
  EXPECT_FALSE(CWsEdit::ConvertLanguageID2LanguageString(code, LOC_LANG_MAX));
  EXPECT_STREQ(code, "keep");
  // The third argument picks another set of codes, in which simplified Chinese is "ZH" instead of
  // "zh_si". FALSE gives Thai the same "th" as leaving the argument out.
  EXPECT_TRUE(CWsEdit::ConvertLanguageID2LanguageString(code, LOC_LANG_CHINESE_S, TRUE));
  EXPECT_STREQ(code, "ZH");
  EXPECT_TRUE(CWsEdit::ConvertLanguageID2LanguageString(code, LOC_LANG_THAI, FALSE));
  EXPECT_STREQ(code, "th");
  int id = -5;
  // An unknown code returns FALSE and does not touch the id, so callers must look at the result
  // before they use it.
  EXPECT_FALSE(CWsEdit::ConvertLanguageString2LanguageID("xx", &id));
  EXPECT_EQ(id, -5);
}

// The language comes from the NV item, which each row overrides in place of the last.
TEST(EdLanguage, DefaultLanguageFollowsThePhoneInputLanguage) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              const struct {
                int nv;
                const char* code;
              } cases[] = {{13, "tr"}, {32, "zh_tr"}, {47, "th"}, {0, "ko"}, {41, "cy"}};
              for (const auto& c : cases) {
                _NvTestOverrideInt(NV_SI_LOCALE_INPUT_LANGUAGE, c.nv);
                char code[10] = {};
                EXPECT_TRUE(CWsEdit::GetDefaultLanguage(code));
                EXPECT_STREQ(code, c.code);
              }
              // 30 matches no language. The call returns FALSE, keeps the buffer as it was, logs
              // one line and raises one report, the one announced before the run.
              _NvTestOverrideInt(NV_SI_LOCALE_INPUT_LANGUAGE, 30);
              char code[10] = "kept";
              EXPECT_FALSE(CWsEdit::GetDefaultLanguage(code));
              EXPECT_STREQ(code, "kept");
              EXPECT_EQ(WsLines("input value is not matched with any language").size(), 1u);
              EXPECT_EQ(ReportsWith(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE").size(), 1u);
              // Drops the last override, so that the value 30 does not stay behind for code that
              // reads this item later.
              _NvTestClearOverrides();
            }));
}

// In a GSM field Greek forces locked capitals, and leaving Greek must release them again. The test
// sets GSM before Start and then goes from Malay to Greek to English to see both edges.
TEST(EdLanguage, LanguageChangesAndTheGsmGreekRule) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(langID>=LOC_KOREAN&&langID<LOC_MAX)");
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              // The two calls break the asserted range at either end: 49 is too high and -1 too
              // low.
              EXPECT_FALSE(e->SetLanguageByCompute(49));
              EXPECT_FALSE(e->SetLanguageByCompute(-1));
              EXPECT_TRUE(e->SetLanguageByCompute(LOC_LANG_MALAY));  // before the start
              EXPECT_STREQ(e->Language(), "ms");
              e->SetCharacterMode(EDIT_CHARACTER_GSM);
              ASSERT_TRUE(e->Start(10));
              // The language chosen before the start was only stored then; Start is what carries
              // it into the engine.
              EXPECT_STREQ(WmImeGetLanguage(e->GetImeState()), "ms");
              EXPECT_TRUE(e->SetLanguageByCompute(LOC_LANG_GREEK));
              EXPECT_TRUE(e->GetLetterModeLock());
              // The mask 0x10F keeps the lock bit and the case bits and leaves out the smart bits
              // 0x10 and 0x20, so the check holds whichever automatic rule is active. 0x102 is
              // lock plus capital.
              EXPECT_EQ(WmImeGetCapsMode(e->GetImeState()) & 0x10F, 0x102);
              EXPECT_EQ(e->GetLetterModeByCompute(), EDIT_LETTERMODE_CAPITAL);
              EXPECT_TRUE(e->SetLanguageByCompute(LOC_LANG_ENGLISH));
              EXPECT_FALSE(e->GetLetterModeLock());
              EXPECT_EQ(WmImeGetCapsMode(e->GetImeState()) & 0x100, 0);
              EXPECT_STREQ(WmImeGetUserSelctedLangeInfo(e->GetImeState()), "en");
              EXPECT_EQ(e->GetCharacterModeByCompute(), EDIT_CHARACTER_GSM);
              e->SetCharacterModeByCompute(EDIT_CHARACTER_AUTOMATIC);
              EXPECT_EQ(WmImeGetInputCode(e->GetImeState()), INPUTCODE_UNICODE);
              EXPECT_EQ(e->GetCharacterModeByCompute(), EDIT_CHARACTER_AUTOMATIC);
              GsmLockingShiftType lock = GSM_LOCKINGTBL_DEFAULT;
              GsmSingleShiftType single = GSM_SINGLETBL_DEFAULT;
              e->SetGSMTableSpecByCompute(GSM_LOCKINGTBL_TURKISH, GSM_SINGLETBL_SPANISH);
              // Overwrites the editor's stored tables with different values on purpose. The
              // Turkish and Spanish tables read back next can then come only from the engine,
              // since the stored pair and the two local variables all hold defaults.
              e->SetGSMTableSpec(GSM_LOCKINGTBL_DEFAULT, GSM_SINGLETBL_DEFAULT);
              EXPECT_TRUE(e->GetGSMTableSpecByCompute(&lock, &single));  // the engine's
              EXPECT_EQ(lock, GSM_LOCKINGTBL_TURKISH);
              EXPECT_EQ(single, GSM_SINGLETBL_SPANISH);
            }));
}

// The input-mode file as it lies on the volume.
std::string EdMdFileText(const char* path) {
  std::string out;
  const HFile h = FmOpenFile(path, FM_READ);
  // A file that cannot be opened gives a marker text, so a comparison can tell it from an empty
  // file.
  if (h == -1) return "<none>";
  char buf[256];
  // Set by each read to the bytes really delivered, and exactly that many are appended. Files
  // longer than the buffer arrive in several passes, and a failed or empty read ends the loop.
  UINT32 n = 0;
  while (FmReadFile(h, buf, sizeof(buf), &n) && n > 0) out.append(buf, n);
  FmCloseFile(h);
  return out;
}

// The steps share one file and one NV override, and later expectations rely on what earlier steps
// left there, so the order matters.
TEST(EdModeFile, InputModesRoundTripThroughTheFile) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  EXPECT_EQ(
      KN_STOP_IDLE, EdRunRig([] {
        // The registry gets its create message before the first access to the config file.
        RegDispatch(DLL_CREATE, 0, 0, nullptr);
        const char* path = EDIT_INPUTMODE_CONFIG_FILE;
        // Nothing stored: the NV default (alpha or T9).
        EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_EDITFIELD), EDIT_INPUTMODE_ALPHA);
        _NvTestOverrideInt(NV_EDIT_INIT_INPUT_MODE, 1);
        EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_EDITAREA), EDIT_INPUTMODE_T9);

        EXPECT_TRUE(CWsEdit::WriteInputModeConfig(EDIT_INPUTMODE_T9_SEA, WINDOW_EDITFIELD));
        // The mode is stored as its plain number, here 11, under a key chosen by the window type.
        EXPECT_EQ(EdMdFileText(path), "[EDIT_INFO]\nEDITFIELD_INPUT_MODE=11\n");
        EXPECT_TRUE(CWsEdit::WriteInputModeConfig(EDIT_INPUTMODE_ALPHA, WINDOW_EDITAREA));
        // Writing the edit area's key must keep the edit field's line, as both live in the same
        // section.
        EXPECT_EQ(EdMdFileText(path),
                  "[EDIT_INFO]\nEDITFIELD_INPUT_MODE=11\nEDITAREA_INPUT_MODE=0\n");
        EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_EDITFIELD), EDIT_INPUTMODE_T9_SEA);
        EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_EDITAREA), EDIT_INPUTMODE_ALPHA);

        // Numeric, symbol, FN, FN lock and qwerty are not kept.
        const std::string before = EdMdFileText(path);
        for (WsEditInputMode m : {EDIT_INPUTMODE_NUMERIC, EDIT_INPUTMODE_SYMBOL, EDIT_INPUTMODE_FN,
                                  EDIT_INPUTMODE_FN_LOCK, EDIT_INPUTMODE_QWERTY}) {
          // TRUE here does not mean that something was stored: these modes are passed over quietly
          // and the file stays as it was.
          EXPECT_TRUE(CWsEdit::WriteInputModeConfig(m, WINDOW_EDITFIELD));
          EXPECT_EQ(EdMdFileText(path), before);
        }
        // Other windows have no key.
        EXPECT_FALSE(CWsEdit::WriteInputModeConfig(EDIT_INPUTMODE_T9, WINDOW_MAIN));
        EXPECT_EQ(EdMdFileText(path), before);
        // The NV default is still overridden to T9 at this point, yet the answer is alpha, so a
        // window without a key does not use that default.
        EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_MAIN), EDIT_INPUTMODE_ALPHA);

        // A value naming no mode reads as the NV default.
        const HReg h = RegLoad(path, REG_LOAD_WRITE);
        ASSERT_NE(h, -1);
        // 200 is no mode, so the read falls back to the NV default, which is T9 because of the
        // override of 1 set near the top.
        RegSetInt(h, "EDIT_INFO", "EDITFIELD_INPUT_MODE", 200);
        // Only the low byte counts: 0x104 is cut to 4 and accepted as a mode instead of being
        // rejected as out of range.
        RegSetInt(h, "EDIT_INFO", "EDITAREA_INPUT_MODE", 0x104);  // low byte 4
        RegFlush(h);
        RegUnload(h);
        EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_EDITFIELD), EDIT_INPUTMODE_T9);
        EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_EDITAREA), EDIT_INPUTMODE_CHINESE_T_Stroke);

        // An NV default other than 0 or 1 is a caller error: alpha.
        _NvTestOverrideInt(NV_EDIT_INIT_INPUT_MODE, 7);
        // The edit field still holds the bad 200, which is what sends this read to the NV default
        // and so to the value 7.
        EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_EDITFIELD), EDIT_INPUTMODE_ALPHA);
        EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "FALSE").size(), 1u);
        _NvTestClearOverrides();
      }));
}

// The mode an editor is switched to is remembered (numeric and symbol
// excepted) and kept in the input-mode file; the next editor starts in it.
// A language choice drops the remembered predictive choice.
TEST(EdModeFile, TheModeOfOneEditorIsWhereTheNextOneStarts) {
  // The memory lies outside the editors, which is how the second one can see what the first one
  // did.
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              RegDispatch(DLL_CREATE, 0, 0, nullptr);
              // Clears the shared memory first, because a mode left there by an earlier editor
              // could decide where this one starts.
              WsResetInputModeForSEA();
              EdRig rig;
              EdEditor* a = rig.New(WINDOW_EDITAREA);
              TASK_ASSERT(ASSERT_TRUE(a->Start(10)));
              EXPECT_EQ(a->GetInputModeByCompute(), EDIT_INPUTMODE_ALPHA);
              EXPECT_TRUE(a->SetInputModeByCompute(EDIT_INPUTMODE_T9));
              // One switch to T9 is recorded in three places: the T9 flag, the saved mode and the
              // config file under the edit area's key.
              EXPECT_TRUE(WsGetSavedT9ModeForSEA());
              EXPECT_EQ(WsGetSavedInputModeForSEA(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_EDITAREA), EDIT_INPUTMODE_T9);
              EXPECT_TRUE(a->SetInputModeByCompute(EDIT_INPUTMODE_NUMERIC));
              EXPECT_EQ(WsGetSavedInputModeForSEA(), EDIT_INPUTMODE_T9);
              EdEditor* b = rig.New(WINDOW_EDITAREA);
              TASK_ASSERT(ASSERT_TRUE(b->Start(10)));
              // The first editor was last in numeric, but the second starts in T9, the last mode
              // that was remembered.
              EXPECT_EQ(b->GetInputModeByCompute(), EDIT_INPUTMODE_T9);
              // The marker for an editor being initialised must be down again once Start has
              // returned.
              EXPECT_FALSE(WsGetDuringInitForSEA());
              EXPECT_TRUE(b->SetLanguageByCompute(LOC_LANG_ENGLISH));
              // Choosing a language clears the T9 flag even though no input mode was set on this
              // editor.
              EXPECT_FALSE(WsGetSavedT9ModeForSEA());
            }));
}

}  // namespace
