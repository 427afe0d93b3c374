// The window core for the blog screens (MyBlogWm.h).
//
// Relies on the window core's flat interface.
#include "MyBlogWm.h"

#include "WmWinCore.h"
#include "WmWindowCoreCIF.h"

namespace blogwm {

BOOL IsWindowValid(int hWin) { return hWin != -1 && WmIsWindowValid(hWin); }
BOOL DestroyWindow(int hWin) { return WmDestroyWindow(hWin); }
BOOL DrawWindow(int hWin, BOOL bDrawChild) { return WmDrawWindow(hWin, bDrawChild); }
BOOL ShowWindow(int hWin) { return WmShowWindow(hWin); }
BOOL HideWindow(int hWin) { return WmHideWindow(hWin); }
BOOL UnhideWindow(int hWin) { return WmSetShowState(hWin, WINDOW_STATE_SHOW); }
BOOL SetFocusWindow(int hWin) { return WmSetFocusWindow(hWin); }
BOOL SetWindowStyle(int hWin, int style) { return WmSetWindowStyle(hWin, style); }
int GetWindowStyle(int hWin) { return WmGetWindowStyle(hWin); }
BOOL SetWindowBgOpacityLevel(int hWin, int percentage) {
  return WmSetWindowBgOpacityLevel(hWin, percentage);
}
BOOL SetWindowBgColor(int hWin, UINT16 color) { return WmSetWindowBgColor(hWin, color); }
BOOL SetWindowFgColor(int hWin, UINT16 color) { return WmSetWindowFgColor(hWin, color); }
BOOL SetWindowFont(int hWin, int font) { return WmSetWindowFont(hWin, font); }
BOOL SetWindowTransparentMode(int hWin, BOOL bUsed) {
  return WmSetWindowTransparentMode(hWin, bUsed);
}
BOOL SetWindowState(int hWin, WmState* pState) { return WmSetWindowState(hWin, pState); }
int WindowType(int hWin) {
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
BLOG_CALL_NEXT_(Hide)
BLOG_CALL_NEXT_(TouchPressed)
BLOG_CALL_NEXT_(TouchReleased)
#undef BLOG_CALL_NEXT_

BOOL DestroyIfLive(int* phWin) {
  const int h = *phWin;
  *phWin = -1;
  if (!IsWindowValid(h)) return FALSE;
  return WmDestroyWindow(h);
}

}  // namespace blogwm
