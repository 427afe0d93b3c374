// Tests of the scroll bar: range to thumb (the 1,000-item list in a
// 200-pixel bar, arrow and horizontal bars, the edge cases of SetRange),
// SetPos clamping without a redraw, the keys with wrap-around, the touch
// zones of the arrow bar with their notifications, the plain bar that only
// reports focus and release, drags, the 60 ms long-press repeat that runs
// only while a key is held, the factory, and goldens of every painter.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BootMgr.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "CWsScrollEffect.h"
#include "CWsScrollFactory.h"
#include "CWsScrollView.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "SysBase.h"
#include "WmGrpInterfaceCIF.h"
#include "WsProfile.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// Bar adds this place to the main window's origin, so the tests take the screen position back from
// ax and ay instead of using these numbers.
constexpr int kScrollBarX = 100, kBarY = 60;  // the bar's place in its main window

// A full-screen main window of the library, drawn and shown.
HWIN ScrollNewMain() {
  // A main window of 240 x 320 at the origin. Every bar in these tests has to fit in it from (100,
  // 60) on, which the tallest one, 290 pixels, is not meant to do in full.
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  // -1 stands for "no window" here and is also the default of Bar's `inMain`, so a Bar given a
  // failed result tries to make a main window itself.
  if (m == nullptr) return -1;
  Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(m->GetHandle());
  return m->GetHandle();
}

// A bar of the style at (kBarX, kBarY) in a new main window, with a spy in
// front of its listeners.
struct Bar {
  // The bar gets a pointer to this spy, so the spy has to outlive the window. The destructor body
  // destroys the window before the members go.
  NotifySpy spy;
  HWIN main = -1;
  CWsScrollControl* bar = nullptr;

  // In a new main window, or in `inMain`.
  Bar(INT32 style, int w, int h, HWIN inMain = -1) {
    main = inMain != -1 ? inMain : ScrollNewMain();
    // The vector lives only until the constructor ends; what stays with the Bar is the spy it
    // points to.
    WsListenerVector app;
    app.push_back(&spy);
    bar = CWsScrollFactory::Create(main, style, kScrollBarX, kBarY, w, h, &app);
    // After a failed creation `bar` stays null and ax and ay stay 0. The tests therefore check
    // `bar` before they use anything else.
    if (bar != nullptr) {
      ax = bar->GetAbsRect().x;
      ay = bar->GetAbsRect().y;
    }
  }
  // Declared after the constructor, but still set to 0 before its body runs, so the values stored
  // there are kept.
  int ax = 0, ay = 0;  // the bar's top-left on the screen
  ~Bar() {
    // Skips a bar that was never made and one whose window is no longer valid.
    if (bar != nullptr && Mgr()->IsWindowValid(bar->GetHandle()))
      WmManagerDestroyWindow(Mgr(), bar->GetHandle(), TRUE, FALSE);
  }
  // Paints the bar and then shows it on the panel. The touch tests need this before a gesture,
  // because the paint also places the thumb that the press is compared with.
  void Draw() {
    Mgr()->_DrawWindow(bar->GetHandle(), TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(bar->GetHandle());
  }
  // The codes the bar sent itself, in order.
  std::vector<UINT16> Codes() const {
    std::vector<UINT16> out;
    // A record counts only if the bar is both its source and its destination; whatever else passes
    // the spy is left out. An empty result therefore means that the bar reported nothing to
    // itself.
    for (const NotifyRecord& r : spy.records)
      if (r.hSrc == bar->GetHandle() && r.hDest == bar->GetHandle()) out.push_back(r.code);
    return out;
  }
};

using Codes = std::vector<UINT16>;

// Runs the geometry of a paint without drawing.
void Layout(CWsScrollControl* b) {
  // The event carries nothing for the geometry; it is zeroed so that no field is read
  // uninitialised.
  WmEvent e;
  std::memset(&e, 0, sizeof e);
  // The resize comes first and the thumb is then placed in the resulting geometry. Tests call this
  // after SetPos and before they read the thumb's leading edge.
  b->ScrollResize(WindowSetState(), e, TRUE);
  b->SetThumbRect();
}

// `param` tells who passed the key on: 0 for a key sent straight to the bar, WINDOW_LIST for one
// that a list has already handled.
WmEvent ScrollKeyEvent(UINT16 keyCode, int param = 0) {
  WmEvent e;
  std::memset(&e, 0, sizeof e);
  e.key.type = EV_KEY_PRESSED;
  e.key.keyCode = keyCode;
  e.key.param = param;
  return e;
}

// ---- Range to thumb --------------------------------------------------------------------------

struct RangeCase {
  const char* name;
  INT32 style;
  int w, h;
  // Lowest and highest position, then the visible amount and the whole amount. The last two set
  // the thumb's length, the first two how finely its travel is divided.
  int posMin, posMax, view, data;
  int thumbLength;   // along the bar
  int thumbMinLead;  // the thumb's leading edge at the minimum
  int thumbMaxLead;  // m_nPosThumbMax after the paint geometry
  int lastLead;      // the leading edge at the maximum
  // Pixels the thumb travels for one position.
  float inc;
};

// The arrow bar has a track of 200 - 2 * 15 = 170 pixels: the thumb is 170 * 10 / 100 = 17 long,
// travels 153, and ends at 15 + 153 = 168. The horizontal thumb is 200 * 5 / 20 = 50 wide and
// travels 150 over 9 positions. With equal ends there is no travel to divide, so the increment
// falls back to 1.
const RangeCase kRanges[] = {
    // 1,000 items, 10 visible, 200 pixels: the 2-pixel thumb grows to 4 and the
    // last position leaves it one pixel short of the end.
    {"ThousandItemsInTwoHundredPixels", SCROLL_STYLE_VERTICAL, 10, 200, 0, 990, 10, 1000, 4, 0, 196,
     195, 196.0f / 990.0f},
    {"ArrowBarKeepsFifteenPixelsAtEachEnd", SCROLL_STYLE_VERTICAL | SCROLL_STYLE_ARROW, 25, 200, 0,
     99, 10, 100, 17, 15, 168, 168, (170.0f - 17.0f) / 99.0f},
    {"HorizontalBarRunsAlongItsWidth", SCROLL_STYLE_HORIZONTAL, 200, 12, 0, 9, 5, 20, 50, 0, 150,
     150, 150.0f / 9.0f},
    {"EqualEndsGiveTheWholeTrackAndIncrementOne", SCROLL_STYLE_VERTICAL, 10, 120, 0, 0, 5, 10, 120,
     0, 0, 0, 1.0f},
};

// Length and increment are checked straight after SetRange, the leading edge only after SetPos and
// Layout, since it depends on the position and the paint geometry.
TEST(WsScrollRange, ThumbLengthTravelAndLastPositionFollowTheRange) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              // One main window serves all cases. Each Bar destroys its window at the end of its
              // turn, so no two bars share the place.
              const HWIN main = ScrollNewMain();
              for (const RangeCase& c : kRanges) {
                SCOPED_TRACE(c.name);
                Bar b(c.style, c.w, c.h, main);
                TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
                EXPECT_TRUE(b.bar->SetRange(c.posMin, c.posMax, c.view, c.data));
                EXPECT_FLOAT_EQ(b.bar->GetIncScroll(), c.inc);
                const bool vertical = (c.style & SCROLL_STYLE_HORIZONTAL) == 0;
                // A reference into the bar, not a copy: the checks after each Layout see the
                // rectangle as it is then.
                const WmRect& t = b.bar->GetThumbRect();
                EXPECT_EQ(vertical ? t.h : t.w, c.thumbLength);
                b.bar->SetPos(c.posMin);
                Layout(b.bar);
                EXPECT_EQ(vertical ? t.y : t.x, c.thumbMinLead);
                EXPECT_EQ(b.bar->GetPosThumbMax(), c.thumbMaxLead);
                b.bar->SetPos(c.posMax);
                Layout(b.bar);
                EXPECT_EQ(vertical ? t.y : t.x, c.lastLead);
              }
            }));
}

// The product is cut to whole pixels, not rounded: position 100 gives 19.8 and so 19, position 989
// gives 195.8 and so 195, and position 1 leaves the thumb at 0.
TEST(WsScrollRange, MiddlePositionsScaleByTheIncrement) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL, 10, 200);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 990, 10, 1000);
              for (int pos : {1, 100, 495, 989}) {
                b.bar->SetPos(pos);
                Layout(b.bar);
                EXPECT_EQ(b.bar->GetThumbRect().y, (int)((float)pos * (196.0f / 990.0f))) << pos;
              }
            }));
}

// A first range gives the bar a thumb and an increment that differ from its defaults. The later
// calls must replace the ends but leave these two alone, so old values that survive can be told
// from fresh ones.
TEST(WsScrollRange, EverythingVisibleOnlyStoresTheRange) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL, 10, 200);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 19, 20, 40);  // thumb 100, increment 100 / 19
              const float inc = b.bar->GetIncScroll();
              EXPECT_EQ(b.bar->GetThumbRect().h, 100);
              for (int view : {10, 11}) {  // equal and larger amounts
                EXPECT_TRUE(b.bar->SetRange(0, 9, view, 10));
                // Start values that the range cannot contain, so an output GetRange did not write
                // would show.
                int lo = -1, hi = -1;
                b.bar->GetRange(&lo, &hi);
                EXPECT_EQ(lo, 0);
                EXPECT_EQ(hi, 9);
                EXPECT_EQ(b.bar->GetThumbRect().h, 100);
                EXPECT_FLOAT_EQ(b.bar->GetIncScroll(), inc);
              }
              // The thumb's length is a share of the data, view / data, which has no value for 0.
              // The call still succeeds and the old thumb stays.
              EXPECT_TRUE(b.bar->SetRange(0, 9, 3, 0));  // no data: nothing to scroll
              EXPECT_EQ(b.bar->GetThumbRect().h, 100);
              // Equal ends after a range: the increment stays.
              EXPECT_TRUE(b.bar->SetRange(0, 0, 5, 10));
              // The thumb fills the whole 200-pixel track, but the increment is still 100 / 19.
              // Only a bar that had no range before shows 1 here, as in the last case of kRanges.
              EXPECT_EQ(b.bar->GetThumbRect().h, 200);
              EXPECT_FLOAT_EQ(b.bar->GetIncScroll(), inc);
            }));
}

TEST(WsScrollRange, SetPosClampsAndDoesNotRedraw) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL, 10, 200);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              // The minimum is 3 and not 0, so clamping to the range can be told from clamping to
              // zero.
              b.bar->SetRange(3, 12, 2, 20);
              b.Draw();
              // Drops the output of the first paint, so that anything left in the log at the end
              // comes from SetPos.
              ClearPanelLog();
              // A position outside the range is not an error: the call returns TRUE and stores the
              // nearest end.
              EXPECT_TRUE(b.bar->SetPos(40));
              EXPECT_EQ(b.bar->GetPos(), 12);
              EXPECT_TRUE(b.bar->SetPos(-5));
              EXPECT_EQ(b.bar->GetPos(), 3);
              EXPECT_TRUE(PanelLog().empty());
            }));
}

// ---- Keys ------------------------------------------------------------------------------------

TEST(WsScrollKeys, UpAndDownStepAndWrapAtTheEnds) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL, 10, 200);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 5, 2, 12);
              b.Draw();
              struct Step {
                UINT16 key;
                int want;
              };
              // Starting at the maximum makes the first step wrap. The positions run 5, 0, 5, 4,
              // 5, 0, 5; right acts like down and left like up. The digit key is accepted but
              // moves nothing.
              b.bar->SetPos(5);
              const Step steps[] = {{VK_HP_DOWN, 0},  {VK_HP_UP, 5},    {VK_HP_UP, 4},
                                    {VK_HP_RIGHT, 5}, {VK_HP_RIGHT, 0}, {VK_HP_LEFT, 5},
                                    {VK_HP_1, 5}};
              for (const Step& s : steps) {
                // Cleared for each key, so that every redraw is proved by its own key and not by
                // an earlier one.
                ClearPanelLog();
                EXPECT_TRUE(b.bar->KeyPressed(WindowSetState(), ScrollKeyEvent(s.key)));
                EXPECT_EQ(b.bar->GetPos(), s.want) << s.key;
                if (s.key != VK_HP_1) {
                  EXPECT_FALSE(PanelLog().empty());  // redrawn and shown
                }
              }
              // A key a list passed on only redraws.
              EXPECT_TRUE(b.bar->KeyPressed(WindowSetState(),
                                            ScrollKeyEvent(VK_HP_DOWN, (int)WINDOW_LIST)));
              // Without the list's mark the same key would have wrapped from 5 to 0. The list has
              // moved already, and a second step here would put the bar out of line with it.
              EXPECT_EQ(b.bar->GetPos(), 5);
              // A disabled bar refuses keys.
              b.bar->SetEnable(FALSE);
              EXPECT_FALSE(b.bar->KeyPressed(WindowSetState(), ScrollKeyEvent(VK_HP_DOWN)));
              EXPECT_EQ(b.bar->GetPos(), 5);
              // Steps by key change the position and redraw, but the bar sends itself no scroll
              // notification for them.
              EXPECT_TRUE(b.Codes().empty());
            }));
}

TEST(WsScrollKeys, ABarWithoutDirectionBitsDoesNotMove) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // This style alone makes the bar neither vertical nor horizontal, so no arrow key
              // fits its direction.
              Bar b(SCROLL_STYLE_COMBOBOX, 8, 100);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 5, 2, 12);
              // Down is the telling key at position 0: a bar that moves would go to 1. The key
              // still counts as handled.
              EXPECT_TRUE(b.bar->KeyPressed(WindowSetState(), ScrollKeyEvent(VK_HP_DOWN)));
              EXPECT_EQ(b.bar->GetPos(), 0);
            }));
}

// ---- Touch zones -------------------------------------------------------------------------------

// An arrow bar 25 x 200 with 100 items, 10 visible, at position 50: the
// thumb spans 15 + (int)(50 * 153 / 99) = 92 .. 109.
struct ZoneCase {
  int y;  // in the bar
  // The bar's own notifications for one press and release, in the order they are sent.
  Codes codes;
};

// The cases sit on both sides of each border: 1 to 15 is the up arrow, 16 to the thumb pages up,
// below the thumb to 185 pages down, and 186 on is the down arrow. Row 0 belongs to no zone, and
// row 92, the thumb's first, still counts as page up.
TEST(WsScrollTouch, ArrowBarPressesReportTheirZones) {
  const ZoneCase cases[] = {
      {0, {SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_TOUCHRELEASE}},
      {1, {SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_UP, SCROLL_NOTIFY_TOUCHRELEASE}},
      {15, {SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_UP, SCROLL_NOTIFY_TOUCHRELEASE}},
      {16, {SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_PAGEUP, SCROLL_NOTIFY_TOUCHRELEASE}},
      {92, {SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_PAGEUP, SCROLL_NOTIFY_TOUCHRELEASE}},
      {100, {SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_TOUCHRELEASE}},  // on the thumb
      {110, {SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_PAGEDOWN, SCROLL_NOTIFY_TOUCHRELEASE}},
      {185, {SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_PAGEDOWN, SCROLL_NOTIFY_TOUCHRELEASE}},
      {186, {SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_DOWN, SCROLL_NOTIFY_TOUCHRELEASE}},
      {199, {SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_DOWN, SCROLL_NOTIFY_TOUCHRELEASE}},
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL | SCROLL_STYLE_ARROW, 25, 200);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 99, 10, 100);
              for (const ZoneCase& c : cases) {
                SCOPED_TRACE(c.y);
                // The bar is reused, so records of the case before must go, and the position is
                // set again so that every press meets the same thumb.
                b.spy.records.clear();
                b.bar->SetPos(50);
                b.Draw();
                // The expected codes hold only for this thumb. If the geometry changes, these two
                // checks fail first and show why.
                EXPECT_EQ(b.bar->GetThumbRect().y, 92);
                EXPECT_EQ(b.bar->GetThumbRect().h, 17);
                wminput::Gesture g;
                // Gestures take screen coordinates, so the bar's top-left is added to the row of
                // the case.
                g.Down(b.ax + 10, b.ay + c.y);
                g.Press(b.ax + 10, b.ay + c.y);
                EXPECT_TRUE(b.bar->GetScrollFocus());  // every press inside the bar
                g.Up(b.ax + 10, b.ay + c.y);
                EXPECT_FALSE(b.bar->GetScrollFocus());
                EXPECT_EQ(b.Codes(), c.codes);
                // Looks at every record of the spy, not just the bar's own. Focus, zone and
                // release codes carry no values, unlike the touch move of a drag, which carries
                // the position.
                for (const NotifyRecord& r : b.spy.records) {
                  EXPECT_EQ(r.param1, 0u);
                  EXPECT_EQ(r.param2, 0u);
                }
              }
            }));
}

// The thumb is 200 * 10 / 100 = 20 pixels long and lies at the top, so row 150 is far below it. On
// an arrow bar such a press would page down.
TEST(WsScrollTouch, APlainBarOnlyReportsFocusAndRelease) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL, 10, 200);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 99, 10, 100);
              b.Draw();
              wminput::Gesture g;
              g.Down(b.ax + 5, b.ay + 150);
              g.Press(b.ax + 5, b.ay + 150);
              EXPECT_TRUE(g.LongPress(b.ax + 5, b.ay + 150));
              g.MoveTo(b.ax + 5, b.ay + 170);
              g.Up(b.ax + 5, b.ay + 170);
              // Longer than three repeat periods of 60 ms, so a repeat started by the long press
              // would have shown up.
              AdvanceMs(200);
              EXPECT_EQ(b.Codes(), (Codes{SCROLL_NOTIFY_TOUCHFOCUS, SCROLL_NOTIFY_TOUCHRELEASE}));
              EXPECT_FALSE(b.bar->IsRepeatTimerAlive());
              EXPECT_EQ(b.bar->GetPos(), 0);
            }));
}

TEST(WsScrollTouch, DraggingTheThumbMovesThePositionByTheIncrement) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL | SCROLL_STYLE_ARROW, 25, 200);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 99, 10, 100);  // increment 153 / 99
              b.bar->SetPos(50);
              b.Draw();
              wminput::Gesture g;
              // Row 100 lies on the thumb, which spans 92 to 109 at position 50; only then does
              // the move drag it.
              g.Down(b.ax + 10, b.ay + 100);
              g.Press(b.ax + 10, b.ay + 100);
              g.MoveTo(b.ax + 10, b.ay + 131);
              // 31 pixels at about 1.545 pixels a position are 20.06 positions, cut to 20, so the
              // bar stands at 70.
              const int want = 50 + (int)(31.0f / (153.0f / 99.0f));
              EXPECT_EQ(b.bar->GetPos(), want);
              EXPECT_TRUE(b.bar->GetScrollFocus());
              // Dragged far past the end: the last position.
              g.MoveTo(b.ax + 10, b.ay + 199);
              // Unclamped, the 99 pixels from the press would be 64 positions and lead to 114.
              EXPECT_EQ(b.bar->GetPos(), 99);
              // Out of the bar: the step is refused and the focus dropped.
              g.MoveTo(b.ax + 10, b.ay + 230);
              EXPECT_FALSE(b.bar->GetScrollFocus());
              EXPECT_EQ(b.bar->GetPos(), 99);
              g.Up(b.ax + 10, b.ay + 230);
              std::vector<ULONG> moves;
              for (const NotifyRecord& r : b.spy.records)
                if (r.code == SCROLL_NOTIFY_TOUCHMOVE) moves.push_back(r.param1);
              // Two moves were accepted and each reported the position it reached, the second one
              // the clamped value. The refused step sent nothing.
              EXPECT_EQ(moves, (std::vector<ULONG>{(ULONG)want, 99}));
              // The release is reported even though the focus was lost before the finger went up.
              EXPECT_EQ(b.Codes().back(), SCROLL_NOTIFY_TOUCHRELEASE);
            }));
}

// ---- Long-press repeat
// ---------------------------------------------------------------------------

// Holds a key (as the key driver sees it) for the repeat tests.
void HoldKey(bool on) {
  if (on) {
    // The module status is set before the press is reported and is left set afterwards. Press and
    // release must name the same key code.
    SysSetModuleStatus(MID_PSH, SYS_MODULE_STATUS_INITIALIZED);
    OemKeyPressInd(0x102);
  } else {
    OemKeyReleaseInd(0x102);
  }
}

TEST(WsScrollRepeat, RepeatsEverySixtyMillisecondsOnlyWhileAKeyIsHeld) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL | SCROLL_STYLE_ARROW, 25, 200);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 99, 10, 100);
              b.bar->SetPos(50);
              b.Draw();
              HoldKey(true);
              // The repeat depends on a held key, so the test first makes sure that the press
              // reached the key state.
              TASK_ASSERT(ASSERT_TRUE(_KeyIsOn()));
              wminput::Gesture g;
              g.Down(b.ax + 10, b.ay + 150);
              // Row 150 lies in the page-down zone, between the thumb and row 185.
              g.Press(b.ax + 10, b.ay + 150);
              EXPECT_TRUE(g.LongPress(b.ax + 10, b.ay + 150));
              EXPECT_TRUE(b.bar->IsRepeatTimerAlive());
              // Counts afresh at each call; the comparison adds 1 for a match and 0 otherwise.
              auto pageDowns = [&] {
                int n = 0;
                for (UINT16 c : b.Codes()) n += c == SCROLL_NOTIFY_PAGEDOWN;
                return n;
              };
              EXPECT_EQ(pageDowns(), 1);  // the press
              // One millisecond short of the period: the long press itself repeats nothing, it
              // only starts the timer.
              AdvanceMs(59);
              EXPECT_EQ(pageDowns(), 1);
              AdvanceMs(1);
              EXPECT_EQ(pageDowns(), 2);
              // Two more periods, so the count goes from 2 to 4; the timer is started again after
              // each repeat.
              AdvanceMs(120);
              EXPECT_EQ(pageDowns(), 4);
              // The key lets go: the next repeat is the last.
              HoldKey(false);
              TASK_ASSERT(ASSERT_FALSE(_KeyIsOn()));
              // The timer was already running when the key went up. Its timeout still sends one
              // page down, then finds no key held and does not start again.
              AdvanceMs(60);
              EXPECT_EQ(pageDowns(), 5);
              EXPECT_FALSE(b.bar->IsRepeatTimerAlive());
              AdvanceMs(600);
              EXPECT_EQ(pageDowns(), 5);
              // The touch ends only here, which shows that the key and not the finger stopped the
              // repeat.
              g.Up(b.ax + 10, b.ay + 150);
            }));
}

TEST(WsScrollRepeat, TheDownZoneStopsOnceTheThumbReachesTheBottom) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL | SCROLL_STYLE_ARROW, 25, 200);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 99, 10, 100);
              b.bar->SetPos(99);  // thumb 168 .. 185: at the bottom limit
              b.Draw();
              HoldKey(true);
              wminput::Gesture g;
              // Row 190 lies in the down-arrow zone, which starts at 186.
              g.Down(b.ax + 10, b.ay + 190);
              g.Press(b.ax + 10, b.ay + 190);
              EXPECT_TRUE(g.LongPress(b.ax + 10, b.ay + 190));
              // Time for five repeats, none of which may come.
              AdvanceMs(300);
              int downs = 0;
              for (UINT16 c : b.Codes()) downs += c == SCROLL_NOTIFY_DOWN;
              EXPECT_EQ(downs, 1);                       // the press only
              EXPECT_TRUE(b.bar->IsRepeatTimerAlive());  // kept, not restarted
              HoldKey(false);
              g.Up(b.ax + 10, b.ay + 190);
              // No time passes after the release, so the timer is ended by letting go and not by a
              // timeout.
              EXPECT_FALSE(b.bar->IsRepeatTimerAlive());
            }));
}

TEST(WsScrollRepeat, ALongPressOnTheThumbStartsNoRepeat) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL | SCROLL_STYLE_ARROW, 25, 200);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 99, 10, 100);
              b.bar->SetPos(50);
              b.Draw();
              wminput::Gesture g;
              // Row 100 is inside the thumb, 92 to 109, where a press has no zone code that could
              // be repeated.
              g.Down(b.ax + 10, b.ay + 100);
              g.Press(b.ax + 10, b.ay + 100);
              EXPECT_TRUE(g.LongPress(b.ax + 10, b.ay + 100));
              EXPECT_FALSE(b.bar->IsRepeatTimerAlive());
              EXPECT_EQ(b.bar->GetPosTouchScroll(), 50);
              g.Up(b.ax + 10, b.ay + 100);
            }));
}

// ---- Factory ----------------------------------------------------------------------------------

TEST(WsScrollFactory, MakesAScrollBarWindowAndRefusesABadParent) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = ScrollNewMain();
              // Made without Bar and without listeners, so the test has to destroy the window
              // itself at its end.
              CWsScrollControl* b =
                  CWsScrollFactory::Create(main, SCROLL_STYLE_VERTICAL, 230, 0, 10, 100);
              TASK_ASSERT(ASSERT_NE(b, nullptr));
              EXPECT_EQ(b->GetWindowType(), WINDOW_SCROLL);
              EXPECT_STREQ(b->GetClassName(), "CWsScrollControl");
              EXPECT_EQ(b->GetScrollColor(), 0xF81F);
              EXPECT_NE(b->GetScrollEffect(), nullptr);
              EXPECT_TRUE(b->GetScrollEffect()->IsActive());  // a touch screen
              EXPECT_NE(dynamic_cast<CWsScrollTouchView*>(b->GetScrollView()), nullptr);
              EXPECT_FALSE(b->SetDefaultColor());  // no local style set
              // Border type 1: the scroll border width on every side.
              EXPECT_EQ(b->GetBorderType(), 1);
              EXPECT_EQ(b->GetLeftBorder(), WsGetShape(b, WS_SHAPE_SCROLL_BORDER_WIDTH));
              EXPECT_EQ(b->GetBgColor(), WsGetColor(b, WS_COLOR_SCROLL_BG));
              EXPECT_EQ(b->GetFgColor(), WsGetColor(b, WS_COLOR_SCROLL_FG));
              // No range yet: a 0 x 0 thumb, nothing to draw.
              EXPECT_EQ(b->GetThumbRect().w, 0);
              EXPECT_EQ(b->GetThumbRect().h, 0);
              // Announced before the call, because the check of the parent raises its report
              // inside Create.
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              EXPECT_EQ(CWsScrollFactory::Create(998, SCROLL_STYLE_VERTICAL, 0, 0, 10, 10),
                        nullptr);
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), b->GetHandle(), TRUE, FALSE));
            }));
}

// ---- Painters -----------------------------------------------------------------------------------

// A theme whose painter colours all differ, so that every line and fill
// shows in the goldens; and the widget profile, which names the bitmap files.
void PaintTheme() {
  __WsLoadProfile();
  struct ItemColor {
    int item;
    COLOR color;
  };
  constexpr ItemColor kTheme[] = {
      {NV_SI_WINSET_COLOR_ENTRY_60, 0x2104},  {NV_SI_WINSET_COLOR_ENTRY_63, 0xFFE0},
      {NV_SI_WINSET_COLOR_ENTRY_64, 0x07FF},  {NV_SI_WINSET_COLOR_ENTRY_69, 0xF800},
      {NV_SI_WINSET_COLOR_ENTRY_11, 0x867F},  {NV_SI_WINSET_COLOR_ENTRY_8, 0xFFFF},
      {NV_SI_WINSET_COLOR_ENTRY_12, 0x0010},  {NV_SI_WINSET_COLOR_ENTRY_45, 0x4208},
      {NV_SI_WINSET_COLOR_ENTRY_17, 0xC618},  {NV_SI_WINSET_COLOR_ENTRY_2, 0xF81F},
      {NV_SI_WINSET_COLOR_ENTRY_1, 0x18E3},   {NV_SI_WINSET_COLOR_ENTRY_9, 0x07E0},
      {NV_SI_WINSET_COLOR_ENTRY_163, 0x03E0}, {NV_SI_WINSET_COLOR_ENTRY_13, 0x01E0},
      {NV_SI_WINSET_COLOR_ENTRY_3, 0xFD20},
  };
  // Both tests that use this theme set it before they create a bar.
  for (const ItemColor& c : kTheme) NvSetInt(c.item, c.color);
}

struct PainterCase {
  // Names the picture in the golden directory, without its extension, and labels the case in
  // failures.
  const char* golden;
  INT32 style;
  int w, h;
  int pos;
  bool pressed;  // drawn in the focus colours
};

// All cases share the range 0 to 99 with 25 of 100 visible, so the thumb takes a quarter of the
// track: 30 of 120 pixels without arrows, about 22 of the 90 between them. The positions differ so
// that the thumbs do not all lie at an end.
const PainterCase kPainters[] = {
    {"scroll_arrow", SCROLL_STYLE_VERTICAL | SCROLL_STYLE_ARROW, 25, 120, 30, false},
    {"scroll_arrow_focus", SCROLL_STYLE_VERTICAL | SCROLL_STYLE_ARROW, 25, 120, 30, true},
    {"scroll_inner", SCROLL_STYLE_VERTICAL | SCROLL_STYLE_INNER_SCROLL, 8, 120, 60, false},
    {"scroll_bitmap_thumb", SCROLL_STYLE_VERTICAL, 8, 120, 90, false},
    {"scroll_sub", SCROLL_STYLE_VERTICAL | SCROLL_STYLE_SUB_LCD, 6, 290, 40, false},
    {"scroll_horizontal", SCROLL_STYLE_HORIZONTAL, 120, 10, 50, false},
    {"scroll_horizontal_simple", SCROLL_STYLE_HORIZONTAL | SCROLL_STYLE_SIMPLE, 120, 16, 50, false},
    {"scroll_combobox", SCROLL_STYLE_COMBOBOX, 8, 60, 0, false},
};

TEST(WsScrollPaint, EveryPainterMatchesItsGolden) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        PaintTheme();
        for (const PainterCase& c : kPainters) {
          SCOPED_TRACE(c.golden);
          Bar b(c.style, c.w, c.h);  // each in a main window of its own
          TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
          // The sub display's track is 275 pixels (25 segments 11 apart).
          if (c.style & SCROLL_STYLE_SUB_LCD)
            b.bar->SetShapeConfig(WS_SHAPE_SCROLL_SUB_LCD_HEIGHT, 275);
          // SetRange computes the thumb's length at once, so the track height of the sub display
          // has to be set before it.
          b.bar->SetRange(0, 99, 25, 100);
          b.bar->SetPos(c.pos);
          // The bar must be laid out and on the screen before a press can reach it.
          b.Draw();
          if (c.pressed) {
            wminput::Gesture g;
            // Row 60 lies just below the thumb, which starts at 15 + 30 * 68 / 99, cut to 35. The
            // finger stays down past this block, so that the next paint uses the focus colours.
            g.Down(b.ax + 10, b.ay + 60);
            g.Press(b.ax + 10, b.ay + 60);
          }
          // Unpressed bars are painted a second time too, so their goldens also show that painting
          // again leaves the same picture.
          b.Draw();
          const HGC gc = WmCreateWindowGC(b.bar->GetHandle());
          TASK_ASSERT(ASSERT_NE(gc, -1));
          EXPECT_TRUE(GcMatches(std::string(GOLDEN_DIR "/") + c.golden + ".png", gc, c.w, c.h));
          WmDeleteGC(gc);
          if (c.pressed) {
            wminput::Gesture g;
            // Released only after the comparison, since the release ends the focus, and before the
            // bar is destroyed.
            g.Up(b.ax + 10, b.ay + 60);
          }
        }
      }));
}

TEST(WsScrollPaint, AFadeOutBarLeavesItsThumbToTheTranslucentRoundThumb) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Bar b(SCROLL_STYLE_VERTICAL | SCROLL_STYLE_FADEOUT_SCROLL, 10, 120);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetScrollColor(0xFFFF);
              b.bar->SetRange(0, 99, 25, 100);
              b.bar->SetPos(40);
              b.Draw();  // not faded in yet: only what lay under the bar
              const HGC gc = WmCreateWindowGC(b.bar->GetHandle());
              TASK_ASSERT(ASSERT_NE(gc, -1));
              COLOR32 before = 0;
              // The thumb is 30 long and starts at 40 * 90 / 99, cut to 36, so row 50 lies inside
              // it. A thumb painted too early would be in this sample.
              EXPECT_TRUE(WmGetPixel(gc, 5, 50, &before));
              EXPECT_TRUE(b.bar->SetFadeInEffect(TRUE));
              b.Draw();
              int y = -1, h = -1;
              EXPECT_TRUE(b.bar->GetThumbPos(&y, &h));
              EXPECT_EQ(y, b.bar->GetThumbRect().y);
              EXPECT_EQ(h, 30);
              COLOR32 inside = 0;
              // The same graphics context is read again after the second paint, now at the middle
              // of the thumb, row 36 + 15 = 51.
              EXPECT_TRUE(WmGetPixel(gc, 5, y + h / 2, &inside));
              EXPECT_NE(inside, before);  // white at half alpha over the background
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/scroll_fadeout.png", gc, 10, 120));
              WmDeleteGC(gc);
              // The bar forwards the thumb moves of the overscroll to its effect.
              EXPECT_TRUE(b.bar->SetThumbPos(3, -2));
              int y2 = -1, h2 = -1;
              EXPECT_TRUE(b.bar->GetThumbPos(&y2, &h2));
              // The arguments are offsets and not a new place: the top goes from 36 to 39 and the
              // height from 30 to 28.
              EXPECT_EQ(y2, y + 3);
              EXPECT_EQ(h2, h - 2);
              // The fade-out state begins with FadeOutEffect and lasts until FadeOutTimerRelease.
              EXPECT_FALSE(b.bar->IsOnFadeOut());
              EXPECT_TRUE(b.bar->FadeOutEffect());
              EXPECT_TRUE(b.bar->IsOnFadeOut());
              EXPECT_TRUE(b.bar->FadeOutTimerRelease());
              EXPECT_FALSE(b.bar->IsOnFadeOut());
            }));
}

TEST(WsScrollPaint, NormalViewOverlapPaintsTheBackgroundAtItsOpacity) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              PaintTheme();
              Bar b(SCROLL_STYLE_VERTICAL | SCROLL_STYLE_ARROW | SCROLL_STYLE_OVERLAP, 25, 120);
              TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
              b.bar->SetRange(0, 99, 25, 100);
              b.bar->SetPos(99);
              b.bar->SetBgOpacityLevel(50, TRUE);
              // A second view on the same bar, called directly, so that this painter runs instead
              // of the view the factory gave the bar.
              CWsScrollNormalView view(b.bar);
              WmEvent e;
              std::memset(&e, 0, sizeof e);
              EXPECT_TRUE(view.Draw(WindowSetState(), e));
              // The view is drawn without b.Draw(), so the window has to be shown here.
              Mgr()->ShowWindow(b.bar->GetHandle());
              const HGC gc = WmCreateWindowGC(b.bar->GetHandle());
              TASK_ASSERT(ASSERT_NE(gc, -1));
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/scroll_normal_overlap.png", gc, 25, 120));
              WmDeleteGC(gc);
            }));
}

TEST(WsScrollPaint, AMissingPictureFailsThePainterAndSaysWhich) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        Bar b(SCROLL_STYLE_VERTICAL | SCROLL_STYLE_INNER_SCROLL, 8, 120);
        TASK_ASSERT(ASSERT_NE(b.bar, nullptr));
        // Set after the bar was made: the painters look the file name up when they draw, so the
        // change still reaches them.
        NvSetString(NV_SI_WINSET_SCROLL_BITMAP_FILE, "NoSuchScroll.rbm");
        const HGC gc = WmCreateWindowGC(b.bar->GetHandle());
        TASK_ASSERT(ASSERT_NE(gc, -1));
        // The painters are called one by one, because each has to report the failure through its
        // own result.
        EXPECT_FALSE(b.bar->GetScrollView()->DrawInnerBackground(gc));
        EXPECT_FALSE(b.bar->GetScrollView()->DrawVerticalThumb(gc));
        WmDeleteGC(gc);
        // The log line names the painter, the number of the bitmap and the file, which is what
        // someone needs to find the missing picture.
        EXPECT_FALSE(WsLines("DrawInnerBackground: bitmap 1 of \"NoSuchScroll.rbm\"").empty());
      }));
}

}  // namespace
