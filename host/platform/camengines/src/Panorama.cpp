// The panorama engine model (Panorama.h).
#include "camengines/Panorama.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Counts preview frames to report a made-up position, keeps copies of captured luma planes and
// joins them into one grey picture. The calls form a sequence held in the engine's flags: sizes
// are set, the engine is started, a capture is begun, frames are added and the capture is ended,
// after which stitching is called until progress reaches 100 and the picture can be fetched. A
// call made too early gives -3. The engine and its buffers live on the heap, not in the block
// passed to px_init.
struct Engine {
  PX_MEMFUNCS mem;
  uint32_t captureW = 0, captureH = 0, maxFrames = 0;
  bool started = false, capturing = false, ended = false;
  uint32_t handled = 0;
  std::vector<std::vector<uint8_t>> frames;  // added luma planes
  int32_t progress = 0;
  std::vector<uint16_t> panorama;
};

Engine* Of(PX_INSTANCE i) { return static_cast<Engine*>(i); }

}  // namespace

uint32_t px_getMinBlockSize(uint32_t width, uint32_t height, uint32_t, uint32_t maxFrames) {
  return width * height * 2 * (maxFrames + 1);
}

int32_t px_init(const PX_MEMFUNCS* mem, void* block, uint32_t size, PX_INSTANCE* instance) {
  if (mem == nullptr || mem->alloc == nullptr || mem->free == nullptr || block == nullptr ||
      size == 0 || instance == nullptr)
    return -1;
  auto* e = new (std::nothrow) Engine();
  if (e == nullptr) return -2;
  e->mem = *mem;
  *instance = e;
  return 0;
}

const char* px_getVersion() { return "px-model 1.0"; }

int32_t px_setConfigParam(PX_INSTANCE instance, int32_t id, double) {
  return instance != nullptr && id >= 32 && id <= 35 ? 0 : -1;
}

int32_t px_setParams(PX_INSTANCE instance, uint32_t captureW, uint32_t captureH, uint32_t, uint32_t,
                     uint32_t, uint32_t, uint32_t maxFrames, int32_t, double, uint32_t) {
  Engine* e = Of(instance);
  if (e == nullptr || captureW == 0 || captureH == 0 || maxFrames == 0) return -1;
  e->captureW = captureW;
  e->captureH = captureH;
  e->maxFrames = maxFrames;
  return 0;
}

int32_t px_abort(PX_INSTANCE instance) {
  Engine* e = Of(instance);
  if (e == nullptr) return -1;
  // The sizes from px_setParams stay, so px_start can follow directly.
  e->started = e->capturing = e->ended = false;
  e->handled = 0;
  e->frames.clear();
  e->progress = 0;
  return 0;
}

int32_t px_start(PX_INSTANCE instance) {
  Engine* e = Of(instance);
  // captureW is zero until px_setParams succeeds, so this test enforces that order.
  if (e == nullptr || e->captureW == 0) return -3;
  e->started = true;
  return 0;
}

int32_t px_handleFrame(PX_INSTANCE instance, const PX_IMAGE* image, uint32_t, PX_STATUS* status) {
  Engine* e = Of(instance);
  if (e == nullptr || image == nullptr || status == nullptr || image->plane[0] == nullptr)
    return -1;
  if (!e->started) return -3;
  ++e->handled;
  // The count goes up before the phase is taken, so the first frame is 1: frames 1 to 5 give
  // tracking, positioned, steady, tracking, tracking.
  const uint32_t phase = e->handled % 4;
  status->state = phase == 2   ? PX_STATE_POSITIONED
                  : phase == 3 ? PX_STATE_STEADY
                               : PX_STATE_TRACKING;
  status->direction = 1;
  status->destX = int32_t(e->handled * 8);
  status->destY = 0;
  return 0;
}

int32_t px_beginCapture(PX_INSTANCE instance) {
  Engine* e = Of(instance);
  if (e == nullptr || !e->started) return -3;
  e->capturing = true;
  return 0;
}

int32_t px_addFrame(PX_INSTANCE instance, const PX_IMAGE* image, uint32_t, PX_STATUS* status) {
  Engine* e = Of(instance);
  if (e == nullptr || image == nullptr || image->plane[0] == nullptr) return -1;
  if (!e->capturing || e->frames.size() >= e->maxFrames) return -3;
  if (image->width != e->captureW || image->height != e->captureH) return -1;
  // The luma is copied, so the caller may reuse its picture after the call. Rows are taken as
  // exactly width bytes apart, without padding.
  e->frames.emplace_back(image->plane[0], image->plane[0] + size_t(image->width) * image->height);
  if (status != nullptr) status->destX = int32_t(e->frames.size() * e->captureW);
  return 0;
}

int32_t px_endCapture(PX_INSTANCE instance) {
  Engine* e = Of(instance);
  if (e == nullptr || !e->capturing) return -3;
  e->capturing = false;
  e->ended = true;
  return 0;
}

int32_t px_createPanorama(PX_INSTANCE instance, int32_t* progress) {
  Engine* e = Of(instance);
  if (e == nullptr || progress == nullptr) return -1;
  if (!e->ended || e->frames.empty()) return -3;
  // Half of the rest is rounded up so that progress cannot stall: from 0 it goes 50, 75, 88, 94,
  // 97, 99, 100 in seven calls. Further calls stay at 100 and build the picture again.
  e->progress = e->progress >= 99 ? 100 : e->progress + (100 - e->progress + 1) / 2;
  if (e->progress >= 100) {
    e->progress = 100;
    const uint32_t w = e->captureW * uint32_t(e->frames.size()), h = e->captureH;
    e->panorama.assign(size_t(w) * h, 0);
    for (size_t f = 0; f < e->frames.size(); ++f)
      for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < e->captureW; ++x) {
          const uint8_t l = e->frames[f][size_t(y) * e->captureW + x];
          // A row spans all frames: with two frames 320 wide, w is 640 and frame 1 starts row 1 at
          // index 640 + 320 = 960. Luma 200 gives the fields 25, 50 and 25, which pack to 0xCE59.
          e->panorama[size_t(y) * w + f * e->captureW + x] =
              uint16_t(((l >> 3) << 11) | ((l >> 2) << 5) | (l >> 3));
        }
  }
  *progress = e->progress;
  return 0;
}

int32_t px_getPanoramaImage(PX_INSTANCE instance, PX_PANORAMA* image) {
  Engine* e = Of(instance);
  if (e == nullptr || image == nullptr) return -1;
  if (e->panorama.empty()) return -3;
  image->width = e->captureW * uint32_t(e->frames.size());
  image->height = e->captureH;
  // The pixels are lent, not copied: use them before px_free or another px_createPanorama call.
  image->pixels = e->panorama.data();
  return 0;
}

int32_t px_free(PX_INSTANCE instance) {
  delete Of(instance);
  return 0;
}
