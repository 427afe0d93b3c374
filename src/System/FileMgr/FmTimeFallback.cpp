// Least time services for the file manager while the time manager is not
// part of the build (see FmTime.h): the default time of the platform,
// 1 March 2004 01:00:00, advanced by the system's millisecond tick, and the
// civil-calendar conversion of seconds since 1900.
//
// Relies on: SysBase (SysGetTick).
#include "FmTime.h"

#ifndef FM_HAVE_TIMEMGR
#include "SysBase.h"

namespace {
// Seconds from 1900-01-01 to 2004-03-01 01:00:00.
constexpr UINT32 kDefaultTime = 3287091600u;
constexpr UINT32 kTimeCap = 0xF6678A80u;
}  // namespace

UINT32 TmGetTime() {
  UINT64 t = (UINT64)kDefaultTime + SysGetTick() / 1000u;
  return t > kTimeCap ? kTimeCap : (UINT32)t;
}

BOOL TmSecondsToDateTime(UINT32 seconds, TmDateTime* pDateTime) {
  if (!REQUIRE(pDateTime != NULL)) return FALSE;
  // Days since 1900-01-01, shifted to days since 0000-03-01 for the
  // era-based civil conversion.
  INT64 days = seconds / 86400u;
  UINT32 rest = seconds % 86400u;
  INT64 z = days + 693901;  // 1900-01-01 counted from 0000-03-01
  INT64 era = z / 146097;
  INT64 doe = z - era * 146097;
  INT64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  INT64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  INT64 mp = (5 * doy + 2) / 153;
  INT64 d = doy - (153 * mp + 2) / 5 + 1;
  INT64 m = mp < 10 ? mp + 3 : mp - 9;
  INT64 y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  pDateTime->year = (int)y;
  pDateTime->month = (int)m;
  pDateTime->day = (int)d;
  pDateTime->hour = (int)(rest / 3600);
  pDateTime->minute = (int)(rest / 60 % 60);
  pDateTime->second = (int)(rest % 60);
  return TRUE;
}
#endif
