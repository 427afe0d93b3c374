// Window attributes, notifications and overlay control of the window
// manager: rectangle, resize walks, enable, border and style (each tells
// the window with a resize event), colours and font (the window and its
// direct child-type children), opacity, transparent background and style
// sets (the subtree, stopping below popups), notify events between windows
// (delivered at once or posted to the destination's owner), and the
// overlay layers that follow draws, hides, rotations and destroys.
//
// Relies on the window table and trees, the listener calls of the manager,
// the graphics hooks of the graphics interface (overlay services), the
// graphics core (transparent mode of a window's GCs), the event manager
// (sending and processing events, handlers by name) and the system base.
#include <cstring>

#include "WmManager.h"

namespace VEZU {

namespace {
const char* NameOr(const char* s) { return s != nullptr && *s != 0 ? s : "NULL"; }
}  // namespace

// ---- Geometry ----------------------------------------------------------------------------

BOOL CWmWindowManager::SetWindowRect(HWIN hWin, tagWMRECT* pRect) {
  if (!VerifyWindowInstance(hWin)) {
    _SysSaveAssertMsg("hWin=%d\n", hWin);
    REQUIRE_TEXT(FALSE, "VerifyWindowInstance(p_hWin)");
    return FALSE;
  }
  if (!REQUIRE_TEXT(pRect != nullptr, "p_pRect")) return FALSE;
  if (!REQUIRE_TEXT(pRect->w >= 0 && pRect->h >= 0, "p_pRect->w >= 0 && p_pRect->h >= 0"))
    return FALSE;
  CWmWindow* w = GetWindow(hWin);
  // A window without a state of its own gives its listeners its owner's.
  WmState* state = w->GetWmState();
  if (state == nullptr && WmIsEventHandlerValid(w->GetEventHandler())) {
    WmEventHandlerInfo* info = WmGetEventHandlerInfo(w->GetEventHandler());
    if (info != nullptr) state = info->eventHandler.pState;
  }
  w->SetWindowRect(*pRect);
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::setWindowRect: (\"%s\" \"%s\" \"%s\" %d) Resize x-%d, y-%d, "
                 "width-%d, height-%d\n",
                 w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin,
                 pRect->x, pRect->y, pRect->w, pRect->h);
  WmRect abs;
  if (GetCalculatedRectWithParentAbsRect(hWin, abs)) w->SetAbsRect(abs);
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.resize.type = EV_RESIZE;
  e.resize.hDestEventHandler = w->GetEventHandler();
  e.resize.hDestWindow = hWin;
  WmDispatchScope scope(this);
  if (!w->CallFirstListener(state, e)) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::setWindowRect: Next Resize procedure is Failed(\"%s\" \"%s\" "
                   "\"%s\" %d)\n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    SysSetLastError(WM_ERR_RESIZE_FAILED);
    return FALSE;
  }
  if (!IsWindowValid(hWin)) return TRUE;
  const HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin);
  if (c == -1) return TRUE;
  if (!CallWindowResizeHandler(c)) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::setWindowRect: Resize handler of child window is "
                   "failed(\"%s\" \"%s\" \"%s\" %d)\n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    SysSetLastError(WM_ERR_RESIZE_FAILED);
    return FALSE;
  }
  return TRUE;
}

BOOL CWmWindowManager::CallWindowResizeHandler(HWIN hWin) {
  WmDispatchScope scope(this);
  for (HWIN h = hWin; h != -1;) {
    CWmWindow* w = GetWindow(h);
    if (w == nullptr) break;
    const HWIN next = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, h);
    const HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, h);
    if (c != -1) SetCalculatedAbsRect(c);
    WmEvent e;
    memset(&e, 0, sizeof(e));
    e.resize.type = EV_RESIZE;
    e.resize.hDestWindow = h;
    if (!w->CallFirstListener(w->GetWmState(), e)) return FALSE;
    if (CWmWindow* still = GetWindow(h)) {
      WmRect abs;
      if (GetCalculatedRectWithParentAbsRect(h, abs)) still->SetAbsRect(abs);
    }
    h = IsWindowValid(next) ? next : -1;
  }
  return TRUE;
}

namespace {
// The tail shared by enable and border: a resize to the window listeners
// and fresh absolute rectangles below.
void ResizeNotice(CWmWindowManager* m, HWIN hWin) {
  CWmWindow* w = m->GetWindow(hWin);
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.resize.type = EV_RESIZE;
  e.resize.hDestEventHandler = w->GetEventHandler();
  e.resize.hDestWindow = hWin;
  m->CallListenerInternally(hWin, WM_EVENT_RESIZE, e);
  if (!m->IsWindowValid(hWin)) return;
  const HWIN c = m->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin);
  if (c != -1) m->SetCalculatedAbsRect(c);
}
}  // namespace

BOOL CWmWindowManager::EnableWindow(HWIN hWin, BOOL bEnable) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  w->SetEnable(bEnable);
  ResizeNotice(this, hWin);
  if (CWmWindow* still = GetWindow(hWin))
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::enableWindow: set enable window or disable window. [%d] "
                   "(\"%s\" \"%s\" \"%s\" %d).\n",
                   bEnable, still->GetEventHanderName(), still->GetWindowTypeName(),
                   still->GetWindowName(), hWin);
  return TRUE;
}

BOOL CWmWindowManager::SetWindowBorder(HWIN hWin, int border) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  GetWindow(hWin)->SetBorderType(border);
  ResizeNotice(this, hWin);
  return TRUE;
}

BOOL CWmWindowManager::SetWindowStyle(HWIN hWin, int style) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  if (w->GetWindowStyle() == style) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::setWindowStyle : return if new style is same as previous "
                   "style. window style %d == style %d.\n",
                   w->GetWindowStyle(), style);
    return TRUE;
  }
  w->SetWindowStyle(style);
  ResizeWindow(hWin);
  return TRUE;
}

// ---- Appearance ------------------------------------------------------------------------

BOOL CWmWindowManager::SetWindowBgColor(HWIN hWin, COLOR color) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::setWindowBgColor: set bgColor %d (\"%s\" \"%s\" \"%s\" %d) \n",
                 color, w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
  w->SetBgColor(color);
  for (HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;
       c = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c))
    if (GetWindow(c)->GetIsChild() == TRUE) GetWindow(c)->SetBgColor(color);
  return TRUE;
}

BOOL CWmWindowManager::SetWindowFgColor(HWIN hWin, COLOR color) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::setWindowFgColor: set fgColor %d (\"%s\" \"%s\" \"%s\" %d) \n",
                 color, w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
  w->SetFgColor(color);
  for (HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;
       c = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c))
    if (GetWindow(c)->GetIsChild() == TRUE) GetWindow(c)->SetFgColor(color);
  return TRUE;
}

BOOL CWmWindowManager::SetWindowFont(HWIN hWin, HFNT hFont) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::setWindowFont: set window font %d (\"%s\" \"%s\" \"%s\" %d) \n",
                 (int)hFont, w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(),
                 hWin);
  w->SetFont(hFont);
  for (HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;
       c = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c))
    if (GetWindow(c)->GetIsChild() == TRUE) GetWindow(c)->SetFont(hFont);
  return TRUE;
}

BOOL CWmWindowManager::SetOpacityTree(HWIN hWin, int level, BOOL bFg, BOOL bTop) {
  (void)bTop;
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return FALSE;
  if (bFg)
    w->SetFgOpacityLevel(level, FALSE);
  else
    w->SetBgOpacityLevel(level, FALSE);
  // A popup keeps the level itself; what lies below it keeps its own.
  if (w->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_POPUP) return TRUE;
  for (HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;
       c = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c))
    SetOpacityTree(c, level, bFg, FALSE);
  return TRUE;
}

BOOL CWmWindowManager::SetWindowFgOpacityLevel(HWIN hWin, int level, BOOL bConvert) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  if (!REQUIRE_TEXT(level >= 0 && level <= OPACITY_UPPER_LIMIT_GUI,
                    "( p_opacityLevel <= OPACITY_UPPER_LIMIT_GUI )"))
    return FALSE;
  return SetOpacityTree(hWin, bConvert ? ConvertRange0to100To0to255[level] : level, TRUE, TRUE);
}

BOOL CWmWindowManager::SetWindowBgOpacityLevel(HWIN hWin, int level, BOOL bConvert) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  if (!REQUIRE_TEXT(level >= 0 && level <= OPACITY_UPPER_LIMIT_GUI,
                    "( p_opacityLevel <= OPACITY_UPPER_LIMIT_GUI )"))
    return FALSE;
  return SetOpacityTree(hWin, bConvert ? ConvertRange0to100To0to255[level] : level, FALSE, TRUE);
}

BOOL CWmWindowManager::SetTransparentTree(HWIN hWin, BOOL bUsed) {
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return FALSE;
  w->SetUseTransparentBgForGC(bUsed);
  __WmSetWindowTransparentModeToGC(hWin, bUsed);
  if (w->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_POPUP) return TRUE;
  for (HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;
       c = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c))
    SetTransparentTree(c, bUsed);
  return TRUE;
}

BOOL CWmWindowManager::SetWindowTransparentMode(HWIN hWin, BOOL bUsed) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  return SetTransparentTree(hWin, bUsed);
}

BOOL CWmWindowManager::SetWindowLocalStyleSet(HWIN hWin, void* styleSet) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmDFS dfs(hWin, FALSE);
  for (HWIN h = dfs.GetDFSNode(); h != -1; h = dfs.GetDFSNode())
    if (CWmWindow* w = GetWindow(h)) w->SetLocalStyleSet(styleSet);
  return TRUE;
}

// ---- Notifications ----------------------------------------------------------------------

BOOL CWmWindowManager::NotifyWindowEx(HWIN hDest, HWIN hSrc, UINT16 nType, UINT16 nSubType,
                                      ULONG param1, ULONG param2, void* pParam3, BOOL bAsync) {
  if (!VerifyWindowInstance(hDest)) {
    _SysSaveAssertMsg("hWin=%d\n", hDest);
    REQUIRE_TEXT(FALSE, "VerifyWindowInstance(p_hWinDest)");
    return FALSE;
  }
  if (!VerifyWindowInstance(hSrc)) {
    _SysSaveAssertMsg("hWin=%d\n", hSrc);
    REQUIRE_TEXT(FALSE, "VerifyWindowInstance(p_hWinScr)");
    return FALSE;
  }
  CWmWindow* d = GetWindow(hDest);
  CWmWindow* s = GetWindow(hSrc);
  const HEventHandler owner = d->GetEventHandler();
  if (owner == -1) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::notifyWindowEx: Invalid input(\"%s\" \"%s\" \"%s\" %d)\n",
                   NameOr(d->GetEventHanderName()), NameOr(d->GetWindowTypeName()),
                   NameOr(d->GetWindowName()), hDest);
    SysSetLastError(WM_ERR_INVALID_OP);
    return FALSE;
  }
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::notifyWindowEx: src (\"%s\" \"%s\" \"%s\" %d) des (\"%s\" "
                 "\"%s\" \"%s\" %d) \n",
                 NameOr(s->GetEventHanderName()), NameOr(s->GetWindowTypeName()),
                 NameOr(s->GetWindowName()), hSrc, NameOr(d->GetEventHanderName()),
                 NameOr(d->GetWindowTypeName()), NameOr(d->GetWindowName()), hDest);
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::notifyWindowEx: nType : %d, param1 : %d param2 : %d, pParam3 : "
                 "%d\n",
                 nType, (int)param1, (int)param2, (int)(intptr_t)pParam3);
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.notify.type = EV_NOTIFY;
  e.notify.hDestEventHandler = owner;
  e.notify.hDestWindow = hDest;
  e.notify.hSrcWindow = hSrc;
  e.notify.nType = nType;
  e.notify.nSubType = nSubType;
  e.notify.param1 = param1;
  e.notify.param2 = param2;
  e.notify.pParam3 = pParam3;
  e.notify.bRecord = FALSE;
  if (bAsync) {
    WmSendEvent(&e);
    return TRUE;
  }
  return CallListenerInternally(hDest, WM_EVENT_NOTIFY, e);
}

BOOL CWmWindowManager::NotifyWindow(HWIN hDest, HWIN hSrc, UINT16 nType, ULONG param1, ULONG param2,
                                    void* pParam3) {
  return NotifyWindowEx(hDest, hSrc, nType, 0, param1, param2, pParam3, FALSE);
}

BOOL CWmWindowManager::NotifyWindowAsync(HWIN hDest, HWIN hSrc, UINT16 nType, UINT16 nSubType,
                                         ULONG param1) {
  return NotifyWindowEx(hDest, hSrc, nType, nSubType, param1, 0, nullptr, TRUE);
}

// ---- Overlay control --------------------------------------------------------------------

namespace {
BOOL HasOverlay(const CWmWindow* w) {
  return w->GetOverlayState() == WINDOW_STATE_OVERLAY_ENABLE ||
         w->GetOverlayState() == WINDOW_STATE_OVERLAY_FG_ENABLE;
}
}  // namespace

BOOL CWmWindowManager::ControlOverlayWindow(HWIN hWin, WmEvent* pEvent, WmEventType eventType) {
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return FALSE;
  const BOOL isMain = !IsRootWindow(hWin) && GetMainWindowHandle(hWin) == hWin;
  if (!isMain && !HasOverlay(w)) return TRUE;
  const WmWindowGraphicsHooks* g = m_pGraphicsHooks;
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::controlOverlayWindo: eventType - %d, overlayState - %d, "
                 "hOverlayGC - %d\n ",
                 eventType, w->GetOverlayState(), w->GetOverlayGC());
  const WmScreen screen = w->GetDestinationScreen();
  const HWIN hPrior = GetPriorRootWindow(screen);
  const BOOL bPrior =
      hPrior != -1 && w->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_PRIOR_MAIN;
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::controlOverlayWindo: pSelf->windowTbl[hWin]->hWinParent - %d, "
                 "hPriorRoot - %d, bPriorRoot - %d\n ",
                 GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin), hPrior, bPrior);
  switch (eventType) {
    case WM_EVENT_DESTROY:
      if (!bPrior && g != nullptr && g->stopOverlay != nullptr) g->stopOverlay(hWin);
      if (g != nullptr && g->disableOverlay != nullptr) g->disableOverlay(hWin);
      break;
    case WM_EVENT_DRAW:
      if (!w->GetFirstDrawn() && w->GetWindowVisibility() != WINDOW_STATE_HIDE && !bPrior &&
          g != nullptr && g->startOverlay != nullptr)
        g->startOverlay(hWin);
      break;
    case WM_EVENT_ROTATE:
      if (g != nullptr && g->refreshOverlayMainWindow != nullptr) g->refreshOverlayMainWindow(hWin);
      if (pEvent == nullptr)
        SysDebugPrintf(WM_CODE_TRACE,
                       "CWmWindowManager::controlOverlayWindo: case WM_EVENT_ROTATE : pEvent == "
                       "NULL.\n");
      return ControlOverlayWindowRecursive(hWin, pEvent, eventType);
    case WM_EVENT_HIDE:
      if (pEvent != nullptr && pEvent->hide.eType == WM_EVENT_BY_WIN_MAIN) {
        WmEvent n;
        memset(&n, 0, sizeof(n));
        n.notify.type = EV_NOTIFY;
        n.notify.hDestEventHandler = WmGetEventHandlerByName("WindowSet");
        n.notify.hDestWindow = pEvent->hide.hDestWindow;
        n.notify.hSrcWindow = pEvent->hide.hSrcWindow;
        n.notify.nType = EM_NOTIFY_SURF_REARRANGE;
        if (WmIsEventHandlerValid(n.notify.hDestEventHandler)) WmProcessEvent(&n);
        if (!ControlOverlayWindowRecursive(hWin, pEvent, eventType)) return FALSE;
        if (!bPrior && IsWindowValid(hWin) && g != nullptr && g->stopOverlay != nullptr)
          g->stopOverlay(hWin);
      } else {
        SysDebugPrintf(WM_CODE_LOG,
                       "CWmWindowManager::controlOverlayWindo: case WM_EVENT_HIDE : pEvent[%d], "
                       "pEvent->hide.eType[%d] != WM_EVENT_BY_WIN_MAIN.\n",
                       pEvent != nullptr ? 1 : 0, pEvent != nullptr ? pEvent->hide.eType : -1);
      }
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL CWmWindowManager::ControlOverlayWindowRecursive(HWIN hWin, WmEvent* pEvent,
                                                     WmEventType eventType) {
  if (!IsWindowValid(hWin)) return FALSE;
  const WmWindowGraphicsHooks* g = m_pGraphicsHooks;
  for (HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;) {
    const HWIN next = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c);
    CWmWindow* cw = GetWindow(c);
    if (cw != nullptr && HasOverlay(cw)) {
      SysDebugPrintf(WM_CODE_TRACE,
                     "CWmWindowManager::controlOverlayWindowRecursive: eventType - %d, "
                     "overlayState - %d, hOverlayGC - %d\n ",
                     eventType, cw->GetOverlayState(), cw->GetOverlayGC());
      switch (eventType) {
        case WM_EVENT_DESTROY:
          if (g != nullptr && g->stopOverlay != nullptr) g->stopOverlay(c);
          if (g != nullptr && g->disableOverlay != nullptr) g->disableOverlay(c);
          break;
        case WM_EVENT_DRAW:
          if (!cw->GetFirstDrawn() && cw->GetWindowVisibility() != WINDOW_STATE_HIDE &&
              g != nullptr && g->startOverlay != nullptr)
            g->startOverlay(c);
          break;
        case WM_EVENT_ROTATE:
          if (cw->GetOverlayState() == WINDOW_STATE_OVERLAY_FG_ENABLE && g != nullptr &&
              g->refreshOverlayMainWindow != nullptr)
            g->refreshOverlayMainWindow(c);
          break;
        case WM_EVENT_HIDE:
          if (pEvent != nullptr && pEvent->hide.eType == WM_EVENT_BY_WIN_MAIN) {
            cw->SetFirstDrawn(FALSE);
            if (g != nullptr && g->stopOverlay != nullptr) g->stopOverlay(c);
          } else {
            SysDebugPrintf(WM_CODE_LOG,
                           "CWmWindowManager::controlOverlayWindowRecursive: case WM_EVENT_HIDE : "
                           "pEvent[%d], pEvent->hide.eType[%d] != WM_EVENT_BY_WIN_MAIN.\n",
                           pEvent != nullptr ? 1 : 0, pEvent != nullptr ? pEvent->hide.eType : -1);
          }
          break;
        default:
          break;
      }
    }
    if (IsWindowValid(c) && GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, c) != -1 &&
        !ControlOverlayWindowRecursive(c, pEvent, eventType))
      return FALSE;
    c = IsWindowValid(next) ? next : -1;
  }
  return TRUE;
}

}  // namespace VEZU
