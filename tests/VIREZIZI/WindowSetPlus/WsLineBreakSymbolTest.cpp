// Tests of the editors' line-break symbol and symbol table
// (CWsEditSymbolCharManager): the conversions between line feeds and
// U+20AF both ways, the shared table of single symbols and text emoticons
// (default and the editor's own), and the symbols each kind of editor
// forbids by style, input option and character mode.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "CWsEditSymbolCharManager.h"
#include "WsVirtualEditTestSupport.h"

namespace {

using namespace vktest;

// The indexes that got flag 1.
std::set<int> LineBreakMarked(const int* flags) {
  std::set<int> s;
  for (int i = 0; i < SYMBOL_CHARINFO_MAX; i++)
    if (flags[i] != 0) s.insert(i);
  return s;
}

}  // namespace

TEST(WsLineBreakSymbol, ConversionsRoundTripInPlace) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              struct {
                std::u16string withFeeds, withSymbols;
              } cases[] = {
                  {u"a\nb\n", u"a\u20AFb\u20AF"},
                  {u"", u""},
                  {u"\n\n", u"\u20AF\u20AF"},
                  {u"no break", u"no break"},
              };
              for (const auto& c : cases) {
                std::vector<MCHAR> text(c.withFeeds.begin(), c.withFeeds.end());
                text.push_back(0);
                EXPECT_TRUE(CWsEditSymbolCharManager::ConvertCRtoSymbolChar(text.data()));
                EXPECT_EQ(VkText(text.data()), c.withSymbols);
                EXPECT_TRUE(CWsEditSymbolCharManager::ConvertSymbolChartoCR(text.data()));
                EXPECT_EQ(VkText(text.data()), c.withFeeds);
              }
            }));
}

TEST(WsLineBreakSymbol, NullTextIsAssertReport) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              capture::ExpectReports(ASSERTION_ASSERT, "pmszData");
              EXPECT_TRUE(CWsEditSymbolCharManager::ConvertCRtoSymbolChar(nullptr));
              EXPECT_TRUE(CWsEditSymbolCharManager::ConvertSymbolChartoCR(nullptr));
              EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "pmszData").size(), 2u);
            }));
}

TEST(WsLineBreakSymbol, DefaultTableHoldsSymbolsThenEmoticons) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              ASSERT_NE(rig.LinkArea(), nullptr);
              CWsEditSymbolCharManager manager;
              int flags[SYMBOL_CHARINFO_MAX] = {};
              EXPECT_TRUE(manager.InitSymbolCharInfo(rig.area->GetHandle(), flags));
              const WsEditSymbolStringInfo* t = CWsEditSymbolCharManager::GetSymbolCharInfo();
              const struct {
                int index;
                std::u16string text;
                BOOL bSymbol;
              } rows[] = {{0, u".", TRUE},       {8, u"\u20AF", TRUE}, {47, u"\u00B0", TRUE},
                          {52, u"\u00A3", TRUE}, {53, u":-)", FALSE},  {79, u"\\\\_/", FALSE},
                          {80, u"(|0|)", FALSE}, {88, u":-Q", FALSE}};
              for (const auto& r : rows) {
                EXPECT_EQ(t[r.index].index, r.index);
                EXPECT_EQ(VkText(t[r.index].symbolString), r.text) << r.index;
                EXPECT_EQ(t[r.index].bSymbol, r.bSymbol) << r.index;
              }
              for (int i = 89; i < SYMBOL_CHARINFO_MAX; i++)
                EXPECT_EQ(t[i].symbolString[0], 0) << i;
              // A plain edit area forbids nothing.
              EXPECT_TRUE(LineBreakMarked(flags).empty());
            }));
}

TEST(WsLineBreakSymbol, ExtensionEmoticonsReplaceTheDefaultOnes) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              ASSERT_NE(rig.LinkField(), nullptr);
              MCHAR own[40][EDIT_EMOTICON_CHAR_MAX] = {};
              for (int i = 0; i < 40; i++) {
                own[i][0] = 'E';
                own[i][1] = (MCHAR)('0' + i / 10);
                own[i][2] = (MCHAR)('0' + i % 10);
              }
              ASSERT_TRUE(rig.field->SetExtensionEmoticon(own, 40));
              CWsEditSymbolCharManager manager;
              int flags[SYMBOL_CHARINFO_MAX] = {};
              manager.InitSymbolCharInfo(rig.field->GetHandle(), flags);
              const WsEditSymbolStringInfo* t = CWsEditSymbolCharManager::GetSymbolCharInfo();
              EXPECT_EQ(VkText(t[53].symbolString), u"E00");
              EXPECT_EQ(VkText(t[92].symbolString), u"E39");
              EXPECT_EQ(t[92].index, 92);
              EXPECT_FALSE(t[92].bSymbol);
              for (int i = 93; i < SYMBOL_CHARINFO_MAX; i++) {
                EXPECT_EQ(t[i].symbolString[0], 0) << i;
                EXPECT_EQ(t[i].index, 0) << i;
              }
              // More than the editor can hold is refused and changes nothing.
              EXPECT_FALSE(rig.field->SetExtensionEmoticon(own, 51));
              EXPECT_EQ(rig.field->GetCountExtensionEmoticon(), 40);
            }));
}

TEST(WsLineBreakSymbol, ForbiddenSymbolsFollowStyleOptionAndCharacterMode) {
  EXPECT_EQ(
      KN_STOP_IDLE, VkRunRig([] {
        const struct {
          bool field;
          INT32 style;
          WsEditInputOption option;
          WsEditCharacterMode charMode;
          std::set<int> marked;
        } cases[] = {
            // Every edit field forbids the line break; an edit area only with CRSKIP.
            {true, 0, EDIT_INPUTOPTION_NORMAL, EDIT_CHARACTER_UNICODE, {8}},
            {false, 0, EDIT_INPUTOPTION_NORMAL, EDIT_CHARACTER_UNICODE, {}},
            {false, EDITAREA_STYLE_CRSKIP, EDIT_INPUTOPTION_NORMAL, EDIT_CHARACTER_UNICODE, {8}},
            // GSM: of its set only the degree sign is among the symbols.
            {true, 0, EDIT_INPUTOPTION_NORMAL, EDIT_CHARACTER_GSM, {8, 47}},
            {true, EDITFIELD_STYLE_MMS, EDIT_INPUTOPTION_NORMAL, EDIT_CHARACTER_UNICODE, {8, 23}},
            {true,
             EDITFIELD_STYLE_RECIPIENT,
             EDIT_INPUTOPTION_NORMAL,
             EDIT_CHARACTER_UNICODE,
             {8, 13}},
            // \ ? : < > | * / "
            {false,
             0,
             EDIT_INPUTOPTION_FILENAME,
             EDIT_CHARACTER_UNICODE,
             {30, 4, 12, 24, 25, 36, 23, 16, 28}},
            // . , ? U+20AF \ / " ; | : < > [ ] = * +
            {false,
             0,
             EDIT_INPUTOPTION_VOLUMENAME,
             EDIT_CHARACTER_UNICODE,
             {0, 1, 4, 8, 30, 16, 28, 13, 36, 12, 24, 25, 34, 35, 27, 23, 26}},
        };
        for (const auto& c : cases) {
          VkRig rig;
          CWsEdit* edit = c.field ? static_cast<CWsEdit*>(rig.LinkField(c.style))
                                  : static_cast<CWsEdit*>(rig.LinkArea(c.style));
          ASSERT_NE(edit, nullptr);
          edit->SetInputOption(c.option);
          edit->SetCharacterMode(c.charMode);
          CWsEditSymbolCharManager manager;
          int flags[SYMBOL_CHARINFO_MAX] = {};
          manager.InitSymbolCharInfo(edit->GetEditHandle(), flags);
          EXPECT_EQ(LineBreakMarked(flags), c.marked)
              << "field " << c.field << " style " << c.style << " option " << (int)c.option;
        }
      }));
}

TEST(WsLineBreakSymbol, CharactersOutsideTheSymbolsMarkNothing) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              ASSERT_NE(rig.LinkArea(), nullptr);
              CWsEditSymbolCharManager manager;
              int flags[SYMBOL_CHARINFO_MAX] = {};
              manager.InitSymbolCharInfo(rig.area->GetHandle(), flags);
              const MCHAR cents[] = {0x00A2, 0x00AB, 0};
              manager.DisableSymbolsByEditMode(cents, flags);
              EXPECT_TRUE(LineBreakMarked(flags).empty());
              EXPECT_TRUE(CWsEditSymbolCharManager::IsFileNameSymbolDisabledSymbolChar('*'));
              EXPECT_FALSE(CWsEditSymbolCharManager::IsFileNameSymbolDisabledSymbolChar('a'));
            }));
}

TEST(WsLineBreakSymbol, BadArgumentsAreReported) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              capture::ExpectReports(ASSERTION_ASSERT, "pDisabledChar");
              capture::ExpectReports(ASSERTION_ASSERT, "disabledCharLen <= SYMBOL_NUMBER_MAX");
              capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
              VkRig rig;
              CWsEditSymbolCharManager manager;
              int flags[SYMBOL_CHARINFO_MAX] = {};
              manager.DisableSymbolsByEditMode(nullptr, flags);
              // A window that is no editor: the table is still built.
              EXPECT_TRUE(manager.InitSymbolCharInfo(rig.pad->GetHandle(), flags));
              EXPECT_EQ(WsLines("Window Type is not Editor!").size(), 1u);
              EXPECT_EQ(ReportsWith(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE").size(), 1u);
              EXPECT_EQ(CWsEditSymbolCharManager::GetSymbolCharInfo()[8].symbolString[0], 0x20AF);
              EXPECT_EQ(flags[0], 0);
              // A set longer than the symbols is reported and still marks.
              std::vector<MCHAR> tooLong(54, '.');
              tooLong.push_back(0);
              manager.DisableSymbolsByEditMode(tooLong.data(), flags);
              EXPECT_EQ(
                  ReportsWith(ASSERTION_ASSERT, "disabledCharLen <= SYMBOL_NUMBER_MAX").size(), 1u);
              EXPECT_EQ(flags[0], 1);  // "." is entry 0
            }));
}
