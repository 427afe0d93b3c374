// Private helpers shared by the boot manager's files: the debug code, the
// NV items it reads, the mutex and critical-section guards, and thin
// wrappers over the device, media, file and checkpoint seams with their
// absent answers. Relies on BootMgr.h.
#pragma once

#include "BootMgr.h"

constexpr UINT32 BM_CODE = MID_BOOTMGR;  // every line of the boot manager
// Traces of normal states that come often or mean nothing to the reader of
// a healthy run (the power-save timer at every key, the port's empty
// shutdown step): printed only when the boot manager's info case is on,
// which the default configuration leaves off.
constexpr UINT32 BM_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_BOOTMGR);
constexpr int BM_KEY_HISTORY_COUNT = 20;
constexpr UINT32 PHS_BOOT_STATUS_STARTUPANI = 2;
constexpr int BM_LCD_MAIN = 0;
constexpr int BM_LCD_COVER = 1;

// NV reads with the item numbers the power logic uses.
int _BmNvBrightness();  // item 263
int _BmNvSleep();       // item 269
int _BmNvDim();         // item 270
int _BmNvContinue();    // item 277

// Guards: the boot manager's mutex (recursive) and the global critical section.
struct BmLock {
  BmLock();
  ~BmLock();
  BmLock(const BmLock&) = delete;
  BmLock& operator=(const BmLock&) = delete;
};
struct BmCritical {
  BmCritical();
  ~BmCritical();
  BmCritical(const BmCritical&) = delete;
  BmCritical& operator=(const BmCritical&) = delete;
  OsCriticalSection cs = 0;
};

// Device answers (absent seam: see BootMgr.h).
BOOL _BmFlipIsOpened();
BOOL _BmKeypadLocked();  // key lock or hold-key lock
BOOL _BmKeyIsOn();
BOOL _BmTouchIsOn();
BOOL _BmIsLowBattery();
BOOL _BmSlideIsUp();
void _BmSlideUpInd();
int _BmBattLevel();
UINT32 _BmBootStatus();
BOOL _BmHoldKeyAwakened();
void _BmSetHoldKeyAwakened(BOOL b);
BOOL _BmLcdGetStatus(int kind);
void _BmLcdSetStatus(int kind, BOOL bOn);
void _BmSetBrightness(int percent, const char* file, int line);
void _BmSetFullBrightness(const char* file, int line);  // 10 x item 263
void _BmKeySetBacklight(BOOL bOn);
void _BmDisplaySleep();
void _BmDisplayWake();
void _BmDisplayOff();
void _BmVibratorStop();
BOOL _BmKeyDelete();
void _BmGetKeyHistory(int driveAct[BM_KEY_HISTORY_COUNT], int oemAct[BM_KEY_HISTORY_COUNT],
                      int* pIndex);
void _BmClearScreens(UINT16 colour);
void _BmSendBootComplete();

void _BmMediaCleanup();
void _BmResumeAnimationTask();
BOOL _BmPowerOffMelodyPlaying();

const BmFileSeam* _BmFileSeam();

void _BmCheckpoint(UINT32 mid, const char* text);

// State helpers of the power logic.
BOOL _BmHasHold(const BmPowerSaveInfo* p);
BOOL _BmHasNonDimHold(const BmPowerSaveInfo* p);
BOOL _BmCameraOrMediaHold(const BmPowerSaveInfo* p);
UINT32 _BmDimTime();  // 5000 on low battery, else item 270 x 1000

// Start of the shutdown (BootNotify type 5).
void _BmStartShutdown(ULONG param1);
// Boot-time clock for the power-off record.
UINT32 _BmGetBootingStartTime();
// Ends the phone through the board; the reason names the kind.
[[noreturn]] void _BmBoardReset(const char* reason);
