// The combo box's flat functions: an edit text with a drop-down list, a
// title with bitmaps and an optional progress bar (CWsComboBox). Apart from
// the create functions each takes the box's handle first and answers its
// failure value, FALSE (-1 for a count, an index, a width, a height, a font
// or a handle), without a report when the handle is not a live combo box.
// Those functions are the rows of WsComboBoxCIFTable.h, which states the
// check, the failure value and the call of each.
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame, the combo box and the resource manager's forms.
#pragma once

#include "CWsComboBox.h"
#include "CWsEdit.h"
#include "WsComboBoxCIFTable.h"
#include "WsFunctionFrame.h"

// ---- Creation ----
// A combo box whose drop-down list shows iMaxDropLineCount lines; the
// handle, or -1 (with the line "WsCreateComboBox: Create is failed!").
HWIN WsCreateComboBox(HWIN hWinParent, int style, int iMaxDropLineCount, int rectX, int rectY,
                      int rectW, int rectH, WmEventMapEntry* pEventMap);
// The same at the rectangle of a layout form's item, bound to that form.
HWIN WsCreateComboBoxForm(HWIN hWinParent, int style, int iMaxDropLineCount, int did, int form,
                          int item, WmEventMapEntry* pEventMap);

// ---- Box, title, edit text, drop list, items, progress bar, and the
// functions this combo box does not offer (WsComboBoxCIFTable.h) ----
WS_COMBOBOX_CIF_LIST(WS_CIF_DECLARE_CALL)
WS_COMBOBOX_CIF_FIXED_LIST(WS_CIF_DECLARE_FIXED)
WS_COMBOBOX_CIF_CUSTOM_LIST(WS_CIF_DECLARE_CUSTOM)
