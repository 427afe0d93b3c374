// Window look-ups of the widget library (the CWmLib and CWsLib window
// functions of CWsWinSet.h): window and screen of a handle, the focus of a
// window's main window and the frame buffer the window is drawn into, container and type searches
// up the creation tree, the message-box test and the visibility test of a rectangle against the
// windows shown above it.
//
// Relies on the window manager core and the popup widget (its transition
// flag).
#include "CWsPopup.h"
#include "CWsWinSet.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
}  // namespace

VEZU::CWmWindow* CWmLibGetWindow(HWIN hWin) {
  if (!pWindowManager->IsWindowValid(hWin)) return nullptr;
  return pWindowManager->GetWindow(hWin);
}

WmScreen CWmLibGetScreen(HWIN hWin) {
  VEZU::CWmWindow* pWindow = CWmLibGetWindow(hWin);
  return pWindow != nullptr ? pWindow->GetDestinationScreen() : SCREEN_INVALID;
}

HWIN CWsLibGetFocusWindowByMain(HWIN hWin) {
  if (!pWindowManager->IsWindowValid(hWin)) return -1;
  VEZU::CWmWindow* pMain = CWmLibGetWindow(pWindowManager->GetMainWindowHandle(hWin));
  return pMain != nullptr ? pMain->GetCurrentFocusedWindow() : -1;
}

COLOR* CWsLibGetWindowMainBuffer(HWIN hWin) {
  if (!pWindowManager->IsWindowValid(hWin)) return nullptr;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hWin);
  // A window inside a popup is drawn into the popup's own full-screen
  // plane, not into the main window's frame: what lies behind it is there.
  for (HWIN h = hWin; h != -1 && h != hMain;
       h = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    VEZU::CWmWindow* w = CWmLibGetWindow(h);
    if (w != nullptr && w->GetOverlayState() == WINDOW_STATE_OVERLAY_FG_ENABLE &&
        w->GetOverlayGC() != -1 && w->GetOverlayGC() == w->GetMainFrameGC())
      return w->GetMainGraphicBuffer();
  }
  VEZU::CWmWindow* pMain = CWmLibGetWindow(hMain);
  return pMain != nullptr ? pMain->GetMainGraphicBuffer() : nullptr;
}

HWIN CWsLibGetChildWindow(HWIN hWin) {
  return pWindowManager->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin);
}

HWIN CWsLibGetContainerWindow(HWIN hWin) {
  if (!pWindowManager->IsWindowValid(hWin)) {
    _SysSaveAssertMsg("p_hWin=%d\n", (int)hWin);
    REQUIRE_TEXT(FALSE, "pWindowManager->VerifyWindowInstance(p_hWin)");
    return 0;
  }
  for (HWIN h = hWin; h != -1 && h != WM_DUMMY_ROOT;
       h = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    VEZU::CWmWindow* pWindow = CWmLibGetWindow(h);
    if (pWindow == nullptr) return -1;
    const INT32 type = pWindow->GetWindowType();
    if (type == WINDOW_POPUP || type == WINDOW_MAIN) return h;
  }
  return -1;
}

HWIN CWsLibFindWindowByType(HWIN hWinRef, INT32 windowType, WsFindWindowOrder order) {
  if (order != WS_FIND_ASCENT) {
    ASSERT_TEXT(FALSE, "0");
    return -1;
  }
  for (HWIN h = hWinRef; h != WM_DUMMY_ROOT;
       h = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    VEZU::CWmWindow* pWindow = CWmLibGetWindow(h);
    if (pWindow == nullptr) return -1;
    if (pWindow->GetWindowType() == windowType) return h;
  }
  return -1;
}

BOOL CWsLibExistMessageBox(HWIN hWinMain) {
  if (!pWindowManager->VerifyWindowInstance(hWinMain)) {
    _SysSaveAssertMsg("hWinMain = %d\n", (int)hWinMain);
    REQUIRE_TEXT(FALSE, "pWindowManager->VerifyWindowInstance(p_hWinMain)");
    return FALSE;
  }
  for (HWIN h = pWindowManager->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWinMain); h != -1;
       h = pWindowManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    VEZU::CWmWindow* pWindow = CWmLibGetWindow(h);
    if (pWindow != nullptr && pWindow->GetWindowType() == WINDOW_MESSAGEBOX) return TRUE;
  }
  return FALSE;
}

namespace {
// Walks backwards in the show order from hStart; FALSE (covered) when a
// shown window there overlaps rect. A popup whose transition runs tests the
// rectangle taken last instead of its own. *pbBad reports an entry that is
// not a window.
BOOL NothingAboveCovers(HWIN hStart, const WmRect& rect, WmRect* pLast, BOOL* pbBad) {
  for (HWIN h = pWindowManager->GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, hStart); h != -1;
       h = pWindowManager->GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, h)) {
    VEZU::CWmWindow* pWinTemp = pWindowManager->GetWindow(h);
    if (pWinTemp == nullptr) {
      REQUIRE_TEXT(FALSE, "pWinTemp");
      *pbBad = TRUE;
      return FALSE;
    }
    if (pWinTemp->GetWindowVisibility() != WINDOW_STATE_SHOW || !pWindowManager->IsVisibleWindow(h))
      continue;
    CWsPopup* pPopup =
        pWinTemp->GetWindowType() == WINDOW_POPUP ? dynamic_cast<CWsPopup*>(pWinTemp) : nullptr;
    if (pPopup == nullptr || pPopup->GetEffect() == 0) *pLast = pWinTemp->GetAbsRect();
    WmRect common;
    if (WmIntersectRect(&common, &rect, pLast)) return FALSE;
  }
  return TRUE;
}
}  // namespace

BOOL CWsLibIsVisibleRect(HWIN hWin, int x, int y, int w, int h) {
  VEZU::CWmWindow* pWindow = CWmLibGetWindow(hWin);
  if (!ASSERT_TEXT(pWindow != nullptr, "pWindow")) return FALSE;
  if (pWindow->GetReservedByWindowSet()) return TRUE;
  const WmRect& abs = pWindow->GetAbsRect();
  const WmRect rect = {abs.x + x, abs.y + y, w, h};
  WmRect last = {0, 0, 0, 0};
  BOOL bBad = FALSE;
  if (!NothingAboveCovers(hWin, rect, &last, &bBad)) return FALSE;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hWin);
  HWIN hAnc = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  while (hAnc != -1 && hAnc != WM_DUMMY_ROOT && hAnc != hMain) {
    if (!NothingAboveCovers(hAnc, rect, &last, &bBad)) return FALSE;
    hAnc = pWindowManager->GetParentWindowHandle(WINDOWTREE_SHOW_ORDER, hAnc);
  }
  return TRUE;
}

BOOL CWsLibIsVisibleWindow(HWIN hWin) {
  VEZU::CWmWindow* pWindow = CWmLibGetWindow(hWin);
  if (!ASSERT_TEXT(pWindow != nullptr, "pWindow")) return FALSE;
  const WmRect& r = pWindow->GetWindowRect();
  return CWsLibIsVisibleRect(hWin, 0, 0, r.w, r.h);
}
