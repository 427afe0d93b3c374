// Destroying windows: the destroy request with its caller's position, the
// destroy sequence (children first, the destroy event to the window's
// listeners, then the window leaves the trees, the focus list and the
// table) and the table removal.
//
// A window may be destroyed by one of its own listeners, by a child's
// listener or from any dispatch; the sequence runs at once, but the object
// is freed only when the task's outermost dispatch returns (DeleteDeferred),
// and its handle is not given out before then.
//
// Relies on the tree code, the listener calls of the manager, the event
// manager (current handler, event id) and the system base.
#include <cstring>

#include "WmManager.h"

namespace VEZU {

BOOL CWmWindowManager::DelWindowFromMap(HWIN hWin) {
  if (m_mapWindowTbl.erase(hWin) == 0) return FALSE;
  if (hWin >= 1 && hWin < WM_WINDOW_COUNT_MAX) m_arrWindowTbl[hWin] = nullptr;
  return TRUE;
}

BOOL CWmWindowManager::_DestroyWindow(HWIN hWin, BOOL bWinset, BOOL bInternal, const char* file,
                                      int line) {
  (void)bInternal;  // the top window of a destroy is never internal
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::_destroyWindo is called by (file %s, line %d)\n",
                 file != nullptr ? file : "", line);
  CWmWindow* w = GetWindow(hWin);
  if (w->GetAlreadyDestroyed()) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::destroyWindowInSide : This window is destroying... (\"%s\" "
                   "\"%s\" \"%s\" %d) \n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return FALSE;
  }
  if (w->GetReservedByWindowSet() && !bWinset) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::_destroyWindo: hRoot can not be destroyed(\"%s\" \"%s\" "
                   "\"%s\" %d)\n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return TRUE;
  }
  WmHistroyInfo& d = m_destroyHistoryInfo[hWin];
  d.szFileName = file;
  d.nLine = line;
  return DestroyWindowInSide(hWin, TRUE, FALSE);
}

BOOL CWmWindowManager::DestroyWindowInSide(HWIN hWin, BOOL bWinset, BOOL bInternal) {
  (void)bWinset;
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  HEventHandler cur = WmGetCurrentEventHandler();
  if (IsRootWindow(hWin)) {
    SysDebugPrintf(
        WM_CODE_LOG,
        "CWmWindowManager::destroyWindowInSide: hRoot can not be destroyed(\"%s\" \"%s\" "
        "\"%s\" %d)\n",
        w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    if (WmIsEventHandlerValid(cur))
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::destroyWindowInSide: current eventhandler.[%s, %d]  \n",
                     WmGetEventHandlerName(cur), cur);
    else
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::destroyWindowInSide: current eventhandler unkonwn(%d)  \n",
                     cur);
    SysSetLastError(WM_ERR_INVALID_OP);
    return FALSE;
  }
  if (GetRootWindowHandle(hWin) == -1)
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::destroyWindowInSide: p_hWIn(%d) is an orphan(\"%s\" \"%s\" "
                   "\"%s\" %d)\n",
                   hWin, w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
  // The whole sequence is one dispatch level: listeners that run during it
  // may destroy windows too, and nothing is freed under them.
  WmDispatchScope scope(this);
  HEventHandler owner = w->GetEventHandler();
  WmScreen screen = w->GetDestinationScreen();
  const HWIN hTopMain = GetTopVisibleMainWindow(screen, TRUE);
  w->SetAlreadyDestroyed(TRUE);

  for (HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;) {
    CWmWindow* cw = GetWindow(c);
    BOOL internal = cw != nullptr && cw->GetIsChild() == TRUE ? bInternal : TRUE;
    if (!DestroyWindowInSide(c, FALSE, internal)) break;
    if (!IsWindowValid(hWin)) break;
    c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin);
  }
  if (!IsWindowValid(hWin) || GetWindow(hWin) != w) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::destroyWindowInSide : hWin[%d] destroyed by childe window or "
                   "application \n",
                   hWin);
    return TRUE;
  }
  if (cur != owner)
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::destroyWindowInSide : create eventHandler[%s, %d] destroy "
                   "eventHandler[%s, %d]\n",
                   WmGetEventHandlerName(owner), owner, WmGetEventHandlerName(cur), cur);
  WmHistroyInfo& d = m_destroyHistoryInfo[hWin];
  memset(d.szEHName, 0, sizeof(d.szEHName));
  memset(d.szWindowType, 0, sizeof(d.szWindowType));
  strncpy(d.szEHName, WmGetEventHandlerName(cur), sizeof(d.szEHName) - 1);
  strncpy(d.szWindowType, w->GetWindowTypeName(), sizeof(d.szWindowType) - 1);
  d.hEH = cur;
  d.seqNum = WmGetCurrentEventID();

  // The window below comes to the top: it hears an expose, unless a switch
  // keeps exposes back.
  BOOL bExposeSent = FALSE;
  if (hWin == hTopMain && GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hWin) != -1 &&
      w->GetIsVisible() && (m_bSendExposeEvent || m_hWinNotSendExpose != hWin)) {
    HWIN cand = -1;
    for (HWIN n = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hWin); n != -1;
         n = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, n)) {
      CWmWindow* nw = GetWindow(n);
      if (nw != nullptr && nw->GetWindowVisibility() == WINDOW_STATE_SHOW && nw->GetIsVisible()) {
        cand = n;
        break;
      }
    }
    CWmWindow* cw = GetWindow(cand);
    const HWIN idleMain = GetIdleMainWindowHandle();
    if (cw != nullptr) {
      BOOL send = TRUE;
      if (m_bBlockAllExpose) {
        send = FALSE;
        if (cand == idleMain) m_bBlockAllExpose = FALSE;
      } else if ((m_bBlockExpose || m_bBlockDispatchExpose) && cand != idleMain) {
        send = FALSE;
      }
      if (send) {
        m_bBlockExpose = FALSE;
        if (cw->GetDestinationScreen() != SCREEN_2) {
          SysDebugPrintf(WM_CODE_TRACE,
                         "CWmWindowManager::destroyWindowInSide: (\"%s\" \"%s\" \"%s\" "
                         "%d)window sends the EV_EXPOSE event to(\"%s\" \"%s\" \"%s\" %d)\n",
                         w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin,
                         cw->GetEventHanderName(), cw->GetWindowTypeName(), cw->GetWindowName(),
                         cand);
          CallExposeEventByChangingState(cw->GetEventHandler(), cand, hWin);
          bExposeSent = TRUE;
        }
      }
    }
  }

  SysDebugPrintf(
      WM_CODE_TRACE,
      "CWmWindowManager::destroyWindowInSide: destroy a window(\"%s\" \"%s\" \"%s\" %d)\n",
      w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);

  // The window's overlay leaves the screen; its graphics are released once
  // the object is gone, from the values saved here.
  const WmInternalStyle savedStyle = w->GetAuxiliaryWindowType();
  const WmOverlayState savedState = w->GetOverlayState();
  const HGC savedMainFrmGC = w->GetMainFrameGC();
  const HGC savedOverlayGC = w->GetOverlayGC();
  const WmWindowGraphicsHooks* grp = m_pGraphicsHooks;
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::destroyWindowInSide: save overlay information. internalStyle "
                 "%d, overlayState %d, hMainFrmGC %d, hOverlayGC %d\n",
                 savedStyle, savedState, savedMainFrmGC, savedOverlayGC);
  const BOOL stopped = grp != nullptr && grp->stopOverlayEx != nullptr &&
                       grp->stopOverlayEx(savedStyle, savedState, savedMainFrmGC, savedOverlayGC);
  const BOOL isMain = IsRootWindow(GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin));
  if (stopped && isMain && grp->isStandardExisting != nullptr && !grp->isStandardExisting(screen)) {
    // The window that shows through once this one is gone: its overlays are
    // put back when it covers the same area.
    const HWIN bg = FindBackgroundWindow(hWin);
    CWmWindow* bw = GetWindow(bg);
    if (bw != nullptr) {
      if (bw->GetWindowRect().w == w->GetWindowRect().w &&
          bw->GetWindowRect().h == w->GetWindowRect().h) {
        ControlOverlayWindow(bg, nullptr, WM_EVENT_DRAW);
        if (IsWindowValid(bg)) ControlOverlayWindowRecursive(bg, nullptr, WM_EVENT_DRAW);
      }
      m_hWinMainLastShown = bg;
    }
  }

  // Focus bookkeeping: the main window's focus goes to its most recently
  // focused other window, and no screen keeps a focus on a window that is
  // gone. No focus events are sent for this change.
  if (WmWindowTreeInfo* t = GetTreeInfo(screen)) {
    _WmWinLockWindow();
    const HWIN hNext = GetNextFocusWindowHandle(hWin);
    CWmWindow* main = GetWindow(GetMainWindowHandle(hWin));
    if (main != nullptr && main->GetCurrentFocusedWindow() == hWin) {
      main->SetCurrentFocusedWindow(main != w ? hNext : -1);
      if (t->hWinFocus == hWin) t->hWinFocus = main != w ? hNext : -1;
    }
    if (t->hWinFocus == hWin) t->hWinFocus = -1;
    if (t->hWinOldFocus == hWin) t->hWinOldFocus = -1;
    if (t->hWinPressed == hWin) t->hWinPressed = -1;
    m_listFocusWindow.remove(hWin);
    _WmWinUnlockWindow();
  }

  SysDebugPrintf(
      WM_CODE_TRACE,
      "CWmWindowManager::destroyWindowInSide: destroy a window(\"%s\" \"%s\" \"%s\" %d)\n",
      w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
  w->SetWindowVisibility(WINDOW_STATE_HIDE);
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.control.type = EV_DESTROY;
  e.control.hDestEventHandler = owner;
  e.control.hDestWindow = hWin;
  e.control.action = (UINT32)bInternal;
  e.control.retCode = bExposeSent;  // an expose went to the window below
  CallListenerInternally(hWin, WM_EVENT_DESTROY, e);
  if (GetWindow(hWin) != w) return TRUE;  // a destroy listener already took it down

  char ehName[WM_HISTORY_EH_NAME_MAX], typeName[WM_NAME_MAX], winName[WM_NAME_MAX];
  strncpy(ehName, w->GetEventHanderName(), sizeof(ehName) - 1);
  ehName[sizeof(ehName) - 1] = 0;
  strncpy(typeName, w->GetWindowTypeName(), sizeof(typeName) - 1);
  typeName[sizeof(typeName) - 1] = 0;
  strncpy(winName, w->GetWindowName(), sizeof(winName) - 1);
  winName[sizeof(winName) - 1] = 0;
  DetachWindowFromTree(hWin);
  DelWindowFromMap(hWin);
  --m_iHandleCnt;
  DeleteDeferred(w, hWin);
  if (grp != nullptr && grp->disableOverlayEx != nullptr)
    grp->disableOverlayEx(savedStyle, savedState, savedMainFrmGC, savedOverlayGC);
  if (grp != nullptr && grp->checkGC != nullptr) grp->checkGC(hWin, ehName, typeName, winName);
  return TRUE;
}

HWIN CWmWindowManager::FindBackgroundWindow(HWIN hWin) {
  auto shown = [&](HWIN h) {
    CWmWindow* w = GetWindow(h);
    return w != nullptr && w != GetWindow(hWin) && w->GetWindowVisibility() == WINDOW_STATE_SHOW &&
           w->GetIsVisible();
  };
  for (HWIN n = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hWin); n != -1;
       n = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, n))
    if (shown(n)) return n;
  const HWIN hRoot = GetRootWindowHandle(hWin);
  for (HWIN r = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hRoot); r != -1;
       r = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, r))
    for (HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, r); c != -1;
         c = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c))
      if (shown(c)) return c;
  return -1;
}

}  // namespace VEZU
