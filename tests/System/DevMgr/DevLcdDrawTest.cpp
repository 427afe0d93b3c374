// Tests of the LCD drawing layer: the exact per-pixel rules (opacity,
// brightness, contrast), fills, alpha planes, patterns, 2-bit planes, the
// checks that refuse a bad call at debug level 0 without writing, and the
// pictures on the panel compared with golden PNGs: the emergency text
// "Please Restart Now", a table of run-length streams, outline text at
// x = 0 and the greyed checkerboard.
//
// Goldens live in golden/ beside this file; HANDSET_UPDATE_GOLDEN=1
// rewrites them (look at every one before keeping it).
#include <algorithm>
#include <cstring>
#include <vector>

#include "DevLCDDraw.h"
#include "Golden.h"
#include "LcdTestSupport.h"
#include "MemMgr.h"
#include "panel/Panel.h"

namespace {

using lcdtest::BootLcd;
using lcdtest::Hex;
using lcdtest::kH;
using lcdtest::kW;
using lcdtest::Screen0;

constexpr COLOR kWhite = 0xFFFF, kBlack = 0x0000, kGrey = 0xC618, kRed = 0xF800;
constexpr COLOR kGreen = 0x07E0, kBlue = 0x001F, kYellow = 0xFFE0;

// The screen buffer to the panel, whole.
void ShowScreen() { LcdUpdateMain(Screen0(), kW, 0, 0, kW, kH, 0, 0); }

void FillScreen(COLOR c) { OemLcdFillRect(SCREEN_0, 0, 0, kW, kH, c, Screen0(), kW, kH); }

// ---- Per-pixel rules ------------------------------------------------------------------------

TEST(DevLcdPixel, LevelStepIsTheIntegerPartOfLevelTimes062Minus31) {
  const std::pair<int, int> table[] = {{0, -31}, {10, -24}, {25, -15}, {50, 0},
                                       {51, 0},  {52, 1},   {75, 15},  {100, 31}};
  for (auto [level, k] : table) EXPECT_EQ(k, _OemLcdLevelStep(level)) << level;
}

struct PixelCase {
  COLOR in;
  int level;
  COLOR want;
};

// Every 5-bit channel c + k, limited to 0..31; green's lowest bit dropped.
const PixelCase kBrightness[] = {
    {0x8410, 50, 0x8410}, {0x8410, 100, 0xFFDF}, {0x8410, 0, 0x0000},
    {0x8410, 25, 0x0841}, {0x07E0, 10, 0x01C0},  {0xF81F, 75, 0xFBDF},
};
// c <= 16: c - k x (c / 10); c > 16: c + k x ((32 - c) / 10); limited.
const PixelCase kContrast[] = {
    {0x8410, 100, 0x0000}, {0xFFFF, 100, 0xFFDF}, {0xA514, 100, 0xFFDF}, {0x2945, 100, 0x2945},
    {0x630C, 0, 0xFFDF},   {0xCE59, 0, 0xCE59},   {0x6654, 75, 0x065F},  {0x8410, 0, 0xFFDF},
};

TEST(DevLcdPixel, BrightnessTable) {
  for (const PixelCase& c : kBrightness)
    EXPECT_EQ(Hex(c.want), Hex(_OemLcdBrightnessPixel(c.in, c.level)))
        << Hex(c.in) << " @" << c.level;
}

TEST(DevLcdPixel, ContrastTable) {
  for (const PixelCase& c : kContrast)
    EXPECT_EQ(Hex(c.want), Hex(_OemLcdContrastPixel(c.in, c.level)))
        << Hex(c.in) << " @" << c.level;
}

TEST(DevLcdPixel, BrightnessPreviewShowsTheConvertedRectangle) {
  std::vector<lcdtest::ShownCommand> shows;
  RunInKernel([&] {
    BootLcd();
    std::vector<COLOR> src(4 * 3, 0x8410);
    src[5] = 0xF81F;
    lcdtest::RecordShows(&shows);
    EXPECT_TRUE(OemLcdShowBrightness(SCREEN_0, 1, 1, 2, 2, src.data(), 4, 3, 75));
    EXPECT_TRUE(OemLcdShowContrast(SCREEN_0, 0, 0, 9, 9, src.data(), 4, 3, 100));
    lcdtest::RecordShows(nullptr);
  });
  ASSERT_EQ(2u, shows.size());
  EXPECT_EQ(1, shows[0].info.x);
  EXPECT_EQ(1, shows[0].info.y);
  EXPECT_EQ(
      (std::vector<COLOR>{0xFBDF, _OemLcdBrightnessPixel(0x8410, 75),
                          _OemLcdBrightnessPixel(0x8410, 75), _OemLcdBrightnessPixel(0x8410, 75)}),
      shows[0].pixels);
  // A rectangle reaching past the buffer is read only where it lies inside.
  EXPECT_EQ(4, shows[1].info.width);
  EXPECT_EQ(3, shows[1].info.height);
}

TEST(DevLcdPixel, OpacityPixelsAndLinesBlendAndPlainOnesWrite) {
  RunInKernel([] {
    BootLcd();
    std::vector<COLOR> b(8 * 4, kBlack);
    EXPECT_TRUE(OemLcdSetPixel(SCREEN_0, 1, 1, kRed, b.data(), 8, 4));
    COLOR c = 0;
    EXPECT_TRUE(OemLcdGetPixel(SCREEN_0, 1, 1, &c, b.data(), 8, 4));
    EXPECT_EQ(kRed, c);
    EXPECT_TRUE(OemLcdSetPixelWithOpacity(SCREEN_0, 2, 1, kWhite, b.data(), 8, 4, 128));
    EXPECT_EQ(0x7BCF, b[1 * 8 + 2]);
    EXPECT_TRUE(OemLcdSetBrightPixel(SCREEN_0, 3, 1, 0x8410, 100, b.data(), 8, 4));
    EXPECT_EQ(0xFFDF, b[1 * 8 + 3]);
    EXPECT_TRUE(OemLcdDrawHorizonLine(SCREEN_0, 2, 5, 0, kBlue, b.data(), 8, 4));
    EXPECT_EQ((std::vector<COLOR>{0, 0, kBlue, kBlue, kBlue, kBlue, 0, 0}),
              std::vector<COLOR>(b.begin(), b.begin() + 8));
    EXPECT_TRUE(OemLcdDrawVerticalLine(SCREEN_0, 7, 1, 3, kGreen, b.data(), 8, 4));
    EXPECT_EQ(kGreen, b[1 * 8 + 7]);
    EXPECT_EQ(kGreen, b[3 * 8 + 7]);
    EXPECT_EQ(kBlack, b[0 * 8 + 7]);
    EXPECT_TRUE(OemLcdDrawHorizonLineWithOpacity(SCREEN_0, 0, 0, 3, kWhite, b.data(), 8, 4, 255));
    EXPECT_EQ(0xF79E, b[3 * 8]);
    EXPECT_TRUE(OemLcdDrawVerticalLineWithOpacity(SCREEN_0, 0, 1, 2, kWhite, b.data(), 8, 4, 1));
    EXPECT_EQ(kBlack, b[1 * 8]);
  });
}

// ---- Fills ----------------------------------------------------------------------------------

TEST(DevLcdFill, TransparentFillAtLevel0ChangesNothingAnd255EqualsTheSolidFill) {
  RunInKernel([] {
    BootLcd();
    std::vector<COLOR> a(16 * 8), b;
    for (size_t i = 0; i < a.size(); ++i) a[i] = COLOR(i * 977);
    b = a;
    std::vector<COLOR> before = a;
    EXPECT_TRUE(OemLcdFillTransparentRect(SCREEN_0, 2, 1, 5, 4, kRed, 0, a.data(), 16, 8));
    EXPECT_EQ(before, a);
    EXPECT_TRUE(OemLcdFillTransparentRect(SCREEN_0, 2, 1, 5, 4, kRed, 255, a.data(), 16, 8));
    EXPECT_TRUE(OemLcdFillRect(SCREEN_0, 2, 1, 5, 4, kRed, b.data(), 16, 8));
    EXPECT_EQ(b, a);
    // Between the two: the opacity blend of every pixel, and only inside.
    a = before;
    EXPECT_TRUE(OemLcdFillTransparentRect(SCREEN_0, 2, 1, 5, 4, kWhite, 128, a.data(), 16, 8));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool in = x >= 2 && x < 7 && y >= 1 && y < 5;
        const COLOR d = before[y * 16 + x];
        EXPECT_EQ(in ? _OemLcdOpacityBlend(kWhite, d, 128) : d, a[y * 16 + x]) << x << "," << y;
      }
  });
}

TEST(DevLcdFill, XorAndPatternFills) {
  RunInKernel([] {
    BootLcd();
    std::vector<COLOR> b(8 * 4, 0x00FF);
    EXPECT_TRUE(OemLcdFillXorRect(1, 1, 2, 2, 0xFFFF, b.data(), 8, 4));
    EXPECT_EQ(0xFF00, b[1 * 8 + 1]);
    EXPECT_EQ(0x00FF, b[0]);
    std::vector<COLOR> p(10 * 3, 0);
    const UINT8 pattern = 0x05;  // bits 0 and 2
    EXPECT_TRUE(OemLcdPatternFillRect(SCREEN_0, p.data(), 1, &pattern, 0, 0, 10, 3, 10, 3));
    // Row 0: columns whose bit (c % 8) is set; row 1: where it is clear.
    EXPECT_EQ((std::vector<COLOR>{1, 0, 1, 0, 0, 0, 0, 0, 1, 0}),
              std::vector<COLOR>(p.begin(), p.begin() + 10));
    EXPECT_EQ((std::vector<COLOR>{0, 1, 0, 1, 1, 1, 1, 1, 0, 1}),
              std::vector<COLOR>(p.begin() + 10, p.begin() + 20));
    EXPECT_EQ(std::vector<COLOR>(p.begin(), p.begin() + 10),
              std::vector<COLOR>(p.begin() + 20, p.begin() + 30));
  });
}

TEST(DevLcdFill, AlphaRectOfOnePixelWidthOrHeightSetsExactlyThatLine) {
  RunInKernel([] {
    BootLcd();
    std::vector<UINT8> a(12 * 6, 255);
    EXPECT_TRUE(OemLcdAlphaBlendRect(4, 1, 1, 5, 0, a.data(), 12, 6));
    EXPECT_EQ(5, std::count(a.begin(), a.end(), 0));
    for (int y = 1; y <= 5; ++y) EXPECT_EQ(0, a[y * 12 + 4]);
    std::fill(a.begin(), a.end(), 255);
    EXPECT_TRUE(OemLcdAlphaBlendRect(2, 3, 7, 1, 9, a.data(), 12, 6));
    EXPECT_EQ(7, std::count(a.begin(), a.end(), 9));
    for (int x = 2; x < 9; ++x) EXPECT_EQ(9, a[3 * 12 + x]);
    // A full-width rectangle is one block.
    EXPECT_TRUE(OemLcdAlphaBlendRect(0, 4, 12, 2, 7, a.data(), 12, 6));
    EXPECT_EQ(24, std::count(a.begin(), a.end(), 7));
  });
}

TEST(DevLcdFill, TwoBitPlanesKeepEachPixelInItsPageBits) {
  RunInKernel([] {
    BootLcd();
    std::vector<UINT8> plane(2 * 4 * 2, 0);  // 4 columns, 2 pages (16 rows)
    EXPECT_TRUE(OemLcdSetPixelFor2Bits(SCREEN_0, 1, 9, 3, plane.data(), 4, 16));
    EXPECT_TRUE(OemLcdSetPixelFor2Bits(SCREEN_0, 2, 0, 2, plane.data(), 4, 16));
    // Page 1 column 1: bytes at 1 x 4 x 2 + 1 x 2, bit 1 << (9 % 8).
    EXPECT_EQ(0x02, plane[10]);
    EXPECT_EQ(0x02, plane[11]);
    EXPECT_EQ(0x00, plane[4]);
    EXPECT_EQ(0x01, plane[5]);
    INT32 c = -1;
    EXPECT_TRUE(OemLcdGetPixelFor2Bits(SCREEN_0, 1, 9, &c, plane.data(), 4, 16));
    EXPECT_EQ(3, c);
    EXPECT_TRUE(OemLcdSetPixelFor2Bits(SCREEN_0, 1, 9, 1, plane.data(), 4, 16));
    EXPECT_TRUE(OemLcdGetPixelFor2Bits(SCREEN_0, 1, 9, &c, plane.data(), 4, 16));
    EXPECT_EQ(1, c);
  });
}

TEST(DevLcdFill, AColourAboveThreeInATwoBitPlaneIsRefused) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  UINT32 err = 0;
  RunInKernel([&] {
    BootLcd();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    std::vector<UINT8> plane(8, 0);
    EXPECT_FALSE(OemLcdSetPixelFor2Bits(SCREEN_0, 0, 0, 4, plane.data(), 4, 8));
    err = SysGetLastError();
    EXPECT_EQ(std::vector<UINT8>(8, 0), plane);
  });
  EXPECT_EQ(LCD_ERR_BAD_PARAMETER, err);
}

// ---- Checks refuse at debug level 0 ----------------------------------------------------------

struct BadDraw {
  const char* name;
  BOOL (*call)(COLOR* buf);  // into an 8 x 4 buffer
  const char* expression;
};
const BadDraw kBadDraws[] = {
    {"PixelRight", [](COLOR* b) { return OemLcdSetPixel(SCREEN_0, 8, 0, 1, b, 8, 4); },
     "!( x < 0 || x >= frmbufW )"},
    {"PixelAbove", [](COLOR* b) { return OemLcdSetPixel(SCREEN_0, 0, -1, 1, b, 8, 4); },
     "!( y < 0 || y >= frmbufH )"},
    {"FillWide", [](COLOR* b) { return OemLcdFillRect(SCREEN_0, 4, 0, 5, 1, 1, b, 8, 4); },
     "!( rectX+rectW > frmbufW )"},
    {"FillTall", [](COLOR* b) { return OemLcdFillRect(SCREEN_0, 0, 2, 1, 3, 1, b, 8, 4); },
     "!( rectY+rectH > frmbufH )"},
    {"FillEmpty", [](COLOR* b) { return OemLcdFillRect(SCREEN_0, 0, 0, 0, 3, 1, b, 8, 4); },
     "!( rectW < 1 || rectH < 1 )"},
    {"LineBackwards", [](COLOR* b) { return OemLcdDrawHorizonLine(SCREEN_0, 5, 2, 0, 1, b, 8, 4); },
     "!( startX > endX )"},
    {"TransparentWide",
     [](COLOR* b) { return OemLcdFillTransparentRect(SCREEN_0, 0, 0, 9, 1, 1, 100, b, 8, 4); },
     "!( rectX+rectW > frmbufW )"},
    {"BrightTooHigh",
     [](COLOR* b) { return OemLcdSetBrightPixel(SCREEN_0, 0, 0, 1, 101, b, 8, 4); },
     "!( bright < 0 || bright > 100 )"},
    {"NoBuffer", [](COLOR*) { return OemLcdSetPixel(SCREEN_0, 0, 0, 1, nullptr, 8, 4); },
     "pFrmbuf"},
};

class DevLcdBadDraw : public ::testing::TestWithParam<BadDraw> {};

TEST_P(DevLcdBadDraw, IsReportedAndWritesNothing) {
  capture::ExpectReports(ASSERTION_ASSERT, GetParam().expression);
  std::vector<capture::Report> reports;
  lcdtest::GuardedBuffer buf(8, 4, 0x5555);
  RunInKernel([&] {
    BootLcd();
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::Reset();
    EXPECT_FALSE(GetParam().call(buf.Pixels()));
    reports = capture::Reports();
  });
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(GetParam().expression, reports[0].expression);
  EXPECT_TRUE(buf.Intact());
  EXPECT_EQ(std::vector<COLOR>(32, 0x5555), std::vector<COLOR>(buf.Pixels(), buf.Pixels() + 32));
}

INSTANTIATE_TEST_SUITE_P(Cases, DevLcdBadDraw, ::testing::ValuesIn(kBadDraws),
                         [](const ::testing::TestParamInfo<BadDraw>& i) { return i.param.name; });

// ---- Emergency text ---------------------------------------------------------------------------

TEST(DevLcdText, PleaseRestartNowCovers108By12AndMatchesItsGolden) {
  std::vector<lcdtest::ShownCommand> shows;
  std::vector<PanelUpdate> log;
  RunInKernel([&] {
    BootLcd();
    FillScreen(kGrey);
    ShowScreen();
    PanelClearUpdates();
    lcdtest::RecordShows(&shows);
    EXPECT_TRUE(_LcdDrawTextAndUpdate(5, 175, "Please Restart Now", kBlack));
    lcdtest::RecordShows(nullptr);
    log = PanelUpdates();
  });
  ASSERT_EQ(1u, shows.size());
  EXPECT_EQ(5, shows[0].info.x);
  EXPECT_EQ(175, shows[0].info.y);
  EXPECT_EQ(108, shows[0].info.width);
  EXPECT_EQ(12, shows[0].info.height);
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ(5, log[0].x);
  EXPECT_EQ(175, log[0].y);
  EXPECT_EQ(108, log[0].w);
  EXPECT_EQ(12, log[0].h);
  // Every glyph pixel lies inside the 108 x 12 rectangle; every glyph has some.
  std::vector<int> perGlyph(18, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (PanelPixel(x, y) != kGrey) {
        ASSERT_TRUE(x >= 5 && x < 113 && y >= 175 && y < 187) << x << "," << y;
        ++perGlyph[(x - 5) / 6];
      }
  for (int i = 0; i < 18; ++i) {
    if (i == 6 || i == 14)
      EXPECT_EQ(0, perGlyph[i]) << i;  // the two spaces
    else
      EXPECT_GT(perGlyph[i], 0) << i;
  }
  EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/lcd_please_restart_now.png", PanelFrame().data(),
                                  PANEL_WIDTH, PANEL_HEIGHT));
}

TEST(DevLcdText, ACharacterOutsideThePrintableRangeDrawsAQuestionMark) {
  std::vector<COLOR> a, b;
  RunInKernel([&] {
    BootLcd();
    const char odd[] = {char(200), 0};
    LcdDrawText(0, 0, odd, kWhite);
    LcdDrawText(6, 0, "?", kWhite);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 6; ++x) {
        a.push_back(Screen0()[y * kW + x]);
        b.push_back(Screen0()[y * kW + 6 + x]);
      }
  });
  EXPECT_EQ(b, a);
  EXPECT_NE(std::vector<COLOR>(72, 0), a);
}

TEST(DevLcdText, TextIsClippedToTheScreen) {
  RunInKernel([] {
    BootLcd();
    // Starting 3 pixels before the right edge and 5 above the bottom.
    EXPECT_TRUE(_LcdDrawTextAndUpdate(kW - 3, kH - 5, "WWW", kWhite));
    int lit = 0;
    for (int y = kH - 5; y < kH; ++y)
      for (int x = kW - 3; x < kW; ++x) lit += Screen0()[y * kW + x] != 0;
    EXPECT_GT(lit, 0);
  });
}

// ---- Outline text -------------------------------------------------------------------------------

TEST(DevLcdText, OutlineTextAtColumnZeroPaintsNothingLeftOfIt) {
  RunInKernel([] {
    BootLcd();
    FillScreen(kBlue);
    // Rows of the emergency font are one byte (bits width 8).
    const char* text = "Hg0";
    for (int i = 0; text[i] != 0; ++i) {
      const UINT8* g = emergency_font[text[i] - 32];
      EXPECT_TRUE(OemLcdDrawNoClipOutlineText(SCREEN_0, 7 * i, 20, 6, 12, 8, g, kYellow, Screen0(),
                                              kW, kH, kBlack));
    }
    // At x 0 a glyph whose first column is set has its outline at column 0,
    // never at column -1 (the last pixel of the row above).
    for (int y = 18; y < 34; ++y) EXPECT_EQ(kBlue, Screen0()[y * kW - 1]) << y;
    EXPECT_EQ(kBlack, Screen0()[25 * kW + 0]);
    // Clipped variant: a clip of columns 30..59 cuts the outline.
    const UINT8* w = emergency_font['W' - 32];
    EXPECT_TRUE(OemLcdDrawClipOutlineText(SCREEN_0, 28, 40, 6, 12, 8, w, 30, 0, 30, kH, kWhite,
                                          Screen0(), kW, kH, kRed));
    for (int y = 38; y < 54; ++y) {
      EXPECT_EQ(kBlue, Screen0()[y * kW + 27]) << y;
      EXPECT_EQ(kBlue, Screen0()[y * kW + 29]) << y;
    }
    ShowScreen();
  });
  EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/lcd_outline_text.png", PanelFrame().data(),
                                  PANEL_WIDTH, PANEL_HEIGHT));
}

// ---- Greyed copy -------------------------------------------------------------------------------

TEST(DevLcdBitmap, GreyedCopyIsACheckerboardStartingWhiteAtTheRectangle) {
  RunInKernel([] {
    BootLcd();
    // Colour bands to grey.
    const COLOR bands[] = {kRed, kGreen, kBlue, kYellow, 0x07FF, 0xF81F};
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) Screen0()[y * kW + x] = bands[(x / 40) % 6];
    COLOR* g = OemLcdGetGrayedBitmapEx(3, 0, 100, 60, Screen0(), kW, kH, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(nullptr, g));
    EXPECT_EQ(kWhite, g[0]);               // (3, 0)
    EXPECT_EQ(Screen0()[4], g[1]);         // (4, 0) from source column 4
    EXPECT_EQ(Screen0()[kW + 3], g[100]);  // (3, 1)
    EXPECT_EQ(kWhite, g[101]);             // (4, 1)
    WmBitmap bm{};
    bm.rectW = 100;
    bm.rectH = 60;
    bm.bitsPerPixel = 16;
    bm.pBits = g;
    EXPECT_TRUE(OemLcdFastDraw16BitsBitmap(SCREEN_0, 70, 200, &bm, Screen0(), kW, kH));
    MemFree(g);
    ShowScreen();
  });
  EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/lcd_greyed_checkerboard.png", PanelFrame().data(),
                                  PANEL_WIDTH, PANEL_HEIGHT));
}

TEST(DevLcdBitmap, CopiesOutTakeTheRectangleInTheirDepth) {
  RunInKernel([] {
    BootLcd();
    for (int i = 0; i < kW * kH; ++i) Screen0()[i] = COLOR(i);
    COLOR* a =
        static_cast<COLOR*>(OemLcdGetBitmap(2, 3, 4, 2, Screen0(), 16, kW, kH, __FILE__, __LINE__));
    TASK_ASSERT(ASSERT_NE(nullptr, a));
    EXPECT_EQ(COLOR(3 * kW + 2), a[0]);
    EXPECT_EQ(COLOR(4 * kW + 5), a[7]);
    MemFree(a);
    COLOR* whole = static_cast<COLOR*>(OemLcdGetBitmapEx(0, 10, kW, 2, Screen0(), 16, kW, kH));
    TASK_ASSERT(ASSERT_NE(nullptr, whole));
    EXPECT_EQ(0, std::memcmp(whole, Screen0() + 10 * kW, kW * 2 * sizeof(COLOR)));
    MemFree(whole);
    COLOR* dev = OemLcdGetBitmapOnDeviceEx(SCREEN_0, 1, 1, 2, 2, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(nullptr, dev));
    EXPECT_EQ(COLOR(kW + 1), dev[0]);
    MemFree(dev);
    COLOR* band = OemLcdGetBitmapByBandEx(5, 5, 3, 3, Screen0(), kW, kH, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(nullptr, band));
    EXPECT_EQ(COLOR(7 * kW + 7), band[8]);
    MemFree(band);
    // Another depth is refused with its line.
    capture::Reset();
    EXPECT_EQ(nullptr, OemLcdGetBitmap(0, 0, 1, 1, Screen0(), 8, kW, kH, __FILE__, __LINE__));
    EXPECT_EQ(nullptr, OemLcdGetBitmapOnBitmapFrmbufEx(0, 0, 1, 1, Screen0(), kW, kH, 24, __FILE__,
                                                       __LINE__));
    EXPECT_EQ(LCD_ERR_BAD_PARAMETER, SysGetLastError());
  });
}

// ---- Run-length bitmaps
// ----------------------------------------------------------------------------

const COLOR kPalette[256] = {kBlack, kWhite, kRed, kGreen, kBlue, kYellow, 0x07FF, 0xF81F};

struct RleCase {
  const char* name;
  int bitsPerPixel;
  int w, h;
  std::vector<UINT16> words;  // 16-bit streams
  std::vector<UINT8> bytes;   // 8-bit streams
  std::vector<COLOR> want;    // the w x h result over a grey field
};

constexpr COLOR G = kGrey;
std::vector<COLOR> Rows(std::initializer_list<COLOR> px) { return px; }

// Single 16-bit pixels must have bit 5 clear (kRed, kBlue, kBlack, kMagenta);
// white, green and yellow have it set, so they appear only as run colours.
constexpr COLOR kMagenta = 0xF81F;
const RleCase kRleCases[] = {
    // Single pixels, then a run that crosses the end of row 0 into row 1.
    {"Run16AcrossRows",
     16,
     4,
     3,
     {kBlue, kBlack, 0x0020 | (6 << 6), kRed, kMagenta, kBlack, kMagenta, kBlack},
     {},
     Rows({kBlue, kBlack, kRed, kRed, kRed, kRed, kRed, kRed, kMagenta, kBlack, kMagenta, kBlack})},
    // 0x0020 is a run of 0 pixels that consumes the next word.
    {"EmptyRun16",
     16,
     3,
     1,
     {0x0020, kRed, kBlue, 0x0020, kRed, kMagenta, kBlack},
     {},
     Rows({kBlue, kMagenta, kBlack})},
    // A colour with bit 5 set can only be written as a run.
    {"ColourWithBit5", 16, 2, 1, {0x0020 | (2 << 6), 0x07FF}, {}, Rows({0x07FF, 0x07FF})},
    // A run longer than what is left of the bitmap is cut at its end.
    {"RunPastTheEnd16",
     16,
     3,
     2,
     {kBlack, 0x0020 | (1000 << 6), kYellow},
     {},
     Rows({kBlack, kYellow, kYellow, kYellow, kYellow, kYellow})},
    // 8-bit: a byte below 192 is one pixel, 192 + n a run of n.
    {"Palette8",
     8,
     4,
     2,
     {},
     {2, 3, 192 + 5, 4, 1},
     Rows({kRed, kGreen, kBlue, kBlue, kBlue, kBlue, kBlue, kWhite})},
    {"EmptyRun8", 8, 2, 1, {}, {192, 2, 5, 1}, Rows({kYellow, kWhite})},
};

class DevLcdRle : public ::testing::TestWithParam<RleCase> {};

TEST_P(DevLcdRle, DecodesToTheExpectedPixels) {
  const RleCase& c = GetParam();
  std::vector<COLOR> field(10 * 10, G);
  RunInKernel([&] {
    BootLcd();
    WmBitmap bm{};
    bm.compressType = COMPRESS_RLE;
    bm.rectW = c.w;
    bm.rectH = c.h;
    bm.bitsPerPixel = UINT8(c.bitsPerPixel);
    bm.pBits = c.bitsPerPixel == 8 ? (void*)c.bytes.data() : (void*)c.words.data();
    EXPECT_TRUE(OemLcdDrawRLEBitmap(SCREEN_0, 1, 2, &bm, kPalette, field.data(), 10, 10));
  });
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool in = x >= 1 && x < 1 + c.w && y >= 2 && y < 2 + c.h;
      const COLOR want = in ? c.want[size_t((y - 2) * c.w + x - 1)] : G;
      EXPECT_EQ(Hex(want), Hex(field[y * 10 + x])) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, DevLcdRle, ::testing::ValuesIn(kRleCases),
                         [](const ::testing::TestParamInfo<RleCase>& i) { return i.param.name; });

// An 8-bit run of 63 pixels starting 3 pixels before the end of a
// 10-pixel-wide row fills those 3, six whole rows, and nothing of the next.
TEST(DevLcdRleEdge, ARunOf63FromThreeBeforeTheRowEndFillsThreeThenSixRows) {
  std::vector<COLOR> field(10 * 9, G);
  RunInKernel([&] {
    BootLcd();
    std::vector<UINT8> s;
    for (int i = 0; i < 7; ++i) s.push_back(1);  // 7 white pixels
    s.push_back(192 + 63);
    s.push_back(2);                               // 63 red
    for (int i = 0; i < 10; ++i) s.push_back(3);  // then green
    WmBitmap bm{};
    bm.rectW = 10;
    bm.rectH = 8;
    bm.bitsPerPixel = 8;
    bm.pBits = s.data();
    EXPECT_TRUE(OemLcdDrawRLEBitmap(SCREEN_0, 0, 0, &bm, kPalette, field.data(), 10, 9));
  });
  for (int x = 0; x < 10; ++x) EXPECT_EQ(x < 7 ? kWhite : kRed, field[x]) << x;
  for (int y = 1; y <= 6; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(kRed, field[y * 10 + x]) << x << "," << y;
  for (int x = 0; x < 10; ++x) EXPECT_EQ(kGreen, field[70 + x]) << x;
  for (int x = 0; x < 10; ++x) EXPECT_EQ(G, field[80 + x]) << x;  // below the bitmap
}

TEST(DevLcdRleEdge, TheChromaKeyVariantSkipsKeyedPixelsAndRunsButAdvances) {
  std::vector<COLOR> field(6, G);
  RunInKernel([&] {
    BootLcd();
    const UINT16 s[] = {kRed, 0x0020 | (2 << 6), kBlue, kRed, kMagenta, kBlue};
    WmBitmap bm{};
    bm.rectW = 6;
    bm.rectH = 1;
    bm.bitsPerPixel = 16;
    bm.bUseChromakey = TRUE;
    bm.colorChromakey = kBlue;
    bm.pBits = (void*)s;
    EXPECT_TRUE(OemLcdDrawRLEBitmapChromakey(SCREEN_0, 0, 0, &bm, nullptr, field.data(), 6, 1));
  });
  EXPECT_EQ((std::vector<COLOR>{kRed, G, G, kRed, kMagenta, G}), field);
}

// The table of streams as a picture: each stream drawn in its own cell,
// enlarged 6 times, on the panel.
TEST(DevLcdRleEdge, TheTableOfStreamsMatchesItsGolden) {
  RunInKernel([] {
    BootLcd();
    FillScreen(0x4208);
    int cell = 0;
    for (const RleCase& c : kRleCases) {
      std::vector<COLOR> small(size_t(c.w * c.h), G);
      WmBitmap bm{};
      bm.rectW = c.w;
      bm.rectH = c.h;
      bm.bitsPerPixel = UINT8(c.bitsPerPixel);
      bm.pBits = c.bitsPerPixel == 8 ? (void*)c.bytes.data() : (void*)c.words.data();
      EXPECT_TRUE(OemLcdDrawRLEBitmap(SCREEN_0, 0, 0, &bm, kPalette, small.data(), c.w, c.h));
      const int ox = 10 + (cell % 2) * 115, oy = 10 + (cell / 2) * 60;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          OemLcdFillRect(SCREEN_0, ox + x * 6, oy + y * 6, 6, 6, small[size_t(y * c.w + x)],
                         Screen0(), kW, kH);
      ++cell;
    }
    ShowScreen();
  });
  EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/lcd_rle_streams.png", PanelFrame().data(),
                                  PANEL_WIDTH, PANEL_HEIGHT));
}

TEST(DevLcdBitmap, OneBitBitmapsPaintSetBitsBlackIntoPixelsAndPageBuffers) {
  RunInKernel([] {
    BootLcd();
    // 3 columns, 10 rows: page 0 bytes then page 1 bytes.
    const UINT8 bits[] = {0x01, 0x80, 0xFF, 0x02, 0x00, 0x01};
    WmBitmap bm{};
    bm.rectW = 3;
    bm.rectH = 10;
    bm.bitsPerPixel = 1;
    bm.pBits = (void*)bits;
    std::vector<COLOR> px(4 * 12, kGrey);
    EXPECT_TRUE(OemLcdDraw1BitBitmap(SCREEN_0, 1, 1, &bm, px.data(), 4, 12));
    EXPECT_EQ(kBlack, px[1 * 4 + 1]);   // (0,0): bit 0 of byte 0
    EXPECT_EQ(kWhite, px[2 * 4 + 1]);   // (0,1)
    EXPECT_EQ(kBlack, px[8 * 4 + 2]);   // (1,7): bit 7 of byte 1
    EXPECT_EQ(kBlack, px[10 * 4 + 1]);  // (0,9): bit 1 of byte 3
    EXPECT_EQ(kBlack, px[9 * 4 + 3]);   // (2,8): bit 0 of byte 5
    EXPECT_EQ(kGrey, px[0]);
    // Into a 1-bit page buffer of 4 columns x 16 rows, at (1, 4): the
    // partial first and last pages are merged with masks.
    std::vector<UINT8> page(4 * 2, 0xAA);
    EXPECT_TRUE(OemLcdFastDraw1BitBitmap(SCREEN_0, 1, 4, &bm, page.data(), 4, 16));
    EXPECT_EQ(0xAA, page[0]);
    EXPECT_EQ(0x0A | 0x10, page[1] & 0xFF);  // column 1 rows 4..7: (0,0) set, (0,1..3) clear
    EXPECT_EQ(0x80 | 0x20, page[5] & 0xFF);  // rows 8..13: only (0,9) set; rows 14, 15 kept
    EXPECT_EQ(0xAA, page[4]);
  });
}

TEST(DevLcdBitmap, AOneBitBitmapPastThePageBufferGoesToThePixelPainterWhichRefusesIt) {
  capture::ExpectReports(ASSERTION_ASSERT, "!( rectX + pbmBitmap->rectW - 1 >= frmbufW )");
  std::vector<capture::Report> reports;
  std::vector<UINT8> page(4 * 2, 0xAA);
  RunInKernel([&] {
    BootLcd();
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::Reset();
    const UINT8 bits[] = {0x01, 0x80, 0xFF};
    WmBitmap bm{};
    bm.rectW = 3;
    bm.rectH = 8;
    bm.bitsPerPixel = 1;
    bm.pBits = (void*)bits;
    EXPECT_FALSE(OemLcdFastDraw1BitBitmap(SCREEN_0, 2, 0, &bm, page.data(), 4, 16));
    reports = capture::Reports();
  });
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ("!( rectX + pbmBitmap->rectW - 1 >= frmbufW )", reports[0].expression);
  EXPECT_EQ(std::vector<UINT8>(8, 0xAA), page);
}

TEST(DevLcdBitmap, ScreenBitmapsCopy16BitsAndConvert32Bits) {
  RunInKernel([] {
    BootLcd();
    const UINT32 argb[] = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF};
    WmBitmap bm{};
    bm.rectW = 2;
    bm.rectH = 2;
    bm.bitsPerPixel = 32;
    bm.pBits = (void*)argb;
    EXPECT_TRUE(OemLcdDrawBitmapScreen(SCREEN_0, 10, 10, &bm));
    EXPECT_EQ(kRed, Screen0()[10 * kW + 10]);
    EXPECT_EQ(kGreen, Screen0()[10 * kW + 11]);
    EXPECT_EQ(kBlue, Screen0()[11 * kW + 10]);
    EXPECT_EQ(kWhite, Screen0()[11 * kW + 11]);
    const COLOR px16[] = {1, 2, 3, 4};
    bm.bitsPerPixel = 16;
    bm.pBits = (void*)px16;
    EXPECT_TRUE(OemLcdDrawBitmapScreen(SCREEN_0, 0, 0, &bm));
    EXPECT_EQ(4, Screen0()[kW + 1]);
  });
}

}  // namespace
