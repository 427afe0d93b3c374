// The distinct manager (see UlogSvcDistinctMgr.h): adding and merging
// entries with the per-type limit, the counterpart and person keys, the
// updates and deletes with their change kinds, the voice-mail names, the
// temporary entry of a call in progress and the updates of all matching
// entries.
//
// Relies on the database manager, the filters, the subject and notifier,
// the counters, the number toolbox, the text engine and the contacts
// database.
#include "UlogSvcDistinctMgr.h"

#include <cstring>

#include "AcString.h"
#include "CtDbApi.h"
#include "UlogContentFrmwkDbMgr.h"
#include "UlogFieldCopy.h"
#include "UlogSvcAccountMgr.h"
#include "UlogSvcNotify.h"
#include "UlogSvcUtil.h"
#include "wmtext/WmText.h"

namespace {
CUlogSvcDistinctMgr* gDistinct = nullptr;

constexpr const char* kOnAddInvalid = "CUlogSvcDistinctMgr::OnAdd: !ptr.IsValidPtr() failed.\n";

}  // namespace

void UlogMailboxName(const UlogMBDNInfo& mbdn, char name[ULOG_NAME_SIZE]) {
  WCHAR alpha[41];
  std::memcpy(alpha, mbdn.mszAlphaID, sizeof alpha);
  alpha[40] = 0;  // the card's record need not end in a terminator
  name[0] = '\0';
  WmConvert2LCode(name, ULOG_NAME_SIZE - 1, alpha);
}

void UlogMailboxBasicNumber(const UlogMBDNInfo& mbdn, char basic[ULOG_NUMBER_SIZE]) {
  char number[sizeof mbdn.szAddress + 1];
  UlogTextOfField(number, sizeof number, mbdn.szAddress, sizeof mbdn.szAddress);
  CUlogSvcUtil::ExtractBasicNum(number, basic);
}

namespace {

bool Linked(const CUlog& e) {
  return e.GetCtIndex() != ULOG_INVALID_CT_INDEX && e.GetStorageType() != ULOG_STORAGE_NONE;
}
}  // namespace

IUlogSvcDistinctMgr* IUlogSvcDistinctMgr::Instance() { return CUlogSvcDistinctMgr::Instance(); }

CUlogSvcDistinctMgr* CUlogSvcDistinctMgr::Instance() {
  ULOG_SERVICE_LOCK();
  if (gDistinct == nullptr) gDistinct = new CUlogSvcDistinctMgr;
  return gDistinct;
}

BOOL CUlogSvcDistinctMgr::Init() {
  ULOG_SERVICE_LOCK();
  m_pDbMgr = CUlogContentFrmwkDbMgr::Instance();
  return REQUIRE(m_pDbMgr != NULL) ? TRUE : FALSE;
}

void CUlogSvcDistinctMgr::Signal(ChangeType type, CUlogObject* pObject,
                                 const IUlogSvcFilter* pFilter) {
  SetChangeType(type);
  Notify(pObject, pFilter);
  CUlogSvcNotify::SendRefresh();
}

// ---- Keys ----

int CUlogSvcDistinctMgr::FirstOf(const CUlogSvcFilter& f, bool personId) {
  IUlogLogList* pList = m_pDbMgr->GetUlogs(f, ULOG_DB_TABLE_DISTINCT);
  if (!REQUIRE(pList != NULL)) return 0;
  IUlogIterator<CUlog>* pIter = pList->GetIterator();
  if (!REQUIRE(pIter != NULL)) {
    pList->Release();
    return 0;
  }
  int v = -1;
  pIter->First();
  if (!pIter->IsDone()) {
    CUlog* pUlog = pIter->GetCurItem();
    v = REQUIRE(pUlog != NULL) ? (personId ? pUlog->GetPersonID() : pUlog->GetUniqueID()) : 0;
  }
  pIter->Release();
  pList->Release();
  return v;
}

void CUlogSvcDistinctMgr::CounterpartFilter(const CUlog& entry, CUlogSvcFilter& f, bool withType) {
  CUlogSvcFilterMgr* fm = CUlogSvcFilterMgr::Instance();
  auto field = [&](UlogDbField x) { return fm->GetFieldName(x, ULOG_DB_TABLE_DISTINCT); };
  const CUlogMsgLog* msg = UlogAsMsgLog(&entry);
  if (msg != nullptr && msg->GetEmailAddress()[0] != '\0') {
    f.SetFilter(field(ULOG_DB_EMAIL_ADDRESS).c_str(), msg->GetEmailAddress());
  } else if (entry.GetBasicNumber()[0] != '\0') {
    f.SetFilter(field(ULOG_DB_BASIC_NUMBER).c_str(), entry.GetBasicNumber());
  } else {
    f.SetFilter(field(ULOG_DB_NUMBER).c_str(), "");
    f.AppendFilter(field(ULOG_DB_EMAIL_ADDRESS).c_str(), "", 1);
  }
  if (withType) f.AppendFilter(field(ULOG_DB_LOG_TYPE).c_str(), entry.GetLogType(), 1);
}

int CUlogSvcDistinctMgr::__GetUniqueID(const CUlog& entry) {
  CUlogSvcFilter f;
  CounterpartFilter(entry, f, true);
  return FirstOf(f, false);
}

int CUlogSvcDistinctMgr::__GetPersonID(const CUlog& entry) {
  CUlogSvcFilter f;
  if (Linked(entry)) {
    CUlogSvcFilterMgr* fm = CUlogSvcFilterMgr::Instance();
    f.SetFilter(fm->GetFieldName(ULOG_DB_CT_INDEX, ULOG_DB_TABLE_DISTINCT).c_str(),
                entry.GetCtIndex());
    f.AppendFilter(fm->GetFieldName(ULOG_DB_STORAGE_TYPE, ULOG_DB_TABLE_DISTINCT).c_str(),
                   entry.GetStorageType(), 1);
  } else {
    CounterpartFilter(entry, f, false);
  }
  const int id = FirstOf(f, true);
  if (id != -1) return id;
  return m_pDbMgr->GetMaxPersonID(ULOG_DB_TABLE_DISTINCT) + 1;
}

// ---- Add ----

BOOL CUlogSvcDistinctMgr::Add(CUlog& entry) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  const int sortIndex = m_pDbMgr->GetMaxSortIndex(ULOG_DB_TABLE_DISTINCT) + 1;
  char basic[ULOG_NUMBER_SIZE] = "";
  CUlogSvcUtil::ExtractBasicNum(entry.GetNumber(), basic);
  entry.SetBasicNumber(basic);
  if (entry.IsTemporary()) {
    // A call in progress: no limit, no merging, no counters; the call-log
    // screens hear of it once it is over.
    CUlogSvcNotify notify;
    CUlogSvcLock hold(notify);
    entry.SetSortIndex(sortIndex);
    entry.SetHandle(ULOG_TEMP_LOG_HLOG);
    entry.SetDuplLogCount(1);
    entry.SetPersonID(__GetPersonID(entry));
    m_pDbMgr->Insert(entry, ULOG_DB_TABLE_DISTINCT);
    Signal(ULOG_CHANGE_ADD, &entry, nullptr);
    return TRUE;
  }
  CUlogSvcAccountMgr* pAccountMgr = CUlogSvcAccountMgr::Instance();
  if (!REQUIRE(pAccountMgr != NULL)) return FALSE;
  CUlogMsgLog* pMsgLog = nullptr;
  if (entry.IsTypeEqual(CUlogMsgLog())) {
    pMsgLog = UlogAsMsgLog(&entry);
    if (!REQUIRE(pMsgLog != NULL)) return FALSE;
  }
  // The contact is looked up before anything is written: the contacts
  // database commits its reads, which would commit the eviction below on its
  // own, outside the transaction of the service lock that the whole change
  // is one of.
  if (pMsgLog != nullptr && Linked(entry)) {
    CtRecord* ct = static_cast<CtRecord*>(MemAlloc(sizeof(CtRecord)));
    if (ct != nullptr &&
        CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, (ULONG)entry.GetCtIndex(),
                          (CtRecordType)entry.GetStorageType(), 0, ct) &&
        ct->defaultPhoneIndex >= 0 && ct->defaultPhoneIndex < CT_PHONE_COUNT_MAX &&
        ct->phoneInfo[ct->defaultPhoneIndex].szNumber[0] != '\0') {
      entry.SetNumber(ct->phoneInfo[ct->defaultPhoneIndex].szNumber);
      SysDebugPrintf(ULOG_DBG, "CUlogSvcDistinctMgr::Add: szNumber (%s) \n", entry.GetNumber());
      // The counterpart is the number the entry now carries.
      CUlogSvcUtil::ExtractBasicNum(entry.GetNumber(), basic);
      entry.SetBasicNumber(basic);
    }
    MemFree(ct);
  }
  if (GetCount((UlogLogType)entry.GetLogType()) >= ULOG_DISTINCT_MAX) {
    CUlogPtr<CUlog> ptr(GetFirstUlog((UlogLogType)entry.GetLogType()));
    if (!ptr.IsValidPtr()) {
      SysDebugPrintf(ULOG_DBG_FAIL, kOnAddInvalid);
      SysDebugPrintf(ULOG_DBG_FAIL, "CUlogSvcDistinctMgr::OnAdd: fail to get FirstUlog type %d.\n",
                     entry.GetLogType());
      return FALSE;
    }
    Delete(ptr->GetUniqueID());
    Signal(ULOG_CHANGE_DELETE, ptr.Get(), nullptr);
  }
  pAccountMgr->WriteCallTime(entry);
  if (pMsgLog != nullptr) pAccountMgr->WriteMsgCounter(*pMsgLog);
  entry.SetPersonID(__GetPersonID(entry));
  const int existing = __GetUniqueID(entry);
  if (existing == -1) {
    entry.SetSortIndex(sortIndex);
    entry.SetHandle(sortIndex);
    entry.SetDuplLogCount(1);
    m_pDbMgr->Insert(entry, ULOG_DB_TABLE_DISTINCT);
  } else {
    CUlogPtr<CUlog> ptr(m_pDbMgr->GetUlogByUniqueID(existing, ULOG_DB_TABLE_DISTINCT));
    if (!ptr.IsValidPtr()) {
      SysDebugPrintf(ULOG_DBG_FAIL, kOnAddInvalid);
      return FALSE;
    }
    CUlog& old = *ptr;
    const int count = old.GetDuplLogCount() + 1;
    old.SetDuplLogCount(count > ULOG_DUPL_MAX ? ULOG_DUPL_MAX : count);
    old.SetStartTime(entry.GetStartTime());
    old.SetEndTime(entry.GetEndTime());
    old.SetToolBarOn(entry.IsToolBarOn());
    old.SetSortIndex(sortIndex);
    CUlogCallLog* oc = UlogAsCallLog(&old);
    const CUlogCallLog* nc = UlogAsCallLog(&entry);
    if (oc != nullptr && nc != nullptr) {
      oc->SetCnapLog(nc->IsCnapLog());
      oc->SetVideoShareLog(nc->IsVideoShareLog());
      oc->SetCallType(nc->GetCallType());
      oc->Set2StageAliasAddress(nc->Get2StageDialingInfo()->aliasAddress);
      oc->Set2StageType(nc->Get2StageDialingInfo()->vt2StageType);
    }
    CUlogMsgLog* om = UlogAsMsgLog(&old);
    const CUlogMsgLog* nm = UlogAsMsgLog(&entry);
    if (om != nullptr && nm != nullptr) {
      om->SetMsgLogType(nm->GetMsgLogType());
      om->SetMsgLogID(nm->GetMsgLogID());
      om->SetEmailDisplayName(nm->GetEmailDisplayName());
    }
    Update(old);
    static_cast<CUlog&>(entry) = old;
  }
  Signal(ULOG_CHANGE_ADD, &entry, nullptr);
  SysDebugPrintf(ULOG_DBG, "CUlogSvcDistinctMgr::Add: id (%d) type (%d) count (%d) number (%s)\n",
                 entry.GetUniqueID(), entry.GetLogType(), entry.GetDuplLogCount(),
                 entry.GetNumber());
  return TRUE;
}

// ---- Updates ----

BOOL CUlogSvcDistinctMgr::Update(const CUlog& entry) {
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->Update(entry, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_UPDATE, const_cast<CUlog*>(&entry), nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::UpdateToolbarStatus(const CUlog& entry, int state) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->UpdateToolbarStatus(entry, state, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_TOOLBAR, const_cast<CUlog*>(&entry), nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::UpdateAllUnreadMissedStatus(int b) {
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->UpdateAllUnreadMissedStatus(b, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_ALL_UNREAD_MISSED, nullptr, nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::UpdateUnreadMissedStatusByNumber(const char* number, int b) {
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->UpdateUnreadMissedStatusByNumber(number, b, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_UNREAD_MISSED_BY_NUMBER, nullptr, nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::UpdateCallerIdPath(const char* pszOldFilePath,
                                             const char* pszNewFilePath) {
  if (!REQUIRE(pszOldFilePath != NULL) || !REQUIRE(pszNewFilePath != NULL) ||
      !REQUIRE_TEXT(AcStrlen(pszOldFilePath) > 0, "AcStrlen(pszOldFilePath)>0"))
    return FALSE;
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->UpdateCallerIdPath(pszOldFilePath, pszNewFilePath, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_CALLER_ID_PATH, nullptr, nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::UpdateCallerIdFolder(const char* pszOld, const char* pszNew) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->UpdateCallerIdFolder(pszOld, pszNew, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_CALLER_ID_FOLDER, nullptr, nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::UpdateAllPersonId(int oldId, int newId) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->UpdateAllPersonId(oldId, newId, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_PERSON_ID, nullptr, nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::DeleteCallerIdPath(const char* pszPath) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->DeleteCallerIdPath(pszPath, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_DELETE_CALLER_ID, nullptr, nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::DeleteNameByStorage(UlogStorageType storage) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->DeleteNameByStorage(storage, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_NAME_BY_STORAGE, nullptr, nullptr);
  return TRUE;
}

// ---- Voice-mail names ----

BOOL CUlogSvcDistinctMgr::__UpdateNameByVoicemail(const UlogMBDNInfo& given,
                                                  const UlogLogType* type) {
  const UlogMBDNInfo mbdn = given;
  if (Db() == nullptr) return FALSE;
  if (!mbdn.bUsed || mbdn.szAddress[0] == '\0') return FALSE;
  char basic[ULOG_NUMBER_SIZE] = "";
  UlogMailboxBasicNumber(mbdn, basic);
  char name[ULOG_NAME_SIZE] = "";
  UlogMailboxName(mbdn, name);
  CUlogSvcFilterMgr* fm = CUlogSvcFilterMgr::Instance();
  if (!REQUIRE_TEXT(fm != nullptr, "pFilterMgr != NULL")) return FALSE;
  CUlogSvcFilter f;
  f.SetFilter(fm->GetFieldName(ULOG_DB_BASIC_NUMBER, ULOG_DB_TABLE_DISTINCT).c_str(), basic);
  if (type != nullptr)
    f.AppendFilter(fm->GetFieldName(ULOG_DB_LOG_TYPE, ULOG_DB_TABLE_DISTINCT).c_str(), (int)*type,
                   1);
  IUlogLogList* pList = m_pDbMgr->GetUlogs(f, ULOG_DB_TABLE_DISTINCT);
  if (!REQUIRE(pList != NULL)) return FALSE;
  IUlogIterator<CUlog>* pIter = pList->GetIterator();
  if (!REQUIRE(pIter != NULL)) {
    pList->Release();
    return FALSE;
  }
  for (pIter->First(); !pIter->IsDone(); pIter->Next()) {
    CUlog* pUlog = pIter->GetCurItem();
    if (!REQUIRE(pUlog != NULL)) break;
    CUlogPtr<CUlog> copy(pUlog->Clone());
    if (!copy.IsValidPtr()) continue;
    copy->SetPhoneType(ULOG_PHONE_NONE);
    copy->SetCtIndex(ULOG_INVALID_CT_INDEX);
    copy->SetStorageType(ULOG_STORAGE_NONE);
    copy->SetDisplayName(name);
    copy->SetFirstLastName("");
    copy->SetLastFirstName("");
    copy->SetBasicNumber(basic);
    copy->SetCallerIdPath("");
    const BOOL done = type != nullptr
                          ? m_pDbMgr->UpdateNameByVoicemailByLogType(*copy, ULOG_DB_TABLE_DISTINCT)
                          : m_pDbMgr->UpdateNameByVoicemail(*copy, ULOG_DB_TABLE_DISTINCT);
    if (done)
      Signal(type != nullptr ? ULOG_CHANGE_VOICEMAIL_NAME_BY_TYPE : ULOG_CHANGE_VOICEMAIL_NAME,
             copy.Get(), nullptr);
  }
  pIter->Release();
  pList->Release();
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::UpdateNameByVoicemail(UlogLogType type, const UlogMBDNInfo& mbdn) {
  if (!REQUIRE_TEXT(_UlogIsValidLog(type), "_UlogIsValidLog(iLogType)")) return FALSE;
  ULOG_SERVICE_LOCK();
  return __UpdateNameByVoicemail(mbdn, &type);
}

BOOL CUlogSvcDistinctMgr::UpdateNameByVoicemail(const UlogMBDNInfo& mbdn) {
  ULOG_SERVICE_LOCK();
  return __UpdateNameByVoicemail(mbdn, nullptr);
}

// ---- Deletes ----

BOOL CUlogSvcDistinctMgr::Delete(int uniqueId) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  CUlogPtr<CUlog> ptr(m_pDbMgr->GetUlogByUniqueID(uniqueId, ULOG_DB_TABLE_DISTINCT));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL, "CUlogSvcDistinctMgr::Delete: !ptr.IsValidPtr() failed.\n");
    return FALSE;
  }
  if (m_pDbMgr->Delete(uniqueId, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_DELETE, ptr.Get(), nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::Delete(const CUlog& entry) { return Delete(entry.GetUniqueID()); }

BOOL CUlogSvcDistinctMgr::Delete(const IUlogSvcFilter& filter) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->Delete(filter, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_DELETE_BY_FILTER, nullptr, &filter);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::DeleteByBasicNumber(const char* basic) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  if (!m_pDbMgr->DeleteByBasicNumber(basic, ULOG_DB_TABLE_DISTINCT)) return TRUE;
  CUlogSvcDataSet set;
  set.SetBasicNumber(basic != nullptr ? basic : "");
  CUlogPtr<CUlog> ptr(CUlogSvcGenerator().Generate(set));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL,
                   "CUlogSvcDistinctMgr::DeleteByBasicNumber: !ptr.IsValidPtr() failed.\n");
    return FALSE;
  }
  Signal(ULOG_CHANGE_DELETE, ptr.Get(), nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::DeleteAll(UlogLogType type) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  if (!m_pDbMgr->DeleteAll(type, ULOG_DB_TABLE_DISTINCT)) return TRUE;
  CUlogSvcDataSet set;
  set.SetLogType(type);
  CUlogPtr<CUlog> ptr(CUlogSvcGenerator().Generate(set));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL, "CUlogSvcDistinctMgr::DeleteAll: !ptr.IsValidPtr() failed.\n");
    return FALSE;
  }
  Signal(ULOG_CHANGE_DELETE_ALL, ptr.Get(), nullptr);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::DeleteAll() {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  if (m_pDbMgr->DeleteAll(ULOG_DB_TABLE_DISTINCT)) Signal(ULOG_CHANGE_DELETE_ALL, nullptr, nullptr);
  return TRUE;
}

// ---- Temporary entries ----

BOOL CUlogSvcDistinctMgr::UpdateTempLog(CUlog& entry) {
  if (Db() == nullptr) return FALSE;
  entry.SetPersonID(__GetPersonID(entry));
  if (m_pDbMgr->Update(entry, ULOG_DB_TABLE_DISTINCT))
    Signal(ULOG_CHANGE_UPDATE_TEMP, &entry, nullptr);
  CUlogSvcAccountMgr* pAccountMgr = CUlogSvcAccountMgr::Instance();
  if (REQUIRE(pAccountMgr != NULL)) pAccountMgr->WriteCallTime(entry);
  return TRUE;
}

BOOL CUlogSvcDistinctMgr::UpdateTempPrevLogByUlogInfo(const UlogInfo& info) {
  ULOG_SERVICE_LOCK();
  CUlogPtr<CUlog> ptr(CUlogSvcGenerator().Generate(info));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL,
                   "CUlogSvcDistinctMgr::UpdateTempPrevLogByUlogInfo: !ptr.IsValidPtr() failed.\n");
    return FALSE;
  }
  return UpdateTempLog(*ptr);
}

BOOL CUlogSvcDistinctMgr::IsVT2StageDailedLog(const CUlog& entry) {
  const CUlogCallLog* pCallLog = UlogAsCallLog(&entry);
  if (!REQUIRE(pCallLog != NULL)) return FALSE;
  const TapiVT2StageDialingInfo* i = pCallLog->Get2StageDialingInfo();
  return i->aliasAddress[0] != '\0' && i->vt2StageType >= TAPI_ADDRESS_TYPE_EMAIL &&
                 i->vt2StageType <= TAPI_ADDRESS_TYPE_H323
             ? TRUE
             : FALSE;
}

// ---- Updates of all matching entries ----

BOOL CUlogSvcDistinctMgr::__UpdateAllByUlogInfo(IUlogLogList* pList, int mask, const UlogInfo& info,
                                                int last) {
  if (!REQUIRE(pList != NULL)) return FALSE;
  IUlogIterator<CUlog>* pIter = pList->GetIterator();
  if (!REQUIRE(pIter != NULL)) {
    pList->Release();
    return FALSE;
  }
  BOOL result = TRUE;
  // The record's number may lack its terminator: it is cut at its field.
  char number[sizeof info.szNumber + 1];
  UlogTextOfField(number, sizeof number, info.szNumber, sizeof info.szNumber);
  for (pIter->First(); !pIter->IsDone(); pIter->Next()) {
    CUlog* pUlog = pIter->GetCurItem();
    if (!REQUIRE(pUlog != NULL)) break;
    const bool vt2 = pUlog->IsTypeEqual(CUlogCallLog()) && IsVT2StageDailedLog(*pUlog);
    bool match;
    if (vt2)
      match = std::strncmp(UlogAsCallLog(pUlog)->Get2StageDialingInfo()->aliasAddress,
                           info.vt2StageInfo.aliasAddress, ULOG_ALIAS_SIZE) == 0;
    else
      match = CUlogSvcUtil::StrCmp(pUlog->GetNumber(), number) != 0;
    if (!match) continue;
    UlogInfo r;
    pUlog->Convert2UlogInfo(r);
    if (mask & ULOG_UPDATE_PHONE_TYPE) r.iPhoneType = info.iPhoneType;
    if (mask & ULOG_UPDATE_STORAGE_TYPE) r.iStorageType = info.iStorageType;
    if ((mask & ULOG_UPDATE_SN_COUNT) && last == 0) r.nSnCount = info.nSnCount;
    if (mask & ULOG_UPDATE_NAME) std::memcpy(r.szName, info.szName, sizeof r.szName);
    if (mask & ULOG_UPDATE_CT_INDEX) r.nCtIndex = info.nCtIndex;
    if (mask & ULOG_UPDATE_CALLER_ID)
      std::memcpy(r.szCallerIdPath, info.szCallerIdPath, sizeof r.szCallerIdPath);
    if (mask & ULOG_UPDATE_ALIAS_ADDRESS)
      std::memcpy(r.vt2StageInfo.aliasAddress, info.vt2StageInfo.aliasAddress,
                  sizeof r.vt2StageInfo.aliasAddress);
    if (mask & ULOG_UPDATE_TIME) {
      r.tmStart = info.tmStart;
      r.tmEnd = info.tmEnd;
      r.tmWiFiTotal = info.tmWiFiTotal;
      r.tmGsmTotal = info.tmGsmTotal;
    }
    if (mask & ULOG_UPDATE_CALL_TYPE) r.iCallType = info.iCallType;
    if ((mask & ULOG_UPDATE_VIDEO_SHARE) && info.bVideoShare) r.bVideoShare = TRUE;
    if (mask & ULOG_UPDATE_SN_DB_LAST_INDEX) r.nSnDbLastIndex = info.nSnDbLastIndex;
    CUlogPtr<CUlog> ptr(CUlogSvcGenerator().Generate(r));
    if (!ptr.IsValidPtr()) {
      SysDebugPrintf(ULOG_DBG_FAIL,
                     "CUlogSvcDistinctMgr::__UpdateAllByUlogInfo: !ptr.IsValidPtr() failed.\n");
      result = FALSE;
      break;
    }
    if (last == 0) Update(*ptr);
  }
  pIter->Release();
  pList->Release();
  return result;
}

BOOL CUlogSvcDistinctMgr::UpdateAllByUlogInfo(UlogLogType type, int iUpdateType,
                                              const UlogInfo& info, int last) {
  if (!REQUIRE_TEXT(_UlogIsValidLog(type), "_UlogIsValidLog(iLogType)")) return FALSE;
  if (!REQUIRE(iUpdateType != ULOG_UPDATE_NONE)) return FALSE;
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  return __UpdateAllByUlogInfo(m_pDbMgr->GetAllUlog(type, ULOG_DB_TABLE_DISTINCT), iUpdateType,
                               info, last);
}

BOOL CUlogSvcDistinctMgr::UpdateAllByUlogInfo(int iUpdateType, const UlogInfo& info) {
  ULOG_SERVICE_LOCK();
  if (Db() == nullptr) return FALSE;
  return __UpdateAllByUlogInfo(m_pDbMgr->GetAllUlog(ULOG_DB_TABLE_DISTINCT), iUpdateType, info, 0);
}
