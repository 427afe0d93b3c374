// The window core's extra calls of the widget library (WmPaged.h): the
// window system's OS mutex with its test seam, the text cursor's enable,
// bitmap and rectangle-outline drags over the graphics core's drag layer,
// the text-object defaults, the last shown (merged) picture of a screen
// and the theme picture.
//
// Relies on the graphics core (GC table, memory GCs, drawing, drag layer,
// text-object defaults), the software display layer (its last composition),
// the OS layer (mutexes) and the system base.
#include "wmpaged/WmPaged.h"

#include <algorithm>

#include "DispAL.h"
#include "OsAL.h"
#include "SysBase.h"

namespace {

constexpr UINT32 WMP_CODE = SYS_DEBUG_CODE(DEBUG_ERR, MID_WINCORE);
constexpr INT32 kDragRectMax = 16;

HMutex gWinMutex = INVALID_HOBJ;
bool gFailMutex = false;
bool gCursorEnabled = false;
WmDragDropState gDrag = {FALSE, -1, FALSE, 0, {0, 0, 0, 0}, 0, 0};
WmBitmap* gpThemeBitmap = nullptr;

// The screen a window's GCs lie on; screen 0 when it has none.
WmScreen ScreenOfWindow(HWIN hWin) {
  for (WmGC* gc : gpTblGC)
    if (gc != nullptr && gc->hWin == hWin && gc->hWin != -1) return gc->screen;
  return SCREEN_0;
}

// The drag record follows the core's drag layer: once its drag ended, no
// drag runs here either.
void SyncDrag() {
  if (gDrag.bDragging && !WmDragDropIsDragging())
    gDrag = WmDragDropState{FALSE, -1, FALSE, 0, {0, 0, 0, 0}, 0, 0};
}

// A cursor GC (an RGB565 overlay) whose key colour lets the screen show
// through wherever nothing is drawn.
HGC KeyedCursor(WmScreen screen, const WmRect& r) {
  const HGC h = __WmCreateMemGC(screen, 16, r.x, r.y, r.w, r.h, __FILE__, __LINE__);
  if (h == -1) return -1;
  WmSetBgColor(h, WM_DRAG_KEY_COLOR);
  WmClearGC(h);
  const COLOR key = WM_DRAG_KEY_COLOR;
  WmSetGCSurfaceMergeType(h, SCN_MGR_MERGE_CHROMAKEY, &key);
  return h;
}

// Starts the drag layer over a cursor GC made here (deleted on failure).
BOOL StartDrag(HGC hCursor, HWIN hWin, bool bBitmap, INT32 rects, const WmRect& bounds, INT32 x,
               INT32 y) {
  if (!_WmDragDropStartOwned(hCursor)) {
    __WmDeleteGCA(hCursor, __FILE__, __LINE__);
    return FALSE;
  }
  gDrag = WmDragDropState{TRUE, hWin, bBitmap ? TRUE : FALSE, rects, bounds, x, y};
  return TRUE;
}

}  // namespace

// ---- Window mutex ---------------------------------------------------------------------------
BOOL _WmWinCreateMutexForWindow() {
  if (gWinMutex != INVALID_HOBJ) return TRUE;
  if (gFailMutex || !__OsIsOsInitilized()) {
    SysDebugPrintf(WMP_CODE, "_WmWinCreateMutexForWindow: no mutex can be made\n");
    return FALSE;
  }
  gWinMutex = OsCreateMutexEx("WmWinMutex", MID_WINCORE);
  if (gWinMutex == INVALID_HOBJ) {
    SysDebugPrintf(WMP_CODE, "_WmWinCreateMutexForWindow: no mutex can be made\n");
    return FALSE;
  }
  return TRUE;
}

INT32 _WmWinGetMutexForWindow() { return gWinMutex; }

BOOL _WmWinDestroyMutexForWindow() {
  if (gWinMutex == INVALID_HOBJ) return FALSE;
  const BOOL ok = OsDeleteMutex(gWinMutex);
  gWinMutex = INVALID_HOBJ;
  return ok;
}

void WmPagedTestSeamFailMutexCreate(BOOL bFail) { gFailMutex = bFail != FALSE; }

// ---- Text cursor ----------------------------------------------------------------------------
BOOL WmCursorSetEnable(BOOL bEnable) {
  gCursorEnabled = bEnable != FALSE;
  return TRUE;
}

BOOL WmCursorIsEnabled() { return gCursorEnabled ? TRUE : FALSE; }

// ---- Drag and drop --------------------------------------------------------------------------
BOOL WmDragDropBeginBitmap(HWIN hWin, const WmBitmap* pBitmap, INT32 x, INT32 y) {
  SyncDrag();
  if (pBitmap == nullptr || pBitmap->rectW <= 0 || pBitmap->rectH <= 0 || WmDragDropIsDragging())
    return FALSE;
  const HGC hCursor =
      KeyedCursor(ScreenOfWindow(hWin), WmRect{x, y, pBitmap->rectW, pBitmap->rectH});
  if (hCursor == -1) return FALSE;
  if (!WmDrawBitmap(hCursor, 0, 0, pBitmap)) {
    __WmDeleteGCA(hCursor, __FILE__, __LINE__);
    return FALSE;
  }
  return StartDrag(hCursor, hWin, true, 0, WmRect{x, y, pBitmap->rectW, pBitmap->rectH}, x, y);
}

BOOL WmDragDropBeginRectArea(HWIN hWin, const WmRect* pRects, INT32 count, INT32 x, INT32 y) {
  SyncDrag();
  if (pRects == nullptr || count < 1 || count > kDragRectMax || WmDragDropIsDragging())
    return FALSE;
  // The cursor covers every rectangle.
  INT32 x0 = pRects[0].x, y0 = pRects[0].y, x1 = x0 + pRects[0].w, y1 = y0 + pRects[0].h;
  for (INT32 i = 0; i < count; ++i) {
    if (pRects[i].w <= 0 || pRects[i].h <= 0) return FALSE;
    x0 = std::min(x0, pRects[i].x);
    y0 = std::min(y0, pRects[i].y);
    x1 = std::max(x1, pRects[i].x + pRects[i].w);
    y1 = std::max(y1, pRects[i].y + pRects[i].h);
  }
  const WmRect bounds{x + x0, y + y0, x1 - x0, y1 - y0};
  const HGC hCursor = KeyedCursor(ScreenOfWindow(hWin), bounds);
  if (hCursor == -1) return FALSE;
  WmSetFgColor(hCursor, 0x0000);
  for (INT32 i = 0; i < count; ++i)
    WmDrawRect(hCursor, pRects[i].x - x0, pRects[i].y - y0, pRects[i].w, pRects[i].h);
  return StartDrag(hCursor, hWin, false, count, bounds, x, y);
}

BOOL WmDragDropGetState(WmDragDropState* pState) {
  if (pState == nullptr) return FALSE;
  SyncDrag();
  *pState = gDrag;
  return TRUE;
}

// ---- Text-object defaults ---------------------------------------------------------------------
namespace {

template <typename F>
BOOL ChangeDefaults(F change) {
  WmTextSysDefaults d;
  _WmTextGetSysDefaults(&d);
  change(&d);
  return _WmTextSetSysDefaults(&d);
}

}  // namespace

BOOL WmTextSetSysDefaultFgColor(COLOR color) {
  return ChangeDefaults([&](WmTextSysDefaults* d) { d->fgColor = color; });
}

BOOL WmTextSetSysDefaultBgColor(COLOR color) {
  return ChangeDefaults([&](WmTextSysDefaults* d) { d->bgColor = color; });
}

BOOL WmTextSetSysDefaultOutlineColor(COLOR color) {
  return ChangeDefaults([&](WmTextSysDefaults* d) { d->outlineColor = color; });
}

BOOL WmTextSetSysDefaultFont(HFNT hFont) {
  return ChangeDefaults([&](WmTextSysDefaults* d) { d->hFont = hFont; });
}

BOOL WmTextSetSysDefaultFontMode(INT32 mode) {
  if (mode < WM_FONT_MODE_NORMAL || mode > WM_FONT_MODE_BG) return FALSE;
  return ChangeDefaults([&](WmTextSysDefaults* d) { d->fontMode = mode; });
}

// ---- Last shown picture and merged screen ---------------------------------------------------

namespace {

// The display layer keeps one composition of each screen, made by every
// show and handed to the LCD: copied into the caller's buffer.
BOOL CopyScreenComposition(const char* who, WmScreen screen, COLOR* pBuffer, UINT32 bufferBytes) {
  if (pBuffer == nullptr || screen < SCREEN_0 || screen >= WM_GRP_SCREEN_COUNT) return FALSE;
  const INT32 scn = __WmGetScnMgrScreenMode(screen);
  DispALSwScreenInfo info;
  if (scn < 0 || !_DispALSwGetScreenInfo(scn, &info) || info.pMergedBuffer == nullptr ||
      info.width <= 0 || info.height <= 0 || info.bytesPerPixel != (INT32)sizeof(COLOR)) {
    SysDebugPrintf(WMP_CODE, "%s: screen %d has no picture\n", who, (int)screen);
    return FALSE;
  }
  const size_t bytes = (size_t)info.width * (size_t)info.height * sizeof(COLOR);
  if (bytes > bufferBytes) {
    SysDebugPrintf(WMP_CODE, "%s: buffer of %u bytes is too small\n", who, (unsigned)bufferBytes);
    return FALSE;
  }
  return _DispALSwGetMergedCurrentBuffer(scn, pBuffer) == SCN_MGR_SUCCESS ? TRUE : FALSE;
}

}  // namespace

BOOL WmGetScreenLastShownBuffer(WmScreen screen, COLOR* pBuffer, UINT32 bufferBytes) {
  return CopyScreenComposition("WmGetScreenLastShownBuffer", screen, pBuffer, bufferBytes);
}

BOOL WmGetScreenMergedBuffer(WmScreen screen, COLOR* pBuffer, UINT32 bufferBytes) {
  return CopyScreenComposition("WmGetScreenMergedBuffer", screen, pBuffer, bufferBytes);
}

BOOL WmSetThemeBitmap(WmBitmap* pBitmap) {
  gpThemeBitmap = pBitmap;
  return TRUE;
}

WmBitmap* WmGetThemeBitmap() { return gpThemeBitmap; }
