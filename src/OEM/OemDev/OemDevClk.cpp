// The clock's board port (OemDevClk.h): the time of day from the board's
// real-time clock, refined by the kit's millisecond timer from the last RTC
// second, and re-based by the RTC's once-a-second interrupt.
//
// The two base words are written together in the interrupt and read without
// a lock: on one CPU the interrupt runs between task slices, never inside a
// read.
//
// Relies on the host board's RTC and the chip kit's millisecond timer.
#include "OemDevClk.h"

#include "DevClk.h"
#include "board/BoardRtc.h"
#include "chipkit/ChipKit.h"

UINT32 TicksBaseSecs = CLK_BASE_UNSET;
UINT32 TicksBaseMsecs = 0;
BOOL SecondIntRegistered = FALSE;
UINT32 OemClkElapsedTime = 0;

void OemClkSecondInterrupt() {
  TicksBaseSecs = BoardRtcGetSeconds();
  TicksBaseMsecs = TIMER_GetMilliSeconds();
}

namespace {

// The base is kept by the RTC's second interrupt from the first time it is
// taken, whether by a reading or by setting the clock.
void RegisterSecondInterrupt() {
  if (SecondIntRegistered) return;
  BoardRtcSetSecondInterrupt(OemClkSecondInterrupt);
  SecondIntRegistered = TRUE;
}

}  // namespace

ULONG OemClkGetTimeEx(UINT32* pMilliSeconds) {
  if (TicksBaseSecs == CLK_BASE_UNSET) {
    BoardRtcTime t;
    BoardRtcGetTime(&t);
    TicksBaseSecs = BoardRtcTimeToSeconds(t);
    TicksBaseMsecs = TIMER_GetMilliSeconds();
    RegisterSecondInterrupt();
  }
  UINT32 elapsed = TIMER_GetMilliSeconds() - TicksBaseMsecs;
  if (pMilliSeconds != nullptr) *pMilliSeconds = elapsed % 1000;
  return (ULONG)TicksBaseSecs + elapsed / 1000;
}

ULONG OemClkGetTime() { return OemClkGetTimeEx(nullptr); }

void OemClkSetTime(ULONG seconds) {
  BoardRtcTime t;
  BoardRtcSecondsToTime((uint32_t)seconds, &t);
  BoardRtcSetTime(t);
  TicksBaseSecs = (UINT32)seconds;
  TicksBaseMsecs = TIMER_GetMilliSeconds();
  RegisterSecondInterrupt();
}

void OemClkSetTimeZone(int quarterHours) { BoardRtcSetTimeZone((int8_t)quarterHours); }

void OemClkResetElapsedTime() { OemClkElapsedTime = TIMER_GetMilliSeconds(); }

ULONG OemClkGetElapsedTime() { return TIMER_GetMilliSeconds() - OemClkElapsedTime; }

void OemClkGetUptime(ULONG* pSeconds, UINT32* pMilliSeconds) {
  UINT32 ms = TIMER_GetMilliSeconds();
  *pSeconds = ms / 1000;
  *pMilliSeconds = ms % 1000;
}

void OemClkUptimeOperation() {}
void OemClkSynchronize() {}
void __ClkFifoCallback() {}
