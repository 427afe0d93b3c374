// Full-text search interface, index maintenance (see efts_api.h): the
// indexer start and stop, index runs (full, incremental, up to a log
// position, one index), commit-then-index, and the temporary index; and the
// binding of this interface as the SQL layer's full-text service.
//
// Index runs are single: the indexer state is marked running under the
// index-rebuild lock, and a call that finds it running returns
// EFTS_ERR_INDEXER_BUSY at once, so its caller knows nothing was indexed.
//
// Relies on the database kit, the storage port (sc_ir_lock) and the SQL
// layer's service table.
#include <cstring>

#include "dbkit/Db2Sql.h"
#include "efts_api.h"
#include "sc_default_main.h"

int gl_IndexerRunning = EFTS_INDEXER_IDLE;

namespace {

struct IrLock {
  int taken;
  IrLock() : taken(sc_ir_lock()) {}
  ~IrLock() {
    if (taken == 1) sc_ir_unlock(sc_get_taskid(0));
  }
  IrLock(const IrLock&) = delete;
  IrLock& operator=(const IrLock&) = delete;
};

// Marks a run; false when another run is active.
bool BeginRun() {
  IrLock lock;
  if (gl_IndexerRunning == EFTS_INDEXER_RUNNING) return false;
  gl_IndexerRunning = EFTS_INDEXER_RUNNING;
  return true;
}

void EndRun() {
  IrLock lock;
  gl_IndexerRunning = EFTS_INDEXER_IDLE;
}

// Incremental indexing up to a position (NULL: all); an index that was
// never built makes the engine ask for recovery: everything is cleared and
// indexed in full (or, in log mode, only cleared).
int IncrementalWithRecovery(iSQL* c, const LSN* upTo, bool logMode) {
  int r = iFTS_IncrementalIndexing(c, upTo);
  if (r != IFTS_ERR_NEED_RECOVERY) return r;
  r = iFTS_ClearIndexing(c);
  if (r != 0 || logMode) return r;
  return iFTS_FullIndexing(c);
}

int SyncRun(iSQL* c, const LSN* lsn, bool logMode) {
  if (!BeginRun()) return EFTS_ERR_INDEXER_BUSY;
  int r = IncrementalWithRecovery(c, lsn, logMode);
  EndRun();
  return r;
}

}  // namespace

int EFTSIndexerInit(iSQL* connection) {
  if (connection == nullptr) return EFTS_ERR_INDEXERINIT_CONNECTION;
  return iFTS_Initiate(connection);
}

int EFTSIndexerQuit(iSQL* connection) {
  if (connection == nullptr) return EFTS_ERR_INDEXERINIT_CONNECTION;
  return iFTS_Terminate(connection);
}

int EFTSIndexing(iSQL* connection, BOOL full, BOOL incremental) {
  if (connection == nullptr) return EFTS_ERR_INDEXING_CONNECTION;
  if (!BeginRun()) return EFTS_ERR_INDEXER_BUSY;
  int r = 0;
  if (full)
    r = iFTS_FullIndexing(connection);
  else if (incremental)
    r = IncrementalWithRecovery(connection, nullptr, false);
  EndRun();
  return r;
}

int EFTSSyncIndexing(iSQL* connection, const LSN* lsn) {
  if (connection == nullptr) return EFTS_ERR_SYNC_CONNECTION;
  if (lsn == nullptr) return EFTS_ERR_SYNC_LSN;
  return SyncRun(connection, lsn, false);
}

int EFTSFullIndexRebuild(iSQL* connection, const char* group, const char* index) {
  if (connection == nullptr) return EFTS_ERR_REBUILD_CONNECTION;
  if (group == nullptr || group[0] == 0) return EFTS_ERR_REBUILD_GROUP;
  if (index == nullptr || index[0] == 0) return EFTS_ERR_REBUILD_INDEX;
  if (!BeginRun()) return EFTS_ERR_INDEXER_BUSY;
  int r = iFTS_RebuildIndex(connection, group, index);
  EndRun();
  return r;
}

int EFTSCommitSync(iSQL* connection) {
  if (connection == nullptr) return EFTS_ERR_COMMIT_CONNECTION;
  const bool readOnly = DB_IsReadOnlyTransaction(connection);
  LSN at{1, 0};
  if (!readOnly) DB_GetCurrentLSN(connection, &at);
  int r = DB_Commit(connection);
  if (r == 0 && !readOnly) SyncRun(connection, &at, false);
  return r;
}

int EFTSCommitSync2(iSQL* connection, int overFileCnt, int indexFileCnt) {
  if (connection == nullptr) return EFTS_ERR_COMMIT_CONNECTION;
  int r = DB_Commit(connection);
  if (r != 0) return r;
  if (indexFileCnt == 0) {
    EFTSIndexing(connection, FALSE, TRUE);
    return 0;
  }
  LSN first, last;
  if (DB_GetFirstUnindexedLSN(connection, &first) != 0 || DB_GetLastLSN(connection, &last) != 0) {
    DB_Commit(connection);
    return 0;
  }
  DB_Commit(connection);  // the positions were read in a transaction of their own
  if (last.File_No_ - first.File_No_ < overFileCnt) return 0;
  LSN target{first.File_No_ + indexFileCnt, 0};
  SyncRun(connection, &target, false);
  return 0;
}

int EFTSLogSyncIndexing(iSQL* connection, int files) {
  if (connection == nullptr) return EFTS_ERR_COMMIT_CONNECTION;
  int r = DB_Commit(connection);
  if (r != 0) return r;
  LSN first;
  r = DB_GetFirstUnindexedLSN(connection, &first);
  DB_Commit(connection);
  if (r != 0) return r;
  LSN target{first.File_No_ + files, first.Offset_};
  return SyncRun(connection, &target, true);
}

int EFTSTruncateTemporaryIndex(iSQL* connection) {
  if (connection == nullptr) return EFTS_ERR_TRUNCATE_CONNECTION;
  int r = iFTS_TruncateTemporaryIndex(connection);
  return r == IFTS_ERR_NO_TEMP_INDEX ? 0 : r;
}

// ---- The SQL layer's full-text service ------------------------------------------------------------
namespace {

int SqlSetIniFile(iSQL* c, const char* file) { return EFTSSetIniFile(c, file); }

// Loads the full-text engine with its handle table (once) and starts the
// indexer's database filter on the connection.
int SqlLaunch(iSQL* c) {
  if (gl_sEFts.irsTable == nullptr) {
    int r = EFTSSystemLoad(c, EFTS_LAUNCH_HANDLES);
    if (r != 0) return r;
  }
  return EFTSIndexerInit(c);
}

int SqlIndexing(iSQL* c, int full, int incremental) { return EFTSIndexing(c, full, incremental); }

const Db2FtsService kService = {SqlSetIniFile, SqlLaunch, SqlIndexing};

}  // namespace

void _EftsBindSqlLayer() { Db2SetFtsService(&kService); }
