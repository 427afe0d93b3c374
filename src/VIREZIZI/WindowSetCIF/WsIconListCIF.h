// The icon list's flat functions: a grid or strip of icons with texts and
// check, radio and number marks (CWsIconList), and its wheel form, a single
// row turned one item at a time (CWsIconListWheel, style
// ICONLIST_STYLE_WHEELLIST). Apart from the create functions each takes
// the list's handle first and answers FALSE (-1 for a count, an index or a
// position) without a report when the handle is not a live icon list, or,
// for the wheel-form functions, not a wheel icon list.
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame, the icon list and its wheel form.
#pragma once

#include "CWsEdit.h"
#include "CWsIconListWheel.h"
#include "WsFunctionFrame.h"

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

// ---- Items ----
BOOL WsAddIconListItem(HWIN hWin, MCHAR* mszText, WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,
                       WmPoint* pptIconSelected, WmBitmap* pbmIconSelected, WmPoint* pptNormal,
                       WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected);
BOOL WsAddIconListItemEx(HWIN hWin, MCHAR* mszText, WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,
                         WmPoint* pptIconSelected, WmBitmap* pbmIconSelected, WmPoint* pptNormal,
                         WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected,
                         WmBitmap* pbmDRM, WmBitmap* pbmLock);
BOOL WsInsertIconListItem(HWIN hWin, int posItem, MCHAR* mszText, WmPoint* pptIconNormal,
                          WmBitmap* pbmIconNormal, WmPoint* pptIconSelected,
                          WmBitmap* pbmIconSelected, WmPoint* pptNormal, WmBitmap* pbmNormal,
                          WmPoint* pptSelected, WmBitmap* pbmSelected);
BOOL WsSetIconListTextItem(HWIN hWin, int posItem, MCHAR* mszText);
BOOL WsSetIconListItem(HWIN hWin, int posItem, MCHAR* mszText, WmPoint* pptIconNormal,
                       WmBitmap* pbmIconNormal, WmPoint* pptIconSelected, WmBitmap* pbmIconSelected,
                       WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptSelected,
                       WmBitmap* pbmSelected);
BOOL WsDeleteIconListItem(HWIN hWin, int posItem);
BOOL WsDeleteAllIconListItems(HWIN hWin);
BOOL WsSelectIconListItemIndex(HWIN hWin, int posItem);
int WsGetSelectedIconListItemIndex(HWIN hWin);
int WsGetIconListItemCount(HWIN hWin);
int WsGetIconListStartPos(HWIN hWin);
BOOL WsSetIconListStartPos(HWIN hWin, int startPos);
BOOL WsGetIconListTextItem(HWIN hWin, int posItem, MCHAR* pmszText, int textCnt);
BOOL WsGetIconListItem(HWIN hWin, int posItem, MCHAR* pmszText, WmPoint* pptIconNormal,
                       WmBitmap** pbmIconNormal, WmPoint* pptIconSelected,
                       WmBitmap** pbmIconSelected, WmPoint* pptNormal, WmBitmap** pbmNormal,
                       WmPoint* pptSelected, WmBitmap** pbmSelected);
int WsGetIconListDraw2StartPos(HWIN hWin);
BOOL WsSetIconListDraw2StartPos(HWIN hWin, int idxStartItem2Draw);

// ---- Check, radio and number marks, item states ----
BOOL WsCheckIconListItem(HWIN hWin, int posItem, BOOL bCheck);
BOOL WsGetIconListItemChecked(HWIN hWin, int posItem, BOOL* pbCheck);
BOOL WsSetIconListRadio(HWIN hWin, int posItem, BOOL bRadio);
BOOL WsGetIconListRadio(HWIN hWin, int posItem, BOOL* pbRadio);
int WsGetSelectedIconListRadio(HWIN hWin);
BOOL WsSetIconListNumberState(HWIN hWin, int posItem, BOOL bNumber);
BOOL WsGetIconListNumberState(HWIN hWin, int posItem, BOOL* pbNumber);
BOOL WsSetIconListEnableItem(HWIN hWin, int posItem, BOOL bItemEnable);
BOOL WsGetIconListItemEnabled(HWIN hWin, int posItem);
BOOL WsSetIconListLeftOption(HWIN hWin, WsIconListLeftOption leftOptionType);
BOOL WsSetIconListEnableLeftOption(HWIN hWin, int posItem, BOOL bDisplayLeftOption);
BOOL WsSetIconListItemTouchSound(HWIN hWin, int posItem, int nTouchSoundType);
BOOL WsGetIconListItemRect(HWIN hWin, int itemIndex, WmRect* itemRect);

// ---- Layout ----
BOOL WsSetIconListItemSize(HWIN hWin, int itemW, int itemH);
BOOL WsGetIconListItemSize(HWIN hWin, int* pItemW, int* pItemH);
BOOL WsSetIconListMargin(HWIN hWin, int topMargin, int leftMargin, int rightMargin);
BOOL WsGetIconListMargin(HWIN hWin, int* pTopMargin, int* pLeftMargin, int* pRightMargin);
BOOL WsSetIconListScrollStyle(HWIN hWin, WsIconListScrollStyle scrollStyle);
BOOL WsGetIconListScrollStyle(HWIN hWin, int* pScrollStyle);
BOOL WsSetIconListBitmapPos(HWIN hWin, int bitmapX, int bitmapY);
BOOL WsGetIconListBitmapPos(HWIN hWin, int* pBitmapX, int* pBitmapY);
BOOL WsSetIconListRowCount(HWIN hWin, int nRow);
BOOL WsSetIconListColumnCount(HWIN hWin, int nColumn);
BOOL WsSetIconListColumnLayout(HWIN hWin, int width, int height);
BOOL WsSetIconListDisplayBlankItem(HWIN hWin, int nBlankItem);
BOOL WsSetIconListDynamicItemForm(HWIN hWin, int itemForm);
BOOL WsSetIconListItemOrder(HWIN hWin, WsIconListItemDrawOrder drawOrder);
BOOL WsGetIconListItemOrder(HWIN hWin, WsIconListItemDrawOrder* drawOrder);
BOOL WsSetIconListDetailStyle(HWIN hWin, int detailStyle);
BOOL WsGetIconListDetailStyle(HWIN hWin, int* detailStyle);

// ---- Background and look ----
BOOL WsSetIconListBgBitmap(HWIN hWin, WmBitmap* pbmBitmap);
BOOL WsGetIconListBgBitmap(HWIN hWin, WmBitmap** pbmBitmap);
BOOL WsSetIconListBgType(HWIN hWin, WsIconListBgType bgType);
BOOL WsSetIconListBgDrawState(HWIN hWin, BOOL state);
BOOL WsSetIconListBgOpacityLevel(HWIN hWin, int opacityBgLevel);
BOOL WsSetIconListBitmapAlign(HWIN hWin, WsIconListBitmapAlign align);
BOOL WsSetIconListFocusItemDrawState(HWIN hWin, BOOL bDrawFocusItem);
BOOL WsSetIconListTextAlign(HWIN hWin, WsIconListTextAlign textAlignH,
                            WsIconListTextAlign textAlignV);
BOOL WsGetIconListTextAlign(HWIN hWin, WsIconListTextAlign* textAlignH,
                            WsIconListTextAlign* textAlignV);
BOOL WsSetIconListItemBgType(HWIN hWin, WsIconListBgType itemBgType);
BOOL WsGetIconListItemBgType(HWIN hWin, WsIconListBgType* itemBgType);
BOOL WsSetIconListItemBgBitmap(HWIN hWin, WmBitmap* pbmSelectedBg, WmBitmap* pbmNormalBg);
BOOL WsSetIconListItemBgColor(HWIN hWin, COLOR normalItemBg, COLOR selectedItemBg);
BOOL WsGetIconListItemBgColor(HWIN hWin, COLOR* normalItemBg, COLOR* selectedItemBg);
BOOL WsSetIconListItemOutline(HWIN hWin, BOOL bDisplayItemOutline, int borderMargin);
BOOL WsSetIconListItemOutlineColor(HWIN hWin, COLOR normalItemOutLine, COLOR selectedItemOutLine);
BOOL WsGetIconListItemOutlineColor(HWIN hWin, COLOR* normalItemOutLine, COLOR* selectedItemOutLine);
BOOL WsSetIconListItemTextColor(HWIN hWin, COLOR normalItemText, COLOR selectedItemText);
BOOL WsGetIconListItemTextColor(HWIN hWin, COLOR* normalItemText, COLOR* selectedItemText);
BOOL WsSetIconListItemBgColorEx(HWIN hWin, WsIconListItemState itemState, COLOR itemBgColor,
                                int opacity);
BOOL WsGetIconListItemBgColorEx(HWIN hWin, WsIconListItemState itemState, COLOR* itemBgColor,
                                int* opacity);
BOOL WsSetIconListItemOutlineColorEx(HWIN hWin, WsIconListItemState itemState,
                                     COLOR itemOutLineColor, int opacity);
BOOL WsGetIconListItemOutlineColorEx(HWIN hWin, WsIconListItemState itemState,
                                     COLOR* itemOutLineColor, int* opacity);
BOOL WsSetIconListItemTextColorEx(HWIN hWin, WsIconListItemState itemState, COLOR itemTextColor);
BOOL WsGetIconListItemTextColorEx(HWIN hWin, WsIconListItemState itemState, COLOR* itemTextColor);
BOOL WsSetIconListItemBgReplacementColor(HWIN hWin, WsIconListItemState itemState,
                                         COLOR32 itemBgIconColor, int opacity);
BOOL WsGetIconListItemBgReplacementColor(HWIN hWin, WsIconListItemState itemState,
                                         COLOR32* itemBgIconColor, int* opacity);
BOOL WsSetIconListItemReplacementColor(HWIN hWin, WsIconListItemState itemState,
                                       COLOR32 itemIconColor, int opacity);
BOOL WsGetIconListItemReplacementColor(HWIN hWin, WsIconListItemState itemState,
                                       COLOR32* itemIconColor, int* opacity);

// ---- Item texts ----
BOOL WsSetIconListItemFontMode(HWIN hWin, int itemIndex, WmTextFontMode fntMode, COLOR color);
BOOL WsSetIconListDefaulttemTextWrap(HWIN hWin, WmTextWrap wrap);
BOOL WsSetIconListDefaultItemTextAction(HWIN hWin, WmAction action);
BOOL WsSetIconListDefaultItemTextRect(HWIN hWin, WmRect rcText);
BOOL WsSetIconListItemTextWrap(HWIN hWin, int itemIndex, WmTextWrap wrap);
BOOL WsGetIconListItemTextWrap(HWIN hWin, int itemIndex, WmTextWrap* wrap);
BOOL WsSetIconListItemTextRect(HWIN hWin, int itemIndex, WmRect rcText);
BOOL WsGetIconListItemTextRect(HWIN hWin, int itemIndex, WmRect* rcText);
BOOL WsSetIconListItemTextAction(HWIN hWin, int itemIndex, WmAction action);
BOOL WsGetIconListItemTextAction(HWIN hWin, int itemIndex, WmAction* action);

// ---- The wheel form ----
BOOL WsSetIconListItemTextBoxPos(HWIN hWin, WsIconListTextBoxPos position);
BOOL WsSetIconListTextBox(HWIN hWin, WsIconListTextBoxPos position, int width, int height);
BOOL WsSetIconListArrowStyle(HWIN hWin, WsIconListArrowStyle arrowStyle);
BOOL WsGetIconListArrowStyle(HWIN hWin, WsIconListArrowStyle* arrowStyle);
BOOL WsSetIconListArrowBitmap(HWIN hWin, WmBitmap* pbmLeftArrow, WmBitmap* pbmLeftArrowPressed,
                              WmBitmap* pbmRightArrow, WmBitmap* pbmRightArrowPressed);
