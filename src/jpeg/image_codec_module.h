// The image codec modules: the still-image library's JPEG, GIF, WBMP and
// PNG functions behind the image decoder and image encoder tables of the
// codec module interface, so that the image components decode and encode
// pictures without knowing the format.
//
// Every module is a stateless adapter that decodes or encodes a whole
// picture in one call. What a module does keep (its reference count, the
// output type of GIF, WBMP and PNG, the animation record, the EXIF summary,
// the JPEG encoder's input format) lives in its file, so a module serves
// one picture at a time from one thread; dec_open resets the output type,
// so set_property belongs between dec_open and dec_frame.
//
// Relies on the media middleware's image API and the codec module status.
#pragma once

#include "Image_API.h"
#include "codec_module.h"

// Output-format codes of set_property's record (its first byte).
constexpr OMX_U8 IMG_OUTPUT_YUV420 = 0;
constexpr OMX_U8 IMG_OUTPUT_RGB565 = 5;
constexpr OMX_U8 IMG_OUTPUT_ARGB = 8;

// An image decoder's table, in slot order.
struct img_dec_func_table_t {
  // The arguments (codec state, port, format records) are not used; 1.
  int (*module_open)(void* codec, void* port, void* format);
  int (*module_close)();  // the new reference count
  const char* (*text_info)();
  // Reads width and height; status 0 when the data is a picture of the
  // module's format, else 2. Always returns the handle 1.
  void* (*dec_open)(const OMX_U8* data, OMX_U32 length, OMX_S32* width, OMX_S32* height,
                    codec_status_t* status);
  int (*dec_close)(void* handle, codec_status_t* status);
  int (*transform)(void* handle, int a, int b, int c, int d, int e, codec_status_t* status);
  // Decodes the whole picture into dst; 0 with status 0, or 2 with status 2.
  int (*dec_frame)(void* handle, const OMX_U8* data, OMX_U32 length, int src_x, int src_y,
                   int src_w, int src_h, OMX_U8* dst, int dst_w, int dst_h, int dst_stride,
                   codec_status_t* status);
  int (*set_property)(void* handle, int index, const void* record, codec_status_t* status);
  void* (*get_property)(void* handle, int index, codec_status_t* status);
};

// An image encoder's table, in slot order.
struct img_enc_func_table_t {
  int (*module_open)(void* codec, void* port, void* format);
  int (*module_close)();
  const char* (*text_info)();
  // interleaved: non-zero for interleaved YUV input, else planar 4:2:0;
  // quality: the library's level; exif_count entries of exif_text
  // ("group.tag=value" separated by blanks), 0 clears an earlier request.
  void* (*enc_open)(int interleaved, int reserved, int width, int height, int quality,
                    int exif_flag, int exif_count, const char* exif_text, codec_status_t* status);
  int (*enc_close)(void* handle, codec_status_t* status);
  // The coded bytes go to write_fn(write_state, ...); *coded_size their total.
  int (*enc_frame)(void* handle, OMX_U8* data, int width, int height, OMX_U32* coded_size,
                   IMAGE_WRITE_FUNC_T write_fn, IMAGE_SEEK_FUNC_T seek_fn, void* write_state,
                   codec_status_t* status);
  int (*provide_thumbnail)(void* handle, codec_status_t* status);
  int (*set_property)(void* handle, int index, const void* record, codec_status_t* status);
};

const img_dec_func_table_t* get_img_dec_func_table();
const img_dec_func_table_t* get_img_exif_dec_func_table();
const img_dec_func_table_t* get_img_gif_dec_func_table();
const img_dec_func_table_t* get_img_wbmp_dec_func_table();
const img_dec_func_table_t* get_img_png_dec_func_table();
const img_enc_func_table_t* get_img_enc_func_table();

// What the decoder modules share: the paint record of a whole-picture
// decode, the library's result as a status, and the output-type request of
// the RGB-only formats.
// The paint record keeps 16-bit values: FALSE, and the record left empty,
// when one of them does not fit.
bool img_dec_paint(PAINT_PARM_t* paint, int src_x, int src_y, int src_w, int src_h, int dst_w,
                   int dst_h, int dst_stride);
int img_dec_result(IMAGE_ERROR_t result, codec_status_t* status);
void img_dec_set_rgb_output(IMAGE_TYPE_t* output_color_type, const void* record,
                            codec_status_t* status);
// The animation record as property 0; other indexes give null.
void* img_dec_animation_property(ANIMATION_INFO_t* info, int index, codec_status_t* status);
// The slots that only report success (status 0, result 0 or null).
int img_dec_close(void* handle, codec_status_t* status);
int img_dec_transform(void* handle, int a, int b, int c, int d, int e, codec_status_t* status);
int img_dec_accept_property(void* handle, int index, const void* record, codec_status_t* status);
void* img_dec_no_property(void* handle, int index, codec_status_t* status);
// A module's reference count: open adds one and answers 1, close takes one
// and answers the new count.
inline int img_module_open(int* count) {
  ++*count;
  return 1;
}
inline int img_module_close(int* count) { return --*count; }
// The JPEG decode of the JPEG and EXIF modules: the whole picture into
// semi-planar YUV 4:2:0.
int jpgdec_decode_frame(void* handle, const OMX_U8* data, OMX_U32 length, int src_x, int src_y,
                        int src_w, int src_h, OMX_U8* dst, int dst_w, int dst_h, int dst_stride,
                        codec_status_t* status);
// dec_open's common part: the library's information result as the status,
// the handle 1 whatever it was.
void* img_dec_opened(INT32 known, INT32 w, INT32 h, OMX_S32* width, OMX_S32* height,
                     codec_status_t* status);
