// The indicator bar's flat functions (WsIndicatorCIF.h) that are not the
// indicator's or the message-status store's own.
//
// Belongs to the widget-set component; relies on the main window and its
// indicator bar.
#include "WsIndicatorCIF.h"

void WsCreateMainIndicator() {}
void WsDestroyMainIndicator() {}

BOOL WsSetMainIndicatorInputMode(HWIN, WmBitmap*) { return TRUE; }
BOOL WsShowMainIndicatorInputMode(HWIN) { return TRUE; }
BOOL WsDrawMainIndicatorInputMode(HWIN) { return TRUE; }
BOOL WsShowIndicatorInputMode(HWIN) { return TRUE; }
BOOL WsDrawIndicatorInputMode(HWIN) { return TRUE; }
BOOL WsGetIndicatorUsableRect(HWIN, WmRect*) { return TRUE; }
BOOL WsGetMainIndicatorUsableRect(HWIN, WmRect*) { return TRUE; }
BOOL WsIndicatorSetBGColor(HWIN, COLOR, int) { return TRUE; }

BOOL WsIndicatorSetIconColor(HWIN hMainWin, COLOR32 IconColor, COLOR32 IconColorBG, int Opacity) {
  CWsMain* pMain =
      dynamic_cast<CWsMain*>(VEZU::CWmWindowManager::GetInstance()->GetWindow(hMainWin));
  if (pMain == nullptr) return FALSE;
  CWsIndicator* pIndicator = pMain->GetIndicatorWindow();
  return pIndicator != nullptr ? pIndicator->SetIconColor(IconColor, IconColorBG, Opacity) : TRUE;
}
