// The one interface through which the log managers reach their tables
// (IUlogDbMgr), and its base implementation (CUlogDbMgr) with the table
// map, the start-up, the windowed reads, the per-person reads and the
// person-id rewrite. Every operation names its table with a
// UlogDbTableType. The pure operations are the concrete manager's
// (UlogContentFrmwkDbMgr.h).
//
// Entries returned are new objects owned by the caller; lists are new log
// lists the caller releases. Used only under the service lock; every read
// ends the SQL layer's current result before it returns.
//
// Relies on the tables, the filters, the log lists and the entry
// generator.
#pragma once

#include "UlogDB.h"
#include "UlogList.h"
#include "UlogSvcFilter.h"

typedef IUlogList<CUlog> IUlogLogList;

class IUlogDbMgr {
 public:
  virtual ~IUlogDbMgr() = default;
  virtual BOOL Init() = 0;
  virtual BOOL CreateDB() = 0;
  virtual const char* GetTableName(UlogDbTableType table) = 0;
  virtual const char* GetFieldName(int field, UlogDbTableType table) = 0;
  virtual BOOL Insert(CUlog& entry, UlogDbTableType table) = 0;
  virtual BOOL Update(const CUlog& entry, UlogDbTableType table) = 0;
  virtual BOOL Update(const IUlogSvcFilter& filter, UlogDbTableType table) = 0;
  virtual BOOL UpdateToolbarStatus(const CUlog& entry, int state, UlogDbTableType table) = 0;
  virtual BOOL UpdateAllUnreadMissedStatus(int b, UlogDbTableType table) = 0;
  virtual BOOL UpdateUnreadMissedStatusByNumber(const char* number, int b,
                                                UlogDbTableType table) = 0;
  virtual BOOL UpdateName(const CUlog& entry, UlogDbTableType table) = 0;
  virtual BOOL UpdateNameByVoicemailByLogType(const CUlog& entry, UlogDbTableType table) = 0;
  virtual BOOL UpdateNameByVoicemail(const CUlog& entry, UlogDbTableType table) = 0;
  virtual BOOL UpdateCallerIdPath(const char* pszOld, const char* pszNew,
                                  UlogDbTableType table) = 0;
  virtual BOOL UpdateCallerIdFolder(const char* pszOld, const char* pszNew,
                                    UlogDbTableType table) = 0;
  virtual BOOL UpdateAllPersonId(int oldId, int newId, UlogDbTableType table) = 0;
  virtual BOOL DeleteCallerIdPath(const char* pszPath, UlogDbTableType table) = 0;
  virtual BOOL DeleteNameByStorage(UlogStorageType storage, UlogDbTableType table) = 0;
  virtual BOOL Delete(int uniqueId, UlogDbTableType table) = 0;
  virtual BOOL Delete(const IUlogSvcFilter& filter, UlogDbTableType table) = 0;
  virtual BOOL DeleteByBasicNumber(const char* basic, UlogDbTableType table) = 0;
  virtual BOOL DeleteAll(UlogLogType type, UlogDbTableType table) = 0;
  virtual BOOL DeleteAll(UlogDbTableType table) = 0;
  virtual CUlog* GetFirstUlog(UlogLogType type, UlogDbTableType table) = 0;
  virtual CUlog* GetLastUlog(UlogLogType type, UlogDbTableType table) = 0;
  virtual CUlog* GetFirstUlog(UlogDbTableType table) = 0;
  virtual CUlog* GetLastUlog(UlogDbTableType table) = 0;
  virtual CUlog* GetUlogByUniqueID(int id, UlogDbTableType table) = 0;
  virtual CUlog* GetUlogByNumber(UlogLogType type, const char* number, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetUlogs(const IUlogSvcFilter& filter, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetAllUlog(UlogLogType type, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetAllUlog(UlogDbTableType table) = 0;
  virtual IUlogLogList* GetAllUlogByLikeNumber(const char* text, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetUlogs(const IUlogSvcFilter& filter, int start, int count,
                                 UlogDbTableType table) = 0;
  virtual IUlogLogList* GetUlogs(int start, int count, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetUlogs(UlogLogType type, int start, int count, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetUlogsByPerson(int start, int count, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetCallLogsByPerson(int start, int count, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetMsgLogsByPerson(int start, int count, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetAllUlogByPerson(UlogDbTableType table) = 0;
  virtual IUlogLogList* GetAllUlogOnlyNumber(UlogDbTableType table) = 0;
  virtual BOOL GetNextRecord(CUlogSvcDataSet& set, UlogDbTableType table) = 0;
  virtual double GetSum(UlogDbField field, UlogDbTableType table) = 0;
  virtual double GetAverage(UlogDbField field, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetMax(UlogDbField field, UlogDbTableType table) = 0;
  virtual IUlogLogList* GetMin(UlogDbField field, UlogDbTableType table) = 0;
  virtual int GetCount(const IUlogSvcFilter& filter, UlogDbTableType table) = 0;
  virtual int GetCountAllUlogByPerson(UlogDbTableType table) = 0;
  virtual int GetMaxSortIndex(UlogDbTableType table) = 0;
  virtual int GetMinSortIndex(UlogDbTableType table) = 0;
  virtual int GetMaxSortIndex(UlogLogType type, UlogDbTableType table) = 0;
  virtual int GetMinSortIndex(UlogLogType type, UlogDbTableType table) = 0;
  virtual int GetMaxPersonID(UlogDbTableType table) = 0;
  virtual BOOL SetFilter(const char* text, UlogDbTableType table) = 0;
  virtual BOOL SetOrder(UlogDbField first, const char* firstOrder, UlogDbField second,
                        const char* secondOrder, UlogDbTableType table) = 0;
  virtual BOOL OnInit() = 0;
  virtual BOOL CheckTempLog() = 0;
};

class CUlogDbMgr : public IUlogDbMgr, public CUlogObject {
 public:
  CUlogDbMgr();
  ~CUlogDbMgr() override;

  BOOL Init() override;
  BOOL CreateDB() override;
  BOOL UpdateAllPersonId(int oldId, int newId, UlogDbTableType table) override;
  IUlogLogList* GetUlogs(const IUlogSvcFilter& filter, int start, int count,
                         UlogDbTableType table) override;
  IUlogLogList* GetUlogs(int start, int count, UlogDbTableType table) override;
  IUlogLogList* GetUlogs(UlogLogType type, int start, int count, UlogDbTableType table) override;
  IUlogLogList* GetUlogsByPerson(int start, int count, UlogDbTableType table) override;
  IUlogLogList* GetCallLogsByPerson(int start, int count, UlogDbTableType table) override;
  IUlogLogList* GetMsgLogsByPerson(int start, int count, UlogDbTableType table) override;
  IUlogLogList* GetAllUlogByPerson(UlogDbTableType table) override;
  IUlogLogList* GetAllUlogOnlyNumber(UlogDbTableType table) override;
  int GetCountAllUlogByPerson(UlogDbTableType table) override;

  // The pure ones are the concrete manager's.
  using IUlogDbMgr::GetUlogs;

 protected:
  CUlogDB* Table(UlogDbTableType table);
  ContentMap<int, CUlogDB*> m_mapDB;

 private:
  // Runs a select of whole rows and builds one entry per row (with the
  // name check when checkName); an empty list when the query fails.
  IUlogLogList* __ReadRows(const char* who, const char* sql, int count, UlogDbTableType table,
                           bool checkName);
  IUlogLogList* __ByPerson(const char* sql, UlogDbTableType table, bool onlyNumber);
  IUlogLogList* __ByPersonOfKind(const char* op, int start, int count, UlogDbTableType table);
  IUlogLogList* __AllPersons(UlogDbTableType table, bool onlyNumber);
  IUlogLogList* __ProcessQueryGetPersonID(const char* sql, UlogDbTableType table);
  CUlog* __GetRepresentLogInfo(int personId, UlogDbTableType table);
};

// The name shown for a row: a name derived from a contact (equal to
// exactly one of its two orders) in the order NV item 1322 chooses.
void __CheckSetName(CUlogSvcDataSet& set);
