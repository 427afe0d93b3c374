// The tree view (CWsTreeListView.h): the visible order of the tree, the draw
// pass over the visible nodes with the scroll bar measured from them, the
// keys (moves, expand and collapse, OK with check and radio toggling) and
// the touch press and release on nodes.
//
// Relies on the general list view, the tree model, the scroll bar, the
// tension effect and the sound service.
#include "CWsTreeListView.h"

#include "CWsScrollControl.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTension.h"
#include "appsnd/AppSnd.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

enum TreeKey {
  TREE_KEY_OTHER,
  TREE_KEY_UP,
  TREE_KEY_DOWN,
  TREE_KEY_LEFT,
  TREE_KEY_RIGHT,
  TREE_KEY_OK,
  TREE_KEY_SIDEUP,
  TREE_KEY_SIDEDOWN
};

struct TreeKeyEntry {
  UINT16 code;
  TreeKey key;
};
// The keys of the tree views (the wheel moves like up and down).
constexpr TreeKeyEntry kTreeKeys[] = {
    {VK_HP_WHEEL_CW, TREE_KEY_DOWN}, {VK_HP_DOWN, TREE_KEY_DOWN},
    {VK_HP_WHEEL_CCW, TREE_KEY_UP},  {VK_HP_UP, TREE_KEY_UP},
    {VK_HP_SIDEUP, TREE_KEY_SIDEUP}, {VK_HP_SIDEDOWN, TREE_KEY_SIDEDOWN},
    {VK_HP_LEFT, TREE_KEY_LEFT},     {VK_HP_RIGHT, TREE_KEY_RIGHT},
    {VK_HP_ENTER, TREE_KEY_OK},
};

// A code outside the table becomes TREE_KEY_OTHER, which HandleKey answers with TRUE and no
// redraw.
TreeKey TreeKeyOf(UINT16 code) {
  for (const TreeKeyEntry& e : kTreeKeys)
    if (e.code == code) return e.key;
  return TREE_KEY_OTHER;
}
}  // namespace

CWsTreeListView* CWsTreeListView::Create(CWsListCtrl* pListCtrl) {
  if (pListCtrl == nullptr) return nullptr;
  CWsTreeListView* p = new CWsTreeListView(pListCtrl);
  if (p == nullptr) WsSetNoMemoryError();
  return p;
}

// Positions in this view carry the node's handle in m_iItem and its depth in m_iParam1. The start
// position begins at depth 1 without a node, and the first draw pass then puts the first top-level
// node there.
CWsTreeListView::CWsTreeListView(CWsListCtrl* pListCtrl) : CWsListView(pListCtrl) {
  m_posStartItem2Draw = CWsListItemPos();
  m_posStartItem2Draw.m_iParam1 = 1;
  m_posStartDrawnItem = CWsListItemPos();
  m_posEndDrawnItem = CWsListItemPos();
}

CWsTreeListView::~CWsTreeListView() {}

// The result is null when there is no list or when the list is not a tree, so callers test it
// before use.
CWsTreeListCtrl* CWsTreeListView::GetTree() const {
  return dynamic_cast<CWsTreeListCtrl*>(m_pListCtrl);
}

// The root and unknown handles give a default position, which names no node. Callers can therefore
// pass on a handle of -1 and test the position afterwards.
CWsListItemPos CWsTreeListView::PosOf(HLISTITEM hItem) const {
  CWsListItemPos pos;
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr || pTree->GetItemNode(hItem) == nullptr) return pos;
  pos.m_iItem = hItem;
  pos.m_iParam1 = pTree->GetDepth(hItem);
  return pos;
}

// ---- Items and focus ---------------------------------------------------------------------------

CWsListItemInterface* CWsTreeListView::GetItem(CWsListItemPos pos) {
  CWsTreeListCtrl* pTree = GetTree();
  return pTree == nullptr ? nullptr : pTree->GetItemByHandle(pos.m_iItem);
}

BOOL CWsTreeListView::GetFocusedItem(CWsListItemPos& pos) {
  CWsTreeListCtrl* pTree = GetTree();
  // The position is reset first, so a caller that ignores a FALSE result holds an empty position
  // and not a stale one.
  pos = CWsListItemPos();
  if (pTree == nullptr) return FALSE;
  HLISTITEM h = TREE_NO_HANDLE;
  if (!pTree->GetFocusedItem(&h)) return FALSE;
  pos.m_iItem = h;
  pos.m_iParam1 = pTree->GetDepth(h);
  return TRUE;
}

BOOL CWsTreeListView::SetFocusedItem(CWsListItemPos pos) {
  CWsTreeListCtrl* pTree = GetTree();
  return pTree != nullptr && pTree->SetFocusedItem(pos.m_iItem);
}

BOOL CWsTreeListView::ResetFocusedItem() {
  CWsTreeListCtrl* pTree = GetTree();
  return pTree != nullptr && pTree->SetFocusedItem(TREE_NO_HANDLE);
}

BOOL CWsTreeListView::SetStartItem2Draw(CWsListItemPos pos) {
  // The position is stored unchecked. Draw replaces it when its node is gone, lies under a
  // collapsed ancestor or is not displayable. The offset belongs to the old start node and goes
  // back to 0 with it.
  m_posStartItem2Draw = pos;
  m_startYPos2Draw = 0;
  return TRUE;
}

// ---- Visible order -----------------------------------------------------------------------------

BOOL CWsTreeListView::GetNextVisibleItem(CWsListItemPos pos, CWsListItemPos& out) {
  // This two-argument form is one raw step in the order parent, children, next sibling, and it
  // includes nodes that are not displayable; the four-argument form filters them. With A expanded
  // over A1 and A2, and B after A, the steps from A are A1, A2, B.
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr || pTree->IsEmpty()) return FALSE;
  CWsTreeItemNode* pNode = pTree->GetItemNode(pos.m_iItem);
  if (pNode == nullptr) return FALSE;
  if (pNode->IsExpanded() && pNode->GetChildItemCount() > 0) {
    out = PosOf(pNode->GetChildItemNode(0)->GetHandle());
    return TRUE;
  }
  // The next sibling of the node or of its nearest ancestor that has one.
  for (CWsTreeItemNode* p = pNode; p != nullptr; p = pTree->GetItemNode(p->GetParentHandle())) {
    // The climb is what leads from A2 back up to B. It ends after a top-level node, because
    // GetItemNode gives null for the root's handle 0, and then the order has no next node.
    if (p->GetNextItem() != nullptr) {
      out = PosOf(p->GetNextItem()->GetHandle());
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CWsTreeListView::GetPrevVisibleItem(CWsListItemPos pos, CWsListItemPos& out) {
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr || pTree->IsEmpty()) return FALSE;
  CWsTreeItemNode* pNode = pTree->GetItemNode(pos.m_iItem);
  if (pNode == nullptr) return FALSE;
  // This mirrors the forward step. The node shown just above is the deepest last child of the
  // previous sibling, or the parent when there is no previous sibling.
  CWsTreeItemNode* p = pNode->GetPrevItem();
  if (p != nullptr) {
    // From B with A expanded over A1 and A2, the descent goes from A to A2. A collapsed A would be
    // the answer itself.
    while (p->IsExpanded() && p->GetChildItemCount() > 0)
      p = p->GetChildItemNode(p->GetChildItemCount() - 1);
    out = PosOf(p->GetHandle());
    return TRUE;
  }
  // The first top-level node has neither a previous sibling nor a parent that is drawn, so the
  // order begins there.
  if (pNode->GetParentHandle() == TREE_ROOT_HANDLE) return FALSE;
  out = PosOf(pNode->GetParentHandle());
  return TRUE;
}

BOOL CWsTreeListView::GetFirstVisibleItem(CWsListItemPos& out) {
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr || pTree->IsEmpty()) return FALSE;
  const CWsListItemPos first = PosOf(pTree->GetItemHandle(0));
  CWsListItemInterface* p = GetItem(first);
  if (p == nullptr) return FALSE;
  // When the first top-level node is not displayable the filtered step takes over, without
  // wrapping.
  if (p->IsDisplayable()) {
    out = first;
    return TRUE;
  }
  return GetNextVisibleItem(first, out, FALSE, FALSE);
}

BOOL CWsTreeListView::GetLastVisibleItem(CWsListItemPos& out) {
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr || pTree->IsEmpty()) return FALSE;
  CWsTreeItemNode* p = pTree->GetItemNode(pTree->GetLastChildItemHandle(TREE_ROOT_HANDLE));
  if (p == nullptr) return FALSE;
  // The last node shown is found by following last children down from the last top-level node for
  // as long as the nodes are expanded.
  while (p->IsExpanded() && p->GetChildItemCount() > 0)
    p = p->GetChildItemNode(p->GetChildItemCount() - 1);
  out = PosOf(p->GetHandle());
  return TRUE;
}

BOOL CWsTreeListView::GetNextVisibleItem(CWsListItemPos pos, CWsListItemPos& out,
                                         BOOL bCheckFocusable, BOOL bTongdori) {
  return StepVisibleItem(pos, out, bCheckFocusable, bTongdori, true);
}

BOOL CWsTreeListView::GetPrevVisibleItem(CWsListItemPos pos, CWsListItemPos& out,
                                         BOOL bCheckFocusable, BOOL bTongdori) {
  return StepVisibleItem(pos, out, bCheckFocusable, bTongdori, false);
}

// Both filtered steps share this walk. It repeats the raw step until a node is displayable and, if
// asked, focusable. The out position is written on success alone, so callers may test whether it
// is still empty.
BOOL CWsTreeListView::StepVisibleItem(CWsListItemPos pos, CWsListItemPos& out, BOOL bCheckFocusable,
                                      BOOL bTongdori, bool bForward) {
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr || pTree->IsEmpty() || pTree->GetItemNode(pos.m_iItem) == nullptr)
    return FALSE;
  CWsListItemPos cur = pos;
  // Every node once at most, then the walk has come round.
  for (int steps = 0; steps <= pTree->GetAllItemCount(); steps++) {
    CWsListItemPos step;
    if (bForward ? !GetNextVisibleItem(cur, step) : !GetPrevVisibleItem(cur, step)) {
      // Wrapping goes on from the first top-level item or the last visible one.
      if (!bTongdori) return FALSE;
      if (bForward)
        step = PosOf(pTree->GetItemHandle(0));
      else if (!GetLastVisibleItem(step))
        return FALSE;
    }
    // Coming back to the starting node means that no other node qualified. The starting node
    // itself is thus not given as a result.
    if (step.m_iItem == pos.m_iItem) return FALSE;
    CWsListItemInterface* p = GetItem(step);
    if (p == nullptr) return FALSE;
    if (p->IsDisplayable() && (!bCheckFocusable || p->IsFocusable())) {
      out = step;
      return TRUE;
    }
    cur = step;
  }
  return FALSE;
}

int CWsTreeListView::VisibleOrdinal(HLISTITEM hItem) {
  // The count takes in nodes that are not displayable but leaves out those below a collapsed node,
  // which give -1. With A expanded over A1, and B after A, the ordinals are 0, 1 and 2. The call
  // to GetFirstVisibleItem rules out an empty tree and one with nothing to show.
  CWsListItemPos cur;
  if (hItem == TREE_NO_HANDLE || !GetFirstVisibleItem(cur)) return -1;
  // The first visible node may be preceded by hidden ones: count from the
  // first top-level node.
  cur = PosOf(GetTree()->GetItemHandle(0));
  for (int n = 0; cur.m_iItem != TREE_NO_HANDLE; n++) {
    if (cur.m_iItem == hItem) return n;
    CWsListItemPos next;
    if (!GetNextVisibleItem(cur, next)) break;
    cur = next;
  }
  return -1;
}

HLISTITEM CWsTreeListView::VisibleAncestor(HLISTITEM hItem) {
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr) return hItem;
  // The climb goes on to the root and a later hit replaces an earlier one, so the topmost
  // collapsed ancestor wins. If A and its child A1 are both collapsed, a node below A1 gives first
  // A1 and then A. With all ancestors expanded the node itself is the answer.
  HLISTITEM shown = hItem;
  for (HLISTITEM h = pTree->GetParentItemHandle(hItem); h > 0; h = pTree->GetParentItemHandle(h))
    if (!pTree->IsExpanded(h)) shown = h;
  return shown;
}

BOOL CWsTreeListView::CanDrawItem(CWsListItemPos pos) {
  if (GetItem(m_posStartItem2Draw) == nullptr || GetItem(pos) == nullptr) return FALSE;
  const int clientH = ClientHeight();
  // Heights are summed from the start node, beginning with the offset, which is negative when that
  // node is partly scrolled off. With a client height of 200, an offset of -10 and rows of 60, the
  // sums are 50, 110, 170 and 230: the third row fits and the fourth does not.
  int sum = m_startYPos2Draw;
  CWsListItemPos cur = m_posStartItem2Draw;
  for (;;) {
    sum += GetItemHeight(cur, IsFocusedItem(cur));
    if (cur.m_iItem == pos.m_iItem) return sum <= clientH;
    if (sum > clientH) return FALSE;
    CWsListItemPos next;
    // The walk goes downwards, so a node above the start node is not met and ends in FALSE here or
    // at the height test.
    if (!GetNextVisibleItem(cur, next, FALSE, FALSE)) return FALSE;
    cur = next;
  }
}

// The measure begins at the current start node, so TRUE means that the last node fits on the page,
// not that the nodes above the start are shown too.
BOOL CWsTreeListView::CanDrawAllItems() {
  CWsListItemPos last;
  if (!GetLastVisibleItem(last)) return FALSE;
  return CanDrawItem(last);
}

BOOL CWsTreeListView::GetScrollPosition(HLISTITEM hPos, int& total, int& pos) {
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr || pTree->IsEmpty() || hPos == TREE_NO_HANDLE) return FALSE;
  total = 0;
  pos = 0;
  // One walk gives both figures: total sums the displayable nodes of the whole visible order, and
  // pos those ahead of hPos.
  BOOL bBefore = TRUE;
  CWsListItemPos cur = PosOf(pTree->GetItemHandle(0));
  while (cur.m_iItem != TREE_NO_HANDLE) {
    if (cur.m_iItem == hPos) bBefore = FALSE;
    CWsListItemInterface* p = GetItem(cur);
    if (p != nullptr && p->IsDisplayable()) {
      const int h = p->GetItemHeight();
      total += h;
      if (bBefore) pos += h;
    }
    CWsListItemPos next;
    if (!GetNextVisibleItem(cur, next)) break;
    cur = next;
  }
  // The part of the start node that is scrolled off counts as passed. With rows of 40, the third
  // row as start and an offset of -15, pos is 80 + 15 = 95.
  if (m_startYPos2Draw < 0) pos += -m_startYPos2Draw;
  return TRUE;
}

int CWsTreeListView::GetScrollPos() {
  int total = 0;
  int pos = 0;
  // The position is that of the page last drawn, which can differ from m_posStartItem2Draw until
  // the next draw pass.
  return GetScrollPosition(m_posStartDrawnItem.m_iItem, total, pos) ? pos : 0;
}

BOOL CWsTreeListView::GetItemRect(WmRect* pRect, HLISTITEM hItem) {
  if (pRect == nullptr || hItem == TREE_NO_HANDLE) return FALSE;
  // Regions exist for drawn nodes alone, so a node that is scrolled out or below a collapsed one
  // gives FALSE.
  for (const LISTIEM_DRAWN_INFO& d : m_posDrawnItems) {
    if (d.posItem.m_iItem != hItem) continue;
    *pRect = d.m_rcItemRegion;
    return TRUE;
  }
  return FALSE;
}

BOOL CWsTreeListView::GetTouchPressedItemHandle(int x, int y, HLISTITEM* phItem) {
  for (const LISTIEM_DRAWN_INFO& d : m_posDrawnItems) {
    if (d.posItem.m_iItem < 0) continue;
    const WmRect& r = d.m_rcItemRegion;
    // Both far edges count as inside, so a point on the border of two rows lies in both. The slots
    // are filled from top to bottom, and the upper row is found first.
    if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h) {
      if (phItem != nullptr) *phItem = d.posItem.m_iItem;
      return TRUE;
    }
  }
  return FALSE;
}

// The plain tree view knows no style box, so a press here doesn't toggle a parent node. A derived
// view overrides this to give PressItemAt a box to test.
BOOL CWsTreeListView::IsStyleBoxTouchPressed(int, int, HLISTITEM) { return FALSE; }

// ---- Draw pass ---------------------------------------------------------------------------------

BOOL CWsTreeListView::Draw() {
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::Draw: m_pListCtrl is NULL!\n");
    return FALSE;
  }
  const HWIN hWin = pTree->GetHandle();
  const HWIN hScroll = pTree->GetScrollHandle();
  CWsScrollControl* pScroll = pTree->GetScrollControl();
  const BOOL bScroll = pScroll != nullptr && pWindowManager->IsWindowValid(hScroll);
  // A running tension effect is ended before the list is painted afresh, and its scroll bar is
  // hidden with its fade-out stopped. The scroll bar step near the end decides again whether to
  // show it.
  if (CWsLibGetTensionEffect()) {
    CWsLibTensionDeleteTimer();
    CWsLibTensionAllocatedMemoryFree();
    CWsLibTensionInit();
    if (bScroll) {
      pScroll->FadeOutTimerRelease();
      pWindowManager->SetShowState(hScroll, WINDOW_STATE_HIDE);
    }
  }
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExView::Draw: window GC creation is failed!\n");
    return FALSE;
  }
  // From here on each return has to delete the GC first.
  if (!SetPrevDrawing(hGC)) {
    WmDeleteGC(hGC);
    return FALSE;
  }
  const WmRect rcClient = ClientRect();
  const int bottom = rcClient.y + rcClient.h;

  if (pTree->IsEmpty()) {
    if (bScroll) pWindowManager->SetShowState(hScroll, WINDOW_STATE_HIDE);
    // The drawn positions are emptied too, so that key handling does not go on from nodes of an
    // earlier page.
    m_posStartDrawnItem = CWsListItemPos();
    m_posEndDrawnItem = CWsListItemPos();
    m_cntDrawnItems = 0;
    DrawEmptyItem(hGC);
    ReadTensionBackground();
    WmDeleteGC(hGC);
    m_bIsEndDrawnItemFullyDrawn = TRUE;
    return TRUE;
  }

  // The first node to draw: the first top-level node when there is none,
  // the nearest shown ancestor when its parent was collapsed.
  if (GetItem(m_posStartItem2Draw) == nullptr) {
    m_startYPos2Draw = 0;
    m_posStartItem2Draw = PosOf(pTree->GetItemHandle(0));
  } else {
    const HLISTITEM hShown = VisibleAncestor(m_posStartItem2Draw.m_iItem);
    if (hShown != m_posStartItem2Draw.m_iItem) {
      m_posStartItem2Draw = PosOf(hShown);
      m_startYPos2Draw = 0;
    }
  }

  // Hidden (not displayable) nodes are not drawn: the page starts at a shown one.
  CWsListItemInterface* pStart = GetItem(m_posStartItem2Draw);
  // A neighbour below is tried first, then one above. The offset is dropped as it was measured on
  // the hidden node.
  if (pStart != nullptr && !pStart->IsDisplayable()) {
    CWsListItemPos shown;
    if (GetNextVisibleItem(m_posStartItem2Draw, shown, FALSE, FALSE) ||
        GetPrevVisibleItem(m_posStartItem2Draw, shown, FALSE, FALSE))
      m_posStartItem2Draw = shown;
    m_startYPos2Draw = 0;
  }

  CWsListItemPos first;
  CWsListItemPos last;
  // Focus and layout are settled before the first row is drawn, because both can move the start
  // node.
  if (GetFirstVisibleItem(first) && GetLastVisibleItem(last)) {
    CWsListItemPos focused;
    if (GetFocusedItem(focused)) {
      // A node hidden by a collapsed ancestor hands the focus to it.
      const HLISTITEM hShown = VisibleAncestor(focused.m_iItem);
      if (hShown != focused.m_iItem) {
        // The focus is moved in the model as well, not just for this draw, so the next key starts
        // from the node the user sees.
        focused = PosOf(hShown);
        SetFocusedItem(focused);
      }
    } else if (!HasStyle(LISTEX_STYLE_NOFOCUS) && IsFocusUIOn()) {
      CWsListItemPos cand;
      CWsListItemInterface* pFirst = GetItem(first);
      // If the first node can't take the focus, a wrapping search from the last node comes round
      // to the first top-level node and tries the nodes from top to bottom.
      if (pFirst != nullptr && pFirst->IsFocusable())
        cand = first;
      else
        GetNextVisibleItem(last, cand, TRUE, TRUE);
      if (cand.IsValid()) SetFocusedItem(cand);
      GetFocusedItem(focused);
    }
    // A focused node that does not fit on the page is laid out as its end item, which brings it
    // into view.
    if (focused.IsValid() && !CanDrawItem(focused)) AdjustLayoutForEndItem2Draw(focused);
    // If the last node fits already, the page is laid out again with that node as its end.
    if (CanDrawAllItems()) AdjustLayoutForEndItem2Draw(last);
  }
  // SetStartItem2Draw stores what it is given, so the depth is filled in again from the handle.
  m_posStartItem2Draw.m_iParam1 = pTree->GetDepth(m_posStartItem2Draw.m_iItem);
  // m_posStartDrawnItem still holds the start of the previous pass, since it is updated after the
  // loop. The comparison thus gives one vibration when a touch move brings a new node to the top.
  if (m_bVibration && m_touchMoveDirection != MOVE_NONE &&
      m_posStartItem2Draw.m_iItem != m_posStartDrawnItem.m_iItem)
    AppSndPlayVib(TREEVIEW_SCROLL_VIBRATION);
  // A positive offset would leave a gap above the first row.
  if (m_startYPos2Draw > 0) m_startYPos2Draw = 0;

  const BOOL bTouch = pWindowManager->IsTouchScreen();
  WmSetClipRect(hGC, rcClient.x, rcClient.y, rcClient.w, rcClient.h);
  // With a negative offset the first row begins above the client area, and the clip rect set just
  // before cuts off that part.
  int y = rcClient.y + m_startYPos2Draw;
  int k = 0;
  CWsListItemPos pos = m_posStartItem2Draw;
  m_posEndDrawnItem = CWsListItemPos();
  // The last condition guards m_posDrawnItems, which gets one slot per drawn row.
  while (pos.IsValid() && y < bottom && k < LISTVIEW_MAX_DRAWN_ITEMS) {
    WsListItemState state = LIST_ITEM_STATE_NORMAL;
    // The focused row is highlighted while the focus display is on or a finger is down. A touch
    // screen without a press shows it as focused; a press, or a device without a touch screen,
    // shows it as selected.
    if (!HasStyle(LISTEX_STYLE_NOFOCUS_WINDOW) && (IsFocusUIOn() || m_bTouchPressed) &&
        IsFocusedItem(pos))
      state = bTouch && !m_bTouchPressed ? LIST_ITEM_STATE_FOCUSED : LIST_ITEM_STATE_SELECTED;
    // The height goes in as 0 and is filled in by DrawItem, which may also narrow the row. The
    // region recorded below is the one it gives back.
    WmRect rect = {rcClient.x, y, rcClient.w, 0};
    if (!DrawItem(hGC, pos, state, rect, k)) {
      // A node that failed to draw ends the page. It becomes the end node but gets no region, so a
      // touch can't find it.
      m_posEndDrawnItem = pos;
      break;
    }
    m_posDrawnItems[k].posItem = pos;
    m_posDrawnItems[k].m_rcItemRegion = rect;
    m_posEndDrawnItem = pos;
    y += rect.h;
    k++;
    CWsListItemPos next;
    if (!GetNextVisibleItem(pos, next, FALSE, FALSE)) break;
    pos = next;
  }
  WmResetClipRect(hGC);
  // In a client of 200 at y 0, four rows of 60 end at 240, so the last one is cut off and this is
  // FALSE. OperateDown uses it to decide whether to scroll although the next node is already on
  // the page.
  m_bIsEndDrawnItemFullyDrawn = y <= bottom;
  m_cntDrawnItems = k;
  m_posStartDrawnItem = m_posStartItem2Draw;
  ReadTensionBackground();

  if (bScroll && !CWsLibGetTensionEffect()) {
    const int clientH = rcClient.h;
    // Nothing is left to scroll when the page runs from the first to the last node and neither end
    // is cut off.
    const BOOL bAllShown = m_posStartDrawnItem == first && m_posEndDrawnItem == last &&
                           m_startYPos2Draw == 0 && m_bIsEndDrawnItemFullyDrawn;
    int total = 0;
    int scrollPos = 0;
    // The order of the tests matters: GetScrollPosition comes last and fills total and scrollPos,
    // which are used in the else branch alone.
    if (bAllShown || !m_bDrawScrollBar ||
        !GetScrollPosition(m_posStartItem2Draw.m_iItem, total, scrollPos)) {
      pScroll->SetRange(0, 0, clientH, y - rcClient.y);
      pWindowManager->SetShowState(hScroll, WINDOW_STATE_HIDE);
    } else {
      // The highest scroll position is the content height less one page: a total of 500 in a
      // client of 200 gives the range 0 to 300.
      pScroll->SetRange(0, total - clientH, clientH, total);
      pScroll->SetPos(scrollPos);
      pWindowManager->_DrawWindow(hScroll, FALSE, __FILE__, __LINE__);
    }
  }
  // This hook runs once the regions are recorded and while the GC still exists. A derived view can
  // start effects here that need the place of the focused row.
  SetAfterDrawing(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsTreeListView::DrawItem(HGC hGC, CWsListItemPos pos, WsListItemState state, WmRect& rect,
                               int nNumber) {
  // Tree items keep their cached pictures.
  return DrawOneItem(hGC, pos, state, rect, nNumber, FALSE);
}

// ---- Keys --------------------------------------------------------------------------------------

BOOL CWsTreeListView::OperateUp(WmState* pState, const WmEvent& event) {
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr || pTree->IsEmpty()) return FALSE;
  CWsListItemPos cur;
  if (!GetCurrentKeyPos(TRUE, cur) && GetItem(cur) == nullptr) return FALSE;
  // In focus mode the key moves the focus from one focusable node to the next. Otherwise it steps
  // over displayable nodes and just scrolls the page.
  const BOOL bFocusMode = IsFocusUIOn() && !HasStyle(LISTEX_STYLE_NOFOCUS);
  CWsListItemPos prev;
  // When there is no node above, the key is handed to the step that deals with going round to the
  // last node.
  if (!GetPrevVisibleItem(cur, prev, bFocusMode, FALSE) || prev == cur)
    return GoLastItemForTongdori(pState, event, cur);
  if (bFocusMode) SetFocusedItem(prev);
  // Handles do not follow the order on the screen, so the places are compared as ordinals. With
  // the page starting at ordinal 4, a move to 3 makes 3 the new start. A move to 4 itself scrolls
  // only if that row is partly cut off at the top.
  const int nPrev = VisibleOrdinal(prev.m_iItem);
  const int nStart = VisibleOrdinal(m_posStartDrawnItem.m_iItem);
  if (nPrev < nStart || (nPrev == nStart && m_startYPos2Draw < 0)) {
    m_posStartItem2Draw = prev;
    m_startYPos2Draw = 0;
  }
  return TRUE;
}

BOOL CWsTreeListView::OperateDown(WmState* pState, const WmEvent& event) {
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr || pTree->IsEmpty()) return FALSE;
  CWsListItemPos cur;
  // The key fails when there is no current position and the one handed back names no node either.
  if (!GetCurrentKeyPos(FALSE, cur) && GetItem(cur) == nullptr) return FALSE;
  const BOOL bFocusMode = IsFocusUIOn() && !HasStyle(LISTEX_STYLE_NOFOCUS);
  CWsListItemPos next;
  if (!GetNextVisibleItem(cur, next, bFocusMode, FALSE) || next == cur)
    return GoFirstItemForTongdori(pState, event, cur);
  if (bFocusMode) SetFocusedItem(next);
  // This is the counterpart of OperateUp at the lower edge: a node past the end of the page, or
  // the end row when it is cut off, is laid out as the new end item. A node already in full view
  // leaves the page where it is.
  const int nNext = VisibleOrdinal(next.m_iItem);
  const int nEnd = VisibleOrdinal(m_posEndDrawnItem.m_iItem);
  if (nNext > nEnd || (nNext == nEnd && !m_bIsEndDrawnItemFullyDrawn))
    AdjustLayoutForEndItem2Draw(next);
  return TRUE;
}

BOOL CWsTreeListView::OperateLeft(WmState*, const WmEvent&) {
  CWsTreeListCtrl* pTree = GetTree();
  CWsListItemPos focused;
  if (pTree == nullptr || !GetFocusedItem(focused)) return FALSE;
  // A disabled node keeps its expanded state, but the key still counts as handled. The redraw is
  // left to HandleKey.
  if (pTree->GetItemEnabled(focused.m_iItem)) pTree->Expand(focused.m_iItem, FALSE);
  return TRUE;
}

BOOL CWsTreeListView::OperateRight(WmState*, const WmEvent&) {
  CWsTreeListCtrl* pTree = GetTree();
  CWsListItemPos focused;
  if (pTree == nullptr || !GetFocusedItem(focused)) return FALSE;
  // A node without children stays collapsed in the model, so the key has no effect on a leaf.
  if (pTree->GetItemEnabled(focused.m_iItem)) pTree->Expand(focused.m_iItem, TRUE);
  return TRUE;
}

BOOL CWsTreeListView::ToggleFocused() {
  CWsTreeListCtrl* pTree = GetTree();
  CWsListItemPos focused;
  if (pTree == nullptr || !GetFocusedItem(focused)) return FALSE;
  // A disabled node uses up the key without a change and without a notification.
  if (!pTree->GetItemEnabled(focused.m_iItem)) return TRUE;
  int h = focused.m_iItem;
  if (HasStyle(LISTEX_STYLE_CHECK)) {
    // Any state other than on is turned on, so two presses are needed to clear a node that was in
    // another state.
    const WsListExCheckStyle state =
        pTree->GetCheckState(h) == LISTEX_CHECK_ON ? LISTEX_CHECK_OFF : LISTEX_CHECK_ON;
    pTree->SetCheckState(h, state);
    // The state is read back from the model, so the listener hears what the node holds now and not
    // what was asked for. The check style is tested before the radio style and wins if both are
    // set.
    return NotifyList(LISTEX_NOTIFY_OPERATE_CHECKBOX, h, pTree->GetCheckState(h), &h);
  }
  if (HasStyle(LISTEX_STYLE_RADIO)) {
    // A radio node is turned on and not toggled, so a second press leaves it on and notifies
    // again.
    pTree->SetCheckState(h, LISTEX_CHECK_ON);
    return NotifyList(LISTEX_NOTIFY_OPERATE_RADIOBOX, h, 0, &h);
  }
  return TRUE;
}

BOOL CWsTreeListView::OperateOK(WmState*, const WmEvent&) {
  CWsTreeListCtrl* pTree = GetTree();
  CWsListItemPos focused;
  if (pTree == nullptr || !GetFocusedItem(focused)) return FALSE;
  if (!pTree->GetItemEnabled(focused.m_iItem)) return TRUE;
  // The end row of the page is laid out anew before the zoomed draw that follows in HandleKey.
  if (HasStyle(LISTEX_STYLE_ZOOMED_ITEM) && focused.m_iItem == m_posEndDrawnItem.m_iItem)
    AdjustLayoutForEndItem2Draw(focused);
  if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO)) return ToggleFocused();
  return TRUE;
}

BOOL CWsTreeListView::OperateToggleCheckBox(WmState*, const WmEvent&) { return ToggleFocused(); }

// HandleKey calls this hook for an OK key when bZoomOK is set; the basic view simply redraws.
void CWsTreeListView::DrawAfterOK() { DrawAndShow(); }

void CWsTreeListView::ShowScrollBarFadeIn() {
  CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
  const HWIN hScroll = m_pListCtrl->GetScrollHandle();
  if (pScroll == nullptr || !pWindowManager->IsWindowValid(hScroll)) return;
  // A pending fade-out has to be released first, or it could hide the bar again while it fades in.
  // m_pListCtrl must not be null here; callers check it beforehand.
  pScroll->FadeOutTimerRelease();
  pWindowManager->SetShowState(hScroll, WINDOW_STATE_SHOW);
  pScroll->SetFadeInEffect(TRUE);
}

BOOL CWsTreeListView::HandleKey(WmState* pState, const WmEvent& event, BOOL bZoomOK) {
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN hWin = m_pListCtrl->GetHandle();
  if (!ASSERT_TEXT(pWindowManager->VerifyWindowInstance(hWin),
                   "pManager->VerifyWindowInstance( hWin )"))
    return FALSE;
  // A window of another type is reported and refused before the key reaches the tree code.
  if (m_pListCtrl->GetWindowType() != WINDOW_LISTEX) {
    _SysSaveAssertMsg(" type = %d\n", m_pListCtrl->GetWindowType());
    REQUIRE_TEXT(FALSE, "m_pListCtrl->GetWindowType() == WINDOW_LISTEX");
    return FALSE;
  }
  const TreeKey key = TreeKeyOf(event.key.keyCode);
  BOOL ok = TRUE;
  switch (key) {
    case TREE_KEY_DOWN:
      ok = OperateDown(pState, event);
      break;
    case TREE_KEY_UP:
      ok = OperateUp(pState, event);
      break;
    case TREE_KEY_SIDEUP:
      ok = OperateSideUp(pState, event);
      break;
    case TREE_KEY_SIDEDOWN:
      ok = OperateSideDown(pState, event);
      break;
    case TREE_KEY_LEFT:
      ok = OperateLeft(pState, event);
      break;
    case TREE_KEY_RIGHT:
      ok = OperateRight(pState, event);
      break;
    case TREE_KEY_OK:
      ok = OperateOK(pState, event);
      // OperateOK notifies listeners, and one of them may have closed the window, so the view is
      // not used further unless it is still alive.
      if (!ok || !IsWindowAlive()) return ok;
      if (bZoomOK)
        DrawAfterOK();
      else
        DrawAndShow();
      FadeOutScroll();
      // The selection is reported after the redraw, so the listener runs with the new state on the
      // screen. A list without focus display sends no such notice.
      if (IsWindowAlive() && IsFocusUIOn() && !HasStyle(LISTEX_STYLE_NOFOCUS)) {
        CWsListItemPos focused;
        GetFocusedItem(focused);
        NotifyList(LISTEX_NOTIFY_SELECTED_ITEM, focused.m_iItem, -1, nullptr);
      }
      return ok;
    case TREE_KEY_OTHER:
      return TRUE;
  }
  // The moves, the side keys and expand or collapse end here with the scroll bar and a redraw,
  // even when the step returned FALSE. A running tension effect is not drawn over.
  if (IsWindowAlive() && !CWsLibGetTensionEffect()) {
    ShowScrollBarFadeIn();
    DrawAndShow();
  }
  return ok;
}

BOOL CWsTreeListView::KeyPressed(WmState* pState, const WmEvent& event) {
  return HandleKey(pState, event, FALSE);
}

// ---- Touch -------------------------------------------------------------------------------------

BOOL CWsTreeListView::PressItemAt(WmState* pState, const WmEvent& event) {
  // The flag makes Draw show the touched row as selected and tells ReleaseItemAt that the release
  // completes a tap. It stays set when the press misses the nodes.
  m_bTouchPressed = TRUE;
  HLISTITEM h = TREE_NO_HANDLE;
  if (!GetTouchPressedItemHandle(event.touch.rectX, event.touch.rectY, &h)) {
    ResetFocusedItem();
    return TRUE;
  }
  CWsTreeListCtrl* pTree = GetTree();
  const CWsListItemPos pos = PosOf(h);
  CWsListItemInterface* pItem = GetItem(pos);
  // A node that can't take the focus is left alone, and nothing is redrawn.
  if (pTree == nullptr || pItem == nullptr || !pItem->IsFocusable()) return TRUE;
  SetFocusedItem(pos);
  // A parent's box is toggled on the press, because releasing on a parent expands or collapses it.
  // Clearing m_bTouchPressed makes that release skip the node. A leaf is toggled on release
  // instead.
  if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO) && pTree->HasChildItems(h) &&
      IsStyleBoxTouchPressed(event.touch.rectX, event.touch.rectY, h)) {
    OperateToggleCheckBox(pState, event);
    m_bTouchPressed = FALSE;
  }
  // The toggle notifies listeners, which may have closed the window.
  if (!IsWindowAlive()) return TRUE;
  ShowScrollBarFadeIn();
  DrawAndShow();
  return TRUE;
}

BOOL CWsTreeListView::ProcTouchPressedItem(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  return PressItemAt(pState, event);
}

BOOL CWsTreeListView::ReleaseItemAt(WmState* pState, const WmEvent& event) {
  CWsTreeListCtrl* pTree = GetTree();
  HLISTITEM h = TREE_NO_HANDLE;
  // No press is pending: the touch became a scroll, or the press was used up by a parent's box or
  // by stopping a flick. A flick goes on only if it moved vertically.
  if (!m_bTouchPressed) {
    if (event.touch.bFlick != 0 && event.touch.moveH != 0) TouchFlicked(pState, event);
    FadeOutScroll();
    return TRUE;
  }
  // A finger lifted outside the rows cancels the tap and leaves no node focused.
  if (pTree == nullptr || !GetTouchPressedItemHandle(event.touch.rectX, event.touch.rectY, &h)) {
    m_bTouchPressed = FALSE;
    m_bTouchExecute = FALSE;
    ResetFocusedItem();
    return TRUE;
  }
  if (m_bVibration) __AppSndPlayEffectSound(TREEVIEW_TAP_SOUND, nullptr, nullptr, TRUE);
  const CWsListItemPos pos = PosOf(h);
  // TouchReleased has cleared the focus by now, so it is set again on the node under the release
  // point. ToggleFocused below works on the focused node and needs this.
  SetFocusedItem(pos);
  // A tap flips a parent between expanded and collapsed, and a leaf stays collapsed. This comes
  // before the check for children, which sends the tap on a leaf to its check or radio box.
  pTree->Expand(h, !pTree->IsExpanded(h));
  if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO) && !pTree->HasChildItems(h)) {
    OperateToggleCheckBox(pState, event);
    if (!IsWindowAlive()) return TRUE;
  }
  // The flag is cleared before the redraw, so that the row is drawn as focused and no longer as
  // selected.
  m_bTouchPressed = FALSE;
  DrawAndShow();
  FadeOutScroll();
  if (!IsWindowAlive()) return TRUE;
  // The item is looked up again by its handle, since a listener may have removed the node during
  // the toggle.
  CWsListItemInterface* pItem = GetItem(pos);
  if (pItem != nullptr && pItem->IsFocusable()) {
    // The flag is set before the notification, so it is already in place while the listener runs.
    m_bTouchExecute = TRUE;
    NotifyList(LISTEX_NOTIFY_SELECTED_ITEM, h, -1, nullptr);
  }
  return TRUE;
}

BOOL CWsTreeListView::TouchReleased(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  if (!pWindowManager->IsTouchScreen()) return TRUE;
  // The scroll state is cleared first, so the draw of this release doesn't count as a touch move
  // and gives no scroll vibration.
  m_touchMoveDirection = MOVE_NONE;
  m_scrollEffect.prevY = 0;
  m_bScrollMove = FALSE;
  // The focus and the sliding text are dropped for a drag as well as for a tap; ReleaseItemAt
  // gives the focus back if the release completes a tap.
  ResetFocusedItem();
  StopItemEffectTimer();
  // Letting go of an overstretched list starts its release effect. No node is selected or
  // expanded, and the result is FALSE.
  if (CWsLibGetTensionEffect()) {
    CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
    // The effect gets the scroll bar's handle if the bar is showing, and -1 otherwise.
    CWsLibSetTensionScrollBar(pScroll != nullptr &&
                                      pScroll->GetWindowVisibility() == WINDOW_STATE_SHOW
                                  ? m_pListCtrl->GetScrollHandle()
                                  : -1);
    if (m_bVibration) AppSndPlayVib(TREEVIEW_RELEASE_VIBRATION);
    CWsLibTensionReleaseEffect(m_pListCtrl->GetHandle());
    ResetFocusedItem();
    return FALSE;
  }
  return ReleaseItemAt(pState, event);
}
