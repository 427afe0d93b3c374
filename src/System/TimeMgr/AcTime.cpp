// C-library time functions of the standard-library layer: the clock device's
// UTC seconds from 1900, its millisecond stopwatch, and broken-down time
// records filled from the time manager's calendar (so that both use the
// same epoch, 1900, rather than the host C library's). Relies on the time
// manager's calendar and clock device.
//
// A broken-down time covers the whole unsigned 32-bit range (to 2036): the
// day of the week and of the year come from the day count and the month
// rather than from the date-to-days conversion, which keeps to the clock's
// range (to 2030) and reports a later year.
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
  // 1900-01-01 (day 0) was a Monday; 1900 is no leap year, later ones
  // are every fourth year (the range ends before 2100).
  static const int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool bLeap = dt.year >= 1904 && dt.year % 4 == 0;
  pTm->tm_wday = (int)(((*pTime & 0xFFFFFFFFul) / TM_SECONDS_PER_DAY + 1) % 7);
  pTm->tm_yday = kDaysBeforeMonth[dt.month - 1] + (bLeap && dt.month > 2 ? 1 : 0) + dt.day - 1;
  pTm->tm_isdst = 0;
  return TRUE;
}

struct tm* AcGmtime(const ULONG* pTime) {
  static struct tm result;
  if (!AcGetGmtTime(pTime, &result)) return nullptr;
  return &result;
}
