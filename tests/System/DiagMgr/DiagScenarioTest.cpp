// Tests of the scenario log: the byte-exact file of a few steps, the ring
// wrapping after 1000 steps, empty and reset logs, a save that cannot create
// its file, the automatic scenario test suppressing the save at the end of a
// crash report, and the playback entries this port does not provide.
#include <cstring>
#include <string>
#include <vector>

#include "DiagMgr.h"
#include "DiagTestSupport.h"
#include "FileMgr.h"

using namespace diagtest;

namespace {

// Assembles four bytes starting at `at`, lowest byte first, so the loop runs from the highest
// index down: E8 03 00 00 gives 0x3E8, or 1000. The string must hold at least `at` + 4 bytes.
UINT32 Le32(const std::string& s, size_t at) {
  UINT32 v = 0;
  // The cast to UINT8 keeps a byte of 0x80 or more from being sign-extended and setting the upper
  // bits of the result.
  for (int i = 3; i >= 0; --i) v = (v << 8) | (UINT8)s[at + i];
  return v;
}

TEST(DiagScenario, ThreeStepsGiveSixtyBytesOldestFirst) {
  std::string file;
  std::vector<UINT32> ticks;
  RunWithFiles([&] {
    OsSleep(1024);  // 1000 ms of virtual time
    ticks.push_back(SysGetTick());
    _DiagRecordScenarioLog(DIAG_SCENARIO_KEY_PRESS, 0x31, 0, nullptr);
    // 1024 sleep units make one second, so 256 adds 250 ms and the later 512 adds 500 ms. The
    // three ticks are 1000, 1250 and 1750, which the fixture holds as E8 03, E2 04 and D6 06.
    OsSleep(256);
    ticks.push_back(SysGetTick());
    _DiagRecordScenarioLog(DIAG_SCENARIO_KEY_RELEASE, 0x31, 0, nullptr);
    OsSleep(512);
    ticks.push_back(SysGetTick());
    // The two halves of this pointer differ, so the expected 0x55667788 shows that only the low 32
    // bits reach the file.
    _DiagRecordScenarioLog(DIAG_SCENARIO_TOUCH_PRESS, 120, 340,
                           reinterpret_cast<UINT32*>(static_cast<uintptr_t>(0x1122334455667788)));
    _DiagSaveScenarioLogFile();
    file = FileText(DIAG_SCENARIO_FILE_PATH);
  });
  // Stops here if the run ended before all three steps, because ticks[0] to ticks[2] are indexed
  // below.
  ASSERT_EQ(ticks.size(), 3u);
  // Each step: tick, type, zero padding, param1, param2, pParam3 (low 32
  // bits), little-endian.
  std::string expected;
  auto put32 = [&](UINT32 v) {
    for (int i = 0; i < 4; ++i) expected += (char)(v >> (8 * i));
  };
  auto put16 = [&](UINT16 v) {
    expected += (char)v;
    expected += (char)(v >> 8);
  };
  // One step takes 4 + 2 + 2 + 4 + 4 + 4 = 20 bytes, hence 60 for the three.
  put32(ticks[0]), put16(0), put16(0), put32(0x31), put32(0), put32(0);
  put32(ticks[1]), put16(2), put16(0), put32(0x31), put32(0), put32(0);
  put32(ticks[2]), put16(4), put16(0), put32(120), put32(340), put32(0x55667788);
  ASSERT_EQ(file.size(), 60u);
  EXPECT_EQ(file, expected);
  // The virtual clock makes the ticks themselves fixed.
  const unsigned char fixture[] = {
      0xE8, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0xE2, 0x04, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x31, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD6, 0x06, 0x00, 0x00, 0x04,
      0x00, 0x00, 0x00, 0x78, 0x00, 0x00, 0x00, 0x54, 0x01, 0x00, 0x00, 0x88, 0x77, 0x66, 0x55};
  EXPECT_EQ(file, std::string(reinterpret_cast<const char*>(fixture), sizeof(fixture)));
}

TEST(DiagScenario, RingKeepsTheLastThousandStepsOldestFirst) {
  std::string file;
  int count = 0, index = 0;
  RunWithFiles([&] {
    // The step number goes into param1, so each record can be recognised in the file. Step 1 lands
    // in slot 0 and step 1000 in slot 999; steps 1001 to 1005 then overwrite slots 0 to 4, which
    // leaves the index at 4 and step 6 as the oldest.
    for (UINT32 step = 1; step <= 1005; ++step)
      _DiagRecordScenarioLog(DIAG_SCENARIO_KEY_PRESS, step, 0, nullptr);
    count = gDiagScenarioLogCount;
    index = gDiagScenarioLogQueueIndex;
    _DiagSaveScenarioLogFile();
    file = FileText(DIAG_SCENARIO_FILE_PATH);
  });
  EXPECT_EQ(count, 1000);
  EXPECT_EQ(index, 4);
  ASSERT_EQ(file.size(), 20000u);
  // param1 sits at offset 8 of each 20-byte record. Record 0 must hold step 6 and record 999 step
  // 1005.
  for (UINT32 i = 0; i < 1000; ++i) ASSERT_EQ(Le32(file, i * 20 + 8), i + 6) << "record " << i;
}

TEST(DiagScenario, EmptyAndResetLogsGiveEmptyFiles) {
  std::string empty, afterReset, again;
  RunWithFiles([&] {
    // Saving before any step still creates the file: FileText gives "" here and not "<absent>".
    _DiagSaveScenarioLogFile();
    empty = FileText(DIAG_SCENARIO_FILE_PATH);
    for (UINT32 step = 0; step < 500; ++step)
      _DiagRecordScenarioLog(DIAG_SCENARIO_ENTER_IDLE, 0, 0, nullptr);
    _DiagSaveScenarioLogFile();
    EXPECT_EQ(FileText(DIAG_SCENARIO_FILE_PATH).size(), 10000u);
    _DiagResetScenarioLog();
    // This save must replace the 10000 bytes (500 steps of 20) written before the reset, not leave
    // them in place.
    _DiagSaveScenarioLogFile();
    afterReset = FileText(DIAG_SCENARIO_FILE_PATH);
    // Saving does not empty the log: one new step saves one record.
    _DiagRecordScenarioLog(DIAG_SCENARIO_KEY_PRESS, 7, 0, nullptr);
    _DiagSaveScenarioLogFile();
    // The second save in a row must again give 20 bytes: 0 would mean that saving emptied the log,
    // 40 that the file was appended to.
    _DiagSaveScenarioLogFile();
    again = FileText(DIAG_SCENARIO_FILE_PATH);
  });
  EXPECT_EQ(empty, "");
  EXPECT_EQ(afterReset, "");
  ASSERT_EQ(again.size(), 20u);
  EXPECT_EQ(Le32(again, 8), 7u);
}

TEST(DiagScenario, SaveWithoutItsFolderWritesNothingAndKeepsTheLog) {
  std::string file;
  int count = -1;
  RunWithFiles([&] {
    // RunWithFiles has already made the folder, so it is removed before the save to make creating
    // the file fail.
    TASK_ASSERT(ASSERT_TRUE(FmRemoveDir("/Debug")));
    _DiagRecordScenarioLog(DIAG_SCENARIO_KEY_PRESS, 1, 0, nullptr);
    _DiagSaveScenarioLogFile();
    count = gDiagScenarioLogCount;
    file = FileText(DIAG_SCENARIO_FILE_PATH);
  });
  EXPECT_EQ(file, "<absent>");
  EXPECT_EQ(count, 1);
}

TEST(DiagScenario, AutomaticScenarioTestSuppressesTheSaveOfACrashReport) {
  std::string file, report;
  RunWithFiles([&] {
    gbSaveDebugInfoavailable = TRUE;
    gbDiagScenarioAutoTest = TRUE;
    // Even an empty log would produce a file, so a missing one can't be put down to having nothing
    // to save.
    _DiagRecordScenarioLog(DIAG_SCENARIO_KEY_PRESS, 1, 0, nullptr);
    _DiagSaveDebugInfo("during a scenario test");
    file = FileText(DIAG_SCENARIO_FILE_PATH);
    report = FileText(DIAG_DEBUG_INFO_FILE_PATH);
  });
  EXPECT_EQ(file, "<absent>");
  // Finding the text proves that the crash report itself was written, so only the scenario file
  // was held back.
  EXPECT_NE(report.find("during a scenario test"), std::string::npos);
}

TEST(DiagScenario, CreationEmptiesTheLog) {
  // Both start at values other than the expected 0 and -1, so a body that never reaches the copies
  // cannot pass.
  int count = -1, index = 0;
  RunWithFiles([&] {
    _DiagRecordScenarioLog(DIAG_SCENARIO_KEY_PRESS, 1, 0, nullptr);
    // RunWithFiles has already created the manager, so it is deleted first and then created a
    // second time with a step in the log.
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_DELETE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    count = gDiagScenarioLogCount;
    index = gDiagScenarioLogQueueIndex;
  });
  EXPECT_EQ(count, 0);
  // An index of -1 means that no slot has been written yet; the next step goes to slot 0.
  EXPECT_EQ(index, -1);
}

TEST(DiagScenario, PlaybackIsNotAvailableOnThisPort) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  capture::Install();
  // With the Return policy a failed assertion comes back to its caller, so all three entries run
  // and each leaves one report.
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  char name[] = "/Debug/scenario.bin";
  _DiagStartPlayScenarioFile(name);
  _DiagScenarioInitPlayTimerCallback(0);
  _DiagScenarioPlayTimerCallback(0);
  auto reports = capture::ReportsOfKind(ASSERTION_ASSERT);
  ASSERT_EQ(reports.size(), 3u);
  for (const auto& rep : reports) EXPECT_EQ(rep.expression, "FALSE");
}

}  // namespace
