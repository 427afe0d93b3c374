// The soft-key bar of a main window as the main window calls it
// (CWsMainSoftkey.h). The drawn soft-key bar is not part of this build:
// its creation makes none and says so, and the main window works as one
// without soft keys (its client rectangle still leaves the bar's room).
//
// Relies on the widget conventions.
#include "CWsMainSoftkey.h"

CWsMainSoftkey* CWsMainSoftkey::Create(HWIN hMain, INT32 mainStyle) {
  SysDebugPrintf(WS_CODE_ERR,
                 "CWsMainSoftkey::Create: no soft-key bar for main window %d (style 0x%x)\n", hMain,
                 (unsigned)mainStyle);
  return nullptr;
}

BOOL CWsMainSoftkey::RefreshMainSoftkey() { return TRUE; }

BOOL CWsMainSoftkey::ResizeMainSoftkey() {
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsMainSoftkey::GetShowState() const { return GetWindowVisibility() == WINDOW_STATE_SHOW; }

BOOL CWsMainSoftkey::SetShowState(BOOL bShow) {
  return GetManager()->SetShowState(GetHandle(), bShow ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE);
}
