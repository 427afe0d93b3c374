// Tests of the on-screen keypad window: creation in its system form (the
// item chosen by style, the keypad below the control strip), the link to an
// editor and its hand-over to another, the first draw taking the editor's
// input state, the central mode / letter-mode switch and the Greek letter
// lock, the parse of the editor's state bits, touches on the keypad's edges
// and the first-touch copy of the text, keys sent to the editor as keypad
// keys, the pad's focus handed on, the input-mode and layout menus, and a
// golden of a keypad under an edit field (golden/vepad_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditExitMessageBox.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsMenuBox.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using namespace vetest;

// The same window goes in as source and destination, so a test can hand the event straight to one
// of the pad's Notify handlers without posting it. The event starts zeroed, so fields not set here
// stay 0.
WmEvent VePadNotify(HWIN hWin, UINT16 code, ULONG param1) {
  WmEvent e = {};
  e.notify.type = EV_NOTIFY;
  e.notify.hDestWindow = hWin;
  e.notify.hSrcWindow = hWin;
  e.notify.nType = code;
  e.notify.param1 = param1;
  return e;
}

// A main window with an edit field at the top and a keypad of the given
// style in the keypad form below it, linked to the field.
struct VePadRig {
  // -1 stands for no window. The constructor leaves the three members at these defaults when the
  // main window cannot be made, and the destructor tests for -1 before it touches the manager.
  HWIN main = -1;
  // Both pointers name windows that the window manager destroys; the rig deletes neither. A test
  // that destroys one of them early must not use the pointer afterwards. The destructor needs main
  // alone, so such a test still ends cleanly.
  CWsEditField* field = nullptr;
  CWsVirtualEditPad* pad = nullptr;

  // A constructor cannot report failure, so it returns early and leaves pad null when there is no
  // main window. That is why the tests check pad before anything else. Pass link as false when the
  // field must be set up before the pad is tied to it, or when the unlinked state is itself under
  // test.
  explicit VePadRig(int padStyle = 0, bool link = true) {
    main = wswidgettest::WidgetNewMain();
    if (main == -1) return;
    field = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 30, 240, 44);
    pad = CWsVirtualEditPad::CreateInForm(main, padStyle, 0, WS_FORM_VIRTUALEDITPAD, 0);
    if (field == nullptr || pad == nullptr) return;
    // The field has the focus before the link is made, so focus checks later in a test start from
    // the editor and not from the pad.
    Mgr()->_SetFocusWindow(field->GetHandle(), __FILE__, __LINE__);
    if (link) pad->SetEditWindow(field->GetHandle());
  }
  // This also runs when a fatal check returns from the test body early. Destroying main takes the
  // remaining child windows with it, and the validity test covers a main window that has already
  // gone.
  ~VePadRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  // The first draw of the keypad initialises it from the field.
  void Draw() { Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__); }
  HWIN Focus() { return Mgr()->GetFocusWindow(SCREEN_0); }
  // The pointer leads into the layout manager's own table, not to a copy. Tests write button
  // states through it and then watch the pad act on them.
  WsVEKeypadInfo* Keys() { return pad->GetLayoutManager()->GetKeypadInfo(); }
};

TEST(VePad, CreateInTheFormPlacesThePadByItsStyle) {
  // The body runs inside VeRunRig and the outer check wants KN_STOP_IDLE back, so a run that stops
  // for another reason fails the test even if no check inside it did. The other tests here are
  // built the same way.
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              struct Case {
                int style;
                // The two numbers depend on each other: the keypad is 160 high in all three cases,
                // so the pad's height is keypadY plus 160. Styles 0 and 4 give 30 + 160 = 190,
                // style 1 gives 0 + 160 = 160.
                int height, keypadY;
              } cases[] = {{0, 190, 30}, {1, 160, 0}, {4, 190, 30}};
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                VePadRig rig(c.style, false);
                TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
                EXPECT_EQ(rig.pad->GetWindowType(), WINDOW_VIRTUALEDITPAD);
                EXPECT_STREQ(rig.pad->GetClassName(), "CWsVirtualEditPad");
                EXPECT_EQ(rig.pad->GetWindowRect().w, 240);
                EXPECT_EQ(rig.pad->GetWindowRect().h, c.height);
                // The keypad lies below the control strip except in style 1.
                const WmRect& k = rig.pad->GetKeypadRect();
                EXPECT_EQ(k.y, c.keypadY);
                EXPECT_EQ(k.h, 160);
                // The keypad's simple window covers the pad.
                VEZU::CWmWindow* simple = Mgr()->GetWindow(rig.pad->GetMainSimpleWindow());
                TASK_ASSERT(ASSERT_NE(simple, nullptr));
                EXPECT_EQ(simple->GetParentWindow(), rig.pad);
                EXPECT_EQ(simple->GetWindowRect().h, c.height);
                EXPECT_EQ(rig.pad->GetVEState(), VE_STATE_EDIT);
                // A pad made without a link is already in the editing state; only its editor
                // handle, -1, shows that it has no editor yet.
                EXPECT_EQ(rig.pad->GetEditWindow(), -1);
              }
              // A parent that is no window makes no pad.
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              // Expected reports are announced before the calls that raise them. The handle 12345
              // names no window, and both creation paths must answer with a null pointer instead
              // of a half-made pad.
              capture::ExpectReports(ASSERTION_REQUIRE, "pVirtualEditPad != NULL");
              EXPECT_EQ(CWsVirtualEditPad::Create(12345, 0, 0, 0, 240, 160), nullptr);
              EXPECT_EQ(CWsVirtualEditPad::CreateInForm(12345, 0, 0, WS_FORM_VIRTUALEDITPAD, 1),
                        nullptr);
            }));
}

TEST(VePad, LinkingMovesThePadFromOneEditorToTheNext) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(0, false);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              EXPECT_TRUE(rig.pad->SetEditWindow(rig.field->GetHandle()));
              EXPECT_EQ(rig.field->GetVirtualKeypadWindow(), rig.pad->GetHandle());
              // Linking stores the connection and nothing more. The editor's state is taken over
              // at the first draw, so the pad still counts as not initialised here.
              EXPECT_FALSE(rig.pad->IsInitialized());

              CWsEditArea* area = CWsEditArea::Create(rig.main, 0, 0, 80, 240, 60);
              TASK_ASSERT(ASSERT_NE(area, nullptr));
              EXPECT_TRUE(rig.pad->SetEditWindow(area->GetHandle()));
              // Nobody told the field that it lost the pad. SetEditWindow on the pad has to clear
              // the old editor's back link itself, otherwise two editors would name the same pad.
              EXPECT_EQ(rig.field->GetVirtualKeypadWindow(), -1);
              EXPECT_EQ(area->GetVirtualKeypadWindow(), rig.pad->GetHandle());
              EXPECT_EQ(rig.pad->GetLinkedEditWindow(), area->GetHandle());

              // A destroyed pad lets go of its editor; an object focused in
              // the area stays focused.
              rig.Draw();
              TASK_ASSERT(ASSERT_TRUE(area->InsertObjectAndChangeIndicator(
                  EDITAREA_NO_PAGE, CObjectInfo::CreateObject(WM_OBJECT_IMAGE))));
              area->SetCurTextObject();
              TASK_ASSERT(ASSERT_NE(area->GetCurObject(), nullptr));
              // The object must be current and focused before the pad goes, or the last check of
              // this test would say nothing about the pad's destruction leaving the focus alone.
              TASK_ASSERT(ASSERT_TRUE(area->GetCurObject()->SetFocus(TRUE)));
              // The pad alone is destroyed, so the area lives on and can be asked about its link.
              // From here rig.pad points to a window that is gone and must not be used.
              Mgr()->_DestroyWindow(rig.pad->GetHandle(), 1, 0, __FILE__, __LINE__);
              EXPECT_EQ(area->GetVirtualKeypadWindow(), -1);
              EXPECT_FALSE(area->IsLinkedToVirtualKeyPad());
              EXPECT_TRUE(area->GetCurObject() != nullptr && area->GetCurObject()->IsFocused());
            }));
}

TEST(VePad, FirstDrawTakesTheEditorsInputState) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              // The link is held back so that category, mode and input types are in the field
              // before the pad first looks at them. The pad's own defaults would otherwise be hard
              // to tell from values it took over.
              VePadRig rig(1, false);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.field->SetCategory(0x63);
              rig.field->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              rig.field->SetInputTypeCategory(0x09);
              rig.pad->SetEditWindow(rig.field->GetHandle());
              rig.Draw();
              EXPECT_TRUE(rig.pad->IsInitialized());
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(rig.pad->GetCategory(), 0x63u);
              EXPECT_EQ(rig.pad->GetInputTypeCategory(), 0x09u);
              // The counts agree with the number of bits set in the two masks. 0x09 is 1001 in
              // binary, two bits, and 0x63 is 0110 0011, four bits.
              EXPECT_EQ(rig.pad->GetInputTypeCount(), 2);
              EXPECT_EQ(rig.pad->GetCategoryCount(), 4);
              EXPECT_EQ(rig.pad->GetInputType(), EDIT_INPUTTYPE_NORMAL);
              // The pad's own engine state follows the editor's input code.
              EXPECT_EQ(WmImeGetInputCode(rig.pad->GetImeState()),
                        WmImeGetInputCode(rig.field->GetImeState()));
            }));
}

TEST(VePad, GoldenKeypadUnderALinkedField) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              std::vector<MCHAR> t = VeText("Hello");
              rig.field->SetTextByComputeEx(t.data());
              // The text goes in before this draw, and the draw initialises the pad and paints its
              // keys. The panel is shown and captured only after that, so the picture holds the
              // finished keypad and the text together.
              rig.Draw();
              Mgr()->ShowWindow(rig.main);
              // The input module drew every key and took the request back.
              EXPECT_FALSE(rig.pad->IsFirstDrawingBackground());
              SnapPanel("vepad_linked_field");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/vepad_linked_field.png"));
            }));
}

TEST(VePad, ModeSwitchKeepsPadAndEditorInStep) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.Draw();
              CWsVirtualEditPad* pad = rig.pad;
              // The switch to T9 below proves something only if the pad starts in another mode, so
              // the starting point is checked first.
              ASSERT_EQ(pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              // 0xFFFF changes the mode alone.
              const WsEditLetterMode letter = pad->GetLetterMode();
              EXPECT_TRUE(pad->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_NORMAL, EDIT_INPUTMODE_T9,
                                                           0xFFFF));
              EXPECT_EQ(pad->GetInputMode(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(rig.field->GetInputMode(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(pad->GetLetterMode(), letter);
              // The editor keeps a second record of the mode for handwriting, and an ordinary mode
              // switch has to update that one too.
              EXPECT_EQ(rig.field->GetHwrBackupMode(), EDIT_INPUTMODE_T9);
              // A letter mode goes to both.
              EXPECT_TRUE(pad->SetInputAlphabetMode(EDIT_LETTERMODE_CAPITAL));
              EXPECT_EQ(pad->GetLetterMode(), EDIT_LETTERMODE_CAPITAL);
              EXPECT_EQ(rig.field->GetLetterMode(), EDIT_LETTERMODE_CAPITAL);
              // The hard-QWERTY layout has no keypad: nothing changes.
              EXPECT_FALSE(pad->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_HARD_QWERTY,
                                                            EDIT_INPUTMODE_NUMERIC, 0xFFFF));
              // The refused call asked for numeric mode. Both sides must still be in T9, since a
              // switch that stopped halfway would leave the pad showing one mode while the editor
              // typed in another.
              EXPECT_EQ(pad->GetInputMode(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(rig.field->GetInputMode(), EDIT_INPUTMODE_T9);
              // The Greek letter lock of GSM character mode.
              EXPECT_TRUE(pad->SetCharacterModeByCompute(EDIT_CHARACTER_GSM));
              // The character mode is set to GSM first, because the lock depends on the two
              // together. Capital was chosen above, so the letter mode check after this shows the
              // lock keeping it.
              EXPECT_TRUE(pad->SetLanguage(LOC_LANG_GREEK));
              EXPECT_TRUE(pad->IsLetterModeLocked());
              EXPECT_EQ(pad->GetLanguageID(), LOC_LANG_GREEK);
              EXPECT_EQ(pad->GetLetterMode(), EDIT_LETTERMODE_CAPITAL);
              // Leaving Greek releases the lock although the character mode is still GSM, so the
              // lock follows the language and is not a lasting property of the pad.
              EXPECT_TRUE(pad->SetLanguage(LOC_LANG_ENGLISH));
              EXPECT_FALSE(pad->IsLetterModeLocked());
              EXPECT_EQ(pad->GetLanguageID(), LOC_LANG_ENGLISH);
            }));
}

TEST(VePad, SwitchesWithoutALinkedEditorAreRefused) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1, false);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              // No editor was linked, so the handle the pad checks is -1. The expectation is set
              // once, ahead of the whole group of refused calls.
              capture::ExpectReports(ASSERTION_REQUIRE, "pWinManager->IsWindowValid(hWinEdit)");
              EXPECT_FALSE(rig.pad->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_NORMAL,
                                                                EDIT_INPUTMODE_T9, 0xFFFF));
              EXPECT_FALSE(rig.pad->SetInputTypeByCompute(EDIT_INPUTTYPE_HWR));
              EXPECT_FALSE(rig.pad->SetLanguage(LOC_LANG_FRENCH));
              EXPECT_FALSE(rig.pad->SetInputModeByCompute(EDIT_INPUTMODE_T9));
              // Four switches were tried, yet this line appears in the log once: it belongs to
              // SetInputModeByCompute, and the other three calls do not write it.
              EXPECT_EQ(WsLines("setInputModeByCompute : Edit widget is not valid!").size(), 1u);
              // A refusal must leave the pad as it was made, in alpha mode with the normal layout,
              // even though T9 and handwriting were asked for.
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(rig.pad->GetInputType(), EDIT_INPUTTYPE_NORMAL);
            }));
}

TEST(VePad, StateBitsBringThePadInStepWithTheEditor) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.Draw();
              CWsVirtualEditPad* pad = rig.pad;
              // No bit: nothing to do.
              *pad->GetEditStateBits() = 0;
              // The return value tells whether there was something to act on. An empty word gives
              // false, and that is not an error.
              EXPECT_FALSE(pad->EditFieldParseStateBits());
              // A mode change made on the editor reaches the pad.
              rig.field->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
              *pad->GetEditStateBits() = 1u << VE_STATEBIT_MODE_CHANGED;
              // The VE_STATEBIT constants are bit positions, not masks, so they are shifted before
              // being stored. The test writes the word through the pointer the pad hands out and
              // then calls the parser itself, which stands in for the editor's notification.
              EXPECT_TRUE(pad->EditFieldParseStateBits());
              EXPECT_EQ(pad->GetInputMode(), EDIT_INPUTMODE_T9);
              // A committed multi-tap character with no word pending clears
              // the selected key's pending mark.
              rig.field->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              *pad->GetEditStateBits() = 1u << VE_STATEBIT_MODE_CHANGED;
              // The mode is brought back to alpha because the next step works on the multi-tap key
              // state, which is kept in iSelectButtonInAlpha.
              EXPECT_TRUE(pad->EditFieldParseStateBits());
              WsVEKeypadInfo* k = rig.Keys();
              // Two keys are set up as pending: key 2 is both selected and current, key 5 is the
              // previous one. Key 5 holds character 0, which still counts as pending because the
              // cleared value is -1. One parse has to clear both.
              k->iSelectButtonInAlpha = 2;
              k->iCurrentButton = 2;
              k->iPreviousButton = 5;
              k->buttonInfo[2].iCurChar = 1;
              k->buttonInfo[2].bSelected = TRUE;
              k->buttonInfo[5].iCurChar = 0;
              k->buttonInfo[5].bSelected = TRUE;
              *pad->GetEditStateBits() = 1u << VE_STATEBIT_COMPOSITION_END;
              EXPECT_TRUE(pad->EditFieldParseStateBits());
              EXPECT_EQ(k->buttonInfo[2].iCurChar, -1);
              EXPECT_FALSE(k->buttonInfo[2].bSelected);
              EXPECT_EQ(k->buttonInfo[5].iCurChar, -1);
              EXPECT_FALSE(k->buttonInfo[5].bSelected);
              // A selected-key index outside the table ends the parse.
              k->iSelectButtonInAlpha = -1;
              capture::ExpectReports(ASSERTION_REQUIRE, "(0)");
              // The area variant of the parser is called here although the linked editor is a
              // field. Index -1 cannot address buttonInfo, so it reports and returns false before
              // using it.
              EXPECT_FALSE(pad->EditAreaParseStateBits());
              // The cursor bit asks for a full keypad redraw.
              pad->SetFirstDrawingBackground(FALSE);
              *pad->GetEditStateBits() = 1u << VE_STATEBIT_CURSOR_MOVED;
              // The selected-key index is still -1 from the step above, and the field parser
              // succeeds all the same when the cursor bit is the one set. The redraw flag was
              // cleared first, so finding it set again must come from this call.
              EXPECT_TRUE(pad->EditFieldParseStateBits());
              EXPECT_TRUE(pad->IsFirstDrawingBackground());
            }));
}

TEST(VePad, TouchesCountOnlyStrictlyInsideTheKeypad) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(0);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              // Drawn: the input module has its keys, each inside point is on one.
              rig.Draw();
              CWsVirtualEditPad* pad = rig.pad;
              const HWIN simple = pad->GetMainSimpleWindow();
              ASSERT_EQ(pad->GetKeypadRect().y, 30);  // 240 x 160 below the strip
              // Each edge gets a pair of points, one on the edge and one a pixel further in. The
              // keypad runs from x 0 to 240 and y 30 to 190, so x 0 and 240 are refused while 1
              // and 239 count, and y 30 and 190 are refused while 31 and 189 count.
              struct Case {
                int x, y;
                bool inside;
              } cases[] = {{0, 100, false},  {1, 100, true},  {239, 100, true}, {240, 100, false},
                           {100, 30, false}, {100, 31, true}, {100, 189, true}, {100, 190, false}};
              for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
                WmEvent press = VeTouch(simple, EV_TOUCH_PRESSED, c.x, c.y);
                // The handler is called directly with an event addressed to the simple window. Its
                // result and the pad's pressed flag must agree, so a refused press leaves nothing
                // pending.
                EXPECT_EQ(pad->TouchPressedForMainSimple(WindowSetState(), press),
                          c.inside ? TRUE : FALSE);
                EXPECT_EQ(pad->IsTouchPressed(), c.inside ? TRUE : FALSE);
                // Each case ends with a release at the same point, so that no press is carried
                // over into the next one. The handler's result is not checked here, as it differs
                // between points inside and outside.
                WmEvent release = VeTouch(simple, EV_TOUCH_RELEASED, c.x, c.y);
                pad->TouchReleasedForMainSimple(WindowSetState(), release);
                EXPECT_FALSE(pad->IsTouchPressed());
                EXPECT_FALSE(pad->IsExceptionalReleaseRegion());
              }
              // A release outside with no press pending is not the pad's.
              WmEvent away = VeTouch(simple, EV_TOUCH_RELEASED, 100, 10);
              // The point 100,10 lies in the control strip, above the keypad's top at y 30.
              EXPECT_FALSE(pad->TouchReleasedForMainSimple(WindowSetState(), away));
              // One that ends a press on the keypad still is.
              WmEvent press = VeTouch(simple, EV_TOUCH_PRESSED, 100, 100);
              EXPECT_TRUE(pad->TouchPressedForMainSimple(WindowSetState(), press));
              // This is the very event that was refused a moment ago. It is accepted now because a
              // press is pending: that decides who owns a release, not where the finger leaves.
              // Without this rule a key would stay pressed when the finger slides off the keypad.
              EXPECT_TRUE(pad->TouchReleasedForMainSimple(WindowSetState(), away));
              EXPECT_FALSE(pad->IsTouchPressed());
            }));
}

TEST(VePad, TheFirstTouchKeepsTheTextAsItWas) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              std::vector<MCHAR> t = VeText("before");
              rig.field->SetTextByComputeEx(t.data());
              // No copy exists until the keypad is touched; setting the text in the editor does
              // not make one.
              EXPECT_EQ(rig.pad->GetCompareText(), nullptr);
              rig.Draw();
              const HWIN simple = rig.pad->GetMainSimpleWindow();
              WmEvent press = VeTouch(simple, EV_TOUCH_PRESSED, 50, 50);
              EXPECT_TRUE(rig.pad->TouchPressedForMainSimple(WindowSetState(), press));
              EXPECT_EQ(VeAscii(rig.pad->GetCompareText()), "before");
              std::vector<MCHAR> t2 = VeText("after");
              rig.field->SetTextByComputeEx(t2.data());
              // The second press comes after the text has changed to "after". The copy must still
              // read "before", because it serves as the state to compare with and a fresh copy on
              // every touch would lose it.
              EXPECT_TRUE(rig.pad->TouchPressedForMainSimple(WindowSetState(), press));
              EXPECT_EQ(VeAscii(rig.pad->GetCompareText()), "before");
            }));
}

TEST(VePad, KeysReachTheEditorAsKeypadKeys) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.Draw();
              // In numeric mode the key gives its digit at once. In a letter mode the same key
              // would start a multi-tap or predictive entry, and the expected text would depend on
              // timing.
              rig.field->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              const HWIN h = rig.field->GetHandle();
              // Press and release are both sent, as in a real keystroke. The casts give the list a
              // single element type, which the range loop needs in order to deduce it.
              for (UINT16 type : {(UINT16)EV_KEY_PRESSED, (UINT16)EV_KEY_RELEASED}) {
                WmEvent e = {};
                e.key.type = type;
                e.key.hDestEventHandler = WindowSetHandler();
                e.key.hDestWindow = h;
                e.key.keyCode = '5';
                // False does not mean the key was lost here: the text check after the loop finds
                // the digit in the editor.
                EXPECT_FALSE(rig.pad->SendEventToEditWindow(h, WindowSetState(), e));
                // The mark that a key came from the keypad must not outlast the call. If it stayed
                // set, a later key from elsewhere would be taken for a keypad key.
                EXPECT_FALSE(rig.field->IsVirtualKeypadKeyEvent());
              }
              // One character for the pair of events shows that the release did not enter the
              // digit a second time.
              EXPECT_EQ(VeAscii(rig.field->GetText()), "5");
              // A key for no editor is dropped.
              capture::ExpectReports(ASSERTION_REQUIRE, "pWinManager->IsWindowValid(hWinDestEdit)");
              WmEvent e = {};
              e.key.type = EV_KEY_PRESSED;
              e.key.keyCode = '6';
              // The destination is passed as an argument of -1, and the linked field must not
              // receive the key in its place.
              EXPECT_FALSE(rig.pad->SendEventToEditWindow(-1, WindowSetState(), e));
              EXPECT_EQ(VeAscii(rig.field->GetText()), "5");
            }));
}

TEST(VePad, ThePadHandsItsFocusOn) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.Draw();
              // The focus is given to the pad through the manager, and the pad must pass it on
              // during that call. The user types in the editor, so the pad itself is not a place
              // for the focus to rest.
              Mgr()->_SetFocusWindow(rig.pad->GetHandle(), __FILE__, __LINE__);
              EXPECT_EQ(rig.Focus(), rig.field->GetHandle());
              // With the mode menu open the menu keeps it.
              rig.field->SetCategory(0x23);
              EXPECT_TRUE(rig.pad->CreateModeMenuBox());
              const HWIN menu = rig.pad->GetModeMenuBoxWindow();
              ASSERT_NE(menu, -1);
              WmEvent focus = {};
              focus.focus.type = EV_FOCUS;
              // FocusIn is called directly this time, with the menu already open. The open menu
              // takes precedence over the linked editor as the receiver of the focus.
              rig.pad->FocusIn(WindowSetState(), focus);
              EXPECT_EQ(rig.Focus(), menu);
            }));
}

TEST(VePad, ModeMenuOffersWhatTheEditorAllows) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              struct Case {
                UINT32 category;
                WsEditInputMode mode;
                // The list names the entries expected for the case, and its length is compared
                // with the menu's item count. The same category 0x63 yields different lists in
                // alpha and in T9, so the menu depends on the current mode as well as on the
                // category.
                std::vector<int> items;
              } cases[] = {
                  // A numeric-only editor: the one item is still shown.
                  {0x20, EDIT_INPUTMODE_NUMERIC, {8}},
                  // Alpha: no predictive group.
                  {0x63, EDIT_INPUTMODE_ALPHA, {5, 6, 7, 8, 9}},
                  // Predictive: no alpha group.
                  {0x63, EDIT_INPUTMODE_T9, {2, 3, 4, 8, 9}},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.category);
                VePadRig rig(1);
                TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
                // The category has to be in the field before the draw below, because that is when
                // the pad takes it over.
                rig.field->SetCategory(c.category);
                rig.Draw();
                // The mode is switched through the pad, which moves the editor along with it, so
                // the menu is built from a state in which both agree.
                rig.pad->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_NORMAL, c.mode, 0xFFFF);
                // No caps state in the engine: every item of the group stays.
                WmImeSetCapsMode(rig.field->GetImeState(), 0);
                EXPECT_TRUE(rig.pad->CreateModeMenuBox());
                CWsMenuBox* box = CWsMenuBox::FromHandle(rig.pad->GetModeMenuBoxWindow());
                TASK_ASSERT(ASSERT_NE(box, nullptr));
                EXPECT_EQ(rig.pad->GetVEState(), VE_STATE_MODECHG);
                ASSERT_EQ(box->GetItemCount(), (int)c.items.size());
                EXPECT_EQ(rig.Focus(), box->GetHandle());
              }
            }));
}

TEST(VePad, ModeMenuSelectionSwitchesAndCloses) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.field->SetCategory(0x63);
              rig.Draw();
              CWsVirtualEditPad* pad = rig.pad;
              EXPECT_TRUE(pad->CreateModeMenuBox());
              const HWIN menu = pad->GetModeMenuBoxWindow();
              // An item the table does not know changes nothing.
              capture::ExpectReports(ASSERTION_REQUIRE, "(0)");
              EXPECT_FALSE(pad->NotifyForModeMenuBox(
                  WindowSetState(), VePadNotify(menu, MENUBOX_NOTIFY_ITEM_SELECTED, 10)));
              // A rejected item must not half close the menu: the window, its handle in the pad
              // and the mode-change state all remain, so another choice can follow.
              EXPECT_EQ(pad->GetModeMenuBoxWindow(), menu);
              EXPECT_EQ(pad->GetVEState(), VE_STATE_MODECHG);
              // Other notifications leave the menu open.
              EXPECT_TRUE(pad->NotifyForModeMenuBox(
                  WindowSetState(), VePadNotify(menu, MENUBOX_NOTIFY_ITEM_CHANGED, 0)));
              EXPECT_EQ(pad->GetModeMenuBoxWindow(), menu);
              // Numbers.
              pad->SetSymbolType(EDIT_SYMBOLMODE_TEXTEMOTICON);
              EXPECT_TRUE(pad->NotifyForModeMenuBox(
                  WindowSetState(), VePadNotify(menu, MENUBOX_NOTIFY_ITEM_SELECTED, 8)));
              // Item 8 stands for numbers, and the choice has to reach both pad and editor.
              EXPECT_EQ(pad->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(rig.field->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              // The symbol type was set to text emoticons just before the choice, so finding it
              // normal shows that choosing a mode resets it.
              EXPECT_EQ(pad->GetSymbolType(), EDIT_SYMBOLMODE_NORMAL);
              EXPECT_EQ(pad->GetVEState(), VE_STATE_EDIT);
              EXPECT_EQ(pad->GetModeMenuBoxWindow(), -1);
              // The menu window is destroyed, not merely hidden, and the pad's handle went back to
              // -1 with it. A handle left behind would name a dead window the next time the pad
              // receives the focus.
              EXPECT_FALSE(Mgr()->IsWindowValid(menu));
              EXPECT_EQ(rig.Focus(), rig.field->GetHandle());
              // A closed menu only returns to typing.
              EXPECT_TRUE(pad->CreateModeMenuBox());
              const HWIN again = pad->GetModeMenuBoxWindow();
              EXPECT_TRUE(pad->NotifyForModeMenuBox(WindowSetState(),
                                                    VePadNotify(again, MENUBOX_NOTIFY_CLOSE, 0)));
              // Numeric mode is left over from the selection above. Closing carries no item, so
              // the 0 in param1 must not be read as a choice.
              EXPECT_EQ(pad->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(pad->GetVEState(), VE_STATE_EDIT);
              EXPECT_EQ(pad->GetModeMenuBoxWindow(), -1);
            }));
}

TEST(VePad, LayoutMenuOffersHandwritingOnlyWhereAllowed) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        struct Case {
          UINT32 category, inputTypeCategory;
          // Handwriting needs consent from both masks. 0x63 with 0x09 gives three items; taking it
          // out of the input types (0x01) or using the digits category (0x20) leaves one.
          int items;
        } cases[] = {{0x63, 0x09, 3}, {0x63, 0x01, 1}, {0x20, 0x09, 1}};
        for (const Case& c : cases) {
          // The two masks are folded into one number to tell the cases apart in a failure message.
          // 0x63 is 99, so the first case shows as 99 * 100 + 9 = 9909 and the second as 9901,
          // while the third shows as 3209.
          SCOPED_TRACE(c.category * 100 + c.inputTypeCategory);
          VePadRig rig(1);
          TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
          rig.field->SetCategory(c.category);
          rig.field->SetInputTypeCategory(c.inputTypeCategory);
          rig.Draw();
          EXPECT_TRUE(rig.pad->CreateLayoutMenuBox());
          CWsMenuBox* box = CWsMenuBox::FromHandle(rig.pad->GetLayoutMenuBoxWindow());
          TASK_ASSERT(ASSERT_NE(box, nullptr));
          EXPECT_EQ(box->GetItemCount(), c.items);
          EXPECT_EQ(rig.pad->GetVEState(), VE_STATE_LAYOUTCHG);
          // Item 0 is the normal layout and can be chosen in all three cases, even where it is the
          // sole entry. Choosing the layout already in use still closes the menu and returns to
          // editing.
          EXPECT_TRUE(rig.pad->NotifyForLayoutMenuBox(
              WindowSetState(), VePadNotify(box->GetHandle(), MENUBOX_NOTIFY_ITEM_SELECTED, 0)));
          EXPECT_EQ(rig.pad->GetVEState(), VE_STATE_EDIT);
          EXPECT_EQ(rig.pad->GetLayoutMenuBoxWindow(), -1);
          EXPECT_EQ(rig.pad->GetInputType(), EDIT_INPUTTYPE_NORMAL);
        }
      }));
}

TEST(VePad, EditorNotificationsReachThePadAndItsApplication) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.Draw();
              NotifySpy spy;
              rig.pad->AddWindowListener(&spy);
              const HWIN field = rig.field->GetHandle();
              // The editor's input-state change: the pad parses the bits.
              rig.field->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              *rig.pad->GetEditStateBits() = 1u << VE_STATEBIT_MODE_CHANGED;
              // The notification says only that something changed; what changed is in the state
              // bits, which the test has set beforehand. Without the bit there would be nothing
              // for the pad to parse.
              EXPECT_TRUE(rig.pad->NotifyForEdit(
                  WindowSetState(), VePadNotify(field, EDITFIELD_NOTIFY_INPUTSTATE_CHANGED, 0)));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              // The editor's mode change goes on to the application's
              // listeners on the pad, the mode as the application knows it.
              struct Case {
                WsEditInputMode mode;
                // The number the application receives is not the editor's own mode constant. The
                // pad translates it: T9 becomes 2, alpha 0, numeric 3 and symbol 4.
                ULONG param1;
              } cases[] = {{EDIT_INPUTMODE_T9, 2},
                           {EDIT_INPUTMODE_ALPHA, 0},
                           {EDIT_INPUTMODE_NUMERIC, 3},
                           {EDIT_INPUTMODE_SYMBOL, 4}};
              for (const Case& c : cases) {
                SCOPED_TRACE(c.mode);
                spy.records.clear();
                ASSERT_TRUE(rig.pad->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_NORMAL, c.mode,
                                                                 EDIT_LETTERMODE_SHIFT));
                // A switch may send other notifications too, so the records are filtered by code.
                // The last one is checked because it carries the state after the switch has
                // finished.
                std::vector<NotifyRecord> modes;
                for (const NotifyRecord& r : spy.records)
                  if (r.code == EDIT_NOTIFY_MODE_CHANGED) modes.push_back(r);
                ASSERT_FALSE(modes.empty());
                // The application listens on the pad, so the pad must name itself as the source
                // and not the field the change came from.
                EXPECT_EQ(modes.back().hSrc, rig.pad->GetHandle());
                EXPECT_EQ(modes.back().param1, c.param1);
                // Asked directly, the pad answers with the editor's mode and case.
                spy.records.clear();
                EXPECT_TRUE(rig.pad->NotifyForEdit(
                    WindowSetState(), VePadNotify(field, EDIT_NOTIFY_MODE_CHANGED, 0)));
                // The records were cleared just before, and one question must give exactly one
                // answer.
                ASSERT_EQ(spy.records.size(), 1u);
                EXPECT_EQ(spy.records[0].param1, c.param1);
                EXPECT_EQ(spy.records[0].param2, (ULONG)rig.field->GetLetterMode());
              }
              // The pad holds a pointer to spy, a local declared after rig and so destroyed before
              // it. Taking it off the list here keeps the pad from reaching a dead listener while
              // rig is torn down.
              rig.pad->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
            }));
}

TEST(VePad, LayoutMenuSwitchesToHandwritingAndBack) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.field->SetInputTypeCategory(0x09);
              rig.Draw();
              // The handwriting layouts have no input module in this library.
              capture::ExpectReports(ASSERTION_REQUIRE, "pCurModule");
              CWsVirtualEditPad* pad = rig.pad;
              // The order matters: both handwriting layouts are visited first and the normal one
              // last, so the final pass tests the way back. Each pass opens a new menu because a
              // selection closes the previous one.
              for (int item : {2, 3, 0}) {
                SCOPED_TRACE(item);
                EXPECT_TRUE(pad->CreateLayoutMenuBox());
                EXPECT_TRUE(pad->NotifyForLayoutMenuBox(
                    WindowSetState(), VePadNotify(pad->GetLayoutMenuBoxWindow(),
                                                  MENUBOX_NOTIFY_ITEM_SELECTED, (ULONG)item)));
                const WsEditInputType want = item == 2   ? EDIT_INPUTTYPE_HWR
                                             : item == 3 ? EDIT_INPUTTYPE_HWR_CONTINUOUS
                                                         : EDIT_INPUTTYPE_NORMAL;
                EXPECT_EQ(pad->GetInputType(), want);
                EXPECT_EQ(rig.field->GetInputType(), want);
                // A layout change puts the current key back to 0, since an index from the old key
                // table need not fit the new one.
                EXPECT_EQ(rig.Keys()->iCurrentButton, 0);
                EXPECT_EQ(rig.Focus(), rig.field->GetHandle());
              }
              // The 12-key layout remembers the last layout that was not QWERTY.
              EXPECT_EQ(pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
            }));
}

TEST(VePad, LanguageKeyAndItsCaption) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.field->SetCategory(0x20);
              rig.Draw();
              EXPECT_FALSE(rig.pad->IsLanguageSoftKeyEnabled());  // digits only
              // A second rig, with the field's default category, stands beside the digits-only
              // one. Both live until the body ends, and each pad answers from its own editor.
              VePadRig letters(1);
              TASK_ASSERT(ASSERT_NE(letters.pad, nullptr));
              letters.Draw();
              EXPECT_TRUE(letters.pad->IsLanguageSoftKeyEnabled());
              // The buffer is zeroed, so whatever the pad writes into it is followed by a
              // terminator as long as it is shorter than eight characters.
              MCHAR caption[8] = {};
              EXPECT_TRUE(letters.pad->GetLocalInputLanguageStringForSEAsia(caption, TRUE));
              EXPECT_EQ(VeAscii(caption), "Eng");
              // The language table offers its rows and nothing else.
              EXPECT_EQ(CWsVirtualEditPad::GetLanguageID(LOC_LANG_THAI), LOC_LANG_THAI);
              // Two kinds of refusal have different results. A valid language that the table does
              // not offer, such as German, gives LOC_LANG_MAX without a report. An index out of
              // range, such as LOC_LANG_MAX itself, is reported and gives 0.
              EXPECT_EQ(CWsVirtualEditPad::GetLanguageID(LOC_LANG_GERMAN), LOC_LANG_MAX);
              capture::ExpectReports(ASSERTION_REQUIRE, "(index>-1 && index<LOC_LANG_MAX)");
              EXPECT_EQ(CWsVirtualEditPad::GetLanguageID(LOC_LANG_MAX), 0);
            }));
}

TEST(VePad, TheExitQuestionAndOverlayGoWithThePad) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.Draw();
              EXPECT_TRUE(rig.pad->CreateExitMsgBox());
              CWsEditExitMessageBox* exitBox = rig.pad->GetExitMessageBox();
              TASK_ASSERT(ASSERT_NE(exitBox, nullptr));
              // The two calls with the same name differ: the pad returns the object that manages
              // the question, and that object returns the handle of its window. The handle is kept
              // to test later whether the window still exists.
              const HWIN box = exitBox->GetExitMessageBox();
              EXPECT_TRUE(Mgr()->IsWindowValid(box));
              WmEvent focus = {};
              focus.focus.type = EV_FOCUS;
              rig.pad->FocusIn(WindowSetState(), focus);
              // An open question takes the focus in the same way as an open mode menu, ahead of
              // the editor.
              EXPECT_EQ(rig.Focus(), box);
              // A newer question replaces the pad's.
              EXPECT_TRUE(rig.pad->CreateExitMsgBox());
              EXPECT_FALSE(Mgr()->IsWindowValid(box));
              // The object is fetched from the pad again, because exitBox belongs to the question
              // that has just been replaced.
              const HWIN second = rig.pad->GetExitMessageBox()->GetExitMessageBox();
              // The pad closes its question when it goes, and the editor's
              // overlay word-completion window with it.
              VEZU::CWmWindow* overlay =
                  new VEZU::CWmWindow(WINDOW_TOOLTIP, SCREEN_0, rig.main, "VePadOverlay");
              TASK_ASSERT(ASSERT_NE(overlay, nullptr));
              // The handle is saved while the window exists. Once the pad is destroyed the overlay
              // pointer can no longer be used, but the manager can still be asked about the
              // handle.
              const HWIN hOverlay = overlay->GetHandle();
              overlay->SetReservedByWindowSet(TRUE);
              rig.field->SetOverlayWordCompletionWindow(hOverlay);
              Mgr()->_DestroyWindow(rig.pad->GetHandle(), 1, 0, __FILE__, __LINE__);
              EXPECT_FALSE(Mgr()->IsWindowValid(second));
              EXPECT_FALSE(Mgr()->IsWindowValid(hOverlay));
              // Besides closing the overlay window, the pad has to clear the field's reference to
              // it, as the field outlives both.
              EXPECT_EQ(rig.field->GetOverlayWordCompletionWindow(), -1);
              EXPECT_EQ(CWsEditExitMessageBox::GetInstance(), nullptr);
              // Without an editor there is nothing to ask about.
              CWsVirtualEditPad* lone =
                  CWsVirtualEditPad::CreateInForm(rig.main, 1, 0, WS_FORM_VIRTUALEDITPAD, 0);
              TASK_ASSERT(ASSERT_NE(lone, nullptr));
              // The new pad has had no SetEditWindow call, so the request is refused and no
              // question appears.
              EXPECT_FALSE(lone->CreateExitMsgBox());
            }));
}

TEST(VePad, LandscapeBringsUpTheQwertyLayout) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              const HWIN main = wswidgettest::WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              // The orientation is set before the children are created, since the pad's placement
              // is worked out as it is made. The common rig builds its children at once, so this
              // test creates its windows by hand.
              Mgr()->GetWindow(main)->SetOrientation(ORIENTATION_LANDSCAPE);
              CWsEditField* field =
                  CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 0, 320, 40);
              CWsVirtualEditPad* pad =
                  CWsVirtualEditPad::CreateInForm(main, 0, 0, WS_FORM_VIRTUALEDITPAD, 0);
              TASK_ASSERT(ASSERT_NE(field, nullptr));
              TASK_ASSERT(ASSERT_NE(pad, nullptr));
              ASSERT_TRUE(CWsLibIsScreenHorizontal(pad->GetHandle()));
              // No control strip in landscape.
              EXPECT_EQ(pad->GetKeypadRect().y, 0);
              pad->SetEditWindow(field->GetHandle());
              // The link by itself changes nothing in the editor. The layout switches in EditInit
              // below, which is called directly instead of through a first draw, and it must
              // change pad and editor together.
              EXPECT_EQ(field->GetInputType(), EDIT_INPUTTYPE_NORMAL);
              EXPECT_TRUE(pad->EditInit());
              EXPECT_EQ(pad->GetInputType(), EDIT_INPUTTYPE_QWERTY);
              EXPECT_EQ(field->GetInputType(), EDIT_INPUTTYPE_QWERTY);
              // The QWERTY letters' module is in force.
              EXPECT_EQ(pad->GetLayoutManager()->GetKeypadInfo()->type, VE_MODULE_QWERTY_MTAP);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(VePad, EditorFocusChangesReachThePad) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VePadRig rig(1, false);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              CWsEditArea* area = CWsEditArea::Create(rig.main, 0, 0, 80, 240, 60);
              TASK_ASSERT(ASSERT_NE(area, nullptr));
              // T9 is set in the area before the link, so the first draw has a mode to take over
              // that differs from the pad's starting mode.
              area->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
              rig.pad->SetEditWindow(area->GetHandle());
              rig.Draw();
              EXPECT_TRUE(rig.pad->IsInitialized());
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_T9);
              WmEvent focus = {};
              focus.focus.type = EV_FOCUS;
              focus.focus.hDestWindow = area->GetHandle();
              // The editor's case changed behind the pad's back.
              area->ChangeLetterModeAndIndicator(EDIT_LETTERMODE_CAPITAL);
              // The pad is set to small letters after the area went to capital, which forces the
              // two apart. The focus handler then has to read the case from the editor again, and
              // the editor's value wins.
              rig.pad->SetLetterMode(EDIT_LETTERMODE_SMALL);
              EXPECT_TRUE(rig.pad->FocusInForEdit(WindowSetState(), focus));
              EXPECT_EQ(rig.pad->GetLetterMode(), EDIT_LETTERMODE_CAPITAL);
              // Losing the focus lets a pending key go.
              WsVEKeypadInfo* k = rig.Keys();
              // The key count is set along with the key state, so that key 4 lies inside the table
              // of 12 whatever module is in force.
              k->nTotalButton = 12;
              k->iCurrentButton = 4;
              k->buttonInfo[4].bSelected = TRUE;
              k->buttonInfo[4].iCurChar = 2;
              // The handler is called by name, so the event built for the focus gain serves here
              // as well.
              EXPECT_TRUE(rig.pad->FocusOutForEdit(WindowSetState(), focus));
              EXPECT_FALSE(k->buttonInfo[4].bSelected);
              EXPECT_EQ(k->buttonInfo[4].iCurChar, -1);
              // The area's mode change reaches the pad through the area variant.
              area->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              *rig.pad->GetEditStateBits() = 1u << VE_STATEBIT_MODE_CHANGED;
              EXPECT_TRUE(rig.pad->EditAreaParseStateBits());
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
            }));
}

TEST(VePad, PadAndEditorMayGoInEitherOrder) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              // 0: the editor first, 1: the pad first, 2: both with the main window.
              for (int order : {0, 1, 2}) {
                // Each order is run with both ways of making a pad, the Create function and the
                // constructor, which makes six runs. Each has its own main window, so nothing
                // carries over.
                for (bool padFromCreate : {true, false}) {
                  // The label joins order and flag: "01" is the editor first with a pad from
                  // Create, "20" is both with the main window and a pad from the constructor.
                  SCOPED_TRACE(std::to_string(order) + std::to_string(padFromCreate));
                  const HWIN main = wswidgettest::WidgetNewMain();
                  TASK_ASSERT(ASSERT_NE(main, -1));
                  // The editor is made first, so it goes first with the main window.
                  CWsEditField* field =
                      CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 30, 240, 44);
                  CWsVirtualEditPad* pad =
                      padFromCreate ? CWsVirtualEditPad::Create(main, 1, 0, 160, 240, 160)
                                    : new CWsVirtualEditPad(WINDOW_VIRTUALEDITPAD, SCREEN_0, main,
                                                            1, WmRect{0, 160, 240, 160});
                  TASK_ASSERT(ASSERT_NE(pad, nullptr));
                  TASK_ASSERT(ASSERT_NE(field, nullptr));
                  pad->SetEditWindow(field->GetHandle());
                  // The draw initialises the pad from the field, so the windows are destroyed with
                  // the link in full use and not merely recorded.
                  Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                  // Both handles are taken while the objects exist, as the pointers are no longer
                  // valid once their window is destroyed.
                  const HWIN hPad = pad->GetHandle();
                  const HWIN hField = field->GetHandle();
                  if (order == 0) {
                    Mgr()->_DestroyWindow(hField, 1, 0, __FILE__, __LINE__);
                    // The editor's departure must clear the pad's handle. The pad goes next, and
                    // it would otherwise try to unlink from a window that no longer exists.
                    EXPECT_EQ(pad->GetEditWindow(), -1);
                    Mgr()->_DestroyWindow(hPad, 1, 0, __FILE__, __LINE__);
                  } else if (order == 1) {
                    Mgr()->_DestroyWindow(hPad, 1, 0, __FILE__, __LINE__);
                    EXPECT_EQ(field->GetVirtualKeypadWindow(), -1);
                    Mgr()->_DestroyWindow(hField, 1, 0, __FILE__, __LINE__);
                  }
                  // In the first two orders only the main window is left by now. In the third it
                  // takes both children along, with their link still in place.
                  WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
                }
              }
            }));
}

}  // namespace

// The keypad's bitmap file setting is read whole, however long (an NV
// string holds up to NV_STR_LEN_MAX characters): a name no file has only
// leaves the keypad without its background.
TEST(VePad, ALongBitmapFileSettingIsReadWhole) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              // The name is one character short of the limit, so a reader with a smaller fixed
              // buffer would cut it or write past the end.
              const std::string name = std::string(NV_STR_LEN_MAX - 1, 'k');
              // The setting is replaced before the rig exists, so the long name is already in
              // place when the pad is made and first drawn.
              _NvTestOverrideString(NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, name.c_str());
              VePadRig rig(1);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.Draw();
              // No such bitmap can be loaded, yet the pad must still finish its first draw and
              // take over the editor's state.
              EXPECT_TRUE(rig.pad->IsInitialized());
            }));
}
