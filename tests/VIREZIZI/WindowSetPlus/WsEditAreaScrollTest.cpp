// Tests of the edit area's scroll bar window: the bar made once by the
// layout (none with NOSCROLL), moved when the area is laid out again; its
// range and position following the text as it grows, shrinks and scrolls;
// the bar's notifications scrolling the text through the edit area's
// adaptor; when the bar is seen (with the tension effect only while a
// finger is on the text, fading afterwards, and not after the focus went;
// without it while the text is taller than its rectangle); and the bar
// going with its edit area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsScrollControl.h"
#include "MemTestHooks.h"
#include "WsEditAreaTestSupport.h"
#include "WsTension.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using namespace eatest;
using wswidgettest::WidgetNewMain;

// Live heap blocks of the widgets: the window manager's per-handle
// history records (kept after a window has gone) are not counted.
int ScrWidgetBlocks() {
  int n = 0;
  MemTestLeakWalk(
      [](const MemLiveBlock* b, void* ctx) -> BOOL {
        if (b->szFileName == nullptr || std::string(b->szFileName) != "MemStlAllocator")
          ++*static_cast<int*>(ctx);
        return TRUE;
      },
      &n);
  return n;
}

// An edit area of the style at (0, 40, 240, h) in a new main window,
// focused and drawn, holding `lines` lines of text ("line0" ...), the
// cursor at the end.
struct ScrRig {
  HWIN main = -1;
  CWsEditArea* a = nullptr;
  HWIN h = -1;
  explicit ScrRig(int lines, INT32 style = 0, int height = 100, bool tension = true) {
    main = WidgetNewMain();
    a = CWsEditArea::Create(main, style, 0, 40, 240, height);
    if (a == nullptr) return;
    h = a->GetHandle();
    a->EnableTensionEffect(tension ? TRUE : FALSE);
    Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
    Draw();
    Append(lines);
  }
  ~ScrRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  void Append(int lines) {
    std::u16string t;
    for (int i = 0; i < lines; i++) t += u"line" + std::u16string(1, u'0' + i) + u"\u20AF";
    if (t.empty()) return;
    std::vector<MCHAR> v = EaText(t);
    a->AppendText(v.data());
    Draw();
  }
  void Draw() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  CWsScrollControl* Bar() const { return a->GetScrollControl(); }
  bool Shown() const {
    return Bar() != nullptr && Bar()->GetWindowVisibility() == WINDOW_STATE_SHOW;
  }
  int Max() const { return a->GetTextLinesTotalHeight() - a->GetTextRectHeight(); }
  // The range the bar holds.
  std::pair<int, int> Range() const {
    int lo = -1, hi = -1;
    Bar()->GetRange(&lo, &hi);
    return {lo, hi};
  }
  // A finger drag of the text by dy (> 0 up), as a stroke of its own
  // (the touch announced first), and its release.
  void Drag(int dy) {
    WmEvent ind = wminput::TouchEvent(EV_TOUCH_IND, 100, 80).Record();
    ind.touch.hDestWindow = h;
    ind.touch.rectX = 100;
    ind.touch.rectY = 40;
    a->TouchIndicated(WindowSetState(), ind);
    WmEvent m = wminput::TouchEvent(EV_TOUCH_MOVE, 100, (INT16)(80 - dy)).Record();
    m.touch.hDestWindow = h;
    m.touch.rectX = 100;
    m.touch.rectY = (INT16)(40 - dy);
    m.touch.startY = 40;
    m.touch.prevY = 40;
    a->TouchMoved(WindowSetState(), m);
  }
  void Release() {
    WmEvent r = wminput::TouchEvent(EV_TOUCH_RELEASED, 100, 60).Record();
    r.touch.hDestWindow = h;
    r.touch.rectX = 100;
    r.touch.rectY = 20;
    r.touch.bMoved = TRUE;
    a->TouchReleased(WindowSetState(), r);
  }
  // A finger put down and lifted without moving, at y of the area.
  void Touch(UINT16 type, int y) {
    WmEvent e = wminput::TouchEvent(type, 100, (INT16)(40 + y)).Record();
    e.touch.hDestWindow = h;
    e.touch.rectX = 100;
    e.touch.rectY = (INT16)y;
    if (type == EV_TOUCH_PRESSED)
      a->TouchPressed(WindowSetState(), e);
    else
      a->TouchReleased(WindowSetState(), e);
  }
  // A notification as the bar sends it: to itself.
  void BarNotify(UINT16 code, ULONG param1 = 0) {
    const HWIN hBar = a->GetScrollHandle();
    Mgr()->NotifyWindow(hBar, hBar, code, param1, 0, nullptr);
  }
};

TEST(WsEditAreaScroll, TheBarIsAChildMadeOnceByTheLayout) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();  // the main windows stay
        struct Case {
          INT32 style;
          WmRect bar;  // relative to the edit area; w 0: no bar
        };
        // Built-in portrait shapes: thumb width 4, the in-dialog bar 5
        // wide at the box's right edge.
        const Case cases[] = {
            {0, {236, 0, 4, 100}},
            {EDITAREA_STYLE_DRAW_BORDER, {236, 0, 4, 100}},
            {EDITAREA_STYLE_INDIALOG | EDITAREA_STYLE_DRAW_BORDER, {234, 0, 5, 98}},
            {EDITAREA_STYLE_NOSCROLL, {0, 0, 0, 0}},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(c.style);
          ScrRig r(0, c.style);
          TASK_ASSERT(ASSERT_NE(r.a, nullptr));
          if (c.bar.w == 0) {
            EXPECT_EQ(r.a->GetScrollHandle(), -1);
            EXPECT_EQ(r.Bar(), nullptr);
            EXPECT_FALSE(r.a->DrawScrollBar());
            continue;
          }
          CWsScrollControl* bar = r.Bar();
          TASK_ASSERT(ASSERT_NE(bar, nullptr));
          EXPECT_EQ(bar->GetWindowStyle(), SCROLL_STYLE_FADEOUT_SCROLL | SCROLL_STYLE_VERTICAL);
          EXPECT_EQ(Mgr()->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, bar->GetHandle()), r.h);
          EXPECT_TRUE(bar->GetIsChild());
          EXPECT_TRUE(bar->GetReservedByWindowSet());
          const WmRect w = bar->GetWindowRect();
          EXPECT_EQ(w.x, c.bar.x);
          EXPECT_EQ(w.y, c.bar.y);
          EXPECT_EQ(w.w, c.bar.w);
          EXPECT_EQ(w.h, c.bar.h);
          // With the tension effect the bar starts hidden.
          EXPECT_FALSE(r.Shown());
          // Laid out again at another height: the same bar, moved.
          const HWIN hBar = bar->GetHandle();
          WmRect big = r.a->GetWindowRect();
          big.h = 150;
          r.a->SetWindowRect(big);
          EXPECT_TRUE(r.a->Resize());
          EXPECT_TRUE(r.a->OnReloadLayout());
          EXPECT_EQ(r.a->GetScrollHandle(), hBar);
          EXPECT_EQ(bar->GetWindowRect().h, c.bar.h + 50);
          EXPECT_EQ(bar->GetAbsRect().y, r.a->GetAbsRect().y);
        }
        // A key phone's composer: the plain bar stops above the dashboard
        // strip and is seen once the text is taller than the box.
        Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
        {
          ScrRig k(0, EDITAREA_STYLE_UC | EDITAREA_STYLE_INDEX, 100, false);
          TASK_ASSERT(ASSERT_NE(k.Bar(), nullptr));
          EXPECT_EQ(k.Bar()->GetWindowStyle(), SCROLL_STYLE_VERTICAL);
          const WmRect w = k.Bar()->GetWindowRect();
          EXPECT_EQ(w.x, 236);
          EXPECT_EQ(w.h, 100 - 26);
          EXPECT_FALSE(k.Shown());
          k.Append(8);
          EXPECT_TRUE(k.Shown());
        }
        Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
      }));
}

// The plain bar at the window's right edge: the box gives it room only
// without the tension effect (the fading bar floats over the box), the
// text and a title keep clear of it either way. Built-in portrait shapes.
TEST(WsEditAreaScroll, TheTextAndTitleKeepClearOfTheBar) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              struct Case {
                INT32 style;
                bool tension;
                WmRect box, text;
                int titleWidth;
              } cases[] = {
                  {0, true, {0, 0, 240, 100}, {5, 3, 226, 94}, 0},
                  {0, false, {0, 0, 236, 100}, {5, 3, 226, 94}, 0},
                  {EDITAREA_STYLE_NOSCROLL, true, {0, 0, 240, 100}, {5, 3, 230, 94}, 0},
                  {EDITAREA_STYLE_TITLE_TOP, true, {7, 40, 226, 55}, {12, 44, 212, 47}, 221},
                  {EDITAREA_STYLE_TITLE_TOP, false, {7, 40, 222, 55}, {12, 44, 212, 47}, 221},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.style << " " << c.tension);
                ScrRig r(0, c.style);
                TASK_ASSERT(ASSERT_NE(r.a, nullptr));
                r.a->EnableTensionEffect(c.tension ? TRUE : FALSE);
                EXPECT_TRUE(r.a->Resize());
                const WmRect b = r.a->GetTextBoxRect(), t = r.a->GetDisplayTextRect();
                EXPECT_EQ(std::vector<int>({b.x, b.y, b.w, b.h}),
                          std::vector<int>({c.box.x, c.box.y, c.box.w, c.box.h}));
                EXPECT_EQ(std::vector<int>({t.x, t.y, t.w, t.h}),
                          std::vector<int>({c.text.x, c.text.y, c.text.w, c.text.h}));
                EXPECT_EQ(r.a->GetTitleRect().w, c.titleWidth);
              }
            }));
}

TEST(WsEditAreaScroll, RangeAndPositionFollowTheText) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              ScrRig r(2, 0, 100, false);
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              TASK_ASSERT(ASSERT_NE(r.Bar(), nullptr));
              // Two lines fit: no range, no bar to see.
              EXPECT_EQ(r.Range(), std::make_pair(0, 0));
              EXPECT_FALSE(r.Shown());
              // Taller: the range is what can scroll, the position where the
              // text stands (the end, with the cursor); the bar is seen.
              r.Append(6);
              TASK_ASSERT(ASSERT_GT(r.Max(), 0));
              EXPECT_EQ(r.Range(), std::make_pair(0, r.Max()));
              EXPECT_EQ(r.Bar()->GetPos(), r.a->GetScrollY());
              EXPECT_EQ(r.Bar()->GetPos(), r.Max());
              EXPECT_TRUE(r.Shown());
              // The thumb drawn is as long as the visible part of the text.
              const int total = r.a->GetTextLinesTotalHeight();
              EXPECT_EQ(r.Bar()->GetThumbRect().h, 100 * r.a->GetTextRectHeight() / total);
              // More text: the range grows with it.
              const int oldMax = r.Max();
              r.Append(3);
              EXPECT_GT(r.Max(), oldMax);
              EXPECT_EQ(r.Range(), std::make_pair(0, r.Max()));
              EXPECT_EQ(r.Bar()->GetPos(), r.Max());
              // Scrolled: the position follows at the next drawing, and only
              // a change asks for the bar to be drawn again.
              EXPECT_TRUE(r.a->ScrollMove(25));
              r.Draw();
              EXPECT_EQ(r.Bar()->GetPos(), 25);
              EXPECT_TRUE(r.a->IsScrollDrawn());
              r.Draw();
              EXPECT_FALSE(r.a->IsScrollDrawn());
              // Everything deleted: no range, the bar goes out of sight.
              EXPECT_TRUE(r.a->ClearText());
              r.Draw();
              EXPECT_EQ(r.Range(), std::make_pair(0, 0));
              EXPECT_EQ(r.Bar()->GetPos(), 0);
              EXPECT_FALSE(r.Shown());
            }));
}

TEST(WsEditAreaScroll, TheBarsNotificationsScrollTheText) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        ScrRig r(16);
        TASK_ASSERT(ASSERT_NE(r.a, nullptr));
        TASK_ASSERT(ASSERT_NE(r.Bar(), nullptr));
        const int page = r.a->GetTextRectHeight(), max = r.Max();
        TASK_ASSERT(ASSERT_GT(max, 2 * page));
        struct Case {
          int from;
          UINT16 code;
          ULONG param;
          int to;
        };
        const Case cases[] = {
            {0, SCROLL_NOTIFY_PAGEDOWN, 0, page},       {max, SCROLL_NOTIFY_PAGEDOWN, 0, max},
            {max, SCROLL_NOTIFY_PAGEUP, 0, max - page}, {10, SCROLL_NOTIFY_PAGEUP, 0, 0},
            {0, SCROLL_NOTIFY_TOUCHMOVE, 30, 30},       {0, SCROLL_NOTIFY_TOUCHMOVE, 100000, max},
            {40, SCROLL_NOTIFY_TOUCHFOCUS, 0, 40},      {40, SCROLL_NOTIFY_TOUCHRELEASE, 0, 40},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(c.code);
          r.a->ScrollMove(c.from);
          r.Draw();
          r.BarNotify(c.code, c.param);
          EXPECT_EQ(r.a->GetScrollY(), c.to);
          // The edit area was drawn again: the bar holds the new place.
          EXPECT_EQ(r.Bar()->GetPos(), c.to);
        }
        // Line steps move the cursor like the arrow keys, and not past
        // the first or last line.
        r.a->SetCursorPosByCompute(0);
        r.Draw();
        EXPECT_FALSE(r.a->NotifyForScroll(WindowSetState(), [&] {
          WmEvent e = {};
          e.notify.type = EV_NOTIFY;
          e.notify.hDestWindow = r.a->GetScrollHandle();
          e.notify.hSrcWindow = r.a->GetScrollHandle();
          e.notify.nType = SCROLL_NOTIFY_UP;
          return e;
        }()));
        int pos = -1;
        r.a->GetCursorPosByPageConcept(&pos);
        EXPECT_EQ(pos, 0);
        r.BarNotify(SCROLL_NOTIFY_DOWN);
        r.BarNotify(SCROLL_NOTIFY_DOWN);
        r.a->GetCursorPosByPageConcept(&pos);
        EXPECT_EQ(pos, 12);  // the start of "line2"
        r.BarNotify(SCROLL_NOTIFY_UP);
        r.a->GetCursorPosByPageConcept(&pos);
        EXPECT_EQ(pos, 6);
        // A notification that does not come from a scroll bar.
        WmEvent bad = {};
        bad.notify.type = EV_NOTIFY;
        bad.notify.hDestWindow = r.h;
        bad.notify.nType = SCROLL_NOTIFY_PAGEDOWN;
        capture::ExpectReports(ASSERTION_REQUIRE, "pWindow->GetWindowType() == WINDOW_SCROLL");
        EXPECT_FALSE(r.a->NotifyForScroll(WindowSetState(), bad));
        EXPECT_EQ(WsLines("CWsEditArea::notifyForScroll : handle = ").size(), 1u);
      }));
}

TEST(WsEditAreaScroll, WithTheTensionEffectADragShowsTheBarThenItFades) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              ScrRig r(10);
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              TASK_ASSERT(ASSERT_NE(r.Bar(), nullptr));
              EXPECT_FALSE(r.Shown());
              r.a->ScrollMove(0);
              r.Draw();
              EXPECT_FALSE(r.Shown());  // drawing and typing do not show it
              // The finger moves the text up: the bar is seen where it went.
              r.Drag(30);
              EXPECT_TRUE(r.Shown());
              EXPECT_EQ(r.a->GetScrollY(), 30);
              EXPECT_EQ(r.Bar()->GetPos(), 30);
              EXPECT_FALSE(r.Bar()->IsOnFadeOut());
              // Released: drawn once more, then it fades out and hides.
              r.Release();
              EXPECT_TRUE(r.Shown());
              EXPECT_TRUE(r.Bar()->IsOnFadeOut());
              AdvanceMs(1000);
              EXPECT_FALSE(r.Shown());
              EXPECT_FALSE(r.Bar()->IsOnFadeOut());
              // A drawing during a fade stops it at once (a fade would paint
              // back what lay under the bar before).
              r.Drag(10);
              r.Release();
              TASK_ASSERT(ASSERT_TRUE(r.Bar()->IsOnFadeOut()));
              r.Draw();
              EXPECT_FALSE(r.Shown());
              EXPECT_FALSE(r.Bar()->IsOnFadeOut());
              // The text does not move when it fits: nothing to show.
              EXPECT_TRUE(r.a->ClearText());
              r.Draw();
              r.Drag(20);
              EXPECT_FALSE(r.Shown());
              r.Release();
              // Losing the focus hides a shown bar at once.
              r.Append(10);
              r.a->ScrollMove(0);
              r.Drag(20);
              TASK_ASSERT(ASSERT_TRUE(r.Shown()));
              CWsEditArea* other =
                  CWsEditArea::Create(r.main, EDITAREA_STYLE_NOSCROLL, 0, 200, 240, 40);
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              EXPECT_FALSE(r.Shown());
              r.Draw();
              EXPECT_FALSE(r.Shown());
              Mgr()->_SetFocusWindow(r.h, __FILE__, __LINE__);
              r.Release();
              // Turning the screen hides a shown bar at once.
              r.a->ScrollMove(0);
              r.Drag(20);
              TASK_ASSERT(ASSERT_TRUE(r.Shown()));
              WmEvent rot = {};
              rot.rotate.type = EV_ROTATE;
              rot.rotate.hDestWindow = r.h;
              r.a->Rotate(WindowSetState(), rot);
              EXPECT_FALSE(r.Shown());
            }));
}

// Pulled past its start, the area's cursor stands still while the library
// moves the picture; once the text has sprung back the cursor blinks again.
TEST(WsEditAreaScroll, AfterAPullTheCursorBlinksAgain) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              ScrRig r(10);
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              r.a->ScrollMove(0);
              r.Draw();
              TASK_ASSERT(ASSERT_NE(r.a->GetCursorTimerAdaptor(), nullptr));
              r.Touch(EV_TOUCH_PRESSED, 50);
              r.Drag(-30);
              TASK_ASSERT(ASSERT_TRUE(CWsLibGetTensionEffect()));
              CWsTimerAdaptor* cursor = r.a->GetCursorTimerAdaptor();
              TASK_ASSERT(ASSERT_NE(cursor, nullptr));
              EXPECT_FALSE(cursor->IsTimerActive());
              r.Release();
              AdvanceMs(2000);
              EXPECT_EQ(gTensionEffect.tensionStartYPos, 0);
              EXPECT_FALSE(CWsLibGetTensionEffect());
              TASK_ASSERT(ASSERT_NE(r.a->GetCursorTimerAdaptor(), nullptr));
              EXPECT_TRUE(r.a->GetCursorTimerAdaptor()->IsTimerActive());
            }));
}

// With the tension effect a finger put on the area shows the bar where the
// text stands until it lifts (also when it lifts outside the box); the bar
// then fades out. Text that fits shows none; a finger on text springing
// back holds it until the release.
TEST(WsEditAreaScroll, APressShowsTheBarUntilTheFingerLifts) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              ScrRig r(10);
              TASK_ASSERT(ASSERT_NE(r.Bar(), nullptr));
              r.a->ScrollMove(25);
              r.Draw();
              TASK_ASSERT(ASSERT_FALSE(r.Shown()));
              for (int releaseY : {50, 150}) {
                SCOPED_TRACE(releaseY);
                r.Touch(EV_TOUCH_PRESSED, 50);
                EXPECT_TRUE(r.Shown());
                EXPECT_EQ(r.Bar()->GetPos(), 25);
                // Drawings and time while the finger is down keep it.
                r.Draw();
                AdvanceMs(1000);
                EXPECT_TRUE(r.Shown());
                EXPECT_FALSE(r.Bar()->IsOnFadeOut());
                r.Touch(EV_TOUCH_RELEASED, releaseY);
                EXPECT_TRUE(r.Bar()->IsOnFadeOut());
                AdvanceMs(1000);
                EXPECT_FALSE(r.Shown());
              }
              // Pulled past the start and let go: a finger put down holds the
              // text where the spring-back has brought it; lifted, it
              // springs back the rest of the way.
              r.a->ScrollMove(0);
              r.Draw();
              r.Touch(EV_TOUCH_PRESSED, 50);
              r.Drag(-30);
              TASK_ASSERT(ASSERT_TRUE(CWsLibGetTensionEffect()));
              r.Release();
              AdvanceMs(WS_TENSION_RELEASE_PERIOD_MS + 5);
              const int pulled = gTensionEffect.tensionStartYPos;
              TASK_ASSERT(ASSERT_LT(pulled, 0));
              r.Touch(EV_TOUCH_PRESSED, 50);
              AdvanceMs(1000);
              EXPECT_EQ(gTensionEffect.tensionStartYPos, pulled);
              EXPECT_TRUE(CWsLibGetTensionEffect());
              r.Release();
              AdvanceMs(2000);
              EXPECT_EQ(gTensionEffect.tensionStartYPos, 0);
              EXPECT_FALSE(CWsLibGetTensionEffect());
              // Text that fits: nothing to show.
              EXPECT_TRUE(r.a->ClearText());
              r.Draw();
              r.Touch(EV_TOUCH_PRESSED, 50);
              EXPECT_FALSE(r.Shown());
              r.Touch(EV_TOUCH_RELEASED, 50);
              EXPECT_FALSE(r.Shown());
            }));
}

// A key phone's edit area shows its plain bar beside the box; a touch
// screen's shows its fading bar over the box while the text is dragged.
TEST(WsEditAreaScroll, BarsMatchTheGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              CWsEditArea* keys =
                  CWsEditArea::Create(main, EDITAREA_STYLE_DRAW_BORDER, 0, 20, 240, 90);
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              CWsEditArea* touch = CWsEditArea::Create(main, 0, 0, 130, 240, 90);
              TASK_ASSERT(ASSERT_TRUE(keys != nullptr && touch != nullptr));
              EXPECT_EQ(keys->GetScrollControl()->GetWindowStyle(), SCROLL_STYLE_VERTICAL);
              std::u16string t;
              for (int i = 0; i < 9; i++) t += u"Row " + std::u16string(1, u'1' + i) + u"\u20AF";
              std::vector<MCHAR> v = EaText(t);
              keys->AppendText(v.data());
              touch->AppendText(v.data());
              Mgr()->_SetFocusWindow(touch->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              // The key phone's text scrolled to its middle.
              keys->ScrollMove(50);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              WmEvent m = wminput::TouchEvent(EV_TOUCH_MOVE, 100, 200).Record();
              m.touch.hDestWindow = touch->GetHandle();
              m.touch.rectY = 70;
              m.touch.startY = 20;
              m.touch.prevY = 20;  // the text moves down from its end
              touch->TouchMoved(WindowSetState(), m);
              SnapPanel("editareascroll_bars");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editareascroll_bars.png"));
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(WsEditAreaScroll, TheBarGoesWithItsEditArea) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the main window stays
              const HWIN main = WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              // The first edit area of the run sets up what all of them share.
              CWsEditArea* first = CWsEditArea::Create(main, 0, 0, 40, 240, 100);
              TASK_ASSERT(ASSERT_NE(first, nullptr));
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              WmManagerDestroyWindow(Mgr(), first->GetHandle(), TRUE, FALSE);
              const int before = ScrWidgetBlocks();
              {
                CWsEditArea* a = CWsEditArea::Create(main, 0, 0, 40, 240, 100);
                TASK_ASSERT(ASSERT_NE(a, nullptr));
                const HWIN hBar = a->GetScrollHandle();
                TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(hBar)));
                // The application cannot take the reserved bar away.
                EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), hBar, FALSE, FALSE));
                EXPECT_TRUE(Mgr()->IsWindowValid(hBar));
                // Destroyed while its bar fades: nothing is left, and the
                // fade's timer does not come back.
                Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
                std::u16string t;
                for (int i = 0; i < 10; i++) t += u"gone\u20AF";
                std::vector<MCHAR> v = EaText(t);
                a->AppendText(v.data());
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                WmEvent m = wminput::TouchEvent(EV_TOUCH_MOVE, 100, 60).Record();
                m.touch.hDestWindow = a->GetHandle();
                m.touch.rectY = 40;  // towards the start: no overscroll at the end
                m.touch.prevY = 20;
                a->TouchMoved(WindowSetState(), m);
                WmEvent rel = wminput::TouchEvent(EV_TOUCH_RELEASED, 100, 60).Record();
                rel.touch.hDestWindow = a->GetHandle();
                rel.touch.bMoved = TRUE;
                a->TouchReleased(WindowSetState(), rel);
                TASK_ASSERT(ASSERT_NE(a->GetScrollControl(), nullptr));
                EXPECT_TRUE(a->GetScrollControl()->IsOnFadeOut());
                WmManagerDestroyWindow(Mgr(), a->GetHandle(), TRUE, FALSE);
                EXPECT_FALSE(Mgr()->IsWindowValid(hBar));
              }
              AdvanceMs(1000);
              EXPECT_EQ(ScrWidgetBlocks(), before);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

}  // namespace
