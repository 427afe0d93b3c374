// The mobile database kit of the host: the platform's embedded SQL engine
// and full-text engine, as the system calls them (record access `iSQL_`,
// transactions and log positions `DB_`, full text `iFTS_`), built over
// SQLite with FTS5.
//
// - Storage: every database file lives on the handset's own volumes. The
//   kit registers a SQLite VFS ("dbkit") whose I/O goes through the storage
//   port that the system hands in (DbKitSetPort: the `sc_*` calls of the
//   database storage port). Locks of a database file live in the kit;
//   the one writer at a time across tasks is serialised by the port's
//   transaction lock (taken at SQLite's RESERVED level, given back when the
//   connection drops below it).
// - Connections and statements: a connection is always inside a
//   transaction once it ran a statement (the kit begins one on demand);
//   DB_Commit or DB_Rollback ends it. Statements are prepared once and
//   stepped as cursors over their rows.
// - Record id: the SQLite rowid of the record in its table.
// - Log sequence number (LSN): a counter of the write transactions
//   committed on the database, stored in the database itself and bumped
//   inside the committing transaction. It reads as log file number and
//   offset, DBKIT_LSN_COMMITS_PER_FILE commits to a file, starting at
//   file 1, offset 0.
// - Full text: an index script defines indexes over columns of a table;
//   each becomes an external-content FTS5 table kept in step by triggers,
//   listed in the catalogue table "sysirs_indexes" with the log position
//   it was indexed up to. Index runs (full, incremental, up to a position)
//   rebuild or confirm the indexes and advance those positions. The noise
//   dictionary gives the stop words of the kit's tokenizer, the thesaurus
//   expands query terms, the particle dictionary strips word endings.
//
// Results: 0 (or a count, a handle) for success, a negative kit code for
// failure (IFTS_ / DBKIT_ codes below). Nothing here throws.
//
// Relies on SQLite (libsqlite3 with FTS5) and on the storage port the
// system registers; host code otherwise, no system code is called directly.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Codes ----------------------------------------------------------------------------------
constexpr int DBKIT_OK = 0;
constexpr int DBKIT_ROW = 1;   // a step produced a row
constexpr int DBKIT_DONE = 2;  // a step ran to the end
constexpr int DBKIT_ERR_ARG = -1001001;
constexpr int DBKIT_ERR_NOMEM = -1001002;
constexpr int DBKIT_ERR_NOPORT = -1001003;   // no storage port registered
constexpr int DBKIT_ERR_OPEN = -1001004;     // the database file cannot be opened
constexpr int DBKIT_ERR_SQL = -1001005;      // statement refused (syntax, schema)
constexpr int DBKIT_ERR_IO = -1001006;       // read, write or sync of the file failed
constexpr int DBKIT_ERR_BUSY = -1001007;     // another connection holds the database
constexpr int DBKIT_ERR_CORRUPT = -1001008;  // the file is not a sound database
constexpr int DBKIT_ERR_CONSTRAINT = -1001009;
constexpr int DBKIT_ERR_RANGE = -1001010;    // column or parameter number out of range
constexpr int DBKIT_ERR_FULL = -1001011;     // the volume is full
constexpr int DBKIT_ERR_TOOLONG = -1001012;  // a name does not fit its field
constexpr int DBKIT_ERR_NOTFOUND = -1001013;
constexpr int DBKIT_ERR_STATE = -1001014;  // call out of order (no search run, no table set)

constexpr int IFTS_ERR_SCRIPT = -1001201;         // index script not understood
constexpr int IFTS_ERR_NO_INDEX = -1001202;       // no such index or group
constexpr int IFTS_ERR_NEED_RECOVERY = -1001203;  // an index was never built: run full indexing
constexpr int IFTS_ERR_DICFILE = -1001204;        // dictionary or configuration file unreadable
constexpr int IFTS_ERR_STOPPED = -1001205;        // a run was stopped (iFTS_ImmediatelySTOP)
constexpr int IFTS_ERR_QUERY = -1001206;          // query text not understood
constexpr int IFTS_ERR_NOT_LOADED = -1001207;     // iFTS_SystemLoad not called
constexpr int IFTS_ERR_NO_HIT = -1001208;         // hit number beyond the result
constexpr int IFTS_ERR_NO_TEMP_INDEX = -1001240;  // nothing to truncate

// Query text of the kit: terms (words or "quoted phrases", a quote inside
// a phrase doubled), AND / OR / NOT between them, parentheses, and prefix
// terms ending in '*'. Terms side by side must all match.

// ---- Storage port ---------------------------------------------------------------------------
// Open flags as the kit passes them to the port.
constexpr int DBKIT_O_CREAT = 0x1;
constexpr int DBKIT_O_RDONLY = 0x2;
constexpr int DBKIT_O_WRONLY = 0x4;
constexpr int DBKIT_O_RDWR = 0x6;
constexpr int DBKIT_O_TRUNC = 0x8;
constexpr int DBKIT_O_APPEND = 0x10;
constexpr int DBKIT_O_EXCL = 0x400;
constexpr int DBKIT_O_BINARY = 0x8000;

struct db_timeval {
  long tv_sec;
  long tv_usec;
};

// The system's storage port. Every slot must be set; the kit calls them from
// the task that runs the database call, never from interrupt context.
struct DbKitPort {
  int (*open)(const char* path, int flags, int mode);       // handle or -1
  int (*close)(int fd);                                     // 0 on success
  long (*read)(int fd, void* buf, unsigned long n);         // bytes, 0 at end of file, -1
  long (*write)(int fd, const void* buf, unsigned long n);  // n or -1
  long (*lseek)(int fd, long offset, int whence);           // new position or -1
  int (*ftruncate)(int fd, long length);                    // 0 or -1
  int (*fsync)(int fd);                                     // 0 or -1
  int (*unlink)(const char* path);                          // 0 or -1
  int (*mkdir)(const char* path, int mode);                 // 0, -2 exists, -1
  int (*db_lock)(int connection);    // 1 taken, 2 already held (blocks while another holds it)
  int (*db_unlock)(int connection);  // 0, -1 when not the holder
  void (*sleep)(int ms);
  int (*gettimeofday)(db_timeval* tv, void* tz);  // 0 or -1
  unsigned long (*get_disk_free_space)(const char* path);
};

// Registers the port (copied) and the "dbkit" VFS over it. NULL unregisters.
void DbKitSetPort(const DbKitPort* port);
const DbKitPort* DbKitGetPort();

// ---- Connections ----------------------------------------------------------------------------
struct iSQL;       // a connection to one database file
struct iSQL_STMT;  // a prepared statement, stepped as a cursor

constexpr int DBKIT_MAX_CONNECTIONS = 16;
constexpr int DBKIT_NAME_MAX = 31;    // table, index and group names
constexpr int DBKIT_COLUMN_MAX = 32;  // column names

// Opens (creating it, and its folder, when missing) the database file at an
// absolute path of the handset's file system. NULL with *err set on failure.
iSQL* iSQL_Connect(const char* path, int* err);
int iSQL_Disconnect(iSQL* db);               // rolls back an open transaction
int iSQL_ConnectionId(const iSQL* db);       // 1..DBKIT_MAX_CONNECTIONS
const char* iSQL_ErrorText(const iSQL* db);  // the last failure of the connection

// Runs a script of statements (no rows returned).
int iSQL_Exec(iSQL* db, const char* sql);
// Prepares one statement; NULL with *err on failure. Begins a transaction
// when none is open.
iSQL_STMT* iSQL_Prepare(iSQL* db, const char* sql, int* err);
int iSQL_BindInt64(iSQL_STMT* st, int param, int64_t v);  // params from 1
int iSQL_BindDouble(iSQL_STMT* st, int param, double v);
int iSQL_BindText(iSQL_STMT* st, int param, const char* text, int len);  // copied; len -1: to NUL
int iSQL_BindBlob(iSQL_STMT* st, int param, const void* data, int len);
int iSQL_BindNull(iSQL_STMT* st, int param);
int iSQL_ParamCount(iSQL_STMT* st);
// DBKIT_ROW, DBKIT_DONE or a code.
int iSQL_Step(iSQL_STMT* st);
int iSQL_Reset(iSQL_STMT* st);
int iSQL_Finalize(iSQL_STMT* st);
enum DbKitType : int {
  DBKIT_TYPE_NULL = 0,
  DBKIT_TYPE_INT = 1,
  DBKIT_TYPE_REAL = 2,
  DBKIT_TYPE_TEXT = 3,
  DBKIT_TYPE_BLOB = 4
};
int iSQL_ColumnCount(iSQL_STMT* st);
const char* iSQL_ColumnName(iSQL_STMT* st, int col);  // cols from 0
int iSQL_ColumnType(iSQL_STMT* st, int col);
int64_t iSQL_ColumnInt64(iSQL_STMT* st, int col);
double iSQL_ColumnDouble(iSQL_STMT* st, int col);
const char* iSQL_ColumnText(iSQL_STMT* st, int col);  // NULL for SQL NULL
int iSQL_ColumnBytes(iSQL_STMT* st, int col);
// Rows changed by the last statement; record id of the last insert.
int iSQL_Changes(iSQL* db);
int64_t iSQL_LastRecordId(iSQL* db);
// Writes an identifier quoted for the statement text ("name", inner quotes
// doubled) into out; DBKIT_ERR_TOOLONG when it does not fit.
int iSQL_QuoteIdentifier(const char* name, char* out, size_t outSize);

// ---- Transactions and log positions ---------------------------------------------------------
struct LSN {
  int32_t File_No_;
  int32_t Offset_;
};
constexpr int32_t DBKIT_LSN_COMMITS_PER_FILE = 16;

// Called on the committing task after every committed write transaction
// whose commit took a log position (not after index runs). It may call
// the kernel (wake a task) but not the committing connection. NULL: none.
typedef void (*DbKitCommitHook)(iSQL* db);
void DbKitSetCommitHook(DbKitCommitHook hook);

int DB_BeginTransaction(iSQL* db);  // 0; no-op when one is open
int DB_Commit(iSQL* db);
int DB_Rollback(iSQL* db);
bool DB_InTransaction(iSQL* db);
// True while the open transaction has written nothing.
bool DB_IsReadOnlyTransaction(iSQL* db);
// Position of the last committed write transaction (as the open
// transaction sees the database).
int DB_GetCurrentLSN(iSQL* db, LSN* out);
int DB_GetLastLSN(iSQL* db, LSN* out);
// Lowest position any full-text index is indexed up to (the current
// position when there is no index).
int DB_GetFirstUnindexedLSN(iSQL* db, LSN* out);
int64_t DB_LSNToCommits(const LSN& l);
LSN DB_CommitsToLSN(int64_t commits);
// Rolls the journal into the database file (no-op in the kit's journal mode
// but for a final sync) and frees cached pages.
int DB_CheckPoint(iSQL* db);

// Dictionary order of the kit's collation hooks: letters compared without
// case first, then with case; at most n bytes.
int DB_DicCompare(const char* a, const char* b, size_t n);
// The first c within the first n bytes of s (stopping at its end), or NULL.
const char* DB_BoundedStrchr(const char* s, int c, size_t n);

// Sleep times of a task polling for the index-rebuild lock (ms): a waiter,
// and the synchroniser task stepping back for waiters.
extern int DB_Params_db_lock_sleep_time;
extern int DB_Params_db_lock_sleep_time2;

// ---- Full text ------------------------------------------------------------------------------
enum IrsDicCategory : int {
  IRS_DIC_CATEGORY_BASIC = 0x01,
  IRS_DIC_CATEGORY_NOISE = 0x02,
  IRS_DIC_CATEGORY_JOSA = 0x04,
  IRS_DIC_CATEGORY_THESAURUS = 0x10,
};

// External hooks: character normalisation of every token (CSN), and word
// segmentation of a text (CWS: init, convert, quit). convert calls emit for
// each word with its byte range in the text.
typedef int (*IFTS_CSN_FUNC)(const char* token, int len, char* out, int outSize);
typedef int (*IFTS_CWS_EMIT)(void* ctx, const char* word, int len, int start, int end);
typedef int (*IFTS_CWS_INIT)();
typedef int (*IFTS_CWS_CONVERT)(const char* text, int len, void* ctx, IFTS_CWS_EMIT emit);
typedef void (*IFTS_CWS_QUIT)();
void SetCSN_ExtFunc(IFTS_CSN_FUNC fn);
void SetCWS_ExtFunc(IFTS_CWS_INIT init, IFTS_CWS_CONVERT convert, IFTS_CWS_QUIT quit);

// Engine set-up: the kit's tokenizer registered on the connection, the
// catalogue tables made when missing.
int iFTS_SystemLoad(iSQL* db);
int iFTS_SystemUnLoad();
bool iFTS_IsLoaded();
// Index script (see DbKitScript.cpp):
//   CREATE INDEX name ON table (column [, column ...]) [GROUP group];
//   DROP INDEX name;
int iFTS_DoScript(iSQL* db, const char* script, bool utf8);
// Configuration file: "key = value" lines ('#' or ';' comments, "[section]"
// lines ignored): sleep_time, delay_indexing, full_index_limit. A missing
// file keeps the settings; a malformed line is IFTS_ERR_DICFILE.
int iFTS_AgentSystemChecking(iSQL* db, const char* file);
// Dictionary file: UTF-8, one entry a line, '#' comments. Noise and basic
// dictionaries: one word a line; particles: one ending a line; thesaurus:
// "word = synonym, synonym".
int iFTS_AddDicFile(iSQL* db, int category, const char* file);
void iFTS_CharField_IsUtf8(bool utf8);
void iFTS_SetDelayIndexing(int level);
void iFTS_SetFullIndexLimitRidCount(int n);
void iFTS_SetSleepTime(int ms);
void iFTS_ImmediatelySTOP();
int iFTS_GetSleepTime();
int iFTS_DicWordCount(int category);

// Column lists: "table.column[, column ...]" (blanks allowed); the type is
// the declared type of the first column.
struct SDB_Col {
  char table[DBKIT_NAME_MAX + 1];
  char name[DBKIT_COLUMN_MAX + 1];
};
int iFTS_MakeColumnList(iSQL* db, const char* text, int* type, int* count, SDB_Col** cols);
void iFTS_FreeColumnList(SDB_Col* cols);

// A 16-byte value made from text for a column type (range bounds).
struct DB_VALUE16 {
  int32_t type;
  int32_t length;
  union {
    int64_t i;
    double d;
    char* text;  // owned copy
  } u;
};
static_assert(sizeof(DB_VALUE16) == 16);
int iFTS_MakeValue(int type, const char* text, DB_VALUE16* out);
void iFTS_FreeValue(DB_VALUE16* v);

// Search options, in the kit's terms.
struct IFTS_RANGE {
  const SDB_Col* cols;
  int nCols;
  const DB_VALUE16* from;
  const DB_VALUE16* to;
};
struct IFTS_SORT {
  bool byColumns;  // false: the engine's order (best match first)
  bool ascending;
  const SDB_Col* cols;
  int nCols;
};
struct IFTS_DISTINCT {
  const SDB_Col* cols;
  int nCols;
};
// Per-group options (group NULL in a single search).
struct IFTS_GROUP_OPTION {
  const char* group;
  const IFTS_RANGE* range;
  const IFTS_SORT* sort;
  const IFTS_DISTINCT* distinct;
};

struct IFTS_SEARCH;  // one search: its hits by group
int iFTS_Initiate(iSQL* db);
int iFTS_Terminate(iSQL* db);
IFTS_SEARCH* iFTS_GetSearchHandle(iSQL* db, int* err);
void iFTS_ReleaseSearchHandle(IFTS_SEARCH* s);
// Result modes.
constexpr int IFTS_RESULT_SINGLE = 1;
constexpr int IFTS_RESULT_GROUP = 2;
// Runs the query over every index (single: one result, group NULL) or per
// group of indexes (group mode: options given per group). Returns the
// number of hits or a code.
int iFTS_Search(IFTS_SEARCH* s, const char* query, bool utf8, int mode,
                const IFTS_GROUP_OPTION* options, int nOptions);
int iFTS_GetResultCount(IFTS_SEARCH* s, const char* group);
// Record id of hit number `offset` (from 0) of a group; the table it
// belongs to is kept in the search for iFTS_GetTableOfHit.
int iFTS_GetResultRid(IFTS_SEARCH* s, const char* group, int offset, int64_t* rid);
int iFTS_GetTableOfHit(IFTS_SEARCH* s, char* table, size_t size);

// Record reading: the columns of a table to read by record id.
struct DB_RECORD {
  int nColumns;
  struct Field {
    int type;  // DbKitType
    int64_t i;
    double d;
    char* text;  // text and blobs (NUL added), owned
    int bytes;
  }* fields;
};
struct DB_READER;
DB_READER* iSQL_OpenReader(iSQL* db, const char* table, const char* const* columns, int nColumns,
                           int* err);
void iSQL_CloseReader(DB_READER* r);
// The record with that id; NULL with *err (DBKIT_ERR_NOTFOUND when none).
DB_RECORD* iSQL_ReadRecord(DB_READER* r, int64_t rid, int* err);
void iSQL_FreeRecord(DB_RECORD* rec);

// Index runs. Each returns 0 or a code; IFTS_ERR_NEED_RECOVERY asks the
// caller to clear and run full indexing.
int iFTS_FullIndexing(iSQL* db);
int iFTS_IncrementalIndexing(iSQL* db, const LSN* upTo);  // NULL: to the current position
int iFTS_ClearIndexing(iSQL* db);
int iFTS_RebuildIndex(iSQL* db, const char* group, const char* index);
int iFTS_TruncateTemporaryIndex(iSQL* db);
