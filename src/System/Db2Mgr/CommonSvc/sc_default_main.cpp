// Database storage port (see sc_default_main.h): files and folders over the
// file manager, the transaction lock and the index-rebuild lock, the
// environment, time, and the binding of the port to the database kit.
//
// Opening: data files of the phone database are written with concrete
// writes and its index files with direct I/O, chosen by path. Reads at the
// end of a file give 0, every other file-manager failure -1.
//
// Tree removal joins each child path into a 256-byte buffer and refuses a
// path that does not fit: a cut path could name another entry, which would
// then be removed instead.
//
// Relies on the file manager, the OS layer (mutexes, tasks, sleep), the
// time manager, the event manager's current event id, the system base and
// the SQL layer's connection calls.
#include "sc_default_main.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "EventMgr.h"
#include "FileMgr.h"
#include "OsAL.h"
#include "TimeMgr.h"
#include "dbkit/Db2Sql.h"
#include "efts_api.h"

// Carries the database kit's file, lock, environment and time calls to the platform and translates
// results into the kit's small integers. The kit enters through the kPort table, which
// _Db2MgrBindPlatform installs after creating the mutexes. The globals here hold the state of two
// locks: the transaction lock keeps its mutex for the whole transaction, while the index-rebuild
// lock is a holder variable that tasks poll under a briefly held mutex. Both record the holder as
// a connection number, so lock and unlock must name the same connection.
HMutex ghEmDBMutex = SC_MUTEX_NOT_CREATED;
HMutex ghMobileFTSMutex = SC_MUTEX_NOT_CREATED;
// Is 0 or 1, not a nesting depth: a repeated sc_db_lock leaves it at 1.
INT32 gDbLockCount = 0;
INT32 gEDBTaskId = SC_LOCK_FREE;
INT32 gEDBIRsTaskId = SC_LOCK_FREE;
// Number of sc_ir_lock calls now waiting for another holder; the sync task reads it to decide
// whether to yield.
INT32 gIRsWaitCount = 0;
HTask gOrvelTaskId = INVALID_HOBJ;
HTask gSyncTaskId = INVALID_HOBJ;
BOOL gbDbLockLog = TRUE;
char mobile_lite_config[256] = "/emware";

namespace {

constexpr UINT32 SC_CODE = MID_DB2MGR;

// Diagnostics of the UI task's transactions.
UINT32 gTxnStartTick = 0;
// Event in which transactions are being counted; gTxnInEvent restarts when the id changes.
UINT16 gTxnEventId = 0;
int gTxnInEvent = 0;

// A path shorter than the prefix fails at its own terminator, which differs from the prefix
// character, so nothing past the end is read.
bool StartsWithNoCase(const char* s, const char* prefix) {
  for (; *prefix; ++s, ++prefix) {
    char a = *s, b = *prefix;
    if (a >= 'A' && a <= 'Z') a = (char)(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = (char)(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Matches by prefix, so a file whose name merely continues a listed one, such as a journal beside
// its database, gets the same mode.
UINT32 ExtraModes(const char* path) {
  for (const char* p : SC_CONCRETE_WRITE_PREFIXES)
    if (StartsWithNoCase(path, p)) return FM_CONCRETE_WRITE;
  if (StartsWithNoCase(path, SC_DIRECTIO_PREFIX)) return FM_DIRECTIO;
  return 0;
}

// A false result means either a file or nothing at all; exists tells the two apart.
bool IsDir(const char* path, bool* exists) {
  FmFileAttribute a;
  *exists = FmGetFileAttributes(path, &a) != FALSE;
  return *exists && (a.attribute & FM_ATTRIBUTE_DIR) != 0;
}

// The first test keeps an unresolved task name from matching any task.
bool IsOrvelTask() { return gOrvelTaskId != INVALID_HOBJ && OsGetCurrentTask() == gOrvelTaskId; }

}  // namespace

// ---- Files and folders
// ------------------------------------------------------------------------------
int sc_creat(const char* path) {
  if (!REQUIRE(path != NULL)) return -1;
  HFile h = FmCreateFile(path, FM_WRITE);
  return h == INVALID_HOBJ ? -1 : h;
}

int sc_open(const char* path, int flags, int /*mode*/) {
  if (!REQUIRE(path != NULL)) return -1;
  UINT32 extra = ExtraModes(path);
  if (flags & SC_O_CREAT) {
    // The probe settles the create and exclusive flags here. An existing file fails an exclusive
    // open and otherwise loses the create flag, so FmOpenFile is asked to create only when the
    // probe could not open the file.
    HFile probe = FmOpenFile(path, FM_READ);
    bool exists = probe != INVALID_HOBJ;
    if (exists) FmCloseFile(probe);
    if (exists && (flags & SC_O_EXCL)) return -1;
    if (exists) flags &= ~SC_O_CREAT;
  }
  // Both flags have done their work by now. The remaining bits go through untranslated, because
  // their values equal the file manager's modes.
  flags &= ~(SC_O_EXCL | SC_O_BINARY);
  HFile h = FmOpenFile(path, (UINT32)flags | extra);
  return h == INVALID_HOBJ ? -1 : h;
}

// Failure is 1 here, not -1, so callers should compare with 0.
int sc_close(int fd) { return FmCloseFile(fd) ? 0 : 1; }

long sc_read(int fd, void* buf, unsigned long n) {
  if (n == 0) return 0;
  UINT32 got = 0;
  // A short read is a success and returns the smaller count.
  if (FmReadFile(fd, buf, (UINT32)n, &got)) return (long)got;
  return SysGetLastError() == FMERR_EOF ? 0 : -1;
}

long sc_write(int fd, const void* buf, unsigned long n) {
  if (n == 0) return 0;
  UINT32 start = SysGetTick();
  BOOL ok = FmWriteFile(fd, buf, (UINT32)n);
  // Unsigned subtraction gives the right duration even when the tick counter wraps between the two
  // readings.
  UINT32 took = SysGetTick() - start;
  if (took > (UINT32)SC_SLOW_WRITE_MS)
    SysDebugPrintf(SC_CODE, "sc_write : Warning! Too long writing (%d)ms for (%d) bytes. \n",
                   (int)took, (int)n);
  return ok ? (long)n : -1;
}

long sc_lseek(int fd, long offset, int whence) {
  if (!FmSeekFile(fd, whence, (INT32)offset)) return -1;
  // Asks for the position afterwards, so the result is absolute for any whence.
  INT32 at = FmTellFile(fd);
  return at < 0 ? -1 : (long)at;
}

int sc_rename(const char* oldPath, const char* newPath) {
  return FmMoveFile(oldPath, newPath) ? 0 : -1;
}

// The file manager's removal refuses a folder itself, so no look-up of its
// own comes first (every transaction of the database removes its journal).
int sc_unlink(const char* path) { return FmRemoveFile(path) ? 0 : -1; }

// Truncating by path is not supported; sc_ftruncate does it on an open file.
int sc_truncate(const char*, long) { return -1; }

int sc_ftruncate(int fd, long length) {
  // Refused before the cast, which would turn -1 into a length of 4294967295.
  if (length < 0) return -1;
  return FmTruncateFile(fd, (UINT32)length) ? 0 : -1;
}

int sc_fsync(int fd) { return FmFlushFile(fd) ? 0 : -1; }

int sc_mkdir(const char* path, int) {
  bool exists = false;
  IsDir(path, &exists);
  // Lets the caller tell an existing entry, file or folder, from a failure to create one.
  if (exists) return -2;
  return FmCreateDir(path) ? 0 : -1;
}

// Works depth first, because the folder itself goes last, once its entries are gone. The first
// failure stops the walk, and what was removed before it stays removed.
int sc_rmdir(const char* path) {
  FmFileAttribute a;
  if (!REQUIRE(path != NULL) || !FmGetFileAttributes(path, &a)) return -1;
  if ((a.attribute & FM_ATTRIBUTE_DIR) == 0) return FmRemoveFile(path) ? 0 : -1;
  HDir hDir = FmOpenDir(path);
  if (hDir == INVALID_HOBJ) return -1;
  FmDirEntry entry;
  char child[SC_PATH_BUF];
  int result = 0;
  while (result == 0 && FmReadDir(hDir, &entry)) {
    // Following these entries would lead the recursion back into the same folder or up into its
    // parent.
    if (std::strcmp(entry.szName, ".") == 0 || std::strcmp(entry.szName, "..") == 0) continue;
    int n = std::snprintf(child, sizeof child, "%s/%s", path, entry.szName);
    // snprintf returns the length it needed, so 256 or more means a cut path; 255 characters plus
    // the terminator still fit.
    if (n < 0 || n >= (int)sizeof child) {
      SysSetLastError(FMERR_TOO_LONG_PATH);
      result = -1;
      break;
    }
    if (entry.type == FM_DIR_TYPE)
      result = sc_rmdir(child);
    else
      result = FmRemoveFile(child) ? 0 : -1;
  }
  // Saved before FmCloseDir, which may replace the reason the caller is to see.
  UINT32 err = SysGetLastError();
  FmCloseDir(hDir);
  if (result != 0) {
    SysSetLastError(err);
    return -1;
  }
  return FmRemoveDir(path) ? 0 : -1;
}

// Removes only files directly in dir whose names start with prefix, compared with case. An empty
// prefix matches every file. The first failure ends the call, and earlier removals stand.
int sc_unlink_prefix(const char* dir, const char* prefix) {
  bool exists = false;
  if (dir == nullptr || prefix == nullptr || !IsDir(dir, &exists)) return -1;
  HDir hDir = FmOpenDir(dir);
  if (hDir == INVALID_HOBJ) return -1;
  const size_t plen = std::strlen(prefix);
  FmDirEntry entry;
  char child[SC_PATH_BUF];
  while (FmReadDir(hDir, &entry)) {
    if (entry.type != FM_FILE_TYPE || std::strncmp(entry.szName, prefix, plen) != 0) continue;
    int n = std::snprintf(child, sizeof child, "%s/%s", dir, entry.szName);
    if (n < 0 || n >= (int)sizeof child || !FmRemoveFile(child)) {
      // No file-manager call was made for a path that is too long, so the reason has to be set
      // here.
      if (n >= (int)sizeof child) SysSetLastError(FMERR_TOO_LONG_PATH);
      UINT32 err = SysGetLastError();
      FmCloseDir(hDir);
      SysSetLastError(err);
      return -1;
    }
  }
  FmCloseDir(hDir);
  return 0;
}

int sc_fgetc(int fd) {
  unsigned char c = 0;
  // Going through unsigned char keeps the byte 0xFF as 255, distinct from -1. End of file and
  // failure both give -1.
  return sc_read(fd, &c, 1) == 1 ? c : -1;
}

int sc_fputc(int c, int fd) {
  unsigned char b = (unsigned char)c;
  return sc_write(fd, &b, 1) == 1 ? b : -1;
}

unsigned long sc_get_disk_free_space(const char* path) {
  if (path == nullptr) return 0;
  bool exists = false;
  bool dir = IsDir(path, &exists);
  FmQuotaStat q;
  std::memset(&q, 0, sizeof q);
  // A path that does not exist is queried as a folder.
  if (!FmGetQuotaStat(path, dir || !exists ? FM_DIR_TYPE : FM_FILE_TYPE, &q)) return 0;
  // Capped so that the value stays positive in a signed 32-bit long: 3 GB free is reported as
  // 2147483647. A result of 0 can mean a full disk or a failed query.
  return q.availableSize > 0x7FFFFFFFull ? 0x7FFFFFFFul : (unsigned long)q.availableSize;
}

// ---- Locks
// ---------------------------------------------------------------------------------------------
int sc_db_lock_init() {
  // Creates only what is missing, so the call can be repeated, also after the second mutex failed.
  // The global is set only once the handle proves valid.
  if (ghEmDBMutex == SC_MUTEX_NOT_CREATED) {
    HMutex h = OsCreateMutex("hEmDBMutex");
    if (!ASSERT(h != INVALID_HOBJ)) return -1;
    ghEmDBMutex = h;
  }
  if (ghMobileFTSMutex == SC_MUTEX_NOT_CREATED) {
    HMutex h = OsCreateMutex("hMobileFTSMutex");
    if (!ASSERT(h != INVALID_HOBJ)) return -1;
    ghMobileFTSMutex = h;
  }
  gOrvelTaskId = OsGetTaskByName("Orvel");
  gSyncTaskId = OsGetTaskByName("zSync");
  return 0;
}

int sc_db_lock_destroy() {
  int r = 0;
  if (ghEmDBMutex != SC_MUTEX_NOT_CREATED && !OsDeleteMutex(ghEmDBMutex)) r = -1;
  if (ghMobileFTSMutex != SC_MUTEX_NOT_CREATED && !OsDeleteMutex(ghMobileFTSMutex)) r = -1;
  ghEmDBMutex = SC_MUTEX_NOT_CREATED;
  ghMobileFTSMutex = SC_MUTEX_NOT_CREATED;
  return r;
}

// Returns 1 for a new transaction, 2 when the calling task already holds the lock and -1 on
// failure. After 1 the mutex stays held until sc_db_unlock, and other tasks block in
// OsAcquireMutex. A result of 2 adds no hold, so a single unlock ends the transaction however
// often the lock was asked for.
int sc_db_lock(int connection) {
  if (!ASSERT(OsAcquireMutex(ghEmDBMutex))) return -1;
  if (gDbLockCount != 0) {
    // The same task again (the mutex is recursive): give the extra hold back.
    OsReleaseMutex(ghEmDBMutex);
    return 2;
  }
  gDbLockCount = 1;
  gEDBTaskId = connection;
  if (gbDbLockLog && IsOrvelTask()) {
    gTxnStartTick = SysGetTick();
    UINT16 ev = WmGetCurrentEventID();
    if (ev != gTxnEventId) {
      gTxnEventId = ev;
      gTxnInEvent = 0;
    }
    // With a limit of 60, the trace starts at the 61st transaction under the same event id and
    // repeats for each one after it.
    if (++gTxnInEvent > SC_TXN_PER_EVENT_MAX)
      SysDebugPrintf(SC_CODE, "sc_db_lock : Warning! (%d)th DB transaction in single event. (%s)\n",
                     gTxnInEvent, Db2GetQueryLog(connection));
  }
  return 1;
}

int sc_db_unlock(int connection) {
  // Refuses any connection other than the recorded holder, which also covers a lock that is free.
  if (gEDBTaskId != connection) {
    SysDebugPrintf(SC_CODE, "sc_db_unlock() : error!! currentTask : %d, the locked task %d \n",
                   connection, (int)gEDBTaskId);
    return -1;
  }
  if (gbDbLockLog && IsOrvelTask()) {
    UINT32 took = SysGetTick() - gTxnStartTick;
    if (took > (UINT32)SC_LONG_TXN_MS)
      SysDebugPrintf(SC_CODE, "sc_db_unlock : Warning! Too long transaction (%d)ms. (%s)\n",
                     (int)took, Db2GetQueryLog(connection));
  }
  // Holder and count must be cleared before the mutex is released. A task that got the mutex with
  // the count still at 1 would take itself for a repeated caller, give the mutex back and return
  // 2.
  gEDBTaskId = SC_LOCK_FREE;
  ASSERT(gDbLockCount == 1);
  gDbLockCount = 0;
  OsReleaseMutex(ghEmDBMutex);
  Db2ResetQueryLog(connection);
  return 0;
}

int sc_db_islocked() { return gDbLockCount != 0 ? 1 : 0; }

// Polls until the lock is free or already belongs to this connection, returning 1 or 2. The mutex
// protects only the holder and the wait count during one round and is not kept while the lock is
// held.
int sc_ir_lock() {
  // The sync task may not have existed when sc_db_lock_init looked it up, so the search is
  // repeated until it succeeds.
  if (gSyncTaskId == INVALID_HOBJ) gSyncTaskId = OsGetTaskByName("zSync");
  const int me = sc_get_taskid(0);
  const bool isSync = gSyncTaskId != INVALID_HOBJ && OsGetCurrentTask() == gSyncTaskId;
  bool waiting = false;
  bool first = true;
  for (;;) {
    if (!ASSERT(OsAcquireMutex(ghMobileFTSMutex))) return -1;
    int result = 0;
    int sleepMs = 0;
    if (gEDBIRsTaskId == SC_LOCK_FREE) {
      // Yields at most once per call: first is false from the second round on, and the sync task
      // then takes a free lock even if others still wait.
      if (isSync && first && gIRsWaitCount > 0) {
        sleepMs = DB_Params_db_lock_sleep_time2;  // the synchroniser lets waiters go first
      } else {
        gEDBIRsTaskId = me;
        result = 1;
      }
    } else if (gEDBIRsTaskId == me) {
      result = 2;
    } else {
      // Each call counts itself once, however many rounds it waits, and line by line the grant
      // above undoes exactly that one count.
      if (!waiting) {
        waiting = true;
        gIRsWaitCount++;
      }
      sleepMs = DB_Params_db_lock_sleep_time;
    }
    if (result != 0 && waiting) {
      gIRsWaitCount--;
      waiting = false;
    }
    first = false;
    OsReleaseMutex(ghMobileFTSMutex);
    if (result != 0) return result;
    // Sleeps after releasing the mutex; otherwise the holder could not enter sc_ir_unlock to free
    // the lock.
    OsSleep(sleepMs);
  }
}

int sc_ir_unlock(int connection) {
  if (!ASSERT(OsAcquireMutex(ghMobileFTSMutex))) return -1;
  int r = 0;
  // Freeing a lock that is already free counts as success; one held by another connection is left
  // alone and gives -1.
  if (gEDBIRsTaskId == connection)
    gEDBIRsTaskId = SC_LOCK_FREE;
  else if (gEDBIRsTaskId != SC_LOCK_FREE)
    r = -1;
  OsReleaseMutex(ghMobileFTSMutex);
  return r;
}

// What the port calls a task id is the current SQL connection, and sc_ir_lock records it as the
// holder.
int sc_get_taskid(int) { return Db2GetCurrentConnection(); }
int sc_getpid() { return 1; }
void sc_sleep(int ms) { OsSleep(ms); }

char* sc_getenv(const char* name) {
  // Knows a single variable and returns the live global buffer, not a copy. An empty buffer counts
  // as unset.
  if (name != nullptr && std::strcmp(name, "MOBILE_LITE_CONFIG") == 0 && mobile_lite_config[0] != 0)
    return mobile_lite_config;
  return nullptr;
}

// Does nothing, so execution continues after a failed assertion in the kit.
void sc_assert(const char*, const char*, int) {}

char* sc_strerror(int n) {
  // Shared by all callers, so the next call overwrites the text. The longest value, -2147483648,
  // makes 36 characters and a terminator, which fits in 40.
  static char buf[SC_STRERROR_BUF];
  std::snprintf(buf, sizeof buf, "strerror not supported (%d)", n);
  return buf;
}

// ---- Time
// ------------------------------------------------------------------------------------------------
int sc_gettimeofday(db_timeval* tv, void*) {
  if (tv == nullptr) return -1;
  TmMilliSec ms;
  if (!TmGetMilliSeconds(&ms)) {
    tv->tv_sec = 0;
    tv->tv_usec = 0;
    return -1;
  }
  tv->tv_sec = (long)ms.second - 2208988800L;
  // The clock gives milliseconds, so 250 becomes 250000 and the last three digits are always zero.
  tv->tv_usec = (long)ms.millisecond * 1000;
  return 0;
}

long sc_time(long* t) {
  ULONG now = AcTime(nullptr);
  if (t != nullptr) *t = (long)now;
  return (long)now;
}

long sc_mktime(db_tm* tm) {
  if (tm == nullptr) return -1;
  // The fields are copied one by one because db_tm is a separate type from struct tm. Values that
  // mktime normalises stay in the local copy and do not reach the caller's record.
  struct tm c;
  std::memset(&c, 0, sizeof c);
  c.tm_sec = tm->tm_sec, c.tm_min = tm->tm_min, c.tm_hour = tm->tm_hour;
  c.tm_mday = tm->tm_mday, c.tm_mon = tm->tm_mon, c.tm_year = tm->tm_year;
  c.tm_isdst = tm->tm_isdst;
  return (long)std::mktime(&c);
}

long sc_getTimeGapTZ() { return (long)(TmGetTimeZoneOffset() + TmGetDayLightSavingOffset()) * 60; }

db_tm* sc_localtime_r(const long* t, db_tm* tm) {
  if (t == nullptr || tm == nullptr) return nullptr;
  // Shifts the time by the platform's zone and daylight offsets and then splits it as UTC, so the
  // C library's own zone setting plays no part. With a gap of 3600, time 0 reads 01:00.
  time_t local = (time_t)(*t + sc_getTimeGapTZ());
  struct tm c;
  if (gmtime_r(&local, &c) == nullptr) return nullptr;
  tm->tm_sec = c.tm_sec, tm->tm_min = c.tm_min, tm->tm_hour = c.tm_hour;
  tm->tm_mday = c.tm_mday, tm->tm_mon = c.tm_mon, tm->tm_year = c.tm_year;
  // These three are cleared, not computed, so callers cannot take the weekday from this record.
  tm->tm_wday = 0, tm->tm_yday = 0, tm->tm_isdst = 0;
  return tm;
}

// ---- Binding
// ----------------------------------------------------------------------------------------------
namespace {

int PortOpen(const char* path, int flags, int mode) { return sc_open(path, flags, mode); }

// Entries are matched to the members of DbKitPort by position. Several share a signature, such as
// sc_close and sc_fsync, so swapping them would compile without complaint.
const DbKitPort kPort = {
    PortOpen,        sc_close,
    sc_read,         sc_write,
    sc_lseek,        sc_ftruncate,
    sc_fsync,        sc_unlink,
    sc_mkdir,        sc_db_lock,
    sc_db_unlock,    sc_sleep,
    sc_gettimeofday, sc_get_disk_free_space,
};

}  // namespace

BOOL _Db2MgrBindPlatform() {
  // The mutexes come first, so the kit cannot reach sc_db_lock through the port before they exist.
  // On failure nothing is bound.
  if (sc_db_lock_init() != 0) return FALSE;
  DbKitSetPort(&kPort);
  _EftsBindSqlLayer();
  return TRUE;
}
