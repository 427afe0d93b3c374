// The progress bar's flat functions: creation from a C event map (by
// rectangle or by layout form) and the bar's range, position, step, texts
// and colours, reached through its window handle. A handle that is not a
// live progress bar gives the failure value (FALSE, or -1 where a number
// is answered) without a report.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the progress bar widget.
#pragma once

#include "CWsProgress.h"
#include "WsFunctionFrame.h"

// The new bar's handle; -1, with the line "WsCreateProgress: Create is
// failed!", when none could be made.
HWIN WsCreateProgress(HWIN hWinParent, int progressStyle, int rectX, int rectY, int rectW,
                      int rectH, WmEventMapEntry* pProgressEventMap);
HWIN WsCreateProgressForm(HWIN hWinParent, int progressStyle, int did, int form, int item,
                          WmEventMapEntry* pProgressEventMap);

int WsSetProgressStep(HWIN hWin, int step);
int WsStepProgress(HWIN hWin);
BOOL WsSetProgressRange(HWIN hWin, int posMin, int posMax);
BOOL WsGetProgressRange(HWIN hWin, int* pPosMin, int* pPosMax);
BOOL WsSetProgressPos(HWIN hWin, int posCur);
int WsGetProgressPos(HWIN hWin);
BOOL WsSetProgressText(HWIN hWin, WsProgressTextPos textPos, MCHAR* mszText);

// ---- Colours ----
BOOL WsSetProgressFGColor(HWIN hWin, COLOR color);
BOOL WsSetProgressBGColor(HWIN hWin, COLOR color);
BOOL WsSetProgressFGColorEx(HWIN hWin, COLOR color, int opacity);
BOOL WsSetProgressBGColorEx(HWIN hWin, COLOR color, int opacity);
BOOL WsSetProgressBorderColorEx(HWIN hWin, COLOR color, int opacity);
BOOL WsSetProgressLeftTextColor(HWIN hWin, COLOR color);
BOOL WsSetProgressCenterTextColor(HWIN hWin, COLOR color);
BOOL WsSetProgressCenterTextOutlineColor(HWIN hWin, COLOR color);
BOOL WsSetProgressRightTextColor(HWIN hWin, COLOR color);
BOOL WsSetProgressTextColor(HWIN hWin, WsProgressTextPos textPos, COLOR color, int opacity);
