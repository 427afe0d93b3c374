// What the editors' one-at-a-time popups (the match-word popup, the
// add-word popup and the non-GSM warning) share: the editor's main window
// they open over, the place of a popup at the bottom of that window, and
// the end of their Create, where the new popup becomes the live one.
//
// Part of the widget set's editor popups; relies on the window manager and
// the widget habits (WsWidget.h).
#pragma once

#include "SysBase.h"
#include "WmManager.h"
#include "WsWidget.h"

// The main window of pEditor; null, reported as a broken requirement,
// when the editor is on none.
inline VEZU::CWmWindow* WsEditPopupMainWindow(VEZU::CWmWindow* pEditor) {
  VEZU::CWmWindowManager* pMgr = VEZU::CWmWindowManager::GetInstance();
  VEZU::CWmWindow* pMain = pMgr->GetWindow(pMgr->GetMainWindowHandle(pEditor->GetHandle()));
  if (!REQUIRE_TEXT(pMain != nullptr, "hWinMain != -1")) return nullptr;
  return pMain;
}

// Draws and shows the main window of hEditor, once a popup over it closed.
inline void WsEditPopupShowMain(HWIN hEditor) {
  VEZU::CWmWindowManager* pMgr = VEZU::CWmWindowManager::GetInstance();
  const HWIN hMain = pMgr->GetMainWindowHandle(hEditor);
  pMgr->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
  pMgr->ShowWindow(hMain);
}

// A w x h popup at the bottom of pMain's client area. A main window
// without title or indicator has a client area as high as the screen;
// the popup is kept on it.
inline WmRect WsEditPopupBottomRect(const VEZU::CWmWindow* pMain, int w, int h) {
  WmRect rect = {2, pMain->GetClientRect().h - h + 63, w, h};
  if (rect.y + rect.h > pMain->GetWindowRect().h) rect.y = pMain->GetWindowRect().h - rect.h;
  return rect;
}

// The end of a popup's Create: a popup that could not be allocated sets
// the no-memory error, one in error is deleted; else it becomes the live
// one (pInstance). The popup, or null.
template <class Popup>
Popup* WsEditKeepPopup(Popup*& pInstance, Popup* p) {
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != VEZU::CWmObject::E_SUCCESS) {
    delete p;
    return nullptr;
  }
  pInstance = p;
  return p;
}
