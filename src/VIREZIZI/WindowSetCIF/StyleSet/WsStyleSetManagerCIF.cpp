// The flat functions of the style-set manager (WsStyleSetManagerCIF.h).
//
// Belongs to the widget-set component; relies on the style sets of the
// widget library.
#include "WsStyleSetManagerCIF.h"

WsStyleSetManager* WsCreateStyleManager() { return CWsStyleSet::GetManager(); }

BOOL WsDestroyStyleManager() { return TRUE; }

WsStyleSet* WsSetAsCurrentStyleSet(WsStyleSet* pStyleSet) {
  if (pStyleSet != nullptr) return WsStyleSetRecord(WsStyleSetObject(pStyleSet)->SetAsCurrent());
  StyleSetManager* pManager = CWsStyleSet::GetManager();
  CWsStyleSet* pPrevious = pManager->pCurrentStyleSet;
  pManager->pCurrentStyleSet = nullptr;
  return WsStyleSetRecord(pPrevious);
}

WsStyleSet* WsGetCurrentStyleSet() { return WsStyleSetRecord(CWsStyleSet::GetCurrent()); }

WsStyleSet* WsSetLocalStyleSet(HWIN hWin, WsStyleSet* pStyleSet) {
  if (pStyleSet == nullptr) return nullptr;
  return WsStyleSetRecord(WsStyleSetObject(pStyleSet)->SetLocal(hWin));
}

WsStyleSet* WsGetLocalStyleSet(HWIN hWin) { return WsStyleSetRecord(CWsStyleSet::GetLocal(hWin)); }
