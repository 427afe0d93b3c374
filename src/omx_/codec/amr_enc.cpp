// The AMR-NB encoder module ("AMR-NB Encoder"): the capture path delivers
// AMR frames already coded by the audio device, so this module only copies
// 256 bytes of input a frame. It accepts only 8000 Hz.
#include <cstring>

#include "codec_module.h"

namespace {

constexpr int kAmrCopyBytes = 256;
char gAmrEncHandle;

int amr_enc_module_open() { return 1; }
int amr_enc_module_close() { return 0; }
const char* amr_enc_text_info() { return "AMR-NB Encoder"; }

void* amr_enc_open(int rate, int, int, int, int, codec_status_t* status) {
  if (rate != 8000) {
    *status = CODEC_UNSUPPORTED_RATE;
    return nullptr;
  }
  *status = CODEC_SUCCESS;
  return &gAmrEncHandle;
}

int amr_enc_close(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return 0;
}

int amr_enc_framesize(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return 160;
}

int amr_enc_maxbytes(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return 32;
}

int amr_enc_frame(void* handle, const OMX_S16* pcm, OMX_U8* out, codec_status_t* status) {
  if (handle == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  if (pcm == nullptr || out == nullptr) {
    *status = CODEC_FAILED;
    return 0;
  }
  std::memcpy(out, pcm, kAmrCopyBytes);
  *status = CODEC_SUCCESS;
  return kAmrCopyBytes;
}

int amr_enc_property(void*, int, int) { return 0; }

const audio_enc_func_table_t kAmrEncTable = {
    amr_enc_module_open, amr_enc_module_close, amr_enc_text_info, amr_enc_open,     amr_enc_close,
    amr_enc_framesize,   amr_enc_maxbytes,     amr_enc_frame,     amr_enc_property,
};

}  // namespace

const audio_enc_func_table_t* get_amr_enc_func_table() { return &kAmrEncTable; }
