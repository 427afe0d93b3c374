// The scroll bar's flat functions: creation from a C event map (by
// rectangle or by layout form) and the bar's range, position, thumb,
// colour and fading, reached through its window handle. A handle that is
// not a live scroll bar gives 0 (FALSE) without a report.
//
// Belongs to the widget-set component; relies on the flat-function frame,
// the window manager's screen type and the scroll bar widget.
#pragma once

#include "CWsScrollFactory.h"
#include "WsFunctionFrame.h"

// The new bar's handle; -1, with the line "WsCreateScroll: Create is
// failed!", when none could be made.
HWIN WsCreateScroll(HWIN hWinParent, int scrollStyle, int rectX, int rectY, int rectW, int rectH,
                    WmEventMapEntry* pEventMap);
HWIN WsCreateScrollForm(HWIN hWinParent, int scrollStyle, int did, int form, int item,
                        WmEventMapEntry* pEventMap);

BOOL WsSetScrollRange(HWIN hWin, int posMin, int posMax, int amountView, int amountData);
BOOL WsGetScrollRange(HWIN hWin, int* pPosMin, int* pPosMax);
BOOL WsSetScrollPos(HWIN hWin, int posScroll);
int WsGetScrollPos(HWIN hWin);
BOOL WsSetScrollthumbPos(HWIN hWin, int posMin, int posMax);
BOOL WsGetScrollthumbPos(HWIN hWin, int* pPosMin, int* pPosMax);
BOOL WsSetScrollColor(HWIN hWin, COLOR color);
// The default colours again; on a touch screen the bar keeps its colours
// and the answer is FALSE.
BOOL WsSetScrollDefaultColor(HWIN hWin);

// ---- Fading ----
BOOL WsScrollFadeInEffect(HWIN hWin);
BOOL WsScrollFadeOutEffect(HWIN hWin);
BOOL WsScrollFadeOutTimerRelease(HWIN hWin);
BOOL WsScrollReadBackground(HWIN hWin);
BOOL WsScrollDrawBackground(HWIN hWin);
BOOL WsSetScrollFadeInEffect(HWIN hWin, BOOL bFadeIn);
