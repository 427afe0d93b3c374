// Listener operations of a window (CWmWindow): adding, inserting and
// removing listeners, hooking one listener on a whole subtree, and running
// the chains. Each forwards to the window's event part (WmWindowEvent.h).
//
// Relies on the event part and the window manager's depth-first walk.
#include "WmManager.h"
#include "WmWindow.h"

namespace VEZU {

BOOL CWmWindow::AddListener(ENUM_ListenerType type, CWmListener* pListener) {
  return m_oWindowEvent->InsertListener(type, pListener, 0);
}
BOOL CWmWindow::InsertWindowListener(CWmListener* p, int pos) {
  return m_oWindowEvent->InsertListener(LISTENER_TYPE_WINDOW, p, pos);
}
BOOL CWmWindow::InsertKeyListener(CWmListener* p, int pos) {
  return m_oWindowEvent->InsertListener(LISTENER_TYPE_KEY, p, pos);
}
BOOL CWmWindow::InsertFocusListener(CWmListener* p, int pos) {
  return m_oWindowEvent->InsertListener(LISTENER_TYPE_FOCUS, p, pos);
}
BOOL CWmWindow::InsertTouchListener(CWmListener* p, int pos) {
  return m_oWindowEvent->InsertListener(LISTENER_TYPE_TOUCH, p, pos);
}
BOOL CWmWindow::AddListeners(TListenerVector* pListeners) {
  return m_oWindowEvent->AddListeners(pListeners);
}
BOOL CWmWindow::RemoveListener(CWmListener* pListener, ENUM_ListenerType type) {
  return m_oWindowEvent->RemoveListener(pListener, type);
}
BOOL CWmWindow::RemoveListeners(TListenerVector* pListeners, BOOL bRemoveAutoDeleteListener) {
  return m_oWindowEvent->RemoveListeners(pListeners, bRemoveAutoDeleteListener);
}
BOOL CWmWindow::RemoveCallback(WmEventType type, WmHandleEvent handleEvent) {
  return m_oWindowEvent->RemoveCallback(type, handleEvent);
}
int CWmWindow::GetListenerCount(ENUM_ListenerType type) const {
  return m_oWindowEvent->GetCount(type);
}

BOOL CWmWindow::HookListener(CWmListener* pListener, ENUM_ListenerType type) {
  if (pListener == nullptr) {
    SysDebugPrintf(WM_CODE_LOG, "HookListener: CWmListener parameter is NULL\n");
    return FALSE;
  }
  if (type <= LISTENER_TYPE_NONE || type >= LISTENER_TYPE_END) return FALSE;
  CWmDFS dfs(m_hThisWin, FALSE);
  for (HWIN h = dfs.GetDFSNode(); h != -1; h = dfs.GetDFSNode()) {
    CWmWindow* w = m_oManager->GetWindow(h);
    if (w == nullptr || !w->GetWindowEvent()->InsertListener(type, pListener, 0)) return FALSE;
  }
  return TRUE;
}

BOOL CWmWindow::RemoveHookListener(CWmListener* pListener, ENUM_ListenerType type) {
  if (pListener == nullptr) {
    SysDebugPrintf(WM_CODE_LOG, "RemoveHookListener: CWmListener parameter is NULL\n");
    return FALSE;
  }
  CWmDFS dfs(m_hThisWin, FALSE);
  for (HWIN h = dfs.GetDFSNode(); h != -1; h = dfs.GetDFSNode()) {
    CWmWindow* w = m_oManager->GetWindow(h);
    if (w != nullptr) w->GetWindowEvent()->RemoveListener(pListener, type, TRUE);
  }
  return TRUE;
}

BOOL CWmWindow::CallFirstListener(WmState* pState, const WmEvent& event) {
  return m_oWindowEvent->CallListener(pState, event, TRUE);
}

BOOL CWmWindow::CallNextListener(WmState* pState, const WmEvent& event) {
  HWIN hDest = DestWindowOf(event);
  if (hDest != -1 && hDest != m_hThisWin) {
    CWmWindow* dest = m_oManager->GetWindow(hDest);
    if (dest == nullptr) return FALSE;
    return dest->GetWindowEvent()->CallListener(pState, event, FALSE);
  }
  return m_oWindowEvent->CallListener(pState, event, FALSE);
}

BOOL CWmWindow::callLastListener(WmState* pState, const WmEvent& event) {
  return m_oWindowEvent->CallLastListener(pState, event);
}

}  // namespace VEZU
