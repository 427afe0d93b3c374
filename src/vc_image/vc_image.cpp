// Image descriptors: the layout table of every pixel type, pitch and size,
// allocation of descriptor and pixels in one block, the palette, the
// transform algebra and the pixel operations of the image library.
//
// One table row per type says how many bits a pixel has, how the pitch is
// computed when none is given and which explicit pitches are accepted; the
// setters, the size computation and the allocation all read it, so a type
// is described in exactly one place.
//
// Fills go to the 2-D graphics engine, which takes logical colours: a pixel
// value of the image is turned into the engine's logical colour first, so
// the engine writes back exactly that value.
#include "vc_image.h"

#include <cstring>

#include "GE_API.h"
#include "MemMgr.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitSerial.h"
#include "vmcs.h"

namespace {

constexpr const char* kFile = "vc_image.c";

// How the pitch of a type is computed from its width.
enum class Pitch : uint8_t { None, W2, Bits1, W1, W6R16, W3R16, R16, Bits4, W4R16, HalfW, W2R32 };
// Which explicit pitch a type accepts.
enum class Rule : uint8_t { Refused, Any, Mult4, Mult16, Mult32, Mult96 };

struct TypeInfo {
  int bits;  // 0: none
  Pitch pitch;
  Rule rule;
};

constexpr TypeInfo kTypes[VC_IMAGE_MAX + 1] = {
    {0, Pitch::None, Rule::Refused},   // VC_IMAGE_MIN
    {16, Pitch::W2, Rule::Any},        // VC_IMAGE_RGB565
    {1, Pitch::Bits1, Rule::Mult4},    // VC_IMAGE_1BPP
    {8, Pitch::W1, Rule::Mult16},      // VC_IMAGE_YUV420
    {0, Pitch::None, Rule::Mult16},    // VC_IMAGE_YUV420_SEMIPLANAR
    {0, Pitch::W6R16, Rule::Mult96},   // VC_IMAGE_48BPP
    {24, Pitch::W3R16, Rule::Any},     // VC_IMAGE_RGB888
    {8, Pitch::R16, Rule::Mult16},     // VC_IMAGE_8BPP
    {4, Pitch::Bits4, Rule::Any},      // VC_IMAGE_4BPP
    {0, Pitch::W4R16, Rule::Mult32},   // VC_IMAGE_3D32
    {0, Pitch::W4R16, Rule::Mult32},   // VC_IMAGE_3D32B
    {0, Pitch::W4R16, Rule::Mult32},   // VC_IMAGE_3D32MAT
    {0, Pitch::W4R16, Rule::Refused},  // VC_IMAGE_RGB2X9
    {0, Pitch::W4R16, Rule::Refused},  // VC_IMAGE_RGB666
    {4, Pitch::HalfW, Rule::Refused},  // VC_IMAGE_PAL4
    {8, Pitch::W1, Rule::Refused},     // VC_IMAGE_PAL8
    {32, Pitch::W4R16, Rule::Any},     // VC_IMAGE_RGBA32
    {16, Pitch::W2R32, Rule::Mult32},  // VC_IMAGE_YUV422
    {0, Pitch::W2R32, Rule::Mult32},   // VC_IMAGE_YUV422_INTERLEAVED
    {16, Pitch::W2, Rule::Any},        // VC_IMAGE_RGBA565
    {0, Pitch::None, Rule::Refused},   // VC_IMAGE_MAX
};

inline int RoundUp16(int v) { return (v + 15) & ~15; }
inline int RoundUp32(int v) { return (v + 31) & ~31; }

const TypeInfo& Info(VC_IMAGE_TYPE_T type) {
  VC_FATAL_CHECK(type <= VC_IMAGE_MAX, "type < VC_IMAGE_MAX", kFile);
  return kTypes[type];
}

int ComputedPitch(VC_IMAGE_TYPE_T type, int width) {
  switch (Info(type).pitch) {
    case Pitch::W2:
      return 2 * width;
    case Pitch::Bits1:
      return 32 * ((width + 255) / 256);
    case Pitch::W1:
      return width;
    case Pitch::W6R16:
      return 6 * RoundUp16(width);
    case Pitch::W3R16:
      return 3 * RoundUp16(width);
    case Pitch::R16:
      return RoundUp16(width);
    case Pitch::Bits4:
      return 16 * ((width + 31) / 32);
    case Pitch::W4R16:
      return 4 * RoundUp16(width);
    case Pitch::HalfW:
      return width / 2;
    case Pitch::W2R32:
      return 2 * RoundUp32(width);
    case Pitch::None:
      break;
  }
  vc_fatal_assert("!\"no pitch for this image type\"", kFile, __LINE__);
}

void CheckPitch(VC_IMAGE_TYPE_T type, int pitch) {
  switch (Info(type).rule) {
    case Rule::Any:
      return;
    case Rule::Mult4:
      VC_FATAL_CHECK((pitch & 3) == 0, "(pitch&3)==0", kFile);
      return;
    case Rule::Mult16:
      VC_FATAL_CHECK((pitch & 15) == 0, "(pitch&15) == 0", kFile);
      return;
    case Rule::Mult32:
      VC_FATAL_CHECK((pitch & 31) == 0, "(pitch&31) == 0", kFile);
      return;
    case Rule::Mult96:
      VC_FATAL_CHECK((pitch % 96) == 0, "(pitch%96) == 0", kFile);
      return;
    case Rule::Refused:
      break;
  }
  vc_fatal_assert("!\"explicit pitch not allowed for this image type\"", kFile, __LINE__);
}

// Bytes per pixel of the types the packed copies handle.
int PackBytes(const VC_IMAGE_T* image) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  if (image->type == VC_IMAGE_RGB565) return 2;
  if (image->type == VC_IMAGE_RGB888) return 3;
  vc_fatal_assert("image->type == VC_IMAGE_RGB565 || image->type == VC_IMAGE_RGB888", kFile,
                  __LINE__);
}

uint8_t* PixelAt(const VC_IMAGE_T* image, int x, int y, int bytes) {
  return static_cast<uint8_t*>(image->image_data) + (size_t)y * (size_t)image->pitch +
         (size_t)x * (size_t)bytes;
}

uint16_t* gPalette = nullptr;
uint16_t* gDefaultPalette = nullptr;

VC_IMAGE_T* Allocate(VC_IMAGE_TYPE_T type, int width, int height, int rotate, int priority,
                     const char* description, bool withPixels) {
  if (rotate) {
    const int t = width;
    width = height;
    height = t;
  }
  VC_IMAGE_T scratch;
  vc_image_initialise(&scratch);
  scratch.type = type;
  scratch.width = width;
  scratch.height = height;
  scratch.pitch = ComputedPitch(type, width);
  const int required = vc_image_required_size(&scratch);
  void* block = malloc_priority(withPixels ? required + VC_IMAGE_HEAD_SIZE : VC_IMAGE_HEAD_SIZE, 32,
                                priority, description);
  if (block == nullptr) return nullptr;
  VC_IMAGE_T* image = static_cast<VC_IMAGE_T*>(block);
  *image = scratch;
  image->size = required;
  image->image_data = withPixels ? static_cast<uint8_t*>(block) + VC_IMAGE_HEAD_SIZE : nullptr;
  return image;
}

}  // namespace

void vc_fatal_assert(const char* text, const char* file, int line) { __xassert(text, file, line); }

// ---- Descriptor set-up ----------------------------------------------------------------------

void vc_image_initialise(VC_IMAGE_T* image) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  std::memset(image, 0, sizeof *image);
}

void vc_image_set_type(VC_IMAGE_T* image, VC_IMAGE_TYPE_T type) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  image->type = type;
}

void vc_image_set_image_data(VC_IMAGE_T* image, int size, void* image_data) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  image->size = size;
  image->image_data = image_data;
}

void vc_image_set_dimensions(VC_IMAGE_T* image, int width, int height) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  image->width = width;
  image->height = height;
}

int vc_image_set_pitch(VC_IMAGE_T* image, int pitch) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  if (pitch == 0)
    pitch = ComputedPitch(image->type, image->width);
  else
    CheckPitch(image->type, pitch);
  image->pitch = pitch;
  return pitch;
}

int vc_image_bits_per_pixel(VC_IMAGE_TYPE_T type) {
  const int bits = Info(type).bits;
  VC_FATAL_CHECK(bits != 0, "!\"image type without bits per pixel\"", kFile);
  return bits;
}

int vc_image_required_size(VC_IMAGE_T* image) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  if (image->type == VC_IMAGE_PAL4) return image->width * image->height / 2 + 32;
  if (image->type == VC_IMAGE_PAL8) return image->width * image->height + 512;
  if (image->pitch == 0) image->pitch = ComputedPitch(image->type, image->width);
  const int size = image->pitch * RoundUp16(image->height);
  return image->type == VC_IMAGE_YUV420 ? size * 3 / 2 : size;
}

int vc_image_reshape(VC_IMAGE_T* image, VC_IMAGE_TYPE_T type, int width, int height) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  image->type = type;
  image->width = width;
  image->height = height;
  image->pitch = ComputedPitch(type, width);
  return vc_image_required_size(image) > image->size ? 1 : 0;
}

int vc_image_verify(const VC_IMAGE_T* image) {
  if (image == nullptr || image->type <= VC_IMAGE_MIN || image->type >= VC_IMAGE_MAX) return -1;
  if (image->width == 0 || image->height == 0 || image->pitch == 0 || image->size == 0 ||
      image->image_data == nullptr)
    return -1;
  return 0;
}

// ---- Allocation -----------------------------------------------------------------------------

VC_IMAGE_T* vc_image_prioritymalloc(VC_IMAGE_TYPE_T type, int width, int height, int rotate,
                                    int priority, const char* description) {
  return Allocate(type, width, height, rotate, priority, description, true);
}

VC_IMAGE_T* vc_image_prioritymalloc_no_buf(VC_IMAGE_TYPE_T type, int width, int height, int rotate,
                                           int priority, const char* description) {
  return Allocate(type, width, height, rotate, priority, description, false);
}

VC_IMAGE_T* vc_image_malloc(VC_IMAGE_TYPE_T type, int width, int height, int rotate) {
  return vc_image_prioritymalloc(type, width, height, rotate, VC_IMAGE_DEFAULT_PRIORITY,
                                 "vc_image_malloc");
}

void vc_image_free(VC_IMAGE_T* image) {
  VC_FATAL_CHECK(image != nullptr, "img!=NULL", kFile);
  free_256bit(image);
}

// ---- Palette --------------------------------------------------------------------------------

void vc_image_set_palette(uint16_t* palette) {
  if (palette != nullptr) {
    gPalette = palette;
    return;
  }
  if (gDefaultPalette == nullptr) {
    gDefaultPalette = static_cast<uint16_t*>(
        MemAllocTraceEx(HEAP_APP, VC_IMAGE_PALETTE_ENTRIES * 2, __FILE__, __LINE__));
    if (gDefaultPalette == nullptr) return;
    std::memset(gDefaultPalette, 0, VC_IMAGE_PALETTE_ENTRIES * 2);
    int entry = 0;
    for (int r = 0; r <= 255; r += 51)
      for (int g = 0; g <= 255; g += 51)
        for (int b = 0; b <= 255; b += 51)
          gDefaultPalette[entry++] = (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
  }
  gPalette = gDefaultPalette;
}

void vc_image_get_palette(uint16_t** out) {
  if (out != nullptr) *out = gPalette;
}

// ---- Transforms -----------------------------------------------------------------------------

namespace {
inline VC_IMAGE_TRANSFORM_T SwapMirrors(VC_IMAGE_TRANSFORM_T t) {
  return (VC_IMAGE_TRANSFORM_T)((t & VC_IMAGE_TRANSFORM_TRANSPOSE) | (t & 1) << 1 | (t & 2) >> 1);
}
}  // namespace

VC_IMAGE_TRANSFORM_T vc_image_inverse_transform(VC_IMAGE_TRANSFORM_T t) {
  return (t & VC_IMAGE_TRANSFORM_TRANSPOSE) ? SwapMirrors(t) : t;
}

VC_IMAGE_TRANSFORM_T vc_image_combine_transforms(VC_IMAGE_TRANSFORM_T a, VC_IMAGE_TRANSFORM_T b) {
  if (b & VC_IMAGE_TRANSFORM_TRANSPOSE) a = SwapMirrors(a);
  return (VC_IMAGE_TRANSFORM_T)((a ^ b) & 7);
}

void vc_image_transform_dimensions(int* width, int* height, VC_IMAGE_TRANSFORM_T t) {
  if (t & VC_IMAGE_TRANSFORM_TRANSPOSE) {
    const int w = *width;
    *width = *height;
    *height = w;
  }
}

void vc_image_transform_point(int* x, int* y, int width, int height, VC_IMAGE_TRANSFORM_T t) {
  // A pixel is the rectangle of one pixel.
  int w = 1, h = 1;
  vc_image_transform_rect(x, y, &w, &h, width, height, t);
}

void vc_image_transform_rect(int* x, int* y, int* w, int* h, int width, int height,
                             VC_IMAGE_TRANSFORM_T t) {
  const int ox = *x, oy = *y, ow = *w, oh = *h;
  switch (t & 7) {
    case 1:
      *x = width - ox - ow;
      break;
    case 2:
      *y = height - oy - oh;
      break;
    case 3:
      *x = width - ox - ow;
      *y = height - oy - oh;
      break;
    case 4:
      *x = oy;
      *y = ox;
      break;
    case 5:
      *x = height - oy - oh;
      *y = ox;
      break;
    case 6:
      *x = oy;
      *y = width - ox - ow;
      break;
    case 7:
      *x = height - oh - oy;
      *y = width - ox - ow;
      break;
    default:
      break;
  }
  if (t & VC_IMAGE_TRANSFORM_TRANSPOSE) {
    *w = oh;
    *h = ow;
  }
}

// ---- Pixel operations -----------------------------------------------------------------------

void vc_image_fill(VC_IMAGE_T* dest, int x, int y, int width, int height, uint32_t colour) {
  VC_FATAL_CHECK(dest != nullptr, "image", kFile);
  VC_FATAL_CHECK(dest->type == VC_IMAGE_RGB565 || dest->type == VC_IMAGE_RGBA32,
                 "dest->type == VC_IMAGE_RGB565 || dest->type == VC_IMAGE_RGBA32", kFile);
  SERIAL_TracePrintf("vc_image_fill: dst_rect=%d, %d, %d, %d.\r\n", x, y, width, height);
  const bool wide = dest->type == VC_IMAGE_RGBA32;
  SURF_t surface{wide ? GE_DEST_BPP_32 : GE_DEST_BPP_16,
                 (int16_t)dest->width,
                 (int16_t)dest->height,
                 (uint16_t)dest->pitch,
                 (uint32_t)dest->size,
                 static_cast<uint8_t*>(dest->image_data),
                 0};
  RECTL_t rect{(int16_t)x, (int16_t)y, (int16_t)(x + width), (int16_t)(y + height)};
  RECTL_t clip = rect;
  // The engine takes logical colours: the image's pixel value in that form
  // comes back unchanged when the engine converts it for the surface.
  const COLOR_t logical = wide ? (colour & 0xFFFFFF) : GetLogColor16_565(colour & 0xFFFF);
  COLORFILL_PARMS_t fill{&surface, &rect, R2_S, &clip, logical};
  // The engine draws with the routines of one device depth at a time.
  const UINT32 want = wide ? GE_DRAW_MODE_32 : GE_DRAW_MODE_16;
  const UINT32 pack = wide ? GE_EN_888_PACK : GE_EN_565_PACK;
  const UINT32 previous = GE_GetDrawMode();
  if (previous != want) GE_SetDrawMode(want, pack);
  GE_FillRect(&fill);
  if (previous != want)
    GE_SetDrawMode(previous, previous == GE_DRAW_MODE_32 ? GE_EN_888_PACK : GE_EN_565_PACK);
  SERIAL_TraceOutput("vc_image_fill end\r\n");
}

void vc_image_line(VC_IMAGE_T* dest, int x_start, int y_start, int x_end, int y_end,
                   uint32_t colour) {
  VC_FATAL_CHECK(dest != nullptr, "image", kFile);
  VC_FATAL_CHECK(x_start >= 0 && x_start < dest->width, "x_start >= 0 && x_start < dest->width",
                 kFile);
  VC_FATAL_CHECK(y_start >= 0 && y_start < dest->height, "y_start >= 0 && y_start < dest->height",
                 kFile);
  VC_FATAL_CHECK(x_end >= 0 && x_end < dest->width, "x_end >= 0 && x_end < dest->width", kFile);
  VC_FATAL_CHECK(y_end >= 0 && y_end < dest->height, "y_end >= 0 && y_end < dest->height", kFile);
  VC_FATAL_CHECK(x_start == x_end || y_start == y_end, "x_start == x_end || y_start == y_end",
                 kFile);
  const int x0 = x_start < x_end ? x_start : x_end, x1 = x_start < x_end ? x_end : x_start;
  const int y0 = y_start < y_end ? y_start : y_end, y1 = y_start < y_end ? y_end : y_start;
  vc_image_fill(dest, x0, y0, x1 - x0 + 1, y1 - y0 + 1, colour);
}

void vc_image_frame(VC_IMAGE_T* dest, int x, int y, int w, int h) {
  constexpr uint32_t kLight = 0xC618, kDark = 0x0000, kWhite = 0xFFFF, kGrey = 0x8410;
  vc_image_line(dest, x, y, x + w - 1, y, kLight);
  vc_image_line(dest, x + w - 1, y + 1, x + w - 1, y + h - 2, kLight);
  vc_image_line(dest, x, y + h - 1, x + w - 1, y + h - 1, kDark);
  vc_image_line(dest, x, y + 1, x, y + h - 1, kDark);
  vc_image_line(dest, x + 1, y + 1, x + w - 2, y + 1, kWhite);
  vc_image_line(dest, x + w - 2, y + 2, x + w - 2, y + h - 3, kWhite);
  vc_image_line(dest, x + 1, y + h - 2, x + w - 2, y + h - 2, kGrey);
  vc_image_line(dest, x + 1, y + 2, x + 1, y + h - 3, kGrey);
}

namespace {
void CheckWholeCopyType(const VC_IMAGE_T* image) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  VC_FATAL_CHECK(image->type == VC_IMAGE_RGB565 || image->type == VC_IMAGE_RGB888 ||
                     image->type == VC_IMAGE_RGBA565,
                 "image->type == VC_IMAGE_RGB565 || image->type == VC_IMAGE_RGB888 || "
                 "image->type == VC_IMAGE_RGBA565",
                 kFile);
}
}  // namespace

void vc_image_fetch(const VC_IMAGE_T* image, void* buffer) {
  CheckWholeCopyType(image);
  std::memcpy(buffer, image->image_data, (size_t)image->pitch * (size_t)image->height);
}

void vc_image_put(VC_IMAGE_T* image, const void* buffer) {
  CheckWholeCopyType(image);
  std::memcpy(image->image_data, buffer, (size_t)image->pitch * (size_t)image->height);
}

void vc_image_copy_pack(void* buffer, const VC_IMAGE_T* image, int x, int y, int width,
                        int height) {
  const int bytes = PackBytes(image);
  const size_t line = (size_t)width * (size_t)bytes;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  const uint8_t* in = PixelAt(image, x, y, bytes);
  if ((size_t)image->pitch == line) {
    std::memcpy(out, in, line * (size_t)height);
    return;
  }
  for (int r = 0; r < height; ++r) std::memcpy(out + r * line, in + (size_t)r * image->pitch, line);
}

void vc_image_copy_unpack(VC_IMAGE_T* image, int x, int y, const void* buffer, int width,
                          int height) {
  const int bytes = PackBytes(image);
  VC_FATAL_CHECK((long)y * image->pitch + (long)x * bytes + (long)(height - 1) * image->pitch +
                         (long)width * bytes <=
                     image->size,
                 "dest_y_off*pitch+dest_x_off+(h-1)*pitch+w <= img->size", kFile);
  const size_t line = (size_t)width * (size_t)bytes;
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  uint8_t* out = PixelAt(image, x, y, bytes);
  for (int r = 0; r < height; ++r) std::memcpy(out + (size_t)r * image->pitch, in + r * line, line);
}

void vc_image_pack(VC_IMAGE_T* image, int x, int y, int width, int height) {
  const int bytes = PackBytes(image);
  const size_t line = (size_t)width * (size_t)bytes;
  uint8_t* base = static_cast<uint8_t*>(image->image_data);
  const uint8_t* first = PixelAt(image, x, y, bytes);
  if (first == base && line == (size_t)image->pitch) return;
  // Packed lines wider than the pitch would overrun the lines still to be
  // read, so they go from the last line back.
  const bool backwards = line > (size_t)image->pitch;
  for (int i = 0; i < height; ++i) {
    const int r = backwards ? height - 1 - i : i;
    std::memmove(base + r * line, first + (size_t)r * image->pitch, line);
  }
}

int vc_image_set_alpha(VC_IMAGE_T* image, int x, int y, int width, int height, int alpha) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  if (image->type != VC_IMAGE_RGBA32) return 0;
  for (int r = 0; r < height; ++r) {
    uint8_t* row = PixelAt(image, x, y + r, 4);
    for (int c = 0; c < width; ++c) {
      uint32_t p;
      std::memcpy(&p, row + 4 * c, 4);
      p = (p & 0x00FFFFFFu) | (uint32_t)(alpha & 0xFF) << 24;
      std::memcpy(row + 4 * c, &p, 4);
    }
  }
  return 0;
}
