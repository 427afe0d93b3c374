// The widget set's library-level flat functions (WsWinSetFunction.h): each
// forwards its arguments unchanged to the widget library.
//
// Belongs to the widget-set component; relies on the widget library's
// start, colour, effect and rotation functions.
#include "WsWinSetFunction.h"

#include "CWsRotate.h"

BOOL WsSetScreenEffect() { return CWsLibSetScreenEffect(); }
BOOL WsSetScreenEffectEx(HWIN hWin) { return CWsLibSetScreenEffectEx(hWin); }
BOOL WsSetScreenEffectEx2(HWIN hWin) { return CWsLibSetScreenEffectEx2(hWin); }
BOOL WsRemoveScreenEffect() { return CWsLibRemoveScreenEffect(); }
BOOL WsShowEffectWindow(HWIN hWin, WsEffect effect, WsEffectStatus startup) {
  return CWsLibShowEffectWindow(hWin, effect, startup);
}
BOOL WsShowEffectWindowEx(HWIN hWin, WsEffect effect, WsEffectStatus startup, void* pOverlayImg) {
  return CWsLibShowEffectWindowEx(hWin, effect, startup, pOverlayImg);
}
BOOL WsDisableEffectWindowOnce() { return CWsLibDisableEffectWindowOnce(); }
BOOL WsEnableEffectWindow() { return CWsLibEnableEffectWindow(); }

BOOL WsSetSystemColor(WsSystemColor systemColor) { return CWsLibSetSystemColor(systemColor); }
WsSystemColor WsGetSystemColor() { return CWsLibGetSystemColor(); }
BOOL WsSetSystemColorTable(WsSystemColor systemColor) {
  return CWsLibSetSystemColorTable(systemColor);
}
WsSystemColor WsGetSystemColorTable() { return CWsLibGetSystemColorTable(); }
BOOL WsSetSystemColorBitmap(WsSystemColor systemColor) {
  return CWsLibSetSystemColorBitmap(systemColor);
}
WsSystemColor WsGetSystemColorBitmap() { return CWsLibGetSystemColorBitmap(); }
BOOL WsSetSystemColorBitmapByPath(char* szSystemBitmapPath) {
  return CWsLibSetSystemColorBitmapByPath(szSystemBitmapPath);
}
BOOL WsGetSystemColorBitmapByPath(char* pSzSystemBitmapPath) {
  return CWsLibGetSystemColorBitmapByPath(pSzSystemBitmapPath);
}
BOOL WsSetDefaultColorBitmap(WsSystemColor systemColor) {
  return CWsLibSetDefaultColorBitmap(systemColor);
}
WsSystemColor WsGetDefaultColorBitmap() { return CWsLibGetDefaultColorBitmap(); }
BOOL WsSetDefaultColorBitmapByPath(char* szDefaultBitmapPath) {
  return CWsLibSetDefaultColorBitmapByPath(szDefaultBitmapPath);
}
BOOL WsGetDefaultColorBitmapByPath(char* pSzDefaultBitmapPath) {
  return CWsLibGetDefaultColorBitmapByPath(pSzDefaultBitmapPath);
}
COLOR WsGetSysColor(int idx) { return CWsLibGetSysColor(idx); }

void _WsSetDefaultlValue() { CWsLibSetDefaultlValue(); }
COLOR* WsGetWindowMainBuffer(HWIN hWin) { return CWsLibGetWindowMainBuffer(hWin); }
void _WsSetTextInfo(UINT32 code, char* szArg) { CWsLibSetTextInfo((int)code, szArg); }
WsMainScreenMode WsGetMainScreenMode() { return CWsLibGetMainScreenMode(); }
WsSubScreenMode WsGetSubScreenMode() { return CWsLibGetSubScreenMode(); }
BOOL WsSendPopupExposeEvent(HWIN hWin, int iSendMode) {
  return CWsLibSendPopupExposeEvent(hWin, iSendMode);
}
WsCKeyAction WsGetCKeyAction() { return CWsLibGetCKeyAction(); }
BOOL WsSetCKeyAction(WsCKeyAction action) {
  CWsLibSetCKeyAction(action);
  return TRUE;
}
int WsGetKeypadLock() { return CWsLibGetKeypadLock(); }
BOOL WsSetKeypadLock(int state) {
  CWsLibSetKeypadLock(state);
  return TRUE;
}

BOOL _WsSetHyphen(MCHAR* pmszOutput, int outBufSize, MCHAR* mszInput) {
  return CWsLibSetHyphen(pmszOutput, outBufSize, mszInput);
}
BOOL _WsRemoveHyphen(MCHAR* pmszOutput, int outBufSize, MCHAR* mszInput) {
  return CWsLibRemoveHyphen(pmszOutput, outBufSize, mszInput);
}
BOOL _WsIsPhoneNumber(MCHAR* mszInput) { return CWsLibIsPhoneNumber(mszInput); }

HWIN WsGetChildWindow(HWIN hWin) { return CWsLibGetChildWindow(hWin); }
HWIN WsGetContainerWindow(HWIN hWin) { return CWsLibGetContainerWindow(hWin); }
HWIN WsFindWindowByType(HWIN hWinRef, int iWinType, WsFindWindowOrder iOrder) {
  return CWsLibFindWindowByType(hWinRef, iWinType, iOrder);
}

BOOL WsSetHorizontalScreen(HWIN, WmScreen, BOOL) { return TRUE; }
BOOL WsSetVerticalScreen(HWIN, WmScreen, BOOL) { return TRUE; }
BOOL WsSetHorizontalReverseScreen(HWIN, WmScreen, BOOL) { return TRUE; }
BOOL WsSetVerticalUpsideDownScreen(HWIN, WmScreen, BOOL) { return TRUE; }
BOOL WsSetHorizontalMainWindow(HWIN hWin, WmScreen screen, BOOL bShow) {
  return CWsRotate::SetHorizontalMainWindow(hWin, screen, bShow);
}
BOOL WsSetVerticalMainWindow(HWIN hWin, WmScreen screen, BOOL bShow) {
  return CWsRotate::SetVerticalMainWindow(hWin, screen, bShow);
}

BOOL WsStartDragDropBitmap(HWIN hWin, WmBitmap* pbmBitmap, int posX, int posY) {
  return CWsLibStartDragDropBitmap(hWin, pbmBitmap, posX, posY);
}
BOOL WsStartDragDropRectArea(HWIN hWin, const WmRect* prcList, int rcCnt, int posX, int posY) {
  // The library hands the rectangles to the window core, which only reads them.
  return CWsLibStartDragDropRectArea(hWin, const_cast<WmRect*>(prcList), rcCnt, posX, posY);
}
void WsStopDragDrop() { CWsLibStopDragDrop(); }
void WsSetDragDropCursorPos(int, int) {}
BOOL WsIsDragDropDragging() { return CWsLibIsDragDropDragging(); }
