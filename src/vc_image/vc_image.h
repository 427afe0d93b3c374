// The image descriptor of the display services (VC_IMAGE_T): pixel types
// and their layouts, how pitch and buffer size follow from type and size,
// one-block allocation of descriptor and pixels, the transform algebra of
// rotations and mirrors, the palette, and the few pixel operations the
// system performs on such images (fills and lines through the 2-D graphics
// engine, packed copies, the alpha byte of 32-bit images).
//
// Heavy pixel work (conversion, scaling, rotation, blending) belongs to the
// post-processing library, never here.
//
// Preconditions (null images, types without a layout, pitches that break
// their type's rule, lines off the image) are the callers' to keep; a
// violation stops the system with the expression and "vc_image.c".
//
// Relies on the media-services allocator, the 2-D graphics interface, the
// memory manager (the default palette) and the chip kit's fatal assertion.
#pragma once

#include <cstdint>

// Stops the system when `cond` is false, naming `text`, `file` and the line.
#define VC_FATAL_CHECK(cond, text, file)                    \
  do {                                                      \
    if (!(cond)) vc_fatal_assert((text), (file), __LINE__); \
  } while (0)
[[noreturn]] void vc_fatal_assert(const char* text, const char* file, int line);

typedef uint8_t VC_IMAGE_TYPE_T;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_MIN = 0;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_RGB565 = 1;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_1BPP = 2;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_YUV420 = 3;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_YUV420_SEMIPLANAR = 4;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_48BPP = 5;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_RGB888 = 6;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_8BPP = 7;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_4BPP = 8;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_3D32 = 9;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_3D32B = 10;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_3D32MAT = 11;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_RGB2X9 = 12;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_RGB666 = 13;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_PAL4 = 14;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_PAL8 = 15;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_RGBA32 = 16;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_YUV422 = 17;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_YUV422_INTERLEAVED = 18;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_RGBA565 = 19;
constexpr VC_IMAGE_TYPE_T VC_IMAGE_MAX = 20;

struct VC_IMAGE_T {
  VC_IMAGE_TYPE_T type;  // 0: no image
  int32_t width;
  int32_t height;
  int32_t pitch;  // bytes from one line of the first plane to the next
  int32_t size;   // bytes available at image_data
  void* image_data;
  uint8_t b_transparent;
  uint32_t transparent_color;  // in the image's own pixel format
  uint8_t alpha;               // 0 clear to 255 opaque
};

// The allocated block: descriptor at its start, pixels from here on.
constexpr int VC_IMAGE_HEAD_SIZE = 64;
static_assert(sizeof(VC_IMAGE_T) <= VC_IMAGE_HEAD_SIZE, "the descriptor fits the block's head");
constexpr int VC_IMAGE_DEFAULT_PRIORITY = 1000;
constexpr int VC_IMAGE_PALETTE_ENTRIES = 256;

// Bit 0 mirror left-right, bit 1 mirror top-bottom, bit 2 transpose.
typedef uint8_t VC_IMAGE_TRANSFORM_T;
constexpr VC_IMAGE_TRANSFORM_T VC_IMAGE_ROT0 = 0;
constexpr VC_IMAGE_TRANSFORM_T VC_IMAGE_MIRROR_ROT0 = 1;
constexpr VC_IMAGE_TRANSFORM_T VC_IMAGE_MIRROR_ROT180 = 2;
constexpr VC_IMAGE_TRANSFORM_T VC_IMAGE_ROT180 = 3;
constexpr VC_IMAGE_TRANSFORM_T VC_IMAGE_MIRROR_ROT90 = 4;
constexpr VC_IMAGE_TRANSFORM_T VC_IMAGE_ROT270 = 5;
constexpr VC_IMAGE_TRANSFORM_T VC_IMAGE_ROT90 = 6;
constexpr VC_IMAGE_TRANSFORM_T VC_IMAGE_MIRROR_ROT270 = 7;
constexpr VC_IMAGE_TRANSFORM_T VC_IMAGE_TRANSFORM_TRANSPOSE = 4;

// ---- Descriptor set-up ----------------------------------------------------------------------
void vc_image_initialise(VC_IMAGE_T* image);
void vc_image_set_type(VC_IMAGE_T* image, VC_IMAGE_TYPE_T type);
void vc_image_set_image_data(VC_IMAGE_T* image, int size, void* image_data);
void vc_image_set_dimensions(VC_IMAGE_T* image, int width, int height);
// 0 stores the type's computed pitch; any other pitch must meet the type's
// rule. Returns the stored pitch.
int vc_image_set_pitch(VC_IMAGE_T* image, int pitch);
int vc_image_bits_per_pixel(VC_IMAGE_TYPE_T type);
int vc_image_required_size(VC_IMAGE_T* image);
// Stores type, size and the computed pitch; 1 when the buffer no longer
// fits the image, else 0.
int vc_image_reshape(VC_IMAGE_T* image, VC_IMAGE_TYPE_T type, int width, int height);
// 0 for a complete image, -1 otherwise.
int vc_image_verify(const VC_IMAGE_T* image);

// ---- Allocation (media-services allocator) ----------------------------------------------------
// With `rotate` non-zero width and height are exchanged first. Null when the
// allocator has no room.
VC_IMAGE_T* vc_image_prioritymalloc(VC_IMAGE_TYPE_T type, int width, int height, int rotate,
                                    int priority, const char* description);
// Only the head: image_data is left for the caller.
VC_IMAGE_T* vc_image_prioritymalloc_no_buf(VC_IMAGE_TYPE_T type, int width, int height, int rotate,
                                           int priority, const char* description);
VC_IMAGE_T* vc_image_malloc(VC_IMAGE_TYPE_T type, int width, int height, int rotate);
void vc_image_free(VC_IMAGE_T* image);

// ---- Palette ---------------------------------------------------------------------------------
// Null selects the default palette (a 6 x 6 x 6 colour cube in RGB565).
void vc_image_set_palette(uint16_t* palette);
void vc_image_get_palette(uint16_t** out);

// ---- Transforms ------------------------------------------------------------------------------
VC_IMAGE_TRANSFORM_T vc_image_inverse_transform(VC_IMAGE_TRANSFORM_T t);
// `a` applied first, then `b`.
VC_IMAGE_TRANSFORM_T vc_image_combine_transforms(VC_IMAGE_TRANSFORM_T a, VC_IMAGE_TRANSFORM_T b);
void vc_image_transform_dimensions(int* width, int* height, VC_IMAGE_TRANSFORM_T t);
void vc_image_transform_point(int* x, int* y, int width, int height, VC_IMAGE_TRANSFORM_T t);
void vc_image_transform_rect(int* x, int* y, int* w, int* h, int width, int height,
                             VC_IMAGE_TRANSFORM_T t);

// ---- Pixel operations ------------------------------------------------------------------------
// RGB565 and RGBA32 only; the colour is a pixel value of the image's type.
void vc_image_fill(VC_IMAGE_T* dest, int x, int y, int width, int height, uint32_t colour);
// Vertical or horizontal, both ends inside the image and included.
void vc_image_line(VC_IMAGE_T* dest, int x_start, int y_start, int x_end, int y_end,
                   uint32_t colour);
// A raised two-pixel bevel around the rectangle.
void vc_image_frame(VC_IMAGE_T* dest, int x, int y, int w, int h);
// RGB565, RGB888, RGBA565: pitch x height bytes out of or into the image.
void vc_image_fetch(const VC_IMAGE_T* image, void* buffer);
void vc_image_put(VC_IMAGE_T* image, const void* buffer);
// A rectangle of an RGB565 or RGB888 image to or from a packed buffer.
void vc_image_copy_pack(void* buffer, const VC_IMAGE_T* image, int x, int y, int width, int height);
void vc_image_copy_unpack(VC_IMAGE_T* image, int x, int y, const void* buffer, int width,
                          int height);
// Moves a rectangle in place to the start of image_data as packed lines.
void vc_image_pack(VC_IMAGE_T* image, int x, int y, int width, int height);
// RGBA32 only: the alpha byte of every pixel in the rectangle.
int vc_image_set_alpha(VC_IMAGE_T* image, int x, int y, int width, int height, int alpha);
