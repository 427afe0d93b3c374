// The item picture cache (CWsListItemMemGCManager.h).
//
// Relies on the window core's memory contexts.
#include "CWsListItemMemGCManager.h"

#include "WmGrpInterfaceCIF.h"

CWsListItemMemGCManager* CWsListItemMemGCManager::GetInstance() {
  static CWsListItemMemGCManager instance;
  return &instance;
}

void CWsListItemMemGCManager::TakeOwnership(HWIN hWin) {
  if (hWin == m_hWin) return;
  ClearMemGC();
  m_hWin = hWin;
}

HGC CWsListItemMemGCManager::CreateMemGC(HWIN hWin, CWsListItemInterface* pItem, WmRect rect) {
  if (hWin == -1) return -1;
  TakeOwnership(hWin);
  DeleteMemGC(pItem);
  const HGC hGC =
      __WmCreateClientSubMemGC(hWin, rect.x, rect.y, rect.w, rect.h, __FILE__, __LINE__);
  if (hGC == -1) return -1;
  m_mapMemGC[pItem] = hGC;
  return hGC;
}

HGC CWsListItemMemGCManager::GetMemGC(HWIN hWin, CWsListItemInterface* pItem) {
  if (hWin == -1) return -1;
  TakeOwnership(hWin);
  auto it = m_mapMemGC.find(pItem);
  return it == m_mapMemGC.end() ? -1 : it->second;
}

void CWsListItemMemGCManager::DeleteContext(HGC hGC) const {
  // The window system deletes the contexts a window leaves behind when the
  // window goes; such a context (or its slot, taken since by another
  // window's context) is no longer the cache's to delete.
  if (WmIsGCValid(hGC) && __WmGetWindowHandle(hGC) == m_hWin)
    __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
}

void CWsListItemMemGCManager::DeleteMemGC(CWsListItemInterface* pItem) {
  if (pItem == nullptr) return;
  auto it = m_mapMemGC.find(pItem);
  if (it == m_mapMemGC.end()) return;
  DeleteContext(it->second);
  m_mapMemGC.erase(it);
}

void CWsListItemMemGCManager::ClearMemGC(HWIN hWin) {
  if (hWin == m_hWin) ClearMemGC();
}

void CWsListItemMemGCManager::ClearMemGC() {
  for (auto& entry : m_mapMemGC) DeleteContext(entry.second);
  m_mapMemGC.clear();
  m_hWin = -1;
}
