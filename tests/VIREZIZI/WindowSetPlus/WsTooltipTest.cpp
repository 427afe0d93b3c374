// Tests of the tooltip: the creation check, the overlay plane switched on
// at the first draw and off at destruction, touch blocking added and
// removed by the draws, the blend applied once per change, and a golden
// of a tooltip's bitmap over a main window.
#include <gtest/gtest.h>

#include "CWsMain.h"
#include "CWsToolTip.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "graphics/WmGrpCore.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

// One call stands for one complete draw in the tests below: the manager draws the window, then
// shows it. Settings made on the tooltip beforehand are checked after this returns.
void TooltipDraw(HWIN h) {
  Mgr()->_DrawWindow(h, FALSE, __FILE__, __LINE__);
  Mgr()->ShowWindow(h);
}

// A 40 x 20 bitmap in two colours, owned by the test.
struct TooltipBitmap {
  COLOR pixels[40 * 20];
  WmBitmap bm = {};
  TooltipBitmap() {
    // Columns 0 to 19 are red and 20 to 39 green in RGB565, so a mirrored or shifted bitmap
    // changes the golden.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) pixels[y * 40 + x] = (x < 20) ? 0xF800 : 0x07E0;
    bm.rectW = 40;
    bm.rectH = 20;
    bm.bitsPerPixel = 16;
    // pBits points into this object's own array, so a copied TooltipBitmap would still refer to
    // the pixels of the one it was copied from.
    bm.pBits = pixels;
  }
};

TEST(WsTooltip, CreateRefusesAnEmptySizeAndMakesNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              ASSERT_NE(main, -1);
              // Announced ahead of the refused calls because both break this condition, the first
              // with width 0 and the second with height 0.
              capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
              // Counted after the main window exists, so that the comparison below measures the
              // two refused creations alone.
              const int before = LiveHeapBlocks();
              EXPECT_EQ(nullptr, CWsToolTip::Create(main, 10, 10, 0, 20));
              EXPECT_EQ(nullptr, CWsToolTip::Create(main, 10, 10, 20, 0));
              EXPECT_EQ(before, LiveHeapBlocks());
              CWsToolTip* t = CWsToolTip::Create(main, 10, 10, 40, 20);
              ASSERT_NE(nullptr, t);
              EXPECT_EQ(WINDOW_TOOLTIP, t->GetWindowType());
              EXPECT_EQ(100, t->GetToolTipBlend());
              EXPECT_FALSE(t->IsToolTipOverlayCreated());
              EXPECT_FALSE(t->GetToolTipTouchBlock());
              Mgr()->_DestroyWindow(t->GetHandle(), 1, 0, __FILE__, __LINE__);
            }));
}

TEST(WsTooltip, OverlayComesWithTheFirstDrawAndGoesWithTheTooltip) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsToolTip* t = CWsToolTip::Create(main, 10, 10, 40, 20);
              ASSERT_NE(nullptr, t);
              // The handle is saved because the tooltip object must not be used once the window is
              // destroyed.
              const HWIN h = t->GetHandle();
              EXPECT_EQ(-1, t->GetOverlayGC());
              TooltipDraw(h);
              EXPECT_TRUE(t->IsToolTipOverlayCreated());
              EXPECT_EQ(WINDOW_STATE_OVERLAY_FG_ENABLE, t->GetOverlayState());
              const HGC overlay = t->GetOverlayGC();
              ASSERT_NE(-1, overlay);
              EXPECT_TRUE(_WmIsOverlayAdded(overlay));
              TooltipDraw(h);  // a second draw keeps the same overlay
              EXPECT_EQ(overlay, t->GetOverlayGC());
              Mgr()->_DestroyWindow(h, 1, 0, __FILE__, __LINE__);
              // The saved overlay handle is tested, since the tooltip can no longer be asked; an
              // overlay left behind would still verify here.
              EXPECT_FALSE(WmVerifyGC(overlay));
            }));
}

TEST(WsTooltip, TouchBlockingFollowsTheSettingAtEachDraw) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsToolTip* t = CWsToolTip::Create(main, 10, 10, 40, 20);
              ASSERT_NE(nullptr, t);
              const HWIN h = t->GetHandle();
              const WmRect abs = t->GetAbsRect();
              // A point 5 pixels beyond the right edge, at offset 45 for a width of 40. Its row
              // lies inside the tooltip, so only x puts it outside.
              const int outX = abs.x + abs.w + 5, outY = abs.y + 1;
              t->SetToolTipTouchBlock(TRUE);
              EXPECT_TRUE(Mgr()->CheckTouchArea(SCREEN_0, outX, outY));  // applied at the draw
              TooltipDraw(h);
              EXPECT_EQ(h, Mgr()->GetTouchAreaWindow(SCREEN_0));
              EXPECT_TRUE(Mgr()->CheckTouchArea(SCREEN_0, abs.x + 1, abs.y + 1));
              EXPECT_FALSE(Mgr()->CheckTouchArea(SCREEN_0, outX, outY));
              t->SetToolTipTouchBlock(FALSE);
              TooltipDraw(h);
              EXPECT_TRUE(Mgr()->CheckTouchArea(SCREEN_0, outX, outY));
              // Destroying a blocking tooltip removes its areas.
              t->SetToolTipTouchBlock(TRUE);
              // Blocking was lifted by the previous draw, so it is set and drawn again to let the
              // destruction below meet areas that are in force.
              TooltipDraw(h);
              EXPECT_FALSE(Mgr()->CheckTouchArea(SCREEN_0, outX, outY));
              Mgr()->_DestroyWindow(h, 1, 0, __FILE__, __LINE__);
              EXPECT_TRUE(Mgr()->CheckTouchArea(SCREEN_0, outX, outY));
            }));
}

TEST(WsTooltip, BlendIsAppliedOncePerChangeAndNeverFor100) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsToolTip* t = CWsToolTip::Create(main, 10, 10, 40, 20);
              ASSERT_NE(nullptr, t);
              const HWIN h = t->GetHandle();
              TooltipDraw(h);
              const HGC overlay = t->GetOverlayGC();
              ASSERT_NE(-1, overlay);
              // The merge type before any blend is the baseline for both later checks: 100 must
              // leave it alone, and a draw without a new setting must not move away from it.
              const INT32 mergeBefore = gpTblGC[overlay]->mergeType;
              t->SetToolTipBlend(100);
              TooltipDraw(h);
              // The changed flag stays set because a draw at 100 does not consume it; at 60 the
              // draw applies the blend and clears it.
              EXPECT_TRUE(t->IsToolTipBlendChanged());  // 100 never changes the merge
              EXPECT_EQ(mergeBefore, gpTblGC[overlay]->mergeType);
              t->SetToolTipBlend(60);
              TooltipDraw(h);
              EXPECT_FALSE(t->IsToolTipBlendChanged());
              EXPECT_EQ(TOOLTIP_MERGE_TYPE_BLEND, gpTblGC[overlay]->mergeType);
              EXPECT_EQ(60, gpTblGC[overlay]->mergeLevel);
              // Not again until it is set again.
              WmSetGCSurfaceMergeType(overlay, mergeBefore, nullptr);
              // The merge type was just put back by hand, so a draw that applied the blend a
              // second time would show up as the blend type here.
              TooltipDraw(h);
              EXPECT_EQ(mergeBefore, gpTblGC[overlay]->mergeType);
              Mgr()->_DestroyWindow(h, 1, 0, __FILE__, __LINE__);
            }));
}

TEST(WsTooltip, BitmapInTheOverlayMatchesTheGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              TooltipBitmap bitmap;
              CWsToolTip* empty = CWsToolTip::Create(main, 150, 200, 60, 30);
              CWsToolTip* t = CWsToolTip::Create(main, 60, 100, 60, 30);
              ASSERT_TRUE(empty && t);
              // The 40 x 20 bitmap at (10, 5) in a 60 x 30 tooltip leaves 10 columns free on both
              // sides and 5 rows above and below. The offset and the bitmap are handed over by
              // pointer, and both outlive the tooltip.
              WmPoint offset = {10, 5};
              t->SetToolTipBgBitmap(&offset, &bitmap.bm);
              TooltipDraw(empty->GetHandle());  // no bitmap: a transparent overlay
              TooltipDraw(t->GetHandle());
              SnapPanel("tooltip_bitmap");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/tooltip_bitmap.png"));
              Mgr()->_DestroyWindow(t->GetHandle(), 1, 0, __FILE__, __LINE__);
              Mgr()->_DestroyWindow(empty->GetHandle(), 1, 0, __FILE__, __LINE__);
            }));
}

}  // namespace
