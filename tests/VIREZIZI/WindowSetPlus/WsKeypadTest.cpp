// Tests of the touch keypad: the key reported for a press and a release
// (the key under the point, the pressed key for a release outside), the
// layout table, disabled keys, the input switch, the title rules of
// SetButtonInfo and a golden of the 3 x 4 layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsKeypad.h"
#include "CWsMain.h"
#include "CWsSimple.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmText.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

constexpr int kKeypadTop = 100;  // the keypad's y on the screen

// A main window with an owner (a simple window whose first listener is the
// spy) and a keypad of the layout drawn and shown below it.
struct Pad {
  NotifySpy spy;
  CWsSimple* owner = nullptr;
  CWsKeypad* pad = nullptr;
  HWIN main = -1;

  explicit Pad(INT32 layout, int h = 184) {
    main = WidgetNewMain();
    WsListenerVector app;
    app.push_back(&spy);
    owner = CWsSimple::Create(main, 0, 0, 240, kKeypadTop, &app);
    if (owner == nullptr) return;
    pad = CWsKeypad::Create(main, layout, 0, kKeypadTop, 240, h, nullptr, owner->GetHandle());
    if (pad == nullptr) return;
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  // The key notifications the owner saw: (touch event type, code).
  std::vector<std::pair<UINT16, ULONG>> Keys() const {
    std::vector<std::pair<UINT16, ULONG>> out;
    for (const NotifyRecord& r : spy.records)
      if (r.hSrc == pad->GetHandle()) out.emplace_back(r.code, r.param1);
    return out;
  }
};

using KeyList = std::vector<std::pair<UINT16, ULONG>>;

TEST(WsKeypad, PressAndReleaseOnTheFifthKeyOf3x4ReportCode53) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Pad p(KEYPAD_3X4);
              ASSERT_NE(p.pad, nullptr);
              ASSERT_TRUE(p.pad->KeyEnableWindow(TRUE));
              wminput::Gesture g;
              g.Down(85, kKeypadTop + 50);
              g.Press(85, kKeypadTop + 50);
              EXPECT_EQ(p.pad->GetKeyInfo()->iCurrentButton, 4);
              EXPECT_TRUE(p.pad->GetKeyInfo()->vKeypad[4].bSelected);
              EXPECT_TRUE(p.pad->IsPressed());
              g.Up(85, kKeypadTop + 50);
              EXPECT_EQ(p.Keys(), (KeyList{{EV_TOUCH_PRESSED, 53}, {EV_TOUCH_RELEASED, 53}}));
              EXPECT_EQ(EV_TOUCH_PRESSED, 539);
              EXPECT_EQ(EV_TOUCH_RELEASED, 543);
              EXPECT_FALSE(p.pad->GetKeyInfo()->vKeypad[4].bSelected);
              EXPECT_FALSE(p.pad->IsPressed());
            }));
}

TEST(WsKeypad, SlidingToAnotherKeyReportsTheSecondKeyOnRelease) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Pad p(KEYPAD_3X4);
              ASSERT_NE(p.pad, nullptr);
              p.pad->KeyEnableWindow(TRUE);
              wminput::Gesture g;
              g.Down(85, kKeypadTop + 50);
              g.Press(85, kKeypadTop + 50);
              g.MoveTo(200, kKeypadTop + 150);
              g.Up(200, kKeypadTop + 150);  // key 11 (column 2, row 3): code 60
              EXPECT_EQ(p.Keys(), (KeyList{{EV_TOUCH_PRESSED, 53}, {EV_TOUCH_RELEASED, 60}}));
            }));
}

TEST(WsKeypad, ReleaseOutsideReportsThePressedKeyOnlyWhileAPressIsPending) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Pad p(KEYPAD_3X4);
              ASSERT_NE(p.pad, nullptr);
              p.pad->KeyEnableWindow(TRUE);
              // Straight through the handlers: points in keypad coordinates.
              auto touch = [&](UINT16 type, INT16 x, INT16 y) {
                WmEvent e = wminput::TouchEvent(type, x, y).Record();
                e.touch.hDestWindow = p.pad->GetHandle();
                return type == EV_TOUCH_PRESSED ? p.pad->TouchPressed(WindowSetState(), e)
                                                : p.pad->TouchReleased(WindowSetState(), e);
              };
              EXPECT_TRUE(touch(EV_TOUCH_PRESSED, 10, 10));    // key 0, code 49
              EXPECT_TRUE(touch(EV_TOUCH_RELEASED, 10, 300));  // the owner handled it
              EXPECT_EQ(p.Keys(), (KeyList{{EV_TOUCH_PRESSED, 49}, {EV_TOUCH_RELEASED, 49}}));
              // No pending press now: a release outside reports nothing.
              p.spy.records.clear();
              EXPECT_FALSE(touch(EV_TOUCH_RELEASED, 10, 300));
              EXPECT_TRUE(p.Keys().empty());
              // A press outside the key area selects nothing and reports nothing.
              EXPECT_FALSE(touch(EV_TOUCH_PRESSED, 10, 300));
              EXPECT_TRUE(p.Keys().empty());
            }));
}

TEST(WsKeypad, ADisabledKeyNeitherReportsNorHighlights) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Pad p(KEYPAD_3X4);
              ASSERT_NE(p.pad, nullptr);
              p.pad->KeyEnableWindow(TRUE);
              ASSERT_TRUE(p.pad->SetButtonEnabled(4, FALSE));
              wminput::Gesture g;
              g.Down(85, kKeypadTop + 50);
              g.Press(85, kKeypadTop + 50);
              EXPECT_FALSE(p.pad->GetKeyInfo()->vKeypad[4].bSelected);
              g.Up(85, kKeypadTop + 50);
              EXPECT_TRUE(p.Keys().empty());
              EXPECT_FALSE(p.pad->SetButtonEnabled(12, FALSE));  // no such key in 3 x 4
            }));
}

TEST(WsKeypad, TouchesBeforeTheInputSwitchAreIgnored) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Pad p(KEYPAD_3X4);
              ASSERT_NE(p.pad, nullptr);
              wminput::Gesture g;
              g.Down(85, kKeypadTop + 50);
              g.Press(85, kKeypadTop + 50);
              g.Up(85, kKeypadTop + 50);
              EXPECT_TRUE(p.Keys().empty());
              EXPECT_EQ(p.pad->GetKeyInfo()->iCurrentButton, -1);
            }));
}

TEST(WsKeypad, LongPressReportsTheLongPressType) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Pad p(KEYPAD_3X4);
              ASSERT_NE(p.pad, nullptr);
              p.pad->KeyEnableWindow(TRUE);
              WmEvent e = wminput::TouchEvent(EV_TOUCH_LONGPRESSED, 165, 10).Record();
              e.touch.hDestWindow = p.pad->GetHandle();
              EXPECT_TRUE(p.pad->TouchLongPressed(WindowSetState(), e));
              EXPECT_EQ(p.Keys(), (KeyList{{EV_TOUCH_LONGPRESSED, 51}}));
            }));
}

// Every layout: key count, grid and codes of a few keys, default titles.
TEST(WsKeypad, LayoutTables) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              struct Row {
                INT32 layout;
                int keys;
                int index;
                WmRect rect;
                INT32 code;
                const char* title;
              };
              const Row rows[] = {
                  {KEYPAD_3X3, 9, 4, {81, 68, 77, 64}, 53, "5"},
                  {KEYPAD_3X4, 12, 10, {80, 138, 80, 46}, 59, "11"},
                  {KEYPAD_3X4, 12, 9, {0, 138, 80, 46}, 58, "0"},
                  {KEYPAD_4X4, 16, 12, {0, 126, 65, 42}, 59, "11"},
                  {KEYPAD_4X4, 16, 3, {195, 0, 45, 42}, 61, "13"},
                  {KEYPAD_4X3X4, 16, 13, {61, 129, 62, 43}, 59, "11"},
                  {KEYPAD_4X3, 12, 10, {180, 50, 60, 50}, 59, "11"},
                  {KEYPAD_QWERTY, 37, 32, {160, 234, 320, 78}, KEYPAD_SPACE, nullptr},
                  {KEYPAD_QWERTY, 37, 0, {0, 0, 80, 78}, 'Q', nullptr},
                  {KEYPAD_3X4EX, 12, 5, {160, 45, 80, 45}, 54, "6"},
              };
              const HWIN main = WidgetNewMain();
              for (const Row& r : rows) {
                SCOPED_TRACE(r.layout);
                CWsKeypad* k = CWsKeypad::Create(main, r.layout, 0, 0, 240, 184, nullptr, main);
                ASSERT_NE(k, nullptr);
                const WsKeyInfo* info = k->GetKeyInfo();
                EXPECT_EQ(info->nTotalButton, r.keys);
                const WsKeyButtonInfo& b = info->vKeypad[r.index];
                EXPECT_EQ(b.vKeyBasicInfo.index, r.index);
                EXPECT_EQ(b.vKeyBasicInfo.retKeyEvent, r.code);
                EXPECT_EQ(b.vKeyBasicInfo.rcUnSelectedButton.x, r.rect.x);
                EXPECT_EQ(b.vKeyBasicInfo.rcUnSelectedButton.y, r.rect.y);
                EXPECT_EQ(b.vKeyBasicInfo.rcUnSelectedButton.w, r.rect.w);
                EXPECT_EQ(b.vKeyBasicInfo.rcUnSelectedButton.h, r.rect.h);
                EXPECT_EQ(b.vKeyBasicInfo.keypadButtonStyle, KEYPAD_TITLE_TEXT_ONLY);
                if (r.title != nullptr) {
                  char title[16] = {};
                  WmConvert2LCode(title, sizeof(title), b.titleChar);
                  EXPECT_STREQ(title, r.title);
                }
                EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), k->GetHandle(), TRUE, FALSE));
              }
            }));
}

TEST(WsKeypad, TheGrowingKeyOf3x3AndTheRightColumn) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsKeypad* k = CWsKeypad::Create(main, KEYPAD_3X3, 0, 0, 240, 200, nullptr, main);
              ASSERT_NE(k, nullptr);
              const WsKeyBasicInfo& b = k->GetKeyInfo()->vKeypad[0].vKeyBasicInfo;
              EXPECT_EQ(b.rcUnSelectedButton.w, 77);
              EXPECT_EQ(b.rcSelectedButton.w, 89);
              EXPECT_EQ(b.rcSelectedButton.h, 72);
              EXPECT_TRUE(k->IsRightButton(5));
              EXPECT_FALSE(k->IsControlButton(5));
              CWsKeypad* k4 = CWsKeypad::Create(main, KEYPAD_4X4, 0, 0, 240, 184, nullptr, main);
              ASSERT_NE(k4, nullptr);
              EXPECT_TRUE(k4->IsControlButton(7));
              EXPECT_FALSE(k4->IsControlButton(6));
              EXPECT_EQ(k4->GetKeypadRect().h,
                        CWsShapeConfig::GetGlobalShape(WS_SHAPE_KEYPAD_HEIGHT_4_ROW));
            }));
}

TEST(WsKeypad, SetButtonInfoKeepsSixCharactersAndSwitchesToTheMultiCharacterFonts) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsKeypad* k = CWsKeypad::Create(main, KEYPAD_3X4, 0, 0, 240, 184, nullptr, main);
              ASSERT_NE(k, nullptr);
              MCHAR seven[8] = {};
              WmConvert2PCode(seven, sizeof(seven), "ABCDEFG");
              ASSERT_TRUE(k->SetButtonInfo(2, seven, nullptr, nullptr, nullptr, nullptr, nullptr));
              const WsKeyButtonInfo& b = k->GetKeyInfo()->vKeypad[2];
              char title[16] = {};
              WmConvert2LCode(title, sizeof(title), b.titleChar);
              EXPECT_STREQ(title, "ABCDEF");
              EXPECT_EQ(b.hTitleFont, 83);  // the 3 x 4 layout's multi-character fonts
              EXPECT_EQ(b.hSelTitleFont, 83);
              EXPECT_EQ(b.vKeyBasicInfo.keypadButtonStyle, KEYPAD_TITLE_TEXT_ONLY);
              MCHAR one[2] = {'x', 0};
              MCHAR abc[4] = {'a', 'b', 'c', 0};
              ASSERT_TRUE(k->SetButtonInfo(3, one, abc, nullptr, nullptr, nullptr, nullptr));
              EXPECT_EQ(k->GetKeyInfo()->vKeypad[3].vKeyBasicInfo.keypadButtonStyle,
                        KEYPAD_TITLE_TEXT_CONTENTS_TEXT);
              EXPECT_EQ(k->GetKeyInfo()->vKeypad[3].hTitleFont, 73);  // one character: kept
              EXPECT_FALSE(k->SetButtonInfo(37, one, nullptr, nullptr, nullptr, nullptr, nullptr));
            }));
}

TEST(WsKeypad, DestroyingTheKeypadTellsTheOwner) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Pad p(KEYPAD_3X4);
              ASSERT_NE(p.pad, nullptr);
              const HWIN h = p.pad->GetHandle();
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE));
              bool seen = false;
              for (const NotifyRecord& r : p.spy.records)
                seen = seen || (r.code == VKEYPAD_NOTIFY_DESTROY && r.hSrc == h);
              EXPECT_TRUE(seen);
            }));
}

TEST(WsKeypad, Golden3x4WithTheFifthKeyPressed) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Pad p(KEYPAD_3X4);
              ASSERT_NE(p.pad, nullptr);
              p.pad->KeyEnableWindow(TRUE);
              MCHAR abc[4] = {'a', 'b', 'c', 0};
              MCHAR two[2] = {'2', 0};
              p.pad->SetButtonInfo(1, two, abc, nullptr, nullptr, nullptr, nullptr);
              p.pad->SetButtonContentRect(1, WmRect{0, -10, 0, 0}, TRUE);
              p.pad->SetButtonContentRect(1, WmRect{0, 12, 0, 0}, FALSE);
              p.pad->SetButtonTextSelectedColor(4, 0xFFE0, TRUE);
              Mgr()->_DrawWindow(p.main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(p.main);
              wminput::Gesture g;
              g.Down(85, kKeypadTop + 50);
              g.Press(85, kKeypadTop + 50);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/keypad_3x4_pressed.png"));
              SnapPanel("keypad_3x4_pressed");
            }));
}

}  // namespace
