// The window manager singleton (CWmWindowManager): construction and set-up,
// the window table with handle allocation and lookup, the creation and
// destruction histories, the per-screen and global switches, the dispatch
// levels with deferred deletion, and the depth-first walk of the creation
// tree with the absolute-rectangle recomputation built on it.
//
// Relies on the tree code (WmTree.cpp), the window object, the event
// manager (current handler, event id), the OS layer (current task), the
// system base (reports, debug print, configured LCD sizes) and the graphics
// core (window lock, release of the graphics).
#include "WmManager.h"

#include <cstring>
#include <new>

#include "SysConfig.h"

namespace VEZU {

CWmWindowManager* CWmWindowManager::GetInstance() {
  // Built on first use and never torn down: the manager holds platform
  // memory that must not be released by a static destructor. Its storage is
  // static, so zero-initialised before the constructor runs: the tables
  // (most of the manager's size) need no clearing, and the program's start
  // touches only the pages of the other members.
  union Holder {
    Holder() : manager(ZeroedStaticStorage{}) {}
    ~Holder() {}
    CWmWindowManager manager;
  };
  static Holder s_holder;
  return &s_holder.manager;
}

CWmWindowManager::CWmWindowManager() : CWmWindowManager(ZeroedStaticStorage{}) {
  memset(m_arrWindowTbl, 0, sizeof(m_arrWindowTbl));
  memset(m_winTreeTbl, 0, sizeof(m_winTreeTbl));
  memset(m_focusHistoryInfo, 0, sizeof(m_focusHistoryInfo));
  memset(m_arrTreeIndex, 0, sizeof(m_arrTreeIndex));
  memset(m_arrShowOrderTreeIndex, 0, sizeof(m_arrShowOrderTreeIndex));
  memset(m_dispatchDepth, 0, sizeof(m_dispatchDepth));
  memset(m_arrReserved, 0, sizeof(m_arrReserved));
}

CWmWindowManager::CWmWindowManager(ZeroedStaticStorage)
    : m_hLastCreatedWindowHandle(0),
      m_iHandleCnt(0),
      m_bFlipOnOff(FALSE),
      m_bFocusUI(FALSE),
      m_hWinSrcBlocked(-1),
      m_hWinDestBlocked(-1),
      m_bSendExposeEvent(FALSE),
      m_hWinNotSendExpose(-1),
      m_hIdleRoot(-1),
      m_bUseTransparentBgForGC(FALSE),
      m_bBlockExpose(FALSE),
      m_bBlockAllExpose(FALSE),
      m_bBlockDispatchExpose(FALSE),
      m_hTouchFocus(-1),
      m_hWinDrag(-1),
      pfnErrorMessageBox(nullptr),
      pfnAmUnregisterMainWindow(nullptr),
      m_bTouchAccept(FALSE),
      m_bTouched(FALSE),
      m_bTouchAllowed(FALSE),
      m_hWinTouched(-1),
      m_keypadlockCallback(nullptr),
      m_hEHkeypadLock(-1),
      m_ScreenMode(SCREEN_TYPE_TOUCH),
      m_focusHistoryRearIndex(0),
      m_focusHistoryFrontIndex(0),
      m_bChangeDrawOrder(TRUE),
      m_FocusStarted(FALSE),
      m_bEndLongPressedEvent(FALSE),
      m_tvoutSystem(SCREEN_3),
      m_hWinMainLastShown(-1),
      m_bBlockRotateEvent(FALSE),
      m_watchdogCount(0),
      m_watchdogStartTick(0),
      m_pGraphicsHooks(nullptr) {}

CWmWindowManager::~CWmWindowManager() {
  _WmGrpDestroyGraphics();
  m_listFocusWindow.clear();
  ReleaseTrees();
  m_mapWindowTbl.clear();
  m_historyInfo.clear();
  m_destroyHistoryInfo.clear();
}

void CWmWindowManager::FreeSubtreeNodes(INT32 kind, CWmListTreeNode* pNode) {
  if (pNode == nullptr) return;
  CWmList* children = pNode->PeekChildList();
  if (children != nullptr) {
    while (!children->IsEmpty()) {
      CWmListTreeNode* c = children->GetFirstTreeNode();
      children->DeleteFirstTreeNode();
      FreeSubtreeNodes(kind, c);
    }
  }
  if (pNode->m_hWin >= 0 && pNode->m_hWin < WM_WINDOW_COUNT_MAX &&
      TreeIndex(kind)[pNode->m_hWin] == pNode)
    TreeIndex(kind)[pNode->m_hWin] = nullptr;
  delete pNode;
}

void CWmWindowManager::ReleaseTrees() {
  for (INT32 kind : {(INT32)WINDOWTREE_CREATE_ORDER, (INT32)WINDOWTREE_SHOW_ORDER}) {
    CWmList& list = TreeList(kind);
    while (!list.IsEmpty()) {
      CWmListTreeNode* n = list.GetFirstTreeNode();
      list.DeleteFirstTreeNode();
      FreeSubtreeNodes(kind, n);
    }
  }
}

void CWmWindowManager::InsertDummyRoot(HWIN hWin) {
  for (INT32 kind : {(INT32)WINDOWTREE_CREATE_ORDER, (INT32)WINDOWTREE_SHOW_ORDER}) {
    CWmListTreeNode* n = new CWmListTreeNode(hWin, nullptr);
    if (n == nullptr || TreeList(kind).AddTreeNode(n) == nullptr) {
      delete n;
      CHECK_TEXT(FALSE, "InsertDummyRoot(0)");
      continue;
    }
    TreeIndex(kind)[hWin] = n;
  }
}

void CWmWindowManager::ForgetTables() {
  // Fresh, empty containers over the old ones; the old nodes are neither
  // walked nor freed.
  m_normalListRootWindow.Forget();
  m_normalListShowOrderWindow.Forget();
  new (&m_mapWindowTbl) TWindowMap();
  new (&m_historyInfo) THistoryMap();
  new (&m_destroyHistoryInfo) THistoryMap();
  new (&m_listFocusWindow) THandleList();
  new (&m_deferred) TDeferredList();
  memset(m_dispatchDepth, 0, sizeof(m_dispatchDepth));
  // Handles, callbacks and switches of the earlier boot go as well.
  m_hLastCreatedWindowHandle = 0;
  m_iHandleCnt = 0;
  pfnErrorMessageBox = nullptr;
  pfnAmUnregisterMainWindow = nullptr;
  m_bEndLongPressedEvent = FALSE;
  m_tvoutSystem = SCREEN_3;
  m_bBlockRotateEvent = FALSE;
}

BOOL CWmWindowManager::InitWindowManager() {
  // The set-up runs once per boot of the platform, as the first step of the
  // window system's start. Whatever the manager held before belongs to an
  // earlier boot, whose heap is gone: it is dropped without being touched.
  ForgetTables();
  memset(m_winTreeTbl, 0, sizeof(m_winTreeTbl));
  for (WmWindowTreeInfo& t : m_winTreeTbl) {
    t.hRoot = -1;
    t.hWinFocus = -1;
    t.hWinOldFocus = -1;
    t.hPopupRoot = -1;
    t.hWinPressed = -1;
    t.bFocusFlag = FALSE;
    t.bPriorPopupExpose = FALSE;
    t.DefaultFgOpacity = 255;
    t.DefaultBgOpacity = 255;
    t.pDefaultStyleSet = nullptr;
  }
  m_bFlipOnOff = TRUE;
  m_hWinSrcBlocked = -1;
  m_hWinDestBlocked = -1;
  m_bSendExposeEvent = TRUE;
  m_hWinNotSendExpose = -1;
  m_hIdleRoot = -1;
  m_bUseTransparentBgForGC = IsTouchScreen();
  m_keypadlockCallback = nullptr;
  m_hEHkeypadLock = -1;
  m_bBlockExpose = FALSE;
  m_bBlockAllExpose = FALSE;
  m_bBlockDispatchExpose = FALSE;
  m_hTouchFocus = -1;
  m_hWinDrag = -1;
  m_bTouchAccept = TRUE;
  m_bTouchAllowed = TRUE;
  m_hWinTouched = -1;
  memset(m_arrWindowTbl, 0, sizeof(m_arrWindowTbl));
  memset(m_arrTreeIndex, 0, sizeof(m_arrTreeIndex));
  memset(m_arrShowOrderTreeIndex, 0, sizeof(m_arrShowOrderTreeIndex));
  memset(m_arrReserved, 0, sizeof(m_arrReserved));
  m_watchdogCount = 0;
  m_watchdogStartTick = 0;
  // The focus-change ring starts empty: nothing written, nothing wrapped.
  memset(m_focusHistoryInfo, 0, sizeof(m_focusHistoryInfo));
  m_focusHistoryRearIndex = -1;
  m_focusHistoryFrontIndex = 0;
  m_FocusStarted = FALSE;
  m_bFocusUI = FALSE;
  m_bTouched = FALSE;
  m_bChangeDrawOrder = TRUE;
  m_hWinMainLastShown = -1;
  InitTouchArea();
  InsertDummyRoot(WM_DUMMY_ROOT);
  return TRUE;
}

// ---- Handles and lookup --------------------------------------------------------------

CWmWindow* CWmWindowManager::GetWindow(HWIN hWin) const {
  if (hWin < 1 || hWin >= WM_WINDOW_COUNT_MAX) return nullptr;
  return m_arrWindowTbl[hWin];
}

BOOL CWmWindowManager::IsWindowValid(HWIN hWin) const { return GetWindow(hWin) != nullptr; }

BOOL CWmWindowManager::IsWindowValid(const CWmWindow* pWin) const {
  return pWin != nullptr && IsWindowValid(pWin->GetHandle());
}

BOOL CWmWindowManager::VerifyWindowInstance(HWIN hWin) {
  if (hWin < 1 || hWin >= WM_WINDOW_COUNT_MAX) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::verifyWindowInstance : %d window : out of range (0 - %d)\n",
                   hWin, WM_WINDOW_COUNT_MAX);
    return FALSE;
  }
  if (m_arrWindowTbl[hWin] != nullptr) return TRUE;
  const WmHistroyInfo* c = GetCreateHistory(hWin);
  const WmHistroyInfo* d = GetDestroyHistory(hWin);
  if (c != nullptr && d != nullptr) {
    SysDebugPrintf(
        WM_CODE_LOG,
        "CWmWindowManager::verifyWindowInstance : Window [%d %s] is created by %s (at %d) "
        "and destroyed by %s (at %d)\n",
        hWin, c->szWindowType, c->szEHName, c->seqNum, d->szEHName, d->seqNum);
  } else {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::verifyWindowInstance : %d window object is NULL. \n", hWin);
  }
  return FALSE;
}

HWIN CWmWindowManager::GetNewWindowHandle() {
  HWIN last = m_hLastCreatedWindowHandle;
  ASSERT_TEXT(last != INVALID_HOBJ, "hWinEmpty != INVALID_HOBJ");
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::getNewWindowHandle: m_hLastCreatedWindowHandle[%d]\n", last);
  HWIN h = last + 1;
  if (h < 1 || h >= WM_WINDOW_COUNT_MAX) h = 1;
  // The slot given out last is not examined: the search ends when it comes
  // back to it. A handle whose window waits to be freed is not free yet.
  for (int probe = 0; probe < WM_WINDOW_COUNT_MAX - 1 && h != last; ++probe) {
    if (m_arrWindowTbl[h] == nullptr && !m_arrReserved[h]) {
      m_hLastCreatedWindowHandle = h;
      ++m_iHandleCnt;
      return h;
    }
    h = h + 1 >= WM_WINDOW_COUNT_MAX ? 1 : h + 1;
  }
  SysDebugPrintf(WM_CODE_LOG, "CWmWindowManager::getNewWindowHandle: Window handle is fulll\n");
  _WmWinUnlockWindow();
  return -1;
}

HEventHandler CWmWindowManager::GetEventHandlerByWindowHandle(HWIN hWin) {
  if (!VerifyWindowInstance(hWin)) return -1;
  return m_arrWindowTbl[hWin]->GetEventHandler();
}

WmState* CWmWindowManager::GetCurrentState() const {
  HEventHandler h = WmGetCurrentEventHandler();
  if (!WmIsEventHandlerValid(h)) return nullptr;
  WmEventHandlerInfo* info = WmGetEventHandlerInfo(h);
  return info != nullptr ? info->eventHandler.pState : nullptr;
}

// ---- Switches --------------------------------------------------------------------------

WmWindowTreeInfo* CWmWindowManager::GetTreeInfo(WmScreen screen) {
  if (screen < 0 || screen >= LCD_COUNT_MAX) return nullptr;
  return &m_winTreeTbl[screen];
}

BOOL CWmWindowManager::GetPriorPopupExposeFlag(WmScreen s) {
  WmWindowTreeInfo* t = GetTreeInfo(s);
  return t != nullptr ? t->bPriorPopupExpose : FALSE;
}
void CWmWindowManager::SetPriorPopupExposeFlag(WmScreen s, BOOL b) {
  if (WmWindowTreeInfo* t = GetTreeInfo(s)) t->bPriorPopupExpose = b;
}
void* CWmWindowManager::GetDefaultLocalStyleSet(WmScreen s) {
  WmWindowTreeInfo* t = GetTreeInfo(s);
  return t != nullptr ? t->pDefaultStyleSet : nullptr;
}
void CWmWindowManager::SetDefaultLocalStyleSet(WmScreen s, void* p) {
  if (WmWindowTreeInfo* t = GetTreeInfo(s)) t->pDefaultStyleSet = p;
}
INT32 CWmWindowManager::GetDefaultFgOpacityLevel(WmScreen s) {
  WmWindowTreeInfo* t = GetTreeInfo(s);
  return t != nullptr ? t->DefaultFgOpacity : 255;
}
void CWmWindowManager::SetDefaultFgOpacityLevel(WmScreen s, INT32 v) {
  if (WmWindowTreeInfo* t = GetTreeInfo(s)) t->DefaultFgOpacity = v;
}
INT32 CWmWindowManager::GetDefaultBgOpacityLevel(WmScreen s) {
  WmWindowTreeInfo* t = GetTreeInfo(s);
  return t != nullptr ? t->DefaultBgOpacity : 255;
}
void CWmWindowManager::SetDefaultBgOpacityLevel(WmScreen s, INT32 v) {
  if (WmWindowTreeInfo* t = GetTreeInfo(s)) t->DefaultBgOpacity = v;
}

void CWmWindowManager::SetSendExposeEvent(HWIN hWin, BOOL bSend) {
  m_hWinNotSendExpose = hWin;
  m_bSendExposeEvent = bSend;
  if (bSend)
    SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::setSendExposeEvent: send expose (%d)\n", hWin);
  else
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::setSendExposeEvent: no expose when %d is destroyed\n", hWin);
}

void CWmWindowManager::UnregisterMainWindow(void (*pfnUnregisterCallback)(HWIN)) {
  if (!ASSERT_TEXT(pfnUnregisterCallback != nullptr, "pfnUnregisterCallback")) return;
  pfnAmUnregisterMainWindow = pfnUnregisterCallback;
}

BOOL CWmWindowManager::GetScreenMetrics(tagSCREENMETRICS& metrics, WmScreen screen) {
  if (screen < 0 || screen >= SYS_LCD_COUNT) return FALSE;
  metrics.screenW = gConfigParams.lcd[screen].width;
  metrics.screenH = gConfigParams.lcd[screen].height;
  return TRUE;
}

// ---- Histories ---------------------------------------------------------------------------

void CWmWindowManager::SetWindowHistory(HWIN& hWin, HEventHandler& hEH, const char* typeName) {
  if (hEH == -1) return;
  WmHistroyInfo info;
  memset(&info, 0, sizeof(info));
  info.seqNum = WmGetCurrentEventID();
  info.hEH = hEH;
  strncpy(info.szEHName, WmGetEventHandlerName(hEH), sizeof(info.szEHName) - 1);
  if (typeName != nullptr) strncpy(info.szWindowType, typeName, sizeof(info.szWindowType) - 1);
  info.szFileName = nullptr;
  info.nLine = 0;
  m_historyInfo[hWin] = info;
}

const WmHistroyInfo* CWmWindowManager::GetCreateHistory(HWIN hWin) const {
  auto it = m_historyInfo.find(hWin);
  return it != m_historyInfo.end() ? &it->second : nullptr;
}

const WmHistroyInfo* CWmWindowManager::GetDestroyHistory(HWIN hWin) const {
  auto it = m_destroyHistoryInfo.find(hWin);
  return it != m_destroyHistoryInfo.end() ? &it->second : nullptr;
}

// ---- Dispatch levels and deferred deletion ---------------------------------------------

int CWmWindowManager::DispatchSlot() const {
  HTask t = OsGetCurrentTask();
  return t >= 0 && t < OS_TASK_COUNT_MAX ? t : OS_TASK_COUNT_MAX;
}

void CWmWindowManager::EnterDispatch() { ++m_dispatchDepth[DispatchSlot()]; }

void CWmWindowManager::LeaveDispatch() {
  int slot = DispatchSlot();
  if (!ASSERT_TEXT(m_dispatchDepth[slot] > 0, "dispatch depth > 0")) return;
  if (--m_dispatchDepth[slot] == 0) FlushDeferred(slot);
}

void CWmWindowManager::DeleteDeferred(CWmObject* pObj, HWIN hReserved) {
  if (pObj == nullptr) return;
  int slot = DispatchSlot();
  if (m_dispatchDepth[slot] == 0) {
    delete pObj;
    return;
  }
  m_deferred.push_back(Deferred{pObj, hReserved, slot});
  if (hReserved >= 1 && hReserved < WM_WINDOW_COUNT_MAX) m_arrReserved[hReserved] = TRUE;
}

void CWmWindowManager::FlushDeferred(int task) {
  // Deleting an object can queue others (a window lets go of its
  // listeners) or flush again from a nested dispatch (a window destroyed
  // by its owner's destructor), so the list is searched anew after every
  // deletion rather than walked with an iterator the deletion may spoil.
  for (;;) {
    auto it = m_deferred.begin();
    while (it != m_deferred.end() && it->task != task) ++it;
    if (it == m_deferred.end()) return;
    Deferred d = *it;
    m_deferred.erase(it);
    if (d.hReserved >= 1 && d.hReserved < WM_WINDOW_COUNT_MAX) m_arrReserved[d.hReserved] = FALSE;
    delete d.pObj;
  }
}

int CWmWindowManager::GetDeferredCount() const { return (int)m_deferred.size(); }

// ---- Depth-first walk ---------------------------------------------------------------------

CWmDFS::CWmDFS(HWIN hStart, BOOL bChildFirstVisit)
    : m_startNode(hStart),
      m_NextVisitNode(bChildFirstVisit ? -1 : hStart),
      m_bChildFirstVisit(bChildFirstVisit) {}

HWIN CWmDFS::GetDFSNode() {
  if (m_bChildFirstVisit) return -1;
  HWIN cur = m_NextVisitNode;
  if (cur == -1) return -1;
  CWmWindowManager* mgr = CWmWindowManager::GetInstance();
  CWmListTreeNode* n = mgr->NodeOf(WINDOWTREE_CREATE_ORDER, cur);
  m_NextVisitNode = -1;
  if (n == nullptr) return cur;
  CWmList* children = n->PeekChildList();
  if (children != nullptr && !children->IsEmpty()) {
    m_NextVisitNode = children->GetFirstTreeNode()->m_hWin;
    return cur;
  }
  // The next sibling of the nearest window on the way up that has one,
  // never leaving the start window's subtree.
  for (CWmListTreeNode* p = n; p != nullptr && p->m_hWin != m_startNode; p = p->m_pParent) {
    if (p->m_pWmNode != nullptr && p->m_pWmNode->pNext != nullptr) {
      m_NextVisitNode = p->m_pWmNode->pNext->pTreeNode->m_hWin;
      break;
    }
  }
  return cur;
}

BOOL CWmWindowManager::GetCalculatedRectWithParentAbsRect(HWIN hWin, tagWMRECT& rect) {
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return FALSE;
  w->AdjustAbsRect();
  rect = w->GetAbsRect();
  return TRUE;
}

BOOL CWmWindowManager::SetCalculatedAbsRect(HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  HWIN hParent = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  CWmDFS dfs(hParent, FALSE);
  for (HWIN h = dfs.GetDFSNode(); h != -1; h = dfs.GetDFSNode()) {
    if (h == hParent) continue;
    CWmWindow* w = GetWindow(h);
    if (w == nullptr) continue;
    w->AdjustAbsRect();
    w->SetAbsRect(w->GetAbsRect());
  }
  return TRUE;
}

}  // namespace VEZU
