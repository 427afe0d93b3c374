// The OEM LCD port (OemDevLCD.h): backlight and brightness of the main
// display, orientation and dual-backlight flags, the cover display's stubs.
//
// Relies on the LCD device (display lock, neighbour answers), the display
// glue, the phone status, the NV items, the OS layer and the system base.
#include "OemDevLCD.h"

#include "DevPhoneStatus.h"
#include "NvMgr.h"
#include "OsAL.h"
#include "disp_software.h"

namespace {

BOOL bIsLcdModeLanscape = FALSE;
BOOL bDualBacklight = FALSE;

// The two stops the backlight and brightness calls share: power-off in
// progress, or the porting layer holding the backlight off.
bool PowerOff() { return SysGetModuleStatus(MID_OSAL) == SYS_MODULE_STATUS_TERMINATED; }

int NormalLevel() { return NvGetInt(NV_SI_LCD_CONTRAST) & 0xFF; }

}  // namespace

void OemLcdSetBacklight(LcdType type, BOOL bOn) {
  if (PowerOff()) {
    SysDebugPrintf(LCD_CODE, "OemLcdSetBacklight: current status is power off....\n");
    return;
  }
  if (_LcdGetLcdMode() == 0) {
    SysDebugPrintf(LCD_CODE, "OemLcdSetBacklight: type(%d), bOn(%d), status : LCD_BL_OFF\n", type,
                   bOn);
    return;
  }
  SysDebugPrintf(LCD_CODE, "OemLcdSetBacklight: type(%d), bOn(%d)\n", type, bOn);
  OemLockDisplay();
  if (type == LCD_MAIN) {
    if (bOn) {
      if (PhsGetStatus(PS_BATTLEVEL) > OEM_LCD_BACKLIGHT_BATTERY_MIN) {
        SysDebugPrintf(LCD_CODE, "call disp_dimming_backlight() \n");
        disp_dimming_backlight(NormalLevel());
        SysDebugPrintf(LCD_CODE, "OemLcdSetBacklight: LCD_MAIN backlight ON.\n");
      } else {
        SysDebugPrintf(LCD_CODE, " call disp_dimming_backlight(20/10) \n");
        disp_dimming_backlight(OEM_LCD_BACKLIGHT_LOW_BATTERY);
      }
    } else {
      disp_dimming_backlight(0);
      SysDebugPrintf(LCD_CODE, "OemLcdSetBacklight: LCD_MAIN backlight OFF.\n");
    }
  } else if (type != LCD_COVER) {
    NEVER_GET_HERE();
  }
  OemUnlockDisplay();
}

void OemLcdSetBrightness(LcdType type, int level) {
  if (PowerOff()) {
    SysDebugPrintf(LCD_CODE, "OemLcdSetBrightness: current status is power off....\n");
    return;
  }
  if (_LcdGetLcdMode() == 0) {
    SysDebugPrintf(LCD_CODE,
                   "OemLcdSetBrightness: LCD %d brightness level is changed to %d,  status : "
                   "LCD_BL_OFF\n",
                   type, level);
    return;
  }
  SysDebugPrintf(LCD_CODE, "OemLcdSetBrightness: LCD %d brightness level is changed to %d\n", type,
                 level);
  OsSleep(50);
  OemLockDisplay();
  if (type == LCD_MAIN) {
    SysDebugPrintf(LCD_CODE, "OemLcdSetBrightness(level : %d) call disp_dimming_backlight() \n",
                   level);
    disp_dimming_backlight(level / 10);
  }
  OemUnlockDisplay();
}

BOOL OemLcdClearScreen(LcdType type, COLOR color) {
  SysDebugPrintf(LCD_CODE, "FPM : LCD CREANED");
  if (type == LCD_MAIN) disp_Main_Clean_All(color);
  return TRUE;
}

BOOL OemLcdSetDualBacklightMode(BOOL bOn) {
  OemLockDisplay();
  bDualBacklight = bOn;
  OemUnlockDisplay();
  return TRUE;
}

BOOL OemLcdIsBacklightMode() {
  OemLockDisplay();
  BOOL b = bDualBacklight;
  OemUnlockDisplay();
  return b;
}

void OemLcdMainSetHorizontal() { bIsLcdModeLanscape = TRUE; }
void OemLcdMainSetHorizontalReverse() { bIsLcdModeLanscape = TRUE; }
void OemLcdMainSetVertical() { bIsLcdModeLanscape = FALSE; }
void OemLcdMainSetVerticalUpsideDown() { bIsLcdModeLanscape = FALSE; }
BOOL OemMainLcdIsHorizontal() { return bIsLcdModeLanscape; }
int OemLcdGetRotateStatus() { return 0; }

BOOL OemLcdTurnOff(LcdType type) {
  REQUIRE_TEXT(type == LCD_COVER, "type == LCD_COVER");
  OemLockDisplay();
  OemUnlockDisplay();
  return TRUE;
}

BOOL OemLcdTurnOn(LcdType type) {
  REQUIRE_TEXT(type == LCD_COVER, "type == LCD_COVER");
  return TRUE;
}

BOOL OemLcdGetMergedFrmBuf(LcdType type, COLOR* outputBuffer) {
  if (_LcdGetMergedCurrentBuffer(type, outputBuffer) == OEM_LCD_MERGED_OK) {
    SysDebugPrintf(LCD_CODE, "OemLcdGetMergedFrmBuf: LCD  [%d], outputBuffer = %p\n", type,
                   static_cast<void*>(outputBuffer));
    return TRUE;
  }
  SysDebugPrintf(LCD_CODE, "OemLcdGetMergedFrmBuf: Get Merged Frame Buffer Failed\n");
  return FALSE;
}

void OemLcdDriveON() { disp_Main_DriveStrength(TRUE); }
void OemLcdDriveOFF() { disp_Main_DriveStrength(FALSE); }

void OemLcdSetContrast(LcdType, int) {}
void OemLcdSetCenterContrast(LcdType, int) {}
void OemLcdSetFocus(LcdType, int) {}
void OemLcdSetIconArea(LcdType, int) {}
void _OemBacklightInit() {}
void OemLcdBlocking(BOOL) {}
void __OemMainLcdLock(BOOL) {}
int OemLcdGetFocus() { return 0; }
int OemLcdSetBgColor(LcdType, COLOR) { return 2048; }
int OemLcdSetFgColor(LcdType, COLOR) { return 2048; }
COLOR OemLcdGetBgColor(LcdType) { return 0x8000; }
COLOR OemLcdGetFgColor(LcdType) { return 0x8000; }
BOOL OemLcdShowBand(LcdType, int) { return TRUE; }
BOOL OemLcdSetIcon(int, int) { return TRUE; }
BOOL OemLcdPowerOff(LcdType) { return TRUE; }
