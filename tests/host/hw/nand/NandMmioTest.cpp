// The controller's register accessor and the chip kit calls over the model.
#include <gtest/gtest.h>

#include <vector>

#include "nand/NandChip.h"
#include "nand/NandKit.h"
#include "nand/NandMmio.h"

using namespace hostnand;

// Each test runs on its own chip model, bound as the board's chip because the register accessors
// and kit calls take no chip argument.
class NandMmio : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GeometryForDeviceCode(0xF1, &g_));
    chip_ = std::make_unique<NandChip>(g_);
    NandSetBoardChip(chip_.get());
    NandMmioReset();
  }
  // Unbinds while chip_ is still alive, since the fixture's members are destroyed only after
  // TearDown.
  void TearDown() override { NandSetBoardChip(nullptr); }
  NandGeometry g_;
  std::unique_ptr<NandChip> chip_;
};

TEST_F(NandMmio, AxiReadStreamsFromTheAddressedColumn) {
  NandGeometry big;
  ASSERT_TRUE(
      GeometryForDeviceCode(0xDA, &big));  // more than 65536 pages: the high address word counts
  chip_ = std::make_unique<NandChip>(big);
  // The assignment above freed the chip bound in SetUp, so the new one is bound before any
  // register access.
  NandSetBoardChip(chip_.get());
  std::vector<uint8_t> d(2112);
  for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(i);
  chip_->Poke(70000, 0, d.data(), 2112);
  // The low half holds the column in 16-bit units (512 for byte 1024), the high half the page's
  // low 16 bits: 70000 - 65536 = 4464. The next write supplies the remaining 1.
  NandMmioWrite32(kNandAxiReadAddr, (1024 / 2) | (70000u << 16));
  NandMmioWrite32(kNandAxiReadAddr, (70000u >> 16) & 7);
  uint8_t out[4];
  NandMmioStreamIn(out, 4);
  EXPECT_EQ(out[0], uint8_t(1024));
  NandMmioWrite32(kNandAxiReadRandom, (2048 + 16) / 2);
  NandMmioStreamIn(out, 2);
  // Byte 2064 lies 16 bytes into the spare area and holds 2064 mod 256 = 16.
  EXPECT_EQ(out[0], uint8_t(2064));
  const auto& t = NandMmioTrace();
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].addr, kNandAxiReadAddr);
  EXPECT_EQ(t[2].kind, NandMmioKind::StreamIn);
  EXPECT_EQ(t[2].length, 4u);
}

TEST_F(NandMmio, AxiProgramNeedsWriteProtectReleased) {
  // Zeros differ from erased 0xFF, so a program that takes effect shows in PageErased.
  uint8_t z[16] = {};
  auto program = [&] {
    NandMmioWrite32(kNandAxiProgramAddr, 0 | (5u << 16));
    NandMmioWrite32(kNandAxiProgramAddr, 0);
    NandMmioStreamOut(z, 16, true);
    return NandMmioRead32(kNandAxiStatus);
  };
  EXPECT_TRUE(program() & kNandStatusFail);
  EXPECT_TRUE(chip_->PageErased(5));
  NandMmioWrite32(kNandWriteProtect, 0x80000000u);
  EXPECT_FALSE(program() & kNandStatusFail);
  EXPECT_FALSE(chip_->PageErased(5));
}

TEST_F(NandMmio, KitCallsAddressPagesByByteAddress) {
  EXPECT_EQ(NANDGetDID(), 0xECF1);
  std::vector<uint8_t> m(2048, 0x5A), s(64, 0xA5), rm(2048), rs(64);
  // Addresses count main bytes only: 9 * 2048 is page 9.
  ASSERT_TRUE(NANDProgramPageSpareEcc(9 * 2048, 2048, m.data(), s.data(), nullptr));
  ASSERT_TRUE(NANDReadPageSpareEcc(9 * 2048, rm.data(), rs.data(), nullptr));
  EXPECT_EQ(rm, m);
  EXPECT_EQ(rs, s);
  ASSERT_TRUE(NANDReadSpare(9 * 2048, rs.data()));
  EXPECT_EQ(rs, s);
  EXPECT_FALSE(NANDReadSpare(9 * 2048 + 1, rs.data()));  // not a page address
  ASSERT_TRUE(NANDBlockErase(0));
  // Block 0 spans pages 0 to 63, so erasing it clears page 9 too.
  EXPECT_TRUE(chip_->PageErased(9));
}
