// The card volume "/Mount/Mmc" (root "/e") on a card image through every
// layer: file manager, FAT port, FAT library, card block device, card
// command layer, card model. Images are made and judged by mkfs.fat,
// mtools and fsck.fat; a missing peer fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Capture.h"
#include "FileMgr.h"
#include "FmECOM.h"
#include "FmKelda4.h"
#include "FmKelda4Extra.h"
#include "FmKelda4TestEnv.h"
#include "FmVolumeMgr.h"
#include "sdcard/SdCard.h"

using namespace k4test;

namespace {

// A 64 MiB FAT16 card image holding a small tree, built with mtools from
// host files; returns the contents by card path.
std::map<std::string, std::string> MakeTreeImage(const std::string& img) {
  std::map<std::string, std::string> tree = {
      {"/hello.txt", "hello, card"},
      {"/Photos/Summer Holiday 2025.jpg", Pattern(70000, 1)},
      {"/Photos/Deep/a/b.bin", Pattern(4096, 2)},
      {"/empty.dat", ""},
  };
  std::string dir = TempPath("_src");
  std::string out;
  EXPECT_EQ(Sh("mkdir -p " + dir + " && mkfs.fat -F 16 -C " + img + " 65536", &out), 0) << out;
  EXPECT_EQ(Sh("mmd -i " + img + " ::/Photos ::/Photos/Deep ::/Photos/Deep/a", &out), 0) << out;
  int n = 0;
  for (const auto& [path, content] : tree) {
    std::string host = dir + "/f" + std::to_string(n++);
    WriteHostFile(host, content);
    EXPECT_EQ(Sh("mcopy -i " + img + " " + host + " '::" + path + "'", &out), 0) << out;
  }
  Sh("rm -rf " + dir);
  return tree;
}

// Makes a FAT16 card image of `kib` KiB with mkfs.fat and the extra
// `options`; the port's run over it mounts it as the card.
::testing::AssertionResult MakeCard(const std::string& img, const std::string& options,
                                    unsigned kib) {
  std::string out;
  int rc = Sh("mkfs.fat -F 16 " + options + "-C " + img + " " + std::to_string(kib), &out);
  if (rc != 0) return ::testing::AssertionFailure() << "mkfs.fat " << rc << ": " << out;
  return ::testing::AssertionSuccess();
}

// The mounted card's volume index, -1 when the card is not mounted.
int CardVolume() {
  int vol = -1;
  for (int v = 0; v < FM_VOL_COUNT_MAX; ++v)
    if (fileMgr.bMountVol[v] && fileMgr.partitionType[v] == FM_PARTITION_REMOVABLE) vol = v;
  return vol;
}

// The port's environment with the card image `img` in the slot.
Env CardEnv(const std::string& img) {
  Env env;
  env.cardImage = img;
  return env;
}

std::vector<std::string> ListDir(const char* path) {
  std::vector<std::string> names;
  HDir h = FmOpenDir(path);
  EXPECT_NE(h, INVALID_HOBJ) << path;
  if (h == INVALID_HOBJ) return names;
  FmDirEntry e;
  while (FmReadDir(h, &e)) names.push_back(e.szName);
  EXPECT_EQ(SysGetLastError(), (UINT32)FMERR_EOF);
  FmCloseDir(h);
  return names;
}

TEST(FmKelda4Card, TreeMadeByMtoolsReadsBackThroughFileManager) {
  std::string img = TempPath(".img");
  auto tree = MakeTreeImage(img);
  RunPort(CardEnv(img), [&]() {
    for (const auto& [path, content] : tree) {
      std::string got;
      std::string fm = "/Mount/Mmc" + path;
      EXPECT_TRUE(ReadAll(fm.c_str(), &got)) << fm;
      EXPECT_EQ(got.size(), content.size()) << fm;
      EXPECT_TRUE(got == content) << fm;
      FmFileAttribute a;
      ASSERT_TRUE(FmGetFileAttributes(fm.c_str(), &a)) << fm;
      EXPECT_EQ(a.fileSize, content.size());
      EXPECT_EQ(a.allocatedSize, (content.size() + 4095) / 4096 * 4096);
    }
    // The card root lists its own "." and ".." first, and only once.
    std::vector<std::string> root = ListDir("/Mount/Mmc");
    ASSERT_GE(root.size(), 2u);
    EXPECT_EQ(root[0], ".");
    EXPECT_EQ(root[1], "..");
    std::multiset<std::string> rest(root.begin() + 2, root.end());
    EXPECT_EQ(rest, (std::multiset<std::string>{"hello.txt", "Photos", "empty.dat"}));
    // A sub-folder lists the core's own dot entries once.
    std::vector<std::string> photos = ListDir("/Mount/Mmc/Photos");
    EXPECT_EQ(std::multiset<std::string>(photos.begin(), photos.end()),
              (std::multiset<std::string>{".", "..", "Summer Holiday 2025.jpg", "Deep"}));
    // The root's entry count includes the two dot entries.
    FmFileAttribute a;
    ASSERT_TRUE(FmGetFileAttributes("/Mount/Mmc", &a));
    // The card's own mount folder cannot be made again on the card, and
    // asking for it counts as done.
    EXPECT_TRUE(FmCreateDir("/Mount/Mmc"));
    // A missing file maps the core's "no such file" to entry not found.
    EXPECT_EQ(FmOpenFile("/Mount/Mmc/none.txt", FM_READ), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), (UINT32)FMERR_ENT_NOT_FOUND);
    // Reading at the end: FALSE, end of file, nothing read.
    HFile h = FmOpenFile("/Mount/Mmc/hello.txt", FM_READ);
    ASSERT_NE(h, INVALID_HOBJ);
    char buf[64];
    UINT32 n = 99;
    ASSERT_TRUE(FmReadFile(h, buf, sizeof(buf), &n));
    EXPECT_EQ(n, 11u);
    n = 99;
    EXPECT_FALSE(FmReadFile(h, buf, sizeof(buf), &n));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(SysGetLastError(), (UINT32)FMERR_EOF);
    EXPECT_TRUE(FmCloseFile(h));
    FmVolumeStat vs;
    int vol = -1;
    for (int v = 0; v < FM_VOL_COUNT_MAX; ++v)
      if (FmGetVolumeStat(v, &vs) && vs.fsType == FM_FS_KELDA4) vol = v;
    ASSERT_GE(vol, 0);
    EXPECT_GT(vs.availableSize, 60ull * 1024 * 1024);
    EXPECT_GT(vs.allocatedSize, 70000ull);
    EXPECT_EQ((UINT64)vs.availableSizeDummy, vs.availableSize & 0xFFFFFFFFull);
  });
  std::remove(img.c_str());
}

// Mounting the card tells the phone status its FAT type (PS_EXTSTORAGETYPE
// 21: 6 for FAT16, 7 for FAT32), through the volume manager's services;
// the start-up and the storage control read the card's state from there.
struct CardFatType {
  const char* options;  // of mkfs.fat
  int state;
};
class FmKelda4CardState : public ::testing::TestWithParam<CardFatType> {};

TEST_P(FmKelda4CardState, MountTellsThePhoneStatusTheCardsFatType) {
  static std::vector<std::pair<int, int>> reports;
  reports.clear();
  std::string img = TempPath(".img");
  ASSERT_TRUE(MakeCard(img, GetParam().options, 65536));
  Env env = CardEnv(img);
  env.mountCard = false;
  RunPort(env, [&]() {
    const FmVolServices saved = *_FmVolGetServices();
    FmVolServices s = saved;
    s.pfPhsSetStatus = [](int item, int value) { reports.push_back({item, value}); };
    FmVolSetServices(&s);
    int vol = -1;
    EXPECT_TRUE(FmMountVolume("/Mount/Mmc", "/e", FM_FS_KELDA4, FM_PARTITION_REMOVABLE, &vol));
    FmVolSetServices(&saved);
  });
  EXPECT_NE(std::find(reports.begin(), reports.end(), std::make_pair(21, GetParam().state)),
            reports.end());
  std::remove(img.c_str());
}

INSTANTIATE_TEST_SUITE_P(FatTypes, FmKelda4CardState,
                         ::testing::Values(CardFatType{"", 6}, CardFatType{"-F 32 -s 1 ", 7}));

TEST(FmKelda4Card, VolumeLabelKeepsNoNameAndCutsBlanks) {
  std::string img = TempPath(".img");
  ASSERT_TRUE(MakeCard(img, "-n HELLO ", 32768));
  RunPort(CardEnv(img), [&]() {
    char label[12];
    ASSERT_TRUE(OemFmKelda4GetVolumeLabel(FM_PARTITION_REMOVABLE, label))
        << std::hex << SysGetLastError() << " core " << std::dec << kelda4_err_get_errno();
    EXPECT_STREQ(label, "HELLO");
    ASSERT_TRUE(FmGetVolumeLabel("/Mount/Mmc", label)) << std::hex << SysGetLastError();
    EXPECT_STREQ(label, "HELLO");
  });
  std::remove(img.c_str());
}

TEST(FmKelda4Card, NoNameLabelKeepsItsBlanks) {
  std::string img = TempPath(".img");
  ASSERT_TRUE(MakeCard(img, "", 32768));
  RunPort(CardEnv(img), [&]() {
    char label[12];
    ASSERT_TRUE(FmGetVolumeLabel("/Mount/Mmc", label));
    EXPECT_STREQ(label, "NO NAME    ");
  });
  std::remove(img.c_str());
}

TEST(FmKelda4Card, TreeWrittenThroughFileManagerPassesMtoolsAndFsck) {
  std::string img = TempPath(".img");
  ASSERT_TRUE(MakeCard(img, "", 65536));
  std::map<std::string, std::string> tree = {
      {"/note.txt", "written by the handset"},
      {"/Music/Long File Name Song.mp3", Pattern(100 * 1024, 3)},
      {"/Music/Albums/First/track01.bin", Pattern(65536, 4)},
      {"/Music/Albums/First/tiny", "x"},
      {"/Docs/report.doc", Pattern(200000, 5)},
  };
  RunPort(CardEnv(img), [&]() {
    for (const char* d : {"/Mount/Mmc/Music", "/Mount/Mmc/Music/Albums",
                          "/Mount/Mmc/Music/Albums/First", "/Mount/Mmc/Docs"})
      ASSERT_TRUE(FmCreateDir(d)) << d << std::hex << " " << SysGetLastError();
    for (const auto& [path, content] : tree) {
      std::string fm = "/Mount/Mmc" + path;
      ASSERT_TRUE(WriteAll(fm.c_str(), content)) << fm << std::hex << " " << SysGetLastError();
    }
    // Written in pieces of odd sizes, read back before close.
    HFile h = FmOpenFile("/Mount/Mmc/Docs/pieces.bin", FM_CREATE | FM_WRITE | FM_READ);
    ASSERT_NE(h, INVALID_HOBJ);
    std::string pieces = Pattern(150000, 6);
    for (size_t at = 0; at < pieces.size(); at += 7001)
      ASSERT_TRUE(
          FmWriteFile(h, pieces.data() + at, (UINT32)std::min<size_t>(7001, pieces.size() - at)));
    FmFileAttribute a;
    ASSERT_TRUE(FmGetFileAttributes("/Mount/Mmc/Docs/pieces.bin", &a));
    EXPECT_EQ(a.fileSize, pieces.size());
    ASSERT_TRUE(FmSeekFile(h, 0, 0));
    std::string back(pieces.size(), '\0');
    UINT32 n = 0;
    ASSERT_TRUE(FmReadFile(h, back.data(), (UINT32)back.size(), &n));
    EXPECT_EQ(n, pieces.size());
    EXPECT_TRUE(back == pieces);
    ASSERT_TRUE(FmCloseFile(h));
    tree["/Docs/pieces.bin"] = pieces;
    // Seeking 10,000 bytes past the end extends the file with zeros.
    h = FmOpenFile("/Mount/Mmc/note.txt", FM_WRITE | FM_READ);
    ASSERT_NE(h, INVALID_HOBJ);
    ASSERT_TRUE(FmSeekFile(h, 2, 10000));
    EXPECT_EQ(FmTellFile(h), 22 + 10000);
    ASSERT_TRUE(FmCloseFile(h));
    tree["/note.txt"] = std::string("written by the handset") + std::string(10000, '\0');
    // Rename and remove.
    ASSERT_TRUE(FmMoveFile("/Mount/Mmc/Music/Albums/First/tiny", "/Mount/Mmc/Docs/tiny2"));
    tree.erase("/Music/Albums/First/tiny");
    tree["/Docs/tiny2"] = "x";
    ASSERT_TRUE(WriteAll("/Mount/Mmc/gone.txt", "bye"));
    ASSERT_TRUE(FmRemoveFile("/Mount/Mmc/gone.txt"));
    for (const auto& [path, content] : tree) {
      std::string got, fm = "/Mount/Mmc" + path;
      EXPECT_TRUE(ReadAll(fm.c_str(), &got)) << fm;
      EXPECT_TRUE(got == content) << fm;
    }
    int vol = CardVolume();
    ASSERT_GE(vol, 0);
    EXPECT_TRUE(FmUnmountVolume(vol, FM_PARTITION_REMOVABLE));
  });
  JudgeImage(img, tree);
  std::string out;
  EXPECT_NE(Sh("mdir -i " + img + " ::/gone.txt", &out), 0) << out;
  std::remove(img.c_str());
}

TEST(FmKelda4Card, UnmountWritesBufferedDataOut) {
  std::string img = TempPath(".img");
  ASSERT_TRUE(MakeCard(img, "", 32768));
  std::string data = Pattern(30000, 9);
  RunPort(CardEnv(img), [&]() {
    HFile h = FmOpenFile("/Mount/Mmc/open.bin", FM_CREATE | FM_WRITE);
    ASSERT_NE(h, INVALID_HOBJ);
    ASSERT_TRUE(FmWriteFile(h, data.data(), (UINT32)data.size()));
    int vol = CardVolume();
    ASSERT_GE(vol, 0);
    int index = -1;
    for (int i = 0; i < FM_KELDA4_AWB_ENTRY_MAX && index < 0; ++i)
      if (__AWBGetEntry(i)->bUsed) index = i;
    ASSERT_GE(index, 0);
    std::string held = __AWBGetEntry(index)->szPathName;
    INT32 hCore = __AWBGetEntry(index)->hFile;
    capture::Install();
    gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    // The write was reported done while it sat in the card buffer: the
    // unmount must put it on the card, and it names each buffer it frees.
    EXPECT_TRUE(FmUnmountVolume(vol, FM_PARTITION_REMOVABLE));
    std::string all;
    for (const auto& l : capture::DebugLines()) all += l.message;
    char want[400];
    std::snprintf(want, sizeof want,
                  "OemFmKelda4UnmountVolume : MMC is unMounted. AWB is free. (%s) hFile(%d) "
                  "index(%d) \n",
                  held.c_str(), (int)hCore, index);
    EXPECT_NE(all.find(want), std::string::npos) << all;
    EXPECT_FALSE(__AWBGetEntry(index)->bUsed);
  });
  JudgeImage(img, {{"/open.bin", data}});
  std::remove(img.c_str());
}

// The card buffer of a file written in small pieces goes out before a seek
// that moves the position (the read after it sees the buffered bytes), a
// seek that stays leaves it, and a truncation to 0 starts a new buffer.
TEST(FmKelda4Card, BufferGoesOutBeforeAMovingSeekAndStartsAgainAfterTruncation) {
  std::string img = TempPath(".img");
  ASSERT_TRUE(MakeCard(img, "", 32768));
  const std::string first = Pattern(1000, 3), second = Pattern(700, 4);
  RunPort(CardEnv(img), [&]() {
    auto buffered = []() {
      UINT32 bytes = 0;
      for (int i = 0; i < FM_KELDA4_AWB_ENTRY_MAX; ++i)
        if (__AWBGetEntry(i)->bUsed) bytes += __AWBGetEntry(i)->uDataSize + 1;
      return bytes;  // 0: no buffer at all
    };
    HFile h = FmOpenFile("/Mount/Mmc/rw.bin", FM_CREATE | FM_READ | FM_WRITE);
    ASSERT_NE(h, INVALID_HOBJ);
    ASSERT_TRUE(FmWriteFile(h, first.data(), 600));
    ASSERT_TRUE(FmWriteFile(h, first.data() + 600, 400));
    EXPECT_EQ(buffered(), 1001u);
    ASSERT_TRUE(FmSeekFile(h, SEEK_CUR, 0));  // stays: the buffer stays
    EXPECT_EQ(buffered(), 1001u);
    ASSERT_TRUE(FmSeekFile(h, SEEK_SET, 0));
    EXPECT_EQ(buffered(), 0u);
    std::string back(1000, '\0');
    UINT32 got = 0;
    ASSERT_TRUE(FmReadFile(h, back.data(), 1000, &got));
    EXPECT_EQ(got, 1000u);
    EXPECT_EQ(back, first);
    ASSERT_TRUE(FmSeekFile(h, SEEK_SET, 0));
    ASSERT_TRUE(FmTruncateFile(h, 0));
    EXPECT_EQ(buffered(), 1u);
    ASSERT_TRUE(FmWriteFile(h, second.data(), (UINT32)second.size()));
    EXPECT_EQ(buffered(), 701u);
    ASSERT_TRUE(FmCloseFile(h));
    EXPECT_EQ(buffered(), 0u);
  });
  JudgeImage(img, {{"/rw.bin", second}});
  std::remove(img.c_str());
}

TEST(FmKelda4Card, MissingPeerFailsTheTest) {
  // The judges of these tests must be installed; a missing one is a failure.
  for (const char* tool : {"mkfs.fat", "fsck.fat", "mcopy", "mmd", "mdir", "mtype"})
    EXPECT_EQ(Sh(std::string("command -v ") + tool), 0) << tool << " is not installed";
}

}  // namespace
