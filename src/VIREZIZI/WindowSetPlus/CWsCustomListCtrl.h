// CWsCustomListCtrl: the model of the custom list (class name
// "CWsCustomListCtrl"). Besides the list model's focused item it keeps the
// focused element of that item (an action element of its element format,
// -1 for the whole item), which the custom list view moves with the left
// and right keys and with taps and which element items draw in the item's
// state while the rest of the item stays normal.
//
// Lists styled LISTEX_STYLE_ZOOMED_ITEM, LISTEX_STYLE_CHANGE_SCALE,
// LISTEX_STYLE_DISPLAY_TEXT_ALL, LISTEX_STYLE_CENTER_FOCUS, LISTEX_STYLE_NUMBER
// or LISTEX_STYLE_TEXT_NUMBER cannot be custom lists.
//
// "Orvel" task only. Relies on the list model and the element items.
#pragma once

#include "CWsListCtrl.h"

class CWsCustomListCtrl : public CWsListCtrl {
 public:
  MEM_DECLARE_OPERATORS()
  // As CWsListCtrl::Create, without a view (the caller registers one);
  // unsupported styles are refused with a log line.
  static CWsCustomListCtrl* Create(HWIN hWinParent, int customListStyle, int rectX, int rectY,
                                   int rectW, int rectH, WsListenerVector* pWinListeners = nullptr);
  static CWsCustomListCtrl* CreateForm(HWIN hWinParent, int listExStyle, int did, int form,
                                       int item, WsListenerVector* pWinListeners = nullptr);

  CWsCustomListCtrl(HWIN hParent, int style, const WmRect& rect);
  ~CWsCustomListCtrl() override {}

  // The model's SetFocusedItem; on success the focused element becomes the
  // item format's default action element (-1 without one).
  BOOL SetFocusedItem(int idx) override;
  // Focuses item idx (0 .. count - 1) and its element (negative ids: -1).
  BOOL SetFocusedItemElement(int idx, int elementID);
  // The model's removals; an element focus does not pass to another item:
  // when the focused item goes, it becomes -1.
  BOOL DeleteItem(int idx) override;
  BOOL DeleteAllItem() override;
  int GetFocusedElement() const { return m_idFocusedElement; }
  // The window goes: the item pictures kept for it go first, while their
  // contexts are still the list's.
  BOOL Destroy(WmState* pState, const WmEvent& event) override;

  // TRUE for a style that a custom list cannot take (logged).
  static BOOL IsUnsupportedStyle(int style);

 protected:
  // Adds the list's own listeners and the application's; FALSE when the
  // window was not made.
  static BOOL FinishCreate(CWsCustomListCtrl* p, WsListenerVector* pWinListeners);

 private:
  int m_idFocusedElement;
};
