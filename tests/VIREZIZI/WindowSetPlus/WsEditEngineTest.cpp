// Tests of the input-method engine layer the editors run on: GSM 7-bit
// code units under the national shift tables (default alphabet, escape
// characters, Turkish locking and single shift, Spanish single shift), the
// SIM alpha-field size, the conversion to characters GSM carries, the
// editing of a caller's buffer (limit, "full", deletion before the cursor,
// change bits), the word candidates, predictions and user dictionary, and
// the keys. States live in the platform heap, so those cases run on the
// widget rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WsTestRig.h"
#include "wmtext/WmIme.h"

namespace {

const WCHAR* EdEngW(const std::u16string& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }

std::u16string EdEngBuf(const WCHAR* p) {
  std::u16string s;
  while (p != nullptr && *p != 0) s.push_back((char16_t)*p++);
  return s;
}

struct EdGsmCase {
  const char* name;
  std::u16string text;
  INT32 lock;
  INT32 single;
  INT32 units;
};

TEST(EdEngineGsm, CodeUnitsFollowTheShiftTables) {
  const std::vector<EdGsmCase> cases = {
      {"empty", u"", 0, 0, 0},
      {"plain ascii", u"Hello 123", 0, 0, 9},
      {"default alphabet accents", u"\u00E9\u00E8\u00F9\u00C5\u00DF\u00A3\u00A5", 0, 0, 7},
      {"greek capitals in the default alphabet", u"\u0394\u03A6\u03A9", 0, 0, 3},
      {"escape characters count two", u"{}[]~\\^|\u20AC", 0, 0, 18},
      {"form feed is an escape character", u"\u000C", 0, 0, 2},
      {"mixed", u"a{b", 0, 0, 4},
      {"turkish locking takes g-breve as one", u"\u011E\u011F\u015E\u0131", 1, 0, 4},
      {"turkish single shift takes g-breve as two", u"\u011E", 0, 1, 2},
      {"turkish locking keeps o-grave", u"\u00F2", 1, 0, 1},
      {"turkish locking replaces inverted exclamation", u"\u0130", 1, 0, 1},
      {"spanish single shift a-acute", u"\u00E1\u00ED\u00F3\u00FA", 0, 2, 8},
      {"default without spanish table: a-acute becomes a", u"\u00E1", 0, 0, 1},
      {"unknown characters become ?", u"\u4E2D\u6587", 0, 0, 2},
  };
  for (const EdGsmCase& c : cases) {
    EXPECT_EQ(WmGSMGetCodeSizeEx(EdEngW(c.text), c.lock, c.single), c.units) << c.name;
    EXPECT_EQ(WmGSMGetCodeSizeNEx(EdEngW(c.text), 1000, c.lock, c.single), c.units) << c.name;
  }
  // The N form stops after n characters (and at the terminator).
  const std::u16string t = u"ab{c";
  const INT32 expected[] = {0, 1, 2, 4, 5, 5};
  for (INT32 n = 0; n <= 5; n++)
    EXPECT_EQ(WmGSMGetCodeSizeNEx(EdEngW(t), n, 0, 0), expected[n]) << "n=" << n;
}

TEST(EdEngineGsm, TurkishLockingTableReplacesItsCodes) {
  // Codes 0x07 (i-grave) and 0x60 (inverted question mark) belong to the
  // default table only: under the Turkish locking table they are not GSM.
  EXPECT_TRUE(WmGSMIsGsmChar(0x00EC, 0, 0));
  EXPECT_FALSE(WmGSMIsGsmChar(0x00EC, 1, 0));
  EXPECT_TRUE(WmGSMIsGsmChar(0x00BF, 0, 0));
  EXPECT_FALSE(WmGSMIsGsmChar(0x00BF, 1, 0));
  EXPECT_TRUE(WmGSMIsGsmChar(0x00E7, 1, 0));   // c-cedilla at 0x60
  EXPECT_FALSE(WmGSMIsGsmChar(0x00E7, 0, 0));  // only a capital in the default table
  EXPECT_TRUE(WmGSMIsGsmChar(0x00E7, 0, 1));   // Turkish single shift
  EXPECT_TRUE(WmGSMIsGsmChar(0x00E7, 0, 2));   // Spanish single shift
}

TEST(EdEngineGsm, SimSizeIsOneByteACodeOrUcs2WithPrefix) {
  struct Case {
    const char* name;
    std::u16string text;
    INT32 whole;
    INT32 firstTwo;
  };
  const std::vector<Case> cases = {
      {"gsm text", u"Name", 4, 2},
      {"escape char two bytes", u"a\u20ACb", 4, 3},
      {"non gsm -> 0x80 + 2 bytes a char", u"ab\u4E2D", 7, 2},
      {"first two still gsm", u"a\u00E1z", 7, 5},
      {"empty", u"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WmGetSimCodeSize(EdEngW(c.text)), c.whole) << c.name;
    EXPECT_EQ(WmGetSimCodeSizeN(EdEngW(c.text), 2), c.firstTwo) << c.name;
  }
}

TEST(EdEngineGsm, ConversionKeepsGsmCharactersAndReplacesTheRest) {
  WCHAR out[32] = {};
  const std::u16string in = u"Caf\u00E9 \u00E1\u0107\u4E2D{\u011E";
  const INT32 n = WmImeChangeUniToGSMCode(out, 31, EdEngW(in), -1, 0, 0);
  EXPECT_EQ(n, (INT32)in.size());
  EXPECT_EQ(EdEngBuf(out), u"Caf\u00E9 ac?{G");
  // Under the Turkish single shift g-breve stays.
  WmImeChangeUniToGSMCode(out, 31, EdEngW(in), -1, 0, 1);
  EXPECT_EQ(EdEngBuf(out).back(), u'\u011E');
  // The destination size bounds the output (terminator after it).
  WCHAR small[4] = {1, 1, 1, 1};
  EXPECT_EQ(WmImeChangeUniToGSMCode(small, 3, EdEngW(in), -1, 0, 0), 3);
  EXPECT_EQ(EdEngBuf(small), u"Caf");
}

// A state over a buffer of `limit` units.
struct EdEngState {
  void* s = WmImeCreate(1600);
  std::vector<WCHAR> buf;
  explicit EdEngState(INT32 limit, const char* lang = "en") : buf((size_t)limit + 1, 0) {
    WmImeInit(s, 0x0302, 0, lang, limit, buf.data());
  }
  ~EdEngState() { WmImeDestroy(s); }
  std::u16string Text() const { return EdEngBuf(buf.data()); }
};

TEST(EdEngineBuffer, InsertStopsAtTheLimitAndReportsFull) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              EdEngState e(5);
              EXPECT_EQ(WmImeInsertText(e.s, EdEngW(u"abc"), 3), 3);
              EXPECT_EQ(WmImeGetLastError(e.s), IME_ERROR_NONE);
              EXPECT_EQ(WmImeInsertText(e.s, EdEngW(u"defg"), 4), 2);
              EXPECT_EQ(WmImeGetLastError(e.s), IME_ERROR_FULL);
              EXPECT_EQ(e.Text(), u"abcde");
              EXPECT_EQ(WmImeInsertText(e.s, EdEngW(u"x"), 1), 0);
              EXPECT_EQ(WmImeGetLastError(e.s), IME_ERROR_FULL);
              EXPECT_EQ(e.buf[5], 0);  // always terminated inside limit + 1
              EXPECT_EQ(WmImeGetTextLength(e.s), 5);
              EXPECT_EQ(WmImeGetMaxLength(e.s), 5);
            }));
}

TEST(EdEngineBuffer, CursorEditsInTheMiddleAndDeletesBeforeIt) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              EdEngState e(20);
              WmImeSetText(e.s, EdEngW(u"hello world"), -1);
              EXPECT_EQ(WmImeGetCursorPos(e.s), 11);
              ASSERT_TRUE(WmImeSetCursorPos(e.s, 5));
              WmImeResetStateInfo(e.s);
              WmImeInsertText(e.s, EdEngW(u","), 1);
              EXPECT_EQ(e.Text(), u"hello, world");
              EXPECT_EQ(WmImeGetCurrentStateInfo(e.s) & T9STATINFO_BUFFER_CHANGED,
                        T9STATINFO_BUFFER_CHANGED);
              EXPECT_TRUE(WmImeDeleteText(e.s, 3));  // "lo,"
              EXPECT_EQ(e.Text(), u"hel world");
              EXPECT_EQ(WmImeGetCursorPos(e.s), 3);
              EXPECT_TRUE(WmImeDeleteText(e.s, 10));  // only what lies before the cursor
              EXPECT_EQ(e.Text(), u" world");
              EXPECT_FALSE(WmImeClearCharAtCursor(e.s));  // nothing before the cursor
              EXPECT_FALSE(WmImeSetCursorPos(e.s, 7));    // beyond the text
              EXPECT_TRUE(WmImeMoveCursor(e.s, IME_CURSOR_END));
              EXPECT_TRUE(WmImeClearCharAtCursor(e.s));
              EXPECT_EQ(e.Text(), u" worl");
              EXPECT_TRUE(WmImeMoveCursor(e.s, IME_CURSOR_LEFT));
              EXPECT_EQ(WmImeGetCursorPos(e.s), 4);
              EXPECT_FALSE(WmImeMoveCursor(e.s, 3));  // no such direction
            }));
}

TEST(EdEngineBuffer, SetTextCutsToTheLimitAndModesKeepTheirOwnBits) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              EdEngState e(4);
              EXPECT_TRUE(WmImeSetText(e.s, EdEngW(u"abcdef"), -1));
              EXPECT_EQ(e.Text(), u"abcd");
              EXPECT_EQ(WmImeGetLastError(e.s), IME_ERROR_FULL);
              WmImeSetCapsMode(e.s, 0x110);  // lock and word capitals
              EXPECT_TRUE(WmImeSetAlphabetMode(e.s, 2));
              EXPECT_EQ(WmImeGetCapsMode(e.s), 0x112);  // lock and word kept, case capital
              EXPECT_EQ(WmImeGetAlphabetMode(e.s), 2);
              EXPECT_FALSE(WmImeSetAlphabetMode(e.s, 3));
              EXPECT_TRUE(WmImeChangeMode(e.s, 0x0301));
              EXPECT_TRUE(WmImeChangeMode(e.s, 0x0100));
              EXPECT_TRUE(WmImeChangeMode(e.s, WM_IME_MODE_LAST));
              EXPECT_EQ(WmImeGetMode(e.s), 0x0301);
              EXPECT_FALSE(WmImeChangeMode(e.s, 0x0900));
              EXPECT_FALSE(WmImeSetGSMTableSpec(e.s, 4, 0));
              INT32 lock = -1;
              INT32 single = -1;
              EXPECT_TRUE(WmImeSetGSMTableSpec(e.s, 1, 2));
              EXPECT_TRUE(WmImeGetGSMTableSpec(e.s, &lock, &single));
              EXPECT_EQ(lock, 1);
              EXPECT_EQ(single, 2);
            }));
}

TEST(EdEngineWords, CandidatesReplaceTheComposingWord) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              EdEngState e(30);
              WmImeSetText(e.s, EdEngW(u"say hel"), -1);
              ASSERT_TRUE(WmImeTestSetComposition(e.s, 3));
              const std::u16string w0 = u"hello";
              const std::u16string w1 = u"help";
              const WCHAR* words[] = {EdEngW(w0), EdEngW(w1)};
              ASSERT_TRUE(WmImeTestSetCandidates(e.s, words, 2, 1));
              EXPECT_EQ(WmImeGetWordCounts(e.s), 2);
              EXPECT_EQ(WmImeGetWordCount(e.s), 1);
              WCHAR buf[8] = {};
              EXPECT_EQ(WmImeGetMatchWord(e.s, 1, buf, 8), 4);
              EXPECT_EQ(EdEngBuf(buf), u"help");
              EXPECT_EQ(WmImeGetMatchWord(e.s, 0, buf, 3), 2);  // cut to the buffer, terminated
              EXPECT_EQ(EdEngBuf(buf), u"he");
              EXPECT_EQ(WmImeGetMatchWord(e.s, 2, buf, 8), 0);
              EXPECT_EQ(WmImeGetNextWord(e.s, buf, 8), 4);  // after candidate 1 comes "help"
              EXPECT_TRUE(WmImeSelectWord(e.s, 1, 0));
              EXPECT_EQ(e.Text(), u"say help");
              EXPECT_EQ(WmImeGetWordLen(e.s), 0);
              EXPECT_EQ(WmImeGetWordCounts(e.s), 0);
            }));
}

TEST(EdEngineWords, PredictionsAndTheUserDictionary) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              EdEngState e(30);
              const std::u16string p0 = u"you";
              const std::u16string p1 = u"there";
              const WCHAR* preds[] = {EdEngW(p0), EdEngW(p1)};
              ASSERT_TRUE(WmImeTestSetPredictions(e.s, preds, 2));
              WCHAR buf[16] = {};
              EXPECT_EQ(WmImeGetNumberPredictedWords(e.s), 2);
              EXPECT_EQ(WmImeGetNextPredictedWord(e.s, 1, buf, 16), 5);
              EXPECT_TRUE(WmImeSelectPredictedWord(e.s, 0, 0));
              EXPECT_EQ(e.Text(), u"you");
              EXPECT_EQ(WmImeGetNumberPredictedWords(e.s), 0);
              EXPECT_TRUE(WmImeAddDictionary(e.s, EdEngW(u"Zorb"), -1));
              EXPECT_FALSE(WmImeAddDictionary(e.s, EdEngW(u"Zorb"), -1));  // already there
              EXPECT_FALSE(WmImeAddDictionary(e.s, EdEngW(u""), -1));
              EXPECT_EQ(WmImeGetDictionaryCount(e.s), 1);
            }));
}

TEST(EdEngineKeys, MultiTapNumbersAndTheFullKeyboard) {
  EXPECT_EQ(
      KN_STOP_IDLE, wstest::RunWidgetRig([] {
        EdEngState e(20);
        WmImeSetAlphabetMode(e.s, 1);  // shift: one capital
        struct Step {
          INT32 key;
          BOOL bLong;
          INT32 handled;
          std::u16string text;
          INT32 wordLen;
        };
        const std::vector<Step> steps = {
            {'2', FALSE, 1, u"A", 1},    {'2', FALSE, 1, u"B", 1},     {'2', FALSE, 1, u"C", 1},
            {'3', FALSE, 1, u"Cd", 1},   {'3', FALSE, 1, u"Ce", 1},    {'0', FALSE, 1, u"Ce ", 1},
            {'5', TRUE, 1, u"Ce 5", 0},  {'2', FALSE, 1, u"Ce 5a", 1}, {'2', TRUE, 1, u"Ce 52", 0},
            {8, FALSE, 1, u"Ce 5", 0},   {193, FALSE, 1, u"Ce 5", 0},  {'#', FALSE, 0, u"Ce 5", 0},
            {'A', FALSE, 0, u"Ce 5", 0}, {8, TRUE, 1, u"", 0},
        };
        for (size_t i = 0; i < steps.size(); i++) {
          const Step& st = steps[i];
          EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, st.key, st.bLong), st.handled) << i;
          EXPECT_EQ(e.Text(), st.text) << i;
          EXPECT_EQ(WmImeGetWordLen(e.s), st.wordLen) << i;
        }
        // Number mode takes digits, '*' and '#'; letters are not its keys.
        WmImeChangeMode(e.s, 0x0100);
        for (INT32 k : {'1', '*', '#'})
          EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, k, FALSE), 1);
        EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, 'A', FALSE), 0);
        EXPECT_EQ(e.Text(), u"1*#");
        // A full keyboard enters letters in the current case.
        WmImeChangeMode(e.s, 0x0302);
        WmImeSetInputKeyType(e.s, WM_IME_KEYTYPE_QWERTY);
        WmImeSetAlphabetMode(e.s, 2);
        EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, 'Q', FALSE), 1);
        WmImeSetAlphabetMode(e.s, 0);
        EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, 'Q', FALSE), 1);
        EXPECT_EQ(e.Text(), u"1*#Qq");
        // The multi-tap time-out ends the composition.
        WmImeSetInputKeyType(e.s, WM_IME_KEYTYPE_NORMAL);
        WmImeProcessKeyEventWithKeyCode(e.s, '4', FALSE);
        EXPECT_EQ(WmImeGetWordLen(e.s), 1);
        EXPECT_FALSE(WmImeMultiTapTimeOut(e.s));  // no callback registered
        EXPECT_EQ(WmImeGetWordLen(e.s), 0);
        WmImeProcessKeyEventWithKeyCode(e.s, '4', FALSE);
        EXPECT_EQ(e.Text(), u"1*#Qqgg");
      }));
}

TEST(EdEngineKeys, PerModeKeysCompositionEndFnAndAFullBuffer) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              EdEngState e(6);
              // Letters: the composition-end key closes the open letter once.
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, '2', FALSE), 1);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, 198, FALSE), 1);
              EXPECT_EQ(WmImeGetWordLen(e.s), 0);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, 198, FALSE), 0);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, ' ', FALSE), 1);
              // Numbers: a held 0 is a plus, the point key a point.
              WmImeChangeMode(e.s, 0x0100);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, '0', TRUE), 1);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, 203, FALSE), 1);
              // Symbols: a printable key is itself.
              WmImeChangeMode(e.s, 0x0200);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, '@', FALSE), 1);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, 8 + 1000, FALSE), 0);
              EXPECT_EQ(e.Text(), u"a +.@");
              // A full keyboard's FN lock makes numbers of a letter mode.
              WmImeChangeMode(e.s, 0x0302);
              WmImeSetInputKeyType(e.s, WM_IME_KEYTYPE_QWERTY);
              WmImeSetQwertyFlag(e.s, T9QWERTY_ON_FN_LOCK, 1);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, 'Q', FALSE), 0);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, '5', FALSE), 1);
              EXPECT_EQ(e.Text(), u"a +.@5");
              // Full: the key counts as handled and says why nothing went in.
              WmImeSetQwertyFlag(e.s, T9QWERTY_ON_FN_LOCK, 0);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(e.s, 'Q', FALSE), 1);
              EXPECT_EQ(WmImeGetLastError(e.s), IME_ERROR_FULL);
              EXPECT_EQ(e.Text(), u"a +.@5");
            }));
}

}  // namespace
