// The widget set's library-level flat functions: screen effects, the
// system colour scheme and bitmap folders, the profile defaults, screen
// modes, the C key's action, phone-number hyphens, window look-ups, the
// keypad lock, screen turning and drag and drop. Each forwards to the
// widget library (or does nothing where the handset has no such thing) and
// answers what the library answers; none checks a handle itself.
//
// Belongs to the widget-set component; relies on the widget library's
// start, colour, effect and rotation functions.
#pragma once

#include "CWsWinSet.h"
#include "CWsWinSetEffect.h"

// ---- Screen effects ----
BOOL WsSetScreenEffect();
BOOL WsSetScreenEffectEx(HWIN hWin);
BOOL WsSetScreenEffectEx2(HWIN hWin);
BOOL WsRemoveScreenEffect();
BOOL WsShowEffectWindow(HWIN hWin, WsEffect effect, WsEffectStatus startup);
BOOL WsShowEffectWindowEx(HWIN hWin, WsEffect effect, WsEffectStatus startup, void* pOverlayImg);
BOOL WsDisableEffectWindowOnce();
BOOL WsEnableEffectWindow();

// ---- System colour scheme and bitmap folders ----
BOOL WsSetSystemColor(WsSystemColor systemColor);
WsSystemColor WsGetSystemColor();
BOOL WsSetSystemColorTable(WsSystemColor systemColor);
WsSystemColor WsGetSystemColorTable();
BOOL WsSetSystemColorBitmap(WsSystemColor systemColor);
WsSystemColor WsGetSystemColorBitmap();
BOOL WsSetSystemColorBitmapByPath(char* szSystemBitmapPath);
BOOL WsGetSystemColorBitmapByPath(char* pSzSystemBitmapPath);
BOOL WsSetDefaultColorBitmap(WsSystemColor systemColor);
WsSystemColor WsGetDefaultColorBitmap();
BOOL WsSetDefaultColorBitmapByPath(char* szDefaultBitmapPath);
BOOL WsGetDefaultColorBitmapByPath(char* pSzDefaultBitmapPath);
COLOR WsGetSysColor(int idx);

// ---- Library state ----
void _WsSetDefaultlValue();
COLOR* WsGetWindowMainBuffer(HWIN hWin);
void _WsSetTextInfo(UINT32 code, char* szArg);
WsMainScreenMode WsGetMainScreenMode();
WsSubScreenMode WsGetSubScreenMode();
BOOL WsSendPopupExposeEvent(HWIN hWin, int iSendMode);
WsCKeyAction WsGetCKeyAction();
BOOL WsSetCKeyAction(WsCKeyAction action);
int WsGetKeypadLock();
BOOL WsSetKeypadLock(int state);

// ---- Phone numbers ----
BOOL _WsSetHyphen(MCHAR* pmszOutput, int outBufSize, MCHAR* mszInput);
BOOL _WsRemoveHyphen(MCHAR* pmszOutput, int outBufSize, MCHAR* mszInput);
BOOL _WsIsPhoneNumber(MCHAR* mszInput);
inline BOOL WsSetHyphen(MCHAR* pmszOutput, int outBufSize, MCHAR* mszInput) {
  return _WsSetHyphen(pmszOutput, outBufSize, mszInput);
}
inline BOOL WsRemoveHyphen(MCHAR* pmszOutput, int outBufSize, MCHAR* mszInput) {
  return _WsRemoveHyphen(pmszOutput, outBufSize, mszInput);
}
inline BOOL WsIsPhoneNumber(MCHAR* mszInput) { return _WsIsPhoneNumber(mszInput); }

// ---- Window look-ups ----
HWIN WsGetChildWindow(HWIN hWin);
HWIN WsGetContainerWindow(HWIN hWin);
HWIN WsFindWindowByType(HWIN hWinRef, int iWinType, WsFindWindowOrder iOrder);

// ---- Screen direction ----
// The whole-screen turns do nothing here (a main window turns on its own,
// below); TRUE.
BOOL WsSetHorizontalScreen(HWIN hWinMain, WmScreen screen, BOOL bShow);
BOOL WsSetVerticalScreen(HWIN hWinMain, WmScreen screen, BOOL bShow);
BOOL WsSetHorizontalReverseScreen(HWIN hWinMain, WmScreen screen, BOOL bShow);
BOOL WsSetVerticalUpsideDownScreen(HWIN hWinMain, WmScreen screen, BOOL bShow);
BOOL WsSetHorizontalMainWindow(HWIN hWin, WmScreen screen, BOOL bShow);
BOOL WsSetVerticalMainWindow(HWIN hWin, WmScreen screen, BOOL bShow);

// ---- Drag and drop ----
// Start dragging a bitmap, or rectangles of a window, from a point; the
// window core's answer (FALSE while another drag runs).
BOOL WsStartDragDropBitmap(HWIN hWin, WmBitmap* pbmBitmap, int posX, int posY);
BOOL WsStartDragDropRectArea(HWIN hWin, const WmRect* prcList, int rcCnt, int posX, int posY);
void WsStopDragDrop();
void WsSetDragDropCursorPos(int x, int y);  // does nothing
BOOL WsIsDragDropDragging();
