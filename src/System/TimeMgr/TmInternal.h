// Private interface between the files of the time manager: the manager
// object, the clock device it reads and sets, the port table in force and
// the history writer. Relies on TimeMgr.h.
#pragma once

#include "TimeMgr.h"

extern TTimeMgr timeMgr;
extern const TmPortOps* gpTmPort;

// The clock device (UTC seconds from 1900 and a millisecond stopwatch). The
// device manager's clock takes this role once it exists; until then these
// read and set the board's real-time clock directly (TmClockDevice.cpp).
ULONG _TmClkGetTime();
ULONG _TmClkGetTimeEx(UINT32* pMilliSeconds);
BOOL _TmClkSetTime(ULONG seconds);
void _TmClkSetTimeZone(int quarterHours);
void _TmClkResetElapsedTime();
ULONG _TmClkGetElapsedTime();
BOOL _TmClkGetUptime(ULONG* pSeconds, UINT32* pMilliSeconds);

// Auto-power table (TmAutoPower.cpp).
void _TmApaClear();
void _TmApaDropAlarm(HAlarm hAlarm);
void _TmApaReconfig();

// The calendar repeats every 28 years (10227 days) from 1901 to 2099. The
// date-to-days conversion keeps to the clock's years (to 2030), so a time
// or date from 2030 on (a converted time reaches 2036) is judged on the same
// date 28 years earlier, whose weekdays and leap days are the same.
constexpr INT32 TM_FIRST_REPEATED_YEAR = 2030;
constexpr INT32 TM_CALENDAR_REPEAT_YEARS = 28;
constexpr ULONG TM_SECONDS_OF_2030 = 4102444800ul;  // 2030-01-01 00:00:00
constexpr ULONG TM_SECONDS_OF_REPEAT = 10227ul * TM_SECONDS_PER_DAY;
inline INT32 _TmYearInCalendarRange(INT32 year) {
  return year >= TM_FIRST_REPEATED_YEAR ? year - TM_CALENDAR_REPEAT_YEARS : year;
}
inline ULONG _TmSecondsInCalendarRange(ULONG seconds) {
  seconds &= 0xFFFFFFFFul;
  return seconds >= TM_SECONDS_OF_2030 ? seconds - TM_SECONDS_OF_REPEAT : seconds;
}

// Writes one history line (debug level above 0 only), formatted into a
// 300-byte buffer.
void _TmHistory(const char* path, UINT32 limit, const char* format, ...) SYS_PRINTF_FORMAT(3, 4);

#define TM_CLOCK_DEBUG(...) \
  SysDebugPrintf(SYS_DEBUG_CODE(DBG_TIMEMGR_CLOCK, MID_TIMEMGR), __VA_ARGS__)
#define TM_ALARM_DEBUG(...) \
  SysDebugPrintf(SYS_DEBUG_CODE(DBG_TIMEMGR_ALARM, MID_TIMEMGR), __VA_ARGS__)
