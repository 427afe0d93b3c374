// The interface common to the two log managers (IUlogSvcLogMgr): the
// distinct manager of the condensed view and the duplicate manager of the
// full history. The reads pass through to the database manager for the
// manager's own table; they are written once here (TUlogSvcLogMgrReads),
// under the service lock, for both managers.
//
// Relies on the database manager, the filters and the log lists.
#pragma once

#include "UlogDbMgr.h"
#include "UlogSvcLock.h"

class IUlogSvcLogMgr {
 public:
  virtual ~IUlogSvcLogMgr() = default;
  virtual BOOL Init() = 0;
  virtual BOOL Exit() = 0;
  virtual BOOL Add(CUlog& entry) = 0;
  virtual BOOL Update(const CUlog& entry) = 0;
  virtual BOOL Update(const IUlogSvcFilter& filter) = 0;
  virtual BOOL UpdateNameByVoicemail(UlogLogType type, const UlogMBDNInfo& mbdn) = 0;
  virtual BOOL UpdateNameByVoicemail(const UlogMBDNInfo& mbdn) = 0;
  virtual BOOL UpdateToolbarStatus(const CUlog& entry, int state) = 0;
  virtual BOOL UpdateAllUnreadMissedStatus(int b) = 0;
  virtual BOOL UpdateUnreadMissedStatusByNumber(const char* number, int b) = 0;
  virtual BOOL UpdateCallerIdPath(const char* pszOldFilePath, const char* pszNewFilePath) = 0;
  virtual BOOL UpdateAllPersonId(int oldId, int newId) = 0;
  virtual BOOL UpdateCallerIdFolder(const char* pszOld, const char* pszNew) = 0;
  virtual BOOL DeleteCallerIdPath(const char* pszPath) = 0;
  virtual BOOL DeleteNameByStorage(UlogStorageType storage) = 0;
  virtual BOOL Delete(const CUlog& entry) = 0;
  virtual BOOL Delete(int uniqueId) = 0;
  virtual BOOL Delete(const IUlogSvcFilter& filter) = 0;
  virtual BOOL DeleteByBasicNumber(const char* basic) = 0;
  virtual BOOL DeleteAll(UlogLogType type) = 0;
  virtual BOOL DeleteAll() = 0;
  virtual CUlog* GetFirstUlog(UlogLogType type) = 0;
  virtual CUlog* GetLastUlog(UlogLogType type) = 0;
  virtual CUlog* GetFirstUlog() = 0;
  virtual CUlog* GetLastUlog() = 0;
  virtual CUlog* GetUlogByUniqueID(int id) = 0;
  virtual CUlog* GetUlogByNumber(UlogLogType type, const char* number) = 0;
  virtual IUlogLogList* GetUlogs(const IUlogSvcFilter& filter) = 0;
  virtual IUlogLogList* GetAllUlog(UlogLogType type) = 0;
  virtual IUlogLogList* GetAllUlog() = 0;
  virtual IUlogLogList* GetAllUlogByLikeNumber(const char* text) = 0;
  virtual IUlogLogList* GetUlogs(const IUlogSvcFilter& filter, int start, int count) = 0;
  virtual IUlogLogList* GetUlogs(int start, int count) = 0;
  virtual IUlogLogList* GetUlogs(UlogLogType type, int start, int count) = 0;
  virtual IUlogLogList* GetUlogsByPerson(int start, int count) = 0;
  virtual IUlogLogList* GetCallLogsByPerson(int start, int count) = 0;
  virtual IUlogLogList* GetMsgLogsByPerson(int start, int count) = 0;
  virtual IUlogLogList* GetAllUlogByPerson() = 0;
  virtual IUlogLogList* GetAllUlogOnlyNumber() = 0;
  virtual int GetIndex(int uniqueId) = 0;
  virtual double GetSum(UlogDbField field) = 0;
  virtual double GetAverage(UlogDbField field) = 0;
  virtual IUlogLogList* GetMax(UlogDbField field) = 0;
  virtual IUlogLogList* GetMin(UlogDbField field) = 0;
  virtual int GetCount(UlogLogType type) = 0;
  virtual int GetCount() = 0;
  virtual int GetCount(const IUlogSvcFilter& filter) = 0;
  virtual int GetCountAllUlogByPerson() = 0;
  virtual BOOL SetFilter(const char* text) = 0;
  virtual BOOL SetOrder(UlogDbField first, const char* firstOrder, UlogDbField second,
                        const char* secondOrder) = 0;
  virtual BOOL IsThereUlogByUniqueID(int id) = 0;
};

// The reads of a manager over its table kTable (and the database manager
// it keeps); without a database manager each reports "m_pDbMgr != NULL"
// and gives its failure value.
template <typename I, UlogDbTableType kTable>
class TUlogSvcLogMgrReads : public I {
 public:
  CUlog* GetFirstUlog(UlogLogType type) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetFirstUlog(type, kTable) : nullptr;
  }
  CUlog* GetLastUlog(UlogLogType type) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetLastUlog(type, kTable) : nullptr;
  }
  CUlog* GetFirstUlog() override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetFirstUlog(kTable) : nullptr;
  }
  CUlog* GetLastUlog() override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetLastUlog(kTable) : nullptr;
  }
  CUlog* GetUlogByUniqueID(int id) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetUlogByUniqueID(id, kTable) : nullptr;
  }
  CUlog* GetUlogByNumber(UlogLogType type, const char* number) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetUlogByNumber(type, number, kTable) : nullptr;
  }
  IUlogLogList* GetUlogs(const IUlogSvcFilter& filter) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetUlogs(filter, kTable) : nullptr;
  }
  IUlogLogList* GetAllUlog(UlogLogType type) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetAllUlog(type, kTable) : nullptr;
  }
  IUlogLogList* GetAllUlog() override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetAllUlog(kTable) : nullptr;
  }
  IUlogLogList* GetAllUlogByLikeNumber(const char* pszLikeNumber) override {
    if (!REQUIRE(pszLikeNumber != NULL)) return nullptr;
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetAllUlogByLikeNumber(pszLikeNumber, kTable) : nullptr;
  }
  IUlogLogList* GetUlogs(const IUlogSvcFilter& filter, int start, int count) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetUlogs(filter, start, count, kTable) : nullptr;
  }
  IUlogLogList* GetUlogs(int start, int count) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetUlogs(start, count, kTable) : nullptr;
  }
  IUlogLogList* GetUlogs(UlogLogType type, int start, int count) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetUlogs(type, start, count, kTable) : nullptr;
  }
  IUlogLogList* GetUlogsByPerson(int start, int count) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetUlogsByPerson(start, count, kTable) : nullptr;
  }
  IUlogLogList* GetCallLogsByPerson(int start, int count) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetCallLogsByPerson(start, count, kTable) : nullptr;
  }
  IUlogLogList* GetMsgLogsByPerson(int start, int count) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetMsgLogsByPerson(start, count, kTable) : nullptr;
  }
  IUlogLogList* GetAllUlogByPerson() override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetAllUlogByPerson(kTable) : nullptr;
  }
  IUlogLogList* GetAllUlogOnlyNumber() override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetAllUlogOnlyNumber(kTable) : nullptr;
  }
  // Position (from 0) of the entry in GetAllUlog(), -1 when absent.
  int GetIndex(int uniqueId) override {
    ULOG_SERVICE_LOCK();
    IUlogLogList* pList = GetAllUlog();
    if (!REQUIRE(pList != NULL)) return 0;
    IUlogIterator<CUlog>* pIter = pList->GetIterator();
    if (!REQUIRE(pIter != NULL)) {
      pList->Release();
      return 0;
    }
    int index = -1, i = 0;
    for (pIter->First(); !pIter->IsDone(); pIter->Next(), i++) {
      CUlog* pUlog = pIter->GetCurItem();
      if (!REQUIRE(pUlog != NULL)) {
        index = 0;
        break;
      }
      if (pUlog->GetUniqueID() == uniqueId) {
        index = i;
        break;
      }
    }
    pIter->Release();
    pList->Release();
    return index;
  }
  double GetSum(UlogDbField field) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetSum(field, kTable) : 0;
  }
  double GetAverage(UlogDbField field) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetAverage(field, kTable) : 0;
  }
  IUlogLogList* GetMax(UlogDbField field) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetMax(field, kTable) : nullptr;
  }
  IUlogLogList* GetMin(UlogDbField field) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetMin(field, kTable) : nullptr;
  }
  int GetCount(UlogLogType type) override {
    ULOG_SERVICE_LOCK();
    if (Db() == nullptr) return 0;
    CUlogSvcFilterMgr* pFilterMgr = CUlogSvcFilterMgr::Instance();
    if (!REQUIRE(pFilterMgr != NULL)) return 0;
    CUlogSvcFilter f;
    f.SetFilter(pFilterMgr->GetFieldName(ULOG_DB_LOG_TYPE, kTable).c_str(), (int)type);
    return m_pDbMgr->GetCount(f, kTable);
  }
  int GetCount() override {
    ULOG_SERVICE_LOCK();
    if (Db() == nullptr) return 0;
    CUlogSvcFilterMgr* pFilterMgr = CUlogSvcFilterMgr::Instance();
    if (!REQUIRE(pFilterMgr != NULL)) return 0;
    return m_pDbMgr->GetCount(CUlogSvcFilter(), kTable);
  }
  int GetCount(const IUlogSvcFilter& filter) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetCount(filter, kTable) : 0;
  }
  int GetCountAllUlogByPerson() override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->GetCountAllUlogByPerson(kTable) : 0;
  }
  BOOL SetFilter(const char* text) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->SetFilter(text, kTable) : FALSE;
  }
  BOOL SetOrder(UlogDbField first, const char* firstOrder, UlogDbField second,
                const char* secondOrder) override {
    ULOG_SERVICE_LOCK();
    return Db() != nullptr ? m_pDbMgr->SetOrder(first, firstOrder, second, secondOrder, kTable)
                           : FALSE;
  }
  BOOL IsThereUlogByUniqueID(int id) override {
    CUlogPtr<CUlog> ptr(GetUlogByUniqueID(id));
    return ptr.IsValidPtr();
  }

 protected:
  // The database manager, reported when missing.
  IUlogDbMgr* Db() const {
    REQUIRE(m_pDbMgr != NULL);
    return m_pDbMgr;
  }
  IUlogDbMgr* m_pDbMgr = nullptr;
};
