// The camera driver model (CamKit.h, CamKitSim.h): the driver's calls with
// their trace, the settings they leave, the viewfinder stream on a
// periodic kernel timer, still pictures completed by an injected
// interrupt, and the test pattern drawn in every picture format.
//
// Relies on the host kernel and libjpeg.
#include "camkit/CamKit.h"

#include "camkit/CamKitSim.h"
#include "kernel/Kernel.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Models the camera driver in memory: HAL_CAM_Ctrl switches on an action number, records the call
// in a trace, lets an injected failure cut it short, and otherwise updates the one shared Model. A
// started stream draws a frame each time its timer fires, while a capture schedules a single
// picture through an injected interrupt; both report to the caller's callback through Complete.
// Pixels come from CamKitPixel, which depends only on frame number, position, zoom and effect, so
// a test can compute what a buffer must hold. A "next" capture reuses the record of an earlier
// accepted capture, so that one must come first.
volatile uint32_t gSensorEffect = 0;

namespace {

// The index is stored instead of being taken from the array position, because the numbering has
// gaps: 7, 15 and 47 have no entry.
struct IndexSize {
  uint8_t index;
  uint16_t w, h;
};

// The driver's picture sizes by index.
constexpr IndexSize kSizes[] = {
    {0, 1280, 1024},  {1, 2560, 2048},  {2, 640, 480},    {3, 320, 240},    {4, 352, 288},
    {5, 176, 144},    {6, 1600, 1200},  {8, 160, 120},    {9, 128, 96},     {10, 800, 600},
    {11, 2048, 1536}, {12, 1024, 768},  {13, 240, 320},   {14, 1280, 960},  {16, 240, 180},
    {17, 426, 320},   {18, 2048, 1232}, {19, 2000, 1200}, {20, 400, 240},   {21, 240, 400},
    {22, 360, 240},   {23, 240, 360},   {24, 720, 480},   {25, 2016, 1120}, {26, 1728, 960},
    {27, 1600, 960},  {28, 1280, 768},  {29, 1152, 864},  {30, 960, 540},   {31, 800, 480},
    {32, 440, 240},   {33, 432, 240},   {34, 3648, 2736}, {35, 3264, 2448}, {36, 3264, 1960},
    {37, 3200, 2400}, {38, 2560, 1920}, {39, 2560, 1536}, {40, 2560, 1440}, {41, 2448, 1360},
    {42, 96, 128},    {43, 144, 176},   {44, 288, 352},   {45, 120, 160},   {46, 180, 240},
    {48, 240, 432},   {49, 240, 440},   {50, 480, 640},   {51, 480, 720},   {52, 600, 800},
    {53, 480, 800},   {54, 540, 960},   {55, 768, 1024},  {56, 864, 1152},  {57, 768, 1280},
    {58, 960, 1280},  {59, 1024, 1280}, {60, 960, 1600},  {61, 960, 1728},  {62, 1200, 1600},
    {63, 1232, 2048}, {64, 1200, 2000}, {65, 1120, 2016}, {66, 1536, 2048}, {67, 1360, 2448},
    {68, 1440, 2560}, {69, 1536, 2560}, {70, 1920, 2560}, {71, 2048, 2560}, {72, 2400, 3200},
    {73, 1960, 3264}, {74, 2448, 3264}, {75, 2736, 3648}, {76, 1536, 2000}, {77, 288, 240},
    {78, 288, 236},
};

constexpr KnTick kCaptureTicks = 200;  // from a capture request to its picture
// Actions 0 to 63 have a register slot; a setting with a higher action number is kept only in the
// settings map.
constexpr uint32_t kRegisters = 64;

struct TraceLine {
  uint32_t tick;
  std::string call;
};

// The driver's state sits in one value, so CamKitReset can restore the defaults by assigning a new
// Model. Buffer pointers belong to the caller and are never freed here; they must stay valid while
// a stream runs or a picture is pending.
struct Model {
  std::vector<TraceLine> trace;
  bool powered[2] = {false, false};
  std::map<int, int64_t> settings;
  // One result per action, used up by the next call of that action; setting it again before then
  // replaces it.
  std::map<int, int> failNext;
  int initResult = HAL_CAM_SUCCESS;
  // While set, due frames and pictures return without a callback. A picture that falls due during
  // a stall is dropped, not postponed.
  bool stalled = false;
  int completionResult = HAL_CAM_FRAME_DONE;
  uint32_t focusStatus = 0;
  HAL_CAM_FocusRegion_st region{};
  HAL_CAM_FocusControl_st focus{};
  // The stream.
  bool streaming = false;
  bool dual = false;
  HAL_CAM_DualStream_st stream{};  // a single stream uses the viewfinder fields
  KnTimer* timer = nullptr;
  // Starts at -1 because FrameDue increments before it draws, which makes the first frame number
  // 0.
  int64_t frame = -1;
  HAL_CAM_Callback_t videoCallback = nullptr;
  // The last completion, for CamKitRepeatCompletion.
  uint8_t* lastFirst = nullptr;
  uint32_t lastFirstSize = 0;
  uint8_t* lastSecond = nullptr;
  uint32_t lastSecondSize = 0;
  // Captures.
  HAL_CAM_Capture_st capture{};
  bool thumbnail = false;
  bool raw = false;
  HAL_CAM_Callback_t imageCallback = nullptr;
  // Number of the latest capture request. It travels with the injected interrupt, so PictureDue
  // can tell a replaced request from the current one.
  uint32_t generation = 0;
  uint32_t regs[kRegisters] = {};
  uint32_t lastJpegSize = 0;  // the last JPEG picture coded
};

Model& M() {
  static Model m;
  return m;
}

// Adds a trace line stamped with the current tick; vsnprintf cuts text beyond 255 characters. The
// attribute makes the compiler check the arguments against the format.
void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...) {
  char line[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  M().trace.push_back({static_cast<uint32_t>(KnGetTicks()), line});
}

// The fallback lets each reader choose its own default for an action that was never set, such as
// 85 for JPEG quality or -1 for tests.
int64_t Setting(int action, int64_t otherwise) {
  auto it = M().settings.find(action);
  return it != M().settings.end() ? it->second : otherwise;
}

// Zoom is a source step in 256ths: 256 maps pixels one to one, and 128 makes column 100 read
// pattern column 50, which enlarges the pattern twofold.
uint32_t Zoom() { return static_cast<uint32_t>(Setting(ACTION_CAM_SetZoom, 256)); }
uint32_t Effect() { return static_cast<uint32_t>(Setting(ACTION_CAM_SetImageEffect, 0)); }

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Fixed-point conversion from video-range YCbCr with coefficients scaled by 256; adding 128 rounds
// before the shift. With neutral chroma, y 16 gives 0 and y 235 gives (298 * 219 + 128) >> 8 =
// 255. Strong chroma can leave 0..255, hence the clamp.
void Rgb(CamKitYuv p, uint8_t* r, uint8_t* g, uint8_t* b) {
  const int c = 298 * (p.y - 16), d = p.u - 128, e = p.v - 128;
  *r = Clamp((c + 409 * e + 128) >> 8);
  *g = Clamp((c - 100 * d - 208 * e + 128) >> 8);
  *b = Clamp((c + 516 * d + 128) >> 8);
}

// Bytes of a w x h picture in an uncompressed driver format; 0 for JPEG.
uint32_t RawBytes(uint32_t format, uint32_t w, uint32_t h) {
  // A 640 x 480 picture takes 614400 bytes at two bytes a pixel and 460800 in either 4:2:0 layout.
  // Callers also use the 0 result to refuse formats that cannot be streamed.
  switch (format) {
    case CamDataFmtRGB565:
    case CamDataFmtYCbYCr:
      return w * h * 2;
    case CamDataFmtYUV420Planar:
    case CamDataFmtYUV420SemiPlanar:
      return w * h * 3 / 2;
    default:
      return 0;
  }
}

// mgr must stay the first member: JpegFail receives a pointer to it and casts that back to the
// whole struct to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg requires error_exit not to return, and its default handler ends the process. Jumping
// back into DrawJpeg turns a coding error into a result of 0.
void JpegFail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Codes frame n as a baseline JFIF picture; the bytes written to `out`, 0
// when it does not fit `room` or cannot be coded.
uint32_t DrawJpeg(uint32_t n, uint32_t w, uint32_t h, uint8_t* out, uint32_t room) {
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  const uint32_t zoom = Zoom(), effect = Effect();
  int quality = static_cast<int>(Setting(ACTION_CAM_SetJpegQuality, 85));
  // A quality outside libjpeg's range of 1 to 100 falls back to the default instead of being
  // clamped to the nearest end.
  if (quality < 1 || quality > 100) quality = 85;
  // An error in the libjpeg calls below resumes here with a nonzero value. The row vector is built
  // before this point, so the jump skips no destructor.
  if (setjmp(err.jump) != 0) {
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return 0;
  }
  jpeg_create_compress(&cinfo);
  // The coded size is unknown until the end, so libjpeg writes to a buffer it allocates and grows
  // itself. That buffer belongs to this function and is released with free().
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  // The pattern is already YCbCr, so the samples go in unconverted. The colour space has to be set
  // before jpeg_set_defaults, which reads it, and the quality after it, since the defaults
  // overwrite the quantisation tables.
  cinfo.in_color_space = JCS_YCbCr;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline, which serves both as loop counter and as the y of
  // the row being drawn.
  while (cinfo.next_scanline < h) {
    for (uint32_t x = 0; x < w; ++x) {
      CamKitYuv p = CamKitPixel(n, x, cinfo.next_scanline, zoom, effect);
      row[3 * x] = p.y;
      row[3 * x + 1] = p.u;
      row[3 * x + 2] = p.v;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  uint32_t written = 0;
  // A picture that is too large leaves both the caller's buffer and the recorded JPEG size as they
  // were.
  if (size <= room) {
    std::memcpy(out, mem, size);
    written = static_cast<uint32_t>(size);
    M().lastJpegSize = written;
  }
  std::free(mem);
  return written;
}

// Draws frame n (w x h) in `format` into `out`; the bytes written, 0 when
// it does not fit `room` or the format is not a picture format.
uint32_t Draw(uint32_t format, uint32_t n, uint32_t w, uint32_t h, uint8_t* out, uint32_t room) {
  if (out == nullptr) return 0;
  if (format == CamDataFmtJPEG) return DrawJpeg(n, w, h, out, room);
  const uint32_t bytes = RawBytes(format, w, h);
  // The whole picture is checked against the room before the first write, so the loops below need
  // no bounds checks.
  if (bytes == 0 || bytes > room) return 0;
  const uint32_t zoom = Zoom(), effect = Effect();
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      CamKitYuv p = CamKitPixel(n, x, y, zoom, effect);
      switch (format) {
        case CamDataFmtRGB565: {
          uint16_t v = CamKitRgb565(p);
          // Copied bytewise because `out` need not be aligned for 16-bit access; the value lands
          // in the host's byte order.
          std::memcpy(out + 2 * (y * w + x), &v, 2);
          break;
        }
        case CamDataFmtYCbYCr:
          out[2 * (y * w + x)] = p.y;
          out[2 * (y * w + x) + 1] = x % 2 == 0 ? p.u : p.v;  // the pair shares its chroma
          break;
        case CamDataFmtYUV420Planar:
          out[y * w + x] = p.y;
          // One chroma sample serves a 2 x 2 block and is taken at its top left pixel. In a 4 x 4
          // picture the U plane starts at 16 and the V plane at 20, so pixel (2, 2) writes bytes
          // 19 and 23.
          if (x % 2 == 0 && y % 2 == 0) {
            out[w * h + (y / 2) * (w / 2) + x / 2] = p.u;
            out[w * h + (w / 2) * (h / 2) + (y / 2) * (w / 2) + x / 2] = p.v;
          }
          break;
        case CamDataFmtYUV420SemiPlanar:
          out[y * w + x] = p.y;
          // Here U and V alternate in a single plane after the luma. In a 4 x 4 picture pixel (2,
          // 2) writes bytes 22 and 23.
          if (x % 2 == 0 && y % 2 == 0) {
            out[w * h + (y / 2) * w + x] = p.u;
            out[w * h + (y / 2) * w + x + 1] = p.v;
          }
          break;
        default:
          break;
      }
    }
  }
  return bytes;
}

// 8-bit RGGB Bayer samples of frame n.
uint32_t DrawRaw(uint32_t n, uint32_t w, uint32_t h, uint8_t* out, uint32_t room) {
  if (out == nullptr || w * h > room) return 0;
  const uint32_t zoom = Zoom(), effect = Effect();
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t r, g, b;
      Rgb(CamKitPixel(n, x, y, zoom, effect), &r, &g, &b);
      // Each pixel keeps just one of its three colours: even rows read R G R G, odd rows G B G B.
      out[y * w + x] = y % 2 == 0 ? (x % 2 == 0 ? r : g) : (x % 2 == 0 ? g : b);
    }
  }
  return w * h;
}

// Takes the injected failure for this action, if there is one, and writes *result only then.
// Callers record their own line first, so the arrow line follows the call it belongs to.
bool Fails(int action, HAL_CAM_Result_en_t* result) {
  auto it = M().failNext.find(action);
  if (it == M().failNext.end()) return false;
  *result = it->second;
  M().failNext.erase(it);
  Record("  -> %d", *result);
  return true;
}

// Repeating the call is harmless, since the timer pointer is null by then. The kernel timer is
// touched only when a task is current; the cleared streaming flag by itself makes FrameDue return
// early.
void StopStream() {
  Model& m = M();
  if (m.timer != nullptr && KnCurrentTask() != nullptr) {
    KnControlTimer(m.timer, false);
    KnDeleteTimer(m.timer);
  }
  m.timer = nullptr;
  m.streaming = false;
}

// The buffers are remembered before the callback runs, so CamKitRepeatCompletion already sees this
// completion even when called from inside the callback. An error completion stores null buffers.
void Complete(HAL_CAM_Callback_t cb, int result, uint8_t* a, uint32_t as, uint8_t* b, uint32_t bs) {
  Model& m = M();
  m.lastFirst = a;
  m.lastFirstSize = as;
  m.lastSecond = b;
  m.lastSecondSize = bs;
  if (cb != nullptr) cb(result, a, as, b, bs);
}

// One frame of the running stream (timer routine, interrupt context).
void FrameDue(unsigned long) {
  Model& m = M();
  // A stall leaves the frame number alone, so numbering goes on without a gap once it ends.
  if (!m.streaming || m.stalled) return;
  const uint32_t n = static_cast<uint32_t>(++m.frame);
  uint32_t w = 0, h = 0, cw = 0, ch = 0;
  CamKitSizeOf(m.stream.sizeIndex, &w, &h);
  // Frames 0, 2, 4 go to the first store and 1, 3, 5 to the second, so the receiver can still read
  // one frame while the next is drawn.
  uint8_t* store = n % 2 == 0 ? m.stream.store1 : m.stream.store2;
  const uint32_t size = Draw(m.stream.format, n, w, h, store, m.stream.storeSize);
  if (!m.dual) {
    // A frame without room still uses up its number and reaches the callback as an error with null
    // buffers.
    if (size == 0) {
      Record("frame %u dropped: no room", n);
      Complete(m.videoCallback, HAL_CAM_ERROR_INTERNAL_ERROR, nullptr, 0, nullptr, 0);
      return;
    }
    Record("frame %u (%u, 0)", n, size);
    Complete(m.videoCallback, m.completionResult, store, size, nullptr, 0);
    return;
  }
  CamKitSizeOf(m.stream.capSizeIndex, &cw, &ch);
  uint8_t* capStore = n % 2 == 0 ? m.stream.capStore1 : m.stream.capStore2;
  const uint32_t capSize = Draw(m.stream.capFormat, n, cw, ch, capStore, m.stream.capStoreSize);
  // The two pictures of a dual frame are delivered together or not at all.
  if (size == 0 || capSize == 0) {
    Record("frame %u dropped: no room", n);
    Complete(m.videoCallback, HAL_CAM_ERROR_INTERNAL_ERROR, nullptr, 0, nullptr, 0);
    return;
  }
  Record("frame %u (%u, %u)", n, capSize, size);
  // In a dual stream the capture picture comes first and the viewfinder picture second, whereas a
  // single stream passes its viewfinder picture first.
  Complete(m.videoCallback, m.completionResult, capStore, capSize, store, size);
}

void StartStream(bool dual, const HAL_CAM_DualStream_st& s, HAL_CAM_Callback_t cb) {
  Model& m = M();
  // Ends a running stream before its timer pointer is overwritten. The fields FrameDue reads are
  // then filled in before the new timer is created.
  StopStream();
  m.dual = dual;
  m.stream = s;
  m.videoCallback = cb;
  m.frame = -1;
  m.streaming = true;
  // The rate is read only here, so a change during a stream applies from the next start. At 15
  // frames a second the period is 1024 / 15 = 68 ticks. Both lower limits of 1 matter: one
  // prevents division by zero, the other a period of 0 for rates above 1024.
  const int64_t fps = std::max<int64_t>(1, Setting(ACTION_CAM_SetFrameRate, 15));
  const KnTick period = static_cast<KnTick>(std::max<int64_t>(1, 1024 / fps));
  m.timer = KnCreateTimer("CamFrame", FrameDue, 0, period, period, true);
  KnSetTimerBackground(m.timer, true);
}

// A still picture (injected interrupt).
void PictureDue(void* arg) {
  Model& m = M();
  // A newer request has raised the generation, so the interrupt of an older one finds a mismatch
  // and returns without a callback.
  if (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arg)) != m.generation || m.stalled) return;
  uint32_t w = 0, h = 0;
  CamKitSizeOf(m.capture.sizeIndex, &w, &h);
  // Still pictures are always drawn as frame 0, so their expected content does not depend on how
  // long a stream ran. A raw capture ignores the format field.
  const uint32_t size = m.raw ? DrawRaw(0, w, h, m.capture.picture, m.capture.room)
                              : Draw(m.capture.format, 0, w, h, m.capture.picture, m.capture.room);
  uint32_t thumb = 0;
  if (m.thumbnail)
    thumb = Draw(m.capture.thumbFormat, 0, m.capture.thumbWidth, m.capture.thumbHeight,
                 m.capture.thumbBuffer, m.capture.thumbRoom);
  // A thumbnail that cannot be drawn fails the whole capture, even when the main picture
  // succeeded.
  if (size == 0 || (m.thumbnail && thumb == 0)) {
    Record("picture refused");
    Complete(m.imageCallback, HAL_CAM_ERROR_INTERNAL_ERROR, nullptr, 0, nullptr, 0);
    return;
  }
  Record("picture (%u, %u)", size, thumb);
  Complete(m.imageCallback, m.completionResult, m.capture.picture, size,
           m.thumbnail ? m.capture.thumbBuffer : nullptr, thumb);
}

// The picture is drawn when the interrupt arrives, not here, so a zoom or effect set in between
// still shows in it.
void SchedulePicture(HAL_CAM_Callback_t cb) {
  Model& m = M();
  m.imageCallback = cb;
  ++m.generation;
  KnInject(KnGetTicks() + kCaptureTicks, PictureDue,
           reinterpret_cast<void*>(static_cast<uintptr_t>(m.generation)));
}

// Relies on JPEG having the highest format number; a format numbered after it would be refused.
bool KnownFormat(uint32_t format) { return format <= CamDataFmtJPEG; }

HAL_CAM_Result_en_t Capture(int action, HAL_CAM_Capture_st* c, HAL_CAM_Callback_t cb) {
  Model& m = M();
  uint32_t w, h;
  if (action == ACTION_CAM_CaptureImageThumb)
    Record("HAL_CAM_Ctrl(%d, size %u, fmt %u, sensor %u, room %u, thumb %ux%u fmt %u)", action,
           c->sizeIndex, c->format, c->sensor, c->room, c->thumbWidth, c->thumbHeight,
           c->thumbFormat);
  else
    Record("HAL_CAM_Ctrl(%d, size %u, fmt %u, sensor %u, room %u)", action, c->sizeIndex, c->format,
           c->sensor, c->room);
  HAL_CAM_Result_en_t failed;
  if (Fails(action, &failed)) return failed;
  if (!CamKitSizeOf(c->sizeIndex, &w, &h) || !KnownFormat(c->format) || c->picture == nullptr)
    return HAL_CAM_ERROR_INTERNAL_ERROR;
  if (action == ACTION_CAM_CaptureImageThumb &&
      (c->thumbBuffer == nullptr || !KnownFormat(c->thumbFormat)))
    return HAL_CAM_ERROR_INTERNAL_ERROR;
  // Reached only after the checks, so a refused capture leaves a running stream alone.
  StopStream();
  // The record is copied and may go away after the call, but the buffers it points to must last
  // until the callback.
  m.capture = *c;
  m.thumbnail = action == ACTION_CAM_CaptureImageThumb;
  m.raw = action == ACTION_CAM_CaptureRaw;
  SchedulePicture(cb);
  return HAL_CAM_SUCCESS;
}

HAL_CAM_Result_en_t Next(int action, HAL_CAM_Next_st* n, HAL_CAM_Callback_t cb) {
  Model& m = M();
  if (action == ACTION_CAM_CaptureNextThumb)
    Record("HAL_CAM_Ctrl(%d, room %u, thumb room %u)", action, n->room, n->thumbRoom);
  else
    Record("HAL_CAM_Ctrl(%d, room %u)", action, n->room);
  HAL_CAM_Result_en_t failed;
  if (Fails(action, &failed)) return failed;
  // The stored picture pointer is null until a capture has been accepted, which is how a "next"
  // request without a predecessor is refused.
  if (m.capture.picture == nullptr || n->picture == nullptr) return HAL_CAM_ERROR_INTERNAL_ERROR;
  // Only the buffers and their room change; size, format, thumbnail dimensions and the raw flag
  // carry over from the earlier capture.
  m.capture.picture = n->picture;
  m.capture.room = n->room;
  // A missing thumbnail buffer merely switches the thumbnail off here, whereas Capture refuses the
  // request.
  m.thumbnail = action == ACTION_CAM_CaptureNextThumb && n->thumbBuffer != nullptr;
  m.capture.thumbBuffer = n->thumbBuffer;
  m.capture.thumbRoom = n->thumbRoom;
  SchedulePicture(cb);
  return HAL_CAM_SUCCESS;
}

}  // namespace

// ---- Calls ----------------------------------------------------------------------------------

HAL_CAM_Result_en_t HAL_CAM_Init(uint32_t sensor) {
  Record("HAL_CAM_Init(%u)", sensor);
  // Unlike an injected failure, this result stays in force until it is set again or the model is
  // reset.
  return M().initResult;
}

// The action alone decides which struct `record` is cast to, so the two must match; actions
// without a case of their own take a HAL_CAM_Value_st. Each path records the call before it can
// fail.
HAL_CAM_Result_en_t HAL_CAM_Ctrl(int action, void* record, HAL_CAM_Callback_t callback) {
  Model& m = M();
  if (record == nullptr) {
    Record("HAL_CAM_Ctrl(%d, null)", action);
    return HAL_CAM_ERROR_INTERNAL_ERROR;
  }
  HAL_CAM_Result_en_t failed;
  switch (action) {
    case ACTION_CAM_SetPower: {
      auto* p = static_cast<HAL_CAM_Power_st*>(record);
      Record("HAL_CAM_Ctrl(0, sensor %u, on %u)", p->sensor, p->on);
      if (Fails(action, &failed)) return failed;
      // Guards the two-element powered array against a larger sensor number.
      if (p->sensor > 1) return HAL_CAM_ERROR_INTERNAL_ERROR;
      m.powered[p->sensor] = p->on != 0;
      if (p->on == 0) StopStream();
      return HAL_CAM_SUCCESS;
    }
    case ACTION_CAM_StartViewfinder: {
      auto* s = static_cast<HAL_CAM_Stream_st*>(record);
      Record("HAL_CAM_Ctrl(6, size %u, fmt %u, sensor %u)", s->sizeIndex, s->format, s->sensor);
      if (Fails(action, &failed)) return failed;
      uint32_t w, h;
      // RawBytes gives 0 for JPEG, so the viewfinder accepts uncompressed formats only.
      if (!CamKitSizeOf(s->sizeIndex, &w, &h) || RawBytes(s->format, w, h) == 0 ||
          s->store1 == nullptr || s->store2 == nullptr)
        return HAL_CAM_ERROR_INTERNAL_ERROR;
      // A single stream is stored in the dual record with its capture fields left zero, so
      // FrameDue works from one kind of record.
      HAL_CAM_DualStream_st d{};
      d.sizeIndex = s->sizeIndex;
      d.format = s->format;
      d.sensor = s->sensor;
      d.store1 = s->store1;
      d.store2 = s->store2;
      d.storeSize = s->storeSize;
      StartStream(false, d, callback);
      return HAL_CAM_SUCCESS;
    }
    case ACTION_CAM_StartDualStream: {
      auto* s = static_cast<HAL_CAM_DualStream_st*>(record);
      Record("HAL_CAM_Ctrl(8, size %u, fmt %u, sensor %u, main size %u, main fmt %u)",
             s->capSizeIndex, s->capFormat, s->sensor, s->sizeIndex, s->format);
      if (Fails(action, &failed)) return failed;
      uint32_t w, h, cw, ch;
      if (!CamKitSizeOf(s->sizeIndex, &w, &h) || !CamKitSizeOf(s->capSizeIndex, &cw, &ch) ||
          RawBytes(s->format, w, h) == 0 || RawBytes(s->capFormat, cw, ch) == 0 ||
          s->store1 == nullptr || s->store2 == nullptr || s->capStore1 == nullptr ||
          s->capStore2 == nullptr)
        return HAL_CAM_ERROR_INTERNAL_ERROR;
      StartStream(true, *s, callback);
      return HAL_CAM_SUCCESS;
    }
    case ACTION_CAM_CaptureImage:
    case ACTION_CAM_CaptureImageThumb:
    case ACTION_CAM_CaptureRaw:
      return Capture(action, static_cast<HAL_CAM_Capture_st*>(record), callback);
    case ACTION_CAM_CaptureNext:
    case ACTION_CAM_CaptureNextThumb:
      return Next(action, static_cast<HAL_CAM_Next_st*>(record), callback);
    case ACTION_CAM_GetFocusStatus: {
      auto* f = static_cast<HAL_CAM_FocusStatus_st*>(record);
      Record("HAL_CAM_Ctrl(19, %u)", f->sensor);
      if (Fails(action, &failed)) return failed;
      f->status = m.focusStatus;
      std::memcpy(f->region, m.region.region, sizeof f->region);
      return HAL_CAM_SUCCESS;
    }
    case ACTION_CAM_SetFocusRegion: {
      auto* f = static_cast<HAL_CAM_FocusRegion_st*>(record);
      const uint8_t* r = f->region;
      Record("HAL_CAM_Ctrl(20, region %u %u %u %u %u %u %u %u %u, %u)", r[0], r[1], r[2], r[3],
             r[4], r[5], r[6], r[7], r[8], f->sensor);
      if (Fails(action, &failed)) return failed;
      m.region = *f;
      return HAL_CAM_SUCCESS;
    }
    case ACTION_CAM_GetFocusControl:
    case ACTION_CAM_SetFocusControl: {
      auto* f = static_cast<HAL_CAM_FocusControl_st*>(record);
      if (action == ACTION_CAM_GetFocusControl) {
        Record("HAL_CAM_Ctrl(21, %u)", f->sensor);
        if (Fails(action, &failed)) return failed;
        // Copying the whole struct would overwrite the caller's sensor number, so it is saved and
        // put back.
        const uint32_t sensor = f->sensor;
        *f = m.focus;
        f->sensor = sensor;
        return HAL_CAM_SUCCESS;
      }
      Record("HAL_CAM_Ctrl(22, mode %u, steps %u, index %u, %u)", f->mode, f->steps, f->stepIndex,
             f->sensor);
      if (Fails(action, &failed)) return failed;
      m.focus = *f;
      return HAL_CAM_SUCCESS;
    }
    default: {
      auto* v = static_cast<HAL_CAM_Value_st*>(record);
      Record("HAL_CAM_Ctrl(%d, %u, %u)", action, v->value, v->sensor);
      if (Fails(action, &failed)) return failed;
      if (action == ACTION_CAM_Stop) {
        StopStream();
        gSensorEffect = 0;
        return HAL_CAM_SUCCESS;
      }
      if (action == ACTION_CAM_SetImageEffect)
        gSensorEffect = v->value == 1 || v->value == 10 || v->value == 11 ? 1 : 0;
      // Comes after the failure check, so a call that was made to fail keeps the earlier value.
      m.settings[action] = v->value;
      if (action >= 0 && static_cast<uint32_t>(action) < kRegisters) m.regs[action] = v->value;
      return HAL_CAM_SUCCESS;
    }
  }
}

uint32_t HAL_CAM_DumpRegisters(uint32_t* out, uint32_t words) {
  Record("HAL_CAM_DumpRegisters");
  // Copies at most 64 words and returns how many; a null `out` is still traced but gives 0.
  const uint32_t n = std::min(words, kRegisters);
  if (out != nullptr) std::memcpy(out, M().regs, n * sizeof(uint32_t));
  return out != nullptr ? n : 0;
}

// ---- Test side --------------------------------------------------------------------------------

std::vector<std::string> CamKitCalls(size_t fromMark) {
  std::vector<std::string> out;
  for (size_t i = fromMark; i < M().trace.size(); ++i) out.push_back(M().trace[i].call);
  return out;
}

// Take a mark before a step and pass it to CamKitCalls afterwards to get only the lines that step
// added.
size_t CamKitMark() { return M().trace.size(); }

std::vector<std::string> CamKitCallsStarting(const std::string& prefix, size_t fromMark) {
  std::vector<std::string> out;
  for (const std::string& c : CamKitCalls(fromMark))
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

uint32_t CamKitTickAt(size_t index) { return index < M().trace.size() ? M().trace[index].tick : 0; }

void CamKitReset() {
  // Must come before the assignment, which would otherwise lose the pointer to the running timer.
  // The trace is emptied too, so earlier marks no longer apply.
  StopStream();
  M() = Model();
}

bool CamKitPowered(uint32_t sensor) { return sensor < 2 && M().powered[sensor]; }
bool CamKitStreaming() { return M().streaming; }
int64_t CamKitSetting(int action) { return Setting(action, -1); }
int64_t CamKitLastFrame() { return M().frame; }

void CamKitFailNext(int action, int result) { M().failNext[action] = result; }
// Lets the sensor calls in CamSensor.cpp draw on the same failure table under their own action
// numbers, which start at 100.
bool CamKitTakeFailure(int action, int* result) { return Fails(action, result); }
// The line goes in as an argument, not as the format, so a percent sign in it stays plain text.
void CamKitNote(const char* line) { Record("%s", line); }
uint32_t CamKitLastJpegSize() { return M().lastJpegSize; }
void CamKitSetInitResult(int result) { M().initResult = result; }
void CamKitSetStalled(bool stalled) { M().stalled = stalled; }
void CamKitSetCompletionResult(int result) { M().completionResult = result; }
void CamKitSetFocusStatus(uint32_t status) { M().focusStatus = status; }

// Draws nothing and leaves the frame number alone: the stream's callback simply gets the last
// stored buffers again, with the completion result set at this moment.
void CamKitRepeatCompletion() {
  Model& m = M();
  Record("repeated completion");
  if (m.videoCallback != nullptr)
    m.videoCallback(m.completionResult, m.lastFirst, m.lastFirstSize, m.lastSecond,
                    m.lastSecondSize);
}

// The moduli keep luma in 16..235 and chroma in 16..239. For n 1, sx 10, sy 4: y = 16 + 46 = 62, u
// = 16 + 31 = 47 and v = 16 + 21 = 37. Halved coordinates give each 2 x 2 block of the source one
// chroma value.
CamKitYuv CamKitPatternYuv(uint32_t n, uint32_t sx, uint32_t sy) {
  const uint32_t bx = sx / 2, by = sy / 2;
  CamKitYuv p;
  p.y = static_cast<uint8_t>(16 + (sx * 3 + sy * 2 + n * 8) % 220);
  p.u = static_cast<uint8_t>(16 + (bx * 5 + by + n * 4) % 224);
  p.v = static_cast<uint8_t>(16 + (by * 7 + bx + n * 2) % 224);
  return p;
}

// Chroma coordinates are rounded down to even before zooming, so a 2 x 2 block of the output
// shares its chroma at any zoom, as the subsampled formats need. Effect 1 gives grey through
// neutral chroma 128, effect 3 inverts (y 62 becomes 193), and other values change nothing.
CamKitYuv CamKitPixel(uint32_t n, uint32_t x, uint32_t y, uint32_t zoom, uint32_t effect) {
  CamKitYuv luma = CamKitPatternYuv(n, x * zoom / 256, y * zoom / 256);
  CamKitYuv chroma = CamKitPatternYuv(n, (x & ~1u) * zoom / 256, (y & ~1u) * zoom / 256);
  CamKitYuv p{luma.y, chroma.u, chroma.v};
  if (effect == 1) p.u = p.v = 128;
  if (effect == 3)
    p = {static_cast<uint8_t>(255 - p.y), static_cast<uint8_t>(255 - p.u),
         static_cast<uint8_t>(255 - p.v)};
  return p;
}

// Keeps the top 5, 6 and 5 bits: r 200, g 100, b 50 become 25, 25 and 6, packed as 52006.
uint16_t CamKitRgb565(CamKitYuv yuv) {
  uint8_t r, g, b;
  Rgb(yuv, &r, &g, &b);
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// An unknown index leaves both outputs untouched, so callers that ignore the result start them at
// 0.
bool CamKitSizeOf(uint32_t sizeIndex, uint32_t* width, uint32_t* height) {
  for (const IndexSize& s : kSizes) {
    if (s.index == sizeIndex) {
      *width = s.w;
      *height = s.h;
      return true;
    }
  }
  return false;
}
