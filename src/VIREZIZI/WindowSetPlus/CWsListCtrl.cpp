// The list window and list model (CWsListCtrl.h): creation with the scroll
// bar, the item store of ordinary and block-loaded lists, focus, radio and
// check states, the block-load requests to the application, and the events
// handed to the view.
//
// Relies on the widget conventions, the scroll bar factory, the main window,
// the NV manager and the resource manager's forms.
#include "CWsListCtrl.h"

#include "CWsListCtrlListener.h"
#include "CWsMain.h"
#include "CWsScrollFactory.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcForm.h"

namespace {
// Holds the items of a list and hands its window events to m_pView. An ordinary list stores all
// its items; a fixed-style list stores one unbroken run that begins at m_idxFirstLoadedItem, while
// m_nItemCount counts the loaded and the unloaded alike. StoredPos turns a list index into a place
// in that run. Missing items are requested by a notification to the list's own window, and the
// answers have to arrive through AddItemFixedStyle or InsertItemFixedStyle with an item before
// that call returns. Check marks of a fixed-style list are kept by index, so they outlast the
// unloading of an item.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
constexpr int LIST_THEME_BG_SYS_COLOR = 151;  // background with theme style 3
constexpr int LIST_THEME_STYLE_SYS_BG = 3;
constexpr int MEMFREE_INFO_COUNT = 4;

// Deletes a replaced or orphaned hook when it was made to be deleted so.
template <typename Hook>
void ReleaseHook(Hook*& pHook) {
  // A hook that is not marked for automatic deletion stays with whoever supplied it; the list just
  // forgets its pointer.
  if (pHook != nullptr && pHook->IsAutoDelete()) delete pHook;
  pHook = nullptr;
}
}  // namespace

// ---- Creation ----------------------------------------------------------------------------------

CWsListCtrl* CWsListCtrl::Create(HWIN hWinParent, int listExStyle, int rectX, int rectY, int rectW,
                                 int rectH, WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {rectX, rectY, rectW, rectH};
  CWsListCtrl* p = new CWsListCtrl(hWinParent, listExStyle, rect);
  return WsFinishKeyFirstCreate(p, pWinListeners);
}

CWsListCtrl* CWsListCtrl::CreateForm(HWIN hWinParent, int listExStyle, int did, int form, int item,
                                     WsListenerVector* pWinListeners) {
  if (hWinParent == -1) return nullptr;
  // The rectangle comes from the form item, and the rest of the creation is the same as in Create.
  CWsListCtrl* p = WsCreateInForm(hWinParent, did, form, item, [&](const WmRect& rect) {
    return Create(hWinParent, listExStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners);
  });
  REQUIRE_TEXT(p != nullptr, "pListCtrl != NULL");
  return p;
}

// An index of -1 means that nothing is focused, checked or loaded. m_bRefresh starts TRUE so that
// the first Draw of a fixed-style list asks for its items.
CWsListCtrl::CWsListCtrl(HWIN hParent, int style, const WmRect& rect)
    : VEZU::CWmWindow(WINDOW_LISTEX, CWmLibGetScreen(hParent), hParent, "UNKNOWN"),
      m_pView(nullptr),
      m_pWndScroll(nullptr),
      m_hWinScroll(-1),
      m_nItemCount(0),
      m_heightOfAllItems(0),
      m_pAppCallback(nullptr),
      m_pScrollFinishCallback(nullptr),
      m_subMenuCallback(nullptr),
      m_idxFocusedItem(-1),
      m_idxRadioCheckedItem(-1),
      m_bFixedStyle((style & LISTEX_STYLE_FIXED_ITEM) != 0),
      m_nBlockItems(LISTEX_DEFAULT_BLOCK_ITEMS),
      m_idxFirstLoadedItem(-1),
      m_bRefresh(TRUE),
      m_SubListKeyListener(nullptr),
      m_SubListWindowListener(nullptr),
      m_SubListTouchListener(nullptr),
      m_nThemeStyle(NvGetInt(NV_SI_MY_THEME_STYLE)) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  SetClassName("CWsListEx");
  SetWindowStyle(style);
  SetIsDrawChild(0);
  // When the base window could not be made, the remaining set-up is skipped and its error code is
  // kept.
  if (GetErrorCode() != E_SUCCESS) return;
  // Initialize must run first: it sets the border type and creates the scroll bar, both of which
  // Resize uses.
  if (!Initialize(rect, style) || !Resize()) SetErrorCode(E_FAILURE);
}

CWsListCtrl::~CWsListCtrl() {
  // The application is told list indexes, not storage positions: with the run starting at 40,
  // position 3 is item 43.
  const int base =
      HasStyle(LISTEX_STYLE_FIXED_ITEM) && m_idxFirstLoadedItem > 0 ? m_idxFirstLoadedItem : 0;
  for (size_t pos = m_listItems.size(); pos-- > 0;) {
    CWsListItemNodeInterface* pNode = m_listItems[pos];
    // Unlike RemoveStoredItem, the destructor sends no notification and just lets the application
    // hook free its data.
    if (pNode->GetItem() != nullptr) MemFreeItem(pNode->GetItem(), (int)pos + base);
    delete pNode;
  }
  m_listItems.clear();
  m_listCheckedItem.clear();
  delete m_SubListKeyListener;
  delete m_SubListWindowListener;
  delete m_SubListTouchListener;
  m_SubListKeyListener = nullptr;
  m_SubListWindowListener = nullptr;
  m_SubListTouchListener = nullptr;
  // The hooks go last because MemFreeItem above still calls m_pAppCallback.
  ReleaseHook(m_pAppCallback);
  ReleaseHook(m_pScrollFinishCallback);
}

BOOL CWsListCtrl::Initialize(const WmRect& rect, int style) {
  SetWindowRect(rect);
  AdjustClientRect();
  INT32 font = WS_FONT_LIST;
  // The first matching style wins, so a wheel list keeps its font even with the scale style. The
  // submenu style matters only together with the scale style.
  if ((style & LISTEX_STYLE_WHEELLIST) != 0)
    font = WS_FONT_LIST_FOR_WHEELLIST;
  else if ((style & LISTEX_STYLE_COMBOBOX) != 0)
    font = WS_FONT_COMBOBOX_LIST;
  else if ((style & LISTEX_STYLE_CHANGE_SCALE) != 0)
    font = (style & LISTEX_STYLE_SUBMENU) != 0 ? WS_FONT_LIST_SUBMENU_SCALE_DOWN
                                               : WS_FONT_LIST_SCALE_DOWN;
  SetFont(WsGetFont(this, font));
  SetBorderType(1);
  SetBgColor(m_nThemeStyle == LIST_THEME_STYLE_SYS_BG
                 ? CWsLibGetSysColor(LIST_THEME_BG_SYS_COLOR)
                 : WsGetColor(this, WS_COLOR_LIST_NOFOCUS_INNER));
  SetFgColor(WsGetColor(this, WS_COLOR_LIST_FG));
  const BOOL ok = pWindowManager->IsTouchScreen() ? InitializeScrollBarForTouch(rect, style)
                                                  : InitializeScrollBar(rect, style);
  if (!ok) return FALSE;
  // A list without a scroll bar is still usable, so this is logged and reported as success.
  // Returning here also keeps the null m_pWndScroll from being used below.
  if (m_hWinScroll == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListEx::Initialize: Scroll window creation failed\n");
    return TRUE;
  }
  m_pWndScroll->SetReservedByWindowSet(TRUE);
  m_pWndScroll->SetIsChild(TRUE);
  return TRUE;
}

BOOL CWsListCtrl::InitializeScrollBarForTouch(const WmRect& rect, int style) {
  const int styleScroll = SCROLL_STYLE_VERTICAL | SCROLL_STYLE_FADEOUT_SCROLL;
  if ((style & LISTEX_STYLE_COMBOBOX) != 0) {
    const int w = WsGetShape(this, WS_SHAPE_SCROLL_COMBOBOX_WIDTH);
    m_pWndScroll =
        CWsScrollFactory::Create(GetHandle(), styleScroll, rect.w - w, 1, w, rect.h - 1, nullptr);
  } else {
    const int w = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
    // Leaves 3 pixels free at the right: a list 240 wide with a bar 5 wide puts it at x 232.
    m_pWndScroll =
        CWsScrollFactory::Create(GetHandle(), styleScroll, rect.w - w - 3, 0, w, rect.h, nullptr);
  }
  if (m_pWndScroll == nullptr) return TRUE;  // logged by Initialize
  m_hWinScroll = m_pWndScroll->GetHandle();
  if ((style & LISTEX_STYLE_COMBOBOX) == 0) {
    // The list owns both listeners through its members and deletes them in its destructor, also
    // when adding them fails here.
    m_SubListWindowListener = new CWsSubListWindowListener(this);
    if (m_SubListWindowListener == nullptr ||
        !m_pWndScroll->AddWindowListener(m_SubListWindowListener)) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsListCtrl::InitializeScrollBarForTouch - Failed to AddWindowListener to "
                     "scroll.\n");
      return FALSE;
    }
  }
  m_SubListTouchListener = new CWsSubListTouchListener(this);
  if (m_SubListTouchListener == nullptr || !m_pWndScroll->AddTouchListener(m_SubListTouchListener))
    return FALSE;
  // The bar starts hidden on a touch screen.
  pWindowManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
  return TRUE;
}

BOOL CWsListCtrl::InitializeScrollBar(const WmRect& rect, int style) {
  const int thin = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
  if ((style & LISTEX_STYLE_COMBOBOX) != 0) {
    m_pWndScroll = CWsScrollFactory::Create(GetHandle(), SCROLL_STYLE_VERTICAL, rect.w - thin - 2,
                                            1, thin, rect.h - 1, nullptr);
  } else {
    int styleScroll = SCROLL_STYLE_VERTICAL;
    int w = thin;
    if ((style & LISTEX_STYLE_CENTER_FOCUS) != 0) {
      w = WsGetShape(this, WS_SHAPE_SCROLL_SUB_LCD_WIDTH);
      styleScroll |= SCROLL_STYLE_SUB_LCD;
    }
    // This position holds until the constructor calls Resize, which places the bar again from the
    // client area.
    const int x = rect.w - GetLeftBorder() - GetRightBorder() - w;
    m_pWndScroll = CWsScrollFactory::Create(GetHandle(), styleScroll, x, 0, w, rect.h, nullptr);
  }
  // On failure the handle stays -1, which is what Initialize tests.
  if (m_pWndScroll != nullptr) m_hWinScroll = m_pWndScroll->GetHandle();
  return TRUE;
}

BOOL CWsListCtrl::Resize() {
  if (!ASSERT_TEXT(pWindowManager->VerifyWindowInstance(GetHandle()),
                   "pManager->VerifyWindowInstance( hWin )"))
    return FALSE;
  // Only border type 1 takes up room; with other types the client area has no border.
  const INT32 border = GetBorderType() == 1 ? WsGetShape(this, WS_SHAPE_LIST_BORDER_WIDTH) : 0;
  SetLeftBorder(border);
  SetRightBorder(border);
  SetTopBorder(border);
  SetBottomBorder(border);
  // The client area depends on the borders just set, and the scroll bar below is placed from it.
  AdjustClientRect();
  if (m_pWndScroll == nullptr) return TRUE;
  const WmRect& rc = GetClientRect();
  int w = 0;
  int x = 0;
  // These two styles put the bar flush with the right edge. Others keep a gap of 3 pixels: a
  // client width of 236 and a bar of 5 give x 228.
  if (HasStyle(LISTEX_STYLE_CENTER_FOCUS) || HasStyle(LISTEX_STYLE_COMBOBOX)) {
    w = WsGetShape(this, HasStyle(LISTEX_STYLE_CENTER_FOCUS) ? WS_SHAPE_SCROLL_SUB_LCD_WIDTH
                                                             : WS_SHAPE_SCROLL_COMBOBOX_WIDTH);
    x = rc.w - w;
  } else {
    w = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
    x = rc.w - w - 3;
  }
  const WmRect rcScroll = {x, rc.y, w, rc.h};
  m_pWndScroll->SetWindowRect(rcScroll);
  return TRUE;
}

BOOL CWsListCtrl::OnReloadLayout() { return WsReloadLayout(this); }

CWsSubListKeyListener* CWsListCtrl::GetSubListKeyListener() {
  // Made on first use and owned by the list, so a caller must not delete it.
  if (m_SubListKeyListener == nullptr) m_SubListKeyListener = new CWsSubListKeyListener(this);
  return m_SubListKeyListener;
}

// ---- Helpers -----------------------------------------------------------------------------------

BOOL CWsListCtrl::NotifySelf(UINT16 code, ULONG param1, ULONG param2) {
  // The list is both sender and receiver. The block loaders look at the store right after this
  // call, so an answer that comes later is not seen by them.
  const HWIN h = GetHandle();
  return pWindowManager->NotifyWindow(h, h, code, param1, param2, nullptr);
}

// With the run starting at 40 and 20 items stored, index 45 gives position 5 and index 60 gives
// -1. A start of -1 counts as 0.
int CWsListCtrl::StoredPos(int idx) const {
  const int first = m_idxFirstLoadedItem < 0 ? 0 : m_idxFirstLoadedItem;
  const int pos = idx - first;
  if (pos < 0 || pos >= (int)m_listItems.size()) return -1;
  return pos;
}

// The node stays in the store while listeners and the application hook run, so they can still look
// the item up. Count, height, focus and the start of the run are left for the caller to adjust.
void CWsListCtrl::RemoveStoredItem(size_t pos, int idx) {
  CWsListItemNodeInterface* pNode = m_listItems[pos];
  if (pNode->GetItem() != nullptr) {
    NotifySelf(LISTEX_NOTIFY_DESTROY_SUBWIN, (ULONG)idx, 0);
    MemFreeItem(pNode->GetItem(), idx);
  }
  // The notification's listeners may have changed the store: find the node again.
  for (auto it = m_listItems.begin(); it != m_listItems.end(); ++it) {
    if (*it == pNode) {
      m_listItems.erase(it);
      break;
    }
  }
  delete pNode;
}

void CWsListCtrl::GiveFocusToNewItem(CWsListItemInterface* pItem) {
  // Touch screens and lists without focus do not get an automatic focus.
  if (pWindowManager->IsTouchScreen() || HasStyle(LISTEX_STYLE_NOFOCUS)) return;
  if (m_idxFocusedItem != -1 || pItem == nullptr || !pItem->IsEnabled()) return;
  // Relies on the caller having raised the count already. If three disabled items are followed by
  // an enabled one, the fourth takes the focus at index 3.
  m_idxFocusedItem = m_nItemCount - 1;
}

BOOL CWsListCtrl::MemFreeItem(CWsListItemInterface* pItem, int idxItem) {
  if (pItem == nullptr) return FALSE;
  if (m_pAppCallback == nullptr) return TRUE;
  // The hook receives the item's index in the first slot and zeros in the others. Without a hook
  // there is nothing to free and the result is TRUE.
  int info[MEMFREE_INFO_COUNT] = {idxItem, 0, 0, 0};
  return m_pAppCallback->CallBack(info, pItem->GetAppInfo());
}

// ---- Item API ----------------------------------------------------------------------------------

BOOL CWsListCtrl::AddItem(CWsListItemInterface* pItem) {
  if (pItem == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListCtrl::AddItem - pItem is NULL\n");
    return FALSE;
  }
  // When the loaded run does not reach the end, storing the item would leave a hole, so it is just
  // counted. With 100 items and 0 to 59 loaded, item 100 is not stored. In an empty list both
  // sides are -1 and the item is stored.
  if (m_bFixedStyle && GetLastLoadedItem() != m_nItemCount - 1) {
    m_nItemCount++;
    m_heightOfAllItems += pItem->GetItemHeight();
    GiveFocusToNewItem(pItem);
    return TRUE;
  }
  CWsListItemNode* pNode = new CWsListItemNode(pItem);
  // Count and height are still untouched here, so a failed node leaves the list as it was.
  if (pNode == nullptr || pNode->GetItem() == nullptr) {
    delete pNode;
    SysDebugPrintf(WS_CODE_INFO, "CWsListCtrl::AddItem - failed to Create a CWsListItemNode.\n");
    return FALSE;
  }
  m_listItems.push_back(pNode);
  m_nItemCount++;
  m_heightOfAllItems += pItem->GetItemHeight();
  if (m_idxFirstLoadedItem == -1) m_idxFirstLoadedItem = 0;
  GiveFocusToNewItem(pItem);
  // Drops the oldest loaded item from the front. RemoveOverFlowItems refuses ordinary lists, which
  // may therefore grow past the limit.
  if ((int)m_listItems.size() > LISTEX_MAX_LOADED_ITEMS) RemoveOverFlowItems(FALSE, 1);
  return TRUE;
}

BOOL CWsListCtrl::InsertItem(CWsListItemInterface* pItem, int nIdx) {
  if (pItem == nullptr || nIdx < 0 || nIdx > m_nItemCount) return FALSE;
  // Inserting behind the last item is the same as adding.
  if (nIdx == m_nItemCount) return AddItem(pItem);
  if (m_bFixedStyle) {
    // Marks at or after the new index move up with their items: marks 2 and 5 become 2 and 6 after
    // an insertion at 3.
    for (int& checked : m_listCheckedItem)
      if (checked >= nIdx) checked++;
    if (m_listItems.empty() || nIdx < GetFirstLoadedItem() || nIdx > GetLastLoadedItem()) {
      // An item put in front of the loaded run pushes the whole run up by one index without
      // touching the stored nodes.
      if (!m_listItems.empty() && nIdx < m_idxFirstLoadedItem) m_idxFirstLoadedItem++;
      m_nItemCount++;
      m_heightOfAllItems += pItem->GetItemHeight();
      GiveFocusToNewItem(pItem);
      return TRUE;
    }
  }
  CWsListItemNode* pNode = new CWsListItemNode(pItem);
  if (pNode == nullptr || pNode->GetItem() == nullptr) {
    delete pNode;
    SysDebugPrintf(WS_CODE_INFO, "CWsListCtrl::InsertItem - failed to Create a CWsListItemNode.\n");
    return FALSE;
  }
  const int first = m_idxFirstLoadedItem < 0 ? 0 : m_idxFirstLoadedItem;
  // The place is relative to the run: index 45 in a run starting at 40 goes in at position 5.
  m_listItems.insert(m_listItems.begin() + (nIdx - first), pNode);
  m_nItemCount++;
  m_heightOfAllItems += pItem->GetItemHeight();
  if (m_idxFirstLoadedItem == -1) m_idxFirstLoadedItem = 0;
  GiveFocusToNewItem(pItem);
  // Drops from the end, so the items in front of the run's end keep their places.
  if ((int)m_listItems.size() > LISTEX_MAX_LOADED_ITEMS) RemoveOverFlowItems(TRUE, 1);
  return TRUE;
}

BOOL CWsListCtrl::DeleteItem(int idx) {
  // Fixed-style lists have their own deletion, which takes the item height from the caller.
  if (m_bFixedStyle || idx < 0 || idx >= m_nItemCount) return FALSE;
  const int pos = StoredPos(idx);
  if (pos < 0) return FALSE;
  // The height must be read before the removal, which deletes the node.
  m_heightOfAllItems -=
      m_listItems[pos]->GetItem() != nullptr ? m_listItems[pos]->GetItem()->GetItemHeight() : 0;
  RemoveStoredItem((size_t)pos, idx);
  m_nItemCount--;
  if (m_listItems.empty()) m_idxFirstLoadedItem = -1;
  // The radio mark goes with its item, or moves down by one when an earlier item is deleted.
  if (m_idxRadioCheckedItem == idx)
    m_idxRadioCheckedItem = -1;
  else if (m_idxRadioCheckedItem > idx)
    m_idxRadioCheckedItem--;
  if (m_nItemCount == 0) {
    m_idxFocusedItem = -1;
  } else if (m_idxFocusedItem == idx) {
    m_idxFocusedItem = 0;
    if (idx == 0) FixFocusedItem();
  } else if (idx < m_idxFocusedItem) {
    // The focus stays on the same item: focus 5 becomes 4 when item 2 goes.
    m_idxFocusedItem--;
  }
  return TRUE;
}

BOOL CWsListCtrl::DeleteAllItem() {
  m_heightOfAllItems = 0;
  const int base = m_bFixedStyle && m_idxFirstLoadedItem > 0 ? m_idxFirstLoadedItem : 0;
  while (!m_listItems.empty()) {
    const size_t pos = m_listItems.size() - 1;
    // Removing from the back leaves the indexes of the remaining items valid for the next
    // notification.
    RemoveStoredItem(pos, (int)pos + base);
    if (m_nItemCount > 0) m_nItemCount--;
  }
  m_idxFocusedItem = -1;
  m_idxRadioCheckedItem = -1;
  m_idxFirstLoadedItem = -1;
  m_listCheckedItem.clear();
  // The loop counts down only stored items. A fixed-style list of 100 with 60 loaded still has 40
  // counted here.
  m_nItemCount = 0;
  return TRUE;
}

BOOL CWsListCtrl::DeleteCheckedItem() {
  if (m_bFixedStyle) return FALSE;
  // Going backwards, a deletion moves only items that were already examined.
  for (int idx = (int)m_listItems.size() - 1; idx >= 0; idx--) {
    // DeleteItem notifies listeners, which may have shortened the store further.
    if (idx >= (int)m_listItems.size()) continue;
    CWsListItemInterface* pItem = m_listItems[idx]->GetItem();
    if (pItem != nullptr && pItem->GetCheckState() == LISTEX_CHECK_ON) DeleteItem(idx);
  }
  return TRUE;
}

BOOL CWsListCtrl::IsEmpty() { return m_nItemCount < 1; }

BOOL CWsListCtrl::GetFocusedItem(int* pIdx) {
  if (pIdx == nullptr) return FALSE;
  *pIdx = m_idxFocusedItem;
  return TRUE;
}

BOOL CWsListCtrl::SetFocusedItem(int idx) {
  // An index of -1 is accepted and takes the focus away. The item is not tested for being enabled.
  if (idx < -1 || idx >= m_nItemCount) return FALSE;
  m_idxFocusedItem = idx;
  return TRUE;
}

BOOL CWsListCtrl::IsFocusedItem(int idx) { return idx >= 0 && idx == m_idxFocusedItem; }

BOOL CWsListCtrl::GetRadioCheckedItem(int* pIdx) {
  if (pIdx == nullptr || !HasStyle(LISTEX_STYLE_RADIO)) return FALSE;
  *pIdx = m_idxRadioCheckedItem;
  return TRUE;
}

BOOL CWsListCtrl::SetRadioCheckedItem(int idx) {
  if (!HasStyle(LISTEX_STYLE_RADIO) || idx < 0 || idx >= m_nItemCount) return FALSE;
  // Choosing the radio item also moves the focus to it.
  m_idxFocusedItem = idx;
  return SetCheckState(idx, LISTEX_CHECK_ON);
}

// In a fixed-style list FALSE can also mean that the item is not loaded.
BOOL CWsListCtrl::GetItemEnabled(int idx) {
  CWsListItemInterface* pItem = GetItem(idx);
  return pItem != nullptr && pItem->IsEnabled();
}

BOOL CWsListCtrl::EnableItem(int idx, BOOL bEnable) {
  CWsListItemInterface* pItem = GetItem(idx);
  // The state is held by the item object, so an item that is not loaded cannot be changed and
  // gives FALSE.
  return pItem != nullptr && pItem->EnableItem(bEnable);
}

BOOL CWsListCtrl::IsItemFocusable(int idx) {
  CWsListItemInterface* pItem = GetItem(idx);
  return pItem != nullptr && pItem->IsFocusable();
}

BOOL CWsListCtrl::SetItemFocusableState(int idx, BOOL bFocusable) {
  CWsListItemInterface* pItem = GetItem(idx);
  return pItem != nullptr && pItem->SetFocusableState(bFocusable);
}

CWsListItemInterface* CWsListCtrl::GetItem(int idx) {
  CWsListItemNodeInterface* pNode = GetItemNodeByIndex(idx);
  return pNode != nullptr ? pNode->GetItem() : nullptr;
}

// An index can be valid for the list and still give null, because the item lies outside the loaded
// run.
CWsListItemNodeInterface* CWsListCtrl::GetItemNodeByIndex(int idx) {
  if (m_listItems.empty() || idx < 0 || idx >= m_nItemCount) return nullptr;
  const int pos = StoredPos(idx);
  return pos < 0 ? nullptr : m_listItems[pos];
}

// Starts at the present focus and searches forward, once around the list, for an item that can
// hold it. When none is found the focus becomes -1.
BOOL CWsListCtrl::FixFocusedItem() {
  if (m_nItemCount <= 0) {
    m_idxFocusedItem = -1;
    return FALSE;
  }
  if (m_idxFocusedItem < 0 || m_idxFocusedItem >= m_nItemCount) return FALSE;
  // With these lists a disabled item will do, as long as it can be displayed.
  const BOOL bAnyFocusable = pWindowManager->IsTouchScreen() || HasStyle(LISTEX_STYLE_NOFOCUS);
  const int start = m_idxFocusedItem;
  int idx = start;
  do {
    CWsListItemInterface* pItem = GetItem(idx);
    if (pItem != nullptr && pItem->IsDisplayable() && (bAnyFocusable || pItem->IsEnabled())) {
      m_idxFocusedItem = idx;
      return TRUE;
    }
    // Past the end the search goes on at index 0. A fixed-style list probably has other items
    // loaded by then, so its store is emptied and the first block requested; items that are not
    // loaded are passed over.
    if (++idx >= m_nItemCount) {
      idx = 0;
      if (m_bFixedStyle) {
        DeleteAllItemFixedStyle();
        // Must stand between the emptying, which resets it to -1, and the request, whose answers
        // are then numbered from 0.
        m_idxFirstLoadedItem = 0;
        NotifySelf(LISTEX_NOTIFY_MOVE_DB_INDEX, (ULONG)(m_nItemCount - 1), 0);
        NotifySelf(LISTEX_NOTIFY_ADD_ITEM, 0, (ULONG)m_nBlockItems);
        // Nothing was delivered, so the run has no start.
        if (m_listItems.empty()) m_idxFirstLoadedItem = -1;
      }
    }
  } while (idx != start);
  m_idxFocusedItem = -1;
  return FALSE;
}

// ---- Check states ------------------------------------------------------------------------------

BOOL CWsListCtrl::IsCheckedInList(int idx) const {
  for (int checked : m_listCheckedItem)
    if (checked == idx) return TRUE;
  return FALSE;
}

void CWsListCtrl::SetCheckedListEntry(int idx, WsListExCheckStyle state) {
  // Keeps the indexes ascending and without duplicates: turning 7 on in 2, 5, 9 gives 2, 5, 7, 9,
  // and turning 5 on again changes nothing. DeleteCheckedItemFixedStyle depends on this order.
  auto it = m_listCheckedItem.begin();
  while (it != m_listCheckedItem.end() && *it < idx) ++it;
  const BOOL bPresent = it != m_listCheckedItem.end() && *it == idx;
  if (state == LISTEX_CHECK_OFF) {
    if (bPresent) m_listCheckedItem.erase(it);
  } else if (!bPresent) {
    m_listCheckedItem.insert(it, idx);
  }
}

BOOL CWsListCtrl::SetCheckState(int idx, WsListExCheckStyle state) {
  if (idx < 0 || idx >= m_nItemCount) return FALSE;
  if (HasStyle(LISTEX_STYLE_RADIO)) {
    if (state == LISTEX_CHECK_ON) {
      if (m_idxRadioCheckedItem != idx) {
        // The old item may be unloaded or the index -1; GetItem then gives null, and moving the
        // index is enough.
        CWsListItemInterface* pOld = GetItem(m_idxRadioCheckedItem);
        if (pOld != nullptr) pOld->SetCheckState(LISTEX_CHECK_OFF);
        m_idxRadioCheckedItem = idx;
      }
      CWsListItemInterface* pNew = GetItem(idx);
      if (pNew != nullptr) pNew->SetCheckState(LISTEX_CHECK_ON);
      return TRUE;
    }
    // Only the item that holds the radio mark can be turned off; for others the result is FALSE.
    if (state == LISTEX_CHECK_OFF && idx == m_idxRadioCheckedItem) {
      CWsListItemInterface* pOld = GetItem(idx);
      if (pOld != nullptr) pOld->SetCheckState(LISTEX_CHECK_OFF);
      m_idxRadioCheckedItem = -1;
      return TRUE;
    }
    return FALSE;
  }
  // The mark is recorded by index before the item is looked up, so it can be set for an item that
  // is not loaded.
  if (m_bFixedStyle) SetCheckedListEntry(idx, state);
  CWsListItemInterface* pItem = GetItem(idx);
  // For a fixed-style list the recorded mark is enough for success; an ordinary list has nowhere
  // to keep it.
  if (pItem == nullptr) return m_bFixedStyle;
  pItem->SetCheckState(state);
  return TRUE;
}

WsListExCheckStyle CWsListCtrl::GetCheckState(int idx) {
  if (idx < 0 || idx >= m_nItemCount) return LISTEX_CHECK_OFF;
  if (HasStyle(LISTEX_STYLE_RADIO))
    return idx == m_idxRadioCheckedItem ? LISTEX_CHECK_ON : LISTEX_CHECK_OFF;
  // Answers from the index list and not from the item, which lets a freshly loaded item get its
  // earlier state back.
  if (m_bFixedStyle) return IsCheckedInList(idx) ? LISTEX_CHECK_ON : LISTEX_CHECK_OFF;
  CWsListItemInterface* pItem = GetItem(idx);
  return pItem != nullptr ? pItem->GetCheckState() : LISTEX_CHECK_OFF;
}

BOOL CWsListCtrl::SetAllCheckBoxItemState(WsListExCheckStyle state) {
  m_listCheckedItem.clear();
  // A radio list can have just one item on, so turning all on is refused.
  if (HasStyle(LISTEX_STYLE_RADIO) && state == LISTEX_CHECK_ON) return FALSE;
  for (CWsListItemNodeInterface* pNode : m_listItems) {
    CWsListItemInterface* pItem = pNode->GetItem();
    if (pItem != nullptr && pItem->IsEnabled()) pItem->SetCheckState(state);
  }
  // Covers the unloaded items as well, and adding the indexes in rising order keeps the list
  // sorted.
  if (m_bFixedStyle && state != LISTEX_CHECK_OFF)
    for (int idx = 0; idx < m_nItemCount; idx++) m_listCheckedItem.push_back(idx);
  return TRUE;
}

// ---- Hooks -------------------------------------------------------------------------------------

BOOL CWsListCtrl::SetAppCallBack(CWsListExAppCallBackInterface* pCallBack) {
  if (GetWindowType() != WINDOW_LISTEX) {
    _SysSaveAssertMsg("  type = %d\n", GetWindowType());
    REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_LISTEX");
    return FALSE;
  }
  // Setting the same hook again must not delete it. A replaced hook is released under the rule in
  // ReleaseHook.
  if (pCallBack != m_pAppCallback) ReleaseHook(m_pAppCallback);
  m_pAppCallback = pCallBack;
  return TRUE;
}

BOOL CWsListCtrl::SetScrollFinishCallBack(CWsListScrollFinishCallBackInterface* pCallBack) {
  // As with the application hook, the same pointer may be set twice without being released.
  if (pCallBack != m_pScrollFinishCallback) ReleaseHook(m_pScrollFinishCallback);
  m_pScrollFinishCallback = pCallBack;
  return TRUE;
}

// ---- Block loading -----------------------------------------------------------------------------

BOOL CWsListCtrl::SetLoadBlockSize(int n) {
  // The block size has a meaning for fixed-style lists alone, and a size outside 1 to
  // LISTEX_MAX_BLOCK_ITEMS leaves the old one in place.
  if (!m_bFixedStyle || n < 1 || n > LISTEX_MAX_BLOCK_ITEMS) return FALSE;
  m_nBlockItems = n;
  return TRUE;
}

BOOL CWsListCtrl::SetAllItemCountAndHeight(int count, int height) {
  if (count < 0 || height < 0) return FALSE;
  m_nItemCount = count;
  m_heightOfAllItems = height;
  // Called before the first Draw, this cancels the automatic loading there, so the caller then has
  // to load the items itself.
  m_bRefresh = FALSE;
  return TRUE;
}

BOOL CWsListCtrl::SetFixedStartIndexAndHeight(int idx) {
  // Renumbers the run without moving or loading items, so idx has to be the true index of the
  // first stored item.
  m_idxFirstLoadedItem = idx;
  return TRUE;
}

BOOL CWsListCtrl::IsVaildPosFixedStyle(int idx) {
  if (idx < 0 || idx > m_nItemCount || m_listItems.empty()) return FALSE;
  // An item that exists but is not loaded gives FALSE.
  return idx >= GetFirstLoadedItem() && idx <= GetLastLoadedItem();
}

int CWsListCtrl::GetFirstLoadedItem() { return m_idxFirstLoadedItem; }

int CWsListCtrl::GetLastLoadedItem() {
  if (m_listItems.empty()) return -1;
  // A store with items but no start is taken to begin at 0, so this getter can change the member.
  // A run starting at 40 with 20 items ends at 59.
  if (m_idxFirstLoadedItem < 0) m_idxFirstLoadedItem = 0;
  return m_idxFirstLoadedItem + (int)m_listItems.size() - 1;
}

// Requests items to be appended to the run. Answers land behind the last loaded item whatever
// idxStart is, so with items already stored it should be the index that follows the run. A load
// count of 0 means the set block size.
BOOL CWsListCtrl::AddItemFixedStyle(int idxStart, int nLoadCnt) {
  if (!m_bFixedStyle || idxStart < 0 || idxStart >= m_nItemCount || nLoadCnt < 0) return FALSE;
  int n = nLoadCnt == 0 ? m_nBlockItems : nLoadCnt;
  // Cuts the request at the end of the list: from 90 in a list of 100, a block of 20 becomes 10.
  if (idxStart + n > m_nItemCount) n = m_nItemCount - idxStart;
  // Set before the request, because the first answer takes its index, and with it its check state,
  // from here.
  if (m_listItems.empty()) m_idxFirstLoadedItem = idxStart;
  NotifySelf(LISTEX_NOTIFY_ADD_ITEM, (ULONG)idxStart, (ULONG)n);
  if (m_listItems.empty()) {
    m_idxFirstLoadedItem = -1;
    return FALSE;
  }
  const int over = GetOverFlowCnt();
  // The excess goes from the front, the side away from the items just added.
  if (over > 0) RemoveOverFlowItems(FALSE, over);
  return TRUE;
}

// The counterpart for scrolling back: answers are put in front of the run one by one, so they have
// to arrive in falling index order.
BOOL CWsListCtrl::InsertItemFixedStyle(int idxStart, int nLoadCnt) {
  if (!m_bFixedStyle || idxStart < 0 || idxStart >= m_nItemCount || nLoadCnt < 0) return FALSE;
  const int n = nLoadCnt == 0 ? m_nBlockItems : nLoadCnt;
  // Nothing stored: the first answer lands at idxStart, the following ones in front of it.
  if (m_listItems.empty()) m_idxFirstLoadedItem = idxStart;
  // Near the top the count is cut to what exists. From 5 with a block of 20, six items are
  // requested, 5 down to 0; from 30 the full 20 are requested, 30 down to 11.
  NotifySelf(LISTEX_NOTIFY_INSERT_ITEM, (ULONG)idxStart,
             (ULONG)(idxStart - n < 0 ? idxStart + 1 : n));
  if (m_listItems.empty()) {
    m_idxFirstLoadedItem = -1;
    return FALSE;
  }
  const int over = GetOverFlowCnt();
  // Here the excess goes from the end, so the items just put in front stay.
  if (over > 0) RemoveOverFlowItems(TRUE, over);
  return TRUE;
}

// Takes one answer to a load request. The item is already part of the count and height, so neither
// changes.
BOOL CWsListCtrl::AddItemFixedStyle(CWsListItemInterface* pItem) {
  if (pItem == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListCtrl::AddItemFixedStyle - pItem is NULL.\n");
    return FALSE;
  }
  if (!m_bFixedStyle) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListCtrl::AddItemFixedStyle - m_bFixedStyle is FALSE.\n");
    return FALSE;
  }
  // The run already reaches the last item, so there is no index left for another.
  if (!m_listItems.empty() && GetLastLoadedItem() >= m_nItemCount - 1) return FALSE;
  CWsListItemNode* pNode = new CWsListItemNode(pItem);
  if (pNode == nullptr || pNode->GetItem() == nullptr) {
    delete pNode;
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListCtrl::AddItemFixedStyle - failed to Create a CWsListItemNode.\n");
    return FALSE;
  }
  if (m_idxFirstLoadedItem < 0) m_idxFirstLoadedItem = 0;
  m_listItems.push_back(pNode);
  // Comes after the push, when the last loaded index is that of the new item, and restores a mark
  // set before the item was loaded.
  if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO))
    pNode->GetItem()->SetCheckState(GetCheckState(GetLastLoadedItem()));
  return TRUE;
}

BOOL CWsListCtrl::InsertItemFixedStyle(CWsListItemInterface* pItem) {
  if (pItem == nullptr || !m_bFixedStyle) return FALSE;
  if (m_listItems.empty()) return AddItemFixedStyle(pItem);
  // In front of index 0 there is no room for another item.
  if (m_idxFirstLoadedItem <= 0) return FALSE;
  CWsListItemNode* pNode = new CWsListItemNode(pItem);
  if (pNode == nullptr || pNode->GetItem() == nullptr) {
    delete pNode;
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListCtrl::InsertItemFixedStyle - failed to Create a CWsListItemNode.\n");
    return FALSE;
  }
  m_listItems.push_front(pNode);
  // Goes with the push to the front: a start of 40 becomes 39, and the former first item keeps
  // index 40.
  m_idxFirstLoadedItem--;
  if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO))
    pNode->GetItem()->SetCheckState(GetCheckState(m_idxFirstLoadedItem));
  return TRUE;
}

// The height comes from the caller because the item may not be loaded and then cannot be asked.
BOOL CWsListCtrl::DeleteItemFixedStyle(int itemHeight, int idx) {
  return DeleteItemFixedStyle(itemHeight, idx, TRUE);
}

// Removes one item, loaded or not, and shifts the run, focus and marks to match.
// bDeleteCheckedList FALSE leaves the check marks alone for a caller that is walking through them.
BOOL CWsListCtrl::DeleteItemFixedStyle(int itemHeight, int idx, BOOL bDeleteCheckedList) {
  if (!m_bFixedStyle || idx < 0 || idx >= m_nItemCount) return FALSE;
  const int pos = StoredPos(idx);
  if (pos >= 0 && !m_listItems.empty()) {
    RemoveStoredItem((size_t)pos, idx);
    if (m_listItems.empty()) m_idxFirstLoadedItem = -1;
  } else if (!m_listItems.empty() && idx < m_idxFirstLoadedItem) {
    // The loaded run keeps its items: it starts one index lower now.
    m_idxFirstLoadedItem--;
  }
  m_heightOfAllItems -= itemHeight;
  m_nItemCount--;
  if (m_nItemCount == 0) {
    m_idxFocusedItem = -1;
  } else if (idx < m_idxFocusedItem) {
    // The focus stays with its item, which now has an index one lower.
    m_idxFocusedItem--;
  } else if (idx == m_idxFocusedItem) {
    // When the last item held the focus, its neighbour takes over: of 10 items with focus 9, nine
    // remain and the focus becomes 8. Otherwise the following item has moved into the same index.
    if (m_idxFocusedItem >= m_nItemCount) m_idxFocusedItem = m_nItemCount - 1;
    FixFocusedItem();
  }
  if (HasStyle(LISTEX_STYLE_RADIO)) {
    if (m_idxRadioCheckedItem == idx) m_idxRadioCheckedItem = -1;
    if (m_idxFocusedItem == idx && m_nItemCount > 0) m_idxFocusedItem = 0;
  } else if (HasStyle(LISTEX_STYLE_CHECK) && bDeleteCheckedList) {
    // The mark of the deleted item goes and later ones move down: deleting 5 from 2, 5, 9 leaves 2
    // and 8.
    for (auto it = m_listCheckedItem.begin(); it != m_listCheckedItem.end();) {
      if (*it == idx) {
        it = m_listCheckedItem.erase(it);
        continue;
      }
      if (*it > idx) (*it)--;
      ++it;
    }
  }
  return TRUE;
}

BOOL CWsListCtrl::DeleteCheckedItemFixedStyle(int itemHeight) {
  if (!m_bFixedStyle || !HasStyle(LISTEX_STYLE_CHECK)) return FALSE;
  // Going from the highest index down keeps the lower ones valid: 9, then 5, then 2. Passing FALSE
  // keeps the list being walked unchanged, and it is cleared afterwards. One height is used for
  // all the items.
  for (auto it = m_listCheckedItem.rbegin(); it != m_listCheckedItem.rend(); ++it)
    DeleteItemFixedStyle(itemHeight, *it, FALSE);
  m_listCheckedItem.clear();
  return TRUE;
}

// Unloads the stored items but keeps count, height, focus and marks, so a block can be loaded
// again afterwards. DeleteAllItem empties the list itself.
BOOL CWsListCtrl::DeleteAllItemFixedStyle() {
  const int base = m_idxFirstLoadedItem > 0 ? m_idxFirstLoadedItem : 0;
  while (!m_listItems.empty()) {
    const size_t pos = m_listItems.size() - 1;
    RemoveStoredItem(pos, (int)pos + base);
  }
  m_idxFirstLoadedItem = -1;
  return TRUE;
}

int CWsListCtrl::GetOverFlowCnt() {
  const int n = (int)m_listItems.size();
  return n > LISTEX_MAX_LOADED_ITEMS ? n - LISTEX_MAX_LOADED_ITEMS : 0;
}

// Unloads items at one end of a fixed-style list. They remain part of the list, so count and
// height do not change.
BOOL CWsListCtrl::RemoveOverFlowItems(BOOL bDeleteFromEnd, int nCnt) {
  if (!HasStyle(LISTEX_STYLE_FIXED_ITEM) || nCnt <= 0 || nCnt > (int)m_listItems.size())
    return FALSE;
  for (int i = 0; i < nCnt && !m_listItems.empty(); i++) {
    if (bDeleteFromEnd) {
      // Taking from the end leaves the start of the run as it is.
      RemoveStoredItem(m_listItems.size() - 1, GetLastLoadedItem());
    } else {
      const int first = m_idxFirstLoadedItem < 0 ? 0 : m_idxFirstLoadedItem;
      RemoveStoredItem(0, first);
      // The start moves up with each item taken from the front, so the remaining ones keep their
      // indexes: after one removal a run from 40 starts at 41.
      m_idxFirstLoadedItem = first + 1;
    }
  }
  if (m_listItems.empty()) m_idxFirstLoadedItem = -1;
  return TRUE;
}

// ---- Events ------------------------------------------------------------------------------------

BOOL CWsListCtrl::Draw(WmState* pState, const WmEvent& event) {
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(GetHandle()),
              "pManager->VerifyWindowInstance( GetHandle() )");
  if (m_bFixedStyle && m_bRefresh) {
    // Has to come before the load: AddItemFixedStyle refuses index 0 while the item count is still
    // 0.
    NotifySelf(LISTEX_NOTIFY_FIXEDITEM_INFO, 0, 0);
    AddItemFixedStyle(0, 0);
    // The request is made once, even if no items were delivered.
    m_bRefresh = FALSE;
  }
  // Without a view nothing is painted and the event is reported as not handled.
  return m_pView != nullptr && m_pView->Draw(pState, event);
}

BOOL CWsListCtrl::Show(WmState* pState, const WmEvent& event) {
  CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle()));
  if (pMain != nullptr) pMain->ShowMainSoftKeyForEdit();
  return m_pView != nullptr && m_pView->Show(pState, event);
}

BOOL CWsListCtrl::Resize(WmState* pState, const WmEvent& event) {
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(GetHandle()),
              "pManager->VerifyWindowInstance( GetHandle() )");
  // The borders and the scroll bar are adjusted first, so the view works with the new client area.
  Resize();
  return m_pView != nullptr && m_pView->Resize(pState, event);
}

BOOL CWsListCtrl::Refresh(WmState* pState, const WmEvent& event) {
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(GetHandle()),
              "pManager->VerifyWindowInstance( GetHandle() )");
  return m_pView != nullptr && m_pView->Refresh(pState, event);
}

// The remaining events go to the view's operation of the same name unchanged.
#define WS_LIST_FORWARD_(Name)                                    \
  BOOL CWsListCtrl::Name(WmState* pState, const WmEvent& event) { \
    return m_pView != nullptr && m_pView->Name(pState, event);    \
  }
// Each of these gives FALSE while no view is set.
WS_LIST_FORWARD_(Notify)
WS_LIST_FORWARD_(Rotate)
WS_LIST_FORWARD_(Expose)
WS_LIST_FORWARD_(Hide)
WS_LIST_FORWARD_(KeyReleased)
WS_LIST_FORWARD_(KeyLongPressed)
WS_LIST_FORWARD_(KeyPressed)
WS_LIST_FORWARD_(FocusIn)
WS_LIST_FORWARD_(FocusOut)
WS_LIST_FORWARD_(TouchIndicated)
WS_LIST_FORWARD_(TouchPressed)
WS_LIST_FORWARD_(TouchUIActivated)
WS_LIST_FORWARD_(TouchMoved)
WS_LIST_FORWARD_(TouchLongPressed)
WS_LIST_FORWARD_(TouchReleased)
WS_LIST_FORWARD_(TouchDoublePressed)
WS_LIST_FORWARD_(TouchFocusIn)
WS_LIST_FORWARD_(TouchFocusOut)
WS_LIST_FORWARD_(TouchFlicked)
WS_LIST_FORWARD_(TouchFlickHeld)
WS_LIST_FORWARD_(TouchDragged)
WS_LIST_FORWARD_(TouchDropped)
WS_LIST_FORWARD_(SubWinKeyPressed)
WS_LIST_FORWARD_(SubWinKeyLongPressed)
WS_LIST_FORWARD_(SubWinKeyReleased)
#undef WS_LIST_FORWARD_
