// The flat widget functions of the popup family (CWsPopupFunction.h).
//
// Relies on the window manager core, the main window and the popup.
#include "CWsPopupFunction.h"

#include "CWsMain.h"
#include "CWsPopup.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

CWsMain* MainOf(HWIN hWin) {
  return hWin == -1 ? nullptr : dynamic_cast<CWsMain*>(pWindowManager->GetWindow(hWin));
}
}  // namespace

HWIN WsGetMainWindow(HWIN hWin) {
  if (hWin == -1 || !pWindowManager->IsWindowValid(hWin)) return -1;
  VEZU::CWmWindow* w = pWindowManager->GetWindow(hWin);
  if (w != nullptr && w->GetWindowType() == WINDOW_MAIN) return hWin;
  return pWindowManager->GetMainWindowHandle(hWin);
}

BOOL WsHasMainSoftKey(HWIN hWinMain) {
  CWsMain* pMain = MainOf(hWinMain);
  return pMain != nullptr && pMain->HasMainSoftKey();
}

HWIN _WsGetTopmostAppMainWindowByZOrder(WmScreen screen, char* szFileName, int nLine) {
  SysDebugPrintf(WS_CODE_CASE20,
                 "_WsGetTopmostAppMainWindowByZOrder is called by (file %s, line %d)\n", szFileName,
                 nLine);
  CWsMain* pMain =
      CWsMain::GetTopmostMainWindowByZOrder(pWindowManager->GetCurrentAppRootWindow(screen));
  return pMain != nullptr && pWindowManager->IsWindowValid(pMain) ? pMain->GetHandle() : -1;
}

BOOL WsSetMainFadeEffect(HWIN hWinMain, BOOL bFade) {
  CWsMain* pMain = MainOf(hWinMain);
  if (pMain == nullptr) return FALSE;
  return pMain->SetMainFadeEffect(bFade);
}

BOOL WsSetPopupExposeEvent(HWIN hWin, int mode) {
  if (hWin == -1 || !pWindowManager->IsWindowValid(hWin)) return FALSE;
  CWsPopup* pPopup = dynamic_cast<CWsPopup*>(pWindowManager->GetWindow(hWin));
  if (pPopup == nullptr) return FALSE;
  pPopup->SetSendExpose(mode);
  return TRUE;
}
