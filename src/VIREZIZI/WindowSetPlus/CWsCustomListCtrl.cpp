// The custom list model (CWsCustomListCtrl.h): creation with the style
// check and the focused element of the focused item.
//
// Relies on the list model and the element items.
#include "CWsCustomListCtrl.h"

#include "CWsListItem.h"
#include "CWsListItemMemGCManager.h"
#include "CWsListView.h"

namespace {
// Styles of the general list that a custom list does not support besides
// zoomed items, scaled fonts and the centred focus: whole texts, numbered
// items and numbered texts.
constexpr int kStyleDisplayTextAll = 0x100;
constexpr int kStyleNumber = 0x08;
constexpr int kStyleTextNumber = 0x800000;
constexpr int kCustomListUnsupportedStyles = LISTEX_STYLE_ZOOMED_ITEM | LISTEX_STYLE_CHANGE_SCALE |
                                             kStyleDisplayTextAll | LISTEX_STYLE_CENTER_FOCUS |
                                             kStyleNumber | kStyleTextNumber;
}  // namespace

BOOL CWsCustomListCtrl::IsUnsupportedStyle(int style) {
  if ((style & kCustomListUnsupportedStyles) == 0) return FALSE;
  SysDebugPrintf(WS_CODE_INFO, "CWsListEx::Create: style is not supported.\n");
  return TRUE;
}

BOOL CWsCustomListCtrl::FinishCreate(CWsCustomListCtrl* p, WsListenerVector* pWinListeners) {
  if (p->GetErrorCode() != E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmKeyListener*>(p),
           static_cast<VEZU::CWmFocusListener*>(p), static_cast<VEZU::CWmTouchListener*>(p)},
          pWinListeners)) {
    WsDiscardFailedWidget(p);
    return FALSE;
  }
  return TRUE;
}

CWsCustomListCtrl* CWsCustomListCtrl::Create(HWIN hWinParent, int customListStyle, int rectX,
                                             int rectY, int rectW, int rectH,
                                             WsListenerVector* pWinListeners) {
  if (IsUnsupportedStyle(customListStyle)) return nullptr;
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {rectX, rectY, rectW, rectH};
  CWsCustomListCtrl* p = new CWsCustomListCtrl(hWinParent, customListStyle, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  return FinishCreate(p, pWinListeners) ? p : nullptr;
}

CWsCustomListCtrl* CWsCustomListCtrl::CreateForm(HWIN hWinParent, int listExStyle, int did,
                                                 int form, int item,
                                                 WsListenerVector* pWinListeners) {
  if (hWinParent == -1) return nullptr;
  CWsCustomListCtrl* p = WsCreateInForm(hWinParent, did, form, item, [&](const WmRect& rect) {
    return Create(hWinParent, listExStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners);
  });
  REQUIRE_TEXT(p != nullptr, "pCustomListCtrl != NULL");
  return p;
}

CWsCustomListCtrl::CWsCustomListCtrl(HWIN hParent, int style, const WmRect& rect)
    : CWsListCtrl(hParent, style, rect), m_idFocusedElement(-1) {
  SetClassName("CWsCustomListCtrl");
}

BOOL CWsCustomListCtrl::SetFocusedItem(int idx) {
  if (!CWsListCtrl::SetFocusedItem(idx)) return FALSE;
  m_idFocusedElement = -1;
  CWsListItem* pItem = dynamic_cast<CWsListItem*>(GetItem(idx));
  if (pItem != nullptr && pItem->GetItemFormat() != nullptr)
    m_idFocusedElement = pItem->GetItemFormat()->GetDefaultActionElement();
  return TRUE;
}

BOOL CWsCustomListCtrl::SetFocusedItemElement(int idx, int elementID) {
  if (idx < 0 || idx >= GetAllItemCount()) return FALSE;
  if (!SetFocusedItem(idx)) return FALSE;
  m_idFocusedElement = elementID < 0 ? -1 : elementID;
  return TRUE;
}

BOOL CWsCustomListCtrl::DeleteItem(int idx) {
  int before = -1;
  GetFocusedItem(&before);
  const BOOL ok = CWsListCtrl::DeleteItem(idx);
  // An item before the focused one only moves the focus with its item.
  if (ok && idx == before) m_idFocusedElement = -1;
  return ok;
}

BOOL CWsCustomListCtrl::DeleteAllItem() {
  const BOOL ok = CWsListCtrl::DeleteAllItem();
  m_idFocusedElement = -1;
  return ok;
}

BOOL CWsCustomListCtrl::Destroy(WmState* pState, const WmEvent& event) {
  CWsListItemMemGCManager::GetInstance()->ClearMemGC(GetHandle());
  return CWsListCtrl::Destroy(pState, event);
}
