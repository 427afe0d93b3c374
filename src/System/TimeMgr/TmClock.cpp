// Clock, time zone and local time of the time manager: UTC from the clock
// device (capped at 2031-01-01 00:00:00), the network-confirmed time, the
// time-zone and daylight-saving offsets kept in NV, the daylight-saving
// period, the conversions between UTC and local time and the hold of a
// time past the end of the range at its last second.
//
// The end of the range: a time past 2030-12-31 23:59:59 is held at that
// second. Folding it back to 2030-12-31 at the same time of day, and
// setting the clock to that, would send the clock back up to a day and make
// it live the range's last day over and over, with every file and log
// entry of those days dated before the ones written just before; held, the
// time stops at the end, and the board's clock, which stops there too,
// says so.
//
// Daylight saving: the European rule applies to zones from 0 to +120
// minutes. A zone outside that range applies its offset only inside the
// period its own TmTimeZone rule gives (bDaylightSavings and the start and
// end fields), never all year. A time from 2030 on (a clock value at the
// end of the range, a converted time up to 2036) is judged on the same date
// 28 years earlier (_TmSecondsInCalendarRange). Relies on the clock device,
// the NV item manager and the calendar.
#include <cstring>

#include "NvMgr.h"
#include "TmInternal.h"

static BOOL gbDefaultTime;

// ---- Clock ---------------------------------------------------------------------
void TmResetElapsedTime() { _TmClkResetElapsedTime(); }
ULONG TmGetElapsedTime() { return _TmClkGetElapsedTime(); }

void TmSetTime(ULONG seconds) { _TmClkSetTime(seconds); }

ULONG TmGetTime() {
  if (gbDefaultTime) return TM_DEFAULT_TIME_SECONDS;
  ULONG s = _TmClkGetTime();
  return s > MAX_SECONDS ? MAX_SECONDS : s;
}

ULONG _TmHoldAtRangeEnd(ULONG seconds) { return seconds < MAX_SECONDS ? seconds : MAX_SECONDS - 1; }

BOOL TmGetMilliSeconds(TmMilliSec* pMilliSec) {
  if (!REQUIRE(pMilliSec != NULL)) return FALSE;
  UINT32 ms = 0;
  ULONG s = gbDefaultTime ? TM_DEFAULT_TIME_SECONDS : _TmClkGetTimeEx(&ms);
  if (s >= MAX_SECONDS) {
    s = _TmHoldAtRangeEnd(s);
    ms = 0;
  }
  pMilliSec->second = (UINT32)s;
  pMilliSec->millisecond = ms;
  return TRUE;
}

BOOL TmGetUptime(TmMilliSec* pMilliSec) {
  if (!REQUIRE(pMilliSec != NULL)) return FALSE;
  ULONG s = 0;
  UINT32 ms = 0;
  if (!_TmClkGetUptime(&s, &ms)) return FALSE;
  pMilliSec->second = (UINT32)s;
  pMilliSec->millisecond = ms;
  return TRUE;
}

ULONG TmGetSecureTime() { return TmGetTime(); }

void TmSetSecureTime(ULONG seconds, int timezoneOffset) {
  (void)timezoneOffset;
  ULONG now = TmGetTime();
  ULONG diff = seconds > now ? seconds - now : now - seconds;
  NvWriteInt(NV_SI_NITZ_TIME_DIFFERENCE, (INT32)diff);
  NvWriteInt(NV_SI_NITZ_TIME_DIFFERENCE_SIGN, seconds < now ? 1 : 0);
}

// Local time of a UTC time with the current offsets, held at the range's
// last second; the clock is left as it is.
static ULONG LocalNow(ULONG utc) {
  return _TmHoldAtRangeEnd(
      TmConvertUTC2Local(utc, TmGetTimeZoneOffset(), timeMgr.tz.dsOffsetMinute));
}

ULONG TmGetSecureLocalTime() { return LocalNow(TmGetSecureTime()); }

ULONG TmGetSecureLocalTimeWithOffset() {
  ULONG local = TmGetSecureLocalTime();
  ULONG rounded = (local + 59) / 60 * 60;
  return rounded > MAX_SECONDS ? MAX_SECONDS : rounded;
}

BOOL _TmSetDefaultTime(BOOL bOn) {
  gbDefaultTime = bOn ? TRUE : FALSE;
  return gbDefaultTime;
}

// ---- Time zone ---------------------------------------------------------------------
int TmGetTimeZoneOffset() { return NvGetInt(NV_SI_DT_TIMEZONE); }

BOOL TmSetTimeZoneOffset(int offsetMinute) {
  timeMgr.tz.offsetMinute = offsetMinute;
  NvWriteInt(NV_SI_DT_TIMEZONE, offsetMinute);
  _TmClkSetTimeZone(offsetMinute / 15);
  return TRUE;
}

int TmGetDayLightSavingOffset() { return NvGetInt(NV_SI_DT_DAYLIGHTSAVING); }

BOOL TmSetDayLightSavingOffset(int offsetMinute) {
  timeMgr.tz.dsOffsetMinute = offsetMinute;
  NvWriteInt(NV_SI_DT_DAYLIGHTSAVING, offsetMinute);
  return TRUE;
}

BOOL TmGetTimeZoneInfo(TmTimeZone* pTZ) {
  if (!REQUIRE(pTZ != NULL)) return FALSE;
  *pTZ = timeMgr.tz;
  return TRUE;
}

BOOL TmSetTimeZoneInfo(const TmTimeZone* pTZ) {
  if (!REQUIRE(pTZ != NULL)) return FALSE;
  timeMgr.tz = *pTZ;
  timeMgr.tz.szName[TM_TZ_NAME_LEN - 1] = '\0';
  timeMgr.tz.szDsName[TM_TZ_NAME_LEN - 1] = '\0';
  NvWriteInt(NV_SI_DT_TIMEZONE, pTZ->offsetMinute);
  return TRUE;
}

// ---- Daylight-saving period ---------------------------------------------------------

// Day of the month of the week-th dayOfWeek of a month (week 5 or more: the last).
static int NthWeekday(int year, int month, int week, int dayOfWeek) {
  TmDate first = {year, month, 1};
  int dowFirst = TmGetDayOfWeek(&first);
  int day = 1 + (dayOfWeek - dowFirst + 7) % 7;
  TmDate next = {month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1};
  int daysInMonth = (int)(TmDateToDays(&next) - TmDateToDays(&first));
  int w = week < 1 ? 1 : week > 5 ? 5 : week;  // 5 and more: the last
  day += 7 * (w - 1);
  while (day > daysInMonth) day -= 7;
  return day;
}

static bool ValidRule(const TmTimeZone& z) {
  return z.bDaylightSavings && z.dsStartMonth >= 1 && z.dsStartMonth <= 12 && z.dsEndMonth >= 1 &&
         z.dsEndMonth <= 12 && z.dsStartDayOfWeek >= 0 && z.dsStartDayOfWeek <= 6 &&
         z.dsEndDayOfWeek >= 0 && z.dsEndDayOfWeek <= 6;
}

// The zone's own rule, applied in standard local time.
static BOOL InZoneRulePeriod(ULONG utc, int timezoneOffset) {
  const TmTimeZone& z = timeMgr.tz;
  if (!ValidRule(z)) return FALSE;
  LONG standard = (LONG)utc + 60L * timezoneOffset;
  const ULONG local = _TmSecondsInCalendarRange(standard < 0 ? 0 : (ULONG)standard);
  TmDateTime dt;
  TmSecondsToDateTime(local, &dt);
  TmDateTime start = {dt.year,
                      z.dsStartMonth,
                      NthWeekday(dt.year, z.dsStartMonth, z.dsStartWeek, z.dsStartDayOfWeek),
                      z.dsStartHour,
                      0,
                      0};
  TmDateTime end = {dt.year,
                    z.dsEndMonth,
                    NthWeekday(dt.year, z.dsEndMonth, z.dsEndWeek, z.dsEndDayOfWeek),
                    z.dsEndHour,
                    0,
                    0};
  ULONG s = TmDateTimeToSeconds(&start), e = TmDateTimeToSeconds(&end), t = local;
  // A period that crosses the new year (southern hemisphere) wraps.
  return s < e ? (t >= s && t < e) : (t >= s || t < e);
}

BOOL _TmCheckDaylightSavingPeriod(ULONG seconds, int timezoneOffset, int daylightSavingOffset) {
  (void)daylightSavingOffset;
  if (NvGetInt(NV_SI_ADM_GCF_STATE) == 1) return TRUE;
  if (timezoneOffset < 0 || timezoneOffset > 120) return InZoneRulePeriod(seconds, timezoneOffset);

  TmDateTime dt;
  TmSecondsToDateTime(_TmSecondsInCalendarRange(seconds), &dt);
  if (dt.month >= 4 && dt.month <= 9) return TRUE;
  if (dt.month != 3 && dt.month != 10) return FALSE;
  TmDate last = {dt.year, dt.month, 31};
  int lastSunday = 31 - TmGetDayOfWeek(&last);
  if (dt.month == 3) return dt.day > lastSunday || (dt.day == lastSunday && dt.hour >= 1);
  return dt.day < lastSunday || (dt.day == lastSunday && dt.hour == 0);
}

// ---- Conversions -----------------------------------------------------------------------
ULONG TmConvertUTC2Local(ULONG seconds, int timezoneOffset, int daylightSavingOffset) {
  LONG local = (LONG)seconds + 60L * timezoneOffset;
  if (_TmCheckDaylightSavingPeriod(seconds, timezoneOffset, daylightSavingOffset))
    local += 60L * daylightSavingOffset;
  return local < 0 ? 0 : (ULONG)local;
}

ULONG TmConvertLocal2UTC(ULONG seconds, int timezoneOffset, int daylightSavingOffset) {
  LONG utc = (LONG)seconds - 60L * timezoneOffset;
  if (utc < 0) utc = 0;  // never a wrapped value
  if (_TmCheckDaylightSavingPeriod((ULONG)utc, timezoneOffset, daylightSavingOffset)) {
    utc -= 60L * daylightSavingOffset;
    if (utc < 0) utc = 0;
  }
  return (ULONG)utc;
}

ULONG TmGetLocalTime() { return LocalNow(TmGetTime()); }

BOOL TmSetLocalTime(const TmDateTime* pDateTime) {
  if (!REQUIRE(pDateTime != NULL)) return FALSE;
  ULONG local = TmDateTimeToSeconds(pDateTime);
  ULONG utc = TmConvertLocal2UTC(local, TmGetTimeZoneOffset(), timeMgr.tz.dsOffsetMinute);
  utc = _TmHoldAtRangeEnd(utc);
  _TmClkSetTime(utc);
  return TRUE;
}
