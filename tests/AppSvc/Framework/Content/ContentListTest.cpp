// Tests of content lists over the recording in-memory store: blocks read
// on demand and hit afterwards, the ring-distance eviction, reads past the
// end, the change handling that refreshes the cache and decides whether
// the list's observers hear of it, the iterator's moves, and lists that
// cannot find rows by ID.
#include <string>

#include "ContentTestEnv.h"

namespace {

using namespace contenttest;

IContentList* MakeList(const CContentFilter* filter = nullptr) {
  IContentList* l = CContentMgr::Instance()->CreateContentList(kMemURI, filter);
  EXPECT_NE(nullptr, l);
  return l;
}

int IdAt(IContentList* l, int index) {
  CContent row;
  int id = -1;
  if (!l->GetAt(index, row) || !row.GetInt(0, id)) return -1;
  return id;
}

TEST(ContentList, BlocksAreReadOnDemandAndHitAfterwards) {
  RunContent([]() {
    Mem().Fill(30);
    IContentList* l = MakeList();
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    EXPECT_EQ(13, IdAt(l, 12));
    EXPECT_EQ(15, IdAt(l, 14));
    EXPECT_EQ(16, IdAt(l, 15));
    EXPECT_EQ((std::vector<int>{10, 15}), Mem().readStarts);
    EXPECT_TRUE(l->Destroy());
  });
}

TEST(ContentList, TheFurthestBlockOnTheRingIsEvicted) {
  RunContent([]() {
    Mem().Fill(100);
    Mem().blockCount = 2;
    IContentList* l = MakeList();
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    IdAt(l, 50);
    IdAt(l, 95);
    IdAt(l, 0);  // a third block: 50 is 50 rows away, 95 only 5 around the end
    Mem().readStarts.clear();
    EXPECT_EQ(96, IdAt(l, 95));
    EXPECT_EQ(1, IdAt(l, 0));
    EXPECT_TRUE(Mem().readStarts.empty());
    EXPECT_EQ(51, IdAt(l, 50));
    EXPECT_EQ((std::vector<int>{50}), Mem().readStarts);
    l->Destroy();
  });
}

TEST(ContentList, ShortLastBlockAndReadsPastTheEnd) {
  RunContent([]() {
    Mem().Fill(7);
    IContentList* l = MakeList();
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    EXPECT_EQ(7, l->GetCount());
    EXPECT_EQ(7, IdAt(l, 6));
    EXPECT_EQ(1, IdAt(l, 0));
    const int reads = Mem().reads;
    EXPECT_EQ(-1, IdAt(l, 7));
    EXPECT_EQ(-1, IdAt(l, -1));
    EXPECT_EQ(reads, Mem().reads);
    EXPECT_EQ((std::vector<int>{5, 0}), Mem().readStarts);
    l->Destroy();
  });
}

// A window the handler cannot read (its rows went without a notice) is
// not kept: the read fails, and the next read of it asks again.
TEST(ContentList, AWindowTheHandlerCannotReadIsNotCached) {
  RunContent([]() {
    Mem().Fill(10);
    IContentList* l = MakeList();
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    EXPECT_EQ(10, l->GetCount());
    EXPECT_EQ(1, IdAt(l, 0));
    Mem().rows.resize(3);
    EXPECT_EQ(-1, IdAt(l, 7));
    EXPECT_EQ(-1, IdAt(l, 8));
    EXPECT_EQ((std::vector<int>{0, 5, 5}), Mem().readStarts);
    EXPECT_EQ(1, IdAt(l, 0));
    EXPECT_EQ(3, Mem().reads);
    l->Destroy();
  });
}

TEST(ContentList, ChangesRefreshTheCacheAndReachObserversOnlyWhenTheyConcernTheList) {
  RunContent([]() {
    Mem().Fill(9);  // scores 1 2 0 1 2 0 1 2 0
    ContentString one = "score = 1";
    CContentFilter f(nullptr, &one);
    IContentList* l = MakeList(&f);
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    RecordingObserver o;
    l->RegisterObserver(&o);
    EXPECT_EQ(3, l->GetCount());
    IContentMgr* m = CContentMgr::Instance();
    CContentInput zero;
    zero.SetInt("score", 0);
    // Row 3 (score 0) was never in the list and does not match: no news.
    EXPECT_TRUE(m->Update(kMemURI, zero, 3));
    // Row 4 is in the list: the update is told, though it leaves the list.
    IdAt(l, 0);
    EXPECT_TRUE(m->Update(kMemURI, zero, 4));
    EXPECT_EQ(2, l->GetCount());
    // A new row that matches is told; one that does not is not.
    CContentInput in;
    in.SetInt("id", 20);
    in.SetInt("score", 1);
    m->Insert(kMemURI, in);
    CContentInput other;
    other.SetInt("id", 21);
    other.SetInt("score", 2);
    m->Insert(kMemURI, other);
    // A delete is always told.
    m->Delete(kMemURI, 21);
    EXPECT_EQ((std::vector<std::string>{"1 test/mem 4", "0 test/mem 20", "2 test/mem 21"}),
              o.heard);
    EXPECT_EQ(3, l->GetCount());
    l->Destroy();
    // The list left the manager with its subject: nothing is left behind.
  });
}

TEST(ContentListIterator, MovesStopAtTheEndsAndFailedMovesKeepThePosition) {
  RunContent([]() {
    Mem().Fill(3);
    IContentList* l = MakeList();
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    IContentListIterator* it = l->GetIterator();
    EXPECT_EQ(it, l->GetIterator());
    EXPECT_TRUE(it->IsFirst());
    CContent row;
    EXPECT_TRUE(it->GetLast(row));
    EXPECT_TRUE(it->IsLast());
    EXPECT_FALSE(it->GetNext(row));
    EXPECT_FALSE(it->IsValid());
    EXPECT_FALSE(it->GetCurrent(row));
    EXPECT_TRUE(it->GetFirst(row));
    EXPECT_TRUE(it->IsValid());
    EXPECT_TRUE(it->GetNext(row));
    int id = 0;
    row.GetInt(0, id);
    EXPECT_EQ(2, id);
    EXPECT_FALSE(it->MoveTo(-1));
    EXPECT_FALSE(it->MoveTo(3));
    EXPECT_EQ(1, it->GetCurrentPos());
    EXPECT_TRUE(it->MoveTo(0));
    EXPECT_FALSE(it->GetPrev(row));
    EXPECT_EQ(-1, it->GetCurrentPos());
    l->Destroy();
  });
}

TEST(ContentListIterator, EmptyResultAndAPositionBeyondARefreshedEnd) {
  RunContent([]() {
    IContentList* empty = MakeList();
    TASK_ASSERT(ASSERT_NE(nullptr, empty));
    EXPECT_TRUE(empty->GetIterator()->IsEmpty());
    EXPECT_FALSE(empty->GetIterator()->IsValid());
    CContent row;
    EXPECT_FALSE(empty->GetIterator()->GetFirst(row));
    empty->Destroy();
    Mem().Fill(5);
    IContentList* l = MakeList();
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    IContentListIterator* it = l->GetIterator();
    TASK_ASSERT(ASSERT_TRUE(it->MoveTo(4)));
    CContentMgr::Instance()->Delete(kMemURI, 5);  // the list refreshes; the position stays
    capture::ExpectReports(ASSERTION_ASSERT,
                           "nIndex >= 0 && nIndex < m_pContentContainer->GetCount()");
    EXPECT_TRUE(it->GetCurrent(row));
    int id = 0;
    row.GetInt(0, id);
    EXPECT_EQ(4, id);
    EXPECT_EQ(3, it->GetCurrentPos());
    l->Destroy();
  });
}

TEST(ContentList, WithoutColumnNamesRowsCannotBeFoundOrDeletedById) {
  RunContent([]() {
    Mem().Fill(6);
    IContentList* named = MakeList();
    TASK_ASSERT(ASSERT_NE(nullptr, named));
    EXPECT_EQ(3, named->GetIndexWithID(4));  // asked of the store: nothing cached
    IdAt(named, 0);
    EXPECT_EQ(4, named->GetIndexWithID(5));  // found in the cache
    EXPECT_TRUE(named->Delete(0));
    EXPECT_EQ((std::vector<int>{1}), Mem().deleted);
    named->Destroy();
    Mem().withColumns = false;
    IContentList* l = MakeList();
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    EXPECT_EQ(-1, l->GetIndexWithID(4));
    EXPECT_FALSE(l->Delete(0));
    EXPECT_EQ(1u, Mem().deleted.size());
    l->Destroy();
  });
}

// A position before the first row names no row: deleting it deletes
// nothing and fails quietly, whether or not the position is a multiple of
// the block size (no block below 0 is read and kept), and the rows keep
// their positions.
TEST(ContentList, ANegativePositionNamesNoRowToDelete) {
  RunContent([]() {
    MakeTestTable();
    for (int i = 1; i <= 12; i++)
      TASK_ASSERT(ASSERT_EQ(1, Db2QueryEx("insert into ctest values (%d, 'n', 0, NULL, NULL)", i)));
    Db2Commit();
    ContentStringList columns = {"id", "name", "score", "born", "wide"};
    ContentString order = "id";
    CContentFilter f(&columns, nullptr, nullptr, &order);
    IContentList* l = CContentMgr::Instance()->CreateContentList(kDbURI, &f);
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    for (int index : {-1, -5, -10, -11}) {
      SCOPED_TRACE(index);
      EXPECT_FALSE(l->Delete(index));
    }
    EXPECT_EQ("12\n", Rows("select count(*) from ctest"));
    EXPECT_EQ(0, l->GetIndexWithID(1));
    EXPECT_EQ(1, IdAt(l, 0));
    l->Destroy();
  });
}

// An observer may dispose of the list it hears about from inside the
// notification (a screen that closes when its rows go): the list's other
// observers are not called on a list that is gone, and nothing is used
// after it.
TEST(ContentList, AnObserverMayDestroyTheListItHearsFrom) {
  RunContent([]() {
    Mem().Fill(4);
    IContentList* l = MakeList();
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    struct Closer : IContentObserver {
      IContentList* list = nullptr;
      int heard = 0;
      void OnChange(ContentChangeType, ContentString, int, const CContentInput*,
                    const CContentFilter*) override {
        heard++;
        if (list != nullptr) list->Destroy();
        list = nullptr;
      }
    } closer, after;
    closer.list = l;
    l->RegisterObserver(&closer);
    l->RegisterObserver(&after);
    EXPECT_TRUE(CContentMgr::Instance()->Delete(kMemURI, 2));
    EXPECT_EQ(1, closer.heard);
    EXPECT_EQ(0, after.heard);
    // The manager holds nothing of the list: a later change reaches no one.
    EXPECT_TRUE(CContentMgr::Instance()->Delete(kMemURI, 3));
    EXPECT_EQ(1, closer.heard);
  });
}

}  // namespace
