// Tests of the log's flat functions: adds by the record's own log type,
// the merged entry's fields coming back, handle lists, the unread counts
// and lists, searches, and the full history by parent.
#include <cstring>
#include <set>
#include <string>

#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

TEST(UlogApi, AddTakesTheRecordsTypeAndReturnsTheMergedEntry) {
  RunUlog([]() {
    UlogInfo m = Msg(ULOG_LOG_RECEIVED_MSG, "555");
    EXPECT_TRUE(UlogAddCallLog(ULOG_LOG_ORIGINATED, &m));
    EXPECT_EQ(1, UlogGetCallLogCountEx(ULOG_LOG_RECEIVED_MSG));
    EXPECT_EQ(0, UlogGetCallLogCountEx(ULOG_LOG_ORIGINATED));
    UlogInfo first = Add(Call(ULOG_LOG_ORIGINATED, "123"));
    UlogInfo again = Add(Call(ULOG_LOG_ORIGINATED, "123"));
    EXPECT_EQ(first.nDbIndex, again.nDbIndex);
    EXPECT_EQ(first.hLog, again.hLog);
    EXPECT_EQ(2, again.nSnCount);
    EXPECT_EQ(3, again.nSnDbLastIndex);  // the third history entry
    EXPECT_EQ(3, again.nSortIndex);
    UlogInfo byId;
    EXPECT_TRUE(UlogGetCallLogInfoByUniqueID(again.nDbIndex, &byId));
    EXPECT_STREQ("123", byId.szNumber);
    capture::ExpectReports(ASSERTION_REQUIRE, "pUlogInfo != NULL");
    EXPECT_FALSE(UlogAddCallLog(ULOG_LOG_ORIGINATED, nullptr));
    ShowLines();
    EXPECT_FALSE(UlogGetCallLogInfoByUniqueID(77, &byId));
    EXPECT_EQ(1, Lines("UlogGetCallLogInfoByUniqueID: !ptr.IsValidPtr() failed."));
  });
}

TEST(UlogApi, HandleListsFillAtMostTheirRoom) {
  RunUlog([]() {
    for (const char* n : {"1", "2", "3", "4", "5"}) Add(Call(ULOG_LOG_ORIGINATED, n));
    HULOG h[4] = {-7, -7, -7, -7};
    EXPECT_TRUE(UlogGetCallLogHLogList(ULOG_LOG_ORIGINATED, h, 3));
    EXPECT_EQ(5, h[0]);
    EXPECT_EQ(3, h[2]);
    EXPECT_EQ(-7, h[3]);
    HULOG few[3] = {-7, -7, -7};
    Add(Call(ULOG_LOG_MISSED, "9"));
    Add(Call(ULOG_LOG_MISSED, "8"));
    EXPECT_TRUE(UlogGetCallLogHLogList(ULOG_LOG_MISSED, few, 3));
    EXPECT_EQ(-7, few[2]);
    UlogInfo all[30];
    EXPECT_TRUE(UlogGetAllCallLogInfo(ULOG_LOG_ORIGINATED, all));
    EXPECT_STREQ("5", all[0].szNumber);
    EXPECT_STREQ("1", all[4].szNumber);
    UlogInfo oldest;
    EXPECT_TRUE(UlogGetFirstCallLogByType(ULOG_LOG_ORIGINATED, &oldest));
    EXPECT_STREQ("1", oldest.szNumber);
    EXPECT_TRUE(UlogGetLastCallLog(&oldest));
    EXPECT_STREQ("8", oldest.szNumber);
    int n = 0;
    UlogInfo found[30];
    EXPECT_TRUE(UlogSearchCallLogInfo("9", &n, found));
    EXPECT_EQ(1, n);
    EXPECT_EQ(2, UlogGetIndex(5));  // newest first: 8, 9, then 5
  });
}

TEST(UlogApi, UnreadListTakesEveryFlaggedEntryAndCountsTakeEveryEntryOfTheirType) {
  RunUlog([]() {
    UlogInfo missed = Call(ULOG_LOG_MISSED, "111");
    missed.bToolbarOn = TRUE;
    Add(missed);
    Add(Call(ULOG_LOG_MISSED, "222"));
    UlogInfo msg = Msg(ULOG_LOG_RECEIVED_MSG, "333");
    msg.bToolbarOn = TRUE;
    Add(msg);
    UlogInfo dialled = Call(ULOG_LOG_ORIGINATED, "444");
    dialled.bToolbarOn = TRUE;
    Add(dialled);
    // The counts of the condensed view take every entry of their type,
    // read or not; the history's count only the flagged ones.
    EXPECT_EQ(2, UlogGetUnreadTotalMissedCount());
    EXPECT_EQ(2, UlogGetUnreadMissedLogCount());
    const struct {
      UlogLogType type;
      int condensed, history;
    } kCounts[] = {{ULOG_LOG_MISSED, 2, 1},
                   {ULOG_LOG_ORIGINATED, 1, 1},
                   {ULOG_LOG_TERMINATED, 0, 0},
                   {ULOG_LOG_RECEIVED_MSG, 1, 1}};
    for (const auto& c : kCounts) {
      int n = -1, h = -1;
      EXPECT_TRUE(UlogGetToolbarOnLogCount(c.type, &n));
      EXPECT_TRUE(UlogGetDuplLogToolbarOnCount(c.type, &h));
      EXPECT_EQ(c.condensed, n) << (int)c.type;
      EXPECT_EQ(c.history, h) << (int)c.type;
    }
    // The list takes the flagged entries of every log type, at most max.
    auto Numbers = [](int max) {
      UlogInfo list[10];
      std::memset(list, 0, sizeof list);
      EXPECT_TRUE(UlogGetUnreadMissedCallLog(list, max));
      std::multiset<std::string> got;
      for (const UlogInfo& i : list)
        if (i.szNumber[0] != '\0') got.insert(i.szNumber);
      return got;
    };
    EXPECT_EQ((std::multiset<std::string>{"111", "333", "444"}), Numbers(10));
    EXPECT_EQ(2u, Numbers(2).size());
    EXPECT_TRUE(UlogSetUnreadMissedStatusByNumber("111", FALSE));
    EXPECT_EQ((std::multiset<std::string>{"333", "444"}), Numbers(10));
    EXPECT_EQ(2, UlogGetUnreadTotalMissedCount());
  });
}

TEST(UlogApi, HistoryByParent) {
  RunUlog([]() {
    UlogInfo a = Call(ULOG_LOG_MISSED, "111");
    a.bToolbarOn = TRUE;
    UlogInfo r = Add(a);
    a.bToolbarOn = FALSE;
    Add(a);
    Add(Call(ULOG_LOG_MISSED, "999"));
    EXPECT_EQ(2, UlogGetDuplLogCountByParentHandle(ULOG_LOG_MISSED, r.nDbIndex));
    int n = 0;
    EXPECT_TRUE(UlogGetDuplLogToolbarOnCountByParentHandle(ULOG_LOG_MISSED, r.nDbIndex, &n));
    EXPECT_EQ(1, n);
    UlogInfo h[30];
    EXPECT_TRUE(UlogGetAllDuplLogByParentHandle(ULOG_LOG_MISSED, r.nDbIndex, h));
    EXPECT_EQ(r.nDbIndex, h[0].nParentID);
    EXPECT_TRUE(UlogExistRecordByUniqueID(ULOG_LOG_MISSED, 2));
    EXPECT_TRUE(UlogDeleteDuplLogByUniqueID(ULOG_LOG_MISSED, 2));
    EXPECT_FALSE(UlogExistRecordByUniqueID(ULOG_LOG_MISSED, 2));
    EXPECT_TRUE(UlogDeleteAllDuplLogByParentHandle(ULOG_LOG_MISSED, r.nDbIndex));
    EXPECT_EQ(0, UlogGetDuplLogCountByParentHandle(ULOG_LOG_MISSED, r.nDbIndex));
    EXPECT_EQ("999\n", Rows("select lognumber from UlogDuplDbTable"));
  });
}

}  // namespace
