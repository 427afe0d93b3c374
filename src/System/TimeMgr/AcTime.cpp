// C-library time functions of the standard-library layer: the clock device's
// UTC seconds from 1900, its millisecond stopwatch, and broken-down time
// records filled from the time manager's calendar (so that both use the
// same epoch, 1900, rather than the host C library's). Relies on the time
// manager's calendar and clock device.
//
// A broken-down time covers the whole unsigned 32-bit range (to 2036): the
// day of the week and of the year of a date from 2030 on are those of the
// same date 28 years earlier, within the date-to-days conversion's years.
#include <cstring>

#include "TmInternal.h"

ULONG AcTime(ULONG* pTime) {
  ULONG s = _TmClkGetTime();
  if (pTime != nullptr) *pTime = s;
  return s;
}

ULONG AcClock() { return _TmClkGetElapsedTime(); }

BOOL AcGetGmtTime(const ULONG* pTime, struct tm* pTm) {
  if (!REQUIRE(pTime != NULL)) return FALSE;
  if (!REQUIRE(pTm != NULL)) return FALSE;
  TmDateTime dt;
  TmSecondsToDateTime(*pTime, &dt);
  std::memset(pTm, 0, sizeof(*pTm));
  pTm->tm_year = dt.year - 1900;
  pTm->tm_mon = dt.month - 1;
  pTm->tm_mday = dt.day;
  pTm->tm_hour = dt.hour;
  pTm->tm_min = dt.minute;
  pTm->tm_sec = dt.second;
  const TmDate date = {_TmYearInCalendarRange(dt.year), dt.month, dt.day};
  const TmDate jan1 = {date.year, 1, 1};
  pTm->tm_wday = TmGetDayOfWeek(&date);
  pTm->tm_yday = (int)(TmDateToDays(&date) - TmDateToDays(&jan1));
  pTm->tm_isdst = 0;
  return TRUE;
}

struct tm* AcGmtime(const ULONG* pTime) {
  static struct tm result;
  if (!AcGetGmtTime(pTime, &result)) return nullptr;
  return &result;
}
