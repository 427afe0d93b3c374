// The time services the file manager and its RAM file system use: the
// current time in seconds since 1900 and its conversion to a date.
//
// When the time manager is part of the build (FM_HAVE_TIMEMGR) its own
// header supplies TmDateTime, TmGetTime and TmSecondsToDateTime. Until then
// FmTimeFallback.cpp supplies the least of them: the platform's default time
// (1 March 2004, 01:00:00) advanced by the millisecond tick, and the
// conversion of seconds to a calendar date.
#pragma once

#include "SysTypes.h"

#ifdef FM_HAVE_TIMEMGR
#include "TimeMgr.h"
#else
struct TmDateTime {
  int year;   // full year
  int month;  // 1..12
  int day;    // 1..31
  int hour;
  int minute;
  int second;
};

// Seconds since 1900-01-01 00:00.
UINT32 TmGetTime();
// Fills the date of `seconds`; TRUE on success.
BOOL TmSecondsToDateTime(UINT32 seconds, TmDateTime* pDateTime);
#endif
