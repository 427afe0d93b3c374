// Tests of the edit field's flat functions: the table's rows against the
// functions as documented, every row and every function against a dead
// handle and a window of another kind (its failure value and report), the
// functions that accept any editor, the range checks, the fixed answers and
// conversions the wrappers make, and an edit field created, driven and read
// back by handle.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CWsEditAddWordPopup.h"
#include "CWsEditArea.h"
#include "CWsEditMatchWordPopup.h"
#include "WsCifTestSupport.h"
#include "WsEditCIF.h"
#include "WsEditFieldCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;

// These three strings are compared with the text of a reported condition character for character,
// so they must keep the spelling, spacing and variable names that the checked functions use.
// Renaming hWin or pEditFieldWin in such a check makes the tests here fail although the behaviour
// is the same.
const char kEditFieldCifType[] = "pEditFieldWin->GetWindowType() == WINDOW_EDITFIELD";
const char kEditFieldCifHandle[] = "WmIsWindowValid(hWin)";
const char kEditFieldCifVerify[] = "__WsVerifyWindow(hWin)";

// Turns a plain string into a zero-terminated MCHAR text that the flat functions can take. The
// vector is one element longer than the string and filled with zeros, so "abc" gives four elements
// and the last one ends the text; an empty string still gives one zero. The caller has to keep the
// vector in a variable for as long as its data() pointer is in use.
std::vector<MCHAR> EditFieldCifText(const std::string& s) {
  std::vector<MCHAR> out(s.size() + 1, 0);
  // Going through unsigned char keeps a byte above 0x7F from being sign-extended where char is
  // signed: 0xE9 becomes 0x00E9 and not 0xFFE9.
  for (size_t i = 0; i < s.size(); ++i) out[i] = (MCHAR)(unsigned char)s[i];
  return out;
}

// The way back from EditFieldCifText, for comparing with a literal. A null pointer reads as an
// empty string, so a null text and an empty one look the same here. Each character is narrowed to
// char, so the result is meaningful just for texts of one-byte characters such as the tests use.
std::string EditFieldCifAscii(const MCHAR* t) {
  std::string out;
  for (; t != nullptr && *t != 0; ++t) out += (char)*t;
  return out;
}

// A main window with one edit field of the style, drawn (which starts its
// editing) and focused; everything goes with the main window.
struct EditFieldCifRig {
  // Both handles use -1 for "no window", the value WsCreateEditField answers on failure. The
  // constructor and destructor test for it, and so do the tests before they go on.
  HWIN main = -1;
  HWIN field = -1;
  // Builds the windows in the order main, field, focus, first drawing. The constructor cannot
  // answer a failure, so a test has to check the field handle itself before it uses the rig. When
  // a map is passed it should be declared before the rig, so that it is destroyed after the
  // windows.
  explicit EditFieldCifRig(int style = EDITFIELD_STYLE_NORMAL, WmEventMapEntry* map = nullptr) {
    main = wswidgettest::WidgetNewMain();
    field = WsCreateEditField(main, style, 0, 60, 240, 44, map);
    // Without a field there is nothing to focus or draw. The main window stays recorded in its
    // member, so the destructor still takes it down.
    if (field == -1) return;
    // The focus is set before the drawing, so the drawing that starts the editing already finds
    // the field focused.
    Mgr()->_SetFocusWindow(field, __FILE__, __LINE__);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  }
  // Destroys just the main window, which takes its children along. The validity test lets a body
  // that has already destroyed the main window itself leave the scope without a second
  // destruction.
  ~EditFieldCifRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
};

// One flat function against a bad handle: what it answers and which report
// (expression; "" for none) a dead handle and a main window give.
struct EditFieldCifCase {
  // Appears in the failure messages alone; it is a short label and need not equal the function's
  // full name.
  const char* name;
  // Calls the function with the given handle and otherwise acceptable or empty arguments. The
  // answer is widened to long so that BOOL, counts, handles and enumerations can all be compared
  // by one loop.
  std::function<long(HWIN)> call;
  // One value serves both bad handles: a function answers a dead handle and a window of another
  // kind alike and differs just in what it reports. It is FALSE (0) for one group of functions and
  // -1 for another, so a caller cannot test them all in the same way.
  long failure;
  // Expected condition text when the handle belongs to no window at all.
  const char* deadReport;
  // Expected condition text when the handle is a live window that is not an edit field. An empty
  // string here beside a non-empty deadReport describes a function that checks the handle but not
  // the kind of window.
  const char* otherReport;
};

// Builds the hand-written list of calls, grouped by the checks a function makes. The out variables
// are static because the lambdas run after this function has returned: locals captured by
// reference would be gone by then, while statics need no capture and stay alive. Their contents
// are never looked at, since the calls are expected to refuse. A new entry goes into the group
// whose failure value and reports it shares.
std::vector<EditFieldCifCase> EditFieldCifCases() {
  static WsEditInputMode mode;
  static WsEditInputType type;
  static WsEditNumericModeType numeric;
  static WsEditCategory category;
  static WsEditInputTypeCategory typeCategory;
  static WsEditCharacterMode character;
  static GsmLockingShiftType lock;
  static GsmSingleShiftType single;
  static WsEditFieldLetterMode letter;
  static WsEditLetterMode alphabet;
  static WsEditFieldDefaultAlphaMode alpha;
  static WsEditFieldLimitLengthType limitType;
  static int width;
  static WmAction action;
  static BOOL flag;
  // Its 16 elements match the length that the GetText entry passes; a change of one needs a change
  // of the other.
  static MCHAR buffer[16];
  static WmPoint pt;
  static WmBitmap* bm;
  const char* H = kEditFieldCifHandle;
  const char* T = kEditFieldCifType;
  const char* V = kEditFieldCifVerify;
  // Stands for "no report": EditFieldCifExpectOneReport looks at the first character and takes a
  // zero there as the wish for silence.
  const char* N = "";
  // The text "ab" with its terminator, hence three elements for two letters. It is not const
  // because its address goes to functions that take a writable MCHAR pointer.
  static MCHAR ab[3] = {'a', 'b', 0};
  return {
      // Full frame, FALSE.
      {"SetNumericModeType",
       [](HWIN h) { return (long)WsSetEditFieldNumericModeType(h, EDIT_NUMERICMODE_NORMAL); },
       FALSE, H, T},
      {"GetNumericModeType",
       [](HWIN h) { return (long)WsGetEditFieldNumericModeType(h, &numeric); }, FALSE, H, T},
      {"GetInputMode", [](HWIN h) { return (long)WsGetEditFieldInputMode(h, &mode); }, FALSE, H, T},
      {"SetCategory", [](HWIN h) { return (long)WsSetEditFieldCategory(h, 1, TRUE); }, FALSE, H, T},
      {"GetCategory", [](HWIN h) { return (long)WsGetEditFieldCategory(h, &category); }, FALSE, H,
       T},
      {"SetInputTypeCategory",
       [](HWIN h) { return (long)WsSetEditFieldInputTypeCategory(h, 1, TRUE); }, FALSE, H, T},
      {"GetInputTypeCategory",
       [](HWIN h) { return (long)WsGetEditFieldInputTypeCategory(h, &typeCategory); }, FALSE, H, T},
      {"SetCharacterMode",
       [](HWIN h) { return (long)WsSetEditFieldCharacterMode(h, EDIT_CHARACTER_GSM); }, FALSE, H,
       T},
      {"GetCharacterMode", [](HWIN h) { return (long)WsGetEditFieldCharacterMode(h, &character); },
       FALSE, H, T},
      {"GetInputAlphabetMode",
       [](HWIN h) { return (long)WsGetEditFieldInputAlphabetMode(h, &alphabet); }, FALSE, H, T},
      {"GetDefaultAlphaMode",
       [](HWIN h) { return (long)WsGetEditFieldDefaultAlphaMode(h, &alpha); }, FALSE, H, T},
      {"SetLimitLength", [](HWIN h) { return (long)WsSetEditFieldLimitLength(h, 5); }, FALSE, H, T},
      {"SetLimitLengthType",
       [](HWIN h) { return (long)WsSetEditFieldLimitLengthType(h, EDITFIELD_LIMITLENGTH_CHAR); },
       FALSE, H, T},
      {"GetText", [](HWIN h) { return (long)WsGetEditFieldText(h, buffer, 16); }, FALSE, H, T},
      {"SelectAll", [](HWIN h) { return (long)WsSelectAllEditFieldText(h); }, FALSE, H, T},
      {"SetIndex", [](HWIN h) { return (long)WsSetEditFieldIndex(h); }, FALSE, H, T},
      {"SetEchoChar", [](HWIN h) { return (long)WsSetEditFieldEchoChar(h, '*'); }, FALSE, H, T},
      {"CompositionChar",
       [](HWIN h) { return (long)WsGetEditFieldCompositionCharInAlphaMode(h, buffer); }, FALSE, H,
       T},
      {"SetTitleBitmap",
       [](HWIN h) {
         // Null positions and bitmaps are enough here, because the call is expected to end at the
         // handle or the type check.
         return (long)WsSetEditFieldTitleBitmap(h, nullptr, nullptr, nullptr, nullptr);
       },
       FALSE, H, T},
      {"GetTitleBitmap",
       [](HWIN h) { return (long)WsGetEditFieldTitleBitmap(h, &pt, &bm, &pt, &bm); }, FALSE, H, T},
      {"IsBlocked", [](HWIN h) { return (long)WsEditFieldIsBlocked(h); }, FALSE, H, T},
      {"Block", [](HWIN h) { return (long)WsEditFieldBlock(h); }, FALSE, H, T},
      {"Unblock", [](HWIN h) { return (long)WsEditFieldUnblock(h); }, FALSE, H, T},
      {"Copy", [](HWIN h) { return (long)WsEditFieldCopy(h); }, FALSE, H, T},
      {"Cut", [](HWIN h) { return (long)WsEditFieldCut(h); }, FALSE, H, T},
      {"Paste", [](HWIN h) { return (long)WsEditFieldPaste(h); }, FALSE, H, T},
      {"Remove", [](HWIN h) { return (long)WsEditFieldRemove(h); }, FALSE, H, T},
      {"IsCliped", [](HWIN h) { return (long)WsEditFieldIsCliped(h); }, FALSE, H, T},
      {"DeleteClipedText", [](HWIN h) { return (long)WsEditFieldDeleteClipedText(h); }, FALSE, H,
       T},
      {"IsMatchWordEnabled", [](HWIN h) { return (long)WsIsEditFieldMatchWordEnabled(h); }, FALSE,
       H, T},
      {"UseOldSymbol", [](HWIN h) { return (long)WsUseEditFieldOldSymbol(h, TRUE); }, FALSE, H, T},
      {"CreateAddWord", [](HWIN h) { return (long)WsCreateEditFieldAddWord(h); }, FALSE, H, T},
      {"CreateMatchWord", [](HWIN h) { return (long)WsCreateEditFieldMatchWord(h); }, FALSE, H, T},
      // Full frame, -1.
      {"SetLanguage", [](HWIN h) { return (long)WsSetEditFieldLanguage(h, 1); }, -1, H, T},
      {"GetLanguage", [](HWIN h) { return (long)WsGetEditFieldLanguage(h); }, -1, H, T},
      {"SetLetterMode",
       [](HWIN h) { return (long)WsSetEditFieldLetterMode(h, EDITFIELD_LETTERMODE_SMALL); }, -1, H,
       T},
      {"GetLetterMode", [](HWIN h) { return (long)WsGetEditFieldLetterMode(h, &letter); }, -1, H,
       T},
      {"SetInputAlphabetMode",
       [](HWIN h) { return (long)WsSetEditFieldInputAlphabetMode(h, EDIT_LETTERMODE_SMALL); }, -1,
       H, T},
      {"SetDefaultAlphaMode",
       [](HWIN h) {
         return (long)WsSetEditFieldDefaultAlphaMode(h, EDITFIELD_DEFAULT_ALPHA_MODE_SMALL);
       },
       -1, H, T},
      {"SetLetterModeLock", [](HWIN h) { return (long)WsSetEditFieldLetterModeLock(h, TRUE); }, -1,
       H, T},
      {"GetLetterModeLock", [](HWIN h) { return (long)WsGetEditFieldLetterModeLock(h); }, -1, H, T},
      {"GetLimitLength", [](HWIN h) { return (long)WsGetEditFieldLimitLength(h); }, -1, H, T},
      {"GetRemainLength", [](HWIN h) { return (long)WsGetEditFieldRemainLength(h); }, -1, H, T},
      {"SetRemainCallback",
       [](HWIN h) { return (long)WsSetEditFieldRemainCallback(h, nullptr, 0); }, -1, H, T},
      {"GetLimitLengthType",
       [](HWIN h) { return (long)WsGetEditFieldLimitLengthType(h, &limitType); }, -1, H, T},
      {"SetText", [](HWIN h) { return (long)WsSetEditFieldText(h, ab); }, -1, H, T},
      {"AppendText", [](HWIN h) { return (long)WsAppendEditFieldText(h, ab); }, -1, H, T},
      {"InsertText", [](HWIN h) { return (long)WsInsertEditFieldText(h, ab); }, -1, H, T},
      {"AppendChar", [](HWIN h) { return (long)WsAppendEditFieldChar(h, 'a'); }, -1, H, T},
      {"ClearText", [](HWIN h) { return (long)WsClearEditFieldText(h); }, -1, H, T},
      {"ClearCharAtCursorPos", [](HWIN h) { return (long)WsClearEditFieldCharAtCursorPos(h); }, -1,
       H, T},
      {"GetTextLength", [](HWIN h) { return (long)WsGetEditFieldTextLength(h); }, -1, H, T},
      {"SetReverseText", [](HWIN h) { return (long)WsSetEditFieldReverseText(h, ab); }, -1, H, T},
      {"SetReverseTextFlag", [](HWIN h) { return (long)WsSetEditFieldReverseTextFlag(h, TRUE); },
       -1, H, T},
      {"IsReverseTextFlagSet", [](HWIN h) { return (long)WsIsEditFieldReverseTextFlagSet(h); }, -1,
       H, T},
      {"IsReverseTextFlag", [](HWIN h) { return (long)WsIsEditFieldReverseTextFlag(h); }, -1, H, T},
      {"GetCursorPos", [](HWIN h) { return (long)WsGetEditFieldCursorPos(h); }, -1, H, T},
      {"SetCursorPos", [](HWIN h) { return (long)WsSetEditFieldCursorPos(h, 0); }, -1, H, T},
      {"CursorMove",
       [](HWIN h) { return (long)WsEditFieldCursorMove(h, EDITFIELD_CURSOR_MOVE_LEFT); }, -1, H, T},
      {"CompositionAbc", [](HWIN h) { return (long)WsIsEditFieldOnCompositionInAbcMode(h); }, -1, H,
       T},
      {"CompositionT9", [](HWIN h) { return (long)WsIsEditFieldOnCompositionInT9Mode(h); }, -1, H,
       T},
      {"LongPressed", [](HWIN h) { return (long)WsIsEditFieldLongPressed(h); }, -1, H, T},
      {"NoCursorFlag", [](HWIN h) { return (long)_WsSetEditFieldNoCursorFlag(h, TRUE); }, -1, H, T},
      {"DrawCursorInNoFocus",
       [](HWIN h) { return (long)_WsSetEditFieldDrawCursorInNoFocus(h, TRUE); }, -1, H, T},
      {"SetTitle", [](HWIN h) { return (long)WsSetEditFieldTitle(h, ab); }, -1, H, T},
      {"GetTitle", [](HWIN h) { return (long)WsGetEditFieldTitle(h, buffer); }, -1, H, T},
      {"SetTitleFont", [](HWIN h) { return (long)WsSetEditFieldTitleFont(h, 0); }, -1, H, T},
      {"_SetTitleTextAlign",
       [](HWIN h) { return (long)_WsSetEditFieldTitleTextAlign(h, WM_ALIGN_CENTER); }, -1, H, T},
      {"SetTitleTextAlign",
       [](HWIN h) { return (long)WsSetEditFieldTitleTextAlign(h, WM_ALIGN_CENTER); }, -1, H, T},
      {"SetLeftTitleWidth", [](HWIN h) { return (long)WsSetEditFieldLeftTitleWidth(h, 40); }, -1, H,
       T},
      {"GetLeftTitleWidth", [](HWIN h) { return (long)WsGetEditFieldLeftTitleWidth(h, &width); },
       -1, H, T},
      {"SetSlidingAction",
       [](HWIN h) { return (long)WsSetEditFieldTitleTextSlidingAction(h, WM_ACTION_SLIDING_NONE); },
       -1, H, T},
      {"GetSlidingAction",
       [](HWIN h) { return (long)WsGetEditFieldTitleTextSlidingAction(h, &action); }, -1, H, T},
      {"UnfocusedBottomLine",
       [](HWIN h) { return (long)WsSetEditFieldUnfocusedBottomLine(h, TRUE); }, -1, H, T},
      {"FocusedBottomLine", [](HWIN h) { return (long)WsSetEditFieldFocusedBottomLine(h, TRUE); },
       -1, H, T},
      {"FocusedLeftBorder", [](HWIN h) { return (long)WsSetEditFieldFocusedLeftBorder(h, TRUE); },
       -1, H, T},
      {"FocusedRightBorder", [](HWIN h) { return (long)WsSetEditFieldFocusedRightBorder(h, TRUE); },
       -1, H, T},
      {"EnableSoftKey", [](HWIN h) { return (long)WsEnableEditFieldSoftKey(h, TRUE); }, -1, H, T},
      {"IsSoftKeyEnabled", [](HWIN h) { return (long)WsIsEditFieldSoftKeyEnabled(h, &flag); }, -1,
       H, T},
      {"IsSoftKeyIsBack", [](HWIN h) { return (long)WsIsEditFieldSoftKeyIsBack(h); }, -1, H, T},
      {"EnablePasswordTimer", [](HWIN h) { return (long)WsEnableEditFieldPasswordTimer(h, TRUE); },
       -1, H, T},
      {"IsPasswordTimerEnabled",
       [](HWIN h) { return (long)WsIsEditFieldPasswordTimerEnabled(h, &flag); }, -1, H, T},
      {"HyphenatedNumericInput",
       [](HWIN h) { return (long)WsSetEditFieldHyphenatedNumericInput(h); }, -1, H, T},
      {"StopItemsTimer", [](HWIN h) { return (long)WsEditFieldStopItemsTimer(h); }, -1, H, T},
      {"RestartItemsTimer", [](HWIN h) { return (long)WsEditFieldRestartItemsTimer(h); }, -1, H, T},
      {"KeypadStateInfo", [](HWIN h) { return (long)_WsSetEditFieldVirtualKeyPadEditStateInfo(h); },
       -1, H, T},
      {"EnableUDB", [](HWIN h) { return (long)WsEnableEditFieldUDB(h, TRUE); }, -1, H, T},
      {"IsUdbEnabled", [](HWIN h) { return (long)WsIsEditFieldUdbEnabled(h, &flag); }, -1, H, T},
      {"IsUdbUpdateEnabled", [](HWIN h) { return (long)WsIsEditFieldUdbUpdateEnabled(h); }, -1, H,
       T},
      {"EnableSymbolIndex", [](HWIN h) { return (long)WsEnableEditFieldSymbolIndex(h, TRUE); }, -1,
       H, T},
      {"GetSymbolWindow", [](HWIN h) { return (long)WsGetEditFieldSymbolWindow(h); }, -1, H, T},
      {"OldSymbolEmptyText", [](HWIN h) { return (long)WsSetEditFieldOldSymbolEmptyText(h); }, -1,
       H, T},
      // Handle only: another kind of window has no editor, quietly.
      {"SetInputMode", [](HWIN h) { return (long)WsSetEditFieldInputMode(h, EDIT_INPUTMODE_T9); },
       FALSE, H, N},
      {"SetInputType",
       [](HWIN h) { return (long)WsSetEditFieldInputType(h, EDIT_INPUTTYPE_NORMAL); }, FALSE, H, N},
      {"GetInputType", [](HWIN h) { return (long)WsGetEditFieldInputType(h, &type); }, FALSE, H, N},
      {"CheckBlockPos", [](HWIN h) { return (long)WsCheckEditFieldBlockPos(h); }, FALSE, H, N},
      {"SetInitialTextDisplayType",
       [](HWIN h) {
         // With the main window the handle check passes, then no editor is found behind it, and
         // the function answers FALSE without a report. That is why this group has an expression
         // for the dead handle and none for the other kind.
         return (long)WsSetEditFieldInitialTextDisplayType(h, EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT);
       },
       FALSE, H, N},
      // The verbose handle check.
      {"SetGSMTableSpec",
       [](HWIN h) {
         return (long)WsSetEditFieldGSMTableSpec(h, GSM_LOCKINGTBL_DEFAULT, GSM_SINGLETBL_DEFAULT);
       },
       FALSE, V, T},
      {"GetGSMTableSpec",
       [](HWIN h) { return (long)WsGetEditFieldGSMTableSpec(h, &lock, &single); }, FALSE, V, T},
      // The type alone.
      {"SetInitialText", [](HWIN h) { return (long)WsSetEditFieldInitialText(h, ab); }, FALSE, N,
       T},
      // No checks: nothing reached, nothing reported.
      {"GetTextObject", [](HWIN h) { return (long)WsGetEditFieldTextObject(h); }, 0, N, N},
      {"GetEnableCR", [](HWIN h) { return (long)WsGetEditFieldEnableCR(h); }, FALSE, N, N},
      {"SetEnableCR", [](HWIN h) { return (long)WsSetEditFieldEnableCR(h, TRUE); }, FALSE, N, N},
      {"KeyProc",
       [](HWIN h) {
         // A zeroed event on the stack gives the function a real pointer to read from while the
         // state is null. It lives just as long as the call.
         WmEvent e = {};
         return (long)__WsEditFieldKeyProc(h, nullptr, &e);
       },
       FALSE, N, N},
  };
}

// Checks what one call reported: nothing if the expression is empty, otherwise exactly one REQUIRE
// report with this condition, this message and the right source file. It looks at everything
// captured so far, so capture::Reset has to run right before the call under test. It must return
// void, because ASSERT_EQ leaves the function with a plain return.
void EditFieldCifExpectOneReport(const char* expression, const std::string& message,
                                 const char* name) {
  const std::vector<capture::Report> reports = capture::Reports();
  // For a quiet function the message argument is not looked at, so the loops can pass the same
  // message for every entry.
  if (*expression == 0) {
    EXPECT_TRUE(reports.empty()) << name;
    return;
  }
  // A fatal assertion, because the lines below index the first element. It leaves just this
  // helper, so the caller's loop goes on to its next entry.
  ASSERT_EQ(reports.size(), 1u) << name;
  EXPECT_EQ(reports[0].kind, ASSERTION_REQUIRE) << name;
  EXPECT_EQ(reports[0].expression, expression) << name;
  EXPECT_EQ(reports[0].message, message) << name;
  // The report carries a path that depends on where the build runs, so the file name is searched
  // for inside it instead of being compared as a whole.
  EXPECT_NE(reports[0].file.find("WsEditFieldCIF.cpp"), std::string::npos) << name;
}

// Walks the hand-written calls with two bad handles each. EveryRowRefusesAsItsCheckSays does the
// same with the calls the table itself produces; here the arguments and the expected results are
// spelled out, so a mistake in a row cannot also hide in the expectation.
TEST(EditFieldCif, EveryFunctionRefusesADeadHandleAndAnotherKindOfWindow) {
  // Set as the last step of the body. If the body is left early, the flag stays false and the
  // final expectation fails, even when the rig itself stopped in the expected way. The other tests
  // use it in the same manner.
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the main window's first-use blocks
              // The three conditions are announced once, ahead of the loop. The loop calls
              // capture::Reset before each call and does not repeat the announcements, so it
              // relies on them outlasting a reset.
              capture::ExpectReports(ASSERTION_REQUIRE, kEditFieldCifHandle);
              capture::ExpectReports(ASSERTION_REQUIRE, kEditFieldCifVerify);
              capture::ExpectReports(ASSERTION_REQUIRE, kEditFieldCifType);
              const HWIN main = wswidgettest::WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              // The message a type check saves, built at run time because the handle number is not
              // known beforehand. For a main window with handle 3 it would read "handle = 3", a
              // space, a tab, a space, "type = ", the number of WINDOW_MAIN and a line feed.
              const std::string other = "handle = " + std::to_string(main) +
                                        " \t type = " + std::to_string(WINDOW_MAIN) + "\n";
              for (const EditFieldCifCase& c : EditFieldCifCases()) {
                // Clears the reports of the entry before, so that "exactly one report" speaks of
                // the next call alone. The same is done again between the two handles.
                capture::Reset();
                // The tests use 998 as the handle of no window, and the expected message "hWin =
                // 998" repeats that number. If another dead handle is ever needed, both places
                // have to change.
                EXPECT_EQ(c.call(998), c.failure) << c.name;
                EditFieldCifExpectOneReport(c.deadReport, "hWin = 998\n", c.name);
                capture::Reset();
                EXPECT_EQ(c.call(main), c.failure) << c.name;
                EditFieldCifExpectOneReport(c.otherReport, other, c.name);
              }
              // The deprecated and the do-nothing functions answer TRUE
              // whatever they are given.
              EXPECT_EQ(WsSetEditFieldSaveReverseText(998, nullptr), TRUE);
              EXPECT_EQ(WsSetEditFieldSymbolEventMap(998, nullptr), TRUE);
              EXPECT_EQ(WsSetEditFieldSymbolBufferChangeFlag(998, TRUE), TRUE);
              // Three functions were called but two lines are expected: the documented list marks
              // WsSetEditFieldSaveReverseText as FIXED, which is silent, and the other two as
              // DEPRECATED.
              EXPECT_EQ(WsLines("deprecated").size(), 2u);
              // No rig object owns this main window, so the body destroys it itself before it
              // reports that it is done.
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The edit field's functions as documented (WsEditFieldCIF.h and the
// checks of WsEditFieldCIFTable.h), written down apart from the rows: name,
// handle check and failure value (or fixed answer).
const char* const kEditFieldCifDocumented = R"(
WsSetEditFieldCategory                    FIELD      FALSE
WsSetEditFieldInputTypeCategory           FIELD      FALSE
WsSetEditFieldLanguage                    FIELD      -1
WsSetEditFieldCharacterMode               FIELD      FALSE
WsSetEditFieldLetterMode                  FIELD      -1
WsSetEditFieldInputAlphabetMode           FIELD      -1
WsSetEditFieldDefaultAlphaMode            FIELD      -1
WsSetEditFieldLetterModeLock              FIELD      -1
WsGetEditFieldLetterModeLock              FIELD      -1
WsSetEditFieldLimitLength                 FIELD      FALSE
WsGetEditFieldLimitLength                 FIELD      -1
WsGetEditFieldRemainLength                FIELD      -1
WsSetEditFieldLimitLengthType             FIELD      FALSE
WsSetEditFieldText                        FIELD      -1
WsAppendEditFieldText                     FIELD      -1
WsInsertEditFieldText                     FIELD      -1
WsAppendEditFieldChar                     FIELD      -1
WsClearEditFieldText                      FIELD      -1
WsClearEditFieldCharAtCursorPos           FIELD      -1
WsSelectAllEditFieldText                  FIELD      FALSE
WsSetEditFieldIndex                       FIELD      FALSE
WsSetEditFieldReverseText                 FIELD      -1
WsSetEditFieldReverseTextFlag             FIELD      -1
WsIsEditFieldReverseTextFlagSet           FIELD      -1
WsIsEditFieldReverseTextFlag              FIELD      -1
WsSetEditFieldCursorPos                   FIELD      -1
WsEditFieldCursorMove                     FIELD      -1
WsIsEditFieldOnCompositionInAbcMode       FIELD      -1
WsIsEditFieldOnCompositionInT9Mode        FIELD      -1
_WsGetEditFieldCompositionCharInAlphaMode FIELD      FALSE
WsGetEditFieldCompositionCharInAlphaMode  FIELD      FALSE
WsIsEditFieldLongPressed                  FIELD      -1
_WsSetEditFieldNoCursorFlag               FIELD      -1
_WsSetEditFieldDrawCursorInNoFocus        FIELD      -1
WsSetEditFieldTitle                       FIELD      -1
WsGetEditFieldTitle                       FIELD      -1
WsSetEditFieldTitleFont                   FIELD      -1
_WsSetEditFieldTitleTextAlign             FIELD      -1
WsSetEditFieldTitleTextAlign              FIELD      -1
WsSetEditFieldLeftTitleWidth              FIELD      -1
WsSetEditFieldTitleBitmap                 FIELD      FALSE
WsGetEditFieldTitleBitmap                 FIELD      FALSE
WsSetEditFieldTitleTextSlidingAction      FIELD      -1
WsSetEditFieldUnfocusedBottomLine         FIELD      -1
WsSetEditFieldFocusedBottomLine           FIELD      -1
WsSetEditFieldFocusedLeftBorder           FIELD      -1
WsSetEditFieldFocusedRightBorder          FIELD      -1
WsEnableEditFieldSoftKey                  FIELD      -1
WsIsEditFieldSoftKeyIsBack                FIELD      -1
WsEnableEditFieldPasswordTimer            FIELD      -1
WsSetEditFieldHyphenatedNumericInput      FIELD      -1
WsEditFieldStopItemsTimer                 FIELD      -1
WsEditFieldRestartItemsTimer              FIELD      -1
_WsSetEditFieldVirtualKeyPadEditStateInfo FIELD      -1
WsEditFieldIsBlocked                      FIELD      FALSE
WsEditFieldBlock                          FIELD      FALSE
WsEditFieldUnblock                        FIELD      FALSE
WsEditFieldCopy                           FIELD      FALSE
WsEditFieldCut                            FIELD      FALSE
WsEditFieldPaste                          FIELD      FALSE
WsEditFieldRemove                         FIELD      FALSE
WsEditFieldIsCliped                       FIELD      FALSE
WsEditFieldDeleteClipedText               FIELD      FALSE
WsIsEditFieldMatchWordEnabled             FIELD      FALSE
WsEnableEditFieldUDB                      FIELD      -1
WsIsEditFieldUdbUpdateEnabled             FIELD      -1
WsEnableEditFieldSymbolIndex              FIELD      -1
WsGetEditFieldSymbolWindow                FIELD      -1
WsUseEditFieldOldSymbol                   FIELD      FALSE
WsSetEditFieldOldSymbolEmptyText          FIELD      -1
WsGetEditFieldTextObject                  QUIET      0
WsGetEditFieldEnableCR                    QUIET      FALSE
WsSetEditFieldEnableCR                    QUIET      FALSE
WsGetEditFieldLimitLengthType             FIELD      -1
WsGetEditFieldLeftTitleWidth              FIELD      -1
WsGetEditFieldTitleTextSlidingAction      FIELD      -1
WsIsEditFieldSoftKeyEnabled               FIELD      -1
WsIsEditFieldPasswordTimerEnabled         FIELD      -1
WsIsEditFieldUdbEnabled                   FIELD      -1
WsSetEditFieldSaveReverseText             FIXED      TRUE
WsGetEditFieldInputMode                   FIELD      FALSE
WsSetEditFieldNumericModeType             FIELD      FALSE
WsGetEditFieldNumericModeType             FIELD      FALSE
WsGetEditFieldCategory                    FIELD      FALSE
WsGetEditFieldInputTypeCategory           FIELD      FALSE
WsGetEditFieldLanguage                    FIELD      -1
WsGetEditFieldCharacterMode               FIELD      FALSE
WsGetEditFieldLetterMode                  FIELD      -1
WsGetEditFieldInputAlphabetMode           FIELD      FALSE
WsGetEditFieldDefaultAlphaMode            FIELD      FALSE
WsSetEditFieldRemainCallback              FIELD      -1
WsGetEditFieldText                        FIELD      FALSE
WsGetEditFieldTextLength                  FIELD      -1
WsSetEditFieldEchoChar                    FIELD      FALSE
WsGetEditFieldCursorPos                   FIELD      -1
WsSetEditFieldOldSymbolLimitLength        FIELD      -1
WsCreateEditFieldEmoticon                 FIELD      FALSE
WsSetEditFieldInputMode                   EDITOR     FALSE
WsSetEditFieldInputType                   EDITOR     FALSE
WsGetEditFieldInputType                   EDITOR     FALSE
WsSetEditFieldInitialTextDisplayType      EDITOR     FALSE
WsCheckEditFieldBlockPos                  EDITOR     FALSE
WsSetEditFieldGSMTableSpec                VERIFY     FALSE
WsGetEditFieldGSMTableSpec                VERIFY     FALSE
WsSetEditFieldInitialText                 TYPED      FALSE
__WsEditFieldKeyProc                      QUIET      FALSE
WsSetEditFieldSymbolEventMap              DEPRECATED TRUE
WsSetEditFieldSymbolBufferChangeFlag      DEPRECATED TRUE
)";

// Expands the four lists of the table into one vector, each list with the macro for its kind of
// entry. No commas stand between the expansions, so the macros have to end every row with their
// own. A function added to one of these lists is picked up by both table tests without a change
// here.
std::vector<wsciftest::WsCifTableRow> EditFieldCifRows() {
  return {WS_EDITFIELD_CIF_LIST(WS_CIF_TEST_CALL) WS_EDITFIELD_CIF_OUT_LIST(WS_CIF_TEST_OUT)
              WS_EDITFIELD_CIF_FIXED_LIST(WS_CIF_TEST_FIXED)
                  WS_EDITFIELD_CIF_CUSTOM_LIST(WS_CIF_TEST_CUSTOM)};
}

// Compares the table with the text above, which is typed by hand and not derived from the rows;
// otherwise a wrong check or failure value in a row would agree with itself. Whoever adds, removes
// or changes a row has to write the same change into the text.
TEST(EditFieldCif, RowsMatchTheDocumentedFunctions) {
  wsciftest::WsCifExpectRowsDocumented(EditFieldCifRows(), kEditFieldCifDocumented);
}

// Every row against a dead handle and a main window: its failure value
// (or fixed answer) and the reports its check column names.
TEST(EditFieldCif, EveryRowRefusesAsItsCheckSays) {
  // The expected condition texts for the two bad handles, with an empty string for silence, as in
  // EditFieldCifCase.
  struct Reports {
    const char* dead;
    const char* other;
  };
  // Translates the check word of a row into the reports it promises. TYPED shows why two columns
  // are needed: WsSetEditFieldInitialText refuses handle 998 without a word, having no handle
  // check, but reports the type condition for a main window. EDITOR is the reverse. QUIET,
  // DEPRECATED and FIXED report nothing for either handle and are kept apart because the rows use
  // these words.
  const std::map<std::string, Reports> byCheck = {
      {"FIELD", {kEditFieldCifHandle, kEditFieldCifType}},
      {"EDITOR", {kEditFieldCifHandle, ""}},
      {"VERIFY", {kEditFieldCifVerify, kEditFieldCifType}},
      {"TYPED", {"", kEditFieldCifType}},
      {"QUIET", {"", ""}},
      {"DEPRECATED", {"", ""}},
      {"FIXED", {"", ""}},
  };
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the main window's first-use blocks
              capture::ExpectReports(ASSERTION_REQUIRE, kEditFieldCifHandle);
              capture::ExpectReports(ASSERTION_REQUIRE, kEditFieldCifVerify);
              capture::ExpectReports(ASSERTION_REQUIRE, kEditFieldCifType);
              const HWIN main = wswidgettest::WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              const std::string other = "handle = " + std::to_string(main) +
                                        " \t type = " + std::to_string(WINDOW_MAIN) + "\n";
              for (const wsciftest::WsCifTableRow& r : EditFieldCifRows()) {
                // The comparisons of the answers below carry no label of their own; the trace adds
                // the function's name to whatever fails inside this round.
                SCOPED_TRACE(r.name);
                // The keys are std::string, so the words are compared by content and not by
                // address.
                auto it = byCheck.find(r.check);
                if (it == byCheck.end()) {
                  // A new check word in the table must get an entry in the map above. Until then
                  // its rows fail here by name, and the loop moves on to the rest instead of
                  // reading past the end of the map.
                  ADD_FAILURE() << "a check the test does not know: " << r.check;
                  continue;
                }
                capture::Reset();
                // For a row that refuses, the value is the failure value; for a FIXED or
                // DEPRECATED row it is the constant answer. Either way the same number is expected
                // for the dead handle and for the main window.
                EXPECT_EQ(r.call(998), r.value);
                EditFieldCifExpectOneReport(it->second.dead, "hWin = 998\n", r.name.c_str());
                capture::Reset();
                EXPECT_EQ(r.call(main), r.value);
                EditFieldCifExpectOneReport(it->second.other, other, r.name.c_str());
              }
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Counts the key presses the application's map sees.
int gEditFieldCifKeys = 0;
// Has no captures and leaves its parameters unnamed, because the event map wants a plain function
// pointer of this signature and the test just needs to know that it was called.
BOOL EditFieldCifOnKey(WmState*, WmEvent*) {
  // Nothing sets the counter back to zero, so a further test that uses this handler should compare
  // with a count taken before its own key presses.
  ++gEditFieldCifKeys;
  return FALSE;
}

// Follows one field through a single long sequence. The blocks build on each other: the text left
// by the deletion is the one whose length the remaining-length checks use further down, so steps
// cannot be reordered freely.
TEST(EditFieldCif, AFieldMadeByHandleIsDrivenAndReadBack) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              // Declared ahead of the rig on purpose: locals are destroyed in reverse order, so
              // the map still exists while the rig's destructor takes the field down.
              WmEventMapEntry map[] = {{EV_KEY_PRESSED, EV_KEY_PRESSED, EditFieldCifOnKey},
                                       {0xFFFF, 0, nullptr}};
              EditFieldCifRig r(EDITFIELD_STYLE_TITLE_LEFT, map);
              TASK_ASSERT(ASSERT_NE(r.field, -1));
              CWsEditField* f = CWsEditField::FromHandle(r.field);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              // The map became the field's application listener.
              Key(EV_KEY_PRESSED, '1');
              // The release completes the key stroke but adds nothing to the count, since the map
              // names the press event alone.
              Key(EV_KEY_RELEASED, '1');
              EXPECT_EQ(gEditFieldCifKeys, 1);
              // The key stroke may have typed something, so the field is emptied to give the text
              // checks a known start.
              WsClearEditFieldText(r.field);
              EXPECT_EQ(WsGetEditFieldTextLength(r.field), 0);  // empty: 0, not -1

              // Text in, text out, through the field's own line.
              EXPECT_EQ(WsSetEditFieldLimitLength(r.field, 6), TRUE);
              EXPECT_EQ(WsGetEditFieldLimitLength(r.field), 6);
              std::vector<MCHAR> abc = EditFieldCifText("abc");
              EXPECT_EQ(WsSetEditFieldText(r.field, abc.data()), TRUE);
              std::vector<MCHAR> de = EditFieldCifText("de");
              EXPECT_EQ(WsAppendEditFieldText(r.field, de.data()), TRUE);
              // The sixth character: 3 from "abc", 2 from "de" and 1 here reach the limit of 6
              // exactly, which is why the remaining length below is 0.
              EXPECT_EQ(WsAppendEditFieldChar(r.field, 'f'), TRUE);
              EXPECT_EQ(EditFieldCifAscii(f->GetText()), "abcdef");
              EXPECT_EQ(WsGetEditFieldTextLength(r.field), 6);
              EXPECT_EQ(WsGetEditFieldRemainLength(r.field), 0);
              MCHAR buf[8] = {};
              // A length of 4 counts the terminator, so three characters of "abcdef" fit and the
              // call still answers TRUE. The cut is not reported as a failure, and a caller who
              // must know has to compare with the text length.
              EXPECT_EQ(WsGetEditFieldText(r.field, buf, 4), TRUE);
              EXPECT_EQ(EditFieldCifAscii(buf), "abc");  // cut to the buffer
              // Positions count from 0, so 2 stands in front of "c". The deletion below takes the
              // character behind the cursor, turning "abcdef" into "abdef", unlike a backspace,
              // which would have taken "b".
              EXPECT_EQ(WsSetEditFieldCursorPos(r.field, 2), TRUE);
              EXPECT_EQ(WsGetEditFieldCursorPos(r.field), 2);
              EXPECT_EQ(WsClearEditFieldCharAtCursorPos(r.field), TRUE);
              EXPECT_EQ(EditFieldCifAscii(f->GetText()), "abdef");  // the one at the cursor

              // Modes: set through the field, read back through the editor; the
              // field's names are the editor's numbers.
              EXPECT_EQ(WsSetEditFieldInputMode(r.field, EDITFIELD_INPUTMODE_NUMERIC), TRUE);
              // Starts from a value that is no real mode, so a getter that answers TRUE without
              // storing anything is noticed.
              WsEditInputMode mode = EDIT_INPUTMODE_MAX;
              EXPECT_EQ(WsGetEditFieldInputMode(r.field, &mode), TRUE);
              EXPECT_EQ(mode, EDIT_INPUTMODE_NUMERIC);
              // The two sets of names are separate enumerations passed through the same functions,
              // so their numbers have to stay equal. These two lines pin 2 and 4; inserting a
              // value in the middle of one enumeration would make them fail.
              EXPECT_EQ(EDITFIELD_INPUTMODE_CHINESE_Pinyin, 2);
              EXPECT_EQ(EDITFIELD_INPUTMODE_CHINESE_T_Stroke, 4);
              EXPECT_EQ(WsSetEditFieldLetterMode(r.field, EDITFIELD_LETTERMODE_CAPITAL), TRUE);
              WsEditFieldLetterMode letter = EDITFIELD_LETTERMODE_NORMAL;
              EXPECT_EQ(WsGetEditFieldLetterMode(r.field, &letter), TRUE);
              EXPECT_EQ(letter, EDITFIELD_LETTERMODE_CAPITAL);
              // The default alpha mode is given back as set.
              for (WsEditFieldDefaultAlphaMode m :
                   {EDITFIELD_DEFAULT_ALPHA_MODE_NORMAL, EDITFIELD_DEFAULT_ALPHA_MODE_SMALL,
                    EDITFIELD_DEFAULT_ALPHA_MODE_CAPITAL}) {
                // Made anew in each round with a number outside the three modes. Neither an
                // untouched variable nor the result of the previous round can then pass as the
                // answer.
                WsEditFieldDefaultAlphaMode got = (WsEditFieldDefaultAlphaMode)-5;
                EXPECT_EQ(WsSetEditFieldDefaultAlphaMode(r.field, m), TRUE);
                EXPECT_EQ(WsGetEditFieldDefaultAlphaMode(r.field, &got), TRUE);
                EXPECT_EQ(got, m);
              }
              // The limit type is not kept: bytes whatever was set.
              WsEditFieldLimitLengthType lt = EDITFIELD_LIMITLENGTH_SIM;
              // Three different values are in play: the variable starts as SIM, CHAR is set, and
              // BYTE is expected. The result can therefore come neither from the variable's start
              // nor from the value just set.
              EXPECT_EQ(WsSetEditFieldLimitLengthType(r.field, EDITFIELD_LIMITLENGTH_CHAR), TRUE);
              EXPECT_EQ(WsGetEditFieldLimitLengthType(r.field, &lt), TRUE);
              EXPECT_EQ(lt, EDITFIELD_LIMITLENGTH_BYTE);
              // The remaining-length callback and its capacity reach the
              // field (20 bytes, five characters of two bytes) and the editor.
              EXPECT_EQ(
                  WsSetEditFieldRemainCallback(r.field, CWsEdit::GetRemainLengthByUnicode, 20),
                  TRUE);
              EXPECT_EQ(f->GetUserCapacity(), 20u);
              EXPECT_EQ(WsGetEditFieldTextLength(r.field), 5);
              // The text length counts characters while the remaining length is in the
              // calculator's unit. The five characters of "abdef" take 2 bytes each, so 20 - 10
              // leaves 10. The limit of 6 set earlier plays no part in this number.
              EXPECT_EQ(WsGetEditFieldRemainLength(r.field), 20 - 2 * 5);
              // The old symbol flag picks the symbol mode.
              EXPECT_EQ(WsUseEditFieldOldSymbol(r.field, TRUE), TRUE);
              EXPECT_EQ(f->GetSymbolModeType(), EDIT_SYMBOLMODE_WITH_EDITFIELD);
              EXPECT_EQ(WsUseEditFieldOldSymbol(r.field, FALSE), TRUE);
              EXPECT_EQ(f->GetSymbolModeType(), EDIT_SYMBOLMODE_NORMAL);
              // Title, soft key and CR flag round trips.
              std::vector<MCHAR> title = EditFieldCifText("Name");
              EXPECT_EQ(WsSetEditFieldTitle(r.field, title.data()), TRUE);
              // The title getter takes no buffer length, so the caller must provide enough room.
              // "Name" needs 5 elements with its terminator and 16 are given.
              MCHAR got[16] = {};
              EXPECT_EQ(WsGetEditFieldTitle(r.field, got), TRUE);
              EXPECT_EQ(EditFieldCifAscii(got), "Name");
              // Neither TRUE nor FALSE, so the FALSE expected below must have been written by the
              // getter.
              BOOL b = -1;
              EXPECT_EQ(WsEnableEditFieldSoftKey(r.field, FALSE), TRUE);
              EXPECT_EQ(WsIsEditFieldSoftKeyEnabled(r.field, &b), TRUE);
              EXPECT_EQ(b, FALSE);
              EXPECT_EQ(WsSetEditFieldEnableCR(r.field, FALSE), TRUE);
              // FALSE is also what this getter answers for a window that is no edit field, without
              // any report. It is the TRUE from the setter just before that shows the field was
              // really reached.
              EXPECT_EQ(WsGetEditFieldEnableCR(r.field), FALSE);
              EXPECT_EQ(WsGetEditFieldTextObject(r.field), f->GetHText());
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Here the handle is good and another argument or the field's state is wrong. Each call has to
// answer FALSE with a single report, the refused values must leave the field as it was, and the
// highest permitted values must then pass.
TEST(EditFieldCif, RangeAndStateChecksRefuseWithTheirReports) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        // The normal style matters: the echo character entry below expects a refusal because the
        // field does not have the password style.
        EditFieldCifRig r;
        TASK_ASSERT(ASSERT_NE(r.field, -1));
        CWsEditField* f = CWsEditField::FromHandle(r.field);
        struct Check {
          const char* expression;
          std::function<BOOL()> call;
        };
        // Each entry pairs the condition's text with a call that breaks just that condition. Some
        // break more than one thing on purpose: the text getter gets a null buffer with length -1,
        // and the table getter gets two null pointers. The single report expected for them shows
        // that the first failed check ends the call.
        const Check checks[] = {
            {"!( inputType >= EDIT_INPUTTYPE_MAX|| inputType < 0 )",
             [&] { return WsSetEditFieldInputType(r.field, (WsEditInputType)7); }},
            {"!( numericMode >= EDIT_NUMERICMODE_MAX || numericMode < 0 )",
             [&] { return WsSetEditFieldNumericModeType(r.field, (WsEditNumericModeType)5); }},
            {"(displayType>=EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT)&&(displayType<EDIT_"
             "INITGUIDETEXT_DISPLAY_MAX)",
             [&] {
               // The check excludes its upper end, so 2 is refused here, while
               // EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT is accepted further down.
               return WsSetEditFieldInitialTextDisplayType(r.field,
                                                           (WsEditInitGuideTextDisplayType)2);
             }},
            {"(pEditFieldWin->GetWindowStyle() & EDITFIELD_STYLE_PASSWORD)",
             [&] { return WsSetEditFieldEchoChar(r.field, '#'); }},
            {"length>=0", [&] { return WsGetEditFieldText(r.field, nullptr, -1); }},
            {"pEditFieldWin->IsMatchWordEnabled()",
             [&] { return WsCreateEditFieldMatchWord(r.field); }},
            {"pInputMode", [&] { return WsGetEditFieldInputMode(r.field, nullptr); }},
            {"pCharacterMode", [&] { return WsGetEditFieldCharacterMode(r.field, nullptr); }},
            {"pTitleW", [&] { return WsGetEditFieldLeftTitleWidth(r.field, nullptr); }},
            {"pbEnable", [&] { return WsIsEditFieldUdbEnabled(r.field, nullptr); }},
            {"pLockType", [&] { return WsGetEditFieldGSMTableSpec(r.field, nullptr, nullptr); }},
        };
        // Taken before the loop, so that the refused numbers 7 and 5 can be shown to have changed
        // nothing.
        const WsEditInputType typeBefore = f->GetInputTypeByCompute();
        const WsEditNumericModeType numericBefore = f->GetNumericModeType();
        for (const Check& c : checks) {
          capture::Reset();
          capture::ExpectReports(ASSERTION_REQUIRE, c.expression);
          // A wrong argument gives FALSE even where a bad handle gives -1.
          // WsGetEditFieldLeftTitleWidth, for instance, answers -1 for handle 998 but FALSE for a
          // null pointer, so the two failures can be told apart.
          EXPECT_EQ(c.call(), FALSE) << c.expression;
          const std::vector<capture::Report> reports = capture::Reports();
          // Stops the whole body if the count is wrong, since the next line indexes the report.
          // The done flag then stays false and the test fails at its end as well.
          ASSERT_EQ(reports.size(), 1u) << c.expression;
          EXPECT_EQ(reports[0].expression, c.expression);
        }
        EXPECT_EQ(f->GetInputTypeByCompute(), typeBefore);  // 7 changed nothing
        EXPECT_EQ(f->GetNumericModeType(), numericBefore);
        // The limits themselves pass.
        EXPECT_EQ(WsSetEditFieldInputType(r.field, EDIT_INPUTTYPE_HWR_INDEPENDENT), TRUE);
        EXPECT_EQ(f->GetInputType(), EDIT_INPUTTYPE_HWR_INDEPENDENT);
        EXPECT_EQ(WsSetEditFieldNumericModeType(r.field, EDIT_NUMERICMODE_PHONENUM_EX), TRUE);
        EXPECT_EQ(f->GetNumericModeType(), EDIT_NUMERICMODE_PHONENUM_EX);
        EXPECT_EQ(
            WsSetEditFieldInitialTextDisplayType(r.field, EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT),
            TRUE);
        EXPECT_EQ(WsGetEditFieldInitialTextDisplayType(r.field),
                  EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT);
        // The ASSERT kinds for the arguments a caller must not pass.
        capture::Reset();
        // Announces the kind without a condition text, because the three calls below break three
        // different conditions.
        capture::ExpectReports(ASSERTION_ASSERT);
        EXPECT_EQ(WsGetEditFieldInputAlphabetMode(r.field, nullptr), FALSE);
        EXPECT_EQ(WsGetEditFieldCursorPosByTouchEvent(nullptr, nullptr), FALSE);
        // This getter has no BOOL answer to fail with, so it uses the end marker of its
        // enumeration. It also reports the dead handle with the ASSERT kind, where the setter for
        // the same property uses REQUIRE.
        EXPECT_EQ(WsGetEditFieldInitialTextDisplayType(998), EDIT_INITGUIDETEXT_DISPLAY_MAX);
        std::vector<std::string> asserted;
        for (const capture::Report& rep : capture::ReportsOfKind(ASSERTION_ASSERT))
          asserted.push_back(rep.expression);
        // Comparing the whole vector fixes three things at once: each of the three calls asserted
        // once, with the expected condition, and in the order of the calls.
        EXPECT_EQ(asserted, (std::vector<std::string>{"pAlphabetMode !=NULL", "pEvent",
                                                      "WmIsWindowValid(hWin)"}));
        done = true;
      }));
  EXPECT_TRUE(done);
}

// Two subjects share one window set: the echo character, which needs the password style, and the
// functions named after the edit field that also work on an edit area because they look for an
// editor and not for the window type.
TEST(EditFieldCif, EchoCharOfAPasswordFieldAndTheHandleOnlyFunctionsOnAnEditArea) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              EditFieldCifRig r(EDITFIELD_STYLE_PASSWORD);
              TASK_ASSERT(ASSERT_NE(r.field, -1));
              CWsEditField* f = CWsEditField::FromHandle(r.field);
              // The condition is the character itself, so 0 fails it. The refusal leaves the
              // default echo character in place, which the comparison after the call confirms.
              capture::ExpectReports(ASSERTION_REQUIRE, "echoChar");
              EXPECT_EQ(WsSetEditFieldEchoChar(r.field, 0), FALSE);
              EXPECT_EQ(f->GetEchoChar(), EDITFIELD_ECHO_CHAR);
              EXPECT_EQ(WsSetEditFieldEchoChar(r.field, '#'), TRUE);
              EXPECT_EQ(f->GetEchoChar(), (MCHAR)'#');

              // An edit area: the handle-only setters reach its editor, the
              // getter with the full frame refuses it by its kind.
              CWsEditArea* area = CWsEditArea::Create(r.main, 0, 0, 120, 240, 80);
              TASK_ASSERT(ASSERT_NE(area, nullptr));
              const HWIN hArea = area->GetHandle();
              EXPECT_EQ(WsSetEditFieldInputMode(hArea, EDIT_INPUTMODE_NUMERIC), TRUE);
              EXPECT_EQ(area->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              WsEditInputType type = EDIT_INPUTTYPE_MAX;
              EXPECT_EQ(WsGetEditFieldInputType(hArea, &type), TRUE);
              EXPECT_EQ(type, area->GetInputTypeByCompute());
              // Drops the report that the zero echo character left earlier; without this the count
              // of one below would be wrong.
              capture::Reset();
              capture::ExpectReports(ASSERTION_REQUIRE, kEditFieldCifType);
              WsEditInputMode mode = EDIT_INPUTMODE_MAX;
              EXPECT_EQ(WsGetEditFieldInputMode(hArea, &mode), FALSE);
              // The variable still holds its starting value: a refused getter leaves the caller's
              // variable alone.
              EXPECT_EQ(mode, EDIT_INPUTMODE_MAX);
              ASSERT_EQ(capture::Reports().size(), 1u);
              EXPECT_EQ(capture::Reports()[0].message,
                        "handle = " + std::to_string(hArea) +
                            " \t type = " + std::to_string(WINDOW_EDITAREA) + "\n");

              // A bad parent makes no field.
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              WmEventMapEntry map[] = {{EV_KEY_PRESSED, EV_KEY_PRESSED, EditFieldCifOnKey},
                                       {0xFFFF, 0, nullptr}};
              // The parent is checked before anything is created, so the answer is -1 and there is
              // no field to clean up.
              EXPECT_EQ(WsCreateEditField(998, 0, 0, 0, 100, 30, map), -1);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// A letter typed by repeated presses stays open until a time-out closes it. The test plays the
// time-out by hand through two entries: one that looks for the focused editor and one that takes
// the editor's handle.
TEST(EditFieldCif, TheTimeOutReachesTheFocusedFieldAndLettersComposeThroughTheFlatModes) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              EditFieldCifRig r;
              TASK_ASSERT(ASSERT_NE(r.field, -1));
              CWsEditField* f = CWsEditField::FromHandle(r.field);
              EXPECT_EQ(WsSetEditFieldInputType(r.field, EDIT_INPUTTYPE_NORMAL), TRUE);
              EXPECT_EQ(WsSetEditFieldInputMode(r.field, EDIT_INPUTMODE_ALPHA), TRUE);
              // With the alphabet mode and small letters fixed, the first press of a key gives a
              // known letter: "a" for 2 and "d" for 3.
              EXPECT_EQ(WsSetEditFieldDefaultAlphaMode(r.field, EDITFIELD_DEFAULT_ALPHA_MODE_SMALL),
                        TRUE);
              // One press and release leave "a" open, because a further press of the same key
              // could still change it. The composition flag is therefore TRUE until the time-out.
              Key(EV_KEY_PRESSED, '2');
              Key(EV_KEY_RELEASED, '2');
              EXPECT_EQ(WsIsEditFieldOnCompositionInAbcMode(r.field), TRUE);
              EXPECT_EQ(WsIsEditFieldOnCompositionInT9Mode(r.field), FALSE);
              // The time-out goes to the editor that has the focus of
              // screen 0; the open letter is committed.
              EXPECT_EQ(_WsEditFieldABCTimeOut(nullptr, r.field), TRUE);
              EXPECT_EQ(WsIsEditFieldOnCompositionInAbcMode(r.field), FALSE);
              // The letter stays in the text after the composition has ended: the time-out commits
              // it and does not discard it.
              EXPECT_EQ(EditFieldCifAscii(f->GetText()), "a");
              // Through the common entry too, by the field's handle.
              Key(EV_KEY_PRESSED, '3');
              Key(EV_KEY_RELEASED, '3');
              EXPECT_EQ(WsIsEditFieldOnCompositionInAbcMode(r.field), TRUE);
              EXPECT_EQ(_WsEditABCTimeOut(r.field), TRUE);
              EXPECT_EQ(WsIsEditFieldOnCompositionInAbcMode(r.field), FALSE);
              // The second letter was added behind the first, so the earlier time-out had really
              // closed "a" and the new key opened a letter of its own.
              EXPECT_EQ(EditFieldCifAscii(f->GetText()), "ad");
              // Nothing focused on screen 0 that edits: FALSE.
              Mgr()->_SetFocusWindow(r.main, __FILE__, __LINE__);
              // The handle passed is still that of a living edit field, yet the answer is FALSE.
              // This entry goes by the focus, and the main window that now has it does not edit.
              EXPECT_EQ(_WsEditFieldABCTimeOut(nullptr, r.field), FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Several properties are checked on one field with a title on top. The focus is moved away and
// given back in between, and the text blocks after that need the field focused again for their key
// presses.
TEST(EditFieldCif, LanguageReachesTheEngineLongPressIsSeenAndTheTitleAligns) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              EditFieldCifRig r(EDITFIELD_STYLE_TITLE_TOP);
              TASK_ASSERT(ASSERT_NE(r.field, -1));
              CWsEditField* f = CWsEditField::FromHandle(r.field);
              // The language checks read the input engine's state, so the body stops here if the
              // first drawing did not start the editor.
              TASK_ASSERT(ASSERT_TRUE(f->IsInitiaized()));
              // The language of a drawn field is the engine's.
              const int before = WsGetEditFieldLanguage(r.field);
              EXPECT_EQ(WsSetEditFieldLanguage(r.field, LOC_LANG_MALAY), TRUE);
              EXPECT_EQ(WsGetEditFieldLanguage(r.field), LOC_LANG_MALAY);
              // The engine names languages by short codes; "ms" is the one for Malay, so the flat
              // function's number was translated and reached the engine.
              EXPECT_STREQ(WmImeGetLanguage(f->GetImeState()), "ms");
              // The previous language is read through the class and not through this field. After
              // the first change it holds what the field had before.
              EXPECT_EQ(CWsEdit::GetPreviousLanguage(), before);
              EXPECT_EQ(WsSetEditFieldLanguage(r.field, LOC_LANG_CHINESE_T), TRUE);
              WsEditInputMode mode = EDIT_INPUTMODE_NUMERIC;
              EXPECT_EQ(WsGetEditFieldInputMode(r.field, &mode), TRUE);
              // Nobody set a mode here: changing the language to traditional Chinese brought its
              // stroke mode along, and English below brings the alphabet mode back. Code that
              // wants another mode has to set it after the language.
              EXPECT_EQ(mode, EDIT_INPUTMODE_CHINESE_T_Stroke);
              EXPECT_EQ(WsSetEditFieldLanguage(r.field, LOC_LANG_ENGLISH), TRUE);
              EXPECT_EQ(WsGetEditFieldInputMode(r.field, &mode), TRUE);
              EXPECT_EQ(mode, EDIT_INPUTMODE_ALPHA);
              // Not focused: the language changes, the answer is FALSE.
              Mgr()->_SetFocusWindow(r.main, __FILE__, __LINE__);
              // FALSE does not mean that nothing happened. The next line finds the new language in
              // place, so a caller must not take this answer as a sign that the old language is
              // still active.
              EXPECT_EQ(WsSetEditFieldLanguage(r.field, LOC_LANG_VIETNAMESE), FALSE);
              EXPECT_EQ(WsGetEditFieldLanguage(r.field), LOC_LANG_VIETNAMESE);
              // The keys pressed further down go to the focused window, so the field has to get
              // the focus back first.
              Mgr()->_SetFocusWindow(r.field, __FILE__, __LINE__);
              // A two-byte calculator over its capacity cuts the text down
              // to what fits (16 bytes into 10: five characters stay).
              std::vector<MCHAR> eight = EditFieldCifText("abcdefgh");
              EXPECT_EQ(WsSetEditFieldText(r.field, eight.data()), TRUE);
              EXPECT_EQ(
                  WsSetEditFieldRemainCallback(r.field, CWsEdit::GetRemainLengthByUnicode, 10),
                  TRUE);
              // Installing the calculator already shortens the text; no further typing is needed.
              // Eight characters need 16 bytes, 10 are allowed, and 10 / 2 keeps the first five.
              // The capacity is then used up, so the remaining length is 0.
              EXPECT_EQ(EditFieldCifAscii(f->GetText()), "abcde");
              EXPECT_EQ(WsGetEditFieldRemainLength(r.field), 0);
              // A long press is the editor's flag, read by the flat function.
              EXPECT_EQ(WsIsEditFieldLongPressed(r.field), FALSE);
              // The events come in the order a held key sends them: press, long press, release.
              // The flag is looked at between the last two because the release clears it again.
              Key(EV_KEY_PRESSED, '5');
              Key(EV_KEY_LONGPRESSED, '5');
              EXPECT_EQ(WsIsEditFieldLongPressed(r.field), TRUE);
              EXPECT_EQ(f->IsLongPressed(), TRUE);
              Key(EV_KEY_RELEASED, '5');
              EXPECT_EQ(WsIsEditFieldLongPressed(r.field), FALSE);
              // The title alignment needs a title text.
              const WmAlign centre = WM_ALIGN_CENTER | WM_ALIGN_MIDDLE;
              // The answer is FALSE and not -1: the handle is good, but there is no title text to
              // align yet. The same call succeeds once the title is set, so the title has to come
              // first.
              EXPECT_EQ(WsSetEditFieldTitleTextAlign(r.field, centre), FALSE);
              std::vector<MCHAR> title = EditFieldCifText("Name");
              EXPECT_EQ(WsSetEditFieldTitle(r.field, title.data()), TRUE);
              EXPECT_EQ(WsSetEditFieldTitleTextAlign(r.field, centre), TRUE);
              EXPECT_EQ(f->GetTitleTextAlign(), centre);
              // The name with the leading underscore does the same job on the same property, as
              // the field's own getter shows.
              EXPECT_EQ(_WsSetEditFieldTitleTextAlign(r.field, WM_ALIGN_RIGHT), TRUE);
              EXPECT_EQ(f->GetTitleTextAlign(), WM_ALIGN_RIGHT);
              done = true;
            }));
  EXPECT_TRUE(done);
}

}  // namespace
