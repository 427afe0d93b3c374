// The animation's frame decoders: hand-made frames pin each coding (the
// run-length word 0x0FE0 with 0xF800 is 63 red pixels; LZ pairs, literal
// runs and the final fix-up word of both LZ codings; 4-byte pixels), the
// header dispatch, random pictures round-trip through the test encoders,
// and damaged frames fail without reaching outside their buffers (a seeded
// fuzz run under the sanitizers).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Capture.h"
#include "ImgEncoders.h"
#include "StartupAni.h"

using imgenc::Bytes;

namespace {

constexpr uint16_t kRed = 0xF800, kUnwritten = 0xDEAD;

void Le16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed * 2654435761u + 7) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  uint32_t Below(uint32_t n) { return n ? Next() % n : 0; }
};

std::vector<uint16_t> ClearBit5(std::vector<uint16_t> px) {
  for (auto& p : px) p &= uint16_t(~0x20);
  return px;
}

}  // namespace

TEST(AniRle, Word0FE0WithF800Gives63RedPixels) {
  capture::Install();
  const Bytes in = {0xE0, 0x0F, 0x00, 0xF8};
  std::vector<uint16_t> out(64, kUnwritten);
  EXPECT_EQ(__RLEDecodeImage(out.data(), 63, in.data(), uint32_t(in.size()), 9, 7), 63);
  for (int i = 0; i < 63; ++i) EXPECT_EQ(out[size_t(i)], kRed) << i;
  EXPECT_EQ(out[63], kUnwritten);
  EXPECT_TRUE(capture::DebugLines().empty());
}

TEST(AniRle, RunsLiteralsAndDamage) {
  capture::Install();
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);  // the decoder's message is a debug line
  gSysDebugConfig.diagnoseInfo[MID_BOOTMGR].debugCases = 0xFF;
  // A literal, a run of 0 (consumes its colour word), a run of 2, a literal.
  const Bytes in = {0x14, 0x12, 0x20, 0x00, 0xFF, 0xFF, 0xA0, 0x00, 0x1F, 0x00, 0xC0, 0x07};
  std::vector<uint16_t> out(4, kUnwritten);
  EXPECT_EQ(__RLEDecodeImage(out.data(), 4, in.data(), uint32_t(in.size()), 2, 2), 4);
  EXPECT_EQ(out, (std::vector<uint16_t>{0x1214, 0x001F, 0x001F, 0x07C0}));
  // A run longer than the pixels still missing ends decoding with the message.
  const Bytes tooLong = {0xE0, 0x0F, 0x00, 0xF8};
  EXPECT_EQ(__RLEDecodeImage(out.data(), 4, tooLong.data(), 4, 2, 2), -1);
  ASSERT_EQ(capture::DebugLines().size(), 1u);
  EXPECT_EQ(capture::DebugLines()[0].message, "__RLEDecodeImage: Invalid encoded data!\n");
  EXPECT_EQ(out[0], 0x1214);  // nothing of the bad run was written
  // Data that ends before the picture, and a picture larger than the room.
  EXPECT_EQ(__RLEDecodeImage(out.data(), 4, in.data(), 6, 2, 2), -1);
  EXPECT_EQ(__RLEDecodeImage(out.data(), 3, in.data(), uint32_t(in.size()), 2, 2), -1);
}

TEST(AniLz, EvenAndOddFormsDecodeCopiesRunsAndTheFixUp) {
  // Even form: match section of 4 bytes. Literal run A B C(end); pair 1:
  // copy 4 from distance 3, no literal; pair 2: copy 1 from distance 1,
  // then literal run D(end).
  const uint16_t A = 0x1000, B = 0x2000, C = 0x3000, D = 0x4000;
  Bytes even = {0x00, 0x04, 0x40, 0x03, 0x18, 0x01};
  for (uint16_t w : {A, B, uint16_t(C | 0x20), uint16_t(D | 0x20)}) Le16(even, w);
  std::vector<uint16_t> out(16, kUnwritten);
  ASSERT_EQ(__LZDecodeImage(even.data(), uint32_t(even.size()), out.data(), 16), 9);
  EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + 9),
            (std::vector<uint16_t>{A, B, C, A, B, C, A, A, D}));
  EXPECT_EQ(out[9], kUnwritten);

  // Odd form: the same with the 4-byte length and a fix-up word that
  // replaces the last pixel whole (bit 5 kept).
  Bytes odd = {0x00, 0x05, 0x00, 0x00, 0x40, 0x03, 0x18, 0x01};
  for (uint16_t w : {A, B, uint16_t(C | 0x20), uint16_t(D | 0x20), uint16_t(0xFFFF)}) Le16(odd, w);
  ASSERT_EQ(__LZDecodeImage(odd.data(), uint32_t(odd.size()), out.data(), 16), 9);
  EXPECT_EQ(out[8], 0xFFFF);
  EXPECT_EQ(out[7], A);

  // Damage: distance 0, a distance before the start, a copy past the room,
  // a match section past the data, a literal run past the data.
  Bytes d0 = even;
  d0[3] = 0;
  EXPECT_EQ(__LZDecodeImage(d0.data(), uint32_t(d0.size()), out.data(), 16), -1);
  Bytes far = even;
  far[3] = 4;
  EXPECT_EQ(__LZDecodeImage(far.data(), uint32_t(far.size()), out.data(), 16), -1);
  EXPECT_EQ(__LZDecodeImage(even.data(), uint32_t(even.size()), out.data(), 6), -1);
  Bytes longL = even;
  longL[1] = 0x40;
  EXPECT_EQ(__LZDecodeImage(longL.data(), uint32_t(longL.size()), out.data(), 16), -1);
  EXPECT_EQ(__LZDecodeImage(even.data(), uint32_t(even.size() - 2), out.data(), 16), -1);
}

TEST(AniLz32, FlagArrayEndsTheLiteralRuns) {
  // Literal run A B(end); pair: copy 3 from distance 2, literal run C(end);
  // fix-up word E replaces the last pixel.
  const uint16_t A = 0x0021, B = 0x0842, C = 0xFFFF, E = 0x1234;
  Bytes in = {0x00, 0x02, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00};  // L = 2, F = 8
  in.push_back(uint8_t(3 << 1 | 0x80));
  in.push_back(2);
  for (uint16_t w : {A, B, C, E}) Le16(in, w);
  in.push_back(0x04 | 0x10);  // words 1 and 2 end their runs
  std::vector<uint16_t> out(8, kUnwritten);
  ASSERT_EQ(__LZDecodeImage32(in.data(), uint32_t(in.size()), out.data(), 8), 6);
  EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + 6),
            (std::vector<uint16_t>{A, B, A, B, A, E}));
  // Without the flag byte the first run never ends inside the data.
  EXPECT_EQ(__LZDecodeImage32(in.data(), uint32_t(in.size() - 1), out.data(), 8), -1);
}

TEST(AniFrames, TheHeaderSelectsTheCoding) {
  const std::vector<uint16_t> px = ClearBit5(imgenc::UiPicture(12, 10, 5));
  std::vector<uint32_t> px24, px18;
  std::vector<uint16_t> want24, want18;
  for (uint16_t p : px) {
    uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
    px24.push_back((r << 3) << 16 | (g << 2) << 8 | b << 3);
    px18.push_back((r << 1) << 12 | g << 6 | b << 1);
  }
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"raw", imgenc::EncodeRaw(px)},
      {"rle", imgenc::FrameFile("compress RLE", imgenc::EncodeRle(px))},
      {"lz", imgenc::FrameFile("compress LZ", imgenc::EncodeLz(px, false))},
      {"lz odd", imgenc::FrameFile("compress LZ", imgenc::EncodeLz(px, true))},
      {"lz_18", imgenc::FrameFile("compress LZ_18", imgenc::EncodeLz32(px))},
      {"lz_24", imgenc::FrameFile("compress LZ_24", imgenc::EncodeLz32(px))},
      {"no_24", imgenc::FrameFile("compress no_24", imgenc::EncodeNo32(px24))},
      {"no_18", imgenc::FrameFile("compress no_18", imgenc::EncodeNo32(px18))},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> out(px.size(), kUnwritten);
    EXPECT_EQ(__DecodeImage(out.data(), uint32_t(out.size()), c.file.data(),
                            uint32_t(c.file.size()), 12, 10),
              120)
        << c.what;
    EXPECT_EQ(out, px) << c.what;
  }
  // A header naming a coding with extra bytes inside its 16 is no such coding:
  // the file is raw pixels.
  Bytes odd = imgenc::FrameFile("compress RLEX", imgenc::EncodeRle(px));
  std::vector<uint16_t> out(px.size(), kUnwritten);
  EXPECT_EQ(
      __DecodeImage(out.data(), uint32_t(out.size()), odd.data(), uint32_t(odd.size()), 12, 10),
      int(std::min<size_t>(odd.size() / 2, 120)));
  EXPECT_EQ(out[0], uint16_t('c' | 'o' << 8));
}

TEST(AniFrames, RandomPicturesRoundTrip) {
  Rng rng(31);
  for (int i = 0; i < 150; ++i) {
    const int w = 1 + int(rng.Below(64)), h = 1 + int(rng.Below(64));
    std::vector<uint16_t> px = rng.Below(3) == 0 ? imgenc::NoisePicture(w, h, rng.Next())
                                                 : imgenc::UiPicture(w, h, rng.Next());
    const uint32_t n = uint32_t(px.size());
    std::vector<uint16_t> out(n + 1, kUnwritten);
    Bytes rle = imgenc::EncodeRle(px);
    ASSERT_EQ(__RLEDecodeImage(out.data(), n, rle.data(), uint32_t(rle.size()), w, h), int(n));
    ASSERT_EQ(std::vector<uint16_t>(out.begin(), out.end() - 1), px);
    Bytes lz32 = imgenc::EncodeLz32(px);
    ASSERT_EQ(__LZDecodeImage32(lz32.data(), uint32_t(lz32.size()), out.data(), n), int(n));
    ASSERT_EQ(std::vector<uint16_t>(out.begin(), out.end() - 1), px);
    // The pixel-flagged coding keeps bit 5 only in the odd form's last pixel.
    std::vector<uint16_t> flagged = ClearBit5(px);
    Bytes lzEven = imgenc::EncodeLz(flagged, false);
    ASSERT_EQ(__LZDecodeImage(lzEven.data(), uint32_t(lzEven.size()), out.data(), n), int(n));
    ASSERT_EQ(std::vector<uint16_t>(out.begin(), out.end() - 1), flagged);
    flagged.back() = px.back();
    Bytes lzOdd = imgenc::EncodeLz(flagged, true);
    ASSERT_EQ(__LZDecodeImage(lzOdd.data(), uint32_t(lzOdd.size()), out.data(), n), int(n));
    ASSERT_EQ(std::vector<uint16_t>(out.begin(), out.end() - 1), flagged);
    ASSERT_EQ(out[n], kUnwritten);
  }
}

TEST(AniFuzz, DamagedFramesNeverReachOutsideTheirBuffers) {
  capture::Install();
  const char* env = std::getenv("HANDSET_FUZZ_CASES");
  const uint32_t cases = env && env[0] ? uint32_t(std::strtoul(env, nullptr, 10)) : 100000;
  Rng rng(0xA11);
  struct Sample {
    int w, h;
    Bytes file;
  };
  std::vector<Sample> pool;
  for (int i = 0; i < 20; ++i) {
    const int w = 1 + int(rng.Below(24)), h = 1 + int(rng.Below(24));
    const std::vector<uint16_t> px = ClearBit5(imgenc::UiPicture(w, h, rng.Next()));
    pool.push_back({w, h, imgenc::FrameFile("compress RLE", imgenc::EncodeRle(px))});
    pool.push_back({w, h, imgenc::FrameFile("compress LZ", imgenc::EncodeLz(px, i % 2 == 1))});
    pool.push_back({w, h, imgenc::FrameFile("compress LZ_24", imgenc::EncodeLz32(px))});
    pool.push_back(
        {w, h, imgenc::FrameFile("compress no_24", imgenc::EncodeNo32(imgenc::ToArgb(px)))});
  }
  uint32_t decoded = 0;
  for (uint32_t c = 0; c < cases; ++c) {
    const Sample& s = pool[rng.Below(uint32_t(pool.size()))];
    Bytes d = s.file;
    const uint32_t edits = 1 + rng.Below(4);
    for (uint32_t e = 0; e < edits && !d.empty(); ++e) {
      const size_t at = rng.Below(uint32_t(d.size()));
      switch (rng.Below(5)) {
        case 0:
          d[at] ^= uint8_t(1u << rng.Below(8));
          break;
        case 1:
          d[at] = uint8_t(rng.Next());
          break;
        case 2:
          d.resize(at);
          break;
        case 3:
          for (uint32_t i = rng.Below(32); i > 0; --i) d.push_back(uint8_t(rng.Next()));
          break;
        default:
          d[(16 + rng.Below(8)) % d.size()] = uint8_t(rng.Next());
          break;  // the coding's header
      }
    }
    std::unique_ptr<uint8_t[]> in(new uint8_t[d.size() + 1]);
    std::copy(d.begin(), d.end(), in.get());
    const uint32_t room = uint32_t(s.w * s.h);
    std::unique_ptr<uint16_t[]> out(new uint16_t[room]);
    if (__DecodeImage(out.get(), room, in.get(), uint32_t(d.size()), s.w, s.h) == int(room))
      ++decoded;
  }
  EXPECT_GT(decoded, 0u);
  EXPECT_LT(decoded, cases);
  EXPECT_TRUE(capture::Reports().empty());
}
