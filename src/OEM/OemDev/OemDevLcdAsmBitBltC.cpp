// The LCD port's keyed copy and blends (OemDevLcdAsm.h): chroma-key copies,
// the constant-colour transparent fill, 16-bit bitmaps with a global
// opacity, 32-bit bitmaps with per-pixel alpha, and the anti-aliased glyph
// line merges. Integer arithmetic only, exactly as the formulas in the
// header give it, so every picture is the same on every host.
//
// The 32-bit alpha draw, the one-alpha blend and the transparent fill run
// eight pixels at a time in 16-bit lanes (the compiler's generic vectors, which become the
// host's SIMD registers): each formula is rearranged so that no
// intermediate passes 16 bits and the result is the same to the bit (see
// Blend32Lanes and FillLanes), and a pixel whose blend factor is 0 or 255
// comes out of the blend exactly as the skip and the plain conversion
// would leave it. Arguments outside the ranges that keep 16 bits exact
// take the per-pixel loop.
//
// Relies on nothing beyond the system's fixed-width types and the vector
// extensions of GCC and Clang.
#include <cstring>

#include "OemDevLcdAsm.h"

namespace {

// Eight pixels: RGB565 or 16-bit channels, and the 32-bit source pixels.
typedef UINT16 Lanes16 __attribute__((vector_size(16)));
typedef UINT32 Lanes32 __attribute__((vector_size(32)));

// 8-bit value of a 5-bit or 6-bit channel (top bits repeated into the low).
inline UINT32 Expand5(UINT32 c) { return (c << 3) | (c >> 2); }
inline UINT32 Expand6(UINT32 c) { return (c << 2) | (c >> 4); }

// One 32-bit pixel over one 16-bit pixel at the blend factor a (1..254).
inline UINT16 Blend32(UINT32 argb, UINT16 d, UINT32 a) {
  const UINT32 sr = (argb >> 16) & 0xFF, sg = (argb >> 8) & 0xFF, sb = argb & 0xFF;
  const UINT32 dr = (d >> 11) & 0x1F, dg = (d >> 5) & 0x3F, db = d & 0x1F;
  const UINT32 r = (a * sr + (255 - a) * dr * 8 + 255) / 2048;
  const UINT32 g = (a * sg + (255 - a) * dg * 4 + 255) / 1024;
  const UINT32 b = (a * sb + (255 - a) * db * 8 + 255) / 2048;
  return (UINT16)((r << 11) | (g << 5) | b);
}

inline UINT16 To565(UINT32 argb) {
  return (UINT16)((((argb >> 19) & 0x1F) << 11) | (((argb >> 10) & 0x3F) << 5) |
                  ((argb >> 3) & 0x1F));
}

// Blend32 for eight pixels, in 16-bit lanes. With U = a x source + 255
// (at most 65,280) and D = (255 - a) x destination channel, the 5-bit
// channel (U + 8 D) / 2048 equals (U / 8 + D) / 256: U = 8q + m with m < 8
// gives (8 (q + D) + m) / 2048, and m / 8 < 1 never lifts the integer
// q + D past a multiple of 256. The 6-bit green is (U / 4 + D) / 256 the
// same way. Every sum stays below 32,768. At a = 0 this gives the
// destination channel itself ((255 - 8 c) / 2048 and (255 - 4 c) / 1024
// are below 1 for every 5-bit or 6-bit c), at a = 255 the source's top
// bits: the skip and To565 are the blend's own end points.
inline Lanes16 Blend32Lanes(Lanes16 a, Lanes16 sr, Lanes16 sg, Lanes16 sb, Lanes16 d) {
  const Lanes16 na = 255 - a;
  const Lanes16 r = (((a * sr + 255) >> 3) + na * (d >> 11)) >> 8;
  const Lanes16 g = (((a * sg + 255) >> 2) + na * ((d >> 5) & 0x3F)) >> 8;
  const Lanes16 b = (((a * sb + 255) >> 3) + na * (d & 0x1F)) >> 8;
  return (r << 11) | (g << 5) | b;
}

void Draw32(const UINT32* pSrc, UINT16* pDst, int width, int height, int dstStride, int srcStride,
            int opacity, bool replace, UINT32 match, UINT32 replacement) {
  const UINT32 o = (UINT32)opacity;
  // Alpha x opacity + 255 fits 16 bits for an opacity of 0 to 255.
  const bool lanes = opacity >= 0 && opacity <= 255;
  const UINT32 key = match & 0xFFFFFF, swap = replacement & 0xFFFFFF;
  for (int row = 0; row < height; ++row) {
    const UINT32* s = pSrc + (ptrdiff_t)row * srcStride;
    UINT16* d = pDst + (ptrdiff_t)row * dstStride;
    int col = 0;
    if (lanes) {
      const Lanes16 o16 = (Lanes16){} + (UINT16)o;
      for (; col + 8 <= width; col += 8) {
        Lanes32 px;
        std::memcpy(&px, s + col, sizeof px);
        if (replace) {
          const Lanes32 hit = (Lanes32)((px & 0xFFFFFF) == key);
          px = (hit & ((px & 0xFF000000u) | swap)) | (~hit & px);
        }
        const Lanes16 alpha = __builtin_convertvector(px >> 24, Lanes16);
        const Lanes16 sr = __builtin_convertvector((px >> 16) & 0xFF, Lanes16);
        const Lanes16 sg = __builtin_convertvector((px >> 8) & 0xFF, Lanes16);
        const Lanes16 sb = __builtin_convertvector(px & 0xFF, Lanes16);
        Lanes16 dp;
        std::memcpy(&dp, d + col, sizeof dp);
        const Lanes16 a = (alpha * o16 + 255) >> 8;
        const Lanes16 out = Blend32Lanes(a, sr, sg, sb, dp);
        std::memcpy(d + col, &out, sizeof out);
      }
    }
    for (; col < width; ++col) {
      UINT32 px = s[col];
      if (replace && (px & 0xFFFFFF) == key) px = (px & 0xFF000000u) | swap;
      const UINT32 a = ((px >> 24) * o + 255) / 256;
      if (a == 0) continue;
      d[col] = a >= 255 ? To565(px) : Blend32(px, d[col], a);
    }
  }
}

// The transparent fill for eight pixels, in 16-bit lanes: exact while
// every channel's sum (pre-multiplied channel + inverse x 31) fits 16 bits,
// which FillFitsLanes checks; the 16-bit result then keeps the same low
// bits the per-pixel loop's cast keeps.
inline Lanes16 FillLanes(Lanes16 d, Lanes16 inv, Lanes16 r, Lanes16 g, Lanes16 b) {
  const Lanes16 nr = (r + inv * (d >> 11)) >> 8;
  const Lanes16 ng = (g + inv * ((d >> 6) & 0x1F)) >> 8;
  const Lanes16 nb = (b + inv * (d & 0x1F)) >> 8;
  return (Lanes16)((nr << 11) | (ng << 6) | nb);
}

inline bool FillFitsLanes(int inverse, int r, int g, int b) {
  if (inverse < 0 || inverse > 255 || r < 0 || g < 0 || b < 0) return false;
  const int most = 0xFFFF - inverse * 31;
  return r <= most && g <= most && b <= most;
}

// One coverage-weighted 8-bit channel over a destination channel.
inline UINT32 MergeChannel(UINT32 c, UINT32 d8, UINT32 cov) {
  return (c * cov + d8 * (255 - cov) + 127) / 256;
}

inline UINT32 LowerCoverage(UINT32 cov, UINT32 t) { return t == 0 ? cov : cov * (255 - t) / 255; }

inline UINT16 MergePixel(UINT16 d, UINT32 color, UINT32 covR, UINT32 covG, UINT32 covB) {
  const UINT32 r8 = MergeChannel((color >> 16) & 0xFF, Expand5((d >> 11) & 0x1F), covR);
  const UINT32 g8 = MergeChannel((color >> 8) & 0xFF, Expand6((d >> 5) & 0x3F), covG);
  const UINT32 b8 = MergeChannel(color & 0xFF, Expand5(d & 0x1F), covB);
  return (UINT16)(((r8 >> 3) << 11) | ((g8 >> 2) << 5) | (b8 >> 3));
}

}  // namespace

void __OemLcdBitBltAsmC(int x, int y, int w, int h, const UINT16* pSrc, int srcStride, UINT16* pDst,
                        int dstStride, UINT16 key) {
  UINT16* d = pDst + (ptrdiff_t)y * dstStride + x;
  for (int row = 0; row < h; ++row) {
    // Every pixel is stored, a keyed one with what it held, so the compiler
    // can copy many at a time.
    for (int col = 0; col < w; ++col) d[col] = pSrc[col] != key ? pSrc[col] : d[col];
    d += dstStride;
    pSrc += srcStride;
  }
}

void OemDevLcdFillTransparentRectAsm(int w, UINT16* pDst, int inverse, int r, int g, int b,
                                     int stride, int h) {
  const UINT32 inv = (UINT32)inverse;
  const bool lanes = FillFitsLanes(inverse, r, g, b);
  const Lanes16 inv16 = (Lanes16){} + (UINT16)inverse, r16 = (Lanes16){} + (UINT16)r,
                g16 = (Lanes16){} + (UINT16)g, b16 = (Lanes16){} + (UINT16)b;
  for (int row = 0; row < h; ++row) {
    UINT16* d = pDst + (ptrdiff_t)row * stride;
    int col = 0;
    if (lanes)
      for (; col + 8 <= w; col += 8) {
        Lanes16 dp;
        std::memcpy(&dp, d + col, sizeof dp);
        const Lanes16 out = FillLanes(dp, inv16, r16, g16, b16);
        std::memcpy(d + col, &out, sizeof out);
      }
    UINT32 last = 0x10000, result = 0;  // no pixel seen yet
    for (; col < w; ++col) {
      const UINT32 px = d[col];
      if (px != last) {
        const UINT32 nr = ((UINT32)r + inv * ((px >> 11) & 0x1F)) / 256;
        const UINT32 ng = ((UINT32)g + inv * ((px >> 6) & 0x1F)) / 256;
        const UINT32 nb = ((UINT32)b + inv * (px & 0x1F)) / 256;
        result = (nr << 11) | (ng << 6) | nb;
        last = px;
      }
      d[col] = (UINT16)result;
    }
  }
}

void __OemLcdAlphaBlendAsm(int x, int y, int w, int h, const UINT16* pSrc, int srcStride,
                           UINT16* pDst, int dstStride, int a) {
  // With ia = 255 - a, the largest sum is 248 x 255 + 255: 16-bit lanes hold
  // every intermediate exactly (for an alpha outside 0..255 they would not).
  const bool lanes = a >= 0 && a <= 255;
  const UINT32 ua = (UINT32)a, ia = 255 - ua;
  const Lanes16 a16 = (Lanes16){} + (UINT16)a, ia16 = (Lanes16){} + (UINT16)(255 - a);
  UINT16* d = pDst + (ptrdiff_t)y * dstStride + x;
  for (int row = 0; row < h; ++row, d += dstStride, pSrc += srcStride) {
    int col = 0;
    if (lanes)
      for (; col + 8 <= w; col += 8) {
        Lanes16 sp, dp;
        std::memcpy(&sp, pSrc + col, sizeof sp);
        std::memcpy(&dp, d + col, sizeof dp);
        const Lanes16 r = (((dp >> 11) << 3) * ia16 + ((sp >> 11) << 3) * a16 + 255) >> 8;
        const Lanes16 g =
            ((((dp >> 5) & 0x3F) << 2) * ia16 + (((sp >> 5) & 0x3F) << 2) * a16 + 255) >> 8;
        const Lanes16 b = (((dp & 0x1F) << 3) * ia16 + ((sp & 0x1F) << 3) * a16 + 255) >> 8;
        const Lanes16 out = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        std::memcpy(d + col, &out, sizeof out);
      }
    for (; col < w; ++col) {
      const UINT32 dp = d[col], sp = pSrc[col];
      const UINT32 r = (((dp >> 11) << 3) * ia + ((sp >> 11) << 3) * ua + 255) >> 8;
      const UINT32 g = ((((dp >> 5) & 0x3F) << 2) * ia + (((sp >> 5) & 0x3F) << 2) * ua + 255) >> 8;
      const UINT32 b = (((dp & 0x1F) << 3) * ia + ((sp & 0x1F) << 3) * ua + 255) >> 8;
      d[col] = (UINT16)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
  }
}

void __OemWmDrawTransparentBitmap16Asm(const UINT16* pSrc, UINT16* pDst, int rows, int columns,
                                       int srcStride, int dstStride, int opacity, int key) {
  const UINT32 a = (UINT32)opacity, na = 256 - a;
  for (int row = 0; row < rows; ++row) {
    const UINT16* s = pSrc + (ptrdiff_t)row * srcStride;
    UINT16* d = pDst + (ptrdiff_t)row * dstStride;
    for (int col = 0; col < columns; ++col) {
      const UINT32 sp = s[col], dp = d[col];
      if ((int)sp == key) continue;
      const UINT32 r = (a * ((sp >> 11) & 0x1F) + na * ((dp >> 11) & 0x1F)) / 256;
      const UINT32 g = (a * ((sp >> 5) & 0x3F) + na * ((dp >> 5) & 0x3F)) / 256;
      const UINT32 b = (a * (sp & 0x1F) + na * (dp & 0x1F)) / 256;
      d[col] = (UINT16)((r << 11) | (g << 5) | b);
    }
  }
}

void __OemWmDraw32BitsBitmapAsm(const UINT32* pSrc, UINT16* pDst, int width, int height,
                                int dstStride, int srcStride, int opacity) {
  Draw32(pSrc, pDst, width, height, dstStride, srcStride, opacity, false, 0, 0);
}

void __OemWmDraw32BitsReplaceBitmapAsm(const UINT32* pSrc, UINT16* pDst, int width, int height,
                                       int dstStride, int srcStride, int opacity, UINT32 match,
                                       UINT32 replacement) {
  Draw32(pSrc, pDst, width, height, dstStride, srcStride, opacity, true, match, replacement);
}

void __OemLcdMergeFontOneLine(int n, UINT16* pDst, const UINT8* pCoverage, UINT32 color) {
  const UINT32 t = color >> 24;
  for (int i = 0; i < n; ++i, pCoverage += 3) {
    if ((pCoverage[0] | pCoverage[1] | pCoverage[2]) == 0) continue;
    pDst[i] = MergePixel(pDst[i], color, LowerCoverage(pCoverage[0], t),
                         LowerCoverage(pCoverage[1], t), LowerCoverage(pCoverage[2], t));
  }
}

void __OemLcdMergeFontOneLineMode4(int n, UINT16* pDst, const UINT8* pCoverage, UINT32 color) {
  const UINT32 t = color >> 24;
  for (int i = 0; i < n; ++i) {
    if (pCoverage[i] == 0) continue;
    const UINT32 cov = LowerCoverage(pCoverage[i], t);
    pDst[i] = MergePixel(pDst[i], color, cov, cov, cov);
  }
}
