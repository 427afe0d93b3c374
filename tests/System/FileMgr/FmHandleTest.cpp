// Handles and tables of the file manager: round-robin slots, full tables,
// handle checks, open-entry queries, call profiling and the component.
#include <cstring>
#include <string>

#include "FmTestEnv.h"
#include "OsAL.h"
#include "SysConfig.h"

using namespace fmtest;

namespace {

std::string RamPath(int i) { return "/Mount/RamFile/f" + std::to_string(i); }

TEST(FmHandles, HandedOutRoundRobinAndWrapAfter127) {
  RunFm([]() {
    HFile a = FmCreateFile("/Mount/RamFile/a", 0);
    EXPECT_EQ(a, 0x1001);
    EXPECT_TRUE(FmCloseFile(a));
    HFile b = FmOpenFile("/Mount/RamFile/a", FM_READ);
    EXPECT_EQ(b, 0x1002) << "the slot just freed is not reused first";
    EXPECT_TRUE(FmCloseFile(b));
    // Walk the cursor to the end of the table; the next handle wraps to 1.
    for (int i = 3; i <= 127; ++i) {
      HFile h = FmOpenFile("/Mount/RamFile/a", FM_READ);
      EXPECT_EQ(h, 0x1000 | i);
      FmCloseFile(h);
    }
    HFile w = FmOpenFile("/Mount/RamFile/a", FM_READ);
    EXPECT_EQ(w, 0x1001);
    FmCloseFile(w);
  });
}

TEST(FmHandles, The128thOpenIsRefused) {
  RunFm([]() {
    for (int i = 1; i <= 127; ++i) {
      HFile h = FmCreateFile(RamPath(i).c_str(), 0);
      TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ) << i);
    }
    EXPECT_EQ(FmOpenFile("/Mount/RamFile/f1", FM_READ), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_FILE_MAX_OPEN);
    EXPECT_EQ(FmCreateFile("/Mount/RamFile/extra", 0), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_FILE_MAX_OPEN);
    // The refused create left nothing behind on the volume.
    FmFileAttribute attr;
    EXPECT_FALSE(FmGetFileAttributes("/Mount/RamFile/extra", &attr));
    // Every handle still works, and closing frees a slot for the next open.
    EXPECT_TRUE(FmCloseFile(0x1005));
    EXPECT_NE(FmOpenFile("/Mount/RamFile/f1", FM_READ), INVALID_HOBJ);
  });
}

TEST(FmHandles, The32ndDirectoryOpenIsRefused) {
  RunFm([]() {
    // The mount of the RAM volume already opened (and closed) one directory,
    // so the cursor stands at 2: handles run 0x2002..0x201F, then 0x2001.
    for (int i = 2; i <= 31; ++i) TASK_ASSERT(ASSERT_EQ(FmOpenDir("/Mount/RamFile"), 0x2000 | i));
    TASK_ASSERT(ASSERT_EQ(FmOpenDir("/Mount/RamFile"), 0x2001));
    EXPECT_EQ(FmOpenDir("/Mount/RamFile"), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_FILE_MAX_OPEN);
  });
}

TEST(FmHandles, WrongHandlesAreRefused) {
  capture::ExpectReports(ASSERTION_ASSERT, "(hObjType==FM_HOBJ_TYPE_FILE)");
  capture::ExpectReports(ASSERTION_ASSERT, "__FmVerifyFile");
  capture::ExpectReports(ASSERTION_ASSERT, "hObjType==FM_HOBJ_TYPE_DIR");
  RunFm([]() {
    HFile f0 = FmCreateFile("/Mount/RamFile/z", 0);
    HFile f = FmCreateFile("/Mount/RamFile/a", 0);
    HDir d = FmOpenDir("/Mount/RamFile");
    ASSERT_EQ(f0, 0x1001);
    ASSERT_EQ(f, 0x1002);
    ASSERT_EQ(d, 0x2002);
    char buf[4];
    UINT32 n = 0;
    for (HObj bad : {0, 0x1080, 0x1003, 0x1050, 0x11002, -1}) {
      SysSetLastError(0);
      EXPECT_FALSE(FmReadFile(bad, buf, sizeof(buf), &n)) << bad;
      EXPECT_EQ(SysGetLastError(), FMERR_INVALID_HANDLE) << bad;
    }
    // A directory handle whose index names an open file entry.
    capture::Reset();
    EXPECT_FALSE(FmWriteFile(d, "x", 1));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_HANDLE);
    EXPECT_TRUE(HasReport("(hObjType==FM_HOBJ_TYPE_FILE)"));
    FmDirEntry e;
    capture::Reset();
    EXPECT_FALSE(FmReadDir(f, &e));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_HANDLE);
    EXPECT_TRUE(HasReport("hObjType==FM_HOBJ_TYPE_DIR"));
    // A closed handle is no longer accepted.
    EXPECT_TRUE(FmCloseFile(f));
    EXPECT_FALSE(FmCloseFile(f));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_HANDLE);
  });
}

TEST(FmOpenEntryQuery, ListsDirectoriesThenFilesThenEnds) {
  RunFm([]() {
    HFile f1 = FmCreateFile("/Mount/RamFile/a", 0);
    HFile f2 = FmCreateFile("/Mount/RamFile/b", 0);
    HDir d = FmOpenDir("/Mount/RamFile/");
    ASSERT_NE(f1, INVALID_HOBJ);
    ASSERT_NE(f2, INVALID_HOBJ);
    ASSERT_NE(d, INVALID_HOBJ);
    HOpenQuery q = FmOpenEntryQuery();
    ASSERT_EQ(q, 0);
    FmOpenEntry e;
    ASSERT_TRUE(FmReadOpenedEntry(q, &e));
    EXPECT_EQ(e.entryType, FM_DIR_TYPE);
    EXPECT_STREQ(e.pathname, "/Mount/RamFile");
    ASSERT_TRUE(FmReadOpenedEntry(q, &e));
    EXPECT_EQ(e.entryType, FM_FILE_TYPE);
    EXPECT_STREQ(e.pathname, "/Mount/RamFile/a");
    ASSERT_TRUE(FmReadOpenedEntry(q, &e));
    EXPECT_STREQ(e.pathname, "/Mount/RamFile/b");
    EXPECT_FALSE(FmReadOpenedEntry(q, &e));
    EXPECT_EQ(SysGetLastError(), FMERR_ENT_NOT_FOUND);
    EXPECT_EQ(e.entryType, FM_INVALID_TYPE);
    EXPECT_TRUE(FmCloseEntryQuery(q));
    EXPECT_FALSE(FmReadOpenedEntry(q, &e));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_HOPENQUERY);
    for (int i = 0; i < FM_OPEN_ENTRY_QUERY_MAX; ++i) ASSERT_EQ(FmOpenEntryQuery(), i);
    EXPECT_EQ(FmOpenEntryQuery(), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_OPEN_QUERY_MAX);
    EXPECT_FALSE(FmReadOpenedEntry(32, &e));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_HOPENQUERY);
  });
}

TEST(FmProfiling, RingWrapsAfter1000Records) {
  RunFm([]() {
    int start = iFmApiProfilingLogCounter;
    OsSleep(100);
    HFile h = FmCreateFile("/Mount/RamFile/p", 0);
    int afterCreate = iFmApiProfilingLogCounter;
    EXPECT_EQ(ghProfileFmCreateFile, h);
    EXPECT_EQ(gFmApiProfilingLog[afterCreate].uFmApiType, API_FM_CREATE_FILE);
    EXPECT_NE(gFmApiProfilingLog[afterCreate].uTimeStampApiStart, 0u);
    (void)start;
    // Each tell is one record; fill the ring to just before index 1 again.
    int calls = 0;
    while (iFmApiProfilingLogCounter != 0 && calls <= 1000) {
      FmTellFile(h);
      ++calls;
    }
    EXPECT_EQ(iFmApiProfilingLogCounter, 0) << "after " << calls << " tells";
    EXPECT_EQ(gFmApiProfilingLog[0].uFmApiType, API_FM_TELL_FILE);
    FmTellFile(h);
    EXPECT_EQ(iFmApiProfilingLogCounter, 1);
    EXPECT_EQ(gFmApiProfilingLog[1].uFmApiType, API_FM_TELL_FILE);
    FmCloseFile(h);
  });
}

// The profiling record keeps the caller's whole return address: on this
// 64-bit host code lies above 4 GiB, where a 32-bit field loses the top.
[[gnu::noinline]] static INT32 TellFromHere(HFile h) {
  INT32 r = FmTellFile(h);
  asm volatile("" : : "r"(r) : "memory");  // no tail call: the return lands in here
  return r;
}

TEST(FmProfiling, RecordKeepsTheWholeCallerAddress) {
  RunFm([]() {
    HFile h = FmCreateFile("/Mount/RamFile/p", 0);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    TellFromHere(h);
    const ULONG lr = gFmApiProfilingLog[iFmApiProfilingLogCounter].uCallerLR;
    EXPECT_EQ(gFmApiProfilingLog[iFmApiProfilingLogCounter].uFmApiType, API_FM_TELL_FILE);
    const ULONG fn = (ULONG)(uintptr_t)&TellFromHere;
    EXPECT_GT(lr, fn);
    EXPECT_LT(lr, fn + 4096) << std::hex << lr << " " << fn;
    FmCloseFile(h);
  });
}

TEST(FmComponent, RegisteredAndDispatchRefusesUnknownActions) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  RunFm([]() {
    EFileMgr* vt = (EFileMgr*)SysGetInterface(CID_FILEMGR);
    ASSERT_EQ(vt, &fileMgrVtbl);
    EXPECT_EQ(vt->OpenFile, &FmOpenFile);
    EXPECT_EQ(vt->GetQuotaStat, &FmGetQuotaStat);
    capture::Reset();
    EXPECT_FALSE(FmDispatch(0x7777, 0, 0, nullptr));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
    EXPECT_TRUE(FmDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(SysGetInterface(CID_FILEMGR), nullptr);
  });
}

TEST(FmComponent, StartCreatesDefaultFoldersAndReplaysCopyLog) {
  RunFm([]() {
    // A copy that never completed left its destination named in the log.
    Fat().files["/a/media/half.mp3"] = "partial";
    Fat().files["/a/debug/copyfaillog"] = std::string("/Media/half.mp3") + std::string(241, '\0');
    ASSERT_TRUE(FmDispatch(DLL_START, 0, 0, nullptr));
    EXPECT_EQ(Fat().files.count("/a/media/half.mp3"), 0u);
    EXPECT_EQ(Fat().files["/a/debug/copyfaillog"][0], '\0');
    EXPECT_TRUE(Fat().HasCall("CreateDir:/a/Media"));
    EXPECT_TRUE(Fat().HasCall("CreateDir:/a/User"));
  });
}

// A restore the start-up's format check allows leaves "/FormatNeeded" for
// the next boot and lets this start go on.
TEST(FmComponent, AllowedRestoreWritesTheFormatTagAndStartGoesOn) {
  FmNeighbourSeam seam = {};
  seam.bmIsFileSystemFormatNecessary = []() -> BOOL { return TRUE; };
  RunFm([&]() {
    _FmSetNeighbourSeam(&seam);
    fileMgr.bRestoreNeeded = TRUE;
    ASSERT_TRUE(FmDispatch(DLL_START, 0, 0, nullptr));
    EXPECT_EQ(Fat().files.count("/a/formatneeded"), 1u);
    EXPECT_FALSE(FmIsOpenedFile("/FormatNeeded")) << "the tag is closed again";
    EXPECT_TRUE(Fat().HasCall("CreateDir:/a/User"));
    _FmSetNeighbourSeam(nullptr);
  });
}

// The full reset takes the FAT port's lock for good, forgets the log
// handles without closing them and closes every open file except the NV
// item files.
TEST(FmComponent, FullResetClosesEveryFileButTheNvItems) {
  static int portLocks = 0;
  FmNeighbourSeam seam = {};
  seam.kelda4AcquireMutexNeverUseThis = [] { ++portLocks; };
  RunFm([&]() {
    _FmSetNeighbourSeam(&seam);
    HFile nv = FmCreateFile("/nvm/item", 0);
    HFile user = FmCreateFile("/User/a", 0);
    HFile log = FmCreateFile("/Debug/removeDebugLog", 0);
    HFile upper = FmCreateFile("/NVM/b", 0);
    TASK_ASSERT(ASSERT_TRUE(nv != INVALID_HOBJ && user != INVALID_HOBJ && log != INVALID_HOBJ &&
                            upper != INVALID_HOBJ));
    ghFmRemoveLog = log;
    ghFmCopyFailLog = user;
    EXPECT_TRUE(_FmCloseAllFileNeverUseThis());
    EXPECT_EQ(portLocks, 1);
    EXPECT_EQ(ghFmRemoveLog, INVALID_HOBJ);
    EXPECT_EQ(ghFmCopyFailLog, INVALID_HOBJ);
    EXPECT_TRUE(FmIsOpenedFile("/nvm/item"));
    for (const char* closed : {"/User/a", "/Debug/removeDebugLog", "/NVM/b"})
      EXPECT_FALSE(FmIsOpenedFile(closed)) << closed;
    EXPECT_TRUE(FmCloseFile(nv));
    _FmSetNeighbourSeam(nullptr);
  });
}

// At debug level 1 the start opens the remove history and heads it with the
// system configuration's software version and the build's date and time;
// a history still below its ring size is continued at its end, a longer
// one is written over from its start.
void StartWithRemoveHistoryOf(size_t old) {
  static SysConfigPort buildPort;
  buildPort.getBuildInfo = [](SysBuildInfo* p) {
    std::strcpy(p->szDate, "2031-01-02");
    std::strcpy(p->szTime, "03:04:05");
  };
  RunFm([old]() {
    _SysSetConfigPort(&buildPort);
    _SysSetDebugLevel(1);
    Fat().files["/a/debug/removedebuglog"].assign(old, 'o');
    ASSERT_TRUE(FmDispatch(DLL_START, 0, 0, nullptr));
    ASSERT_NE(ghFmRemoveLog, INVALID_HOBJ);
    EXPECT_STRNE(SysGetVersion(), "");
    const std::string header =
        std::string("### S/W version:") + SysGetVersion() + "\nBuildAt:2031-01-02 03:04:05\n\n";
    const std::string& now = Fat().files["/a/debug/removedebuglog"];
    const size_t at = old <= 76800 ? old : 0;
    ASSERT_GE(now.size(), at + header.size());
    EXPECT_EQ(now.substr(at, header.size()), header);
    EXPECT_TRUE(FmCloseFile(ghFmRemoveLog));
    _SysSetConfigPort(nullptr);
  });
}

TEST(FmComponent, StartContinuesAShortRemoveHistoryWithVersionAndBuild) {
  StartWithRemoveHistoryOf(10);
}

TEST(FmComponent, StartRewritesAFullRemoveHistoryFromItsStart) { StartWithRemoveHistoryOf(76801); }

}  // namespace
