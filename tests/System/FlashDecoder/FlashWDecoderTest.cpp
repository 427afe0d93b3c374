// The W decoder: a hand-made palette-run frame pins the format (code 1 with
// run 255, 0 is 256 pixels; code 0 a literal; byte sums), the halfword
// codec's first unit, the frame's 4-byte alignment, and the checks on
// palette indexes, run totals, kinds and streams; random pictures round-trip
// through both kinds.
#include <gtest/gtest.h>

#include "FlashDecoder.h"
#include "FlashTestSupport.h"
#include "MemTestHooks.h"

using namespace fdtest;

namespace {

// Palette-run data: {N, C, R, 0}, palette, codes, runs, literals.
Bytes Runs(const std::vector<uint32_t>& palette, const Bytes& codes, const Bytes& runs,
           const std::vector<uint32_t>& literals) {
  Bytes d;
  Le32(d, uint32_t(palette.size()));
  Le32(d, uint32_t(codes.size()));
  Le32(d, uint32_t(runs.size()));
  Le32(d, 0);
  for (uint32_t p : palette) Le32(d, p);
  d.insert(d.end(), codes.begin(), codes.end());
  d.insert(d.end(), runs.begin(), runs.end());
  for (uint32_t l : literals) Le32(d, l);
  return d;
}

Bytes Frame(uint32_t w, uint32_t h, uint32_t kind, const Bytes& data) {
  Bytes f;
  Le32(f, w);
  Le32(f, h);
  Le32(f, kind);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

}  // namespace

TEST(FlashW, CodeOneWithRun255And0Gives256Pixels) {
  // 16 x 17 = 272 pixels: code 1 (palette 0) run 255,0 = 256 pixels; code 0
  // a literal; code 2 with run 14 = 15 pixels.
  const Bytes codes = {1, 0, 2, 0};
  const Bytes runs = {255, 0, 14, 0};
  const Bytes data = Runs({0x00112233, 0x00AABBCC}, codes, runs, {0x00FF0000});
  const Bytes f = Frame(16, 17, 1, data);
  std::vector<uint32_t> out(272, 0xDEADBEEF);
  ASSERT_EQ(DaderFlashW_DecodeFrame(f.data(), uint32_t(f.size()), out.data(), 272 * 4), 272 * 4);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(out[size_t(i)], 0x00112233u) << i;
  EXPECT_EQ(out[256], 0x00FF0000u);
  for (int i = 257; i < 272; ++i) EXPECT_EQ(out[size_t(i)], 0x00AABBCCu) << i;
  DaderFlashWDecoder_Header h;
  EXPECT_EQ(DaderFlashWDecoder_ParseHeader(f.data(), uint32_t(f.size()), &h), 1);
  EXPECT_EQ(h.width, 16);
  EXPECT_EQ(h.height, 17);
  // The test encoder writes the same run the same way.
  std::vector<uint32_t> px(256, 0x00112233);
  const Bytes enc = imgenc::EncodeWRuns(px, 4);
  ASSERT_GE(enc.size(), 16u + 4u + 3u);
  EXPECT_EQ(Bytes(enc.begin() + 20, enc.begin() + 23), (Bytes{1, 255, 0}));
}

TEST(FlashW, TheFrameStartsAtTheNextFourByteBoundary) {
  const Bytes f = Frame(2, 1, 1, Runs({7}, {1, 0, 0, 0}, {1, 0, 0, 0}, {}));
  for (size_t shift = 0; shift < 4; ++shift) {
    // Place the frame at the first 4-aligned address at or after buf + shift.
    Bytes buf(f.size() + 8, 0xEE);
    const uintptr_t base = reinterpret_cast<uintptr_t>(buf.data()) + shift;
    const size_t at =
        size_t(((base + 3) & ~uintptr_t(3)) - reinterpret_cast<uintptr_t>(buf.data()));
    std::copy(f.begin(), f.end(), buf.begin() + long(at));
    std::vector<uint32_t> out(2, 0);
    EXPECT_EQ(
        DaderFlashW_DecodeFrame(buf.data() + shift, uint32_t(buf.size() - shift), out.data(), 8),
        8);
    EXPECT_EQ(out, (std::vector<uint32_t>{7, 7}));
  }
}

TEST(FlashW, DamagedRunsAreRefused) {
  std::vector<uint32_t> out(16, 0);
  struct Case {
    const char* what;
    Bytes data;
  } cases[] = {
      {"palette index past the palette", Runs({1, 2}, {3, 0, 0, 0}, {0, 0, 0, 0}, {})},
      {"runs longer than the picture", Runs({1}, {1, 0, 0, 0}, {16, 0, 0, 0}, {})},
      {"runs shorter than the picture", Runs({1}, {1, 0, 0, 0}, {3, 0, 0, 0}, {})},
      {"literal past the data", Runs({1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {})},
      {"code stream ends inside a number", Runs({1}, {255, 255, 255, 255}, {}, {})},
      {"palette past the data", Bytes{200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}},
      {"stream lengths past the data",
       Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        DaderFlashWCodec_decode(c.data.data(), uint32_t(c.data.size()), out.data(), 4, 4, 4, 1), -1)
        << c.what;
  }
  const Bytes good = Runs({5}, {1, 0, 0, 0}, {15, 0, 0, 0}, {});
  EXPECT_EQ(DaderFlashWCodec_decode(good.data(), uint32_t(good.size()), out.data(), 4, 4, 4, 1),
            64);
  EXPECT_EQ(DaderFlashWCodec_decode(good.data(), uint32_t(good.size()), out.data(), 4, 4, 4, 3),
            -1);
  EXPECT_EQ(DaderFlashWCodec_decode(good.data(), uint32_t(good.size()), out.data(), 4, 4, 2, 1),
            -1);
  // An output too small for the picture is refused before decoding.
  const Bytes f = Frame(4, 4, 1, good);
  EXPECT_EQ(DaderFlashW_DecodeFrame(f.data(), uint32_t(f.size()), out.data(), 63), -1);
}

TEST(FlashW, PackedFirstUnitCodesDistancesCopiesLiteralsAndDifferences) {
  // 16 bytes = 8 halfwords: h0 h1 literal; pair 1 distance byte 2 (01):
  // copy, XOR diffTable[0]; pair 2 keep (1): literal, copy; pair 3 distance
  // halfword 1 (00): copy, copy.
  Bits bits;
  bits.Put(0b01, 2);  // distance from the byte stream
  bits.Put(0b1, 1);   // q2: copy at 2
  bits.Put(0b00, 2);  // q3: XOR
  bits.Put(0b1, 1);   // keep
  bits.Put(0b01, 2);  // q4: literal
  bits.Put(0b1, 1);   // q5: copy at 2
  bits.Put(0b00, 2);  // distance from the halfword stream
  bits.Put(0b1, 1);   // q6: copy at 1
  bits.Put(0b1, 1);   // q7: copy at 1
  const Bytes bitBytes = bits.Finish();
  const Bytes byteStream = {2, 0};  // distance 2, XOR code 0 (0x0001)
  const Bytes halves = {0x11, 0x11, 0x22, 0x22, 0x44, 0x44, 0x01, 0x00};
  Bytes packed;
  Le32(packed, 16);
  Le32(packed, uint32_t(bitBytes.size()));
  Le32(packed, uint32_t(byteStream.size()));
  packed.insert(packed.end(), bitBytes.begin(), bitBytes.end());
  packed.insert(packed.end(), byteStream.begin(), byteStream.end());
  packed.insert(packed.end(), halves.begin(), halves.end());
  Bytes out(16, 0xEE);
  ASSERT_EQ(DaderFlashW_2nd_decode(packed.data(), uint32_t(packed.size()), out.data(), 16), 16);
  const Bytes want = {0x11, 0x11, 0x22, 0x22, 0x11, 0x11, 0x23, 0x22,
                      0x44, 0x44, 0x23, 0x22, 0x23, 0x22, 0x23, 0x22};
  EXPECT_EQ(out, want);
  // A distance reaching before the output is refused.
  Bytes bad = packed;
  bad[12 + bitBytes.size()] = 3;
  EXPECT_EQ(DaderFlashW_2nd_decode(bad.data(), uint32_t(bad.size()), out.data(), 16), -1);
  // So is an output length beyond the room.
  EXPECT_EQ(DaderFlashW_2nd_decode(packed.data(), uint32_t(packed.size()), out.data(), 15), -1);
}

TEST(FlashW, PackedFrameWithoutRoomForItsRunsFails) {
  RunPlatform([] {
    std::vector<uint32_t> px(48, 0x00123456);
    for (size_t i = 0; i < px.size(); i += 5) px[i] = uint32_t(i) * 0x010203u;
    imgenc::WOptions o;
    o.kind = 2;
    const Bytes f = imgenc::EncodeW(px, 8, 6, o);
    std::vector<uint32_t> out(px.size(), 0);
    MemTestFailAllocation(1);
    EXPECT_EQ(DaderFlashW_DecodeFrame(f.data(), uint32_t(f.size()), out.data(), 48 * 4), -1);
    EXPECT_EQ(MemTestPendingFailure(), 0);
    ASSERT_EQ(DaderFlashW_DecodeFrame(f.data(), uint32_t(f.size()), out.data(), 48 * 4), 48 * 4);
    EXPECT_EQ(out, px);
  });
}

TEST(FlashW, RandomPicturesRoundTripInBothKinds) {
  RunPlatform([] {
    Rng rng(77);
    for (int i = 0; i < 80; ++i) {
      const int w = 1 + int(rng.Below(48)), h = 1 + int(rng.Below(48));
      std::vector<uint32_t> px =
          imgenc::ToArgb(rng.Below(3) == 0 ? imgenc::NoisePicture(w, h, rng.Next())
                                           : imgenc::UiPicture(w, h, rng.Next()));
      imgenc::WOptions o;
      o.kind = 1 + int(rng.Below(2));
      o.maxPalette = rng.Below(2) ? 600 : 1 + rng.Below(8);
      Bytes f = imgenc::EncodeW(px, w, h, o);
      std::vector<uint32_t> out(px.size(), 0);
      ASSERT_EQ(DaderFlashW_DecodeFrame(f.data(), uint32_t(f.size()), out.data(),
                                        uint32_t(out.size() * 4)),
                INT32(px.size() * 4))
          << w << "x" << h << " kind " << o.kind;
      ASSERT_EQ(out, px);
    }
    // Palette codes above 255 take two bytes.
    std::vector<uint32_t> many;
    for (uint32_t c = 0; c < 400; ++c) many.insert(many.end(), 3, c * 0x010101u);
    imgenc::WOptions o;
    o.maxPalette = 1000;
    for (int kind : {1, 2}) {
      o.kind = kind;
      Bytes f = imgenc::EncodeW(many, 40, 30, o);
      std::vector<uint32_t> out(many.size(), 0);
      ASSERT_EQ(DaderFlashW_DecodeFrame(f.data(), uint32_t(f.size()), out.data(), 1200 * 4),
                1200 * 4);
      EXPECT_EQ(out, many);
    }
    // Packed data of every length round-trips through the halfword codec.
    for (uint32_t len : {0u, 1u, 15u, 16u, 17u, 31u, 33u, 200u, 4099u}) {
      Bytes data(len);
      for (auto& b : data) b = uint8_t(rng.Below(4) == 0 ? rng.Next() : 0x5A);
      Bytes packed = imgenc::PackW2nd(data);
      Bytes out(len + 1, 0xEE);
      ASSERT_EQ(DaderFlashW_2nd_decode(packed.data(), uint32_t(packed.size()), out.data(), len),
                INT32(len));
      EXPECT_EQ(Bytes(out.begin(), out.begin() + len), data) << len;
      EXPECT_EQ(out[len], 0xEE);
    }
  });
}
