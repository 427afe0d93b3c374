// The window core's flat functions the settings application's stand-in
// calls, under names of its own: the flat interface's header and the
// widget set's flat headers name the screens apart, so the picker reaches
// the window core through this one file.
//
// Relies on the window core's flat interface.
#pragma once

#include "WmManager.h"

namespace settingwm {

BOOL IsWindowValid(HWIN hWin);
BOOL DrawWindow(HWIN hWin, BOOL bDrawChild);
BOOL ShowWindow(HWIN hWin);
BOOL DestroyWindow(HWIN hWin);
BOOL SetFocusWindow(HWIN hWin);
BOOL GetWindowClientRect(HWIN hWin, WmRect* pRect);

}  // namespace settingwm
