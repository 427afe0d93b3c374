// CWsListItemMemGCManager: the process-wide cache of drawn item pictures,
// one memory graphics context per item, for one list window at a time: a
// request for another window first drops every picture of the previous
// one. The cache has no size limit of its own; the views bound the number
// of cached items and items drop their picture when they change.
//
// The map is a standard container on the ordinary allocator. The instance
// lives for the program; at the program's end only the map is emptied (the
// contexts belong to the window system, which is gone by then).
//
// "Orvel" task only. Relies on the window core's memory contexts.
#pragma once

#include <map>

#include "CWsListItemInterface.h"

class CWsListItemMemGCManager {
 public:
  static CWsListItemMemGCManager* GetInstance();

  // A new client sub memory context of hWin with rect for the item (an older
  // one of the item is deleted first); -1 for window -1 or on failure.
  HGC CreateMemGC(HWIN hWin, CWsListItemInterface* pItem, WmRect rect);
  // The item's context or -1 (always -1 for another window, whose request
  // clears the cache).
  HGC GetMemGC(HWIN hWin, CWsListItemInterface* pItem);
  void DeleteMemGC(CWsListItemInterface* pItem);
  // Clears the cache when hWin holds it.
  void ClearMemGC(HWIN hWin);
  // Deletes every context; no window holds the cache afterwards.
  void ClearMemGC();

  HWIN GetOwnerWindow() const { return m_hWin; }
  int GetCachedCount() const { return (int)m_mapMemGC.size(); }

  CWsListItemMemGCManager(const CWsListItemMemGCManager&) = delete;
  CWsListItemMemGCManager& operator=(const CWsListItemMemGCManager&) = delete;

 private:
  CWsListItemMemGCManager() : m_hWin(-1) {}
  ~CWsListItemMemGCManager() = default;
  // Makes hWin the owner, clearing the pictures of another owner.
  void TakeOwnership(HWIN hWin);
  // Deletes a context of the owner window that is still alive.
  void DeleteContext(HGC hGC) const;

  HWIN m_hWin;
  std::map<CWsListItemInterface*, HGC> m_mapMemGC;
};
