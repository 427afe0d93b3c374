// The GL camera layer: the camera side of the platform's media layer. It
// initialises the camera through the GL recorder layer (GL_Record.h),
// checks and clips the viewfinder rectangle, starts and stops the
// viewfinder, captures JPEG pictures with or without a thumbnail and EXIF
// fields, runs multishot sequences, resizes raw pictures through the video
// post-processor and passes sensor settings to the camera driver
// (camkit/CamSensor.h).
//
// Results are TRUE (1) or FALSE (0) unless said otherwise; the three
// multishot functions answer 0 for success.
//
// Concurrency: everything runs on the caller's task; capture completions
// come back through the recorder layer's callback.
//
// Relies on the GL recorder layer, the media API's camera controls and
// recorder calls, the display composition layer (OSD), the video
// post-processor and the camera driver.
#pragma once

#include <cstdint>

#include "GL_Record.h"
#include "SVXCameraControl.h"
#include "camkit/CamSensor.h"

// ---- Enumerations -------------------------------------------------------------------------------
typedef uint8_t CAM_DISPLAY;
enum : CAM_DISPLAY { CAMDISP_MAIN = 0, CAMDISP_SUB = 1 };

typedef uint8_t CAMERA_EFFECT_TYPE_t;
enum : CAMERA_EFFECT_TYPE_t {
  CAM_EFFECT_NORMAL = 0,
  CAM_EFFECT_BW = 1,
  CAM_EFFECT_SEPIA = 2,
  CAM_EFFECT_SOLARIZE = 3,
  CAM_EFFECT_NEGATIVE = 4,
  CAM_EFFECT_ANTIQUE = 5,
  CAM_EFFECT_WATERCOLOR = 6,
  CAM_EFFECT_NOISE_REDUCTION = 7,
  CAM_EFFECT_YELLOW = 8,
  CAM_EFFECT_NIGHT = 9,
  CAM_EFFECT_EMBOSS = 10,
  CAM_EFFECT_OUTLINE = 11,
};
typedef uint8_t CAMERA_WB_TYPE_t;
enum : CAMERA_WB_TYPE_t {
  CAM_WB_MIN = 0,
  CAM_WB_AUTO = 1,
  CAM_WB_SUNNY = 2,
  CAM_WB_CLOUDY = 3,
  CAM_WB_FLUORESCENT = 4,
  CAM_WB_TUNGSTEN = 5,
};
typedef uint8_t CAMERA_EXPOSURE_TYPE_t;
enum : CAMERA_EXPOSURE_TYPE_t { CAM_ME_SPOT = 0, CAM_ME_MATRIX = 1, CAM_ME_CENTERWEIGHTED = 2 };
typedef uint8_t CAMERA_SCENE_TYPE_t;
enum : CAMERA_SCENE_TYPE_t {
  CAM_SCENE_AUTO = 0,
  CAM_SCENE_PORTRAIT = 1,
  CAM_SCENE_LANDSCAPE = 2,
  CAM_SCENE_SPORTS = 3,
  CAM_SCENE_PARTY_INDOOR = 4,
  CAM_SCENE_BEACH_SNOW = 5,
  CAM_SCENE_SUNSET = 6,
  CAM_SCENE_DUSK_DAWN = 7,
  CAM_SCENE_FALLCOLOR = 8,
  CAM_SCENE_WAVEnSNOW = 9,
  CAM_SCENE_NIGHTSHOT = 10,
  CAM_SCENE_AGAINSTLIGHT = 11,
  CAM_SCENE_FIREWORK = 12,
  CAM_SCENE_TEXT = 13,
  CAM_SCENE_CANDLELIGHT = 14,
};
typedef uint8_t CAMERA_ISO_TYPE_t;
enum : CAMERA_ISO_TYPE_t {
  CAM_ISO_MIN = 0,
  CAM_ISO_AUTO = 1,
  CAM_ISO_50 = 2,
  CAM_ISO_100 = 3,
  CAM_ISO_200 = 4,
  CAM_ISO_400 = 5,
  CAM_ISO_800 = 6,
  CAM_ISO_1600 = 7,
};
typedef uint8_t CAMERA_FPS_TYPE_t;
enum : CAMERA_FPS_TYPE_t { CAM_FPS_AUTO = 0, CAM_FPS_15 = 1, CAM_FPS_7 = 2, CAM_FPS_5 = 3 };
typedef uint8_t CAMERA_WDR_TYPE_t;
enum : CAMERA_WDR_TYPE_t { CAM_WDR_ON = 0, CAM_WDR_OFF = 1 };
typedef uint8_t CAMERA_JPEG_QUALITY_TYPE_t;
enum : CAMERA_JPEG_QUALITY_TYPE_t {
  CAM_Qualtity_01_PERCENT = 0,
  CAM_Qualtity_10_PERCENT = 1,
  CAM_Qualtity_20_PERCENT = 2,
  CAM_Qualtity_30_PERCENT = 3,
  CAM_Qualtity_40_PERCENT = 4,
  CAM_Qualtity_50_PERCENT = 5,
  CAM_Qualtity_60_PERCENT = 6,
  CAM_Qualtity_70_PERCENT = 7,
  CAM_Qualtity_80_PERCENT = 8,
  CAM_Qualtity_82_PERCENT = 9,
  CAM_Qualtity_85_PERCENT = 10,
  CAM_Qualtity_90_PERCENT = 11,
  CAM_Qualtity_95_PERCENT = 12,
  CAM_Qualtity_99_PERCENT = 13,
};
typedef uint8_t CAMERA_MULTISHOT_SPEED_t;
enum : CAMERA_MULTISHOT_SPEED_t {
  CAM_MULTISHOT_SPEED_LOW = 0,
  CAM_MULTISHOT_SPEED_NORMAL = 1,
  CAM_MULTISHOT_SPEED_HIGH = 2,
};
typedef uint8_t CAMERA_PREVIEW_TYPE_t;
enum : CAMERA_PREVIEW_TYPE_t {
  CAM_PREVIEW_TYPE_NORMAL = 0,
  CAM_PREVIEW_TYPE_FULL = 1,
  CAM_PREVIEW_TYPE_SUBLCD = 2,
};
typedef uint8_t GL_SENSOR_MODE_t;
enum : GL_SENSOR_MODE_t {
  SENSOR_MODE_OFF = 0,
  SENSOR_MODE_ON = 1,
  SENSOR_MODE_STANDBY = 2,
  SENSOR_MODE_PREVIEW = 3,
  SENSOR_MODE_SNAPSHOT = 4,
};
typedef uint8_t CAMERA_AEAWB_LOCK_TYPE_t;
enum : CAMERA_AEAWB_LOCK_TYPE_t { CAM_AA_UNKNOWN = 0, CAM_AA_LOCK = 1, CAM_AA_UNLOCK = 2 };
typedef uint8_t CAMERA_CaptureType;
enum : CAMERA_CaptureType {
  CAM_CAPTURE_RGB565 = 0,
  CAM_CAPTURE_YUV422 = 1,
  CAM_CAPTURE_YUV420_Planar = 2,
  CAM_CAPTURE_YUV420_SemiPlanar = 3,
  CAM_CAPTURE_JPEG = 4,
};
typedef uint8_t CAMERA_CameraInUse;
enum : CAMERA_CameraInUse { CAMERA_IN_USE_PRIMARY = 0, CAMERA_IN_USE_SECONDARY = 1 };
typedef uint8_t GL_CAM_VID_ENABLE_t;
enum : GL_CAM_VID_ENABLE_t { DISP_NONE = 0, DISP_CAM_ENABLE = 1, DSIP_VIDEO_ENABLE = 2 };

// ---- Records ------------------------------------------------------------------------------------
struct ViewfinderParams_t {
  CAM_DISPLAY dispLCD;
  uint16_t dispStartX, dispWIDTH, dispStartY, dispHEIGHT;
};
struct PREVIEW_RECT_STRUCT_t {
  uint32_t sx, sy, dx, dy;  // start, width, height
};
struct PREVIEW_OSD_STRUCT_t {
  uint8_t on;
};
struct PREVIEW_OPTION_STRUCT_t {
  PREVIEW_RECT_STRUCT_t size;
  CAMERA_EFFECT_TYPE_t effect;
  CAMERA_WB_TYPE_t WB;
  CAMERA_EXPOSURE_TYPE_t Exposure;
  CAMERA_SCENE_TYPE_t Scene;
  uint16_t zoomLevel;
  uint16_t brightnessLevel;
  uint8_t vMirror, hMirror, mainLcd, FixFrameRate;
  uint8_t rotation;
  PREVIEW_OSD_STRUCT_t osd;
  LastPreviewParams_t last;
  RecordScreenMgrCallback screenMgrcallback;  // the recorder layer's screen-manager callback
};
// A list of EXIF fields for a capture.
struct CameraExifInfo_t {
  MR_FILE_PROPERTY_CATAGORY_T filePropertyCatagory;
  char filePropertydata[32];
  CameraExifInfo_t* next;
};
struct GL_SENSOR_PARAM_t {
  uint32_t Brightness;
  uint8_t WhiteBalance, Effect, ISO, FPS, Metering, SceneMode, WDR;
};
typedef CAM_Rational_st GL_RATIONAL_t;
typedef CAM_ExifProperty_st GL_EXIF_PROPERTY_t;
struct CAMERA_CAPTURE_OPTION_STRUCT_t {
  uint8_t standard_Screen;
  CAMERA_CaptureType captureType;
};
struct CAMERA_IMAGE_FORMAT_t {
  uint32_t dx, dy;
  uint32_t cFormat;
  uint8_t* imgPtr;
  uint8_t* clrPtr;
};
struct CameraSwitchInfo_t {
  CAMERA_CameraInUse cameraInUse;
  CAMERA_EFFECT_TYPE_t CameraEffect;
  uint8_t bightnesslevel;
};
struct CameraCaptureParam_t {
  uint32_t format;
  uint32_t width;
  uint32_t height;
  uint8_t allocated;  // localCamImage is owned
};

constexpr uint32_t CAMERA_AREA_WIDTH = 2048;
constexpr uint32_t CAMERA_AREA_HEIGHT = 1536;
constexpr uint32_t CAMERA_MIN_SIDE = 16;
constexpr uint32_t CAMERA_ZOOM_STEPS = 14;
constexpr uint32_t CAMERA_THUMBNAIL_BYTES = 272640;

// ---- Layer state --------------------------------------------------------------------------------
extern ViewfinderParams_t viewfinder;
extern PREVIEW_OPTION_STRUCT_t PreviewParam;
extern CameraCaptureParam_t camCaptureParam;
extern MR_CAPTURE_PARAMETERS_t multishot_cap_parm;
extern uint8_t multi_shot_on;
extern uint8_t g_nPreviewStart;
extern uint8_t* localCamImage;
extern uint8_t* localCamMemory;
extern uint32_t jpegsize_in_camera_api;
extern uint8_t g_ThumbnailBuff[CAMERA_THUMBNAIL_BYTES];

// ---- Life cycle ---------------------------------------------------------------------------------
uint8_t CAMERA_CameraInit();
uint8_t CAMERA_CameraDeInit();
uint8_t CAMERA_CameraClose();
void CAM_Debug_Enable(uint8_t flag);

// ---- Viewfinder ---------------------------------------------------------------------------------
uint8_t CAMERA_PreviewStart(PREVIEW_OPTION_STRUCT_t* opt);
uint8_t CAMERA_PreviewStop();
uint8_t CAMERA_PreviewPause();
uint8_t CAMERA_PreviewResume();
uint8_t Get_sCamState_state();
uint8_t CAMERA_SetColorFormat(MR_COMP_PATH_TYPE_T path, MR_COLOR_FORMAT_TYPE_T format);

// ---- Settings -----------------------------------------------------------------------------------
uint8_t CAMERA_PreviewSetBrightness(uint32_t level);
uint8_t CAMERA_PreviewSetEffects(uint8_t effect);
uint8_t CAMERA_PreviewSetEXPOSURE(uint8_t metering);
uint8_t CAMERA_PreviewSetWB(uint8_t wb);
uint8_t CAMERA_PreviewSetISO(uint8_t iso);
uint8_t CAMERA_PreviewSetFPS(uint8_t fps);
uint8_t CAMERA_PreviewSetSCENE(uint8_t scene);
RECORD_RCODE_t CAMERA_PreviewSetZoom(uint32_t step);
RECORD_RCODE_t CAMERA_PreviewSetHMirror();
RECORD_RCODE_t CAMERA_PreviewSetVMirror();
RECORD_RCODE_t CAMERA_PreviewRotate(CAMERA_ROTATE_TYPE_t rotate);
uint8_t CAMERA_SetSensorParam(GL_SENSOR_PARAM_t param);
uint32_t CAMERA_GetMultishotTimeout(uint8_t speed, uint8_t previewType, uint8_t imageSize,
                                    uint8_t lcdType);
uint8_t CAMERA_SetAEAWBLock(uint8_t ae, uint8_t awb);
int CAMERA_GetDrvErrorCode();
uint8_t CAMERA_GetEXIFProperty(GL_EXIF_PROPERTY_t* property);

// ---- Capture ------------------------------------------------------------------------------------
CameraCaptureParam_t* CAMERA_SetResolution(uint32_t format);
uint8_t CAMERA_CameraCapture(CameraCaptureCB callback);
uint8_t CAMERA_CaptureWithThumbnail(uint32_t width, uint32_t height, uint8_t* buf, uint32_t quality,
                                    uint32_t* size, uint32_t thumbWidth, uint32_t thumbHeight,
                                    uint8_t* thumbBuf, CameraExifInfo_t* exif);
uint8_t CAMERA_CaptureResize(uint32_t width, uint32_t height, uint8_t* buf, uint32_t spare);
uint32_t CAMERA_MultiShotFirstFrame(uint32_t width, uint32_t height, uint8_t* buf, uint32_t quality,
                                    uint32_t* size, uint32_t thumbWidth, uint32_t thumbHeight,
                                    uint8_t* thumbBuf);
uint32_t CAMERA_MultiShotNextFrame(uint8_t* buf, uint32_t* size, uint8_t* thumbBuf);
uint8_t CAMERA_MultiShotStop();

// ---- Resizing -----------------------------------------------------------------------------------
// 640 x 480 interleaved 4:2:2 in src to width x height RGB565 in dst; 0.
uint32_t CAMERA_RawDataResize_Internal(uint32_t width, uint32_t height, const uint8_t* src,
                                       uint8_t* dst);
// Semi-planar 4:2:0 of the source size to RGB565 of the output size.
uint8_t CAMERA_RawImageColorResize(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                   uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight);
uint8_t CAMERA_RawDataResize(uint32_t spare1, uint32_t spare2, uint8_t* dst);

// ---- Factory test -------------------------------------------------------------------------------
uint8_t CAMERA_TestModeCameraPreview(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
uint8_t CAMERA_TestModeCameraPreviewStop();
uint8_t CAMERA_TestModeCameraSnapShot();

// ---- Placeholders with fixed answers ------------------------------------------------------------
uint8_t CAMERA_CaptureResize1();
uint8_t CAMERA_SCENE_AfterEffect();
uint8_t Get_camdrv_state();
uint8_t Get_cam_state();
uint8_t Cam_Get_SelfShotMode();
uint8_t CAMERA_ImageResize();
uint32_t CAMERA_SetSubCameraParm(uint32_t p);
uint32_t CAMERA_SetMosaicShotParm(uint32_t p);
uint32_t Cam_Set_SelfShotMode(uint32_t p);
void CAMERA_YUV2RGB();
void CAMERA_SetMultiShotParm();
void CAMERA_SetPreviewFilter();
