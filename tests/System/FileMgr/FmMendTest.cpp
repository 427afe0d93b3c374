// Faults the file manager and the RAM file system are built to avoid: each
// test shows the sound behaviour where a literal reading would lose data,
// leak a descriptor or a mount, or report a failure as success.
#include <cstring>
#include <string>
#include <vector>

#include "FmRamFileSys.h"
#include "FmTestEnv.h"
#include "MemMgr.h"
#include "OsAL.h"

using namespace fmtest;

namespace {

int OpenRfsSlots() {
  int n = 0;
  for (const RfsOpenEntry& o : gRfsSystem[0].pOpenFileList) n += o.bUsed ? 1 : 0;
  return n;
}

int UsedFileEntries() {
  int n = 0;
  for (int i = 1; i < FM_FILE_OPEN_MAX; ++i) n += fileMgr.fileTable[i].obj.bUsed ? 1 : 0;
  return n;
}

TEST(FmMend, TruncatingOpenFailsWhenTheTruncationFails) {
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/keep", "old content"));
    // Read with truncate: the RAM file system refuses to truncate a file
    // opened without write access, so the open must not succeed.
    EXPECT_EQ(FmOpenFile("/Mount/RamFile/keep", FM_READ | FM_TRUNCATE), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_PERMISSION);
    EXPECT_EQ(OpenRfsSlots(), 0) << "the file system's descriptor was given back";
    EXPECT_EQ(UsedFileEntries(), 0);
    // On the FAT stand-in a failing truncation likewise fails the open.
    Fat().files["/a/user/t.txt"] = "old";
    Fat().truncateResult = FALSE;
    EXPECT_EQ(FmOpenFile("/User/t.txt", FM_WRITE | FM_TRUNCATE), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_DEVICE_ERR);
    EXPECT_EQ(Fat().openDescriptors, 0);
    EXPECT_EQ(UsedFileEntries(), 0);
  });
}

TEST(FmMend, NoShareSeesEverySpellingOfOneFatFile) {
  RunFm([]() {
    Fat().files["/a/user/photo.jpg"] = "jpeg";
    HFile h = FmOpenFile("/User/Photo.JPG", FM_READ | FM_NOSHARE);
    ASSERT_NE(h, INVALID_HOBJ);
    EXPECT_EQ(FmOpenFile("/user/photo.jpg", FM_WRITE), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_PERMISSION);
    FmCloseFile(h);
    HFile r = FmOpenFile("/user/photo.jpg", FM_READ);
    ASSERT_NE(r, INVALID_HOBJ);
    EXPECT_EQ(FmOpenFile("/USER/PHOTO.JPG", FM_READ | FM_NOSHARE), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_PERMISSION);
    FmCloseFile(r);
  });
}

TEST(FmMend, EighthMountFailsBeforeTheFileSystemMounts) {
  RunFm(
      []() {
        const char* dirs[] = {"/m1", "/m2", "/m3", "/m4"};
        int vol = -1;
        for (const char* d : dirs)
          ASSERT_TRUE(FmMountVolume(d, "/x", FM_FS_KELDA4, FM_PARTITION_KELDA4_B, &vol)) << d;
        EXPECT_EQ(vol, 6);
        int before = Fat().mountCalls;
        EXPECT_FALSE(FmMountVolume("/m5", "/x", FM_FS_KELDA4, FM_PARTITION_KELDA4_C, &vol));
        EXPECT_EQ(vol, -1);
        EXPECT_EQ(Fat().mountCalls, before) << "no file system was mounted without a slot";
        // The same directory again answers with its slot.
        EXPECT_TRUE(FmMountVolume("/M1", "/x", FM_FS_KELDA4, FM_PARTITION_KELDA4_B, &vol));
        EXPECT_EQ(SysGetLastError(), FMERR_ALREADY_MOUNTED);
        EXPECT_EQ(vol, 3);
        // A freed slot is taken by the next mount.
        ASSERT_TRUE(FmUnmountVolume(4, FM_PARTITION_KELDA4_B));
        EXPECT_TRUE(FmMountVolume("/m5", "/x", FM_FS_KELDA4, FM_PARTITION_KELDA4_C, &vol));
        EXPECT_EQ(vol, 4);
      },
      Options{true, true});
}

TEST(FmMend, FormatIsRefusedWhileFilesAreOpen) {
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/live", "keep me"));
    HFile h = FmOpenFile("/Mount/RamFile/live", FM_READ | FM_WRITE);
    ASSERT_NE(h, INVALID_HOBJ);
    EXPECT_FALSE(FmFormatVolume(FM_FS_RFS, FM_PARTITION_RFS_A));
    EXPECT_EQ(SysGetLastError(), FMERR_FILE_OPENED);
    char buf[16];
    UINT32 n = 0;
    ASSERT_TRUE(FmReadFile(h, buf, sizeof(buf), &n));
    EXPECT_EQ(std::string(buf, n), "keep me");
    FmCloseFile(h);
    HDir d = FmOpenDir("/Mount/RamFile");
    EXPECT_FALSE(FmFormatVolume(FM_FS_RFS, FM_PARTITION_RFS_A));
    FmCloseDir(d);
    EXPECT_TRUE(FmFormatVolume(FM_FS_RFS, FM_PARTITION_RFS_A));
    EXPECT_EQ(RamUsed(), 900u);
  });
}

TEST(FmMend, ResolutionWaitsForAMountTableChangeInProgress) {
  RunFm([]() {
    int ram = -1;
    for (int v = 0; v < FM_VOL_COUNT_MAX; ++v)
      if (fileMgr.bMountVol[v] && fileMgr.systemType[v] == FM_FS_RFS) ram = v;
    TASK_ASSERT(ASSERT_GE(ram, 0));
    int resolvedVol = -2;
    char resolved[FM_FILEPATH_LEN_MAX] = {};
    bool done = false;
    // A higher-priority task rewrites the RAM volume's mount string under the
    // file manager's lock and is preempted halfway (sleeps); the resolver
    // must wait for the whole change rather than read the half-written row.
    SpawnTask("Remounter", 10060, [&]() {
      __FmLock();
      char saved[FM_MOUNT_PATH_BUF];
      memcpy(saved, fileMgr.aszMountTable[ram], sizeof(saved));
      memset(fileMgr.aszMountTable[ram], 0, FM_MOUNT_PATH_BUF);
      OsSleep(50);
      memcpy(fileMgr.aszMountTable[ram], saved, sizeof(saved));
      __FmUnlock();
    });
    SpawnTask("Resolver", 10055, [&]() {
      __FmGetVolumePath("/Mount/RamFile/x", &resolvedVol, resolved, TRUE);
      done = true;
    });
    for (int i = 0; i < 20 && !done; ++i) OsSleep(20);
    EXPECT_TRUE(done);
    EXPECT_EQ(resolvedVol, ram);
    EXPECT_STREQ(resolved, "/x");
  });
}

TEST(FmMend, RamFileOfAnyPathSpellingIsNotRemovedOrMovedWhileOpen) {
  RunFm([]() {
    ASSERT_TRUE(FmCreateDir("/Mount/RamFile/a"));
    ASSERT_TRUE(WriteAll("/Mount/RamFile/a/b", "precious"));
    HFile h = FmOpenFile("/Mount/RamFile/a/b", FM_READ);
    ASSERT_NE(h, INVALID_HOBJ);
    // The path check refuses a "." component before any volume sees it.
    EXPECT_FALSE(FmRemoveFile("/Mount/RamFile/a/./b"));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PATH);
    EXPECT_FALSE(FmMoveFile("/Mount/RamFile/a/./b", "/Mount/RamFile/c"));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PATH);
    // The core refuses both too, whatever spelling reaches it.
    EXPECT_EQ(RfsRemoveFile(0, "/a/../a/b"), RFS_PERMISSIONERR);
    EXPECT_EQ(RfsMoveFile(0, "/./a/b", "/d"), RFS_PERMISSIONERR);
    char buf[16];
    UINT32 n = 0;
    ASSERT_TRUE(FmReadFile(h, buf, sizeof(buf), &n));
    EXPECT_EQ(std::string(buf, n), "precious");
    FmCloseFile(h);
    // An open folder is not removed through another spelling either.
    ASSERT_TRUE(FmCreateDir("/Mount/RamFile/e"));
    HDir d = FmOpenDir("/Mount/RamFile/e");
    EXPECT_EQ(RfsRemoveDir(0, "/a/../e"), RFS_PERMISSIONERR);
    FmCloseDir(d);
    EXPECT_EQ(RfsRemoveDir(0, "/a/../e"), RFS_SUCCESS);
  });
}

TEST(FmMend, RamBytesGainedWithoutWritingAreZero) {
  RunFm([]() {
    HFile h = FmCreateFile("/Mount/RamFile/z", FM_READ);
    ASSERT_NE(h, INVALID_HOBJ);
    ASSERT_TRUE(FmWriteFile(h, "xxxxxxxxxx", 10));
    // Shrink, then write beyond the new end: bytes 4..9 come back as zero,
    // not as the old content.
    ASSERT_TRUE(FmTruncateFile(h, 4));
    EXPECT_EQ(FmTellFile(h), 10);
    ASSERT_TRUE(FmWriteFile(h, "y", 1));
    ASSERT_TRUE(FmRewindFile(h));
    char buf[32];
    UINT32 n = 0;
    ASSERT_TRUE(FmReadFile(h, buf, sizeof(buf), &n));
    ASSERT_EQ(n, 11u);
    EXPECT_EQ(std::string(buf, 11), std::string("xxxx") + std::string(6, '\0') + "y");
    // Shrink again, then extend by seeking past the end.
    ASSERT_TRUE(FmTruncateFile(h, 2));
    ASSERT_TRUE(FmSeekFile(h, SEEK_SET, 12));
    ASSERT_TRUE(FmRewindFile(h));
    ASSERT_TRUE(FmReadFile(h, buf, sizeof(buf), &n));
    ASSERT_EQ(n, 12u);
    EXPECT_EQ(std::string(buf, 12), std::string("xx") + std::string(10, '\0'));
    FmCloseFile(h);
  });
}

TEST(FmMend, RamListingReportsTheSameAttributeBitsAsTheQuery) {
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/h", "h"));
    ASSERT_TRUE(FmSetFileAttributes(
        "/Mount/RamFile/h", FM_ATTRIBUTE_READONLY | FM_ATTRIBUTE_HIDDEN | FM_ATTRIBUTE_SYSTEM));
    FmFileAttribute a;
    ASSERT_TRUE(FmGetFileAttributes("/Mount/RamFile/h", &a));
    EXPECT_EQ(a.attribute, FM_ATTRIBUTE_READONLY | FM_ATTRIBUTE_HIDDEN | FM_ATTRIBUTE_SYSTEM);
    HDir d = FmOpenDir("/Mount/RamFile");
    FmDirEntry e;
    bool seen = false;
    while (FmReadDir(d, &e)) {
      if (std::string(e.szName) == "h") {
        seen = true;
        EXPECT_EQ(e.attribute, a.attribute);
        EXPECT_EQ(e.type, FM_FILE_TYPE);
      } else {
        EXPECT_EQ(e.attribute, FM_ATTRIBUTE_DIR) << e.szName;
      }
    }
    FmCloseDir(d);
    EXPECT_TRUE(seen);
  });
}

TEST(FmMend, LargeSeekExtensionOfAFileSystemWithoutExtensionIsComplete) {
  RunFm([]() {
    // The FAT stand-in cannot seek past the end; the file manager extends
    // the file itself, also for growths of 4 MiB and more.
    Fat().files["/a/user/big"] = "0123456789";
    HFile h = FmOpenFile("/User/big", FM_WRITE);
    ASSERT_NE(h, INVALID_HOBJ);
    const INT32 target = 5 * 1024 * 1024;
    ASSERT_TRUE(FmSeekFile(h, SEEK_SET, target));
    EXPECT_EQ(FmTellFile(h), target);
    const std::string& c = Fat().files["/a/user/big"];
    ASSERT_EQ(c.size(), (size_t)target);
    EXPECT_EQ(c.substr(0, 10), "0123456789");
    EXPECT_EQ(c.find_first_not_of('\0', 10), std::string::npos);
    // Beyond 100 MiB the extension is refused and the file stays as it is.
    EXPECT_FALSE(FmSeekFile(h, SEEK_SET, 104857600));
    EXPECT_EQ(SysGetLastError(), FMERR_LSEEK_POSITION);
    EXPECT_EQ(Fat().files["/a/user/big"].size(), (size_t)target);
    FmCloseFile(h);
  });
}

}  // namespace
