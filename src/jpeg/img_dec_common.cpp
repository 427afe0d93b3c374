// What the image decoder modules share: the paint record of a whole
// picture, the translation of the library's result into the status byte,
// and the output-format request of the formats decoded only to RGB.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "image_codec_module.h"

bool img_dec_paint(PAINT_PARM_t* paint, int src_x, int src_y, int src_w, int src_h, int dst_w,
                   int dst_h, int dst_stride) {
  std::memset(paint, 0, sizeof *paint);
  for (int v : {src_x, src_y, src_w, src_h, dst_w, dst_h, dst_stride})
    if (v < INT16_MIN || v > INT16_MAX) return false;
  paint->src_x = (INT16)src_x;
  paint->src_y = (INT16)src_y;
  paint->src_w = (INT16)src_w;
  paint->src_h = (INT16)src_h;
  paint->src_stride = (INT16)src_w;
  paint->dst_w = (INT16)dst_w;
  paint->dst_h = (INT16)dst_h;
  paint->dst_stride = (INT16)dst_stride;
  return true;
}

int img_dec_result(IMAGE_ERROR_t result, codec_status_t* status) {
  const codec_status_t s = result == IMAGE_NO_ERROR ? CODEC_SUCCESS : CODEC_FAILED;
  if (status != nullptr) *status = s;
  return s;
}

void img_dec_set_rgb_output(IMAGE_TYPE_t* output_color_type, const void* record,
                            codec_status_t* status) {
  codec_status_t s = CODEC_SUCCESS;
  const OMX_U8 code = record != nullptr ? *static_cast<const OMX_U8*>(record) : 0;
  if (code == IMG_OUTPUT_RGB565)
    *output_color_type = IMAGE_TYPE_COLOR_565;
  else if (code == IMG_OUTPUT_ARGB)
    *output_color_type = IMAGE_TYPE_COLOR_ARGB;
  else if (code == IMG_OUTPUT_YUV420)
    s = CODEC_FAILED;  // these formats are not decoded to YUV
  if (status != nullptr) *status = s;
}

namespace {
void Succeed(codec_status_t* status) {
  if (status != nullptr) *status = CODEC_SUCCESS;
}
}  // namespace

int img_dec_close(void*, codec_status_t* status) {
  Succeed(status);
  return 0;
}

int img_dec_transform(void*, int, int, int, int, int, codec_status_t* status) {
  Succeed(status);
  return 0;
}

int img_dec_accept_property(void*, int, const void*, codec_status_t* status) {
  Succeed(status);
  return 0;
}

void* img_dec_no_property(void*, int, codec_status_t* status) {
  Succeed(status);
  return nullptr;
}

void* img_dec_opened(INT32 known, INT32 w, INT32 h, OMX_S32* width, OMX_S32* height,
                     codec_status_t* status) {
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  if (status != nullptr) *status = known == 1 ? CODEC_SUCCESS : CODEC_FAILED;
  return reinterpret_cast<void*>(1);
}

void* img_dec_animation_property(ANIMATION_INFO_t* info, int index, codec_status_t* status) {
  Succeed(status);
  return index == 0 ? info : nullptr;
}
