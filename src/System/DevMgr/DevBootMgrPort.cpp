// The device manager's answers to the boot manager (DevBootMgrPort.h):
// battery level, low battery and boot progress from the phone status, the
// boot-complete line from the UART's board port, and the display's state,
// brightness, sleep, wake, switch-off and clearing from the LCD device.
// Devices built later (keypad, touch, flip, vibrator) add their slots here.
//
// Relies on the boot manager's seam, the phone status, the UART's board
// port, the LCD device and the display glue.
#include "DevBootMgrPort.h"

#include "BootMgr.h"
#include "DevLCD.h"
#include "DevPhoneStatus.h"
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
// The touch panel's lock and sleep belong to the touch device (not built).
void DisplaySleep() { disp_Main_Sleep(); }
void DisplayWake() { disp_Main_Wakeup(); }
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
  _BmSetDevSeam(&gBmDevSeam);
}
