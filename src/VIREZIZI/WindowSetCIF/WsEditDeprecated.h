// Functions of an older on-screen keypad and editor interface that the
// widget set keeps for callers: none checks or uses its arguments, none
// makes a window; each answers a fixed value (0, 1 or -1 as noted).
//
// Belongs to the widget-set component; relies on the editor's types only.
#pragma once

#include "CWsEdit.h"
#include "WsEditCIF.h"
#include "WsFunctionFrame.h"

// The soft keys of the older keypad.
typedef int WsVKeypadSoftKeyID;

// ---- Answering 0 ----
int WsGetVirtualKeypadTextLength(HWIN hWin);
BOOL WsGetVirtualKeypadText(HWIN hWin, MCHAR* pmszData, int length);
BOOL WsEnableVirtualKeypadSoftKey(HWIN hWinVirtualKeypad, WsVKeypadSoftKeyID softKeyID,
                                  BOOL bEnable);
BOOL WsSetVirtualKeypadCursorPos(HWIN hWin, int cursorPos);
int WsGetVirtualKeypadCursorPos(HWIN hWin);
int WsGetVirtualKeypadLimitLength(HWIN hWin);
BOOL WsDisableVirtualKeypadUserButton(HWIN hWin, int buttonID, int inputModeRange, BOOL bDisable);
BOOL WsSetVirtualKeypadUserButtonChar(HWIN hWin, int buttonID, int inputModeRange, MCHAR buttonChar,
                                      WmBitmap* pTitleBitmap, WmBitmap* pInputBitmap,
                                      BOOL bDspButtonID);
HWIN WsGetEditAreaVirtualKeypadWindow(HWIN hWin);

// ---- Answering 1 (TRUE) ----
BOOL WsEnableEditAreaUCExternNaviFunction(HWIN hWin, BOOL bEnable);
BOOL _WsSetEditFieldVirtualKeypadWindow(HWIN hWin, HWIN hWinVirtualKeypad, BOOL bOnVirtualKeypad);
BOOL WsDisableEditFieldVirtualKeypad(HWIN hWin, BOOL bDisable);
BOOL WsEnableEditFieldVirtualKeypadExitPopup(HWIN hWin, BOOL bEnableExitPopup);
// Stores nothing.
BOOL WsGetVirtualKeypadInputMode(HWIN hWin, WsEditInputMode* pInputMode);
BOOL WsSetEditfieldPageOff(HWIN hWin);
BOOL WsSetEditfieldPage(HWIN hWin, int curPageNum, int totalPageNum);
BOOL _WsSetEditAreaVirtualKeypadWindow(HWIN hWin, HWIN hWinVirtualKeypad, BOOL bOnVirtualKeypad);
BOOL WsDisableEditAreaVirtualKeypad(HWIN hWin, BOOL bDisable);
// Makes no window: the 1 is not a window handle.
HWIN WsCreateVirtualKeypad(HWIN hWinParent, int virtualKeypadStyle, int rectX, int rectY, int rectW,
                           int rectH, WmEventMapEntry* pEventMap, HWIN hWinOriginalEdit);
BOOL WsEnableVirtualKeypadUserBottonTouchNotify(HWIN hWin, int buttonID, int inputModeRange,
                                                BOOL bSendNotify, int userParam);
BOOL WsSetVirtualKeypadInputMode(HWIN hWin, WsEditInputMode inputMode);
BOOL WsSetVirtualKepadText2OrgEditFlag(HWIN hWinVirtualKeypad, BOOL bEnable);
BOOL WsSetVirtualKeypadText(HWIN hWin, MCHAR* mszData);
BOOL WsSetVirtualKepadEventMap(HWIN hWinVirtualKeypad, WmEventMapEntry* pEventMap);
BOOL WsClearVirtualKeypadText(HWIN hWin);
BOOL WsSetVirtualKeypadTitle(HWIN hWinVirtualKeypad, MCHAR* pmszTitle);
BOOL WsSetVirtualKeypadLimitLength(HWIN hWin, int length);
BOOL WsSetEditAreaDBTouchVKFlag(HWIN hWin, BOOL bEnable);
BOOL WsGetEditAreaDBTouchVKFlag(HWIN hWin);
// Stores nothing.
BOOL _WsGetEditInfo(HWIN hWin, WsEditInfo** pEditInfo);

// ---- Answering -1 ----
HWIN WsGetEditFieldVirtualKeypadWindow(HWIN hWin);
