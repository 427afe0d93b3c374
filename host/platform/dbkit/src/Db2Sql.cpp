// The SQL layer over the database kit (see Db2Sql.h): each kernel task
// that uses the layer gets its own connection to the phone database (so
// transactions of different tasks are apart and the port's locks know who
// holds them), statements formatted into scratch text before they run
// (a value may be the destination's own text), the rows of the last select
// kept until cleared, and the version record of the schema.
//
// Relies on the database kit, the host kernel (the calling task) and the
// system base (the last error).
#include "dbkit/Db2Sql.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DbKitInternal.h"
#include "SysBase.h"
#include "dbkit/DbKitRecord.h"
#include "kernel/Kernel.h"

namespace {

bool gCreated = false;
Db2FtsService gFts;
bool gHasFts = false;

struct Row {
  std::vector<std::string> text;
  std::vector<bool> null;
};
// Each kernel task that uses the layer has its own connection, and with it
// its own transaction, rows and query log.
struct TaskState {
  KnTask* task = nullptr;
  iSQL* conn = nullptr;
  std::vector<Row> rows;
  int next = -1;  // index of the current row, -1 before the first
};
TaskState gTasks[DBKIT_MAX_CONNECTIONS];
std::string gQueryLog[DBKIT_MAX_CONNECTIONS + 1];

TaskState* Find(KnTask* t) {
  for (TaskState& s : gTasks)
    if (s.conn != nullptr && s.task == t) return &s;
  return nullptr;
}

// The calling task's state, connecting it on first use while the layer exists.
TaskState* Mine() {
  KnTask* t = KnCurrentTask();
  TaskState* s = Find(t);
  if (s != nullptr || !gCreated) return s;
  for (TaskState& f : gTasks)
    if (f.conn == nullptr) {
      int err = 0;
      f.conn = iSQL_Connect(DB2_DATABASE_PATH, &err);
      if (f.conn == nullptr) return nullptr;
      f.task = t;
      f.rows.clear();
      f.next = -1;
      return &f;
    }
  return nullptr;
}

bool Format(std::string* out, const char* format, va_list ap) {
  if (format == nullptr) return false;
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0 || n >= DB2_QUERY_TEXT_MAX) return false;
  out->assign((size_t)n + 1, '\0');
  std::vsnprintf(out->data(), (size_t)n + 1, format, ap);
  out->resize((size_t)n);
  return true;
}

// Runs one statement on the layer's connection; keeps the rows of a select.
int Run(const std::string& sql, bool keepRows) {
  TaskState* me = Mine();
  if (me == nullptr) return DBKIT_ERR_STATE;
  gQueryLog[me->conn->id] = sql;
  int err = DbKitEnsureDialect(me->conn);
  if (err != DBKIT_OK) return err;
  // The kit's dialect (DbKitRecord.h); an index hint the engine cannot
  // follow gives way to the engine's own plan.
  iSQL_STMT* st = nullptr;
  for (bool hints : {true, false}) {
    char* text = nullptr;
    bool sequences = false;
    if (!DbKitTranslate(sql.c_str(), hints, &text, &sequences)) return DBKIT_ERR_SQL;
    if (sequences && (err = DbKitEnsureSequences(me->conn)) != DBKIT_OK) {
      DbKitFreeText(text);
      return err;
    }
    st = iSQL_Prepare(me->conn, text, &err);
    DbKitFreeText(text);
    if (st != nullptr) break;
  }
  if (st == nullptr) return err;
  if (keepRows) {
    me->rows.clear();
    me->next = -1;
  }
  int rows = 0, rc;
  const int cols = iSQL_ColumnCount(st);
  while ((rc = iSQL_Step(st)) == DBKIT_ROW) {
    rows++;
    if (!keepRows) continue;
    Row r;
    for (int i = 0; i < cols; i++) {
      const char* t = iSQL_ColumnText(st, i);
      r.null.push_back(t == nullptr);
      r.text.push_back(t != nullptr ? t : "");
    }
    me->rows.push_back(std::move(r));
  }
  iSQL_Finalize(st);
  if (rc != DBKIT_DONE) return rc;
  return cols > 0 ? rows : iSQL_Changes(me->conn);
}

int CheckVersionOn(iSQL* c, int version) {
  std::string sql = "SELECT version FROM " + std::string(DB2_VERSION_TABLE);
  int err = 0;
  bool same = false;
  iSQL_STMT* st = iSQL_Prepare(c, sql.c_str(), &err);
  if (st != nullptr) {
    same = iSQL_Step(st) == DBKIT_ROW && iSQL_ColumnInt64(st, 0) == version;
    iSQL_Finalize(st);
  }
  if (same) {
    DB_Commit(c);
    return 1;
  }
  std::string fix = "CREATE TABLE IF NOT EXISTS " + std::string(DB2_VERSION_TABLE) +
                    "(version INTEGER NOT NULL); DELETE FROM " + DB2_VERSION_TABLE +
                    "; INSERT INTO " + DB2_VERSION_TABLE + "(version) VALUES (" +
                    std::to_string(version) + ");";
  if (iSQL_Exec(c, fix.c_str()) != DBKIT_OK || DB_Commit(c) != DBKIT_OK) DB_Rollback(c);
  return 0;
}

}  // namespace

int Db2Dispatch(uint32_t action, unsigned long, unsigned long, void*) {
  if (action == 0) {
    if (gCreated) return 1;
    gCreated = true;
    if (Mine() != nullptr) return 1;
    gCreated = false;
    return 0;
  }
  if (action == 1) {
    if (gHasFts && gFts.stop != nullptr) gFts.stop();
    int ok = 1;
    for (TaskState& s : gTasks) {
      if (s.conn == nullptr) continue;
      int id = s.conn->id;
      if (iSQL_Disconnect(s.conn) != DBKIT_OK) {
        ok = 0;
        continue;
      }
      gQueryLog[id].clear();
      s = TaskState();
    }
    gCreated = false;
    return ok;
  }
  return 1;
}

bool Db2IsCreated() { return gCreated; }

int Db2DisconnectTask() {
  TaskState* s = Find(KnCurrentTask());
  if (s == nullptr) return 0;
  const int id = s->conn->id;
  iSQL_Disconnect(s->conn);
  gQueryLog[id].clear();
  *s = TaskState();
  return 1;
}

iSQL* Db2GetHandle() {
  TaskState* s = Mine();
  return s != nullptr ? s->conn : nullptr;
}

int Db2GetCurrentConnection() {
  TaskState* s = Find(KnCurrentTask());
  return s != nullptr ? s->conn->id : 0;
}

const char* Db2GetQueryLog(int connection) {
  if (connection < 1 || connection > DBKIT_MAX_CONNECTIONS) return "";
  return gQueryLog[connection].c_str();
}

void Db2ResetQueryLog(int connection) {
  if (connection >= 1 && connection <= DBKIT_MAX_CONNECTIONS) gQueryLog[connection].clear();
}

int Db2Query(const char* format, ...) {
  std::string sql;
  va_list ap;
  va_start(ap, format);
  bool ok = Format(&sql, format, ap);
  va_end(ap);
  return ok ? Run(sql, true) : DBKIT_ERR_ARG;
}

int Db2QueryRecordCount(const char* format, ...) {
  std::string sql;
  va_list ap;
  va_start(ap, format);
  bool ok = Format(&sql, format, ap);
  va_end(ap);
  if (!ok) return DBKIT_ERR_ARG;
  int n = Run(sql, true);
  if (n < 0) return n;
  TaskState* me = Mine();
  int value = 0;
  if (me != nullptr && !me->rows.empty() && !me->rows[0].text.empty() && !me->rows[0].null[0])
    value = std::atoi(me->rows[0].text[0].c_str());
  Db2ClearRow();
  return value;
}

int Db2QueryEx(const char* format, ...) {
  if (format == nullptr) {
    SysSetLastError(Db2LastErrorOf(DBKIT_ERR_ARG));
    return -1;
  }
  char text[DB2_QUERY_SIZE];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  // A statement cut at the buffer's end would run as different SQL.
  if (n < 0 || n >= (int)sizeof text) {
    SysSetLastError(Db2LastErrorOf(DBKIT_ERR_TOOLONG));
    return -1;
  }
  int rc = Run(text, true);
  if (rc >= 0) return rc;
  Db2Rollback();
  SysSetLastError(Db2LastErrorOf(rc));
  return -1;
}

uint32_t Db2LastErrorOf(int code) {
  const int n = DBKIT_ERR_ARG + 1 - code;  // DBKIT_ERR_ARG is 1, DBKIT_ERR_SQL 5 ...
  return SET_ERROR(n > 0 && n < 0x8000 ? n : 0) | MID_DB2MGR;
}

int Db2CheckTable(const char* name) {
  if (name == nullptr || *name == '\0') return 0;
  std::string sql = "select count(*) from sqlite_master where type = 'table' and name = '";
  for (const char* p = name; *p != '\0'; p++) {
    sql += *p;
    if (*p == '\'') sql += '\'';  // apostrophes doubled inside the literal
  }
  sql += "' collate nocase";
  int n = Run(sql, true);
  TaskState* me = Find(KnCurrentTask());
  bool found = n == 1 && me != nullptr && !me->rows.empty() && !me->rows[0].null[0] &&
               std::atoi(me->rows[0].text[0].c_str()) > 0;
  Db2ClearRow();
  return found ? 1 : 0;
}

int Db2GetRecordCount(const char* name) {
  if (name == nullptr || *name == '\0') return -1;
  int n = Db2QueryRecordCount("select count(*) from %s", name);
  return n < 0 ? -1 : n;
}

int Db2GetNextRow() {
  TaskState* me = Find(KnCurrentTask());
  if (me == nullptr) return -1;
  if (me->next + 1 >= (int)me->rows.size()) {
    // The result ends with its last row.
    Db2ClearRow();
    return -1;
  }
  return ++me->next;
}

int Db2SeekRow(int origin, int row) {
  TaskState* me = Find(KnCurrentTask());
  if (origin != 0 || me == nullptr || row < 0 || row >= (int)me->rows.size()) return -1;
  me->next = row - 1;
  return 0;
}

const char* Db2GetColumn(int position) {
  TaskState* me = Find(KnCurrentTask());
  if (me == nullptr || me->next < 0 || me->next >= (int)me->rows.size()) return nullptr;
  const Row& r = me->rows[(size_t)me->next];
  if (position < 0 || position >= (int)r.text.size() || r.null[(size_t)position]) return nullptr;
  return r.text[(size_t)position].c_str();
}

void Db2ClearRow() {
  TaskState* me = Find(KnCurrentTask());
  if (me == nullptr) return;
  me->rows.clear();
  me->next = -1;
}

int Db2Commit() {
  TaskState* me = Mine();
  if (me == nullptr) return 0;
  Db2ClearRow();
  return DB_Commit(me->conn) == DBKIT_OK ? 1 : 0;
}

int Db2Rollback() {
  TaskState* me = Mine();
  if (me == nullptr) return 0;
  Db2ClearRow();
  return DB_Rollback(me->conn) == DBKIT_OK ? 1 : 0;
}

int Db2CheckPoint() {
  TaskState* me = Mine();
  if (me == nullptr) return 0;
  return DB_CheckPoint(me->conn) == DBKIT_OK ? 1 : 0;
}

int Db2CheckVersion(int version) {
  TaskState* me = Mine();
  if (me != nullptr) return CheckVersionOn(me->conn, version);
  int err = 0;
  iSQL* c = iSQL_Connect(DB2_DATABASE_PATH, &err);
  if (c == nullptr) return 0;
  int r = CheckVersionOn(c, version);
  iSQL_Disconnect(c);
  return r;
}

void Db2SetFtsService(const Db2FtsService* service) {
  gHasFts = service != nullptr;
  if (service != nullptr) gFts = *service;
}

int Db2FTSSetIniFile(const char* file) {
  iSQL* c = Db2GetHandle();
  if (!gHasFts || c == nullptr || file == nullptr) return 0;
  return gFts.setIniFile(c, file) == 0 ? 1 : 0;
}

int Db2FTSLaunchTask() {
  iSQL* c = Db2GetHandle();
  if (!gHasFts || c == nullptr) return 0;
  return gFts.launch(c) == 0 ? 1 : 0;
}

int Db2FTSIndexing(void* pConnection, int bFull) {
  iSQL* c = pConnection != nullptr ? static_cast<iSQL*>(pConnection) : Db2GetHandle();
  if (!gHasFts || c == nullptr) return 0;
  return gFts.indexing(c, bFull ? 1 : 0, bFull ? 0 : 1) == 0 ? 1 : 0;
}

int EDBStr2DBStr(const char* src, char* dst, int startPos, int /*flags*/, int dstSize) {
  if (dst == nullptr || dstSize <= 0) return 0;
  int n = 0;
  if (src != nullptr && startPos >= 0 && (size_t)startPos <= std::strlen(src)) {
    for (const char* p = src + startPos; *p != 0; ++p) {
      // A doubled apostrophe is written whole or not at all, so that a cut
      // value can never close the literal.
      int need = *p == '\'' ? 2 : 1;
      if (n + need > dstSize - 1) break;
      dst[n++] = *p;
      if (need == 2) dst[n++] = '\'';
    }
  }
  dst[n] = 0;
  return n;
}
