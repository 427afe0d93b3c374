// The flat functions of the time editor (CWsEditTime): time, date and
// number-row editors created and driven by window handle. Every function
// but the create functions takes the editor's handle first and answers
// FALSE, touching nothing (out-arguments included), when the handle is not
// a live time editor.
//
// Belongs to the widget-set component's flat interface; relies on the
// flat-function frame, the time editor and the resource manager's forms.
#pragma once

#include "CWsEditTime.h"
#include "WsFunctionFrame.h"

// ---- Creation ----
// The new editor's handle, or -1 (with a debug line) when none was made.
HWIN WsCreateEditTime(HWIN hWinParent, int editTimeStyle, int rectX, int rectY, int rectW,
                      int rectH, WmEventMapEntry* pEventMap);
// A number-row editor of fieldNumber fields; pFieldDigitNumber is not used.
HWIN WsCreateEditTimeEx(HWIN hWinParent, int editTimeStyle, int rectX, int rectY, int rectW,
                        int rectH, int fieldNumber, int* pFieldDigitNumber,
                        WmEventMapEntry* pEventMap);
// In a form item measured under the parent; the handle, or 0 (with an
// ASSERT report) when no editor was made.
HWIN WsCreateEditTimeForm(HWIN hWinParent, int editTimeStyle, int did, int form, int item,
                          WmEventMapEntry* pEventMap);
// At the form item's own coordinates (not measured under the parent); the
// handle, or 0 when no editor was made or the form has no such item.
HWIN WsCreateEditTimeExForm(HWIN hWinParent, int editTimeStyle, int did, int form, int item,
                            int fieldNumber, int* pFieldDigitNumber, WmEventMapEntry* pEventMap);

// ---- Values, ranges, title and look ----
BOOL WsSetEditTimeValue(HWIN hWin, WsEditTimeValue style, int value);
BOOL WsGetEditTimeValue(HWIN hWin, WsEditTimeValue style, int* pValue);
BOOL WsSetEditTimeTitle(HWIN hWin, MCHAR* mszTitle);
BOOL WsGetEditTimeTitle(HWIN hWin, MCHAR* pmszTitle);
BOOL WsSetEditTimeByPosition(HWIN hWin, int posField, int value);
BOOL WsGetEditTimeByPosition(HWIN hWin, int posField, int* pValue);
BOOL WsSetEditTimeRangeByPosition(HWIN hWin, int posField, int minValue, int maxValue);
BOOL WsSetEditTimeValueRange(HWIN hWin, WsEditTimeValue field, int minValue, int maxValue);
BOOL WsSetEditTimeBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptFocused,
                         WmBitmap* pbmFocused);
BOOL WsSetEditTimeLeftTitleWidth(HWIN hWin, int width);
BOOL WsGetEditTimeLeftTitleWidth(HWIN hWin, int* pWidth);
BOOL WsSetEditTimeYearRange(HWIN hWin, int minYear, int maxYear);
BOOL WsGetEditTimeYearRange(HWIN hWin, int* pMinYear, int* pMaxYear);
BOOL WsSetEditTimeSeparatorChar(HWIN hWin, MCHAR mszSeparator);
BOOL WsGetEditTimeSeparatorChar(HWIN hWin, MCHAR* mszSeparator);
BOOL WsSetEditTimeInputPosition(HWIN hWin, WsEditTimeValue selection, int value, BOOL bZeroPadding);
BOOL WsSetEditTimeCurrentPosition(HWIN hWin, WsEditTimeValue selection);
BOOL WsEditTimeIsEditingMode(HWIN hWin);
// The window that takes the focus when navigation leaves the editor.
BOOL _WsSetFocusRelayTarget(HWIN hWin, HWIN hWinFocusRelayTarget);
