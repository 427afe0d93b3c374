// The V decoder: hand-made frames pin the block layout (the 10 x 6 picture's
// six blocks, strides of odd widths, the bottom band), mode 3 at the start
// of a band, the ignored select bit of XOR frames and the header checks;
// round trips through the test encoder cover every mode, both residual
// kinds and both output depths; references outside the pixels decoded so
// far are refused.
#include <gtest/gtest.h>

#include "FlashDecoder.h"
#include "FlashTestSupport.h"
#include "MemTestHooks.h"

using namespace fdtest;

namespace {

struct BlockSpec {
  int x, y, w, h;
};

// The block order the format gives, computed independently of the decoder.
std::vector<BlockSpec> BlockOrder(int W, int H) {
  std::vector<BlockSpec> out;
  const int W4 = W / 4 * 4, H4 = H / 4 * 4;
  for (int y = 0; y < H4; y += 4) {
    for (int x = 0; x < W4; x += 4) out.push_back({x, y, 4, 4});
    if (W % 4) out.push_back({W4, y, W % 4, 4});
  }
  if (H % 4) {
    for (int x = 0; x < W4; x += 4) out.push_back({x, H4, 4, H % 4});
    if (W % 4) out.push_back({W4, H4, W % 4, H % 4});
  }
  return out;
}

// A still XOR frame whose blocks are coded as given: mode 3 blocks carry only
// their mode; other blocks carry their mode, a select bit when qp is
// non-zero, an empty copy mask and every pixel literal, the literal of
// pixel k of block b being (b + 1) << 12 | k.
Bytes LiteralFrame(int W, int H, int qp, const std::vector<int>& modes, uint32_t selectBit = 0,
                   bool animation = false) {
  Bits bits;
  Bytes words;
  std::vector<BlockSpec> order = BlockOrder(W, H);
  for (size_t b = 0; b < order.size(); ++b) {
    const int mode = b < modes.size() ? modes[b] : 0;
    bits.Put(uint32_t(mode), 2);
    if (mode == 3) continue;
    if (qp != 0) bits.Put(selectBit, 1);
    Le16(words, 0);
    for (int k = 0; k < order[b].w * order[b].h; ++k) {
      bits.Put(1, 1);
      Le16(words, uint32_t((b + 1) << 12 | k));
    }
  }
  Bytes f = {0x49, 0x4D};
  Le16(f, uint32_t(W));
  Le16(f, uint32_t(H));
  f.push_back(uint8_t(qp | (animation ? 0x80 : 0)));
  f.push_back(0x5B);
  Le16(f, animation ? 2 : 0);  // still: byte-stream offset; animation: frame count
  Le16(f, animation ? 2 : 0);  // still: word-stream offset; animation: this frame
  // An animation frame's own header runs to offset 24: delay, no-repeat,
  // frame size (16), byte-stream and word-stream offsets (20, 22).
  if (animation) f.resize(24, 0);
  const size_t offsets = animation ? 20 : 8;
  Bytes bb = bits.Finish();
  f.insert(f.end(), bb.begin(), bb.end());
  while (f.size() < 16) f.push_back(0);
  PadTo4(f);
  f[offsets] = uint8_t(f.size() / 4);
  f[offsets + 2] = uint8_t(f.size() / 4);  // no byte stream
  f.insert(f.end(), words.begin(), words.end());
  PadTo4(f);
  if (animation) f[16] = uint8_t(f.size()), f[17] = uint8_t(f.size() >> 8);
  return f;
}

constexpr uint16_t kUnwritten = 0xDEAD;

}  // namespace

TEST(FlashV, TenBySixHasTheSpecifiedBlockLayout) {
  const Bytes f = LiteralFrame(10, 6, 0, {});
  ASSERT_EQ(f.size() % 4, 0u);
  std::vector<uint16_t> out(10 * 6, kUnwritten);
  EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f.data(), uint32_t(f.size()), out.data(),
                                               uint32_t(out.size() * 2)),
            f.size());
  EXPECT_EQ(Rerovur_Flash_VDecoder_GetLastErr(), RerovurVDecErr_SUCC);
  // Block b covers exactly these pixels, in row order, rows 10 pixels apart:
  // two 4x4 blocks and a 2x4 edge block, then two 4x2 blocks and a 2x2 corner.
  const BlockSpec expected[6] = {{0, 0, 4, 4}, {4, 0, 4, 4}, {8, 0, 2, 4},
                                 {0, 4, 4, 2}, {4, 4, 4, 2}, {8, 4, 2, 2}};
  for (int b = 0; b < 6; ++b) {
    const BlockSpec& s = expected[b];
    for (int r = 0, k = 0; r < s.h; ++r)
      for (int c = 0; c < s.w; ++c, ++k)
        EXPECT_EQ(out[size_t(s.y + r) * 10 + size_t(s.x + c)], (b + 1) << 12 | k)
            << "block " << b << " pixel " << k;
  }
}

TEST(FlashV, NineWideFramesHaveAnEvenStrideIn16BitsAndNoneIn32) {
  RunPlatform([] {
    const std::vector<uint16_t> px = imgenc::UiPicture(9, 5, 7);
    Bytes f16 = imgenc::EncodeV(px, 9, 5);
    std::vector<uint16_t> out(10 * 5, kUnwritten);
    EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f16.data(), uint32_t(f16.size()), out.data(),
                                                 uint32_t(out.size() * 2)),
              f16.size());
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 9; ++c) EXPECT_EQ(out[size_t(r) * 10 + c], px[size_t(r) * 9 + c]);
      EXPECT_EQ(out[size_t(r) * 10 + 9], kUnwritten) << "padding pixel of row " << r;
    }

    imgenc::VOptions o32;
    o32.output32 = true;
    Bytes f32 = imgenc::EncodeV(px, 9, 5, o32);
    std::vector<uint32_t> out32(9 * 5, 0xDEADBEEF);
    EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f32.data(), uint32_t(f32.size()), out32.data(),
                                                 uint32_t(out32.size() * 4)),
              f32.size());
    for (size_t i = 0; i < px.size(); ++i) {
      const uint16_t p = px[i];
      const uint32_t want =
          uint32_t(p >> 11) << 19 | uint32_t((p >> 5) & 0x3F) << 10 | uint32_t(p & 0x1F) << 3;
      EXPECT_EQ(out32[i], want) << i;
    }
  });
}

TEST(FlashV, SevenByNineWritesNoPaddingAndNothingPastTheLastRow) {
  RunPlatform([] {
    const std::vector<uint16_t> px = imgenc::UiPicture(7, 9, 3);
    EXPECT_EQ(BlockOrder(7, 9).size(), 6u);  // 2 bands of 4x4 + 3x4, then 4x1 and 3x1
    for (bool additive : {false, true})
      for (int qp : {0, 9}) {
        imgenc::VOptions o;
        o.additive = additive;
        o.qp = qp;
        Bytes f = imgenc::EncodeV(px, 7, 9, o);
        // Room for the rows at stride 8, with one more row of sentinels.
        std::vector<uint16_t> out(8 * 10, kUnwritten);
        EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f.data(), uint32_t(f.size()), out.data(),
                                                     uint32_t(out.size() * 2)),
                  f.size());
        for (int r = 0; r < 10; ++r)
          for (int c = 0; c < 8; ++c) {
            const uint16_t got = out[size_t(r) * 8 + c];
            if (r < 9 && c < 7)
              EXPECT_EQ(got, px[size_t(r) * 7 + c]) << additive << qp << " " << r << "," << c;
            else
              EXPECT_EQ(got, kUnwritten) << "written outside the picture at " << r << "," << c;
          }
      }
  });
}

TEST(FlashV, ModeThreeAtABandStartRepeatsTheLastPixelOfThePreviousRow) {
  // 4 x 8: the first band literal, the second band's one block mode 3.
  const Bytes f = LiteralFrame(4, 8, 0, {0, 3});
  std::vector<uint16_t> out(4 * 8, kUnwritten);
  EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f.data(), uint32_t(f.size()), out.data(),
                                               uint32_t(out.size() * 2)),
            f.size());
  for (int i = 16; i < 32; ++i) EXPECT_EQ(out[size_t(i)], 1 << 12 | 15) << i;

  // 6 x 8: the second row of the band would repeat a pixel of the band's
  // right block, not decoded yet: the frame is refused.
  const Bytes bad = LiteralFrame(6, 8, 0, {0, 0, 3});
  std::vector<uint16_t> out2(6 * 8, kUnwritten);
  EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(bad.data(), uint32_t(bad.size()), out2.data(),
                                               uint32_t(out2.size() * 2)),
            0u);
  EXPECT_EQ(Rerovur_Flash_VDecoder_GetLastErr(), RerovurVDecErr_CORRUPT_STREAM);
}

TEST(FlashV, LaterAnimationFramesHaveTheLongHeaderAndGiveTheirSize) {
  const Bytes still = LiteralFrame(10, 6, 0, {});
  const Bytes anim = LiteralFrame(10, 6, 0, {}, 0, true);
  std::vector<uint16_t> a(60, kUnwritten), b(60, kUnwritten);
  EXPECT_EQ(IM_Flash_DecodeOneFrame_A9LL(still.data(), uint32_t(still.size()), a.data(), 60, 10, 2,
                                         2, 0, 1),
            still.size());
  EXPECT_EQ(IM_Flash_DecodeOneFrame_A9LL(anim.data(), uint32_t(anim.size()), b.data(), 60, 10, 2, 2,
                                         0, 2),
            anim.size());
  EXPECT_EQ(a, b);
  // The caller's geometry must be the frame's.
  EXPECT_EQ(IM_Flash_DecodeOneFrame_A9LL(anim.data(), uint32_t(anim.size()), b.data(), 60, 10, 1, 2,
                                         0, 2),
            0u);
  EXPECT_EQ(Rerovur_Flash_VDecoder_GetLastErr(), RerovurVDecErr_CORRUPT_STREAM);
  // A frame size beyond the data is refused.
  Bytes big = anim;
  big[17] = 0x10;
  EXPECT_EQ(
      IM_Flash_DecodeOneFrame_A9LL(big.data(), uint32_t(big.size()), b.data(), 60, 10, 2, 2, 0, 2),
      0u);
}

TEST(FlashV, XorFrameWithQpReadsASelectBitAndDecodesTheSamePixels) {
  const Bytes plain = LiteralFrame(10, 6, 0, {});
  const Bytes withQp = LiteralFrame(10, 6, 3, {}, 1);
  EXPECT_GT(withQp.size(), 0u);
  std::vector<uint16_t> a(60, kUnwritten), b(60, kUnwritten);
  EXPECT_NE(Rerovur_Flash_VDecoder_DecodeFrame(plain.data(), uint32_t(plain.size()), a.data(), 120),
            0u);
  EXPECT_NE(
      Rerovur_Flash_VDecoder_DecodeFrame(withQp.data(), uint32_t(withQp.size()), b.data(), 120),
      0u);
  EXPECT_EQ(a, b);
}

TEST(FlashV, HeaderChecksAndLastError) {
  Bytes f = LiteralFrame(10, 6, 0, {});
  std::vector<uint16_t> out(60, kUnwritten);
  RerovurVDecoder_Header h;
  EXPECT_EQ(Rerovur_Flash_VDecoder_ParseHeader(f.data(), uint32_t(f.size()), &h), 1);
  EXPECT_EQ(h.Width, 10);
  EXPECT_EQ(h.Height, 6);
  EXPECT_EQ(h.output_bpp, 16);
  EXPECT_EQ(h.version, 0x5B);
  EXPECT_EQ(h.mode, 0);
  EXPECT_EQ(Rerovur_Flash_VDecoder_VersionCheck(f.data(), uint32_t(f.size())), 1);

  Bytes anim = f;
  anim[6] |= 0x80;
  EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(anim.data(), uint32_t(anim.size()), out.data(), 120),
            0u);
  EXPECT_EQ(Rerovur_Flash_VDecoder_GetLastErr(), RerovurVDecErr_INCORRECT_ANIMATION);
  EXPECT_EQ(out[0], kUnwritten);
  EXPECT_EQ(Rerovur_Flash_VDecoder_ParseHeader(anim.data(), uint32_t(anim.size()), &h), 1);
  EXPECT_EQ(h.mode, 1);

  Bytes ver = f;
  ver[7] = 0x5A;
  EXPECT_EQ(Rerovur_Flash_VDecoder_VersionCheck(ver.data(), uint32_t(ver.size())), -3);
  EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(ver.data(), uint32_t(ver.size()), out.data(), 120),
            0u);
  EXPECT_EQ(Rerovur_Flash_VDecoder_GetLastErr(), RerovurVDecErr_INCORRECT_VERSION);

  Bytes id = f;
  id[1] = 'N';
  EXPECT_EQ(Rerovur_Flash_VDecoder_VersionCheck(id.data(), uint32_t(id.size())), -2);
  EXPECT_EQ(Rerovur_Flash_VDecoder_ParseHeader(id.data(), uint32_t(id.size()), &h), -2);
  EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(id.data(), uint32_t(id.size()), out.data(), 120),
            0u);
  EXPECT_EQ(Rerovur_Flash_VDecoder_GetLastErr(), RerovurVDecErr_INCORRECT_FILE);

  UINT32 v = 0;
  EXPECT_EQ(Rerovur_Flash_VDecoder_GetVersion(&v), 1);
  EXPECT_EQ(v, 0x03000B5Bu);
}

TEST(FlashV, AnimationHeaderGivesItsFrameCountsDelayAndRepeatFlag) {
  Bytes f = LiteralFrame(8, 4, 3, {}, 0, true);
  f[8] = 12, f[9] = 1;      // 268 frames in all
  f[10] = 7;                // this is frame 7
  f[12] = 0x2C, f[13] = 1;  // 300 ms between frames
  f[14] = 1;                // played once
  RerovurVDecoder_Header h;
  ASSERT_EQ(Rerovur_Flash_VDecoder_ParseHeader(f.data(), uint32_t(f.size()), &h), 1);
  EXPECT_EQ(h.mode, 1);
  EXPECT_EQ(h.totalFrameNumber, 268);
  EXPECT_EQ(h.currentFrameNumber, 7);
  EXPECT_EQ(h.Animation_delaytime, 300);
  EXPECT_EQ(h.Animation_NoRepeat, 1);
  EXPECT_EQ(h.qp, 3);
  // A still image leaves the animation fields at 0 whatever its bytes 8-14.
  Bytes still = LiteralFrame(8, 4, 0, {});
  still[14] = 1;
  ASSERT_EQ(Rerovur_Flash_VDecoder_ParseHeader(still.data(), uint32_t(still.size()), &h), 1);
  EXPECT_EQ(h.mode, 0);
  EXPECT_EQ(h.totalFrameNumber, 0);
  EXPECT_EQ(h.Animation_NoRepeat, 0);
}

TEST(FlashV, ThirtyTwoBitFrameWithoutAWorkBufferFailsAndLeavesTheOutput) {
  RunPlatform([] {
    const std::vector<uint16_t> px = imgenc::UiPicture(6, 5, 3);
    imgenc::VOptions o32;
    o32.output32 = true;
    const Bytes f = imgenc::EncodeV(px, 6, 5, o32);
    std::vector<uint32_t> out(30, 0xDEADBEEF);
    MemTestFailAllocation(1);
    EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f.data(), uint32_t(f.size()), out.data(), 120),
              0u);
    EXPECT_EQ(Rerovur_Flash_VDecoder_GetLastErr(), RerovurVDecErr_FAIL);
    EXPECT_EQ(out, std::vector<uint32_t>(30, 0xDEADBEEF));
    // With memory to spare the same frame decodes.
    EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f.data(), uint32_t(f.size()), out.data(), 120),
              f.size());
    EXPECT_EQ(Rerovur_Flash_VDecoder_GetLastErr(), RerovurVDecErr_SUCC);
  });
}

TEST(FlashV, ReferencesOutsideTheDecodedPixelsAreRefused) {
  // The first block predicted from above with a copy bit set: nothing is
  // above the picture.
  Bytes f = LiteralFrame(4, 4, 0, {1});
  const size_t words = size_t(f[10]) * 4;
  f[words] = 0x01;  // copy mask: pixel 0 copies its reference
  std::vector<uint16_t> out(16, kUnwritten);
  EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f.data(), uint32_t(f.size()), out.data(), 32), 0u);
  EXPECT_EQ(Rerovur_Flash_VDecoder_GetLastErr(), RerovurVDecErr_CORRUPT_STREAM);
  // Too small an output is refused before anything is written.
  Bytes ok = LiteralFrame(10, 6, 0, {});
  std::vector<uint16_t> small(59, kUnwritten);
  EXPECT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(ok.data(), uint32_t(ok.size()), small.data(), 118),
            0u);
  EXPECT_EQ(small[0], kUnwritten);
}

TEST(FlashV, RandomPicturesRoundTripInEveryMode) {
  RunPlatform([] {
    Rng rng(2024);
    const unsigned modeSets[] = {0xF, 0x1, 0x2, 0x4, 0x9, 0xE};
    for (int i = 0; i < 120; ++i) {
      const int w = 1 + int(rng.Below(40)), h = 1 + int(rng.Below(40));
      const std::vector<uint16_t> px = rng.Below(4) == 0 ? imgenc::NoisePicture(w, h, rng.Next())
                                                         : imgenc::UiPicture(w, h, rng.Next());
      imgenc::VOptions o;
      o.additive = rng.Below(2) == 1;
      o.qp = rng.Below(2) ? int(rng.Below(32)) : 0;
      o.output32 = rng.Below(3) == 0;
      o.modes = modeSets[rng.Below(6)];
      Bytes f = imgenc::EncodeV(px, w, h, o);
      if (!o.output32) {
        const uint32_t S = RerovurVStride16(uint32_t(w));
        std::vector<uint16_t> out(size_t(S) * h, kUnwritten);
        ASSERT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f.data(), uint32_t(f.size()), out.data(),
                                                     uint32_t(out.size() * 2)),
                  f.size())
            << w << "x" << h << " additive " << o.additive << " qp " << o.qp;
        for (int r = 0; r < h; ++r)
          for (int c = 0; c < w; ++c)
            ASSERT_EQ(out[size_t(r) * S + c], px[size_t(r) * w + c]) << w << "x" << h;
      } else {
        std::vector<uint32_t> out(size_t(w) * h, 0);
        ASSERT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f.data(), uint32_t(f.size()), out.data(),
                                                     uint32_t(out.size() * 4)),
                  f.size());
        for (size_t k = 0; k < px.size(); ++k) ASSERT_EQ(out[k], flash_convertT[px[k]]);
      }
    }
    // A full screen, both residual kinds.
    const std::vector<uint16_t> screen = imgenc::UiPicture(240, 320, 99);
    for (bool additive : {false, true}) {
      imgenc::VOptions o;
      o.additive = additive;
      o.qp = 4;
      Bytes f = imgenc::EncodeV(screen, 240, 320, o);
      std::vector<uint16_t> out(240 * 320);
      ASSERT_EQ(Rerovur_Flash_VDecoder_DecodeFrame(f.data(), uint32_t(f.size()), out.data(),
                                                   uint32_t(out.size() * 2)),
                f.size());
      EXPECT_EQ(out, screen);
      EXPECT_LT(f.size(), screen.size() * 2) << "a user-interface picture compresses";
    }
  });
}

TEST(FlashV, ResidualTablesStartWithTheSharedDeltasAndRepeatNone) {
  const INT32 ori[16] = {0x20, 0x20,  -1,    -0x820, -0x800, -0x21, 1,      0x800,
                         0x21, 0x820, 0x841, -0x841, -0x821, 0x821, -0x840, -0x41};
  const INT32 rgb121[16] = {2,     -2,   -0x1000, 0x1082, 0x1000, -0x1082, -0x80,   0x80,
                            -0x82, 0x82, -0x1080, 0x1080, -0x40,  0x1002,  -0x1002, 0x1084};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(flash_ori_deltaRGB[i], ori[i]);
    EXPECT_EQ(flash_deltaRGB_RGB121[i], rgb121[i]);
  }
  for (const INT32* t : {&flash_ori_deltaRGB[0], &flash_deltaRGB_RGB121[0]}) {
    std::vector<bool> seen(65536, false);
    for (int i = 2; i < 512; ++i) {
      EXPECT_FALSE(seen[uint16_t(t[i])]) << i;
      seen[uint16_t(t[i])] = true;
      EXPECT_NE(t[i], 0) << i;
    }
  }
  EXPECT_EQ(flash_convertT[0xFFFF], 0x00F8FCF8u);
  EXPECT_EQ(flash_convertT[0xF800], 0x00F80000u);
}
