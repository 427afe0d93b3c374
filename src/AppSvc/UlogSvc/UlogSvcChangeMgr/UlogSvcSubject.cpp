// Change observers of the log (see UlogSvcSubject.h).
//
// Relies on the duplicate manager, the filters and the entry classes.
#include "UlogSvcSubject.h"

#include "UlogSvcDuplMgr.h"
#include "UlogSvcFilter.h"

// ---- Subject ----

CUlogSvcSubject::~CUlogSvcSubject() {
  for (IUlogObserver* o : m_internal) delete o;
  for (IUlogObserver* o : m_external) delete o;
}

BOOL CUlogSvcSubject::Attach(IUlogObserver* pObserver, int bExternal) {
  if (!REQUIRE(pObserver != NULL)) return FALSE;
  SysDebugPrintf(ULOG_DBG, "CUlogSvcSubject::Attach: bExternal (%d).\n", bExternal);
  ContentList<IUlogObserver*>& l = bExternal == 1 ? m_external : m_internal;
  for (IUlogObserver* o : l)
    if (o == pObserver) {
      SysDebugPrintf(
          ULOG_DBG,
          bExternal == 1
              ? "CUlogSvcSubject::Attach: external pObserver(0x%lx) already registered.\n"
              : "CUlogSvcSubject::Attach: internal pObserver(0x%lx) already registered.\n",
          (unsigned long)(uintptr_t)pObserver);
      return FALSE;
    }
  l.push_back(pObserver);
  return TRUE;
}

BOOL CUlogSvcSubject::Detach(IUlogObserver* pObserver, int bExternal) {
  if (!REQUIRE(pObserver != NULL)) return FALSE;
  (bExternal == 1 ? m_external : m_internal).remove(pObserver);
  return TRUE;
}

BOOL CUlogSvcSubject::Notify(CUlogObject* pObject, const IUlogSvcFilter* pFilter) {
  // Copies: an observer may detach itself or others while it is told.
  ContentVector<IUlogObserver*> internal(m_internal.begin(), m_internal.end());
  ContentVector<IUlogObserver*> external(m_external.begin(), m_external.end());
  for (IUlogObserver* o : internal) o->Update(this, pObject, pFilter);
  for (IUlogObserver* o : external) o->Update(this, pObject, pFilter);
  return TRUE;
}

int CUlogSvcSubject::GetObserverCount() const {
  SysDebugPrintf(ULOG_DBG, "CUlogSvcSubject::GetObserverCount (%d)\n", (int)m_internal.size());
  return (int)m_internal.size();
}

int CUlogSvcSubject::GetExternalObserverCount() const {
  SysDebugPrintf(ULOG_DBG, "CUlogSvcSubject::GetExternalObserverCount (%d)\n",
                 (int)m_external.size());
  return (int)m_external.size();
}

// ---- The full history's observer ----

namespace {
constexpr const char* kInvalid = "CUlogSvcDistinctMgrObserver::Update: !ptr.IsValidPtr() failed.\n";

CUlog* AsEntry(CUlogObject* p) { return dynamic_cast<CUlog*>(p); }
}  // namespace

BOOL CUlogSvcDistinctMgrObserver::Update(const CUlogSvcSubject* pSubject, CUlogObject* pObject,
                                         const IUlogSvcFilter* pFilter) {
  if (!REQUIRE(pSubject != NULL)) return FALSE;
  IUlogSvcDuplMgr* dupl = IUlogSvcDuplMgr::Instance();
  const int type = pSubject->GetChangeType();
  switch (type) {
    case CUlogSvcSubject::ULOG_CHANGE_ADD: {
      if (pObject == nullptr) return TRUE;
      CUlog* pUlog = AsEntry(pObject);
      if (!REQUIRE(pUlog != NULL)) return FALSE;
      CUlogPtr<CUlog> ptr(pUlog->Clone());
      if (!ptr.IsValidPtr()) {
        SysDebugPrintf(ULOG_DBG_FAIL, kInvalid);
        return FALSE;
      }
      ptr->SetParentID(pUlog->GetUniqueID());
      dupl->Add(*ptr);
      pUlog->SetDuplLogLastUniqueID(ptr->GetUniqueID());
      return TRUE;
    }
    case CUlogSvcSubject::ULOG_CHANGE_UPDATE_TEMP: {
      if (pObject == nullptr) return TRUE;
      CUlog* pDistinctUlog = AsEntry(pObject);
      if (!REQUIRE(pDistinctUlog != NULL)) return FALSE;
      CUlogPtr<CUlog> ptr(dupl->GetUlogByUniqueID(pDistinctUlog->GetDuplLogLastUniqueID()));
      if (!ptr.IsValidPtr()) {
        SysDebugPrintf(ULOG_DBG_FAIL, kInvalid);
        return FALSE;
      }
      ptr->SetStartTime(pDistinctUlog->GetStartTime());
      ptr->SetEndTime(pDistinctUlog->GetEndTime());
      ptr->SetWiFiTotalTime(pDistinctUlog->GetWiFiTotalTime());
      ptr->SetGsmTotalTime(pDistinctUlog->GetGsmTotalTime());
      dupl->Update(*ptr);
      if (ptr->GetPersonID() != pDistinctUlog->GetPersonID())
        dupl->UpdateAllPersonId(ptr->GetPersonID(), pDistinctUlog->GetPersonID());
      return TRUE;
    }
    case CUlogSvcSubject::ULOG_CHANGE_ALL_UNREAD_MISSED:
      dupl->UpdateAllUnreadMissedStatus(0);
      return TRUE;
    case CUlogSvcSubject::ULOG_CHANGE_DELETE: {
      if (pObject == nullptr) return TRUE;
      CUlog* pUlog = AsEntry(pObject);
      if (!REQUIRE(pUlog != NULL)) return FALSE;
      CUlogSvcFilterMgr* pFilterMgr = CUlogSvcFilterMgr::Instance();
      if (!REQUIRE(pFilterMgr != NULL)) return FALSE;
      CUlogSvcFilter f;
      f.SetFilter(pFilterMgr->GetFieldName(ULOG_DB_LOG_TYPE, ULOG_DB_TABLE_DUPL).c_str(),
                  pUlog->GetLogType());
      f.AppendFilter(pFilterMgr->GetFieldName(ULOG_DB_PARENT_ID, ULOG_DB_TABLE_DUPL).c_str(),
                     pUlog->GetUniqueID(), 1);
      dupl->Delete(f);
      return TRUE;
    }
    case CUlogSvcSubject::ULOG_CHANGE_DELETE_BY_FILTER:
      if (pFilter != nullptr) dupl->Delete(*pFilter);
      return TRUE;
    case CUlogSvcSubject::ULOG_CHANGE_DELETE_ALL: {
      if (pObject == nullptr) {
        dupl->DeleteAll();
        return TRUE;
      }
      CUlog* pUlog = AsEntry(pObject);
      if (!REQUIRE(pUlog != NULL)) return FALSE;
      dupl->DeleteAll((UlogLogType)pUlog->GetLogType());
      return TRUE;
    }
    case CUlogSvcSubject::ULOG_CHANGE_PERSON_ID:
    case CUlogSvcSubject::ULOG_CHANGE_MAX:
      _SysSaveAssertMsg("CUlogSvcDistinctMgrObserver::Update: pSubject->GetChangeType() (%d)",
                        type);
      NEVER_GET_HERE();
      return FALSE;
    default:
      return TRUE;
  }
}
