// The icon list's flat functions as data: one row per function, in the
// row forms of WsCifTable.h. The rows declare the functions
// (WsIconListCIF.h), generate their bodies (WsIconListCIF.cpp) and drive
// the family's table test.
//
// Handle checks (the `check` column):
//   QUIET   the icon list of the handle (its wheel form too); a handle that
//           is not a live icon list gives the failure value without a
//           report
//   WHEEL   the same for the wheel form (CWsIconListWheel) alone: a plain
//           icon list is refused as well
//
// Rows:
//   WS_ICONLIST_CIF_LIST         CALL rows: `call` on the list `p`
//   WS_ICONLIST_CIF_OUT_LIST     OUT rows: a null out-pointer is FALSE, quietly
//   WS_ICONLIST_CIF_FIXED_LIST   FIXED rows
//   WS_ICONLIST_CIF_CUSTOM_LIST  CUSTOM rows, written out in WsIconListCIF.cpp
//
// Relies on the icon list and its wheel form (the members named in the rows).
#pragma once

#include "CWsIconListWheel.h"
#include "WsCifTable.h"

// clang-format off
#define WS_ICONLIST_CIF_LIST(X)                                                                    \
  /* Items */                                                                                      \
  X(BOOL, WsAddIconListItem,                                                                       \
    (HWIN hWin, MCHAR* mszText, WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,                   \
      WmPoint* pptIconSelected, WmBitmap* pbmIconSelected, WmPoint* pptNormal,                     \
      WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected), QUIET, FALSE,             \
    p->AddItemEx(mszText, pptIconNormal, pbmIconNormal, pptIconSelected, pbmIconSelected,          \
      pptNormal, pbmNormal, pptSelected, pbmSelected))                                             \
  X(BOOL, WsInsertIconListItem,                                                                    \
    (HWIN hWin, int posItem, MCHAR* mszText, WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,      \
      WmPoint* pptIconSelected, WmBitmap* pbmIconSelected, WmPoint* pptNormal,                     \
      WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected), QUIET, FALSE,             \
    p->InsertItemEx(posItem, mszText, pptIconNormal, pbmIconNormal, pptIconSelected,               \
      pbmIconSelected, pptNormal, pbmNormal, pptSelected, pbmSelected))                            \
  X(BOOL, WsSetIconListTextItem, (HWIN hWin, int posItem, MCHAR* mszText), QUIET, FALSE,           \
    p->SetTextItem(posItem, mszText))                                                              \
  X(BOOL, WsSetIconListItem,                                                                       \
    (HWIN hWin, int posItem, MCHAR* mszText, WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,      \
      WmPoint* pptIconSelected, WmBitmap* pbmIconSelected, WmPoint* pptNormal,                     \
      WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected), QUIET, FALSE,             \
    p->SetItemEx(posItem, mszText, pptIconNormal, pbmIconNormal, pptIconSelected, pbmIconSelected, \
      pptNormal, pbmNormal, pptSelected, pbmSelected))                                             \
  X(BOOL, WsDeleteIconListItem, (HWIN hWin, int posItem), QUIET, FALSE, p->DeleteItem(posItem))    \
  X(BOOL, WsDeleteAllIconListItems, (HWIN hWin), QUIET, FALSE, p->DeleteAllItems())                \
  X(BOOL, WsSelectIconListItemIndex, (HWIN hWin, int posItem), QUIET, FALSE,                       \
    p->SelectItemIndex(posItem))                                                                   \
  X(int, WsGetSelectedIconListItemIndex, (HWIN hWin), QUIET, -1, p->GetSelectedItemIndex())        \
  X(int, WsGetIconListItemCount, (HWIN hWin), QUIET, -1, p->GetItemCount())                        \
  X(int, WsGetIconListStartPos, (HWIN hWin), QUIET, -1, p->GetStartPos())                          \
  X(BOOL, WsSetIconListStartPos, (HWIN hWin, int startPos), QUIET, FALSE,                          \
    p->SetStartPos(startPos))                                                                      \
  X(BOOL, WsGetIconListTextItem, (HWIN hWin, int posItem, MCHAR* pmszText, int textCnt), QUIET,    \
    FALSE, p->GetTextItem(posItem, pmszText, textCnt))                                             \
  X(BOOL, WsGetIconListItem,                                                                       \
    (HWIN hWin, int posItem, MCHAR* pmszText, WmPoint* pptIconNormal, WmBitmap** pbmIconNormal,    \
      WmPoint* pptIconSelected, WmBitmap** pbmIconSelected, WmPoint* pptNormal,                    \
      WmBitmap** pbmNormal, WmPoint* pptSelected, WmBitmap** pbmSelected), QUIET, FALSE,           \
    p->GetItem(posItem, pmszText, pptIconNormal, pbmIconNormal, pptIconSelected, pbmIconSelected,  \
      pptNormal, pbmNormal, pptSelected, pbmSelected))                                             \
  X(int, WsGetIconListDraw2StartPos, (HWIN hWin), QUIET, -1, p->GetDraw2StartPos())                \
  X(BOOL, WsSetIconListDraw2StartPos, (HWIN hWin, int idxStartItem2Draw), QUIET, FALSE,            \
    p->SetDraw2StartPos(idxStartItem2Draw))                                                        \
  /* Check, radio and number marks, item states */                                                 \
  X(BOOL, WsCheckIconListItem, (HWIN hWin, int posItem, BOOL bCheck), QUIET, FALSE,                \
    p->CheckItem(posItem, bCheck))                                                                 \
  X(BOOL, WsGetIconListItemChecked, (HWIN hWin, int posItem, BOOL* pbCheck), QUIET, FALSE,         \
    p->GetItemChecked(posItem, pbCheck))                                                           \
  X(BOOL, WsSetIconListRadio, (HWIN hWin, int posItem, BOOL bRadio), QUIET, FALSE,                 \
    p->SetRadio(posItem, bRadio))                                                                  \
  X(BOOL, WsGetIconListRadio, (HWIN hWin, int posItem, BOOL* pbRadio), QUIET, FALSE,               \
    p->GetRadio(posItem, pbRadio))                                                                 \
  X(int, WsGetSelectedIconListRadio, (HWIN hWin), QUIET, -1, p->GetSelectedRadio())                \
  X(BOOL, WsSetIconListNumberState, (HWIN hWin, int posItem, BOOL bNumber), QUIET, FALSE,          \
    p->SetNumberState(posItem, bNumber))                                                           \
  X(BOOL, WsGetIconListNumberState, (HWIN hWin, int posItem, BOOL* pbNumber), QUIET, FALSE,        \
    p->GetNumberState(posItem, pbNumber))                                                          \
  X(BOOL, WsSetIconListEnableItem, (HWIN hWin, int posItem, BOOL bItemEnable), QUIET, FALSE,       \
    p->SetEnableItem(posItem, bItemEnable))                                                        \
  X(BOOL, WsGetIconListItemEnabled, (HWIN hWin, int posItem), QUIET, FALSE,                        \
    p->GetItemEnabled(posItem))                                                                    \
  X(BOOL, WsSetIconListLeftOption, (HWIN hWin, WsIconListLeftOption leftOptionType), QUIET, FALSE, \
    p->SetLeftOption(leftOptionType))                                                              \
  X(BOOL, WsSetIconListEnableLeftOption, (HWIN hWin, int posItem, BOOL bDisplayLeftOption), QUIET, \
    FALSE, p->SetEnableLeftOption(posItem, bDisplayLeftOption))                                    \
  X(BOOL, WsSetIconListItemTouchSound, (HWIN hWin, int posItem, int nTouchSoundType), QUIET,       \
    FALSE, p->SetItemTouchSound(posItem, nTouchSoundType))                                         \
  X(BOOL, WsGetIconListItemRect, (HWIN hWin, int itemIndex, WmRect* itemRect), QUIET, FALSE,       \
    p->GetItemRect(itemIndex, itemRect))                                                           \
  /* Layout */                                                                                     \
  X(BOOL, WsGetIconListItemSize, (HWIN hWin, int* pItemW, int* pItemH), QUIET, FALSE,              \
    p->GetItemSize(pItemW, pItemH))                                                                \
  X(BOOL, WsSetIconListMargin, (HWIN hWin, int topMargin, int leftMargin, int rightMargin), QUIET, \
    FALSE, p->SetMargin(topMargin, leftMargin, rightMargin))                                       \
  X(BOOL, WsGetIconListMargin, (HWIN hWin, int* pTopMargin, int* pLeftMargin, int* pRightMargin),  \
    QUIET, FALSE, p->GetMargin(pTopMargin, pLeftMargin, pRightMargin))                             \
  X(BOOL, WsSetIconListScrollStyle, (HWIN hWin, WsIconListScrollStyle scrollStyle), QUIET, FALSE,  \
    p->SetScrollStyle(scrollStyle))                                                                \
  X(BOOL, WsSetIconListBitmapPos, (HWIN hWin, int bitmapX, int bitmapY), QUIET, FALSE,             \
    p->SetBitmapPos(bitmapX, bitmapY))                                                             \
  X(BOOL, WsGetIconListBitmapPos, (HWIN hWin, int* pBitmapX, int* pBitmapY), QUIET, FALSE,         \
    p->GetBitmapPos(pBitmapX, pBitmapY))                                                           \
  X(BOOL, WsSetIconListRowCount, (HWIN hWin, int nRow), QUIET, FALSE, p->SetRowCount(nRow))        \
  X(BOOL, WsSetIconListColumnCount, (HWIN hWin, int nColumn), QUIET, FALSE,                        \
    p->SetColumnCount(nColumn))                                                                    \
  X(BOOL, WsSetIconListColumnLayout, (HWIN hWin, int width, int height), QUIET, FALSE,             \
    p->SetColumnLayout(width, height))                                                             \
  X(BOOL, WsSetIconListDisplayBlankItem, (HWIN hWin, int nBlankItem), QUIET, FALSE,                \
    p->SetDisplayBlankItem(nBlankItem))                                                            \
  X(BOOL, WsSetIconListDynamicItemForm, (HWIN hWin, int itemForm), QUIET, FALSE,                   \
    p->SetDynamicItemForm(itemForm))                                                               \
  X(BOOL, WsSetIconListDetailStyle, (HWIN hWin, int detailStyle), QUIET, FALSE,                    \
    p->SetDetailStyle(detailStyle))                                                                \
  /* Background and look */                                                                        \
  X(BOOL, WsSetIconListBgBitmap, (HWIN hWin, WmBitmap* pbmBitmap), QUIET, FALSE,                   \
    p->SetBgBitmap(pbmBitmap))                                                                     \
  X(BOOL, WsSetIconListBgType, (HWIN hWin, WsIconListBgType bgType), QUIET, FALSE,                 \
    p->SetBgType(bgType))                                                                          \
  X(BOOL, WsSetIconListBgDrawState, (HWIN hWin, BOOL state), QUIET, FALSE,                         \
    p->SetBgDrawState(state))                                                                      \
  X(BOOL, WsSetIconListBgOpacityLevel, (HWIN hWin, int opacityBgLevel), QUIET, FALSE,              \
    p->SetOpacityBgLevel(opacityBgLevel))                                                          \
  X(BOOL, WsSetIconListBitmapAlign, (HWIN hWin, WsIconListBitmapAlign align), QUIET, FALSE,        \
    p->SetBitmapAlign(align))                                                                      \
  X(BOOL, WsSetIconListFocusItemDrawState, (HWIN hWin, BOOL bDrawFocusItem), QUIET, FALSE,         \
    p->SetFocusItemDrawState(bDrawFocusItem))                                                      \
  X(BOOL, WsSetIconListTextAlign,                                                                  \
    (HWIN hWin, WsIconListTextAlign textAlignH, WsIconListTextAlign textAlignV), QUIET, FALSE,     \
    p->SetTextAlign(textAlignH, textAlignV))                                                       \
  X(BOOL, WsGetIconListTextAlign,                                                                  \
    (HWIN hWin, WsIconListTextAlign* textAlignH, WsIconListTextAlign* textAlignV), QUIET, FALSE,   \
    p->GetTextAlign(textAlignH, textAlignV))                                                       \
  X(BOOL, WsSetIconListItemBgType, (HWIN hWin, WsIconListBgType itemBgType), QUIET, FALSE,         \
    p->SetItemBgType(itemBgType))                                                                  \
  X(BOOL, WsSetIconListItemBgBitmap, (HWIN hWin, WmBitmap* pbmSelectedBg, WmBitmap* pbmNormalBg),  \
    QUIET, FALSE, p->SetItemBgBitmap(pbmSelectedBg, pbmNormalBg))                                  \
  X(BOOL, WsSetIconListItemBgColor, (HWIN hWin, COLOR normalItemBg, COLOR selectedItemBg), QUIET,  \
    FALSE, p->SetItemBgColor(normalItemBg, selectedItemBg))                                        \
  X(BOOL, WsGetIconListItemBgColor, (HWIN hWin, COLOR* normalItemBg, COLOR* selectedItemBg),       \
    QUIET, FALSE, p->GetItemBgColor(normalItemBg, selectedItemBg))                                 \
  X(BOOL, WsSetIconListItemOutline, (HWIN hWin, BOOL bDisplayItemOutline, int borderMargin),       \
    QUIET, FALSE, p->SetItemOutline(bDisplayItemOutline, borderMargin))                            \
  X(BOOL, WsSetIconListItemOutlineColor,                                                           \
    (HWIN hWin, COLOR normalItemOutLine, COLOR selectedItemOutLine), QUIET, FALSE,                 \
    p->SetItemOutlineColor(normalItemOutLine, selectedItemOutLine))                                \
  X(BOOL, WsGetIconListItemOutlineColor,                                                           \
    (HWIN hWin, COLOR* normalItemOutLine, COLOR* selectedItemOutLine), QUIET, FALSE,               \
    p->GetItemOutlineColor(normalItemOutLine, selectedItemOutLine))                                \
  X(BOOL, WsSetIconListItemTextColor, (HWIN hWin, COLOR normalItemText, COLOR selectedItemText),   \
    QUIET, FALSE, p->SetItemTextColor(normalItemText, selectedItemText))                           \
  X(BOOL, WsGetIconListItemTextColor, (HWIN hWin, COLOR* normalItemText, COLOR* selectedItemText), \
    QUIET, FALSE, p->GetItemTextColor(normalItemText, selectedItemText))                           \
  X(BOOL, WsSetIconListItemBgColorEx,                                                              \
    (HWIN hWin, WsIconListItemState itemState, COLOR itemBgColor, int opacity), QUIET, FALSE,      \
    p->SetItemBgColorEx(itemState, itemBgColor, opacity))                                          \
  X(BOOL, WsGetIconListItemBgColorEx,                                                              \
    (HWIN hWin, WsIconListItemState itemState, COLOR* itemBgColor, int* opacity), QUIET, FALSE,    \
    p->GetItemBgColorEx(itemState, itemBgColor, opacity))                                          \
  X(BOOL, WsSetIconListItemOutlineColorEx,                                                         \
    (HWIN hWin, WsIconListItemState itemState, COLOR itemOutLineColor, int opacity), QUIET, FALSE, \
    p->SetItemOutlineColorEx(itemState, itemOutLineColor, opacity))                                \
  X(BOOL, WsGetIconListItemOutlineColorEx,                                                         \
    (HWIN hWin, WsIconListItemState itemState, COLOR* itemOutLineColor, int* opacity), QUIET,      \
    FALSE, p->GetItemOutlineColorEx(itemState, itemOutLineColor, opacity))                         \
  X(BOOL, WsSetIconListItemTextColorEx,                                                            \
    (HWIN hWin, WsIconListItemState itemState, COLOR itemTextColor), QUIET, FALSE,                 \
    p->SetItemTextColorEx(itemState, itemTextColor))                                               \
  X(BOOL, WsGetIconListItemTextColorEx,                                                            \
    (HWIN hWin, WsIconListItemState itemState, COLOR* itemTextColor), QUIET, FALSE,                \
    p->GetItemTextColorEx(itemState, itemTextColor))                                               \
  X(BOOL, WsSetIconListItemBgReplacementColor,                                                     \
    (HWIN hWin, WsIconListItemState itemState, COLOR32 itemBgIconColor, int opacity), QUIET,       \
    FALSE, p->SetItemBgReplacementColor(itemState, itemBgIconColor, opacity))                      \
  X(BOOL, WsGetIconListItemBgReplacementColor,                                                     \
    (HWIN hWin, WsIconListItemState itemState, COLOR32* itemBgIconColor, int* opacity), QUIET,     \
    FALSE, p->GetItemBgReplacementColor(itemState, itemBgIconColor, opacity))                      \
  X(BOOL, WsSetIconListItemReplacementColor,                                                       \
    (HWIN hWin, WsIconListItemState itemState, COLOR32 itemIconColor, int opacity), QUIET, FALSE,  \
    p->SetItemReplacementColor(itemState, itemIconColor, opacity))                                 \
  X(BOOL, WsGetIconListItemReplacementColor,                                                       \
    (HWIN hWin, WsIconListItemState itemState, COLOR32* itemIconColor, int* opacity), QUIET,       \
    FALSE, p->GetItemReplacementColor(itemState, itemIconColor, opacity))                          \
  /* Item texts */                                                                                 \
  X(BOOL, WsSetIconListItemFontMode,                                                               \
    (HWIN hWin, int itemIndex, WmTextFontMode fntMode, COLOR color), QUIET, FALSE,                 \
    p->SetItemFontMode(itemIndex, fntMode, color))                                                 \
  X(BOOL, WsSetIconListDefaulttemTextWrap, (HWIN hWin, WmTextWrap wrap), QUIET, FALSE,             \
    p->SetDefaultItemTextWrap(wrap))                                                               \
  X(BOOL, WsSetIconListDefaultItemTextAction, (HWIN hWin, WmAction action), QUIET, FALSE,          \
    p->SetDefaultItemTextAction(action))                                                           \
  X(BOOL, WsSetIconListDefaultItemTextRect, (HWIN hWin, WmRect rcText), QUIET, FALSE,              \
    p->SetDefaultItemTextRect(rcText.x, rcText.y, rcText.w, rcText.h))                             \
  X(BOOL, WsSetIconListItemTextWrap, (HWIN hWin, int itemIndex, WmTextWrap wrap), QUIET, FALSE,    \
    p->SetItemTextWrap(itemIndex, wrap))                                                           \
  X(BOOL, WsSetIconListItemTextRect, (HWIN hWin, int itemIndex, WmRect rcText), QUIET, FALSE,      \
    p->SetItemTextRect(itemIndex, rcText.x, rcText.y, rcText.w, rcText.h))                         \
  X(BOOL, WsGetIconListItemTextRect, (HWIN hWin, int itemIndex, WmRect* rcText), QUIET, FALSE,     \
    p->GetItemTextRect(itemIndex, rcText))                                                         \
  X(BOOL, WsSetIconListItemTextAction, (HWIN hWin, int itemIndex, WmAction action), QUIET, FALSE,  \
    p->SetItemTextAction(itemIndex, action))                                                       \
  /* The wheel form */                                                                             \
  X(BOOL, WsSetIconListItemTextBoxPos, (HWIN hWin, WsIconListTextBoxPos position), WHEEL, FALSE,   \
    p->SetItemTextBoxPos(position))                                                                \
  X(BOOL, WsSetIconListTextBox, (HWIN hWin, WsIconListTextBoxPos position, int width, int height), \
    WHEEL, FALSE, p->SetTextBox(position, width, height))                                          \
  X(BOOL, WsSetIconListArrowStyle, (HWIN hWin, WsIconListArrowStyle arrowStyle), WHEEL, FALSE,     \
    p->SetArrowStyle(arrowStyle))                                                                  \
  X(BOOL, WsSetIconListArrowBitmap,                                                                \
    (HWIN hWin, WmBitmap* pbmLeftArrow, WmBitmap* pbmLeftArrowPressed, WmBitmap* pbmRightArrow,    \
      WmBitmap* pbmRightArrowPressed), WHEEL, FALSE,                                               \
    p->SetArrowBitmap(pbmLeftArrow, pbmLeftArrowPressed, pbmRightArrow, pbmRightArrowPressed))
#define WS_ICONLIST_CIF_OUT_LIST(X)                                                                \
  X(BOOL, WsGetIconListScrollStyle, (HWIN hWin, int* pScrollStyle), QUIET, FALSE, pScrollStyle,    \
    p->GetScrollStyle())                                                                           \
  X(BOOL, WsGetIconListDetailStyle, (HWIN hWin, int* detailStyle), QUIET, FALSE, detailStyle,      \
    p->GetDetailStyle())                                                                           \
  X(BOOL, WsGetIconListBgBitmap, (HWIN hWin, WmBitmap** pbmBitmap), QUIET, FALSE, pbmBitmap,       \
    p->GetBgBitmap())                                                                              \
  X(BOOL, WsGetIconListItemBgType, (HWIN hWin, WsIconListBgType* itemBgType), QUIET, FALSE,        \
    itemBgType, (WsIconListBgType)p->GetItemBgType())
#define WS_ICONLIST_CIF_FIXED_LIST(X)                                                              \
  /* Items are always drawn in index order, whatever order is given. */                                                     \
  X(BOOL, WsSetIconListItemOrder, (HWIN /*hWin*/, WsIconListItemDrawOrder /*drawOrder*/), TRUE)    \
  X(BOOL, WsGetIconListItemOrder, (HWIN /*hWin*/, WsIconListItemDrawOrder* /*drawOrder*/), TRUE)
#define WS_ICONLIST_CIF_CUSTOM_LIST(X)                                                             \
  /* WsAddIconListItem with protection and lock marks, which this list does not draw */            \
  X(BOOL, WsAddIconListItemEx,                                                                     \
    (HWIN hWin, MCHAR* mszText, WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,                   \
      WmPoint* pptIconSelected, WmBitmap* pbmIconSelected, WmPoint* pptNormal,                     \
      WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected, WmBitmap* pbmDRM,          \
      WmBitmap* pbmLock), QUIET, FALSE)                                                            \
  /* the wheel form lays its single row out itself */                                              \
  X(BOOL, WsSetIconListItemSize, (HWIN hWin, int itemW, int itemH), QUIET, FALSE)                  \
  /* values the list keeps as INT32, given back in the flat interface's types */                   \
  X(BOOL, WsGetIconListItemTextWrap, (HWIN hWin, int itemIndex, WmTextWrap* wrap), QUIET, FALSE)   \
  X(BOOL, WsGetIconListItemTextAction, (HWIN hWin, int itemIndex, WmAction* action), QUIET, FALSE) \
  X(BOOL, WsGetIconListArrowStyle, (HWIN hWin, WsIconListArrowStyle* arrowStyle), WHEEL, FALSE)
// clang-format on
