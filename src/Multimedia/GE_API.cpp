// The 2-D graphics interface of the media middleware (GE_API.h): clipping,
// the hardware-first order of blits and fills, and the software line,
// rectangle, polyline and polygon drawing.
//
// Relies on the kit's 2-D graphics, the chip kit's semaphores (the lock),
// the memory manager and the system base's assertion reports.
#include "GE_API.h"

#include <cstring>

#include "MemMgr.h"
#include "SysBase.h"
#include "chipkit/ChipKit.h"

namespace {

// Routines of the current drawing mode.
struct GE_ROUTINES_t {
  // BitBlt is the general blitter. The Src copy and blend entries are short cuts that GE_BitBlt
  // tries before it, and a result of 0 from one of them sends the whole operation on to BitBlt.
  int (*BitBlt)(const GE_BLT_OP_t*);
  int (*FillRect)(const GE_FILL_OP_t*);
  int (*Src8Copy)(const GE_BLT_OP_t*);
  int (*Src16Copy)(const GE_BLT_OP_t*);
  int (*Src32Copy)(const GE_BLT_OP_t*);  // NULL on a 16-bit device: the general blitter
  int (*SrcCopyWithAlphaBlend)(const GE_BLT_OP_t*);
  // The pixel, row and column routines get coordinates that the callers in this file have already
  // tested against the clip or the surface.
  uint32_t (*GetPixel)(const SURF_t*, int, int);
  void (*SetPixel)(const SURF_t*, int, int, uint32_t);
  void (*DrawRow)(const SURF_t*, int, int, int, uint32_t);
  void (*DrawCol)(const SURF_t*, int, int, int, uint32_t);
  GE_PHY_COLOR_FN GetPhyColor;
  GE_LOG_COLOR_FN GetLogColor;
};

// One instance serves all tasks. clip, opWidth, opHeight, fgPhy, bgPhy and flags are scratch
// values of a single drawing call: the helpers pass their results through them instead of through
// parameters, so they mean something only while that call holds the lock.
struct GeState {
  BOOL bInit = FALSE;
  Semaphore_t lock = nullptr;
  UINT32 packMode = 0;
  UINT32 drawMode = GE_DRAW_MODE_UNKNOWN;
  GE_ROUTINES_t routines = {};
  // The current call's clip, size, colours and flags (under the lock).
  RECTL_t clip = {};
  INT32 opWidth = 0, opHeight = 0;
  UINT32 fgPhy = 0, bgPhy = 0, flags = 0;
  // Physical colours, converted when GE_SetPalette stores them and handed to each blit as they
  // are.
  UINT32 palette16[GE_PALETTE_SIZE] = {};
};
GeState GE;
UINT32 g_Palette332[256];

// Fills the routine table for one device depth. Each refusal returns before the first assignment,
// so a rejected depth or pack mode leaves the earlier table, drawMode and packMode in place.
bool InstallRoutines(UINT32 deviceBpp, UINT32 packMode) {
  GE_ROUTINES_t& t = GE.routines;
  if (deviceBpp == GE_DEST_BPP_16) {
    if (packMode & GE_EN_565_PACK)
      t.GetPhyColor = GetPhyColor16_565, t.GetLogColor = GetLogColor16_565;
    else if (packMode & GE_EN_555_PACK)
      t.GetPhyColor = GetPhyColor16_555, t.GetLogColor = GetLogColor16_555;
    else if (packMode & GE_EN_444_PACK)
      t.GetPhyColor = GetPhyColor16_444, t.GetLogColor = GetLogColor16_444;
    else
      return ASSERT_TEXT(FALSE, "unsupported pack mode of a 16-bit device") != 0;
    t.BitBlt = BitBlt16, t.FillRect = FillRect16, t.Src8Copy = Src8Copy16,
    t.Src16Copy = Src16Copy16;
    t.Src32Copy = nullptr, t.SrcCopyWithAlphaBlend = Src16Copy16WithAlphaBlend;
    t.GetPixel = GetPixel16, t.SetPixel = SetPixel16, t.DrawRow = DrawRow16, t.DrawCol = DrawCol16;
    GE.drawMode = GE_DRAW_MODE_16;
  } else if (deviceBpp == GE_DEST_BPP_32) {
    if (!ASSERT_TEXT(packMode & GE_EN_888_PACK, "a 32-bit device needs the 888 pack")) return false;
    t.GetPhyColor = GetPhyColor32_888, t.GetLogColor = GetLogColor32_888;
    t.BitBlt = BitBlt32, t.FillRect = FillRect32, t.Src8Copy = Src8Copy32,
    t.Src16Copy = Src16Copy32;
    t.Src32Copy = Src32Copy32, t.SrcCopyWithAlphaBlend = Src32Copy32WithAlphaBlend;
    t.GetPixel = GetPixel32, t.SetPixel = SetPixel32, t.DrawRow = DrawRow32, t.DrawCol = DrawCol32;
    GE.drawMode = GE_DRAW_MODE_32;
  } else {
    return ASSERT_TEXT(FALSE, "unsupported device depth") != 0;
  }
  GE.packMode = packMode;
  return true;
}

// Holds the lock for the enclosing scope, so that every return path releases it. No function here
// takes a second Lock while it holds one; GE_Rectangle, for example, calls PolylineLocked and not
// GE_Polyline.
class Lock {
 public:
  Lock() {
    // GE_DrawLine and its relatives build a Lock before SetUpDrawing has tested bInit, so the
    // semaphore may not exist yet; nothing is obtained then.
    if (GE.lock != nullptr) OSSEMAPHORE_ObtainDebug(GE.lock, TICKS_FOREVER, __FILE__, __LINE__);
  }
  ~Lock() {
    if (GE.lock != nullptr) OSSEMAPHORE_ReleaseDebug(GE.lock, __FILE__, __LINE__);
  }
};

// Compares the whole Format word, whereas GE_BitBlt masks a source's format: a destination that
// carries any flag bit beside its depth is refused.
bool DestinationOk(const SURF_t* pDst) {
  return REQUIRE_TEXT(pDst != nullptr && (pDst->Format == 16 || pDst->Format == 32),
                      "parm->pDst->Format == 16 || parm->pDst->Format == 32") != 0;
}

// The call's clip rectangle: the caller's (or the whole surface) within the
// surface.
RECTL_t SurfaceClip(const SURF_t* s, const RECTL_t* pClip) {
  // Right and bottom are exclusive. A clip outside the surface comes back empty or inverted: left
  // 250 to right 300 on a surface 240 wide gives 250 to 240. Users must therefore test for left >=
  // right or for a size below 1.
  RECTL_t c = pClip != nullptr ? *pClip : RECTL_t{0, 0, s->Width, s->Height};
  if (c.left < 0) c.left = 0;
  if (c.top < 0) c.top = 0;
  if (c.right > s->Width) c.right = s->Width;
  if (c.bottom > s->Height) c.bottom = s->Height;
  return c;
}

// Clips the destination rectangle; for a blit the source point moves with
// a clipped left or top edge. Sets GE.clip, GE.opWidth and GE.opHeight.
void ClipOperation(const SURF_t* dst, const RECTL_t* pClip, const RECTL_t* prcl, POINTL_t* pSrcPt,
                   const SURF_t* src) {
  // From here c shrinks to the overlap of surface, clip and destination rectangle.
  RECTL_t c = SurfaceClip(dst, pClip);
  if (prcl->left > c.left) c.left = prcl->left;
  if (prcl->top > c.top) c.top = prcl->top;
  if (prcl->right < c.right) c.right = prcl->right;
  if (prcl->bottom < c.bottom) c.bottom = prcl->bottom;
  // Edges are moved in 32 bits: a source point near either end of the
  // 16-bit range moves them past it, and a wrapped edge would start the
  // operation far outside the surface.
  INT32 left = c.left, top = c.top;
  if (pSrcPt != nullptr) {
    // A destination at -10 clipped to 0 with source x 5 gives sx = 15, the pixel that would have
    // landed on column 0. With source x -13 sx is -3, so the destination starts at 3 and the
    // source at 0.
    INT32 sx = pSrcPt->x + (left - prcl->left), sy = pSrcPt->y + (top - prcl->top);
    // A source point before the source's start moves the destination on.
    if (sx < 0) left -= sx, sx = 0;
    if (sy < 0) top -= sy, sy = 0;
    // Beyond the 16-bit range lies no source pixel: nothing is drawn.
    if (sx > 0x7FFF) sx = 0x7FFF, left = c.right;
    if (sy > 0x7FFF) sy = 0x7FFF, top = c.bottom;
    // Keeps a start edge that was moved on from passing the far edge. The size then becomes 0, and
    // the edge fits the 16-bit casts below.
    if (left > c.right) left = c.right;
    if (top > c.bottom) top = c.bottom;
    // The caller's own point is changed, because GE_BitBlt reads the source position back from it.
    // A caller that reuses the point for another blit must set it again.
    pSrcPt->x = (INT16)sx;
    pSrcPt->y = (INT16)sy;
  }
  c.left = (INT16)left;
  c.top = (INT16)top;
  GE.clip = c;
  // Zero or negative when nothing is left; the callers treat any size below 1 as nothing to draw.
  GE.opWidth = c.right - c.left;
  GE.opHeight = c.bottom - c.top;
  if (src != nullptr && pSrcPt != nullptr) {
    // A source that ends early shortens only the size: 100 columns wanted from x 10 of a source 64
    // wide become 54. GE.clip keeps its right and bottom, so a blit has to go by opWidth and
    // opHeight.
    if (GE.opWidth > src->Width - pSrcPt->x) GE.opWidth = src->Width - pSrcPt->x;
    if (GE.opHeight > src->Height - pSrcPt->y) GE.opHeight = src->Height - pSrcPt->y;
  }
}

// Converts both colours once per call, so the drawing loops can write them unchanged. Without a
// mode both colours are 0 and the flags are GE_EN_OPAQUE.
void TakeDrawMode(const DRAWMODE_t* mode) {
  const DRAWMODE_t m = mode != nullptr ? *mode : DRAWMODE_t{0, 0, GE_EN_OPAQUE};
  GE.fgPhy = GE.routines.GetPhyColor(m.FG_Color);
  GE.bgPhy = GE.routines.GetPhyColor(m.BG_Color);
  GE.flags = m.DrawMode;
}

inline bool InClip(INT32 x, INT32 y) {
  return x >= GE.clip.left && x < GE.clip.right && y >= GE.clip.top && y < GE.clip.bottom;
}

// DrawLine: one line in the current call's colours, flags and clip.
void DrawLine(const SURF_t* dst, INT32 x0, INT32 y0, INT32 x1, INT32 y1, const LINEPAT_t* pattern) {
  const RECTL_t& c = GE.clip;
  if (c.left >= c.right || c.top >= c.bottom) return;
  // Drops a line whose two ends lie beyond the same edge. A sloping line that merely passes a
  // corner of the clip gets through and is sorted out pixel by pixel.
  if ((x0 < c.left && x1 < c.left) || (y0 < c.top && y1 < c.top) ||
      (x0 >= c.right && x1 >= c.right) || (y0 >= c.bottom && y1 >= c.bottom))
    return;
  const bool last = (GE.flags & GE_EN_LAST_PIXEL) != 0;
  // The cap keeps the shift of DashMask below at 31 or less. A count of 0 means a solid line, the
  // same as no pattern.
  const UINT32 dashCount =
      pattern != nullptr ? (pattern->DashCount > 32 ? 32 : pattern->DashCount) : 0;
  // A solid horizontal or vertical line becomes a single row or column call; dashed and sloping
  // lines take the pixel walk further down.
  if (dashCount == 0 && (y0 == y1 || x0 == x1)) {
    const bool horizontal = y0 == y1;
    INT32 a = horizontal ? x0 : y0, b = horizontal ? x1 : y1;
    // The end point is left out unless the mode asks for it.
    if (!last) {
      if (a == b) return;
      // This has to come before the swap, while b is still the end point: 10 to 14 draws 10 to 13,
      // and 14 to 10 draws 11 to 14.
      b += a < b ? -1 : 1;
    }
    if (a > b) {
      const INT32 t = a;
      a = b;
      b = t;
    }
    // Only the running axis needs clamping, since the rejection above has already shown that the
    // fixed coordinate lies inside the clip.
    const INT32 lo = horizontal ? c.left : c.top, hi = (horizontal ? c.right : c.bottom) - 1;
    if (a < lo) a = lo;
    if (b > hi) b = hi;
    if (a > b) return;
    if (horizontal)
      GE.routines.DrawRow(dst, a, y0, b - a + 1, GE.fgPhy);
    else
      GE.routines.DrawCol(dst, x0, a, b - a + 1, GE.fgPhy);
    return;
  }
  // Integer line walk: one step along the longer axis each turn, and a step along the shorter one
  // whenever err falls below 0. From (0,0) to (4,2) err starts at 2 and the points are (0,0),
  // (1,0), (2,1), (3,1) and, with GE_EN_LAST_PIXEL, (4,2).
  const INT32 dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const INT32 sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  const INT32 major = dx > dy ? dx : dy;
  INT32 err = major / 2;
  UINT32 position = dashCount != 0 ? pattern->DashStartBit % dashCount : 0;
  INT32 x = x0, y = y0;
  for (INT32 i = 0; i <= major; ++i) {
    if (i == major && !last) break;
    if (InClip(x, y)) {
      // The mask is read from its lowest bit upwards. With DashCount 8, DashMask 0x0F and start
      // bit 0, four foreground pixels are followed by four in the background colour, or by four
      // left untouched when GE_EN_TRANSPARENCY is set.
      if (dashCount == 0 || ((pattern->DashMask >> position) & 1))
        GE.routines.SetPixel(dst, x, y, GE.fgPhy);
      else if (!(GE.flags & GE_EN_TRANSPARENCY))
        GE.routines.SetPixel(dst, x, y, GE.bgPhy);
    }
    // The dash position also advances over clipped pixels, so the pattern stays in place on the
    // line whatever the clip is.
    if (dashCount != 0) position = (position + 1) % dashCount;
    if (dx >= dy) {
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    } else {
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    }
  }
}

void PolylineLocked(const SURF_t* dst, const POINTL_t* points, UINT32 count,
                    const LINEPAT_t* pattern) {
  // Writing i + 1 < count keeps a count of 0 from wrapping, as count - 1 would. Every segment
  // starts the dash pattern again at DashStartBit, and without GE_EN_LAST_PIXEL it leaves its end
  // pixel to the segment that follows.
  for (UINT32 i = 0; i + 1 < count; ++i)
    DrawLine(dst, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, pattern);
}

// Call it with the lock held, as it writes GE.clip, the colours and the flags. The destination is
// tested first because SurfaceClip reads its size.
bool SetUpDrawing(SURF_t* dst, const RECTL_t* pClip, const DRAWMODE_t* mode) {
  if (!REQUIRE(GE.bInit == TRUE) || !DestinationOk(dst)) return false;
  GE.clip = SurfaceClip(dst, pClip);
  TakeDrawMode(mode);
  return true;
}

}  // namespace

// The entries are 0 until GE_Init has filled them.
const UINT32* GE_GetPalette332() { return g_Palette332; }

void GE_Init(UINT32 packMode, UINT32 deviceBpp) {
  if (GE.lock == nullptr) {
    GE.lock = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
    OSSEMAPHORE_ChangeName(GE.lock, "GElck_S");
  }
  // After a refusal bInit keeps its value, so if the first initialisation fails the drawing calls
  // go on being refused.
  if (!InstallRoutines(deviceBpp, packMode)) return;
  // The index holds red in bits 7-5, green in 4-2 and blue in 1-0, each moved to the top of its
  // colour byte: 0xFF becomes 0xE0E0C0. GetPhyColor comes from the table just installed, so this
  // loop cannot run earlier.
  for (UINT32 i = 0; i < 256; ++i)
    g_Palette332[i] =
        GE.routines.GetPhyColor((i & 0xE0) << 16 | ((i & 0x1C) << 3) << 8 | ((i & 0x03) << 6));
  GE.bInit = TRUE;
  GE_DRV_Init(deviceBpp);
}

UINT32 GE_SetDrawMode(UINT32 newMode, UINT32 packMode) {
  const UINT32 previous = GE.drawMode;
  ASSERT(newMode != GE_DRAW_MODE_UNKNOWN);
  ASSERT_TEXT(GE.bInit == TRUE, "bInit == TRUE");
  if (newMode == GE_DRAW_MODE_UNKNOWN || !GE.bInit) return previous;
  Lock lock;
  // A call with the current mode installs nothing, and its packMode then has no effect. Any new
  // mode other than GE_DRAW_MODE_32 selects the 16-bit routines.
  if (newMode != previous)
    InstallRoutines(newMode == GE_DRAW_MODE_32 ? GE_DEST_BPP_32 : GE_DEST_BPP_16, packMode);
  return previous;
}

UINT32 GE_GetDrawMode() { return GE.drawMode; }

INT32 GE_SetPalette(UINT32 index, COLOR_t color) {
  if (index >= GE_PALETTE_SIZE) return 0;
  if (!REQUIRE(GE.bInit == TRUE)) return 0;
  GE.palette16[index] = GE.routines.GetPhyColor(color);
  // SetPaletteHw gets the same converted value as the table that the blit record points to, so the
  // two agree.
  SetPaletteHw(index, GE.palette16[index]);
  return 1;
}

INT32 GE_BitBlt(BLT_PARMS_t* parm) {
  if (!REQUIRE(GE.bInit == TRUE) || !REQUIRE(parm != NULL) || !DestinationOk(parm->pDst)) return 0;
  if (!REQUIRE(parm->prclDst != NULL && parm->pSrc != NULL && parm->pptlSrc != NULL)) return 0;
  Lock lock;
  ClipOperation(parm->pDst, parm->pClip, parm->prclDst, parm->pptlSrc, parm->pSrc);
  // An operation that is clipped away completely counts as done, not as an error.
  if (GE.opWidth < 1 || GE.opHeight < 1) return 1;
  TakeDrawMode(parm->pDrawMode);
  // The operation is the low byte of the raster-operation word; a constant
  // alpha comes from its top byte, else from the foreground colour's.
  const UINT32 rop = parm->Rop2 & 0xFF;
  // 0x80 in the top byte of Rop2 gives alpha 0x80. An alpha of 0 cannot be asked for there, since
  // a zero byte hands the choice to FG_Color; with no drawing mode the alpha is 0xFF.
  const UINT32 alpha = (parm->Rop2 >> 24) != 0      ? parm->Rop2 >> 24
                       : parm->pDrawMode != nullptr ? parm->pDrawMode->FG_Color >> 24
                                                    : 0xFF;
  const GE_BLT_OP_t op{parm->pDst,
                       GE.clip.left,
                       GE.clip.top,
                       parm->pSrc,
                       parm->pptlSrc->x,
                       parm->pptlSrc->y,
                       GE.opWidth,
                       GE.opHeight,
                       rop,
                       GE.fgPhy,
                       GE.bgPhy,
                       GE.flags,
                       alpha,
                       g_Palette332,
                       GE.palette16,
                       GE.routines.GetPhyColor,
                       GE.routines.GetLogColor};
  // The engine and the software routines take the same record, so when the engine declines, the
  // operation can be passed on unchanged.
  if (BitBltHw(&op)) return 1;
  const GE_ROUTINES_t& t = GE.routines;
  const UINT32 srcBpp = parm->pSrc->Format & GE_SRC_BPP_MASK;
  int (*copier)(const GE_BLT_OP_t*) = nullptr;
  if (rop == R2_S && srcBpp == 8)
    copier = t.Src8Copy;
  else if (rop == R2_S && srcBpp == 16)
    copier = t.Src16Copy;
  else if (rop == R2_S && srcBpp == 32)
    copier = t.Src32Copy;
  else if (rop == R2_BLEND_S_ALPHA && srcBpp == (parm->pDst->Format & GE_SRC_BPP_MASK))
    copier = t.SrcCopyWithAlphaBlend;
  // No copier is set for other raster operations or for a 32-bit source on a 16-bit device, and a
  // copier may decline with 0. In each case the general blitter does the whole job.
  if (copier != nullptr) {
    const int result = copier(&op);
    if (result != 0) return result;
  }
  return t.BitBlt(&op);
}

INT32 GE_FillRect(COLORFILL_PARMS_t* parm) {
  if (!REQUIRE(GE.bInit == TRUE) || !REQUIRE(parm != NULL) || !DestinationOk(parm->pDst)) return 0;
  if (!REQUIRE(parm->prclDst != NULL)) return 0;
  Lock lock;
  // A fill has no source, so the clip alone decides its size.
  ClipOperation(parm->pDst, parm->pClip, parm->prclDst, nullptr, nullptr);
  if (GE.opWidth < 1 || GE.opHeight < 1) return 1;
  const GE_FILL_OP_t op{parm->pDst,
                        GE.clip.left,
                        GE.clip.top,
                        GE.opWidth,
                        GE.opHeight,
                        parm->Rop2,
                        GE.routines.GetPhyColor(parm->Color),
                        GE.routines.GetPhyColor,
                        GE.routines.GetLogColor};
  // The engine is asked only for a 16-bit destination; a 32-bit one goes straight to the software
  // routine.
  if (parm->pDst->Format == 16 && FillRectHw(&op)) return 1;
  return GE.routines.FillRect(&op);
}

void GE_SetPixel(SETPIXEL_PARMS_t* parm) {
  if (!REQUIRE(GE.bInit == TRUE) || !REQUIRE(parm != NULL && parm->pptlDst != NULL) ||
      !DestinationOk(parm->pDst))
    return;
  Lock lock;
  const INT32 x = parm->pptlDst->x, y = parm->pptlDst->y;
  // There is no clip rectangle here, so the surface's own bounds are the only limit.
  if (x < 0 || y < 0 || x >= parm->pDst->Width || y >= parm->pDst->Height) return;
  GE.routines.SetPixel(parm->pDst, x, y, GE.routines.GetPhyColor(parm->Color));
}

UINT32 GE_GetPixel(GETPIXEL_PARMS_t* parm) {
  if (!REQUIRE(GE.bInit == TRUE) || !REQUIRE(parm != NULL && parm->pptlDst != NULL) ||
      !DestinationOk(parm->pDst))
    return 0;
  Lock lock;
  const INT32 x = parm->pptlDst->x, y = parm->pptlDst->y;
  if (x < 0 || y < 0 || x >= parm->pDst->Width || y >= parm->pDst->Height) return 0;
  const UINT32 v = GE.routines.GetPixel(parm->pDst, x, y);
  return parm->bLogicColor ? GE.routines.GetLogColor(v) : v;
}

INT32 GE_DrawLine(DRAWLINE_PARMS_t* parm) {
  if (!REQUIRE(parm != NULL && parm->pptlStart != NULL && parm->pptlEnd != NULL)) return 0;
  Lock lock;
  if (!SetUpDrawing(parm->pDst, parm->pClip, parm->pDrawMode)) return 0;
  DrawLine(parm->pDst, parm->pptlStart->x, parm->pptlStart->y, parm->pptlEnd->x, parm->pptlEnd->y,
           parm->pPattern);
  return 1;
}

INT32 GE_Rectangle(DRAWRECT_PARMS_t* parm) {
  if (!REQUIRE(parm != NULL && parm->pRect != NULL)) return 0;
  Lock lock;
  if (!SetUpDrawing(parm->pDst, parm->pClip, parm->pDrawMode)) return 0;
  const RECTL_t& r = *parm->pRect;
  // The right and bottom coordinates are themselves drawn on, unlike those of a clip: {0, 0, 9, 9}
  // outlines 10 by 10 pixels. The fifth point repeats the first to close the outline.
  const POINTL_t corners[5] = {
      {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
  PolylineLocked(parm->pDst, corners, 5, parm->pPattern);
  return 1;
}

INT32 GE_Polyline(DRAWPOLYLINE_PARMS_t* parm) {
  if (!REQUIRE(parm != NULL) || parm->cPoints < 2 || parm->pPoints == nullptr) return 0;
  Lock lock;
  if (!SetUpDrawing(parm->pDst, parm->pClip, parm->pDrawMode)) return 0;
  PolylineLocked(parm->pDst, parm->pPoints, parm->cPoints, parm->pPattern);
  return 1;
}

INT32 GE_Polygon(DRAWPOLYGON_PARMS_t* parm) {
  if (!REQUIRE(parm != NULL) || parm->cPoints < 3 || parm->pPoints == nullptr) return 0;
  Lock lock;
  if (!SetUpDrawing(parm->pDst, parm->pClip, parm->pDrawMode)) return 0;
  const POINTL_t* pts = parm->pPoints;
  const UINT32 n = parm->cPoints;
  // The fill paints one span per row, from the leftmost to the rightmost crossing of the edges,
  // both ends included.
  if (GE.flags & GE_EN_FILL_INSIDE) {
    INT32 lowY = pts[0].y, highY = pts[0].y;
    for (UINT32 i = 1; i < n; ++i) {
      if (pts[i].y < lowY) lowY = pts[i].y;
      if (pts[i].y > highY) highY = pts[i].y;
    }
    // A polygon wholly above or below the clip ends up with lowY greater than highY, and the loop
    // does not run.
    if (lowY < GE.clip.top) lowY = GE.clip.top;
    if (highY > GE.clip.bottom - 1) highY = GE.clip.bottom - 1;
    const UINT32 fill = GE.routines.GetPhyColor(parm->FillColor);
    for (INT32 y = lowY; y <= highY; ++y) {
      // These start values are inverted on purpose: xmin > xmax still holds if no edge touches the
      // row.
      INT32 xmin = 0x7FFFFFFF, xmax = -0x7FFFFFFF - 1;
      for (UINT32 i = 0; i < n; ++i) {
        const INT32 x1 = pts[i].x, y1 = pts[i].y;
        // The modulo joins the last point to the first, so the fill sees a closed shape.
        const INT32 x2 = pts[(i + 1) % n].x, y2 = pts[(i + 1) % n].y;
        // Both ends of an edge count. A horizontal edge passes only on its own row, where it adds
        // both of its ends and so never reaches the division by y2 - y1.
        if (y < (y1 < y2 ? y1 : y2) || y > (y1 > y2 ? y1 : y2)) continue;
        // The crossing is computed doubled and then halved to round it: for the edge (0,0) to
        // (10,4) at y = 1, 20 / 4 = 5, and (5 + 1) / 2 = 3 for the exact 2.5.
        INT32 xa, xb;
        if (y1 == y2) {
          xa = x1, xb = x2;
        } else {
          // 64-bit: the product of two spans of the 16-bit coordinate range
          // does not fit 32 bits, and the crossing lies between x1 and x2.
          xa = xb = x1 + (INT32)(((INT64)2 * (x2 - x1) * (y - y1) / (y2 - y1) + 1) / 2);
        }
        if (xa < xmin) xmin = xa;
        if (xb < xmin) xmin = xb;
        if (xa > xmax) xmax = xa;
        if (xb > xmax) xmax = xb;
      }
      if (xmin > xmax) continue;
      if (xmin < GE.clip.left) xmin = GE.clip.left;
      if (xmax > GE.clip.right - 1) xmax = GE.clip.right - 1;
      // A span that lies beside the clip is inverted after the clamping and is skipped.
      if (xmin <= xmax) GE.routines.DrawRow(parm->pDst, xmin, y, xmax - xmin + 1, fill);
    }
  }
  // Drawn after the fill so that the outline stays on top of it.
  if (GE.flags & GE_EN_DRAW_OUTLINE) PolylineLocked(parm->pDst, pts, n, parm->pPattern);
  return 1;
}

SURF_t* GE_CreateSurface(UINT32 format, INT32 width, INT32 height) {
  const UINT32 bpp = format & GE_SRC_BPP_MASK;
  if (!ASSERT(bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8 || bpp == 16)) return nullptr;
  // These limits keep the arithmetic below in range: at 1024 a side and 16 bits a pixel the stride
  // is 2048, which fits its 16-bit field, and the pixels take 2 MB.
  if (!ASSERT(width > 0 && width <= GE_SURFACE_MAX_SIDE && height > 0 &&
              height <= GE_SURFACE_MAX_SIDE))
    return nullptr;
  UINT32 stride, bytes;
  // Below 8 bits a pixel the format flag decides whether the pixels are packed along rows or along
  // columns, and the stride counts the bytes of one such line. Only rows of 8 or 16 bits are
  // padded to 4 bytes: 5 pixels of 16 bits take 10 bytes, padded to 12.
  if (bpp >= 8 || (format & GE_SRC_PX_HOR_ORDER)) {
    stride = ((UINT32)width * bpp + 7) / 8;
    if (bpp >= 8) stride = (stride + 3) & ~3u;
    bytes = stride * (UINT32)height;
  } else {
    stride = ((UINT32)height * bpp + 7) / 8;  // one column
    bytes = stride * (UINT32)width;
  }
  SURF_t* s = (SURF_t*)MemAlloc(sizeof(SURF_t) + bytes);
  if (s == nullptr) return nullptr;
  std::memset(s, 0, sizeof(SURF_t) + bytes);
  s->Format = format;
  s->Width = (INT16)width;
  s->Height = (INT16)height;
  s->StrideInBytes = (UINT16)stride;
  s->SizeOfBuffer = bytes + 4;
  // The pixels follow the header in the same block, so the single MemFree in GE_DeleteSurface
  // releases both.
  s->StartAddress = (UINT8*)(s + 1);
  return s;
}

void GE_DeleteSurface(SURF_t* surface) { MemFree(surface); }
