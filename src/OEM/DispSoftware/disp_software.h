// The main display glue of the LCD port: the board side that the LCD
// device, the window system's display layer, the boot manager's start-up
// screens, the media players, the factory test and the power-on animation
// call to put pixels on the main display (240 x 320 RGB565; rows are
// addressed first, columns second, as the chip kit's LCD driver takes them).
//
// The chip kit's LCD driver is the board's panel (panel/Panel.h): partial
// writes and fills land in its frame and its update log, the panel state,
// backlight level and controller settings (vertical sync, refresh
// frequency, drive strength) are the panel's. Every road from the system to
// the glass passes through this file.
//
// No lock: the glue takes none; callers serialise (the LCD device under its
// display lock). Relies on the board's panel, the chip kit's semaphores
// ("DISP_S") and the system base (debug print, exception state).
#pragma once

#include "SysBase.h"

constexpr int DISP_MAIN_WIDTH = 240;
constexpr int DISP_MAIN_HEIGHT = 320;

// Panel states of the driver's state call.
constexpr int DISP_STATE_SLEEP = 0;
constexpr int DISP_STATE_ON = 1;
constexpr int DISP_STATE_OFF = 2;

// Creates the driver's completion semaphore "DISP_S" (initial count 0) when
// it does not exist yet. Call from a kernel task.
void disp_Main_Init();
// The driver's completion callback: releases "DISP_S".
void disp_CB();
// The semaphore's current count, 0 before disp_Main_Init (tests, diagnostics).
UINT32 _disp_GetSemaphoreCount();

// Writes `numOfRows` x `numOfColumns` pixels of a 16-bit RGB565 buffer that is
// `srcWidth` pixels wide, starting at its (srcStartingRow,
// srcStartingColumn), to the main display at (dstStartingRow,
// dstStartingColumn); every number is taken as 16 bits, as the driver's
// partial write takes it. The part outside the display is dropped. Returns
// the driver's result: TRUE when pixels were written.
BOOL disp_Main_Update(const UINT16* pBuf, UINT16 srcWidth, UINT16 srcStartingRow,
                      UINT16 srcStartingColumn, UINT16 numOfRows, UINT16 numOfColumns,
                      UINT16 dstStartingRow, UINT16 dstStartingColumn);
// The driver's frame buffer (what the glass shows), read-only.
const UINT16* disp_Main_Get_Buffer();
// Fills the rectangle (startX, startY)..(endX, endY), corners included, with
// one colour; FALSE when nothing of it lies on the display.
BOOL disp_Main_Clean(UINT16 startX, UINT16 startY, UINT16 endX, UINT16 endY, UINT16 color);
// disp_Main_Clean(0, 0, 239, 319, color).
BOOL disp_Main_Clean_All(UINT16 color);
void disp_Main_Sleep();  // panel state 0
void disp_Main_Off();    // panel state 2
// After an exception the driver's own wake-up, otherwise panel state 1.
void disp_Main_Wakeup();
// Backlight level of the driver's dimming call (0 is dark).
void disp_dimming_backlight(int level);
// The states of the refresh-frequency calls: ON switches the panel's
// frequency, OFF touches only the vertical sync.
constexpr int CHANGE_FREQ_OFF = 0;
constexpr int CHANGE_FREQ_ON = 1;
constexpr int RECOVER_FREQ_OFF = 0;
constexpr int RECOVER_FREQ_ON = 1;
// Enables the hardware vertical sync; CHANGE_FREQ_ON also switches the panel
// to its other refresh frequency. Called in pairs with disp_recover_freq by the
// video player and the camera.
void disp_change_freq(int state);
// RECOVER_FREQ_ON restores the refresh frequency; the vertical sync is
// disabled.
void disp_recover_freq(int state);
// The LCD bus drive-strength setting, on or off.
void disp_Main_DriveStrength(BOOL bOn);
