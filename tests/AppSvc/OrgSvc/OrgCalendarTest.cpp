// Tests of the organizer's calendar arithmetic: month lengths and date
// checks, the lunisolar table and both conversions (against known dates,
// against every month of the astronomical calendar that the table's
// generator computes with python3-ephem, and as a round trip over every day
// of the table), the n-th weekday of a month, the month grid and the
// position of a day in it, and the local time and UTC helpers at the edges
// of the organizer's range.
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "HostTools.h"
#include "OrgCalendar.h"
#include "OrgTestEnv.h"

namespace {

using namespace orgtest;

TEST(OrgCalendarDates, MonthLengthsAndChecks) {
  RunOrg([]() {
    struct {
      int y, m, days;
    } months[] = {{2000, 2, 29}, {1900, 2, 28},  {2024, 2, 29}, {2023, 2, 28},
                  {2023, 4, 30}, {2023, 12, 31}, {2023, 0, 0},  {2023, 13, 0}};
    for (auto& c : months) EXPECT_EQ(c.days, OrgGetMonthDayCnt(c.y, c.m)) << c.y << "-" << c.m;

    struct {
      int y, mo, d, h, mi, s;
      BOOL ok;
    } times[] = {{2030, 12, 31, 23, 60, 60, TRUE}, {1900, 1, 1, 0, 0, 0, TRUE},
                 {2031, 1, 1, 0, 0, 0, FALSE},     {1899, 12, 31, 0, 0, 0, FALSE},
                 {2024, 2, 30, 0, 0, 0, FALSE},    {2024, 2, 29, 24, 0, 0, FALSE},
                 {2024, 2, 29, 0, 61, 0, FALSE},   {2024, 2, 29, -1, 0, 0, FALSE}};
    for (auto& c : times)
      EXPECT_EQ(c.ok, _OrgIsDateTimeValid(c.y, c.mo, c.d, c.h, c.mi, c.s))
          << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;

    EXPECT_TRUE(_OrgIsDateValid(1, 1, 1));
    EXPECT_FALSE(_OrgIsDateValid(0, 1, 1));
    EXPECT_FALSE(_OrgIsDateValid(2023, 2, 29));
    EXPECT_EQ(1, OrgGetPassedDays(1, 1, 1));
    EXPECT_EQ(-1, OrgGetPassedDays(2023, 2, 29));
    EXPECT_EQ(2, OrgGetPassedDays(2000, 3, 1) - OrgGetPassedDays(2000, 2, 28));
    // Day numbers agree with the time manager's.
    TmDate a = {1900, 1, 1}, b = {2030, 12, 31};
    EXPECT_EQ(TmDateToDays(&b) - TmDateToDays(&a),
              OrgGetPassedDays(2030, 12, 31) - OrgGetPassedDays(1900, 1, 1));
  });
}

// The next (or previous) day, for the years the time manager does not
// take.
void StepDays(TmDate* d, int n) {
  for (; n > 0; n--)
    if (++d->day > OrgGetMonthDayCnt(d->year, d->month)) {
      d->day = 1;
      if (++d->month > 12) d->month = 1, d->year++;
    }
  for (; n < 0; n++)
    if (--d->day < 1) {
      if (--d->month < 1) d->month = 12, d->year--;
      d->day = OrgGetMonthDayCnt(d->year, d->month);
    }
}

int YearDays(int row) {
  static const int kDays[7] = {0, 29, 30, 58, 59, 59, 60};
  int n = 0;
  for (int m = 0; m < 12; m++) n += kDays[skk[row][m]];
  return n;
}

TEST(OrgCalendarLunar, TableHoldsTheKnownYearsAndOnlyValidCodes) {
  struct {
    int year;
    INT8 bytes[12];
    int days;
  } rows[] = {{1899, {2, 1, 2, 1, 2, 1, 2, 2, 1, 2, 1, 2}, 355},
              {1900, {1, 2, 1, 1, 2, 1, 2, 5, 2, 2, 1, 2}, 384},
              {2000, {2, 2, 1, 1, 2, 1, 1, 2, 1, 2, 2, 1}, 354},
              {2020, {2, 1, 2, 5, 2, 1, 1, 2, 1, 2, 1, 2}, 384},
              {2023, {1, 5, 2, 1, 2, 1, 2, 2, 1, 2, 1, 2}, 384},
              {2030, {1, 2, 1, 2, 2, 1, 2, 1, 2, 1, 2, 1}, 354}};
  for (auto& r : rows) {
    int row = r.year - ORG_LUNAR_FIRST_YEAR;
    for (int m = 0; m < 12; m++) EXPECT_EQ(r.bytes[m], skk[row][m]) << r.year << " " << m + 1;
    EXPECT_EQ(r.days, YearDays(row)) << r.year;
  }
  int leapRows = 0;
  for (int row = 0; row < ORG_LUNAR_YEAR_COUNT; row++) {
    int leaps = 0;
    for (int m = 0; m < 12; m++) {
      EXPECT_GE(skk[row][m], 1);
      EXPECT_LE(skk[row][m], 6);
      leaps += skk[row][m] >= 3;
    }
    EXPECT_LE(leaps, 1) << 1899 + row;
    leapRows += leaps;
    // A lunar year has 353 to 355 days, 383 to 385 with its leap month.
    int days = YearDays(row);
    EXPECT_TRUE((days >= 353 && days <= 355) || (days >= 383 && days <= 385)) << 1899 + row;
  }
  EXPECT_EQ(48, leapRows);
  // The leap months' codes: 29+29, 29+30, 30+29 and 30+30 days.
  int codes[7] = {};
  for (int row = 0; row < ORG_LUNAR_YEAR_COUNT; row++)
    for (int m = 0; m < 12; m++) codes[skk[row][m]]++;
  EXPECT_EQ(9, codes[3]);
  EXPECT_EQ(7, codes[4]);
  EXPECT_EQ(29, codes[5]);
  EXPECT_EQ(3, codes[6]);
}

// Runs the table's generator (tools/orglunar/orglunar.py, over the
// astronomy of python3-ephem) with `args`; its output.
std::string RunLunarGenerator(const std::string& args) {
  std::string py = hosttools::FindTool("/usr/bin/python3");
  if (py.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("/usr/bin/python3");
    return "";
  }
  std::string cmd = "'" + py + "' '" ORG_SOURCE_ROOT "/tools/orglunar/orglunar.py' " + args;
  hosttools::CmdResult r = hosttools::RunCmd(cmd + " 2>&1");
  EXPECT_EQ(0, r.status) << "python3-ephem (tools/deps.sh --tests installs it): " << r.out;
  return r.status == 0 ? r.out : "";
}

TEST(OrgCalendarLunar, TableIsTheGeneratorsOutput) {
  std::string fresh = RunLunarGenerator("");
  ASSERT_FALSE(fresh.empty());
  EXPECT_TRUE(fresh == hosttools::ReadText(ORG_SOURCE_ROOT "/src/AppSvc/OrgSvc/OrgLunarTable.inc"))
      << "OrgLunarTable.inc differs from the generator's output; run "
         "python3 tools/orglunar/orglunar.py > src/AppSvc/OrgSvc/OrgLunarTable.inc";
}

// The lunar months of the astronomical calendar: new moons and principal
// terms computed by ephem, the months numbered by the calendar's rules.
struct AstroMonth {
  TmDate start;
  int year, number, leap, days;
};

TEST(OrgCalendarLunar, EveryMonthIsTheAstronomicalCalendars) {
  std::vector<AstroMonth> months;
  {
    std::istringstream in(RunLunarGenerator("--months"));
    AstroMonth a{};
    while (in >> a.start.year >> a.start.month >> a.start.day >> a.year >> a.number >> a.leap >>
           a.days)
      months.push_back(a);
  }
  // 132 years of 12 months, and the 48 leap months.
  ASSERT_EQ(132u * 12 + 48, months.size());
  RunOrg([&months]() {
    EXPECT_EQ(1899, months.front().start.year);
    EXPECT_EQ(2, months.front().start.month);
    EXPECT_EQ(10, months.front().start.day);
    int wrong = 0;
    for (const AstroMonth& a : months) {
      // Its first and last day read as that month (a leap month under the
      // number of the month it follows), and a regular month's first day
      // converts back to its solar start.
      TmDate first{}, last{}, back{};
      OrgConvertSolar2Lunar(a.start.year, a.start.month, a.start.day, &first);
      TmDate end = a.start;
      StepDays(&end, a.days - 1);
      OrgConvertSolar2Lunar(end.year, end.month, end.day, &last);
      bool ok = first.year == a.year && first.month == a.number && first.day == 1 &&
                last.year == a.year && last.month == a.number && last.day == a.days;
      if (!a.leap) {
        OrgConvertLunar2Solar(a.year, a.number, 1, &back);
        ok = ok && back.year == a.start.year && back.month == a.start.month &&
             back.day == a.start.day;
      }
      if (!ok && ++wrong <= 5)
        ADD_FAILURE() << "lunar " << a.year << "-" << a.number << (a.leap ? " (leap)" : "")
                      << " begins on " << a.start.year << "-" << a.start.month << "-" << a.start.day
                      << " with " << a.days << " days; the table reads its first day as "
                      << first.year << "-" << first.month << "-" << first.day << " and its last as "
                      << last.year << "-" << last.month << "-" << last.day;
    }
    EXPECT_EQ(0, wrong);
  });
}

TEST(OrgCalendarLunar, KnownDatesConvertBothWays) {
  RunOrg([]() {
    struct {
      TmDate solar, lunar;
    } cases[] = {
        {{1899, 2, 10}, {1899, 1, 1}},  // the table's first day
        {{2000, 2, 5}, {2000, 1, 1}},    {{2024, 2, 10}, {2024, 1, 1}},
        {{2023, 9, 29}, {2023, 8, 15}},  {{2020, 4, 23}, {2020, 4, 1}},
        {{2030, 12, 31}, {2030, 12, 7}},
    };
    for (auto& c : cases) {
      TmDate l{}, s{};
      OrgConvertSolar2Lunar(c.solar.year, c.solar.month, c.solar.day, &l);
      EXPECT_EQ(c.lunar.year, l.year) << c.solar.year << "-" << c.solar.month;
      EXPECT_EQ(c.lunar.month, l.month) << c.solar.year << "-" << c.solar.month;
      EXPECT_EQ(c.lunar.day, l.day) << c.solar.year << "-" << c.solar.month;
      OrgConvertLunar2Solar(c.lunar.year, c.lunar.month, c.lunar.day, &s);
      EXPECT_EQ(c.solar.year, s.year);
      EXPECT_EQ(c.solar.month, s.month);
      EXPECT_EQ(c.solar.day, s.day);
    }
    // 2020's leap month follows the fourth: its 29 days read as month 4 a
    // second time, and the fifth month follows.
    TmDate d = {2020, 5, 23};
    for (int k = 1; k <= 29; k++, TmAdjustDate(&d, 1)) {
      TmDate l{};
      OrgConvertSolar2Lunar(d.year, d.month, d.day, &l);
      EXPECT_EQ(2020, l.year);
      EXPECT_EQ(4, l.month);
      EXPECT_EQ(k, l.day);
    }
    TmDate l{};
    OrgConvertSolar2Lunar(2020, 6, 21, &l);
    EXPECT_EQ(5, l.month);
    EXPECT_EQ(1, l.day);
    // Outside the table: no date, and nothing read past it.
    OrgConvertSolar2Lunar(1899, 2, 9, &l);
    EXPECT_EQ(0, l.year);
    for (TmDate far : {TmDate{INT_MIN, 1, 1}, TmDate{INT_MAX, 12, 31}, TmDate{2000, 1, INT_MIN},
                       TmDate{2000, 1, INT_MAX}, TmDate{2000, INT_MIN, 1}, TmDate{2000, 13, 1}}) {
      l = {7, 7, 7};
      OrgConvertSolar2Lunar(far.year, far.month, far.day, &l);
      EXPECT_EQ(0, l.year) << far.year << "-" << far.month << "-" << far.day;
      EXPECT_EQ(0, l.day);
    }
    OrgConvertLunar2Solar(2031, 1, 1, &l);
    EXPECT_EQ(0, l.year);
    OrgConvertLunar2Solar(2000, 13, 1, &l);
    EXPECT_EQ(0, l.month);
  });
}

TEST(OrgCalendarLunar, EveryDayOfTheTableRoundTrips) {
  RunOrg([]() {
    TmDate d = {1899, 2, 10};
    TmDate prev{};
    int mismatches = 0, leapDays = 0;
    while (d.year <= 2030) {
      TmDate l{}, s{};
      OrgConvertSolar2Lunar(d.year, d.month, d.day, &l);
      OrgConvertLunar2Solar(l.year, l.month, l.day, &s);
      bool same = s.year == d.year && s.month == d.month && s.day == d.day;
      // A day of a leap month reads as its regular month, whose solar day
      // came 29 or 30 days earlier.
      if (!same) {
        TmDate back = d;
        StepDays(&back, -29);
        TmDate back30 = d;
        StepDays(&back30, -30);
        bool leap = (s.year == back.year && s.month == back.month && s.day == back.day) ||
                    (s.year == back30.year && s.month == back30.month && s.day == back30.day);
        leapDays += leap;
        mismatches += !leap;
      }
      // Lunar days advance by one or start a month at 1.
      if (prev.year != 0 && !(l.day == prev.day + 1 || l.day == 1)) mismatches++;
      prev = l;
      StepDays(&d, 1);
    }
    EXPECT_EQ(0, mismatches);
    EXPECT_GT(leapDays, 48 * 29 - 1);
    EXPECT_LE(leapDays, 48 * 30);
  });
}

TEST(OrgCalendarWeeks, NthWeekdayOfAMonth) {
  RunOrg([]() {
    struct {
      int y, m, week, weekday, day;
      BOOL ok;
    } cases[] = {{2024, 2, ORG_REPEAT_LAST_WEEK, 4, 29, TRUE},  // last Thursday
                 {2024, 2, ORG_REPEAT_1ST_WEEK, 4, 1, TRUE},
                 {2023, 2, ORG_REPEAT_4TH_WEEK, 2, 28, TRUE},   // fourth Tuesday
                 {2024, 2, ORG_REPEAT_LAST_WEEK, 5, 23, TRUE},  // Friday before wL
                 {2024, 2, ORG_REPEAT_LAST_WEEK, 0, 25, TRUE},
                 {2009, 5, ORG_REPEAT_2ND_WEEK, 2, 12, TRUE},
                 {2024, 2, ORG_REPEAT_LAST_WEEK + 1, 4, 0, FALSE},
                 // Week positions and weekdays that name no day, up to the
                 // ends of int, give no day.
                 {2024, 2, -1, 4, 0, FALSE},
                 {2024, 2, INT_MIN, 4, 0, FALSE},
                 {2024, 2, INT_MAX, 4, 0, FALSE},
                 {2024, 2, ORG_REPEAT_1ST_WEEK, 7, 0, FALSE},
                 {2024, 2, ORG_REPEAT_1ST_WEEK, -1, 0, FALSE},
                 {2024, 2, ORG_REPEAT_1ST_WEEK, INT_MAX, 0, FALSE},
                 {2024, 2, ORG_REPEAT_LAST_WEEK, INT_MIN, 0, FALSE}};
    for (auto& c : cases) {
      int day = -7;
      EXPECT_EQ(c.ok, OrgSchGetNthWeekNthDay(c.y, c.m, &day, c.week, c.weekday))
          << c.y << "-" << c.m << " " << c.week << " " << c.weekday;
      EXPECT_EQ(c.day, day) << c.y << "-" << c.m << " " << c.week << " " << c.weekday;
    }
  });
}

std::vector<int> UsedRows(const OrgCalInfo& info) {
  std::vector<int> rows;
  for (int r = 0; r < ORG_CAL_ROWS; r++) {
    bool any = false;
    for (int w = 0; w < 7; w++) any = any || info.calendar[OrgCalCell(w, r)].bUsed;
    if (any) rows.push_back(r);
  }
  return rows;
}

TEST(OrgCalendarGrid, MonthGridAndPositions) {
  RunOrg([]() {
    OrgCalInfo info{};
    // July 2023: 31 days from a Saturday, six rows.
    ASSERT_TRUE(OrgLoadGetCalendar(&info, 2023, 7, 31, 1));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), UsedRows(info));
    EXPECT_EQ(1, info.calendar[OrgCalCell(6, 0)].day);
    EXPECT_FALSE(info.calendar[OrgCalCell(5, 0)].bUsed);
    EXPECT_EQ(31, info.calendar[OrgCalCell(1, 5)].day);
    EXPECT_EQ(1, info.curPos.x);
    EXPECT_EQ(5, info.curPos.y);
    EXPECT_EQ(26, info.startWeekCount);
    // February 2015: 28 days from a Sunday, rows 0 to 3 only. A day past
    // the end leaves the position on the last day.
    ASSERT_TRUE(OrgLoadGetCalendar(&info, 2015, 2, 40, 1));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), UsedRows(info));
    EXPECT_EQ(6, info.curPos.x);
    EXPECT_EQ(3, info.curPos.y);
    EXPECT_EQ(6, info.startWeekCount);
    // Without bSetPos the position stays.
    info.curPos = {9, 9};
    ASSERT_TRUE(OrgLoadGetCalendar(&info, 2024, 1, 3, 0));
    EXPECT_EQ(9, info.curPos.x);
    EXPECT_EQ(1, info.startWeekCount);
    // The weekday stepping agrees with the time manager before and after
    // 2000.
    for (int year : {1899, 1900, 1999, 2000, 2001, 2031}) {
      ASSERT_TRUE(OrgLoadGetCalendar(&info, year, 3, 1, 1));
      // 0001-01-01 was a Monday.
      EXPECT_EQ(OrgGetPassedDays(year, 3, 1) % 7, info.curPos.x) << year;
    }
    TmDate first = {2009, 5, 1};
    ASSERT_TRUE(OrgLoadGetCalendar(&info, 2009, 5, 1, 1));
    EXPECT_EQ(TmGetDayOfWeek(&first), info.curPos.x);
    capture::ExpectReports(ASSERTION_REQUIRE);
    EXPECT_FALSE(OrgLoadGetCalendar(&info, 2024, 13, 1, 1));
    EXPECT_FALSE(OrgLoadGetCalendar(&info, 1898, 12, 1, 1));
    EXPECT_FALSE(OrgLoadGetCalendar(nullptr, 2024, 1, 1, 1));

    struct {
      int y, m, d, weekday, count;
    } pos[] = {{2024, 2, 1, 4, 0},
               {2024, 2, 5, 1, 0},  // February 2024 starts Thursday
               {2024, 2, 29, 4, 4},
               {2024, 2, 22, 4, 3},
               {2024, 2, 12, 1, 1}};
    for (auto& p : pos) {
      UINT8 count = 99;
      int weekday = -1;
      EXPECT_EQ(p.weekday, OrgGetDatePostion(&count, &weekday, p.y, p.m, p.d)) << p.d;
      EXPECT_EQ(p.weekday, weekday);
      EXPECT_EQ(p.count, count) << p.d;
    }
  });
}

TEST(OrgCalendarZones, LocalAndUtcAtTheEdgesOfTheRange) {
  RunOrg([]() {
    TmDateTime dt{};
    EXPECT_FALSE(_OrgConvertUTCToTmDateTime(4133980801ul, &dt));
    EXPECT_EQ((std::vector<int>{2030, 12, 31, 23, 59, 59}),
              (std::vector<int>{dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second}));
    EXPECT_EQ((ORG_ERR_DATE << 16) | MID_ORGSVC, SysGetLastError());
    SetZone(540);
    EXPECT_TRUE(_OrgConvertUTCToTmDateTime(Secs(2009, 5, 1, 1, 0, 0), &dt));
    EXPECT_EQ(10, dt.hour);
    EXPECT_TRUE(_OrgConvertUTCToLocalWithDstOffset(Secs(2009, 5, 1, 1, 0, 0), 60, &dt));
    EXPECT_EQ(10, dt.hour);  // the time manager adds summer time only in its rule's period
    EXPECT_EQ(Secs(2009, 5, 1, 1, 0, 0), _OrgConvertTmDateTimeToUTC({2009, 5, 1, 10, 0, 0}));
    dt = {2009, 5, 1, 10, 0, 0};
    _OrgConvertTmDateTimeTo0Zone(&dt);
    EXPECT_EQ(1, dt.hour);
    TmDate d = {2009, 12, 31};
    _OrgConvertTmDateToLocal(&d);  // 23:59:59 UTC is the next morning here
    EXPECT_EQ(2010, d.year);
    d = {2009, 12, 31};
    EXPECT_EQ(Secs(2009, 12, 31), _OrgConverteTmDateToSeconds(&d));

    // The range of the record tables.
    EXPECT_TRUE(_OrgCheckLocalToUTC({2030, 12, 31, 20, 0, 0}));
    EXPECT_FALSE(_OrgCheckUTCToLocal({2030, 12, 31, 20, 0, 0}));
    EXPECT_FALSE(_OrgCheckLocalToUTC({1900, 1, 1, 12, 0, 0}));
    EXPECT_FALSE(_OrgSchCheckTime(2030, 12, 31));
    EXPECT_TRUE(_OrgSchCheckTime(2030, 12, 30));
    SetZone(-300);
    EXPECT_FALSE(_OrgCheckLocalToUTC({2030, 12, 31, 20, 0, 0}));
    EXPECT_TRUE(_OrgCheckUTCToLocal({2030, 12, 31, 20, 0, 0}));
    d = {2009, 12, 31};
    _OrgConvertTmDateTo0Zone(&d);
    EXPECT_EQ(2010, d.year);
    SetZone(0);
    EXPECT_TRUE(_OrgCheckLocalToUTC({1900, 1, 1, 12, 0, 0}));
    EXPECT_TRUE(_OrgSchCheckTime(2030, 12, 31));

    dt = {1899, 12, 31, 0, 0, 0};
    EXPECT_FALSE(OrgConvertTmDateTimeToLocal(&dt));
    SetZone(60);
    dt = {2009, 5, 1, 23, 30, 0};
    EXPECT_TRUE(OrgConvertTmDateTimeToLocal(&dt));
    EXPECT_EQ((std::vector<int>{2009, 5, 2, 0, 30}),
              (std::vector<int>{dt.year, dt.month, dt.day, dt.hour, dt.minute}));
  });
}

}  // namespace
