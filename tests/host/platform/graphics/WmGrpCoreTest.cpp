// Tests of the graphics core and screen manager: the GC table with its base
// GCs and bounds, the overlay list by priority, show onto the panel with
// its update log, memory GCs half off the screen on each side, drawing
// (lines, rectangles, fills, bitmaps with chroma key wherever the key falls,
// alpha, replacement and opacity, nine-patch and scaled bitmaps, text)
// compared with a golden PNG, clipping, 32-bit GCs, fonts, rotation, the
// drag cursor, the backlight, and the release of every heap block at the end.
//
// Goldens live in golden/ beside this file; HANDSET_UPDATE_GOLDEN=1
// rewrites them (look at every one before keeping it).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "Capture.h"
#include "DispAL.h"
#include "Golden.h"
#include "GrpInternal.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "SysConfig.h"
#include "graphics/WmGrpCore.h"
#include "panel/Panel.h"

namespace {

constexpr int kW = 240, kH = 320;
constexpr COLOR kBlack = 0x0000, kWhite = 0xFFFF, kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F,
                kYellow = 0xFFE0, kMagenta = 0xF81F, kGrey = 0x8410;

// Runs body with the platform up and the core started; releases the core
// at the end, so the heap check sees everything it allocated come back.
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

// A memory GC of one colour at (x, y), added to screen 0's overlays.
HGC Overlay(INT32 x, INT32 y, INT32 w, INT32 h, COLOR c, INT32 priority = WM_OVERLAY_FG_USER) {
  const HGC g = __WmCreateMemGC(SCREEN_0, 16, x, y, w, h, __FILE__, __LINE__);
  EXPECT_NE(g, -1);
  WmSetBgColor(g, c);
  WmClearGC(g);
  _WmSetOverlayPriority(g, priority);
  EXPECT_TRUE(_WmAddOverlay(g));
  return g;
}

std::vector<HGC> OverlayWalk() {
  std::vector<HGC> out;
  for (HGC h = __WmGetTopMostOverlay(SCREEN_0); h != -1; h = _WmGetPreviousOverlay(SCREEN_0, h))
    out.push_back(h);
  return out;
}

TEST(WmGrpCore, BaseGCsCoverTheScreensAndCannotBeDeleted) {
  RunCore([] {
    ASSERT_TRUE(WmIsGCValid(0));
    WmRect r;
    ASSERT_TRUE(WmGetGCRect(0, &r));
    EXPECT_EQ(r.w, kW);
    EXPECT_EQ(r.h, kH);
    EXPECT_TRUE(WmIsGCValid(1));  // the cover screen
    EXPECT_FALSE(__WmDeleteGCA(0, __FILE__, __LINE__));
    EXPECT_TRUE(__WmDeleteAllGCs());
    EXPECT_TRUE(WmIsGCValid(0));
    EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), -1);  // the base is not an overlay
    EXPECT_TRUE(ScnMgrIsSurfaceAdded(0, __WmGetSurfaceHandle(0)));
  });
}

TEST(WmGrpCore, AFullGCTableIsAFailedCreateAndDeletingFreesSlots) {
  RunCore([] {
    std::vector<HGC> all;
    for (;;) {
      const HGC h = __WmCreateGC(SCREEN_0, 0, 0, 10, 10, __FILE__, __LINE__);
      if (h == -1) break;
      all.push_back(h);
    }
    EXPECT_EQ(all.size(), (size_t)(WM_GC_COUNT_MAX - 2));
    EXPECT_TRUE(__WmDeleteGCA(all[5], __FILE__, __LINE__));
    EXPECT_EQ(__WmCreateGC(SCREEN_0, 0, 0, 10, 10, __FILE__, __LINE__), all[5]);
    EXPECT_FALSE(WmIsGCValid(-1));
    EXPECT_FALSE(WmIsGCValid(WM_GC_COUNT_MAX));
    EXPECT_TRUE(__WmDeleteAllGCs());
    EXPECT_FALSE(WmIsGCValid(all[0]));
  });
}

TEST(WmGrpCore, SurfaceHandlesRunOutAsAFailedCreate) {
  RunCore([] {
    int made = 0;
    while (__WmCreateMemGC(SCREEN_0, 16, 0, 0, 4, 4, __FILE__, __LINE__) != -1) ++made;
    EXPECT_EQ(made, SCN_MGR_SURFACE_MAX - 2);  // two surfaces are the base GCs'
    EXPECT_EQ(__WmCreateMainFrmbufGC(SCREEN_0, 16, __FILE__, __LINE__), -1);
  });
}

TEST(WmGrpCore, OverlaysAreOrderedByPriorityAndPlacedNextToOthers) {
  RunCore([] {
    const HGC user = Overlay(0, 0, 10, 10, kRed, WM_OVERLAY_FG_USER);
    const HGC standard = Overlay(0, 0, 10, 10, kGreen, WM_OVERLAY_STANDARD);
    const HGC system = Overlay(0, 0, 10, 10, kBlue, WM_OVERLAY_FG_SYSTEM);
    const HGC bg = Overlay(0, 0, 10, 10, kBlack, WM_OVERLAY_BG_USER);
    const HGC user2 = Overlay(0, 0, 10, 10, kWhite, WM_OVERLAY_FG_USER);
    EXPECT_EQ(OverlayWalk(), (std::vector<HGC>{system, user2, user, standard, bg}));
    const HGC a = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 5, 5, __FILE__, __LINE__);
    const HGC b = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 5, 5, __FILE__, __LINE__);
    EXPECT_TRUE(_WmInsertOverlay(a, standard));  // above it
    EXPECT_TRUE(_WmInsertOverlayEx(b, bg));      // below the lowest: still above the base
    EXPECT_EQ(OverlayWalk(), (std::vector<HGC>{system, user2, user, a, standard, bg, b}));
    EXPECT_TRUE(__WmGetGCOverlayState(a));
    EXPECT_TRUE(_WmRemoveOverlay(user2));
    EXPECT_FALSE(_WmIsOverlayAdded(user2));
    EXPECT_EQ(OverlayWalk(), (std::vector<HGC>{system, user, a, standard, bg, b}));
    EXPECT_TRUE(_WmSetStandardOverlay(standard));
    EXPECT_EQ(__WmGetStandardOverlay(SCREEN_0), standard);
    EXPECT_EQ(ScnMgrGetStandardFGSurface(0), __WmGetSurfaceHandle(standard));
    EXPECT_FALSE(_WmRemoveOverlay(0));  // the base stays
    // A 32-bit GC does not join the overlays.
    const HGC argb = __WmCreateMemGC(SCREEN_0, 32, 0, 0, 5, 5, __FILE__, __LINE__);
    EXPECT_FALSE(_WmAddOverlay(argb));
    // The list as the screen manager keeps it, top first: base at the bottom.
    HSurface list[16];
    const INT32 n = _ScnMgrGetCurrentSurfaceList(0, list, 16);
    ASSERT_EQ(n, 7);
    EXPECT_EQ(list[0], __WmGetSurfaceHandle(system));
    EXPECT_EQ(list[6], __WmGetSurfaceHandle(0));
  });
}

TEST(WmGrpCore, ShowComposesTheAreaOntoThePanelAndLogsItWithItsHash) {
  RunCore([] {
    WmSetBgColor(0, kBlue);
    WmClearGC(0);
    ASSERT_TRUE(__WmShowGC(0));
    EXPECT_EQ(PanelPixel(0, 0), kBlue);
    EXPECT_EQ(PanelPixel(kW - 1, kH - 1), kBlue);
    const HGC red = Overlay(50, 60, 40, 30, kRed);
    PanelClearUpdates();
    ASSERT_TRUE(__WmShowGC(red));
    const std::vector<PanelUpdate> u = PanelUpdates();
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].x, 50);
    EXPECT_EQ(u[0].y, 60);
    EXPECT_EQ(u[0].w, 40);
    EXPECT_EQ(u[0].h, 30);
    EXPECT_EQ(u[0].hash, PanelHashPixels(PanelFrame().data(), kW, kH, kW));
    EXPECT_EQ(PanelPixel(50, 60), kRed);
    EXPECT_EQ(PanelPixel(49, 60), kBlue);
    // A window GC on the base shows its own rectangle only.
    const HGC win = __WmCreateGC(SCREEN_0, 10, 10, 20, 20, __FILE__, __LINE__);
    WmDrawFilledRect(win, kYellow, 0, 0, 20, 20);
    EXPECT_EQ(PanelPixel(15, 15), kBlue);  // drawn, not shown yet
    ASSERT_TRUE(__WmShowGCRectArea(win, 0, 0, 5, 5));
    EXPECT_EQ(PanelPixel(12, 12), kYellow);
    EXPECT_EQ(PanelPixel(16, 16), kBlue);
    // Removing the overlay and showing the area again brings back what is below.
    _WmRemoveOverlay(red);
    ASSERT_TRUE(_WmShowScreenRectArea(0, 50, 60, 40, 30));
    EXPECT_EQ(PanelPixel(50, 60), kBlue);
  });
}

TEST(WmGrpCore, MemoryGCsHalfOffTheScreenOnEachSideShowOnlyTheirVisiblePart) {
  RunCore([] {
    WmSetBgColor(0, kBlack);
    WmClearGC(0);
    __WmShowGC(0);
    struct Case {
      INT32 x, y;
      int inX, inY, outX, outY;  // a visible pixel of it, and the pixel just beyond its edge
    } cases[] = {{-40, 100, 0, 110, 40, 110},
                 {100, -40, 110, 0, 110, 40},
                 {kW - 40, 100, kW - 1, 110, kW - 41, 110},
                 {100, kH - 40, 110, kH - 1, 110, kH - 41},
                 {-70, -70, 9, 9, 10, 10}};
    COLOR c = 0x1000;
    for (const Case& k : cases) {
      const HGC g = Overlay(k.x, k.y, 80, 80, c);
      EXPECT_TRUE(__WmShowGC(g)) << k.x << "," << k.y;
      EXPECT_EQ(PanelPixel(k.inX, k.inY), c);
      EXPECT_EQ(PanelPixel(k.outX, k.outY), kBlack);
      // Drawing beyond the buffer's edges stays inside it.
      WmDrawFilledRect(g, kWhite, -1000, -1000, 3000, 3000);
      WmDrawLine(g, -500, -500, 500, 500);
      _WmRemoveOverlay(g);
      _WmShowScreenRectArea(0, k.x, k.y, 80, 80);
      c = (COLOR)(c + 0x1000);
    }
  });
}

// ---- Drawing ---------------------------------------------------------------------------
std::vector<UINT16> gBm16, gNine;
std::vector<UINT32> gBm32;
WmBitmap Bitmap16() {
  gBm16.assign(16 * 16, kMagenta);
  for (int y = 2; y < 14; ++y)
    for (int x = 2; x < 14; ++x) gBm16[y * 16 + x] = (x + y) % 4 < 2 ? kYellow : kBlue;
  WmBitmap b{};
  b.compressType = COMPRESS_NONE;
  b.rectW = b.rectH = 16;
  b.bitsPerPixel = 16;
  b.bUseChromakey = TRUE;
  b.colorChromakey = kMagenta;
  b.pBits = gBm16.data();
  return b;
}
WmBitmap Bitmap32() {
  gBm32.assign(24 * 24, 0);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const UINT32 a = (UINT32)(x * 255 / 23);
      gBm32[y * 24 + x] = a << 24 | (y < 12 ? 0xFF0000u : 0x00FF00u);
    }
  WmBitmap b{};
  b.compressType = COMPRESS_NONE;
  b.rectW = b.rectH = 24;
  b.bitsPerPixel = 32;
  b.bUseReplacement = TRUE;
  b.colorReplacement = 0x00FF00;  // the lower half takes the GC's replacement colour
  b.pBits = gBm32.data();
  return b;
}
// A 10 x 10 nine-patch: 8 x 8 picture with a 2-pixel frame of grey around
// white, the middle four columns and rows marked as stretching.
WmBitmap NinePatch() {
  gNine.assign(10 * 10, kWhite);
  for (int y = 1; y < 9; ++y)
    for (int x = 1; x < 9; ++x)
      gNine[y * 10 + x] = (x < 3 || x > 6 || y < 3 || y > 6) ? kGrey : kWhite;
  for (int i = 3; i <= 6; ++i) {
    gNine[i] = kBlack;       // top row: columns 3..6 stretch
    gNine[i * 10] = kBlack;  // left column: rows 3..6 stretch
  }
  WmBitmap b{};
  b.compressType = COMPRESS_NINEPATCH;
  b.rectW = b.rectH = 10;
  b.bitsPerPixel = 16;
  b.pBits = gNine.data();
  return b;
}

std::vector<MCHAR> Ucs2(const char* s) {
  std::vector<MCHAR> out;
  while (*s) out.push_back((MCHAR)(unsigned char)*s++);
  out.push_back(0);
  return out;
}

TEST(WmGrpCore, DrawingMatchesTheGoldenPicture) {
  RunCore([] {
    const HGC g = 0;  // the base GC is a screen-size canvas
    WmSetBgColor(g, kWhite);
    WmClearGC(g);
    WmSetFgColor(g, kBlack);
    WmDrawLine(g, 5, 5, 115, 5);
    WmGCAttrib a;
    WmGetGCAttrib(g, &a);
    a.lineType = LINE_DOT;
    a.dotLine = WmDotLine{2, 2};
    WmSetGCAttrib(g, &a);
    WmDrawLine(g, 5, 10, 115, 40);
    a.lineType = LINE_DASH;
    a.dashLine = 6;
    WmSetGCAttrib(g, &a);
    WmDrawLine(g, 5, 45, 115, 15);
    a.lineType = LINE_SOLID;
    a.lineWidth = 3;
    a.fgColor = kRed;
    WmSetGCAttrib(g, &a);
    WmDrawLine(g, 125, 5, 230, 45);
    WmDrawRect(g, 125, 50, 100, 40);
    a.lineWidth = 1;
    WmSetGCAttrib(g, &a);
    WmDrawFilledRect(g, kGreen, 10, 55, 50, 30);
    WmDrawTransparentFilledRect(g, kBlue, 50, 40, 65, 50, 30);
    WmSetFgOpacityLevel(g, 100);
    WmBitmap b16 = Bitmap16();
    WmDrawBitmap(g, 10, 100, &b16);
    WmDrawScaledBitmap(g, 35, 100, 40, 24, &b16);
    WmDrawSubBitmap(g, 85, 100, &b16, 4, 4, 8, 8);
    WmSetFgOpacityLevel(g, 50);
    WmDrawBitmap(g, 100, 100, &b16);
    WmSetFgOpacityLevel(g, 100);
    WmBitmap b32 = Bitmap32();
    WmDrawFilledRect(g, kGrey, 125, 100, 100, 30);
    WmSetReplacementColor(g, 0x0000FF);
    WmDrawBitmap(g, 130, 103, &b32);
    WmDrawScaledBitmap(g, 160, 103, 60, 24, &b32);
    WmBitmap nine = NinePatch();
    WmDrawScaledBitmap(g, 10, 140, 100, 40, &nine);
    WmDrawBitmap(g, 120, 140, &nine);
    WmBitmap* stretched = __WmGetNinePatchBitmap(&nine, 60, 30);
    ASSERT_NE(stretched, nullptr);
    WmDrawBitmap(g, 140, 140, stretched);
    _WmFreeBitmap(stretched);
    WmSetFont(g, WmCreateFont(16, WM_FONT_REGULAR));
    WmSetFgColor(g, kBlack);
    WmDrawText(g, 10, 190, Ucs2("Graphics core 0123").data());
    WmSetFont(g, WmCreateFont(20, WM_FONT_BOLD));
    WmSetFgColor(g, kBlue);
    WmDrawText(g, 10, 212, Ucs2("Bold text").data());
    WmSetFont(g, WmCreateFont(12, WM_FONT_MONO));
    WmSetFgColor(g, kRed);
    WmDrawTextN(g, 10, 240, Ucs2("mono: only part of this").data(), 9);
    WmSetFont(g, WmCreateFont(24, WM_FONT_BOLD));
    WmSetFgColor(g, kYellow);
    WmDrawOutlineText(g, 10, 260, Ucs2("Outline").data(), kBlack);
    ASSERT_TRUE(__WmShowGC(g));
    EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/core_drawing.png", PanelFrameData(), kW, kH));
  });
}

TEST(WmGrpCore, PixelRulesOfBitmapsAndFills) {
  RunCore([] {
    const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 40, 40, __FILE__, __LINE__);
    WmSetBgColor(g, kBlack);
    WmClearGC(g);
    WmBitmap b16 = Bitmap16();
    WmDrawBitmap(g, 0, 0, &b16);
    COLOR32 p;
    ASSERT_TRUE(WmGetPixel(g, 0, 0, &p));
    EXPECT_EQ(p, kBlack);  // the chroma key is not drawn
    ASSERT_TRUE(WmGetPixel(g, 2, 2, &p));
    EXPECT_EQ(p, kYellow);
    WmDrawTransparentFilledRect(g, kWhite, 50, 30, 30, 1, 1);
    ASSERT_TRUE(WmGetPixel(g, 30, 30, &p));
    EXPECT_EQ(p, 0x7BEF);  // white at 128 / 255 over black, 8-bit blend
    EXPECT_FALSE(WmDrawTransparentFilledRect(g, kWhite, 101, 0, 0, 1, 1));
    // Per-pixel alpha: the opaque right edge is the colour, the left edge nothing.
    WmBitmap b32 = Bitmap32();
    WmSetReplacementColor(g, 0x0000FF);
    WmDrawBitmap(g, 0, 10, &b32);
    ASSERT_TRUE(WmGetPixel(g, 23, 10, &p));
    EXPECT_EQ(p, kRed);
    ASSERT_TRUE(WmGetPixel(g, 23, 30, &p));
    EXPECT_EQ(p, kBlue);  // replaced
    ASSERT_TRUE(WmGetPixel(g, 0, 10, &p));
    EXPECT_EQ(p, kBlack);
    // ROP XOR twice gives the pixel back.
    WmGCAttrib a;
    WmGetGCAttrib(g, &a);
    a.rop = ROP_XOR;
    WmSetGCAttrib(g, &a);
    WmSetPixel(g, 39, 39, kGreen);
    WmSetPixel(g, 39, 39, kGreen);
    ASSERT_TRUE(WmGetPixel(g, 39, 39, &p));
    EXPECT_EQ(p, kBlack);
  });
}

// A keyed 16-bit picture draws every pixel but the key wherever the key
// falls: at the start or end of a block of pixels compared together, alone
// in one, in a row's tail, over a GC of the picture's width (its rows one
// run) or a wider one, half off the GC or clipped.
TEST(WmGrpCore, KeyedBitmapsLeaveEveryKeyPixelWhereverItFalls) {
  struct Case {
    const char* what;
    INT32 gcW, gcH, bmW, bmH, x, y;
  } const cases[] = {
      {"rows as one run", 64, 12, 64, 12, 0, 0},
      {"rows as one run, from a later row", 64, 12, 64, 12, 0, -5},
      {"odd width, rows apart", 77, 10, 70, 8, 3, 1},
      {"half off the left", 80, 6, 100, 6, -13, 0},
      {"narrower than a block", 40, 4, 9, 3, 30, 2},
      {"a 64-, a 32-pixel block and a tail, rows apart", 110, 5, 100, 5, 4, 0},
  };
  constexpr COLOR kKey = kMagenta, kUnder = kGrey;
  // Every case through the 64-pixel compare where the processor has it,
  // and through the 32-pixel and pixel by pixel path.
#if defined(__x86_64__) || defined(__i386__)
  const bool hasWide = __builtin_cpu_supports("avx2") != 0;
#else
  const bool hasWide = false;
#endif
  for (const bool wide : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (wide ? ", wide compare" : ", narrow compare"));
      ASSERT_EQ(grp::UseWideKeyCompare(wide), wide && hasWide);
      RunCore([&] {
        const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, c.gcW, c.gcH, __FILE__, __LINE__);
        ASSERT_NE(g, -1);
        WmSetBgColor(g, kUnder);
        WmClearGC(g);
        std::vector<UINT16> px((size_t)c.bmW * c.bmH);
        for (size_t i = 0; i < px.size(); ++i) px[i] = (UINT16)(0x0100 + i);
        // Keys at the edges of the 16-, 32- and 64-pixel blocks, in the tail,
        // and a run of them.
        for (int i :
             {0, 1, 15, 16, 31, 32, 33, 47, 48, 63, 64, 65, 95, 127, 128, 200, 201, 202, 203})
          if ((size_t)i < px.size()) px[i] = kKey;
        px.back() = kKey;
        WmBitmap b{};
        b.compressType = COMPRESS_NONE;
        b.rectW = c.bmW;
        b.rectH = c.bmH;
        b.bitsPerPixel = 16;
        b.bUseChromakey = TRUE;
        b.colorChromakey = kKey;
        b.pBits = px.data();
        ASSERT_TRUE(WmDrawBitmap(g, c.x, c.y, &b));
        for (INT32 y = 0; y < c.gcH; ++y)
          for (INT32 x = 0; x < c.gcW; ++x) {
            const INT32 bx = x - c.x, by = y - c.y;
            COLOR want = kUnder;
            if (bx >= 0 && bx < c.bmW && by >= 0 && by < c.bmH && px[by * c.bmW + bx] != kKey)
              want = px[by * c.bmW + bx];
            COLOR32 p;
            ASSERT_TRUE(WmGetPixel(g, x, y, &p));
            ASSERT_EQ(p, want) << x << "," << y;
          }
        __WmDeleteGCA(g, __FILE__, __LINE__);
      });
    }
  grp::UseWideKeyCompare(true);
}

TEST(WmGrpCore, ClipRectangleAnswersAndLimitsDrawing) {
  RunCore([] {
    const HGC g = __WmCreateGC(SCREEN_0, 100, 100, 20, 20, __FILE__, __LINE__);
    EXPECT_EQ(WmSetClipRect(g, 30, 30, 5, 5), CLIP_REJECT);
    EXPECT_EQ(WmSetClipRect(g, 15, 15, 10, 10), CLIP_CLIPPED);
    EXPECT_EQ(WmSetClipRect(g, 5, 5, 10, 10), CLIP_ACCEPT);
    EXPECT_EQ(WmSetClipRect(-1, 0, 0, 1, 1), -1);
    WmSetBgColor(0, kBlack);
    WmClearGC(0);
    WmDrawFilledRect(g, kRed, 0, 0, 20, 20);
    COLOR32 p;
    ASSERT_TRUE(WmGetPixel(0, 105, 105, &p));
    EXPECT_EQ(p, kRed);
    ASSERT_TRUE(WmGetPixel(0, 104, 104, &p));
    EXPECT_EQ(p, kBlack);
    WmResetClipRect(g);
    // The clip sub-rectangle (the visible part of a window) limits it too.
    const WmRect sub{0, 0, 10, 20};
    __WmSetClipSubRect(g, &sub);
    WmDrawFilledRect(g, kGreen, 0, 0, 20, 20);
    ASSERT_TRUE(WmGetPixel(0, 109, 100, &p));
    EXPECT_EQ(p, kGreen);
    ASSERT_TRUE(WmGetPixel(0, 110, 100, &p));
    EXPECT_EQ(p, kBlack);
    // Nothing of the GC left on its buffer: drawing is harmless, show still fine.
    const HGC off = __WmCreateGC(SCREEN_0, 500, 500, 20, 20, __FILE__, __LINE__);
    EXPECT_TRUE(WmDrawFilledRect(off, kRed, 0, 0, 20, 20));
    EXPECT_TRUE(__WmShowGC(off));
  });
}

TEST(WmGrpCore, ThirtyTwoBitGCClearsWithItsAlphaAndCapturesItsPixels) {
  RunCore([] {
    const HGC g = __WmCreateMemGC(SCREEN_0, 32, 0, 0, 8, 8, __FILE__, __LINE__);
    ASSERT_NE(g, -1);
    EXPECT_EQ(WmGetGCSurfaceColorFormat(g), GRP_COLOR_FORMAT_ARGB8888);
    WmGCAttrib a;
    WmGetGCAttrib(g, &a);
    a.bgColor32 = 0x80112233;
    WmSetGCAttrib(g, &a);
    WmClearGC(g);
    COLOR32 p;
    ASSERT_TRUE(WmGetPixel(g, 3, 3, &p));
    EXPECT_EQ(p, 0x80112233u);
    WmDrawFilledRect(g, kRed, 0, 0, 2, 2);
    ASSERT_TRUE(WmGetPixel(g, 1, 1, &p));
    EXPECT_EQ(p, 0xFFFF0000u);
    WmBitmap* cap = WmCaptureBitmapEx(g, -2, -2, 4, 4);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->rectW, 2);
    EXPECT_EQ(cap->rectH, 2);
    EXPECT_EQ(cap->bitsPerPixel, 32);
    EXPECT_EQ(static_cast<UINT32*>(cap->pBits)[0], 0xFFFF0000u);
    _WmFreeBitmap(cap);
    EXPECT_EQ(WmCaptureBitmapEx(g, 50, 50, 4, 4), nullptr);
  });
}

TEST(WmGrpCore, NinePatchKeepsItsCornersAndScalingIsNearestNeighbour) {
  RunCore([] {
    WmBitmap nine = NinePatch();
    WmBitmap* s = __WmGetNinePatchBitmap(&nine, 20, 12);
    ASSERT_NE(s, nullptr);
    const COLOR* p = static_cast<const COLOR*>(s->pBits);
    // Two fixed grey columns on each side, the rest white in the middle rows.
    EXPECT_EQ(p[5 * 20 + 0], kGrey);
    EXPECT_EQ(p[5 * 20 + 1], kGrey);
    EXPECT_EQ(p[5 * 20 + 2], kWhite);
    EXPECT_EQ(p[5 * 20 + 17], kWhite);
    EXPECT_EQ(p[5 * 20 + 18], kGrey);
    EXPECT_EQ(p[0], kGrey);
    EXPECT_EQ(p[11 * 20 + 19], kGrey);
    _WmFreeBitmap(s);
    EXPECT_EQ(__WmGetNinePatchBitmap(&nine, 0, 10), nullptr);
    WmBitmap b16 = Bitmap16();
    WmBitmap* big = WmGetScaledBitmapEx(&b16, 32, 32);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(static_cast<COLOR*>(big->pBits)[0], kMagenta);
    EXPECT_EQ(static_cast<COLOR*>(big->pBits)[4 * 32 + 4], gBm16[2 * 16 + 2]);
    EXPECT_TRUE(big->bUseChromakey);
    _WmFreeBitmap(big);
  });
}

TEST(WmGrpCore, FontsAreSharedByRequestAndTheTableIsBounded) {
  RunCore([] {
    const HFNT a = WmCreateFont(14, WM_FONT_REGULAR);
    ASSERT_NE(a, 0);
    EXPECT_EQ(WmCreateFont(14, WM_FONT_REGULAR), a);
    EXPECT_EQ(WmCreateFont(5, WM_FONT_REGULAR), 0);
    INT32 w1, h1, w2, h2;
    ASSERT_TRUE(WmGetTextExtent(a, Ucs2("ab").data(), &w1, &h1));
    ASSERT_TRUE(WmGetTextExtentN(a, Ucs2("abcd").data(), 2, &w2, &h2));
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, WmGetFontMaxHeight(a));
    EXPECT_GT(w1, 0);
    int made = 1;
    for (int px = 20; px < 60 && WmCreateFont(px, WM_FONT_MONO) != 0; ++px) ++made;
    EXPECT_EQ(made, WM_FONT_COUNT_MAX);
    EXPECT_EQ(WmCreateFont(90, WM_FONT_BOLD), 0);  // full
  });
}

TEST(WmGrpCore, RotatedScreenGivesTheBaseTheLandscapeSize) {
  RunCore([] {
    SysSetLcdHorizontal(0, TRUE);
    ASSERT_TRUE(ScnMgrRotateScreen(0, 1));  // landscape
    WmRect r;
    WmGetGCRect(0, &r);
    EXPECT_EQ(r.w, kH);
    EXPECT_EQ(r.h, kW);
    DispALSwScreenInfo info{};
    ASSERT_TRUE(_ScnMgrGetScreenInfo(0, &info));
    EXPECT_EQ(info.width, kH);
    EXPECT_FALSE(ScnMgrRotateScreen(0, 4));
    SysSetLcdHorizontal(0, FALSE);
    ASSERT_TRUE(ScnMgrRotateScreen(0, 0));
  });
}

TEST(WmGrpCore, DragCursorFollowsThePointAndLeavesNothingBehind) {
  RunCore([] {
    WmSetBgColor(0, kBlue);
    WmClearGC(0);
    __WmShowGC(0);
    const HGC cursor = __WmCreateMemGC(SCREEN_0, 16, 10, 10, 8, 8, __FILE__, __LINE__);
    WmSetBgColor(cursor, kWhite);
    WmClearGC(cursor);
    ASSERT_TRUE(WmDragDropStart(cursor));
    EXPECT_TRUE(WmDragDropIsDragging());
    EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), cursor);
    EXPECT_EQ(PanelPixel(12, 12), kWhite);
    ASSERT_TRUE(WmDragDropSetCursorPos(100, 120));
    EXPECT_EQ(PanelPixel(12, 12), kBlue);
    EXPECT_EQ(PanelPixel(103, 123), kWhite);
    ASSERT_TRUE(WmDragDropEnd());
    EXPECT_FALSE(WmDragDropIsDragging());
    EXPECT_EQ(PanelPixel(103, 123), kBlue);
  });
}

TEST(WmGrpCore, HelpersIntersectAndConvertResourceText) {
  RunCore([] {
    const WmRect a{0, 0, 10, 10}, b{5, 5, 10, 10}, c{10, 0, 5, 5};
    WmRect o;
    EXPECT_TRUE(WmIntersectRect(&o, &a, &b));
    EXPECT_EQ(o.x, 5);
    EXPECT_EQ(o.w, 5);
    EXPECT_FALSE(WmCheckIntersectBox(&a, &c));
    WCHAR out[8];
    EXPECT_EQ(WmConvertRsrcCode2PCode(out, 8, "A\xC3\xA9\xE4\xB8\xAD"), 3);
    EXPECT_EQ(out[1], 0x00E9);
    EXPECT_EQ(out[2], 0x4E2D);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(WmConvertRsrcCode2PCode(out, 3, "abcdef"), 2);
    EXPECT_EQ(WmConvertRsrcCode2PCode(nullptr, 3, "a"), -1);
    // A point is inside without the right and bottom edges.
    for (auto [x, y, in] :
         {std::tuple{0, 0, TRUE}, std::tuple{9, 9, TRUE}, std::tuple{10, 5, FALSE},
          std::tuple{5, 10, FALSE}, std::tuple{-1, 0, FALSE}})
      EXPECT_EQ(WmIsPointInRect(&a, x, y), in) << x << "," << y;
    EXPECT_FALSE(WmIsPointInRect(nullptr, 0, 0));
  });
}

// The GC font's measures, and how many characters fit in a width.
TEST(WmGrpCore, CharactersThatFitAWidthAndTheGCFontMeasures) {
  RunCore([] {
    const HFNT font = WmGetDefaultFont();
    const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 20, 20, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(g, -1));
    WmSetFont(g, font);
    EXPECT_EQ(WmGetGCFontMaxHeight(g), WmGetFontMaxHeight(font));
    EXPECT_EQ(WmGetGCFontMaxWidth(g), WmGetFontMaxWidth(font));
    EXPECT_EQ(WmGetGCFontMaxHeight(-5), 0);
    const WCHAR text[] = {'i', 'W', 'i', 'W', 0};
    INT32 w2 = 0;
    TASK_ASSERT(ASSERT_TRUE(WmGetTextExtentN(font, text, 2, &w2, nullptr)));
    INT32 used = -1;
    EXPECT_EQ(WmGetCharCountInWidthN(font, text, 4, w2, &used), 2);  // exactly two
    EXPECT_EQ(used, w2);
    EXPECT_EQ(WmGetCharCountInWidthN(font, text, 4, w2 - 1, &used), 1);
    EXPECT_EQ(WmGetCharCountInWidthN(font, text, 1, 1000, nullptr), 1);  // the count bounds it
    EXPECT_EQ(WmGetCharCountInWidthN(font, text, 9, 1000, &used), 4);    // so does the text
    EXPECT_EQ(WmGetCharCountInWidthN(font, nullptr, 4, 1000, &used), 0);
    EXPECT_EQ(used, 0);
    __WmDeleteGCA(g, __FILE__, __LINE__);
  });
}

// The screen manager's backlight reaches the display driver in tenths of
// the percentage; a level outside 0 to 100 is refused and changes nothing.
TEST(WmGrpCore, BacklightGoesToTheDisplayDriverInTenths) {
  RunCore([] {
    struct Case {
      INT32 level;
      BOOL ok;
      int panel;
    };
    PanelSetBacklight(5);
    for (const Case& c : {Case{80, TRUE, 8}, Case{0, TRUE, 0}, Case{100, TRUE, 10},
                          Case{75, TRUE, 7}, Case{101, FALSE, 7}, Case{-1, FALSE, 7}}) {
      EXPECT_EQ(WmSetScreenBacklight(c.level), c.ok) << c.level;
      EXPECT_EQ(PanelGetBacklight(), c.panel) << c.level;
    }
  });
}

}  // namespace
