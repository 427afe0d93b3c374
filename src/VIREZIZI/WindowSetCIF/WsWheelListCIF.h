// The wheel list's flat functions: a ring of page windows shown one at a
// time under a wheel area (CWsWheelList), and in its tab styles
// (CWsWheelListTap). Apart from the create functions and the two event
// callbacks, each takes the wheel list's handle first and answers FALSE
// (-1 for a count, an index, a height or a handle) without a report when
// the handle is not a live wheel list, or, for the tab functions, not a
// wheel list of a tab style.
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame and the wheel list.
#pragma once

#include "CWsWheelListTap.h"
#include "WsFunctionFrame.h"

// ---- Creation ----
// A wheel list of the style (a tab-style wheel list for the tab styles);
// the handle, or -1.
HWIN WsCreateWheelList(HWIN hWinParent, WsWheelListStyle wheelListStyle, int rectX, int rectY,
                       int rectW, int rectH, WmEventMapEntry* pEventMap);
// The same at the rectangle of a layout form's item.
HWIN WsCreateWheelListForm(HWIN hWinParent, WsWheelListStyle wheelListStyle, int did, int form,
                           int item, WmEventMapEntry* pEventMap);
// Event callbacks of the form an event map takes; they do nothing (TRUE).
BOOL __WsWheelListConstructor(WmState* pState, WmEvent* pEvent);
BOOL __WsWheelListDestructor(WmState* pState, WmEvent* pEvent);

// ---- Pages ----
BOOL WsAddWheelListItem(HWIN hWin, MCHAR* mszTitle, HWIN hList);
BOOL WsInsertWheelListItem(HWIN hWin, int posItem, MCHAR* mszTitle, HWIN hList);
BOOL WsDeleteAllWheelListItems(HWIN hWin);
BOOL WsDeleteWheelListItem(HWIN hWin, int posWheelListItem);
BOOL WsSelectWheelListItem(HWIN hWin, int posItem);
int WsGetSelectedWheelListItemIndex(HWIN hWin);
HWIN WsGetSelectedWheelListItemHandle(HWIN hWin);
HWIN WsGetWheelListItemHandle(HWIN hWin, int posItem);
int WsGetWheelListItemCount(HWIN hWin);
BOOL WsSetWheelListItemIcon(HWIN hWin, int posItem, WmBitmap* pbmIcon);
BOOL WsGetWheelListItemIcon(HWIN hWin, int posItem, WmBitmap* pbmIcon);
BOOL WsGetWheelListItemTitle(HWIN hWin, int posItem, MCHAR* pmszTitle);
BOOL WsSetWheelListItemTitle(HWIN hWin, int posItem, MCHAR* mszTitle);

// ---- Folders and arrows ----
BOOL WsGetWheelListFolderBitmap(HWIN hWin, WmBitmap** pbmFolder);
BOOL WsSetWheelListFolderBitmap(HWIN hWin, WmBitmap* pbmFolder);
BOOL WsGetWheelListFolderBitmapByIndex(HWIN hWin, int itemIndex, WmBitmap** pbmFocusFolder,
                                       WmBitmap** pbmNonFocusFolder);
BOOL WsSetWheelListFolderBitmapByIndex(HWIN hWin, int itemIndex, WmBitmap* pbmFocusFolder,
                                       WmBitmap* pbmNonFocusFolder);
BOOL WsGetWheelListArrowStyle(HWIN hWin, WsWheelListArrowPos posArrow,
                              WsWheelListArrowStyle* pStyleArrow);
BOOL WsSetWheelListArrowStyle(HWIN hWin, WsWheelListArrowPos posArrow,
                              WsWheelListArrowStyle styleArrow);
BOOL WsSetWheelListArrow(HWIN hWin, BOOL bDrawArrow);
BOOL WsGetWheelListArrow(HWIN hWin, BOOL* bDrawArrow);

// ---- Wheel area and titles ----
BOOL WsSetWheelListDisplayTitle(HWIN hWin, BOOL bDisplayTitle);
BOOL WsGetWheelListTitlePosition(HWIN hWin, WsWheelListTitlePosition* pTitlePosition);
BOOL WsSetWheelListTitlePosition(HWIN hWin, WsWheelListTitlePosition titlePosition);
BOOL WsSetWheelListWheelAreaHeight(HWIN hWin, int nWheelAreaHeight);
int WsGetWheelListWheelAreaHeight(HWIN hWin);
BOOL WsSetWheelListWheelBgBitmap(HWIN hWin, WmBitmap* pbmWheelBg);
BOOL WsSetWheelListWheelArrowBitmap(HWIN hWin, WsWheelListState nState, WmBitmap* pbmLeftArrow,
                                    WmBitmap* pbmRightArrow);
BOOL WsSetWheelListWheelArrowPos(HWIN hWin, WsWheelListState nState, WsWheelListArrowPos arrowPos,
                                 WmPoint ptArrow);
BOOL WsSetWheelListTitleTextFont(HWIN hWin, WsWheelListState nState, HFNT titleTextFont);
BOOL WsSetWheelListTitleTextColor(HWIN hWin, WsWheelListState nState, COLOR titleTextColor);
BOOL WsSetWheelListTitleOutLineFont(HWIN hWin, WsWheelListState nState, BOOL bOutLineFont,
                                    COLOR outlineColor);
BOOL WsSetWheelListUserEventMap(HWIN hWin, WmEventMapEntry* pEventMap);

// ---- The tab styles ----
BOOL WsSetWheelListDisplayTabCount(HWIN hWin, int maxTabCount);
BOOL WsSetWheelListTabAlign(HWIN hWin, WsWheelListTabAlign tabAlign);
BOOL WsGetWheelListTabAlign(HWIN hWin, WsWheelListTabAlign* pTabAlign);
BOOL WsSetWheelListTabItemReplacementColor(HWIN hWin, WsWheelListState nState,
                                           COLOR32 itemReplacement, int opacity);
BOOL WsSetWheelListTitleTextRect(HWIN hWin, int nIndex, WmRect rcTitleText);
BOOL WsGetWheelListTitleTextRect(HWIN hWin, int nIndex, WmRect* rcTitleText);
