// Tests of the colour conversion kernels against reference pixels computed
// here: the JFIF conversion in floating point (the fixed-point terms stay
// within one step of it), the fixed-point terms as stated for the exact
// values, a model of the error diffusion written from its description, and
// the layouts' byte orders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "yuv_convert.h"

namespace {

using Bytes = std::vector<uint8_t>;

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The stated terms; green from V with the C family's 2925 or the assembly's 3037.
struct Rgb {
  int r, g, b;
};
Rgb Convert(int y, int u, int v, int greenV = 2925) {
  return {Clamp(y + ((5743 * (v - 128) + 2048) >> 12)),
          Clamp(y - ((greenV * (v - 128) + 1410 * (u - 128) + 2048) >> 12)),
          Clamp(y + ((7258 * (u - 128) + 2048) >> 12))};
}
uint16_t P565(const Rgb& c) { return (uint16_t)((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)); }

// A planar frame with seeded samples, chroma varying per line.
struct Frame {
  int w, h;
  Bytes y, u, v;
  Frame(int width, int height, uint32_t seed) : w(width), h(height) {
    y.resize((size_t)w * h);
    u.resize((size_t)w * h / 4);
    v.resize((size_t)w * h / 4);
    uint32_t s = seed;
    auto next = [&] { return (uint8_t)((s = s * 1103515245u + 12345u) >> 16); };
    for (auto& b : y) b = next();
    for (auto& b : u) b = next();
    for (auto& b : v) b = next();
  }
  int U(int x, int r) const { return u[(size_t)(r / 2) * (w / 2) + x / 2]; }
  int V(int x, int r) const { return v[(size_t)(r / 2) * (w / 2) + x / 2]; }
  int Y(int x, int r) const { return y[(size_t)r * w + x]; }
};

// The error diffusion as described: error line cleared per frame, left
// error per line, the yv12 forms limit the correction to +-20.
std::vector<uint16_t> DitherModel(const Frame& f, bool limited) {
  std::vector<uint16_t> out((size_t)f.w * f.h);
  std::vector<int> up(f.w, 0);
  for (int r = 0; r < f.h; ++r) {
    int left = 0;
    for (int c = 0; c < f.w; ++c) {
      const int s = up[c] + left;
      int yp;
      if (limited)
        yp = Clamp(f.Y(c, r) + (s > 41 ? 20 : s < -40 ? -20 : s >> 1));
      else
        yp = f.Y(c, r) + (s >> 1);
      const int u = f.U(c, r) - 128, v = f.V(c, r) - 128;
      const int R = Clamp(yp + ((5743 * v + 2048) >> 12) + 4);
      const int G = Clamp(yp - ((2925 * v + 1410 * u + 2048) >> 12) + 2);
      const int B = Clamp(yp + ((7258 * u + 2048) >> 12) + 4);
      out[(size_t)r * f.w + c] = (uint16_t)((R >> 3) << 11 | (G >> 2) << 5 | (B >> 3));
      const int shown = (77 * (R & ~7) + 150 * (G & ~3) + 29 * (B & ~7) + 128) >> 8;
      left = (int16_t)(yp - shown);
      up[c] = left;
    }
  }
  return out;
}

}  // namespace

TEST(YuvConvert, TermsAreJfifWithinOneStep) {
  for (int u = 0; u < 256; u += 5)
    for (int v = 0; v < 256; v += 5) {
      const int y = 128;
      const Rgb c = Convert(y, u, v);
      const double r = y + 1.402 * (v - 128), g = y - 0.714136 * (v - 128) - 0.344136 * (u - 128);
      const double b = y + 1.772 * (u - 128);
      EXPECT_NEAR(c.r, Clamp((int)std::lround(r)), 1) << u << "," << v;
      EXPECT_NEAR(c.g, Clamp((int)std::lround(g)), 1) << u << "," << v;
      EXPECT_NEAR(c.b, Clamp((int)std::lround(b)), 1) << u << "," << v;
    }
  EXPECT_EQ(Clip[512 - 1], 0);
  EXPECT_EQ(Clip[512 + 77], 77);
  EXPECT_EQ(Clip[768], 255);
  EXPECT_EQ(CC_BASE5[32 - 1], 0);
  EXPECT_EQ(CC_BASE5[32 + 31], 31);
  EXPECT_EQ(CC_BASE5[32 + 40], 31);
  EXPECT_EQ(CC_BASE6[32 + 63], 63);
  EXPECT_EQ(CC_BASE6[32 + 90], 63);
}

TEST(YuvConvert, DirectConvertersOnTheStatedValues) {
  struct Case {
    int y, u, v;
    uint16_t rgb565;
  };
  const Case cases[] = {{0, 128, 128, 0x0000}, {255, 128, 128, 0xFFFF}, {76, 85, 255, 0xF800}};
  for (const Case& c : cases) {
    // A 2 x 2 block of one colour through every direct form.
    const Bytes y(4, (uint8_t)c.y), u(1, (uint8_t)c.u), v(1, (uint8_t)c.v);
    uint16_t out[4] = {};
    yuv420Pl_to_rgb565_rot90_old(out, 2, y.data(), u.data(), v.data(), 2, 1, 2, 2);
    EXPECT_EQ(out[0], c.rgb565);
    const uint8_t yuyv[4] = {(uint8_t)c.y, (uint8_t)c.u, (uint8_t)c.y, (uint8_t)c.v};
    const uint8_t uyvy[4] = {(uint8_t)c.u, (uint8_t)c.y, (uint8_t)c.v, (uint8_t)c.y};
    YCbYCr_to_rgb565(out, 2, yuyv, 2, 2, 1);
    EXPECT_EQ(out[1], c.rgb565);
    CbYCrY_to_rgb565(out, 2, uyvy, 2, 2, 1);
    EXPECT_EQ(out[0], c.rgb565);
    uint16_t p555[4];
    yv12_to_rgb555(p555, 2, y.data(), u.data(), v.data(), 2, 1, 2, 2);
    const Rgb k = Convert(c.y, c.u, c.v);
    EXPECT_EQ(p555[3], (uint16_t)((k.r >> 3) << 10 | (k.g >> 3) << 5 | (k.b >> 3)));
    uint32_t argb[4];
    yv12_to_rgba32(argb, 2, y.data(), u.data(), v.data(), 2, 1, 2, 2);
    EXPECT_EQ(argb[2], 0xFF000000u | (uint32_t)k.r << 16 | (uint32_t)k.g << 8 | (uint32_t)k.b);
  }
}

TEST(YuvConvert, BlocksUseChromaLineHalfTheLumaLine) {
  const Frame f(16, 8, 3);
  std::vector<uint16_t> p555(16 * 8);
  std::vector<uint32_t> argb(16 * 8);
  yuv420Pl_to_rgb555(p555.data(), 16, f.y.data(), f.u.data(), f.v.data(), 16, 8, 16, 8);
  yv12_to_rgba32(argb.data(), 16, f.y.data(), f.u.data(), f.v.data(), 16, 8, 16, 8);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 16; ++c) {
      // Luma line 2 takes chroma line 1, line 3 as well.
      const Rgb k = Convert(f.Y(c, r), f.U(c, r), f.V(c, r));
      ASSERT_EQ(p555[r * 16 + c], (uint16_t)((k.r >> 3) << 10 | (k.g >> 3) << 5 | (k.b >> 3)))
          << c << "," << r;
      ASSERT_EQ(argb[r * 16 + c], 0xFF000000u | (uint32_t)k.r << 16 | (uint32_t)k.g << 8 | k.b);
    }
}

TEST(YuvConvert, ErrorDiffusionMatchesItsModelAndLimits) {
  const Frame f(32, 12, 7);
  std::vector<uint16_t> pl(32 * 12), yv(32 * 12);
  yuv420Pl_to_rgb565(pl.data(), 32, f.y.data(), f.u.data(), f.v.data(), 32, 16, 32, 12);
  yv12_to_rgb565(yv.data(), 32, f.y.data(), f.u.data(), f.v.data(), 32, 16, 32, 12);
  EXPECT_EQ(pl, DitherModel(f, false));
  EXPECT_EQ(yv, DitherModel(f, true));
  // The semi-planar form: the same frame with its chroma interleaved.
  Bytes semi(f.y);
  for (size_t i = 0; i < f.u.size(); ++i) {
    semi.push_back(f.u[i]);
    semi.push_back(f.v[i]);
  }
  std::vector<uint16_t> sp(32 * 12);
  yuv420semi_to_rgb565(semi.data(), 32, 12, sp.data());
  EXPECT_EQ(sp, yv);

  // A flat grey that 5-6-5 cannot show: the dithered picture's mean
  // luminance is the wanted one, and the yv12 correction stays within 20.
  Frame grey(64, 16, 1);
  std::fill(grey.y.begin(), grey.y.end(), 101);
  std::fill(grey.u.begin(), grey.u.end(), 128);
  std::fill(grey.v.begin(), grey.v.end(), 128);
  std::vector<uint16_t> g(64 * 16);
  yv12_to_rgb565(g.data(), 64, grey.y.data(), grey.u.data(), grey.v.data(), 64, 32, 64, 16);
  double sum = 0;
  for (uint16_t p : g) {
    const int G = ((p >> 5) & 63) << 2;
    EXPECT_LE(std::abs(G - 101), 20 + 3);
    sum += (77 * (((p >> 11) & 31) << 3) + 150 * G + 29 * ((p & 31) << 3)) / 256.0;
  }
  EXPECT_NEAR(sum / g.size(), 101, 1.0);
}

TEST(YuvConvert, DitheringLineLimit) {
  const Frame wide(322, 2, 5);
  std::vector<uint16_t> out(322 * 2, 0xABCD);
  yuv420Pl_to_rgb565(out.data(), 322, wide.y.data(), wide.u.data(), wide.v.data(), 322, 161, 320,
                     2);
  EXPECT_NE(out[319], 0xABCD);  // 320 is the widest line
  EXPECT_EQ(out[320], 0xABCD);
  std::fill(out.begin(), out.end(), 0xABCD);
  yuv420Pl_to_rgb565(out.data(), 322, wide.y.data(), wide.u.data(), wide.v.data(), 322, 161, 322,
                     2);
  for (uint16_t p : out) ASSERT_EQ(p, 0xABCD);  // beyond the limit nothing is converted
}

TEST(YuvConvert, RotatedConvertersTurnClockwise) {
  const Frame f(8, 6, 9);
  // Output (x', y') shows source (x = y', y = height-1-x'); output lines
  // are `height` pixels long.
  std::vector<uint16_t> old(6 * 8), asmRot(6 * 8), asmStraight(8 * 6), dith(6 * 8);
  yuv420Pl_to_rgb565_rot90_old(old.data(), 6, f.y.data(), f.u.data(), f.v.data(), 8, 4, 8, 6);
  yuv420Pl_to_rgb565_rot90_ASM(asmRot.data(), 6, f.y.data(), f.u.data(), f.v.data(), 8, 4, 8, 6);
  yv12_to_rgb565_ASM(asmStraight.data(), 8, f.y.data(), f.u.data(), f.v.data(), 8, 4, 8, 6);
  yuv420Pl_to_rgb565_rot90(dith.data(), 6, f.y.data(), f.u.data(), f.v.data(), 8, 4, 8, 6);
  for (int yo = 0; yo < 8; ++yo)
    for (int xo = 0; xo < 6; ++xo) {
      const int sx = yo, sy = 6 - 1 - xo;
      ASSERT_EQ(old[yo * 6 + xo], P565(Convert(f.Y(sx, sy), f.U(sx, sy), f.V(sx, sy))));
      ASSERT_EQ(asmRot[yo * 6 + xo], asmStraight[sy * 8 + sx]);
    }
  // The dithered rotation: columns from the last, source line 0 first,
  // the error line indexed by output position.
  std::vector<int> up(6, 0);
  for (int c = 7; c >= 0; --c) {
    int left = 0;
    for (int r = 0; r < 6; ++r) {
      const int x = 5 - r;
      const int yp = f.Y(c, r) + ((up[x] + left) >> 1);
      const int u = f.U(c, r) - 128, v = f.V(c, r) - 128;
      const int R = Clamp(yp + ((5743 * v + 2048) >> 12) + 4);
      const int G = Clamp(yp - ((2925 * v + 1410 * u + 2048) >> 12) + 2);
      const int B = Clamp(yp + ((7258 * u + 2048) >> 12) + 4);
      ASSERT_EQ(dith[c * 6 + x], (uint16_t)((R >> 3) << 11 | (G >> 2) << 5 | (B >> 3)));
      left = (int16_t)(yp - ((77 * (R & ~7) + 150 * (G & ~3) + 29 * (B & ~7) + 128) >> 8));
      up[x] = left;
    }
  }
}

TEST(YuvConvert, AssemblyKernelsUseTheirOwnGreenCoefficient) {
  // V far from 128 tells 3037 from 2925.
  const Frame f(16, 4, 11);
  std::vector<uint16_t> out(16 * 4);
  yuv420Pl_to_rgb565_ASM(out.data(), 16, f.y.data(), f.u.data(), f.v.data(), 16, 8, 16, 4);
  bool differs = false;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 16; ++c) {
      const int y = f.Y(c, r), u = f.U(c, r) - 128, v = f.V(c, r) - 128;
      const int rt = (5743 * v + 2048) >> 12, gt = (3037 * v + 1410 * u + 2048) >> 12;
      const int bt = (7258 * u + 2048) >> 12;
      auto q5 = [](int i) { return i < 0 ? 0 : i > 31 ? 31 : i; };
      const int gi = std::max(0, (y - gt) >> 2);
      const uint16_t want =
          (uint16_t)(q5((y + rt) >> 3) << 11 | std::min(gi, 63) << 5 | q5((y + bt) >> 3));
      ASSERT_EQ(out[r * 16 + c], want) << c << "," << r;
      differs = differs || want != P565(Convert(y, u + 128, v + 128));
    }
  EXPECT_TRUE(differs);
  const uint8_t y1[4] = {76, 76, 76, 76}, u1 = 85, v1 = 255;
  uint16_t px[4];
  yv12_to_rgb565_ASM(px, 2, y1, &u1, &v1, 2, 1, 2, 2);
  EXPECT_EQ(px[0], 0xF800);
}

TEST(YuvConvert, LayoutMovesKeepEverySample) {
  const Frame f(8, 4, 13);
  // Planes with strides wider than the picture, to and from contiguous.
  Bytes contiguous(8 * 4 * 3 / 2);
  yuv420Pl_to_yuv(contiguous.data(), 8, f.y.data(), f.u.data(), f.v.data(), 8, 4, 8, 4);
  Bytes py(12 * 4, 0), pu(6 * 2, 0), pv(6 * 2, 0);
  yuv_to_yv12(py.data(), pu.data(), pv.data(), contiguous.data(), 8, 4, 12);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) ASSERT_EQ(py[r * 12 + c], f.Y(c, r));
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) {
      ASSERT_EQ(pu[r * 6 + c], f.U(2 * c, 2 * r));
      ASSERT_EQ(pv[r * 6 + c], f.V(2 * c, 2 * r));
    }
  // 4:2:0 -> 4:2:2 in both byte orders, destination stride 10 pixels.
  Bytes yuyv(10 * 2 * 4, 0), uyvy(10 * 2 * 4, 0);
  yuv420Pl_to_yuyv(yuyv.data(), 10, f.y.data(), f.u.data(), f.v.data(), 8, 4, 8, 4);
  yv12_to_uyvy(uyvy.data(), 10, f.y.data(), f.u.data(), f.v.data(), 8, 4, 8, 4);
  for (int r = 0; r < 4; ++r)
    for (int p = 0; p < 4; ++p) {
      const uint8_t* a = &yuyv[r * 20 + 4 * p];
      const uint8_t* b = &uyvy[r * 20 + 4 * p];
      ASSERT_EQ(a[0], f.Y(2 * p, r));
      ASSERT_EQ(a[1], f.U(2 * p, r));
      ASSERT_EQ(a[2], f.Y(2 * p + 1, r));
      ASSERT_EQ(a[3], f.V(2 * p, r));
      ASSERT_EQ(b[0], f.U(2 * p, r));
      ASSERT_EQ(b[1], f.Y(2 * p, r));
      ASSERT_EQ(b[3], f.Y(2 * p + 1, r));
    }
  // 4:2:2 -> 4:2:0: the C forms average the two lines' chroma, the
  // assembly form adds the halves.
  Bytes src(8 * 2 * 2);
  for (size_t i = 0; i < src.size(); ++i) src[i] = (uint8_t)(i * 29 + 1);
  Bytes y(8 * 2), u(4), v(4), ya(8 * 2), ua(4), va(4);
  uyvy_to_yuv420Pl(y.data(), u.data(), v.data(), src.data(), 8, 2, 8);
  uyvy_to_yuv420Pl_ASM(ya.data(), ua.data(), va.data(), src.data(), 8, 2, 8);
  EXPECT_EQ(y, ya);
  for (int p = 0; p < 4; ++p) {
    const int a = src[4 * p], b = src[16 + 4 * p];
    EXPECT_EQ(u[p], (a + b) >> 1);
    EXPECT_EQ(ua[p], (a >> 1) + (b >> 1));
    EXPECT_EQ(v[p], (src[4 * p + 2] + src[16 + 4 * p + 2]) >> 1);
    EXPECT_EQ(y[2 * p], src[4 * p + 1]);
  }
  Bytes yy(8 * 2), uu(4), vv(4);
  yuyv_to_yv12(yy.data(), uu.data(), vv.data(), src.data(), 8, 2, 8);
  EXPECT_EQ(yy[0], src[0]);
  EXPECT_EQ(uu[0], (src[1] + src[17]) >> 1);
  Bytes untouched(4, 0x77);
  yuyv_to_yv12(untouched.data(), untouched.data(), untouched.data(), src.data(), 8, 1, 8);
  EXPECT_EQ(untouched, Bytes(4, 0x77));  // fewer than two lines: nothing
}

TEST(YuvConvert, WindowedConverters) {
  // A 4 x 2 YUYV window at byte 4 of line 1 into (2, 1) of a 10-wide frame.
  Bytes yuyv(16 * 4);
  for (size_t i = 0; i < yuyv.size(); ++i) yuyv[i] = (uint8_t)(i * 13 + 50);
  std::vector<uint16_t> out(10 * 4, 0);
  yuv422_to_rgb565(out.data(), yuyv.data(), 10, 2, 1, 16, 4, 1, 4, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) {
      const uint8_t* q = &yuyv[(1 + r) * 16 + 4 + (c / 2) * 4];
      ASSERT_EQ(out[(1 + r) * 10 + 2 + c], P565(Convert(q[(c & 1) ? 2 : 0], q[1], q[3])));
    }
  EXPECT_EQ(out[0], 0);
  // Packed 4:2:0 line pairs: U Y0 Y1 groups above V Y0 Y1 groups.
  const Bytes pairs = {100, 10, 20, 110, 30, 40,   // line 0
                       200, 50, 60, 210, 70, 80};  // line 1
  std::vector<uint16_t> p(4 * 2, 0);
  yuv420_to_rgb565(p.data(), pairs.data(), 4, 0, 0, 6, 0, 0, 4, 2);
  EXPECT_EQ(p[0], P565(Convert(10, 100, 200)));
  EXPECT_EQ(p[1], P565(Convert(20, 100, 200)));
  EXPECT_EQ(p[3], P565(Convert(40, 110, 210)));
  EXPECT_EQ(p[4], P565(Convert(50, 100, 200)));
  EXPECT_EQ(p[7], P565(Convert(80, 110, 210)));
}
