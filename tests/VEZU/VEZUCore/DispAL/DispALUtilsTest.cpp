// Tests of the display layer's pixel utilities: the alpha table (100, 99 and
// 0), dimming, merges clipped at every edge of the destination, chroma key
// and per-pixel alpha, nearest-neighbour scaling, every rotation and
// mirror, and YUV 4:2:0 input of odd size in its three layouts.
//
// The utilities touch no platform service, so these run on the test thread.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DispAL.h"

namespace {

DispALUtilsImageProp Image(std::vector<UINT16>& px, INT32 w, INT32 h) {
  return DispALUtilsImageProp{0, 0, w, h, px.data(), SCN_MGR_COLOR_FORMAT_RGB565};
}

// The blend rule written out on its own, for the table below.
UINT16 ReferenceBlend(UINT16 d, UINT16 s, int a) {
  auto r8 = [](UINT16 p) { return (p >> 11) << 3; };
  auto g8 = [](UINT16 p) { return ((p >> 5) & 0x3F) << 2; };
  auto b8 = [](UINT16 p) { return (p & 0x1F) << 3; };
  const int r = (r8(d) * (255 - a) + r8(s) * a + 255) >> 8;
  const int g = (g8(d) * (255 - a) + g8(s) * a + 255) >> 8;
  const int b = (b8(d) * (255 - a) + b8(s) * a + 255) >> 8;
  return (UINT16)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

TEST(DispALAlpha, LevelToAlphaTable) {
  const std::pair<int, int> table[] = {{0, 0},    {1, 2},     {50, 128},  {98, 250},
                                       {99, 253}, {100, 255}, {101, 255}, {255, 255}};
  for (auto [level, alpha] : table)
    EXPECT_EQ(DispALUtilsAlphaOfLevel(level), alpha) << "level " << level;
}

TEST(DispALAlpha, ValueMergeAt100And99And0) {
  constexpr UINT16 kDst = 0x1234, kSrc = 0xF81F;
  struct Case {
    UINT8 level;
    UINT16 expected;
  } cases[] = {{100, kSrc}, {99, ReferenceBlend(kDst, kSrc, 253)}, {0, kDst}};
  for (const Case& c : cases) {
    std::vector<UINT16> d{kDst}, s{kSrc};
    DispALUtilsImageProp dst = Image(d, 1, 1), src = Image(s, 1, 1);
    const ScnMgrRect crop{0, 0, 1, 1};
    ASSERT_TRUE(DispALUtilsMerge(&dst, &src, &crop, 0, 0, SCN_MGR_MERGE_ALPHA_BLEND_VALUE, &c.level,
                                 nullptr, 0, nullptr));
    EXPECT_EQ(d[0], c.expected) << "level " << (int)c.level;
  }
  // 99 is not the source: the blend really happens.
  EXPECT_NE(ReferenceBlend(kDst, kSrc, 253), kSrc);
}

TEST(DispALAlpha, DimmingHalvesEveryComponentExceptTheSkipColour) {
  const UINT8 level = 100;
  const UINT16 skip = 0x07E0;
  std::vector<UINT16> d{0, 0, 0}, s{0xFFFF, 0x07E0, 0xF800};
  DispALUtilsImageProp dst = Image(d, 3, 1), src = Image(s, 3, 1);
  const ScnMgrRect crop{0, 0, 3, 1};
  ASSERT_TRUE(DispALUtilsMerge(&dst, &src, &crop, 0, 0, SCN_MGR_MERGE_ALPHA_BLEND_VALUE, &level,
                               nullptr, 1, &skip));
  EXPECT_EQ(d[0], 0x7BCF);
  EXPECT_EQ(d[1], 0x07E0);  // the skip colour stays
  EXPECT_EQ(d[2], 0x7800);
}

TEST(DispALAlpha, MatrixTakesOneLevelPerPixelInOrder) {
  const UINT8 levels[4] = {100, 0, 100, 0};
  std::vector<UINT16> d(4, 0x0000), s(4, 0xFFFF);
  DispALUtilsImageProp dst = Image(d, 2, 2), src = Image(s, 2, 2);
  const ScnMgrRect crop{0, 0, 2, 2};
  ASSERT_TRUE(DispALUtilsMerge(&dst, &src, &crop, 0, 0, SCN_MGR_MERGE_ALPHA_BLEND_MATRIX, levels,
                               nullptr, 0, nullptr));
  EXPECT_EQ(d, (std::vector<UINT16>{0xFFFF, 0x0000, 0xFFFF, 0x0000}));
}

TEST(DispALMerge, ChromaKeyLeavesKeyPixelsAndTypesAboveFiveChangeNothing) {
  const UINT16 key = 0xF81F;
  std::vector<UINT16> d(3, 0x1111), s{0x2222, key, 0x3333};
  DispALUtilsImageProp dst = Image(d, 3, 1), src = Image(s, 3, 1);
  const ScnMgrRect crop{0, 0, 3, 1};
  ASSERT_TRUE(DispALUtilsMerge(&dst, &src, &crop, 0, 0, SCN_MGR_MERGE_CHROMAKEY, &key, nullptr, 0,
                               nullptr));
  EXPECT_EQ(d, (std::vector<UINT16>{0x2222, 0x1111, 0x3333}));
  std::vector<UINT16> d2(3, 0x1111);
  DispALUtilsImageProp dst2 = Image(d2, 3, 1);
  ASSERT_TRUE(DispALUtilsMerge(&dst2, &src, &crop, 0, 0, 9, &key, nullptr, 0, nullptr));
  EXPECT_EQ(d2, std::vector<UINT16>(3, 0x1111));
}

// A destination with guard pixels around it: a surface half off any edge
// writes only its visible half and nothing outside the buffer.
TEST(DispALMerge, HalfOffEveryEdgeClipsAndLeavesTheBufferIntact) {
  constexpr int W = 8, H = 6, S = 4, G = 64;
  struct Case {
    const char* side;
    int dx, dy;
  } cases[] = {{"left", -2, 1},      {"top", 2, -2},       {"right", W - 2, 1},
               {"bottom", 2, H - 2}, {"top-left", -3, -3}, {"bottom-right", W - 1, H - 1},
               {"far left", -10, 0}};
  for (const Case& c : cases) {
    std::vector<UINT16> mem(G + W * H + G, 0xDEAD);
    std::fill(mem.begin() + G, mem.begin() + G + W * H, 0x0000);
    std::vector<UINT16> s(S * S);
    for (int i = 0; i < S * S; ++i) s[i] = (UINT16)(0x100 + i);
    DispALUtilsImageProp dst{0, 0, W, H, mem.data() + G, SCN_MGR_COLOR_FORMAT_RGB565};
    DispALUtilsImageProp src = Image(s, S, S);
    const ScnMgrRect crop{0, 0, S, S};
    for (INT32 type : {SCN_MGR_MERGE_OVERWRITE, SCN_MGR_MERGE_ALPHA_BLEND_VALUE}) {
      const UINT8 level = 100;
      ASSERT_TRUE(
          DispALUtilsMerge(&dst, &src, &crop, c.dx, c.dy, type, &level, nullptr, 0, nullptr));
      for (int i = 0; i < G; ++i) {
        ASSERT_EQ(mem[i], 0xDEAD) << c.side << ": wrote before the buffer";
        ASSERT_EQ(mem[G + W * H + i], 0xDEAD) << c.side << ": wrote after the buffer";
      }
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const int sx = x - c.dx, sy = y - c.dy;
          const bool in = sx >= 0 && sy >= 0 && sx < S && sy < S;
          EXPECT_EQ(mem[G + y * W + x], in ? s[sy * S + sx] : 0)
              << c.side << " at " << x << "," << y;
        }
    }
  }
}

TEST(DispALResize, TwoByTwoToFourByFourRepeatsColumnsAndRows) {
  std::vector<UINT16> in{1, 2, 3, 4}, out(16, 0);
  DispALUtilsImageProp i = Image(in, 2, 2), o = Image(out, 4, 4);
  ASSERT_TRUE(DispALUtilsRGBResize(&i, &o));
  // sx = sy = 64: columns 0, 0, 1, 1; rows (64 i) >> 8 = 0, 0, 0, 0.
  EXPECT_EQ(out, (std::vector<UINT16>{1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2}));
}

TEST(DispALResize, DownscaleAndOddWidthsAgreeWithTheFormula) {
  constexpr int IW = 7, IH = 5, OW = 5, OH = 3;
  std::vector<UINT16> in(IW * IH), out(OW * OH);
  for (int k = 0; k < IW * IH; ++k) in[k] = (UINT16)k;
  DispALUtilsImageProp i = Image(in, IW, IH), o = Image(out, OW, OH);
  ASSERT_TRUE(DispALUtilsRGBResize(&i, &o));
  const unsigned sx = ((IW - 1) << 8) / OW, sy = ((IH - 1) << 8) / OH;
  for (int r = 0; r < OH; ++r)
    for (int c = 0; c < OW; ++c) {
      const int row = std::min<int>((sy * r) >> 8, IH - 1), col = (sx * c + 128) >> 8;
      EXPECT_EQ(out[r * OW + c], in[row * IW + col]) << r << "," << c;
    }
}

TEST(DispALRotate, EveryRotationOfAThreeByTwoImage) {
  // a b c
  // d e f
  const std::vector<UINT16> in{'a', 'b', 'c', 'd', 'e', 'f'};
  struct Case {
    INT32 rotation;
    std::vector<UINT16> out;
  } cases[] = {
      {SCN_MGR_ROTATION_NONE, {'a', 'b', 'c', 'd', 'e', 'f'}},
      {SCN_MGR_ROTATION_90, {'d', 'a', 'e', 'b', 'f', 'c'}},  // 2 wide, 3 tall
      {SCN_MGR_ROTATION_180, {'f', 'e', 'd', 'c', 'b', 'a'}},
      {SCN_MGR_ROTATION_270, {'c', 'f', 'b', 'e', 'a', 'd'}},  // 2 wide, 3 tall
      {SCN_MGR_ROTATION_NONE_LR, {'c', 'b', 'a', 'f', 'e', 'd'}},
      {SCN_MGR_ROTATION_NONE_UD, {'d', 'e', 'f', 'a', 'b', 'c'}},
      {6, {0, 0, 0, 0, 0, 0}},  // above 5: nothing
  };
  for (const Case& c : cases) {
    std::vector<UINT16> src = in, out(6, 0);
    DispALUtilsImageProp i = Image(src, 3, 2), o = Image(out, 3, 2);
    ASSERT_TRUE(DispALUtilsRotate(&i, &o, c.rotation));
    EXPECT_EQ(out, c.out) << "rotation " << c.rotation;
  }
}

TEST(DispALRotate, NinetyDegreesPutsTheLeftPixelOnTop) {
  std::vector<UINT16> in{0x1111, 0x2222}, out(2, 0);
  DispALUtilsImageProp i = Image(in, 2, 1), o = Image(out, 1, 2);
  ASSERT_TRUE(DispALUtilsRotate(&i, &o, SCN_MGR_ROTATION_90));
  EXPECT_EQ(out, (std::vector<UINT16>{0x1111, 0x2222}));
}

TEST(DispALRotate, LeftRightMirrorInPlaceAndNoOtherInPlaceForm) {
  std::vector<UINT16> px{1, 2, 3, 4, 5, 6};
  DispALUtilsImageProp i = Image(px, 3, 2);
  ASSERT_TRUE(DispALUtilsRotate(&i, nullptr, SCN_MGR_ROTATION_NONE_LR));
  EXPECT_EQ(px, (std::vector<UINT16>{3, 2, 1, 6, 5, 4}));
  EXPECT_FALSE(DispALUtilsRotate(&i, nullptr, SCN_MGR_ROTATION_NONE_UD));
}

// ---- YUV ---------------------------------------------------------------------------------
int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
UINT16 ReferenceYuv(int y, int cb, int cr) {
  const int x = cr - 128, u = cb - 128;
  const int r = Clamp(y + ((91881 * x + 32768) >> 16));
  const int g = Clamp(y + (((32768 - 22554 * u) + (-46802 * x)) >> 16));
  const int b = Clamp(y + ((116130 * u + 32768) >> 16));
  return (UINT16)(((r >> 3) << 11) | ((g >> 3) << 6) | (b >> 3));
}

// Green keeps its top five bits, in bits 6..10; bit 5 stays clear.
TEST(DispALYuv, GreenKeepsItsTopFiveBitsInBits6To10) {
  struct Case {
    UINT8 y;
    UINT16 out;
  } cases[] = {
      {255, 0xFFDF},  // white: bit 5 clear
      {4, 0x0000},    // green 4 >> 3 = 0
      {8, 0x0841},    // 8 >> 3 = 1 in red, green (bit 6) and blue
      {12, 0x0841},   // the lowest three bits of each component are dropped
  };
  for (const Case& c : cases) {
    const UINT8 pixel[] = {c.y, 128, 128};  // 1 x 1: Y, Cb, Cr
    UINT16 out = 0;
    ASSERT_TRUE(DispALUtilsConvertYUV420ToRGB565Video(pixel, &out, 1, 1));
    EXPECT_EQ(out, c.out) << (int)c.y;
  }
}

TEST(DispALYuv, OddThreeByThreePlanarUsesOneChromaSamplePerTwoByTwoBlock) {
  // Y 3 x 3, Cb and Cr 2 x 2 each.
  const UINT8 Y[9] = {10, 60, 110, 160, 210, 250, 30, 90, 200};
  const UINT8 Cb[4] = {90, 170, 60, 200};
  const UINT8 Cr[4] = {200, 40, 128, 100};
  std::vector<UINT8> in(Y, Y + 9);
  in.insert(in.end(), Cb, Cb + 4);
  in.insert(in.end(), Cr, Cr + 4);
  std::vector<UINT16> out(9, 0);
  ASSERT_TRUE(DispALUtilsConvertYUV420ToRGB565Video(in.data(), out.data(), 3, 3));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const int k = (r / 2) * 2 + c / 2;  // the odd column and row use their pair's sample
      EXPECT_EQ(out[r * 3 + c], ReferenceYuv(Y[r * 3 + c], Cb[k], Cr[k])) << r << "," << c;
    }
}

TEST(DispALYuv, LinePackedCrCbPairsGiveTheSamePixels) {
  const UINT8 Y[8] = {16, 80, 144, 208, 235, 100, 50, 0};  // 4 x 2
  const UINT8 pairs[4] = {180, 60, 90, 220};               // (Cr, Cb) x 2 for the chroma row
  std::vector<UINT8> in(Y, Y + 8);
  in.insert(in.end(), pairs, pairs + 4);
  std::vector<UINT16> out(8, 0);
  DispALUtilsImageProp i{0, 0, 4, 2, in.data(), SCN_MGR_COLOR_FORMAT_YCBCR_420_LP_VU};
  DispALUtilsImageProp o{0, 0, 4, 2, out.data(), SCN_MGR_COLOR_FORMAT_RGB565};
  ASSERT_TRUE(DispALUtilsYUV420LNPKToRGB565(&i, &o));
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) {
      const int cr = pairs[(c / 2) * 2], cb = pairs[(c / 2) * 2 + 1];
      EXPECT_EQ(out[r * 4 + c], ReferenceYuv(Y[r * 4 + c], cb, cr)) << r << "," << c;
    }
}

TEST(DispALYuv, PlanarToInterleavedAndFramePackToLinePackAreByteExact) {
  // 4 x 2: Y 8 bytes, then 2 U and 2 V.
  const std::vector<UINT8> planar{1, 2, 3, 4, 5, 6, 7, 8, 0xA0, 0xA1, 0xB0, 0xB1};
  std::vector<UINT8> out(12, 0);
  DispALUtilsImageProp i{
      0, 0, 4, 2, const_cast<UINT8*>(planar.data()), SCN_MGR_COLOR_FORMAT_YCBCR_420_PLANAR};
  DispALUtilsImageProp o{0, 0, 4, 2, out.data(), SCN_MGR_COLOR_FORMAT_YCBCR_420_LP_VU};
  ASSERT_TRUE(DispALUtilsYUV420PlanarToInterleaved(&i, &o));
  EXPECT_EQ(out, (std::vector<UINT8>{1, 2, 3, 4, 5, 6, 7, 8, 0xB0, 0xA0, 0xB1, 0xA1}));
  std::vector<UINT8> lp(12, 0);
  ASSERT_TRUE(DispALUtilsConvertFramePacktoLinePack(planar.data(), lp.data(), 4, 2));
  EXPECT_EQ(lp, (std::vector<UINT8>{1, 2, 3, 4, 5, 6, 7, 8, 0xA0, 0xB0, 0xA1, 0xB1}));
  EXPECT_FALSE(DispALUtilsConvertFramePacktoLinePack(nullptr, lp.data(), 4, 2));
}

TEST(DispALRouting, SoftwareRowsForDevicesZeroToTwoAndNoneForThree) {
  for (INT32 d = 0; d < 3; ++d) {
    const DispALScnFunctions* row = _DispALGetScnFunctions(d);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->_dispALDisplaySurface, &_DispALSwDisplaySurface);
    EXPECT_EQ(row->_dispALIsHardwareAwake(d), TRUE);
  }
  EXPECT_EQ(_DispALGetScnFunctions(3), nullptr);
  EXPECT_EQ(_DispALGetScnFunctions(4), nullptr);
  EXPECT_EQ(_DispALGetScnDeviceId(1), 1);
  EXPECT_EQ(_DispALGetScnDeviceId(7), -1);
}

}  // namespace
