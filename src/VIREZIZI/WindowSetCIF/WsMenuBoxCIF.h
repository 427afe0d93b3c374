// The menu box's flat functions: creating a menu box over the main window
// of a parent, filling it with text or bitmap items, marking, enabling,
// cascading and separating items, linking secondary boxes, placing, showing
// and hiding it. A handle that is not a live menu box gives the function's
// failure value without a report (FALSE; 0 for an index or a count, -1 for
// the title position and the configuration). Those functions are the rows
// of WsMenuBoxCIFTable.h, which states the check, the failure value and
// the call of each.
//
// Belongs to the widget-set component; relies on the menu-box widget and
// the flat-function frame.
#pragma once

#include "CWsMenuBox.h"
#include "WsMenuBoxCIFTable.h"

// The number of the values of WsMenuBoxBoundBaseMode.
constexpr int MENUBOX_BOUND_BASE_MODE_COUNT = 2;

// ---- Creation ----
// The new box's handle; -1 (with the print "WsCreateMenuBox: Create is
// failed!\n") when no box was made.
HWIN WsCreateMenuBox(HWIN hWinParent, int menuBoxStyle, MenuItem* items,
                     WsMenuBoxAlign alignMenuBox, WmEventMapEntry* pEventMap);

// ---- Items, title, marks, secondary boxes, showing, hiding and placing
// (WsMenuBoxCIFTable.h) ----
WS_MENUBOX_CIF_LIST(WS_CIF_DECLARE_CALL)
WS_MENUBOX_CIF_OUT_LIST(WS_CIF_DECLARE_OUT)
