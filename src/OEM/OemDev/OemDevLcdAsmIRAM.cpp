// The LCD port's hot loops (OemDevLcdAsm.h): the plain rectangle copy and
// the 1-bit glyph painter, which the composition and the text drawing run
// for every shown rectangle and every character. On the target they sit in
// the chip's tightly coupled memory and move eight words per step; here a
// row is one memmove (a whole-width block one copy), which the host's
// library does at memory speed and which handles any alignment.
//
// Relies on nothing beyond the C++ library.
#include <cstring>

#include "OemDevLcdAsm.h"

void __OemLcdBitBltAsm(int x, int y, int w, int h, const UINT16* pSrc, int srcStride, UINT16* pDst,
                       int dstStride) {
  if (w <= 0 || h <= 0) return;
  UINT16* d = pDst + (ptrdiff_t)y * dstStride + x;
  const size_t bytes = (size_t)w * sizeof(UINT16);
  // Rows that lie back to back in both buffers (a whole-width rectangle)
  // are one block: one long copy runs much faster than many short ones.
  // Only when the two blocks are apart, so a copy within one buffer keeps
  // its row by row result.
  const size_t all = (size_t)h * (size_t)w;
  if (w == srcStride && w == dstStride && (d + all <= pSrc || pSrc + all <= d)) {
    std::memcpy(d, pSrc, all * sizeof(UINT16));
    return;
  }
  for (int row = 0; row < h; ++row) {
    // memmove: a caller may copy within one buffer (a scroll).
    std::memmove(d, pSrc, bytes);
    d += dstStride;
    pSrc += srcStride;
  }
}

void __OemLcdDrawNoClipTextAsm(int x, int y, int w, int h, int bitsWidth, const UINT8* pGlyph,
                               UINT16 color, UINT16* pDst, int dstStride) {
  const int rowBytes = bitsWidth / 8;
  UINT16* d = pDst + (ptrdiff_t)y * dstStride + x;
  for (int row = 0; row < h; ++row) {
    const UINT8* g = pGlyph + (ptrdiff_t)row * rowBytes;
    for (int col = 0; col < w; col += 8) {
      UINT8 bits = g[col >> 3];
      if (bits == 0) continue;
      const int n = w - col < 8 ? w - col : 8;
      for (int b = 0; b < n; ++b)
        if (bits & (0x80 >> b)) d[col + b] = color;
    }
    d += dstStride;
  }
}
