// The graphics core calls the window core makes while windows are built and
// keys are delivered, answered as a graphics core with nothing to draw
// (no GC to give, no drag cursor).
#include "graphics/WmGrpCore.h"

BOOL _WmWinLockWindow() { return TRUE; }
BOOL _WmWinUnlockWindow() { return TRUE; }
BOOL _WmGrpDestroyGraphics() { return TRUE; }
BOOL __WmSetWindowBgBitmapToGC(HWIN, WmBitmap*, WmRect) { return TRUE; }
BOOL WmSetBgColor(HGC, COLOR) { return TRUE; }
BOOL WmClearGC(HGC) { return TRUE; }
BOOL WmVerifyGC(HGC) { return FALSE; }
BOOL WmIsGCValid(HGC) { return FALSE; }
HWIN __WmGetWindowHandle(HGC) { return -1; }
BOOL WmDragDropIsDragging() { return FALSE; }
BOOL WmDragDropSetCursorPos(INT32, INT32) { return TRUE; }
BOOL WmDragDropEnd() { return TRUE; }
BOOL __WmSetWindowTransparentModeToGC(HWIN, BOOL) { return TRUE; }
INT32 __WmGetScnMgrScreenMode(WmScreen screen) { return screen; }
BOOL ScnMgrRotateScreen(INT32, INT32) { return TRUE; }
BOOL __WmSetTVOutDisplayStyle(HWIN, INT32) { return TRUE; }
BOOL __WmSetTVOutDisplayExpansion(HWIN, INT32) { return TRUE; }
BOOL WmCheckIntersectBox(const WmRect* a, const WmRect* b) {
  return a->x < b->x + b->w && b->x < a->x + a->w && a->y < b->y + b->h && b->y < a->y + a->h;
}
