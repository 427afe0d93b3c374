// Private declarations of the graphics core and screen manager
// (host/platform/graphics): the per-screen state, the drawing target of a GC, the
// pixel helpers shared by the drawing files, and the screen manager's
// internal calls on surfaces. Nothing outside host/platform/graphics includes this.
//
// Relies on the public interface (graphics/WmGrpCore.h), the display layer's
// records (DispAL.h) and the system base.
#pragma once

#include "DispAL.h"
#include "SysBase.h"
#include "graphics/WmGrpCore.h"

namespace grp {

constexpr UINT32 GRP_CODE = SYS_DEBUG_CODE(DEBUG_ERR, MID_CRAYON);
constexpr UINT32 SCN_CODE = SYS_DEBUG_CODE(DEBUG_ERR, MID_SCRMGR);
constexpr INT32 GRP_BASE_PRIORITY = WM_OVERLAY_BG_RESERVED + 1;  // below every overlay

// A screen of the core (SCREEN_0 and SCREEN_1).
struct GrpScreen {
  bool init;
  INT32 w, h;     // configured LCD size
  HGC hBase;      // base GC, -1 before start
  HGC hStandard;  // standard overlay, -1 when none
};
extern GrpScreen gScreens[WM_GRP_SCREEN_COUNT];

// Starts the core when it has not run yet; false when it cannot.
bool Started();
// The live record of a handle, NULL for a bad or free one.
WmGC* Gc(HGC h);
bool ValidScreen(WmScreen s);

// Where a GC's drawing lands: the buffer, its format and row length, the
// buffer position of the GC's (0, 0), and the clip in buffer coordinates.
struct Target {
  UINT8* pixels;
  WmGrpColorFormat format;
  INT32 stride;  // pixels a row
  INT32 ox, oy;
  INT32 cx0, cy0, cx1, cy1;  // clip, end exclusive
};
// False when the GC has nothing to draw into (or nothing visible).
bool GetTarget(const WmGC* gc, Target* t);

// ---- Pixels ------------------------------------------------------------------------
inline UINT32 Expand565(COLOR c) {
  const UINT32 r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
  return ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}
inline COLOR Pack565(UINT32 rgb) {
  return (COLOR)((((rgb >> 16) & 0xFF) >> 3) << 11 | (((rgb >> 8) & 0xFF) >> 2) << 5 |
                 ((rgb & 0xFF) >> 3));
}
// d over by s at alpha a (0..255), RGB565, at 8-bit precision (inline:
// text blends it per pixel).
inline COLOR Blend565(COLOR d, COLOR s, INT32 a) {
  if (a >= 255) return s;
  if (a <= 0) return d;
  const INT32 sr = (s >> 11) << 3, sg = ((s >> 5) & 0x3F) << 2, sb = (s & 0x1F) << 3;
  const INT32 dr = (d >> 11) << 3, dg = ((d >> 5) & 0x3F) << 2, db = (d & 0x1F) << 3;
  const INT32 r = (dr * (255 - a) + sr * a + 255) >> 8;
  const INT32 g = (dg * (255 - a) + sg * a + 255) >> 8;
  const INT32 b = (db * (255 - a) + sb * a + 255) >> 8;
  return (COLOR)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// d over by an 0x00RRGGBB colour at alpha a, ARGB8888 destination (alpha kept at least a).
UINT32 Blend8888(UINT32 d, UINT32 rgb, INT32 a);
// Plots one pixel of colour (0x00RRGGBB) at buffer (x, y) with alpha a and
// the GC's raster operation; the caller has clipped.
void Plot(const Target& t, INT32 x, INT32 y, UINT32 rgb, INT32 a, WmROP rop);
// Fills buffer rectangle [x0, x1) x [y0, y1), clipped here.
void FillBuffer(const Target& t, INT32 x0, INT32 y0, INT32 x1, INT32 y1, UINT32 rgb, INT32 a,
                WmROP rop);
// 0..100 to 0..255, halves up.
INT32 PercentTo255(INT32 level);

// ---- Bitmaps -------------------------------------------------------------------------
// Draws a bitmap through column and row maps: destination column j of the
// w x h area at GC (x, y) takes source column colMap[j] (row rowMap[i]).
bool DrawMapped(WmGC* gc, INT32 x, INT32 y, INT32 w, INT32 h, const WmBitmap* bm,
                const INT32* colMap, const INT32* rowMap);
// The same for the picture's rectangle from (sx, sy) at its size.
bool DrawSubRect(WmGC* gc, INT32 x, INT32 y, INT32 w, INT32 h, const WmBitmap* bm, INT32 sx,
                 INT32 sy);
// Whether keyed 16-bit rows are compared 64 pixels at a time (AVX2, when
// the processor has it; on by default there) or by the 32-pixel and pixel
// by pixel path; returns whether the wide compare is now in use. Lets the
// tests draw through both.
bool UseWideKeyCompare(bool on);
// A new bitmap of w x h at the depth given, zeroed; NULL when the heap is out.
WmBitmap* NewBitmap(INT32 w, INT32 h, INT32 bpp, const char* file, int line);

// ---- Fonts ---------------------------------------------------------------------------
void EndFonts();
// The font itself when open, else the default font.
HFNT ResolveFont(HFNT hFont);
// The advance of one character in pixels (0 for a bad font).
INT32 CharAdvance(HFNT hFont, MCHAR ch);
// Draws count characters (count < 0: to the terminator) in the given font
// with the line box's top-left at GC (x, y), in colour rgb at the GC's
// foreground opacity, turned by the GC's text rotation.
bool DrawRunFont(WmGC* gc, HFNT hFont, INT32 x, INT32 y, const MCHAR* text, INT32 count,
                 UINT32 rgb);
// Decodes an RLE or LZ bitmap into a new uncompressed one (NULL for a
// damaged stream or another kind).
WmBitmap* DecodeBitmap(const WmBitmap* bm);

// Forgets every picture object (the core's end).
void EndPictureObjects();

// ---- Screen manager (ScnMgr.cpp) -------------------------------------------------------
bool ScnStart();
void ScnEnd();
// A surface record for a GC's pixels (not added to its screen); -1 when the
// 90 handles are in use.
HSurface ScnCreateSurface(INT32 scnScreen, ScnMgrColorFormat format, void* input, INT32 w, INT32 h,
                          const WmRect& render, INT32 priority, HGC owner);
// Removes the surface from its screen if added and frees the handle.
void ScnDestroySurface(HSurface h);
ScnMgrSurfaceProperties* ScnProps(HSurface h);
ScnMgrSurfaceTableInfo* ScnRecord(HSurface h);
HGC ScnOwner(HSurface h);
// New input pixels or size; an added surface gets a new final buffer.
void ScnSetInput(HSurface h, void* input, INT32 w, INT32 h2);
void ScnSetRender(HSurface h, const WmRect& render);
void ScnSetPriority(HSurface h, INT32 priority);
// Moves a surface that is not added to another screen.
void ScnSetScreen(HSurface h, INT32 scnScreen);
// Composes `area` (screen coordinates) through surface h and shows it;
// false when h is not on its screen or the display layer fails.
bool ScnDisplay(HSurface h, const WmRect& area);
// The screen manager's screen of a core screen (-1 when none).
INT32 ScnScreenOf(WmScreen screen);

// ---- Surfaces of memory GCs (WmGrpCore.cpp) ---------------------------------------------
// Makes the surface's input the GC's shown part (packs a sub-rectangle).
void SyncSurfaceInput(WmGC* gc);

}  // namespace grp
