// Tests of the frame drawing: pixel fixtures of a round frame with every
// edge and of a frame without inner fill and top line, the foreground
// colour kept, the library-wide colour record, and goldens of both frames.
#include <gtest/gtest.h>

#include "WsFrame.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// Each colour differs from the others and from the background, so a wrong pixel shows which part
// of the frame painted it.
constexpr COLOR kBg = 0x0000, kInner = 0x8410, kLeft = 0xF800, kTop = 0x07E0, kRight = 0x001F,
                kBottom = 0xFFE0;
constexpr int kFrameW = 12, kFrameH = 8;

// A 12 x 8 memory GC cleared to black with the frame drawn over it.
HGC FramedGC(UINT32 flags) {
  // The handle passes to the caller, who has to release it with __WmDeleteGCA; -1 means there is
  // no GC and nothing was drawn.
  const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, kFrameW, kFrameH, __FILE__, __LINE__);
  if (g == -1) return -1;
  WmDrawFilledRect(g, kBg, 0, 0, kFrameW, kFrameH);
  // This value matches none of the frame colours, so CheckFrame can tell by reading it back
  // whether the drawing changed the foreground colour.
  WmSetFgColor(g, 0x1234);
  WsFrameColor_t c;
  WsFrameColorInit(&c, kInner, kLeft, kTop, kRight, kBottom);
  WsFrameDrawRect(g, flags, 0, 0, kFrameW, kFrameH, &c);
  return g;
}

COLOR Px(HGC g, int x, int y) {
  COLOR32 c = 0;
  WmGetPixel(g, x, y, &c);
  return (COLOR)c;
}

// The expected picture of a frame, pixel by pixel.
COLOR Expected(UINT32 flags, int x, int y) {
  // Later assignments win, so the fill comes first and the edges and round corner pixels go over
  // it. With 12 x 8, right is 11 and bottom is 7: the fill covers x 1 to 10 and y 1 to 6, and a
  // round top line covers x 1 to 10 instead of 0 to 11.
  const bool round = flags & FRAME_ROUND;
  const int r = round ? 1 : 0, right = kFrameW - 1, bottom = kFrameH - 1;
  COLOR c = kBg;
  if (!(flags & FRAME_NO_INNER) && x >= 1 && x <= kFrameW - 2 && y >= 1 && y <= kFrameH - 2)
    c = kInner;
  // The side columns stop one pixel short of both ends, so a square corner belongs to the top or
  // bottom line and stays background when that line is missing.
  if (!(flags & FRAME_NO_LEFT)) {
    if (x == 0 && y >= 1 && y <= bottom - 1) c = kLeft;
    if (round && x == 1 && y == 1) c = kLeft;
  }
  if (!(flags & FRAME_NO_RIGHT)) {
    if (x == right && y >= 1 && y <= bottom - 1) c = kRight;
    if (round && x == kFrameW - 2 && y == bottom - 1) c = kRight;
  }
  if (!(flags & FRAME_NO_TOP)) {
    if (y == 0 && x >= r && x <= right - r) c = kTop;
    if (round && x == kFrameW - 2 && y == 1) c = kTop;
  }
  if (!(flags & FRAME_NO_BOTTOM)) {
    if (y == bottom && x >= r && x <= right - r) c = kBottom;
    if (round && x == 1 && y == bottom - 1) c = kBottom;
  }
  return c;
}

// Compares the drawing with the computed picture first and the golden image second, then frees the
// GC it made.
void CheckFrame(UINT32 flags, const char* golden) {
  const HGC g = FramedGC(flags);
  TASK_ASSERT(ASSERT_NE(g, -1));
  for (int y = 0; y < kFrameH; ++y)
    for (int x = 0; x < kFrameW; ++x)
      EXPECT_EQ(Px(g, x, y), Expected(flags, x, y)) << x << "," << y;
  EXPECT_EQ(WmGetFgColor(g), 0x1234);
  EXPECT_TRUE(GcMatches(golden, g, kFrameW, kFrameH));
  __WmDeleteGCA(g, __FILE__, __LINE__);
}

TEST(WsFrame, RoundFrameShortensTopAndBottomAndSetsFourInnerCorners) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // CheckFrame has already released its own GC, so the corner checks below need a
              // second one.
              CheckFrame(FRAME_ROUND, GOLDEN_DIR "/frame_round.png");
              // The corners stay the background; the inner corner pixels
              // take the edge colours.
              const HGC g = FramedGC(FRAME_ROUND);
              TASK_ASSERT(ASSERT_NE(g, -1));
              EXPECT_EQ(Px(g, 0, 0), kBg);
              EXPECT_EQ(Px(g, kFrameW - 1, kFrameH - 1), kBg);
              EXPECT_EQ(Px(g, 1, 1), kLeft);
              EXPECT_EQ(Px(g, kFrameW - 2, 1), kTop);
              EXPECT_EQ(Px(g, kFrameW - 2, kFrameH - 2), kRight);
              EXPECT_EQ(Px(g, 1, kFrameH - 2), kBottom);
              __WmDeleteGCA(g, __FILE__, __LINE__);
            }));
}

TEST(WsFrame, NoInnerNoTopPaintsOnlyLeftRightAndBottom) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CheckFrame(FRAME_NO_INNER | FRAME_NO_TOP, GOLDEN_DIR "/frame_no_inner_no_top.png");
            }));
}

TEST(WsFrame, PlainFrameAndEachMissingEdge) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        // In the last case row 7 stays background and pixel (1, 6) keeps the fill colour, as the
        // bottom edge owns that corner pixel.
        for (UINT32 flags : {(UINT32)FRAME_DEFAULT, (UINT32)FRAME_NO_LEFT, (UINT32)FRAME_NO_RIGHT,
                             (UINT32)FRAME_NO_BOTTOM, (UINT32)(FRAME_ROUND | FRAME_NO_BOTTOM)}) {
          const HGC g = FramedGC(flags);
          TASK_ASSERT(ASSERT_NE(g, -1));
          for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x)
              EXPECT_EQ(Px(g, x, y), Expected(flags, x, y)) << flags << " " << x << "," << y;
          __WmDeleteGCA(g, __FILE__, __LINE__);
        }
      }));
}

TEST(WsFrame, LibraryRecordTakesLeftTopRightBottomInThatOrder) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // Five different values make any swapped pair of arguments visible.
              WsFrameColor_t* p = WsFrameColor(1, 2, 3, 4, 5);
              EXPECT_EQ(p->inner, 1);
              EXPECT_EQ(p->left, 2);
              EXPECT_EQ(p->top, 3);
              EXPECT_EQ(p->right, 4);
              EXPECT_EQ(p->bottom, 5);
              // These field checks must precede the second call, because p points at the record it
              // overwrites.
              EXPECT_EQ(WsFrameColor(6, 7, 8, 9, 10), p);  // one record, overwritten
              EXPECT_EQ(p->inner, 6);
              EXPECT_FALSE(WsIsGRPDebugOn());
              WsSetGRPDebugOn(TRUE);
              EXPECT_TRUE(WsIsGRPDebugOn());
              EXPECT_TRUE(WsGRPDebugEnd());
            }));
}

}  // namespace
