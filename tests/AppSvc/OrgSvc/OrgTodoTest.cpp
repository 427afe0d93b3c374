// Tests of the task family: the record check and its limit, the row with
// its local start and the alarm moment in UTC, the three scan orders, the
// calls every change makes (ActiveSync, the callback, the change log), the
// reminder rows of adds, updates and set deletes, the wipe, and the text
// filter of the input language.
#include <string>
#include <vector>

#include "DevPhoneStatus.h"
#include "OrgAlarm.h"
#include "OrgRecord.h"
#include "OrgSyncLog.h"
#include "OrgTestEnv.h"

namespace {

using namespace orgtest;

// Takes tasks from the record check through the stored row to the reminder table and the outside
// engines. Task builds a valid starting record that begins on 2009-05-01 at 09:15 and carries no
// reminder, and each test changes just the fields it is about. Start and due date are stored as
// local time but the alarm as UTC, so tests with an alarm set the zone before they add and convert
// by hand when they compare. The notification test reads the recorder's list and clears it between
// steps, because what is told depends on the PC suite's state at the moment of the change.
OrgTodo Task(const char* summary, TmDate due, int priority = 0, BOOL done = FALSE) {
  OrgTodo r{};
  OrgInitalizeTodoBuffer(&r);
  r.index = ORG_INVALID_INDEX;
  std::snprintf(r.szSummary, sizeof r.szSummary, "%s", summary);
  r.startDate = {2009, 5, 1, 9, 15, 0};
  r.dueDate = due;
  r.priority = priority;
  r.bStatus = done;
  return r;
}

TEST(OrgTodoCheck, DueDateAndLimit) {
  RunOrg([]() {
    OrgTodo r = Task("t", {2009, 4, 30});
    // Due on 30 April but started on 1 May: both dates exist, so the error is the duration.
    EXPECT_EQ(-1, OrgAddTodoRecord(&r));
    EXPECT_EQ(Err(ORG_ERR_TODO_DURATION), SysGetLastError());
    // 2009 is no leap year, so this day does not exist. It also lies before the start, which shows
    // that the date itself is checked before the duration.
    r.dueDate = {2009, 2, 29};
    EXPECT_EQ(-1, OrgAddTodoRecord(&r));
    EXPECT_EQ(Err(ORG_ERR_DUE_DATE), SysGetLastError());
    // Due on the day it starts is allowed, which leaves the year as the one fault.
    r.dueDate = {2009, 5, 1};
    r.startDate.year = 1899;
    EXPECT_EQ(-1, OrgAddTodoRecord(&r));
    EXPECT_EQ(Err(ORG_ERR_START_DATE), SysGetLastError());
    r.startDate.year = 2009;
    for (int k = 0; k < ORG_TODO_RECORD_CNT_MAX; k++)
      TASK_ASSERT(ASSERT_EQ(k, OrgAddTodoRecord(&r)));
    EXPECT_EQ(-1, OrgAddTodoRecord(&r));
    EXPECT_EQ(Err(ORG_ERR_RECORD_CNT_MAX_OVER), SysGetLastError());
    r.index = 3;
    // The table is full, yet the update passes: the limit holds for adds.
    EXPECT_EQ(1, OrgUpdateTodoRecord(3, &r));
    // A failing check is -1 here, unlike the other families.
    r.dueDate = {2009, 4, 1};
    EXPECT_EQ(-1, OrgUpdateTodoRecord(3, &r));
  });
}

// A NULL task goes through the record check: the check's report, the
// caller's failure line, and -1 from the update as from any failed check.
TEST(OrgTodoCheck, NullTaskIsRefusedByTheCheck) {
  RunOrg([]() {
    ShowOrgLines();
    capture::ExpectReports(ASSERTION_REQUIRE, "pTodoRecord != NULL");
    EXPECT_EQ(-1, OrgAddTodoRecord(nullptr));
    EXPECT_EQ(-1, OrgUpdateTodoRecord(0, nullptr));
    EXPECT_EQ(1, Lines("OrgAddTodoRecord : __OrgCheckMemoRecordError(pMemoRecord, TRUE)  Failed.",
                       MID_EXCEPTION));
    EXPECT_EQ(1, Lines("OrgUpdateTodoRecord : __OrgCheckTodoRecordError(pTodoRecord, TRUE)  "
                       "Failed.",
                       MID_EXCEPTION));
  });
}

// The alarm-on index that cannot be made is traced as such, not as the
// table's creation.
TEST(OrgTodoCheck, AnIndexThatCannotBeMadeIsTracedAsTheIndex) {
  RunOrg([]() {
    ShowOrgLines();
    // An index of that name on another table takes the name.
    TASK_ASSERT(ASSERT_GE(Db2Query("create table OrgTodoOther(x int)"), 0));
    TASK_ASSERT(ASSERT_GE(Db2Query("create index OrgTodoAlarmOnIndex on OrgTodoOther(x)"), 0));
    Db2Commit();
    OrgTodo r = Task("t", {2009, 5, 2});
    EXPECT_EQ(-1, OrgAddTodoRecord(&r));
    EXPECT_EQ(1, Lines("OrgOpenTodoTable : Create Single Index on Alarm-On Field Failed.(Last "
                       "Error: 0x",
                       MID_EXCEPTION));
    // The table itself was made, so its failure line must be absent. Without this check a wrong
    // trace beside the right one would go unseen.
    EXPECT_EQ(0, Lines("'create table OrgTodoTable' Failed", MID_EXCEPTION));
    EXPECT_EQ(1, Lines("OrgAddTodoRecord: OrgOpenTodoTable(OrgTodoTable) failed!", MID_EXCEPTION));
  });
}

TEST(OrgTodoRows, RowKeepsTheStartLocalAndTheAlarmInUtc) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    SetZone(540);
    OrgTodo r = Task("call Bob's office", {2009, 5, 3}, ORG_PRIORITY_HIGH);
    // 0 asks for a reminder at the alarm time; the -1 from OrgInitalizeTodoBuffer means none.
    r.remindTick = 0;
    r.alarmTodoDateTime = {2009, 5, 2, 10, 0, 0};
    r.dateCompleted = {2009, 5, 2};
    int i = OrgAddTodoRecord(&r);
    TASK_ASSERT(ASSERT_EQ(0, i));
    // Start and due date go in unconverted, 09:15 as 09:15. The alarm loses the 540 minutes: 10:00
    // local becomes 01:00 UTC.
    EXPECT_EQ(std::to_string(Secs(2009, 5, 1, 9, 15, 0)) + "|" + std::to_string(Secs(2009, 5, 3)) +
                  "|" + std::to_string(Secs(2009, 5, 2, 1, 0, 0)) + "|1|0\n",
              Rows("select todo_start_date, todo_due_date, todo_alarm_time, todo_alarm_on, "
                   "todo_dst from OrgTodoTable"));
    // The reminder table keeps the same alarm as local text, 10:00:00. Comparing it with the UTC
    // value in the task's row needs the zone.
    EXPECT_EQ("2|0|2009-05-02 10:00:00\n",
              Rows("select orgsvcalarm_alarmtype, orgsvcalarm_alarmtypendex, "
                   "orgsvcalarm_alarmtime from OrgSvcAlarmTable"));
    OrgTodo back{};
    TASK_ASSERT(ASSERT_TRUE(OrgReadTodoRecordByIndex(i, &back)));
    EXPECT_STREQ("call Bob's office", back.szSummary);
    EXPECT_EQ(9, back.startDate.hour);
    EXPECT_EQ(15, back.startDate.minute);
    // Reading adds the offset again, so the caller gets back the 10:00 it stored.
    EXPECT_EQ(10, back.alarmTodoDateTime.hour);
    EXPECT_EQ(3, back.dueDate.day);
    EXPECT_EQ(2, back.dateCompleted.day);
    EXPECT_EQ(ORG_PRIORITY_HIGH, back.priority);
    OrgTodo a{};
    EXPECT_TRUE(OrgReadFirstTodoRecordByAlarmKey(&a, 1));
    // The alarm-key read is a way of its own to the row and has to convert to local time as well.
    EXPECT_EQ(10, a.alarmTodoDateTime.hour);
    EXPECT_FALSE(OrgReadNextTodoRecordByAlarmKey(&a, 1, 1));
  });
}

TEST(OrgTodoRows, AlarmOnTheLastDayIsUtcOnlyWithAnOffset) {
  RunOrg([]() {
    // With 60 minutes 20:00 is stored as 19:00, and with 0 it stays 20:00.
    for (int zone : {60, 0}) {
      SetZone(zone);
      OrgTodo r = Task("edge", {2030, 12, 31});
      r.startDate = {2030, 12, 31, 9, 0, 0};
      r.alarmTodoDateTime = {2030, 12, 31, 20, 0, 0};
      int i = OrgAddTodoRecord(&r);
      TASK_ASSERT(ASSERT_GE(i, 0));
      // Both passes add to the same table, so the row is picked by its index.
      EXPECT_EQ(
          std::to_string(Secs(2030, 12, 31, zone == 60 ? 19 : 20, 0, 0)) + "\n",
          Rows(("select todo_alarm_time from OrgTodoTable where todo_index = " + std::to_string(i))
                   .c_str()));
    }
  });
}

// Walks the offsets from 0 until the read answers FALSE, passing the same order at each step,
// since the offset has a meaning only within one order.
std::vector<std::string> ScanOrder(int order) {
  std::vector<std::string> out;
  OrgTodo r{};
  for (int off = 0; OrgReadNextTodoRecord(&r, off, order); off++) out.push_back(r.szSummary);
  return out;
}

TEST(OrgTodoScans, ThreeOrders) {
  RunOrg([]() {
    OrgTodo a = Task("b-late", {2009, 6, 1}, 1, TRUE);
    OrgTodo b = Task("a-late", {2009, 6, 1}, 3);
    OrgTodo c = Task("c-soon", {2009, 5, 2}, 2);
    OrgTodo d = Task("d-soon", {2009, 5, 2}, 1, TRUE);
    for (OrgTodo* t : {&a, &b, &c, &d}) OrgAddTodoRecord(t);
    // Open tasks come before done ones, and by due date within each group: c-soon and a-late are
    // open, d-soon and b-late are done.
    EXPECT_EQ((std::vector<std::string>{"c-soon", "a-late", "d-soon", "b-late"}), ScanOrder(1));
    // The due date leads here: both tasks of 2 May come before both of 1 June, done or not.
    EXPECT_EQ((std::vector<std::string>{"c-soon", "d-soon", "a-late", "b-late"}), ScanOrder(2));
    // The priorities of this result rise 1, 1, 2, 3, while the due dates are mixed.
    EXPECT_EQ((std::vector<std::string>{"b-late", "d-soon", "c-soon", "a-late"}), ScanOrder(7));
    OrgTodo first{};
    EXPECT_TRUE(OrgReadFirstTodoRecord(&first, 2));
    EXPECT_STREQ("c-soon", first.szSummary);
  });
}

TEST(OrgTodoNotify, EveryChangeTellsActiveSyncAndTheCallbackFirst) {
  RunOrg([]() {
    synclog::Install();
    PhsSetNetAppStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_CONNECTED);
    OrgTodo r = Task("t", {2009, 5, 2});
    int i = OrgAddTodoRecord(&r);
    // With the suite connected one add calls back twice, before the change log's entry and after
    // its save. The callback knows tasks as 5, the change log as 2.
    EXPECT_EQ((std::vector<std::string>{"as task add 0", "cb 5 0 rec 0", "add 2 0", "save",
                                        "cb 5 0 rec 0"}),
              synclog::Log());
    synclog::Clear();
    // Without the connection the callback after the save falls away, but the one before the entry
    // stays.
    PhsSetNetAppStatus(PHS_NET_APP_BRAMLINK, 0);
    OrgUpdateTodoRecord(i, &r);
    OrgDeleteTodoRecord(i);
    EXPECT_EQ((std::vector<std::string>{"as task update 0", "cb 5 0 rec 1", "rep 2 0", "save",
                                        "as task delete 0", "cb 5 0 null 2", "del 2 0", "save"}),
              synclog::Log());
    synclog::Clear();
    OrgAddTodoRecord(&r);
    // Drops the lines of the add, which is there only so that the wipe has a row to remove.
    synclog::Clear();
    EXPECT_TRUE(OrgDeleteAllTodoRecords());
    // An offline wipe makes no callback, and ActiveSync hears of it last, unlike with the single
    // changes above.
    EXPECT_EQ((std::vector<std::string>{"delall 2", "save", "sml 143", "as task cleanup"}),
              synclog::Log());
    synclog::Clear();
    PhsSetNetAppExStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_EX_SYNC_MODE);
    OrgAddTodoRecord(&r);
    EXPECT_TRUE(OrgDeleteAllTodoRecords());
    // Sync mode drops the change log's lines. Both callbacks of the add remain, and the wipe
    // becomes operation 3.
    EXPECT_EQ((std::vector<std::string>{"as task add 0", "cb 5 0 rec 0", "cb 5 0 rec 0",
                                        "cb 5 0 null 3", "as task cleanup"}),
              synclog::Log());
  });
}

TEST(OrgTodoAlarms, UpdatesAndSetDeletesCarryTheReminderRows) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    OrgTodo r = Task("t", {2009, 5, 2});
    r.remindTick = 0;
    r.alarmTodoDateTime = {2009, 5, 1, 12, 0, 0};
    // The declarations run from left to right, so i, j and k get their serials in that order.
    int i = OrgAddTodoRecord(&r), j = OrgAddTodoRecord(&r), k = OrgAddTodoRecord(&r);
    EXPECT_EQ("3\n", Rows("select count(*) from OrgSvcAlarmTable"));
    r.index = k;
    // Turning the reminder off has to remove its row from the alarm table, while the task itself
    // stays.
    r.remindTick = -1;
    EXPECT_EQ(1, OrgUpdateTodoRecord(k, &r));
    EXPECT_EQ("2\n", Rows("select count(*) from OrgSvcAlarmTable"));
    int* set[] = {&i, &j};
    EXPECT_TRUE(OrgDeleteTodoRecordSet(set, 2));
    EXPECT_EQ("0\n", Rows("select count(*) from OrgSvcAlarmTable"));
    EXPECT_EQ(1, OrgGetTodoRecordCount());
    // One task is left but no reminder row, so no alarm may stay armed.
    EXPECT_EQ(-1, _OrgGetAlarmState().hArmed);
  });
}

TEST(OrgTodoText, FilterKeepsWhatTheInputLanguagesShow) {
  RunOrg([]() {
    // The two control characters, 0x01 and 0x1b, have to go. The tab and the multi-byte characters
    // after it stay.
    char text[64] = "buy\x01 milk\x1b\t\xed\x95\x9c\xea\xb8\x80";
    __OrgTodoCheckString(text);
    EXPECT_STREQ("buy milk\t\xed\x95\x9c\xea\xb8\x80", text);
    // Bytes that are no UTF-8 would grow as Latin-1: the text stays.
    char broken[16] = "a\xff\xfe";
    __OrgTodoCheckString(broken);
    EXPECT_STREQ("a\xff\xfe", broken);
  });
}

TEST(OrgTodoDefaults, DefaultTaskIsDueWithinTheHour) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 23, 40, 12);
    OrgTodo r{};
    OrgInitalizeTodoBuffer(&r);
    EXPECT_EQ(40, r.startDate.minute);
    // The seconds are dropped: 23:40:12 becomes 23:40:00.
    EXPECT_EQ(0, r.startDate.second);
    EXPECT_EQ(2, r.dueDate.day);  // one hour later is tomorrow
    // The alarm stays in the current hour and does not move to the next day with the due date.
    EXPECT_EQ(23, r.alarmTodoDateTime.hour);
    EXPECT_EQ(2030, r.dateCompleted.year);
    EXPECT_EQ(-1, r.remindTick);
    EXPECT_EQ(ORG_MONTH_KEY_REPEATANCE, OrgGetTodoRecordMonthKey(&r));
    r.startDate.day = 12;
    r.dueDate = {2009, 5, 12};
    // Start and due date share a day inside the month, so the key is the month's number, 5 for
    // May.
    EXPECT_EQ(5, OrgGetTodoRecordMonthKey(&r));
    r.startDate.day = 31;
    r.dueDate = {2009, 5, 31};
    // This is a single day too, but the last of May, and it gets a key of its own instead of 5.
    EXPECT_EQ(ORG_MONTH_KEY_OVERLAPPED_UTC, OrgGetTodoRecordMonthKey(&r));
  });
}

}  // namespace
