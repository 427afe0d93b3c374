// Cell semantics and fault injection of the NAND chip model.
#include <gtest/gtest.h>

#include <vector>

#include "nand/NandChip.h"

using namespace hostnand;

namespace {
// Code 0xF1 gives 1024 blocks of 64 pages with 2112 bytes each, so page p lies in block p / 64,
// and pages 0 to 63 all belong to block 0.
NandGeometry SmallChip() {
  NandGeometry g;
  EXPECT_TRUE(GeometryForDeviceCode(0xF1, &g));
  return g;
}
// Uses Peek because it still returns the cells once a power cut has turned the chip off, when Read
// fails.
std::vector<uint8_t> Row(NandChip& c, uint32_t page) {
  std::vector<uint8_t> r(c.Geometry().PageBytes());
  c.Peek(page, 0, r.data(), uint32_t(r.size()));
  return r;
}
}  // namespace

TEST(NandChip, GeometryOfDeviceCodes) {
  struct Row {
    uint8_t code;
    uint32_t blocks;
    bool x16;
  } rows[] = {{0xB1, 1024, true}, {0xD3, 8192, false}, {0xDC, 4096, false}, {0xDA, 2048, false},
              {0xCA, 2048, true}, {0xBA, 2048, true},  {0xF1, 1024, false}, {0xC1, 1024, true}};
  // Page size is counted in bytes for x16 parts too, so the 2112 holds for both bus widths.
  for (const auto& r : rows) {
    NandGeometry g;
    ASSERT_TRUE(GeometryForDeviceCode(r.code, &g));
    EXPECT_EQ(g.blocks, r.blocks);
    EXPECT_EQ(g.busX16, r.x16);
    EXPECT_EQ(g.pagesPerBlock, 64u);
    EXPECT_EQ(g.PageBytes(), 2112u);
  }
  NandGeometry g;
  EXPECT_FALSE(GeometryForDeviceCode(0x77, &g));
}

TEST(NandChip, ProgramOnlyClearsBitsAndEraseSetsThem) {
  NandChip c(SmallChip());
  uint8_t a[4] = {0xF0, 0x0F, 0xAA, 0xFF};
  uint8_t b[4] = {0x3C, 0xFF, 0x55, 0x00};
  ASSERT_TRUE(c.Program(5, 100, a, 4));
  ASSERT_TRUE(c.Program(5, 100, b, 4));
  uint8_t out[4];
  ASSERT_TRUE(c.Read(5, 100, out, 4));
  // Programming ANDs the new data into the cells: 0xF0 & 0x3C leaves 0x30, and 0x0F & 0xFF stays
  // 0x0F.
  EXPECT_EQ(out[0], 0x30);
  EXPECT_EQ(out[1], 0x0F);
  EXPECT_EQ(out[2], 0x00);
  EXPECT_EQ(out[3], 0x00);
  ASSERT_TRUE(c.Erase(0));
  EXPECT_TRUE(c.BlockErased(0));
  EXPECT_EQ(c.Counters(0).erases, 1u);
  // The program count is not reset by the erase.
  EXPECT_EQ(c.Counters(0).programs, 2u);
}

TEST(NandChip, PartialProgramLimitRefusesTheFifthProgram) {
  NandChip c(SmallChip());
  uint8_t z = 0x00;
  // The limit counts programs per page, not per byte: each of the four goes to a different column,
  // and a fifth to a fresh column is still refused.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(c.Program(3, i, &z, 1)) << i;
  EXPECT_FALSE(c.Program(3, 10, &z, 1));
  EXPECT_EQ(c.OverPrograms(), 1u);
  uint8_t out;
  c.Peek(3, 10, &out, 1);
  EXPECT_EQ(out, 0xFF);  // refused: nothing programmed
  c.Erase(0);
  EXPECT_TRUE(c.Program(3, 10, &z, 1));
}

TEST(NandChip, FactoryBadBlockCarriesMarkAndFailsErase) {
  NandChip c(SmallChip());
  c.MarkFactoryBad(7);
  // The bad mark is a zero at column 2048, the first spare byte, in the first two pages of the
  // block.
  auto r0 = Row(c, 7 * 64), r1 = Row(c, 7 * 64 + 1);
  EXPECT_EQ(r0[2048], 0x00);
  EXPECT_EQ(r1[2048], 0x00);
  EXPECT_FALSE(c.Erase(7));
}

TEST(NandChip, InjectedFailuresAreOneShot) {
  NandChip c(SmallChip());
  std::vector<uint8_t> z(16, 0);
  c.FailNextProgram(9);
  EXPECT_FALSE(c.Program(9, 0, z.data(), 16));
  EXPECT_EQ(c.Counters(0).programFailures, 1u);
  EXPECT_TRUE(c.Program(10, 0, z.data(), 16));
  c.FailNextErase(2);
  EXPECT_FALSE(c.Erase(2));
  EXPECT_TRUE(c.Erase(2));
}

TEST(NandChip, StuckAndTransientBitFlips) {
  NandChip c(SmallChip());
  c.StickBit(1, 5, 3, 0);
  // The last argument is the number of reads that see the flip: reads 0 and 1 return 0xFE at
  // column 6, the third 0xFF again.
  c.FlipBitTransient(1, 6, 0, 2);
  uint8_t out[2];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(c.Read(1, 5, out, 2));
    EXPECT_EQ(out[0], 0xF7) << i;
    EXPECT_EQ(out[1], i < 2 ? 0xFE : 0xFF) << i;
  }
  c.Erase(0);  // erase heals stuck bits
  c.Read(1, 5, out, 2);
  EXPECT_EQ(out[0], 0xFF);
}

TEST(NandChip, PowerCutTearsTheProgramAndTurnsTheChipOff) {
  NandChip c(SmallChip(), 42);
  std::vector<uint8_t> zeros(2112, 0x00);
  // The cut counts operations from the moment of arming, so the second program is the torn one.
  c.ArmPowerCut(2, PowerCutAction::ChipOff);
  EXPECT_TRUE(c.Program(0, 0, zeros.data(), 2112));  // operation 1 completes
  c.Program(1, 0, zeros.data(), 2112);               // operation 2 is torn
  EXPECT_TRUE(c.PoweredOff());
  EXPECT_TRUE(c.PowerCutHappened());
  auto r = Row(c, 1);
  size_t cleared = 0;
  for (uint8_t b : r) cleared += 8 - __builtin_popcount(b);
  EXPECT_GT(cleared, 0u);
  EXPECT_LT(cleared, 2112u * 8);  // a random part of the bits, not all
  uint8_t out;
  EXPECT_FALSE(c.Read(0, 0, &out, 1));  // off: nothing works
  ASSERT_FALSE(c.Log().empty());
  EXPECT_TRUE(c.Log().back().torn);
}

TEST(NandChip, TornEraseLeavesBlockPartlyErased) {
  NandChip c(SmallChip(), 7);
  std::vector<uint8_t> zeros(2112, 0x00);
  // With every cell at 0 beforehand, any 1 found in page 0 afterwards must come from the torn
  // erase. These programs run before arming, which makes the erase operation 1.
  for (uint32_t p = 0; p < 64; ++p) c.Program(p, 0, zeros.data(), 2112);
  c.ArmPowerCut(1, PowerCutAction::ChipOff);
  c.Erase(0);
  EXPECT_FALSE(c.BlockErased(0));
  auto r = Row(c, 0);
  size_t ones = 0;
  for (uint8_t b : r) ones += __builtin_popcount(b);
  EXPECT_GT(ones, 0u);
}

TEST(NandChip, OperationLogRecordsEveryOperation) {
  NandChip c(SmallChip());
  uint8_t b = 0;
  c.Program(70, 2048, &b, 1);
  c.Read(70, 0, &b, 1);
  c.Erase(1);
  ASSERT_EQ(c.Log().size(), 3u);
  EXPECT_EQ(c.Log()[0].kind, NandOpKind::Program);
  // Page 70 is page 6 of block 1, as 70 / 64 = 1.
  EXPECT_EQ(c.Log()[0].block, 1u);
  EXPECT_EQ(c.Log()[0].column, 2048u);
  EXPECT_EQ(c.Log()[2].kind, NandOpKind::Erase);
  // Log indexes start at 1, so the third entry carries 3.
  EXPECT_EQ(c.Log()[2].index, 3u);
}
