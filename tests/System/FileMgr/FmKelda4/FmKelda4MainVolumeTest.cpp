// The main volume "/" (root "/a") on the NAND chip model through every
// layer: file manager, FAT port, FAT library, NAND block device, flash
// block device, translation layer, block management, driver, chip. The
// partition's logical sectors are exported through the flash block device
// into a host image that fsck.fat and mtools judge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DevFlashMem.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "FmKelda4TestEnv.h"
#include "FmVolumeMgr.h"

using namespace k4test;

namespace {

// A FAT16 image of `sectors` sectors with the folder the card mounts on and
// one file, built by mkfs.fat and mtools.
std::string MakeMainImage(unsigned sectors, std::map<std::string, std::string>* tree) {
  std::string img = TempPath(".nand.img");
  std::string host = TempPath(".src");
  (*tree)["/Preloaded/welcome.txt"] = Pattern(5000, 11);
  WriteHostFile(host, (*tree)["/Preloaded/welcome.txt"]);
  std::string out;
  int rc = Sh("mkfs.fat -F 16 -C " + img + " " + std::to_string(sectors / 2) + " && truncate -s " +
                  std::to_string((unsigned long long)sectors * 512) + " " + img + " && mmd -i " +
                  img + " ::/Mount ::/Mount/Mmc ::/Preloaded && mcopy -i " + img + " " + host +
                  " ::/Preloaded/welcome.txt",
              &out);
  EXPECT_EQ(rc, 0) << out;
  std::remove(host.c_str());
  return rc == 0 ? img : std::string();
}

// Copies the partition's logical sectors into a host image.
void ExportPartition(const std::string& path) {
  t_physical_device_op op;
  ASSERT_EQ(kelda4_pdev_nand_quorin_get_op(&op), 0);
  t_physical_device_info info;
  ASSERT_EQ(op.pfReadStatus(&info, op.pUser), 0);
  std::ofstream o(path, std::ios::binary | std::ios::trunc);
  std::vector<UINT8> buf(256 * 512);
  for (UINT32 lsn = 0; lsn < info.dwSectorCount;) {
    UINT32 n = std::min<UINT32>(256, info.dwSectorCount - lsn);
    ASSERT_EQ(FlashBlockDeviceRead(0, lsn, n, buf.data()), 1);
    o.write(reinterpret_cast<const char*>(buf.data()), n * 512);
    lsn += n;
  }
}

// The port over the translation layer with the main volume made from
// MakeMainImage, whose files go into `tree`.
Env MainEnv(std::map<std::string, std::string>* tree) {
  Env env;
  env.nandStl = true;
  env.makeNandImage = [tree](unsigned sectors) { return MakeMainImage(sectors, tree); };
  return env;
}

TEST(FmKelda4Main, TreeWrittenOnTheNandPassesFsckAndMtools) {
  capture::ExpectReports(ASSERTION_ASSERT, "dt.month >= 0 && dt.month <= 12");
  std::map<std::string, std::string> tree;
  Env env = MainEnv(&tree);
  std::string exported = TempPath(".export.img");
  RunPort(env, [&]() {
    // The preloaded file reads back through every layer.
    std::string got;
    EXPECT_TRUE(ReadAll("/Preloaded/welcome.txt", &got));
    EXPECT_TRUE(got == tree["/Preloaded/welcome.txt"]);
    for (const char* d : {"/User", "/User/Pictures", "/User/Pictures/2025"})
      ASSERT_TRUE(FmCreateDir(d)) << d << std::hex << " " << SysGetLastError();
    std::map<std::string, std::string> written = {
        {"/User/readme.txt", "main volume"},
        {"/User/Pictures/2025/A Rather Long Picture Name.jpg", Pattern(300000, 12)},
        {"/User/Pictures/small.bin", Pattern(513, 13)},
        {"/top.dat", Pattern(8192, 14)},
    };
    for (const auto& [path, content] : written) {
      ASSERT_TRUE(WriteAll(path.c_str(), content)) << path << std::hex << " " << SysGetLastError();
      tree[path] = content;
    }
    // A concrete write of more than 512 bytes goes through the redo log.
    HFile h = FmOpenFile("/User/concrete.bin", FM_CREATE | FM_WRITE | FM_CONCRETE_WRITE);
    ASSERT_NE(h, INVALID_HOBJ);
    std::string big = Pattern(20000, 15);
    ASSERT_TRUE(FmWriteFile(h, big.data(), (UINT32)big.size()));
    ASSERT_TRUE(FmCloseFile(h));
    tree["/User/concrete.bin"] = big;
    ASSERT_TRUE(FmMoveFile("/top.dat", "/User/top.dat"));
    tree["/User/top.dat"] = tree["/top.dat"];
    tree.erase("/top.dat");
    FmFileAttribute a;
    ASSERT_TRUE(FmGetFileAttributes("/User", &a));
    EXPECT_EQ(a.attribute & FM_ATTRIBUTE_DIR, (UINT32)FM_ATTRIBUTE_DIR);
    // Setting attributes of a folder keeps it a folder.
    ASSERT_TRUE(FmSetFileAttributes("/User/Pictures", FM_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(FmGetFileAttributes("/User/Pictures", &a));
    EXPECT_EQ(a.attribute & (FM_ATTRIBUTE_DIR | FM_ATTRIBUTE_HIDDEN),
              (UINT32)(FM_ATTRIBUTE_DIR | FM_ATTRIBUTE_HIDDEN));
    // File time: the creation date written through the port reads back.
    TmDateTime when = {2024, 5, 6, 7, 8, 10};
    ASSERT_TRUE(FmSetFileTime("/User/readme.txt", when));
    ASSERT_TRUE(FmGetFileAttributes("/User/readme.txt", &a));
    EXPECT_EQ(a.dt.year, 2024);
    EXPECT_EQ(a.dt.month, 5);
    EXPECT_EQ(a.dt.day, 6);
    EXPECT_EQ(a.dt.hour, 7);
    EXPECT_EQ(a.dt.minute, 8);
    EXPECT_EQ(a.dt.second, 10);
    EXPECT_EQ(a.fileSize, 11u);
    TmDateTime bad = {2024, 13, 6, 7, 8, 10};
    EXPECT_FALSE(OemFmKelda4SetFileTime("/a/User/readme.txt", bad));
    EXPECT_TRUE(HasReport("dt.month"));
    // Attributes by handle agree with those by path.
    h = FmOpenFile("/User/readme.txt", FM_READ);
    ASSERT_NE(h, INVALID_HOBJ);
    FmFileAttribute byHandle;
    ASSERT_TRUE(FmFGetFileAttributes(h, FM_FILE_TYPE, &byHandle));
    EXPECT_EQ(byHandle.fileSize, a.fileSize);
    EXPECT_EQ(byHandle.u64EntryUniqID, a.u64EntryUniqID);
    EXPECT_EQ(byHandle.dt.year, 2024);
    ASSERT_TRUE(FmCloseFile(h));
    EXPECT_TRUE(ReadAll("/User/Pictures/small.bin", &got));
    EXPECT_TRUE(got == tree["/User/Pictures/small.bin"]);
    ExportPartition(exported);
  });
  JudgeImage(exported, tree);
  std::string out;
  EXPECT_EQ(Sh("mattrib -i " + exported + " ::/User/Pictures", &out), 0);
  EXPECT_NE(out.find("H"), std::string::npos) << out;
  std::remove(exported.c_str());
}

TEST(FmKelda4Main, FormatGivesAnEmptyVolumeThatFsckAccepts) {
  std::map<std::string, std::string> tree;
  Env env = MainEnv(&tree);
  std::string exported = TempPath(".export.img");
  RunPort(env, [&]() {
    ASSERT_TRUE(WriteAll("/before.txt", "old"));
    ASSERT_TRUE(FmFormatVolume(FM_FS_KELDA4, FM_PARTITION_KELDA4_A))
        << std::hex << SysGetLastError();
    FmFileAttribute a;
    EXPECT_FALSE(FmGetFileAttributes("/before.txt", &a));
    EXPECT_FALSE(FmGetFileAttributes("/Preloaded", &a));
    ASSERT_TRUE(WriteAll("/after.txt", "new"));
    ExportPartition(exported);
  });
  std::map<std::string, std::string> after = {{"/after.txt", "new"}};
  JudgeImage(exported, after);
  std::string out;
  EXPECT_NE(Sh("mdir -i " + exported + " ::/Preloaded", &out), 0) << out;
  std::remove(exported.c_str());
}

// The port's start checks the main volume's boot sector (OEM name and size)
// against the translation layer's logical sectors, through the volume
// manager's sector service.
UINT32 gBootSectorReads;
INT32 CountingSectorRead(UINT32 nVol, UINT32 nFirst, UINT32 nCount, UINT8* pBuf) {
  if (nFirst == 0 && nCount == 1) ++gBootSectorReads;
  return FlashBlockDeviceRead(nVol, nFirst, nCount, pBuf);
}

// Sectors the FAT volume lacks of the partition.
class FmKelda4FatCheck : public ::testing::TestWithParam<unsigned> {};

TEST_P(FmKelda4FatCheck, StartChecksTheBootSectorAgainstTheTranslationLayer) {
  const unsigned shortBy = GetParam();
  const bool report = shortBy != 0;
  const FmVolServices services = {_Kelda4GetTotalLogScts, CountingSectorRead, FlashBlockDeviceWrite,
                                  nullptr, nullptr};
  FmVolSetServices(&services);
  gBootSectorReads = 0;
  if (report)
    capture::ExpectReports(ASSERTION_REQUIRE,
                           "guMainFatSectorCount == _Kelda4GetTotalLogScts() - "
                           "iFlashAdditionalStlVolumeScts");
  Env env;
  env.nandStl = true;
  env.makeNandImage = [&](unsigned sectors) {
    std::string img = TempPath(".nand.img");
    std::string out;
    int rc = Sh("mkfs.fat -F 16 -C " + img + " " + std::to_string((sectors - shortBy) / 2) +
                    " && printf MSWIN4.1 | dd of=" + img +
                    " bs=1 seek=3 conv=notrunc status=none && truncate -s " +
                    std::to_string((unsigned long long)sectors * 512) + " " + img,
                &out);
    EXPECT_EQ(rc, 0) << out;
    return rc == 0 ? img : std::string();
  };
  RunPort(env, [&]() {
    EXPECT_EQ(gBootSectorReads, 1u);
    EXPECT_EQ(HasReport("guMainFatSectorCount"), report);
    EXPECT_TRUE(WriteAll("/checked.txt", "mounted"));
  });
  FmVolSetServices(nullptr);
}
INSTANTIATE_TEST_SUITE_P(ShortBy, FmKelda4FatCheck, ::testing::Values(0u, 16u));

// ---- Power cuts ------------------------------------------------------------------
// Files written and closed before the cut, by name and content.
std::map<std::string, std::string> SafeFiles() {
  std::map<std::string, std::string> m;
  for (int i = 0; i < 4; ++i)
    m["/User/Safe/s" + std::to_string(i) + ".bin"] = Pattern(3000 + 9000 * i, 100 + i);
  return m;
}

class FmKelda4PowerCut : public ::testing::TestWithParam<uint64_t> {};

// Writes the safe files, arms a cut at the given NAND operation and keeps
// writing until the power goes; then a new process boots over the saved
// chip and judges it.
TEST_P(FmKelda4PowerCut, ClosedFilesSurviveACutDuringWrites) {
  std::map<std::string, std::string> tree;
  Env env = MainEnv(&tree);
  env.nandChipFile = TempPath(".chip");
  KnStopReason why = RunPort(KN_STOP_POWER_OFF, env, [&]() {
    for (const char* d : {"/User", "/User/Safe", "/User/Work"})
      TASK_ASSERT(ASSERT_TRUE(FmCreateDir(d)) << d << std::hex << " " << SysGetLastError());
    for (const auto& [path, content] : SafeFiles())
      TASK_ASSERT(ASSERT_TRUE(WriteAll(path.c_str(), content)));
    Chip()->ArmPowerCut(GetParam(), hostnand::PowerCutAction::StopKernel);
    // Far more writing than the latest cut point needs: the power goes
    // inside this loop, whatever the layers below make of each write.
    for (int i = 0; i < 200; ++i) {
      std::string p = "/User/Work/w" + std::to_string(i % 5) + ".bin";
      WriteAll(p.c_str(), Pattern(20000 + 1000 * (i % 40), 200 + i));
      if (i % 3 == 2) FmRemoveFile(("/User/Work/w" + std::to_string((i + 1) % 5) + ".bin").c_str());
    }
    Chip()->DisarmPowerCut();
  });
  // Every cut point lies inside the workload: the power did go.
  EXPECT_TRUE(Chip()->PowerCutHappened());
  EXPECT_EQ(why, KN_STOP_POWER_OFF);
  if (why != KN_STOP_POWER_OFF) {
    ASSERT_TRUE(Chip()->Save());
  }
  std::string out;
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  int rc = Sh("FMKELDA4_CHIP=" + env.nandChipFile + " " + exe +
                  " --gtest_filter=FmKelda4PowerCutReboot.JudgeChip",
              &out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("[       OK ] FmKelda4PowerCutReboot.JudgeChip"), std::string::npos) << out;
  std::remove(env.nandChipFile.c_str());
}

INSTANTIATE_TEST_SUITE_P(AtOperation, FmKelda4PowerCut,
                         ::testing::Values(25u, 150u, 600u, 1200u, 2500u));

// Run by the test above in a new process: boots over the saved chip; the
// safe files read back equal and the exported partition passes the peers.
// It is a child-process entry, not a test of its own: it is registered only
// in a process started with FMKELDA4_CHIP set, so test listings (and CTest)
// never show it.
class FmKelda4PowerCutReboot : public ::testing::Test {
  void TestBody() override;
};

[[maybe_unused]] const bool kJudgeChipRegistered = [] {
  if (std::getenv("FMKELDA4_CHIP") == nullptr) return false;
  ::testing::RegisterTest("FmKelda4PowerCutReboot", "JudgeChip", nullptr, nullptr, __FILE__,
                          __LINE__,
                          []() -> ::testing::Test* { return new FmKelda4PowerCutReboot; });
  return true;
}();

void FmKelda4PowerCutReboot::TestBody() {
  const char* chip = std::getenv("FMKELDA4_CHIP");
  ASSERT_NE(chip, nullptr);
  Env env;
  env.nandChipFile = chip;
  env.reboot = true;
  std::string exported = TempPath(".export.img");
  RunPort(env, [&]() {
    for (const auto& [path, content] : SafeFiles()) {
      std::string got;
      EXPECT_TRUE(ReadAll(path.c_str(), &got)) << path;
      EXPECT_TRUE(got == content) << path;
    }
    ExportPartition(exported);
  });
  JudgeImage(exported, SafeFiles());
  std::remove(exported.c_str());
}

}  // namespace
