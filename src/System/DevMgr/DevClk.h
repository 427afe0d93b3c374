// The clock device (component TDevClk, class CID_CLOCK, module MID_CLOCK):
// wall time from the board's real-time clock refined to milliseconds, a
// millisecond stopwatch, the uptime, the time zone, and setting the time
// with its history file "/Debug/RTC.history".
//
// Time is counted in seconds from 1900-01-01 00:00; MAX_SECONDS (the time
// manager's bound, 2031-01-01 00:00) is the largest time that can be set.
// The board side is OEM/OemDevClk (OemDevClk.h).
//
// Relies on the system base, the file manager, the time manager's date
// texts and the clock's board port.
#pragma once

#include "DevFrame.h"

constexpr UINT32 CLK_CODE = MID_CLOCK;  // debug lines of the clock

// History of time changes: one line per set, the file starting again once
// it has reached CLK_HISTORY_RESTART_SIZE bytes.
constexpr const char* CLK_HISTORY_FILE = "/Debug/RTC.history";
constexpr UINT32 CLK_HISTORY_RESTART_SIZE = 51201;
constexpr int CLK_HISTORY_LINE_MAX = 300;  // characters of one line, its end included
// "YYYY/MM/DD HH:MM:SS" of a clock time, as the debug history files show it
// (cut to size - 1 characters).
void _ClkHistoryTimeText(ULONG seconds, char* buffer, size_t size);

struct EDevClk {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  void (*ResetElapsedTime)();
  ULONG (*GetElapsedTime)();
  ULONG (*GetTime)();
  BOOL (*SetTime)(ULONG seconds);
  BOOL (*GetUptime)(ULONG* pSeconds, UINT32* pMilliSeconds);
};
static_assert(sizeof(EDevClk) == 8 * sizeof(void*), "EDevClk has 8 slots");

struct TDevClk {
  const EDevClk* pVtblEDevClk;
  ULONG sb;
  UINT32 refCount;
  UINT32 time;
  HSemaphore hSem;
};

extern TDevClk devClk;

BOOL ClkDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __ClkAddRef();
UINT32 __ClkRelease();

// Remembers the millisecond timer; GetElapsedTime answers the milliseconds since.
void ClkResetElapsedTime();
ULONG ClkGetElapsedTime();
// Seconds from 1900 of the real-time clock, refined by the millisecond timer.
ULONG ClkGetTime();
ULONG ClkGetTimeEx(UINT32* pMilliSeconds);
// The millisecond timer split into seconds and milliseconds; FALSE after an
// "ASSERTION_REQUIRE" report when either pointer is NULL.
BOOL ClkGetUptime(ULONG* pSeconds, UINT32* pMilliSeconds);
// Passes the zone (quarter hours) to the real-time clock.
void ClkSetTimeZone(int quarterHours);
// Sets the real-time clock: refused ("ASSERTION_REQUIRE", FALSE) beyond
// MAX_SECONDS; above debug level 0, with the file manager up, the change is
// appended to the history file first. TRUE when set.
BOOL ClkSetTime(ULONG seconds);
