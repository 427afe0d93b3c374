// The blog screens' door to the window core's flat functions
// (MyBlogScreenWm.h).
//
// Relies on the window core's flat interface and its callback handlers.
#include "MyBlogScreenWm.h"

#include "WmWinCore.h"
#include "WmWindowCoreCIF.h"

namespace blogscr {

BOOL IsWindowValid(HWIN hWin) { return hWin != -1 && WmIsWindowValid(hWin); }
BOOL DrawWindow(HWIN hWin, BOOL bDrawChild) { return WmDrawWindow(hWin, bDrawChild); }
BOOL ShowWindow(HWIN hWin) { return WmShowWindow(hWin); }
BOOL DestroyWindow(HWIN hWin) { return IsWindowValid(hWin) && WmDestroyWindow(hWin); }
BOOL SetFocusWindow(HWIN hWin) { return WmSetFocusWindow(hWin); }
BOOL SetShowState(HWIN hWin, WmShowState state) { return WmSetShowState(hWin, state); }
BOOL SetWindowBgOpacityLevel(HWIN hWin, int percentage) {
  return WmSetWindowBgOpacityLevel(hWin, percentage);
}
BOOL SetWindowState(HWIN hWin, WmState* pState) { return WmSetWindowState(hWin, pState); }
BOOL SetWindowStyle(HWIN hWin, int style) { return WmSetWindowStyle(hWin, style); }
int WindowType(HWIN hWin) {
  int type = -1;
  if (!IsWindowValid(hWin) || !WmGetWindowType(hWin, &type)) return -1;
  return type;
}

#define BLOG_CALL_NEXT_(kind)                                      \
  BOOL CallNext##kind##Handler(WmState* pState, WmEvent* pEvent) { \
    return WmCallNext##kind##Handler(pState, pEvent);              \
  }
BLOG_CALL_NEXT_(KeyPressed)
BLOG_CALL_NEXT_(KeyReleased)
BLOG_CALL_NEXT_(Notify)
BLOG_CALL_NEXT_(Rotate)
BLOG_CALL_NEXT_(TouchPressed)
BLOG_CALL_NEXT_(TouchReleased)
#undef BLOG_CALL_NEXT_

}  // namespace blogscr
