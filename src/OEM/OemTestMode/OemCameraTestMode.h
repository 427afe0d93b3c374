// The porting layer's camera tests of the factory screens and AT commands:
// the rear and front camera previews that the LCD test program's keys 7
// and 8 toggle, counted by cameraKeyCount (OemTestMode.h), and the start
// parameters of a test preview. The previews run through the camera port's
// factory viewfinder (OemAvCamera.h).
//
// Relies on the camera port, the display driver and the LCD test program.
#pragma once

#include "OemAvCamera.h"
#include "SysTypes.h"

extern UINT8 check_cameraKeycount_flag;      // rear camera preview running
extern UINT8 check_cameraKeycount_flag_sub;  // front camera preview running

// By cameraKeyCount: 1 a rear preview on the sub display; 2 and 4 stop;
// 3 and 5 a rear (3) or front (5) preview on the main display, which is
// filled black first; 6 stops and clears the count; other counts nothing.
void OemCameraTestMode();
// Fills a test preview's start parameters for lcd 1 (main) or 2 (sub) and
// camera 1 (rear) or 2 (front); the preview height (240 or 80).
UINT16 OemSetAvCameraStartParamType(UINT8 lcd, UINT8 camera, AvCameraStartParamType* param);
