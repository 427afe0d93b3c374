// A power cut that tears a multi-sector write: a prefix of the write's
// sectors reaches the medium, the write fails, and nothing after it does.
#include <gtest/gtest.h>

#include <vector>

#include "blockdev/BlockDevice.h"

using namespace blockdev;

TEST(BlockDeviceTear, CutInsideAWriteKeepsAPrefixOfItsSectors) {
  auto dev = BlockDevice::CreateRam(16);
  std::vector<uint8_t> a(4 * 512, 0xA1), b(512, 0xB2), peek(512);
  dev->CutPowerInWrite(2, 3);
  EXPECT_EQ(1, dev->Write(0, b.data(), 1));
  EXPECT_FALSE(dev->PowerLost());
  EXPECT_EQ(kDefaultError, dev->Write(4, a.data(), 4));
  EXPECT_TRUE(dev->PowerLost());
  for (uint32_t s = 4; s < 8; s++) {
    dev->Peek(s, peek.data(), 1);
    EXPECT_EQ(s < 7 ? 0xA1 : 0x00, peek[0]) << "sector " << s;
  }
  EXPECT_EQ(kDefaultError, dev->Write(8, b.data(), 1));
  dev->Peek(8, peek.data(), 1);
  EXPECT_EQ(0, peek[0]);
  EXPECT_EQ(1u, dev->WriteCount());
}

TEST(BlockDeviceTear, AWriteNoLongerThanThePrefixCompletesAndThePowerGoes) {
  auto dev = BlockDevice::CreateRam(16);
  std::vector<uint8_t> a(2 * 512, 0xA1), peek(512);
  dev->CutPowerInWrite(1, 2);
  EXPECT_EQ(2, dev->Write(0, a.data(), 2));
  EXPECT_TRUE(dev->PowerLost());
  dev->Peek(1, peek.data(), 1);
  EXPECT_EQ(0xA1, peek[0]);
  // A later plain cut is not torn.
  dev->RestorePower();
  dev->CutPowerAfterWrites(1);
  EXPECT_EQ(2, dev->Write(4, a.data(), 2));
  dev->Peek(5, peek.data(), 1);
  EXPECT_EQ(0xA1, peek[0]);
}
