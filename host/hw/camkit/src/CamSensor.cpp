// The sensor-setting calls of the camera driver model (CamSensor.h).
#include "camkit/CamSensor.h"

#include <cstdio>
#include <map>

#include "camkit/CamKitSim.h"

namespace {

// Turns each sensor setting into one camera kit trace line and keeps the value it sent, so tests
// can read back both. The setters pass through Call, which asks the camera kit for an injected
// failure before storing anything. Values and the last error live in this file's own two
// variables, apart from the camera kit's model, and have their own reset.
std::map<int, int64_t> gValues;
int gError = 0;

// The line is noted even when the call then fails. A failure becomes the driver's error code and
// leaves the old value; a later success does not clear that code.
int Call(int action, int64_t value, const char* line) {
  CamKitNote(line);
  int result = 0;
  if (CamKitTakeFailure(action, &result)) {
    gError = result;
    return result;
  }
  gValues[action] = value;
  return 0;
}

int One(int action, const char* name, uint32_t value) {
  char line[64];
  std::snprintf(line, sizeof line, "%s(%u)", name, static_cast<unsigned>(value));
  return Call(action, value, line);
}

}  // namespace

int CAM_SetSensorBrightness(uint32_t level) {
  return One(CAM_ACTION_Brightness, "CAM_SetSensorBrightness", level);
}
int CAM_SetSensorEffect(uint8_t effect) {
  return One(CAM_ACTION_Effect, "CAM_SetSensorEffect", effect);
}
int CAM_SetSensorMetering(uint8_t metering) {
  return One(CAM_ACTION_Metering, "CAM_SetSensorMetering", metering);
}
int CAM_SetSensorWhiteBalance(uint8_t wb) {
  return One(CAM_ACTION_WhiteBalance, "CAM_SetSensorWhiteBalance", wb);
}
int CAM_SetSensorISO(uint8_t iso) { return One(CAM_ACTION_ISO, "CAM_SetSensorISO", iso); }
int CAM_SetSensorFPS(uint8_t fps) { return One(CAM_ACTION_FPS, "CAM_SetSensorFPS", fps); }
int CAM_SetSensorSceneMode(uint8_t scene) {
  return One(CAM_ACTION_SceneMode, "CAM_SetSensorSceneMode", scene);
}

int CAM_SetSensorParam(uint32_t brightness, uint8_t wb, uint8_t effect, uint8_t iso, uint8_t fps,
                       uint8_t metering, uint8_t scene, uint8_t wdr) {
  char line[128];
  std::snprintf(line, sizeof line,
                "CAM_SetSensorParam(brightness %u, wb %u, effect %u, iso %u, fps %u, metering %u, "
                "scene %u, wdr %u)",
                static_cast<unsigned>(brightness), wb, effect, iso, fps, metering, scene, wdr);
  // The 0 stored under the combined action only marks that the call succeeded. On failure none of
  // the eight settings changes.
  const int r = Call(CAM_ACTION_SensorParam, 0, line);
  if (r != 0) return r;
  gValues[CAM_ACTION_Brightness] = brightness;
  gValues[CAM_ACTION_WhiteBalance] = wb;
  gValues[CAM_ACTION_Effect] = effect;
  gValues[CAM_ACTION_ISO] = iso;
  gValues[CAM_ACTION_FPS] = fps;
  gValues[CAM_ACTION_Metering] = metering;
  gValues[CAM_ACTION_SceneMode] = scene;
  gValues[CAM_ACTION_WDR] = wdr;
  return 0;
}

int CAM_SetAEAWBLock(uint8_t ae, uint8_t awb) {
  char line[64];
  std::snprintf(line, sizeof line, "CAM_SetAEAWBLock(ae %u, awb %u)", ae, awb);
  // Widened before the shift and packed into one value: ae 1 with awb 2 gives 258.
  return Call(CAM_ACTION_AEAWBLock, (int64_t{ae} << 8) | awb, line);
}

uint32_t CAM_GetMultishotTimeout(uint8_t speed, uint8_t, uint8_t imageSize, uint8_t lcdType) {
  uint32_t ms = speed == 0 ? 1000 : speed == 1 ? 600 : 300;
  // Doubling comes before the display's extra, so normal speed, size index 18 and the sub display
  // give 600 * 2 + 100 = 1300.
  if (imageSize >= 18) ms *= 2;
  if (lcdType != 0) ms += 100;
  return ms;
}

int CAM_GetDrvErrorCode() { return gError; }

int CAM_GetEXIFProperty(CAM_ExifProperty_st* p) {
  // A null pointer answers 1 without changing the driver's error code.
  if (p == nullptr) return 1;
  *p = CAM_ExifProperty_st{};
  p->bSensorTypeISP = 1;
  // Points to a string literal, so the caller must not free or modify it.
  p->FWVersion = "ISP-SIM 1.0";
  p->ExposureTime = {1, 30};
  p->Fnumber = {28, 10};
  p->ExposureProgram = 2;
  p->ShutterSpeedValue = {49, 10};
  p->ApertureValue = {30, 10};
  p->BrightnessValue = {5, 1};
  p->ExposureBiasValue = {0, 1};
  p->MaxApertureValue = {30, 10};
  p->MeteringMode = 2;
  p->Flash = 0;
  p->FocalLength = {354, 100};
  p->ExposureMode = 0;
  p->WhiteBalance = 0;
  p->SceneCaputreType = 0;
  p->ISOSpeedRating = 100;
  return 0;
}

uint32_t CAM_GetJpegSize() { return CamKitLastJpegSize(); }

int64_t CamSensorValue(int action) {
  auto it = gValues.find(action);
  return it != gValues.end() ? it->second : -1;
}

void CamSensorReset() {
  // Failures still waiting in the camera kit's table are not touched by this reset.
  gValues.clear();
  gError = 0;
}
