// The log's concrete database manager (CUlogContentFrmwkDbMgr): the
// operations of IUlogDbMgr that its base leaves open, partly forwarded to
// the table objects and partly run through the content framework, for
// which it registers the log's handler factory under "ulog/log". Lists and
// counts use a table's URI ("ulog/log/distinct", "ulog/log/dupl"); single
// entries are read through the table's temporary URI below it, so that
// their short-lived lists do not share the table's subject.
//
// One instance, made on the first Instance() call. Used under the service
// lock.
//
// Relies on the base manager, the tables, the content framework and the
// log lists.
#pragma once

#include "UlogDbMgr.h"

class CUlogContentFrmwkDbMgr : public CUlogDbMgr {
 public:
  static CUlogContentFrmwkDbMgr* Instance();

  static const char* const m_pszURI[ULOG_DB_TABLE_MAX];
  static const char* const m_pszTempURI[ULOG_DB_TABLE_MAX];
  static constexpr const char* m_pszFactoryURI = "ulog/log";

  static UlogDbTableType GetDbTableType(const CContentURI& uri);
  static const char* GetURI(UlogDbTableType table);
  static const char* GetTempURI(UlogDbTableType table);

  BOOL OnInit() override;
  BOOL CheckTempLog() override;

  const char* GetTableName(UlogDbTableType table) override;
  const char* GetFieldName(int field, UlogDbTableType table) override;
  BOOL Insert(CUlog& entry, UlogDbTableType table) override;
  BOOL Update(const CUlog& entry, UlogDbTableType table) override;
  BOOL Update(const IUlogSvcFilter& filter, UlogDbTableType table) override;
  BOOL UpdateToolbarStatus(const CUlog& entry, int state, UlogDbTableType table) override;
  BOOL UpdateAllUnreadMissedStatus(int b, UlogDbTableType table) override;
  BOOL UpdateUnreadMissedStatusByNumber(const char* number, int b, UlogDbTableType table) override;
  BOOL UpdateName(const CUlog& entry, UlogDbTableType table) override;
  BOOL UpdateNameByVoicemailByLogType(const CUlog& entry, UlogDbTableType table) override;
  BOOL UpdateNameByVoicemail(const CUlog& entry, UlogDbTableType table) override;
  BOOL UpdateCallerIdPath(const char* pszOldFilePath, const char* pszNewFilePath,
                          UlogDbTableType table) override;
  BOOL UpdateCallerIdFolder(const char* pszOldFolderName, const char* pszNewFolderName,
                            UlogDbTableType table) override;
  BOOL DeleteCallerIdPath(const char* pszOldFilePath, UlogDbTableType table) override;
  BOOL DeleteNameByStorage(UlogStorageType storage, UlogDbTableType table) override;
  BOOL Delete(int uniqueId, UlogDbTableType table) override;
  BOOL Delete(const IUlogSvcFilter& filter, UlogDbTableType table) override;
  BOOL DeleteByBasicNumber(const char* basic, UlogDbTableType table) override;
  BOOL DeleteAll(UlogLogType type, UlogDbTableType table) override;
  BOOL DeleteAll(UlogDbTableType table) override;
  CUlog* GetFirstUlog(UlogLogType type, UlogDbTableType table) override;
  CUlog* GetLastUlog(UlogLogType type, UlogDbTableType table) override;
  CUlog* GetFirstUlog(UlogDbTableType table) override;
  CUlog* GetLastUlog(UlogDbTableType table) override;
  CUlog* GetUlogByUniqueID(int id, UlogDbTableType table) override;
  CUlog* GetUlogByNumber(UlogLogType type, const char* number, UlogDbTableType table) override;
  IUlogLogList* GetUlogs(const IUlogSvcFilter& filter, UlogDbTableType table) override;
  IUlogLogList* GetAllUlog(UlogLogType type, UlogDbTableType table) override;
  IUlogLogList* GetAllUlog(UlogDbTableType table) override;
  IUlogLogList* GetAllUlogByLikeNumber(const char* text, UlogDbTableType table) override;
  BOOL GetNextRecord(CUlogSvcDataSet& set, UlogDbTableType table) override;
  double GetSum(UlogDbField field, UlogDbTableType table) override;
  double GetAverage(UlogDbField field, UlogDbTableType table) override;
  IUlogLogList* GetMax(UlogDbField field, UlogDbTableType table) override;
  IUlogLogList* GetMin(UlogDbField field, UlogDbTableType table) override;
  int GetCount(const IUlogSvcFilter& filter, UlogDbTableType table) override;
  int GetMaxSortIndex(UlogDbTableType table) override;
  int GetMinSortIndex(UlogDbTableType table) override;
  int GetMaxSortIndex(UlogLogType type, UlogDbTableType table) override;
  int GetMinSortIndex(UlogLogType type, UlogDbTableType table) override;
  int GetMaxPersonID(UlogDbTableType table) override;
  BOOL SetFilter(const char* text, UlogDbTableType table) override;
  BOOL SetOrder(UlogDbField first, const char* firstOrder, UlogDbField second,
                const char* secondOrder, UlogDbTableType table) override;

  using CUlogDbMgr::GetUlogs;

  // The first row of the table's temporary URI under a condition, as a new
  // entry (NULL when none).
  CUlog* GetULOG(const char* pszFilter, UlogDbTableType table);

 private:
  IUlogLogList* List(UlogDbTableType table, const ContentString& where, const ContentString& order);
  // The entries whose field holds its greatest (max) or smallest value.
  IUlogLogList* ListOfExtreme(UlogDbField field, UlogDbTableType table, bool max);
};
