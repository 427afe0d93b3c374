// The camera "OMX.zoze.camera" (role "camera.yuv"): the source of the
// preview, still-capture and recording graphs. It runs the sensor through
// the camera function table (SVXHalCamIsp.h) and fills the client's
// buffers: viewfinder frames on port 0, still pictures (JPEG or raw, with
// an optional thumbnail) on port 1 or, while recording, the recorded
// frames on port 1, taken from the same sensor frame as the viewfinder
// frame. Port 2 is an input that takes no data.
//
// Built directly on the root component with its own Executing and Paused
// procedures: each buffer the client passes in is queued on its port, and
// one processing pass takes at most one buffer of each port, asks the
// sensor for the frame they need and waits on the component's thread for
// the frame-ready callback (up to the frame time-out) before the buffers go
// back. What a pass does follows from `capturing` (OMX_IndexConfigCapturing)
// and the sensor mode's bOneShot: viewfinder, viewfinder with video
// processing, video recording or still capture; cameraMode remembers how
// the sensor was last started (SVX_CAMERA_MODE_*).
//
// Settings (OMX_IndexConfig*) are applied to the sensor at once through the
// function table and stored only when it accepts them: a missing operation
// answers OMX_ErrorUndefined, a failing one OMX_ErrorHardware.
//
// The frame callbacks carry no context: the component in use is kept in a
// global, so one camera exists at a time.
//
// Relies on the root component and the camera function table.
#pragma once

#include "OMX_ExifZV.h"
#include "OMX_IVCommon.h"
#include "OMX_Image.h"
#include "OMX_Video.h"
#include "SVXHalCamIsp.h"
#include "SVXRootComp.h"

constexpr OMX_U32 SVX_CAMERA_PORTS = 3;
constexpr OMX_U32 SVX_CAMERA_PAIRS = 5;             // formats offered per output port
constexpr OMX_U32 SVX_CAMERA_FRAME_TIMEOUT = 6000;  // ms a frame is waited for
constexpr OMX_U32 SVX_CAMERA_EXIF_EXTRA = 1024;     // bytes of the EXIF text beyond the values
constexpr OMX_U32 SVX_CAMERA_REGISTER_DUMP = 64;    // words of the dump taken on a time-out

// cameraMode.
constexpr OMX_U8 SVX_CAMERA_MODE_STOPPED = 0;
constexpr OMX_U8 SVX_CAMERA_MODE_VIEWFINDER = 1;
constexpr OMX_U8 SVX_CAMERA_MODE_STILL = 2;  // still captured; set up for the next shot
constexpr OMX_U8 SVX_CAMERA_MODE_RECORDING = 3;
constexpr OMX_U8 SVX_CAMERA_MODE_PROCESSING = 4;  // viewfinder with video processing
constexpr OMX_U8 SVX_CAMERA_MODE_FAILED = 5;

// ---- Vendor records --------------------------------------------------------------------------
typedef enum OMX_THUMBNAIL_FORMATTYPE {
  OMX_THUMBNAIL_FORMAT_NONE = 0,
  OMX_THUMBNAIL_FORMAT_RGB565 = 1,
  OMX_THUMBNAIL_FORMAT_JPEG = 2,
  OMX_THUMBNAIL_FORMAT_YUV420PLANAR = 3,
  OMX_THUMBNAIL_FORMAT_YUV420SEMIPLANAR = 4,
  OMX_THUMBNAIL_FORMAT_MAX = 0x7FFFFFFF
} OMX_THUMBNAIL_FORMATTYPE;

// OMX_IndexParamThumbnail (port 1).
typedef struct OMX_PARAM_THUMBNAILZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nWidth;
  OMX_U32 nHeight;
  OMX_U8* buffer;
  OMX_THUMBNAIL_FORMATTYPE format;
  OMX_U32 quality;
} OMX_PARAM_THUMBNAILZV;

constexpr OMX_U32 OMX_SENSOR_PRIMARY = 0;
constexpr OMX_U32 OMX_SENSOR_SECONDARY = 1;

// OMX_IndexParamSensorSelect (port OMX_ALL).
typedef struct OMX_PARAM_SENSORSELECTTYPEZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nID;
} OMX_PARAM_SENSORSELECTTYPEZV;

// OMX_IndexParamRawCaptureEnable (port 0 or 1).
typedef struct OMX_PARAM_RAWCAPTURETYPEZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_BOOL bEnable;
} OMX_PARAM_RAWCAPTURETYPEZV;

// OMX_IndexConfigCommonSharpness.
typedef struct OMX_CONFIG_SHARPNESSTYPEZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_S32 nSharpness;
} OMX_CONFIG_SHARPNESSTYPEZV;

// OMX_IndexConfigSceneMode: 1 to 5, anything else none.
typedef struct OMX_CONFIG_SCENEMODETYPEZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nSceneMode;
} OMX_CONFIG_SCENEMODETYPEZV;

// OMX_IndexConfigDigitalZoomStepNumber: the number of zoom steps.
typedef struct OMX_CONFIG_CAMERADIGITALZOOMTOTALSTEPNUMZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nTotalZoomSteps;
} OMX_CONFIG_CAMERADIGITALZOOMTOTALSTEPNUMZV;

// OMX_IndexConfigDigitalZoomStep: the current zoom step.
typedef struct OMX_CONFIG_CAMERADIGITALZOOMCURRENTSTEPNUMZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nCurrentStep;
} OMX_CONFIG_CAMERADIGITALZOOMCURRENTSTEPNUMZV;

typedef enum OMX_CONFIG_CAMERAEFFECTTYPEZV {
  OMX_CAMERA_EFFECT_NONE = 0,
  OMX_CAMERA_EFFECT_GREY = 1,
  OMX_CAMERA_EFFECT_NEGMONO = 2,
  OMX_CAMERA_EFFECT_INVERT = 3,
  OMX_CAMERA_EFFECT_SEPIA = 4,
  OMX_CAMERA_EFFECT_POSTERIZE = 5,
  OMX_CAMERA_EFFECT_POSTERIZEMONO = 6,
  OMX_CAMERA_EFFECT_BINARY = 7,
  OMX_CAMERA_EFFECT_SOLARIZEMONO = 8,
  OMX_CAMERA_EFFECT_SOLARIZECOLOR = 9,
  OMX_CAMERA_EFFECT_EMBOSS = 10,
  OMX_CAMERA_EFFECT_SKETCH = 11,
  OMX_CAMERA_EFFECT_ANTIQUE = 12,
  OMX_CAMERA_EFFECT_MOONLIGHT = 13,
  OMX_CAMERA_EFFECT_FOG = 14,
  OMX_CAMERA_EFFECT_BLUR = 15,
  OMX_CAMERA_EFFECT_CHROM = 16,
  OMX_CAMERA_EFFECT_FILM = 17,
  OMX_CAMERA_EFFECT_GPEN = 18,
  OMX_CAMERA_EFFECT_HATCH = 19,
  OMX_CAMERA_EFFECT_NOISE = 20,
  OMX_CAMERA_EFFECT_OILS = 21,
  OMX_CAMERA_EFFECT_PASTEL = 22,
  OMX_CAMERA_EFFECT_SHARPEN = 23,
  OMX_CAMERA_EFFECT_WATERCOLOR = 24,
  OMX_CAMERA_EFFECT_MAX = 0x7FFFFFFF
} OMX_CONFIG_CAMERAEFFECTTYPEZV;

// OMX_IndexConfigDigitalEffect: an OMX_CONFIG_CAMERAEFFECTTYPEZV value in
// the low 8 bits of nEffect.
typedef struct OMX_CONFIG_DIGITALEFFECTTYPEZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nEffect;
} OMX_CONFIG_DIGITALEFFECTTYPEZV;

// The video-processing client: called on the camera's thread with each
// processing buffer the sensor filled (its data size, the time in ms).
typedef void (*OMX_CAMERA_VIDEOPROCESSING_CB)(OMX_PTR cb_data, OMX_U32 status, OMX_U8* buffer,
                                              OMX_U32 size, OMX_U32 time);

struct OMX_CAMERA_VIDEOPROCESSING_CFG {
  OMX_U32 nOutWidth;  // the picture asked of the sensor
  OMX_U32 nOutHeight;
  OMX_U32 nBufferWidth;  // the buffers it goes to
  OMX_U32 nBufferHeight;
  OMX_COLOR_FORMATTYPE fmt;
  OMX_U32 nBufCnt;
  OMX_U8** pBuf;
};

// OMX_IndexConfigCameraVideoProcessing (port 1).
typedef struct OMX_CONFIG_CAMERAVIDEOPROCESSINGTYPEZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_BOOL bEnable;
  OMX_CAMERA_VIDEOPROCESSING_CFG cfg;
  OMX_CAMERA_VIDEOPROCESSING_CB cb;
  OMX_PTR cb_data;
} OMX_CONFIG_CAMERAVIDEOPROCESSINGTYPEZV;

// ---- The private record -------------------------------------------------------------------------
struct SVXCameraFormatPair {
  OMX_U32 compression;  // the image coding numbers (2 JPEG, 4 EXIF), 0 for raw pictures
  OMX_COLOR_FORMATTYPE color;
};

struct SVXCameraPortCfg {
  OMX_U32 nOutWidth;  // the requested output size
  OMX_U32 nOutHeight;
  OMX_U32 nPairs;
  SVXCameraFormatPair sPairs[SVX_CAMERA_PAIRS];
};

struct SVXCameraPrivate : SVXRootPrivate {
  const SVX_HAL_CAMERA_FUNC_TABLE* pHal;
  SVX_HAL_CAM_CAPABILITY sCapability;
  OMX_U32 nSensor;
  OMX_BOOL bInitialised;
  OMX_BOOL bPoweredOn;
  SVXCameraPortCfg sPortCfg[2];
  // The configuration last applied.
  OMX_WHITEBALCONTROLTYPE eWhiteBalance;
  OMX_EXPOSURECONTROLTYPE eExposure;
  OMX_CONFIG_SCALEFACTORTYPE sZoom;
  OMX_S32 nContrast;
  OMX_S32 nSharpness;
  OMX_U32 nBrightness;
  OMX_S32 nGamma;
  OMX_S32 nSaturation;
  OMX_U32 nEffect;
  OMX_S32 nRotation;
  OMX_MIRRORTYPE eMirror;
  OMX_U32 nScene;
  OMX_CONFIG_EXPOSUREVALUETYPE sExposureValue;
  OMX_IMAGE_FLASHCONTROLTYPE eFlash;
  OMX_IMAGE_CONFIG_FOCUSCONTROLTYPE sFocusControl;
  OMX_CONFIG_FOCUSREGIONTYPE sFocusRegion;
  OMX_U32 nQuality;
  OMX_U32 nZoomSteps;
  OMX_U32 nZoomStep;
  // Modes.
  OMX_BOOL bCapturing;
  OMX_BOOL bAutoPause;
  OMX_BOOL bRawCapture;
  OMX_PARAM_SENSORMODETYPE sSensorMode;
  OMX_PARAM_THUMBNAILZV sThumbnail;
  OMX_U8 cameraMode;
  OMX_U32 recordingPaused;
  OMX_CONFIG_CAMERAVIDEOPROCESSINGTYPEZV sVideoProc;
  OMX_U32 nProcIndex;
  // Frames.
  OMX_HANDLETYPE hVfEvent;
  OMX_HANDLETYPE hCapEvent;
  volatile OMX_U32 nMainSize;
  volatile OMX_U32 nSecondSize;
  OMX_U32 nFrameTimeout;  // ms, 0 for the default
  OMX_U32 nVfTimeBase, nCapTimeBase;
  OMX_U32 nVfLastTime, nCapLastTime;
  // The root's entries this component replaces.
  SVXStateProc pRootExecutingProc;
  SVXStateProc pRootPausedProc;
  OMX_ERRORTYPE (*pRootGetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pRootSetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pRootGetConfig)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pRootSetConfig)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE(*pRootUseBuffer)
  (OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE**, OMX_U32, OMX_PTR, OMX_U32, OMX_U8*);
  OMX_ERRORTYPE(*pRootAllocateBuffer)
  (OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE**, OMX_U32, OMX_PTR, OMX_U32);
};

// ---- Entries -----------------------------------------------------------------------------------
OMX_ERRORTYPE SVXCameraCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXCameraDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXCameraPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXCameraPrivateDeinit(OMX_HANDLETYPE hComponent);
// Powers off and de-initialises a sensor in use, then gets, reads,
// initialises and powers on `sensor`.
OMX_ERRORTYPE SVXCameraLoadSensor(OMX_HANDLETYPE hComponent, OMX_U32 sensor);
OMX_ERRORTYPE SVXCameraExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXCameraPausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
// One processing pass; the buffers it took come back in *vf and *cap.
OMX_ERRORTYPE SVXCameraProcessBuffers(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** vf,
                                      OMX_BUFFERHEADERTYPE** cap);

// ---- Conversions the component and its clients share ------------------------------------------
// Buffer bytes of a width x height picture in `color`; `given` for formats
// without a fixed size.
OMX_U32 SVXCameraGetBufferSize(OMX_U32 width, OMX_U32 height, OMX_COLOR_FORMATTYPE color,
                               OMX_U32 given);
// The camera format code of an OpenMAX (compression, colour) pair, and back
// (false for a code without a pair).
OMX_U8 SVXCameraGetCamFormat(OMX_U32 compression, OMX_COLOR_FORMATTYPE color);
bool SVXCameraGetOmxFormat(OMX_U8 code, SVXCameraFormatPair* pair);
// The function table's effect code of an OMX_CONFIG_CAMERAEFFECTTYPEZV value.
OMX_U32 SVXCameraGetHalImgEffMode(OMX_U32 effect);
// The register dump of the last frame time-out.
const OMX_U32* SVXCameraRegisterDump();
