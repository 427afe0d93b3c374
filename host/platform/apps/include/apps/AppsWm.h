// The window core's flat functions the application stand-ins call, under
// the names of those functions in the namespace appwm (appwm::DrawWindow is
// WmDrawWindow). The flat interface's own header names the screens apart
// from the resource manager's header that the widgets' flat functions
// include, so the stand-ins reach the window core through this one file.
//
// Relies on the window core's flat interface.
#pragma once

#include "WmManager.h"

namespace appwm {

BOOL IsWindowValid(HWIN hWin);
BOOL DrawWindow(HWIN hWin, BOOL bDrawChild);
BOOL ShowWindow(HWIN hWin);
BOOL DestroyWindow(HWIN hWin);
BOOL SetFocusWindow(HWIN hWin);
HWIN GetFocusWindow(WmScreen screen);
BOOL SetWindowState(HWIN hWin, WmState* pState);
BOOL SetShowState(HWIN hWin, WmShowState state);
BOOL SetWindowTransparentMode(HWIN hWin, BOOL bUsed);
BOOL SetWindowBgColor(HWIN hWin, COLOR color);
BOOL SetWindowFgColor(HWIN hWin, COLOR color);
BOOL SetWindowFont(HWIN hWin, HFNT hFont);
COLOR GetWindowBgColor(HWIN hWin);
BOOL SetWindowBgOpacityLevel(HWIN hWin, int percentage);
BOOL GetWindowClientRect(HWIN hWin, WmRect* pRect);
// Which keys' long presses and releases go on to the focused window when
// the focus moved away during the press.
BOOL SetWindowKeyReceiveType(HWIN hWin, WmKeyReceivedType type);
// The idle root of screen 0: the first root of the screen, never destroyed.
HWIN GetIdleRoot();
// The screen's current root (the prior root while it exists).
HWIN GetCurrentRootWindow(WmScreen screen);
// The next listener of the event's window (the widget's own handling of
// an event the stand-in's controller does not take).
BOOL CallNextKeyPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextNotifyHandler(WmState* pState, WmEvent* pEvent);

}  // namespace appwm
