// The clock's board port (OEM/OemDevClk): the time of day from the board's
// real-time clock refined by the chip kit's millisecond timer, re-based at
// every RTC second; stopwatch, uptime, time zone, setting the clock.
//
// Relies on the system base, the host board's RTC and the chip kit's timer.
#pragma once

#include "SysBase.h"

// Board state of the clock. TicksBaseSecs is CLK_BASE_UNSET until first set.
constexpr UINT32 CLK_BASE_UNSET = 0xFFFFFFFFu;
extern UINT32 TicksBaseSecs;      // RTC seconds at the last RTC second
extern UINT32 TicksBaseMsecs;     // millisecond timer at that second
extern BOOL SecondIntRegistered;  // the RTC second interrupt is registered
extern UINT32 OemClkElapsedTime;  // millisecond timer at the last stopwatch reset

// Seconds from 1900 now, with the milliseconds within the second (pMs may
// be NULL). The first call takes the base from the RTC and registers the
// RTC second interrupt, which re-bases at every second.
ULONG OemClkGetTimeEx(UINT32* pMilliSeconds);
// The same seconds without the milliseconds.
ULONG OemClkGetTime();
void OemClkSetTime(ULONG seconds);  // sets the RTC and re-bases
void OemClkSetTimeZone(int quarterHours);
void OemClkResetElapsedTime();
ULONG OemClkGetElapsedTime();
void OemClkGetUptime(ULONG* pSeconds, UINT32* pMilliSeconds);
// The RTC second interrupt's routine: both base words written together.
void OemClkSecondInterrupt();
// Entry points without effect on this board.
void OemClkUptimeOperation();
void OemClkSynchronize();
void __ClkFifoCallback();
