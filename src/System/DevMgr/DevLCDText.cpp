// The LCD drawing layer's text (DevLCDDraw.h): 1-bit glyphs painted
// without a clip rectangle, inside one (with and without the display lock),
// and with an outline.
//
// Relies on the LCD device (display lock) and the LCD port's glyph loop.
#include "DevLCDDraw.h"
#include "DevLcdCheck.h"
#include "OemDevLcdAsm.h"

namespace {

// Paints 1-bit glyphs into RGB565 buffers, plain or with an outline. Each entry point runs
// CheckGlyph first. The plain unclipped call then checks the position itself and hands the work to
// the port's loop; the others describe the paintable part of the buffer as an Area and go through
// PaintGlyph or OutlineText, which write only inside it. OemLcdDrawClipText is the one that takes
// DisplayLock, a scope guard that unlocks on leaving the function and cannot be copied, so one
// lock is never released twice.
struct DisplayLock {
  DisplayLock() { OemLockDisplay(); }
  ~DisplayLock() { OemUnlockDisplay(); }
  DisplayLock(const DisplayLock&) = delete;
  DisplayLock& operator=(const DisplayLock&) = delete;
};

// Stops at the first violated condition, so a bad call gives one report. It does not look at the
// glyph's position; callers check or clip that themselves.
BOOL CheckGlyph(INT32 rectW, INT32 rectH, INT32 bitsWidth, const UINT8* pFontImage,
                const COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH) {
  LCD_CHECK(pFontImage != nullptr, "pFontImage");
  LCD_CHECK(pFrmbuf != nullptr, "pFrmbuf");
  LCD_CHECK(rectW > 0, "rectW");
  LCD_CHECK(rectH > 0, "rectH");
  LCD_CHECK(bitsWidth > 0, "bitsWidth");
  LCD_CHECK(!(frmbufW < 1 || frmbufH < 1), "!( frmbufW < 1 || frmbufH < 1 )");
  return TRUE;
}

// The area pixels may be painted in: the buffer, cut by a clip rectangle.
struct Area {
  // When x0 >= x1 or y0 >= y1 the area is empty: Has is false everywhere and the loops in
  // PaintGlyph do not run.
  INT32 x0, y0, x1, y1;  // x0 <= x < x1, y0 <= y < y1
  bool Has(INT32 x, INT32 y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

Area ClipArea(INT32 clipX, INT32 clipY, INT32 clipW, INT32 clipH, INT32 frmbufW, INT32 frmbufH) {
  // The far edges are computed before the origin is clamped, so a negative origin loses its
  // off-buffer part. clipX = -10 with clipW = 50 gives columns 0 to 39, not 0 to 49.
  Area a{clipX, clipY, clipX + clipW, clipY + clipH};
  if (a.x0 < 0) a.x0 = 0;
  if (a.y0 < 0) a.y0 = 0;
  if (a.x1 > frmbufW) a.x1 = frmbufW;
  if (a.y1 > frmbufH) a.y1 = frmbufH;
  return a;
}

// Column 10 is in byte 1, shifted right by 7 - 2 = 5. There is no bounds check, so col must lie
// within the row's bytes.
inline bool GlyphBit(const UINT8* row, INT32 col) { return (row[col >> 3] >> (7 - (col & 7))) & 1; }

// Glyph pixels (columns 0..rectW-1) that fall inside the area.
void PaintGlyph(INT32 x, INT32 y, INT32 rectW, INT32 rectH, INT32 rowBytes, const UINT8* pGlyph,
                const Area& a, COLOR color, COLOR* pFrmbuf, INT32 frmbufW) {
  // Turns the area into glyph rows and columns once, so the inner loop needs no test per pixel.
  // With y = -3, rectH = 16 and an area from row 0 to 320, rows 3 to 15 are painted.
  const INT32 r0 = a.y0 > y ? a.y0 - y : 0, r1 = a.y1 - y < rectH ? a.y1 - y : rectH;
  // With x = 230, rectW = 16 and a right edge of 240, c1 is 10 and columns 0 to 9 remain.
  const INT32 c0 = a.x0 > x ? a.x0 - x : 0, c1 = a.x1 - x < rectW ? a.x1 - x : rectW;
  for (INT32 r = r0; r < r1; ++r) {
    const UINT8* g = pGlyph + (ptrdiff_t)r * rowBytes;
    COLOR* d = pFrmbuf + (ptrdiff_t)(y + r) * frmbufW + x;
    // Clear bits write nothing, so the background stays visible between the strokes.
    for (INT32 c = c0; c < c1; ++c)
      if (GlyphBit(g, c)) d[c] = color;
  }
}

BOOL ClipText(INT32 x, INT32 y, INT32 rectW, INT32 rectH, INT32 bitsWidth, const UINT8* pFontImage,
              INT32 clipX, INT32 clipY, INT32 clipW, INT32 clipH, COLOR color, COLOR* pFrmbuf,
              INT32 frmbufW, INT32 frmbufH) {
  if (x >= clipX + clipW || y >= clipY + clipH) return TRUE;
  const Area a = ClipArea(clipX, clipY, clipW, clipH, frmbufW, frmbufH);
  // bitsWidth counts bits and should be a multiple of 8, as the division drops any remainder: 24
  // gives rows 3 bytes apart.
  PaintGlyph(x, y, rectW, rectH, bitsWidth / 8, pFontImage, a, color, pFrmbuf, frmbufW);
  return TRUE;
}

// Outline: every set pixel's 3 x 3 neighbourhood in outlineColor, then the
// glyph itself in color; both only inside the area.
void OutlineText(INT32 x, INT32 y, INT32 rectW, INT32 rectH, INT32 bytesWidth,
                 const UINT8* pFontImage, const Area& a, COLOR color, COLOR* pFrmbuf, INT32 frmbufW,
                 COLOR outlineColor) {
  // Despite its name bytesWidth counts bits here too: 16 gives a stride of 2 bytes.
  const INT32 stride = bytesWidth / 8;
  // rectW = 10 gives 16 columns, so set bits in columns 10 to 15 are painted as well, whereas
  // PaintGlyph stops at rectW.
  const INT32 cols = ((rectW - 1) / 8 + 1) * 8;  // whole bytes of a row
  // Visits the whole glyph instead of cutting the loops to the area, because a pixel just outside
  // can still put outline inside: one at column 9 reaches column 10.
  for (INT32 r = 0; r < rectH; ++r) {
    const UINT8* g = pFontImage + (ptrdiff_t)r * stride;
    for (INT32 c = 0; c < cols; ++c) {
      if (!GlyphBit(g, c)) continue;
      // Each neighbour is tested on its own, as a pixel at (0, 0) has neighbours at -1.
      for (INT32 py = y + r - 1; py <= y + r + 1; ++py)
        for (INT32 px = x + c - 1; px <= x + c + 1; ++px)
          if (a.Has(px, py)) pFrmbuf[(ptrdiff_t)py * frmbufW + px] = outlineColor;
    }
  }
  // The glyph needs its own pass after the whole outline. In a single pass the outline of a later
  // pixel would paint over the glyph pixel beside it.
  for (INT32 r = 0; r < rectH; ++r) {
    const UINT8* g = pFontImage + (ptrdiff_t)r * stride;
    for (INT32 c = 0; c < cols; ++c)
      if (GlyphBit(g, c) && a.Has(x + c, y + r))
        pFrmbuf[(ptrdiff_t)(y + r) * frmbufW + x + c] = color;
  }
}

}  // namespace

BOOL OemLcdDrawNoClipText(WmScreen, INT32 x, INT32 y, INT32 rectW, INT32 rectH, INT32 bitsWidth,
                          const UINT8* pFontImage, COLOR color, COLOR* pFrmbuf, INT32 frmbufW) {
  // This call has no buffer height, so 1 is passed to satisfy the check. The caller must make sure
  // that y + rectH fits its buffer.
  if (!CheckGlyph(rectW, rectH, bitsWidth, pFontImage, pFrmbuf, frmbufW, 1)) return FALSE;
  LCD_CHECK(!(x < 0 || x >= frmbufW), "!( x < 0 || x >= frmbufW )");
  LCD_CHECK(!(y < 0), "!( y < 0 )");
  // A glyph may end exactly at the right edge: in a 240-pixel row, x = 232 with rectW = 8 passes
  // and x = 233 is refused.
  LCD_CHECK(!(x + rectW > frmbufW), "!( x+rectW > frmbufW )");
  __OemLcdDrawNoClipTextAsm(x, y, rectW, rectH, bitsWidth, pFontImage, color, pFrmbuf, frmbufW);
  return TRUE;
}

BOOL OemLcdDrawClipText(WmScreen, INT32 x, INT32 y, INT32 rectW, INT32 rectH, INT32 bitsWidth,
                        const UINT8* pFontImage, INT32 clipX, INT32 clipY, INT32 clipW, INT32 clipH,
                        COLOR color, COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH) {
  if (!CheckGlyph(rectW, rectH, bitsWidth, pFontImage, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  // Taken after the checks, so a refused call never waits for the display; held until ClipText has
  // returned.
  DisplayLock lock;
  return ClipText(x, y, rectW, rectH, bitsWidth, pFontImage, clipX, clipY, clipW, clipH, color,
                  pFrmbuf, frmbufW, frmbufH);
}

BOOL OemLcdFatalDrawClipText(INT32 x, INT32 y, INT32 rectW, INT32 rectH, INT32 bitsWidth,
                             const UINT8* pFontImage, INT32 clipX, INT32 clipY, INT32 clipW,
                             INT32 clipH, COLOR color, COLOR* pFrmbuf, INT32 frmbufW,
                             INT32 frmbufH) {
  if (!CheckGlyph(rectW, rectH, bitsWidth, pFontImage, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  // Takes no display lock, so it can paint even while that lock is held elsewhere.
  return ClipText(x, y, rectW, rectH, bitsWidth, pFontImage, clipX, clipY, clipW, clipH, color,
                  pFrmbuf, frmbufW, frmbufH);
}

BOOL OemLcdDrawNoClipOutlineText(WmScreen, INT32 x, INT32 y, INT32 rectW, INT32 rectH,
                                 INT32 bytesWidth, const UINT8* pFontImage, COLOR color,
                                 COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH, COLOR outlineColor) {
  if (!CheckGlyph(rectW, rectH, bytesWidth, pFontImage, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  LCD_CHECK(!(x < 0 || x >= frmbufW), "!( x < 0 || x >= frmbufW )");
  LCD_CHECK(!(y < 0 || y >= frmbufH), "!( y < 0 || y >= frmbufH )");
  // With the whole buffer as area, an outline or glyph that runs over an edge is cut, not refused;
  // only the origin has to lie inside.
  const Area a{0, 0, frmbufW, frmbufH};
  OutlineText(x, y, rectW, rectH, bytesWidth, pFontImage, a, color, pFrmbuf, frmbufW, outlineColor);
  return TRUE;
}

BOOL OemLcdDrawClipOutlineText(WmScreen, INT32 x, INT32 y, INT32 rectW, INT32 rectH,
                               INT32 bytesWidth, const UINT8* pFontImage, INT32 clipX, INT32 clipY,
                               INT32 clipW, INT32 clipH, COLOR color, COLOR* pFrmbuf, INT32 frmbufW,
                               INT32 frmbufH, COLOR outlineColor) {
  if (!CheckGlyph(rectW, rectH, bytesWidth, pFontImage, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  // Tests the glyph's origin, not its outline: with a clip edge at 100, x = 100 paints nothing,
  // not even outline in column 99.
  if (x >= clipX + clipW || y >= clipY + clipH) return TRUE;
  const Area a = ClipArea(clipX, clipY, clipW, clipH, frmbufW, frmbufH);
  OutlineText(x, y, rectW, rectH, bytesWidth, pFontImage, a, color, pFrmbuf, frmbufW, outlineColor);
  return TRUE;
}
