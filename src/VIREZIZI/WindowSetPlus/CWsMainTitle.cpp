// The title bar of a main window as the main window calls it
// (CWsMainTitle.h). The drawn title bars (normal, small, spin, wizard)
// are not part of this build: the factory makes none and says so, and the
// main window then works as a main window without a title bar (its
// client rectangle still leaves the title's room, so the layout of the
// application does not move when the bars arrive).
//
// Relies on the widget conventions and the configuration tables.
#include "CWsMainTitle.h"

CWsMainTitle* CWsMainTitleFactory::Create(HWIN hMain, INT32 mainStyle, const MCHAR*,
                                          WsListenerVector*) {
  SysDebugPrintf(WS_CODE_ERR,
                 "CWsMainTitleFactory::Create: no title bar for main window %d (style 0x%x)\n",
                 hMain, (unsigned)mainStyle);
  return nullptr;
}

BOOL CWsMainTitle::IsStyle(INT32 mainTitleStyle) const {
  return (GetWindowStyle() & 0x3000F) == (mainTitleStyle & 0x3000F);
}

BOOL CWsMainTitle::GetTitleText(MCHAR* buffer, int max) const {
  if (buffer == nullptr || max < 0) return FALSE;
  buffer[0] = 0;
  return TRUE;
}

BOOL CWsMainTitle::SetTitleText(const MCHAR*) { return FALSE; }
BOOL CWsMainTitle::SetReservedText(const MCHAR*) { return FALSE; }

BOOL CWsMainTitle::ResizeTitleRect() {
  VEZU::CWmWindow* pParent = GetParentWindow();
  if (pParent == nullptr) return FALSE;
  WmRect r = GetWindowRect();
  r.w = pParent->GetWindowRect().w;
  SetWindowRect(r);
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsMainTitle::RefreshBgColor(BOOL bDam) {
  SetBgColor(WsGetColor(this, bDam ? WS_COLOR_MAIN_DAM_BG : WS_COLOR_TITLE_BG));
  return TRUE;
}
