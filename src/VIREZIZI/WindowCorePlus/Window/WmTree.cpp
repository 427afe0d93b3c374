// The two window trees of the window manager: registering a window,
// attaching, detaching and moving tree nodes, the show-order re-sort after
// a priority change, moving a window to another parent, the lookups of
// parents, children and siblings, and the layout resize that walks a
// subtree.
//
// Creation order: a window goes to the head of its parent's child list, so
// siblings run newest first. Show order: siblings sorted by priority,
// highest first and newest first among equals. Both trees hang under a
// dummy node of handle 0 whose children are the root windows; each window
// reaches its node in constant time through the index arrays.
//
// Relies on the list classes, the window object and the system base.
#include <cstring>

#include "WmManager.h"

namespace VEZU {

CWmListTreeNode* CWmWindowManager::NodeOf(INT32 kind, HWIN hWin) const {
  if (hWin < 0 || hWin >= WM_WINDOW_COUNT_MAX) return nullptr;
  return kind == WINDOWTREE_SHOW_ORDER ? m_arrShowOrderTreeIndex[hWin] : m_arrTreeIndex[hWin];
}

BOOL CWmWindowManager::RegisterWindow(CWmWindow* pWin, HWIN hParent, BOOL bInit) {
  if (pWin == nullptr) return FALSE;
  HWIN h = pWin->GetHandle();
  if (h < 1 || h >= WM_WINDOW_COUNT_MAX) return FALSE;
  if (!m_mapWindowTbl.emplace(h, pWin).second) return FALSE;
  m_arrWindowTbl[h] = pWin;
  AttachChildToParentOfAllTree(h, hParent);
  if (bInit) pWin->InitWindow(hParent);
  return TRUE;
}

BOOL CWmWindowManager::AttachChildWindowToParent(ENUM_WindowTree kind, HWIN hChild, HWIN hParent) {
  if (hChild == hParent) return FALSE;
  if (kind != WINDOWTREE_CREATE_ORDER && kind != WINDOWTREE_SHOW_ORDER) return FALSE;
  if (hChild < 1 || hChild >= WM_WINDOW_COUNT_MAX) return FALSE;
  CWmListTreeNode* parent = NodeOf(kind, hParent);
  if (parent == nullptr) return FALSE;
  // A window has one node per tree; attaching again first takes the old
  // node (and the nodes below it) away.
  if (NodeOf(kind, hChild) != nullptr) DetachWindowFrom(kind, hChild);
  CWmList* siblings = parent->GetChildList();
  CWmListTreeNode* node = new CWmListTreeNode(hChild, parent);
  if (siblings == nullptr || node == nullptr) {
    delete node;
    return FALSE;
  }
  int index = 0;
  if (kind == WINDOWTREE_SHOW_ORDER) {
    CWmWindow* child = GetWindow(hChild);
    INT32 prio = child != nullptr ? child->GetPriority() : 0;
    for (_WmNode* n = siblings->GetFirstNode(); n != nullptr; n = n->pNext, ++index) {
      CWmWindow* s = GetWindow(n->pTreeNode->m_hWin);
      if (s == nullptr || s->GetPriority() <= prio) break;
    }
  }
  if (siblings->InsertTreeNode(node, index) == nullptr) {
    delete node;
    return FALSE;
  }
  TreeIndex(kind)[hChild] = node;
  return TRUE;
}

BOOL CWmWindowManager::AttachChildToParentOfAllTree(HWIN hChild, HWIN hParent) {
  BOOL a = AttachChildWindowToParent(WINDOWTREE_CREATE_ORDER, hChild, hParent);
  BOOL b = AttachChildWindowToParent(WINDOWTREE_SHOW_ORDER, hChild, hParent);
  return a && b;
}

BOOL CWmWindowManager::DetachWindowFrom(ENUM_WindowTree kind, HWIN hWin) {
  CWmListTreeNode* node = NodeOf(kind, hWin);
  if (node == nullptr || hWin == WM_DUMMY_ROOT) return FALSE;
  if (node->m_pParent != nullptr && node->m_pParent->PeekChildList() != nullptr)
    node->m_pParent->PeekChildList()->DeleteTreeNode(node);
  // Nodes still below it would point at a freed parent: they go with it.
  FreeSubtreeNodes(kind, node);
  return TRUE;
}

BOOL CWmWindowManager::DetachWindowFromTree(HWIN hWin) {
  if (IsRootWindow(hWin)) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::detachWindowFromTree: detact a window on window hierarchy.( "
                   "%d).\n",
                   hWin);
    SysSetLastError(WM_ERR_INVALID_OP);
    return FALSE;
  }
  BOOL a = DetachWindowFrom(WINDOWTREE_CREATE_ORDER, hWin);
  BOOL b = DetachWindowFrom(WINDOWTREE_SHOW_ORDER, hWin);
  m_listFocusWindow.remove(hWin);
  return a || b;
}

BOOL CWmWindowManager::MoveWindowToTop(HWIN hWin, ENUM_WindowTree kind) {
  if (kind != WINDOWTREE_CREATE_ORDER && kind != WINDOWTREE_SHOW_ORDER) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowManager::MoveToWindowToTop: Not defined Tree Kind.\n");
    return FALSE;
  }
  CWmListTreeNode* n = NodeOf(kind, hWin);
  if (n == nullptr || n->m_pParent == nullptr || n->m_pParent->PeekChildList() == nullptr)
    return FALSE;
  return n->m_pParent->PeekChildList()->MoveTreeNodeToTop(n);
}

BOOL CWmWindowManager::MoveWindowToBottom(HWIN hWin, ENUM_WindowTree kind) {
  if (kind != WINDOWTREE_CREATE_ORDER && kind != WINDOWTREE_SHOW_ORDER) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowManager::MoveToWindowToBottom: Not defined Tree Kind.\n");
    return FALSE;
  }
  CWmListTreeNode* n = NodeOf(kind, hWin);
  if (n == nullptr || n->m_pParent == nullptr || n->m_pParent->PeekChildList() == nullptr)
    return FALSE;
  return n->m_pParent->PeekChildList()->MoveTreeNodeToBottom(n);
}

HWIN CWmWindowManager::SetWindowShowOrder(HWIN hParent, HWIN hWin) {
  CWmWindow* w = GetWindow(hWin);
  if (!ASSERT_TEXT(w != nullptr, "pWindow")) return -1;
  if (hParent == -1) return 0;
  CWmListTreeNode* n = NodeOf(WINDOWTREE_SHOW_ORDER, hWin);
  HWIN listParent = n != nullptr && n->m_pParent != nullptr ? n->m_pParent->m_hWin : -1;
  if (n == nullptr || listParent != hParent || n->m_pParent->PeekChildList() == nullptr) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::SetWindowShowOrder: Parent Handle of List(%d) is not matched "
                   "to param(p_hWinParent:%d)\n",
                   listParent, hParent);
    return -1;
  }
  CWmList* siblings = n->m_pParent->PeekChildList();
  int own = siblings->GetTreeNodeIndex(n);
  int index = 0;
  for (_WmNode* p = siblings->GetFirstNode(); p != nullptr; p = p->pNext, ++index) {
    CWmWindow* s = GetWindow(p->pTreeNode->m_hWin);
    if (p->pTreeNode == n || s == nullptr || s->GetPriority() <= w->GetPriority()) break;
  }
  if (own == 0 && index == 0) return -1;
  if (index < own) {
    HWIN displaced = siblings->GetNthTreeNode(index)->m_hWin;
    siblings->MoveTreeNodeToIndex(n, index);
    return displaced;
  }
  return hWin;
}

BOOL CWmWindowManager::MoveWindowToAnotherParent(HWIN hWin, HWIN hDest) {
  CWmWindow* w = GetWindow(hWin);
  CWmWindow* dest = GetWindow(hDest);
  if (w == nullptr || NodeOf(WINDOWTREE_CREATE_ORDER, hDest) == nullptr) return FALSE;
  CWmWindow* oldParent = GetWindow(GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin));
  for (INT32 kind : {(INT32)WINDOWTREE_CREATE_ORDER, (INT32)WINDOWTREE_SHOW_ORDER}) {
    CWmListTreeNode* n = NodeOf(kind, hWin);
    CWmListTreeNode* to = NodeOf(kind, hDest);
    if (n == nullptr || to == nullptr || n->m_pParent == nullptr) continue;
    // The destination must not lie inside the moved subtree.
    BOOL inside = FALSE;
    for (CWmListTreeNode* p = to; p != nullptr; p = p->m_pParent)
      if (p == n) inside = TRUE;
    if (inside) return FALSE;
    CWmList* toList = to->GetChildList();
    if (toList == nullptr) return FALSE;
    n->m_pParent->PeekChildList()->DeleteTreeNode(n);
    n->m_pParent = to;
    toList->AddTreeNode(n);
  }
  if (oldParent != nullptr && dest != nullptr &&
      w->GetMainGraphicBuffer() == oldParent->GetMainGraphicBuffer() &&
      dest->GetMainGraphicBuffer() != nullptr &&
      dest->GetMainGraphicBuffer() != w->GetMainGraphicBuffer()) {
    w->SetMainGraphicBuffer(dest->GetMainGraphicBuffer());
    w->SetMainFrameGC(dest->GetMainFrameGC());
  }
  ResizeWindow(hWin);
  return TRUE;
}

CWmWindow* CWmWindowManager::WindowForListenerEvent(HWIN hWin, const char* who) {
  CWmWindow* w = GetWindow(hWin);
  if (w->GetAlreadyDestroyed()) {
    SysDebugPrintf(WM_CODE_TRACE, "%s : This window is destroying... (\"%s\" \"%s\" \"%s\" %d) \n",
                   who, w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return nullptr;
  }
  if (w->GetListenerCount(LISTENER_TYPE_WINDOW) == 0) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "%s : window listener is not added... (\"%s\" \"%s\" \"%s\" %d) \n", who,
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return nullptr;
  }
  return w;
}

BOOL CWmWindowManager::ResizeWindow(HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = WindowForListenerEvent(hWin, "CWmWindowManager::resizeWindow");
  if (w == nullptr) return FALSE;
  w->OnReloadLayout();
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.resize.type = EV_RESIZE;
  e.resize.hDestEventHandler = w->GetEventHandler();
  e.resize.hDestWindow = hWin;
  CallListenerInternally(hWin, WM_EVENT_RESIZE, e);
  if (!IsWindowValid(hWin)) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::resizeWindow: hWin %d is destroyed. stop calling resize "
                   "callback.\n",
                   hWin);
    return TRUE;
  }
  if (w->GetChildResizeIgnore()) return TRUE;
  HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin);
  while (c != -1) {
    HWIN next = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c);
    if (IsWindowValid(c)) ResizeWindow(c);
    c = next;
  }
  return TRUE;
}

// ---- Lookups ------------------------------------------------------------------------------

CWmListTreeNode* CWmWindowManager::GetWindowIterator(INT32 kind, HWIN hWin) {
  if (!IsWindowValid(hWin)) return nullptr;
  CWmListTreeNode* n = NodeOf(kind, hWin);
  if (n == nullptr)
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::getWindowIterator: Not found the parent window handle[%d] in "
                   "Window tree.\n",
                   hWin);
  return n;
}

HWIN CWmWindowManager::GetFirstChildHandle(INT32 kind, HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return -1;
  CWmListTreeNode* n = GetWindowIterator(kind, hWin);
  if (n == nullptr || n->PeekChildList() == nullptr || n->PeekChildList()->IsEmpty()) return -1;
  return n->PeekChildList()->GetFirstTreeNode()->m_hWin;
}

HWIN CWmWindowManager::GetLastChildHandle(INT32 kind, HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return -1;
  CWmListTreeNode* n = GetWindowIterator(kind, hWin);
  if (n == nullptr || n->PeekChildList() == nullptr || n->PeekChildList()->IsEmpty()) return -1;
  return n->PeekChildList()->GetLastTreeNode()->m_hWin;
}

HWIN CWmWindowManager::GetParentWindowHandle(INT32 kind, HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return -1;
  CWmListTreeNode* n = GetWindowIterator(kind, hWin);
  if (n == nullptr || n->m_pParent == nullptr) return -1;
  return n->m_pParent->m_hWin;
}

HWIN CWmWindowManager::GetPrevWindowHandle(INT32 kind, HWIN hWin) {
  CWmListTreeNode* n = GetWindowIterator(kind, hWin);
  if (n == nullptr || n->m_pParent == nullptr || n->m_pWmNode == nullptr ||
      n->m_pWmNode->pPrev == nullptr)
    return -1;
  return n->m_pWmNode->pPrev->pTreeNode->m_hWin;
}

HWIN CWmWindowManager::GetNextWindowHandle(INT32 kind, HWIN hWin) {
  CWmListTreeNode* n = GetWindowIterator(kind, hWin);
  if (n == nullptr || n->m_pParent == nullptr || n->m_pWmNode == nullptr ||
      n->m_pWmNode->pNext == nullptr)
    return -1;
  return n->m_pWmNode->pNext->pTreeNode->m_hWin;
}

HWIN CWmWindowManager::GetFirstShowOrderChildHandle(HWIN hWin) {
  return GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, hWin);
}

HWIN CWmWindowManager::GetRootWindowHandle(HWIN hWin) {
  if (!IsWindowValid(hWin)) return -1;
  CWmListTreeNode* n = NodeOf(WINDOWTREE_CREATE_ORDER, hWin);
  while (n != nullptr && n->m_pParent != nullptr && n->m_pParent->m_hWin != WM_DUMMY_ROOT)
    n = n->m_pParent;
  if (n == nullptr || n->m_pParent == nullptr) return -1;
  return n->m_hWin;
}

BOOL CWmWindowManager::IsRootWindow(HWIN hWin) {
  if (!IsWindowValid(hWin)) return FALSE;
  CWmListTreeNode* n = NodeOf(WINDOWTREE_CREATE_ORDER, hWin);
  return n != nullptr && n->m_pParent != nullptr && n->m_pParent->m_hWin == WM_DUMMY_ROOT;
}

HWIN CWmWindowManager::GetMainWindowHandle(HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return -1;
  if (IsRootWindow(hWin)) {
    CWmWindow* w = GetWindow(hWin);
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::getMainWindowHandle: Input value is a root window "
                   "handle.(\"%s\" \"%s\" \"%s\" %d)\n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    SysSetLastError(WM_ERR_INVALID_OP);
    return -1;
  }
  CWmListTreeNode* n = NodeOf(WINDOWTREE_CREATE_ORDER, hWin);
  while (n != nullptr && n->m_pParent != nullptr) {
    CWmListTreeNode* p = n->m_pParent;
    if (p->m_pParent != nullptr && p->m_pParent->m_hWin == WM_DUMMY_ROOT) return n->m_hWin;
    n = p;
  }
  return -1;
}

HWIN CWmWindowManager::GetCurrentShowWindow(HWIN hWin) {
  for (HWIN h = hWin; h != -1; h = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    CWmListTreeNode* n = NodeOf(WINDOWTREE_SHOW_ORDER, h);
    if (n == nullptr || n->PeekChildList() == nullptr) continue;
    for (_WmNode* c = n->PeekChildList()->GetFirstNode(); c != nullptr; c = c->pNext) {
      CWmWindow* w = GetWindow(c->pTreeNode->m_hWin);
      if (w != nullptr && w->GetIsVisible() && w->GetWindowVisibility() == WINDOW_STATE_SHOW)
        return w->GetHandle();
    }
  }
  return -1;
}

}  // namespace VEZU
