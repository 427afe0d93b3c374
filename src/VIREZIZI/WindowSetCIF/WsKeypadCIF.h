// The touch keypad's flat functions: creation from a C event map (by
// rectangle or by layout form, with the window that receives the keypad's
// notifications) and its keys' captions, pictures, colours, fonts, places,
// enabling and key codes, reached through the keypad's window handle. A
// handle that is not a live keypad gives FALSE (KEYPAD_MAX_STYLE for its
// style) without a report.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the touch keypad widget.
#pragma once

#include "CWsKeypad.h"
#include "WsFunctionFrame.h"

// The new keypad's handle; -1, with the line "WsCreateKeypad: Create is
// failed!", when none could be made.
HWIN WsCreateKeypad(HWIN hWinParent, int keypadKeyStyle, int rectX, int rectY, int rectW, int rectH,
                    WmEventMapEntry* pEventMap, HWIN hWinOwner);
// The same in a layout form's item; 0 (not -1) when none could be made.
HWIN WsCreateKeypadForm(HWIN hWinParent, int keypadkeyStyle, int did, int form, int item,
                        WmEventMapEntry* pEventMap, HWIN hWinOwner);

// ---- Keys ----
BOOL WsSetKeypadButtonInfo(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex, MCHAR* titleChar,
                           MCHAR* contentsChar, WmBitmap* pTitleBitmap, WmBitmap* pSelTitleBitmap,
                           WmBitmap* pContentsBitmap, WmBitmap* pSelContentsBitmap);
BOOL WsSetKeypadButtonTextColor(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                COLOR titleContentsColor, BOOL bTitle);
BOOL WsSetKeypadButtonTextSelectedColor(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                        COLOR selTitleContentsColor, BOOL bTitle);
BOOL WsSetKeypadButtonTextFont(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                               HFNT hTitleContentsFont, BOOL bTitle);
BOOL WsSetKeypadButtonTextSelectedFont(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                       HFNT hSelTitleContentsFont, BOOL bTitle);
BOOL WsSetKeypadButtonContentsRect(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                   WmRect rcTitleContentsRect, BOOL bTitle);
BOOL WsSetKeypadButtonContentsSelectedRect(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                           WmRect rcSelTitleContentsRect, BOOL bTitle);
BOOL WsSetKeypadButtonEnabled(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex, BOOL bEnabled);
BOOL WsSetKeypadButtonRetKeyEvent(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                  int retKeyEvent);

// ---- The keypad ----
BOOL WsKeypadKeySelectedButtonUnSelect(HWIN hWin);
BOOL WsKeypadKeyEnableWindow(HWIN hWin, BOOL bEnable);
// The keypad's layout; KEYPAD_MAX_STYLE for a handle that is no keypad.
WsKeypadKeyStyle WsGetKeypadKeyStyle(HWIN hWin);
