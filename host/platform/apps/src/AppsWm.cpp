// The application stand-ins' door to the window core's flat functions
// (AppsWm.h).
//
// Relies on the window core's flat interface.
#include "apps/AppsWm.h"

#include "WmWinCore.h"
#include "WmWindowCoreCIF.h"

namespace appwm {

BOOL IsWindowValid(HWIN hWin) { return hWin != -1 && WmIsWindowValid(hWin); }
BOOL DrawWindow(HWIN hWin, BOOL bDrawChild) { return WmDrawWindow(hWin, bDrawChild); }
BOOL ShowWindow(HWIN hWin) { return WmShowWindow(hWin); }
BOOL DestroyWindow(HWIN hWin) { return WmDestroyWindow(hWin); }
BOOL SetFocusWindow(HWIN hWin) { return WmSetFocusWindow(hWin); }
HWIN GetFocusWindow(WmScreen screen) { return _WmGetFocusWindow(screen); }
BOOL SetWindowState(HWIN hWin, WmState* pState) { return WmSetWindowState(hWin, pState); }
BOOL SetShowState(HWIN hWin, WmShowState state) { return WmSetShowState(hWin, state); }
BOOL SetWindowTransparentMode(HWIN hWin, BOOL bUsed) {
  return WmSetWindowTransparentMode(hWin, bUsed);
}
BOOL SetWindowBgColor(HWIN hWin, COLOR color) { return WmSetWindowBgColor(hWin, color); }
BOOL SetWindowFgColor(HWIN hWin, COLOR color) { return WmSetWindowFgColor(hWin, color); }
BOOL SetWindowFont(HWIN hWin, HFNT hFont) { return WmSetWindowFont(hWin, hFont); }
// The core writes the colour through a pointer and its result is dropped: if nothing is written
// the caller gets 0, the same as a real colour 0.
COLOR GetWindowBgColor(HWIN hWin) {
  COLOR c = 0;
  WmGetWindowBgColor(hWin, &c);
  return c;
}
BOOL SetWindowBgOpacityLevel(HWIN hWin, int percentage) {
  return WmSetWindowBgOpacityLevel(hWin, percentage);
}
BOOL GetWindowClientRect(HWIN hWin, WmRect* pRect) { return WmGetWindowClientRect(hWin, pRect); }
BOOL SetWindowKeyReceiveType(HWIN hWin, WmKeyReceivedType type) {
  return WmSetWindowKeyReceiveType(hWin, type);
}
// Asks the manager object itself rather than a flat function, so pgManager must already be set.
HWIN GetIdleRoot() { return pgManager->GetIdleRoot(); }
HWIN GetCurrentRootWindow(WmScreen screen) { return WmGetCurrentRootWindow(screen); }
BOOL CallNextKeyPressedHandler(WmState* pState, WmEvent* pEvent) {
  return WmCallNextKeyPressedHandler(pState, pEvent);
}
BOOL CallNextNotifyHandler(WmState* pState, WmEvent* pEvent) {
  return WmCallNextNotifyHandler(pState, pEvent);
}

}  // namespace appwm
