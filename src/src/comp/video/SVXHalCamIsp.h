// The camera function table: the 34 operations through which the camera
// component reaches the sensor, here over the chip's camera
// image-signal-processor driver (HAL_CAM_Init, HAL_CAM_Ctrl). The table
// translates the component's settings into the driver's values, checks
// sizes and formats against the sensor capability, keeps the capture state
// (destinations, zoom, EXIF header), and turns the driver's completions
// into copies into the client's buffers and one call back to the
// component.
//
// Results: 0 success; SVX_HAL_CAM_ERR_PARAM for a missing argument,
// SVX_HAL_CAM_ERR_UNSUPPORTED for a value or size the sensor does not
// offer; a driver failure as SVXHalCamIspGetResult maps it.
//
// Threads: the operations run on the camera component's thread; the
// completions run in the driver's (interrupt) context and touch only the
// capture state, the destination buffers and the component's callback,
// which may only record and set events. The capture state is one per
// system, as there is one sensor in use at a time.
//
// Relies on the OS layer, the camera driver and the JPEG kit's EXIF
// header writer.
#pragma once

#include "OMX_Types.h"

// ---- Results --------------------------------------------------------------------------------
constexpr OMX_U32 SVX_HAL_CAM_OK = 0;
constexpr OMX_U32 SVX_HAL_CAM_ERR_FAILED = 1;
constexpr OMX_U32 SVX_HAL_CAM_ERR_PARAM = 2;
constexpr OMX_U32 SVX_HAL_CAM_ERR_UNSUPPORTED = 32;
constexpr OMX_U32 SVX_HAL_CAM_ERR_OTHER = 512;

// ---- Camera image formats -------------------------------------------------------------------
enum SVX_CAM_IMAGE_FORMAT : OMX_U8 {
  SVX_CAM_FMT_NONE = 0,
  SVX_CAM_FMT_BAYER8 = 3,
  SVX_CAM_FMT_BAYER8_COMPRESSED = 4,
  SVX_CAM_FMT_BAYER10 = 5,
  SVX_CAM_FMT_RGB444 = 9,
  SVX_CAM_FMT_RGB565 = 11,
  SVX_CAM_FMT_RGB888 = 12,
  SVX_CAM_FMT_ARGB8888 = 13,
  SVX_CAM_FMT_YUV420P = 14,
  SVX_CAM_FMT_YUV420PP = 15,
  SVX_CAM_FMT_YUV420SP = 16,
  SVX_CAM_FMT_YUV420PSP = 17,
  SVX_CAM_FMT_CBYCRY = 18,
  SVX_CAM_FMT_CRYCBY = 19,
  SVX_CAM_FMT_YCBYCR = 20,
  SVX_CAM_FMT_YCRYCB = 21,
  SVX_CAM_FMT_JPEG = 22,
  SVX_CAM_FMT_EXIF = 23,
};

// ---- Records ---------------------------------------------------------------------------------
constexpr OMX_U32 SVX_HAL_CAM_FORMATS = 6;
constexpr OMX_U32 SVX_HAL_CAM_VF_SIZES = 10;
constexpr OMX_U32 SVX_HAL_CAM_CAP_SIZES = 71;
constexpr OMX_U32 SVX_HAL_CAM_FOCUS_REGIONS = 9;
constexpr OMX_U32 SVX_HAL_CAM_EXIF_BYTES = 4000;   // the EXIF header buffer
constexpr OMX_U32 SVX_HAL_CAM_VF_STORE = 172800;   // a viewfinder frame store, at least
constexpr OMX_U32 SVX_HAL_CAM_CAP_STORE = 691200;  // a capture frame store, at least
constexpr OMX_U16 SVX_HAL_CAM_ZOOM_FULL = 256;     // Q8 zoom of the whole sensor area
constexpr OMX_U32 SVX_HAL_CAM_MAX_ZOOM_STEPS = 16;

struct SVXHalCamSize {
  OMX_U32 width;
  OMX_U32 height;
};

// The sensor capability (SVXHalCamIspGetCapability).
struct SVX_HAL_CAM_CAPABILITY {
  OMX_U8 vfFormats[SVX_HAL_CAM_FORMATS];
  OMX_U8 vfFormatCount;
  OMX_U8 capFormats[SVX_HAL_CAM_FORMATS];
  OMX_U8 capFormatCount;
  SVXHalCamSize vfSizes[SVX_HAL_CAM_VF_SIZES];
  OMX_U32 vfSizeCount;
  SVXHalCamSize capSizes[SVX_HAL_CAM_CAP_SIZES];
  OMX_U32 capSizeCount;
  SVXHalCamSize defaultVfSize;
  SVXHalCamSize defaultCapSize;
  SVXHalCamSize otherSize;
  OMX_U8 defaultFormats[3];  // ports 0 and 1, and a third
};

// The ten-word in/out record of SVXHalCamIspSetInOutSize: the sensor size,
// the sizes asked of the main (viewfinder) and capture outputs, and the
// sizes of the buffers they go to (a smaller picture lands in the top-left
// corner of a larger buffer).
struct SVX_HAL_CAM_INOUT_SIZE {
  OMX_U32 inWidth, inHeight;
  OMX_U32 mainWidth, mainHeight;
  OMX_U32 capWidth, capHeight;
  OMX_U32 mainBufWidth, mainBufHeight;
  OMX_U32 capBufWidth, capBufHeight;
};

// SVXHalCamIspSetExposureSetting: the metering and sensitivity codes the
// driver takes, and the values passed along with them.
struct SVX_HAL_CAM_EXPOSURE {
  OMX_U8 metering;     // 0 to 3
  OMX_U8 sensitivity;  // 0 auto, 1 up to ISO 100, 2 up to 200, 3 up to 400, 4 above
  OMX_S32 evCompensation;
  OMX_U32 aperture;
  OMX_BOOL autoAperture;
  OMX_U32 shutter;
  OMX_BOOL autoShutter;
  OMX_BOOL autoSensitivity;
};

// The component's frame callback: status 0 with the main (or thumbnail)
// size and the secondary (or picture) size; another status reports a
// failure and leaves the request open.
typedef void (*SVXHalCamFrameCallback)(OMX_U32 status, OMX_U32 mainSize, OMX_U32 secondSize);

// ---- The function table, in its fixed order ---------------------------------------------------
struct SVX_HAL_CAMERA_FUNC_TABLE {
  OMX_U32 (*Init)();
  OMX_U32 (*DeInit)();
  OMX_U32 (*GetCapability)(SVX_HAL_CAM_CAPABILITY* cap);
  OMX_U32 (*PowerOn)();
  OMX_U32 (*PowerOff)();
  OMX_U32 (*SetFlashMode)(OMX_U32 mode);
  OMX_U32 (*SetWhiteBalanceMode)(OMX_U32 mode);
  OMX_U32 (*SetImageEffect)(OMX_U32 effect);
  OMX_U32 (*SetExposureMode)(OMX_U32 mode);
  OMX_U32 (*SetExposureSetting)(const SVX_HAL_CAM_EXPOSURE* setting);
  OMX_U32 (*SetRotationMode)(OMX_U32 mode);
  OMX_U32 (*SetMirrorMode)(OMX_U32 mode);
  OMX_U32 (*SetFPS)(OMX_U32 fps);
  OMX_U32 (*SetConstrast)(OMX_S32 contrast);
  OMX_U32 (*SetBrightness)(OMX_S32 brightness);
  OMX_U32 (*SetSaturation)(OMX_S32 saturation);
  OMX_U32 (*SetDigitalZoomFactor)(OMX_U32 xWidth, OMX_U32 xHeight);  // Q16, at most 1.0
  OMX_U32 (*SetDigitalZoomStepNumber)(OMX_U32 steps);
  OMX_U32 (*SetDigitalZoomStep)(OMX_U32 step);
  OMX_U32 (*SetInputCroppingWnd)(OMX_U32 x, OMX_U32 y, OMX_U32 width, OMX_U32 height);
  OMX_U32 (*GetFocusStatus)(OMX_U32* status, OMX_U8 region[SVX_HAL_CAM_FOCUS_REGIONS]);
  OMX_U32 (*SetFocusRegion)(const OMX_U8 region[SVX_HAL_CAM_FOCUS_REGIONS]);
  OMX_U32 (*SetFocusControl)(OMX_U32 mode, OMX_U32 steps, OMX_U32 stepIndex);
  OMX_U32 (*GetFocusControl)(OMX_U32* mode, OMX_U32* steps, OMX_U32* stepIndex);
  OMX_U32 (*SetGamma)(OMX_S32 gamma);
  OMX_U32 (*SetSharpness)(OMX_S32 sharpness);
  OMX_U32 (*SetImageQuality)(OMX_U32 quality);
  OMX_U32 (*SetInOutSize)(const SVX_HAL_CAM_INOUT_SIZE* sizes);
  // `count` entries "key=value" separated by blanks; null clears the header.
  OMX_U32 (*SetExifHeader)(OMX_U32 count, const char* text);
  OMX_U32 (*Start)();
  OMX_U32 (*Stop)();
  // A viewfinder frame into `buffer` (and, with `buffer2`, the capture or
  // processing output of the same sensor frame into it).
  OMX_U32(*VideoGetFrame)
  (OMX_U8* buffer, OMX_U32 size, OMX_U8 format, OMX_U8* buffer2, OMX_U32 size2, OMX_U8 format2,
   SVXHalCamFrameCallback callback);
  // The first still of a capture; the callback gets (thumbnail size,
  // picture size).
  OMX_U32(*ImageGetFrame)
  (OMX_U8* thumb, OMX_U32 thumbSize, OMX_U8 thumbFormat, OMX_U8* buffer, OMX_U32 size,
   OMX_U8 format, OMX_U32 quality, OMX_BOOL raw, SVXHalCamFrameCallback callback);
  // The next still of a multishot, with the callback of the first.
  OMX_U32 (*ImageGetNextFrame)(OMX_U8* thumb, OMX_U32 thumbSize, OMX_U8* buffer, OMX_U32 size);
};

// The table for `sensor` (0 primary, 1 secondary), with the capture state
// cleared and the zoom at the whole sensor area.
const SVX_HAL_CAMERA_FUNC_TABLE* svx_hal_camera_get_func_table(OMX_U32 sensor);

// Pieces of the table that the camera component and the tests read.
OMX_U32 SVXHalCamIspGetResult(int driverResult);
// The driver's size index of width x height; SVX_HAL_CAM_ERR_UNSUPPORTED
// for a size it does not have.
OMX_U32 SVXHalCamIspGetResolutionIdx(OMX_U32 width, OMX_U32 height, OMX_U32* index);
// The Q8 zoom value of `step` out of the stored total.
OMX_U32 SVXHalCamIspCalDigitalZoomInfo(OMX_U32 step);
OMX_U16 SVXHalCamIspZoomValue();
extern const SVX_HAL_CAM_CAPABILITY hal_cam_Isp_default_capability;
