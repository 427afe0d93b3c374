// Diagnostics of the window manager: the two window trees printed from a
// window, one line per window with its relations, owner and graphics, the
// focus list, the focus-change ring with the creation and destruction
// history of the windows it names, and the names of the window-level event
// kinds, and the test hook of two reserved keys. Window lines go out under
// the exception module, tree dumps under the system module.
//
// Relies on the window table and trees, the histories, the device answers
// of WmDevicePort.h (flip rotation) and the system base's debug print.
#include <cstring>

#include "DevKeypad.h"
#include "WmDevicePort.h"
#include "WmManager.h"

namespace VEZU {

namespace {

const char* Or(const char* s) { return s != nullptr && *s != 0 ? s : "NULL"; }

// Names of the window-level kinds 0..26; 18 has none.
constexpr const char* kEventNames[WM_EVENT_END] = {
    "WM_EVENT_CREATE",
    "WM_EVENT_DESTROY",
    "WM_EVENT_KEYPRESSED",
    "WM_EVENT_KEYRELEASED",
    "WM_EVENT_KEYLONGPRESSED",
    "WM_EVENT_FOCUS",
    "WM_EVENT_DRAW",
    "WM_EVENT_NOTIFY",
    "WM_EVENT_SHOW",
    "WM_EVENT_RESIZE",
    "WM_EVENT_ROTATE",
    "WM_EVENT_EXPOSE",
    "WM_EVENT_HIDE",
    "WM_EVENT_TOUCHIND",
    "WM_EVENT_TOUCHPRESS",
    "WM_EVENT_TOUCHLONGPRESS",
    "WM_EVENT_TOUCHRELEASE",
    "WM_EVENT_TOUCHMOVE",
    nullptr,
    "WM_EVENT_TOUCHDBPRESS",
    "WM_EVENT_TOUCHFOCUSIN",
    "WM_EVENT_TOUCHFOCUSOUT",
    "WM_EVENT_TOUCHFLICK",
    "WM_EVENT_TOUCHFLICKHOLD",
    "WM_EVENT_TOUCH_DRAG",
    "WM_EVENT_TOUCH_DROP",
    "WM_EVENT_TOUCH_UI_ACTIVATED",
};

constexpr int kIndentMax = 100;

// The test hook's two reserved keys: the first prints the creation-order
// tree and turns the flip to landscape, the second prints the show-order
// tree and turns it back.
struct TestHuiKey {
  UINT16 keyCode;
  ENUM_WindowTree tree;
  int degree;
};
constexpr TestHuiKey kTestHuiKeys[] = {
    {VK_HP_HOT_BUTTON1, WINDOWTREE_CREATE_ORDER, 90},
    {VK_HP_HOT_BUTTON2, WINDOWTREE_SHOW_ORDER, 0},
};

}  // namespace

const char* CWmWindowManager::GetEventTypeName(WmEventType type) {
  if (type >= WM_EVENT_END || kEventNames[type] == nullptr) return "UNKNOWN EVENT";
  return kEventNames[type];
}

void CWmWindowManager::PrintWindowTree(CWmListTreeNode* pNode, int depth, BOOL bAll) {
  if (pNode == nullptr) return;
  char indent[kIndentMax + 1];
  int n = 0;
  for (int d = 0; d < depth && n + 4 <= kIndentMax; ++d, n += 4) memcpy(indent + n, ">>>>", 4);
  indent[n] = 0;
  CWmWindow* w = GetWindow(pNode->m_hWin);
  if (w != nullptr) {
    const char* owner = *w->GetEventHanderName() != 0 ? w->GetEventHanderName() : w->GetClassName();
    const int wl = w->GetListenerCount(LISTENER_TYPE_WINDOW);
    const int kl = w->GetListenerCount(LISTENER_TYPE_KEY);
    const int fl = w->GetListenerCount(LISTENER_TYPE_FOCUS);
    const int tl = w->GetListenerCount(LISTENER_TYPE_TOUCH);
    if (pNode->m_pParent != nullptr)
      SysDebugPrintf(WM_CODE_TREE,
                     "%sNode : %d [%s] parent[%d] listener[W-%d, K-%d, F-%d, T-%d] class[%s] "
                     "CanIShown[%d]",
                     indent, pNode->m_hWin, Or(owner), pNode->m_pParent->m_hWin, wl, kl, fl, tl,
                     Or(w->GetClassName()), w->GetShowComplete());
    else
      SysDebugPrintf(WM_CODE_TREE,
                     "%sNode : %d [%s] listener[W-%d, K-%d, F-%d, T-%d] class[%s] CanIShown[%d]",
                     indent, pNode->m_hWin, Or(owner), wl, kl, fl, tl, Or(w->GetClassName()),
                     w->GetShowComplete());
  }
  if (!bAll && depth == 1) return;
  CWmList* children = pNode->PeekChildList();
  if (children == nullptr) return;
  for (_WmNode* c = children->GetFirstNode(); c != nullptr; c = c->pNext)
    PrintWindowTree(c->pTreeNode, depth + 1, bAll);
}

void CWmWindowManager::PrintTree(ENUM_WindowTree kind, HWIN hWin, BOOL bAll) {
  if (kind != WINDOWTREE_CREATE_ORDER && kind != WINDOWTREE_SHOW_ORDER) return;
  PrintWindowTree(NodeOf(kind, hWin), 0, bAll);
  SysDebugPrintf(WM_CODE_TREE, "Current ROOOT : [%d] ", GetCurrentRootWindow(SCREEN_0));
}

void CWmWindowManager::PrintCreatedWindowTree(HWIN hWin, BOOL bAll) {
  SysDebugPrintf(WM_CODE_TREE, "---------- START Created Window Tree PRINT ------------.\n");
  PrintTree(WINDOWTREE_CREATE_ORDER, hWin, bAll);
}

void CWmWindowManager::PrintShowOrderWindowTree(HWIN hWin, BOOL bAll) {
  SysDebugPrintf(WM_CODE_TREE, "---------- START Show Order Tree PRINT ------------.\n");
  PrintTree(WINDOWTREE_SHOW_ORDER, hWin, bAll);
}

void CWmWindowManager::PrintFocusWindowTree() {
  SysDebugPrintf(WM_CODE_TREE, "---------- START Focus List PRINT ------------.\n");
  for (HWIN h : m_listFocusWindow) {
    CWmWindow* w = GetWindow(h);
    SysDebugPrintf(WM_CODE_TREE, "%d [%s]", h, w != nullptr ? Or(w->GetWindowTypeName()) : "NULL");
  }
  SysDebugPrintf(WM_CODE_TREE, "---------- END Focus List PRINT ------------.\n");
}

void CWmWindowManager::PrintWindowInfo(ULONG code, HWIN hWin) {
  const UINT32 c = (UINT32)code;
  if (hWin > WM_WINDOW_COUNT_MAX) {
    SysDebugPrintf(c, "CWmWindowManager::printWindowInfo: Out of handle range %d\n", hWin);
    return;
  }
  CWmWindow* w = GetWindow(hWin);
  if (w != nullptr) {
    const WmHistroyInfo* ci = GetCreateHistory(hWin);
    SysDebugPrintf(
        c,
        "CWmWindowManager::printWindowInfo: hWin %d, (\"%s\" \"%s\" \"%s\" %d), parent (%d), "
        "child(%d), NextSib(%d), PrebSib(%d), hWinFocus(%d), ShowState(%d) hEH(%d) hOverGC(%d) "
        "hOverGCidx(%d) OverState(%d) hMainGC(%d) hMainGCidx(%d) seqNum(%d). \n",
        hWin, Or(w->GetEventHanderName()), Or(w->GetWindowTypeName()), Or(w->GetWindowName()), hWin,
        GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin),
        GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin),
        GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hWin),
        GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, hWin), w->GetCurrentFocusedWindow(),
        w->GetWindowVisibility(), w->GetEventHandler(), w->GetOverlayGC(), w->GetOverlayGC(),
        w->GetOverlayState(), w->GetMainFrameGC(), w->GetMainFrameGC(),
        ci != nullptr ? ci->seqNum : 0);
    return;
  }
  if (const WmHistroyInfo* ci = GetCreateHistory(hWin))
    SysDebugPrintf(c,
                   "CWmWindowManager::printWindowInfo: p_hWin %d, (%s), created by %s(%d), at %d\n",
                   hWin, Or(ci->szWindowType), Or(ci->szEHName), ci->hEH, ci->seqNum);
  if (const WmHistroyInfo* di = GetDestroyHistory(hWin))
    SysDebugPrintf(
        c, "CWmWindowManager::printWindowInfo: p_hWin %d, (%s), destroyed by %s(%d), at %d\n", hWin,
        Or(di->szWindowType), Or(di->szEHName), di->hEH, di->seqNum);
}

void CWmWindowManager::PrintAllWindowInfo(ULONG code) {
  SysDebugPrintf((UINT32)code, "printAllWindowInfo: ========================== \n");
  for (HWIN h = 0; h < WM_WINDOW_COUNT_MAX; ++h)
    if (IsWindowValid(h)) PrintWindowInfo(code, h);
}

int CWmWindowManager::GetFocusChangeInfoIndex(int itemPos) {
  if (itemPos < 0 || itemPos >= WM_FOCUS_HISTORY_MAX) return -1;
  if (m_focusHistoryRearIndex == -1 && itemPos >= m_focusHistoryFrontIndex) return -1;
  const int front = m_focusHistoryFrontIndex < 0 ? WM_FOCUS_HISTORY_MAX : m_focusHistoryFrontIndex;
  const int idx =
      ((front - 1 - itemPos) % WM_FOCUS_HISTORY_MAX + WM_FOCUS_HISTORY_MAX) % WM_FOCUS_HISTORY_MAX;
  if (idx < 0 || idx >= WM_FOCUS_HISTORY_MAX) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::getFocusChangeInfoIndex: index is out of range\n");
    return -1;
  }
  return idx;
}

void CWmWindowManager::PrintWindowFocusChangeInfo(ULONG code) {
  const UINT32 c = (UINT32)code;
  if (IsWindowValid(GetCurrentRootWindow(SCREEN_0)) && !m_listFocusWindow.empty()) {
    for (HWIN h : m_listFocusWindow) {
      const WmHistroyInfo* ci = GetCreateHistory(h);
      SysDebugPrintf(c,
                     "CWmWindowManager::printWindowFocusChangeInfo:================================"
                     "================= \n");
      SysDebugPrintf(c,
                     "CWmWindowManager::printWindowFocusChangeInfo: focus history for main window: "
                     "hWin (%s) %d, (%s), created by %s(%d), at %d\n",
                     ci != nullptr ? Or(ci->szWindowType) : "NULL", h,
                     ci != nullptr ? Or(ci->szWindowType) : "NULL",
                     ci != nullptr ? Or(ci->szEHName) : "NULL", ci != nullptr ? ci->hEH : -1,
                     ci != nullptr ? ci->seqNum : 0);
    }
  }
  const HWIN f = m_winTreeTbl[SCREEN_0].hWinFocus;
  CWmWindow* fw = GetWindow(f);
  SysDebugPrintf(c,
                 "CWmWindowManager::printWindowFocusChangeInfo: Current focused window: (\"%s\" "
                 "\"%s\" \"%s\" %d)\n ",
                 fw != nullptr ? Or(fw->GetEventHanderName()) : "NULL",
                 fw != nullptr ? Or(fw->GetWindowTypeName()) : "NULL",
                 fw != nullptr ? Or(fw->GetWindowName()) : "NULL", f);
  if (fw != nullptr) {
    const int newest = GetFocusChangeInfoIndex(0);
    if (newest != -1)
      SysDebugPrintf(c,
                     "CWmWindowManager::printWindowFocusChangeInfo: %d is focused by (%s %d) while "
                     "%d event is processed\n",
                     f, Or(m_focusHistoryInfo[newest].szEHNameCurrent),
                     m_focusHistoryInfo[newest].hEHCurrent, m_focusHistoryInfo[newest].seqNum);
  } else if (f < 1 || f >= WM_WINDOW_COUNT_MAX) {
    SysDebugPrintf(c,
                   "CWmWindowManager::printWindowFocusChangeInfo: There is no focused window. "
                   "WmGetFocusWindow returns %d\n ",
                   f);
  } else {
    const WmHistroyInfo* ci = GetCreateHistory(f);
    const WmHistroyInfo* di = GetDestroyHistory(f);
    SysDebugPrintf(c,
                   "CWmWindowManager::printWindowFocusChangeInfo: There is no focused "
                   "window(\"%s\" \"%s\" \"%s\" %d)\n ",
                   ci != nullptr ? Or(ci->szEHName) : "NULL",
                   ci != nullptr ? Or(ci->szWindowType) : "NULL", "NULL", f);
    if (ci != nullptr)
      SysDebugPrintf(c,
                     "CWmWindowManager::printWindowFocusChangeInfo: (%s) %d window was created by "
                     "(%s, %d) while %d event is processed.\n",
                     Or(ci->szWindowType), f, Or(ci->szEHName), ci->hEH, ci->seqNum);
    if (di != nullptr)
      SysDebugPrintf(c,
                     "CWmWindowManager::printWindowFocusChangeInfo: (%s) %d window was destroyed "
                     "by  (%s, %d) while %d event is processed.\n",
                     Or(di->szWindowType), f, Or(di->szEHName), di->hEH, di->seqNum);
  }
  // The ten newest focus changes, newest last.
  for (int pos = 9; pos >= 0; --pos) {
    const int idx = GetFocusChangeInfoIndex(pos);
    if (idx == -1) continue;
    const WmFocusHistoryInfo& r = m_focusHistoryInfo[idx];
    SysDebugPrintf(c,
                   "CWmWindowManager::printWindowFocusChangeInfo: Focus History << - %d focus "
                   "change >> \n ",
                   pos);
    SysDebugPrintf(
        c,
        "CWmWindowManager::printWindowFocusChangeInfo: (%d) [%s's win %s(%d)] is focused "
        "by %s (in event %d)\n",
        pos, Or(r.szEHName), Or(r.szWindowType), r.hWinNewFocus, Or(r.szEHNameCurrent), r.seqNum);
    if (!IsWindowValid(r.hWinNewFocus)) {
      const WmHistroyInfo* di = GetDestroyHistory(r.hWinNewFocus);
      SysDebugPrintf(c,
                     "CWmWindowManager::printWindowFocusChangeInfo:  %d window was destroyed by  "
                     "(%s, %d) while %d event is processed.\n",
                     r.hWinNewFocus, di != nullptr ? Or(di->szEHName) : "NULL",
                     di != nullptr ? di->hEH : -1, di != nullptr ? di->seqNum : 0);
    }
  }
}

void CWmWindowManager::PrintWindowDebugInfo(ULONG code) {
  PrintWindowFocusChangeInfo(code);
  PrintAllWindowInfo(code);
}

}  // namespace VEZU

BOOL __TestHUICode(WmEvent* pEvent) {
  if (pEvent == nullptr || pEvent->any.type != EV_KEY_PRESSED) return FALSE;
  for (const VEZU::TestHuiKey& k : VEZU::kTestHuiKeys) {
    if (pEvent->key.keyCode != k.keyCode) continue;
    VEZU::CWmWindowManager* m = VEZU::CWmWindowManager::GetInstance();
    m->PrintAllWindowInfo(WM_CODE_DIAG);
    if (k.tree == WINDOWTREE_CREATE_ORDER)
      m->PrintCreatedWindowTree(WM_DUMMY_ROOT, TRUE);
    else
      m->PrintShowOrderWindowTree(WM_DUMMY_ROOT, TRUE);
    _WmDevFlipRotateInd(k.degree);
    return TRUE;
  }
  return FALSE;
}
