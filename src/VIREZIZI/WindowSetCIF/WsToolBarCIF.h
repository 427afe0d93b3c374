// The tool bar's flat functions: creation from a C event map (by
// rectangle or by layout form) and the bar's activation, items (sub-window,
// focus window, icons, state, enabling), selection, soft keys and
// contents header, reached through the bar's window handle. A handle that
// is not a live tool bar gives the failure value (FALSE or 0, -1 for the
// selected item's id) without a report.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the tool bar widget.
#pragma once

#include "CWsToolBar.h"
#include "WsFunctionFrame.h"

// The new bar's handle; -1, with the line "WsCreateToolBar: Create is
// failed!", when none could be made.
HWIN WsCreateToolBar(HWIN hWinParent, int toolBarStyle, int rectX, int rectY, int rectW, int rectH,
                     WmEventMapEntry* pEventMap);
HWIN WsCreateToolBarForm(HWIN hWinParent, int toolBarStyle, int did, int form, int item,
                         WmEventMapEntry* pEventMap);

BOOL WsActivateToolBar(HWIN hWin, BOOL bActivate);
BOOL WsIsActiveToolBar(HWIN hWin);

// ---- Items ----
BOOL WsAddToolBarItem(HWIN hWin, WsToolBarItemID itemID, HWIN hWinSub, BOOL bEnable,
                      WmBitmap* pbmIconNormal, WmBitmap* pbmIconSelected,
                      WmBitmap* pbmIconHighlight);
BOOL WsSetToolBarItemSubWindow(HWIN hWin, WsToolBarItemID itemID, HWIN hWinSub);
BOOL WsSetToolBarItemFocusWindow(HWIN hWin, WsToolBarItemID itemID, HWIN hWinFocused);
BOOL WsSetToolBarItemIconBitmap(HWIN hWin, WsToolBarItemID itemID, WsToolBarState iconState,
                                WmBitmap* pbmIcon);
BOOL WsSelectToolBarItem(HWIN hWin, WsToolBarItemID itemID);
BOOL WsSetToolBarItemState(HWIN hWin, WsToolBarItemID itemID, WsToolBarState state);
// The selected item's id; TOOLBAR_ITEM_INVALID (-1) for a handle that is
// no tool bar.
WsToolBarItemID WsGetSelectedToolBarItemID(HWIN hWin);
HWIN WsGetToolBarItemWindowHandle(HWIN hWin, WsToolBarItemID itemID);
HWIN WsGetSelectedToolBarItemWindowHandle(HWIN hWin);
int WsGetToolBarItemCount(HWIN hWin);
int WsGetToolBarEnableItemCount(HWIN hWin);
BOOL WsEnableToolBarItem(HWIN hWin, WsToolBarItemID itemID, BOOL bEnable);
BOOL WsIsEnableToolBarItem(HWIN hWin, WsToolBarItemID itemID, BOOL* bEnable);
BOOL WsDeleteToolBarItem(HWIN hWin, WsToolBarItemID itemID);
BOOL WsDeleteAllToolBarItem(HWIN hWin);

// ---- Soft keys and contents header ----
BOOL WsSetToolBarSoftKeyText(HWIN hWin, WsToolBarButton softKey, const MCHAR* mszText);
BOOL WsGetToolBarSoftKeyText(HWIN hWin, WsToolBarButton softKey, MCHAR* pmszText);
BOOL WsDrawToolBarSoftKey(HWIN hWin);
BOOL WsShowToolBarSoftKey(HWIN hWin);
BOOL WsSetToolBarContentsHeaderText(HWIN hWin, WsToolBarItemID itemID, const MCHAR* mszText);
BOOL WsGetToolBarContentsHeaderText(HWIN hWin, WsToolBarItemID itemID, MCHAR* pmszText);
BOOL WsSetToolBarContentsHeaderSliding(HWIN hWin, BOOL bSliding);
