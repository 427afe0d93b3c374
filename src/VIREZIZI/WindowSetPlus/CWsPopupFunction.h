// The flat widget functions the popup family calls and offers: the main
// window that owns a window, whether a main window shows a soft-key bar,
// the topmost application main window of a screen, the main window's fade
// switch and a popup's closing expose mode. Each checks the handle, finds
// the object and calls its method.
//
// Relies on the main window and the popup.
#pragma once

#include "WsWidget.h"

// The main window that owns hWin (hWin itself when it is one); -1 when
// none.
HWIN WsGetMainWindow(HWIN hWin);
// TRUE when hWinMain is a main window that shows a soft-key bar.
BOOL WsHasMainSoftKey(HWIN hWinMain);
// The topmost main window under the current application root of the
// screen (priority-popup main windows are under their own root); -1 when
// none. The caller's file and line are logged.
HWIN _WsGetTopmostAppMainWindowByZOrder(WmScreen screen, char* szFileName, int nLine);
#define WsGetTopmostAppMainWindowByZOrder(screen) \
  _WsGetTopmostAppMainWindowByZOrder((screen), (char*)__FILE__, __LINE__)
// The main window's fade switch; FALSE when hWinMain is no main window.
BOOL WsSetMainFadeEffect(HWIN hWinMain, BOOL bFade);
// Whether the popup sends an expose event to the windows below when it
// goes away (WsPopupSendExposeMode); FALSE when hWin is no popup.
BOOL WsSetPopupExposeEvent(HWIN hWin, int mode);
