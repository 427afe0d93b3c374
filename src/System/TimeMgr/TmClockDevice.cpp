// The clock device under the time manager, over the board's real-time
// clock: UTC seconds from 1900 (refused beyond 2031-01-01 00:00:00), the
// clock's time zone in quarter hours, and a millisecond stopwatch and uptime
// from the kernel's ticks. This file stands in for the device manager's
// clock until that exists. Relies on the board port's RTC and the
// kernel port's tick.
#include "OemBoard.h"
#include "OemKernel.h"
#include "TmInternal.h"

static UINT32 gStopwatchStart;  // kernel ticks

static ULONG TicksToMs(UINT32 ticks) { return (ULONG)SysTicksToMs(ticks); }

ULONG _TmClkGetTime() { return OemBoardRtcGetSeconds(); }

ULONG _TmClkGetTimeEx(UINT32* pMilliSeconds) {
  ULONG s = OemBoardRtcGetSeconds();
  if (pMilliSeconds) *pMilliSeconds = OemBoardRtcGetMilliseconds();
  return s;
}

BOOL _TmClkSetTime(ULONG seconds) {
  if (!REQUIRE(seconds <= MAX_SECONDS)) return FALSE;
  OemBoardRtcSetSeconds((uint32_t)seconds);
  return TRUE;
}

void _TmClkSetTimeZone(int quarterHours) { OemBoardRtcSetTimeZone((int8_t)quarterHours); }

void _TmClkResetElapsedTime() { gStopwatchStart = OemKernelGetTicks(); }

ULONG _TmClkGetElapsedTime() { return TicksToMs(OemKernelGetTicks() - gStopwatchStart); }

BOOL _TmClkGetUptime(ULONG* pSeconds, UINT32* pMilliSeconds) {
  if (!REQUIRE_TEXT(pSeconds && pMilliSeconds, "seconds && milliSeconds")) return FALSE;
  ULONG ms = TicksToMs(OemKernelGetTicks());
  *pSeconds = ms / 1000;
  *pMilliSeconds = (UINT32)(ms % 1000);
  return TRUE;
}
