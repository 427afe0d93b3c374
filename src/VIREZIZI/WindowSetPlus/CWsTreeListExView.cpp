// The view of the tree widget (CWsTreeListExView.h): the depth indent and
// the tree state of every drawn node, the tree icons, the press with the
// style box of a parent node, the sliding text of the focused node and the
// cell hit test.
//
// Relies on the tree view, the extended-list base view and items, the timer
// adaptor, the NV manager, the resource manager's bitmaps, the shape
// configuration, the LCD status and the sound service.
#include "CWsTreeListExView.h"

#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTension.h"
#include "appsnd/AppSnd.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Points on the right and bottom edges count as inside. An empty rect therefore still holds its
// own corner point, which is why IsStyleBoxTouchPressed tests the width and height before it asks.
BOOL TreeRectHolds(const WmRect& r, int x, int y) {
  return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}
}  // namespace

CWsTreeListExView* CWsTreeListExView::Create(CWsListCtrl* pListCtrl, int itemCountInClientRect) {
  if (pListCtrl == nullptr) return nullptr;
  CWsTreeListExView* p = new CWsTreeListExView(pListCtrl, itemCountInClientRect);
  if (p == nullptr) WsSetNoMemoryError();
  return p;
}

CWsTreeListExView::CWsTreeListExView(CWsListCtrl* pListCtrl, int itemCountInClientRect)
    : CWsTreeListView(pListCtrl),
      CWsListExBaseView(pListCtrl, itemCountInClientRect),
      m_pSlideTimer(nullptr) {
  WsListCtrlViewStyleSet& s = m_styleSetInfo;
  s.m_treeBmpLine = 0;
  s.m_treeBmpColumn = 0;
  char file[NV_STR_LEN_MAX];
  // The name starts empty, so when the setting yields no text both common icons become null and no
  // bitmap load is tried.
  file[0] = '\0';
  NvGetString(NV_SI_WINSET_LIST_BITMAP_FILE, file);
  s.m_pbmTree[LISTEX_TREE_ICON_COLLAPSED] =
      file[0] != '\0' ? _RsrcLoadWindowBitmap(file, TREEVIEW_COMMON_ICON_COLLAPSED) : nullptr;
  s.m_pbmTree[LISTEX_TREE_ICON_EXPANDED] =
      file[0] != '\0' ? _RsrcLoadWindowBitmap(file, TREEVIEW_COMMON_ICON_EXPANDED) : nullptr;
  // The table has to start out null: SetUserTreeBitmap fills one depth at a time, and a row it has
  // not touched is what selects the common icons.
  for (auto& depth : s.m_pbmUserTree)
    for (WmBitmap*& p : depth) p = nullptr;
}

CWsTreeListExView::~CWsTreeListExView() {
  // Just the two common icons loaded by the constructor are freed. The icons in m_pbmUserTree stay
  // with whoever passed them to SetUserTreeBitmap.
  for (WmBitmap*& p : m_styleSetInfo.m_pbmTree) {
    if (p != nullptr) RsrcFreeBitmap(p);
    p = nullptr;
  }
  delete m_pSlideTimer;
  m_pSlideTimer = nullptr;
}

// ---- Settings ----------------------------------------------------------------------------------

BOOL CWsTreeListExView::SetTreeBmpPos(int line, int column) {
  // The cell is checked before either value is stored, so a refused call leaves the old position
  // whole.
  if (!CWsListExItemFormatter::IsValidCell(line, column)) return FALSE;
  m_styleSetInfo.m_treeBmpLine = line;
  m_styleSetInfo.m_treeBmpColumn = column;
  return TRUE;
}

BOOL CWsTreeListExView::SetUserTreeBitmap(WmBitmap* pCollapsed, WmBitmap* pExpanded,
                                          WmBitmap* pLeaf, WsListExTreeDepth depth) {
  if (depth < ONE_DEPTH || depth > FOUR_DEPTH) return FALSE;
  // Depth d uses row d - 1, so depth 3 fills row 2. The pointers are kept as given, and the
  // bitmaps they replace are not freed here.
  WmBitmap** icons = m_styleSetInfo.m_pbmUserTree[depth - 1];
  icons[LISTEX_TREE_ICON_COLLAPSED] = pCollapsed;
  icons[LISTEX_TREE_ICON_EXPANDED] = pExpanded;
  icons[LISTEX_TREE_ICON_LEAF] = pLeaf;
  return TRUE;
}

// The shapes of the depths are consecutive: depth 3 reads shape 421 + 3 - 1 = 423. The range test
// keeps a bad depth, such as the 0 that GetDepth gives for an unknown handle, from reading a shape
// that is not an indent.
int CWsTreeListExView::GetDepthMargin(int depth) {
  if (depth < ONE_DEPTH || depth > FOUR_DEPTH) {
    _SysSaveAssertMsg("depth = %d\n", depth);
    ASSERT_TEXT(FALSE, "depth >= ONE_DEPTH && depth <= FOUR_DEPTH");
    return 0;
  }
  return WsGetShape(m_pListCtrl, TREEVIEW_DEPTH_MARGIN_SHAPE + depth - 1);
}

int CWsTreeListExView::GetOneLineItemHeight() {
  if (m_pListCtrl == nullptr) return 0;
  if (m_pListCtrl->GetWindowType() != WINDOW_LISTEX) {
    REQUIRE_TEXT(FALSE, "m_pListCtrl->GetWindowType() == WINDOW_LISTEX");
    return 0;
  }
  return CalcOneLineItemHeight(m_pListCtrl);
}

BOOL CWsTreeListExView::IsStyleBoxTouchPressed(int x, int y, HLISTITEM hItem) {
  // The cast gives null for an unknown handle as well as for an item of another class, so both end
  // in FALSE.
  CWsListExItem* pItem = dynamic_cast<CWsListExItem*>(GetItem(PosOf(hItem)));
  if (pItem == nullptr) return FALSE;
  const WmRect& r = pItem->GetStyleBoxRect();
  return r.w > 0 && r.h > 0 && TreeRectHolds(r, x, y);
}

BOOL CWsTreeListExView::GetTouchPressedItemLineAndColumn(int x, int y, int* pLine, int* pColumn) {
  // The search runs over the regions recorded by the draw pass, so it answers for the nodes as
  // they were last drawn. The first region that holds the point decides the result.
  for (const LISTIEM_DRAWN_INFO& d : m_posDrawnItems) {
    if (d.posItem.m_iItem < 0 || !TreeRectHolds(d.m_rcItemRegion, x, y)) continue;
    CWsListExItem* pItem = dynamic_cast<CWsListExItem*>(GetItem(d.posItem));
    if (pItem == nullptr || pItem->GetItemFormatter() == nullptr) return FALSE;
    const CWsListExItemFormatter* fmt = pItem->GetItemFormatter();
    int top = d.m_rcItemRegion.y;
    for (int line = 0; line < fmt->GetLineCount() && line < MAX_LISTEX_LINE; line++) {
      const int h = fmt->GetLineHeight(line);
      int left = d.m_rcItemRegion.x;
      // Cells are half open, so a point on a shared border belongs to the right-hand or lower
      // cell. With the region at x 10 and widths 30 and 50, x 39 is column 0 and x 40 is column 1.
      // A column of width 0 can't match.
      for (int col = 0; col < MAX_LISTEX_COLUMN; col++) {
        const int w = fmt->GetColumnWidth(line, col);
        if (x >= left && x < left + w && y >= top && y < top + h) {
          if (pLine != nullptr) *pLine = line;
          if (pColumn != nullptr) *pColumn = col;
          return TRUE;
        }
        left += w;
      }
      top += h;
    }
    return FALSE;  // inside the node, beyond its cells
  }
  return FALSE;
}

// ---- Drawing -----------------------------------------------------------------------------------

CWsListExItem* CWsTreeListExView::FocusedExItem(HLISTITEM* phItem) {
  // The handle is written as soon as there is a focus, even when the item turns out not to be an
  // extended one and the result is null. Without a focus it is left untouched.
  CWsListItemPos pos;
  if (!GetFocusedItem(pos)) return nullptr;
  if (phItem != nullptr) *phItem = pos.m_iItem;
  return dynamic_cast<CWsListExItem*>(GetItem(pos));
}

BOOL CWsTreeListExView::DrawItem(HGC hGC, CWsListItemPos pos, WsListItemState state, WmRect& rect,
                                 int nNumber) {
  CWsTreeListCtrl* pTree = GetTree();
  if (pTree == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::DrawItem - m_pListCtrl is NULL");
    return FALSE;
  }
  // The row's top comes in through rect.y and the drawn region goes out through rect. The draw
  // pass places the next row by rect.h, so x, w and h have to be right on success.
  const WmRect rcClient = ClientRect();
  if (rect.y >= rcClient.y + rcClient.h) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::DrawItem - itemRect.y(%d) >= rcClient.h(%d)", rect.y,
                   rcClient.h);
    return FALSE;
  }
  CWsListItemInterface* pItem = GetItem(pos);
  if (pItem == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::DrawItem - pDrawItem is NULL");
    return FALSE;
  }
  // Without a focus style the highlight is dropped here, whatever state the draw pass chose.
  if (HasStyle(LISTEX_STYLE_NOFOCUS)) state = LIST_ITEM_STATE_NORMAL;
  const int depth = pTree->GetDepth(pos.m_iItem);
  const int margin = GetDepthMargin(depth);
  // The indent moves the left edge and narrows the row by the same amount, so the right edge stays
  // put: a client of x 0 and width 240 with a margin of 20 gives x 20 and width 220.
  rect.x = rcClient.x + margin;
  rect.w = rcClient.w - margin;
  rect.h = 0;
  CWsListExItem* pEx = dynamic_cast<CWsListExItem*>(pItem);
  // The tree state has to reach the item before it draws, because its tree-icon cell is chosen
  // from it. Items of other classes are drawn without it.
  if (pEx != nullptr)
    pEx->SetTreeItemInformation(pTree->IsExpanded(pos.m_iItem), pTree->HasChildItems(pos.m_iItem),
                                depth);
  if (!pItem->DrawItem(m_pListCtrl, hGC, rect, state, nNumber)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::DrawItem - failed to Draw item");
    return FALSE;
  }
  // The height went in as 0; an item that did not fill it in gets its own height, otherwise the
  // next row would land on top of this one.
  if (rect.h <= 0) rect.h = pItem->GetItemHeight();
  return TRUE;
}

BOOL CWsTreeListExView::DrawItemDivisionLine(HGC, BOOL, WmRect) { return TRUE; }

BOOL CWsTreeListExView::SetPrevDrawing(HGC hGC) {
  // The running slide ends before the repaint, and SetAfterDrawing starts a new one for whichever
  // node is focused by then.
  DropSlideTimer(&m_pSlideTimer, FocusedExItem(nullptr));
  HideSubWindows();
  return CWsListView::SetPrevDrawing(hGC);
}

BOOL CWsTreeListExView::SetAfterDrawing(HGC hGC) {
  if (m_pListCtrl == nullptr || hGC == -1) return FALSE;
  // Text slides while the list has the focus, or in a list whose style does without the focus
  // window.
  if (IsListFocusWindow() || HasStyle(LISTEX_STYLE_NOFOCUS_WINDOW)) SlideText();
  return TRUE;
}

BOOL CWsTreeListExView::StopItemEffectTimer() {
  // The pointer must be cleared along with the delete: OnTimer compares against it and
  // TextSlideTimerCallback takes null to mean that no slide is running.
  delete m_pSlideTimer;
  m_pSlideTimer = nullptr;
  ResetSlideText();
  return TRUE;
}

void CWsTreeListExView::DrawAfterOK() {
  // The zoom flag is up for this one draw, so later redraws show the node in its plain form again.
  m_bZoomApply = TRUE;
  DrawAndShow();
  m_bZoomApply = FALSE;
}

// ---- Sliding text ------------------------------------------------------------------------------

BOOL CWsTreeListExView::SlideText() {
  if (m_pListCtrl == nullptr) return FALSE;
  // A handle of -1 means that the focused node has no text to slide, and no timer is started.
  const HTEXT hText = FindSlidingText(FocusedExItem(nullptr));
  if (hText == -1) return FALSE;
  return StartSlideTimer(*this, hText, &m_pSlideTimer, "CWsTreeListExView");
}

BOOL CWsTreeListExView::TextSlideTimerCallback() {
  if (m_pListCtrl == nullptr || m_pSlideTimer == nullptr || m_hSlideText == -1) return FALSE;
  HLISTITEM h = TREE_NO_HANDLE;
  CWsListExItem* pItem = FocusedExItem(&h);
  WmRect rcItem = {0, 0, 0, 0};
  // The step needs the region of the focused node from the last draw pass. A node that is scrolled
  // out has none, and the step is given up.
  if (pItem == nullptr || !GetItemRect(&rcItem, h)) return FALSE;
  return StepSlideText(*this, pItem, rcItem, TRUE, &m_pSlideTimer, "CWsTreeListExView");
}

void CWsTreeListExView::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor == nullptr) return;
  // Adaptors are told apart by their address; one that is not the slide timer goes on to the list
  // view.
  if (pAdaptor == m_pSlideTimer)
    TextSlideTimerCallback();
  else
    CWsListView::OnTimer(pAdaptor);
}

// ---- Events ------------------------------------------------------------------------------------

BOOL CWsTreeListExView::KeyPressed(WmState* pState, const WmEvent& event) {
  // TRUE makes HandleKey finish an OK key with DrawAfterOK, the zoomed draw above, in place of a
  // plain redraw.
  return HandleKey(pState, event, TRUE);
}

BOOL CWsTreeListExView::FocusIn(WmState* pState, const WmEvent& event) {
  const BOOL ok = CWsListView::FocusIn(pState, event);
  // The event's flag decides, not the method called: FocusOut forwards here, and a loss of focus
  // ends the slide.
  if (!event.focus.bFocus) StopItemEffectTimer();
  return ok;
}

BOOL CWsTreeListExView::FocusOut(WmState* pState, const WmEvent& event) {
  return FocusIn(pState, event);
}

BOOL CWsTreeListExView::TouchUIActivated(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  if (!pWindowManager->IsTouchScreen() || VEZU::DestWindowOf(event) != m_pListCtrl->GetHandle())
    return TRUE;
  if (m_bVibration) AppSndPlayVib(TREEVIEW_PRESS_VIBRATION);
  m_bStyleBoxTouchPressed = FALSE;
  // A press during a flick just halts the list. With m_bTouchPressed cleared, the release that
  // follows takes the not-pressed path of ReleaseItemAt and neither expands nor selects a node.
  if (m_pTouchFlickScrollTimer != nullptr) {
    EndFlick();
    m_bTouchPressed = FALSE;
    return TRUE;
  }
  // While the tension effect runs, a press stops its timer and does not reach a node.
  if (CWsLibGetTensionEffect()) {
    CWsLibTensionDeleteTimer();
    return TRUE;
  }
  CWsLibSetTensionScreenCaptured(FALSE);
  return PressItemAt(pState, event);
}

BOOL CWsTreeListExView::TouchReleased(WmState* pState, const WmEvent& event) {
  const BOOL ok = CWsTreeListView::TouchReleased(pState, event);
  // The flag is cleared after the base has handled the release and drawn.
  m_bZoomApply = FALSE;
  return ok;
}

BOOL CWsTreeListExView::OperateToggleCheckBox(WmState* pState, const WmEvent& event) {
  return CWsTreeListView::OperateToggleCheckBox(pState, event);
}
