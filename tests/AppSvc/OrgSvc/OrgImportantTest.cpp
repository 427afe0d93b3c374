// Tests of the important and private event families: their own limits and
// the rules where their record check departs from the schedules', their
// rows and reminder rows, and who hears of their changes and wipes.
#include <string>
#include <vector>

#include "DevPhoneStatus.h"
#include "OrgAlarm.h"
#include "OrgRecord.h"
#include "OrgSyncLog.h"
#include "OrgTestEnv.h"

namespace {

using namespace orgtest;

OrgImportant Event(TmDateTime start, TmDateTime end) {
  OrgImportant r{};
  OrgInitalizeImportantBuffer(&r);
  r.index = ORG_INVALID_INDEX;
  r.startDateTime = start;
  r.endDateTime = end;
  r.repeatEndDate = {2009, 12, 31};
  return r;
}

OrgSch AsSchedule(const OrgImportant& e) {
  OrgSch s{};
  OrgInitalizeScheduleBuffer(&s);
  s.startDateTime = e.startDateTime, s.endDateTime = e.endDateTime;
  s.repeatTerm = e.repeatTerm, s.repeatInterval = e.repeatInterval;
  s.repeatEndDate = e.repeatEndDate, s.repeatType = e.repeatType;
  return s;
}

TEST(OrgImportantCheck, TwentyOfEachKindCountedApart) {
  RunOrg([]() {
    OrgImportant e = Event({2009, 5, 4, 9, 0, 0}, {2009, 5, 4, 10, 0, 0});
    for (int k = 0; k < ORG_IMPORTANT_RECORD_CNT_MAX; k++)
      TASK_ASSERT(ASSERT_EQ(k, OrgAddImportantRecord(&e)));
    EXPECT_EQ(-1, OrgAddImportantRecord(&e));
    EXPECT_EQ(Err(ORG_ERR_RECORD_CNT_MAX_OVER), SysGetLastError());
    e.index = 19;
    EXPECT_EQ(1, OrgUpdateImportantRecord(19, &e));
    for (int k = 0; k < ORG_PRIVATE_RECORD_CNT_MAX; k++)
      TASK_ASSERT(ASSERT_EQ(k, OrgAddPrivateRecord(&e)));
    EXPECT_EQ(-1, OrgAddPrivateRecord(&e));
    EXPECT_EQ(20, OrgGetImportantRecordCount());
    EXPECT_EQ(20, OrgGetPrivateRecordCount());
  });
}

TEST(OrgImportantCheck, RulesWhereTheEventFamiliesDepartFromSchedules) {
  struct Case {
    const char* name;
    void (*edit)(OrgImportant*);
    UINT32 importantError;  // 0: accepted
    bool scheduleAccepts;
  } cases[] = {
      {"yearly", [](OrgImportant* e) { e->repeatTerm = ORG_REPEAT_EVERY_YEAR; },
       ORG_ERR_REPEAT_DURATION_TOO_SHORT, true},
      {"daily lasting one whole day",
       [](OrgImportant* e) {
         e->repeatTerm = ORG_REPEAT_EVERY_DAY, e->endDateTime = {2009, 5, 5, 9, 0, 0};
       },
       ORG_ERR_REPEAT_DURATION_TOO_SHORT, true},
      {"daily lasting an hour", [](OrgImportant* e) { e->repeatTerm = ORG_REPEAT_EVERY_DAY; }, 0,
       true},
      {"no repeat, repeat end before the end",
       [](OrgImportant* e) {
         e->repeatEndDate = {2009, 5, 1};
       },
       0, false},
      {"weekly, repeat end before the end",
       [](OrgImportant* e) {
         e->repeatTerm = ORG_REPEAT_EVERY_WEEK, e->repeatType = ORG_REPEAT_TYPE_MON;
         e->repeatEndDate = {2009, 5, 1};
       },
       ORG_ERR_REPEAT_DURATION, false},
      {"a term past the known ones, repeat end before the end",
       [](OrgImportant* e) {
         e->repeatTerm = (OrgRepeatTerm)(ORG_REPEAT_NONE + 1), e->repeatEndDate = {2009, 5, 1};
       },
       ORG_ERR_REPEAT_DURATION, false},
      {"weekly without the start's weekday",
       [](OrgImportant* e) {
         e->repeatTerm = ORG_REPEAT_EVERY_WEEK, e->repeatType = ORG_REPEAT_TYPE_FRI;
       },
       ORG_ERR_SCH_INPUT_ERROR, false},
  };
  RunOrg([&]() {
    for (const Case& c : cases) {
      OrgImportant e = Event({2009, 5, 4, 9, 0, 0}, {2009, 5, 4, 10, 0, 0});
      c.edit(&e);
      int p = OrgAddPrivateRecord(&e);
      if (c.importantError == 0) {
        EXPECT_GE(p, 0) << c.name;
        OrgDeletePrivateRecord(p);
      } else {
        EXPECT_EQ(-1, p) << c.name;
        EXPECT_EQ(Err((OrgError)c.importantError), SysGetLastError()) << c.name;
      }
      OrgSch s = AsSchedule(e);
      int i = OrgAddSchRecord(&s);
      EXPECT_EQ(c.scheduleAccepts, i >= 0) << c.name;
      if (i >= 0) OrgDeleteSchRecord(i);
    }
  });
}

TEST(OrgImportantRows, RoundTripReminderRowsAndAlarmKeyScan) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    SetZone(120);
    OrgImportant e = Event({2009, 5, 12, 9, 0, 0}, {2009, 5, 12, 10, 0, 0});
    std::snprintf(e.szSummary, sizeof e.szSummary, "%s", "Board's review");
    e.remindTick = 30;
    int i = OrgAddImportantRecord(&e);
    TASK_ASSERT(ASSERT_EQ(0, i));
    EXPECT_EQ(std::to_string(Secs(2009, 5, 12, 7, 0, 0)) + "|1|5\n",
              Rows("select imp_start_datetime, imp_alarm_on, imp_month_key from "
                   "OrgImportantTable"));
    EXPECT_EQ("3|0|2009-05-12 08:30:00\n",
              Rows("select orgsvcalarm_alarmtype, orgsvcalarm_alarmtypendex, "
                   "orgsvcalarm_alarmtime from OrgSvcAlarmTable"));
    OrgImportant back{};
    TASK_ASSERT(ASSERT_TRUE(OrgReadImportantRecordByIndex(0, &back)));
    EXPECT_STREQ("Board's review", back.szSummary);
    EXPECT_EQ(9, back.startDateTime.hour);
    EXPECT_EQ(12, back.repeatDayCount);
    // The private table is separate, its reminder rows of their own kind.
    OrgImportant quiet = e;
    quiet.remindTick = -1;
    EXPECT_EQ(0, OrgAddPrivateRecord(&quiet));
    EXPECT_EQ(1, OrgAddPrivateRecord(&e));
    OrgImportant s{};
    EXPECT_TRUE(OrgReadFirstPrivateRecordByAlarmKey(&s, 1));
    EXPECT_EQ(1, s.index);
    EXPECT_FALSE(OrgReadNextPrivateRecordByAlarmKey(&s, 1, 1));
    EXPECT_TRUE(OrgReadFirstPrivateRecordByAlarmKey(&s, 0));
    EXPECT_EQ(0, s.index);
    // An update moves the reminder; a delete removes it.
    back.remindTick = 1;
    back.remindTickUnit = ORG_SCH_TIME_UNIT_HOUR;
    EXPECT_EQ(1, OrgUpdateImportantRecord(0, &back));
    EXPECT_EQ("2009-05-12 08:00:00\n",
              Rows("select orgsvcalarm_alarmtime from OrgSvcAlarmTable where "
                   "orgsvcalarm_alarmtype = 3"));
    EXPECT_TRUE(OrgDeleteImportantRecord(0));
    EXPECT_EQ("", Rows("select * from OrgSvcAlarmTable where orgsvcalarm_alarmtype = 3"));
    EXPECT_EQ("1\n", Rows("select count(*) from OrgSvcAlarmTable"));
  });
}

TEST(OrgImportantNotify, OnlyTheCallbackHearsAndOnlyInSyncModeOrConnected) {
  RunOrg([]() {
    synclog::Install();
    OrgImportant e = Event({2009, 5, 4, 9, 0, 0}, {2009, 5, 4, 10, 0, 0});
    int i = OrgAddImportantRecord(&e);
    OrgDeleteImportantRecord(i);
    EXPECT_TRUE(synclog::Log().empty());
    EXPECT_TRUE(OrgDeleteAllImportantRecords());
    EXPECT_EQ((std::vector<std::string>{"delall 1", "save"}), synclog::Log());
    synclog::Clear();
    PhsSetNetAppStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_CONNECTED);
    i = OrgAddPrivateRecord(&e);
    int j = OrgAddPrivateRecord(&e);
    OrgUpdatePrivateRecord(j, &e);
    int* set[] = {&i, &j};
    OrgDeletePrivateRecordSet(set, 2);
    EXPECT_EQ((std::vector<std::string>{"cb 4 0 rec 0", "cb 4 1 rec 0", "cb 4 1 rec 1",
                                        "cb 4 0 null 2", "cb 4 1 null 2"}),
              synclog::Log());
    synclog::Clear();
    PhsSetNetAppExStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_EX_SYNC_MODE);
    OrgAddPrivateRecord(&e);
    EXPECT_TRUE(OrgDeleteAllPrivateRecords());
    EXPECT_EQ((std::vector<std::string>{"cb 4 0 rec 0", "sml 142"}), synclog::Log());
    EXPECT_EQ(0, OrgGetPrivateRecordCount());
  });
}

}  // namespace
