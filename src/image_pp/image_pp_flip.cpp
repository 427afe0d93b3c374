// The flip and transpose family of the post-processing library. Every
// member is one coordinate mapping (destination pixel of source pixel
// (x, y)) applied to 16-bit, 32-bit or planar 4:2:0 pictures; the
// transposing members walk 4 x 4 blocks, the planar ones through the block
// kernels, so that each block is read and written as whole words.
#include <cstring>

#include "image_pp.h"
#include "image_pp_internal.h"
#include "vc_image.h"

namespace {

constexpr const char* kFile = "image_pp\\image_pp_flip.c";

enum class Op { H, V, HV, T, TH, TV, THV };

inline bool Transposing(Op op) {
  return op == Op::T || op == Op::TH || op == Op::TV || op == Op::THV;
}

// Destination position of source (x, y) in a W x H destination.
inline void Map(Op op, int x, int y, int W, int H, int* dx, int* dy) {
  *dx = x, *dy = y;
  switch (op) {
    case Op::H:
      *dx = W - 1 - x, *dy = y;
      break;
    case Op::V:
      *dx = x, *dy = H - 1 - y;
      break;
    case Op::HV:
      *dx = W - 1 - x, *dy = H - 1 - y;
      break;
    case Op::T:
      *dx = y, *dy = x;
      break;
    case Op::TH:
      *dx = y, *dy = H - 1 - x;
      break;
    case Op::TV:
      *dx = W - 1 - y, *dy = x;
      break;
    case Op::THV:
      *dx = W - 1 - y, *dy = H - 1 - x;
      break;
  }
}

// One plane of `bytes`-byte pixels; the destination is W x H.
void Plane(Op op, uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int W, int H,
           int bytes) {
  const int sw = Transposing(op) ? H : W, sh = Transposing(op) ? W : H;
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      int dx, dy;
      Map(op, x, y, W, H, &dx, &dy);
      std::memcpy(dst + (size_t)dy * dstStride + (size_t)dx * bytes,
                  src + (size_t)y * srcStride + (size_t)x * bytes, (size_t)bytes);
    }
}

// A byte plane transposed block by block through the kernels.
void BytePlaneBlocks(Op op, uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int W,
                     int H) {
  void (*kernel)(uint8_t*, int, const uint8_t*, int) =
      op == Op::T    ? yuv420_transpose_4x4_asm
      : op == Op::TH ? yuv420_transpose_hflip_4x4_asm
      : op == Op::TV ? yuv420_transpose_vflip_4x4_asm
                     : yuv420_transpose_hvflip_4x4_asm;
  for (int by = 0; by < W; by += 4)      // source rows: the destination's width
    for (int bx = 0; bx < H; bx += 4) {  // source columns: its height
      int dx, dy;
      Map(op, bx, by, W, H, &dx, &dy);  // where the block's corner lands
      // The block's top-left in the destination.
      const int left = (op == Op::TV || op == Op::THV) ? dx - 3 : dx;
      const int top = (op == Op::TH || op == Op::THV) ? dy - 3 : dy;
      kernel(dst + (size_t)top * dstStride + left, dstStride, src + (size_t)by * srcStride + bx,
             srcStride);
    }
}

void Rgb(Op op, IMAGE_PP_T* dst, const IMAGE_PP_T* src, int bytes) {
  VC_FATAL_CHECK(dst != nullptr && src != nullptr, "dst && src", kFile);
  if (Transposing(op))
    VC_FATAL_CHECK(dst->width % 4 == 0 && dst->height % 4 == 0,
                   "(dst->width&3) == 0 && (dst->height&3) == 0", kFile);
  Plane(op, static_cast<uint8_t*>(dst->image_data), dst->stride,
        static_cast<const uint8_t*>(src->image_data), src->stride, dst->width, dst->height, bytes);
}

inline int RoundUp16(int v) { return (v + 15) & ~15; }

void Yuv420(Op op, IMAGE_PP_T* dst, const IMAGE_PP_T* src) {
  VC_FATAL_CHECK(dst != nullptr && src != nullptr, "dst && src", kFile);
  const bool t = Transposing(op);
  if (t)
    VC_FATAL_CHECK(dst->width % 8 == 0 && dst->height % 8 == 0,
                   "(dst->width&7) == 0 && (dst->height&7) == 0", kFile);
  uint8_t* d = static_cast<uint8_t*>(dst->image_data);
  const uint8_t* s = static_cast<const uint8_t*>(src->image_data);
  const int W = dst->width, H = dst->height;
  // Planes: Y, then U and V at half size after the luma's rounded height.
  const size_t dy = (size_t)RoundUp16(dst->height) * dst->stride;
  const size_t sy = (size_t)RoundUp16(src->height) * src->stride;
  const size_t dc = dy / 4, sc = sy / 4;
  auto plane = [&](uint8_t* pd, int pds, const uint8_t* ps, int pss, int w, int h) {
    if (t)
      BytePlaneBlocks(op, pd, pds, ps, pss, w, h);
    else
      Plane(op, pd, pds, ps, pss, w, h, 1);
  };
  plane(d, dst->stride, s, src->stride, W, H);
  plane(d + dy, dst->stride / 2, s + sy, src->stride / 2, W / 2, H / 2);
  plane(d + dy + dc, dst->stride / 2, s + sy + sc, src->stride / 2, W / 2, H / 2);
}

// One 4 x 4 block, in-block mapping of op, rows read and written as words.
void Block(Op op, uint8_t* dst, int dstStride, const uint8_t* src, int srcStride) {
  uint32_t rows[4];
  for (int r = 0; r < 4; ++r) std::memcpy(&rows[r], src + (size_t)r * srcStride, 4);
  uint32_t out[4] = {0, 0, 0, 0};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      int dx, dy;
      Map(op, x, y, 4, 4, &dx, &dy);
      out[dy] |= ((rows[y] >> (8 * x)) & 0xFFu) << (8 * dx);
    }
  for (int r = 0; r < 4; ++r) std::memcpy(dst + (size_t)r * dstStride, &out[r], 4);
}

}  // namespace

void yuv420_transpose_4x4_asm(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride) {
  Block(Op::T, dst, dstStride, src, srcStride);
}
void yuv420_transpose_hflip_4x4_asm(uint8_t* dst, int dstStride, const uint8_t* src,
                                    int srcStride) {
  Block(Op::TH, dst, dstStride, src, srcStride);
}
void yuv420_transpose_vflip_4x4_asm(uint8_t* dst, int dstStride, const uint8_t* src,
                                    int srcStride) {
  Block(Op::TV, dst, dstStride, src, srcStride);
}
void yuv420_transpose_hvflip_4x4_asm(uint8_t* dst, int dstStride, const uint8_t* src,
                                     int srcStride) {
  Block(Op::THV, dst, dstStride, src, srcStride);
}

void image_pp_turn_rgb(IMAGE_PP_T* dst, const IMAGE_PP_T* src, IMAGE_PP_TRANSFORM_T transform,
                       int bytes) {
  VC_FATAL_CHECK(dst != nullptr && src != nullptr, "dst && src", kFile);
  static constexpr Op kOps[8] = {Op::H, Op::H, Op::V, Op::HV, Op::T, Op::TV, Op::TH, Op::THV};
  VC_FATAL_CHECK((transform & 7) != 0, "transform != IMAGE_PP_ROT0", kFile);
  Plane(kOps[transform & 7], static_cast<uint8_t*>(dst->image_data), dst->stride,
        static_cast<const uint8_t*>(src->image_data), src->stride, dst->width, dst->height, bytes);
}

#define IMAGE_PP_FLIP_DEFINE_(op, name)                                                           \
  void image_pp_##name##_rgb565(IMAGE_PP_T* dst, const IMAGE_PP_T* src) { Rgb(op, dst, src, 2); } \
  void image_pp_##name##_argb8888(IMAGE_PP_T* dst, const IMAGE_PP_T* src) {                       \
    Rgb(op, dst, src, 4);                                                                         \
  }                                                                                               \
  void image_pp_##name##_yuv420(IMAGE_PP_T* dst, const IMAGE_PP_T* src) { Yuv420(op, dst, src); }
IMAGE_PP_FLIP_DEFINE_(Op::H, hflip)
IMAGE_PP_FLIP_DEFINE_(Op::V, vflip)
IMAGE_PP_FLIP_DEFINE_(Op::HV, hvflip)
IMAGE_PP_FLIP_DEFINE_(Op::T, transpose)
IMAGE_PP_FLIP_DEFINE_(Op::TH, transpose_hflip)
IMAGE_PP_FLIP_DEFINE_(Op::TV, transpose_vflip)
IMAGE_PP_FLIP_DEFINE_(Op::THV, transpose_hvflip)
#undef IMAGE_PP_FLIP_DEFINE_
