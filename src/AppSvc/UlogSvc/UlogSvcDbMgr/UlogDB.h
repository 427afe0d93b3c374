// The log tables: the condensed view "UlogDistinctDbTable" and the full
// history "UlogDuplDbTable", of identical shape (34 columns, UlogDbField),
// and the table classes that hold their names and run every statement the
// log issues against one table (CUlogDB with CUlogDistinctDB and
// CUlogDuplDB).
//
// Statements are finished texts of at most 5,600 bytes that the SQL layer
// reads as a format: every text value stands between apostrophes with its
// apostrophes and percent signs doubled (ConvertDBStringForQuery). The
// last duplicate unique id of an entry has no column.
//
// Used only under the service lock; every statement ends with a commit or
// the end of its result before the next one starts.
//
// Relies on the SQL layer, the content framework's finished-text calls,
// the row record and the number toolbox.
#pragma once

#include "UlogSvcDataSet.h"

enum UlogDbTableType : int {
  ULOG_DB_TABLE_DISTINCT = 0,
  ULOG_DB_TABLE_DUPL = 1,
  ULOG_DB_TABLE_MAX = 2,
};

enum UlogDbField : int {
  ULOG_DB_ULOG_DB_INDEX = 0,
  ULOG_DB_SORT_INDEX,
  ULOG_DB_PERSON_ID,
  ULOG_DB_IS_CNAP,
  ULOG_DB_HANDLE,
  ULOG_DB_PARENT_ID,
  ULOG_DB_START_TIME,
  ULOG_DB_END_TIME,
  ULOG_DB_WIFI_TIME,
  ULOG_DB_GSM_TIME,
  ULOG_DB_LOG_TYPE,
  ULOG_DB_CALL_TYPE,
  ULOG_DB_LINE_TYPE,
  ULOG_DB_PHONE_TYPE,
  ULOG_DB_STORAGE_TYPE,
  ULOG_DB_CALL_COST,
  ULOG_DB_CT_INDEX,
  ULOG_DB_SN_COUNT,
  ULOG_DB_2STAGE_TYPE,
  ULOG_DB_VIDEO_SHARE,
  ULOG_DB_ALIAS_ADD,
  ULOG_DB_BASIC_NUMBER,
  ULOG_DB_NUMBER,
  ULOG_DB_NAME,
  ULOG_DB_FIRST_LAST_NAME,
  ULOG_DB_LAST_FIRST_NAME,
  ULOG_DB_CALLER_ID,
  ULOG_DB_IS_TOOLBAR_ON,
  ULOG_DB_TEMP_LOG,
  ULOG_DB_DUMMY_STRING,
  ULOG_DB_MSG_LOG_TYPE,
  ULOG_DB_MSG_LOG_ID,
  ULOG_DB_EMAIL_DISPLAY_NAME,
  ULOG_DB_EMAIL_ADDRESS,
  ULOG_DB_CNT_MAX,
};

class IUlogSvcFilter;

constexpr int ULOG_DB_STATEMENT_SIZE = 5600;

class CUlogDB : public CUlogObject {
 public:
  // Column names of both tables, by UlogDbField.
  static const char* const m_pszFieldName[ULOG_DB_CNT_MAX];

  virtual const char* GetTableName() const = 0;
  virtual const char* GetFieldName(int field) const = 0;
  virtual BOOL OnCreateTable() = 0;

  BOOL CreateTable();
  // max + 1 of the unique ids (1 for an empty table); 0 when the query
  // gives no row, -1 when reading it fails.
  int GetUnusedDbIndex();
  // Gives the entry its unique id first.
  BOOL Insert(CUlog& entry);
  BOOL Update(const CUlog& entry);
  BOOL UpdateToolbarStatus(const CUlog& entry, int state);
  BOOL UpdateAllUnreadMissedStatus(int b);
  BOOL UpdateUnreadMissedStatusByNumber(const char* number, int b);
  BOOL UpdateName(const CUlog& entry);
  BOOL UpdateNameByVoicemailByLogType(const CUlog& entry);
  BOOL UpdateNameByVoicemail(const CUlog& entry);
  BOOL UpdateCallerIdPath(const char* pszOldFilePath, const char* pszNewFilePath);
  BOOL UpdateCallerIdFolder(const char* pszOldFolderName, const char* pszNewFolderName);
  BOOL DeleteCallerIdPath(const char* pszOldFilePath);
  BOOL DeleteNameByStorage(UlogStorageType storage);
  BOOL Delete(int uniqueId);
  BOOL DeleteByBasicNumber(const char* basic);
  BOOL DeleteAll(UlogLogType type);
  BOOL DeleteAll();
  // The next row of the current result into the record.
  BOOL GetNextRecord(CUlogSvcDataSet& set);
  // The columns of the current row into the record.
  BOOL CopyDataFromDB(CUlogSvcDataSet& set);
  int GetCount(const IUlogSvcFilter& filter);
  double GetSum(UlogDbField field);
  double GetAverage(UlogDbField field);
  int GetMaxSortIndex();
  int GetMinSortIndex();
  int GetMaxSortIndex(UlogLogType type);
  int GetMinSortIndex(UlogLogType type);
  int GetMaxPersonID();
  BOOL GetMax(UlogDbField field, int& out);
  BOOL GetMin(UlogDbField field, int& out);

 protected:
  // Creates the table and then its indexes (single-column: one name and a
  // column; two-column: name, then both columns with their directions).
  struct IndexSpec {
    const char* name;
    UlogDbField first;
    const char* firstOrder;  // "desc" for a single-column index
    UlogDbField second;      // ULOG_DB_CNT_MAX for a single-column index
    const char* secondOrder;
    const char* label;  // the index's columns as the failure line names them
  };
  BOOL CreateWithIndexes(const char* who, const IndexSpec* indexes, int count);

 private:
  // Runs an update or delete; FALSE on failure and, when needRows, when
  // no row changed.
  BOOL Change(const char* who, const char* sql, bool needRows);
  // One integer of a one-row query (NULL: *isNull).
  int QueryInt(const char* sql, bool* gotRow, bool* isNull);
};

class CUlogDistinctDB : public CUlogDB {
 public:
  const char* GetTableName() const override { return "UlogDistinctDbTable"; }
  const char* GetFieldName(int field) const override;
  BOOL OnCreateTable() override;
};

class CUlogDuplDB : public CUlogDB {
 public:
  const char* GetTableName() const override { return "UlogDuplDbTable"; }
  const char* GetFieldName(int field) const override;
  BOOL OnCreateTable() override;
};

// A text escaped for a statement (apostrophes and percent signs doubled).
class CUlogQuoted {
 public:
  explicit CUlogQuoted(const char* text);
  const char* c_str() const { return m_text.c_str(); }

 private:
  ContentString m_text;
};
