// Tests of the debug-information file: the crash report's blocks in their
// order (UART and file first, the tables in the file alone), the recent
// debug lines and the scenario file written at its end, a busy or not yet
// available file system keeping the report on the UART, the 500 KB bound
// (a nearly full file starts over, fatal lines past it dropped), fatal lines
// only at a raised debug level, and mirrored lines added at the file's end.
#include <ostream>
#include <string>

#include "DiagMgr.h"
#include "DiagTestSupport.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "MemMgr.h"
#include "board/Board.h"

using namespace diagtest;

namespace {

const DiagReportSeam kReport = {
    nullptr,
    nullptr,
    [] { SysDebugPrintf(MID_EXCEPTION, "REGISTERS-BLOCK\n"); },
    [] { SysDebugPrintf(MID_EXCEPTION, "TASKS-BLOCK\n"); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [] { SysDebugPrintf(MID_EXCEPTION, "EVENT-HANDLERS-BLOCK\n"); },
    nullptr,
    nullptr,  // the manager's own time since boot
};

std::string UartText() {
  std::string all;
  for (const std::string& l : BoardUartLines()) all += l + "\n";
  return all + BoardUartPending();
}

// Positions of the needles in the haystack, each searched after the last;
// npos for a needle that is missing or out of order.
std::vector<size_t> InOrder(const std::string& hay, const std::vector<std::string>& needles) {
  std::vector<size_t> at;
  size_t from = 0;
  for (const std::string& n : needles) {
    size_t p = from == std::string::npos ? std::string::npos : hay.find(n, from);
    at.push_back(p);
    from = p == std::string::npos ? p : p + n.size();
  }
  return at;
}

TEST(DiagCrashReport, BlocksComeInOrderTablesGoToTheFileAloneAndTheScenarioFollows) {
  std::string file, scenario, uart;
  SysOutput after = SYS_DEBUG_OUTPUT_NONE;
  HObj handleAfter = 0;
  KnStopReason r = RunWithFiles([&] {
    gbSaveDebugInfoavailable = TRUE;
    _DiagSetReportSeam(&kReport);
    SysDebugPrintf(MID_BOOTMGR, "a recent line before the failure\n");
    _DiagRecordScenarioLog(DIAG_SCENARIO_KEY_PRESS, 0x31, 0, nullptr);
    _DiagRecordScenarioLog(DIAG_SCENARIO_KEY_RELEASE, 0x31, 0, nullptr);
    BoardUartClearCapture();
    _DiagSaveDebugInfo("Data Abort! at the test's address");
    after = _SysGetDebugOutput();
    handleAfter = hDebugOutFile;
    uart = UartText();
    file = FileText(DIAG_DEBUG_INFO_FILE_PATH);
    scenario = FileText(DIAG_SCENARIO_FILE_PATH);
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_EQ(after, SYS_DEBUG_OUTPUT_UART);
  EXPECT_EQ(handleAfter, INVALID_HOBJ);
  std::vector<std::string> order = {"Error Title",
                                    "Data Abort! at the test's address",
                                    "REGISTERS-BLOCK",
                                    "TASKS-BLOCK",
                                    "Software Version",
                                    "Life Time",
                                    "EVENT-HANDLERS-BLOCK",
                                    "<Recent debug messages>",
                                    "a recent line before the failure",
                                    "< Debug Info Output End >\n"};
  for (size_t p : InOrder(file, order)) EXPECT_NE(p, std::string::npos) << file;
  // The first blocks reach the UART too; the tables do not.
  EXPECT_NE(uart.find("Data Abort! at the test's address"), std::string::npos);
  EXPECT_NE(uart.find("REGISTERS-BLOCK"), std::string::npos);
  EXPECT_EQ(uart.find("EVENT-HANDLERS-BLOCK"), std::string::npos);
  EXPECT_EQ(uart.find("< Debug Info Output End >"), std::string::npos);
  EXPECT_EQ(scenario.size(), 2 * DIAG_SCENARIO_RECORD_SIZE);
}

TEST(DiagCrashReport, HeldStorageLockKeepsTheWholeReportOnTheUart) {
  std::string file, scenario, uart;
  RunWithFiles([&] {
    gbSaveDebugInfoavailable = TRUE;
    HMutex stl = OsCreateMutex("STL");
    TASK_ASSERT(ASSERT_TRUE(OsAcquireMutex(stl)));
    _DiagRecordScenarioLog(DIAG_SCENARIO_ENTER_IDLE, 0, 0, nullptr);
    EXPECT_TRUE(__DiagIsFileSystemBusy());
    BoardUartClearCapture();
    _DiagSaveDebugInfo("failed inside the flash layer");
    uart = UartText();
    OsReleaseMutex(stl);
    EXPECT_FALSE(__DiagIsFileSystemBusy());
    file = FileText(DIAG_DEBUG_INFO_FILE_PATH);
    scenario = FileText(DIAG_SCENARIO_FILE_PATH);
  });
  EXPECT_EQ(file, "<absent>");
  EXPECT_EQ(scenario, "<absent>");
  for (size_t p : InOrder(uart, {"failed inside the flash layer", "<Recent debug messages>",
                                 "< Debug Info Output End >"}))
    EXPECT_NE(p, std::string::npos) << uart;
}

TEST(DiagCrashReport, HeldFileManagerLockIsSeenWhereverItSitsInTheMutexTable) {
  BOOL busyFree = TRUE, busyHeld = FALSE;
  KnStopReason r = bmtest::RunOrvel([&] {
    // "STL" takes a lower slot than "FileMgr", so a walk that stopped at
    // "STL" would never look at the file manager's lock.
    HMutex stl = OsCreateMutex("STL");
    TASK_ASSERT(ASSERT_NE(stl, INVALID_HOBJ));
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    // The file manager's creation initialises its RAM volume (the root
    // folder with its "." and ".." entries), which lives as long as the
    // file manager: blocks of the run, not of this check.
    harness::MarkHeapBaseline();
    HMutex fm = OsGetMutexByName("FileMgr");
    TASK_ASSERT(ASSERT_GT(fm, stl));
    busyFree = __DiagIsFileSystemBusy();
    OsAcquireMutex(fm);
    busyHeld = __DiagIsFileSystemBusy();
    OsReleaseMutex(fm);
    bmtest::Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_FALSE(busyFree);
  EXPECT_TRUE(busyHeld);
}

TEST(DiagCrashReport, NothingIsWrittenBeforeTheMainTaskAllowsIt) {
  std::string file, scenario;
  RunWithFiles([&] {
    _DiagRecordScenarioLog(DIAG_SCENARIO_ENTER_IDLE, 0, 0, nullptr);
    _DiagSaveDebugInfo("too early");
    __DiagDebugPrintToFileCallback("mirrored too early\n");
    file = FileText(DIAG_DEBUG_INFO_FILE_PATH);
    scenario = FileText(DIAG_SCENARIO_FILE_PATH);
  });
  EXPECT_EQ(file, "<absent>");
  EXPECT_EQ(scenario, "<absent>");
}

struct SizeCase {
  const char* name;
  UINT32 oldSize;
  bool keepsOld;
};
// Parameters print as their names in test listings.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class DiagCrashReportSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DiagCrashReportSize, ReportStartsOverOnlyWhenLessThanItsRoomIsLeft) {
  const SizeCase& c = GetParam();
  std::string file;
  RunWithFiles([&] {
    gbSaveDebugInfoavailable = TRUE;
    TASK_ASSERT(
        ASSERT_TRUE(fmfiles::WriteFile(DIAG_DEBUG_INFO_FILE_PATH, std::string(c.oldSize, 'o'))));
    _DiagSaveDebugInfo("size check");
    file = FileText(DIAG_DEBUG_INFO_FILE_PATH);
  });
  ASSERT_GT(file.size(), 0u);
  if (c.keepsOld) {
    EXPECT_EQ(file.substr(0, c.oldSize), std::string(c.oldSize, 'o'));
    EXPECT_GT(file.size(), c.oldSize);
  } else {
    EXPECT_EQ(file.find('o' + std::string(10, 'o')), std::string::npos);
    EXPECT_LT(file.size(), DIAG_DEBUG_INFO_SIZE_MAX);
  }
  EXPECT_NE(file.find("< Debug Info Output End >"), std::string::npos);
  EXPECT_LE(file.size(), DIAG_DEBUG_INFO_FILE_SIZE_MAX);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DiagCrashReportSize,
                         ::testing::Values(SizeCase{"RoomLeft", 300000, true},
                                           SizeCase{"ExactlyRoomLeft", 409600, true},
                                           SizeCase{"LessThanRoomLeft", 409601, false},
                                           SizeCase{"NearlyFull", 500000, false}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DiagFatalLines, OnlyAtARaisedLevelAndNeverPastTheBound) {
  capture::ExpectReports(capture::kFatalPrint, "second fatal 2");
  std::string atLevel0, appended, bounded;
  RunWithFiles([&] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);
    __DiagFatalDebugCallback("fatal at level 0\n");
    atLevel0 = FileText(DIAG_DEBUG_INFO_FILE_PATH);
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    __DiagFatalDebugCallback("first fatal\n");
    // Through the system base's fatal print, which the manager hooked.
    SysFatalDebugPrintf("second fatal %d\n", 2);
    appended = FileText(DIAG_DEBUG_INFO_FILE_PATH);
    TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(
        DIAG_DEBUG_INFO_FILE_PATH, std::string(DIAG_DEBUG_INFO_FILE_SIZE_MAX - 10, 'o'))));
    __DiagFatalDebugCallback("eleven char");  // 11 bytes: would pass the bound
    __DiagFatalDebugCallback("ten chars!");   // 10 bytes: ends exactly at it
    bounded = FileText(DIAG_DEBUG_INFO_FILE_PATH);
  });
  EXPECT_EQ(atLevel0, "<absent>");
  ASSERT_EQ(appended.rfind("first fatal\n", 0), 0u) << appended;
  EXPECT_NE(appended.find("EXCEPTION > second fatal 2\n"), std::string::npos) << appended;
  EXPECT_EQ(bounded.size(), DIAG_DEBUG_INFO_FILE_SIZE_MAX);
  EXPECT_EQ(bounded.substr(bounded.size() - 10), "ten chars!");
}

TEST(DiagMirroredLines, AreAddedAtTheEndAndSkippedWhileTheFileManagerIsBusy) {
  std::string file;
  RunWithFiles([&] {
    gbSaveDebugInfoavailable = TRUE;
    TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(DIAG_DEBUG_INFO_FILE_PATH, "earlier report\n")));
    __DiagDebugPrintToFileCallback("mirrored one\n");
    HMutex fm = OsGetMutexByName("FileMgr");
    TASK_ASSERT(ASSERT_NE(fm, INVALID_HOBJ));
    OsAcquireMutex(fm);
    __DiagDebugPrintToFileCallback("mirrored while busy\n");
    OsReleaseMutex(fm);
    // Through the debug print while its output includes the file.
    _SysSetDebugOutput(SYS_DEBUG_OUTPUT_FILE);
    SysDebugPrintf(MID_BOOTMGR, "mirrored two\n");
    _SysSetDebugOutput(SYS_DEBUG_OUTPUT_UART);
    FmCloseFile(hDebugOutFile);
    hDebugOutFile = INVALID_HOBJ;
    file = FileText(DIAG_DEBUG_INFO_FILE_PATH);
  });
  EXPECT_EQ(file, "earlier report\nmirrored one\nmirrored two\n");
}

TEST(DiagCrashReport, WindowAndSwitcherDumpsAreAddedWhenSet) {
  static std::vector<UINT32> codes;
  std::string file;
  RunWithFiles([&] {
    gbSaveDebugInfoavailable = TRUE;
    _DiagSetWinPrintDebugInfoCallback([](UINT32 code) {
      codes.push_back(code);
      SysDebugPrintf(code, "WINDOW-TREE\n");
    });
    _DiagSetSwitchPrintDebugInfoCallback([](UINT32 code) {
      codes.push_back(code);
      SysDebugPrintf(code, "SWITCHER\n");
    });
    _DiagSaveDebugInfo("with dumps");
    file = FileText(DIAG_DEBUG_INFO_FILE_PATH);
  });
  EXPECT_EQ(codes, (std::vector<UINT32>{MID_EXCEPTION, MID_EXCEPTION}));
  for (size_t p :
       InOrder(file, {"with dumps", "WINDOW-TREE", "SWITCHER", "< Debug Info Output End >"}))
    EXPECT_NE(p, std::string::npos) << file;
}

}  // namespace
