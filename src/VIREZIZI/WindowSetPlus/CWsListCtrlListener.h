// Listeners a list puts on its child windows: key presses of windows placed
// inside items go to the list's sub-window key handling, the list's own
// scroll bar gets a window listener that swallows its notifications, and a
// drag on the scroll bar scrolls the list.
//
// Relies on the window manager core's listener adaptors and the list.
#pragma once

#include "WsWidget.h"

class CWsListCtrl;

class CWsSubListKeyListener : public VEZU::CWmKeyEventAdaptor {
 public:
  explicit CWsSubListKeyListener(CWsListCtrl* pList) : p_pList(pList) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;

 private:
  CWsListCtrl* p_pList;
};

class CWsSubListWindowListener : public VEZU::CWmWindowEventAdaptor {
 public:
  explicit CWsSubListWindowListener(CWsListCtrl* pList) : p_pList(pList) {}
  // The scroll bar's notifications stop here.
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  CWsListCtrl* GetList() const { return p_pList; }

 private:
  CWsListCtrl* p_pList;
};

class CWsSubListTouchListener : public VEZU::CWmTouchEventAdaptor {
 public:
  explicit CWsSubListTouchListener(CWsListCtrl* pList) : p_pList(pList) {}
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;

 private:
  CWsListCtrl* p_pList;
};
