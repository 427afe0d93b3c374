// Tests of the SQL-backed content handler over the tests' table "ctest":
// the statement texts of each request kind, inserts with and without an
// ID, long texts bound and short ones escaped (judged by the sqlite3
// program on the exported file), reads of every column kind with bound
// condition arguments, counts, the position of a row by ID, the ID-list
// limits, updates that match nothing, a list insert that fails part-way,
// changes of several statements in one transaction, texts that would
// convert arguments, and the row steps of the SQL layer the handlers rely
// on.
#include <cstring>
#include <functional>
#include <string>

#include "ContentTestEnv.h"
#include "HostTools.h"

namespace {

using namespace contenttest;

CContentInput Row(int id, const char* name, int score) {
  CContentInput in;
  if (id >= 0) in.SetInt("id", id);
  in.SetString("name", name);
  in.SetInt("score", score);
  return in;
}

// The table with the rows 1 to n (name "n", score the id), inserted through
// the manager; false when an insert did not give its id.
bool MakeTableOfRows(int n) {
  MakeTestTable();
  for (int i = 1; i <= n; i++) {
    CContentInput in = Row(i, "n", i);
    if (CContentMgr::Instance()->Insert(kDbURI, in) != i) return false;
  }
  return true;
}

TEST(ContentDb2Handler, StatementTexts) {
  RunContent([]() {
    TestDbHandler h;
    ContentStringList cols = {"id", "name"};
    ContentString where = "logtype = 3", order = "sorttime desc";
    CContentFilter f(&cols, &where, nullptr, &order);
    h.SetFilter(CContentURI(kDbURI), &f);
    EXPECT_EQ("SELECT id, name FROM ctest WHERE logtype = 3 ORDER BY sorttime desc",
              h.__CreateQuery(CONTENT_DB_QUERY_TYPE_SELECT, nullptr, -1));
    CContentFilter hinted;
    hinted.SetHint("ctest_idx");
    h.SetFilter(CContentURI(kDbURI), &hinted);
    EXPECT_EQ("SELECT * FROM ctest ISCAN ctest_idx ",
              h.__CreateQuery(CONTENT_DB_QUERY_TYPE_SELECT, nullptr, -1));
    CContentInput in = Row(-1, "a", 1);
    h.sequence = "ctest_seq";
    EXPECT_EQ("INSERT INTO ctest ( id, name, score ) VALUES( ctest_seq.nextval, 'a', 1 )",
              h.__CreateQuery(CONTENT_DB_QUERY_TYPE_INSERT, &in, -1));
    EXPECT_EQ("UPDATE ctest SET name = 'a', score = 1 WHERE id = 7",
              h.__CreateQuery(CONTENT_DB_QUERY_TYPE_UPDATE, &in, 7));
    EXPECT_EQ("UPDATE ctest SET name = 'a', score = 1 ",
              h.__CreateQuery(CONTENT_DB_QUERY_TYPE_UPDATE, &in, -1));
    EXPECT_EQ("DELETE FROM ctest ", h.__CreateQuery(CONTENT_DB_QUERY_TYPE_DELETE, nullptr, -1));
    // A statement longer than the layer's buffer is not made.
    std::string big(CONTENT_DB_STATEMENT_SIZE, 'x');
    CContentInput huge;
    huge.SetInt(big.c_str(), 1);
    EXPECT_EQ("", h.__CreateQuery(CONTENT_DB_QUERY_TYPE_UPDATE, &huge, 7));
  });
}

TEST(ContentDb2Handler, InsertWithTheIdReturnsItWithoutOneNeedsASequence) {
  RunContent([]() {
    MakeTestTable();
    IContentMgr* m = CContentMgr::Instance();
    CContentInput a = Row(12, "ann", 1);
    EXPECT_EQ(12, m->Insert(kDbURI, a));
    CContentInput b = Row(-1, "bob", 2);
    ShowLines();
    EXPECT_EQ(-1, m->Insert(kDbURI, b));
    EXPECT_EQ(1, Lines("Insert Failed(No Primary Key)"));
    EXPECT_EQ("12|ann|1\n", Rows("select id, name, score from ctest"));
  });
}

TEST(ContentDb2Handler, WithASequenceAnInsertWithoutTheIdDrawsTheNextOne) {
  RunContent([]() {
    MakeTestTable();
    auto Stable = []() {
      for (int n = 0; n < 64; n++)
        if (Db2IsStable(n)) return n;
      return -1;
    };
    const int tables = Stable();
    TestDbHandler h;
    h.sequence = "ctest_seq";
    h.SetFilter(CContentURI(kDbURI), nullptr);
    // The new row's id comes from the sequence and back from its CURRVAL.
    for (int want = 1; want <= 2; want++) {
      CContentInput in = Row(-1, want == 1 ? "bob" : "cy", want);
      EXPECT_EQ(want, h.Insert(in));
    }
    CContentInput given = Row(40, "dee", 4);
    EXPECT_EQ(40, h.Insert(given));
    CContentInput next = Row(-1, "eve", 5);
    EXPECT_EQ(3, h.Insert(next));
    EXPECT_EQ("1|bob\n2|cy\n3|eve\n40|dee\n", Rows("select id, name from ctest order by id"));
    // The numbers are kept in the database, outside the callers' tables.
    EXPECT_EQ("ctest_seq|3\n", Rows("select name, value from sysdb2_sequence"));
    EXPECT_EQ(tables, Stable());
  });
}

TEST(ContentDb2Handler, LongTextsAreBoundShortOnesEscapedAndBothComeBackAsGiven) {
  hosttools::TempDir dir("content");
  const std::string file = dir.Path("phonedb");
  const std::string longName = std::string(150, '\'') + std::string(150, '%');
  RunContent([&]() {
    MakeTestTable();
    IContentMgr* m = CContentMgr::Instance();
    CContentInput a = Row(1, "O'Brien 100%", 5);
    EXPECT_EQ(1, m->Insert(kDbURI, a));
    CContentInput b = Row(2, longName.c_str(), 6);
    std::vector<WCHAR> wide = {0x4F60, 0x597D, 'x', 0};
    b.SetNString("wide", wide.data());
    EXPECT_EQ(2, m->Insert(kDbURI, b));
    ContentVector<CContent> rows;
    ContentString order = "id";
    CContentFilter f(nullptr, nullptr, nullptr, &order);
    TASK_ASSERT(ASSERT_TRUE(m->GetContent(kDbURI, &f, rows)));
    TASK_ASSERT(ASSERT_EQ(2u, rows.size()));
    ContentString name;
    EXPECT_TRUE(rows[0].GetString(1, name));
    EXPECT_EQ("O'Brien 100%", name);
    EXPECT_TRUE(rows[1].GetString(1, name));
    EXPECT_EQ(longName, name.c_str());
    const WCHAR* w = rows[1].GetNString(4);
    TASK_ASSERT(ASSERT_NE(nullptr, w));
    EXPECT_EQ(0x4F60, w[0]);
    EXPECT_EQ('x', w[2]);
    EXPECT_EQ(0, w[3]);
    TASK_ASSERT(ASSERT_TRUE(ExportDatabase(file)));
  });
  hosttools::CmdResult r = hosttools::RunCmd(
      "sqlite3 " + file + " \"select id, length(name), name from ctest order by id;\"");
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_EQ("1|12|O'Brien 100%\n2|300|" + longName + "\n", r.out);
}

TEST(ContentDb2Handler, ReadsEveryKindWithBoundArgumentsAndFindsPositionsById) {
  RunContent([]() {
    MakeTestTable();
    TASK_ASSERT(
        ASSERT_EQ(1, Db2QueryEx("insert into ctest values (3, 'c', 7, '2009-03-07 18:05:09', "
                                "'wide')")));
    TASK_ASSERT(ASSERT_EQ(1, Db2QueryEx("insert into ctest values (4, 'd', 7, NULL, NULL)")));
    TASK_ASSERT(ASSERT_EQ(1, Db2QueryEx("insert into ctest values (5, 'e', 8, NULL, NULL)")));
    Db2Commit();
    IContentMgr* m = CContentMgr::Instance();
    std::vector<WCHAR> c = W("c"), d = W("d");
    ContentString where = "name = ? or name = ?", order = "id desc";
    ContentNStringList args = {c.data(), d.data()};
    CContentFilter f(nullptr, &where, &args, &order);
    EXPECT_EQ(2, m->GetContentCount(kDbURI, &f));
    ContentVector<CContent> rows;
    TASK_ASSERT(ASSERT_TRUE(m->GetContent(kDbURI, &f, rows)));
    TASK_ASSERT(ASSERT_EQ(2u, rows.size()));
    int id = 0;
    EXPECT_TRUE(rows[0].GetInt(0, id));
    EXPECT_EQ(4, id);
    TmDateTime t{};
    EXPECT_FALSE(rows[0].GetDateTime(3, t));  // NULL
    EXPECT_TRUE(rows[1].GetDateTime(3, t));
    EXPECT_EQ(2009, t.year);
    EXPECT_EQ(9, t.second);
    // Positions by ID in the filtered order (no bound arguments there).
    TestDbHandler h;
    ContentString seven = "score = 7";
    CContentFilter byScore(nullptr, &seven, nullptr, &order);
    h.SetFilter(CContentURI(kDbURI), &byScore);
    EXPECT_EQ(0, h.GetIndexWithID(4));
    EXPECT_EQ(1, h.GetIndexWithID(3));
    EXPECT_EQ(-1, h.GetIndexWithID(5));
    CContentFilter all(nullptr, nullptr, nullptr, &order);
    h.SetFilter(CContentURI(kDbURI), &all);
    EXPECT_EQ(0, h.GetIndexWithID(5));
  });
}

// Result columns of another kind than the handler names for them: a
// filter's own column list out of the handler's order, or a table made with
// other declarations. Each value is read from inside its column's buffer
// (an eight-byte integer holds no terminator for a text).
TEST(ContentDb2Handler, ColumnsOfAnotherKindAreReadInsideTheirBuffers) {
  struct Case {
    const char* table;    // NULL: the tests' own table
    const char* insert;   // the one row
    const char* columns;  // the filter's column list, blank-separated ("" none)
  };
  const Case cases[] = {
      // A datetime read from a four-byte integer.
      {nullptr, "insert into ctest values (1, 'a', 7, NULL, NULL)", "id name score score wide"},
      // A text and a wide text read from eight-byte integers.
      {"create table ctest (id int primary key, name bigint, score int, born datetime, wide "
       "bigint)",
       "insert into ctest values (1, 4702111234474983745, 7, NULL, 4702111234474983745)", ""},
  };
  RunContent([&]() {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.insert);
      Db2QueryEx("drop table if exists ctest");
      if (k.table == nullptr) {
        MakeTestTable();
      } else {
        TASK_ASSERT(ASSERT_LE(0, Db2QueryEx("%s", k.table)));
      }
      TASK_ASSERT(ASSERT_EQ(1, Db2QueryEx("%s", k.insert)));
      Db2Commit();
      ContentStringList columns;
      for (const char* p = k.columns; *p != '\0';) {
        const char* e = std::strchr(p, ' ');
        if (e == nullptr) e = p + std::strlen(p);
        columns.push_back(ContentString(p, (size_t)(e - p)));
        p = *e == ' ' ? e + 1 : e;
      }
      CContentFilter f(columns.empty() ? nullptr : &columns);
      ContentVector<CContent> rows;
      TASK_ASSERT(ASSERT_TRUE(CContentMgr::Instance()->GetContent(kDbURI, &f, rows)));
      TASK_ASSERT(ASSERT_EQ(1u, rows.size()));
      int id = 0;
      EXPECT_TRUE(rows[0].GetInt(0, id));
      EXPECT_EQ(1, id);
      if (k.table == nullptr) {
        TmDateTime t{};
        EXPECT_TRUE(rows[0].GetDateTime(3, t));
        EXPECT_EQ(7, t.year);  // the integer's low half; nothing past its four bytes
        EXPECT_EQ(0, t.month);
        EXPECT_EQ(0, t.second);
      } else {
        ContentString name;
        EXPECT_TRUE(rows[0].GetString(1, name));
        EXPECT_EQ("AAAAAAAA", name);
        const WCHAR* w = rows[0].GetNString(4);
        TASK_ASSERT(ASSERT_NE(nullptr, w));
        for (int i = 0; i < 4; i++) EXPECT_EQ(0x4141, w[i]);
        EXPECT_EQ(0, w[4]);
      }
    }
  });
}

TEST(ContentDb2Handler, TheLayerCountsFetchedRowsFromOneAndReleasesAResultAtItsEnd) {
  RunContent([]() {
    TASK_ASSERT(ASSERT_TRUE(MakeTableOfRows(2)));
    // A statement's fetch answers 1 or more for each row it fetched.
    hDb2Stmt h = Db2StmtCreate("select id from ctest order by id");
    TASK_ASSERT(ASSERT_GE(h, 0));
    EXPECT_EQ(2, Db2StmtExecute(h));
    EXPECT_EQ(1, Db2StmtGetNextRow(h));
    EXPECT_EQ(2, Db2StmtGetNextRow(h));
    EXPECT_EQ(-1, Db2StmtGetNextRow(h));
    EXPECT_EQ(2, Db2StmtExecute(h));  // counted again after a new execution
    EXPECT_EQ(1, Db2StmtGetNextRow(h));
    Db2StmtClearRow(h);
    Db2StmtDestroy(h);
    // The current result of a query ends with its last row.
    TASK_ASSERT(ASSERT_EQ(2, Db2QueryEx("select id from ctest order by id")));
    EXPECT_EQ(0, Db2GetNextRow());
    EXPECT_EQ(1, Db2GetNextRow());
    EXPECT_STREQ("2", Db2GetColumn(0));
    EXPECT_EQ(-1, Db2GetNextRow());
    EXPECT_EQ(nullptr, Db2GetColumn(0));
    EXPECT_EQ(-1, Db2SeekRow(0, 0));
    Db2Commit();
  });
}

TEST(ContentDb2Handler, AFailedQueryLeavesItsReasonInTheLastError) {
  RunContent([]() {
    SysSetLastError(0);
    EXPECT_EQ(-1, Db2QueryEx("select * from nosuchtable"));
    EXPECT_EQ(SET_ERROR(5) | MID_DB2MGR, SysGetLastError());  // the engine refused it
    const std::string big(DB2_QUERY_SIZE, 'x');
    EXPECT_EQ(-1, Db2QueryEx("select '%s'", big.c_str()));
    EXPECT_EQ(SET_ERROR(12) | MID_DB2MGR, SysGetLastError());  // too long for the layer
  });
}

TEST(ContentDb2Handler, CountsOfEmptyAndBrokenQueries) {
  RunContent([]() {
    MakeTestTable();
    IContentMgr* m = CContentMgr::Instance();
    EXPECT_EQ(0, m->GetContentCount(kDbURI, nullptr));
    ContentString broken = "nosuchcolumn = 1";
    CContentFilter f(nullptr, &broken);
    capture::ExpectReports(ASSERTION_CHECK, "ret >=0");
    EXPECT_EQ(-1, m->GetContentCount(kDbURI, &f));
    ContentVector<CContent> rows;
    EXPECT_FALSE(m->GetContent(kDbURI, nullptr, rows));
  });
}

TEST(ContentDb2Handler, IdListsBelowFiftyAndUpdatesThatMatchNothing) {
  RunContent([]() {
    TASK_ASSERT(ASSERT_TRUE(MakeTableOfRows(50)));
    IContentMgr* m = CContentMgr::Instance();
    ContentVector<int> ids;
    for (int i = 1; i <= 49; i++) ids.push_back(i);
    EXPECT_TRUE(m->Delete(kDbURI, ids));
    EXPECT_EQ("1\n", Rows("select count(*) from ctest"));
    ids.push_back(50);
    capture::ExpectReports(ASSERTION_REQUIRE, "vcIDs.size() < 50");
    EXPECT_FALSE(m->Delete(kDbURI, ids));
    EXPECT_FALSE(m->Delete(kDbURI, ContentVector<int>()));
    CContentInput change;
    change.SetInt("score", 0);
    EXPECT_FALSE(m->Update(kDbURI, change, 7));
    EXPECT_TRUE(m->Update(kDbURI, change, 50));
    EXPECT_EQ("50|0\n", Rows("select id, score from ctest"));
  });
}

TEST(ContentDb2Handler, AListInsertThatFailsPartWayLeavesNoRow) {
  RunContent([]() {
    MakeTestTable();
    IContentMgr* m = CContentMgr::Instance();
    ContentVector<CContentInput> inputs;
    inputs.push_back(Row(1, "a", 1));
    inputs.push_back(Row(2, "b", 2));
    inputs.push_back(Row(1, "again", 3));  // the primary key refuses it
    EXPECT_FALSE(m->Insert(kDbURI, inputs));
    EXPECT_EQ("0\n", Rows("select count(*) from ctest"));
    inputs.pop_back();
    EXPECT_TRUE(m->Insert(kDbURI, inputs));
    EXPECT_EQ("1|a\n2|b\n", Rows("select id, name from ctest order by id"));
  });
}

// A change of several statements inside a transaction: nothing is
// committed before its end (a cut would find none of it), a failed
// statement undoes the whole change, and nested transactions commit with
// the outermost.
TEST(ContentDb2Handler, ATransactionCommitsItsStatementsTogetherOrNotAtAll) {
  RunContent([]() {
    MakeTestTable();
    IContentMgr* m = CContentMgr::Instance();
    EXPECT_FALSE(ContentInTransaction());
    {
      CContentTransaction t;
      EXPECT_TRUE(ContentInTransaction());
      CContentInput a = Row(1, "a", 1);
      EXPECT_EQ(1, m->Insert(kDbURI, a));
      // What a power cut does to work not committed yet.
      Db2Rollback();
      EXPECT_EQ("0\n", Rows("select count(*) from ctest"));
    }
    EXPECT_FALSE(ContentInTransaction());
    {
      CContentTransaction outer;
      CContentInput a = Row(1, "a", 1), b = Row(2, "b", 2);
      EXPECT_EQ(1, m->Insert(kDbURI, a));
      {
        CContentTransaction inner;
        EXPECT_EQ(2, m->Insert(kDbURI, b));
      }
      EXPECT_TRUE(ContentInTransaction()) << "the inner end commits nothing";
    }
    Db2Rollback();
    EXPECT_EQ("1|a\n2|b\n", Rows("select id, name from ctest order by id"));

    ShowLines();
    struct Case {
      const char* what;
      std::function<void()> fail;
    };
    const Case cases[] = {
        {"a refused insert",
         [&] {
           CContentInput dup = Row(1, "again", 3);
           EXPECT_EQ(-1, m->Insert(kDbURI, dup));
         }},
        {"a statement the layer rolls back",
         [] { EXPECT_EQ(-1, ContentQueryText("test", "select * from nosuchtable")); }},
    };
    for (const Case& c : cases) {
      {
        CContentTransaction t;
        CContentInput d = Row(3, "c", 3);
        EXPECT_EQ(3, m->Insert(kDbURI, d)) << c.what;
        c.fail();
        CContentInput e = Row(4, "d", 4);
        m->Insert(kDbURI, e);
        CContentInput change;
        change.SetInt("score", 9);
        m->Update(kDbURI, change, 1);
      }
      EXPECT_EQ("1|a|1\n2|b|2\n", Rows("select id, name, score from ctest order by id"))
          << c.what << ": the change is undone whole";
    }
    EXPECT_EQ(2, Lines("a statement failed, change undone"));
  });
}

TEST(ContentDb2Handler, AConditionWithASinglePercentNeverReachesTheLayer) {
  RunContent([]() {
    MakeTestTable();
    CContentInput a = Row(1, "50% off", 1);
    CContentMgr::Instance()->Insert(kDbURI, a);
    ContentString bad = "name like '%s'", good = "name like '%%off'";
    CContentFilter f(nullptr, &bad), g(nullptr, &good);
    capture::ExpectReports(ASSERTION_CHECK, "ret >=0");
    EXPECT_EQ(-1, CContentMgr::Instance()->GetContentCount(kDbURI, &f));
    EXPECT_EQ(1, CContentMgr::Instance()->GetContentCount(kDbURI, &g));
    EXPECT_FALSE(ContentIsPlainFormat("a % b"));
    EXPECT_TRUE(ContentIsPlainFormat("a %% b"));
  });
}

}  // namespace
