// The element format of list items (CWsListItemFormat.h).
//
// Relies on the window manager core's types.
#include "CWsListItemFormat.h"

// Keeps a map from element id to property and answers lookups, hit tests and focus walks from it.
// Ids are unique and never negative, which leaves -1 free to mean "none". The setters and getters
// go through GetElementProperty, so an absent id gives FALSE and never creates an entry. The walks
// rely on the map's ascending order, and the destructor deletes the properties whichever
// AddElement put them there.
CWsListItemFormat::~CWsListItemFormat() {
  for (auto& entry : m_mapElement) delete entry.second;
  m_mapElement.clear();
}

BOOL CWsListItemFormat::AddElement(int id, WmRect rect) {
  if (id < 0 || m_mapElement.count(id) != 0) return FALSE;
  CWsListElementProperty* p = new CWsListElementProperty(rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  m_mapElement[id] = p;
  return TRUE;
}

// One property must not be added under two ids, as the destructor would then delete it twice.
BOOL CWsListItemFormat::AddElement(int id, CWsListElementProperty* pProperty) {
  if (id < 0 || pProperty == nullptr || m_mapElement.count(id) != 0) return FALSE;
  m_mapElement[id] = pProperty;
  return TRUE;
}

CWsListElementProperty* CWsListItemFormat::GetElementProperty(int id) {
  auto it = m_mapElement.find(id);
  return it == m_mapElement.end() ? nullptr : it->second;
}

BOOL CWsListItemFormat::FindElement(int id) { return m_mapElement.count(id) != 0; }

BOOL CWsListItemFormat::GetArea(int id, WmRect& rect) {
  CWsListElementProperty* p = GetElementProperty(id);
  if (p == nullptr) return FALSE;
  rect = p->m_rectElement;
  return TRUE;
}

BOOL CWsListItemFormat::SetArea(int id, WmRect rect) {
  CWsListElementProperty* p = GetElementProperty(id);
  if (p == nullptr) return FALSE;
  p->m_rectElement = rect;
  return TRUE;
}

BOOL CWsListItemFormat::SetShowState(int id, BOOL bShow) {
  CWsListElementProperty* p = GetElementProperty(id);
  if (p == nullptr) return FALSE;
  p->m_bShow = bShow;
  return TRUE;
}

BOOL CWsListItemFormat::GetShowState(int id) {
  CWsListElementProperty* p = GetElementProperty(id);
  return p != nullptr && p->m_bShow;
}

BOOL CWsListItemFormat::SetActionElement(int id, BOOL bAction) {
  CWsListElementProperty* p = GetElementProperty(id);
  if (p == nullptr) return FALSE;
  p->m_bAction = bAction;
  return TRUE;
}

BOOL CWsListItemFormat::IsActionElement(int id) {
  CWsListElementProperty* p = GetElementProperty(id);
  return p != nullptr && p->m_bAction;
}

int CWsListItemFormat::GetFirstElement() {
  return m_mapElement.empty() ? -1 : m_mapElement.begin()->first;
}

int CWsListItemFormat::GetNextElement(int id) {
  auto it = m_mapElement.find(id);
  // The absent case is tested first because advancing the end iterator is undefined.
  if (it == m_mapElement.end() || ++it == m_mapElement.end()) return -1;
  return it->first;
}

int CWsListItemFormat::GetElement(WmPoint pt) {
  for (auto it = m_mapElement.rbegin(); it != m_mapElement.rend(); ++it) {
    const WmRect& r = it->second->m_rectElement;
    // With x 10 and w 20, columns 10 to 30 match, so touching rectangles share an edge; the
    // reverse walk gives it to the larger id.
    if (pt.x >= r.x && pt.x <= r.x + r.w && pt.y >= r.y && pt.y <= r.y + r.h) return it->first;
  }
  return -1;
}

int CWsListItemFormat::GetDefaultActionElement() { return -1; }

int CWsListItemFormat::GetFirstActionElement() {
  for (auto& entry : m_mapElement)
    if (IsShownAction(entry.second)) return entry.first;
  return -1;
}

int CWsListItemFormat::GetNextActionElement(int id) {
  auto it = m_mapElement.begin();
  // -1 starts at the first element. With action elements 1, 3 and 5 and 3 hidden, id 1 leads to 5.
  if (id != -1) {
    it = m_mapElement.find(id);
    if (it == m_mapElement.end()) return -1;
    ++it;
  }
  for (; it != m_mapElement.end(); ++it)
    if (IsShownAction(it->second)) return it->first;
  return -1;
}

int CWsListItemFormat::GetPrevActionElement(int id) {
  if (m_mapElement.empty()) return -1;
  auto it = m_mapElement.end();
  if (id != -1) {
    it = m_mapElement.find(id);
    if (it == m_mapElement.end() || it == m_mapElement.begin()) return -1;
  }
  // Stepping back before each test keeps the start, end() or id itself, from being looked at.
  while (it != m_mapElement.begin()) {
    --it;
    if (IsShownAction(it->second)) return it->first;
  }
  return -1;
}
