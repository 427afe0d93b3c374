// The camera driver's sensor-setting calls (CAM_), the layer the platform's
// GL camera layer talks to beside the image-signal-processor actions of
// CamKit.h: brightness, effect, metering, white balance, ISO, frame rate,
// scene and wide dynamic range, one at a time or all together; the AE and
// AWB lock; the multishot time-out; the driver's last error; the EXIF
// properties of the sensor; the size of the last JPEG picture.
//
// Like CamKit.h this is a model: each call is one line of the camera kit's
// trace ("CAM_SetSensorISO(3)"), the values are kept for CamSensorValue,
// and a failure set with CamKitFailNext on the call's action number below
// makes it answer that result (and become the driver's error code).
// Results: 0 on success.
//
// Relies on the camera kit's trace.
#pragma once

#include <cstdint>

// Action numbers of the sensor calls, for CamKitFailNext and CamSensorValue.
enum CAM_SensorAction_en_t : int {
  CAM_ACTION_Brightness = 100,
  CAM_ACTION_Effect = 101,
  CAM_ACTION_Metering = 102,
  CAM_ACTION_WhiteBalance = 103,
  CAM_ACTION_ISO = 104,
  CAM_ACTION_FPS = 105,
  CAM_ACTION_SceneMode = 106,
  CAM_ACTION_WDR = 107,
  CAM_ACTION_SensorParam = 108,
  CAM_ACTION_AEAWBLock = 109,
};

struct CAM_Rational_st {
  uint32_t numerator;
  uint32_t denominator;
};

// What the driver reports for a picture's EXIF block.
struct CAM_ExifProperty_st {
  uint8_t bSensorTypeISP;
  const char* FWVersion;
  CAM_Rational_st ExposureTime;
  CAM_Rational_st Fnumber;
  uint32_t ExposureProgram;
  CAM_Rational_st ShutterSpeedValue;
  CAM_Rational_st ApertureValue;
  CAM_Rational_st BrightnessValue;
  CAM_Rational_st ExposureBiasValue;
  CAM_Rational_st MaxApertureValue;
  uint32_t MeteringMode;
  uint32_t Flash;
  CAM_Rational_st FocalLength;
  uint32_t ExposureMode;
  uint32_t WhiteBalance;
  uint32_t SceneCaputreType;
  uint32_t ISOSpeedRating;
};

int CAM_SetSensorBrightness(uint32_t level);
int CAM_SetSensorEffect(uint8_t effect);
int CAM_SetSensorMetering(uint8_t metering);
int CAM_SetSensorWhiteBalance(uint8_t wb);
int CAM_SetSensorISO(uint8_t iso);
int CAM_SetSensorFPS(uint8_t fps);
int CAM_SetSensorSceneMode(uint8_t scene);
// All eight settings in this order; one trace line.
int CAM_SetSensorParam(uint32_t brightness, uint8_t wb, uint8_t effect, uint8_t iso, uint8_t fps,
                       uint8_t metering, uint8_t scene, uint8_t wdr);
// ae and awb: 0 unknown (unchanged), 1 lock, 2 unlock.
int CAM_SetAEAWBLock(uint8_t ae, uint8_t awb);
// Milliseconds a multishot waits for its next picture: 1000 at low speed,
// 600 at normal and 300 at high, doubled for a picture above 1280 x 960
// (image size index 18 or more) and 100 more for the sub display.
uint32_t CAM_GetMultishotTimeout(uint8_t speed, uint8_t previewType, uint8_t imageSize,
                                 uint8_t lcdType);
// The result of the last failed call (0 when none failed since the reset).
int CAM_GetDrvErrorCode();
int CAM_GetEXIFProperty(CAM_ExifProperty_st* property);
uint32_t CAM_GetJpegSize();

// The last value a setting call sent (-1 before any); CAM_ACTION_AEAWBLock
// gives ae << 8 | awb.
int64_t CamSensorValue(int action);
// Forgets the values and the error code (CamKitReset does not).
void CamSensorReset();
