// The window manager's z-order, clipping and visibility queries: the top
// visible main window of a root and of a screen, the clipping of a
// rectangle to the client areas of a window's ancestors, and whether a
// window can be seen (by clipping and z-order, by the order of roots and
// main windows, and by occlusion from earlier siblings).
//
// Relies on the window table and trees (WmTree.cpp, WmRoot.cpp) and the
// system base (checks, debug print).
#include <algorithm>

#include "WmManager.h"

namespace VEZU {

// Returns the first child in the root's show-order list that passes the filters, or -1 when none
// does or hRoot is not a root window. With bIncludePriorPopupMain FALSE only the MAIN style is
// accepted; with TRUE any style but POPUP is.
HWIN CWmWindowManager::GetTopVisibleMainWindow(HWIN hRoot, BOOL bIncludePriorPopupMain) {
  CWmWindow* root = GetWindow(hRoot);
  if (root == nullptr) return -1;
  if (root->GetWindowType() != WINDOW_ROOT) {
    _SysSaveAssertMsg("type = %d\n", (int)root->GetWindowType());
    REQUIRE_TEXT(false, "nWinType == WINDOW_ROOT");
    return -1;
  }
  CWmListTreeNode* n = NodeOf(WINDOWTREE_SHOW_ORDER, hRoot);
  if (n != nullptr && n->PeekChildList() != nullptr) {
    for (_WmNode* c = n->PeekChildList()->GetFirstNode(); c != nullptr; c = c->pNext) {
      CWmWindow* w = GetWindow(c->pTreeNode->m_hWin);
      // Popups are skipped whatever the flag says, and so is a window that is marked destroyed but
      // still linked in the list.
      if (w == nullptr || w->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_POPUP ||
          w->GetAlreadyDestroyed() || w->GetWindowVisibility() != WINDOW_STATE_SHOW)
        continue;
      if (bIncludePriorPopupMain || w->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_MAIN)
        return w->GetHandle();
    }
  }
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::getTopVisibleMainWindow : Cannot Found Top Visible Main "
                 "Window(\"%s\" \"%s\" \"%s\" %d)\n",
                 root->GetEventHanderName(), root->GetWindowTypeName(), root->GetWindowName(),
                 hRoot);
  return -1;
}

HWIN CWmWindowManager::GetTopVisibleMainWindow(WmScreen screen, BOOL bIncludePriorPopupMain) {
  for (HWIN r = GetCurrentRootWindow(screen); r != -1;
       r = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, r)) {
    CWmWindow* root = GetWindow(r);
    // The root list can mix screens, so a root of another screen is passed over and the walk goes
    // on.
    if (root == nullptr || root->GetDestinationScreen() != screen) continue;
    const HWIN h = GetTopVisibleMainWindow(r, bIncludePriorPopupMain);
    if (h != -1) return h;
  }
  return -1;
}

// pRect is in absolute coordinates. It receives the clipped rectangle on TRUE and zeros when
// nothing is left; the earlier FALSE returns leave it as it was. The window's own show state is
// not tested here unless it is its own main window, so IsVisibleWindow tests it separately.
BOOL CWmWindowManager::IsVisibleClipRect(HWIN hWin, tagWMRECT* pRect, BOOL /*bCheckZOrder*/) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  if (!ASSERT_TEXT(pRect != nullptr, "p_pRect")) return FALSE;
  const HWIN hMain = GetMainWindowHandle(hWin);
  if (!ASSERT_TEXT(hMain != -1, "hWinMain != INVALID_HOBJ")) return FALSE;
  if (GetWindow(hMain)->GetWindowVisibility() == WINDOW_STATE_HIDE) return FALSE;
  // Every ancestor below the main window must be shown.
  HWIN hParent = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  if (!ASSERT_TEXT(hParent != -1, "hWinParent != INVALID_HOBJ")) return FALSE;
  // A main window's parent lies above it, so this walk would never meet hMain and is skipped.
  if (hWin != hMain)
    for (HWIN h = hParent; h != -1 && h != hMain;
         h = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h))
      if (GetWindow(h)->GetWindowVisibility() != WINDOW_STATE_SHOW) return FALSE;
  // Clip to the client areas, from the parent up to the root (exclusive).
  WmRect r = *pRect;
  for (HWIN h = hParent; h != -1 && !IsRootWindow(h);
       h = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    CWmWindow* a = GetWindow(h);
    const WmRect& abs = a->GetAbsRect();
    const WmRect& cl = a->GetClientRect();
    // The client rectangle is relative to its window, so the absolute origin is added. With abs at
    // (10,20) and client {2,2,50,40} the box runs from (12,22) to (62,62), and r {0,30,30,100}
    // becomes {12,30,18,32}.
    const INT32 cx = abs.x + cl.x, cy = abs.y + cl.y;
    const INT32 x0 = std::max(r.x, cx), y0 = std::max(r.y, cy);
    const INT32 x1 = std::min(r.x + r.w, cx + cl.w), y1 = std::min(r.y + r.h, cy + cl.h);
    // Rectangles that only touch along an edge count as empty.
    if (x1 <= x0 || y1 <= y0) {
      *pRect = WmRect{0, 0, 0, 0};
      return FALSE;
    }
    r = WmRect{x0, y0, x1 - x0, y1 - y0};
    // An ancestor without clipping still applies its own client area, but those above it no longer
    // limit the rectangle.
    if (!a->GetDoClipping()) break;
  }
  *pRect = r;
  return TRUE;
}

// A root answers by its own show state and a non-clipping window by z-order alone. Any other
// window needs a non-empty clipped area, its own SHOW state and a main window on top of its
// screen.
BOOL CWmWindowManager::IsVisibleWindow(HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  if (IsRootWindow(hWin)) return w->GetWindowVisibility() == WINDOW_STATE_SHOW;
  if (!w->GetDoClipping()) return IsVisibleByZOrder(hWin);
  WmRect r{w->GetAbsRect().x, w->GetAbsRect().y, w->GetWindowRect().w, w->GetWindowRect().h};
  if (!IsVisibleClipRect(hWin, &r, FALSE)) return FALSE;
  if (w->GetWindowVisibility() != WINDOW_STATE_SHOW) return FALSE;
  const HWIN hMain = GetMainWindowHandle(hWin);
  if (!ASSERT_TEXT(hMain != INVALID_HOBJ, "hWinMain != INVALID_HOBJ")) return FALSE;
  if (GetWindow(hMain)->GetWindowVisibility() == WINDOW_STATE_HIDE) return FALSE;
  const WmScreen s = w->GetDestinationScreen();
  // Both filters are tried so that a MAIN window lying under a shown prior main window still
  // counts: TRUE names the prior one, FALSE the MAIN one, and windows of either are visible.
  return hMain == GetTopVisibleMainWindow(s, FALSE) || hMain == GetTopVisibleMainWindow(s, TRUE);
}

// Judges by the order of roots and main windows only; clipping and the window's own show state are
// not read.
BOOL CWmWindowManager::IsVisibleByZOrder(HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  const HWIN hRoot = GetRootWindowHandle(hWin);
  if (!ASSERT_TEXT(hWin != hRoot, "p_hWin != hRoot")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  const HWIN prevRoot = GetPrevRootHandleInSameScreen(hRoot);
  if (prevRoot != -1) {
    // Behind another root of the screen a window is visible only if that root is the prior root
    // window. This answer is final, and the main-window siblings below are not examined.
    if (prevRoot == GetPriorRootWindow(w->GetDestinationScreen())) return TRUE;
    SysDebugPrintf(
        WM_CODE_TRACE,
        "CWmWindowManager::isVisibleByZOrder: current root window .(\"%s\" \"%s\" \"%s\" "
        "%d).\n",
        w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return FALSE;
  }
  const HWIN hMain = GetMainWindowHandle(hWin);
  if (!ASSERT_TEXT(hMain != INVALID_HOBJ, "hWinMain != INVALID_HOBJ")) return FALSE;
  // One shown earlier sibling on the same screen is enough to hide the window; hidden ones and
  // those of other screens are passed over.
  for (HWIN p = GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, hMain); p != -1;
       p = GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, p)) {
    CWmWindow* pw = GetWindow(p);
    if (pw != nullptr && pw->GetWindowVisibility() == WINDOW_STATE_SHOW &&
        pw->GetDestinationScreen() == w->GetDestinationScreen()) {
      SysDebugPrintf(WM_CODE_TRACE,
                     "CWmWindowManager::isVisibleByZOrder: state is not show.(\"%s\" \"%s\" \"%s\" "
                     "%d).\n",
                     w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CWmWindowManager::IsVisibleWindow2(HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  if (!ASSERT_TEXT(w != nullptr, "pWindow")) return FALSE;
  // A window reserved by a window set is reported visible without any overlap test.
  if (w->GetReservedByWindowSet()) return TRUE;
  // Tells whether an earlier sibling in show order overlaps h. Intersecting is enough, it need not
  // contain h, and the sibling must be both in SHOW state and flagged visible.
  auto covered = [&](HWIN h) -> BOOL {
    CWmWindow* hw = GetWindow(h);
    const WmRect& mine = hw->GetAbsRect();
    for (HWIN p = GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, h); p != -1;
         p = GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, p)) {
      CWmWindow* pw = GetWindow(p);
      // A sibling handle without an object counts as covering, so the query ends in FALSE.
      if (!REQUIRE_TEXT(pw != nullptr, "pWinTemp")) return TRUE;
      if (pw->GetWindowVisibility() == WINDOW_STATE_SHOW && pw->GetIsVisible() &&
          WmCheckIntersectBox(&mine, &pw->GetAbsRect()))
        return TRUE;
    }
    return FALSE;
  };
  if (covered(hWin)) return FALSE;
  if (IsRootWindow(hWin)) return TRUE;
  const HWIN hMain = GetMainWindowHandle(hWin);
  // An ancestor is tested with its whole rectangle, so an overlap away from hWin hides hWin too.
  // The walk stops before the main window, whose own siblings are therefore not considered for its
  // descendants.
  for (HWIN a = GetParentWindowHandle(WINDOWTREE_SHOW_ORDER, hWin);
       a != -1 && a != hMain && a != WM_DUMMY_ROOT && !IsRootWindow(a);
       a = GetParentWindowHandle(WINDOWTREE_SHOW_ORDER, a))
    if (covered(a)) return FALSE;
  return TRUE;
}

}  // namespace VEZU
