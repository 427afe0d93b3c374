// The full-text search interface over the kit on the FAT volume: hits come
// back through the record fetch with their table; a search text with
// quotes, parentheses and operator words finds its literal words; the
// noise dictionary, index runs with recovery, commit-then-index, the
// handle table's limits, the fetch-column lists (with the mend for names
// too long for their fields), single index runs across tasks (a second
// run gets the busy code) and the index task that follows the commits.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

#include "DbTestEnv.h"
#include "OsAL.h"
#include "dbkit/Db2Sql.h"
#include "efts_api.h"
#include "sc_default_main.h"

using namespace dbtest;

namespace {

// The phone database through the SQL layer, the engine loaded, a memo
// table with rows and an index over it.
iSQL* MemoDatabase(int rows = 0) {
  if (!Db2Dispatch(0, 0, 0, nullptr)) return nullptr;
  iSQL* db = Db2GetHandle();
  if (EFTSSystemLoad(db, 4) != 0) return nullptr;
  if (iSQL_Exec(
          db, "CREATE TABLE memo(id INTEGER PRIMARY KEY, title TEXT, body TEXT, day INTEGER)") != 0)
    return nullptr;
  for (int i = 1; i <= rows; i++) {
    std::string sql = "INSERT INTO memo(title, body, day) VALUES ('note " + std::to_string(i) +
                      "', 'filler text number " + std::to_string(i) + "', " + std::to_string(i) +
                      ")";
    if (iSQL_Exec(db, sql.c_str()) != 0) return nullptr;
  }
  if (DB_Commit(db) != 0) return nullptr;
  if (EFTSDoSyntax(db, "CREATE INDEX memo_text ON memo (title, body) GROUP notes;", TRUE) != 0)
    return nullptr;
  return db;
}

void Add(iSQL* db, const char* title, const char* body, int day) {
  iSQL_STMT* st =
      iSQL_Prepare(db, "INSERT INTO memo(title, body, day) VALUES (?1, ?2, ?3)", nullptr);
  ASSERT_NE(nullptr, st);
  iSQL_BindText(st, 1, title, -1);
  iSQL_BindText(st, 2, body, -1);
  iSQL_BindInt64(st, 3, day);
  EXPECT_EQ(DBKIT_DONE, iSQL_Step(st));
  iSQL_Finalize(st);
}

struct Memo {
  const char* title;
  const char* body;
  int day;
};

// The memo database with these memos added and committed; the run stops
// where it cannot be made or the commit fails.
iSQL* MemoDatabaseWith(std::initializer_list<Memo> memos) {
  iSQL* db = MemoDatabase();
  TASK_ASSERT(ASSERT_NE(nullptr, db));
  for (const Memo& m : memos) Add(db, m.title, m.body, m.day);
  TASK_ASSERT(ASSERT_EQ(0, DB_Commit(db)));
  return db;
}

struct FetchList {
  SFetchColumnList list{};
  FetchList() { EFTSInitFetchColListParams(&list, 2); }
  ~FetchList() { EFTSFreeFetchColListParams(&list); }
};

// Titles of every hit of a search, fetched record by record.
std::set<std::string> Titles(iSQL* db, const char* text) {
  std::set<std::string> out;
  int h = EFTSCreate(db, text, TRUE);
  EXPECT_GE(h, 0);
  FetchList f;
  EXPECT_EQ(0, EFTSAddFetchColListParams(&f.list, 0, "MEMO", " title ,body"));
  int n = EFTSExecute(h, IFTS_RESULT_SINGLE, &f.list);
  EXPECT_GE(n, 0) << text;
  EXPECT_EQ(n, EFTSGetResultCnt(h, nullptr));
  for (int i = 0; i < n; i++) {
    int err = 1;
    char table[EFTS_TABLE_NAME_LEN] = {};
    // The table is looked up (and named) when the columns are bound: at the
    // first hit, and at every hit of a result marked as several tables'.
    const BOOL complex = i % 2;
    DB_RECORD* rec = EFTSFetchResultRecord(h, nullptr, table, i, complex, &err);
    EXPECT_EQ(0, err);
    if (rec == nullptr) continue;
    EXPECT_STREQ(i == 0 || complex ? "memo" : "", table);
    EXPECT_EQ(2, rec->nColumns);
    out.insert(rec->fields[0].text);
  }
  EXPECT_EQ(0, EFTSQuitResultRecord(h));
  EXPECT_EQ(1, EFTSDestroy(h));
  return out;
}

TEST(Efts, HitsComeBackThroughTheRecordFetch) {
  KnStopReason why = RunDb({}, [] {
    iSQL* db = MemoDatabaseWith({
        {"Dentist", "appointment with Dr. Alice at nine", 3},
        {"Shopping", "milk, bread and apples", 4},
        {"Call Alice", "about the trip", 5},
    });
    EXPECT_EQ((std::set<std::string>{"Dentist", "Call Alice"}), Titles(db, "alice"));
    EXPECT_EQ((std::set<std::string>{"Shopping"}), Titles(db, "BREAD milk"));
    EXPECT_EQ((std::set<std::string>{}), Titles(db, "zebra"));
    // Changes reach the index with their transaction.
    ASSERT_EQ(0, iSQL_Exec(db, "UPDATE memo SET body = 'nothing' WHERE title = 'Dentist'"));
    ASSERT_EQ(0, DB_Commit(db));
    EXPECT_EQ((std::set<std::string>{"Call Alice"}), Titles(db, "alice"));
    // A range on a column and a sort by columns.
    int h = EFTSCreate(db, "alice bread apples trip", TRUE);
    SDB_TblCol days{};
    ASSERT_EQ(0, EFTSMakeDBTableColumnList(db, &days, "memo.day"));
    EXPECT_EQ(DBKIT_TYPE_INT, days._type);
    ASSERT_EQ(0, EFTSSetRangeQuery(h, &days, "4", "5"));
    FetchList f;
    ASSERT_EQ(0, EFTSAddFetchColListParams(&f.list, 1, "memo", "title"));
    EXPECT_EQ(0, EFTSExecute(h, IFTS_RESULT_SINGLE, &f.list));  // no row has all four words
    EXPECT_EQ(1, EFTSDestroy(h));
    EFTSFreeDBTableColumnList(&days);
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EXPECT_EQ(0, EFTSSystemUnLoad());
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

// The result mode given at execution reaches the engine: in group mode the
// hits are counted under their index's group; a group search applies the
// option set for its group.
TEST(Efts, ResultModeAndGroupOptionsReachTheSearch) {
  KnStopReason why = RunDb({}, [] {
    iSQL* db = MemoDatabaseWith({
        {"one", "alice", 3},
        {"two", "alice", 4},
        {"three", "alice", 5},
    });
    FetchList f;
    ASSERT_EQ(0, EFTSAddFetchColListParams(&f.list, 0, "memo", "title"));
    struct {
      int mode;
      int single, notes;  // hits counted without a group and in "notes"
    } const kModes[] = {{IFTS_RESULT_SINGLE, 3, 0}, {IFTS_RESULT_GROUP, 0, 3}};
    for (const auto& c : kModes) {
      int h = EFTSCreate(db, "alice", TRUE);
      EXPECT_EQ(3, EFTSExecute(h, c.mode, &f.list)) << c.mode;
      EXPECT_EQ(c.single, EFTSGetResultCnt(h, nullptr)) << c.mode;
      EXPECT_EQ(c.notes, EFTSGetResultCnt(h, "notes")) << c.mode;
      EXPECT_EQ(1, EFTSDestroy(h));
    }
    int h = EFTSCreate(db, "alice", TRUE);
    SDB_TblCol days{};
    ASSERT_EQ(0, EFTSMakeDBTableColumnList(db, &days, "memo.day"));
    ASSERT_EQ(0, EFTSSetGroupRangeQuery(h, "notes", &days, "4", "5"));
    EXPECT_EQ(2, EFTSGroupExecute(h, &f.list));
    EXPECT_EQ(2, EFTSGetResultCnt(h, "notes"));
    EXPECT_EQ(1, EFTSDestroy(h));
    EFTSFreeDBTableColumnList(&days);
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EFTSSystemUnLoad();
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

// The user's text is searched for as words: quotes, parentheses and the
// operator words AND, OR, NOT are not the query language's.
TEST(Efts, SearchTextWithQuotesAndOperatorsFindsItsLiteralWords) {
  KnStopReason why = RunDb({}, [] {
    iSQL* db = MemoDatabaseWith({
        {"quote", "he said \"hello\" or goodbye", 1},
        {"plain", "hello world", 2},
        {"paren", "not here (really)", 3},
        {"star", "prefix helpful", 4},
    });
    struct Case {
      const char* text;
      std::set<std::string> titles;
    };
    const Case cases[] = {
        {"\"hello\" OR", {"quote"}},  // both words, not "hello or anything"
        {"(really) NOT", {"paren"}},  // both words, no grouping, no negation
        {"hello NOT world", {}},      // "not" is a word no hello row has with world
        {"help*", {}},                // no prefix search from user text
        {"\"\"\"", {}},               // only quotes: nothing to find, no error
        {"said AND goodbye", {}},     // "and" is a word here
        {"said goodbye", {"quote"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.titles, Titles(db, c.text)) << c.text;
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EFTSSystemUnLoad();
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

TEST(Efts, NoiseWordsAreNeitherIndexedNorRequired) {
  KnStopReason why = RunDb({}, [] {
    TASK_ASSERT(ASSERT_TRUE(WriteText("/DB2/noise.dic", "# noise\nthe\na\n")));
    TASK_ASSERT(ASSERT_TRUE(WriteText("/DB2/thes.dic", "car = automobile, auto\n")));
    ASSERT_TRUE(Db2Dispatch(0, 0, 0, nullptr));
    iSQL* db = Db2GetHandle();
    EXPECT_EQ(EFTS_ERR_DIC_CATEGORY, EFTSSetDicFile(db, 0x08, "/DB2/noise.dic"));
    EXPECT_EQ(IFTS_ERR_DICFILE, EFTSSetDicFile(db, IRS_DIC_CATEGORY_NOISE, "/DB2/none.dic"));
    EXPECT_EQ(0, EFTSSetDicFile(db, IRS_DIC_CATEGORY_NOISE, "/DB2/noise.dic"));
    EXPECT_EQ(0, EFTSSetDicFile(db, IRS_DIC_CATEGORY_THESAURUS, "/DB2/thes.dic"));
    EXPECT_EQ(2, iFTS_DicWordCount(IRS_DIC_CATEGORY_NOISE));
    db = MemoDatabase();
    TASK_ASSERT(ASSERT_NE(nullptr, db));
    Add(db, "one", "the garden", 1);
    Add(db, "two", "a garden of the house", 2);
    Add(db, "three", "my automobile", 3);
    ASSERT_EQ(0, DB_Commit(db));
    EXPECT_EQ((std::set<std::string>{"one", "two"}), Titles(db, "THE garden"));
    EXPECT_EQ((std::set<std::string>{}), Titles(db, "the"));
    EXPECT_EQ((std::set<std::string>{"three"}), Titles(db, "car"));
    // The noise word is not in the index at all.
    EXPECT_EQ("0\n",
              KitRows(db, "SELECT count(*) FROM fts_memo_text WHERE fts_memo_text MATCH 'the'"));
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EFTSSystemUnLoad();
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

// An index defined over rows already there is never built: the start-up's
// query finds it, incremental indexing asks for recovery and the interface
// indexes it in full.
TEST(Efts, NeverBuiltIndexIsRecoveredByAFullRun) {
  KnStopReason why = RunDb({}, [] {
    iSQL* db = MemoDatabase(30);
    TASK_ASSERT(ASSERT_NE(nullptr, db));
    const char* const never =
        "select  count(*) from sysirs_indexes where (lsn_fno = 1 and lsn_offset <= 0) or lsn_fno < "
        "1";
    EXPECT_EQ(1, Db2QueryRecordCount(never));
    Db2Commit();
    EXPECT_EQ((std::set<std::string>{}), Titles(db, "filler"));
    EXPECT_EQ(0, EFTSIndexing(db, FALSE, TRUE));
    EXPECT_EQ(0, Db2QueryRecordCount(never));
    Db2Commit();
    EXPECT_EQ(30u, Titles(db, "filler").size());
    EXPECT_EQ(1u, Titles(db, "17").size());
    EXPECT_EQ(0, EFTSFullIndexRebuild(db, "notes", "memo_text"));
    EXPECT_EQ(IFTS_ERR_NO_INDEX, EFTSFullIndexRebuild(db, "other", "memo_text"));
    EXPECT_EQ(EFTS_ERR_REBUILD_GROUP, EFTSFullIndexRebuild(db, "", "memo_text"));
    EXPECT_EQ(30u, Titles(db, "filler").size());
    EXPECT_EQ(0, EFTSTruncateTemporaryIndex(db));
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EFTSSystemUnLoad();
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

// Commit-then-index by log files: with two log files unindexed and a limit
// of three nothing is indexed; with a limit of two the index catches up to
// the first unindexed file plus the files asked for.
TEST(Efts, CommitSync2IndexesOnlyPastTheFileLimit) {
  KnStopReason why = RunDb({}, [] {
    iSQL* db = MemoDatabase();
    TASK_ASSERT(ASSERT_NE(nullptr, db));
    LSN first{}, last{};
    ASSERT_EQ(0, DB_GetFirstUnindexedLSN(db, &first));
    for (int i = 0; i < 2 * DBKIT_LSN_COMMITS_PER_FILE; i++) {
      Add(db, "entry", "words", i);
      ASSERT_EQ(0, DB_Commit(db));
    }
    Add(db, "last", "words", 99);
    EXPECT_EQ(0, EFTSCommitSync2(db, 3, 1));
    LSN now{};
    ASSERT_EQ(0, DB_GetFirstUnindexedLSN(db, &now));
    ASSERT_EQ(0, DB_GetLastLSN(db, &last));
    DB_Commit(db);
    EXPECT_EQ(first.File_No_, now.File_No_);
    EXPECT_EQ(first.Offset_, now.Offset_);
    EXPECT_EQ(2, last.File_No_ - now.File_No_);
    EXPECT_EQ(0, EFTSCommitSync2(db, 2, 1));
    ASSERT_EQ(0, DB_GetFirstUnindexedLSN(db, &now));
    DB_Commit(db);
    EXPECT_EQ(first.File_No_ + 1, now.File_No_);
    EXPECT_EQ(0, now.Offset_);
    // Commit-then-sync brings the index to the committed position.
    Add(db, "more", "words", 100);
    EXPECT_EQ(0, EFTSCommitSync(db));
    ASSERT_EQ(0, DB_GetFirstUnindexedLSN(db, &now));
    ASSERT_EQ(0, DB_GetLastLSN(db, &last));
    DB_Commit(db);
    EXPECT_EQ(DB_LSNToCommits(last), DB_LSNToCommits(now));
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EFTSSystemUnLoad();
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

TEST(Efts, HandleTableAndArgumentCodes) {
  KnStopReason why = RunDb({}, [] {
    iSQL* db = MemoDatabase();
    TASK_ASSERT(ASSERT_NE(nullptr, db));
    int h[4];
    for (int& x : h) EXPECT_GE(x = EFTSCreate(db, "word", TRUE), 0);
    EXPECT_EQ(EFTS_ERR_CREATE_NO_SLOT, EFTSCreate(db, "word", TRUE));
    EXPECT_EQ(EFTS_ERR_CREATE_QUERY, EFTSCreate(db, "", TRUE));
    EXPECT_EQ(EFTS_ERR_CREATE_CONNECTION, EFTSCreate(nullptr, "word", TRUE));
    EXPECT_EQ(1, EFTSDestroy(h[2]));
    EXPECT_EQ(0, EFTSDestroy(h[2]));  // free handle
    EXPECT_EQ(0, EFTSDestroy(99));
    int err = 0;
    EXPECT_EQ(nullptr, EFTSFetchResultRecord(h[0], nullptr, nullptr, 0, FALSE, &err));
    EXPECT_EQ(EFTS_ERR_FETCH_NO_LIST, err);  // never executed
    EXPECT_EQ(nullptr, EFTSFetchResultRecord(99, nullptr, nullptr, 0, FALSE, &err));
    EXPECT_EQ(EFTS_ERR_FETCH_HANDLE, err);
    SDB_Col col = {"memo", "day"};
    SDB_TblCol days{DBKIT_TYPE_INT, 1, &col};
    EXPECT_EQ(EFTS_ERR_RANGE_FREE, EFTSSetRangeQuery(h[2], &days, "1", "2"));
    SDB_TblCol noType{0, 1, nullptr};
    EXPECT_EQ(EFTS_ERR_COLLIST_NO_TYPE, EFTSSetDistinctOption(h[0], &noType));
    EXPECT_EQ(EFTS_ERR_RANGE_HANDLE, EFTSSetRangeQuery(-1, &noType, "1", "2"));
    EXPECT_EQ(EFTS_ERR_EXECUTE_FETCHLIST, EFTSExecute(h[0], 1, nullptr));
    EXPECT_EQ(EFTS_ERR_INDEXING_CONNECTION, EFTSIndexing(nullptr, TRUE, FALSE));
    EXPECT_EQ(EFTS_ERR_SYNC_LSN, EFTSSyncIndexing(db, nullptr));
    EXPECT_EQ(EFTS_ERR_LOAD_COUNT, EFTSSystemLoad(db, 0));
    // Group names longer than their 31-character field are refused.
    EXPECT_EQ(EFTS_ERR_NAME_TOO_LONG,
              EFTSSetGroupSortOption(h[0], std::string(32, 'g').c_str(), nullptr, FALSE, TRUE));
    EXPECT_EQ(0, EFTSSetGroupSortOption(h[0], std::string(31, 'g').c_str(), nullptr, FALSE, TRUE));
    EXPECT_EQ(1, EFTSReSetGroup(h[0]));
    for (int x : {h[0], h[1], h[3]}) EXPECT_EQ(1, EFTSDestroy(x));
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EFTSSystemUnLoad();
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

TEST(Efts, FetchColumnListsSplitNamesAndRefuseNamesTooLong) {
  KnStopReason why = RunDb({}, [] {
    FetchList f;
    EXPECT_EQ(0, EFTSAddFetchColListParams(&f.list, 0, "contact", "  name ,phone,email"));
    SListParam& e = f.list.pColListParam[0];
    ASSERT_EQ(3, e.nList);
    EXPECT_STREQ("name", e.ppList[0]);
    EXPECT_STREQ("phone", e.ppList[1]);
    EXPECT_STREQ("email", e.ppList[2]);
    EXPECT_STREQ("contact", e.szLName);
    // Blanks split names as commas do: every name gets a slot.
    EXPECT_EQ(0, EFTSAddFetchColListParams(&f.list, 1, "t", "a b\tc,d"));
    EXPECT_EQ(4, f.list.pColListParam[1].nList);
    EXPECT_STREQ("d", f.list.pColListParam[1].ppList[3]);
    struct Case {
      std::string table, columns;
      int result;
    };
    const Case cases[] = {
        {std::string(31, 't'), std::string(32, 'c'), 0},
        {std::string(32, 't'), "c", EFTS_ERR_NAME_TOO_LONG},
        {"t", std::string(33, 'c'), EFTS_ERR_NAME_TOO_LONG},
        {"t", "a," + std::string(33, 'c'), EFTS_ERR_NAME_TOO_LONG},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(c.result, EFTSAddFetchColListParams(&f.list, 1, c.table.c_str(), c.columns.c_str()))
          << c.table.size() << " " << c.columns;
      if (c.result != 0) {
        EXPECT_EQ(0, f.list.pColListParam[1].nList);  // nothing kept
      }
    }
    EXPECT_EQ(EFTS_ERR_FETCHLIST_POSITION, EFTSAddFetchColListParams(&f.list, 2, "t", "c"));
    EXPECT_EQ(EFTS_ERR_FETCHLIST_ADD_LIST, EFTSAddFetchColListParams(nullptr, 0, "t", "c"));
    EXPECT_EQ(EFTS_ERR_FETCHLIST_SIZE, EFTSInitFetchColListParams(&f.list, 0));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

// ---- One index run at a time
// ------------------------------------------------------------------------
int gSecond = 1;
bool gSecondRan = false;

// Connects, lets the first run begin, then asks for a run of its own.
void SecondIndexer(DWORD) {
  iSQL* db = Db2GetHandle();
  OsSleep(150);
  gSecond = EFTSIndexing(db, TRUE, FALSE);
  gSecondRan = true;
}

TEST(Efts, ConcurrentIndexingGetsTheBusyCode) {
  static BYTE stack[64 * 1024];
  KnStopReason why = RunDb({}, [] {
    iSQL* db = MemoDatabase(40);
    TASK_ASSERT(ASSERT_NE(nullptr, db));
    Db2Dispatch(1, 0, 0, nullptr);
    ASSERT_TRUE(Db2Dispatch(0, 0, 0, nullptr));
    db = Db2GetHandle();
    // Batches of 5 rows with 100 ms between them: the run lasts long
    // enough for the other task to try.
    EFTSSetFullIndexLimitRidCount(5);
    EFTSSetSleepTime(100);
    HTask t =
        OsCreateTask("Indexer2", 10070, stack, sizeof stack, SecondIndexer, DID_ORVEL_BUILT_IN, 0);
    ASSERT_NE(INVALID_HOBJ, t);
    ASSERT_TRUE(OsStartTask(t));
    const UINT32 t0 = SysGetTick();
    int first = EFTSIndexing(db, TRUE, FALSE);
    EXPECT_EQ(0, first);
    EXPECT_GE(SysGetTick() - t0, 700u);  // eight batches, sleeping between them
    EXPECT_TRUE(gSecondRan);
    EXPECT_EQ(EFTS_ERR_INDEXER_BUSY, gSecond);
    EXPECT_EQ(EFTS_INDEXER_IDLE, gl_IndexerRunning);
    EXPECT_EQ(40u, Titles(db, "filler").size());
    // Once the run is over, a run goes ahead.
    EFTSSetSleepTime(0);
    EXPECT_EQ(0, EFTSIndexing(db, TRUE, FALSE));
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EFTSSystemUnLoad();
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

// The never-built check of the start-up.
const char* const kNeverBuilt =
    "select  count(*) from sysirs_indexes where (lsn_fno = 1 and lsn_offset <= 0) or lsn_fno < 1";

// True when every index is indexed up to the last committed position.
bool IndexesCurrent(iSQL* db) {
  LSN first{}, cur{};
  bool ok = DB_GetFirstUnindexedLSN(db, &first) == 0 && DB_GetCurrentLSN(db, &cur) == 0;
  DB_Commit(db);
  return ok && DB_LSNToCommits(first) == DB_LSNToCommits(cur);
}

// The index task started by the SQL layer's launch follows the commits on
// its own: the first commit builds the never-built index, each later one
// brings the positions up; a commit while another run holds the indexer
// is indexed once that run is over; the layer's delete ends the task and
// the run ends idle (nothing left waiting).
TEST(Efts, IndexTaskFollowsTheCommits) {
  KnStopReason why = RunDb({}, [] {
    iSQL* db = MemoDatabase(30);
    TASK_ASSERT(ASSERT_NE(nullptr, db));
    EXPECT_EQ(1, Db2FTSLaunchTask());
    EXPECT_EQ(1, Db2FTSLaunchTask());  // one task however often it is launched
    const HTask task = OsGetTaskByName(EFTS_INDEX_TASK_NAME);
    EXPECT_NE(INVALID_HOBJ, task);
    EXPECT_TRUE(_EftsIndexTaskRunning());
    EXPECT_EQ(0, _EftsGetIndexTaskStats().runs);
    EXPECT_EQ(1, Db2QueryRecordCount(kNeverBuilt));
    Db2Commit();

    Add(db, "fresh", "filler words", 31);
    EXPECT_EQ(0, DB_Commit(db));  // the task runs as soon as the commit is done
    EXPECT_EQ(1, _EftsGetIndexTaskStats().runs);
    EXPECT_EQ(0, _EftsGetIndexTaskStats().lastResult);
    EXPECT_EQ(0, Db2QueryRecordCount(kNeverBuilt));
    Db2Commit();
    EXPECT_EQ(31u, Titles(db, "filler").size());
    EXPECT_TRUE(IndexesCurrent(db));

    // Another run holds the indexer: the task waits for it.
    gl_IndexerRunning = EFTS_INDEXER_RUNNING;
    Add(db, "later", "words", 32);
    EXPECT_EQ(0, DB_Commit(db));
    EXPECT_GE(_EftsGetIndexTaskStats().busy, 1);
    EXPECT_FALSE(IndexesCurrent(db));
    EXPECT_EQ(1u, Titles(db, "later").size());  // the triggers keep the words in step
    gl_IndexerRunning = EFTS_INDEXER_IDLE;
    OsSleep(3 * DB_Params_db_lock_sleep_time);
    EXPECT_TRUE(IndexesCurrent(db));
    EXPECT_EQ(EFTS_INDEXER_IDLE, gl_IndexerRunning);

    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EXPECT_FALSE(_EftsIndexTaskRunning());
    EXPECT_EQ(INVALID_HOBJ, OsGetTaskByName(EFTS_INDEX_TASK_NAME));
    EFTSSystemUnLoad();
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

// Deleting the SQL layer while the task builds an index lets the run
// finish (it sleeps between batches) before the connections go.
TEST(Efts, LayerDeleteWaitsForTheTasksRun) {
  KnStopReason why = RunDb({}, [] {
    iSQL* db = MemoDatabase(40);
    TASK_ASSERT(ASSERT_NE(nullptr, db));
    EFTSSetFullIndexLimitRidCount(5);
    EFTSSetSleepTime(100);
    EXPECT_EQ(1, Db2FTSLaunchTask());
    Add(db, "one more", "filler", 41);
    const UINT32 t0 = SysGetTick();
    EXPECT_EQ(0, DB_Commit(db));  // the task starts the full run and sleeps after a batch
    EXPECT_EQ(EFTS_INDEXER_RUNNING, gl_IndexerRunning);
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EXPECT_GE(SysGetTick() - t0, 800u);  // nine batches with sleeps between them
    EXPECT_FALSE(_EftsIndexTaskRunning());
    EXPECT_EQ(EFTS_INDEXER_IDLE, gl_IndexerRunning);
    EXPECT_EQ(0, _EftsGetIndexTaskStats().lastResult);
    EFTSSetSleepTime(0);
    TASK_ASSERT(ASSERT_TRUE(Db2Dispatch(0, 0, 0, nullptr)));
    db = Db2GetHandle();
    EXPECT_EQ(41u, Titles(db, "filler").size());
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
    EFTSSystemUnLoad();
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

}  // namespace
