// The organizer's calendar arithmetic: days per month, date and date-time
// validation, day numbers, the conversion between the solar (Gregorian)
// and the lunisolar calendar for 1899 to 2030, the day of the n-th weekday
// of a month, the 7-by-6 month grid of the calendar screen, and the
// conversions between local time and UTC that decide how the record tables
// store their times.
//
// Plain functions without state but the shared month-length table.
// Weekdays are 0 = Sunday to 6 = Saturday; seconds are the time manager's
// seconds since 1900-01-01 00:00:00; time-zone and daylight-saving offsets
// are the time manager's current ones, in minutes.
//
// Relies on the system base (calendar conversions, debug print, last
// error) and the time manager (offsets and their conversions).
#pragma once

#include "OrgSvc.h"
#include "TimeMgr.h"

// One row of the month-length table.
struct OrgMonthDay {
  int month;
  int days;
};
// Rewritten for February by every call that needs it.
extern OrgMonthDay gMonthDay[12];

// The lunisolar table: lunar years 1899 to 2030 of the Korean lunisolar
// calendar (months from the new moons in UTC+9, UTC+8 before 1912), one
// byte a month: 1 a 29-day month, 2 a 30-day month, 3 to 6 a month
// followed by a leap month of 29+29, 29+30, 30+29 and 30+30 days. 48 years
// have a leap month, with the codes 3 to 6 9, 7, 29 and 3 times.
// tools/orglunar/orglunar.py writes it (OrgLunarTable.inc).
constexpr int ORG_LUNAR_FIRST_YEAR = 1899;
constexpr int ORG_LUNAR_LAST_YEAR = 2030;
constexpr int ORG_LUNAR_YEAR_COUNT = ORG_LUNAR_LAST_YEAR - ORG_LUNAR_FIRST_YEAR + 1;
extern const INT8 skk[ORG_LUNAR_YEAR_COUNT][12];

// One cell of the month grid, its position, and the grid. Cells are kept
// weekday-major: weekday w (0 Sunday) of week row r (0 to 5) is cell
// w * 6 + r.
struct OrgCalendar {
  BOOL bUsed;
  int day;
};
struct OrgCalPos {
  int x;  // weekday column
  int y;  // week row
};
constexpr int ORG_CAL_ROWS = 6;
constexpr int ORG_CAL_CELLS = 7 * ORG_CAL_ROWS;
struct OrgCalInfo {
  OrgCalendar calendar[ORG_CAL_CELLS];
  OrgCalPos curPos;
  int startWeekCount;
};
inline int OrgCalCell(int weekday, int row) { return weekday * ORG_CAL_ROWS + row; }

// The last minute that record times may reach in UTC: 2030-12-31 23:59:00.
constexpr ULONG ORG_UTC_LIMIT_SECONDS = 4133980740ul;
// 2031-01-01 00:00:00: no organizer time lies at or after it.
constexpr ULONG ORG_TIME_LIMIT_SECONDS = 4133980800ul;

// Days in a month (1 to 12) of a year; 0 for another month.
int OrgGetMonthDayCnt(int year, int month);
// year > 0, month 1 to 12, day 1 to the month's length.
BOOL _OrgIsDateValid(int year, int month, int day);
// 1900 to 2030, a valid day, hour 0 to 23, minute and second 0 to 60.
BOOL _OrgIsDateTimeValid(int year, int month, int day, int hour, int minute, int second);
// Proleptic Gregorian day number with 0001-01-01 as day 1; -1 for an
// invalid date.
int OrgGetPassedDays(int year, int month, int day);
// The same count for any year, month and day, unchecked.
int _OrgPassedDaysUnchecked(int year, int month, int day);
// The weekday of a date (0 Sunday), for any year.
int _OrgWeekday(int year, int month, int day);
// The bit of a weekday (0 Sunday) in the weekday mask of the repeats; 0
// outside 0 to 6.
UINT32 OrgWeekdayBit(int weekday);

// Solar to lunar and back. A day of a leap month is reported under the
// number of the month it follows; a lunar month number always means the
// regular month. Dates outside the table (solar before 1899-02-10 or past
// the last lunar year, lunar years outside 1899 to 2030) give 0-0-0.
void OrgConvertSolar2Lunar(int year, int month, int day, TmDate* pLunar);
void OrgConvertLunar2Solar(int year, int month, int day, TmDate* pSolar);

// The day of the weekCount-th (0 to 3, or 4 for the last) weekday of a
// month; TRUE when it lies in the month. *pDay is written in both cases.
BOOL OrgSchGetNthWeekNthDay(int year, int month, int* pDay, int weekCount, int weekday);
// Fills the month grid; with bSetPos 1 also the position of the day (the
// last day of the month for a day past its end). FALSE for a month outside
// 1 to 12 or a year outside 1899 to 2031.
BOOL OrgLoadGetCalendar(OrgCalInfo* pInfo, int year, int month, int day, int bSetPos);
// The weekday of a date (returned and written) and its occurrence within
// the month (0 for the first such weekday, 4 at most). -1 with both
// outputs 0 for a date the grid refuses.
int OrgGetDatePostion(UINT8* pWeekCount, int* pWeekday, int year, int month, int day);

// ---- Local time and UTC ----------------------------------------------------------------
// UTC to local in place; FALSE (ORG_ERR_DATE) for a year outside 1900 to
// 2030.
BOOL OrgConvertTmDateTimeToLocal(TmDateTime* pDateTime);
// The local date-time of a UTC instant (with the current daylight-saving
// offset, or the one given); past 2031-01-01 00:00:00 the result is
// 2030-12-31 23:59:59 and FALSE (ORG_ERR_DATE).
BOOL _OrgConvertUTCToTmDateTime(ULONG utcSeconds, TmDateTime* pDateTime);
BOOL _OrgConvertUTCToLocalWithDstOffset(ULONG utcSeconds, int dstOffset, TmDateTime* pDateTime);
// The UTC seconds of a local date-time; local to UTC in place.
ULONG _OrgConvertTmDateTimeToUTC(TmDateTime dateTime);
void _OrgConvertTmDateTimeTo0Zone(TmDateTime* pDateTime);
// The date taken at 23:59:59, converted UTC to local (resp. local to UTC);
// only the date part is written back.
void _OrgConvertTmDateToLocal(TmDate* pDate);
void _OrgConvertTmDateTo0Zone(TmDate* pDate);
// Seconds of the date at 00:00:00.
ULONG _OrgConverteTmDateToSeconds(const TmDate* pDate);
// TRUE when converting the local (resp. UTC) date-time stays at or before
// 2030-12-31 23:59:00; on 1900-01-01 only when both offsets are zero.
BOOL _OrgCheckLocalToUTC(TmDateTime dateTime);
BOOL _OrgCheckUTCToLocal(TmDateTime dateTime);
// FALSE on 1900-01-01 and 2030-12-31 while an offset is not zero.
BOOL _OrgSchCheckTime(int year, int month, int day);

// ---- Small helpers of the families -------------------------------------------------------
// Seconds of a date-time and back (the time manager's conversions).
inline ULONG OrgSeconds(const TmDateTime& dt) { return TmDateTimeToSeconds(&dt); }
inline TmDateTime OrgDateTimeOf(ULONG seconds) {
  TmDateTime dt{};
  TmSecondsToDateTime(seconds, &dt);
  return dt;
}
inline TmDate OrgDateOf(const TmDateTime& dt) { return TmDate{dt.year, dt.month, dt.day}; }
inline TmDateTime OrgAtTime(const TmDate& d, int hour, int minute, int second) {
  return TmDateTime{d.year, d.month, d.day, hour, minute, second};
}
// The current local time with the year clamped to at most 2030 (the
// default records start from it).
TmDateTime OrgLocalNowClamped();
