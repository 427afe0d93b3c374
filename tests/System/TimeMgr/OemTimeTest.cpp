// Tests of the time port: the one-shot alarm's poll, clear and hand-over,
// the clock driver's alarm packet, the real-time clock model's byte image,
// its stop at the end of its range and its following the host's time, and
// the Java timer whose callback runs in the "JavaTimer" task.
#include <unistd.h>

#include <filesystem>

#include "TmTestSupport.h"
#include "board/Board.h"
#include "board/BoardRtc.h"

using namespace tmtest;

TEST(OemTmOneShot, FiresOnceAtTheFirstPollInItsMinute) {
  BOOL before = TRUE, at = FALSE, again = TRUE;
  HAlarm h = -1;
  RunOnMainTask(At(2009, 5, 1, 7, 58), [&] {
    ULONG m = At(2009, 5, 1, 8, 0);
    h = TmCreateAlarm(m, 0, m + 3600, RecordAlarm, 0);
    before = OemTmProcessAlarm(m - 60);
    at = OemTmProcessAlarm(m + 30);
    again = OemTmProcessAlarm(m + 40);
    DrainEvents();
  });
  EXPECT_FALSE(before);
  EXPECT_TRUE(at);
  EXPECT_FALSE(again);
  ASSERT_EQ(gDeliveries.size(), 1u);
  EXPECT_EQ(gDeliveries[0].hAlarm, h);
}

TEST(OemTmOneShot, ClearingAnotherHandleChangesNothing) {
  OemTmSetAlarm(3, 1000);
  OemTmClearAlarm(4);
  EXPECT_EQ(hOneShotAlarm, 3);
  EXPECT_EQ(alarmDueTime, 1000u);
  OemTmChangeAlarm(4, 9);
  EXPECT_EQ(hOneShotAlarm, 3);
  OemTmClearAlarm(3);
  EXPECT_EQ(hOneShotAlarm, 3);  // disarmed: the handle stays
  EXPECT_EQ(alarmDueTime, 0u);
}

TEST(OemTmOneShot, TheClockDriversPacketRaisesTheExpiry) {
  RunOnMainTask(At(2009, 5, 1, 7, 59), [&] {
    ULONG m = At(2009, 5, 1, 8, 0);
    TmCreateAlarm(m, 0, m + 3600, RecordAlarm, 0);
    OsSleep(61440);
    clkAlarmPktType pkt = {};
    pkt.pwrOn = 1;
    QlOemOrvelSendAlarmEvt(&pkt);
    DrainEvents();
  });
  ASSERT_EQ(gDeliveries.size(), 1u);
  EXPECT_FALSE(gDeliveries[0].bPowerOff);  // the power flag stops at the manager
}

// The board's clock counts up to the last second it can show and stops
// there: the time manager then reads that second, UTC and local, and the
// watch tells once, at that moment. Set back before the end it runs up to
// it and tells again; set past the end it stays where it was set, and tells
// at once.
namespace rtcend {
std::vector<std::pair<uint32_t, KnTick>> gNotices;
void Notice(uint32_t seconds) { gNotices.emplace_back(seconds, KnGetTicks()); }
}  // namespace rtcend

TEST(BoardRtc, StopsAtTheLastSecondItCanShowAndTellsOnce) {
  using rtcend::gNotices;
  gNotices.clear();
  ULONG utc = 0, local = 0, ms = 1;
  uint32_t early = 0, afterSetBack = 0, pastTheEnd = 0;
  KnTick start = 0;
  RunOnMainTask(At(2030, 12, 31, 23, 59, 50), [&] {
    start = KnGetTicks();
    BoardRtcWatchEnd(rtcend::Notice);
    OsSleep(5 * 1024);
    early = BoardRtcGetSeconds();
    OsSleep(60 * 1024);
    utc = TmGetTime();
    local = TmGetLocalTime();
    ms = BoardRtcGetMilliseconds();
    BoardRtcSetSeconds(At(2030, 12, 31, 23, 59, 58));
    OsSleep(10 * 1024);
    afterSetBack = BoardRtcGetSeconds();
    BoardRtcSetSeconds((uint32_t)MAX_SECONDS);
    OsSleep(10 * 1024);
    pastTheEnd = BoardRtcGetSeconds();
    BoardRtcWatchEnd(nullptr);
  });
  EXPECT_EQ(early, At(2030, 12, 31, 23, 59, 55));
  EXPECT_EQ(utc, BOARD_RTC_LAST_SECOND);
  EXPECT_EQ(local, BOARD_RTC_LAST_SECOND);
  EXPECT_EQ(ms, 0u);
  EXPECT_EQ(afterSetBack, BOARD_RTC_LAST_SECOND);
  EXPECT_EQ(pastTheEnd, (uint32_t)MAX_SECONDS);
  ASSERT_EQ(gNotices.size(), 3u);
  EXPECT_EQ(gNotices[0].first, BOARD_RTC_LAST_SECOND);
  EXPECT_EQ(gNotices[0].second - start, 9u * 1024);
  EXPECT_EQ(gNotices[1].first, BOARD_RTC_LAST_SECOND);
  EXPECT_EQ(gNotices[2].first, (uint32_t)MAX_SECONDS);
}

// The clock follows the host's time until it is given a time of its own:
// by the user before power-on, or by the phone.
TEST(BoardRtc, FollowsTheHostUntilItIsSetToATimeOfItsOwn) {
  BoardRtcReset();
  EXPECT_TRUE(BoardRtcFollowsHost());
  BoardRtcPowerOnAt(At(2021, 6, 15, 10, 0, 0), false);
  EXPECT_FALSE(BoardRtcFollowsHost());
  BoardRtcPowerOnAt(BoardRtcHostSeconds(), true);
  EXPECT_TRUE(BoardRtcFollowsHost());
  EXPECT_EQ(BoardRtcEncode()[16], 0x00);
  BoardRtcSetSeconds(At(2021, 6, 15, 10, 0, 0));
  EXPECT_FALSE(BoardRtcFollowsHost());
}

TEST(BoardRtc, TheStateImageIsByteExact) {
  BoardRtcReset();
  BoardRtcSetSeconds(0x01020304);
  BoardRtcSetTimeZone(-8);
  BoardRtcTime t;
  BoardRtcSecondsToTime(0x0A0B0C0D, &t);
  BoardRtcAlarmSet(t);
  BoardRtcAlarmEnable();
  EXPECT_EQ(BoardRtcEncode(),
            (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0xF8, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
                                  0x00, 0x00, 0x0D, 0x0C, 0x0B, 0x0A, 0x01, 0x00, 0x00, 0x00}));
  EXPECT_EQ(BoardRtcCalls().back(), "AlarmEnable");
}

TEST(BoardRtc, TimeRecordsAgreeWithTheCalendar) {
  for (ULONG s : {0ul, 126230400ul, 3287091600ul, 0xF6678A80ul, 0xFFFFFFFFul}) {
    BoardRtcTime r;
    BoardRtcSecondsToTime((uint32_t)s, &r);
    TmDateTime dt;
    TmSecondsToDateTime(s, &dt);
    EXPECT_EQ((std::vector<int>{r.year, r.month, r.day, r.hour, r.minute, r.second}),
              (std::vector<int>{dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second}));
    EXPECT_EQ(BoardRtcTimeToSeconds(r), (uint32_t)s);
  }
}

namespace {
int gJavaCalls = 0;
std::string gJavaTask;
ULONG gJavaParam = 0;
void JavaCallback(ULONG param) {
  ++gJavaCalls;
  gJavaParam = param;
  gJavaTask = OsGetCurrentTaskName();
}
}  // namespace

TEST(OemTmJava, StartingTwiceBeforeExpiryRunsTheCallbackOnceInItsTask) {
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    EXPECT_EQ(OemTmJavaCreateTimer("ignored"), 0);
    EXPECT_TRUE(OemTmJavaStartTimer("x", 100, JavaCallback, 1));
    OsSleep(50);
    EXPECT_TRUE(OemTmJavaStartTimer("x", 100, JavaCallback, 2));
    OsSleep(1000);
    EXPECT_FALSE(OemTmJavaIsTimerActive());
  });
  EXPECT_EQ(gJavaCalls, 1);
  EXPECT_EQ(gJavaParam, 2u);
  EXPECT_EQ(gJavaTask, "JavaTimer");
}

// A timeout of 0 ticks runs the callback at the next tick; one beyond the
// kernel's 32-bit ticks waits as far as the kernel counts, not the ticks of
// its low 32 bits (5, or 0, which the kernel refuses).
TEST(OemTmJava, TimeoutsOutsideTheKernelsTicksAreBounded) {
  ULONG remainFar = 0;
  std::vector<int> calls;
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    for (ULONG timeout : {0ul, 0x100000005ul}) {
      EXPECT_TRUE(OemTmJavaStartTimer("x", timeout, JavaCallback, 0));
      OsSleep(10);
      calls.push_back(gJavaCalls);
    }
    EXPECT_TRUE(OemTmJavaStartTimer("x", 0x100000000ul, JavaCallback, 0));
    OemTmJavaPauseTimer();
    remainFar = OemTmRemainTime();
    OemTmJavaCancelTimer();
  });
  EXPECT_EQ(calls, (std::vector<int>{1, 1}));
  EXPECT_EQ(remainFar, 0xFFFFFFFFul);
}

TEST(OemTmJava, PauseKeepsTheRemainingTicks) {
  ULONG remain = 0;
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    OemTmJavaStartTimer("x", 1000, JavaCallback, 0);
    OsSleep(200);  // ticks
    OemTmJavaPauseTimer();
    remain = OemTmRemainTime();
    OsSleep(5000);
    EXPECT_EQ(gJavaCalls, 0);
    OemTmJavaResumeTimer();
    OsSleep(2000);
    OemTmJavaCancelTimer();
  });
  EXPECT_EQ(remain, 800u);  // 1000 ticks less the 200 ticks slept
  EXPECT_EQ(gJavaCalls, 1);
}

// A kernel call that fails is reported with the call as the port writes it:
// every timer operation on a timer that does not exist (none created yet,
// or deleted).
TEST(OemTmJava, KernelFailuresAreReportedWithTheKernelCall) {
  std::vector<std::string> exprs;
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::ExpectReports(ASSERTION_ASSERT);
    capture::Reset();
    EXPECT_TRUE(OemTmJavaCancelTimer());
    EXPECT_TRUE(OemTmJavaPauseTimer());
    EXPECT_TRUE(OemTmJavaResumeTimer());
    EXPECT_TRUE(OemTmJavaDeleteTimer());
    for (const auto& r : capture::Reports()) exprs.push_back(r.expression);
  });
  EXPECT_EQ(exprs, (std::vector<std::string>{
                       "(status = NU_Control_Timer(&java_timer, NU_DISABLE_TIMER)) == NU_SUCCESS",
                       "NU_Pause_Timer(&java_timer) == NU_SUCCESS",
                       "NU_Resume_Timer(&java_timer) == NU_SUCCESS",
                       "NU_Delete_Timer(&java_timer) == NU_SUCCESS"}));
}

// With a board directory the clock and its alarm survive into the next
// process (modelled by forgetting the in-memory state).
TEST(BoardRtc, StateSurvivesAPowerCycleInTheBoardDirectory) {
  std::string dir = testing::TempDir() + "rtc_board_" + std::to_string(::getpid());
  ASSERT_TRUE(BoardOpen(dir));
  BoardRtcReset();
  BoardRtcSetSeconds(3500000000u);
  BoardRtcTime t;
  BoardRtcSecondsToTime(3500000600u, &t);
  BoardRtcAlarmSet(t);
  BoardRtcAlarmEnable();
  BoardRtcReset();  // the next process starts with nothing in memory
  BoardRtcClearCalls();
  EXPECT_EQ(BoardRtcGetSeconds(), 3500000000u);
  EXPECT_TRUE(BoardRtcAlarmEnabled());
  EXPECT_EQ(BoardRtcAlarmSeconds(), 3500000600u);
  BoardClose();
  std::filesystem::remove_all(dir);
}
