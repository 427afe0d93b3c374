// Root windows of the window manager: one or more per screen, the current
// application root, the prior root (priority 4096) that stays above every
// normal root while it exists, the idle root (the first root of screen 0,
// never destroyed), switching and destroying roots.
//
// Relies on the window object (GetInstance from a create record), the tree
// code, the system base (configured LCD sizes, reports) and the destroy
// sequence for whatever still hangs below a destroyed root.
#include <cstring>

#include "SysConfig.h"
#include "WmManager.h"

namespace VEZU {

void CWmWindowManager::MoveRootToHead(HWIN hRoot) {
  MoveWindowToTop(hRoot, WINDOWTREE_CREATE_ORDER);
  MoveWindowToTop(hRoot, WINDOWTREE_SHOW_ORDER);
}

HWIN CWmWindowManager::CreateRootWindow(WmScreen screen) {
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  if (!REQUIRE_TEXT(t != nullptr, "p_screen >= 0 && p_screen < LCD_COUNT_MAX")) return -1;
  WmCreateStruct cs;
  memset(&cs, 0, sizeof(cs));
  cs.type = WINDOW_ROOT;
  cs.screen = screen;
  cs.hWinParent = WM_DUMMY_ROOT;
  CWmWindow* w = CWmWindow::GetInstance(cs);
  if (w == nullptr || w->GetHandle() == -1 || !IsWindowValid(w->GetHandle())) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowManager::createRootWindow: fail to create window.\n");
    delete w;
    return -1;
  }
  HWIN h = w->GetHandle();
  w->SetClassName("CWmWindow");
  WmRect full = {0, 0, gConfigParams.lcd[screen].width, gConfigParams.lcd[screen].height};
  w->SetWindowRect(full);
  w->SetAbsRect(full);
  w->SetClientRect(full);
  w->SetWindowTypeName("RootWindow");
  w->SetDoClipping(TRUE);
  // A root window paints the screen itself: its frame is the screen's base
  // GC (handles 0 and 1 of the graphics core are the two screens' bases),
  // below every main window's surface.
  if (screen < WM_GRP_SCREEN_COUNT) w->SetMainFrameGC((HGC)screen);
  t->hRoot = h;
  if (screen == SCREEN_0 && m_hIdleRoot == -1) m_hIdleRoot = h;
  if (IsWindowValid(t->hPopupRoot)) MoveRootToHead(t->hPopupRoot);
  return h;
}

HWIN CWmWindowManager::CreatePriorRootWindow(WmScreen screen) {
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  if (!REQUIRE_TEXT(t != nullptr, "p_screen >= 0 && p_screen < LCD_COUNT_MAX")) return -1;
  if (IsWindowValid(t->hPopupRoot)) return t->hPopupRoot;
  HWIN hRoot = t->hRoot;
  HWIN h = CreateRootWindow(screen);
  if (h == -1) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::createPriorRootWindow: fail to create prior root window.\n");
    return -1;
  }
  t->hPopupRoot = h;
  t->hRoot = hRoot;
  GetWindow(h)->SetPriority(WM_PRIOR_ROOT_PRIORITY);
  return h;
}

HWIN CWmWindowManager::GetPriorRootWindow(WmScreen screen) {
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  if (t == nullptr || !IsWindowValid(t->hPopupRoot)) return -1;
  return t->hPopupRoot;
}

HWIN CWmWindowManager::GetCurrentRootWindow(WmScreen screen) {
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  if (t == nullptr) return -1;
  return IsWindowValid(t->hPopupRoot) ? t->hPopupRoot : t->hRoot;
}

HWIN CWmWindowManager::GetCurrentAppRootWindow(WmScreen screen) {
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  if (!REQUIRE_TEXT(t != nullptr, "p_screen >= 0 && p_screen < LCD_COUNT_MAX")) return 0;
  return t->hRoot;
}

BOOL CWmWindowManager::SetCurrentRootWindow(HWIN hWin) {
  CWmWindow* w = GetWindow(hWin);
  WmWindowTreeInfo* t = w != nullptr ? GetTreeInfo(w->GetDestinationScreen()) : nullptr;
  if (w == nullptr || w->GetWindowType() != WINDOW_ROOT || t == nullptr) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::setCurrentRootWindow: root window is not valid. \n");
    return FALSE;
  }
  if (t->hRoot == hWin) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::setCurrentRootWindow: current root window and setting root "
                   "window are same.\n");
    return TRUE;
  }
  HWIN old = t->hRoot;
  CWmListTreeNode* dummy = NodeOf(WINDOWTREE_CREATE_ORDER, WM_DUMMY_ROOT);
  CWmListTreeNode* oldNode = NodeOf(WINDOWTREE_CREATE_ORDER, old);
  if (IsWindowValid(old) && dummy != nullptr && dummy->PeekChildList() != nullptr &&
      dummy->PeekChildList()->GetFirstTreeNode() != oldNode)
    MoveRootToHead(old);
  MoveRootToHead(hWin);
  t->hRoot = hWin;
  if (IsWindowValid(t->hPopupRoot)) MoveRootToHead(t->hPopupRoot);
  return TRUE;
}

BOOL CWmWindowManager::DestroyRootWindow(HWIN hWin) {
  if (hWin == m_hIdleRoot && hWin != -1) return TRUE;
  CWmWindow* w = GetWindow(hWin);
  WmWindowTreeInfo* t = w != nullptr ? GetTreeInfo(w->GetDestinationScreen()) : nullptr;
  if (w == nullptr || w->GetWindowType() != WINDOW_ROOT || t == nullptr) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::destroyRootWindow: root window is not valid. \n");
    return FALSE;
  }
  if (t->hRoot == hWin) {
    HWIN next = -1;
    for (HWIN s = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hWin); s != -1;
         s = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, s)) {
      CWmWindow* sw = GetWindow(s);
      if (sw != nullptr && sw->GetDestinationScreen() == w->GetDestinationScreen()) {
        next = s;
        break;
      }
    }
    if (!ASSERT_TEXT(next != -1, "pNextRootWindow")) return FALSE;
    t->hRoot = next;
  }
  // Windows still below the root are destroyed first, so no tree node or
  // table entry is left pointing at the root.
  for (HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;
       c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin)) {
    if (!DestroyWindowInSide(c, FALSE, TRUE)) break;
  }
  w->SetAlreadyDestroyed(TRUE);
  DetachWindowFrom(WINDOWTREE_CREATE_ORDER, hWin);
  DetachWindowFrom(WINDOWTREE_SHOW_ORDER, hWin);
  m_listFocusWindow.remove(hWin);
  DelWindowFromMap(hWin);
  --m_iHandleCnt;
  if (t->hPopupRoot == hWin) t->hPopupRoot = -1;
  DeleteDeferred(w, hWin);
  return TRUE;
}

HWIN CWmWindowManager::GetPrevRootHandleInSameScreen(HWIN hWin) {
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return -1;
  for (HWIN p = GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, hWin); p != -1;
       p = GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, p)) {
    CWmWindow* pw = GetWindow(p);
    if (pw != nullptr && pw->GetDestinationScreen() == w->GetDestinationScreen()) return p;
  }
  return -1;
}

HWIN CWmWindowManager::GetIdleMainWindowHandle() {
  if (!IsWindowValid(m_hIdleRoot)) return -1;
  return GetLastChildHandle(WINDOWTREE_CREATE_ORDER, m_hIdleRoot);
}

}  // namespace VEZU
