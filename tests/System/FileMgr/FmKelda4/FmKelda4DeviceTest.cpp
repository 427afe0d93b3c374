// The two physical devices of the FAT port, driven through their operation
// records: the card device's three attempts, last unreadable sector and
// history of failed reads over the card model with scripted failures; the
// NAND device's open, status and close over the translation layer; and a
// partition's size and mass-storage flag as the port reads them from the
// volume manager's storage table.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "FmKelda4.h"
#include "FmKelda4TestEnv.h"
#include "FmVolumeMgr.h"
#include "Stl.h"

using namespace k4test;
using hostsd::SdFailure;
using hostsd::SdOpKind;

namespace {

size_t CardOps(SdOpKind kind, UINT64 sector) {
  size_t n = 0;
  for (const auto& op : Card()->Log())
    if (op.kind == kind && op.offset <= sector * 512 && sector * 512 < op.offset + op.length) ++n;
  return n;
}

Env BlankCard(UINT64 bytes = 8ull << 20) {
  Env env;
  env.cardImage = TempPath(".img");
  EXPECT_TRUE(hostsd::SdCard::CreateImageFile(env.cardImage, bytes));
  env.mountCard = false;
  return env;
}

// Runs `body` on the port over a blank card with the card device's
// operations initialised and opened; the card image goes afterwards.
void RunOnOpenedCard(const std::function<void(t_physical_device_op&)>& body) {
  Env env = BlankCard();
  RunPort(env, [&]() {
    t_physical_device_op op;
    ASSERT_EQ(kelda4_pdev_mmc_rp_get_op(&op), 0);
    ASSERT_EQ(op.pfInit(op.pUser), 0);
    ASSERT_EQ(op.pfOpen(op.pUser), 0);
    body(op);
  });
  std::remove(env.cardImage.c_str());
}

TEST(FmKelda4MmcDevice, FailedReadIsRememberedAndRefusedAtOnce) {
  RunOnOpenedCard([](t_physical_device_op& op) {
    std::vector<UINT8> buf(8 * 512);
    SdFailure f;
    f.kind = SdOpKind::Read;
    f.offset = 100 * 512;
    f.times = 0;  // for ever
    Card()->AddFailure(f);
    Card()->ClearLog();
    EXPECT_EQ(op.pfReadSector(100, buf.data(), 8, op.pUser), KELDA4_EIO);
    EXPECT_EQ(CardOps(SdOpKind::Read, 100), 3u) << "three attempts";
    EXPECT_EQ(kelda4_err_get_errno(), KELDA4_EIO);
    Kelda4MmcCounters c = _Kelda4MmcGetCounters();
    EXPECT_EQ(c.uLastUnreadableSector, 100u);
    EXPECT_EQ(c.uReadErrorCount, 1u);
    EXPECT_EQ(c.iHistoryUsed, 1);
    // The same request again and a request starting at the unreadable
    // sector fail without touching the card.
    Card()->ClearLog();
    EXPECT_EQ(op.pfReadSector(100, buf.data(), 8, op.pUser), KELDA4_EIO);
    EXPECT_EQ(op.pfReadSector(100, buf.data(), 1, op.pUser), KELDA4_EIO);
    EXPECT_EQ(CardOps(SdOpKind::Read, 100), 0u);
    // A read starting at 101 goes to the card and clears the mark.
    EXPECT_EQ(op.pfReadSector(101, buf.data(), 1, op.pUser), 1);
    EXPECT_EQ(CardOps(SdOpKind::Read, 101), 1u);
    EXPECT_EQ(_Kelda4MmcGetCounters().uLastUnreadableSector, 0u);
    // Opening again clears the history.
    ASSERT_EQ(op.pfOpen(op.pUser), 0);
    EXPECT_EQ(_Kelda4MmcGetCounters().iHistoryUsed, 0);
  });
}

TEST(FmKelda4MmcDevice, HistoryHoldsNineteenRequests) {
  RunOnOpenedCard([](t_physical_device_op& op) {
    SdFailure f;
    f.kind = SdOpKind::Read;
    f.times = 0;
    Card()->AddFailure(f);
    UINT8 buf[512];
    for (UINT32 i = 0; i < 22; ++i)
      EXPECT_EQ(op.pfReadSector(10 + 2 * i, buf, 1, op.pUser), KELDA4_EIO) << i;
    EXPECT_EQ(_Kelda4MmcGetCounters().iHistoryUsed, 19);
    EXPECT_EQ(_Kelda4MmcGetCounters().uReadErrorCountCopy, 22u);
  });
}

TEST(FmKelda4MmcDevice, WriteTriesThreeTimesThenFails) {
  RunOnOpenedCard([](t_physical_device_op& op) {
    UINT8 buf[512] = {1, 2, 3};
    SdFailure f;
    f.kind = SdOpKind::Write;
    f.offset = 7 * 512;
    f.times = 2;  // two failures, the third attempt succeeds
    Card()->AddFailure(f);
    Card()->ClearLog();
    EXPECT_EQ(op.pfWriteSector(7, buf, 1, op.pUser), 1);
    EXPECT_EQ(CardOps(SdOpKind::Write, 7), 3u);
    UINT8 back[512];
    Card()->Peek(7 * 512, back, 512);
    EXPECT_EQ(memcmp(back, buf, 512), 0);
    f.times = 0;
    Card()->AddFailure(f);
    EXPECT_EQ(op.pfWriteSector(7, buf, 1, op.pUser), KELDA4_EIO);
    EXPECT_EQ(_Kelda4MmcGetCounters().uWriteErrorCount, 1u);
    // Information of the initialised card.
    t_physical_device_info info;
    ASSERT_EQ(op.pfReadStatus(&info, op.pUser), 0);
    EXPECT_EQ(info.dwSectorSize, 512u);
    EXPECT_EQ(info.dwSectorSizeBits, 9u);
    EXPECT_EQ(info.dwSectorCount, 8u * 2048);
    EXPECT_EQ(info.dwEndSector, 8u * 2048 - 1);
    EXPECT_EQ(info.dwFlag, 0x2108u);
    EXPECT_EQ(op.pfEraseSector(0, 17, op.pUser), 17);
    EXPECT_EQ(op.pfIoctl(9999, nullptr, op.pUser), 0);
    EXPECT_EQ(op.pfIoctl(12345, nullptr, op.pUser), KELDA4_EINVALID);
  });
}

TEST(FmKelda4MmcDevice, NoCardGivesNoDevice) {
  Env env;
  RunPort(env, [&]() {
    t_physical_device_op op;
    EXPECT_EQ(kelda4_pdev_mmc_rp_get_op(nullptr), KELDA4_EINVALID);
    ASSERT_EQ(kelda4_pdev_mmc_rp_get_op(&op), 0);
    EXPECT_EQ(op.pfInit(op.pUser), KELDA4_ENODEV);
    t_physical_device_info info;
    EXPECT_EQ(op.pfReadStatus(&info, op.pUser), KELDA4_EIO);
    // Mounting the card without a card fails with a device error.
    int vol = -1;
    EXPECT_FALSE(FmMountVolume("/Mount/Mmc", "/e", FM_FS_KELDA4, FM_PARTITION_REMOVABLE, &vol));
  });
}

TEST(FmKelda4NandDevice, UnformattedLayerFailsOpenAsProgrammingError) {
  Env env;  // translation layer never formatted
  RunPort(env, [&]() {
    // The port's start-up could not mount the main volume and said so.
    EXPECT_TRUE(HasReport("OemFmKelda4Init"));
    t_physical_device_op op;
    EXPECT_EQ(kelda4_pdev_nand_quorin_get_op(nullptr), KELDA4_EINVALID);
    ASSERT_EQ(kelda4_pdev_nand_quorin_get_op(&op), 0);
    EXPECT_EQ(op.pfInit(op.pUser), 0);
    t_physical_device_info info;
    EXPECT_EQ(op.pfReadStatus(&info, op.pUser), KELDA4_EIO);
    EXPECT_EQ(op.pfOpen(op.pUser), (INT32)0xF1000000);
    EXPECT_EQ(op.pfClose(op.pUser), 0);
  });
}

TEST(FmKelda4NandDevice, OpenTwiceAndOverAnotherUsersOpen) {
  Env env;
  env.nandStl = true;
  RunPort(env, [&]() {
    t_physical_device_op op;
    ASSERT_EQ(kelda4_pdev_nand_quorin_get_op(&op), 0);
    ASSERT_EQ(op.pfInit(op.pUser), 0);
    ASSERT_EQ(op.pfOpen(op.pUser), 0);
    t_physical_device_info a, b;
    ASSERT_EQ(op.pfReadStatus(&a, op.pUser), 0);
    EXPECT_EQ(op.pfOpen(op.pUser), 0);
    ASSERT_EQ(op.pfReadStatus(&b, op.pUser), 0);
    EXPECT_EQ(memcmp(&a, &b, sizeof(a)), 0);
    EXPECT_EQ(a.dwSectorSize, 512u);
    EXPECT_GT(a.dwSectorCount, 10000u);
    EXPECT_EQ(a.dwEndSector, a.dwSectorCount - 1);
    EXPECT_EQ(a.dwSectorCount, _Kelda4GetTotalLogScts());
    EXPECT_EQ(a.dwFlag, 0x20000u | 0x20u | 0x2u | 0x100u | 0x200u);
    EXPECT_EQ(a.szDeviceName[5], (t_char)'n');
    // Sectors written through the device read back.
    std::vector<UINT8> w(4 * 512), r(4 * 512);
    for (size_t i = 0; i < w.size(); ++i) w[i] = (UINT8)(i * 7 + 1);
    EXPECT_EQ(op.pfWriteSector(33, w.data(), 4, op.pUser), 4);
    EXPECT_EQ(op.pfReadSector(33, r.data(), 4, op.pUser), 4);
    EXPECT_EQ(w, r);
    EXPECT_EQ(op.pfEraseSector(33, 4, op.pUser), 4);
    // Closed, then opened by someone else first: opening still succeeds.
    ASSERT_EQ(op.pfClose(op.pUser), 0);
    EXPECT_EQ(op.pfReadStatus(&b, op.pUser), KELDA4_EIO);
    STLInfo si;
    memset(&si, 0, sizeof(si));
    ASSERT_EQ(STL_Open(0, 8, &si), STL_SUCCESS);
    EXPECT_EQ(op.pfOpen(op.pUser), 0);
    ASSERT_EQ(op.pfReadStatus(&b, op.pUser), 0);
    EXPECT_EQ(b.dwSectorCount, a.dwSectorCount);
  });
}

// The storage table of the volume manager gives a partition's sectors; one
// recorded as 0 takes the device's count less one sector and less the
// partitions before it on its storage. A partition it does not hold reads
// as 0 sectors, not mass storage.
TEST(FmKelda4NandDevice, PartitionSizeAndMassStorageFlagComeFromTheStorageTable) {
  Env env;
  env.nandStl = true;
  RunPort(env, [&]() {
    const FmVolInfo saved = gstStorageInfo;
    memset(&gstStorageInfo, 0, sizeof(gstStorageInfo));
    gstStorageInfo.uTotalStorageNum = 1;
    FmVolPI& s = gstStorageInfo.stPartitionInfo[0];
    s.uTotalPartNum = 2;
    s.stMBRParam[0].partitionType = FM_PARTITION_KELDA4_A;
    s.stMBRParam[0].uTotalSectorNum = 1000;
    s.stMBRParam[1].partitionType = FM_PARTITION_KELDA4_B;
    s.stMBRParam[1].uTotalSectorNum = 0;
    s.stMBRParam[1].bUMSPartition = TRUE;
    t_physical_device_info info;
    memset(&info, 0, sizeof(info));
    std::vector<t_char> dev = {'/', 'd', 'e', 'v', '/', 'n', 'f', '0', 0};
    ASSERT_EQ(kelda4_ioctl(dev.data(), KELDA4_IOCTL_PDEV_STAT, &info), 0);
    ASSERT_GT(info.dwSectorCount, 1001u);
    EXPECT_EQ(__OemKelda4GetTotalSectorCount(FM_PARTITION_KELDA4_A), 1000u);
    EXPECT_EQ(__OemKelda4GetTotalSectorCount(FM_PARTITION_KELDA4_B), info.dwSectorCount - 1001);
    EXPECT_FALSE(__OemKelda4IsUMSPartition(FM_PARTITION_KELDA4_A));
    EXPECT_TRUE(__OemKelda4IsUMSPartition(FM_PARTITION_KELDA4_B));
    EXPECT_EQ(__OemKelda4GetTotalSectorCount(FM_PARTITION_REMOVABLE), 0u);
    EXPECT_FALSE(__OemKelda4IsUMSPartition(FM_PARTITION_REMOVABLE));
    gstStorageInfo = saved;
  });
}

}  // namespace
