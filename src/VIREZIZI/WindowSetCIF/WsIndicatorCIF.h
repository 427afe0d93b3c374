// The indicator bar's flat functions: the main window's indicator icon
// colours and its overlay-keypad label (CWsIndicator.h), the
// message-status record (WsIndicatorStatus.h), and the functions of the
// indicator's input-mode picture, usable area and background colour, which
// this handset's indicator does not offer and which answer TRUE without
// doing anything.
//
// Belongs to the widget-set component; relies on the main window and its
// indicator bar, and on the indicator's message-status store.
#pragma once

#include "CWsIndicator.h"
#include "CWsMain.h"
#include "WsIndicatorStatus.h"

// Nothing to make or free: the indicator comes with its main window.
void WsCreateMainIndicator();
void WsDestroyMainIndicator();

// ---- Without effect here: each TRUE, nothing changed ----
BOOL WsSetMainIndicatorInputMode(HWIN hWinMain, WmBitmap* pbmInputMode);
BOOL WsShowMainIndicatorInputMode(HWIN hWinMain);
BOOL WsDrawMainIndicatorInputMode(HWIN hWinMain);
BOOL WsShowIndicatorInputMode(HWIN hWinMain);
BOOL WsDrawIndicatorInputMode(HWIN hWinMain);
// *pRect is left as it is.
BOOL WsGetIndicatorUsableRect(HWIN hWinMain, WmRect* pRect);
BOOL WsGetMainIndicatorUsableRect(HWIN hWinMain, WmRect* pRect);
BOOL WsIndicatorSetBGColor(HWIN hIndiWin, COLOR BgColor, int Opacity);

// The icon colours of the indicator of the main window hMainWin: FALSE
// when hMainWin is no main window; TRUE when it has no indicator; else
// the indicator's answer.
BOOL WsIndicatorSetIconColor(HWIN hMainWin, COLOR32 IconColor, COLOR32 IconColorBG, int Opacity);
