// Tests of the organizer's reminder arming and dispatch in virtual time:
// one time-manager alarm for the earliest row, the hand-out of a fired
// minute in the order of its rows' writes with the kinds' alarm numbers,
// re-arming on writes, deletions and confirmations, the full rebuild over
// timer ticks, and the wipe of every kind's rows.
#include <string>
#include <vector>

#include "EventPlatform.h"
#include "OrgAlarm.h"
#include "OrgRecord.h"
#include "OrgTestEnv.h"

namespace {

using namespace orgtest;

struct Shown {
  int number;
  OrgType type;
  int index;
  UINT32 alarmTime;
  int count;
  int nodeCount;  // OrgGetAlarmEventNodeCount during the dispatch
};
std::vector<Shown> gShown;

int Display(int number, OrgAlarmInfo* info, int count) {
  gShown.push_back({number, info->type, info->index, info->alarmTime, count,
                    OrgGetAlarmEventNodeCount(info->alarmTime)});
  return 0;
}

// Alarms of the time manager that call the organizer back.
int ArmedInTimeManager() {
  int n = 0;
  for (HAlarm h = 0; h < TM_ALARM_CNT_MAX; h++) {
    const TmAlarmObj* a = _TmGetAlarmSlot(h);
    n += a->bUsed && a->tmAlarmCallback == __OrgTmAlarmCallback;
  }
  return n;
}

std::string Armed() {
  const OrgAlarmState& s = _OrgGetAlarmState();
  if (s.armedTime == 0) return s.hArmed == -1 ? "none" : "handle without time";
  TmDateTime d = OrgDateTimeOf(s.armedTime);
  char b[32];
  std::snprintf(b, sizeof b, "%02d-%02d %02d:%02d", d.month, d.day, d.hour, d.minute);
  return b;
}

OrgSch DailySch(TmDateTime start, int tick) {
  OrgSch r{};
  OrgInitalizeScheduleBuffer(&r);
  r.startDateTime = start;
  r.endDateTime = OrgDateTimeOf(OrgSeconds(start) + 600);
  r.repeatTerm = ORG_REPEAT_EVERY_DAY;
  r.remindTick = tick;
  r.remindTickUnit = ORG_SCH_TIME_UNIT_MIN;
  return r;
}

TEST(OrgAlarmArm, TwoRemindersOfOneMinuteShareOneAlarmAndAreShownInOrder) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    OrgRegisterAlarmCallback(Display);
    EXPECT_EQ(0, _OrgCreateAnnivAlarmTimer(7, {2009, 5, 1, 8, 3, 0}, FALSE, 0,
                                           ORG_ANNIV_TIME_UNIT_DAY, 1));
    PassMinutes(1);
    EXPECT_EQ(0, _OrgCreateTodoAlarmTimer(7, {2009, 5, 1, 8, 3, 0}, FALSE, 1));
    EXPECT_EQ("05-01 08:03", Armed());
    EXPECT_EQ(1, ArmedInTimeManager());
    EXPECT_EQ(2, OrgGetAlarmEventNodeCount(Secs(2009, 5, 1, 8, 3, 0)));
    PassMinutes(1);
    EXPECT_TRUE(gShown.empty());
    PassMinutes(2);
    ASSERT_EQ(2u, gShown.size());
    EXPECT_EQ(507, gShown[0].number);
    EXPECT_EQ(ORG_TYPE_ANNIV, gShown[0].type);
    EXPECT_EQ(607, gShown[1].number);
    EXPECT_EQ(ORG_TYPE_TODO, gShown[1].type);
    EXPECT_EQ(7, gShown[1].index);
    for (const Shown& s : gShown) {
      EXPECT_EQ(2, s.count);
      EXPECT_EQ(2, s.nodeCount);
      EXPECT_EQ(Secs(2009, 5, 1, 8, 3, 0), s.alarmTime);
    }
    // Fired: nothing is armed until a confirmation or a write.
    EXPECT_EQ("none", Armed());
    EXPECT_EQ(0, ArmedInTimeManager());
  });
}

TEST(OrgAlarmArm, WritesAndDeletionsKeepTheAlarmOnTheEarliestRow) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    _OrgCreateTodoAlarmTimer(1, {2009, 5, 1, 8, 30, 0}, FALSE, 1);
    HAlarm first = _OrgGetAlarmState().hArmed;
    _OrgCreateTodoAlarmTimer(2, {2009, 5, 1, 8, 40, 0}, FALSE, 1);
    EXPECT_EQ("05-01 08:30", Armed());
    EXPECT_EQ(first, _OrgGetAlarmState().hArmed);
    _OrgCreateTodoAlarmTimer(3, {2009, 5, 1, 8, 20, 0}, FALSE, 1);
    EXPECT_EQ("05-01 08:20", Armed());
    EXPECT_EQ(1, ArmedInTimeManager());
    _OrgDeleteAlarmTimer(ORG_TYPE_TODO, 3);
    EXPECT_EQ("05-01 08:30", Armed());
    // The armed minute loses its only row: a later one takes over.
    _OrgDeleteAlarmTimer(ORG_TYPE_TODO, 1);
    _OrgCreateTodoAlarmTimer(4, {2009, 5, 1, 8, 50, 0}, FALSE, 1);
    EXPECT_EQ("05-01 08:40", Armed());
    _OrgDeleteAllAlarmTimers(ORG_TYPE_TODO);
    EXPECT_EQ("none", Armed());
    EXPECT_EQ(0, ArmedInTimeManager());
    // A reminder already due is not written; a row of the current minute
    // is never armed.
    EXPECT_EQ(-1, _OrgCreateTodoAlarmTimer(5, {2009, 5, 1, 8, 0, 0}, FALSE, 1));
    OrgSvcAlarmDB now{};
    now.alarmTime = {2009, 5, 1, 8, 0, 0};
    now.alarmType = ORG_SVC_ALARM_TYPE_TASK;
    now.alarmTypeIndex = 6;
    _OrgSvcAlarmDBAddAlarmEvent(&now);
    __OrgSetNextAlarm();
    EXPECT_EQ("none", Armed());
  });
}

TEST(OrgAlarmArm, ConfirmingMovesARepeatingReminderToItsNextOccurrence) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    OrgRegisterAlarmCallback(Display);
    OrgSch daily = DailySch({2009, 5, 1, 8, 10, 0}, 5);
    int d = OrgAddSchRecord(&daily);
    OrgSch once = DailySch({2009, 5, 1, 9, 0, 0}, 0);
    once.repeatTerm = ORG_REPEAT_NONE;
    int o = OrgAddSchRecord(&once);
    EXPECT_EQ("05-01 08:05", Armed());
    PassMinutes(6);
    ASSERT_EQ(1u, gShown.size());
    EXPECT_EQ(d, gShown[0].number);
    OrgAlarmInfo info = {gShown[0].type, gShown[0].index, gShown[0].alarmTime};
    EXPECT_EQ(1, OrgConfirmAlarm(&info));
    // The row moved to the same time tomorrow; the next row is armed.
    EXPECT_EQ("2009-05-02 08:05:00\n",
              Rows("select orgsvcalarm_alarmtime from OrgSvcAlarmTable where "
                   "orgsvcalarm_alarmtypendex = 0"));
    EXPECT_EQ("05-01 09:00", Armed());
    PassMinutes(55);
    ASSERT_EQ(2u, gShown.size());
    EXPECT_EQ(o, gShown[1].number);
    info = {gShown[1].type, gShown[1].index, gShown[1].alarmTime};
    OrgConfirmAlarm(&info);
    // The non-repeating row stays where it was; tomorrow's is armed.
    EXPECT_EQ("2009-05-01 09:00:00\n",
              Rows("select orgsvcalarm_alarmtime from OrgSvcAlarmTable where "
                   "orgsvcalarm_alarmtypendex = 1"));
    EXPECT_EQ("05-02 08:05", Armed());
  });
}

// A reminder already due writes no row and says so in its operation's
// own words; a schedule row written is followed by its own line.
TEST(OrgAlarmArm, ReminderAlreadyDueIsRefusedWithItsOperationsMessage) {
  const TmDate end = {2009, 12, 31};
  struct {
    const char* message;
    int (*create)(TmDateTime due, TmDate end);
  } cases[] = {
      {"_OrgCreateSchAlarmTimer: dueTime is already passed\n",
       [](TmDateTime d, TmDate e) {
         return _OrgCreateSchAlarmTimer(1, d, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN, e, 1,
                                        FALSE, FALSE, 0, 1);
       }},
      {"_OrgCreateImportantAlarmTimer: dueTime is already passed\n",
       [](TmDateTime d, TmDate e) {
         return _OrgCreateImportantAlarmTimer(1, d, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN, e, 1,
                                              FALSE, FALSE, 0, 1);
       }},
      {"_OrgCreatePrivateAlarmTimer: dueTime is already passed\n",
       [](TmDateTime d, TmDate e) {
         return _OrgCreatePrivateAlarmTimer(1, d, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN, e, 1,
                                            FALSE, FALSE, 0, 1);
       }},
      {"_OrgCreateAnnivAlarmTimer: dueTime is already passed!\n",
       [](TmDateTime d, TmDate) {
         return _OrgCreateAnnivAlarmTimer(1, d, FALSE, 0, ORG_ANNIV_TIME_UNIT_DAY, 1);
       }},
      {"_OrgCreateTodoAlarmTimer: dueTime is already passed!\n",
       [](TmDateTime d, TmDate) { return _OrgCreateTodoAlarmTimer(1, d, FALSE, 1); }},
  };
  RunOrg([&]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    ShowOrgLines();
    for (auto& c : cases) {
      capture::Reset();
      EXPECT_EQ(-1, c.create({2009, 5, 1, 7, 59, 0}, end)) << c.message;
      EXPECT_EQ(1, Lines(c.message, MID_ORGSVC)) << c.message;
    }
    EXPECT_EQ(0, _OrgSvcAlarmDBGetAlarmEventCount());
    EXPECT_EQ("none", Armed());
    capture::Reset();
    EXPECT_EQ(0, cases[0].create({2009, 5, 1, 8, 1, 0}, end));
    EXPECT_EQ(1, Lines("_OrgCreateSchAlarmTimer() \n", MID_ORGSVC));
    EXPECT_EQ("05-01 08:01", Armed());
  });
}

// A reminder in the hour the clocks skip at the start of summer time is
// moved to the time it names in UTC, and refused when that has passed.
TEST(OrgAlarmArm, ReminderInTheSkippedHourMovesToItsUtcTime) {
  RunOrg([]() {
    SetZone(0, 60);
    ShowOrgLines();
    const TmDate end = {2009, 12, 31};
    // 01:30 on 2009-03-29 does not exist: at 01:00 UTC the clocks go to
    // 02:00.
    const TmDateTime skipped = {2009, 3, 29, 1, 30, 0};
    SetLocalNow(2009, 3, 29, 0, 0, 0);
    EXPECT_EQ(0, _OrgCreateSchAlarmTimer(3, skipped, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN, end,
                                         1, FALSE, FALSE, 0, 1));
    EXPECT_EQ(1, Lines("dueTime is changed to UTC time.\n", MID_ORGSVC));
    EXPECT_EQ("2009-03-29 00:30:00\n", Rows("select orgsvcalarm_alarmtime from OrgSvcAlarmTable"));
    EXPECT_EQ("03-29 00:30", Armed());
    // At 00:40 the moved time has passed: no row.
    capture::Reset();
    SetLocalNow(2009, 3, 29, 0, 40, 0);
    EXPECT_EQ(-1, _OrgCreateImportantAlarmTimer(3, skipped, ORG_REPEAT_NONE, 0,
                                                ORG_SCH_TIME_UNIT_MIN, end, 1, FALSE, FALSE, 0, 1));
    EXPECT_EQ(
        1, Lines("_OrgCreateImportantAlarmTimer: dueTime is changed to UTC time.\n", MID_ORGSVC));
    EXPECT_EQ(1, Lines("_OrgCreateImportantAlarmTimer: dueTime is already passed!\n", MID_ORGSVC));
    EXPECT_EQ(1, _OrgSvcAlarmDBGetAlarmEventCount());
  });
}

// A reminder shown, then taken off its record before the confirmation:
// the confirmation only re-arms, and the removed reminder does not come
// back as a row of its own.
TEST(OrgAlarmArm, ConfirmingARecordWhoseReminderWasRemovedWritesNoRow) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    OrgRegisterAlarmCallback(Display);
    OrgSch daily = DailySch({2009, 5, 1, 8, 10, 0}, 5);
    int d = OrgAddSchRecord(&daily);
    TASK_ASSERT(ASSERT_GE(d, 0));
    PassMinutes(6);
    TASK_ASSERT(ASSERT_EQ(1u, gShown.size()));
    daily.index = d;
    daily.remindTick = -1;
    TASK_ASSERT(ASSERT_EQ(1, OrgUpdateSchRecord(d, &daily)));
    OrgAlarmInfo info = {gShown[0].type, gShown[0].index, gShown[0].alarmTime};
    EXPECT_EQ(1, OrgConfirmAlarm(&info));
    EXPECT_EQ(0, _OrgSvcAlarmDBGetAlarmEventCount());
    EXPECT_EQ("none", Armed());
  });
}

TEST(OrgAlarmArm, DeletingEveryKindsRowsLeavesNothingArmed) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    _OrgCreateTodoAlarmTimer(1, {2009, 5, 1, 8, 30, 0}, FALSE, 1);
    _OrgCreateAnnivAlarmTimer(1, {2009, 5, 2, 8, 30, 0}, FALSE, 0, ORG_ANNIV_TIME_UNIT_DAY, 1);
    TmDate end = {2009, 12, 31};
    _OrgCreateImportantAlarmTimer(1, {2009, 5, 3, 9, 0, 0}, ORG_REPEAT_NONE, 0,
                                  ORG_SCH_TIME_UNIT_MIN, end, 1, FALSE, FALSE, 0, 1);
    _OrgCreatePrivateAlarmTimer(1, {2009, 5, 3, 9, 0, 0}, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN,
                                end, 1, FALSE, FALSE, 0, 1);
    EXPECT_EQ(4, _OrgSvcAlarmDBGetAlarmEventCount());
    EXPECT_EQ(1, OrgDeleteAllEventAlarms());
    EXPECT_EQ(0, _OrgSvcAlarmDBGetAlarmEventCount());
    EXPECT_EQ("none", Armed());
    EXPECT_FALSE(_OrgGetAlarmState().bSkip);
  });
}

struct Tick {
  OrgSvcAlarmInitType state;
  int kind, position;
  bool operator==(const Tick& o) const {
    return state == o.state && kind == o.kind && position == o.position;
  }
};

// Runs the rebuild's timer ticks to their end, noting the state after each.
std::vector<Tick> RunRebuild(int restartAfter = -1) {
  std::vector<Tick> ticks;
  for (int n = 0; n < 100 && _OrgGetAlarmState().hInitTimer != -1; n++) {
    OsSleep(4);
    if (evplatform::DrainEvents() == 0) continue;
    const OrgAlarmState& s = _OrgGetAlarmState();
    ticks.push_back({s.initState, (int)s.initKind, s.initPosition});
    if ((int)ticks.size() == restartAfter) {
      EXPECT_TRUE(OrgInitAlarm());
    }
  }
  return ticks;
}

TEST(OrgAlarmArm, RebuildWritesEveryRowThirtyRecordsATick) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    for (int k = 0; k < 65; k++) {
      OrgSch r = DailySch({2009, 5, 1, 9, k % 60, 0}, 0);
      TASK_ASSERT(ASSERT_EQ(k, OrgAddSchRecord(&r)));
    }
    OrgImportant imp{};
    OrgInitalizeImportantBuffer(&imp);
    imp.startDateTime = {2009, 5, 2, 7, 0, 0};
    imp.endDateTime = {2009, 5, 2, 8, 0, 0};
    imp.remindTick = 0;
    for (int k = 0; k < 3; k++) TASK_ASSERT(ASSERT_EQ(k, OrgAddImportantRecord(&imp)));
    OrgAnniv quiet{};
    OrgInitalizeAnniversaryBuffer(&quiet);
    OrgAddAnnivRecord(&quiet);  // no reminder: no row
    Db2Query("delete from OrgSvcAlarmTable");
    Db2Commit();
    TASK_ASSERT(ASSERT_TRUE(OrgInitAlarm()));
    EXPECT_FALSE(_OrgSvcAlarmDBIsAlarmTableOpened());
    std::vector<Tick> ticks = RunRebuild();
    const std::vector<Tick> expected = {
        {ORG_SVCALARM_INIT_NEXT, 0, 0},  {ORG_SVCALARM_INIT_NEXT, 0, 30},
        {ORG_SVCALARM_INIT_NEXT, 0, 60}, {ORG_SVCALARM_INIT_NEXT, 1, 0},
        {ORG_SVCALARM_INIT_NEXT, 2, 0},  {ORG_SVCALARM_INIT_NEXT, 3, 0},
        {ORG_SVCALARM_INIT_NEXT, 4, 0},  {ORG_SVCALARM_INIT_FINAL, 5, 0},
        {ORG_SVCALARM_INIT_FINAL, 5, 0}};
    EXPECT_EQ(expected.size(), ticks.size());
    EXPECT_TRUE(ticks == expected);
    EXPECT_EQ("0|65\n3|3\n",
              Rows("select orgsvcalarm_alarmtype, count(*) from OrgSvcAlarmTable group by 1"));
    EXPECT_EQ("67\n", Rows("select max(orgsvcalarm_index) from OrgSvcAlarmTable"));
    EXPECT_EQ("05-01 09:00", Armed());
    EXPECT_EQ(-1, _OrgGetAlarmState().hInitTimer);
  });
}

TEST(OrgAlarmArm, RebuildStartedAgainWhileRunningStartsOver) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    for (int k = 0; k < 40; k++) {
      OrgSch r = DailySch({2009, 5, 1, 9, k, 0}, 0);
      OrgAddSchRecord(&r);
    }
    ShowOrgLines();
    TASK_ASSERT(ASSERT_TRUE(OrgInitAlarm()));
    std::vector<Tick> ticks = RunRebuild(2);
    EXPECT_EQ(1, Lines("OrgInitAlarm: already start ghOrgSvcAlarmInitTimer", MID_ORGSVC));
    TASK_ASSERT(ASSERT_GE(ticks.size(), 3u));
    // After the restart the walk begins again with the first kind.
    EXPECT_TRUE((ticks[2] == Tick{ORG_SVCALARM_INIT_NEXT, 0, 0}));
    EXPECT_EQ("40\n", Rows("select count(*) from OrgSvcAlarmTable"));
    EXPECT_EQ("39\n", Rows("select max(orgsvcalarm_index) from OrgSvcAlarmTable"));
  });
}

TEST(OrgAlarmArm, ServiceTableReachesTheAlarmOperations) {
  RunOrg([]() {
    TASK_ASSERT(ASSERT_TRUE(OrgSvcDispatch(DLL_CREATE, 0, 0, nullptr)));
    auto reg = reinterpret_cast<BOOL (*)(OrgAlarmCallback)>(
        OrgSvcGetSlot(ORG_SLOT_OrgRegisterAlarmCallback));
    EXPECT_TRUE(reg(Display));
    auto isReg = reinterpret_cast<BOOL (*)()>(OrgSvcGetSlot(ORG_SLOT_OrgIsAlarmRegistered));
    EXPECT_FALSE(isReg());
    auto active = reinterpret_cast<int (*)()>(OrgSvcGetSlot(ORG_SLOT_OrgGetActiveAlarmCount));
    EXPECT_EQ(0, active());
    EXPECT_EQ(reinterpret_cast<OrgSvcFn>(&OrgGetAlarmEventNodeCount),
              OrgSvcGetSlot(ORG_SLOT_OrgGetAlarmEventNodeCount));
    // Every slot but the two empty ones is filled.
    for (int n = 0; n < ORG_SVC_SLOT_COUNT; n++)
      if (n != ORG_SLOT_EMPTY77 && n != ORG_SLOT_EMPTY95) {
        EXPECT_NE(nullptr, OrgSvcGetSlot(n)) << n;
      }
  });
}

}  // namespace
