// Input services of the widget library (CWsWinSet.h): key events sent or
// processed on behalf of widgets, text injected into the focused editor,
// the popups' expose mode, the clear-key action, the keypad-lock switch,
// the sub-display indicator's update screen, drag and drop and the
// display-direction flag of the screen transitions.
//
// Text injection goes only into an editor of the caller's own
// application: the window core records, for every window, the event
// handler that was current when the window was created (its owner); the
// caller's application is the event handler current on the calling task.
// Text is injected only when the two are the same handler, so that one
// application cannot type into another one's editor (a PIN field, say).
//
// Relies on the window manager core, the event manager, the keypad and
// flip devices, the text engine, the editors and popups (AppendText,
// SetSendExpose), the tab (its popup) and the drag layer of the window core.
#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsPopup.h"
#include "CWsTab.h"
#include "CWsWinSet.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "wmpaged/WmPaged.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The key event of the widget library for the focused window of `screen`;
// FALSE when that screen has no focus.
BOOL BuildKeyEvent(WmEvent* pEvent, UINT16 keyType, UINT16 keyCode, WmScreen screen, int param) {
  const HWIN hFocus = pWindowManager->GetFocusWindow(screen);
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hFocus);
  if (pWindow == nullptr) return FALSE;
  memset(pEvent, 0, sizeof(*pEvent));
  pEvent->key.type = keyType;
  pEvent->key.hDestEventHandler = pWindow->GetEventHandler();
  pEvent->key.hDestWindow = hFocus;
  pEvent->key.keyCode = keyCode;
  pEvent->key.param = param;
  return TRUE;
}
}  // namespace

BOOL CWsLibSendKeyEvent(UINT16 keyType, UINT16 keyCode, WmScreen screen) {
  WmEvent event;
  if (!BuildKeyEvent(&event, keyType, keyCode, screen == SCREEN_0 ? SCREEN_0 : SCREEN_1, -1))
    return FALSE;
  WmSendEvent(&event);
  return TRUE;
}

BOOL CWsLibSendKeyEvent(UINT16 keyType, UINT16 keyCode, int param) {
  WmEvent event;
  if (!BuildKeyEvent(&event, keyType, keyCode, SCREEN_0, param)) return FALSE;
  WmSendEvent(&event);
  return TRUE;
}

BOOL CWsLibProcessKeyEvent(UINT16 keyType, UINT16 keyCode, int param) {
  WmEvent event;
  if (!BuildKeyEvent(&event, keyType, keyCode, SCREEN_0, param)) return FALSE;
  WmProcessEvent(&event);
  return TRUE;
}

BOOL CWsLibSetTextInfo(int, const char* text) {
  if (!REQUIRE(text != nullptr)) return FALSE;
  const HWIN hFocus = pWindowManager->GetFocusWindow(SCREEN_0);
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hFocus);
  if (pWindow == nullptr) return FALSE;
  const HEventHandler hCaller = WmGetCurrentEventHandler();
  if (hCaller == INVALID_HOBJ || hCaller != pWindow->GetEventHandler()) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsLibSetTextInfo: focused window %d belongs to another application\n",
                   (int)hFocus);
    return FALSE;
  }
  MCHAR wText[WS_TEXT_INFO_MAX + 1] = {};
  WmConvert2PCode(wText, (INT32)sizeof(wText), text);
  if (pWindow->GetWindowType() == WINDOW_EDITAREA) {
    CWsEditArea* pEdit = dynamic_cast<CWsEditArea*>(pWindow);
    if (pEdit != nullptr) pEdit->AppendText(wText);
  } else if (pWindow->GetWindowType() == WINDOW_EDITFIELD) {
    CWsEditField* pEdit = dynamic_cast<CWsEditField*>(pWindow);
    if (pEdit != nullptr) pEdit->AppendText(wText);
  }
  return TRUE;
}

BOOL CWsLibSendPopupExposeEvent(HWIN hWin, int sendMode) {
  VEZU::CWmWindow* pWindow = CWmLibGetWindow(hWin);
  if (pWindow == nullptr) {
    _SysSaveAssertMsg("hWin = %d\n", (int)hWin);
    REQUIRE_TEXT(FALSE, "pWindowManager->VerifyWindowInstance(hWin)");
    return FALSE;
  }
  if (pWindow->GetWindowType() == WINDOW_TAB) {
    CWsTab* pTab = dynamic_cast<CWsTab*>(pWindow);
    pWindow = pTab != nullptr ? CWmLibGetWindow(pTab->GetPopupHandle()) : nullptr;
    if (pWindow == nullptr) return TRUE;
  }
  const INT32 type = pWindow->GetWindowType();
  if (type == WINDOW_MESSAGEBOX || type == WINDOW_POPUP) {
    CWsPopup* pPopup = dynamic_cast<CWsPopup*>(pWindow);
    if (pPopup != nullptr) pPopup->SetSendExpose(sendMode);
  }
  return TRUE;
}

void CWsLibSetCKeyAction(WsCKeyAction action) { nKeyActions = action; }
WsCKeyAction CWsLibGetCKeyAction() { return nKeyActions; }

void CWsLibSetKeypadLock(int state) { nWsKeyLockStatus = state; }

int CWsLibGetKeypadLock() {
  const int keyLock = KeyGetLockStatus();
  const int touchKeyLock = KeyGetTouchCoverLockStatus();
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsLibGetKeypadLock: WsKeyLockStatus(%d) KeyLock(%d) TouchKeyLock(%d)\n",
                 nWsKeyLockStatus, keyLock, touchKeyLock);
  if (nWsKeyLockStatus == 0) return WS_KEYLOCK_NONE;
  if (keyLock == 1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsLibGetKeypadLock: - WS_KEYLOCK_KEY\n");
    return WS_KEYLOCK_KEY;
  }
  if (touchKeyLock == 1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsLibGetKeypadLock: - WS_KEYLOCK_TOUCHKEY\n");
    return WS_KEYLOCK_TOUCHKEY;
  }
  return WS_KEYLOCK_NONE;
}

int CWsLibGetIndiUpdateScreen() { return FlipIsOpened() ? 0 : 1; }

BOOL CWsLibStartDragDropBitmap(HWIN hWin, WmBitmap* pBitmap, int x, int y) {
  return WmDragDropBeginBitmap(hWin, pBitmap, x, y);
}
BOOL CWsLibStartDragDropRectArea(HWIN hWin, WmRect* pRects, int count, int x, int y) {
  return WmDragDropBeginRectArea(hWin, pRects, count, x, y);
}
BOOL CWsLibStopDragDrop() { return WmDragDropEnd(); }
BOOL CWsLibIsDragDropDragging() { return WmDragDropIsDragging(); }

void CWsLibSetChangeDirectionFlag(BOOL flag) { gChangeFlag = flag; }
BOOL CWsLibGetChangeDirectionFlag() { return gChangeFlag; }
