// The camera controls (SVXCameraControl.h): the settings cache, the
// read-change-write of the camera's records, registration with the whole
// cache applied in a fixed order, and the flat API's conversions.
#include "SVXCameraControl.h"

#include "OMX_Image.h"
#include "OMX_Index.h"
#include "OMX_OSAL.h"
#include "SVXCamera.h"
#include "SVXMediaPlayerApi.h"

namespace {

cam_struct camCache = {
    0, 0, 0, 0, 0, 0, 256, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
OMX_HANDLETYPE camhandle = nullptr;

constexpr uint32_t kMaxEffect = OMX_CAMERA_EFFECT_WATERCOLOR;
constexpr uint8_t kMaxWhiteBalance = OMX_WhiteBalControlHorizon;

template <typename T>
T Rec() {
  T r{};
  r.nSize = sizeof r;
  r.nPortIndex = OMX_ALL;
  return r;
}

OMX_ERRORTYPE Failed(const char* who, int line, OMX_ERRORTYPE err) {
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s line %d failed %x\r\n", who, line, (unsigned)err);
  return err;
}

// Reads the camera's record at `index` (a config, or a parameter when
// `param`), lets `change` set its fields and writes it back. Without a
// camera nothing happens and the call succeeds.
template <typename T, typename F>
OMX_ERRORTYPE Apply(const char* who, int line, OMX_INDEXTYPE index, F change, bool param = false,
                    bool read = true) {
  if (camhandle == nullptr) return OMX_ErrorNone;
  T rec = Rec<T>();
  OMX_ERRORTYPE err = OMX_ErrorNone;
  if (read) {
    err = param ? OMX_GetParameter(camhandle, index, &rec) : OMX_GetConfig(camhandle, index, &rec);
    if (err != OMX_ErrorNone) return Failed(who, line, err);
    // A component may hand back its stored record whole, header included.
    rec.nSize = sizeof rec;
    rec.nPortIndex = OMX_ALL;
  }
  change(rec);
  err = param ? OMX_SetParameter(camhandle, index, &rec) : OMX_SetConfig(camhandle, index, &rec);
  if (err != OMX_ErrorNone) return Failed(who, line, err);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE BadValue(const char* who, uint32_t value) {
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s() value %u out of range\r\n", who, (unsigned)value);
  return OMX_ErrorBadParameter;
}

bool InRange(uint32_t control, uint32_t value) {
  switch (control) {
    case SVX_CAM_CONTROL_SENSOR:
      return value <= OMX_SENSOR_SECONDARY;
    case SVX_CAM_CONTROL_FLASH:
      return value <= 3;
    case SVX_CAM_CONTROL_SCENE:
      return value <= 5;
    case SVX_CAM_CONTROL_WHITEBALANCE:
      return value <= kMaxWhiteBalance;
    case SVX_CAM_CONTROL_METERING:
      return value <= 2;
    default:
      return true;
  }
}

OMX_INDEXTYPE Index(uint32_t vendor) { return static_cast<OMX_INDEXTYPE>(vendor); }

// The exposure-value record carries metering and sensitivity together.
OMX_ERRORTYPE ApplyExposureValue(const char* who, int line, uint8_t metering,
                                 uint32_t sensitivity) {
  static const OMX_METERINGTYPE kMetering[3] = {OMX_MeteringModeAverage, OMX_MeteringModeMatrix,
                                                OMX_MeteringModeSpot};
  return Apply<OMX_CONFIG_EXPOSUREVALUETYPE>(
      who, line, OMX_IndexConfigCommonExposureValue, [&](OMX_CONFIG_EXPOSUREVALUETYPE& r) {
        r.eMetering = kMetering[metering];
        r.nSensitivity = sensitivity;
        r.bAutoSensitivity = sensitivity == 0 ? OMX_TRUE : OMX_FALSE;
      });
}

OMX_ERRORTYPE Zoom(const char* who, int line, bool in) {
  if (camhandle == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s() no camera\r\n", who);
    return OMX_ErrorInvalidState;
  }
  int32_t width = 0;
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_SCALEFACTORTYPE>(who, line, OMX_IndexConfigCommonDigitalZoom,
                                                        [&](OMX_CONFIG_SCALEFACTORTYPE& r) {
                                                          if (in) {
                                                            r.xWidth /= 2;
                                                            r.xHeight /= 2;
                                                          } else {
                                                            r.xWidth *= 2;
                                                            r.xHeight *= 2;
                                                          }
                                                          width = r.xWidth;
                                                        });
  if (err == OMX_ErrorNone) camCache.zoom = SVXZoomFactorCalculation(width);
  return err;
}

}  // namespace

uint32_t SVXZoomFactorCalculation(int32_t xWidth) {
  return xWidth <= 0 ? 0u : static_cast<uint32_t>(xWidth) / 256u;
}

OMX_ERRORTYPE SVXCPSetSensorID(uint8_t sensor) {
  if (sensor > OMX_SENSOR_SECONDARY) return BadValue("SVXCPSetSensorID", sensor);
  OMX_ERRORTYPE err = Apply<OMX_PARAM_SENSORSELECTTYPEZV>(
      "SVXCPSetSensorID", __LINE__, Index(OMX_IndexParamSensorSelect),
      [&](OMX_PARAM_SENSORSELECTTYPEZV& r) { r.nID = sensor; }, true);
  if (err == OMX_ErrorNone) camCache.sensor = sensor;
  return err;
}

OMX_ERRORTYPE SVXCPSetEffect(uint32_t effect) {
  if (effect > kMaxEffect) return BadValue("SVXCPSetEffect", effect);
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_DIGITALEFFECTTYPEZV>(
      "SVXCPSetEffect", __LINE__, Index(OMX_IndexConfigDigitalEffect),
      [&](OMX_CONFIG_DIGITALEFFECTTYPEZV& r) { r.nEffect = effect; });
  if (err == OMX_ErrorNone) camCache.effect = effect;
  return err;
}

OMX_ERRORTYPE SVXCPSetSharpness(uint32_t sharpness) {
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_SHARPNESSTYPEZV>(
      "SVXCPSetSharpness", __LINE__, Index(OMX_IndexConfigCommonSharpness),
      [&](OMX_CONFIG_SHARPNESSTYPEZV& r) { r.nSharpness = static_cast<OMX_S32>(sharpness); });
  if (err == OMX_ErrorNone) camCache.sharpness = sharpness;
  return err;
}

OMX_ERRORTYPE SVXCPSetZoomFactor(uint32_t zoom) {
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_SCALEFACTORTYPE>(
      "SVXCPSetZoomFactor", __LINE__, OMX_IndexConfigCommonDigitalZoom,
      [&](OMX_CONFIG_SCALEFACTORTYPE& r) {
        r.xWidth = static_cast<OMX_S32>(zoom * 256u);
        r.xHeight = r.xWidth;
      });
  if (err == OMX_ErrorNone) camCache.zoom = zoom;
  return err;
}

OMX_ERRORTYPE SVXCPSetFlash(uint8_t flash) {
  static const OMX_IMAGE_FLASHCONTROLTYPE kFlash[4] = {
      OMX_IMAGE_FlashControlOn, OMX_IMAGE_FlashControlTorch, OMX_IMAGE_FlashControlOff,
      OMX_IMAGE_FlashControlAuto};
  if (flash > 3) return BadValue("SVXCPSetFlash", flash);
  OMX_ERRORTYPE err = Apply<OMX_IMAGE_PARAM_FLASHCONTROLTYPE>(
      "SVXCPSetFlash", __LINE__, OMX_IndexConfigFlashControl,
      [&](OMX_IMAGE_PARAM_FLASHCONTROLTYPE& r) { r.eFlashControl = kFlash[flash]; });
  if (err == OMX_ErrorNone) camCache.flash = flash;
  return err;
}

OMX_ERRORTYPE SVXCPSetContrast(uint32_t contrast) {
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_CONTRASTTYPE>(
      "SVXCPSetContrast", __LINE__, OMX_IndexConfigCommonContrast,
      [&](OMX_CONFIG_CONTRASTTYPE& r) { r.nContrast = static_cast<OMX_S32>(contrast); });
  if (err == OMX_ErrorNone) camCache.contrast = contrast;
  return err;
}

OMX_ERRORTYPE SVXCPSetExposure(uint32_t exposure) {
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_EXPOSURECONTROLTYPE>(
      "SVXCPSetExposure", __LINE__, OMX_IndexConfigCommonExposure,
      [&](OMX_CONFIG_EXPOSURECONTROLTYPE& r) {
        r.eExposureControl = static_cast<OMX_EXPOSURECONTROLTYPE>(exposure);
      });
  if (err == OMX_ErrorNone) camCache.exposure = exposure;
  return err;
}

OMX_ERRORTYPE SVXCPSetBrightness(uint32_t brightness) {
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_BRIGHTNESSTYPE>(
      "SVXCPSetBrightness", __LINE__, OMX_IndexConfigCommonBrightness,
      [&](OMX_CONFIG_BRIGHTNESSTYPE& r) { r.nBrightness = brightness; });
  if (err == OMX_ErrorNone) camCache.brightness = brightness;
  return err;
}

OMX_ERRORTYPE SVXCPSetSceneMode(uint8_t mode) {
  // Auto, landscape, sunset, flower, portrait, night.
  static const OMX_U32 kScene[6] = {0, 2, 3, 4, 5, 1};
  if (mode > 5) return BadValue("SVXCPSetSceneMode", mode);
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_SCENEMODETYPEZV>(
      "SVXCPSetSceneMode", __LINE__, Index(OMX_IndexConfigSceneMode),
      [&](OMX_CONFIG_SCENEMODETYPEZV& r) { r.nSceneMode = kScene[mode]; });
  if (err == OMX_ErrorNone) camCache.sceneMode = mode;
  return err;
}

OMX_ERRORTYPE SVXCPSetWhiteBalance(uint8_t wb) {
  if (wb > kMaxWhiteBalance) return BadValue("SVXCPSetWhiteBalance", wb);
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_WHITEBALCONTROLTYPE>(
      "SVXCPSetWhiteBalance", __LINE__, OMX_IndexConfigCommonWhiteBalance,
      [&](OMX_CONFIG_WHITEBALCONTROLTYPE& r) {
        r.eWhiteBalControl = static_cast<OMX_WHITEBALCONTROLTYPE>(wb);
      });
  if (err == OMX_ErrorNone) camCache.whiteBalance = wb;
  return err;
}

OMX_ERRORTYPE SVXCPSetMeteringType(uint8_t metering) {
  if (metering > 2) return BadValue("SVXCPSetMeteringType", metering);
  if (camhandle == nullptr) return OMX_ErrorNone;  // the choice is not kept without a camera
  OMX_ERRORTYPE err =
      ApplyExposureValue("SVXCPSetMeteringType", __LINE__, metering, camCache.sensitivity);
  if (err == OMX_ErrorNone) camCache.metering = metering;
  return err;
}

OMX_ERRORTYPE SVXCPSetSensitivity(uint32_t sensitivity) {
  OMX_ERRORTYPE err = OMX_ErrorNone;
  if (camhandle != nullptr)
    err = ApplyExposureValue("SVXCPSetSensitivity", __LINE__, camCache.metering, sensitivity);
  if (err == OMX_ErrorNone) camCache.sensitivity = sensitivity;
  return err;
}

OMX_ERRORTYPE SVXCPZoomSetStepNumber(uint32_t steps) {
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_CAMERADIGITALZOOMTOTALSTEPNUMZV>(
      "SVXCPZoomSetStepNumber", __LINE__, Index(OMX_IndexConfigDigitalZoomStepNumber),
      [&](OMX_CONFIG_CAMERADIGITALZOOMTOTALSTEPNUMZV& r) { r.nTotalZoomSteps = steps; }, false,
      false);
  if (err == OMX_ErrorNone) camCache.zoomStepNumber = steps;
  return err;
}

OMX_ERRORTYPE SVXCPZoomSetStep(uint32_t step) {
  OMX_ERRORTYPE err = Apply<OMX_CONFIG_CAMERADIGITALZOOMCURRENTSTEPNUMZV>(
      "SVXCPZoomSetStep", __LINE__, Index(OMX_IndexConfigDigitalZoomStep),
      [&](OMX_CONFIG_CAMERADIGITALZOOMCURRENTSTEPNUMZV& r) { r.nCurrentStep = step; }, false,
      false);
  if (err == OMX_ErrorNone) camCache.zoomStep = step;
  return err;
}

OMX_ERRORTYPE SVXCPSetFocusControl(uint32_t control, uint32_t steps, uint32_t index) {
  OMX_ERRORTYPE err = Apply<OMX_IMAGE_CONFIG_FOCUSCONTROLTYPE>(
      "SVXCPSetFocusControl", __LINE__, OMX_IndexConfigFocusControl,
      [&](OMX_IMAGE_CONFIG_FOCUSCONTROLTYPE& r) {
        r.eFocusControl = static_cast<OMX_IMAGE_FOCUSCONTROLTYPE>(control);
        r.nFocusSteps = steps;
        r.nFocusStepIndex = index;
      });
  if (err == OMX_ErrorNone) {
    camCache.focusControl = control;
    camCache.focusSteps = steps;
    camCache.focusStepIndex = index;
  }
  return err;
}

OMX_ERRORTYPE SVXCPSetFocusRegion(const OMX_CONFIG_FOCUSREGIONTYPE& region) {
  return Apply<OMX_CONFIG_FOCUSREGIONTYPE>("SVXCPSetFocusRegion", __LINE__,
                                           OMX_IndexConfigCommonFocusRegion,
                                           [&](OMX_CONFIG_FOCUSREGIONTYPE& r) {
                                             r.bCenter = region.bCenter;
                                             r.bLeft = region.bLeft;
                                             r.bRight = region.bRight;
                                             r.bTop = region.bTop;
                                             r.bBottom = region.bBottom;
                                             r.bTopLeft = region.bTopLeft;
                                             r.bTopRight = region.bTopRight;
                                             r.bBottomLeft = region.bBottomLeft;
                                             r.bBottomRight = region.bBottomRight;
                                           });
}

OMX_ERRORTYPE SVXCPZoomIn() { return Zoom("SVXCPZoomIn", __LINE__, true); }
OMX_ERRORTYPE SVXCPZoomOut() { return Zoom("SVXCPZoomOut", __LINE__, false); }
OMX_ERRORTYPE SVXCPSetFPS() { return OMX_ErrorNone; }

OMX_ERRORTYPE SVXCAMControl(uint32_t control, uint32_t value) {
  if (camhandle != nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXCAMControl with handle : comp[%d], val[%d]\r\n",
                   (int)control, (int)value);
    switch (control) {
      case SVX_CAM_CONTROL_SENSOR:
        return SVXCPSetSensorID(static_cast<uint8_t>(value));
      case SVX_CAM_CONTROL_FLASH:
        return SVXCPSetFlash(static_cast<uint8_t>(value));
      case SVX_CAM_CONTROL_EXPOSURE:
        return SVXCPSetExposure(value);
      case SVX_CAM_CONTROL_CONTRAST:
        return SVXCPSetContrast(value);
      case SVX_CAM_CONTROL_BRIGHTNESS:
        return SVXCPSetBrightness(value);
      case SVX_CAM_CONTROL_SCENE:
        return SVXCPSetSceneMode(static_cast<uint8_t>(value));
      case SVX_CAM_CONTROL_WHITEBALANCE:
        return SVXCPSetWhiteBalance(static_cast<uint8_t>(value));
      case SVX_CAM_CONTROL_METERING:
        return SVXCPSetMeteringType(static_cast<uint8_t>(value));
      case SVX_CAM_CONTROL_SENSITIVITY:
        return SVXCPSetSensitivity(value);
      default:
        return OMX_ErrorNone;  // 3, 7 and unknown controls do nothing
    }
  }
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXCAMControl without handle : comp[%d], val[%d]\r\n",
                 (int)control, (int)value);
  // A value the camera would refuse is not kept, or registration would stop at it.
  if (!InRange(control, value)) return BadValue("SVXCAMControl", value);
  switch (control) {
    case SVX_CAM_CONTROL_SENSOR:
      camCache.sensor = static_cast<uint8_t>(value);
      break;
    case SVX_CAM_CONTROL_FLASH:
      camCache.flash = static_cast<uint8_t>(value);
      break;
    case SVX_CAM_CONTROL_EXPOSURE:
      camCache.exposure = value;
      break;
    case SVX_CAM_CONTROL_EXPOSURE2:
      camCache.exposure2 = value;
      break;
    case SVX_CAM_CONTROL_CONTRAST:
      camCache.contrast = value;
      break;
    case SVX_CAM_CONTROL_BRIGHTNESS:
      camCache.brightness = value;
      break;
    case SVX_CAM_CONTROL_SCENE:
      camCache.sceneMode = static_cast<uint8_t>(value);
      break;
    case SVX_CAM_CONTROL_7:
      camCache.control7 = value;
      break;
    case SVX_CAM_CONTROL_WHITEBALANCE:
      camCache.whiteBalance = static_cast<uint8_t>(value);
      break;
    case SVX_CAM_CONTROL_METERING:
      camCache.metering = static_cast<uint8_t>(value);
      break;
    case SVX_CAM_CONTROL_SENSITIVITY:
      camCache.sensitivity = value;
      break;
    default:
      break;
  }
  return OMX_ErrorNone;
}

// ---- Registration -------------------------------------------------------------------------------

OMX_ERRORTYPE SVXUpdateCamConfig() {
  const cam_struct c = camCache;
  // Each setter runs only when the ones before it succeeded.
  OMX_ERRORTYPE err = OMX_ErrorNone;
  int line = 0;
  auto run = [&](int at, auto&& setter) {
    if (err != OMX_ErrorNone) return;
    err = setter();
    line = at;
  };
  run(__LINE__, [&] { return SVXCPSetSensorID(c.sensor); });
  run(__LINE__, [&] { return SVXCPSetEffect(c.effect); });
  run(__LINE__, [&] { return SVXCPSetSharpness(c.sharpness); });
  run(__LINE__, [&] { return SVXCPSetZoomFactor(c.zoom); });
  run(__LINE__, [&] { return SVXCPSetFlash(c.flash); });
  run(__LINE__, [&] { return SVXCPSetContrast(c.contrast); });
  run(__LINE__, [&] { return SVXCPSetExposure(c.exposure); });
  run(__LINE__, [&] { return SVXCPSetBrightness(c.brightness); });
  run(__LINE__, [&] { return SVXCPSetSceneMode(c.sceneMode); });
  run(__LINE__, [&] { return SVXCPSetWhiteBalance(c.whiteBalance); });
  run(__LINE__, [&] { return SVXCPSetMeteringType(c.metering); });
  run(__LINE__, [&] { return SVXCPSetSensitivity(c.sensitivity); });
  if (err != OMX_ErrorNone) return Failed("SVXUpdateCamConfig", line, err);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXCPRegisterCamComp(OMX_HANDLETYPE camera) {
  if (camera == nullptr || camhandle != nullptr) return OMX_ErrorNone;
  camhandle = camera;
  return SVXUpdateCamConfig();
}

OMX_ERRORTYPE SVXCPDeRegisterCamComp() {
  camhandle = nullptr;
  return OMX_ErrorNone;
}

cam_struct* SVXCPGetCamStruct() { return &camCache; }

// ---- Flat API -----------------------------------------------------------------------------------

VC_ERR_T CPConvertErrorCode(OMX_ERRORTYPE err) {
  switch (err) {
    case OMX_ErrorNone:
      return VC_ERR_NONE;
    case OMX_ErrorInsufficientResources:
      return VC_ERR_NO_MEMORY;
    case OMX_ErrorBadParameter:
      return VC_ERR_BAD_PARAMS;
    default:
      return VC_ERR_UNKNOWN;
  }
}

VC_ERR_T SVX_CP_SetEffect(uint32_t effect) { return CPConvertErrorCode(SVXCPSetEffect(effect)); }
VC_ERR_T SVX_CP_SetSharpness(uint32_t sharpness) {
  return CPConvertErrorCode(SVXCPSetSharpness(sharpness));
}
VC_ERR_T SVX_CP_SetFocusControl(uint32_t control, uint32_t steps, uint32_t index) {
  return CPConvertErrorCode(SVXCPSetFocusControl(control, steps, index));
}
VC_ERR_T SVX_CP_SetZoomFactor(uint32_t zoom) {
  return CPConvertErrorCode(SVXCPSetZoomFactor(zoom));
}
VC_ERR_T SVX_CP_ZoomIn() { return CPConvertErrorCode(SVXCPZoomIn()); }
VC_ERR_T SVX_CP_ZoomOut() { return CPConvertErrorCode(SVXCPZoomOut()); }
VC_ERR_T SVX_CP_ZoomSetStep(uint32_t step) { return CPConvertErrorCode(SVXCPZoomSetStep(step)); }
VC_ERR_T SVX_CP_ZoomSetStepNumber(uint32_t steps) {
  return CPConvertErrorCode(SVXCPZoomSetStepNumber(steps));
}

VC_ERR_T SVX_CP_SetFocusRegion(uint32_t flags) {
  auto bit = [&](int n) { return (flags >> n) & 1u ? OMX_TRUE : OMX_FALSE; };
  OMX_CONFIG_FOCUSREGIONTYPE r{};
  r.bCenter = bit(0);
  r.bLeft = bit(1);
  r.bRight = bit(2);
  r.bBottom = bit(3);
  r.bBottomLeft = bit(4);
  r.bBottomRight = bit(5);
  r.bTop = bit(6);
  r.bTopLeft = bit(7);
  r.bTopRight = bit(8);
  return CPConvertErrorCode(SVXCPSetFocusRegion(r));
}

uint32_t SVX_CP_EffectsAvailable() { return 1; }

uint32_t SVX_CP_IsEffectAvailable(uint32_t effect) {
  if (effect > kMaxEffect) return 0;
  return effect == OMX_CAMERA_EFFECT_NEGMONO || (effect >= OMX_CAMERA_EFFECT_POSTERIZE &&
                                                 effect <= OMX_CAMERA_EFFECT_SOLARIZECOLOR)
             ? 0
             : 1;
}
