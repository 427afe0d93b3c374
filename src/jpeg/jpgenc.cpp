// The JPEG encoder module ("JPEG encoder"): one raw picture (interleaved
// YUV or planar YUV 4:2:0) encoded by the image library at the quality and
// with the EXIF entries given at open, the coded bytes handed chunk by
// chunk to the caller's write function.
//
// The EXIF request stays with the library until the next open replaces or
// clears it, so an open without entries clears what an earlier picture
// asked for.
#include "Image_JPEG.h"
#include "image_codec_module.h"

namespace {

int jpgenc_reference_count = 0;
OMX_U8 inputColorFormat = 0;  // non-zero: interleaved YUV

int jpgenc_module_open(void*, void*, void*) { return img_module_open(&jpgenc_reference_count); }
int jpgenc_module_close() { return img_module_close(&jpgenc_reference_count); }
const char* jpgenc_text_info() { return "JPEG encoder"; }

void* jpgenc_open(int interleaved, int, int, int, int quality, int exif_flag, int exif_count,
                  const char* exif_text, codec_status_t* status) {
  inputColorFormat = (OMX_U8)interleaved;
  Image_JPEG_Encode_Quality_Setting(quality);
  if (exif_count > 0)
    Image_JPEG_Encode_ExifHeader(exif_flag, (UINT16)exif_count, exif_text);
  else
    Image_JPEG_Encode_ExifHeader(0, 0, nullptr);
  if (status != nullptr) *status = CODEC_SUCCESS;
  return nullptr;
}

int jpgenc_close(void*, codec_status_t* status) {
  if (status != nullptr) *status = CODEC_SUCCESS;
  return 0;
}

int jpgenc_frame(void*, OMX_U8* data, int width, int height, OMX_U32* coded_size,
                 IMAGE_WRITE_FUNC_T write_fn, IMAGE_SEEK_FUNC_T seek_fn, void* write_state,
                 codec_status_t* status) {
  const IMAGE_TYPE_t type =
      inputColorFormat != 0 ? IMAGE_TYPE_COLOR_YUV : IMAGE_TYPE_YUV_PLANAR_420;
  const IMAGE_STREAM_FUNC_T stream{write_state, nullptr, seek_fn, write_fn};
  UINT32 size = 0;
  const IMAGE_ERROR_t result = Image_JPEG_Encode(data, type, width, height, &size, 0, &stream);
  if (coded_size != nullptr) *coded_size = size;
  return img_dec_result(result, status);
}

int jpgenc_provide_thumbnail(void*, codec_status_t*) { return 0; }
int jpgenc_set_property(void*, int, const void*, codec_status_t*) { return 0; }

constexpr img_enc_func_table_t kTable = {
    jpgenc_module_open, jpgenc_module_close, jpgenc_text_info,         jpgenc_open,
    jpgenc_close,       jpgenc_frame,        jpgenc_provide_thumbnail, jpgenc_set_property,
};

}  // namespace

const img_enc_func_table_t* get_img_enc_func_table() { return &kTable; }
