// Record-level interfaces of the mobile database kit, beside the cursor
// statements of DbKit.h:
//
// - The kit's SQL dialect. Statements given to the calls below (and to the
//   SQL layer's Db2 calls) may use the kit's own words, which the kit turns
//   into the engine's: "truncate T" empties a table; "T iscan I" after a
//   table name scans that table through index I (the engine chooses its own
//   plan when it cannot); n'...' is a national-character literal; the
//   catalogue "systables" lists the tables by "tablename"; the functions
//   substring(text, start from 0, length), uppercase(text) and
//   DATE_FORMAT(date, format) ("%Y" year, "%M" two-digit month, "%D"
//   two-digit day, "%%" a percent sign) are known; a number written
//   straight before the word "or" ("a = 3or a = 7") is read as the number
//   and the word; a derived table may name its columns
//   ("(select ...) AS t(a, b)") and a select may number its output rows with
//   ROWNUM (from 1, in the order of its ORDER BY); "S.nextval" takes the
//   next number of the sequence S (from 1, made on first use, kept in the
//   database) and "S.CURRVAL" the one this connection took from S last.
// - Column kinds. The declared SQL type of a column fixes how its value is
//   handed over: tinyint (1 byte), smallint (2), int (4), bigint (8), all
//   signed little-endian; char(N) (N bytes, no terminator), varchar(N)
//   (N + 1 bytes, text and terminator); nchar(N) and nvarchar(N) hold
//   national text, handed over as UCS-2 (2N + 2 bytes, aligned to 2) and
//   kept as text by the engine, so that comparisons follow the character
//   codes; datetime (8 bytes in row images: century, year, month, day,
//   hour, minute, second as packed decimal bytes and a zero byte; all zero
//   is no date) kept as the text "YYYY-MM-DD" (or "YYYY-MM-DD hh:mm:ss").
// - Bound statements (iSQL_prepare ... iSQL_fetch): a prepared statement
//   whose "?" parameters and result columns are described by iSQL_BIND
//   records with buffers of the kit; executing stores the whole result,
//   which is then positioned by row number and fetched into the result
//   buffers.
// - Row images: one row of a table as a block of bytes, the columns one
//   after another in table order with the widths above (the image of a
//   table is as long as its columns; callers may give larger blocks).
// - Transactions, cursors over an index range and direct row inserts on
//   row images (DB_Trans_*, DB_Cursor_*).
//
// Results: 0 or a count for success, a negative kit code (DbKit.h) for
// failure, unless a line says otherwise. Relies on DbKit.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dbkit/DbKit.h"

// ---- Dialect ----------------------------------------------------------------------------
// The statement in the engine's words; false when it cannot be read (an open
// quote). With hints false, "iscan" clauses are dropped instead of kept.
// *sequences (when given) tells whether the statement names a sequence.
bool DbKitTranslate(const char* sql, bool hints, char** out,
                    bool* sequences = nullptr);  // *out: malloc'd text
void DbKitFreeText(char* text);
// Registers the dialect's functions on a connection (once).
int DbKitEnsureDialect(iSQL* db);
// The table of the sequences' numbers, made before a statement that names a
// sequence runs (in its transaction).
constexpr const char* DBKIT_SEQUENCE_TABLE = "sysdb2_sequence";
int DbKitEnsureSequences(iSQL* db);

// ---- Buffer kinds of bound values -------------------------------------------------------
// The numbers are the SQL layer's type codes of a bound value
// (Db2SqlDataType, Db2Sql.h); the fixed-length kinds read and write as
// their varying twins.
enum DbKitBufferType : int {
  DBKIT_BUF_NULL = 0,        // NONE
  DBKIT_BUF_TINY = 2,        // TINYINT: int8_t
  DBKIT_BUF_SHORT = 3,       // SMALLINT: int16_t
  DBKIT_BUF_LONG = 4,        // INT: int32_t
  DBKIT_BUF_LONGLONG = 6,    // BIGINT: int64_t
  DBKIT_BUF_FLOAT = 7,       // FLOAT: float
  DBKIT_BUF_DOUBLE = 8,      // DOUBLE: double
  DBKIT_BUF_DECIMAL = 9,     // DECIMAL: the number as UTF-8 text, as DBKIT_BUF_STRING
  DBKIT_BUF_CHAR = 10,       // CHAR: as DBKIT_BUF_STRING
  DBKIT_BUF_NCHAR = 11,      // NCHAR: as DBKIT_BUF_NSTRING
  DBKIT_BUF_STRING = 12,     // VARCHAR: UTF-8 text, terminated within the buffer or *length bytes
  DBKIT_BUF_NSTRING = 13,    // NVARCHAR: UCS-2 text, terminated within the buffer or *length bytes
  DBKIT_BUF_BLOB = 14,       // (no code of the layer) *length bytes
  DBKIT_BUF_TIMESTAMP = 16,  // TIMESTAMP: as DBKIT_BUF_DATE
  DBKIT_BUF_DATE = 17,       // DATETIME: DbKitDate
};

// A date value of a bound buffer: year, month, day, hour, minute, second.
struct DbKitDate {
  int16_t year, month, day, hour, minute, second;
  int16_t reserved[2];
};
static_assert(sizeof(DbKitDate) == 16);

// Buffer size of a text parameter and of a result column without a
// declared length.
constexpr unsigned long DBKIT_BIND_BUFFER_DEFAULT = 1024;

// One parameter or result column. The kit owns the buffer and the length
// and null words. Parameters: the caller fills the buffer, sets *pLength
// (0: up to the terminator) and *pIsNull = 0, and may change bufferType
// (text parameters start as DBKIT_BUF_STRING). Results: the kit sets
// bufferType from the column's declared type and fills buffer, *length
// and *is_null at each fetch.
struct iSQL_BIND {
  unsigned long* pLength;
  int* pIsNull;
  int bufferType;
  unsigned long bufferLength;
  void* pBuffer;
};

struct iSQL_BSTMT;  // a bound statement
struct iSQL_RES;    // the stored result of an execution

iSQL_BSTMT* iSQL_prepare(iSQL* db, const char* sql, int* err);
// Descriptors of the parameters and result columns (arrays of the counts
// below, owned by the statement).
int iSQL_describe(iSQL_BSTMT* st, iSQL_BIND** params, iSQL_BIND** results);
int iSQL_param_count(iSQL_BSTMT* st);
int iSQL_field_count(iSQL_BSTMT* st);
// The result object that the next execution fills.
iSQL_RES* iSQL_prepare_result(iSQL_BSTMT* st);
int iSQL_execute(iSQL_BSTMT* st);
// Keeps the whole result of the last execution for random access.
int iSQL_stmt_store_result(iSQL_BSTMT* st);
// Rows of the stored result of a select, rows changed otherwise.
int iSQL_stmt_affected_rows(iSQL_BSTMT* st);
int iSQL_data_seek(iSQL_RES* res, int row);
// 0: a row is in the result buffers; 100: no row left; negative: failure.
constexpr int ISQL_NO_DATA = 100;
int iSQL_fetch(iSQL_BSTMT* st);
int iSQL_free_result(iSQL_RES* res);
int iSQL_close(iSQL_BSTMT* st);
int iSQL_stmt_errno(iSQL_BSTMT* st);
int iSQL_commit(iSQL* db);
int iSQL_rollback(iSQL* db);

// ---- Row images -----------------------------------------------------------------------------
// Bytes of the row image of a table (its columns' widths), or a code.
int DB_RecordImageSize(iSQL* db, const char* table);
// Inserts count images of imageSize bytes each (imageSize at least the
// table's image size), one after another in the block.
int DB_InsertImages(iSQL* db, const char* table, const void* images, int count, int imageSize);
// The same for images laid out as the rows of layoutTable: each column of
// layoutTable goes into the column of the same name of table (two tables
// with the same columns in another order share one image form).
int DB_InsertImagesAs(iSQL* db, const char* table, const char* layoutTable, const void* images,
                      int count, int imageSize);

// ---- Transactions and cursors ------------------------------------------------------------
int DB_Trans_Begin(iSQL* db);
int DB_Trans_Commit(iSQL* db);
int DB_Trans_Abort(iSQL* db);

// A field of a key or a filter.
struct DB_FIELDVALUE {
  int type;  // DbKitType: DBKIT_TYPE_INT or DBKIT_TYPE_TEXT
  int64_t i;
  char text[1024];  // UTF-8
};
constexpr int DB_KEY_FIELDS_MAX = 8;
// A key: the first nFields columns of an index, in index order.
struct DB_KEYVALUE {
  int nFields;
  DB_FIELDVALUE fields[DB_KEY_FIELDS_MAX];
};
// A filter: columns that must equal values.
struct DB_FILTER {
  int nFields;
  const char* columns[DB_KEY_FIELDS_MAX];
  DB_FIELDVALUE values[DB_KEY_FIELDS_MAX];
};
// Builds a field from an integer (DBKIT_TYPE_INT, value) or a text
// (DBKIT_TYPE_TEXT, value, len bytes or -1 to its terminator). DBKIT_ERR_TOOLONG
// for a text that does not fit.
int DB_FieldValue(DB_FIELDVALUE* out, int type, int64_t i, const char* text, int len);
int DB_KeyValue_m(DB_KEYVALUE* out, int nFields, const DB_FIELDVALUE* fields);

struct DB_CURSOR;
// A cursor over the rows of a table whose index columns lie between the
// two keys (both included; NULL: open end) and that meet the filter, in
// index order (rowid order without an index). NULL with *err on failure.
DB_CURSOR* DB_Cursor_Open(iSQL* db, const char* table, const char* index, const DB_KEYVALUE* lower,
                          const DB_KEYVALUE* upper, const DB_FILTER* filter, int* err);
// Reads the next row into the image: DBKIT_ROW, DBKIT_DONE or a code.
int DB_Cursor_Read(DB_CURSOR* c, void* image, int imageSize);
// Removes or rewrites the row read last; inserts a new row.
int DB_Cursor_Remove(DB_CURSOR* c);
int DB_Cursor_Update(DB_CURSOR* c, const void* image, int imageSize);
int DB_Cursor_Insert(DB_CURSOR* c, const void* image, int imageSize);
int DB_Cursor_Close(DB_CURSOR* c);
