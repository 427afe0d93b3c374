// Focus of the window manager: the focus request of the window interface,
// the focus events of a change (the window losing the focus hears it before
// the one gaining it), the focus order list, the focus-change ring read by
// the diagnostics, the focus-highlight mode switched by navigation keys,
// touches and the slide, and the z-order queries on top main windows.
//
// Each main window remembers its focused descendant; a screen's focus is
// the remembered focus of the top main window under its current root.
//
// Relies on the window table and trees, the listener calls of the manager,
// the notifications (WmAttributes.cpp), the device manager's phone status
// (LCD orientation), the event manager (current handler, event id) and the
// graphics core's window lock.
#include <cstring>

#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "WmManager.h"

namespace VEZU {

namespace {
constexpr UINT16 KEY_NAV_FIRST = VK_HP_LEFT;  // left, up, down, right: 193..196
constexpr UINT16 KEY_NAV_LAST = VK_HP_RIGHT;
}  // namespace

BOOL CWmWindowManager::_SetFocusWindow(HWIN hWin, const char* file, int line) {
  (void)file;
  (void)line;
  if (hWin == -1) return FALSE;
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  if (!REQUIRE_TEXT(w->GetWindowType() != WINDOW_ROOT, "pWindow->GetWindowType() != WINDOW_ROOT"))
    return FALSE;
  if (w->GetAlreadyDestroyed()) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::_setFocusWindow: This window is destroying... (\"%s\" \"%s\" "
                   "\"%s\" %d) \n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return TRUE;
  }
  if (!w->GetEnable()) {
    SysDebugPrintf(WM_CODE_LOG,
                   " CWmWindowManager::_setFocusWindow:this is disable.(\"%s\" \"%s\" %d)\n",
                   w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return FALSE;
  }
  _WmWinLockWindow();
  const WmScreen screen = w->GetDestinationScreen();
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  const HWIN hRoot = GetCurrentRootWindow(screen);
  if (screen == SCREEN_0) m_FocusStarted = TRUE;
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::_setFocusWindow: (\"%s\" \"%s\" \"%s\" %d) \n",
                 w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
  HWIN hOld = -1;
  const HWIN hMain = GetMainWindowHandle(hWin);
  CWmWindow* m = GetWindow(hMain);
  if (m != nullptr && t != nullptr) {
    const HWIN hTopMain =
        IsWindowValid(hRoot) ? GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hRoot) : -1;
    CWmWindow* top = GetWindow(hTopMain);
    const BOOL isTop = GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, hMain) == -1 &&
                       GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hMain) == hRoot;
    if (isTop || (top != nullptr && top->GetCurrentFocusedWindow() == -1)) {
      if (m->GetCurrentFocusedWindow() == -1) hOld = t->hWinFocus;
      t->hWinFocus = hWin;
    }
    if (m->GetCurrentFocusedWindow() != hWin) {
      if (m->GetCurrentFocusedWindow() != -1) hOld = m->GetCurrentFocusedWindow();
      t->bFocusFlag = TRUE;
      m_listFocusWindow.remove(hWin);
      m_listFocusWindow.push_front(hWin);
      m->SetCurrentFocusedWindow(hWin);
    }
  }
  _WmWinUnlockWindow();
  return ChangeFocus(hWin, hOld);
}

void CWmWindowManager::AddFocusHistory(HWIN hOld, HWIN hNew) {
  if (m_focusHistoryFrontIndex < 0 || m_focusHistoryFrontIndex >= WM_FOCUS_HISTORY_MAX) {
    SysDebugPrintf(
        WM_CODE_LOG,
        "CWmWindowManager::changeFocus: pSelf->focusHistoryFrontIndex is out of range\n");
    return;
  }
  WmFocusHistoryInfo& r = m_focusHistoryInfo[m_focusHistoryFrontIndex];
  memset(&r, 0, sizeof(r));
  r.seqNum = WmGetCurrentEventID();
  r.hEHCurrent = WmGetCurrentEventHandler();
  if (WmIsEventHandlerValid(r.hEHCurrent))
    strncpy(r.szEHNameCurrent, WmGetEventHandlerName(r.hEHCurrent), sizeof(r.szEHNameCurrent) - 1);
  r.hWinOldFocus = hOld;
  r.hWinNewFocus = hNew;
  CWmWindow* w = GetWindow(hNew);
  r.hEH = w != nullptr ? w->GetEventHandler() : -1;
  if (w != nullptr) {
    strncpy(r.szEHName, w->GetEventHanderName(), sizeof(r.szEHName) - 1);
    strncpy(r.szWindowType, w->GetWindowTypeName(), sizeof(r.szWindowType) - 1);
  }
  if (++m_focusHistoryFrontIndex == WM_FOCUS_HISTORY_MAX) {
    m_focusHistoryFrontIndex = 0;
    m_focusHistoryRearIndex = 0;  // the ring has wrapped: every slot holds a record
  }
}

BOOL CWmWindowManager::ChangeFocus(HWIN hFocus, HWIN hOld) {
  if (!ASSERT_TEXT(VerifyWindowInstance(hFocus), "VerifyWindowInstance(p_hFocus)")) return FALSE;
  const HWIN hMain = IsRootWindow(hFocus) ? -1 : GetMainWindowHandle(hFocus);
  if (!ASSERT_TEXT(hMain != INVALID_HOBJ, "hMain != INVALID_HOBJ")) return FALSE;
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::changeFocus~~~~ hMain : %d, hWin : %d hOldFocus %d \n", hMain,
                 hFocus, hOld);
  _WmWinLockWindow();
  AddFocusHistory(hOld, hFocus);
  _WmWinUnlockWindow();
  WmDispatchScope scope(this);
  if (IsWindowValid(hOld)) {
    WmEvent e;
    memset(&e, 0, sizeof(e));
    e.focus.type = EV_FOCUS;
    e.focus.hDestEventHandler = GetWindow(hOld)->GetEventHandler();
    e.focus.hDestWindow = hOld;
    e.focus.hPairWindow = hFocus;
    e.focus.bFocus = FALSE;
    CallListenerInternally(hOld, WM_EVENT_FOCUS, e);
  }
  if (IsWindowValid(hFocus)) {
    WmEvent e;
    memset(&e, 0, sizeof(e));
    e.focus.type = EV_FOCUS;
    e.focus.hDestEventHandler = GetWindow(hFocus)->GetEventHandler();
    e.focus.hDestWindow = hFocus;
    e.focus.hPairWindow = hOld;
    e.focus.bFocus = TRUE;
    CallListenerInternally(hFocus, WM_EVENT_FOCUS, e);
  }
  return TRUE;
}

HWIN CWmWindowManager::GetNextFocusWindowHandle(HWIN hWin) {
  auto it = m_listFocusWindow.begin();
  for (; it != m_listFocusWindow.end() && *it != hWin; ++it) {
  }
  if (it == m_listFocusWindow.end() || IsRootWindow(hWin)) return -1;
  const HWIN hMain = GetMainWindowHandle(hWin);
  for (++it; it != m_listFocusWindow.end(); ++it)
    if (IsWindowValid(*it) && !IsRootWindow(*it) && GetMainWindowHandle(*it) == hMain) return *it;
  return -1;
}

BOOL CWmWindowManager::ChangeFocusUI(HWIN hDest, ENUM_FocusUIChange cause, WmEvent* pEvent) {
  switch (cause) {
    case FOCUSUI_CHANGE_BY_KEYPRESS: {
      if (m_bFocusUI || pEvent == nullptr) return 0;
      const UINT16 code = pEvent->key.keyCode;
      if (code < KEY_NAV_FIRST || code > KEY_NAV_LAST) return 0;
      m_bFocusUI = TRUE;
      return NotifyWindow(hDest, hDest, WINCORE_NOTIFY_FOCUS_MODE_CHANGE, 0, code, nullptr) ? 1 : 0;
    }
    case FOCUSUI_CHANGE_BY_TOUCHIND: {
      if (PhsGetStatus(PS_LCDTYPE) != PHS_LCD_HORIZONTAL || !m_bFocusUI) return 0;
      m_bFocusUI = FALSE;
      NotifyWindow(hDest, hDest, WINCORE_NOTIFY_FOCUS_MODE_CHANGE, 0, 0, nullptr);
      CWmWindow* d = GetWindow(hDest);
      if (d != nullptr) {
        CWmWindow* top = GetWindow(GetTopVisibleMainWindow(d->GetDestinationScreen(), TRUE));
        const HWIN f = top != nullptr ? top->GetCurrentFocusedWindow() : -1;
        if (IsWindowValid(f) && f != hDest)
          NotifyWindow(f, f, WINCORE_NOTIFY_FOCUS_MODE_CHANGE, 0, 0, nullptr);
      }
      return 0;
    }
    case FOCUSUI_CHANGE_BY_SLIDEDOWN:
      if (!m_bFocusUI) return 0;
      m_bFocusUI = FALSE;
      NotifyWindow(hDest, hDest, WINCORE_NOTIFY_FOCUS_MODE_CHANGE, 0, 0, nullptr);
      return 0;
  }
  return 0;
}

BOOL CWmWindowManager::IsPriorMain(HWIN hWinMain) {
  if (!VerifyWindowInstance(hWinMain)) {
    _SysSaveAssertMsg("hWinMain = %d.\n", hWinMain);
    REQUIRE_TEXT(FALSE, "VerifyWindowInstance( hWinMain )");
    return FALSE;
  }
  CWmWindow* w = GetWindow(hWinMain);
  const HWIN prior = GetPriorRootWindow(w->GetDestinationScreen());
  if (prior == -1 || IsRootWindow(hWinMain) || GetMainWindowHandle(hWinMain) != hWinMain)
    return FALSE;
  const HWIN top = GetTopVisibleMainWindow(prior, TRUE);
  CWmWindow* tw = GetWindow(top);
  return top == hWinMain && tw->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_MAIN &&
         w->GetAuxiliaryWindowType() != WINDOW_INTERNAL_STYLE_PRIOR_MAIN;
}

BOOL CWmWindowManager::IsTopMostWindow(HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  for (HWIN h = hWin; h != -1 && h != WM_DUMMY_ROOT;
       h = GetParentWindowHandle(WINDOWTREE_SHOW_ORDER, h)) {
    const HWIN prev = GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, h);
    if (IsRootWindow(h)) return prev == -1;
    CWmWindow* p = GetWindow(prev);
    if (p != nullptr && p->GetWindowVisibility() != WINDOW_STATE_HIDE) return FALSE;
  }
  return FALSE;
}

BOOL CWmWindowManager::IsTopMostVisibleWindow(HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  // An earlier sibling that is not shown, or shown but not overlapping the
  // window, still counts: only a window with no earlier sibling at any level
  // is top-most. The rectangle test can only answer FALSE earlier.
  WmRect mine{0, 0, 0, 0};
  GetCalculatedRectWithParentAbsRect(hWin, mine);
  for (HWIN h = hWin; h != -1 && h != WM_DUMMY_ROOT;
       h = GetParentWindowHandle(WINDOWTREE_SHOW_ORDER, h)) {
    for (HWIN p = GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, h); p != -1;
         p = GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, p)) {
      CWmWindow* pw = GetWindow(p);
      if (pw != nullptr && pw->GetWindowVisibility() == WINDOW_STATE_SHOW && !IsRootWindow(p)) {
        const WmRect& r = pw->GetAbsRect();
        if (WmCheckIntersectBox(&mine, &r)) return FALSE;
      }
    }
    if (GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, h) != -1) return FALSE;
    if (IsRootWindow(h)) return TRUE;
  }
  return FALSE;
}

}  // namespace VEZU
