// The main task's database steps: a first boot builds the phone database
// with its version record and leaves the "current" marker; with that marker
// the databases are neither checked nor rebuilt; a build interrupted before
// (its in-progress marker left) is thrown away and built again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "HostTools.h"
#include "OsAL.h"
#include "StTestSupport.h"
#include "dbkit/Db2Sql.h"

using namespace sttest;

namespace {

void BootToMainLoop() {
  orvelInitHeap();
  orvelTaskPreInit();
  orvelMain();
  OsSleep(3000);  // "Orvel" runs its start order and enters the main loop
}

bool Exists(const char* path) { return ReadFile(path) != "<absent>"; }

// The schema version recorded in the phone database, through the SQL layer.
int RecordedVersion() {
  int v = Db2QueryRecordCount("select version from %s", DB2_VERSION_TABLE);
  Db2Commit();
  return v;
}

bool Logged(const std::string& line) {
  for (const std::string& l : BootLog())
    if (l.find(line) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(StDatabase, FirstBootBuildsTheDatabaseAndLaterBootsKeepIt) {
  MakeBoardNand({});
  InstallMainVolumeStandIn();
  // What a boot over the stand-in reports apart from the databases: no
  // image volume, no module loader; its components keep their blocks.
  capture::ExpectReports(ASSERTION_ASSERT, "/SystemQVX");
  capture::ExpectReports(ASSERTION_CHECK, "DllExecute(did)");
  harness::ExpectHeapBlocksLeft();
  KnStopReason r = RunBoot(KN_STOP_UNTIL, [] {
    BootToMainLoop();
    EXPECT_EQ(169, gDb2SchemaVersion);
    EXPECT_TRUE(Exists("/Debug/DbUpdateLog.sys"));
    EXPECT_FALSE(Exists("/Debug/DbCreateLog.sys"));
    EXPECT_TRUE(Exists("/DB2/phonedb_data"));
    EXPECT_EQ(169, RecordedVersion());
    // The SQL layer and the full-text engine are up: the index catalogue
    // is there and holds nothing never built.
    EXPECT_EQ(0, Db2QueryRecordCount("select count(*) from sysirs_indexes"));
    Db2Commit();

    // Current databases: neither checked nor rebuilt.
    EXPECT_TRUE(WriteFile("/DB2/keep.bin", "kept"));
    EXPECT_TRUE(__OemBmPreInitDbSchema());
    EXPECT_EQ("kept", ReadFile("/DB2/keep.bin"));

    // An interrupted build: the folder is emptied and built again.
    EXPECT_TRUE(Db2Dispatch(DLL_DELETE, 0, 0, NULL));
    EXPECT_TRUE(FmRemoveFile("/Debug/DbUpdateLog.sys"));
    EXPECT_TRUE(WriteFile("/Debug/DbCreateLog.sys", ""));
    EXPECT_FALSE(__OemBmCheckDbVersion());
    EXPECT_TRUE(__OemBmPreInitDbSchema());
    EXPECT_EQ("<absent>", ReadFile("/DB2/keep.bin"));
    EXPECT_FALSE(Exists("/Debug/DbCreateLog.sys"));
    EXPECT_TRUE(Db2Dispatch(DLL_CREATE, 0, 0, NULL));
    EXPECT_EQ(169, RecordedVersion());
    // A database of another version is rebuilt.
    EXPECT_EQ(1, Db2Query("update %s set version = 170", DB2_VERSION_TABLE));
    EXPECT_TRUE(Db2Commit());
    EXPECT_FALSE(__OemBmCheckDbVersion());
    EXPECT_EQ(169, RecordedVersion());  // the check wrote the expected version
    // The post-upgrade update runs once its flag is there.
    EXPECT_TRUE(FmCreateDir("/User/Widget"));
    EXPECT_TRUE(WriteFile("/Debug/PfsFlag.txt", "1"));
    EXPECT_TRUE(__OemBmPFSUpdateDB());
    EXPECT_FALSE(Exists("/Debug/PfsFlag.txt"));
    EXPECT_TRUE(Exists("/User/Widget/PFS_flag.txt"));
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_TRUE(Logged("OrvelTask: DB2 schema checked."));
  EXPECT_TRUE(Logged("OrvelTask: Db2Mgr created."));
  EXPECT_TRUE(Logged("OrvelTask: DB updated."));
}
