// Test environment of the database manager (see DbTestEnv.h).
#include "DbTestEnv.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>

#include "Bml.h"
#include "DevFlashMem.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "OemMemMap.h"
#include "PlatformTask.h"
#include "dbkit/DbKit.h"
#include "sc_default_main.h"

namespace dbtest {
namespace {

// Owns the chip that BringUpNand makes or loads. The board receives only the raw pointer, so this
// must keep the chip alive while the platform uses it. The boardChip path leaves it alone.
std::unique_ptr<hostnand::NandChip> gChip;
constexpr UINT32 kPartBlocks = 200;

// The entries adjoin: each third value is the sum of the third and fourth before it (0+2=2,
// 2+2=4), so the last one covers blocks 4 to 203. Changing one size means moving the entries after
// it.
QUORINPartI Table() {
  QUORINPartI p;
  std::memset(&p, 0xFF, sizeof(p));
  std::memcpy(p.aSig, "QRNPARTI", 8);
  p.nVer = 0x11000;
  // The fill above left the count at all ones. It must be zero before it serves as the index of
  // the entries below.
  p.nNumOfPartEntry = 0;
  p.stPEntry[p.nNumOfPartEntry++] = {0, 0x22, 0, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {3, 0x02, 2, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {8, 0x01, 4, kPartBlocks};
  return p;
}

// Reaches an opened chip in one of three ways: the board's own, one loaded from the file, or a
// fresh one. Both reboot paths return before any format, which is what keeps the earlier run's
// data.
bool BringUpNand(const Env& env) {
  if (env.boardChip) {
    INT32 r = BML_Init();
    // An already initialized BML counts as success, so a further boot in the same process can go
    // on.
    if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED) return false;
    if (env.reboot) return BML_Open(0) == BML_SUCCESS;
    QUORINPartI t = Table();
    return BML_Format(0, &t, BML_INIT_FORMAT) == BML_SUCCESS && BML_Open(0) == BML_SUCCESS &&
           kelda4_pdev_nand_quorin_stl_format() == 0;
  }
  if (env.reboot) {
    gChip = hostnand::NandChip::Load(env.chipFile);
    if (!gChip) return false;
    gChip->AttachFile(env.chipFile);
    hostnand::NandSetBoardChip(gChip.get());
    INT32 r = BML_Init();
    return (r == BML_SUCCESS || r == BML_ALREADY_INITIALIZED) && BML_Open(0) == BML_SUCCESS;
  }
  hostnand::NandGeometry g;
  if (!hostnand::GeometryForDeviceCode(0xF1, &g)) return false;
  gChip = std::make_unique<hostnand::NandChip>(g);
  if (!env.chipFile.empty()) gChip->AttachFile(env.chipFile);
  hostnand::NandSetBoardChip(gChip.get());
  INT32 r = BML_Init();
  if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED) return false;
  QUORINPartI t = Table();
  return BML_Format(0, &t, BML_INIT_FORMAT) == BML_SUCCESS && BML_Open(0) == BML_SUCCESS &&
         kelda4_pdev_nand_quorin_stl_format() == 0;
}

}  // namespace

// The order matters: the FAT port is registered before the file manager starts, the format
// precedes the mount, and the folder needs the mounted volume. The first failing step ends the
// boot, and nothing done before it is undone.
bool BootPlatform(const Env& env) {
  StartTestMainTask();
  if (!OemMemMapInit()) return false;
  if (!BringUpNand(env)) return false;
  if (!env.reboot) {
    // The file manager starts over a partition not formatted yet: the FAT
    // port reports that it cannot mount it until the format.
    capture::ExpectReports(ASSERTION_ASSERT, "OemFmKelda4Init failed.");
    capture::ExpectReports(ASSERTION_ASSERT, "statOk");
  }
  if (!OemFmKelda4Register() || !FmDispatch(DLL_CREATE, 0, 0, nullptr)) return false;
  if (!env.reboot && !FmFormatVolume(FM_FS_KELDA4, FM_PARTITION_KELDA4_A)) return false;
  int vol = -1;
  if (!FmMountVolume("/", "/a", FM_FS_KELDA4, FM_PARTITION_KELDA4_A, &vol)) return false;
  if (!env.reboot && !FmCreateDir("/DB2")) return false;
  return _Db2MgrBindPlatform() != FALSE;
}

// The report policy is set before the boot because a fresh boot raises expected reports and has to
// continue past them. The stop reason does not show that the body reached its end, so some tests
// also set a flag there.
KnStopReason RunDb(const Env& env, std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel([&]() {
    TASK_ASSERT(ASSERT_TRUE(BootPlatform(env)) << std::hex << SysGetLastError());
    // The file manager, the volume and the port keep their blocks for the run.
    harness::MarkHeapBaseline();
    body();
  });
}

hostnand::NandChip* Chip() { return gChip ? gChip.get() : hostnand::NandBoardChip(); }

// Copies up to 256 sectors of 512 bytes at a time; 600 sectors go as 256, 256 and 88. On failure a
// partial file may remain.
bool ExportVolume(const std::string& path) {
  t_physical_device_op op;
  if (kelda4_pdev_nand_quorin_get_op(&op) != 0) return false;
  t_physical_device_info info;
  if (op.pfReadStatus(&info, op.pUser) != 0) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::vector<UINT8> buf(256 * 512);
  bool ok = true;
  for (UINT32 lsn = 0; ok && lsn < info.dwSectorCount;) {
    UINT32 n = std::min<UINT32>(256, info.dwSectorCount - lsn);
    ok =
        FlashBlockDeviceRead(0, lsn, n, buf.data()) == 1 && std::fwrite(buf.data(), 512, n, f) == n;
    lsn += n;
  }
  // The close comes first in the condition so that it also runs after a failed copy, and a failure
  // while closing makes the result false.
  return std::fclose(f) == 0 && ok;
}

std::string Tool(const std::string& name) {
  std::string path = hosttools::FindTool(name);
  if (path.empty()) ADD_FAILURE() << hosttools::MissingTool(name);
  // The path returned for a missing program keeps the caller going without an empty command name.
  return path.empty() ? "/nonexistent/" + name : path;
}

// Errors become part of the text, so a comparison with the expected rows fails and shows them. A
// NULL column reads like an empty one.
std::string KitRows(iSQL* db, const char* sql) {
  int err = 0;
  iSQL_STMT* st = iSQL_Prepare(db, sql, &err);
  if (st == nullptr) return "<error " + std::to_string(err) + " " + iSQL_ErrorText(db) + ">";
  std::string out;
  int rc;
  while ((rc = iSQL_Step(st)) == DBKIT_ROW) {
    for (int i = 0; i < iSQL_ColumnCount(st); i++) {
      const char* t = iSQL_ColumnText(st, i);
      if (i) out += '|';
      out += t ? t : "";
    }
    out += "\n";
  }
  iSQL_Finalize(st);
  // This also commits changes the caller still had pending on the connection. The step result
  // stays in rc and is checked afterwards.
  DB_Commit(db);
  if (rc != DBKIT_DONE) out += "<step " + std::to_string(rc) + ">";
  return out;
}

void KeepHostTempFilesInMemory(sqlite3* db) {
  sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
}

std::string HostRows(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when the open fails, so it is closed here too;
    // closing null does nothing.
    sqlite3_close(db);
    return "<cannot open " + file + ">";
  }
  KeepHostTempFilesInMemory(db);
  sqlite3_stmt* st = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    out = std::string("<") + sqlite3_errmsg(db) + ">";
  } else {
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(st); i++) {
        const unsigned char* t = sqlite3_column_text(st, i);
        if (i) out += '|';
        out += t ? reinterpret_cast<const char*>(t) : "";
      }
      out += "\n";
    }
  }
  // The statement must go before the connection, which SQLite will not close while statements
  // remain. After a failed prepare it is null, which is accepted.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

bool WriteText(const char* path, const std::string& text) {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  // Empty text skips the write and still leaves an empty file. The close below runs whether or not
  // the write succeeded.
  bool ok = text.empty() || FmWriteFile(h, text.data(), (UINT32)text.size());
  return FmCloseFile(h) && ok;
}

// Matches with case, anywhere in a report's expression or message.
bool HasReport(const std::string& part) {
  for (const capture::Report& r : capture::Reports())
    if (r.expression.find(part) != std::string::npos || r.message.find(part) != std::string::npos)
      return true;
  return false;
}

}  // namespace dbtest
