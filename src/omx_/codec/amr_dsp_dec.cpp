// The AMR-NB decoder module on the DSP ("GSM AMR Decoder") over the DSP
// codec path (dsp_codec.h). It serves one stream at a time: its state is
// file-scope and open returns the fixed handle 0x123ABCD.
//
// A new packet (the input of one frame call) is cut into whole AMR frames
// by their header bytes, and all of them go to the DSP at once. The DSP
// answers later, so a call that gets no PCM polls it a few times; each
// 160-sample block that comes back accounts for one frame, whose bytes are
// then reported consumed. Frames the DSP has taken but not answered yet
// keep the packet open: the next call (given the rest of the input) only
// polls. The output starts with the DSP path's 80 ms of silence.
//
// Relies on the DSP codec path, the audio voice driver's AMR frame lengths
// and the chip kit's sleep.
#include "audio_amr.h"
#include "chipkit/ChipKit.h"
#include "codec_module.h"
#include "dsp_codec.h"

namespace {

void* const kAmrHandle = reinterpret_cast<void*>(0x123ABCD);
constexpr int kDspBufferHint = 128;
constexpr int kAmrNbMaxFrameBytes = 32;
constexpr int kPollTries = 17;
constexpr Ticks_t kPollTicks = 5;

enum : int { kPacketNew = 1, kPacketOpen = 2 };
enum : int { kDecClosed = 0, kDecOpen = 1, kDecDecoding = 2 };

struct AmrDspState {
  int decoderState;
  int packetState;
  int inputLength;  // bytes given by property(2)
  int outputBytes;  // the output buffer's size, by property(4)
  int pendingFrames;
} gAmr;

// The bytes of the first `frames` whole frames of `in` (at most `length`
// bytes), and in `counted` how many there were.
int FrameBytes(const OMX_U8* in, int length, int frames, int* counted) {
  int pos = 0, n = 0;
  while (n < frames && pos < length) {
    const int len = (int)Audio_AMR_GetFrameLength(in[pos]);
    if (len == 0 || pos + len > length) break;
    pos += len;
    ++n;
  }
  if (counted != nullptr) *counted = n;
  return pos;
}

int amrDspDec_module_open() { return 1; }
int amrDspDec_module_close() { return 0; }
const char* amrDspDec_text_info() { return "GSM AMR Decoder"; }

void* amrDspDec_open(codec_status_t* status) {
  gAmr = AmrDspState{kDecClosed, kPacketNew, 0, 0, 0};
  if (AMR_NB_Dsp_Dec_Open(kDspBufferHint) != 0) {
    *status = CODEC_FAILED;
    return nullptr;
  }
  gAmr.decoderState = kDecOpen;
  *status = CODEC_SUCCESS;
  return kAmrHandle;
}

int amrDspDec_close(void* handle, codec_status_t* status) {
  if (handle != kAmrHandle || gAmr.decoderState == kDecClosed) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  AMR_NB_Dsp_Dec_Close();
  gAmr.decoderState = kDecClosed;
  *status = CODEC_SUCCESS;
  return 0;
}

int amrDspDec_frame(void* handle, const OMX_U8* in, OMX_S16* out, codec_status_t* status) {
  if (handle != kAmrHandle || gAmr.decoderState == kDecClosed) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  if (out == nullptr) {
    *status = CODEC_FAILED;
    return 0;
  }
  const int capacity = gAmr.outputBytes / 2;
  const int length = in != nullptr ? gAmr.inputLength : 0;
  int samples = 0;
  if (gAmr.packetState == kPacketNew) {
    int frames = 0;
    const int bytes = FrameBytes(in, length, length, &frames);
    gAmr.pendingFrames = frames;
    samples = AMR_NB_Dsp_Dec_Frame(frames > 0 ? in : nullptr, bytes, out, capacity, frames);
    gAmr.decoderState = kDecDecoding;
  }
  for (int i = 0; samples == 0 && gAmr.pendingFrames > 0 && i < kPollTries; ++i) {
    if (i > 0 || gAmr.packetState == kPacketNew) OSTASK_Sleep(kPollTicks);
    samples = AMR_NB_Dsp_Dec_Frame(nullptr, 0, out, capacity, gAmr.pendingFrames);
  }
  if (samples == 0) {
    // Nothing came back: the pending frames are given up.
    const int dropped = FrameBytes(in, length, gAmr.pendingFrames, nullptr);
    gAmr.pendingFrames = 0;
    gAmr.packetState = kPacketNew;
    *status = CODEC_NO_OUTPUT;
    return dropped;
  }
  int done = samples / AMR_NB_FRAME_SAMPLES;
  if (done > gAmr.pendingFrames) done = gAmr.pendingFrames;
  const int consumed = FrameBytes(in, length, done, nullptr);
  gAmr.pendingFrames -= done;
  gAmr.packetState = gAmr.pendingFrames > 0 ? kPacketOpen : kPacketNew;
  *status = CODEC_SUCCESS;
  return consumed;
}

int amrDspDec_property(void* /*handle*/, int kind, int value) {
  switch (kind) {
    case CODEC_PROP_INPUT_BYTES:
      gAmr.inputLength = value < 0 ? 0 : value;
      return 0;
    case CODEC_PROP_OUTPUT_SIZE:
      gAmr.outputBytes = value < 0 ? 0 : value;
      return 0;
    case CODEC_PROP_RESET:
      // After a seek the frames still pending belong to the old position.
      gAmr.pendingFrames = 0;
      gAmr.packetState = kPacketNew;
      return 0;
    default:
      return 0;
  }
}

int amrDspDec_framesize(void* handle, codec_status_t* status) {
  *status = handle == kAmrHandle ? CODEC_SUCCESS : CODEC_INVALID_HANDLE;
  return AMR_NB_GetFrameSizeInSamples();
}

int amrDspDec_maxbytes(void* handle, codec_status_t* status) {
  *status = handle == kAmrHandle ? CODEC_SUCCESS : CODEC_INVALID_HANDLE;
  return kAmrNbMaxFrameBytes;
}

int amrDspDec_samplingfrequency(void* handle, codec_status_t* status) {
  *status = handle == kAmrHandle ? CODEC_SUCCESS : CODEC_INVALID_HANDLE;
  return 8000;
}

int amrDspDec_numchannels(void* handle, codec_status_t* status) {
  *status = handle == kAmrHandle ? CODEC_SUCCESS : CODEC_INVALID_HANDLE;
  return 1;
}

// AMR frames carry their own mode: there is no configuration to take.
int amrDspDec_header(void* handle, const OMX_U8* /*data*/, codec_status_t* status) {
  *status = handle == kAmrHandle ? CODEC_FAILED : CODEC_INVALID_HANDLE;
  return -1;
}

const audio_dec_func_table_t kAmrDspTable = {
    amrDspDec_module_open, amrDspDec_module_close,      amrDspDec_text_info,   amrDspDec_open,
    amrDspDec_close,       amrDspDec_framesize,         amrDspDec_maxbytes,    amrDspDec_frame,
    amrDspDec_property,    amrDspDec_samplingfrequency, amrDspDec_numchannels, amrDspDec_header,
};

}  // namespace

const audio_dec_func_table_t* get_amr_dsp_dec_func_table() { return &kAmrDspTable; }
