// The drawing layer of the LCD device: pixels, lines and rectangles with
// opacity, XOR and pattern fills, alpha-plane fills, 1-bit glyph text with
// and without clipping and with an outline, bitmap copies out of and into
// frame buffers, run-length-encoded and 1-bit bitmaps (DevLCDDraw.cpp,
// DevLCDText.cpp, DevLCDBitmap.cpp). The display abstraction's alpha-plane
// functions are in OEM/DAMAlpha.h.
//
// Frame buffers are held by callers: RGB565 pixels (COLOR) in rows of
// frmbufW pixels, pixel (x, y) at y x frmbufW + x. Alpha planes: 8 bits per
// pixel, rows of frmbufW bytes. Glyphs: 1 bit per pixel, most significant
// bit leftmost, rows of bitsWidth / 8 bytes.
//
// Every operation first checks its arguments; each violated condition is
// an "ASSERTION_ASSERT" report with the expression as written, and the
// operation then returns FALSE (or NULL) without touching the buffer, so
// that at debug level 0, where reports return, nothing is written outside
// it. Whatever passes the checks is clipped to the buffer. Operations
// marked "locked" hold the display lock while they write.
//
// Opacity blend of a colour s over a pixel d at level o (0..255): each
// 5-bit channel (red bits 11-15, green bits 6-10, blue bits 0-4) becomes
// (o x s + (255 - o) x d) / 256; bit 5 of the result is 0.
//
// Relies on the LCD device (screens, display lock) and the LCD port's pixel
// routines.
#pragma once

#include "DevLCD.h"

// ---- Pixels, lines, rectangles
// -------------------------------------------------------------------
COLOR _OemLcdOpacityBlend(COLOR s, COLOR d, INT32 o);

BOOL OemLcdGetPixel(WmScreen screen, INT32 x, INT32 y, COLOR* pColor, const COLOR* pFrmbuf,
                    INT32 frmbufW, INT32 frmbufH);
BOOL OemLcdSetPixel(WmScreen screen, INT32 x, INT32 y, COLOR color, COLOR* pFrmbuf, INT32 frmbufW,
                    INT32 frmbufH);
BOOL OemLcdSetPixelWithOpacity(WmScreen screen, INT32 x, INT32 y, COLOR color, COLOR* pFrmbuf,
                               INT32 frmbufW, INT32 frmbufH, INT32 opacity);
// color with brightness bright (0..100), as _OemLcdBrightnessPixel.
BOOL OemLcdSetBrightPixel(WmScreen ignored, INT32 x, INT32 y, COLOR color, INT32 bright,
                          COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH);
BOOL OemLcdDrawHorizonLine(WmScreen screen, INT32 startX, INT32 endX, INT32 y, COLOR color,
                           COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH);
BOOL OemLcdDrawVerticalLine(WmScreen ignored, INT32 x, INT32 startY, INT32 endY, COLOR color,
                            COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH);
BOOL OemLcdDrawHorizonLineWithOpacity(WmScreen screen, INT32 startX, INT32 endX, INT32 y,
                                      COLOR color, COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH,
                                      INT32 opacity);
BOOL OemLcdDrawVerticalLineWithOpacity(WmScreen ignored, INT32 x, INT32 startY, INT32 endY,
                                       COLOR color, COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH,
                                       INT32 opacity);
BOOL OemLcdFillRect(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                    COLOR color, COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH);
// Level 255 or more: OemLcdFillRect; 0: nothing; otherwise the opacity blend.
BOOL OemLcdFillTransparentRect(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                               COLOR color, INT32 opacityLevel, COLOR* pFrmbuf, INT32 frmbufW,
                               INT32 frmbufH);
BOOL OemLcdFillXorRect(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, COLOR color,
                       COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH);
// On the first row and every second row after it, column c (from rectX)
// gets color when bit (c % 8) of pattern[0] is set; on the other rows when
// it is clear.
BOOL OemLcdPatternFillRect(WmScreen screen, COLOR* pFrmbuf, COLOR color, const UINT8* pattern,
                           INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, INT32 frmbufW,
                           INT32 frmbufH);
BOOL OemLcdAlphaBlendRect(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, UINT8 alpha,
                          UINT8* pAlpha, INT32 frmbufW, INT32 frmbufH);

// 2-bit planes: pages of 8 rows; column x of page p is 2 bytes (plane 0,
// plane 1) at p x frmbufW x 2 + x x 2; the pixel's bit is 1 << (y % 8).
extern const UINT8 maskBlackDot[8];
extern const UINT8 maskWhiteDot[8];
BOOL OemLcdSetPixelFor2Bits(WmScreen ignored, INT32 x, INT32 y, INT32 color, UINT8* pFrmbuf,
                            INT32 frmbufW, INT32 frmbufH);
BOOL OemLcdGetPixelFor2Bits(WmScreen ignored, INT32 x, INT32 y, INT32* pColor, const UINT8* pFrmbuf,
                            INT32 frmbufW, INT32 frmbufH);

// ---- Text --------------------------------------------------------------------------------------
// Glyph pixels (columns 0..rectW-1 of each row) in color; the glyph must
// lie inside the buffer's width (there is no clipping).
BOOL OemLcdDrawNoClipText(WmScreen screen, INT32 x, INT32 y, INT32 rectW, INT32 rectH,
                          INT32 bitsWidth, const UINT8* pFontImage, COLOR color, COLOR* pFrmbuf,
                          INT32 frmbufW);
// Locked; glyph pixels inside the clip rectangle (and the buffer); nothing
// when x or y lies at or beyond the clip's right or bottom edge.
BOOL OemLcdDrawClipText(WmScreen screen, INT32 x, INT32 y, INT32 rectW, INT32 rectH,
                        INT32 bitsWidth, const UINT8* pFontImage, INT32 clipX, INT32 clipY,
                        INT32 clipW, INT32 clipH, COLOR color, COLOR* pFrmbuf, INT32 frmbufW,
                        INT32 frmbufH);
// The same without the lock and without a screen (the crash-report screen).
BOOL OemLcdFatalDrawClipText(INT32 x, INT32 y, INT32 rectW, INT32 rectH, INT32 bitsWidth,
                             const UINT8* pFontImage, INT32 clipX, INT32 clipY, INT32 clipW,
                             INT32 clipH, COLOR color, COLOR* pFrmbuf, INT32 frmbufW,
                             INT32 frmbufH);
// Outline text: every set glyph pixel paints its 3 x 3 neighbourhood in
// outlineColor (limited to the buffer), then the glyph pixels in color. A
// row of the glyph has (rectW - 1) / 8 + 1 bytes, rows bytesWidth / 8 apart.
BOOL OemLcdDrawNoClipOutlineText(WmScreen screen, INT32 x, INT32 y, INT32 rectW, INT32 rectH,
                                 INT32 bytesWidth, const UINT8* pFontImage, COLOR color,
                                 COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH, COLOR outlineColor);
BOOL OemLcdDrawClipOutlineText(WmScreen screen, INT32 x, INT32 y, INT32 rectW, INT32 rectH,
                               INT32 bytesWidth, const UINT8* pFontImage, INT32 clipX, INT32 clipY,
                               INT32 clipW, INT32 clipH, COLOR color, COLOR* pFrmbuf, INT32 frmbufW,
                               INT32 frmbufH, COLOR outlineColor);

// ---- Copies out (a new heap block the caller frees with MemFree) -----------------------------
void* OemLcdGetBitmap(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, const void* pFrmbuf,
                      INT32 bitsPerPixel, INT32 frmbufW, INT32 frmbufH, const char* szFile,
                      int nLine);
void* OemLcdGetBitmapEx(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, const void* pFrmbuf,
                        INT32 bitsPerPixel, INT32 frmbufW, INT32 frmbufH);
void* OemLcdGetBitmapOnBitmapFrmbufEx(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                                      const void* pFrmbuf, INT32 frmbufW, INT32 frmbufH,
                                      INT32 bitsPerPixel, const char* szFile, int nLine);
COLOR* OemLcdGetBitmapByBandEx(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                               const COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH,
                               const char* szFile, int nLine);
COLOR* OemLcdGetBitmapOnDeviceEx(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW,
                                 INT32 rectH, const char* szFile, int nLine);
// Every pixel whose absolute column and row have the same parity becomes
// 0xFFFF: a checkerboard that greys the image.
COLOR* OemLcdGetGrayedBitmapEx(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                               const COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH,
                               const char* szFile, int nLine);

// ---- Bitmaps in --------------------------------------------------------------------------------
BOOL OemLcdFastDraw16BitsBitmap(WmScreen screen, INT32 rectX, INT32 rectY,
                                const WmBitmap* pbmBitmap, COLOR* pFrmbuf, INT32 frmbufW,
                                INT32 frmbufH);
// Locked; into the screen's own buffer: 16 or 17 bits per pixel copied, 32
// converted per pixel (alpha ignored); other depths are refused.
BOOL OemLcdDrawBitmapScreen(WmScreen screen, INT32 rectX, INT32 rectY, const WmBitmap* pbmBitmap);
// Run-length bitmaps, painted from (rectX, rectY) over rectW x rectH
// pixels. 8 bits per pixel: a byte below 192 is one pixel (its palette
// index), a byte of 192 or more starts a run of (byte & 0x3F) pixels whose
// palette index is the next byte. 16 and 17 bits per pixel: a word with
// bit 5 clear is one pixel of that colour, with bit 5 set it starts a run of
// (word >> 6) pixels whose colour is the next word. Runs continue on the
// following rows; a run is cut at the end of the bitmap. 32, 1, 2 and 4 bits
// per pixel paint nothing (TRUE).
BOOL OemLcdDrawRLEBitmap(WmScreen screen, INT32 rectX, INT32 rectY, const WmBitmap* pbmBitmap,
                         const COLOR* palette, COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH);
// The same, skipping pixels and runs equal to colorChromakey (a palette
// index at 8 bits per pixel, a colour at 16).
BOOL OemLcdDrawRLEBitmapChromakey(WmScreen screen, INT32 rectX, INT32 rectY,
                                  const WmBitmap* pbmBitmap, const COLOR* palette, COLOR* pFrmbuf,
                                  INT32 frmbufW, INT32 frmbufH);
// 1-bit bitmaps: pages of 8 rows, the byte of column x in page p at x +
// rectW x p, the row's bit 1 << (y % 8); set bits paint 0x0000, clear bits
// 0xFFFF.
BOOL OemLcdDraw1BitBitmap(WmScreen screen, INT32 rectX, INT32 rectY, const WmBitmap* pbmBitmap,
                          COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH);
// Locked; a 1-bit bitmap into a buffer kept in the same 1-bit page layout
// (frmbufW columns, frmbufH rows). One that does not fit goes to
// OemLcdDraw1BitBitmap, whose checks report it and refuse it.
BOOL OemLcdFastDraw1BitBitmap(WmScreen screen, INT32 rectX, INT32 rectY, const WmBitmap* pbmBitmap,
                              UINT8* pFrmbuf, INT32 frmbufW, INT32 frmbufH);
