// Tests of the time editor's full-screen digit keypad: opening it from the
// editor (popup, working copy, keypad by screen height, the relay target),
// digits, the confirm and clear buttons with their sounds, confirming
// copies only the current values, leaving with unchanged values closes at
// once while changed values ask first (a no keeps the typed values, a yes
// keeps the old ones), the hardware soft keys, and notifications that do
// not come from the keypad.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsEditTime.h"
#include "CWsEditTimeVirtualKeypad.h"
#include "CWsKeypad.h"
#include "CWsMain.h"
#include "CWsMessageBox.h"
#include "CWsPopup.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;

KnStopReason EtVkRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    body();
  });
}

// A focused 24-hour time editor with a title, set to 07:05, and its keypad
// opened.
struct EtVkRig {
  HWIN main = -1;
  CWsEditTime* source = nullptr;
  HWIN popup = -1;
  EtVkRig() {
    main = wswidgettest::WidgetNewMain();
    if (main == -1) return;
    source = CWsEditTime::Create(main, EDITTIME_STYLE_TIME_24H | EDITTIME_STYLE_TITLE_LEFT, 0, 40,
                                 240, 44);
    if (source == nullptr) return;
    const MCHAR title[] = {'A', 'l', 'a', 'r', 'm', 0};
    source->SetTitle(title);
    source->SetValue(EDITTIME_VALUE_TIME_HOUR, 7);
    source->SetValue(EDITTIME_VALUE_TIME_MIN, 5);
    Mgr()->_SetFocusWindow(source->GetHandle(), __FILE__, __LINE__);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    source->InvokeVirtualKeypad(source->GetHandle());
    popup = source->GetFocusRelayTarget();
  }
  ~EtVkRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  bool Open() const { return popup != -1 && Mgr()->IsWindowValid(popup); }
  CWsEditTime* Copy() const {
    return static_cast<CWsEditTime*>(
        Mgr()->GetWindow(CWsEditTimeVirtualKeypad::GetEditTimeWindow(popup)));
  }
  HWIN Keypad() const {
    for (HWIN h = Mgr()->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, popup); h != -1;
         h = Mgr()->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, h))
      if (Mgr()->GetWindow(h)->GetWindowType() == WINDOW_KEYPAD) return h;
    return -1;
  }
  // A keypad button notification to the popup, as the keypad sends it.
  void Button(UINT16 type, ULONG button) {
    Mgr()->NotifyWindow(popup, Keypad(), type, button, 0, nullptr);
  }
  INT32 Value(CWsEditTime* et, INT32 slot) const {
    INT32 v = -1;
    et->GetValue(slot, &v);
    return v;
  }
};

int EtVkSounds(AppSndCall call, INT32 arg0) {
  int n = 0;
  for (const AppSndRecord& s : Sounds())
    if (s.call == call && s.arg0 == arg0) ++n;
  return n;
}

TEST(WsEditTimeVKeypad, OpeningBuildsThePopupWithAWorkingCopyAndAKeypad) {
  EXPECT_EQ(KN_STOP_IDLE, EtVkRunRig([] {
              EtVkRig rig;
              TASK_ASSERT(ASSERT_TRUE(rig.Open()));
              auto* popup = dynamic_cast<CWsPopup*>(Mgr()->GetWindow(rig.popup));
              TASK_ASSERT(ASSERT_NE(popup, nullptr));
              EXPECT_EQ(popup->GetWindowStyle() & EDITTIME_VKEYPAD_POPUP_STYLE,
                        EDITTIME_VKEYPAD_POPUP_STYLE);
              const WmRect client = Mgr()->GetWindow(rig.main)->GetClientRect();
              EXPECT_EQ(popup->GetWindowRect().w, client.w);
              EXPECT_EQ(popup->GetWindowRect().h, client.h);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), rig.popup);
              // The copy: the field bits of the source, its fields apart, the
              // same values and ranges, on its first field.
              CWsEditTime* copy = rig.Copy();
              TASK_ASSERT(ASSERT_NE(copy, nullptr));
              EXPECT_NE(copy, rig.source);
              EXPECT_EQ(copy->GetWindowStyle() & 0xFF,
                        (EDITTIME_STYLE_TIME_24H | EDITTIME_STYLE_NORMAL));
              EXPECT_NE(copy->GetWindowStyle() & EDITTIME_STYLE_SEPARATED_FIELD, 0);
              EXPECT_EQ(rig.Value(copy, EDITTIME_VALUE_TIME_HOUR), 7);
              EXPECT_EQ(rig.Value(copy, EDITTIME_VALUE_TIME_MIN), 5);
              EXPECT_EQ(copy->GetCurrentField(), 0);
              const WmRect pr = popup->GetClientRect();
              EXPECT_EQ(copy->GetWindowRect().y, (pr.h - 147) / 2 - 30);
              EXPECT_EQ(copy->GetWindowRect().h, 60);
              // The keypad: 4 x 3 on a 320-pixel-high screen, 147 high at the bottom.
              auto* pad = static_cast<CWsKeypad*>(Mgr()->GetWindow(rig.Keypad()));
              TASK_ASSERT(ASSERT_NE(pad, nullptr));
              EXPECT_EQ(pad->GetKeyStyle(), KEYPAD_4X3);
              EXPECT_EQ(pad->GetWindowRect().y, pr.h - 148);
              EXPECT_EQ(pad->GetWindowRect().h, 147);
              // The separated copy opens no keypad of its own.
              EXPECT_FALSE(copy->InvokeVirtualKeypad(copy->GetHandle()));
            }));
}

TEST(WsEditTimeVKeypad, DigitsGoToTheCopyAndConfirmCopiesOnlyTheCurrentValues) {
  EXPECT_EQ(KN_STOP_IDLE, EtVkRunRig([] {
              EtVkRig rig;
              TASK_ASSERT(ASSERT_TRUE(rig.Open()));
              CWsEditTime* copy = rig.Copy();
              TASK_ASSERT(ASSERT_NE(copy, nullptr));
              AppSndRecordClear();
              // "1", "2": hour 12, with the key sounds of 1 and 2.
              rig.Button(EV_TOUCH_PRESSED, KEYPAD_1);
              rig.Button(EV_TOUCH_PRESSED, KEYPAD_1 + 1);
              EXPECT_EQ(rig.Value(copy, EDITTIME_VALUE_TIME_HOUR), 12);
              EXPECT_EQ(EtVkSounds(APP_SND_CALL_PLAY_KEY_SOUND, 0), 1);
              EXPECT_EQ(EtVkSounds(APP_SND_CALL_PLAY_KEY_SOUND, 1), 1);
              // A long press sends nothing; nor does a release of a digit.
              rig.Button(EV_TOUCH_LONGPRESSED, KEYPAD_1 + 2);
              rig.Button(EV_TOUCH_RELEASED, KEYPAD_1 + 2);
              EXPECT_EQ(rig.Value(copy, EDITTIME_VALUE_TIME_MIN), 5);
              // "0" ("KEYPAD_11") into the minutes, twice: 00.
              rig.Button(EV_TOUCH_PRESSED, KEYPAD_1 + 10);
              rig.Button(EV_TOUCH_PRESSED, KEYPAD_1 + 10);
              EXPECT_EQ(EtVkSounds(APP_SND_CALL_PLAY_KEY_SOUND, 9), 2);
              // A range set on the copy never reaches the source.
              copy->SetValueRange(EDITTIME_VALUE_TIME_HOUR, 10, 13);
              INT32 minBefore = rig.source->m_nDataMinValue[EDITTIME_VALUE_TIME_HOUR];
              // The confirm key: pressed it moves the copy on, released it confirms.
              rig.Button(EV_TOUCH_PRESSED, KEYPAD_1 + 9);
              const HWIN popup = rig.popup;
              rig.Button(EV_TOUCH_RELEASED, KEYPAD_1 + 9);
              EXPECT_FALSE(Mgr()->IsWindowValid(popup));
              EXPECT_EQ(rig.Value(rig.source, EDITTIME_VALUE_TIME_HOUR), 12);
              EXPECT_EQ(rig.Value(rig.source, EDITTIME_VALUE_TIME_MIN), 0);
              EXPECT_EQ(rig.source->m_nDataMinValue[EDITTIME_VALUE_TIME_HOUR], minBefore);
            }));
}

TEST(WsEditTimeVKeypad, ClearSendsTheClearKeyWithTheCancelSound) {
  EXPECT_EQ(KN_STOP_IDLE, EtVkRunRig([] {
              EtVkRig rig;
              TASK_ASSERT(ASSERT_TRUE(rig.Open()));
              CWsEditTime* copy = rig.Copy();
              TASK_ASSERT(ASSERT_NE(copy, nullptr));
              rig.Button(EV_TOUCH_PRESSED, KEYPAD_1 + 8);  // "9"
              EXPECT_TRUE(copy->IsEditingMode());
              AppSndRecordClear();
              rig.Button(EV_TOUCH_PRESSED, KEYPAD_1 + 11);
              EXPECT_EQ(copy->GetEditingString()[0], 0);
              int keySounds = 0;
              for (const AppSndRecord& s : Sounds())
                if (s.call == APP_SND_CALL_PLAY_KEY_SOUND) ++keySounds;
              EXPECT_EQ(keySounds, 0);
              EXPECT_EQ(Sounds().size(), 1u);
              EXPECT_EQ(Sounds()[0].call, APP_SND_CALL_PLAY_EFFECT_SOUND);
              EXPECT_TRUE(Sounds()[0].bVibration);
            }));
}

TEST(WsEditTimeVKeypad, LeavingUnchangedClosesAtOnceChangedAsksFirst) {
  EXPECT_EQ(KN_STOP_IDLE, EtVkRunRig([] {
              EtVkRig rig;
              TASK_ASSERT(ASSERT_TRUE(rig.Open()));
              // Unchanged: the right soft key closes without a question.
              Key(EV_KEY_PRESSED, VK_HP_RIGHTEASY);
              EXPECT_FALSE(Mgr()->IsWindowValid(rig.popup));
              // Changed: the question opens.
              Mgr()->_SetFocusWindow(rig.source->GetHandle(), __FILE__, __LINE__);
              rig.source->InvokeVirtualKeypad(rig.source->GetHandle());
              rig.popup = rig.source->GetFocusRelayTarget();
              TASK_ASSERT(ASSERT_TRUE(rig.Open()));
              rig.Button(EV_TOUCH_PRESSED, KEYPAD_1 + 1);  // "2"
              Key(EV_KEY_PRESSED, VK_HP_RIGHTEASY);
              TASK_ASSERT(ASSERT_TRUE(rig.Open()));
              HWIN box = Mgr()->GetFocusWindow(SCREEN_0);
              TASK_ASSERT(ASSERT_NE(Mgr()->GetWindow(box), nullptr));
              EXPECT_EQ(Mgr()->GetWindow(box)->GetWindowType(), WINDOW_MESSAGEBOX);
              // No: the box goes, the popup stays with the typed value.
              Mgr()->NotifyWindow(box, box, MESSAGEBOX_NOTIFY_RIGHT, 0, 0, nullptr);
              EXPECT_FALSE(Mgr()->IsWindowValid(box));
              TASK_ASSERT(ASSERT_TRUE(rig.Open()));
              EXPECT_EQ(rig.Value(rig.Copy(), EDITTIME_VALUE_TIME_HOUR), 2);
              // Asked again, yes: both go and the source keeps 07:05.
              Mgr()->_SetFocusWindow(rig.popup, __FILE__, __LINE__);
              Key(EV_KEY_PRESSED, VK_HP_RIGHTEASY);
              box = Mgr()->GetFocusWindow(SCREEN_0);
              TASK_ASSERT(ASSERT_NE(box, rig.popup));
              Mgr()->NotifyWindow(box, box, MESSAGEBOX_NOTIFY_LEFT, 0, 0, nullptr);
              EXPECT_FALSE(Mgr()->IsWindowValid(box));
              EXPECT_FALSE(Mgr()->IsWindowValid(rig.popup));
              EXPECT_EQ(rig.Value(rig.source, EDITTIME_VALUE_TIME_HOUR), 7);
              EXPECT_EQ(rig.Value(rig.source, EDITTIME_VALUE_TIME_MIN), 5);
            }));
}

TEST(WsEditTimeVKeypad, LeftSoftKeyConfirmsAndOtherSourcesPassUntouched) {
  EXPECT_EQ(KN_STOP_IDLE, EtVkRunRig([] {
              EtVkRig rig;
              TASK_ASSERT(ASSERT_TRUE(rig.Open()));
              CWsEditTime* copy = rig.Copy();
              TASK_ASSERT(ASSERT_NE(copy, nullptr));
              // A button notification from another window does nothing.
              Mgr()->NotifyWindow(rig.popup, rig.popup, EV_TOUCH_PRESSED, KEYPAD_1 + 2, 0, nullptr);
              EXPECT_EQ(rig.Value(copy, EDITTIME_VALUE_TIME_HOUR), 7);
              EXPECT_FALSE(copy->IsEditingMode());
              rig.Button(EV_TOUCH_PRESSED, KEYPAD_1 + 8);  // "9"
              Mgr()->_SetFocusWindow(rig.popup, __FILE__, __LINE__);
              Key(EV_KEY_PRESSED, VK_HP_LEFTEASY);
              EXPECT_FALSE(Mgr()->IsWindowValid(rig.popup));
              EXPECT_EQ(rig.Value(rig.source, EDITTIME_VALUE_TIME_HOUR), 9);
            }));
}

// The editor's main window may go with the keypad open: the keypad object
// and its question go with it.
TEST(WsEditTimeVKeypad, TheMainWindowMayGoWhileTheQuestionIsOpen) {
  EXPECT_EQ(KN_STOP_IDLE, EtVkRunRig([] {
              EtVkRig rig;
              TASK_ASSERT(ASSERT_TRUE(rig.Open()));
              rig.Button(EV_TOUCH_PRESSED, KEYPAD_1 + 1);
              Key(EV_KEY_PRESSED, VK_HP_RIGHTEASY);
              const HWIN box = Mgr()->GetFocusWindow(SCREEN_0);
              EXPECT_EQ(Mgr()->GetWindow(box)->GetWindowType(), WINDOW_MESSAGEBOX);
              WmManagerDestroyWindow(Mgr(), rig.main, TRUE, FALSE);
              EXPECT_FALSE(Mgr()->IsWindowValid(rig.popup));
              EXPECT_FALSE(Mgr()->IsWindowValid(box));
            }));
}

}  // namespace
