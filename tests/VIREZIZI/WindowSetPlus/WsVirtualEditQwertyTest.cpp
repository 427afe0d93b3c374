// Tests of the on-screen keypad's QWERTY input modules: the modules the
// QWERTY layouts start and their key captions, letters and the case, shift
// and mode keys at work on an editor, the symbol pages that run from the
// number module through the symbol module (with and without text
// emoticons), the stored line feed, a long delete, the done and back keys
// (the pad's owner closing the pad on done, the back key's exit question),
// the release that belongs to the pressed key, disabled keys, the text
// emoticon module, and goldens of the keypad with a typing balloon
// (golden/qwerty_*.png).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsMenuBox.h"
#include "CWsVirtualEdit.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModuleManager.h"
#include "CWsVirtualEditPad.h"
#include "CWsVirtualEditQwertyModule.h"
#include "CWsWinSet.h"
#include "MemTestHooks.h"
#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "WsWidgetTestSupport.h"
#include "settingsvc/SettingSvc.h"

namespace {

using namespace wstest;
using namespace vetest;

// A main window with an edit field (or an edit area) at the top and a
// keypad below it, linked to the editor, drawn and switched to the QWERTY
// layout; a spy on the pad's notifications.
struct QwertyRig {
  HWIN main = -1;
  CWsEditField* field = nullptr;
  CWsEditArea* area = nullptr;
  CWsVirtualEditPad* pad = nullptr;
  NotifySpy spy;

  explicit QwertyRig(bool bArea = false, INT32 fieldStyle = EDITFIELD_STYLE_NORMAL) {
    main = wswidgettest::WidgetNewMain();
    if (main == -1) return;
    HWIN edit = -1;
    if (bArea) {
      area = CWsEditArea::Create(main, 0, 0, 30, 240, 60);
      if (area != nullptr) edit = area->GetHandle();
    } else {
      field = CWsEditField::Create(main, fieldStyle, 0, 30, 240, 44);
      if (field != nullptr) edit = field->GetHandle();
    }
    CWsVirtualEditPad* p = CWsVirtualEditPad::CreateInForm(main, 1, 0, WS_FORM_VIRTUALEDITPAD, 0);
    if (edit == -1 || p == nullptr) return;
    Mgr()->_SetFocusWindow(edit, __FILE__, __LINE__);
    p->SetEditWindow(edit);
    Draw();
    p->SetInputTypeByCompute(EDIT_INPUTTYPE_QWERTY);
    Draw();
    p->AddWindowListener(&spy);
    pad = p;
  }
  ~QwertyRig() {
    if (pad != nullptr && Mgr()->IsWindowValid(pad->GetHandle()))
      pad->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  CWsEdit* Edit() {
    return field != nullptr ? static_cast<CWsEdit*>(field) : static_cast<CWsEdit*>(area);
  }
  HWIN EditHandle() { return field != nullptr ? field->GetHandle() : area->GetHandle(); }
  void Draw() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  WsVEKeypadInfo* Keys() { return pad->GetLayoutManager()->GetKeypadInfo(); }
  WsVEButtonInfo& Key(int button) { return Keys()->buttonInfo[button]; }
  CWsVirtualEditModuleManager* Mm() { return pad->GetModuleManager(); }
  // The first button whose key code is `key` (-1 none).
  int Button(int key) { return VeButton(Keys(), key); }
  // A touch at the middle of a button, in the simple window's coordinates.
  WmEvent Touch(UINT16 type, int button) {
    const WmRect& rc = Keys()->buttonInfo[button].rcUnSelected;
    const WmRect& k = pad->GetKeypadRect();
    return VeTouch(pad->GetMainSimpleWindow(), type, k.x + rc.x + rc.w / 2, k.y + rc.y + rc.h / 2);
  }
  // Every QWERTY key lies within the pad's keypad area: the pad takes the
  // touch on it.
  BOOL Press(int button) {
    return pad->TouchPressedForMainSimple(WindowSetState(), Touch(EV_TOUCH_PRESSED, button));
  }
  BOOL Release(int button) {
    return pad->TouchReleasedForMainSimple(WindowSetState(), Touch(EV_TOUCH_RELEASED, button));
  }
  BOOL LongPress(int button) {
    const WmEvent e = Touch(EV_TOUCH_LONGPRESSED, button);
    return Mm()->DoTouchLongPressed(WindowSetState(), e);
  }
  // Press and release of the first key with the code.
  BOOL Tap(int key) {
    const int b = Button(key);
    if (b < 0) return FALSE;
    Press(b);
    return Release(b);
  }
  // The editor's text (an edit area's line feeds as '\n').
  std::string Text() {
    if (field != nullptr) return VeAscii(field->GetText());
    std::vector<MCHAR> buf((size_t)area->GetTextLength() + 1, 0);
    area->GetTextAndConvertSymbol(buf.data(), (int)buf.size());
    return VeAscii(buf.data());
  }
  void SetText(const char* text) {
    std::vector<MCHAR> t = VeText(text);
    Edit()->SetTextByComputeEx(t.data());
  }
  std::string Caption(int key) { return VeAscii(Keys()->buttonInfo[Button(key)].mszInputChar); }
  std::string Title(int key) { return VeAscii(Keys()->buttonInfo[Button(key)].mszTitleChar); }
  int Count(UINT16 code) const {
    int n = 0;
    for (const NotifyRecord& r : spy.records)
      if (r.code == code) n++;
    return n;
  }
  BOOL Mode(WsEditInputMode mode) {
    return pad->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_QWERTY, mode, 0xFFFF);
  }
};

TEST(Qwerty, TheQwertyLayoutsStartTheirModules) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              ASSERT_EQ(rig.pad->GetInputType(), EDIT_INPUTTYPE_QWERTY);
              WsVEKeypadInfo* k = rig.Keys();
              EXPECT_EQ(k->type, VE_MODULE_QWERTY_MTAP);
              EXPECT_EQ(k->nTotalButton, 39);
              VeExpectModeSwitches(rig,
                                   {{EDIT_INPUTMODE_T9, 1, VE_MODULE_QWERTY_AMBIG},
                                    {EDIT_INPUTMODE_NUMERIC, 2, VE_MODULE_QWERTY_NUMERIC},
                                    {EDIT_INPUTMODE_SYMBOL, 3, VE_MODULE_QWERTY_SYMBOL},
                                    {EDIT_INPUTMODE_ALPHA, 0, VE_MODULE_QWERTY_MTAP}},
                                   VE_MODULE_QWERTY_MTAP);
              // One object per module; the text-emoticon module only on
              // request, and a class of its own.
              CWsVirtualEditModuleManager* m = rig.Mm();
              CWsVirtualEditModule* mtap = m->GetModule(VE_MODULE_QWERTY_MTAP);
              EXPECT_EQ(m->GetCurrentModule(), mtap);
              CWsVirtualEditModule* emoticons = m->GetModule(VE_MODULE_QWERTY_TEXT_EMOTICONS);
              ASSERT_NE(emoticons, nullptr);
              EXPECT_NE(emoticons, m->GetModule(VE_MODULE_QWERTY_SYMBOL));
              EXPECT_EQ(m->GetModule(VE_MODULE_QWERTY_TEXT_EMOTICONS), emoticons);
              EXPECT_NE(dynamic_cast<CWsVirtualEditQwertyEmoticonModule*>(emoticons), nullptr);
            }));
}

// Every key of the QWERTY layouts lies within the panel's keypad: a touch
// at its middle is inside the keypad and finds that key.
TEST(Qwerty, EveryKeyOfTheLayoutsLiesWithinTheKeypad) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              const WmRect& kp = rig.pad->GetKeypadRect();
              for (WsEditInputMode mode : {EDIT_INPUTMODE_ALPHA, EDIT_INPUTMODE_NUMERIC}) {
                TASK_ASSERT(ASSERT_TRUE(rig.Mode(mode)));
                TASK_ASSERT(ASSERT_EQ(rig.Keys()->nTotalButton, 39));
                for (int i = 0; i < rig.Keys()->nTotalButton; i++) {
                  const WmEvent e = rig.Touch(EV_TOUCH_PRESSED, i);
                  EXPECT_TRUE(e.touch.rectX > kp.x && e.touch.rectX < kp.x + kp.w &&
                              e.touch.rectY > kp.y && e.touch.rectY < kp.y + kp.h)
                      << mode << " key " << i;
                  // The layout manager finds keys by screen point.
                  const WmRect& simple =
                      Mgr()->GetWindow(rig.pad->GetMainSimpleWindow())->GetAbsRect();
                  EXPECT_EQ(rig.pad->GetLayoutManager()->FindButtonIndexByXY(
                                simple.x + e.touch.rectX, simple.y + e.touch.rectY),
                            i)
                      << mode << " key " << i;
                }
              }
            }));
}

TEST(Qwerty, LetterPadCaptions) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              struct Case {
                int key;
                WsVESysBmpID icon;
                const char* title;
                const char* caption;
                BOOL disabled;
              } cases[] = {
                  {'Q', VE_SYSBMP_ID_NONE, "", "q", FALSE},
                  {VK_HP_CLEAR, VE_SYSBMP_ID_QWERTY_CLEAR, "", "", FALSE},
                  {WS_VE_CMD_BACK, VE_SYSBMP_ID_QWERTY_BACK, "", "", FALSE},
                  {WS_VE_SYMBOL_1, VE_SYSBMP_ID_NONE, ",", "", FALSE},
                  {WS_VE_SYMBOL_4, VE_SYSBMP_ID_NONE, "'", "", FALSE},
                  {WS_VE_CMD_SYMCHG, VE_SYSBMP_ID_NONE, nullptr, "", FALSE},
                  {WS_VE_CMD_MODECHG, VE_SYSBMP_ID_NONE, "T9", "", FALSE},
                  {WS_VE_CMD_ALPHA, VE_SYSBMP_ID_NONE, "abc", "", FALSE},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.key);
                const int b = rig.Button(c.key);
                ASSERT_GE(b, 0);
                EXPECT_EQ(rig.Key(b).veSysbmpID, c.icon);
                if (c.title != nullptr) {
                  EXPECT_EQ(rig.Title(c.key), c.title);
                }
                EXPECT_EQ(rig.Caption(c.key), c.caption);
                EXPECT_EQ(rig.Key(b).bDisabled, c.disabled);
              }
              // The mode key follows the editor's category: predictive input
              // needs bit 1 in multi-tap, letters bit 0 in predictive input.
              rig.field->SetCategory(0x61);
              rig.pad->EditRefresh();
              rig.pad->GetModuleManager()->DoInit();
              EXPECT_TRUE(rig.Key(rig.Button(WS_VE_CMD_MODECHG)).bDisabled);
              rig.field->SetCategory(0x62);
              rig.pad->EditRefresh();
              ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_T9));
              EXPECT_TRUE(rig.Key(rig.Button(WS_VE_CMD_MODECHG)).bDisabled);
            }));
}

TEST(Qwerty, LettersCaseAndShiftReachTheEditor) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              WsVEKeypadInfo* k = rig.Keys();
              const int q = rig.Button('Q');
              EXPECT_TRUE(rig.Press(q));
              EXPECT_TRUE(rig.Key(q).bSelected);
              EXPECT_EQ(k->iCurrentButton, q);
              EXPECT_TRUE(rig.Release(q));
              EXPECT_EQ(rig.Text(), "q");
              EXPECT_FALSE(rig.Key(q).bSelected);
              EXPECT_EQ(k->iSelectButtonInAlpha, q);
              EXPECT_EQ(rig.Count(VKEYPAD_NOTIFY_TOUCH_PRESS), 1);
              EXPECT_EQ(rig.Count(VKEYPAD_NOTIFY_TOUCH_RELEASE), 1);
              // Caps: small to capital letters and back. The layouts carry
              // no caps key: the language key stands in for one.
              rig.Key(rig.Button(WS_VE_CMD_LANCHG)).buttonEventType = WS_VE_CMD_CAPSCHG;
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_CAPSCHG));
              EXPECT_EQ(rig.pad->GetLetterMode(), EDIT_LETTERMODE_CAPITAL);
              EXPECT_EQ(rig.Edit()->GetLetterMode(), EDIT_LETTERMODE_CAPITAL);
              EXPECT_EQ(rig.Caption('W'), "W");
              EXPECT_FALSE(rig.Key(rig.Button(WS_VE_CMD_CAPSCHG)).bSelected);
              EXPECT_TRUE(rig.Tap('W'));
              EXPECT_EQ(rig.Text(), "qW");
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_CAPSCHG));
              EXPECT_EQ(rig.pad->GetLetterMode(), EDIT_LETTERMODE_SMALL);
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              // In the shift case the caps key only springs back.
              ASSERT_TRUE(rig.pad->SetInputAlphabetMode(EDIT_LETTERMODE_SHIFT));
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_CAPSCHG));
              EXPECT_EQ(rig.pad->GetLetterMode(), EDIT_LETTERMODE_SHIFT);
              EXPECT_FALSE(rig.Key(rig.Button(WS_VE_CMD_CAPSCHG)).bSelected);
              ASSERT_TRUE(rig.pad->SetInputAlphabetMode(EDIT_LETTERMODE_SMALL));
              // The shift key changes no case of its own: it hands the editor
              // its '*' key (which this build's engine types on a QWERTY
              // layout).
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_ALPHA));
              EXPECT_EQ(rig.pad->GetLetterMode(), EDIT_LETTERMODE_SMALL);
              EXPECT_EQ(rig.Text(), "qW*");
              EXPECT_FALSE(rig.Key(rig.Button(WS_VE_CMD_ALPHA)).bSelected);
              // Space, delete and the fixed symbols.
              EXPECT_TRUE(rig.Tap(VK_HP_CLEAR));
              EXPECT_EQ(rig.Text(), "qW");
              EXPECT_TRUE(rig.Tap(' '));
              EXPECT_TRUE(rig.Tap(WS_VE_SYMBOL_3));
              EXPECT_EQ(rig.Text(), "qW ?");
            }));
}

TEST(Qwerty, TheModeKeySwitchesBetweenMultiTapAndPredictive) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              WsVEKeypadInfo* k = rig.Keys();
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_MODECHG));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(rig.Edit()->GetInputMode(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(k->type, VE_MODULE_QWERTY_AMBIG);
              EXPECT_EQ(rig.Edit()->GetHwrBackupMode(), EDIT_INPUTMODE_T9);
              EXPECT_TRUE(rig.Tap('H'));
              EXPECT_TRUE(rig.Tap('I'));
              EXPECT_EQ(rig.Text().size(), 2u);
              // Back to multi-tap.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_MODECHG));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(k->type, VE_MODULE_QWERTY_MTAP);
              EXPECT_EQ(k->previousType, VE_MODULE_QWERTY_AMBIG);
              // The key notes predictive input as the handwriting backup
              // mode, then the pad's switch notes the mode it switched to.
              EXPECT_EQ(rig.Edit()->GetHwrBackupMode(), EDIT_INPUTMODE_ALPHA);
              // Without predictive input the key is disabled: a tap changes
              // nothing and the release reports the pressed key.
              rig.field->SetCategory(0x61);
              rig.pad->EditRefresh();
              rig.pad->GetModuleManager()->DoInit();
              const int mode = rig.Button(WS_VE_CMD_MODECHG);
              ASSERT_TRUE(rig.Key(mode).bDisabled);
              EXPECT_FALSE(rig.Press(mode));
              const int released = rig.Count(VKEYPAD_NOTIFY_TOUCH_RELEASE);
              EXPECT_FALSE(rig.Release(mode));
              EXPECT_EQ(rig.Count(VKEYPAD_NOTIFY_TOUCH_RELEASE), released + 1);
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
            }));
}

TEST(Qwerty, SymbolPagesRunFromTheNumberPageAndBack) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              WsVEKeypadInfo* k = rig.Keys();
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_SYMCHG));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(k->type, VE_MODULE_QWERTY_NUMERIC);
              EXPECT_EQ(k->iCurrrentSYMPage, 0);
              EXPECT_EQ(rig.Caption(WS_VE_CMD_SYMPAGE), "1/3");
              EXPECT_EQ(rig.Key(rig.Button(WS_VE_CMD_FWDSYM)).veSysbmpID, VE_SYSBMP_ID_QWERTY_NEXT);
              EXPECT_EQ(rig.Key(rig.Button(WS_VE_CMD_RWDSYM)).veSysbmpID,
                        VE_SYSBMP_ID_QWERTY_PREVIOUS);
              EXPECT_TRUE(rig.Key(rig.Button(WS_VE_CMD_MODECHG)).bDisabled);
              EXPECT_TRUE(rig.Key(rig.Button(WS_VE_CMD_ALPHA)).bDisabled);
              // Digits and the number page's symbols type one character.
              EXPECT_TRUE(rig.Tap('7'));
              EXPECT_TRUE(rig.Release(11));  // '-', a symbol key of page 0
              EXPECT_EQ(rig.Text(), "7-");
              EXPECT_FALSE(rig.Key(rig.Button('7')).bSelected);
              // Forward: the symbol module on page 1.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_FWDSYM));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_SYMBOL);
              EXPECT_EQ(k->type, VE_MODULE_QWERTY_SYMBOL);
              EXPECT_EQ(k->iCurrrentSYMPage, 1);
              EXPECT_EQ(rig.Caption(WS_VE_CMD_SYMPAGE), "2/3");
              const std::string first = VeAscii(rig.Key(0).mszTitleChar);
              EXPECT_EQ(first, "(");
              EXPECT_TRUE(rig.Release(0));
              EXPECT_EQ(rig.Text(), "7-(");
              // Delete reaches the editor as its key and springs back.
              EXPECT_TRUE(rig.Tap(VK_HP_CLEAR));
              EXPECT_EQ(rig.Text(), "7-");
              EXPECT_FALSE(rig.Key(rig.Button(VK_HP_CLEAR)).bSelected);
              // The page indicator is no key.
              const int page = rig.Button(WS_VE_CMD_SYMPAGE);
              EXPECT_TRUE(rig.Press(page));
              EXPECT_FALSE(rig.Key(page).bSelected);
              EXPECT_TRUE(rig.Release(page));
              EXPECT_EQ(rig.Text(), "7-");
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_FWDSYM));
              EXPECT_EQ(k->iCurrrentSYMPage, 2);
              EXPECT_EQ(rig.Caption(WS_VE_CMD_SYMPAGE), "3/3");
              // Past the last symbol page: the number page again (the
              // editor offers no text emoticons, so their pages are left out).
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_FWDSYM));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(k->iCurrrentSYMPage, 0);
              // Backwards from the number page: the last symbol page.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_RWDSYM));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_SYMBOL);
              EXPECT_EQ(k->iCurrrentSYMPage, 2);
              EXPECT_EQ(rig.Caption(WS_VE_CMD_SYMPAGE), "3/3");
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_NORMAL);
              // Previous from page 1: the number page.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_RWDSYM));
              EXPECT_EQ(k->iCurrrentSYMPage, 1);
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_RWDSYM));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(k->type, VE_MODULE_QWERTY_NUMERIC);
              // The letters again.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_SYMCHG));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(k->type, VE_MODULE_QWERTY_MTAP);
            }));
}

TEST(Qwerty, TextEmoticonPagesFollowTheSymbols) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.field->EnableTextEmoticon(TRUE);
              WsVEKeypadInfo* k = rig.Keys();
              ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_NUMERIC));
              EXPECT_EQ(rig.Caption(WS_VE_CMD_SYMPAGE), "1/4");
              // Backwards from the number page: the last emoticon page.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_RWDSYM));
              EXPECT_EQ(k->iCurrrentSYMPage, 3);
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_TEXTEMOTICON);
              EXPECT_EQ(rig.Caption(WS_VE_CMD_SYMPAGE), "4/4");
              // An emoticon key types the whole emoticon.
              EXPECT_EQ(VeAscii(rig.Key(0).mszTitleChar), ":-V");
              EXPECT_TRUE(rig.Release(0));
              EXPECT_EQ(rig.Text(), ":-V");
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_RWDSYM));
              EXPECT_EQ(k->iCurrrentSYMPage, 2);
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_TEXTEMOTICON);
              // Page 1 holds symbols: the symbol set again.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_RWDSYM));
              EXPECT_EQ(k->iCurrrentSYMPage, 1);
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_NORMAL);
              EXPECT_EQ(rig.Caption(WS_VE_CMD_SYMPAGE), "2/4");
              // Forward onto page 2 turns to the emoticon set.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_FWDSYM));
              EXPECT_EQ(k->iCurrrentSYMPage, 2);
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_TEXTEMOTICON);
              // A fresh start of symbol input in the emoticon set opens page 2.
              ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_ALPHA));
              ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_SYMBOL));
              EXPECT_EQ(k->iCurrrentSYMPage, 2);
              EXPECT_EQ(rig.Caption(WS_VE_CMD_SYMPAGE), "3/4");
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_FWDSYM));
              EXPECT_EQ(k->iCurrrentSYMPage, 3);
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_FWDSYM));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_NORMAL);
              EXPECT_EQ(k->iCurrrentSYMPage, 0);
            }));
}

TEST(Qwerty, EnterAndTheStoredLineFeed) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              struct Case {
                bool area;
                BOOL cr;
                const char* typed;
              } cases[] = {{false, TRUE, ""}, {true, TRUE, "\n"}, {true, FALSE, ""}};
              for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.area ? "area" : "field") + (c.cr ? " cr" : ""));
                QwertyRig rig(c.area);
                TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
                rig.pad->EnableCR(c.cr);
                // A fixed symbol key that carries the editor's stored line
                // feed types a line feed into an edit area that takes one.
                const int comma = rig.Button(WS_VE_SYMBOL_1);
                rig.Key(comma).mszTitleChar[0] = 0x20AF;
                rig.Key(comma).mszTitleChar[1] = 0;
                EXPECT_TRUE(rig.Press(comma));
                EXPECT_TRUE(rig.Release(comma));
                EXPECT_EQ(rig.Text(), c.typed);
                EXPECT_FALSE(rig.Key(comma).bSelected);
              }
            }));
}

TEST(Qwerty, ALongDeleteActsOnceAndItsReleaseSendsNothing) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.SetText("hello");
              const int del = rig.Button(VK_HP_CLEAR);
              EXPECT_TRUE(rig.Press(del));
              EXPECT_TRUE(rig.LongPress(del));
              EXPECT_TRUE(rig.Key(del).bLongPressed);
              const std::string afterLong = rig.Text();
              EXPECT_LT(afterLong.size(), 5u);
              EXPECT_TRUE(rig.Release(del));
              EXPECT_EQ(rig.Text(), afterLong);
              EXPECT_FALSE(rig.Key(del).bLongPressed);
              EXPECT_FALSE(rig.Key(del).bSelected);
              EXPECT_EQ(rig.Count(VKEYPAD_NOTIFY_TOUCH_LONGPRESS), 1);
              // Other keys do nothing on a long press.
              rig.SetText("ab");
              const int q = rig.Button('Q');
              EXPECT_TRUE(rig.Press(q));
              EXPECT_TRUE(rig.LongPress(q));
              EXPECT_FALSE(rig.Key(q).bLongPressed);
              EXPECT_EQ(rig.Text(), "ab");
              EXPECT_TRUE(rig.Release(q));
              EXPECT_EQ(rig.Text(), "abq");
            }));
}

TEST(Qwerty, AReleaseBelongsToTheKeyThePressBeganOn) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        QwertyRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        const int q = rig.Button('Q');
        const int w = rig.Button('W');
        EXPECT_TRUE(rig.Press(q));
        EXPECT_TRUE(rig.Release(w));
        EXPECT_EQ(rig.Text(), "q");
        EXPECT_FALSE(rig.pad->IsTouchPressed());
        // A release without its press (the pad holds no touch) is the
        // key's own.
        EXPECT_TRUE(rig.Mm()->DoTouchReleased(WindowSetState(), rig.Touch(EV_TOUCH_RELEASED, w)));
        EXPECT_EQ(rig.Text(), "qw");
        EXPECT_EQ(rig.Keys()->iCurrentButton, w);
      }));
}

TEST(Qwerty, KeysSoundAndVibrateBelowTheBackKey) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              auto count = [] {
                int effects = 0, vibrations = 0;
                for (const AppSndRecord& r : Sounds()) {
                  if (r.call == APP_SND_CALL_PLAY_EFFECT_SOUND) effects++;
                  if (r.call == APP_SND_CALL_PLAY_VIB) vibrations++;
                }
                return std::make_pair(effects, vibrations);
              };
              const auto before = count();
              EXPECT_TRUE(rig.Tap('A'));
              const auto afterLetter = count();
              EXPECT_EQ(afterLetter.first, before.first + 1);
              EXPECT_EQ(afterLetter.second, before.second + 1);
              // The back key (index 38) is silent.
              rig.pad->EnableExitMessageBox(FALSE);
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_BACK));
              EXPECT_EQ(count(), afterLetter);
            }));
}

// A key listener that records the key presses its window receives.
struct QwertyKeySpy : VEZU::CWmKeyEventAdaptor {
  std::vector<UINT16> pressed;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override {
    pressed.push_back(event.key.keyCode);
    return VEZU::CWmKeyEventAdaptor::KeyPressed(pState, event);
  }
};

// A pad listener that destroys the main window when the pad reports done
// (or cancel).
struct QwertyCloser : VEZU::CWmWindowEventAdaptor {
  HWIN main = -1;
  UINT16 code = VEDIT_NOTIFY_SELECTED;
  int done = 0;
  BOOL Notify(WmState*, const WmEvent& event) override {
    if (event.notify.nType == code) {
      done++;
      WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
      return FALSE;
    }
    return TRUE;
  }
};

TEST(Qwerty, DoneReportsToTheOwnerWhichMayCloseThePad) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              {
                QwertyRig rig;
                TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
                EXPECT_TRUE(rig.Tap(WS_VE_CMD_DONE));
                ASSERT_EQ(rig.Count(VEDIT_NOTIFY_SELECTED), 1);
                for (const NotifyRecord& r : rig.spy.records) {
                  if (r.code != VEDIT_NOTIFY_SELECTED) continue;
                  EXPECT_EQ(r.hDest, rig.pad->GetHandle());
                  EXPECT_EQ(r.hSrc, rig.pad->GetMainSimpleWindow());
                }
                EXPECT_FALSE(rig.Key(rig.Button(WS_VE_CMD_DONE)).bSelected);
              }
              // The owner closes the pad on done, or on back (an empty
              // editor: no exit question).
              const struct {
                int key;
                UINT16 code;
              } closes[] = {{WS_VE_CMD_DONE, VEDIT_NOTIFY_SELECTED},
                            {WS_VE_CMD_BACK, VEDIT_NOTIFY_CANCELED}};
              for (const auto& c : closes) {
                SCOPED_TRACE(c.key);
                QwertyRig rig;
                TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
                QwertyCloser closer;
                closer.main = rig.main;
                closer.code = c.code;
                rig.pad->RemoveListener(&rig.spy, LISTENER_TYPE_WINDOW);
                rig.pad->AddWindowListener(&closer);
                const int key = rig.Button(c.key);
                const HWIN hPad = rig.pad->GetHandle();
                CWsVirtualEditModuleManager* mm = rig.Mm();
                const WmEvent release = rig.Touch(EV_TOUCH_RELEASED, key);
                EXPECT_TRUE(rig.Press(key));
                // The release ends as soon as the pad (and the module with
                // it) is gone.
                EXPECT_TRUE(mm->DoTouchReleased(WindowSetState(), release));
                EXPECT_EQ(closer.done, 1);
                EXPECT_FALSE(Mgr()->IsWindowValid(hPad));
                rig.pad = nullptr;
                rig.main = -1;
              }
            }));
}

TEST(Qwerty, BackAsksFirstWhenTextWasTyped) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              // An empty editor: the owner hears cancel at once.
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_BACK));
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_CANCELED), 1);
              // Text and the exit question enabled: a back key press is
              // generated instead, and the owner hears nothing yet.
              EXPECT_TRUE(rig.Tap('X'));
              ASSERT_TRUE(rig.pad->IsExitMessageBoxEnabled());
              QwertyKeySpy keys;
              rig.field->AddKeyListener(&keys);
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_BACK));
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_CANCELED), 1);
              EXPECT_FALSE(rig.Key(rig.Button(WS_VE_CMD_BACK)).bSelected);
              AdvanceMs(10);
              EXPECT_EQ(keys.pressed, std::vector<UINT16>{WS_VE_CMD_BACK});
              rig.field->RemoveListener(&keys, LISTENER_TYPE_KEY);
              // Without the question cancel is reported.
              rig.pad->EnableExitMessageBox(FALSE);
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_BACK));
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_CANCELED), 2);
              EXPECT_EQ(rig.Text(), "x");
            }));
}

TEST(Qwerty, ReleasesFailWithoutAFocusedEditor) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              Mgr()->_SetFocusWindow(rig.main, __FILE__, __LINE__);
              const int q = rig.Button('Q');
              EXPECT_TRUE(rig.Press(q));
              EXPECT_FALSE(rig.Release(q));
              EXPECT_EQ(rig.Text(), "");
              EXPECT_FALSE(WsLines("edit widget is not focused!").empty());
              // A touch outside every key.
              const WmRect& k = rig.pad->GetKeypadRect();
              EXPECT_FALSE(rig.Mm()->DoTouchPressed(
                  WindowSetState(),
                  VeTouch(rig.pad->GetMainSimpleWindow(), EV_TOUCH_PRESSED, k.x + 5, k.y - 400)));
            }));
}

TEST(Qwerty, TheEmoticonModuleRunsRoundItsPages) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              ASSERT_TRUE(rig.Mode(EDIT_INPUTMODE_SYMBOL));
              WsVEKeypadInfo* k = rig.Keys();
              CWsVirtualEditModule* emo = rig.Mm()->GetModule(VE_MODULE_QWERTY_TEXT_EMOTICONS);
              TASK_ASSERT(ASSERT_NE(emo, nullptr));
              emo->BindEditWindow(rig.EditHandle(), [&] {
                WsEditWindowInfo info = {};
                CWsEdit::GetEditWindowInfo(rig.EditHandle(), info);
                return info;
              }());
              // Its captions on the symbol layout: 6 pages of symbols.
              ASSERT_TRUE(emo->Init());
              EXPECT_EQ(rig.Caption(WS_VE_CMD_SYMPAGE), "2/6");
              // Without editor emoticons the pages wrap round.
              const int pages = k->nSYMPage;
              const int rwd = rig.Button(WS_VE_CMD_RWDSYM);
              k->iCurrrentSYMPage = 0;
              EXPECT_TRUE(emo->TouchPressed(WindowSetState(), rig.Touch(EV_TOUCH_PRESSED, rwd)));
              EXPECT_TRUE(emo->TouchReleased(WindowSetState(), rig.Touch(EV_TOUCH_RELEASED, rwd)));
              EXPECT_EQ(k->iCurrrentSYMPage, pages - 1);
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_TEXTEMOTICON);
              EXPECT_EQ(rig.Caption(WS_VE_CMD_SYMPAGE), std::to_string(pages) + "/2");
              const int fwd = rig.Button(WS_VE_CMD_FWDSYM);
              EXPECT_TRUE(emo->TouchReleased(WindowSetState(), rig.Touch(EV_TOUCH_RELEASED, fwd)));
              EXPECT_EQ(k->iCurrrentSYMPage, 0);
              // A key types its whole emoticon.
              std::vector<MCHAR> smile = VeText(":-)");
              for (size_t i = 0; i < smile.size(); i++) rig.Key(0).mszTitleChar[i] = smile[i];
              rig.Key(0).buttonEventType = WS_VE_SYMBOL;
              EXPECT_TRUE(emo->TouchReleased(WindowSetState(), rig.Touch(EV_TOUCH_RELEASED, 0)));
              EXPECT_EQ(rig.Text(), ":-)");
              // With editor emoticons, past the last page is the number page.
              rig.field->EnableTextEmoticon(TRUE);
              k->iCurrrentSYMPage = pages - 1;
              EXPECT_TRUE(emo->TouchReleased(WindowSetState(), rig.Touch(EV_TOUCH_RELEASED, fwd)));
              EXPECT_EQ(rig.pad->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(rig.pad->GetSymbolType(), EDIT_SYMBOLMODE_NORMAL);
            }));
}

TEST(Qwerty, DoneAndBackServeTheAddWordField) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              CWsLibSetDefaultlValue();
              CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                                           MAIN_STYLE_DISPLAY_DIRECTION | MAIN_STYLE_SOFTKEY, 0, 0,
                                           240, 320);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              const HWIN main = m->GetHandle();
              NotifySpy spy;
              WsListenerVector listeners = {&spy};
              const WmRect& c = m->GetClientRect();
              CWsVirtualEdit* ve = CWsVirtualEdit::Create(main, 1, 0, 0, c.w, c.h, &listeners);
              TASK_ASSERT(ASSERT_NE(ve, nullptr));
              Mgr()->_SetFocusWindow(ve->GetEditWindow(), __FILE__, __LINE__);
              std::vector<MCHAR> see = VeText("see ");
              ve->SetEditWindowText(see.data());
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              ve->SetInputTypeByCompute(EDIT_INPUTTYPE_QWERTY);
              ASSERT_EQ(ve->GetLayoutManager()->GetKeypadInfo()->type, VE_MODULE_QWERTY_MTAP);
              CWsVirtualEditModuleManager* mm = ve->GetModuleManager();
              WsVEKeypadInfo* k = ve->GetLayoutManager()->GetKeypadInfo();
              auto tap = [&](int key) {
                int b = -1;
                for (int i = 0; i < k->nTotalButton && b < 0; i++)
                  if (k->buttonInfo[i].buttonEventType == key) b = i;
                if (b < 0) return FALSE;
                const WmRect& rc = k->buttonInfo[b].rcUnSelected;
                const WmRect& kp = ve->GetKeypadRect();
                const int x = kp.x + rc.x + rc.w / 2, y = kp.y + rc.y + rc.h / 2;
                mm->DoTouchPressed(WindowSetState(),
                                   VeTouch(ve->GetMainSimpleWindow(), EV_TOUCH_PRESSED, x, y));
                return mm->DoTouchReleased(
                    WindowSetState(), VeTouch(ve->GetMainSimpleWindow(), EV_TOUCH_RELEASED, x, y));
              };
              auto count = [&](UINT16 code) {
                int n = 0;
                for (const NotifyRecord& r : spy.records) n += r.code == code ? 1 : 0;
                return n;
              };
              // The add-word field takes the letters (its first one capital);
              // done puts the word in.
              // (The field opens on the 12-key pad in portrait: the QWERTY
              // layout is chosen again.)
              EXPECT_TRUE(ve->CreateUdbEditWindow());
              ve->SetInputTypeByCompute(EDIT_INPUTTYPE_QWERTY);
              ASSERT_EQ(k->type, VE_MODULE_QWERTY_MTAP);
              ASSERT_EQ(mm->GetCurrentModule()->GetEditWindow(), ve->GetUDBEditWindow());
              // Letters or symbols only: the switches are off while the
              // field is open.
              EXPECT_TRUE(k->buttonInfo[31].bDisabled);  // mode
              EXPECT_TRUE(k->buttonInfo[20].bDisabled);  // letters / symbols
              EXPECT_TRUE(tap('O'));
              EXPECT_TRUE(tap('K'));
              EXPECT_TRUE(tap(WS_VE_CMD_DONE));
              EXPECT_EQ(ve->GetUDBEditWindow(), -1);
              EXPECT_EQ(ve->GetVEState(), VE_STATE_EDIT);
              std::vector<MCHAR> buf(32, 0);
              ve->GetEditWindowText(buf.data(), (int)buf.size());
              EXPECT_EQ(VeAscii(buf.data()), "see Ok");
              EXPECT_EQ(count(VEDIT_NOTIFY_SELECTED), 0);
              // Back drops the field and its word, and the owner hears nothing.
              EXPECT_TRUE(ve->CreateUdbEditWindow());
              ve->SetInputTypeByCompute(EDIT_INPUTTYPE_QWERTY);
              EXPECT_TRUE(tap('X'));
              EXPECT_TRUE(tap(WS_VE_CMD_BACK));
              EXPECT_EQ(ve->GetUDBEditWindow(), -1);
              ve->GetEditWindowText(buf.data(), (int)buf.size());
              EXPECT_EQ(VeAscii(buf.data()), "see Ok");
              EXPECT_EQ(count(VEDIT_NOTIFY_CANCELED), 0);
              // Without the field done is the owner's.
              Mgr()->_SetFocusWindow(ve->GetEditWindow(), __FILE__, __LINE__);
              EXPECT_TRUE(tap(WS_VE_CMD_DONE));
              EXPECT_EQ(count(VEDIT_NOTIFY_SELECTED), 1);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(Qwerty, AModuleWithoutItsTouchRecordIgnoresTouches) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        QwertyRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        // The module object is made, its touch record is not.
        capture::ExpectReports(ASSERTION_ASSERT, "memory full");  // the heap's own report
        MemTestFailAllocation(2);
        CWsVirtualEditModule* emo = rig.Mm()->GetModule(VE_MODULE_QWERTY_TEXT_EMOTICONS);
        MemTestFailAllocation(0);
        TASK_ASSERT(ASSERT_NE(emo, nullptr));
        EXPECT_EQ(SysGetLastError(), 0x20029u);
        EXPECT_FALSE(WsLines("Information pointer of constructor window is invalid").empty());
        const int q = rig.Button('Q');
        EXPECT_FALSE(emo->TouchPressed(WindowSetState(), rig.Touch(EV_TOUCH_PRESSED, q)));
        EXPECT_FALSE(emo->TouchReleased(WindowSetState(), rig.Touch(EV_TOUCH_RELEASED, q)));
        EXPECT_FALSE(emo->TouchLongPressed(WindowSetState(), rig.Touch(EV_TOUCH_LONGPRESSED, q)));
        EXPECT_EQ(rig.Text(), "");
      }));
}

// The language key opens the pad's language menu and springs back; a
// settings list without a language the keypad knows opens none.
TEST(Qwerty, TheLanguageKeyOpensTheLanguageMenu) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              const UINT8 list[] = {LOC_LANG_THAI, LOC_LANG_ENGLISH};
              SettingSvcLanguageSetT9List(list, 2);
              const int key = rig.Button(WS_VE_CMD_LANCHG);
              TASK_ASSERT(ASSERT_GE(key, 0));
              EXPECT_TRUE(rig.Tap(WS_VE_CMD_LANCHG));
              const HWIN menu = rig.pad->GetLangMenuBoxWindow();
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(menu)));
              EXPECT_EQ(rig.pad->GetVEState(), VE_STATE_LANGCHG);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), menu);
              CWsMenuBox* box = CWsMenuBox::FromHandle(menu);
              TASK_ASSERT(ASSERT_NE(box, nullptr));
              EXPECT_EQ(box->GetItemCount(), 2);
              EXPECT_EQ(box->GetPositionByCommand(LOC_LANG_THAI), 0);
              EXPECT_EQ(box->GetPositionByCommand(LOC_LANG_ENGLISH), 1);
              EXPECT_FALSE(rig.Key(key).bSelected);
              // A second opening replaces the first menu.
              EXPECT_TRUE(rig.pad->CreateLangMenuBox());
              EXPECT_FALSE(Mgr()->IsWindowValid(menu));
              const UINT8 unknown[] = {99};
              SettingSvcLanguageSetT9List(unknown, 1);
              EXPECT_TRUE(rig.pad->CreateLangMenuBox());
              EXPECT_EQ(rig.pad->GetLangMenuBoxWindow(), -1);
              EXPECT_EQ(rig.pad->GetVEState(), VE_STATE_EDIT);
            }));
}

TEST(Qwerty, GoldenKeypadAndTypingBalloon) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              QwertyRig rig;
              TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
              rig.Draw();
              SnapPanel("qwerty_keypad");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/qwerty_keypad.png"));
              // A pressed letter shows its balloon over the keys beside it.
              const int s = rig.Button('S');
              EXPECT_TRUE(rig.Press(s));
              EXPECT_TRUE(rig.Keys()->bIsTypingEffect);
              EXPECT_FALSE(rig.Keys()->bFnButton);
              SnapPanel("qwerty_balloon");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/qwerty_balloon.png"));
              // After the release the covered keys are drawn again: with the
              // typed letter taken out, the panel is the keypad's again, the
              // keys in capitals for the start of the text.
              EXPECT_TRUE(rig.Release(s));
              EXPECT_EQ(rig.Text(), "s");
              rig.SetText("");
              Mgr()->_DrawWindow(rig.field->GetHandle(), TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(rig.field->GetHandle());
              SnapPanel("qwerty_keypad_capitals");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/qwerty_keypad_capitals.png"));
            }));
}

}  // namespace
