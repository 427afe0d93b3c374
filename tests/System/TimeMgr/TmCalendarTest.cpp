// Tests of the calendar: the range ends, leap days, the generated sweep
// against Python's datetime both ways, day of week, adjustment, the argument
// reports and the text forms.
#include <cstring>
#include <string>

#include "TmTestSupport.h"

using tmtest::At;

namespace {
// One generated row: seconds count from 1900-01-01 00:00:00, and weekday uses the numbering of
// TmGetDayOfWeek, where Monday is 1.
struct CalendarRow {
  UINT32 seconds;
  int year, month, day, hour, minute, second, weekday;
};
const CalendarRow kCalendar[] = {
#include "CalendarTable.inc"
};
}  // namespace

TEST(TmCalendar, RangeEndsConvertExactly) {
  EXPECT_EQ(At(1900, 1, 1), 0u);
  // The years 1900 to 2030 are 131 years with 32 leap days: 131 * 365 + 32 = 47847 days, times
  // 86400 gives 4133980800, which is 0xF6678A80.
  EXPECT_EQ(At(2031, 1, 1), 0xF6678A80u);
  EXPECT_EQ(At(2031, 1, 1), MAX_SECONDS);
  TmDateTime dt;
  // 126230400 seconds are 1461 days. The years 1900 to 1903 take 1460 of them, as 1900 has no leap
  // day, and one day is left after 1904-01-01. A leap day counted in 1900 would give January 1
  // instead.
  ASSERT_TRUE(TmSecondsToDateTime(126230400, &dt));
  EXPECT_EQ((std::vector<int>{dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second}),
            (std::vector<int>{1904, 1, 2, 0, 0, 0}));
  // The largest 32-bit count lies past MAX_SECONDS and still converts: 49710 whole days and 23295
  // seconds, which is 06:28:15.
  ASSERT_TRUE(TmSecondsToDateTime(4294967295ul, &dt));
  EXPECT_EQ((std::vector<int>{dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second}),
            (std::vector<int>{2036, 2, 7, 6, 28, 15}));
}

TEST(TmCalendar, LeapDaysRoundTripAnd1900HasNone) {
  TmDateTime dt;
  ULONG s = At(2000, 2, 29, 12, 34, 56);
  TmSecondsToDateTime(s, &dt);
  EXPECT_EQ((std::vector<int>{dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second}),
            (std::vector<int>{2000, 2, 29, 12, 34, 56}));
  TmSecondsToDateTime(At(1900, 2, 28) + 86400, &dt);
  EXPECT_EQ(dt.month, 3);
  EXPECT_EQ(dt.day, 1);
}

// The sweep covers every time of day and every year boundary of the range.
TEST(TmCalendar, ConversionsAgreeWithPythonDatetimeBothWays) {
  capture::ExpectReports(
      ASSERTION_CHECK, "(((tmptm1 = pDate->year - 1900) < BASE_YEAR) || (tmptm1 > MAX_YEAR)) == 0");
  // An empty or cut-off table would leave bad at 0 and pass, so the row count is checked first.
  ASSERT_GT(std::size(kCalendar), 1000u);
  int bad = 0;
  for (const CalendarRow& r : kCalendar) {
    TmDateTime dt;
    TmSecondsToDateTime(r.seconds, &dt);
    if (dt.year != r.year || dt.month != r.month || dt.day != r.day || dt.hour != r.hour ||
        dt.minute != r.minute || dt.second != r.second) {
      // Every mismatch is counted but only the first four are printed, so one broken rule does not
      // flood the log.
      if (++bad < 5) ADD_FAILURE() << "seconds " << r.seconds;
      continue;
    }
    TmDateTime back = {r.year, r.month, r.day, r.hour, r.minute, r.second};
    // TmDateTimeToSeconds holds a year such as 2033 at MAX_SECONDS, so later rows have no way
    // back. The year is tested first so that the call, and its range report, is not made for them.
    if (r.year <= 2031 && TmDateTimeToSeconds(&back) != r.seconds) {
      if (++bad < 5) ADD_FAILURE() << "to seconds " << r.seconds;
    }
    TmDate date = {r.year, r.month, r.day};
    if (TmGetDayOfWeek(&date) != r.weekday) {
      if (++bad < 5) ADD_FAILURE() << "weekday " << r.seconds;
    }
    TmDate fromDays;
    // The division drops the time of day, so rows at any hour of one day must give the same date.
    TmDaysToDate(r.seconds / 86400, &fromDays);
    if (fromDays.year != r.year || fromDays.month != r.month || fromDays.day != r.day) {
      if (++bad < 5) ADD_FAILURE() << "days " << r.seconds;
    }
  }
  EXPECT_EQ(bad, 0);
}

TEST(TmCalendar, DayNumbersAndWeekdays) {
  TmDate d = {1900, 1, 1};
  EXPECT_EQ(TmDateToDays(&d), 0);
  EXPECT_EQ(TmGetDayOfWeek(&d), 1);  // Monday
  EXPECT_EQ(TmGetDayOfWeek(nullptr), -1);
  TmDate leap = {2008, 2, 28};
  TmAdjustDate(&leap, 1);
  EXPECT_EQ(leap.day, 29);
  // 2008-02-29 is day 39505, so the sum is far below zero and is held at day 0.
  TmAdjustDate(&leap, -100000);
  EXPECT_EQ((std::vector<int>{leap.year, leap.month, leap.day}), (std::vector<int>{1900, 1, 1}));
  TmDateTime t = {2009, 12, 31, 23, 59, 30};
  TmAdjustTime(&t, 45);
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
            (std::vector<int>{2010, 1, 1, 0, 0, 15}));
  // From 2010-01-01 00:00:15, second 3471292815, this goes below zero. A 32-bit wrap would land in
  // 2019, so the year shows that the result was held at the start.
  TmAdjustTime(&t, -4000000000l);
  EXPECT_EQ(t.year, 1900);
}

TEST(TmCalendar, OutOfRangeYearsAreReportedAndClamped) {
  capture::ExpectReports(
      ASSERTION_CHECK, "(((tmptm1 = pDate->year - 1900) < BASE_YEAR) || (tmptm1 > MAX_YEAR)) == 0");
  capture::ExpectReports(ASSERTION_REQUIRE, "((int)tmptm1) <= (MAX_YEAR+1)");
  capture::ExpectReports(ASSERTION_REQUIRE, "((int)tmptm1) >= BASE_YEAR");
  capture::ExpectReports(ASSERTION_REQUIRE, "pDateTime != NULL");
  capture::Install();
  // The report counts below are exact, so reports from before this point must not be among them.
  capture::Reset();
  TmDateTime early = {1899, 12, 31, 0, 0, 0};
  TmDateTime late = {2033, 1, 1, 0, 0, 0};
  EXPECT_EQ(TmDateTimeToSeconds(&early), 0u);
  EXPECT_EQ(TmDateTimeToSeconds(&late), MAX_SECONDS);
  EXPECT_EQ(TmDateTimeToSeconds(nullptr), 0u);
  TmDate far = {2031, 1, 1};
  // The year is reported by the check but the day number is still computed: 4133980800 / 86400 =
  // 47847.
  EXPECT_EQ(TmDateToDays(&far), (LONG)(MAX_SECONDS / 86400));  // counted by the same rule
  auto req = capture::ReportsOfKind(ASSERTION_REQUIRE);
  // One report each for the early, the late and the null argument, in the order of the calls
  // above.
  ASSERT_EQ(req.size(), 3u);
  EXPECT_EQ(req[0].expression, "((int)tmptm1) >= BASE_YEAR");
  EXPECT_EQ(req[0].message, "year=1899");
  EXPECT_EQ(req[1].expression, "((int)tmptm1) <= (MAX_YEAR+1)");
  EXPECT_EQ(req[2].expression, "pDateTime != NULL");
  auto chk = capture::ReportsOfKind(ASSERTION_CHECK);
  ASSERT_EQ(chk.size(), 1u);
  EXPECT_EQ(chk[0].expression,
            "(((tmptm1 = pDate->year - 1900) < BASE_YEAR) || (tmptm1 > MAX_YEAR)) == 0");
}

// The farthest years are refused like any year out of the range, without
// overflowing the year count.
TEST(TmCalendar, TheFarthestYearsAreRefusedLikeAnyOther) {
  capture::ExpectReports(
      ASSERTION_CHECK, "(((tmptm1 = pDate->year - 1900) < BASE_YEAR) || (tmptm1 > MAX_YEAR)) == 0");
  capture::ExpectReports(ASSERTION_REQUIRE, "((int)tmptm1) <= (MAX_YEAR+1)");
  capture::ExpectReports(ASSERTION_REQUIRE, "((int)tmptm1) >= BASE_YEAR");
  capture::Install();
  capture::Reset();
  // INT32_MIN - 1900 does not fit an int. Wrapped, it would be 2147481748, which looks like a late
  // year and would give MAX_SECONDS instead of 0.
  TmDateTime first = {INT32_MIN, 1, 1, 0, 0, 0};
  TmDateTime last = {INT32_MAX, 12, 31, 23, 59, 59};
  EXPECT_EQ(TmDateTimeToSeconds(&first), 0u);
  EXPECT_EQ(TmDateTimeToSeconds(&last), MAX_SECONDS);
  TmDate d = {INT32_MIN, 1, 1};
  // The returned day numbers are not compared; these two calls are made for the check reports
  // counted below.
  TmDateToDays(&d);
  d.year = INT32_MAX;
  TmDateToDays(&d);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 2u);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_CHECK).size(), 2u);
}

// Month 0 must convert as month 1, and month 1000 as month 13. The second expectation compares two
// out-of-range months, so it fixes that they agree, not which date they stand for.
TEST(TmCalendar, AMonthOutsideTheTableIsNeverReadOutsideIt) {
  TmDateTime zero = {2009, 0, 1, 0, 0, 0};
  TmDateTime huge = {2009, 1000, 1, 0, 0, 0};
  EXPECT_EQ(TmDateTimeToSeconds(&zero), At(2009, 1, 1));
  EXPECT_EQ(TmDateTimeToSeconds(&huge), At(2009, 13, 1));
}

TEST(TmText, TimesAndDatesInEveryFormat) {
  // Language 1 puts am or pm after the time and keeps the requested date order; the Korean test
  // sets 0.
  _NvTestOverrideInt(NV_SI_LOCALE_LANGUAGE, 1);
  char s[64];
  struct Row {
    TmTime t;
    UINT32 format;
    const char* text;
  };
  // TfColon folds 13 to 01 but leaves hour 0 as 00, while TfColonAMPM writes hour 0 as 12.
  const Row rows[] = {
      {{0, 5, 0}, TfColon, "00:05"},         {{12, 5, 0}, TfColon, "12:05"},
      {{13, 5, 0}, TfColon, "01:05"},        {{0, 5, 0}, TfColonAMPM, "12:05 am"},
      {{12, 0, 0}, TfColonAMPM, "12:00 pm"}, {{23, 59, 0}, TfColonAMPM, "11:59 pm"},
      {{23, 59, 0}, TfColon24h, "23:59"},
  };
  for (const Row& r : rows) {
    TmTimeToString(&r.t, r.format, s);
    EXPECT_STREQ(s, r.text);
  }
  // Day, month and two-digit year all differ, so a swapped pair shows in the text.
  TmDate d = {2009, 3, 7};
  TmDateToString(&d, DfDMYWithSlashes, s);
  EXPECT_STREQ(s, "07/03/09");
  TmDateToString(&d, DfMDYWithSlashes, s);
  EXPECT_STREQ(s, "03/07/09");
  TmDateToString(&d, DfYDMWithSlashes, s);
  EXPECT_STREQ(s, "09/07/03");
  TmDate old = {1999, 12, 31};
  TmDateToString(&old, DfYMDWithSlashes, s);
  EXPECT_STREQ(s, "99/12/31");
  TmDateTime dt = {2009, 3, 7, 14, 30, 0};
  TmDateTimeToString(&dt, DfYMDWithSlashes, TfColon24h, s);
  EXPECT_STREQ(s, "09/03/07 14:30");
}

// The farthest years are written as their count from 1900 or 2000 (the
// text keeps to its 32 bytes), without overflowing the count.
TEST(TmText, TheFarthestYearsAreWrittenWithoutOverflow) {
  _NvTestOverrideInt(NV_SI_LOCALE_LANGUAGE, 1);
  struct Row {
    TmDate d;
    UINT32 format;
    const char* text;
  };
  // The first count is -2147483648 - 1900 = -2147485548, below the int range, so it needs a wider
  // type. The third is 2147483647 - 2000 = 2147481647.
  const Row rows[] = {
      {{INT32_MIN, 1, 2}, DfDMYWithSlashes, "02/01/-2147485548"},
      {{INT32_MIN, 1, 2}, DfYMDWithSlashes, "-2147485548/01/02"},
      {{INT32_MAX, 12, 31}, DfMDYWithSlashes, "12/31/2147481647"},
      {{1999, 12, 31}, DfYDMWithSlashes, "99/31/12"},
  };
  for (const Row& r : rows) {
    char s[32];
    TmDateToString(&r.d, r.format, s);
    EXPECT_STREQ(s, r.text);
  }
}

TEST(TmText, KoreanPutsTheMorningOrAfternoonWordFirst) {
  _NvTestOverrideInt(NV_SI_LOCALE_LANGUAGE, 0);
  char s[64];
  TmTime morning = {0, 5, 0}, afternoon = {12, 30, 0};
  TmTimeToString(&morning, TfColonAMPM, s);
  EXPECT_STREQ(s, "\xBF\xC0\xC0\xFC 12:05");
  TmTimeToString(&afternoon, TfColonAMPM, s);
  EXPECT_STREQ(s, "\xBF\xC0\xC8\xC4 12:30");
  TmDate d = {2009, 3, 7};
  // With this language the day-first format is written year first; language 1 gives 07/03/09 for
  // the same call.
  TmDateToString(&d, DfDMYWithSlashes, s);
  EXPECT_STREQ(s, "09/03/07");
}

TEST(TmText, LibraryTimeRecordsUseThe1900Epoch) {
  ULONG s = At(2009, 3, 7, 14, 30, 5);
  struct tm tmv;
  ASSERT_TRUE(AcGetGmtTime(&s, &tmv));
  EXPECT_EQ(tmv.tm_year, 109);
  EXPECT_EQ(tmv.tm_mon, 2);
  EXPECT_EQ(tmv.tm_mday, 7);
  EXPECT_EQ(tmv.tm_hour, 14);
  EXPECT_EQ(tmv.tm_wday, 6);  // Saturday
  // Days of the year count from 0, so March 7 is 31 + 28 + 6 = 65.
  EXPECT_EQ(tmv.tm_yday, 31 + 28 + 6);
  struct tm* p = AcGmtime(&s);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->tm_min, 30);
}

// The whole unsigned range converts, past the clock's years (to 2036),
// with no report from the calendar's range checks.
TEST(TmText, LibraryTimeRecordsCoverTheWholeUnsignedRange) {
  struct Row {
    ULONG s;
    int year, mon, mday, wday, yday;
  };
  // The expected fields are in struct tm form: years from 1900, months and year days from 0.
  // December 31 of the leap year 2032 is therefore day 365.
  const Row rows[] = {
      {0xF6678A80ul, 131, 0, 1, 3, 0},      // 2031-01-01, Wednesday
      {4159041803ul, 131, 9, 18, 6, 290},   // 2031-10-18, Saturday
      {4197139199ul, 132, 11, 31, 5, 365},  // 2032-12-31, Friday of a leap year
      {0xFFFFFFFFul, 136, 1, 7, 4, 37},     // 2036-02-07 06:28:15, Thursday
  };
  for (const Row& r : rows) {
    struct tm tmv;
    ASSERT_TRUE(AcGetGmtTime(&r.s, &tmv));
    EXPECT_EQ((std::vector<int>{tmv.tm_year, tmv.tm_mon, tmv.tm_mday, tmv.tm_wday, tmv.tm_yday}),
              (std::vector<int>{r.year, r.mon, r.mday, r.wday, r.yday}))
        << r.s;
  }
}
