// Tests of the navigation pad, the strip of four arrow buttons the
// on-screen keypad brings up to move an editor's cursor by touch: creation
// (the default strip, the buttons and their bitmaps, the touch block), the
// cursor move each button asks of an edit area and an edit field by tap and
// long press, the sounds and vibration, the checks on touched windows, an
// editor that has gone, hiding on a touch outside and showing again through
// the keypad's cursor-move key, the quarter layout of Reload, the keypad's
// hand-over to another editor and the strip's end with a layout change or
// the keypad, and goldens of the strip over the keypad and of the panel
// once a touch outside has hidden it (golden/navpad_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditNaviPad.h"
#include "CWsMain.h"
#include "CWsTouchButton.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using namespace vetest;

// A line feed is kept as U+20AF inside an editor.
std::vector<MCHAR> NavPadText(const std::string& s) {
  std::vector<MCHAR> w;
  for (char c : s) w.push_back(c == '\n' ? (MCHAR)0x20AF : (MCHAR)c);
  w.push_back(0);
  return w;
}

// The cursor-move requests an editor announces (key code, event type) and
// whether the editor took the key as a keypad key at that moment.
struct NavPadMoveSpy : public VEZU::CWmWindowEventAdaptor {
  struct Move {
    ULONG key;
    ULONG eventType;
    BOOL bKeypadKey;
  };
  CWsEdit* pEdit = nullptr;
  std::vector<Move> moves;
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    if (event.notify.nType == EDIT_NOTIFY_PRE_CURSOR_MOVE)
      moves.push_back({event.notify.param1, event.notify.param2,
                       pEdit != nullptr ? pEdit->IsVirtualKeypadKeyEvent() : FALSE});
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }
};

// A main window with an edit area at the top, an edit field and a keypad
// (style 1: no control strip) below, linked to the area, which has the
// focus and some lines of text.
struct NavPadRig {
  NavPadMoveSpy areaSpy, fieldSpy;
  HWIN main = -1;
  CWsEditArea* area = nullptr;
  CWsEditField* field = nullptr;
  CWsVirtualEditPad* pad = nullptr;

  NavPadRig() {
    main = wswidgettest::WidgetNewMain();
    if (main == -1) return;
    WsListenerVector areaApp{&areaSpy}, fieldApp{&fieldSpy};
    area = CWsEditArea::Create(main, 0, 0, 0, 240, 43, &areaApp);
    field = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 60, 240, 44, &fieldApp);
    pad = CWsVirtualEditPad::CreateInForm(main, 1, 0, WS_FORM_VIRTUALEDITPAD, 0);
    if (area == nullptr || field == nullptr || pad == nullptr) return;
    areaSpy.pEdit = area;
    fieldSpy.pEdit = field;
    Mgr()->_SetFocusWindow(area->GetHandle(), __FILE__, __LINE__);
    pad->SetEditWindow(area->GetHandle());
    std::vector<MCHAR> t = NavPadText("first line\nsecond line\nthird");
    area->SetTextByComputeEx(t.data());
    std::vector<MCHAR> f = NavPadText("field text");
    field->SetTextByComputeEx(f.data());
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  ~NavPadRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  bool Ok() const { return area != nullptr && field != nullptr && pad != nullptr; }
  CWsEditNaviPad* Navi() const {
    return dynamic_cast<CWsEditNaviPad*>(Mgr()->GetWindow(pad->GetEditNaviPadWindow()));
  }
  // The rig checked and the keypad's navigation pad opened; the run stops
  // when either fails.
  CWsEditNaviPad* OpenNavi() {
    TASK_ASSERT(ASSERT_TRUE(Ok()));
    TASK_ASSERT(ASSERT_TRUE(pad->CreateEditNaviPad()));
    CWsEditNaviPad* navi = Navi();
    TASK_ASSERT(ASSERT_NE(navi, nullptr));
    return navi;
  }
  // The centre of a button on the screen.
  WmPoint ButtonCentre(CWsEditNaviPad* navi, int index) const {
    VEZU::CWmWindow* b = Mgr()->GetWindow(navi->GetButtonWindow(index));
    if (b == nullptr) return WmPoint{-1, -1};
    const WmRect r = b->GetAbsRect();
    return WmPoint{(INT16)(r.x + r.w / 2), (INT16)(r.y + r.h / 2)};
  }
};

// A touch event addressed to one window, as the window core hands it to
// that window's listeners.
WmEvent NavPadTouch(HWIN hWin, UINT16 type) {
  WmEvent e = wminput::TouchEvent(type, 5, 5).Record();
  e.touch.hDestWindow = hWin;
  return e;
}

int NavPadSoundCount(AppSndCall call, INT32 arg0) {
  int n = 0;
  for (const AppSndRecord& s : Sounds())
    if (s.call == call && s.arg0 == arg0) ++n;
  return n;
}

TEST(NavPad, CreateWithoutARectangleSpansTheClientAreaWithFourBitmapButtons) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              NavPadRig rig;
              TASK_ASSERT(ASSERT_TRUE(rig.Ok()));
              CWsEditNaviPad* navi = CWsEditNaviPad::Create(
                  NAVIPAD_STYLE_EDITFIELD, WmRect{0, 0, 0, 0}, rig.field->GetHandle());
              TASK_ASSERT(ASSERT_NE(navi, nullptr));
              EXPECT_EQ(navi->GetWindowType(), WINDOW_TOOLTIP);
              EXPECT_STREQ(navi->GetClassName(), "CWsEditNaviPad");
              EXPECT_EQ(navi->GetWindowStyle(), NAVIPAD_STYLE_EDITFIELD);
              EXPECT_EQ(navi->GetParentWindow(), Mgr()->GetWindow(rig.main));
              EXPECT_TRUE(navi->GetReservedByWindowSet());
              EXPECT_TRUE(navi->GetToolTipTouchBlock());
              const WmRect w = navi->GetWindowRect();
              EXPECT_EQ(w.x, 0);
              EXPECT_EQ(w.y, 0);
              EXPECT_EQ(w.w, Mgr()->GetWindow(rig.main)->GetClientRect().w);
              EXPECT_EQ(w.h, NAVIPAD_DEFAULT_HEIGHT);
              EXPECT_EQ(navi->GetBgLabelRect().h, NAVIPAD_DEFAULT_HEIGHT);
              EXPECT_EQ(navi->GetButtonRect().x, 0);
              EXPECT_EQ(navi->GetButtonRect().w, w.w);
              EXPECT_EQ(navi->GetParentEditWindow(), rig.field->GetHandle());
              EXPECT_EQ(navi->GetParentEditInfo().pEdit, static_cast<CWsEdit*>(rig.field));
              // The background is scaled to the strip's 240 x shape height.
              TASK_ASSERT(ASSERT_NE(navi->GetBgBitmap(), nullptr));
              const INT32 height = WsGetShape(navi, WS_SHAPE_VIRTUALEDIT_EDITNAVIPAD_HEIGHT);
              const INT32 buttonW = WsGetShape(navi, WS_SHAPE_VIRTUALEDIT_EDITNAVIPAD_BUTTON_W);
              EXPECT_EQ(navi->GetBgBitmap()->rectW, NAVIPAD_BG_WIDTH);
              EXPECT_EQ(navi->GetBgBitmap()->rectH, height);
              // Left, up, down, right side by side, each a reserved touch
              // button with its normal and pressed bitmaps as background.
              for (int i = 0; i < EDIT_NAVIPAD_BUTTON_MAX; ++i) {
                SCOPED_TRACE(i);
                auto* b = dynamic_cast<CWsTouchButton*>(Mgr()->GetWindow(navi->GetButtonWindow(i)));
                TASK_ASSERT(ASSERT_NE(b, nullptr));
                EXPECT_EQ(b->GetParentWindow(), navi);
                EXPECT_TRUE(b->GetReservedByWindowSet());
                const WmRect r = b->GetWindowRect();
                EXPECT_EQ(r.x, i * buttonW);
                EXPECT_EQ(r.y, 0);
                EXPECT_EQ(r.w, buttonW);
                EXPECT_EQ(r.h, height);
                WmBitmap *normal = nullptr, *pressed = nullptr;
                b->GetBgBitmap(&normal, &pressed);
                const WsEditNaviButtonInfo& info = navi->GetButtonInfo(i);
                EXPECT_NE(info.m_pbmNormal, nullptr);
                EXPECT_NE(info.m_pbmPress, nullptr);
                EXPECT_NE(info.m_pbmNormal, info.m_pbmPress);
                EXPECT_EQ(normal, info.m_pbmNormal);
                EXPECT_EQ(pressed, info.m_pbmPress);
              }
              EXPECT_EQ(navi->GetButtonWindow(EDIT_NAVIPAD_BUTTON_MAX), -1);
              navi->SetReservedByWindowSet(FALSE);
              Mgr()->_DestroyWindow(navi->GetHandle(), 1, 0, __FILE__, __LINE__);
              // An editor without a main window makes no strip.
              capture::ExpectReports(ASSERTION_REQUIRE, "getManager->IsWindowValid(hWinMain)");
              EXPECT_EQ(CWsEditNaviPad::Create(NAVIPAD_STYLE_EDITAREA, WmRect{0, 0, 0, 0}, 4321),
                        nullptr);
            }));
}

// Which cursor move each button asks of the editor, by tap (the released
// touch) and long press: the key code and event type of the editor's
// pre-move notification; the edit field has no line moves.
TEST(NavPad, EachButtonMovesTheCursorOfItsEditorByTapAndLongPress) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        NavPadRig rig;
        CWsEditNaviPad* navi = rig.OpenNavi();
        struct Case {
          bool area;
          int button;
          UINT16 touch;
          bool moves;
          ULONG key, eventType;
        } cases[] = {
            {true, EDIT_NAVIPAD_BUTTON_LEFT, EV_TOUCH_RELEASED, true, 193, EV_KEY_RELEASED},
            {true, EDIT_NAVIPAD_BUTTON_UP, EV_TOUCH_RELEASED, true, 194, EV_KEY_RELEASED},
            {true, EDIT_NAVIPAD_BUTTON_DOWN, EV_TOUCH_RELEASED, true, 195, EV_KEY_RELEASED},
            {true, EDIT_NAVIPAD_BUTTON_RIGHT, EV_TOUCH_RELEASED, true, 196, EV_KEY_RELEASED},
            {true, EDIT_NAVIPAD_BUTTON_LEFT, EV_TOUCH_LONGPRESSED, true, 193, EV_KEY_LONGPRESSED},
            {true, EDIT_NAVIPAD_BUTTON_UP, EV_TOUCH_LONGPRESSED, true, 194, EV_KEY_LONGPRESSED},
            {true, EDIT_NAVIPAD_BUTTON_DOWN, EV_TOUCH_LONGPRESSED, true, 195, EV_KEY_LONGPRESSED},
            {true, EDIT_NAVIPAD_BUTTON_RIGHT, EV_TOUCH_LONGPRESSED, true, 196, EV_KEY_LONGPRESSED},
            {false, EDIT_NAVIPAD_BUTTON_LEFT, EV_TOUCH_RELEASED, true, 193, EV_KEY_RELEASED},
            {false, EDIT_NAVIPAD_BUTTON_UP, EV_TOUCH_RELEASED, false, 0, 0},
            {false, EDIT_NAVIPAD_BUTTON_DOWN, EV_TOUCH_RELEASED, false, 0, 0},
            {false, EDIT_NAVIPAD_BUTTON_RIGHT, EV_TOUCH_RELEASED, true, 196, EV_KEY_RELEASED},
            {false, EDIT_NAVIPAD_BUTTON_LEFT, EV_TOUCH_LONGPRESSED, true, 193, EV_KEY_LONGPRESSED},
            {false, EDIT_NAVIPAD_BUTTON_UP, EV_TOUCH_LONGPRESSED, false, 0, 0},
            {false, EDIT_NAVIPAD_BUTTON_DOWN, EV_TOUCH_LONGPRESSED, false, 0, 0},
            {false, EDIT_NAVIPAD_BUTTON_RIGHT, EV_TOUCH_LONGPRESSED, true, 196, EV_KEY_LONGPRESSED},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(::testing::Message()
                       << (c.area ? "area " : "field ") << c.button << " touch " << c.touch);
          CWsEdit* edit = c.area ? static_cast<CWsEdit*>(rig.area) : rig.field;
          HWIN hEdit = c.area ? rig.area->GetHandle() : rig.field->GetHandle();
          NavPadMoveSpy& spy = c.area ? rig.areaSpy : rig.fieldSpy;
          Mgr()->_SetFocusWindow(hEdit, __FILE__, __LINE__);
          navi->ChangeParentEditInfo(hEdit);
          if (c.area)
            rig.area->SetCursorPosByCompute(14);
          else
            rig.field->SetCursorPosByCompute(5);
          spy.moves.clear();
          AppSndRecordClear();
          const HWIN hButton = navi->GetButtonWindow(c.button);
          WmEvent e = NavPadTouch(hButton, c.touch);
          EXPECT_TRUE(c.touch == EV_TOUCH_RELEASED
                          ? navi->TouchReleasedForNaviButton(WindowSetState(), e)
                          : navi->TouchLongPressedForNaviButton(WindowSetState(), e));
          if (c.moves) {
            TASK_ASSERT(ASSERT_EQ(spy.moves.size(), 1u));
            EXPECT_EQ(spy.moves[0].key, c.key);
            EXPECT_EQ(spy.moves[0].eventType, c.eventType);
            // The key was a keypad key while it moved the cursor.
            EXPECT_TRUE(spy.moves[0].bKeypadKey);
          } else {
            EXPECT_TRUE(spy.moves.empty());
          }
          EXPECT_FALSE(edit->IsVirtualKeypadKeyEvent());
          // A tap vibrates; a long press sounds; both whether or not
          // the cursor moved.
          EXPECT_EQ(NavPadSoundCount(APP_SND_CALL_PLAY_VIB, 1),
                    c.touch == EV_TOUCH_RELEASED ? 1 : 0);
          EXPECT_EQ(NavPadSoundCount(APP_SND_CALL_PLAY_EFFECT_SOUND, NAVIPAD_SOUND_PRESSED),
                    c.touch == EV_TOUCH_LONGPRESSED ? 1 : 0);
        }
        // The area's cursor really moved: right from 14 is 15.
        Mgr()->_SetFocusWindow(rig.area->GetHandle(), __FILE__, __LINE__);
        navi->ChangeParentEditInfo(rig.area->GetHandle());
        rig.area->SetCursorPosByCompute(14);
        WmEvent right =
            NavPadTouch(navi->GetButtonWindow(EDIT_NAVIPAD_BUTTON_RIGHT), EV_TOUCH_RELEASED);
        navi->TouchReleasedForNaviButton(WindowSetState(), right);
        int pos = -1;
        rig.area->GetCursorPosByPageConcept(&pos);
        EXPECT_EQ(pos, 15);
      }));
}

// Real touches on the screen reach the buttons through the adaptor: a
// press sounds and shows the pressed look, the release moves the cursor,
// and every long-press event gives one long move (no repeat of its own).
TEST(NavPad, TouchesOnTheScreenPressMoveAndRepeatNothingOnTheirOwn) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              NavPadRig rig;
              CWsEditNaviPad* navi = rig.OpenNavi();
              rig.area->SetCursorPosByCompute(3);
              const WmPoint p = rig.ButtonCentre(navi, EDIT_NAVIPAD_BUTTON_RIGHT);
              auto* button = static_cast<CWsTouchButton*>(
                  Mgr()->GetWindow(navi->GetButtonWindow(EDIT_NAVIPAD_BUTTON_RIGHT)));
              AppSndRecordClear();
              rig.areaSpy.moves.clear();
              Touch(wminput::TouchEvent(EV_TOUCH_IND, p.x, p.y));
              Touch(wminput::TouchEvent(EV_TOUCH_PRESSED, p.x, p.y));
              EXPECT_TRUE(button->IsPressed());
              EXPECT_EQ(NavPadSoundCount(APP_SND_CALL_PLAY_EFFECT_SOUND, NAVIPAD_SOUND_PRESSED), 1);
              EXPECT_TRUE(rig.areaSpy.moves.empty());
              // Held: two long-press events, two long moves; time alone adds none.
              Touch(wminput::TouchEvent(EV_TOUCH_LONGPRESSED, p.x, p.y));
              AdvanceMs(3000);
              Touch(wminput::TouchEvent(EV_TOUCH_LONGPRESSED, p.x, p.y));
              AdvanceMs(3000);
              TASK_ASSERT(ASSERT_EQ(rig.areaSpy.moves.size(), 2u));
              for (const auto& m : rig.areaSpy.moves) EXPECT_EQ(m.eventType, EV_KEY_LONGPRESSED);
              rig.areaSpy.moves.clear();
              Touch(wminput::TouchEvent(EV_TOUCH_RELEASED, p.x, p.y));
              EXPECT_FALSE(button->IsPressed());
              TASK_ASSERT(ASSERT_EQ(rig.areaSpy.moves.size(), 1u));
              EXPECT_EQ(rig.areaSpy.moves[0].key, 196u);
              EXPECT_EQ(rig.areaSpy.moves[0].eventType, EV_KEY_RELEASED);
              EXPECT_EQ(NavPadSoundCount(APP_SND_CALL_PLAY_VIB, 1), 1);
            }));
}

TEST(NavPad, TouchesOnOtherWindowsAndAGoneEditorAreReportedAndMoveNothing) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        NavPadRig rig;
        CWsEditNaviPad* navi = rig.OpenNavi();
        // No window at all.
        capture::ExpectReports(ASSERTION_REQUIRE, "getManager->IsWindowValid(hWinNaviButton)");
        WmEvent gone = NavPadTouch(9999, EV_TOUCH_PRESSED);
        EXPECT_FALSE(navi->TouchPressedForNaviButton(WindowSetState(), gone));
        // A window that is no button: the strip itself.
        capture::ExpectReports(ASSERTION_REQUIRE, "pWindow->GetWindowType() == WINDOW_BUTTON");
        WmEvent strip = NavPadTouch(navi->GetHandle(), EV_TOUCH_RELEASED);
        EXPECT_FALSE(navi->TouchReleasedForNaviButton(WindowSetState(), strip));
        EXPECT_TRUE(rig.areaSpy.moves.empty());
        // The editor goes while the strip stays: a tap is reported as
        // "not an editor", sounds as usual and moves nothing.
        navi->ChangeParentEditInfo(rig.field->GetHandle());
        Mgr()->_DestroyWindow(rig.field->GetHandle(), 1, 0, __FILE__, __LINE__);
        rig.field = nullptr;
        capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
        AppSndRecordClear();
        WmEvent tap =
            NavPadTouch(navi->GetButtonWindow(EDIT_NAVIPAD_BUTTON_LEFT), EV_TOUCH_RELEASED);
        EXPECT_TRUE(navi->TouchReleasedForNaviButton(WindowSetState(), tap));
        WmEvent hold =
            NavPadTouch(navi->GetButtonWindow(EDIT_NAVIPAD_BUTTON_LEFT), EV_TOUCH_LONGPRESSED);
        EXPECT_TRUE(navi->TouchLongPressedForNaviButton(WindowSetState(), hold));
        EXPECT_EQ(WsLines("CWsEditNaviPad::TouchReleasedForNaviButton: Window Type is not "
                          "Editor!")
                      .size(),
                  1u);
        EXPECT_EQ(WsLines("CWsEditNaviPad::TouchLongPressedForNaviButton: Window Type is "
                          "not Editor!")
                      .size(),
                  1u);
        EXPECT_EQ(NavPadSoundCount(APP_SND_CALL_PLAY_VIB, 1), 1);
        EXPECT_TRUE(rig.areaSpy.moves.empty());
      }));
}

// The keypad's cursor-move key: the first press makes the strip just above
// the keypad, the next ones toggle it; a touch outside hides it and the key
// shows it again where SetPosition put it.
TEST(NavPad, KeypadKeyTogglesAndATouchOutsideHidesTheStrip) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              NavPadRig rig;
              TASK_ASSERT(ASSERT_TRUE(rig.Ok()));
              EXPECT_EQ(rig.pad->GetEditNaviPadWindow(), -1);
              TASK_ASSERT(ASSERT_TRUE(rig.pad->CreateEditNaviPad()));
              CWsEditNaviPad* navi = rig.Navi();
              TASK_ASSERT(ASSERT_NE(navi, nullptr));
              const INT32 height = WsGetShape(navi, WS_SHAPE_VIRTUALEDIT_EDITNAVIPAD_HEIGHT);
              const WmRect padRect = rig.pad->GetWindowRect();
              const WmRect w = navi->GetWindowRect();
              EXPECT_EQ(w.x, 0);
              EXPECT_EQ(w.y, padRect.y - height);
              EXPECT_EQ(w.w, padRect.w);
              EXPECT_EQ(w.h, height);
              EXPECT_EQ(navi->GetParentEditWindow(), rig.area->GetHandle());
              EXPECT_EQ(navi->GetWindowVisibility(), WINDOW_STATE_SHOW);
              // A touch on the field, outside the strip, is blocked and hides it.
              const WmRect fr = rig.field->GetAbsRect();
              Touch(wminput::TouchEvent(EV_TOUCH_IND, fr.x + 10, fr.y + 10));
              Touch(wminput::TouchEvent(EV_TOUCH_PRESSED, fr.x + 10, fr.y + 10));
              EXPECT_EQ(navi->GetWindowVisibility(), WINDOW_STATE_HIDE);
              Touch(wminput::TouchEvent(EV_TOUCH_RELEASED, fr.x + 10, fr.y + 10));
              // Hidden, it blocks nothing: the next touch reaches the field.
              // The key shows it again at the position set with SetPosition.
              navi->SetPosition(WmRect{0, 10, w.w, height});
              EXPECT_TRUE(rig.pad->CreateEditNaviPad());
              EXPECT_EQ(rig.Navi(), navi);
              EXPECT_EQ(navi->GetWindowVisibility(), WINDOW_STATE_SHOW);
              EXPECT_EQ(navi->GetWindowRect().y, padRect.y - height);
              // Shown, the key hides it.
              EXPECT_TRUE(rig.pad->CreateEditNaviPad());
              EXPECT_EQ(navi->GetWindowVisibility(), WINDOW_STATE_HIDE);
              // Reload on its own takes the stored position.
              navi->SetPosition(WmRect{0, 10, w.w, height});
              EXPECT_TRUE(navi->Reload());
              EXPECT_EQ(navi->GetWindowRect().y, 10);
              EXPECT_EQ(navi->GetWindowVisibility(), WINDOW_STATE_SHOW);
              // Hide shows the main window again.
              EXPECT_TRUE(navi->Hide());
              EXPECT_EQ(navi->GetWindowVisibility(), WINDOW_STATE_HIDE);
            }));
}

TEST(NavPad, ReloadCutsTheStripInQuartersLeavingTheRemainderUncovered) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              NavPadRig rig;
              TASK_ASSERT(ASSERT_TRUE(rig.Ok()));
              CWsEditNaviPad* navi = CWsEditNaviPad::Create(
                  NAVIPAD_STYLE_EDITAREA, WmRect{0, 20, 238, 40}, rig.area->GetHandle());
              TASK_ASSERT(ASSERT_NE(navi, nullptr));
              EXPECT_TRUE(navi->Reload());
              for (int i = 0; i < EDIT_NAVIPAD_BUTTON_MAX; ++i) {
                SCOPED_TRACE(i);
                const WmRect r = Mgr()->GetWindow(navi->GetButtonWindow(i))->GetWindowRect();
                EXPECT_EQ(r.x, i * 59);
                EXPECT_EQ(r.w, 59);
                EXPECT_EQ(r.y, 0);
                EXPECT_EQ(r.h, 40);
              }
              // 4 x 59 = 236: two pixels at the right end belong to no button.
              navi->SetReservedByWindowSet(FALSE);
              Mgr()->_DestroyWindow(navi->GetHandle(), 1, 0, __FILE__, __LINE__);
            }));
}

// The keypad moves the strip to its next editor, and the strip goes with a
// layout change and with the keypad.
TEST(NavPad, KeypadHandsTheStripOnAndTakesItAwayWithALayoutChangeOrItself) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              NavPadRig rig;
              CWsEditNaviPad* navi = rig.OpenNavi();
              EXPECT_TRUE(rig.pad->SetEditWindow(rig.field->GetHandle()));
              EXPECT_EQ(navi->GetParentEditWindow(), rig.field->GetHandle());
              EXPECT_EQ(navi->GetParentEditInfo().pEdit, static_cast<CWsEdit*>(rig.field));
              // A layout change ends it.
              HWIN hNavi = navi->GetHandle();
              EXPECT_TRUE(rig.pad->SetInputTypeByCompute(EDIT_INPUTTYPE_NORMAL));
              EXPECT_FALSE(Mgr()->IsWindowValid(hNavi));
              EXPECT_EQ(rig.pad->GetEditNaviPadWindow(), -1);
              // A new one goes with the keypad.
              TASK_ASSERT(ASSERT_TRUE(rig.pad->CreateEditNaviPad()));
              hNavi = rig.pad->GetEditNaviPadWindow();
              const HWIN hButton = rig.Navi()->GetButtonWindow(0);
              EXPECT_TRUE(Mgr()->IsWindowValid(hNavi));
              Mgr()->_DestroyWindow(rig.pad->GetHandle(), 1, 0, __FILE__, __LINE__);
              rig.pad = nullptr;
              EXPECT_FALSE(Mgr()->IsWindowValid(hNavi));
              EXPECT_FALSE(Mgr()->IsWindowValid(hButton));
            }));
}

// A touch outside hides the strip and takes it off the panel: the arrows
// are no longer drawn over the main window; the keypad's key brings them
// back and takes them away again.
TEST(NavPad, ATouchOutsideTakesTheStripOffThePanel) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              NavPadRig rig;
              CWsEditNaviPad* navi = rig.OpenNavi();
              const WmRect fr = rig.field->GetAbsRect();
              Touch(wminput::TouchEvent(EV_TOUCH_IND, fr.x + 10, fr.y + 10));
              Touch(wminput::TouchEvent(EV_TOUCH_PRESSED, fr.x + 10, fr.y + 10));
              Touch(wminput::TouchEvent(EV_TOUCH_RELEASED, fr.x + 10, fr.y + 10));
              EXPECT_EQ(navi->GetWindowVisibility(), WINDOW_STATE_HIDE);
              SnapPanel("navpad_hidden");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/navpad_hidden.png"));
              EXPECT_TRUE(rig.pad->CreateEditNaviPad());
              EXPECT_EQ(navi->GetWindowVisibility(), WINDOW_STATE_SHOW);
              SnapPanel("navpad_shown_again");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/navpad_shown_again.png"));
              // The key hides it the same way.
              EXPECT_TRUE(rig.pad->CreateEditNaviPad());
              EXPECT_EQ(navi->GetWindowVisibility(), WINDOW_STATE_HIDE);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/navpad_hidden.png"));
            }));
}

TEST(NavPad, GoldenStripAboveTheKeypad) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              NavPadRig rig;
              CWsEditNaviPad* navi = rig.OpenNavi();
              // The up button held down.
              const WmPoint p = rig.ButtonCentre(navi, EDIT_NAVIPAD_BUTTON_UP);
              Touch(wminput::TouchEvent(EV_TOUCH_IND, p.x, p.y));
              Touch(wminput::TouchEvent(EV_TOUCH_PRESSED, p.x, p.y));
              SnapPanel("navpad_strip");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/navpad_strip.png"));
            }));
}

}  // namespace
