// The 2-D graphics interface: fills and blits against pixman on 16-bit and
// 32-bit devices (plain copies and fills, 3-3-2 palette sources, constant
// and per-pixel alpha blends, additive blends), with the engine on and off;
// golden pictures of the sixteen raster operations, dashed lines, lines in
// every direction and filled concave polygons; and the clipping rules.
// The goldens (golden/ge_*.png) are rewritten by running the cases with
// HANDSET_UPDATE_GOLDEN=1.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cstring>

#include "Capture.h"
#include "GE_API.h"
#include "Golden.h"
#include "ImageTestSupport.h"

using namespace imgtest;

namespace {

constexpr int W = 64, H = 48;

// A surface over a vector the test owns.
struct Surface {
  Bytes pixels;
  SURF_t s{};
  Surface(uint32_t bpp, int w, int h, uint32_t flags = 0) {
    s.Format = bpp | flags;
    s.Width = (int16_t)w;
    s.Height = (int16_t)h;
    s.StrideInBytes = (uint16_t)(w * bpp / 8);
    pixels.assign((size_t)s.StrideInBytes * h, 0);
    s.StartAddress = pixels.data();
    s.SizeOfBuffer = (uint32_t)pixels.size() + 4;
  }
  void Fill(uint32_t seed) {
    std::mt19937 rng(seed);
    for (auto& b : pixels) b = (uint8_t)rng();
  }
};

pixman_image_t* Wrap(Surface& s, pixman_format_code_t f) {
  return pixman_image_create_bits(f, s.s.Width, s.s.Height,
                                  reinterpret_cast<uint32_t*>(s.pixels.data()), s.s.StrideInBytes);
}

// pixman needs 4-byte row strides; 16-bit surfaces here have even widths x 2.
struct DeviceCase {
  const char* name;
  uint32_t bpp;
  pixman_format_code_t format;
  bool engine;
};
const DeviceCase kDevices[] = {{"Rgb565Engine", 16, PIXMAN_r5g6b5, true},
                               {"Rgb565Software", 16, PIXMAN_r5g6b5, false},
                               {"Xrgb8888Engine", 32, PIXMAN_x8r8g8b8, true},
                               {"Xrgb8888Software", 32, PIXMAN_x8r8g8b8, false}};

class GeAgainstPixman : public ::testing::TestWithParam<DeviceCase> {
 protected:
  void Init() {
    const DeviceCase& d = GetParam();
    GeHwSetEnabled(d.engine);
    GeHwResetStats();
    GE_Init(d.bpp == 16 ? GE_EN_565_PACK : GE_EN_888_PACK, d.bpp);
  }
  // Compares the device surfaces (the unused top byte of 32-bit pixels left out).
  void Same(const Surface& a, const Surface& b, const std::string& what) {
    size_t bad = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
      if (GetParam().bpp == 32 && i % 4 == 3) continue;
      bad += a.pixels[i] != b.pixels[i];
    }
    EXPECT_EQ(bad, 0u) << what;
  }
};

TEST_P(GeAgainstPixman, FillsEqualPixman) {
  RunPlatform([&] {
    Init();
    const DeviceCase& d = GetParam();
    Surface ours(d.bpp, W, H), theirs(d.bpp, W, H);
    ours.Fill(1);
    theirs.pixels = ours.pixels;
    pixman_image_t* img = Wrap(theirs, d.format);
    std::mt19937 rng(2);
    for (int i = 0; i < 20; ++i) {
      const COLOR_t colour = rng() & 0xFFFFFF;
      RECTL_t r{(int16_t)(rng() % 80 - 8), (int16_t)(rng() % 60 - 6), 0, 0};
      r.right = (int16_t)(r.left + rng() % 40), r.bottom = (int16_t)(r.top + rng() % 30);
      COLORFILL_PARMS_t f{&ours.s, &r, R2_S, nullptr, colour};
      EXPECT_EQ(GE_FillRect(&f), 1);
      // pixman's colours are 16 bits a channel: a byte repeated.
      pixman_color_t pc{(uint16_t)(((colour >> 16) & 0xFF) * 0x101),
                        (uint16_t)(((colour >> 8) & 0xFF) * 0x101),
                        (uint16_t)((colour & 0xFF) * 0x101), 0xFFFF};
      const int16_t x0 = std::max<int16_t>(r.left, 0), y0 = std::max<int16_t>(r.top, 0);
      const int16_t x1 = std::min<int16_t>(r.right, W), y1 = std::min<int16_t>(r.bottom, H);
      if (x1 > x0 && y1 > y0) {
        pixman_rectangle16_t pr{x0, y0, (uint16_t)(x1 - x0), (uint16_t)(y1 - y0)};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, img, &pc, 1, &pr);
      }
      Same(ours, theirs, "fill " + std::to_string(i));
    }
    pixman_image_unref(img);
    if (d.bpp == 16) {
      EXPECT_EQ(GeHwGetStats().fills > 0, d.engine);
    }
  });
}

TEST_P(GeAgainstPixman, CopiesAndBlendsEqualPixman) {
  RunPlatform([&] {
    Init();
    const DeviceCase& d = GetParam();
    struct Source {
      const char* name;
      uint32_t bpp, flags, rop;
      pixman_format_code_t format;
    };
    std::vector<Source> sources = {
        {"same depth copy", d.bpp, 0, R2_S, d.format},
        {"32-bit source copy", 32, 0, R2_S, PIXMAN_x8r8g8b8},
        {"332 palette copy", 8, GE_SRC_8_332_PACK, R2_S, PIXMAN_c8},
        {"premultiplied blend", 32, GE_SRC_ALPHA_PRE_M, R2_BLEND_S_ALPHA, PIXMAN_a8r8g8b8},
        {"premultiplied over", 32, 0, R2_BLEND_S, PIXMAN_a8r8g8b8},
        {"additive", 32, 0, R2_BLEND_ONE, PIXMAN_x8r8g8b8},
        {"straight alpha blend", 32, 0, R2_BLEND_S_ALPHA, PIXMAN_x8r8g8b8},
        {"16-bit constant alpha", 16, 0, R2_BLEND_S_ALPHA, PIXMAN_r5g6b5},
    };
    if (d.bpp == 32) sources.push_back({"16-bit source copy", 16, 0, R2_S, PIXMAN_r5g6b5});
    pixman_indexed_t indexed{};
    for (int i = 0; i < 256; ++i)
      indexed.rgba[i] =
          0xFF000000u | GetLogColor32_888(d.bpp == 16 ? GetLogColor16_565(GE_GetPalette332()[i])
                                                      : GE_GetPalette332()[i]);
    for (const Source& src : sources) {
      if (src.bpp == 16 && src.rop == R2_BLEND_S_ALPHA && d.bpp != 16) continue;
      Surface source(src.bpp, 40, 30, src.flags);
      source.Fill(3);
      if (src.flags & GE_SRC_ALPHA_PRE_M) {  // valid premultiplied pixels
        for (size_t i = 0; i < source.pixels.size(); i += 4)
          for (int k = 0; k < 3; ++k)
            source.pixels[i + k] = (uint8_t)(source.pixels[i + k] * source.pixels[i + 3] / 255);
      }
      Surface ours(d.bpp, W, H), theirs(d.bpp, W, H);
      ours.Fill(4);
      theirs.pixels = ours.pixels;
      RECTL_t r{-5, 7, 50, 45};  // starts left of the surface: the source point moves 5 right
      POINTL_t pt{2, 1};
      DRAWMODE_t mode{0x80000000u, 0, 0};  // constant alpha 0x80
      BLT_PARMS_t b{&ours.s, &r, &source.s, &pt, src.rop, nullptr, &mode};
      EXPECT_EQ(GE_BitBlt(&b), 1) << src.name;
      EXPECT_EQ(pt.x, 7) << src.name;
      // The same operation in pixman: destination (0,7), source (7,1),
      // 33 x 29 (the source's width less 7, its height less 1).
      pixman_image_t* dst = Wrap(theirs, d.format);
      pixman_image_t* s = Wrap(source, src.format);
      if (src.format == PIXMAN_c8) pixman_image_set_indexed(s, &indexed);
      pixman_image_t* mask = nullptr;
      pixman_op_t op = PIXMAN_OP_SRC;
      Bytes alpha;
      if (src.rop == R2_BLEND_S ||
          (src.rop == R2_BLEND_S_ALPHA && (src.flags & GE_SRC_ALPHA_PRE_M)))
        op = PIXMAN_OP_OVER;
      if (src.rop == R2_BLEND_ONE) op = PIXMAN_OP_ADD;
      if (src.rop == R2_BLEND_S_ALPHA && !(src.flags & GE_SRC_ALPHA_PRE_M)) {
        op = PIXMAN_OP_OVER;
        if (src.bpp == 16) {
          pixman_color_t c{0, 0, 0, 0x8080};
          mask = pixman_image_create_solid_fill(&c);
        } else {  // the source's own alpha as a mask over its colours
          alpha.resize(40 * 30);
          for (int i = 0; i < 40 * 30; ++i) alpha[i] = source.pixels[4 * i + 3];
          mask = pixman_image_create_bits(PIXMAN_a8, 40, 30,
                                          reinterpret_cast<uint32_t*>(alpha.data()), 40);
        }
      }
      pixman_image_composite32(op, s, mask, dst, 7, 1, 7, 1, 0, 7, 33, 29);
      if (mask) pixman_image_unref(mask);
      pixman_image_unref(s);
      pixman_image_unref(dst);
      Same(ours, theirs, src.name);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Devices, GeAgainstPixman, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<DeviceCase>& i) {
                           return std::string(i.param.name);
                         });

// ---- Goldens --------------------------------------------------------------------

std::vector<uint16_t> Pixels(const Surface& s) {
  std::vector<uint16_t> v(s.pixels.size() / 2);
  std::memcpy(v.data(), s.pixels.data(), s.pixels.size());
  return v;
}

TEST(GeGolden, SixteenRasterOperations) {
  RunPlatform([&] {
    GeHwSetEnabled(true);
    GE_Init(GE_EN_565_PACK, 16);
    // 4 x 4 tiles of 24 x 24: each tile a striped destination with a
    // checkered source blitted by one raster operation.
    Surface screen(16, 4 * 24, 4 * 24), src(16, 24, 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const uint16_t v = ((x / 6 + y / 6) % 2) ? 0xF81F : 0x07E0 | (uint16_t)(x & 31);
        std::memcpy(&src.pixels[(size_t)(y * 24 + x) * 2], &v, 2);
      }
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) {
        const uint16_t v = (y / 4) % 2 ? 0x001F : 0xFFE0;
        std::memcpy(&screen.pixels[(size_t)(y * 96 + x) * 2], &v, 2);
      }
    for (uint32_t rop = 0; rop < 16; ++rop) {
      RECTL_t r{(int16_t)(rop % 4 * 24 + 2), (int16_t)(rop / 4 * 24 + 2),
                (int16_t)(rop % 4 * 24 + 22), (int16_t)(rop / 4 * 24 + 22)};
      POINTL_t pt{2, 2};
      BLT_PARMS_t b{&screen.s, &r, &src.s, &pt, rop, nullptr, nullptr};
      EXPECT_EQ(GE_BitBlt(&b), 1);
      // Pixel check of the first pixel of each tile against the formula.
      uint16_t s, d0, out;
      std::memcpy(&s, &src.pixels[(size_t)(2 * 24 + 2) * 2], 2);
      d0 = (r.top / 4) % 2 ? 0x001F : 0xFFE0;
      std::memcpy(&out, &screen.pixels[(size_t)(r.top * 96 + r.left) * 2], 2);
      EXPECT_EQ(out, (uint16_t)GeRop2(rop, s, d0)) << rop;
    }
    EXPECT_TRUE(
        golden::MatchRgb565(MULTIMEDIA_GOLDEN_DIR "/ge_rop2.png", Pixels(screen).data(), 96, 96));
  });
}

TEST(GeGolden, LinesDashesAndConcavePolygons) {
  RunPlatform([&] {
    GE_Init(GE_EN_565_PACK, 16);
    Surface screen(16, 120, 120);
    COLORFILL_PARMS_t bg{&screen.s, new RECTL_t{0, 0, 120, 120}, R2_S, nullptr, 0x202020};
    GE_FillRect(&bg);
    delete bg.prclDst;
    // A fan of solid lines from the centre of the top-left quarter.
    DRAWMODE_t solid{0xFFFF00, 0, GE_EN_LAST_PIXEL};
    POINTL_t c{30, 30};
    for (int k = 0; k < 16; ++k) {
      static const int dx[16] = {28,  28,  28,  14,  0, -14, -28, -28,
                                 -28, -28, -28, -14, 0, 14,  28,  28};
      static const int dy[16] = {0, 14,  28,  28,  28,  28,  28,  14,
                                 0, -14, -28, -28, -28, -28, -28, -14};
      POINTL_t e{(int16_t)(30 + dx[k]), (int16_t)(30 + dy[k])};
      DRAWLINE_PARMS_t l{&screen.s, &c, &e, nullptr, nullptr, &solid};
      EXPECT_EQ(GE_DrawLine(&l), 1);
    }
    // Dashed lines: pattern 0b101 of 3, opaque (gaps in blue) and
    // transparent; a longer pattern on a diagonal.
    LINEPAT_t dash{3, 0, 0b101};
    DRAWMODE_t opaque{0xFFFFFF, 0x0000FF, GE_EN_OPAQUE};
    DRAWMODE_t clear{0xFF0000, 0x0000FF, GE_EN_TRANSPARENCY};
    for (int i = 0; i < 4; ++i) {
      POINTL_t a{64, (int16_t)(4 + 6 * i)}, b{116, (int16_t)(4 + 6 * i)};
      DRAWLINE_PARMS_t l{&screen.s, &a, &b, &dash, nullptr, i % 2 ? &clear : &opaque};
      GE_DrawLine(&l);
    }
    LINEPAT_t longDash{12, 4, 0x0F3F};
    POINTL_t a{64, 30}, b{116, 58};
    DRAWLINE_PARMS_t diag{&screen.s, &a, &b, &longDash, nullptr, &opaque};
    GE_DrawLine(&diag);
    // A dashed rectangle, clipped.
    RECTL_t rect{64, 60, 116, 116}, clip{60, 56, 114, 120};  // the right edge clipped away
    DRAWRECT_PARMS_t rr{&screen.s, &rect, &dash, &clip, &opaque};
    EXPECT_EQ(GE_Rectangle(&rr), 1);
    // Concave polygons: a "U" filled between its outermost crossings and an
    // arrow with an outline.
    POINTL_t u[8] = {{4, 64},  {20, 64}, {20, 100}, {36, 100},
                     {36, 64}, {52, 64}, {52, 116}, {4, 116}};
    DRAWMODE_t fillOnly{0, 0, GE_EN_FILL_INSIDE};
    DRAWPOLYGON_PARMS_t pu{&screen.s, u, 8, nullptr, nullptr, &fillOnly, 0x00C0FF};
    EXPECT_EQ(GE_Polygon(&pu), 1);
    POINTL_t arrow[7] = {{70, 80}, {90, 66}, {110, 80}, {96, 80}, {96, 104}, {84, 104}, {84, 80}};
    DRAWMODE_t both{0xFFFFFF, 0, GE_EN_FILL_INSIDE | GE_EN_DRAW_OUTLINE | GE_EN_LAST_PIXEL};
    DRAWPOLYGON_PARMS_t pa{&screen.s, arrow, 7, nullptr, &clip, &both, 0xFF4000};
    EXPECT_EQ(GE_Polygon(&pa), 1);
    EXPECT_TRUE(golden::MatchRgb565(MULTIMEDIA_GOLDEN_DIR "/ge_lines_polygons.png",
                                    Pixels(screen).data(), 120, 120));
  });
}

// ---- Rules --------------------------------------------------------------------------

TEST(GeRules, ClippingDashesAndPalette) {
  RunPlatform([&] {
    capture::ExpectReports(ASSERTION_REQUIRE,
                           "parm->pDst->Format == 16 || parm->pDst->Format == 32");
    GE_Init(GE_EN_565_PACK, 16);
    Surface s(16, 12, 12);
    // A vertical line from (0,10) up to (0,0) with the clip (0,0)-(10,5):
    // drawn on rows 1 to 4 (the end point is left out).
    DRAWMODE_t m{0xFFFFFF, 0, GE_EN_OPAQUE};
    POINTL_t a{0, 10}, b{0, 0};
    RECTL_t clip{0, 0, 10, 5};
    DRAWLINE_PARMS_t l{&s.s, &a, &b, nullptr, &clip, &m};
    EXPECT_EQ(GE_DrawLine(&l), 1);
    for (int y = 0; y < 12; ++y) {
      uint16_t v;
      std::memcpy(&v, &s.pixels[(size_t)y * 24], 2);
      EXPECT_EQ(v, y >= 1 && y <= 4 ? 0xFFFF : 0) << y;
    }
    // Dash 0b101 of 3 on a diagonal: two of every three pixels in the
    // foreground, the gap in the background unless transparent.
    Surface d(16, 12, 12);
    LINEPAT_t dash{3, 0, 0b101};
    DRAWMODE_t opaque{0xFFFFFF, 0x0000FF, GE_EN_OPAQUE | GE_EN_LAST_PIXEL};
    POINTL_t p0{0, 0}, p1{8, 8};
    DRAWLINE_PARMS_t dl{&d.s, &p0, &p1, &dash, nullptr, &opaque};
    GE_DrawLine(&dl);
    for (int i = 0; i <= 8; ++i) {
      uint16_t v;
      std::memcpy(&v, &d.pixels[(size_t)(i * 12 + i) * 2], 2);
      EXPECT_EQ(v, i % 3 == 1 ? 0x001F : 0xFFFF) << i;
    }
    EXPECT_EQ(GE_SetPalette(16, 0x123456), 0);
    EXPECT_EQ(GE_SetPalette(3, 0xFF0000), 1);
    EXPECT_EQ(GeHwGetStats().palette[3], 0xF800u);
    // Too few points.
    DRAWPOLYLINE_PARMS_t pl{&s.s, &a, 1, nullptr, nullptr, &m};
    EXPECT_EQ(GE_Polyline(&pl), 0);
    DRAWPOLYGON_PARMS_t pg{&s.s, &a, 2, nullptr, nullptr, &m, 0};
    EXPECT_EQ(GE_Polygon(&pg), 0);
    // Pixels: logical or physical; outside the surface nothing happens.
    POINTL_t px{3, 4};
    SETPIXEL_PARMS_t sp{&s.s, &px, 0x00FF00};
    GE_SetPixel(&sp);
    GETPIXEL_PARMS_t gp{&s.s, &px, FALSE};
    EXPECT_EQ(GE_GetPixel(&gp), 0x07E0u);
    gp.bLogicColor = TRUE;
    EXPECT_EQ(GE_GetPixel(&gp), 0x00FF00u);
    POINTL_t outside{12, 0};
    SETPIXEL_PARMS_t so{&s.s, &outside, 0xFFFFFF};
    GE_SetPixel(&so);
    // A destination of another format is refused.
    Surface eight(8, 8, 8);
    COLORFILL_PARMS_t f{&eight.s, &clip, R2_S, nullptr, 0};
    EXPECT_EQ(GE_FillRect(&f), 0);
    const auto reports = capture::Reports();
    TASK_ASSERT(ASSERT_EQ(reports.size(), 1u));
    EXPECT_EQ(reports[0].expression, "parm->pDst->Format == 16 || parm->pDst->Format == 32");
  });
}

// Edges that span the whole 16-bit coordinate range: the crossing of a
// row is found without overflow, so a triangle cut by the surface fills
// exactly the part on the surface.
TEST(GeRules, PolygonEdgesAcrossTheWholeCoordinateRange) {
  RunPlatform([&] {
    GE_Init(GE_EN_565_PACK, 16);
    struct Case {
      const char* name;
      POINTL_t points[3];
      bool (*inside)(int x, int y);
    };
    const Case cases[] = {
        {"BelowTheDiagonal",
         {{-32768, -32768}, {32767, 32767}, {-32768, 32767}},
         [](int x, int y) { return x <= y; }},
        {"AboveTheDiagonal",
         {{-32768, -32768}, {32767, 32767}, {32767, -32768}},
         [](int x, int y) { return x >= y; }},
    };
    for (const Case& c : cases) {
      Surface s(16, 12, 12);
      DRAWMODE_t fill{0, 0, GE_EN_FILL_INSIDE};
      POINTL_t pts[3] = {c.points[0], c.points[1], c.points[2]};
      DRAWPOLYGON_PARMS_t p{&s.s, pts, 3, nullptr, nullptr, &fill, 0xFFFFFF};
      EXPECT_EQ(GE_Polygon(&p), 1) << c.name;
      int wrong = 0;
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
          uint16_t v;
          std::memcpy(&v, &s.pixels[(size_t)(y * 12 + x) * 2], 2);
          wrong += (v == 0xFFFF) != c.inside(x, y);
        }
      EXPECT_EQ(wrong, 0) << c.name;
    }
  });
}

// Source points at the ends of the 16-bit range: the destination edge they
// move is computed without wrapping, so nothing lands outside the clip;
// a point a little before the source's start still moves the destination.
TEST(GeRules, BlitSourcePointsAtTheEndsOfTheRange) {
  RunPlatform([&] {
    GE_Init(GE_EN_565_PACK, 16);
    struct Case {
      const char* name;
      RECTL_t dst;
      POINTL_t from;
      int drawnLeft, drawnTop;  // where source pixel (0, 0) lands; -1: nothing drawn
    };
    const Case cases[] = {
        {"RowBeforeTheRange", {4, 4, 12, 12}, {0, -32768}, -1, -1},
        {"ColumnBeforeTheRange", {4, 4, 12, 12}, {-32768, 0}, -1, -1},
        {"BothBeforeTheRange", {0, 0, 16, 16}, {-32768, -32768}, -1, -1},
        {"PastTheRangeAfterTheMove", {-1000, -1000, 16, 16}, {32000, 32000}, -1, -1},
        {"AFewPixelsBeforeTheStart", {4, 4, 12, 12}, {-3, -2}, 7, 6},
    };
    for (const Case& c : cases) {
      Surface d(16, 16, 16), s(16, 8, 8);
      s.Fill(7);
      RECTL_t r = c.dst;
      POINTL_t p = c.from;
      BLT_PARMS_t b{&d.s, &r, &s.s, &p, R2_S, nullptr, nullptr};
      EXPECT_EQ(GE_BitBlt(&b), 1) << c.name;
      int wrong = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          uint16_t want = 0, got;
          const int sx = x - c.drawnLeft, sy = y - c.drawnTop;
          if (c.drawnLeft >= 0 && sx >= 0 && sy >= 0 && sx < 8 && sy < 8 && x < 12 && y < 12)
            std::memcpy(&want, &s.pixels[(size_t)(sy * 8 + sx) * 2], 2);
          std::memcpy(&got, &d.pixels[(size_t)(y * 16 + x) * 2], 2);
          wrong += got != want;
        }
      EXPECT_EQ(wrong, 0) << c.name;
    }
  });
}

// The drawing mode checks its arguments with the system's own texts and,
// on a change, installs the routines of the new depth.
TEST(GeRules, DrawModeChecksItsArgumentsAndSwitchesTheRoutines) {
  RunPlatform([&] {
    capture::ExpectReports(ASSERTION_ASSERT);
    EXPECT_EQ(GE_SetDrawMode(GE_DRAW_MODE_32, GE_EN_888_PACK), GE_DRAW_MODE_UNKNOWN);
    GE_Init(GE_EN_565_PACK, 16);
    EXPECT_EQ(GE_SetDrawMode(GE_DRAW_MODE_UNKNOWN, GE_EN_565_PACK), GE_DRAW_MODE_16);
    EXPECT_EQ(GE_GetDrawMode(), GE_DRAW_MODE_16);
    const auto reports = capture::Reports();
    TASK_ASSERT(ASSERT_EQ(reports.size(), 2u));
    EXPECT_EQ(reports[0].expression, "bInit == TRUE");
    EXPECT_EQ(reports[1].expression, "newMode != GE_DRAW_MODE_UNKNOWN");

    EXPECT_EQ(GE_SetDrawMode(GE_DRAW_MODE_32, GE_EN_888_PACK), GE_DRAW_MODE_16);
    EXPECT_EQ(GE_GetDrawMode(), GE_DRAW_MODE_32);
    Surface s(32, 4, 4);
    RECTL_t r{0, 0, 4, 4};
    COLORFILL_PARMS_t f{&s.s, &r, R2_S, nullptr, 0x123456};
    EXPECT_EQ(GE_FillRect(&f), 1);
    POINTL_t at{2, 3};
    GETPIXEL_PARMS_t gp{&s.s, &at, TRUE};
    EXPECT_EQ(GE_GetPixel(&gp) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(GE_SetDrawMode(GE_DRAW_MODE_16, GE_EN_565_PACK), GE_DRAW_MODE_32);
    EXPECT_EQ(capture::Reports().size(), 2u);
  });
}

TEST(GeRules, SurfacesAndMonoSources) {
  RunPlatform([&] {
    capture::ExpectReports(ASSERTION_ASSERT);
    GE_Init(GE_EN_565_PACK, 16);
    SURF_t* mono = GE_CreateSurface(1, 10, 9);  // stored by columns of 2 bytes
    TASK_ASSERT(ASSERT_NE(mono, nullptr));
    EXPECT_EQ(mono->StrideInBytes, 2);
    EXPECT_EQ(mono->SizeOfBuffer, 20u + 4);
    EXPECT_EQ(mono->StartAddress, reinterpret_cast<uint8_t*>(mono + 1));
    mono->StartAddress[2 * 3] = 0x80;  // column 3, row 0
    Surface dst(16, 10, 9);
    RECTL_t r{0, 0, 10, 9};
    POINTL_t pt{0, 0};
    DRAWMODE_t mode{0xFF0000, 0x0000FF, GE_EN_TRANSPARENCY};
    BLT_PARMS_t b{&dst.s, &r, mono, &pt, R2_S, nullptr, &mode};
    EXPECT_EQ(GE_BitBlt(&b), 1);
    uint16_t v;
    std::memcpy(&v, &dst.pixels[3 * 2], 2);
    EXPECT_EQ(v, 0xF800);
    std::memcpy(&v, &dst.pixels[4 * 2], 2);
    EXPECT_EQ(v, 0);  // clear bits not drawn
    GE_DeleteSurface(mono);
    SURF_t* rows = GE_CreateSurface(8, 5, 3);
    TASK_ASSERT(ASSERT_NE(rows, nullptr));
    EXPECT_EQ(rows->StrideInBytes, 8);
    GE_DeleteSurface(rows);
    EXPECT_EQ(GE_CreateSurface(32, 4, 4), nullptr);
    EXPECT_EQ(GE_CreateSurface(16, 1025, 4), nullptr);
    EXPECT_EQ(capture::Reports().size(), 2u);
  });
}

}  // namespace
