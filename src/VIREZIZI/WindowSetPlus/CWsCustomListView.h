// CWsCustomListView: the view of custom lists. Over the general view it
// keeps the element focus: left and right walk the action elements of the
// focused item (through the item's format, skipping elements the item does
// not have, with -1, the whole item, between the last and the first), taps
// focus the element under the finger, and the focused and selected
// notifications carry the element id in param2 (-1 for the whole item or
// a plain element). It also holds the text colours of disabled items,
// which custom list items use in place of the list's colours.
//
// "Orvel" task only. Relies on the general list view, the custom list
// model and the element items.
#pragma once

#include "CWsListView.h"

class CWsCustomListCtrl;

struct WsCustomListViewProperties {
  COLOR m_colorDisabledItemTextColor;
  COLOR m_colorDisabledItemSelectedTextColor;
};

class CWsCustomListView : public CWsListView {
 public:
  // The general view; the disabled colours from the list's colour map, or
  // the global window colours without a list.
  explicit CWsCustomListView(CWsListCtrl* pListCtrl);
  ~CWsCustomListView() override {}

  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  int GetTouchPressedItemIndex(int x, int y) override;
  BOOL ProcTouchPressedItem(WmState* pState, const WmEvent& event) override;
  BOOL OperateLeft(WmState* pState, const WmEvent& event) override;
  BOOL OperateRight(WmState* pState, const WmEvent& event) override;
  BOOL OperateTouchTap(WmState* pState, const WmEvent& event) override;
  // The item under the point (the first drawn item whose rectangle holds
  // it, edges inclusive; -1 and FALSE when none) and, for an element item,
  // the action element under it (-1 for a plain element or none; left as
  // it was for other items).
  virtual int GetTouchPressedItemElement(int x, int y, int& idxItem, int& idElement);

  const WsCustomListViewProperties& GetCustomListViewProperties() const { return m_viewProperties; }
  void SetDisabledItemTextColor(COLOR c) { m_viewProperties.m_colorDisabledItemTextColor = c; }
  COLOR GetDisabledItemTextColor() const { return m_viewProperties.m_colorDisabledItemTextColor; }
  void SetDisabledItemSelectedTextColor(COLOR c) {
    m_viewProperties.m_colorDisabledItemSelectedTextColor = c;
  }
  COLOR GetDisabledItemSelectedTextColor() const {
    return m_viewProperties.m_colorDisabledItemSelectedTextColor;
  }

 private:
  CWsCustomListCtrl* CustomModel() const;
  // The walk of OperateRight (bNext) and OperateLeft.
  BOOL MoveElementFocus(BOOL bNext);

  WsCustomListViewProperties m_viewProperties;
};
