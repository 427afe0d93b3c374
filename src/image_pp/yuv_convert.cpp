// The colour conversion kernels (yuv_convert.h). The three chroma terms
// are computed once per chroma sample and shared by the pixels it serves;
// the dithering converters feed each pixel's luminance error (what was
// wanted minus what the 5-6-5 pixel shows) to its right and lower
// neighbours so that flat gradients do not band on the 16-bit panel.
#include "yuv_convert.h"

#include <array>
#include <cstring>

namespace {

// Maps index 512 + k to k held within 0..255: entries below 512 are 0, entries above 767 are 255,
// and the rest count up from 0. So k = -1 gives 0, k = 200 gives 200 and k = 300 gives 255.
constexpr std::array<uint8_t, 1024> MakeClip() {
  std::array<uint8_t, 1024> t{};
  for (int i = 0; i < 1024; ++i) t[i] = (uint8_t)(i < 512 ? 0 : i > 767 ? 255 : i - 512);
  return t;
}

// Builds a clamp from an already shifted colour value to a Bits-wide field. Entries 0 to 31 stay
// zero to catch negative values, and entry 32 + i holds i up to the field's maximum. With 5 bits,
// index 32 + 40 gives 31 and index 32 - 5 gives 0. Valid values run from -32 to 127.
template <int Bits>
constexpr std::array<uint8_t, 160> MakeBase() {
  std::array<uint8_t, 160> t{};
  constexpr int top = (1 << Bits) - 1;
  for (int i = 0; i < 128; ++i) t[32 + i] = (uint8_t)(i < top ? i : top);
  return t;
}

// The inner limit keeps the index within 0..1023, so an int of any size can be passed, including a
// luma pushed far out of range by an unlimited dither correction. The table then narrows the
// result to 0..255.
inline int Clamp(int v) { return Clip[512 + (v < -512 ? -512 : v > 511 ? 511 : v)]; }

// The chroma terms of the C converters.
struct Terms {
  // Signed offsets on the 0..255 scale. Red and blue are added to luma while g is subtracted, so g
  // is positive when it darkens green.
  int r, g, b;
};
// Weights are scaled by 4096, and adding 2048 before the shift rounds to the nearest integer. At v
// = 255 the red term is (5743 * 127 + 2048) >> 12 = 178; at v = 0 it is -179. With u = v = 128 all
// three terms are 0 and the pixel is grey.
inline Terms CTerms(int u, int v) {
  return {(5743 * (v - 128) + 2048) >> 12, (2925 * (v - 128) + 1410 * (u - 128) + 2048) >> 12,
          (7258 * (u - 128) + 2048) >> 12};
}

// Truncates without rounding or dithering. Each channel is clamped before its low bits are
// dropped, otherwise an overflow would spill into the neighbouring field. Luma 128 with zero terms
// packs as 16, 32, 16, which is 0x8410.
inline uint16_t To565(int y, const Terms& t) {
  const int r = Clamp(y + t.r), g = Clamp(y - t.g), b = Clamp(y + t.b);
  return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}
// Same sums as To565, but green loses three bits instead of two and red sits one bit lower,
// leaving bit 15 clear. Luma 128 with zero terms gives 0x4210.
inline uint16_t To555(int y, const Terms& t) {
  const int r = Clamp(y + t.r), g = Clamp(y - t.g), b = Clamp(y + t.b);
  return (uint16_t)((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}
// Alpha is fixed at 255, with red in bits 16 to 23 and blue in the low byte of the word. The
// channels are cast to unsigned before shifting so the whole word is built in unsigned arithmetic.
inline uint32_t ToArgb(int y, const Terms& t) {
  return 0xFF000000u | (uint32_t)Clamp(y + t.r) << 16 | (uint32_t)Clamp(y - t.g) << 8 |
         (uint32_t)Clamp(y + t.b);
}

// Walks the 2 x 2 blocks of a planar frame; put(x, y, luma, terms).
template <typename Put>
void Blocks(const uint8_t* y, const uint8_t* u, const uint8_t* v, int yStride, int cStride,
            int width, int height, Put put) {
  for (int r = 0; r < height; ++r) {
    const uint8_t* yl = y + (size_t)r * yStride;
    const uint8_t* ul = u + (size_t)(r / 2) * cStride;
    const uint8_t* vl = v + (size_t)(r / 2) * cStride;
    // Each step emits columns c and c + 1 from one chroma sample, so width must be even; an odd
    // width would touch one pixel beyond the line.
    for (int c = 0; c < width; c += 2) {
      const Terms t = CTerms(ul[c / 2], vl[c / 2]);
      put(c, r, yl[c], t);
      put(c + 1, r, yl[c + 1], t);
    }
  }
}

// One dithered pixel: the luma corrected by the error, the pixel, and the
// new error (what was wanted minus what the pixel shows).
inline uint16_t Dither(int luma, int s, bool limited, const Terms& t, int16_t* error) {
  int yp;
  if (limited) {
    // s is the sum of the errors from the two neighbours, so halving it averages them. The
    // cut-offs meet the halved range without a jump: 41 >> 1 is 20 and -40 >> 1 is -20. Capping
    // the correction at 20 stops a large error from smearing over the following pixels.
    const int corr = s > 41 ? 20 : s < -40 ? -20 : s >> 1;
    yp = Clamp(luma + corr);
  } else {
    // Here the corrected luma is neither capped nor clamped, so it can leave 0..255; the channel
    // clamps below still keep the pixel itself in range.
    yp = luma + (s >> 1);
  }
  // Adds half a quantising step, 4 for the 5-bit channels and 2 for 6-bit green, so that the
  // truncation below rounds to the nearest level.
  const int r = Clamp(yp + t.r + 4), g = Clamp(yp - t.g + 2), b = Clamp(yp + t.b + 4);
  // Luma of the pixel after its low bits are dropped, with weights that sum to 256. For luma 100,
  // no error and zero terms, the channels become 104, 100, 104 and shown is 102, so the error is
  // -2. The next pixel on that line, if nothing comes from above, aims at 99, shows 98 and passes
  // on +1.
  const int shown = (77 * (r & ~7) + 150 * (g & ~3) + 29 * (b & ~7) + 128) >> 8;
  *error = (int16_t)(yp - shown);
  return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Working lines shared by successive calls. Each converter clears its error line before use, so
// nothing carries over from one frame to the next.
int16_t gPlError[YUV420PL_ERROR_LINE];
int16_t gPlRotError[YUV420PL_ROT_LINE];
uint16_t gPlRotLine[YUV420PL_ROT_LINE];
// Shared by yv12_to_rgb565 and yuv420semi_to_rgb565, so those two must not overlap in time either.
int16_t gYv12Error[YV12_ERROR_LINE];

// The chroma terms of luma position (c, r) of planar chroma planes.
struct PlanarChroma {
  // Borrowed plane pointers; the caller's buffers must outlive the conversion that uses this
  // object.
  const uint8_t* u;
  const uint8_t* v;
  int stride;
  Terms operator()(int c, int r) const {
    const size_t at = (size_t)(r / 2) * stride + c / 2;
    return CTerms(u[at], v[at]);
  }
};

// The dithering walk of a planar frame; chroma(c, r) gives the terms.
template <typename Chroma>
void DitherFrame(uint16_t* dst, int dstStride, const uint8_t* y, int yStride, int width, int height,
                 int16_t* errorLine, int errorMax, bool limited, Chroma chroma) {
  // The check has to come before the memset, because errorLine has room for errorMax entries. A
  // frame that is too wide leaves dst untouched and the caller gets no signal.
  if (width > errorMax) return;
  std::memset(errorLine, 0, sizeof(int16_t) * (size_t)width);
  for (int r = 0; r < height; ++r) {
    int16_t left = 0;
    const uint8_t* yl = y + (size_t)r * yStride;
    uint16_t* out = dst + (size_t)r * dstStride;
    for (int c = 0; c < width; ++c) {
      // At this point errorLine[c] still holds the error of the pixel above, while left holds that
      // of the pixel just written on this line. On the first line and in the first column the
      // missing neighbour counts as 0.
      const int s = errorLine[c] + left;
      out[c] = Dither(yl[c], s, limited, chroma(c, r), &left);
      // Overwriting the entry once it has been read lets one line of storage serve the whole
      // frame: entries up to c belong to this line, later ones to the line above.
      errorLine[c] = left;
    }
  }
}

// The 4:2:2 -> 4:2:0 move of the C converters; the sample offsets of one
// pixel pair (Y0, U, Y1, V) in the source order.
void Interleaved422To420(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                         int height, int dstStride, int y0, int uo, int y1, int vo) {
  // Source lines are packed with no padding, two bytes a pixel. The chroma planes use half the
  // luma stride, so dstStride should be even.
  const int srcStride = 2 * width, cStride = dstStride / 2;
  // Two source lines are consumed per step because they merge into one chroma line. An odd last
  // line is skipped, luma included, and a height below 2 writes nothing.
  for (int r = 0; r + 1 < height; r += 2) {
    const uint8_t* a = src + (size_t)r * srcStride;
    const uint8_t* b = a + srcStride;
    uint8_t* ya = dstY + (size_t)r * dstStride;
    uint8_t* yb = ya + dstStride;
    uint8_t* ul = dstU + (size_t)(r / 2) * cStride;
    uint8_t* vl = dstV + (size_t)(r / 2) * cStride;
    for (int p = 0; p < width / 2; ++p) {
      const uint8_t* pa = a + 4 * p;
      const uint8_t* pb = b + 4 * p;
      ya[2 * p] = pa[y0];
      ya[2 * p + 1] = pa[y1];
      yb[2 * p] = pb[y0];
      yb[2 * p + 1] = pb[y1];
      // Averages the two lines' samples in int, so the sum cannot overflow a byte, and rounds
      // down: 101 and 102 give 101.
      ul[p] = (uint8_t)((pa[uo] + pb[uo]) >> 1);
      vl[p] = (uint8_t)((pa[vo] + pb[vo]) >> 1);
    }
  }
}

void Planar420To422(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                    const uint8_t* v, int yStride, int cStride, int width, int height, int y0,
                    int uo, int y1, int vo) {
  uint8_t* out = dst;
  for (int r = 0; r < height; ++r) {
    const uint8_t* yl = y + (size_t)r * yStride;
    const uint8_t* ul = u + (size_t)(r / 2) * cStride;
    const uint8_t* vl = v + (size_t)(r / 2) * cStride;
    for (int p = 0; p < width / 2; ++p, out += 4) {
      out[y0] = yl[2 * p];
      out[uo] = ul[p];
      out[y1] = yl[2 * p + 1];
      out[vo] = vl[p];
    }
    out += (size_t)(dstStride - width) * 2;
  }
}

// 4:2:2 sources to RGB565: one chroma pair per pixel pair.
void Interleaved422ToRgb(uint16_t* dst, int dstStride, const uint8_t* src, int srcStrideBytes,
                         int width, int height, int y0, int uo, int y1, int vo) {
  // The source stride is in bytes here and the destination stride in pixels; callers whose source
  // stride is in pixels double it first.
  for (int r = 0; r < height; ++r) {
    const uint8_t* s = src + (size_t)r * srcStrideBytes;
    uint16_t* out = dst + (size_t)r * dstStride;
    for (int p = 0; p < width / 2; ++p) {
      const uint8_t* q = s + 4 * p;
      const Terms t = CTerms(q[uo], q[vo]);
      out[2 * p] = To565(q[y0], t);
      out[2 * p + 1] = To565(q[y1], t);
    }
  }
}

// ---- The assembly kernels ---------------------------------------------------------------------
// Scratch of the kernels (their saved registers and strides on the target).
struct AsmScratch {
  int dstStride, yStride, cStride;
};
// Must be filled before AsmBlocks runs, which takes its source strides from here and not from
// parameters. The pixel writers of both kernels read dstStride from it too.
AsmScratch gAsmScratch;

inline uint16_t Asm565(int luma, int rt, int gt, int bt, const uint8_t* base5,
                       const uint8_t* base6) {
  // Green needs its own floor because it can fall below the 32 zero entries: luma 0 with gt = 138
  // gives -35, which would index before the table. Red and blue are divided by 8, and their lowest
  // value, -227 >> 3 = -29, still lands inside it.
  int gi = (luma - gt) >> 2;
  if (gi < 0) gi = 0;
  return (uint16_t)(base5[32 + ((luma + rt) >> 3)] << 11 | base6[32 + gi] << 5 |
                    base5[32 + ((luma + bt) >> 3)]);
}

// put(x, y, pixel) for every pixel of the frame, converted block by block
// with the kernels' coefficients and tables.
template <typename Put>
void AsmBlocks(const uint8_t* y, const uint8_t* u, const uint8_t* v, int width, int height,
               const uint8_t* base5, const uint8_t* base6, Put put) {
  // Converts whole 2 x 2 blocks, so width and height must both be even; an odd size would read and
  // write beyond the frame.
  for (int r = 0; r < height; r += 2)
    for (int c = 0; c < width; c += 2) {
      const int cu = u[(size_t)(r / 2) * gAsmScratch.cStride + c / 2] - 128;
      const int cv = v[(size_t)(r / 2) * gAsmScratch.cStride + c / 2] - 128;
      const int rt = (CC_COEFFICIENT[0] * cv + 2048) >> 12;
      // The heavier V weight makes green differ from the C converters: with cv = 127 and cu = 0
      // this gives 94, where CTerms gives 91.
      const int gt = (CC_COEFFICIENT[3] * cv + CC_COEFFICIENT[1] * cu + 2048) >> 12;
      const int bt = (CC_COEFFICIENT[2] * cu + 2048) >> 12;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          put(c + dx, r + dy,
              Asm565(y[(size_t)(r + dy) * gAsmScratch.yStride + c + dx], rt, gt, bt, base5, base6));
    }
}

}  // namespace

// The builders are constexpr, so these tables are constant-initialised and ready before any
// dynamic initialiser runs. The header's extern declarations give the const objects external
// linkage.
const std::array<uint8_t, 1024> Clip = MakeClip();
// Scaled by 4096, so 5743 stands for about 1.402. The order is part of the contract: AsmBlocks
// picks entries by index, with green's two weights at 1 and 3.
const int32_t CC_COEFFICIENT[4] = {5743, 1410, 7258, 3037};
const std::array<uint8_t, 160> CC_BASE5 = MakeBase<5>();
const std::array<uint8_t, 160> CC_BASE6 = MakeBase<6>();
const std::array<uint8_t, 160> CC_BASE51 = MakeBase<5>();
const std::array<uint8_t, 160> CC_BASE61 = MakeBase<6>();

// ---- Layout moves -----------------------------------------------------------------------------

void yuv_to_yuv420Pl(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                     int height, int dstStride) {
  const int half = width / 2, cStride = dstStride / 2;
  for (int r = 0; r < height; ++r)
    std::memcpy(dstY + (size_t)r * dstStride, src + (size_t)r * width, (size_t)width);
  // The source holds Y, U and V back to back without padding. For 320 x 240, U starts at byte
  // 76800 and V at 96000.
  const uint8_t* su = src + (size_t)width * height;
  const uint8_t* sv = su + (size_t)half * (height / 2);
  for (int r = 0; r < height / 2; ++r) {
    std::memcpy(dstU + (size_t)r * cStride, su + (size_t)r * half, (size_t)half);
    std::memcpy(dstV + (size_t)r * cStride, sv + (size_t)r * half, (size_t)half);
  }
}

// The source is still read as Y, then U, then V; where each chroma plane ends up depends on the
// pointers the caller passes.
void yuv_to_yv12(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                 int height, int dstStride) {
  yuv_to_yuv420Pl(dstY, dstU, dstV, src, width, height, dstStride);
}

void yuv420Pl_to_yuv(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                     const uint8_t* v, int yStride, int cStride, int width, int height) {
  const int half = width / 2, dHalf = dstStride / 2;
  for (int r = 0; r < height; ++r)
    std::memcpy(dst + (size_t)r * dstStride, y + (size_t)r * yStride, (size_t)width);
  // Plane starts follow the destination stride, not the width: with stride 352 and height 240, U
  // begins at 84480 and V at 105600. Padding at the line ends is left as it was.
  uint8_t* du = dst + (size_t)dstStride * height;
  uint8_t* dv = du + (size_t)dHalf * (height / 2);
  for (int r = 0; r < height / 2; ++r) {
    std::memcpy(du + (size_t)r * dHalf, u + (size_t)r * cStride, (size_t)half);
    std::memcpy(dv + (size_t)r * dHalf, v + (size_t)r * cStride, (size_t)half);
  }
}

void yv12_to_yuv(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                 int yStride, int cStride, int width, int height) {
  yuv420Pl_to_yuv(dst, dstStride, y, u, v, yStride, cStride, width, height);
}

void yuyv_to_yuv420Pl(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                      int height, int dstStride) {
  // The last four arguments are the byte offsets of Y0, U, Y1 and V in a YUYV group.
  Interleaved422To420(dstY, dstU, dstV, src, width, height, dstStride, 0, 1, 2, 3);
}
void yuyv_to_yv12(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                  int height, int dstStride) {
  if (height >= 2) yuyv_to_yuv420Pl(dstY, dstU, dstV, src, width, height, dstStride);
}
void uyvy_to_yuv420Pl(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                      int height, int dstStride) {
  // UYVY puts chroma on the even bytes: U at 0, Y0 at 1, V at 2, Y1 at 3.
  Interleaved422To420(dstY, dstU, dstV, src, width, height, dstStride, 1, 0, 3, 2);
}
void uyvy_to_yv12(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                  int height, int dstStride) {
  if (height >= 2) uyvy_to_yuv420Pl(dstY, dstU, dstV, src, width, height, dstStride);
}

void uyvy_to_yuv420Pl_ASM(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src,
                          int width, int height, int dstStride) {
  (void)dstStride;  // the kernel's luma stride is the width
  // Both outputs are tightly packed: luma lines are width bytes apart and chroma lines half of
  // that.
  const int srcStride = 2 * width, half = width / 2;
  for (int r = 0; r + 1 < height; r += 2) {
    const uint8_t* a = src + (size_t)r * srcStride;
    const uint8_t* b = a + srcStride;
    // Four pixels (two words of each line) a step.
    for (int p = 0; p < width; p += 4) {
      // Copying through memcpy lets the source sit at any alignment. Each step reads 8 bytes of
      // both lines, so width has to be a multiple of 4.
      uint32_t wa[2], wb[2];
      std::memcpy(wa, a + 2 * p, 8);
      std::memcpy(wb, b + 2 * p, 8);
      for (int k = 0; k < 2; ++k) {
        // Relies on little-endian words: U Y0 V Y1 loads with Y0 in bits 8 to 15 and Y1 in bits 24
        // to 31. The shift and mask leave Y0 in the low byte and Y1 in bits 16 to 23.
        const uint32_t ya = (wa[k] >> 8) & MASK_Y, yb = (wb[k] >> 8) & MASK_Y;
        // Moves U to bits 8 to 15 and V to bits 24 to 31, clearing the lowest bit of both. Halving
        // the word then cannot leak a bit of V into U's field, and the two halves add without a
        // carry between fields.
        const uint32_t ca = (wa[k] << 8) & MASK_UV, cb = (wb[k] << 8) & MASK_UV;
        const int x = p + 2 * k;
        dstY[(size_t)r * width + x] = (uint8_t)ya;
        dstY[(size_t)r * width + x + 1] = (uint8_t)(ya >> 16);
        dstY[(size_t)(r + 1) * width + x] = (uint8_t)yb;
        dstY[(size_t)(r + 1) * width + x + 1] = (uint8_t)(yb >> 16);
        // (a >> 1) + (b >> 1): the mask cleared each sample's lowest bit.
        const uint32_t sum = (ca >> 1) + (cb >> 1);
        // Two odd samples come out one lower than in the C converter: 101 and 103 give 50 + 51 =
        // 101 here, but 102 there.
        dstU[(size_t)(r / 2) * half + x / 2] = (uint8_t)(sum >> 8);
        dstV[(size_t)(r / 2) * half + x / 2] = (uint8_t)(sum >> 24);
      }
    }
  }
}

void yuv420Pl_to_yuyv(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                      const uint8_t* v, int yStride, int cStride, int width, int height) {
  Planar420To422(dst, dstStride, y, u, v, yStride, cStride, width, height, 0, 1, 2, 3);
}
void yv12_to_yuyv(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                  int yStride, int cStride, int width, int height) {
  yuv420Pl_to_yuyv(dst, dstStride, y, u, v, yStride, cStride, width, height);
}
void yuv420Pl_to_uyvy(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                      const uint8_t* v, int yStride, int cStride, int width, int height) {
  Planar420To422(dst, dstStride, y, u, v, yStride, cStride, width, height, 1, 0, 3, 2);
}
void yv12_to_uyvy(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                  int yStride, int cStride, int width, int height) {
  yuv420Pl_to_uyvy(dst, dstStride, y, u, v, yStride, cStride, width, height);
}

// ---- YUV -> RGB, 2 x 2 blocks ---------------------------------------------------------------

void yuv420Pl_to_rgb555(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                        const uint8_t* v, int yStride, int cStride, int width, int height) {
  Blocks(y, u, v, yStride, cStride, width, height, [&](int c, int r, int l, const Terms& t) {
    dst[(size_t)r * dstStride + c] = To555(l, t);
  });
}
void yv12_to_rgb555(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                    const uint8_t* v, int yStride, int cStride, int width, int height) {
  yuv420Pl_to_rgb555(dst, dstStride, y, u, v, yStride, cStride, width, height);
}

void yv12_to_rgba32(uint32_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                    const uint8_t* v, int yStride, int cStride, int width, int height) {
  Blocks(y, u, v, yStride, cStride, width, height, [&](int c, int r, int l, const Terms& t) {
    dst[(size_t)r * dstStride + c] = ToArgb(l, t);
  });
}

void yuv420Pl_to_rgb565_rot90_old(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                                  const uint8_t* v, int yStride, int cStride, int width,
                                  int height) {
  Blocks(y, u, v, yStride, cStride, width, height, [&](int c, int r, int l, const Terms& t) {
    dst[(size_t)c * dstStride + (height - 1 - r)] = To565(l, t);
  });
}

void CbYCrY_to_rgb565(uint16_t* dst, int dstStride, const uint8_t* src, int srcStride, int width,
                      int height) {
  // srcStride counts pixels here, hence the doubling to bytes.
  Interleaved422ToRgb(dst, dstStride, src, 2 * srcStride, width, height, 1, 0, 3, 2);
}
void YCbYCr_to_rgb565(uint16_t* dst, int dstStride, const uint8_t* src, int srcStride, int width,
                      int height) {
  Interleaved422ToRgb(dst, dstStride, src, 2 * srcStride, width, height, 0, 1, 2, 3);
}

void yuv422_to_rgb565(uint16_t* dst, const uint8_t* src, int dstStride, int dstX, int dstY,
                      int srcStride, int srcX, int srcY, int width, int height) {
  // srcX is a byte offset and should be a multiple of 4, so the window starts on a whole Y0 U Y1 V
  // group; dstX counts pixels.
  Interleaved422ToRgb(dst + (size_t)dstY * dstStride + dstX, dstStride,
                      src + (size_t)srcY * srcStride + srcX, srcStride, width, height, 0, 1, 2, 3);
}

void yuv420_to_rgb565(uint16_t* dst, const uint8_t* src, int dstStride, int dstX, int dstY,
                      int srcStride, int srcX, int srcY, int width, int height) {
  // Each line pair carries U on its first line and V on its second, so srcY must point at a U
  // line. A group is 3 bytes for two pixels, so srcX should be a multiple of 3. An odd last line
  // is not converted.
  for (int r = 0; r + 1 < height; r += 2) {
    const uint8_t* a = src + (size_t)(srcY + r) * srcStride + srcX;  // U Y0 Y1 groups
    const uint8_t* b = a + srcStride;                                // V Y0 Y1 groups
    uint16_t* oa = dst + (size_t)(dstY + r) * dstStride + dstX;
    uint16_t* ob = oa + dstStride;
    for (int p = 0; p < width / 2; ++p) {
      const uint8_t* ga = a + 3 * p;
      const uint8_t* gb = b + 3 * p;
      const Terms t = CTerms(ga[0], gb[0]);
      oa[2 * p] = To565(ga[1], t);
      oa[2 * p + 1] = To565(ga[2], t);
      ob[2 * p] = To565(gb[1], t);
      ob[2 * p + 1] = To565(gb[2], t);
    }
  }
}

// ---- YUV -> RGB565 with error diffusion -----------------------------------------------------

void yuv420Pl_to_rgb565(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                        const uint8_t* v, int yStride, int cStride, int width, int height) {
  // Uses the uncapped correction and the 320-entry line, so its pixels can differ from
  // yv12_to_rgb565, which caps it and accepts lines up to 2048.
  DitherFrame(dst, dstStride, y, yStride, width, height, gPlError, YUV420PL_ERROR_LINE, false,
              PlanarChroma{u, v, cStride});
}

void yv12_to_rgb565(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                    const uint8_t* v, int yStride, int cStride, int width, int height) {
  DitherFrame(dst, dstStride, y, yStride, width, height, gYv12Error, YV12_ERROR_LINE, true,
              PlanarChroma{u, v, cStride});
}

void yuv420semi_to_rgb565(const uint8_t* src, int width, int height, uint16_t* dst) {
  const uint8_t* chroma = src + (size_t)width * height;
  DitherFrame(dst, width, src, width, width, height, gYv12Error, YV12_ERROR_LINE, true,
              [&](int c, int r) {
                // U and V alternate in lines of width bytes, so the column is rounded down to an
                // even offset: c = 4 and c = 5 both read bytes 4 and 5.
                const uint8_t* pair = chroma + (size_t)(r / 2) * width + (c / 2) * 2;
                return CTerms(pair[0], pair[1]);
              });
}

void yuv420Pl_to_rgb565_rot90(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                              const uint8_t* v, int yStride, int cStride, int width, int height) {
  // Output lines are height pixels long, so the limit falls on the source height and width is
  // unrestricted. The bound of 240 decides, as it is the smaller of the two.
  if (height > YUV420PL_ROT_LINE || height > YUV420PL_ERROR_LINE) return;
  std::memset(gPlRotError, 0, sizeof(int16_t) * (size_t)height);
  // Source column c becomes output line c; source line 0 its last pixel.
  for (int c = width - 1; c >= 0; --c) {
    int16_t left = 0;
    for (int r = 0; r < height; ++r) {
      // As r grows, x falls from height - 1 to 0, so the error travels right to left along the
      // output line. Columns are taken from the last to the first, so gPlRotError[x] holds the
      // error of output line c + 1, the one below.
      const int x = height - 1 - r;
      const Terms t = PlanarChroma{u, v, cStride}(c, r);
      gPlRotLine[x] = Dither(y[(size_t)r * yStride + c], gPlRotError[x] + left, false, t, &left);
      gPlRotError[x] = left;
    }
    // The line is assembled in static storage and written out in one copy; destination pixels
    // beyond height in each line are not touched.
    std::memcpy(dst + (size_t)c * dstStride, gPlRotLine, sizeof(uint16_t) * (size_t)height);
  }
}

// ---- The assembly kernels -------------------------------------------------------------------

void yuv420Pl_to_rgb565_ASM(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                            const uint8_t* v, int yStride, int cStride, int width, int height) {
  // The strides must be stored before AsmBlocks starts. There is no error line in this path, so it
  // has no width limit, and its pixels are truncated without dithering.
  gAsmScratch = {dstStride, yStride, cStride};
  AsmBlocks(y, u, v, width, height, CC_BASE5.data(), CC_BASE6.data(),
            [&](int c, int r, uint16_t px) { dst[(size_t)r * gAsmScratch.dstStride + c] = px; });
}
void yv12_to_rgb565_ASM(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                        const uint8_t* v, int yStride, int cStride, int width, int height) {
  yuv420Pl_to_rgb565_ASM(dst, dstStride, y, u, v, yStride, cStride, width, height);
}

void yuv420Pl_to_rgb565_rot90_ASM(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                                  const uint8_t* v, int yStride, int cStride, int width,
                                  int height) {
  gAsmScratch = {dstStride, yStride, cStride};
  // Same contents as the tables of the unrotated kernel, so a given source pixel gets the same
  // colour in both; the destination position is what changes.
  AsmBlocks(y, u, v, width, height, CC_BASE51.data(), CC_BASE61.data(),
            [&](int c, int r, uint16_t px) {
              dst[(size_t)c * gAsmScratch.dstStride + (height - 1 - r)] = px;
            });
}
void yv12_to_rgb565_rot90_ASM(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                              const uint8_t* v, int yStride, int cStride, int width, int height) {
  yuv420Pl_to_rgb565_rot90_ASM(dst, dstStride, y, u, v, yStride, cStride, width, height);
}
