// The main task's database steps: a first boot builds the phone database
// with its version record and leaves the "current" marker; with that marker
// the databases are neither checked nor rebuilt; a build interrupted before
// (its in-progress marker left) is thrown away and built again. A new build
// is packed into the factory copy (opened by the unzip and sqlite3
// programs), keeps the power-on animation off its screen and waits for the
// animation to end before its last screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DevPhoneStatus.h"
#include "HostTools.h"
#include "OsAL.h"
#include "StTestSupport.h"
#include "cmpsvc/CmpSvc.h"
#include "dbkit/Db2Sql.h"
#include "efts_api.h"
#include "paged/StartOrderServices.h"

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
  capture::ExpectReports(ASSERTION_CHECK, "FmMountVolume(\"/System\"");
  capture::ExpectReports(ASSERTION_CHECK, "DllExecute(did)");
  harness::ExpectHeapBlocksLeft();
  KnStopReason r = RunBoot([] {
    BootToMainLoop();
    EXPECT_EQ(169, gDb2SchemaVersion);
    EXPECT_TRUE(Exists("/Debug/DbUpdateLog.sys"));
    EXPECT_FALSE(Exists("/Debug/DbCreateLog.sys"));
    EXPECT_TRUE(Exists("/DB2/phonedb_data"));
    EXPECT_EQ(169, RecordedVersion());
    // The paged services built their tables and updated theirs, in order.
    std::vector<std::string> dbCalls;
    for (const std::string& c : StartOrderPagedCalls())
      if (c.find("Dispatch") == std::string::npos && c.rfind("Rb", 0) != 0 &&
          c != "BrCoreSetupTables")
        dbCalls.push_back(c);
    EXPECT_EQ(dbCalls, (std::vector<std::string>{"BrSvcCreateTable", "MsgSvcMsgMgrInitDB",
                                                 "KJxSvcCreateTable", "MMSvcDBInit",
                                                 "KJxSvcUpdateDB", "MMSvcLoaderFSSync"}));
    // The SQL layer and the full-text engine are up: the index catalogue
    // is there and holds nothing never built.
    EXPECT_EQ(0, Db2QueryRecordCount("select count(*) from sysirs_indexes"));
    Db2Commit();

    // Current databases: neither checked nor rebuilt.
    EXPECT_TRUE(WriteFile("/DB2/keep.bin", "kept"));
    EXPECT_TRUE(__OemBmPreInitDbSchema());
    EXPECT_EQ("kept", ReadFile("/DB2/keep.bin"));

    // An interrupted build: the folder is emptied and built again.
    EXPECT_TRUE(Db2Dispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_TRUE(FmRemoveFile("/Debug/DbUpdateLog.sys"));
    EXPECT_TRUE(WriteFile("/Debug/DbCreateLog.sys", ""));
    EXPECT_FALSE(__OemBmCheckDbVersion());
    EXPECT_TRUE(__OemBmPreInitDbSchema());
    EXPECT_EQ("<absent>", ReadFile("/DB2/keep.bin"));
    EXPECT_FALSE(Exists("/Debug/DbCreateLog.sys"));
    EXPECT_TRUE(Db2Dispatch(DLL_CREATE, 0, 0, nullptr));
    EXPECT_EQ(169, RecordedVersion());
    // A database of another version is rebuilt.
    EXPECT_EQ(1, Db2Query("update %s set version = 170", DB2_VERSION_TABLE));
    EXPECT_TRUE(Db2Commit());
    EXPECT_FALSE(__OemBmCheckDbVersion());
    EXPECT_EQ(169, RecordedVersion());  // the check wrote the expected version
    // The post-upgrade update runs once its flag is there.
    EXPECT_TRUE(FmCreateDir("/User/Widget"));
    EXPECT_TRUE(WriteFile("/Debug/PfsFlag.txt", "1"));
    StartOrderPagedReset();
    EXPECT_TRUE(__OemBmPFSUpdateDB());
    EXPECT_EQ(StartOrderPagedCalls(),
              (std::vector<std::string>{"MMSvcLoaderFSSync", "KJxSvcPFSDBUpdate",
                                        "SettingSvcCustDataConfigInstallCustomerAtSWUpgrade"}));
    EXPECT_FALSE(Exists("/Debug/PfsFlag.txt"));
    EXPECT_TRUE(Exists("/User/Widget/PFS_flag.txt"));
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_TRUE(Logged("OrvelTask: DB2 schema checked."));
  EXPECT_TRUE(Logged("OrvelTask: Db2Mgr created."));
  EXPECT_TRUE(Logged("OrvelTask: DB updated."));
}

namespace {

// The power-on animation's boot bit, cleared from interrupt context at a
// set time; the database-update-screen flag is sampled then.
BOOL gScreenFlagWhileWaiting = FALSE;
void AnimationEnds(void*) {
  gScreenFlagWhileWaiting = DbUpdateScreenShown();
  PhsResetBootStatus(PHS_BOOT_STATUS_STARTUPANI);
}

}  // namespace

TEST(StDatabase, NewBuildIsPackedForTheFactoryAndWaitsForTheAnimation) {
  MakeBoardNand({});
  InstallMainVolumeStandIn();
  capture::ExpectReports(ASSERTION_ASSERT, "/SystemQVX");
  capture::ExpectReports(ASSERTION_CHECK, "FmMountVolume(\"/System\"");
  capture::ExpectReports(ASSERTION_CHECK, "DllExecute(did)");
  harness::ExpectHeapBlocksLeft();
  std::string archive, packedDb;
  KnTick asked = 0, returned = 0, animationEnd = 0;
  KnStopReason r = RunBoot([&] {
    BootToMainLoop();
    EXPECT_FALSE(DbUpdateScreenShown());
    // The full-text launch of the update step started the index task.
    EXPECT_NE(INVALID_HOBJ, OsGetTaskByName(EFTS_INDEX_TASK_NAME));
    // The first boot's build left its factory copy: the database folder
    // as it was when the build ended.
    archive = ReadFile("/Debug/FfsDB2/DB2.sys");
    EXPECT_NE("<absent>", archive);
    EXPECT_TRUE(CmpZlibUnzip("/Debug/FfsDB2/DB2.sys", "/User/Ffs"));
    packedDb = ReadFile("/User/Ffs/phonedb_data");

    // A rebuild while the power-on animation runs: the flag is up all
    // along, the last screen waits for the animation's end, and the copy's
    // folder holds the new copy only.
    EXPECT_TRUE(Db2Dispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(INVALID_HOBJ, OsGetTaskByName(EFTS_INDEX_TASK_NAME));  // ended with the layer
    EXPECT_TRUE(FmRemoveFile("/Debug/DbUpdateLog.sys"));
    EXPECT_TRUE(WriteFile("/Debug/DbCreateLog.sys", ""));  // an interrupted build
    EXPECT_TRUE(WriteFile("/Debug/FfsDB2/stale.bin", "old"));
    PhsSetBootStatus(PHS_BOOT_STATUS_STARTUPANI);
    asked = KnGetTicks();
    animationEnd = asked + 5 * 1024;
    KnInject(animationEnd, AnimationEnds, nullptr);
    EXPECT_TRUE(__OemBmPreInitDbSchema());
    returned = KnGetTicks();
    EXPECT_FALSE(DbUpdateScreenShown());
    EXPECT_EQ("<absent>", ReadFile("/Debug/FfsDB2/stale.bin"));
    EXPECT_NE("<absent>", ReadFile("/Debug/FfsDB2/DB2.sys"));
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_TRUE(gScreenFlagWhileWaiting);
  // Polled once a second after the animation's end, then 500 ms on the last
  // screen.
  EXPECT_GE(returned, animationEnd + 512);
  EXPECT_LE(returned, animationEnd + 1024 + 512 + 64);

  // The copy, judged from outside: a sound archive holding the database,
  // which the sqlite3 program opens with the version record.
  hosttools::TempDir tmp("ffsdb2");
  {
    std::ofstream f(tmp.Path("DB2.sys"), std::ios::binary);
    f << archive;
    std::ofstream d(tmp.Path("phonedb_data"), std::ios::binary);
    d << packedDb;
  }
  hosttools::CmdResult t = hosttools::RunCmd("unzip -tq " + tmp.Path("DB2.sys"));
  EXPECT_EQ(0, t.status) << t.out;
  hosttools::CmdResult p = hosttools::RunCmd("unzip -p " + tmp.Path("DB2.sys") + " phonedb_data");
  EXPECT_EQ(0, p.status);
  EXPECT_TRUE(p.out == packedDb) << "unzip and the reader give other bytes";
  hosttools::CmdResult q = hosttools::RunCmd("sqlite3 " + tmp.Path("phonedb_data") +
                                             " 'PRAGMA integrity_check; select version from " +
                                             std::string(DB2_VERSION_TABLE) + ";'");
  EXPECT_EQ(0, q.status) << q.out;
  EXPECT_EQ("ok\n169\n", q.out);
  // The build made the tables of the services in the image: the unified
  // log's and the contacts' (the version and full-text tables beside them).
  hosttools::CmdResult tables = hosttools::RunCmd(
      "sqlite3 " + tmp.Path("phonedb_data") +
      " \"select name from sqlite_master where type = 'table' and name not like 'sys%' order by "
      "name;\"");
  EXPECT_EQ(0, tables.status) << tables.out;
  EXPECT_EQ(
      "UlogDistinctDbTable\nUlogDuplDbTable\ncontact\nfdn_contact\ngroups\nidx_contact\nidx_"
      "groups\n"
      "phoneline\nspeeddial\n",
      tables.out);
}
