// The vibrator's operations (DevVibrator.h): logged and handed to the board
// port.
//
// Relies on the vibrator's board port.
#include "DevVibrator.h"

#include "OemDevVibrator.h"

void VibStart(int level, UINT32 onPeriod, UINT32 offPeriod, int count) {
  if (count == 0) count = -1;
  SysDebugPrintf(VIB_CODE, "VibStart: level %d, onPeriod %u, offPeriod %u, count %d\n", level,
                 (unsigned)onPeriod, (unsigned)offPeriod, count);
  OemVibStart(level, onPeriod, offPeriod, count);
}

void VibStop() {
  SysDebugPrintf(VIB_CODE, "VibStop: called.\n");
  OemVibStop();
}

void VibEffectStart(int kind, int level, int count) { OemVibEffectStart(kind, level, count); }
void VibEffectStop() { OemVibEffectStop(); }

int VibEffectStartEx(const char* pszFileName, int level, int count) {
  return OemVibEffectStartEx(pszFileName, level, count);
}

void VibEffectStopEx(int hVib) { OemVibEffectStopEx(hVib); }
