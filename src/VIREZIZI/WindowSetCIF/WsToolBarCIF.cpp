// The tool bar's flat functions (WsToolBarCIF.h): the quiet frame over
// CWsToolBar.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the tool bar widget.
#include "WsToolBarCIF.h"

#include "WsControlCIFCommon.h"

HWIN WsCreateToolBar(HWIN hWinParent, int toolBarStyle, int rectX, int rectY, int rectW, int rectH,
                     WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsToolBar* p =
      CWsToolBar::Create(hWinParent, toolBarStyle, rectX, rectY, rectW, rectH, listeners.Get());
  return WsControlCifHandleOrFail(p, "WsCreateToolBar: Create is failed!\n");
}

HWIN WsCreateToolBarForm(HWIN hWinParent, int toolBarStyle, int did, int form, int item,
                         WmEventMapEntry* pEventMap) {
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateToolBar(hWinParent, toolBarStyle, r.x, r.y, r.w, r.h, pEventMap);
  });
}

BOOL WsActivateToolBar(HWIN hWin, BOOL bActivate) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->Activate(bActivate) : FALSE;
}
BOOL WsIsActiveToolBar(HWIN hWin) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->IsActive() : FALSE;
}

BOOL WsAddToolBarItem(HWIN hWin, WsToolBarItemID itemID, HWIN hWinSub, BOOL bEnable,
                      WmBitmap* pbmIconNormal, WmBitmap* pbmIconSelected,
                      WmBitmap* pbmIconHighlight) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->AddItem(itemID, bEnable, hWinSub, pbmIconNormal, pbmIconSelected,
                                   pbmIconHighlight)
                      : FALSE;
}
BOOL WsSetToolBarItemSubWindow(HWIN hWin, WsToolBarItemID itemID, HWIN hWinSub) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->SetItemSubWindow(itemID, hWinSub) : FALSE;
}
BOOL WsSetToolBarItemFocusWindow(HWIN hWin, WsToolBarItemID itemID, HWIN hWinFocused) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->SetItemFocusWindow(itemID, hWinFocused) : FALSE;
}
BOOL WsSetToolBarItemIconBitmap(HWIN hWin, WsToolBarItemID itemID, WsToolBarState iconState,
                                WmBitmap* pbmIcon) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->SetItemIconBitmap(itemID, iconState, pbmIcon) : FALSE;
}
BOOL WsSelectToolBarItem(HWIN hWin, WsToolBarItemID itemID) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->SelectItem(itemID) : FALSE;
}
BOOL WsSetToolBarItemState(HWIN hWin, WsToolBarItemID itemID, WsToolBarState state) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->SetItemState(itemID, state) : FALSE;
}
WsToolBarItemID WsGetSelectedToolBarItemID(HWIN hWin) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->GetSelectedItemID() : TOOLBAR_ITEM_INVALID;
}
HWIN WsGetToolBarItemWindowHandle(HWIN hWin, WsToolBarItemID itemID) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->GetItemWindowHandle(itemID) : 0;
}
HWIN WsGetSelectedToolBarItemWindowHandle(HWIN hWin) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->GetSelectedItemWindowHandle() : 0;
}
int WsGetToolBarItemCount(HWIN hWin) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->GetItemCount() : 0;
}
int WsGetToolBarEnableItemCount(HWIN hWin) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->GetEnableItemCount() : 0;
}
BOOL WsEnableToolBarItem(HWIN hWin, WsToolBarItemID itemID, BOOL bEnable) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->EnableItem(itemID, bEnable) : FALSE;
}
BOOL WsIsEnableToolBarItem(HWIN hWin, WsToolBarItemID itemID, BOOL* bEnable) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->IsEnableItem(itemID, bEnable) : FALSE;
}
BOOL WsDeleteToolBarItem(HWIN hWin, WsToolBarItemID itemID) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->DeleteItem(itemID) : FALSE;
}
BOOL WsDeleteAllToolBarItem(HWIN hWin) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->DeleteAllItem() : FALSE;
}

BOOL WsSetToolBarSoftKeyText(HWIN hWin, WsToolBarButton softKey, const MCHAR* mszText) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->SetSoftKeyText(softKey, mszText) : FALSE;
}
BOOL WsGetToolBarSoftKeyText(HWIN hWin, WsToolBarButton softKey, MCHAR* pmszText) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->GetSoftKeyText(softKey, pmszText) : FALSE;
}
BOOL WsDrawToolBarSoftKey(HWIN hWin) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->DrawSoftKey() : FALSE;
}
BOOL WsShowToolBarSoftKey(HWIN hWin) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->ShowSoftKey() : FALSE;
}
BOOL WsSetToolBarContentsHeaderText(HWIN hWin, WsToolBarItemID itemID, const MCHAR* mszText) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->SetContentsHeaderText(itemID, mszText) : FALSE;
}
BOOL WsGetToolBarContentsHeaderText(HWIN hWin, WsToolBarItemID itemID, MCHAR* pmszText) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->GetContentsHeaderText(itemID, pmszText) : FALSE;
}
BOOL WsSetToolBarContentsHeaderSliding(HWIN hWin, BOOL bSliding) {
  CWsToolBar* p = WsFrameQuietWindow<CWsToolBar>(hWin);
  return p != nullptr ? p->SetContentsHeaderSliding(bSliding) : FALSE;
}
