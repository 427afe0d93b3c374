// The platform's SQL layer (a demand-paged service on the target) as far as
// the resident code calls it: the component that holds the phone database's
// connection, printf-style statements with their rows, counts, commit,
// rollback and checkpoint, the schema version record, the query log of a
// connection, and the full-text calls of the start-up.
//
// The phone database is the kit's file DB2_DATABASE_PATH on the main
// volume. The full-text calls go to the system's full-text interface
// through the service table that the system registers (Db2SetFtsService);
// without one they fail.
//
// Results: BOOL-like ints (1 success, 0 failure) unless a line says
// otherwise. Relies on the database kit (DbKit.h) and the system base (the
// last error).
#pragma once

#include <cstdint>

#include "dbkit/DbKit.h"
#include "dbkit/DbKitRecord.h"

constexpr const char* DB2_DATABASE_PATH = "/DB2/phonedb_data";
constexpr const char* DB2_VERSION_TABLE = "sysdb2_version";
constexpr int DB2_QUERY_TEXT_MAX = 10240;  // longest statement text
constexpr int DB2_QUERY_SIZE = 5600;       // longest text of a Db2QueryEx format

// Component entry: action 0 creates the layer (connects the calling task
// to the phone database), 1 deletes it (stops the full-text service's
// task, rolls back what is uncommitted and disconnects every task). While
// the layer exists, any other task that calls it gets a connection of its
// own on first use.
int Db2Dispatch(uint32_t action, unsigned long param1, unsigned long param2, void* pParam3);
bool Db2IsCreated();
// The calling task's kit connection (none before creation).
iSQL* Db2GetHandle();
// Closes the calling task's connection (rolling back what it did not
// commit), for a task that ends while the layer stays; 1 when it had one.
int Db2DisconnectTask();
// Id of the calling task's connection, 0 when it has none.
int Db2GetCurrentConnection();
// The text of the statement the connection runs or ran last; Db2ResetQueryLog
// forgets it (at the end of a transaction).
const char* Db2GetQueryLog(int connection);
void Db2ResetQueryLog(int connection);

// Runs a statement made from a format and values. Negative (a kit code):
// failure; otherwise the number of rows of a select (read them with
// Db2GetNextRow and Db2GetColumn) or of rows changed.
int Db2Query(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The one value of a count (or one-column) select; negative: failure.
int Db2QueryRecordCount(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Db2Query in the callers' form: the format may produce at most
// DB2_QUERY_SIZE - 1 bytes (a longer text is refused, never cut); -1 on
// failure, after the transaction was rolled back, with the reason in the
// calling task's last error (Db2LastErrorOf); else as Db2Query.
int Db2QueryEx(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The last error of a kit code: (number << 16) | MID_DB2MGR, the number
// counting the kit's codes from DBKIT_ERR_ARG (1): DBKIT_ERR_SQL is 5,
// DBKIT_ERR_TOOLONG 12.
uint32_t Db2LastErrorOf(int code);
// 1 when the phone database has a table of that name (as the engine
// compares table names: ignoring ASCII case), else 0.
int Db2CheckTable(const char* name);
// Rows of the table, -1 on failure (no such table, a refused name).
int Db2GetRecordCount(const char* name);
// Steps to the next row of the last select: its number from 0; -1 when
// there is none, and then the result is released (as by Db2ClearRow).
int Db2GetNextRow();
// Moves the cursor of the last select so that the next Db2GetNextRow gives
// row `row` (from 0); origin 0 counts from the first row, the only origin
// taken. 0, or -1 when there is no such row.
int Db2SeekRow(int origin, int row);
// Column of the current row as text (from 0); NULL for SQL NULL or no row.
const char* Db2GetColumn(int position);
void Db2ClearRow();
int Db2Commit();
int Db2Rollback();
int Db2CheckPoint();

// 1 when the phone database holds the schema version record `version`.
// Otherwise the record is written as `version` (creating the database file
// and the record's table when they are missing) and the answer is 0: the
// caller rebuilds the tables.
int Db2CheckVersion(int version);

// The literal form of a text value for a statement: src from byte startPos
// on with every apostrophe doubled, into dst (dstSize bytes, always
// terminated). The length written; a value that does not fit is cut.
// `flags` is reserved (0).
int EDBStr2DBStr(const char* src, char* dst, int startPos, int flags, int dstSize);

// Full-text service of the system.
struct Db2FtsService {
  int (*setIniFile)(iSQL* db, const char* file);         // 0 or a code
  int (*launch)(iSQL* db);                               // 0 or a code
  int (*indexing)(iSQL* db, int full, int incremental);  // 0 or a code
  // Ends what launch started (the index task) before the layer's
  // connections go; called by Db2Dispatch's delete on the deleting task.
  void (*stop)();
};
void Db2SetFtsService(const Db2FtsService* service);
int Db2FTSSetIniFile(const char* file);
int Db2FTSLaunchTask();
// Index run on the layer's connection (pConnection NULL) or the given kit
// connection: full when bFull, incremental otherwise.
int Db2FTSIndexing(void* pConnection, int bFull);

// ---- Bound statements, direct inserts, serials ------------------------------------------
// Statements of the Db2 calls may use the kit's dialect (DbKitRecord.h).

// A bound statement of the calling task's connection: a handle 0 to
// DB2_STMT_MAX - 1, -1 for failure. Made from a format with "?" for the
// bound values, which may produce at most DB2_QUERY_SIZE - 1 bytes (a
// longer text is refused, never cut); Db2StmtGetBindParamFields gives one
// Db2Bind per "?" (the caller fills the buffer, *pLength (0: to the
// terminator) and *pIsNull, and may set bufferType, see Db2SqlDataType),
// Db2StmtGetBindResFields one per result column (filled by
// Db2StmtGetNextRow).
typedef int hDb2Stmt;
typedef iSQL_BIND Db2Bind;
// Type codes of a bound value (Db2Bind::bufferType); the kit's buffer kinds
// carry the same numbers. A result field carries the code of its column's
// declared type: TINYINT, SMALLINT, INT, BIGINT, DOUBLE (also for float and
// real columns), VARCHAR (also for char), NVARCHAR (also for nchar) or
// DATETIME. A parameter starts as VARCHAR and takes every code: NONE binds
// NULL, the fixed-length codes read as their varying twins, DECIMAL as the
// number's text, FLOAT as a 4-byte float.
enum Db2SqlDataType : int {
  DB2_SQL_NONE = DBKIT_BUF_NULL,
  DB2_SQL_TINYINT = DBKIT_BUF_TINY,
  DB2_SQL_SMALLINT = DBKIT_BUF_SHORT,
  DB2_SQL_INT = DBKIT_BUF_LONG,
  DB2_SQL_BIGINT = DBKIT_BUF_LONGLONG,
  DB2_SQL_FLOAT = DBKIT_BUF_FLOAT,
  DB2_SQL_DOUBLE = DBKIT_BUF_DOUBLE,
  DB2_SQL_DECIMAL = DBKIT_BUF_DECIMAL,
  DB2_SQL_CHAR = DBKIT_BUF_CHAR,
  DB2_SQL_NCHAR = DBKIT_BUF_NCHAR,
  DB2_SQL_VARCHAR = DBKIT_BUF_STRING,
  DB2_SQL_NVARCHAR = DBKIT_BUF_NSTRING,
  DB2_SQL_TIMESTAMP = DBKIT_BUF_TIMESTAMP,
  DB2_SQL_DATETIME = DBKIT_BUF_DATE,
};
static_assert(DB2_SQL_NONE == 0 && DB2_SQL_TINYINT == 2 && DB2_SQL_SMALLINT == 3 &&
              DB2_SQL_INT == 4 && DB2_SQL_BIGINT == 6 && DB2_SQL_FLOAT == 7 &&
              DB2_SQL_DOUBLE == 8 && DB2_SQL_DECIMAL == 9 && DB2_SQL_CHAR == 10 &&
              DB2_SQL_NCHAR == 11 && DB2_SQL_VARCHAR == 12 && DB2_SQL_NVARCHAR == 13 &&
              DB2_SQL_TIMESTAMP == 16 && DB2_SQL_DATETIME == 17);
constexpr int DB2_STMT_MAX = 16;
hDb2Stmt Db2StmtCreate(const char* format, ...) __attribute__((format(printf, 1, 2)));
Db2Bind* Db2StmtGetBindParamFields(hDb2Stmt h);
Db2Bind* Db2StmtGetBindResFields(hDb2Stmt h);
int Db2StmtGetParamCount(hDb2Stmt h);
int Db2StmtGetResCount(hDb2Stmt h);
// Rows of a select (kept for Db2StmtGetNextRow) or rows changed; negative:
// failure.
int Db2StmtExecute(hDb2Stmt h);
// Fills the result fields with the next row: its number from 1 (1 or more
// for a row fetched), -1 when none.
int Db2StmtGetNextRow(hDb2Stmt h);
int Db2StmtClearRow(hDb2Stmt h);  // 1; releases the kept rows
int Db2StmtDestroy(hDb2Stmt h);   // 1 when the handle was in use

// Direct inserts of row images (DbKitRecord.h) of imageSize bytes each:
// non-zero when every row was inserted.
int Db2InsertRecord(const char* table, const void* image, int imageSize);
int Db2InsertRecords(const char* table, int count, const void* images, int imageSize);
// Inserts images laid out as the rows of layoutTable into table, column by
// column name.
int Db2InsertRecordsAs(const char* table, const char* layoutTable, int count, const void* images,
                       int imageSize);
// 1 when the phone database holds exactly tableCount tables (the
// sequences' table of the dialect does not count).
int Db2IsStable(int tableCount);

// Connection of the calling task for the kit's own calls.
iSQL* EDBGetDBHandle();
iSQL* EDBGetHandleForDBAPI();

// Id serials: the free ids of a named range. Make, refill and remake
// (drop first) free every id from lowId to highId; next takes the lowest
// free id (negative: none), get-next shows it without taking it; delete
// takes a given id out of the free ones (0 when it was not free or above
// highId); return gives one back; destroy removes the serial. Non-zero
// results are success.
int EDBMakeSerial(const char* name, int lowId, int highId);
int EDBRefillSerial(const char* name, int lowId, int highId);
int EDBRemakeSerial(const char* name, int lowId, int highId);
int EDBNextSerial(const char* name);
int EDBGetNextSerial(const char* name);
int EDBDeleteSerial(const char* name, int id, int highId);
int EDBReturnSerial(const char* name, int id);
int EDBDestroySerial(const char* name);
