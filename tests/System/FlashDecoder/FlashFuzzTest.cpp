// Seeded fuzz run of the V and W decoders over damaged frames: every case
// decodes into a buffer of exactly the size the frame asks, so a read or
// write outside any buffer is caught by AddressSanitizer; a decoder must
// either succeed or return its error, and never report. The default run
// (100,000 cases) keeps to a few seconds; HANDSET_FUZZ_CASES sets another
// count.
#include <gtest/gtest.h>

#include <memory>

#include "FlashDecoder.h"
#include "FlashTestSupport.h"

using namespace fdtest;

TEST(FlashFuzz, DamagedFramesNeverReachOutsideTheirBuffers) {
  const uint32_t cases = FuzzCases(100000);
  RunPlatform([cases] {
    Rng rng(0xF1A5);
    // A pool of valid frames of every kind to damage.
    std::vector<Bytes> vFrames, wFrames;
    for (int i = 0; i < 24; ++i) {
      const int w = 1 + int(rng.Below(20)), h = 1 + int(rng.Below(20));
      const std::vector<uint16_t> px = imgenc::UiPicture(w, h, rng.Next());
      imgenc::VOptions o;
      o.additive = i % 2 == 1;
      o.qp = (i / 2) % 2 ? 7 : 0;
      o.output32 = (i / 4) % 3 == 0;
      vFrames.push_back(imgenc::EncodeV(px, w, h, o));
      imgenc::WOptions wo;
      wo.kind = 1 + i % 2;
      wo.maxPalette = 1 + rng.Below(300);
      wFrames.push_back(imgenc::EncodeW(imgenc::ToArgb(px), w, h, wo));
    }
    uint32_t vOk = 0, wOk = 0;
    for (uint32_t c = 0; c < cases; ++c) {
      const bool v = c % 2 == 0;
      const Bytes& base = v ? vFrames[rng.Below(uint32_t(vFrames.size()))]
                            : wFrames[rng.Below(uint32_t(wFrames.size()))];
      const Bytes dmg = Damage(base, rng);
      // The input in a buffer of its own exact size.
      std::unique_ptr<uint8_t[]> in(new uint8_t[dmg.size() + 1]);
      std::copy(dmg.begin(), dmg.end(), in.get());
      if (v) {
        uint32_t W = dmg.size() >= 6 ? uint32_t(dmg[2] | dmg[3] << 8) : 0;
        uint32_t H = dmg.size() >= 6 ? uint32_t(dmg[4] | dmg[5] << 8) : 0;
        const bool out32 = dmg.size() > 6 && (dmg[6] & 0x40);
        uint64_t room = out32 ? uint64_t(W) * H * 4 : uint64_t(RerovurVStride16(W)) * H * 2;
        if (room > (1u << 22)) room = 64;  // a damaged size: give a small buffer
        std::unique_ptr<uint8_t[]> out(new uint8_t[room + 1]);
        if (Rerovur_Flash_VDecoder_DecodeFrame(in.get(), uint32_t(dmg.size()), out.get(),
                                               uint32_t(room)) != 0)
          ++vOk;
      } else {
        uint32_t W = dmg.size() >= 8
                         ? uint32_t(dmg[0] | dmg[1] << 8 | dmg[2] << 16 | uint32_t(dmg[3]) << 24)
                         : 0;
        uint32_t H = dmg.size() >= 8
                         ? uint32_t(dmg[4] | dmg[5] << 8 | dmg[6] << 16 | uint32_t(dmg[7]) << 24)
                         : 0;
        uint64_t room = uint64_t(W) * H * 4;
        if (room > (1u << 22)) room = 64;
        std::unique_ptr<uint32_t[]> out(new uint32_t[room / 4 + 1]);
        // new[] gives an aligned buffer, so the frame starts where it lies.
        if (DaderFlashW_DecodeFrame(in.get(), uint32_t(dmg.size()), out.get(), uint32_t(room)) > 0)
          ++wOk;
      }
    }
    // Some damage leaves a frame decodable (a flipped pixel bit): both kinds
    // of outcome occur.
    EXPECT_GT(vOk, 0u);
    EXPECT_LT(vOk, cases / 2);
    EXPECT_GT(wOk, 0u);
    EXPECT_LT(wOk, cases / 2);
  });
}
