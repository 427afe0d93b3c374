// CWsTreeListView: the general list view (CWsListView) turned to a tree
// model (CWsTreeListCtrl). A position holds a node handle in m_iItem and
// the node's depth in m_iParam1 (1 for top-level nodes); -1 in m_iItem is
// none. The items drawn are the visible nodes: the top-level nodes and,
// below every expanded node, its children, in tree order. The view draws
// them one under the other across the full width, walks them with the
// keys (left collapses and right expands the focused node), toggles check
// and radio boxes with the propagation of the tree, and expands or
// collapses a tapped node.
//
// "Orvel" task only. Relies on the general list view, the tree model, the
// scroll bar, the tension effect and the sound service.
#pragma once

#include "CWsListView.h"
#include "CWsTreeListCtrl.h"

constexpr int TREEVIEW_SCROLL_VIBRATION = 4;  // vibration when the first drawn node changes
constexpr int TREEVIEW_PRESS_VIBRATION = 0;
constexpr int TREEVIEW_RELEASE_VIBRATION = 10;
constexpr int TREEVIEW_TAP_SOUND = 46;

class CWsTreeListView : public CWsListView {
 public:
  // Null for a null list.
  static CWsTreeListView* Create(CWsListCtrl* pListCtrl);

  explicit CWsTreeListView(CWsListCtrl* pListCtrl);
  ~CWsTreeListView() override;

  // ---- Overrides of the general view ----
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL ProcTouchPressedItem(WmState* pState, const WmEvent& event) override;
  using CWsListView::Draw;
  BOOL Draw() override;
  BOOL DrawItem(HGC hGC, CWsListItemPos pos, WsListItemState state, WmRect& rect,
                int nNumber) override;
  BOOL OperateOK(WmState* pState, const WmEvent& event) override;
  BOOL OperateToggleCheckBox(WmState* pState, const WmEvent& event) override;
  // Collapse / expand the focused node when it is enabled; FALSE without
  // a focused node.
  BOOL OperateLeft(WmState* pState, const WmEvent& event) override;
  BOOL OperateRight(WmState* pState, const WmEvent& event) override;
  CWsListItemInterface* GetItem(CWsListItemPos pos) override;
  // The model's focused handle with its depth; FALSE when none.
  BOOL GetFocusedItem(CWsListItemPos& pos) override;
  BOOL SetFocusedItem(CWsListItemPos pos) override;
  BOOL ResetFocusedItem() override;
  // The visible order, filtered: nodes that are not displayable (and, with
  // bCheckFocusable, not focusable) are skipped; bTongdori continues from
  // the first (last) visible node after the last (before the first).
  BOOL GetNextVisibleItem(CWsListItemPos pos, CWsListItemPos& out, BOOL bCheckFocusable,
                          BOOL bTongdori) override;
  BOOL GetPrevVisibleItem(CWsListItemPos pos, CWsListItemPos& out, BOOL bCheckFocusable,
                          BOOL bTongdori) override;
  BOOL GetLastVisibleItem(CWsListItemPos& out) override;
  BOOL GetFirstVisibleItem(CWsListItemPos& out) override;
  BOOL CanDrawAllItems() override;
  // Handles carry no order: the tree's own forms compare places in the
  // visible order.
  BOOL OperateUp(WmState* pState, const WmEvent& event) override;
  BOOL OperateDown(WmState* pState, const WmEvent& event) override;
  BOOL CanDrawItem(CWsListItemPos pos) override;
  int GetScrollPos() override;

  // ---- The plain visible order ----
  // Next: the first child of an expanded node, else the next sibling, else
  // the next sibling of the nearest ancestor that has one.
  BOOL GetNextVisibleItem(CWsListItemPos pos, CWsListItemPos& out);
  // Previous: the previous sibling's last visible descendant (or the
  // sibling), else the parent.
  BOOL GetPrevVisibleItem(CWsListItemPos pos, CWsListItemPos& out);
  // One filtered step of the visible order (forward or back): skips nodes
  // that are not displayable (or not focusable when asked), wraps when
  // bTongdori, and gives up after one round.
  BOOL StepVisibleItem(CWsListItemPos pos, CWsListItemPos& out, BOOL bCheckFocusable,
                       BOOL bTongdori, bool bForward);

  // ---- Tree queries ----
  CWsTreeListCtrl* GetTree() const;
  // A position for a handle (its depth from the model); none for -1.
  CWsListItemPos PosOf(HLISTITEM hItem) const;
  BOOL SetStartItem2Draw(CWsListItemPos pos);
  CWsListItemPos GetStartItem2DrawPos() const { return m_posStartItem2Draw; }
  // The rectangle of the drawn-item record that holds the handle.
  BOOL GetItemRect(WmRect* pRect, HLISTITEM hItem);
  // The handle of the drawn-item record whose rectangle holds the point.
  BOOL GetTouchPressedItemHandle(int x, int y, HLISTITEM* phItem);
  // total: the summed height of the displayable visible nodes; pos: that
  // of those before hPos, plus the hidden part of the first drawn node.
  BOOL GetScrollPosition(HLISTITEM hPos, int& total, int& pos);
  virtual BOOL IsStyleBoxTouchPressed(int x, int y, HLISTITEM hItem);
  // The place of a node in the visible order (0 first), -1 when hidden.
  int VisibleOrdinal(HLISTITEM hItem);

 protected:
  // The key handling of both tree views; bZoomOK draws the frame after OK
  // with the zoom applied.
  BOOL HandleKey(WmState* pState, const WmEvent& event, BOOL bZoomOK);
  // One OK frame; the extended view applies the zoom for it.
  virtual void DrawAfterOK();
  // The press on a node: focus, the style box of a parent node, the scroll
  // bar and a redraw.
  BOOL PressItemAt(WmState* pState, const WmEvent& event);
  // The release: expand/collapse, leaf toggling, the selection notice.
  BOOL ReleaseItemAt(WmState* pState, const WmEvent& event);
  // The topmost collapsed ancestor of a node hidden below one (the node
  // itself when it is visible).
  HLISTITEM VisibleAncestor(HLISTITEM hItem);
  void ShowScrollBarFadeIn();
  // The check or radio toggle of the focused node with its notification.
  BOOL ToggleFocused();
};
