// The pixel routines of the LCD port: the inner loops of copies, glyphs and
// blends that the LCD device's composition and drawing run. On the target
// they are hand-written for the chip (the plain copy and the glyph loop in
// its tightly coupled memory, OemDevLcdAsmIRAM; the rest in normal code
// memory, OemDevLcdAsmBitBltC); here they are portable C++ with the same
// results, pixel for pixel.
//
// All work on 16-bit RGB565 buffers (red bits 11-15, green 5-10, blue 0-4)
// with strides in pixels. No argument is checked: callers clip and check
// first (the LCD device does), so every pixel written lies inside the
// rectangle the caller gives.
//
// Relies on nothing beyond the system's fixed-width types.
#pragma once

#include "SysTypes.h"

// ---- Copies and glyphs (OemDevLcdAsmIRAM) ----------------------------------------------
// Copies a w x h rectangle from pSrc (already positioned at the rectangle's
// first pixel, rows srcStride apart) to (x, y) of pDst (rows dstStride apart).
void __OemLcdBitBltAsm(int x, int y, int w, int h, const UINT16* pSrc, int srcStride, UINT16* pDst,
                       int dstStride);
// Paints color at (x + c, y + r) of pDst for every set bit of the 1-bit glyph
// (bit c of row r, most significant bit leftmost, rows bitsWidth / 8 bytes
// apart), c < w, r < h.
void __OemLcdDrawNoClipTextAsm(int x, int y, int w, int h, int bitsWidth, const UINT8* pGlyph,
                               UINT16 color, UINT16* pDst, int dstStride);

// ---- Keyed copy and blends (OemDevLcdAsmBitBltC) ---------------------------------------
// As __OemLcdBitBltAsm, leaving destination pixels unchanged where the
// source pixel equals key.
void __OemLcdBitBltAsmC(int x, int y, int w, int h, const UINT16* pSrc, int srcStride, UINT16* pDst,
                        int dstStride, UINT16 key);
// Blends a constant colour over a w x h area starting at pDst: each 5-bit
// channel (red bits 11-15, green bits 6-10, blue bits 0-4) becomes
// (pre-multiplied channel + inverse x destination channel) / 256, where r, g
// and b are the colour's 5-bit channels times its opacity and inverse is
// 255 - opacity; bit 5 of the result is 0. Runs of equal destination pixels
// reuse the last result.
void OemDevLcdFillTransparentRectAsm(int w, UINT16* pDst, int inverse, int r, int g, int b,
                                     int stride, int h);
// Blends a w x h rectangle from pSrc (positioned and strided as for
// __OemLcdBitBltAsm) over (x, y) of pDst at one alpha a (0 to 255), at 8-bit
// precision: each channel taken to 8 bits by its shift (red and blue x 8,
// green x 4) becomes (destination x (255 - a) + source x a + 255) / 256 and
// goes back by its top bits.
void __OemLcdAlphaBlendAsm(int x, int y, int w, int h, const UINT16* pSrc, int srcStride,
                           UINT16* pDst, int dstStride, int a);
// Blends a 16-bit bitmap with a global opacity a (0 to 256): each 5-bit or
// 6-bit channel becomes (a x source + (256 - a) x destination) / 256. Source
// pixels equal to key are skipped; a key outside 0..0xFFFF skips nothing.
void __OemWmDrawTransparentBitmap16Asm(const UINT16* pSrc, UINT16* pDst, int rows, int columns,
                                       int srcStride, int dstStride, int opacity, int key);
// Draws a 32-bit 0xAARRGGBB bitmap with per-pixel alpha times a global
// opacity (0 to 255): a = (alpha x opacity + 255) / 256; 0 skips the pixel,
// 255 writes the colour as RGB565, otherwise each channel is blended at 8-bit
// precision, (a x source + (255 - a) x destination x 8 + 255) / 2048 for a
// 5-bit channel ("x 4" and "/ 1024" for the 6-bit green).
void __OemWmDraw32BitsBitmapAsm(const UINT32* pSrc, UINT16* pDst, int width, int height,
                                int dstStride, int srcStride, int opacity);
// The same, with every pixel whose colour (low 24 bits) is `match` drawn as
// `replacement` (its alpha kept).
void __OemWmDraw32BitsReplaceBitmapAsm(const UINT32* pSrc, UINT16* pDst, int width, int height,
                                       int dstStride, int srcStride, int opacity, UINT32 match,
                                       UINT32 replacement);
// Merges n pixels of an anti-aliased glyph line into pDst: three coverage
// bytes per pixel (red, green, blue). Each channel becomes (color channel x
// coverage + destination channel x (255 - coverage) + 127) / 256 at 8-bit
// precision. A non-zero top byte t of color (0xTTRRGGBB) is a transparency
// that first lowers each coverage to coverage x (255 - t) / 255. Pixels whose
// three coverages are 0 are left.
void __OemLcdMergeFontOneLine(int n, UINT16* pDst, const UINT8* pCoverage, UINT32 color);
// The same with one coverage byte per pixel for all three channels.
void __OemLcdMergeFontOneLineMode4(int n, UINT16* pDst, const UINT8* pCoverage, UINT32 color);
