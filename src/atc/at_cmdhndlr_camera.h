// The maker's AT commands of the camera tests: the rear and front camera
// previews ("+EXTCAMERAPREVIEW", "+INTCAMERAPREVIEW") and the combined
// camera test "+CAMETEST", through the camera port's factory viewfinder on
// the main display.
//
// Relies on the kit's AT interpreter, the camera port, the porting layer's
// LCD test and the display driver.
#pragma once

#include "OemAvCamera.h"
#include "atkit/AtKit.h"

// The start parameters of the AT previews (camerainit fills them).
extern AvCameraStartParamType test_pgm;

// Fills test_pgm for camera 0 (rear) or 1 (front); the other fields keep
// their values.
void camerainit(AvCameraStartParamType* param, UInt8 camera);

// "ON"/"on" starts the preview, "OFF"/"off" stops the camera. The rear
// camera's answers "+CAMETEST:0" when that worked, both "+CME ERROR:NG"
// when not; then OK.
Int32 ATCmd_EXTCAMERAPREVIEW(AT_CMD_PARMS);
Int32 ATCmd_INTCAMERAPREVIEW(AT_CMD_PARMS);
// p2 "1" with p4 "1": the rear preview on; p2 "9" with p3 "1": off, the
// display woken with the backlight at level 0; else "+CME ERROR:NG". OK.
Int32 ATCmd_CAMETEST(AT_CMD_PARMS);
