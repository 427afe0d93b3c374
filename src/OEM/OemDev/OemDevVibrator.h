// The vibrator's board port (OEM/OemDevVibrator) over the haptics kit: the
// plain pattern as a magnitude-sweep effect replayed by one kernel timer
// "VibTm", the built-in effects (the kit's stored-effect format) and effect
// files, and the vote that keeps the baseband out of deep sleep while the
// motor runs (requester SLEEP_REQ_VIBRATOR of the board hooks).
//
// While the factory test holds the motor (testmode_motor_status), the first
// plain start still runs, every further start and every stop is ignored.
//
// Periods and effect durations are milliseconds; the timer runs in kernel
// ticks (1024 a second), so they are converted (x 1024 / 1000) and the
// pattern keeps its rhythm. The timer's routine runs in the kit's timer
// context; the state is not locked and the last caller's pattern wins.
//
// Relies on the haptics kit, the chip kit's timers, the board hooks' sleep
// vote and the file manager.
#pragma once

#include "SysBase.h"

// Built-in effect kinds (each played as its effect 0).
enum OemVibEffectKind : int {
  VIB_EFFECT_TOUCH_PRESS = 0,
  VIB_EFFECT_NONE = 1,
  VIB_EFFECT_TOUCH_DROP = 2,
  VIB_EFFECT_TOUCH_SLIDE = 3,
  VIB_EFFECT_POWER_ON = 4,
  VIB_EFFECT_POWER_OFF = 5,
  VIB_EFFECT_MANNER_1 = 6,    // to VIB_EFFECT_MANNER_1 + 4
  VIB_EFFECT_MESSAGE_1 = 11,  // to VIB_EFFECT_MESSAGE_1 + 3
  VIB_EFFECT_KINDS = 15,
};
constexpr int VIB_INFINITE = -1;
constexpr UINT32 VIB_EFFECT_FILE_MAX = 1024;

// The factory test's hold on the motor (1 while it drives the vibrator).
extern UINT8 testmode_motor_status;
extern BOOL gbIsTestMode;  // a start happened since the factory test took the motor
extern int gVibLevel;
extern UINT32 gVibOnPeriod;
extern UINT32 gVibOffPeriod;
extern int gVibCount;  // repetitions left, -1 endless

// Opens the kit's device; TRUE.
BOOL OemVibInit();
void OemVibStart(int level, UINT32 onPeriod, UINT32 offPeriod, int count);
void OemVibStop();
void OemVibEffectStart(int kind, int level, int count);
void OemVibEffectStop();
int OemVibEffectStartEx(const char* pszFileName, int level, int count);
void OemVibEffectStopEx(int hVib);
// The data of a built-in kind (NULL for none) and its size.
const UINT8* _OemVibEffectData(int kind, UINT32* pSize);
// Whether the baseband is held awake by the vibrator now.
BOOL _OemVibHoldsModem();
