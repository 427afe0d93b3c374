// The camera controls of the media API: the user's camera settings kept in
// one cache record and applied to the recorder's camera component
// ("OMX.zoze.camera") whenever one exists. The recorder registers its
// camera when it creates it and unregisters it before it frees it;
// registration applies the whole cache, so a setting made while no camera
// exists takes effect at the next viewfinder start.
//
// A setter with a registered camera reads the camera's record, changes its
// field and writes it back; the value is cached only when the camera takes
// it (or when there is no camera). Values outside a setting's range are
// refused with OMX_ErrorBadParameter and change nothing.
//
// The flat SVX_CP_ functions are the entry points of the platform's camera
// and recorder layers; they answer VC_ERR_T codes.
//
// Concurrency: setters run on the caller's thread and call the camera
// directly; registration runs on the recorder's task. Neither is locked.
//
// Relies on the OpenMAX core and the camera component's records.
#pragma once

#include <cstdint>

#include "OMX_Core.h"
#include "OMX_IVCommon.h"

typedef uint16_t VC_ERR_T;  // as the media API's header declares it

// The cache record.
struct cam_struct {
  uint8_t sensor;  // 0 primary, 1 secondary
  uint32_t exposure;
  uint32_t exposure2;  // kept for control 3, never applied
  uint32_t contrast;
  uint32_t brightness;
  uint32_t effect;
  uint32_t zoom;  // 1/256 units: 256 is no zoom
  uint32_t sharpness;
  uint8_t sceneMode;
  uint8_t flash;
  uint32_t control7;  // kept for control 7, never applied
  uint8_t whiteBalance;
  uint8_t metering;
  uint32_t sensitivity;  // 0: automatic
  uint32_t zoomStepNumber;
  uint32_t zoomStep;
  uint32_t focusControl;
  uint32_t focusSteps;
  uint32_t focusStepIndex;
};

// SVXCAMControl's controls.
enum : uint32_t {
  SVX_CAM_CONTROL_SENSOR = 0,
  SVX_CAM_CONTROL_FLASH = 1,
  SVX_CAM_CONTROL_EXPOSURE = 2,
  SVX_CAM_CONTROL_EXPOSURE2 = 3,
  SVX_CAM_CONTROL_CONTRAST = 4,
  SVX_CAM_CONTROL_BRIGHTNESS = 5,
  SVX_CAM_CONTROL_SCENE = 6,
  SVX_CAM_CONTROL_7 = 7,
  SVX_CAM_CONTROL_WHITEBALANCE = 8,
  SVX_CAM_CONTROL_METERING = 9,
  SVX_CAM_CONTROL_SENSITIVITY = 10,
};

// ---- Setters (OpenMAX errors) -------------------------------------------------------------------
OMX_ERRORTYPE SVXCPSetSensorID(uint8_t sensor);
OMX_ERRORTYPE SVXCPSetEffect(uint32_t effect);
OMX_ERRORTYPE SVXCPSetSharpness(uint32_t sharpness);
OMX_ERRORTYPE SVXCPSetZoomFactor(uint32_t zoom);
OMX_ERRORTYPE SVXCPSetFlash(uint8_t flash);
OMX_ERRORTYPE SVXCPSetContrast(uint32_t contrast);
OMX_ERRORTYPE SVXCPSetExposure(uint32_t exposure);
OMX_ERRORTYPE SVXCPSetBrightness(uint32_t brightness);
OMX_ERRORTYPE SVXCPSetSceneMode(uint8_t mode);
OMX_ERRORTYPE SVXCPSetWhiteBalance(uint8_t wb);
OMX_ERRORTYPE SVXCPSetMeteringType(uint8_t metering);
OMX_ERRORTYPE SVXCPSetSensitivity(uint32_t sensitivity);
OMX_ERRORTYPE SVXCPZoomSetStepNumber(uint32_t steps);
OMX_ERRORTYPE SVXCPZoomSetStep(uint32_t step);
OMX_ERRORTYPE SVXCPSetFocusControl(uint32_t control, uint32_t steps, uint32_t index);
// The region's nine flags; nothing is kept: the call needs a camera.
OMX_ERRORTYPE SVXCPSetFocusRegion(const OMX_CONFIG_FOCUSREGIONTYPE& region);
OMX_ERRORTYPE SVXCPZoomIn();
OMX_ERRORTYPE SVXCPZoomOut();
OMX_ERRORTYPE SVXCPSetFPS();
OMX_ERRORTYPE SVXCAMControl(uint32_t control, uint32_t value);
// The zoom factor in 1/256 units of a Q16 scale.
uint32_t SVXZoomFactorCalculation(int32_t xWidth);

// ---- Registration -------------------------------------------------------------------------------
OMX_ERRORTYPE SVXCPRegisterCamComp(OMX_HANDLETYPE camera);
OMX_ERRORTYPE SVXCPDeRegisterCamComp();
cam_struct* SVXCPGetCamStruct();
// Applies the cache in its fixed order; the first failure ends it.
OMX_ERRORTYPE SVXUpdateCamConfig();

// ---- Flat API (VC_ERR_T) ------------------------------------------------------------------------
VC_ERR_T CPConvertErrorCode(OMX_ERRORTYPE err);
VC_ERR_T SVX_CP_SetEffect(uint32_t effect);
VC_ERR_T SVX_CP_SetSharpness(uint32_t sharpness);
VC_ERR_T SVX_CP_SetFocusControl(uint32_t control, uint32_t steps, uint32_t index);
VC_ERR_T SVX_CP_SetZoomFactor(uint32_t zoom);
VC_ERR_T SVX_CP_ZoomIn();
VC_ERR_T SVX_CP_ZoomOut();
VC_ERR_T SVX_CP_ZoomSetStep(uint32_t step);
VC_ERR_T SVX_CP_ZoomSetStepNumber(uint32_t steps);
// Bit 0 centre, 1 left, 2 right, 3 bottom, 4 bottom left, 5 bottom right,
// 6 top, 7 top left, 8 top right.
VC_ERR_T SVX_CP_SetFocusRegion(uint32_t flags);
uint32_t SVX_CP_EffectsAvailable();
uint32_t SVX_CP_IsEffectAvailable(uint32_t effect);
