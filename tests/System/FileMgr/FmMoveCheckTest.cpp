// Tests of the sub-tree length check of a folder move: a move that would
// push a path below the folder past 255 characters is refused before
// anything is renamed; a shorter target passes the check.
#include <string>

#include "FmTestEnv.h"

using namespace fmtest;

TEST(FmMoveCheck, FolderMoveThatWouldOverlengthAPathBelowIsRefused) {
  static BOOL longMove, shortCheck;
  static UINT32 longError;
  static bool stayed;
  static const std::string name(200, 'n');
  static const std::string longTarget = "/Mount/RamFile/" + std::string(60, 't');
  static bool lineSeen = false;
  RunFm([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Mount/RamFile/d")));
    TASK_ASSERT(ASSERT_TRUE(WriteAll(("/Mount/RamFile/d/" + name).c_str(), "x")));
    // 16 + 1 + 200 characters now; the target adds 59 more.
    capture::Reset();
    EXPECT_FALSE(__FmVerifySubDirPathMaxLength("/Mount/RamFile/d", longTarget.c_str()));
    const std::string line =
        "__FmVerifyRecursionSubDirPathMaxLength : too long path name(length:276) exist in "
        "directory \"/Mount/RamFile/d/" +
        name + "\"  \n";
    for (auto& l : capture::DebugLines()) lineSeen |= l.message == line;
    longMove = FmMoveFile("/Mount/RamFile/d", longTarget.c_str());
    longError = SysGetLastError();
    FmFileAttribute attr;
    stayed = FmGetFileAttributes(("/Mount/RamFile/d/" + name).c_str(), &attr);
    shortCheck = __FmVerifySubDirPathMaxLength("/Mount/RamFile/d/", "/Mount/RamFile/e/");
  });
  EXPECT_FALSE(longMove);
  EXPECT_EQ(longError, (UINT32)FMERR_TOO_LONG_PATH);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(shortCheck);
  EXPECT_TRUE(lineSeen);
}

TEST(FmMoveCheck, AFileOrAMissingPathPassesTheCheck) {
  static BOOL file, missing;
  RunFm([] {
    TASK_ASSERT(ASSERT_TRUE(WriteAll("/Mount/RamFile/f", "x")));
    file = __FmVerifySubDirPathMaxLength("/Mount/RamFile/f", ("/" + std::string(250, 'x')).c_str());
    missing = __FmVerifySubDirPathMaxLength("/Mount/RamFile/none", "/x");
  });
  EXPECT_TRUE(file);
  EXPECT_TRUE(missing);
}
