// The camera port's picture processing (OemAvCamera.h): reductions through
// the image post-processor, the software downsizer with its box
// reductions by powers of two, the exact area reductions, the quarter
// turns of line-packed pictures, the YUV to RGB565 conversion of the
// factory test and the EXIF thumbnail.
//
// Box reduction, per axis: with g = gcd(source, destination) one section
// of a = source / g samples becomes c = destination / g samples; each
// destination sample averages a window of 2^k samples (k from 1, grown
// while c x 2^(k+1) comes closer to a than c x 2^k) starting where the
// 16.16 section step puts it; a window that would cross into the next
// section repeats the section's last sample instead.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Image_API.h"
#include "Image_JPEG.h"
#include "MemMgr.h"
#include "OemAvCamera.h"
#include "SysBase.h"
#include "camengines/FaceSmile.h"
#include "camengines/Panorama.h"
#include "chipkit/ChipKit.h"
#include "image_pp.h"

namespace {

constexpr UINT32 PROC_CODE = MID_AVMEDIA;
#define PROC_TRACE(...) SysDebugPrintf(PROC_CODE, __VA_ARGS__)

// The thumbnail travels inside the EXIF block's APP1 segment, and a JPEG segment's length field is
// 16 bits wide, so thumbnail and tags together must fit in 65535 bytes. The limit leaves the
// difference to the tags.
constexpr uint32_t kThumbLimit = 63000;  // bytes an EXIF thumbnail must stay under
// Pictures of up to this many pixels, for example 320 x 240, get no thumbnail.
constexpr uint32_t kSmallPicture = 76800;

// One axis of a box reduction.
struct Axis {
  // Both are coprime after the division by the gcd, and c is at most a because callers accept
  // reductions only.
  uint32_t a = 1, c = 1;  // section sizes, source and destination
  uint32_t k = 1;         // window 2^k
  // Distance between the starts of neighbouring windows within a section, a / c in 16.16 fixed
  // point.
  uint32_t step = 0;      // 16.16
};

// For 640 to 160, g = 160 gives a = 4 and c = 1; k = 2 fits exactly (1 x 4 = 4), so four samples
// are averaged. For 640 to 480, a = 4 and c = 3; k = 1 misses by 2 and k = 2 by 8, so the window
// stays at two samples. The destination must not be 0, as c divides the step.
Axis MakeAxis(uint32_t src, uint32_t dst) {
  Axis x;
  const uint32_t g = __OemAvCameraGetGCD(src, dst);
  x.a = src / g;
  x.c = dst / g;
  auto dist = [&](uint32_t k) {
    return std::llabs(int64_t(x.a) - int64_t(x.c) * (int64_t{1} << k));
  };
  while (x.k < 16 && dist(x.k + 1) < dist(x.k)) ++x.k;
  x.step = uint32_t((uint64_t(x.a) << 16) / x.c);
  return x;
}

// The source index of window sample t for destination sample j.
uint32_t Tap(const Axis& x, uint32_t j, uint32_t t) {
  const uint32_t section = j / x.c, inSection = j % x.c;
  const uint32_t base = section * x.a;
  uint32_t i = base + ((inSection * x.step) >> 16) + t;
  if (i >= base + x.a) i = base + x.a - 1;
  return i;
}

// A box reduction of `channels` interleaved byte channels: sx x sy samples
// to dx x dy, samples of `channels` bytes.
bool BoxReduce(uint32_t sx, uint32_t sy, const uint8_t* src, uint32_t dx, uint32_t dy, uint8_t* dst,
               uint32_t channels, const char* who) {
  if (src == nullptr || dst == nullptr) {
    PROC_TRACE("%s: Source or Destination buffer is NULL.\n", who);
    return false;
  }
  if (sx == 0 || sy == 0 || dx == 0 || dy == 0 || dx > sx || dy > sy) {
    PROC_TRACE("%s: failed.\n", who);
    return false;
  }
  const Axis ax = MakeAxis(sx, dx), ay = MakeAxis(sy, dy);
  // Two line buffers of destination width x 4 bytes (per channel).
  auto* row = static_cast<uint32_t*>(MemAlloc(dx * 4 * channels));
  auto* acc = static_cast<uint32_t*>(MemAlloc(dx * 4 * channels));
  // Either allocation may have failed alone, so the one that succeeded is given back here.
  if (row == nullptr || acc == nullptr) {
    if (row != nullptr) MemFree(row);
    if (acc != nullptr) MemFree(acc);
    PROC_TRACE("%s: failed.\n", who);
    return false;
  }
  // Both windows are powers of two, so nx x ny samples are divided by shifting right kx + ky bits.
  // A 4 x 4 window adds 16 samples and shifts by 4, dropping the fraction.
  const uint32_t nx = 1u << ax.k, ny = 1u << ay.k, shift = ax.k + ay.k;
  for (uint32_t j = 0; j < dy; ++j) {
    // The accumulator holds one destination row and must start at zero for each of them.
    std::memset(acc, 0, dx * 4 * channels);
    for (uint32_t ty = 0; ty < ny; ++ty) {
      // Tap picks the source row just as it picks columns, so a window at a section's end may add
      // the same row more than once.
      const uint8_t* line = src + size_t(Tap(ay, j, ty)) * sx * channels;
      for (uint32_t i = 0; i < dx; ++i)
        for (uint32_t ch = 0; ch < channels; ++ch) {
          uint32_t sum = 0;
          for (uint32_t tx = 0; tx < nx; ++tx) sum += line[size_t(Tap(ax, i, tx)) * channels + ch];
          row[i * channels + ch] = sum;
        }
      for (uint32_t i = 0; i < dx * channels; ++i) acc[i] += row[i];
    }
    for (uint32_t i = 0; i < dx * channels; ++i)
      dst[size_t(j) * dx * channels + i] = uint8_t(acc[i] >> shift);
  }
  MemFree(row);
  MemFree(acc);
  return true;
}

// An exact area reduction of `channels` channels read and written by the
// two accessors, sample by sample.
template <typename Get, typename Put>
bool AreaReduce(uint32_t sx, uint32_t sy, uint32_t dx, uint32_t dy, uint32_t channels, Get get,
                Put put) {
  if (sx == 0 || sy == 0 || dx == 0 || dy == 0 || dx > sx || dy > sy) {
    PROC_TRACE("OemAvGetDownInterpolation: failed.\n");
    return false;
  }
  const uint32_t lx = __OemAvCameraGetLCM(sx, dx), ly = __OemAvCameraGetLCM(sy, dy);
  // Units covered by one source and one destination sample on each axis; the weights of a
  // destination sample add up to dux across and duy down.
  const uint32_t sux = lx / sx, dux = lx / dx, suy = ly / sy, duy = ly / dy;
  auto* rows = static_cast<uint32_t*>(MemAlloc(dx * 4 * channels));
  if (rows == nullptr) {
    PROC_TRACE("OemAvGetDownInterpolation: failed.\n");
    return false;
  }
  // Length shared by two half-open intervals, 0 when they are disjoint; this is the weight of a
  // source sample.
  auto overlap = [](uint32_t a0, uint32_t a1, uint32_t b0, uint32_t b1) {
    const uint32_t lo = std::max(a0, b0), hi = std::min(a1, b1);
    return hi > lo ? hi - lo : 0u;
  };
  for (uint32_t j = 0; j < dy; ++j) {
    const uint32_t y0 = j * duy, y1 = y0 + duy;
    std::vector<uint64_t> col(size_t(dx) * channels, 0);
    // Starts at the source row containing unit y0 and ends before the first one beginning at or
    // after y1, so rows without a share are not visited.
    for (uint32_t sr = y0 / suy; sr * suy < y1 && sr < sy; ++sr) {
      const uint32_t wy = overlap(sr * suy, sr * suy + suy, y0, y1);
      // Along the row.
      for (uint32_t i = 0; i < dx; ++i) {
        const uint32_t x0 = i * dux, x1 = x0 + dux;
        for (uint32_t ch = 0; ch < channels; ++ch) {
          uint64_t sum = 0;
          for (uint32_t sc = x0 / sux; sc * sux < x1 && sc < sx; ++sc)
            sum += uint64_t(overlap(sc * sux, sc * sux + sux, x0, x1)) * get(sc, sr, ch);
          // The row average is truncated here and the column average again in the last loop, so a
          // result can lie slightly under the true mean. It cannot exceed the largest input value,
          // which lets the writers store it without clamping.
          rows[i * channels + ch] = uint32_t(sum / dux);
        }
      }
      for (uint32_t i = 0; i < dx * channels; ++i) col[i] += uint64_t(wy) * rows[i];
    }
    for (uint32_t i = 0; i < dx; ++i)
      for (uint32_t ch = 0; ch < channels; ++ch)
        put(i, j, ch, uint32_t(col[i * channels + ch] / duy));
  }
  MemFree(rows);
  return true;
}

// Conversion results can run outside a byte for extreme chroma; without the clamp they would wrap
// to a wrong colour.
uint8_t Clamp8(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// Integer BT.601 conversion from video range, with coefficients scaled by 256 and 128 added for
// rounding. With neutral chroma (128, 128), y = 16 gives 0x0000, and y = 235 gives (298 x 219 +
// 128) >> 8 = 255 in each channel, hence 0xFFFF. The low 3, 2 and 3 bits are then dropped for
// 5-6-5.
uint16_t Rgb565(int y, int u, int v) {
  const int c = 298 * (y - 16), d = u - 128, e = v - 128;
  const int r = Clamp8((c + 409 * e + 128) >> 8), g = Clamp8((c - 100 * d - 208 * e + 128) >> 8),
            b = Clamp8((c + 516 * d + 128) >> 8);
  return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Translates a port format into the post-processor's format, row stride and byte size, assuming
// rows without padding. A 320 x 240 line-packed picture gives stride 320 and size 115200, while
// RGB565 gives 640 and 153600. On FALSE the outputs are left untouched.
bool PpFormat(camera_format_type t, uint32_t w, uint32_t h, IMAGE_PP_COLOR_FMT_T* fmt,
              int32_t* stride, int32_t* size, bool output) {
  switch (t) {
    case CAMERA_YCBCR:
      *fmt = IMAGE_PP_YUV422_INTERLEAVED;
      *stride = int32_t(w * 2);
      *size = int32_t(w * h * 2);
      return true;
    case CAMERA_YCBCR420_PLANAR:
      // Planar 4:2:0 is accepted as a source only.
      if (output) return false;
      *fmt = IMAGE_PP_YUV420_PLANAR;
      *stride = int32_t(w);
      *size = int32_t(w * h * 3 / 2);
      return true;
    case CAMERA_YCBCR420_LINEPACK:
      *fmt = IMAGE_PP_YUV420_SEMIPLANAR;
      *stride = int32_t(w);
      *size = int32_t(w * h * 3 / 2);
      return true;
    case CAMERA_RGB565:
      // RGB565 is accepted as a destination only.
      if (!output) return false;
      *fmt = IMAGE_PP_RGB_565;
      *stride = int32_t(w * 2);
      *size = int32_t(w * h * 2);
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Smile shot ---------------------------------------------------------------------------------

uint8_t gbIsSmileShot = 0;
// Stays set after the mode has stopped itself, so the manager can still read the outcome; the next
// start clears it.
uint8_t gbIsSmileCaptured = 0;

namespace {

constexpr uint32_t kFaceMemory = 1258291, kSmileMemory = 614400;

AMFPAF_ENGINE gFaceEngine = nullptr;
uint8_t* gpFaceMemBuffer = nullptr;
MHandle gFaceMemHandle = nullptr;
ASSD_ENGINE gSmileEngine = nullptr;
uint8_t* gpSmileMemBuffer = nullptr;
MHandle gSmileMemHandle = nullptr;
AMFPAF_FACERES gFaceRes{};
ASSD_SMILERES gSmileRes{};
ASSD_OFFSCREEN gSmileImageInfo{};
// Rectangles of the last detection. Smile entries are packed, so an index in gpSmilePos does not
// match the face with the same index in gpFacePos.
MRECT gpFacePos[FACE_MAX], gpSmilePos[FACE_MAX];
int32_t gFaceOrient[FACE_MAX];
// A smile count of -1 means there is no result to report, while 0 means detection ran and nobody
// smiled.
long gnFaceNum = 0, gnSmileNum = -1;

// The manager hands out memory from inside the block, so it is destroyed before the block is
// freed. Both references are cleared, which makes a second call do nothing.
void ReleaseMemory(uint8_t*& block, MHandle& manager) {
  if (manager != nullptr) MMemMgrDestroy(manager);
  manager = nullptr;
  if (block != nullptr) MemFree(block);
  block = nullptr;
}

// An engine's memory block and the manager over it; `who` names the
// traces of a failure.
bool EngineMemory(const char* who, uint32_t bytes, uint8_t*& block, MHandle& manager) {
  block = static_cast<uint8_t*>(__OemAvCameraMemoryAlloc(__LINE__, bytes));
  if (block == nullptr) {
    PROC_TRACE("%s: mem alloc failed.\n", who);
    return false;
  }
  manager = MMemMgrCreate(block, int32_t(bytes));
  if (manager == nullptr) {
    PROC_TRACE("%s: mem mgr create failed.\n", who);
    ReleaseMemory(block, manager);
    return false;
  }
  return true;
}

// The engine is told the preview size once, here, so that size must be set before the smile shot
// starts, and later frames must keep it. maxFaces bounds the results copied into arrays of
// FACE_MAX entries.
bool __OemAvInitFaceTracking(int32_t maxFaces) {
  if (!EngineMemory("__OemAvInitFaceTracking", kFaceMemory, gpFaceMemBuffer, gFaceMemHandle))
    return false;
  const ENGINE_IMAGEINFO image{int32_t(OemCameraPreviewWidth), int32_t(OemCameraPreviewHeight),
                               ENGINE_PIXEL_LINEPACK, int32_t(OemCameraPreviewWidth)};
  if (AMFPAF_InitialFaceEngine(gFaceMemHandle, &image, &gFaceRes, &gFaceEngine, 2, 8, maxFaces) !=
      0) {
    PROC_TRACE("__OemAvInitFaceTracking: Initial engine failed.\n");
    // A null engine tells the release function that there is nothing to uninitialise.
    gFaceEngine = nullptr;
    ReleaseMemory(gpFaceMemBuffer, gFaceMemHandle);
    return false;
  }
  AMFPAF_SetFaceOutPriority(gFaceEngine, 2);
  AMFPAF_SetTrackingFrameNumber(gFaceEngine, 5);
  return true;
}

bool __OemAvInitSmileDetection() {
  gSmileRes = ASSD_SMILERES{};
  if (!EngineMemory("__OemAvInitSmileDetection", kSmileMemory, gpSmileMemBuffer, gSmileMemHandle))
    return false;
  // Format and size are fixed for the session; the plane pointers and pitches are filled in for
  // each frame by __OemAvSmileDetection.
  gSmileImageInfo = ASSD_OFFSCREEN{};
  gSmileImageInfo.format = ENGINE_PIXEL_LINEPACK;
  gSmileImageInfo.width = int32_t(OemCameraPreviewWidth);
  gSmileImageInfo.height = int32_t(OemCameraPreviewHeight);
  if (ASSD_InitSmileEngine(gSmileMemHandle, &gSmileEngine, 1) != 0) {
    PROC_TRACE("__OemAvInitSmileDetection: Initial engine failed.\n");
    gSmileEngine = nullptr;
    ReleaseMemory(gpSmileMemBuffer, gSmileMemHandle);
    return false;
  }
  return true;
}

bool __OemAvReleaseFaceTracking() {
  // The engine is shut down while its memory manager still exists. The memory is released even
  // when the shutdown fails, and the failure is only reported through the result.
  const bool ok =
      gFaceEngine == nullptr || AMFPAF_UninitialFaceEngine(gFaceMemHandle, gFaceEngine) == 0;
  gFaceEngine = nullptr;
  ReleaseMemory(gpFaceMemBuffer, gFaceMemHandle);
  return ok;
}

bool __OemAvReleaseSmileDetection() {
  const bool ok =
      gSmileEngine == nullptr || ASSD_UninitSmileEngine(gSmileMemHandle, gSmileEngine) == 0;
  gSmileEngine = nullptr;
  ReleaseMemory(gpSmileMemBuffer, gSmileMemHandle);
  return ok;
}

// Returns the number of faces, or -1 on an engine error. Rectangles and orientations are copied
// out of the engine's result because the smile detector takes both as its input.
int __OemAvFaceTracking(const uint8_t* pixels, MRECT* rects) {
  const UInt32 start = TIMER_GetMilliSeconds();
  if (AMFPAF_FaceFeatureDetect(gFaceMemHandle, gFaceEngine, pixels, &gFaceRes) != 0) return -1;
  for (int32_t i = 0; i < gFaceRes.nFace; ++i) {
    gFaceOrient[i] = gFaceRes.lfaceOrient[i];
    rects[i] = gFaceRes.rcFace[i];
  }
  PROC_TRACE("__OemAvFaceTracking: %d face(s) in %u ms\n", int(gFaceRes.nFace),
             unsigned(TIMER_GetMilliSeconds() - start));
  return gFaceRes.nFace;
}

// Looks for smiles in the faces just tracked and packs the smiling ones to the front: with flags
// 1, 0, 1 the rectangles of faces 0 and 2 land in entries 0 and 1, and the result is 2.
int __OemAvSmileDetection(const uint8_t* pixels, const MRECT* faces, const int32_t* orient,
                          int32_t count) {
  const uint32_t w = OemCameraPreviewWidth, h = OemCameraPreviewHeight;
  gSmileImageInfo.plane[0] = pixels;
  // Interleaved chroma directly follows the luma plane and has the same row length in bytes, hence
  // the shared pitch.
  gSmileImageInfo.plane[1] = pixels + size_t(w) * h;
  gSmileImageInfo.pitch[0] = gSmileImageInfo.pitch[1] = int32_t(w);
  const ASSD_FACEINPUT input{faces, orient, count};
  const UInt32 start = TIMER_GetMilliSeconds();
  if (ASSD_SmileDetect(gSmileMemHandle, gSmileEngine, &gSmileImageInfo, &input, &gSmileRes) != 0)
    return -1;
  int smiles = 0;
  for (int32_t i = 0; i < count; ++i)
    if (gSmileRes.pFlagArrary[i]) gpSmilePos[smiles++] = gSmileRes.pSmileRectArray[i];
  PROC_TRACE("__OemAvSmileDetection: %d smile(s) of %d face(s) in %u ms\n", smiles, int(count),
             unsigned(TIMER_GetMilliSeconds() - start));
  return smiles;
}

void ToManager(const MRECT& r, AvSmilePosInfo* out) {
  *out = AvSmilePosInfo{r.left, r.top, r.right, r.bottom};
}

}  // namespace

BOOL OemAvCameraStartSmileShot() {
  if (gbIsSmileShot) {
    PROC_TRACE("OemAvCameraStartSmileShot: Smile shot already initialized.\n");
    return TRUE;
  }
  // Results of an earlier session are discarded first, so the manager gets no information until a
  // frame has been examined.
  gbIsSmileCaptured = 0;
  gnFaceNum = 0;
  gnSmileNum = -1;
  if (!__OemAvInitFaceTracking(FACE_MAX)) {
    PROC_TRACE("OemAvCameraStartSmileShot: Smile shot initialization Failed.\n");
    return FALSE;
  }
  if (!__OemAvInitSmileDetection()) {
    // Both engines are needed; the face engine is given back when the smile engine cannot start.
    __OemAvReleaseFaceTracking();
    PROC_TRACE("OemAvCameraStartSmileShot: Smile shot initialization Failed.\n");
    return FALSE;
  }
  // Set last, because the frame callback uses the engines as soon as it sees this flag.
  gbIsSmileShot = 1;
  return TRUE;
}

BOOL OemAvCameraStopSmileShot() {
  if (!gbIsSmileShot) {
    PROC_TRACE("OemAvCameraStopSmileShot: Smile shot already stopped.\n");
    return TRUE;
  }
  // Cleared before the engines go, so a detection call that begins afterwards returns at once. The
  // counts and rectangles are left alone and stay readable through OemAvGetCameraSmileInfo.
  gbIsSmileShot = 0;
  // Both releases run before either result is tested, so a failure of the first does not leave the
  // second engine allocated. The mode is off even when FALSE is returned.
  const bool face = __OemAvReleaseFaceTracking();
  const bool smile = __OemAvReleaseSmileDetection();
  if (face && smile) return TRUE;
  PROC_TRACE("OemAvCameraStopSmileShot: Smile shot stop Failed.\n");
  return FALSE;
}

// Returns the number of smiles, or -1 when inactive, without a frame or on an engine error. If
// face tracking fails the previous counts remain; if smile detection fails the smile count becomes
// -1.
int __OemAvCameraDetectSmile(const uint8_t* frame) {
  if (!gbIsSmileShot || frame == nullptr) return -1;
  const int faces = __OemAvFaceTracking(frame, gpFacePos);
  if (faces < 0) return -1;
  gnFaceNum = faces;
  // Without a face the smile detector is skipped and the count is 0, which still counts as a
  // completed detection.
  gnSmileNum = faces > 0 ? __OemAvSmileDetection(frame, gpFacePos, gFaceOrient, faces) : 0;
  return int(gnSmileNum);
}

void __OemAvSmileShotCapture() {
  if (!gbIsSmileShot) return;
  // The test for more than zero matters: with no face in view both counts are 0 and would
  // otherwise compare equal. Three faces with two smiles keep waiting, three with three trigger.
  if (gnSmileNum > 0 && gnSmileNum == gnFaceNum) {
    gbIsSmileCaptured = 1;
    PROC_TRACE("__OemAvSmileShotCapture: smile number is equal to face number=%d.\n",
               int(gnFaceNum));
    // One success ends the mode, so detection costs no further time on the following frames.
    OemAvCameraStopSmileShot();
  } else {
    gbIsSmileCaptured = 0;
  }
}

BOOL OemAvGetCameraSmileInfo(AvSmilePosInfo* pFacePos, long* nFaceNum, AvSmilePosInfo* pSmilePos,
                             long* nSmileNum, BOOL* bIsSmileCaptured) {
  if (gnSmileNum == -1) return FALSE;
  // Null outputs are skipped one by one. The caller's arrays are not measured here, so each must
  // have room for FACE_MAX entries.
  for (long i = 0; i < gnFaceNum && pFacePos != nullptr; ++i) ToManager(gpFacePos[i], &pFacePos[i]);
  for (long i = 0; i < gnSmileNum && pSmilePos != nullptr; ++i)
    ToManager(gpSmilePos[i], &pSmilePos[i]);
  if (nFaceNum != nullptr) *nFaceNum = gnFaceNum;
  if (nSmileNum != nullptr) *nSmileNum = gnSmileNum;
  if (bIsSmileCaptured != nullptr) *bIsSmileCaptured = gbIsSmileCaptured;
  return TRUE;
}

// ---- Panorama -----------------------------------------------------------------------------------

uint8_t gbIsPanoramaMode = 0;
// Acts as a gate for viewfinder frames: __OemAvPanorama_MotionEstimate takes a frame only in
// PANORAMA_READY, so the other operations set their own state first to keep frames away from the
// engine.
volatile uint8_t gnPanoramaState = PANORAMA_IDLE;
uint32_t gnPanoramaCaptureWidth = 0, gnPanoramaCaptureHeight = 0;

namespace {

uint8_t gbIsPanoramaEnable = 0;
PX_INSTANCE m_instPanoramax = nullptr;
// Despite its name this is the working block handed to px_init, not a picture; it must outlive
// m_instPanoramax.
uint8_t* gpPanoramaCaptureFrameBuf = nullptr;
uint32_t m_maxFrames = 0;
// Pictures still wanted and pictures already taken; a successful OemAvPanorama_AddFrame moves one
// from the first count to the second.
int gnPanoLeftFrameCount = 0, gnNumberOfAcquired = 0;
uint32_t gnPanoramaFrameWidth = 0, gnPanoramaFrameHeight = 0;
// Matching asks the manager to capture now; positioned only reports that the engine has the frame
// placed. Both are handed on by OemAvPanorama_GetStatus.
volatile uint8_t gbFrame_Matching = 0, gbFrame_Positioned = 0;
PX_STATUS m_status{};

// Describes a line-packed 4:2:0 picture to the engine without copying it, so the pixels must stay
// valid during the engine call.
PX_IMAGE Image(const uint8_t* pixels, uint32_t w, uint32_t h) {
  return PX_IMAGE{w, h, 0, {pixels, pixels != nullptr ? pixels + size_t(w) * h : nullptr}};
}

void PanoramaOff() {
  gbIsPanoramaMode = 0;
  gbIsPanoramaEnable = 0;
}

// The instance lives in the block, so it is freed first. Cleared pointers allow repeated calls,
// which the initialisation relies on for its first use and after a failure.
void FreeEngine() {
  if (m_instPanoramax != nullptr) px_free(m_instPanoramax);
  m_instPanoramax = nullptr;
  if (gpPanoramaCaptureFrameBuf != nullptr) MemFree(gpPanoramaCaptureFrameBuf);
  gpPanoramaCaptureFrameBuf = nullptr;
}

BOOL DoNothing(const char* name) {
  PROC_TRACE("%s : Do nothing!\n", name);
  return TRUE;
}

}  // namespace

void* PanoraMaxMemAlloc(uint32_t size) { return MemAlloc(size); }
void PanoraMaxMemFree(void* p) {
  if (p != nullptr) MemFree(p);
}

// Pictures are captured at QVGA when asked for, and at VGA for any other format, while viewfinder
// frames are declared as 320 x 240 in both cases. A session left open is freed before the engine
// is built again. A frame count of zero or less fails.
BOOL OemAvPanorama_Initialize(AvPanoramaParamType p) {
  const bool qvga = p.FrameSize == AV_PICTURE_FORMAT_QVGA;
  gnPanoramaCaptureWidth = qvga ? 320 : 640;
  gnPanoramaCaptureHeight = qvga ? 240 : 480;
  gnPanoramaFrameWidth = 320;
  gnPanoramaFrameHeight = 240;
  gnNumberOfAcquired = 0;
  gnPanoLeftFrameCount = p.FrameCount;
  m_maxFrames = p.FrameCount > 0 ? uint32_t(p.FrameCount) : 0;
  FreeEngine();
  const uint32_t size =
      px_getMinBlockSize(gnPanoramaCaptureWidth, gnPanoramaCaptureHeight, 0, m_maxFrames);
  gpPanoramaCaptureFrameBuf = static_cast<uint8_t*>(__OemAvCameraMemoryAlloc(__LINE__, size));
  const PX_MEMFUNCS mem{PanoraMaxMemAlloc, PanoraMaxMemFree};
  bool ok = gpPanoramaCaptureFrameBuf != nullptr && m_maxFrames != 0 &&
            px_init(&mem, gpPanoramaCaptureFrameBuf, size, &m_instPanoramax) == 0;
  if (ok) {
    PROC_TRACE("OemAvPanorama_Initialize : engine %s\n", px_getVersion());
    // The chain stops at the first call that fails, and everything built so far is then torn down
    // together.
    ok = px_setConfigParam(m_instPanoramax, 35, 0) == 0 &&
         px_setConfigParam(m_instPanoramax, 34, 5.0) == 0 &&
         px_setConfigParam(m_instPanoramax, 33, 0) == 0 &&
         px_setConfigParam(m_instPanoramax, 32, 0) == 0 &&
         px_setParams(m_instPanoramax, gnPanoramaCaptureWidth, gnPanoramaCaptureHeight, 0,
                      gnPanoramaFrameWidth, gnPanoramaFrameHeight, 0, m_maxFrames,
                      PANORAMA_AUTO_DIRECTION, 12.0, 0xA00000) == 0;
  }
  if (!ok) {
    FreeEngine();
    PanoramaOff();
    PROC_TRACE("OemAvPanorama_Initialize : Failed\n");
    return FALSE;
  }
  gbIsPanoramaMode = 1;
  gbIsPanoramaEnable = 1;
  // Frames are ignored until this assignment, so it follows the complete engine setup.
  gnPanoramaState = PANORAMA_READY;
  PROC_TRACE("OemAvPanorama_Initialize : End\n");
  return TRUE;
}

BOOL OemAvPanorama_Release() {
  // Order matters: the state turns frames away, then the camera is stopped, and only then is the
  // engine freed that the frame callback would have used.
  gnPanoramaState = PANORAMA_IDLE;
  OemAvStopCamera();
  PanoramaOff();
  gbFrame_Matching = 0;
  gbFrame_Positioned = 0;
  FreeEngine();
  return TRUE;
}

BOOL OemAvPanorama_SetMode(BOOL on) {
  // Changes the flag alone; the engine is neither built nor freed by it.
  gbIsPanoramaMode = on ? 1 : 0;
  return TRUE;
}
BOOL OemAvPanorama_GetMode() { return gbIsPanoramaMode; }

void __OemAvPanorama_MotionEstimate(const uint8_t* frame, uint32_t width, uint32_t height) {
  // A capture request lasts for one frame: it is withdrawn here and raised again only if this
  // frame earns it.
  gbFrame_Matching = 0;
  if (gnPanoramaState != PANORAMA_READY || frame == nullptr) return;
  gnPanoramaState = PANORAMA_ESTIMATE;
  const PX_IMAGE image = Image(frame, width, height);
  const uint32_t now = TIMER_GetMilliSeconds();
  int32_t rc = 0;
  // Until the first picture has been added, each accepted frame restarts the engine session and
  // asks for a capture at once, since there is no earlier picture to align with. From then on
  // frames are tracked against the running session.
  if (gnNumberOfAcquired == 0) {
    px_abort(m_instPanoramax);
    if ((rc = px_start(m_instPanoramax)) == 0 &&
        (rc = px_handleFrame(m_instPanoramax, &image, now, &m_status)) == 0 &&
        (rc = px_beginCapture(m_instPanoramax)) == 0) {
      PROC_TRACE("OemAvPanorama_MotionEstimate : First Frame Capture\n");
      gbFrame_Matching = 1;
      gnPanoramaState = PANORAMA_READY;
      return;
    }
  } else if (gnPanoLeftFrameCount <= 0) {
    // The state stays PANORAMA_ESTIMATE here, so later frames return early until another
    // operation, such as stitching, sets it back to PANORAMA_READY.
    PROC_TRACE("OemAvPanorama_MotionEstimate : Already Full Frame Captured!\n");
    return;
  } else if ((rc = px_handleFrame(m_instPanoramax, &image, now, &m_status)) == 0) {
    gbFrame_Positioned = m_status.state == PX_STATE_POSITIONED ? 1 : 0;
    if (gbFrame_Positioned) PROC_TRACE("OemAvPanorama_MotionEstimate : PX_STATE_POSITIONED\n");
    // A capture is requested in the steady state only; being positioned is reported but is not
    // enough.
    if (m_status.state == PX_STATE_STEADY) {
      gbFrame_Matching = 1;
      PROC_TRACE("OemAvPanorama_MotionEstimate : PX_STATE_STEADY\n");
    }
    gnPanoramaState = PANORAMA_READY;
    return;
  }
  PROC_TRACE("OemAvPanorama_MotionEstimate : engine rc (%d)\n", int(rc));
}

BOOL OemAvPanorama_AddFrame() {
  // Keeps viewfinder frames out of the engine while the picture is added.
  gnPanoramaState = PANORAMA_ADDFRAME;
  // The captured picture at VGA, else the latest viewfinder frame.
  const uint8_t* pixels = gnPanoramaCaptureWidth == 640 ? gpCaptureBuff : gpPreviewBuff;
  gbFrame_Matching = 0;
  gbFrame_Positioned = 0;
  const PX_IMAGE image = Image(pixels, gnPanoramaCaptureWidth, gnPanoramaCaptureHeight);
  // A missing picture takes the same path as an engine error: the counts stay as they were, so the
  // picture can be taken again.
  const int32_t rc = pixels == nullptr
                         ? -1
                         : px_addFrame(m_instPanoramax, &image, TIMER_GetMilliSeconds(), &m_status);
  if (rc != 0) {
    PROC_TRACE("OemAvPanorama_AddFrame: px_addFrame rc (%d)\n", int(rc));
    gnPanoramaState = PANORAMA_READY;
    return FALSE;
  }
  // With 6 pictures asked for, the first success leaves 1 acquired and 5 to go. The acquired count
  // leaving 0 also ends the session restarts in __OemAvPanorama_MotionEstimate.
  ++gnNumberOfAcquired;
  --gnPanoLeftFrameCount;
  gnPanoramaState = PANORAMA_READY;
  return TRUE;
}

BOOL OemAvPanorama_StitchFrames() {
  gnPanoramaState = PANORAMA_STICH;
  // A preview that does not stop is only traced; stitching goes on.
  if (!__OemAvCameraStopPreview()) PROC_TRACE("OemAvPanorama_StitchFrames : preview stop failed\n");
  int32_t progress = 0;
  const bool ok =
      px_endCapture(m_instPanoramax) == 0 && px_createPanorama(m_instPanoramax, &progress) == 0;
  gnPanoramaState = PANORAMA_READY;
  if (ok) return TRUE;
  PROC_TRACE("OemAvPanorama_StitchFrames : FAILED\n");
  return FALSE;
}

BOOL OemAvPanorama_GetStitchProgress(AvPanoramaProgress* p) {
  if (p == nullptr) return FALSE;
  int32_t progress = 0;
  // Polling calls the same engine function that OemAvPanorama_StitchFrames used, so it is more
  // than reading a counter. On an error the progress value is not written.
  if (px_createPanorama(m_instPanoramax, &progress) != 0) {
    p->bPanoDone = FALSE;
    return FALSE;
  }
  p->nPanoProgress = progress;
  p->bPanoDone = progress >= 100 ? TRUE : FALSE;
  if (p->bPanoDone) PROC_TRACE("OemAvPanorama_GetProgress : Done Panorama Image Making\n");
  return TRUE;
}

BOOL OemAvPanorama_GetImage(WmBitmap* bitmap) {
  if (bitmap == nullptr) return FALSE;
  // Cleared first, so a failure leaves an empty bitmap and no stale pixel pointer.
  std::memset(bitmap, 0, sizeof *bitmap);
  PX_PANORAMA pano{};
  if (px_getPanoramaImage(m_instPanoramax, &pano) != 0) return FALSE;
  // The panorama has 16 bits a pixel, two bytes each.
  const size_t bytes = size_t(pano.width) * pano.height * 2;
  auto* pixels = static_cast<uint8_t*>(MemAlloc(uint32_t(bytes)));
  if (pixels == nullptr) {
    PROC_TRACE("CamPanoramaEngineGetPicture: MemAlloc fail : width(%d), height(%d)\n",
               int(pano.width), int(pano.height));
    return FALSE;
  }
  // The bitmap gets its own copy, independent of the engine's image. Its pixels come from MemAlloc
  // and belong to the caller; OemAvPanorama_ReleaseImage does not free them.
  std::memcpy(pixels, pano.pixels, bytes);
  bitmap->compressType = COMPRESS_NONE;
  bitmap->bitsPerPixel = 16;
  bitmap->rectW = INT32(pano.width);
  bitmap->rectH = INT32(pano.height);
  bitmap->pBits = pixels;
  return TRUE;
}

BOOL OemAvPanorama_GetStatus(AvPanoramaStatus* s) {
  if (s == nullptr) return FALSE;
  s->nPanoLeftFrameCount = gnPanoLeftFrameCount;
  s->bCaptureFrame = gbFrame_Matching;
  s->bFramePositioned = gbFrame_Positioned;
  s->destX = m_status.destX;
  s->destY = m_status.destY;
  // The accepted values are exactly the non-zero enumerators; any other engine value, such as 5,
  // is reported as PANORAMA_DEFAULT.
  switch (m_status.direction) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
    case 12:
    case 15:
      s->direction = AvPanoramaDirectionType(m_status.direction);
      break;
    default:
      s->direction = PANORAMA_DEFAULT;
  }
  return TRUE;
}

BOOL OemAvPanorama_CancelStitch() {
  px_abort(m_instPanoramax);
  return TRUE;
}
BOOL OemAvPanorama_GetSaveProgress() { return DoNothing("OemAvPanorama_GetSaveProgress"); }
BOOL OemAvPanorama_CancelSave() { return DoNothing("OemAvPanorama_CancelSave"); }
BOOL OemAvPanorama_ReleaseImage() { return DoNothing("OemAvPanorama_ReleaseImage"); }
BOOL OemAvPanorama_SetZoom() { return DoNothing("OemAvPanorama_SetZoom"); }
BOOL OemAvPanorama_SetPan() { return DoNothing("OemAvPanorama_SetPan"); }

// ---- Helpers ------------------------------------------------------------------------------------

uint32_t __OemAvCameraGetGCD(uint32_t a, uint32_t b) {
  // Euclid's algorithm: for 640 and 480 the pair becomes (480, 160), then (160, 0), giving 160.
  // Two zeros give 1, so callers can divide by the result.
  while (b != 0) {
    const uint32_t t = a % b;
    a = b;
    b = t;
  }
  return a == 0 ? 1 : a;
}

// Divides before multiplying to keep the intermediate small: 640 / 160 x 480 = 1920.
uint32_t __OemAvCameraGetLCM(uint32_t a, uint32_t b) { return a / __OemAvCameraGetGCD(a, b) * b; }

// The line number identifies the calling place in the failure trace. The caller must handle null
// and frees the block with MemFree.
void* __OemAvCameraMemoryAlloc(int line, uint32_t size) {
  void* p = MemAlloc(size);
  if (p == nullptr)
    PROC_TRACE("__OemAvCameraMemoryAlloc: %u bytes failed (line %d)\n", unsigned(size), line);
  return p;
}

CTBuffer* caps_createBuffer(uint32_t capacity) {
  auto* b = static_cast<CTBuffer*>(MemAlloc(sizeof(CTBuffer)));
  if (b == nullptr) return nullptr;
  // At least one byte is requested, so a null pointer here means failure even for capacity 0. The
  // bytes are not initialised; size says how many are in use.
  b->data = static_cast<uint8_t*>(MemAlloc(capacity == 0 ? 1 : capacity));
  if (b->data == nullptr) {
    MemFree(b);
    return nullptr;
  }
  b->size = 0;
  b->capacity = capacity;
  return b;
}

void caps_destroyBuffer(CTBuffer* b) {
  if (b == nullptr) return;
  MemFree(b->data);
  MemFree(b);
}

// ---- Post-processing ----------------------------------------------------------------------------

BOOL __OemAvCameraPostProcessing(const uint8_t* in, camera_format_type intype, uint32_t inwidth,
                                 uint32_t inheight, uint8_t* out, camera_format_type outtype,
                                 uint32_t outwidth, uint32_t outheight, uint32_t rotation) {
  const bool quarter = rotation == 90 || rotation == 270;
  // A quarter turn exchanges the sides before they are compared: 640 x 480 turned by 90 fits 240 x
  // 320 because 640 >= 320 and 480 >= 240. A rotation other than 90, 180 or 270 is treated as
  // none.
  const bool reduces = quarter ? (inwidth >= outheight && inheight >= outwidth)
                               : (inwidth >= outwidth && inheight >= outheight);
  if (!reduces || in == nullptr || out == nullptr) {
    PROC_TRACE("__OemAvCameraPostProcessing: fail (%d, %d) -> (%d, %d) rot (%d)\n", int(inwidth),
               int(inheight), int(outwidth), int(outheight), int(rotation));
    return FALSE;
  }
  IMAGE_PP_T src{}, dst{};
  if (!PpFormat(intype, inwidth, inheight, &src.type, &src.stride, &src.size, false)) {
    PROC_TRACE("__OemAvCameraPostProcessing: invalid input format (%d)\n", int(intype));
    return FALSE;
  }
  if (!PpFormat(outtype, outwidth, outheight, &dst.type, &dst.stride, &dst.size, true)) {
    PROC_TRACE("__OemAvCameraPostProcessing: invalid output format (%d)\n", int(outtype));
    return FALSE;
  }
  src.width = int32_t(inwidth);
  src.height = int32_t(inheight);
  src.image_data = const_cast<uint8_t*>(in);
  dst.width = int32_t(outwidth);
  dst.height = int32_t(outheight);
  dst.image_data = out;
  const IMAGE_PP_TRANSFORM_T transform = rotation == 90    ? IMAGE_PP_ROT90
                                         : rotation == 180 ? IMAGE_PP_ROT180
                                         : rotation == 270 ? IMAGE_PP_ROT270
                                                           : IMAGE_PP_ROT0;
  // Two bytes a pixel cover the largest input format accepted, and the output has no more pixels
  // than the input.
  PP_HANDLE h = image_pp_open(int(inwidth * inheight * 2));
  if (h == nullptr) {
    PROC_TRACE("__OemAvCameraPostProcessing: open failed\n");
    return FALSE;
  }
  // Both rectangles span their whole picture, so a different aspect ratio stretches the image and
  // crops nothing.
  const RECT_PP_T srcRect{0, 0, int32_t(inwidth), int32_t(inheight)};
  const RECT_PP_T dstRect{0, 0, int32_t(outwidth), int32_t(outheight)};
  const int rc =
      image_pp_composite(h, &src, &srcRect, &dst, &dstRect, IMAGE_PP_NO_COLOUR_KEY, transform);
  // Closed before the result is examined, so the handle is released on failure too.
  image_pp_close(h);
  if (rc != 0) {
    PROC_TRACE("__OemAvCameraPostProcessing: composite failed (%d)\n", rc);
    return FALSE;
  }
  return TRUE;
}

// ---- Software reductions ------------------------------------------------------------------------

BOOL __OemAvCameraByteDownInterpolation(uint32_t sx, uint32_t sy, const uint8_t* src, uint32_t dx,
                                        uint32_t dy, uint8_t* dst) {
  return BoxReduce(sx, sy, src, dx, dy, dst, 1, "__OemAvCameraByteDownInterpolation");
}

// Widths are given in bytes, equal to the luma width, but heights are already chroma rows: for a
// 320 x 240 picture the caller passes 320 and 120, which is reduced as 160 pairs by 120 rows.
BOOL __OemAvCameraLinePackChromaDownInterpolation(uint32_t sx, uint32_t sy, const uint8_t* src,
                                                  uint32_t dx, uint32_t dy, uint8_t* dst) {
  // The horizontal sections on half widths: one sample is a Cb Cr pair.
  return BoxReduce(sx / 2, sy, src, dx / 2, dy, dst, 2,
                   "__OemAvCameraLinePackChromaDownInterpolation");
}

BOOL __OemAvCameraYCBCRDownInterpolation(uint32_t, uint32_t, const uint8_t* src, uint32_t dx,
                                         uint32_t dy, uint8_t* dst) {
  if (src == nullptr || dst == nullptr) return FALSE;
  std::memcpy(dst, src, size_t(dx) * dy * 2);
  return TRUE;
}

BOOL __OemAvCameraRGBDownInterpolation(uint32_t sx, uint32_t sy, const uint8_t* src, uint32_t dx,
                                       uint32_t dy, uint8_t* dst) {
  return __OemAvCameraYCBCRDownInterpolation(sx, sy, src, dx, dy, dst);
}

BOOL __OemAvCameraDownsizer(const uint8_t* in, camera_format_type intype, uint32_t inwidth,
                            uint32_t inheight, uint8_t* out, camera_format_type outtype,
                            uint32_t outwidth, uint32_t outheight) {
  // There is no colour conversion in software; a change of format needs
  // __OemAvCameraPostProcessing.
  if (intype != outtype) {
    PROC_TRACE("__OemAvCameraDownsizer: input and output formats are not the same.\n");
    return FALSE;
  }
  // Chroma begins right after the luma plane, at byte 307200 for 640 x 480.
  const size_t inLuma = size_t(inwidth) * inheight, outLuma = size_t(outwidth) * outheight;
  switch (intype) {
    case CAMERA_YCBCR420_PLANAR:
      // The two chroma planes as one plane of half width and full height.
      return __OemAvCameraByteDownInterpolation(inwidth, inheight, in, outwidth, outheight, out) &&
             __OemAvCameraByteDownInterpolation(inwidth / 2, inheight, in + inLuma, outwidth / 2,
                                                outheight, out + outLuma);
    case CAMERA_YCBCR420_LINEPACK:
      // Luma and chroma are reduced separately. The chroma step is skipped if luma fails, so after
      // FALSE the output contents must not be used.
      return __OemAvCameraByteDownInterpolation(inwidth, inheight, in, outwidth, outheight, out) &&
             __OemAvCameraLinePackChromaDownInterpolation(inwidth, inheight / 2, in + inLuma,
                                                          outwidth, outheight / 2, out + outLuma);
    case CAMERA_YCBCR:
      return __OemAvCameraYCBCRDownInterpolation(inwidth, inheight, in, outwidth, outheight, out);
    case CAMERA_RGB565:
      return __OemAvCameraRGBDownInterpolation(inwidth, inheight, in, outwidth, outheight, out);
    default:
      PROC_TRACE("__OemAvCameraDownsizer: unsupported format is used.\n");
      return FALSE;
  }
}

// ---- Area reductions ----------------------------------------------------------------------------

BOOL OemAvGetLumaInterpolation(uint32_t sx, uint32_t sy, const uint8_t* src, uint32_t dx,
                               uint32_t dy, uint8_t* dst) {
  if (src == nullptr || dst == nullptr) return FALSE;
  return AreaReduce(
      sx, sy, dx, dy, 1, [&](uint32_t x, uint32_t y, uint32_t) { return src[size_t(y) * sx + x]; },
      [&](uint32_t x, uint32_t y, uint32_t, uint32_t v) { dst[size_t(y) * dx + x] = uint8_t(v); });
}

// Sizes count Cb Cr pairs on both axes, unlike the line-pack box reduction, which takes byte
// widths: the chroma of a 640 x 480 picture is passed as 320 x 240. Cb and Cr are averaged
// independently.
BOOL OemAvGetChromaInterpolation(uint32_t sx, uint32_t sy, const uint8_t* src, uint32_t dx,
                                 uint32_t dy, uint8_t* dst) {
  if (src == nullptr || dst == nullptr) return FALSE;
  return AreaReduce(
      sx, sy, dx, dy, 2,
      [&](uint32_t x, uint32_t y, uint32_t ch) { return src[(size_t(y) * sx + x) * 2 + ch]; },
      [&](uint32_t x, uint32_t y, uint32_t ch, uint32_t v) {
        dst[(size_t(y) * dx + x) * 2 + ch] = uint8_t(v);
      });
}

// Red, green and blue are averaged as separate fields, because averaging the packed word would
// carry bits from one colour into another. White 0xFFFF beside black 0x0000 becomes 15, 31, 15,
// which packs to 0x7BEF.
BOOL OemAvGetRGBInterpolation(uint32_t sx, uint32_t sy, const uint16_t* src, uint32_t dx,
                              uint32_t dy, uint16_t* dst) {
  if (src == nullptr || dst == nullptr) return FALSE;
  static const int kShift[3] = {11, 5, 0};
  static const uint32_t kMask[3] = {0x1F, 0x3F, 0x1F};
  // The writer ORs one colour at a time into the pixel, so the destination must start at zero.
  // This also means source and destination cannot be the same buffer.
  if (dst != nullptr && dx > 0 && dy > 0) std::memset(dst, 0, size_t(dx) * dy * 2);
  return AreaReduce(
      sx, sy, dx, dy, 3,
      [&](uint32_t x, uint32_t y, uint32_t ch) {
        return (uint32_t(src[size_t(y) * sx + x]) >> kShift[ch]) & kMask[ch];
      },
      [&](uint32_t x, uint32_t y, uint32_t ch, uint32_t v) {
        dst[size_t(y) * dx + x] =
            uint16_t(dst[size_t(y) * dx + x] | ((v & kMask[ch]) << kShift[ch]));
      });
}

// ---- Turns and conversions ----------------------------------------------------------------------

void __OemAvPanorama_YUVRotate(const uint8_t* in, uint8_t* out, uint32_t* width, uint32_t* height,
                               int orient) {
  // Other orientations leave the output and both sizes untouched, so a caller cannot take the
  // output as filled.
  if (orient != 1 && orient != 2) return;
  // For a 4 x 2 picture turned clockwise, the first output row holds source bytes 4 and 0, the
  // left column read from the bottom up. Output and input must be separate buffers.
  const uint32_t w = *width, h = *height;
  // Output rows are source columns.
  for (uint32_t i = 0; i < w; ++i)
    for (uint32_t j = 0; j < h; ++j)
      out[size_t(i) * h + j] =
          orient == 1 ? in[size_t(h - 1 - j) * w + i] : in[size_t(j) * w + (w - 1 - i)];
  // Chroma turns in units of pairs, so Cb and Cr keep their order. A turned chroma row holds h / 2
  // pairs, that is h bytes, matching the new luma width; both sides therefore need to be even.
  const uint32_t cw = w / 2, ch = h / 2;  // chroma pairs per row, chroma rows
  const uint8_t* cin = in + size_t(w) * h;
  uint8_t* cout = out + size_t(w) * h;
  for (uint32_t i = 0; i < cw; ++i)
    for (uint32_t j = 0; j < ch; ++j) {
      const size_t from =
          orient == 1 ? (size_t(ch - 1 - j) * cw + i) * 2 : (size_t(j) * cw + (cw - 1 - i)) * 2;
      cout[(size_t(i) * ch + j) * 2] = cin[from];
      cout[(size_t(i) * ch + j) * 2 + 1] = cin[from + 1];
    }
  *width = h;
  *height = w;
}

namespace {

// The RGB565 value of pixel (sx, sy) of a line-packed 4:2:0 picture.
uint16_t LinePackPixel(const uint8_t* in, uint32_t width, uint32_t height, uint32_t sx,
                       uint32_t sy) {
  // Four neighbouring pixels share one chroma pair, and clearing the low bit of sx finds its Cb
  // byte. Pixel (5, 3) of a 320 x 240 picture uses bytes 76800 + 320 + 4 = 77124 and 77125.
  const uint8_t* c = in + size_t(width) * height + size_t(sy / 2) * width + (sx & ~1u);
  return Rgb565(in[size_t(sy) * width + sx], c[0], c[1]);
}

}  // namespace

// The first output pixel is the source's bottom left one. An output row is height pixels long, so
// a display using the result must swap the sides.
void __OemAvCameraYuvToRgbRotate(const uint8_t* in, uint32_t width, uint32_t height,
                                 uint16_t* out) {
  // Output row i, column j shows source row height - 1 - j, column i.
  for (uint32_t i = 0; i < width; ++i)
    for (uint32_t j = 0; j < height; ++j)
      out[size_t(i) * height + j] = LinePackPixel(in, width, height, i, height - 1 - j);
}

void __OemAvCameraYuvToRgb(const uint8_t* in, uint32_t width, uint32_t height, uint16_t* out) {
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      out[size_t(y) * width + x] = LinePackPixel(in, width, height, x, y);
}

// ---- The EXIF thumbnail -------------------------------------------------------------------------

BOOL __OemAvCameraMakeExifThumbnail(CTBuffer* thumb, const uint8_t* raw, uint32_t width,
                                    uint32_t height, AvCaptureType type) {
  // A TRUE result with thumb->size 0 means the picture has no thumbnail, which is different from a
  // failure.
  if (thumb == nullptr || width == 0 || height == 0) return FALSE;
  // Fit the thumbnail to the picture's shape, its computed side a multiple of 16.
  uint32_t tw = gExif_Thumb_ImageWidth, th = gExif_Thumb_ImageHeight;
  // Without a known preview size the picture's own size stands in; both ratios are then 1 and the
  // thumbnail height is the side computed.
  const double pw = OemCameraPreviewWidth != 0 ? OemCameraPreviewWidth : width;
  const double ph = OemCameraPreviewHeight != 0 ? OemCameraPreviewHeight : height;
  if (height / ph > width / pw)
    tw = (uint32_t(uint64_t(width) * th / height) + 15) / 16 * 16;
  else
    th = (uint32_t(uint64_t(height) * tw / width) + 15) / 16 * 16;
  // The fitted size is kept in the globals, so the next call starts from it. With a width of 160,
  // a 1600 x 1200 picture and a 320 x 240 preview, the ratios are equal and the height becomes
  // 120, rounded up to 128.
  gExif_Thumb_ImageWidth = tw;
  gExif_Thumb_ImageHeight = th;
  thumb->size = 0;
  if (uint64_t(width) * height <= kSmallPicture || (width <= tw && height <= th)) return TRUE;

  // Two bytes a pixel suffice for RGB565 and for 4:2:0, which needs one and a half. The 16 extra
  // bytes of the encoding buffer leave room to move its start to an aligned address.
  const uint32_t pixels = tw * th;
  auto* work = static_cast<uint8_t*>(__OemAvCameraMemoryAlloc(__LINE__, pixels * 2));
  auto* encode = static_cast<uint8_t*>(__OemAvCameraMemoryAlloc(__LINE__, pixels * 2 + 16));
  BOOL ok = FALSE;
  const uint8_t* source = nullptr;
  IMAGE_TYPE_t code = IMAGE_TYPE_YUV_SEMIPLANAR_420;
  if (work != nullptr && encode != nullptr) {
    switch (type) {
      case AV_CAPTURE_YUV:
        // A picture with a side over 2048 is reduced in software, others by the post-processor:
        // 2592 x 1944 takes the first path, 2048 x 1536 the second.
        if (width > 2048 || height > 2048)
          ok = __OemAvCameraDownsizer(raw, CAMERA_YCBCR420_LINEPACK, width, height, work,
                                      CAMERA_YCBCR420_LINEPACK, tw, th);
        else
          ok = __OemAvCameraPostProcessing(raw, CAMERA_YCBCR420_LINEPACK, width, height, work,
                                           CAMERA_YCBCR420_LINEPACK, tw, th, 0);
        source = ok ? work : nullptr;
        break;
      case AV_CAPTURE_JPEG:
        // Uses the thumbnail prepared with the capture instead of decoding the JPEG. It is encoded
        // as line-packed 4:2:0 of the fitted size, and the loop below copies two bytes a pixel
        // from it.
        source = gpThumbnailBuff;
        if (source == nullptr)
          PROC_TRACE("__OemAvCameraMakeExifThumbnail : JPG capture didn't make thumbnail\n");
        break;
      case AV_CAPTURE_RGB:
        // The whole picture reduced to the thumbnail by area weighting.
        code = IMAGE_TYPE_COLOR_565;
        source = OemAvGetRGBInterpolation(width, height, reinterpret_cast<const uint16_t*>(raw), tw,
                                          th, reinterpret_cast<uint16_t*>(work))
                     ? work
                     : nullptr;
        break;
      default:
        break;
    }
  }
  // Until here ok told whether the reduction worked; from now on it tells whether a finished
  // thumbnail was stored.
  ok = FALSE;
  if (source != nullptr) {
    // 16-byte aligned start of the encoding buffer.
    uint8_t* aligned = encode + ((16 - (reinterpret_cast<uintptr_t>(encode) & 15)) & 15);
    // Lowers the quality setting step by step until the result is small enough: 70000 bytes at
    // level 8 and 61000 at level 7 would keep level 7. An encoder error ends the search at once.
    for (INT32 level = 8; level >= 1; --level) {
      // The encoder writes its JPEG over the pixels it is given, so each attempt needs a fresh
      // copy of the source.
      std::memcpy(aligned, source, pixels * 2);
      Image_JPEG_Encode_Quality_Setting(level);
      UINT32 size = 0;
      if (Image_Encode(aligned, code, INT32(tw), INT32(th), MEDIA_IMAGE_FIRST, &size) !=
          IMAGE_NO_ERROR)
        break;
      if (size < kThumbLimit) {
        // A result under the limit but larger than the caller's buffer ends the loop as a failure;
        // lower levels are not tried.
        if (size <= thumb->capacity) {
          std::memcpy(thumb->data, aligned, size);
          thumb->size = size;
          ok = TRUE;
        }
        break;
      }
    }
    if (!ok)
      PROC_TRACE("__OemAvCameraMakeExifThumbnail : JPG encoding failed (%d, %d)\n", int(tw),
                 int(th));
  }
  // Frees just the two buffers allocated here; a source taken from gpThumbnailBuff stays with the
  // port.
  if (work != nullptr) MemFree(work);
  if (encode != nullptr) MemFree(encode);
  return ok;
}
