// The organizer's date helpers (see OrgCalendar.h): the month-length
// table, date and date-time checks, day numbers, the n-th weekday of a
// month, the month grid with the position of a day, and the conversions
// between local time and UTC with the range checks of the record tables.
//
// Relies on the system base's calendar and the time manager's offsets.
#include "OrgCalendar.h"

OrgMonthDay gMonthDay[12] = {{1, 31}, {2, 28}, {3, 31}, {4, 30},  {5, 31},  {6, 30},
                             {7, 31}, {8, 31}, {9, 30}, {10, 31}, {11, 30}, {12, 31}};

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void SetFebruary(int year) { gMonthDay[1].days = IsLeapYear(year) ? 29 : 28; }

// Days of the months of `year` before `month` (1 to 12).
int DaysBeforeMonth(int year, int month) {
  SetFebruary(year);
  int n = 0;
  for (int m = 1; m < month && m <= 12; m++) n += gMonthDay[m - 1].days;
  return n;
}

// The day number of OrgGetPassedDays without validating the date.
int PassedDays(int year, int month, int day) {
  int y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400 + DaysBeforeMonth(year, month) + day;
}

// 0001-01-01, day 1, was a Monday. Unlike the time manager's weekday this
// holds for the grid's years 1899 and 2031 too.
int WeekdayOf(int year, int month, int day) { return PassedDays(year, month, day) % 7; }

}  // namespace

int OrgGetMonthDayCnt(int year, int month) {
  if (month < 1 || month > 12) return 0;
  SetFebruary(year);
  return gMonthDay[month - 1].days;
}

BOOL _OrgIsDateValid(int year, int month, int day) {
  if (year <= 0) {
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgIsDateValid:date.year = %d\n", year);
    return FALSE;
  }
  if (month < 1 || month > 12) {
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgIsDateValid:date.month = %d\n", month);
    return FALSE;
  }
  if (day < 1 || day > OrgGetMonthDayCnt(year, month)) {
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgIsDateValid:date.day = %d\n", day);
    return FALSE;
  }
  return TRUE;
}

BOOL _OrgIsDateTimeValid(int year, int month, int day, int hour, int minute, int second) {
  const char* bad = nullptr;
  int value = 0;
  if (year < 1900 || year > 2030)
    bad = "year", value = year;
  else if (month < 1 || month > 12)
    bad = "month", value = month;
  else if (day < 1 || day > OrgGetMonthDayCnt(year, month))
    bad = "day", value = day;
  else if (hour < 0 || hour >= 24)
    bad = "hour", value = hour;
  else if (minute < 0 || minute > 60)  // 60 passes, as the clock's leap forms do
    bad = "minute", value = minute;
  else if (second < 0 || second > 60)
    bad = "second", value = second;
  if (bad == nullptr) return TRUE;
  SysDebugPrintf(ORG_DBG_FAIL, "_OrgIsDateTimeValid:dateTime.%s = %d\n", bad, value);
  return FALSE;
}

int OrgGetPassedDays(int year, int month, int day) {
  if (!_OrgIsDateValid(year, month, day)) return -1;
  return PassedDays(year, month, day);
}

int _OrgPassedDaysUnchecked(int year, int month, int day) { return PassedDays(year, month, day); }

int _OrgWeekday(int year, int month, int day) { return WeekdayOf(year, month, day); }

BOOL OrgSchGetNthWeekNthDay(int year, int month, int* pDay, int weekCount, int weekday) {
  if (!REQUIRE(pDay != NULL)) return FALSE;
  int length = OrgGetMonthDayCnt(year, month);
  // Only the five week positions and the seven weekdays name a day; any
  // other value (a damaged or received rule) names none, and would
  // overflow the arithmetic below at the ends of int.
  if (length == 0 || weekCount < ORG_REPEAT_1ST_WEEK || weekCount > ORG_REPEAT_LAST_WEEK ||
      weekday < 0 || weekday > 6) {
    *pDay = 0;
    return FALSE;
  }
  int day;
  if (weekCount == ORG_REPEAT_LAST_WEEK) {
    int wL = WeekdayOf(year, month, length);
    if (weekday < wL)
      day = length - (wL - weekday);
    else if (weekday == wL)
      day = length;
    else
      day = length - (7 - (weekday - wL));
  } else {
    int w1 = WeekdayOf(year, month, 1);
    day = 1 + ((weekday - w1 + 7) % 7 + 7) % 7 + 7 * weekCount;
  }
  *pDay = day;
  return day >= 1 && day <= length ? TRUE : FALSE;
}

BOOL OrgLoadGetCalendar(OrgCalInfo* pInfo, int year, int month, int day, int bSetPos) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  if (month < 1 || month > 12 || year < 1899 || year > 2031) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgLoadGetCalendar:date = %d/%d/%d\n", year, month, day);
    return FALSE;
  }
  // Weekday of January 1st, stepped from 2000-01-01, a Saturday.
  int jan1 = 6;
  if (year < 2000) {
    for (int y = 1999; y >= year; y--) jan1 = (jan1 - (IsLeapYear(y) ? 2 : 1) + 7) % 7;
  } else {
    for (int y = 2000; y < year; y++) jan1 = (jan1 + (IsLeapYear(y) ? 2 : 1)) % 7;
  }
  int before = DaysBeforeMonth(year, month);
  int first = (jan1 + before) % 7;
  for (OrgCalendar& c : pInfo->calendar) c.bUsed = FALSE;
  int length = OrgGetMonthDayCnt(year, month);
  bool met = false;
  int w = first, r = 0;
  for (int d = 1; d <= length; d++) {
    pInfo->calendar[OrgCalCell(w, r)] = {TRUE, d};
    if (bSetPos == 1 && !met) {
      pInfo->curPos = {w, r};
      met = d == day;
    }
    if (++w == 7) {
      w = 0;
      r++;
    }
  }
  pInfo->startWeekCount = month == 1 ? 1 : (jan1 + before) / 7 + 1;
  return TRUE;
}

int OrgGetDatePostion(UINT8* pWeekCount, int* pWeekday, int year, int month, int day) {
  if (!REQUIRE(pWeekCount != NULL && pWeekday != NULL)) return -1;
  OrgCalInfo info{};
  if (!OrgLoadGetCalendar(&info, year, month, day, 1)) {
    *pWeekCount = 0;
    *pWeekday = 0;
    return -1;
  }
  int w = info.curPos.x, r = info.curPos.y;
  if (!info.calendar[OrgCalCell(w, 0)].bUsed) r--;
  *pWeekday = w;
  *pWeekCount = (UINT8)r;
  return w;
}

// ---- Local time and UTC ----------------------------------------------------------------

BOOL OrgConvertTmDateTimeToLocal(TmDateTime* pDateTime) {
  if (!REQUIRE(pDateTime != NULL)) return FALSE;
  if (pDateTime->year < 1900 || pDateTime->year > 2030) {
    OrgSetLastError(ORG_ERR_DATE);
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertTmDateTimeToLocal:pDateTime->year = %d\n",
                   pDateTime->year);
    return FALSE;
  }
  ULONG local = TmConvertUTC2Local(OrgSeconds(*pDateTime), TmGetTimeZoneOffset(),
                                   TmGetDayLightSavingOffset());
  *pDateTime = OrgDateTimeOf(local);
  return TRUE;
}

namespace {

BOOL UtcToLocal(ULONG utcSeconds, int dstOffset, TmDateTime* pDateTime, const char* name) {
  if (!REQUIRE(pDateTime != NULL)) return FALSE;
  if (utcSeconds > ORG_TIME_LIMIT_SECONDS) {
    *pDateTime = {2030, 12, 31, 23, 59, 59};
    OrgSetLastError(ORG_ERR_DATE);
    SysDebugPrintf(ORG_DBG_FAIL, "%s:utcSeconds = %u\n", name, (unsigned)utcSeconds);
    return FALSE;
  }
  *pDateTime = OrgDateTimeOf(TmConvertUTC2Local(utcSeconds, TmGetTimeZoneOffset(), dstOffset));
  return TRUE;
}

}  // namespace

BOOL _OrgConvertUTCToTmDateTime(ULONG utcSeconds, TmDateTime* pDateTime) {
  return UtcToLocal(utcSeconds, TmGetDayLightSavingOffset(), pDateTime,
                    "_OrgConvertUTCToTmDateTime");
}

BOOL _OrgConvertUTCToLocalWithDstOffset(ULONG utcSeconds, int dstOffset, TmDateTime* pDateTime) {
  return UtcToLocal(utcSeconds, dstOffset, pDateTime, "_OrgConvertUTCToLocalWithDstOffset");
}

ULONG _OrgConvertTmDateTimeToUTC(TmDateTime dateTime) {
  return TmConvertLocal2UTC(OrgSeconds(dateTime), TmGetTimeZoneOffset(),
                            TmGetDayLightSavingOffset());
}

void _OrgConvertTmDateTimeTo0Zone(TmDateTime* pDateTime) {
  if (!REQUIRE(pDateTime != NULL)) return;
  *pDateTime = OrgDateTimeOf(_OrgConvertTmDateTimeToUTC(*pDateTime));
}

void _OrgConvertTmDateToLocal(TmDate* pDate) {
  if (!REQUIRE(pDate != NULL)) return;
  ULONG s = TmConvertUTC2Local(OrgSeconds(OrgAtTime(*pDate, 23, 59, 59)), TmGetTimeZoneOffset(),
                               TmGetDayLightSavingOffset());
  *pDate = OrgDateOf(OrgDateTimeOf(s));
}

void _OrgConvertTmDateTo0Zone(TmDate* pDate) {
  if (!REQUIRE(pDate != NULL)) return;
  *pDate = OrgDateOf(OrgDateTimeOf(_OrgConvertTmDateTimeToUTC(OrgAtTime(*pDate, 23, 59, 59))));
}

ULONG _OrgConverteTmDateToSeconds(const TmDate* pDate) {
  if (!REQUIRE(pDate != NULL)) return 0;
  return OrgSeconds(OrgAtTime(*pDate, 0, 0, 0));
}

namespace {

bool OffsetsZero() { return TmGetTimeZoneOffset() == 0 && TmGetDayLightSavingOffset() == 0; }

bool OnFirstDay(const TmDateTime& dt) { return dt.year == 1900 && dt.month == 1 && dt.day == 1; }

}  // namespace

BOOL _OrgCheckLocalToUTC(TmDateTime dateTime) {
  if (OnFirstDay(dateTime)) return OffsetsZero() ? TRUE : FALSE;
  return _OrgConvertTmDateTimeToUTC(dateTime) <= ORG_UTC_LIMIT_SECONDS ? TRUE : FALSE;
}

BOOL _OrgCheckUTCToLocal(TmDateTime dateTime) {
  if (OnFirstDay(dateTime)) return OffsetsZero() ? TRUE : FALSE;
  ULONG local =
      TmConvertUTC2Local(OrgSeconds(dateTime), TmGetTimeZoneOffset(), TmGetDayLightSavingOffset());
  return local <= ORG_UTC_LIMIT_SECONDS ? TRUE : FALSE;
}

BOOL _OrgSchCheckTime(int year, int month, int day) {
  SysDebugPrintf(MID_ORGSVC, "__OrgSchCheckTime : dateTime:%d:%d:%d\n", year, month, day);
  bool edge =
      (year == 1900 && month == 1 && day == 1) || (year == 2030 && month == 12 && day == 31);
  return edge && !OffsetsZero() ? FALSE : TRUE;
}

TmDateTime OrgLocalNowClamped() {
  TmDateTime now = OrgDateTimeOf(TmGetLocalTime());
  if (now.year > 2030) now.year = 2030;
  return now;
}
