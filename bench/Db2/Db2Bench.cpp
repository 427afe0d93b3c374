// The database kit on the handset's FAT volume against SQLite on tmpfs.
//
// FAT: the kit's connection over its VFS, through the storage port, the
// file manager, the FAT library, the sector translation and block
// management layers down to the NAND chip model (a RAM model: the figures
// are the software path, not flash timing). tmpfs: SQLite's own file
// access on /dev/shm. Both run the same statements with the same settings
// (rollback journal, full syncs): inserts of 1,000 rows in one transaction,
// one row per transaction, and a full-text query over 2,000 rows through an
// external-content FTS5 index. Compare the pairs' items per second and
// times; the ratio FAT / tmpfs is the cost of the handset's storage path.
// Each side's table is read back after its run: the two sides' rows are
// compared (the text of every row in id order, hashed, over the rows both
// sides wrote; one row a transaction writes as many rows as iterations ran),
// and a run whose rows are not the other side's fails; the full-text query
// must find the one row on either side.
//
// Everything runs inside one kernel task (virtual time), as system code
// must; only wall time is measured.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Bml.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "MemMgr.h"
#include "OemMemMap.h"
#include "OsAL.h"
#include "SysBase.h"
#include "dbkit/DbKit.h"
#include "kernel/Kernel.h"
#include "nand/NandChip.h"
#include "sc_default_main.h"

namespace {

std::unique_ptr<hostnand::NandChip> gChip;
bool gUp = false;

bool BootVolume() {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  __OsSetOsInitilized();
  if (!OsDispatch(DLL_CREATE, 0, 0, nullptr)) return false;
  if (OsCreateTaskEx("BenchMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr) ==
      INVALID_HOBJ)
    return false;
  if (!MemDispatch(DLL_CREATE, 0, 0, nullptr) || !OemMemMapInit()) return false;
  hostnand::NandGeometry g;
  if (!hostnand::GeometryForDeviceCode(0xF1, &g)) return false;
  gChip = std::make_unique<hostnand::NandChip>(g);
  gChip->SetLogging(false);
  hostnand::NandSetBoardChip(gChip.get());
  INT32 r = BML_Init();
  if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED) return false;
  QUORINPartI p;
  std::memset(&p, 0xFF, sizeof(p));
  std::memcpy(p.aSig, "QRNPARTI", 8);
  p.nVer = 0x11000;
  p.nNumOfPartEntry = 0;
  p.stPEntry[p.nNumOfPartEntry++] = {0, 0x22, 0, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {3, 0x02, 2, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {8, 0x01, 4, 400};
  if (BML_Format(0, &p, BML_INIT_FORMAT) != BML_SUCCESS || BML_Open(0) != BML_SUCCESS ||
      kelda4_pdev_nand_quorin_stl_format() != 0)
    return false;
  int vol = -1;
  return OemFmKelda4Register() && FmDispatch(DLL_CREATE, 0, 0, nullptr) &&
         FmFormatVolume(FM_FS_KELDA4, FM_PARTITION_KELDA4_A) &&
         FmMountVolume("/", "/a", FM_FS_KELDA4, FM_PARTITION_KELDA4_A, &vol) &&
         FmCreateDir("/DB2") && _Db2MgrBindPlatform();
}

// One database on either side, behind the same few calls.
struct Db {
  virtual ~Db() = default;
  virtual bool Exec(const char* sql) = 0;
  virtual bool Commit() = 0;
  virtual int Count(const char* match) = 0;  // rows of a full-text query
  // The note table's rows in id order: an FNV-1a hash of the id, title and
  // body of the first n rows, for every n.
  virtual std::vector<uint64_t> Digest() = 0;
};

// What Digest reads: each row as one text, in id order.
const char* const kRowsSql = "SELECT id || '|' || title || '|' || body FROM note ORDER BY id";

struct RowHash {
  uint64_t h = 0xCBF29CE484222325ull;
  std::vector<uint64_t> prefixes;
  void Add(const char* row) {
    for (const char* c = row; c != nullptr && *c != 0; ++c)
      h = (h ^ (uint8_t)*c) * 0x100000001B3ull;
    h = (h ^ 0xFF) * 0x100000001B3ull;
    prefixes.push_back(h);
  }
};

struct FatDb : Db {
  iSQL* db = nullptr;
  explicit FatDb(const char* path) {
    FmRemoveFile(path);
    db = iSQL_Connect(path, nullptr);
  }
  ~FatDb() override { iSQL_Disconnect(db); }
  bool Exec(const char* sql) override { return db && iSQL_Exec(db, sql) == DBKIT_OK; }
  bool Commit() override { return DB_Commit(db) == DBKIT_OK; }
  int Count(const char* match) override {
    iSQL_STMT* st =
        iSQL_Prepare(db, "SELECT count(*) FROM note_fts WHERE note_fts MATCH ?1", nullptr);
    if (st == nullptr) return -1;
    iSQL_BindText(st, 1, match, -1);
    int n = iSQL_Step(st) == DBKIT_ROW ? (int)iSQL_ColumnInt64(st, 0) : -1;
    iSQL_Finalize(st);
    DB_Commit(db);
    return n;
  }
  std::vector<uint64_t> Digest() override {
    RowHash r;
    iSQL_STMT* st = iSQL_Prepare(db, kRowsSql, nullptr);
    if (st == nullptr) return {};
    while (iSQL_Step(st) == DBKIT_ROW) r.Add(iSQL_ColumnText(st, 0));
    iSQL_Finalize(st);
    DB_Commit(db);
    return r.prefixes;
  }
};

// The peer's database lives in a folder of its own on tmpfs, made for this
// object and removed with it, so two runs at once never share a file.
struct ShmDb : Db {
  sqlite3* db = nullptr;
  std::string dir, path;
  ShmDb() {
    char name[] = "/dev/shm/db2bench-XXXXXX";
    if (mkdtemp(name) == nullptr) {
      std::perror("db2 bench: no scratch folder on /dev/shm");
      std::exit(1);
    }
    dir = name;
    path = dir + "/bench.db";
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA temp_store=MEMORY",
                 nullptr, nullptr, nullptr);
  }
  ~ShmDb() override {
    sqlite3_close(db);
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
    rmdir(dir.c_str());
  }
  bool Exec(const char* sql) override {
    if (sqlite3_get_autocommit(db)) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  bool Commit() override {
    return sqlite3_get_autocommit(db) ||
           sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  int Count(const char* match) override {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM note_fts WHERE note_fts MATCH ?1", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, match, -1, SQLITE_TRANSIENT);
    int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
  }
  std::vector<uint64_t> Digest() override {
    RowHash r;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kRowsSql, -1, &st, nullptr) != SQLITE_OK) return {};
    while (sqlite3_step(st) == SQLITE_ROW)
      r.Add(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return r.prefixes;
  }
};

// The rows the first run of a benchmark left, by benchmark: every later
// run (the other side's, a repetition) compares its rows with them, over
// the rows both wrote.
std::map<std::string, std::vector<uint64_t>> gRowsOf;

void CheckRows(benchmark::State& state, const char* bench, Db& db) {
  const std::vector<uint64_t> rows = db.Digest();
  auto [it, first] = gRowsOf.emplace(bench, rows);
  const size_t both = std::min(rows.size(), it->second.size());
  if (both == 0 || (!first && rows[both - 1] != it->second[both - 1])) {
    std::fprintf(stderr, "db2bench: %s: the rows differ from the first run's (%zu rows, %zu)\n",
                 bench, rows.size(), it->second.size());
    state.SkipWithError("the two sides' rows differ");
  }
}

std::unique_ptr<Db> Open(bool fat) {
  if (fat) return std::make_unique<FatDb>("/DB2/bench.db");
  return std::make_unique<ShmDb>();
}

const char* Side(bool fat) { return fat ? "fat" : "tmpfs"; }

void Insert(Db& db, int i) {
  char sql[160];
  std::snprintf(
      sql, sizeof sql,
      "INSERT INTO note(title, body) VALUES ('title %d', 'body text of note %d with words')", i, i);
  db.Exec(sql);
}

void BM_Insert1000InOneTransaction(benchmark::State& state) {
  const bool fat = state.range(0) == 1;
  state.SetLabel(Side(fat));
  if (fat && !gUp) return state.SkipWithError("no volume");
  auto db = Open(fat);
  for (auto _ : state) {
    state.PauseTiming();
    db->Exec("DROP TABLE IF EXISTS note");
    db->Exec("CREATE TABLE note(id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
    db->Commit();
    state.ResumeTiming();
    for (int i = 0; i < 1000; i++) Insert(*db, i);
    if (!db->Commit()) state.SkipWithError("commit failed");
  }
  CheckRows(state, "Insert1000InOneTransaction", *db);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Insert1000InOneTransaction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InsertOneRowPerTransaction(benchmark::State& state) {
  const bool fat = state.range(0) == 1;
  state.SetLabel(Side(fat));
  if (fat && !gUp) return state.SkipWithError("no volume");
  auto db = Open(fat);
  db->Exec("CREATE TABLE note(id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
  db->Commit();
  int n = 0;
  for (auto _ : state) {
    Insert(*db, n++);
    if (!db->Commit()) state.SkipWithError("commit failed");
  }
  CheckRows(state, "InsertOneRowPerTransaction", *db);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertOneRowPerTransaction)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FullTextQuery(benchmark::State& state) {
  const bool fat = state.range(0) == 1;
  state.SetLabel(Side(fat));
  if (fat && !gUp) return state.SkipWithError("no volume");
  auto db = Open(fat);
  db->Exec("CREATE TABLE note(id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
  db->Exec(
      "CREATE VIRTUAL TABLE note_fts USING fts5(title, body, content='note', content_rowid='id')");
  db->Exec(
      "CREATE TRIGGER note_ai AFTER INSERT ON note BEGIN INSERT INTO note_fts(rowid, title, "
      "body) VALUES (new.id, new.title, new.body); END");
  for (int i = 0; i < 2000; i++) Insert(*db, i);
  db->Commit();
  for (auto _ : state) {
    int n = db->Count("\"note\" \"17\"");
    if (n != 1) state.SkipWithError("wrong hit count");
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FullTextQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int gArgc;
char** gArgv;

void BenchTask(unsigned long, void*) {
  gUp = BootVolume();
  if (!gUp) std::fprintf(stderr, "db2bench: the FAT volume did not come up\n");
  benchmark::Initialize(&gArgc, gArgv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  gArgc = argc;
  gArgv = argv;
  KnConfig cfg;
  KnRun(cfg, BenchTask, 0, nullptr, 100);
  return gUp ? 0 : 1;
}
