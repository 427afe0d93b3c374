// The JPEG decoder module with the EXIF summary ("JPEG decoder"): the JPEG
// module's decode, and the picture's EXIF summary read at open and again
// before each decode, handed out by get_property for any index.
#include "Image_JPEG.h"
#include "image_codec_module.h"

namespace {

int exifdec_reference_count = 0;
EXIF_INFO_t exif_info;

int exifdec_module_open(void*, void*, void*) { return img_module_open(&exifdec_reference_count); }
int exifdec_module_close() { return img_module_close(&exifdec_reference_count); }
const char* exifdec_text_info() { return "JPEG decoder"; }

void* exifdec_open(const OMX_U8* data, OMX_U32 length, OMX_S32* width, OMX_S32* height,
                   codec_status_t* status) {
  INT32 w = 0, h = 0;
  const INT32 known = Image_JPEG_GetInfo(data, length, &w, &h, nullptr);
  void* handle = img_dec_opened(known, w, h, width, height, status);
  Image_JPEG_GetEXIF(data, length, &exif_info);
  return handle;
}

int exifdec_frame(void* handle, const OMX_U8* data, OMX_U32 length, int src_x, int src_y, int src_w,
                  int src_h, OMX_U8* dst, int dst_w, int dst_h, int dst_stride,
                  codec_status_t* status) {
  Image_JPEG_GetEXIF(data, length, &exif_info);
  return jpgdec_decode_frame(handle, data, length, src_x, src_y, src_w, src_h, dst, dst_w, dst_h,
                             dst_stride, status);
}

void* exifdec_get_property(void*, int, codec_status_t* status) {
  if (status != nullptr) *status = CODEC_SUCCESS;
  return &exif_info;
}

constexpr img_dec_func_table_t kTable = {
    exifdec_module_open, exifdec_module_close,    exifdec_text_info,
    exifdec_open,        img_dec_close,           img_dec_transform,
    exifdec_frame,       img_dec_accept_property, exifdec_get_property,
};

}  // namespace

const img_dec_func_table_t* get_img_exif_dec_func_table() { return &kTable; }
