// The window core's flat functions the framework's views call from a
// source that includes the widget set's headers (which name the screens
// apart from the window core's flat interface): each is the function of
// the same name without the Wm prefix, in the namespace cmwm.
//
// Relies on the window core's flat interface (CMUi.cpp).
#pragma once

#include "SysBase.h"

namespace cmwm {

BOOL IsWindowValid(int hWin);
BOOL DestroyWindow(int hWin);
BOOL DrawWindow(int hWin, BOOL bDrawChild);
BOOL ShowWindow(int hWin);
BOOL SetFocusWindow(int hWin);

}  // namespace cmwm
