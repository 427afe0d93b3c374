// Tests of the mass-storage block device: the table of 16 exports and its
// refusals, an image export read at sector x 512 and refused for writing,
// partition exports found by mount path (case ignored, the system's own
// partition never) with their start sectors, transfers bounded by the
// partition over a NAND chip image, the drive information, and the
// installation of a CD image from the memory card.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Capture.h"
#include "DevFlashMem.h"
#include "DevUms.h"
#include "DeviceTestSupport.h"
#include "FmVolumeMgr.h"
#include "HostTools.h"
#include "NandTool.h"

namespace {

using Bytes = std::vector<UINT8>;

Bytes UmsPattern(size_t n, UINT8 seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = (UINT8)(i * 7 + seed);
  return b;
}

void UmsWrite(const char* path, const Bytes& bytes) {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
  if (!bytes.empty()) FmWriteFile(h, bytes.data(), (UINT32)bytes.size());
  FmCloseFile(h);
}

Bytes UmsRead(const char* path) {
  Bytes out;
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return out;
  UINT8 buf[512];
  for (UINT32 got = 0; FmReadFile(h, buf, sizeof buf, &got) && got != 0;)
    out.insert(out.end(), buf, buf + got);
  FmCloseFile(h);
  return out;
}

bool UmsExists(const char* path) {
  FmFileAttribute a{};
  return FmGetFileAttributes(path, &a) != FALSE;
}

// The platform, a RAM volume with "/Debug", "/User" and a folder standing
// for the memory card's root, and the export table cleared.
void BootUms() {
  devtest::BootDevicePlatform();
  devtest::MountRamVolumeWithDebugFolder();
  harness::ExpectHeapBlocksLeft();
  TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User")));
  TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Debug/Card")));
  _DevUmsSetCardRoot("/Debug/Card");
  DevUMSInit();
}

// Two storages: the NAND with the system's partition "/" (100 sectors) and
// "/Media" (`mediaSectors`), the card device with "/Mount/Mmc" (200).
void SetStorageTable(UINT32 mediaSectors) {
  std::memset(&gstStorageInfo, 0, sizeof gstStorageInfo);
  gstStorageInfo.uTotalStorageNum = 2;
  FmVolPI& nand = gstStorageInfo.stPartitionInfo[0];
  std::strcpy(nand.szDeviceName, "/dev/nand");
  nand.uTotalPartNum = 2;
  std::strcpy(nand.stMBRParam[0].szMountPath, "/");
  nand.stMBRParam[0].uTotalSectorNum = 100;
  std::strcpy(nand.stMBRParam[1].szMountPath, "/Media");
  nand.stMBRParam[1].uTotalSectorNum = mediaSectors;
  FmVolPI& card = gstStorageInfo.stPartitionInfo[1];
  std::strcpy(card.szDeviceName, "/dev/movinand");
  card.uTotalPartNum = 1;
  std::strcpy(card.stMBRParam[0].szMountPath, "/Mount/Mmc");
  card.stMBRParam[0].uTotalSectorNum = 200;
}

TEST(DevUms, TableHoldsSixteenExportsAndRefusesBadHandles) {
  RunInKernel([] {
    BootUms();
    capture::ExpectReports(ASSERTION_REQUIRE);
    UmsWrite("/Debug/cd.iso", UmsPattern(2048, 1));
    std::vector<int> handles;
    for (int i = 0; i < 16; ++i) handles.push_back(DevUMSOpen("/Debug/cd.iso"));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(i, handles[(size_t)i]);
    EXPECT_EQ(-1, DevUMSOpen("/Debug/cd.iso"));
    EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_REQUIRE).size());  // "!bFull"
    EXPECT_TRUE(DevUMSClose(5));
    EXPECT_EQ(5, DevUMSOpen("/Debug/cd.iso"));
    for (int h : {-1, 16}) EXPECT_FALSE(DevUMSClose(h));
    for (int h = 0; h < 16; ++h) EXPECT_TRUE(DevUMSClose(h));
    EXPECT_FALSE(DevUMSClose(3));  // free again
    // Bad names are refused with -1 (never a handle that exists).
    EXPECT_EQ(-1, DevUMSOpen(nullptr));
    EXPECT_EQ(-1, DevUMSOpen(""));
    EXPECT_EQ(-1, DevUMSOpen("/Debug/missing.iso"));
    std::vector<std::string> exprs;
    for (const capture::Report& r : capture::ReportsOfKind(ASSERTION_REQUIRE))
      exprs.push_back(r.expression);
    EXPECT_EQ((std::vector<std::string>{"!bFull", "hUms>=0", "hUms<DEV_UMS_INDEX_MAX",
                                        "gDevUms[index].bUsed", "szPartitionName!=NULL",
                                        "szPartitionName[0]!=0x0"}),
              exprs);
  });
}

TEST(DevUms, ImageExportReadsTheFileAndRefusesWrites) {
  RunInKernel([] {
    BootUms();
    capture::ExpectReports(ASSERTION_REQUIRE, "DEV_UMS_PT_UMS");
    const Bytes image = UmsPattern(3 * 512 + 100, 9);
    UmsWrite("/Debug/cd.iso", image);
    int h = DevUMSOpen("/Debug/cd.iso");
    TASK_ASSERT(ASSERT_GE(h, 0));
    EXPECT_EQ(DEV_UMS_PT_CDFS, gDevUms[h].enuUmsPT);
    Bytes buf(512, 0xEE);
    EXPECT_TRUE(DevUMSReadSector(h, 2, 1, buf.data(), 512));
    EXPECT_EQ(Bytes(image.begin() + 1024, image.begin() + 1536), buf);
    // The last sector is cleared past the end of the file.
    EXPECT_TRUE(DevUMSReadSector(h, 3, 1, buf.data(), 512));
    Bytes tail(image.begin() + 1536, image.end());
    tail.resize(512, 0);
    EXPECT_EQ(tail, buf);
    EXPECT_FALSE(DevUMSWriteSector(h, 0, 1, buf.data()));
    EXPECT_TRUE(DevUMSClose(h));
  });
}

TEST(DevUms, PartitionsAreFoundByMountPathWithTheirStartSectors) {
  RunInKernel([] {
    BootUms();
    capture::ExpectReports(ASSERTION_REQUIRE);
    SetStorageTable(50);
    int media = DevUMSOpen("/MEDIA");
    TASK_ASSERT(ASSERT_GE(media, 0));
    EXPECT_EQ(DEV_UMS_PT_UMS, gDevUms[media].enuUmsPT);
    EXPECT_EQ(FM_VOL_ST_TYPE_NAND, gDevUms[media].enuStorageType);
    EXPECT_EQ(101u, gDevUms[media].uStartSectorNum);
    EXPECT_EQ(50u, gDevUms[media].uTotalSectorNum);
    int card = DevUMSOpen("/Mount/Mmc");
    EXPECT_EQ(FM_VOL_ST_TYPE_MASS, gDevUms[card].enuStorageType);
    EXPECT_EQ(1u, gDevUms[card].uStartSectorNum);
    // The system's own partition is not exported: "/" is taken as a file,
    // which the file manager refuses.
    capture::ExpectReports(ASSERTION_ASSERT, "__FmIsValidPathName");
    EXPECT_EQ(-1, DevUMSOpen("/"));

    DevUmsDrvInfo info;
    EXPECT_TRUE(DevUMSGetInfo("/Media", &info));
    EXPECT_EQ(50u, info.NumOfLogicalBlock);
    UmsWrite("/Debug/k.bin", UmsPattern(1000, 3));
    EXPECT_TRUE(DevUMSGetInfo("/Debug/k.bin", &info));
    EXPECT_EQ(2u, info.NumOfLogicalBlock);
    EXPECT_EQ(512, info.BytesPerSect);
    EXPECT_EQ(0, info.NumOfCyl);
    EXPECT_STREQ("CORVANE MOBILE", reinterpret_cast<const char*>(info.SerialNum));
    EXPECT_STREQ("CORVANE MOBILE", reinterpret_cast<const char*>(info.ModelNum));
    EXPECT_FALSE(DevUMSGetInfo("/Debug/none.bin", &info));
  });
}

// Over a NAND chip image: the partition's sectors land at its start on the
// device, the last sector is reachable, and nothing beyond the partition.
TEST(DevUms, PartitionTransfersStayInsideThePartition) {
  hosttools::TempDir tmp;
  nandtool::CreateOptions opt;
  opt.fsBlocks = 64;
  std::string err;
  ASSERT_TRUE(nandtool::Create(tmp.Path("nand.chip"), opt, &err)) << err;
  std::unique_ptr<nandtool::OpenChip> chip = nandtool::OpenChip::Open(tmp.Path("nand.chip"), &err);
  ASSERT_NE(nullptr, chip) << err;
  RunInKernel([] {
    BootUms();
    capture::ExpectReports(ASSERTION_REQUIRE, "uTotalSectorNum");
    SetStorageTable(50);
    int h = DevUMSOpen("/Media");
    const Bytes data = UmsPattern(2 * 512, 4);
    Bytes copy = data;
    EXPECT_TRUE(DevUMSWriteSector(h, 48, 2, copy.data()));  // the last two sectors
    Bytes direct(2 * 512);
    EXPECT_EQ(1, FlashBlockDeviceRead(FM_VOL_ST_TYPE_NAND, 101 + 48, 2, direct.data()));
    EXPECT_EQ(data, direct);
    Bytes back(512);
    EXPECT_TRUE(DevUMSReadSector(h, 49, 1, back.data(), 512));
    EXPECT_EQ(Bytes(data.begin() + 512, data.end()), back);
    EXPECT_FALSE(DevUMSReadSector(h, 50, 1, back.data(), 512));  // sector = total
    EXPECT_FALSE(DevUMSWriteSector(h, 49, 2, copy.data()));      // runs past the end
    EXPECT_FALSE(DevUMSReadSector(h, 49, 2, copy.data(), 1024));
    EXPECT_EQ(3u, capture::ReportsOfKind(ASSERTION_REQUIRE).size());
  });
}

TEST(DevUms, CdImageIsInstalledFromTheCard) {
  RunInKernel([] {
    BootUms();
    // No image on the card: nothing to do, and success.
    EXPECT_TRUE(DevUMSTestCDFS());
    EXPECT_FALSE(UmsExists(DEV_UMS_CDFS_FILE));

    UmsWrite("/Debug/Card/notes.txt", UmsPattern(10, 1));
    UmsWrite("/Debug/Card/DISC.ISO", UmsPattern(1500, 2));
    EXPECT_TRUE(DevUMSTestCDFS());
    EXPECT_EQ(UmsPattern(1500, 2), UmsRead(DEV_UMS_CDFS_FILE));
    EXPECT_FALSE(UmsExists(DEV_UMS_CDFS_BACKUP));

    // A newer image replaces the old one, and no backup is left.
    UmsWrite("/Debug/Card/DISC.ISO", UmsPattern(700, 3));
    EXPECT_TRUE(DevUMSTestCDFS());
    EXPECT_EQ(UmsPattern(700, 3), UmsRead(DEV_UMS_CDFS_FILE));
    EXPECT_FALSE(UmsExists(DEV_UMS_CDFS_BACKUP));

    // While the image is exported it is left alone.
    int h = DevUMSOpen(DEV_UMS_CDFS_FILE);
    TASK_ASSERT(ASSERT_GE(h, 0));
    UmsWrite("/Debug/Card/DISC.ISO", UmsPattern(900, 4));
    EXPECT_FALSE(DevUMSTestCDFS());
    DevUMSClose(h);
    EXPECT_EQ(UmsPattern(700, 3), UmsRead(DEV_UMS_CDFS_FILE));

    // Without the card's root nothing can be installed.
    FmRemoveFile("/Debug/Card/DISC.ISO");
    FmRemoveFile("/Debug/Card/notes.txt");
    TASK_ASSERT(ASSERT_TRUE(FmRemoveDir("/Debug/Card")));
    EXPECT_FALSE(DevUMSTestCDFS());
  });
}

}  // namespace
