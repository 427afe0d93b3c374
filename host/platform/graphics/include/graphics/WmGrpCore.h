// Interface of the graphics core and the screen manager, as the window
// system calls them.
//
// On the handset both are demand-paged services: the graphics core keeps
// the table of 200 graphics contexts (GCs), draws into their buffers, keeps
// the overlays of every screen ordered by priority and shows an area by
// merging the surfaces and handing the result to the LCD port; the screen
// manager keeps the surfaces of every screen by priority and composes them
// through the display routing table (VEZU/VEZUCore/DispAL). Here they are
// the host's own layer (host/platform/graphics, library host_graphics_core); this
// header is all a caller sees (library host_graphics, declarations only,
// which the LCD device also uses for the shared screen records).
//
// The model:
// - Every memory GC (a memory, overlay or main frame-buffer GC) owns a
//   pixel buffer (RGB565 or ARGB8888) and one screen-manager surface. The
//   surface lies at its render rectangle on the screen; an RGB565 surface
//   can join its screen's overlay list, which is ordered by priority
//   (WmGrpOverlayPriority, 0 on top). Each screen also has a base GC with
//   an LCD-size RGB565 buffer whose surface is always the bottom of the
//   list (GC handles 0 and 1 for screens 0 and 1); the base GC cannot be
//   deleted and is not reported by the overlay walk.
// - A window GC (__WmCreateGC) owns no pixels: it draws into the buffer of
//   the surface it is bound to (the base surface until __WmSetSurfaceHandle
//   binds it elsewhere). Its rectangle is its place in that buffer; a
//   memory GC's rectangle is its place on the screen and it draws from the
//   buffer's origin. Drawing coordinates are relative to the GC and are
//   clipped to the GC, to its clip sub-rectangle, to the clip set by
//   WmSetClipRect and to the buffer.
// - Drawing never reaches the glass by itself. Showing a GC (or an area)
//   hands the area to the screen manager, which snapshots the shown
//   surface, merges every surface of the screen that overlaps the area,
//   bottom first, with each surface's merge type (overwrite, chroma key,
//   alpha, dimming), and writes the area to the panel through the LCD port.
//   Every pixel operation is integer arithmetic, so pictures repeat exactly.
// - Text is drawn with FreeType over the build's DejaVu fonts (the Chinese
//   characters they lack from the WenQuanYi Micro Hei face), unhinted and
//   anti-aliased with 8-bit coverage, glyphs placed at whole pixels.
//
// Rules for every call: they run in the calling kernel task (the "Orvel"
// task of the window system), never call into the window core, and make no
// platform call before the first of them (the core starts itself on first
// use, or with _WmGrpInitGraphics). Handles are GC slots 0..199 with -1 for
// none, surfaces 0..89 with -1 for none. Coordinates are signed 32-bit
// pixels. Results are TRUE/FALSE, a handle or -1; a bad handle is a FALSE
// result with a debug line, never a crash.
//
// Relies on SysTypes.h only.
#pragma once

#include "SysTypes.h"

// ---- Shared types of the graphics system -------------------------------------
typedef INT32 HWIN;      // window handle: 1..999 live, 0 the trees' dummy root, -1 none
typedef INT32 HGC;       // graphics context: 0..199, -1 none
typedef INT32 HFNT;      // font handle: 1..WM_FONT_COUNT_MAX, 0 none
typedef UINT16 COLOR;    // RGB565 pixel
typedef UINT32 COLOR32;  // 0xAARRGGBB (0x00RRGGBB for replacement colours)
typedef INT32 HSurface;  // screen-manager surface: 0..89, -1 none
typedef WCHAR MCHAR;     // UCS-2 text unit of the window system

constexpr HGC WM_GC_COUNT_MAX = 200;          // slots of the GC table
constexpr HSurface SCN_MGR_SURFACE_MAX = 90;  // surface handles of the screen manager
constexpr int SCN_MGR_SCREEN_MAX = 4;         // screen devices of the screen manager
constexpr int WM_FONT_COUNT_MAX = 16;         // fonts the core keeps open

enum WmScreen : INT8 {
  SCREEN_INVALID = -1,
  SCREEN_0 = 0,
  SCREEN_1 = 1,
  SCREEN_2 = 2,
  SCREEN_3 = 3,
  SCREEN_4 = 4,
  SCREEN_5 = 5,
  SCREEN_6 = 6,
  SCREEN_7 = 7,
  SCREEN_8 = 8,
  SCREEN_9 = 9,
  SCREEN_MAX = 10,
};
// Screens that have a base GC and a screen-manager screen: the two LCDs.
constexpr int WM_GRP_SCREEN_COUNT = 2;

struct tagWMRECT {
  INT32 x;
  INT32 y;
  INT32 w;
  INT32 h;
};
typedef tagWMRECT WmRect;

enum WmBitmapAllocType : INT32 {
  WM_BITMAP_ALLOC_BY_USER = 0,
  WM_BITMAP_ALLOC_BY_RSRCMGR = 1,
};

enum WmCompressType : INT32 {
  COMPRESS_INVALID = -1,
  COMPRESS_NONE = 0,
  COMPRESS_RLE = 1,
  COMPRESS_LZ = 2,
  COMPRESS_IFEG = 3,
  COMPRESS_SVG = 4,
  // Uncompressed pixels with a one-pixel marker frame: in the top row and
  // the left column, marker pixels (0x0000 at 16 bits, 0xFF000000 at 32)
  // mark the columns and rows that stretch; the picture is the inside.
  COMPRESS_NINEPATCH = 5,
};

// The bitmap descriptor of the graphics system. The core draws 16-bit
// (RGB565) and 32-bit (0xAARRGGBB, per-pixel alpha) bitmaps whose pixels
// follow row after row, rectW pixels a row.
struct tagWMBITMAP {
  WmBitmapAllocType type;
  WmCompressType compressType;
  INT32 rectW;
  INT32 rectH;
  UINT8 bitsPerPixel;
  BOOL bUseChromakey;
  UINT32 colorChromakey;  // transparent key colour, depths other than 32
  BOOL bUseReplacement;
  UINT32
  colorReplacement;  // 32-bit bitmaps: pixels of this colour take the GC's replacement colour
  void* pBits;       // pixel data, or compressed data
};
typedef tagWMBITMAP WmBitmap;

// ---- Screen records (one table, gSI, kept by the LCD device) -------------------
// Fade of a composed rectangle (the window manager's fade functions).
typedef void (*LcdFadeFn)(WmScreen screen, COLOR* pFrmbuf, INT32 x, INT32 y, INT32 w, INT32 h,
                          INT32 screenW, INT32 screenH, INT32 iParam, void* pParam);
struct tagFADEINFO {
  BOOL bFadeEffect;
  LcdFadeFn fpFade;
  INT32 iParam;
  void* pParam;
};

// A window buffer as the window system describes it; window buffers of a
// screen form a list through pNext / pPrev (the first is the top), each
// with a chain of children through pChild. The LCD device only reads them.
struct tagFRAMEBUFFERINFO {
  COLOR* pFrmbuf;
  UINT16 chromakey;
  BOOL bUsedChromakey;
  BOOL bOverlay;  // takes part in composition
  BOOL bOpacity;
  INT32 opacityLevel;  // 0 to 255
  WmRect rcOpacity;
  tagFADEINFO stFadeInfo;
  tagFRAMEBUFFERINFO* pParent;
  tagFRAMEBUFFERINFO* pChild;
  tagFRAMEBUFFERINFO* pNext;
  tagFRAMEBUFFERINFO* pPrev;
};

// One screen. frmBufInfo.pFrmbuf is the screen's current frame buffer: the
// LCD device's screen buffer after its start, the main window's buffer once
// a window makes itself current (SetFrameBufferToMain); frmBufInfo.pNext
// heads the screen's list of window buffers.
struct tagSCREENINFO {
  tagFRAMEBUFFERINFO frmBufInfo;
  COLOR* pMemFrmbuf;    // memory frame buffer, zeroed at start
  COLOR* pOverFrmbuf;   // the screen buffer shown rectangles are composed into
  UINT8* pAlphaFrmbuf;  // 8-bit alpha per pixel, 255 at start
  INT32* pSkipLine;     // entry i = i x xSizeScreen, i < 10 x ySizeScreen
  INT32 xSizeScreen, ySizeScreen;
  INT32 xSizeOverlay, ySizeOverlay;  // the screen size before every composition
  INT32 width, height;               // not used by the device
  INT32 bytesBuffSize;               // xSizeScreen x 2 x ySizeScreen
  INT32 bytesScreenBand;             // not used by the device
  INT32 bytesScreenW;                // xSizeScreen x 2
  INT32 bitsBand;                    // 8
};
typedef tagSCREENINFO WmScreenInfo;
// The screen table (defined by the LCD device, which sets screens 0 and 1
// up); the window core writes each screen's current frame buffer into it.
extern WmScreenInfo gSI[SCREEN_MAX];

// ---- Graphics contexts: records ---------------------------------------------------
enum WmGrpCreateType : INT32 {
  GRP_WINDOW_GC = 0,   // draws into another GC's surface (window GCs, main frame buffers)
  GRP_OVERLAY_GC = 1,  // a window's overlay buffer
  GRP_MEM_GC = 2,      // a memory GC of its own
  GRP_DIRECT_GC = 3,   // draws on the screen directly
};

// Pixel formats of GC buffers (the surface formats of the screen manager
// with the same meaning are ScnMgrColorFormat, DispAL.h).
enum WmGrpColorFormat : INT32 {
  GRP_COLOR_FORMAT_INVALID = -1,
  GRP_COLOR_FORMAT_ARGB8888 = 1,
  GRP_COLOR_FORMAT_RGB565 = 3,
};

// Overlay priorities: 0..3 lie above a screen's standard overlay, 5 and 6
// below it.
enum WmGrpOverlayPriority : INT32 {
  WM_OVERLAY_FG_RESERVED = 0,
  WM_OVERLAY_FG_SYSTEM_PRIOR = 1,
  WM_OVERLAY_FG_SYSTEM = 2,
  WM_OVERLAY_FG_USER = 3,
  WM_OVERLAY_STANDARD = 4,
  WM_OVERLAY_BG_USER = 5,
  WM_OVERLAY_BG_RESERVED = 6,
};

enum WmROP : INT32 {
  ROP_COPY = 0,
  ROP_XOR = 1,
};
enum WmLineType : INT32 {
  LINE_SOLID = 0,
  LINE_DOT = 1,
  LINE_DASH = 2,
};
enum WmLineShape : INT32 {
  LINE_SHAPE_ROUND = 0,
  LINE_SHAPE_SQUARE = 1,
};
struct WmDotLine {
  INT32 dot;
  INT32 space;
};

// Drawing attributes of a GC, in the order the window system fills them.
struct tagGCATTRIBUTE {
  COLOR palette[256];
  COLOR bgColor;
  COLOR fgColor;
  COLOR32 bgColor32;
  COLOR32 fgColor32;
  WmROP rop;
  void* drawLinePrimitive;
  void* copyLinePrimitive;
  BOOL bAntialiasing;
  INT32 lineWidth;
  WmLineType lineType;
  WmDotLine dotLine;
  INT32 dashLine;
  HFNT hFont;
  BOOL bUserFont;
  WmLineShape lineShape;
  BOOL bUsedTrnsprBgForGC;
  WmBitmap* pbmWindowBg;
  WmRect rcBmWindowBg;
  INT32 bgImageMode;
  BOOL bAlphablending;
  UINT8 alphaLevel;
  COLOR32 colorReplacement;
  INT32 fgOpacityLevel;  // 0..255
  INT32 bgOpacityLevel;  // 0..255
  INT32 reserved;
  INT32 hVGE;
  INT32 bitsPerPixel;
  BOOL bDirectAccessBuffer;
  void* hOverlay;
};
typedef tagGCATTRIBUTE WmGCAttrib;

// The core's GC record. The window system reads and sets screen, hWin,
// bMemGC, hSurface and createType directly; the rest is the core's.
struct tagGRAPHICSCONTEXT {
  WmScreen screen;
  HWIN hWin;
  BOOL bMemGC;  // owns a buffer and a surface
  HSurface hSurface;
  WmGrpCreateType createType;
  BOOL bBaseGC;
  BOOL bMainFrmbuf;
  WmGrpColorFormat colorFormat;  // of the buffer it draws into
  void* pBuffer;                 // own pixels (memory GCs), NULL otherwise
  INT32 bufW, bufH;              // their size
  WmRect rect;                   // window GC: in the buffer; memory GC: on the screen
  WmRect absRect;
  WmRect frmbufRect;
  WmRect clipSubRect;  // relative to the GC
  WmRect clipRect;     // WmSetClipRect, relative to the GC
  WmGCAttrib attrib;
  INT32 overlayPriority;  // WmGrpOverlayPriority
  BOOL bOverlayState;     // the GC stays in the overlay list after a show
  INT32 grpType;          // 0 raster, 1 vector
  const char* allocFile;
  int allocLine;
  // The core's own bookkeeping of a memory GC's surface: the part of the
  // buffer the surface shows (the whole buffer, or the place a screen-size
  // buffer shows at its rectangle), a packed copy of that part when it is
  // not the whole buffer, and the values its merge type points to.
  WmRect srcRect;
  COLOR* pPackBuffer;
  UINT16 mergeKey;
  UINT8 mergeLevel;
  INT32 mergeType;
  INT32 dimLevel;
  // A frame-buffer GC (__WmCreateFrmbufSubGC) draws into the caller's
  // RGB565 pixels (pBuffer, bufW x bufH), which it does not own.
  BOOL bExternBuffer;
  INT32 textRotation;  // WmSetTextRotate: 0, 90, 180 or 270 degrees clockwise
  // Overlay drawing (WmSetOverlayGC): what the GC was before it was lifted
  // above its screen's overlays. A window GC gets pixels and a surface of
  // its own meanwhile (bOverlayOwnBuffer) and goes back to the surface it
  // was bound to at its rectangle there; a memory GC gets its priority, its
  // overlay state and its place in the list back.
  BOOL bOverlayGC;
  BOOL bOverlayOwnBuffer;
  HSurface hOverlayBoundSurface;
  WmRect overlayBoundRect;
  WmRect overlayBoundAbsRect;
  INT32 overlaySavedPriority;
  BOOL overlaySavedState;
  BOOL overlaySavedAdded;
};
typedef tagGRAPHICSCONTEXT WmGC;

// The GC table: an entry points to a live record, NULL for a free slot.
extern WmGC* gpTblGC[WM_GC_COUNT_MAX];

// Results of the screen manager.
constexpr INT32 SCN_MGR_FAILURE = 8;
constexpr INT32 SCN_MGR_SUCCESS = 13;

// Results of WmSetClipRect.
constexpr INT32 CLIP_REJECT = 0;
constexpr INT32 CLIP_CLIPPED = 1;
constexpr INT32 CLIP_ACCEPT = 2;

// ---- Start and end -----------------------------------------------------------------
// Starts the core (base GCs, screens, display layer); TRUE when it runs.
// Every other call starts it too.
BOOL _WmGrpInitGraphics();
// Releases everything the graphics core holds (the window manager's end):
// every GC, surface, screen, font and lock. A later call starts afresh.
BOOL _WmGrpDestroyGraphics();

// ---- Graphics contexts -----------------------------------------------------------
// A window GC over (x, y, w, h) of the screen's base surface.
HGC __WmCreateGC(WmScreen screen, INT32 x, INT32 y, INT32 w, INT32 h, const char* file, int line);
// A GC with a buffer and a surface of its own (16 bits: RGB565, 32: ARGB8888),
// lying at (x, y) of the screen, overlay priority WM_OVERLAY_FG_USER.
HGC __WmCreateMemGC(WmScreen screen, INT32 bpp, INT32 x, INT32 y, INT32 w, INT32 h,
                    const char* file, int line);
// A main window's frame buffer: a memory GC of the whole LCD.
HGC __WmCreateMainFrmbufGC(WmScreen screen, INT32 bpp, const char* file, int line);
// FALSE for a base GC, which is never deleted this way.
BOOL __WmDeleteGCA(HGC hGC, const char* file, int line);
// Deletes every GC but the base GCs.
BOOL __WmDeleteAllGCs();
// A window GC over the whole LCD of the screen (its base surface).
HGC __WmCreateScreenGC(WmScreen screen, const char* file, int line);
// A window GC over (x, y, w, h) of the screen's base surface.
HGC __WmCreateScreenSubGC(WmScreen screen, INT32 x, INT32 y, INT32 w, INT32 h, const char* file,
                          int line);
// The same at a pixel depth: 16, or 18 (the host's screens are RGB565, so
// an 18-bit context draws at 16 bits); -1 for other depths.
HGC __WmCreateScreenSubGCEx(WmScreen screen, INT32 bpp, INT32 x, INT32 y, INT32 w, INT32 h,
                            const char* file, int line);
// A GC over (x, y, w, h) of a caller's RGB565 frame buffer of fbW x fbH
// pixels (effects draw into pictures this way). The GC does not own the
// pixels, has no surface and cannot be shown; -1 for bad arguments.
HGC __WmCreateFrmbufSubGC(WmScreen screen, COLOR* pFrmbuf, INT32 fbW, INT32 fbH, INT32 x, INT32 y,
                          INT32 w, INT32 h, const char* file, int line);
BOOL WmIsGCValid(HGC hGC);
// As WmIsGCValid, with a debug line naming a bad handle.
BOOL WmVerifyGC(HGC hGC);
BOOL __WmLockGC(HGC hGC);
BOOL __WmUnlockGC(HGC hGC);

// ---- GC set-up ---------------------------------------------------------------------
BOOL WmGetGCRect(HGC hGC, WmRect* pRect);
BOOL WmSetGCRect(HGC hGC, const WmRect* pRect);
BOOL WmGetGCAbsRect(HGC hGC, WmRect* pRect);
BOOL WmSetGCAbsRect(HGC hGC, const WmRect* pRect);
BOOL WmSetGCFrmbufRect(HGC hGC, const WmRect* pRect);
BOOL WmGetGCFrmbufRect(HGC hGC, WmRect* pRect);
BOOL __WmSetClipSubRect(HGC hGC, const WmRect* pRect);
// The pixels the GC draws into (COLOR* for RGB565 buffers).
COLOR* WmGetGCFrmbuf(HGC hGC);
HSurface __WmGetSurfaceHandle(HGC hGC);
BOOL __WmSetSurfaceHandle(HGC hGC, HSurface hSurface);
BOOL __WmSetWindowHandle(HGC hGC, HWIN hWin);
HWIN __WmGetWindowHandle(HGC hGC);
BOOL WmSetGCAttrib(HGC hGC, const WmGCAttrib* pAttrib);
BOOL WmGetGCAttrib(HGC hGC, WmGCAttrib* pAttrib);
// Fills the GC with its background colour at its background opacity
// (ARGB8888 GCs: with bgColor32); a GC whose background is transparent
// (bUsedTrnsprBgForGC) keeps its pixels. A window background bitmap is
// drawn over it at its owner's place.
BOOL WmClearGC(HGC hGC);
BOOL WmClearGCRectArea(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h);
BOOL WmSetBgColor(HGC hGC, COLOR color);
COLOR WmGetBgColor(HGC hGC);
BOOL WmSetFgColor(HGC hGC, COLOR color);
COLOR WmGetFgColor(HGC hGC);
// Opacity 0 (invisible) to 100 (opaque).
BOOL WmSetFgOpacityLevel(HGC hGC, INT32 level);
BOOL WmSetBgOpacityLevel(HGC hGC, INT32 level);
// The colour (0x00RRGGBB) that replaces the marked colour of 32-bit bitmaps.
BOOL WmSetReplacementColor(HGC hGC, COLOR32 color);
BOOL WmSetFont(HGC hGC, HFNT hFont);
HFNT WmGetFont(HGC hGC);
// Clip rectangle relative to the GC, kept as given: CLIP_REJECT when it
// misses the GC, CLIP_CLIPPED when it lies partly outside, CLIP_ACCEPT when
// inside (-1 for a bad GC). WmResetClipRect makes it the whole GC again.
INT32 WmSetClipRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h);
BOOL WmResetClipRect(HGC hGC);
BOOL WmGetClipRect(HGC hGC, WmRect* pRect);
// Drawing mode of the GC: 0 raster, 1 vector (recorded; the vector
// rasteriser is not part of the core yet, so drawing stays raster).
// FALSE for other values.
BOOL WmSetGrpType(HGC hGC, INT32 type);
INT32 WmGetGrpType(HGC hGC);  // -1 for a bad handle
// The vector context the vector layer draws with (what
// __WmGrpGetVectorTarget reports): the GC switched into vector mode last,
// or the one made current since; -1 when none. WmSetCurrentVGE makes a GC
// in vector mode current (FALSE for a bad GC or one in raster mode).
HGC WmGetCurrentVGE();
BOOL WmSetCurrentVGE(HGC hGC);
// Where the GC switched into vector mode last (WmSetGrpType(hGC, 1)) draws,
// for the vector layer (openvg/VG.h): its buffer (NULL when it draws
// nowhere), format and row length in pixels, the buffer position of its
// (0, 0), its size, and its clip in buffer coordinates (end exclusive).
struct WmGrpVectorTarget {
  HGC hGC;
  UINT8* pixels;
  WmGrpColorFormat format;
  INT32 stride;
  INT32 ox, oy;
  INT32 w, h;
  INT32 cx0, cy0, cx1, cy1;
};
// FALSE while no GC is in vector mode.
BOOL __WmGrpGetVectorTarget(WmGrpVectorTarget* pTarget);
// The core's current screen, used by the window system's creators.
BOOL WmSelectScreen(WmScreen screen);
WmScreen WmGetSelectedScreen();
// Gives the window's background bitmap to the GCs of the window; rect is
// {window x, window y, bitmap width, bitmap height}, all zero for none.
BOOL __WmSetWindowBgBitmapToGC(HWIN hWin, WmBitmap* pBitmap, WmRect rect);
BOOL __WmSetWindowTransparentModeToGC(HWIN hWin, BOOL bTransparent);

// ---- Drawing (GC coordinates, foreground colour unless a colour is given) ---------
BOOL WmSetPixel(HGC hGC, INT32 x, INT32 y, COLOR color);
BOOL WmGetPixel(HGC hGC, INT32 x, INT32 y, COLOR32* pColor);  // RGB565 or ARGB8888 value
BOOL WmDrawLine(HGC hGC, INT32 x0, INT32 y0, INT32 x1, INT32 y1);
BOOL WmDrawRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h);
BOOL WmDrawFilledRect(HGC hGC, COLOR color, INT32 x, INT32 y, INT32 w, INT32 h);
// Opacity 0..100.
BOOL WmDrawTransparentFilledRect(HGC hGC, COLOR color, INT32 opacity, INT32 x, INT32 y, INT32 w,
                                 INT32 h);
// A bitmap at its size: chroma key (16 bits), per-pixel alpha and
// replacement colour (32 bits), then the GC's foreground opacity.
BOOL WmDrawBitmap(HGC hGC, INT32 x, INT32 y, const WmBitmap* pBitmap);
// The (sx, sy, w, h) part of a bitmap at (x, y).
BOOL WmDrawSubBitmap(HGC hGC, INT32 x, INT32 y, const WmBitmap* pBitmap, INT32 sx, INT32 sy,
                     INT32 w, INT32 h);
// A bitmap scaled to w x h (nearest neighbour; nine-patch bitmaps stretch
// their marked rows and columns).
BOOL WmDrawScaledBitmap(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, const WmBitmap* pBitmap);

// ---- Bitmaps made by the core (free with _WmFreeBitmap) ----------------------------
// A nine-patch bitmap stretched to w x h.
WmBitmap* __WmGetNinePatchBitmap(const WmBitmap* pBitmap, INT32 w, INT32 h);
WmBitmap* WmGetScaledBitmapEx(const WmBitmap* pBitmap, INT32 w, INT32 h);  // new bitmap or NULL
// A copy of (x, y, w, h) of the GC, at the GC's depth; NULL when nothing of
// it lies in the GC.
WmBitmap* WmCaptureBitmapEx(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h);
BOOL _WmFreeBitmap(WmBitmap* pBitmap);
// Frees a bitmap record from the platform heap; with bOwnedBits a pixel
// block of its own (pBits not inside the record) is freed too.
BOOL WmFreeBitmap(WmBitmap* pBitmap, BOOL bOwnedBits, const char* file, int line);
// A new 16-bit copy of a bitmap (32-bit pixels packed to RGB565, their
// alpha dropped; compressed ones decoded); reserved is 0. Free with
// _WmFreeBitmap.
WmBitmap* WmGet16BitsBitmapEx(const WmBitmap* pBitmap, INT32 reserved, const char* file, int line);

// ---- Compressed bitmaps ----------------------------------------------------------------
// A COMPRESS_RLE or COMPRESS_LZ bitmap's pBits holds a stream of the
// picture's pixels (rectW x rectH, row after row, each pixel little-endian
// in bitsPerPixel / 8 bytes):
//   bytes 0..3  payload length N, 32-bit little-endian
//   bytes 4..   N payload bytes
// RLE payload: packets. A control byte c < 0x80 is followed by c + 1
//   literal pixels; c >= 0x80 by one pixel repeated (c & 0x7F) + 1 times.
// LZ payload: groups of a flag byte and one to eight items, the flag's
//   lowest bit for the first item. A clear bit: one literal byte. A set
//   bit: a 16-bit little-endian reference v copying (v >> 12) + 3 bytes
//   from (v & 0x0FFF) + 1 bytes back in the output (overlap allowed).
// The decoder reads no more than the 4 + N bytes the header names (the
// bitmap's owner keeps that many; a loader checks N against its file).
// A stream decodes only when it fills the picture exactly and ends with
// its payload; anything else (short, long, a reference before the start)
// is refused: drawing answers FALSE and decoding NULL. Draw calls decode a
// compressed bitmap on the fly.
// A new compressed copy of an uncompressed bitmap (type COMPRESS_RLE or
// COMPRESS_LZ), NULL for bad arguments; free with _WmFreeBitmap.
WmBitmap* WmGrpCompressBitmap(const WmBitmap* pBitmap, WmCompressType type);
// A new uncompressed copy of any bitmap the core draws, NULL for a damaged
// stream; free with _WmFreeBitmap.
WmBitmap* WmGrpDecompressBitmap(const WmBitmap* pBitmap);
// Bytes of a compressed bitmap's stream (header included), 0 for others.
INT32 WmGrpGetCompressedSize(const WmBitmap* pBitmap);

// ---- Copies and captures -----------------------------------------------------------------
// A heap copy (MemAllocTraceEx with file and line; free with MemFree) of
// (x, y, w, h) of an RGB565 frame buffer of fbW x fbH pixels, w x h pixels
// row after row; pixels outside the buffer are 0. NULL for bad arguments or
// when nothing of the rectangle lies in the buffer.
COLOR* _WmGrpGetBitmapEx(INT32 x, INT32 y, INT32 w, INT32 h, const COLOR* pFrmbuf, INT32 fbW,
                         INT32 fbH, const char* file, int line);
// Captures as new 16-bit bitmaps (free with _WmFreeBitmap), clipped to the
// source; NULL when nothing of the rectangle lies in it.
WmBitmap* WmCaptureBitmapOnFrmbufEx(const COLOR* pFrmbuf, INT32 fbW, INT32 fbH, INT32 x, INT32 y,
                                    INT32 w, INT32 h);
// The same from a bitmap (at its own depth; compressed ones decoded).
WmBitmap* WmCaptureBitmapOnBitmapEx(const WmBitmap* pBitmap, INT32 x, INT32 y, INT32 w, INT32 h);
// The composed picture of the screen (every surface of its list merged)
// under (x, y, w, h).
WmBitmap* WmCaptureScreenEx(WmScreen screen, INT32 x, INT32 y, INT32 w, INT32 h);

// ---- Brightness, patterns, checkers -------------------------------------------------------
// Each channel c of the GC's pixels in the rectangle, T[i] = (i x 255 + 50)
// / 100: level < 0 gives c x T[100 + level] x 4 >> 10 (0 at -100), level >= 0
// gives c + (T[level] x (255 - c) x 4 >> 10). Level -100..100, FALSE beyond.
BOOL WmDrawBrightnessRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, INT32 level);
// One 0xRRGGBB colour by the same rule (a level beyond -100..100 leaves it as
// it is).
UINT32 WmGrpGetRGB32ByBrightness(UINT32 rgb, INT32 level);
// Shows (x, y, w, h) of the GC at brightness L (0..100; 50 is the picture
// as it is, 0 black, 100 the brightest: level (L - 50) x 2 above) without
// changing the GC's pixels.
BOOL WmShowBrightness(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, INT32 level);
// Fills the rectangle through an 8 x 8 one-bit pattern (8 bytes, one a row,
// bit 7 the leftmost pixel) anchored at the rectangle's top-left corner:
// set bits take the colour at the GC's foreground opacity, clear bits stay.
BOOL WmDrawPatternFilledRect(HGC hGC, COLOR color, const UINT8* pPattern, INT32 x, INT32 y, INT32 w,
                             INT32 h);
// The colour on every pixel of the rectangle whose GC column and row
// parities differ (a checkerboard).
BOOL WmDrawCheckerFilledRect(HGC hGC, COLOR color, INT32 x, INT32 y, INT32 w, INT32 h);
// Lays the GC's check pattern over the rectangle: the colour, at full
// opacity whatever the GC's foreground opacity, on every pixel whose GC
// column and row parities differ; the other pixels keep what lies there.
// Transparent and see-through backgrounds of the widgets are drawn so.
BOOL WmSetGCCheckPatternFillRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, COLOR color);

// The colour `index` (0 .. steps - 1, clamped) of a gradient of `steps`
// colours from start to end (RGB565), each channel interpolated linearly;
// start for steps below 2.
COLOR WmGetGradientColor(COLOR start, COLOR end, INT32 steps, INT32 index);

// ---- Fonts and text (UCS-2) ---------------------------------------------------------
enum WmFontStyle : INT32 {
  WM_FONT_REGULAR = 0,
  WM_FONT_BOLD = 1,
  WM_FONT_MONO = 2,
};
// A font of the given pixel height (6..96); the same request answers the
// same handle. 0 when the font file cannot be read or the table is full.
HFNT WmCreateFont(INT32 pixelHeight, WmFontStyle style);
// The font text is drawn with when a GC has none (16 pixels, regular).
HFNT WmGetDefaultFont();
// A pseudo font (the large display fonts of number entry) of `size`
// pixels a character cell: here the monospace face at four fifths of that
// height whatever the kind; 0 as WmCreateFont. Shared like every font of the core: there is nothing
// to delete.
HFNT WmCreatePseudoFontEx(INT32 size, INT32 kind);
INT32 WmGetFontMaxHeight(HFNT hFont);
INT32 WmGetFontMaxWidth(HFNT hFont);
BOOL WmGetTextExtent(HFNT hFont, const MCHAR* text, INT32* pW, INT32* pH);
BOOL WmGetTextExtentN(HFNT hFont, const MCHAR* text, INT32 count, INT32* pW, INT32* pH);
BOOL WmGetGCTextExtent(HGC hGC, const MCHAR* text, INT32* pW, INT32* pH);
BOOL WmGetGCTextExtentN(HGC hGC, const MCHAR* text, INT32 count, INT32* pW, INT32* pH);
// The maximum height and advance of the GC's font; 0 for a dead GC.
INT32 WmGetGCFontMaxHeight(HGC hGC);
INT32 WmGetGCFontMaxWidth(HGC hGC);
// How many of the first `count` characters of text (up to its terminator)
// fit side by side in `width` pixels of the font; their width into *pWidth
// (may be NULL). 0 for a bad font, text or count.
INT32 WmGetCharCountInWidthN(HFNT hFont, const MCHAR* text, INT32 count, INT32 width,
                             INT32* pWidth);
// Text whose line box has its top-left corner at (x, y), in the GC's font
// and foreground colour.
BOOL WmDrawText(HGC hGC, INT32 x, INT32 y, const MCHAR* text);
BOOL WmDrawTextN(HGC hGC, INT32 x, INT32 y, const MCHAR* text, INT32 count);
// The same with a one-pixel outline in outlineColor.
BOOL WmDrawOutlineText(HGC hGC, INT32 x, INT32 y, const MCHAR* text, COLOR outlineColor);
// Text of the GC turned clockwise by 0, 90, 180 or 270 degrees (FALSE for
// other angles). The turned line box keeps its top-left corner at the (x, y)
// the text is drawn at: at 90 the text reads top to bottom in a box as wide
// as the line is high.
BOOL WmSetTextRotate(HGC hGC, INT32 degree);
INT32 WmGetTextRotate(HGC hGC);

// ---- Picture objects of effects ---------------------------------------------------------
// Up to WM_GRP_OBJ_COUNT_MAX pictures placed on a GC, each with a position
// and an alpha 0 (invisible) .. 255 (opaque); the bitmap stays the caller's
// and must live while the object does. Redrawing draws every live object
// in creation order (the first one lowest) into the GC.
typedef INT32 HGRPOBJ;  // 0..WM_GRP_OBJ_COUNT_MAX-1, -1 none
constexpr INT32 WM_GRP_OBJ_COUNT_MAX = 16;
HGRPOBJ WmGrpObjNewBitmapObj(INT32 alpha, INT32 x, INT32 y, const WmBitmap* pBitmap);
BOOL WmGrpObjMoveObj(HGRPOBJ hObj, INT32 dx, INT32 dy);
BOOL WmGrpObjSetObjPos(HGRPOBJ hObj, INT32 x, INT32 y);
BOOL WmGrpObjGetObjPos(HGRPOBJ hObj, INT32* pX, INT32* pY);
// Alpha 0..255 (FALSE beyond).
BOOL WmGrpUtilityMgmtSetAlpha(HGRPOBJ hObj, INT32 alpha);
INT32 WmGrpObjGetAlpha(HGRPOBJ hObj);  // -1 for a bad handle
// One fade step: alpha + delta, held within 0..255; FALSE once it can go
// no further that way (or for a bad handle).
BOOL WmGrpObjFadeObj(HGRPOBJ hObj, INT32 delta);
BOOL WmGrpUtilityMgmtRedrawAll(HGC hGC);
BOOL WmGrpObjDeleteObj(HGRPOBJ hObj);

// ---- Overlays, per screen by priority ---------------------------------------------
// Adds the GC's surface to its screen at its priority's place (above every
// overlay of the same or a lower priority).
BOOL _WmAddOverlay(HGC hGC);
BOOL _WmRemoveOverlay(HGC hGC);
BOOL _WmInsertOverlay(HGC hGC, HGC hRef);    // above hRef
BOOL _WmInsertOverlayEx(HGC hGC, HGC hRef);  // below hRef
BOOL _WmIsOverlayAdded(HGC hGC);
HGC __WmGetTopMostOverlay(WmScreen screen);
HGC _WmGetPreviousOverlay(WmScreen screen, HGC hGC);  // the next lower one, -1 at the bottom
INT32 _WmGetOverlayPriority(HGC hGC);
BOOL _WmSetOverlayPriority(HGC hGC, INT32 priority);
// The GC becomes its screen's standard overlay, priority WM_OVERLAY_STANDARD.
BOOL _WmSetStandardOverlay(HGC hGC);
HGC __WmGetStandardOverlay(WmScreen screen);
// A new buffer of the rectangle's size (the old pixels kept where both
// overlap) at that place of the screen.
BOOL _WmResizeOverlay(HGC hGC, const WmRect* pRect);
// The GC's surface lies at pRect of the screen from now on: a screen-size
// buffer shows its own pixels at that place, a smaller one is resized.
// bRGB565 asks for an RGB565 surface: a 32-bit GC is refused then.
BOOL _WmRefreshOverlay(HGC hGC, const WmRect* pRect, BOOL bRGB565);
BOOL __WmSetOverlayGCRect(HGC hGC, const WmRect* pRect);
BOOL _WmSetOverlayScreen(HGC hGC, WmScreen screen);
// Overlay drawing: with bOverlay TRUE the GC's pixels lie above every
// overlay of its screen (priority WM_OVERLAY_FG_RESERVED, on top of the
// list) and stay there across shows, so what it draws and shows is seen
// over the windows' surfaces (screen transitions draw their frames so). A
// window GC gets a buffer and a surface of its own at its place on the
// screen, starting with the pixels it had in the surface it is bound to.
// FALSE ends it: a window GC's pixels are written back to that surface at
// its rectangle (it keeps its picture), its own buffer and surface are
// freed and it draws there again; a memory GC gets its priority, overlay
// state and place by priority back. Setting the state the GC has changes
// nothing (TRUE). FALSE for a bad handle, a base GC, a GC over a caller's
// frame buffer, a 32-bit GC or one bound to a 32-bit surface, or when no
// buffer or surface is left (the GC is then as it was).
BOOL WmSetOverlayGC(HGC hGC, BOOL bOverlay);
BOOL WmIsOverlayGC(HGC hGC);
INT32 __WmGetGCMemMode(HGC hGC);
// TRUE when the GC's surface stays in the overlay list after a show.
INT32 __WmGetGCOverlayState(HGC hGC);
BOOL _WmSetGCOverlayState(HGC hGC, BOOL bOn);
BOOL WmIsGCDirectScreenMode(HGC hGC);

// ---- Surfaces of GCs ------------------------------------------------------------------
// Merge type (ScnMgrMergeType) and its value: the key colour for chroma key,
// the level 0..100 for a blend value, a per-pixel table of levels for a
// blend matrix (not copied; it must live while the surface does).
BOOL WmSetGCSurfaceMergeType(HGC hGC, INT32 mergeType, const void* pValue);
BOOL WmSetGCSurfaceDimmingLevel(HGC hGC, INT32 level);
BOOL WmSetGCSurfaceColorBlend(HGC hGC, BOOL bBlend, COLOR32 color, INT32 level);
INT32 WmGetGCSurfaceColorFormat(HGC hGC);
// Fills the part of hGC that hGCOverlay does not cover with hGC's
// background colour.
BOOL WmDrawGCSurfaceFilledBorderRect(HGC hGC, HGC hGCOverlay);

// ---- Show: TRUE once the area is on the LCD ---------------------------------------
BOOL __WmShowGC(HGC hGC);
// (x, y, w, h) relative to the GC.
BOOL __WmShowGCRectArea(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h);
// (x, y, w, h) of the screen, through the GC's surface.
BOOL _WmShowScreenRectArea(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h);

// ---- Screen manager (screen ids of __WmGetScnMgrScreenMode) -----------------------------
INT32 __WmGetScnMgrScreenMode(WmScreen screen);  // -1 for a screen without one
BOOL ScnMgrIsSurfaceAdded(INT32 scnScreen, HSurface hSurface);
// On top of the screen's surfaces.
INT32 ScnMgrAddSurface(INT32 scnScreen, HSurface hSurface);
// hRef -1: at the surface's priority place; else above hRef (flags 0) or
// below it (flags 1). SCN_MGR_SUCCESS on success.
INT32 ScnMgrInsertSurface(INT32 scnScreen, HSurface hSurface, HSurface hRef, INT32 flags);
INT32 ScnMgrRemoveSurface(INT32 scnScreen, HSurface hSurface);
HSurface ScnMgrGetTopMostSurface(INT32 scnScreen);
INT32 ScnMgrGetSurfacePriority(INT32 scnScreen, HSurface hSurface);
HSurface ScnMgrGetStandardFGSurface(INT32 scnScreen);
// The screen's surfaces top first, at most max; the count.
INT32 _ScnMgrGetCurrentSurfaceList(INT32 scnScreen, HSurface* pList, INT32 max);
// The listed surfaces' pixels copied, in list order, into a buffer of the
// screen's size (RGB565).
BOOL ScnMgrGetMergedCurrentBufferWithScreenList(INT32 scnScreen, INT32 count, const HSurface* pList,
                                                COLOR* pBuffer);
// Copies of the surface's record (ScnMgrSurfaceTableInfo, DispAL.h) and of
// the screen's (DispALSwScreenInfo).
BOOL _ScnMgrGetSurfaceInfo(HSurface hSurface, void* pInfo);
BOOL _ScnMgrGetScreenInfo(INT32 scnScreen, void* pInfo);
// The screen's size is read again from the LCD configuration (after a
// rotation); the base buffer follows. rotation is the LCD type the screen
// now has (PhsLcdType): 0 portrait, 1 landscape, 2 portrait upside down, 3
// landscape reversed; FALSE for any other value.
BOOL ScnMgrRotateScreen(INT32 scnScreen, INT32 rotation);
// The main display's backlight at `level` percent (0 dark, 100 brightest),
// handed to the display driver's dimming call, which takes tenths; FALSE,
// nothing changed, for a level outside 0 to 100.
BOOL WmSetScreenBacklight(INT32 level);

// ---- Drag and drop cursor ----------------------------------------------------------
BOOL WmDragDropIsDragging();  // TRUE while a drag cursor runs
BOOL WmDragDropStart(HGC hGCCursor);
BOOL WmDragDropSetCursorPos(INT32 x, INT32 y);
BOOL WmDragDropEnd();
// WmDragDropStart with the drag layer owning the cursor GC: it is deleted
// when the drag ends.
BOOL _WmDragDropStartOwned(HGC hGCCursor);

// ---- Other services ---------------------------------------------------------------------
// The window lock (recursive): taken around focus and destroy bookkeeping
// and by the window-creation path; the window table releases it when it is
// full. An unlock without a lock answers FALSE.
BOOL _WmWinLockWindow();
BOOL _WmWinUnlockWindow();
// TRUE (1) when the rectangles meet; pOut gets the common part.
BOOL WmIntersectRect(WmRect* pOut, const WmRect* pA, const WmRect* pB);
BOOL WmCheckIntersectBox(const WmRect* pA, const WmRect* pB);
// TRUE when (x, y) lies inside the rectangle (its right and bottom edges
// excluded); FALSE for NULL.
BOOL WmIsPointInRect(const WmRect* pRect, INT32 x, INT32 y);
BOOL __WmSetTVOutDisplayStyle(HWIN hWin, INT32 style);
BOOL __WmSetTVOutDisplayExpansion(HWIN hWin, INT32 expansion);
// UTF-8 resource text to UCS-2 (out, out size in units, text); the units
// written without the terminator, -1 for bad arguments.
INT32 WmConvertRsrcCode2PCode(WCHAR* pOut, INT32 size, const char* szUtf8);
