// The duplicate manager (CUlogSvcDuplMgr): the full history of the log,
// "UlogDuplDbTable", every call and message an entry of its own under the
// condensed entry it was merged into (its parent id is that entry's unique
// id). It is fed and kept in step by the observer it attaches to the
// distinct manager; its own operations announce nothing.
//
// Every operation takes the service lock, except Exit.
//
// Relies on the database manager, the filters, the distinct manager's
// subject and the number toolbox.
#pragma once

#include "UlogSvcLogMgr.h"
#include "UlogSvcSubject.h"

class IUlogSvcDuplMgr : public IUlogSvcLogMgr {
 public:
  static IUlogSvcDuplMgr* Instance();
};

class CUlogSvcDuplMgr : public TUlogSvcLogMgrReads<IUlogSvcDuplMgr, ULOG_DB_TABLE_DUPL>,
                        public CUlogObject {
 public:
  static CUlogSvcDuplMgr* Instance();

  BOOL Init() override;
  BOOL Exit() override;
  BOOL Add(CUlog& entry) override;
  BOOL Update(const CUlog& entry) override;
  BOOL Update(const IUlogSvcFilter&) override { return TRUE; }
  BOOL UpdateNameByVoicemail(UlogLogType type, const UlogMBDNInfo& mbdn) override;
  BOOL UpdateNameByVoicemail(const UlogMBDNInfo& mbdn) override;
  BOOL UpdateToolbarStatus(const CUlog& entry, int state) override;
  BOOL UpdateAllUnreadMissedStatus(int b) override;
  BOOL UpdateUnreadMissedStatusByNumber(const char* number, int b) override;
  BOOL UpdateCallerIdPath(const char* pszOldFilePath, const char* pszNewFilePath) override;
  BOOL UpdateAllPersonId(int oldId, int newId) override;
  BOOL UpdateCallerIdFolder(const char* pszOld, const char* pszNew) override;
  BOOL DeleteCallerIdPath(const char* pszPath) override;
  BOOL DeleteNameByStorage(UlogStorageType storage) override;
  BOOL Delete(const CUlog& entry) override;
  BOOL Delete(int uniqueId) override;
  BOOL Delete(const IUlogSvcFilter& filter) override;
  BOOL DeleteByBasicNumber(const char* basic) override;
  BOOL DeleteAll(UlogLogType type) override;
  BOOL DeleteAll() override;

 private:
  BOOL __UpdateNameByVoicemail(const UlogMBDNInfo& mbdn, const UlogLogType* type);

  CUlogSvcDistinctMgrObserver* m_pObserver = nullptr;
};
