// Quota manager: folder look-up, charging against reservation and shared
// area, the table built from the folders' contents, moves between folders,
// restore of dirty folders, the disabled run and the statistics query. The
// folders live on the in-memory core stand-in; the configuration is the
// board's or a small one set per test.
#include <gtest/gtest.h>

#include <cstring>

#include "FmQuotaTestMedium.h"
#include "FmVolumeMgr.h"
#include "SysConfig.h"

namespace {

using memcore::RunK;

constexpr UINT32 kExceeded = 0x1D0003;

// The board's volume with the folder that marks a formatted volume.
void FormattedVolume() { memcore::MakeDirs("/a/DB"); }

HQuota Id(const char* p) { return __FmKelda4QuotaGetID(p); }
const __FmKelda4QuotaEntry& Entry(HQuota h) { return __FmKelda4QuotaGetTable()->quotaEntry[h]; }
UINT32 Shared() { return __FmKelda4QuotaGetTable()->uSharedSize; }

// A small configuration: quota area 1 MiB, reservations as given.
void SmallConfig(std::initializer_list<std::pair<const char*, UINT32>> rows) {
  SysConfigQuota& q = gConfigParams.quota;
  std::memset(&q, 0, sizeof(q));
  q.bUsed = TRUE;
  q.uVersion = 101;
  q.uReserveSumSize = 1024 * 1024;
  int i = 0;
  for (const auto& [path, quota] : rows) {
    std::strcpy(q.quotaIdEntry[i].szPathName, path);
    q.quotaIdEntry[i].uQuota = quota;
    ++i;
  }
  q.uActiveEntryNum = (UINT32)i;
}

TEST(FmQuota, FolderOfAPathIsTheLongestConfiguredNameEndingAtASlash) {
  RunK([] {
    FormattedVolume();
    __FmKelda4QuotaInit();
    ASSERT_EQ(_FmGetQuotaHandle(), 0);
    struct {
      const char* path;
      const char* folder;  // nullptr: none
    } cases[] = {
        {"/a/User/Msg/Inbox/PUSH/x.dat", "/user/msg/inbox/push"},
        {"/User/Msg/Inbox/PUSH", "/user/msg/inbox/push"},
        {"/a/User/Msgs/x", "/user"},
        {"/a/USER/CT/card.vcf", "/user/ct"},
        {"/a/nvm/User/x", nullptr},
        {"/a/Other/x", nullptr},
        {"/a/Exe/Java/Games/g.jar", "/exe/java/games"},
        {"/a/Exe/Java/x.jar", "/exe/java"},
        {"/a/DB2/unlimitdb/t", "/db2/unlimitdb"},
    };
    for (const auto& c : cases) {
      HQuota h = Id(c.path);
      if (c.folder == nullptr) {
        EXPECT_EQ(h, -1) << c.path;
      } else {
        ASSERT_GE(h, 0) << c.path;
        EXPECT_STREQ(__FmKelda4QuotaGetName(h), c.folder) << c.path;
      }
    }
    EXPECT_FALSE(memcore::HasReportText("failure ."));
  });
}

TEST(FmQuota, OneByteIntoCtIsChargedAWholeUnitFromItsReservation) {
  RunK([] {
    FormattedVolume();
    __FmKelda4QuotaInit();
    HQuota ct = Id("/a/User/Ct/new.vcf");
    UINT32 shared = Shared();
    INT32 d = __FmKelda4QuotaWriteDifference(0, 0, 1);
    EXPECT_EQ(d, 4096);
    ASSERT_TRUE(__FmKelda4QuotaSet(ct, d, TRUE));
    EXPECT_EQ(Entry(ct).uAllocated, 4096u);
    EXPECT_EQ(Entry(ct).uReserved, 49152u);
    EXPECT_EQ(Shared(), shared);
    EXPECT_TRUE(Entry(ct).bDirty);
    EXPECT_TRUE(__FmKelda4QuotaReset(ct));
    EXPECT_FALSE(Entry(ct).bDirty);
  });
}

TEST(FmQuota, WriteAndTruncateDifferencesFollowTheLastUnit) {
  struct {
    UINT32 size, pos, len;
    INT32 want;
  } writes[] = {
      {0, 0, 4097, 8192},     // empty file
      {4097, 4097, 10, 0},    // inside the last unit
      {4096, 4096, 1, 4096},  // first byte of a new unit
      {10000, 0, 100, 0},     // overwrite inside
      {10000, 10000, 8000, 8192},
  };
  for (const auto& w : writes)
    EXPECT_EQ(__FmKelda4QuotaWriteDifference(w.size, w.pos, w.len), w.want)
        << w.size << " " << w.pos << " " << w.len;
  EXPECT_EQ(__FmKelda4QuotaTruncateDifference(0, 5000), 8192);
  EXPECT_EQ(__FmKelda4QuotaTruncateDifference(5000, 0), -8192);
  EXPECT_EQ(__FmKelda4QuotaTruncateDifference(5000, 6000), 0);
}

TEST(FmQuota, ChargeBeyondTheReservationDrawsOnTheSharedArea) {
  RunK([] {
    SmallConfig({{"/User", 0}, {"/User/Ct", 8192}});
    FormattedVolume();
    memcore::PutFile("/a/User/Ct/a", 4096);
    __FmKelda4QuotaInit();
    HQuota ct = Id("/a/User/Ct/b");
    ASSERT_EQ(Entry(ct).uAllocated, 4096u);
    UINT32 shared = Shared();
    ASSERT_TRUE(__FmKelda4QuotaSet(ct, 8192, FALSE));
    EXPECT_EQ(Entry(ct).uAllocated, 12288u);
    EXPECT_EQ(Shared(), shared - 4096);
    // Giving it back returns the shared part first.
    ASSERT_TRUE(__FmKelda4QuotaSet(ct, -8192, FALSE));
    EXPECT_EQ(Shared(), shared);
    EXPECT_EQ(Entry(ct).uAllocated, 4096u);
  });
}

TEST(FmQuota, RefusedChargeSetsQuotaExceededAndLeavesTheTable) {
  RunK([] {
    SmallConfig({{"/User/Ct", 8192}});
    gConfigParams.quota.uReserveSumSize = 8192 + 4096;  // shared area one unit
    FormattedVolume();
    __FmKelda4QuotaInit();
    HQuota ct = Id("/a/User/Ct/x");
    ASSERT_TRUE(__FmKelda4QuotaSet(ct, 12288, FALSE));
    EXPECT_EQ(Shared(), 0u);
    SysSetLastError(0);
    EXPECT_FALSE(__FmKelda4QuotaSet(ct, 4096, FALSE));
    EXPECT_EQ(SysGetLastError(), kExceeded);
    EXPECT_EQ(Entry(ct).uAllocated, 12288u);
    EXPECT_EQ(Shared(), 0u);
  });
}

TEST(FmQuota, DeletingATenThousandByteFileUnchargesThreeUnits) {
  RunK([] {
    FormattedVolume();
    memcore::PutFile("/a/User/Org/cal.dat", 10000);
    __FmKelda4QuotaInit();
    HQuota org = Id("/a/User/Org/cal.dat");
    ASSERT_EQ(Entry(org).uAllocated, 12288u);
    UINT32 size = 10000;
    ASSERT_TRUE(__FmKelda4QuotaSet(org, -(INT32)((size + 4095) / 4096 * 4096), TRUE));
    EXPECT_EQ(Entry(org).uAllocated, 0u);
  });
}

TEST(FmQuota, TableCountsFilesOnlyInTheirDeepestFolderAndExcessUsesShared) {
  RunK([] {
    SmallConfig({{"/User", 0}, {"/User/Ct", 4096}, {"/User/Ct/Sub", 0}});
    FormattedVolume();
    memcore::PutFile("/a/User/top.txt", 100);    // /user: 4096
    memcore::PutFile("/a/User/Ct/a", 5000);      // /user/ct: 8192
    memcore::PutFile("/a/User/Ct/Plain/b", 1);   // /user/ct: +4096
    memcore::PutFile("/a/User/Ct/Sub/c", 4096);  // /user/ct/sub: 4096
    __FmKelda4QuotaInit();
    UINT32 initial = SysGetQuotaSharedSize();
    EXPECT_EQ(Entry(Id("/a/User/x")).uAllocated, 4096u);
    EXPECT_EQ(Entry(Id("/a/User/Ct/x")).uAllocated, 12288u);
    EXPECT_EQ(Entry(Id("/a/User/Ct/Sub/x")).uAllocated, 4096u);
    // Excess over the reservations: 4096 + 8192 + 4096.
    EXPECT_EQ(Shared(), initial - 16384);
  });
}

TEST(FmQuota, FolderConfiguredTwiceIsChargedOnce) {
  RunK([] {
    SmallConfig({{"/Exe", 0}, {"/Exe/Java", 0}, {"/Exe/Java", 0}});
    FormattedVolume();
    memcore::PutFile("/a/Exe/Java/app.jar", 8192);
    __FmKelda4QuotaInit();
    EXPECT_EQ(Shared(), SysGetQuotaSharedSize() - 8192);
    EXPECT_EQ(Entry(Id("/a/Exe/Java/app.jar")).uAllocated, 8192u);
  });
}

TEST(FmQuota, MoveBetweenFoldersRechargesOrIsUndoneWhenTheTargetIsFull) {
  RunK([] {
    SmallConfig({{"/User/Ct", 16384}, {"/User/Org", 4096}});
    gConfigParams.quota.uReserveSumSize = 16384 + 4096;  // no shared area
    FormattedVolume();
    memcore::PutFile("/a/User/Ct/a.vcf", 5000);
    memcore::PutFile("/a/User/Ct/b.vcf", 3000);
    __FmKelda4QuotaInit();
    HQuota ct = Id("/a/User/Ct"), org = Id("/a/User/Org");
    ASSERT_EQ(Entry(ct).uAllocated, 12288u);
    // 3000 bytes fit into Org's reservation: moved.
    HQuota hOld = -1, hNew = -1;
    ASSERT_TRUE(
        __FmKelda4QuotaMoveCharge("/a/User/Ct/b.vcf", "/a/User/Org/b.vcf", 3000, &hOld, &hNew));
    EXPECT_EQ(hOld, ct);
    EXPECT_EQ(hNew, org);
    EXPECT_EQ(Entry(ct).uAllocated, 8192u);
    EXPECT_EQ(Entry(org).uAllocated, 4096u);
    // 5000 bytes (8192 charged) do not fit any more: refused, Ct charged again.
    SysSetLastError(0);
    EXPECT_FALSE(
        __FmKelda4QuotaMoveCharge("/a/User/Ct/a.vcf", "/a/User/Org/a.vcf", 5000, &hOld, &hNew));
    EXPECT_EQ(SysGetLastError(), kExceeded);
    EXPECT_EQ(Entry(ct).uAllocated, 8192u);
    EXPECT_EQ(Entry(org).uAllocated, 4096u);
    EXPECT_EQ(Shared(), 0u);
    // A rename that fails after a granted move takes both charges back.
    ASSERT_TRUE(
        __FmKelda4QuotaMoveCharge("/a/User/Org/b.vcf", "/a/User/Ct/b.vcf", 3000, &hOld, &hNew));
    ASSERT_TRUE(__FmKelda4QuotaMoveUndo(hOld, hNew, 3000));
    EXPECT_EQ(Entry(ct).uAllocated, 8192u);
    EXPECT_EQ(Entry(org).uAllocated, 4096u);
  });
}

TEST(FmQuota, MissingDbFolderDisablesQuotaForTheRun) {
  RunK([] {
    __FmKelda4QuotaInit();
    EXPECT_EQ(_FmGetQuotaHandle(), FM_KELDA4_QUOTA_DISABLED_HANDLER);
    EXPECT_EQ(Id("/a/User/Ct/x"), -1);
    EXPECT_TRUE(__FmKelda4QuotaSet(0, 4096, TRUE));
    EXPECT_TRUE(__FmKelda4QuotaSet(0, 1, TRUE));  // no check without quota
  });
}

TEST(FmQuota, InvalidChargeIsRefusedWithAReport) {
  capture::ExpectReports(ASSERTION_ASSERT, "ValidHandle(h) && d % (INT32)kUnit == 0");
  RunK([] {
    FormattedVolume();
    __FmKelda4QuotaInit();
    SysSetLastError(0);
    EXPECT_FALSE(__FmKelda4QuotaSet(Id("/a/User/Ct"), 100, TRUE));
    EXPECT_EQ(SysGetLastError(), 0x10003u);
    EXPECT_FALSE(__FmKelda4QuotaSet(71, 4096, TRUE));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 2u);
    EXPECT_TRUE(__FmKelda4QuotaSet(Id("/a/User/Ct"), 0, TRUE));
  });
}

TEST(FmQuota, RestoreOfADirtyFolderGivesTheDifferenceBackToShared) {
  RunK([] {
    SmallConfig({{"/User/Ct", 8192}});
    FormattedVolume();
    memcore::PutFile("/a/User/Ct/a", 4096);
    memcore::PutFile("/a/User/Ct/b", 8192);
    __FmKelda4QuotaInit();
    HQuota ct = Id("/a/User/Ct");
    ASSERT_EQ(Entry(ct).uAllocated, 12288u);
    UINT32 shared = Shared();
    // The charge of a removal that was then cut short.
    memcore::S().files.erase("/a/user/ct/b");
    ASSERT_TRUE(__FmKelda4QuotaSet(ct, 4096, TRUE));   // dirty, allocation 16384
    ASSERT_TRUE(__FmKelda4QuotaSet(ct, -4096, TRUE));  // back to 12288, still dirty
    __FmKelda4QuotaRestore();
    EXPECT_EQ(Entry(ct).uAllocated, 4096u);
    EXPECT_FALSE(Entry(ct).bDirty);
    EXPECT_EQ(Shared(), shared + 4096);
  });
}

TEST(FmQuota, StatisticsOfAFolderAFileAndTheRestOfTheVolume) {
  RunK([] {
    SmallConfig({{"/User/Ct", 16384}});
    FormattedVolume();
    memcore::PutFile("/a/User/Ct/a", 5000);
    memcore::PutFile("/a/Media/song.mp3", 20000);
    __FmKelda4QuotaInit();
    FmQuotaStat st;
    ASSERT_TRUE(_FmKelda4QuotaGetAvailableSpace("/a/User/Ct", FM_DIR_TYPE, &st));
    UINT32 shared = Shared();
    EXPECT_EQ(st.availableSize, (UINT64)shared + 16384 - 8192);
    EXPECT_EQ(st.allocatedSize, 8192u);
    EXPECT_EQ(st.reservedSize, 16384u);
    EXPECT_EQ(st.diskSize, 1024u * 1024);
    EXPECT_EQ(st.clusterSize, 4096u);
    ASSERT_TRUE(_FmKelda4QuotaGetAvailableSpace("/a/User/Ct/a", FM_FILE_TYPE, &st));
    EXPECT_EQ(st.availableSize, (UINT64)shared + 8192 + (8192 - 5000));
    SysSetLastError(0);
    EXPECT_FALSE(_FmKelda4QuotaGetAvailableSpace("/a/User/Ct/none", FM_FILE_TYPE, &st));
    EXPECT_EQ(SysGetLastError(), 0x60003u);
    // Outside every folder: the volume less what the folders are owed.
    ASSERT_TRUE(_FmKelda4QuotaGetAvailableSpace("/a/Media", FM_DIR_TYPE, &st));
    UINT64 used = 8192 + 20480;
    UINT64 free = memcore::S().capacity - used;
    EXPECT_EQ(st.availableSize, free - (shared + 8192));
    EXPECT_EQ(st.allocatedSize, used - 8192);
    EXPECT_EQ(st.reservedSize, 0u);
    // The card: its own figures, or not mounted.
    memcore::PutFile("/e/Music/x", 4096);
    ASSERT_TRUE(_FmKelda4QuotaGetAvailableSpace("/e/Music", FM_DIR_TYPE, &st));
    EXPECT_EQ(st.allocatedSize, 4096u);
    EXPECT_EQ(st.diskSize, st.availableSize + st.allocatedSize);
    memcore::S().cardPresent = false;
    EXPECT_FALSE(_FmKelda4QuotaGetAvailableSpace("/e/Music", FM_DIR_TYPE, &st));
    EXPECT_EQ(SysGetLastError(), 0xE0003u);
  });
}

// A FAT partition of a second storage in the volume manager's table gives
// its own figures; a root that no partition of the table has is a path of
// the main volume, under no folder.
TEST(FmQuota, OtherFatPartitionsAreTheOnesOfTheStorageTable) {
  RunK([] {
    SmallConfig({{"/User/Ct", 16384}});
    FormattedVolume();
    __FmKelda4QuotaInit();
    memcore::PutFile("/f/Photo/p", 8192);
    memcore::PutFile("/h/x", 4096);
    _FmVolResetStorageInfo();
    gstStorageInfo.uTotalStorageNum = 2;
    FmVolPI& second = gstStorageInfo.stPartitionInfo[1];
    second.uTotalPartNum = 1;
    std::strcpy(second.stMBRParam[0].szOemVolPath, "/f");
    second.stMBRParam[0].fsType = FM_FS_KELDA4;
    FmQuotaStat st;
    ASSERT_TRUE(_FmKelda4QuotaGetAvailableSpace("/f/Photo", FM_DIR_TYPE, &st));
    EXPECT_EQ(st.allocatedSize, 8192u);
    EXPECT_EQ(st.reservedSize, 0u);
    EXPECT_EQ(st.diskSize, st.availableSize + st.allocatedSize);
    ASSERT_TRUE(_FmKelda4QuotaGetAvailableSpace("/h/x", FM_DIR_TYPE, &st));
    EXPECT_EQ(st.diskSize, 1024u * 1024) << "the main volume's quota area";
    _FmVolResetStorageInfo();
  });
}

// A volume with less free room than the folders are owed: the statistics of
// a path under no folder list the volume root's large files and report.
TEST(FmQuota, VolumeShortOfTheOwedRoomListsTheLargeRootFiles) {
  capture::ExpectReports(ASSERTION_ASSERT, "volFree >= owed");
  RunK([] {
    gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    SmallConfig({{"/User/Ct", 16384}});
    FormattedVolume();
    memcore::PutFile("/a/big.bin", 20000);
    memcore::PutFile("/a/small.bin", 100);
    memcore::PutFile("/a/Media/song.mp3", 30000);
    __FmKelda4QuotaInit();
    memcore::S().capacity = 28672 + 512 * 1024;  // the files' room and half the owed megabyte
    FmQuotaStat st;
    ASSERT_TRUE(_FmKelda4QuotaGetAvailableSpace("/a/Media", FM_DIR_TYPE, &st));
    EXPECT_EQ(st.availableSize, 0u);
    std::string all;
    for (const auto& l : capture::DebugLines()) all += l.message;
    EXPECT_NE(all.find("large file \"/a/big.bin\" (20000)"), std::string::npos) << all;
    EXPECT_EQ(all.find("small.bin"), std::string::npos);
    EXPECT_EQ(all.find("song.mp3"), std::string::npos);  // only the root is listed
  });
}

TEST(FmQuota, MakeEntryFullWritesGarbageIntoSharedThenFolderAndCleanRemovesIt) {
  RunK([] {
    int vol = -1;
    ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol));
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM "/" keeps its folders there
    ASSERT_TRUE(FmCreateDir("/User"));
    ASSERT_TRUE(FmCreateDir("/User/Ct"));
    SmallConfig({{"/User/Ct", 16384}});
    gConfigParams.quota.uReserveSumSize = 16384 + 8192;
    FormattedVolume();
    __FmKelda4QuotaInit();
    HQuota ct = Id("/a/User/Ct");
    // Asking for more room than there is writes nothing.
    __FmKelda4QuotaMakeEntryFull(0, ct, 30000);
    FmFileAttribute a;
    EXPECT_FALSE(FmGetFileAttributes("/User/kelda4SharedQuotaGarbageFile", &a));
    // 24576 bytes of room, 4096 to remain: 8192 fill the shared area, the
    // rest (rounded up to whole 2048-byte writes) goes into the folder.
    __FmKelda4QuotaMakeEntryFull(0, ct, 4096);
    ASSERT_TRUE(FmGetFileAttributes("/User/kelda4SharedQuotaGarbageFile", &a));
    EXPECT_EQ(a.fileSize, 8192u);
    ASSERT_TRUE(FmGetFileAttributes("/User/Ct/kelda4QuotaGarbageFile", &a));
    EXPECT_EQ(a.fileSize, 12288u);
    __FmKelda4QuotaCleanEntry(0, ct);
    EXPECT_FALSE(FmGetFileAttributes("/User/kelda4SharedQuotaGarbageFile", &a));
    EXPECT_FALSE(FmGetFileAttributes("/User/Ct/kelda4QuotaGarbageFile", &a));
  });
}

}  // namespace
