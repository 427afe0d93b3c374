// Power cuts during a committed transaction of the database kit on the FAT
// volume over the NAND chip model. The transaction (inserts, an update and
// a delete) is prepared after the boot; the sweep cuts the power at every
// NAND operation of its commit, each cut in a child process of its own (a
// new boot over the chip image the cut left). The next boot must find a
// database that passes SQLite's integrity check and holds exactly the rows
// before the transaction or exactly the rows after it - and after the
// uncut commit, the rows after it.
//
// The sweep is split into shards (each its own test case, run in parallel
// by CTest); together they cover every operation of the commit.
#include <gtest/gtest.h>

#include <string>

#include "DbTestEnv.h"
#include "PowerCut.h"
#include "dbkit/DbKit.h"

using namespace dbtest;

namespace {

constexpr const char* kDb = "/DB2/phonedb_data";
constexpr int kShards = 8;
const char* const kRows = "SELECT id, name, phone FROM contact ORDER BY id";

iSQL* gDb = nullptr;

std::string Before() {
  std::string s;
  for (int i = 1; i <= 300; i++)
    s += std::to_string(i) + "|person " + std::to_string(i) + "|" + std::to_string(5550000 + i) +
         "\n";
  return s;
}

std::string After() {
  std::string s;
  for (int i = 1; i <= 380; i++) {
    if (i % 10 == 0) continue;  // deleted
    std::string phone = std::to_string(5550000 + i);
    if (i % 7 == 0) phone = "changed " + phone;
    s += std::to_string(i) + "|person " + std::to_string(i) + "|" + phone + "\n";
  }
  return s;
}

// The work of every child runs inside a kernel run of its own.
void InKernel(const std::function<void()>& work) {
  RunInKernel([&] { work(); });
}

bool Insert(iSQL* db, int from, int to) {
  for (int i = from; i <= to; i++) {
    std::string sql = "INSERT INTO contact(id, name, phone) VALUES (" + std::to_string(i) +
                      ", 'person " + std::to_string(i) + "', '" + std::to_string(5550000 + i) +
                      "')";
    if (iSQL_Exec(db, sql.c_str()) != DBKIT_OK) return false;
  }
  return true;
}

// Boots the platform over the board's chip; the file manager, the volume
// and the port keep their blocks for the run (as in RunDb). A failure is
// recorded (and ends the child it runs in).
bool Boot(bool reboot) {
  Env env;
  env.boardChip = true;
  env.reboot = reboot;
  if (!BootPlatform(env)) {
    ADD_FAILURE() << "the platform does not boot over the chip, last error " << std::hex
                  << SysGetLastError();
    return false;
  }
  harness::MarkHeapBaseline();
  return true;
}

void MakeDatabase(hostnand::NandChip&) {
  InKernel([] {
    if (!Boot(false)) return;
    int err = 0;
    iSQL* db = iSQL_Connect(kDb, &err);
    TASK_ASSERT(ASSERT_NE(db, nullptr) << err);
    EXPECT_EQ(DBKIT_OK,
              iSQL_Exec(db, "CREATE TABLE contact(id INTEGER PRIMARY KEY, name TEXT, phone TEXT)"));
    EXPECT_TRUE(Insert(db, 1, 300));
    DB_Commit(db);
    iSQL_Disconnect(db);
  });
}

// Boots over the chip and prepares the transaction (nothing of it is
// written before the commit: it fits the page cache).
void BootAndPrepare(hostnand::NandChip&) {
  gDb = nullptr;
  if (!Boot(true)) return;
  int err = 0;
  gDb = iSQL_Connect(kDb, &err);
  TASK_ASSERT(ASSERT_NE(gDb, nullptr) << err);
  if (!Insert(gDb, 301, 380) ||
      iSQL_Exec(gDb, "UPDATE contact SET phone = 'changed ' || phone WHERE id % 7 = 0") != 0 ||
      iSQL_Exec(gDb, "DELETE FROM contact WHERE id % 10 = 0") != 0) {
    ADD_FAILURE() << "the transaction could not be prepared";
    gDb = nullptr;
  }
}

void Commit(hostnand::NandChip&) {
  if (gDb != nullptr) DB_Commit(gDb);
}

std::string Verify(uint64_t cutAt, const std::string& before, const std::string& after) {
  Env env;
  env.boardChip = true;
  env.reboot = true;
  if (!BootPlatform(env)) return "the volume does not mount";
  harness::MarkHeapBaseline();
  int err = 0;
  iSQL* db = iSQL_Connect(kDb, &err);
  if (db == nullptr) return "the database does not open (" + std::to_string(err) + ")";
  std::string integrity = KitRows(db, "PRAGMA integrity_check");
  std::string rows = KitRows(db, kRows);
  iSQL_Disconnect(db);
  if (integrity != "ok\n") return "integrity check: " + integrity;
  if (cutAt == 0) return rows == after ? "" : "the uncut commit is not there";
  if (rows != before && rows != after) return "rows are neither before nor after the commit";
  return "";
}

powercut::Scenario MakeScenario(const std::string& dir) {
  powercut::Scenario s;
  s.image = dir + "/chip.img";
  s.boot = BootAndPrepare;
  s.operation = Commit;
  const std::string before = Before(), after = After();
  s.verify = [before, after](hostnand::NandChip&, uint64_t cutAt) {
    return Verify(cutAt, before, after);
  };
  s.runner = InKernel;
  return s;
}

class DbPowerCut : public ::testing::TestWithParam<int> {};

TEST_P(DbPowerCut, CommitIsWholeOrAbsentAfterACutAtEveryNandOperation) {
  const std::string dir = powercut::MakeTempDir("db2mgr");
  ASSERT_FALSE(dir.empty());
  hostnand::NandGeometry g;
  ASSERT_TRUE(hostnand::GeometryForDeviceCode(0xF1, &g));
  powercut::Scenario s = MakeScenario(dir);
  ASSERT_TRUE(powercut::PrepareImage(s.image, g, MakeDatabase));
  const uint64_t ops = powercut::CountOperations(s);
  ASSERT_GT(ops, 10u) << "the commit made no NAND operations";
  RecordProperty("nand_operations", static_cast<int>(ops));
  const int shard = GetParam();
  const uint64_t first = ops * (uint64_t)shard / kShards + 1;
  const uint64_t last = ops * (uint64_t)(shard + 1) / kShards;
  // The last shard also runs the commit to its end (lastCut 0).
  powercut::Report r = powercut::SweepPowerCuts(s, first, shard == kShards - 1 ? 0 : last);
  EXPECT_EQ(last - first + 1, r.cutsTried);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
}

INSTANTIATE_TEST_SUITE_P(Shard, DbPowerCut, ::testing::Range(0, kShards));

}  // namespace
