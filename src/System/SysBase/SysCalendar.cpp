// The platform's calendar (see SysCalendar.h): exact Gregorian conversions
// between seconds (or day numbers) from 1900-01-01 and calendar dates over
// the whole unsigned 32-bit range, day of week, date and time adjustment.
//
// Seconds to date work in four-year cycles: 1900-1903 have 4 x 365 days,
// then every cycle of 1461 days starts with a leap year (1900 is not one;
// the range ends in 2036, before 2100). The inverse counts whole years plus
// one day per leap year from 1904 and adds the cumulative month table.
// Relies on the system base's reports.
#include "SysCalendar.h"

#include "SysBase.h"

namespace {

constexpr ULONG kFirstCycleDays = 4 * 365;  // 1900..1903
constexpr ULONG kCycleDays = 1461;

// Days before each month, minus one (so adding the day of month gives the
// day of the year from 0); 13 entries, the last ends the year.
constexpr int kMonthTable[13] = {-1, 30, 58, 89, 119, 150, 180, 211, 242, 272, 303, 333, 364};
constexpr int kLeapMonthTable[13] = {-1, 30, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

bool IsLeapYear(int year) { return year >= 1904 && year % 4 == 0; }

// Year and day of the year (from 0) of a day number.
void SplitDays(ULONG days, int* pYear, int* pYday) {
  if (days < kFirstCycleDays) {
    *pYear = 1900 + (int)(days / 365);
    *pYday = (int)(days % 365);
    return;
  }
  ULONG d = days - kFirstCycleDays;
  int year = 1904 + 4 * (int)(d / kCycleDays);
  ULONG r = d % kCycleDays;
  if (r < 366) {
    *pYear = year;
    *pYday = (int)r;
    return;
  }
  r -= 366;
  *pYear = year + 1 + (int)(r / 365);
  *pYday = (int)(r % 365);
}

void YdayToMonthDay(int year, int yday, INT32* pMonth, INT32* pDay) {
  const int* table = IsLeapYear(year) ? kLeapMonthTable : kMonthTable;
  int m = 1;
  while (m < 12 && yday > table[m]) ++m;
  *pMonth = m;
  *pDay = yday - table[m - 1];
}

// Days from 1900-01-01 to January 1 of `year` (signed, for years before 1900).
LONG DaysBeforeYear(LONG year) {
  LONG y = year - 1900;
  LONG leaps = year > 1904 ? (year - 1904 - 1) / 4 + 1 : 0;
  return y * 365 + leaps;
}

// Month table index with an out-of-range month kept inside the table.
int MonthIndex(INT32 month) { return month < 1 ? 0 : month > 13 ? 12 : month - 1; }

}  // namespace

BOOL TmSecondsToDateTime(ULONG seconds, TmDateTime* pDateTime) {
  if (!REQUIRE(pDateTime != NULL)) return FALSE;
  seconds &= 0xFFFFFFFFul;
  ULONG days = seconds / TM_SECONDS_PER_DAY, rest = seconds % TM_SECONDS_PER_DAY;
  int year, yday;
  SplitDays(days, &year, &yday);
  pDateTime->year = year;
  YdayToMonthDay(year, yday, &pDateTime->month, &pDateTime->day);
  pDateTime->hour = (INT32)(rest / 3600);
  pDateTime->minute = (INT32)(rest / 60 % 60);
  pDateTime->second = (INT32)(rest % 60);
  return TRUE;
}

ULONG TmDateTimeToSeconds(const TmDateTime* pDateTime) {
  if (!REQUIRE(pDateTime != NULL)) return 0;
  // Counted in LONG, so that no year, however far, overflows the count.
  const LONG tmptm1 = (LONG)pDateTime->year - 1900;
  if (tmptm1 < BASE_YEAR) {
    _SysSaveAssertMsg("year=%d", (int)pDateTime->year);
    REQUIRE_TEXT(tmptm1 >= BASE_YEAR, "((int)tmptm1) >= BASE_YEAR");
    return 0;
  }
  if (tmptm1 > MAX_YEAR + 1) {
    _SysSaveAssertMsg("year=%d", (int)pDateTime->year);
    REQUIRE_TEXT(tmptm1 <= MAX_YEAR + 1, "((int)tmptm1) <= (MAX_YEAR+1)");
    return MAX_SECONDS;
  }
  // Month and day are not validated, but the month only indexes the table
  // inside its bounds.
  const int* table = IsLeapYear(pDateTime->year) ? kLeapMonthTable : kMonthTable;
  LONG days =
      DaysBeforeYear(pDateTime->year) + table[MonthIndex(pDateTime->month)] + pDateTime->day;
  UINT32 s = (UINT32)days;
  s = ((s * 24 + (UINT32)pDateTime->hour) * 60 + (UINT32)pDateTime->minute) * 60 +
      (UINT32)pDateTime->second;
  return s;
}

LONG TmDateToDays(const TmDate* pDate) {
  if (!REQUIRE(pDate != NULL)) return 0;
  const LONG tmptm1 = (LONG)pDate->year - 1900;
  CHECK_TEXT((tmptm1 < BASE_YEAR || tmptm1 > MAX_YEAR) == 0,
             "(((tmptm1 = pDate->year - 1900) < BASE_YEAR) || (tmptm1 > MAX_YEAR)) == 0");
  const int* table = IsLeapYear(pDate->year) ? kLeapMonthTable : kMonthTable;
  return DaysBeforeYear(pDate->year) + table[MonthIndex(pDate->month)] + pDate->day;
}

void TmDaysToDate(ULONG days, TmDate* pDate) {
  if (!REQUIRE(pDate != NULL)) return;
  int year, yday;
  SplitDays(days, &year, &yday);
  pDate->year = year;
  YdayToMonthDay(year, yday, &pDate->month, &pDate->day);
}

int TmGetDayOfWeek(const TmDate* pDate) {
  if (pDate == nullptr) return -1;
  LONG days = TmDateToDays(pDate);
  return (int)(((days + 1) % 7 + 7) % 7);
}

void TmAdjustDate(TmDate* pDate, LONG days) {
  if (!REQUIRE(pDate != NULL)) return;
  LONG d = TmDateToDays(pDate) + days;
  if (d < 0) d = 0;
  TmDaysToDate((ULONG)d, pDate);
}

void TmAdjustTime(TmDateTime* pDateTime, LONG seconds) {
  if (!REQUIRE(pDateTime != NULL)) return;
  LONG s = (LONG)TmDateTimeToSeconds(pDateTime) + seconds;
  if (s < 0) s = 0;
  if (s > (LONG)0xFFFFFFFFl) s = (LONG)0xFFFFFFFFl;
  TmSecondsToDateTime((ULONG)s, pDateTime);
}
