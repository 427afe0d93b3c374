// Tests of the content manager: the handler registry with its longest
// prefix lookup and refusals, requests through a store's handler, the
// notification of observers at, above and below a changed URI, and the
// subjects' life by exact URI.
#include <string>

#include "ContentTestEnv.h"

namespace {

using namespace contenttest;

TEST(ContentMgr, LongestRegisteredPrefixAnswersAndShorterUrisFindNone) {
  RunContent([]() {
    harness::ExpectHeapBlocksLeft();  // registrations stay for the run
    IContentMgr* m = CContentMgr::Instance();
    MemFactory f;
    TASK_ASSERT(ASSERT_TRUE(m->RegisterHandler("ulog/log", &f)));
    Mem().Fill(3);
    EXPECT_EQ(3, m->GetContentCount("ulog/log/distinct/temp", nullptr));
    EXPECT_EQ(-1, m->GetContentCount("ulog", nullptr));
    EXPECT_EQ(-1, m->GetContentCount("ulog/logs", nullptr));
    // A prefix of tokens, not of characters; an invalid URI is refused.
    capture::ExpectReports(ASSERTION_REQUIRE, "CContentURI::IsValid(strURI)");
    EXPECT_EQ(0, m->GetContentCount("ulog//log", nullptr));
  });
}

TEST(ContentMgr, SameFactoryTwiceIsRefusedAnotherReplacesIt) {
  RunContent([]() {
    IContentMgr* m = CContentMgr::Instance();
    MemFactory b;
    capture::ExpectReports(ASSERTION_REQUIRE, "pTempFactory != pFactory");
    capture::ExpectReports(ASSERTION_REQUIRE, "pFactory != NULL");
    EXPECT_FALSE(m->RegisterHandler(kMemURI, nullptr));
    static MemFactory keep;
    EXPECT_TRUE(m->RegisterHandler(kMemURI, &keep));
    EXPECT_FALSE(m->RegisterHandler(kMemURI, &keep));
    EXPECT_TRUE(m->RegisterHandler(kMemURI, &b));
    EXPECT_TRUE(m->RegisterHandler(kMemURI, &keep));
    EXPECT_EQ(2u, capture::Reports().size());
  });
}

TEST(ContentMgr, RequestsRunThroughTheHandlerAndTellObservers) {
  RunContent([]() {
    IContentMgr* m = CContentMgr::Instance();
    RecordingObserver o;
    TASK_ASSERT(ASSERT_TRUE(m->RegisterObserver(kMemURI, &o)));
    CContentInput in;
    in.SetInt("id", 9);
    in.SetInt("score", 1);
    EXPECT_EQ(9, m->Insert(kMemURI, in));
    ContentVector<CContent> rows;
    EXPECT_TRUE(m->GetContent(kMemURI, nullptr, rows));
    EXPECT_EQ(1u, rows.size());
    CContentInput change;
    change.SetInt("score", 2);
    EXPECT_TRUE(m->Update(kMemURI, change, 9));
    ContentString two = "score = 2";
    CContentFilter byScore(nullptr, &two);
    EXPECT_EQ(1, m->GetContentCount(kMemURI, &byScore));
    EXPECT_TRUE(m->Delete(kMemURI, &byScore));
    EXPECT_FALSE(m->Delete(kMemURI, 9));  // gone: nothing deleted, nothing told
    // id -1 is refused before any handler is made.
    EXPECT_FALSE(m->Update(kMemURI, change, -1));
    EXPECT_FALSE(m->Delete(kMemURI, -1));
    EXPECT_EQ((std::vector<std::string>{"0 test/mem 9", "1 test/mem 9", "2 test/mem -1"}), o.heard);
    EXPECT_TRUE(m->UnregisterObserver(kMemURI, &o));
  });
}

TEST(ContentMgr, SingleRowByIdIsRefusedWhenTwoRowsShareIt) {
  RunContent([]() {
    IContentMgr* m = CContentMgr::Instance();
    Mem().rows = {{4, "a", 0}, {5, "b", 0}};
    CContent row;
    EXPECT_TRUE(m->GetContent(kMemURI, 5, row));
    ContentString name;
    EXPECT_TRUE(row.GetString(1, name));
    EXPECT_EQ("b", name);
    Mem().rows.push_back({5, "again", 0});
    CContent again;
    EXPECT_FALSE(m->GetContent(kMemURI, 5, again));
  });
}

TEST(ContentMgr, ObserversHearChangesAtAboveAndBelowTheirUriButNotOfSiblings) {
  RunContent([]() {
    harness::ExpectHeapBlocksLeft();
    IContentMgr* m = CContentMgr::Instance();
    MemFactory f;
    TASK_ASSERT(ASSERT_TRUE(m->RegisterHandler("ulog/log", &f)));
    RecordingObserver top, distinct, temp;
    m->RegisterObserver("ulog/log", &top);
    m->RegisterObserver("ulog/log/distinct", &distinct);
    m->RegisterObserver("ulog/log/distinct/temp", &temp);
    CContentInput in;
    in.SetInt("id", 1);
    m->Insert("ulog/log/dupl", in);
    m->Insert("ulog/log/distinct", in);
    EXPECT_EQ((std::vector<std::string>{"0 ulog/log 1", "0 ulog/log 1"}), top.heard);
    EXPECT_EQ((std::vector<std::string>{"0 ulog/log/distinct 1"}), distinct.heard);
    // The subject passes its own URI text.
    EXPECT_EQ((std::vector<std::string>{"0 ulog/log/distinct/temp 1"}), temp.heard);
  });
}

// Leaves the subject from inside its own notification.
class LeavingObserver : public IContentObserver {
 public:
  void OnChange(ContentChangeType, ContentString uri, int, const CContentInput*,
                const CContentFilter*) override {
    calls++;
    CContentMgr::Instance()->UnregisterObserver(uri, this);
    CContentMgr::Instance()->UnregisterObserver(uri, other);
  }
  IContentObserver* other = nullptr;
  int calls = 0;
};

TEST(ContentMgr, LastObserverLeavingRemovesTheSubjectEvenDuringANotification) {
  RunContent([]() {
    IContentMgr* m = CContentMgr::Instance();
    RecordingObserver o;
    TASK_ASSERT(ASSERT_TRUE(m->RegisterObserver(kMemURI, &o)));
    TASK_ASSERT(ASSERT_TRUE(m->RegisterObserver(kMemURI, &o)));  // twice: removed together
    EXPECT_TRUE(m->UnregisterObserver(kMemURI, &o));
    EXPECT_FALSE(m->UnregisterObserver(kMemURI, &o));
    // An observer that takes itself and the next one out: the next one is
    // not called, and the emptied subject is freed after the notification.
    LeavingObserver leave;
    RecordingObserver after;
    leave.other = &after;
    m->RegisterObserver(kMemURI, &leave);
    m->RegisterObserver(kMemURI, &after);
    CContentInput in;
    in.SetInt("id", 3);
    m->Insert(kMemURI, in);
    EXPECT_EQ(1, leave.calls);
    EXPECT_TRUE(after.heard.empty());
    EXPECT_FALSE(m->UnregisterObserver(kMemURI, &after));
    capture::ExpectReports(ASSERTION_REQUIRE, "pObserver != NULL");
    EXPECT_FALSE(m->RegisterObserver(kMemURI, nullptr));
  });
}

// Formatted texts grow past the first 1024 characters; a subject traces
// each notification with the changed URI, hands its observers its own URI
// and never stores a NULL observer.
TEST(ContentMgr, FormattedTextsGrowAndSubjectsTraceAndRefuseNull) {
  RunContent([]() {
    EXPECT_EQ("", std::string(ContentFormat(nullptr).c_str()));
    for (size_t n : {1000u, 1024u, 5000u}) {
      const std::string text(n, 'x');
      EXPECT_EQ("[" + text + "] 7", std::string(ContentFormat("[%s] %d", text.c_str(), 7).c_str()))
          << n;
    }
    ShowLines();
    CContentSubject s("a/b");
    capture::ExpectReports(ASSERTION_ASSERT, "pObserver != NULL");
    capture::ExpectReports(ASSERTION_ASSERT, "pObserver != NULL");
    EXPECT_TRUE(s.Register(nullptr));
    EXPECT_TRUE(s.Unregister(nullptr));
    EXPECT_EQ(0, s.GetObserverCount());
    RecordingObserver o;
    s.Register(&o);
    s.NotifyChange(CONTENT_CHANGE_TYPE_UPDATE, "a/b/c", 4, nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{"1 a/b 4"}), o.heard);
    EXPECT_EQ(1, Lines("CContentSubject::NotifyChange: type(1), URI(a/b/c), id(4)\n"));
    capture::ExpectReports(ASSERTION_ASSERT, "strURI.length() != 0");
    CContentSubject empty("");
  });
}

}  // namespace
