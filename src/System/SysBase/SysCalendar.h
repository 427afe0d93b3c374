// The platform's calendar: the date and time records and the exact
// Gregorian conversions between them and seconds (or day numbers) from
// 1900-01-01 00:00:00, with the range the clock keeps to.
//
// The conversions are pure arithmetic and rely on nothing but the system
// base's reports, so they sit here, under every component: the file
// manager stamps files with them although it sits below the time manager
// (which reads its time zone from NV items, which are stored through the
// file manager). The time manager publishes them in TimeMgr.h and in its
// function table; the clock itself is read through the clock seam of
// SysSeams.h.
#pragma once

#include "SysTypes.h"

// ---- Calendar records ----------------------------------------------------------
struct TmDate {
  INT32 year;   // as written (2009)
  INT32 month;  // 1..12
  INT32 day;    // 1..31
};
struct TmTime {
  INT32 hour;
  INT32 minute;
  INT32 second;
};
struct TmDateTime {
  INT32 year;
  INT32 month;
  INT32 day;
  INT32 hour;
  INT32 minute;
  INT32 second;
};

// ---- Range ------------------------------------------------------------------------
constexpr ULONG MAX_SECONDS = 0xF6678A80ul;  // 2031-01-01 00:00:00
constexpr int BASE_YEAR = 0;                 // years counted from 1900
constexpr int MAX_YEAR = 130;                // 2030
constexpr ULONG TM_SECONDS_PER_DAY = 86400;

// ---- Conversions ---------------------------------------------------------------------
BOOL TmSecondsToDateTime(ULONG seconds, TmDateTime* pDateTime);
ULONG TmDateTimeToSeconds(const TmDateTime* pDateTime);
LONG TmDateToDays(const TmDate* pDate);
void TmDaysToDate(ULONG days, TmDate* pDate);
int TmGetDayOfWeek(const TmDate* pDate);
void TmAdjustDate(TmDate* pDate, LONG days);
void TmAdjustTime(TmDateTime* pDateTime, LONG seconds);
