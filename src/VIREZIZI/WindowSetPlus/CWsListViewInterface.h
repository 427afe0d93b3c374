// CWsListViewInterface: the view half of a list. The list window
// (CWsListCtrl) hands every window, key, focus, touch and sub-window key
// event to its view through these operations; the view draws the items and
// moves the focus and answers for the list.
//
// Relies on the window manager core's event types.
#pragma once

#include "WsWidget.h"

class CWsListViewInterface {
 public:
  MEM_DECLARE_OPERATORS()
  virtual ~CWsListViewInterface() {}
  virtual BOOL Draw(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Notify(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Show(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Resize(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Rotate(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Expose(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Hide(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Refresh(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL KeyPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL KeyReleased(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL KeyLongPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL FocusIn(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL FocusOut(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchIndicated(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchUIActivated(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchMoved(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchReleased(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchLongPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchFocusIn(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchFocusOut(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchFlicked(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchFlickHeld(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchDragged(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchDropped(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL SubWinKeyPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL SubWinKeyLongPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL SubWinKeyReleased(WmState* pState, const WmEvent& event) = 0;
};
