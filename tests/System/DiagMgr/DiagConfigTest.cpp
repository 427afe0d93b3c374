// Tests of the debug configuration file: reading (version check without
// regard to case, comments and "#EOF", module lines in table order, the two
// file-name keys, a mask above 0xFFFF), the debug and trace levels taken
// from the NV item afterwards on every path, writing the configuration back
// and reading it again, and the printout of the configuration.
#include <cstring>
#include <ostream>
#include <string>

#include "DiagMgr.h"
#include "DiagTestSupport.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "SysConfig.h"

using namespace diagtest;

namespace {

constexpr INT16 kOld = 0x44;  // masks every module holds before a read

void PresetMasks() {
  for (Diagnose& d : gSysDebugConfig.diagnoseInfo) {
    d.debugCases = kOld;
    d.traceCases = kOld;
  }
  std::strcpy(gSysDebugConfig.szDebugOutputFileName, "old-debug");
  std::strcpy(gSysDebugConfig.szTraceOutputFileName, "old-trace");
}

struct ReadCase {
  const char* name;
  const char* text;
  BOOL result;
  INT32 osalDebug, osalTrace;      // MID_OSAL afterwards
  INT32 keypadDebug, keypadTrace;  // MID_KEYPAD afterwards
  const char* debugName;
  const char* traceName;
};

const ReadCase kReads[] = {
    {"VersionInOtherCaseAccepted", "#v2.2\nMID_OSAL 0x3 0x5\n", TRUE, 3, 5, kOld, kOld, "old-debug",
     "old-trace"},
    {"OtherVersionChangesNothing", "#V2.1\nMID_OSAL 0x3 0x5\n", TRUE, kOld, kOld, kOld, kOld,
     "old-debug", "old-trace"},
    {"ModulesOutOfTableOrderEndMatchingButNotTheKeys",
     "#V2.2\nMID_KEYPAD 0x3 0x5\nMID_OSAL 0x7 0x7\ndebug.szDebugOutputFileName dbg.txt\n"
     "debug.szTraceOutputFileName trc.txt\n",
     TRUE, kOld, kOld, 3, 5, "dbg.txt", "trc.txt"},
    {"MaskAboveSixteenBitsFailsAfterEarlierLines",
     "#V2.2\nMID_OSAL 0x1 0x2\nMID_KEYPAD 0x10000 0x0\n", FALSE, 1, 2, kOld, kOld, "old-debug",
     "old-trace"},
    {"CommentsSkippedAndEofEndsReading",
     "#V2.2\n# MID_OSAL 0x9 0x9 in a comment\nMID_OSAL 0xA 0xB\n#eof\nMID_KEYPAD 0x3 0x3\n", TRUE,
     0xA, 0xB, kOld, kOld, "old-debug", "old-trace"},
    {"EmptyFileNameDoesNotTakeTheNextKey",
     "#V2.2\ndebug.szDebugOutputFileName\ndebug.szTraceOutputFileName t.txt\n", TRUE, kOld, kOld,
     kOld, kOld, "", "t.txt"},
    {"UnknownNameEndsModuleMatching", "#V2.2\nMID_NOSUCH 0x1 0x1\nMID_KEYPAD 0x3 0x3\n", TRUE, kOld,
     kOld, kOld, kOld, "old-debug", "old-trace"},
};

// Parameters print as their names in test listings.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class DiagConfigRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DiagConfigRead, AppliesWhatTheFileSays) {
  const ReadCase& c = GetParam();
  // Trace level 0x300 leaves every module's trace cases as read.
  _NvTestOverrideInt(NV_SI_SYSTEM_DEBUG_LEVEL, 0x0301);
  BOOL result = -1;
  RunWithFiles([&] {
    TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile("/Debug/cfg.txt", c.text)));
    PresetMasks();
    char path[] = "/Debug/cfg.txt";
    result = _DiagReadConfigParams(path);
  });
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_OSAL].debugCases, c.osalDebug);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_OSAL].traceCases, c.osalTrace);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_KEYPAD].debugCases, c.keypadDebug);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_KEYPAD].traceCases, c.keypadTrace);
  EXPECT_STREQ(gSysDebugConfig.szDebugOutputFileName, c.debugName);
  EXPECT_STREQ(gSysDebugConfig.szTraceOutputFileName, c.traceName);
  EXPECT_EQ(_SysGetDebugLevel(), 1);
  EXPECT_EQ(_SysGetTraceLevel(), 0x0300);
}

INSTANTIATE_TEST_SUITE_P(Files, DiagConfigRead, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DiagConfig, MissingFileFailsWithItsErrorAndStillSetsTheLevels) {
  _NvTestOverrideInt(NV_SI_SYSTEM_DEBUG_LEVEL, 0x0200);
  BOOL result = TRUE;
  UINT32 err = 0;
  RunWithFiles([&] {
    PresetMasks();
    result = _DiagReadConfigParams(nullptr);  // the default file, absent here
    err = SysGetLastError();
  });
  EXPECT_FALSE(result);
  EXPECT_EQ(err, DIAG_ERR_CONFIG_FILE);
  EXPECT_EQ(_SysGetDebugLevel(), 0);
  EXPECT_EQ(_SysGetTraceLevel(), 0x0200);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_OSAL].traceCases, 0xFF);  // the high trace level
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_OSAL].debugCases, kOld);
}

TEST(DiagConfig, WrittenConfigurationReadsBackAndReplacesALongerFile) {
  _NvTestOverrideInt(NV_SI_SYSTEM_DEBUG_LEVEL, 0x0301);
  std::string text;
  BOOL written = FALSE, read = FALSE;
  RunWithFiles([&] {
    TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(DIAG_CONFIG_FILE_DEFAULT, std::string(9000, 'z'))));
    gSysDebugConfig.diagnoseInfo[MID_KEYPAD].debugCases = 0x3;
    gSysDebugConfig.diagnoseInfo[MID_KEYPAD].traceCases = 0x5;
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFF;
    std::strcpy(gSysDebugConfig.szDebugOutputFileName, "/Debug/dbg.txt");
    std::strcpy(gSysDebugConfig.szTraceOutputFileName, "/Debug/trc.txt");
    char empty[] = "";
    written = _DiagWriteConfigParams(empty);
    text = FileText(DIAG_CONFIG_FILE_DEFAULT);
    Diagnose saved[SYS_MODULE_RECORD_COUNT];
    std::memcpy(saved, gSysDebugConfig.diagnoseInfo, sizeof(saved));
    PresetMasks();
    read = _DiagReadConfigParams(nullptr);
    for (int i = 0; i < SYS_MODULE_RECORD_COUNT - 1; ++i) {
      EXPECT_EQ(gSysDebugConfig.diagnoseInfo[i].debugCases, saved[i].debugCases) << i;
      EXPECT_EQ(gSysDebugConfig.diagnoseInfo[i].traceCases, saved[i].traceCases) << i;
    }
  });
  EXPECT_TRUE(written);
  EXPECT_TRUE(read);
  EXPECT_EQ(text.rfind("#V2.2\ndebug.szDebugOutputFileName /Debug/dbg.txt\n"
                       "debug.szTraceOutputFileName /Debug/trc.txt\nMID_",
                       0),
            0u)
      << text.substr(0, 200);
  EXPECT_NE(text.find("\nMID_KEYPAD 0x03 0x05\n"), std::string::npos);
  EXPECT_NE(text.find("\nMID_EXCEPTION 0xFF 0x00\n"), std::string::npos);
  EXPECT_EQ(text.find("zz"), std::string::npos);
  EXPECT_STREQ(gSysDebugConfig.szDebugOutputFileName, "/Debug/dbg.txt");
  EXPECT_STREQ(gSysDebugConfig.szTraceOutputFileName, "/Debug/trc.txt");
}

TEST(DiagConfig, WriteWithoutItsFolderFails) {
  BOOL written = TRUE;
  UINT32 err = 0;
  RunWithFiles([&] {
    TASK_ASSERT(ASSERT_TRUE(FmRemoveDir("/Debug")));
    written = _DiagWriteConfigParams(nullptr);
    err = SysGetLastError();
  });
  EXPECT_FALSE(written);
  EXPECT_EQ(err, DIAG_ERR_CONFIG_FILE);
}

TEST(DiagConfig, PrintoutListsTheConfigurationAndEveryModule) {
  std::vector<std::string> lines;
  size_t beforeEmpty = 0, afterEmpty = 0;
  RunWithFiles([&] {
    gSysDebugConfig.diagnoseInfo[MID_DIAGMGR].debugCases = DBG_DIAGMGR_CONFIG;
    gSysDebugConfig.diagnoseInfo[MID_KEYPAD].debugCases = 0x3;
    gSysDebugConfig.diagnoseInfo[MID_KEYPAD].traceCases = 0x5;
    beforeEmpty = capture::DebugLinesOf(MID_DIAGMGR).size();
    _DiagPrintConfigParams(nullptr);
    afterEmpty = capture::DebugLinesOf(MID_DIAGMGR).size();
    char name[] = DIAG_CONFIG_FILE_DEFAULT;
    _DiagPrintConfigParams(name);
    for (const auto& l : capture::DebugLinesOf(MID_DIAGMGR)) lines.push_back(l.message);
  });
  EXPECT_EQ(afterEmpty, beforeEmpty);
  auto has = [&](const std::string& s) {
    for (const auto& l : lines)
      if (l == s) return true;
    return false;
  };
  EXPECT_TRUE(has("********** Orvel Configuration Parameters **********\n"));
  EXPECT_TRUE(has("cpu.cpuCount = " + std::to_string(gConfigParams.cpu.cpuCount) + "\n"));
  EXPECT_TRUE(has("lcd[0].width = " + std::to_string(gConfigParams.lcd[0].width) + "\n"));
  EXPECT_TRUE(has("MID_KEYPAD 0x3 0x5 \n"));
  EXPECT_TRUE(has("MID_OSAL 0x0 0x0 \n"));
}

}  // namespace
