// The post-processing library: one picture placed into another. A source
// rectangle goes into a destination rectangle, scaled to it, converted
// from YUV to RGB, mirrored or turned by quarter turns, and blended with a
// colour key and a global alpha.
//
// YUV sources go to the chip's post-processor through the video
// post-processor module; RGB sources are transformed and scaled here in
// software and blended by the 2-D graphics engine.
//
// Transforms use the numbering of the image descriptors (vc_image.h): bit 0
// mirrors left-right, bit 1 top-bottom, bit 2 transposes, with the point
// mapping of vc_image_transform_point, on every path.
//
// No locking: the scratch buffer (shared by every handle, it only grows),
// the history ring and the engine's pixel type are shared, so the library
// is used from one thread at a time. Broken preconditions and a
// post-processor call that fails stop the system with the expression.
//
// Relies on the video post-processor module, the 2-D graphics interface,
// the image descriptors' transform algebra and the chip kit's heap.
#pragma once

#include <cstdint>

typedef uint8_t IMAGE_PP_COLOR_FMT_T;
constexpr IMAGE_PP_COLOR_FMT_T IMAGE_PP_RGB_565 = 1;
constexpr IMAGE_PP_COLOR_FMT_T IMAGE_PP_ARGB_32 = 3;
constexpr IMAGE_PP_COLOR_FMT_T IMAGE_PP_RGB_555 = 4;
constexpr IMAGE_PP_COLOR_FMT_T IMAGE_PP_YUV420_PLANAR = 6;
constexpr IMAGE_PP_COLOR_FMT_T IMAGE_PP_YUV420_SEMIPLANAR = 7;
constexpr IMAGE_PP_COLOR_FMT_T IMAGE_PP_YUV422_INTERLEAVED = 8;

struct IMAGE_PP_T {
  IMAGE_PP_COLOR_FMT_T type;
  int32_t width;
  int32_t height;
  int32_t stride;  // bytes per line of the first plane
  int32_t size;    // bytes available
  void* image_data;
};

struct RECT_PP_T {
  int32_t left, top, width, height;
};

typedef uint8_t IMAGE_PP_TRANSFORM_T;
constexpr IMAGE_PP_TRANSFORM_T IMAGE_PP_ROT0 = 0;
constexpr IMAGE_PP_TRANSFORM_T IMAGE_PP_MIRROR_ROT0 = 1;
constexpr IMAGE_PP_TRANSFORM_T IMAGE_PP_MIRROR_ROT180 = 2;
constexpr IMAGE_PP_TRANSFORM_T IMAGE_PP_ROT180 = 3;
constexpr IMAGE_PP_TRANSFORM_T IMAGE_PP_MIRROR_ROT90 = 4;
constexpr IMAGE_PP_TRANSFORM_T IMAGE_PP_ROT270 = 5;
constexpr IMAGE_PP_TRANSFORM_T IMAGE_PP_ROT90 = 6;
constexpr IMAGE_PP_TRANSFORM_T IMAGE_PP_MIRROR_ROT270 = 7;

typedef uint8_t IMAGE_PP_PROPERTY_T;
constexpr IMAGE_PP_PROPERTY_T IMAGE_PP_PROPERTY_EFFECTS = 0;
struct IMAGE_PP_PROPERTY_EFFECT_PARAM {
  int32_t dither_enable, contrast, brightness, saturation;
};

typedef void* PP_HANDLE;

constexpr int32_t IMAGE_PP_NO_COLOUR_KEY = -1;
constexpr int IMAGE_PP_HISTORY = 5;              // composite requests kept for post-mortems
constexpr int IMAGE_PP_DEFAULT_BUFFER = 153600;  // a 320 x 240 RGB565 frame

// One composite request as the history ring keeps it.
struct IMAGE_PP_HISTORY_T {
  IMAGE_PP_T src;
  RECT_PP_T src_rect;
  IMAGE_PP_T dst;
  uint32_t dst_position;  // left << 16 | top
  int32_t dst_width, dst_height;
  uint32_t transform;
};
extern IMAGE_PP_HISTORY_T g_ImagePP_his[IMAGE_PP_HISTORY];
extern int g_ImagePP_his_index;

// ---- Descriptors ------------------------------------------------------------------------------
void image_pp_initialise(IMAGE_PP_T* image);
void image_pp_set_type(IMAGE_PP_T* image, IMAGE_PP_COLOR_FMT_T type);
void image_pp_set_image_data(IMAGE_PP_T* image, int size, void* data);
void image_pp_set_dimensions(IMAGE_PP_T* image, int width, int height);
int image_pp_bits_per_pixel(IMAGE_PP_COLOR_FMT_T type);
// 0 computes the type's stride; any other value must meet its rule.
int image_pp_set_stride(IMAGE_PP_T* image, int stride);
int image_pp_required_size(IMAGE_PP_T* image);
int image_pp_reshape(IMAGE_PP_T* image, IMAGE_PP_COLOR_FMT_T type, int width, int height);

// ---- Handles ----------------------------------------------------------------------------------
// Makes sure the shared scratch buffer holds buffer_size bytes and opens a
// post-processor instance; null when either fails.
PP_HANDLE image_pp_open(int buffer_size);
int image_pp_close(PP_HANDLE handle);
// 0 done; 1 without a module, without param or for another property.
int image_pp_set_property(PP_HANDLE handle, IMAGE_PP_PROPERTY_T property, const void* param);

// ---- Placement --------------------------------------------------------------------------------
int image_pp_composite(PP_HANDLE handle, IMAGE_PP_T* src, const RECT_PP_T* src_rect,
                       IMAGE_PP_T* dst, const RECT_PP_T* dst_rect, int32_t colour_key,
                       IMAGE_PP_TRANSFORM_T transform);
// The colour key (a destination-format colour, or -1) and alpha apply to
// untransformed RGB sources placed without scaling; every other placement
// draws the whole rectangle opaque.
int image_pp_composite_alpha(PP_HANDLE handle, IMAGE_PP_T* src, const RECT_PP_T* src_rect,
                             IMAGE_PP_T* dst, const RECT_PP_T* dst_rect, int32_t colour_key,
                             IMAGE_PP_TRANSFORM_T transform, int alpha);
void image_pp_transform(PP_HANDLE handle, IMAGE_PP_T* dst, IMAGE_PP_T* src,
                        IMAGE_PP_TRANSFORM_T transform);
void image_pp_transpose(IMAGE_PP_T* dst, const IMAGE_PP_T* src);
void image_pp_convert_resize(PP_HANDLE handle, IMAGE_PP_T* dst, const RECT_PP_T* dst_rect,
                             IMAGE_PP_T* src, const RECT_PP_T* src_rect,
                             IMAGE_PP_TRANSFORM_T transform);
void image_pp_transparent_alpha_blt(IMAGE_PP_T* dst, int dst_x, int dst_y, IMAGE_PP_T* src,
                                    int src_x, int src_y, int width, int height, int32_t colour_key,
                                    int alpha);

// ---- Flips and transposes (dst carries its type, size, stride and buffer) ---------------------
// Destination pixel of source (x, y), W x H the destination:
//   hflip (W-1-x, y)   vflip (x, H-1-y)   hvflip (W-1-x, H-1-y)   transpose (y, x)
//   transpose_hflip (y, H-1-x)   transpose_vflip (W-1-y, x)   transpose_hvflip (W-1-y, H-1-x)
// The transposing members work in 4 x 4 blocks (8 x 8 for yuv420).
#define IMAGE_PP_FLIP_FORMATS(X) X(rgb565) X(argb8888) X(yuv420)
#define IMAGE_PP_FLIP_DECLARE_(fmt)                                            \
  void image_pp_hflip_##fmt(IMAGE_PP_T* dst, const IMAGE_PP_T* src);           \
  void image_pp_vflip_##fmt(IMAGE_PP_T* dst, const IMAGE_PP_T* src);           \
  void image_pp_hvflip_##fmt(IMAGE_PP_T* dst, const IMAGE_PP_T* src);          \
  void image_pp_transpose_##fmt(IMAGE_PP_T* dst, const IMAGE_PP_T* src);       \
  void image_pp_transpose_hflip_##fmt(IMAGE_PP_T* dst, const IMAGE_PP_T* src); \
  void image_pp_transpose_vflip_##fmt(IMAGE_PP_T* dst, const IMAGE_PP_T* src); \
  void image_pp_transpose_hvflip_##fmt(IMAGE_PP_T* dst, const IMAGE_PP_T* src);
IMAGE_PP_FLIP_FORMATS(IMAGE_PP_FLIP_DECLARE_)
#undef IMAGE_PP_FLIP_DECLARE_

// One 4 x 4 byte block moved with four 32-bit loads and stores.
void yuv420_transpose_4x4_asm(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride);
void yuv420_transpose_hflip_4x4_asm(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride);
void yuv420_transpose_vflip_4x4_asm(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride);
void yuv420_transpose_hvflip_4x4_asm(uint8_t* dst, int dstStride, const uint8_t* src,
                                     int srcStride);
