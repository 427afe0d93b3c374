// The PNG decoder module ("png decoder"): a picture decoded by the image
// library into RGB565, or 32-bit ARGB when the component asks for it after
// opening.
#include "Image_PNG.h"
#include "image_codec_module.h"

namespace {

// Adapts the image library's PNG decoder to the codec module's function table. Opening reads the
// picture's size, and decoding is handed the compressed data again on each call, so the only
// decoding choice kept between calls is the colour type below.
int pngdec_reference_count = 0;
IMAGE_TYPE_t output_color_type = IMAGE_TYPE_COLOR_565;

int pngdec_module_open(void*, void*, void*) { return img_module_open(&pngdec_reference_count); }
int pngdec_module_close() { return img_module_close(&pngdec_reference_count); }
const char* pngdec_text_info() { return "png decoder"; }

void* pngdec_open(const OMX_U8* data, OMX_U32 length, OMX_S32* width, OMX_S32* height,
                  codec_status_t* status) {
  // Reset at each open, so a 32-bit request made for an earlier picture does not carry over; the
  // property has to be set after opening.
  output_color_type = IMAGE_TYPE_COLOR_565;
  INT32 w = 0, h = 0;
  const INT32 known = Image_PNG_GetInfo(data, length, &w, &h);
  return img_dec_opened(known, w, h, width, height, status);
}

int pngdec_frame(void*, const OMX_U8* data, OMX_U32 length, int src_x, int src_y, int src_w,
                 int src_h, OMX_U8* dst, int dst_w, int dst_h, int dst_stride,
                 codec_status_t* status) {
  PAINT_PARM_t paint;
  // An area that img_dec_paint refuses is reported as not supported, and the decoder is not run.
  if (!img_dec_paint(&paint, src_x, src_y, src_w, src_h, dst_w, dst_h, dst_stride))
    return img_dec_result(IMAGE_ERR_NOT_SUPPORTED, status);
  return img_dec_result(Image_PNG_Decode(data, length, dst, output_color_type, &paint), status);
}

int pngdec_set_property(void*, int, const void* record, codec_status_t* status) {
  img_dec_set_rgb_output(&output_color_type, record, status);
  return 0;
}

constexpr img_dec_func_table_t kTable = {
    pngdec_module_open, pngdec_module_close, pngdec_text_info,
    pngdec_open,        img_dec_close,       img_dec_transform,
    pngdec_frame,       pngdec_set_property, img_dec_no_property,
};

}  // namespace

const img_dec_func_table_t* get_img_png_dec_func_table() { return &kTable; }
