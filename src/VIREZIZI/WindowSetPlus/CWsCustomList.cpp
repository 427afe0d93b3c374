// The custom list widget (CWsCustomList.h): creation with its view and
// default format, and the forwarders to the view.
//
// Relies on the custom list model, view, items and format.
#include "CWsCustomList.h"

#include "CWsCustomListView.h"

CWsCustomList* CWsCustomList::Create(HWIN hWinParent, int customListStyle, int rectX, int rectY,
                                     int rectW, int rectH, WsListenerVector* pWinListeners) {
  if (IsUnsupportedStyle(customListStyle)) return nullptr;
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {rectX, rectY, rectW, rectH};
  CWsCustomList* p = new CWsCustomList(hWinParent, customListStyle, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (!FinishCreate(p, pWinListeners)) return nullptr;
  CWsCustomListView* pView = new CWsCustomListView(p);
  if (pView == nullptr) {
    WsSetNoMemoryError();
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  p->RegisterView(pView);
  return p;
}

CWsCustomList* CWsCustomList::CreateForm(HWIN hWinParent, int listExStyle, int did, int form,
                                         int item, WsListenerVector* pWinListeners) {
  if (hWinParent == -1) return nullptr;
  CWsCustomList* p = WsCreateInForm(hWinParent, did, form, item, [&](const WmRect& rect) {
    return Create(hWinParent, listExStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners);
  });
  REQUIRE_TEXT(p != nullptr, "pCustomList != NULL");
  return p;
}

CWsCustomList::CWsCustomList(HWIN hParent, int style, const WmRect& rect)
    : CWsCustomListCtrl(hParent, style, rect), m_pDefaultItemFormat(nullptr) {
  SetClassName("CWsCustomList");
  if (GetErrorCode() != E_SUCCESS) return;
  m_pDefaultItemFormat = new CWsCustomListItemFormat();
  if (m_pDefaultItemFormat == nullptr) {
    WsSetNoMemoryError();
    SetErrorCode(E_FAILURE);
  }
}

CWsCustomList::~CWsCustomList() {
  delete GetView();
  RegisterView(nullptr);
  delete m_pDefaultItemFormat;
  m_pDefaultItemFormat = nullptr;
}

BOOL CWsCustomList::DeleteAllItem() {
  const BOOL ok = CWsCustomListCtrl::DeleteAllItem();
  if (GetCustomView() != nullptr) GetCustomView()->SetStartItem2Draw(0);
  return ok;
}

CWsCustomListView* CWsCustomList::GetCustomView() const {
  return dynamic_cast<CWsCustomListView*>(GetView());
}

BOOL CWsCustomList::SetBlankText(const MCHAR* pText) {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr && v->SetBlankText(pText);
}
BOOL CWsCustomList::SetBgBitmap(WmBitmap* pBitmap) {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr && v->SetBgBitmap(pBitmap);
}
BOOL CWsCustomList::ShowItemDivisionLine(BOOL bShow) {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr && v->ShowItemDivisionLine(bShow);
}
BOOL CWsCustomList::IsShownItemDivisionLine() const {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr && v->IsShownItemDivisionLine();
}
BOOL CWsCustomList::SetItemDivisionLineColor(COLOR color) {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr && v->SetItemDivisionLineColor(color);
}
COLOR CWsCustomList::GetItemDivisionLineColor() const {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr ? v->GetItemDivisionLineColor() : 0;
}
BOOL CWsCustomList::SetStartItem2Draw(int idx) {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr && v->SetStartItem2Draw(idx);
}
BOOL CWsCustomList::SetDisabledItemTextColor(COLOR color) {
  CWsCustomListView* v = GetCustomView();
  if (v == nullptr) return FALSE;
  v->SetDisabledItemTextColor(color);
  return TRUE;
}
COLOR CWsCustomList::GetDisabledItemTextColor() const {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr ? v->GetDisabledItemTextColor() : 0;
}
BOOL CWsCustomList::SetDisabledItemSelectedTextColor(COLOR color) {
  CWsCustomListView* v = GetCustomView();
  if (v == nullptr) return FALSE;
  v->SetDisabledItemSelectedTextColor(color);
  return TRUE;
}
COLOR CWsCustomList::GetDisabledItemSelectedTextColor() const {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr ? v->GetDisabledItemSelectedTextColor() : 0;
}
int CWsCustomList::GetTouchPressedItemIndex(int x, int y) const {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr ? v->GetTouchPressedItemIndex(x, y) : -1;
}
BOOL CWsCustomList::GetTouchPressedItemElement(int x, int y, int& idxItem, int& idElement) const {
  CWsCustomListView* v = GetCustomView();
  if (v == nullptr) {
    idxItem = -1;
    return FALSE;
  }
  return v->GetTouchPressedItemElement(x, y, idxItem, idElement);
}
int CWsCustomList::GetFirstDrawnItem() const {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr ? v->GetFirstDrawnItem() : -1;
}
int CWsCustomList::GetLastDrawnItem() const {
  CWsCustomListView* v = GetCustomView();
  return v != nullptr ? v->GetLastDrawnItem() : -1;
}
