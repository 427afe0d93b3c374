// The blog screens' door to the window core's flat functions
// (MyBlogScreenWm.h).
//
// Relies on the window core's flat interface and its callback handlers.
#include "MyBlogScreenWm.h"

#include "WmWinCore.h"
#include "WmWindowCoreCIF.h"

namespace blogscr {

BOOL DestroyWindow(HWIN hWin) { return IsWindowValid(hWin) && WmDestroyWindow(hWin); }
BOOL SetShowState(HWIN hWin, WmShowState state) { return WmSetShowState(hWin, state); }

}  // namespace blogscr
