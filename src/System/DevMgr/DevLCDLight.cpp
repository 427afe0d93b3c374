// The LCD device's display state and light (DevLCD.h): the on flags of the
// two displays, backlight, the brightness policy (power state, flip,
// battery, video call, hold lock), contrast, switching off, clearing, the
// cover's icons, direct mode and soft-icon area, the dual-backlight flag,
// colours and orientation.
//
// Relies on the LCD device (lock, neighbours), the OEM LCD port, the phone
// status (battery) and the boot manager (awake state, wake-up status,
// incoming-call popup).
#include "BootMgr.h"
#include "DevLCD.h"
#include "DevPhoneStatus.h"
#include "OemDevLCD.h"

namespace {

// Holds the on flags and the cover's soft-icon height, and filters display requests before they
// reach the OEM LCD port. LcdSetStatus writes the main flag, LcdSetBacklightEx writes the cover
// flag, and LcdGetStatus reads either one. LcdSetBrightnessEx depends on the main flag: it first
// drops requests the power or flip state rules out, then lowers the level for battery or hold
// lock, and only then calls the port. The display lock is taken here just for the cover's direct
// mode and for orientation changes.
BOOL bOnMainLcd = TRUE;  // the panel is lit from power-on
BOOL bOnSubLcd = FALSE;
BOOL bCoverDirectMode = FALSE;
int iSubLcdSoftIconHeight = 0;

constexpr int LCD_BRIGHTNESS_LIMITED = 30;        // low battery, hold lock
constexpr int LCD_COVER_BRIGHTNESS_LIMITED = 50;  // the cover with a low battery
// Inclusive limit: a battery level of 15 already counts as low, 16 does not.
constexpr int LCD_BATTLEVEL_LIMIT = 15;
// The one wake-up status in which brightness may be set while bOnMainLcd is still FALSE.
constexpr BmCmdType LCD_WAKEUP_BRIGHTNESS_ALLOWED = BM_COMMAND_LCD_OFF;  // 4

// Reports a bad type and also returns the result, so callers can leave early when the report
// itself returns.
bool ValidType(LcdType type) {
  return REQUIRE_TEXT(type >= LCD_MAIN && type <= LCD_COVER,
                      "type >= LCD_MAIN && type <= LCD_COVER");
}

}  // namespace

BOOL LcdGetStatus(LcdType type) {
  // A bad type reads as FALSE, which the caller cannot tell from a display that is off.
  if (!ValidType(type)) return FALSE;
  return type == LCD_MAIN ? bOnMainLcd : bOnSubLcd;
}

void LcdSetStatus(LcdType type, BOOL bOn) {
  if (!ValidType(type)) return;
  // The cover's flag follows its backlight (LcdSetBacklightEx) only.
  if (type == LCD_MAIN) bOnMainLcd = bOn;
}

void LcdSetBacklightEx(LcdType type, BOOL bOn, const char* szFile, int nLine) {
  SysDebugPrintf(LCD_CODE, "LcdSetBacklight: setting LCD [%d] state to %d Called at \"%s\":%d\n",
                 type, bOn, szFile != nullptr ? szFile : "", nLine);
  // Backlight requests for the main display still reach the port but leave bOnMainLcd alone; that
  // flag changes through LcdSetStatus.
  if (type == LCD_COVER) bOnSubLcd = bOn;
  OemLcdSetBacklight(type, bOn);
}

void LcdSetBrightnessEx(LcdType type, int brightness, const char* szFile, int nLine) {
  if (!ValidType(type)) return;
  if (!ASSERT_TEXT(!(brightness < 0 || brightness > 100),
                   "!( brightness < 0 || brightness > 100 )"))
    return;
  // Tests the main display's flag for either type, so a cover request is dropped too while the
  // main display is off, unless the wake-up status allows it.
  if (!bOnMainLcd && BmGetWakeupStatus() != LCD_WAKEUP_BRIGHTNESS_ALLOWED) {
    SysDebugPrintf(LCD_CODE, "LcdSetBrightness: LCD is not ready\n");
    return;
  }
  const BOOL flipOpen = _LcdFlipIsOpened();
  // With the flip closed, 0 is the only main level that gets past this point; a request for 70 is
  // logged and dropped.
  if (type == LCD_MAIN && !flipOpen && brightness != 0) {
    SysDebugPrintf(LCD_CODE,
                   "LcdSetBrightness: LCD brightness control is disabled because flip is closed\n");
    return;
  }
  // Example: with the flip open, battery level 15, no charger and no video call, a request for 80
  // becomes 30. At battery level 16 it stays 80, and a request for 20 is not raised here. The
  // requested level is not stored, so callers must ask again once the battery recovers.
  if (type == LCD_MAIN && brightness > LCD_BRIGHTNESS_LIMITED && flipOpen &&
      PhsGetStatus(PS_BATTLEVEL) <= LCD_BATTLEVEL_LIMIT && !_LcdIsVT() &&
      PhsGetStatus(PS_BATTCHARGE) != PSV_BATT_CHARGING)
    brightness = LCD_BRIGHTNESS_LIMITED;
  // Applies to both displays when the key lock is open but the hold-key lock is on. An
  // incoming-call popup, a video call or _LcdIsCamOrMP each leaves the level as it was.
  if (_LcdKeyGetLockStatus() == KEY_UNLOCK && _LcdKeyGetHoldKeyLockStatus() == KEY_LOCK &&
      !BmIsIncomingCallPopupState() && !_LcdIsVT() && !_LcdIsCamOrMP())
    brightness = LCD_BRIGHTNESS_LIMITED;
  // The main display needs the application CPU awake; the cover is let through without that test.
  if (type == LCD_COVER || BmIsAwake(BM_CPU_APP)) {
    // Cover example: with a low battery 80 becomes 50, while 50 or less passes unchanged.
    if (type == LCD_COVER && brightness > LCD_COVER_BRIGHTNESS_LIMITED && PhsIsLowBattery()) {
      brightness = LCD_COVER_BRIGHTNESS_LIMITED;
      SysDebugPrintf(LCD_CODE, "LcdSetBrightness: LCD Cover dimming level is changed [%d]\n",
                     brightness);
    }
    SysDebugPrintf(LCD_CODE,
                   "LcdSetBrightness: setting LCD [%d] brightness to %d Called at \"%s\":%d\n",
                   type, brightness, szFile != nullptr ? szFile : "", nLine);
    OemLcdSetBrightness(type, brightness);
  } else {
    SysDebugPrintf(LCD_CODE,
                   "LcdSetBrightness: You are trying to call LcdSetBrightness[%d] when phone is in "
                   "sleep.\n",
                   brightness);
  }
}

BOOL LcdSetContrast(LcdType type, int level) {
  if (type == LCD_COVER)
    SysDebugPrintf(LCD_CODE, "LcdSetContrast: type=%d, level=%d\n", type, level);
  return TRUE;
}

BOOL LcdTurnOff(LcdType type) {
  if (!REQUIRE_TEXT(type == LCD_MAIN || type == LCD_COVER, "type == LCD_MAIN || type == LCD_COVER"))
    return FALSE;
  return OemLcdTurnOff(type);
}

BOOL LcdClearScreen(LcdType type, COLOR color) {
  SysDebugPrintf(LCD_CODE, "LcdSetCleanColor: type = %d, color = %d\n", type, color);
  return OemLcdClearScreen(type, color);
}

BOOL LcdSetIcon(int iconType, int bOn) {
  // The tests are joined with ||, so a bad iconType returns before bOn is looked at and one call
  // gives at most one report.
  if (!REQUIRE_TEXT(iconType >= SUB_INDI_RSSI && iconType <= SUB_INDI_BATT,
                    "iconType >= SUB_INDI_RSSI && iconType <= SUB_INDI_BATT") ||
      !REQUIRE_TEXT(bOn == SUB_INDI_ICON_ON || bOn == SUB_INDI_ICON_OFF,
                    "bOn == SUB_INDI_ICON_ON || bOn == SUB_INDI_ICON_OFF"))
    return FALSE;
  return TRUE;
}

BOOL LcdSetOverlay(LcdType type, int mode, BOOL bUse) {
  SysDebugPrintf(LCD_CODE, "LcdSetOverlay: type = %d, mode = %d, use = %d\n", type, mode, bUse);
  return TRUE;
}

BOOL LcdSetDirectMode(LcdType type, BOOL bLock) {
  if (type == LCD_COVER) {
    OemLockDisplay();
    // Just the value 1 switches direct mode on; 0 and other non-zero values store FALSE. The lock
    // keeps the flag from changing while another holder of the display lock is at work.
    bCoverDirectMode = bLock == 1;
    OemUnlockDisplay();
  }
  return TRUE;
}

BOOL _LcdGetDirectMode() { return bCoverDirectMode; }
BOOL LcdSetDualBacklightMode(BOOL b) { return OemLcdSetDualBacklightMode(b); }
BOOL LcdIsBacklightMode() { return OemLcdIsBacklightMode(); }
BOOL LcdSetIconArea(LcdType, int) { return TRUE; }
BOOL LcdTurnOnColorTempMode(LcdType) { return TRUE; }
BOOL LcdTurnOffColorTempMode(LcdType) { return TRUE; }
BOOL LcdSetColorTempStep(LcdType, int) { return TRUE; }
BOOL LcdSetColorPreferMode(LcdType, int) { return TRUE; }
COLOR LcdSetBgColor(LcdType, COLOR) { return 0x8000; }
COLOR LcdGetBgColor(LcdType) { return 0x8000; }
COLOR LcdSetFgColor(LcdType, COLOR) { return 0x8000; }
COLOR LcdGetFgColor(LcdType) { return 0x8000; }

void DevLcdSetSoftIconArea(WmScreen screen, int height) {
  // A request for another screen is logged and leaves the stored height as it was.
  if (screen != SCREEN_1) {
    SysDebugPrintf(LCD_CODE, "DevLcdSetSoftIconArea(%d,%d) : Cannot use SCREEN_MAIN \n", screen,
                   height);
    return;
  }
  iSubLcdSoftIconHeight = height;
  SysDebugPrintf(LCD_CODE, "OemSetSubLcdSoftIconArea :%d\n", height);
}

int DevLcdGetSoftIconArea(WmScreen screen) {
  // Another screen is logged as well, but the caller still gets the height stored for SCREEN_1,
  // not an error value.
  if (screen != SCREEN_1)
    SysDebugPrintf(
        LCD_CODE,
        "DevLcdGetSoftIconArea(%d) : __iSubLcdSoftIconHeight(%d) Cannot use SCREEN_MAIN \n", screen,
        iSubLcdSoftIconHeight);
  return iSubLcdSoftIconHeight;
}

BOOL OemLcdSetHorizontal() {
  // The orientation changes under the display lock, so it cannot happen in the middle of a drawing
  // operation that holds the same lock. The other three orientation calls follow the same pattern.
  OemLockDisplay();
  OemLcdMainSetHorizontal();
  OemUnlockDisplay();
  return TRUE;
}

BOOL OemLcdSetVertical() {
  OemLockDisplay();
  OemLcdMainSetVertical();
  OemUnlockDisplay();
  return TRUE;
}

BOOL OemLcdSetHorizontalReverse() {
  OemLockDisplay();
  OemLcdMainSetHorizontalReverse();
  OemUnlockDisplay();
  return TRUE;
}

BOOL OemLcdSetVerticalUpsideDown() {
  OemLockDisplay();
  OemLcdMainSetVerticalUpsideDown();
  OemUnlockDisplay();
  return TRUE;
}
