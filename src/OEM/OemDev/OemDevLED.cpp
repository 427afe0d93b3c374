// The LED's board port (OemDevLED.h): blink, clear and flash requests, which
// this board only logs and records on the board's LED model, and the timed
// table of LED patterns.
//
// Times are the platform's millisecond tick; an end time is compared by
// signed difference, so the table keeps working across the tick's wrap.
//
// Relies on the system base (tick, debug print) and the host board's LEDs.
#include "OemDevLED.h"

#include <cstring>

#include "DevLED.h"
#include "board/BoardLed.h"

PatternLED ptLED[LED_PATTERN_MAX];
UINT32 uFootCount = 0;
int iCurrIdx = -1;

namespace {

// An entry is running while it has a number and its end has not come; a
// stopped entry (end 0) has ended.
bool Ended(const PatternLED& e, UINT32 now) {
  if (e.uEndTime == LED_DURATION_FOREVER) return false;
  if (e.uEndTime == 0) return true;
  return (INT32)(e.uEndTime - now) <= 0;
}

bool Running(const PatternLED& e, UINT32 now) { return e.iptNum != 0 && !Ended(e, now); }

}  // namespace

void OemLedBlink(int iLED, UINT32 color, UINT32 onPeriod, UINT32 offPeriod, int count) {
  SysDebugPrintf(LED_CODE,
                 "OemLedBlink: iLED %d, color 0x%x, onPeriod %u, offPeriod %u, count %d\n", iLED,
                 color, onPeriod, offPeriod, count);
  BoardLedBlink(iLED, color, onPeriod, offPeriod, count);
}

void OemLedClear(int iLED) {
  SysDebugPrintf(LED_CODE, "OemLedClear: iLED %d\n", iLED);
  BoardLedClear(iLED);
}

void OemLedFlash(UINT32 color, int level) {
  SysDebugPrintf(LED_CODE, "OemLedFlash: color 0x%x, level %d\n", color, level);
  BoardLedFlash(color, level);
}

void OemLedEffectStart(int ptNum, int ptType, UINT32 nColor, UINT32 iduration) {
  // Number 0 marks a free entry: a pattern numbered 0 could never be told
  // from one, so it is not started.
  if (ptNum == 0) {
    SysDebugPrintf(LED_CODE, "OemLedEffectStart: pattern number 0 refused\n");
    return;
  }
  UINT32 now = SysGetTick();
  int at = -1;
  for (int i = 0; i < LED_PATTERN_MAX && at < 0; ++i)
    if (ptLED[i].iptNum == ptNum) at = i;
  for (int i = 0; i < LED_PATTERN_MAX && at < 0; ++i)
    if (ptLED[i].iptNum == 0) at = i;
  if (at < 0) {
    SysDebugPrintf(LED_CODE, "OemLedEffectStart: no free entry for pattern %d\n", ptNum);
    return;
  }
  PatternLED& e = ptLED[at];
  e.iptNum = ptNum;
  e.iptType = ptType;
  e.uEndTime = iduration == LED_DURATION_FOREVER ? LED_DURATION_FOREVER : now + iduration * 1000;
  e.nColor = nColor;
  e.uFootPrint = ++uFootCount;
  iCurrIdx = at;
}

void OemLedEffectStop(int ptNum) {
  if (ptNum == 0) return;
  for (PatternLED& e : ptLED) {
    if (e.iptNum != ptNum) continue;
    e.iptType = 0;
    e.uEndTime = 0;
    e.nColor = 0;
    e.uFootPrint = 0;
  }
}

void OemLedLoopCheck() {
  UINT32 now = SysGetTick();
  if (iCurrIdx >= 0 && ptLED[iCurrIdx].iptNum != 0) {
    const PatternLED& cur = ptLED[iCurrIdx];
    if (cur.uEndTime == LED_DURATION_FOREVER || (INT32)(cur.uEndTime - now) > 1000) return;
  }
  for (int i = 0; i < LED_PATTERN_MAX; ++i) {
    if (ptLED[i].iptNum == 0 || !Ended(ptLED[i], now)) continue;
    SysDebugPrintf(LED_CODE, "OemLedLoopCheck: LED delete(%d)\n", ptLED[i].iptNum);
    std::memset(&ptLED[i], 0, sizeof(ptLED[i]));
  }
  iCurrIdx = -1;
  for (int i = 0; i < LED_PATTERN_MAX; ++i) {
    if (!Running(ptLED[i], now)) continue;
    if (iCurrIdx < 0 || ptLED[i].uFootPrint > ptLED[iCurrIdx].uFootPrint) iCurrIdx = i;
  }
}

void _OemLedEffectClean() {
  std::memset(ptLED, 0, sizeof(ptLED));
  uFootCount = 0;
  iCurrIdx = -1;
}
