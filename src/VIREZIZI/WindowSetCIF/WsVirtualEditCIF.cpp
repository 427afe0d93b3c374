// Flat functions of the full-screen virtual edit (WsVirtualEditCIF.h).
//
// Relies on the virtual edit and its layout manager, the create frame's
// listener hold and the window manager.
#include "WsVirtualEditCIF.h"

#include "CWsVirtualEditLayoutManager.h"
#include "WsCifListenerHold.h"

namespace {

// The virtual edit of a handle, null for a handle that names none.
CWsVirtualEdit* VeCifEdit(HWIN hWin) { return WsFrameLookupWindow<CWsVirtualEdit>(hWin); }
// Any keypad window of a handle (the pad's own operations).
CWsVirtualEditPad* VeCifPad(HWIN hWin) { return WsFrameLookupWindow<CWsVirtualEditPad>(hWin); }

CWsVirtualEditLayoutManager* VeCifLayout(HWIN hWin) {
  CWsVirtualEditPad* p = VeCifPad(hWin);
  return p != nullptr ? p->GetLayoutManager() : nullptr;
}

}  // namespace

HWIN WsCreateVirtualEdit(HWIN hWinParent, int virtualEditStyle, int rectX, int rectY, int rectW,
                         int rectH, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsVirtualEdit* p = CWsVirtualEdit::Create(hWinParent, virtualEditStyle, rectX, rectY, rectW,
                                             rectH, listeners.Get());
  return p != nullptr ? p->GetHandle() : -1;
}

HWIN WsCreateVirtualEditForm(HWIN hWinParent, int virtualEditStyle, int did, int form, int item,
                             WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsVirtualEdit* p =
      CWsVirtualEdit::CreateInForm(hWinParent, virtualEditStyle, did, form, item, listeners.Get());
  return p != nullptr ? p->GetHandle() : -1;
}

BOOL WsSetVeEventMap(HWIN, WmEventMapEntry*) { return TRUE; }

HWIN WsGetVeEditWindow(HWIN hVeWin) {
  CWsVirtualEditPad* p = VeCifPad(hVeWin);
  return p != nullptr ? p->GetLinkedEditWindow() : -1;
}

BOOL WsSetVeEditWindow(HWIN hVeWin, int winType, int EditStyle, int rectX, int rectY, int rectW,
                       int rectH) {
  CWsVirtualEdit* p = VeCifEdit(hVeWin);
  return p != nullptr ? p->SetEditWindow(winType, EditStyle, rectX, rectY, rectW, rectH) : FALSE;
}

BOOL WsSetVeEditWindowForm(HWIN hVeWin, int winType, int EditStyle, int did, int form, int item) {
  CWsVirtualEdit* p = VeCifEdit(hVeWin);
  return p != nullptr ? p->SetEditWindowInForm(winType, EditStyle, did, form, item) : FALSE;
}

WsEditInputTypeCategory WsGetVeLayoutCategory(HWIN hVeWin) {
  CWsVirtualEditPad* p = VeCifPad(hVeWin);
  return p != nullptr ? (WsEditInputTypeCategory)p->GetLayoutCategory() : 0;
}

BOOL WsSetVeLayoutCategory(HWIN, WsEditInputTypeCategory, BOOL) { return TRUE; }

BOOL WsGetVeEditText(HWIN hWin, MCHAR* pmszTextBuf, int length) {
  CWsVirtualEdit* p = VeCifEdit(hWin);
  return p != nullptr ? p->GetEditWindowText(pmszTextBuf, length) : FALSE;
}

BOOL WsSetVeEditText(HWIN hWin, MCHAR* mszData) {
  CWsVirtualEdit* p = VeCifEdit(hWin);
  return p != nullptr ? p->SetEditWindowText(mszData) : FALSE;
}

int WsGetVeEditTextLength(HWIN hWin) {
  CWsVirtualEdit* p = VeCifEdit(hWin);
  return p != nullptr ? p->GetEditWindowTextLength() : 0;
}

BOOL WsGetVeEnableCR(HWIN hWin) {
  CWsVirtualEditPad* p = VeCifPad(hWin);
  return p != nullptr ? p->IsEnabledCR() : FALSE;
}

BOOL WsSetVeEnableCR(HWIN hWin, BOOL bUseCR) {
  CWsVirtualEditPad* p = VeCifPad(hWin);
  if (p == nullptr) return FALSE;
  p->EnableCR(bUseCR);
  return TRUE;
}

BOOL WsSetVirtualEditUserButtonChar(HWIN hWinVE, int buttonID, WsEditInputType inputType,
                                    WsEditInputMode inputMode, MCHAR buttonChar,
                                    WmBitmap* pTitleBitmpap, WmBitmap* pInputBitmap) {
  CWsVirtualEditLayoutManager* m = VeCifLayout(hWinVE);
  if (m == nullptr) return FALSE;
  return m->SetUserButtonChar(buttonID, inputType, inputMode, buttonChar, pTitleBitmpap,
                              pInputBitmap);
}

BOOL WsSetVirtualEditDisabledSymbols(HWIN hWinVE, MCHAR* pmszDisabledSymbols) {
  CWsVirtualEditLayoutManager* m = VeCifLayout(hWinVE);
  return m != nullptr ? m->SetDisabledSymbols(pmszDisabledSymbols) : FALSE;
}

BOOL WsDisableVirtualEditButton(HWIN hWinVE, int buttonID, WsEditInputType inputType,
                                WsEditInputMode inputMode) {
  CWsVirtualEditLayoutManager* m = VeCifLayout(hWinVE);
  return m != nullptr ? m->DisableButton(buttonID, inputType, inputMode) : FALSE;
}

BOOL WsIsVeEnableExitMessageBox(HWIN hWin) {
  CWsVirtualEditPad* p = VeCifPad(hWin);
  return p != nullptr ? p->IsExitMessageBoxEnabled() : FALSE;
}

BOOL WsSetVeEnableExitMessageBox(HWIN hWin, BOOL bUseExitMessageBox) {
  CWsVirtualEditPad* p = VeCifPad(hWin);
  if (p == nullptr) return FALSE;
  p->EnableExitMessageBox(bUseExitMessageBox);
  return TRUE;
}
