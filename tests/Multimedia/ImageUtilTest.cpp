// Scale maps, the box filters and the raw copier of the image API.
#include <gtest/gtest.h>

#include <cstring>

#include "Capture.h"
#include "ImageTestSupport.h"
#include "Image_API.h"
#include "Image_Util.h"

using namespace imgtest;

namespace {

// One buffer serves both maps, dst_w entries for columns and dst_h for rows. col is indexed by
// absolute destination column, so with dst_x 5 and dst_w 4 the entries read are col[5] to col[8].
std::vector<int> Columns(const PAINT_PARM_t& p) {
  std::vector<INT16> buf(p.dst_w + p.dst_h);
  INT16 *col, *row;
  Image_SetScaleMap(&p, buf.data(), &col, &row);
  std::vector<int> v;
  for (int c = p.dst_x; c < p.dst_x + p.dst_w; ++c) v.push_back(col[c]);
  return v;
}

TEST(ScaleMap, IdentityMirrorAndReduction) {
  PAINT_PARM_t p{};
  p.src_w = 4, p.dst_w = 4, p.src_h = 1, p.dst_h = 1, p.dst_x = 5;
  EXPECT_EQ(Columns(p), (std::vector<int>{0, 1, 2, 3}));
  // A negative source width asks for the mirrored map over the same four columns.
  p.src_w = -4;
  EXPECT_EQ(Columns(p), (std::vector<int>{3, 2, 1, 0}));
  // Positions are k * 10 / 3 rounded down: 0, 3, 6.
  p.src_w = 10, p.dst_w = 3, p.src_x = 0;
  EXPECT_EQ(Columns(p), (std::vector<int>{0, 3, 6}));
  // Sixteenths: 16 x src_x + 16 x src_w x k / dst_w.
  p.src_x = 1, p.src_w = 3, p.dst_w = 2;
  // Two column entries and one row entry.
  std::vector<INT16> buf(3);
  INT16 *col, *row;
  Image_SetScaleMapWithFraction(&p, buf.data(), &col, &row);
  EXPECT_EQ(col[5], 16);
  // 16 + 16 * 3 * 1 / 2 = 40 sixteenths, which is source column 2.5.
  EXPECT_EQ(col[6], 16 + 24);
}

// The second argument of the filters is the row length in pixels, so the 25 white pixels form a 5
// x 5 picture and each filter averages a block from its top left corner.
TEST(AverageFilters, Rgb565BlocksUseTheTableDivisors) {
  std::vector<uint16_t> white(25, 0xFFFF);
  EXPECT_EQ(AverageFilter2x2(white.data(), 5), 0xFFFF);
  // 3 x 3: (31 x 9 x 7) / 64 = 30 for red and blue, (63 x 9 x 7) / 64 = 62.
  EXPECT_EQ(AverageFilter3x3(white.data(), 5), (uint16_t)(30 << 11 | 62 << 5 | 30));
  EXPECT_EQ(AverageFilter4x4(white.data(), 5), 0xFFFF);
  // An exact mean would give 31, 63, 31; the divisor used for 25 pixels lands slightly below it.
  EXPECT_EQ(AverageFilter5x5(white.data(), 5), (uint16_t)(30 << 11 | 61 << 5 | 30));
  const uint16_t block[4] = {0xF800, 0x0000, 0x0000, 0x001F};
  // Each channel is averaged by itself and rounded down: one full red among four pixels is 31 / 4
  // = 7, and blue likewise. No bits may leak into green.
  EXPECT_EQ(AverageFilter2x2(block, 2), (uint16_t)(7 << 11 | 7));
}

TEST(AverageFilters, RowAverages) {
  uint8_t a[3] = {10, 255, 0}, b[3] = {20, 1, 0}, out[3];
  AverageRow_KeepSrc(a, b, out, 3);
  EXPECT_EQ(out[0], 15);
  // 255 + 1 does not fit in 8 bits, so the sum must be formed in a wider type before halving.
  EXPECT_EQ(out[1], 128);
  // Unlike AverageRow_KeepSrc, this one writes the averages over its first row.
  AverageRow(a, b, 2);
  EXPECT_EQ(a[0], 15);
  EXPECT_EQ(a[2], 0);  // past n: untouched
}

// The last argument is the step in sixteenths of a source pixel, so 64 takes every fourth pixel
// and maps 16 x 16 onto 4 x 4.
TEST(ScaleDown, StillPicksNearestOrAverages) {
  RunPlatform([&] {
    std::vector<uint16_t> src(16 * 16);
    // Red equals the column number in every row, so averaging over rows changes nothing and the
    // expected values depend on the column alone.
    for (int i = 0; i < 256; ++i) src[i] = (uint16_t)((i % 16) << 11);
    std::vector<uint16_t> dst(4 * 4);
    // The setting is kept between calls and decides how the same scaling call below behaves, so it
    // is set explicitly before each one.
    SetAverageFilter(0);
    EXPECT_EQ(GetAverageFilterSetting(), 0);
    ScaleDownFilterStill(src.data(), 16, dst.data(), 4, 4, 4, 64);
    // Nearest: column (c x 64 + 8) >> 4 = 4c.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(dst[c], src[4 * c]) << c;
    // With the filter on, output column 1 covers reds 4 to 7: 22 a row, 88 over four rows, and 88
    // / 16 rounds down to 5.
    SetAverageFilter(1);
    ScaleDownFilterStill(src.data(), 16, dst.data(), 4, 4, 4, 64);
    // 4 x 4 mean of reds 4c .. 4c+3.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(dst[c] >> 11, (4 * c * 4 + 6) * 4 / 16) << c;
  });
}

// A UYVY picture of one colour.
std::vector<uint8_t> Uyvy(int w, int h, uint8_t y, uint8_t u, uint8_t v) {
  // Two pixels share four bytes in the order U, Y, V, Y, so w * h must be even or the fill would
  // run past the end.
  std::vector<uint8_t> p((size_t)w * h * 2);
  for (size_t i = 0; i < p.size(); i += 4) p[i] = u, p[i + 1] = y, p[i + 2] = v, p[i + 3] = y;
  return p;
}

TEST(ScaleDown, UyvyToRgbFillsItsWorkBufferFromTheSource) {
  RunPlatform([&] {
    // A flat colour scaled by 2.5: every output pixel is that colour (the
    // work buffer must hold the source rows, not stale heap bytes).
    for (auto [y, u, v] :
         {std::tuple{128, 128, 128}, std::tuple{81, 90, 240}, std::tuple{235, 128, 128}}) {
      const auto src = Uyvy(40, 30, (uint8_t)y, (uint8_t)u, (uint8_t)v);
      // The 0x1234 fill makes an output pixel that was never written fail the comparison.
      std::vector<uint16_t> out(16 * 12, 0x1234);
      // This function counts its step in 1/256 of a source pixel, not in sixteenths: 640 is 2.5,
      // which takes 40 x 30 to 16 x 12. The source stride of 80 is in bytes, the output stride of
      // 16 in pixels.
      EXPECT_EQ(ScaleDownFilterUyvyRgb(src.data(), 80, 40, out.data(), 16, 16, 12, 640), 1);
      // Fixed-point conversion with factors over 256 and no stretching of the luma range. For Y
      // 81, U 90, V 240 it gives red 81 + 157 = 238, green 81 - 67 = 14 and blue 81 - 68 = 13.
      const int r = std::clamp(y + ((359 * (v - 128)) >> 8), 0, 255);
      const int g = std::clamp(y - ((88 * (u - 128) + 183 * (v - 128)) >> 8), 0, 255);
      const int b = std::clamp(y + ((454 * (u - 128)) >> 8), 0, 255);
      for (uint16_t px : out) EXPECT_EQ(px, Pack565(r, g, b));
    }
    // A vertical split: left half black, right half white; output columns
    // follow the split.
    std::vector<uint8_t> split((size_t)40 * 8 * 2);
    for (int row = 0; row < 8; ++row)
      for (int x = 0; x < 40; x += 2) {
        uint8_t* p = &split[(size_t)row * 80 + 2 * x];
        // Chroma of 128 is neutral, so both halves come out as plain greys with the luma as their
        // value.
        p[0] = p[2] = 128;
        p[1] = p[3] = x < 20 ? 16 : 235;
      }
    std::vector<uint16_t> out(10 * 2);
    // Step 1024 is four source pixels: output column 0 covers columns 0 to 3, all dark, and column
    // 9 covers 36 to 39, all bright.
    EXPECT_EQ(ScaleDownFilterUyvyRgb(split.data(), 80, 40, out.data(), 10, 10, 2, 1024), 1);
    EXPECT_EQ(out[0], Pack565(16, 16, 16));
    EXPECT_EQ(out[9], Pack565(235, 235, 235));
    // A step below 256 would enlarge the picture; the call refuses it and returns 0.
    EXPECT_EQ(ScaleDownFilterUyvyRgb(split.data(), 80, 40, out.data(), 10, 10, 2, 255), 0);
  });
}

TEST(ScaleDown, UyvyPackedAndPlanarKeepAFlatColour) {
  RunPlatform([&] {
    auto src = Uyvy(64, 32, 100, 60, 200);
    std::vector<uint8_t> packed(16 * 8 * 2);
    // Both strides are in bytes, 64 * 2 and 16 * 2. Step 64 in sixteenths takes 64 x 32 to 16 x 8.
    ScaleDownFilterUYVY(src.data(), 128, packed.data(), 32, 16, 8, 64);
    for (size_t i = 0; i < packed.size(); i += 4) {
      EXPECT_EQ(packed[i], 60);
      EXPECT_EQ(packed[i + 1], 100);
      EXPECT_EQ(packed[i + 2], 200);
    }
    // Steps of 1.5, 2.5, 3.5 and 4.5 source pixels, none of them whole. At 24 the output is 10 x
    // 20, whose rows span 30 of the 32 source rows.
    for (int step : {24, 40, 56, 72}) {
      auto s = Uyvy(64, 32, 100, 60, 200);
      std::vector<uint8_t> y(16 * 32, 0), u(8 * 32, 0), v(8 * 32, 0);
      ScaleDownFilterYUV(s.data(), 128, y.data(), u.data(), v.data(), 16, 16 * 16 / step,
                         32 * 16 / step - 1, step, FALSE);
      EXPECT_EQ(y[0], 100) << step;
      EXPECT_EQ(u[0], 60) << step;
      EXPECT_EQ(v[0], 200) << step;
    }
  });
}

TEST(ScaleDown, UnsupportedStepIsReported) {
  RunPlatform([&] {
    // Must be declared before the call, or the report would fail the run. Since RunPlatform lets
    // reports return, the scaler comes back and the checks below can show that it left the output
    // alone.
    capture::ExpectReports(ASSERTION_ASSERT, "unsupported scale-down step");
    std::vector<uint16_t> src(64), dst(4, 0x5555);
    ScaleDownFilterStill(src.data(), 8, dst.data(), 2, 2, 2, 100);
    EXPECT_EQ(dst[0], 0x5555);
    EXPECT_EQ(capture::Reports().size(), 1u);
  });
}

TEST(ImageDraw, RotatesAndMirrors) {
  RunPlatform([&] {
    // 2 x 3 source (a b / c d / e f) of 16-bit pixels 1..6.
    const uint16_t src[6] = {1, 2, 3, 4, 5, 6};
    PAINT_PARM_t p{};
    // Strides are in bytes: two 16-bit pixels make 4. The turned picture is 3 x 2, so the
    // destination sizes and stride are swapped to match.
    p.src_w = 2, p.src_h = 3, p.src_stride = 4;
    p.dst_w = 3, p.dst_h = 2, p.dst_stride = 6;
    uint16_t dst[6] = {};
    EXPECT_EQ(
        Image_Draw(reinterpret_cast<const UINT8*>(src), IMAGE_TYPE_COLOR_565,
                   reinterpret_cast<UINT8*>(dst), IMAGE_TYPE_COLOR_565, IMAGE_DRAW_R90_FN, &p),
        0);
    // The first output row is the left source column read from the bottom up: 5, 3, 1.
    const uint16_t rotated[6] = {5, 3, 1, 6, 4, 2};  // 90 degrees clockwise
    EXPECT_EQ(0, std::memcmp(dst, rotated, sizeof dst));
    p.dst_w = 2, p.dst_h = 3, p.dst_stride = 4;
    EXPECT_EQ(
        Image_Draw(reinterpret_cast<const UINT8*>(src), IMAGE_TYPE_COLOR_565,
                   reinterpret_cast<UINT8*>(dst), IMAGE_TYPE_COLOR_565, IMAGE_DRAW_R0_FXY, &p),
        0);
    // Mirroring both ways reverses the pixel order, the same as a half turn.
    const uint16_t both[6] = {6, 5, 4, 3, 2, 1};
    EXPECT_EQ(0, std::memcmp(dst, both, sizeof dst));
    // 24-bit: three bytes copied in order, columns mirrored.
    const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    uint8_t out[6] = {};
    PAINT_PARM_t q{};
    q.src_w = 2, q.src_h = 1, q.src_stride = 6, q.dst_w = 2, q.dst_h = 1, q.dst_stride = 6;
    EXPECT_EQ(
        Image_Draw(rgb, IMAGE_TYPE_COLOR_888, out, IMAGE_TYPE_COLOR_888, IMAGE_DRAW_R0_FY, &q), 0);
    // The pixels swap places, but the three bytes inside each keep their order.
    const uint8_t mirrored[6] = {4, 5, 6, 1, 2, 3};
    EXPECT_EQ(0, std::memcmp(out, mirrored, 6));
    // Differing source and destination types give -4; matching types of an unsupported kind, here
    // ARGB, give -3.
    EXPECT_EQ(Image_Draw(rgb, IMAGE_TYPE_COLOR_888, out, IMAGE_TYPE_COLOR_565, 0, &q), -4);
    EXPECT_EQ(Image_Draw(rgb, IMAGE_TYPE_COLOR_ARGB, out, IMAGE_TYPE_COLOR_ARGB, 0, &q), -3);
  });
}

TEST(ImageDraw, YuvFrameScalesEachPlane) {
  RunPlatform([&] {
    // 8 x 4 frame: Y = 10 + x, U = 100 + x, V = 200 + x; halved to 4 x 2.
    std::vector<uint8_t> src(8 * 4 + 2 * 4 * 2);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) src[y * 8 + x] = (uint8_t)(10 + x);
    // Chroma has half the width and height, 4 x 2 a plane: U starts at 32, right after the 8 * 4
    // luma bytes, and V at 40.
    for (int i = 0; i < 8; ++i)
      src[32 + i] = (uint8_t)(100 + i % 4), src[40 + i] = (uint8_t)(200 + i % 4);
    PAINT_PARM_t p{};
    p.src_w = 8, p.src_h = 4, p.src_stride = 8, p.dst_w = 4, p.dst_h = 2, p.dst_stride = 4;
    std::vector<uint8_t> dst(4 * 2 + 2 * 2 * 1, 0);
    EXPECT_EQ(Image_DoDrawYuv_Frame(src.data(), dst.data(), 4, &p), 0);
    // Output column 1 comes from source column 2, so 10 + 2 = 12. In the output, luma fills bytes
    // 0 to 7, U 8 and 9, V 10 and 11, and the chroma planes are halved in the same way.
    EXPECT_EQ(dst[1], 12);
    EXPECT_EQ(dst[8], 100);
    EXPECT_EQ(dst[9], 102);
    EXPECT_EQ(dst[10], 200);
    EXPECT_EQ(dst[11], 202);
  });
}

TEST(ImageApi, InfoEncodeAndQuality) {
  RunPlatform([&] {
    capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
    // Null data is reported once and answered with MEDIA_UNKNOWN, whereas null result pointers are
    // accepted, as the next calls show.
    EXPECT_EQ(Image_GetInfo(nullptr, 10, nullptr, nullptr, nullptr), MEDIA_UNKNOWN);
    EXPECT_EQ(capture::Reports().size(), 1u);
    const Bytes png = MakePng(PngSpec{});
    EXPECT_EQ(Image_GetInfo(png.data(), (UINT32)png.size(), nullptr, nullptr, nullptr), MEDIA_PNG);
    // Starting from 7 proves that both fields are written: a still picture counts as one frame and
    // one loop.
    ANIMATION_INFO_t ani{7, 7};
    INT32 w = 0;
    EXPECT_EQ(Image_GetInfo(png.data(), (UINT32)png.size(), &w, nullptr, &ani), MEDIA_PNG);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(ani.frames, 1);
    EXPECT_EQ(ani.loops, 1);
    Bytes out(8 * 8 * 2);
    // A planar 4:2:0 target is refused for a PNG with -5.
    EXPECT_EQ(Image_Decode(png.data(), (UINT32)png.size(), out.data(), IMAGE_TYPE_YUV_PLANAR_420,
                           nullptr, 0),
              -5);
  });
}

}  // namespace
