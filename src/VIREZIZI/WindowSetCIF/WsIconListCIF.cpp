// The icon list's flat functions (WsIconListCIF.h).
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame, the icon list and its wheel form.
#include "WsIconListCIF.h"

#include "WsCifListenerHold.h"

namespace {

VEZU::CWmWindowManager* const pIconListManager = VEZU::CWmWindowManager::GetInstance();

BOOL IconListStyleIsSingle(WsIconListStyle s) {
  return s == ICONLIST_STYLE_NORMAL || s == ICONLIST_STYLE_ICON || s == ICONLIST_STYLE_CHECK ||
         s == ICONLIST_STYLE_RADIO || s == ICONLIST_STYLE_NUMBER ||
         s == ICONLIST_STYLE_PICTBRIDGE || s == ICONLIST_STYLE_WHEELLIST ||
         s == ICONLIST_STYLE_ITEM_TEXT || s == ICONLIST_STYLE_TOOLBOX ||
         s == ICONLIST_STYLE_SUBICONLIST;
}

}  // namespace

// ---- Creation ----------------------------------------------------------------------------------

HWIN WsCreateIconList(HWIN hWinParent, WsIconListStyle iconListStyle, int rectX, int rectY,
                      int rectW, int rectH, WmEventMapEntry* pEventMap) {
  if (!pIconListManager->VerifyWindowInstance(hWinParent)) {
    _SysSaveAssertMsg("hWinParent=%d\n", hWinParent);
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "__WsVerifyWindow(hWinParent)",
                     __FILE__, __LINE__);
    return -1;
  }
  if (!IconListStyleIsSingle(iconListStyle)) {
    _SysAssertReport(
        ASSERTION_REQUIRE, "ASSERTION_REQUIRE",
        "( iconListStyle == ICONLIST_STYLE_NORMAL ) || ( iconListStyle == ICONLIST_STYLE_ICON ) || "
        "( iconListStyle == ICONLIST_STYLE_CHECK ) || ( iconListStyle == ICONLIST_STYLE_RADIO ) || "
        "( iconListStyle == ICONLIST_STYLE_NUMBER ) || ( iconListStyle == "
        "ICONLIST_STYLE_PICTBRIDGE ) || ( iconListStyle == ICONLIST_STYLE_WHEELLIST ) || ( "
        "iconListStyle == ICONLIST_STYLE_ITEM_TEXT || ( iconListStyle == ICONLIST_STYLE_TOOLBOX ) "
        "|| ( iconListStyle == ICONLIST_STYLE_SUBICONLIST ) )",
        __FILE__, __LINE__);
    return -1;
  }
  if (!(rectW > 0)) {
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "( rectW > WINDOWSET_WIDTH_MIN )",
                     __FILE__, __LINE__);
    return -1;
  }
  if (!(rectH > 0)) {
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "( rectH > WINDOWSET_HEIGHT_MIN )",
                     __FILE__, __LINE__);
    return -1;
  }
  WsListenerVector listeners;
  WsWinSetMakeEventMapToEventLisnter(pEventMap, &listeners);
  WsCifListenerHold hold({&listeners});
  CWsIconList* p =
      iconListStyle == ICONLIST_STYLE_WHEELLIST
          ? CWsIconListWheel::Create(hWinParent, iconListStyle, rectX, rectY, rectW, rectH,
                                     &listeners)
          : CWsIconList::Create(hWinParent, iconListStyle, rectX, rectY, rectW, rectH, &listeners);
  return p != nullptr ? p->GetHandle() : -1;
}

HWIN WsCreateIconListForm(HWIN hWinParent, WsIconListStyle iconListStyle, int did, int form,
                          int item, int itemForm, WmEventMapEntry* pEventMap) {
  WsListenerVector listeners;
  WsWinSetMakeEventMapToEventLisnter(pEventMap, &listeners);
  WsCifListenerHold hold({&listeners});
  CWsIconList* p = (iconListStyle & ICONLIST_STYLE_WHEELLIST) != 0
                       ? CWsIconListWheel::CreateForm(hWinParent, iconListStyle, did, form, item,
                                                      itemForm, &listeners)
                       : CWsIconList::CreateForm(hWinParent, iconListStyle, did, form, item,
                                                 itemForm, &listeners);
  return p != nullptr ? p->GetHandle() : -1;
}

// ---- Items --------------------------------------------------------------------------------------

BOOL WsAddIconListItem(HWIN hWin, MCHAR* mszText, WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,
                       WmPoint* pptIconSelected, WmBitmap* pbmIconSelected, WmPoint* pptNormal,
                       WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr
             ? p->AddItemEx(mszText, pptIconNormal, pbmIconNormal, pptIconSelected, pbmIconSelected,
                            pptNormal, pbmNormal, pptSelected, pbmSelected)
             : FALSE;
}

BOOL WsAddIconListItemEx(HWIN hWin, MCHAR* mszText, WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,
                         WmPoint* pptIconSelected, WmBitmap* pbmIconSelected, WmPoint* pptNormal,
                         WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected,
                         WmBitmap* pbmDRM, WmBitmap* pbmLock) {
  // The protection and lock marks are not drawn by this list.
  (void)pbmDRM;
  (void)pbmLock;
  return WsAddIconListItem(hWin, mszText, pptIconNormal, pbmIconNormal, pptIconSelected,
                           pbmIconSelected, pptNormal, pbmNormal, pptSelected, pbmSelected);
}

BOOL WsInsertIconListItem(HWIN hWin, int posItem, MCHAR* mszText, WmPoint* pptIconNormal,
                          WmBitmap* pbmIconNormal, WmPoint* pptIconSelected,
                          WmBitmap* pbmIconSelected, WmPoint* pptNormal, WmBitmap* pbmNormal,
                          WmPoint* pptSelected, WmBitmap* pbmSelected) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr
             ? p->InsertItemEx(posItem, mszText, pptIconNormal, pbmIconNormal, pptIconSelected,
                               pbmIconSelected, pptNormal, pbmNormal, pptSelected, pbmSelected)
             : FALSE;
}

BOOL WsSetIconListTextItem(HWIN hWin, int posItem, MCHAR* mszText) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetTextItem(posItem, mszText) : FALSE;
}

BOOL WsSetIconListItem(HWIN hWin, int posItem, MCHAR* mszText, WmPoint* pptIconNormal,
                       WmBitmap* pbmIconNormal, WmPoint* pptIconSelected, WmBitmap* pbmIconSelected,
                       WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptSelected,
                       WmBitmap* pbmSelected) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr
             ? p->SetItemEx(posItem, mszText, pptIconNormal, pbmIconNormal, pptIconSelected,
                            pbmIconSelected, pptNormal, pbmNormal, pptSelected, pbmSelected)
             : FALSE;
}

BOOL WsDeleteIconListItem(HWIN hWin, int posItem) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->DeleteItem(posItem) : FALSE;
}

BOOL WsDeleteAllIconListItems(HWIN hWin) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->DeleteAllItems() : FALSE;
}

BOOL WsSelectIconListItemIndex(HWIN hWin, int posItem) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SelectItemIndex(posItem) : FALSE;
}

int WsGetSelectedIconListItemIndex(HWIN hWin) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetSelectedItemIndex() : -1;
}

int WsGetIconListItemCount(HWIN hWin) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemCount() : -1;
}

int WsGetIconListStartPos(HWIN hWin) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetStartPos() : -1;
}

BOOL WsSetIconListStartPos(HWIN hWin, int startPos) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetStartPos(startPos) : FALSE;
}

BOOL WsGetIconListTextItem(HWIN hWin, int posItem, MCHAR* pmszText, int textCnt) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetTextItem(posItem, pmszText, textCnt) : FALSE;
}

BOOL WsGetIconListItem(HWIN hWin, int posItem, MCHAR* pmszText, WmPoint* pptIconNormal,
                       WmBitmap** pbmIconNormal, WmPoint* pptIconSelected,
                       WmBitmap** pbmIconSelected, WmPoint* pptNormal, WmBitmap** pbmNormal,
                       WmPoint* pptSelected, WmBitmap** pbmSelected) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItem(posItem, pmszText, pptIconNormal, pbmIconNormal, pptIconSelected,
                                   pbmIconSelected, pptNormal, pbmNormal, pptSelected, pbmSelected)
                      : FALSE;
}

int WsGetIconListDraw2StartPos(HWIN hWin) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetDraw2StartPos() : -1;
}

BOOL WsSetIconListDraw2StartPos(HWIN hWin, int idxStartItem2Draw) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetDraw2StartPos(idxStartItem2Draw) : FALSE;
}

// ---- Check, radio and number marks, item states -------------------------------------------------

BOOL WsCheckIconListItem(HWIN hWin, int posItem, BOOL bCheck) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->CheckItem(posItem, bCheck) : FALSE;
}

BOOL WsGetIconListItemChecked(HWIN hWin, int posItem, BOOL* pbCheck) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemChecked(posItem, pbCheck) : FALSE;
}

BOOL WsSetIconListRadio(HWIN hWin, int posItem, BOOL bRadio) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetRadio(posItem, bRadio) : FALSE;
}

BOOL WsGetIconListRadio(HWIN hWin, int posItem, BOOL* pbRadio) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetRadio(posItem, pbRadio) : FALSE;
}

int WsGetSelectedIconListRadio(HWIN hWin) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetSelectedRadio() : -1;
}

BOOL WsSetIconListNumberState(HWIN hWin, int posItem, BOOL bNumber) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetNumberState(posItem, bNumber) : FALSE;
}

BOOL WsGetIconListNumberState(HWIN hWin, int posItem, BOOL* pbNumber) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetNumberState(posItem, pbNumber) : FALSE;
}

BOOL WsSetIconListEnableItem(HWIN hWin, int posItem, BOOL bItemEnable) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetEnableItem(posItem, bItemEnable) : FALSE;
}

BOOL WsGetIconListItemEnabled(HWIN hWin, int posItem) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemEnabled(posItem) : FALSE;
}

BOOL WsSetIconListLeftOption(HWIN hWin, WsIconListLeftOption leftOptionType) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetLeftOption(leftOptionType) : FALSE;
}

BOOL WsSetIconListEnableLeftOption(HWIN hWin, int posItem, BOOL bDisplayLeftOption) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetEnableLeftOption(posItem, bDisplayLeftOption) : FALSE;
}

BOOL WsSetIconListItemTouchSound(HWIN hWin, int posItem, int nTouchSoundType) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemTouchSound(posItem, nTouchSoundType) : FALSE;
}

BOOL WsGetIconListItemRect(HWIN hWin, int itemIndex, WmRect* itemRect) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemRect(itemIndex, itemRect) : FALSE;
}

// ---- Layout -------------------------------------------------------------------------------------

BOOL WsSetIconListItemSize(HWIN hWin, int itemW, int itemH) {
  // The wheel form lays its single row out itself.
  VEZU::CWmWindow* pWindow = CWmLibGetWindow(hWin);
  if (pWindow != nullptr && pWindow->GetWindowStyle() == ICONLIST_STYLE_WHEELLIST) {
    CWsIconListWheel* pWheel = WsFrameQuietWindow<CWsIconListWheel>(hWin);
    return pWheel != nullptr ? pWheel->CWsIconListWheel::SetItemSize(itemW, itemH) : FALSE;
  }
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->CWsIconList::SetItemSize(itemW, itemH) : FALSE;
}

BOOL WsGetIconListItemSize(HWIN hWin, int* pItemW, int* pItemH) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemSize(pItemW, pItemH) : FALSE;
}

BOOL WsSetIconListMargin(HWIN hWin, int topMargin, int leftMargin, int rightMargin) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetMargin(topMargin, leftMargin, rightMargin) : FALSE;
}

BOOL WsGetIconListMargin(HWIN hWin, int* pTopMargin, int* pLeftMargin, int* pRightMargin) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetMargin(pTopMargin, pLeftMargin, pRightMargin) : FALSE;
}

BOOL WsSetIconListScrollStyle(HWIN hWin, WsIconListScrollStyle scrollStyle) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetScrollStyle(scrollStyle) : FALSE;
}

BOOL WsGetIconListScrollStyle(HWIN hWin, int* pScrollStyle) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  if (p == nullptr || pScrollStyle == nullptr) return FALSE;
  *pScrollStyle = p->GetScrollStyle();
  return TRUE;
}

BOOL WsSetIconListBitmapPos(HWIN hWin, int bitmapX, int bitmapY) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetBitmapPos(bitmapX, bitmapY) : FALSE;
}

BOOL WsGetIconListBitmapPos(HWIN hWin, int* pBitmapX, int* pBitmapY) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetBitmapPos(pBitmapX, pBitmapY) : FALSE;
}

BOOL WsSetIconListRowCount(HWIN hWin, int nRow) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetRowCount(nRow) : FALSE;
}

BOOL WsSetIconListColumnCount(HWIN hWin, int nColumn) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetColumnCount(nColumn) : FALSE;
}

BOOL WsSetIconListColumnLayout(HWIN hWin, int width, int height) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetColumnLayout(width, height) : FALSE;
}

BOOL WsSetIconListDisplayBlankItem(HWIN hWin, int nBlankItem) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetDisplayBlankItem(nBlankItem) : FALSE;
}

BOOL WsSetIconListDynamicItemForm(HWIN hWin, int itemForm) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetDynamicItemForm(itemForm) : FALSE;
}

BOOL WsSetIconListItemOrder(HWIN /*hWin*/, WsIconListItemDrawOrder /*drawOrder*/) {
  // Items are always drawn in index order.
  return TRUE;
}

BOOL WsGetIconListItemOrder(HWIN /*hWin*/, WsIconListItemDrawOrder* /*drawOrder*/) { return TRUE; }

BOOL WsSetIconListDetailStyle(HWIN hWin, int detailStyle) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetDetailStyle(detailStyle) : FALSE;
}

BOOL WsGetIconListDetailStyle(HWIN hWin, int* detailStyle) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  if (p == nullptr || detailStyle == nullptr) return FALSE;
  *detailStyle = p->GetDetailStyle();
  return TRUE;
}

// ---- Background and look ------------------------------------------------------------------------

BOOL WsSetIconListBgBitmap(HWIN hWin, WmBitmap* pbmBitmap) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetBgBitmap(pbmBitmap) : FALSE;
}

BOOL WsGetIconListBgBitmap(HWIN hWin, WmBitmap** pbmBitmap) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  if (p == nullptr || pbmBitmap == nullptr) return FALSE;
  *pbmBitmap = p->GetBgBitmap();
  return TRUE;
}

BOOL WsSetIconListBgType(HWIN hWin, WsIconListBgType bgType) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetBgType(bgType) : FALSE;
}

BOOL WsSetIconListBgDrawState(HWIN hWin, BOOL state) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetBgDrawState(state) : FALSE;
}

BOOL WsSetIconListBgOpacityLevel(HWIN hWin, int opacityBgLevel) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetOpacityBgLevel(opacityBgLevel) : FALSE;
}

BOOL WsSetIconListBitmapAlign(HWIN hWin, WsIconListBitmapAlign align) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetBitmapAlign(align) : FALSE;
}

BOOL WsSetIconListFocusItemDrawState(HWIN hWin, BOOL bDrawFocusItem) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetFocusItemDrawState(bDrawFocusItem) : FALSE;
}

BOOL WsSetIconListTextAlign(HWIN hWin, WsIconListTextAlign textAlignH,
                            WsIconListTextAlign textAlignV) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetTextAlign(textAlignH, textAlignV) : FALSE;
}

BOOL WsGetIconListTextAlign(HWIN hWin, WsIconListTextAlign* textAlignH,
                            WsIconListTextAlign* textAlignV) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetTextAlign(textAlignH, textAlignV) : FALSE;
}

BOOL WsSetIconListItemBgType(HWIN hWin, WsIconListBgType itemBgType) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemBgType(itemBgType) : FALSE;
}

BOOL WsGetIconListItemBgType(HWIN hWin, WsIconListBgType* itemBgType) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  if (p == nullptr || itemBgType == nullptr) return FALSE;
  *itemBgType = (WsIconListBgType)p->GetItemBgType();
  return TRUE;
}

BOOL WsSetIconListItemBgBitmap(HWIN hWin, WmBitmap* pbmSelectedBg, WmBitmap* pbmNormalBg) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemBgBitmap(pbmSelectedBg, pbmNormalBg) : FALSE;
}

BOOL WsSetIconListItemBgColor(HWIN hWin, COLOR normalItemBg, COLOR selectedItemBg) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemBgColor(normalItemBg, selectedItemBg) : FALSE;
}

BOOL WsGetIconListItemBgColor(HWIN hWin, COLOR* normalItemBg, COLOR* selectedItemBg) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemBgColor(normalItemBg, selectedItemBg) : FALSE;
}

BOOL WsSetIconListItemOutline(HWIN hWin, BOOL bDisplayItemOutline, int borderMargin) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemOutline(bDisplayItemOutline, borderMargin) : FALSE;
}

BOOL WsSetIconListItemOutlineColor(HWIN hWin, COLOR normalItemOutLine, COLOR selectedItemOutLine) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemOutlineColor(normalItemOutLine, selectedItemOutLine) : FALSE;
}

BOOL WsGetIconListItemOutlineColor(HWIN hWin, COLOR* normalItemOutLine,
                                   COLOR* selectedItemOutLine) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemOutlineColor(normalItemOutLine, selectedItemOutLine) : FALSE;
}

BOOL WsSetIconListItemTextColor(HWIN hWin, COLOR normalItemText, COLOR selectedItemText) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemTextColor(normalItemText, selectedItemText) : FALSE;
}

BOOL WsGetIconListItemTextColor(HWIN hWin, COLOR* normalItemText, COLOR* selectedItemText) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemTextColor(normalItemText, selectedItemText) : FALSE;
}

BOOL WsSetIconListItemBgColorEx(HWIN hWin, WsIconListItemState itemState, COLOR itemBgColor,
                                int opacity) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemBgColorEx(itemState, itemBgColor, opacity) : FALSE;
}

BOOL WsGetIconListItemBgColorEx(HWIN hWin, WsIconListItemState itemState, COLOR* itemBgColor,
                                int* opacity) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemBgColorEx(itemState, itemBgColor, opacity) : FALSE;
}

BOOL WsSetIconListItemOutlineColorEx(HWIN hWin, WsIconListItemState itemState,
                                     COLOR itemOutLineColor, int opacity) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemOutlineColorEx(itemState, itemOutLineColor, opacity) : FALSE;
}

BOOL WsGetIconListItemOutlineColorEx(HWIN hWin, WsIconListItemState itemState,
                                     COLOR* itemOutLineColor, int* opacity) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemOutlineColorEx(itemState, itemOutLineColor, opacity) : FALSE;
}

BOOL WsSetIconListItemTextColorEx(HWIN hWin, WsIconListItemState itemState, COLOR itemTextColor) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemTextColorEx(itemState, itemTextColor) : FALSE;
}

BOOL WsGetIconListItemTextColorEx(HWIN hWin, WsIconListItemState itemState, COLOR* itemTextColor) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemTextColorEx(itemState, itemTextColor) : FALSE;
}

BOOL WsSetIconListItemBgReplacementColor(HWIN hWin, WsIconListItemState itemState,
                                         COLOR32 itemBgIconColor, int opacity) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemBgReplacementColor(itemState, itemBgIconColor, opacity) : FALSE;
}

BOOL WsGetIconListItemBgReplacementColor(HWIN hWin, WsIconListItemState itemState,
                                         COLOR32* itemBgIconColor, int* opacity) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemBgReplacementColor(itemState, itemBgIconColor, opacity) : FALSE;
}

BOOL WsSetIconListItemReplacementColor(HWIN hWin, WsIconListItemState itemState,
                                       COLOR32 itemIconColor, int opacity) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemReplacementColor(itemState, itemIconColor, opacity) : FALSE;
}

BOOL WsGetIconListItemReplacementColor(HWIN hWin, WsIconListItemState itemState,
                                       COLOR32* itemIconColor, int* opacity) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemReplacementColor(itemState, itemIconColor, opacity) : FALSE;
}

// ---- Item texts ---------------------------------------------------------------------------------

BOOL WsSetIconListItemFontMode(HWIN hWin, int itemIndex, WmTextFontMode fntMode, COLOR color) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemFontMode(itemIndex, fntMode, color) : FALSE;
}

BOOL WsSetIconListDefaulttemTextWrap(HWIN hWin, WmTextWrap wrap) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetDefaultItemTextWrap(wrap) : FALSE;
}

BOOL WsSetIconListDefaultItemTextAction(HWIN hWin, WmAction action) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetDefaultItemTextAction(action) : FALSE;
}

BOOL WsSetIconListDefaultItemTextRect(HWIN hWin, WmRect rcText) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetDefaultItemTextRect(rcText.x, rcText.y, rcText.w, rcText.h) : FALSE;
}

BOOL WsSetIconListItemTextWrap(HWIN hWin, int itemIndex, WmTextWrap wrap) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemTextWrap(itemIndex, wrap) : FALSE;
}

BOOL WsGetIconListItemTextWrap(HWIN hWin, int itemIndex, WmTextWrap* wrap) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  INT32 value = 0;
  if (p == nullptr || wrap == nullptr || !p->GetItemTextWrap(itemIndex, &value)) return FALSE;
  *wrap = (WmTextWrap)value;
  return TRUE;
}

BOOL WsSetIconListItemTextRect(HWIN hWin, int itemIndex, WmRect rcText) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemTextRect(itemIndex, rcText.x, rcText.y, rcText.w, rcText.h)
                      : FALSE;
}

BOOL WsGetIconListItemTextRect(HWIN hWin, int itemIndex, WmRect* rcText) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->GetItemTextRect(itemIndex, rcText) : FALSE;
}

BOOL WsSetIconListItemTextAction(HWIN hWin, int itemIndex, WmAction action) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  return p != nullptr ? p->SetItemTextAction(itemIndex, action) : FALSE;
}

BOOL WsGetIconListItemTextAction(HWIN hWin, int itemIndex, WmAction* action) {
  CWsIconList* p = WsFrameQuietWindow<CWsIconList>(hWin);
  INT32 value = 0;
  if (p == nullptr || action == nullptr || !p->GetItemTextAction(itemIndex, &value)) return FALSE;
  *action = (WmAction)value;
  return TRUE;
}

// ---- The wheel form -----------------------------------------------------------------------------

BOOL WsSetIconListItemTextBoxPos(HWIN hWin, WsIconListTextBoxPos position) {
  CWsIconListWheel* p = WsFrameQuietWindow<CWsIconListWheel>(hWin);
  return p != nullptr ? p->SetItemTextBoxPos(position) : FALSE;
}

BOOL WsSetIconListTextBox(HWIN hWin, WsIconListTextBoxPos position, int width, int height) {
  CWsIconListWheel* p = WsFrameQuietWindow<CWsIconListWheel>(hWin);
  return p != nullptr ? p->SetTextBox(position, width, height) : FALSE;
}

BOOL WsSetIconListArrowStyle(HWIN hWin, WsIconListArrowStyle arrowStyle) {
  CWsIconListWheel* p = WsFrameQuietWindow<CWsIconListWheel>(hWin);
  return p != nullptr ? p->SetArrowStyle(arrowStyle) : FALSE;
}

BOOL WsGetIconListArrowStyle(HWIN hWin, WsIconListArrowStyle* arrowStyle) {
  CWsIconListWheel* p = WsFrameQuietWindow<CWsIconListWheel>(hWin);
  int value = 0;
  if (p == nullptr || arrowStyle == nullptr || !p->GetArrowStyle(&value)) return FALSE;
  *arrowStyle = (WsIconListArrowStyle)value;
  return TRUE;
}

BOOL WsSetIconListArrowBitmap(HWIN hWin, WmBitmap* pbmLeftArrow, WmBitmap* pbmLeftArrowPressed,
                              WmBitmap* pbmRightArrow, WmBitmap* pbmRightArrowPressed) {
  CWsIconListWheel* p = WsFrameQuietWindow<CWsIconListWheel>(hWin);
  return p != nullptr ? p->SetArrowBitmap(pbmLeftArrow, pbmLeftArrowPressed, pbmRightArrow,
                                          pbmRightArrowPressed)
                      : FALSE;
}
