// Drawing of the graphics core: pixels, lines (solid, dotted, dashed, any
// width), rectangles, filled and translucent rectangles and clearing, into
// RGB565 or ARGB8888 buffers, clipped to the GC and its clip rectangles.
// Blending is integer arithmetic at 8-bit precision.
//
// Relies on the core's GC records and targets (GrpInternal.h).
#include <algorithm>
#include <cstdlib>

#include "GrpInternal.h"

namespace grp {

INT32 PercentTo255(INT32 level) { return (level * 255 * 2 + 100) / 200; }

UINT32 Blend8888(UINT32 d, UINT32 rgb, INT32 a) {
  if (a >= 255) return 0xFF000000u | (rgb & 0xFFFFFF);
  if (a <= 0) return d;
  const INT32 da = (INT32)(d >> 24);
  UINT32 out = 0;
  for (int sh = 0; sh <= 16; sh += 8) {
    const INT32 dc = (INT32)((d >> sh) & 0xFF), sc = (INT32)((rgb >> sh) & 0xFF);
    out |= (UINT32)((dc * (255 - a) + sc * a + 255) >> 8) << sh;
  }
  const INT32 oa = a + ((da * (255 - a) + 255) >> 8);
  return (UINT32)std::min(oa, 255) << 24 | out;
}

void Plot(const Target& t, INT32 x, INT32 y, UINT32 rgb, INT32 a, WmROP rop) {
  if (t.format == GRP_COLOR_FORMAT_ARGB8888) {
    UINT32* p = reinterpret_cast<UINT32*>(t.pixels) + (size_t)y * t.stride + x;
    *p = rop == ROP_XOR ? (*p ^ (rgb & 0xFFFFFF)) : Blend8888(*p, rgb, a);
  } else {
    COLOR* p = reinterpret_cast<COLOR*>(t.pixels) + (size_t)y * t.stride + x;
    *p = rop == ROP_XOR ? (COLOR)(*p ^ Pack565(rgb)) : Blend565(*p, Pack565(rgb), a);
  }
}

void FillBuffer(const Target& t, INT32 x0, INT32 y0, INT32 x1, INT32 y1, UINT32 rgb, INT32 a,
                WmROP rop) {
  x0 = std::max(x0, t.cx0);
  y0 = std::max(y0, t.cy0);
  x1 = std::min(x1, t.cx1);
  y1 = std::min(y1, t.cy1);
  if (a <= 0 && rop != ROP_XOR) return;
  if (x0 >= x1) return;
  if (a >= 255 && rop != ROP_XOR) {
    // Opaque: every pixel becomes the colour itself (what Plot's blend at
    // 255 gives), so rows are filled straight.
    for (INT32 y = y0; y < y1; ++y) {
      if (t.format == GRP_COLOR_FORMAT_ARGB8888) {
        UINT32* p = reinterpret_cast<UINT32*>(t.pixels) + (size_t)y * t.stride;
        std::fill(p + x0, p + x1, 0xFF000000u | (rgb & 0xFFFFFF));
      } else {
        COLOR* p = reinterpret_cast<COLOR*>(t.pixels) + (size_t)y * t.stride;
        std::fill(p + x0, p + x1, Pack565(rgb));
      }
    }
    return;
  }
  if (rop != ROP_XOR && t.format != GRP_COLOR_FORMAT_ARGB8888) {
    // Translucent into RGB565 (what Plot does per pixel): the colour packed
    // once, each row blended straight.
    const COLOR s = Pack565(rgb);
    for (INT32 y = y0; y < y1; ++y) {
      COLOR* p = reinterpret_cast<COLOR*>(t.pixels) + (size_t)y * t.stride;
      for (INT32 x = x0; x < x1; ++x) p[x] = Blend565(p[x], s, a);
    }
    return;
  }
  for (INT32 y = y0; y < y1; ++y)
    for (INT32 x = x0; x < x1; ++x) Plot(t, x, y, rgb, a, rop);
}

}  // namespace grp

using namespace grp;

namespace {

// A w x w brush centred on GC point (x, y).
void Brush(const Target& t, INT32 x, INT32 y, INT32 w, UINT32 rgb, INT32 a, WmROP rop) {
  const INT32 bx = t.ox + x - (w - 1) / 2, by = t.oy + y - (w - 1) / 2;
  FillBuffer(t, bx, by, bx + w, by + w, rgb, a, rop);
}

bool FgTarget(HGC hGC, WmGC** pGc, Target* t) {
  *pGc = Gc(hGC);
  return *pGc != nullptr && GetTarget(*pGc, t);
}

// Fills a GC-relative rectangle; TRUE also when nothing of it is visible.
BOOL FillRel(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, UINT32 rgb, INT32 a, WmROP rop) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  if (w <= 0 || h <= 0) return TRUE;
  Target t;
  if (!GetTarget(gc, &t)) return TRUE;
  FillBuffer(t, t.ox + x, t.oy + y, t.ox + x + w, t.oy + y + h, rgb, a, rop);
  return TRUE;
}

}  // namespace

BOOL WmSetPixel(HGC hGC, INT32 x, INT32 y, COLOR color) {
  WmGC* gc;
  Target t;
  if (Gc(hGC) == nullptr) return FALSE;
  if (!FgTarget(hGC, &gc, &t)) return TRUE;
  const INT32 bx = t.ox + x, by = t.oy + y;
  if (bx < t.cx0 || by < t.cy0 || bx >= t.cx1 || by >= t.cy1) return TRUE;
  Plot(t, bx, by, Expand565(color), 255, gc->attrib.rop);
  return TRUE;
}

BOOL WmGetPixel(HGC hGC, INT32 x, INT32 y, COLOR32* pColor) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || pColor == nullptr) return FALSE;
  Target t;
  if (!GetTarget(gc, &t)) return FALSE;
  const INT32 bx = t.ox + x, by = t.oy + y;
  if (bx < t.cx0 || by < t.cy0 || bx >= t.cx1 || by >= t.cy1) return FALSE;
  if (t.format == GRP_COLOR_FORMAT_ARGB8888)
    *pColor = reinterpret_cast<UINT32*>(t.pixels)[(size_t)by * t.stride + bx];
  else
    *pColor = reinterpret_cast<COLOR*>(t.pixels)[(size_t)by * t.stride + bx];
  return TRUE;
}

BOOL WmDrawLine(HGC hGC, INT32 x0, INT32 y0, INT32 x1, INT32 y1) {
  WmGC* gc;
  Target t;
  if (Gc(hGC) == nullptr) return FALSE;
  if (!FgTarget(hGC, &gc, &t)) return TRUE;
  const WmGCAttrib& at = gc->attrib;
  const UINT32 rgb = Expand565(at.fgColor);
  const INT32 a = at.fgOpacityLevel;
  const INT32 w = std::max(1, at.lineWidth);
  // On and off lengths of the pattern, in steps along the line.
  INT32 on = 0, off = 0;
  if (at.lineType == LINE_DOT) {
    on = std::max(1, at.dotLine.dot);
    off = std::max(0, at.dotLine.space);
  } else if (at.lineType == LINE_DASH && at.dashLine > 0) {
    on = off = at.dashLine;
  }
  // A solid line one pixel wide along a row or a column touches each of
  // its pixels once, as the steps below would: one fill of that run.
  if (on == 0 && w == 1 && (x0 == x1 || y0 == y1)) {
    FillBuffer(t, t.ox + std::min(x0, x1), t.oy + std::min(y0, y1), t.ox + std::max(x0, x1) + 1,
               t.oy + std::max(y0, y1) + 1, rgb, a, at.rop);
    return TRUE;
  }
  const INT32 dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const INT32 sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  INT32 err = dx + dy, step = 0;
  for (;;) {
    if (on == 0 || step % (on + off) < on) Brush(t, x0, y0, w, rgb, a, at.rop);
    if (x0 == x1 && y0 == y1) break;
    const INT32 e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
    ++step;
  }
  return TRUE;
}

BOOL WmDrawRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  if (w <= 0 || h <= 0) return TRUE;
  const WmGCAttrib& at = gc->attrib;
  if (at.lineType != LINE_SOLID) {
    WmDrawLine(hGC, x, y, x + w - 1, y);
    WmDrawLine(hGC, x + w - 1, y, x + w - 1, y + h - 1);
    WmDrawLine(hGC, x + w - 1, y + h - 1, x, y + h - 1);
    WmDrawLine(hGC, x, y + h - 1, x, y);
    return TRUE;
  }
  // Solid frames are drawn inside the rectangle, lineWidth pixels thick.
  const INT32 lw = std::min({std::max(1, at.lineWidth), (w + 1) / 2, (h + 1) / 2});
  const UINT32 rgb = Expand565(at.fgColor);
  FillRel(hGC, x, y, w, lw, rgb, at.fgOpacityLevel, at.rop);
  FillRel(hGC, x, y + h - lw, w, lw, rgb, at.fgOpacityLevel, at.rop);
  FillRel(hGC, x, y + lw, lw, h - 2 * lw, rgb, at.fgOpacityLevel, at.rop);
  FillRel(hGC, x + w - lw, y + lw, lw, h - 2 * lw, rgb, at.fgOpacityLevel, at.rop);
  return TRUE;
}

BOOL WmDrawFilledRect(HGC hGC, COLOR color, INT32 x, INT32 y, INT32 w, INT32 h) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  return FillRel(hGC, x, y, w, h, Expand565(color), gc->attrib.fgOpacityLevel, gc->attrib.rop);
}

BOOL WmDrawTransparentFilledRect(HGC hGC, COLOR color, INT32 opacity, INT32 x, INT32 y, INT32 w,
                                 INT32 h) {
  if (opacity < 0 || opacity > 100) return FALSE;
  return FillRel(hGC, x, y, w, h, Expand565(color), PercentTo255(opacity), ROP_COPY);
}

BOOL WmClearGCRectArea(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  const WmGCAttrib& at = gc->attrib;
  Target t;
  if (!GetTarget(gc, &t)) return TRUE;
  if (t.format == GRP_COLOR_FORMAT_ARGB8888) {
    // 32-bit buffers take the background colour with its own alpha.
    const INT32 x0 = std::max(t.ox + x, t.cx0), y0 = std::max(t.oy + y, t.cy0);
    const INT32 x1 = std::min(t.ox + x + w, t.cx1), y1 = std::min(t.oy + y + h, t.cy1);
    for (INT32 r = y0; r < y1; ++r)
      for (INT32 c = x0; c < x1; ++c)
        reinterpret_cast<UINT32*>(t.pixels)[(size_t)r * t.stride + c] = at.bgColor32;
  } else if (!at.bUsedTrnsprBgForGC) {
    FillRel(hGC, x, y, w, h, Expand565(at.bgColor), at.bgOpacityLevel, ROP_COPY);
  }
  // The window's background picture lies at its owner's place on the screen.
  if (at.pbmWindowBg != nullptr) {
    const INT32 saved = gc->attrib.fgOpacityLevel;
    gc->attrib.fgOpacityLevel = 255;
    const WmRect clipSaved = gc->clipRect;
    WmSetClipRect(hGC, x, y, w, h);
    WmDrawBitmap(hGC, at.rcBmWindowBg.x - gc->absRect.x, at.rcBmWindowBg.y - gc->absRect.y,
                 at.pbmWindowBg);
    gc->clipRect = clipSaved;
    gc->attrib.fgOpacityLevel = saved;
  }
  return TRUE;
}

BOOL WmClearGC(HGC hGC) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  return WmClearGCRectArea(hGC, 0, 0, gc->bMemGC ? gc->bufW : gc->rect.w,
                           gc->bMemGC ? gc->bufH : gc->rect.h);
}

COLOR WmGetGradientColor(COLOR start, COLOR end, INT32 steps, INT32 index) {
  if (steps < 2) return start;
  index = std::clamp(index, 0, steps - 1);
  // Channel by channel in the 5-6-5 fields, rounded to the nearest.
  auto mix = [&](INT32 shift, INT32 mask) {
    const INT32 a = (start >> shift) & mask, b = (end >> shift) & mask;
    const INT32 d = (b - a) * index;
    const INT32 q = (d >= 0 ? d + (steps - 1) / 2 : d - (steps - 1) / 2) / (steps - 1);
    return (COLOR)((a + q) << shift);
  };
  return (COLOR)(mix(11, 0x1F) | mix(5, 0x3F) | mix(0, 0x1F));
}
