// Tests of the dialled-number model and the dial fonts: editing at the
// cursor (insert, delete, the long forms of the keys, the full input,
// cursor moves by position and by line), the displayed string, the long
// '0' that turns into '+' exactly where a long press would not call, the
// font chosen by orientation and length, and the bounds of the font list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CDialSvcDialView.h"
#include "CDialUtil.h"
#include "Capture.h"
#include "DevPhoneStatus.h"
#include "DialTestSupport.h"
#include "NvMgr.h"

namespace {

using namespace dialtest;

std::string NumberOf(const CDialSvcDialView& v) {
  char buf[DIAL_INPUT_BUF_SIZE] = {};
  v.GetInputString(buf, sizeof buf);
  return buf;
}

void NumberKeys(CDialSvcDialView& v, const std::string& keys) {
  for (char c : keys) v.InputDialKey(EV_KEY_PRESSED, (UINT16)(unsigned char)c);
}

// A font row: capacity lines x chars per line, for an orientation.
DialSvcDialFontInfo NumberFont(INT32 id, INT32 lines, INT32 cpl, INT32 orientation) {
  return {id, -1, 20, lines, cpl, 0, 0, 0, 0, 0, orientation, 0, 0};
}
const DialSvcDialFontInfo kNumberEnd = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TEST(DialNumber, EditingAtTheCursor) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              CDialSvcDialView v;
              v.SetFontDial(__menu__IDM_FONT_QVGA_QWERTY());
              NumberKeys(v, "1234");
              v.MoveDialCursorPos(2);
              NumberKeys(v, "9");
              EXPECT_EQ(NumberOf(v), "12934");
              EXPECT_EQ(v.GetCursorPos(), 3);
              // Delete removes the character before the cursor; nothing at 0.
              v.InputDialKey(EV_KEY_PRESSED, VK_HP_CLEAR);
              EXPECT_EQ(NumberOf(v), "1234");
              v.MoveDialCursorPos(0);
              v.InputDialKey(EV_KEY_PRESSED, VK_HP_BACKSPACE);
              EXPECT_EQ(NumberOf(v), "1234");
              // The positions clamp to the string.
              v.MoveDialCursorPos(200);
              EXPECT_EQ(v.GetCursorPos(), 4);
              v.MoveDialCursorPos(-3);
              EXPECT_EQ(v.GetCursorPos(), 0);
              // '+' and Z insert '+'; the displayed string follows.
              v.MoveDialCursorLast();
              v.InputDialKey(EV_KEY_PRESSED, VK_HP_Z);
              v.InputDialKey(EV_KEY_PRESSED, VK_HP_PLUS);
              EXPECT_EQ(NumberOf(v), "1234++");
              MCHAR shown[DIAL_INPUT_BUF_SIZE] = {};
              v.GetShowString(shown, DIAL_INPUT_BUF_SIZE);
              EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(shown)), u"1234++");
              EXPECT_EQ(v.GetLastInputByMChar(), '+');
              // Long clear empties it.
              v.InputDialKey(EV_KEY_LONGPRESSED, VK_HP_CLEAR);
              EXPECT_EQ(NumberOf(v), "");
              EXPECT_EQ(v.GetCursorPos(), 0);
              EXPECT_EQ(v.GetLastInputByMChar(), 0);
              EXPECT_EQ(v.GetInputString(nullptr, 5), 0);
              char small[3];
              EXPECT_EQ(v.GetShowString(nullptr, 3), 0);
              EXPECT_EQ(v.GetInputString(small, 0), 0);
            }));
}

TEST(DialNumber, UpAndDownMoveTheCursorByALineOfTheFont) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              CDialSvcDialView v;
              v.SetFontDial(__menu__IDM_FONT_QVGA_QWERTY());
              v.SetDialString("0123456789012345678");  // 19 characters, 14 a line
              struct Step {
                UINT16 type;
                UINT16 key;
                int cursor;
              };
              const Step steps[] = {
                  {EV_KEY_PRESSED, VK_HP_UP, 5},        {EV_KEY_PRESSED, VK_HP_UP, 0},
                  {EV_KEY_PRESSED, VK_HP_DOWN, 14},     {EV_KEY_PRESSED, VK_HP_DOWN, 19},
                  {EV_KEY_LONGPRESSED, VK_HP_LEFT, 0},  {EV_KEY_PRESSED, VK_HP_LEFT, 0},
                  {EV_KEY_LONGPRESSED, VK_HP_DOWN, 19}, {EV_KEY_PRESSED, VK_HP_RIGHT, 19},
              };
              for (const Step& st : steps) {
                v.InputDialKey(st.type, st.key);
                EXPECT_EQ(v.GetCursorPos(), st.cursor) << st.type << " " << st.key;
              }
            }));
}

TEST(DialNumber, LongFormsOfTheKeys) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              CDialSvcDialView v;
              v.SetFontDial(__menu__IDM_FONT_QVGA_QWERTY());
              // A long '*' right after its short press leaves a pause.
              NumberKeys(v, "12*");
              v.InputDialKey(EV_KEY_LONGPRESSED, VK_HP_ASTERISK);
              EXPECT_EQ(NumberOf(v), "12P");
              // A long '0' at the start gives '+'.
              v.SetDialString("");
              NumberKeys(v, "0");
              v.InputDialKey(EV_KEY_LONGPRESSED, VK_HP_0);
              EXPECT_EQ(NumberOf(v), "+");
              // ...but not after a single '1' (speed dial 10).
              v.SetDialString("1");
              NumberKeys(v, "0");
              v.InputDialKey(EV_KEY_LONGPRESSED, VK_HP_0);
              EXPECT_EQ(NumberOf(v), "10");
              // At cursor position 0 the first character is the one replaced.
              v.SetDialString("5*");
              v.MoveDialCursorPos(0);
              v.InputDialKey(EV_KEY_LONGPRESSED, VK_HP_ASTERISK);
              EXPECT_EQ(NumberOf(v), "P*");
            }));
}

// A long '0' makes '+' exactly where the long press would not place the
// call (and keeps the '0' where it would), but for a number beginning with
// the pause, which no long press calls (it is no callable number) and
// which keeps its '0'.
TEST(DialNumber, TheLongZeroTurnsToPlusWhereALongPressWouldNotCall) {
  struct Row {
    const char* before;
    int cursor;  // -1: at the end
  };
  const Row rows[] = {{"", -1},     {"1", -1},    {"12", -1},   {"123", -1},
                      {"123", 1},   {"12*3", -1}, {"12#3", -1}, {"1+23", -1},
                      {"+123", -1}, {"P123", -1}, {"98765", 2}, {"9876", -1}};
  EXPECT_EQ(KN_STOP_IDLE, DialRig([&] {
              for (const Row& r : rows) {
                SCOPED_TRACE(r.before);
                CDialSvcDialView v;
                v.SetFontDial(__menu__IDM_FONT_QVGA_QWERTY());
                v.SetDialString(r.before);
                if (r.cursor >= 0) v.MoveDialCursorPos(r.cursor);
                NumberKeys(v, "0");
                const std::string withZero = NumberOf(v);
                const bool calls =
                    CDialUtil::IsLongKeyPressedCall(v.GetCursorPos(), withZero.c_str(), VK_HP_0);
                v.InputDialKey(EV_KEY_LONGPRESSED, VK_HP_0);
                const bool twoFromOne = withZero.size() == 2 && withZero[0] == '1';
                const char made = NumberOf(v)[v.GetCursorPos() - 1];
                const bool pause = withZero[0] == 'P';
                EXPECT_EQ(made, calls || twoFromOne || pause ? '0' : '+');
              }
            }));
}

TEST(DialNumber, TheInputHoldsAtMost128Characters) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              CDialSvcDialView v;
              const std::string full(DIAL_INPUT_LEN_MAX, '3');
              v.SetDialString((full + "999").c_str());
              EXPECT_EQ(NumberOf(v), full);
              EXPECT_TRUE(v.IsMaxInput());
              NumberKeys(v, "4");
              EXPECT_EQ(NumberOf(v), full);
              v.InputDialKey(EV_KEY_LONGPRESSED, VK_HP_4);
              EXPECT_EQ(NumberOf(v), full);
              EXPECT_FALSE(v.AddDialKeyByPos('1', 3));
              v.ClearDialKey();
              EXPECT_FALSE(v.IsMaxInput());
              EXPECT_FALSE(v.AddDialKeyByPos('1', 200));
              EXPECT_TRUE(v.AddDialKeyByPos('1', 0));
              EXPECT_EQ(NumberOf(v), std::string(1, '1').append(DIAL_INPUT_LEN_MAX - 1, '3'));
            }));
}

// Fonts of one orientation go from the largest letters to the smallest;
// the first that holds the string wins, a longer string takes the last.
TEST(DialNumber, TheFontFollowsTheLengthWithinTheOrientation) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              const DialSvcDialFontInfo two[] = {NumberFont(0, 0, 0, 0), NumberFont(1, 1, 10, 0),
                                                 NumberFont(2, 2, 13, 0), kNumberEnd};
              CDialSvcDialView v;
              v.SetFontDial(two);
              for (const auto& [len, id] :
                   std::vector<std::pair<int, int>>{{9, 1}, {10, 1}, {20, 2}, {30, 2}}) {
                SCOPED_TRACE(len);
                v.SetDialString(std::string((size_t)len, '1').c_str());
                EXPECT_EQ(v.GetCurrentFontInfo()->id, id);
              }
              // The dialler's table: three portrait rows of 28, then landscape.
              CDialSvcDialView q;
              q.SetFontDial(__menu__IDM_FONT_QVGA_QWERTY());
              EXPECT_EQ(q.GetFontCount(), 6);
              q.SetDialString(std::string(28, '1').c_str());
              EXPECT_EQ(q.GetCurrentFontInfo()->id, 1);
              q.SetDialString(std::string(29, '1').c_str());
              EXPECT_EQ(q.GetCurrentFontInfo()->id, 3);
              EXPECT_EQ(q.GetCurrentStyle(), 1);
              PhsSetStatus(PS_LCDTYPE, 1);
              q.SetDialString(std::string(64, '1').c_str());
              EXPECT_EQ(q.GetCurrentFontInfo()->id, 4);
              q.SetDialString(std::string(65, '1').c_str());
              EXPECT_EQ(q.GetCurrentFontInfo()->id, 6);
              EXPECT_EQ(q.GetCurrentStyle(), 0);
              PhsSetStatus(PS_LCDTYPE, 0);
              // An empty list keeps no font.
              CDialSvcDialView none;
              none.SetDialString("123");
              EXPECT_EQ(none.GetCurrentFontInfo(), nullptr);
              EXPECT_EQ(none.GetFontHandlerCurrent(), 0);
            }));
}

TEST(DialNumber, TheFontListReadsElevenRowsATableAndHoldsTwelve) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              std::vector<DialSvcDialFontInfo> table = {NumberFont(0, 0, 0, 0)};
              for (int i = 1; i <= 13; ++i) table.push_back(NumberFont(i, 1, 10, 0));
              table.push_back(kNumberEnd);
              CDialSvcDialView v;
              v.SetFontDial(table.data());
              EXPECT_EQ(v.GetFontCount(), 11);
              v.SetFontDial(table.data());
              EXPECT_EQ(v.GetFontCount(), 12);
              EXPECT_FALSE(Lines("register max counts").empty());
              v.SetFontDial(table.data());
              EXPECT_EQ(v.GetFontCount(), 12);
              EXPECT_FALSE(Lines("m_nFontInfo MAX").empty());
              EXPECT_FALSE(v.AddFontDial(&table[1]));
              v.ClearFontDial();
              EXPECT_EQ(v.GetFontCount(), 0);
              EXPECT_TRUE(v.AddFontDial(&table[1]));
              EXPECT_NE(v.GetCurrentFontInfo(), nullptr);
            }));
}

TEST(DialNumber, TheCharacterWidthIsMeasuredAndNarrowedByTheFontType) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              CDialSvcDialView v;
              v.SetFontDial(__menu__IDM_FONT_QVGA_QWERTY());
              const INT32 narrowed = v.GetCurrentFontInfo()->oneCharWidth;
              EXPECT_GT(narrowed, 0);
              EXPECT_GT(v.GetCurrentFontInfo()->charHeight, 0);
              // Every portrait row fits the screen's width.
              EXPECT_LE(narrowed * v.GetCurrentFontInfo()->nCharPerLine, 240);
              capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
              NvWriteInt(NV_SI_FONT_TYPE, 7);
              CDialSvcDialView other;
              other.SetFontDial(__menu__IDM_FONT_QVGA_QWERTY());
              EXPECT_EQ(other.GetCurrentFontInfo()->oneCharWidth, narrowed + 1);
              EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 6u);
            }));
}

}  // namespace
