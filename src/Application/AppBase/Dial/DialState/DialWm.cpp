// The dialler's door to the window core's flat functions (DialWm.h).
//
// Relies on the window core's flat interface, its callback handlers and
// its overlay windows.
#include "DialWm.h"

#include "WmGrpInterfaceCIF.h"
#include "WmWinCore.h"
#include "WmWinOverlayCIF.h"
#include "WmWindowCoreCIF.h"

namespace dialwm {

// Passes the dialler's window calls one for one to the window core and hands its results back,
// keeping no state of its own. Three functions do more than forward: the window check rejects the
// handle -1 before asking the core, the overlay context getter enables the overlay and starts it
// if need be, and the last one paints an overlay's place in its parent. The next-handler calls at
// the end are plain forwards too, stamped out by a macro.
BOOL IsWindowValid(HWIN hWin) { return hWin != -1 && WmIsWindowValid(hWin); }
BOOL DrawWindow(HWIN hWin, BOOL bDrawChild) { return WmDrawWindow(hWin, bDrawChild); }
BOOL ShowWindow(HWIN hWin) { return WmShowWindow(hWin); }
BOOL DestroyWindow(HWIN hWin) { return WmDestroyWindow(hWin); }
BOOL SetFocusWindow(HWIN hWin) { return WmSetFocusWindow(hWin); }
HWIN GetFocusWindow(WmScreen screen) { return _WmGetFocusWindow(screen); }
BOOL SetWindowState(HWIN hWin, WmState* pState) { return WmSetWindowState(hWin, pState); }
BOOL SetShowState(HWIN hWin, WmShowState state) { return WmSetShowState(hWin, state); }
BOOL SetWindowBgColor(HWIN hWin, COLOR color) { return WmSetWindowBgColor(hWin, color); }
BOOL SetWindowBgOpacityLevel(HWIN hWin, int percentage) {
  return WmSetWindowBgOpacityLevel(hWin, percentage);
}
BOOL SetWindowFont(HWIN hWin, HFNT hFont) { return WmSetWindowFont(hWin, hFont); }
BOOL SetWindowFgColor(HWIN hWin, COLOR color) { return WmSetWindowFgColor(hWin, color); }
BOOL GetWindowRect(HWIN hWin, WmRect* pRect) { return WmGetWindowRect(hWin, pRect); }
BOOL GetWindowAbsRect(HWIN hWin, WmRect* pRect) { return WmGetWindowAbsRect(hWin, pRect); }
HEventHandler GetEventHandlerByWindow(HWIN hWin) { return WmGetEventHandlerByWindow(hWin); }
BOOL GetWindowClientRect(HWIN hWin, WmRect* pRect) { return WmGetWindowClientRect(hWin, pRect); }
BOOL SetWindowOverlayState(HWIN hWin, WmOverlayState state) {
  return WmSetWindowOverlayState(hWin, state);
}
BOOL RefreshOverlayWindow(HWIN hWin) { return WmRefreshOverlayWindow(hWin); }
BOOL EnableOverlayWindow(HWIN hWin) { return __WmEnableOverlayWindow(hWin); }
BOOL DisableOverlayWindow(HWIN hWin) { return __WmDisableOverlayWindow(hWin); }
HGC GetOverlayWindowGC(HWIN hWin) {
  if (!__WmEnableOverlayWindow(hWin)) return -1;
  const HGC hGC = __WmGetOverlayWindowGC(hWin);
  // A window switched to overlay after its first draw has its surface put
  // into the screen's overlays here (the window core does it only when it
  // draws a window for the first time).
  if (WmIsGCValid(hGC) && !_WmIsOverlayAdded(hGC)) __WmStartOverlayWindow(hWin);
  // Returned as the core gave it, even when the validity check above failed, so a caller tests the
  // handle before drawing.
  return hGC;
}

BOOL ShowOverlayThroughParent(HWIN hWinOverlay) {
  const HWIN hParent = WmGetParentWindow(hWinOverlay);
  WmRect own = {0, 0, 0, 0}, parent = {0, 0, 0, 0};
  // A window without a usable parent, or a frame that cannot be read, ends the call before
  // anything is drawn.
  if (!IsWindowValid(hParent) || !GetWindowAbsRect(hWinOverlay, &own) ||
      !GetWindowAbsRect(hParent, &parent))
    return FALSE;
  // Both frames are in absolute coordinates, so their difference is the place inside the parent:
  // an overlay at (20, 100) in a parent at (0, 40) gives a context at (20, 60).
  const HGC hGC = WmCreateWindowSubGC(hParent, own.x - parent.x, own.y - parent.y, own.w, own.h);
  if (hGC == -1) return FALSE;
  WmDrawFilledRect(hGC, WM_OVERLAY_COLOR_KEY, 0, 0, own.w, own.h);
  WmDeleteGC(hGC);
  return TRUE;
}

// DIAL_CALL_NEXT_(Show) defines CallNextShowHandler, which calls WmCallNextShowHandler. A new kind
// needs a line below and a declaration in the header, and the core must have a function of the
// matching name.
#define DIAL_CALL_NEXT_(kind)                                      \
  BOOL CallNext##kind##Handler(WmState* pState, WmEvent* pEvent) { \
    return WmCallNext##kind##Handler(pState, pEvent);              \
  }
DIAL_CALL_NEXT_(KeyPressed)
DIAL_CALL_NEXT_(KeyReleased)
DIAL_CALL_NEXT_(KeyLongPressed)
DIAL_CALL_NEXT_(Show)
DIAL_CALL_NEXT_(Draw)
DIAL_CALL_NEXT_(Rotate)
DIAL_CALL_NEXT_(Hide)
DIAL_CALL_NEXT_(Notify)
DIAL_CALL_NEXT_(TouchPressed)
DIAL_CALL_NEXT_(TouchDBPressed)
DIAL_CALL_NEXT_(TouchLongPressed)
DIAL_CALL_NEXT_(TouchFlick)
DIAL_CALL_NEXT_(TouchReleased)
DIAL_CALL_NEXT_(TouchMove)
#undef DIAL_CALL_NEXT_

}  // namespace dialwm
