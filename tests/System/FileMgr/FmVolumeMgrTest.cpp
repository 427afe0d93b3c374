// Volume manager: the default folder tree of a fresh main volume, the
// factory file list, the size fill and fdisk of the main NAND device's
// partition table, mounting of secondary partitions, backup paths and the
// image restore copy's refusal of files that are not on an image volume.
// The main volume is the RAM file system mounted at "/".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Capture.h"
#include "FmVolumeMgr.h"
#include "Harness.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "PlatformTask.h"

namespace {

// Checks the volume manager against a RAM file system and fake services. RunVm starts the test
// task, creates the file manager, mounts the RAM volume at "/" and resets the storage table and
// services, then runs the test body. Tests about partitions edit gstStorageInfo and mostly call
// InstallServices, which puts gSector, gTotal and gPhs behind the manager; these globals feed it
// and record what it writes. Partition counts are set before FmVolInit and __FmVolFDisk, which
// work on that table. MakeFile and Walk build and list folder trees for the other tests.
void RunVm(std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&]() {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    _FmVolResetStorageInfo();
    FmVolSetServices(nullptr);
    harness::MarkHeapBaseline();  // the components' own blocks live for the run
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files there
    body();
  });
}

// Picks out the entries for the folder itself and its parent; following them would make Walk
// recurse without end.
bool Dots(const char* n) { return !std::strcmp(n, ".") || !std::strcmp(n, ".."); }

// Every folder and file below a path, depth first ("/x/" marks folders).
void Walk(const std::string& dir, std::vector<std::string>* out) {
  HDir h = FmOpenDir(dir.c_str());
  if (h == INVALID_HOBJ) return;
  FmDirEntry e;
  std::vector<std::pair<std::string, bool>> entries;
  while (FmReadDir(h, &e))
    if (!Dots(e.szName)) entries.push_back({e.szName, e.type == FM_DIR_TYPE});
  // The listing is finished and closed before descending, so Walk holds only one folder handle
  // open however deep the tree is.
  FmCloseDir(h);
  for (const auto& [name, isDir] : entries) {
    // The root is written as an empty prefix, giving "/DB" and not "//DB".
    std::string p = (dir == "/" ? "" : dir) + "/" + name;
    out->push_back(isDir ? p + "/" : p);
    if (isDir) Walk(p, out);
  }
}

bool MakeFile(const char* path, const std::string& content) {
  HFile h = FmCreateFile(path, FM_CREATE | FM_WRITE);
  if (h == INVALID_HOBJ) return false;
  bool ok = content.empty() || FmWriteFile(h, content.data(), (UINT32)content.size());
  return FmCloseFile(h) && ok;
}

TEST(FmVolumeMgr, FreshMainVolumeGetsExactlyTheDefaultFolderTree) {
  RunVm([] {
    _FmMakeOrvelDir();
    std::vector<std::string> tree;
    Walk("/", &tree);
    std::set<std::string> want;
    for (int i = 0; i < FM_DEFAULT_DIR_COUNT; ++i)
      want.insert(std::string(gFmDefaultDirs[i]) + "/");
    // want is a set, so 51 also shows that the default list holds no path twice.
    EXPECT_EQ(want.size(), 51u);
    EXPECT_EQ(std::set<std::string>(tree.begin(), tree.end()), want);
    EXPECT_EQ(tree.size(), 51u);
    EXPECT_STREQ(gFmDefaultDirs[0], "/DB");
    EXPECT_STREQ(gFmDefaultDirs[4], "/NV");
    EXPECT_STREQ(gFmDefaultDirs[50], "/SystemQVX");
    // A second run changes nothing.
    _FmMakeOrvelDir();
    std::vector<std::string> again;
    Walk("/", &again);
    EXPECT_EQ(again, tree);
  });
}

TEST(FmVolumeMgr, SecondaryMountPathsAreCreatedWithTheTree) {
  RunVm([] {
    // The table is filled in before the call because _FmMakeOrvelDir takes the additional mount
    // paths from it.
    gstStorageInfo.uTotalStorageNum = 2;
    gstStorageInfo.stPartitionInfo[1].uTotalPartNum = 1;
    std::strcpy(gstStorageInfo.stPartitionInfo[1].stMBRParam[0].szMountPath, "/Mount/Ext");
    _FmMakeOrvelDir();
    FmFileAttribute a;
    EXPECT_TRUE(FmGetFileAttributes("/Mount/Ext", &a));
  });
}

// The mount folder of a second storage's partition is left in place by a
// folder removal (any spelling of it), unless the partition is lent to
// mass storage; the main storage's mount paths get no such protection.
TEST(FmVolumeMgr, FolderRemovalLeavesTheMountFoldersOfSecondStorages) {
  RunVm([] {
    gstStorageInfo.uTotalStorageNum = 2;
    FmVolPI& second = gstStorageInfo.stPartitionInfo[1];
    second.uTotalPartNum = 2;
    std::strcpy(second.stMBRParam[0].szMountPath, "/Mount/Ext");
    std::strcpy(second.stMBRParam[1].szMountPath, "/Mount/Ums");
    second.stMBRParam[1].bUMSPartition = FM_VOL_UMS_SHARED_VOLUME;
    std::strcpy(gstStorageInfo.stPartitionInfo[0].stMBRParam[0].szMountPath, "/Mount/Main");
    for (const char* d : {"/Mount", "/Mount/Ext", "/Mount/Ums", "/Mount/Main"})
      ASSERT_TRUE(FmCreateDir(d)) << d;
    FmFileAttribute a;
    for (const char* kept : {"/Mount/Ext", "/mount/EXT"}) {
      // The removal reports success even when it keeps the folder, so only the attribute query
      // tells the two outcomes apart.
      EXPECT_TRUE(FmRemoveDir(kept)) << kept;
      EXPECT_TRUE(FmGetFileAttributes("/Mount/Ext", &a)) << kept;
    }
    for (const char* gone : {"/Mount/Ums", "/Mount/Main"}) {
      EXPECT_TRUE(FmRemoveDir(gone)) << gone;
      EXPECT_FALSE(FmGetFileAttributes(gone, &a)) << gone;
    }
  });
}

TEST(FmVolumeMgr, FactoryListHoldsFixedRecordsDepthFirstAndSkipsTheException) {
  RunVm([] {
    ASSERT_TRUE(FmCreateDir("/Media"));
    ASSERT_TRUE(FmCreateDir("/Media/Sub"));
    ASSERT_TRUE(MakeFile("/Media/Sub/b.txt", "bb"));
    ASSERT_TRUE(MakeFile("/Media/a.txt", "a"));
    ASSERT_TRUE(MakeFile("/Media/skip.bin", "s"));
    ASSERT_TRUE(__FmMakeCurrentFileList("/Media", FM_FACTORYFS_LIST_FILE_PATH, "/Media/skip.bin"));
    // Both calls write to the same file, and the second adds to the first: 3 records without
    // skip.bin, then 4 with it, make the 7 counted below. The trailing slash must not change the
    // recorded paths.
    ASSERT_TRUE(__FmMakeCurrentFileList("/Media/", FM_FACTORYFS_LIST_FILE_PATH, nullptr));
    HFile h = FmOpenFile(FM_FACTORYFS_LIST_FILE_PATH, FM_READ);
    ASSERT_NE(h, INVALID_HOBJ);
    std::vector<std::string> recs;
    char rec[256];
    UINT32 n = 0;
    // Each record is a path padded with zeros to 256 bytes; a shorter read ends the loop.
    while (FmReadFile(h, rec, sizeof(rec), &n) && n == sizeof(rec)) {
      for (size_t i = std::strlen(rec); i < sizeof(rec); ++i) ASSERT_EQ(rec[i], 0);
      if (!Dots(std::strrchr(rec, '/') + 1)) recs.push_back(rec);
    }
    FmCloseFile(h);
    // The listing order of one folder is the volume's; depth first means
    // a folder's contents follow the folder's own record.
    ASSERT_EQ(recs.size(), 7u);
    std::vector<std::string> first(recs.begin(), recs.begin() + 3);
    std::vector<std::string> second(recs.begin() + 3, recs.end());
    EXPECT_EQ(std::count(first.begin(), first.end(), "/Media/skip.bin"), 0);
    EXPECT_EQ(std::count(second.begin(), second.end(), "/Media/skip.bin"), 1);
    auto sub = std::find(first.begin(), first.end(), "/Media/Sub");
    ASSERT_NE(sub, first.end());
    ASSERT_NE(sub + 1, first.end());
    EXPECT_EQ(*(sub + 1), "/Media/Sub/b.txt");
    EXPECT_FALSE(__FmMakeCurrentFileList("/NoSuch", FM_FACTORYFS_LIST_FILE_PATH, nullptr));
  });
}

UINT32 gTotal;
std::vector<UINT8> gSector;
int gWrites;
UINT32 Total() { return gTotal; }
// Results as the flash block device gives them: 1 success, 0 failure.
bool gReadFails;
// Serves sector 0 alone, one sector at a time; any other request fails, so a wrong address shows
// as a device error instead of touching gSector.
INT32 SectorRead(UINT32, UINT32 first, UINT32 count, UINT8* buf) {
  if (gReadFails || first != 0 || count != 1) return 0;
  std::memcpy(buf, gSector.data(), 512);
  return 1;
}
INT32 SectorWrite(UINT32, UINT32 first, UINT32 count, UINT8* buf) {
  if (first != 0 || count != 1) return 0;
  std::memcpy(gSector.data(), buf, 512);
  ++gWrites;
  return 1;
}
std::vector<std::pair<int, int>> gPhs;
void PhsSet(int item, int value) { gPhs.push_back({item, value}); }

void InstallServices() {
  // The fill byte marks all that a test has not changed, and the last two bytes carry the boot
  // sector signature. gTotal is left alone, so each test sets it itself.
  gSector.assign(512, 0xAB);
  gSector[510] = 0x55, gSector[511] = 0xAA;
  gWrites = 0;
  gReadFails = false;
  gPhs.clear();
  FmVolServices s = {Total, SectorRead, SectorWrite, nullptr, PhsSet};
  FmVolSetServices(&s);
}

// Low byte first, as partition entries are stored: C0 C6 2D 00 gives 0x002DC6C0, which is 3000000.
// The cast keeps a high top byte from being shifted into the sign bit of an int.
UINT32 Le32(const UINT8* p) { return p[0] | p[1] << 8 | p[2] << 16 | (UINT32)p[3] << 24; }

TEST(FmVolumeMgr, InitRefusesAnEmptyMainPartitionAndFillsItsSize) {
  capture::ExpectReports(ASSERTION_REQUIRE, "_Kelda4GetTotalLogScts()>0");
  capture::ExpectReports(ASSERTION_REQUIRE, "gbFmVolInit");
  RunVm([] {
    InstallServices();
    gTotal = 0;
    EXPECT_FALSE(FmVolInit());
    // Counted before the next call, which adds a report of its own for the missing initialisation.
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
    EXPECT_FALSE(__FmVolFDisk());
    gTotal = 123456;
    EXPECT_TRUE(FmVolInit());
    EXPECT_EQ(gstStorageInfo.stPartitionInfo[0].stMBRParam[0].uTotalSectorNum, 123456u);
    EXPECT_TRUE(gbFmVolInit);
  });
}

// The check passes while mass storage is not connected or has crashed (the
// device manager's two flags), else only once the manager is initialised.
// The card-detect item beside them plays no part.
std::map<int, int> gPhsItems;
int PhsGet(int item) { return gPhsItems.count(item) ? gPhsItems[item] : 0; }

TEST(FmVolumeMgr, CheckFollowsTheMassStorageFlagsThenTheInitialisation) {
  capture::ExpectReports(ASSERTION_REQUIRE, "gbFmVolInit");
  struct Row {
    int notConnected, crashed, cardDetect;
    bool init, result;
  } rows[] = {
      {1, 0, 1, false, true},  {0, 1, 1, false, true}, {0, 0, 0, false, false},
      {0, 0, 1, false, false}, {0, 0, 0, true, true},
  };
  RunVm([&] {
    FmVolServices s = {Total, SectorRead, SectorWrite, PhsGet, PhsSet};
    FmVolSetServices(&s);
    gTotal = 5000;
    for (const Row& r : rows) {
      gPhsItems = {{FM_VOL_PS_MASSSTORAGE_NOT_CONNECTED, r.notConnected},
                   {FM_VOL_PS_MASSSTORAGE_CRASHED, r.crashed},
                   {22, r.cardDetect}};
      // Cleared for each row, so the outcome depends on that row's own FmVolInit call and not on
      // an earlier one.
      gbFmVolInit = FALSE;
      if (r.init) ASSERT_TRUE(FmVolInit());
      EXPECT_EQ(__FmVolCheck() != FALSE, r.result)
          << r.notConnected << r.crashed << r.cardDetect << r.init;
    }
  });
}

TEST(FmVolumeMgr, SinglePartitionFdiskWritesNothingButIsMarkedDone) {
  RunVm([] {
    InstallServices();
    gTotal = 5000;
    ASSERT_TRUE(FmVolInit());
    // FALSE here does not mean that the step is still open: the done flag is set although no
    // sector was written.
    EXPECT_FALSE(__FmVolFDisk());
    EXPECT_TRUE(gbFmVolFDiskDone);
    EXPECT_EQ(gWrites, 0);
    EXPECT_TRUE(FmVolMountPartition());
    EXPECT_EQ(gPhs, (std::vector<std::pair<int, int>>{{FM_VOL_PS_INTERNALUMSTYPE, 1}}));
  });
}

TEST(FmVolumeMgr, FdiskWritesThePartitionEntriesAndKeepsTheRestOfSectorZero) {
  RunVm([] {
    InstallServices();
    FmVolPI& s0 = gstStorageInfo.stPartitionInfo[0];
    s0.uTotalPartNum = 3;
    gTotal = 3000000;
    ASSERT_TRUE(FmVolInit());
    EXPECT_EQ(s0.stMBRParam[1].uTotalSectorNum, 0u);
    // FmVolInit fills only the first partition's size, so the third is set by hand and the second
    // stays at 0.
    s0.stMBRParam[2].uTotalSectorNum = 5000000;
    ASSERT_TRUE(__FmVolFDisk());
    EXPECT_EQ(gWrites, 1);
    const UINT8* e = gSector.data() + 446;
    // Entries start at byte 446 and take 16 bytes, with the type at offset 4, the first sector at
    // 8 and the sector count at 12. The first entry starts at sector 1, after sector 0 itself, and
    // holds 3000000 sectors.
    const UINT8 want0[16] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0xC0, 0xC6, 0x2D, 0x00};
    EXPECT_EQ(std::memcmp(e, want0, 16), 0);
    EXPECT_EQ(e[16 + 4], 1);
    // The start follows the entry before: 1 + 3000000 = 3000001. The empty second entry adds
    // nothing, so the third starts at the same sector.
    EXPECT_EQ(Le32(e + 16 + 8), 3000001u);
    EXPECT_EQ(Le32(e + 16 + 12), 0u);
    EXPECT_EQ(e[32 + 4], 2);
    EXPECT_EQ(Le32(e + 32 + 8), 3000001u);
    EXPECT_EQ(Le32(e + 32 + 12), 5000000u);
    for (int i = 48; i < 64; ++i) EXPECT_EQ(e[i], 0xAB) << i;  // fourth entry untouched
    for (int i = 0; i < 446; ++i) ASSERT_EQ(gSector[i], 0xAB) << i;
    EXPECT_EQ(gSector[510], 0x55);
    EXPECT_EQ(gSector[511], 0xAA);
  });
}

// A sector 0 that cannot be read is never overwritten: its boot code,
// signature and other entries would be lost.
TEST(FmVolumeMgr, FdiskWritesNothingWhenSectorZeroCannotBeRead) {
  RunVm([] {
    InstallServices();
    gstStorageInfo.stPartitionInfo[0].uTotalPartNum = 2;
    gTotal = 3000;
    ASSERT_TRUE(FmVolInit());
    // Set after InstallServices, which clears it. FmVolInit has passed by then, so the failure
    // meets only the fdisk.
    gReadFails = true;
    EXPECT_TRUE(__FmVolFDisk());
    EXPECT_EQ(gWrites, 0);
    EXPECT_TRUE(gbFmVolFDiskDone);
  });
}

// The leading slash is replaced as well, so a whole path becomes one name in the restore folder
// and no subfolders are needed.
TEST(FmVolumeMgr, BackupPathReplacesEverySlash) {
  char out[300];
  __FmVolBackupPath("/a/b/c", out, sizeof(out));
  EXPECT_STREQ(out, "/SystemFS/Restore/$a$b$c");
  __FmVolBackupPath("/Mount/Mmc", out, sizeof(out));
  EXPECT_STREQ(out, "/SystemFS/Restore/$Mount$Mmc");
}

TEST(FmVolumeMgr, ImageRestoreRefusesFilesOnAWritableVolume) {
  capture::ExpectReports(ASSERTION_REQUIRE, "szFromPath[0]!=0 && szToPath[0]!=0");
  RunVm([] {
    ASSERT_TRUE(FmCreateDir("/Media"));
    ASSERT_TRUE(FmCreateDir("/Media/Src"));
    ASSERT_TRUE(FmCreateDir("/Media/Dst"));
    ASSERT_TRUE(MakeFile("/Media/Src/f.bin", "data"));
    // The source is a plain folder on the RAM volume, so the copy must fail and leave nothing in
    // the target.
    EXPECT_FALSE(__FmRestore("/Media/Src", "/Media/Dst"));
    FmFileAttribute a;
    EXPECT_FALSE(FmGetFileAttributes("/Media/Dst/f.bin", &a));
    // An empty source breaks the requirement named at the top, and the call still has to return
    // FALSE.
    EXPECT_FALSE(__FmRestore("", "/Media/Dst"));
  });
}

TEST(FmVolumeMgr, CopyTreeCopiesEveryLevelAndMoveTreeEmptiesTheSource) {
  RunVm([] {
    ASSERT_TRUE(FmCreateDir("/Media"));
    ASSERT_TRUE(FmCreateDir("/Media/T"));
    ASSERT_TRUE(FmCreateDir("/Media/T/S"));
    ASSERT_TRUE(MakeFile("/Media/T/x", "xx"));
    ASSERT_TRUE(MakeFile("/Media/T/S/y", "yyy"));
    ASSERT_TRUE(_FmVolCopyTree("/Media/T", "/Media/C"));
    std::vector<std::string> src, copy;
    Walk("/Media/T", &src);
    Walk("/Media/C", &copy);
    // Both roots have 8 characters, so swapping them makes the lists comparable: "/Media/C/S/y"
    // becomes "/Media/T/S/y".
    for (std::string& p : copy) p.replace(0, 8, "/Media/T");
    std::sort(src.begin(), src.end());
    std::sort(copy.begin(), copy.end());
    EXPECT_EQ(copy, src);
    // These are x, S/ and S/y; without this check two empty lists would pass as equal.
    EXPECT_EQ(src.size(), 3u);
    ASSERT_TRUE(_FmVolMoveTree("/Media/C", "/Media/M"));
    FmFileAttribute a;
    EXPECT_FALSE(FmGetFileAttributes("/Media/C", &a));
    EXPECT_TRUE(FmGetFileAttributes("/Media/M/S/y", &a));
    EXPECT_EQ(a.fileSize, 3u);
  });
}

}  // namespace
