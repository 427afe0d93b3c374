// Tests of the full-screen virtual edit: creation with its editor frame,
// edit area and keypad geometry, the text the owner sets and reads back,
// the soft keys (accept, cancel, cancel after keypad typing with and without
// the exit question), replacing the editor (rectangle checks, form
// defaults, a password field's English keypad), the soft-key bar, the
// language menu of the language key, a tap on the editor frame taking a
// Chinese candidate, the add-word field opened (with the current
// candidate) and
// accepted, destruction with everything open, and goldens of the window
// and of its language menu (golden/vefull_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditExitMessageBox.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsMenuBox.h"
#include "CWsVirtualEdit.h"
#include "CWsWinSet.h"
#include "WsEditChnCommonCIF.h"
#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "WsWidgetTestSupport.h"
#include "settingsvc/SettingSvc.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using namespace vetest;

// The owner's main window as a combo box makes it (indicator and soft
// keys, no title), the virtual edit over its client area, a spy on the
// virtual edit's notifications.
struct VeFullRig {
  HWIN main = -1;
  CWsVirtualEdit* ve = nullptr;
  NotifySpy* spy = nullptr;

  VeFullRig() {
    CWsLibSetDefaultlValue();
    CWsMain* m = CWsMain::Create(
        hDefaultMain, SCREEN_0,
        MAIN_STYLE_DISPLAY_DIRECTION | MAIN_STYLE_INDICATOR | MAIN_STYLE_SOFTKEY, 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    spy = new NotifySpy();
    WsListenerVector listeners = {spy};
    const WmRect& c = m->GetClientRect();
    ve = CWsVirtualEdit::Create(main, 1, 0, 0, c.w, c.h, &listeners);
    if (ve != nullptr) Mgr()->_SetFocusWindow(ve->GetEditWindow(), __FILE__, __LINE__);
  }
  ~VeFullRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
    delete spy;
  }
  void Draw() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  int Count(UINT16 code) const {
    int n = 0;
    for (const NotifyRecord& r : spy->records)
      if (r.code == code) n++;
    return n;
  }
  CWsMainSoftkey* Bar() {
    CWsMain* m = dynamic_cast<CWsMain*>(Mgr()->GetWindow(main));
    return m != nullptr ? m->GetMainSoftkeyWindow() : nullptr;
  }
  std::string Text() {
    std::vector<MCHAR> buf((size_t)ve->GetEditWindowTextLength() + 1, 0);
    ve->GetEditWindowText(buf.data(), (int)buf.size());
    return VeAscii(buf.data());
  }
};

TEST(VeFull, CreationBuildsFrameEditorAndKeypadBelowIt) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              CWsVirtualEdit* ve = rig.ve;
              EXPECT_EQ(ve->GetWindowType(), WINDOW_VIRTUALEDIT);
              EXPECT_STREQ(ve->GetClassName(), "CWsVirtualEdit");
              // The editor is an edit area in the frame, the frame in the
              // keypad's simple window; the editor knows the virtual edit.
              CWsEditArea* area = CWsEditArea::FromHandle(ve->GetEditWindow());
              TASK_ASSERT(ASSERT_NE(area, nullptr));
              VEZU::CWmWindow* frame = Mgr()->GetWindow(ve->GetEditSimpleWindow());
              TASK_ASSERT(ASSERT_NE(frame, nullptr));
              EXPECT_EQ(area->GetParentWindow(), frame);
              EXPECT_EQ(frame->GetParentWindow(), Mgr()->GetWindow(ve->GetMainSimpleWindow()));
              EXPECT_EQ(area->GetVirtualKeypadWindow(), ve->GetHandle());
              EXPECT_EQ(ve->GetUDBEditSimpleWindow(), -1);
              // Portrait: editor area 63 high, the control strip (30), the
              // keypad over the rest of the main window's client area.
              const WmRect& client = Mgr()->GetWindow(rig.main)->GetClientRect();
              EXPECT_EQ(ve->GetEditWinRect().h, 63);
              EXPECT_EQ(ve->GetEditWinRect().w, client.w);
              EXPECT_EQ(frame->GetWindowRect().h, 63);
              EXPECT_EQ(ve->GetKeypadRect().y, 93);
              EXPECT_EQ(ve->GetKeypadRect().h, client.h - 93);
              EXPECT_EQ(ve->GetApplSetEditRect().w, -1);
              // A dead parent makes nothing.
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              capture::ExpectReports(ASSERTION_REQUIRE, "pVirtualEdit != NULL");
              EXPECT_EQ(CWsVirtualEdit::Create(12345, 1, 0, 0, 240, 253), nullptr);
              EXPECT_EQ(CWsVirtualEdit::CreateInForm(12345, 1, 0, WS_FORM_VIRTUALEDIT, 1), nullptr);
            }));
}

TEST(VeFull, TextSetByTheOwnerIsReadBack) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              EXPECT_EQ(rig.ve->GetEditWindowTextLength(), 0);
              std::vector<MCHAR> t = VeText("Hello");
              EXPECT_TRUE(rig.ve->SetEditWindowText(t.data()));
              EXPECT_EQ(rig.ve->GetEditWindowTextLength(), 5);
              EXPECT_EQ(rig.Text(), "Hello");
              rig.Draw();
              EXPECT_EQ(rig.Text(), "Hello");
              // A buffer too small for the text gets what fits, terminated.
              MCHAR small[4] = {1, 1, 1, 1};
              EXPECT_TRUE(rig.ve->GetEditWindowText(small, 4));
              EXPECT_EQ(VeAscii(small), "Hel");
              // A refused replacement keeps the editor and its text.
              capture::ExpectReports(ASSERTION_REQUIRE, "( rectW <= m_editWinRect.w)");
              EXPECT_FALSE(rig.ve->SetEditWindow(WINDOW_EDITFIELD, 0, -1, -1, 1000, -1));
              EXPECT_EQ(rig.Text(), "Hello");
            }));
}

TEST(VeFull, SoftKeysAcceptAndCancel) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              rig.Draw();
              const HWIN edit = rig.ve->GetEditWindow();
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), edit);
              // Accept.
              Key(EV_KEY_PRESSED, 1482);
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_SELECTED), 1);
              ASSERT_FALSE(rig.spy->records.empty());
              EXPECT_EQ(rig.spy->records.back().hSrc, edit);
              // Cancel before the keypad was touched: no question, even
              // after the text changed.
              std::vector<MCHAR> t = VeText("abc");
              rig.ve->SetEditWindowText(t.data());
              Key(EV_KEY_PRESSED, 1227);
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_CANCELED), 1);
              EXPECT_EQ(rig.ve->GetExitMessageBox(), nullptr);
              // The keypad is touched (the text is copied); once the text
              // differs from that copy, cancel asks first.
              const WmRect& k = rig.ve->GetKeypadRect();
              rig.ve->TouchPressedForMainSimple(
                  WindowSetState(),
                  VeTouch(rig.ve->GetMainSimpleWindow(), EV_TOUCH_PRESSED, k.x + 10, k.y + 10));
              ASSERT_NE(rig.ve->GetCompareText(), nullptr);
              EXPECT_EQ(VeAscii(rig.ve->GetCompareText()), "abc");
              // Unchanged text: no question.
              Key(EV_KEY_PRESSED, 1227);
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_CANCELED), 2);
              t = VeText("abcd");
              rig.ve->SetEditWindowText(t.data());
              Mgr()->_SetFocusWindow(edit, __FILE__, __LINE__);
              Key(EV_KEY_PRESSED, 1227);
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_CANCELED), 2);
              EXPECT_NE(rig.ve->GetExitMessageBox(), nullptr);
              // With the question switched off cancel reports at once.
              rig.ve->EnableExitMessageBox(FALSE);
              rig.ve->KeyPressedForEdit(WindowSetState(), [&] {
                WmEvent e = {};
                e.key.type = EV_KEY_PRESSED;
                e.key.keyCode = 1227;
                e.key.hDestWindow = edit;
                return e;
              }());
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_CANCELED), 3);
              // The owner destroys the virtual edit with the question open.
              const HWIN hExit = rig.ve->GetExitMessageBox()->GetExitMessageBox();
              WmManagerDestroyWindow(Mgr(), rig.ve->GetHandle(), TRUE, FALSE);
              EXPECT_FALSE(Mgr()->IsWindowValid(hExit));
            }));
}

// The handset's own keys type in the editor as the keypad's do: a digit
// key pressed three times shows each of its letters in turn and gives the
// third once the letter ends, the clear key takes it away again, and the editor is left
// taking only its keypad's keys between them.
TEST(VeFull, HandsetKeysTypeInTheEditor) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              rig.Draw();
              AdvanceMs(100);
              CWsEditArea* area = CWsEditArea::FromHandle(rig.ve->GetEditWindow());
              TASK_ASSERT(ASSERT_NE(area, nullptr));
              // The letter shown follows each press of the key.
              for (int i = 0; i < 3; ++i) {
                Key(EV_KEY_PRESSED, '4');
                Key(EV_KEY_RELEASED, '4');
                AdvanceMs(100);
                const MCHAR* shown = WmTextGetString(area->GetHText());
                TASK_ASSERT(ASSERT_NE(shown, nullptr));
                EXPECT_EQ(VeAscii(shown), rig.Text()) << i;
              }
              AdvanceMs(3000);
              const std::string typed = rig.Text();
              EXPECT_EQ(typed.size(), 1u) << typed;
              EXPECT_TRUE(typed == "i" || typed == "I") << typed;
              EXPECT_FALSE(area->IsVirtualKeypadKeyEvent());
              Key(EV_KEY_PRESSED, VK_HP_CLEAR);
              Key(EV_KEY_RELEASED, VK_HP_CLEAR);
              AdvanceMs(100);
              EXPECT_EQ(rig.Text(), "");
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_CANCELED), 0);
            }));
}

TEST(VeFull, AListenerMayDestroyTheWindowOnAccept) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              rig.Draw();
              // The owner destroys its main window, and the virtual edit
              // with it, inside the notification.
              struct Closer : VEZU::CWmWindowEventAdaptor {
                HWIN main = -1;
                BOOL Notify(WmState*, const WmEvent& e) override {
                  if (e.notify.nType == VEDIT_NOTIFY_SELECTED)
                    WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
                  return TRUE;
                }
              };
              Closer* closer = new Closer();
              closer->main = rig.main;
              rig.ve->AddWindowListener(closer);
              const HWIN ve = rig.ve->GetHandle();
              Key(EV_KEY_PRESSED, 1482);
              EXPECT_FALSE(Mgr()->IsWindowValid(ve));
              EXPECT_FALSE(Mgr()->IsWindowValid(rig.main));
              delete closer;
            }));
}

TEST(VeFull, ReplacingTheEditorChecksItsRectangle) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              CWsVirtualEdit* ve = rig.ve;
              const HWIN first = ve->GetEditWindow();
              const int w = ve->GetEditWinRect().w;
              const int h = ve->GetEditWinRect().h;
              // One pixel too wide or too high: refused, old editor kept.
              capture::ExpectReports(ASSERTION_REQUIRE, "( rectW <= m_editWinRect.w)");
              EXPECT_FALSE(ve->SetEditWindow(WINDOW_EDITFIELD, 0, 0, 0, w + 1, 30));
              capture::ExpectReports(ASSERTION_REQUIRE, "( rectH <= m_editWinRect.h)");
              EXPECT_FALSE(ve->SetEditWindow(WINDOW_EDITFIELD, 0, 0, 0, 100, h + 1));
              EXPECT_EQ(ve->GetEditWindow(), first);
              // Exactly as wide: an edit field at the application's rectangle.
              EXPECT_TRUE(ve->SetEditWindow(WINDOW_EDITFIELD, 0, 4, 6, w, 30));
              EXPECT_FALSE(Mgr()->IsWindowValid(first));
              CWsEditField* field = CWsEditField::FromHandle(ve->GetEditWindow());
              TASK_ASSERT(ASSERT_NE(field, nullptr));
              EXPECT_EQ(field->GetVirtualKeypadWindow(), ve->GetHandle());
              EXPECT_EQ(ve->GetApplSetEditRect().x, 4);
              EXPECT_EQ(ve->GetApplSetEditRect().y, 6);
              EXPECT_EQ(ve->GetApplSetEditRect().w, w);
              EXPECT_EQ(field->GetWindowRect().w, w);
              // An edit area takes its form; the application rectangle goes.
              EXPECT_TRUE(ve->SetEditWindow(WINDOW_EDITAREA, 2, -1, -1, -1, -1));
              EXPECT_NE(CWsEditArea::FromHandle(ve->GetEditWindow()), nullptr);
              EXPECT_EQ(ve->GetApplSetEditRect().w, -1);
              // Another window type is no editor.
              capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
              EXPECT_FALSE(ve->SetEditWindow(WINDOW_VIRTUALEDIT, 0, -1, -1, -1, -1));
              capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
              EXPECT_FALSE(ve->SetEditWindowInForm(WINDOW_VIRTUALEDIT, 0, -1, -1, -1));
              // A password field from the default form switches to English.
              EXPECT_TRUE(
                  ve->SetEditWindowInForm(WINDOW_EDITFIELD, EDITFIELD_STYLE_PASSWORD, -1, -1, -1));
              field = CWsEditField::FromHandle(ve->GetEditWindow());
              TASK_ASSERT(ASSERT_NE(field, nullptr));
              EXPECT_EQ(ve->GetLanguageID(), LOC_LANG_ENGLISH);
              WmRect formRect = {0, 0, 0, 0};
              EXPECT_TRUE(RsrcFormWindowGetRect(field->GetHandle(), &formRect));
              EXPECT_EQ(field->GetWindowRect().w, formRect.w);
              // The text functions follow the new editor.
              std::vector<MCHAR> t = VeText("pw");
              EXPECT_TRUE(ve->SetEditWindowText(t.data()));
              EXPECT_EQ(rig.Text(), "pw");
            }));
}

TEST(VeFull, SoftKeyBarShowsDoneAndTheLanguage) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              rig.Draw();
              CWsMainSoftkey* bar = rig.Bar();
              TASK_ASSERT(ASSERT_NE(bar, nullptr));
              EXPECT_TRUE(rig.ve->RefreshMainSoftKey());
              MCHAR text[16] = {};
              EXPECT_TRUE(bar->GetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, text, 16));
              EXPECT_EQ(VeAscii(text), "Done");
              EXPECT_TRUE(bar->IsMainSoftKeyEnabled(MAIN_LEFT_SOFT_KEY));
              EXPECT_TRUE(bar->GetMainSoftKeyText(MAIN_RIGHT_SOFT_KEY, text, 16));
              EXPECT_EQ(VeAscii(text), "Eng");
              EXPECT_TRUE(bar->IsMainSoftKeyEnabled(MAIN_RIGHT_SOFT_KEY));
              // In the add-word state the language key is off.
              rig.ve->SetVEState(VE_STATE_ADDWORD);
              EXPECT_TRUE(rig.ve->RefreshMainSoftKey());
              EXPECT_FALSE(bar->IsMainSoftKeyEnabled(MAIN_RIGHT_SOFT_KEY));
              rig.ve->SetVEState(VE_STATE_EDIT);
              // A password editor has no language choice either.
              EXPECT_TRUE(rig.ve->SetEditWindowInForm(WINDOW_EDITFIELD, EDITFIELD_STYLE_PASSWORD,
                                                      -1, -1, -1));
              EXPECT_TRUE(rig.ve->RefreshMainSoftKey());
              EXPECT_FALSE(bar->IsMainSoftKeyEnabled(MAIN_RIGHT_SOFT_KEY));
            }));
}

// The items of a menu box: (text, command) in order.
std::vector<std::pair<std::string, int>> VeMenuItems(HWIN hMenu) {
  std::vector<std::pair<std::string, int>> out;
  CWsMenuBox* box = CWsMenuBox::FromHandle(hMenu);
  for (int i = 0; box != nullptr && i < box->GetItemCount(); i++) {
    MCHAR text[64] = {};
    box->GetTextItem(i, text);
    int id = -1;
    for (int c = 0; c < LOC_LANG_MAX && id == -1; c++)
      if (box->GetPositionByCommand(c) == i) id = c;
    out.emplace_back(VeAscii(text), id);
  }
  return out;
}

void VeStroke(UINT16 key) {
  Key(EV_KEY_PRESSED, key);
  Key(EV_KEY_RELEASED, key);
}

// The language key (the right soft key) opens the menu of the languages
// the predictive text offers that the keypad knows, in the settings'
// order; choosing one switches the editor and the keypad to it and its
// letters (pinyin for simplified Chinese) and tells the owner; choosing
// the current one only gives the editor the focus back.
TEST(VeFull, TheLanguageKeyOffersThePredictiveLanguagesAndSwitches) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              CWsVirtualEdit* ve = rig.ve;
              const UINT8 list[] = {LOC_LANG_ENGLISH, 99, LOC_LANG_CHINESE_S, LOC_LANG_THAI};
              SettingSvcLanguageSetT9List(list, 4);
              rig.Draw();
              const HWIN edit = ve->GetEditWindow();
              using Item = std::pair<std::string, int>;
              Key(EV_KEY_PRESSED, 1484);
              const HWIN menu = ve->GetLangMenuBoxWindow();
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(menu)));
              EXPECT_EQ(ve->GetVEState(), VE_STATE_LANGCHG);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), menu);
              EXPECT_EQ(VeMenuItems(menu), (std::vector<Item>{{"English", LOC_LANG_ENGLISH},
                                                              {"Chinese (simplified)", 31},
                                                              {"Thai", 47}}));
              // The pad's own focus goes to the open menu.
              Mgr()->_SetFocusWindow(ve->GetHandle(), __FILE__, __LINE__);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), menu);
              // Simplified Chinese (on a touch handset the first navigation
              // key only switches the focus look on).
              VeStroke(VK_HP_DOWN);
              VeStroke(VK_HP_DOWN);
              TASK_ASSERT(ASSERT_EQ(CWsMenuBox::FromHandle(menu)->GetSelectedItemIndex(), 1));
              VeStroke(VK_HP_OK);
              EXPECT_FALSE(Mgr()->IsWindowValid(menu));
              EXPECT_EQ(ve->GetLangMenuBoxWindow(), -1);
              EXPECT_EQ(ve->GetVEState(), VE_STATE_EDIT);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), edit);
              EXPECT_EQ(ve->GetLanguageID(), LOC_LANG_CHINESE_S);
              int language = -1;
              ve->GetEdit()->GetLanguageByCompute(&language);
              EXPECT_EQ(language, LOC_LANG_CHINESE_S);
              EXPECT_EQ(ve->GetInputMode(), EDIT_INPUTMODE_CHINESE_Pinyin);
              EXPECT_EQ(rig.Count(EDIT_NOTIFY_LANGUAGE_CHANGED), 1);
              const NotifyRecord& told = rig.spy->records.back();
              EXPECT_EQ(told.code, EDIT_NOTIFY_LANGUAGE_CHANGED);
              EXPECT_EQ(told.param1, (ULONG)LOC_LANG_ENGLISH);
              EXPECT_EQ(told.param2, (ULONG)LOC_LANG_CHINESE_S);
              // The same language again changes nothing.
              Key(EV_KEY_PRESSED, 1484);
              VeStroke(VK_HP_DOWN);
              VeStroke(VK_HP_OK);
              EXPECT_EQ(rig.Count(EDIT_NOTIFY_LANGUAGE_CHANGED), 1);
              EXPECT_EQ(ve->GetInputMode(), EDIT_INPUTMODE_CHINESE_Pinyin);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), edit);
              // Back to English and its letters; a closed menu only returns.
              Key(EV_KEY_PRESSED, 1484);
              VeStroke(VK_HP_OK);
              EXPECT_EQ(ve->GetLanguageID(), LOC_LANG_ENGLISH);
              EXPECT_EQ(ve->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(rig.Count(EDIT_NOTIFY_LANGUAGE_CHANGED), 2);
              Key(EV_KEY_PRESSED, 1484);
              VeStroke(VK_HP_RIGHTEASY);
              EXPECT_EQ(ve->GetLangMenuBoxWindow(), -1);
              EXPECT_EQ(ve->GetVEState(), VE_STATE_EDIT);
              EXPECT_EQ(ve->GetLanguageID(), LOC_LANG_ENGLISH);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), edit);
            }));
}

// The editor frame passes its presses and releases to the Chinese front
// end: a tap on a candidate of the open selection box takes it.
TEST(VeFull, ATapOnTheFrameTakesTheChineseCandidateUnderIt) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              CWsVirtualEdit* ve = rig.ve;
              rig.Draw();
              TASK_ASSERT(ASSERT_TRUE(ve->SetLanguage(LOC_LANG_CHINESE_S)));
              TASK_ASSERT(ASSERT_EQ(ve->GetEdit()->GetInputMode(), EDIT_INPUTMODE_CHINESE_Pinyin));
              const HWIN edit = ve->GetEditWindow();
              VeStroke('6');
              VeStroke('4');
              TASK_ASSERT(ASSERT_TRUE(WsIsDrawCHNInputBox(edit)));
              WmRect box{0, 0, 0, 0};
              TASK_ASSERT(ASSERT_TRUE(WsGetEditChnCommonSelectionBoxRect(edit, &box)));
              // The first candidate of the row under the spellings.
              const int x =
                  box.x +
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_X) + 3;
              const int y =
                  box.y - Mgr()->GetWindow(edit)->GetAbsRect().y +
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT) +
                  CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_Y) + 3;
              const HWIN frame = ve->GetEditSimpleWindow();
              EXPECT_TRUE(ve->TouchPressedForEditSimple(WindowSetState(),
                                                        VeTouch(frame, EV_TOUCH_PRESSED, x, y)));
              EXPECT_TRUE(ve->TouchReleasedForEditSimple(WindowSetState(),
                                                         VeTouch(frame, EV_TOUCH_RELEASED, x, y)));
              std::vector<MCHAR> text((size_t)ve->GetEditWindowTextLength() + 1, 0);
              ve->GetEditWindowText(text.data(), (int)text.size());
              EXPECT_EQ(std::u16string(text.begin(), text.end() - 1), u"\u7C73");
            }));
}

TEST(VeFull, GoldenLanguageMenu) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              const UINT8 list[] = {LOC_LANG_ENGLISH, LOC_LANG_INDONESIAN, LOC_LANG_VIETNAMESE};
              SettingSvcLanguageSetT9List(list, 3);
              std::vector<MCHAR> t = VeText("Meet at noon");
              rig.ve->SetEditWindowText(t.data());
              rig.Draw();
              rig.ve->RefreshMainSoftKey();
              rig.Draw();
              Key(EV_KEY_PRESSED, 1484);
              TASK_ASSERT(ASSERT_NE(rig.ve->GetLangMenuBoxWindow(), -1));
              SnapPanel("vefull_language_menu");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/vefull_language_menu.png"));
            }));
}

// The full-screen edit's own parse of its editor's state bits: a cursor
// move asks for the keypad's whole drawing from an edit area too, a commit
// on a handwriting layout is named for the full-screen edit, and a mode
// change refreshes the soft keys with the labels.
TEST(VeFull, ItsOwnParseOfTheEditorsStateBits) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        VeFullRig rig;
        TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
        CWsVirtualEdit* ve = rig.ve;
        rig.Draw();
        TASK_ASSERT(ASSERT_TRUE(ve->IsInitialized()));
        ve->SetFirstDrawingBackground(FALSE);
        *ve->GetEditStateBits() = 1u << VE_STATEBIT_CURSOR_MOVED;
        EXPECT_TRUE(ve->EditAreaParseStateBits());
        EXPECT_TRUE(ve->IsFirstDrawingBackground());
        // A mode change: the right soft key shows the language again.
        CWsMainSoftkey* bar = rig.Bar();
        TASK_ASSERT(ASSERT_NE(bar, nullptr));
        bar->SetMainSoftKeyText(MAIN_RIGHT_SOFT_KEY, VeText("x").data());
        *ve->GetEditStateBits() = 1u << VE_STATEBIT_MODE_CHANGED;
        EXPECT_TRUE(ve->EditAreaParseStateBits());
        MCHAR text[16] = {};
        EXPECT_TRUE(bar->GetMainSoftKeyText(MAIN_RIGHT_SOFT_KEY, text, 16));
        EXPECT_EQ(VeAscii(text), "Eng");
        EXPECT_TRUE(ve->SetInputTypeByCompute(EDIT_INPUTTYPE_HWR));
        *ve->GetEditStateBits() = 1u << VE_STATEBIT_COMPOSITION_END;
        ve->EditAreaParseStateBits();
        EXPECT_FALSE(
            WsLines("CWsVirtualEdit::EditAreaParseStateBits : HWR is not possible").empty());
        EXPECT_TRUE(
            WsLines("CWsVirtualEditPad::EditAreaParseStateBits : HWR is not possible").empty());
      }));
}

TEST(VeFull, AddWordFieldOpensAndReturnsToEditing) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              std::vector<MCHAR> t = VeText("see ");
              rig.ve->SetEditWindowText(t.data());
              rig.Draw();
              CWsVirtualEdit* ve = rig.ve;
              EXPECT_TRUE(ve->CreateUdbEditWindow());
              EXPECT_EQ(ve->GetVEState(), VE_STATE_ADDWORD);
              CWsEditField* udb = CWsEditField::FromHandle(ve->GetUDBEditWindow());
              TASK_ASSERT(ASSERT_NE(udb, nullptr));
              const HWIN hUdb = udb->GetHandle();
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), hUdb);
              EXPECT_EQ(udb->GetLimitLength(), 64);
              EXPECT_EQ(udb->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(ve->GetInputMode(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(Mgr()->GetWindow(ve->GetEditSimpleWindow())->GetWindowVisibility(),
                        WINDOW_STATE_HIDE);
              // Accepting an empty field changes nothing and returns.
              Key(EV_KEY_PRESSED, 1482);
              EXPECT_EQ(ve->GetVEState(), VE_STATE_EDIT);
              EXPECT_EQ(ve->GetUDBEditWindow(), -1);
              EXPECT_FALSE(Mgr()->IsWindowValid(hUdb));
              EXPECT_EQ(rig.Text(), "see ");
              EXPECT_EQ(Mgr()->GetWindow(ve->GetEditSimpleWindow())->GetWindowVisibility(),
                        WINDOW_STATE_SHOW);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), ve->GetEditWindow());
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_SELECTED), 0);
              // A typed word goes into the text at the cursor.
              EXPECT_TRUE(ve->CreateUdbEditWindow());
              udb = CWsEditField::FromHandle(ve->GetUDBEditWindow());
              TASK_ASSERT(ASSERT_NE(udb, nullptr));
              rig.Draw();
              std::vector<MCHAR> w = VeText("word");
              udb->SetTextByComputeEx(w.data());
              EXPECT_TRUE(ve->UDBEditOKPressed());
              EXPECT_EQ(rig.Text(), "see word");
              EXPECT_EQ(ve->GetVEState(), VE_STATE_EDIT);
              // The right soft key on the field closes it without a word.
              EXPECT_TRUE(ve->CreateUdbEditWindow());
              Key(EV_KEY_PRESSED, 1227);
              EXPECT_EQ(ve->GetUDBEditWindow(), -1);
              EXPECT_EQ(ve->GetVEState(), VE_STATE_EDIT);
              EXPECT_EQ(rig.Text(), "see word");
              EXPECT_EQ(rig.Count(VEDIT_NOTIFY_CANCELED), 0);
              // Cancelled from the module's side.
              EXPECT_TRUE(ve->CreateUdbEditWindow());
              EXPECT_TRUE(ve->UDBEditCancelPressed());
              EXPECT_EQ(ve->GetUDBEditWindow(), -1);
              EXPECT_EQ(ve->GetVEState(), VE_STATE_EDIT);
              // Left open when the owner destroys everything.
              EXPECT_TRUE(ve->CreateUdbEditWindow());
            }));
}

// The add-word field opens with the candidate the editor shows for the word
// it composes.
TEST(VeFull, TheAddWordFieldTakesTheCurrentCandidate) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              for (int current : {1, 2}) {
                SCOPED_TRACE(current);
                VeFullRig rig;
                TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
                CWsVirtualEdit* ve = rig.ve;
                std::vector<MCHAR> t = VeText("see gel");
                ve->SetEditWindowText(t.data());
                rig.Draw();
                void* ime = ve->GetEdit()->GetImeState();
                std::vector<MCHAR> a = VeText("gel"), b = VeText("hem");
                const WCHAR* words[] = {a.data(), b.data()};
                TASK_ASSERT(ASSERT_TRUE(WmImeTestSetComposition(ime, 3)));
                TASK_ASSERT(ASSERT_TRUE(WmImeTestSetCandidates(ime, words, 2, current)));
                EXPECT_TRUE(ve->CreateUdbEditWindow());
                CWsEditField* udb = CWsEditField::FromHandle(ve->GetUDBEditWindow());
                TASK_ASSERT(ASSERT_NE(udb, nullptr));
                MCHAR text[8] = {};
                udb->GetTextByCompute(text, 8);
                EXPECT_EQ(VeAscii(text), current == 1 ? "gel" : "hem");
              }
            }));
}

TEST(VeFull, FullScreenHandwritingGivesTheEditorTheWholeHeight) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              CWsVirtualEdit* ve = rig.ve;
              EXPECT_TRUE(ve->ResizeForEdit(TRUE));
              const int clientH = ve->GetClientRect().h;
              EXPECT_EQ(ve->GetEditWinRect().h, clientH - 40);
              VEZU::CWmWindow* frame = Mgr()->GetWindow(ve->GetEditSimpleWindow());
              EXPECT_EQ(frame->GetWindowRect().h, clientH - 40);
              EXPECT_EQ(Mgr()->GetWindow(ve->GetEditWindow())->GetWindowRect().h,
                        frame->GetClientRect().h);
              EXPECT_EQ(ve->GetKeypadRect().h, 40);
              // Back to the normal layout.
              EXPECT_TRUE(ve->ResizeForEdit(FALSE));
              EXPECT_EQ(ve->GetEditWinRect().h, 63);
              EXPECT_EQ(frame->GetWindowRect().h, 63);
              EXPECT_EQ(ve->GetKeypadRect().y, 63);
            }));
}

TEST(VeFull, GoldenFullScreenEdit) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              VeFullRig rig;
              TASK_ASSERT(ASSERT_NE(rig.ve, nullptr));
              std::vector<MCHAR> t = VeText("Meet at noon");
              rig.ve->SetEditWindowText(t.data());
              rig.Draw();
              rig.ve->RefreshMainSoftKey();
              rig.Draw();
              SnapPanel("vefull_area");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/vefull_area.png"));
            }));
}

}  // namespace
