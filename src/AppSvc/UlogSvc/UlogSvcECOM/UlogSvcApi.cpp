// The log's flat functions (see UlogSvcApi.h).
//
// An iterator handed out as a handle keeps the list it walks: the two are
// released together when the handle is.
//
// Relies on the two managers, the filters, the log lists and the entry
// generator.
#include "UlogSvcApi.h"

#include "AcString.h"
#include "UlogFieldCopy.h"
#include "UlogSvcDistinctMgr.h"
#include "UlogSvcDuplMgr.h"

namespace {

IUlogSvcDistinctMgr* Distinct() { return IUlogSvcDistinctMgr::Instance(); }
IUlogSvcDuplMgr* Dupl() { return IUlogSvcDuplMgr::Instance(); }

// Walks a list (taken over) entry by entry; FALSE when it or an entry is
// missing. The list and its iterator are released.
template <typename Fn>
BOOL EachEntry(IUlogLogList* pList, Fn fn) {
  if (!REQUIRE(pList != NULL)) return FALSE;
  IUlogIterator<CUlog>* pIter = pList->GetIterator();
  if (!REQUIRE(pIter != NULL)) {
    pList->Release();
    return FALSE;
  }
  BOOL ok = TRUE;
  int i = 0;
  for (pIter->First(); !pIter->IsDone(); pIter->Next(), i++) {
    CUlog* pUlog = pIter->GetCurItem();
    if (!REQUIRE(pUlog != NULL)) {
      ok = FALSE;
      break;
    }
    if (!fn(*pUlog, i)) break;
  }
  pIter->Release();
  pList->Release();
  return ok;
}

BOOL IntoRecords(IUlogLogList* pList, UlogInfo* pRecords, int* pCount = nullptr) {
  int n = 0;
  BOOL ok = EachEntry(pList, [&](CUlog& e, int i) {
    e.Convert2UlogInfo(pRecords[i]);
    n = i + 1;
    return true;
  });
  if (pCount != nullptr) *pCount = n;
  return ok;
}

// An iterator that owns the list it walks.
class COwningIterator : public IUlogIterator<CUlog>, public CUlogObject {
 public:
  COwningIterator(IUlogLogList* list, IUlogIterator<CUlog>* iter) : m_list(list), m_iter(iter) {}
  void First() override { m_iter->First(); }
  BOOL Move(int index) override { return m_iter->Move(index); }
  void Prev() override { m_iter->Prev(); }
  void Next() override { m_iter->Next(); }
  BOOL IsDone() const override { return m_iter->IsDone(); }
  CUlog* GetCurItem() const override { return m_iter->GetCurItem(); }
  void Release() override {
    m_iter->Release();
    m_list->Release();
    delete this;
  }

 private:
  IUlogLogList* m_list;
  IUlogIterator<CUlog>* m_iter;
};

HULOGITERATOR Handle(IUlogLogList* pList) {
  if (!REQUIRE(pList != NULL)) return 0;
  IUlogIterator<CUlog>* pIter = pList->GetIterator();
  if (!REQUIRE(pIter != NULL)) {
    pList->Release();
    return 0;
  }
  COwningIterator* owning = new COwningIterator(pList, pIter);
  if (owning == nullptr) {
    pIter->Release();
    pList->Release();
    return 0;
  }
  const HULOGITERATOR hIterator = CUlogSvcIteratorAdapter::Instance()->Register(owning);
  if (!REQUIRE(hIterator != INVALID_HOBJ)) {
    owning->Release();
    return -1;
  }
  return hIterator;
}

// A filter on the given table's fields: (field, value) pairs joined by "and".
bool Filter(CUlogSvcFilter& f, UlogDbTableType table,
            std::initializer_list<std::pair<UlogDbField, int>> terms) {
  CUlogSvcFilterMgr* pFilterMgr = CUlogSvcFilterMgr::Instance();
  if (!REQUIRE(pFilterMgr != NULL)) return false;
  for (const auto& t : terms)
    f.AppendFilter(pFilterMgr->GetFieldName(t.first, table).c_str(), t.second, 1);
  return true;
}

BOOL IntoRecord(CUlog* p, UlogInfo* pUlogInfo, const char* failLine) {
  CUlogPtr<CUlog> ptr(p);
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL, "%s", failLine);
    return FALSE;
  }
  ptr->Convert2UlogInfo(*pUlogInfo);
  return TRUE;
}

bool PathArgs(const char* a, const char* b, const char* aText, const char* bText,
              const char* lenText) {
  return REQUIRE_TEXT(a != nullptr, aText) &&
         (bText == nullptr || REQUIRE_TEXT(b != nullptr, bText)) &&
         REQUIRE_TEXT(AcStrlen(a) > 0, lenText);
}

}  // namespace

// ---- Condensed view ----

BOOL UlogAddCallLog(UlogLogType, UlogInfo* pUlogInfo) {
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  CUlogPtr<CUlog> ptr(CUlogSvcGenerator().Generate(*pUlogInfo));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL, "UlogAddCallLog: !ptr.IsValidPtr() failed.\n");
    return FALSE;
  }
  Distinct()->Add(*ptr);
  ptr->Convert2UlogInfo(*pUlogInfo);
  return TRUE;
}

BOOL UlogUpdateCallLog(UlogInfo* pUlogInfo) {
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  CUlogPtr<CUlog> ptr(CUlogSvcGenerator().Generate(*pUlogInfo));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL, "UlogUpdateCallLog: !ptr.IsValidPtr() failed.\n");
    return FALSE;
  }
  return Distinct()->Update(*ptr);
}

BOOL UlogUpdateTempPrevLog(UlogInfo* pUlogInfo) {
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  return Distinct()->UpdateTempPrevLogByUlogInfo(*pUlogInfo);
}

BOOL UlogSetAllCallLogInfo(int iUpdateType, UlogInfo* pUlogInfo) {
  if (!REQUIRE(iUpdateType != ULOG_UPDATE_NONE)) return FALSE;
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  return Distinct()->UpdateAllByUlogInfo(iUpdateType, *pUlogInfo);
}

BOOL UlogSetCallLogInfo(UlogLogType, int, int, UlogInfo* pUlogInfo) {
  return REQUIRE(pUlogInfo != NULL) ? TRUE : FALSE;
}

BOOL UlogDeleteCallLog(UlogLogType, HULOG) { return TRUE; }
BOOL UlogGetCallLogInfo(UlogLogType, HULOG, UlogInfo*) { return TRUE; }
BOOL UlogIsVT2StageDailedLog(UlogInfo*) { return TRUE; }

BOOL UlogDeleteAllCallLogByType(UlogLogType type) { return Distinct()->DeleteAll(type); }
BOOL UlogDeleteAllCallLog() { return Distinct()->DeleteAll(); }

BOOL UlogGetCallLogCount(UlogLogType type, int* pCount) {
  if (!REQUIRE(pCount != NULL)) return FALSE;
  *pCount = Distinct()->GetCount(type);
  return TRUE;
}

int UlogGetCallLogCountEx(UlogLogType type) { return Distinct()->GetCount(type); }

BOOL UlogGetToolbarOnLogCount(UlogLogType type, int* pCount) {
  if (!REQUIRE(pCount != NULL)) return FALSE;
  CUlogSvcFilter f;
  if (!Filter(f, ULOG_DB_TABLE_DISTINCT, {{ULOG_DB_LOG_TYPE, type}})) return FALSE;
  *pCount = Distinct()->GetCount(f);
  return TRUE;
}

BOOL UlogGetCallLogHLogList(UlogLogType type, HULOG* pHandles, int max) {
  if (!REQUIRE(pHandles != NULL)) return FALSE;
  return EachEntry(Distinct()->GetAllUlog(type), [&](CUlog& e, int i) {
    if (i >= max) return false;
    pHandles[i] = e.GetHandle();
    return true;
  });
}

BOOL UlogGetAllCallLogInfo(UlogLogType type, UlogInfo* pRecords) {
  if (!REQUIRE(pRecords != NULL)) return FALSE;
  return IntoRecords(Distinct()->GetAllUlog(type), pRecords);
}

BOOL UlogGetCallLogInfoByUniqueID(int id, UlogInfo* pUlogInfo) {
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  return IntoRecord(Distinct()->GetUlogByUniqueID(id), pUlogInfo,
                    "UlogGetCallLogInfoByUniqueID: !ptr.IsValidPtr() failed.\n");
}

BOOL UlogGetCallLogInfoByNumber(UlogLogType type, UlogInfo* pUlogInfo) {
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  char number[ULOG_NUMBER_SIZE];
  UlogTextOfField(number, sizeof number, pUlogInfo->szNumber, sizeof pUlogInfo->szNumber);
  return IntoRecord(Distinct()->GetUlogByNumber(type, number), pUlogInfo,
                    "UlogGetCallLogInfoByNumber: !ptr.IsValidPtr() failed.\n");
}

BOOL UlogGetFirstCallLogByType(UlogLogType type, UlogInfo* pUlogInfo) {
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  return IntoRecord(Distinct()->GetFirstUlog(type), pUlogInfo,
                    "UlogGetFirstCallLogByType: !ptr.IsValidPtr() failed.\n");
}

BOOL UlogGetLastCallLogByType(UlogLogType type, UlogInfo* pUlogInfo) {
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  return IntoRecord(Distinct()->GetLastUlog(type), pUlogInfo,
                    "UlogGetLastCallLogByType: !ptr.IsValidPtr() failed.\n");
}

BOOL UlogGetFirstCallLog(UlogInfo* pUlogInfo) {
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  return IntoRecord(Distinct()->GetFirstUlog(), pUlogInfo,
                    "UlogGetFirstCallLog: !ptr.IsValidPtr() failed.\n");
}

BOOL UlogGetLastCallLog(UlogInfo* pUlogInfo) {
  if (!REQUIRE(pUlogInfo != NULL)) return FALSE;
  return IntoRecord(Distinct()->GetLastUlog(), pUlogInfo,
                    "UlogGetLastCallLog: !ptr.IsValidPtr() failed.\n");
}

BOOL UlogSearchCallLogInfo(const char* pszSearchNumber, int* pCount, UlogInfo* pRecords) {
  if (!REQUIRE(pszSearchNumber != NULL)) return FALSE;
  if (!REQUIRE(pCount != NULL) || !REQUIRE(pRecords != NULL)) return FALSE;
  return IntoRecords(Distinct()->GetAllUlogByLikeNumber(pszSearchNumber), pRecords, pCount);
}

BOOL UlogGetUnreadMissedCallLog(UlogInfo* pUnreadMissedLog, int max) {
  if (!REQUIRE(pUnreadMissedLog != NULL)) return FALSE;
  CUlogSvcFilter f;
  if (!Filter(f, ULOG_DB_TABLE_DISTINCT, {{ULOG_DB_IS_TOOLBAR_ON, 1}})) return FALSE;
  return EachEntry(Distinct()->GetUlogs(f), [&](CUlog& e, int i) {
    if (i >= max) return false;
    e.Convert2UlogInfo(pUnreadMissedLog[i]);
    return true;
  });
}

int UlogGetUnreadTotalMissedCount() {
  CUlogSvcFilter f;
  if (!Filter(f, ULOG_DB_TABLE_DISTINCT, {{ULOG_DB_LOG_TYPE, ULOG_LOG_MISSED}})) return 0;
  return Distinct()->GetCount(f);
}

int UlogGetUnreadMissedLogCount() { return UlogGetUnreadTotalMissedCount(); }

BOOL UlogSetAllUnreadMissedStatus(int b) { return Distinct()->UpdateAllUnreadMissedStatus(b); }

BOOL UlogSetUnreadMissedStatusByNumber(const char* number, int b) {
  if (!REQUIRE(number != NULL)) return FALSE;
  return Distinct()->UpdateUnreadMissedStatusByNumber(number, b);
}

BOOL UlogUpdateCallerId(const char* pszOldFilePath, const char* pszNewFilePath) {
  if (!PathArgs(pszOldFilePath, pszNewFilePath, "pszOldFilePath != NULL", "pszNewFilePath != NULL",
                "AcStrlen(pszOldFilePath)>0"))
    return FALSE;
  return Distinct()->UpdateCallerIdPath(pszOldFilePath, pszNewFilePath);
}

BOOL UlogDeleteCallerId(const char* pszOldFilePath) {
  if (!PathArgs(pszOldFilePath, nullptr, "pszOldFilePath != NULL", nullptr,
                "AcStrlen(pszOldFilePath)>0"))
    return FALSE;
  return Distinct()->DeleteCallerIdPath(pszOldFilePath);
}

BOOL UlogUpdateCallerIdFolderName(const char* pszOldFolderName, const char* pszNewFolderName) {
  if (!PathArgs(pszOldFolderName, pszNewFolderName, "pszOldFolderName != NULL",
                "pszNewFolderName != NULL", "AcStrlen(pszOldFolderName)>0"))
    return FALSE;
  return Distinct()->UpdateCallerIdFolder(pszOldFolderName, pszNewFolderName);
}

BOOL UlogUpdateCallLogNameByVoicemail(const UlogMBDNInfo* pMbdnInfo) {
  if (!REQUIRE(pMbdnInfo != NULL)) return FALSE;
  return Distinct()->UpdateNameByVoicemail(*pMbdnInfo);
}

BOOL UlogDeleteAllCallLogNameByStorage(UlogStorageType storage) {
  return Distinct()->DeleteNameByStorage(storage);
}

HULOGITERATOR UlogGetAllLogInfo() { return Handle(Distinct()->GetAllUlog()); }
HULOGITERATOR UlogGetAllLogInfoByType(UlogLogType type) {
  return Handle(Distinct()->GetAllUlog(type));
}
HULOGITERATOR UlogGetMaxLogInfo(UlogDbField field) { return Handle(Distinct()->GetMax(field)); }
HULOGITERATOR UlogGetMinLogInfo(UlogDbField field) { return Handle(Distinct()->GetMin(field)); }
int UlogGetIndex(int id) { return Distinct()->GetIndex(id); }
double UlogGetSum(UlogDbField field) { return Distinct()->GetSum(field); }
double UlogGetAverage(UlogDbField field) { return Distinct()->GetAverage(field); }
BOOL UlogSetFilter(const char* text) { return Distinct()->SetFilter(text); }
BOOL UlogSetOrder(UlogDbField first, const char* firstOrder, UlogDbField second,
                  const char* secondOrder) {
  return Distinct()->SetOrder(first, firstOrder, second, secondOrder);
}

// ---- Full history ----

BOOL UlogDeleteDuplLog() { return TRUE; }

BOOL UlogDeleteDuplLogByUniqueID(UlogLogType, int id) {
  CUlogPtr<CUlog> ptr(Dupl()->GetUlogByUniqueID(id));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL, "UlogDeleteDuplLogByUniqueID: !ptr.IsValidPtr() failed.\n");
    return FALSE;
  }
  return Dupl()->Delete(*ptr);
}

BOOL UlogExistRecordByUniqueID(UlogLogType, int id) { return Dupl()->IsThereUlogByUniqueID(id); }

BOOL UlogDeleteAllDuplLogByParentHandle(UlogLogType type, int parent) {
  CUlogSvcFilter f;
  if (!Filter(f, ULOG_DB_TABLE_DUPL, {{ULOG_DB_LOG_TYPE, type}, {ULOG_DB_PARENT_ID, parent}}))
    return FALSE;
  return Dupl()->Delete(f);
}

int UlogGetDuplLogCountByParentHandle(UlogLogType type, int parent) {
  CUlogSvcFilter f;
  if (!Filter(f, ULOG_DB_TABLE_DUPL, {{ULOG_DB_LOG_TYPE, type}, {ULOG_DB_PARENT_ID, parent}}))
    return 0;
  return Dupl()->GetCount(f);
}

BOOL UlogGetAllDuplLogByParentHandle(UlogLogType type, int parent, UlogInfo* pRecords) {
  if (!REQUIRE(pRecords != NULL)) return FALSE;
  CUlogSvcFilter f;
  if (!Filter(f, ULOG_DB_TABLE_DUPL, {{ULOG_DB_LOG_TYPE, type}, {ULOG_DB_PARENT_ID, parent}}))
    return FALSE;
  return IntoRecords(Dupl()->GetUlogs(f), pRecords);
}

BOOL UlogGetDuplLogToolbarOnCountByParentHandle(UlogLogType type, int parent, int* pCount) {
  if (!REQUIRE(pCount != NULL)) return FALSE;
  CUlogSvcFilter f;
  if (!Filter(f, ULOG_DB_TABLE_DUPL,
              {{ULOG_DB_LOG_TYPE, type}, {ULOG_DB_IS_TOOLBAR_ON, 1}, {ULOG_DB_PARENT_ID, parent}}))
    return FALSE;
  *pCount = Dupl()->GetCount(f);
  return TRUE;
}

BOOL UlogGetDuplLogToolbarOnCount(UlogLogType type, int* pCount) {
  if (!REQUIRE(pCount != NULL)) return FALSE;
  CUlogSvcFilter f;
  if (!Filter(f, ULOG_DB_TABLE_DUPL, {{ULOG_DB_LOG_TYPE, type}, {ULOG_DB_IS_TOOLBAR_ON, 1}}))
    return FALSE;
  *pCount = Dupl()->GetCount(f);
  return TRUE;
}

HULOGITERATOR UlogGetDuplAllLogInfo() { return Handle(Dupl()->GetAllUlog()); }
HULOGITERATOR UlogGetDuplAllLogInfoByType(UlogLogType type) {
  return Handle(Dupl()->GetAllUlog(type));
}
HULOGITERATOR UlogGetDuplMaxLogInfo(UlogDbField field) { return Handle(Dupl()->GetMax(field)); }
HULOGITERATOR UlogGetDuplMinLogInfo(UlogDbField field) { return Handle(Dupl()->GetMin(field)); }
int UlogGetDuplIndex(int id) { return Dupl()->GetIndex(id); }
double UlogGetDuplSum(UlogDbField field) { return Dupl()->GetSum(field); }
double UlogGetDuplAverage(UlogDbField field) { return Dupl()->GetAverage(field); }
BOOL UlogSetDuplFilter(const char* text) { return Dupl()->SetFilter(text); }
BOOL UlogSetDuplOrder(UlogDbField first, const char* firstOrder, UlogDbField second,
                      const char* secondOrder) {
  return Dupl()->SetOrder(first, firstOrder, second, secondOrder);
}
