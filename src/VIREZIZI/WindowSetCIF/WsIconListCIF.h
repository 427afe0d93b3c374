// The icon list's flat functions: a grid or strip of icons with texts and
// check, radio and number marks (CWsIconList), and its wheel form, a single
// row turned one item at a time (CWsIconListWheel, style
// ICONLIST_STYLE_WHEELLIST). Apart from the create functions each takes
// the list's handle first and answers FALSE (-1 for a count, an index or a
// position) without a report when the handle is not a live icon list, or,
// for the wheel-form functions, not a wheel icon list. Those functions are
// the rows of WsIconListCIFTable.h, which states the check, the failure
// value and the call of each.
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame, the icon list and its wheel form.
#pragma once

#include "CWsEdit.h"
#include "CWsIconListWheel.h"
#include "WsFunctionFrame.h"
#include "WsIconListCIFTable.h"

// The window style of an icon list: exactly one ICONLIST_STYLE_ value.
typedef INT32 WsIconListStyle;
// The order in which items are drawn; the list always draws in index
// order, so the value is accepted and not kept.
typedef INT32 WsIconListItemDrawOrder;

// ---- Creation ----
// Checks the parent, that the style is a single one of the icon list's
// styles and that the size is not empty (each a REQUIRE report and -1),
// then makes a wheel icon list for ICONLIST_STYLE_WHEELLIST, else an icon
// list. The handle, or -1.
HWIN WsCreateIconList(HWIN hWinParent, WsIconListStyle iconListStyle, int rectX, int rectY,
                      int rectW, int rectH, WmEventMapEntry* pEventMap);
// The same at the rectangle of a layout form's item (no checks), with the
// item form `itemForm` for the cells (-1: none).
HWIN WsCreateIconListForm(HWIN hWinParent, WsIconListStyle iconListStyle, int did, int form,
                          int item, int itemForm, WmEventMapEntry* pEventMap);

// ---- Items, marks and item states, layout, background and look, item
// texts, and the wheel form (WsIconListCIFTable.h) ----
WS_ICONLIST_CIF_LIST(WS_CIF_DECLARE_CALL)
WS_ICONLIST_CIF_OUT_LIST(WS_CIF_DECLARE_OUT)
WS_ICONLIST_CIF_FIXED_LIST(WS_CIF_DECLARE_FIXED)
WS_ICONLIST_CIF_CUSTOM_LIST(WS_CIF_DECLARE_CUSTOM)
