// The menu box's flat functions (WsMenuBoxCIF.h): each finds the menu box
// of a handle quietly and calls one method of it, giving its own handle
// first to the box's operations that take one.
//
// Belongs to the widget-set component; relies on the menu-box widget and
// the flat-function frame.
#include "WsMenuBoxCIF.h"

#include "WsCifListenerHold.h"

namespace {
// Printed with the exception module's code.
constexpr UINT32 MENUBOX_CIF_CODE_ERR = SYS_DEBUG_CODE(0, MID_EXCEPTION);

CWsMenuBox* BoxOf(HWIN hWin) { return WsFrameQuietWindow<CWsMenuBox>(hWin); }
}  // namespace

// ---- Creation ------------------------------------------------------------------------------

HWIN WsCreateMenuBox(HWIN hWinParent, int menuBoxStyle, MenuItem* items,
                     WsMenuBoxAlign alignMenuBox, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsMenuBox* p =
      CWsMenuBox::Create(hWinParent, menuBoxStyle, items, alignMenuBox, listeners.Get());
  if (p == nullptr || p->GetHandle() == -1) {
    SysDebugPrintf(MENUBOX_CIF_CODE_ERR, "WsCreateMenuBox: Create is failed!\n");
    return -1;
  }
  return p->GetHandle();
}

// ---- Items ---------------------------------------------------------------------------------

BOOL WsAddMenuBoxTextItem(HWIN hWin, MCHAR* mszText, int itemID) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->AddTextItem(mszText, itemID) : FALSE;
}

BOOL WsAddMenuBoxItem(HWIN hWin, MCHAR* mszText, int itemID, WmPoint* pptNormal,
                      WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->AddItem(mszText, itemID, pptNormal, pbmNormal, pptSelected, pbmSelected)
                      : FALSE;
}

BOOL WsInsertMenuBoxTextItem(HWIN hWin, int posItem, MCHAR* mszText, int itemID) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->InsertTextItem(posItem, mszText, itemID) : FALSE;
}

BOOL WsInsertMenuBoxItem(HWIN hWin, int posItem, MCHAR* mszText, int itemID, WmPoint* pptNormal,
                         WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->InsertItem(posItem, mszText, itemID, pptNormal, pbmNormal, pptSelected,
                                      pbmSelected)
                      : FALSE;
}

BOOL WsSetMenuBoxTextItem(HWIN hWin, int posItem, MCHAR* mszText, int itemID) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetTextItem(posItem, mszText, itemID) : FALSE;
}

BOOL WsSetMenuBoxItem(HWIN hWin, int posItem, MCHAR* mszText, int itemID, WmPoint* pptNormal,
                      WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr
             ? p->SetItem(posItem, mszText, itemID, pptNormal, pbmNormal, pptSelected, pbmSelected)
             : FALSE;
}

BOOL WsDeleteMenuBoxItem(HWIN hWin, int posItem) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->DeleteItem(posItem) : FALSE;
}

BOOL WsDeleteAllMenuBoxItems(HWIN hWin) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->DeleteAllItems() : FALSE;
}

BOOL WsSelectMenuBoxItem(HWIN hWin, int posItem) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SelectItem(posItem) : FALSE;
}

int WsGetSelectedMenuBoxItemIndex(HWIN hWin) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetSelectedItemIndex() : 0;
}

int WsGetMenuBoxItemCount(HWIN hWin) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetItemCount() : 0;
}

BOOL WsGetMenuBoxItem(HWIN hWin, int posItem, MCHAR* pmszText, WmPoint* pptNormal,
                      WmBitmap** pbmNormal, WmPoint* pptSelected, WmBitmap** pbmSelected) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr
             ? p->GetItem(posItem, pmszText, pptNormal, pbmNormal, pptSelected, pbmSelected)
             : FALSE;
}

BOOL WsGetMenuBoxTextItem(HWIN hWin, int posItem, MCHAR* pmszText) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetTextItem(posItem, pmszText) : FALSE;
}

BOOL WsEnableMenuBoxItem(HWIN hWin, int posItem, BOOL bEnable) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->EnableItem(posItem, bEnable) : FALSE;
}

BOOL WsIsMenuBoxItemEnabled(HWIN hWin, int posItem) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->IsItemEnabled(posItem) : FALSE;
}

// ---- Title ---------------------------------------------------------------------------------

BOOL WsSetMenuBoxTitle(HWIN hWin, MCHAR* mszText) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetTitle(mszText) : FALSE;
}

BOOL WsGetMenuBoxTitle(HWIN hWin, MCHAR* pmszText) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetTitle(pmszText) : FALSE;
}

BOOL WsSetMenuBoxTitlePosition(HWIN hWin, WsMenuBoxTitlePosition position) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetTitlePosition(position) : FALSE;
}

WsMenuBoxTitlePosition WsGetMenuBoxTitlePosition(HWIN hWin) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetTitlePosition() : (WsMenuBoxTitlePosition)-1;
}

BOOL WsSetMenuBoxTitleColor(HWIN hWin, MenuBoxTitleColor* pTitleColor) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetTitleColor(pTitleColor) : FALSE;
}

// ---- Marks ---------------------------------------------------------------------------------

BOOL WsSetMenuBoxDefaultItem(HWIN hWin, int posDefaultItem) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetDefaultItem(posDefaultItem) : FALSE;
}

int WsGetMenuBoxDefaultItemIndex(HWIN hWin) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetDefaultItem() : 0;
}

BOOL WsCascadeMenuBoxItem(HWIN hWin, int posItem, BOOL bCascaded) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->CascadeItem(posItem, bCascaded) : FALSE;
}

BOOL WsIsMenuBoxItemCascaded(HWIN hWin, int posItem, BOOL* bCascaded) {
  CWsMenuBox* p = BoxOf(hWin);
  if (p == nullptr || bCascaded == nullptr) return FALSE;
  *bCascaded = p->IsItemCascaded(posItem);
  return TRUE;
}

BOOL WsSeparateMenuBoxItem(HWIN hWin, int posItem, BOOL bSeparated) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SeparateItem(posItem, bSeparated) : FALSE;
}

BOOL WsIsMenuBoxItemSeparated(HWIN hWin, int posItem, BOOL* bSeparated) {
  CWsMenuBox* p = BoxOf(hWin);
  if (p == nullptr || bSeparated == nullptr) return FALSE;
  *bSeparated = p->IsItemSeparated(posItem);
  return TRUE;
}

int WsGetMenuBoxPositionByCommand(HWIN hWin, int cmdID) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetPositionByCommand(cmdID) : 0;
}

BOOL WsSetMenuBoxRadio(HWIN hWinMenuBox, BOOL bRadio) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::SetRadio(hWinMenuBox, bRadio);
}

BOOL WsGetMenuBoxRadio(HWIN hWinMenuBox, BOOL* pbRadio) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::GetRadio(hWinMenuBox, pbRadio);
}

BOOL WsSetMenuBoxItemRadio(HWIN hWin, int posItem) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetItemRadio(posItem) : FALSE;
}

int WsGetRadioSetMenuBoxItemIndex(HWIN hWin) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetItemRadio() : 0;
}

BOOL WsSetMenuBoxDisabledItemState(HWIN hWinMenuBox, BOOL bShowDisabledItem) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::SetDisabledItemState(hWinMenuBox, bShowDisabledItem);
}

BOOL WsGetMenuBoxDisabledItemState(HWIN hWinMenuBox, BOOL* pbShowDisabledItem) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::GetDisabledItemState(hWinMenuBox, pbShowDisabledItem);
}

BOOL WsSetMenuBoxNumStatus(HWIN hWinMenuBox, BOOL bDrawNumber) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::SetNumStatus(hWinMenuBox, bDrawNumber);
}

BOOL WsGetMenuBoxNumStatus(HWIN hWinMenuBox, BOOL* bDrawNumber) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::GetNumStatus(hWinMenuBox, bDrawNumber);
}

// ---- Secondary boxes -----------------------------------------------------------------------

BOOL WsLinkMenuBoxSecondaryMenuBox(HWIN hWinMenuBox, int posItem, HWIN hWinSecondaryMenuBox) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::LinkSecondaryMenuBox(hWinMenuBox, posItem, hWinSecondaryMenuBox);
}

BOOL WsGetMenuBoxLinkedSecondaryMenuBox(HWIN hWinMenuBox, int posItem,
                                        HWIN* pHWinSecondaryMenuBox) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::GetLinkedSecondaryMenuBox(hWinMenuBox, posItem, pHWinSecondaryMenuBox);
}

// ---- Showing, hiding and placing -----------------------------------------------------------

BOOL WsShowMenuBoxEx(HWIN hWinMenuBox, BOOL bShowSoftKey) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::ShowMenuBoxEx(hWinMenuBox, bShowSoftKey);
}

BOOL WsShowMenuBox(HWIN hWinMenuBox) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::ShowMenuBox(hWinMenuBox);
}

BOOL WsHideMenuBox(HWIN hWinMenuBox) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::HideMenuBox(hWinMenuBox);
}

BOOL WsSetMenuBoxBgImageFlag(HWIN hWin, BOOL bGetBackground) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetBgImageFlag(bGetBackground) : FALSE;
}

BOOL WsSetMenuBoxRestoreBgImage(HWIN hWin, BOOL bRestoreBgImage) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetRestoreBgImage(bRestoreBgImage) : FALSE;
}

BOOL WsGetMenuBoxRestoreBgImage(HWIN hWin, BOOL* pbRestoreBgImage) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetRestoreBgImage(pbRestoreBgImage) : FALSE;
}

BOOL WsSetMenuBoxRestoreSoftKey(HWIN hWin, BOOL bRestoreSoftKey) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetRestoreSoftKey(bRestoreSoftKey) : FALSE;
}

BOOL WsGetMenuBoxRestoreSoftKey(HWIN hWin, BOOL*) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetRestoreSoftKey() : FALSE;
}

BOOL WsSetMenuBoxPos(HWIN hWin, int pos) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetPos(pos) : FALSE;
}

BOOL WsSetMenuBoxBoundBasedInfo(HWIN hWin, MenuBoxBoundBaseInfo boundBaseInfo) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetBoundBasedInfo(&boundBaseInfo) : FALSE;
}

BOOL WsSetMenuBoxBaseDelta(HWIN hWin, int deltaY) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetBaseDelta(deltaY) : FALSE;
}

int WsSetMenuBoxConfiguration(HWIN hWin, WsMenuBoxConfig config, BOOL bSetOrClear) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetConfiguration(config, bSetOrClear) : -1;
}

BOOL WsSetMenuBoxExposeEvent(HWIN hWinMenuBox, BOOL bSendExposeEvent) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::SetExposeEvent(hWinMenuBox, bSendExposeEvent);
}

BOOL WsSetMenuBoxAsyncEvent(HWIN hWinMenuBox, BOOL bAsyncExposeEvent) {
  if (BoxOf(hWinMenuBox) == nullptr) return FALSE;
  return CWsMenuBox::SetAsyncEvent(hWinMenuBox, bAsyncExposeEvent);
}

BOOL WsSetMenuBoxButtonBitmap(HWIN hWin, WsMenuBoxButton button, WmPoint* pptNormal,
                              WmBitmap* pbmNormal, WmPoint* pptPressed, WmBitmap* pbmPressed) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->SetButtonBitmap(button, pptNormal, pbmNormal, pptPressed, pbmPressed)
                      : FALSE;
}

BOOL WsGetMenuboxShowMenuStatus(HWIN hWin) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetShowMenuStatus() : FALSE;
}

BOOL __WsMenuboxGetGrayEffect(HWIN hWin, BOOL* pbEffect) {
  CWsMenuBox* p = BoxOf(hWin);
  return p != nullptr ? p->GetGrayEffect(pbEffect) : FALSE;
}
