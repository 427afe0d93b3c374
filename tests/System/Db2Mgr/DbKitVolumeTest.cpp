// The database kit's files on the handset's FAT volume: a database built
// through the kit (over the storage port, the file manager, the FAT
// library and the NAND chip model) passes SQLite's integrity check, holds
// the same rows as the same script run by SQLite on tmpfs, and - copied out
// of the exported volume with mcopy - opens in the sqlite3 program with
// those rows. The cases cover the three ways the port opens files: plain,
// concrete writes (phone data files) and direct I/O (index files).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DbTestEnv.h"
#include "FileMgr.h"
#include "dbkit/DbKit.h"

using namespace dbtest;

namespace {

// A script that spans many pages: inserts, an index, updates, deletes,
// text with quotes and non-ASCII letters, reals and blobs.
std::vector<std::string> Script() {
  std::vector<std::string> s = {
      "CREATE TABLE contact(id INTEGER PRIMARY KEY, name TEXT NOT NULL, phone TEXT, score REAL, "
      "photo BLOB)",
      "CREATE INDEX contact_name ON contact(name)",
  };
  for (int i = 0; i < 1500; i++) {
    std::string name = "Name " + std::to_string(i * 7919 % 1500) + (i % 3 ? " O''Brien" : " Zoë");
    s.push_back("INSERT INTO contact(name, phone, score, photo) VALUES ('" + name + "', '+4930" +
                std::to_string(1000000 + i * 37) + "', " + std::to_string(i) + ".25, x'" +
                std::string(i % 5 ? "0102" : "FFEE00") + "')");
  }
  s.push_back("UPDATE contact SET phone = NULL WHERE id % 11 = 0");
  s.push_back("DELETE FROM contact WHERE id % 13 = 0");
  s.push_back("UPDATE contact SET name = upper(name) WHERE id % 17 = 0");
  return s;
}

const char* kQuery =
    "SELECT id, name, ifnull(phone, '-'), score, hex(photo) FROM contact ORDER BY name, id";

struct VolumeCase {
  const char* label;
  const char* path;
  friend void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.path; }
};

class DbKitVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(DbKitVolume, DatabaseMatchesTmpfsAndTheSqlite3Program) {
  const std::string sqlite3Cli = Tool("sqlite3");
  const std::string mcopy = Tool("mcopy");
  hosttools::TempDir tmp("db2mgr");
  const std::string img = tmp.Path("volume.img");
  std::string kitRows, integrity;
  bool ran = false;
  KnStopReason why = RunDb({}, [&] {
    int err = 0;
    iSQL* db = iSQL_Connect(GetParam().path, &err);
    TASK_ASSERT(ASSERT_NE(nullptr, db) << err);
    int n = 0;
    for (const std::string& st : Script()) {
      TASK_ASSERT(ASSERT_EQ(DBKIT_OK, iSQL_Exec(db, st.c_str())) << st << iSQL_ErrorText(db));
      if (++n % 200 == 0) TASK_ASSERT(ASSERT_EQ(DBKIT_OK, DB_Commit(db)));
    }
    TASK_ASSERT(ASSERT_EQ(DBKIT_OK, DB_Commit(db)));
    kitRows = KitRows(db, kQuery);
    integrity = KitRows(db, "PRAGMA integrity_check");
    EXPECT_EQ(DBKIT_OK, iSQL_Disconnect(db));
    // No journal is left behind after the last commit.
    FmFileAttribute a;
    EXPECT_FALSE(FmGetFileAttributes((std::string(GetParam().path) + "-journal").c_str(), &a));
    EXPECT_TRUE(ExportVolume(img));
    ran = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
  ASSERT_TRUE(ran);
  EXPECT_EQ("ok\n", integrity);

  // The same script by SQLite on tmpfs.
  const std::string shm = "/dev/shm/db2mgr-" + std::to_string(::getpid()) + ".db";
  std::remove(shm.c_str());
  ::sqlite3* ref = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(shm.c_str(), &ref));
  KeepHostTempFilesInMemory(ref);
  sqlite3_exec(ref, "BEGIN", nullptr, nullptr, nullptr);
  for (const std::string& st : Script())
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(ref, st.c_str(), nullptr, nullptr, nullptr)) << st;
  sqlite3_exec(ref, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(ref);
  const std::string tmpfsRows = HostRows(shm, kQuery);
  std::remove(shm.c_str());
  EXPECT_GT(tmpfsRows.size(), 50000u);
  EXPECT_EQ(tmpfsRows, kitRows);

  // Copied out of the volume, the file opens in the sqlite3 program.
  const std::string out = tmp.Path("copy.db");
  hosttools::CmdResult c = hosttools::RunCmd("MTOOLS_SKIP_CHECK=1 " + mcopy + " -n -i " + img +
                                             " ::" + GetParam().path + " " + out);
  ASSERT_EQ(0, c.status) << c.out;
  hosttools::CmdResult check =
      hosttools::RunCmd(sqlite3Cli + " " + out + " 'PRAGMA integrity_check'");
  EXPECT_EQ(0, check.status);
  EXPECT_EQ("ok\n", check.out);
  hosttools::CmdResult rows = hosttools::RunCmd(sqlite3Cli + " " + out + " \"" + kQuery + "\"");
  EXPECT_EQ(0, rows.status);
  EXPECT_EQ(tmpfsRows, rows.out);
  hosttools::CmdResult fsck = hosttools::RunCmd(Tool("fsck.fat") + " -n " + img);
  EXPECT_EQ(0, fsck.status) << fsck.out;
}

INSTANTIATE_TEST_SUITE_P(OpenModes, DbKitVolume,
                         ::testing::Values(VolumeCase{"plain", "/DB2/contacts.db"},
                                           VolumeCase{"concrete", "/DB2/phonedb_data"},
                                           VolumeCase{"directio", "/DB2/phonedb_indx"}),
                         [](const ::testing::TestParamInfo<VolumeCase>& i) {
                           return std::string(i.param.label);
                         });

}  // namespace
