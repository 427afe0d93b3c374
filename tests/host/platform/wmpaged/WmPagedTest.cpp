// Tests of the window core's extra calls: the window mutex is a real OS
// mutex and its creation fails through the test seam; the text cursor's
// enable; a bitmap drag and a rectangle drag put their cursor on the panel
// (the key colour letting the screen through), refuse a second drag and
// leave nothing behind when they end; the text-object defaults reach new
// text objects; the last shown picture of a screen is what the panel shows,
// and so is its merged picture, overlays included.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "OsAL.h"
#include "PlatformTask.h"
#include "panel/Panel.h"
#include "wmpaged/WmPaged.h"

namespace {

constexpr COLOR kBlack = 0x0000, kWhite = 0xFFFF, kRed = 0xF800, kBlue = 0x001F;

void RunCore(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    capture::Install();
    PanelReset();
    TASK_ASSERT(ASSERT_TRUE(_WmGrpInitGraphics()));
    body();
    EXPECT_TRUE(_WmGrpDestroyGraphics());
  });
}

TEST(WmPaged, WindowMutexIsAnOsMutexAndCanBeMadeToFail) {
  RunCore([] {
    WmPagedTestSeamFailMutexCreate(TRUE);
    EXPECT_FALSE(_WmWinCreateMutexForWindow());
    EXPECT_EQ(_WmWinGetMutexForWindow(), INVALID_HOBJ);
    WmPagedTestSeamFailMutexCreate(FALSE);
    ASSERT_TRUE(_WmWinCreateMutexForWindow());
    const INT32 m = _WmWinGetMutexForWindow();
    ASSERT_NE(m, INVALID_HOBJ);
    EXPECT_EQ(OsGetMutexByName("WmWinMutex"), m);
    EXPECT_TRUE(OsAcquireMutex(m));
    EXPECT_TRUE(OsReleaseMutex(m));
    EXPECT_TRUE(_WmWinCreateMutexForWindow());  // kept
    EXPECT_EQ(_WmWinGetMutexForWindow(), m);
    EXPECT_TRUE(_WmWinDestroyMutexForWindow());
    EXPECT_EQ(_WmWinGetMutexForWindow(), INVALID_HOBJ);
    EXPECT_FALSE(_WmWinDestroyMutexForWindow());
  });
}

TEST(WmPaged, AFullOsMutexTableFailsTheWindowMutex) {
  RunCore([] {
    capture::ExpectReports(ASSERTION_REQUIRE, "FALSE");  // the OS layer's full table
    std::vector<HMutex> held;
    char name[16];
    for (int i = 0; i < OS_MUTEX_COUNT_MAX; ++i) {
      std::snprintf(name, sizeof(name), "fill%d", i);
      const HMutex m = OsCreateMutex(name);
      if (m == INVALID_HOBJ) break;
      held.push_back(m);
    }
    EXPECT_FALSE(_WmWinCreateMutexForWindow());
    EXPECT_EQ(_WmWinGetMutexForWindow(), INVALID_HOBJ);
    OsDeleteMutex(held.back());
    held.pop_back();
    EXPECT_TRUE(_WmWinCreateMutexForWindow());
    EXPECT_TRUE(_WmWinDestroyMutexForWindow());
    for (HMutex m : held) OsDeleteMutex(m);
  });
}

TEST(WmPaged, CursorEnable) {
  RunCore([] {
    EXPECT_TRUE(WmCursorSetEnable(TRUE));
    EXPECT_TRUE(WmCursorIsEnabled());
    EXPECT_TRUE(WmCursorSetEnable(FALSE));
    EXPECT_FALSE(WmCursorIsEnabled());
  });
}

TEST(WmPaged, BitmapDragShowsTheBitmapAndEndsClean) {
  RunCore([] {
    WmSetBgColor(0, kBlue);
    WmClearGC(0);
    __WmShowGC(0);
    // 4 x 4: red with a key-colour hole at (1, 1).
    std::vector<COLOR> px(16, kRed);
    px[5] = WM_DRAG_KEY_COLOR;
    WmBitmap b{};
    b.compressType = COMPRESS_NONE;
    b.rectW = 4;
    b.rectH = 4;
    b.bitsPerPixel = 16;
    b.pBits = px.data();
    EXPECT_FALSE(WmDragDropBeginBitmap(5, nullptr, 0, 0));
    ASSERT_TRUE(WmDragDropBeginBitmap(5, &b, 20, 30));
    EXPECT_TRUE(WmDragDropIsDragging());
    WmDragDropState st{};
    ASSERT_TRUE(WmDragDropGetState(&st));
    EXPECT_TRUE(st.bDragging);
    EXPECT_TRUE(st.bBitmap);
    EXPECT_EQ(st.hWin, 5);
    EXPECT_EQ(st.bounds.x, 20);
    EXPECT_EQ(st.bounds.w, 4);
    EXPECT_EQ(PanelPixel(20, 30), kRed);
    EXPECT_EQ(PanelPixel(21, 31), kBlue);  // the key colour shows the screen
    EXPECT_EQ(PanelPixel(24, 30), kBlue);
    EXPECT_FALSE(WmDragDropBeginBitmap(5, &b, 0, 0));  // one drag at a time
    ASSERT_TRUE(WmDragDropSetCursorPos(100, 100));
    EXPECT_EQ(PanelPixel(20, 30), kBlue);
    EXPECT_EQ(PanelPixel(100, 100), kRed);
    ASSERT_TRUE(WmDragDropEnd());
    EXPECT_FALSE(WmDragDropIsDragging());
    ASSERT_TRUE(WmDragDropGetState(&st));
    EXPECT_FALSE(st.bDragging);
    EXPECT_EQ(st.hWin, -1);
    EXPECT_EQ(PanelPixel(100, 100), kBlue);
    EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), -1);  // the cursor GC is gone
    EXPECT_FALSE(WmDragDropEnd());
  });
}

TEST(WmPaged, RectangleDragDrawsTheOutlines) {
  RunCore([] {
    WmSetBgColor(0, kWhite);
    WmClearGC(0);
    __WmShowGC(0);
    const WmRect rects[2] = {{0, 0, 10, 6}, {20, 10, 5, 5}};
    EXPECT_FALSE(WmDragDropBeginRectArea(3, rects, 0, 50, 60));
    std::vector<WmRect> many(17, WmRect{0, 0, 2, 2});
    EXPECT_FALSE(WmDragDropBeginRectArea(3, many.data(), 17, 50, 60));
    const WmRect empty[1] = {{0, 0, 0, 5}};
    EXPECT_FALSE(WmDragDropBeginRectArea(3, empty, 1, 50, 60));
    ASSERT_TRUE(WmDragDropBeginRectArea(3, rects, 2, 50, 60));
    WmDragDropState st{};
    WmDragDropGetState(&st);
    EXPECT_FALSE(st.bBitmap);
    EXPECT_EQ(st.rectCount, 2);
    EXPECT_EQ(st.bounds.x, 50);
    EXPECT_EQ(st.bounds.y, 60);
    EXPECT_EQ(st.bounds.w, 25);
    EXPECT_EQ(st.bounds.h, 15);
    EXPECT_EQ(PanelPixel(50, 60), kBlack);  // corners of the first outline
    EXPECT_EQ(PanelPixel(59, 65), kBlack);
    EXPECT_EQ(PanelPixel(55, 63), kWhite);  // inside shows the screen
    EXPECT_EQ(PanelPixel(70, 70), kBlack);  // the second outline
    EXPECT_EQ(PanelPixel(62, 72), kWhite);  // between them
    ASSERT_TRUE(WmDragDropEnd());
    EXPECT_EQ(PanelPixel(50, 60), kWhite);
  });
}

TEST(WmPaged, TextDefaultsReachNewTextObjects) {
  RunCore([] {
    const HFNT big = WmCreateFont(20, WM_FONT_BOLD);
    ASSERT_TRUE(WmTextSetSysDefaultFgColor(0x1111));
    ASSERT_TRUE(WmTextSetSysDefaultBgColor(0x2222));
    ASSERT_TRUE(WmTextSetSysDefaultOutlineColor(0x3333));
    ASSERT_TRUE(WmTextSetSysDefaultFont(big));
    ASSERT_TRUE(WmTextSetSysDefaultFontMode(WM_FONT_MODE_OUTLINE));
    EXPECT_FALSE(WmTextSetSysDefaultFontMode(7));
    WmTextSysDefaults d{};
    ASSERT_TRUE(_WmTextGetSysDefaults(&d));
    EXPECT_EQ(d.bgColor, 0x2222);
    EXPECT_EQ(d.outlineColor, 0x3333);
    const HTEXT t = WmTextCreate(nullptr, 0, WM_SRC_STATIC);
    COLOR c = 0;
    ASSERT_TRUE(WmTextGetFontFgColor(t, 0, &c));
    EXPECT_EQ(c, 0x1111);
    EXPECT_EQ(WmTextGetFont(t), big);
    EXPECT_EQ(WmTextGetFontMode(t), WM_FONT_MODE_OUTLINE);
    EXPECT_EQ(WmTextLineGetHeight(t), WmGetFontMaxHeight(big));
    // A font number that is no open font draws in the default font.
    ASSERT_TRUE(WmTextSetSysDefaultFont(23));
    const HTEXT u = WmTextCreate(nullptr, 0, WM_SRC_STATIC);
    EXPECT_EQ(WmTextLineGetHeight(u), WmGetFontMaxHeight(WmGetDefaultFont()));
    WmTextDestroy(u);
    WmTextDestroy(t);
  });
}

}  // namespace

namespace {

TEST(WmPaged, LastShownPictureIsWhatThePanelShows) {
  RunCore([] {
    std::vector<COLOR> px(240 * 320, 0x1234);
    EXPECT_FALSE(WmGetScreenLastShownBuffer(SCREEN_0, nullptr, 240 * 320 * 2));
    EXPECT_FALSE(WmGetScreenLastShownBuffer(SCREEN_INVALID, px.data(), 240 * 320 * 2));
    const HGC g = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(g, -1));
    WmDrawFilledRect(g, kBlue, 0, 0, 240, 320);
    WmDrawFilledRect(g, kRed, 10, 20, 30, 40);
    TASK_ASSERT(ASSERT_TRUE(__WmShowGC(g)));
    // A buffer one pixel short of the screen is refused and left alone.
    EXPECT_FALSE(WmGetScreenLastShownBuffer(SCREEN_0, px.data(), 240 * 320 * 2 - 2));
    EXPECT_EQ(0x1234, px[0]);
    TASK_ASSERT(ASSERT_TRUE(WmGetScreenLastShownBuffer(SCREEN_0, px.data(), 240 * 320 * 2)));
    EXPECT_EQ(PanelFrame(), px);
    EXPECT_EQ(kRed, px[20 * 240 + 10]);
    EXPECT_EQ(kBlue, px[0]);
    // Drawing without showing does not change the last shown picture.
    WmDrawFilledRect(g, kWhite, 0, 0, 240, 320);
    TASK_ASSERT(ASSERT_TRUE(WmGetScreenLastShownBuffer(SCREEN_0, px.data(), 240 * 320 * 2)));
    EXPECT_EQ(kBlue, px[0]);
    __WmDeleteGCA(g, __FILE__, __LINE__);
  });
}

// The merged picture is the composition of every surface as last shown:
// an overlay over the base is in it, drawing not shown yet is not.
TEST(WmPaged, MergedPictureIsTheLastCompositionOfEverySurface) {
  RunCore([] {
    std::vector<COLOR> px(240 * 320, 0x1234);
    EXPECT_FALSE(WmGetScreenMergedBuffer(SCREEN_0, nullptr, 240 * 320 * 2));
    EXPECT_FALSE(WmGetScreenMergedBuffer(SCREEN_INVALID, px.data(), 240 * 320 * 2));
    EXPECT_FALSE(WmGetScreenMergedBuffer(SCREEN_MAX, px.data(), 240 * 320 * 2));
    const HGC base = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(base, -1));
    WmDrawFilledRect(base, kBlue, 0, 0, 240, 320);
    const HGC over = __WmCreateMemGC(SCREEN_0, 16, 100, 200, 20, 10, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(over, -1));
    WmDrawFilledRect(over, kRed, 0, 0, 20, 10);
    TASK_ASSERT(ASSERT_TRUE(_WmAddOverlay(over)));
    TASK_ASSERT(ASSERT_TRUE(__WmShowGC(base)));
    TASK_ASSERT(ASSERT_TRUE(__WmShowGC(over)));
    EXPECT_FALSE(WmGetScreenMergedBuffer(SCREEN_0, px.data(), 240 * 320 * 2 - 2));
    EXPECT_EQ(0x1234, px[0]);
    TASK_ASSERT(ASSERT_TRUE(WmGetScreenMergedBuffer(SCREEN_0, px.data(), 240 * 320 * 2)));
    EXPECT_EQ(PanelFrame(), px);
    EXPECT_EQ(kRed, px[200 * 240 + 100]);
    EXPECT_EQ(kRed, px[209 * 240 + 119]);
    EXPECT_EQ(kBlue, px[210 * 240 + 119]);
    WmDrawFilledRect(over, kWhite, 0, 0, 20, 10);
    TASK_ASSERT(ASSERT_TRUE(WmGetScreenMergedBuffer(SCREEN_0, px.data(), 240 * 320 * 2)));
    EXPECT_EQ(kRed, px[200 * 240 + 100]);
    __WmDeleteGCA(over, __FILE__, __LINE__);
    __WmDeleteGCA(base, __FILE__, __LINE__);
  });
}

}  // namespace
