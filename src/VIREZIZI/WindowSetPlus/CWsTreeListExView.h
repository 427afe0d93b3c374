// CWsTreeListExView: the view of the tree widget (CWsListExTree). It is the
// tree view (CWsTreeListView) with the extended-list drawing settings
// (CWsListExBaseView): every node is indented by its depth (shapes 421 to
// 424) and told its tree state, so that its tree-icon cell shows the
// collapsed, expanded or leaf icon (per-depth icons of the application, or
// the two common icons 27 and 28 of the list bitmap file); the focused
// node's long text slides on a 100 ms timer; the items draw their own
// division lines.
//
// "Orvel" task only. Relies on the tree view, the extended-list base view
// and items, the timer adaptor, the NV manager (the list bitmap file), the
// resource manager's bitmaps, the shape configuration and the LCD status.
#pragma once

#include "CWsListExView.h"
#include "CWsTreeListView.h"

constexpr int TREEVIEW_COMMON_ICON_COLLAPSED = 27;  // in the list bitmap file
constexpr int TREEVIEW_COMMON_ICON_EXPANDED = 28;
constexpr int TREEVIEW_DEPTH_MARGIN_SHAPE = 421;  // shapes 421 .. 424: depths 1 .. 4

class CWsTreeListExView : public CWsTreeListView, public CWsListExBaseView {
 public:
  // Null for a null list.
  static CWsTreeListExView* Create(CWsListCtrl* pListCtrl, int itemCountInClientRect);

  CWsTreeListExView(CWsListCtrl* pListCtrl, int itemCountInClientRect);
  // Frees the two common icons and the slide timer.
  ~CWsTreeListExView() override;

  // ---- Overrides ----
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL DrawItemDivisionLine(HGC hGC, BOOL state, WmRect rect) override;
  BOOL StopItemEffectTimer() override;
  BOOL SetPrevDrawing(HGC hGC) override;
  BOOL SetAfterDrawing(HGC hGC) override;
  BOOL DrawItem(HGC hGC, CWsListItemPos pos, WsListItemState state, WmRect& rect,
                int nNumber) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;
  BOOL OperateToggleCheckBox(WmState* pState, const WmEvent& event) override;
  BOOL IsStyleBoxTouchPressed(int x, int y, HLISTITEM hItem) override;

  // ---- New operations ----
  virtual BOOL TextSlideTimerCallback();
  virtual BOOL SlideText();

  // ---- Settings and queries ----
  // The item cell that shows the tree icon (line 0..3, column 0..4).
  BOOL SetTreeBmpPos(int line, int column);
  // The icons of one depth (1..4); a null collapsed or expanded icon falls
  // back to the common one, a null leaf icon shows nothing.
  BOOL SetUserTreeBitmap(WmBitmap* pCollapsed, WmBitmap* pExpanded, WmBitmap* pLeaf,
                         WsListExTreeDepth depth);
  // The indent of a depth (1..4); another depth is an ASSERT report and 0.
  int GetDepthMargin(int depth);
  int GetOneLineItemHeight();
  // The cell of the drawn node under the point; FALSE when no node lies
  // there or the point is beyond its cells.
  BOOL GetTouchPressedItemLineAndColumn(int x, int y, int* pLine, int* pColumn);
  CWsTimerAdaptor* GetSlideTimer() const { return m_pSlideTimer; }

 protected:
  void DrawAfterOK() override;
  CWsListExItem* FocusedExItem(HLISTITEM* phItem);

  CWsTimerAdaptor* m_pSlideTimer;
};
