// The chip's camera control and image-signal-processor driver as the
// camera function table calls it: HAL_CAM_Init for a sensor and
// HAL_CAM_Ctrl(action, record, completion) for everything else (power,
// picture settings, zoom, focus, the viewfinder stream with one or two
// outputs, still captures and the next shots of a multishot, stop), plus
// the register dump taken when a frame never came.
//
// This is a model of the driver, not the driver: every call is recorded in
// the one tick-stamped trace of CamKitSim.h; the sensor delivers a
// deterministic test pattern (CamKitSim.h says how to compute any pixel)
// in the driver's picture formats, JPEG pictures coded by libjpeg; frames
// of a running stream come from a periodic kernel timer at the frame rate
// set (15 per second until then), still pictures a fixed time after the
// request, both through the completion callback in interrupt context, as
// on the target. Completions never block and may only set events.
//
// Action numbers, value codes and results are the driver's; the records'
// layouts are this model's (fields in the order the callers fill them).
//
// Relies on the host kernel (timers, ticks) and libjpeg.
#pragma once

#include <cstdint>

// ---- Results ------------------------------------------------------------------------------
typedef int HAL_CAM_Result_en_t;
constexpr HAL_CAM_Result_en_t HAL_CAM_SUCCESS = 0;
constexpr HAL_CAM_Result_en_t HAL_CAM_ERROR_ACTION_NOT_SUPPORTED = 1;
constexpr HAL_CAM_Result_en_t HAL_CAM_ERROR_INTERNAL_ERROR = 2;
constexpr HAL_CAM_Result_en_t HAL_CAM_ERROR_OTHERS = 3;
// The result a completion carries when it delivers a frame or a picture.
constexpr int HAL_CAM_FRAME_DONE = 190;

// ---- Actions ------------------------------------------------------------------------------
enum HAL_CAM_Action_en_t : int {
  ACTION_CAM_SetPower = 0,           // HAL_CAM_Power_st
  ACTION_CAM_CaptureImage = 5,       // HAL_CAM_Capture_st
  ACTION_CAM_StartViewfinder = 6,    // HAL_CAM_Stream_st
  ACTION_CAM_CaptureImageThumb = 7,  // HAL_CAM_Capture_st with the thumbnail fields
  ACTION_CAM_StartDualStream = 8,    // HAL_CAM_DualStream_st
  ACTION_CAM_CaptureNext = 9,        // HAL_CAM_Next_st
  ACTION_CAM_CaptureNextThumb = 10,  // HAL_CAM_Next_st with the thumbnail fields
  ACTION_CAM_Stop = 11,              // HAL_CAM_Value_st (value unused)
  ACTION_CAM_SetFrameRate = 13,      // frames per second
  ACTION_CAM_SetZoom = 14,           // Q8 zoom: 256 the whole sensor area
  ACTION_CAM_SetFlashMode = 17,      // 0 to 3
  ACTION_CAM_EnableFlash = 18,       // 1 or 0
  ACTION_CAM_GetFocusStatus = 19,    // HAL_CAM_FocusStatus_st
  ACTION_CAM_SetFocusRegion = 20,    // HAL_CAM_FocusRegion_st
  ACTION_CAM_GetFocusControl = 21,   // HAL_CAM_FocusControl_st
  ACTION_CAM_SetFocusControl = 22,   // HAL_CAM_FocusControl_st
  ACTION_CAM_SetContrast = 23,
  ACTION_CAM_SetBrightness = 24,
  ACTION_CAM_SetSaturation = 25,
  ACTION_CAM_SetGamma = 27,
  ACTION_CAM_SetSharpness = 28,
  ACTION_CAM_SetJpegQuality = 30,
  ACTION_CAM_SetImageEffect = 32,  // 0 none, 1 mono, 3 negative (the model draws these)
  ACTION_CAM_SetWhiteBalance = 34,
  ACTION_CAM_SetExposureMode = 35,
  ACTION_CAM_SetMetering = 36,
  ACTION_CAM_SetSensitivity = 37,
  ACTION_CAM_SetRotation = 38,
  ACTION_CAM_CaptureRaw = 42,  // HAL_CAM_Capture_st: 8-bit Bayer samples
};

// Picture formats of the driver.
enum HAL_CAM_ImageFormat_en_t : uint32_t {
  CamDataFmtRGB565 = 0,
  CamDataFmtYUV420Planar = 1,
  CamDataFmtYUV420SemiPlanar = 2,  // luma, then interleaved Cb Cr rows
  CamDataFmtYCbYCr = 3,            // Y0 Cb Y1 Cr
  CamDataFmtJPEG = 4,
};

// ---- Records ------------------------------------------------------------------------------
struct HAL_CAM_Value_st {
  uint32_t value;
  uint32_t sensor;  // the driver's sensor id: 0 or 1
};

struct HAL_CAM_Power_st {
  uint32_t sensor;
  uint32_t on;
};

// A viewfinder stream into two frame stores used in turn; a frame that
// does not fit `storeSize` is not delivered (the completion gets
// HAL_CAM_ERROR_INTERNAL_ERROR).
struct HAL_CAM_Stream_st {
  uint32_t sizeIndex;
  uint32_t format;
  uint32_t sensor;
  uint8_t* store1;
  uint8_t* store2;
  uint32_t storeSize;
};

// Two outputs from one sensor frame: the capture output (first frame of a
// completion) and the viewfinder (second frame).
struct HAL_CAM_DualStream_st {
  uint32_t capSizeIndex;
  uint32_t capFormat;
  uint32_t sensor;
  uint8_t* capStore1;
  uint8_t* capStore2;
  uint32_t capStoreSize;
  uint32_t sizeIndex;
  uint32_t format;
  uint8_t* store1;
  uint8_t* store2;
  uint32_t storeSize;
};

// A still picture written at `picture` (at most `room` bytes; a picture
// that does not fit is refused by its completion). With a thumbnail, the
// thumbnail of thumbWidth x thumbHeight in thumbFormat goes to thumbBuffer
// (at most thumbRoom bytes).
struct HAL_CAM_Capture_st {
  uint32_t sizeIndex;
  uint32_t format;
  uint32_t sensor;
  uint8_t* picture;
  uint32_t room;
  uint32_t thumbWidth;
  uint32_t thumbHeight;
  uint8_t* thumbBuffer;
  uint32_t thumbFormat;
  uint32_t thumbRoom;
};

// The next shot of a multishot, in the size and formats of the last capture.
struct HAL_CAM_Next_st {
  uint8_t* picture;
  uint32_t room;
  uint8_t* thumbBuffer;
  uint32_t thumbRoom;
};

constexpr int HAL_CAM_FOCUS_REGIONS = 9;

struct HAL_CAM_FocusRegion_st {
  uint8_t region[HAL_CAM_FOCUS_REGIONS];
  uint32_t sensor;
};

struct HAL_CAM_FocusStatus_st {
  uint32_t status;  // filled by the driver
  uint8_t region[HAL_CAM_FOCUS_REGIONS];
  uint32_t sensor;
};

struct HAL_CAM_FocusControl_st {
  uint32_t mode;
  uint32_t steps;
  uint32_t stepIndex;
  uint32_t sensor;
};

// A completion: the result (HAL_CAM_FRAME_DONE for data), the first frame
// and its size, the second frame and its size (the viewfinder of a dual
// stream, or the thumbnail of a capture; null and 0 without).
typedef void (*HAL_CAM_Callback_t)(int result, uint8_t* frame, uint32_t size, uint8_t* second,
                                   uint32_t secondSize);

// ---- Calls --------------------------------------------------------------------------------
HAL_CAM_Result_en_t HAL_CAM_Init(uint32_t sensor);
// `record` is the action's record; `callback` is kept by the actions that
// complete later (stream starts and captures) and ignored by the others.
HAL_CAM_Result_en_t HAL_CAM_Ctrl(int action, void* record, HAL_CAM_Callback_t callback);
// Copies up to `words` of the driver's register file to `out`; the number
// copied.
uint32_t HAL_CAM_DumpRegisters(uint32_t* out, uint32_t words);

// Nonzero while one of the driver's monochrome effects (1 grey, 10 emboss,
// 11 sketch) is selected; cleared when capturing stops. Read by the video
// display, which shows such pictures without chroma.
extern volatile uint32_t gSensorEffect;
