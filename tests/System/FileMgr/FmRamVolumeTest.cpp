// End-to-end file operations on the RAM volume "/Mount/RamFile" through the
// file manager, the RAM volume's accounting, and the RAM file system's own
// rules (listing order, names, "." and "..", limits).
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FmRamFileSys.h"
#include "FmTestEnv.h"
#include "MemTestHooks.h"
#include "TimeMgr.h"

using namespace fmtest;

namespace {

// Returns the names in listing order. With attrs given, attrs gets one value per name, at the same
// index. A directory that does not open gives an empty vector and skips the end-of-listing check
// below, so a caller sees that failure as a mismatch with its expected list.
std::vector<std::string> List(const char* dir, std::vector<UINT32>* attrs = nullptr) {
  std::vector<std::string> names;
  HDir d = FmOpenDir(dir);
  if (d == INVALID_HOBJ) return names;
  FmDirEntry e;
  while (FmReadDir(d, &e)) {
    names.push_back(e.szName);
    if (attrs) attrs->push_back(e.attribute);
  }
  // FmReadDir returns false for the end and for a failure alike, so the last error has to tell
  // them apart. It is read before FmCloseDir so that it is still the one the reading left.
  EXPECT_EQ(SysGetLastError(), FMERR_EOF);
  FmCloseDir(d);
  return names;
}

// The byte counts follow one rule throughout: a file costs 300 plus its length, and a folder costs
// 900, which is 300 for itself and 300 each for its "." and "..". Each check builds on the total
// before it, so a step added in the middle shifts all later numbers.
TEST(FmRamVolume, EndToEndCreateWriteSeekReadListRenameRemove) {
  RunFm([]() {
    // 3 entries x 300 = 900. The root is charged like any other folder.
    EXPECT_EQ(RamUsed(), 900u) << "a fresh volume holds the root with . and ..";
    ASSERT_TRUE(FmCreateDir("/Mount/RamFile/docs"));
    EXPECT_EQ(RamUsed(), 1800u);
    HFile h = FmCreateFile("/Mount/RamFile/b.txt", 0);
    ASSERT_NE(h, INVALID_HOBJ);
    EXPECT_EQ(RamUsed(), 2100u);
    ASSERT_TRUE(FmWriteFile(h, "0123456789", 10));
    // 2100 + 10: the bytes count as soon as they are written, before the file is closed.
    EXPECT_EQ(RamUsed(), 2110u);
    // Seeking past the end extends the file with zero bytes.
    ASSERT_TRUE(FmSeekFile(h, SEEK_SET, 100));
    EXPECT_EQ(FmTellFile(h), 100);
    ASSERT_TRUE(FmWriteFile(h, "end", 3));
    // 2100 + 103. The 90 filler bytes between 10 and 100 count the same as written ones.
    EXPECT_EQ(RamUsed(), 2203u);
    ASSERT_TRUE(FmRewindFile(h));
    char buf[200];
    UINT32 n = 0;
    // Asking for 200 bytes with 103 left is a short read: it succeeds and n tells how much of buf
    // is valid.
    ASSERT_TRUE(FmReadFile(h, buf, sizeof(buf), &n));
    ASSERT_EQ(n, 103u);
    EXPECT_EQ(std::string(buf, 10), "0123456789");
    EXPECT_EQ(std::string(buf + 10, 90), std::string(90, '\0'));
    EXPECT_EQ(std::string(buf + 100, 3), "end");
    // A further read with nothing left is what fails. It also sets n to 0, so the 103 from the
    // read before does not linger.
    EXPECT_FALSE(FmReadFile(h, buf, sizeof(buf), &n));
    EXPECT_EQ(SysGetLastError(), FMERR_EOF);
    EXPECT_EQ(n, 0u);
    ASSERT_TRUE(FmCloseFile(h));
    ASSERT_TRUE(WriteAll("/Mount/RamFile/a.txt", "alpha"));
    // Folders first (".", "..", then sub-folders), then files, each in
    // creation order.
    std::vector<std::string> want = {".", "..", "docs", "b.txt", "a.txt"};
    EXPECT_EQ(List("/Mount/RamFile"), want);
    FmFileAttribute attr;
    ASSERT_TRUE(FmGetFileAttributes("/Mount/RamFile/b.txt", &attr));
    EXPECT_EQ(attr.fileSize, 103u);
    EXPECT_EQ(attr.oldFileSize, 103u);
    EXPECT_EQ(attr.iVol, 1);
    // Year and day are compared, not the time of day, since the clock moves on between the write
    // and this check.
    TmDateTime now;
    ASSERT_TRUE(TmSecondsToDateTime(TmGetTime(), &now));
    EXPECT_EQ(attr.dt.year, now.year);
    EXPECT_EQ(attr.dt.day, now.day);
    // The move goes into another folder, so the entry must leave the root's list and join that of
    // docs with its data intact. The checks below look at both ends.
    ASSERT_TRUE(FmMoveFile("/Mount/RamFile/b.txt", "/Mount/RamFile/docs/c.txt"));
    EXPECT_FALSE(FmGetFileAttributes("/Mount/RamFile/b.txt", &attr));
    EXPECT_EQ(SysGetLastError(), FMERR_ENT_NOT_FOUND);
    std::string content;
    ASSERT_TRUE(ReadAll("/Mount/RamFile/docs/c.txt", &content));
    EXPECT_EQ(content.size(), 103u);
    // 2203 from before plus a.txt, which is 300 + 5 = 305. The move adds nothing, as the same
    // entry and bytes are counted in a new place.
    EXPECT_EQ(RamUsed(), 2203u + 305u) << "a rename keeps the accounting";
    EXPECT_FALSE(FmRemoveDir("/Mount/RamFile/docs"));
    EXPECT_EQ(SysGetLastError(), FMERR_ENT_EXIST) << "a folder with a file is not removed";
    // Order matters here: docs can go once c.txt has left it. With both files and the folder
    // removed, 900 for the root remains.
    ASSERT_TRUE(FmRemoveFile("/Mount/RamFile/docs/c.txt"));
    ASSERT_TRUE(FmRemoveFile("/Mount/RamFile/a.txt"));
    ASSERT_TRUE(FmRemoveDir("/Mount/RamFile/docs"));
    EXPECT_EQ(RamUsed(), 900u);
    EXPECT_EQ(List("/Mount/RamFile"), (std::vector<std::string>{".", ".."}));
  });
}

// A file's data block is given room to grow when it moves; the room is
// never part of the file nor counted against the volume.
TEST(FmRamVolume, AFileWrittenInSmallPiecesKeepsItsBytesAndTheVolumeCountsOnlyThem) {
  RunFm([]() {
    HFile h = FmCreateFile("/Mount/RamFile/log", 0);
    ASSERT_NE(h, INVALID_HOBJ);
    std::string want;
    for (int i = 0; i < 600; ++i) {
      // The letters depend on i + k, so piece 0 is "abcdefg" and piece 1 is "bcdefgh". A piece
      // lost or put in the wrong place while the block moves changes the content compared below.
      char piece[7];
      for (int k = 0; k < 7; ++k) piece[k] = (char)('a' + (i + k) % 26);
      ASSERT_TRUE(FmWriteFile(h, piece, sizeof(piece))) << i;
      want.append(piece, sizeof(piece));
    }
    // 1200 is the root's 900 plus 300 for the file; want holds 600 x 7 = 4200 bytes. Counting the
    // spare room of the block as well would exceed this sum.
    EXPECT_EQ(RamUsed(), 1200u + want.size());
    // Cut back, then grow again by seeking: the bytes between read zero,
    // not what the file held there before.
    ASSERT_TRUE(FmTruncateFile(h, 3000));
    // The file held 4200 bytes, so offsets 3000 to 4199 carried letters before the cut. Growing
    // must clear that range as well as the newly added one up to 6000.
    ASSERT_TRUE(FmSeekFile(h, SEEK_SET, 6000));
    ASSERT_TRUE(FmWriteFile(h, "end", 3));
    ASSERT_TRUE(FmCloseFile(h));
    std::string got;
    ASSERT_TRUE(ReadAll("/Mount/RamFile/log", &got));
    ASSERT_EQ(got.size(), 6003u);
    EXPECT_EQ(got.substr(0, 3000), want.substr(0, 3000));
    EXPECT_EQ(got.substr(3000, 3000), std::string(3000, '\0'));
    EXPECT_EQ(got.substr(6000), "end");
    EXPECT_EQ(RamUsed(), 1200u + 6003u);
    // The volume still takes the file up to its last free byte, and no further.
    FmVolumeStat st;
    int vol = -1;
    // The volume's index is looked up by its file system type, as it depends on the mount table.
    // The vol < 0 condition stops at the first match.
    for (int v = 0; v < FM_VOL_COUNT_MAX && vol < 0; ++v)
      if (fileMgr.bMountVol[v] && fileMgr.systemType[v] == FM_FS_RFS) vol = v;
    ASSERT_GE(vol, 0);
    ASSERT_TRUE(FmGetVolumeStat(vol, &st));
    h = FmOpenFile("/Mount/RamFile/log", FM_WRITE);
    ASSERT_NE(h, INVALID_HOBJ);
    // The file already owns 6003 bytes, so it can reach 6003 plus the free size. This seek takes
    // all the free bytes, and the next one asks for a single byte more and must be refused without
    // changing the file.
    ASSERT_TRUE(FmSeekFile(h, SEEK_SET, (INT32)(6003 + st.availableSize)));
    EXPECT_FALSE(FmSeekFile(h, SEEK_SET, (INT32)(6003 + st.availableSize + 1)));
    ASSERT_TRUE(FmCloseFile(h));
    ASSERT_TRUE(FmGetVolumeStat(vol, &st));
    // Zero free bytes after the refused seek shows that the first seek claimed exactly what was
    // reported as available.
    EXPECT_EQ(st.availableSize, 0u);
  });
}

TEST(FmRamVolume, OpenModesAppendTruncateAndSharing) {
  // The oversized read at the end of this test raises this report on purpose, so it is announced
  // in advance.
  capture::ExpectReports(ASSERTION_REQUIRE, "bufLen <= FM_READ_WRITE_BUFFER_MAX");
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/log", "abc"));
    HFile h = FmOpenFile("/Mount/RamFile/log", FM_APPEND);
    ASSERT_NE(h, INVALID_HOBJ);
    ASSERT_TRUE(FmWriteFile(h, "def", 3));
    FmCloseFile(h);
    std::string c;
    ASSERT_TRUE(ReadAll("/Mount/RamFile/log", &c));
    EXPECT_EQ(c, "abcdef");
    // Two readers share; a no-share open then fails, and after a no-share
    // open every further open or create of the path fails.
    HFile r1 = FmOpenFile("/Mount/RamFile/log", FM_READ);
    HFile r2 = FmOpenFile("/Mount/RamFile/log", FM_READ);
    ASSERT_NE(r1, INVALID_HOBJ);
    ASSERT_NE(r2, INVALID_HOBJ);
    // Sharing is checked in both directions: here the newcomer wants the file alone while readers
    // hold it, and further down the holder has it alone and the newcomers ask for less.
    EXPECT_EQ(FmOpenFile("/Mount/RamFile/log", FM_READ | FM_NOSHARE), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_PERMISSION);
    // r1 was opened for reading, and truncating needs write access. The refusal has to come before
    // the size changes.
    EXPECT_FALSE(FmTruncateFile(r1, 0));
    EXPECT_EQ(SysGetLastError(), FMERR_PERMISSION);
    FmCloseFile(r1);
    FmCloseFile(r2);
    // Both readers had to be closed first, otherwise this open would be refused like the one
    // above.
    HFile x = FmOpenFile("/Mount/RamFile/log", FM_WRITE | FM_NOSHARE);
    ASSERT_NE(x, INVALID_HOBJ);
    EXPECT_EQ(FmOpenFile("/Mount/RamFile/log", FM_READ), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_PERMISSION);
    // FM_TRUNCATE makes this the harmful case: the create must be refused before it empties a file
    // that x holds alone.
    EXPECT_EQ(FmCreateFile("/Mount/RamFile/log", FM_TRUNCATE), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), FMERR_PERMISSION);
    // 3 is not one of SEEK_SET, SEEK_CUR and SEEK_END, so the origin is rejected even though the
    // offset of 0 would be fine.
    EXPECT_FALSE(FmSeekFile(x, 3, 0));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PARAM);
    FmCloseFile(x);
    // Truncation at open empties the file.
    HFile t = FmOpenFile("/Mount/RamFile/log", FM_WRITE | FM_TRUNCATE);
    ASSERT_NE(t, INVALID_HOBJ);
    FmCloseFile(t);
    FmFileAttribute a;
    ASSERT_TRUE(FmGetFileAttributes("/Mount/RamFile/log", &a));
    EXPECT_EQ(a.fileSize, 0u);
    // Read limits.
    HFile r = FmOpenFile("/Mount/RamFile/log", FM_READ);
    char b[4];
    // n starts at 7 so that the check for 0 proves the call wrote it. A read of zero bytes
    // succeeds even though the file is empty, where a read of one byte or more would report the
    // end.
    UINT32 n = 7;
    EXPECT_TRUE(FmReadFile(r, b, 0, &n));
    EXPECT_EQ(n, 0u);
    // The limit is on the requested length, not on what the file holds: the file is empty and the
    // request is still refused.
    EXPECT_FALSE(FmReadFile(r, b, FM_READ_WRITE_BUFFER_MAX + 1, &n));
    FmCloseFile(r);
  });
}

TEST(FmRamVolume, SeekPastEndOfReadOnlyFileIsRefused) {
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/s", "0123456789"));
    HFile h = FmOpenFile("/Mount/RamFile/s", FM_READ);
    // On a writable handle this seek would extend the file with zeros. A handle opened for reading
    // may not change the size, hence a permission error and not a position error.
    EXPECT_FALSE(FmSeekFile(h, SEEK_SET, 100000));
    EXPECT_EQ(SysGetLastError(), FMERR_PERMISSION);
    // The position is still 0 after the refused seek, so one step back lands at -1, which is out
    // of range. Had the refused seek moved the position, this one would succeed.
    EXPECT_FALSE(FmSeekFile(h, SEEK_CUR, -1));
    EXPECT_EQ(SysGetLastError(), FMERR_LSEEK_POSITION);
    FmCloseFile(h);
    FmFileAttribute a;
    ASSERT_TRUE(FmGetFileAttributes("/Mount/RamFile/s", &a));
    EXPECT_EQ(a.fileSize, 10u);
  });
}

TEST(FmRamVolume, NamesDotsAndLimits) {
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/n", "x"));
    EXPECT_EQ(FmCreateFile("/Mount/RamFile/n", 0), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), 0x00040003u);
    EXPECT_TRUE(FmCreateDir("/Mount/RamFile/n")) << "a folder may share a file's name";
    ASSERT_TRUE(FmCreateDir("/Mount/RamFile/d"));
    // Inner holds two bytes, "in", which is the size the direct look-up below expects.
    ASSERT_TRUE(WriteAll("/Mount/RamFile/d/inner", "in"));
    std::string c;
    // The file manager refuses "/../"; the RAM file system itself resolves it.
    EXPECT_FALSE(ReadAll("/Mount/RamFile/d/../d/./inner", &c));
    RfsEntry* e = nullptr;
    // Rfs calls take the path inside the volume, without "/Mount/RamFile". The path steps into d,
    // back to the root, into d again and stays there at ".", so it ends at the same inner file.
    ASSERT_EQ(RfsReadFileStat(0, "/d/../d/./inner", &e), RFS_SUCCESS);
    EXPECT_EQ(e->uSize, 2u);
    // "/.." of the volume has no parent.
    EXPECT_EQ(RfsReadFileStat(0, "/../x", &e), RFS_INVALIDPATH);
    // Eleven names in one path exceed the depth limit. The path is refused as invalid, not as
    // having a missing parent, although none of those folders exist.
    EXPECT_EQ(RfsCreateDir(0, "/1/2/3/4/5/6/7/8/9/10/11"), RFS_INVALIDPATH);
    ASSERT_TRUE(FmCreateDir("/Mount/RamFile/empty"));
    EXPECT_EQ(RfsRemoveDir(0, "/empty/."), RFS_PERMISSIONERR);
    // The folder sub was never created, so a look-up would find nothing. The permission error
    // shows that the trailing ".." alone decides the refusal.
    EXPECT_EQ(RfsRemoveDir(0, "/empty/sub/.."), RFS_PERMISSIONERR);
    EXPECT_EQ(RfsRemoveDir(0, "/"), RFS_PERMISSIONERR);
    // A trailing slash is accepted and names the folder itself. This also proves that the refused
    // calls above left the folder in place.
    EXPECT_EQ(RfsRemoveDir(0, "/empty/"), RFS_SUCCESS);
    // Writing past the capacity fails and leaves the file as it was.
    HFile h = FmOpenFile("/Mount/RamFile/n", FM_WRITE);
    ASSERT_NE(h, INVALID_HOBJ);
    // One megabyte is more than the volume can take. The handle stands at position 0, so a partly
    // done write would overwrite the "x" that is checked afterwards.
    std::vector<char> big(1048576, 'b');
    EXPECT_FALSE(FmWriteFile(h, big.data(), (UINT32)big.size()));
    EXPECT_EQ(SysGetLastError(), 0x00110003u);
    FmCloseFile(h);
    ASSERT_TRUE(ReadAll("/Mount/RamFile/n", &c));
    EXPECT_EQ(c, "x");
    // Truncating below the position leaves a read at end of file.
    h = FmOpenFile("/Mount/RamFile/d/inner", FM_READ | FM_WRITE);
    // Ten bytes go over "in" from position 0, which leaves the position at 10. After the cut to 4
    // the position lies beyond the end, and the read must fail instead of returning stale bytes.
    ASSERT_TRUE(FmWriteFile(h, "0123456789", 10));
    ASSERT_TRUE(FmTruncateFile(h, 4));
    // The buffer is filled with 'q' so that a read which copies data before it fails would show.
    char b[4] = {'q', 'q', 'q', 'q'};
    UINT32 n = 0;
    EXPECT_FALSE(FmReadFile(h, b, 4, &n));
    EXPECT_EQ(SysGetLastError(), 0x000D0003u);
    EXPECT_EQ(b[0], 'q');
    FmCloseFile(h);
  });
}

// Refused paths and handles name the step that refused them, in the lines
// the service engineers' filters look for.
TEST(FmRamVolume, RefusalsNameTheStepThatRefusedThem) {
  // Reports are matched by the text of the failed condition, so this string has to agree with the
  // condition in the RAM file system character for character.
  const char* kEmptyPath = "absPath!=NULL && absPath[0]!=0 && pnDepth!=NULL";
  capture::ExpectReports(ASSERTION_REQUIRE, kEmptyPath);
  RunFm([&]() {
    capture::ExpectReports(ASSERTION_REQUIRE, kEmptyPath);
    // The refusals print on the error channel, quiet unless it is opened.
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
    // The folder must exist before the table runs: the case that creates "/d" again expects
    // RFS_FILEEXIST.
    ASSERT_EQ(RfsCreateDir(0, "/d"), RFS_SUCCESS);
    INT32 h = -1;
    RfsEntry* e = nullptr;
    char buf[4];
    UINT32 n = 0;
    // Each row holds a call, its result and the full line it prints, newline included. The calls
    // are stored, not run, when the table is built, so each one's output can be captured
    // separately.
    struct Case {
      std::function<RfsReturn()> call;
      RfsReturn result;
      const char* line;
    } cases[] = {
        {[] { return RfsCreateDir(0, "/1/2/3/4/5/6/7/8/9/10/11"); }, RFS_INVALIDPATH,
         "__RfsDecomposePath: Too deep path structure. Depth is (11)\n"},
        {[&] { return RfsOpenFile(0, &h, "/a//b", RFS_READ); }, RFS_INVALIDPATH,
         "__RfsDecomposePath: Wrong Path name: abs Name = \"/a//b\"\n"},
        {[&] { return RfsReadFileStat(0, "/../x", &e); }, RFS_INVALIDPATH,
         "__RfsFindSubEntry: Path in not valid\n"},
        {[] { return RfsCreateDir(0, "/none/x"); }, RFS_NOTFOUND,
         "__RfsCreateEntry : Cannot Find Parent Directory of the entry which you want to create "
         "\"/none/x\"\n"},
        {[] { return RfsCreateDir(0, "/d"); }, RFS_FILEEXIST,
         "__RfsCreateSubEntry : Directory already has sub entry named:\"d\"\n"},
        {[&] { return RfsReadDir(0, 40, &e); }, RFS_INVALIDFID,
         "__RfsCheckOpenDir: Directory Handle (40) is not suitable.\n"},
        {[&] { return RfsReadFile(0, 200, buf, sizeof(buf), &n); }, RFS_INVALIDFID,
         "__RfsCheckOpenFile: file handle (200) is not valid\n"},
    };
    for (const Case& c : cases) {
      // Clearing the capture before each call keeps a line printed by an earlier row from
      // satisfying a later one.
      capture::Reset();
      EXPECT_EQ(c.call(), c.result) << c.line;
      bool seen = false;
      // The call may print other lines too; one exact match among them is enough.
      for (auto& l : capture::DebugLines()) seen |= l.message == c.line;
      EXPECT_TRUE(seen) << c.line;
    }
    // An empty path breaks a precondition, so it raises a report where the rows above print a
    // line. The count is checked before element 0 is used.
    capture::Reset();
    EXPECT_EQ(RfsOpenFile(0, &h, "", RFS_READ), RFS_INVALIDPATH);
    TASK_ASSERT(ASSERT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE)[0].expression, kEmptyPath);
  });
}

// A malformed path given to open, create or the open question is refused
// with the call's own line, naming the path.
TEST(FmRamVolume, InvalidPathsAreRefusedWithTheCallsOwnLine) {
  capture::ExpectReports(ASSERTION_ASSERT, "__FmIsValidPathName");
  RunFm([]() {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
    // The functions signal failure differently, some by INVALID_HOBJ and some by FALSE. Each row's
    // lambda turns that into true for "refused", so one loop can check them all.
    struct Case {
      std::function<bool()> refused;
      const char* line;
    } cases[] = {
        {[] { return FmOpenFile("/Mount/RamFile/a|b", FM_READ) == INVALID_HOBJ; },
         "FmOpenFile : Invalid PathName /Mount/RamFile/a|b, LastError(0x00130003)\n"},
        {[] { return FmCreateFile("/Mount/RamFile/a|b", 0) == INVALID_HOBJ; },
         "FmCreateFile : Invalid PathName \"/Mount/RamFile/a|b\", LastError (0x00130003)\n"},
        {[] { return !FmIsOpenedFile("/Mount/RamFile/a|b"); },
         "FmIsOpenedFile : szFileName /Mount/RamFile/a|b is Invalid, LastError(0x08x)  \n"},
        {[] { return !FmCreateDir("/Mount/RamFile/a|b"); },
         "FmCreateDir : invalid DirName \"/Mount/RamFile/a|b\",LastError(0x00130003) \n"},
        {[] { return FmOpenDir("/Mount/RamFile/a|b") == INVALID_HOBJ; },
         "FmOpenDir : Invalid PathName \"/Mount/RamFile/a|b\", LastError(0x00130003)\n"},
        {[] { return !FmRemoveDir("/Mount/RamFile/a|b"); },
         "FmRemoveDir : Invalid PathName \"/Mount/RamFile/a|b\", LastError(0x00130003)\n"},
    };
    for (const Case& c : cases) {
      capture::Reset();
      EXPECT_TRUE(c.refused()) << c.line;
      // The return value is not enough for FmIsOpenedFile, which also answers no for a valid path
      // that is not open. The last error shows that the path itself was the reason.
      EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PATH) << c.line;
      bool seen = false;
      for (auto& l : capture::DebugLines()) seen |= l.message == c.line;
      EXPECT_TRUE(seen) << c.line;
    }
  });
}

TEST(FmRamVolume, FormatEmptiesTheVolume) {
  RunFm([]() {
    ASSERT_TRUE(FmCreateDir("/Mount/RamFile/d"));
    ASSERT_TRUE(WriteAll("/Mount/RamFile/d/f", "data"));
    HFile h = FmOpenFile("/Mount/RamFile/d/f", FM_WRITE);
    // From the end of a 4-byte file this extends it to 5004 bytes, so the format has a sizeable
    // data block to give back as well as the nodes.
    ASSERT_TRUE(FmSeekFile(h, SEEK_END, 5000));
    FmCloseFile(h);
    ASSERT_TRUE(FmFormatVolume(FM_FS_RFS, FM_PARTITION_RFS_A));
    EXPECT_EQ(RamUsed(), 900u);
    // Every node and data block of the old tree went back to the heap: only
    // the new root with its "." and ".." remain.
    int live = 0;
    // The lambda has no captures, so the counter reaches it through ctx. Blocks are picked by the
    // source file recorded with them, and that name may be null.
    MemTestLeakWalk(
        [](const MemLiveBlock* b, void* ctx) -> BOOL {
          if (b->szFileName && std::string(b->szFileName).find("FmRamFileSys") != std::string::npos)
            ++*static_cast<int*>(ctx);
          return TRUE;
        },
        &live);
    // Three live blocks match the three entries behind the 900 above. A count above 3 means the
    // format dropped something from the old tree without freeing it.
    EXPECT_EQ(live, 3);
    FmFileAttribute a;
    EXPECT_FALSE(FmGetFileAttributes("/Mount/RamFile/d/f", &a));
    ASSERT_TRUE(WriteAll("/Mount/RamFile/again", "ok"));
    // 900 + 300 + 2 bytes for "ok": the formatted volume counts from a fresh start.
    EXPECT_EQ(RamUsed(), 1202u);
  });
}

TEST(FmRamVolume, RemoveDirExRemovesFilesButStopsAtFullSubfolder) {
  RunFm([]() {
    ASSERT_TRUE(FmCreateDir("/Mount/RamFile/top"));
    ASSERT_TRUE(FmCreateDir("/Mount/RamFile/top/sub"));
    ASSERT_TRUE(WriteAll("/Mount/RamFile/top/sub/x", "x"));
    ASSERT_TRUE(WriteAll("/Mount/RamFile/top/a", "a"));
    // sub still holds x, so it cannot be removed and neither can top. The call reports failure and
    // top stays.
    EXPECT_FALSE(FmRemoveDirEx("/Mount/RamFile/top"));
    FmFileAttribute attr;
    EXPECT_TRUE(FmGetFileAttributes("/Mount/RamFile/top", &attr));
    ASSERT_TRUE(FmRemoveFile("/Mount/RamFile/top/sub/x"));
    // With x gone, sub is empty. No separate call removes it, so this one must take the empty
    // subfolder and any file left in top; the 900 below confirms that nothing stays behind.
    EXPECT_TRUE(FmRemoveDirEx("/Mount/RamFile/top"));
    EXPECT_EQ(RamUsed(), 900u);
  });
}

TEST(FmRamVolume, ListingThatRemovesWhatItListsSeesEveryEntry) {
  RunFm([]() {
    ASSERT_TRUE(FmCreateDir("/Mount/RamFile/t"));
    const char* names[] = {"a", "b", "c", "d"};
    for (const char* n : names)
      ASSERT_TRUE(WriteAll((std::string("/Mount/RamFile/t/") + n).c_str(), n));
    HDir d = FmOpenDir("/Mount/RamFile/t");
    FmDirEntry e;
    std::vector<std::string> seen;
    // The listing must survive changes to the folder it walks. Each file is removed right after it
    // is returned, while the handle d is still open, so the walk may not depend on the entry it
    // has just delivered.
    while (FmReadDir(d, &e)) {
      seen.push_back(e.szName);
      if (e.type == FM_FILE_TYPE) {
        ASSERT_TRUE(FmRemoveFile((std::string("/Mount/RamFile/t/") + e.szName).c_str()));
      }
      // e is the caller's own struct, so its name can still be read after the file is gone. The
      // folder made here arrives in the middle of the walk.
      if (std::string(e.szName) == "a") {
        ASSERT_TRUE(FmCreateDir("/Mount/RamFile/t/late"));
      }
    }
    FmCloseDir(d);
    // Folders are listed before files, so "late" comes ahead of the remaining "b", although it was
    // created after it. No file is skipped or repeated by the removals.
    EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "a", "late", "b", "c", "d"}));
    ASSERT_TRUE(FmRemoveDir("/Mount/RamFile/t/late"));
    EXPECT_TRUE(FmRemoveDir("/Mount/RamFile/t"));
    EXPECT_EQ(RamUsed(), 900u);
  });
}

TEST(FmRamVolume, ListingRemovesALeftoverOfALargeRemoval) {
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/$.deleteme", "half removed"));
    ASSERT_TRUE(WriteAll("/Mount/RamFile/kept", "k"));
    // Listing has a side effect here: it deletes the entry with this special name and leaves it
    // out of the result. The checks below therefore have to come after this call.
    EXPECT_EQ(List("/Mount/RamFile"), (std::vector<std::string>{".", "..", "kept"}));
    FmFileAttribute a;
    EXPECT_FALSE(FmGetFileAttributes("/Mount/RamFile/$.deleteme", &a));
    // The root's 900 plus 301 for the one-byte "kept". The leftover's 312 (300 + 12 bytes) has
    // been returned to the volume.
    EXPECT_EQ(RamUsed(), 900u + 301u);
  });
}

// A directory at the deepest allowed level holds nothing the file manager
// could name: a file the volume keeps there (written by another system) is
// never listed, and the listing ends as at its end.
TEST(FmRamVolume, DirectoryAtTheDeepestLevelListsOnlyItsDots) {
  RunFm([]() {
    std::string dir = "/Mount/RamFile";
    // "/Mount/RamFile" already uses two levels, so the first folder is level 3 and each folder is
    // named after its level.
    for (int level = 3; level <= FM_PATH_DEPTH_MAX; ++level) {
      dir += "/" + std::to_string(level);
      ASSERT_TRUE(FmCreateDir(dir.c_str())) << dir;
    }
    int iVol = -1;
    char volPath[FM_FILEPATH_LEN_MAX];
    // The path is split into the volume's index and the path inside the volume, so that the
    // volume's function table can be called directly. That goes past the file manager's depth
    // check, which would refuse a name one level further down.
    ASSERT_TRUE(__FmGetVolumePath(dir.c_str(), &iVol, volPath, FALSE));
    const FmVFuncs* vf = __FmVolumeTable(iVol);
    FmPartitionType part = __FmVolumePartition(iVol);
    INT32 fd = vf->CreateFile((std::string(volPath) + "/deep").c_str(), FM_WRITE, part);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(vf->CloseFile(fd, part));
    EXPECT_EQ(List(dir.c_str()), (std::vector<std::string>{".", ".."}));
    std::string parent = dir.substr(0, dir.rfind('/'));
    // The parent lists its subfolder as usual, so the cut-off applies to the deepest level alone.
    // The name "10" is FM_PATH_DEPTH_MAX as the loop wrote it, so this line has to follow a change
    // of that limit.
    EXPECT_EQ(List(parent.c_str()), (std::vector<std::string>{".", "..", "10"}));
  });
}

TEST(FmRamVolume, ReadOnlyFileIsNotRemoved) {
  RunFm([]() {
    ASSERT_TRUE(WriteAll("/Mount/RamFile/ro", "r"));
    ASSERT_TRUE(FmSetFileAttributes("/Mount/RamFile/ro", FM_ATTRIBUTE_READONLY));
    EXPECT_FALSE(FmRemoveFile("/Mount/RamFile/ro"));
    // The refusal is reported as an invalid path and not as FMERR_PERMISSION, which the sharing
    // and access refusals use.
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PATH);
    // Setting the attributes to 0 clears the read-only flag; after that the same remove call
    // succeeds.
    ASSERT_TRUE(FmSetFileAttributes("/Mount/RamFile/ro", 0));
    EXPECT_TRUE(FmRemoveFile("/Mount/RamFile/ro"));
  });
}

}  // namespace
