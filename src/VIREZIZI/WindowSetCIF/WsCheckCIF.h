// The check box's flat functions: creation from a C event map (by
// rectangle or by layout form) and the check box's text, picture, mark,
// alignment and focus look, reached through its window handle. A handle
// that is not a live check box (a radio button is one too) gives FALSE
// without a report.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the check box widget.
#pragma once

#include "CWsCheckButton.h"
#include "WsFunctionFrame.h"

// The check box aligns its text as the push button does.
typedef WsButtonAlignStyle WsCheckAlignStyle;

// The new check box's handle; -1, with the line "WsCreateCheck: Create is
// failed!", when none could be made.
HWIN WsCreateCheck(HWIN hWinParent, WsCheckStyle checkStyle, int rectX, int rectY, int rectW,
                   int rectH, WmEventMapEntry* pEventMap);
HWIN WsCreateCheckForm(HWIN hWinParent, WsCheckStyle checkStyle, int did, int form, int item,
                       WmEventMapEntry* pEventMap);

BOOL WsSetCheckText(HWIN hWin, MCHAR* mszText);
// Copies the text (at most BUTTON_TEXT_LENGTH cells, terminator included).
BOOL WsGetCheckText(HWIN hWin, MCHAR* pmszText);
BOOL WsSetCheckBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap* pbmBitmap);
BOOL WsGetCheckBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap** pbmBitmap);
BOOL WsSetCheck(HWIN hWin, BOOL bCheck);
// The mark into *pbCheck, TRUE; FALSE (and *pbCheck untouched) for a
// handle that is no check box or a null pbCheck.
BOOL WsGetCheck(HWIN hWin, BOOL* pbCheck);
BOOL WsSetCheckAlign(HWIN hWin, WsCheckAlignStyle alignH, WsCheckAlignStyle alignV);
BOOL WsGetCheckAlign(HWIN hWin, WsCheckAlignStyle* pAlignH, WsCheckAlignStyle* pAlignV);
BOOL WsSetCheckFocusNone(HWIN hWin, BOOL bFocusNone);
