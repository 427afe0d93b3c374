// The radio button's flat functions: creation from a C event map (by
// rectangle or by layout form), the button's text, pictures, selection,
// slide look and alignment through its handle, and the group functions,
// which take the parent window and work on its radio children. A handle
// that is not a live radio button (or a parent without radio children)
// gives FALSE without a report.
//
// Belongs to the widget-set component; relies on the flat-function frame,
// the window manager's window tree and the radio button widget.
#pragma once

#include "CWsRadioButton.h"
#include "WsFunctionFrame.h"

// The radio button aligns its text as the push button does.
typedef WsButtonAlignStyle WsRadioAlignStyle;

// The new radio button's handle; -1, with the line "WsCreateRadio: Create
// is failed!", when none could be made.
HWIN WsCreateRadio(HWIN hWinParent, WsRadioStyle radioStyle, int radioID, int rectX, int rectY,
                   int rectW, int rectH, WmEventMapEntry* pEventMap);
HWIN WsCreateRadioForm(HWIN hWinParent, WsRadioStyle radioStyle, int radioID, int did, int form,
                       int item, WmEventMapEntry* pEventMap);

BOOL WsSetRadioText(HWIN hWin, MCHAR* mszText);
// Copies the text (at most BUTTON_TEXT_LENGTH cells, terminator included).
BOOL WsGetRadioText(HWIN hWin, MCHAR* pmszText);
BOOL WsSetRadioBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptFocused,
                      WmBitmap* pbmFocused);
BOOL WsGetRadioBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap** pbmNormal, WmPoint* pptFocused,
                      WmBitmap** pbmFocused);
BOOL WsSetRadio(HWIN hWin, BOOL bSelect);
// The selection into *pbSelect, TRUE; FALSE (and *pbSelect untouched) for
// a handle that is no radio button or a null pbSelect.
BOOL WsGetRadio(HWIN hWin, BOOL* pbSelect);
BOOL WsSetRadioSlideState(HWIN hWin, BOOL bSlide);
BOOL WsSetRadioAlign(HWIN hWin, WsRadioAlignStyle alignH, WsRadioAlignStyle alignV);
BOOL WsGetRadioAlign(HWIN hWin, WsRadioAlignStyle* pAlignH, WsRadioAlignStyle* pAlignV);

// ---- Groups: the radio children of hWinParent ----
// Each is the group operation of the parent's first radio child (in
// creation order), which works on every radio child of the group; FALSE
// when the parent has no radio child.
BOOL WsSetRadioGroup(HWIN hWinParent, int groupID, int minID, int maxID, int selectID);
BOOL WsGetSelectedRadioID(HWIN hWinParent, int* pSelectID);
BOOL WsDrawRadioGroup(HWIN hWinParent, int groupID);
BOOL WsShowRadioGroup(HWIN hWinParent, int groupID);
