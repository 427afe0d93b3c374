// Flat functions of the on-screen keypad pad (WsVirtualEditPadCIF.h).
//
// Relies on the pad and its layout manager, the create frame's listener
// hold, the text engine's code conversion and the window manager.
#include "WsVirtualEditPadCIF.h"

#include "CWsVirtualEditLayoutManager.h"
#include "WsCifListenerHold.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

CWsVirtualEditPad* VePadCifPad(HWIN hWin) { return WsFrameLookupWindow<CWsVirtualEditPad>(hWin); }

CWsVirtualEditLayoutManager* VePadCifLayout(HWIN hWin) {
  CWsVirtualEditPad* p = VePadCifPad(hWin);
  return p != nullptr ? p->GetLayoutManager() : nullptr;
}

}  // namespace

HWIN WsCreateVirtualEditPad(HWIN hWinParent, int virtualEditPadStyle, int rectX, int rectY,
                            int rectW, int rectH, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsVirtualEditPad* p = CWsVirtualEditPad::Create(hWinParent, virtualEditPadStyle, rectX, rectY,
                                                   rectW, rectH, listeners.Get());
  return p != nullptr ? p->GetHandle() : -1;
}

HWIN WsCreateVirtualEditPadForm(HWIN hWinParent, int virtualEditPadStyle, int did, int form,
                                int item, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsVirtualEditPad* p = CWsVirtualEditPad::CreateInForm(hWinParent, virtualEditPadStyle, did, form,
                                                         item, listeners.Get());
  return p != nullptr ? p->GetHandle() : -1;
}

HWIN WsGetVePadEditWindow(HWIN hVePadWin) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  return p != nullptr ? p->GetLinkedEditWindow() : -1;
}

BOOL WsSetVePadEditWindow(HWIN hVePadWin, HWIN hWinEdit) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  return p != nullptr ? p->SetEditWindow(hWinEdit) : FALSE;
}

WsEditInputTypeCategory WsGetVePadLayoutCategory(HWIN hVePadWin) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  return p != nullptr ? (WsEditInputTypeCategory)p->GetLayoutCategory() : 0;
}

BOOL WsSetVePadLayoutCategory(HWIN, WsEditInputTypeCategory, BOOL) { return TRUE; }

BOOL WsGetVePadEnableCR(HWIN hVePadWin) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  return p != nullptr ? p->IsEnabledCR() : FALSE;
}

BOOL WsSetVePadEnableCR(HWIN hVePadWin, BOOL bUseCR) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  if (p == nullptr) return FALSE;
  p->EnableCR(bUseCR);
  return TRUE;
}

BOOL WsSetVirtualEditPadUserButtonChar(HWIN hWinVE, int buttonID, WsEditInputType inputType,
                                       WsEditInputMode inputMode, MCHAR buttonChar,
                                       WmBitmap* pTitleBitmpap, WmBitmap* pInputBitmap) {
  CWsVirtualEditLayoutManager* m = VePadCifLayout(hWinVE);
  if (m == nullptr) return FALSE;
  return m->SetUserButtonChar(buttonID, inputType, inputMode, buttonChar, pTitleBitmpap,
                              pInputBitmap);
}

BOOL WsSetVirtualEditPadDisabledSymbols(HWIN hWinVE, MCHAR* pmszDisabledSymbols) {
  CWsVirtualEditLayoutManager* m = VePadCifLayout(hWinVE);
  return m != nullptr ? m->SetDisabledSymbols(pmszDisabledSymbols) : FALSE;
}

BOOL WsDisableVirtualEditPadButton(HWIN hWinVEPad, int buttonID, WsEditInputType inputType,
                                   WsEditInputMode inputMode) {
  CWsVirtualEditLayoutManager* m = VePadCifLayout(hWinVEPad);
  return m != nullptr ? m->DisableButton(buttonID, inputType, inputMode) : FALSE;
}

BOOL WsSetVePadInputMode(HWIN hVePadWin, WsEditInputMode inputMode) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  return p != nullptr ? p->SetInputModeByCompute(inputMode) : FALSE;
}

BOOL WsGetVePadInputMode(HWIN hVePadWin, WsEditInputMode* pInputMode) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  if (p == nullptr || pInputMode == nullptr) return FALSE;
  *pInputMode = p->GetInputMode();
  return TRUE;
}

BOOL WsSetVePadInputAlphabetMode(HWIN hVePadWin, WsEditLetterMode letterMode) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  return p != nullptr ? p->SetInputAlphabetMode(letterMode) : FALSE;
}

BOOL WsGetVePadInputAlphabetMode(HWIN hVePadWin, WsEditLetterMode* pLetterMode) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  if (p == nullptr || pLetterMode == nullptr) return FALSE;
  *pLetterMode = p->GetInputAlphabetMode();
  return TRUE;
}

BOOL WsSetVePadLanguage(HWIN hVePadWin, int lanuguageID) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  return p != nullptr ? p->SetLanguage(lanuguageID) : FALSE;
}

int WsGetVePadLanguage(HWIN hVePadWin) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  return p != nullptr ? p->GetLanguageID() : -1;
}

BOOL WsSetVePadInputType(HWIN hVePadWin, WsEditInputType inputType) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  return p != nullptr ? p->SetInputTypeByCompute(inputType) : FALSE;
}

int WsGetVePadInputType(HWIN hVePadWin, WsEditInputType* pInputType) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  if (p == nullptr || pInputType == nullptr) return FALSE;
  *pInputType = p->GetInputType();
  return 1;
}

BOOL WsGetVePadInputLanguageString(HWIN hVePadWin, char* pLangChar, BOOL bCapital) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  return p != nullptr ? p->GetInputLanguageString(p->GetLanguageID(), pLangChar, bCapital) : FALSE;
}

BOOL WsGetVePadInputModeString(HWIN hVePadWin, char* pInputMethodChar) {
  CWsVirtualEditPad* p = VePadCifPad(hVePadWin);
  if (p == nullptr || pInputMethodChar == nullptr) return FALSE;
  // The pad writes up to 20 characters and a terminator; the caller's
  // buffer takes at most three characters and the terminator.
  MCHAR method[VIRTUALEDIT_METHODSTRING_MAX + 1] = {};
  const BOOL bResult = p->GetInputMethodString(method);
  WmConvert2LCode(pInputMethodChar, 4, method);
  return bResult;
}

BOOL WsIsVePadEnableExitMessageBox(HWIN hWin) {
  CWsVirtualEditPad* p = VePadCifPad(hWin);
  return p != nullptr ? p->IsExitMessageBoxEnabled() : FALSE;
}

BOOL WsSetVePadEnableExitMessageBox(HWIN hWin, BOOL bUseExitMessageBox) {
  CWsVirtualEditPad* p = VePadCifPad(hWin);
  if (p == nullptr) return FALSE;
  p->EnableExitMessageBox(bUseExitMessageBox);
  return TRUE;
}

BOOL WsSetVePadCharacterMode(HWIN hWin, WsEditCharacterMode charMode) {
  if (!ASSERT_TEXT(pWindowManager->IsWindowValid(hWin), "WmIsWindowValid(hWin)")) return FALSE;
  CWsVirtualEditPad* pVEPad = VePadCifPad(hWin);
  if (!ASSERT_TEXT(pVEPad != nullptr, "pVEPad")) return FALSE;
  return pVEPad->SetCharacterModeByCompute(charMode);
}
