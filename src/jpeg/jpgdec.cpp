// The JPEG decoder module ("JPEG decoder"): whole pictures decoded by the
// image library into semi-planar YUV 4:2:0 whatever output code the
// component asks for (the image components take JPEG pictures on their
// YUV path only).
#include "Image_JPEG.h"
#include "image_codec_module.h"

namespace {

int jpgdec_reference_count = 0;

int jpgdec_module_open(void*, void*, void*) { return img_module_open(&jpgdec_reference_count); }
int jpgdec_module_close() { return img_module_close(&jpgdec_reference_count); }
const char* jpgdec_text_info() { return "JPEG decoder"; }

void* jpgdec_open(const OMX_U8* data, OMX_U32 length, OMX_S32* width, OMX_S32* height,
                  codec_status_t* status) {
  INT32 w = 0, h = 0;
  const INT32 known = Image_JPEG_GetInfo(data, length, &w, &h, nullptr);
  return img_dec_opened(known, w, h, width, height, status);
}

constexpr img_dec_func_table_t kTable = {
    jpgdec_module_open,  jpgdec_module_close,     jpgdec_text_info,
    jpgdec_open,         img_dec_close,           img_dec_transform,
    jpgdec_decode_frame, img_dec_accept_property, img_dec_no_property,
};

}  // namespace

int jpgdec_decode_frame(void*, const OMX_U8* data, OMX_U32 length, int src_x, int src_y, int src_w,
                        int src_h, OMX_U8* dst, int dst_w, int dst_h, int dst_stride,
                        codec_status_t* status) {
  PAINT_PARM_t paint;
  if (!img_dec_paint(&paint, src_x, src_y, src_w, src_h, dst_w, dst_h, dst_stride))
    return img_dec_result(IMAGE_ERR_NOT_SUPPORTED, status);
  return img_dec_result(
      Image_JPEG_Decode(data, length, dst, IMAGE_TYPE_YUV_SEMIPLANAR_420, &paint, 0, 0, nullptr),
      status);
}

const img_dec_func_table_t* get_img_dec_func_table() { return &kTable; }
