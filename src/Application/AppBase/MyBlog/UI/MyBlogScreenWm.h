// The window core's flat functions the blog client's upload and settings
// screens call, under their names in the namespace blogscr
// (blogscr::DrawWindow is WmDrawWindow). The flat interface's header names
// the screens apart from the resource manager's header that the widgets'
// flat functions include, so the screens reach the window core through
// this one file.
//
// Relies on the window core's flat interface.
#pragma once

#include "WmManager.h"

namespace blogscr {

BOOL IsWindowValid(HWIN hWin);
BOOL DrawWindow(HWIN hWin, BOOL bDrawChild);
BOOL ShowWindow(HWIN hWin);
// Destroys a live window; FALSE for -1 or a dead handle.
BOOL DestroyWindow(HWIN hWin);
BOOL SetFocusWindow(HWIN hWin);
BOOL SetShowState(HWIN hWin, WmShowState state);
BOOL SetWindowBgOpacityLevel(HWIN hWin, int percentage);
BOOL SetWindowState(HWIN hWin, WmState* pState);
// The next listener of the event's window; non-zero when it handled it.
BOOL CallNextKeyPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextKeyReleasedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextNotifyHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextRotateHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextTouchPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL CallNextTouchReleasedHandler(WmState* pState, WmEvent* pEvent);

}  // namespace blogscr
