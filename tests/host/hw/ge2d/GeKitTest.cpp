// The kit's 2-D graphics: the raster-operation table, the colour
// converters, the engine simulation's switch and overlapping copies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ge2d/GeKit.h"

namespace {

TEST(GeKit, RasterOperationsFollowTheirTruthTables) {
  // Bit k of the code is the result for (S, D) = (k >> 1, k & 1).
  for (uint32_t rop = 0; rop < 16; ++rop)
    for (uint32_t s = 0; s < 2; ++s)
      for (uint32_t d = 0; d < 2; ++d)
        EXPECT_EQ(GeRop2(rop, s ? ~0u : 0u, d ? ~0u : 0u) & 1, (rop >> (s * 2 + d)) & 1) << rop;
  EXPECT_EQ(GeRop2(R2_S_XOR_D, 0xF0F0, 0xFF00) & 0xFFFF, 0x0FF0u);
  // The source is inverted before the AND: ~0xF0F0 ends in 0x0F0F, and with 0xFF00 that leaves
  // 0x0F00.
  EXPECT_EQ(GeRop2(R2_N_S_AND_D, 0xF0F0, 0xFF00) & 0xFFFF, 0x0F00u);
}

TEST(GeKit, ConvertersRoundTripTheirOwnValues) {
  // Step 7 is coprime to 4096, so the 12-bit format still has all its values checked; the 15- and
  // 16-bit ones are sampled.
  for (uint32_t p = 0; p < 0x10000; p += 7) {
    EXPECT_EQ(GetPhyColor16_565(GetLogColor16_565(p)), p);
    EXPECT_EQ(GetPhyColor16_555(GetLogColor16_555(p & 0x7FFF)), p & 0x7FFF);
    EXPECT_EQ(GetPhyColor16_444(GetLogColor16_444(p & 0xFFF)), p & 0xFFF);
  }
  // Five set red bits widen to a full 0xFF, not to 0xF8.
  EXPECT_EQ(GetLogColor16_565(0xF800), 0xFF0000u);
  EXPECT_EQ(GetPhyColor32_888(0x12345678), 0x345678u);
}

TEST(GeKit, EngineCopiesOverlappingRowsAndDeclinesWhenOff) {
  std::vector<uint8_t> px(16 * 16 * 2);
  for (size_t i = 0; i < px.size(); ++i) px[i] = (uint8_t)i;
  SURF_t s{16, 16, 16, 32, (uint32_t)px.size() + 4, px.data(), 0};
  const std::vector<uint8_t> before = px;
  GE_BLT_OP_t op{};
  // Source and destination share one surface, so rows 3 to 9 are both read and written; a plain
  // top-down copy would overwrite them before reading.
  op.pDst = &s, op.pSrc = &s, op.dstX = 2, op.dstY = 3, op.srcX = 0, op.srcY = 0, op.width = 10,
  op.height = 10;
  op.Rop2 = R2_S;
  GeHwSetEnabled(true);
  GeHwResetStats();
  EXPECT_EQ(BitBltHw(&op), 1);
  for (int y = 0; y < 10; ++y)
    EXPECT_EQ(0, std::memcmp(&px[(size_t)(y + 3) * 32 + 4], &before[(size_t)y * 32], 20)) << y;
  // An exclusive-or is declined even while the engine is on, and a plain copy once it is off:
  // hence one blit and two declined below.
  op.Rop2 = R2_S_XOR_D;
  EXPECT_EQ(BitBltHw(&op), 0);
  GeHwSetEnabled(false);
  op.Rop2 = R2_S;
  EXPECT_EQ(BitBltHw(&op), 0);
  EXPECT_EQ(GeHwGetStats().blits, 1u);
  EXPECT_EQ(GeHwGetStats().declined, 2u);
  GeHwSetEnabled(true);
}

}  // namespace
