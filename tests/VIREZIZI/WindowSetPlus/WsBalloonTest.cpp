// Tests of the balloon popup (CWsBalloonPopup): the creation checks and the
// kept rectangle, the frame's room for the tail on each side, the centred
// and placed tail, the plain frame of a key handset and of a flat popup, a
// missing frame picture, and the drawn balloons (golden).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CWsBalloonPopup.h"
#include "CWsMain.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"
#include "graphics/WmGrpCore.h"

namespace {

using namespace wstest;

constexpr INT32 kBalloonStyle = POPUP_STYLE_BALLOON | POPUP_STYLE_NORMAL | POPUP_STYLE_BUTTON_NONE;

KnStopReason BalloonRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
    body();
  });
}

HWIN BalloonNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  return m != nullptr ? m->GetHandle() : -1;
}

void BalloonDrawAll(HWIN hMain) {
  Mgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(hMain);
}

bool BalloonSameRect(const WmRect& a, const WmRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The pixel of an RGB565 window GC at (x, y) of the window.
COLOR32 BalloonPixel(HGC hGC, int x, int y) {
  COLOR32 c = 0;
  WmGetPixel(hGC, x, y, &c);
  return c;
}

}  // namespace

// A parent that is no window and a negative size are refused; the balloon
// style keeps the caller's rectangle (free size added), without it the
// popup's own placement applies.
TEST(WsBalloon, CreateChecksAndTheKeptRectangle) {
  EXPECT_EQ(KN_STOP_IDLE, BalloonRunRig([] {
              const HWIN hMain = BalloonNewMain();
              ASSERT_NE(hMain, -1);
              capture::ExpectReports(ASSERTION_REQUIRE);
              const int before = LiveHeapBlocks();
              EXPECT_EQ(nullptr, CWsBalloonPopup::Create(hMain, kBalloonStyle, 0, 0, -1, 50));
              EXPECT_EQ(nullptr, CWsBalloonPopup::Create(hMain, kBalloonStyle, 0, 0, 50, -1));
              EXPECT_EQ(nullptr, CWsBalloonPopup::Create(4000, kBalloonStyle, 0, 0, 50, 50));
              EXPECT_EQ(before, LiveHeapBlocks());
              EXPECT_EQ(2u, ReportsWith(ASSERTION_REQUIRE, "!( rectW < 0 || rectH < 0 )").size());
              EXPECT_EQ(1u, ReportsWith(ASSERTION_REQUIRE,
                                        "pWinManager->VerifyWindowInstance(p_hWinParent)")
                                .size());

              CWsBalloonPopup* b = CWsBalloonPopup::Create(hMain, kBalloonStyle, 17, 33, 100, 80);
              ASSERT_NE(nullptr, b);
              EXPECT_EQ(WINDOW_POPUP, b->GetWindowType());
              EXPECT_NE(0, b->GetWindowStyle() & POPUP_STYLE_FREESIZE);
              EXPECT_TRUE(BalloonSameRect(WmRect{17, 33, 100, 80}, b->GetWindowRect()));
              EXPECT_EQ(0, b->GetBorderType());
              EXPECT_EQ(POPUP_BALLOON_TOP_LEFT, b->GetBalloonPos());
              EXPECT_EQ(0, b->GetBalloonTailPos());
              EXPECT_EQ(1u, WsLines("Create Balloon Popup").size());

              // Without the balloon style the popup places itself.
              CWsBalloonPopup* plain = CWsBalloonPopup::Create(
                  hMain, POPUP_STYLE_NORMAL | POPUP_STYLE_BUTTON_NONE, 17, 33, 100, 80);
              ASSERT_NE(nullptr, plain);
              EXPECT_EQ(0, plain->GetWindowStyle() & POPUP_STYLE_FREESIZE);
              EXPECT_NE(100, plain->GetWindowRect().w);
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// The frame leaves room for the tail: a top tail moves the body down by 10
// (13 - 3) and makes it 13 shorter, a left tail moves it right by 10 and
// makes it 13 narrower, bottom and right tails only shrink it; a position
// outside the twelve is treated as a side without a tail.
TEST(WsBalloon, FrameLeavesRoomForTheTail) {
  struct Case {
    int pos;
    WmRect expect;
  };
  const Case cases[] = {
      {POPUP_BALLOON_TOP_LEFT, {0, 10, 100, 67}},
      {POPUP_BALLOON_TOP_MID, {0, 10, 100, 67}},
      {POPUP_BALLOON_TOP_RIGHT, {0, 10, 100, 67}},
      {POPUP_BALLOON_BOTTOM_LEFT, {0, 0, 100, 67}},
      {POPUP_BALLOON_BOTTOM_RIGHT, {0, 0, 100, 67}},
      {POPUP_BALLOON_LEFT_TOP, {10, 0, 87, 80}},
      {POPUP_BALLOON_LEFT_BOTTOM, {10, 0, 87, 80}},
      {POPUP_BALLOON_RIGHT_MID, {0, 0, 87, 80}},
      {12, {0, 0, 87, 80}},
  };
  EXPECT_EQ(KN_STOP_IDLE, BalloonRunRig([&cases] {
              const HWIN hMain = BalloonNewMain();
              ASSERT_NE(hMain, -1);
              CWsBalloonPopup* b = CWsBalloonPopup::Create(hMain, kBalloonStyle, 20, 40, 100, 80);
              ASSERT_NE(nullptr, b);
              const HGC hGC = WmCreateWindowGC(b->GetHandle());
              ASSERT_NE(-1, hGC);
              for (const Case& c : cases) {
                SCOPED_TRACE(c.pos);
                b->SetBalloonPos(static_cast<WsPopupBalloonPosition>(c.pos));
                WmRect frame = {0, 0, 100, 80};
                WmRect client = {-1, -1, -1, -1};
                EXPECT_TRUE(b->DrawBitmapFrame(hGC, &frame, &client));
                EXPECT_TRUE(BalloonSameRect(c.expect, frame));
                EXPECT_TRUE(BalloonSameRect(c.expect, client));
              }
              // Too small to shrink: the body only moves.
              b->SetBalloonPos(POPUP_BALLOON_TOP_MID);
              WmRect small = {0, 0, 100, 20};
              EXPECT_TRUE(b->DrawBitmapFrame(hGC, &small, nullptr));
              EXPECT_TRUE(BalloonSameRect(WmRect{0, 10, 100, 20}, small));
              WmDeleteGC(hGC);
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// Tail offset 0 centres a top tail ((100 - 16) / 2 = 42); an offset of at
// least 1 places it there. The tail's rim shows in the first row, where the
// body (moved down by 10) draws nothing.
TEST(WsBalloon, TailIsCentredOrPlaced) {
  struct Case {
    int tailPos;
    int tailX;
  };
  const Case cases[] = {{0, 42}, {-5, 42}, {1, 1}, {60, 60}};
  EXPECT_EQ(KN_STOP_IDLE, BalloonRunRig([&cases] {
              const HWIN hMain = BalloonNewMain();
              ASSERT_NE(hMain, -1);
              CWsBalloonPopup* b = CWsBalloonPopup::Create(hMain, kBalloonStyle, 20, 40, 100, 80);
              ASSERT_NE(nullptr, b);
              b->SetBalloonPos(POPUP_BALLOON_TOP_MID);
              const HGC hGC = WmCreateWindowGC(b->GetHandle());
              ASSERT_NE(-1, hGC);
              for (const Case& c : cases) {
                SCOPED_TRACE(c.tailPos);
                EXPECT_TRUE(b->SetBalloonTailPos(c.tailPos));
                WmDrawFilledRect(hGC, 0x0000, 0, 0, 100, 80);
                WmRect frame = {0, 0, 100, 80};
                ASSERT_TRUE(b->DrawBitmapFrame(hGC, &frame, nullptr));
                int first = -1, last = -1;
                for (int x = 0; x < 100; ++x) {
                  bool drawn = false;
                  for (int y = 0; y < 10 && !drawn; ++y) drawn = BalloonPixel(hGC, x, y) != 0x0000u;
                  if (drawn && first < 0) first = x;
                  if (drawn) last = x;
                }
                EXPECT_GE(first, c.tailX);
                EXPECT_LE(last, c.tailX + 15);
                EXPECT_GE(first, 0);
              }
              WmDeleteGC(hGC);
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// A key handset and a flat popup keep the plain frame: nothing drawn,
// FALSE, the rectangle unchanged. A missing frame picture draws nothing
// and still answers TRUE.
TEST(WsBalloon, PlainFrameAndMissingPictures) {
  EXPECT_EQ(
      KN_STOP_IDLE, BalloonRunRig([] {
        const HWIN hMain = BalloonNewMain();
        ASSERT_NE(hMain, -1);
        CWsBalloonPopup* flat =
            CWsBalloonPopup::Create(hMain, kBalloonStyle | POPUP_STYLE_FLAT, 20, 40, 100, 80);
        ASSERT_NE(nullptr, flat);
        const HGC hFlat = WmCreateWindowGC(flat->GetHandle());
        WmRect frame = {0, 0, 100, 80};
        EXPECT_FALSE(flat->DrawBitmapFrame(hFlat, &frame, nullptr));
        EXPECT_TRUE(BalloonSameRect(WmRect{0, 0, 100, 80}, frame));
        WmDeleteGC(hFlat);

        CWsBalloonPopup* b = CWsBalloonPopup::Create(hMain, kBalloonStyle, 20, 40, 100, 80);
        ASSERT_NE(nullptr, b);
        const HGC hGC = WmCreateWindowGC(b->GetHandle());
        Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
        EXPECT_FALSE(b->DrawBitmapFrame(hGC, &frame, nullptr));
        EXPECT_TRUE(BalloonSameRect(WmRect{0, 0, 100, 80}, frame));
        Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);

        char saved[NV_STR_LEN_MAX + 1] = {};
        NvGetString(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, saved);
        ASSERT_TRUE(NvSetString(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, "/NoSuchDir/NoSuch.rbm"));
        WmDrawFilledRect(hGC, 0x0000, 0, 0, 100, 80);
        const int before = LiveHeapBlocks();
        EXPECT_TRUE(b->DrawBitmapFrame(hGC, &frame, nullptr));
        EXPECT_EQ(before, LiveHeapBlocks());
        EXPECT_EQ(1u, WsLines("Popup BG Bitmap Load Failed").size());
        for (int y = 0; y < 80; y += 7)
          for (int x = 0; x < 100; x += 7) EXPECT_EQ(0x0000u, BalloonPixel(hGC, x, y));
        ASSERT_TRUE(NvSetString(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, saved));
        WmDeleteGC(hGC);
        WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
      }));
}

// Balloons with tails on each side, centred and placed, over a main window.
TEST(WsBalloon, GoldenLooks) {
  EXPECT_EQ(KN_STOP_IDLE, BalloonRunRig([] {
              const HWIN hMain = BalloonNewMain();
              ASSERT_NE(hMain, -1);
              struct Placed {
                int pos, tail, x, y, w, h;
              };
              const Placed balloons[] = {
                  {POPUP_BALLOON_TOP_MID, 0, 10, 50, 100, 70},
                  {POPUP_BALLOON_BOTTOM_RIGHT, 70, 130, 50, 100, 70},
                  {POPUP_BALLOON_LEFT_TOP, 12, 10, 140, 100, 70},
                  {POPUP_BALLOON_RIGHT_MID, 0, 130, 140, 100, 70},
              };
              for (const Placed& p : balloons) {
                CWsBalloonPopup* b =
                    CWsBalloonPopup::Create(hMain, kBalloonStyle, p.x, p.y, p.w, p.h);
                ASSERT_NE(nullptr, b);
                b->SetBalloonPos(static_cast<WsPopupBalloonPosition>(p.pos));
                b->SetBalloonTailPos(p.tail);
              }
              BalloonDrawAll(hMain);
              SnapPanel("balloon_looks");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/balloon_looks.png"));
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}
