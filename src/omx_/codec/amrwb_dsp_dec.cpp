// The AMR-WB decoder module on the DSP ("AMR-WB DSP Decoder") over the
// DSP's generic decoder (dsp_codec.h, codec 3). It serves one stream at a
// time: its state is file-scope. One frame call hands one AMR-WB frame to
// the DSP, each byte widened to a 16-bit word in a 2048-byte staging
// buffer, and returns the PCM the DSP produced since the previous call
// (up to 640 samples at 16000 Hz mono).
//
// property(1) sets the DSP decoder's bit rate before open; the decoder
// component gives it the band mode's index.
//
// Relies on the DSP codec path and the framework's heap.
#include <cstring>

#include "OMX_OSAL.h"
#include "codec_module.h"
#include "dsp_codec.h"

namespace {

constexpr int kStagingBytes = 2048;
constexpr int kOutSamples = 640;
constexpr int kAmrWbMaxFrameBytes = 61;
// Frame length with its header byte, by frame type (bits 3 to 6).
constexpr int kFrameLength[16] = {18, 24, 33, 37, 41, 47, 51, 59, 61, 6, 1, 1, 1, 1, 1, 1};

struct AmrWbState {
  OMX_U16* staging;  // the frame widened to words
  int bitRate;
  int inputLength;
  int outputBytes;
  int lastSamples;
} gWb;

int AMRWB_dec_module_open() { return 1; }
int AMRWB_dec_module_close() { return 0; }
const char* AMRWB_dec_text_info() { return "AMR-WB DSP Decoder"; }

void* AMRWB_dec_open(codec_status_t* status) {
  if (gWb.staging != nullptr) {  // one stream at a time
    *status = CODEC_FAILED;
    return nullptr;
  }
  SetDecProperty(DSP_DEC_PROPERTY_BITRATE, gWb.bitRate);
  if (Dsp_Dec_Open(DSP_DEC_CODEC_AMRWB) != 0) {
    *status = CODEC_FAILED;
    return nullptr;
  }
  gWb.staging = static_cast<OMX_U16*>(OMX_OSAL_Malloc(kStagingBytes));
  if (gWb.staging == nullptr) {
    Dsp_Dec_Close();
    *status = CODEC_FAILED;
    return nullptr;
  }
  gWb.inputLength = 0;
  gWb.outputBytes = 0;
  gWb.lastSamples = 0;
  *status = CODEC_SUCCESS;
  return gWb.staging;
}

bool Valid(void* handle) { return handle != nullptr && handle == gWb.staging; }

int AMRWB_dec_close(void* handle, codec_status_t* status) {
  if (!Valid(handle)) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  Dsp_Dec_Close();
  OMX_OSAL_Free(gWb.staging);
  gWb.staging = nullptr;
  *status = CODEC_SUCCESS;
  return 0;
}

int AMRWB_dec_frame(void* handle, const OMX_U8* in, OMX_S16* out, codec_status_t* status) {
  if (!Valid(handle)) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  gWb.lastSamples = 0;
  if (in == nullptr || out == nullptr || gWb.inputLength <= 0) {
    *status = CODEC_FAILED;
    return 0;
  }
  const int length = kFrameLength[(in[0] >> 3) & 0x0F];
  if (length > gWb.inputLength) {
    *status = CODEC_FAILED;  // a frame cut short: nothing past the input is read
    return 0;
  }
  for (int i = 0; i < length; ++i) gWb.staging[i] = in[i];  // (byte, 0)
  int capacity = kOutSamples;
  if (gWb.outputBytes > 0 && gWb.outputBytes / 2 < capacity) capacity = gWb.outputBytes / 2;
  const int samples =
      Dsp_Dec_Frame(reinterpret_cast<const UInt8*>(gWb.staging), length * 2, out, capacity);
  gWb.lastSamples = samples < 0 ? 0 : samples;
  *status = CODEC_SUCCESS;
  return length;
}

int AMRWB_dec_property(void* /*handle*/, int kind, int value) {
  switch (kind) {
    case CODEC_PROP_PARAMETER:
      gWb.bitRate = value;
      return 0;
    case CODEC_PROP_INPUT_BYTES:
      gWb.inputLength = value;
      return 0;
    case CODEC_PROP_OUTPUT_SIZE:
      gWb.outputBytes = value;
      return 0;
    default:
      return 0;
  }
}

int AMRWB_dec_framesize(void* handle, codec_status_t* status) {
  *status = Valid(handle) ? CODEC_SUCCESS : CODEC_INVALID_HANDLE;
  return gWb.lastSamples;
}

int AMRWB_dec_maxbytes(void* handle, codec_status_t* status) {
  *status = Valid(handle) ? CODEC_SUCCESS : CODEC_INVALID_HANDLE;
  return kAmrWbMaxFrameBytes;
}

int AMRWB_dec_samplingfrequency(void* handle, codec_status_t* status) {
  *status = Valid(handle) ? CODEC_SUCCESS : CODEC_INVALID_HANDLE;
  return AMR_WB_RATE;
}

int AMRWB_dec_numchannels(void* handle, codec_status_t* status) {
  *status = Valid(handle) ? CODEC_SUCCESS : CODEC_INVALID_HANDLE;
  return 1;
}

int AMRWB_dec_header(void* handle, const OMX_U8* /*data*/, codec_status_t* status) {
  *status = Valid(handle) ? CODEC_FAILED : CODEC_INVALID_HANDLE;
  return -1;
}

const audio_dec_func_table_t kAmrWbTable = {
    AMRWB_dec_module_open, AMRWB_dec_module_close,      AMRWB_dec_text_info,   AMRWB_dec_open,
    AMRWB_dec_close,       AMRWB_dec_framesize,         AMRWB_dec_maxbytes,    AMRWB_dec_frame,
    AMRWB_dec_property,    AMRWB_dec_samplingfrequency, AMRWB_dec_numchannels, AMRWB_dec_header,
};

}  // namespace

const audio_dec_func_table_t* get_amrwb_dsp_dec_func_table() { return &kAmrWbTable; }
