// Connections, statements, cursors, transactions, log positions and record
// reading of the database kit, over SQLite on the kit's VFS.
//
// A connection opens its file as "file:<path>?conn=<id>" on the "dbkit"
// VFS, so the VFS knows whose transaction lock to take; it runs in the
// rollback-journal mode with full syncs and keeps temporary data in
// memory. Once a connection ran a statement it stays inside a transaction
// until DB_Commit or DB_Rollback. DB_Commit of a write transaction bumps
// the commit counter of the catalogue table "sysdb_log" inside that same
// transaction, so the log position and the data change together.
//
// Relies on SQLite and the kit's VFS (DbKitVfs.cpp).
#include <cstdlib>
#include <cstring>
#include <string>

#include "DbKitInternal.h"

namespace {

// Indexed directly by connection id. Ids start at 1, so element 0 stays unused. An entry is true
// from the end of a successful iSQL_Connect until iSQL_Disconnect has really closed the handle.
bool gUsedIds[DBKIT_MAX_CONNECTIONS + 1];
DbKitCommitHook gCommitHook = nullptr;

// Waits for another connection's lock in 10 ms steps of the port's sleep,
// for at most 30 s.
int BusyWait(void*, int count) {
  // SQLite passes how often it has already called for the same lock, so 3000 sleeps of 10 ms make
  // up the limit. Returning 0 ends the wait, and the statement then fails with SQLITE_BUSY.
  if (count >= 3000) return 0;
  const DbKitPort* p = DbKitGetPort();
  if (p == nullptr) return 0;
  p->sleep(10);
  return 1;
}

// Builds the URI that sqlite3_open_v2 parses. A raw '?' or '#' would end the path early and a raw
// '%' would start an escape, so these three are written as hex: path "/a?b#1" with id 3 becomes
// "file:/a%3Fb%231?conn=3".
std::string UriOf(const std::string& path, int id) {
  std::string u = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", (unsigned char)c);
      u += hex;
    } else {
      u += c;
    }
  }
  return u + "?conn=" + std::to_string(id);
}

// Reads the commit counter inside whatever transaction is open. A missing row counts as 0 commits
// and is no error; *err is set in both cases, to 0 or to a kit code.
int64_t Commits(iSQL* c, int* err) {
  sqlite3_stmt* st = nullptr;
  int rc =
      sqlite3_prepare_v2(c->db, "SELECT commits FROM sysdb_log WHERE id = 1", -1, &st, nullptr);
  int64_t n = 0;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      n = sqlite3_column_int64(st, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  *err = rc == SQLITE_OK ? 0 : DbKitCode(c, rc);
  return n;
}

}  // namespace

// Maps an SQLite result to a kit code and refreshes the connection's error text, also on success.
// Call it before any further SQLite call on the same handle, since that call would replace the
// message.
int DbKitCode(iSQL* c, int rc) {
  if (c != nullptr && c->db != nullptr) c->error = sqlite3_errmsg(c->db);
  // Connections run with extended result codes, which keep the primary code in the low byte.
  // SQLITE_IOERR_READ is 266, and 266 & 0xFF gives 10, SQLITE_IOERR.
  switch (rc & 0xFF) {
    case SQLITE_OK:
      return DBKIT_OK;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DBKIT_ERR_BUSY;
    case SQLITE_NOMEM:
      return DBKIT_ERR_NOMEM;
    case SQLITE_IOERR:
      return DBKIT_ERR_IO;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return DBKIT_ERR_CORRUPT;
    case SQLITE_CONSTRAINT:
      return DBKIT_ERR_CONSTRAINT;
    case SQLITE_FULL:
      return DBKIT_ERR_FULL;
    case SQLITE_RANGE:
      return DBKIT_ERR_RANGE;
    case SQLITE_CANTOPEN:
      return DBKIT_ERR_OPEN;
    default:
      return DBKIT_ERR_SQL;
  }
}

// Autocommit mode is on exactly while no transaction is open, so repeated calls are harmless. The
// plain BEGIN is deferred: it takes no file lock until the first read or write, which keeps pure
// readers from blocking others.
int DbKitEnsureTransaction(iSQL* c) {
  if (!sqlite3_get_autocommit(c->db)) return DBKIT_OK;
  return DbKitCode(c, sqlite3_exec(c->db, "BEGIN", nullptr, nullptr, nullptr));
}

int DbKitEnsureCatalogue(iSQL* c) {
  // Present already: nothing to write (and no write lock to take).
  sqlite3_stmt* st = nullptr;
  // On a new database the table does not exist, so the prepare itself fails; that counts as "not
  // present", not as an error.
  bool present = sqlite3_prepare_v2(c->db, "SELECT 1 FROM sysdb_log WHERE id = 1", -1, &st,
                                    nullptr) == SQLITE_OK &&
                 sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  if (present) return DBKIT_OK;
  // Another connection may create the table between the check above and this BEGIN. IF NOT EXISTS
  // and OR IGNORE then leave its table and its counter untouched. The script has its own BEGIN, so
  // it must not run inside an open transaction.
  int rc = sqlite3_exec(c->db,
                        "BEGIN;"
                        "CREATE TABLE IF NOT EXISTS sysdb_log(id INTEGER PRIMARY KEY, commits "
                        "INTEGER NOT NULL);"
                        "INSERT OR IGNORE INTO sysdb_log(id, commits) VALUES (1, 0);"
                        "COMMIT;",
                        nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    int code = DbKitCode(c, rc);
    // sqlite3_exec stops at the first failing statement, which can leave the BEGIN open. The code
    // was taken before this rollback, so the error text still describes the original failure.
    if (!sqlite3_get_autocommit(c->db)) sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
  }
  return DBKIT_OK;
}

// Opens a connection on an absolute path, or returns null with the reason in *err. The id is
// marked as used only at the very end, so the failure paths have no id to give back.
iSQL* iSQL_Connect(const char* path, int* err) {
  int dummy = 0;
  if (err == nullptr) err = &dummy;
  if (path == nullptr || path[0] != '/') {
    *err = DBKIT_ERR_ARG;
    return nullptr;
  }
  if (!DbKitRegisterVfs()) {
    *err = DBKIT_ERR_NOPORT;
    return nullptr;
  }
  // The folder of a new database is made on first use.
  std::string dir(path);
  // Cuts the file name off: "/data/a.db" leaves "/data", while "/a.db" leaves an empty string and
  // no folder is made. The check for a leading '/' guarantees that rfind finds something.
  dir.resize(dir.rfind('/'));
  if (!dir.empty()) DbKitGetPort()->mkdir(dir.c_str(), 0);
  int id = 1;
  while (id <= DBKIT_MAX_CONNECTIONS && gUsedIds[id]) id++;
  if (id > DBKIT_MAX_CONNECTIONS) {
    *err = DBKIT_ERR_BUSY;
    return nullptr;
  }
  auto* c = new iSQL;
  c->id = id;
  c->path = path;
  int rc =
      sqlite3_open_v2(UriOf(path, id).c_str(), &c->db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, DBKIT_VFS_NAME);
  // SQLite normally hands out a handle even when opening fails. The error text is read from it,
  // and it still has to be closed.
  if (rc != SQLITE_OK) {
    *err = DbKitCode(c, rc);
    sqlite3_close(c->db);
    delete c;
    return nullptr;
  }
  sqlite3_busy_handler(c->db, BusyWait, nullptr);
  sqlite3_extended_result_codes(c->db, 1);
  // Run directly and not through iSQL_Exec, which would open a transaction first: SQLite does not
  // change the journal mode or the sync level inside one.
  rc = sqlite3_exec(c->db,
                    "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA "
                    "temp_store=MEMORY;",
                    nullptr, nullptr, nullptr);
  int code = rc == SQLITE_OK ? DbKitEnsureCatalogue(c) : DbKitCode(c, rc);
  // Every connection knows the kit's tokenizer: the triggers of a
  // full-text index run on whichever connection changes its table.
  if (code == DBKIT_OK) code = DbKitFtsRegister(c);
  if (code != DBKIT_OK) {
    *err = code;
    sqlite3_close(c->db);
    delete c;
    return nullptr;
  }
  gUsedIds[id] = true;
  *err = DBKIT_OK;
  return c;
}

// Uncommitted changes are rolled back. If statements are still open, sqlite3_close refuses, and
// the connection and its id stay valid: finalize the statements and call again. The rollback has
// happened by then all the same.
int iSQL_Disconnect(iSQL* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  if (!sqlite3_get_autocommit(c->db)) sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
  int rc = sqlite3_close(c->db);
  if (rc != SQLITE_OK) return DbKitCode(c, rc);  // statements still open
  gUsedIds[c->id] = false;
  delete c;
  return DBKIT_OK;
}

int iSQL_ConnectionId(const iSQL* c) { return c != nullptr ? c->id : 0; }
const char* iSQL_ErrorText(const iSQL* c) { return c != nullptr ? c->error.c_str() : ""; }

// Changes made here last only once DB_Commit succeeds. The text may hold several statements, run
// up to the first that fails; result rows are dropped. A BEGIN in the text fails, because a
// transaction is already open.
int iSQL_Exec(iSQL* c, const char* sql) {
  if (c == nullptr || sql == nullptr) return DBKIT_ERR_ARG;
  int r = DbKitEnsureTransaction(c);
  if (r != DBKIT_OK) return r;
  return DbKitCode(c, sqlite3_exec(c->db, sql, nullptr, nullptr, nullptr));
}

// Compiles the first statement of the text only. The returned statement must go to iSQL_Finalize
// before its connection can be closed.
iSQL_STMT* iSQL_Prepare(iSQL* c, const char* sql, int* err) {
  int dummy = 0;
  if (err == nullptr) err = &dummy;
  if (c == nullptr || sql == nullptr) {
    *err = DBKIT_ERR_ARG;
    return nullptr;
  }
  *err = DbKitEnsureTransaction(c);
  if (*err != DBKIT_OK) return nullptr;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(c->db, sql, -1, &st, nullptr);
  // Empty text or a lone comment compiles to SQLITE_OK with a null statement; it is reported as
  // DBKIT_ERR_SQL, so a caller never gets a wrapper around nothing.
  if (rc != SQLITE_OK || st == nullptr) {
    *err = rc != SQLITE_OK ? DbKitCode(c, rc) : DBKIT_ERR_SQL;
    sqlite3_finalize(st);
    return nullptr;
  }
  auto* s = new iSQL_STMT;
  s->owner = c;
  s->st = st;
  return s;
}

// Parameter positions count from 1 in all the bind functions; a position outside the statement's
// range gives DBKIT_ERR_RANGE.
int iSQL_BindInt64(iSQL_STMT* s, int p, int64_t v) {
  return s ? DbKitCode(s->owner, sqlite3_bind_int64(s->st, p, v)) : DBKIT_ERR_ARG;
}
int iSQL_BindDouble(iSQL_STMT* s, int p, double v) {
  return s ? DbKitCode(s->owner, sqlite3_bind_double(s->st, p, v)) : DBKIT_ERR_ARG;
}
int iSQL_BindText(iSQL_STMT* s, int p, const char* t, int len) {
  if (s == nullptr || t == nullptr) return DBKIT_ERR_ARG;
  // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, so the caller may free or reuse
  // its buffer at once. A negative len means up to the terminating zero.
  return DbKitCode(s->owner, sqlite3_bind_text(s->st, p, t, len, SQLITE_TRANSIENT));
}
int iSQL_BindBlob(iSQL_STMT* s, int p, const void* d, int len) {
  // A null pointer with length 0 is let through and binds SQL NULL; an empty blob needs a non-null
  // pointer.
  if (s == nullptr || (d == nullptr && len > 0)) return DBKIT_ERR_ARG;
  return DbKitCode(s->owner, sqlite3_bind_blob(s->st, p, d, len, SQLITE_TRANSIENT));
}
int iSQL_BindNull(iSQL_STMT* s, int p) {
  return s ? DbKitCode(s->owner, sqlite3_bind_null(s->st, p)) : DBKIT_ERR_ARG;
}
int iSQL_ParamCount(iSQL_STMT* s) { return s ? sqlite3_bind_parameter_count(s->st) : 0; }

int iSQL_Step(iSQL_STMT* s) {
  if (s == nullptr) return DBKIT_ERR_ARG;
  // A commit or rollback may have come between prepare and step. Without a new transaction here, a
  // write would commit by itself and bypass the commit counter.
  int rc = DbKitEnsureTransaction(s->owner);
  if (rc != DBKIT_OK) return rc;
  rc = sqlite3_step(s->st);
  if (rc == SQLITE_ROW) return DBKIT_ROW;
  if (rc == SQLITE_DONE) return DBKIT_DONE;
  return DbKitCode(s->owner, rc);
}

// Goes further than sqlite3_reset: the bindings are cleared too, so every parameter is NULL until
// bound again. The result of sqlite3_reset is ignored because it only repeats the error of the
// last step.
int iSQL_Reset(iSQL_STMT* s) {
  if (s == nullptr) return DBKIT_ERR_ARG;
  sqlite3_reset(s->st);
  sqlite3_clear_bindings(s->st);
  return DBKIT_OK;
}

int iSQL_Finalize(iSQL_STMT* s) {
  if (s == nullptr) return DBKIT_ERR_ARG;
  sqlite3_finalize(s->st);
  delete s;
  return DBKIT_OK;
}

int iSQL_ColumnCount(iSQL_STMT* s) { return s ? sqlite3_column_count(s->st) : 0; }
const char* iSQL_ColumnName(iSQL_STMT* s, int col) {
  return s ? sqlite3_column_name(s->st, col) : nullptr;
}
int iSQL_ColumnType(iSQL_STMT* s, int col) {
  if (s == nullptr) return DBKIT_TYPE_NULL;
  switch (sqlite3_column_type(s->st, col)) {
    case SQLITE_INTEGER:
      return DBKIT_TYPE_INT;
    case SQLITE_FLOAT:
      return DBKIT_TYPE_REAL;
    case SQLITE_TEXT:
      return DBKIT_TYPE_TEXT;
    case SQLITE_BLOB:
      return DBKIT_TYPE_BLOB;
    default:
      return DBKIT_TYPE_NULL;
  }
}
int64_t iSQL_ColumnInt64(iSQL_STMT* s, int col) { return s ? sqlite3_column_int64(s->st, col) : 0; }
double iSQL_ColumnDouble(iSQL_STMT* s, int col) {
  return s ? sqlite3_column_double(s->st, col) : 0;
}
// The text belongs to SQLite and lasts until the next step, reset or finalize of the statement, or
// a type conversion of the column. It is null for SQL NULL.
const char* iSQL_ColumnText(iSQL_STMT* s, int col) {
  return s ? reinterpret_cast<const char*>(sqlite3_column_text(s->st, col)) : nullptr;
}
int iSQL_ColumnBytes(iSQL_STMT* s, int col) { return s ? sqlite3_column_bytes(s->st, col) : 0; }
int iSQL_Changes(iSQL* c) { return c ? sqlite3_changes(c->db) : 0; }
int64_t iSQL_LastRecordId(iSQL* c) { return c ? sqlite3_last_insert_rowid(c->db) : 0; }

// Puts the name in double quotes and doubles each quote inside it: a"b becomes "a""b", six
// characters, and needs an outSize of at least 7.
int iSQL_QuoteIdentifier(const char* name, char* out, size_t outSize) {
  if (name == nullptr || out == nullptr || outSize == 0) return DBKIT_ERR_ARG;
  size_t at = 0;
  auto put = [&](char ch) {
    // Keeps one byte free for the terminating zero, so the write after the loop stays inside the
    // buffer.
    if (at + 1 >= outSize) return false;
    out[at++] = ch;
    return true;
  };
  bool ok = put('"');
  for (const char* p = name; ok && *p; ++p) ok = put(*p) && (*p != '"' || put('"'));
  ok = ok && put('"');
  // When the name does not fit, out becomes an empty string rather than a cut-off identifier.
  out[ok ? at : 0] = 0;
  return ok ? DBKIT_OK : DBKIT_ERR_TOOLONG;
}

// ---- Transactions and log positions ----------------------------------------------------------
int DB_BeginTransaction(iSQL* c) { return c ? DbKitEnsureTransaction(c) : DBKIT_ERR_ARG; }

bool DB_InTransaction(iSQL* c) { return c != nullptr && !sqlite3_get_autocommit(c->db); }

bool DB_IsReadOnlyTransaction(iSQL* c) {
  // A null schema name asks for the highest state over all attached databases. A transaction that
  // was begun but has only read, or done nothing yet, counts as read-only.
  return c == nullptr || sqlite3_txn_state(c->db, nullptr) != SQLITE_TXN_WRITE;
}

int DB_Commit(iSQL* c) { return DbKitCommit(c, true); }

// With counted false, neither the commit counter moves nor the hook runs. Without an open
// transaction it succeeds and does nothing.
int DbKitCommit(iSQL* c, bool counted) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  if (sqlite3_get_autocommit(c->db)) return DBKIT_OK;
  // Must be decided before the UPDATE below, which would itself turn a read-only transaction into
  // a write transaction.
  const bool wrote = counted && !DB_IsReadOnlyTransaction(c);
  if (wrote) {
    int rc = sqlite3_exec(c->db, "UPDATE sysdb_log SET commits = commits + 1 WHERE id = 1", nullptr,
                          nullptr, nullptr);
    // The transaction stays open here, so the caller still has to end it.
    if (rc != SQLITE_OK) return DbKitCode(c, rc);
  }
  int rc = sqlite3_exec(c->db, "COMMIT", nullptr, nullptr, nullptr);
  int code = DbKitCode(c, rc);
  // Told only once the data is committed, so a listener that starts an
  // index run at once sees it.
  if (code == DBKIT_OK && wrote && gCommitHook != nullptr) gCommitHook(c);
  return code;
}

void DbKitSetCommitHook(DbKitCommitHook hook) { gCommitHook = hook; }

int DB_Rollback(iSQL* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  if (sqlite3_get_autocommit(c->db)) return DBKIT_OK;
  return DbKitCode(c, sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr));
}

// Inverse of DB_CommitsToLSN. File numbers start at 1 and offsets at 0; the cast comes before the
// multiplication so that the product is computed in 64 bits.
int64_t DB_LSNToCommits(const LSN& l) {
  return (int64_t)(l.File_No_ - 1) * DBKIT_LSN_COMMITS_PER_FILE + l.Offset_;
}

// Commit count 0 becomes file 1, offset 0. A count of exactly DBKIT_LSN_COMMITS_PER_FILE becomes
// file 2, offset 0.
LSN DB_CommitsToLSN(int64_t commits) {
  LSN l;
  l.File_No_ = (int32_t)(1 + commits / DBKIT_LSN_COMMITS_PER_FILE);
  l.Offset_ = (int32_t)(commits % DBKIT_LSN_COMMITS_PER_FILE);
  return l;
}

// With a stored count of 41, a reading transaction gets position 41 and a writing one 42, the
// value its own counted commit will store. The call leaves a transaction open, so the caller must
// still commit or roll back to release the read lock.
int DB_GetCurrentLSN(iSQL* c, LSN* out) {
  if (c == nullptr || out == nullptr) return DBKIT_ERR_ARG;
  int r = DbKitEnsureTransaction(c);
  if (r != DBKIT_OK) return r;
  int err = 0;
  int64_t n = Commits(c, &err);
  if (err != 0) return err;
  // An open write transaction will commit at the next position.
  if (!DB_IsReadOnlyTransaction(c)) n++;
  *out = DB_CommitsToLSN(n);
  return DBKIT_OK;
}

int DB_GetLastLSN(iSQL* c, LSN* out) { return DB_GetCurrentLSN(c, out); }

int DB_CheckPoint(iSQL* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  // Writes changed pages out of the cache but commits nothing. SQLITE_BUSY means that some pages
  // could not be written now, which is accepted as success.
  int rc = sqlite3_db_cacheflush(c->db);
  sqlite3_db_release_memory(c->db);
  return rc == SQLITE_OK || rc == SQLITE_BUSY ? DBKIT_OK : DbKitCode(c, rc);
}

// ---- Record reading ----------------------------------------------------------------------------
struct DB_READER {
  // Owned by the reader and reused for each record, so the SQL is compiled only once.
  iSQL_STMT* st = nullptr;
  int nColumns = 0;
};

DB_READER* iSQL_OpenReader(iSQL* c, const char* table, const char* const* columns, int n,
                           int* err) {
  int dummy = 0;
  if (err == nullptr) err = &dummy;
  if (c == nullptr || table == nullptr || columns == nullptr || n <= 0) {
    *err = DBKIT_ERR_ARG;
    return nullptr;
  }
  std::string sql = "SELECT ";
  // In the worst case each character of a name is a quote and doubles, plus the two outer quotes
  // and the terminating zero.
  char q[2 * (DBKIT_NAME_MAX + DBKIT_COLUMN_MAX) + 8];
  for (int i = 0; i < n; i++) {
    // A null column name is reported as DBKIT_ERR_TOOLONG as well.
    if (columns[i] == nullptr || iSQL_QuoteIdentifier(columns[i], q, sizeof q) != DBKIT_OK) {
      *err = DBKIT_ERR_TOOLONG;
      return nullptr;
    }
    sql += (i ? ", " : "") + std::string(q);
  }
  if (iSQL_QuoteIdentifier(table, q, sizeof q) != DBKIT_OK) {
    *err = DBKIT_ERR_TOOLONG;
    return nullptr;
  }
  // The rowid is unique, so one step yields the record or nothing. A table without a rowid already
  // fails in iSQL_Prepare.
  sql += " FROM " + std::string(q) + " WHERE rowid = ?";
  iSQL_STMT* st = iSQL_Prepare(c, sql.c_str(), err);
  if (st == nullptr) return nullptr;
  auto* r = new DB_READER;
  r->st = st;
  r->nColumns = n;
  return r;
}

void iSQL_CloseReader(DB_READER* r) {
  if (r == nullptr) return;
  iSQL_Finalize(r->st);
  delete r;
}

// Returns a copy that stays valid after further reads and after the reader is closed; release it
// with iSQL_FreeRecord. A missing row gives null with DBKIT_ERR_NOTFOUND.
DB_RECORD* iSQL_ReadRecord(DB_READER* r, int64_t rid, int* err) {
  int dummy = 0;
  if (err == nullptr) err = &dummy;
  if (r == nullptr) {
    *err = DBKIT_ERR_ARG;
    return nullptr;
  }
  // Has to come before the bind, because iSQL_Reset also clears the bindings.
  iSQL_Reset(r->st);
  iSQL_BindInt64(r->st, 1, rid);
  int rc = iSQL_Step(r->st);
  if (rc != DBKIT_ROW) {
    *err = rc == DBKIT_DONE ? DBKIT_ERR_NOTFOUND : rc;
    iSQL_Reset(r->st);
    return nullptr;
  }
  // Zeroed memory leaves each text pointer null, so iSQL_FreeRecord can also release a record that
  // was only partly filled.
  auto* rec = static_cast<DB_RECORD*>(std::calloc(1, sizeof(DB_RECORD)));
  auto* f =
      static_cast<DB_RECORD::Field*>(std::calloc((size_t)r->nColumns, sizeof(DB_RECORD::Field)));
  if (rec == nullptr || f == nullptr) {
    std::free(rec);
    std::free(f);
    *err = DBKIT_ERR_NOMEM;
    iSQL_Reset(r->st);
    return nullptr;
  }
  rec->nColumns = r->nColumns;
  rec->fields = f;
  for (int i = 0; i < r->nColumns; i++) {
    // The type is asked first, since SQLite leaves it undefined once a column value has been
    // converted.
    f[i].type = iSQL_ColumnType(r->st, i);
    f[i].i = iSQL_ColumnInt64(r->st, i);
    f[i].d = iSQL_ColumnDouble(r->st, i);
    if (f[i].type == DBKIT_TYPE_TEXT || f[i].type == DBKIT_TYPE_BLOB) {
      const void* p = f[i].type == DBKIT_TYPE_TEXT ? (const void*)iSQL_ColumnText(r->st, i)
                                                   : sqlite3_column_blob(r->st->st, i);
      // Asked after the text or blob pointer was fetched, so that the length matches the form the
      // pointer refers to.
      int n = iSQL_ColumnBytes(r->st, i);
      f[i].bytes = n;
      // One extra byte holds a terminating zero, for blobs too; bytes does not count it.
      f[i].text = static_cast<char*>(std::malloc((size_t)n + 1));
      if (f[i].text == nullptr) {
        iSQL_FreeRecord(rec);
        *err = DBKIT_ERR_NOMEM;
        iSQL_Reset(r->st);
        return nullptr;
      }
      // SQLite returns a null pointer for an empty blob, which must not reach memcpy.
      if (n > 0) std::memcpy(f[i].text, p, (size_t)n);
      f[i].text[n] = 0;
    }
  }
  iSQL_Reset(r->st);
  *err = DBKIT_OK;
  return rec;
}

void iSQL_FreeRecord(DB_RECORD* rec) {
  if (rec == nullptr) return;
  for (int i = 0; i < rec->nColumns; i++) std::free(rec->fields[i].text);
  std::free(rec->fields);
  std::free(rec);
}

// ---- Text helpers
// --------------------------------------------------------------------------------
std::string DbKitTrim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Changes ASCII letters only and ignores the locale, so bytes of UTF-8 sequences and the length
// stay as they are.
std::string DbKitLower(const std::string& s) {
  std::string o = s;
  for (char& ch : o)
    if (ch >= 'A' && ch <= 'Z') ch = (char)(ch - 'A' + 'a');
  return o;
}

// Accepts "t_1" but not "1t", "a-b" or an empty name; max is counted in bytes.
bool DbKitIsPlainName(const std::string& s, size_t max) {
  if (s.empty() || s.size() > max) return false;
  if (s[0] >= '0' && s[0] <= '9') return false;
  for (char ch : s)
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
          ch == '_'))
      return false;
  return true;
}

// ---- Collation helpers and parameters ---------------------------------------------------------
int DB_Params_db_lock_sleep_time = 100;
int DB_Params_db_lock_sleep_time2 = 200;

// Orders by letters first and uses case only to break ties. "abc" against "ABD" gives -1 because c
// comes before d; "abc" against "ABC" ties in the first pass, and the second gives 1 because 'a'
// (0x61) is above 'A' (0x41). At most n bytes are compared, stopping at a common end.
int DB_DicCompare(const char* a, const char* b, size_t n) {
  auto low = [](unsigned char ch) { return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch; };
  for (size_t i = 0; i < n; i++) {
    int x = low((unsigned char)a[i]), y = low((unsigned char)b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (a[i] == 0) break;
  }
  for (size_t i = 0; i < n; i++) {
    if (a[i] != b[i]) return (unsigned char)a[i] < (unsigned char)b[i] ? -1 : 1;
    if (a[i] == 0) break;
  }
  return 0;
}

// Unlike strchr, a search for the zero byte finds nothing. The text needs no terminator if n bytes
// are readable.
const char* DB_BoundedStrchr(const char* s, int c, size_t n) {
  for (size_t i = 0; i < n && s[i] != 0; i++)
    if (s[i] == (char)c) return s + i;
  return nullptr;
}
