// The camera function table over the image-signal-processor driver
// (SVXHalCamIsp.h): the settings translated into driver values, the size
// and format checks, the viewfinder stream from two frame stores, still
// captures with their EXIF header, and the completions that copy frames
// into the client's buffers.
//
// Relies on the OS layer, the camera driver (camkit) and the JPEG kit's
// EXIF header writer.
#include "SVXHalCamIsp.h"

#include <cstring>
#include <iterator>

#include "OMX_OSAL.h"
#include "camkit/CamKit.h"
#include "jpegcodec/JpegCodec.h"

namespace {

struct ValueMap {
  OMX_U32 from;
  OMX_U32 to;
};

constexpr ValueMap kFlashModes[] = {{0, 2}, {1, 0}, {2, 1}, {7, 3}};
constexpr ValueMap kWhiteBalance[] = {{0, 0},  {1, 1}, {2, 9}, {3, 4}, {4, 5},
                                      {5, 10}, {6, 2}, {7, 3}, {8, 8}};
constexpr ValueMap kEffects[] = {{0, 0},   {1, 1},   {28, 1},  {2, 4},   {3, 3},   {4, 2},
                                 {6, 10},  {7, 11},  {8, 12},  {9, 13},  {10, 5},  {11, 6},
                                 {12, 7},  {13, 8},  {14, 9},  {15, 14}, {16, 15}, {17, 16},
                                 {18, 17}, {22, 24}, {24, 21}, {25, 19}, {26, 20}, {27, 23}};
constexpr ValueMap kMetering[] = {{0, 2}, {1, 8}, {2, 4}, {3, 16}};
constexpr ValueMap kSensitivity[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}};
constexpr ValueMap kImageFormats[] = {{SVX_CAM_FMT_RGB565, CamDataFmtRGB565},
                                      {SVX_CAM_FMT_YUV420P, CamDataFmtYUV420Planar},
                                      {SVX_CAM_FMT_YUV420SP, CamDataFmtYUV420SemiPlanar},
                                      {SVX_CAM_FMT_YCBYCR, CamDataFmtYCbYCr},
                                      {SVX_CAM_FMT_JPEG, CamDataFmtJPEG}};

struct SizeIndexRow {
  OMX_U16 width, height;
  OMX_U8 index;
};

// The driver's size indexes. 480 x 640 has index 50, the gap its portrait
// neighbours leave (22 is 360 x 240's).
constexpr SizeIndexRow kSizeIndexes[] = {
    {1280, 1024, 0},  {2560, 2048, 1},  {640, 480, 2},    {320, 240, 3},    {352, 288, 4},
    {176, 144, 5},    {1600, 1200, 6},  {160, 120, 8},    {128, 96, 9},     {800, 600, 10},
    {2048, 1536, 11}, {1024, 768, 12},  {240, 320, 13},   {1280, 960, 14},  {240, 180, 16},
    {426, 320, 17},   {2048, 1232, 18}, {2000, 1200, 19}, {400, 240, 20},   {240, 400, 21},
    {360, 240, 22},   {480, 640, 50},   {240, 360, 23},   {720, 480, 24},   {2016, 1120, 25},
    {1728, 960, 26},  {1600, 960, 27},  {1280, 768, 28},  {1152, 864, 29},  {960, 540, 30},
    {800, 480, 31},   {440, 240, 32},   {432, 240, 33},   {3648, 2736, 34}, {3264, 2448, 35},
    {3264, 1960, 36}, {3200, 2400, 37}, {2560, 1920, 38}, {2560, 1536, 39}, {2560, 1440, 40},
    {2448, 1360, 41}, {96, 128, 42},    {144, 176, 43},   {288, 352, 44},   {120, 160, 45},
    {180, 240, 46},   {240, 432, 48},   {240, 440, 49},   {480, 720, 51},   {600, 800, 52},
    {480, 800, 53},   {540, 960, 54},   {768, 1024, 55},  {864, 1152, 56},  {768, 1280, 57},
    {960, 1280, 58},  {1024, 1280, 59}, {960, 1600, 60},  {960, 1728, 61},  {1200, 1600, 62},
    {1232, 2048, 63}, {1200, 2000, 64}, {1120, 2016, 65}, {1536, 2048, 66}, {1360, 2448, 67},
    {1440, 2560, 68}, {1536, 2560, 69}, {1920, 2560, 70}, {2048, 2560, 71}, {2400, 3200, 72},
    {1960, 3264, 73}, {2448, 3264, 74}, {2736, 3648, 75}, {1536, 2000, 76}, {288, 240, 77},
    {288, 236, 78},
};

// The capture state, one per system.
struct CaptureState {
  OMX_U32 sensor;
  volatile OMX_U8 videoStarted;
  OMX_U32 inWidth, inHeight;
  SVX_HAL_CAM_INOUT_SIZE io;  // the eight words after the input size
  OMX_U8* vfStore[2];
  OMX_U32 vfStoreSize;
  OMX_U8* capStore[2];
  OMX_U32 capStoreSize;
  OMX_U32 zoomSteps;
  OMX_U32 zoomStep;
  volatile OMX_U16 zoom;
  OMX_U8* dest;
  OMX_U32 destSize;
  OMX_U8* dest2;
  OMX_U32 dest2Size;
  OMX_U8 format;
  OMX_U8 format2;
  SVXHalCamFrameCallback callback;
  OMX_U32 mirror;
  OMX_U8* exif;
  OMX_U16 exifLength;
  volatile OMX_U8 awaitingFrame;
};

CaptureState gCam;

OMX_U32 DriverSensor() { return gCam.sensor == 1 ? 1 : 0; }

bool Map(const ValueMap* table, size_t count, OMX_U32 from, OMX_U32* to) {
  for (size_t i = 0; i < count; ++i) {
    if (table[i].from == from) {
      *to = table[i].to;
      return true;
    }
  }
  return false;
}

template <size_t N>
bool Map(const ValueMap (&table)[N], OMX_U32 from, OMX_U32* to) {
  return Map(table, N, from, to);
}

OMX_U32 Result(const char* op, int driverResult) {
  if (driverResult != HAL_CAM_SUCCESS)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_CAMERA_ISP_ERR: %s -- driver failed (%d)\r\n", op,
                   driverResult);
  return SVXHalCamIspGetResult(driverResult);
}

OMX_U32 CtrlValue(const char* op, int action, OMX_U32 value) {
  HAL_CAM_Value_st v{value, DriverSensor()};
  return Result(op, HAL_CAM_Ctrl(action, &v, nullptr));
}

OMX_U32 Unsupported(const char* op, OMX_U32 value) {
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_CAMERA_ISP_ERR: %s -- unsupported value (%u)\r\n", op,
                 static_cast<unsigned>(value));
  return SVX_HAL_CAM_ERR_UNSUPPORTED;
}

OMX_U32 MappedValue(const char* op, int action, const ValueMap* table, size_t count,
                    OMX_U32 value) {
  OMX_U32 driverValue;
  if (!Map(table, count, value, &driverValue)) return Unsupported(op, value);
  return CtrlValue(op, action, driverValue);
}

OMX_U32 GetImgFormat(OMX_U8 format, OMX_U32* driverFormat) {
  if (!Map(kImageFormats, format, driverFormat)) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_CAMERA_ISP_ERR: SVXHalCamIspGetImgFormat -- format %u\r\n",
                   format);
    return SVX_HAL_CAM_ERR_UNSUPPORTED;
  }
  return SVX_HAL_CAM_OK;
}

// Bytes of a w x h frame in a camera format the driver streams; 0 for
// others.
OMX_U32 FrameBytes(OMX_U8 format, OMX_U32 w, OMX_U32 h) {
  switch (format) {
    case SVX_CAM_FMT_RGB565:
    case SVX_CAM_FMT_YCBYCR:
      return w * h * 2;
    case SVX_CAM_FMT_YUV420P:
    case SVX_CAM_FMT_YUV420SP:
      return w * h * 3 / 2;
    default:
      return 0;
  }
}

void FreeStores() {
  for (OMX_U8*& s : gCam.vfStore) {
    if (s != nullptr) OMX_OSAL_FreePhys(s, nullptr);
    s = nullptr;
  }
  for (OMX_U8*& s : gCam.capStore) {
    if (s != nullptr) OMX_OSAL_FreePhys(s, nullptr);
    s = nullptr;
  }
}

// Two frame stores of at least `minimum` bytes, large enough for a frame
// of the stream they serve.
bool AllocStores(OMX_U8* (&stores)[2], OMX_U32* storeSize, OMX_U32 minimum, OMX_U32 frame) {
  *storeSize = frame > minimum ? frame : minimum;
  for (OMX_U8*& s : stores) {
    OMX_U32 phys = 0;
    s = static_cast<OMX_U8*>(OMX_OSAL_MallocPhys(*storeSize, &phys));
    if (s == nullptr) return false;
  }
  return true;
}

void StopStream() {
  gCam.videoStarted = 0;
  FreeStores();
}

OMX_U32 SendZoom() { return CtrlValue("SVXHalCamIspSendZoom", ACTION_CAM_SetZoom, gCam.zoom); }

// Where a picture of `srcW` x `srcH` goes in a buffer of `dstW` x `dstH`:
// as one copy when the sizes agree, else row by row into the top-left
// corner. `*reported` gets the size the client is told; the result is 0, or
// SVX_HAL_CAM_ERR_PARAM when the picture or its placing would not fit.
OMX_U32 PlaceFrame(OMX_U8* dst, OMX_U32 dstSize, OMX_U8 format, const OMX_U8* src, OMX_U32 srcSize,
                   OMX_U32 srcW, OMX_U32 srcH, OMX_U32 dstW, OMX_U32 dstH, OMX_U32* reported) {
  *reported = 0;
  if (srcW == dstW && srcH == dstH) {
    if (srcSize > dstSize) return SVX_HAL_CAM_ERR_PARAM;
    std::memcpy(dst, src, srcSize);
    *reported = srcSize;
    return SVX_HAL_CAM_OK;
  }
  const OMX_U32 need = FrameBytes(format, dstW, dstH);
  if (need == 0 || srcW > dstW || srcH > dstH || need > dstSize ||
      srcSize < FrameBytes(format, srcW, srcH))
    return SVX_HAL_CAM_ERR_PARAM;
  *reported = need;
  switch (format) {
    case SVX_CAM_FMT_RGB565:
    case SVX_CAM_FMT_YCBYCR:
      for (OMX_U32 y = 0; y < srcH; ++y)
        std::memcpy(dst + y * dstW * 2, src + y * srcW * 2, srcW * 2);
      return SVX_HAL_CAM_OK;
    case SVX_CAM_FMT_YUV420P:
    case SVX_CAM_FMT_YUV420SP: {
      if (srcH % 4 != 0 || dstH % 4 != 0) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR,
                       "SVX_CAMERA_ISP_ERR: PlaceFrame -- heights %u and %u not multiples of 4\r\n",
                       static_cast<unsigned>(srcH), static_cast<unsigned>(dstH));
        return SVX_HAL_CAM_OK;
      }
      for (OMX_U32 y = 0; y < srcH; ++y) std::memcpy(dst + y * dstW, src + y * srcW, srcW);
      const OMX_U8* srcChroma = src + srcW * srcH;
      OMX_U8* dstChroma = dst + dstW * dstH;
      if (format == SVX_CAM_FMT_YUV420SP) {
        for (OMX_U32 y = 0; y < srcH / 2; ++y)
          std::memcpy(dstChroma + y * dstW, srcChroma + y * srcW, srcW);
        return SVX_HAL_CAM_OK;
      }
      for (int plane = 0; plane < 2; ++plane) {
        const OMX_U8* s = srcChroma + plane * (srcW / 2) * (srcH / 2);
        OMX_U8* d = dstChroma + plane * (dstW / 2) * (dstH / 2);
        for (OMX_U32 y = 0; y < srcH / 2; ++y)
          std::memcpy(d + y * (dstW / 2), s + y * (srcW / 2), srcW / 2);
      }
      return SVX_HAL_CAM_OK;
    }
    default:
      return SVX_HAL_CAM_ERR_PARAM;
  }
}

bool MainFormat(OMX_U8 f) {
  return f == SVX_CAM_FMT_RGB565 || f == SVX_CAM_FMT_YUV420P || f == SVX_CAM_FMT_YUV420SP ||
         f == SVX_CAM_FMT_YCBYCR;
}
bool SecondaryFormat(OMX_U8 f) {
  return f == SVX_CAM_FMT_YUV420P || f == SVX_CAM_FMT_YUV420SP || f == SVX_CAM_FMT_YCBYCR;
}

void Deliver(OMX_U32 status, OMX_U32 a, OMX_U32 b) {
  if (gCam.callback != nullptr) gCam.callback(status, a, b);
}

// The driver's viewfinder completion (interrupt context). A failed frame
// leaves the request open, so the next good frame still answers it.
void SVXHalVideoFrameCallback(int result, uint8_t* frame, uint32_t size, uint8_t* second,
                              uint32_t secondSize) {
  if (gCam.awaitingFrame == 0) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXHalVideoFrameCallback -- Drop one frame (%u)\r\n",
                   static_cast<unsigned>(OMX_OSAL_GetTime()));
    return;
  }
  if (result != HAL_CAM_FRAME_DONE || frame == nullptr || size == 0 ||
      (second == nullptr && secondSize != 0) || (gCam.dest2 != nullptr && second == nullptr)) {
    Deliver(SVX_HAL_CAM_ERR_FAILED, 0, 0);
    return;
  }
  const SVX_HAL_CAM_INOUT_SIZE& io = gCam.io;
  OMX_U32 mainSize = 0, secondarySize = 0;
  if (!MainFormat(gCam.format)) {
    Deliver(SVX_HAL_CAM_ERR_UNSUPPORTED, 0, 0);
    return;
  }
  // Without a secondary output the driver's only frame is the viewfinder;
  // with one, its second frame is.
  const OMX_U8* mainFrame = gCam.dest2 == nullptr ? frame : second;
  const OMX_U32 mainFrameSize = gCam.dest2 == nullptr ? size : secondSize;
  OMX_U32 status =
      PlaceFrame(gCam.dest, gCam.destSize, gCam.format, mainFrame, mainFrameSize, io.mainWidth,
                 io.mainHeight, io.mainBufWidth, io.mainBufHeight, &mainSize);
  if (status == SVX_HAL_CAM_OK && gCam.dest2 != nullptr) {
    if (!SecondaryFormat(gCam.format2)) {
      Deliver(SVX_HAL_CAM_ERR_UNSUPPORTED, 0, 0);
      return;
    }
    status = PlaceFrame(gCam.dest2, gCam.dest2Size, gCam.format2, frame, size, io.capWidth,
                        io.capHeight, io.capBufWidth, io.capBufHeight, &secondarySize);
  }
  if (status != SVX_HAL_CAM_OK) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVX_CAMERA_ISP_ERR: SVXHalVideoFrameCallback -- frame does not fit\r\n");
    Deliver(status, 0, 0);
    return;
  }
  gCam.awaitingFrame = 0;
  Deliver(SVX_HAL_CAM_OK, mainSize, secondarySize);
}

// The driver's capture completion (interrupt context).
void SVXHalImageFrameCallback(int result, uint8_t* picture, uint32_t size, uint8_t* thumbnail,
                              uint32_t thumbnailSize) {
  if (gCam.awaitingFrame == 0) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXHalImageFrameCallback -- Drop one frame\r\n");
    return;
  }
  if (result != HAL_CAM_FRAME_DONE) {
    Deliver(SVX_HAL_CAM_ERR_FAILED, 0, 0);
    return;
  }
  if (gCam.dest2 != nullptr && (thumbnail == nullptr || thumbnailSize == 0)) {
    Deliver(SVX_HAL_CAM_ERR_FAILED, 0, 0);
    thumbnailSize = 0;
  }
  if (picture == nullptr || size == 0) {
    Deliver(SVX_HAL_CAM_ERR_FAILED, 0, 0);
    size = 0;
  } else if (gCam.exif != nullptr && gCam.exifLength != 0) {
    // The driver's picture starts 20 bytes before the end of the padded
    // header, where its start marker and JFIF segment lie; the header
    // replaces them, so the picture ends where the driver's data ends.
    const OMX_U32 offset = static_cast<OMX_U32>(picture - gCam.dest);
    std::memcpy(gCam.dest, gCam.exif, gCam.exifLength);
    size += offset;
  }
  if (gCam.exif != nullptr) {
    OMX_OSAL_Free(gCam.exif);
    gCam.exif = nullptr;
    gCam.exifLength = 0;
  }
  gCam.awaitingFrame = 0;
  Deliver(SVX_HAL_CAM_OK, thumbnailSize, size);
}

// Appends the padding segment to the kept EXIF header, so that the header
// ends on a 4-byte boundary 20 bytes past the picture's position; the
// picture's offset in the buffer (0 without a header).
OMX_U32 PadExifHeader() {
  if (gCam.exif == nullptr || gCam.exifLength == 0) return 0;
  const OMX_U32 length = gCam.exifLength;
  const bool aligned = length % 4 == 0;
  const OMX_U32 zeros = aligned ? 16 : 14;
  OMX_U8* p = gCam.exif + length;
  p[0] = 0xFF;
  p[1] = 0xE2;
  p[2] = 0x00;
  p[3] = static_cast<OMX_U8>(zeros + 2);
  std::memset(p + 4, 0, zeros);
  gCam.exifLength = static_cast<OMX_U16>(length + 4 + zeros);
  return aligned ? length : length - 2;
}

// ---- The operations ------------------------------------------------------------------------

OMX_U32 SVXHalCamIspInit() { return Result("SVXHalCamIspInit", HAL_CAM_Init(DriverSensor())); }

OMX_U32 SVXHalCamIspDeInit() { return SVX_HAL_CAM_OK; }

OMX_U32 SVXHalCamIspGetCapability(SVX_HAL_CAM_CAPABILITY* cap) {
  if (cap == nullptr) return SVX_HAL_CAM_ERR_PARAM;
  *cap = hal_cam_Isp_default_capability;
  return SVX_HAL_CAM_OK;
}

OMX_U32 Power(const char* op, OMX_U32 on) {
  HAL_CAM_Power_st p{DriverSensor(), on};
  const OMX_U32 r = Result(op, HAL_CAM_Ctrl(ACTION_CAM_SetPower, &p, nullptr));
  if (r == SVX_HAL_CAM_OK && on == 0) StopStream();
  return r;
}
OMX_U32 SVXHalCamIspPowerOn() { return Power("SVXHalCamIspPowerOn", 1); }
OMX_U32 SVXHalCamIspPowerOff() { return Power("SVXHalCamIspPowerOff", 0); }

OMX_U32 SVXHalCamIspSetFlashMode(OMX_U32 mode) {
  OMX_U32 driverMode;
  if (!Map(kFlashModes, mode, &driverMode)) return Unsupported("SVXHalCamIspSetFlashMode", mode);
  OMX_U32 r = CtrlValue("SVXHalCamIspSetFlashMode", ACTION_CAM_SetFlashMode, driverMode);
  if (r != SVX_HAL_CAM_OK) return r;
  return CtrlValue("SVXHalCamIspSetFlashMode", ACTION_CAM_EnableFlash, driverMode == 2 ? 0 : 1);
}

OMX_U32 SVXHalCamIspSetWhiteBalanceMode(OMX_U32 mode) {
  return MappedValue("SVXHalCamIspSetWhiteBalanceMode", ACTION_CAM_SetWhiteBalance, kWhiteBalance,
                     std::size(kWhiteBalance), mode);
}

OMX_U32 SVXHalCamIspSetImageEffect(OMX_U32 effect) {
  return MappedValue("SVXHalCamIspSetImageEffect", ACTION_CAM_SetImageEffect, kEffects,
                     std::size(kEffects), effect);
}

OMX_U32 SVXHalCamIspSetExposureMode(OMX_U32 mode) {
  if (mode > 1) return Unsupported("SVXHalCamIspSetExposureMode", mode);
  return CtrlValue("SVXHalCamIspSetExposureMode", ACTION_CAM_SetExposureMode, mode);
}

OMX_U32 SVXHalCamIspSetExposureSetting(const SVX_HAL_CAM_EXPOSURE* setting) {
  if (setting == nullptr) return SVX_HAL_CAM_ERR_PARAM;
  OMX_U32 metering, sensitivity;
  if (!Map(kMetering, setting->metering, &metering))
    return Unsupported("SVXHalCamIspSetExposureSetting", setting->metering);
  if (!Map(kSensitivity, setting->sensitivity, &sensitivity))
    return Unsupported("SVXHalCamIspSetExposureSetting", setting->sensitivity);
  OMX_U32 r = CtrlValue("SVXHalCamIspSetExposureSetting", ACTION_CAM_SetMetering, metering);
  if (r != SVX_HAL_CAM_OK) return r;
  return CtrlValue("SVXHalCamIspSetExposureSetting", ACTION_CAM_SetSensitivity, sensitivity);
}

OMX_U32 SVXHalCamIspSetRotationMode(OMX_U32 mode) {
  if (mode > 3) return Unsupported("SVXHalCamIspSetRotationMode", mode);
  return CtrlValue("SVXHalCamIspSetRotationMode", ACTION_CAM_SetRotation, mode);
}

OMX_U32 SVXHalCamIspSetMirrorMode(OMX_U32 mode) {
  gCam.mirror = mode;
  return SVX_HAL_CAM_OK;
}

OMX_U32 SVXHalCamIspSetFPS(OMX_U32 fps) {
  return CtrlValue("SVXHalCamIspSetFPS", ACTION_CAM_SetFrameRate, fps);
}

OMX_U32 SVXHalCamIspSetConstrast(OMX_S32 v) {
  return CtrlValue("SVXHalCamIspSetConstrast", ACTION_CAM_SetContrast, static_cast<OMX_U32>(v));
}
OMX_U32 SVXHalCamIspSetBrightness(OMX_S32 v) {
  return CtrlValue("SVXHalCamIspSetBrightness", ACTION_CAM_SetBrightness, static_cast<OMX_U32>(v));
}
OMX_U32 SVXHalCamIspSetSaturation(OMX_S32 v) {
  return CtrlValue("SVXHalCamIspSetSaturation", ACTION_CAM_SetSaturation, static_cast<OMX_U32>(v));
}
OMX_U32 SVXHalCamIspSetGamma(OMX_S32 v) {
  return CtrlValue("SVXHalCamIspSetGamma", ACTION_CAM_SetGamma, static_cast<OMX_U32>(v));
}
OMX_U32 SVXHalCamIspSetSharpness(OMX_S32 v) {
  return CtrlValue("SVXHalCamIspSetSharpness", ACTION_CAM_SetSharpness, static_cast<OMX_U32>(v));
}
OMX_U32 SVXHalCamIspSetImageQuality(OMX_U32 v) {
  return CtrlValue("SVXHalCamIspSetImageQuality", ACTION_CAM_SetJpegQuality, v);
}

// The factor becomes the zoom value itself, so the frame requests that
// send the zoom keep it.
OMX_U32 SVXHalCamIspSetDigitalZoomFactor(OMX_U32 xWidth, OMX_U32 xHeight) {
  if (xWidth > 0x10000 || xHeight > 0x10000) {
    OMX_OSAL_Trace(
        OMX_TRACE_ERROR,
        "SVXHalCamIspSetDigitalZoomFactor -- ZOOM number beyond the range 65536 (%d)\r\n",
        static_cast<int>(xWidth > 0x10000 ? xWidth : xHeight));
    return SVX_HAL_CAM_ERR_PARAM;
  }
  const OMX_U32 r = CtrlValue("SVXHalCamIspSetDigitalZoomFactor", ACTION_CAM_SetZoom, xWidth / 256);
  if (r == SVX_HAL_CAM_OK) gCam.zoom = static_cast<OMX_U16>(xWidth / 256);
  return r;
}

OMX_U32 SVXHalCamIspSetDigitalZoomStepNumber(OMX_U32 steps) {
  if (steps > SVX_HAL_CAM_MAX_ZOOM_STEPS) return SVX_HAL_CAM_ERR_PARAM;
  gCam.zoomSteps = steps;
  gCam.zoomStep = 0;
  return SVX_HAL_CAM_OK;
}

OMX_U32 SVXHalCamIspSetDigitalZoomStep(OMX_U32 step) {
  if (gCam.zoomSteps == 0 || step > gCam.zoomSteps) return SVX_HAL_CAM_ERR_PARAM;
  if (step == gCam.zoomStep) return SVX_HAL_CAM_OK;
  OMX_U32 r = SVXHalCamIspCalDigitalZoomInfo(step);
  if (r != SVX_HAL_CAM_OK) return r;
  gCam.zoomStep = step;
  return SendZoom();
}

OMX_U32 SVXHalCamIspSetInputCroppingWnd(OMX_U32, OMX_U32, OMX_U32, OMX_U32) {
  return SVX_HAL_CAM_OK;
}

OMX_U32 SVXHalCamIspGetFocusStatus(OMX_U32* status, OMX_U8 region[SVX_HAL_CAM_FOCUS_REGIONS]) {
  if (status == nullptr || region == nullptr) return SVX_HAL_CAM_ERR_PARAM;
  HAL_CAM_FocusStatus_st f{};
  f.sensor = DriverSensor();
  const OMX_U32 r =
      Result("SVXHalCamIspGetFocusStatus", HAL_CAM_Ctrl(ACTION_CAM_GetFocusStatus, &f, nullptr));
  if (r != SVX_HAL_CAM_OK) return r;
  *status = f.status >= 1 && f.status <= 4 ? f.status : 0;
  std::memcpy(region, f.region, SVX_HAL_CAM_FOCUS_REGIONS);
  return SVX_HAL_CAM_OK;
}

OMX_U32 SVXHalCamIspSetFocusRegion(const OMX_U8 region[SVX_HAL_CAM_FOCUS_REGIONS]) {
  if (region == nullptr) return SVX_HAL_CAM_ERR_PARAM;
  HAL_CAM_FocusRegion_st f{};
  std::memcpy(f.region, region, SVX_HAL_CAM_FOCUS_REGIONS);
  f.sensor = DriverSensor();
  return Result("SVXHalCamIspSetFocusRegion", HAL_CAM_Ctrl(ACTION_CAM_SetFocusRegion, &f, nullptr));
}

OMX_U32 FocusMode(OMX_U32 mode) { return mode >= 1 && mode <= 3 ? mode : 0; }

OMX_U32 SVXHalCamIspSetFocusControl(OMX_U32 mode, OMX_U32 steps, OMX_U32 stepIndex) {
  HAL_CAM_FocusControl_st f{FocusMode(mode), steps, stepIndex, DriverSensor()};
  return Result("SVXHalCamIspSetFocusControl",
                HAL_CAM_Ctrl(ACTION_CAM_SetFocusControl, &f, nullptr));
}

OMX_U32 SVXHalCamIspGetFocusControl(OMX_U32* mode, OMX_U32* steps, OMX_U32* stepIndex) {
  if (mode == nullptr || steps == nullptr || stepIndex == nullptr) return SVX_HAL_CAM_ERR_PARAM;
  HAL_CAM_FocusControl_st f{0, 0, 0, DriverSensor()};
  const OMX_U32 r =
      Result("SVXHalCamIspGetFocusControl", HAL_CAM_Ctrl(ACTION_CAM_GetFocusControl, &f, nullptr));
  if (r != SVX_HAL_CAM_OK) return r;
  *mode = FocusMode(f.mode);
  *steps = f.steps;
  *stepIndex = f.stepIndex;
  return SVX_HAL_CAM_OK;
}

bool OfferedSize(OMX_U32 w, OMX_U32 h) {
  const SVX_HAL_CAM_CAPABILITY& cap = hal_cam_Isp_default_capability;
  for (OMX_U32 i = 0; i < cap.vfSizeCount; ++i)
    if (cap.vfSizes[i].width == w && cap.vfSizes[i].height == h) return true;
  for (OMX_U32 i = 0; i < cap.capSizeCount; ++i)
    if (cap.capSizes[i].width == w && cap.capSizes[i].height == h) return true;
  return false;
}

OMX_U32 SVXHalCamIspSetInOutSize(const SVX_HAL_CAM_INOUT_SIZE* sizes) {
  if (sizes == nullptr) return SVX_HAL_CAM_ERR_PARAM;
  gCam.inWidth = sizes->inWidth;
  gCam.inHeight = sizes->inHeight;
  gCam.io = *sizes;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "SVXHalCamIspSetInOutSize -- input_width (%d) input_height (%d) start(%d)\r\n",
                 static_cast<int>(sizes->inWidth), static_cast<int>(sizes->inHeight),
                 static_cast<int>(gCam.videoStarted));
  if (!OfferedSize(sizes->inWidth, sizes->inHeight)) {
    OMX_OSAL_Trace(
        OMX_TRACE_ERROR,
        "SVX_CAMERA_ISP_ERR: SVXHalCamIspSetInOutSize -- resolution is not supported\r\n");
    return SVX_HAL_CAM_ERR_UNSUPPORTED;
  }
  return SVX_HAL_CAM_OK;
}

// The header is the start marker and the kit's APP1 segment, built with
// room left for the padding segment a capture appends.
OMX_U32 SVXHalCamSetExifHeader(OMX_U32 count, const char* text) {
  if (gCam.exif != nullptr) OMX_OSAL_Free(gCam.exif);
  gCam.exif = nullptr;
  gCam.exifLength = 0;
  if (text == nullptr || count == 0) return SVX_HAL_CAM_OK;
  gCam.exif = static_cast<OMX_U8*>(OMX_OSAL_Malloc(SVX_HAL_CAM_EXIF_BYTES));
  if (gCam.exif == nullptr) return SVX_HAL_CAM_ERR_FAILED;
  gCam.exif[0] = 0xFF;
  gCam.exif[1] = 0xD8;
  uint32_t length = 0;
  if (EncJpegEXIFHeader(text, gCam.exif + 2, SVX_HAL_CAM_EXIF_BYTES - 2 - 20, &length) != JPEG_OK) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_CAMERA_ISP_ERR: SVXHalCamSetExifHeader -- failed\r\n");
    OMX_OSAL_Free(gCam.exif);
    gCam.exif = nullptr;
    return SVX_HAL_CAM_ERR_PARAM;
  }
  gCam.exifLength = static_cast<OMX_U16>(length + 2);
  return SVX_HAL_CAM_OK;
}

OMX_U32 SVXHalCamIspStart() { return SVX_HAL_CAM_OK; }

OMX_U32 SVXHalCamIspStop() {
  const OMX_U32 r = CtrlValue("SVXHalCamIspStop", ACTION_CAM_Stop, 0);
  StopStream();
  return r;
}

OMX_U32 SizeIndex(OMX_U32 w, OMX_U32 h, OMX_U32* index) {
  return SVXHalCamIspGetResolutionIdx(w, h, index);
}

OMX_U32 StartViewfinder() {
  const SVX_HAL_CAM_INOUT_SIZE& io = gCam.io;
  OMX_U32 index, format;
  OMX_U32 r = SizeIndex(io.mainWidth, io.mainHeight, &index);
  if (r == SVX_HAL_CAM_OK) r = GetImgFormat(gCam.format, &format);
  if (r != SVX_HAL_CAM_OK) return r;
  if (gCam.zoomSteps != 0) SVXHalCamIspCalDigitalZoomInfo(gCam.zoomStep);
  r = SendZoom();
  if (r != SVX_HAL_CAM_OK) return r;
  int driverResult;
  if (gCam.dest2 == nullptr) {
    if (!AllocStores(gCam.vfStore, &gCam.vfStoreSize, SVX_HAL_CAM_VF_STORE,
                     FrameBytes(gCam.format, io.mainWidth, io.mainHeight)))
      return SVX_HAL_CAM_ERR_FAILED;
    HAL_CAM_Stream_st s{index,           format,          DriverSensor(),
                        gCam.vfStore[0], gCam.vfStore[1], gCam.vfStoreSize};
    driverResult = HAL_CAM_Ctrl(ACTION_CAM_StartViewfinder, &s, SVXHalVideoFrameCallback);
  } else {
    OMX_U32 capIndex, capFormat;
    r = SizeIndex(io.capWidth, io.capHeight, &capIndex);
    if (r == SVX_HAL_CAM_OK) r = GetImgFormat(gCam.format2, &capFormat);
    if (r != SVX_HAL_CAM_OK) return r;
    if (!AllocStores(gCam.vfStore, &gCam.vfStoreSize, SVX_HAL_CAM_VF_STORE,
                     FrameBytes(gCam.format, io.mainWidth, io.mainHeight)) ||
        !AllocStores(gCam.capStore, &gCam.capStoreSize, SVX_HAL_CAM_CAP_STORE,
                     FrameBytes(gCam.format2, io.capWidth, io.capHeight)))
      return SVX_HAL_CAM_ERR_FAILED;
    HAL_CAM_DualStream_st s{capIndex,         capFormat,         DriverSensor(),  gCam.capStore[0],
                            gCam.capStore[1], gCam.capStoreSize, index,           format,
                            gCam.vfStore[0],  gCam.vfStore[1],   gCam.vfStoreSize};
    driverResult = HAL_CAM_Ctrl(ACTION_CAM_StartDualStream, &s, SVXHalVideoFrameCallback);
  }
  return Result("SVXHalCamIspVideoGetFrame", driverResult);
}

OMX_U32 SVXHalCamIspVideoGetFrame(OMX_U8* buffer, OMX_U32 size, OMX_U8 format, OMX_U8* buffer2,
                                  OMX_U32 size2, OMX_U8 format2, SVXHalCamFrameCallback callback) {
  if (buffer == nullptr || size == 0) {
    OMX_OSAL_Trace(
        OMX_TRACE_ERROR,
        "SVX_CAMERA_ISP_ERR: SVXHalCamIspVideoGetFrame -- preview buffer is not valid\r\n");
    return SVX_HAL_CAM_ERR_PARAM;
  }
  if (!MainFormat(format) || (buffer2 != nullptr && !SecondaryFormat(format2))) {
    OMX_OSAL_Trace(
        OMX_TRACE_ERROR,
        "SVX_CAMERA_ISP_ERR: SVXHalCamIspVideoGetFrame -- format %u/%u not supported\r\n", format,
        format2);
    return SVX_HAL_CAM_ERR_UNSUPPORTED;
  }
  gCam.dest = buffer;
  gCam.destSize = size;
  gCam.dest2 = buffer2;
  gCam.dest2Size = buffer2 != nullptr ? size2 : 0;
  gCam.format = format;
  gCam.format2 = format2;
  gCam.callback = callback;
  gCam.awaitingFrame = 1;
  if (gCam.videoStarted != 0) return SVX_HAL_CAM_OK;
  const OMX_U32 r = StartViewfinder();
  if (r != SVX_HAL_CAM_OK) {
    gCam.awaitingFrame = 0;
    FreeStores();
    return r;
  }
  gCam.videoStarted = 1;
  return SVX_HAL_CAM_OK;
}

OMX_U32 SVXHalCamIspImageGetFrame(OMX_U8* thumb, OMX_U32 thumbSize, OMX_U8 thumbFormat,
                                  OMX_U8* buffer, OMX_U32 size, OMX_U8 format, OMX_U32 /*quality*/,
                                  OMX_BOOL raw, SVXHalCamFrameCallback callback) {
  if (buffer == nullptr || size == 0) return SVX_HAL_CAM_ERR_PARAM;
  const bool withThumb = thumb != nullptr && !raw;
  if (withThumb && thumbFormat != SVX_CAM_FMT_RGB565 && thumbFormat != SVX_CAM_FMT_JPEG &&
      thumbFormat != SVX_CAM_FMT_EXIF && thumbFormat != SVX_CAM_FMT_YUV420P &&
      thumbFormat != SVX_CAM_FMT_YUV420SP)
    return Unsupported("SVXHalCamIspImageGetFrame", thumbFormat);
  if (format != SVX_CAM_FMT_EXIF && format != SVX_CAM_FMT_JPEG && format != SVX_CAM_FMT_YCBYCR)
    return Unsupported("SVXHalCamIspImageGetFrame", format);
  const SVX_HAL_CAM_INOUT_SIZE& io = gCam.io;
  OMX_U32 index, driverFormat, driverThumbFormat = 0;
  OMX_U32 r = SizeIndex(io.capWidth, io.capHeight, &index);
  if (r == SVX_HAL_CAM_OK) r = GetImgFormat(format, &driverFormat);
  if (r == SVX_HAL_CAM_OK && withThumb) r = GetImgFormat(thumbFormat, &driverThumbFormat);
  if (r != SVX_HAL_CAM_OK) return r;
  gCam.dest = buffer;
  gCam.destSize = size;
  gCam.dest2 = withThumb ? thumb : nullptr;
  gCam.dest2Size = withThumb ? thumbSize : 0;
  gCam.format = format;
  gCam.format2 = withThumb ? thumbFormat : static_cast<OMX_U8>(SVX_CAM_FMT_NONE);
  gCam.callback = callback;
  const OMX_U16 unpadded = gCam.exifLength;
  const OMX_U32 offset = PadExifHeader();
  if (size <= gCam.exifLength) {
    gCam.exifLength = unpadded;
    return SVX_HAL_CAM_ERR_PARAM;
  }
  gCam.awaitingFrame = 1;
  HAL_CAM_Capture_st c{index,
                       driverFormat,
                       DriverSensor(),
                       buffer + offset,
                       size - gCam.exifLength,
                       withThumb ? io.mainWidth : 0,
                       withThumb ? io.mainHeight : 0,
                       withThumb ? thumb : nullptr,
                       driverThumbFormat,
                       withThumb ? thumbSize : 0};
  int action = ACTION_CAM_CaptureRaw;
  if (!raw) {
    if (gCam.zoomSteps != 0) SVXHalCamIspCalDigitalZoomInfo(gCam.zoomStep);
    r = SendZoom();
    action = withThumb ? ACTION_CAM_CaptureImageThumb : ACTION_CAM_CaptureImage;
  }
  if (r == SVX_HAL_CAM_OK)
    r = Result("SVXHalCamIspImageGetFrame", HAL_CAM_Ctrl(action, &c, SVXHalImageFrameCallback));
  if (r != SVX_HAL_CAM_OK) {
    gCam.awaitingFrame = 0;
    gCam.exifLength = unpadded;  // a retry pads the header again
  }
  return r;
}

OMX_U32 SVXHalCamIspImageGetNextFrame(OMX_U8* thumb, OMX_U32 thumbSize, OMX_U8* buffer,
                                      OMX_U32 size) {
  if (buffer == nullptr || size == 0) return SVX_HAL_CAM_ERR_PARAM;
  gCam.dest = buffer;
  gCam.destSize = size;
  gCam.dest2 = thumb;
  gCam.dest2Size = thumb != nullptr ? thumbSize : 0;
  const OMX_U16 unpadded = gCam.exifLength;
  const OMX_U32 offset = PadExifHeader();
  if (size <= gCam.exifLength) {
    gCam.exifLength = unpadded;
    return SVX_HAL_CAM_ERR_PARAM;
  }
  gCam.awaitingFrame = 1;
  if (gCam.zoomSteps != 0) SVXHalCamIspCalDigitalZoomInfo(gCam.zoomStep);
  OMX_U32 r = SendZoom();
  if (r == SVX_HAL_CAM_OK) {
    HAL_CAM_Next_st n{buffer + offset, size - gCam.exifLength, thumb,
                      thumb != nullptr ? thumbSize : 0};
    r = Result("SVXHalCamIspImageGetNextFrame",
               HAL_CAM_Ctrl(thumb != nullptr ? ACTION_CAM_CaptureNextThumb : ACTION_CAM_CaptureNext,
                            &n, SVXHalImageFrameCallback));
  }
  if (r != SVX_HAL_CAM_OK) {
    gCam.awaitingFrame = 0;
    gCam.exifLength = unpadded;
  }
  return r;
}

constexpr SVX_HAL_CAMERA_FUNC_TABLE hal_cam_Isp_functions = {
    SVXHalCamIspInit,
    SVXHalCamIspDeInit,
    SVXHalCamIspGetCapability,
    SVXHalCamIspPowerOn,
    SVXHalCamIspPowerOff,
    SVXHalCamIspSetFlashMode,
    SVXHalCamIspSetWhiteBalanceMode,
    SVXHalCamIspSetImageEffect,
    SVXHalCamIspSetExposureMode,
    SVXHalCamIspSetExposureSetting,
    SVXHalCamIspSetRotationMode,
    SVXHalCamIspSetMirrorMode,
    SVXHalCamIspSetFPS,
    SVXHalCamIspSetConstrast,
    SVXHalCamIspSetBrightness,
    SVXHalCamIspSetSaturation,
    SVXHalCamIspSetDigitalZoomFactor,
    SVXHalCamIspSetDigitalZoomStepNumber,
    SVXHalCamIspSetDigitalZoomStep,
    SVXHalCamIspSetInputCroppingWnd,
    SVXHalCamIspGetFocusStatus,
    SVXHalCamIspSetFocusRegion,
    SVXHalCamIspSetFocusControl,
    SVXHalCamIspGetFocusControl,
    SVXHalCamIspSetGamma,
    SVXHalCamIspSetSharpness,
    SVXHalCamIspSetImageQuality,
    SVXHalCamIspSetInOutSize,
    SVXHalCamSetExifHeader,
    SVXHalCamIspStart,
    SVXHalCamIspStop,
    SVXHalCamIspVideoGetFrame,
    SVXHalCamIspImageGetFrame,
    SVXHalCamIspImageGetNextFrame,
};

}  // namespace

// clang-format off
const SVX_HAL_CAM_CAPABILITY hal_cam_Isp_default_capability = {
    {SVX_CAM_FMT_RGB565, SVX_CAM_FMT_YCBYCR, SVX_CAM_FMT_YUV420P, SVX_CAM_FMT_YUV420SP}, 4,
    {SVX_CAM_FMT_JPEG, SVX_CAM_FMT_YCBYCR, SVX_CAM_FMT_YUV420P, SVX_CAM_FMT_YUV420SP}, 4,
    {{640, 480}, {128, 96}, {176, 144}, {240, 180}, {320, 240}, {426, 320}, {400, 240},
     {360, 240}, {288, 240}, {288, 236}}, 10,
    {{2048, 1536}, {2048, 1232}, {2000, 1200}, {2016, 1120}, {1600, 1200}, {1728, 960},
     {1600, 960}, {1280, 1024}, {1280, 960}, {1280, 768}, {1152, 864}, {1024, 768}, {960, 540},
     {800, 480}, {800, 600}, {720, 480}, {640, 480}, {440, 240}, {432, 240}, {320, 240},
     {240, 180}, {400, 240}, {160, 120}, {352, 288}, {176, 144}, {128, 96}, {3648, 2736},
     {3264, 2448}, {3264, 1960}, {3200, 2400}, {2560, 1920}, {2560, 1536}, {2560, 1440},
     {2448, 1360}, {2560, 2048},
     {96, 128}, {144, 176}, {288, 352}, {120, 160}, {180, 240}, {240, 320}, {240, 400},
     {240, 432}, {240, 440}, {480, 640}, {480, 720}, {600, 800}, {480, 800}, {540, 960},
     {768, 1024}, {864, 1152}, {768, 1280}, {960, 1280}, {1024, 1280}, {960, 1600},
     {960, 1728}, {1200, 1600}, {1232, 2048}, {1200, 2000}, {1120, 2016}, {1536, 2048},
     {1360, 2448}, {1440, 2560}, {1536, 2560}, {1920, 2560}, {2048, 2560}, {2400, 3200},
     {1960, 3264}, {2448, 3264}, {2736, 3648}, {1536, 2000}}, 71,
    {240, 320},
    {1600, 1200},
    {320, 240},
    {SVX_CAM_FMT_YUV420P, SVX_CAM_FMT_JPEG, SVX_CAM_FMT_YCBYCR},
};
// clang-format on

OMX_U32 SVXHalCamIspGetResult(int driverResult) {
  switch (driverResult) {
    case HAL_CAM_ERROR_ACTION_NOT_SUPPORTED:
      return SVX_HAL_CAM_ERR_UNSUPPORTED;
    case HAL_CAM_ERROR_INTERNAL_ERROR:
      return SVX_HAL_CAM_ERR_FAILED;
    case HAL_CAM_ERROR_OTHERS:
      return SVX_HAL_CAM_ERR_OTHER;
    default:
      return SVX_HAL_CAM_OK;
  }
}

OMX_U32 SVXHalCamIspGetResolutionIdx(OMX_U32 width, OMX_U32 height, OMX_U32* index) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXHalCamIspGetResolutionIdx : res = (%d x %d)\r\n",
                 static_cast<int>(width), static_cast<int>(height));
  for (const SizeIndexRow& s : kSizeIndexes) {
    if (s.width == width && s.height == height) {
      if (index != nullptr) *index = s.index;
      return SVX_HAL_CAM_OK;
    }
  }
  return SVX_HAL_CAM_ERR_UNSUPPORTED;
}

OMX_U32 SVXHalCamIspCalDigitalZoomInfo(OMX_U32 step) {
  const OMX_U32 total = gCam.zoomSteps;
  if (total == 0) return SVX_HAL_CAM_OK;
  if (step > total) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVX_CAMERA_ISP_ERR: SVXHalCamIspCalDigitalZoomInfo -- step %u of %u\r\n",
                   static_cast<unsigned>(step), static_cast<unsigned>(total));
    return SVX_HAL_CAM_ERR_PARAM;
  }
  // 256 T / (T + s), rounded to the nearest.
  gCam.zoom = static_cast<OMX_U16>((2 * 256 * total + (total + step)) / (2 * (total + step)));
  return SVX_HAL_CAM_OK;
}

OMX_U16 SVXHalCamIspZoomValue() { return gCam.zoom; }

const SVX_HAL_CAMERA_FUNC_TABLE* svx_hal_camera_get_func_table(OMX_U32 sensor) {
  StopStream();
  if (gCam.exif != nullptr) OMX_OSAL_Free(gCam.exif);
  gCam = CaptureState{};
  gCam.sensor = sensor;
  gCam.zoom = SVX_HAL_CAM_ZOOM_FULL;
  return &hal_cam_Isp_functions;
}
