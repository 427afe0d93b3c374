// The media middleware's 2-D graphics interface: raster-operation blits and
// fills that try the chip's graphics engine first and fall back to the
// kit's software blitters, and lines, rectangles, polylines, filled polygons
// and single pixels drawn in software with clipping. All drawing calls of
// all tasks are serialised by the kit semaphore "GElck_S".
//
// Surfaces, rectangles, colours, raster operations and format flags are the
// kit's (ge2d/GeKit.h).
//
// Relies on: the kit's 2-D graphics (driver and software routines), the
// kit's task layer (the lock), the memory manager (surfaces), the system
// base's assertion reports.
#pragma once

#include "SysTypes.h"
#include "ge2d/GeKit.h"

// Drawing modes.
constexpr UINT32 GE_DRAW_MODE_16 = 0;
constexpr UINT32 GE_DRAW_MODE_32 = 1;
constexpr UINT32 GE_DRAW_MODE_UNKNOWN = 2;

constexpr int GE_SURFACE_MAX_SIDE = 1024;
constexpr UINT32 GE_PALETTE_SIZE = 16;

struct BLT_PARMS_t {
  SURF_t* pDst;
  RECTL_t* prclDst;
  SURF_t* pSrc;
  POINTL_t* pptlSrc;  // moved with the destination's clipped left and top edge
  UINT32 Rop2;
  RECTL_t* pClip;  // NULL: the whole surface
  DRAWMODE_t* pDrawMode;
};
struct COLORFILL_PARMS_t {
  SURF_t* pDst;
  RECTL_t* prclDst;
  UINT32 Rop2;
  RECTL_t* pClip;
  COLOR_t Color;
};
struct DRAWLINE_PARMS_t {
  SURF_t* pDst;
  POINTL_t* pptlStart;
  POINTL_t* pptlEnd;
  LINEPAT_t* pPattern;  // NULL: solid
  RECTL_t* pClip;
  DRAWMODE_t* pDrawMode;
};
struct DRAWRECT_PARMS_t {
  SURF_t* pDst;
  RECTL_t* pRect;
  LINEPAT_t* pPattern;
  RECTL_t* pClip;
  DRAWMODE_t* pDrawMode;
};
struct DRAWPOLYLINE_PARMS_t {
  SURF_t* pDst;
  POINTL_t* pPoints;
  UINT32 cPoints;
  LINEPAT_t* pPattern;
  RECTL_t* pClip;
  DRAWMODE_t* pDrawMode;
};
struct DRAWPOLYGON_PARMS_t {
  SURF_t* pDst;
  POINTL_t* pPoints;
  UINT32 cPoints;
  LINEPAT_t* pPattern;
  RECTL_t* pClip;
  DRAWMODE_t* pDrawMode;
  COLOR_t FillColor;
};
struct SETPIXEL_PARMS_t {
  SURF_t* pDst;
  POINTL_t* pptlDst;
  COLOR_t Color;
};
struct GETPIXEL_PARMS_t {
  SURF_t* pDst;
  POINTL_t* pptlDst;
  BOOL bLogicColor;
};

// Installs the routines of a 16-bit (pack mode 565, else 555, else 444) or
// 32-bit (888 pack) device, fills the 3-3-2 palette and starts the engine
// driver; the first call creates the lock.
void GE_Init(UINT32 packMode, UINT32 deviceBpp);
UINT32 GE_SetDrawMode(UINT32 newMode, UINT32 packMode);  // the previous mode
UINT32 GE_GetDrawMode();
INT32 GE_SetPalette(UINT32 index, COLOR_t color);  // 0 for an index above 15

INT32 GE_BitBlt(BLT_PARMS_t* parms);
INT32 GE_FillRect(COLORFILL_PARMS_t* parms);
// A point outside the surface is not drawn (0 read).
void GE_SetPixel(SETPIXEL_PARMS_t* parms);
UINT32 GE_GetPixel(GETPIXEL_PARMS_t* parms);
INT32 GE_DrawLine(DRAWLINE_PARMS_t* parms);
INT32 GE_Rectangle(DRAWRECT_PARMS_t* parms);
INT32 GE_Polyline(DRAWPOLYLINE_PARMS_t* parms);
INT32 GE_Polygon(DRAWPOLYGON_PARMS_t* parms);

// A surface of 1, 2, 4, 8 or 16 bits a pixel, at most 1024 a side, header
// and zeroed pixels in one heap block; NULL on failure.
SURF_t* GE_CreateSurface(UINT32 format, INT32 width, INT32 height);
void GE_DeleteSurface(SURF_t* surface);

// The physical colours of the 3-3-2 palette (256 entries).
const UINT32* GE_GetPalette332();
