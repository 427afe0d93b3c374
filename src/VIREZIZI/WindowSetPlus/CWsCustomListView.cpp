// The custom list view (CWsCustomListView.h): the element focus moved by
// keys and taps, the element hit test, and the notifications that carry
// the focused element.
//
// Relies on the general list view, the custom list model, the element
// items, the tension effect and the sound service.
#include "CWsCustomListView.h"

#include "CWsCustomListCtrl.h"
#include "CWsListItem.h"
#include "WsTension.h"
#include "appsnd/AppSnd.h"

namespace {
// Moves the focus between the action elements of a list item and reports the result to the list's
// owner. Keys go through OperateKey, which KeyPressed brackets with a reading of item and element
// focus so that it can tell whether either moved. Touches go through one hit test that gives an
// item index and an element id, used on press to set the focus and on tap to notify. Handlers may
// end the window, so IsWindowAlive is asked again before further drawing or notifying.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
}  // namespace

CWsCustomListView::CWsCustomListView(CWsListCtrl* pListCtrl) : CWsListView(pListCtrl) {
  if (pListCtrl != nullptr) {
    m_viewProperties.m_colorDisabledItemTextColor = WsGetColor(pListCtrl, WS_COLOR_LIST_DISABLE);
    m_viewProperties.m_colorDisabledItemSelectedTextColor =
        WsGetColor(pListCtrl, WS_COLOR_LIST_FOCUS_DISABLE);
  } else {
    m_viewProperties.m_colorDisabledItemTextColor =
        CWsColorConfig::GetWindowColor(WS_COLOR_LIST_DISABLE);
    m_viewProperties.m_colorDisabledItemSelectedTextColor =
        CWsColorConfig::GetWindowColor(WS_COLOR_LIST_FOCUS_DISABLE);
  }
}

CWsCustomListCtrl* CWsCustomListView::CustomModel() const {
  // The result is null without a list or with a list of another class, so callers must test it.
  return dynamic_cast<CWsCustomListCtrl*>(m_pListCtrl);
}

// ---- Element hit test -----------------------------------------------------------------------

int CWsCustomListView::GetTouchPressedItemElement(int x, int y, int& idxItem, int& idElement) {
  // Only the index is reset here; callers preset the element id to -1 so that an item without a
  // format reads as the whole item.
  idxItem = -1;
  for (const LISTIEM_DRAWN_INFO& d : m_posDrawnItems) {
    if (d.posItem.m_iItem < 0) continue;
    const WmRect& r = d.m_rcItemRegion;
    // With inclusive edges, y 20 lies both in an item at y 0 of height 20 and in the next one at y
    // 20; the entry met first wins.
    if (x < r.x || x > r.x + r.w || y < r.y || y > r.y + r.h) continue;
    idxItem = d.posItem.m_iItem;
    CWsListItem* pItem = dynamic_cast<CWsListItem*>(GetItem(d.posItem));
    if (pItem != nullptr && pItem->GetItemFormat() != nullptr) {
      // The element test works in item coordinates: a touch at (15, 130) on an item at (5, 120) is
      // tested as (10, 10).
      const int id = pItem->GetElement(WmPoint{x - r.x, y - r.y});
      idElement = id != -1 && pItem->GetItemFormat()->IsActionElement(id) ? id : -1;
    }
    return TRUE;
  }
  return FALSE;
}

int CWsCustomListView::GetTouchPressedItemIndex(int x, int y) {
  int idx = -1, id = -1;
  GetTouchPressedItemElement(x, y, idx, id);
  return idx;
}

// ---- Element focus keys ----------------------------------------------------------------------

BOOL CWsCustomListView::MoveElementFocus(BOOL bNext) {
  CWsCustomListCtrl* pModel = CustomModel();
  if (pModel == nullptr) return FALSE;
  int idx = -1;
  if (!pModel->GetFocusedItem(&idx) || idx < 0) return FALSE;
  CWsListItem* pItem = dynamic_cast<CWsListItem*>(pModel->GetItem(idx));
  if (pItem == nullptr || pItem->GetItemFormat() == nullptr) return FALSE;
  CWsListItemFormat* fmt = pItem->GetItemFormat();
  const int start = pModel->GetFocusedElement();
  int id = start;
  // With action elements 1, 2 and 3 and an item lacking 2, moving right from 1 passes 2 and stops
  // on 3. Reaching -1 ends the walk on the whole item, and the test against the start stops a walk
  // that has come round.
  do {
    id = bNext ? fmt->GetNextActionElement(id) : fmt->GetPrevActionElement(id);
  } while (id != -1 && id != start && !pItem->HasElement(id));
  return pModel->SetFocusedItemElement(idx, id);
}

BOOL CWsCustomListView::OperateRight(WmState*, const WmEvent&) { return MoveElementFocus(TRUE); }
BOOL CWsCustomListView::OperateLeft(WmState*, const WmEvent&) { return MoveElementFocus(FALSE); }

BOOL CWsCustomListView::KeyPressed(WmState* pState, const WmEvent& event) {
  CWsCustomListCtrl* pModel = CustomModel();
  if (pModel == nullptr) return CWsListView::KeyPressed(pState, event);
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(pModel->GetHandle()),
              "pManager->VerifyWindowInstance( hWin )");
  int idxBefore = -1;
  pModel->GetFocusedItem(&idxBefore);
  const int idBefore = pModel->GetFocusedElement();
  BOOL known = FALSE;
  const BOOL ok = OperateKey(pState, event, &known);
  if (!ok || !known || !IsWindowAlive()) return ok;
  int idx = -1;
  pModel->GetFocusedItem(&idx);
  const int id = pModel->GetFocusedElement();
  const BOOL bValidFocus = idx >= 0 && pModel->GetItem(idx) != nullptr;
  // Enter redraws before it notifies, because the owner may close the window in response.
  if (event.key.keyCode == VK_HP_ENTER) {
    DrawAndShow();
    FadeOutScroll();
    if (IsWindowAlive() && IsFocusUIOn() && !HasStyle(LISTEX_STYLE_NOFOCUS) && bValidFocus)
      NotifyList(LISTEX_NOTIFY_SELECTED_ITEM, idx, id, &idx);
    return ok;
  }
  if (CWsLibGetTensionEffect()) return ok;
  BOOL bGoOn = TRUE;
  // A move inside one item counts as well: the index stays the same, but the id going from 1 to 2
  // sends the notification.
  if (IsFocusUIOn() && bValidFocus && (idx != idxBefore || id != idBefore))
    bGoOn = NotifyList(LISTEX_NOTIFY_FOCUSED_ITEM, idx, id, &idx);
  // An owner that answers FALSE suppresses the scroll bar and the redraw below.
  if (bGoOn && IsWindowAlive()) {
    ShowScrollWithFadeIn();
    if (!HasStyle(LISTEX_STYLE_MENU)) {
      DrawAndShow();
      FadeOutScroll();
    }
  }
  return ok;
}

// ---- Touch ------------------------------------------------------------------------------------

BOOL CWsCustomListView::ProcTouchPressedItem(WmState*, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  m_bTouchPressed = TRUE;
  int idx = -1, id = -1;
  // A press beside the items clears the focus and still counts as handled.
  if (!GetTouchPressedItemElement(event.touch.rectX, event.touch.rectY, idx, id)) {
    ResetFocusedItem();
    return TRUE;
  }
  CWsListItemPos pos;
  pos.m_iItem = idx;
  CWsListItemInterface* pItem = GetItem(pos);
  if (pItem == nullptr || !pItem->IsFocusable()) return TRUE;
  CWsCustomListCtrl* pModel = CustomModel();
  // Without a custom model there is no place for the element id, so the whole item is focused.
  if (pModel != nullptr)
    pModel->SetFocusedItemElement(idx, id);
  else
    SetFocusedItem(pos);
  if (IsWindowAlive()) {
    ShowScrollWithFadeIn();
    DrawAndShow();
  }
  return TRUE;
}

BOOL CWsCustomListView::OperateTouchTap(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr || !pWindowManager->IsTouchScreen()) return FALSE;
  m_bTouchPressed = FALSE;
  ResetFocusedItem();
  int idx = -1, id = -1;
  if (!GetTouchPressedItemElement(event.touch.rectX, event.touch.rectY, idx, id)) {
    m_bTouchExecute = FALSE;
    return TRUE;
  }
  CWsListItemPos pos;
  pos.m_iItem = idx;
  if (m_bVibration) __AppSndPlayEffectSound(LISTVIEW_TAP_SOUND, nullptr, nullptr, TRUE);
  // The focus cleared above is set again just for the toggle and removed afterwards, so a check or
  // radio item does not stay highlighted after the tap.
  if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO)) {
    SetFocusedItem(pos);
    OperateToggleCheckBox(pState, event);
    if (!IsWindowAlive()) return TRUE;
    ResetFocusedItem();
  }
  DrawAndShow();
  FadeOutScroll();
  if (!IsWindowAlive()) return TRUE;
  CWsListItemInterface* pItem = GetItem(pos);
  if (pItem != nullptr && pItem->IsFocusable()) {
    // The flag is set before the notification, so the owner's handler already sees the tap as an
    // executed one.
    m_bTouchExecute = TRUE;
    NotifyList(LISTEX_NOTIFY_SELECTED_ITEM, idx, id, &idx);
  }
  return TRUE;
}
