// Initialisation, metrics and drawing shared by the container and the
// simple window (WsPlainWindow.h).
//
// Relies on the window manager core, the configuration tables and the
// graphics-context interface.
#include "WsPlainWindow.h"

#include "WmGrpInterfaceCIF.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
}  // namespace

void WsPlainWindowInitialize(VEZU::CWmWindow* pWindow) {
  pWindow->SetBorderType(0);
  pWindow->SetFont(WsGetFont(pWindow, WS_FONT_SIMPLE));
  pWindow->SetBgColor(WsGetColor(pWindow, WS_COLOR_SIMPLE_BG));
  VEZU::CWmWindow* pParent = pWindow->GetParentWindow();
  const HWIN hWin = pWindow->GetHandle();
  if (pParent != nullptr && pParent->GetWindowType() == WINDOW_MAIN &&
      pParent->GetDestinationScreen() == SCREEN_0 &&
      pWindowManager->GetMainWindowHandle(hWin) == pParent->GetHandle() &&
      (pParent->GetWindowStyle() & MAIN_STYLE_DAM_BG) != 0) {
    pWindow->SetBgColor(WsGetColor(pWindow, WS_COLOR_MAIN_DAM_BG));
    pWindowManager->SetWindowBgOpacityLevel(hWin, 100, TRUE);
    // The key colour has to reach the frame buffer for the display engine's
    // picture to show through: a window whose GCs keep a transparent
    // background (the touch handset's default) would leave the pixels
    // behind it instead.
    pWindowManager->SetWindowTransparentMode(hWin, FALSE);
  }
  pWindow->SetFgColor(WsGetColor(pWindow, WS_COLOR_SIMPLE_FG));
}

void WsPlainWindowResize(VEZU::CWmWindow* pWindow) {
  WsApplyBorder(pWindow);
  pWindow->SetFont(WsGetFont(pWindow, WS_FONT_SIMPLE));
  pWindow->AdjustAbsClientRect();
}

BOOL WsPlainWindowDraw(VEZU::CWmWindow* pWindow, const WmPoint& offset, const WmBitmap* pBitmap,
                       BOOL bDrawNothing, const char* noGcLog) {
  const HGC hGC = __WmCreateWindowGC(pWindow->GetHandle(), __FILE__, __LINE__);
  if (hGC == -1) {
    if (noGcLog != nullptr) SysDebugPrintf(WS_CODE_ERR, "%s", noGcLog);
    return FALSE;
  }
  if (!bDrawNothing) {
    WmSetBgColor(hGC, pWindow->GetBgColor());
    WmClearGC(hGC);
    if (pBitmap != nullptr) WmDrawBitmap(hGC, offset.x, offset.y, pBitmap);
  }
  __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  return TRUE;
}
