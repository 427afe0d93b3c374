// The SQL layer's bound statements, direct row inserts, table check and
// id serials (see Db2Sql.h), on the calling task's connection of the layer.
//
// A serial named N keeps its free ids as the rows of the table "idx_N"
// (one column "id"); taking an id removes its row, giving it back inserts
// it again. The serial calls run inside the caller's open transaction,
// like every statement of the layer: the caller commits.
//
// Relies on the database kit (DbKitRecord.h) and the layer's connections
// (Db2Sql.cpp).
#include <cstdarg>
#include <cstdio>
#include <string>

#include "DbKitInternal.h"
#include "SysBase.h"
#include "dbkit/Db2Sql.h"
#include "dbkit/DbKitRecord.h"

namespace {

struct StmtSlot {
  iSQL_BSTMT* st = nullptr;
  iSQL* db = nullptr;
  int fetched = 0;  // rows fetched since the last execution
};
StmtSlot gStmts[DB2_STMT_MAX];

StmtSlot* Slot(hDb2Stmt h) {
  if (h < 0 || h >= DB2_STMT_MAX || gStmts[h].st == nullptr) return nullptr;
  return &gStmts[h];
}

// Table of a serial, "" for a name the layer refuses.
std::string SerialTable(const char* name) {
  if (name == nullptr || !DbKitIsPlainName(name, DBKIT_NAME_MAX - 4)) return "";
  return std::string("idx_") + name;
}

// Runs one statement with up to three integer parameters; the first
// column of the first row goes to *value (when there is one and value is
// given). DBKIT_ROW when a row came, DBKIT_DONE when none, or a code.
int RunInts(const std::string& sql, std::initializer_list<int64_t> params, int64_t* value,
            bool* isNull = nullptr) {
  iSQL* db = Db2GetHandle();
  if (db == nullptr) return DBKIT_ERR_STATE;
  int err = 0;
  iSQL_STMT* st = iSQL_Prepare(db, sql.c_str(), &err);
  if (st == nullptr) return err;
  int p = 1;
  for (int64_t v : params) iSQL_BindInt64(st, p++, v);
  int rc = iSQL_Step(st);
  if (rc == DBKIT_ROW && value != nullptr) {
    if (isNull != nullptr) *isNull = iSQL_ColumnType(st, 0) == DBKIT_TYPE_NULL;
    *value = iSQL_ColumnInt64(st, 0);
  }
  if (rc == DBKIT_ROW)
    while (iSQL_Step(st) == DBKIT_ROW) {
    }
  iSQL_Finalize(st);
  return rc;
}

int FillSerial(const std::string& t, int lo, int hi) {
  if (lo > hi) return 0;
  if (RunInts("CREATE TABLE IF NOT EXISTS " + t + " (id int)", {}, nullptr) != DBKIT_DONE) return 0;
  if (RunInts("DELETE FROM " + t, {}, nullptr) != DBKIT_DONE) return 0;
  return RunInts("INSERT INTO " + t +
                     " (id) WITH RECURSIVE r(x) AS (SELECT ? UNION ALL SELECT x + 1 FROM r WHERE x "
                     "< ?) SELECT x FROM r",
                 {lo, hi}, nullptr) == DBKIT_DONE
             ? 1
             : 0;
}

}  // namespace

hDb2Stmt Db2StmtCreate(const char* format, ...) {
  if (format == nullptr) return -1;
  char* text = new char[DB2_QUERY_SIZE];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(text, DB2_QUERY_SIZE, format, ap);
  va_end(ap);
  // The callers' format buffer, as for Db2QueryEx: a longer text is
  // refused whole, never cut and prepared.
  if (n < 0 || n >= DB2_QUERY_SIZE) {
    SysSetLastError(Db2LastErrorOf(DBKIT_ERR_TOOLONG));
    delete[] text;
    return -1;
  }
  hDb2Stmt h = -1;
  iSQL* db = Db2GetHandle();
  if (db != nullptr) {
    for (int k = 0; k < DB2_STMT_MAX; k++)
      if (gStmts[k].st == nullptr) {
        int err = 0;
        gStmts[k].st = iSQL_prepare(db, text, &err);
        gStmts[k].db = db;
        if (gStmts[k].st != nullptr) h = k;
        break;
      }
  }
  delete[] text;
  return h;
}

Db2Bind* Db2StmtGetBindParamFields(hDb2Stmt h) {
  StmtSlot* s = Slot(h);
  iSQL_BIND* p = nullptr;
  if (s != nullptr) iSQL_describe(s->st, &p, nullptr);
  return p;
}

Db2Bind* Db2StmtGetBindResFields(hDb2Stmt h) {
  StmtSlot* s = Slot(h);
  iSQL_BIND* r = nullptr;
  if (s != nullptr) iSQL_describe(s->st, nullptr, &r);
  return r;
}

int Db2StmtGetParamCount(hDb2Stmt h) {
  StmtSlot* s = Slot(h);
  return s != nullptr ? iSQL_param_count(s->st) : -1;
}

int Db2StmtGetResCount(hDb2Stmt h) {
  StmtSlot* s = Slot(h);
  return s != nullptr ? iSQL_field_count(s->st) : -1;
}

int Db2StmtExecute(hDb2Stmt h) {
  StmtSlot* s = Slot(h);
  if (s == nullptr) return DBKIT_ERR_ARG;
  iSQL_prepare_result(s->st);
  s->fetched = 0;
  int rc = iSQL_execute(s->st);
  if (rc != DBKIT_OK) return rc;
  rc = iSQL_stmt_store_result(s->st);
  if (rc != DBKIT_OK) return rc;
  return iSQL_stmt_affected_rows(s->st);
}

int Db2StmtGetNextRow(hDb2Stmt h) {
  StmtSlot* s = Slot(h);
  if (s == nullptr) return DBKIT_ERR_ARG;
  int rc = iSQL_fetch(s->st);
  return rc == 0 ? ++s->fetched : (rc == ISQL_NO_DATA ? -1 : rc);
}

int Db2StmtClearRow(hDb2Stmt h) {
  StmtSlot* s = Slot(h);
  if (s == nullptr) return 0;
  iSQL_RES* r = iSQL_prepare_result(s->st);
  iSQL_free_result(r);
  return 1;
}

int Db2StmtDestroy(hDb2Stmt h) {
  StmtSlot* s = Slot(h);
  if (s == nullptr) return 0;
  iSQL_close(s->st);
  *s = StmtSlot();
  return 1;
}

int Db2InsertRecord(const char* table, const void* image, int imageSize) {
  return Db2InsertRecords(table, 1, image, imageSize);
}

int Db2InsertRecords(const char* table, int count, const void* images, int imageSize) {
  iSQL* db = Db2GetHandle();
  if (db == nullptr || count < 1) return 0;
  return DB_InsertImages(db, table, images, count, imageSize) == DBKIT_OK ? 1 : 0;
}

int Db2InsertRecordsAs(const char* table, const char* layoutTable, int count, const void* images,
                       int imageSize) {
  iSQL* db = Db2GetHandle();
  if (db == nullptr || count < 1) return 0;
  return DB_InsertImagesAs(db, table, layoutTable, images, count, imageSize) == DBKIT_OK ? 1 : 0;
}

int Db2IsStable(int tableCount) {
  int64_t n = -1;
  // The engine's own tables and the sequences' numbers are not the callers'.
  if (RunInts(std::string("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT "
                          "LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> '") +
                  DBKIT_SEQUENCE_TABLE + "'",
              {}, &n) != DBKIT_ROW)
    return 0;
  return n == tableCount ? 1 : 0;
}

iSQL* EDBGetDBHandle() { return Db2GetHandle(); }
iSQL* EDBGetHandleForDBAPI() { return Db2GetHandle(); }

int EDBMakeSerial(const char* name, int lowId, int highId) {
  std::string t = SerialTable(name);
  return t.empty() ? 0 : FillSerial(t, lowId, highId);
}

int EDBRefillSerial(const char* name, int lowId, int highId) {
  return EDBMakeSerial(name, lowId, highId);
}

int EDBRemakeSerial(const char* name, int lowId, int highId) {
  std::string t = SerialTable(name);
  if (t.empty() || RunInts("DROP TABLE IF EXISTS " + t, {}, nullptr) != DBKIT_DONE) return 0;
  return FillSerial(t, lowId, highId);
}

int EDBNextSerial(const char* name) {
  std::string t = SerialTable(name);
  if (t.empty()) return DBKIT_ERR_ARG;
  int64_t id = -1;
  bool isNull = true;
  int rc = RunInts("SELECT min(id) FROM " + t, {}, &id, &isNull);
  if (rc != DBKIT_ROW) return rc < 0 ? rc : DBKIT_ERR_NOTFOUND;
  if (isNull) return DBKIT_ERR_NOTFOUND;
  rc = RunInts("DELETE FROM " + t + " WHERE id = ?", {id}, nullptr);
  return rc == DBKIT_DONE ? (int)id : rc;
}

int EDBGetNextSerial(const char* name) {
  std::string t = SerialTable(name);
  if (t.empty()) return DBKIT_ERR_ARG;
  int64_t id = -1;
  bool isNull = true;
  int rc = RunInts("SELECT min(id) FROM " + t, {}, &id, &isNull);
  if (rc != DBKIT_ROW) return rc < 0 ? rc : DBKIT_ERR_NOTFOUND;
  return isNull ? DBKIT_ERR_NOTFOUND : (int)id;
}

int EDBDeleteSerial(const char* name, int id, int highId) {
  std::string t = SerialTable(name);
  iSQL* db = Db2GetHandle();
  if (t.empty() || db == nullptr || id > highId) return 0;
  if (RunInts("DELETE FROM " + t + " WHERE id = ?", {id}, nullptr) != DBKIT_DONE) return 0;
  return iSQL_Changes(db) > 0 ? 1 : 0;
}

int EDBReturnSerial(const char* name, int id) {
  std::string t = SerialTable(name);
  if (t.empty()) return 0;
  return RunInts("INSERT INTO " + t + " (id) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM " + t +
                     " WHERE id = ?)",
                 {id, id}, nullptr) == DBKIT_DONE
             ? 1
             : 0;
}

int EDBDestroySerial(const char* name) {
  std::string t = SerialTable(name);
  if (t.empty()) return 0;
  return RunInts("DROP TABLE " + t, {}, nullptr) == DBKIT_DONE ? 1 : 0;
}
