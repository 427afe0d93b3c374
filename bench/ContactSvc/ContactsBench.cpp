// The contacts service against the sqlite3 library doing the same work.
//
// Ours: the contacts service on the main FAT volume (the contacts tests'
// environment: platform, volume over the NAND chip model, registry, the
// database kit over the storage port) with 1,000 contacts and with 2,000,
// the most the phone's side of the book holds (CT_RECORD_CNT_MAX), each a
// name and two numbers:
// - inserting them (one CtDbCtAddOnlyPhoneSide a contact, as a phone adds
//   them one at a time),
// - loading the list sorted by name (CtDbCtGetSortedNameList),
// - the partial-number search (CtGetSearchedNumberInfoSet, four digits),
// - the name search (CtGetSameNameCnt, then CtGetSearchedNameInfoSet).
// The peer: the sqlite3 library running, on a database file of the same
// schema on tmpfs, exactly the statements the service gave the engine for
// the same work (caught once, untimed, through the engine's statement
// trace, with their values bound in), every row read to its last column.
// The kit's three SQL functions (substring, uppercase, DATE_FORMAT) are
// given to the peer's connection with the same meaning, should a statement
// use them.
//
// A read is one operation from a closed transaction to a closed one: the
// service's statements and then the caller's commit of the transaction the
// service left open (the kit's connection stays inside a transaction once
// it ran a statement), so each caught list opens as many transactions as
// it closes and replays again and again on the peer. A figure of a read is
// the mean of kReadIterations such operations, after one untimed operation
// that brings both sides' page caches to the same warm state; an insert
// figure is one run of all the inserts into an empty book (manual time).
// After each insert run the two sides' books are compared: every table of
// the peer's file (the contact tables) is read on both sides, ours through
// the service's own connection, each row's columns as text, and an insert
// run whose rows are not the other side's fails.
// --benchmark_repetitions and --benchmark_enable_random_interleaving give
// medians with ours and the peer interleaved; the ratios ours / sqlite3 are
// printed at the end.
//
// The volume holds the factory settings folder, as the phone's flash image
// does (the service keeps the number of digits to compare there).
//
// The book of phone contacts holds at most CT_RECORD_CNT_MAX (2,000) by
// the system's own bound (the ids of the "contact" serial run from 0 to
// 1,999), so no larger book, 5,000 or 10,000 for instance, is measured;
// the output says so.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "CtTestEnv.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "dbkit/Db2Sql.h"
#include "dbkit/DbKit.h"

namespace {

using Clock = std::chrono::steady_clock;
using Statements = std::vector<std::string>;

// ---- The engine's statement trace ---------------------------------------------------------
bool gCapture = false;
Statements gCaught;

int Trace(unsigned type, void*, void* p, void* x) {
  if (!gCapture || type != SQLITE_TRACE_STMT) return 0;
  const char* text = static_cast<const char*>(x);
  if (text != nullptr && std::strncmp(text, "--", 2) == 0) return 0;  // inside a trigger
  char* e = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
  if (e != nullptr) {
    gCaught.emplace_back(e);
    sqlite3_free(e);
  }
  return 0;
}

// Every connection opened in this process reports its statements.
int TraceEveryConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, Trace, nullptr);
  return SQLITE_OK;
}

Statements Catch(const std::function<void()>& work) {
  gCaught.clear();
  gCapture = true;
  work();
  gCapture = false;
  Statements s;
  s.swap(gCaught);
  return s;
}

// ---- The peer -------------------------------------------------------------------------------
std::string gScratch;

// The kit's functions, as the kit gives them: substring(text, start[, n])
// from 1, uppercase(text) in ASCII, DATE_FORMAT(date, format) as the text.
void PeerSubstring(sqlite3_context* c, int n, sqlite3_value** v) {
  const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
  if (s == nullptr) return sqlite3_result_null(c);
  const int len = (int)std::strlen(s);
  int start = n > 1 ? sqlite3_value_int(v[1]) : 1;
  if (start < 1) start = 1;
  int count = n > 2 ? sqlite3_value_int(v[2]) : len;
  if (start - 1 >= len || count <= 0) return sqlite3_result_text(c, "", 0, SQLITE_STATIC);
  if (count > len - (start - 1)) count = len - (start - 1);
  sqlite3_result_text(c, s + start - 1, count, SQLITE_TRANSIENT);
}
void PeerUppercase(sqlite3_context* c, int, sqlite3_value** v) {
  const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
  if (s == nullptr) return sqlite3_result_null(c);
  std::string u(s);
  for (char& ch : u)
    if (ch >= 'a' && ch <= 'z') ch = (char)(ch - 'a' + 'A');
  sqlite3_result_text(c, u.c_str(), (int)u.size(), SQLITE_TRANSIENT);
}
void PeerDateFormat(sqlite3_context* c, int, sqlite3_value** v) { sqlite3_result_value(c, v[0]); }

sqlite3* OpenPeer(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return nullptr;
  sqlite3_create_function(db, "substring", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                          PeerSubstring, nullptr, nullptr);
  sqlite3_create_function(db, "uppercase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                          PeerUppercase, nullptr, nullptr);
  sqlite3_create_function(db, "DATE_FORMAT", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                          PeerDateFormat, nullptr, nullptr);
  return db;
}

// The first statement of a replay the peer refuses is shown.
bool gShowRefused = true;

// Whether the statements open as many transactions as they close, never
// one inside another: a list the peer can replay any number of times.
bool Balanced(const Statements& statements) {
  int open = 0;
  for (std::string sql : statements) {
    while (!sql.empty() && (sql.back() == ';' || sql.back() == ' ')) sql.pop_back();
    for (char& ch : sql)
      if (ch >= 'a' && ch <= 'z') ch = (char)(ch - 'a' + 'A');
    if (sql == "BEGIN" || sql.rfind("BEGIN ", 0) == 0) {
      if (open++ != 0) return false;
    } else if (sql == "COMMIT" || sql == "END" || sql == "ROLLBACK") {
      if (open-- != 1) return false;
    }
  }
  return open == 0;
}

// Runs the statements, reading every row to its last column; the number
// of statements the peer's engine refused.
int Replay(sqlite3* db, const Statements& statements) {
  int refused = 0;
  for (const std::string& sql : statements) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), (int)sql.size(), &st, nullptr) != SQLITE_OK) {
      if (refused++ == 0 && gShowRefused)
        std::fprintf(stderr, "peer refused: %s (%s)\n", sql.c_str(), sqlite3_errmsg(db));
      continue;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const int n = sqlite3_column_count(st);
      for (int i = 0; i < n; i++) benchmark::DoNotOptimize(sqlite3_column_text(st, i));
    }
    if (rc != SQLITE_DONE && refused++ == 0 && gShowRefused)
      std::fprintf(stderr, "peer failed: %s (%s)\n", sql.c_str(), sqlite3_errmsg(db));
    sqlite3_finalize(st);
  }
  return refused;
}

// ---- The books compared -----------------------------------------------------------------------
// Each table's rows, each row its columns as text joined, sorted: a table
// by name. The kit's catalogue table "sysdb_log" is left out: it counts
// every commit the file has seen since it was made (the deletes before an
// insert run among them), not the book.
using Book = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> PeerTables(sqlite3* db) {
  std::vector<std::string> names;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                     "'sqlite_%' AND name <> 'sysdb_log' ORDER BY name",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return names;
}

std::string RowsSql(const std::string& table) { return "SELECT * FROM \"" + table + "\""; }

Book PeerBook(sqlite3* db) {
  Book book;
  for (const std::string& t : PeerTables(db)) {
    std::vector<std::string>& rows = book[t];
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, RowsSql(t).c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(st); i++) {
        const unsigned char* v = sqlite3_column_text(st, i);
        row += v != nullptr ? reinterpret_cast<const char*>(v) : "<null>";
        row += '|';
      }
      rows.push_back(row);
    }
    sqlite3_finalize(st);
    std::sort(rows.begin(), rows.end());
  }
  return book;
}

// The same tables through the service's connection.
Book OursBook(const std::vector<std::string>& tables) {
  Book book;
  iSQL* db = Db2GetHandle();
  for (const std::string& t : tables) {
    std::vector<std::string>& rows = book[t];
    iSQL_STMT* st = db != nullptr ? iSQL_Prepare(db, RowsSql(t).c_str(), nullptr) : nullptr;
    if (st == nullptr) continue;
    while (iSQL_Step(st) == DBKIT_ROW) {
      std::string row;
      for (int i = 0; i < iSQL_ColumnCount(st); i++) {
        const char* v = iSQL_ColumnText(st, i);
        row += v != nullptr ? v : "<null>";
        row += '|';
      }
      rows.push_back(row);
    }
    iSQL_Finalize(st);
    std::sort(rows.begin(), rows.end());
  }
  Db2Commit();
  return book;
}

// The tables of the peer's schema, and each side's book after its last
// insert run, by size: the second side to finish compares.
std::vector<std::string> gTables;
std::map<int, Book> gOursBook, gPeerBook;

bool BooksDiffer(int n) {
  auto ours = gOursBook.find(n), peer = gPeerBook.find(n);
  if (ours == gOursBook.end() || peer == gPeerBook.end()) return false;
  if (ours->second == peer->second) return false;
  for (const auto& [table, rows] : peer->second)
    if (ours->second[table] != rows)
      std::fprintf(stderr, "contacts bench: table %s: %zu rows ours, %zu the peer's, not alike\n",
                   table.c_str(), ours->second[table].size(), rows.size());
  return true;
}

// ---- The work -------------------------------------------------------------------------------
constexpr int kSizes[] = {1000, CT_RECORD_CNT_MAX};
const char* const kFirst[] = {"Anna", "Ben", "Chloe", "David", "Emma", "Felix", "Grace", "Hugo"};
const char* const kLast[] = {"Smith", "Jones", "Brown", "Taylor", "Wilson", "Evans", "Walker"};

std::string NameOf(int i) {
  return std::string(kFirst[(i * 7) % 8]) + " " + kLast[(i * 5) % 7] + " " +
         std::to_string((i * 7919) % 100000);
}

bool AddContact(int i) {
  char mobile[32], home[32];
  std::snprintf(mobile, sizeof mobile, "0107%07d", (i * 7919) % 10000000);
  std::snprintf(home, sizeof home, "0201%07d", i);
  const std::string name = NameOf(i);
  CtRecord r = cttest::Phone(name.c_str(), {mobile, home});
  return CtDbCtAddOnlyPhoneSide(&r) != FALSE;
}

bool DeleteAll() { return CtDbCtDeleteAll(VIEW_IN_PHONE) != FALSE; }

bool FillTo(int n) {
  if (CtDbCtGetCnt(VIEW_IN_PHONE) == n) return true;
  if (!DeleteAll()) return false;
  for (int i = 0; i < n; i++)
    if (!AddContact(i)) return false;
  return true;
}

std::vector<CtSortedInfo> gSorted(CT_RECORD_CNT_MAX + 1);
bool LoadSorted() {
  return CtDbCtGetSortedNameList(VIEW_IN_PHONE, CT_LIST_SORTY_BY_DISPLAYNAME, gSorted.data()) > 0;
}

bool PartialNumber() {
  int count = 0;
  CtSearchedNumberInfo* hits = CtGetSearchedNumberInfoSet("7919", &count);
  if (hits == nullptr) return false;
  MemFree(hits);
  return true;
}

// The caller's commit that closes the transaction a read leaves open
// (nothing reaches the engine when none is open).
void CloseTransaction() { Db2Commit(); }

bool NameSearch(int n) {
  const std::string name = NameOf(n / 2);
  const int count = CtGetSameNameCnt(name.c_str(), CT_SEARCH_FULL_NAME);
  Db2ClearRow();
  Db2Commit();
  if (count <= 0) return false;
  std::vector<CtRecord> recs((size_t)count + 1);
  std::memset(recs.data(), 0, recs.size() * sizeof(CtRecord));
  return CtGetSearchedNameInfoSet(name.c_str(), CT_SEARCH_FULL_NAME, recs.data()) != FALSE;
}

// What the service gave the engine, per size.
struct Caught {
  Statements insert, sorted, partial, byName;
};
Statements gSchema;
std::map<int, Caught> gWork;
int gPeerRefused = 0;

// The peer's database file holding the schema and n contacts.
std::string PeerWithContacts(int n) {
  const std::string path = gScratch + "/peer" + std::to_string(n) + ".db";
  if (access(path.c_str(), F_OK) == 0) return path;
  sqlite3* db = OpenPeer(path);
  gPeerRefused += Replay(db, gSchema);
  gPeerRefused += Replay(db, gWork[n].insert);
  sqlite3_close(db);
  return path;
}

void BM_OursInsert(benchmark::State& state) {
  const int n = (int)state.range(0);
  for (auto _ : state) {
    if (!DeleteAll()) return state.SkipWithError("the contacts could not be deleted");
    const auto t0 = Clock::now();
    bool ok = true;
    for (int i = 0; i < n && ok; i++) ok = AddContact(i);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    if (!ok) return state.SkipWithError("the service failed");
  }
  gOursBook[n] = OursBook(gTables);
  if (BooksDiffer(n)) state.SkipWithError("the book differs from the peer's");
}

// One read operation of ours, closed as the caught statements close it.
template <typename Fn>
bool ReadOnce(Fn fn) {
  const bool ok = fn();
  CloseTransaction();
  return ok;
}

template <typename Fn>
void TimeOursRead(benchmark::State& state, int n, Fn fn) {
  if (!FillTo(n)) return state.SkipWithError("the contacts could not be made");
  CloseTransaction();
  if (!ReadOnce(fn)) return state.SkipWithError("the service failed");
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool ok = ReadOnce(fn);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    if (!ok) return state.SkipWithError("the service failed");
  }
}

void BM_OursLoadSorted(benchmark::State& state) {
  TimeOursRead(state, (int)state.range(0), LoadSorted);
}
void BM_OursPartialNumber(benchmark::State& state) {
  TimeOursRead(state, (int)state.range(0), PartialNumber);
}
void BM_OursNameSearch(benchmark::State& state) {
  const int n = (int)state.range(0);
  TimeOursRead(state, n, [n] { return NameSearch(n); });
}

// The peer: a fresh file with the schema for the inserts, the file with
// the contacts for the reads.
void BM_PeerInsert(benchmark::State& state) {
  const int n = (int)state.range(0);
  const std::string path = gScratch + "/insert.db";
  for (auto _ : state) {
    unlink(path.c_str());
    sqlite3* db = OpenPeer(path);
    gPeerRefused += Replay(db, gSchema);
    const auto t0 = Clock::now();
    gPeerRefused += Replay(db, gWork[n].insert);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    gPeerBook[n] = PeerBook(db);
    sqlite3_close(db);
  }
  if (BooksDiffer(n)) state.SkipWithError("the book differs from ours");
}

template <Statements Caught::*kWhich>
void BM_PeerRead(benchmark::State& state) {
  const int n = (int)state.range(0);
  sqlite3* db = OpenPeer(PeerWithContacts(n));
  const Statements& work = gWork[n].*kWhich;
  if (const int refused = Replay(db, work); refused != 0) {
    gPeerRefused += refused;
    sqlite3_close(db);
    return state.SkipWithError("the peer refused a statement");
  }
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const int refused = Replay(db, work);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    if (refused != 0) {
      gPeerRefused += refused;
      state.SkipWithError("the peer refused a statement");
      break;
    }
  }
  sqlite3_close(db);
}

// A read takes about a millisecond: this many of them make one figure, so
// that the scheduler's and the caches' noise averages out within it.
constexpr int kReadIterations = 200;

struct Op {
  const char* name;
  int iterations;
};
const Op kOps[] = {{"Insert", 1},
                   {"LoadSorted", kReadIterations},
                   {"PartialNumber", kReadIterations},
                   {"NameSearch", kReadIterations}};

void Register() {
  auto args = [](benchmark::internal::Benchmark* b, int iterations) {
    for (int n : kSizes) b->Arg(n);
    b->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
  };
  args(benchmark::RegisterBenchmark("Ours/Insert", BM_OursInsert), 1);
  args(benchmark::RegisterBenchmark("Sqlite3/Insert", BM_PeerInsert), 1);
  args(benchmark::RegisterBenchmark("Ours/LoadSorted", BM_OursLoadSorted), kReadIterations);
  args(benchmark::RegisterBenchmark("Sqlite3/LoadSorted", BM_PeerRead<&Caught::sorted>),
       kReadIterations);
  args(benchmark::RegisterBenchmark("Ours/PartialNumber", BM_OursPartialNumber), kReadIterations);
  args(benchmark::RegisterBenchmark("Sqlite3/PartialNumber", BM_PeerRead<&Caught::partial>),
       kReadIterations);
  args(benchmark::RegisterBenchmark("Ours/NameSearch", BM_OursNameSearch), kReadIterations);
  args(benchmark::RegisterBenchmark("Sqlite3/NameSearch", BM_PeerRead<&Caught::byName>),
       kReadIterations);
}

FigureReporter* gReporter = nullptr;
bool gRan = false;

void Body() {
  // The schema as the environment made it: the contact tables and the
  // kit's own set-up, caught from the start of the run.
  gCapture = false;
  gSchema.swap(gCaught);
  _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, 0);
  // The factory settings folder the phone's flash image has: without it
  // every match key of a number would try, and fail, to load and create
  // the factory copy of the settings to learn the digits to compare.
  cttest::MakeFactorySettingsFolder();
  {
    const std::string path = gScratch + "/schema.db";
    sqlite3* db = OpenPeer(path);
    gShowRefused = false;
    Replay(db, gSchema);
    gShowRefused = true;
    gTables = PeerTables(db);
    sqlite3_close(db);
    unlink(path.c_str());
    std::string names;
    for (const std::string& t : gTables) names += " " + t;
    std::printf("tables compared after the inserts:%s\n", names.c_str());
  }
  for (int n : kSizes) {
    Caught& c = gWork[n];
    if (!DeleteAll()) return;
    bool ok = true;
    const char* failed = nullptr;
    c.insert = Catch([&] {
      for (int i = 0; i < n && ok; i++) ok = AddContact(i);
    });
    if (!ok) failed = "an insert";
    CloseTransaction();
    c.sorted = Catch([&] { ok = ok && ReadOnce(LoadSorted); });
    if (!ok && failed == nullptr) failed = "the sorted list";
    c.partial = Catch([&] { ok = ok && ReadOnce(PartialNumber); });
    if (!ok && failed == nullptr) failed = "the partial-number search";
    c.byName = Catch([&] { ok = ok && ReadOnce([n] { return NameSearch(n); }); });
    if (!ok && failed == nullptr) failed = "the name search";
    if (failed != nullptr) {
      std::fprintf(stderr, "contacts bench: %s failed with %d contacts\n", failed, n);
      return;
    }
    for (const Statements* s : {&c.sorted, &c.partial, &c.byName})
      if (!Balanced(*s)) {
        std::fprintf(stderr,
                     "contacts bench: a read with %d contacts leaves a transaction open or "
                     "opens one inside another\n",
                     n);
        return;
      }
    std::printf(
        "%d contacts: %zu statements to insert, %zu to load sorted, %zu for the partial "
        "number, %zu for the name\n",
        n, c.insert.size(), c.sorted.size(), c.partial.size(), c.byName.size());
  }
  std::fflush(stdout);
  benchmark::RunSpecifiedBenchmarks(gReporter);
  gRan = true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  char dir[] = "/dev/shm/ctbench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  gScratch = dir;
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(TraceEveryConnection));
  gCapture = true;  // the set-up of the environment is the peer's schema
  Register();
  FigureReporter reporter;
  gReporter = &reporter;
  cttest::RunCt(Body);
  std::system(("rm -rf '" + gScratch + "'").c_str());
  if (!gRan) {
    std::fprintf(stderr, "the contacts benchmark did not run\n");
    return 1;
  }
  std::printf(
      "\ntime ours / sqlite3 of one operation, medians of %zu repetitions (a read: the mean of "
      "%d; peer statements refused: %d)\n",
      reporter.Count("Ours/Insert/1000/iterations:1"), kReadIterations, gPeerRefused);
  for (int n : kSizes)
    for (const Op& op : kOps) {
      // Appended, not joined with +: GCC 12 warns of a false overlap there.
      std::string arg = "/";
      arg += std::to_string(n);
      arg += "/iterations:";
      arg += std::to_string(op.iterations);
      const double ours = reporter.Ns(std::string("Ours/") + op.name + arg),
                   peer = reporter.Ns(std::string("Sqlite3/") + op.name + arg);
      if (ours > 0 && peer > 0)
        std::printf("  %-14s %6d contacts: %8.2f ms / %8.2f ms = %.2f\n", op.name, n, ours, peer,
                    ours / peer);
    }
  std::printf(
      "  5000 and 10000 contacts: not measured, above the service's limit of %d contacts "
      "(CT_RECORD_CNT_MAX)\n",
      CT_RECORD_CNT_MAX);
  benchmark::Shutdown();
  return 0;
}
