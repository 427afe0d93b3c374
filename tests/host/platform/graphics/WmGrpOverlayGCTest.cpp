// Tests of overlay drawing (WmSetOverlayGC): a screen GC whose base pixels
// lie under a window's surface is lifted above every overlay with the
// picture it had, its frames reach the panel over that surface and stay on
// top across shows; turned back, its pixels are in the base again and the
// window's surface covers them. A sub-rectangle GC lies at its own place, a
// memory GC is lifted and put back at its priority, the refused kinds, and a
// GC deleted while lifted leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "graphics/WmGrpCore.h"
#include "panel/Panel.h"

namespace {

constexpr int kOvW = 240, kOvH = 320;
constexpr COLOR kOvRed = 0xF800, kOvGreen = 0x07E0, kOvBlue = 0x001F, kOvYellow = 0xFFE0,
                kOvGrey = 0x8410;

void RunOverlayCore(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    capture::Install();
    PanelReset();
    TASK_ASSERT(ASSERT_TRUE(_WmGrpInitGraphics()));
    body();
    EXPECT_TRUE(_WmGrpDestroyGraphics());
  });
}

// A window's surface: a whole-screen memory GC of one colour at the
// standard priority, added and shown.
HGC OverlayWindowSurface(COLOR c) {
  const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, kOvW, kOvH, __FILE__, __LINE__);
  EXPECT_NE(g, -1);
  WmSetBgColor(g, c);
  WmClearGC(g);
  _WmSetOverlayPriority(g, WM_OVERLAY_STANDARD);
  EXPECT_TRUE(_WmAddOverlay(g));
  EXPECT_TRUE(__WmShowGC(g));
  return g;
}

TEST(WmGrpOverlayGC, ScreenGCIsLiftedAboveTheWindowsWithItsPictureAndPutBack) {
  RunOverlayCore([] {
    const HGC window = OverlayWindowSurface(kOvBlue);
    const HGC g = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(g, -1));
    // Drawn on the base: the window's surface covers it.
    WmDrawFilledRect(g, kOvRed, 0, 0, kOvW, kOvH);
    EXPECT_TRUE(__WmShowGC(g));
    EXPECT_EQ(PanelPixel(5, 5), kOvBlue);
    EXPECT_FALSE(WmIsOverlayGC(g));

    ASSERT_TRUE(WmSetOverlayGC(g, TRUE));
    EXPECT_TRUE(WmIsOverlayGC(g));
    EXPECT_TRUE(WmSetOverlayGC(g, TRUE));  // already
    EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), g);
    EXPECT_EQ(_WmGetPreviousOverlay(SCREEN_0, g), window);
    EXPECT_EQ(_WmGetOverlayPriority(g), WM_OVERLAY_FG_RESERVED);
    // The picture it had comes along; a frame drawn and shown is seen.
    PanelClearUpdates();
    WmDrawFilledRect(g, kOvGreen, 10, 20, 30, 40);
    ASSERT_TRUE(__WmShowGC(g));
    EXPECT_EQ(PanelUpdates().size(), 1u);
    EXPECT_EQ(PanelPixel(5, 5), kOvRed);
    EXPECT_EQ(PanelPixel(10, 20), kOvGreen);
    EXPECT_EQ(PanelPixel(39, 59), kOvGreen);
    EXPECT_EQ(PanelPixel(40, 60), kOvRed);
    // Still on top after the show and after a show of the window below.
    EXPECT_TRUE(__WmShowGC(window));
    EXPECT_EQ(PanelPixel(5, 5), kOvRed);
    EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), g);

    ASSERT_TRUE(WmSetOverlayGC(g, FALSE));
    EXPECT_FALSE(WmIsOverlayGC(g));
    EXPECT_TRUE(WmSetOverlayGC(g, FALSE));  // already
    EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), window);
    // Its pixels went back to the base, where it draws again.
    const COLOR* base = WmGetGCFrmbuf(0);
    TASK_ASSERT(ASSERT_NE(base, nullptr));
    EXPECT_EQ(base[20 * kOvW + 10], kOvGreen);
    EXPECT_EQ(base[0], kOvRed);
    EXPECT_EQ(WmGetGCFrmbuf(g), base);
    WmDrawFilledRect(g, kOvYellow, 0, 0, 1, 1);
    EXPECT_EQ(base[0], kOvYellow);
    EXPECT_TRUE(__WmShowGC(g));
    EXPECT_EQ(PanelPixel(10, 20), kOvBlue);
    __WmDeleteGCA(g, __FILE__, __LINE__);
    __WmDeleteGCA(window, __FILE__, __LINE__);
  });
}

TEST(WmGrpOverlayGC, SubRectangleLiesAtItsPlaceAndClipsToItsSize) {
  RunOverlayCore([] {
    OverlayWindowSurface(kOvBlue);
    const HGC g = __WmCreateScreenSubGC(SCREEN_0, 20, 30, 100, 50, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(g, -1));
    ASSERT_TRUE(WmSetOverlayGC(g, TRUE));
    WmRect r;
    ASSERT_TRUE(WmGetGCRect(g, &r));
    EXPECT_EQ(r.x, 20);
    EXPECT_EQ(r.y, 30);
    EXPECT_EQ(r.w, 100);
    EXPECT_EQ(r.h, 50);
    WmDrawFilledRect(g, kOvGrey, -10, -10, 500, 500);
    ASSERT_TRUE(__WmShowGC(g));
    EXPECT_EQ(PanelPixel(20, 30), kOvGrey);
    EXPECT_EQ(PanelPixel(119, 79), kOvGrey);
    EXPECT_EQ(PanelPixel(19, 30), kOvBlue);
    EXPECT_EQ(PanelPixel(120, 79), kOvBlue);
    EXPECT_EQ(PanelPixel(20, 80), kOvBlue);
    ASSERT_TRUE(WmSetOverlayGC(g, FALSE));
    ASSERT_TRUE(WmGetGCRect(g, &r));
    EXPECT_EQ(r.x, 20);
    EXPECT_EQ(r.w, 100);
    const COLOR* base = WmGetGCFrmbuf(0);
    EXPECT_EQ(base[30 * kOvW + 20], kOvGrey);
    EXPECT_EQ(base[30 * kOvW + 19], 0);
    EXPECT_EQ(base[80 * kOvW + 20], 0);
  });
}

TEST(WmGrpOverlayGC, MemoryGCIsLiftedAndGetsItsPriorityAndPlaceBack) {
  RunOverlayCore([] {
    const HGC window = OverlayWindowSurface(kOvBlue);
    const HGC user = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 10, 10, __FILE__, __LINE__);
    const HGC system = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 10, 10, __FILE__, __LINE__);
    _WmSetOverlayPriority(system, WM_OVERLAY_FG_SYSTEM);
    ASSERT_TRUE(_WmAddOverlay(user));
    ASSERT_TRUE(_WmAddOverlay(system));
    const std::vector<HGC> before = {system, user, window};
    const auto walk = [] {
      std::vector<HGC> out;
      for (HGC h = __WmGetTopMostOverlay(SCREEN_0); h != -1; h = _WmGetPreviousOverlay(SCREEN_0, h))
        out.push_back(h);
      return out;
    };
    EXPECT_EQ(walk(), before);
    ASSERT_TRUE(WmSetOverlayGC(user, TRUE));
    EXPECT_EQ(walk(), (std::vector<HGC>{user, system, window}));
    ASSERT_TRUE(WmSetOverlayGC(user, FALSE));
    EXPECT_EQ(walk(), before);
    EXPECT_EQ(_WmGetOverlayPriority(user), WM_OVERLAY_FG_USER);
    // One that was not added goes back to not being added.
    const HGC loose = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 10, 10, __FILE__, __LINE__);
    ASSERT_TRUE(WmSetOverlayGC(loose, TRUE));
    EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), loose);
    ASSERT_TRUE(WmSetOverlayGC(loose, FALSE));
    EXPECT_FALSE(_WmIsOverlayAdded(loose));
    EXPECT_EQ(walk(), before);
  });
}

TEST(WmGrpOverlayGC, BaseFrameBufferAndThirtyTwoBitGCsAreRefused) {
  RunOverlayCore([] {
    EXPECT_FALSE(WmSetOverlayGC(-1, TRUE));
    EXPECT_FALSE(WmSetOverlayGC(7, TRUE));  // a free slot
    EXPECT_FALSE(WmSetOverlayGC(0, TRUE));  // the base
    std::vector<COLOR> px(64 * 64, 0);
    const HGC fb =
        __WmCreateFrmbufSubGC(SCREEN_0, px.data(), 64, 64, 0, 0, 64, 64, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(fb, -1));
    EXPECT_FALSE(WmSetOverlayGC(fb, TRUE));
    const HGC argb = __WmCreateMemGC(SCREEN_0, 32, 0, 0, 10, 10, __FILE__, __LINE__);
    EXPECT_FALSE(WmSetOverlayGC(argb, TRUE));
    EXPECT_FALSE(WmIsOverlayGC(argb));
    EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), -1);
  });
}

TEST(WmGrpOverlayGC, DeletingALiftedGCLeavesTheListAndFreesItsPixels) {
  RunOverlayCore([] {
    const HGC window = OverlayWindowSurface(kOvBlue);
    const HGC g = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
    ASSERT_TRUE(WmSetOverlayGC(g, TRUE));
    WmDrawFilledRect(g, kOvRed, 0, 0, kOvW, kOvH);
    ASSERT_TRUE(__WmShowGC(g));
    EXPECT_EQ(PanelPixel(0, 0), kOvRed);
    EXPECT_TRUE(__WmDeleteGCA(g, __FILE__, __LINE__));
    EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), window);
    ASSERT_TRUE(__WmShowGC(window));
    EXPECT_EQ(PanelPixel(0, 0), kOvBlue);
    // A window GC over the window's own pixels, lifted, and the window's
    // GC deleted under it: turned back, it draws nowhere.
    const HGC on = __WmCreateGC(SCREEN_0, 0, 0, 10, 10, __FILE__, __LINE__);
    ASSERT_TRUE(__WmSetSurfaceHandle(on, __WmGetSurfaceHandle(window)));
    ASSERT_TRUE(WmSetOverlayGC(on, TRUE));
    EXPECT_TRUE(__WmDeleteGCA(window, __FILE__, __LINE__));
    ASSERT_TRUE(WmSetOverlayGC(on, FALSE));
    EXPECT_EQ(__WmGetSurfaceHandle(on), -1);
    EXPECT_EQ(WmGetGCFrmbuf(on), nullptr);
  });
}

}  // namespace
