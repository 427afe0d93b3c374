// The reference table MtpReferenceDB (MtpDB.h), used like an ini profile:
// the playlist path is the section, key_val the key and ret_val the value
// (a member's path). A playlist exists in the table while it has a
// registration row (ref_val "Referencer", ret_val its path). This file holds
// the row operations, the per-playlist key cache, deletion and renaming of
// playlists, the removal of playlists whose object has gone, and the
// playlist sync with the ".pla" files present on the phone and the card.
//
// Relies on the SQL layer, the main control (cancel, disconnect, timers,
// the task message), the file bridge (playlist files) and the object store.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AcString.h"
#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpFs.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "zoze_mtp_if.h"

namespace {

const char* const T = MTPDB_REFERENCE_TABLE;
// kCacheMax limits the rows cached for one playlist. kSyncStep is how many entries of each list
// one sync step handles before giving control back, and kSyncGrow is how many slots a sync list
// gains when it grows.
constexpr int kCacheMax = 10000;
constexpr int kSyncStep = 250;
constexpr int kSyncGrow = 25;
constexpr const char* kSyncTimer = "MtpSyncRefDbTimer";

// The last num_index handed out; Insert raises it before use, so the first row gets 1.
int gMtpRefIndex = 0;

struct MtpReferenceDbPathTable {
  // 16 characters and the terminator, matching the limit of 16 with which keys are bound in
  // Insert.
  char sKeyVal[17];
  char sRetPath[513];
};
// Holds the keys and paths of one playlist at a time, sorted with CompareKeys. All zero means that
// nothing is cached.
struct MtpReferenceDbPathCache {
  int nCount;
  char sRefPathName[256];
  MtpReferenceDbPathTable* pRefPathTable;
} gMtpRefPathCache;

// One pair of lists per storage: the playlist files found there, and the playlists registered in
// the table for it.
MtpReferenceDbSync gMtpSyncListFileInt, gMtpSyncListFileExt, gMtpSyncListDbInt, gMtpSyncListDbExt;

// START gathers both lists of a storage, PROGRESS repeats until they are worked off, and FINISH
// frees them and either goes on to the other storage or completes.
enum MtpRefDbSyncStatus : int {
  MTPREFDB_SYNC_START = 0,
  MTPREFDB_SYNC_PROGRESS = 1,
  MTPREFDB_SYNC_FINISH = 2
};
struct MtpDbSyncInfo {
  MtpRefDbSyncCompFn pfCompCallback;
  // Doubles as the mark that a sync is registered: null means none is, and MtpReferenceDBSync then
  // aborts.
  void (*pfTimerCallback)();
  BOOL bUseTask, bCheckUSB, bFinished;
} gMtpRefDbSync;
struct {
  int status;
  int storage;
  // The storage that the next START handles; -1 means none chosen yet and leads to the internal
  // one.
  int next;
  MtpReferenceDbSync* fileList;
  MtpReferenceDbSync* dbList;
} gSyncState = {MTPREFDB_SYNC_START, -1, -1, nullptr, nullptr};

// A path counts as external when its first six characters differ from the phone root, ignoring
// case; it is not checked against the card's root.
BOOL IsExternalPath(const char* path) { return AcStrnicmp(path, MTP_ROOT_PHONE, 6) != 0; }

// File name without extension and the lower-cased extension of a playlist path.
void NameAndExtension(const char* reference, char* name, char* ext) {
  // The registration section is no path, so its rows get "NULL" in both columns. For "/a/Mix.PLA"
  // the results are "Mix" and "pla".
  if (reference == nullptr || reference[0] != '/') {
    std::strcpy(name, "NULL");
    std::strcpy(ext, "NULL");
    return;
  }
  const char* slash = std::strrchr(reference, '/');
  // The callers' buffers, 257 bytes for the name and 13 for the extension, must not be smaller
  // than the limits used here.
  std::snprintf(name, 237, "%s", slash + 1);
  // The last dot counts: "a.b.pla" splits into "a.b" and "pla".
  char* dot = std::strrchr(name, '.');
  if (dot == nullptr) {
    std::strcpy(ext, "NULL");
  } else {
    std::snprintf(ext, 12, "%s", dot + 1);
    for (char* p = ext; *p != 0; ++p)
      if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
    *dot = 0;
  }
  MtpCheckAndConvertInvalidCharacter(name, 0);
}

// Adds one row and keeps the row counter and the key cache in step with it. With bCommit FALSE the
// caller must commit, which lets a batch share one transaction.
BOOL Insert(const char* reference, const char* key, const char* value, BOOL bCommit) {
  if (gMtpDbStatInfo.nReferenceDb > MTPDB_REFERENCE_MAX) {
    SysDebugPrintf(MTP_CODE, "MtpReferenceDBInsertRecord: reference db count overflow!! [%d]\n",
                   gMtpDbStatInfo.nReferenceDb);
    return FALSE;
  }
  if (reference == nullptr || key == nullptr || value == nullptr) return FALSE;
  // Prepared on first use and kept for later calls; -1 means not prepared yet.
  if (gRefStmt == -1) {
    gRefStmt = Db2StmtCreate(
        "insert into MtpReferenceDB (num_index, key_val, ref_val, bool_ext, filename, extension, "
        "ret_val) "
        "values(?, ?, ?, ?, ?, ?, ?)");
    if (gRefStmt == -1) {
      SysDebugPrintf(MTP_CODE,
                     "MtpReferenceDBInsertRecord: MTP DB making prepare query...failed\n");
      return FALSE;
    }
    Db2Commit();
  }
  // The storage is taken from the value and not from the playlist. A registration row, whose value
  // is the playlist path, follows the playlist's storage, while a member row follows the member's,
  // and deletion by storage depends on this column.
  BOOL ext = IsExternalPath(value);
  SysDebugPrintf(MTP_CODE, " MtpReferenceDBInsertRecord : storage[%s]\n",
                 ext ? "EXTERNAL" : "INTERNAL");
  char name[257], extension[13];
  NameAndExtension(reference, name, extension);
  Db2Bind* p = Db2StmtGetBindParamFields(gRefStmt);
  // The bindings follow the column order of the insert text above, so the two must be changed
  // together.
  MtpDbBindInt(&p[0], ++gMtpRefIndex);
  MtpDbBindText(&p[1], key, 16);
  MtpDbBindText(&p[2], reference, MTPDB_VALUE_MAX);
  MtpDbBindInt(&p[3], ext ? 1 : 0);
  MtpDbBindText(&p[4], name, MTPDB_VALUE_MAX);
  MtpDbBindText(&p[5], extension, 11);
  MtpDbBindText(&p[6], value, MTPDB_VALUE_MAX);
  int n = Db2StmtExecute(gRefStmt);
  if (n < 0) {
    SysDebugPrintf(
        MTP_CODE,
        " MtpReferenceDBInsertRecord : no available Row. FullPathname[%s] filename[%s], ret[%d]\n",
        reference, name, n);
    Db2Rollback();
    return FALSE;
  }
  if (bCommit) Db2Commit();
  // A cached copy of this playlist lacks the new row, so it is dropped; the cache of another
  // playlist stays.
  __MtpReferenceDBCacheClear(reference);
  ++gMtpDbStatInfo.nReferenceDb;
  return TRUE;
}

// Used by both the sort and the search of the cache. They must share one ordering, and this one
// ignores case.
int CompareKeys(const void* a, const void* b) {
  return AcStricmp(static_cast<const MtpReferenceDbPathTable*>(a)->sKeyVal,
                   static_cast<const MtpReferenceDbPathTable*>(b)->sKeyVal);
}
// Ignores case as well, so a file and a table row whose paths differ only in case are matched as
// the same playlist.
int ComparePaths(const void* a, const void* b) {
  return AcStricmp(static_cast<const MtpReferenceDbSyncData*>(a)->sPathName,
                   static_cast<const MtpReferenceDbSyncData*>(b)->sPathName);
}

// Deletes with a finished statement; the rows deleted, -1 after a rollback.
int Delete(const char* sql) {
  // The finished text is passed as an argument to "%s", so a percent sign in a path is not read as
  // a format.
  int n = Db2QueryEx("%s", sql);
  if (n < 0) {
    Db2Rollback();
    return -1;
  }
  // On success the result is the number of rows deleted, which keeps the counter right. Committing
  // is left to the caller.
  gMtpDbStatInfo.nReferenceDb -= n;
  return n;
}

// A binary search, so the list must already be sorted with ComparePaths; MtpReferenceDBSyncCore
// does that on its first call. An empty list gives null.
MtpReferenceDbSyncData* FindSync(MtpReferenceDbSync* list, const char* path) {
  if (list->pSyncData == nullptr || list->nUsedCount == 0) return nullptr;
  MtpReferenceDbSyncData key{};
  std::snprintf(key.sPathName, sizeof key.sPathName, "%s", path);
  return static_cast<MtpReferenceDbSyncData*>(
      std::bsearch(&key, list->pSyncData, (size_t)list->nUsedCount, sizeof key, ComparePaths));
}

BOOL CancelledOrGone() {
  return MtpMainCancelInitialization(MTP_GET_CANCELACTION, FALSE) || MtpMainGetUSBDisconnectState();
}

// Frees the four lists and puts the state machine back to its start, so the next sync begins with
// the internal storage.
void ResetSync() {
  for (MtpReferenceDbSync* l :
       {&gMtpSyncListFileInt, &gMtpSyncListFileExt, &gMtpSyncListDbInt, &gMtpSyncListDbExt})
    MtpReferenceDBInitSyncList(l);
  gSyncState = {MTPREFDB_SYNC_START, -1, -1, nullptr, nullptr};
}

BOOL Abort() {
  // Saved first, because unregistering zeroes the record that holds it. It is called last, when
  // the state is already reset, so the callback finds no sync registered.
  MtpRefDbSyncCompFn done = gMtpRefDbSync.pfCompCallback;
  ResetSync();
  MtpReferenceDBSyncUnRegisterCallback();
  if (done != nullptr) done(MTPREFDB_SYNC_ERROR, 0);
  // Constant, so that MtpReferenceDBSync can end with "return Abort()".
  return FALSE;
}

void TimerDriver() { MtpStartTimerByName(kSyncTimer, 50, 0, MtpReferenceDbSyncTimerCallback); }

// Asks for the next step in task mode. In timer mode it does nothing, because the timer callback
// starts its own timer again after each step.
void Drive() {
  if (gMtpRefDbSync.bUseTask && gMtpRefDbSync.pfTimerCallback != nullptr)
    gMtpRefDbSync.pfTimerCallback();
}

}  // namespace

// Drops the cache, the lists and the registration without calling the completion callback, unlike
// Abort.
void __MtpReferenceDBResetState() {
  __MtpReferenceDBCacheClear(nullptr);
  ResetSync();
  std::memset(&gMtpRefDbSync, 0, sizeof gMtpRefDbSync);
}

void __MtpReferenceDBCacheFree() { __MtpReferenceDBCacheClear(nullptr); }

// A null path clears whatever is cached; otherwise the cache goes only if it belongs to exactly
// this path, with case counting.
void __MtpReferenceDBCacheClear(const char* path) {
  if (path != nullptr && std::strcmp(path, gMtpRefPathCache.sRefPathName) != 0) return;
  if (gMtpRefPathCache.pRefPathTable != nullptr) MemFree(gMtpRefPathCache.pRefPathTable);
  std::memset(&gMtpRefPathCache, 0, sizeof gMtpRefPathCache);
}

int MtpReferenceDBCacheCount() { return gMtpRefPathCache.nCount; }

BOOL MtpReferenceDBInsertRecord(const char* reference, const char* key, const char* value) {
  return Insert(reference, key, value, TRUE);
}
// The caller has to commit, or the row stays in an open transaction.
BOOL MtpReferenceDBInsertRecordNoCommit(const char* reference, const char* key, const char* value) {
  return Insert(reference, key, value, FALSE);
}

// Returns the number of matching rows, or -1 for none or an error, and copies the path of the
// first row fetched. The buffer must hold MTPDB_VALUE_MAX + 1 bytes.
int MtpReferenceDBSelectRecord(const char* reference, const char* key, char* out) {
  if (reference == nullptr || key == nullptr || out == nullptr) return -1;
  if (gRefSelStmt == -1) {
    gRefSelStmt = Db2StmtCreate("select * from MtpReferenceDB where key_val=? and ref_val=?");
    if (gRefSelStmt == -1) return -1;
    Db2Commit();
  }
  Db2Bind* p = Db2StmtGetBindParamFields(gRefSelStmt);
  MtpDbBindText(&p[0], key, 16);
  MtpDbBindText(&p[1], reference, MTPDB_VALUE_MAX);
  // Emptied before the query, so a lookup that finds nothing leaves an empty string and not an old
  // path.
  out[0] = 0;
  int n = Db2StmtExecute(gRefSelStmt);
  // No row and a failed query are treated alike. The transaction is ended on these paths too, not
  // just after a hit.
  if (n <= 0) {
    SysDebugPrintf(MTP_CODE,
                   " MtpReferenceDBSelectRecord : no available Row. FullPathname[%s] ret[%d]\n",
                   reference, n);
    Db2Commit();
    return -1;
  }
  if (Db2StmtGetNextRow(gRefSelStmt) < 0) {
    SysDebugPrintf(MTP_CODE,
                   " MtpReferenceDBSelectRecord : Get Next Record Failed . (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2StmtClearRow(gRefSelStmt);
    Db2Commit();
    return -1;
  }
  MtpDbResText(Db2StmtGetBindResFields(gRefSelStmt)[MTPREFDB_RETVAL], out, MTPDB_VALUE_MAX + 1);
  Db2StmtClearRow(gRefSelStmt);
  Db2Commit();
  return n;
}

// Reads the rows of the playlist on the first call, then answers further keys of the same playlist
// from memory. A hit returns the number of cached entries, not 1, and fills the buffer, which
// needs MTPDB_VALUE_MAX + 1 bytes.
int MtpReferenceDBSelectRecordCache(const char* reference, const char* key, char* out) {
  if (reference == nullptr || key == nullptr || out == nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpReferenceDBSelectRecordCache: reference or KeyVal is NULL!!\n");
    return -1;
  }
  if (gRefSelCacheStmt == -1) {
    gRefSelCacheStmt =
        Db2StmtCreate("select * from MtpReferenceDB where ref_val=? order by key_val ASC");
    if (gRefSelCacheStmt == -1) return -1;
    Db2Commit();
  }
  // Asking for another playlist replaces the cache, so alternating between two playlists reads the
  // table each time.
  if (gMtpRefPathCache.pRefPathTable == nullptr ||
      std::strcmp(reference, gMtpRefPathCache.sRefPathName) != 0) {
    __MtpReferenceDBCacheClear(nullptr);
    MtpDbBindText(&Db2StmtGetBindParamFields(gRefSelCacheStmt)[0], reference, MTPDB_VALUE_MAX);
    int n = Db2StmtExecute(gRefSelCacheStmt);
    if (n <= 0) {
      SysDebugPrintf(
          MTP_CODE,
          " MtpReferenceDBSelectRecordCache : no available Row. FullPathname[%s] ret[%d]\n",
          reference, n);
      Db2Commit();
      return -1;
    }
    // Rows past the limit are not cached. As the query sorts by key, it is the first 10000 in that
    // order that stay.
    if (n > kCacheMax) {
      SysDebugPrintf(MTP_CODE,
                     " MtpReferenceDBSelectRecordCache : overflow limiation. Do More!!\n");
      n = kCacheMax;
    }
    auto* table = static_cast<MtpReferenceDbPathTable*>(
        MemAlloc(sizeof(MtpReferenceDbPathTable) * (size_t)(n + 1)));
    if (table == nullptr) {
      SysDebugPrintf(MTP_CODE, " MtpReferenceDBSelectRecordCache : MemAlloc fail!!\n");
      Db2StmtClearRow(gRefSelCacheStmt);
      Db2Commit();
      return -1;
    }
    const Db2Bind* res = Db2StmtGetBindResFields(gRefSelCacheStmt);
    for (int i = 0; i < n; ++i) {
      if (Db2StmtGetNextRow(gRefSelCacheStmt) < 0) {
        SysDebugPrintf(
            MTP_CODE,
            " MtpReferenceDBSelectRecordCache : Get Next Record Failed . (Last Error: 0x%X)\n",
            (unsigned)SysGetLastError());
        // The table has not been stored in the cache yet, so it is freed here and the cache
        // remains empty.
        MemFree(table);
        Db2StmtClearRow(gRefSelCacheStmt);
        Db2Commit();
        return -1;
      }
      MtpDbResText(res[MTPREFDB_KEYVAL], table[i].sKeyVal, sizeof table[i].sKeyVal);
      MtpDbResText(res[MTPREFDB_RETVAL], table[i].sRetPath, sizeof table[i].sRetPath);
    }
    Db2StmtClearRow(gRefSelCacheStmt);
    Db2Commit();
    // The search needs the order of CompareKeys, which ignores case; the query's own ordering need
    // not be the same.
    std::qsort(table, (size_t)n, sizeof *table, CompareKeys);
    // Stored only when completely read and sorted, so that a failure above cannot leave a
    // half-filled cache behind.
    gMtpRefPathCache.pRefPathTable = table;
    gMtpRefPathCache.nCount = n;
    std::snprintf(gMtpRefPathCache.sRefPathName, sizeof gMtpRefPathCache.sRefPathName, "%s",
                  reference);
  }
  MtpReferenceDbPathTable k{};
  // Cut to 16 characters like the stored keys, so both sides compare on the same length.
  std::snprintf(k.sKeyVal, sizeof k.sKeyVal, "%s", key);
  auto* hit = static_cast<MtpReferenceDbPathTable*>(std::bsearch(
      &k, gMtpRefPathCache.pRefPathTable, (size_t)gMtpRefPathCache.nCount, sizeof k, CompareKeys));
  if (hit == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpReferenceDBSelectRecordCache : Not found key[%s]\n", key);
    // After an unknown key the cache is dropped, so the next call reads the table afresh.
    __MtpReferenceDBCacheClear(nullptr);
    return -1;
  }
  MtpCopyText(out, MTPDB_VALUE_MAX + 1, hit->sRetPath);
  SysDebugPrintf(MTP_CODE,
                 " MtpReferenceDBSelectRecordCache : [DEBUG]. Return Path!! key [%s], path[%s]\n",
                 key, out);
  return gMtpRefPathCache.nCount;
}

// TRUE when a row with the same playlist, key and value exists. The statement lives for this call
// alone, unlike the kept ones, so it is destroyed before returning.
BOOL MtpReferenceDBIsDuplicate(const char* reference, const char* key, const char* value) {
  if (reference == nullptr || key == nullptr || value == nullptr) return FALSE;
  hDb2Stmt h =
      Db2StmtCreate("select * from MtpReferenceDB where ref_val=? and key_val=? and ret_val=?");
  if (h == -1) return FALSE;
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  MtpDbBindText(&p[0], reference, MTPDB_VALUE_MAX);
  MtpDbBindText(&p[1], key, 16);
  MtpDbBindText(&p[2], value, MTPDB_VALUE_MAX);
  int n = Db2StmtExecute(h);
  // Both are needed: a positive row count and a row that can really be fetched.
  BOOL found = n > 0 && Db2StmtGetNextRow(h) >= 0;
  if (n < 0)
    SysDebugPrintf(MTP_CODE,
                   " MtpReferenceDBIsDuplicate : no available Row. FullPathname[%s] ret[%d]\n",
                   reference, n);
  if (!found)
    SysDebugPrintf(MTP_CODE, " MtpReferenceDBIsDuplicate : zero record found[ret:%d]\n", n);
  Db2StmtDestroy(h);
  Db2Commit();
  return found;
}

int MtpReferenceDBSelectTotalRecord(const char* reference, BOOL bList) {
  if (reference == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpReferenceDBSelectTotalRecord : Null reference\n");
    return -1;
  }
  char conv[MTPDB_CONVERT_SIZE];
  // The path becomes part of the SQL text here, so it is converted first; the prepared statements
  // take the path as it is.
  MtpDBConvertString(reference, conv, 0);
  int n = Db2QueryEx("select * from %s where ref_val='%s'", T, conv);
  if (n < 0) {
    Db2Rollback();
    return -1;
  }
  // The list goes to the log alone; the count returned is the same with or without it.
  if (bList) {
    SysDebugPrintf(MTP_CODE, " MtpReferenceDBSelectTotalRecord : ============= List ========== \n");
    for (int i = 0; i < n && Db2GetNextRow() >= 0; ++i) {
      const char* t = Db2GetColumn(MTPREFDB_RETVAL);
      if (t == nullptr)
        SysDebugPrintf(MTP_CODE,
                       " MtpReferenceDBSelectTotalRecord : null reference path!! just skip\n");
      else
        SysDebugPrintf(MTP_CODE, " + [%3d] : %s\n", i, t);
    }
    SysDebugPrintf(MTP_CODE,
                   " MtpReferenceDBSelectTotalRecord : =========== End of List ======== \n");
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return n;
}

// Removes a playlist in two steps: the rows of its own section, then its row in the registration
// section, without which it no longer counts as existing. Finding nothing to delete is not a
// failure.
BOOL MtpReferenceDBDeleteRefVal(const char* path) {
  if (path == nullptr) return FALSE;
  char conv[MTPDB_CONVERT_SIZE], sql[2 * MTPDB_CONVERT_SIZE + 128];
  MtpDBConvertString(path, conv, 0);
  std::snprintf(sql, sizeof sql, "delete from %s where ref_val='%s'", T, conv);
  int n = Delete(sql);
  SysDebugPrintf(MTP_CODE, "MtpReferenceDBDeleteRefVal : deleted [%s] Item CNT %d \n", path, n);
  std::snprintf(sql, sizeof sql, "delete from %s where ref_val='%s' and ret_val='%s'", T,
                MTPREFDB_REFERENCER, conv);
  int m = Delete(sql);
  SysDebugPrintf(MTP_CODE, "MtpReferenceDBDeleteRefVal : deleted %s [%s] Item CNT %d \n",
                 MTPREFDB_REFERENCER, path, m);
  Db2Commit();
  __MtpReferenceDBCacheClear(path);
  return m >= 0;
}

// The same two deletions with kept statements and no commit, for use inside a batch; the caller
// must commit.
BOOL MtpReferenceDBDeleteRefValNoCommit(const char* path) {
  if (path == nullptr) return FALSE;
  if (gRefDelStmt == -1) gRefDelStmt = Db2StmtCreate("delete from MtpReferenceDB where ref_val=?");
  if (gRefDelMemberStmt == -1)
    gRefDelMemberStmt = Db2StmtCreate("delete from MtpReferenceDB where ref_val=? and ret_val=?");
  if (gRefDelStmt == -1 || gRefDelMemberStmt == -1) {
    SysDebugPrintf(MTP_CODE,
                   "MtpReferenceDBDeleteRefValNoCommit: MTP DB making prepare query...failed\n");
    return FALSE;
  }
  MtpDbBindText(&Db2StmtGetBindParamFields(gRefDelStmt)[0], path, MTPDB_VALUE_MAX);
  int n = Db2StmtExecute(gRefDelStmt);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE,
                   " MtpReferenceDBDeleteRefValNoCommit : no available Row. ref_val[%s]\n", path);
    Db2Rollback();
    return FALSE;
  }
  // Each deletion lowers the counter by its own row count, as soon as it has succeeded.
  gMtpDbStatInfo.nReferenceDb -= n;
  Db2Bind* p = Db2StmtGetBindParamFields(gRefDelMemberStmt);
  MtpDbBindText(&p[0], MTPREFDB_REFERENCER, MTPDB_VALUE_MAX);
  MtpDbBindText(&p[1], path, MTPDB_VALUE_MAX);
  int m = Db2StmtExecute(gRefDelMemberStmt);
  if (m < 0) {
    SysDebugPrintf(
        MTP_CODE,
        " MtpReferenceDBDeleteRefValNoCommit : no available Row. ref_val[%s], ret_val[%s]\n",
        MTPREFDB_REFERENCER, path);
    Db2Rollback();
    return FALSE;
  }
  gMtpDbStatInfo.nReferenceDb -= m;
  __MtpReferenceDBCacheClear(path);
  return TRUE;
}

BOOL MtpReferenceDBRename(const char* oldPath, const char* newPath) {
  if (oldPath == nullptr || newPath == nullptr) return FALSE;
  char name[257], ext[13];
  NameAndExtension(newPath, name, ext);
  char convOld[MTPDB_CONVERT_SIZE], convNew[MTPDB_CONVERT_SIZE], convName[MTPDB_CONVERT_SIZE];
  MtpDBConvertString(oldPath, convOld, 0);
  MtpDBConvertString(newPath, convNew, 0);
  MtpDBConvertString(name, convName, 0);
  // Moves the playlist's own rows to the new path and file name. This is not committed by itself:
  // the registration row follows below, and a failure there rolls back both, so that section and
  // registration do not drift apart.
  int n = Db2QueryEx("update %s set ref_val='%s', filename='%s' where ref_val='%s'", T, convNew,
                     convName, convOld);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpReferenceDBRename : FAIL update!!\n");
    Db2Rollback();
    return TRUE;
  }
  SysDebugPrintf(MTP_CODE, "MtpReferenceDBRename : renamed Item CNT %d \n", n);
  n = Db2QueryEx("update %s set ret_val='%s' where ref_val='%s' and ret_val='%s'", T, convNew,
                 MTPREFDB_REFERENCER, convOld);
  if (n < 0)
    Db2Rollback();
  else
    Db2Commit();
  SysDebugPrintf(MTP_CODE, "MtpReferenceDBRename : renamed Referencer Item CNT %d \n", n);
  // Cleared entirely, since either the old or the new path could be the one cached.
  __MtpReferenceDBCacheClear(nullptr);
  return TRUE;
}

// Works on bool_ext, which Insert derives from each row's value. It thus removes the rows whose
// value lies on that storage, whatever playlist they belong to.
BOOL MtpReferenceDBDeleteByStorage(int sel) {
  char sql[128];
  std::snprintf(sql, sizeof sql, "delete from %s where bool_ext=%d", T,
                sel == MTP_STORAGE_EXTERNAL ? 1 : 0);
  int n = Delete(sql);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpReferenceDBDeleteByStorage : FAIL deleted\n");
    return FALSE;
  }
  Db2Commit();
  SysDebugPrintf(MTP_CODE, "MtpReferenceDBDeleteByStorage : deleted [%s] Item CNT %d \n",
                 sel == MTP_STORAGE_EXTERNAL ? "External" : "Internal", n);
  __MtpReferenceDBCacheClear(nullptr);
  return TRUE;
}

BOOL MtpReferenceDBDeleteTableByStorage() {
  BOOL ok = TRUE;
  const BOOL present[2] = {pMtpMgr->sInfo.mtpPrevIntStorageExisted,
                           pMtpMgr->sInfo.mtpPrevExtStorageExisted};
  // The index serves both as position in the array and as bool_ext: 0 for internal, 1 for
  // external. A failure on one storage does not keep the other from being handled.
  for (int s = 0; s < 2; ++s) {
    if (!present[s]) continue;
    const char* which = s == 1 ? "External" : "Internal";
    char sql[128];
    std::snprintf(sql, sizeof sql, "delete from %s where bool_ext=%d", T, s);
    int n = Delete(sql);
    if (n < 0) {
      SysDebugPrintf(MTP_CODE,
                     "MtpReferenceDBDeleteTableByStorage : FAIL delete [%s] Item CNT %d \n", which,
                     n);
      ok = FALSE;
      continue;
    }
    Db2Commit();
    SysDebugPrintf(MTP_CODE, "MtpReferenceDBDeleteTableByStorage : deleted [%s] Item CNT %d \n",
                   which, n);
  }
  gMtpRefIndex = 0;
  __MtpReferenceDBCacheClear(nullptr);
  return ok;
}

BOOL MtpReferenceDBDeleteTable() {
  if (Db2QueryEx("truncate %s", T) < 0) {
    SysDebugPrintf(MTP_CODE,
                   " MtpReferenceDBDeleteTable : Delete Table Failed. (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  gMtpRefIndex = 0;
  // Set directly, because the truncate result is not used as a row count.
  gMtpDbStatInfo.nReferenceDb = 0;
  __MtpReferenceDBCacheClear(nullptr);
  return TRUE;
}

// Deletes registered playlists whose object is not in the store. sel goes unchanged into the
// bool_ext condition, so it must be the 0 or 1 that Insert writes.
BOOL MtpReferenceDBGarbageCollect(int sel) {
  int n = Db2QueryEx("select * from %s where ref_val='%s' and bool_ext=%d", T, MTPREFDB_REFERENCER,
                     sel);
  if (n < 0) {
    Db2Rollback();
    return FALSE;
  }
  // The paths are copied out and the query closed before any deletion, because the deletions run
  // through the same Db2QueryEx interface, whose rows are read without a handle. The extra slot
  // keeps the size above zero when no row matches.
  char(*paths)[264] = static_cast<char(*)[264]>(MemAlloc(264 * (size_t)(n + 1)));
  if (paths == nullptr) {
    Db2ClearRow();
    Db2Commit();  // ends the read transaction
    return FALSE;
  }
  int got = 0;
  for (; got < n && Db2GetNextRow() >= 0; ++got) {
    const char* t = Db2GetColumn(MTPREFDB_RETVAL);
    std::snprintf(paths[got], 264, "%s", t != nullptr ? t : "");
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  for (int i = 0; i < got; ++i)
    if (paths[i][0] == '/' && GetObjectCharMtpDevice(&pMtpMgr->sDevice, paths[i]) == nullptr)
      MtpReferenceDBDeleteRefVal(paths[i]);
  MemFree(paths);
  return TRUE;
}

BOOL MtpReferenceDBGarbageCollectAuto() {
  BOOL ok = MtpReferenceDBGarbageCollect(MTP_STORAGE_INTERNAL);
  // The card is handled only when it is present and its media database is ready. Otherwise its
  // objects could be missing from the store and their playlists would be deleted as gone.
  if (MtpCardPresent() && MtpFsMxSvcDBGenerated(MTP_STORAGE_EXTERNAL))
    ok = MtpReferenceDBGarbageCollect(MTP_STORAGE_EXTERNAL) && ok;
  else
    SysDebugPrintf(MTP_CODE, "MtpReferenceDBGarbageCollectAuto : mx mmc db is not loaded\n");
  return ok;
}

// Frees the entries and zeroes the counts and the position. The list must be zeroed or valid
// beforehand, because a non-null pointer in it is freed.
void MtpReferenceDBInitSyncList(MtpReferenceDbSync* list) {
  if (list == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpReferenceDBInitSyncList : Null buffer!!\n");
    return;
  }
  if (list->pSyncData != nullptr) MemFree(list->pSyncData);
  *list = {0, 0, 0, nullptr};
}

BOOL MtpReferenceDBInsertSyncList(const char* path, MtpReferenceDbSync* list) {
  if (!ASSERT_TEXT(list != nullptr, "list != NULL")) return FALSE;
  // Paths that are null or lack the "pla" extension are refused here, for file lists and table
  // lists alike.
  if (!MtpReferenceDBCheckSyncList(path)) return FALSE;
  // Grows while one slot is still spare. The first insert allocates 25 slots; when 24 are used,
  // the next insert moves the list to a block of 50.
  if (list->pSyncData == nullptr || list->nUsedCount >= list->nAllocCount - 1) {
    int alloc = list->nAllocCount + kSyncGrow;
    auto* p = static_cast<MtpReferenceDbSyncData*>(
        MemAlloc(sizeof(MtpReferenceDbSyncData) * (size_t)alloc));
    if (!ASSERT_TEXT(p != nullptr, " MtpReferenceDBInsertSyncList : memory fail!!\n")) return FALSE;
    std::memset(p, 0, sizeof(MtpReferenceDbSyncData) * (size_t)alloc);
    if (list->pSyncData != nullptr) {
      // The used entries are copied before the old block is freed; if the new allocation fails,
      // the old list is still intact.
      std::memcpy(p, list->pSyncData, sizeof(MtpReferenceDbSyncData) * (size_t)list->nUsedCount);
      MemFree(list->pSyncData);
    }
    list->pSyncData = p;
    list->nAllocCount = alloc;
  }
  MtpReferenceDbSyncData& d = list->pSyncData[list->nUsedCount];
  d.bFound = FALSE;
  std::snprintf(d.sPathName, sizeof d.sPathName, "%s", path);
  SysDebugPrintf(MTP_CODE, " MtpReferenceDBInsertSyncList : [%03d][%d][%s]!!\n", list->nUsedCount,
                 d.bFound, path);
  ++list->nUsedCount;
  return TRUE;
}

// Fills the list with the registered playlists of one storage. No matching row is a success with
// nothing added; FALSE means that the query failed.
BOOL MtpReferenceDBGatherSyncList(int sel, MtpReferenceDbSync* list) {
  int n = Db2QueryEx("select * from %s where ref_val='%s' and bool_ext=%d", T, MTPREFDB_REFERENCER,
                     sel);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, " MtpReferenceDBGatherSyncList : Select Failed . (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  char(*paths)[257] = n > 0 ? static_cast<char(*)[257]>(MemAlloc(257 * (size_t)n)) : nullptr;
  int got = 0;
  for (; got < n && paths != nullptr; ++got) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(
          MTP_CODE, " MtpReferenceDBGatherSyncList : Get Next Record Failed . (Last Error: 0x%X)\n",
          (unsigned)SysGetLastError());
      break;
    }
    const char* t = Db2GetColumn(MTPREFDB_RETVAL);
    std::snprintf(paths[got], 257, "%s", t != nullptr ? t : "");
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  // Inserted after the query is closed, from the copies. Entries that are not full paths are
  // passed over.
  for (int i = 0; i < got; ++i)
    if (paths[i][0] == '/') MtpReferenceDBInsertSyncList(paths[i], list);
  if (paths != nullptr) MemFree(paths);
  return TRUE;
}

// Handles up to 250 entries of each list per call and returns TRUE once a call finds both already
// used up. With 600 files and a shorter table list, three calls reach 250, 500 and 600, and the
// fourth returns TRUE. Null lists also give TRUE, which ends the sync.
BOOL MtpReferenceDBSyncCore(MtpReferenceDbSync* fileList, MtpReferenceDbSync* dbList) {
  if (fileList == nullptr || dbList == nullptr) {
    ASSERT_TEXT(FALSE, "MtpReferenceDBSyncCore : memory fail!!\n");
    return TRUE;
  }
  // Both positions are 0 only before any entry has been handled, so the sorting happens at the
  // start. FindSync depends on it, and so do the positions, which must keep pointing into the same
  // order.
  if (fileList->nCurrPos == 0 && dbList->nCurrPos == 0) {
    if (fileList->pSyncData != nullptr)
      std::qsort(fileList->pSyncData, (size_t)fileList->nUsedCount, sizeof(MtpReferenceDbSyncData),
                 ComparePaths);
    if (dbList->pSyncData != nullptr)
      std::qsort(dbList->pSyncData, (size_t)dbList->nUsedCount, sizeof(MtpReferenceDbSyncData),
                 ComparePaths);
  }
  // Taken before the work, so the call that handles the last entries still returns FALSE.
  BOOL fileLeft = fileList->nCurrPos < fileList->nUsedCount;
  BOOL dbLeft = dbList->nCurrPos < dbList->nUsedCount;
  if (fileLeft) {
    char key[32];
    // Gives "Reference0000", 13 characters, which fits the key limit of 16.
    std::snprintf(key, sizeof key, "%s%04d", "Reference", 0);
    for (int i = 0; i < kSyncStep && fileList->nCurrPos < fileList->nUsedCount;
         ++i, ++fileList->nCurrPos) {
      MtpReferenceDbSyncData& f = fileList->pSyncData[fileList->nCurrPos];
      // A file that the table already knows needs nothing. For an unknown one, bFound is set and
      // it is registered below.
      if (FindSync(dbList, f.sPathName) != nullptr) continue;
      f.bFound = TRUE;
      // The first row registers the playlist; the second opens its own section, with the phone
      // root as the value of its first key.
      Insert(MTPREFDB_REFERENCER, "0", f.sPathName, FALSE);
      Insert(f.sPathName, key, MTP_ROOT_PHONE, FALSE);
      SysDebugPrintf(MTP_CODE, " MtpReferenceDBSyncCore : [Added][%s]!!\n", f.sPathName);
    }
    // One commit for the whole step, at most 250 files with two rows each.
    Db2Commit();
  }
  if (dbLeft) {
    for (int i = 0; i < kSyncStep && dbList->nCurrPos < dbList->nUsedCount;
         ++i, ++dbList->nCurrPos) {
      MtpReferenceDbSyncData& d = dbList->pSyncData[dbList->nCurrPos];
      // The reverse direction: a registered playlist without a file loses its section and its
      // registration. These deletions also share one commit per step.
      if (FindSync(fileList, d.sPathName) != nullptr) continue;
      d.bFound = TRUE;
      MtpReferenceDBDeleteRefValNoCommit(d.sPathName);
      SysDebugPrintf(MTP_CODE, " MtpReferenceDBSyncCore : [Deleted][%s]!!\n", d.sPathName);
    }
    Db2Commit();
  }
  return !fileLeft && !dbLeft;
}

// The driver of task mode: it posts a message and does not call the next step directly, so steps
// do not nest.
void MtpReferenceDbSyncTaskCallback() {
  SysDebugPrintf(MTP_CODE, "MtpReferenceDbSyncTaskCallback is called\n");
  MtpSendMessageToMtpTask(MTP_TASK_MSG_SYNC_REFERENCE);
}

void MtpReferenceDbSyncTimerCallback(HTimer, ULONG) {
  // The fired timer is removed first, because the same name is used again below.
  MtpDeleteTimerByName(kSyncTimer);
  MtpReferenceDBSync();
  // A step that completes or aborts the sync unregisters it and clears this pointer, so the timer
  // is started again only while a sync is registered.
  if (gMtpRefDbSync.pfTimerCallback != nullptr)
    MtpStartTimerByName(kSyncTimer, 50, 0, MtpReferenceDbSyncTimerCallback);
}

// Looks at what follows the last dot, ignoring case: "/x/Mix.PLA" passes, while "/x/pla" has no
// dot and fails.
BOOL MtpReferenceDBCheckSyncList(const char* path) {
  if (path == nullptr) return FALSE;
  const char* dot = std::strrchr(path, '.');
  return dot != nullptr && AcStricmp(dot + 1, "pla") == 0;
}

// Must come before MtpReferenceDBSync, which aborts without it. One sync can be registered at a
// time, and a second attempt returns FALSE and leaves the first untouched. Registering does not
// start anything by itself.
BOOL MtpReferenceDBSyncRegisterCallback(MtpRefDbSyncCompFn pfComplete, BOOL bUseTask,
                                        BOOL bCheckUSB) {
  if (gMtpRefDbSync.pfTimerCallback != nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpReferenceDBSyncRegisterCallback : already used!!!!\n");
    return FALSE;
  }
  gMtpRefDbSync = {pfComplete, bUseTask ? MtpReferenceDbSyncTaskCallback : TimerDriver, bUseTask,
                   bCheckUSB, FALSE};
  return TRUE;
}

void MtpReferenceDBSyncUnRegisterCallback() {
  // The timer exists in timer mode only while it is pending, so its presence is checked before it
  // is deleted.
  if (OsGetTimerByName(kSyncTimer) != INVALID_HOBJ) MtpDeleteTimerByName(kSyncTimer);
  std::memset(&gMtpRefDbSync, 0, sizeof gMtpRefDbSync);
}

// Performs one step per call and asks for the next through Drive or the timer. TRUE means that the
// step was done, not that the sync is complete; completion and abortion are reported through the
// registered callback.
BOOL MtpReferenceDBSync() {
  if (gMtpRefDbSync.pfTimerCallback == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpReferenceDBSync : No callback!! Just return!!\n");
    return Abort();
  }
  // Checked at each step, so a cancellation takes effect between batches. A sync registered with
  // bCheckUSB FALSE runs on regardless.
  if (gMtpRefDbSync.bCheckUSB && CancelledOrGone()) {
    SysDebugPrintf(MTP_CODE, " MtpReferenceDBSync : Disconneced or Cancellation!! Just return!!\n");
    return Abort();
  }
  switch (gSyncState.status) {
    case MTPREFDB_SYNC_START: {
      int storage = gSyncState.next == -1 ? MTP_STORAGE_INTERNAL : gSyncState.next;
      if (storage != MTP_STORAGE_INTERNAL && storage != MTP_STORAGE_EXTERNAL) {
        SysDebugPrintf(MTP_CODE, " MtpReferenceDBSync : not supported storage[%d]!!\n", storage);
        return FALSE;
      }
      gSyncState.storage = storage;
      gSyncState.fileList =
          storage == MTP_STORAGE_INTERNAL ? &gMtpSyncListFileInt : &gMtpSyncListFileExt;
      gSyncState.dbList = storage == MTP_STORAGE_INTERNAL ? &gMtpSyncListDbInt : &gMtpSyncListDbExt;
      // Emptying the lists also sets their positions to 0, which is what makes
      // MtpReferenceDBSyncCore sort them on its first call.
      MtpReferenceDBInitSyncList(gSyncState.fileList);
      MtpReferenceDBInitSyncList(gSyncState.dbList);
      MtpFsFolderList* files = nullptr;
      int count = MtpFsMxSvcSyncGetPlaylistFile(storage, &files);
      for (int i = 0; i < count; ++i)
        MtpReferenceDBInsertSyncList(files[i].sFullPath, gSyncState.fileList);
      // The array of files is released here; the sync list holds its own copies of the paths.
      if (files != nullptr) MemFree(files);
      MtpReferenceDBGatherSyncList(storage, gSyncState.dbList);
      // Checked again after the gathering and before any row is changed.
      if (gMtpRefDbSync.bCheckUSB && CancelledOrGone()) {
        SysDebugPrintf(MTP_CODE, " MtpReferenceDBSync :[MTPREFDB_SYNC_START] Cancellation!!\n");
        return Abort();
      }
      gSyncState.status = MTPREFDB_SYNC_PROGRESS;
      Drive();
      return TRUE;
    }
    case MTPREFDB_SYNC_PROGRESS:
      if (gSyncState.fileList == nullptr || gSyncState.dbList == nullptr) {
        SysDebugPrintf(MTP_CODE,
                       " MtpReferenceDBSync : [MTPREFDB_SYNC_PROGRESS] Null list. Probably already "
                       "cancelled!!\n");
        return Abort();
      }
      // The status stays at PROGRESS until both lists are used up, so this case runs once per
      // batch.
      if (MtpReferenceDBSyncCore(gSyncState.fileList, gSyncState.dbList))
        gSyncState.status = MTPREFDB_SYNC_FINISH;
      Drive();
      return TRUE;
    case MTPREFDB_SYNC_FINISH: {
      MtpReferenceDBInitSyncList(gSyncState.fileList);
      MtpReferenceDBInitSyncList(gSyncState.dbList);
      gSyncState.status = MTPREFDB_SYNC_START;
      int done = gSyncState.storage;
      // With a card, the internal pass gives next = external, which differs from the storage just
      // done, so START runs again for the card; after that both are equal and the sync ends.
      // Without a card they are equal after the internal pass.
      gSyncState.next = MtpCardPresent() ? MTP_STORAGE_EXTERNAL : MTP_STORAGE_INTERNAL;
      if (gSyncState.next == done) {
        // As in Abort, the callback is saved before the record is zeroed and called when the state
        // is already reset. It receives the storage handled last.
        MtpRefDbSyncCompFn cb = gMtpRefDbSync.pfCompCallback;
        ResetSync();
        MtpReferenceDBSyncUnRegisterCallback();
        if (cb != nullptr) cb(MTPREFDB_SYNC_SUCCESS, done);
      } else {
        Drive();
      }
      return TRUE;
    }
    default:
      SysDebugPrintf(MTP_CODE, " MtpReferenceDBSync : UNKNOWN status type!!\n");
      ASSERT_TEXT(FALSE, "MtpReferenceDBSync : UNKNOWN status type");
      return TRUE;
  }
}
