// Tests of the LCD cursor's state: start values, positions while disabled,
// hidden or shown (limited to the clip), the clip rectangle's rule
// ((0, 0, 100, 50) gives (1, 1, 100, 50), read back as (1, 1, 99, 49)), and
// images taken whole, W x H pixels, from bitmaps that are not square.
#include <vector>

#include "DevLCDCursor.h"
#include "LcdTestSupport.h"
#include "MemMgr.h"

namespace {

TEST(DevLcdCursor, InitCentresXOnlyAndSetsTheClipToTheScreenLessItsBorder) {
  RunInKernel([] {
    devtest::BootDevicePlatform();
    CursorMain.y = 77;
    EXPECT_TRUE(CursorInit(2, 3, nullptr, 0, 0));
    harness::MarkHeapBaseline();
    EXPECT_EQ(120, CursorGetPosX());
    EXPECT_EQ(77, CursorGetPosY());  // a 320-pixel-high screen keeps y
    EXPECT_EQ(15, CursorGetW());
    EXPECT_EQ(15, CursorGetH());
    EXPECT_EQ(defaultCursorImg, CursorGetImg());
    EXPECT_FALSE(CursorIsEnable());
    EXPECT_FALSE(CursorIsShow());
    WmRect r{};
    EXPECT_TRUE(CursorGetClipRect(&r));
    EXPECT_EQ(1, r.x);
    EXPECT_EQ(1, r.y);
    EXPECT_EQ(238, r.w);  // clip (1, 1, 239, 319)
    EXPECT_EQ(318, r.h);
    EXPECT_TRUE(CursorLockDisplay());
    EXPECT_TRUE(CursorUnlockDisplay());
  });
}

TEST(DevLcdCursor, ClipRectOf0x0x100x50Becomes1x1x100x50) {
  WmRect back{};
  RunInKernel([&] {
    devtest::BootDevicePlatform();
    CursorInit(0, 0, nullptr, 0, 0);
    harness::MarkHeapBaseline();
    WmRect r{0, 0, 100, 50};
    EXPECT_TRUE(CursorSetClipRect(&r));
    EXPECT_EQ(1, CursorMain.clipX);
    EXPECT_EQ(1, CursorMain.clipY);
    EXPECT_EQ(100, CursorMain.clipX2);
    EXPECT_EQ(50, CursorMain.clipY2);
    CursorGetClipRect(&back);
    // A clip past the screen is limited to its last pixel.
    WmRect big{200, 300, 100, 100};
    CursorSetClipRect(&big);
    EXPECT_EQ(239, CursorMain.clipX2);
    EXPECT_EQ(319, CursorMain.clipY2);
  });
  EXPECT_EQ(1, back.x);
  EXPECT_EQ(1, back.y);
  EXPECT_EQ(99, back.w);
  EXPECT_EQ(49, back.h);
}

TEST(DevLcdCursor, PositionFollowsEnableAndShow) {
  RunInKernel([] {
    devtest::BootDevicePlatform();
    CursorInit(0, 0, nullptr, 0, 0);
    harness::MarkHeapBaseline();
    WmRect r{10, 20, 100, 50};  // clip (10, 20, 109, 69)
    CursorSetClipRect(&r);
    CursorSetPos(50, 60);  // disabled: kept
    EXPECT_EQ(120, CursorGetPosX());
    CursorSetEnable(TRUE);
    CursorSetPos(500, -5);  // enabled, hidden: taken as it is
    EXPECT_EQ(500, CursorGetPosX());
    EXPECT_EQ(-5, CursorGetPosY());
    CursorSetShow(7);
    EXPECT_TRUE(CursorIsShow());
    CursorSetPos(0, 0);  // shown: limited to the clip
    INT32 x = 0, y = 0;
    CursorGetPos(&x, &y);
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
    CursorSetPos(500, 500);
    EXPECT_EQ(108, CursorGetPosX());
    EXPECT_EQ(68, CursorGetPosY());
  });
}

TEST(DevLcdCursor, ImagesAreCopiedWholeWidthTimesHeight) {
  std::vector<COLOR> got;
  RunInKernel([&] {
    devtest::BootDevicePlatform();
    CursorInit(0, 0, nullptr, 0, 0);
    harness::MarkHeapBaseline();
    // 3 wide, 5 high: a square of the width would take only 9 pixels.
    std::vector<COLOR> a(15), b(2 * 7, 0x0F0F);
    for (int i = 0; i < 15; ++i) a[i] = COLOR(100 + i);
    WmBitmap bm[2] = {};
    bm[0].rectW = 3;
    bm[0].rectH = 5;
    bm[0].bitsPerPixel = 16;
    bm[0].pBits = a.data();
    bm[1].rectW = 2;
    bm[1].rectH = 7;
    bm[1].bitsPerPixel = 16;
    bm[1].pBits = b.data();
    EXPECT_TRUE(CursorSetImage(bm, 2));
    a.assign(15, 0);  // the cursor holds its own copy
    const COLOR* img = CursorGetImg();
    got.assign(img, img + 15);
    EXPECT_EQ(3, CursorGetW());
    EXPECT_EQ(5, CursorGetH());
    EXPECT_EQ(0x0F0F, CursorMain.pCursorImg[1][13]);
    // A new set frees the earlier copies (the heap check finds no leak).
    EXPECT_TRUE(CursorSetImage(bm, 1));
    EXPECT_EQ(nullptr, CursorMain.pCursorImg[1]);
    EXPECT_TRUE(CursorSetImage(nullptr, 0));
  });
  std::vector<COLOR> want;
  for (int i = 0; i < 15; ++i) want.push_back(COLOR(100 + i));
  EXPECT_EQ(want, got);
}

TEST(DevLcdCursor, ImagesOfAnotherDepthOrWithoutPixelsAreRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "pAryBitmap[i].bitsPerPixel==16");
  capture::ExpectReports(ASSERTION_REQUIRE, "pAryBitmap[i].pBits");
  capture::ExpectReports(ASSERTION_ASSERT, "iCount <= CURSOR_IMAGE_MAX");
  RunInKernel([] {
    devtest::BootDevicePlatform();
    CursorInit(0, 0, nullptr, 0, 0);
    harness::MarkHeapBaseline();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    std::vector<COLOR> px(4, 1);
    WmBitmap bm[3] = {};
    for (WmBitmap& b : bm) {
      b.rectW = 2;
      b.rectH = 2;
      b.bitsPerPixel = 16;
      b.pBits = px.data();
    }
    EXPECT_TRUE(CursorSetImage(bm, 3));  // only two are taken
    bm[0].bitsPerPixel = 32;
    EXPECT_FALSE(CursorSetImage(bm, 1));
    bm[0].bitsPerPixel = 16;
    bm[0].pBits = nullptr;
    EXPECT_FALSE(CursorSetImage(bm, 1));
  });
}

}  // namespace
