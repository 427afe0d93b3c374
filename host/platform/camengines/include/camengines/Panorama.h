// Host layer of the platform's demand-paged panorama stitching engine
// (px_), as the camera port's panorama mode drives it with line-packed
// 4:2:0 pictures (format 0: the luma plane, then interleaved chroma).
//
// The engine here is a model with a fixed rhythm a test can follow: after
// px_start, handled frames are counted and the n-th reports state
// PX_STATE_POSITIONED when n % 4 is 2, PX_STATE_STEADY when it is 3 and
// PX_STATE_TRACKING otherwise, moving right (direction 1) 8 pixels a frame.
// Added frames are kept (their luma); each px_createPanorama call stitches
// half of the rest, and the panorama is the added frames' luma side by
// side as grey RGB565.
//
// Results: 0 success; negative codes: -1 a bad argument, -2 no memory,
// -3 a call out of order.
#pragma once

#include <cstdint>

typedef void* (*PX_ALLOC)(uint32_t size);
typedef void (*PX_FREE)(void* p);
struct PX_MEMFUNCS {
  PX_ALLOC alloc;
  PX_FREE free;
};

typedef void* PX_INSTANCE;

struct PX_IMAGE {
  uint32_t width, height;
  uint32_t format;  // 0: line-packed 4:2:0
  const uint8_t* plane[2];
};

enum : int32_t {
  PX_STATE_IDLE = 0,
  PX_STATE_TRACKING = 1,
  PX_STATE_POSITIONED = 2,
  PX_STATE_STEADY = 3
};

struct PX_STATUS {
  int32_t state;
  int32_t direction;
  int32_t destX, destY;
};

struct PX_PANORAMA {
  uint32_t width, height;
  const uint16_t* pixels;  // the engine's RGB565
};

uint32_t px_getMinBlockSize(uint32_t width, uint32_t height, uint32_t format, uint32_t maxFrames);
int32_t px_init(const PX_MEMFUNCS* mem, void* block, uint32_t size, PX_INSTANCE* instance);
const char* px_getVersion();
int32_t px_setConfigParam(PX_INSTANCE instance, int32_t id, double value);
int32_t px_setParams(PX_INSTANCE instance, uint32_t captureW, uint32_t captureH,
                     uint32_t captureFormat, uint32_t frameW, uint32_t frameH, uint32_t frameFormat,
                     uint32_t maxFrames, int32_t direction, double overlap, uint32_t limit);
int32_t px_abort(PX_INSTANCE instance);
int32_t px_start(PX_INSTANCE instance);
int32_t px_handleFrame(PX_INSTANCE instance, const PX_IMAGE* image, uint32_t timeMs,
                       PX_STATUS* status);
int32_t px_beginCapture(PX_INSTANCE instance);
int32_t px_addFrame(PX_INSTANCE instance, const PX_IMAGE* image, uint32_t timeMs,
                    PX_STATUS* status);
int32_t px_endCapture(PX_INSTANCE instance);
// Advances the stitching; *progress 0 to 100.
int32_t px_createPanorama(PX_INSTANCE instance, int32_t* progress);
int32_t px_getPanoramaImage(PX_INSTANCE instance, PX_PANORAMA* image);
int32_t px_free(PX_INSTANCE instance);
