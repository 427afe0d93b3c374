// Tests of the log's database manager: windowed and per-person reads, the
// name shown for names derived from contacts, the person-id rewrite; the
// table of a URI, reads through the content framework (like-numbers,
// numbers with apostrophes, first entries of an empty type), and the
// repair of a left-over temporary entry.
#include <cstring>
#include <string>

#include "NvItemIds.h"
#include "NvMgr.h"
#include "UlogContentFrmwkDbMgr.h"
#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

CUlogContentFrmwkDbMgr* Db() { return CUlogContentFrmwkDbMgr::Instance(); }

// Numbers of a list in order, released.
std::string Numbers(IUlogLogList* list) {
  std::string s;
  if (list == nullptr) return "<null>";
  IUlogIterator<CUlog>* it = list->GetIterator();
  for (it->First(); !it->IsDone(); it->Next())
    s += std::string(it->GetCurItem()->GetNumber()) + " ";
  it->Release();
  list->Release();
  return s;
}

TEST(UlogDbMgr, WindowsNewestFirstAndPastTheEnd) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_ORIGINATED, "111"));
    Add(Call(ULOG_LOG_TERMINATED, "222"));
    Add(Call(ULOG_LOG_ORIGINATED, "333"));
    EXPECT_EQ("333 222 111 ", Numbers(Db()->GetUlogs(0, 5, ULOG_DB_TABLE_DISTINCT)));
    EXPECT_EQ("222 ", Numbers(Db()->GetUlogs(1, 1, ULOG_DB_TABLE_DISTINCT)));
    EXPECT_EQ("", Numbers(Db()->GetUlogs(7, 3, ULOG_DB_TABLE_DISTINCT)));
    EXPECT_EQ("333 111 ", Numbers(Db()->GetUlogs(ULOG_LOG_ORIGINATED, 0, 5, ULOG_DB_TABLE_DUPL)));
    CUlogSvcFilter f;
    f.SetFilter("lognumber", "111");
    CUlogSvcOrder o;
    o.SetOrder("sortindex", 1);
    f.SetOrder(o);
    EXPECT_EQ("111 ", Numbers(Db()->GetUlogs(f, 0, 5, ULOG_DB_TABLE_DISTINCT)));
    EXPECT_EQ("", Numbers(Db()->GetUlogs(CUlogSvcFilter(), 0, 5, ULOG_DB_TABLE_DISTINCT)));
  });
}

TEST(UlogDbMgr, PersonsAreRepresentedByTheirNewestEntry) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_ORIGINATED, "111"));   // person 1, a call
    Add(Msg(ULOG_LOG_SENT_MSG, "222"));      // person 2, a message only
    Add(Msg(ULOG_LOG_RECEIVED_MSG, "111"));  // person 1's newest is a message
    Add(Call(ULOG_LOG_MISSED, ""));          // person 3, no number
    EXPECT_EQ(" 111 222 ", Numbers(Db()->GetUlogsByPerson(0, 10, ULOG_DB_TABLE_DISTINCT)));
    EXPECT_EQ(" 111 ", Numbers(Db()->GetCallLogsByPerson(0, 10, ULOG_DB_TABLE_DISTINCT)));
    EXPECT_EQ("111 222 ", Numbers(Db()->GetMsgLogsByPerson(0, 10, ULOG_DB_TABLE_DISTINCT)));
    EXPECT_EQ("111 222 ", Numbers(Db()->GetAllUlogOnlyNumber(ULOG_DB_TABLE_DISTINCT)));
    EXPECT_EQ(3, Db()->GetCountAllUlogByPerson(ULOG_DB_TABLE_DISTINCT));
    capture::ExpectReports(ASSERTION_REQUIRE, "nAddCount > 0");
    EXPECT_EQ(nullptr, Db()->GetUlogsByPerson(0, 0, ULOG_DB_TABLE_DISTINCT));
    EXPECT_FALSE(Db()->UpdateAllPersonId(7, 9, ULOG_DB_TABLE_DUPL));
    EXPECT_TRUE(Db()->UpdateAllPersonId(2, 9, ULOG_DB_TABLE_DUPL));
  });
}

TEST(UlogDbMgr, NamesDerivedFromAContactFollowTheNameOrder) {
  RunUlog([]() {
    UlogInfo a = Call(ULOG_LOG_ORIGINATED, "111");
    std::strcpy(a.szName, "Ann Lee");
    std::strcpy(a.szFirstLastName, "Ann Lee");
    std::strcpy(a.szLastFirstName, "Lee Ann");
    UlogInfo b = Call(ULOG_LOG_ORIGINATED, "222");
    std::strcpy(b.szName, "Boss");  // a name of its own
    std::strcpy(b.szFirstLastName, "Bob Ray");
    std::strcpy(b.szLastFirstName, "Ray Bob");
    Add(a);
    Add(b);
    struct Case {
      int order;
      const char* windowed;
      const char* content;
    };
    for (const Case& c : {Case{1, "Boss|Lee Ann|", "Lee Ann"}, Case{0, "Boss|Ann Lee|", "Ann Lee"},
                          Case{5, "Boss|Ann Lee|", "Ann Lee"}}) {
      _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, c.order);
      std::string names;
      IUlogLogList* l = Db()->GetUlogs(0, 5, ULOG_DB_TABLE_DISTINCT);
      IUlogIterator<CUlog>* it = l->GetIterator();
      for (it->First(); !it->IsDone(); it->Next())
        names += std::string(it->GetCurItem()->GetDisplayName()) + "|";
      it->Release();
      l->Release();
      EXPECT_EQ(c.windowed, names) << c.order;
      CUlogPtr<CUlog> e(Db()->GetUlogByNumber(ULOG_LOG_ORIGINATED, "111", ULOG_DB_TABLE_DISTINCT));
      TASK_ASSERT(ASSERT_TRUE(e.IsValidPtr()));
      EXPECT_STREQ(c.content, e->GetDisplayName()) << c.order;
    }
  });
}

TEST(UlogContentDbMgr, UrisPickTheirTables) {
  RunUlog([]() {
    struct Case {
      const char* uri;
      UlogDbTableType table;
    };
    for (const Case& c :
         {Case{"ulog/log", ULOG_DB_TABLE_DISTINCT},
          Case{"ulog/log/distinct/temp", ULOG_DB_TABLE_DISTINCT},
          Case{"ulog/log/dupl", ULOG_DB_TABLE_DUPL}, Case{"ulog/log/dupl/temp", ULOG_DB_TABLE_DUPL},
          Case{"ulog/log/duplx", ULOG_DB_TABLE_DISTINCT}})
      EXPECT_EQ(c.table, CUlogContentFrmwkDbMgr::GetDbTableType(CContentURI(c.uri))) << c.uri;
    Add(Call(ULOG_LOG_ORIGINATED, "111"));
    Add(Call(ULOG_LOG_ORIGINATED, "111"));
    EXPECT_EQ(1, CContentMgr::Instance()->GetContentCount("ulog/log", nullptr));
    EXPECT_EQ(2, CContentMgr::Instance()->GetContentCount("ulog/log/dupl/temp", nullptr));
  });
}

TEST(UlogContentDbMgr, LikeNumbersApostrophesAndEmptyTypes) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_ORIGINATED, "0815551234"));
    Add(Call(ULOG_LOG_TERMINATED, "5550"));
    Add(Call(ULOG_LOG_ORIGINATED, "777"));
    Add(Msg(ULOG_LOG_SENT_MSG, "it's%me"));
    EXPECT_EQ("5550 0815551234 ",
              Numbers(Db()->GetAllUlogByLikeNumber("555", ULOG_DB_TABLE_DISTINCT)));
    // Its "%" is a character, not a wildcard of the pattern; so is its
    // apostrophe.
    EXPECT_EQ("", Numbers(Db()->GetAllUlogByLikeNumber("'%", ULOG_DB_TABLE_DISTINCT)));
    EXPECT_EQ("it's%me ", Numbers(Db()->GetAllUlogByLikeNumber("'s%", ULOG_DB_TABLE_DISTINCT)));
    CUlogPtr<CUlog> e(Db()->GetUlogByNumber(ULOG_LOG_SENT_MSG, "it's%me", ULOG_DB_TABLE_DISTINCT));
    TASK_ASSERT(ASSERT_TRUE(e.IsValidPtr()));
    EXPECT_STREQ("CUlogMsgLog", e->GetLogClass());
    ShowLines();
    EXPECT_EQ(nullptr, Db()->GetFirstUlog(ULOG_LOG_MISSED, ULOG_DB_TABLE_DISTINCT));
    EXPECT_EQ(1, Lines("pContentList->GetCount() <= 0"));
    CUlogPtr<CUlog> first(Db()->GetFirstUlog(ULOG_LOG_ORIGINATED, ULOG_DB_TABLE_DISTINCT));
    EXPECT_STREQ("0815551234", first->GetNumber());
    CUlogPtr<CUlog> last(Db()->GetLastUlog(ULOG_DB_TABLE_DISTINCT));
    EXPECT_STREQ("it's%me", last->GetNumber());
    EXPECT_EQ("it's%me ", Numbers(Db()->GetMax(ULOG_DB_HANDLE, ULOG_DB_TABLE_DUPL)));
    EXPECT_EQ("0815551234 ", Numbers(Db()->GetMin(ULOG_DB_SORT_INDEX, ULOG_DB_TABLE_DUPL)));
  });
}

// The searched text is matched as written: its "%", "_", apostrophe and
// the pattern's escape character are characters, not wildcards or quotes.
TEST(UlogContentDbMgr, LikeNumbersMatchTheTextAsWritten) {
  RunUlog([]() {
    for (const char* n : {"123", "1_3", "it's%me", "9\\8", "9\\%8", "4%%5"})
      Add(Call(ULOG_LOG_ORIGINATED, n));
    struct Case {
      const char* text;
      const char* found;  // by number, descending
    } cases[] = {
        {"1_3", "1_3 "}, {"_", "1_3 "},     {"2", "123 "},     {"%", "it's%me 9\\%8 4%%5 "},
        {"%%", "4%%5 "}, {"9\\8", "9\\8 "}, {"\\%", "9\\%8 "}, {"\\", "9\\8 9\\%8 "},
        {"1%3", ""},     {"'", "it's%me "},
    };
    for (const Case& c : cases)
      EXPECT_EQ(c.found, Numbers(Db()->GetAllUlogByLikeNumber(c.text, ULOG_DB_TABLE_DISTINCT)))
          << c.text;
  });
}

TEST(UlogContentDbMgr, OnlyTheFirstLeftOverTemporaryEntryIsRepairedPerCall) {
  RunUlog([]() {
    CUlogDistinctDB db;
    for (const char* n : {"1", "2"}) {
      CUlogCallLog e;
      e.SetNumber(n);
      e.SetTemporary(TRUE);
      TASK_ASSERT(ASSERT_TRUE(db.Insert(e)));
    }
    EXPECT_TRUE(Db()->CheckTempLog());
    EXPECT_EQ("1|0\n2|1\n", Rows("select lognumber, templog from UlogDistinctDbTable order by 1"));
  });
}

}  // namespace
