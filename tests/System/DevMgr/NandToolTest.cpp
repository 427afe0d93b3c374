// Tests of nandtool and of FAT volumes on the NAND partition: an mkfs.fat
// image with a copied tree goes into a chip image and comes back out equal
// and clean; a volume formatted by the FAT library over the flash block
// device exports to an image that fsck.fat accepts and mtools can fill;
// the filled image imported back reads correctly through the library after
// a fresh open of the chip file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "DevTestSupport.h"
#include "kelda4_internal.h"

using namespace devtest;

namespace {

const std::string kNandTool = NANDTOOL_PATH;

void WriteFile(const std::string& p, size_t n, unsigned seed) {
  const std::vector<UINT8> v = Bytes(n, seed);
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

// The whole file in one read (empty when it cannot be read).
std::vector<UINT8> ReadHostFile(const std::string& p) {
  std::ifstream f(p, std::ios::binary | std::ios::ate);
  std::vector<UINT8> v(f ? static_cast<size_t>(f.tellg()) : 0);
  f.seekg(0);
  f.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size()));
  if (!f) v.clear();
  return v;
}

// A small tree: files of assorted sizes, a subdirectory and a long name.
void MakeTree(const std::string& root) {
  std::filesystem::create_directories(root + "/docs/more");
  WriteFile(root + "/readme.txt", 100, 1);
  WriteFile(root + "/A rather long name.dat", 40000, 2);
  WriteFile(root + "/docs/more/c.bin", 4096, 3);
}

// Exports the chip file's FAT partition to `img` and runs fsck.fat on it.
::testing::AssertionResult ExportClean(const std::string& chipPath, const std::string& img) {
  std::string err;
  if (!nandtool::Export(chipPath, img, &err)) return ::testing::AssertionFailure() << err;
  CmdResult r = RunCmd(Tool("fsck.fat") + " -n " + img);
  if (r.status != 0)
    return ::testing::AssertionFailure() << "fsck.fat status " << r.status << "\n" << r.out;
  return ::testing::AssertionSuccess();
}

std::string Mtools(const std::string& args) { return "MTOOLS_SKIP_CHECK=1 " + args; }

uint32_t ToolSectors(const std::string& chip) {
  CmdResult r = RunCmd(kNandTool + " info " + chip);
  EXPECT_EQ(0, r.status) << r.out;
  unsigned n = 0;
  std::sscanf(r.out.c_str(), "partition 8: %u sectors", &n);
  return n;
}

}  // namespace

// The program: an mkfs.fat image with a tree imported into a chip image
// comes back out byte for byte, clean for fsck.fat and equal for mcopy.
TEST(NandTool, ImportThenExportGivesTheSameVolume) {
  TempDir tmp;
  const std::string chip = tmp.Path("nand.chip");
  CmdResult r = RunCmd(kNandTool + " create " + chip + " --fs-blocks 64");
  ASSERT_EQ(0, r.status) << r.out;
  const uint32_t sectors = ToolSectors(chip);
  ASSERT_GT(sectors, 4096u);
  const std::string in = tmp.Path("in.img"), out = tmp.Path("out.img");
  r = RunCmd(Tool("mkfs.fat") + " -C " + in + " " + std::to_string(sectors / 2));
  ASSERT_EQ(0, r.status) << r.out;
  MakeTree(tmp.Path("tree"));
  r = RunCmd(Mtools(Tool("mcopy") + " -s -i " + in + " " + tmp.Path("tree") + " ::/"));
  ASSERT_EQ(0, r.status) << r.out;
  r = RunCmd(kNandTool + " import " + chip + " " + in);
  ASSERT_EQ(0, r.status) << r.out;
  r = RunCmd(kNandTool + " export " + chip + " " + out);
  ASSERT_EQ(0, r.status) << r.out;
  EXPECT_EQ(static_cast<uintmax_t>(sectors) * 512, std::filesystem::file_size(out));
  r = RunCmd("cmp -n " + std::to_string(std::filesystem::file_size(in)) + " " + in + " " + out);
  EXPECT_EQ(0, r.status) << r.out;
  r = RunCmd(Tool("fsck.fat") + " -n " + out);
  EXPECT_EQ(0, r.status) << r.out;
  std::filesystem::create_directories(tmp.Path("back"));
  r = RunCmd(Mtools(Tool("mcopy") + " -s -i " + out + " ::/tree " + tmp.Path("back") + "/"));
  ASSERT_EQ(0, r.status) << r.out;
  r = RunCmd("diff -r " + tmp.Path("tree") + " " + tmp.Path("back/tree"));
  EXPECT_EQ(0, r.status) << r.out;
}

// Refusals of the program: an image larger than the partition, a chip file
// that is not there, a wrong command line.
TEST(NandTool, RefusesWhatDoesNotFit) {
  TempDir tmp;
  const std::string chip = tmp.Path("nand.chip");
  ASSERT_EQ(0, RunCmd(kNandTool + " create " + chip + " --fs-blocks 16").status);
  const uint32_t sectors = ToolSectors(chip);
  const std::string big = tmp.Path("big.img");
  WriteFile(big, (static_cast<size_t>(sectors) + 1) * 512, 9);
  CmdResult r = RunCmd(kNandTool + " import " + chip + " " + big);
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("larger than partition 8")) << r.out;
  r = RunCmd(kNandTool + " export " + tmp.Path("missing.chip") + " " + tmp.Path("x.img"));
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("cannot load")) << r.out;
  EXPECT_EQ(2, RunCmd(kNandTool + " frobnicate " + chip).status);
  EXPECT_EQ(2, RunCmd(kNandTool).status);
}

// A volume formatted by the FAT library on the NAND partition through the
// flash block device: the export passes fsck.fat, carries the engine's
// label, takes a tree copied in with mtools; imported back, a fresh open of
// the chip file reads the copied file through the library.
TEST(NandVolume, LibraryFormatOverTheBlockDeviceExportsACleanVolume) {
  TempDir tmp;
  const std::string chipPath = tmp.Path("nand.chip");
  for (const char* type : {"FAT12", "FAT16"}) {
    SCOPED_TRACE(type);
    const bool fat12 = std::string(type) == "FAT12";
    {
      auto chip = MakeChip(chipPath, fat12 ? 64 : 160);
      ASSERT_NE(nullptr, chip);
      ASSERT_TRUE(StartLibrary(chip->Sectors()));
      ASSERT_EQ(0, kelda4_format(W("/dev/nf0").data(), W("RORIVI").data(), W(type).data(), 4))
          << kelda4_get_errno();
      ASSERT_EQ(0, kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(),
                                KELDA4_MOUNT_NO_LOG));
      t_statfs st;
      ASSERT_EQ(0, kelda4_statfs(W("/a/").data(), &st));
      EXPECT_EQ(fat12 ? 0x12u : 0x16u, st.f_type);
      EXPECT_EQ(0, kelda4_umount(W("/a/").data()));
      StopLibrary();
      std::string err;
      ASSERT_TRUE(chip->Save(&err)) << err;
    }
    const std::string img = tmp.Path("export.img");
    ASSERT_TRUE(ExportClean(chipPath, img));
    std::string err;
    CmdResult r = RunCmd(Mtools(Tool("mlabel") + " -s -i " + img + " ::"));
    EXPECT_NE(std::string::npos, r.out.find("DAZA0")) << r.out;

    MakeTree(tmp.Path("tree"));
    r = RunCmd(Mtools(Tool("mcopy") + " -s -o -i " + img + " " + tmp.Path("tree") + " ::/"));
    ASSERT_EQ(0, r.status) << r.out;
    r = RunCmd(Tool("fsck.fat") + " -n " + img);
    EXPECT_EQ(0, r.status) << r.out;
    ASSERT_TRUE(nandtool::Import(chipPath, img, &err)) << err;

    auto chip = nandtool::OpenChip::Open(chipPath, &err);
    ASSERT_NE(nullptr, chip) << err;
    ASSERT_TRUE(StartLibrary(chip->Sectors()));
    ASSERT_EQ(0, kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(),
                              KELDA4_MOUNT_NO_LOG | KELDA4_MOUNT_RDONLY));
    INT32 fd = kelda4_open(W("/a/tree/A rather long name.dat").data(), O_RDONLY);
    ASSERT_GE(fd, 0) << kelda4_get_errno();
    std::vector<UINT8> got(50000);
    INT32 n = kelda4_read(fd, got.data(), static_cast<UINT32>(got.size()));
    EXPECT_EQ(40000, n);
    got.resize(n > 0 ? n : 0);
    EXPECT_EQ(ReadHostFile(tmp.Path("tree/A rather long name.dat")), got);
    EXPECT_EQ(0, kelda4_close(fd));
    EXPECT_EQ(0, kelda4_umount(W("/a/").data()));
    StopLibrary();
    chip.reset();
    std::filesystem::remove_all(tmp.Path("tree"));
  }
}

namespace {
// Writes a file through the library in pieces; true when every byte went.
bool LibraryWrite(const std::string& path, const std::vector<UINT8>& data) {
  INT32 fd = kelda4_open(W(path).data(), O_WRONLY | O_CREAT | O_TRUNC);
  EXPECT_GE(fd, 0) << path << " error " << kelda4_get_errno();
  if (fd < 0) return false;
  bool ok = true;
  for (size_t at = 0; at < data.size() && ok; at += 3000) {
    UINT32 n = static_cast<UINT32>(std::min<size_t>(3000, data.size() - at));
    ok = kelda4_write(fd, data.data() + at, n) == static_cast<INT32>(n);
  }
  EXPECT_TRUE(ok) << path << " error " << kelda4_get_errno();
  EXPECT_EQ(0, kelda4_close(fd));
  return ok;
}
}  // namespace

// Files written through the library onto the NAND volume (with its
// journal): the exported partition is clean for fsck.fat, mcopy reads the
// files back equal, and a fresh open of the chip file reads them through
// the library too.
TEST(NandVolume, FilesWrittenThroughTheLibrarySurviveAFreshOpen) {
  TempDir tmp;
  const std::string chipPath = tmp.Path("nand.chip");
  const std::vector<std::pair<std::string, std::vector<UINT8>>> files = {
      {"hello.txt", Bytes(11, 1)},
      {"Some Long File Name.bin", Bytes(70000, 2)},
      {"dir/inner.dat", Bytes(5000, 3)},
      {"dir/sub/deep.dat", Bytes(4096, 4)},
  };
  {
    auto chip = MakeChip(chipPath, 160);
    ASSERT_NE(nullptr, chip);
    ASSERT_TRUE(StartLibrary(chip->Sectors()));
    ASSERT_EQ(0, kelda4_format(W("/dev/nf0").data(), W("RORIVI").data(), W("FAT16").data(), 4));
    ASSERT_EQ(0, kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(), 0))
        << kelda4_get_errno();
    ASSERT_EQ(0, kelda4_mkdir(W("/a/dir").data(), 0)) << kelda4_get_errno();
    ASSERT_EQ(0, kelda4_mkdir(W("/a/dir/sub").data(), 0)) << kelda4_get_errno();
    for (const auto& [name, data] : files) ASSERT_TRUE(LibraryWrite("/a/" + name, data));
    EXPECT_EQ(0, kelda4_umount(W("/a/").data())) << kelda4_get_errno();
    StopLibrary();
    std::string err;
    ASSERT_TRUE(chip->Save(&err)) << err;
  }
  const std::string img = tmp.Path("export.img");
  ASSERT_TRUE(ExportClean(chipPath, img));
  std::string err;
  CmdResult r;
  for (const auto& [name, data] : files) {
    const std::string out = tmp.Path("out.bin");
    r = RunCmd(Mtools(Tool("mcopy") + " -n -i " + img + " \"::/" + name + "\" " + out));
    ASSERT_EQ(0, r.status) << name << ": " << r.out;
    EXPECT_EQ(data, ReadHostFile(out)) << name;
    std::filesystem::remove(out);
  }

  auto chip = nandtool::OpenChip::Open(chipPath, &err);
  ASSERT_NE(nullptr, chip) << err;
  ASSERT_TRUE(StartLibrary(chip->Sectors()));
  ASSERT_EQ(0, kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(), 0))
      << kelda4_get_errno();
  for (const auto& [name, data] : files) {
    INT32 fd = kelda4_open(W("/a/" + name).data(), O_RDONLY);
    ASSERT_GE(fd, 0) << name << " error " << kelda4_get_errno();
    std::vector<UINT8> got(data.size() + 10);
    EXPECT_EQ(static_cast<INT32>(data.size()),
              kelda4_read(fd, got.data(), static_cast<UINT32>(got.size())));
    got.resize(data.size());
    EXPECT_EQ(data, got) << name;
    EXPECT_EQ(0, kelda4_close(fd));
  }
  EXPECT_EQ(0, kelda4_umount(W("/a/").data()));
  StopLibrary();
}
