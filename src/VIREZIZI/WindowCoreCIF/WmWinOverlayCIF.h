// Overlay windows of the window system (WmWinOverlayCIF): a window's
// overlay GC (a memory GC with its own buffer and surface), its place in
// the graphics core's per-screen overlay list by priority, refreshing and
// showing overlays, moving them to another screen, and composing a main
// window's visible surfaces into one buffer (screen effects, captures).
// Every first-level main window is itself a surface: the standard overlay
// of its screen.
//
// Every entry taking a window first requires a valid window instance
// (ASSERTION_REQUIRE, then FALSE). Runs in the window-system tasks.
// Relies on the window manager core, the graphics-context interface
// (WmGrpInterfaceCIF.h), the graphics core and screen manager, and the
// system base.
#pragma once

#include "WmGrpInterfaceCIF.h"

constexpr int WM_MAIN_SURFACE_LIST_MAX = 10;
// The colour key of overlay windows: a container lets the overlay below it
// show where it holds this colour.
constexpr COLOR WM_OVERLAY_COLOR_KEY = 0xF83F;
constexpr INT32 WM_OVERLAY_CONTAINER_MERGE = 2;  // the display layer's chroma-key merge
// The result buffer of __WmGetMainWindowSurfaceList (-1 = empty).
extern HSurface hMainWindowSurfaceList[WM_MAIN_SURFACE_LIST_MAX];

BOOL __WmEnableOverlayWindow(HWIN hWin);
BOOL __WmDisableOverlayWindow(HWIN hWin);
BOOL __WmDisableOverlayWindowEx(WmInternalStyle internalStyle, WmOverlayState overlayState,
                                HGC hMainFrmGC, HGC hOverlayGC);
BOOL __WmIsOverlayWindowEnabled(HWIN hWin);
HWIN __WmGetOverlayContainerWindow(HWIN hWin);
BOOL __WmStartOverlayWindow(HWIN hWin);
BOOL __WmStopOverlayWindow(HWIN hWin);
BOOL __WmStopOverlayWindowEx(WmInternalStyle internalStyle, WmOverlayState overlayState,
                             HGC hMainFrmGC, HGC hOverlayGC);
BOOL __WmResizeOverlayWindowBuffer(HWIN hWin, const WmRect* pRect);
BOOL WmRefreshOverlayWindow(HWIN hWin);
BOOL __WmRefreshOverlayMainWindow(HWIN hWin);
BOOL __WmRefreshWindowFrmbuf(HWIN hWin, BOOL bSetChild);
BOOL __WmShowOverlayWindow(HWIN hWin);
BOOL __WmShowOverlayMainWindow(HWIN hWin);
BOOL _WmDestroyOverlayWindow(WmInternalStyle internalStyle, WmOverlayState overlayState,
                             HGC hMainFrmGC, HGC hOverlayGC);
BOOL _WmControlOverlayWindowRecursive(HWIN hWin, WmEvent* pEvent, WmEventType eventType);
BOOL __WmSetWindowOverlayScreen(HWIN hWin, WmOverlayState overlayState, WmScreen screen,
                                BOOL bSetChild);
BOOL _WmIsStandardExisting(WmScreen screen);
// The surfaces of a main window (its own first), valid until the next call.
HSurface* __WmGetMainWindowSurfaceList(HWIN hWinMain, INT32* pSurfaceCount, INT32 iScnMgrScreen);
// The main window's surfaces composed into the caller's buffer, which holds
// the whole screen (16-bit pixels).
BOOL __WmGetGCSurfaceMergedBuffer(HWIN hWin, WmScreen screen, COLOR* pMergedBuffer);
// The (rectX, rectY, rectW, rectH) part of that composition, rectW pixels
// a row.
BOOL __WmGetGCSurfaceMergedBufferEx(HWIN hWin, WmScreen screen, INT32 rectX, INT32 rectY,
                                    INT32 rectW, INT32 rectH, COLOR* pMergedBuffer);
BOOL WmFillWindowBorderRect(HWIN hWinOverlay);
