// The option menu's flat functions: creating a menu over its parent's
// client area from an application's MenuItem table, starting and stopping
// it, and reading and changing its items by command id or by position. A
// handle that is not a live menu gives the function's failure value
// without a report (FALSE; null, -1 or 0 where a function says so). The
// sub-menu, zoomed-item and switch functions of the older menu stay in the
// interface with a fixed answer and do nothing.
//
// Belongs to the widget-set component; relies on the menu widget and the
// flat-function frame.
#pragma once

#include "CWsMenu.h"

// Called to run a sub-menu (the older menu; never called here).
typedef BOOL (*WsExecuteSubMenu)(WmState* pState, HWIN hWin, int index);

// A zoomed list item of the older menu (only passed to functions that
// ignore it).
typedef struct tagZLISTITEMINFO {
  MCHAR mszText[256];
  MCHAR mszSubText[256];
  WmBitmap* pbmBitmap[3];
  WmRect rcText[2];
  WmPoint ptBitmap[3];
  int zoomedLineCount;
} WsZListItemInfo;

// ---- Creation ----
// The new menu's handle; 0 when no menu was made.
HWIN WsCreateMenu(HWIN hWinParent, MenuItem* items, int itemCount, int cmdID,
                  WmEventMapEntry* pEventMap);
HWIN WsCreateMenuForm(HWIN hWinParent, int did, int form, int item, MenuItem* items, int itemCount,
                      int cmdID, WmEventMapEntry* pEventMap);

// ---- Operations: FALSE when hWinMenu is no menu ----
BOOL WsStartMenu(HWIN hWinMenu, int iSelected);
BOOL WsStopMenu(HWIN hWinMenu);
BOOL WsReloadMenuStrings(HWIN hWinMenu, BOOL bShow);
BOOL WsRefreshMenu(HWIN hWinMenu, BOOL bShow, BOOL bKeepFocus);
BOOL WsAddMenuItem(HWIN hWinMenu, UINT flags, MCHAR* mszText, WmBitmap* pbmBitmap1,
                   WmBitmap* pbmBitmap2, int itemID);
BOOL WsDeleteMenuItemByCommand(HWIN hWinMenu, int cmdID);
BOOL WsDeleteMenuItemByPosition(HWIN hWinMenu, int iPos);
BOOL WsMoveUpMenu(HWIN hWinMenu, BOOL bOkCancel);
BOOL WsSetMenuVibrationState(HWIN hWinMenu, BOOL bVibration);
// Null when hWinMenu is no menu or there is no such item.
MenuItem* WsGetMenuItemByPosition(HWIN hWinMenu, int iPos);
MenuItem* WsGetMenuItemByCommand(HWIN hWinMenu, int cmdID);
// -1 when hWinMenu is no menu.
int WsGetMenuItemCount(HWIN hWinMenu);
int WsGetMenuPositionByCommand(HWIN hWinMenu, int cmdID);
BOOL WsSetMenuStringByCommand(HWIN hWinMenu, int cmdID, MCHAR* mszText);
BOOL WsSetMenuStringByPosition(HWIN hWinMenu, int iPos, MCHAR* mszText);
BOOL WsSetMenuStringIdByCommand(HWIN hWinMenu, int cmdID, int stringID);
BOOL WsSetMenuStringIdByPosition(HWIN hWinMenu, int iPos, int stringID);
BOOL WsSetMenuBitmapByCommand(HWIN hWinMenu, int cmdID, WmBitmap* pbmNormal, WmBitmap* pbmFocused);
BOOL WsSetMenuBitmapByPosition(HWIN hWinMenu, int iPos, WmBitmap* pbmNormal, WmBitmap* pbmFocused);
BOOL WsSetMenuSlideColumnByPosition(HWIN hWinMenu, int line, int column, int iPos);
BOOL WsCheckMenuItemByCommand(HWIN hWinMenu, int cmdID);
BOOL WsCheckMenuItemByPosition(HWIN hWinMenu, int iPos);
// Clear MNF_CHECKED of the item with that command / at that position;
// FALSE for no such item.
BOOL WsUncheckMenuItemByCommand(HWIN hWinMenu, int cmdID);
BOOL WsUncheckMenuItemByPosition(HWIN hWinMenu, int iPos);
BOOL WsSetEnableMenuItemByCommand(HWIN hWinMenu, int cmdID, BOOL bEnable);
BOOL WsGetEnableMenuItemByCommand(HWIN hWinMenu, int cmdID);
BOOL WsSetEnableMenuItemByPosition(HWIN hWinMenu, int iPos, BOOL bEnable);
BOOL WsGetEnableMenuItemByPosition(HWIN hWinMenu, int iPos);
// -1 when hWinMenu is no menu.
int WsGetSelectedMenuItemIndex(HWIN hWinMenu);
BOOL WsSelectMenuItemByCommand(HWIN hWinMenu, int cmdID);
BOOL WsSelectMenuItemByPosition(HWIN hWinMenu, int iPos);
// The menu window of the chain now shown; -1 when hWinMenu is no menu.
HWIN WsGetCurrentMenu(HWIN hWinMenu);
// The list window that shows the items; -1 when hWinMenu is no menu.
HWIN WsGetMenuListHandle(HWIN hWinMenu);

// ---- Fixed answers (the older menu's sub-menus, zoomed items, switches) ----
BOOL WsCreateSubMenu(HWIN hWinMenu, MenuItem* items, WmBitmap* pBitmap, BOOL bZoomStyle,
                     int focusMenuID, WmEventMapEntry* pEventMap);                // FALSE
BOOL WsAddMenuZoomedItem(HWIN hWinMenu, int ItemPos, WsZListItemInfo* AddZItem);  // FALSE
BOOL WsDeleteMenuZoomedItem(HWIN hWinMenu, int ItemPos);                          // FALSE
BOOL WsMoveDownMenu(HWIN hWinMenu, int iMenu);                                    // FALSE
BOOL WsSetMenuTitle(HWIN hWinMenu, MCHAR* mszTitle);                              // TRUE
BOOL WsSetSubMenuByCommand(HWIN hWinMenu, int cmdID, HWIN hWinSubMenu);           // FALSE
BOOL WsSetSubMenuByPosition(HWIN hWinMenu, int iPos, HWIN hWinSubMenu);           // FALSE
BOOL WsSetSubMenuExeCallBack(HWIN hWinMenu, WsExecuteSubMenu callback);           // FALSE
// TRUE, the rectangle untouched.
BOOL WsGetMenuItemRect(HWIN hWinMenu, int iMenu, WmRect* pRect);
BOOL WsSetMenuItemSwitch(HWIN hWinMenu, int posItem, MCHAR* mszSwitchText, BOOL bSwitch);  // FALSE
BOOL WsGetMenuItemSwitch(HWIN hWinMenu, int posItem, MCHAR* pmszSwitchText,
                         BOOL* pbSwitch);  // FALSE
BOOL WsAddSubMenuItem(HWIN hWinMenu, MCHAR* mszText, WmBitmap* pBmpNomal, WmBitmap* pBmpFocus,
                      int itemID);  // FALSE
BOOL WsInsertSubMenuItem(HWIN hWinMenu, MCHAR* mszText, WmBitmap* pBmpNomal, WmBitmap* pBmpFocus,
                         int itemID, int index);                               // FALSE
BOOL WsDeleteSubMenuItem(HWIN hWinMenu, int index);                            // FALSE
BOOL WsDeleteSubMenuItemByCommand(HWIN hWinMenu, int cmdID);                   // FALSE
BOOL WsDeleteSubMenuAllItem(HWIN hWinMenu);                                    // FALSE
BOOL WsSetSubMenuZoomedItem(HWIN hWinMenu, MCHAR* mszText, int index);         // TRUE
BOOL WsSelectSubMenuItemByCommand(HWIN hWinMenu, int cmdID);                   // FALSE
BOOL WsSelectSubMenuItemByPosition(HWIN hWinMenu, int iPos);                   // FALSE
int WsGetSubMenuPositionByCommand(HWIN hWinMenu, int cmdID);                   // 0
BOOL WsSetSubMenuCountMax(HWIN hWinMenu, int count);                           // FALSE
BOOL WsIsCreatedSubMenu(HWIN hWinMenu);                                        // FALSE
BOOL WsDestroySubMenu(HWIN hWinMenu);                                          // FALSE
int WsGetSelectedSubMenuItemIndex(HWIN hWinMenu);                              // 0
int WsGetSubMenuAllItemCount(HWIN hWinMenu);                                   // 0
BOOL WsSetSubMenuSlideColumn(HWIN hWinMenu, int line, int column, int index);  // FALSE
BOOL WsSetSubMenuStartItem(HWIN hWinMenu, int iPos);                           // FALSE
BOOL WsSetSubMenuItemText(HWIN hWinMenu, MCHAR* mszText, int iPos);            // FALSE
BOOL WsSetSubMenuItemBitmap(HWIN hWinMenu, WmBitmap* pBmpNomal, WmBitmap* pBmpFocus,
                            int iPos);                                         // FALSE
BOOL WsSetSubMenuEnableItemByPosition(HWIN hWinMenu, int iPos, BOOL bEnable);  // FALSE
int WsGetSubMenuStartItem(HWIN hWinMenu);                                      // 0
