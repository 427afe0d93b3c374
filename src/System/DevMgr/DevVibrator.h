// The vibrator device (component TDevVibrator, class CID_VIBRATOR, module
// MID_VIBRATOR): a plain on/off pattern with a strength, on and off periods
// and a repeat count, one of the built-in haptic effects, or a haptic
// effect file. The table holds Start and Stop (VibStart, VibStop); the
// effect calls are flat functions. The board side (OEM/OemDevVibrator,
// OemDevVibrator.h) drives the haptics kit and holds the baseband awake
// while the motor runs.
//
// Calls come from any task; the last caller's pattern wins.
//
// Relies on the device frame and the vibrator's board port.
#pragma once

#include "DevFrame.h"

constexpr UINT32 VIB_CODE = MID_VIBRATOR;  // debug lines of the vibrator

struct EDevVibrator {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  void (*Start)(int level, UINT32 onPeriod, UINT32 offPeriod, int count);
  void (*Stop)();
};
static_assert(sizeof(EDevVibrator) == 5 * sizeof(void*), "EDevVibrator has 5 slots");

struct TDevVibrator {
  const EDevVibrator* pVtblEDevVibrator;
  ULONG sb;
  UINT32 refCount;
};

extern TDevVibrator devVibrator;

BOOL VibDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __VibAddRef();
UINT32 __VibRelease();

// level 0 to 100; periods in milliseconds; count 0 (endless) or the number
// of on-periods.
void VibStart(int level, UINT32 onPeriod, UINT32 offPeriod, int count);
void VibStop();
// A built-in effect (OemVibEffectKind); count 1 to 255, or -1 endless.
void VibEffectStart(int kind, int level, int count);
void VibEffectStop();
// A haptic effect file of at most 1024 bytes; the effect handle, 0 when
// the file is missing, too large or short, -1 on a bad count or a play
// error.
int VibEffectStartEx(const char* pszFileName, int level, int count);
void VibEffectStopEx(int hVib);
