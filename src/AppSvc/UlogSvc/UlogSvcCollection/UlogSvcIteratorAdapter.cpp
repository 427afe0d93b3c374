// The handle table of log iterators and the iterator functions of the
// applications (see UlogList.h).
//
// Relies on the log's lock and the entry classes.
#include "UlogList.h"
#include "UlogSvcLock.h"

namespace {
CUlogSvcIteratorAdapter* gAdapter = nullptr;

bool ValidHandle(HULOGITERATOR h) {
  return REQUIRE_TEXT(h != ULOG_INVALID_HITERATOR, "__UlogIsValidIterator(hIterator)") != 0;
}
}  // namespace

CUlogSvcIteratorAdapter* CUlogSvcIteratorAdapter::Instance() {
  ULOG_SERVICE_LOCK();
  if (gAdapter == nullptr) gAdapter = new CUlogSvcIteratorAdapter;
  return gAdapter;
}

HULOGITERATOR CUlogSvcIteratorAdapter::Register(IUlogIterator<CUlog>* pIterator) {
  if (!REQUIRE(pIterator != NULL)) return ULOG_INVALID_HITERATOR;
  const int h = ++m_nLast;
  m_map[h] = pIterator;
  return h;
}

IUlogIterator<CUlog>* CUlogSvcIteratorAdapter::GetElement(HULOGITERATOR h) {
  auto it = m_map.find(h);
  if (it == m_map.end()) {
    SysDebugPrintf(ULOG_DBG, "GetElement: m_map doesn't have an element (%d)\n", h);
    return nullptr;
  }
  return it->second;
}

void CUlogSvcIteratorAdapter::First(HULOGITERATOR h) {
  IUlogIterator<CUlog>* pIter = GetElement(h);
  if (REQUIRE(pIter != NULL)) pIter->First();
}

BOOL CUlogSvcIteratorAdapter::Move(HULOGITERATOR h, int index) {
  IUlogIterator<CUlog>* pIter = GetElement(h);
  if (!REQUIRE(pIter != NULL)) return FALSE;
  return pIter->Move(index);
}

void CUlogSvcIteratorAdapter::Prev(HULOGITERATOR h) {
  IUlogIterator<CUlog>* pIter = GetElement(h);
  if (REQUIRE(pIter != NULL)) pIter->Prev();
}

void CUlogSvcIteratorAdapter::Next(HULOGITERATOR h) {
  IUlogIterator<CUlog>* pIter = GetElement(h);
  if (REQUIRE(pIter != NULL)) pIter->Next();
}

BOOL CUlogSvcIteratorAdapter::IsDone(HULOGITERATOR h) {
  IUlogIterator<CUlog>* pIter = GetElement(h);
  // An unknown handle has nothing left: a loop over it ends.
  if (!REQUIRE(pIter != NULL)) return TRUE;
  return pIter->IsDone();
}

BOOL CUlogSvcIteratorAdapter::GetCurItem(HULOGITERATOR h, UlogInfo* pUlogInfo) {
  IUlogIterator<CUlog>* pIter = GetElement(h);
  if (!REQUIRE(pIter != NULL)) return FALSE;
  CUlog* pUlog = pIter->GetCurItem();
  if (!REQUIRE(pUlog != NULL)) return FALSE;
  pUlog->Convert2UlogInfo(*pUlogInfo);
  return TRUE;
}

BOOL CUlogSvcIteratorAdapter::Release(HULOGITERATOR h) {
  auto it = m_map.find(h);
  if (it == m_map.end()) {
    SysDebugPrintf(ULOG_DBG, "DeleteElement: m_map doesn't have an element (%d)\n", h);
    return FALSE;
  }
  it->second->Release();
  m_map.erase(it);
  return TRUE;
}

BOOL UlogSvcIteratorMoveFirst(HULOGITERATOR h) {
  if (!ValidHandle(h)) return FALSE;
  ULOG_SERVICE_LOCK();
  CUlogSvcIteratorAdapter::Instance()->First(h);
  return TRUE;
}

BOOL UlogSvcIteratorMoveTo(HULOGITERATOR h, int index) {
  if (!ValidHandle(h)) return FALSE;
  ULOG_SERVICE_LOCK();
  return CUlogSvcIteratorAdapter::Instance()->Move(h, index);
}

BOOL UlogSvcIteratorMoveNext(HULOGITERATOR h) {
  if (!ValidHandle(h)) return FALSE;
  ULOG_SERVICE_LOCK();
  CUlogSvcIteratorAdapter::Instance()->Next(h);
  return TRUE;
}

BOOL UlogSvcIteratorIsDone(HULOGITERATOR h) {
  if (!ValidHandle(h)) return TRUE;
  ULOG_SERVICE_LOCK();
  return CUlogSvcIteratorAdapter::Instance()->IsDone(h);
}

BOOL UlogSvcIteratorGetCurItem(HULOGITERATOR h, UlogInfo* pUlogInfo) {
  if (!ValidHandle(h)) return FALSE;
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  ULOG_SERVICE_LOCK();
  return CUlogSvcIteratorAdapter::Instance()->GetCurItem(h, pUlogInfo);
}

BOOL UlogSvcIteratorRelease(HULOGITERATOR h) {
  if (!ValidHandle(h)) return FALSE;
  ULOG_SERVICE_LOCK();
  return CUlogSvcIteratorAdapter::Instance()->Release(h);
}
