// The list's child-window listeners (CWsListCtrlListener.h).
//
// Relies on the list.
#include "CWsListCtrlListener.h"

#include "CWsListCtrl.h"

BOOL CWsSubListKeyListener::KeyPressed(WmState* pState, const WmEvent& event) {
  if (p_pList == nullptr) return FALSE;
  return p_pList->SubWinKeyPressed(pState, event);
}

BOOL CWsSubListKeyListener::KeyLongPressed(WmState* pState, const WmEvent& event) {
  if (p_pList == nullptr) return FALSE;
  return p_pList->SubWinKeyLongPressed(pState, event);
}

BOOL CWsSubListWindowListener::Notify(WmState*, const WmEvent&) { return FALSE; }

BOOL CWsSubListTouchListener::TouchMoved(WmState* pState, const WmEvent& event) {
  if (p_pList == nullptr) return FALSE;
  return p_pList->TouchMoved(pState, event);
}
