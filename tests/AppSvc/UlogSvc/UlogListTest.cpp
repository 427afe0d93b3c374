// Tests of log filters and orders (a value from outside kept one literal),
// the two list kinds with their iterators, the iterator handles of the
// applications, and the subject and observers that keep the full history
// in step.
#include <cstring>
#include <string>

#include "UlogContentFrmwkDbMgr.h"
#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

TEST(UlogFilter, ConditionsAndOrdersAsText) {
  RunUlog([]() {
    CUlogSvcFilter f;
    EXPECT_TRUE(f.AppendFilter("logtype", 3, 1));
    EXPECT_EQ("logtype = 3", f.GetFilter());
    f.AppendFilter("logname", "O'Neil 5%", 0);
    EXPECT_EQ("logtype = 3 or logname = 'O''Neil 5%%'", f.GetFilter());
    f.SetFilter("parentid", (unsigned long)17);
    EXPECT_EQ("parentid = 17", f.GetFilter());
    EXPECT_EQ("", f.GetOrder());
    CUlogSvcOrder o;
    o.SetOrder("sortindex", 0);
    o.AppendOrder("logtype", 1);
    EXPECT_EQ("sortindex asc, logtype desc", o.GetOrder());
    f.SetOrder(o);
    CUlogSvcFilter copy(f);
    EXPECT_EQ("sortindex asc, logtype desc", copy.GetOrder());
    CContentFilter cf = copy.GetContentFilter();
    EXPECT_EQ("parentid = 17", cf.GetWhere());
    EXPECT_EQ("", cf.GetOrderBy());
    EXPECT_EQ("logtype",
              CUlogSvcFilterMgr::Instance()->GetFieldName(ULOG_DB_LOG_TYPE, ULOG_DB_TABLE_DUPL));
  });
}

TEST(UlogFilter, AValueFromOutsideStaysOneLiteralOfTheCondition) {
  RunUlog([]() {
    struct Case {
      const char* name;
      const char* value;
      const char* condition;
    };
    const Case cases[] = {
        // Text columns, the caller-id path among them.
        {"callerid", "/x' or '1'='1", "callerid = '/x'' or ''1''=''1'"},
        {"dummystring", "a'b", "dummystring = 'a''b'"},
        {"lognumber", "1%2", "lognumber = '1%%2'"},
        // Number columns: a whole number as it is, anything else a literal.
        {"logtype", "-3", "logtype = -3"},
        {"logtype", "+4", "logtype = +4"},
        {"logtype", "0 or 1=1", "logtype = '0 or 1=1'"},
        {"personid", "1; delete from UlogDistinctDbTable",
         "personid = '1; delete from "
         "UlogDistinctDbTable'"},
        {"sortindex", "", "sortindex = ''"},
        {"sortindex", "-", "sortindex = '-'"},
    };
    for (const Case& c : cases) {
      CUlogSvcFilter f;
      f.SetFilter(c.name, c.value);
      EXPECT_EQ(c.condition, f.GetFilter()) << c.name << " " << c.value;
    }
    // In the database: the injected alternatives select nothing, a number
    // given as text still selects its entries.
    UlogInfo withPicture = Call(ULOG_LOG_MISSED, "111");
    std::strcpy(withPicture.szCallerIdPath, "/User/a.jpg");
    Add(withPicture);
    Add(Call(ULOG_LOG_ORIGINATED, "222"));
    IUlogSvcDistinctMgr* mgr = IUlogSvcDistinctMgr::Instance();
    CUlogSvcFilter f;
    f.SetFilter("logtype", "0 or 1=1");
    EXPECT_EQ(0, mgr->GetCount(f));
    f.SetFilter("callerid", "x' or '1'='1");
    EXPECT_EQ(0, mgr->GetCount(f));
    f.SetFilter("callerid", "/User/a.jpg");
    EXPECT_EQ(1, mgr->GetCount(f));
    f.SetFilter("logtype", "2");
    EXPECT_EQ(1, mgr->GetCount(f));
  });
}

TEST(UlogFilter, AConditionBeyondTheContentFiltersLimitStillSelectsOnlyItsEntries) {
  RunUlog([]() {
    for (const char* n : {"111", "222", "333"}) Add(Call(ULOG_LOG_MISSED, n));
    // A selection of many entries by id, longer than a content filter's
    // condition may be: it reaches the content framework whole.
    CUlogSvcFilter f;
    for (int id = 100; id < 160; id++) f.AppendFilter("clogdbindex", id, 0);
    f.AppendFilter("clogdbindex", 2, 0);
    f.AppendFilter("clogdbindex", 3, 0);
    TASK_ASSERT(ASSERT_LE((size_t)CContentFilter::m_FilterMaxLength, f.GetFilter().size()));
    capture::ExpectReports(ASSERTION_ASSERT, "pstrWhere->size() < m_FilterMaxLength");
    EXPECT_EQ(f.GetFilter(), f.GetContentFilter().GetWhere());
    IUlogSvcDistinctMgr* mgr = IUlogSvcDistinctMgr::Instance();
    EXPECT_EQ(2, mgr->GetCount(f));
    EXPECT_TRUE(mgr->Delete(f));
    EXPECT_EQ("111\n", Rows("select lognumber from UlogDistinctDbTable"));
    // The history applies the same condition: the history ids 2 and 3 go.
    EXPECT_EQ("111\n", Rows("select lognumber from UlogDuplDbTable"));
  });
}

TEST(UlogList, VectorAndContentIteratorsWalkAndStop) {
  RunUlog([]() {
    CUlogList<CUlog>* list = new CUlogList<CUlog>;
    for (const char* n : {"1", "2"}) {
      CUlogCallLog* e = new CUlogCallLog;
      e->SetNumber(n);
      list->Add(*e);
    }
    IUlogIterator<CUlog>* it = list->GetIterator();
    capture::ExpectReports(ASSERTION_REQUIRE, "nIndex < static_cast<int>(m_vector.size())");
    EXPECT_FALSE(it->Move(2));
    EXPECT_TRUE(it->Move(1));
    EXPECT_STREQ("2", it->GetCurItem()->GetNumber());
    it->Next();
    EXPECT_TRUE(it->IsDone());
    EXPECT_EQ(nullptr, it->GetCurItem());
    it->Release();
    list->Release();
    // A content view: each read makes a new entry, the older one goes.
    Add(Call(ULOG_LOG_ORIGINATED, "333"));
    Add(Call(ULOG_LOG_ORIGINATED, "444"));
    IUlogLogList* view = CUlogContentFrmwkDbMgr::Instance()->GetAllUlog(ULOG_DB_TABLE_DISTINCT);
    TASK_ASSERT(ASSERT_NE(nullptr, view));
    EXPECT_EQ(2, view->GetCount());
    IUlogIterator<CUlog>* ci = view->GetIterator();
    CUlog* first = ci->GetCurItem();
    CUlog* second = ci->GetCurItem();
    EXPECT_NE(first, second);
    EXPECT_STREQ("444", second->GetNumber());
    capture::ExpectReports(ASSERTION_REQUIRE, "nIndex < m_contentList.GetCount()");
    EXPECT_FALSE(ci->Move(2));
    ci->Release();
    view->Release();
  });
}

TEST(UlogIterator, HandlesCountUpAndAReleasedOneIsUnknown) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_MISSED, "111"));
    Add(Call(ULOG_LOG_MISSED, "222"));
    HULOGITERATOR a = UlogGetAllLogInfo(), b = UlogGetAllLogInfoByType(ULOG_LOG_MISSED);
    EXPECT_EQ(1, a);
    EXPECT_EQ(2, b);
    std::string seen;
    UlogInfo info;
    for (UlogSvcIteratorMoveFirst(a); !UlogSvcIteratorIsDone(a); UlogSvcIteratorMoveNext(a)) {
      EXPECT_TRUE(UlogSvcIteratorGetCurItem(a, &info));
      seen += std::string(info.szNumber) + " ";
    }
    EXPECT_EQ("222 111 ", seen);
    EXPECT_TRUE(UlogSvcIteratorRelease(a));
    EXPECT_TRUE(UlogSvcIteratorRelease(b));
    capture::ExpectReports(ASSERTION_REQUIRE, "pIter != NULL");
    capture::ExpectReports(ASSERTION_REQUIRE, "__UlogIsValidIterator(hIterator)");
    EXPECT_FALSE(UlogSvcIteratorRelease(a));
    EXPECT_TRUE(UlogSvcIteratorIsDone(a));  // a loop over it ends
    EXPECT_TRUE(UlogSvcIteratorIsDone(-1));
    EXPECT_EQ(3, UlogGetAllLogInfo());
    UlogSvcIteratorRelease(3);
  });
}

// Records what it is told.
class Watcher : public IUlogObserver, public CUlogObject {
 public:
  explicit Watcher(std::string* log) : m_log(log) {}
  BOOL Update(const CUlogSvcSubject* s, CUlogObject*, const IUlogSvcFilter*) override {
    *m_log += std::to_string((int)s->GetChangeType()) + " ";
    return TRUE;
  }

 private:
  std::string* m_log;
};

TEST(UlogSubject, ObserversOncePerListAndToldInOrder) {
  RunUlog([]() {
    std::string log;
    CUlogSvcSubject* s = new CUlogSvcSubject;
    Watcher* w = new Watcher(&log);
    EXPECT_TRUE(s->Attach(w, 1));
    EXPECT_FALSE(s->Attach(w, 1));
    EXPECT_TRUE(s->Attach(w, 0));
    s->SetChangeType(CUlogSvcSubject::ULOG_CHANGE_TOOLBAR);
    s->Notify(nullptr, nullptr);
    EXPECT_EQ("5 5 ", log);
    EXPECT_EQ(1, s->GetObserverCount());
    EXPECT_EQ(1, s->GetExternalObserverCount());
    EXPECT_TRUE(s->Detach(w, 0));
    delete s;  // deletes the observer still attached
  });
}

TEST(UlogObserver, HistoryFollowsAddsAndDeletesOfTheCondensedView) {
  RunUlog([]() {
    UlogInfo a = Add(Call(ULOG_LOG_MISSED, "111"));
    Add(Call(ULOG_LOG_MISSED, "111"));
    Add(Call(ULOG_LOG_ORIGINATED, "111"));
    Add(Call(ULOG_LOG_MISSED, "999"));
    EXPECT_EQ(a.nDbIndex, 1);
    EXPECT_EQ("1|2\n2|1\n3|1\n", Rows("select parentid, count(*) from UlogDuplDbTable group by "
                                      "parentid order by 1"));
    // Deleting entry 1 (missed) deletes exactly its history.
    EXPECT_TRUE(IUlogSvcDistinctMgr::Instance()->Delete(1));
    EXPECT_EQ("2|1\n3|1\n", Rows("select parentid, count(*) from UlogDuplDbTable group by "
                                 "parentid order by 1"));
    EXPECT_TRUE(UlogDeleteAllCallLogByType(ULOG_LOG_MISSED));
    EXPECT_EQ("2|0\n", Rows("select parentid, logtype from UlogDuplDbTable"));
    // A change kind the history never expects is reported and changes nothing.
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "pSubject->GetChangeType() (10)");
    EXPECT_TRUE(IUlogSvcDistinctMgr::Instance()->UpdateAllPersonId(1, 5));
    EXPECT_EQ("5\n", Rows("select personid from UlogDistinctDbTable"));
    EXPECT_EQ("1\n", Rows("select personid from UlogDuplDbTable"));
  });
}

TEST(UlogObserver, TemporaryEntryTimesReachItsNewestHistoryEntryUnlessItHasGone) {
  RunUlog([]() {
    UlogInfo t = Call(ULOG_LOG_ORIGINATED, "555", 100, 100);
    t.bTemporary = TRUE;
    t = Add(t);
    EXPECT_EQ(0, t.hLog);
    EXPECT_EQ(0, Refreshes());  // held while the call is on
    t.tmEnd = 160;
    t.bTemporary = FALSE;
    EXPECT_TRUE(UlogUpdateTempPrevLog(&t));
    EXPECT_EQ("160\n", Rows("select endtime from UlogDuplDbTable"));
    EXPECT_EQ(60u, UlogGetTotalCallTime(ULOG_LOG_ORIGINATED, ULOG_CALL_VOICE, ULOG_LINE_1));
    // The newest copy has gone: nothing is written to the history.
    TASK_ASSERT(ASSERT_LE(0, Db2QueryEx("delete from UlogDuplDbTable")));
    Db2Commit();
    t.tmEnd = 200;
    EXPECT_TRUE(UlogUpdateTempPrevLog(&t));
    EXPECT_EQ("", Rows("select endtime from UlogDuplDbTable"));
    EXPECT_EQ("200\n", Rows("select endtime from UlogDistinctDbTable"));
  });
}

}  // namespace
