// Listing the card through the port when its FAT holds entries the
// applications must not see: names the file manager refuses (the fifth one
// ends the listing as a corrupted FAT), entries whose dates are both
// 1980-00-00, and creation dates past 2030 (listed as 2030). The entries
// are made by mtools and then patched in the image's root directory.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FileMgr.h"
#include "FmKelda4.h"
#include "FmKelda4TestEnv.h"

using namespace k4test;

namespace {

// Root directory entry of an 8.3 name ("GOOD1   TXT") in a FAT16 image:
// its byte offset, or 0 when missing.
long RootEntry(const std::vector<char>& img, const char* name11) {
  auto u16 = [&](size_t o) {
    return (unsigned)(unsigned char)img[o] | (unsigned)(unsigned char)img[o + 1] << 8;
  };
  size_t root = (u16(14) + (size_t)(unsigned char)img[16] * u16(22)) * 512;
  size_t entries = u16(17);
  for (size_t i = 0; i < entries; ++i)
    if (memcmp(&img[root + i * 32], name11, 11) == 0) return (long)(root + i * 32);
  return 0;
}

TEST(FmKelda4Listing, BadEntriesAreSkippedAndTheFifthEndsTheListing) {
  std::string img = TempPath(".img");
  std::string src = TempPath("_src"), out;
  std::string cmd = "mkdir -p " + src + " && cd " + src + " && mkfs.fat -F 16 -C " + img +
                    " 32768 && echo hi > f";
  for (const char* n : {"GOOD1.TXT", "NULLDATE.TXT", "FUTURE.TXT", "BADA.TXT", "BADB.TXT",
                        "BADC.TXT", "BADD.TXT", "BADE.TXT", "GOOD2.TXT"})
    cmd += std::string(" && mcopy -i ") + img + " f ::/" + n;
  ASSERT_EQ(Sh(cmd, &out), 0) << out;
  Sh("rm -rf " + src);
  std::vector<char> bytes;
  {
    // In one read: the image is 16 MB.
    std::ifstream in(img, std::ios::binary | std::ios::ate);
    bytes.assign(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) bytes.clear();
  }
  long nd = RootEntry(bytes, "NULLDATETXT"), fu = RootEntry(bytes, "FUTURE  TXT");
  ASSERT_NE(nd, 0);
  ASSERT_NE(fu, 0);
  memset(&bytes[nd + 14], 0, 4);                         // creation time and date
  memset(&bytes[nd + 22], 0, 4);                         // modification time and date
  const unsigned future = (120u << 9) | (3u << 5) | 4u;  // 2100-03-04
  bytes[fu + 16] = (char)(future & 0xFF);
  bytes[fu + 17] = (char)(future >> 8);
  for (const char* b :
       {"BADA    TXT", "BADB    TXT", "BADC    TXT", "BADD    TXT", "BADE    TXT"}) {
    long e = RootEntry(bytes, b);
    ASSERT_NE(e, 0) << b;
    bytes[e + 2] = '*';  // a character no file-manager name may hold
  }
  {
    std::ofstream o(img, std::ios::binary | std::ios::trunc);
    o.write(bytes.data(), (std::streamsize)bytes.size());
  }
  Env env;
  env.cardImage = img;
  RunPort(env, [&]() {
    HDir h = FmOpenDir("/Mount/Mmc");
    ASSERT_NE(h, INVALID_HOBJ);
    std::vector<std::string> names;
    FmDirEntry e;
    while (FmReadDir(h, &e)) {
      names.push_back(e.szName);
      if (std::string(e.szName) == "FUTURE.TXT") {
        EXPECT_EQ(e.dt.year, 2030);
      }
      if (std::string(e.szName) == "GOOD1.TXT") {
        EXPECT_EQ(e.type, FM_FILE_TYPE);
        EXPECT_EQ(e.fileSize, 3u);
        EXPECT_EQ(e.allocatedSize, 4096u);
      }
    }
    EXPECT_EQ(SysGetLastError(), (UINT32)FMERR_EOF);
    FmCloseDir(h);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "GOOD1.TXT", "FUTURE.TXT"}));
  });
  std::remove(img.c_str());
}

TEST(FmKelda4Listing, ControlCallAnswersDeviceStatusOnly) {
  Env env;
  RunPort(env, [&]() {
    EXPECT_FALSE(OemFmKelda4IoCtl("/dev/nand", FM_IOCTL_CMD_FDISK, nullptr));
    EXPECT_EQ(SysGetLastError(), (UINT32)FMERR_NOT_SUPPORTED);
    EXPECT_FALSE(OemFmKelda4IoCtl("/dev/nand", FM_IOCTL_CMD_STORAGE_IN, nullptr));
    EXPECT_EQ(SysGetLastError(), (UINT32)FMERR_NOT_SUPPORTED);
    // No mass-storage device is registered with the core here.
    FmIoctlDevStat st;
    EXPECT_FALSE(OemFmKelda4IoCtl("/dev/nand", FM_IOCTL_CMD_GET_STAT, &st));
    EXPECT_FALSE(OemFmKelda4IoCtl("/dev/other", FM_IOCTL_CMD_GET_STAT, &st));
  });
}

}  // namespace
