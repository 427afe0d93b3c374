// The card format through the file manager: FAT type and cluster size by
// the card's sector count (FAT16 with 64 sectors per cluster at 0x400000
// sectors, FAT32 with 8 just above), the boot sector as the peers read
// it, the card mounted again on "/Mount/Mmc" and the phone status set.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "FileMgr.h"
#include "FmKelda4.h"
#include "FmKelda4TestEnv.h"
#include "FmVolumeMgr.h"

using namespace k4test;

namespace {

int gExtStorage = -1;
void PhsSet(int item, int value) {
  if (item == KELDA4_PS_EXTSTORAGETYPE) gExtStorage = value;
}

struct CardFormatCase {
  UINT64 sectors;
  bool highCapacity;
  const char* fatName;  // file-system type text of the boot sector
  UINT32 typeOffset;    // where that text lies
  UINT8 sectorsPerCluster;
  int phoneStatus;
};

void PrintTo(const CardFormatCase& c, std::ostream* os) {
  *os << std::hex << "0x" << c.sectors << " sectors -> " << c.fatName << std::dec << " / "
      << (int)c.sectorsPerCluster;
}

class FmKelda4CardFormat : public ::testing::TestWithParam<CardFormatCase> {};

TEST_P(FmKelda4CardFormat, FormatsBySizeAndMountsAgain) {
  const CardFormatCase& c = GetParam();
  Env env;
  env.cardImage = TempPath(".img");
  ASSERT_TRUE(hostsd::SdCard::CreateImageFile(env.cardImage, c.sectors * 512));
  env.cardHighCapacity = c.highCapacity;
  env.mountCard = false;  // a blank card: nothing to mount yet
  RunPort(env, [&]() {
    const FmVolServices saved = *_FmVolGetServices();
    FmVolServices services = saved;
    services.pfPhsSetStatus = PhsSet;
    FmVolSetServices(&services);
    ASSERT_EQ(_Kelda4MmcFormatInfo()->dwSectorCount, 0u);
    ASSERT_TRUE(FmFormatVolume(FM_FS_KELDA4, FM_PARTITION_REMOVABLE))
        << std::hex << SysGetLastError();
    EXPECT_EQ(_Kelda4MmcFormatInfo()->dwSectorCount, (UINT32)c.sectors);
    EXPECT_EQ(gExtStorage, c.phoneStatus);
    // The card is mounted again and takes files.
    ASSERT_TRUE(WriteAll("/Mount/Mmc/first.txt", "fresh card"));
    std::string got;
    EXPECT_TRUE(ReadAll("/Mount/Mmc/first.txt", &got));
    EXPECT_EQ(got, "fresh card");
    EXPECT_EQ(OemFmKelda4GetExtMemoryClusterSize(), c.sectorsPerCluster * 512u);
    for (int v = 0; v < FM_VOL_COUNT_MAX; ++v) {
      FmVolumeStat vs;
      if (FmGetVolumeStat(v, &vs) && vs.fsType == FM_FS_KELDA4) {
        EXPECT_GT(vs.availableSize + vs.allocatedSize, (c.sectors - 70000) * 512);
      }
    }
    int vol = -1;
    EXPECT_TRUE(FmMountVolume("/Mount/Mmc", "/e", FM_FS_KELDA4, FM_PARTITION_REMOVABLE, &vol));
    EXPECT_TRUE(FmUnmountVolume(vol, FM_PARTITION_REMOVABLE));
    FmVolSetServices(&saved);
  });
  UINT8 boot[512];
  FILE* f = fopen(env.cardImage.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(fread(boot, 1, 512, f), 512u);
  fclose(f);
  EXPECT_EQ(boot[13], c.sectorsPerCluster);
  EXPECT_EQ(std::string((const char*)boot + c.typeOffset, 8), c.fatName);
  EXPECT_EQ(boot[510], 0x55);
  EXPECT_EQ(boot[511], 0xAA);
  std::string out;
  EXPECT_EQ(Sh("fsck.fat -n " + env.cardImage, &out), 0) << out;
  EXPECT_EQ(Sh("mtype -i " + env.cardImage + " ::/first.txt", &out), 0) << out;
  EXPECT_EQ(out, "fresh card");
  std::remove(env.cardImage.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    BySize, FmKelda4CardFormat,
    ::testing::Values(CardFormatCase{0x3FF000, false, "FAT16   ", 54, 64, 2},
                      // Exactly 0x400000 sectors: the table's FAT16 / 64 leaves
                      // 65527 clusters, more than FAT16 addresses; the format
                      // falls back to FAT32 / 8.
                      CardFormatCase{0x400000, false, "FAT32   ", 82, 8, 3},
                      // 0x400001 sectors have no card encoding; the next card
                      // size above the FAT16 bound (2 GiB + 512 KiB) takes FAT32 / 8.
                      CardFormatCase{0x400400, true, "FAT32   ", 82, 8, 3},
                      CardFormatCase{0x20000, false, "FAT16   ", 54, 4, 2}),
    [](const ::testing::TestParamInfo<CardFormatCase>& i) {
      return "Sectors0x" + [](UINT64 v) {
        char b[32];
        snprintf(b, sizeof(b), "%llx", (unsigned long long)v);
        return std::string(b);
      }(i.param.sectors);
    });

TEST(FmKelda4CardFormatFailure, BlankCardCannotBeMountedButCanBeFormatted) {
  Env env;
  env.cardImage = TempPath(".img");
  ASSERT_TRUE(hostsd::SdCard::CreateImageFile(env.cardImage, 16ull << 20));
  env.mountCard = false;
  RunPort(env, [&]() {
    int vol = -1;
    EXPECT_FALSE(FmMountVolume("/Mount/Mmc", "/e", FM_FS_KELDA4, FM_PARTITION_REMOVABLE, &vol));
    ASSERT_TRUE(FmFormatVolume(FM_FS_KELDA4, FM_PARTITION_REMOVABLE));
    char label[12];
    ASSERT_TRUE(FmGetVolumeLabel("/Mount/Mmc", label));
    ASSERT_TRUE(FmSetVolumeLabel("/Mount/Mmc", "photos"));
    ASSERT_TRUE(FmGetVolumeLabel("/Mount/Mmc", label));
    EXPECT_STREQ(label, "PHOTOS");
    EXPECT_FALSE(OemFmKelda4SetVolumeLabel(FM_PARTITION_REMOVABLE, "TWELVE_CHARS"));
    EXPECT_FALSE(OemFmKelda4SetVolumeLabel(FM_PARTITION_REMOVABLE, ""));
  });
  std::string out;
  EXPECT_EQ(Sh("fsck.fat -n " + env.cardImage, &out), 0) << out;
  EXPECT_EQ(Sh("mlabel -i " + env.cardImage + " -s ::", &out), 0) << out;
  EXPECT_NE(out.find("PHOTOS"), std::string::npos) << out;
  std::remove(env.cardImage.c_str());
}

}  // namespace
