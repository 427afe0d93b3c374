// Fixtures of the start-up tests (see StTestSupport.h) and the phone shell
// the boot starts.
#include "StTestSupport.h"

#include <cstring>

#include "Bml.h"
#include "BootMgr.h"
#include "DllMgr.h"
#include "NandFlash.h"
#include "OemFileMgr.h"
#include "StartupAni.h"

namespace sttest {

namespace {

// MakeBoardNand passes on only the raw pointer, so ownership stays at namespace scope and the chip
// outlives that function.
std::unique_ptr<hostnand::NandChip> gChip;
std::vector<std::string> gLog;
// Canned folder contents. A path found here counts as a folder in GetAttr, and in OpenDir its list
// replaces the tree's own entries. OpenAt and CreateDir look only at gDirs, so a listing alone
// does not let files be made under that path.
std::map<std::string, std::vector<FakeEntry>> gListings;

// The main-volume stand-in: an in-memory tree of folders and files keyed by
// the file manager's path (the volume root "/a" taken off).
struct OpenFileRec {
  bool used;
  std::string path;
  // Byte offset of the next read or write. SeekFile may leave it past the end: a read there
  // reports end of file, a write fills the gap with zero bytes.
  UINT32 pos;
};
// Whole contents by stripped path. Open descriptors hold the path and look the bytes up on each
// call, so two descriptors on one file see each other's writes. The contents last as long as the
// process.
std::map<std::string, std::string> gFiles;
// The folders of the default tree that the start-up writes into (the
// factory path made them on a real main volume).
std::map<std::string, bool> gDirs = {{"/", true}, {"/Debug", true}};
// A descriptor is an index into this vector. Closing leaves the record in place, so the numbers
// already handed out keep their meaning.
std::vector<OpenFileRec> gOpen;
struct OpenDirRec {
  bool used;
  std::vector<FakeEntry> entries;
  size_t next;
};
std::vector<OpenDirRec> gOpenDirs;

// Gives the key form used by the maps: "/a/Debug/" becomes "/Debug", while "/a", "" and null all
// become "/". The prefix has to go before the empty check, or "/a" would end up as an empty key.
std::string Strip(const char* p) {
  std::string s = p != nullptr ? p : "";
  if (s.rfind("/a", 0) == 0) s.erase(0, 2);
  if (s.empty()) s.push_back('/');
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
// Expects a stripped path: "/Debug/x.ini" gives "/Debug", and "/Debug" gives "/" because its only
// slash is at index 0.
std::string Parent(const std::string& p) {
  size_t i = p.rfind('/');
  return i == 0 ? "/" : p.substr(0, i);
}
// Returns FALSE so a caller can set the error and leave in one expression. In functions returning
// a descriptor, "Fail(e) ? 0 : -1" therefore comes out as -1.
BOOL Fail(UINT32 e) {
  SysSetLastError(e);
  return FALSE;
}

BOOL Init() { return TRUE; }
BOOL Shutdown() { return TRUE; }
// Shared by CreateFile and OpenFile, which differ only in whether a missing file is made without
// FM_CREATE. Existing contents survive both unless FM_TRUNCATE is set.
INT32 OpenAt(const std::string& p, UINT32 mode, bool create) {
  if (!gDirs.count(Parent(p))) return Fail(FMERR_ENT_NOT_FOUND) ? 0 : -1;
  if (gDirs.count(p)) return Fail(FMERR_ENT_EXIST) ? 0 : -1;
  bool exists = gFiles.count(p) != 0;
  if (!exists && !(create || (mode & FM_CREATE))) return Fail(FMERR_ENT_NOT_FOUND) ? 0 : -1;
  if (!exists || (mode & FM_TRUNCATE)) gFiles[p].clear();
  // FM_APPEND sets only the starting position; later writes follow the descriptor's own offset,
  // even if the file has grown through another one.
  UINT32 pos = (mode & FM_APPEND) ? (UINT32)gFiles[p].size() : 0;
  gOpen.push_back({true, p, pos});
  return (INT32)gOpen.size() - 1;
}
INT32 CreateFile(const char* p, UINT32 m, FmPartitionType) { return OpenAt(Strip(p), m, true); }
INT32 OpenFile(const char* p, UINT32 m, FmPartitionType) { return OpenAt(Strip(p), m, false); }
BOOL CloseFile(INT32 fd, FmPartitionType) {
  gOpen[fd].used = false;
  return TRUE;
}
// A short read succeeds, and only a read of zero bytes fails with FMERR_EOF. With 10 bytes stored
// and the offset at 6, a request for 8 returns 4 and TRUE; the next returns 0 and FALSE.
BOOL ReadFile_(INT32 fd, void* b, UINT32 n, UINT32* r, FmPartitionType) {
  OpenFileRec& f = gOpen[fd];
  const std::string& d = gFiles[f.path];
  // The comparison comes first because the subtraction is unsigned and would wrap for an offset
  // past the end.
  UINT32 left = f.pos < d.size() ? (UINT32)d.size() - f.pos : 0;
  *r = n < left ? n : left;
  std::memcpy(b, d.data() + f.pos, *r);
  f.pos += *r;
  if (*r == 0) return Fail(FMERR_EOF);
  return TRUE;
}
BOOL WriteFile_(INT32 fd, const void* b, UINT32 n, FmPartitionType) {
  OpenFileRec& f = gOpen[fd];
  std::string& d = gFiles[f.path];
  // Only ever grows the file, so overwriting the middle keeps the tail. Writing 4 bytes at offset
  // 8 of a 10-byte file makes it 12 bytes long.
  if (d.size() < f.pos + n) d.resize(f.pos + n);
  std::memcpy(d.data() + f.pos, b, n);
  f.pos += n;
  return TRUE;
}
BOOL FlushFile(INT32, FmPartitionType) { return TRUE; }
BOOL RemoveFile(const char* p, FmPartitionType) {
  return gFiles.erase(Strip(p)) ? TRUE : Fail(FMERR_ENT_NOT_FOUND);
}
BOOL MoveFile(const char* a, const char* b, FmPartitionType) {
  std::string from = Strip(a), to = Strip(b);
  if (!gFiles.count(from)) return Fail(FMERR_ENT_NOT_FOUND);
  // An existing target is refused, not replaced, so a caller that swaps files must remove the old
  // one first. Moving a file onto itself fails here too.
  if (gFiles.count(to) || gDirs.count(to)) return Fail(FMERR_ENT_EXIST);
  gFiles[to] = gFiles[from];
  gFiles.erase(from);
  return TRUE;
}
BOOL SeekFile(INT32 fd, int o, INT32 off, FmPartitionType) {
  OpenFileRec& f = gOpen[fd];
  INT32 base = o == SEEK_SET ? 0 : o == SEEK_CUR ? (INT32)f.pos : (INT32)gFiles[f.path].size();
  f.pos = (UINT32)(base + off);
  return TRUE;
}
INT32 TellFile(INT32 fd, FmPartitionType) { return (INT32)gOpen[fd].pos; }
BOOL GetAttr(const char* p, FmFileAttribute* a, FmPartitionType) {
  std::string s = Strip(p);
  // Cleared before the lookup, so a failed call leaves zeros in the caller's structure.
  std::memset(a, 0, sizeof(*a));
  if (gDirs.count(s) || gListings.count(s)) {
    a->attribute = FM_ATTRIBUTE_DIR;
    return TRUE;
  }
  auto it = gFiles.find(s);
  if (it == gFiles.end()) return Fail(FMERR_ENT_NOT_FOUND);
  a->fileSize = (UINT32)it->second.size();
  return TRUE;
}
BOOL CreateDir(const char* p, FmPartitionType) {
  std::string s = Strip(p);
  if (gDirs.count(s) || gFiles.count(s)) return Fail(FMERR_ENT_EXIST);
  // One level per call: a missing parent is an error and is not created on the way.
  if (!gDirs.count(Parent(s))) return Fail(FMERR_ENT_NOT_FOUND);
  gDirs[s] = true;
  return TRUE;
}
// Takes a snapshot of the entries, so files added or removed while a caller enumerates do not
// shift its position.
INT32 OpenDir(const char* p, FmPartitionType) {
  std::string s = Strip(p);
  OpenDirRec d{true, {}, 0};
  auto it = gListings.find(s);
  if (it != gListings.end()) {
    d.entries = it->second;
  } else {
    if (!gDirs.count(s)) return Fail(FMERR_ENT_NOT_FOUND) ? 0 : -1;
    std::string prefix = s == "/" ? "/" : s + "/";
    // Keeps direct children only: for "/Debug", "/Debug/FfsDB2" passes but "/Debug/FfsDB2/DB2.sys"
    // has a further slash and does not. The size test keeps "/" from listing itself. Folders come
    // before files, each group in key order.
    for (auto& [dir, _] : gDirs)
      if (dir.size() > prefix.size() && dir.rfind(prefix, 0) == 0 &&
          dir.find('/', prefix.size()) == std::string::npos)
        d.entries.push_back({dir.substr(prefix.size()), FM_DIR_TYPE, 0});
    for (auto& [file, data] : gFiles)
      if (file.rfind(prefix, 0) == 0 && file.find('/', prefix.size()) == std::string::npos)
        d.entries.push_back({file.substr(prefix.size()), FM_FILE_TYPE, (UINT32)data.size()});
  }
  gOpenDirs.push_back(d);
  return (INT32)gOpenDirs.size() - 1;
}
BOOL CloseDir(INT32 dd, FmPartitionType) {
  gOpenDirs[dd].used = false;
  return TRUE;
}
BOOL RemoveDir(const char* p, FmPartitionType) {
  std::string s = Strip(p);
  if (!gDirs.count(s)) return Fail(FMERR_ENT_NOT_FOUND);
  // The closing slash keeps a neighbour such as "/Debug2" from counting as content of "/Debug".
  std::string prefix = s + "/";
  for (auto& [dir, _] : gDirs)
    if (dir.rfind(prefix, 0) == 0) return Fail(FMERR_DIR_NOT_EMPTY);
  for (auto& [file, _] : gFiles)
    if (file.rfind(prefix, 0) == 0) return Fail(FMERR_DIR_NOT_EMPTY);
  gDirs.erase(s);
  return TRUE;
}
BOOL ReadDir(INT32 dd, FmDirEntry* e, FmPartitionType) {
  OpenDirRec& d = gOpenDirs[dd];
  // The end of the listing is reported as a failure with FMERR_ENT_NOT_FOUND.
  if (d.next >= d.entries.size()) return Fail(FMERR_ENT_NOT_FOUND);
  const FakeEntry& f = d.entries[d.next++];
  std::memset(e, 0, sizeof(*e));
  e->type = f.type;
  e->fileSize = f.size;
  if (f.type == FM_DIR_TYPE) e->attribute = FM_ATTRIBUTE_DIR;
  std::snprintf(e->szName, sizeof(e->szName), "%s", f.name.c_str());
  std::snprintf(e->szDummy, FM_FILENAME_LEN_MAX, "%s", f.name.c_str());
  return TRUE;
}
BOOL FGetAttr(const char*, INT32 fd, FmFileAttribute* a, FmPartitionType part) {
  // Goes by the path stored at open; the path argument is ignored.
  return GetAttr(gOpen[fd].path.c_str(), a, part);
}
// Accepted but not stored, so GetAttr does not give the attributes back.
BOOL SetAttr(const char*, UINT32, FmPartitionType) { return TRUE; }
BOOL SetTime(const char*, TmDateTime) { return TRUE; }
BOOL Truncate(INT32 fd, UINT32 n, FmPartitionType) {
  gFiles[gOpen[fd].path].resize(n);
  return TRUE;
}
BOOL VolStat(FmPartitionType, FmVolumeStat* v) {
  std::memset(v, 0, sizeof(*v));
  v->fsType = FM_FS_KELDA4;
  // A fixed figure: writing files does not reduce the free space reported.
  v->availableSize = 64ull << 20;
  v->allocatedSize = 0;
  return TRUE;
}
BOOL QuotaStat(const char*, FmEntryType, FmQuotaStat* q) {
  std::memset(q, 0, sizeof(*q));
  q->availableSize = 64ull << 20;
  q->diskSize = 64ull << 20;
  q->clusterSize = 4096;
  return TRUE;
}
BOOL Mount(const char*, FmPartitionType) { return TRUE; }

void FillStandIn(FmVFuncs* t) {
  t->bUsed = TRUE;
  t->Initialize = Init;
  t->Shutdown = Shutdown;
  t->CreateFile = CreateFile;
  t->OpenFile = OpenFile;
  t->CloseFile = CloseFile;
  t->ReadFile = ReadFile_;
  t->WriteFile = WriteFile_;
  t->FlushFile = FlushFile;
  t->RemoveFile = RemoveFile;
  t->MoveFile = MoveFile;
  t->SeekFile = SeekFile;
  t->TellFile = TellFile;
  t->GetFileAttributes = GetAttr;
  t->FGetFileAttributes = FGetAttr;
  t->SetFileAttributes = SetAttr;
  t->SetFileTime = SetTime;
  t->TruncateFile = Truncate;
  t->GetVolumeStat = VolStat;
  t->GetQuotaStat = QuotaStat;
  t->CreateDir = CreateDir;
  t->OpenDir = OpenDir;
  t->CloseDir = CloseDir;
  t->RemoveDir = RemoveDir;
  t->ReadDir = ReadDir;
  t->MountVolume = Mount;
}

void LogLine(const char* line) { gLog.emplace_back(line); }

}  // namespace

// The order matters: the chip must be on the board before BML_Init, and the partition table
// formatted before Flash_Init and the marker writes. A failed ASSERT returns from this function
// only, so the calling test carries on.
void MakeBoardNand(const NandOptions& opt) {
  hostnand::NandGeometry g;
  ASSERT_TRUE(hostnand::GeometryForDeviceCode(FLASH_DEVICE_CODE, &g));
  gChip = std::make_unique<hostnand::NandChip>(g);
  hostnand::NandSetBoardChip(gChip.get());
  INT32 r = BML_Init();
  // A later test in the same process finds the layer already up, which is accepted.
  ASSERT_TRUE(r == BML_SUCCESS || r == BML_ALREADY_INITIALIZED);
  QUORINPartI table;
  _FlashBuildDefaultPartI(&table);
  ASSERT_EQ(BML_Format(0, &table, BML_INIT_FORMAT), BML_SUCCESS);
  ASSERT_EQ(Flash_Init(FALSE), 0);
  // A null format marker still writes a sector, all 0xFF, whereas a null download marker below
  // writes nothing.
  ASSERT_TRUE(WriteMarkerSector(ST_FORMAT_MARKER_ADDR, opt.formatMarker));
  if (opt.downloadMarker != nullptr) {
    ASSERT_TRUE(WriteMarkerSector(ST_DOWNLOAD_MARKER_ADDR, opt.downloadMarker));
  }
}

::testing::AssertionResult WriteMarkerSector(UINT32 addr, const char* text) {
  UINT8 sector[FLASH_SECTOR_SIZE];
  std::memset(sector, 0xFF, sizeof(sector));
  // Copied without the terminating NUL, so 0xFF follows the text directly. The text must fit in
  // one sector.
  if (text != nullptr) std::memcpy(sector, text, std::strlen(text));
  INT32 r = Flash_Write_Data(sector, addr, sizeof(sector));
  if (r != 0) return ::testing::AssertionFailure() << "Flash_Write_Data at " << addr << ": " << r;
  return ::testing::AssertionSuccess();
}

void InstallMainVolumeStandIn() {
  _StSetFatPortRegistration(
      []() -> BOOL { return OemFmRegisterFsPort(FM_FS_KELDA4, FillStandIn); });
}

void SetListing(const std::string& path, const std::vector<FakeEntry>& entries) {
  // The path is used as the key unchanged, so give it in stripped form: no "/a" and no trailing
  // slash.
  gListings[path] = entries;
}

std::vector<std::string>& BootLog() { return gLog; }
void InstallBootLog() { _BmSetBootLogHook(LogLine); }

KnStopReason RunBoot(std::function<void()> body) { return RunBoot(KN_STOP_IDLE, std::move(body)); }

KnStopReason RunBoot(KnStopReason expected, std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  InstallBootLog();
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the stand-in volume holds its files there
  // No DLL manager runs here: the boot manager's start cannot execute the
  // idle application and says so.
  capture::ExpectReports(ASSERTION_CHECK, "DllExecute(did)");
  return RunInKernel(expected, std::move(body));
}

std::vector<std::string> LinesStartingWith(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : gLog)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

BOOL DbUpdateScreenShown() { return gbDbUpdateScreen; }

// Skips the parent check of OpenAt: a file put under a folder missing from gDirs has attributes
// but cannot be opened.
void PutStandInFile(const std::string& path, const std::string& content) { gFiles[path] = content; }

std::string StandInFile(const std::string& path) {
  auto it = gFiles.find(path);
  // The marker text tells a missing file from an empty one.
  return it == gFiles.end() ? "<absent>" : it->second;
}

}  // namespace sttest

// The phone shell as this program's image links it: the first application
// the boot manager starts, here with no screen. It marks its module
// initialised once started and terminated when deleted, as the shell does
// (the keypad and slide devices let keys through only while it runs).
BOOL PhoneShellDispatch(UINT32 action, ULONG, ULONG, void*);
BOOL PhoneShellDispatch(UINT32 action, ULONG, ULONG, void*) {
  if (action == DLL_START) SysSetModuleStatus(MID_PSH, SYS_MODULE_STATUS_INITIALIZED);
  if (action == DLL_DELETE) SysSetModuleStatus(MID_PSH, SYS_MODULE_STATUS_TERMINATED);
  // Other actions are answered with FALSE; creation succeeds without touching the module status.
  return action == DLL_CREATE || action == DLL_START || action == DLL_DELETE;
}
