// The spin box's flat functions: creation from a C event map (by position
// and width, the height being the spin's own, or by layout form), its text
// and picture items, colour items of the colour spin (a spin made with
// SPIN_STYLE_ITEM_COLOR), title, icons, arrows and key state, reached
// through its window handle. A handle that is not a live spin box (or, for
// the colour-item functions, not a colour spin) gives the failure value
// without a report.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the spin box widgets.
#pragma once

#include "CWsSpinItemColor.h"
#include "WsFunctionFrame.h"

// ---- Creation ----
// A parent that is no window, a negative width and a zero width are each
// a REQUIRE report ("__WsVerifyWindow(hWinParent)", "!( rectW <
// WINDOWSET_WIDTH_MIN )", "rectW > 0") and -1; -1 without a line when the
// spin could not be made.
HWIN WsCreateSpin(HWIN hWinParent, int spinStyle, int rectX, int rectY, int rectW,
                  WmEventMapEntry* pEventMap);
// The spin's own creation in a layout form's item; the handle or -1.
HWIN WsCreateSpinForm(HWIN hWinParent, int spinStyle, int did, int form, int item,
                      WmEventMapEntry* pEventMap);

// ---- Items ----
BOOL WsAddSpinTextItem(HWIN hWin, MCHAR* mszText);
BOOL WsAddSpinItem(HWIN hWin, MCHAR* mszText, WmBitmap* pbmNormal, WmBitmap* pbmSelected);
BOOL WsInsertSpinTextItem(HWIN hWin, int posItem, MCHAR* mszText);
BOOL WsInsertSpinItem(HWIN hWin, int posItem, MCHAR* mszText, WmBitmap* pbmNormal,
                      WmBitmap* pbmSelected);
BOOL WsDeleteSpinItem(HWIN hWin, int posSpinItem);
BOOL WsDeleteAllSpinItems(HWIN hWin);
BOOL WsSelectSpinItem(HWIN hWin, int posItem);
// The selected item's index; -1 for a handle that is no spin.
int WsGetSelectedSpinItemIndex(HWIN hWin);
// The number of items; -1 for a handle that is no spin.
int WsGetSpinItemCount(HWIN hWin);
// Copies an item's text (at most SPIN_TEXT_SIZE cells).
BOOL WsGetSpinTextItem(HWIN hWin, int posItem, MCHAR* pmszText);
BOOL WsGetSpinItem(HWIN hWin, int posItem, MCHAR* pmszText, WmBitmap** pbmNormal,
                   WmBitmap** pbmSelected);
BOOL WsSetSpinTextItem(HWIN hWin, int posItem, MCHAR* mszText);
BOOL WsSetSpinItem(HWIN hWin, int posItem, MCHAR* mszText, WmBitmap* pbmNormal,
                   WmBitmap* pbmSelected);
BOOL WsGetSpinPositionByText(HWIN hWin, MCHAR* mszText, int* pSpinItem);
BOOL WsGetSpinFillColorItem(HWIN hWin, int posSpinItem, COLOR* pFillColor);
BOOL WsGetSpinTextColorItem(HWIN hWin, int posSpinItem, COLOR* pTextColor);
BOOL WsSetSpinFillColorItem(HWIN hWin, int posSpinItem, COLOR fillColor);
BOOL WsSetSpinTextColorItem(HWIN hWin, int posSpinItem, COLOR textColor);

// ---- Colour items ----
// On a colour spin only.
BOOL WsAddSpinColorItem(HWIN hWin, COLOR color);
BOOL WsInsertSpinColorItem(HWIN hWin, int posItem, COLOR color);
// The selected colour; 0xFFFF for a handle that is no spin.
COLOR WsGetSelectedSpinItemColor(HWIN hWin);
BOOL WsSetSpinColorItemMaxCount(HWIN hWin, int maxColorItemCount);
BOOL WsSetSpinItemColorStartPos(HWIN hWin, int pos);
BOOL WsSetSpinItemColorSelectedPos(HWIN hWin, int pos);
BOOL WsSetSpinColorItemStartIndex(HWIN hWin, int itemColorStartPos);
BOOL WsSetSpinColorItemSelectedPossition(HWIN hWin, int itemColorSelectedPos);

// ---- Title, icons, look ----
BOOL WsGetSpinTitle(HWIN hWin, MCHAR* pmszTitle);
BOOL WsSetSpinTitle(HWIN hWin, MCHAR* mszTitle);
BOOL WsSetSpinIcon(HWIN hWin, WmBitmap* pbmFocusedIcon, WmBitmap* pbmNoFocusedIcon);
BOOL WsSetSpinIconTail(HWIN hWin, WmBitmap* pbmFocusedIcon, WmBitmap* pbmNoFocusedIcon);
BOOL WsDeleteSpinIconTail(HWIN hWin);
BOOL WsSetSpinTitleArrow(HWIN hWin, BOOL bDrawArrow);
BOOL WsGetSpinTitleArrow(HWIN hWin, BOOL* bDrawArrow);
BOOL WsSetSpinBgType(HWIN hWin, WsSpinBgType bgType);
// The spin keeps no separate focused title: both do nothing, TRUE.
BOOL WsGetSpinTitleFocus(HWIN hWin, MCHAR* pmszTitle);
BOOL WsSetSpinTitleFocus(HWIN hWin, MCHAR* mszTitle);

// ---- Arrow-key state ----
BOOL WsSetSpinRightKeyPressed(HWIN hWin, BOOL bRightKeyPressed);
BOOL WsSetSpinLeftKeyPressed(HWIN hWin, BOOL bLeftKeyPressed);
BOOL WsIsSpinLeftKeyPressed(HWIN hWin);
BOOL WsIsSpinRightKeyPressed(HWIN hWin);
