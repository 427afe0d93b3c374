// The device manager's answers to the boot manager (DevBootMgrPort.h):
// battery level, low battery and boot progress from the phone status, the
// boot-complete line from the UART's board port, the display's state,
// brightness, sleep, wake, switch-off and clearing from the LCD device, the
// locks, held key, backlight, deletion and key history of the keypad, the
// pen state and panel lock of the touch device, the flip and slide, and the
// vibrator's stop.
//
// Relies on the boot manager's seam, the phone status, the UART's board
// port, the LCD device, the display glue, the keypad with its board port,
// the touch device, the flip component and the vibrator.
#include "DevBootMgrPort.h"

#include "BootMgr.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "DevLCD.h"
#include "DevPhoneStatus.h"
#include "DevTouch.h"
#include "DevVibrator.h"
#include "OemDevKeypad.h"
#include "OemDevUART.h"
#include "disp_software.h"

namespace {

int BattLevel() { return PhsGetStatus(PS_BATTLEVEL); }
UINT32 BootStatus() { return PhsGetBootStatus(); }

BOOL LcdStatus(int kind) { return LcdGetStatus((LcdType)kind); }
void LcdStatusSet(int kind, BOOL bOn) { LcdSetStatus((LcdType)kind, bOn); }
void LcdBrightness(int kind, int percent, const char* file, int line) {
  LcdSetBrightnessEx((LcdType)kind, percent, file, line);
}
// The touch panel is locked while the display sleeps: a pen-down then
// starts no touch.
void DisplaySleep() {
  DevTouchSetLockStatus(TRUE);
  disp_Main_Sleep();
}
void DisplayWake() {
  DevTouchSetLockStatus(FALSE);
  disp_Main_Wakeup();
}

BOOL KeyLocked() { return KeyGetLockStatus() == KEY_LOCK; }
BOOL HoldKeyLocked() { return KeyGetHoldKeyLockStatus() == KEY_LOCK; }
BOOL KeyDelete() { return KeyDispatch(DLL_DELETE, 0, 0, nullptr); }
void KeyHistory(int driveAct[KPD_HISTORY_COUNT], int oemAct[KPD_HISTORY_COUNT], int* pIndex) {
  for (int i = 0; i < KPD_HISTORY_COUNT; ++i) {
    driveAct[i] = kpd_his[i].drive_act;
    oemAct[i] = kpd_his[i].oemact;
  }
  *pIndex = kpd_his_idx;
}
void DisplayOff() {
  disp_dimming_backlight(0);
  disp_Main_Off();
  LcdTurnOff(LCD_COVER);
}
void ClearScreens(UINT16 colour) {
  LcdClearScreen(LCD_MAIN, colour);
  LcdClearScreen(LCD_COVER, colour);
}

BmDevSeam gBmDevSeam;

}  // namespace

void _DevInstallBootMgrPort() {
  gBmDevSeam.isLowBattery = PhsIsLowBattery;
  gBmDevSeam.getBattLevel = BattLevel;
  gBmDevSeam.getBootStatus = BootStatus;
  gBmDevSeam.sendBootComplete = OemSendBootComplete;
  gBmDevSeam.lcdGetStatus = LcdStatus;
  gBmDevSeam.lcdSetStatus = LcdStatusSet;
  gBmDevSeam.lcdSetBrightness = LcdBrightness;
  gBmDevSeam.displaySleep = DisplaySleep;
  gBmDevSeam.displayWake = DisplayWake;
  gBmDevSeam.displayOff = DisplayOff;
  gBmDevSeam.clearScreens = ClearScreens;
  gBmDevSeam.flipIsOpened = FlipIsOpened;
  gBmDevSeam.slideIsUp = SlideIsUp;
  gBmDevSeam.slideUpInd = OemSlideUpInd;
  gBmDevSeam.keyGetLockStatus = KeyLocked;
  gBmDevSeam.keyGetHoldKeyLockStatus = HoldKeyLocked;
  gBmDevSeam.keyIsOn = _KeyIsOn;
  gBmDevSeam.keyGetHoldKeyAwakened = KeyGetHoldKeyAwakened;
  gBmDevSeam.keySetHoldKeyAwakened = KeySetHoldKeyAwakened;
  gBmDevSeam.keySetBacklight = KeySetBacklight;
  gBmDevSeam.keyDelete = KeyDelete;
  gBmDevSeam.getKeyHistory = KeyHistory;
  gBmDevSeam.touchIsOn = DevTouchIsOn;
  gBmDevSeam.vibratorStop = VibStop;
  _BmSetDevSeam(&gBmDevSeam);
}
