// Tests of the organizer's alarm table and of the reminder computation:
// the upsert by owner and the lowest free key, the next alarm after the
// current minute, the rows of one minute in the order of their writes,
// the table's absence after a drop; then the reminder of every repeat rule
// against a fixed "now", and the validity checks.
#include <climits>
#include <string>
#include <vector>

#include "OrgAlarm.h"
#include "OrgTestEnv.h"

namespace {

using namespace orgtest;

// Builds an unsaved alarm row. The owner is the pair of type and number, and the table upserts by
// that pair, so owner 4 of one type and owner 4 of another are two rows. The index of -1 is only a
// placeholder: the add call writes the key it chose back into the struct, which the tests then
// read. Fields not set here stay zero, among them the missed count.
OrgSvcAlarmDB Row(OrgSvcAlarmType type, int owner, TmDateTime at) {
  OrgSvcAlarmDB r{};
  r.index = -1;
  r.alarmTime = at;
  r.alarmType = type;
  r.alarmTypeIndex = owner;
  r.alarmStatus = ORG_SVC_ALARM_STATUS_WAIT;
  return r;
}

// Walks one row through insert, status change and second add. The tests compare raw query output,
// so the stored form itself is pinned down, and not only what the read functions make of it.
TEST(OrgAlarmTable, UpsertByOwnerKeepsTheKeyAndResetsTheStatus) {
  RunOrg([]() {
    // The 33 seconds are there to be dropped: the row is expected back as 09:00:00, since alarms
    // are kept to the minute.
    OrgSvcAlarmDB a = Row(ORG_SVC_ALARM_TYPE_SCH, 4, {2009, 5, 2, 9, 0, 33});
    EXPECT_EQ(1, _OrgSvcAlarmDBAddAlarmEvent(&a));
    EXPECT_EQ(0, a.index);
    // Same owner number 4, other type: this has to become a second row with key 1 instead of
    // overwriting the first.
    OrgSvcAlarmDB b = Row(ORG_SVC_ALARM_TYPE_ANNIV, 4, {2009, 5, 3, 9, 0, 0});
    EXPECT_EQ(1, _OrgSvcAlarmDBAddAlarmEvent(&b));
    EXPECT_EQ(1, b.index);
    // Gives the row a state that differs from a fresh one (status 2 and a missed count of 3 in the
    // query below). Without it the reset by the second add would not show.
    a.alarmStatus = ORG_SVC_ALARM_STATUS_MISSED;
    a.iAlarmMissedCount = 3;
    EXPECT_EQ(1, _OrgSvcAlarmDBUpdateAlarmEvent(&a));
    EXPECT_EQ("0|2009-05-02 09:00:00|0|4|2|3|0\n",
              Rows("select orgsvcalarm_index, orgsvcalarm_alarmtime, orgsvcalarm_alarmtype, "
                   "orgsvcalarm_alarmtypendex, orgsvcalarm_status, orgsvcalarm_missed, "
                   "orgsvcalarm_drm from OrgSvcAlarmTable where orgsvcalarm_index = 0"));
    // The same owner again: its row, rewritten in place.
    OrgSvcAlarmDB again = Row(ORG_SVC_ALARM_TYPE_SCH, 4, {2009, 5, 9, 7, 30, 0});
    // The struct comes in with index -1, yet the row is found by its owner: it keeps key 0, takes
    // the new time, and status and missed count return to 0. The anniversary's row must not move.
    EXPECT_EQ(1, _OrgSvcAlarmDBAddAlarmEvent(&again));
    EXPECT_EQ(0, again.index);
    EXPECT_EQ("0|2009-05-09 07:30:00|0|0\n1|2009-05-03 09:00:00|0|0\n",
              Rows("select orgsvcalarm_index, orgsvcalarm_alarmtime, orgsvcalarm_status, "
                   "orgsvcalarm_missed from OrgSvcAlarmTable order by 1"));
    // The lookup returns the row's key, so 0 means "found at key 0" and -1 means absent. A caller
    // that takes the result as a boolean would read both wrongly.
    EXPECT_EQ(0, __OrgSvcAlarmDBIsAdded(ORG_SVC_ALARM_TYPE_SCH, 4));
    EXPECT_EQ(-1, __OrgSvcAlarmDBIsAdded(ORG_SVC_ALARM_TYPE_TASK, 4));
    EXPECT_EQ(2, _OrgSvcAlarmDBGetAlarmEventCount());
  });
}

// Keys freed by a delete are used again before the table grows, so a key does not tell how old its
// row is.
TEST(OrgAlarmTable, NewRowsTakeTheLowestFreeKey) {
  RunOrg([]() {
    // With no row written yet the search still answers, with key 0.
    EXPECT_EQ(0, __OrgSvcAlarmDBGetEmptyAlarmRecordIndex());
    for (int owner = 0; owner < 4; owner++) {
      OrgSvcAlarmDB r = Row(ORG_SVC_ALARM_TYPE_SCH, owner, {2009, 6, 1, 9, owner, 0});
      _OrgSvcAlarmDBAddAlarmEvent(&r);
    }
    EXPECT_EQ(4, __OrgSvcAlarmDBGetEmptyAlarmRecordIndex());
    // Owners 0 to 3 were added in turn and so sit at keys 0 to 3. Deleting owner 2 leaves a gap at
    // key 2, which is then offered instead of 4.
    EXPECT_TRUE(_OrgSvcAlarmDBDeleteAlarmEventByTypeIndex(ORG_SVC_ALARM_TYPE_SCH, 2));
    EXPECT_EQ(2, __OrgSvcAlarmDBGetEmptyAlarmRecordIndex());
    OrgSvcAlarmDB r = Row(ORG_SVC_ALARM_TYPE_TASK, 9, {2009, 6, 2, 9, 0, 0});
    _OrgSvcAlarmDBAddAlarmEvent(&r);
    EXPECT_EQ(2, r.index);
    // Removes keys 0, 1 and 3 in one call. The task's row at key 2 stays although it lies among
    // the deleted ones, so the delete goes by type and not by a range of keys.
    EXPECT_TRUE(_OrgSvcAlarmDBDeleteAllAlarmEventByAlarmType(ORG_SVC_ALARM_TYPE_SCH));
    EXPECT_EQ("2\n", Rows("select orgsvcalarm_index from OrgSvcAlarmTable"));
  });
}

TEST(OrgAlarmTable, NextAlarmLiesAfterTheCurrentMinute) {
  RunOrg([]() {
    // The clock stands at 10:05:30, inside the minute of the first row. That row at 10:05 does not
    // count as a next alarm, so the search still fails with one row in the table.
    SetLocalNow(2009, 5, 1, 10, 5, 30);
    TmDateTime next{};
    EXPECT_FALSE(_OrgSvcAlarmDBGetNextAlarmTime(&next));  // no table yet
    OrgSvcAlarmDB now = Row(ORG_SVC_ALARM_TYPE_SCH, 1, {2009, 5, 1, 10, 5, 0});
    _OrgSvcAlarmDBAddAlarmEvent(&now);
    EXPECT_FALSE(_OrgSvcAlarmDBGetNextAlarmTime(&next));
    OrgSvcAlarmDB later = Row(ORG_SVC_ALARM_TYPE_SCH, 2, {2009, 5, 1, 10, 6, 0});
    _OrgSvcAlarmDBAddAlarmEvent(&later);
    // A second candidate, so that the search has to pick the nearest: 10:06 today and not 24
    // December.
    OrgSvcAlarmDB muchLater = Row(ORG_SVC_ALARM_TYPE_SCH, 3, {2009, 12, 24, 8, 0, 0});
    _OrgSvcAlarmDBAddAlarmEvent(&muchLater);
    EXPECT_TRUE(_OrgSvcAlarmDBGetNextAlarmTime(&next));
    EXPECT_EQ(
        (std::vector<int>{2009, 5, 1, 10, 6, 0}),
        (std::vector<int>{next.year, next.month, next.day, next.hour, next.minute, next.second}));
  });
}

// Several alarms can fall due in one minute. They are read one by one through an offset, and the
// offset follows the time of writing, not the key.
TEST(OrgAlarmTable, RowsOfOneMinuteInTheOrderOfTheirWrites) {
  RunOrg([]() {
    TmDateTime at = {2009, 5, 2, 9, 0, 0};
    OrgSvcAlarmDB a = Row(ORG_SVC_ALARM_TYPE_TASK, 1, at);
    OrgSvcAlarmDB b = Row(ORG_SVC_ALARM_TYPE_ANNIV, 2, at);
    OrgSvcAlarmDB other = Row(ORG_SVC_ALARM_TYPE_SCH, 3, {2009, 5, 2, 9, 1, 0});
    _OrgSvcAlarmDBAddAlarmEvent(&a);
    // Puts the two writes into different minutes, so that their order does not hang on a tie
    // between equal write times.
    PassMinutes(1);
    _OrgSvcAlarmDBAddAlarmEvent(&b);
    _OrgSvcAlarmDBAddAlarmEvent(&other);
    PassMinutes(1);
    // Rewriting the first makes it the later one.
    _OrgSvcAlarmDBAddAlarmEvent(&a);
    // The count ignores seconds in its argument: 09:00:45 finds both rows of 09:00 and leaves out
    // the one at 09:01.
    TmDateTime withSeconds = {2009, 5, 2, 9, 0, 45};
    EXPECT_EQ(2, _OrgSvcAlarmDBGetCountAlarmTime(&withSeconds));
    OrgSvcAlarmDB got{};
    // The task was written first and then rewritten two minutes after its first write, so the
    // anniversary is now at offset 0 and the task at offset 1. By key the order would be the other
    // way round. Offset 2 is past the last row and gives FALSE, which is how a reading loop can
    // end.
    EXPECT_TRUE(_OrgSvcAlarmDBReadAlarmEventByAlarmTime(at, &got, 0));
    EXPECT_EQ(ORG_SVC_ALARM_TYPE_ANNIV, got.alarmType);
    EXPECT_EQ(2, got.alarmTypeIndex);
    EXPECT_TRUE(_OrgSvcAlarmDBReadAlarmEventByAlarmTime(at, &got, 1));
    EXPECT_EQ(ORG_SVC_ALARM_TYPE_TASK, got.alarmType);
    EXPECT_EQ(9, got.alarmTime.hour);
    EXPECT_FALSE(_OrgSvcAlarmDBReadAlarmEventByAlarmTime(at, &got, 2));
    // The two calls below break one precondition each. The expected reports have to be registered
    // before the calls that raise them; the functions then still return FALSE.
    capture::ExpectReports(ASSERTION_REQUIRE, "nOffset >= 0");
    capture::ExpectReports(ASSERTION_REQUIRE, "pOrgalarm != NULL");
    EXPECT_FALSE(_OrgSvcAlarmDBReadAlarmEventByAlarmTime(at, &got, -1));
    EXPECT_FALSE(_OrgSvcAlarmDBReadAlarmEventByAlarmTime(at, nullptr, 0));
  });
}

// A dropped table differs from an empty one: the count is -1 and not 0, and deletes and reads
// answer FALSE. None of these may create the table as a side effect, which the second opened check
// after them proves.
TEST(OrgAlarmTable, AfterADropOnlyAWriteBringsTheTableBack) {
  RunOrg([]() {
    OrgSvcAlarmDB a = Row(ORG_SVC_ALARM_TYPE_SCH, 1, {2009, 5, 2, 9, 0, 0});
    _OrgSvcAlarmDBAddAlarmEvent(&a);
    EXPECT_TRUE(_OrgSvcAlarmDBClosedAlarmTable());
    TmDateTime at = a.alarmTime;
    OrgSvcAlarmDB got{};
    EXPECT_FALSE(_OrgSvcAlarmDBIsAlarmTableOpened());
    EXPECT_EQ(-1, _OrgSvcAlarmDBGetCountAlarmTime(&at));
    EXPECT_FALSE(_OrgSvcAlarmDBDeleteAlarmEventByTypeIndex(ORG_SVC_ALARM_TYPE_SCH, 1));
    EXPECT_FALSE(_OrgSvcAlarmDBDeleteAllAlarmEventByAlarmType(ORG_SVC_ALARM_TYPE_SCH));
    EXPECT_FALSE(_OrgSvcAlarmDBReadAlarmEventByAlarmTime(at, &got, 0));
    EXPECT_FALSE(_OrgSvcAlarmDBIsAlarmTableOpened());
    // The rebuild's inserts are numbered from 0 again.
    OrgSvcAlarmDB r1 = Row(ORG_SVC_ALARM_TYPE_SCH, 5, at), r2 = Row(ORG_SVC_ALARM_TYPE_SCH, 6, at);
    // The insert used for a rebuild creates the table itself and hands out keys from 0, so owners
    // 5 and 6 land at keys 0 and 1.
    EXPECT_EQ(1, _OrgSvcAlarmDBAddAlarmEvent_Init(&r1));
    EXPECT_EQ(1, _OrgSvcAlarmDBAddAlarmEvent_Init(&r2));
    EXPECT_EQ("0|5\n1|6\n", Rows("select orgsvcalarm_index, orgsvcalarm_alarmtypendex from "
                                 "OrgSvcAlarmTable order by 1"));
    EXPECT_EQ(2, _OrgSvcAlarmDBGetCountAlarmTime(&at));
  });
}

// ---- Reminder computation ------------------------------------------------------------------

struct Event {
  // The fields stand in the order of the arguments of __OrgComputeSchAlarmTime, and the case table
  // fills them by position. Reordering them would silently shift values between the integer
  // fields.
  TmDateTime start;
  OrgRepeatTerm term;
  // How many units before the start the reminder comes; 0 means at the start itself.
  int tick;
  OrgSchRemindTickUnit unit;
  // Last day of the repetition. An occurrence after it gives no valid reminder.
  TmDate end;
  // Step in periods of the rule: 3 with a daily rule means every third day. The yearly rule
  // ignores it.
  int interval;
  // For monthly rules: TRUE keeps the day of the month, such as the 10th, FALSE keeps the
  // weekday's place in the month, such as the second Tuesday.
  BOOL byDate;
  BOOL exceptWeekends;
  // Weekday bits for weekly rules, with one more bit, ORG_REPEAT_START_SUN, that lets weeks begin
  // on Sunday; without it they begin on Monday.
  int mask;
};

// A single event: no repetition, an end at the last supported day so that the end never decides
// the result, and neutral values for the rest.
Event Once(TmDateTime start, int tick, OrgSchRemindTickUnit unit) {
  return {start, ORG_REPEAT_NONE, tick, unit, {2030, 12, 31}, 1, FALSE, FALSE, 0};
}

// One computation: with the clock at now, the event must give ok, and due if ok is TRUE. Cases
// that expect FALSE leave due empty, as it is not compared.
struct ComputeCase {
  const char* name;
  TmDateTime now;
  Event e;
  BOOL ok;
  TmDateTime due;
};

// Formats to the minute and leaves out the seconds, so comparisons made through this text do not
// see a difference in seconds.
std::string Text(const TmDateTime& d) {
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, d.hour, d.minute);
  return b;
}

// Each case sets its own clock, since the result is the first reminder after "now" and not a
// property of the event alone. The expected dates can be followed on a calendar of 2009, where 1
// May is a Friday.
TEST(OrgAlarmCompute, EventRemindersByRepeatRule) {
  constexpr int MON = ORG_REPEAT_TYPE_MON, TUE = ORG_REPEAT_TYPE_TUE, WED = ORG_REPEAT_TYPE_WED,
                SUN = ORG_REPEAT_TYPE_SUN, START_SUN = ORG_REPEAT_START_SUN;
  // The two cases from Sunday 3 May with an interval of 2 differ only in where the week starts.
  // With weeks from Sunday, Tuesday 5 May is in the same week and counts. With weeks from Monday,
  // 3 May closes its week, the next one is skipped, and Tuesday 12 May is the first hit. A monthly
  // 31st in February runs on to 3 March, whereas a start of 30 February is refused outright.
  const ComputeCase cases[] = {
      {"ten minutes before",
       {2009, 5, 1, 8, 0, 0},
       Once({2009, 5, 4, 8, 5, 0}, 10, ORG_SCH_TIME_UNIT_MIN),
       TRUE,
       {2009, 5, 4, 7, 55, 0}},
      {"a month of 28 days before",
       {2009, 5, 1, 8, 0, 0},
       Once({2010, 3, 31, 9, 0, 0}, 1, ORG_SCH_TIME_UNIT_MONTH),
       TRUE,
       {2010, 3, 3, 9, 0, 0}},
      {"two hours before, over midnight",
       {2009, 5, 1, 8, 0, 0},
       Once({2009, 5, 4, 1, 0, 0}, 2, ORG_SCH_TIME_UNIT_HOUR),
       TRUE,
       {2009, 5, 3, 23, 0, 0}},
      {"daily skipping the weekend",
       {2009, 5, 1, 10, 0, 0},
       {{2009, 4, 27, 9, 0, 0},
        ORG_REPEAT_EVERY_DAY,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2009, 12, 31},
        1,
        FALSE,
        TRUE,
        0},
       TRUE,
       {2009, 5, 4, 9, 0, 0}},
      {"daily every third day",
       {2009, 5, 1, 10, 0, 0},
       {{2009, 4, 27, 9, 0, 0},
        ORG_REPEAT_EVERY_DAY,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2009, 12, 31},
        3,
        FALSE,
        FALSE,
        0},
       TRUE,
       {2009, 5, 3, 9, 0, 0}},
      {"weekly Mon+Wed a day before: Sunday",
       {2009, 5, 1, 8, 0, 0},
       {{2009, 5, 4, 9, 0, 0},
        ORG_REPEAT_EVERY_WEEK,
        1,
        ORG_SCH_TIME_UNIT_DAY,
        {2009, 12, 31},
        1,
        FALSE,
        FALSE,
        MON | WED},
       TRUE,
       {2009, 5, 3, 9, 0, 0}},
      {"weekly Mon+Wed a day before: Tuesday",
       {2009, 5, 3, 10, 0, 0},
       {{2009, 5, 4, 9, 0, 0},
        ORG_REPEAT_EVERY_WEEK,
        1,
        ORG_SCH_TIME_UNIT_DAY,
        {2009, 12, 31},
        1,
        FALSE,
        FALSE,
        MON | WED},
       TRUE,
       {2009, 5, 5, 9, 0, 0}},
      {"weekly from Sunday, weeks from Sunday, every second week",
       {2009, 5, 4, 10, 0, 0},
       {{2009, 5, 3, 9, 0, 0},
        ORG_REPEAT_EVERY_WEEK,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2009, 12, 31},
        2,
        FALSE,
        FALSE,
        SUN | TUE | START_SUN},
       TRUE,
       {2009, 5, 5, 9, 0, 0}},
      {"weekly from Sunday, weeks from Monday, every second week",
       {2009, 5, 4, 10, 0, 0},
       {{2009, 5, 3, 9, 0, 0},
        ORG_REPEAT_EVERY_WEEK,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2009, 12, 31},
        2,
        FALSE,
        FALSE,
        SUN | TUE},
       TRUE,
       {2009, 5, 12, 9, 0, 0}},
      {"weekly from Sunday, weeks from Monday, every week",
       {2009, 5, 4, 10, 0, 0},
       {{2009, 5, 3, 9, 0, 0},
        ORG_REPEAT_EVERY_WEEK,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2009, 12, 31},
        1,
        FALSE,
        FALSE,
        SUN | TUE},
       TRUE,
       {2009, 5, 5, 9, 0, 0}},
      {"weekly on Monday 00:30, an hour before",
       {2009, 5, 1, 8, 0, 0},
       {{2009, 5, 4, 0, 30, 0},
        ORG_REPEAT_EVERY_WEEK,
        1,
        ORG_SCH_TIME_UNIT_HOUR,
        {2009, 12, 31},
        1,
        FALSE,
        FALSE,
        MON},
       TRUE,
       {2009, 5, 3, 23, 30, 0}},
      {"monthly on the second Tuesday",
       {2009, 5, 13, 8, 0, 0},
       {{2009, 5, 12, 9, 0, 0},
        ORG_REPEAT_EVERY_MONTH,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2009, 12, 31},
        1,
        FALSE,
        FALSE,
        0},
       TRUE,
       {2009, 6, 9, 9, 0, 0}},
      {"monthly on the 31st counts on past February",
       {2009, 2, 1, 8, 0, 0},
       {{2009, 1, 31, 9, 0, 0},
        ORG_REPEAT_EVERY_MONTH,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2009, 12, 31},
        1,
        TRUE,
        FALSE,
        0},
       TRUE,
       {2009, 3, 3, 9, 0, 0}},
      {"monthly from December every twelve months",
       {2009, 5, 1, 8, 0, 0},
       {{2008, 12, 10, 9, 0, 0},
        ORG_REPEAT_EVERY_MONTH,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2010, 12, 31},
        12,
        TRUE,
        FALSE,
        0},
       TRUE,
       {2009, 12, 10, 9, 0, 0}},
      {"yearly, this year's date still to come",
       {2009, 5, 1, 8, 0, 0},
       {{2005, 6, 1, 9, 0, 0},
        ORG_REPEAT_EVERY_YEAR,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2030, 12, 31},
        1,
        FALSE,
        FALSE,
        0},
       TRUE,
       {2009, 6, 1, 9, 0, 0}},
      {"yearly, this year's date passed",
       {2009, 5, 1, 8, 0, 0},
       {{2005, 3, 1, 9, 0, 0},
        ORG_REPEAT_EVERY_YEAR,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2030, 12, 31},
        1,
        FALSE,
        FALSE,
        0},
       TRUE,
       {2010, 3, 1, 9, 0, 0}},
      {"yearly in 2030 is not moved",
       {2030, 5, 1, 8, 0, 0},
       {{2005, 3, 1, 9, 0, 0},
        ORG_REPEAT_EVERY_YEAR,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2030, 12, 31},
        1,
        FALSE,
        FALSE,
        0},
       TRUE,
       {2030, 3, 1, 9, 0, 0}},
      {"monthly into 2031",
       {2030, 12, 20, 8, 0, 0},
       {{2030, 12, 15, 9, 0, 0},
        ORG_REPEAT_EVERY_MONTH,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2030, 12, 31},
        1,
        TRUE,
        FALSE,
        0},
       FALSE,
       {}},
      {"daily into 2031",
       {2030, 12, 31, 0, 0, 0},
       {{2030, 12, 30, 23, 30, 0},
        ORG_REPEAT_EVERY_DAY,
        0,
        ORG_SCH_TIME_UNIT_MIN,
        {2030, 12, 31},
        2,
        FALSE,
        FALSE,
        0},
       FALSE,
       {}},
      {"an invalid start",
       {2009, 5, 1, 8, 0, 0},
       Once({2009, 2, 30, 9, 0, 0}, 0, ORG_SCH_TIME_UNIT_MIN),
       FALSE,
       {}},
  };
  // Rules whose interval does not step forward (a damaged row's) give no
  // reminder instead of a search without end; a yearly rule does not use it.
  std::vector<ComputeCase> steps;
  // Three rules, three intervals and both values of byDate make 18 cases. The start in January
  // lies before "now", so the search would have to step to get anywhere. INT_MIN is included
  // because its negation does not fit an int.
  for (OrgRepeatTerm term : {ORG_REPEAT_EVERY_DAY, ORG_REPEAT_EVERY_WEEK, ORG_REPEAT_EVERY_MONTH})
    for (int interval : {0, -1, INT_MIN})
      for (BOOL byDate : {FALSE, TRUE})
        steps.push_back({"an interval that does not step",
                         {2009, 5, 1, 8, 0, 0},
                         {{2009, 1, 5, 9, 0, 0},
                          term,
                          0,
                          ORG_SCH_TIME_UNIT_MIN,
                          {2010, 12, 31},
                          interval,
                          byDate,
                          FALSE,
                          MON},
                         FALSE,
                         {}});
  // The start of 5 June 2008 has passed, and even with an interval of 0 the rule moves on to 5
  // June 2009.
  steps.push_back({"yearly, whatever the interval",
                   {2009, 5, 1, 8, 0, 0},
                   {{2008, 6, 5, 9, 0, 0},
                    ORG_REPEAT_EVERY_YEAR,
                    0,
                    ORG_SCH_TIME_UNIT_MIN,
                    {2010, 12, 31},
                    0,
                    FALSE,
                    FALSE,
                    0},
                   TRUE,
                   {2009, 6, 5, 9, 0, 0}});
  // Joins both lists, so that the fixed cases and the generated ones go through the same loop.
  std::vector<ComputeCase> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), steps.begin(), steps.end());
  RunOrg([&]() {
    for (const ComputeCase& c : all) {
      // Has to come before the computation, which measures against the current time; otherwise a
      // case would run under the clock of the one before it.
      SetLocalNow(c.now.year, c.now.month, c.now.day, c.now.hour, c.now.minute);
      UINT32 due = 0, last = 0;
      const Event& e = c.e;
      BOOL ok = __OrgComputeSchAlarmTime(e.start, e.term, e.tick, e.unit, e.end, e.interval,
                                         e.byDate, e.exceptWeekends, e.mask, &due, &last);
      EXPECT_EQ(c.ok, ok) << c.name;
      // Times are compared only if a reminder was both expected and given. A wrong refusal has
      // already been reported by the check above, and due would hold nothing to compare.
      if (ok && c.ok) {
        EXPECT_EQ(Text(c.due), Text(OrgDateTimeOf(due))) << c.name;
      }
    }
  });
}

// 1 January 2000 is 3,155,673,600 seconds after 1900, which as a signed 32-bit number would be
// -1,139,293,696 and so less than the 1,893,369,600 of 1960. Unsigned, the 32 bits last into 2036
// and so cover the limit of 2030.
TEST(OrgAlarmCompute, DateTimesCompareAsUnsignedSeconds) {
  RunOrg([]() {
    // 2000 lies past 2^31 seconds since 1900: a signed comparison would put
    // it before 1960.
    struct {
      TmDateTime a, b;
      BOOL greater, equal;
    } cases[] = {
        {{2000, 1, 1, 0, 0, 0}, {1960, 1, 1, 0, 0, 0}, TRUE, FALSE},
        {{1960, 1, 1, 0, 0, 0}, {2000, 1, 1, 0, 0, 0}, FALSE, FALSE},
        {{2030, 12, 31, 23, 59, 0}, {2030, 12, 31, 23, 58, 59}, TRUE, FALSE},
        {{2009, 5, 1, 9, 0, 0}, {2009, 5, 1, 9, 0, 0}, FALSE, TRUE},
        // The same instant written with the day counted on past the month.
        {{2009, 4, 31, 9, 0, 0}, {2009, 5, 1, 9, 0, 0}, FALSE, TRUE},
    };
    // Both comparisons run on each pair, so an equal pair must also fail "greater than". 31 April
    // equals 1 May because the dates are turned into seconds before they are compared, not matched
    // field by field.
    for (auto& c : cases) {
      EXPECT_EQ(c.greater, __OrgDateTimeGreaterThan(c.a, c.b)) << Text(c.a) << " > " << Text(c.b);
      EXPECT_EQ(c.equal, __OrgdateTimeEqual(c.a, c.b)) << Text(c.a) << " = " << Text(c.b);
    }
  });
}

// The validity checks ask whether the computed reminder is still to come, so it is the reminder
// and not the event that must lie after "now".
TEST(OrgAlarmCompute, ValidityOfEventAnniversaryAndTaskReminders) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    TmDate end = {2030, 12, 31};
    // The reminder is due at 08:50, after 08:00.
    EXPECT_TRUE(OrgIsValidSchAlarmTimer({2009, 5, 1, 9, 0, 0}, ORG_REPEAT_NONE, 10,
                                        ORG_SCH_TIME_UNIT_MIN, end, 1, FALSE, FALSE, 0));
    // The event at 08:05 is still ahead, but its reminder would have been due at 07:55, so it is
    // refused.
    EXPECT_FALSE(OrgIsValidSchAlarmTimer({2009, 5, 1, 8, 5, 0}, ORG_REPEAT_NONE, 10,
                                         ORG_SCH_TIME_UNIT_MIN, end, 1, FALSE, FALSE, 0));
    // Beyond the repetition's end: a daily series that ended yesterday.
    EXPECT_FALSE(OrgIsValidImportantAlarmTimer({2009, 4, 1, 9, 0, 0}, ORG_REPEAT_EVERY_DAY, 0,
                                               ORG_SCH_TIME_UNIT_MIN, {2009, 4, 30}, 1, FALSE,
                                               FALSE, 0));
    // The series began a month ago and still runs: its next occurrence, today at 09:00, makes it
    // valid although its start has passed.
    EXPECT_TRUE(OrgIsValidPrivateAlarmTimer({2009, 4, 1, 9, 0, 0}, ORG_REPEAT_EVERY_DAY, 0,
                                            ORG_SCH_TIME_UNIT_MIN, {2009, 5, 30}, 1, FALSE, FALSE,
                                            0));
    // An anniversary every year moves on; a task does not.
    UINT32 due = 0;
    // One day before 14 March is 13 March. That has passed on 1 May 2009, so the reminder rolls to
    // 2010.
    EXPECT_TRUE(
        __OrgComputeAnnivAlarmTime({1975, 3, 14, 9, 0, 0}, TRUE, 1, ORG_ANNIV_TIME_UNIT_DAY, &due));
    EXPECT_EQ("2010-03-13 09:00", Text(OrgDateTimeOf(due)));
    // Two weeks before 14 June is 31 May, which is still to come, so the reminder stays in 2009.
    EXPECT_TRUE(__OrgComputeAnnivAlarmTime({1975, 6, 14, 9, 0, 0}, TRUE, 2,
                                           ORG_ANNIV_TIME_UNIT_WEEK, &due));
    EXPECT_EQ("2009-05-31 09:00", Text(OrgDateTimeOf(due)));
    EXPECT_TRUE(
        OrgIsValidAnnivAlarmTimer({1975, 3, 14, 9, 0, 0}, TRUE, 1, ORG_ANNIV_TIME_UNIT_DAY));
    // Without the yearly repetition the reminder stays in 1975 and has long passed.
    EXPECT_FALSE(
        OrgIsValidAnnivAlarmTimer({1975, 3, 14, 9, 0, 0}, FALSE, 1, ORG_ANNIV_TIME_UNIT_DAY));
    EXPECT_TRUE(OrgIsValidTodoAlarmTimer({2009, 5, 1, 8, 1, 0}, FALSE));
    EXPECT_FALSE(OrgIsValidTodoAlarmTimer({2009, 4, 30, 8, 1, 0}, FALSE));
    // In June 2030 the next 14 March falls in 2031, past the supported range, so the computation
    // fails instead of returning a date.
    SetLocalNow(2030, 6, 1, 8, 0, 0);
    EXPECT_FALSE(
        __OrgComputeAnnivAlarmTime({1975, 3, 14, 9, 0, 0}, TRUE, 0, ORG_ANNIV_TIME_UNIT_DAY, &due));
  });
}

// Each refusal of a validity check names its own check; a reminder past
// 2030 names its computation.
TEST(OrgAlarmCompute, RefusedRemindersAreTracedUnderTheirOwnNames) {
  // The checks take different parameters. Lambdas without captures bring them to one function
  // pointer type, so one loop can run them all; those without an end date ignore the second
  // argument.
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    ShowOrgLines();
    // One hour before "now". With no repetition and a tick of 0 the reminder is this very time, so
    // each check refuses it for the same reason.
    const TmDateTime passed = {2009, 5, 1, 7, 0, 0};
    const TmDate end = {2030, 12, 31};
    struct Case {
      const char* line;
      BOOL (*check)(TmDateTime, TmDate);
    } cases[] = {
        {"OrgIsValidSchAlarmTimer: dueTime is already passed\n",
         [](TmDateTime d, TmDate e) {
           return OrgIsValidSchAlarmTimer(d, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN, e, 1, FALSE,
                                          FALSE, 0);
         }},
        {"OrgIsValidImportantAlarmTimer: dueTime is already passed\n",
         [](TmDateTime d, TmDate e) {
           return OrgIsValidImportantAlarmTimer(d, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN, e, 1,
                                                FALSE, FALSE, 0);
         }},
        {"OrgIsValidPrivateAlarmTimer: dueTime is already passed\n",
         [](TmDateTime d, TmDate e) {
           return OrgIsValidPrivateAlarmTimer(d, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN, e, 1,
                                              FALSE, FALSE, 0);
         }},
        {"OrgIsValidAnnivAlarmTimer: dueTime is already passed\n",
         [](TmDateTime d, TmDate) {
           return OrgIsValidAnnivAlarmTimer(d, FALSE, 0, ORG_ANNIV_TIME_UNIT_DAY);
         }},
        {"OrgIsValidTodoAlarmTimer: dueTime is already passed\n",
         [](TmDateTime d, TmDate) { return OrgIsValidTodoAlarmTimer(d, FALSE); }},
    };
    for (const Case& c : cases) {
      // Cleared before each check, so that the single line counted afterwards comes from this
      // check.
      capture::Reset();
      EXPECT_FALSE(c.check(passed, end)) << c.line;
      EXPECT_EQ(1, Lines(c.line, MID_ORGSVC)) << c.line;
    }
    capture::Reset();
    UINT32 due = 0;
    // The first minute of 2031 lies in the future and is still refused: the limit applies to
    // single reminders as well as to rolled ones.
    EXPECT_FALSE(__OrgComputeTodoAlarmTime({2031, 1, 1, 0, 0, 0}, FALSE, &due));
    EXPECT_EQ(1, Lines("__OrgComputeTodoAlarmTime: alarm time is over 2030.\n", MID_ORGSVC));
    // A repeating task rolls like an anniversary.
    EXPECT_TRUE(__OrgComputeTodoAlarmTime({2007, 3, 14, 9, 0, 30}, TRUE, &due));
    // 14 March 2009 has passed by 1 May, hence 2010.
    EXPECT_EQ("2010-03-14 09:00", Text(OrgDateTimeOf(due)));
    // The same limit reached by rolling: this year's date has passed and the next is in 2031. The
    // trace must carry the anniversary's name and not the task's.
    SetLocalNow(2030, 6, 1, 8, 0, 0);
    EXPECT_FALSE(
        __OrgComputeAnnivAlarmTime({1975, 3, 14, 9, 0, 0}, TRUE, 0, ORG_ANNIV_TIME_UNIT_DAY, &due));
    EXPECT_EQ(1, Lines("__OrgComputeAnnivAlarmTime: alarm time is over 2030.\n", MID_ORGSVC));
  });
}

// Offsets are taken in whole days: a week is 7 and a month is 28, so a month before 31 March is 3
// March. A unit outside the known ones leaves the time as it is, whatever the tick.
TEST(OrgAlarmCompute, AnniversaryOffsetsAndUnknownUnits) {
  RunOrg([]() {
    const TmDateTime at = {2009, 3, 31, 8, 5, 0};
    struct {
      int tick;
      // Kept as an int so that a value that is no enumerator, like 7, can stand in the table; the
      // call casts it.
      int unit;
      const char* anniv;
    } cases[] = {
        {2, ORG_ANNIV_TIME_UNIT_DAY, "2009-03-29 08:05"},
        {1, ORG_ANNIV_TIME_UNIT_WEEK, "2009-03-24 08:05"},
        {1, ORG_ANNIV_TIME_UNIT_MONTH, "2009-03-03 08:05"},
        {3, 7, "2009-03-31 08:05"},
    };
    for (auto& c : cases)
      EXPECT_EQ(c.anniv,
                Text(__OrgConvertAnnivAlarmTime(at, c.tick, (OrgAnnivRemindTickUnit)c.unit)))
          << c.unit;
    // The event's conversion treats an unknown unit in the same way: the time comes back
    // unchanged.
    EXPECT_EQ("2009-03-31 08:05", Text(__OrgConvertSchAlarmTime(at, 3, (OrgSchRemindTickUnit)9)));
  });
}

// A reminder inside the hour the clocks skip is the earlier time it names
// in UTC, as the row creation takes it: once that has passed the check
// refuses it too.
TEST(OrgAlarmCompute, ValidityTakesATimeInTheSkippedHourAsTheCreationDoes) {
  RunOrg([]() {
    // A zone with an hour of summer time, whose clocks jump from 01:00 to 02:00 on 29 March 2009,
    // so that 01:30 does not exist on that day.
    SetZone(0, 60);
    ShowOrgLines();
    const TmDateTime skipped = {2009, 3, 29, 1, 30, 0};
    const TmDate end = {2009, 12, 31};
    // 01:30 read with the summer offset is 00:30 UTC, which is also 00:30 on the clock before the
    // change. At midnight that is still ahead.
    SetLocalNow(2009, 3, 29, 0, 0, 0);
    EXPECT_TRUE(OrgIsValidSchAlarmTimer(skipped, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN, end, 1,
                                        FALSE, FALSE, 0));
    // At 00:40 the clock is still short of 01:30, but 00:30 has passed. A check that compared the
    // clock fields would accept the time here, and the creation below would then refuse it with
    // -1.
    SetLocalNow(2009, 3, 29, 0, 40, 0);
    capture::Reset();
    EXPECT_FALSE(OrgIsValidSchAlarmTimer(skipped, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN, end, 1,
                                         FALSE, FALSE, 0));
    EXPECT_FALSE(OrgIsValidTodoAlarmTimer(skipped, FALSE));
    EXPECT_EQ(1, Lines("OrgIsValidSchAlarmTimer: dueTime is already passed\n", MID_ORGSVC));
    EXPECT_EQ(1, Lines("OrgIsValidTodoAlarmTimer: dueTime is already passed\n", MID_ORGSVC));
    EXPECT_EQ(-1, _OrgCreateSchAlarmTimer(3, skipped, ORG_REPEAT_NONE, 0, ORG_SCH_TIME_UNIT_MIN,
                                          end, 1, FALSE, FALSE, 0, 1));
    // A time outside the change is taken as it stands.
    EXPECT_TRUE(OrgIsValidTodoAlarmTimer({2009, 3, 29, 2, 30, 0}, FALSE));
  });
}

}  // namespace
