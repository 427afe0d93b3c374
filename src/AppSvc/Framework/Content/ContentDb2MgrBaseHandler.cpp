// The SQL-backed content handler (see ContentDb2Handler.h): the statements
// of every request kind, the binding of condition arguments and long
// texts, the windowed reads into rows, the count, the inserts (one, or a
// list committed together), updates and deletes, the position of a row by
// ID and the ID of a new row; the finished-text calls of the SQL layer; and
// the transactions that make a change of several statements one commit.
//
// Relies on the SQL layer (dbkit), the value types and the system base.
#include <cstdio>
#include <cstring>

#include "AcNumber.h"
#include "ContentDb2Handler.h"
#include "wmtext/WmText.h"

// ---- Transactions ----

namespace {

// The transactions open, one row per connection that has one (a task has
// one connection; few tasks use the services at once).
struct OpenTransaction {
  // The array below is static and so starts zeroed, which makes every row free at first.
  int connection;  // 0: a free row
  int depth;
  bool failed;
};
constexpr int kOpenMax = 8;
OpenTransaction gOpen[kOpenMax];

OpenTransaction* Find(int connection) {
  // Without this test, 0 would match the first free row and hand it out as an open transaction.
  if (connection == 0) return nullptr;
  for (OpenTransaction& t : gOpen)
    if (t.connection == connection) return &t;
  return nullptr;
}

// Looked up by the current connection at each call, so the free functions below join a transaction
// without being passed one.
OpenTransaction* Mine() { return Find(Db2GetCurrentConnection()); }

}  // namespace

CContentTransaction::CContentTransaction() : m_connection(Db2GetCurrentConnection()) {
  if (m_connection == 0) return;  // no connection: the statements fail on their own
  if (OpenTransaction* t = Find(m_connection)) {
    // A nested object shares the row of the outer one. With two objects alive the depth is 2; the
    // inner destructor lowers it to 1 and leaves the end to the outer one.
    t->depth++;
    return;
  }
  for (OpenTransaction& t : gOpen)
    if (t.connection == 0) {
      t = {m_connection, 1, false};
      return;
    }
  // No row left: the change goes statement by statement, as without one.
  SysDebugPrintf(CONTENT_DBG_FAIL, "CContentTransaction: no room for connection %d\n",
                 m_connection);
  // With 0 the destructor finds no row, even if another object on this connection gets one later.
  m_connection = 0;
}

CContentTransaction::~CContentTransaction() {
  OpenTransaction* t = Find(m_connection);
  if (t == nullptr || --t->depth > 0) return;
  // Read before the row is freed, because the reset on the next line wipes the flag. The flag is
  // shared by all nesting levels, so a failure in an inner one undoes the outer change as well.
  const bool failed = t->failed;
  *t = {0, 0, false};
  if (failed) {
    SysDebugPrintf(CONTENT_DBG_FAIL, "CContentTransaction: a statement failed, change undone\n");
    Db2Rollback();
  } else {
    Db2Commit();
  }
}

int ContentCommit() {
  // Without an open transaction this is a plain commit. Within one, the result is 1 for a commit
  // put off to the end and 0 once a statement has failed; the failed flag stays set, so the end
  // rolls back too.
  OpenTransaction* t = Mine();
  if (t == nullptr) return Db2Commit();
  // Inside a transaction the commit waits for its end (the rows of the last
  // select are let go, as a commit does); after a failure the statements
  // since are undone at once.
  if (t->failed) {
    Db2Rollback();
    return 0;
  }
  Db2ClearRow();
  return 1;
}

int ContentRollback() {
  OpenTransaction* t = Mine();
  // The engine undoes the earlier statements at once, but the caller may go on with further ones.
  // The flag makes sure those are not committed at the end as half a change.
  if (t != nullptr) t->failed = true;
  return Db2Rollback();
}

BOOL ContentInTransaction() { return Mine() != nullptr ? TRUE : FALSE; }

// ---- Finished statement texts ----

BOOL ContentIsPlainFormat(const char* text) {
  if (text == nullptr) return FALSE;
  for (const char* p = text; *p != '\0'; p++) {
    if (*p != '%') continue;
    // A pair is stepped over as a whole. "LIKE 'a%%'" passes; "50%" fails because the terminator
    // follows the sign, and "%%%" fails at its third sign.
    if (p[1] != '%') return FALSE;
    p++;
  }
  return TRUE;
}

namespace {
bool Plain(const char* caller, const char* text) {
  if (ContentIsPlainFormat(text)) return true;
  SysDebugPrintf(CONTENT_DBG_FAIL, "%s: statement holds a conversion, refused\n", caller);
  return false;
}
}  // namespace

// The texts are checked to convert nothing: the layer formats them once,
// which turns every "%%" into the "%" the engine is meant to see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
int ContentQueryText(const char* caller, const char* text) {
  // A refused text gives the same -1 as a failed statement but does not reach the layer, so
  // nothing is rolled back for it.
  if (!Plain(caller, text)) return -1;
  const int rows = Db2QueryEx(text);
  // The layer rolled the connection back: a transaction open on it lost
  // its earlier statements.
  if (rows < 0)
    if (OpenTransaction* t = Mine()) t->failed = true;
  return rows;
}

int ContentQueryRecordCountText(const char* caller, const char* text) {
  if (!Plain(caller, text)) return -1;
  return Db2QueryRecordCount(text);
}

// A negative handle means there is no statement; the callers test for h < 0 and must not bind,
// execute or destroy it.
hDb2Stmt ContentStmtCreateText(const char* caller, const char* text) {
  if (!Plain(caller, text)) return -1;
  return Db2StmtCreate(text);
}
#pragma GCC diagnostic pop

// ---- Converter ----

BOOL CContentInputToDBQueryConverter::GetValueStrings(const CContentInput& input,
                                                      ContentStringList& out) {
  return GetValueStrings(input.GetColumnMap(), out);
}

BOOL CContentInputToDBQueryConverter::GetValueStrings(const ContentColumnMap& columns,
                                                      ContentStringList& out) {
  // Values are appended in the order of the map. GetValueArg walks the same map and picks exactly
  // the columns written here as "?", so the n-th bound text belongs to the n-th mark. The
  // conditions in both functions have to change together.
  for (const auto& kv : columns) {
    const ContentColumnData& d = kv.second;
    switch (d.type) {
      case CContent::CONTENT_COLUMN_TYPE_BOOL:
        out.push_back(ContentFormat("%d", d.bVal));
        break;
      case CContent::CONTENT_COLUMN_TYPE_INT8:
        out.push_back(ContentFormat("%d", (int)d.i8Val));
        break;
      case CContent::CONTENT_COLUMN_TYPE_INT16:
        out.push_back(ContentFormat("%d", (int)d.i16Val));
        break;
      case CContent::CONTENT_COLUMN_TYPE_INT32:
        out.push_back(ContentFormat("%d", (int)d.i32Val));
        break;
      case CContent::CONTENT_COLUMN_TYPE_INT:
        out.push_back(ContentFormat("%d", d.iVal));
        break;
      case CContent::CONTENT_COLUMN_TYPE_INT64:
        out.push_back(ContentFormat("%lld", (long long)d.i64Val));
        break;
      case CContent::CONTENT_COLUMN_TYPE_UINT32:
        out.push_back(ContentFormat("%u", d.ui32Val));
        break;
      case CContent::CONTENT_COLUMN_TYPE_FLOAT:
        out.push_back(ContentFormat("%f", (double)d.fVal));
        break;
      case CContent::CONTENT_COLUMN_TYPE_DOUBLE:
        // %f writes six decimals: 1.23456789 goes into the statement as 1.234568.
        out.push_back(ContentFormat("%f", d.dbVal));
        break;
      case CContent::CONTENT_COLUMN_TYPE_DATETIME:
        // The parts are not padded: 7 March 2024, 09:05:00 is written as '2024-3-7 9:5:0'.
        out.push_back(ContentFormat("'%d-%d-%d %d:%d:%d'", d.datetime.year, d.datetime.month,
                                    d.datetime.day, d.datetime.hour, d.datetime.minute,
                                    d.datetime.second));
        break;
      case CContent::CONTENT_COLUMN_TYPE_STRING:
        if (d.bBound)
          out.push_back("?");
        else
          out.push_back(ContentFormat("'%s'", d.pszVal != nullptr ? d.pszVal : ""));
        break;
      case CContent::CONTENT_COLUMN_TYPE_NSTRING:
        out.push_back("?");
        break;
      default:
        _SysSaveAssertMsg("CContentInputToDBQueryConverter::GetValueStrings: invalid type(%d)\n",
                          (int)d.type);
        NEVER_GET_HERE();
        // Even an unknown type adds an entry, so the values that follow still line up with their
        // column names.
        out.push_back("NULL");
        break;
    }
  }
  return TRUE;
}

BOOL CContentInputToDBQueryConverter::GetValueArg(const CContentInput& input,
                                                  ContentVector<ContentColumnData>& out) {
  return GetValueArg(input.GetColumnMap(), out);
}

BOOL CContentInputToDBQueryConverter::GetValueArg(const ContentColumnMap& columns,
                                                  ContentVector<ContentColumnData>& out) {
  // The entries are shallow copies whose text pointers still belong to the input: it has to
  // outlive the binding, and the list must not be passed to ContentFreeColumn. FALSE means that
  // there is nothing to bind, not an error.
  for (const auto& kv : columns) {
    const ContentColumnData& d = kv.second;
    if ((d.type == CContent::CONTENT_COLUMN_TYPE_STRING && d.bBound) ||
        d.type == CContent::CONTENT_COLUMN_TYPE_NSTRING)
      out.push_back(d);
  }
  return out.empty() ? FALSE : TRUE;
}

// ---- Defaults ----

void CContentDb2MgrBaseHandler::SetFilter(const CContentURI& uri, const CContentFilter* filter) {
  m_oURI = uri;
  // A null filter leaves the one set before in place, while the URI is replaced in any case.
  if (filter != nullptr) m_oFilter = *filter;
}

BOOL CContentDb2MgrBaseHandler::GetColumnNames(ContentStringList& out) {
  out = m_oFilter.GetColumnName();
  // FALSE for an empty list is what makes __CreateQuery select "*". It also leaves the container
  // without an ID column, so its search by ID gives -1.
  return out.empty() ? FALSE : TRUE;
}

BOOL CContentDb2MgrBaseHandler::GetFilter(CContentFilter& out) {
  out = m_oFilter;
  return TRUE;
}

ContentString CContentDb2MgrBaseHandler::GetHint() { return m_oFilter.GetHint(); }
// A handler that keeps this empty default has to supply the ID with its input: __CreateQuery
// refuses a named insert without one, and GetContentID answers -1.
ContentString CContentDb2MgrBaseHandler::GetSequenceKeyName() { return ContentString(); }
ContentString CContentDb2MgrBaseHandler::GetWhere() { return m_oFilter.GetWhere(); }
const ContentNStringList& CContentDb2MgrBaseHandler::GetWhereArg() {
  return m_oFilter.GetWhereArg();
}

int CContentDb2MgrBaseHandler::Insert(ContentVector<CContentURIInput>&) { return -1; }

// ---- Statements ----

namespace {

ContentString Join(const ContentStringList& parts, const char* glue) {
  ContentString s;
  for (size_t i = 0; i < parts.size(); i++) {
    if (i > 0) s += glue;
    s += parts[i];
  }
  return s;
}

// A statement longer than the layer's buffer comes out empty.
ContentString Fit(const ContentString& s) {
  // The strict comparison leaves room for the terminator. The methods that run a prepared
  // statement take an empty text as "no statement" and give up.
  return s.size() < (size_t)CONTENT_DB_STATEMENT_SIZE ? s : ContentString();
}

}  // namespace

// An id of -1 stands for "no single row": updates and deletes then follow the filter's condition,
// and with no condition either they cover the whole table. Any other id replaces the condition
// instead of adding to it.
ContentString CContentDb2MgrBaseHandler::__CreateQuery(ContentDBQueryType type,
                                                       const CContentInput* input, int id) {
  const ContentString table = GetTableName();
  const ContentString where = GetWhere();
  CContentInputToDBQueryConverter conv;
  ContentStringList names, values;
  if (input != nullptr) {
    input->GetColumnNames(names);
    conv.GetValueStrings(*input, values);
  }
  switch (type) {
    case CONTENT_DB_QUERY_TYPE_SELECT: {
      ContentStringList columns;
      ContentString s = "SELECT ";
      s += GetColumnNames(columns) ? Join(columns, ", ") : ContentString("*");
      s += " FROM " + table + " ";
      const ContentString hint = GetHint();
      if (!hint.empty()) s += "ISCAN " + hint + " ";
      if (!where.empty()) s += "WHERE " + where + " ";
      if (!m_oFilter.GetOrderBy().empty()) s += "ORDER BY " + m_oFilter.GetOrderBy();
      return Fit(s);
    }
    case CONTENT_DB_QUERY_TYPE_INSERT: {
      // Without names the engine assigns the values by position, so they must follow the table's
      // own column order.
      if (names.empty())
        return Fit(ContentFormat("INSERT INTO %s VALUES( %s )", table.c_str(),
                                 Join(values, ", ").c_str()));
      const ContentString idColumn = GetIDColumnName();
      bool hasId = false;
      // An input that brings its ID is inserted as it stands; otherwise the sequence has to supply
      // one.
      for (const ContentString& n : names) hasId = hasId || n == idColumn;
      if (hasId)
        return Fit(ContentFormat("INSERT INTO %s ( %s ) VALUES( %s )", table.c_str(),
                                 Join(names, ", ").c_str(), Join(values, ", ").c_str()));
      const ContentString seq = GetSequenceKeyName();
      if (idColumn.empty() || seq.empty()) {
        SysDebugPrintf(CONTENT_DBG_FAIL,
                       "CContentDb2MgrBaseHandler::__CreateQuery: Insert Failed(No Primary Key)\n");
        return ContentString();
      }
      // The ID goes first in both lists. Names a, b with values 1, 2, ID column id and sequence s
      // on table t give "INSERT INTO t ( id, a, b ) VALUES( s.nextval, 1, 2 )".
      return Fit(ContentFormat("INSERT INTO %s ( %s, %s ) VALUES( %s.nextval, %s )", table.c_str(),
                               idColumn.c_str(), Join(names, ", ").c_str(), seq.c_str(),
                               Join(values, ", ").c_str()));
    }
    case CONTENT_DB_QUERY_TYPE_UPDATE: {
      ContentStringList sets;
      // Names and values are paired by index, and the shorter list ends the loop.
      for (size_t i = 0; i < names.size() && i < values.size(); i++)
        sets.push_back(names[i] + " = " + values[i]);
      const ContentString setList = Join(sets, ", ");
      if (id != -1)
        return Fit(ContentFormat("UPDATE %s SET %s WHERE %s = %d", table.c_str(), setList.c_str(),
                                 GetIDColumnName().c_str(), id));
      if (where.empty())
        return Fit(ContentFormat("UPDATE %s SET %s ", table.c_str(), setList.c_str()));
      return Fit(ContentFormat("UPDATE %s SET %s WHERE %s", table.c_str(), setList.c_str(),
                               where.c_str()));
    }
    case CONTENT_DB_QUERY_TYPE_DELETE:
      if (id != -1)
        return Fit(ContentFormat("DELETE FROM %s WHERE %s = %d", table.c_str(),
                                 GetIDColumnName().c_str(), id));
      if (where.empty()) return Fit(ContentFormat("DELETE FROM %s ", table.c_str()));
      return Fit(ContentFormat("DELETE FROM %s WHERE %s", table.c_str(), where.c_str()));
  }
  return ContentString();
}

// ---- Binding ----

namespace {

// Copies a UCS-2 text into a parameter; FALSE when it does not fit.
bool BindNString(Db2Bind& b, const WCHAR* text) {
  const size_t units = text != nullptr ? (size_t)WmStrlen(text) : 0;
  // The terminator needs room as well: 10 units of 2 bytes take 22 bytes of buffer, while the
  // length reported below is 20. A longer text is refused, not cut.
  if ((units + 1) * sizeof(WCHAR) > b.bufferLength) return false;
  if (units > 0) std::memcpy(b.pBuffer, text, units * sizeof(WCHAR));
  static_cast<WCHAR*>(b.pBuffer)[units] = 0;
  b.bufferType = DBKIT_BUF_NSTRING;
  *b.pLength = (unsigned long)(units * sizeof(WCHAR));
  // Cleared even for a null pointer, which is therefore bound as an empty text and not as NULL.
  if (b.pIsNull != nullptr) *b.pIsNull = 0;
  return true;
}

bool BindString(Db2Bind& b, const char* text) {
  const size_t n = text != nullptr ? std::strlen(text) : 0;
  if (n + 1 > b.bufferLength) return false;
  if (n > 0) std::memcpy(b.pBuffer, text, n);
  static_cast<char*>(b.pBuffer)[n] = '\0';
  b.bufferType = DBKIT_BUF_STRING;
  *b.pLength = (unsigned long)n;
  if (b.pIsNull != nullptr) *b.pIsNull = 0;
  return true;
}

}  // namespace

BOOL CContentDb2MgrBaseHandler::BindWhereArgs(hDb2Stmt h, int first) {
  // The value first is the number of parameters already used by the SET list. With two bound texts
  // there, the first condition argument goes to p[2].
  const ContentNStringList& args = GetWhereArg();
  const int count = Db2StmtGetParamCount(h);
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  // The parameter count limits the loop too. A statement without marks, such as a delete by ID,
  // takes no argument even when the filter carries some, and still counts as bound.
  for (size_t i = 0; i < args.size() && first + (int)i < count; i++)
    if (p == nullptr || !BindNString(p[first + (int)i], args[i])) return FALSE;
  return TRUE;
}

BOOL CContentDb2MgrBaseHandler::BindInput(hDb2Stmt h, const CContentInput& input) {
  CContentInputToDBQueryConverter conv;
  ContentVector<ContentColumnData> bound;
  // Returns before asking the layer for its parameters: an input whose values all stand in the
  // statement text needs none.
  if (!conv.GetValueArg(input, bound)) return TRUE;
  const int count = Db2StmtGetParamCount(h);
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  // The input's texts fill the parameters from 0 upwards, which is why BindWhereArgs has to start
  // after them.
  for (size_t i = 0; i < bound.size() && (int)i < count; i++) {
    bool ok = false;
    if (bound[i].type == CContent::CONTENT_COLUMN_TYPE_STRING)
      ok = p != nullptr && BindString(p[i], bound[i].pszVal);
    else if (bound[i].type == CContent::CONTENT_COLUMN_TYPE_NSTRING)
      ok = p != nullptr && BindNString(p[i], bound[i].pmszVal);
    else
      SysDebugPrintf(CONTENT_DBG_FAIL, "CContentDb2MgrBaseHandler::Insert:  Wrong bind data \n");
    if (!ok) return FALSE;
  }
  return TRUE;
}

// ---- Reads ----

BOOL CContentDb2MgrBaseHandler::GetContents(int from, int count, ContentVector<CContent>& out) {
  ContentVector<ContentColumnType> types;
  if (!GetColumnTypes(types)) return FALSE;
  ContentString sql = __CreateQuery(CONTENT_DB_QUERY_TYPE_SELECT, nullptr, -1);
  // An empty text means the statement was too long; adding the window to it would leave a bare
  // LIMIT clause.
  if (sql.empty()) return FALSE;
  sql += ContentFormat(" LIMIT %d, %d", from, count);
  hDb2Stmt h = ContentStmtCreateText("CContentDb2MgrBaseHandler::GetContents", sql.c_str());
  if (h < 0) return FALSE;
  BOOL result = TRUE;
  if (!BindWhereArgs(h, 0)) {
    Db2StmtDestroy(h);
    ContentRollback();
    return FALSE;
  }
  int rows = Db2StmtExecute(h);
  // A failed execution is treated like an empty result, so the clean-up below still runs and the
  // missing rows turn the result to FALSE.
  if (!CHECK_TEXT(rows >= 0, "nRow >=0")) rows = 0;
  // The list may already hold rows of the caller, so success is judged by growth and not by size.
  const size_t before = out.size();
  const int resCount = Db2StmtGetResCount(h);
  Db2Bind* res = Db2StmtGetBindResFields(h);
  for (int r = 0; r < rows; r++) {
    // Rows read before the break stay in out although the result is FALSE; CContentBlock::Create
    // clears them for that reason.
    if (Db2StmtGetNextRow(h) < 0) {
      SysDebugPrintf(CONTENT_DBG_FAIL,
                     "CContentDb2MgrBaseHandler::GetContentsGet: Content Not Found\n");
      result = FALSE;
      break;
    }
    CContent row;
    for (size_t c = 0; c < types.size(); c++) {
      ContentColumnData d;
      std::memset(&d, 0, sizeof d);
      d.type = types[c];
      // A statement may deliver fewer columns than the handler names types. With 5 types and 3
      // result columns, the last two become null columns and the row keeps its width.
      const Db2Bind* b = (int)c < resCount && res != nullptr ? &res[c] : nullptr;
      d.bNull = b == nullptr || b->pIsNull == nullptr || *b->pIsNull != 0;
      // The result column need not be of the type the handler names for
      // it (a filter's own column list, a store whose table was made
      // otherwise): every read stays inside the column's buffer, and a
      // text ends at the buffer's end when no terminator comes first.
      ContentString text;
      // Declared outside the branches below because d points into these buffers until AddFieldData
      // has copied the text.
      ContentVector<WCHAR> wide;
      if (!d.bNull) {
        const size_t size = b->pBuffer != nullptr ? (size_t)b->bufferLength : 0;
        if (d.type == CContent::CONTENT_COLUMN_TYPE_DATETIME) {
          INT16 v[6] = {0, 0, 0, 0, 0, 0};
          // The date arrives as six 16-bit values, 12 bytes in all; a shorter buffer leaves the
          // remaining parts at 0.
          std::memcpy(v, b->pBuffer, size < sizeof v ? size : sizeof v);
          d.datetime = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (d.type == CContent::CONTENT_COLUMN_TYPE_STRING) {
          const char* p = static_cast<const char*>(b->pBuffer);
          text.assign(p, size > 0 ? strnlen(p, size) : 0);
          d.pszVal = text.data();
        } else if (d.type == CContent::CONTENT_COLUMN_TYPE_NSTRING) {
          const size_t units = size / sizeof(WCHAR);
          for (size_t i = 0; i < units; i++) {
            WCHAR u = 0;
            std::memcpy(&u, static_cast<const char*>(b->pBuffer) + i * sizeof(WCHAR), sizeof u);
            if (u == 0) break;
            wide.push_back(u);
          }
          wide.push_back(0);
          d.pmszVal = wide.data();
        } else {
          // Numbers are copied as raw bytes into storage that the value fields share with
          // datetime, so the getter of the column's type finds them there. The length is limited
          // by both the source buffer and the target, and bytes not delivered stay 0 from the
          // memset.
          size_t n = b->pLength != nullptr ? (size_t)*b->pLength : 0;
          if (n > size) n = size;
          if (n > sizeof(d.datetime)) n = sizeof(d.datetime);
          std::memcpy(&d.datetime, b->pBuffer, n);
        }
      }
      row.AddFieldData(d);  // copies the texts out of the result buffers
    }
    out.push_back(row);
  }
  // No rows counts as failure. For the container this means that a window past the end of the list
  // creates no block.
  if (out.size() == before) result = FALSE;
  Db2StmtClearRow(h);
  Db2StmtDestroy(h);
  // A read ends its unit of work as well. Inside a transaction this commits nothing and just lets
  // the rows go.
  ContentCommit();
  return result;
}

int CContentDb2MgrBaseHandler::GetCount() {
  ContentString sql = "SELECT COUNT(*) FROM " + GetTableName();
  const ContentString where = GetWhere();
  if (!where.empty()) sql += " WHERE " + where;
  hDb2Stmt h = ContentStmtCreateText("CContentDb2MgrBaseHandler::GetCount", sql.c_str());
  if (!CHECK_TEXT(h >= 0, "ret >=0")) return -1;
  // Stays -1 on each failure below, which the container takes as "unknown" and asks again.
  int count = -1;
  if (BindWhereArgs(h, 0)) {
    int ret = Db2StmtExecute(h);
    if (CHECK_TEXT(ret >= 0, "ret >=0")) {
      if (ret < 1 || Db2StmtGetNextRow(h) < 0) {
        SysDebugPrintf(CONTENT_DBG_FAIL, "CContentDb2MgrBaseHandler : Get Content Count Failed\n");
      } else {
        Db2Bind* res = Db2StmtGetBindResFields(h);
        // The count is fetched as 64 bits and then narrowed to the int that the interface returns.
        // A null result leaves it at 0.
        INT64 v = 0;
        if (res != nullptr && res[0].pIsNull != nullptr && *res[0].pIsNull == 0)
          std::memcpy(&v, res[0].pBuffer, sizeof v);
        count = (int)v;
      }
    }
  }
  Db2StmtClearRow(h);
  Db2StmtDestroy(h);
  ContentCommit();
  return count;
}

int CContentDb2MgrBaseHandler::GetIndexWithID(int id) {
  // Condition and order are the same texts that GetContents uses, so the position is meant for the
  // same list. ROWNUM starts at 1; subtracting 1 gives the zero-based index that the container
  // works with.
  const ContentString order =
      m_oFilter.GetOrderBy().empty() ? ContentString() : "ORDER BY " + m_oFilter.GetOrderBy();
  const ContentString hint = GetHint().empty() ? ContentString() : "ISCAN " + GetHint();
  const ContentString where = GetWhere();
  ContentString sql;
  if (where.empty())
    sql = ContentFormat(
        "select t.idx from ( SELECT ROWNUM - 1, %s FROM %s %s) AS t(idx, id) %s WHERE t.id = %d",
        GetIDColumnName().c_str(), GetTableName().c_str(), order.c_str(), hint.c_str(), id);
  else
    sql = ContentFormat(
        "select t.idx from ( SELECT ROWNUM - 1, %s FROM %s where %s %s) AS t(idx, id) %s WHERE "
        "t.id = %d",
        GetIDColumnName().c_str(), GetTableName().c_str(), where.c_str(), order.c_str(),
        hint.c_str(), id);
  int rows = ContentQueryText("CContentDb2MgrBaseHandler::GetIndexWithID", Fit(sql).c_str());
  int index = -1;
  if (CHECK_TEXT(rows >= 0, "nRow >=0")) {
    // One test covers three cases: no row with this ID, a failed fetch and a null column. The
    // index then stays -1.
    const char* t = rows > 0 && Db2GetNextRow() >= 0 ? Db2GetColumn(0) : nullptr;
    if (t == nullptr)
      SysDebugPrintf(CONTENT_DBG_FAIL,
                     "CContentDb2MgrBaseHandler::GetIndexWithID: Record Not Found");
    else
      index = AcAtoi(t);
  }
  Db2ClearRow();
  ContentCommit();
  return index;
}

int CContentDb2MgrBaseHandler::GetContentID(CContentInput& input) {
  ContentColumnData d;
  // An ID given with the input is the row's ID and is returned without a query.
  if (input.GetColumnData(GetIDColumnName(), d)) {
    switch (d.type) {
      case CContent::CONTENT_COLUMN_TYPE_INT8:
        return d.i8Val;
      case CContent::CONTENT_COLUMN_TYPE_INT16:
        return d.i16Val;
      case CContent::CONTENT_COLUMN_TYPE_INT64:
        return (int)d.i64Val;
      default:
        return d.iVal;  // BOOL, INT32, INT and UINT32 share the word
    }
  }
  const ContentString seq = GetSequenceKeyName();
  if (seq.empty()) return -1;
  // Naming the table yields one result row for each of its rows, all with the same sequence value;
  // the first is enough.
  ContentString sql = "SELECT " + seq + ".CURRVAL FROM " + GetTableName();
  int rows = ContentQueryText("CContentDb2MgrBaseHandler::GetContentID", sql.c_str());
  // A failed read gives 0, whereas a handler without a sequence gives -1 above.
  int id = 0;
  if (CHECK_TEXT(rows >= 0, "nRow >=0")) {
    const char* t = rows > 0 && Db2GetNextRow() >= 0 ? Db2GetColumn(0) : nullptr;
    if (t == nullptr)
      SysDebugPrintf(CONTENT_DBG_FAIL, "CContentDb2MgrBaseHandler::GetContentID Failed\n");
    else
      id = AcAtoi(t);
  }
  Db2ClearRow();
  ContentCommit();
  return id;
}

// ---- Changes ----

int CContentDb2MgrBaseHandler::Insert(CContentInput& input) {
  ContentString sql = __CreateQuery(CONTENT_DB_QUERY_TYPE_INSERT, &input, -1);
  // An empty statement is turned into -1 here, so a text that was refused, one that was too long
  // and a handle that could not be created share one error path.
  hDb2Stmt h =
      sql.empty() ? -1 : ContentStmtCreateText("CContentDb2MgrBaseHandler::Insert", sql.c_str());
  if (h < 0) {
    SysDebugPrintf(CONTENT_DBG_FAIL, "CContentDb2MgrBaseHandler::Insert:  insert Content failed\n");
    return -1;
  }
  if (!BindInput(h, input) || Db2StmtExecute(h) < 0) {
    // The statement is destroyed before the rollback, and the failure marks an open transaction so
    // that its later statements are undone too.
    Db2StmtDestroy(h);
    ContentRollback();
    SysDebugPrintf(CONTENT_DBG_FAIL, "CContentDb2MgrBaseHandler::Insert:  SEARCH FAIL \n");
    return -1;
  }
  Db2StmtClearRow(h);
  Db2StmtDestroy(h);
  ContentCommit();
  // Comes after the commit, because GetContentID may run a query of its own. In that case it
  // relies on the sequence value this insert has just drawn.
  return GetContentID(input);
}

BOOL CContentDb2MgrBaseHandler::Insert(ContentVector<CContentInput>& inputs) {
  if (inputs.empty()) {
    SysDebugPrintf(CONTENT_DBG_FAIL, "CContentDb2MgrBaseHandler::Insert:  No Input Data\n");
    return FALSE;
  }
  // There is no commit between the inputs: if the third of five fails, the first two are undone
  // with it.
  for (CContentInput& input : inputs) {
    ContentString sql = __CreateQuery(CONTENT_DB_QUERY_TYPE_INSERT, &input, -1);
    hDb2Stmt h =
        sql.empty() ? -1 : ContentStmtCreateText("CContentDb2MgrBaseHandler::Insert", sql.c_str());
    if (h < 0) {
      SysDebugPrintf(CONTENT_DBG_FAIL,
                     "CContentDb2MgrBaseHandler::Insert:  insert Content failed\n");
      // Unlike the single insert, a missing statement needs a rollback here, since earlier inputs
      // may already have been inserted.
      ContentRollback();
      return FALSE;
    }
    if (!BindInput(h, input) || Db2StmtExecute(h) < 0) {
      Db2StmtDestroy(h);
      ContentRollback();
      SysDebugPrintf(CONTENT_DBG_FAIL, "CContentDb2MgrBaseHandler::Insert:  SEARCH FAIL \n");
      return FALSE;
    }
    Db2StmtClearRow(h);
    Db2StmtDestroy(h);
  }
  ContentCommit();
  return TRUE;
}

// Shared by updates and deletes. Inputs are passed for updates alone, and bindWhere tells whether
// the condition's arguments are to be bound after them.
BOOL CContentDb2MgrBaseHandler::RunChange(const char* op, const ContentString& sql,
                                          const CContentInput* input, bool bindWhere) {
  char caller[64];
  std::snprintf(caller, sizeof caller, "CContentDb2MgrBaseHandler::%s", op);
  hDb2Stmt h = sql.empty() ? -1 : ContentStmtCreateText(caller, sql.c_str());
  if (h < 0) {
    SysDebugPrintf(CONTENT_DBG_FAIL, "%s:  %s Content failed\n", caller,
                   std::strcmp(op, "Update") == 0 ? "update" : "delete");
    return FALSE;
  }
  // The input's bound texts stand in the SET list, before the condition's
  // own arguments.
  int first = 0;
  bool bound = true;
  if (input != nullptr) {
    CContentInputToDBQueryConverter conv;
    ContentVector<ContentColumnData> texts;
    // The texts are collected here just for their number, which is the position of the first
    // condition argument; BindInput gathers them again for the binding itself.
    conv.GetValueArg(*input, texts);
    first = (int)texts.size();
    bound = BindInput(h, *input) != 0;
  }
  if (bound && bindWhere) bound = BindWhereArgs(h, first) != 0;
  // A failed binding skips the execution and counts as -1 rows, so the statement is still cleared
  // and destroyed on the common path.
  int rows = bound ? Db2StmtExecute(h) : -1;
  Db2StmtClearRow(h);
  Db2StmtDestroy(h);
  // Only inserts are rolled back; a change statement is committed
  // whatever it did.
  ContentCommit();
  // TRUE needs at least one affected row: a change that matched nothing is reported like a failed
  // one.
  if (rows > 0) return TRUE;
  SysDebugPrintf(CONTENT_DBG_FAIL, "%s:  SEARCH FAIL \n", caller);
  return FALSE;
}

BOOL CContentDb2MgrBaseHandler::Update(CContentInput& input, int id) {
  // With an ID the statement holds no condition of the filter, so its arguments are bound only
  // when id is -1.
  return RunChange("Update", __CreateQuery(CONTENT_DB_QUERY_TYPE_UPDATE, &input, id), &input,
                   id == -1);
}

BOOL CContentDb2MgrBaseHandler::Delete(int id) {
  // Binding may be asked for in both cases: the delete by ID has no parameters, and BindWhereArgs
  // then does nothing.
  return RunChange("Delete", __CreateQuery(CONTENT_DB_QUERY_TYPE_DELETE, nullptr, id), nullptr,
                   true);
}

BOOL CContentDb2MgrBaseHandler::Delete(ContentVector<int>& ids) {
  // The limit itself is already refused, so the longest accepted list is one ID shorter.
  if (ids.size() >= (size_t)CONTENT_DB_DELETE_IDS_MAX) {
    _SysSaveAssertMsg("CContentDb2MgrBaseHandler::Delete: Records count should be under 50\n");
    REQUIRE_TEXT(FALSE, "vcIDs.size() < 50");
    return FALSE;
  }
  ContentString list;
  for (size_t i = 0; i < ids.size(); i++) {
    // The longest int, "-2147483648", takes 11 characters and a terminator, so 16 are enough.
    char num[16];
    std::snprintf(num, sizeof num, "%d", ids[i]);
    if (i > 0) list += ", ";
    list += num;
  }
  // The rows are chosen by ID alone, without the filter's condition. IDs 3, 7 and 9 give "IN ( 3,
  // 7, 9)", one statement whose success means that at least one of them was deleted.
  ContentString sql =
      "DELETE FROM " + GetTableName() + " WHERE " + GetIDColumnName() + " IN ( " + list + ")";
  return RunChange("Delete", Fit(sql), nullptr, true);
}
