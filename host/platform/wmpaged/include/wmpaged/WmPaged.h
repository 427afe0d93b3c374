// Calls of the demand-paged window core that the widget library makes
// beyond the graphics core: the window system's mutex, the text cursor's
// enable, drag and drop of a bitmap or of rectangle outlines, the
// defaults of new text objects, the picture a screen showed last (its
// merged picture) and the theme picture.
//
// Drags run through the graphics core's drag layer: the cursor picture is
// an overlay GC on top of the screen, deleted when the drag ends
// (WmDragDropEnd and WmDragDropIsDragging are the core's, WmGrpCore.h).
//
// Relies on the graphics core (WmGrpCore.h, WmTextObj.h) and the OS layer.
#pragma once

#include "graphics/WmGrpCore.h"
#include "graphics/WmTextObj.h"

// Creates the window system's mutex (an OS mutex named "WmWinMutex");
// TRUE when it exists afterwards (a second call keeps the first mutex),
// FALSE when the OS cannot make one.
BOOL _WmWinCreateMutexForWindow();
// The mutex, INVALID_HOBJ before its creation.
INT32 _WmWinGetMutexForWindow();
// Deletes the mutex (the window system's end).
BOOL _WmWinDestroyMutexForWindow();
// Test seam: while set, _WmWinCreateMutexForWindow fails as when the OS
// has no mutex left.
void WmPagedTestSeamFailMutexCreate(BOOL bFail);

// Enables (TRUE) or disables the editors' text cursor.
BOOL WmCursorSetEnable(BOOL bEnable);
BOOL WmCursorIsEnabled();

// The record of the running drag (all zero and hWin -1 when none).
struct WmDragDropState {
  BOOL bDragging;
  HWIN hWin;
  BOOL bBitmap;     // a bitmap drag, else rectangle outlines
  INT32 rectCount;  // outlines of a rectangle drag
  WmRect bounds;    // the cursor picture on the screen
  INT32 x, y;       // the drag's start point
};
// Cursor pictures are RGB565 overlays merged with this key colour, which
// stays transparent (a bitmap pixel of exactly this colour does too).
constexpr COLOR WM_DRAG_KEY_COLOR = 0xF81F;
// Starts dragging a copy of the bitmap, its top-left at screen (x, y) of
// the window's screen (screen 0 for a window the core does not know).
// FALSE while another drag runs or for bad arguments.
BOOL WmDragDropBeginBitmap(HWIN hWin, const WmBitmap* pBitmap, INT32 x, INT32 y);
// Starts dragging the outlines of count rectangles (screen coordinates
// relative to (x, y), 1..16 of them), drawn one pixel wide in the
// foreground colour 0x0000 on a transparent cursor.
BOOL WmDragDropBeginRectArea(HWIN hWin, const WmRect* pRects, INT32 count, INT32 x, INT32 y);
BOOL WmDragDropGetState(WmDragDropState* pState);

// Defaults of new text objects (WmTextObj.h).
BOOL WmTextSetSysDefaultFgColor(COLOR color);
BOOL WmTextSetSysDefaultBgColor(COLOR color);
BOOL WmTextSetSysDefaultOutlineColor(COLOR color);
BOOL WmTextSetSysDefaultFont(HFNT hFont);
BOOL WmTextSetSysDefaultFontMode(INT32 mode);

// The last picture the screen showed (the composition the LCD port was
// last given) copied into the caller's buffer of bufferBytes bytes, which
// must hold the screen (xSizeScreen x ySizeScreen RGB565 pixels); FALSE
// for a screen without one, a null buffer or a buffer too small. Screen
// transitions capture the "previous" picture this way.
BOOL WmGetScreenLastShownBuffer(WmScreen screen, COLOR* pBuffer, UINT32 bufferBytes);
// The screen's merged picture: the composition of its surfaces that the
// display layer made at the last show, which is also what the LCD was
// given (so the same picture as above; drawing that is not shown yet is not
// in it). Same buffer rules and failures. Key-screen transitions take their
// "previous" picture this way.
BOOL WmGetScreenMergedBuffer(WmScreen screen, COLOR* pBuffer, UINT32 bufferBytes);

// The theme picture: the full-screen background the widget library makes
// from its prime style set. The core keeps the pointer (the picture stays
// the caller's); null before one is set. TRUE.
BOOL WmSetThemeBitmap(WmBitmap* pBitmap);
WmBitmap* WmGetThemeBitmap();
