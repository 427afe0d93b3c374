// The duplicate manager (see UlogSvcDuplMgr.h): its observer on the
// distinct manager, the add with the trim of a full parent, and the
// changes on the history table that announce nothing.
//
// Relies on the database manager, the filters, the distinct manager's
// subject and the number toolbox.
#include "UlogSvcDuplMgr.h"

#include <cstring>

#include "AcString.h"
#include "UlogContentFrmwkDbMgr.h"
#include "UlogSvcDistinctMgr.h"
#include "UlogSvcUtil.h"

namespace {
CUlogSvcDuplMgr* gDupl = nullptr;
constexpr UlogDbTableType T = ULOG_DB_TABLE_DUPL;
}  // namespace

IUlogSvcDuplMgr* IUlogSvcDuplMgr::Instance() { return CUlogSvcDuplMgr::Instance(); }

CUlogSvcDuplMgr* CUlogSvcDuplMgr::Instance() {
  ULOG_SERVICE_LOCK();
  if (gDupl == nullptr) gDupl = new CUlogSvcDuplMgr;
  return gDupl;
}

BOOL CUlogSvcDuplMgr::Init() {
  ULOG_SERVICE_LOCK();
  m_pDbMgr = CUlogContentFrmwkDbMgr::Instance();
  if (m_pObserver == nullptr) {
    m_pObserver = new CUlogSvcDistinctMgrObserver;
    if (!REQUIRE(m_pObserver != NULL)) return FALSE;
    CUlogSvcDistinctMgr::Instance()->Attach(m_pObserver, 0);
  }
  return REQUIRE(m_pDbMgr != NULL) ? TRUE : FALSE;
}

BOOL CUlogSvcDuplMgr::Exit() {
  if (m_pObserver != nullptr) {
    CUlogSvcDistinctMgr::Instance()->Detach(m_pObserver, 0);
    delete m_pObserver;
    m_pObserver = nullptr;
  }
  return TRUE;
}

BOOL CUlogSvcDuplMgr::Add(CUlog& entry) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  CUlogSvcFilterMgr* pFilterMgr = CUlogSvcFilterMgr::Instance();
  if (!REQUIRE(pFilterMgr != NULL)) return FALSE;
  CUlogSvcFilter parent;
  parent.SetFilter(pFilterMgr->GetFieldName(ULOG_DB_PARENT_ID, T).c_str(), entry.GetUniqueID());
  if (m_pDbMgr->GetCount(parent, T) >= ULOG_DUPL_MAX) {
    CUlogSvcFilter oldest;
    oldest.SetFilter(pFilterMgr->GetFieldName(ULOG_DB_SORT_INDEX, T).c_str(),
                     m_pDbMgr->GetMinSortIndex((UlogLogType)entry.GetLogType(), T));
    m_pDbMgr->Delete(oldest, T);
  }
  const int sortIndex = m_pDbMgr->GetMaxSortIndex(T) + 1;
  entry.SetSortIndex(sortIndex);
  entry.SetHandle(sortIndex);
  return m_pDbMgr->Insert(entry, T);
}

BOOL CUlogSvcDuplMgr::Update(const CUlog& entry) {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->Update(entry, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::UpdateToolbarStatus(const CUlog& entry, int state) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  m_pDbMgr->UpdateToolbarStatus(entry, state, T);
  return TRUE;
}

BOOL CUlogSvcDuplMgr::UpdateAllUnreadMissedStatus(int b) {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->UpdateAllUnreadMissedStatus(b, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::UpdateUnreadMissedStatusByNumber(const char* number, int b) {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->UpdateUnreadMissedStatusByNumber(number, b, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::UpdateCallerIdPath(const char* pszOldFilePath, const char* pszNewFilePath) {
  if (!REQUIRE(pszOldFilePath != NULL) || !REQUIRE(pszNewFilePath != NULL) ||
      !REQUIRE_TEXT(AcStrlen(pszOldFilePath) > 0, "AcStrlen(pszOldFilePath)>0"))
    return FALSE;
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->UpdateCallerIdPath(pszOldFilePath, pszNewFilePath, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::UpdateAllPersonId(int oldId, int newId) {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->UpdateAllPersonId(oldId, newId, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::UpdateCallerIdFolder(const char* pszOld, const char* pszNew) {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->UpdateCallerIdFolder(pszOld, pszNew, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::DeleteCallerIdPath(const char* pszPath) {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->DeleteCallerIdPath(pszPath, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::DeleteNameByStorage(UlogStorageType storage) {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->DeleteNameByStorage(storage, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::Delete(int uniqueId) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  CUlogPtr<CUlog> ptr(m_pDbMgr->GetUlogByUniqueID(uniqueId, T));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL, "CUlogSvcDuplMgr::Delete: !ptr.IsValidPtr() failed.\n");
    return FALSE;
  }
  return m_pDbMgr->Delete(uniqueId, T);
}

BOOL CUlogSvcDuplMgr::Delete(const CUlog& entry) { return Delete(entry.GetUniqueID()); }

BOOL CUlogSvcDuplMgr::Delete(const IUlogSvcFilter& filter) {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->Delete(filter, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::DeleteByBasicNumber(const char* basic) {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->DeleteByBasicNumber(basic, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::DeleteAll(UlogLogType type) {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->DeleteAll(type, T) : FALSE;
}

BOOL CUlogSvcDuplMgr::DeleteAll() {
  ULOG_SERVICE_LOCK();
  return Db() != nullptr ? m_pDbMgr->DeleteAll(T) : FALSE;
}

BOOL CUlogSvcDuplMgr::__UpdateNameByVoicemail(const UlogMBDNInfo& given, const UlogLogType* type) {
  const UlogMBDNInfo mbdn = given;
  if (Db() == nullptr) return FALSE;
  if (!mbdn.bUsed || mbdn.szAddress[0] == '\0') return TRUE;
  UlogInfo info;
  std::memset(&info, 0, sizeof info);
  info.iLogType = type != nullptr ? *type : ULOG_LOG_ORIGINATED;
  info.iPhoneType = ULOG_PHONE_NONE;
  info.nCtIndex = ULOG_INVALID_CT_INDEX;
  info.iStorageType = ULOG_STORAGE_NONE;
  UlogMailboxName(mbdn, info.szName);
  UlogMailboxBasicNumber(mbdn, info.szBasicNumber);
  CUlogPtr<CUlog> ptr(CUlogSvcGenerator().Generate(info));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL,
                   "CUlogSvcDistinctMgr::UpdateNameByVoicemail: !ptr.IsValidPtr() failed.\n");
    return FALSE;
  }
  if (type != nullptr)
    m_pDbMgr->UpdateNameByVoicemailByLogType(*ptr, T);
  else
    m_pDbMgr->UpdateNameByVoicemail(*ptr, T);
  return TRUE;
}

BOOL CUlogSvcDuplMgr::UpdateNameByVoicemail(UlogLogType type, const UlogMBDNInfo& mbdn) {
  if (!REQUIRE_TEXT(_UlogIsValidLog(type), "_UlogIsValidLog(iLogType)")) return FALSE;
  ULOG_SERVICE_LOCK();
  return __UpdateNameByVoicemail(mbdn, &type);
}

BOOL CUlogSvcDuplMgr::UpdateNameByVoicemail(const UlogMBDNInfo& mbdn) {
  ULOG_SERVICE_LOCK();
  return __UpdateNameByVoicemail(mbdn, nullptr);
}
