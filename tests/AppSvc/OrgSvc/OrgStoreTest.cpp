// Tests of the organizer's record store through the tests' own family
// (OrgTestEnv.h): creation on first use with indexes and pool, quoting,
// the three scan kinds, set and single deletes with their pool, the
// whole-table wipe, and the change notifications.
#include <string>
#include <vector>

#include "DevPhoneStatus.h"
#include "HostTools.h"
#include "OrgSyncLog.h"
#include "OrgTestEnv.h"

namespace {

using namespace orgtest;

// Drives the record store with a small four-column family and checks what reaches the table, the
// serial pool and the change recorders. The database tests hand a lambda to RunOrg, which has the
// platform, the volume and the SQL layer up before the body runs. Rows go in through AddRec and
// UpdateRec; they are checked through the store's own reads or through Rows, which sends raw SQL
// and so sees the table without the store's help. T is the table description the store calls
// share: its serials end at 19, so 20 rows fill it.
const OrgStoreTable* const T = &kTestTable;

TEST(OrgStoreTable, FirstUseCreatesTableIndexesAndPool) {
  RunOrg([]() {
    EXPECT_FALSE(OrgStoreIsOpened(T));
    EXPECT_EQ("", Rows("select name from sqlite_master where tbl_name = 'OrgStoreTestTable'"));
    // The count is the first call here that needs the table, so it is what creates it. A new,
    // empty table counts as 0 and not as a failure.
    EXPECT_EQ(0, OrgStoreGetCount(T));
    EXPECT_TRUE(OrgStoreIsOpened(T));
    // SQLite makes an index of its own for a primary key declared "int" rather than "integer". It
    // is filed under the same tbl_name, so the like pattern takes it out of the list.
    EXPECT_EQ(
        "OrgStoreTestAlarmIdx\nOrgStoreTestMonthIdx\nOrgStoreTestTable\n",
        Rows("select name from sqlite_master where tbl_name = 'OrgStoreTestTable' and name not "
             "like 'sqlite_autoindex%' order by name"));
    // Opening again changes nothing; the pool hands out serials from 0.
    EXPECT_TRUE(OrgStoreOpen(T));
    EXPECT_EQ(0, AddRec(Rec(1, 0, "a")));
    EXPECT_EQ(1, AddRec(Rec(1, 0, "b")));
    EXPECT_EQ(2, OrgStoreGetCount(T));
  });
}

TEST(OrgStoreTable, PoolLimitRefusesTheAddAndKeepsRows) {
  RunOrg([]() {
    // lastSerial is the highest serial and not a count: with 19 the loop adds serials 0 to 19,
    // which makes 20 rows.
    for (int i = 0; i <= T->lastSerial; i++) TASK_ASSERT(ASSERT_EQ(i, AddRec(Rec(1, 0, "x"))));
    EXPECT_EQ(-1, AddRec(Rec(1, 0, "one too many")));
    EXPECT_EQ(T->lastSerial + 1, OrgStoreGetCount(T));
  });
}

TEST(OrgStoreTable, FailedInsertGivesItsSerialBack) {
  RunOrg([]() {
    TASK_ASSERT(ASSERT_EQ(0, AddRec(Rec(1, 0, "a"))));
    // A row behind the store's back holds serial 1: the insert fails on
    // the primary key, and serial 1 must not be lost for good.
    TASK_ASSERT(ASSERT_EQ(1, Db2Query("insert into OrgStoreTestTable values (1, 0, 0, 'x')")));
    // The planted row is made permanent first, so that undoing the failed insert below cannot take
    // it away.
    Db2Commit();
    EXPECT_EQ(-1, AddRec(Rec(1, 0, "b")));
    // Asks the pool directly. Had the failed add kept its serial, the answer would be 2.
    EXPECT_EQ(1, EDBNextSerial(T->name));
  });
}

TEST(OrgStoreTable, DeleteAllDropsTableAndPoolAndNextUseRecreatesThem) {
  RunOrg([]() {
    for (int i = 0; i < 3; i++) AddRec(Rec(1, 0, "x"));
    EXPECT_TRUE(OrgStoreDeleteAll(T));
    EXPECT_FALSE(OrgStoreIsOpened(T));
    EXPECT_EQ(0, OrgStoreGetCount(T));
    // The three rows had used serials 0 to 2. Getting 0 and not 3 shows that the pool was made
    // anew along with the table.
    EXPECT_EQ(0, AddRec(Rec(1, 0, "again")));
  });
}

// A change of several statements in a transaction: nothing is committed
// before its end (a cut would find none of it), a failed statement or a
// change given up undoes all of it with its serials, and nested ones
// commit with the outermost.
TEST(OrgStoreTable, ATransactionKeepsItsChangeWholeOrNotAtAll) {
  RunOrg([]() {
    TASK_ASSERT(ASSERT_EQ(0, AddRec(Rec(1, 0, "kept"))));
    {
      OrgTransaction tx;
      EXPECT_EQ(1, AddRec(Rec(1, 0, "a")));
      Db2Rollback();  // what a power cut does to work not committed yet
      // Row 1 is gone although AddRec had already returned its serial: inside a transaction a
      // returned serial does not yet mean a stored row.
      EXPECT_EQ("0|kept\n", Rows("select ts_index, ts_summary from OrgStoreTestTable"));
      EXPECT_TRUE(tx.End());
    }
    {
      OrgTransaction outer;
      // Serial 1 comes again, so the rollback took back the pool's change together with the row.
      EXPECT_EQ(1, AddRec(Rec(1, 0, "a")));
      {
        OrgTransaction inner;
        EXPECT_EQ(2, AddRec(Rec(1, 0, "b")));
        EXPECT_TRUE(inner.End());
      }
      EXPECT_TRUE(outer.End());
    }
    // After the outer End nothing may be pending. If the work were still uncommitted, this
    // rollback would remove rows 1 and 2.
    Db2Rollback();
    EXPECT_EQ("0|kept\n1|a\n2|b\n",
              Rows("select ts_index, ts_summary from OrgStoreTestTable order by ts_index"));

    // Turned on only now, so that the line count further down starts with the two undone changes
    // that follow.
    ShowOrgLines();
    {
      OrgTransaction tx;
      EXPECT_EQ(3, AddRec(Rec(1, 0, "c")));
      EXPECT_EQ(-1, OrgQuery("select * from NoSuchTable"));
      // The result is left unchecked on purpose: whatever this add returns after the failed
      // statement, End must report FALSE and the row must not stay.
      AddRec(Rec(1, 0, "d"));
      EXPECT_FALSE(tx.End());
    }
    {
      OrgTransaction tx;
      EXPECT_EQ(3, AddRec(Rec(1, 0, "e")));
      // Given up without End: nothing of it is kept either.
    }
    // One line for each of the two undone changes. The second has no End call, so its undo comes
    // from leaving the scope.
    EXPECT_EQ(2, Lines("a statement failed, change undone", MID_EXCEPTION));
    EXPECT_EQ("0|kept\n1|a\n2|b\n",
              Rows("select ts_index, ts_summary from OrgStoreTestTable order by ts_index"));
    EXPECT_EQ(3, AddRec(Rec(1, 0, "next"))) << "the serials of the undone changes are free";
  });
}

TEST(OrgStoreRows, TextsKeepApostrophesAndPercentSigns) {
  RunOrg([]() {
    // The texts go into statements built by formatting, where a bare apostrophe would end the SQL
    // literal. The last one has a digit directly before "or", the same shape as the set delete's
    // clause, and must stay plain text.
    const char* texts[] = {"Ann's party", "''", "100% sure", "'", "", "room 3or 4"};
    for (const char* s : texts) {
      int index = AddRec(Rec(5, 0, s));
      TASK_ASSERT(ASSERT_GE(index, 0) << s);
      TestRec r{};
      EXPECT_TRUE(OrgStoreReadByIndex(T, index, &r));
      EXPECT_STREQ(s, r.szSummary);
      // Rec leaves ORG_INVALID_INDEX in the record. The index read back is the serial that
      // InsertTest wrote into the row.
      EXPECT_EQ(index, r.index);
      EXPECT_EQ(5, r.monthKey);
    }
  });
}

TEST(OrgStoreRows, QuotingNeverSplitsAnApostropheAtTheBufferEnd) {
  // Room for five characters and the terminator.
  char buf[6];
  // The doubled apostrophe takes two places: a, b, two apostrophes and c fill the five, and d is
  // cut.
  OrgQuoteText(buf, sizeof buf, "ab'cd");
  EXPECT_STREQ("ab''c", buf);
  // After abcd one place is left, but the pair needs two. Half a pair would be a lone apostrophe
  // that closes the literal early, so the whole pair is dropped.
  OrgQuoteText(buf, sizeof buf, "abcd'");
  EXPECT_STREQ("abcd", buf);
  // A null source leaves the buffer as it was, here with the text of the call before. A caller
  // that wants an empty text has to clear the buffer itself.
  OrgQuoteText(buf, sizeof buf, nullptr);
  EXPECT_STREQ("abcd", buf);
}

TEST(OrgStoreRows, UpdateRewritesTheRow) {
  RunOrg([]() {
    int i = AddRec(Rec(1, 0, "old"));
    // The new record carries ORG_INVALID_INDEX, but UpdateTest writes the index argument, so the
    // row keeps its key.
    EXPECT_TRUE(UpdateRec(i, Rec(2, 1, "new")));
    TestRec r{};
    EXPECT_TRUE(OrgStoreReadByIndex(T, i, &r));
    EXPECT_STREQ("new", r.szSummary);
    EXPECT_EQ(2, r.monthKey);
    EXPECT_EQ(1, r.alarmOn);
  });
}

TEST(OrgStoreRows, ReadByIndexRefusesBadArgumentsAndMissingRows) {
  RunOrg([]() {
    // The reports are announced beforehand because the first two reads are meant to raise them.
    // RunOrg's Return policy lets the store go on and answer FALSE.
    capture::ExpectReports(ASSERTION_REQUIRE, "index != ORG_INVALID_INDEX");
    capture::ExpectReports(ASSERTION_REQUIRE, "record != NULL");
    TestRec r{};
    EXPECT_FALSE(OrgStoreReadByIndex(T, ORG_INVALID_INDEX, &r));
    EXPECT_FALSE(OrgStoreReadByIndex(T, 0, nullptr));
    // Index 3 is a valid argument without a row, which is a plain FALSE.
    EXPECT_FALSE(OrgStoreReadByIndex(T, 3, &r));
    // The empty result was released: a scan starts cleanly.
    AddRec(Rec(1, 0, "a"));
    EXPECT_TRUE(OrgStoreReadNext(T, &r, 0));
  });
}

// Calls next with offsets 0, 1, 2 and so on until it answers FALSE, and returns the summaries met.
// The one record is overwritten at each step, so its text is copied out before the next call.
std::vector<std::string> Scan(const std::function<BOOL(TestRec*, int)>& next) {
  std::vector<std::string> out;
  TestRec r{};
  for (int off = 0; next(&r, off); off++) out.push_back(r.szSummary);
  return out;
}

TEST(OrgStoreScans, PlainAndMonthKeyScansWalkTheirRows) {
  RunOrg([]() {
    AddRec(Rec(202601, 0, "jan1"));
    AddRec(Rec(202602, 1, "feb"));
    AddRec(Rec(202601, 1, "jan2"));
    // The rows come in the order of serials 0, 1, 2 and not by month: feb stays between the two
    // January rows.
    EXPECT_EQ((std::vector<std::string>{"jan1", "feb", "jan2"}),
              Scan([](TestRec* r, int off) { return OrgStoreReadNext(T, r, off); }));
    // The offset counts matching rows: jan2 has serial 2 but is found at offset 1.
    EXPECT_EQ((std::vector<std::string>{"jan1", "jan2"}), Scan([](TestRec* r, int off) {
                return OrgStoreReadNextByMonthKey(T, r, off, 202601);
              }));
    EXPECT_TRUE(Scan([](TestRec* r, int off) {
                  return OrgStoreReadNextByMonthKey(T, r, off, 202612);
                }).empty());
  });
}

TEST(OrgStoreScans, ScanOfAnEmptyTableLeavesNoResult) {
  RunOrg([]() {
    capture::ExpectReports(ASSERTION_REQUIRE, "nOffset >= 0");
    TestRec r{};
    EXPECT_FALSE(OrgStoreReadNext(T, &r, 0));
    // The walk at offset 0 found nothing, so there is no result to go on with, and offset 1 must
    // fail as cleanly.
    EXPECT_FALSE(OrgStoreReadNext(T, &r, 1));
    // This scan refuses -1 with a report, while the alarm-key scan accepts it as the request to
    // close.
    EXPECT_FALSE(OrgStoreReadNext(T, &r, -1));
  });
}

TEST(OrgStoreScans, AlarmKeyScanReadsBoundColumns) {
  RunOrg([]() {
    AddRec(Rec(1, 1, "ring's"));
    AddRec(Rec(1, 0, "quiet"));
    AddRec(Rec(2, 1, "ring2"));
    std::vector<int> indexes;
    std::vector<std::string> texts;
    TestRec r{};
    // This scan keeps its place in a cursor the caller passes, and the loop runs until FALSE.
    for (int off = 0; OrgStoreReadNextByAlarmKey(T, &gTestAlarmCursor, &r, off, 1); off++) {
      indexes.push_back(r.index);
      texts.push_back(r.szSummary);
      EXPECT_EQ(1, r.alarmOn);
    }
    EXPECT_EQ((std::vector<int>{0, 2}), indexes);
    EXPECT_EQ((std::vector<std::string>{"ring's", "ring2"}), texts);
    // Handle -1 means closed. The loop's last call, the one that found no further row, has to
    // close the cursor itself.
    EXPECT_EQ(-1, gTestAlarmCursor.handle);
  });
}

TEST(OrgStoreScans, AlarmKeyScanClosedMidWalkStaysClosed) {
  RunOrg([]() {
    capture::ExpectReports(ASSERTION_REQUIRE, "nOffset >= -1");
    for (int i = 0; i < 3; i++) AddRec(Rec(1, 1, "r"));
    TestRec r{};
    EXPECT_TRUE(OrgStoreReadNextByAlarmKey(T, &gTestAlarmCursor, &r, 0, 1));
    // Offset -1 closes the walk and delivers no row, so FALSE is its normal answer.
    EXPECT_FALSE(OrgStoreReadNextByAlarmKey(T, &gTestAlarmCursor, &r, -1, 1));
    EXPECT_EQ(-1, gTestAlarmCursor.handle);
    // Three rows match, so offset 1 would have one; it fails because the cursor is closed, and a
    // walk has to begin at offset 0.
    EXPECT_FALSE(OrgStoreReadNextByAlarmKey(T, &gTestAlarmCursor, &r, 1, 1));
    EXPECT_FALSE(OrgStoreReadNextByAlarmKey(T, &gTestAlarmCursor, &r, -2, 1));
    // A new walk starts over.
    EXPECT_TRUE(OrgStoreReadNextByAlarmKey(T, &gTestAlarmCursor, &r, 0, 1));
    EXPECT_TRUE(OrgStoreReadNextByAlarmKey(T, &gTestAlarmCursor, &r, 1, 1));
    // Two of three rows were read, so the walk did not end by itself. The cursor is global and is
    // closed here by hand.
    EXPECT_FALSE(OrgStoreReadNextByAlarmKey(T, &gTestAlarmCursor, &r, -1, 1));
  });
}

TEST(OrgStoreDeletes, SetClauseHasNoBlankBeforeOr) {
  int a = 3, b = 7, c = 9;
  int* set[] = {&a, &b, &c};
  char buf[ORG_DELETE_CLAUSE_SIZE];
  EXPECT_TRUE(OrgStoreBuildDeleteClause(T, set, 1, buf, sizeof buf));
  EXPECT_STREQ("ts_index = 3", buf);
  EXPECT_TRUE(OrgStoreBuildDeleteClause(T, set, 3, buf, sizeof buf));
  // The terms are joined by "or " with the blank after it only. The next test deletes the same
  // three indexes in the database.
  EXPECT_STREQ("ts_index = 3or ts_index = 7or ts_index = 9", buf);
}

TEST(OrgStoreDeletes, SetDeleteRemovesRowsAndReturnsSerials) {
  RunOrg([]() {
    for (int i = 0; i < 10; i++) TASK_ASSERT(ASSERT_EQ(i, AddRec(Rec(1, 0, "x"))));
    int a = 3, b = 7, c = 9;
    int* set[] = {&a, &b, &c};
    EXPECT_TRUE(OrgStoreDeleteSet(T, set, 3));
    EXPECT_EQ("0\n1\n2\n4\n5\n6\n8\n", Rows("select ts_index from OrgStoreTestTable order by 1"));
    // The pool goes back to the freed 3 before it hands out 10.
    EXPECT_EQ(3, AddRec(Rec(1, 0, "reuse")));
    // The array has room for a full table of 20, and n starts at -1 so that the 8 can only come
    // from the call: 10 rows, less 3, plus the reused one.
    int all[20], n = -1;
    EXPECT_TRUE(OrgStoreGetAllIndex(T, all, &n));
    EXPECT_EQ(8, n);
  });
}

TEST(OrgStoreDeletes, SetTooLargeForTheClauseDeletesNothing) {
  RunOrg([]() {
    // Uses up the pool, serials 0 to 19, so that a serial given back by mistake would show at the
    // end.
    for (int i = 0; i < 20; i++) AddRec(Rec(1, 0, "x"));
    // 80 terms cannot fit the clause: a cut clause would delete fewer rows
    // than serials given back.
    std::vector<int> values(80);
    // Holds pointers into values, which therefore must not be resized from here on.
    std::vector<int*> set;
    for (int i = 0; i < 80; i++) {
      // The remainder keeps the 80 indexes within existing rows, four times each, so the refusal
      // cannot come from a missing row.
      values[(size_t)i] = i % 20;
      set.push_back(&values[(size_t)i]);
    }
    EXPECT_FALSE(OrgStoreDeleteSet(T, set.data(), 80));
    EXPECT_EQ(20, OrgStoreGetCount(T));
    // The pool is still empty. A serial returned here would be handed out again while its row
    // still exists.
    EXPECT_LT(EDBNextSerial(T->name), 0);
  });
}

TEST(OrgStoreDeletes, SingleDeleteFreesItsSerial) {
  RunOrg([]() {
    capture::ExpectReports(ASSERTION_REQUIRE, "index != ORG_INVALID_INDEX");
    AddRec(Rec(1, 0, "a"));
    AddRec(Rec(1, 0, "b"));
    EXPECT_FALSE(OrgStoreDelete(T, ORG_INVALID_INDEX));
    EXPECT_TRUE(OrgStoreDelete(T, 0));
    EXPECT_EQ("1\n", Rows("select ts_index from OrgStoreTestTable"));
    EXPECT_EQ(0, AddRec(Rec(1, 0, "c")));
  });
}

// The change notifications, by PC-suite state.
void InstallSync() { synclog::Install(); }
const std::vector<std::string>& SeenLog() { return synclog::Log(); }

TEST(OrgStoreNotify, OfflineChangesGoToTheChangeLogOnly) {
  RunOrg([]() {
    InstallSync();
    int i = AddRec(Rec(1, 0, "a"));
    UpdateRec(i, Rec(1, 0, "b"));
    OrgStoreDelete(T, i);
    OrgStoreDeleteAll(T);
    // Each change is one entry followed by its own save. In "add 1 0" the 1 is the change log's
    // number for this family and the 0 is the serial; the callback knows the same family as 0.
    EXPECT_EQ((std::vector<std::string>{"add 1 0", "save", "rep 1 0", "save", "del 1 0", "save",
                                        "delall 1", "save"}),
              SeenLog());
  });
}

TEST(OrgStoreNotify, ConnectedSuiteAlsoGetsTheCallback) {
  RunOrg([]() {
    InstallSync();
    PhsSetNetAppStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_CONNECTED);
    int i = AddRec(Rec(1, 0, "a"));
    int j = AddRec(Rec(1, 0, "b"));
    int* set[] = {&i, &j};
    OrgStoreDeleteSet(T, set, 2);
    // "cb 0 1 null 2" reads as family 0, serial 1, no record, operation 2 for a delete; an add is
    // operation 0 and brings the record. A set delete finishes entry, save and callback for one
    // row before it goes to the next.
    EXPECT_EQ((std::vector<std::string>{"add 1 0", "save", "cb 0 0 rec 0", "add 1 1", "save",
                                        "cb 0 1 rec 0", "del 1 0", "save", "cb 0 0 null 2",
                                        "del 1 1", "save", "cb 0 1 null 2"}),
              SeenLog());
  });
}

TEST(OrgStoreNotify, SyncModeGoesToTheCallbackOnly) {
  RunOrg([]() {
    InstallSync();
    PhsSetNetAppExStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_EX_SYNC_MODE);
    int i = AddRec(Rec(1, 0, "a"));
    OrgStoreDeleteAll(T);
    EXPECT_EQ(0, i);
    // Neither entries nor saves appear in sync mode. The wipe is operation 3, and its index 0
    // stands for no single row.
    EXPECT_EQ((std::vector<std::string>{"cb 0 0 rec 0", "cb 0 0 null 3"}), SeenLog());
  });
}

TEST(OrgStoreFile, Sqlite3FindsTheDatabaseSoundWithTheRows) {
  // The directory and the file name live outside the run, because the host's sqlite3 program reads
  // the file after the kernel has stopped.
  hosttools::TempDir dir("orgstore");
  std::string file = dir.Path("phonedb");
  RunOrg([&]() {
    AddRec(Rec(202601, 1, "Ann's"));
    AddRec(Rec(202602, 0, "Bob"));
    TASK_ASSERT(ASSERT_TRUE(ExportDatabase(file)));
  });
  hosttools::CmdResult check = hosttools::RunCmd("sqlite3 " + file + " 'PRAGMA integrity_check;'");
  EXPECT_EQ(0, check.status) << check.out;
  // Damage is reported as text, so the exit status alone would not show it: the output has to be
  // exactly "ok".
  EXPECT_EQ("ok\n", check.out);
  hosttools::CmdResult rows =
      hosttools::RunCmd("sqlite3 " + file + " 'select * from OrgStoreTestTable order by 1;'");
  EXPECT_EQ(0, rows.status) << rows.out;
  // The apostrophe is single again: its doubling belongs to the statement's text and is not
  // stored.
  EXPECT_EQ("0|202601|1|Ann's\n1|202602|0|Bob\n", rows.out);
}

}  // namespace
