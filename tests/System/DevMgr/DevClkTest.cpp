// Tests of the clock device: the bound on setting the time, the time of day
// refined to milliseconds and re-based at every second of the real-time
// clock, the stopwatch and uptime, the time zone, and the history file of
// time changes with its line format and its restart at 51,201 bytes.
#include <string>

#include "DevClk.h"
#include "DeviceTestSupport.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "OemDevClk.h"
#include "board/BoardRtc.h"

namespace {

using devtest::BootDevicePlatform;

uint32_t Seconds(int y, int mo, int d, int h, int mi, int s) {
  return BoardRtcTimeToSeconds(BoardRtcTime{y, mo, d, h, mi, s});
}

TEST(DevClk, SettingTheTimeIsBoundAt2031) {
  capture::ExpectReports(ASSERTION_REQUIRE, "seconds <= MAX_SECONDS");
  BOOL atBound = FALSE, beyond = TRUE;
  ULONG after = 0;
  uint32_t rtc = 0;
  std::vector<capture::Report> reports;
  RunInKernel([&] {
    BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(ClkDispatch(DLL_CREATE, 0, 0, nullptr)));
    atBound = ClkSetTime(4133980800ul);
    beyond = ClkSetTime(4133980801ul);
    after = ClkGetTime();
    rtc = BoardRtcGetSeconds();
    reports = capture::Reports();
  });
  EXPECT_TRUE(atBound);
  EXPECT_FALSE(beyond);
  EXPECT_EQ(4133980800ul, after);
  EXPECT_EQ(4133980800u, rtc);
  EXPECT_EQ(4133980800u, Seconds(2031, 1, 1, 0, 0, 0));
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(ASSERTION_REQUIRE, reports[0].kind);
}

// Right after a set the seconds are the set ones and the milliseconds grow
// from 0; at the next RTC second the second interrupt re-bases both.
TEST(DevClk, MillisecondsGrowUntilTheNextRtcSecond) {
  const ULONG set = Seconds(2020, 1, 2, 3, 4, 5);
  std::vector<std::string> samples;
  RunInKernel([&] {
    BootDevicePlatform();
    ClkSetTime(set);
    for (KnTick at : {0u, 500u, 1023u, 1024u, 1500u, 4096u + 10u}) {
      KnSleep(at - KnGetTicks());
      UINT32 ms = 0;
      ULONG s = ClkGetTimeEx(&ms);
      samples.push_back(std::to_string(s - set) + "." + std::to_string(ms));
    }
    EXPECT_TRUE(SecondIntRegistered);
  });
  // Ticks of 1/1024 s: 500 ticks are 488 ms; 1500 ticks 1464 ms.
  EXPECT_EQ((std::vector<std::string>{"0.0", "0.488", "0.999", "1.0", "1.464", "4.9"}), samples);
}

// The first reading takes its base from the real-time clock, wherever it
// stands, and follows it from then on.
TEST(DevClk, FirstReadingTakesTheRealTimeClock) {
  const uint32_t rtc = Seconds(2024, 2, 29, 23, 59, 58);
  std::vector<ULONG> got;
  RunInKernel([&] {
    BootDevicePlatform();
    BoardRtcSetSeconds(rtc);
    KnSleep(300);
    got.push_back(ClkGetTime());
    KnSleep(3 * 1024);
    got.push_back(ClkGetTime());
    got.push_back(OemClkGetTime());  // the port's value behind the device's
  });
  EXPECT_EQ((std::vector<ULONG>{rtc, rtc + 3, rtc + 3}), got);
}

TEST(DevClk, StopwatchAndUptimeCountMilliseconds) {
  capture::ExpectReports(ASSERTION_REQUIRE, "seconds && milliSeconds");
  ULONG elapsed = 0, upSeconds = 0;
  UINT32 upMs = 0;
  BOOL nullPointers = TRUE;
  RunInKernel([&] {
    BootDevicePlatform();
    KnSleep(1000);
    ClkResetElapsedTime();
    KnSleep(2048);
    elapsed = ClkGetElapsedTime();
    EXPECT_TRUE(ClkGetUptime(&upSeconds, &upMs));
    nullPointers = ClkGetUptime(nullptr, &upMs);
  });
  EXPECT_EQ(2000ul, elapsed);
  EXPECT_EQ(2ul, upSeconds);  // 3048 ticks: 2976 ms since power-on
  EXPECT_EQ(976u, upMs);
  EXPECT_FALSE(nullPointers);
}

TEST(DevClk, TimeZoneGoesToTheRealTimeClock) {
  int8_t zone = 0;
  RunInKernel([&] {
    BootDevicePlatform();
    ClkSetTimeZone(-20);
    zone = BoardRtcGetTimeZone();
  });
  EXPECT_EQ(-20, zone);
}

// ---- History file -------------------------------------------------------------------------

// One time change as the history file records it: both times in the
// date-and-time text of the time manager ("YY/MM/DD HH:MM").
const char* kLine = "ClkSetTime: before=20/01/02 03:04, after=31/01/01 00:00\n";

struct HistoryCase {
  const char* name;
  int debugLevel;
  bool fileManagerUp;
  int existingBytes;  // -1: no file yet
  std::string expected;
};

void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

class DevClkHistory : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(DevClkHistory, SetTimeRecordsTheChange) {
  const HistoryCase& c = GetParam();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  harness::ExpectHeapBlocksLeft();  // the files stay on the RAM volume
  std::string content;
  RunInKernel([&] {
    BootDevicePlatform();
    devtest::MountRamVolumeWithDebugFolder();
    if (!c.fileManagerUp) SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_UNINITIALIZED);
    if (c.existingBytes >= 0)
      TASK_ASSERT(
          ASSERT_TRUE(fmfiles::WriteFile(CLK_HISTORY_FILE, std::string(c.existingBytes, 'x'))));
    _SysSetDebugLevel(c.debugLevel);
    BoardRtcSetSeconds(Seconds(2020, 1, 2, 3, 4, 5));
    EXPECT_TRUE(ClkSetTime(4133980800ul));
    _SysSetDebugLevel(0);
    content = fmfiles::ReadFile(CLK_HISTORY_FILE);
  });
  EXPECT_EQ(c.expected, content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevClkHistory,
    ::testing::Values(HistoryCase{"CreatedWhenMissing", 1, true, -1, kLine},
                      HistoryCase{"AppendedBelowTheRestartSize", 1, true, 51200,
                                  std::string(51200, 'x') + kLine},
                      HistoryCase{"RestartedAt51201Bytes", 1, true, 51201, kLine},
                      HistoryCase{"NotWrittenAtDebugLevel0", 0, true, -1, "<absent>"},
                      HistoryCase{"NotWrittenBeforeTheFileManagerRuns", 2, false, -1, "<absent>"}),
    [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

}  // namespace
