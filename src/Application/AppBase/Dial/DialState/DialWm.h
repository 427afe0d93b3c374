// The window core's flat functions the dialler calls, under the names of
// those functions in the namespace dialwm (dialwm::DrawWindow is
// WmDrawWindow). The flat interface's own header names the screens apart
// from the resource manager's header that the widgets' flat functions
// include, so the dialler reaches the window core through this one file.
//
// Relies on the window core's flat interface and overlay windows.
#pragma once

#include "WmManager.h"

namespace dialwm {

BOOL IsWindowValid(HWIN hWin);
BOOL DrawWindow(HWIN hWin, BOOL bDrawChild);
BOOL ShowWindow(HWIN hWin);
BOOL DestroyWindow(HWIN hWin);
BOOL SetFocusWindow(HWIN hWin);
HWIN GetFocusWindow(WmScreen screen);
BOOL SetWindowState(HWIN hWin, WmState* pState);
BOOL SetShowState(HWIN hWin, WmShowState state);
BOOL SetWindowBgColor(HWIN hWin, COLOR color);
BOOL SetWindowBgOpacityLevel(HWIN hWin, int percentage);
BOOL SetWindowFont(HWIN hWin, HFNT hFont);
BOOL SetWindowFgColor(HWIN hWin, COLOR color);
BOOL GetWindowRect(HWIN hWin, WmRect* pRect);
BOOL GetWindowAbsRect(HWIN hWin, WmRect* pRect);
HEventHandler GetEventHandlerByWindow(HWIN hWin);
BOOL GetWindowClientRect(HWIN hWin, WmRect* pRect);
BOOL SetWindowOverlayState(HWIN hWin, WmOverlayState state);
BOOL RefreshOverlayWindow(HWIN hWin);
BOOL EnableOverlayWindow(HWIN hWin);
BOOL DisableOverlayWindow(HWIN hWin);
// The overlay context of the window, made when it has none; -1 for none.
HGC GetOverlayWindowGC(HWIN hWin);
// Fills the overlay window's place in its parent's frame with the colour
// key, so that the overlay beneath shows there (the parent's own drawing
// covers that place each time it draws).
BOOL ShowOverlayThroughParent(HWIN hWinOverlay);

// The next listener of the event's window (the WmCallNext<Kind>Handler
// family); non-zero when it handled the event.
BOOL CallNextKeyPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextKeyReleasedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextKeyLongPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextShowHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextDrawHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextRotateHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextHideHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextNotifyHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextTouchPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextTouchDBPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextTouchLongPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextTouchFlickHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextTouchReleasedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextTouchMoveHandler(WmState* pState, WmEvent* pEvent);

}  // namespace dialwm
