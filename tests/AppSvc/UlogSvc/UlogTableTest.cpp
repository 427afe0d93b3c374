// Tests of the log tables: the schema with every index (judged by the
// sqlite3 program on the exported file), unique ids, the basic number
// written from a number with a DTMF tail, texts with apostrophes and
// percent signs going in and out unchanged, and the partial updates.
#include <cstring>
#include <string>

#include "HostTools.h"
#include "UlogContentFrmwkDbMgr.h"
#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

// A bare call entry for the table calls.
CUlogCallLog Entry(const char* number, UlogLogType type = ULOG_LOG_ORIGINATED) {
  CUlogCallLog e;
  e.SetLogType(type);
  e.SetNumber(number);
  // Entries from here share sort index 1, which the maximum and the sum in the partial-update test
  // count on.
  e.SetSortIndex(1);
  return e;
}

TEST(UlogTable, Sqlite3FindsBothTablesWithTheirIndexes) {
  // The folder is made outside the kernel run, so the exported file is still there when sqlite3
  // reads it after the run has ended.
  hosttools::TempDir dir("ulogtable");
  const std::string file = dir.Path("phonedb");
  RunUlog([&]() { TASK_ASSERT(ASSERT_TRUE(ExportDatabase(file))); });
  hosttools::CmdResult ok = hosttools::RunCmd("sqlite3 " + file + " 'PRAGMA integrity_check;'");
  EXPECT_EQ("ok\n", ok.out);
  // The pattern 'Ulog%' keeps out indexes that SQLite names itself, as those begin with sqlite_.
  hosttools::CmdResult idx = hosttools::RunCmd(
      "sqlite3 " + file +
      " \"select tbl_name, name from sqlite_master where type = 'index' and name like 'Ulog%' "
      "order by tbl_name, name;\"");
  EXPECT_EQ(
      "UlogDistinctDbTable|UlogDistinctIndexBasicNumber\n"
      "UlogDistinctDbTable|UlogDistinctIndexHandle\n"
      "UlogDistinctDbTable|UlogDistinctIndexLogType\n"
      "UlogDistinctDbTable|UlogDistinctIndexPHandle\n"
      "UlogDistinctDbTable|UlogDistinctIndexSortIdx\n"
      "UlogDistinctDbTable|UlogDistinctIndexTypeNumber\n"
      "UlogDistinctDbTable|UlogDistinctOpenDbIndex\n"
      "UlogDuplDbTable|UlogDuplIndexPHandle\n"
      "UlogDuplDbTable|UlogDuplIndexSortIdx\n"
      "UlogDuplDbTable|UlogDuplOpenDbIndex\n",
      idx.out);
  // cid is a column's position counted from 0, so this pins the place of five columns as well as
  // their types. Inserting a column ahead of one of them changes the answer.
  hosttools::CmdResult cols = hosttools::RunCmd("sqlite3 " + file +
                                                " \"select name, lower(type), pk from "
                                                "pragma_table_info('UlogDuplDbTable') where cid in "
                                                "(0, 6, 20, 29, 33);\"");
  EXPECT_EQ(
      "clogdbindex|int|1\nstarttime|bigint|0\naliasaddress|varchar(129)|0\n"
      "dummystring|nvarchar(51)|0\nemailaddress|varchar(301)|0\n",
      cols.out);
}

TEST(UlogTable, UniqueIdsFollowTheLargestAndTextsRoundTrip) {
  RunUlog([]() {
    CUlogDistinctDB db;
    EXPECT_EQ(1, db.GetUnusedDbIndex());
    // The basic number leaves out the tail from the P on and keeps the last eight digits, the
    // environment's default: 0123456789P55 becomes 23456789.
    CUlogCallLog a = Entry("0123456789P55");
    a.SetDisplayName("O'Hara 100%");
    a.SetCallerIdPath("/User/it's%.jpg");
    TASK_ASSERT(ASSERT_TRUE(db.Insert(a)));
    EXPECT_EQ(1, a.GetUniqueID());
    // Moving the only row to id 7 tells the largest id plus one, 8, from the number of rows plus
    // one, which would be 2.
    TASK_ASSERT(ASSERT_EQ(1, Db2QueryEx("update UlogDistinctDbTable set clogdbindex = 7")));
    Db2Commit();
    CUlogCallLog b = Entry("1");
    db.Insert(b);
    EXPECT_EQ(8, b.GetUniqueID());
    // With row 8 gone the largest id is 7 again, so the entry inserted further down gets 8 once
    // more: the id of a deleted last row is given out again.
    EXPECT_TRUE(db.Delete(8));
    // A delete that finds no row says so in its own words.
    ShowLines();
    EXPECT_FALSE(db.Delete(8));
    EXPECT_EQ(1, Lines("CUlogDB::Delete : Nothing to delete."));
    // Unlike the delete by id, this one answers TRUE when no row matches; only the line it writes
    // tells that nothing went.
    EXPECT_TRUE(db.DeleteByBasicNumber("none"));
    EXPECT_EQ(1, Lines("CUlogDB::DeleteByBasicNumber : Nothing to delete."));
    EXPECT_EQ(0, Lines("Nothing to update."));
    CUlogCallLog c = Entry("2");
    db.Insert(c);
    EXPECT_EQ(8, c.GetUniqueID());
    EXPECT_EQ("7|0123456789P55|23456789|O'Hara 100%|/User/it's%.jpg\n",
              Rows("select clogdbindex, lognumber, basicnumber, logname, callerid from "
                   "UlogDistinctDbTable where clogdbindex = 7"));
    // Read back through the row record, and through a whole-entry update.
    TASK_ASSERT(
        ASSERT_EQ(1, Db2QueryEx("select * from UlogDistinctDbTable where clogdbindex = 7")));
    // GetNextRecord takes its row from the select just run, so the select comes first and
    // Db2ClearRow follows once the row is copied.
    CUlogSvcDataSet set;
    TASK_ASSERT(ASSERT_TRUE(db.GetNextRecord(set)));
    Db2ClearRow();
    EXPECT_STREQ("O'Hara 100%", set.GetDisplayName());
    // The entry built from the row carries its id 7 along, which is how Update finds the row to
    // write.
    CUlogCallLog back(set);
    back.SetDisplayName("Mc'Coy");
    EXPECT_TRUE(db.Update(back));
    EXPECT_EQ("Mc'Coy\n", Rows("select logname from UlogDistinctDbTable where clogdbindex = 7"));
    // A row without a display name stops the copy there: the columns before
    // it are read, those after it (integers too) are not.
    TASK_ASSERT(ASSERT_EQ(1, Db2QueryEx("update UlogDistinctDbTable set logname = NULL, "
                                        "emailaddress = 'x@y', istoolbaron = 1, msglogid = 5 "
                                        "where clogdbindex = 7")));
    Db2Commit();
    TASK_ASSERT(
        ASSERT_EQ(1, Db2QueryEx("select * from UlogDistinctDbTable where clogdbindex = 7")));
    capture::ExpectReports(ASSERTION_REQUIRE, "pszColumn != NULL");
    CUlogSvcDataSet partial;
    EXPECT_FALSE(db.GetNextRecord(partial));
    Db2ClearRow();
    EXPECT_STREQ("0123456789P55", partial.GetNumber());
    EXPECT_STREQ("", partial.GetDisplayName());
    EXPECT_STREQ("", partial.GetEmailAddress());
    // The row holds 1 and 5 in these two columns, so the zeros show that they were not read.
    EXPECT_EQ(0, partial.IsToolBarOn());
    EXPECT_EQ(0, partial.GetMsgLogID());
    CUlogCallLog gone = Entry("3");
    // No row has id 99, and an update that finds no row answers FALSE.
    gone.SetUniqueID(99);
    EXPECT_FALSE(db.Update(gone));
  });
}

// An index that cannot be created stops the index creation with a line
// naming its columns; the table and the indexes made before it stay.
TEST(UlogTable, AFailedIndexStopsTheIndexesButKeepsTheTable) {
  RunUlog([]() {
    // Index names are unique within an SQLite database, so an index of the same name on another
    // table makes the creation fail. The indexes left show the order of creation: in
    // UlogDuplDbTable the sort index comes first, then PHandle, then the index over two columns. A
    // change of that order changes this table too.
    static const struct {
      const char* table;
      const char* takenIndex;
      const char* line;
      const char* indexesLeft;
    } kCases[] = {
        {"UlogDistinctDbTable", "UlogDistinctIndexLogType",
         "CUlogDistinctDB::CreateIndex: Fail to create single ULOG_DB_LOG_TYPE index!",
         "UlogDistinctIndexSortIdx\n"},
        {"UlogDuplDbTable", "UlogDuplIndexSortIdx",
         "CUlogDuplDB::CreateIndex: Fail to create single [ULOG_DB_SORT_INDEX] index!", ""},
        {"UlogDuplDbTable", "UlogDuplOpenDbIndex",
         "CUlogDuplDB::CreateIndex: Fail to create multi [ULOG_DB_LOG_TYPE, ULOG_DB_SORT_INDEX] "
         "index!",
         "UlogDuplIndexPHandle\nUlogDuplIndexSortIdx\n"},
    };
    CUlogDistinctDB distinct;
    CUlogDuplDB dupl;
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.takenIndex);
      // Dropping the table drops its indexes with it, which frees the name that Taken's index is
      // about to use.
      TASK_ASSERT(ASSERT_LE(0, Db2QueryEx("drop table %s", c.table)));
      TASK_ASSERT(ASSERT_LE(0, Db2QueryEx("create table Taken (x int)")));
      TASK_ASSERT(ASSERT_LE(0, Db2QueryEx("create index %s on Taken (x)", c.takenIndex)));
      Db2Commit();
      ShowLines();
      // The cast gives both arms of the conditional the base type; two different derived classes
      // would not compile here.
      CUlogDB& db = std::strcmp(c.table, "UlogDuplDbTable") == 0 ? (CUlogDB&)dupl : distinct;
      // CreateTable answers TRUE although an index failed, so the line in the log is what tells of
      // the failure.
      EXPECT_TRUE(db.CreateTable());
      EXPECT_EQ(1, Lines(c.line));
      EXPECT_EQ(1, Db2CheckTable(c.table));
      // Choosing by tbl_name leaves out the index on Taken, which has the same name as the one
      // that failed. The order is by name, not by creation.
      const std::string indexes =
          "select name from sqlite_master where type = 'index' and "
          "tbl_name = '" +
          std::string(c.table) + "' and name like 'Ulog%' order by name";
      EXPECT_EQ(c.indexesLeft, Rows(indexes.c_str()));
      // Taken goes together with its index, so the next case can create both anew.
      TASK_ASSERT(ASSERT_LE(0, Db2QueryEx("drop table Taken")));
      Db2Commit();
    }
  });
}

TEST(UlogTable, PartialUpdatesChangeOnlyTheirRows) {
  RunUlog([]() {
    CUlogDuplDB db;
    CUlogCallLog a = Entry("111");
    a.SetStorageType(ULOG_STORAGE_ADN);
    a.SetCtIndex(4);
    a.SetPhoneType(ULOG_PHONE_SIM);
    a.SetDisplayName("Ann");
    a.SetCallerIdPath("/a.jpg");
    CUlogCallLog b = Entry("222");
    b.SetStorageType(ULOG_STORAGE_PHONE);
    b.SetDisplayName("Bob");
    db.Insert(a);
    db.Insert(b);
    EXPECT_FALSE(db.UpdateAllUnreadMissedStatus(FALSE));  // no row has the flag
    // Only entry 111 is stored in ADN. It loses its name and picture path, and its phone and
    // storage types become -1, while its contact index 4 stays.
    EXPECT_TRUE(db.DeleteNameByStorage(ULOG_STORAGE_ADN));
    EXPECT_EQ("|-1|-1|4|\n", Rows("select logname, phonetype, storagetype, ctindex, callerid from "
                                  "UlogDuplDbTable where lognumber = '111'"));
    EXPECT_EQ("Bob\n", Rows("select logname from UlogDuplDbTable where lognumber = '222'"));
    // Entry 222 gets its flag on and then off again, so the sum over both rows comes back to 0.
    EXPECT_TRUE(db.UpdateToolbarStatus(b, 1));
    EXPECT_TRUE(db.UpdateUnreadMissedStatusByNumber("222", FALSE));
    EXPECT_EQ("0\n", Rows("select sum(istoolbaron) from UlogDuplDbTable"));
    EXPECT_TRUE(db.DeleteAll(ULOG_LOG_MISSED));  // nothing of that type: still TRUE
    // Both rows are still there with sort index 1 each, so the maximum is 1 and the sum 2, which
    // GetSum gives as a floating-point number.
    EXPECT_EQ(2, db.GetMaxSortIndex() + 1);
    EXPECT_EQ(2.0, db.GetSum(ULOG_DB_SORT_INDEX));
    // Row 111 has an empty path by now, yet an empty old path is refused with a report instead of
    // being matched against such rows.
    capture::ExpectReports(ASSERTION_REQUIRE, "AcStrlen(pszOldFilePath)>0");
    EXPECT_FALSE(db.UpdateCallerIdPath("", "/x"));
  });
}

}  // namespace
