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

// Writes one history line (debug level above 0 only), formatted into a
// 300-byte buffer.
void _TmHistory(const char* path, UINT32 limit, const char* format, ...) SYS_PRINTF_FORMAT(3, 4);

#define TM_CLOCK_DEBUG(...) \
  SysDebugPrintf(SYS_DEBUG_CODE(DBG_TIMEMGR_CLOCK, MID_TIMEMGR), __VA_ARGS__)
#define TM_ALARM_DEBUG(...) \
  SysDebugPrintf(SYS_DEBUG_CODE(DBG_TIMEMGR_ALARM, MID_TIMEMGR), __VA_ARGS__)
