// Content lists and their iterator (see ContentList.h): creation and
// disposal with the manager's registration, reads by position and ID
// through the cache, the change handling that refreshes the cache and
// tells the list's observers, and the iterator's moves.
//
// Relies on the manager and the cache.
#include "ContentList.h"

// ---- List ----

BOOL CContentList::Create(const ContentString& uri, IContentHandler* handler) {
  ASSERT_TEXT(uri.length() != 0, "strURI.length() != 0");
  m_strURI = uri;
  ASSERT_TEXT(handler != nullptr, "pHandler != NULL");
  m_pContentContainer = new CContentContainer(handler);
  ASSERT_TEXT(m_pContentContainer != nullptr, "m_pContentContainer");
  if (handler != nullptr)
    ASSERT_TEXT(handler->GetFilter(m_contentFilter), "pHandler->GetFilter( m_contentFilter )");
  m_pIterator = new CContentListIterator(m_pContentContainer);
  ASSERT_TEXT(m_pIterator != nullptr, "m_pIterator");
  m_pSubject = new CContentSubject(m_strURI);
  ASSERT_TEXT(m_pSubject != nullptr, "m_pSubject");
  IContentMgr* pInst = CContentMgr::Instance();
  ASSERT_TEXT(pInst->RegisterObserver(m_strURI, this), "pInst->RegisterObserver(m_strURI, this)");
  return TRUE;
}

BOOL CContentList::Destroy() {
  IContentMgr* pInst = CContentMgr::Instance();
  ASSERT_TEXT(pInst->UnregisterObserver(m_strURI, this),
              "pInst->UnregisterObserver(m_strURI, this)");
  if (m_nNotifying > 0) {
    // Called by one of the list's observers: its subject is still walking
    // them. The others hear nothing more; the list goes when the walk ends.
    m_bDestroyed = TRUE;
    if (m_pSubject != nullptr) m_pSubject->UnregisterAll();
    return TRUE;
  }
  Dispose();
  return TRUE;
}

void CContentList::Dispose() {
  delete m_pContentContainer;
  delete m_pIterator;
  delete m_pSubject;
  delete this;
}

IContentListIterator* CContentList::GetIterator() { return m_pIterator; }

BOOL CContentList::GetAt(int index, CContent& out) {
  if (!ASSERT_TEXT(m_pContentContainer != nullptr, "m_pContentContainer")) return FALSE;
  const int count = m_pContentContainer->GetCount();
  SysDebugPrintf(CONTENT_DBG_TRACE, "CContentList::GetAt\tcount(%d), index(%d)\n", count, index);
  if (index < 0 || index >= count) {
    SysDebugPrintf(CONTENT_DBG_FAIL, "CContentList::GetAt - index invalid count(%d), index(%d)\n",
                   count, index);
    return FALSE;
  }
  out.Init();
  return m_pContentContainer->GetContent(index, out);
}

int CContentList::GetIndexWithID(int id) {
  if (!ASSERT_TEXT(m_pContentContainer != nullptr, "m_pContentContainer")) return -1;
  return m_pContentContainer->GetIndexWithID(id);
}

int CContentList::GetCount() {
  if (!ASSERT_TEXT(m_pContentContainer != nullptr, "m_pContentContainer")) return 0;
  return m_pContentContainer->GetCount();
}

BOOL CContentList::Delete(int index) {
  if (!ASSERT_TEXT(m_pContentContainer != nullptr, "m_pContentContainer")) return FALSE;
  return m_pContentContainer->Delete(index);
}

ContentString CContentList::GetColumnName(int i) { return m_contentFilter.GetColumnName(i); }

int CContentList::GetColumnIndex(const ContentString& name) {
  return m_contentFilter.GetColumnIndex(name);
}

BOOL CContentList::RegisterObserver(IContentObserver* observer) {
  if (!ASSERT_TEXT(m_pSubject != nullptr, "m_pSubject")) return FALSE;
  return m_pSubject->Register(observer);
}

BOOL CContentList::UnregisterObserver(IContentObserver* observer) {
  if (!ASSERT_TEXT(m_pSubject != nullptr, "m_pSubject")) return FALSE;
  return m_pSubject->Unregister(observer);
}

BOOL CContentList::GetFilter(CContentFilter& out) {
  out = m_contentFilter;
  return TRUE;
}

void CContentList::OnChange(ContentChangeType type, ContentString uri, int id,
                            const CContentInput* input, const CContentFilter* filter) {
  SysDebugPrintf(CONTENT_DBG_TRACE, "CContentList::OnChange: type(%d), uri(%s), id(%d) \n",
                 (int)type, uri.c_str(), id);
  if (!ASSERT_TEXT(m_pContentContainer != nullptr, "m_pContentContainer")) return;
  // Decided before the refresh: whether the change concerns this list.
  bool tell = false;
  if (id == -1 || type == CONTENT_CHANGE_TYPE_DELETE)
    tell = true;
  else if (type == CONTENT_CHANGE_TYPE_INSERT)
    tell = m_pContentContainer->IsContained(id) != 0;
  else if (type == CONTENT_CHANGE_TYPE_UPDATE)
    tell = m_pContentContainer->IsCached(id) || m_pContentContainer->IsContained(id);
  m_pContentContainer->Refresh();
  if (tell && ASSERT_TEXT(m_pSubject != nullptr, "m_pSubject")) {
    m_nNotifying++;
    m_pSubject->NotifyChange(type, uri, id, input, filter);
    if (--m_nNotifying == 0 && m_bDestroyed) Dispose();
  }
}

// ---- Iterator ----

CContentListIterator::CContentListIterator(CContentContainer* container)
    : m_pContentContainer(container) {
  m_nCurPos = container != nullptr && container->GetCount() > 0 ? 0 : -1;
}

BOOL CContentListIterator::IsValid() { return m_nCurPos != -1 ? TRUE : FALSE; }

BOOL CContentListIterator::IsFirst() { return IsValid() && m_nCurPos == 0 ? TRUE : FALSE; }

BOOL CContentListIterator::IsLast() {
  const int count = m_pContentContainer->GetCount();
  return IsValid() && count > 0 && m_nCurPos + 1 == count ? TRUE : FALSE;
}

BOOL CContentListIterator::IsEmpty() { return m_pContentContainer->GetCount() < 1 ? TRUE : FALSE; }

BOOL CContentListIterator::__GetAt(int index, CContent& out) {
  out.Init();
  if (!REQUIRE_TEXT(index >= 0, "nIndex >= 0")) return FALSE;
  const int count = m_pContentContainer->GetCount();
  if (!ASSERT_TEXT(index >= 0 && index < count,
                   "nIndex >= 0 && nIndex < m_pContentContainer->GetCount()"))
    index = count - 1;
  if (index < 0) return FALSE;
  if (!m_pContentContainer->GetContent(index, out)) return FALSE;
  m_nCurPos = index;
  return TRUE;
}

BOOL CContentListIterator::GetCurrent(CContent& out) {
  SysDebugPrintf(CONTENT_DBG_TRACE,
                 "CContentListIterator::GetCurrent: count(%d), current pos(%d)\n",
                 m_pContentContainer->GetCount(), m_nCurPos);
  if (!IsValid()) return FALSE;
  if (m_pContentContainer->GetCount() == 0) {
    m_nCurPos = -1;
    return FALSE;
  }
  return __GetAt(m_nCurPos, out);
}

BOOL CContentListIterator::GetNext(CContent& out) {
  const int count = m_pContentContainer->GetCount();
  SysDebugPrintf(CONTENT_DBG_TRACE, "CContentListIterator::GetNext: count(%d), current pos(%d)\n",
                 count, m_nCurPos);
  if (!IsValid()) return FALSE;
  if (count > 0 && m_nCurPos < count - 1) return __GetAt(m_nCurPos + 1, out);
  m_nCurPos = -1;
  return FALSE;
}

BOOL CContentListIterator::GetPrev(CContent& out) {
  const int count = m_pContentContainer->GetCount();
  SysDebugPrintf(CONTENT_DBG_TRACE, "CContentListIterator::GetPrev: count(%d), current pos(%d)\n",
                 count, m_nCurPos);
  if (!IsValid()) return FALSE;
  if (count > 0 && m_nCurPos > 0) return __GetAt(m_nCurPos - 1, out);
  m_nCurPos = -1;
  return FALSE;
}

BOOL CContentListIterator::GetFirst(CContent& out) {
  if (m_pContentContainer->GetCount() > 0) return __GetAt(0, out);
  m_nCurPos = -1;
  return FALSE;
}

BOOL CContentListIterator::GetLast(CContent& out) {
  const int count = m_pContentContainer->GetCount();
  if (count > 0) return __GetAt(count - 1, out);
  m_nCurPos = -1;
  return FALSE;
}

BOOL CContentListIterator::MoveTo(int index) {
  const int count = m_pContentContainer->GetCount();
  if (index >= 0 && index < count) {
    m_nCurPos = index;
    return TRUE;
  }
  SysDebugPrintf(CONTENT_DBG_FAIL, "CContentListIterator::MoveTo: count(%d), index(%d) FAILED\n",
                 count, index);
  return FALSE;
}
