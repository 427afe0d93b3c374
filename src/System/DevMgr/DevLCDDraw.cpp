// The LCD drawing layer's pixels, lines and rectangles (DevLCDDraw.h):
// plain, opacity and brightness pixels, lines, solid, transparent, XOR and
// pattern fills, alpha-plane fills and the 2-bit planes.
//
// Relies on the LCD device (display lock, brightness rule) and the LCD
// port's transparent fill.
#include "DevLCDDraw.h"

#include <algorithm>
#include <cstring>

#include "DevLcdCheck.h"
#include "OemDevLcdAsm.h"

const UINT8 maskBlackDot[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
const UINT8 maskWhiteDot[8] = {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F};

namespace {

// Holds the display lock for the scope of a locked operation.
struct DisplayLock {
  DisplayLock() { OemLockDisplay(); }
  ~DisplayLock() { OemUnlockDisplay(); }
  DisplayLock(const DisplayLock&) = delete;
  DisplayLock& operator=(const DisplayLock&) = delete;
};

// The checks every rectangle operation on a buffer shares.
BOOL CheckRect(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, const void* pFrmbuf,
               INT32 frmbufW, INT32 frmbufH) {
  LCD_CHECK(pFrmbuf != nullptr, "pFrmbuf");
  LCD_CHECK(!(frmbufW < 1 || frmbufH < 1), "!( frmbufW < 1 || frmbufH < 1 )");
  LCD_CHECK(!(rectX < 0 || rectX >= frmbufW), "!( rectX < 0 || rectX >= frmbufW )");
  LCD_CHECK(!(rectY < 0 || rectY >= frmbufH), "!( rectY < 0 || rectY >= frmbufH )");
  LCD_CHECK(!(rectW < 1 || rectH < 1), "!( rectW < 1 || rectH < 1 )");
  LCD_CHECK(!(rectX + rectW > frmbufW), "!( rectX+rectW > frmbufW )");
  LCD_CHECK(!(rectY + rectH > frmbufH), "!( rectY+rectH > frmbufH )");
  return TRUE;
}

BOOL CheckPixel(INT32 x, INT32 y, const void* pFrmbuf, INT32 frmbufW, INT32 frmbufH) {
  LCD_CHECK(pFrmbuf != nullptr, "pFrmbuf");
  LCD_CHECK(!(frmbufW < 1 || frmbufH < 1), "!( frmbufW < 1 || frmbufH < 1 )");
  LCD_CHECK(!(x < 0 || x >= frmbufW), "!( x < 0 || x >= frmbufW )");
  LCD_CHECK(!(y < 0 || y >= frmbufH), "!( y < 0 || y >= frmbufH )");
  return TRUE;
}

BOOL CheckHorizon(INT32 startX, INT32 endX, INT32 y, const void* pFrmbuf, INT32 frmbufW,
                  INT32 frmbufH) {
  LCD_CHECK(pFrmbuf != nullptr, "pFrmbuf");
  LCD_CHECK(!(frmbufW < 1 || frmbufH < 1), "!( frmbufW < 1 || frmbufH < 1 )");
  LCD_CHECK(!(startX > endX), "!( startX > endX )");
  LCD_CHECK(!(startX < 0 || endX >= frmbufW), "!( startX < 0 || endX >= frmbufW )");
  LCD_CHECK(!(y < 0 || y >= frmbufH), "!( y < 0 || y >= frmbufH )");
  return TRUE;
}

BOOL CheckVertical(INT32 x, INT32 startY, INT32 endY, const void* pFrmbuf, INT32 frmbufW,
                   INT32 frmbufH) {
  LCD_CHECK(pFrmbuf != nullptr, "pFrmbuf");
  LCD_CHECK(!(frmbufW < 1 || frmbufH < 1), "!( frmbufW < 1 || frmbufH < 1 )");
  LCD_CHECK(!(startY > endY), "!( startY > endY )");
  LCD_CHECK(!(x < 0 || x >= frmbufW), "!( x < 0 || x >= frmbufW )");
  LCD_CHECK(!(startY < 0 || endY >= frmbufH), "!( startY < 0 || endY >= frmbufH )");
  return TRUE;
}

inline COLOR* At(COLOR* p, INT32 x, INT32 y, INT32 w) { return p + (ptrdiff_t)y * w + x; }

}  // namespace

COLOR _OemLcdOpacityBlend(COLOR s, COLOR d, INT32 o) {
  const UINT32 a = (UINT32)o, na = 255 - a;
  const UINT32 r = (a * ((s >> 11) & 0x1F) + na * ((d >> 11) & 0x1F)) / 256;
  const UINT32 g = (a * ((s >> 6) & 0x1F) + na * ((d >> 6) & 0x1F)) / 256;
  const UINT32 b = (a * (s & 0x1F) + na * (d & 0x1F)) / 256;
  return (COLOR)((r << 11) | (g << 6) | b);
}

BOOL OemLcdGetPixel(WmScreen, INT32 x, INT32 y, COLOR* pColor, const COLOR* pFrmbuf, INT32 frmbufW,
                    INT32 frmbufH) {
  LCD_CHECK(pColor != nullptr, "pColor");
  if (!CheckPixel(x, y, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  *pColor = pFrmbuf[(ptrdiff_t)y * frmbufW + x];
  return TRUE;
}

BOOL OemLcdSetPixel(WmScreen, INT32 x, INT32 y, COLOR color, COLOR* pFrmbuf, INT32 frmbufW,
                    INT32 frmbufH) {
  if (!CheckPixel(x, y, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  *At(pFrmbuf, x, y, frmbufW) = color;
  return TRUE;
}

BOOL OemLcdSetPixelWithOpacity(WmScreen, INT32 x, INT32 y, COLOR color, COLOR* pFrmbuf,
                               INT32 frmbufW, INT32 frmbufH, INT32 opacity) {
  if (!CheckPixel(x, y, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  LCD_CHECK(!(opacity < 0 || opacity > 255), "!( opacity < 0 || opacity > 255 )");
  COLOR* p = At(pFrmbuf, x, y, frmbufW);
  *p = _OemLcdOpacityBlend(color, *p, opacity);
  return TRUE;
}

BOOL OemLcdSetBrightPixel(WmScreen, INT32 x, INT32 y, COLOR color, INT32 bright, COLOR* pFrmbuf,
                          INT32 frmbufW, INT32 frmbufH) {
  if (!CheckPixel(x, y, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  LCD_CHECK(!(bright < 0 || bright > 100), "!( bright < 0 || bright > 100 )");
  // The row start is y x frmbufW: the current screen's row table gives the
  // same value when the buffer is that screen's width, and another width
  // must not move the pixel out of the buffer.
  *At(pFrmbuf, x, y, frmbufW) = _OemLcdBrightnessPixel(color, bright);
  return TRUE;
}

BOOL OemLcdDrawHorizonLine(WmScreen, INT32 startX, INT32 endX, INT32 y, COLOR color, COLOR* pFrmbuf,
                           INT32 frmbufW, INT32 frmbufH) {
  if (!CheckHorizon(startX, endX, y, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  DisplayLock lock;
  COLOR* p = At(pFrmbuf, startX, y, frmbufW);
  std::fill(p, p + (endX - startX + 1), color);
  return TRUE;
}

BOOL OemLcdDrawVerticalLine(WmScreen, INT32 x, INT32 startY, INT32 endY, COLOR color,
                            COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH) {
  if (!CheckVertical(x, startY, endY, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  DisplayLock lock;
  for (INT32 y = startY; y <= endY; ++y) *At(pFrmbuf, x, y, frmbufW) = color;
  return TRUE;
}

BOOL OemLcdDrawHorizonLineWithOpacity(WmScreen, INT32 startX, INT32 endX, INT32 y, COLOR color,
                                      COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH, INT32 opacity) {
  if (!CheckHorizon(startX, endX, y, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  LCD_CHECK(!(opacity < 0 || opacity > 255), "!( opacity < 0 || opacity > 255 )");
  DisplayLock lock;
  COLOR* p = At(pFrmbuf, startX, y, frmbufW);
  for (INT32 i = 0; i <= endX - startX; ++i) p[i] = _OemLcdOpacityBlend(color, p[i], opacity);
  return TRUE;
}

BOOL OemLcdDrawVerticalLineWithOpacity(WmScreen, INT32 x, INT32 startY, INT32 endY, COLOR color,
                                       COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH,
                                       INT32 opacity) {
  if (!CheckVertical(x, startY, endY, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  LCD_CHECK(!(opacity < 0 || opacity > 255), "!( opacity < 0 || opacity > 255 )");
  DisplayLock lock;
  for (INT32 y = startY; y <= endY; ++y) {
    COLOR* p = At(pFrmbuf, x, y, frmbufW);
    *p = _OemLcdOpacityBlend(color, *p, opacity);
  }
  return TRUE;
}

BOOL OemLcdFillRect(WmScreen, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, COLOR color,
                    COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH) {
  if (!CheckRect(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  DisplayLock lock;
  COLOR* p = At(pFrmbuf, rectX, rectY, frmbufW);
  if (rectW == frmbufW) {
    std::fill(p, p + (ptrdiff_t)rectW * rectH, color);
  } else {
    for (INT32 row = 0; row < rectH; ++row, p += frmbufW) std::fill(p, p + rectW, color);
  }
  return TRUE;
}

BOOL OemLcdFillTransparentRect(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                               COLOR color, INT32 opacityLevel, COLOR* pFrmbuf, INT32 frmbufW,
                               INT32 frmbufH) {
  if (opacityLevel >= 255)
    return OemLcdFillRect(screen, rectX, rectY, rectW, rectH, color, pFrmbuf, frmbufW, frmbufH);
  if (!CheckRect(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  if (opacityLevel <= 0) return TRUE;
  DisplayLock lock;
  const int o = opacityLevel;
  OemDevLcdFillTransparentRectAsm(rectW, At(pFrmbuf, rectX, rectY, frmbufW), 255 - o,
                                  o * ((color >> 11) & 0x1F), o * ((color >> 6) & 0x1F),
                                  o * (color & 0x1F), frmbufW, rectH);
  return TRUE;
}

BOOL OemLcdFillXorRect(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, COLOR color,
                       COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH) {
  if (!CheckRect(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  COLOR* p = At(pFrmbuf, rectX, rectY, frmbufW);
  for (INT32 row = 0; row < rectH; ++row, p += frmbufW)
    for (INT32 col = 0; col < rectW; ++col) p[col] ^= color;
  return TRUE;
}

BOOL OemLcdPatternFillRect(WmScreen, COLOR* pFrmbuf, COLOR color, const UINT8* pattern, INT32 rectX,
                           INT32 rectY, INT32 rectW, INT32 rectH, INT32 frmbufW, INT32 frmbufH) {
  LCD_CHECK(pattern != nullptr, "pattern");
  if (!CheckRect(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  COLOR* p = At(pFrmbuf, rectX, rectY, frmbufW);
  for (INT32 row = 0; row < rectH; ++row, p += frmbufW) {
    const bool setWhenBit = (row % 2) == 0;
    for (INT32 c = 0; c < rectW; ++c) {
      const bool bit = (pattern[0] >> (c % 8)) & 1;
      if (bit == setWhenBit) p[c] = color;
    }
  }
  return TRUE;
}

BOOL OemLcdAlphaBlendRect(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, UINT8 alpha,
                          UINT8* pAlpha, INT32 frmbufW, INT32 frmbufH) {
  if (!CheckRect(rectX, rectY, rectW, rectH, pAlpha, frmbufW, frmbufH)) return FALSE;
  UINT8* p = pAlpha + (ptrdiff_t)rectY * frmbufW + rectX;
  if (rectW == frmbufW) {
    std::memset(p, alpha, (size_t)rectW * (size_t)rectH);
  } else {
    for (INT32 row = 0; row < rectH; ++row, p += frmbufW) std::memset(p, alpha, (size_t)rectW);
  }
  return TRUE;
}

BOOL OemLcdSetPixelFor2Bits(WmScreen, INT32 x, INT32 y, INT32 color, UINT8* pFrmbuf, INT32 frmbufW,
                            INT32 frmbufH) {
  if (!CheckPixel(x, y, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  if (color < 0 || color > 3) {
    SysSetLastError(LCD_ERR_BAD_PARAMETER);
    NEVER_GET_HERE();
    return FALSE;
  }
  UINT8* p = pFrmbuf + (ptrdiff_t)(y / 8) * frmbufW * 2 + (ptrdiff_t)x * 2;
  const int bit = y % 8;
  p[0] = (color & 1) ? (UINT8)(p[0] | maskBlackDot[bit]) : (UINT8)(p[0] & maskWhiteDot[bit]);
  p[1] = (color & 2) ? (UINT8)(p[1] | maskBlackDot[bit]) : (UINT8)(p[1] & maskWhiteDot[bit]);
  return TRUE;
}

BOOL OemLcdGetPixelFor2Bits(WmScreen, INT32 x, INT32 y, INT32* pColor, const UINT8* pFrmbuf,
                            INT32 frmbufW, INT32 frmbufH) {
  LCD_CHECK(pColor != nullptr, "pColor");
  if (!CheckPixel(x, y, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  const UINT8* p = pFrmbuf + (ptrdiff_t)(y / 8) * frmbufW * 2 + (ptrdiff_t)x * 2;
  const UINT8 m = maskBlackDot[y % 8];
  *pColor = ((p[0] & m) ? 1 : 0) + ((p[1] & m) ? 2 : 0);
  return TRUE;
}
