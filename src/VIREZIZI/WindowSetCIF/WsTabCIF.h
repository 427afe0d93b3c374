// The tab's flat functions: creation from a C event map (by rectangle or
// by layout form), its items (a sub-window per item mode), selection,
// order and soft keys, reached through the tab's window handle. A handle
// that is not a live tab gives the failure value (FALSE, 0 for a handle,
// -1 for the selected mode) without a report.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the tab widget.
#pragma once

#include "CWsTab.h"
#include "WsFunctionFrame.h"

// The new tab's handle; -1, with the line "WsCreateTab: Create is
// failed!", when none could be made.
HWIN WsCreateTab(HWIN hWinParent, WsTabStyle tabStyle, int rectX, int rectY, int rectW, int rectH,
                 WmEventMapEntry* pEventMap);
HWIN WsCreateTabForm(HWIN hWinParent, WsTabStyle tabStyle, int did, int form, int item,
                     WmEventMapEntry* pEventMap);

// ---- Items ----
BOOL WsAddTabItem(HWIN hWin, WsTabItemMode tabItemMode, HWIN hWinSub);
BOOL WsSelectTabItem(HWIN hWin, WsTabItemMode tabItemMode);
BOOL WsDeleteTabItem(HWIN hWin, WsTabItemMode tabItemMode);
BOOL WsDeleteAllTabItems(HWIN hWin);
HWIN WsGetTabItemHandle(HWIN hWin, WsTabItemMode tabItemMode);
int WsGetTabItemOrder(HWIN hWin, int order);
WsTabItemMode WsGetSelectedTabItemMode(HWIN hWin);
HWIN WsGetSelectedTabItemHandle(HWIN hWin);
int WsGetTabItemCount(HWIN hWin);

// ---- Look and soft keys ----
BOOL WsReloadTabBackground(HWIN hWinTab);
BOOL WsSetTabSoftKeyText(HWIN hWin, WsTabSoftKey softKey, MCHAR* mszText);
BOOL WsGetTabSoftKeyText(HWIN hWin, WsTabSoftKey softKey, MCHAR* pmszText);
BOOL WsDrawTabSoftKey(HWIN hWin);
// The tab shows its soft keys with its popup: does nothing, TRUE.
BOOL WsShowTabSoftKey(HWIN hWin);
