// The menu box's flat functions: creating a menu box over the main window
// of a parent, filling it with text or bitmap items, marking, enabling,
// cascading and separating items, linking secondary boxes, placing, showing
// and hiding it. A handle that is not a live menu box gives the function's
// failure value without a report (FALSE; 0 or -1 where a function says
// so).
//
// Belongs to the widget-set component; relies on the menu-box widget and
// the flat-function frame.
#pragma once

#include "CWsMenuBox.h"

// The number of the values of WsMenuBoxBoundBaseMode.
constexpr int MENUBOX_BOUND_BASE_MODE_COUNT = 2;

// ---- Creation ----
// The new box's handle; -1 (with the print "WsCreateMenuBox: Create is
// failed!\n") when no box was made.
HWIN WsCreateMenuBox(HWIN hWinParent, int menuBoxStyle, MenuItem* items,
                     WsMenuBoxAlign alignMenuBox, WmEventMapEntry* pEventMap);

// ---- Items: FALSE when hWin is no menu box ----
BOOL WsAddMenuBoxTextItem(HWIN hWin, MCHAR* mszText, int itemID);
BOOL WsAddMenuBoxItem(HWIN hWin, MCHAR* mszText, int itemID, WmPoint* pptNormal,
                      WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected);
BOOL WsInsertMenuBoxTextItem(HWIN hWin, int posItem, MCHAR* mszText, int itemID);
BOOL WsInsertMenuBoxItem(HWIN hWin, int posItem, MCHAR* mszText, int itemID, WmPoint* pptNormal,
                         WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected);
BOOL WsSetMenuBoxTextItem(HWIN hWin, int posItem, MCHAR* mszText, int itemID);
BOOL WsSetMenuBoxItem(HWIN hWin, int posItem, MCHAR* mszText, int itemID, WmPoint* pptNormal,
                      WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected);
BOOL WsDeleteMenuBoxItem(HWIN hWin, int posItem);
BOOL WsDeleteAllMenuBoxItems(HWIN hWin);
BOOL WsSelectMenuBoxItem(HWIN hWin, int posItem);
// 0 when hWin is no menu box.
int WsGetSelectedMenuBoxItemIndex(HWIN hWin);
int WsGetMenuBoxItemCount(HWIN hWin);
BOOL WsGetMenuBoxItem(HWIN hWin, int posItem, MCHAR* pmszText, WmPoint* pptNormal,
                      WmBitmap** pbmNormal, WmPoint* pptSelected, WmBitmap** pbmSelected);
BOOL WsGetMenuBoxTextItem(HWIN hWin, int posItem, MCHAR* pmszText);
BOOL WsEnableMenuBoxItem(HWIN hWin, int posItem, BOOL bEnable);
BOOL WsIsMenuBoxItemEnabled(HWIN hWin, int posItem);

// ---- Title ----
BOOL WsSetMenuBoxTitle(HWIN hWin, MCHAR* mszText);
BOOL WsGetMenuBoxTitle(HWIN hWin, MCHAR* pmszText);
BOOL WsSetMenuBoxTitlePosition(HWIN hWin, WsMenuBoxTitlePosition position);
// -1 when hWin is no menu box.
WsMenuBoxTitlePosition WsGetMenuBoxTitlePosition(HWIN hWin);
BOOL WsSetMenuBoxTitleColor(HWIN hWin, MenuBoxTitleColor* pTitleColor);

// ---- Marks ----
BOOL WsSetMenuBoxDefaultItem(HWIN hWin, int posDefaultItem);
// 0 when hWin is no menu box.
int WsGetMenuBoxDefaultItemIndex(HWIN hWin);
BOOL WsCascadeMenuBoxItem(HWIN hWin, int posItem, BOOL bCascaded);
// TRUE with the item's state stored; FALSE when hWin is no menu box or the
// out-pointer is null.
BOOL WsIsMenuBoxItemCascaded(HWIN hWin, int posItem, BOOL* bCascaded);
BOOL WsSeparateMenuBoxItem(HWIN hWin, int posItem, BOOL bSeparated);
BOOL WsIsMenuBoxItemSeparated(HWIN hWin, int posItem, BOOL* bSeparated);
// 0 when hWin is no menu box.
int WsGetMenuBoxPositionByCommand(HWIN hWin, int cmdID);
BOOL WsSetMenuBoxRadio(HWIN hWinMenuBox, BOOL bRadio);
BOOL WsGetMenuBoxRadio(HWIN hWinMenuBox, BOOL* pbRadio);
BOOL WsSetMenuBoxItemRadio(HWIN hWin, int posItem);
// 0 when hWin is no menu box.
int WsGetRadioSetMenuBoxItemIndex(HWIN hWin);
BOOL WsSetMenuBoxDisabledItemState(HWIN hWinMenuBox, BOOL bShowDisabledItem);
BOOL WsGetMenuBoxDisabledItemState(HWIN hWinMenuBox, BOOL* pbShowDisabledItem);
BOOL WsSetMenuBoxNumStatus(HWIN hWinMenuBox, BOOL bDrawNumber);
BOOL WsGetMenuBoxNumStatus(HWIN hWinMenuBox, BOOL* bDrawNumber);

// ---- Secondary boxes ----
BOOL WsLinkMenuBoxSecondaryMenuBox(HWIN hWinMenuBox, int posItem, HWIN hWinSecondaryMenuBox);
BOOL WsGetMenuBoxLinkedSecondaryMenuBox(HWIN hWinMenuBox, int posItem, HWIN* pHWinSecondaryMenuBox);

// ---- Showing, hiding and placing ----
BOOL WsShowMenuBoxEx(HWIN hWinMenuBox, BOOL bShowSoftKey);
BOOL WsShowMenuBox(HWIN hWinMenuBox);
BOOL WsHideMenuBox(HWIN hWinMenuBox);
BOOL WsSetMenuBoxBgImageFlag(HWIN hWin, BOOL bGetBackground);
BOOL WsSetMenuBoxRestoreBgImage(HWIN hWin, BOOL bRestoreBgImage);
BOOL WsGetMenuBoxRestoreBgImage(HWIN hWin, BOOL* pbRestoreBgImage);
BOOL WsSetMenuBoxRestoreSoftKey(HWIN hWin, BOOL bRestoreSoftKey);
// The box's answer (TRUE); *pbRestoreSoftKey is not written.
BOOL WsGetMenuBoxRestoreSoftKey(HWIN hWin, BOOL* pbRestoreSoftKey);
BOOL WsSetMenuBoxPos(HWIN hWin, int pos);
BOOL WsSetMenuBoxBoundBasedInfo(HWIN hWin, MenuBoxBoundBaseInfo boundBaseInfo);
BOOL WsSetMenuBoxBaseDelta(HWIN hWin, int deltaY);
// Sets (bSetOrClear TRUE) or clears the configuration bits; the
// configuration before the call, -1 when hWin is no menu box.
int WsSetMenuBoxConfiguration(HWIN hWin, WsMenuBoxConfig config, BOOL bSetOrClear);
BOOL WsSetMenuBoxExposeEvent(HWIN hWinMenuBox, BOOL bSendExposeEvent);
BOOL WsSetMenuBoxAsyncEvent(HWIN hWinMenuBox, BOOL bAsyncExposeEvent);
BOOL WsSetMenuBoxButtonBitmap(HWIN hWin, WsMenuBoxButton button, WmPoint* pptNormal,
                              WmBitmap* pbmNormal, WmPoint* pptPressed, WmBitmap* pbmPressed);
BOOL WsGetMenuboxShowMenuStatus(HWIN hWin);
BOOL __WsMenuboxGetGrayEffect(HWIN hWin, BOOL* pbEffect);
