// Tests of the whole-store open, reached through slot 40 of the function
// table: over the organizer's own seven families, and over seven families
// of the tests' own shape, one per kind, installed after the service.
#include <string>
#include <vector>

#include "OrgTestEnv.h"

namespace {

using namespace orgtest;

struct Families {
  std::vector<std::string> names, creates;
  std::vector<OrgStoreTable> tables;
  explicit Families(int brokenKind) {
    names.resize(7);
    creates.resize(7);
    tables.resize(7, kTestTable);
    for (int k = 0; k < 7; k++) {
      names[(size_t)k] = "OrgOpenTest" + std::to_string(k);
      creates[(size_t)k] = k == brokenKind ? "create tabel broken (x int)"
                                           : "create table " + names[(size_t)k] + " (ts_index int)";
      OrgStoreTable& t = tables[(size_t)k];
      t.name = names[(size_t)k].c_str();
      t.createTable = creates[(size_t)k].c_str();
      t.indexCount = 0;
      t.createIndex = nullptr;
    }
  }
  void Install() {
    for (int k = 0; k < 7; k++) OrgStoreSetFamilyTable((OrgType)k, &tables[(size_t)k]);
  }
};

// Creates the service (which installs the organizer's families), then the
// tests' families when given, and runs slot 40.
void OpenThroughTable(Families* f = nullptr) {
  ShowOrgLines();
  TASK_ASSERT(ASSERT_TRUE(OrgSvcDispatch(DLL_CREATE, 0, 0, nullptr)));
  if (f != nullptr) f->Install();
  OrgSvcFn fn = OrgSvcGetSlot(ORG_SLOT_OrgOpenTable);
  TASK_ASSERT(ASSERT_EQ(reinterpret_cast<OrgSvcFn>(&OrgOpenTable), fn));
  fn();
}

TEST(OrgOpenTableAll, TheOrganizersSevenTablesWithTheirIndexes) {
  RunOrg([]() {
    OpenThroughTable();
    EXPECT_EQ(
        "OrgAnnivAlarmOnIndex\nOrgAnnivMonthKeyIndex\nOrgAnnivTable\nOrgHolidayMonthKeyIndex\n"
        "OrgHolidayTable\nOrgImportantAlarmOnIndex\nOrgImportantMonthKeyIndex\n"
        "OrgImportantTable\nOrgMemoTable\nOrgPrivateAlarmOnIndex\nOrgPrivateMonthKeyIndex\n"
        "OrgPrivateTable\nOrgSchAlarmOnIndex\nOrgSchMonthKeyIndex\nOrgSchTable\n"
        "OrgTodoAlarmOnIndex\nOrgTodoTable\n",
        Rows("select name from sqlite_master where name like 'Org%' order by name"));
    EXPECT_EQ(7, Lines("() on success.", MID_ORGSVC));
    // Each pool starts full: the first add of every family gets serial 0.
    for (const char* pool : {"OrgSchTable", "OrgTodoTable", "OrgMemoTable", "OrgAnnivTable",
                             "OrgHolidayTable", "OrgImportantTable", "OrgPrivateTable"})
      EXPECT_EQ(0, EDBGetNextSerial(pool)) << pool;
  });
}

TEST(OrgOpenTableAll, EmptyDatabaseGetsAllSevenTables) {
  RunOrg([]() {
    Families f(-1);
    OpenThroughTable(&f);
    for (int k = 0; k < 7; k++) EXPECT_TRUE(OrgStoreIsOpened(&f.tables[(size_t)k])) << k;
    EXPECT_EQ(7, Lines("() on success.", MID_ORGSVC));
    EXPECT_EQ(0, Lines("OrgOpenTable:", MID_EXCEPTION));
  });
}

TEST(OrgOpenTableAll, MemoFailureKeepsTheFirstThreeAndStops) {
  RunOrg([]() {
    Families f(ORG_TYPE_MEMO);
    OpenThroughTable(&f);
    // Order: schedule, anniversary, task, then memo fails.
    for (OrgType k : {ORG_TYPE_SCH, ORG_TYPE_ANNIV, ORG_TYPE_TODO})
      EXPECT_TRUE(OrgStoreIsOpened(&f.tables[k])) << (int)k;
    for (OrgType k : {ORG_TYPE_MEMO, ORG_TYPE_HOLIDAY, ORG_TYPE_IMPORTANT, ORG_TYPE_PRIVATE})
      EXPECT_FALSE(OrgStoreIsOpened(&f.tables[k])) << (int)k;
    EXPECT_EQ(1, Lines("OrgOpenTable: OrgOpenMemoTable() failed! (LastError", MID_EXCEPTION));
    EXPECT_EQ(3, Lines("() on success.", MID_ORGSVC));
    // The close step that follows has nothing to report: every close succeeds.
    EXPECT_EQ(0, Lines("OrgClose", MID_EXCEPTION));
  });
}

TEST(OrgOpenTableAll, MissingFamilyCountsAsFailure) {
  RunOrg([]() {
    Families f(-1);
    f.Install();
    OrgStoreSetFamilyTable(ORG_TYPE_SCH, nullptr);
    ShowOrgLines();
    OrgOpenTable();
    EXPECT_EQ(1, Lines("OrgOpenTable: OrgOpenSchTable() failed!", MID_EXCEPTION));
    EXPECT_FALSE(OrgStoreIsOpened(&f.tables[ORG_TYPE_ANNIV]));
  });
}

}  // namespace
