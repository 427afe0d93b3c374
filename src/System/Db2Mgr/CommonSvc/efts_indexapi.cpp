// Full-text search interface, index maintenance (see efts_api.h): the
// indexer start and stop, index runs (full, incremental, up to a log
// position, one index), commit-then-index, the temporary index, the index
// task that follows the commits in the background; and the binding of this
// interface as the SQL layer's full-text service.
//
// Index runs are single: the indexer state is marked running under the
// index-rebuild lock, and a call that finds it running returns
// EFTS_ERR_INDEXER_BUSY at once, so its caller knows nothing was indexed.
//
// Relies on the database kit, the storage port (sc_ir_lock), the OS layer
// (the index task) and the SQL layer's service table.
#include <cstring>

#include "OsAL.h"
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

// ---- The index task ------------------------------------------------------------------------
// Keeps the indexes in step with the committed data in the background.
// Every committed write transaction wakes it (the kit's commit hook, on the
// committing task); it then runs incremental indexing on a connection of
// its own (an index never built is built in full there, as any incremental
// run does) and suspends itself again, so an idle phone has no task waiting
// on anything. A wake-up that finds another run holding the indexer is kept
// and tried again after the kit's lock sleep time. Its priority is below
// the UI task's, so the work happens once the UI task waits for events.
namespace {

BYTE gIndexTaskStack[EFTS_INDEX_TASK_STACK_SIZE];

struct IndexTask {
  HTask hTask = INVALID_HOBJ;
  BOOL bPending = FALSE;    // a commit came since the last run began
  BOOL bSuspended = FALSE;  // the task is parked until the next commit
  BOOL bQuit = FALSE;       // asked to end
};
IndexTask gIndexTask;
EftsIndexTaskStats gIndexStats;

void OnCommit(iSQL* /*db*/) {
  if (gIndexTask.hTask == INVALID_HOBJ || gIndexTask.bQuit) return;
  gIndexTask.bPending = TRUE;
  if (gIndexTask.bSuspended) {
    gIndexTask.bSuspended = FALSE;
    OsResumeTask(gIndexTask.hTask);
  }
}

void IndexTaskMain(DWORD /*param*/) {
  for (;;) {
    if (!gIndexTask.bPending && !gIndexTask.bQuit) {
      gIndexTask.bSuspended = TRUE;
      OsSuspendTask(OsGetCurrentTask());
    }
    if (gIndexTask.bQuit) break;
    gIndexTask.bPending = FALSE;
    iSQL* c = Db2GetHandle();
    if (c == nullptr) continue;  // the SQL layer is gone: nothing to index
    const int r = EFTSIndexing(c, FALSE, TRUE);
    gIndexStats.runs++;
    gIndexStats.lastResult = r;
    if (r == EFTS_ERR_INDEXER_BUSY) {
      gIndexStats.busy++;
      gIndexTask.bPending = TRUE;
      OsSleep((ULONG)DB_Params_db_lock_sleep_time);
    }
  }
  Db2DisconnectTask();
  gIndexTask.hTask = INVALID_HOBJ;
  gIndexTask.bQuit = FALSE;
  OsDeleteTask(OsGetCurrentTask());
}

}  // namespace

int _EftsLaunchIndexTask() {
  if (gIndexTask.hTask != INVALID_HOBJ) return 0;
  gIndexTask = IndexTask();
  HTask h = OsCreateTask(EFTS_INDEX_TASK_NAME, EFTS_INDEX_TASK_PRIORITY, gIndexTaskStack,
                         sizeof gIndexTaskStack, IndexTaskMain, DID_ORVEL_BUILT_IN, 0);
  if (h == INVALID_HOBJ) return EFTS_ERR_INDEX_TASK;
  gIndexTask.hTask = h;
  DbKitSetCommitHook(OnCommit);
  if (!OsStartTask(h)) {
    DbKitSetCommitHook(nullptr);
    gIndexTask.hTask = INVALID_HOBJ;
    return EFTS_ERR_INDEX_TASK;
  }
  return 0;
}

void _EftsStopIndexTask() {
  if (gIndexTask.hTask == INVALID_HOBJ) return;
  DbKitSetCommitHook(nullptr);
  if (OsGetCurrentTask() == gIndexTask.hTask) return;  // never waits for itself
  gIndexTask.bQuit = TRUE;
  if (gIndexTask.bSuspended) {
    gIndexTask.bSuspended = FALSE;
    OsResumeTask(gIndexTask.hTask);
  }
  // A run in progress ends at its next batch (it sleeps between batches);
  // the task then lets go of its connection and ends.
  while (gIndexTask.hTask != INVALID_HOBJ) OsSleep(EFTS_INDEX_TASK_STOP_POLL_MS);
}

BOOL _EftsIndexTaskRunning() { return gIndexTask.hTask != INVALID_HOBJ; }
EftsIndexTaskStats _EftsGetIndexTaskStats() { return gIndexStats; }

// ---- The SQL layer's full-text service
// ------------------------------------------------------------
namespace {

int SqlSetIniFile(iSQL* c, const char* file) { return EFTSSetIniFile(c, file); }

// Loads the full-text engine with its handle table (once), starts the
// indexer's database filter on the connection and the index task.
int SqlLaunch(iSQL* c) {
  if (gl_sEFts.irsTable == nullptr) {
    int r = EFTSSystemLoad(c, EFTS_LAUNCH_HANDLES);
    if (r != 0) return r;
  }
  int r = EFTSIndexerInit(c);
  if (r != 0) return r;
  return _EftsLaunchIndexTask();
}

int SqlIndexing(iSQL* c, int full, int incremental) { return EFTSIndexing(c, full, incremental); }

const Db2FtsService kService = {SqlSetIniFile, SqlLaunch, SqlIndexing, _EftsStopIndexTask};

}  // namespace

void _EftsBindSqlLayer() { Db2SetFtsService(&kService); }
