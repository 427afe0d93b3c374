// The board side of the LCD device (OEM LCD port): backlight and brightness
// levels of the main display through the display glue, the orientation
// flag the touch device converts coordinates with, the dual-backlight flag,
// and the cover display's entry points, which this board (one panel) keeps
// as stubs.
//
// Backlight levels: the normal level is the integer NV item
// NV_SI_LCD_CONTRAST (low 8 bits); brightness 0..100 maps to level
// brightness / 10; with the battery at level 24 or lower, switching the
// backlight on gives the low-battery level 2; 0 is dark.
//
// The display lock of the LCD device (OemLockDisplay) guards the backlight,
// brightness and dual-backlight calls. Relies on the LCD device (lock,
// neighbour answers), the display glue, the phone status (battery level),
// the NV items and the system base.
#pragma once

#include "DevLCD.h"

constexpr int OEM_LCD_BACKLIGHT_LOW_BATTERY = 2;   // level with the battery at 24 or lower
constexpr int OEM_LCD_BACKLIGHT_BATTERY_MIN = 24;  // above this level the normal level is used
constexpr INT32 OEM_LCD_MERGED_OK = 13;            // the screen manager's success answer

void OemLcdSetBacklight(LcdType type, BOOL bOn);
void OemLcdSetBrightness(LcdType type, int level);
BOOL OemLcdClearScreen(LcdType type, COLOR color);
BOOL OemLcdSetDualBacklightMode(BOOL bOn);
BOOL OemLcdIsBacklightMode();
void OemLcdMainSetHorizontal();
void OemLcdMainSetHorizontalReverse();
void OemLcdMainSetVertical();
void OemLcdMainSetVerticalUpsideDown();
BOOL OemMainLcdIsHorizontal();
int OemLcdGetRotateStatus();
BOOL OemLcdTurnOff(LcdType type);
BOOL OemLcdTurnOn(LcdType type);
BOOL OemLcdGetMergedFrmBuf(LcdType type, COLOR* outputBuffer);
void OemLcdDriveON();
void OemLcdDriveOFF();

// Entry points without effect on this board.
void OemLcdSetContrast(LcdType type, int level);
void OemLcdSetCenterContrast(LcdType type, int level);
void OemLcdSetFocus(LcdType type, int focus);
void OemLcdSetIconArea(LcdType type, int height);
void _OemBacklightInit();
void OemLcdBlocking(BOOL bBlock);
void __OemMainLcdLock(BOOL bLock);
int OemLcdGetFocus();
int OemLcdSetBgColor(LcdType type, COLOR color);  // 2048
int OemLcdSetFgColor(LcdType type, COLOR color);  // 2048
COLOR OemLcdGetBgColor(LcdType type);             // 0x8000
COLOR OemLcdGetFgColor(LcdType type);             // 0x8000
BOOL OemLcdShowBand(LcdType type, int band);
BOOL OemLcdSetIcon(int iconType, int bOn);
BOOL OemLcdPowerOff(LcdType type);
