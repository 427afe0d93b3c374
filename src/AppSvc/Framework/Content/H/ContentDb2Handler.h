// The SQL-backed content handler: the reusable base of handlers whose store
// is one table of the platform's SQL layer (CContentDb2MgrBaseHandler). A
// concrete handler names its table, its integer ID column and the types of
// its result columns; the base turns the request's URI and filter into
// statements, binds the condition arguments and the long texts, runs them
// and converts result rows into CContent rows. CContentInputToDBQueryConverter
// turns an input into the value texts and bound values of the statements.
//
// Statement texts: the SQL layer reads every finished statement as a
// printf-style format, so a "%" meant for the engine stands doubled in it
// (short input texts arrive doubled, Content.h; a filter's author doubles
// his own). A finished text that holds a single "%" is refused before it
// reaches the layer (it would read arguments that are not there).
//
// The handler holds no lock; the SQL layer serialises its statements.
//
// Relies on the manager's handler contract (ContentMgr.h) and the SQL
// layer (dbkit).
#pragma once

#include "ContentMgr.h"
#include "dbkit/Db2Sql.h"

// ---- Finished statement texts ----------------------------------------------------------------
// TRUE when every "%" of the text is followed by another one (the format
// then converts nothing).
BOOL ContentIsPlainFormat(const char* text);
// The SQL layer's calls with a finished text as their format; a text that
// is not plain is refused (-1) with a debug line naming the caller.
int ContentQueryText(const char* caller, const char* text);
int ContentQueryRecordCountText(const char* caller, const char* text);
hDb2Stmt ContentStmtCreateText(const char* caller, const char* text);

// ---- One change, one transaction -------------------------------------------------------------
// A change of a service that takes several statements (a log entry added
// with the eviction of the oldest and the history rows of both) must reach
// the database whole: a power cut between two commits would leave a state
// that no single change makes. While a CContentTransaction is open on the
// calling task's connection, the commits of the statements below it
// (ContentCommit) wait for its end, where what it did is committed
// together. A statement that fails and is rolled back (ContentRollback, or
// the layer's own rollback behind ContentQueryText) fails the whole
// transaction: the rest of its work is rolled back too, at its commits and
// at its end, so the change is made wholly or not at all. Transactions nest;
// the outermost one commits. Outside one, ContentCommit and ContentRollback
// are the layer's Db2Commit and Db2Rollback.
class CContentTransaction {
 public:
  CContentTransaction();
  ~CContentTransaction();
  CContentTransaction(const CContentTransaction&) = delete;
  CContentTransaction& operator=(const CContentTransaction&) = delete;

 private:
  int m_connection;  // the connection it was opened on; 0 for none
};
int ContentCommit();
int ContentRollback();
// Whether a transaction is open on the calling task's connection.
BOOL ContentInTransaction();

enum __ContentDBQueryType : UINT8 {
  CONTENT_DB_QUERY_TYPE_SELECT = 0,
  CONTENT_DB_QUERY_TYPE_INSERT = 1,
  CONTENT_DB_QUERY_TYPE_UPDATE = 2,
  CONTENT_DB_QUERY_TYPE_DELETE = 3,
};
typedef __ContentDBQueryType ContentDBQueryType;

constexpr int CONTENT_DB_STATEMENT_SIZE = DB2_QUERY_SIZE;  // statement buffer (5,600 bytes)
constexpr int CONTENT_DB_DELETE_IDS_MAX = 50;              // an ID list holds fewer
constexpr int CONTENT_DB_INLINE_TEXT_MAX = 256;            // longer texts are bound

class CContentInputToDBQueryConverter {
 public:
  MEM_DECLARE_OPERATORS()

  virtual ~CContentInputToDBQueryConverter() = default;
  // One value text per column in name order (Content.h).
  BOOL GetValueStrings(const CContentInput& input, ContentStringList& out);
  BOOL GetValueStrings(const ContentColumnMap& columns, ContentStringList& out);
  // The columns bound as parameters ("?"): STRING marked bBound (longer
  // than 256 characters when set) and every NSTRING, in name order
  // (records whose texts stay the input's). TRUE when there is at least one.
  BOOL GetValueArg(const CContentInput& input, ContentVector<ContentColumnData>& out);
  BOOL GetValueArg(const ContentColumnMap& columns, ContentVector<ContentColumnData>& out);
};

class CContentDb2MgrBaseHandler : public IContentHandler {
 public:
  void SetFilter(const CContentURI& uri, const CContentFilter* filter) override;
  BOOL GetContents(int from, int count, ContentVector<CContent>& out) override;
  int GetCount() override;
  int GetBlockSize() override { return 5; }
  int GetBlockCount() override { return 20; }
  int GetIndexWithID(int id) override;
  int Insert(CContentInput& input) override;
  BOOL Insert(ContentVector<CContentInput>& inputs) override;
  int Insert(ContentVector<CContentURIInput>& inputs) override;
  BOOL Update(CContentInput& input, int id) override;
  BOOL Delete(int id) override;
  BOOL Delete(ContentVector<int>& ids) override;
  BOOL GetColumnNames(ContentStringList& out) override;
  BOOL GetFilter(CContentFilter& out) override;

  virtual ContentString GetHint();
  virtual ContentString GetSequenceKeyName();
  virtual ContentString GetTableName() = 0;
  // One type per result column, in order.
  virtual BOOL GetColumnTypes(ContentVector<ContentColumnType>& out) = 0;
  virtual ContentString GetWhere();
  virtual const ContentNStringList& GetWhereArg();
  virtual int GetContentID(CContentInput& input);

  // The statement of a request ("" when it cannot be built or does not
  // fit the statement buffer).
  ContentString __CreateQuery(ContentDBQueryType type, const CContentInput* input, int id);

 protected:
  CContentURI m_oURI{ContentString()};
  CContentFilter m_oFilter;

 private:
  // Binds the condition arguments into the statement's parameters.
  BOOL BindWhereArgs(hDb2Stmt h, int first);
  // Binds the long texts of an input; FALSE when one does not fit.
  BOOL BindInput(hDb2Stmt h, const CContentInput& input);
  BOOL RunChange(const char* op, const ContentString& sql, const CContentInput* input,
                 bool bindWhere);
};
