// Full-text search interface: the system's layer over the database kit's
// full-text engine. A table of search handles, each holding one query with
// its range, sort and distinct options (single, or per named group); the
// search runs inside a database transaction and its hits are fetched by
// record id through a per-table list of columns to read. The index
// maintenance calls wrap the kit's dictionaries, configuration, index
// script and index runs, one run at a time.
//
// Results: 0 (or a handle, a count) for success, a code of this layer
// (-1005001 .. -1005098) for a bad argument, or the kit's code unchanged.
//
// Relies on the database kit, the storage port's index-rebuild lock
// (sc_default_main.h), the memory manager and the system base.
#pragma once

#include "SysTypes.h"
#include "dbkit/DbKit.h"

// ---- Codes --------------------------------------------------------------------------------------
// X(name, value): every argument check of the layer, one table the code and
// the tests walk.
#define EFTS_ERROR_LIST(X)                     \
  X(EFTS_ERR_LOAD_CONNECTION, -1005001)        \
  X(EFTS_ERR_SYNTAX_CONNECTION, -1005002)      \
  X(EFTS_ERR_INIFILE_CONNECTION, -1005003)     \
  X(EFTS_ERR_DICFILE_CONNECTION, -1005004)     \
  X(EFTS_ERR_INDEXERINIT_CONNECTION, -1005005) \
  X(EFTS_ERR_INDEXING_CONNECTION, -1005006)    \
  X(EFTS_ERR_COLLIST_CONNECTION, -1005007)     \
  X(EFTS_ERR_CREATE_CONNECTION, -1005008)      \
  X(EFTS_ERR_TRUNCATE_CONNECTION, -1005009)    \
  X(EFTS_ERR_REBUILD_CONNECTION, -1005010)     \
  X(EFTS_ERR_SYNC_CONNECTION, -1005011)        \
  X(EFTS_ERR_COMMIT_CONNECTION, -1005012)      \
  X(EFTS_ERR_FETCHLIST_MEMORY_SLOTS, -1005020) \
  X(EFTS_ERR_FETCHLIST_MEMORY_NAME, -1005021)  \
  X(EFTS_ERR_FETCHLIST_MEMORY, -1005022)       \
  X(EFTS_ERR_RANGE_MEMORY_FROM, -1005023)      \
  X(EFTS_ERR_RANGE_MEMORY_TO, -1005024)        \
  X(EFTS_ERR_LOAD_MEMORY, -1005025)            \
  X(EFTS_ERR_GSORT_MEMORY, -1005026)           \
  X(EFTS_ERR_GDISTINCT_MEMORY, -1005027)       \
  X(EFTS_ERR_CREATE_QUERY, -1005030)           \
  X(EFTS_ERR_CREATE_MEMORY, -1005031)          \
  X(EFTS_ERR_CREATE_NO_SLOT, -1005032)         \
  X(EFTS_ERR_FETCH_NO_LIST, -1005033)          \
  X(EFTS_ERR_FETCH_TABLE_NOT_LISTED, -1005034) \
  X(EFTS_ERR_FETCH_NO_TABLE, -1005035)         \
  X(EFTS_ERR_FETCHLIST_INIT_LIST, -1005040)    \
  X(EFTS_ERR_FETCHLIST_SIZE, -1005041)         \
  X(EFTS_ERR_FETCHLIST_ADD_LIST, -1005042)     \
  X(EFTS_ERR_FETCHLIST_POSITION, -1005043)     \
  X(EFTS_ERR_SORT_HANDLE, -1005044)            \
  X(EFTS_ERR_COLLIST_MISSING, -1005045)        \
  X(EFTS_ERR_DISTINCT_HANDLE, -1005046)        \
  X(EFTS_ERR_DISTINCT_COLUMNS, -1005047)       \
  X(EFTS_ERR_RANGE_HANDLE, -1005048)           \
  X(EFTS_ERR_RANGE_COLUMNS, -1005049)          \
  X(EFTS_ERR_EXECUTE_HANDLE, -1005050)         \
  X(EFTS_ERR_EXECUTE_FETCHLIST, -1005051)      \
  X(EFTS_ERR_RESULTCNT_HANDLE, -1005052)       \
  X(EFTS_ERR_FETCH_HANDLE, -1005053)           \
  X(EFTS_ERR_LOAD_COUNT, -1005054)             \
  X(EFTS_ERR_REBUILD_GROUP, -1005055)          \
  X(EFTS_ERR_REBUILD_INDEX, -1005056)          \
  X(EFTS_ERR_DISTINCT_FREE, -1005060)          \
  X(EFTS_ERR_RANGE_FREE, -1005061)             \
  X(EFTS_ERR_EXECUTE_FREE, -1005062)           \
  X(EFTS_ERR_SORT_FREE, -1005063)              \
  X(EFTS_ERR_COLLIST_NO_TYPE, -1005064)        \
  X(EFTS_ERR_COLLIST_COUNT, -1005065)          \
  X(EFTS_ERR_COLLIST_NO_COLUMNS, -1005066)     \
  X(EFTS_ERR_GSORT_HANDLE, -1005067)           \
  X(EFTS_ERR_GSORT_GROUP, -1005068)            \
  X(EFTS_ERR_GDISTINCT_HANDLE, -1005069)       \
  X(EFTS_ERR_GDISTINCT_GROUP, -1005070)        \
  X(EFTS_ERR_GDISTINCT_COLUMNS, -1005071)      \
  X(EFTS_ERR_GRANGE_HANDLE, -1005072)          \
  X(EFTS_ERR_GRANGE_GROUP, -1005073)           \
  X(EFTS_ERR_GRANGE_COLUMNS, -1005074)         \
  X(EFTS_ERR_SYNC_LSN, -1005075)               \
  X(EFTS_ERR_GSORT_FREE, -1005090)             \
  X(EFTS_ERR_GDISTINCT_FREE, -1005091)         \
  X(EFTS_ERR_GRANGE_FREE, -1005093)            \
  X(EFTS_ERR_GRANGE_MEMORY_FROM, -1005094)     \
  X(EFTS_ERR_GRANGE_MEMORY_TO, -1005095)       \
  X(EFTS_ERR_GRANGE_MEMORY_NODE, -1005096)     \
  X(EFTS_ERR_INDEXER_BUSY, -1005097)           \
  X(EFTS_ERR_NAME_TOO_LONG, -1005098)          \
  X(EFTS_ERR_INDEX_TASK, -1005099)

#define EFTS_ERR_ENUMERATOR_(name, value) name = (value),
enum EftsErrorCode : int { EFTS_ERROR_LIST(EFTS_ERR_ENUMERATOR_) };
#undef EFTS_ERR_ENUMERATOR_
static_assert((UINT32)EFTS_ERR_LOAD_CONNECTION == 0xFFF0AA37u &&
              (UINT32)EFTS_ERR_GRANGE_MEMORY_NODE == 0xFFF0A9D8u);
// An unknown dictionary category.
constexpr int EFTS_ERR_DIC_CATEGORY = -1009991;

// ---- Records
// -------------------------------------------------------------------------------------
constexpr int EFTS_TABLE_NAME_LEN = 32;   // table and group names: 31 characters and NUL
constexpr int EFTS_COLUMN_NAME_LEN = 33;  // column names: 32 characters and NUL

struct SDB_TblCol {
  int _type;  // DbKitType of the first column
  int _nDBTblCol;
  SDB_Col* _pDBTblCol;
};

struct SIR_PARAM {
  iSQL* _connid;
  BOOL bSelfTrans;       // this layer began the transaction of the search
  IFTS_SEARCH* pSearch;  // the engine's search handle
  DB_READER* pReader;    // the engine's record reader of the current table
};

struct SRangeQuery {
  DB_VALUE16* _pFrom;
  DB_VALUE16* _pTo;
  SDB_TblCol* _pColList;
};
struct SSortOption {
  BOOL IsAsc;
  int sortoption;  // 1 the engine's order, 2 by columns
  SDB_TblCol* pColList;
};
struct SDistinct {
  SDB_TblCol* pColList;
};
struct SMRangeQuery {
  char gname[EFTS_TABLE_NAME_LEN];
  SRangeQuery opt;
  SMRangeQuery* next;
};
struct SMSortOption {
  char gname[EFTS_TABLE_NAME_LEN];
  SSortOption opt;
  SMSortOption* next;
};
struct SMDistinct {
  char gname[EFTS_TABLE_NAME_LEN];
  SDistinct opt;
  SMDistinct* next;
};

struct SListParam {
  char szLName[EFTS_TABLE_NAME_LEN];  // table name
  int nList;                          // column count
  char** ppList;                      // column names, each in a 33-byte block
  SListParam* next;
};
struct SFetchColumnList {
  int nListParam;
  SListParam* pColListParam;
};

struct SFts {
  BOOL bUsed;
  SIR_PARAM sParam;
  char* psQuery;
  BOOL IsUtf8;
  BOOL IsInitiate;
  INT32 result_flag;
  SRangeQuery sRangeQuery;
  SSortOption sSortOption;
  SDistinct sDistinctOption;
  SMRangeQuery* pMRangeQuery;
  SMSortOption* pMSortOption;
  SMDistinct* pMDistinctOption;
  SFetchColumnList* pRefFetchColumnList;
  SListParam* pRefColListParam;
  char szUseDBTable[EFTS_TABLE_NAME_LEN];
  int64_t pRidParam;  // record id of the last fetched hit
  DB_RECORD* pres;
  iSQL* piSQL;
};

struct SEFts {
  SFts* irsTable;
};
extern SEFts gl_sEFts;
extern int gl_nMaxEFTSCNT;
constexpr int EFTS_INDEXER_RUNNING = 1;
constexpr int EFTS_INDEXER_IDLE = 2;
extern int gl_IndexerRunning;

// ---- Engine set-up
// ---------------------------------------------------------------------------------
int EFTSSystemLoad(iSQL* connection, int maxHandles);
int EFTSSystemUnLoad();
int EFTSDoSyntax(iSQL* connection, const char* script, BOOL utf8);
int EFTSSetIniFile(iSQL* connection, const char* file);
int EFTSSetDicFile(iSQL* connection, int category, const char* file);
int EFTSMakeDBTableColumnList(iSQL* connection, SDB_TblCol* columns, const char* text);
void EFTSFreeDBTableColumnList(SDB_TblCol* columns);
void EFTSSetCharFieldCodeset(BOOL utf8);
void EFTSSetCSNFunc(IFTS_CSN_FUNC hook);
void EFTSSetCWSFunc(IFTS_CWS_INIT init, IFTS_CWS_CONVERT convert, IFTS_CWS_QUIT quit);
void EFTSSetDelayIndexing(int level);
void EFTSSetFullIndexLimitRidCount(int n);
void EFTSSetSleepTime(int n);
void EFTSImmediatelySTOP();

// ---- Searching
// ------------------------------------------------------------------------------------------ The
// query is the user's search text: each of its blank-separated terms is handed to the engine as one
// quoted phrase, so quotes, parentheses and operator words in it are searched for as words.
int EFTSCreate(iSQL* connection, const char* query, BOOL utf8);
int EFTSDestroy(int handle);
int EFTSSetRangeQuery(int handle, SDB_TblCol* columns, const char* fromText, const char* toText);
int EFTSReSetRangeQuery(int handle);
int EFTSSetSortOption(int handle, SDB_TblCol* columns, BOOL byColumns, BOOL ascending);
int EFTSReSetSortOption(int handle);
int EFTSSetDistinctOption(int handle, SDB_TblCol* columns);
int EFTSReSetDistinctOption(int handle);
int EFTSSetGroupRangeQuery(int handle, const char* group, SDB_TblCol* columns, const char* fromText,
                           const char* toText);
int EFTSSetGroupSortOption(int handle, const char* group, SDB_TblCol* columns, BOOL byColumns,
                           BOOL ascending);
int EFTSSetGroupDistinctOption(int handle, const char* group, SDB_TblCol* columns);
int EFTSReSetGroup(int handle);
int EFTSExecute(int handle, int resultMode, SFetchColumnList* fetchList);
int EFTSGroupExecute(int handle, SFetchColumnList* fetchList);
int EFTSGetResultCnt(int handle, const char* group);
// The bound record of hit number `offset` of the group (NULL: the single
// result); the hit's table is copied into `table` (32 bytes) when given.
// NULL with the code in *pError on failure.
DB_RECORD* EFTSFetchResultRecord(int handle, const char* group, char* table, int offset,
                                 BOOL complexTable, int* pError);
int EFTSQuitResultRecord(int handle);
int EFTSInitFetchColListParams(SFetchColumnList* list, int max);
// Column text: names split at commas, blanks and tabs; a table name of more
// than 31 or a column name of more than 32 characters is refused
// (EFTS_ERR_NAME_TOO_LONG) and nothing of the entry is kept.
int EFTSAddFetchColListParams(SFetchColumnList* list, int position, const char* table,
                              const char* columnText);
int EFTSFreeFetchColListParams(SFetchColumnList* list);

// ---- Indexing
// ----------------------------------------------------------------------------------------------
int EFTSIndexerInit(iSQL* connection);
int EFTSIndexerQuit(iSQL* connection);
// One index run at a time: a call while another runs returns
// EFTS_ERR_INDEXER_BUSY at once and does nothing.
int EFTSIndexing(iSQL* connection, BOOL full, BOOL incremental);
int EFTSSyncIndexing(iSQL* connection, const LSN* lsn);
int EFTSFullIndexRebuild(iSQL* connection, const char* group, const char* index);
int EFTSCommitSync(iSQL* connection);
int EFTSCommitSync2(iSQL* connection, int overFileCnt, int indexFileCnt);
int EFTSLogSyncIndexing(iSQL* connection, int files);
int EFTSTruncateTemporaryIndex(iSQL* connection);

// Registers this interface as the SQL layer's full-text service: its
// launch (Db2FTSLaunchTask) loads the engine and starts the index task, the
// layer's delete stops that task.
void _EftsBindSqlLayer();

// The index task: indexes incrementally after every committed write
// transaction, on a connection of its own (see efts_indexapi.cpp).
constexpr const char* EFTS_INDEX_TASK_NAME = "EFTSIndexer";
constexpr int EFTS_INDEX_TASK_PRIORITY = 10030;  // below the UI and file tasks
constexpr ULONG EFTS_INDEX_TASK_STACK_SIZE = 16384;
constexpr ULONG EFTS_INDEX_TASK_STOP_POLL_MS = 10;  // stop: wait for the task in these steps
// 0 when started (or already running), EFTS_ERR_INDEX_TASK when it cannot be.
int _EftsLaunchIndexTask();
// Ends the task and waits until it has (its run in progress finishes first).
void _EftsStopIndexTask();
BOOL _EftsIndexTaskRunning();
struct EftsIndexTaskStats {
  int runs;        // index runs the task started
  int busy;        // of them, found another run holding the indexer
  int lastResult;  // result of the last run
};
EftsIndexTaskStats _EftsGetIndexTaskStats();
// Handles loaded by the SQL layer's launch of the full-text engine.
constexpr int EFTS_LAUNCH_HANDLES = 16;
