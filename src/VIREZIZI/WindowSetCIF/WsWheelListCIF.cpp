// The wheel list's flat functions (WsWheelListCIF.h).
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame and the wheel list.
#include "WsWheelListCIF.h"

#include "WsCifListenerHold.h"

// ---- Creation ----------------------------------------------------------------------------------

HWIN WsCreateWheelList(HWIN hWinParent, WsWheelListStyle wheelListStyle, int rectX, int rectY,
                       int rectW, int rectH, WmEventMapEntry* pEventMap) {
  WsListenerVector listeners;
  WsWinSetMakeEventMapToEventLisnter(pEventMap, &listeners);
  WsCifListenerHold hold({&listeners});
  CWsWheelList* p =
      CWsWheelList::Create(hWinParent, wheelListStyle, rectX, rectY, rectW, rectH, &listeners);
  return p != nullptr ? p->GetHandle() : -1;
}

HWIN WsCreateWheelListForm(HWIN hWinParent, WsWheelListStyle wheelListStyle, int did, int form,
                           int item, WmEventMapEntry* pEventMap) {
  WsListenerVector listeners;
  WsWinSetMakeEventMapToEventLisnter(pEventMap, &listeners);
  WsCifListenerHold hold({&listeners});
  CWsWheelList* p =
      CWsWheelList::CreateForm(hWinParent, wheelListStyle, did, form, item, &listeners);
  return p != nullptr ? p->GetHandle() : -1;
}

BOOL __WsWheelListConstructor(WmState* /*pState*/, WmEvent* /*pEvent*/) { return TRUE; }
BOOL __WsWheelListDestructor(WmState* /*pState*/, WmEvent* /*pEvent*/) { return TRUE; }

// ---- Pages --------------------------------------------------------------------------------------

BOOL WsAddWheelListItem(HWIN hWin, MCHAR* mszTitle, HWIN hList) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->AddItem(mszTitle, hList) : FALSE;
}

BOOL WsInsertWheelListItem(HWIN hWin, int posItem, MCHAR* mszTitle, HWIN hList) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->InsertItem(posItem, mszTitle, hList) : FALSE;
}

BOOL WsDeleteAllWheelListItems(HWIN hWin) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->DeleteAllItems() : FALSE;
}

BOOL WsDeleteWheelListItem(HWIN hWin, int posWheelListItem) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->DeleteItem(posWheelListItem) : FALSE;
}

BOOL WsSelectWheelListItem(HWIN hWin, int posItem) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetSelectedItemIndex(posItem) : FALSE;
}

int WsGetSelectedWheelListItemIndex(HWIN hWin) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetSelectedItemIndex() : -1;
}

HWIN WsGetSelectedWheelListItemHandle(HWIN hWin) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetSelectedItemHandle() : -1;
}

HWIN WsGetWheelListItemHandle(HWIN hWin, int posItem) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetItemHandle(posItem) : -1;
}

int WsGetWheelListItemCount(HWIN hWin) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetItemCount() : -1;
}

BOOL WsSetWheelListItemIcon(HWIN hWin, int posItem, WmBitmap* pbmIcon) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetItemIcon(posItem, pbmIcon) : FALSE;
}

BOOL WsGetWheelListItemIcon(HWIN hWin, int posItem, WmBitmap* pbmIcon) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetItemIcon(posItem, pbmIcon) : FALSE;
}

BOOL WsGetWheelListItemTitle(HWIN hWin, int posItem, MCHAR* pmszTitle) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetItemTitle(posItem, pmszTitle) : FALSE;
}

BOOL WsSetWheelListItemTitle(HWIN hWin, int posItem, MCHAR* mszTitle) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetItemTitle(posItem, mszTitle) : FALSE;
}

// ---- Folders and arrows -------------------------------------------------------------------------

BOOL WsGetWheelListFolderBitmap(HWIN hWin, WmBitmap** pbmFolder) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetFolderBitmap(pbmFolder) : FALSE;
}

BOOL WsSetWheelListFolderBitmap(HWIN hWin, WmBitmap* pbmFolder) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetFolderBitmap(pbmFolder) : FALSE;
}

BOOL WsGetWheelListFolderBitmapByIndex(HWIN hWin, int itemIndex, WmBitmap** pbmFocusFolder,
                                       WmBitmap** pbmNonFocusFolder) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetFolderBitmapByIndex(itemIndex, pbmFocusFolder, pbmNonFocusFolder)
                      : FALSE;
}

BOOL WsSetWheelListFolderBitmapByIndex(HWIN hWin, int itemIndex, WmBitmap* pbmFocusFolder,
                                       WmBitmap* pbmNonFocusFolder) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetFolderBitmapByIndex(itemIndex, pbmFocusFolder, pbmNonFocusFolder)
                      : FALSE;
}

BOOL WsGetWheelListArrowStyle(HWIN hWin, WsWheelListArrowPos posArrow,
                              WsWheelListArrowStyle* pStyleArrow) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetArrowStyle(posArrow, pStyleArrow) : FALSE;
}

BOOL WsSetWheelListArrowStyle(HWIN hWin, WsWheelListArrowPos posArrow,
                              WsWheelListArrowStyle styleArrow) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetArrowStyle(posArrow, styleArrow) : FALSE;
}

BOOL WsSetWheelListArrow(HWIN hWin, BOOL bDrawArrow) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetArrow(bDrawArrow) : FALSE;
}

BOOL WsGetWheelListArrow(HWIN hWin, BOOL* bDrawArrow) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetArrow(bDrawArrow) : FALSE;
}

// ---- Wheel area and titles ----------------------------------------------------------------------

BOOL WsSetWheelListDisplayTitle(HWIN hWin, BOOL bDisplayTitle) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetDisplayTitle(bDisplayTitle) : FALSE;
}

BOOL WsGetWheelListTitlePosition(HWIN hWin, WsWheelListTitlePosition* pTitlePosition) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  int value = 0;
  if (p == nullptr || pTitlePosition == nullptr || !p->GetTitlePosition(&value)) return FALSE;
  *pTitlePosition = (WsWheelListTitlePosition)value;
  return TRUE;
}

BOOL WsSetWheelListTitlePosition(HWIN hWin, WsWheelListTitlePosition titlePosition) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetTitlePosition(titlePosition) : FALSE;
}

BOOL WsSetWheelListWheelAreaHeight(HWIN hWin, int nWheelAreaHeight) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetWheelAreaHeight(nWheelAreaHeight) : FALSE;
}

int WsGetWheelListWheelAreaHeight(HWIN hWin) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->GetWheelAreaHeight() : -1;
}

BOOL WsSetWheelListWheelBgBitmap(HWIN hWin, WmBitmap* pbmWheelBg) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetWheelBgBitmap(pbmWheelBg) : FALSE;
}

BOOL WsSetWheelListWheelArrowBitmap(HWIN hWin, WsWheelListState nState, WmBitmap* pbmLeftArrow,
                                    WmBitmap* pbmRightArrow) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetWheelArrowBitmap(nState, pbmLeftArrow, pbmRightArrow) : FALSE;
}

BOOL WsSetWheelListWheelArrowPos(HWIN hWin, WsWheelListState nState, WsWheelListArrowPos arrowPos,
                                 WmPoint ptArrow) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetWheelArrowPos(nState, arrowPos, ptArrow) : FALSE;
}

BOOL WsSetWheelListTitleTextFont(HWIN hWin, WsWheelListState nState, HFNT titleTextFont) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetTitleTextFont(nState, titleTextFont) : FALSE;
}

BOOL WsSetWheelListTitleTextColor(HWIN hWin, WsWheelListState nState, COLOR titleTextColor) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetTitleTextColor(nState, titleTextColor) : FALSE;
}

BOOL WsSetWheelListTitleOutLineFont(HWIN hWin, WsWheelListState nState, BOOL bOutLineFont,
                                    COLOR outlineColor) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  return p != nullptr ? p->SetTitleOutLineFont(nState, bOutLineFont, outlineColor) : FALSE;
}

BOOL WsSetWheelListUserEventMap(HWIN hWin, WmEventMapEntry* pEventMap) {
  CWsWheelList* p = WsFrameQuietWindow<CWsWheelList>(hWin);
  if (p == nullptr) return FALSE;
  WsListenerVector listeners;
  WsWinSetMakeEventMapToEventLisnter(pEventMap, &listeners);
  WsCifListenerHold hold({&listeners});
  return p->SetUserEventMap(&listeners);
}

// ---- The tab styles -----------------------------------------------------------------------------

BOOL WsSetWheelListDisplayTabCount(HWIN hWin, int maxTabCount) {
  CWsWheelListTap* p = WsFrameQuietWindow<CWsWheelListTap>(hWin);
  return p != nullptr ? p->SetDisplayTabCount(maxTabCount) : FALSE;
}

BOOL WsSetWheelListTabAlign(HWIN hWin, WsWheelListTabAlign tabAlign) {
  CWsWheelListTap* p = WsFrameQuietWindow<CWsWheelListTap>(hWin);
  return p != nullptr ? p->SetTabAlign(tabAlign) : FALSE;
}

BOOL WsGetWheelListTabAlign(HWIN hWin, WsWheelListTabAlign* pTabAlign) {
  CWsWheelListTap* p = WsFrameQuietWindow<CWsWheelListTap>(hWin);
  UINT16 value = 0;
  if (p == nullptr || pTabAlign == nullptr || !p->GetTabAlign(&value)) return FALSE;
  *pTabAlign = (WsWheelListTabAlign)value;
  return TRUE;
}

BOOL WsSetWheelListTabItemReplacementColor(HWIN hWin, WsWheelListState nState,
                                           COLOR32 itemReplacement, int opacity) {
  CWsWheelListTap* p = WsFrameQuietWindow<CWsWheelListTap>(hWin);
  return p != nullptr ? p->SetTabItemReplacementColor(nState, itemReplacement, opacity) : FALSE;
}

BOOL WsSetWheelListTitleTextRect(HWIN hWin, int nIndex, WmRect rcTitleText) {
  CWsWheelListTap* p = WsFrameQuietWindow<CWsWheelListTap>(hWin);
  return p != nullptr ? p->SetTitleTextRect(nIndex, rcTitleText) : FALSE;
}

BOOL WsGetWheelListTitleTextRect(HWIN hWin, int nIndex, WmRect* rcTitleText) {
  CWsWheelListTap* p = WsFrameQuietWindow<CWsWheelListTap>(hWin);
  return p != nullptr ? p->GetTitleTextRect(nIndex, rcTitleText) : FALSE;
}
