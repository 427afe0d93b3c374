// The window core's flat functions for the settings application's
// stand-in (SettingAppWm.h).
//
// Relies on the window core's flat interface.
#include "SettingAppWm.h"

#include "WmWindowCoreCIF.h"

namespace settingwm {

BOOL IsWindowValid(HWIN hWin) { return hWin != -1 && WmIsWindowValid(hWin); }
BOOL DrawWindow(HWIN hWin, BOOL bDrawChild) { return WmDrawWindow(hWin, bDrawChild); }
BOOL ShowWindow(HWIN hWin) { return WmShowWindow(hWin); }
BOOL DestroyWindow(HWIN hWin) { return WmDestroyWindow(hWin); }
BOOL SetFocusWindow(HWIN hWin) { return WmSetFocusWindow(hWin); }
BOOL GetWindowClientRect(HWIN hWin, WmRect* pRect) { return WmGetWindowClientRect(hWin, pRect); }

}  // namespace settingwm
