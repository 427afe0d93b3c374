// The RealAudio decoder module ("Real Networks audio decoder"): this image
// has no RealAudio decoder, so every operation fails with CODEC_FAILED
// (open gives no handle) and property answers 0.
#include "codec_module.h"

namespace {

int ra8_module_open() { return 1; }
int ra8_module_close() { return 0; }
const char* ra8_text_info() { return "Real Networks audio decoder"; }
void* ra8_open(codec_status_t* status) {
  *status = CODEC_FAILED;
  return nullptr;
}
int ra8_fail(void*, codec_status_t* status) {
  *status = CODEC_FAILED;
  return 0;
}
int ra8_frame(void*, const OMX_U8*, OMX_S16*, codec_status_t* status) {
  *status = CODEC_FAILED;
  return 0;
}
int ra8_property(void*, int, int) { return 0; }
int ra8_header(void*, const OMX_U8*, codec_status_t* status) {
  *status = CODEC_FAILED;
  return -1;
}

const audio_dec_func_table_t kRa8Table = {
    ra8_module_open, ra8_module_close, ra8_text_info, ra8_open, ra8_fail, ra8_fail,
    ra8_fail,        ra8_frame,        ra8_property,  ra8_fail, ra8_fail, ra8_header,
};

}  // namespace

const audio_dec_func_table_t* get_ra8_dec_func_table() { return &kRa8Table; }
