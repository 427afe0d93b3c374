// Tests of the abstract editor's state, text and length limits: text
// before and after the engine starts, the file-name trimming of a keypad
// phone, the GSM form of the text, the four remaining-length calculators
// (characters, GSM 7-bit units with escape characters and national
// tables, SIM bytes, local-code bytes), the cut of an over-long text with
// its warning sound, the buffer limit, the SEA settings and the look-up of
// the editor behind a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NvMgr.h"
#include "WsEditTestSupport.h"

namespace {

using namespace wstest;
using namespace edtest;

// Counts the recorded effect sounds with the given effect that were also played with vibration. A
// record of the same effect without vibration is left out, so a missing vibration flag shows up as
// a lower count.
int EdTxSoundCount(INT32 effect) {
  int n = 0;
  for (const AppSndRecord& r : Sounds())
    if (r.call == APP_SND_CALL_PLAY_EFFECT_SOUND && r.arg0 == effect && r.bVibration) n++;
  return n;
}

// Follows one editor across the start of its engine. The same calls are served first from the
// stored initial text and then from the engine, so the results on both sides must fit together.
TEST(EdText, TextBeforeTheEngineStartsLivesInTheInitialCopy) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              // With no text stored the length is -1, not 0. A null text brings back the -1 below,
              // whereas ClearText on a started engine gives 0.
              EXPECT_EQ(e->GetTextLength(), -1);
              std::u16string t = u"draft";
              EXPECT_TRUE(e->SetTextByCompute(EdM(t)));
              t[0] = u'X';  // the editor keeps its own copy
              EXPECT_EQ(e->GetTextLength(), 5);
              // The buffer is zero-filled, so the three characters copied are followed by a
              // terminator for EdU whatever the call writes after them.
              MCHAR out[8] = {};
              EXPECT_TRUE(e->GetTextByCompute(out, 3));
              EXPECT_EQ(EdU(out), u"dra");
              int cursor = -1;
              EXPECT_TRUE(e->GetImeCursorPos(&cursor));
              EXPECT_EQ(cursor, 5);
              // The position set here outlives both the null text and the new text below: the
              // cursor is still 2 after the start.
              EXPECT_TRUE(e->SetImeCursorPos(2));
              EXPECT_TRUE(e->GetImeCursorPos(&cursor));
              EXPECT_EQ(cursor, 2);
              EXPECT_FALSE(e->InsertText(EdM(t), 1));  // no engine yet
              EXPECT_TRUE(e->SetTextByCompute(nullptr));
              EXPECT_EQ(e->GetTextLength(), -1);
              // Started: the initial text goes to the engine, the cursor to 2.
              std::u16string t2 = u"hello";
              e->SetTextByCompute(EdM(t2));
              // Start gets no text of its own, because passing one would replace the initial copy
              // that this step checks. The limit of 10 less the 5 characters of "hello" gives the
              // remaining length of 5.
              ASSERT_TRUE(e->Start(10));
              EXPECT_EQ(e->Text(), u"hello");
              EXPECT_EQ(e->GetTextLength(), 5);
              EXPECT_TRUE(e->GetImeCursorPos(&cursor));
              EXPECT_EQ(cursor, 2);
              EXPECT_EQ(e->GetRemainLength(), 5);
              std::u16string ins = u"XY";
              // The insertion happens at cursor 2, between "he" and "llo".
              EXPECT_TRUE(e->InsertText(EdM(ins), 2));
              EXPECT_EQ(e->Text(), u"heXYllo");
              std::u16string tail = u"!";
              // The length 99 is far more than the one character given, and just that character is
              // added. It goes to the end of the text, not into the middle where the last
              // insertion was made.
              EXPECT_TRUE(e->AppendText(EdM(tail), 99));
              EXPECT_EQ(e->Text(), u"heXYllo!");
              MCHAR block[4] = {};
              // The arguments are a start index and a count, here the two characters from index 2.
              // The result is compared by count, so it does not depend on a terminator.
              EXPECT_TRUE(e->GetTextBlock(block, 2, 2));
              EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(block), 2), u"XY");
              EXPECT_FALSE(e->GetTextBlock(block, 9, 1));  // beyond the text
              EXPECT_TRUE(e->ClearText());
              EXPECT_EQ(e->GetTextLength(), 0);
            }));
}

// The category is a bit mask indexed by input mode, and the start fails when the bit of the
// current mode is not in it. The failure must leave the editor usable, since the same object
// starts once its mode is allowed.
TEST(EdText, AStoredModeTheCategoryForbidsRefusesTheStart) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(m_category)&(1<<GetInputMode())");
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              e->SetCategory(EDITFIELD_CATEGORY_NUMERIC);
              EXPECT_FALSE(e->Start(10));
              EXPECT_FALSE(e->IsInitiaized());
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "(m_category)&(1<<GetInputMode())").size(),
                        1u);
              // Changing the mode is enough to recover. The category stays numeric, and the bit of
              // the new mode lies within it.
              e->SetInputMode(EDIT_INPUTMODE_NUMERIC);
              EXPECT_TRUE(e->Start(10));
              EXPECT_EQ(WmImeGetMode(e->GetImeState()), 0x0100);
            }));
}

TEST(EdText, FileNameIsTrimmedOnlyOnAKeypadPhone) {
  struct Case {
    const char* name;
    BOOL touch;
    std::u16string text;
    std::u16string expected;
  };
  // In the first case the leading space and dots and the trailing spaces go, while the inner space
  // and the dot before "txt" stay. The last case gives the same text to a touch screen and expects
  // it unchanged.
  const std::vector<Case> cases = {
      {"keypad trims", FALSE, u" ..my file.txt  ", u"my file.txt"},
      {"keypad keeps the first character", FALSE, u"    ", u""},
      {"keypad inner dots stay", FALSE, u"a.b", u"a.b"},
      {"touch keeps everything", TRUE, u" ..my file.txt  ", u" ..my file.txt  "},
  };
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([&] {
              EdRig rig;
              for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                // The screen type belongs to the shared window manager, not to the editor, so it
                // is set before each case makes its own editor.
                Mgr()->SetScreenMode(c.touch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
                EdEditor* e = rig.New();
                e->SetInputOption(EDIT_INPUTOPTION_FILENAME);
                ASSERT_TRUE(e->Start(40, c.text.c_str()));
                // Holds the limit of 40 characters and a terminator.
                MCHAR out[41] = {};
                EXPECT_TRUE(e->GetTextByCompute(out, 40));
                EXPECT_EQ(EdU(out), c.expected);
              }
            }));
}

// Reading the text in GSM mode replaces what GSM cannot carry: the a with acute becomes a plain
// "a" and the ideograph becomes "?". The e with acute and the brace pass unchanged.
TEST(EdText, GsmModeGivesTheTextGsmCanCarry) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              e->SetCharacterMode(EDIT_CHARACTER_GSM);
              ASSERT_TRUE(e->Start(20, u"\u00E9{\u00E1\u4E2D\u20AF"));
              EXPECT_EQ(WmImeGetInputCode(e->GetImeState()), INPUTCODE_GSM);
              MCHAR out[21] = {};
              EXPECT_TRUE(e->GetTextByCompute(out, 20));
              // The line-feed mark is no GSM character outside symbol mode.
              EXPECT_EQ(EdU(out), u"\u00E9{a??");
              // The symbol mode takes effect at the next read, without a new start or a new text.
              // The mark U+20AF, read as "?" before, now comes out as a line feed.
              e->SetSymbolMode(TRUE);
              EXPECT_TRUE(e->GetTextByCompute(out, 20));
              EXPECT_EQ(EdU(out), u"\u00E9{a?\n");
              // The limit counts characters, not 7-bit units: the brace needs an escape, so these
              // two characters would be three units. The buffer still holds the longer result from
              // before, so the call has to terminate the text itself.
              EXPECT_TRUE(e->GetTextByCompute(out, 2));
              EXPECT_EQ(EdU(out), u"\u00E9{");
            }));
}

// The capacity is in bytes, while the result is in characters. For "abcdef" in 9 bytes, the 12
// bytes needed are 3 too many, so 2 characters go, 8 bytes stay and 1 is left over.
TEST(EdRemain, UnicodeCountsTwoBytesACharacter) {
  struct Case {
    ULONG capacity;
    std::u16string text;
    int result;
    int remain;
  };
  // Over the capacity the result is the number of characters to cut
  // (excess bytes halved, rounded up) and remain the room after the cut.
  const std::vector<Case> cases = {
      {12, u"abcdef", 0, 0}, {20, u"abcdef", 0, 8}, {10, u"abcdef", 1, 0}, {9, u"abcdef", 2, 1},
      {0, u"", 0, 0},        {1, u"a", 1, 1},       {0, u"abc", 3, 0},
  };
  for (const Case& c : cases) {
    // No case expects -7, so a calculator that leaves the output unwritten is noticed.
    int remain = -7;
    // The window is -1 because this count needs nothing from an editor, only the text and the
    // capacity.
    EXPECT_EQ(CWsEdit::GetRemainLengthByUnicode(-1, reinterpret_cast<const MCHAR*>(c.text.c_str()),
                                                (int)c.text.size(), c.capacity, &remain),
              c.result)
        << c.capacity;
    EXPECT_EQ(remain, c.remain) << c.capacity;
  }
}

// The capacity and the remaining length are in 7-bit units, but the result is the number of
// characters to cut from the end. A character reached through an escape takes two units and goes
// as a whole, so cutting one can leave a unit free.
TEST(EdRemain, GsmCountsSevenBitUnitsWithEscapesAndNationalTables) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              struct Case {
                const char* name;
                std::u16string text;
                ULONG capacity;
                GsmSingleShiftType single;
                int result;
                int remain;
              };
              const std::u16string a160(160, u'a');
              // "ab{}" takes 1 + 1 + 2 + 2 = 6 units. At capacity 4 or 5 the last brace goes and 4
              // units stay, leaving 0 or 1. Two g-breves take 2 units with the default table, but
              // 4 with the Turkish single shift, so one of them must go at capacity 2.
              const std::vector<Case> cases = {
                  {"161 of 160", a160 + u"a", 160, GSM_SINGLETBL_DEFAULT, 1, 0},
                  {"160 fit", a160, 160, GSM_SINGLETBL_DEFAULT, 0, 0},
                  {"euro takes two", std::u16string(159, u'a') + u"\u20AC", 160,
                   GSM_SINGLETBL_DEFAULT, 1, 1},
                  {"escapes at the end", u"ab{}", 4, GSM_SINGLETBL_DEFAULT, 1, 0},
                  {"one escape left over", u"ab{}", 5, GSM_SINGLETBL_DEFAULT, 1, 1},
                  {"g-breve default is G", u"\u011E\u011E", 2, GSM_SINGLETBL_DEFAULT, 0, 0},
                  {"g-breve turkish single shift", u"\u011E\u011E", 2, GSM_SINGLETBL_TURKISH, 1, 0},
                  {"nothing fits", u"{", 1, GSM_SINGLETBL_DEFAULT, 1, 1},
                  {"capacity zero", u"{", 0, GSM_SINGLETBL_DEFAULT, 1, 0},
              };
              for (const Case& c : cases) {
                // The calculator is static and finds the national tables through the editor's
                // handle, so they must be set before each call. The editor need not be started for
                // this.
                e->SetGSMTableSpec(GSM_LOCKINGTBL_DEFAULT, c.single);
                int remain = -7;
                EXPECT_EQ(CWsEdit::GetRemainLengthByGSMByte(
                              e->GetEditHandle(), reinterpret_cast<const MCHAR*>(c.text.c_str()),
                              (int)c.text.size(), c.capacity, &remain),
                          c.result)
                    << c.name;
                EXPECT_EQ(remain, c.remain) << c.name;
              }
            }));
}

// The cursor decides which characters are given up, so the same text and capacity can give
// different results. With capacity 4, three characters go when the cursor is at the end, but one
// is enough when it stands after the ideograph.
TEST(EdRemain, SimBytesGoFromBeforeTheCursor) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              ASSERT_TRUE(e->Start(20, u"ab\u4E2Dcd"));
              struct Case {
                const char* name;
                int cursor;
                ULONG capacity;
                int result;
                int remain;
              };
              // "ab中cd" takes 1 + 2 x 5 = 11 bytes; the characters before
              // the cursor go first, the sizes are of the first (5 - k).
              const std::vector<Case> cases = {
                  {"fits", 5, 11, 0, 0},
                  {"one over", 5, 10, 1, 1},                   // "ab中c": 9
                  {"cursor at the end", 5, 4, 3, 2},           // "ab": 2
                  {"cursor after the ideograph", 3, 4, 1, 0},  // "abcd": 4
                  {"capacity zero: all go", 5, 0, 5, 0},
              };
              for (const Case& c : cases) {
                // Removing the ideograph saves 7 bytes at once: without it the rest is "abcd" at
                // one byte each, so 11 bytes become 4 and fill the capacity exactly.
                ASSERT_TRUE(e->SetImeCursorPos(c.cursor));
                int remain = -7;
                // The calculator works on this copy and only reports what to cut. The comparison
                // at the end of the loop proves that the engine's own text is left alone.
                std::u16string text = e->Text();
                EXPECT_EQ(CWsEdit::GetRemainLengthBySimByte(
                              e->GetEditHandle(), reinterpret_cast<const MCHAR*>(text.c_str()),
                              (int)text.size(), c.capacity, &remain),
                          c.result)
                    << c.name;
                EXPECT_EQ(remain, c.remain) << c.name;
                EXPECT_EQ(e->Text(), u"ab\u4E2Dcd") << "the editor's text is untouched";
              }
            }));
}

TEST(EdRemain, LocalCodeBytesAndTheirCharacterForm) {
  // The plain letter counts one byte and the accented one two, 3 in all.
  EXPECT_EQ(CWsEdit::GetLCodeSizeNForSymbol(reinterpret_cast<const MCHAR*>(u"a\u00E9"), 2), 3);
  // The given length of 5 is more than the text holds, and counting ends at the terminator. The
  // mark U+20AF counts as one byte, like the line feed it stands for, and the ideograph as three.
  EXPECT_EQ(CWsEdit::GetLCodeSizeNForSymbol(reinterpret_cast<const MCHAR*>(u"\u20AF\u4E2D"), 5), 4);
  EXPECT_EQ(CWsEdit::GetLCodeSizeNForSymbol(reinterpret_cast<const MCHAR*>(u""), 3), 0);
  // Both flags start as TRUE, so the first call passes only if it clears them. They are then FALSE
  // for the second call, which has to set them.
  BOOL chinese = TRUE;
  BOOL thai = TRUE;
  EXPECT_EQ(CWsEdit::GetLCodeSizeNForSymbolSEASIA(reinterpret_cast<const MCHAR*>(u"a\u20AC"), 2,
                                                  &chinese, &thai),
            4);
  EXPECT_FALSE(chinese);
  EXPECT_FALSE(thai);
  CWsEdit::GetLCodeSizeNForSymbolSEASIA(reinterpret_cast<const MCHAR*>(u"\u0E01\u4E2D"), 2,
                                        &chinese, &thai);
  EXPECT_TRUE(chinese);
  EXPECT_TRUE(thai);

  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              ASSERT_TRUE(e->Start(20));
              struct Case {
                const char* name;
                std::u16string text;
                ULONG capacity;
                int lengthArg;
                int result;
                int remain;
              };
              // Once a character takes more than one byte, the remaining length is in characters,
              // at three bytes each: 10 / 3 = 3, less the 2 present, gives 1. With 5 bytes that is
              // 1 - 2, raised to 0. Plain "ab" is counted in bytes, 10 - 2 = 8. When text is cut,
              // the rest is measured: "ab" in 3 bytes leaves 1.
              const std::vector<Case> cases = {
                  {"two-byte char: characters", u"a\u00E9", 10, 2, 0, 1},
                  {"ascii: bytes", u"ab", 10, 2, 0, 8},
                  {"two-byte char, negative chars -> 0", u"a\u00E9", 5, 2, 0, 0},
                  {"over: last chars go", u"ab\u4E2D", 3, 3, 1, 1},
                  {"only the empty start fits", u"\u4E2D", 2, 1, 1, 2},
              };
              for (const Case& c : cases) {
                int remain = -7;
                EXPECT_EQ(CWsEdit::GetRemainLengthByLCodeByte(
                              e->GetEditHandle(), reinterpret_cast<const MCHAR*>(c.text.c_str()),
                              c.lengthArg, c.capacity, &remain),
                          c.result)
                    << c.name;
                EXPECT_EQ(remain, c.remain) << c.name;
              }
              // Thai letters count in characters even when every byte is one.
              ASSERT_TRUE(e->SetLanguage("th"));
              int remain = -7;
              EXPECT_EQ(
                  CWsEdit::GetRemainLengthByLCodeByte(
                      e->GetEditHandle(), reinterpret_cast<const MCHAR*>(u"ab"), 2, 10, &remain),
                  0);
              // 10 / 3 = 3 characters, less the 2 present, leaves 1. The same text and capacity
              // gave 8 before the language was set.
              EXPECT_EQ(remain, 1);
            }));
}

// A calculator only returns numbers; ComputeRemainLength acts on them by cutting the text, playing
// the sound and returning FALSE when something was cut.
TEST(EdRemain, ACalculatorCutsTheOverflowAndWarns) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              e->SetUserRemainCalcCallback(&CWsEdit::GetRemainLengthByGSMByte);
              e->SetUserCapacity(5);
              ASSERT_TRUE(e->Start(20));
              // The start already works out the remaining length through the calculator, so it
              // shows the capacity of 5 units and not the limit of 20 characters.
              EXPECT_EQ(e->GetRemainLength(), 5);
              std::u16string t = u"abc{";  // 5 units: fits
              e->InsertText(EdM(t), 4);
              EXPECT_TRUE(e->ComputeRemainLength());
              EXPECT_EQ(e->GetRemainLength(), 0);
              // Filling the capacity exactly makes no sound when a calculator is set; only an
              // overflow does.
              EXPECT_EQ(EdTxSoundCount(EDIT_EFFECT_SOUND_FULL), 0);
              std::u16string more = u"d";
              // The engine accepts the letter, as its own limit is 20 characters. It is the
              // computation below that finds 6 units for a capacity of 5 and takes the letter out
              // again.
              e->InsertText(EdM(more), 1);
              EXPECT_FALSE(e->ComputeRemainLength());  // cut
              EXPECT_EQ(e->Text(), u"abc{");
              EXPECT_EQ(e->GetRemainLength(), 0);
              EXPECT_EQ(EdTxSoundCount(EDIT_EFFECT_SOUND_FULL), 1);
            }));
}

TEST(EdRemain, WithoutACalculatorTheLimitCountsAndFullWarnsWhenFocused) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              ASSERT_TRUE(e->Start(4));
              Mgr()->_SetFocusWindow(e->GetEditHandle(), __FILE__, __LINE__);
              std::u16string t = u"abcdef";
              // The engine itself stops at the limit and keeps the first 4 of the 6 characters.
              // The computation then finds nothing to cut, so it returns TRUE even though the text
              // is full.
              e->InsertText(EdM(t), 6);
              EXPECT_EQ(e->Text(), u"abcd");
              EXPECT_TRUE(e->ComputeRemainLength());
              EXPECT_EQ(e->GetRemainLength(), 0);
              // Heard once from the common computation, once as the result.
              EXPECT_EQ(EdTxSoundCount(EDIT_EFFECT_SOUND_FULL), 2);
              // The keypad volume is looked up on each computation, so the override silences the
              // very next one and the count stays at 2.
              _NvTestOverrideInt(NV_SI_MODE_KEYPAD_VOLUME, -1);
              EXPECT_TRUE(e->ComputeRemainLength());
              EXPECT_EQ(EdTxSoundCount(EDIT_EFFECT_SOUND_FULL), 2);  // silent keypad
              // The override is not tied to the editor, so it is cleared here to keep it from
              // reaching later tests.
              _NvTestClearOverrides();
            }));
}

// An engine with its own buffer can change its limit while running. With an external buffer the
// limit is fixed by the size given with it, and the order must be enable, hand over the buffer,
// then start.
TEST(EdText, LimitChangesRebuildTheBufferUnlessItIsExternal) {
  capture::ExpectReports(ASSERTION_ASSERT, "m_bExternBuffer");
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              ASSERT_TRUE(e->Start(10, u"abcdefgh"));
              EXPECT_TRUE(e->SetLimitLengthByCompute(10));
              // Lowering the limit below the current length shortens the text: the first 4 of the
              // 8 characters stay.
              EXPECT_TRUE(e->SetLimitLengthByCompute(4));
              EXPECT_EQ(e->Text(), u"abcd");
              EXPECT_EQ(WmImeGetMaxLength(e->GetImeState()), 4);
              EXPECT_FALSE(e->EnableExternBuffer());  // too late after the start

              EdEditor* x = rig.New();
              // Room for the 7 characters announced to the editor and a terminator.
              std::vector<MCHAR> external(8, 0);
              EXPECT_FALSE(x->SetExternBuffer(external.data(), 7));  // not enabled
              EXPECT_TRUE(x->EnableExternBuffer());
              EXPECT_TRUE(x->SetExternBuffer(external.data(), 7));
              // The refusal leaves the limit at 7, the size that came with the buffer.
              EXPECT_FALSE(x->SetLimitLengthByCompute(3));
              EXPECT_EQ(x->GetLimitLength(), 7);
              // The engine is started directly, because Start would first set a limit of its own.
              ASSERT_TRUE(x->InitializeImeInfo());
              std::u16string t = u"hi";
              x->InsertText(EdM(t), 2);
              EXPECT_EQ(EdU(external.data()), u"hi");  // the engine writes the caller's buffer
            }));
}

TEST(EdText, SeaSettingsAndTheEditorBehindAWindow) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(remainLength>=0)");
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              // The two low bytes differ, so the value read back shows how much was taken. In
              // little-endian order the first byte is 2, and the 1 above it is dropped.
              INT32 word = 0x0102;
              EXPECT_TRUE(e->SetSEAMode(SEAM_nSEAEngMode, &word));
              EXPECT_EQ(*e->GetSEAMode(SEAM_nSEAEngMode), 2);  // one byte read
              EXPECT_EQ(e->SeaEngMode(), SEA_ENG_FROM_T);
              // Four different bytes, so a shortened or reordered copy would not compare equal.
              // The getter returns a byte pointer, hence the cast when the whole number is read.
              INT32 height = 0x01020304;
              e->SetSEAMode(SEAM_nOldHeight, &height);
              EXPECT_EQ(*reinterpret_cast<INT32*>(e->GetSEAMode(SEAM_nOldHeight)), height);
              // The end marker of the settings has no storage, so reading it gives null, yet
              // writing to it below still returns TRUE.
              EXPECT_EQ(e->GetSEAMode(SEAM_WsEdiSEAModeMax), nullptr);
              EXPECT_TRUE(e->SetSEAMode(SEAM_WsEdiSEAModeMax, &word));
              EXPECT_EQ(*e->GetSEAMode(SEAM_backupModeForNumber), EDIT_INPUTMODE_MAX);

              EXPECT_FALSE(e->SetRemainLength(-1));
              EXPECT_TRUE(e->SetRemainLength(3));

              WsEditWindowInfo info = {};
              ASSERT_TRUE(CWsEdit::GetEditWindowInfo(e->GetEditHandle(), info));
              // The editor has two base classes at different places in one object, so each pointer
              // is compared after its own cast. The untyped pointer must be the address of the
              // whole object, since no cast can adjust it later.
              EXPECT_EQ(info.edit, static_cast<CWsEdit*>(e));
              EXPECT_EQ(info.window, static_cast<VEZU::CWmWindow*>(e));
              EXPECT_EQ(info.pEditObject, static_cast<void*>(e));
              EXPECT_EQ(info.type, WINDOW_EDITFIELD);
              EdEditor* area = rig.New(WINDOW_EDITAREA);
              ASSERT_TRUE(CWsEdit::GetEditWindowInfo(area->GetEditHandle(), info));
              EXPECT_EQ(info.type, WINDOW_EDITAREA);
              // A valid window that is no editor is refused in the same way as an invalid handle.
              EXPECT_FALSE(CWsEdit::GetEditWindowInfo(rig.main, info));
              EXPECT_FALSE(CWsEdit::GetEditWindowInfo(-1, info));

              MCHAR text[12] = {'a', 'b', 'c', 'd', 'e', 0};
              // Removes the 2 characters before cursor 3, "b" and "c", and returns the new cursor,
              // 3 - 2 = 1. The rest moves down and the places it leaves at indexes 3 and 4 are
              // cleared.
              EXPECT_EQ(CWsEdit::DeleteCharacterWithCursorForSEA(text, 3, 2), 1);
              EXPECT_EQ(EdU(text), u"ade");
              EXPECT_EQ(text[3], 0);
              EXPECT_EQ(text[4], 0);
              // Only one character stands before cursor 1, so deleting two is refused with -1 and
              // nothing is removed, not even that one.
              EXPECT_EQ(CWsEdit::DeleteCharacterWithCursorForSEA(text, 1, 2), -1);
              EXPECT_EQ(EdU(text), u"ade");
              // A match returns the character itself, not a plain TRUE. Space, full stop,
              // exclamation mark, question mark and line feed match, while a comma gives 0 like a
              // letter.
              for (MCHAR c : {0x20, 0x2E, 0x21, 0x3F, 0x0A}) EXPECT_EQ(CWsEdit::IsTabChar(c), c);
              EXPECT_EQ(CWsEdit::IsTabChar('a'), 0);
              EXPECT_EQ(CWsEdit::IsTabChar(','), 0);
            }));
}

}  // namespace
