// The tree list model (CWsTreeListCtrl.h): handle allocation, adding,
// inserting and deleting nodes at any level with their focus and radio
// rules, the handle queries and paths, expand and collapse, and the check
// states that run down a subtree and up to the parent.
//
// Relies on the list model's ordered store and the tree item nodes.
#include "CWsTreeListCtrl.h"

// ---- Creation ----------------------------------------------------------------------------------

CWsTreeListCtrl* CWsTreeListCtrl::Create(HWIN hWinParent, int listExStyle, int rectX, int rectY,
                                         int rectW, int rectH, WsListenerVector* pWinListeners) {
  // Checked before anything is allocated, so a bad parent leaves nothing to undo.
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {rectX, rectY, rectW, rectH};
  CWsTreeListCtrl* p = new CWsTreeListCtrl(hWinParent, listExStyle, rect);
  // The listeners are handed to this helper, and its result, not p, is what the caller receives.
  return WsFinishKeyFirstCreate(p, pWinListeners);
}

CWsTreeListCtrl* CWsTreeListCtrl::CreateForm(HWIN hWinParent, int listExStyle, int did, int form,
                                             int item, WsListenerVector* pWinListeners) {
  // A parent of -1 returns quietly; the REQUIRE_TEXT below is reached by failures of the form
  // lookup or of Create.
  if (hWinParent == -1) return nullptr;
  CWsTreeListCtrl* p = WsCreateInForm(hWinParent, did, form, item, [&](const WmRect& rect) {
    return Create(hWinParent, listExStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners);
  });
  REQUIRE_TEXT(p != nullptr, "pListCtrl != NULL");
  return p;
}

// The allocator steps forward before it tests, so starting from 1 makes 2 the first handle given
// out; 1 comes up after the numbers wrap.
CWsTreeListCtrl::CWsTreeListCtrl(HWIN hParent, int style, const WmRect& rect)
    : CWsListCtrl(hParent, style, rect),
      m_iHandleCnt(0),
      m_hLastCreatedListItemHandle(1),
      m_hRadioCheckedItem(TREE_NO_HANDLE),
      m_hFocusedItem(TREE_NO_HANDLE) {}

// The table merely points at the nodes, so clearing it destroys none of them.
CWsTreeListCtrl::~CWsTreeListCtrl() { m_mapItemTbl.clear(); }

// ---- Handles -----------------------------------------------------------------------------------

HLISTITEM CWsTreeListCtrl::GetNewListItemHandle() {
  if (m_hLastCreatedListItemHandle == -2) {
    ASSERT_TEXT(FALSE, "hItemEmpty != INVALID_HOBJ");
    return TREE_NO_HANDLE;
  }
  HLISTITEM h = m_hLastCreatedListItemHandle;
  // Searches onward from the last handle instead of taking the lowest free one, so a deleted
  // item's handle is not reused at once. If the last was 5 and 6 is taken, 7 is returned.
  // TREE_MAX_HANDLE tries visit each handle from 1 to the maximum once.
  for (int tries = 0; tries < TREE_MAX_HANDLE; tries++) {
    h = (h >= TREE_MAX_HANDLE || h < 1) ? 1 : h + 1;
    if (m_mapItemTbl.find(h) == m_mapItemTbl.end()) {
      // The handle is not in the table yet; AddNode enters it. If AddNode fails to build its node,
      // the number stays free for a later round.
      m_hLastCreatedListItemHandle = h;
      m_iHandleCnt++;
      return h;
    }
  }
  SysDebugPrintf(WS_CODE_INFO, "CWsListCtrl::getNewWindowHandle: Window handle is full\n");
  return TREE_NO_HANDLE;
}

CWsTreeItemNode* CWsTreeListCtrl::GetItemNode(HLISTITEM hItem) {
  // Issued handles start at 1, so zero and negative values cannot name an item. The root has no
  // node either, which is why callers test for TREE_ROOT_HANDLE themselves.
  if (hItem <= 0) return nullptr;
  auto it = m_mapItemTbl.find(hItem);
  return it == m_mapItemTbl.end() ? nullptr : it->second;
}

// An index outside the store gives null, which AddNode relies on when it asks for the neighbours
// before the first and after the last item. The cast requires that the store hold nothing but
// CWsTreeItemNode objects.
CWsTreeItemNode* CWsTreeListCtrl::TopNode(int idx) {
  std::deque<CWsListItemNodeInterface*>& store = GetItemStore();
  if (idx < 0 || idx >= (int)store.size()) return nullptr;
  return static_cast<CWsTreeItemNode*>(store[(size_t)idx]);
}

// Returns -1 for an unknown handle and 0 for an item without children; AddNode and
// DeleteAllChildItems depend on the difference.
int CWsTreeListCtrl::ChildCount(HLISTITEM hParent) {
  if (hParent == TREE_ROOT_HANDLE) return (int)GetItemStore().size();
  CWsTreeItemNode* p = GetItemNode(hParent);
  return p == nullptr ? -1 : p->GetChildItemCount();
}

// Top-level nodes live in the list model's store and deeper ones in their parent node. This method
// and ChildCount hide that, so the code above them can treat the root like another parent.
CWsTreeItemNode* CWsTreeListCtrl::ChildNode(HLISTITEM hParent, int idx) {
  if (hParent == TREE_ROOT_HANDLE) return TopNode(idx);
  CWsTreeItemNode* p = GetItemNode(hParent);
  return p == nullptr ? nullptr : p->GetChildItemNode(idx);
}

HLISTITEM CWsTreeListCtrl::GetItemHandle(int idx) { return GetItemHandle(TREE_ROOT_HANDLE, idx); }

HLISTITEM CWsTreeListCtrl::GetItemHandle(HLISTITEM hParent, int idx) {
  CWsTreeItemNode* p = ChildNode(hParent, idx);
  return p == nullptr ? TREE_NO_HANDLE : p->GetHandle();
}

// A top-level item answers TREE_ROOT_HANDLE, an unknown one TREE_NO_HANDLE.
HLISTITEM CWsTreeListCtrl::GetParentItemHandle(HLISTITEM hItem) {
  CWsTreeItemNode* p = GetItemNode(hItem);
  return p == nullptr ? TREE_NO_HANDLE : p->GetParentHandle();
}

// The test below 1 covers a childless item and an unknown handle together. TREE_ROOT_HANDLE is
// accepted and gives the first top-level item.
HLISTITEM CWsTreeListCtrl::GetFirstChildItemHandle(HLISTITEM hItem) {
  return ChildCount(hItem) < 1 ? TREE_NO_HANDLE : GetItemHandle(hItem, 0);
}

HLISTITEM CWsTreeListCtrl::GetLastChildItemHandle(HLISTITEM hItem) {
  const int n = ChildCount(hItem);
  return n < 1 ? TREE_NO_HANDLE : GetItemHandle(hItem, n - 1);
}

// Moves among siblings only: the last child has no next item, and the search does not climb to the
// parent's level.
HLISTITEM CWsTreeListCtrl::GetNextItemHandle(HLISTITEM hItem) {
  CWsTreeItemNode* p = GetItemNode(hItem);
  if (p == nullptr || p->GetNextItem() == nullptr) return TREE_NO_HANDLE;
  return p->GetNextItem()->GetHandle();
}

HLISTITEM CWsTreeListCtrl::GetPrevItemHandle(HLISTITEM hItem) {
  CWsTreeItemNode* p = GetItemNode(hItem);
  if (p == nullptr || p->GetPrevItem() == nullptr) return TREE_NO_HANDLE;
  return p->GetPrevItem()->GetHandle();
}

// With no next sibling the lookup is made with TREE_NO_HANDLE. AddNode refuses to store a node
// under that value, so the result is null.
CWsListItemInterface* CWsTreeListCtrl::GetNextItem(HLISTITEM hItem) {
  return GetItemByHandle(GetNextItemHandle(hItem));
}

CWsListItemInterface* CWsTreeListCtrl::GetPrevItem(HLISTITEM hItem) {
  return GetItemByHandle(GetPrevItemHandle(hItem));
}

CWsListItemInterface* CWsTreeListCtrl::GetItem(HLISTITEM hParent, int idx) {
  CWsTreeItemNode* p = ChildNode(hParent, idx);
  return p == nullptr ? nullptr : p->GetItem();
}

CWsListItemInterface* CWsTreeListCtrl::GetItemByHandle(HLISTITEM hItem) {
  CWsTreeItemNode* p = GetItemNode(hItem);
  return p == nullptr ? nullptr : p->GetItem();
}

int CWsTreeListCtrl::GetChildItemCount(HLISTITEM hItem) { return ChildCount(hItem); }

// Counts the steps up to the root: a top-level item has depth 1, its child 2. An unknown handle or
// a broken parent chain gives 0.
int CWsTreeListCtrl::GetDepth(HLISTITEM hItem) {
  CWsTreeItemNode* p = GetItemNode(hItem);
  int depth = 0;
  // A chain longer than the table can hold would be a broken tree.
  while (p != nullptr && depth <= (int)m_mapItemTbl.size()) {
    depth++;
    const HLISTITEM hParent = p->GetParentHandle();
    if (hParent == TREE_ROOT_HANDLE) return depth;
    p = GetItemNode(hParent);
  }
  return 0;
}

// Positions shift as siblings come and go, so the index is searched for on each call. The result
// is -1 when hItem is not a direct child of hParent or hParent is unknown.
int CWsTreeListCtrl::GetIndex(HLISTITEM hParent, HLISTITEM hItem) {
  const int n = ChildCount(hParent);
  for (int i = 0; i < n; i++)
    if (GetItemHandle(hParent, i) == hItem) return i;
  return -1;
}

// Writes the item's index at each level, outermost first. The third child of the second top-level
// item gives {1, 2} and returns 2; entries past the returned depth are left untouched.
int CWsTreeListCtrl::GetPathOfItem(HLISTITEM hItem, int index[MAX_LISTEX_DEPTH]) {
  const int depth = GetDepth(hItem);
  // A path deeper than the caller's array is refused before anything is written to it.
  if (depth < 1 || depth > MAX_LISTEX_DEPTH) return 0;
  HLISTITEM h = hItem;
  // Filled from the back, because the walk goes from the item up to the root.
  for (int level = depth - 1; level >= 0; level--) {
    const HLISTITEM hParent = GetParentItemHandle(h);
    index[level] = GetIndex(hParent, h);
    h = hParent;
  }
  return depth;
}

// The inverse of GetPathOfItem: depth 2 with {1, 2} leads to the third child of the second
// top-level item. A depth of 0 yields the root handle, and an index that names no item ends the
// walk.
HLISTITEM CWsTreeListCtrl::ResolvePath(int depth, const int* indexes) {
  HLISTITEM h = TREE_ROOT_HANDLE;
  for (int level = 0; level < depth; level++) {
    h = GetItemHandle(h, indexes[level]);
    if (h == TREE_NO_HANDLE) return TREE_NO_HANDLE;
  }
  return h;
}

BOOL CWsTreeListCtrl::Expand(HLISTITEM hItem, BOOL bExpand) {
  CWsTreeItemNode* p = GetItemNode(hItem);
  if (p == nullptr) return FALSE;
  // An item without children cannot be expanded; the request is passed on as a collapse.
  return p->Expand(bExpand && p->GetChildItemCount() > 0, FALSE);
}

BOOL CWsTreeListCtrl::IsExpanded(HLISTITEM hItem) {
  CWsTreeItemNode* p = GetItemNode(hItem);
  return p != nullptr && p->IsExpanded();
}

// ---- Adding ------------------------------------------------------------------------------------

HLISTITEM CWsTreeListCtrl::AddNode(CWsListItemInterface* pItem, HLISTITEM hParent, int idx,
                                   BOOL bAppend) {
  if (pItem == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsTreeListCtrl::AddItem - pItem is NULL\n");
    return TREE_NO_HANDLE;
  }
  const int count = ChildCount(hParent);
  if (count < 0) return TREE_NO_HANDLE;
  // Appending is inserting at the end, so the idx passed in is ignored.
  if (bAppend) idx = count;
  // An index equal to count is valid and means after the last child: with 3 children, 0 to 3 are
  // accepted.
  if (idx < 0 || idx > count) return TREE_NO_HANDLE;
  // Taken after the checks on item, parent and index, so a refused call does not use up a number.
  const HLISTITEM h = GetNewListItemHandle();
  if (h == TREE_NO_HANDLE) return TREE_NO_HANDLE;
  CWsTreeItemNode* pNode = new CWsTreeItemNode(hParent, h, pItem);
  if (pNode == nullptr || pNode->GetItem() == nullptr) {
    // Either there is no node, and deleting null does nothing, or the node came out without an
    // item and must not enter the tree.
    delete pNode;
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsTreeListCtrl::AddItem - failed to Create a CWsTreeItemNode.\n");
    return TREE_NO_HANDLE;
  }
  if (hParent == TREE_ROOT_HANDLE) {
    std::deque<CWsListItemNodeInterface*>& store = GetItemStore();
    // The neighbours are read before the store changes; after the insert, idx would name the new
    // node itself. Inserting N at 1 into A, B finds A and B and yields A, N, B.
    CWsTreeItemNode* pPrev = TopNode(idx - 1);
    CWsTreeItemNode* pNext = TopNode(idx);
    pNode->SetPrevItem(pPrev);
    pNode->SetNextItem(pNext);
    if (pPrev != nullptr) pPrev->SetNextItem(pNode);
    if (pNext != nullptr) pNext->SetPrevItem(pNode);
    store.insert(store.begin() + idx, pNode);
  } else {
    // The parent is known to exist here, because ChildCount returned -1 for an unknown one and the
    // call ended above.
    GetItemNode(hParent)->InsertChildItem(pNode, idx);
  }
  m_mapItemTbl[h] = pNode;
  // The item count covers all levels, not just the top one.
  SetItemCountValue(GetAllItemCount() + 1);
  return h;
}

BOOL CWsTreeListCtrl::AddItem(CWsListItemInterface* pItem) {
  return AddNode(pItem, TREE_ROOT_HANDLE, 0, TRUE);
}

BOOL CWsTreeListCtrl::InsertItem(CWsListItemInterface* pItem, int idx) {
  return AddNode(pItem, TREE_ROOT_HANDLE, idx, FALSE);
}

HLISTITEM CWsTreeListCtrl::AddItem(HLISTITEM hParent, CWsListItemInterface* pItem) {
  return AddNode(pItem, hParent, 0, TRUE);
}

HLISTITEM CWsTreeListCtrl::InsertItem(CWsListItemInterface* pItem, HLISTITEM hParent, int idx) {
  return AddNode(pItem, hParent, idx, FALSE);
}

// ---- Deleting ----------------------------------------------------------------------------------

void CWsTreeListCtrl::ReleaseNodeMarks(CWsTreeItemNode* pNode) {
  // Must run while the node is alive and still linked, because the new focus is found through its
  // previous sibling and its parent.
  const HLISTITEM h = pNode->GetHandle();
  if (m_hFocusedItem == h) {
    // Focus passes to the previous sibling, else to the parent. As descendants are handled first,
    // a focus deep inside a deleted subtree climbs out step by step: from child 2 to child 1,
    // child 0, the parent, and then to the parent's own neighbour.
    if (pNode->GetPrevItem() != nullptr)
      m_hFocusedItem = pNode->GetPrevItem()->GetHandle();
    else if (pNode->GetParentHandle() != TREE_ROOT_HANDLE)
      m_hFocusedItem = pNode->GetParentHandle();
    else
      m_hFocusedItem = TREE_NO_HANDLE;  // the root takes no focus
  }
  // Unlike the focus, the radio mark does not move to a neighbour; the tree is left without one.
  if (m_hRadioCheckedItem == h) m_hRadioCheckedItem = TREE_NO_HANDLE;
}

// Takes the descendants out of the table and moves the marks off them, but destroys no node; they
// go later, along with the subtree. Returns how many were taken out.
int CWsTreeListCtrl::ForgetDescendants(CWsTreeItemNode* pNode) {
  int removed = 0;
  // Runs from last to first because ReleaseNodeMarks hands the focus to the previous sibling,
  // which must still be waiting for its own turn.
  for (int i = pNode->GetChildItemCount() - 1; i >= 0; i--) {
    CWsTreeItemNode* pChild = pNode->GetChildItemNode(i);
    removed += ForgetDescendants(pChild);
    ReleaseNodeMarks(pChild);
    m_mapItemTbl.erase(pChild->GetHandle());
    removed++;
  }
  return removed;
}

BOOL CWsTreeListCtrl::DeleteItem(HLISTITEM hItem) {
  CWsTreeItemNode* pNode = GetItemNode(hItem);
  if (pNode == nullptr) return FALSE;
  // Adds the item itself: one with two children and one grandchild gives 4.
  const int removed = ForgetDescendants(pNode) + 1;
  // Comes after the descendants, since the focus may have just moved up to this node.
  ReleaseNodeMarks(pNode);
  const HLISTITEM hParent = pNode->GetParentHandle();
  if (hParent == TREE_ROOT_HANDLE) {
    std::deque<CWsListItemNodeInterface*>& store = GetItemStore();
    CWsTreeItemNode* pPrev = pNode->GetPrevItem();
    CWsTreeItemNode* pNext = pNode->GetNextItem();
    // The neighbours are joined to each other while the node's own links can still be read.
    if (pPrev != nullptr) pPrev->SetNextItem(pNext);
    if (pNext != nullptr) pNext->SetPrevItem(pPrev);
    for (auto it = store.begin(); it != store.end(); ++it) {
      if (*it == pNode) {
        store.erase(it);
        break;
      }
    }
    delete pNode;
  } else {
    CWsTreeItemNode* pParent = GetItemNode(hParent);
    // The parent removes children by position, so the index has to be found while the node is
    // still among them.
    const int idx = GetIndex(hParent, hItem);
    if (pParent != nullptr && idx >= 0) pParent->DeleteChildItemNode(idx);
    // Keeps the rule of Expand that an item without children is not expanded.
    if (pParent != nullptr && pParent->GetChildItemCount() == 0) pParent->Expand(FALSE, FALSE);
    // A radio mark belongs to one item; the parent keeps its own state there.
    if (!HasStyle(LISTEX_STYLE_RADIO)) RecomputeCheckState(hParent);
  }
  // The node is gone by now, so from here on only the handle may be used.
  m_mapItemTbl.erase(hItem);
  const int left = GetAllItemCount() - removed;
  SetItemCountValue(left < 0 ? 0 : left);
  return TRUE;
}

// Touches no node, so it belongs after their destruction. The last issued handle is kept:
// numbering goes on from there, and handles from before the reset are not given out again straight
// away.
void CWsTreeListCtrl::ResetTable() {
  m_mapItemTbl.clear();
  m_iHandleCnt = 0;
  m_hRadioCheckedItem = TREE_NO_HANDLE;
  m_hFocusedItem = TREE_NO_HANDLE;
  SetItemCountValue(0);
  SetHeightOfAllItemsValue(0);
}

BOOL CWsTreeListCtrl::DeleteAllItem() {
  // The list model destroys the top-level nodes, each with its subtree.
  CWsListCtrl::DeleteAllItem();
  ResetTable();
  return TRUE;
}

BOOL CWsTreeListCtrl::DeleteAllChildItems(HLISTITEM hItem) {
  const int n = ChildCount(hItem);
  if (n < 0) return FALSE;
  // Goes backwards so that a deletion does not shift the indexes still to come. Each child goes
  // through DeleteItem, which keeps the focus, count and check states in step.
  for (int i = n - 1; i >= 0; i--) DeleteItem(GetItemHandle(hItem, i));
  return TRUE;
}

// An unchecked item ends the descent and its children are not looked at. A partly checked one
// stays but loses its checked children; a checked one goes, with whatever is still below it.
BOOL CWsTreeListCtrl::DeleteCheckedItem(HLISTITEM hItem) {
  CWsTreeItemNode* pNode = GetItemNode(hItem);
  if (pNode == nullptr || pNode->GetItem() == nullptr) return FALSE;
  const WsListExCheckStyle state = pNode->GetItem()->GetCheckState();
  if (state == LISTEX_CHECK_OFF) return TRUE;
  for (int i = pNode->GetChildItemCount() - 1; i >= 0; i--)
    DeleteCheckedItem(GetItemHandle(hItem, i));
  // Judged by the state before the children went: deleting every child of
  // a checked node would otherwise leave it looking unchecked.
  if (state == LISTEX_CHECK_ON) DeleteItem(hItem);
  return TRUE;
}

BOOL CWsTreeListCtrl::DeleteCheckedItem() {
  for (int i = ChildCount(TREE_ROOT_HANDLE) - 1; i >= 0; i--)
    DeleteCheckedItem(GetItemHandle(TREE_ROOT_HANDLE, i));
  return TRUE;
}

// ---- Focus, enabling ---------------------------------------------------------------------------

BOOL CWsTreeListCtrl::GetFocusedItem(HLISTITEM* phItem) {
  // The handle is written even when the result is FALSE, so the caller then holds TREE_NO_HANDLE.
  if (phItem == nullptr) return FALSE;
  *phItem = m_hFocusedItem;
  return m_hFocusedItem != TREE_NO_HANDLE;
}

BOOL CWsTreeListCtrl::SetFocusedItem(HLISTITEM hItem) {
  if (hItem == TREE_NO_HANDLE) {
    m_hFocusedItem = TREE_NO_HANDLE;
    return TRUE;
  }
  // An unknown handle leaves the previous focus in place. Whether the item is enabled or focusable
  // is not tested here.
  if (GetItemNode(hItem) == nullptr) return FALSE;
  m_hFocusedItem = hItem;
  return TRUE;
}

BOOL CWsTreeListCtrl::IsFocusedItem(HLISTITEM hItem) {
  // Without the first test, TREE_NO_HANDLE would count as focused whenever nothing has the focus.
  return hItem != TREE_NO_HANDLE && hItem == m_hFocusedItem;
}

// FALSE stands for a disabled item and for an unknown handle alike.
BOOL CWsTreeListCtrl::GetItemEnabled(HLISTITEM hItem) {
  CWsListItemInterface* p = GetItemByHandle(hItem);
  return p != nullptr && p->IsEnabled();
}

BOOL CWsTreeListCtrl::SetEnableItem(HLISTITEM hItem, BOOL bEnable) {
  CWsListItemInterface* p = GetItemByHandle(hItem);
  return p != nullptr && p->EnableItem(bEnable);
}

BOOL CWsTreeListCtrl::IsItemFocusable(HLISTITEM hItem) {
  CWsListItemInterface* p = GetItemByHandle(hItem);
  return p != nullptr && p->IsFocusable();
}

BOOL CWsTreeListCtrl::SetItemFocusableState(HLISTITEM hItem, BOOL bFocusable) {
  CWsListItemInterface* p = GetItemByHandle(hItem);
  return p != nullptr && p->SetFocusableState(bFocusable);
}

// ---- Check states ------------------------------------------------------------------------------

void CWsTreeListCtrl::SetStateRecursive(CWsTreeItemNode* pNode, WsListExCheckStyle state,
                                        BOOL bAll) {
  // The starting item takes the state even when disabled; the filter below applies to its
  // descendants.
  if (pNode->GetItem() != nullptr) pNode->GetItem()->SetCheckState(state);
  for (int i = 0; i < pNode->GetChildItemCount(); i++) {
    CWsTreeItemNode* pChild = pNode->GetChildItemNode(i);
    CWsListItemInterface* p = pChild->GetItem();
    // Skips the disabled child with its entire subtree, so enabled items beneath it keep their
    // state too. bAll lifts this.
    if (!bAll && (p == nullptr || !p->IsEnabled())) continue;
    SetStateRecursive(pChild, state, bAll);
  }
}

// Derives an item's state from its direct children and goes no further up. With three enabled
// children, none on gives OFF, two on PART_ON and three on ON. An item left without children
// becomes OFF.
void CWsTreeListCtrl::RecomputeCheckState(HLISTITEM hItem) {
  CWsTreeItemNode* pNode = GetItemNode(hItem);
  if (pNode == nullptr || pNode->GetItem() == nullptr) return;
  int on = 0;
  int enabled = 0;
  for (int i = 0; i < pNode->GetChildItemCount(); i++) {
    CWsListItemInterface* p = pNode->GetChildItemNode(i)->GetItem();
    if (p == nullptr) continue;
    if (p->IsEnabled()) enabled++;
    if (p->GetCheckState() == LISTEX_CHECK_ON) on++;
  }
  WsListExCheckStyle state = LISTEX_CHECK_PART_ON;
  if (on == 0)
    state = LISTEX_CHECK_OFF;
  else if (on == enabled)
    state = LISTEX_CHECK_ON;
  pNode->GetItem()->SetCheckState(state);
}

BOOL CWsTreeListCtrl::SetAllCheckBoxItemState(HLISTITEM hItem, WsListExCheckStyle state) {
  CWsTreeItemNode* pNode = GetItemNode(hItem);
  if (pNode == nullptr) return FALSE;
  // Down first, then up: the parent's state is counted from its children, so they must already
  // hold the new one.
  SetStateRecursive(pNode, state, FALSE);
  if (pNode->GetParentHandle() != TREE_ROOT_HANDLE) RecomputeCheckState(pNode->GetParentHandle());
  return TRUE;
}

BOOL CWsTreeListCtrl::SetAllCheckBoxItemState(WsListExCheckStyle state) {
  const int n = ChildCount(TREE_ROOT_HANDLE);
  if (n < 1) return FALSE;
  if (HasStyle(LISTEX_STYLE_RADIO)) {
    // One radio mark in the whole tree: only clearing applies to all items.
    if (state != LISTEX_CHECK_OFF) return FALSE;
    // bAll is TRUE here so that a mark on a disabled item, or below one, is cleared as well.
    for (int i = 0; i < n; i++) SetStateRecursive(TopNode(i), LISTEX_CHECK_OFF, TRUE);
    m_hRadioCheckedItem = TREE_NO_HANDLE;
    return TRUE;
  }
  // Each top-level item as SetAllCheckBoxItemState(h, state) treats h: the
  // item takes the state and hands it down to its enabled descendants.
  for (int i = 0; i < n; i++) SetStateRecursive(TopNode(i), state, FALSE);
  return TRUE;
}

// Without the radio style the state spreads through the subtree and to the parent. With it, just
// the one item changes, after the old mark has been removed.
BOOL CWsTreeListCtrl::SetCheckState(HLISTITEM hItem, WsListExCheckStyle state) {
  CWsListItemInterface* p = GetItemByHandle(hItem);
  if (p == nullptr) return FALSE;
  if (!HasStyle(LISTEX_STYLE_RADIO)) return SetAllCheckBoxItemState(hItem, state);
  if (state == LISTEX_CHECK_ON) {
    // Clearing also resets m_hRadioCheckedItem and turns this item off, so the new mark and the
    // item's own state have to be set afterwards.
    SetAllCheckBoxItemState(LISTEX_CHECK_OFF);
    m_hRadioCheckedItem = hItem;
  } else if (state == LISTEX_CHECK_OFF && hItem == m_hRadioCheckedItem) {
    m_hRadioCheckedItem = TREE_NO_HANDLE;
  }
  p->SetCheckState(state);
  return TRUE;
}

// An unknown handle reads as unchecked.
WsListExCheckStyle CWsTreeListCtrl::GetCheckState(HLISTITEM hItem) {
  CWsListItemInterface* p = GetItemByHandle(hItem);
  return p == nullptr ? LISTEX_CHECK_OFF : p->GetCheckState();
}

BOOL CWsTreeListCtrl::SetRadioCheckedItem(HLISTITEM hItem) {
  if (!HasStyle(LISTEX_STYLE_RADIO)) return FALSE;
  return SetCheckState(hItem, LISTEX_CHECK_ON);
}

// Returns TRUE even when no item is marked, unlike GetFocusedItem; the caller has to compare the
// handle with TREE_NO_HANDLE.
BOOL CWsTreeListCtrl::GetRadioCheckedItem(HLISTITEM* phItem) {
  if (phItem == nullptr || !HasStyle(LISTEX_STYLE_RADIO)) return FALSE;
  *phItem = m_hRadioCheckedItem;
  return TRUE;
}
