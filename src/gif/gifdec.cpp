// The GIF decoder module ("GIF decoder"): the first frame of a picture
// decoded by the image library into RGB565, or 32-bit ARGB when the
// component asks for it after opening; the animation record (frame and
// loop counts) is read at open and handed out as property 0.
#include "Image_GIF.h"
#include "image_codec_module.h"

namespace {

int gifdec_reference_count = 0;
IMAGE_TYPE_t output_color_type = IMAGE_TYPE_COLOR_565;
ANIMATION_INFO_t aniInfo;

int gifdec_module_open(void*, void*, void*) { return img_module_open(&gifdec_reference_count); }
int gifdec_module_close() { return img_module_close(&gifdec_reference_count); }
const char* gifdec_text_info() { return "GIF decoder"; }

void* gifdec_open(const OMX_U8* data, OMX_U32 length, OMX_S32* width, OMX_S32* height,
                  codec_status_t* status) {
  output_color_type = IMAGE_TYPE_COLOR_565;
  INT32 w = 0, h = 0;
  const INT32 known = Image_GIF_GetInfo(data, length, &w, &h, &aniInfo);
  return img_dec_opened(known, w, h, width, height, status);
}

int gifdec_frame(void*, const OMX_U8* data, OMX_U32 length, int src_x, int src_y, int src_w,
                 int src_h, OMX_U8* dst, int dst_w, int dst_h, int dst_stride,
                 codec_status_t* status) {
  PAINT_PARM_t paint;
  if (!img_dec_paint(&paint, src_x, src_y, src_w, src_h, dst_w, dst_h, dst_stride))
    return img_dec_result(IMAGE_ERR_NOT_SUPPORTED, status);
  return img_dec_result(Image_GIF_Decode(data, length, dst, output_color_type, &paint, nullptr),
                        status);
}

int gifdec_set_property(void*, int, const void* record, codec_status_t* status) {
  img_dec_set_rgb_output(&output_color_type, record, status);
  return 0;
}

void* gifdec_get_property(void*, int index, codec_status_t* status) {
  return img_dec_animation_property(&aniInfo, index, status);
}

constexpr img_dec_func_table_t kTable = {
    gifdec_module_open, gifdec_module_close, gifdec_text_info,
    gifdec_open,        img_dec_close,       img_dec_transform,
    gifdec_frame,       gifdec_set_property, gifdec_get_property,
};

}  // namespace

const img_dec_func_table_t* get_img_gif_dec_func_table() { return &kTable; }
