// Tests of the clock, time zones and daylight saving: the hold at the end
// of the range, the European daylight-saving edges on the right second,
// zones outside the European rule (daylight saving only while in effect),
// conversions that never wrap, the offsets kept in NV, the default-time flag
// and the real-time clock's zone.
#include "TmTestSupport.h"
#include "board/BoardRtc.h"

using tmtest::At;
using tmtest::RunOnMainTask;

// A local time past the range (the clock at its limit, nine hours east of
// UTC) is held at the range's last second, and the clock is left where it
// is: it goes back neither by a day nor at all.
TEST(TmClock, ALaterLocalTimeIsHeldAtTheRangesEndAndLeavesTheClock) {
  ULONG local = 0, clockAfter = 0, localAgain = 0;
  RunOnMainTask(MAX_SECONDS, [&] {
    TmSetTimeZoneOffset(540);
    TmSetDayLightSavingOffset(0);
    local = TmGetLocalTime();
    clockAfter = BoardRtcGetSeconds();
    localAgain = TmGetLocalTime();
  });
  EXPECT_EQ(local, At(2030, 12, 31, 23, 59, 59));
  EXPECT_EQ(clockAfter, MAX_SECONDS);
  EXPECT_EQ(localAgain, local);
}

TEST(TmClock, TheClockNeverReportsBeyondTheRange) {
  ULONG utc = 0;
  TmMilliSec ms = {};
  RunOnMainTask(MAX_SECONDS + 86400 * 3 + 5, [&] {
    utc = TmGetTime();
    TmGetMilliSeconds(&ms);
  });
  EXPECT_EQ(utc, MAX_SECONDS);
  EXPECT_EQ(ms.second, At(2030, 12, 31, 23, 59, 59));
  EXPECT_EQ(ms.millisecond, 0u);
}

// With offset +60 and daylight saving 60 the period starts and ends at
// 01:00:00 UTC on the last Sundays of March and October.
TEST(TmDaylightSaving, EuropeanEdgesFallOnTheRightSecond) {
  _NvTestOverrideInt(NV_SI_ADM_GCF_STATE, 0);
  struct Row {
    ULONG utc;
    BOOL inside;
  };
  const Row rows[] = {
      {At(2009, 3, 29, 0, 59, 59), FALSE},
      {At(2009, 3, 29, 1, 0, 0), TRUE},
      {At(2009, 10, 25, 0, 59, 59), TRUE},
      {At(2009, 10, 25, 1, 0, 0), FALSE},
      {At(2009, 2, 15), FALSE},
      {At(2009, 7, 1), TRUE},
      {At(2009, 12, 1), FALSE},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(_TmCheckDaylightSavingPeriod(r.utc, 60, 60), r.inside) << r.utc;
    EXPECT_EQ(TmConvertUTC2Local(r.utc, 60, 60), r.utc + 3600 + (r.inside ? 3600 : 0)) << r.utc;
  }
}

TEST(TmDaylightSaving, TheTestNetworkStateKeepsThePeriodOn) {
  _NvTestOverrideInt(NV_SI_ADM_GCF_STATE, 1);
  EXPECT_TRUE(_TmCheckDaylightSavingPeriod(At(2009, 1, 15), 60, 60));
}

// A zone outside 0..+120 minutes applies the stored offset only inside the
// zone's own period, not all year.
TEST(TmDaylightSaving, ZonesOutsideTheEuropeanRuleApplyItOnlyWhileInEffect) {
  ULONG janNoRule = 0, julNoRule = 0, janRule = 0, julRule = 0, southJan = 0;
  RunOnMainTask(At(2009, 1, 1), [&] {
    ULONG jan = At(2009, 1, 15, 12), jul = At(2009, 7, 15, 12);
    janNoRule = TmConvertUTC2Local(jan, -300, 60) - (jan - 300 * 60);
    julNoRule = TmConvertUTC2Local(jul, -300, 60) - (jul - 300 * 60);
    TmTimeZone tz = {};
    tz.offsetMinute = -300;
    tz.bDaylightSavings = TRUE;
    tz.dsStartMonth = 3, tz.dsStartWeek = 2, tz.dsStartDayOfWeek = 0, tz.dsStartHour = 2;
    tz.dsEndMonth = 11, tz.dsEndWeek = 1, tz.dsEndDayOfWeek = 0, tz.dsEndHour = 2;
    tz.dsOffsetMinute = 60;
    TmSetTimeZoneInfo(&tz);
    janRule = TmConvertUTC2Local(jan, -300, 60) - (jan - 300 * 60);
    julRule = TmConvertUTC2Local(jul, -300, 60) - (jul - 300 * 60);
    // A southern zone whose period wraps the new year.
    tz.offsetMinute = 600;
    tz.dsStartMonth = 10, tz.dsStartWeek = 1, tz.dsEndMonth = 4, tz.dsEndWeek = 1;
    TmSetTimeZoneInfo(&tz);
    southJan = TmConvertUTC2Local(jan, 600, 60) - (jan + 600 * 60);
  });
  EXPECT_EQ(janNoRule, 0u);
  EXPECT_EQ(julNoRule, 0u);
  EXPECT_EQ(janRule, 0u);
  EXPECT_EQ(julRule, 3600u);
  EXPECT_EQ(southJan, 3600u);
}

// Times from 2030 on (the clock at the end of its range, converted times up
// to 2036) follow the same rules as earlier years, with no report from the
// calendar's range checks; a rule week beyond 5 means the last, like 5.
TEST(TmDaylightSaving, TimesFrom2030OnFollowTheRulesWithoutAReport) {
  _NvTestOverrideInt(NV_SI_ADM_GCF_STATE, 0);
  struct Row {
    ULONG utc;
    BOOL inside;
  };
  // European rule: last Sundays of March and October 2033, 01:00 UTC.
  const Row european[] = {
      {4204486800ul - 1, FALSE}, {4204486800ul, TRUE},  {4223235600ul - 1, TRUE},
      {4223235600ul, FALSE},     {0xFFFFFFFFul, FALSE}, {At(2031, 7, 1), TRUE},
  };
  for (const Row& r : european) {
    EXPECT_EQ(_TmCheckDaylightSavingPeriod(r.utc, 60, 60), r.inside) << r.utc;
    EXPECT_EQ(TmConvertUTC2Local(r.utc, 60, 60), r.utc + 3600 + (r.inside ? 3600 : 0)) << r.utc;
  }
  struct ZoneRow {
    int offset;
    int startMonth, startWeek, endMonth, endWeek;
    ULONG utc;
    ULONG local;
  };
  const ZoneRow zones[] = {
      // Southern zone (October to April) at the clock's last second.
      {600, 10, 1, 4, 1, MAX_SECONDS, MAX_SECONDS + 11 * 3600},
      // A period to the last Sunday of December 2030 (the 29th).
      {-300, 3, 2, 12, 5, At(2030, 12, 20, 12), At(2030, 12, 20, 8)},
      {-300, 3, 2, 12, 5, At(2030, 12, 31, 12), At(2030, 12, 31, 7)},
      {-300, 3, 2, 12, 0x7FFFFFFF, At(2030, 12, 20, 12), At(2030, 12, 20, 8)},
      {-300, 3, 2, 12, 0x7FFFFFFF, At(2030, 12, 31, 12), At(2030, 12, 31, 7)},
  };
  std::vector<ULONG> got;
  RunOnMainTask(MAX_SECONDS, [&] {
    for (const ZoneRow& z : zones) {
      TmTimeZone tz = {};
      tz.offsetMinute = z.offset;
      tz.bDaylightSavings = TRUE;
      tz.dsStartMonth = z.startMonth, tz.dsStartWeek = z.startWeek, tz.dsStartHour = 2;
      tz.dsEndMonth = z.endMonth, tz.dsEndWeek = z.endWeek, tz.dsEndHour = 2;
      tz.dsOffsetMinute = 60;
      TmSetTimeZoneInfo(&tz);
      got.push_back(TmConvertUTC2Local(z.utc, z.offset, 60));
    }
  });
  ASSERT_EQ(got.size(), std::size(zones));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], zones[i].local) << i;
}

TEST(TmConvert, LocalToUtcNeverWraps) {
  EXPECT_EQ(TmConvertLocal2UTC(100, 60, 0), 0u);
  EXPECT_EQ(TmConvertLocal2UTC(7200, 60, 0), 3600u);
  EXPECT_EQ(TmConvertUTC2Local(100, -60, 0), 0u);
}

TEST(TmClock, OffsetsPersistInNvAndReachTheRealTimeClock) {
  int zone = 0, ds = 0, nvZone = 0;
  int8_t rtcZone = 0;
  ULONG local = 0;
  RunOnMainTask(At(2009, 1, 10, 12), [&] {
    TmSetTimeZoneOffset(330);
    TmSetDayLightSavingOffset(60);
    zone = TmGetTimeZoneOffset();
    ds = TmGetDayLightSavingOffset();
    nvZone = NvGetInt(NV_SI_DT_TIMEZONE);
    rtcZone = BoardRtcGetTimeZone();
    local = TmGetLocalTime();
  });
  EXPECT_EQ(zone, 330);
  EXPECT_EQ(ds, 60);
  EXPECT_EQ(nvZone, 330);
  EXPECT_EQ(rtcZone, 22);                     // quarter hours
  EXPECT_EQ(local, At(2009, 1, 10, 17, 30));  // India has no period of its own
}

// Components below the time manager read the clock through the system
// base: the time manager's clock while it exists (default-time flag
// included), the board's real-time clock capped at MAX_SECONDS after it is
// deleted.
TEST(TmClock, SystemBaseClockIsTheTimeManagersWhileItExists) {
  ULONG seam = 0, frozen = 0, board = 0, capped = 0;
  RunOnMainTask(At(2009, 1, 10, 12), [&] {
    seam = _SysGetClockTime();
    EXPECT_TRUE(_TmSetDefaultTime(TRUE));
    frozen = _SysGetClockTime();
    TmDispatch(DLL_DELETE, 0, 0, nullptr);
    board = _SysGetClockTime();
    _TmSetDefaultTime(FALSE);
    BoardRtcSetSeconds((uint32_t)MAX_SECONDS + 5);
    capped = _SysGetClockTime();
  });
  EXPECT_EQ(seam, At(2009, 1, 10, 12));
  EXPECT_EQ(frozen, TM_DEFAULT_TIME_SECONDS);
  EXPECT_EQ(board, At(2009, 1, 10, 12));
  EXPECT_EQ(capped, MAX_SECONDS);
}

TEST(TmClock, SetLocalTimeSetsUtcAndTheDefaultTimeFlagFreezesTheClock) {
  ULONG utc = 0, frozen = 0, after = 0;
  RunOnMainTask(At(2009, 1, 10, 12), [&] {
    TmSetTimeZoneOffset(60);
    TmDateTime dt = {2009, 6, 1, 10, 0, 0};
    EXPECT_TRUE(TmSetLocalTime(&dt));
    utc = TmGetTime();  // daylight-saving offset 0: only the zone
    EXPECT_TRUE(_TmSetDefaultTime(TRUE));
    OsSleep(5 * 1024);  // five seconds of ticks
    frozen = TmGetTime();
    _TmSetDefaultTime(FALSE);
    after = TmGetTime();
  });
  EXPECT_EQ(utc, At(2009, 6, 1, 10, 0, 0) - 3600);
  EXPECT_EQ(frozen, At(2004, 3, 1, 1, 0, 0));
  EXPECT_EQ(after, utc + 5);
}

TEST(TmClock, SecureTimeRecordsTheNetworkDifference) {
  INT32 diff = 0, sign = -1;
  RunOnMainTask(At(2009, 1, 10, 12), [&] {
    TmSetSecureTime(At(2009, 1, 10, 11, 59, 0), 0);
    diff = NvGetInt(NV_SI_NITZ_TIME_DIFFERENCE);
    sign = NvGetInt(NV_SI_NITZ_TIME_DIFFERENCE_SIGN);
  });
  EXPECT_EQ(diff, 60);
  EXPECT_EQ(sign, 1);
}
