// The organizer's record store (see OrgStore.h): table creation with its
// indexes and serial pool, the row reads and scans, writes under pool
// serials, single, set and whole-table deletes, the quoting of texts, and
// the transactions that make a change of several statements one commit.
//
// Relies on the SQL layer (dbkit) and the system base's string functions.
#include "OrgStore.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AcNumber.h"
#include "AcPrintf.h"
#include "AcString.h"

// ---- Transactions ----

namespace {

// The transactions open, one row per connection that has one.
struct OpenChange {
  int connection;  // 0: a free row
  int depth;
  bool failed;
};
constexpr int kOpenMax = 8;
OpenChange gOpen[kOpenMax];

OpenChange* Find(int connection) {
  if (connection == 0) return nullptr;
  for (OpenChange& c : gOpen)
    if (c.connection == connection) return &c;
  return nullptr;
}

OpenChange* Mine() { return Find(Db2GetCurrentConnection()); }

}  // namespace

OrgTransaction::OrgTransaction() : m_connection(Db2GetCurrentConnection()) {
  if (m_connection == 0) return;  // no connection: the statements fail on their own
  if (OpenChange* c = Find(m_connection)) {
    c->depth++;
    return;
  }
  for (OpenChange& c : gOpen)
    if (c.connection == 0) {
      c = {m_connection, 1, false};
      return;
    }
  // No row left: the change goes statement by statement, as without one.
  SysDebugPrintf(ORG_DBG_FAIL, "OrgTransaction: no room for connection %d\n", m_connection);
  m_connection = 0;
}

OrgTransaction::~OrgTransaction() {
  // Not ended: the function gave the change up on a failure, and nothing
  // of it is kept.
  if (OpenChange* c = Find(m_connection)) c->failed = true;
  End();
}

BOOL OrgTransaction::End() {
  OpenChange* c = Find(m_connection);
  m_connection = 0;
  if (c == nullptr) return TRUE;
  const bool failed = c->failed;
  if (--c->depth > 0) return failed ? FALSE : TRUE;
  *c = {0, 0, false};
  if (failed) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgTransaction: a statement failed, change undone\n");
    Db2Rollback();
    return FALSE;
  }
  return Db2Commit() ? TRUE : FALSE;
}

int OrgCommit() {
  OpenChange* c = Mine();
  if (c == nullptr) return Db2Commit();
  // Inside a transaction the commit waits for its end (the rows of the last
  // select are let go, as a commit does); after a failure the statements
  // since are undone at once.
  if (c->failed) {
    Db2Rollback();
    return 0;
  }
  Db2ClearRow();
  return 1;
}

int OrgRollback() {
  if (OpenChange* c = Mine()) c->failed = true;
  return Db2Rollback();
}

int OrgQuery(const char* format, ...) {
  char text[DB2_QUERY_SIZE];
  va_list ap;
  va_start(ap, format);
  const int n = std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  // Formatted once here, the text goes to the layer as it stands (a "%" in
  // a record's text is not read as a conversion); one the layer would not
  // take fails as it would.
  int rows = n < 0 || n >= (int)sizeof text ? -1 : Db2QueryEx("%s", text);
  if (rows < 0)
    if (OpenChange* c = Mine()) c->failed = true;
  return rows;
}

namespace {

void TraceFail(const OrgStoreTable* t, const char* op, const char* sql) {
  SysDebugPrintf(ORG_DBG_FAIL, "Org%s%s: %s failed! (LastError %d) \n", op, t->family,
                 sql != nullptr ? sql : "", (int)SysGetLastError());
}

}  // namespace

void OrgQuoteText(char* dst, UINT32 dstSize, const char* src) {
  if (dst == nullptr || src == nullptr || dstSize == 0) return;
  UINT32 o = 0;
  for (const char* p = src; *p != '\0'; p++) {
    UINT32 need = *p == '\'' ? 2 : 1;
    // A quote is never split from its double: that would open a literal.
    if (o + need >= dstSize) break;
    dst[o++] = *p;
    if (*p == '\'') dst[o++] = '\'';
  }
  dst[o] = '\0';
}

BOOL OrgStoreIsOpened(const OrgStoreTable* t) {
  if (!REQUIRE(t != nullptr)) return FALSE;
  return Db2CheckTable(t->name) == 1 ? TRUE : FALSE;
}

OrgOpenStep OrgStoreOpenStep(const OrgStoreTable* t, int* failedIndex) {
  if (!REQUIRE(t != nullptr)) return ORG_OPEN_TABLE;
  if (Db2CheckTable(t->name) == 1) return ORG_OPEN_OK;
  if (OrgQuery("%s", t->createTable) == -1) {
    TraceFail(t, "Open", t->createTable);
    return ORG_OPEN_TABLE;
  }
  for (int i = 0; i < t->indexCount; i++) {
    if (OrgQuery("%s", t->createIndex[i]) == -1) {
      TraceFail(t, "Open", t->createIndex[i]);
      if (failedIndex != nullptr) *failedIndex = i;
      return ORG_OPEN_INDEX;
    }
  }
  if (EDBMakeSerial(t->name, 0, t->lastSerial) == 0) {
    TraceFail(t, "Open", "EDBMakeSerial");
    return ORG_OPEN_POOL;
  }
  Db2ClearRow();
  OrgCommit();
  SysDebugPrintf(ORG_DBG_DB, "OrgOpen%sTable: %s created\n", t->family, t->name);
  return ORG_OPEN_OK;
}

BOOL OrgStoreOpen(const OrgStoreTable* t) {
  return OrgStoreOpenStep(t) == ORG_OPEN_OK ? TRUE : FALSE;
}

int OrgStoreGetCount(const OrgStoreTable* t) {
  if (!REQUIRE(t != nullptr)) return -1;
  if (!OrgStoreOpen(t)) {
    SysDebugPrintf(ORG_DBG_FAIL,
                   "OrgGet%sRecordCount: OrgOpen%sTable(%s) failed! (LastError %d) \n", t->family,
                   t->family, t->name, (int)SysGetLastError());
    return -1;
  }
  return Db2GetRecordCount(t->name);
}

BOOL OrgStoreReadByIndex(const OrgStoreTable* t, int index, void* record) {
  if (!REQUIRE(t != nullptr)) return FALSE;
  if (!REQUIRE_TEXT(index != ORG_INVALID_INDEX, "index != ORG_INVALID_INDEX")) return FALSE;
  if (!REQUIRE_TEXT(record != nullptr, t->recordArg != nullptr ? t->recordArg : "record != NULL"))
    return FALSE;
  if (!OrgStoreOpen(t)) return FALSE;
  int rows = OrgQuery("select * from %s where %s = %d", t->name, t->indexColumn, index);
  if (rows == -1) return FALSE;
  if (rows == 0 || Db2GetNextRow() < 0) {
    Db2ClearRow();
    return FALSE;
  }
  t->readRow(record);
  Db2ClearRow();
  return TRUE;
}

BOOL OrgStoreReadNextQuery(const OrgStoreTable* t, void* record, int nOffset, const char* sql) {
  if (!REQUIRE(t != nullptr && record != nullptr)) return FALSE;
  if (!REQUIRE(nOffset >= 0)) return FALSE;
  if (nOffset == 0) {
    if (!OrgStoreOpen(t)) return FALSE;
    int rows = OrgQuery("%s", sql);
    if (rows <= 0) {
      Db2ClearRow();
      return FALSE;
    }
  }
  if (Db2GetNextRow() < 0) {
    Db2ClearRow();
    return FALSE;
  }
  t->readRow(record);
  return TRUE;
}

BOOL OrgStoreReadNext(const OrgStoreTable* t, void* record, int nOffset) {
  char sql[256] = "";
  if (t != nullptr) std::snprintf(sql, sizeof sql, "select * from %s", t->name);
  return OrgStoreReadNextQuery(t, record, nOffset, sql);
}

BOOL OrgStoreReadNextByMonthKey(const OrgStoreTable* t, void* record, int nOffset, int key) {
  if (!REQUIRE(t != nullptr && t->monthKeyIndex != nullptr)) return FALSE;
  char sql[256];
  std::snprintf(sql, sizeof sql, "select * from %s iscan %s where %s = %d", t->name,
                t->monthKeyIndex, t->monthKeyColumn, key);
  return OrgStoreReadNextQuery(t, record, nOffset, sql);
}

BOOL OrgStoreReadNextByColumn(const OrgStoreTable* t, void* record, int nOffset, const char* column,
                              int key) {
  if (!REQUIRE(t != nullptr && column != nullptr)) return FALSE;
  char sql[256];
  std::snprintf(sql, sizeof sql, "select * from %s where %s = %d", t->name, column, key);
  return OrgStoreReadNextQuery(t, record, nOffset, sql);
}

namespace {

void CloseCursor(OrgAlarmCursor* c) {
  if (c->handle != -1) Db2StmtDestroy(c->handle);
  c->handle = -1;
  c->fields = nullptr;
  c->rows = 0;
  OrgCommit();
}

}  // namespace

BOOL OrgStoreReadNextByAlarmKey(const OrgStoreTable* t, OrgAlarmCursor* c, void* record,
                                int nOffset, int key) {
  if (!REQUIRE(t != nullptr && c != nullptr && t->alarmColumn != nullptr)) return FALSE;
  if (nOffset == -1) {
    SysDebugPrintf(ORG_DBG_DB, "OrgReadNext%sRecordByAlarmKey: nOffset = -1. \n", t->family);
    CloseCursor(c);
    return FALSE;
  }
  if (!REQUIRE(nOffset >= -1)) return FALSE;
  if (!REQUIRE(record != nullptr)) return FALSE;
  if (nOffset == 0) {
    if (c->handle != -1) Db2StmtDestroy(c->handle);
    c->handle = -1;
    if (!OrgStoreOpen(t)) return FALSE;
    c->handle = Db2StmtCreate("select * from %s where %s = %d", t->name, t->alarmColumn, key);
    if (c->handle == -1) {
      OrgCommit();
      return FALSE;
    }
    c->fields = Db2StmtGetBindResFields(c->handle);
    if (c->fields == nullptr) {
      SysDebugPrintf(ORG_DBG_FAIL,
                     "OrgReadNext%sRecordByAlarmKey : Db2StmtGetBindResFields Error\n", t->family);
      CloseCursor(c);
      return FALSE;
    }
    c->rows = Db2StmtExecute(c->handle);
    if (c->rows < 0) {
      SysDebugPrintf(ORG_DBG_FAIL, "OrgReadNext%sRecordByAlarmKey: Execute failed\n", t->family);
      CloseCursor(c);
      return FALSE;
    }
  }
  if (c->handle == -1) return FALSE;
  // The layer numbers fetched rows from 0; negative means none.
  if (Db2StmtGetNextRow(c->handle) >= 0 && nOffset < c->rows) {
    t->readBound(record, c->fields, Db2StmtGetResCount(c->handle));
    return TRUE;
  }
  CloseCursor(c);
  return FALSE;
}

namespace {

// The value of a bound column; false for SQL NULL.
bool BoundValue(const Db2Bind& f, int64_t* v) {
  if (f.pIsNull != nullptr && *f.pIsNull != 0) return false;
  switch (f.bufferType) {
    case DBKIT_BUF_TINY:
      *v = *static_cast<const int8_t*>(f.pBuffer);
      return true;
    case DBKIT_BUF_SHORT:
      *v = *static_cast<const int16_t*>(f.pBuffer);
      return true;
    case DBKIT_BUF_LONG:
      *v = *static_cast<const int32_t*>(f.pBuffer);
      return true;
    case DBKIT_BUF_LONGLONG:
      *v = *static_cast<const int64_t*>(f.pBuffer);
      return true;
    case DBKIT_BUF_STRING:
      *v = std::strtoll(static_cast<const char*>(f.pBuffer), nullptr, 10);
      return true;
    default:
      NEVER_GET_HERE();
      return false;
  }
}

}  // namespace

void OrgBoundInt(const Db2Bind& f, int* out, bool isIndex) {
  if (out == nullptr) return;
  int64_t v = 0;
  if (BoundValue(f, &v))
    *out = (int)v;
  else if (isIndex && f.pIsNull != nullptr && *f.pIsNull != 0)
    *out = ORG_INVALID_INDEX;
}

BOOL OrgBoundSeconds(const Db2Bind& f, ULONG* out) {
  int64_t v = 0;
  if (out == nullptr || !BoundValue(f, &v)) return FALSE;
  // Seconds since 1900 pass 2^31 in 1968: kept unsigned.
  *out = (ULONG)(UINT32)v;
  return TRUE;
}

int OrgColInt(int column) {
  const char* t = Db2GetColumn(column);
  return t != nullptr ? AcAtoi(t) : 0;
}

ULONG OrgColSeconds(int column) {
  // Seconds since 1900 pass 2^31 in 1968: read unsigned, not with AcAtoi.
  const char* t = Db2GetColumn(column);
  return t != nullptr ? (ULONG)(UINT32)std::strtoul(t, nullptr, 10) : 0;
}

void OrgColText(int column, char* out, UINT32 size) {
  if (out == nullptr || size == 0) return;
  const char* t = Db2GetColumn(column);
  AcStrcpyCchEx(out, size, t != nullptr ? t : "", __FILE__, __LINE__);
}

void OrgBoundText(const Db2Bind& f, char* out, UINT32 size) {
  if (out == nullptr || size == 0) return;
  if (f.pIsNull != nullptr && *f.pIsNull != 0) return;
  UINT32 len = f.pLength != nullptr ? (UINT32)*f.pLength : 0;
  if (len == 0) return;
  if (len > f.bufferLength) len = (UINT32)f.bufferLength;
  if (len > size - 1) len = size - 1;
  std::memcpy(out, f.pBuffer, len);
  out[len] = '\0';
}

int OrgStoreAddRow(const OrgStoreTable* t, OrgRowWriter insert, const void* record,
                   const char* failLine, const char* serialFailLine) {
  if (!REQUIRE(t != nullptr && insert != nullptr && record != nullptr)) return -1;
  if (!OrgStoreOpen(t)) return -1;
  int index = EDBNextSerial(t->name);
  if (index < 0) {
    if (serialFailLine != nullptr)
      SysDebugPrintf(ORG_DBG_FAIL, serialFailLine, index, (int)SysGetLastError());
    else
      TraceFail(t, "Add", "EDBNextSerial");
    return -1;
  }
  if (insert(t, index, record) == -1) {
    if (failLine != nullptr)
      SysDebugPrintf(ORG_DBG_FAIL, failLine, t->name, (unsigned)SysGetLastError());
    else
      SysDebugPrintf(ORG_DBG_FAIL,
                     "OrgAdd%sRecord : 'insert into %s values...' Failed .(Last Error: 0x%X)\n",
                     t->family, t->name, (unsigned)SysGetLastError());
    // The serial is free again: no row holds it.
    EDBReturnSerial(t->name, index);
    OrgCommit();
    return -1;
  }
  OrgCommit();
  return index;
}

int OrgStoreAdd(const OrgStoreTable* t, OrgRowWriter insert, const void* record,
                const char* failLine, const char* serialFailLine) {
  int index = OrgStoreAddRow(t, insert, record, failLine, serialFailLine);
  if (index >= 0) OrgStoreNotify(t, ORG_CHANGE_ADD, index, record);
  return index;
}

BOOL OrgStoreUpdateRow(const OrgStoreTable* t, OrgRowWriter update, int index, const void* record,
                       bool tracedAsInsert, const char* failLine) {
  if (!REQUIRE(t != nullptr && update != nullptr && record != nullptr)) return FALSE;
  if (!OrgStoreOpen(t)) return FALSE;
  if (update(t, index, record) == -1) {
    if (failLine != nullptr) {
      SysDebugPrintf(ORG_DBG_FAIL, failLine, t->name, (unsigned)SysGetLastError());
      return FALSE;
    }
    SysDebugPrintf(
        ORG_DBG_FAIL,
        tracedAsInsert
            ? "OrgUpdate%sRecord : 'insert into %s values...' Failed .(Last Error: 0x%X)\n"
            : "OrgUpdate%sRecord : 'update %s set...' Failed .(Last Error: 0x%X)\n",
        t->family, t->name, (unsigned)SysGetLastError());
    return FALSE;
  }
  OrgCommit();
  return TRUE;
}

BOOL OrgStoreUpdate(const OrgStoreTable* t, OrgRowWriter update, int index, const void* record,
                    const char* failLine) {
  if (!OrgStoreUpdateRow(t, update, index, record, false, failLine)) return FALSE;
  OrgStoreNotify(t, ORG_CHANGE_UPDATE, index, record);
  return TRUE;
}

BOOL OrgStoreDeleteRow(const OrgStoreTable* t, int index, void (*onRowGone)(int index)) {
  if (!REQUIRE(t != nullptr)) return FALSE;
  if (!REQUIRE_TEXT(index != ORG_INVALID_INDEX, "index != ORG_INVALID_INDEX")) return FALSE;
  if (!OrgStoreOpen(t)) return FALSE;
  if (OrgQuery("delete from %s where %s=%d", t->name, t->indexColumn, index) == -1) {
    TraceFail(t, "Delete", "delete");
    return FALSE;
  }
  if (onRowGone != nullptr) onRowGone(index);
  if (EDBReturnSerial(t->name, index) == 0) {
    TraceFail(t, "Delete", "EDBReturnSerial");
    return FALSE;
  }
  OrgCommit();
  return TRUE;
}

BOOL OrgStoreDelete(const OrgStoreTable* t, int index) {
  // The record, its serial and its reminder row go in one change: a
  // reminder left behind would fire for the record that next takes the
  // serial.
  OrgTransaction tx;
  if (!OrgStoreDeleteRow(t, index, nullptr)) return FALSE;
  if (t->deleteAlarm != nullptr) t->deleteAlarm(index);
  if (!tx.End()) return FALSE;
  OrgStoreNotify(t, ORG_CHANGE_DELETE, index, nullptr);
  return TRUE;
}

BOOL OrgStoreDeleteAfter(const OrgStoreTable* t, int index, void (*onRowGone)(int index)) {
  OrgTransaction tx;  // as OrgStoreDelete
  if (!OrgStoreDeleteRow(t, index, onRowGone)) return FALSE;
  if (t->deleteAlarm != nullptr) t->deleteAlarm(index);
  if (!tx.End()) return FALSE;
  OrgStoreNotifySync(t, ORG_CHANGE_DELETE, index, nullptr);
  return TRUE;
}

BOOL OrgStoreBuildDeleteClause(const OrgStoreTable* t, int** indexes, int count, char* buf,
                               UINT32 bufSize) {
  if (!REQUIRE(t != nullptr && indexes != nullptr && count > 0 && buf != nullptr)) return FALSE;
  for (int i = 0; i < count; i++)
    if (!REQUIRE(indexes[i] != nullptr)) return FALSE;
  if (AcSprintfSEx(buf, bufSize, __FILE__, __LINE__, "%s = %d", t->indexColumn, *indexes[0]) < 0)
    return FALSE;
  for (int i = 1; i < count; i++) {
    char term[ORG_DELETE_TERM_SIZE];
    // No blank before "or": the layer reads a number up to its first
    // non-digit.
    if (AcSprintfSEx(term, sizeof term, __FILE__, __LINE__, "or %s = %d", t->indexColumn,
                     *indexes[i]) < 0)
      return FALSE;
    // A term that does not fit fails the whole set: a shortened clause
    // would delete fewer rows than the serials given back to the pool.
    if (std::strlen(buf) + std::strlen(term) >= bufSize) {
      SysDebugPrintf(ORG_DBG_FAIL, "OrgDelete%sRecordSet: %d indexes do not fit the clause\n",
                     t->family, count);
      return FALSE;
    }
    AcStrcatSEx(buf, bufSize, term, __FILE__, __LINE__);
  }
  return TRUE;
}

BOOL OrgStoreDeleteSetRows(const OrgStoreTable* t, int** indexes, int count, bool traceFailure) {
  if (!REQUIRE(t != nullptr && indexes != nullptr && count > 0)) return FALSE;
  char clause[ORG_DELETE_CLAUSE_SIZE];
  if (!OrgStoreBuildDeleteClause(t, indexes, count, clause, sizeof clause)) return FALSE;
  if (!OrgStoreOpen(t)) return FALSE;
  // The reminder rows, the records and their serials go in one change.
  OrgTransaction tx;
  if (t->deleteAlarm != nullptr)
    for (int i = 0; i < count; i++) t->deleteAlarm(*indexes[i]);
  if (OrgQuery("delete from %s where %s", t->name, clause) == -1) {
    if (traceFailure)
      SysDebugPrintf(ORG_DBG_FAIL,
                     "OrgDelete%sRecordSet: delete where %s failed! (LastError %d) \n", t->family,
                     clause, (int)SysGetLastError());
    return FALSE;
  }
  for (int i = 0; i < count; i++) {
    if (EDBReturnSerial(t->name, *indexes[i]) == 0) {
      TraceFail(t, "DeleteSet", "EDBReturnSerial");
      return FALSE;
    }
  }
  OrgCommit();
  return tx.End();
}

BOOL OrgStoreDeleteSet(const OrgStoreTable* t, int** indexes, int count, bool traceFailure) {
  if (!OrgStoreDeleteSetRows(t, indexes, count, traceFailure)) return FALSE;
  for (int i = 0; i < count; i++) OrgStoreNotify(t, ORG_CHANGE_DELETE, *indexes[i], nullptr);
  return TRUE;
}

BOOL OrgStoreDropTable(const OrgStoreTable* t, const char* dropFormat) {
  if (!REQUIRE(t != nullptr && dropFormat != nullptr)) return FALSE;
  if (Db2CheckTable(t->name) != 1) {
    // Nothing to drop; a pool left behind goes too.
    EDBDestroySerial(t->name);
    OrgCommit();
    return TRUE;
  }
  if (OrgQuery(dropFormat, t->name) == -1) {
    SysDebugPrintf(ORG_DBG_FAIL,
                   "OrgDeleteAll%sRecords : Delete Table Failed. (Last Error: 0x%X)\n", t->family,
                   (unsigned)SysGetLastError());
    return FALSE;
  }
  if (EDBDestroySerial(t->name) == 0) {
    TraceFail(t, "DeleteAll", "EDBDestroySerial");
    OrgCommit();
    return FALSE;
  }
  OrgCommit();
  return TRUE;
}

BOOL OrgStoreDeleteAll(const OrgStoreTable* t) {
  if (!OrgStoreDropTable(t, "drop table %s")) return FALSE;
  OrgStoreNotify(t, ORG_CHANGE_DELETE_ALL, 0, nullptr);
  return TRUE;
}

BOOL OrgStoreGetAllIndex(const OrgStoreTable* t, int* indexes, int* count) {
  if (!REQUIRE(t != nullptr && indexes != nullptr && count != nullptr)) return FALSE;
  int total = OrgStoreGetCount(t);
  if (total < 0) return FALSE;
  if (total == 0) {
    *count = 0;
    return TRUE;
  }
  int rows = OrgQuery("select %s from %s", t->indexColumn, t->name);
  if (rows < 0) return FALSE;
  int n = 0;
  // The caller's array holds the family's limit: never write past it.
  while (n < rows && n <= t->lastSerial) {
    if (Db2GetNextRow() < 0) {
      Db2ClearRow();
      return FALSE;
    }
    indexes[n++] = AcAtoi(Db2GetColumn(0));
  }
  Db2ClearRow();
  *count = n;
  return TRUE;
}
