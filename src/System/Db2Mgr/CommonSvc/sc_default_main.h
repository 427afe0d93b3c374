// Database storage port: the `sc_*` layer through which the platform's
// database kit reaches the system - files and folders on the file manager,
// memory on the system heap, strings, wide strings and numbers, time on
// the time manager, and the two locks that serialise database transactions
// (sc_db_lock) and full-text index rebuilds (sc_ir_lock) across tasks.
//
// Results follow the kit's call sites: 0 or a count for success and -1 for
// failure; the file manager keeps the reason in its last error.
//
// Also here: _Db2MgrBindPlatform, which hands this port to the kit and the
// full-text interface to the SQL layer (the host's stand-in for linking
// the demand-paged database services against the resident image).
//
// Relies on the file manager, the memory manager, the OS layer, the time
// manager, the system base and the SQL layer's connection calls.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "SysBase.h"
#include "SysTypes.h"
#include "dbkit/DbKit.h"

// ---- Open flags (values equal to the file manager's open modes) -------------------------------
constexpr int SC_O_CREAT = DBKIT_O_CREAT;
constexpr int SC_O_RDONLY = DBKIT_O_RDONLY;
constexpr int SC_O_WRONLY = DBKIT_O_WRONLY;
constexpr int SC_O_RDWR = DBKIT_O_RDWR;
constexpr int SC_O_TRUNC = DBKIT_O_TRUNC;
constexpr int SC_O_APPEND = DBKIT_O_APPEND;
constexpr int SC_O_EXCL = DBKIT_O_EXCL;
constexpr int SC_O_BINARY = DBKIT_O_BINARY;

// Path prefixes (compared without case) that get extra file-manager modes.
constexpr const char* SC_CONCRETE_WRITE_PREFIXES[] = {"/DB2/phonedb_data", "/DB2/unlimitdb"};
constexpr const char* SC_DIRECTIO_PREFIX = "/DB2/phonedb_indx";

constexpr int SC_PATH_BUF = 256;          // path buffers of the tree walks
constexpr int SC_SLOW_WRITE_MS = 300;     // writes traced as too long
constexpr int SC_LONG_TXN_MS = 300;       // UI-task transactions traced as too long
constexpr int SC_TXN_PER_EVENT_MAX = 60;  // UI-task transactions in one event before a trace
constexpr int SC_STRERROR_BUF = 40;
constexpr int SC_SPRINTF_LIMIT = 1 << 20;
constexpr int SC_LOCK_FREE = -100;  // holder of a free lock
constexpr int SC_MUTEX_NOT_CREATED = -2;

// ---- Lock state (single static copies) ----------------------------------------------------------
extern HMutex ghEmDBMutex;
extern HMutex ghMobileFTSMutex;
extern INT32 gDbLockCount;
extern INT32 gEDBTaskId;
extern INT32 gEDBIRsTaskId;
extern INT32 gIRsWaitCount;
extern HTask gOrvelTaskId;
extern HTask gSyncTaskId;
extern BOOL gbDbLockLog;
extern char mobile_lite_config[256];

// ---- Records ------------------------------------------------------------------------------------
struct db_tm {
  int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst;
};

// ---- Files and folders
// ----------------------------------------------------------------------------
int sc_creat(const char* path);
int sc_open(const char* path, int flags, int mode);
int sc_close(int fd);
long sc_read(int fd, void* buf, unsigned long n);
long sc_write(int fd, const void* buf, unsigned long n);
long sc_lseek(int fd, long offset, int whence);
int sc_rename(const char* oldPath, const char* newPath);
int sc_unlink(const char* path);
int sc_truncate(const char* path, long length);
int sc_ftruncate(int fd, long length);
int sc_fsync(int fd);
int sc_mkdir(const char* path, int mode);
// Removes a folder with everything below it (a file: the file). A child
// path that does not fit its 256-byte buffer fails the call (-1, last error
// FMERR_TOO_LONG_PATH) without removing anything by a cut name.
int sc_rmdir(const char* path);
int sc_unlink_prefix(const char* dir, const char* prefix);
int sc_fgetc(int fd);
int sc_fputc(int c, int fd);
unsigned long sc_get_disk_free_space(const char* path);

// ---- Tasks, locks and environment
// -----------------------------------------------------------------
int sc_db_lock_init();
int sc_db_lock_destroy();
int sc_db_lock(int connection);
int sc_db_unlock(int connection);
int sc_db_islocked();
int sc_ir_lock();
int sc_ir_unlock(int connection);
int sc_get_taskid(int x);
int sc_getpid();
void sc_sleep(int ms);
char* sc_getenv(const char* name);
void sc_assert(const char* expression, const char* file, int line);
char* sc_strerror(int n);

// ---- Time
// -----------------------------------------------------------------------------------------
int sc_gettimeofday(db_timeval* tv, void* tz);
long sc_time(long* t);
long sc_mktime(db_tm* tm);
db_tm* sc_localtime_r(const long* t, db_tm* tm);
long sc_getTimeGapTZ();

// ---- Memory, strings and numbers
// ---------------------------------------------------------------------
void* sc_malloc(size_t n);
void* sc_calloc(size_t count, size_t n);
void* sc_realloc(void* p, size_t n);
void sc_free(void* p);
char* sc_strdup(const char* s);
void* sc_memcpy(void* d, const void* s, size_t n);
void* sc_memmove(void* d, const void* s, size_t n);
void* sc_memset(void* d, int c, size_t n);
int sc_memcmp(const void* a, const void* b, size_t n);
size_t sc_strlen(const char* s);
char* sc_strcpy(char* d, const char* s);
char* sc_strncpy(char* d, const char* s, size_t n);
char* sc_strcat(char* d, const char* s);
int sc_strcmp(const char* a, const char* b);
int sc_strncmp(const char* a, const char* b, size_t n);
int sc_strcasecmp(const char* a, const char* b);
int sc_strncasecmp(const char* a, const char* b, size_t n);
char* sc_strchr(const char* s, int c);
char* sc_strstr(const char* s, const char* t);
char* sc_strcasestr(const char* s, const char* t);
char* sc_strtok_r(char* s, const char* delim, char** save);
int sc_tolower(int c);
int sc_toupper(int c);
char* sc_strlwr(char* s);
int sc_strlower(char* d, const char* s);
int sc_strupper(char* d, const char* s);
size_t sc_wcslen(const WCHAR* s);
WCHAR* sc_wcscpy(WCHAR* d, const WCHAR* s);
WCHAR* sc_wcsncpy(WCHAR* d, const WCHAR* s, size_t n);
int sc_wcscmp(const WCHAR* a, const WCHAR* b);
int sc_wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
WCHAR* sc_wcschr(const WCHAR* s, WCHAR c);
WCHAR* sc_wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* sc_wcsstr(const WCHAR* s, const WCHAR* t);
WCHAR* sc_wmemcpy(WCHAR* d, const WCHAR* s, size_t n);
WCHAR* sc_wmemmove(WCHAR* d, const WCHAR* s, size_t n);
WCHAR* sc_wmemset(WCHAR* d, WCHAR c, size_t n);
int sc_wmemcmp(const WCHAR* a, const WCHAR* b, size_t n);
int sc_wcslower(WCHAR* d, const WCHAR* s);
int sc_wcsupper(WCHAR* d, const WCHAR* s);
// UCS-2 to UTF-8 and back; the number of bytes (units) written without the
// terminator, -1 for text that cannot be converted. At most n are written.
int sc_wcstombs(char* d, const WCHAR* s, size_t n);
int sc_mbstowcs(WCHAR* d, const char* s, size_t n);
int sc_atoi(const char* s);
long sc_atol(const char* s);
double sc_atof(const char* s);
long sc_strtol(const char* s, char** end, int base);
int64_t sc_atoll(const char* s);
double sc_pow(double x, double y);
int sc_abs(int x);
int sc_rand();
void sc_srand(unsigned seed);
double sc_floor(double x);
double sc_ceil(double x);
double sc_rint(double x);
int sc_vsnprintf(char* d, size_t size, const char* format, va_list ap)
    __attribute__((format(printf, 3, 0)));
int sc_snprintf(char* d, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int sc_sprintf(char* d, const char* format, ...) __attribute__((format(printf, 2, 3)));
int sc_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int sc_strcmp_user1(const char* a, const char* b);
int sc_strcmp_user2(const char* a, const char* b);
int sc_strcmp_user3(const char* a, const char* b);
int sc_strncmp_user1(const char* a, const char* b, size_t n);
int sc_strncmp_user2(const char* a, const char* b, size_t n);
int sc_strncmp_user3(const char* a, const char* b, size_t n);
const char* sc_strchr_user1(const char* s, int c, size_t n);
const char* sc_strchr_user2(const char* s, int c, size_t n);
const char* sc_strchr_user3(const char* s, int c, size_t n);
const char* sc_strstr_user1(const char* s, const char* t);
const char* sc_strstr_user2(const char* s, const char* t);
const char* sc_strstr_user3(const char* s, const char* t);

// ---- Binding
// ------------------------------------------------------------------------------------------ Hands
// the port to the database kit and the full-text interface to the SQL layer, and creates the port's
// locks (sc_db_lock_init). TRUE when done.
BOOL _Db2MgrBindPlatform();
