// The OEM touch port: the board side of the touch device (DevTouch.h). It
// reads the panel's raw position through the kit's touch-screen driver,
// reports a lifted pen back to that driver, binds the driver's pen-down and
// pen-up indications to the touch device, and keeps the vibration hooks,
// which have no effect on this board.
//
// Relies on the host board's touch driver (board/BoardTouch.h).
#pragma once

#include "SysTypes.h"

// Results of OemDevTouchGetPosition.
constexpr int OEM_TOUCH_READ_FAILED = 0;
constexpr int OEM_TOUCH_PEN_LIFTED = 1;
constexpr int OEM_TOUCH_READ_OK = 2;

// With the pen down: reads the raw position into *pX, *pY and answers 2, or
// 0 when the read failed (the outputs unchanged). With the pen up: reports
// the release to the driver (which leads to OemPointPadReleased) and
// answers 1.
int OemDevTouchGetPosition(int* pX, int* pY);
void OemDevTouchVibEnable();
void OemDevTouchVibDisable();
void OemDevTouchDebug(int x);
// Binds the kit driver's pen indications to OemPointPadTouched and
// OemPointPadReleased (the driver's link to the platform); "PointUI" does
// so when it starts.
void OemDevTouchBindDriver();
