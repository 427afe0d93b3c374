// The eight one-shot timers WTP, WSP, WTLS and the SMS bearer share. Each
// running row owns one event-manager timer, created when the row is set
// and deleted when it expires or is killed; the expiry reaches the task
// that set the timer through its event queue.
#include <cstdio>

#include "WapDef.h"

TimerTable WapTimerTable[WAP_TIMERPOOL_COUNT];
UINT16 gWapTimerAc = 0;

TimerId WapSetTimer(UINT32 milisecond, TimerProc handler) {
  int row = 0;
  while (row < WAP_TIMERPOOL_COUNT && WapTimerTable[row].status == WAP_TIMER_RUNNING) ++row;
  if (row == WAP_TIMERPOOL_COUNT) return WAP_TIMER_ERROR;

  ++gWapTimerAc;  // UINT16: wraps from FFFF to 0
  char name[32];
  std::snprintf(name, sizeof name, "WapTimer %X", static_cast<unsigned>(gWapTimerAc));

  TimerTable& t = WapTimerTable[row];
  t.idEvent = WmCreateTimer(name);
  if (t.idEvent == INVALID_HOBJ) return WAP_TIMER_ERROR;
  if (!WmStartTimer(t.idEvent, milisecond, WapTimerProc, 0)) {
    WmDeleteTimer(t.idEvent);
    t.idEvent = INVALID_HOBJ;
    return WAP_TIMER_ERROR;
  }
  t.status = WAP_TIMER_RUNNING;
  t.handler = handler;
  return row;
}

INT32 WapKillTimer(TimerId timerID) {
  // Ids come from callers' stored state: anything outside the pool is
  // refused rather than read past the table.
  if (timerID < 0 || timerID >= WAP_TIMERPOOL_COUNT) return WAP_TIMER_ERROR;
  TimerTable& t = WapTimerTable[timerID];
  if (t.status != WAP_TIMER_RUNNING) return 0;
  if (!WmCancelTimer(t.idEvent)) return WAP_TIMER_ERROR;
  if (!WmDeleteTimer(t.idEvent)) return WAP_TIMER_ERROR;
  t.status = WAP_TIMER_FREE;
  return 0;
}

void WapTimerProc(HTimer hTimer, ULONG) {
  for (int row = 0; row < WAP_TIMERPOOL_COUNT; ++row) {
    TimerTable& t = WapTimerTable[row];
    if (t.idEvent != hTimer || t.status != WAP_TIMER_RUNNING) continue;
    // The row is free before the handler runs, so the handler may set a
    // new timer at once (and may be given this row).
    t.status = WAP_TIMER_FREE;
    WmDeleteTimer(t.idEvent);
    TimerProc handler = t.handler;
    if (handler != nullptr) handler(row, 0);
    // Running rows hold distinct timers, so no other row is this one's; a
    // timer the handler has just set may have been given the freed handle
    // and must not be taken for expired.
    return;
  }
}
