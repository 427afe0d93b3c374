// Block cache and logical-device transfers read from the device's call
// log: read-ahead, write-back, page-size bursts, read-modify-write of
// partial pages, and the mended flush failures (the error reaches the
// caller and the data stays dirty).
#include <cstring>
#include <functional>

#include "Kelda4TestSupport.h"

using namespace kelda4test;
using blockdev::LoggedOp;
using blockdev::OpKind;

namespace {
class Kelda4Cache : public Kelda4Test {
 protected:
  std::unique_ptr<blockdev::BlockDevice> dev;
  SimDriver drv;
  UINT16 d = 0;

  // A RAM device without partition table, its whole extent one logical
  // device, with the given write page size.
  void Make(UINT32 sectors, UINT32 pageSize, bool erase = false) {
    dev = blockdev::BlockDevice::CreateRam(sectors);
    dev->SetPageSizeInSectors(pageSize);
    dev->SetEraseSupported(erase);
    for (UINT32 s = 0; s < sectors; s++) {
      std::vector<UINT8> sec(512, static_cast<UINT8>(s));
      dev->Poke(s, sec.data(), 1);
    }
    drv.dev = dev.get();
    drv.name = "/dev/nf";
    ASSERT_EQ(0, Register(drv));
    INT32 l =
        kelda4_ddm_allocate(W("/dev/nf0").data(), kelda4_pdm_get_device_id(W("/dev/nf").data()));
    ASSERT_GE(l, 0);
    d = static_cast<UINT16>(l);
    dev->ClearLog();
  }
  std::vector<UINT8> Sector(UINT8 fill) { return std::vector<UINT8>(512, fill); }
};
}  // namespace

TEST_F(Kelda4Cache, OneSectorReadAtEightBoundaryReadsAheadEightSectors) {
  Make(64, 1);
  std::vector<UINT8> buf(512);
  ASSERT_EQ(1, kelda4_bcm_read_sector(d, 8, 1, buf.data(), 0));
  EXPECT_EQ(8, buf[0]);
  EXPECT_EQ((std::vector<LoggedOp>{{OpKind::Read, 8, 8, 8}}), dev->Log());
  dev->ClearLog();
  ASSERT_EQ(1, kelda4_bcm_read_sector(d, 9, 1, buf.data(), 0));
  EXPECT_EQ(9, buf[0]);
  EXPECT_TRUE(dev->Log().empty());  // served from the cache
  // A read at sector 17 starts no read-ahead; a lone sector inside a page
  // is read alone and not cached.
  ASSERT_EQ(1, kelda4_bcm_read_sector(d, 17, 1, buf.data(), 0));
  EXPECT_EQ((std::vector<LoggedOp>{{OpKind::Read, 17, 1, 1}}), dev->Log());
  EXPECT_EQ(nullptr, kelda4_bcm_peek_page(d, 17));
  // Four sectors at a page boundary are cached as a page.
  dev->ClearLog();
  std::vector<UINT8> four(4 * 512);
  ASSERT_EQ(4, kelda4_bcm_read_sector(d, 20, 4, four.data(), enuBCACHE_NOREADAHEAD));
  EXPECT_NE(nullptr, kelda4_bcm_peek_page(d, 21));
  ASSERT_EQ(0, kelda4_bcm_read_sector(d, 20, 0, four.data(), 0));
  EXPECT_EQ(-6 /* EINVALID */, kelda4_bcm_read_sector(d, 64, 1, four.data(), 0));
  EXPECT_EQ(4, kelda4_bcm_read_sector(d, 60, 4, four.data(), 0));  // ends exactly at the end
}

// The range rules of every transfer, on a device whose last cache page
// holds two sectors: nothing reaches the device for a refused or empty
// request, and the last page is filled with the sectors that exist.
TEST_F(Kelda4Cache, TransfersKeepToTheDeviceAndItsLastPartialPage) {
  Make(66, 1, true);
  std::vector<UINT8> buf(2 * 512, 0x5A);
  const UINT16 inactive = static_cast<UINT16>(d + 1);
  struct Case {
    const char* what;
    std::function<INT32()> call;
    INT32 result;
  };
  const Case cases[] = {
      {"read of none", [&] { return kelda4_bcm_read_sector(d, 10, 0, buf.data(), 0); }, 0},
      {"write of none", [&] { return kelda4_bcm_write_sector(d, 10, 0, buf.data(), 0, nullptr); },
       0},
      {"erase of none", [&] { return kelda4_bcm_erase_sector(d, 10, 0); }, 0},
      {"write at the end",
       [&] { return kelda4_bcm_write_sector(d, 66, 1, buf.data(), 0, nullptr); }, KELDA4_EINVALID},
      {"erase at the end", [&] { return kelda4_bcm_erase_sector(d, 66, 1); }, KELDA4_EINVALID},
      {"read past the end", [&] { return kelda4_bcm_read_sector(d, 65, 2, buf.data(), 0); },
       KELDA4_EINVALID},
      {"write past the end",
       [&] { return kelda4_bcm_write_sector(d, 65, 2, buf.data(), enuBCACHE_BACK, nullptr); },
       KELDA4_EINVALID},
      {"read of no device", [&] { return kelda4_bcm_read_sector(inactive, 0, 1, buf.data(), 0); },
       KELDA4_ENODEV},
      {"write of no device",
       [&] { return kelda4_bcm_write_sector(inactive, 0, 1, buf.data(), 0, nullptr); },
       KELDA4_ENODEV},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.call()) << c.what;
  EXPECT_TRUE(dev->Log().empty());
  EXPECT_EQ(nullptr, kelda4_bcm_get_sector(static_cast<INT16>(d), 66, enuBCACHE_READ));

  // The last page: sectors 64 and 65 only, read in one request.
  t_bcache_entry* e = kelda4_bcm_get_sector(static_cast<INT16>(d), 65, enuBCACHE_READ);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(65, e->pBuff[0]);
  EXPECT_EQ((std::vector<LoggedOp>{{OpKind::Read, 64, 2, 2}}), dev->Log());
  // A run that ends exactly at the end is written, and the cached copy
  // follows it.
  dev->ClearLog();
  EXPECT_EQ(2, kelda4_bcm_write_sector(d, 64, 2, buf.data(), 0, nullptr));
  EXPECT_EQ((std::vector<LoggedOp>{{OpKind::Write, 64, 2, 2}}), dev->Log());
  EXPECT_EQ(0x5A, kelda4_bcm_get_sector(static_cast<INT16>(d), 65, 0)->pBuff[0]);

  // Dropping without writing: a write-back sector never reaches the device
  // and nothing of the device stays cached.
  dev->ClearLog();
  auto held = Sector(0xC3);
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, 21, 1, held.data(), enuBCACHE_BACK, nullptr));
  ASSERT_EQ(0, kelda4_bcm_sync_dev(d, enuBCACHE_FLUSH | enuBCACHE_NOWRITE));
  EXPECT_EQ(0u, dev->CountOps(OpKind::Write));
  EXPECT_EQ(nullptr, kelda4_bcm_peek_page(d, 21));
  EXPECT_EQ(nullptr, kelda4_bcm_peek_page(d, 65));
  UINT8 s21[512];
  dev->Peek(21, s21, 1);
  EXPECT_EQ(21, s21[0]);
}

TEST_F(Kelda4Cache, WriteBackHoldsDataUntilSyncThenBurstsByPageSize) {
  struct Case {
    UINT32 pageSize;
    std::vector<LoggedOp> flush;
  };
  const Case cases[] = {
      {4, {{OpKind::Write, 12, 4, 4}}},  // one whole-page request
      {1,
       {{OpKind::Write, 13, 1, 1}, {OpKind::Write, 15, 1, 1}}},  // only the dirty sectors, in order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageSize);
    Make(64, c.pageSize);
    auto a = Sector(0xA1), b = Sector(0xB2);
    ASSERT_EQ(1, kelda4_bcm_write_sector(d, 15, 1, b.data(), enuBCACHE_BACK, nullptr));
    ASSERT_EQ(1, kelda4_bcm_write_sector(d, 13, 1, a.data(), enuBCACHE_BACK, nullptr));
    // The uncached page was read whole once; nothing was written.
    EXPECT_EQ((std::vector<LoggedOp>{{OpKind::Read, 12, 4, 4}}), dev->Log());
    dev->ClearLog();
    ASSERT_EQ(0, kelda4_bcm_sync_dev(d, 0));
    EXPECT_EQ(c.flush, dev->Log());
    std::vector<UINT8> onDisk(512);
    dev->Peek(13, onDisk.data(), 1);
    EXPECT_EQ(a, onDisk);
    dev->ClearLog();
    ASSERT_EQ(0, kelda4_bcm_sync_dev(d, 0));
    EXPECT_TRUE(dev->Log().empty());  // clean now
    // As at an unmount: the device's pages go before its logical device.
    ASSERT_EQ(0, kelda4_bcm_sync_dev(d, enuBCACHE_FLUSH));
    kelda4_ddm_deallocate(d);
    kelda4_pdm_unregister(W("/dev/nf").data(), 1, 1);
  }
}

TEST_F(Kelda4Cache, BorrowedSectorIsWrittenWhenGivenBackDirty) {
  Make(64, 4);
  t_bcache_entry* e = kelda4_bcm_get_sector(static_cast<INT16>(d), 22, enuBCACHE_READ);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(22, e->pBuff[0]);
  e->pBuff[0] = 0xEE;
  kelda4_bcm_set_dirty(e, nullptr);
  ASSERT_EQ(0, kelda4_bcm_put_sector(e, enuBCACHE_BACK, nullptr));
  EXPECT_EQ(0u, dev->CountOps(OpKind::Write));
  ASSERT_EQ(0, kelda4_bcm_put_sector(e, enuBCACHE_DIRECTIO, nullptr));
  EXPECT_EQ(1u, dev->CountOps(OpKind::Write));
  UINT8 s[512];
  dev->Peek(22, s, 1);
  EXPECT_EQ(0xEE, s[0]);
  EXPECT_EQ(nullptr, kelda4_bcm_get_sector(static_cast<INT16>(KELDA4_BCACHE_INVALID_DEVICE), 1, 0));
}

// Mended: a sync whose write fails reports the error and keeps the data
// dirty; a later sync writes it.
TEST_F(Kelda4Cache, FailedFlushIsReportedAndTheDataStaysDirty) {
  Make(64, 4);
  auto a = Sector(0x77);
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, 30, 1, a.data(), enuBCACHE_BACK, nullptr));
  // Device failures reach the cache as I/O errors (short writes too).
  for (int shortCount : {-1, 1}) {
    dev->AddFailure(
        {OpKind::Write, blockdev::FailureRule::kAnySector, 0, 1, KELDA4_EEJECT, shortCount});
    EXPECT_EQ(KELDA4_EIO, kelda4_bcm_sync_dev(d, 0));
    const t_bcache_page* pg = kelda4_bcm_peek_page(d, 30);
    ASSERT_NE(nullptr, pg);
    EXPECT_TRUE(pg->dwFlag & enuBCACHE_DIRTY);
  }
  // With FLUSH the page is kept too, not dropped with its data.
  dev->AddFailure({OpKind::Write, blockdev::FailureRule::kAnySector, 0, 1, KELDA4_EIO, -1});
  EXPECT_EQ(KELDA4_EIO, kelda4_bcm_sync_dev(d, enuBCACHE_FLUSH));
  ASSERT_NE(nullptr, kelda4_bcm_peek_page(d, 30));
  EXPECT_EQ(0, kelda4_bcm_sync_dev(d, enuBCACHE_FLUSH));
  EXPECT_EQ(nullptr, kelda4_bcm_peek_page(d, 30));
  UINT8 s[512];
  dev->Peek(30, s, 1);
  EXPECT_EQ(0x77, s[0]);
}

// Mended: when the eviction victim cannot be written, the request that
// needed the page fails with the device's error and the victim keeps its
// data.
TEST_F(Kelda4Cache, EvictionOfUnwritableDirtyPageFailsTheRequestAndKeepsTheData) {
  Make(64, 4);
  auto a = Sector(0x11), b = Sector(0x22), c = Sector(0x33);
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, 40, 1, a.data(), enuBCACHE_BACK, nullptr));
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, 44, 1, b.data(), enuBCACHE_BACK, nullptr));
  dev->AddFailure({OpKind::Write, blockdev::FailureRule::kAnySector, 0, 0, KELDA4_EIO, -1});
  EXPECT_EQ(KELDA4_EIO, kelda4_bcm_write_sector(d, 48, 1, c.data(), enuBCACHE_BACK, nullptr));
  ASSERT_NE(nullptr, kelda4_bcm_peek_page(d, 40));
  EXPECT_TRUE(kelda4_bcm_peek_page(d, 40)->dwFlag & enuBCACHE_DIRTY);
  dev->ClearFailures();
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, 48, 1, c.data(), enuBCACHE_BACK, nullptr));
  ASSERT_EQ(0, kelda4_bcm_sync_dev(d, enuBCACHE_FLUSH));
  for (UINT32 s : {40u, 44u, 48u}) {
    UINT8 buf[512];
    dev->Peek(s, buf, 1);
    EXPECT_EQ(s == 40 ? 0x11 : (s == 44 ? 0x22 : 0x33), buf[0]) << s;
  }
}

TEST_F(Kelda4Cache, WriteThroughRefreshesCachedCopiesAndFailedWriteDropsThem) {
  Make(64, 4);
  std::vector<UINT8> four(4 * 512);
  ASSERT_EQ(4, kelda4_bcm_read_sector(d, 24, 4, four.data(), enuBCACHE_NOREADAHEAD));
  auto a = Sector(0x5A);
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, 25, 1, a.data(), 0, nullptr));
  dev->ClearLog();
  UINT8 buf[512];
  ASSERT_EQ(1, kelda4_bcm_read_sector(d, 25, 1, buf, 0));
  EXPECT_EQ(0x5A, buf[0]);
  EXPECT_TRUE(dev->Log().empty());
  dev->AddFailure({OpKind::Write, blockdev::FailureRule::kAnySector, 0, 1, KELDA4_EIO, -1});
  EXPECT_EQ(KELDA4_EIO, kelda4_bcm_write_sector(d, 26, 1, a.data(), 0, nullptr));
  EXPECT_EQ(nullptr, kelda4_bcm_peek_page(d, 24));
  dev->AddFailure({OpKind::Write, blockdev::FailureRule::kAnySector, 0, 1, KELDA4_EEJECT, -1});
  EXPECT_EQ(KELDA4_EIO, kelda4_bcm_write_sector(d, 26, 1, a.data(), enuBCACHE_DIRECTIO, nullptr));
}

TEST_F(Kelda4Cache, PartialPagesAreMergedByReadModifyWrite) {
  Make(64, 4);
  std::vector<UINT8> three(3 * 512, 0xC3);
  ASSERT_EQ(3, kelda4_ddm_write_sector(d, 1, three.data(), 3));
  EXPECT_EQ((std::vector<LoggedOp>{{OpKind::Read, 0, 4, 4}, {OpKind::Write, 0, 4, 4}}), dev->Log());
  UINT8 s[512];
  dev->Peek(0, s, 1);
  EXPECT_EQ(0, s[0]);  // sector 0 kept
  dev->Peek(3, s, 1);
  EXPECT_EQ(0xC3, s[0]);
  dev->ClearLog();
  std::vector<UINT8> nine(9 * 512, 0x99);
  ASSERT_EQ(9, kelda4_ddm_write_sector(d, 16, nine.data(), 9));
  EXPECT_EQ((std::vector<LoggedOp>{
                {OpKind::Write, 16, 8, 8}, {OpKind::Read, 24, 4, 4}, {OpKind::Write, 24, 4, 4}}),
            dev->Log());
  dev->Peek(25, s, 1);
  EXPECT_EQ(25, s[0]);
  // A failed page read stops the write before anything is written.
  dev->ClearLog();
  dev->AddFailure({OpKind::Read, blockdev::FailureRule::kAnySector, 0, 1, KELDA4_EIO, -1});
  EXPECT_EQ(KELDA4_EIO, kelda4_ddm_write_sector(d, 33, three.data(), 2));
  EXPECT_EQ(0u, dev->CountOps(OpKind::Write));
  EXPECT_EQ(KELDA4_ENOSUPPORT, kelda4_ddm_erase_sector(d, 0, 4));  // no erase on this device
  EXPECT_EQ(KELDA4_EINVALID, kelda4_ddm_read_sector(d, 62, s, 3));
}

// Logical controls move partition-relative sectors and describe the
// partition; physical controls reach the driver; a device that a logical
// device still uses is only unregistered by force.
TEST_F(Kelda4Cache, ControlsOfTheLogicalAndThePhysicalDevice) {
  Make(64, 1, true);
  t_logical_device_info li;
  std::memset(&li, 0xEE, sizeof li);
  ASSERT_EQ(0, kelda4_ddm_ioctl(d, KELDA4_IOCTL_LDEV_STAT, &li));
  EXPECT_EQ(0u, li.dwStartSector);
  EXPECT_EQ(stLDev[d].stLDI.dwSectorCount - 1, li.dwEndSector);
  EXPECT_EQ(stLDev[d].stLDI.dwSectorCount, li.dwSectorCount);
  EXPECT_EQ(1u, li.dwPageSizeInSector);
  UINT8 buf[512];
  t_logical_device_ioctl rq{5, buf, 1};
  EXPECT_EQ(1, kelda4_ddm_ioctl(d, KELDA4_IOCTL_LDEV_READ_SECTOR, &rq));
  EXPECT_EQ(5 + stLDev[d].stLDI.dwStartSector, buf[0]);
  std::memset(buf, 0x5A, sizeof buf);
  EXPECT_EQ(1, kelda4_ddm_ioctl(d, KELDA4_IOCTL_LDEV_WRITE_SECTOR, &rq));
  EXPECT_GE(kelda4_ddm_ioctl(d, KELDA4_IOCTL_LDEV_ERASE_SECTOR, &rq), 0);
  EXPECT_EQ(1u, dev->CountOps(OpKind::Erase));
  struct Refused {
    UINT32 command;
    void* buffer;
  } refused[] = {{KELDA4_IOCTL_LDEV_STAT, nullptr},
                 {KELDA4_IOCTL_LDEV_READ_SECTOR | KELDA4_IOCTL_LDEV_WRITE_SECTOR, &rq},
                 {KELDA4_IOCTL_PDEV_READ_SECTOR | KELDA4_IOCTL_PDEV_STAT, &rq},
                 {0x1, &rq}};
  for (const Refused& r : refused)
    EXPECT_EQ(KELDA4_EINVALID, kelda4_ddm_ioctl(d, r.command, r.buffer)) << std::hex << r.command;
  t_physical_device_info pi;
  std::memset(&pi, 0, sizeof pi);
  ASSERT_GE(kelda4_ddm_ioctl(d, KELDA4_IOCTL_PDEV_STAT, &pi), 0);
  EXPECT_EQ(64u, pi.dwSectorCount);
  t_physical_device_ioctl prq{7, buf, 1};
  EXPECT_EQ(1, kelda4_ddm_ioctl(d, KELDA4_IOCTL_PDEV_READ_SECTOR, &prq));
  EXPECT_EQ(7, buf[0]) << "physical sector numbers";
  const int closes = drv.closes;
  EXPECT_GE(kelda4_ddm_ioctl(d, KELDA4_IOCTL_PDEV_CLOSE, nullptr), 0);
  EXPECT_EQ(closes + 1, drv.closes);
  EXPECT_EQ(KELDA4_EBUSY, kelda4_pdm_unregister(W("/dev/nf").data(), 0, 0));
  EXPECT_GE(kelda4_pdm_get_device_id(W("/dev/nf").data()), 0);
  kelda4_ddm_deallocate(d);
  EXPECT_EQ(0, kelda4_pdm_unregister(W("/dev/nf").data(), 0, 0));
  EXPECT_EQ(KELDA4_ENODEV, kelda4_pdm_get_device_id(W("/dev/nf").data()));
  EXPECT_EQ(KELDA4_ENODEV, kelda4_pdm_unregister(W("/dev/nf").data(), 0, 0));
}

TEST_F(Kelda4Cache, LogicalNameNeedsDigitsFromPositionSeven) {
  Make(64, 1);
  INT32 p = kelda4_pdm_get_device_id(W("/dev/nf").data());
  EXPECT_EQ(p, kelda4_pdm_get_device_id(W("/dev/nf0").data()));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_ddm_allocate(W("/dev/n0").data(), p));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_ddm_allocate(W("/dev/nf").data(), p));
}

TEST_F(Kelda4Cache, PowerCutAfterWriteKeepsOnlyWhatWasWritten) {
  Make(64, 4);
  auto a = Sector(0x01), b = Sector(0x02);
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, 40, 1, a.data(), enuBCACHE_BACK, nullptr));
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, 44, 1, b.data(), enuBCACHE_BACK, nullptr));
  dev->CutPowerAfterWrites(1);
  EXPECT_EQ(KELDA4_EIO, kelda4_bcm_sync_dev(d, 0));
  EXPECT_TRUE(dev->PowerLost());
  UINT8 s40[512], s44[512];
  dev->Peek(40, s40, 1);
  dev->Peek(44, s44, 1);
  // Exactly one of the two pages reached the medium.
  EXPECT_NE(s40[0] == 0x01, s44[0] == 0x02);
}

// Mended: a failed write-through does not drop unwritten data that other
// sectors of the same page hold.
TEST_F(Kelda4Cache, FailedWriteThroughKeepsOtherDirtySectorsOfThePage) {
  Make(64, 4);
  auto a = Sector(0x41), b = Sector(0x42);
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, 41, 1, a.data(), enuBCACHE_BACK, nullptr));
  dev->AddFailure({OpKind::Write, blockdev::FailureRule::kAnySector, 0, 1, KELDA4_EIO, -1});
  EXPECT_EQ(KELDA4_EIO, kelda4_bcm_write_sector(d, 42, 1, b.data(), 0, nullptr));
  ASSERT_NE(nullptr, kelda4_bcm_peek_page(d, 41));
  ASSERT_EQ(0, kelda4_bcm_sync_dev(d, enuBCACHE_FLUSH));
  UINT8 s[512];
  dev->Peek(41, s, 1);
  EXPECT_EQ(0x41, s[0]);
  dev->Peek(42, s, 1);
  EXPECT_EQ(0x42, s[0]);
}
