// Path rules, volume resolution, symbolic links, name functions and error
// texts of the file manager.
#include <string>

#include "FmTestEnv.h"

using namespace fmtest;

namespace {

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// One row of the check table. The error field is compared only for refused paths, so the 0 in
// accepted rows is a filler and not a promise that the last error stays 0.
struct PathCase {
  std::string path;
  FmEntryType type;
  bool valid;
  UINT32 error;  // last error when refused
};

TEST(FmPathRules, TableOfPathChecks) {
  capture::ExpectReports(ASSERTION_ASSERT, "__FmIsValidPathName");
  // Ten names is the deepest ordinary path accepted, and the row that appends "/k" makes eleven
  // and is refused. Below /Mount/Mmc one more level is allowed: card10 already has eleven names
  // and passes, and a twelfth is refused.
  std::string deep10 = "/a/b/c/d/e/f/g/h/i/j";
  std::string card10 = "/Mount/Mmc/1/2/3/4/5/6/7/8/9";
  // These two sit on either side of the length boundary. A last name of 235 characters passes,
  // giving 241 with "/User/", while one more character is refused as too long and not as invalid.
  std::string name235 = "/User/" + Repeat('n', 235);
  std::string name236 = "/User/" + Repeat('n', 236);
  // The last name is a single character here, so its own length cannot be the cause of the
  // refusal. The whole path is 1 + 200 + 1 + 60 + 2 = 264 characters.
  std::string longDir =
      std::string("/").append(Repeat('d', 200)).append("/").append(Repeat('e', 60)) + "/x";
  // The entry type changes the verdict on the same text: "/" and a path ending in a slash pass as
  // folders but are refused as files, because no file name follows the slash. Reserved device
  // names are matched in any letter case and as whole names, so "/User/CON1" passes although it
  // begins with one.
  const PathCase cases[] = {
      {"/", FM_DIR_TYPE, true, 0},
      {"/", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"//a", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/a//b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/a/../b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      // "." and "..", as the volumes below read them, wherever they stand.
      {"/a/..", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/a/../", FM_DIR_TYPE, false, FMERR_INVALID_PATH},
      {"/a/.", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/a/./", FM_DIR_TYPE, false, FMERR_INVALID_PATH},
      {"/a/./b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/./b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/a/.. /b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/a/ ../b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/a/\t..", FM_DIR_TYPE, false, FMERR_INVALID_PATH},
      {"/a/b\\..\\c/d", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      // Components the FAT library skips: blank ones, and any backslash.
      {"/a/ /b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/a/\t/b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/a/ ", FM_DIR_TYPE, false, FMERR_INVALID_PATH},
      {"/a\\b/c", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/a/b /c", FM_FILE_TYPE, true, 0},
      {"/a/...", FM_FILE_TYPE, true, 0},
      {"/a/..b/.c", FM_FILE_TYPE, true, 0},
      {"/a/b.", FM_FILE_TYPE, true, 0},
      {"a/b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/User/", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/User/", FM_DIR_TYPE, true, 0},
      {deep10, FM_FILE_TYPE, true, 0},
      {deep10 + "/k", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {card10, FM_FILE_TYPE, true, 0},
      {card10 + "/x", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/User/con", FM_FILE_TYPE, false, 0x84},
      {"/User/LPT9", FM_FILE_TYPE, false, 0x84},
      {"/User/Nul/", FM_DIR_TYPE, false, 0x84},
      {"/User/CON1", FM_FILE_TYPE, true, 0},
      {"/User/a*b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/User/a|b", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/Us*er/ab", FM_FILE_TYPE, true, 0},  // only the last component is checked
      {name235, FM_FILE_TYPE, true, 0},
      {name236, FM_FILE_TYPE, false, FMERR_TOO_LONG_PATH},
      {longDir, FM_FILE_TYPE, false, FMERR_TOO_LONG_PATH},
      {"/User/\xff\xfe", FM_FILE_TYPE, false, FMERR_INVALID_PATH},
      {"/User/caf\xc3\xa9", FM_FILE_TYPE, true, 0},
  };
  RunFm([&]() {
    for (const PathCase& c : cases) {
      // The last error is cleared before each call, so a code left by the row before cannot
      // satisfy the check for this one.
      SysSetLastError(0);
      BOOL ok = __FmIsValidPathName(c.path.c_str(), c.type);
      EXPECT_EQ(ok != FALSE, c.valid) << c.path;
      if (!c.valid) {
        EXPECT_EQ(SysGetLastError(), c.error) << c.path;
      }
    }
  });
}

// FmVerifyName returns a set of flags, whereas __FmIsValidPathName gives a yes or no and one last
// error. The comparisons are exact, so a flag too many fails just as a missing one does.
TEST(FmPathRules, VerifyNameCollectsEveryFinding) {
  RunFm([]() {
    EXPECT_EQ(FmVerifyName("/User/a.txt", FM_FILE_TYPE), FM_NAME_VALID);
    // A reserved name raises two flags at once, the one for reserved names and the one for
    // characters. Code that tests the result against a single flag by equality would miss it.
    EXPECT_EQ(FmVerifyName("/User/con", FM_FILE_TYPE),
              FM_NAME_INVALID_RESERVED | FM_NAME_INVALID_CHAR);
    EXPECT_EQ(FmVerifyName("/User/", FM_FILE_TYPE), FM_NAME_NO_FILE_NAME);
    // The name is 241 characters, too long and with a forbidden "?", so both findings must appear.
    // The path as a whole is 247 characters, which still fits a path buffer, so the flag for the
    // path length must stay clear.
    std::string bad = "/User/" + std::string(240, 'x') + "?";
    EXPECT_EQ(FmVerifyName(bad.c_str(), FM_FILE_TYPE),
              FM_NAME_INVALID_CHAR | FM_NAME_INVALID_FILENAME_LENGTH);
    EXPECT_EQ(FmVerifyName("/a/b/c/d/e/f/g/h/i/j/k", FM_FILE_TYPE), FM_NAME_INVALID_DEPTH);
    // Dot components are reported under the depth flag, the same one that eleven levels raise
    // above. A backslash, even in a folder part, counts as a character finding instead.
    EXPECT_EQ(FmVerifyName("/User/x/..", FM_FILE_TYPE), FM_NAME_INVALID_DEPTH);
    EXPECT_EQ(FmVerifyName("/User/./x", FM_FILE_TYPE), FM_NAME_INVALID_DEPTH);
    EXPECT_EQ(FmVerifyName("/User\\x/y", FM_FILE_TYPE), FM_NAME_INVALID_CHAR);
  });
}

TEST(FmPathRules, RootFoldersAndBackupFolder) {
  capture::ExpectReports(ASSERTION_ASSERT, "FmCreateFile");
  RunFm([]() {
    // The rule on folder names applies directly under the root only: "/Temp" can be neither
    // created nor removed, yet "/User/Temp" is accepted below. The refusal is an invalid path, not
    // a permission error.
    EXPECT_FALSE(FmCreateDir("/Temp"));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PATH);
    EXPECT_FALSE(FmRemoveDir("/Temp"));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PATH);
    EXPECT_TRUE(FmCreateDir("/LocalTemp"));
    EXPECT_TRUE(FmCreateDir("/User/Temp"));
    // While bSystemFsWriteProtection is set, creating a file under /SystemFS/Restore fails with a
    // permission error, but its neighbour /SystemFS/Settings stays writable. The same path
    // succeeds once the flag is cleared, which shows that the flag and not the path rules refused
    // it.
    EXPECT_EQ(FmCreateFile("/SystemFS/Restore/x", 0), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_PERMISSION);
    HFile h = FmCreateFile("/SystemFS/Settings/x", 0);
    EXPECT_NE(h, INVALID_HOBJ);
    FmCloseFile(h);
    bSystemFsWriteProtection = FALSE;
    h = FmCreateFile("/SystemFS/Restore/x", 0);
    EXPECT_NE(h, INVALID_HOBJ);
    FmCloseFile(h);
  });
}

// A path whose "." or "..", blank component or backslash would make the
// volume act on another folder than the path's text names (a root folder
// the table forbids, a folder removed through its own name) never reaches
// the volume.
TEST(FmPathRules, DotComponentsNeverReachTheVolume) {
  capture::ExpectReports(ASSERTION_ASSERT, "__FmIsValidPathName");
  RunFm([]() {
    ASSERT_TRUE(FmCreateDir("/User/d"));
    ASSERT_TRUE(WriteAll("/User/f.txt", "keep"));
    // The setup calls above did reach the volume, so the log is emptied here. Whatever is in it at
    // the end of the refusals was let through by one of them.
    Fat().calls.clear();
    EXPECT_FALSE(FmCreateDir("/Temp/x/.."));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PATH);
    EXPECT_FALSE(FmRemoveDir("/User/d/."));
    EXPECT_FALSE(FmRemoveDir("/User/d/.. "));
    EXPECT_FALSE(FmOpenDir("/User/d/..") != INVALID_HOBJ);
    EXPECT_FALSE(FmRemoveFile("/User/f.txt/."));
    EXPECT_EQ(FmCreateFile("/User/d/../g.txt", 0), INVALID_HOBJ);
    EXPECT_EQ(FmOpenFile("/User/d\\..\\f.txt", FM_READ), INVALID_HOBJ);
    EXPECT_EQ(FmOpenFile("/User/d\\f.txt", FM_READ | FM_CREATE), INVALID_HOBJ);
    EXPECT_EQ(FmCreateFile("/User/ /f.txt", 0), INVALID_HOBJ);
    // The source is valid and only the destination is refused. Both paths must therefore be
    // checked before anything is moved, and the file is read back below to show that it is still
    // in place.
    EXPECT_FALSE(FmMoveFile("/User/f.txt", "/User/d/."));
    // The streamed front() is evaluated only when the expectation fails, that is when the log has
    // an entry, so it is not called on an empty log.
    EXPECT_TRUE(Fat().calls.empty()) << Fat().calls.front();
    std::string content;
    EXPECT_TRUE(ReadAll("/User/f.txt", &content));
    EXPECT_EQ(content, "keep");
  });
}

// The queries that apply no path rules answer FALSE for a path no volume
// holds (relative, not UTF-8) without a report: asking is how callers test
// whether a name they were given exists.
TEST(FmPathRules, UncheckedQueriesRefuseForeignPathsQuietly) {
  RunFm([]() {
    FmFileAttribute attr;
    EXPECT_FALSE(FmGetFileAttributes("User/a.txt", &attr));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PATH);
    EXPECT_FALSE(FmSetFileAttributes("a.txt", FM_ATTRIBUTE_READONLY));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PATH);
    // "/extfs" is dropped by the link table, which leaves "x.txt".
    ASSERT_TRUE(WriteAll("/User/f.txt", "keep"));
    EXPECT_FALSE(FmMoveFile("/User/f.txt", "/extfsx.txt"));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PATH);
    // Three ways of not being UTF-8: a byte that cannot occur in it, a lead byte with no
    // continuation, and an encoded surrogate. The conversion answers each with length 0, which
    // callers must treat as failure.
    for (const char* bad : {"/User/\xff.txt", "/User/caf\xc3", "/User/\xed\xa0\x80"}) {
      EXPECT_FALSE(FmGetFileAttributes(bad, &attr)) << bad;
      WCHAR wide[FM_FILEPATH_LEN_MAX];
      UINT32 hash = 7;
      EXPECT_EQ(__FmGetWideLowerCasePathName(bad, wide, &hash), 0u) << bad;
    }
  });
}

// A path whose folder part and name each keep to their limits may still be
// longer than a path buffer: it is refused, never cut to a shorter path
// that names another entry.
TEST(FmPathRules, PathLongerThanItsBufferIsRefusedNotCut) {
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/User/f.txt", "keep"));
    std::string dir = "/User/" + std::string(200, 'd');
    ASSERT_TRUE(FmCreateDir(dir.c_str()));
    // The folder part has 206 characters and the name 100, each acceptable alone. With the slash
    // between them the path comes to 307, more than the 255 characters and terminator that a path
    // buffer holds.
    std::string path = dir + "/" + std::string(100, 'e');
    Fat().calls.clear();
    EXPECT_EQ(FmCreateFile(path.c_str(), 0), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_TOO_LONG_PATH);
    EXPECT_EQ(FmOpenFile(path.c_str(), FM_WRITE | FM_CREATE), INVALID_HOBJ);
    EXPECT_FALSE(FmMoveFile("/User/f.txt", path.c_str()));
    EXPECT_EQ(SysGetLastError(), FMERR_TOO_LONG_PATH);
    EXPECT_FALSE(FmRemoveFile(path.c_str()));
    FmFileAttribute attr;
    EXPECT_FALSE(FmGetFileAttributes(path.c_str(), &attr));
    EXPECT_TRUE(Fat().calls.empty()) << Fat().calls.front();
    // FmVerifyName delivers its findings through the return value alone. Clearing the last error
    // first lets the check below show that the call leaves it untouched, unlike the file
    // operations above.
    SysSetLastError(0);
    EXPECT_EQ(FmVerifyName(path.c_str(), FM_FILE_TYPE), FM_NAME_INVALID_FILEPATH_LENGTH);
    EXPECT_EQ(SysGetLastError(), 0u);
    std::string content;
    EXPECT_TRUE(ReadAll("/User/f.txt", &content));
  });
}

TEST(FmPathRules, LowerCaseFormAndItsSum) {
  capture::ExpectReports(ASSERTION_REQUIRE, "iCount < FM_FILEPATH_LEN_MAX");
  RunFm([]() {
    WCHAR wide[FM_FILEPATH_LEN_MAX];
    UINT32 hash = 0;
    // The length counts wide characters, not bytes: the two UTF-8 bytes of the accented letter
    // become one, so nine bytes give 8. Folding to lower case covers that letter too, turning 0xC9
    // into 0xE9.
    ASSERT_EQ(__FmGetWideLowerCasePathName("/User/A\xc3\x89", wide, &hash), 8u);
    EXPECT_EQ(wide[6], (WCHAR)'a');
    EXPECT_EQ(wide[7], (WCHAR)0xE9);
    // The hash is the plain sum of the lowered characters, here 47+117+115+101+114+47+97+233 =
    // 871. Paths that differ only in case thus share a hash, but so do paths with the same letters
    // in another order, so equal hashes do not prove equal paths.
    UINT32 sum = 0;
    for (int i = 0; i < 8; ++i) sum += wide[i];
    EXPECT_EQ(hash, sum);
    // The boundary again: 255 characters including the leading slash fill the buffer and leave
    // room for the terminator. One more gives 0 and a report.
    std::string longest(255, 'x');
    longest[0] = '/';
    EXPECT_EQ(__FmGetWideLowerCasePathName(longest.c_str(), wide, &hash), 255u);
    std::string over = longest + "y";
    EXPECT_EQ(__FmGetWideLowerCasePathName(over.c_str(), wide, &hash), 0u);
    EXPECT_TRUE(HasReport("iCount < FM_FILEPATH_LEN_MAX"));
  });
}

TEST(FmVolumeResolution, LongestMountDirectoryWins) {
  RunFm(
      []() {
        // A mount directory matches whole names in any letter case, and the rest of the path keeps
        // its case but loses a trailing slash. "/Mount/Mmcx" therefore falls to the main volume,
        // while "/Mount/Mmc" alone becomes the card's root "/e/". The RAM file volume takes its
        // paths without a drive prefix.
        struct {
          const char* path;
          const char* volPath;
          FmPartitionType part;
        } rows[] = {
            {"/Mount/Mmc/a", "/e/a", FM_PARTITION_REMOVABLE},
            {"/mount/MMC/Music/", "/e/Music", FM_PARTITION_REMOVABLE},
            {"/Mount/Mmc", "/e/", FM_PARTITION_REMOVABLE},
            {"/Mount/Mmcx", "/a/Mount/Mmcx", FM_PARTITION_KELDA4_A},
            {"/Mount/Mmcx/a", "/a/Mount/Mmcx/a", FM_PARTITION_KELDA4_A},
            {"/User/x.txt", "/a/User/x.txt", FM_PARTITION_KELDA4_A},
            {"/Mount/RamFile/f", "/f", FM_PARTITION_RFS_A},
            {"/extfs/User/a.txt", "/a/User/a.txt", FM_PARTITION_KELDA4_A},
        };
        for (const auto& r : rows) {
          int vol = -1;
          char volPath[FM_FILEPATH_LEN_MAX];
          // This must be an ASSERT: on failure vol may still be -1, and it is used as an index two
          // lines down. It leaves the lambda, so later rows are then not run.
          ASSERT_TRUE(__FmGetVolumePath(r.path, &vol, volPath, TRUE)) << r.path;
          EXPECT_STREQ(volPath, r.volPath) << r.path;
          EXPECT_EQ(fileMgr.partitionType[vol], r.part) << r.path;
        }
      },
      Options{true, true});
}

TEST(FmVolumeResolution, AbsentCardIsMediaEjected) {
  RunFm(
      []() {
        // The card's volume number is looked up in the mount table and not assumed. It stays -1
        // when no removable volume is mounted, and the check below stops that value from reaching
        // FmUnmountVolume.
        int card = -1;
        for (int v = 0; v < FM_VOL_COUNT_MAX; ++v)
          if (fileMgr.bMountVol[v] && fileMgr.partitionType[v] == FM_PARTITION_REMOVABLE) card = v;
        TASK_ASSERT(ASSERT_GE(card, 0));
        ASSERT_TRUE(FmUnmountVolume(card, FM_PARTITION_REMOVABLE));
        // With the card gone, its paths must not fall back to the main volume, which would
        // otherwise take them as it takes "/Mount/Mmcx/a" below and, with FM_CREATE, make the file
        // there.
        EXPECT_EQ(FmOpenFile("/Mount/Mmc/a", FM_READ | FM_CREATE), INVALID_HOBJ);
        EXPECT_EQ(SysGetLastError(), FMERR_MEDIA_EJECTED);
        FmFileAttribute attr;
        EXPECT_FALSE(FmGetFileAttributes("/Mount/Mmc/a", &attr));
        EXPECT_EQ(SysGetLastError(), FMERR_MEDIA_EJECTED);
        // A near miss is not on the card and goes to the main volume.
        HFile h = FmOpenFile("/Mount/Mmcx/a", FM_READ | FM_CREATE);
        EXPECT_NE(h, INVALID_HOBJ);
        EXPECT_TRUE(Fat().HasCall("OpenFile:/a/Mount/Mmcx/a"));
        FmCloseFile(h);
        // The mount directory itself may still be opened as a folder.
        HDir d = FmOpenDir("/Mount/Mmc");
        EXPECT_NE(d, INVALID_HOBJ);
        FmCloseDir(d);
      },
      Options{true, true});
}

TEST(FmVolumeResolution, NothingMountedFailsWithVolNotMounted) {
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  RunFm([]() {
    int root = gRootIsMounted.iRootVol;
    ASSERT_TRUE(FmUnmountVolume(root, FM_PARTITION_KELDA4_A));
    EXPECT_FALSE(__FmIsMounted());
    EXPECT_EQ(FmOpenFile("/User/a", FM_READ), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_VOL_NOT_MOUNTED);
  });
}

TEST(FmSymLink, LongestLinkResolvesAndTableLimits) {
  capture::ExpectReports(ASSERTION_ASSERT, "FmCreateSymLink");
  RunFm([]() {
    // The first argument is the real path and the second the symbol that stands for it. One symbol
    // lies inside the other, so "/User/Bluetooth/FTP/MMC Card/a.mp3" matches both; the longer must
    // win, or the result would be "/Media/MMC Card/a.mp3".
    ASSERT_TRUE(FmCreateSymLink("/Media", "/User/Bluetooth/FTP"));
    ASSERT_TRUE(FmCreateSymLink("/Mount/Mmc", "/User/Bluetooth/FTP/MMC Card"));
    char out[FM_FILEPATH_LEN_MAX];
    EXPECT_TRUE(_FmGetSymLink("/User/Bluetooth/FTP/MMC Card/a.mp3", out));
    EXPECT_STREQ(out, "/Mount/Mmc/a.mp3");
    EXPECT_TRUE(_FmGetSymLink("/User/Bluetooth/FTP/b.jpg", out));
    EXPECT_STREQ(out, "/Media/b.jpg");
    // FALSE means that no registered link applied, not that out is unusable: it still receives the
    // path, here with "/extfs" taken off.
    EXPECT_FALSE(_FmGetSymLink("/extfs/User/a", out));
    EXPECT_STREQ(out, "/User/a");
    // The same link again is accepted once; another target for it is not.
    EXPECT_TRUE(FmCreateSymLink("/Media", "/User/Bluetooth/FTP"));
    EXPECT_FALSE(FmCreateSymLink("/User", "/User/Bluetooth/FTP"));
    // A prefix of a registered symbol is not itself registered.
    EXPECT_FALSE(FmRemoveSymLink("/User/Bluetooth"));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PARAM);
    // Removing the outer link leaves the inner one working, and one removal is enough although the
    // link was registered twice, so the repeat took no entry of its own.
    EXPECT_TRUE(FmRemoveSymLink("/User/Bluetooth/FTP"));
    EXPECT_TRUE(_FmGetSymLink("/User/Bluetooth/FTP/MMC Card/a.mp3", out));
    EXPECT_FALSE(_FmGetSymLink("/User/Bluetooth/FTP/b.jpg", out));
    // The card link is still registered, so 31 more make 32 links from this test and fill the
    // table. The next is refused with FMERR_FILE_MAX_OPEN. Many symbols may share one target.
    for (int i = 0; i < 31; ++i) {
      std::string sym = "/Sym" + std::to_string(i);
      ASSERT_TRUE(FmCreateSymLink("/Media", sym.c_str())) << i;
    }
    EXPECT_FALSE(FmCreateSymLink("/Media", "/SymFull"));
    EXPECT_EQ(SysGetLastError(), FMERR_FILE_MAX_OPEN);
  });
}

TEST(FmSymLink, RefusedRegistrationsSaveTheirTexts) {
  capture::ExpectReports(ASSERTION_ASSERT, "__FmVerifySzPathSymLink");
  capture::ExpectReports(ASSERTION_ASSERT, "__FmVerifySymbolNameSymLink");
  capture::ExpectReports(ASSERTION_REQUIRE, "__FmVerifySzPathSymLink");
  capture::ExpectReports(ASSERTION_REQUIRE, "__FmVerifySymbolNameSymLink");
  // Static storage lets the captureless lambda use the table, and keeps the text alive for the
  // c_str() pointers stored in it. The slash and 299 letters make the 300 quoted in the messages.
  static const std::string tooLong = "/" + std::string(299, 'x');
  struct Case {
    const char* path;
    const char* symbol;
    std::string message;
  };
  static const Case cases[] = {
      {"", "/S", "__FmVerifySzPathSymLink : invalid path. szPathName()\n"},
      {"/Media", nullptr, "__FmVerifySymbolNameSymLink : invalid path. szSymbolName((null))\n"},
      {tooLong.c_str(), "/S",
       "__FmVerifySzPathSymLink : Path name(\"" + tooLong + "\") is too long(300). \n"},
      {"/Media", tooLong.c_str(),
       "__FmVerifySymbolNameSymLink : szSymbolName(\"" + tooLong + "\") is too long(300). \n"},
      {"/Media", "S",
       "__FmVerifySymbolNameSymLink : Symbol name should be start with /. szSymbolName(\"S\") \n"},
  };
  RunFm([]() {
    for (const Case& c : cases) EXPECT_FALSE(FmCreateSymLink(c.path, c.symbol)) << c.message;
    char out[FM_FILEPATH_LEN_MAX];
    // Two of the refused rows used "/S" as the symbol, so a lookup through it shows that a refused
    // registration leaves no link behind.
    EXPECT_FALSE(_FmGetSymLink("/S/a", out));
  });
  std::vector<std::string> expected, saved;
  for (const Case& c : cases) expected.push_back(c.message);
  for (const auto& r : capture::Reports()) saved.push_back(r.message);
  // Comparing the complete lists fixes the order and the count as well as the wording: each
  // refused registration must save exactly one report.
  EXPECT_EQ(saved, expected);
}

TEST(FmSymLink, ResolutionThatWouldBeCutIsNotMade) {
  RunFm([]() {
    std::string real = std::string("/").append(200, 'r');
    ASSERT_TRUE(FmCreateSymLink(real.c_str(), "/S"));
    char out[FM_FILEPATH_LEN_MAX];
    // The target has 201 characters. With a slash and 40 more the result is 242 and fits the
    // buffer; with the 80 used below it would be 282, so the link is not applied and out gets the
    // unresolved path whole.
    std::string fits = "/S/" + std::string(40, 'f');
    EXPECT_TRUE(_FmGetSymLink(fits.c_str(), out));
    EXPECT_EQ(std::string(out), real + "/" + std::string(40, 'f'));
    std::string longer = "/S/" + std::string(80, 'f');
    EXPECT_FALSE(_FmGetSymLink(longer.c_str(), out));
    EXPECT_EQ(std::string(out), longer);
  });
}

TEST(FmSymLink, FileOperationsFollowLinks) {
  RunFm([]() {
    ASSERT_TRUE(FmCreateSymLink("/Mount/RamFile", "/User/Ram"));
    ASSERT_TRUE(WriteAll("/User/Ram/note.txt", "linked"));
    std::string content;
    EXPECT_TRUE(ReadAll("/Mount/RamFile/note.txt", &content));
    EXPECT_EQ(content, "linked");
    // The file was written through the link and read by its real path. The FAT volume must not
    // have seen the symbol's path, which shows that the link is resolved before a volume is
    // chosen.
    EXPECT_FALSE(Fat().HasCall("OpenFile:/a/User/Ram/note.txt"));
  });
}

TEST(FmNames, ExtensionAndFileName) {
  capture::ExpectReports(ASSERTION_ASSERT, "FmGetFileNameEx");
  RunFm([]() {
    char ext[16];
    FmGetFileExt("/x/y.tar.gz", ext);
    EXPECT_STREQ(ext, "gz");
    // Only the last component is searched for a dot, so the one in the folder "a.b" gives no
    // extension. In "y.tar.gz" the last dot counts.
    FmGetFileExt("/a.b/c", ext);
    EXPECT_STREQ(ext, "");
    // Eight bytes hold seven characters and the terminator. "abc.txt" fits exactly, while the 14
    // characters of "abcdefghij.txt" are cut to the first seven.
    char name[8];
    FmGetFileName("/User/abc.txt", name);
    EXPECT_STREQ(name, "abc.txt");
    FmGetFileName("/User/abcdefghij.txt", name);  // cut to the buffer, with a report
    EXPECT_STREQ(name, "abcdefg");
    EXPECT_TRUE(HasReport("file name length"));
  });
}

TEST(FmErrors, EveryCodeHasItsText) {
// FM_ERROR_LIST applies this macro to each of its entries, so a code added to the list is checked
// without a change here. The code goes into the upper 16 bits and 3 into the lower, the form
// __FmGetErrorString expects.
#define FM_CHECK_TEXT_(name, code, text) EXPECT_STREQ(__FmGetErrorString((code << 16) | 3), text);
  FM_ERROR_LIST(FM_CHECK_TEXT_)
#undef FM_CHECK_TEXT_
  EXPECT_STREQ(__FmGetErrorString(0x00140003), "ECC ERROR");
  // Both halves must be right for a text to be found: the first value carries a code with no text,
  // and the second has 4 instead of 3 in its lower half. These and plain 0 get the fallback text,
  // not a null pointer.
  EXPECT_STREQ(__FmGetErrorString(0x00280003), "UnDefined VALUE in LAST ERROR");
  EXPECT_STREQ(__FmGetErrorString(0x00010004), "UnDefined VALUE in LAST ERROR");
  EXPECT_STREQ(__FmGetErrorString(0), "UnDefined VALUE in LAST ERROR");
}

}  // namespace
