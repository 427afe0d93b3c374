// Tests of the schedule family: the row a record becomes (times in UTC when
// in range, the daylight-saving column, alarm-on and month key) and back,
// the record check with its repeat rules, the 500-record limit, the month
// keys, the order of the ActiveSync, callback and change-log calls of every
// change, the wipes, and the count of today's remaining schedules.
#include <string>
#include <vector>

#include "DevPhoneStatus.h"
#include "OrgAlarm.h"
#include "OrgRecord.h"
#include "OrgSyncLog.h"
#include "OrgTestEnv.h"

namespace {

using namespace orgtest;

OrgSch Sch(TmDateTime start, TmDateTime end) {
  OrgSch r{};
  OrgInitalizeScheduleBuffer(&r);
  r.index = ORG_INVALID_INDEX;
  r.startDateTime = start;
  r.endDateTime = end;
  r.repeatType = 0;
  return r;
}

// A reminder row that cannot be written undoes its record: the event is
// not stored without its reminder while the add reports it stored.
TEST(OrgSchRows, AnEventWhoseReminderCannotBeWrittenIsNotStored) {
  RunOrg([]() {
    // An alarm table of another shape refuses the row.
    TASK_ASSERT(ASSERT_GE(Db2Query("create table OrgSvcAlarmTable(orgsvcalarm_index int)"), 0));
    Db2Commit();
    OrgSch r = Sch({2009, 5, 12, 10, 0, 0}, {2009, 5, 12, 11, 0, 0});
    r.remindTick = 10;
    r.remindTickUnit = ORG_SCH_TIME_UNIT_MIN;
    EXPECT_EQ(-1, OrgAddSchRecord(&r));
    EXPECT_EQ(0, OrgGetSchRecordCount());
    r.remindTick = -1;
    EXPECT_EQ(0, OrgAddSchRecord(&r)) << "without a reminder it is stored, under the first serial";
    capture::Reset();
  });
}

TEST(OrgSchRows, RecordRoundTripsThroughItsRow) {
  RunOrg([]() {
    SetZone(540);
    OrgSch r = Sch({2009, 5, 12, 10, 0, 0}, {2009, 5, 12, 11, 30, 0});
    std::snprintf(r.szSummary, sizeof r.szSummary, "%s", "Ann's meeting");
    std::snprintf(r.szDescription, sizeof r.szDescription, "%s", "room 3or 4, 100%");
    std::snprintf(r.szLocation, sizeof r.szLocation, "%s", "HQ");
    std::snprintf(r.szRemindFileName, sizeof r.szRemindFileName, "%s", "/Media/ring.mp3");
    r.alertType = ORG_ALERT_VIBMELODY;
    r.expiration = ORG_SCH_EXPIRATION_AFTER_2_YEARS;
    r.setHoliday = TRUE;
    r.lastModifiedTime = 3450000000u;
    r.repeatEndDate = {2010, 1, 31};
    int i = OrgAddSchRecord(&r);
    TASK_ASSERT(ASSERT_EQ(0, i));
    // 10:00 local in a zone nine hours ahead is 01:00 UTC.
    EXPECT_EQ(std::to_string(Secs(2009, 5, 12, 1, 0, 0)) + "|" +
                  std::to_string(Secs(2009, 5, 12, 2, 30, 0)) + "|0|0|5|" +
                  std::to_string(Secs(2010, 1, 31)) + "|3450000000\n",
              Rows("select sch_start_datetime, sch_end_datetime, sch_dst, sch_alarm_on, "
                   "sch_month_key, sch_repeat_enddate, sch_last_modified from OrgSchTable"));
    OrgSch back{};
    back.repeatDayCount = 77;
    TASK_ASSERT(ASSERT_TRUE(OrgReadSchRecordByIndex(i, &back)));
    EXPECT_EQ(0, back.index);
    EXPECT_STREQ("Ann's meeting", back.szSummary);
    EXPECT_STREQ("room 3or 4, 100%", back.szDescription);
    EXPECT_STREQ("HQ", back.szLocation);
    EXPECT_STREQ("/Media/ring.mp3", back.szRemindFileName);
    EXPECT_EQ(10, back.startDateTime.hour);
    EXPECT_EQ(30, back.endDateTime.minute);
    EXPECT_EQ(ORG_ALERT_VIBMELODY, back.alertType);
    EXPECT_EQ(ORG_SCH_EXPIRATION_AFTER_2_YEARS, back.expiration);
    EXPECT_EQ(TRUE, back.setHoliday);
    EXPECT_EQ(3450000000u, back.lastModifiedTime);
    EXPECT_EQ(31, back.repeatEndDate.day);
    EXPECT_EQ(12, back.repeatDayCount);  // the start's day, restored
    // Another zone later: the row still means 01:00 UTC.
    SetZone(60);
    TASK_ASSERT(ASSERT_TRUE(OrgReadSchRecordByIndex(i, &back)));
    EXPECT_EQ(2, back.startDateTime.hour);
    // The scans read the same row.
    OrgSch s{};
    EXPECT_TRUE(OrgReadFirstSchRecord(&s));
    EXPECT_STREQ("Ann's meeting", s.szSummary);
    EXPECT_FALSE(OrgReadNextSchRecord(&s, 1));
    EXPECT_TRUE(OrgReadFirstSchRecordByMonthKey(&s, 5));
    EXPECT_FALSE(OrgReadFirstSchRecordByMonthKey(&s, 13));
  });
}

TEST(OrgSchRows, EdgeOfTheRangeIsStoredLocalWhenUtcWouldPassIt) {
  RunOrg([]() {
    for (int zone : {540, -300}) {
      SetZone(zone);
      OrgSch r = Sch({2030, 12, 31, 20, 0, 0}, {2030, 12, 31, 21, 0, 0});
      int i = OrgAddSchRecord(&r);
      TASK_ASSERT(ASSERT_GE(i, 0));
      std::string stored =
          Rows(("select sch_start_datetime from OrgSchTable where sch_index = " + std::to_string(i))
                   .c_str());
      ULONG expected = zone == 540 ? Secs(2030, 12, 31, 11, 0, 0) : Secs(2030, 12, 31, 20, 0, 0);
      EXPECT_EQ(std::to_string(expected) + "\n", stored);
    }
  });
}

struct CheckCase {
  const char* name;
  void (*edit)(OrgSch*);
  UINT32 error;  // 0: passes
};

// A base event: Monday 2009-05-04 09:00-10:00, repeat end 2009-12-31.
OrgSch Base() {
  OrgSch r = Sch({2009, 5, 4, 9, 0, 0}, {2009, 5, 4, 10, 0, 0});
  r.repeatEndDate = {2009, 12, 31};
  return r;
}

TEST(OrgSchCheck, RecordCheckRules) {
  const CheckCase cases[] = {
      {"plain", [](OrgSch*) {}, 0},
      {"bad start day", [](OrgSch* r) { r->startDateTime.day = 31, r->startDateTime.month = 4; },
       ORG_ERR_START_DATE},
      {"start in 2031", [](OrgSch* r) { r->startDateTime.year = 2031; }, ORG_ERR_START_DATE},
      {"bad end day", [](OrgSch* r) { r->endDateTime.day = 0; }, ORG_ERR_END_DATE},
      {"repeat end day 32", [](OrgSch* r) { r->repeatEndDate.day = 32; }, ORG_ERR_REPEAT_END_DATE},
      {"end before start", [](OrgSch* r) { r->endDateTime.hour = 8; }, ORG_ERR_DURATION},
      {"repeat end before end",
       [](OrgSch* r) {
         r->repeatEndDate = {2009, 5, 3};
       },
       ORG_ERR_REPEAT_DURATION},
      {"interval 0", [](OrgSch* r) { r->repeatInterval = 0; }, ORG_ERR_REPEAT_DURATION_TOO_SHORT},
      {"weekly Mon+Wed, two days",
       [](OrgSch* r) {
         r->repeatTerm = ORG_REPEAT_EVERY_WEEK;
         r->repeatType = ORG_REPEAT_TYPE_MON | ORG_REPEAT_TYPE_WED;
         r->endDateTime = {2009, 5, 6, 9, 0, 0};
       },
       ORG_ERR_REPEAT_DURATION_TOO_SHORT},
      {"weekly Mon+Wed, one day",
       [](OrgSch* r) {
         r->repeatTerm = ORG_REPEAT_EVERY_WEEK;
         r->repeatType = ORG_REPEAT_TYPE_MON | ORG_REPEAT_TYPE_WED;
         r->endDateTime = {2009, 5, 5, 9, 0, 0};
       },
       0},
      {"weekly without the start's weekday",
       [](OrgSch* r) {
         r->repeatTerm = ORG_REPEAT_EVERY_WEEK;
         r->repeatType = ORG_REPEAT_TYPE_TUE;
       },
       ORG_ERR_SCH_INPUT_ERROR},
      {"monthly on the last Friday",
       [](OrgSch* r) {
         r->startDateTime = {2009, 5, 29, 9, 0, 0}, r->endDateTime = {2009, 5, 29, 10, 0, 0};
         r->repeatTerm = ORG_REPEAT_EVERY_MONTH, r->repeatWeekCount = ORG_REPEAT_LAST_WEEK;
         r->repeatDayCount = 5;
       },
       0},
      {"monthly a week before the last Friday",
       [](OrgSch* r) {
         r->startDateTime = {2009, 5, 22, 9, 0, 0}, r->endDateTime = {2009, 5, 22, 10, 0, 0};
         r->repeatTerm = ORG_REPEAT_EVERY_MONTH, r->repeatWeekCount = ORG_REPEAT_LAST_WEEK;
         r->repeatDayCount = 5;
       },
       ORG_ERR_SCH_INPUT_ERROR},
      {"monthly by date on another day",
       [](OrgSch* r) {
         r->repeatTerm = ORG_REPEAT_EVERY_MONTH, r->repeatByDate = TRUE, r->repeatDayCount = 5;
       },
       ORG_ERR_SCH_INPUT_ERROR},
      {"daily lasting one whole day",
       [](OrgSch* r) {
         r->repeatTerm = ORG_REPEAT_EVERY_DAY, r->endDateTime = {2009, 5, 5, 9, 0, 0};
       },
       0},
      {"daily lasting a day and a minute",
       [](OrgSch* r) {
         r->repeatTerm = ORG_REPEAT_EVERY_DAY, r->endDateTime = {2009, 5, 5, 9, 1, 0};
       },
       ORG_ERR_REPEAT_DURATION_TOO_SHORT},
      {"monthly lasting 31 days",
       [](OrgSch* r) {
         r->repeatTerm = ORG_REPEAT_EVERY_MONTH, r->repeatByDate = TRUE, r->repeatDayCount = 4;
         r->endDateTime = {2009, 6, 4, 9, 0, 0};
       },
       ORG_ERR_REPEAT_DURATION_TOO_SHORT},
      {"yearly", [](OrgSch* r) { r->repeatTerm = ORG_REPEAT_EVERY_YEAR; }, 0},
      {"yearly lasting five years",
       [](OrgSch* r) {
         r->repeatTerm = ORG_REPEAT_EVERY_YEAR, r->repeatInterval = 9;
         r->endDateTime = {2014, 5, 4, 9, 0, 0}, r->repeatEndDate = {2020, 1, 1};
       },
       ORG_ERR_REPEAT_DURATION_TOO_SHORT},
  };
  RunOrg([&]() {
    for (const CheckCase& c : cases) {
      OrgSch r = Base();
      c.edit(&r);
      SysSetLastError(0);
      int i = OrgAddSchRecord(&r);
      if (c.error == 0) {
        EXPECT_GE(i, 0) << c.name;
        OrgDeleteSchRecord(i);
      } else {
        EXPECT_EQ(-1, i) << c.name;
        EXPECT_EQ((c.error << 16) | MID_ORGSVC, SysGetLastError()) << c.name;
      }
    }
    EXPECT_EQ(0, OrgGetSchRecordCount());
  });
}

TEST(OrgSchCheck, MonthlyByWeekdayReadBackUpdatesUnchanged) {
  RunOrg([]() {
    OrgSch r = Sch({2009, 5, 29, 9, 0, 0}, {2009, 5, 29, 10, 0, 0});
    r.repeatTerm = ORG_REPEAT_EVERY_MONTH;
    r.repeatWeekCount = ORG_REPEAT_LAST_WEEK;
    r.repeatDayCount = 5;
    int i = OrgAddSchRecord(&r);
    TASK_ASSERT(ASSERT_GE(i, 0));
    OrgSch back{};
    TASK_ASSERT(ASSERT_TRUE(OrgReadSchRecordByIndex(i, &back)));
    EXPECT_EQ(5, back.repeatDayCount);  // the weekday, as the check needs it
    EXPECT_EQ(1, OrgUpdateSchRecord(i, &back));
  });
}

// Only a monthly repeat by weekday gets the weekday back; every other
// record gets its start day, and the scans leave the field as it was.
TEST(OrgSchRows, ReadByIndexRestoresTheStartDayAsRepeatDay) {
  RunOrg([]() {
    OrgSch weekly = Base();  // Monday 2009-05-04
    weekly.repeatTerm = ORG_REPEAT_EVERY_WEEK;
    weekly.repeatType = ORG_REPEAT_TYPE_MON;
    weekly.repeatDayCount = 1;  // the weekday a caller may have put there
    int i = OrgAddSchRecord(&weekly);
    TASK_ASSERT(ASSERT_GE(i, 0));
    OrgSch back{};
    TASK_ASSERT(ASSERT_TRUE(OrgReadSchRecordByIndex(i, &back)));
    EXPECT_EQ(4, back.repeatDayCount);
    EXPECT_EQ(1, OrgUpdateSchRecord(i, &back));
    OrgSch scanned{};
    scanned.repeatDayCount = 77;
    TASK_ASSERT(ASSERT_TRUE(OrgReadFirstSchRecord(&scanned)));
    EXPECT_EQ(77, scanned.repeatDayCount);
    EXPECT_TRUE(OrgReadFirstSchRecordByMonthKey(&scanned, ORG_MONTH_KEY_REPEATANCE));
    EXPECT_EQ(77, scanned.repeatDayCount);
  });
}

// An UPDATE the SQL layer refuses (the new key is another row's) is -1,
// traced with the wording the schedules' log has always had.
TEST(OrgSchCheck, RefusedUpdateIsTracedAndChangesNothing) {
  RunOrg([]() {
    ShowOrgLines();
    OrgSch r = Base();
    TASK_ASSERT(ASSERT_EQ(0, OrgAddSchRecord(&r)));
    TASK_ASSERT(ASSERT_EQ(1, OrgAddSchRecord(&r)));
    r.index = 0;
    std::snprintf(r.szSummary, sizeof r.szSummary, "%s", "moved");
    EXPECT_EQ(-1, OrgUpdateSchRecord(1, &r));
    EXPECT_EQ(1, Lines("OrgUpdateSchRecord : 'insert into OrgSchTable values...' Failed .(Last "
                       "Error: 0x",
                       MID_EXCEPTION));
    EXPECT_EQ("0|\n1|\n",
              Rows("select sch_index, sch_summary from OrgSchTable order by sch_index"));
  });
}

TEST(OrgSchCheck, FiveHundredRecordsAndNoMore) {
  RunOrg([]() {
    OrgSch r = Base();
    for (int k = 0; k < ORG_SCH_RECORD_CNT_MAX; k++) TASK_ASSERT(ASSERT_EQ(k, OrgAddSchRecord(&r)));
    EXPECT_EQ(-1, OrgAddSchRecord(&r));
    EXPECT_EQ((ORG_ERR_RECORD_CNT_MAX_OVER << 16) | MID_ORGSVC, SysGetLastError());
    r.index = 499;
    std::snprintf(r.szSummary, sizeof r.szSummary, "%s", "last");
    EXPECT_EQ(1, OrgUpdateSchRecord(499, &r));
    EXPECT_EQ(500, OrgGetSchRecordCount());
    int all[ORG_SCH_RECORD_CNT_MAX], n = 0;
    EXPECT_TRUE(OrgGetAllSchRecordsIndex(all, &n));
    EXPECT_EQ(500, n);
  });
}

TEST(OrgSchCheck, UpdateResults) {
  RunOrg([]() {
    capture::ExpectReports(ASSERTION_REQUIRE, "pSchRecord != NULL");
    OrgSch r = Base();
    int i = OrgAddSchRecord(&r);
    EXPECT_EQ(0, OrgUpdateSchRecord(i, nullptr));
    EXPECT_EQ(-1, OrgAddSchRecord(nullptr));
    OrgSch bad = r;
    bad.repeatInterval = 0;
    EXPECT_EQ(0, OrgUpdateSchRecord(i, &bad));
    // The record's own index becomes the row's key.
    r.index = 7;
    EXPECT_EQ(1, OrgUpdateSchRecord(i, &r));
    EXPECT_EQ("7\n", Rows("select sch_index from OrgSchTable"));
  });
}

TEST(OrgSchKeys, MonthKeys) {
  struct {
    TmDateTime start, end;
    OrgRepeatTerm term;
    int key;
  } cases[] = {
      {{2009, 5, 15, 9, 0, 0}, {2009, 5, 15, 10, 0, 0}, ORG_REPEAT_NONE, 5},
      {{2009, 5, 31, 9, 0, 0}, {2009, 5, 31, 10, 0, 0}, ORG_REPEAT_NONE, 13},
      {{2009, 5, 1, 9, 0, 0}, {2009, 5, 1, 10, 0, 0}, ORG_REPEAT_NONE, 13},
      {{2009, 5, 14, 9, 0, 0}, {2009, 5, 15, 10, 0, 0}, ORG_REPEAT_NONE, 0},
      {{2009, 5, 15, 9, 0, 0}, {2009, 5, 15, 10, 0, 0}, ORG_REPEAT_EVERY_DAY, 0},
      {{2008, 2, 29, 9, 0, 0}, {2008, 2, 29, 10, 0, 0}, ORG_REPEAT_NONE, 13},
  };
  RunOrg([&]() {
    for (auto& c : cases) {
      OrgSch r = Sch(c.start, c.end);
      r.repeatTerm = c.term;
      EXPECT_EQ(c.key, OrgGetSchRecordMonthKey(&r)) << c.start.month << "-" << c.start.day;
    }
  });
}

TEST(OrgSchNotify, OfflineChangesReachActiveSyncTheCallbackAndTheChangeLog) {
  RunOrg([]() {
    synclog::Install();
    OrgSch r = Base();
    int i = OrgAddSchRecord(&r);
    OrgUpdateSchRecord(i, &r);
    OrgDeleteSchRecord(i);
    EXPECT_EQ((std::vector<std::string>{"as add 0", "add 1 0", "save", "as update 0",
                                        "cb 0 0 rec 1", "rep 1 0", "save", "as delete 0",
                                        "cb 0 0 null 2", "del 1 0", "save"}),
              synclog::Log());
  });
}

TEST(OrgSchNotify, SyncModeCallsTheCallbackOnceMoreInsteadOfTheChangeLog) {
  RunOrg([]() {
    synclog::Install();
    PhsSetNetAppExStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_EX_SYNC_MODE);
    OrgSch r = Base();
    int i = OrgAddSchRecord(&r);
    int j = OrgAddSchRecord(&r);
    OrgUpdateSchRecord(i, &r);
    synclog::Clear();
    int* set[] = {&i, &j};
    EXPECT_TRUE(OrgDeleteSchRecordSet(set, 2));
    EXPECT_EQ((std::vector<std::string>{"cb 0 0 null 2", "cb 0 1 null 2", "as delete 0",
                                        "as delete 1", "cb 0 0 null 2", "cb 0 1 null 2"}),
              synclog::Log());
    synclog::Clear();
    EXPECT_TRUE(OrgDeleteAllSchRecords());
    EXPECT_EQ((std::vector<std::string>{"cb 0 0 null 3", "as cleanup", "cb 0 0 null 3"}),
              synclog::Log());
  });
}

TEST(OrgSchNotify, WipesWhileOffline) {
  RunOrg([]() {
    synclog::Install();
    OrgSch r = Base();
    OrgAddSchRecord(&r);
    synclog::Clear();
    EXPECT_TRUE(OrgDeleteAllSchRecords());
    EXPECT_EQ(
        (std::vector<std::string>{"delall 1", "save", "as cleanup", "cb 0 0 null 3", "sml 142"}),
        synclog::Log());
    EXPECT_FALSE(OrgIsSchTableOpened());
    EXPECT_EQ(0, OrgGetSchRecordCount());
    // The second wipe calls the ActiveSync clean-up only for a table with
    // rows.
    synclog::Clear();
    EXPECT_TRUE(OrgDeleteAllSchRecords2());
    EXPECT_EQ((std::vector<std::string>{"delall 1", "save", "cb 0 0 null 3", "sml 142"}),
              synclog::Log());
    OrgAddSchRecord(&r);
    synclog::Clear();
    EXPECT_TRUE(OrgDeleteAllSchRecords2());
    EXPECT_EQ(
        (std::vector<std::string>{"delall 1", "save", "as cleanup", "cb 0 0 null 3", "sml 142"}),
        synclog::Log());
  });
}

TEST(OrgSchToday, RemainingSchedulesOfToday) {
  RunOrg([]() {
    const char* names[] = {"nine", "eleven", "one"};
    int hours[] = {9, 11, 13};
    for (int k = 0; k < 3; k++) {
      OrgSch r = Sch({2009, 5, 4, hours[k], 0, 0}, {2009, 5, 4, hours[k] + 1, 0, 0});
      std::snprintf(r.szSummary, sizeof r.szSummary, "%s", names[k]);
      std::snprintf(r.szDescription, sizeof r.szDescription, "%s", "not copied");
      OrgAddSchRecord(&r);
    }
    OrgTodayEventInfo ev[2] = {};
    EXPECT_EQ(2, OrgGetTodayRemainingSchCount(2009, 5, 4, 10, 30, 0, ev));
    EXPECT_STREQ("eleven", ev[0].szSummary);
    EXPECT_STREQ("one", ev[1].szSummary);
    EXPECT_STREQ("", ev[0].szDescription);
    EXPECT_EQ(1, ev[0].dbIndex);
    EXPECT_EQ(ORG_TYPE_SCH, ev[0].orgType);
    EXPECT_EQ(3, OrgGetTodayRemainingSchCount(2009, 5, 4, 8, 0, 0, ev));
    EXPECT_EQ(0, OrgGetTodayRemainingSchCount(2009, 5, 5, 0, 0, 0, ev));
    // Overnight from yesterday, and a span over today.
    OrgSch night = Sch({2009, 5, 3, 22, 0, 0}, {2009, 5, 4, 1, 0, 0});
    OrgAddSchRecord(&night);
    OrgSch span = Sch({2009, 5, 3, 22, 0, 0}, {2009, 5, 6, 1, 0, 0});
    OrgAddSchRecord(&span);
    EXPECT_EQ(5, OrgGetTodayRemainingSchCount(2009, 5, 4, 0, 30, 0, ev));
    EXPECT_EQ(1, OrgGetTodayRemainingSchCount(2009, 5, 5, 12, 0, 0, ev));
  });
}

TEST(OrgSchDefaults, DefaultRecordStartsThisHour) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 4, 9, 41, 17);
    OrgSch r{};
    r.index = 42;
    r.repeatType = 0x80;
    OrgInitalizeScheduleBuffer(&r);
    EXPECT_EQ(42, r.index);
    EXPECT_EQ(0x80, r.repeatType);
    EXPECT_EQ(9, r.startDateTime.hour);
    EXPECT_EQ(0, r.startDateTime.minute);
    EXPECT_EQ(10, r.endDateTime.hour);
    EXPECT_EQ(-1, r.remindTick);
    EXPECT_EQ(ORG_REPEAT_NONE, r.repeatTerm);
    EXPECT_EQ(2030, r.repeatEndDate.year);
    // An event added from the defaults has no alarm row.
    EXPECT_EQ(0, OrgAddSchRecord(&r));
    EXPECT_EQ("0\n", Rows("select sch_alarm_on from OrgSchTable"));
  });
}

}  // namespace
