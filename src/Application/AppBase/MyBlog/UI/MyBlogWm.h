// The window core's flat functions the blog screens call, under the names
// of those functions in the namespace blogwm (blogwm::SetWindowStyle is
// WmSetWindowStyle). The flat interface's own header names the screens
// apart from the resource manager's header that the widgets' flat
// functions include, so the screens reach the window core through this
// one file.
//
// Relies on the window core's flat interface.
#pragma once

#include "EventMgr.h"
#include "SysBase.h"

namespace blogwm {

BOOL IsWindowValid(int hWin);
BOOL DestroyWindow(int hWin);
BOOL DrawWindow(int hWin, BOOL bDrawChild);
BOOL ShowWindow(int hWin);
BOOL HideWindow(int hWin);
// Gives a hidden window its show state back (WmSetShowState with
// WINDOW_STATE_SHOW); ShowWindow then puts it on the display.
BOOL UnhideWindow(int hWin);
BOOL SetFocusWindow(int hWin);
BOOL SetWindowStyle(int hWin, int style);
int GetWindowStyle(int hWin);
BOOL SetWindowBgOpacityLevel(int hWin, int percentage);
BOOL SetWindowBgColor(int hWin, UINT16 color);
BOOL SetWindowFgColor(int hWin, UINT16 color);
BOOL SetWindowFont(int hWin, int font);
BOOL SetWindowTransparentMode(int hWin, BOOL bUsed);
BOOL SetWindowState(int hWin, WmState* pState);
// The window's kind (WINDOW_EDITAREA, ...); -1 for a dead handle.
int WindowType(int hWin);
// The next handler of the event kind (a screen passes on what it does not
// take).
BOOL CallNextKeyPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextKeyReleasedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextNotifyHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextRotateHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextHideHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextTouchPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextTouchReleasedHandler(WmState* pState, WmEvent* pEvent);
// Destroys a live window and sets the handle to -1; FALSE when none.
BOOL DestroyIfLive(int* phWin);

}  // namespace blogwm
