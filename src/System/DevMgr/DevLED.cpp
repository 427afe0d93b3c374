// The LED device's operations (DevLED.h): requests logged and handed to the
// board port, the illumination switch in NV, effects logged only.
//
// Relies on the system base, the NV items and the LED's board port.
#include "DevLED.h"

#include "NvMgr.h"
#include "OemDevLED.h"

void LedBlink(int iLED, UINT32 color, UINT32 onPeriod, UINT32 offPeriod, int count) {
  SysDebugPrintf(LED_CODE, "LedBlink: LED %d, color 0x%x, onPeriod %u, offPeriod %u, count %d\n",
                 iLED, color, onPeriod, offPeriod, count);
  OemLedBlink(iLED, color, onPeriod, offPeriod, count);
}

void LedClear(int iLED) {
  SysDebugPrintf(LED_CODE, "LedClear: LED %d\n", iLED);
  OemLedClear(iLED);
}

void LedFlash(UINT32 color, int level) { OemLedFlash(color, level); }

void DevLedEnable() {
  SysDebugPrintf(LED_CODE, "DevLedEnable: LED enabled...\n");
  NvWriteInt(NV_SI_ILLUMINATION_LED_ACTIVE, 1);
}

void DevLedDisable() {
  SysDebugPrintf(LED_CODE, "DevLedDisable: LED disabled...\n");
  NvWriteInt(NV_SI_ILLUMINATION_LED_ACTIVE, 0);
}

void DevLedEffectEx(int ptNum, int ptType, UINT32 color, UINT32 duration) {
  SysDebugPrintf(LED_CODE, "DevLedEffectEx: ptNum %d, ptType %d, color 0x%x, duration %u\n", ptNum,
                 ptType, color, duration);
}

void DevLedEffectStart(int ptNum, int ptType, UINT32 color, UINT32 duration) {
  SysDebugPrintf(LED_CODE, "DevLedEffectStart: ptNum %d, ptType %d, color 0x%x, duration %u\n",
                 ptNum, ptType, color, duration);
}

void DevLedEffectStop(int ptNum) {
  SysDebugPrintf(LED_CODE, "DevLedEffectStop: ptNum %d\n", ptNum);
}

void _DevLedLoopCheck() { SysDebugPrintf(LED_CODE, "_DevLedLoopCheck: called\n"); }
