// The LED device (component TDevLED, class CID_LED, module MID_LED): blink,
// clear and flash requests passed to the board port, the illumination
// switch in NV, and the effect calls, which are only logged. The board
// side (OEM/OemDevLED, OemDevLED.h) logs the requests and keeps a timed table
// of LED patterns.
//
// Relies on the system base, the NV items and the LED's board port.
#pragma once

#include "DevFrame.h"

constexpr UINT32 LED_CODE = MID_LED;  // debug lines of the LED

enum LedType : int {
  LED_FIRST = 0,
  LED_SERVICE = 1,
  LED_SECOND = 2,
  LED_FLASH1 = 3,
  LED_THIRD = 4,
};

enum LedColor : UINT32 {
  LED_COLOR_DONTCARE = 0,
  LED_COLOR_RED = 1,
  LED_COLOR_GREEN = 2,
  LED_COLOR_BLUE = 3,
  LED_COLOR_YELLOW = 4,
  LED_COLOR_SKYBLUE = 5,
  LED_COLOR_VIOLET = 6,
  LED_COLOR_WHITE = 7,
};

struct EDevLED {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  void (*Clear)(int iLED);
  void (*Blink)(int iLED, UINT32 color, UINT32 onPeriod, UINT32 offPeriod, int count);
};
static_assert(sizeof(EDevLED) == 5 * sizeof(void*), "EDevLED has 5 slots");

struct TDevLED {
  const EDevLED* pVtblEDevLED;
  ULONG sb;
  UINT32 refCount;
};

extern TDevLED devLED;

BOOL LedDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __LedAddRef();
UINT32 __LedRelease();

void LedBlink(int iLED, UINT32 color, UINT32 onPeriod, UINT32 offPeriod, int count);
void LedClear(int iLED);
void LedFlash(UINT32 color, int level);
// Write the illumination switch (NV item NV_SI_ILLUMINATION_LED_ACTIVE)
// through to 1 or 0.
void DevLedEnable();
void DevLedDisable();
// Effects: logged with their arguments only.
void DevLedEffectEx(int ptNum, int ptType, UINT32 color, UINT32 duration);
void DevLedEffectStart(int ptNum, int ptType, UINT32 color, UINT32 duration);
void DevLedEffectStop(int ptNum);
void _DevLedLoopCheck();
