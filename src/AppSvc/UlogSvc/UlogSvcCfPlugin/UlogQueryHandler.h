// The log's content handler (CUlogQueryHandler), a SQL-backed handler that
// reads rows of either log table into 34-column content rows, and its
// factory (CUlogQueryHandlerFactory), registered under "ulog/log".
//
// Rows are read with the SQL layer's plain query; a condition's arguments
// are not bound (log conditions hold literal values). Column 23, the name
// shown, is the name derived from a contact in the order NV item 1322
// chooses.
//
// Relies on the content framework's SQL-backed handler and the log's
// database manager.
#pragma once

#include "ContentDb2Handler.h"
#include "UlogDB.h"

class IUlogDbMgr;

class CUlogQueryHandler : public CContentDb2MgrBaseHandler, public CUlogObject {
 public:
  MEM_DECLARE_OPERATORS()

  explicit CUlogQueryHandler(IUlogDbMgr* dbMgr) : m_pDbMgr(dbMgr) {}
  BOOL GetContents(int from, int count, ContentVector<CContent>& out) override;
  ContentString GetIDColumnName() override;
  ContentString GetTableName() override;
  BOOL GetColumnTypes(ContentVector<ContentColumnType>& out) override;

 private:
  UlogDbTableType Table() const;

  IUlogDbMgr* m_pDbMgr;  // not owned
};

class CUlogQueryHandlerFactory : public IContentHandlerFactory, public CUlogObject {
 public:
  static CUlogQueryHandlerFactory* Instance();
  IContentHandler* Create(const ContentString& uri, const CContentFilter* filter) override;
};

// The types of the 34 columns of a log row, in UlogDbField order.
extern const ContentColumnType kUlogRowLayout[ULOG_DB_CNT_MAX];
