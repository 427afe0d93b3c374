// Tests of the log's flat functions: adds by the record's own log type,
// the merged entry's fields coming back, handle lists, the unread counts
// and lists, searches, and the full history by parent.
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

TEST(UlogApi, AddTakesTheRecordsTypeAndReturnsTheMergedEntry) {
  RunUlog([]() {
    UlogInfo m = Msg(ULOG_LOG_RECEIVED_MSG, "555");
    // The argument says originated but the record says received message; the two counts below show
    // that the record's own type decides and the argument does not.
    EXPECT_TRUE(UlogAddCallLog(ULOG_LOG_ORIGINATED, &m));
    EXPECT_EQ(1, UlogGetCallLogCountEx(ULOG_LOG_RECEIVED_MSG));
    EXPECT_EQ(0, UlogGetCallLogCountEx(ULOG_LOG_ORIGINATED));
    UlogInfo first = Add(Call(ULOG_LOG_ORIGINATED, "123"));
    // The same number and type merge into the entry already there, so the index and handle stay
    // the same and the entry's count rises to 2.
    UlogInfo again = Add(Call(ULOG_LOG_ORIGINATED, "123"));
    EXPECT_EQ(first.nDbIndex, again.nDbIndex);
    EXPECT_EQ(first.hLog, again.hLog);
    EXPECT_EQ(2, again.nSnCount);
    // The message took history row 1 and the two calls rows 2 and 3. Every add makes a history
    // row, even when the condensed entry is merged.
    EXPECT_EQ(3, again.nSnDbLastIndex);  // the third history entry
    EXPECT_EQ(3, again.nSortIndex);
    UlogInfo byId;
    EXPECT_TRUE(UlogGetCallLogInfoByUniqueID(again.nDbIndex, &byId));
    EXPECT_STREQ("123", byId.szNumber);
    // A null record is refused by an assertion, which has to be announced before the call. An
    // unknown index, below, gives only a failure line in the output.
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
    // The -7 marks slots the function has not written. With room for 3 of the 5 entries it fills
    // handles 5, 4 and 3, newest first, and leaves h[3] alone.
    HULOG h[4] = {-7, -7, -7, -7};
    EXPECT_TRUE(UlogGetCallLogHLogList(ULOG_LOG_ORIGINATED, h, 3));
    EXPECT_EQ(5, h[0]);
    EXPECT_EQ(3, h[2]);
    EXPECT_EQ(-7, h[3]);
    HULOG few[3] = {-7, -7, -7};
    Add(Call(ULOG_LOG_MISSED, "9"));
    Add(Call(ULOG_LOG_MISSED, "8"));
    EXPECT_TRUE(UlogGetCallLogHLogList(ULOG_LOG_MISSED, few, 3));
    // Only two missed calls exist, so the third slot keeps its mark although there was room for
    // it; the function still answers TRUE.
    EXPECT_EQ(-7, few[2]);
    // UlogGetAllCallLogInfo is given no array size, so the caller must bring room for a full list.
    UlogInfo all[30];
    EXPECT_TRUE(UlogGetAllCallLogInfo(ULOG_LOG_ORIGINATED, all));
    EXPECT_STREQ("5", all[0].szNumber);
    EXPECT_STREQ("1", all[4].szNumber);
    UlogInfo oldest;
    // First means the oldest entry of the type, which is the last one in the newest-first list
    // above.
    EXPECT_TRUE(UlogGetFirstCallLogByType(ULOG_LOG_ORIGINATED, &oldest));
    EXPECT_STREQ("1", oldest.szNumber);
    // Without a type the search runs over the whole log, so the missed call 8, added last, is
    // found.
    EXPECT_TRUE(UlogGetLastCallLog(&oldest));
    EXPECT_STREQ("8", oldest.szNumber);
    int n = 0;
    UlogInfo found[30];
    EXPECT_TRUE(UlogSearchCallLogInfo("9", &n, found));
    EXPECT_EQ(1, n);
    // The position counts from 0 and across log types, so the two missed calls push handle 5 from
    // 0 to 2.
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
    // For missed calls the two columns differ: 111 and 222 are both entries, giving 2, but only
    // 111 is flagged, giving 1.
    const struct {
      UlogLogType type;
      int condensed, history;
    } kCounts[] = {{ULOG_LOG_MISSED, 2, 1},
                   {ULOG_LOG_ORIGINATED, 1, 1},
                   {ULOG_LOG_TERMINATED, 0, 0},
                   {ULOG_LOG_RECEIVED_MSG, 1, 1}};
    for (const auto& c : kCounts) {
      // Starting at -1 shows that the functions write their result even when it is 0, as for the
      // terminated calls.
      int n = -1, h = -1;
      EXPECT_TRUE(UlogGetToolbarOnLogCount(c.type, &n));
      EXPECT_TRUE(UlogGetDuplLogToolbarOnCount(c.type, &h));
      EXPECT_EQ(c.condensed, n) << (int)c.type;
      EXPECT_EQ(c.history, h) << (int)c.type;
    }
    // The list takes the flagged entries of every log type, at most max.
    auto Numbers = [](int max) {
      UlogInfo list[10];
      // The list function returns no count, so the array is cleared first and slots whose number
      // is still empty are skipped below.
      std::memset(list, 0, sizeof list);
      EXPECT_TRUE(UlogGetUnreadMissedCallLog(list, max));
      std::multiset<std::string> got;
      for (const UlogInfo& i : list)
        if (i.szNumber[0] != '\0') got.insert(i.szNumber);
      return got;
    };
    // A multiset leaves the order of the list open but would still show an entry that came back
    // twice.
    EXPECT_EQ((std::multiset<std::string>{"111", "333", "444"}), Numbers(10));
    // Three entries are flagged, so a limit of 2 must cut the list. Which two come back is not
    // checked.
    EXPECT_EQ(2u, Numbers(2).size());
    // Clearing the flag takes 111 off the unread list but does not delete it, so the condensed
    // count below is still 2.
    EXPECT_TRUE(UlogSetUnreadMissedStatusByNumber("111", FALSE));
    EXPECT_EQ((std::multiset<std::string>{"333", "444"}), Numbers(10));
    EXPECT_EQ(2, UlogGetUnreadTotalMissedCount());
  });
}

TEST(UlogApi, HistoryByParent) {
  RunUlog([]() {
    UlogInfo a = Call(ULOG_LOG_MISSED, "111");
    a.bToolbarOn = TRUE;
    // The returned record carries the condensed entry's index, which is the parent id of both
    // history rows for 111. The call from 999 gets a parent of its own.
    UlogInfo r = Add(a);
    a.bToolbarOn = FALSE;
    Add(a);
    Add(Call(ULOG_LOG_MISSED, "999"));
    EXPECT_EQ(2, UlogGetDuplLogCountByParentHandle(ULOG_LOG_MISSED, r.nDbIndex));
    int n = 0;
    EXPECT_TRUE(UlogGetDuplLogToolbarOnCountByParentHandle(ULOG_LOG_MISSED, r.nDbIndex, &n));
    // The flag is kept for each history row: the first call was added with it and the second
    // without, so one of two counts.
    EXPECT_EQ(1, n);
    UlogInfo h[30];
    EXPECT_TRUE(UlogGetAllDuplLogByParentHandle(ULOG_LOG_MISSED, r.nDbIndex, h));
    EXPECT_EQ(r.nDbIndex, h[0].nParentID);
    // Ids here are those of history rows; 2 is the second call from 111. The answer turns FALSE
    // once that row is deleted.
    EXPECT_TRUE(UlogExistRecordByUniqueID(ULOG_LOG_MISSED, 2));
    EXPECT_TRUE(UlogDeleteDuplLogByUniqueID(ULOG_LOG_MISSED, 2));
    EXPECT_FALSE(UlogExistRecordByUniqueID(ULOG_LOG_MISSED, 2));
    EXPECT_TRUE(UlogDeleteAllDuplLogByParentHandle(ULOG_LOG_MISSED, r.nDbIndex));
    EXPECT_EQ(0, UlogGetDuplLogCountByParentHandle(ULOG_LOG_MISSED, r.nDbIndex));
    // Deleting by parent removes what was left of 111 and must not touch the row of the other
    // parent.
    EXPECT_EQ("999\n", Rows("select lognumber from UlogDuplDbTable"));
  });
}

// Every refused argument and every absent entry: the function answers
// FALSE (or 0) after its own report or failure line, and changes nothing.
TEST(UlogApi, RefusedArgumentsAndAbsentEntriesAnswerWithTheirReports) {
  RunUlog([]() {
    ShowLines();
    // No expression is given because the cases bring different ones; the loop below compares each
    // with its own.
    capture::ExpectReports(ASSERTION_REQUIRE);
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");  // a record of no kind
    UlogInfo r = Call(ULOG_LOG_ORIGINATED, "123");
    UlogInfo bad = Call(ULOG_LOG_ORIGINATED, "123");
    bad.iLogType = (UlogLogType)9;
    int n = 0;
    // Nothing has been added yet, and the lookups by number, first and last rely on that: r is a
    // valid record, so they fail only because the log is empty. The casts to int let BOOL answers
    // and counts be compared with 0 alike.
    const struct {
      const char* what;
      std::function<int()> call;
      const char* report;  // the REQUIRE expression, or the failure line
    } kCases[] = {
        {"add, no record", [] { return (int)UlogAddCallLog(ULOG_LOG_ORIGINATED, nullptr); },
         "pUlogInfo != NULL"},
        {"add, no kind", [&] { return (int)UlogAddCallLog(ULOG_LOG_ORIGINATED, &bad); },
         "UlogAddCallLog: !ptr.IsValidPtr() failed.\n"},
        {"update, no kind", [&] { return (int)UlogUpdateCallLog(&bad); },
         "UlogUpdateCallLog: !ptr.IsValidPtr() failed.\n"},
        {"set all, no mask", [&] { return (int)UlogSetAllCallLogInfo(ULOG_UPDATE_NONE, &r); },
         "iUpdateType != ULOG_UPDATE_NONE"},
        {"set all, no record", [] { return (int)UlogSetAllCallLogInfo(1, nullptr); },
         "pUlogInfo != NULL"},
        {"set one, no record",
         [] { return (int)UlogSetCallLogInfo(ULOG_LOG_ORIGINATED, 1, 0, nullptr); },
         "pUlogInfo != NULL"},
        {"by number", [&] { return (int)UlogGetCallLogInfoByNumber(ULOG_LOG_ORIGINATED, &r); },
         "UlogGetCallLogInfoByNumber: !ptr.IsValidPtr() failed.\n"},
        {"first of type", [&] { return (int)UlogGetFirstCallLogByType(ULOG_LOG_MISSED, &r); },
         "UlogGetFirstCallLogByType: !ptr.IsValidPtr() failed.\n"},
        {"last of type", [&] { return (int)UlogGetLastCallLogByType(ULOG_LOG_MISSED, &r); },
         "UlogGetLastCallLogByType: !ptr.IsValidPtr() failed.\n"},
        {"first", [&] { return (int)UlogGetFirstCallLog(&r); },
         "UlogGetFirstCallLog: !ptr.IsValidPtr() failed.\n"},
        {"last", [&] { return (int)UlogGetLastCallLog(&r); },
         "UlogGetLastCallLog: !ptr.IsValidPtr() failed.\n"},
        {"search, no number", [&] { return (int)UlogSearchCallLogInfo(nullptr, &n, &r); },
         "pszSearchNumber != NULL"},
        {"unread, no array", [] { return (int)UlogGetUnreadMissedCallLog(nullptr, 3); },
         "pUnreadMissedLog != NULL"},
        {"caller id, no old", [] { return (int)UlogUpdateCallerId(nullptr, "/b"); },
         "pszOldFilePath != NULL"},
        {"caller id, no new", [] { return (int)UlogUpdateCallerId("/a", nullptr); },
         "pszNewFilePath != NULL"},
        {"caller id, empty old", [] { return (int)UlogUpdateCallerId("", "/b"); },
         "AcStrlen(pszOldFilePath)>0"},
        {"delete caller id, none", [] { return (int)UlogDeleteCallerId(nullptr); },
         "pszOldFilePath != NULL"},
        {"delete caller id, empty", [] { return (int)UlogDeleteCallerId(""); },
         "AcStrlen(pszOldFilePath)>0"},
        {"folder, no old", [] { return (int)UlogUpdateCallerIdFolderName(nullptr, "/b"); },
         "pszOldFolderName != NULL"},
        {"folder, no new", [] { return (int)UlogUpdateCallerIdFolderName("/a", nullptr); },
         "pszNewFolderName != NULL"},
        {"folder, empty old", [] { return (int)UlogUpdateCallerIdFolderName("", "/b"); },
         "AcStrlen(pszOldFolderName)>0"},
        {"voicemail, none", [] { return (int)UlogUpdateCallLogNameByVoicemail(nullptr); },
         "pMbdnInfo != NULL"},
        {"history delete, absent",
         [] { return (int)UlogDeleteDuplLogByUniqueID(ULOG_LOG_ORIGINATED, 5); },
         "UlogDeleteDuplLogByUniqueID: !ptr.IsValidPtr() failed.\n"},
    };
    for (const auto& c : kCases) {
      const size_t reports = capture::ReportsOfKind(ASSERTION_REQUIRE).size();
      // The text in report may be an assertion's expression or a failure line, so both counts are
      // taken before the call and compared after it.
      const int lines = Lines(c.report);
      EXPECT_EQ(0, c.call()) << c.what;
      const auto after = capture::ReportsOfKind(ASSERTION_REQUIRE);
      // Exactly one new assertion must have come, with the case's expression. The size is compared
      // first, so back() is never called on an empty list.
      const bool reported = after.size() == reports + 1 && after.back().expression == c.report;
      EXPECT_TRUE(reported || Lines(c.report) == lines + 1) << c.what;
    }
    // This must be checked before the next add: it shows that neither of the refused adds left an
    // entry.
    EXPECT_EQ(0, UlogGetCallLogCountEx(ULOG_LOG_ORIGINATED));
    // The older interface's stubs answer TRUE and change nothing.
    Add(Call(ULOG_LOG_ORIGINATED, "777"));
    // The record differs from the stored 777 so that a change in either direction would show: the
    // set would bring 888 into the tables, and the get would bring 777 into kept.
    UlogInfo kept = Call(ULOG_LOG_ORIGINATED, "888");
    EXPECT_TRUE(UlogSetCallLogInfo(ULOG_LOG_ORIGINATED, 1, 0, &kept));
    EXPECT_TRUE(UlogDeleteCallLog(ULOG_LOG_ORIGINATED, 1));
    EXPECT_TRUE(UlogGetCallLogInfo(ULOG_LOG_ORIGINATED, 1, &kept));
    EXPECT_TRUE(UlogIsVT2StageDailedLog(&kept));
    EXPECT_TRUE(UlogDeleteDuplLog());
    EXPECT_STREQ("888", kept.szNumber);
    EXPECT_EQ("777\n", Rows("select lognumber from UlogDistinctDbTable"));
    EXPECT_EQ("777\n", Rows("select lognumber from UlogDuplDbTable"));
  });
}

}  // namespace
