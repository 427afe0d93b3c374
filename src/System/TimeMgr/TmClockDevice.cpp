// The clock device under the time manager, over the board's real-time
// clock: UTC seconds from 1900 (refused beyond 2031-01-01 00:00:00), the
// clock's time zone in quarter hours, and a millisecond stopwatch and uptime
// from the kernel's ticks. This file stands in for the device manager's
// clock until that exists. Relies on the host board's RTC model and the
// kernel port's tick.
#include "OemKernel.h"
#include "TmInternal.h"
#include "board/BoardRtc.h"

static UINT32 gStopwatchStart;  // kernel ticks

static ULONG TicksToMs(UINT32 ticks) { return (ULONG)SysTicksToMs(ticks); }

ULONG _TmClkGetTime() { return BoardRtcGetSeconds(); }

ULONG _TmClkGetTimeEx(UINT32* pMilliSeconds) {
  ULONG s = BoardRtcGetSeconds();
  if (pMilliSeconds) *pMilliSeconds = BoardRtcGetMilliseconds();
  return s;
}

BOOL _TmClkSetTime(ULONG seconds) {
  if (!REQUIRE(seconds <= MAX_SECONDS)) return FALSE;
  BoardRtcSetSeconds((uint32_t)seconds);
  return TRUE;
}

void _TmClkSetTimeZone(int quarterHours) { BoardRtcSetTimeZone((int8_t)quarterHours); }

void _TmClkResetElapsedTime() { gStopwatchStart = OemKernelGetTicks(); }

ULONG _TmClkGetElapsedTime() { return TicksToMs(OemKernelGetTicks() - gStopwatchStart); }

BOOL _TmClkGetUptime(ULONG* pSeconds, UINT32* pMilliSeconds) {
  if (!REQUIRE_TEXT(pSeconds && pMilliSeconds, "seconds && milliSeconds")) return FALSE;
  ULONG ms = TicksToMs(OemKernelGetTicks());
  *pSeconds = ms / 1000;
  *pMilliSeconds = (UINT32)(ms % 1000);
  return TRUE;
}
