// Flat functions of the full-screen virtual edit (CWsVirtualEdit): create it
// by handle, give it another editor, read and set its text and adjust its
// keypad (user buttons, disabled symbols and buttons, enter key, exit
// question). They take the window object of the handle as the virtual edit
// without a type check of their own: a handle that names no keypad window
// gives the failure value (FALSE, 0, or -1 for a handle).
//
// Belongs to the widget set's flat function interface; relies on the
// virtual edit and its layout manager and the flat-function frame.
#pragma once

#include "CWsVirtualEdit.h"
#include "WsFunctionFrame.h"

HWIN WsCreateVirtualEdit(HWIN hWinParent, int virtualEditStyle, int rectX, int rectY, int rectW,
                         int rectH, WmEventMapEntry* pEventMap);
HWIN WsCreateVirtualEditForm(HWIN hWinParent, int virtualEditStyle, int did, int form, int item,
                             WmEventMapEntry* pEventMap);
// Does nothing. TRUE.
BOOL WsSetVeEventMap(HWIN hVeWin, WmEventMapEntry* pEventMap);
HWIN WsGetVeEditWindow(HWIN hVeWin);
BOOL WsSetVeEditWindow(HWIN hVeWin, int winType, int EditStyle, int rectX, int rectY, int rectW,
                       int rectH);
BOOL WsSetVeEditWindowForm(HWIN hVeWin, int winType, int EditStyle, int did, int form, int item);
WsEditInputTypeCategory WsGetVeLayoutCategory(HWIN hVeWin);
// Does nothing. TRUE.
BOOL WsSetVeLayoutCategory(HWIN hVeWin, WsEditInputTypeCategory inputType, BOOL bEnable);
BOOL WsGetVeEditText(HWIN hWin, MCHAR* pmszTextBuf, int length);
BOOL WsSetVeEditText(HWIN hWin, MCHAR* mszData);
int WsGetVeEditTextLength(HWIN hWin);
BOOL WsGetVeEnableCR(HWIN hWin);
BOOL WsSetVeEnableCR(HWIN hWin, BOOL bUseCR);
// These three give FALSE for a handle without a window or a keypad without
// a layout manager.
BOOL WsSetVirtualEditUserButtonChar(HWIN hWinVE, int buttonID, WsEditInputType inputType,
                                    WsEditInputMode inputMode, MCHAR buttonChar,
                                    WmBitmap* pTitleBitmpap, WmBitmap* pInputBitmap);
BOOL WsSetVirtualEditDisabledSymbols(HWIN hWinVE, MCHAR* pmszDisabledSymbols);
BOOL WsDisableVirtualEditButton(HWIN hWinVE, int buttonID, WsEditInputType inputType,
                                WsEditInputMode inputMode);
BOOL WsIsVeEnableExitMessageBox(HWIN hWin);
BOOL WsSetVeEnableExitMessageBox(HWIN hWin, BOOL bUseExitMessageBox);
