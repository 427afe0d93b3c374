// Flat functions of the on-screen keypad pad (CWsVirtualEditPad, and the
// full-screen virtual edit derived from it): create it by handle, link it to
// an application's edit field or edit area, switch its input mode, letter
// mode, language, input type and character set, read its key captions and
// adjust its keypad. They take the window object of the handle as a pad
// without a type check of their own: a handle that names no keypad window
// gives the failure value (FALSE, 0, or -1 for a handle). Only
// WsSetVePadCharacterMode reports a bad handle.
//
// Belongs to the widget set's flat function interface; relies on the pad
// and its layout manager, the code conversion of the text engine and the
// flat-function frame.
#pragma once

#include "CWsVirtualEditPad.h"
#include "WsFunctionFrame.h"

HWIN WsCreateVirtualEditPad(HWIN hWinParent, int virtualEditPadStyle, int rectX, int rectY,
                            int rectW, int rectH, WmEventMapEntry* pEventMap);
HWIN WsCreateVirtualEditPadForm(HWIN hWinParent, int virtualEditPadStyle, int did, int form,
                                int item, WmEventMapEntry* pEventMap);
HWIN WsGetVePadEditWindow(HWIN hVePadWin);
BOOL WsSetVePadEditWindow(HWIN hVePadWin, HWIN hWinEdit);
WsEditInputTypeCategory WsGetVePadLayoutCategory(HWIN hVePadWin);
// Does nothing. TRUE.
BOOL WsSetVePadLayoutCategory(HWIN hVePadWin, WsEditInputTypeCategory inputType, BOOL bEnable);
BOOL WsGetVePadEnableCR(HWIN hVePadWin);
BOOL WsSetVePadEnableCR(HWIN hVePadWin, BOOL bUseCR);
BOOL WsSetVirtualEditPadUserButtonChar(HWIN hWinVE, int buttonID, WsEditInputType inputType,
                                       WsEditInputMode inputMode, MCHAR buttonChar,
                                       WmBitmap* pTitleBitmpap, WmBitmap* pInputBitmap);
BOOL WsSetVirtualEditPadDisabledSymbols(HWIN hWinVE, MCHAR* pmszDisabledSymbols);
BOOL WsDisableVirtualEditPadButton(HWIN hWinVEPad, int buttonID, WsEditInputType inputType,
                                   WsEditInputMode inputMode);
BOOL WsSetVePadInputMode(HWIN hVePadWin, WsEditInputMode inputMode);
BOOL WsGetVePadInputMode(HWIN hVePadWin, WsEditInputMode* pInputMode);
BOOL WsSetVePadInputAlphabetMode(HWIN hVePadWin, WsEditLetterMode letterMode);
BOOL WsGetVePadInputAlphabetMode(HWIN hVePadWin, WsEditLetterMode* pLetterMode);
BOOL WsSetVePadLanguage(HWIN hVePadWin, int lanuguageID);
int WsGetVePadLanguage(HWIN hVePadWin);
BOOL WsSetVePadInputType(HWIN hVePadWin, WsEditInputType inputType);
// 1 after storing the pad's input type.
int WsGetVePadInputType(HWIN hVePadWin, WsEditInputType* pInputType);
// The short name of the pad's language (at most 5 characters and a
// terminator).
BOOL WsGetVePadInputLanguageString(HWIN hVePadWin, char* pLangChar, BOOL bCapital);
// The mode key's caption in the local 8-bit code, never more than 4 bytes.
BOOL WsGetVePadInputModeString(HWIN hVePadWin, char* pInputMethodChar);
BOOL WsIsVePadEnableExitMessageBox(HWIN hWin);
BOOL WsSetVePadEnableExitMessageBox(HWIN hWin, BOOL bUseExitMessageBox);
BOOL WsSetVePadCharacterMode(HWIN hWin, WsEditCharacterMode charMode);
