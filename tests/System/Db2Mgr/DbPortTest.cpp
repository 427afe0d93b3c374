// The database storage port on the main FAT volume: opening with create
// and exclusive, reads at the end of a file, folders, tree and prefix
// removal (with the mend for child paths too long for their buffer), the
// 64-bit number parser, time, the environment, strings and rounding, and the two locks across
// tasks: the transaction lock (re-lock 2, foreign unlock -1) and the polling index-rebuild lock.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "DbTestEnv.h"
#include "FileMgr.h"
#include "OemFileMgr.h"
#include "OsAL.h"
#include "PlatformTask.h"
#include "TimeMgr.h"
#include "dbkit/Db2Sql.h"
#include "sc_default_main.h"

using namespace dbtest;

namespace {

bool Exists(const std::string& p) {
  FmFileAttribute a;
  return FmGetFileAttributes(p.c_str(), &a) != FALSE;
}

std::string Read(const char* path) {
  int fd = sc_open(path, SC_O_RDONLY, 0);
  if (fd < 0) return "<absent>";
  std::string s;
  char buf[64];
  long n;
  while ((n = sc_read(fd, buf, sizeof buf)) > 0) s.append(buf, (size_t)n);
  sc_close(fd);
  return n < 0 ? "<error>" : s;
}

TEST(DbPort, OpenCreateExclusiveReadAtEndAndFolders) {
  KnStopReason why = RunDb({}, [] {
    EXPECT_TRUE(WriteText("/DB2/keep.bin", "original"));
    // O_CREAT | O_EXCL on an existing file: -1, the file untouched.
    EXPECT_EQ(-1, sc_open("/DB2/keep.bin", SC_O_CREAT | SC_O_EXCL | SC_O_RDWR | SC_O_TRUNC, 0));
    EXPECT_EQ("original", Read("/DB2/keep.bin"));
    // On a missing file it creates it.
    int fd = sc_open("/DB2/new.bin", SC_O_CREAT | SC_O_EXCL | SC_O_RDWR | SC_O_BINARY, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(5, sc_write(fd, "hello", 5));
    EXPECT_EQ(0, sc_lseek(fd, 0, SEEK_SET));
    char buf[16];
    EXPECT_EQ(5, sc_read(fd, buf, sizeof buf));
    EXPECT_EQ(0, sc_read(fd, buf, sizeof buf));  // end of file: 0, not -1
    EXPECT_EQ('h', sc_fgetc(sc_lseek(fd, 0, SEEK_SET) == 0 ? fd : -1));
    EXPECT_EQ(0, sc_ftruncate(fd, 2));
    EXPECT_EQ(2, sc_lseek(fd, 0, SEEK_END));
    EXPECT_EQ(0, sc_fsync(fd));
    EXPECT_EQ(0, sc_close(fd));
    EXPECT_EQ("he", Read("/DB2/new.bin"));
    // Without O_CREAT a missing file does not open.
    EXPECT_EQ(-1, sc_open("/DB2/missing.bin", SC_O_RDONLY, 0));
    EXPECT_EQ(-1, sc_truncate("/DB2/new.bin", 0));
    EXPECT_EQ(0, sc_rename("/DB2/new.bin", "/DB2/moved.bin"));
    EXPECT_EQ("he", Read("/DB2/moved.bin"));
    // Folders.
    EXPECT_EQ(0, sc_mkdir("/DB2/sub", 0));
    EXPECT_EQ(-2, sc_mkdir("/DB2/sub", 0));
    EXPECT_EQ(-1, sc_unlink("/DB2/sub"));  // a folder is refused
    EXPECT_EQ(0, sc_unlink("/DB2/moved.bin"));
    EXPECT_EQ(-1, sc_unlink("/DB2/moved.bin"));
    EXPECT_GT(sc_get_disk_free_space("/DB2"), 1000000ul);
    EXPECT_LE(sc_get_disk_free_space("/DB2"), 0x7FFFFFFFul);
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

TEST(DbPort, RmdirRemovesATreeAndUnlinkPrefixOnlyMatchingFiles) {
  KnStopReason why = RunDb({}, [] {
    for (const char* d : {"/DB2/t", "/DB2/t/a", "/DB2/t/a/b", "/DB2/p", "/DB2/p/idx_dir"})
      ASSERT_TRUE(FmCreateDir(d)) << d;
    for (const char* f : {"/DB2/t/1", "/DB2/t/a/2", "/DB2/t/a/b/3", "/DB2/p/idx_1", "/DB2/p/idx_2",
                          "/DB2/p/data_1", "/DB2/p/IDX_3"})
      ASSERT_TRUE(WriteText(f, f)) << f;
    EXPECT_EQ(0, sc_rmdir("/DB2/t"));
    EXPECT_FALSE(Exists("/DB2/t"));
    EXPECT_EQ(0, sc_rmdir("/DB2/p/data_1"));  // a plain file is removed as a file
    EXPECT_FALSE(Exists("/DB2/p/data_1"));
    EXPECT_EQ(0, sc_unlink_prefix("/DB2/p", "idx_"));
    EXPECT_FALSE(Exists("/DB2/p/idx_1"));
    EXPECT_FALSE(Exists("/DB2/p/idx_2"));
    EXPECT_TRUE(Exists("/DB2/p/IDX_3"));    // compared with case
    EXPECT_TRUE(Exists("/DB2/p/idx_dir"));  // folders stay
    EXPECT_EQ(-1, sc_unlink_prefix("/DB2/p/IDX_3", "x"));
    EXPECT_EQ(-1, sc_rmdir("/DB2/none"));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

// A child whose joined path does not fit the 256-byte buffer: the call
// fails instead of removing whatever the cut path names. A small volume of
// the test lists one (a 200-character folder holding a 100-character name)
// and records what is removed: nothing may be.
namespace longname {

const std::string kDir = std::string("/").append(199, 'd');
const std::string kName(100, 'n');
std::vector<std::string> gRemoved;
bool gListed = false;

BOOL Init() { return TRUE; }
BOOL Mount(const char*, FmPartitionType) { return TRUE; }
BOOL GetAttr(const char* p, FmFileAttribute* a, FmPartitionType) {
  std::memset(a, 0, sizeof(*a));
  a->attribute = std::string(p) == "/a" + kDir ? FM_ATTRIBUTE_DIR : 0;
  return TRUE;
}
INT32 OpenDir(const char*, FmPartitionType) {
  gListed = false;
  return 1;
}
BOOL ReadDir(INT32, FmDirEntry* e, FmPartitionType) {
  if (gListed) {
    SysSetLastError(FMERR_EOF);
    return FALSE;
  }
  gListed = true;
  std::memset(e, 0, sizeof(*e));
  e->type = FM_FILE_TYPE;
  std::snprintf(e->szName, sizeof e->szName, "%s", kName.c_str());
  return TRUE;
}
BOOL CloseDir(INT32, FmPartitionType) { return TRUE; }
BOOL Remove(const char* p, FmPartitionType) {
  gRemoved.push_back(p);
  return TRUE;
}
void Fill(FmVFuncs* t) {
  t->bUsed = TRUE;
  t->Initialize = Init;
  t->Shutdown = Init;
  t->MountVolume = Mount;
  t->GetFileAttributes = GetAttr;
  t->OpenDir = OpenDir;
  t->ReadDir = ReadDir;
  t->CloseDir = CloseDir;
  t->RemoveFile = Remove;
  t->RemoveDir = Remove;
}

}  // namespace longname

TEST(DbPort, RmdirRefusesAChildPathTooLongForItsBuffer) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  bool ran = false;
  KnStopReason why = RunInKernel([&] {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(OemFmRegisterFsPort(FM_FS_KELDA4, longname::Fill)));
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", "/a", FM_FS_KELDA4, FM_PARTITION_KELDA4_A, &vol)));
    harness::MarkHeapBaseline();
    EXPECT_EQ(-1, sc_rmdir(longname::kDir.c_str()));
    EXPECT_TRUE(longname::gListed);
    // Nothing was removed: neither a cut child path nor the folder.
    EXPECT_TRUE(longname::gRemoved.empty()) << longname::gRemoved.front();
    ran = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
  EXPECT_TRUE(ran);
}

TEST(DbPort, Atoll) {
  struct Case {
    const char* text;
    int64_t value;
  };
  const Case cases[] = {
      {"0", 0},
      {"-12", -12},
      {"+34", 34},
      {"12a", 0},
      {"", 0},
      {"-", 0},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"-9223372036854775809", INT64_MIN},
      {"922337203685477580", 922337203685477580LL},
      {"99999999999999999999", INT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, sc_atoll(c.text)) << c.text;
  char buf[8];
  EXPECT_EQ(7, sc_snprintf(buf, sizeof buf, "%s", "overflowing"));
  EXPECT_STREQ("overflo", buf);
  EXPECT_STREQ("strerror not supported (5)", sc_strerror(5));
}

TEST(DbPort, TimeFromTheClockAndLocalTimeWithZoneAndDaylightSaving) {
  KnStopReason why = RunDb({}, [] {
    TmSetTime(2208988800ul + 1000000000ul);  // 2001-09-09 01:46:40 UTC
    ASSERT_TRUE(TmSetTimeZoneOffset(540));
    ASSERT_TRUE(TmSetDayLightSavingOffset(60));
    EXPECT_EQ(sc_getTimeGapTZ(), 600L * 60);
    db_timeval tv{};
    EXPECT_EQ(0, sc_gettimeofday(&tv, nullptr));
    EXPECT_GE(tv.tv_sec, 1000000000L);  // seconds since 1970
    EXPECT_LE(tv.tv_sec, 1000000002L);
    EXPECT_EQ(tv.tv_usec % 1000, 0);  // milliseconds x 1000
    EXPECT_LT(tv.tv_usec, 1000000L);
    const long utc = 1000000000L;
    db_tm tm;
    std::memset(&tm, 0x55, sizeof tm);
    ASSERT_EQ(&tm, sc_localtime_r(&utc, &tm));
    EXPECT_EQ((std::vector<int>{tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                                tm.tm_wday, tm.tm_yday, tm.tm_isdst}),
              (std::vector<int>{101, 8, 9, 11, 46, 40, 0, 0, 0}));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

TEST(DbPort, EnvironmentStringsAndRounding) {
  EXPECT_STREQ("/emware", sc_getenv("MOBILE_LITE_CONFIG"));
  EXPECT_EQ(nullptr, sc_getenv("HOME"));
  const char saved = mobile_lite_config[0];
  mobile_lite_config[0] = 0;
  EXPECT_EQ(nullptr, sc_getenv("MOBILE_LITE_CONFIG"));  // an empty directory names none
  mobile_lite_config[0] = saved;
  EXPECT_EQ(1, sc_getpid());
  char text[] = "Phone DB";
  EXPECT_STREQ("DB", sc_strcasestr(text, "db"));
  char lower[16];
  EXPECT_EQ(8, sc_strlower(lower, text));
  EXPECT_STREQ("phone db", lower);
  // UCS-2 and UTF-8 both ways; a lone surrogate is refused.
  const WCHAR wide[] = {'A', 0xE9, 0xD55C, 0};
  char utf8[16];
  EXPECT_EQ(6, sc_wcstombs(utf8, wide, sizeof utf8));
  EXPECT_STREQ("A\xC3\xA9\xED\x95\x9C", utf8);
  WCHAR back[8];
  EXPECT_EQ(3, sc_mbstowcs(back, utf8, 8));
  EXPECT_EQ(0, std::memcmp(back, wide, sizeof wide));
  const WCHAR lone[] = {0xD800, 0};
  EXPECT_EQ(-1, sc_wcstombs(utf8, lone, sizeof utf8));
  struct Round {
    double x, floor, ceil, rint;
  };
  const Round rounds[] = {
      {2.5, 2, 3, 3}, {-2.5, -3, -2, -2}, {-0.2, -1, 0, 0}, {7, 7, 7, 7}, {1.49, 1, 2, 1}};
  for (const Round& r : rounds) {
    EXPECT_EQ(r.floor, sc_floor(r.x)) << r.x;
    EXPECT_EQ(r.ceil, sc_ceil(r.x)) << r.x;
    EXPECT_EQ(r.rint, sc_rint(r.x)) << r.x;
  }
}

// ---- Locks across tasks
// ----------------------------------------------------------------------------
struct LockRun {
  int otherConn = 0;
  int otherIrLock = 0;
  UINT32 otherGotAt = 0;
  int otherDbUnlock = 0;
  int otherIrUnlock = 0;
  bool done = false;
};
LockRun gRun;

void OtherTask(DWORD) {
  // A connection of its own from the SQL layer, then the main task takes
  // both locks.
  Db2GetHandle();
  gRun.otherConn = sc_get_taskid(0);
  OsSleep(200);
  gRun.otherDbUnlock = sc_db_unlock(gRun.otherConn);  // the main task holds it
  gRun.otherIrUnlock = sc_ir_unlock(gRun.otherConn);  // the main task holds it
  gRun.otherIrLock = sc_ir_lock();                    // polls until the main task frees it
  gRun.otherGotAt = SysGetTick();
  sc_ir_unlock(gRun.otherConn);
  gRun.done = true;
}

TEST(DbPort, TransactionAndIndexRebuildLocksAcrossTasks) {
  static BYTE stack[64 * 1024];
  KnStopReason why = RunDb({}, [] {
    ASSERT_TRUE(Db2Dispatch(0, 0, 0, nullptr));
    const int me = sc_get_taskid(0);
    ASSERT_GT(me, 0);
    HTask t = OsCreateTask("DbOther", 10070, stack, sizeof stack, OtherTask, DID_ORVEL_BUILT_IN, 0);
    ASSERT_NE(INVALID_HOBJ, t);
    ASSERT_TRUE(OsStartTask(t));
    EXPECT_GT(gRun.otherConn, 0);
    EXPECT_EQ(1, sc_db_lock(me));
    EXPECT_EQ(2, sc_db_lock(me));
    EXPECT_EQ(1, gDbLockCount);
    EXPECT_EQ(1, sc_db_islocked());
    EXPECT_EQ(1, sc_ir_lock());
    EXPECT_EQ(2, sc_ir_lock());
    OsSleep(1000);  // the other task runs, fails to unlock, and polls
    EXPECT_NE(me, gRun.otherConn);
    EXPECT_EQ(-1, gRun.otherDbUnlock);
    EXPECT_EQ(-1, gRun.otherIrUnlock);
    EXPECT_FALSE(gRun.done);
    EXPECT_EQ(1, gIRsWaitCount);
    const UINT32 freedAt = SysGetTick();
    EXPECT_EQ(0, sc_ir_unlock(me));
    EXPECT_EQ(0, sc_db_unlock(me));
    EXPECT_EQ(0, sc_db_islocked());
    EXPECT_EQ(SC_LOCK_FREE, gEDBTaskId);
    OsSleep(1000);
    EXPECT_TRUE(gRun.done);
    EXPECT_EQ(1, gRun.otherIrLock);
    EXPECT_GE(gRun.otherGotAt, freedAt);
    EXPECT_EQ(0, gIRsWaitCount);
    EXPECT_EQ(SC_LOCK_FREE, gEDBIRsTaskId);
    EXPECT_EQ(0, sc_ir_unlock(me));  // free: 0
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

}  // namespace
