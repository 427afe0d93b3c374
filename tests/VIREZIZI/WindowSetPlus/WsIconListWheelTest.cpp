// Tests of the icon list's wheel form: creation only for the wheel style,
// the one-item turning with wrap-around on keypad handsets, the visible
// run (move count and select position), taps on the arrows and items on
// touch handsets, the arrows shown at the ends, the refused item
// rectangles outside the run, the up-down arrow style and a golden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsIconListWheel.h"
#include "CWsMain.h"
#include "WmInput.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

// A wheel of `count` text items and `columns` columns in a fresh main window.
struct IconWheelFixture {
  HWIN main = -1;
  NotifySpy spy;
  WsListenerVector set;
  CWsIconListWheel* wheel = nullptr;

  IconWheelFixture(BOOL touch, int count, int columns, int h = 60, bool textBox = false) {
    Mgr()->SetScreenMode(touch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
    main = WidgetNewMain();
    set.push_back(&spy);
    wheel = CWsIconListWheel::Create(main, ICONLIST_STYLE_WHEELLIST, 0, 60, 240, h, &set);
    if (wheel == nullptr) return;
    wheel->SetItemSize(36, 36);
    wheel->SetColumnCount(columns);
    if (textBox) wheel->SetTextBox(ICONLIST_TEXTBOX_UPPER, 160, 20);
    for (int i = 0; i < count; ++i) {
      const std::string s = std::string("W").append(std::to_string(i));
      const std::u16string t(s.begin(), s.end());
      wheel->AddItem(reinterpret_cast<const MCHAR*>(t.c_str()), nullptr, nullptr, nullptr, nullptr);
    }
    wheel->SelectItemIndex(0);
    Mgr()->_SetFocusWindow(wheel->GetHandle(), __FILE__, __LINE__);
    Draw();
  }
  ~IconWheelFixture() {
    if (Mgr()->IsWindowValid(main)) Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
  }
  void Draw() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  void Press(UINT16 code) {
    WmEvent e = wminput::KeyRecord(EV_KEY_PRESSED, code);
    e.key.hDestWindow = wheel->GetHandle();
    wheel->KeyPressed(WindowSetState(), e);
  }
  WmEvent TouchAt(int x, int y) const {
    WmEvent e = wminput::TouchEvent(EV_TOUCH_PRESSED, (INT16)x, (INT16)y).Record();
    e.touch.hDestWindow = wheel->GetHandle();
    return e;
  }
  size_t Count(UINT16 code) const {
    size_t n = 0;
    for (const NotifyRecord& r : spy.records) n += r.code == code;
    return n;
  }
};

TEST(WsIconListWheel, CreatedOnlyForTheWheelStyle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              EXPECT_EQ(CWsIconListWheel::Create(main, ICONLIST_STYLE_NORMAL, 0, 0, 240, 60),
                        nullptr);
              CWsIconListWheel* w =
                  CWsIconListWheel::Create(main, ICONLIST_STYLE_WHEELLIST, 0, 0, 240, 60);
              ASSERT_NE(w, nullptr);
              EXPECT_STREQ(w->GetClassName(), "CWsIconList");
              EXPECT_EQ(w->GetScrollHandle(), -1);
              EXPECT_EQ(w->GetRowCount(), 1);
              Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
            }));
}

// Keypad turning, one item at a time with wrap-around.
TEST(WsIconListWheel, KeypadTurnsOneItemAndWraps) {
  struct Step {
    int count;
    int from;
    UINT16 key;
    int to;
    int moveCount;
    int selectPos;
  };
  const Step steps[] = {
      {8, 4, VK_HP_RIGHT, 5, 1, 4},  // past the visible run: the wheel turns
      {8, 7, VK_HP_RIGHT, 0, 0, 0},  // the last item wraps to the first
      {8, 0, VK_HP_LEFT, 7, 3, 4},   // the first wraps to the last, run at the end
      {3, 0, VK_HP_LEFT, 2, 0, 2},   // fewer items than columns: only the position moves
      {8, 2, VK_HP_LEFT, 1, 0, 1},   // inside the run
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Step& s : steps) {
                SCOPED_TRACE(std::to_string(s.count) + "/" + std::to_string(s.from));
                IconWheelFixture f(FALSE, s.count, 5);
                ASSERT_NE(f.wheel, nullptr);
                // Walk to the start item with RIGHT, as a user would.
                for (int i = 0; i < s.from; ++i) f.Press(VK_HP_RIGHT);
                ASSERT_EQ(f.wheel->GetCurSelected(), s.from);
                f.spy.records.clear();
                f.Press(s.key);
                EXPECT_EQ(f.wheel->GetCurSelected(), s.to);
                EXPECT_EQ(f.wheel->GetMoveCount(), s.moveCount);
                EXPECT_EQ(f.wheel->GetSelectPos(), s.selectPos);
                EXPECT_EQ(f.Count(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED), 1u);
                // The current item lies in the drawn run.
                EXPECT_LE(f.wheel->GetStartDrawnItem(), s.to);
                EXPECT_GE(f.wheel->GetEndDrawnItem(), s.to);
                // Up and down only remember the index.
                f.Press(VK_HP_UP);
                EXPECT_EQ(f.wheel->GetCurSelected(), s.to);
              }
            }));
}

TEST(WsIconListWheel, TouchArrowsTurnTheViewAndTapsSelect) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              IconWheelFixture f(TRUE, 7, 4);
              ASSERT_NE(f.wheel, nullptr);
              EXPECT_FALSE(f.wheel->IsLeftArrowDrawn());
              ASSERT_TRUE(f.wheel->IsRightArrowDrawn());
              const WmRect r = f.wheel->GetArrowRightRect();
              ASSERT_GT(r.w, 0);
              // Three taps on the right arrow bring the last item into view.
              for (int i = 0; i < 3; ++i) {
                const WmEvent e = f.TouchAt(r.x + r.w / 2, r.y + r.h / 2);
                f.wheel->TouchPressed(WindowSetState(), e);
                f.wheel->TouchReleased(WindowSetState(), e);
                EXPECT_EQ(f.wheel->GetStartDrawnItem(), i + 1);
              }
              EXPECT_FALSE(f.wheel->IsRightArrowDrawn());
              EXPECT_TRUE(f.wheel->IsLeftArrowDrawn());
              EXPECT_EQ(f.wheel->GetCurSelected(), 0);
              EXPECT_EQ(f.Count(ICONLIST_NOTIFY_ITEM_SELECTED), 0u);
              // A tap on an item selects it.
              WmRect cell = {0, 0, 0, 0};
              ASSERT_TRUE(f.wheel->GetItemRectWithDrawingIndex(2, &cell));
              const WmEvent tap = f.TouchAt(cell.x + cell.w / 2, cell.y + cell.h / 2);
              f.wheel->TouchPressed(WindowSetState(), tap);
              f.wheel->TouchReleased(WindowSetState(), tap);
              ASSERT_EQ(f.Count(ICONLIST_NOTIFY_ITEM_SELECTED), 1u);
              EXPECT_EQ(f.spy.records.back().param1, 5u);
              EXPECT_EQ(f.wheel->GetCurSelected(), 5);
              // A release off the items sends nothing.
              f.spy.records.clear();
              const WmEvent off = f.TouchAt(120, 2);
              f.wheel->TouchPressed(WindowSetState(), off);
              f.wheel->TouchReleased(WindowSetState(), off);
              EXPECT_EQ(f.Count(ICONLIST_NOTIFY_ITEM_SELECTED), 0u);
            }));
}

TEST(WsIconListWheel, RunLimitsAndUpDownArrows) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "m_moveCount <= itemIndex && itemIndex < "
                                     "(m_moveCount+GetItemCountInClientRect())");
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "arrowStyle == ICONLIST_ARROW_LEFTRIGHT || arrowStyle == "
                                     "ICONLIST_ARROW_UPDOWN");
              IconWheelFixture f(FALSE, 8, 5);
              ASSERT_NE(f.wheel, nullptr);
              WmRect r = {0, 0, 0, 0};
              EXPECT_TRUE(f.wheel->GetItemRect(4, &r));
              EXPECT_FALSE(f.wheel->GetItemRect(5, &r));
              EXPECT_FALSE(f.wheel->SetArrowStyle(7));
              // Up-down style: the up arrow shows its first-item form at the top.
              EXPECT_TRUE(f.wheel->SetArrowStyle(ICONLIST_ARROW_UPDOWN));
              f.Draw();
              EXPECT_EQ(f.wheel->GetMoveCount(), 0);
              EXPECT_TRUE(f.wheel->IsLeftArrowDrawn());
              EXPECT_GT(f.wheel->GetArrowLeftRect().w, 0);
              // Selecting an item past the run puts it at the run's end.
              EXPECT_TRUE(f.wheel->SelectItemIndex(6));
              EXPECT_EQ(f.wheel->GetMoveCount(), 2);
              EXPECT_EQ(f.wheel->GetSelectPos(), 4);
              EXPECT_TRUE(f.wheel->SelectItemIndex(6));
              EXPECT_EQ(f.wheel->GetMoveCount(), 2);
            }));
}

TEST(WsIconListWheel, Golden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              IconWheelFixture f(TRUE, 7, 4, 90, true);
              ASSERT_NE(f.wheel, nullptr);
              ASSERT_NE(f.wheel->GetTextBox(), -1);
              const WmEvent e = f.TouchAt(230, 70);
              f.wheel->TouchPressed(WindowSetState(), e);
              f.wheel->TouchReleased(WindowSetState(), e);
              f.Draw();
              SnapPanel("iconlist_wheel");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/iconlist_wheel.png"));
            }));
}

}  // namespace
