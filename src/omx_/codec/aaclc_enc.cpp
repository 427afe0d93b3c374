// The AAC-LC encoder module on the DSP ("AAC-LC DSP Encoder"): a thin
// table over the DSP codec path's encoder (dsp_codec.h), which serves one
// stream at a time, so the module's state is file-scope and its handle is
// the fixed value 0xBEEFAACD. property(1) sets the bytes of PCM the next
// frame call hands to the DSP; a frame call returns the ADTS bytes the DSP
// had ready, and reports CODEC_FAILED when it had none (the DSP's first
// full frame of PCM only starts it, and later ones may still be coding).
//
// Relies on the DSP codec path and the serial trace.
#include <cstdint>

#include "chipkit/KitSerial.h"
#include "codec_module.h"
#include "dsp_codec.h"

namespace {

constexpr uintptr_t kAacLcHandle = 0xBEEFAACD;
constexpr int kAacLcFrameSamples = 1024;               // per channel
constexpr int kAacLcMaxBytes = DSP_ENC_OUT_BYTES / 2;  // one coded byte a 16-bit word

bool gOpen = false;
int gBlockBytes = 0;

void* Handle() { return reinterpret_cast<void*>(kAacLcHandle); }

bool Valid(void* handle) { return gOpen && handle == Handle(); }

int aaclc_enc_module_open() { return 1; }
int aaclc_enc_module_close() { return 0; }
const char* aaclc_enc_text_info() { return "AAC-LC DSP Encoder"; }

void* aaclc_enc_open(int rate, int channels, int bitRate, int pcmSource, int /*encodingType*/,
                     codec_status_t* status) {
  SERIAL_TraceOutput("AAC_ENC_DSP aaclc_enc_open \n");
  // The DSP's encoder state is its only one: a second stream would
  // overwrite the first's queues and semaphore.
  if (gOpen) {
    *status = CODEC_FAILED;
    return nullptr;
  }
  const DspEncSettings settings{(UInt32)rate, (UInt32)channels, (UInt32)bitRate, (UInt32)pcmSource};
  if (Dsp_Enc_Open(DSP_ENC_CODEC_AACLC, &settings) != 0) {
    *status = CODEC_FAILED;
    return nullptr;
  }
  gOpen = true;
  gBlockBytes = 0;
  *status = CODEC_SUCCESS;
  return Handle();
}

int aaclc_enc_close(void* handle, codec_status_t* status) {
  if (!Valid(handle)) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  Dsp_Enc_Close();
  gOpen = false;
  *status = CODEC_SUCCESS;
  return 0;
}

int aaclc_enc_framesize(void* handle, codec_status_t* status) {
  *status = Valid(handle) ? CODEC_SUCCESS : CODEC_INVALID_HANDLE;
  return kAacLcFrameSamples;
}

int aaclc_enc_maxbytes(void* handle, codec_status_t* status) {
  *status = Valid(handle) ? CODEC_SUCCESS : CODEC_INVALID_HANDLE;
  return kAacLcMaxBytes;
}

int aaclc_enc_frame(void* handle, const OMX_S16* pcm, OMX_U8* out, codec_status_t* status) {
  if (!Valid(handle)) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  if (pcm == nullptr || out == nullptr) {
    *status = CODEC_FAILED;
    return 0;
  }
  const int n = Dsp_Enc_Frame(pcm, out, gBlockBytes);
  *status = n > 0 ? CODEC_SUCCESS : CODEC_FAILED;
  return n > 0 ? n : 0;
}

// Kind 1: the PCM block size in bytes. Other kinds change nothing.
int aaclc_enc_property(void* handle, int kind, int value) {
  if (!Valid(handle) || kind != CODEC_PROP_PARAMETER) return 0;
  gBlockBytes = value;
  return 1;
}

const audio_enc_func_table_t kAacLcEncTable = {
    aaclc_enc_module_open, aaclc_enc_module_close, aaclc_enc_text_info,
    aaclc_enc_open,        aaclc_enc_close,        aaclc_enc_framesize,
    aaclc_enc_maxbytes,    aaclc_enc_frame,        aaclc_enc_property,
};

}  // namespace

const audio_enc_func_table_t* get_aaclc_enc_func_table() { return &kAacLcEncTable; }
