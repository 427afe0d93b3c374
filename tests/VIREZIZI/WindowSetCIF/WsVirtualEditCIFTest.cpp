// Tests of the flat functions of the full-screen virtual edit and of the
// keypad pad: every function with a dead handle and with a window of
// another kind (failure values, the one asserting function's reports, the
// functions that do nothing), creation by handle with an event map, text
// and editor replacement through the virtual edit's functions, and the pad
// driven by handle against an edit field (modes, language, captions of at
// most four bytes).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsVirtualEdit.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"
#include "WsVirtualEditCIF.h"
#include "WsVirtualEditPadCIF.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;

// Runs a test body inside the widget rig with a fresh main window and hands back the rig's stop
// reason, which the tests compare with KN_STOP_IDLE. The body sees only the handle of main, so
// windows have to be reached through that handle or through Mgr(). If main can't be created the
// body is not called, and the caller's done flag shows it.
KnStopReason VeCifRig(std::function<void(HWIN)> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    const HWIN main = wswidgettest::WidgetNewMain();
    TASK_ASSERT(ASSERT_NE(main, -1));
    body(main);
    // The body is free to destroy main itself, so the handle is tested first and a window that is
    // already gone is not destroyed twice.
    if (Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  });
}

// Turns each byte into one MCHAR and appends the closing 0, so "note" gives five elements. This
// suits plain ASCII only. The vector owns the storage, so it has to stay alive for as long as its
// data() pointer is in use.
std::vector<MCHAR> VeCifText(const std::string& s) {
  std::vector<MCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

// Narrows each MCHAR to a char so that results can be compared with ordinary literals. A null
// pointer gives an empty string; any other input must end in 0, because the loop has no other
// limit.
std::string VeCifAscii(const MCHAR* p) {
  std::string s;
  for (int i = 0; p != nullptr && p[i] != 0; i++) s.push_back((char)p[i]);
  return s;
}

// One row of the failure table. The lambda casts its result to long so that handles, flags,
// counts, languages and categories can all be compared by the same loop; failure is the value
// expected for a handle that is no keypad.
struct VeCifCase {
  const char* name;
  std::function<long(HWIN)> call;
  long failure;
};

TEST(VeCif, HandlesOfNoKeypadGiveTheFailureValue) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, VeCifRig([&](HWIN main) {
        // These locals are captured by reference in the table's lambdas, so they must be declared
        // before it and outlive the loop. They give the getters and setters real storage to work
        // with, which leaves the handle as the only bad argument.
        MCHAR buf[8] = {};
        MCHAR syms[] = {'@', 0};
        char code[8] = {};
        WsEditInputMode mode = EDIT_INPUTMODE_MAX;
        WsEditLetterMode letter = EDIT_LETTERMODE_SMALL;
        WsEditInputType type = EDIT_INPUTTYPE_NORMAL;
        // The failure value depends on what the function returns: -1 where it answers with a
        // window handle or a language, 0 for a length or a layout category, FALSE for the rest. A
        // function added to either flat interface needs a row here with its own value.
        const VeCifCase cases[] = {
            {"GetVeEditWindow", [](HWIN h) { return (long)WsGetVeEditWindow(h); }, -1},
            {"SetVeEditWindow",
             [](HWIN h) { return (long)WsSetVeEditWindow(h, WINDOW_EDITFIELD, 0, -1, -1, -1, -1); },
             FALSE},
            {"SetVeEditWindowForm",
             [](HWIN h) { return (long)WsSetVeEditWindowForm(h, WINDOW_EDITAREA, 0, -1, -1, -1); },
             FALSE},
            {"GetVeLayoutCategory", [](HWIN h) { return (long)WsGetVeLayoutCategory(h); }, 0},
            {"GetVeEditText", [&](HWIN h) { return (long)WsGetVeEditText(h, buf, 8); }, FALSE},
            {"SetVeEditText", [&](HWIN h) { return (long)WsSetVeEditText(h, buf); }, FALSE},
            {"GetVeEditTextLength", [](HWIN h) { return (long)WsGetVeEditTextLength(h); }, 0},
            {"GetVeEnableCR", [](HWIN h) { return (long)WsGetVeEnableCR(h); }, FALSE},
            {"SetVeEnableCR", [](HWIN h) { return (long)WsSetVeEnableCR(h, TRUE); }, FALSE},
            {"SetVirtualEditUserButtonChar",
             [](HWIN h) {
               return (long)WsSetVirtualEditUserButtonChar(
                   h, 1, EDIT_INPUTTYPE_NORMAL, EDIT_INPUTMODE_ALPHA, 'x', nullptr, nullptr);
             },
             FALSE},
            {"SetVirtualEditDisabledSymbols",
             [&](HWIN h) { return (long)WsSetVirtualEditDisabledSymbols(h, syms); }, FALSE},
            {"DisableVirtualEditButton",
             [](HWIN h) {
               return (long)WsDisableVirtualEditButton(h, 1, EDIT_INPUTTYPE_NORMAL,
                                                       EDIT_INPUTMODE_ALPHA);
             },
             FALSE},
            {"IsVeEnableExitMessageBox", [](HWIN h) { return (long)WsIsVeEnableExitMessageBox(h); },
             FALSE},
            {"SetVeEnableExitMessageBox",
             [](HWIN h) { return (long)WsSetVeEnableExitMessageBox(h, FALSE); }, FALSE},
            {"GetVePadEditWindow", [](HWIN h) { return (long)WsGetVePadEditWindow(h); }, -1},
            {"SetVePadEditWindow", [](HWIN h) { return (long)WsSetVePadEditWindow(h, -1); }, FALSE},
            {"GetVePadLayoutCategory", [](HWIN h) { return (long)WsGetVePadLayoutCategory(h); }, 0},
            {"GetVePadEnableCR", [](HWIN h) { return (long)WsGetVePadEnableCR(h); }, FALSE},
            {"SetVePadEnableCR", [](HWIN h) { return (long)WsSetVePadEnableCR(h, TRUE); }, FALSE},
            {"SetVirtualEditPadUserButtonChar",
             [](HWIN h) {
               return (long)WsSetVirtualEditPadUserButtonChar(
                   h, 1, EDIT_INPUTTYPE_NORMAL, EDIT_INPUTMODE_ALPHA, 'x', nullptr, nullptr);
             },
             FALSE},
            {"SetVirtualEditPadDisabledSymbols",
             [&](HWIN h) { return (long)WsSetVirtualEditPadDisabledSymbols(h, syms); }, FALSE},
            {"DisableVirtualEditPadButton",
             [](HWIN h) {
               return (long)WsDisableVirtualEditPadButton(h, 1, EDIT_INPUTTYPE_NORMAL,
                                                          EDIT_INPUTMODE_ALPHA);
             },
             FALSE},
            {"SetVePadInputMode",
             [](HWIN h) { return (long)WsSetVePadInputMode(h, EDIT_INPUTMODE_T9); }, FALSE},
            {"GetVePadInputMode", [&](HWIN h) { return (long)WsGetVePadInputMode(h, &mode); },
             FALSE},
            {"SetVePadInputAlphabetMode",
             [](HWIN h) { return (long)WsSetVePadInputAlphabetMode(h, EDIT_LETTERMODE_CAPITAL); },
             FALSE},
            {"GetVePadInputAlphabetMode",
             [&](HWIN h) { return (long)WsGetVePadInputAlphabetMode(h, &letter); }, FALSE},
            {"SetVePadLanguage",
             [](HWIN h) { return (long)WsSetVePadLanguage(h, LOC_LANG_ENGLISH); }, FALSE},
            {"GetVePadLanguage", [](HWIN h) { return (long)WsGetVePadLanguage(h); }, -1},
            {"SetVePadInputType",
             [](HWIN h) { return (long)WsSetVePadInputType(h, EDIT_INPUTTYPE_QWERTY); }, FALSE},
            {"GetVePadInputType", [&](HWIN h) { return (long)WsGetVePadInputType(h, &type); },
             FALSE},
            {"GetVePadInputLanguageString",
             [&](HWIN h) { return (long)WsGetVePadInputLanguageString(h, code, TRUE); }, FALSE},
            {"GetVePadInputModeString",
             [&](HWIN h) { return (long)WsGetVePadInputModeString(h, code); }, FALSE},
            {"IsVePadEnableExitMessageBox",
             [](HWIN h) { return (long)WsIsVePadEnableExitMessageBox(h); }, FALSE},
            {"SetVePadEnableExitMessageBox",
             [](HWIN h) { return (long)WsSetVePadEnableExitMessageBox(h, FALSE); }, FALSE},
        };
        // Two handles cover two ways to fail: 12345 belongs to no window, while main is a live
        // window of the wrong kind. The trace names the function but not the handle, and EXPECT_EQ
        // lets the remaining rows run after a mismatch.
        for (HWIN h : {(HWIN)12345, main}) {
          for (const VeCifCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.call(h), c.failure);
          }
        }
        // The mode getter ran with both bad handles and must have left its output alone.
        // EDIT_INPUTMODE_MAX was chosen as the start value so that a stray write of a real mode
        // would show.
        EXPECT_EQ(mode, EDIT_INPUTMODE_MAX);
        // The functions that do nothing answer TRUE whatever the handle.
        EXPECT_TRUE(WsSetVeEventMap(12345, nullptr));
        EXPECT_TRUE(WsSetVeLayoutCategory(12345, 1, TRUE));
        EXPECT_TRUE(WsSetVePadLayoutCategory(main, 1, FALSE));
        // The one checked function reports both kinds of bad handle.
        capture::ExpectReports(ASSERTION_ASSERT, "WmIsWindowValid(hWin)");
        // The expected report has to be announced before the call that raises it. A dead handle
        // already stops at the window check, so the report carries that check's expression.
        EXPECT_FALSE(WsSetVePadCharacterMode(12345, EDIT_CHARACTER_GSM));
        // Main passes the window check and fails one step later, when it turns out not to be a
        // pad; hence the different expression for the same function.
        capture::ExpectReports(ASSERTION_ASSERT, "pVEPad");
        EXPECT_FALSE(WsSetVePadCharacterMode(main, EDIT_CHARACTER_GSM));
        // The virtual edit's own functions refuse a plain pad.
        const HWIN pad = WsCreateVirtualEditPadForm(main, 1, 0, WS_FORM_VIRTUALEDITPAD, 1, nullptr);
        TASK_ASSERT(ASSERT_NE(pad, -1));
        // A pad is closer to a virtual edit than main is, since it has the keypad but not the
        // editor functions. The failure values are the same as in the table: FALSE for the text, 0
        // for the length.
        EXPECT_FALSE(WsGetVeEditText(pad, buf, 8));
        EXPECT_EQ(WsGetVeEditTextLength(pad), 0);
        EXPECT_FALSE(WsSetVeEditWindow(pad, WINDOW_EDITFIELD, 0, -1, -1, -1, -1));
        // ...but its keypad ones work on it.
        EXPECT_TRUE(WsSetVeEnableCR(pad, FALSE));
        // Written through the virtual edit's setter and read through the pad's getter, so both
        // must reach the same flag. FALSE is also the getter's failure value, which is why the
        // setter's TRUE matters as well.
        EXPECT_FALSE(WsGetVePadEnableCR(pad));
        // Set as the last step, so the check after the rig has stopped proves that the body ran to
        // its end and was not skipped or cut short.
        done = true;
      }));
  EXPECT_TRUE(done);
}

TEST(VeCif, VirtualEditIsCreatedAndDrivenByHandle) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, VeCifRig([&](HWIN main) {
              const WmEventMapEntry map[] = {{EV_NOTIFY, EV_NOTIFY, nullptr}, {0xFFFF, 0, nullptr}};
              // A reference into the main window, not a copy of the rectangle, so it is good only
              // while main exists. Its width and height make the virtual edit fill main's client
              // area.
              const WmRect& c = Mgr()->GetWindow(main)->GetClientRect();
              const HWIN ve =
                  WsCreateVirtualEdit(main, 1, 0, 0, c.w, c.h, const_cast<WmEventMapEntry*>(map));
              TASK_ASSERT(ASSERT_NE(ve, -1));
              EXPECT_EQ(Mgr()->GetWindow(ve)->GetWindowType(), WINDOW_VIRTUALEDIT);
              // The editor and its text.
              const HWIN edit = WsGetVeEditWindow(ve);
              // FromHandle gives null for a window of another kind, so a non-null result shows
              // that a new virtual edit starts with an edit area.
              EXPECT_NE(CWsEditArea::FromHandle(edit), nullptr);
              EXPECT_EQ(WsGetVeEditTextLength(ve), 0);
              std::vector<MCHAR> t = VeCifText("note");
              EXPECT_TRUE(WsSetVeEditText(ve, t.data()));
              // The length leaves out the closing 0: the vector holds five elements, the answer is
              // 4.
              EXPECT_EQ(WsGetVeEditTextLength(ve), 4);
              MCHAR buf[16] = {};
              EXPECT_TRUE(WsGetVeEditText(ve, buf, 16));
              EXPECT_EQ(VeCifAscii(buf), "note");
              // Flags.
              EXPECT_TRUE(WsGetVeEnableCR(ve));
              // The flag starts as TRUE and is switched to FALSE, so a setter that only answered
              // TRUE without storing anything would be caught by the next line.
              EXPECT_TRUE(WsSetVeEnableCR(ve, FALSE));
              EXPECT_FALSE(WsGetVeEnableCR(ve));
              EXPECT_TRUE(WsIsVeEnableExitMessageBox(ve));
              EXPECT_TRUE(WsSetVeEnableExitMessageBox(ve, FALSE));
              EXPECT_FALSE(WsIsVeEnableExitMessageBox(ve));
              // Setting the layout category changes nothing.
              const WsEditInputTypeCategory category = WsGetVeLayoutCategory(ve);
              // The category was read beforehand, because the setter's TRUE says nothing about an
              // effect; only the comparison before and after does.
              EXPECT_TRUE(WsSetVeLayoutCategory(ve, 0x08, TRUE));
              EXPECT_EQ(WsGetVeLayoutCategory(ve), category);
              // A new editor from the form defaults replaces the old one.
              EXPECT_TRUE(WsSetVeEditWindowForm(ve, WINDOW_EDITFIELD, 0, -1, -1, -1));
              // Replacing the editor destroys the old window, so a handle fetched earlier is dead
              // and must be asked for again. The text goes with it: "note" is not carried over,
              // and the new field reports length 0.
              EXPECT_FALSE(Mgr()->IsWindowValid(edit));
              EXPECT_NE(CWsEditField::FromHandle(WsGetVeEditWindow(ve)), nullptr);
              EXPECT_EQ(WsGetVeEditTextLength(ve), 0);
              capture::ExpectReports(ASSERTION_REQUIRE, "( rectH <= m_editWinRect.h)");
              // The height of 1000 is larger than the editor's rectangle allows, so the call
              // reports the failed check and returns FALSE. The next call shows that a refusal
              // does not stop a later replacement from working.
              EXPECT_FALSE(WsSetVeEditWindow(ve, WINDOW_EDITFIELD, 0, 0, 0, 100, 1000));
              EXPECT_TRUE(WsSetVeEditWindow(ve, WINDOW_EDITAREA, 2, -1, -1, -1, -1));
              EXPECT_NE(CWsEditArea::FromHandle(WsGetVeEditWindow(ve)), nullptr);
              // The keypad's layout manager is reached through the handle.
              MCHAR syms[] = {'#', '%', 0};
              EXPECT_TRUE(WsSetVirtualEditDisabledSymbols(ve, syms));
              // The cast succeeds because a virtual edit is itself a CWsVirtualEditPad, which is
              // also how the keypad functions can serve both kinds of window. It is needed here to
              // read the stored symbols, "#%", from the layout manager.
              CWsVirtualEditPad* padObj = dynamic_cast<CWsVirtualEditPad*>(Mgr()->GetWindow(ve));
              TASK_ASSERT(ASSERT_NE(padObj, nullptr));
              const MCHAR* kept = padObj->GetLayoutManager()->GetKeypadInfo()->pmszDisabledSym;
              EXPECT_EQ(VeCifAscii(kept), "#%");
              // The form variant.
              const HWIN ve2 = WsCreateVirtualEditForm(main, 1, 0, WS_FORM_VIRTUALEDIT, 1, nullptr);
              TASK_ASSERT(ASSERT_NE(ve2, -1));
              EXPECT_EQ(Mgr()->GetWindow(ve2)->GetWindowType(), WINDOW_VIRTUALEDIT);
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              // No window has the handle 998, so the parent check reports and creation answers -1
              // instead of a handle.
              EXPECT_EQ(WsCreateVirtualEdit(998, 1, 0, 0, 10, 10, nullptr), -1);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(VeCif, PadIsLinkedAndSwitchedByHandle) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, VeCifRig([&](HWIN main) {
        CWsEditField* field = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 30, 240, 44);
        TASK_ASSERT(ASSERT_NE(field, nullptr));
        const HWIN pad = WsCreateVirtualEditPadForm(main, 1, 0, WS_FORM_VIRTUALEDITPAD, 0, nullptr);
        TASK_ASSERT(ASSERT_NE(pad, -1));
        // Here -1 comes from a live pad that has no editor yet. It is the same value a bad handle
        // gives, so a caller can't tell the two cases apart by the result alone.
        EXPECT_EQ(WsGetVePadEditWindow(pad), -1);
        EXPECT_TRUE(WsSetVePadEditWindow(pad, field->GetHandle()));
        EXPECT_EQ(WsGetVePadEditWindow(pad), field->GetHandle());
        // The linked field gets the focus and main is drawn before any mode is switched; the
        // character set check further down relies on the pad having been drawn.
        Mgr()->_SetFocusWindow(field->GetHandle(), __FILE__, __LINE__);
        Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
        // Modes go to the pad and the field.
        EXPECT_TRUE(WsSetVePadInputMode(pad, EDIT_INPUTMODE_NUMERIC));
        WsEditInputMode mode = EDIT_INPUTMODE_MAX;
        EXPECT_TRUE(WsGetVePadInputMode(pad, &mode));
        EXPECT_EQ(mode, EDIT_INPUTMODE_NUMERIC);
        // The pad's own getter would be satisfied by a value kept in the pad, so the field is
        // asked directly to show that the mode was passed on.
        EXPECT_EQ(field->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
        char caption[8];
        // Filled with a non-zero byte so that the closing 0 must come from the function. "123"
        // with its 0 takes exactly four bytes.
        memset(caption, 0x7F, sizeof(caption));
        EXPECT_TRUE(WsGetVePadInputModeString(pad, caption));
        EXPECT_STREQ(caption, "123");
        EXPECT_TRUE(WsSetVePadInputMode(pad, EDIT_INPUTMODE_ALPHA));
        // The caption depends on mode and letter case together: alphabet mode with capitals reads
        // "ABC".
        EXPECT_TRUE(WsSetVePadInputAlphabetMode(pad, EDIT_LETTERMODE_CAPITAL));
        WsEditLetterMode letter = EDIT_LETTERMODE_SMALL;
        EXPECT_TRUE(WsGetVePadInputAlphabetMode(pad, &letter));
        EXPECT_EQ(letter, EDIT_LETTERMODE_CAPITAL);
        memset(caption, 0x7F, sizeof(caption));
        EXPECT_TRUE(WsGetVePadInputModeString(pad, caption));
        EXPECT_STREQ(caption, "ABC");
        // A caption longer than three characters is cut at four bytes.
        EXPECT_TRUE(WsSetVePadInputMode(pad, EDIT_INPUTMODE_T9));
        memset(caption, 0x7F, sizeof(caption));
        EXPECT_TRUE(WsGetVePadInputModeString(pad, caption));
        EXPECT_EQ(caption[3], 0);
        EXPECT_EQ(std::string(caption), "T9A");
        // Bytes 4 to 7 must still hold the fill value, which proves that no more than four bytes
        // are written. Callers may therefore pass a buffer of four.
        for (int i = 4; i < 8; i++) EXPECT_EQ(caption[i], 0x7F) << i;
        // Language.
        EXPECT_TRUE(WsSetVePadLanguage(pad, LOC_LANG_ENGLISH));
        EXPECT_EQ(WsGetVePadLanguage(pad), LOC_LANG_ENGLISH);
        char lang[8] = {};
        EXPECT_TRUE(WsGetVePadInputLanguageString(pad, lang, TRUE));
        EXPECT_EQ(lang[0], 'E');
        // The character set reaches the field once the pad is drawn.
        EXPECT_TRUE(WsSetVePadCharacterMode(pad, EDIT_CHARACTER_GSM));
        EXPECT_EQ(field->GetCharacterModeByCompute(), EDIT_CHARACTER_GSM);
        // Input type: 1 and the stored type.
        EXPECT_TRUE(WsSetVePadInputType(pad, EDIT_INPUTTYPE_NORMAL));
        EXPECT_EQ(field->GetInputTypeByCompute(), EDIT_INPUTTYPE_NORMAL);
        // The type is stored through the object, not the flat setter, so the getter is tested
        // against a value known to be in the pad. The cast result is used unchecked because the
        // handle was created as a pad above.
        dynamic_cast<CWsVirtualEditPad*>(Mgr()->GetWindow(pad))
            ->SetInputType(EDIT_INPUTTYPE_QWERTY);
        WsEditInputType type = EDIT_INPUTTYPE_NORMAL;
        // The return value and the type travel separately: 1 is the result, the type arrives
        // through the pointer. Starting from EDIT_INPUTTYPE_NORMAL makes the change to
        // EDIT_INPUTTYPE_QWERTY visible.
        EXPECT_EQ(WsGetVePadInputType(pad, &type), 1);
        EXPECT_EQ(type, EDIT_INPUTTYPE_QWERTY);
        // Flags.
        EXPECT_TRUE(WsSetVePadEnableCR(pad, FALSE));
        EXPECT_FALSE(WsGetVePadEnableCR(pad));
        EXPECT_TRUE(WsSetVePadEnableExitMessageBox(pad, FALSE));
        EXPECT_FALSE(WsIsVePadEnableExitMessageBox(pad));
        done = true;
      }));
  EXPECT_TRUE(done);
}

}  // namespace
