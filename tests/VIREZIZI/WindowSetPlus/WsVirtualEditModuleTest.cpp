// Tests of the on-screen keypad's input modules: the module manager's
// layout-to-module tables and their fallbacks, the module objects it
// shares between types, the start and switch of modules with the pad's
// mode, and the 12-key modules at work under touches: multi-tap keys sent
// to the editor, the release that belongs to the pressed key, the URL
// layout's fragments, the number pad's '*' and DTMF pause, the symbol and
// text-emoticon pages, the pinyin captions, the listeners' pre-touch
// answer, and a golden of the pad with its keys drawn
// (golden/vemod_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModuleManager.h"
#include "CWsVirtualEditNormalModule.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using namespace vetest;

// How many reports of the kind have exactly this expression.
size_t VeModReports(int kind, const std::string& text) {
  size_t n = 0;
  for (const capture::Report& r : capture::ReportsOfKind(kind))
    if (r.expression == text) n++;
  return n;
}

// A main window with an edit field at the top and a keypad of the given
// style below it, linked to the field and drawn (which starts its module).
struct VeModRig {
  // -1 stands for no main window; the constructor gives up on it and the destructor then has
  // nothing to destroy.
  HWIN main = -1;
  CWsEditField* field = nullptr;
  CWsVirtualEditPad* pad = nullptr;

  // A failed step returns early and leaves pad or field null, and a constructor can't return that
  // failure, so a test checks rig.pad before it uses the helpers below, which dereference pad
  // unguarded. Style 1 gives the ordinary keypad; the URL test passes 2.
  explicit VeModRig(int padStyle = 1, INT32 fieldStyle = EDITFIELD_STYLE_NORMAL) {
    main = wswidgettest::WidgetNewMain();
    if (main == -1) return;
    field = CWsEditField::Create(main, fieldStyle, 0, 30, 240, 44);
    pad = CWsVirtualEditPad::CreateInForm(main, padStyle, 0, WS_FORM_VIRTUALEDITPAD, 0);
    if (field == nullptr || pad == nullptr) return;
    // The field gets the focus and is then handed to the pad as its edit window, before the draw,
    // so that the module started by the draw already has a window to type into.
    Mgr()->_SetFocusWindow(field->GetHandle(), __FILE__, __LINE__);
    pad->SetEditWindow(field->GetHandle());
    Draw();
  }
  // Destroys the main window alone; field and pad were created inside it and are not deleted here.
  // The validity check covers a test that has already destroyed the window.
  ~VeModRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  void Draw() { Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__); }
  // Points at the layout manager's own key table, not at a copy. Tests keep this pointer across
  // mode switches and read the new module's type and captions through it, but a button index has
  // to be looked up again, because another layout may place the key elsewhere.
  WsVEKeypadInfo* Keys() { return pad->GetLayoutManager()->GetKeypadInfo(); }
  CWsVirtualEditModuleManager* Mm() { return pad->GetModuleManager(); }
  // The button whose key code is `key` (-1 none).
  int Button(int key) { return VeButton(Keys(), key); }
  // A touch at the middle of a button, in the simple window's coordinates.
  WmEvent Touch(UINT16 type, int button) {
    // The key's rectangle is relative to the keypad and the keypad's to the simple window, so both
    // offsets are added. With the keypad at x 10 and a key at x 20 that is 40 wide, the touch
    // lands at 10 + 20 + 20 = 50. The index must be a real one: -1 would read before the array.
    const WmRect& rc = Keys()->buttonInfo[button].rcUnSelected;
    const WmRect& k = pad->GetKeypadRect();
    return VeTouch(pad->GetMainSimpleWindow(), type, k.x + rc.x + rc.w / 2, k.y + rc.y + rc.h / 2);
  }
  // Calls the pad's touch handler directly with a built event, so no event dispatch is involved
  // and the handler's own answer comes back. Release and LongPress work the same way.
  BOOL Press(int button) {
    WmEvent e = Touch(EV_TOUCH_PRESSED, button);
    return pad->TouchPressedForMainSimple(WindowSetState(), e);
  }
  BOOL Release(int button) {
    WmEvent e = Touch(EV_TOUCH_RELEASED, button);
    return pad->TouchReleasedForMainSimple(WindowSetState(), e);
  }
  BOOL LongPress(int button) {
    WmEvent e = Touch(EV_TOUCH_LONGPRESSED, button);
    return pad->TouchLongPressedForMainSimple(WindowSetState(), e);
  }
  // A key that the current layout lacks gives FALSE without a touch. The index is found once,
  // before the press, so press and release hit the same button. The result is the release's; the
  // answer to the press is dropped.
  BOOL Tap(int key) {
    const int b = Button(key);
    if (b < 0) return FALSE;
    Press(b);
    return Release(b);
  }
  std::string Text() { return VeAscii(field->GetText()); }
  // Keeps the 12-key input type and changes just the mode, which is what selects the module in
  // these tests.
  BOOL Mode(WsEditInputMode mode) {
    return pad->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_NORMAL, mode, 0xFFFF);
  }
};

// Goes through the table from input type and layout number to module, with rows at valid numbers
// and rows just past the end. For the 12-key type, 7 is still a stroke layout, while 8 falls back
// to multi-tap and files an assertion report.
TEST(VeMod, LayoutsMapToModulesWithTheirFallbacks) {
  // The checks run inside the function given to VeRunRig, and the outer comparison verifies in
  // addition that the run ended in the expected idle stop. The other tests have the same frame.
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              CWsVirtualEditModuleManager* m = rig.Mm();
              // assert0 tells whether the lookup must file one more assertion report with the text
              // "0", which accompanies the fallback rows.
              struct Case {
                WsEditInputType type;
                int sub;
                WsVEModuleType module;
                bool assert0;
              } cases[] = {
                  {EDIT_INPUTTYPE_NORMAL, 1, VE_MODULE_NORMAL_AMBIG, false},
                  {EDIT_INPUTTYPE_NORMAL, 4, VE_MODULE_NORMAL_SYMBOL, false},
                  {EDIT_INPUTTYPE_NORMAL, 7, VE_MODULE_CHN_Tstroke, false},
                  {EDIT_INPUTTYPE_NORMAL, 8, VE_MODULE_NORMAL_MTAP, true},
                  {EDIT_INPUTTYPE_QWERTY, 3, VE_MODULE_QWERTY_SYMBOL, false},
                  {EDIT_INPUTTYPE_QWERTY, 4, VE_MODULE_QWERTY_MTAP, true},
                  {EDIT_INPUTTYPE_HWR, 8, VE_MODULE_HWR_SYMBOL, false},
                  {EDIT_INPUTTYPE_HWR, 9, VE_MODULE_HWR_SYMBOL, false},
                  {EDIT_INPUTTYPE_HWR_CONTINUOUS, 9, VE_MODULE_HWR_CONT_SYMBOL, false},
                  {EDIT_INPUTTYPE_HWR_FULLSCREEN, 8, VE_MODULE_HWR_FULLSCREEN_SYMBOL, false},
                  {EDIT_INPUTTYPE_HWR, 10, VE_MODULE_HWR_MTAP, true},
                  {EDIT_INPUTTYPE_HWR_CONTINUOUS, 10, VE_MODULE_HWR_MTAP, true},
                  {EDIT_INPUTTYPE_HWR_FULLSCREEN, 10, VE_MODULE_HWR_MTAP, true},
              };
              // The reports are announced before the calls that raise them, here and in the later
              // tests.
              capture::ExpectReports(ASSERTION_ASSERT, "0");
              for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.sub));
                // Reports add up over the loop, so each row compares the count before and after
                // its own lookup. At the second fallback row the total goes from 1 to 2, and the
                // difference is still 1.
                const size_t before = VeModReports(ASSERTION_ASSERT, "0");
                // An out-of-range layout of the continuous and full-screen handwriting types falls
                // back to the plain handwriting multi-tap module, not to one of their own.
                EXPECT_EQ(m->GetModuleType(c.type, c.sub), c.module);
                EXPECT_EQ(VeModReports(ASSERTION_ASSERT, "0") - before, c.assert0 ? 1u : 0u);
              }
              // Layouts without keypad modules.
              capture::ExpectReports(ASSERTION_REQUIRE, "(retModuleType != VE_MODULE_MAX)");
              capture::ExpectReports(ASSERTION_REQUIRE, "inputType>=EDIT_INPUTTYPE_NORMAL");
              // Both lookups still return a usable module, 12-key multi-tap, next to the report,
              // so a caller can't recognise the failure from the return value.
              EXPECT_EQ(m->GetModuleType(EDIT_INPUTTYPE_HARD_QWERTY, 0), VE_MODULE_NORMAL_MTAP);
              EXPECT_EQ(m->GetModuleType((WsEditInputType)9, 0), VE_MODULE_NORMAL_MTAP);
              // The reverse table, and its types without a row.
              WsEditInputType type = EDIT_INPUTTYPE_MAX;
              // Neither start value is a result the lookup should give, so the checks below pass
              // only if GetLayoutInfo really wrote both outputs.
              int sub = -5;
              EXPECT_TRUE(m->GetLayoutInfo(VE_MODULE_CHN_Sstroke, &type, &sub));
              EXPECT_EQ(type, EDIT_INPUTTYPE_NORMAL);
              EXPECT_EQ(sub, 6);
              EXPECT_EQ(m->GetLayoutSubTypeByModuleType(VE_MODULE_HWR_AMBIG), 1);
              EXPECT_EQ(m->GetInputTypeByModuleType(VE_MODULE_HWR_CONT_SYMBOL),
                        EDIT_INPUTTYPE_HWR_CONTINUOUS);
              // Set back to the marker, because the previous lookup left a real type here. The
              // call then returns TRUE although type still reads EDIT_INPUTTYPE_MAX: TRUE alone
              // doesn't prove that a usable input type was found.
              type = EDIT_INPUTTYPE_MAX;
              EXPECT_TRUE(m->GetLayoutInfo(VE_MODULE_QWERTY_TEXT_EMOTICONS, &type, &sub));
              EXPECT_EQ(type, EDIT_INPUTTYPE_MAX);
            }));
}

// Compares object addresses: asking twice for a type must give the same object, and two types may
// map to one object.
TEST(VeMod, ModuleObjectsAreMadeOnceAndShared) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              CWsVirtualEditModuleManager* m = rig.Mm();
              CWsVirtualEditModule* mtap = m->GetModule(VE_MODULE_NORMAL_MTAP);
              ASSERT_NE(mtap, nullptr);
              EXPECT_EQ(m->GetModule(VE_MODULE_NORMAL_MTAP), mtap);
              // Simplified and traditional stroke share one object.
              EXPECT_NE(m->GetModule(VE_MODULE_CHN_Sstroke), nullptr);
              // Since both types give the same pointer, the module object alone doesn't tell which
              // script is active; the keypad's type field does.
              EXPECT_EQ(m->GetModule(VE_MODULE_CHN_Sstroke), m->GetModule(VE_MODULE_CHN_Tstroke));
              EXPECT_NE(m->GetModule(VE_MODULE_CHN_Pinyin), m->GetModule(VE_MODULE_CHN_Sstroke));
              // The QWERTY Chinese types have none, so a start on them fails.
              EXPECT_EQ(m->GetModule(VE_MODULE_QWERTY_PINYIN), nullptr);
              EXPECT_EQ(m->GetModule(VE_MODULE_QWERTY_STROKE), nullptr);
              capture::ExpectReports(ASSERTION_REQUIRE, "moduleType>=VE_MODULE_NORMAL_MTAP");
              // 41 is not a valid module type, and the result is a null pointer together with the
              // report, unlike GetModuleType, which falls back to a real module.
              EXPECT_EQ(m->GetModule((WsVEModuleType)41), nullptr);
            }));
}

// Nothing here selects a module by hand: the rig's constructor draws once, and the key table must
// then be filled for multi-tap, with captions and bitmaps in place.
TEST(VeMod, TheFirstDrawStartsTheModuleOfTheLayout) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              ASSERT_TRUE(rig.pad->IsInitialized());
              WsVEKeypadInfo* k = rig.Keys();
              EXPECT_EQ(k->type, VE_MODULE_NORMAL_MTAP);
              EXPECT_EQ(k->nTotalButton, 16);
              // The running module must have received the edit window that the rig gave to the
              // pad, as that is where its keys go.
              EXPECT_EQ(rig.Mm()->GetCurrentModule()->GetEditWindow(), rig.field->GetHandle());
              // A key has two captions: the title holds the digit and the input text holds the
              // letters that multi-tap steps through.
              const WsVEButtonInfo& two = k->buttonInfo[rig.Button('2')];
              EXPECT_EQ(VeAscii(two.mszTitleChar), "2");
              EXPECT_EQ(VeAscii(two.mszInputChar), "abc");
              EXPECT_EQ(VeAscii(k->buttonInfo[rig.Button(WS_VE_CMD_MODECHG)].mszInputChar), "abc");
              const WsVEButtonInfo& t9 = k->buttonInfo[rig.Button(WS_VE_CMD_T9)];
              EXPECT_EQ(VeAscii(t9.mszInputChar), "T9");
              // The T9 key shows its off bitmap while multi-tap is active; the T9 test below finds
              // the on bitmap after the switch.
              EXPECT_EQ(t9.veSysbmpID, VE_SYSBMP_ID_NORMAL_OFF_BUTTON);
              EXPECT_EQ(k->buttonInfo[rig.Button(' ')].veSysbmpID, VE_SYSBMP_ID_NORMAL_SPACE);
              EXPECT_EQ(k->buttonInfo[rig.Button(VK_HP_CLEAR)].veSysbmpID,
                        VE_SYSBMP_ID_NORMAL_CLEAR);
              // The keys were drawn: the full drawing request is done.
              EXPECT_FALSE(rig.pad->IsFirstDrawingBackground());
            }));
}

// Compares the drawn pixels with a stored picture, which catches drawing errors that the tests
// reading the key table can't see.
TEST(VeMod, GoldenPadWithItsKeys) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              Mgr()->ShowWindow(rig.main);
              SnapPanel("vemod_pad_keys");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/vemod_pad_keys.png"));
            }));
}

TEST(VeMod, ModeSwitchesChangeTheModule) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              WsVEKeypadInfo* k = rig.Keys();
              // The rows name a mode, its layout number and its module, and the last argument is
              // the module active at the start. The final row returns to alphabet mode, so the
              // round ends where it began.
              VeExpectModeSwitches(rig,
                                   {{EDIT_INPUTMODE_T9, 1, VE_MODULE_NORMAL_AMBIG},
                                    {EDIT_INPUTMODE_NUMERIC, 2, VE_MODULE_NORMAL_NUMERIC},
                                    {EDIT_INPUTMODE_SYMBOL, 3, VE_MODULE_NORMAL_SYMBOL},
                                    {EDIT_INPUTMODE_ALPHA, 0, VE_MODULE_NORMAL_MTAP}},
                                   VE_MODULE_NORMAL_MTAP);
              // The number pad: digits titled, '0 +' in phone-number mode.
              rig.field->SetNumericModeType(EDIT_NUMERICMODE_PHONENUM);
              // The numeric kind is set on the field, and EditRefresh lets the pad take it over.
              // This comes before the switch to numeric mode, whose captions depend on it.
              rig.pad->EditRefresh();
              rig.Mode(EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(VeAscii(k->buttonInfo[rig.Button('0')].mszTitleChar), "0 +");
              EXPECT_EQ(VeAscii(k->buttonInfo[rig.Button('5')].mszInputChar), "");
              EXPECT_EQ(VeAscii(k->buttonInfo[rig.Button('*')].mszInputChar), "*");
              EXPECT_EQ(VeAscii(k->buttonInfo[rig.Button('#')].mszInputChar), "#");
            }));
}

// Builds the pad without VeModRig, because the rig's constructor draws and would end the very
// state under test.
TEST(VeMod, ChangeModuleWaitsForTheFirstDraw) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              HWIN main = wswidgettest::WidgetNewMain();
              CWsVirtualEditPad* pad =
                  CWsVirtualEditPad::CreateInForm(main, 1, 0, WS_FORM_VIRTUALEDITPAD, 0);
              TASK_ASSERT(ASSERT_NE(pad, nullptr));
              // The refused change must leave no trace: the pad keeps its input type and layout
              // number, as the next two checks show.
              EXPECT_FALSE(pad->GetModuleManager()->ChangeModule(EDIT_INPUTTYPE_HWR, 1));
              EXPECT_EQ(pad->GetInputType(), EDIT_INPUTTYPE_NORMAL);
              EXPECT_EQ(pad->GetLayoutSubType(), 0);
              capture::ExpectReports(ASSERTION_REQUIRE, "(inputType>-1");
              EXPECT_FALSE(pad->GetModuleManager()->ChangeModule((WsEditInputType)7, 0));
              // There is no rig here whose destructor would do this, so the test destroys the main
              // window itself.
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(VeMod, MultiTapKeysReachTheEditor) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              WsVEKeypadInfo* k = rig.Keys();
              const int two = rig.Button('2');
              EXPECT_TRUE(rig.Press(two));
              // The key is marked as selected between press and release, so this has to be read
              // before the release.
              EXPECT_TRUE(k->buttonInfo[two].bSelected);
              EXPECT_EQ(k->iCurrentButton, two);
              EXPECT_TRUE(rig.Release(two));
              // One tap gives the first letter of the key's "abc"; the letter is in the field
              // right after the release.
              EXPECT_EQ(rig.Text(), "a");
              EXPECT_EQ(k->iSelectButtonInAlpha, two);
              // The cursor key brings up the navigation pad.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_CURSORMOVE));
              EXPECT_TRUE(Mgr()->IsWindowValid(rig.pad->GetEditNaviPadWindow()));
              // Bringing up the navigation pad may have moved the focus, so it is put back on the
              // field before the next key is sent.
              Mgr()->_SetFocusWindow(rig.field->GetHandle(), __FILE__, __LINE__);
              // Clear is a key for the editor too.
              EXPECT_TRUE(rig.Tap(VK_HP_CLEAR));
              EXPECT_EQ(rig.Text(), "");
              // A release on another key while the press is held acts on the
              // pressed key.
              const int three = rig.Button('3');
              EXPECT_TRUE(rig.Press(three));
              // The touch ends over '5', yet the field gets 'd', the first letter of '3': the
              // release goes by the remembered current button, not by its own position.
              EXPECT_TRUE(rig.Release(rig.Button('5')));
              EXPECT_EQ(rig.Text(), "d");
            }));
}

// The mode change has to reach the pad, the field and the key table alike, since each keeps its
// own idea of the current mode.
TEST(VeMod, TheT9KeySwitchesBetweenMultiTapAndPredictive) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              WsVEKeypadInfo* k = rig.Keys();
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_T9));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(rig.field->GetInputMode(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(k->type, VE_MODULE_NORMAL_AMBIG);
              // Looked up after the switch, so that it refers to the T9 key as the predictive
              // module set it up.
              const WsVEButtonInfo& t9 = k->buttonInfo[rig.Button(WS_VE_CMD_T9)];
              EXPECT_EQ(t9.veSysbmpID, VE_SYSBMP_ID_NORMAL_ON_BUTTON);
              EXPECT_FALSE(t9.bDisabled);
              EXPECT_EQ(VeAscii(k->buttonInfo[rig.Button(WS_VE_CMD_MODECHG)].mszInputChar), "T9ab");
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_T9));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(k->type, VE_MODULE_NORMAL_MTAP);
              EXPECT_EQ(k->previousType, VE_MODULE_NORMAL_AMBIG);
              // Without predictive input in the editor's category the key
              // does nothing.
              rig.field->SetCategory(0x61);
              rig.pad->EditRefresh();
              // The tap reports TRUE even though nothing changes, so the mode check on the next
              // line is what proves that the key had no effect.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_T9));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
            }));
}

// How many debug lines of the widget set begin with `prefix`.
size_t VeModDebugLines(const std::string& prefix) {
  size_t n = 0;
  // rfind with position 0 can match only at the very start of the message. Comparing just the
  // prefix leaves out the measured time behind it, which differs from run to run.
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WINSET))
    if (l.message.rfind(prefix, 0) == 0) n++;
  return n;
}

// The count is read before the release, which ties the line to the press. The two modules use
// different prefixes, so the line from the first press doesn't disturb the second count.
TEST(VeMod, TheLetterModulesPrintTheTimeAPressTook) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              EXPECT_TRUE(rig.Press(rig.Button('2')));
              EXPECT_EQ(VeModDebugLines("Time: VENormalMtap:TouchPressed : "), 1u);
              EXPECT_TRUE(rig.Release(rig.Button('2')));
              TASK_ASSERT(ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_T9)));
              rig.Draw();
              EXPECT_TRUE(rig.Press(rig.Button('3')));
              EXPECT_EQ(VeModDebugLines("Time: VENormalAmbig:TouchPressed : "), 1u);
              EXPECT_TRUE(rig.Release(rig.Button('3')));
            }));
}

TEST(VeMod, ASentKeyNamesItsDestinationWindow) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              VEZU::CWmWindow* w = Mgr()->GetWindow(rig.field->GetHandle());
              // Gives the window a known type name, so the expected text below can be spelled out
              // in full.
              w->SetWindowTypeName("EditFieldType");
              // For a handler H and handle 12 this reads " - [H EditFieldType hWin: 12]" with a
              // newline at the end. The newline belongs to it, because the loop below compares
              // whole messages.
              const std::string tail =
                  std::string(" - [") + w->GetEventHanderName() +
                  " EditFieldType hWin: " + std::to_string(rig.field->GetHandle()) + "]\n";
              // Each module names itself, then the edit window's event
              // handler, window type and handle.
              const struct {
                WsEditInputMode mode;
                const char* module;
              } cases[] = {
                  {EDIT_INPUTMODE_ALPHA, "CWsVirtualEditNormalMTapModule"},
                  {EDIT_INPUTMODE_T9, "CWsVirtualEditNormalAmbigModule"},
                  {EDIT_INPUTMODE_NUMERIC, "CWsVirtualEditNormalNumModule"},
              };
              for (const auto& c : cases) {
                TASK_ASSERT(ASSERT_TRUE(rig.Mode(c.mode)));
                rig.Draw();
                EXPECT_TRUE(rig.Tap('2')) << c.module;
                const std::string line = std::string(c.module) + "::touchReleased" + tail;
                // Lines from earlier rounds are still among those searched, but they carry another
                // module's name, so exactly one match is expected in every round.
                size_t n = 0;
                for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WINSET))
                  if (l.message == line) n++;
                EXPECT_EQ(n, 1u) << line;
              }
            }));
}

TEST(VeMod, TheThaiKeyStepsToTheVowelPageTheLetterBeforeTheCursorTakes) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              TASK_ASSERT(ASSERT_TRUE(rig.pad->SetLanguage(LOC_LANG_THAI)));
              TASK_ASSERT(ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_ALPHA)));
              rig.Draw();
              EXPECT_EQ(rig.pad->GetThaiInputType(), EDIT_THAI_INPUTTYPE_CONSONANT);
              // Nothing before the cursor: the first vowel page, on its page 0.
              rig.pad->SetThaiSymbolPageNum(1);
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_T9));
              EXPECT_EQ(rig.pad->GetThaiInputType(), EDIT_THAI_INPUTTYPE_VOWEL1);
              EXPECT_EQ(rig.pad->GetThaiSymbolPageNum(), 0);
              // With Thai, the key that otherwise toggles predictive input changes the vowel page
              // and leaves the input mode alone.
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              // A vowel page goes back to the consonants.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_T9));
              EXPECT_EQ(rig.pad->GetThaiInputType(), EDIT_THAI_INPUTTYPE_CONSONANT);
              // After a consonant, which takes the combining vowels and tone
              // marks: the second vowel page.
              MCHAR koKai[2] = {0x0E01, 0};
              // The letter goes straight into the field and not through the pad, so the pad has to
              // look at the editor's text to choose the page.
              TASK_ASSERT(ASSERT_TRUE(rig.field->InsertText(koKai)));
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_T9));
              EXPECT_EQ(rig.pad->GetThaiInputType(), EDIT_THAI_INPUTTYPE_VOWEL2);
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_T9));
              EXPECT_EQ(rig.pad->GetThaiInputType(), EDIT_THAI_INPUTTYPE_CONSONANT);
            }));
}

// The long press is accepted but leaves bLongPressed unset, so the release still counts as an
// ordinary one and types a single space. With the flag set, the release would type nothing, as the
// DTMF '*' shows.
TEST(VeMod, ALongSpaceTypesNoLineFeedIntoAField) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              const int space = rig.Button(' ');
              EXPECT_TRUE(rig.Press(space));
              EXPECT_TRUE(rig.LongPress(space));
              EXPECT_FALSE(rig.Keys()->buttonInfo[space].bLongPressed);
              EXPECT_TRUE(rig.Release(space));
              EXPECT_EQ(rig.Text(), " ");
            }));
}

TEST(VeMod, UrlLayoutTypesFragments) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig(2);
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              WsVEKeypadInfo* k = rig.Keys();
              EXPECT_EQ(VeAscii(k->buttonInfo[rig.Button(' ')].mszTitleChar), ".com");
              EXPECT_EQ(VeAscii(k->buttonInfo[rig.Button(WS_VE_CMD_T9)].mszTitleChar), "www.");
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_T9));
              EXPECT_TRUE(rig.Tap(' '));
              EXPECT_EQ(rig.Text(), "www..com");
              // Confirms that typing the fragment didn't switch predictive input on as well.
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
            }));
}

TEST(VeMod, NumberPadStarAndDtmfPause) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.field->SetNumericModeType(EDIT_NUMERICMODE_DTMF);
              rig.pad->EditRefresh();
              ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_NUMERIC));
              ASSERT_EQ(rig.pad->GetNumericModeType(), EDIT_NUMERICMODE_DTMF);
              WsVEKeypadInfo* k = rig.Keys();
              const int star = rig.Button('*');
              // The caption shows both uses of the key in DTMF mode: '*' on a tap and P on a long
              // press. In phone-number mode it is a plain "*".
              EXPECT_EQ(VeAscii(k->buttonInfo[star].mszInputChar), "* P");
              EXPECT_TRUE(rig.Tap('7'));
              EXPECT_TRUE(rig.Tap('*'));
              EXPECT_EQ(rig.Text(), "7*");
              // A long '*' types the pause; its release types nothing more.
              EXPECT_TRUE(rig.Press(star));
              // The P is typed by the long press itself. The flag it sets makes the release skip
              // the usual '*', so the text is "7*P" and not "7*P*"; the release also clears the
              // flag, or the next tap would be swallowed.
              EXPECT_TRUE(rig.LongPress(star));
              EXPECT_TRUE(rig.Release(star));
              EXPECT_EQ(rig.Text(), "7*P");
              EXPECT_FALSE(k->buttonInfo[star].bLongPressed);
            }));
}

TEST(VeMod, SymbolPagesRunIntoTheEmoticons) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_SYMBOL));
              WsVEKeypadInfo* k = rig.Keys();
              const int page = rig.Button(WS_VE_CMD_SYMPAGE);
              // The total of 10 counts symbol and emoticon pages together, so the numbering runs
              // on from one set to the other.
              EXPECT_EQ(VeAscii(k->buttonInfo[page].mszInputChar), "1/10");
              // The first symbol key types its symbol.
              const std::string first = VeAscii(k->buttonInfo[0].mszTitleChar);
              // A release without a press before it still types the key's symbol.
              EXPECT_TRUE(rig.Release(0));
              EXPECT_EQ(rig.Text(), first.substr(0, 1));
              // Copied as a number because k follows the pad into the emoticon pages, while the
              // last check still needs the number of symbol pages.
              const int pages = k->nSYMPage;
              ASSERT_GT(pages, 1);
              // Starts at 1 because page 0 is already showing: with six pages, five taps lead to
              // index 5, the last one.
              for (int i = 1; i < pages; i++) EXPECT_TRUE(rig.Tap(WS_VE_CMD_DOWNSYM));
              EXPECT_EQ(k->iCurrrentSYMPage, pages - 1);
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_NORMAL);
              // Past the last symbol page: the first emoticon page.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_DOWNSYM));
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_TEXTEMOTICON);
              // The index restarts at 0 for the emoticons while the caption goes on counting:
              // after six symbol pages, index 0 shows as 7.
              EXPECT_EQ(k->iCurrrentSYMPage, 0);
              EXPECT_EQ(VeAscii(k->buttonInfo[rig.Button(WS_VE_CMD_SYMPAGE)].mszInputChar), "7/10");
              // An emoticon key types the whole emoticon.
              const std::string smile = VeAscii(k->buttonInfo[0].mszTitleChar);
              EXPECT_GT(smile.size(), 1u);
              MCHAR empty[1] = {0};
              // An empty string clears the symbol typed earlier, so that the next text check sees
              // the emoticon alone.
              rig.field->SetTextByComputeEx(empty);
              EXPECT_TRUE(rig.Tap(WS_VE_SYMBOL));
              EXPECT_EQ(rig.Text(), smile);
              // Back before the first emoticon page: the last symbol page.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_UPSYM));
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_NORMAL);
              EXPECT_EQ(k->iCurrrentSYMPage, pages - 1);
            }));
}

TEST(VeMod, TheStoredLineFeedSymbolNeverEntersAField) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_SYMBOL));
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_DOWNSYM));
              const WsVEButtonInfo& lf = rig.Keys()->buttonInfo[0];
              // Makes sure that this page really starts with the stored line feed sign, as the
              // checks after it would mean nothing on another key.
              ASSERT_EQ(lf.mszTitleChar[0], 0x20AF);
              EXPECT_TRUE(lf.bDisabled);
              // The release is answered with TRUE although the key is disabled, so only the empty
              // field shows that nothing was typed.
              EXPECT_TRUE(rig.Release(0));
              EXPECT_EQ(rig.Text(), "");
              // The next key of the page types as usual.
              EXPECT_TRUE(rig.Release(1));
              EXPECT_EQ(rig.Text(), "^");
            }));
}

TEST(VeMod, PinyinCaptionsAndKeys) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeModRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_CHINESE_Pinyin));
              WsVEKeypadInfo* k = rig.Keys();
              EXPECT_EQ(k->type, VE_MODULE_CHN_Pinyin);
              EXPECT_EQ(VeAscii(k->buttonInfo[rig.Button('*')].mszInputChar), "Tone");
              EXPECT_EQ(k->buttonInfo[rig.Button('#')].veSysbmpID, VE_SYSBMP_ID_NORMAL_SPACE_ENTER);
              const WsVEButtonInfo& mode = k->buttonInfo[rig.Button(WS_VE_CMD_MODECHG)];
              // These are the two Chinese characters of the word pinyin, compared by code since
              // they are not ASCII.
              EXPECT_EQ(mode.mszInputChar[0], 0x62FC);
              EXPECT_EQ(mode.mszInputChar[1], 0x97F3);
              ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_CHINESE_S_Stroke));
              EXPECT_EQ(k->type, VE_MODULE_CHN_Sstroke);
              // The same key that carries "Tone" in pinyin mode has no use in stroke mode and is
              // disabled.
              EXPECT_TRUE(k->buttonInfo[rig.Button('*')].bDisabled);
            }));
}

// A pad listener that gives every touch the same answer.
struct VeModAnswerer : VEZU::CWmWindowEventAdaptor {
  // The answer to give; the test sets it before the listener is added.
  WsVEButtonActionType answer = VE_BUTTON_TOUCH_ACTION_CONTINUE;
  int asked = 0;
  // The answer travels back through pParam3, which points to a variable of the sender. It is
  // written for the pre-touch notification alone, because the parameter's type is known just for
  // that kind; other notifications are accepted and not counted.
  BOOL Notify(WmState*, const WmEvent& event) override {
    if (event.notify.nType == VEDIT_NOTIFY_PRE_TOUCH) {
      asked++;
      *static_cast<WsVEButtonActionType*>(event.notify.pParam3) = answer;
    }
    return TRUE;
  }
};

// BREAK makes the handlers return FALSE, and SKIPINPUTPROCESS makes them return TRUE; in both
// cases the key's normal work is left out.
TEST(VeMod, TheListenersAnswerBeforeEveryTouch) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              struct Case {
                WsVEButtonActionType answer;
                BOOL pressed, released;
              } cases[] = {{VE_BUTTON_TOUCH_ACTION_BREAK, FALSE, FALSE},
                           {VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS, TRUE, TRUE}};
              for (const Case& c : cases) {
                SCOPED_TRACE(c.answer);
                // A new rig for each case gives an untouched pad and an empty field, so nothing
                // carries over from the first answer to the second.
                VeModRig rig;
                TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
                VeModAnswerer answerer;
                answerer.answer = c.answer;
                rig.pad->AddWindowListener(&answerer);
                const int two = rig.Button('2');
                EXPECT_EQ(rig.Press(two), c.pressed);
                EXPECT_EQ(rig.Release(two), c.released);
                // One question for the press and one for the release: a refused press doesn't stop
                // the pad from asking again.
                EXPECT_EQ(answerer.asked, 2);
                // Neither types anything.
                EXPECT_EQ(rig.Text(), "");
                EXPECT_FALSE(rig.Keys()->buttonInfo[two].bSelected);
                // The pad was given a pointer to a local object that is destroyed before the rig,
                // so it is taken off the list first; otherwise the pad's teardown could notify a
                // dead listener.
                rig.pad->RemoveListener(&answerer, LISTENER_TYPE_WINDOW);
              }
            }));
}

}  // namespace
