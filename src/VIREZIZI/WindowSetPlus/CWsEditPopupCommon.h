// What the editors' one-at-a-time popups (the match-word, add-word and
// symbol popups, the non-GSM warning and the exit question) share: the
// editor's main window they open over, the place of a popup at the bottom
// of that window, the fonts and focus test of their drawing, the text box
// and text rectangles of a text band, the editor leaving symbol mode, and
// the end of their Create, where the new popup becomes the live one.
//
// Part of the widget set's editor popups; relies on the window manager, the
// graphics core's fonts, the abstract editor and its input engine, and the
// widget habits (WsWidget.h).
#pragma once

#include "CWsEdit.h"
#include "SysBase.h"
#include "WmManager.h"
#include "WsWidget.h"
#include "graphics/WmGrpCore.h"
#include "wmtext/WmIme.h"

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

// A configured font, or the graphics core's default one when the id names
// no loaded font (text is measured and drawn in the same font then).
inline HFNT WsEditPopupFont(INT32 id) {
  const HFNT f = CWsFontConfig::GetGlobalFont(id);
  return WmGetFontMaxHeight(f) > 0 ? f : WmGetDefaultFont();
}

// The window has the focus of its screen.
inline BOOL WsEditPopupHasFocus(HWIN hWin) {
  VEZU::CWmWindowManager* pMgr = VEZU::CWmWindowManager::GetInstance();
  const VEZU::CWmWindow* pWin = pMgr->GetWindow(hWin);
  return pWin != nullptr && pMgr->GetFocusWindow(pWin->GetDestinationScreen()) == hWin;
}

// The text box inside a band's border rectangle (the box margins of the
// editor-on-popup shape, read from pPopup; none without it) and the text
// inside that box (the text margins).
inline void WsEditPopupBandRects(const VEZU::CWmWindow* pPopup, const WmRect& border, WmRect* pBox,
                                 WmRect* pText) {
  auto shape = [&](INT32 id) { return pPopup != nullptr ? WsGetShape(pPopup, id) : 0; };
  const int boxL = shape(WS_SHAPE_EDITFIELD_ON_POPUP_LEFT_MARGIN);
  const int boxT = shape(WS_SHAPE_EDITFIELD_ON_POPUP_TOP_MARGIN);
  *pBox = {border.x + boxL, border.y + boxT,
           border.w - boxL - shape(WS_SHAPE_EDITFIELD_ON_POPUP_RIGHT_MARGIN),
           border.h - boxT - shape(WS_SHAPE_EDITFIELD_ON_POPUP_BOTTOM_MARGIN)};
  const WmRect& x = *pBox;
  const int textL = shape(WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_LEFT_MARGIN);
  const int textT = shape(WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_TOP_MARGIN);
  *pText = {x.x + textL, x.y + textT,
            x.w - textL - shape(WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_RIGHT_MARGIN),
            x.h - textT - shape(WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_BOTTOM_MARGIN)};
}

// The editor leaves symbol mode: its engine goes back to the mode it had
// (numeric when it was numeric before).
inline void WsEditLeaveSymbolMode(CWsEdit* pEdit) {
  pEdit->SetSymbolMode(FALSE);
  if (pEdit->IsInitialized())
    WmImeChangeMode(pEdit->GetImeState(), pEdit->GetBackupModeForSymbol() == EDIT_INPUTMODE_NUMERIC
                                              ? (UINT16)EDIT_INPUTMODE_NUMERIC
                                              : WM_IME_MODE_LAST);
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

// The same for a popup whose Destroy must run before it is deleted (what
// its failed opening made goes with it).
template <class Popup>
Popup* WsEditKeepDestroyablePopup(Popup*& pInstance, Popup* p) {
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != VEZU::CWmObject::E_SUCCESS) {
    p->Destroy();
    delete p;
    return nullptr;
  }
  pInstance = p;
  return p;
}

// The live keypad popup (pInstance) goes; a new one becomes the live one and
// is initialised with style and rect for pParentEditWin. The popup, or null
// (the no-memory error, or the new one destroyed) when it could not open.
template <class Popup>
Popup* WsEditOpenKeypadPopup(Popup*& pInstance, INT32 style, const WmRect& rect,
                             VEZU::CWmWindow* pParentEditWin) {
  if (pInstance != nullptr) {
    // One popup at a time: the live one serves the new editor.
    pInstance->Destroy();
  }
  auto* p = new Popup();
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  pInstance = p;
  if (!p->Initialize(style, rect, pParentEditWin)) {
    p->Destroy();
    return nullptr;
  }
  return p;
}
