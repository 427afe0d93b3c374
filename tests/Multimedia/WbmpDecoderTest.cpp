// The WBMP decoder against netpbm: seeded bitmaps written as PBM and turned
// into WBMP files by pbmtowbmp, decoded into every output type; plus the
// header and length rules.
#include <gtest/gtest.h>

#include <cstring>

#include "HostTools.h"
#include "ImageTestSupport.h"
#include "Image_API.h"
#include "Image_WBMP.h"

using namespace imgtest;

namespace {

// A raw PBM (P4) of seeded bits: 1 is black in PBM, white in WBMP.
Bytes MakePbm(int w, int h, uint32_t seed, std::vector<int>* white) {
  std::mt19937 rng(seed);
  const std::string header = "P4\n" + std::to_string(w) + " " + std::to_string(h) + "\n";
  Bytes pbm(header.begin(), header.end());
  const int rowBytes = (w + 7) / 8;
  white->assign((size_t)w * h, 0);
  for (int y = 0; y < h; ++y)
    for (int b = 0; b < rowBytes; ++b) {
      uint8_t byte = 0;
      for (int k = 0; k < 8; ++k) {
        const int x = b * 8 + k;
        const int black = (int)(rng() & 1);
        if (x < w) {
          byte |= (uint8_t)(black << (7 - k));
          (*white)[(size_t)y * w + x] = !black;
        }
      }
      pbm.push_back(byte);
    }
  return pbm;
}

TEST(WbmpAgainstNetpbm, DecodesPbmtowbmpFilesIntoEveryType) {
  hosttools::TempDir dir("wbmp");
  for (auto [w, h] : {std::pair{13, 7}, std::pair{64, 3}, std::pair{200, 130}, std::pair{1, 1}}) {
    std::vector<int> white;
    const Bytes pbm = MakePbm(w, h, (uint32_t)(w * h), &white);
    ASSERT_TRUE(WriteFile(dir.Path("in.pbm"), pbm));
    const auto r =
        hosttools::RunCmd("pbmtowbmp " + dir.Path("in.pbm") + " > " + dir.Path("out.wbmp"));
    ASSERT_EQ(r.status, 0) << r.out;
    const Bytes file = ReadFile(dir.Path("out.wbmp"));
    RunPlatform([&] {
      INT32 gw = 0, gh = 0;
      ANIMATION_INFO_t ani{9, 9};
      EXPECT_EQ(Image_GetInfo(file.data(), (UINT32)file.size(), &gw, &gh, &ani), MEDIA_WBMP);
      EXPECT_EQ(gw, w);
      EXPECT_EQ(gh, h);
      EXPECT_EQ(ani.frames, 1);
      for (IMAGE_TYPE_t kind : {IMAGE_TYPE_COLOR_444, IMAGE_TYPE_COLOR_555, IMAGE_TYPE_COLOR_565,
                                IMAGE_TYPE_COLOR_888, IMAGE_TYPE_COLOR_ARGB}) {
        const int bpp = Image_DefaultBytesPerPixel(kind);
        Bytes out = Prefilled(kind, w, h, 3);
        EXPECT_EQ(Image_Decode(file.data(), (UINT32)file.size(), out.data(), kind, nullptr, 0), 0);
        const uint32_t whiteValue[5] = {0x0FFF, 0x7FFF, 0xFFDF, 0xFFFFFF, 0xFFFFFFFF};
        for (size_t i = 0; i < white.size(); ++i) {
          uint32_t v = 0;
          std::memcpy(&v, out.data() + i * bpp, bpp);
          EXPECT_EQ(
              v, white[i] ? whiteValue[kind] : (kind == IMAGE_TYPE_COLOR_ARGB ? 0xFF000000u : 0u))
              << w << "x" << h << " kind " << int(kind) << " pixel " << i;
          if (::testing::Test::HasFailure()) return;
        }
      }
    });
  }
}

TEST(WbmpDecoder, LengthAndHeaderRules) {
  RunPlatform([&] {
    // 12 x 2: two bytes a row.
    Bytes file = {0, 0, 12, 2, 0xFF, 0xF0, 0x00, 0x00};
    Bytes out(12 * 2 * 2, 0xEE);
    PAINT_PARM_t p = WholePaint(12, 2, 2);
    EXPECT_EQ(
        Image_WBMP_Decode(file.data(), (UINT32)file.size(), out.data(), IMAGE_TYPE_COLOR_565, &p),
        0);
    uint16_t v;
    std::memcpy(&v, out.data(), 2);
    EXPECT_EQ(v, 0xFFDF);
    std::memcpy(&v, out.data() + 2 * 12, 2);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(Image_WBMP_Decode(file.data(), 7, out.data(), IMAGE_TYPE_COLOR_565, &p), -1);
    EXPECT_EQ(
        Image_WBMP_Decode(file.data(), (UINT32)file.size(), out.data(), IMAGE_TYPE_PALETTE_8, &p),
        -4);
    // Multi-byte width 200 (0x81 0x48), an extension header byte.
    Bytes wide = {0, 0x80, 0x01, 0x81, 0x48, 1};
    wide.insert(wide.end(), 25, 0x80);
    INT32 w = 0, h = 0;
    EXPECT_EQ(Image_WBMP_GetInfo(wide.data(), (UINT32)wide.size(), &w, &h, nullptr), 1);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 1);
    // Three 16 x 16 pictures: (4 + 96) / (32 + 6) = 2 frames.
    Bytes three = {0, 0, 16, 16};
    three.insert(three.end(), 96, 0x55);
    ANIMATION_INFO_t ani{};
    EXPECT_EQ(Image_WBMP_GetInfo(three.data(), (UINT32)three.size(), nullptr, nullptr, &ani), 1);
    EXPECT_EQ(ani.frames, 2);
    // A header running off the data, and numbers too large.
    const Bytes cut = {0, 0, 0x81};
    EXPECT_EQ(Image_WBMP_GetInfo(cut.data(), (UINT32)cut.size(), &w, &h, nullptr), 1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(
        Image_WBMP_Decode(cut.data(), (UINT32)cut.size(), out.data(), IMAGE_TYPE_COLOR_565, &p),
        -1);
    const Bytes huge = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1};
    EXPECT_EQ(
        Image_WBMP_Decode(huge.data(), (UINT32)huge.size(), out.data(), IMAGE_TYPE_COLOR_565, &p),
        -1);
  });
}

TEST(ImageGetInfo, DataStartingWithZeroIsWbmp) {
  RunPlatform([&] {
    const Bytes zeroPng = {0, 'P', 'N', 'G', 13, 10, 26, 10};
    EXPECT_EQ(Image_GetInfo(zeroPng.data(), (UINT32)zeroPng.size(), nullptr, nullptr, nullptr),
              MEDIA_WBMP);
    const Bytes other = {1, 2, 3};
    EXPECT_EQ(Image_GetInfo(other.data(), (UINT32)other.size(), nullptr, nullptr, nullptr),
              MEDIA_UNKNOWN);
    Bytes buf(16);
    EXPECT_EQ(Image_Decode(other.data(), (UINT32)other.size(), buf.data(), IMAGE_TYPE_COLOR_565,
                           nullptr, 0),
              -5);
    EXPECT_EQ(Image_Decode(other.data(), (UINT32)other.size(), buf.data(), IMAGE_TYPE_PALETTE_8,
                           nullptr, 0),
              -5);
  });
}

}  // namespace
