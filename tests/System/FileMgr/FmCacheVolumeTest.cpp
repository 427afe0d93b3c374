// Attribute caches, volume operations and the start action's stop screen:
// the path cache of media folders and the per-handle cache against writers,
// the memory card's removal under open files, quota statistics with the
// phone status, labels, and "/FormatNeeded" stopping the start.
#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "FmTestEnv.h"
#include "OsAL.h"

using namespace fmtest;

namespace {

int FsQueries(const std::string& volPath) {
  return (int)std::count(Fat().calls.begin(), Fat().calls.end(), "GetFileAttributes:" + volPath);
}

TEST(FmAttrCache, MediaQueriesAreCachedUntilAWriterOpens) {
  RunFm([]() {
    Fat().files["/a/media/a.jpg"] = "12345";
    Fat().files["/a/user/a.txt"] = "123";
    FmFileAttribute a;
    ASSERT_TRUE(FmGetFileAttributes("/Media/a.jpg", &a));
    ASSERT_TRUE(FmGetFileAttributes("/Media/a.jpg", &a));
    EXPECT_EQ(a.fileSize, 5u);
    EXPECT_EQ(FsQueries("/a/Media/a.jpg"), 1) << "the second query hit the path cache";
    HFile w = FmOpenFile("/Media/a.jpg", FM_WRITE);
    ASSERT_TRUE(FmWriteFile(w, "6789012", 7));
    ASSERT_TRUE(FmGetFileAttributes("/Media/a.jpg", &a));
    EXPECT_EQ(a.fileSize, 7u);
    EXPECT_EQ(FsQueries("/a/Media/a.jpg"), 2);
    FmCloseFile(w);
    // Paths outside "M" folders are never cached.
    ASSERT_TRUE(FmGetFileAttributes("/User/a.txt", &a));
    ASSERT_TRUE(FmGetFileAttributes("/User/a.txt", &a));
    EXPECT_EQ(FsQueries("/a/User/a.txt"), 2);
  });
}

TEST(FmAttrCache, ReaderHandleAnswersFromItsCacheUntilAWriterAppears) {
  RunFm([]() {
    Fat().files["/a/user/r.bin"] = "abc";
    HFile r = FmOpenFile("/User/r.bin", FM_READ);
    FmFileAttribute a;
    ASSERT_TRUE(FmGetFileAttributes("/User/r.bin", &a));
    int before = FsQueries("/a/User/r.bin");
    ASSERT_TRUE(FmFGetFileAttributes(r, FM_FILE_TYPE, &a));
    ASSERT_TRUE(FmGetFileAttributes("/User/r.bin", &a));
    EXPECT_EQ(FsQueries("/a/User/r.bin"), before) << "both answered by the handle's cache";
    HFile w = FmOpenFile("/user/R.BIN", FM_WRITE | FM_APPEND);
    ASSERT_TRUE(FmWriteFile(w, "de", 2));
    FmCloseFile(w);
    ASSERT_TRUE(FmFGetFileAttributes(r, FM_FILE_TYPE, &a));
    EXPECT_EQ(a.fileSize, 5u) << "a writer made the reader's cache dirty";
    FmCloseFile(r);
  });
}

TEST(FmAttrCache, ListingFillsThePathCache) {
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/l1", "1"));
    ASSERT_TRUE(WriteAll("/Mount/RamFile/l2", "22"));
    HDir d = FmOpenDir("/Mount/RamFile");
    FmDirEntry e;
    while (FmReadDir(d, &e)) {
    }
    FmCloseDir(d);
    FmFileAttribute a;
    ASSERT_TRUE(__FmGetAttrCache("/Mount/RamFile/l2", &a));
    EXPECT_EQ(a.fileSize, 2u);
    EXPECT_FALSE(__FmGetAttrCache("/Mount/RamFile", &a)) << "directories are never cached";
    ASSERT_TRUE(FmRemoveFile("/Mount/RamFile/l2"));
    EXPECT_FALSE(__FmGetAttrCache("/Mount/RamFile/l2", &a));
    EXPECT_FALSE(FmGetFileAttributes("/Mount/RamFile/l2", &a));
  });
}

TEST(FmVolumes, CardRemovedUnderAnOpenFile) {
  static std::vector<INT32> closedByPort;
  FmNeighbourSeam seam = {};
  seam.kelda4CloseFile = [](INT32 fd, FmPartitionType) -> BOOL {
    closedByPort.push_back(fd);
    return TRUE;
  };
  RunFm(
      [&]() {
        _FmSetNeighbourSeam(&seam);
        HFile h = FmOpenFile("/Mount/Mmc/song.mp3", FM_CREATE | FM_WRITE);
        ASSERT_NE(h, INVALID_HOBJ);
        int card = fileMgr.fileTable[h & 0xFFF].obj.iVol;
        ASSERT_TRUE(FmUnmountVolume(card, FM_PARTITION_REMOVABLE));
        EXPECT_EQ(closedByPort.size(), 1u);
        char b[4];
        UINT32 n;
        EXPECT_FALSE(FmReadFile(h, b, 4, &n));
        EXPECT_EQ(SysGetLastError(), FMERR_NOT_SUPPORTED);
        EXPECT_TRUE(FmCloseFile(h));
        EXPECT_FALSE(FmUnmountVolume(card, FM_PARTITION_REMOVABLE));
        EXPECT_EQ(SysGetLastError(), FMERR_VOL_NOT_MOUNTED);
        FmVolumeStat st;
        EXPECT_FALSE(FmGetVolumeStat(card, &st));
        EXPECT_EQ(SysGetLastError(), FMERR_VOL_NOT_MOUNTED);
        _FmSetNeighbourSeam(nullptr);
      },
      Options{true, true});
}

TEST(FmVolumes, QuotaOfTheRamVolumeAndOfAnAbsentCard) {
  static int cardState = 0;
  FmNeighbourSeam seam = {};
  seam.phsGetStatus = [](int item) { return item == PS_EXTSTORAGETYPE ? cardState : 0; };
  RunFm(
      [&]() {
        _FmSetNeighbourSeam(&seam);
        FmQuotaStat q;
        ASSERT_TRUE(FmGetQuotaStat("/Mount/RamFile/x", FM_FILE_TYPE, &q));
        EXPECT_EQ(q.clusterSize, 4096u);
        EXPECT_EQ(q.reservedSize, 0u);
        EXPECT_EQ(q.allocatedSize, 900u);
        EXPECT_EQ(q.diskSize, 1048576u);
        // FAT volumes answer through their quota slot; the card's answer is
        // refused while the phone reports no card.
        ASSERT_TRUE(FmGetQuotaStat("/User", FM_DIR_TYPE, &q));
        EXPECT_TRUE(Fat().HasCall("GetQuotaStat:/a/User"));
        EXPECT_FALSE(FmGetQuotaStat("/Mount/Mmc/x", FM_DIR_TYPE, &q));
        EXPECT_EQ(SysGetLastError(), FMERR_DEVICE_ERR);
        cardState = 6;
        EXPECT_TRUE(FmGetQuotaStat("/Mount/Mmc/x", FM_DIR_TYPE, &q));
        _FmSetNeighbourSeam(nullptr);
      },
      Options{true, true});
}

TEST(FmVolumes, LabelsAndUnsupportedSlots) {
  capture::ExpectReports(ASSERTION_ASSERT, "FmSetFileTime");
  RunFm([]() {
    EXPECT_FALSE(FmSetVolumeLabel("/Mount/RamFile", "pho.tos"));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PARAM);
    EXPECT_FALSE(FmSetVolumeLabel("/Mount/RamFile", "photos"));
    EXPECT_EQ(SysGetLastError(), FMERR_NOT_SUPPORTED);
    TmDateTime dt = {2010, 1, 2, 3, 4, 5};
    EXPECT_FALSE(FmSetFileTime("/Mount/RamFile/x", dt));
    EXPECT_EQ(SysGetLastError(), FMERR_NOT_SUPPORTED);
    EXPECT_FALSE(FmUnmountVolume(7, FM_PARTITION_RFS_A));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PARAM);
  });
}

// Runs the start action after `prepare` on a task of its own and expects it
// to stay on the download screen, with "/FormatNeeded" on the main volume.
void ExpectStartStopsOnTheDownloadScreen(FmNeighbourSeam seam, std::function<void()> prepare) {
  static std::vector<std::string> drawn;
  static int fills = 0;
  seam.lcdFillMainScreen = [](UINT16 c) { fills += c == 0x0F5F ? 1 : 0; };
  seam.lcdDrawText = [](int, int, const char* t) -> BOOL {
    drawn.push_back(t);
    return TRUE;
  };
  RunFm([&]() {
    _FmSetNeighbourSeam(&seam);
    prepare();
    bool returned = false;
    SpawnTask("Starter", 10040, [&]() {
      // The start is meant to stay on the download screen: this task's
      // body ends here and the task stays in the start.
      harness::EndBody();
      FmDispatch(DLL_START, 0, 0, nullptr);
      returned = true;
    });
    OsSleep(30000);
    EXPECT_FALSE(returned);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"DownLoad FactoryFs.bin"}));
    EXPECT_EQ(Fat().files.count("/a/formatneeded"), 1u);
    // The start action sleeps for ever: end the run here.
    harness::EndRun();
  });
}

TEST(FmStart, FormatNeededStopsTheStartOnTheDownloadScreen) {
  ExpectStartStopsOnTheDownloadScreen({}, [] { Fat().files["/a/formatneeded"] = ""; });
}

// A restore that the start-up's format check refuses stops the start too,
// and leaves "/FormatNeeded" behind for the next boot.
TEST(FmStart, RefusedRestoreStopsTheStartAndLeavesTheFormatTag) {
  FmNeighbourSeam seam = {};
  seam.bmIsFileSystemFormatNecessary = []() -> BOOL { return FALSE; };
  ExpectStartStopsOnTheDownloadScreen(seam, [] { fileMgr.bRestoreNeeded = TRUE; });
}

}  // namespace

namespace {

TEST(FmStart, FormatActionShowsItsScreenRecreatesAndMountsTheMainVolume) {
  static std::vector<std::string> drawn;
  static int folderTrees = 0;
  FmNeighbourSeam seam = {};
  seam.lcdDrawText = [](int, int y, const char* t) -> BOOL {
    drawn.push_back(std::to_string(y) + ":" + t);
    return TRUE;
  };
  seam.makeDefaultFolders = []() -> BOOL {
    ++folderTrees;
    return TRUE;
  };
  RunFm([&]() {
    _FmSetNeighbourSeam(&seam);
    HMutex before = fileMgr.hMutex;
    ASSERT_TRUE(FmDispatch(DLL_DELETE, 0, 0, nullptr));
    ASSERT_TRUE(FmDispatch(FM_DISPATCH_FORMAT, 0, 0, nullptr));
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"5:Welcome to Corvane Mobile",
                                        "65:Initializing File Systems...", "85:Wait 30 secs"}));
    EXPECT_EQ(folderTrees, 1);
    EXPECT_EQ(fileMgr.hMutex, before) << "the component's mutex is taken over";
    EXPECT_TRUE(__FmIsMounted());
    EXPECT_EQ(fileMgr.aszRootPath[gRootIsMounted.iRootVol], std::string("/a"));
    EXPECT_TRUE(_SysIsExceptionState()) << "the format boot runs with the exception flag set";
    EXPECT_EQ(SysGetInterface(CID_FILEMGR), &fileMgrVtbl);
    _SysSetExceptionState(FALSE);
    _FmSetNeighbourSeam(nullptr);
  });
}

}  // namespace

namespace {

// Every removal outside "/nvm" adds a record to the remove history: caller,
// date as month/day/year in two digits each, uptime, size before removal and
// the path as given.
TEST(FmRemove, RemovalHistoryRecordsTheDateSizeAndPath) {
  static const SysClockSeam clock = {[]() -> ULONG {
    TmDateTime t = {2027, 3, 4, 5, 6, 7};
    return TmDateTimeToSeconds(&t);
  }};
  RunFm([]() {
    _SysSetClockSeam(&clock);
    Fat().files["/a/user/gone.txt"] = "12345";
    Fat().files["/a/nvm/item"] = "nv";
    ghFmRemoveLog = FmCreateFile("/Debug/removeDebugLog", FM_WRITE);
    TASK_ASSERT(ASSERT_NE(ghFmRemoveLog, INVALID_HOBJ));
    EXPECT_TRUE(FmRemoveFile("/User/gone.txt"));
    EXPECT_TRUE(FmRemoveFile("/nvm/item"));
    EXPECT_TRUE(FmCloseFile(ghFmRemoveLog));
    ghFmRemoveLog = INVALID_HOBJ;
    _SysSetClockSeam(nullptr);
  });
  const std::string& log = Fat().files["/a/debug/removedebuglog"];
  EXPECT_TRUE(
      std::regex_match(log, std::regex("\n#\\[LR\\]0x[0-9a-f]{8,} \\[03/04/27\\] [0-9]+\\.[0-9]+ "
                                       "\tfilesize\\(        5\\) /User/gone\\.txt")))
      << log;
}

TEST(FmRemove, LargeFileIsRenamedAndReleasedInSteps) {
  RunFm([]() {
    Fat().files["/a/user/big.bin"] = std::string(12 * 1024 * 1024, 'b');
    Fat().files["/a/user/small.bin"] = std::string(5 * 1024 * 1024, 's');
    ASSERT_TRUE(FmRemoveFile("/User/big.bin"));
    std::vector<std::string> truncations;
    for (const std::string& c : Fat().calls)
      if (c.rfind("Truncate:", 0) == 0) truncations.push_back(c);
    EXPECT_EQ(truncations, (std::vector<std::string>{"Truncate:7340032", "Truncate:2097152"}));
    EXPECT_TRUE(Fat().HasCall("MoveFile:/a/User/big.bin"));
    EXPECT_TRUE(Fat().HasCall("RemoveFile:/a/User/$.deleteme"));
    EXPECT_EQ(Fat().files.count("/a/user/big.bin"), 0u);
    EXPECT_EQ(Fat().files.count("/a/user/$.deleteme"), 0u);
    const std::string& log = Fat().files["/a/debug/removefaillog"];
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log.find_first_not_of('\0'), std::string::npos) << "the recovery log is empty again";
    // A file not larger than one step is removed at once.
    Fat().calls.clear();
    ASSERT_TRUE(FmRemoveFile("/User/small.bin"));
    EXPECT_FALSE(Fat().HasCall("MoveFile:/a/User/small.bin"));
    EXPECT_TRUE(Fat().HasCall("RemoveFile:/a/User/small.bin"));
  });
}

}  // namespace

namespace {

TEST(FmCopy, CopiesInBuffersChecksSpaceAndExistingTargets) {
  RunFm([]() {
    std::string data(300 * 1024 + 1, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = (char)(i * 7 + 3);
    ASSERT_TRUE(WriteAll("/Mount/RamFile/src", data));
    ASSERT_TRUE(FmSetFileAttributes("/Mount/RamFile/src", FM_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(FmCopyFile("/Mount/RamFile/src", "/Mount/RamFile/dst", TRUE));
    std::string c;
    ASSERT_TRUE(ReadAll("/Mount/RamFile/dst", &c));
    EXPECT_TRUE(c == data);
    FmFileAttribute a;
    ASSERT_TRUE(FmGetFileAttributes("/Mount/RamFile/dst", &a));
    EXPECT_EQ(a.attribute, FM_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(FmCopyFile("/Mount/RamFile/src", "/Mount/RamFile/dst", TRUE));
    EXPECT_EQ(SysGetLastError(), FMERR_ENT_EXIST);
    ASSERT_TRUE(WriteAll("/Mount/RamFile/small", "tiny"));
    EXPECT_TRUE(FmCopyFile("/Mount/RamFile/small", "/Mount/RamFile/dst", FALSE));
    ASSERT_TRUE(ReadAll("/Mount/RamFile/dst", &c));
    EXPECT_EQ(c, "tiny");
    // Two more copies fit; the third is larger than the free space and
    // fails before anything is written.
    EXPECT_TRUE(FmCopyFile("/Mount/RamFile/src", "/Mount/RamFile/dst2", TRUE));
    EXPECT_TRUE(FmCopyFile("/Mount/RamFile/src", "/Mount/RamFile/dst3", TRUE));
    UINT64 before = RamUsed();
    EXPECT_FALSE(FmCopyFile("/Mount/RamFile/src", "/Mount/RamFile/dst4", TRUE));
    EXPECT_EQ(SysGetLastError(), FMERR_QUOTA_MAX_EXCEEDED);
    EXPECT_FALSE(FmGetFileAttributes("/Mount/RamFile/dst4", &a));
    EXPECT_EQ(RamUsed(), before);
  });
}

TEST(FmCopy, MoveAcrossVolumesCopiesAndRemovesTheSource) {
  capture::ExpectReports(ASSERTION_ASSERT, "FmSetFileTime");
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/m.mp3", "music"));
    Fat().files["/a/user/taken.mp3"] = "other";
    EXPECT_FALSE(FmMoveFile("/Mount/RamFile/m.mp3", "/User/taken.mp3"));
    EXPECT_EQ(SysGetLastError(), FMERR_ENT_EXIST);
    ASSERT_TRUE(FmMoveFile("/Mount/RamFile/m.mp3", "/User/m.mp3"));
    EXPECT_EQ(Fat().files["/a/user/m.mp3"], "music");
    FmFileAttribute a;
    EXPECT_FALSE(FmGetFileAttributes("/Mount/RamFile/m.mp3", &a));
    EXPECT_EQ(RamUsed(), 900u);
    // The copy named its destination in the recovery log while it ran and
    // emptied the log at the end.
    const std::string& log = Fat().files["/a/debug/copyfaillog"];
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], '\0');
    EXPECT_EQ(log.substr(1, 10), std::string("User/m.mp3"));
  });
}

}  // namespace

namespace {

TEST(FmCopy, FailedCopyLeavesNoPartialDestination) {
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/src", std::string(300 * 1024 + 1, 'c')));
    Fat().writeBudget = 300 * 1024;  // the first buffer fits, the second does not
    EXPECT_FALSE(FmCopyFile("/Mount/RamFile/src", "/User/c.bin", TRUE));
    EXPECT_EQ(SysGetLastError(), FMERR_VOL_FULL);
    EXPECT_EQ(Fat().files.count("/a/user/c.bin"), 0u);
    EXPECT_EQ(Fat().files["/a/debug/copyfaillog"][0], '\0');
    EXPECT_EQ(Fat().openDescriptors, 1) << "only the kept-open copy log remains open";
  });
}

}  // namespace
