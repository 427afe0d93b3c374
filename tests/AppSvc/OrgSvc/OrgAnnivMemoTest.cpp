// Tests of the anniversary, memo and holiday families: their checks and
// limits, rows kept in local time, month keys, the contact link, long and
// quoted memo texts, who hears of their changes, and the sqlite3 program's
// verdict on a database holding every family's table.
#include <string>
#include <vector>

#include "DevPhoneStatus.h"
#include "HostTools.h"
#include "OrgAlarm.h"
#include "OrgRecord.h"
#include "OrgSyncLog.h"
#include "OrgTestEnv.h"

namespace {

using namespace orgtest;

// Starts from the family's own initialiser and then pins the fields the tests rely on. A case
// passes only a date and, for the link tests, a contact index; -1 stands for no contact.
OrgAnniv Anniv(TmDateTime when, int contact = -1) {
  OrgAnniv r{};
  OrgInitalizeAnniversaryBuffer(&r);
  r.index = ORG_INVALID_INDEX;
  r.calType = ORG_CAL_SOLAR;
  r.lastModifiedTime = 0;
  r.dateTime = when;
  r.ctIndex = contact;
  return r;
}

// The index stays ORG_INVALID_INDEX, which is fine for an add. A test that updates through the
// record must set the index first, because the memo update refuses a record without one.
OrgMemo Memo(const std::string& text, TmDateTime when) {
  OrgMemo m{};
  m.index = ORG_INVALID_INDEX;
  std::snprintf(m.szDescription, sizeof m.szDescription, "%s", text.c_str());
  m.dateTime = when;
  return m;
}

// The calendar type is set to lunar so that the read-back in the month key test shows the stored
// value and not a default.
OrgHoliday Holiday(const char* name, TmDateTime when) {
  OrgHoliday h{};
  OrgInitalizeHolidayBuffer(&h);
  h.index = ORG_INVALID_INDEX;
  h.calType = ORG_CAL_LUNAR;
  h.lastModifiedTime = 0;
  std::snprintf(h.szSummary, sizeof h.szSummary, "%s", name);
  h.dateTime = when;
  return h;
}

TEST(OrgAnnivRecords, CheckLimitMonthKeyAndReminder) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    OrgAnniv bad = Anniv({2009, 2, 30, 0, 0, 0});
    EXPECT_EQ(-1, OrgAddAnnivRecord(&bad));
    EXPECT_EQ(Err(ORG_ERR_DATE), SysGetLastError());
    // A zone other than UTC makes a conversion visible. The row must hold the seconds of 09:30 as
    // entered; a shift to UTC at -300 minutes would store 14:30.
    SetZone(-300);
    OrgAnniv r = Anniv({1975, 3, 14, 9, 30, 0}, 12);
    std::snprintf(r.szContactName, sizeof r.szContactName, "%s", "O'Neil");
    r.bRepeat = TRUE;
    r.remindTick = 1;
    r.remindTickUnit = ORG_ANNIV_TIME_UNIT_WEEK;
    r.setHoliday = TRUE;
    int i = OrgAddAnnivRecord(&r);
    TASK_ASSERT(ASSERT_EQ(0, i));
    EXPECT_EQ(std::to_string(Secs(1975, 3, 14, 9, 30, 0)) + "|3|1|12|O'Neil\n",
              Rows("select anniv_datetime, anniv_month_key, anniv_alarm_on, "
                   "anniv_contact_index, anniv_contact_name from OrgAnnivTable"));
    // On 2009-05-01 that year's 14 March has passed, so the repeating anniversary next falls on
    // 2010-03-14 at 09:30. One week before that is 2010-03-07 at 09:30.
    EXPECT_EQ("1|2010-03-07 09:30:00\n",
              Rows("select orgsvcalarm_alarmtype, orgsvcalarm_alarmtime from OrgSvcAlarmTable"));
    OrgAnniv m{};
    EXPECT_TRUE(OrgReadFirstAnnivRecordByMonthKey(&m, 3));
    EXPECT_EQ(9, m.dateTime.hour);  // local, whatever the zone
    EXPECT_STREQ("O'Neil", m.szContactName);
    EXPECT_EQ(TRUE, m.setHoliday);
    EXPECT_FALSE(OrgReadFirstAnnivRecordByMonthKey(&m, 4));
    // This looks the row up by its alarm flag, stored as 1 because a reminder is set; it is not a
    // lookup by record index.
    EXPECT_TRUE(OrgReadFirstAnnivRecordByAlarmKey(&m, 1));
    EXPECT_EQ(ORG_ANNIV_TIME_UNIT_WEEK, m.remindTickUnit);
    // Row 0 is already there, so the loop starts at 1 and fills the table to exactly its limit.
    // Each add must return the next index without a gap. The same valid record is then refused, so
    // only the count can be the reason.
    for (int k = 1; k < ORG_ANNIV_RECORD_CNT_MAX; k++)
      TASK_ASSERT(ASSERT_EQ(k, OrgAddAnnivRecord(&r)));
    EXPECT_EQ(-1, OrgAddAnnivRecord(&r));
    EXPECT_EQ(Err(ORG_ERR_RECORD_CNT_MAX_OVER), SysGetLastError());
    EXPECT_TRUE(OrgDeleteAllAnnivRecords());
    // Each added row carried a reminder, so an empty alarm table shows that deleting all
    // anniversaries takes their alarms along.
    EXPECT_EQ("0\n", Rows("select count(*) from OrgSvcAlarmTable"));
    EXPECT_EQ(0, OrgGetAnnivRecordCount());
  });
}

TEST(OrgAnnivRecords, ContactLinkReportsTheFirstLinkedAnniversary) {
  RunOrg([]() {
    // Both outputs start with values a failed lookup must not leave behind. The checks for -1 and
    // FALSE therefore prove that the call writes them even when it finds nothing.
    int idx = 99;
    BOOL linked = TRUE;
    EXPECT_FALSE(OrgIsAnnivRecordLinkedWithContact(-1, &idx, &linked));
    EXPECT_EQ(-1, idx);
    EXPECT_FALSE(linked);
    // A row for contact 3 goes in first, so the lookup for contact 12 cannot pass by returning the
    // first row of the table. It has to filter by contact and then pick the earlier of the two
    // matching rows.
    OrgAnniv other = Anniv({1980, 1, 2, 0, 0, 0}, 3);
    OrgAnniv a = Anniv({1980, 1, 2, 0, 0, 0}, 12);
    OrgAddAnnivRecord(&other);
    int first = OrgAddAnnivRecord(&a);
    int second = OrgAddAnnivRecord(&a);
    EXPECT_TRUE(OrgIsAnnivRecordLinkedWithContact(12, &idx, &linked));
    EXPECT_EQ(first, idx);
    EXPECT_TRUE(linked);
    // The set delete takes an array of pointers to indexes, not the indexes themselves. With both
    // rows gone only contact 3 is linked, so the second lookup must fail.
    int* set[] = {&first, &second};
    EXPECT_TRUE(OrgDeleteAnnivRecordSet(set, 2));
    idx = 99;
    EXPECT_FALSE(OrgIsAnnivRecordLinkedWithContact(12, &idx, &linked));
    EXPECT_EQ(-1, idx);
    EXPECT_FALSE(linked);
  });
}

TEST(OrgAnnivRecords, CallbackOnlyWhileConnectedOutsideSyncMode) {
  RunOrg([]() {
    synclog::Install();
    OrgAnniv a = Anniv({1980, 1, 2, 0, 0, 0});
    OrgAddAnnivRecord(&a);
    // Sync mode is set before the connection, so there is no moment when the link is connected
    // outside sync mode. The first add runs unconnected and the second runs connected in sync
    // mode; neither may reach the log.
    PhsSetNetAppExStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_EX_SYNC_MODE);
    PhsSetNetAppStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_CONNECTED);
    OrgAddAnnivRecord(&a);
    EXPECT_TRUE(synclog::Log().empty());
    PhsSetNetAppExStatus(PHS_NET_APP_BRAMLINK, 0);
    a.index = 1;
    EXPECT_EQ(1, OrgUpdateAnnivRecord(1, &a));
    EXPECT_TRUE(OrgDeleteAnnivRecord(0));
    EXPECT_TRUE(OrgDeleteAllAnnivRecords());
    // Row 1 is updated and reported with its record; row 0 is deleted and reported with null. The
    // delete of all rows that follows adds no entry of its own.
    EXPECT_EQ((std::vector<std::string>{"cb 1 1 rec 1", "cb 1 0 null 2"}), synclog::Log());
  });
}

TEST(OrgAnnivRecords, TableCreationFailuresAreTracedStepByStep) {
  struct Case {
    const char* blocker;  // an index of another table under this name
    const char* line;
  } cases[] = {
      {"OrgAnnivTable", "OrgOpenAnnivTable : Create Table Failed. (Last Error: 0x"},
      {"OrgAnnivAlarmOnIndex",
       "OrgOpenAnnivTable: Create index OrgAnnivAlarmOnIndex' Failed. (Last Error : 0x"},
  };
  RunOrg([&]() {
    ShowOrgLines();
    auto Sql = [](const std::string& sql) {
      TASK_ASSERT(ASSERT_GE(Db2Query("%s", sql.c_str()), 0));
    };
    // SQLite keeps tables and indexes in one namespace. An index on this unrelated table can
    // therefore occupy a name the anniversary family needs and make exactly one creation step
    // fail.
    Sql("create table OrgOther(x int)");
    OrgAnniv a = Anniv({1980, 1, 2, 0, 0, 0});
    int adds = 0;
    for (const Case& c : cases) {
      Sql(std::string("create index ") + c.blocker + " on OrgOther(x)");
      Db2Commit();
      EXPECT_EQ(-1, OrgAddAnnivRecord(&a)) << c.blocker;
      EXPECT_EQ(1, Lines(c.line, MID_EXCEPTION)) << c.blocker;
      // This line is the same for both cases and the trace accumulates, so the expected count
      // grows from 1 to 2. The line checked before it differs per case and is expected once.
      EXPECT_EQ(++adds, Lines("OrgAddAnnivRecord: OrgOpenAnnivTable(OrgAnnivTable) failed!",
                              MID_EXCEPTION));
      // Frees the name again, so that the next case fails at its own step only and the final add
      // can succeed.
      Sql(std::string("drop index ") + c.blocker);
      Db2Commit();
    }
    EXPECT_EQ(0, Lines("OrgOpenAnnivTable: Create index OrgAnnivMonthKeyIndex'", MID_EXCEPTION));
    // The result is index 0, so the two failed adds used up no serial.
    EXPECT_EQ(0, OrgAddAnnivRecord(&a));
  });
}

TEST(OrgMemoRecords, TextsDatesAndLimits) {
  RunOrg([]() {
    // One day before 1900-01-01, where the organizer's range of dates begins.
    OrgMemo old = Memo("too old", {1899, 12, 31, 9, 0, 0});
    EXPECT_EQ(-1, OrgAddMemoRecord(&old));
    EXPECT_EQ(Err(ORG_ERR_DATE), SysGetLastError());
    // 3000 bytes of text (1000 Korean letters), and quotes at a text's ends.
    std::string longText;
    for (int k = 0; k < 1000; k++) longText += "\xed\x95\x9c";
    // A quote is doubled inside an SQL literal, so the run of 256 quotes becomes 512 characters
    // there. The last text puts its quote at byte 3000, where a cut or badly escaped end would
    // show.
    const std::string texts[] = {longText, "'quoted' it's", std::string(256, '\''),
                                 std::string(2999, 'x') + "'"};
    SetZone(540);
    for (const std::string& t : texts) {
      OrgMemo m = Memo(t, {2009, 5, 1, 9, 30, 0});
      int i = OrgAddMemoRecord(&m);
      TASK_ASSERT(ASSERT_GE(i, 0) << t.size());
      OrgMemo back{};
      // Written at +540 and read at -480, the time must still be 09:30. Had the row been kept in
      // UTC, it would be stored as 00:30 and read back as 16:30 of the day before.
      SetZone(-480);
      EXPECT_TRUE(OrgReadMemoRecordByIndex(i, &back));
      SetZone(540);
      EXPECT_EQ(t, std::string(back.szDescription));
      EXPECT_EQ(9, back.dateTime.hour);
      EXPECT_EQ(30, back.dateTime.minute);
    }
    // Long texts go through the update too.
    OrgMemo m = Memo(longText.substr(0, 2400) + "'", {2009, 5, 2, 9, 30, 0});
    // The new text is 2401 bytes long: 2400 bytes are 800 whole three-byte letters, so none is
    // split, and a quote closes it. It replaces the short quoted text of row 1.
    m.index = 1;
    EXPECT_EQ(1, OrgUpdateMemoRecord(1, &m));
    OrgMemo back{};
    EXPECT_TRUE(OrgReadMemoRecordByIndex(1, &back));
    EXPECT_EQ(std::string(m.szDescription), back.szDescription);
    // A scan starts with offset 0; the read-first reads nothing.
    EXPECT_FALSE(OrgReadFirstMemoRecord(&back));
    EXPECT_TRUE(OrgReadNextMemoRecord(&back, 0));
    // The four texts above hold rows 0 to 3, so filling starts at 4. Adding a text to that list
    // means changing this start value.
    for (int k = 4; k < ORG_MEMO_RECORD_CNT_MAX; k++) {
      OrgMemo s = Memo("m", {2009, 5, 1, 9, 30, 0});
      TASK_ASSERT(ASSERT_EQ(k, OrgAddMemoRecord(&s)));
    }
    // The update above accepted this record, so its date and text are valid and only the full
    // table can make the add fail.
    EXPECT_EQ(-1, OrgAddMemoRecord(&m));
    EXPECT_EQ(Err(ORG_ERR_RECORD_CNT_MAX_OVER), SysGetLastError());
  });
}

TEST(OrgMemoRecords, UpdateWithoutAnIndexTouchesNoTable) {
  RunOrg([]() {
    capture::ExpectReports(ASSERTION_REQUIRE, "pMemoRecord->index != ORG_INVALID_INDEX");
    OrgMemo m = Memo("x", {2009, 5, 1, 9, 30, 0});
    // The index argument is valid, but the record's own index is still ORG_INVALID_INDEX, and that
    // is what gets checked. The table must stay closed, so the check has to come before the open.
    EXPECT_EQ(0, OrgUpdateMemoRecord(0, &m));
    EXPECT_FALSE(OrgIsMemoTableOpened());
  });
}

// Each failing step is traced under its own words: the memo table that
// cannot be made, a row that cannot be written, a NULL record through the
// check, and the holiday's table and month-key index.
TEST(OrgMemoRecords, FailuresAreTracedUnderTheFamilysOwnWords) {
  RunOrg([]() {
    ShowOrgLines();
    // Announces the report that the add of a null record further down will raise; it has to be in
    // place before that call.
    capture::ExpectReports(ASSERTION_REQUIRE, "pMemoRecord != NULL");
    auto Sql = [](const char* sql) { TASK_ASSERT(ASSERT_GE(Db2Query("%s", sql), 0)); };
    Sql("create table OrgOther(x int)");
    // Names taken by indexes of another table: the tables cannot be made.
    Sql("create index OrgMemoTable on OrgOther(x)");
    // Only the index name is taken here, so the holiday table itself can be created. The trace
    // must name the index step and stay silent about the table.
    Sql("create index OrgHolidayMonthKeyIndex on OrgOther(x)");
    Db2Commit();
    OrgMemo m = Memo("x", {2009, 5, 1, 9, 30, 0});
    EXPECT_EQ(-1, OrgAddMemoRecord(&m));
    EXPECT_EQ(1, Lines("OrgOpenMemoTable: Create Table Failed. (Last Error: 0x", MID_EXCEPTION));
    EXPECT_EQ(1, Lines("OrgAddMemoRecord: OrgOpenMemoTable(OrgMemoTable) failed!", MID_EXCEPTION));
    OrgHoliday h = Holiday("May Day", {2009, 5, 1, 0, 0, 0});
    EXPECT_EQ(-1, OrgAddHolidayRecord(&h));
    EXPECT_EQ(1, Lines("OrgOpenHolidayTable: Create index OrgHolidayMonthKeyIndex' Failed. (Last "
                       "Error : 0x",
                       MID_EXCEPTION));
    EXPECT_EQ(0, Lines("OrgOpenHolidayTable : Create Table Failed.", MID_EXCEPTION));
    EXPECT_EQ(1, Lines("OrgAddHolidayRecord: OrgOpenHolidayTable(OrgHolidayTable) failed!",
                       MID_EXCEPTION));
    // A row already under the next serial: the insert fails.
    Sql("drop index OrgMemoTable");
    Db2Commit();
    // Opens the table by hand so that it exists before the row is inserted directly, without going
    // through the serial pool.
    TASK_ASSERT(ASSERT_TRUE(OrgOpenMemoTable()));
    EXPECT_EQ(1, Lines("OrgOpenMemoTable: Create table(OrgMemoTable) on success.", MID_ORGSVC));
    // The earlier add failed before it took a serial, so the next one is 0. This row already holds
    // index 0, and the add below collides with it.
    Sql("insert into OrgMemoTable values(0, 'kept', 0, 0)");
    Db2Commit();
    EXPECT_EQ(-1, OrgAddMemoRecord(&m));
    EXPECT_EQ(1, Lines("OrgDbMemoAddRecord : 'insert into OrgMemoTable values...' Failed .(Last "
                       "Error: 0x",
                       MID_EXCEPTION));
    // The failure is traced under OrgDbMemoAddRecord; the same message under the name of the
    // calling method must not appear.
    EXPECT_EQ(0, Lines("OrgAddMemoRecord : 'insert into", MID_EXCEPTION));
    EXPECT_EQ("kept\n", Rows("select memo_description from OrgMemoTable"));
    EXPECT_EQ(-1, OrgAddMemoRecord(nullptr));
    EXPECT_EQ(1, Lines("OrgAddMemoRecord : __OrgCheckMemoRecordError(pMemoRecord, TRUE)  Failed.",
                       MID_EXCEPTION));
    // A holiday table without its pool: no serial to take.
    Sql("drop index OrgHolidayMonthKeyIndex");
    Db2Commit();
    TASK_ASSERT(ASSERT_TRUE(OrgOpenHolidayTable()));
    // The serial pool goes by the table's name. Destroying it leaves the table in place, so the
    // add gets past the open and fails when it asks for an index. The expected text ends in a
    // minus sign and so matches any negative result.
    EDBDestroySerial("OrgHolidayTable");
    Db2Commit();
    EXPECT_EQ(-1, OrgAddHolidayRecord(&h));
    EXPECT_EQ(1, Lines("OrgAddHolidayRecord: EDBNextSerial(index=-", MID_EXCEPTION));
  });
}

TEST(OrgMemoRecords, ChangesReachTheMemoChangeLog) {
  RunOrg([]() {
    // No connection is set up here, unlike in the callback tests, and the memo changes are logged
    // all the same. Each change is followed by a save, and deleting all rows adds one more entry
    // after its save.
    synclog::Install();
    OrgMemo m = Memo("x", {2009, 5, 1, 9, 30, 0});
    int i = OrgAddMemoRecord(&m);
    m.index = i;
    OrgUpdateMemoRecord(i, &m);
    OrgDeleteMemoRecord(i);
    OrgAddMemoRecord(&m);
    EXPECT_TRUE(OrgDeleteAllMemoRecords());
    EXPECT_EQ((std::vector<std::string>{"add 3 0", "save", "rep 3 0", "save", "del 3 0", "save",
                                        "add 3 0", "save", "delall 3", "save", "sml 144"}),
              synclog::Log());
  });
}

TEST(OrgHolidayRecords, MonthKeyLimitAndCallback) {
  RunOrg([]() {
    synclog::Install();
    OrgHoliday h = Holiday("Children's Day", {2009, 5, 5, 0, 0, 0});
    h.remindTick = 3;  // not stored
    int i = OrgAddHolidayRecord(&h);
    TASK_ASSERT(ASSERT_EQ(0, i));
    OrgHoliday back{};
    // A value that is neither the 3 given to the add nor 0 shows that the read leaves this field
    // of the caller's buffer alone.
    back.remindTick = 42;
    EXPECT_TRUE(OrgReadFirstHolidayRecordByMonthKey(&back, 5));
    EXPECT_STREQ("Children's Day", back.szSummary);
    EXPECT_EQ(ORG_CAL_LUNAR, back.calType);
    EXPECT_EQ(42, back.remindTick);
    EXPECT_FALSE(OrgReadFirstHolidayRecordByMonthKey(&back, 6));
    OrgHoliday badDate = h;
    badDate.dateTime = {2009, 6, 31, 0, 0, 0};
    EXPECT_EQ(-1, OrgUpdateHolidayRecord(0, &badDate));
    EXPECT_EQ(Err(ORG_ERR_DATE), SysGetLastError());
    PhsSetNetAppStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_CONNECTED);
    // Moving the date from May to June must also move the month key. The lookup for month 6, which
    // found nothing before, now has to find the row.
    h.dateTime.month = 6;
    EXPECT_EQ(1, OrgUpdateHolidayRecord(0, &h));
    EXPECT_TRUE(OrgReadFirstHolidayRecordByMonthKey(&back, 6));
    for (int k = 1; k < ORG_HOLIDAY_RECORD_CNT_MAX; k++)
      TASK_ASSERT(ASSERT_EQ(k, OrgAddHolidayRecord(&h)));
    EXPECT_EQ(-1, OrgAddHolidayRecord(&h));
    EXPECT_EQ(Err(ORG_ERR_RECORD_CNT_MAX_OVER), SysGetLastError());
    // Drops whatever the update and the adds logged while connected, so that only the deletions
    // count. Deleting row 3 is reported; deleting all rows adds nothing.
    synclog::Clear();
    OrgDeleteHolidayRecord(3);
    EXPECT_TRUE(OrgDeleteAllHolidayRecords());
    EXPECT_EQ((std::vector<std::string>{"cb 2 3 null 2"}), synclog::Log());
  });
}

TEST(OrgHolidayRecords, FailingSetDeleteKeepsRowsAndLeavesNoTrace) {
  RunOrg([]() {
    ShowOrgLines();
    OrgHoliday h = Holiday("May Day", {2009, 5, 1, 0, 0, 0});
    OrgMemo m = Memo("x", {2009, 5, 1, 9, 30, 0});
    TASK_ASSERT(ASSERT_EQ(0, OrgAddHolidayRecord(&h)));
    TASK_ASSERT(ASSERT_EQ(0, OrgAddMemoRecord(&m)));
    // Rows that refuse to go: every DELETE of the two tables fails.
    for (const char* table : {"OrgHolidayTable", "OrgMemoTable"}) {
      // The trigger's name includes the table's name because both triggers live in the same
      // database. The abort undoes the DELETE statement, so the rows stay.
      std::string sql = std::string("create trigger Keep") + table + " before delete on " + table +
                        " begin select raise(abort, 'kept'); end";
      TASK_ASSERT(ASSERT_GE(Db2Query("%s", sql.c_str()), 0));
    }
    // Committed first, so that a rollback after a failing delete could undo neither the rows nor
    // the triggers.
    Db2Commit();
    int zero = 0;
    int* set[] = {&zero};
    EXPECT_FALSE(OrgDeleteHolidayRecordSet(set, 1));
    // The two families differ here: a failed set delete of holidays returns FALSE without a trace
    // line, while the memo family also traces the clause it used.
    EXPECT_EQ(0, Lines("OrgDeleteHolidayRecordSet", MID_EXCEPTION));
    EXPECT_EQ(1, OrgGetHolidayRecordCount());
    // The memo family keeps the common trace with its clause.
    EXPECT_FALSE(OrgDeleteMemoRecordSet(set, 1));
    EXPECT_EQ(1,
              Lines("OrgDeleteMemoRecordSet: delete where memo_index = 0 failed!", MID_EXCEPTION));
    EXPECT_EQ(1, OrgGetMemoRecordCount());
  });
}

TEST(OrgFamiliesFile, Sqlite3FindsEveryFamilysTableSound) {
  // Created outside the organizer run because the exported file is read by the sqlite3 program
  // after that run has ended.
  hosttools::TempDir dir("orgfamilies");
  std::string file = dir.Path("phonedb");
  RunOrg([&]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    OrgSch s{};
    OrgInitalizeScheduleBuffer(&s);
    std::snprintf(s.szSummary, sizeof s.szSummary, "%s", "Ann's");
    s.startDateTime.hour = 9;
    s.endDateTime.hour = 10;
    // This is the only record here that sets a reminder, and the counts at the end expect one
    // alarm row. At 08:00 local time, a reminder for 09:00 still lies ahead.
    s.remindTick = 5;
    OrgAddSchRecord(&s);
    OrgTodo t{};
    OrgInitalizeTodoBuffer(&t);
    OrgAddTodoRecord(&t);
    OrgAnniv a = Anniv({1975, 3, 14, 0, 0, 0});
    OrgAddAnnivRecord(&a);
    OrgMemo m = Memo(std::string(2000, 'q'), {2009, 5, 1, 9, 30, 0});
    OrgAddMemoRecord(&m);
    OrgHoliday h = Holiday("h", {2009, 5, 5, 0, 0, 0});
    OrgAddHolidayRecord(&h);
    OrgImportant e{};
    OrgInitalizeImportantBuffer(&e);
    // The important and private families share one record type, so the same buffer is added to
    // both and must give one row in each table.
    OrgAddImportantRecord(&e);
    OrgAddPrivateRecord(&e);
    TASK_ASSERT(ASSERT_TRUE(ExportDatabase(file)));
  });
  // SQLite's integrity check prints the single line "ok" when it finds no damage; otherwise it
  // lists the problems, which the failure message then shows.
  hosttools::CmdResult check = hosttools::RunCmd("sqlite3 " + file + " 'PRAGMA integrity_check;'");
  EXPECT_EQ(0, check.status) << check.out;
  EXPECT_EQ("ok\n", check.out);
  // The eight counts are joined into one string, one digit per table in the order of the query. In
  // 11111111, a digit other than 1 points to the table at that position. The summary and the text
  // length follow on their own lines.
  hosttools::CmdResult rows = hosttools::RunCmd(
      "sqlite3 " + file +
      " \"select (select count(*) from OrgSchTable) || (select count(*) from OrgTodoTable) || "
      "(select count(*) from OrgAnnivTable) || (select count(*) from OrgMemoTable) || "
      "(select count(*) from OrgHolidayTable) || (select count(*) from OrgImportantTable) || "
      "(select count(*) from OrgPrivateTable) || (select count(*) from OrgSvcAlarmTable); "
      "select sch_summary from OrgSchTable; select length(memo_description) from "
      "OrgMemoTable;\"");
  EXPECT_EQ(0, rows.status) << rows.out;
  EXPECT_EQ("11111111\nAnn's\n2000\n", rows.out);
}

}  // namespace
