// Test environment of the file manager (see FmTestEnv.h).
#include "FmTestEnv.h"

#include <algorithm>
#include <cstring>

#include "EventMgr.h"
#include "MemMgr.h"
#include "OsAL.h"

namespace fmtest {
namespace {
// Serves the file manager from an in-memory FAT port and boots the modules around it for a test
// body. FillFat puts the port functions into the table that RunFm registers, so calls on a
// FM_FS_KELDA4 volume end in gFat, which tests read and steer through Fat(). Open descriptors live
// apart in gFds and refer to files by lower-cased path. The port ignores the partition argument,
// so the main volume and the card share one file map. RunFm registers the port before it creates
// the file manager and mounts, and runs the body last.
FakeFat gFat;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)tolower(c); });
  return s;
}
// Logs the path as the caller spelled it, while the file map uses the Lower key, so HasCall must
// be given the original letter case.
void Rec(const char* op, const char* path) { gFat.calls.push_back(std::string(op) + ":" + path); }

struct FatFd {
  std::string key;
  UINT32 pos;
};
std::map<INT32, FatFd> gFds;

// Of the mode bits only FM_CREATE matters here: it adds an empty entry when the name is missing.
// An existing file keeps its content.
INT32 FatOpen(const char* p, UINT32 mode, FmPartitionType) {
  Rec("OpenFile", p);
  std::string k = Lower(p);
  if (!gFat.files.count(k)) {
    if (!(mode & FM_CREATE)) {
      SysSetLastError(FMERR_ENT_NOT_FOUND);
      return -1;
    }
    gFat.files[k] = "";
  }
  // Numbers count up and are not taken from closed descriptors, so FatClose can refuse a second
  // close of the same one.
  INT32 fd = gFat.nextFd++;
  gFds[fd] = {k, 0};
  ++gFat.openDescriptors;
  return fd;
}
// Goes through FatOpen, so one creation logs two entries, CreateFile and then OpenFile.
INT32 FatCreate(const char* p, UINT32 mode, FmPartitionType part) {
  Rec("CreateFile", p);
  return FatOpen(p, mode | FM_CREATE, part);
}
BOOL FatClose(INT32 fd, FmPartitionType) {
  if (!gFds.count(fd)) {
    SysSetLastError(FMERR_INVALID_HANDLE);
    return FALSE;
  }
  gFds.erase(fd);
  --gFat.openDescriptors;
  return TRUE;
}
BOOL FatRead(INT32 fd, void* buf, UINT32 len, UINT32* pRead, FmPartitionType) {
  FatFd& f = gFds[fd];
  const std::string& c = gFat.files[f.key];
  // A position at or past the end is an error, not a read of zero bytes; this also keeps the
  // unsigned subtraction below from wrapping after a truncation. With 10 bytes stored, a 4096-byte
  // read gives 10 and the next one fails with FMERR_EOF.
  if (f.pos >= c.size()) {
    SysSetLastError(FMERR_EOF);
    return FALSE;
  }
  UINT32 n = std::min<UINT32>(len, (UINT32)c.size() - f.pos);
  memcpy(buf, c.data() + f.pos, n);
  f.pos += n;
  *pRead = n;
  return TRUE;
}
BOOL FatWrite(INT32 fd, const void* buf, UINT32 len, FmPartitionType) {
  // The hook runs before the budget check and before the references are taken, so it may change
  // the budget or the files for this very write.
  if (gFat.onWrite) gFat.onWrite(len);
  if (gFat.writeBudget >= 0) {
    // Writes are all or nothing. With a budget of 10, a write of 6 leaves 4, and another of 6
    // fails and still leaves 4.
    if ((long long)len > gFat.writeBudget) {
      SysSetLastError(FMERR_VOL_FULL);
      return FALSE;
    }
    gFat.writeBudget -= len;
  }
  FatFd& f = gFds[fd];
  std::string& c = gFat.files[f.key];
  if (c.size() < f.pos + len) c.resize(f.pos + len, '\0');
  memcpy(&c[f.pos], buf, len);
  f.pos += len;
  return TRUE;
}
BOOL FatSeek(INT32 fd, int origin, INT32 off, FmPartitionType) {
  FatFd& f = gFds[fd];
  INT64 base = origin == 0 ? 0 : origin == 1 ? f.pos : (INT64)gFat.files[f.key].size();
  // INT64 lets a negative target show as such: from position 40, origin 1 and offset -50 give -10,
  // which is refused with the position unchanged. The end itself is a valid target.
  INT64 t = base + off;
  if (t < 0 || t > (INT64)gFat.files[f.key].size()) {
    SysSetLastError(FMERR_LSEEK_POSITION);
    return FALSE;
  }
  f.pos = (UINT32)t;
  return TRUE;
}
INT32 FatTell(INT32 fd, FmPartitionType) { return (INT32)gFds[fd].pos; }
BOOL FatTruncate(INT32 fd, UINT32 len, FmPartitionType) {
  if (!gFat.truncateResult) {
    SysSetLastError(FMERR_DEVICE_ERR);
    return FALSE;
  }
  std::string& c = gFat.files[gFds[fd].key];
  // Only shrinks; a length at or beyond the size succeeds and changes nothing, but is logged.
  if (len < c.size()) c.resize(len);
  gFat.calls.push_back("Truncate:" + std::to_string(len));
  return TRUE;
}
BOOL FatMove(const char* from, const char* to, FmPartitionType) {
  Rec("MoveFile", from);
  auto it = gFat.files.find(Lower(from));
  if (it == gFat.files.end()) {
    SysSetLastError(FMERR_ENT_NOT_FOUND);
    return FALSE;
  }
  // Both names are compared in lower case, so a rename that changes only the letter case is
  // refused as existing.
  if (gFat.files.count(Lower(to))) {
    SysSetLastError(FMERR_ENT_EXIST);
    return FALSE;
  }
  std::string data = std::move(it->second);
  gFat.files.erase(it);
  gFat.files[Lower(to)] = std::move(data);
  return TRUE;
}
// Knows only the file map; FatCreateDir stores nothing there, so a folder is reported as not
// found.
BOOL FatGetAttr(const char* p, FmFileAttribute* a, FmPartitionType) {
  Rec("GetFileAttributes", p);
  auto it = gFat.files.find(Lower(p));
  if (it == gFat.files.end()) {
    SysSetLastError(FMERR_ENT_NOT_FOUND);
    return FALSE;
  }
  memset(a, 0, sizeof(*a));
  a->fileSize = a->allocatedSize = (UINT32)it->second.size();
  return TRUE;
}
BOOL FatRemove(const char* p, FmPartitionType) {
  Rec("RemoveFile", p);
  if (!gFat.files.erase(Lower(p))) {
    SysSetLastError(FMERR_ENT_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}
BOOL FatCreateDir(const char* p, FmPartitionType) {
  Rec("CreateDir", p);
  return TRUE;
}
INT32 FatOpenDir(const char* p, FmPartitionType) {
  Rec("OpenDir", p);
  return 1;
}
BOOL FatCloseDir(INT32, FmPartitionType) { return TRUE; }
// Ends every listing at once, so each folder looks empty whatever files lie below it.
BOOL FatReadDir(INT32, FmDirEntry*, FmPartitionType) {
  SysSetLastError(FMERR_EOF);
  return FALSE;
}
BOOL FatMount(const char* root, FmPartitionType) {
  Rec("MountVolume", root);
  ++gFat.mountCalls;
  return gFat.onMount ? gFat.onMount(root) : TRUE;
}
BOOL FatUnmount(const char* root, FmPartitionType) {
  Rec("UnmountVolume", root);
  if (gFat.onUnmount) gFat.onUnmount(root);
  return TRUE;
}
BOOL FatFormat(FmPartitionType) { return TRUE; }
BOOL FatQuota(const char* p, FmEntryType, FmQuotaStat* q) {
  Rec("GetQuotaStat", p);
  memset(q, 0, sizeof(*q));
  if (!gFat.quotaResult) {
    SysSetLastError(FMERR_DEVICE_ERR);
    return FALSE;
  }
  q->availableSize = gFat.quotaAvailable;
  q->clusterSize = 4096;
  return TRUE;
}

void FillFat(FmVFuncs* t) {
  t->bUsed = TRUE;
  t->CreateFile = FatCreate;
  t->OpenFile = FatOpen;
  t->CloseFile = FatClose;
  t->ReadFile = FatRead;
  t->WriteFile = FatWrite;
  t->SeekFile = FatSeek;
  t->TellFile = FatTell;
  t->TruncateFile = FatTruncate;
  t->GetFileAttributes = FatGetAttr;
  t->RemoveFile = FatRemove;
  t->MoveFile = FatMove;
  t->CreateDir = FatCreateDir;
  t->OpenDir = FatOpenDir;
  t->CloseDir = FatCloseDir;
  t->ReadDir = FatReadDir;
  t->MountVolume = FatMount;
  t->UnmountVolume = FatUnmount;
  t->FormatVolume = FatFormat;
  t->GetQuotaStat = FatQuota;
}

BOOL AnyModuleHasNoOwnData(DID, ULONG* pSb) {
  *pSb = 0;
  return TRUE;
}
}  // namespace

bool FakeFat::HasCall(const std::string& c) const {
  return std::find(calls.begin(), calls.end(), c) != calls.end();
}
FakeFat& Fat() { return gFat; }

KnStopReason RunFm(std::function<void()> body, Options opt) {
  return RunFm(KN_STOP_IDLE, std::move(body), opt);
}

KnStopReason RunFm(KnStopReason expected, std::function<void()> body, Options opt) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel(expected, [&]() {
    SysDispatch(DLL_CREATE, 0, 0, nullptr);
    __OsSetOsInitilized();
    TASK_ASSERT(ASSERT_TRUE(OsDispatch(DLL_CREATE, 0, 0, nullptr)));
    HTask h =
        OsCreateTaskEx("TestMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    if (opt.eventMgr) {
      TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
      _SysSetDllSbResolver(AnyModuleHasNoOwnData);
    }
    OemFmRegisterFsPort(FM_FS_KELDA4, FillFat);
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", "/a", FM_FS_KELDA4, FM_PARTITION_KELDA4_A, &vol)));
    if (opt.mountCard)
      TASK_ASSERT(ASSERT_TRUE(
          FmMountVolume("/Mount/Mmc", "/e", FM_FS_KELDA4, FM_PARTITION_REMOVABLE, &vol)));
    if (opt.mountRam)
      TASK_ASSERT(ASSERT_TRUE(
          FmMountVolume("/Mount/RamFile", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    if (opt.asyncTasks) {
      // The adopted harness task runs below every platform task; it takes
      // its platform priority so the asynchronous tasks run only while it
      // waits.
      TASK_ASSERT(ASSERT_TRUE(OsSetTaskPriority(h, 10050)));
      __FmLaunchAsyncTask();
    }
    // Drops the entries logged during set-up; only the list is emptied, so mountCalls keeps its
    // count.
    gFat.calls.clear();
    harness::MarkHeapBaseline();  // the file manager's own blocks live for the run
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files there
    harness::ExpectHeapBlocksLeft("FmSymLink.cpp");     // and the link table its links
    body();
  });
}

bool ReadAll(const char* path, std::string* out) {
  out->clear();
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return false;
  char buf[4096];
  UINT32 n = 0;
  while (FmReadFile(h, buf, sizeof(buf), &n) && n > 0) out->append(buf, n);
  // The error must be read before FmCloseFile, which may replace it. Only FMERR_EOF shows that the
  // loop stopped at the end rather than on a failure.
  bool eof = SysGetLastError() == FMERR_EOF;
  FmCloseFile(h);
  return eof;
}

bool WriteAll(const char* path, const std::string& content) {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  bool ok = content.empty() || FmWriteFile(h, content.data(), (UINT32)content.size());
  // Close comes first in the condition so the handle is released even after a failed write.
  return FmCloseFile(h) && ok;
}

// Takes the first mounted FM_FS_RFS volume whose statistics can be read; all bits set means there
// was none.
UINT64 RamUsed() {
  for (int v = 0; v < FM_VOL_COUNT_MAX; ++v)
    if (fileMgr.bMountVol[v] && fileMgr.systemType[v] == FM_FS_RFS) {
      FmVolumeStat st;
      if (FmGetVolumeStat(v, &st)) return st.allocatedSize;
    }
  return ~0ull;
}

bool HasReport(const std::string& part) {
  for (const capture::Report& r : capture::Reports())
    if (r.expression.find(part) != std::string::npos || r.message.find(part) != std::string::npos)
      return true;
  return false;
}

}  // namespace fmtest
