// Tests of the LCD port: the pixel routines against exact per-pixel tables
// (32-bit alpha with a global opacity, 16-bit opacity, glyph line merges),
// copies that write exactly their rectangle (whole-width ones too, and
// copies within one buffer row by row from the top), the display glue over the
// panel (completion semaphore, cleans, panel states, the driver's wake-up
// after an exception, refresh and drive settings), the backlight and
// brightness levels (battery 24 gives the low level, 25 the NV level), the
// merged-buffer call and the alpha-plane functions.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Capture.h"
#include "DAMAlpha.h"
#include "DevLCD.h"
#include "DevPhoneStatus.h"
#include "Harness.h"
#include "NvMgr.h"
#include "OemDevLCD.h"
#include "OemDevLcdAsm.h"
#include "PlatformTask.h"
#include "chipkit/ChipKit.h"
#include "disp_software.h"
#include "panel/Panel.h"

namespace {

std::string Hex(UINT16 c) {
  char b[8];
  std::snprintf(b, sizeof b, "0x%04X", c);
  return b;
}

// ---- Copies -------------------------------------------------------------------------------------

TEST(OemLcdBlit, AOnePixelWideCopyToAnOddColumnWritesOnePixelPerRow) {
  std::vector<UINT16> dst(7 * 4, 0xAAAA);
  const UINT16 src[] = {1, 9, 2, 9, 3, 9, 4, 9};
  __OemLcdBitBltAsm(3, 0, 1, 4, src, 2, dst.data(), 7);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(x == 3 ? UINT16(y + 1) : UINT16(0xAAAA), dst[y * 7 + x]) << x << "," << y;
}

TEST(OemLcdBlit, CopiesOfEveryWidthAndAlignmentWriteExactlyTheirRectangle) {
  for (int w = 1; w <= 37; w += 3)
    for (int x = 0; x < 4; ++x) {
      std::vector<UINT16> src(64 * 3), dst(48 * 5, 0xAAAA);
      for (size_t i = 0; i < src.size(); ++i) src[i] = UINT16(i + 1);
      __OemLcdBitBltAsm(x, 1, w, 3, src.data() + 1, 64, dst.data(), 48);
      for (int y = 0; y < 5; ++y)
        for (int c = 0; c < 48; ++c) {
          const bool in = y >= 1 && y < 4 && c >= x && c < x + w;
          const UINT16 want = in ? src[(y - 1) * 64 + 1 + c - x] : UINT16(0xAAAA);
          ASSERT_EQ(want, dst[y * 48 + c]) << "w " << w << " x " << x << " at " << c << "," << y;
        }
    }
}

TEST(OemLcdBlit, AWholeWidthRectangleCopiesEveryRow) {
  std::vector<UINT16> src(16 * 9), dst(16 * 12, 0xAAAA);
  for (size_t i = 0; i < src.size(); ++i) src[i] = UINT16(i + 1);
  __OemLcdBitBltAsm(0, 2, 16, 9, src.data(), 16, dst.data(), 16);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const UINT16 want = y >= 2 && y < 11 ? src[(y - 2) * 16 + x] : UINT16(0xAAAA);
      ASSERT_EQ(want, dst[y * 16 + x]) << x << "," << y;
    }
}

// Within one buffer the copy goes row by row from the top, whole width or
// not: up is a scroll, down repeats the first row.
TEST(OemLcdBlit, ACopyWithinOneBufferGoesRowByRowFromTheTop) {
  for (int w : {16, 12}) {
    for (int shift : {-1, 1}) {
      std::vector<UINT16> buf(16 * 6);
      for (size_t i = 0; i < buf.size(); ++i) buf[i] = UINT16(i + 1);
      const std::vector<UINT16> before = buf;
      // Rows 1..4 to rows 1 + shift .. 4 + shift.
      __OemLcdBitBltAsm(0, 1 + shift, w, 4, buf.data() + 16, 16, buf.data(), 16);
      for (int r = 0; r < 4; ++r)
        for (int x = 0; x < w; ++x) {
          const int from = shift < 0 ? 1 + r : 1;  // down: every row takes row 1
          ASSERT_EQ(before[from * 16 + x], buf[(1 + shift + r) * 16 + x])
              << "w " << w << " shift " << shift << " row " << r << " x " << x;
        }
    }
  }
}

TEST(OemLcdBlit, TheKeyedCopyLeavesPixelsWhereTheSourceHasTheKey) {
  const UINT16 src[] = {1, 0xF81F, 3, 0xF81F, 5, 6};
  std::vector<UINT16> dst(6, 0x7777);
  __OemLcdBitBltAsmC(0, 0, 3, 2, src, 3, dst.data(), 3, 0xF81F);
  EXPECT_EQ((std::vector<UINT16>{1, 0x7777, 3, 0x7777, 5, 6}), dst);
}

TEST(OemLcdBlit, TheGlyphPainterSetsOnlyTheSetBitsOfEachRow) {
  const UINT8 glyph[] = {0xA0, 0x00, 0x81, 0x80};  // rows of 2 bytes, 10 columns used
  std::vector<UINT16> dst(12 * 2, 0);
  __OemLcdDrawNoClipTextAsm(1, 0, 10, 2, 16, glyph, 0xFFFF, dst.data(), 12);
  std::vector<UINT16> want(24, 0);
  want[1] = want[3] = 0xFFFF;            // row 0: bits 0 and 2
  want[12 + 1] = want[12 + 8] = 0xFFFF;  // row 1: bits 0 and 7
  want[12 + 9] = 0xFFFF;                 // and bit 8 (second byte's first)
  EXPECT_EQ(want, dst);
}

// ---- Blends -------------------------------------------------------------------------------------

struct Alpha32Case {
  UINT32 argb;
  UINT16 dst;
  int opacity;
  UINT16 want;
  const char* why;
};
const Alpha32Case kAlpha32[] = {
    {0xFF102030, 0x1234, 255, 0x1106, "opaque: the colour as RGB565"},
    {0x00FFFFFF, 0x1234, 255, 0x1234, "alpha 0: skipped"},
    {0x80FFFFFF, 0x0000, 255, 0x8410, "white at 128 over black"},
    {0x80FFFFFF, 0xFFFF, 255, 0xFFFF, "white at 128 over white"},
    {0x80000000, 0xFFFF, 255, 0x7BEF, "black at 128 over white"},
    {0xFFFFFFFF, 0x0000, 128, 0x8410, "opaque white at opacity 128"},
    {0x01F80000, 0x001F, 255, 0x001E, "alpha 1 over blue: (254 x 31 x 8 + 255) / 2048 = 30"},
    {0xFE0000FF, 0xF800, 255, 0x001F, "alpha 254: blue 31, red 0"},
    {0xFFFFFFFF, 0x0000, 0, 0x0000, "opacity 0: a = 255 / 256 = 0, skipped"},
};

TEST(OemLcdBlend, ThirtyTwoBitAlphaTable) {
  for (const Alpha32Case& c : kAlpha32) {
    UINT16 d = c.dst;
    __OemWmDraw32BitsBitmapAsm(&c.argb, &d, 1, 1, 1, 1, c.opacity);
    EXPECT_EQ(Hex(c.want), Hex(d)) << c.why;
  }
}

TEST(OemLcdBlend, ThirtyTwoBitReplaceDrawsTheMatchingColourAsTheReplacement) {
  const UINT32 src[] = {0xFF102030, 0xFF102031, 0x80102030};
  UINT16 d[3] = {0, 0, 0};
  __OemWmDraw32BitsReplaceBitmapAsm(src, d, 3, 1, 3, 3, 255, 0x102030, 0x00FF00);
  EXPECT_EQ(0x07E0, d[0]);
  EXPECT_EQ(0x1106, d[1]);  // not the matching colour
  EXPECT_EQ(Hex(0x0400),
            Hex(d[2]));  // replaced, then blended at 128: green (128x255+255)/1024 = 32
}

// The header's formulas pixel by pixel, for rows long enough that the
// routines work on eight pixels at a time, with tails of every length.
UINT16 Alpha32Formula(UINT32 argb, UINT16 d, UINT32 opacity) {
  const UINT32 a = ((argb >> 24) * opacity + 255) / 256;
  if (a == 0) return d;
  const UINT32 sr = (argb >> 16) & 0xFF, sg = (argb >> 8) & 0xFF, sb = argb & 0xFF;
  if (a >= 255) return UINT16(((sr >> 3) << 11) | ((sg >> 2) << 5) | (sb >> 3));
  const UINT32 r = (a * sr + (255 - a) * ((d >> 11) & 0x1F) * 8 + 255) / 2048;
  const UINT32 g = (a * sg + (255 - a) * ((d >> 5) & 0x3F) * 4 + 255) / 1024;
  const UINT32 b = (a * sb + (255 - a) * (d & 0x1F) * 8 + 255) / 2048;
  return UINT16((r << 11) | (g << 5) | b);
}

TEST(OemLcdBlend, ThirtyTwoBitAlphaRowsMatchTheFormulaAtEveryAlphaAndRowLength) {
  // Every alpha with colours that reach each channel's rounding edges, over
  // destinations of every channel value, at opacities that include 0 and 255.
  std::vector<UINT32> src;
  std::vector<UINT16> dst;
  UINT32 seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (UINT32 alpha = 0; alpha < 256; ++alpha)
    for (int k = 0; k < 24; ++k) {
      const UINT32 edge = (k % 3 == 0) ? 0xFF : (k % 3 == 1) ? 0x07 : (next() >> 8) & 0xFF;
      src.push_back(alpha << 24 | ((next() >> 4) & 0xFF) << 16 | edge << 8 |
                    ((next() >> 12) & 0xFF));
      dst.push_back(k < 2 ? UINT16(k ? 0xFFFF : 0) : UINT16(next() >> 9));
    }
  for (int opacity : {255, 254, 128, 1, 0}) {
    for (int width : {1, 7, 8, 9, 15, 16, 17, 37}) {
      const int height = int(src.size()) / width;
      std::vector<UINT16> got = dst;
      __OemWmDraw32BitsBitmapAsm(src.data(), got.data(), width, height, width, width, opacity);
      for (int i = 0; i < width * height; ++i)
        ASSERT_EQ(Alpha32Formula(src[size_t(i)], dst[size_t(i)], UINT32(opacity)), got[size_t(i)])
            << "pixel " << i << " argb " << std::hex << src[size_t(i)] << " opacity " << std::dec
            << opacity << " width " << width;
    }
    // The replacing draw: every fifth pixel's colour is the one replaced.
    std::vector<UINT32> keyed = src;
    for (size_t i = 0; i < keyed.size(); i += 5) keyed[i] = (keyed[i] & 0xFF000000u) | 0x102030;
    std::vector<UINT16> got = dst;
    const int width = 19, height = int(keyed.size()) / width;
    __OemWmDraw32BitsReplaceBitmapAsm(keyed.data(), got.data(), width, height, width, width,
                                      opacity, 0xAA102030, 0x5500FF00);
    for (int i = 0; i < width * height; ++i) {
      UINT32 px = keyed[size_t(i)];
      if ((px & 0xFFFFFF) == 0x102030) px = (px & 0xFF000000u) | 0x00FF00;
      ASSERT_EQ(Alpha32Formula(px, dst[size_t(i)], UINT32(opacity)), got[size_t(i)])
          << "replace, pixel " << i << " opacity " << opacity;
    }
  }
}

TEST(OemLcdBlend, TransparentFillRowsMatchTheFormulaForEveryDestination) {
  // Every RGB565 value once, as rows of several lengths, at several opacities.
  std::vector<UINT16> all(65536);
  for (size_t i = 0; i < all.size(); ++i) all[i] = UINT16(i * 40503u);
  const int rgb[][3] = {{31, 31, 31}, {31, 0, 17}, {0, 0, 0}};
  for (int opacity : {255, 200, 128, 1, 0})
    for (const auto& c : rgb)
      for (int width : {8, 13, 64, 240}) {
        const int inverse = 255 - opacity, r = opacity * c[0], g = opacity * c[1],
                  b = opacity * c[2];
        std::vector<UINT16> got = all;
        const int height = int(all.size()) / width;
        OemDevLcdFillTransparentRectAsm(width, got.data(), inverse, r, g, b, width, height);
        for (int i = 0; i < width * height; ++i) {
          const UINT32 d = all[size_t(i)], inv = UINT32(inverse);
          const UINT32 nr = (UINT32(r) + inv * ((d >> 11) & 0x1F)) / 256;
          const UINT32 ng = (UINT32(g) + inv * ((d >> 6) & 0x1F)) / 256;
          const UINT32 nb = (UINT32(b) + inv * (d & 0x1F)) / 256;
          ASSERT_EQ(UINT16((nr << 11) | (ng << 6) | nb), got[size_t(i)])
              << "destination " << Hex(UINT16(d)) << " opacity " << opacity << " width " << width;
        }
      }
}

TEST(OemLcdBlend, OneAlphaBlendOfARectangleMatchesTheFormulaAtEveryAlpha) {
  // Sources and destinations that together hold every channel value, on a
  // rectangle placed inside wider buffers, with a tail after each run of 8.
  constexpr int kW = 21, kH = 6, kSrcStride = 25, kDstStride = 30, kX = 3, kY = 2;
  std::vector<UINT16> src(size_t(kSrcStride) * kH), dst(size_t(kDstStride) * (kH + kY + 1));
  for (size_t i = 0; i < src.size(); ++i) src[i] = UINT16(i * 2654435761u >> 7);
  for (size_t i = 0; i < dst.size(); ++i) dst[i] = UINT16(i * 40503u + 0x1234);
  src[0] = 0xFFFF, dst[size_t(kY) * kDstStride + kX] = 0;
  for (int a = 0; a <= 255; ++a) {
    std::vector<UINT16> got = dst;
    __OemLcdAlphaBlendAsm(kX, kY, kW, kH, src.data(), kSrcStride, got.data(), kDstStride, a);
    for (int y = 0; y < kH + kY + 1; ++y)
      for (int x = 0; x < kDstStride; ++x) {
        const size_t at = size_t(y) * kDstStride + size_t(x);
        UINT16 want = dst[at];
        if (y >= kY && y < kY + kH && x >= kX && x < kX + kW) {
          const UINT32 s = src[size_t(y - kY) * kSrcStride + size_t(x - kX)], d = dst[at];
          const UINT32 ia = 255 - UINT32(a), ua = UINT32(a);
          const UINT32 r = (((d >> 11) << 3) * ia + ((s >> 11) << 3) * ua + 255) >> 8;
          const UINT32 g =
              ((((d >> 5) & 0x3F) << 2) * ia + (((s >> 5) & 0x3F) << 2) * ua + 255) >> 8;
          const UINT32 b = (((d & 0x1F) << 3) * ia + ((s & 0x1F) << 3) * ua + 255) >> 8;
          want = UINT16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        }
        ASSERT_EQ(want, got[at]) << "alpha " << a << " at " << x << "," << y;
      }
  }
}

TEST(OemLcdBlend, SixteenBitOpacityTableWithKey) {
  struct Case {
    UINT16 src, dst;
    int a;
    UINT16 want;
  } table[] = {
      {0xFFFF, 0x0000, 128, 0x7BEF},  // 31x128/256 = 15, 63x128/256 = 31
      {0x1234, 0xFFFF, 256, 0x1234},  // 256: the source itself
      {0x1234, 0xFFFF, 0, 0xFFFF},    // 0: the destination
      {0xF800, 0x07E0, 64, 0x3DE0},   // red 31x64/256 = 7; green 63x192/256 = 47
      {0xF81F, 0x0000, 256, 0x0000},  // the key: skipped
  };
  for (const Case& c : table) {
    UINT16 d = c.dst;
    __OemWmDrawTransparentBitmap16Asm(&c.src, &d, 1, 1, 1, 1, c.a, 0xF81F);
    EXPECT_EQ(Hex(c.want), Hex(d)) << Hex(c.src) << " a " << c.a;
  }
}

TEST(OemLcdBlend, TransparentFillReusesRunsAndMatchesTheFormula) {
  std::vector<UINT16> d = {0x0000, 0x0000, 0xFFFF, 0x0000};
  // White at opacity 128: r = g = b = 128 x 31 pre-multiplied, inverse 127.
  OemDevLcdFillTransparentRectAsm(4, d.data(), 127, 128 * 31, 128 * 31, 128 * 31, 4, 1);
  // Over black: 3968 / 256 = 15; over white: (3968 + 127 x 31) / 256 = 30.
  EXPECT_EQ((std::vector<UINT16>{0x7BCF, 0x7BCF, 0xF79E, 0x7BCF}), d);
}

TEST(OemLcdBlend, GlyphLineMergesWeighTheColourByCoverage) {
  UINT16 d[4] = {0x0000, 0x0000, 0x1234, 0x0000};
  const UINT8 cov3[] = {255, 255, 255, 128, 128, 128, 0, 0, 0, 255, 0, 0};
  __OemLcdMergeFontOneLine(4, d, cov3, 0x00FF0000);
  EXPECT_EQ(Hex(0xF800), Hex(d[0]));  // (255 x 255 + 127) / 256 = 254 -> 31
  EXPECT_EQ(Hex(0x7800), Hex(d[1]));  // (255 x 128 + 127) / 256 = 127 -> 15
  EXPECT_EQ(Hex(0x1234), Hex(d[2]));  // no coverage: left
  EXPECT_EQ(Hex(0xF800), Hex(d[3]));  // red covered, green and blue not
  // A transparency of 0x80 in the top byte lowers the coverage first.
  UINT16 e[2] = {0, 0};
  const UINT8 cov1[] = {255, 0};
  __OemLcdMergeFontOneLineMode4(2, e, cov1, 0x80FF0000);
  EXPECT_EQ(Hex(0x7800), Hex(e[0]));  // coverage 255 x 127 / 255 = 127
  EXPECT_EQ(0, e[1]);
}

// ---- Display glue -------------------------------------------------------------------------------

TEST(OemDisp, InitCreatesTheCompletionSemaphoreOnceAndTheCallbackReleasesIt) {
  RunInKernel([] {
    StartTestMainTask();
    const size_t before = KitLiveSemaphores();
    disp_Main_Init();
    disp_Main_Init();
    EXPECT_EQ(before + 1, KitLiveSemaphores());
    EXPECT_EQ(0u, _disp_GetSemaphoreCount());
    disp_CB();
    EXPECT_EQ(1u, _disp_GetSemaphoreCount());
  });
}

TEST(OemDisp, CleansFillTheirInclusiveRectangleOfThePanel) {
  PanelReset();
  RunInKernel([] {
    StartTestMainTask();
    EXPECT_TRUE(disp_Main_Clean(10, 20, 12, 21, 0x1234));
    EXPECT_FALSE(disp_Main_Clean(5, 5, 4, 5, 0x1234));
    EXPECT_TRUE(disp_Main_Clean_All(0x0F5F));
  });
  std::vector<PanelUpdate> log = PanelUpdates();
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ(10, log[0].x);
  EXPECT_EQ(20, log[0].y);
  EXPECT_EQ(3, log[0].w);
  EXPECT_EQ(2, log[0].h);
  EXPECT_EQ(240, log[1].w);
  EXPECT_EQ(320, log[1].h);
  EXPECT_EQ(0x0F5F, disp_Main_Get_Buffer()[319 * 240 + 239]);
}

TEST(OemDisp, WakeupAfterAnExceptionUsesTheDriversOwnWakeup) {
  PanelReset();
  std::vector<int> states;
  int wakeups = -1;
  RunInKernel([&] {
    StartTestMainTask();
    disp_Main_Sleep();
    states.push_back(PanelGetState());
    disp_Main_Wakeup();
    states.push_back(PanelGetState());
    disp_Main_Off();
    states.push_back(PanelGetState());
    _SysSetExceptionState(TRUE);
    disp_Main_Wakeup();
    _SysSetExceptionState(FALSE);
    states.push_back(PanelGetState());
    wakeups = PanelGetDriverState().driverWakeups;
  });
  EXPECT_EQ((std::vector<int>{PANEL_SLEEP, PANEL_ON, PANEL_OFF, PANEL_ON}), states);
  EXPECT_EQ(1, wakeups);
}

TEST(OemDisp, FrequencyChangeAndRecoveryComeInPairs) {
  PanelReset();
  std::vector<PanelDriverState> seen;
  RunInKernel([&] {
    StartTestMainTask();
    static_assert(CHANGE_FREQ_ON == 1 && RECOVER_FREQ_ON == 1);
    static_assert(CHANGE_FREQ_OFF == 0 && RECOVER_FREQ_OFF == 0);
    disp_change_freq(CHANGE_FREQ_ON);
    seen.push_back(PanelGetDriverState());
    disp_recover_freq(RECOVER_FREQ_ON);
    seen.push_back(PanelGetDriverState());
    disp_change_freq(CHANGE_FREQ_OFF);  // vertical sync only
    seen.push_back(PanelGetDriverState());
    disp_recover_freq(RECOVER_FREQ_OFF);
    OemLcdDriveON();
    seen.push_back(PanelGetDriverState());
    OemLcdDriveOFF();
    seen.push_back(PanelGetDriverState());
  });
  ASSERT_EQ(5u, seen.size());
  EXPECT_TRUE(seen[0].vsync && seen[0].altFrequency);
  EXPECT_TRUE(!seen[1].vsync && !seen[1].altFrequency);
  EXPECT_TRUE(seen[2].vsync && !seen[2].altFrequency);
  EXPECT_TRUE(!seen[3].vsync && seen[3].driveStrength);
  EXPECT_FALSE(seen[4].driveStrength);
}

// ---- Backlight and brightness
// ----------------------------------------------------------------------

void StartWithNv(int contrast) {
  StartTestMainTask();
  TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
  NvSetInt(NV_SI_LCD_CONTRAST, 0x300 | contrast);  // only the low 8 bits count
  SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
}

TEST(OemLcdLight, BacklightOnGivesTheNvLevelAboveBattery24AndLevel2AtIt) {
  PanelReset();
  std::vector<int> levels;
  RunInKernel([&] {
    StartWithNv(7);
    for (int batt : {25, 24, 60, 0}) {
      PhsSetStatus(PS_BATTLEVEL, batt);
      OemLcdSetBacklight(LCD_MAIN, TRUE);
      levels.push_back(PanelGetBacklight());
    }
    OemLcdSetBacklight(LCD_MAIN, FALSE);
    levels.push_back(PanelGetBacklight());
    PhsSetStatus(PS_BATTLEVEL, 60);
    OemLcdSetBacklight(LCD_COVER, TRUE);  // the cover changes nothing
    levels.push_back(PanelGetBacklight());
  });
  EXPECT_EQ((std::vector<int>{7, 2, 7, 2, 0, 0}), levels);
}

TEST(OemLcdLight, BrightnessIsALevelOfTenthsAfterFiftyMilliseconds) {
  PanelReset();
  std::vector<int> levels;
  UINT32 took = 0;
  RunInKernel([&] {
    StartWithNv(7);
    const UINT32 t0 = KnGetTicks();
    OemLcdSetBrightness(LCD_MAIN, 95);
    took = KnGetTicks() - t0;
    levels.push_back(PanelGetBacklight());
    OemLcdSetBrightness(LCD_MAIN, 9);
    levels.push_back(PanelGetBacklight());
    OemLcdSetBrightness(LCD_COVER, 100);
    levels.push_back(PanelGetBacklight());
  });
  EXPECT_EQ((std::vector<int>{9, 0, 0}), levels);
  EXPECT_GE(took, 50u);  // the 50 ms sleep before the level changes
}

TEST(OemLcdLight, NothingChangesWhileTheBacklightIsHeldOffOrThePhonePowersOff) {
  PanelReset();
  std::vector<int> levels;
  static const LcdNeighbourPort kHeldOff = {[] { return 0; }, nullptr, nullptr, nullptr,
                                            nullptr,          nullptr, nullptr};
  RunInKernel([&] {
    StartWithNv(7);
    PhsSetStatus(PS_BATTLEVEL, 60);
    PanelSetBacklight(4);
    _LcdSetNeighbourPort(&kHeldOff);
    OemLcdSetBacklight(LCD_MAIN, TRUE);
    OemLcdSetBrightness(LCD_MAIN, 80);
    levels.push_back(PanelGetBacklight());
    _LcdSetNeighbourPort(nullptr);
    SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_TERMINATED);
    OemLcdSetBacklight(LCD_MAIN, TRUE);
    OemLcdSetBrightness(LCD_MAIN, 80);
    levels.push_back(PanelGetBacklight());
  });
  EXPECT_EQ((std::vector<int>{4, 4}), levels);
}

TEST(OemLcdLight, AnUnknownDisplayIsNeverReached) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  RunInKernel([] {
    StartWithNv(7);
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    OemLcdSetBacklight(LcdType(3), TRUE);
    EXPECT_EQ(1u, capture::Reports().size());
  });
}

TEST(OemLcdPort, MergedBufferNeedsTheScreenManagersSuccessAnswer) {
  static COLOR* gOut = nullptr;
  static const LcdNeighbourPort kScreenManager = {
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, [](int, COLOR* out) {
        gOut = out;
        return INT32(13);
      }};
  RunInKernel([] {
    StartTestMainTask();
    COLOR buf[4];
    EXPECT_FALSE(OemLcdGetMergedFrmBuf(LCD_MAIN, buf));  // no screen manager
    _LcdSetNeighbourPort(&kScreenManager);
    EXPECT_TRUE(OemLcdGetMergedFrmBuf(LCD_MAIN, buf));
    EXPECT_EQ(buf, gOut);
    _LcdSetNeighbourPort(nullptr);
    EXPECT_EQ(0, OemLcdGetRotateStatus());
    EXPECT_EQ(2048, OemLcdSetBgColor(LCD_MAIN, 1));
    EXPECT_EQ(0x8000, OemLcdGetFgColor(LCD_MAIN));
    EXPECT_TRUE(OemLcdPowerOff(LCD_MAIN));
  });
}

// ---- Alpha planes
// --------------------------------------------------------------------------------

TEST(OemDam, ChromaToAlphaAndAlphaCopiesKeepToTheirRegions) {
  RunInKernel([] {
    StartTestMainTask();
    std::vector<UINT16> bmp(6 * 4, 1);
    bmp[1 * 6 + 2] = 0xF81F;
    bmp[3 * 6 + 5] = 0xF81F;  // outside the region
    std::vector<UINT8> alpha(6 * 4, 255);
    DAMBoundingRectOfBuffer r{1, 1, 6, 4};
    EXPECT_TRUE(DAMChangeChromaToAlpha(bmp.data(), alpha.data(), &r, 0, 3, 2, 0xF81F));
    EXPECT_EQ(0, alpha[1 * 6 + 2]);
    EXPECT_EQ(255, alpha[3 * 6 + 5]);
    EXPECT_EQ(23, std::count(alpha.begin(), alpha.end(), 255));
    DAMBoundingRectOfBuffer tooFar{4, 1, 6, 4};
    EXPECT_FALSE(DAMChangeChromaToAlpha(bmp.data(), alpha.data(), &tooFar, 0, 3, 2, 0xF81F));

    std::vector<UINT8> out(4 * 4, 9);
    DAMBoundingRectOfBuffer in{1, 1, 6, 4}, o{0, 2, 4, 4};
    EXPECT_TRUE(DAMCopyAlpha(alpha.data(), out.data(), &in, &o, 3, 2));
    EXPECT_EQ((std::vector<UINT8>{9, 9, 9, 9, 9, 9, 9, 9, 255, 0, 255, 9, 255, 255, 255, 9}), out);
    DAMBoundingRectOfBuffer o2{2, 3, 4, 4};
    EXPECT_FALSE(DAMCopyAlpha(alpha.data(), out.data(), &in, &o2, 3, 2));
    EXPECT_TRUE(DAMEnableAlpha());
    EXPECT_TRUE(DAMGetAlpha());
    EXPECT_EQ(0, DAMSetAlpha(1, 2));
  });
}

}  // namespace
