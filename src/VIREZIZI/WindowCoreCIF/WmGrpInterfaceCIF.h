// The graphics-context interface of the window system (WmGrpInterfaceCIF):
// where a window's graphics contexts lie, which surface and frame buffer
// they draw into, what they are clipped to and which drawing attributes
// they start with; showing GCs and screen areas at once or, in
// asynchronous show mode, by posting one show event to the widget
// library's handler; and each main window's frame buffer. Overlay windows
// are in WmWinOverlayCIF.h.
//
// Every creating call records its caller's file and line in the GC (the
// macros below add them). Results: a GC handle or -1, TRUE or FALSE; an
// invalid window is an ASSERTION_REQUIRE report first.
//
// Runs in the window-system tasks. Relies on the window manager core
// (windows, trees, clipping and z-order queries), the graphics core and
// screen manager (graphics/WmGrpCore.h), the event manager (show events)
// and the system base.
#pragma once

#include "WmManager.h"

// Show state of a screen in asynchronous show mode.
struct __WmAsyncShowMode {
  BOOL bAsyncMode;
  int cntEvent;   // show events posted and not yet answered
  UINT32 idLast;  // id of the last one
};
extern __WmAsyncShowMode gShowAsyncMode[SCREEN_MAX];

constexpr UINT16 WM_SHOW_EVENT_ID = 255;
constexpr UINT16 WM_SHOW_EVENT_SUBTYPE = 0xFFFF;

// Hands the window manager the services of this interface and of the
// overlay windows that its draw, show, overlay and destroy steps call; TRUE.
BOOL __WmInstallGraphicsHooks();

// ---- Creating and deleting GCs ------------------------------------------------------------
HGC __WmCreateWindowGC(HWIN hWin, const char* allocFile, int allocLine);
HGC __WmCreateWindowSubGC(HWIN hWin, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                          const char* allocFile, int allocLine);
HGC __WmCreateClientGC(HWIN hWin, const char* allocFile, int allocLine);
HGC __WmCreateClientSubGC(HWIN hWin, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                          const char* allocFile, int allocLine);
HGC __WmCreateWindowMemGC(HWIN hWin, const char* allocFile, int allocLine);
HGC __WmCreateClientMemGC(HWIN hWin, const char* allocFile, int allocLine);
HGC __WmCreateWindowSubMemGC(HWIN hWin, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                             const char* allocFile, int allocLine);
HGC __WmCreateClientSubMemGC(HWIN hWin, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                             const char* allocFile, int allocLine);
HGC __WmCreateWindowMemGCInternal(HWIN hWin, INT32 bitsPerPixel, const char* allocFile,
                                  int allocLine);
HGC __WmCreateClientMemGCInternal(HWIN hWin, INT32 bitsPerPixel, const char* allocFile,
                                  int allocLine);
HGC __WmCreateWindowSubMemGCInternal(HWIN hWin, INT32 bitsPerPixel, INT32 rectX, INT32 rectY,
                                     INT32 rectW, INT32 rectH, const char* allocFile,
                                     int allocLine);
HGC __WmCreateClientSubMemGCInternal(HWIN hWin, INT32 bitsPerPixel, INT32 rectX, INT32 rectY,
                                     INT32 rectW, INT32 rectH, const char* allocFile,
                                     int allocLine);
HGC __WmCreateWindowOverlayGC(HWIN hWin, const char* allocFile, int allocLine);
// A window's overlay GC goes only with bOverlay TRUE; a base GC never.
BOOL __WmDeleteGC(HGC hGC, BOOL bOverlay, const char* freeFile, int freeLine);
BOOL WmDeleteAllGCs();

#define WmCreateWindowGC(hWin) __WmCreateWindowGC((hWin), __FILE__, __LINE__)
#define WmCreateWindowSubGC(hWin, x, y, w, h) \
  __WmCreateWindowSubGC((hWin), (x), (y), (w), (h), __FILE__, __LINE__)
#define WmCreateClientGC(hWin) __WmCreateClientGC((hWin), __FILE__, __LINE__)
#define WmCreateClientSubGC(hWin, x, y, w, h) \
  __WmCreateClientSubGC((hWin), (x), (y), (w), (h), __FILE__, __LINE__)
#define WmCreateWindowMemGC(hWin) __WmCreateWindowMemGC((hWin), __FILE__, __LINE__)
#define WmCreateClientMemGC(hWin) __WmCreateClientMemGC((hWin), __FILE__, __LINE__)
#define WmCreateWindowSubMemGC(hWin, x, y, w, h) \
  __WmCreateWindowSubMemGC((hWin), (x), (y), (w), (h), __FILE__, __LINE__)
#define WmCreateClientSubMemGC(hWin, x, y, w, h) \
  __WmCreateClientSubMemGC((hWin), (x), (y), (w), (h), __FILE__, __LINE__)
#define WmCreateWindowOverlayGC(hWin) __WmCreateWindowOverlayGC((hWin), __FILE__, __LINE__)
#define WmDeleteGC(hGC) __WmDeleteGC((hGC), FALSE, __FILE__, __LINE__)

// ---- Showing -------------------------------------------------------------------------------
BOOL WmShowGC(HGC hGC);
BOOL WmShowGCEx(HGC hGC, BOOL force);
BOOL WmShowGCRectArea(HGC hGC, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH);
BOOL WmShowScreenRectArea(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH);
BOOL __WmShowMainFrmbufGC(HGC hMainFrmGC, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH);

// ---- Asynchronous show ------------------------------------------------------------------------
BOOL WmSetAsyncShowMode(WmScreen screen, BOOL bSet);
BOOL WmIsAsyncShowMode(WmScreen screen);
BOOL WmClearAsyncShowCount(WmScreen screen);
UINT32 WmGetLastAsyncShowEvent(WmScreen screen);
// Posts EV_NOTIFY / EV_SHOW (param1 the screen, param2 the new id) to the
// event handler "WindowSet".
BOOL WmSendShowEvent(WmScreen screen);
BOOL __WmSetAsyncShowCount(WmScreen screen);
BOOL __WmHasAsyncShowEvent(WmScreen screen);

// ---- Main frame buffers ----------------------------------------------------------------------
BOOL __WmGrpAllocFrmbuf(HWIN hWin, INT32 bitsPerPixel);
BOOL _WmGrpFreeFrmbuf(HWIN hWin);
BOOL _WmGrpGetFrmbuf(HWIN hWin, COLOR** pFrmbuf);
BOOL _WmIsGCMainFrmbufGCEx(HGC hGC, HWIN hWin);
BOOL WmSetMainWindowColorBlend(HWIN hWin, BOOL bBlend, COLOR32 color, INT32 level);
INT32 WmGetMainFrameBufferWidth(HWIN hWin);
INT32 WmGetMainFrameBufferHeight(HWIN hWin);

// ---- Overlay GCs of a window -------------------------------------------------------------------
// The overlay GC that a NORMAL window draws into: its own or an ancestor's
// that is also that ancestor's main frame GC; -1 once the walk reaches a
// window of another style.
HGC __WmGetOverlayGC(HWIN hWin);
// The window's own overlay GC (-1 when it has none); callers use the form
// without the underscores, which passes their source file and line.
HGC __WmGetOverlayWindowGC(HWIN hWin, const char* file = "", int line = 0);
#define WmGetOverlayWindowGC(hWin) __WmGetOverlayWindowGC((hWin), __FILE__, __LINE__)
BOOL _WmGetOverlayWindowFrmbuf(HWIN hWin, const char* file = "", int line = 0);

// ---- Attributes and diagnostics ------------------------------------------------------------
BOOL __WmInitWmGCAttrib(WmGCAttrib* pGcAttrib, HWIN hWin);
BOOL WmSetAlphaPaletteInfo(INT32 id, INT32 color, INT32 level);
BOOL WmSetAlphaPaletteMode(BOOL bMode);
void _WmPrintGCInfo(UINT32 code, HGC hGC);
void _WmPrintAllGCInfo(UINT32 code);
