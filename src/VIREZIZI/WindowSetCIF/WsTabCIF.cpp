// The tab's flat functions (WsTabCIF.h): the quiet frame over CWsTab, whose
// item operations take the tab's handle, which the functions pass on.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the tab widget.
#include "WsTabCIF.h"

#include "WsControlCIFCommon.h"

HWIN WsCreateTab(HWIN hWinParent, WsTabStyle tabStyle, int rectX, int rectY, int rectW, int rectH,
                 WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsTab* p = CWsTab::Create(hWinParent, tabStyle, rectX, rectY, rectW, rectH, listeners.Get());
  return WsControlCifHandleOrFail(p, "WsCreateTab: Create is failed!\n");
}

HWIN WsCreateTabForm(HWIN hWinParent, WsTabStyle tabStyle, int did, int form, int item,
                     WmEventMapEntry* pEventMap) {
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateTab(hWinParent, tabStyle, r.x, r.y, r.w, r.h, pEventMap);
  });
}

BOOL WsAddTabItem(HWIN hWin, WsTabItemMode tabItemMode, HWIN hWinSub) {
  return WsFrameQuietWindow<CWsTab>(hWin) != nullptr ? CWsTab::AddItem(hWin, tabItemMode, hWinSub)
                                                     : FALSE;
}
BOOL WsSelectTabItem(HWIN hWin, WsTabItemMode tabItemMode) {
  return WsFrameQuietWindow<CWsTab>(hWin) != nullptr ? CWsTab::SelectItem(hWin, tabItemMode)
                                                     : FALSE;
}
BOOL WsDeleteTabItem(HWIN hWin, WsTabItemMode tabItemMode) {
  return WsFrameQuietWindow<CWsTab>(hWin) != nullptr ? CWsTab::DeleteItem(hWin, tabItemMode)
                                                     : FALSE;
}
BOOL WsDeleteAllTabItems(HWIN hWin) {
  return WsFrameQuietWindow<CWsTab>(hWin) != nullptr ? CWsTab::DeleteAllItem(hWin) : FALSE;
}
HWIN WsGetTabItemHandle(HWIN hWin, WsTabItemMode tabItemMode) {
  return WsFrameQuietWindow<CWsTab>(hWin) != nullptr ? CWsTab::GetItemHandle(hWin, tabItemMode) : 0;
}
int WsGetTabItemOrder(HWIN hWin, int order) {
  return WsFrameQuietWindow<CWsTab>(hWin) != nullptr ? CWsTab::GetItemOrder(hWin, order) : 0;
}
WsTabItemMode WsGetSelectedTabItemMode(HWIN hWin) {
  return WsFrameQuietWindow<CWsTab>(hWin) != nullptr ? CWsTab::GetSelectItemMode(hWin)
                                                     : TAB_MODE_INVALID;
}
HWIN WsGetSelectedTabItemHandle(HWIN hWin) {
  return WsFrameQuietWindow<CWsTab>(hWin) != nullptr ? CWsTab::GetSelectItemHandle(hWin) : 0;
}
int WsGetTabItemCount(HWIN hWin) {
  return WsFrameQuietWindow<CWsTab>(hWin) != nullptr ? CWsTab::GetItemCount(hWin) : 0;
}

BOOL WsReloadTabBackground(HWIN hWinTab) {
  CWsTab* p = WsFrameQuietWindow<CWsTab>(hWinTab);
  return p != nullptr ? p->SetBackground() : FALSE;
}
BOOL WsSetTabSoftKeyText(HWIN hWin, WsTabSoftKey softKey, MCHAR* mszText) {
  CWsTab* p = WsFrameQuietWindow<CWsTab>(hWin);
  return p != nullptr ? p->SetSoftKeyText(softKey, mszText) : FALSE;
}
BOOL WsGetTabSoftKeyText(HWIN hWin, WsTabSoftKey softKey, MCHAR* pmszText) {
  CWsTab* p = WsFrameQuietWindow<CWsTab>(hWin);
  return p != nullptr ? p->GetSoftKeyText(softKey, pmszText) : FALSE;
}
BOOL WsDrawTabSoftKey(HWIN hWin) {
  CWsTab* p = WsFrameQuietWindow<CWsTab>(hWin);
  return p != nullptr ? p->DrawSoftKey() : FALSE;
}
BOOL WsShowTabSoftKey(HWIN) { return TRUE; }
