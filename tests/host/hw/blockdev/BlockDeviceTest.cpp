// The simulated block device: image-file backing shared with outside
// tools, the call log, failure rules (skip, count, sector, short
// transfers) and the power cut after the N-th write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "blockdev/BlockDevice.h"

using namespace blockdev;

TEST(BlockDevice, ImageFileIsReadAndWrittenInPlace) {
  char path[] = "/tmp/blockdevXXXXXX";
  int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_TRUE(BlockDevice::CreateImageFile(path, 16));
  {
    // The block ends before the image is opened again, so the sector read back below has to come
    // from the file.
    auto dev = BlockDevice::OpenImage(path);
    ASSERT_NE(nullptr, dev);
    EXPECT_EQ(16u, dev->SectorCount());
    std::vector<uint8_t> s(512, 0xAB);
    EXPECT_EQ(1, dev->Write(3, s.data(), 1));
  }
  auto again = BlockDevice::OpenImage(path);
  std::vector<uint8_t> s(512);
  EXPECT_EQ(1, again->Read(3, s.data(), 1));
  EXPECT_EQ(0xAB, s[511]);
  // Sector 15 is the last of 16, so a read of two fails whole instead of returning the one sector
  // that exists.
  EXPECT_EQ(kDefaultError, again->Read(15, s.data(), 2));  // past the end
  ::unlink(path);
  EXPECT_EQ(nullptr, BlockDevice::OpenImage(path));
}

TEST(BlockDevice, FailureRulesSkipFireAndShortenTransfers) {
  auto dev = BlockDevice::CreateRam(32);
  std::vector<uint8_t> buf(4 * 512, 0x11);
  FailureRule r;
  r.kind = OpKind::Write;
  r.sector = 10;
  r.skip = 1;
  r.times = 1;
  r.error = -33;
  dev->AddFailure(r);
  // Sectors 8 to 11 cover sector 10, so this write matches the rule and uses up its skip although
  // it succeeds.
  EXPECT_EQ(4, dev->Write(8, buf.data(), 4));    // first match skipped
  EXPECT_EQ(-33, dev->Write(9, buf.data(), 4));  // second fires
  EXPECT_EQ(4, dev->Write(9, buf.data(), 4));    // used up
  EXPECT_EQ(4, dev->Write(20, buf.data(), 4));   // other sectors never matched
  FailureRule s;
  s.kind = OpKind::Read;
  s.shortCount = 2;
  dev->AddFailure(s);
  std::vector<uint8_t> in(4 * 512, 0);
  EXPECT_EQ(2, dev->Read(8, in.data(), 4));
  EXPECT_EQ(0x11, in[0]);
  // Sector 11 holds 0x11 from the writes above, so a zero here shows that the short read left the
  // rest of the buffer untouched.
  EXPECT_EQ(0x00, in[3 * 512]);
  // Four writes and one read: the write that failed with -33 is logged too.
  ASSERT_EQ(5u, dev->Log().size());
  EXPECT_EQ((LoggedOp{OpKind::Read, 8, 4, 2}), dev->Log().back());
  EXPECT_EQ(2, dev->Log().back().result);
}

TEST(BlockDevice, PowerCutAfterNthWriteStopsEverythingAfterIt) {
  auto dev = BlockDevice::CreateRam(8);
  dev->SetEraseSupported(true);
  std::vector<uint8_t> a(512, 1), b(512, 2);
  dev->CutPowerAfterWrites(2);
  EXPECT_EQ(1, dev->Write(0, a.data(), 1));
  EXPECT_FALSE(dev->PowerLost());
  EXPECT_EQ(1, dev->Write(1, a.data(), 1));
  EXPECT_TRUE(dev->PowerLost());
  EXPECT_EQ(kDefaultError, dev->Write(2, b.data(), 1));
  EXPECT_EQ(kDefaultError, dev->Read(0, b.data(), 1));
  EXPECT_EQ(kDefaultError, dev->Erase(0, 1));
  std::vector<uint8_t> peek(512);
  // Peek still works with the power gone, and shows that the refused write left sector 2 at zero.
  dev->Peek(2, peek.data(), 1);
  EXPECT_EQ(0, peek[0]);
  dev->RestorePower();
  EXPECT_EQ(1, dev->Erase(2, 1));
  dev->Peek(2, peek.data(), 1);
  EXPECT_EQ(0xFF, peek[0]);
  // Neither the write refused after the cut nor the erase adds to the count.
  EXPECT_EQ(2u, dev->WriteCount());
}
