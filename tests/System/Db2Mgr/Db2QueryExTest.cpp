// The SQL layer's statement calls in the callers' form on the phone
// database: a number written straight before "or", statements too long for
// the format buffer, rollback of a failed statement, the table check and
// the row count.
#include <gtest/gtest.h>

#include <string>

#include "DbTestEnv.h"
#include "dbkit/Db2Sql.h"

using namespace dbtest;

namespace {

// The layer up with a table of five rows, committed.
bool FiveRows() {
  if (!Db2Dispatch(0, 0, 0, nullptr)) return false;
  if (Db2QueryEx("create table item(id int, label varchar(40))") < 0) return false;
  for (int i = 1; i <= 5; i++)
    if (Db2QueryEx("insert into item values (%d, 'item %d')", i, i) != 1) return false;
  return Db2Commit() == 1;
}

}  // namespace

TEST(Db2QueryEx, NumberBeforeOrIsReadAsNumberAndWord) {
  KnStopReason why = RunDb({}, [] {
    TASK_ASSERT(ASSERT_TRUE(FiveRows()));
    EXPECT_EQ(2, Db2QueryEx("select * from item where id = 2or id = 4"));
    Db2ClearRow();
    EXPECT_EQ(3, Db2QueryEx("delete from item where id=1OR id=3or id = 5"));
    EXPECT_EQ(2, Db2GetRecordCount("item"));
    // Quoted text keeps its "3or"; a word that only ends in digits+or is a word.
    EXPECT_EQ(1, Db2QueryEx("insert into item values (9, 'room 3or 4')"));
    EXPECT_EQ(1, Db2QueryEx("select label from item where id = 9"));
    ASSERT_GE(Db2GetNextRow(), 0);
    EXPECT_STREQ("room 3or 4", Db2GetColumn(0));
    Db2ClearRow();
    EXPECT_EQ(-1, Db2QueryEx("select * from item where id = x3or"));
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

TEST(Db2QueryEx, FailureAndOverlongTextRunNothing) {
  KnStopReason why = RunDb({}, [] {
    TASK_ASSERT(ASSERT_TRUE(FiveRows()));
    // A failed statement rolls back what the transaction did before it.
    EXPECT_EQ(1, Db2QueryEx("delete from item where id = 1"));
    EXPECT_EQ(-1, Db2QueryEx("insert into nowhere values (1)"));
    EXPECT_EQ(5, Db2GetRecordCount("item"));
    // A text one byte too long is refused whole, never cut and run.
    std::string pad(DB2_QUERY_SIZE, ' ');
    std::string head = "delete from item where id = 2";
    pad.replace(0, head.size(), head);
    pad.back() = '5';  // the cut text would delete row 2; the whole one nothing
    EXPECT_EQ(-1, Db2QueryEx("%s", pad.c_str()));
    pad.pop_back();
    EXPECT_EQ(1, Db2QueryEx("%s", pad.c_str()));
    // '%' in a value passed through "%s" stays as it is.
    EXPECT_EQ(1, Db2QueryEx("insert into item values (7, '%s')", "100% sure"));
    EXPECT_EQ(1, Db2QueryEx("select label from item where id = 7"));
    ASSERT_GE(Db2GetNextRow(), 0);
    EXPECT_STREQ("100% sure", Db2GetColumn(0));
    Db2ClearRow();
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

TEST(Db2QueryEx, DerivedTableColumnNamesAndRownumFollowTheOrder) {
  KnStopReason why = RunDb({}, [] {
    TASK_ASSERT(ASSERT_TRUE(FiveRows()));
    EXPECT_EQ(1, Db2QueryEx("insert into item values (3, 'item 3b')"));
    // The position of id 4 in the order "id desc", from 0: 5 comes first.
    EXPECT_EQ(1, Db2QueryEx("select t.idx from ( SELECT ROWNUM - 1, id FROM item ORDER BY id "
                            "desc) AS t(idx, id)  WHERE t.id = 4"));
    ASSERT_GE(Db2GetNextRow(), 0);
    EXPECT_STREQ("1", Db2GetColumn(0));
    Db2ClearRow();
    // An ORDER BY inside the derived table may use the names it gets
    // outside; the grouping keeps one row per label prefix.
    EXPECT_EQ(2, Db2QueryEx("select f1, f2 from (select id, max(label) from item where id > 1 "
                            "group by id order by f2 desc limit 1, 2 ) as item(f1,f2) "));
    ASSERT_GE(Db2GetNextRow(), 0);
    EXPECT_STREQ("4", Db2GetColumn(0));
    EXPECT_STREQ("item 4", Db2GetColumn(1));
    ASSERT_GE(Db2GetNextRow(), 0);
    EXPECT_STREQ("3", Db2GetColumn(0));
    EXPECT_STREQ("item 3b", Db2GetColumn(1));
    Db2ClearRow();
    // Quoted text that looks like the forms is left alone.
    EXPECT_EQ(1, Db2QueryEx("insert into item values (8, '(select a) as t(x) rownum')"));
    EXPECT_EQ(1, Db2QueryEx("select label from item where id = 8"));
    ASSERT_GE(Db2GetNextRow(), 0);
    EXPECT_STREQ("(select a) as t(x) rownum", Db2GetColumn(0));
    Db2ClearRow();
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

// The dialect's other words, in any letter case, still reach the engine
// rewritten (most statements have none of them and go as they stand); an
// open quote is refused.
TEST(Db2QueryEx, DialectWordsInAnyCaseAreRewritten) {
  KnStopReason why = RunDb({}, [] {
    TASK_ASSERT(ASSERT_TRUE(FiveRows()));
    struct Case {
      const char* sql;
      int result;         // of Db2QueryEx
      const char* first;  // the first column of the first row, or nullptr
    } cases[] = {
        {"insert into item values (10, N'national')", 1, nullptr},
        {"select label from item where id = 10", 1, "national"},
        {"create index item_id on item(id)", 1, nullptr},
        {"select label from item IsCan item_id where id = 2", 1, "item 2"},
        {"select count(*) from SysTables where tablename = 'item'", 1, "1"},
        {"create table other(id int) Volume sys", 1, nullptr},
        {"Truncate Table item", 6, nullptr},
        {"select count(*) from item", 1, "0"},
        {"insert into item values (11, 'open)", -1, nullptr},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(c.result, Db2QueryEx("%s", c.sql)) << c.sql;
      if (c.first != nullptr) {
        EXPECT_GE(Db2GetNextRow(), 0) << c.sql;
        EXPECT_STREQ(c.first, Db2GetColumn(0)) << c.sql;
      }
      Db2ClearRow();
    }
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

TEST(Db2CheckTable, FindsTablesAsTheEngineNamesThem) {
  KnStopReason why = RunDb({}, [] {
    TASK_ASSERT(ASSERT_TRUE(FiveRows()));
    EXPECT_EQ(1, Db2CheckTable("item"));
    EXPECT_EQ(1, Db2CheckTable("ITEM"));
    EXPECT_EQ(0, Db2CheckTable("items"));
    EXPECT_EQ(0, Db2CheckTable("it'em"));
    EXPECT_EQ(0, Db2CheckTable(""));
    EXPECT_EQ(0, Db2CheckTable(nullptr));
    EXPECT_EQ(5, Db2GetRecordCount("item"));
    EXPECT_EQ(-1, Db2GetRecordCount("items"));
    EXPECT_EQ(-1, Db2GetRecordCount(nullptr));
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}
