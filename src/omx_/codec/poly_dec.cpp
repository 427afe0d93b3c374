// The polyphonic ringer decoder module ("Poly Ringer Decoder") over the
// ringer task (poly.h) in PCM output mode: the synthesised melody comes
// back as 22050 Hz mono PCM.
//
// The first frame call copies the whole melody (the input stays the
// caller's: nothing is reported consumed, and the decoder component sends
// the same buffer again until the end), switches the ringer to PCM output
// and starts it. Every call then waits for the ringer's "PCM ready"
// notification (the event "PolyPCMAvailable", at most 1000 ticks) and
// takes what the PCM ring holds; after a time-out it gives silence so that
// playback keeps its pace. Once the ringer reports the end and the ring is
// empty, frame reports end of stream (status 7).
//
// The ringer plays one melody at a time; the record of the play in
// progress is the one its callbacks reach.
//
// Relies on the ringer task, the audio hardware's path switch, the chip
// kit's events, sleep and serial trace, and the framework's heap.
#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitSerial.h"
#include "chipkit/KitSync.h"
#include "codec_module.h"
#include "poly.h"

// The audio hardware's path switch (audio/AudioKit.h, whose header also
// declares the audio manager's view of the ringer and so cannot share a
// unit with the ringer's own).
struct AudioCodecPath_t {
  UInt8 path;
  UInt8 on;
};
void configure_path(const AudioCodecPath_t* path);

namespace {

constexpr int kPresetOutputBytes = 0x6000;  // 24576
constexpr int kMaxPcmBytes = 24576;
constexpr int kMaxSilenceBytes = 44100;
constexpr Ticks_t kFirstPcmTicks = 2000;
constexpr Ticks_t kPcmTicks = 1000;
constexpr int kReadyMax = 3;
constexpr Ticks_t kStopPollTicks = 2;
constexpr int kStopPolls = 500;

enum : OMX_U32 { kRunning = 1u << 0, kEnded = 1u << 1 };

struct poly_dec_t {
  OMX_S32 inputLength;
  OMX_S32 outputLength;  // the output buffer's bytes (property 4)
  OMX_U32 started;
  OMX_U8* melody;  // the copy the ringer plays
  volatile OMX_U32 flags;
  Event_t event;  // "PolyPCMAvailable"
  volatile OMX_S32 ready;
  OMX_S32 lastBytes;  // PCM bytes the last frame produced
};

bool gPathRouted = false;
poly_dec_t* gPlaying = nullptr;  // the record the ringer's callbacks reach

void Signal(poly_dec_t* d) {
  if (d->event != nullptr) OSEVENT_SetDebug(d->event, __FILE__, __LINE__);
}

// The ringer's PCM client: a block ready (kind 2) or the end (kind 4).
void PCMAvailableCB(void* arg, int kind) {
  auto* d = static_cast<poly_dec_t*>(arg);
  if (d == nullptr || d != gPlaying) return;
  if (kind == POLY_NOTIFY_PCM) {
    if (d->ready < kReadyMax) d->ready = d->ready + 1;
    Signal(d);
  } else if (kind == POLY_NOTIFY_END) {
    d->flags = d->flags | kEnded;
    Signal(d);
  }
}

// The ringer's end callback: a melody it could not open ends the play as
// the end notification does.
void PolyCallback(int /*reason*/) {
  poly_dec_t* d = gPlaying;
  if (d == nullptr) return;
  d->flags = d->flags | kEnded;
  Signal(d);
}

int polydec_module_open() {
  if (!gPathRouted) {
    const AudioCodecPath_t poly = {1, 1};
    configure_path(&poly);
    gPathRouted = true;
  }
  return 1;
}
int polydec_module_close() { return 0; }
const char* polydec_text_info() { return "Poly Ringer Decoder"; }

void* polydec_open(codec_status_t* status) {
  auto* d = static_cast<poly_dec_t*>(OMX_OSAL_Malloc(sizeof(poly_dec_t)));
  if (d == nullptr) {
    *status = CODEC_NO_MEMORY;
    return nullptr;
  }
  std::memset(d, 0, sizeof *d);
  d->outputLength = kPresetOutputBytes;
  *status = CODEC_SUCCESS;
  return d;
}

// Waits (bounded) until the ringer has stopped, so that it no longer reads
// the melody copy.
void WaitStopped() {
  for (int i = 0; i < kStopPolls && POLY_GetState() != POLY_STATE_STOPPED; ++i)
    OSTASK_Sleep(kStopPollTicks);
}

int polydec_close(void* handle, codec_status_t* status) {
  auto* d = static_cast<poly_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  if (d->started) {
    POLY_Stop();
    WaitStopped();
  }
  if (gPlaying == d) {
    Poly_SetOutMode(POLY_OUT_DSP, nullptr, nullptr);
    gPlaying = nullptr;
  }
  if (d->melody != nullptr) OMX_OSAL_Free(d->melody);
  if (d->event != nullptr) OSEVENT_DestroyDebug(d->event, __FILE__, __LINE__);
  OMX_OSAL_Free(d);
  *status = CODEC_SUCCESS;
  return 0;
}

// Copies the melody and starts the ringer on it; false when it cannot.
bool Start(poly_dec_t* d, const OMX_U8* melody) {
  if (gPlaying != nullptr || d->inputLength <= 0) return false;
  d->melody = static_cast<OMX_U8*>(OMX_OSAL_Malloc((OMX_U32)d->inputLength));
  d->event = OSEVENT_CreateDebug("PolyPCMAvailable", __FILE__, __LINE__);
  if (d->melody == nullptr || d->event == nullptr) return false;
  std::memcpy(d->melody, melody, (size_t)d->inputLength);
  gPlaying = d;
  // The event exists before the ringer can call back.
  Poly_SetOutMode(POLY_OUT_PCM, PCMAvailableCB, d);
  if (!POLY_Start(POLY_RATE, POLY_OUT_PCM, d->melody, (UInt32)d->inputLength, 0, PolyCallback)) {
    Poly_SetOutMode(POLY_OUT_DSP, nullptr, nullptr);
    gPlaying = nullptr;
    return false;
  }
  d->started = 1;
  d->flags = kRunning;
  return true;
}

int polydec_frame(void* handle, const OMX_U8* in, OMX_S16* out, codec_status_t* status) {
  auto* d = static_cast<poly_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  d->lastBytes = 0;
  if (out == nullptr) {
    *status = CODEC_FAILED;
    return 0;
  }
  const bool first = !d->started;
  if (first) {
    if (in == nullptr || !Start(d, in)) {
      SERIAL_TraceOutput("polydec_frame: the ringer did not start\r\n");
      if (d->melody != nullptr) OMX_OSAL_Free(d->melody);
      if (d->event != nullptr) OSEVENT_DestroyDebug(d->event, __FILE__, __LINE__);
      d->melody = nullptr;
      d->event = nullptr;
      *status = CODEC_FAILED;
      return 0;
    }
  }
  const int room = d->outputLength > 0 ? d->outputLength : 0;
  if (!(d->flags & kEnded)) {
    // The first PCM may take the ringer's start-up as well.
    const Ticks_t wait = first ? kFirstPcmTicks : kPcmTicks;
    const bool got = OSEVENT_WaitDebug(d->event, wait, __FILE__, __LINE__) == OSSTATUS_SUCCESS;
    OSEVENT_ClearDebug(d->event, __FILE__, __LINE__);
    if (!got && !(d->flags & kEnded)) {
      // No PCM for a second: silence keeps the output going.
      const int n = (room < kMaxSilenceBytes ? room : kMaxSilenceBytes) & ~1;
      std::memset(out, 0, (size_t)n);
      d->lastBytes = n;
      *status = CODEC_SUCCESS;
      return 0;
    }
  }
  if (d->ready > 0) d->ready = d->ready - 1;
  d->lastBytes = Poly_GetPCMData(out, room < kMaxPcmBytes ? room : kMaxPcmBytes);
  if (d->lastBytes == 0 && (d->flags & kEnded)) {
    d->flags = d->flags & ~kRunning;
    *status = CODEC_END_OF_STREAM;
    return 0;
  }
  *status = CODEC_SUCCESS;
  return 0;
}

int polydec_property(void* handle, int kind, int value) {
  auto* d = static_cast<poly_dec_t*>(handle);
  if (d == nullptr) return 0;
  if (kind == CODEC_PROP_INPUT_BYTES) d->inputLength = value;
  if (kind == CODEC_PROP_OUTPUT_SIZE) d->outputLength = value;
  return 0;
}

int polydec_framesize(void* handle, codec_status_t* status) {
  auto* d = static_cast<poly_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  const bool over = (d->flags & kEnded) && !(d->flags & kRunning);
  *status = over ? CODEC_END_OF_STREAM : CODEC_SUCCESS;
  return d->lastBytes / 2;
}

int polydec_maxbytes(void* handle, codec_status_t* status) {
  auto* d = static_cast<poly_dec_t*>(handle);
  *status = d == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return d == nullptr ? 0 : d->inputLength;
}

int polydec_samplingfrequency(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return POLY_RATE;
}

int polydec_numchannels(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return 1;
}

int polydec_header(void* handle, const OMX_U8* /*data*/, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_FAILED;
  return -1;
}

const audio_dec_func_table_t kPolyTable = {
    polydec_module_open, polydec_module_close,      polydec_text_info,   polydec_open,
    polydec_close,       polydec_framesize,         polydec_maxbytes,    polydec_frame,
    polydec_property,    polydec_samplingfrequency, polydec_numchannels, polydec_header,
};

}  // namespace

const audio_dec_func_table_t* get_poly_dec_func_table() { return &kPolyTable; }
