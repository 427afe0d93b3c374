// Tests of the alarms: delivery of alarms due in the same minute in one run
// with their counts, the hand-over of the programmed alarm, catch-up of a
// periodic alarm created late, re-arming from the delivery minute, the
// bounds of the table and of the allocator, the broker that takes only the
// alarm event, the auto-power alarms and the real-time clock's power-on
// alarm, and days of alarms in virtual time.
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "MemMgr.h"
#include "TmTestSupport.h"
#include "WmEventPrinter.h"
#include "board/BoardRtc.h"

using namespace tmtest;

namespace {
// Callers give alarm times in seconds, but alarmDueTime, the expire time and localMinute count
// whole minutes. The division drops the seconds, so 08:00:00 and 08:00:59 give the same value.
ULONG Min(int y, int mo, int d, int h, int mi) { return At(y, mo, d, h, mi) / 60; }
}  // namespace

// alarmCount tells how many alarms of the same run are still to follow, not how many there were:
// with two due, the first delivery carries 1 and the last 0. Deliveries come in slot order, so a
// precedes b.
TEST(TmAlarm, TwoAlarmsInOneMinuteAreDeliveredInOneRunWithTheirCounts) {
  HAlarm a = -1, b = -1;
  RunOnMainTask(At(2009, 5, 1, 7, 58), [&] {
    ULONG due = At(2009, 5, 1, 8, 0), end = At(2009, 5, 1, 9, 0);
    a = TmCreateAlarm(due, 0, end, RecordAlarm, 11);
    b = TmCreateAlarm(due, 0, end, RecordAlarm, 22);
    PassMinutes(1);
    EXPECT_TRUE(gDeliveries.empty());
    // 61440 ticks are 60 seconds of 1024 ticks. A plain sleep moves the time to 08:00 without
    // polling, which leaves the explicit call below as the only poll of that minute.
    OsSleep(61440);
    EXPECT_TRUE(TmProcessAlarm(0));  // one poll delivers both
    DrainEvents();
  });
  ASSERT_EQ(gDeliveries.size(), 2u);
  EXPECT_EQ(gDeliveries[0].hAlarm, a);
  EXPECT_EQ(gDeliveries[0].alarmCount, 1u);
  EXPECT_EQ(gDeliveries[0].param, 11u);
  EXPECT_EQ(gDeliveries[1].hAlarm, b);
  EXPECT_EQ(gDeliveries[1].alarmCount, 0u);
  EXPECT_EQ(gDeliveries[0].localMinute, Min(2009, 5, 1, 8, 0));
  EXPECT_FALSE(gDeliveries[0].bPowerOff);
  EXPECT_EQ(gDeliveries[0].did, DID_ORVEL_BUILT_IN);
}

TEST(TmAlarm, DeletingTheProgrammedAlarmHandsItToTheOtherOfTheSameMinute) {
  HAlarm a = -1, b = -1, oneShot = -1;
  ULONG dueMinute = 0, expire = 0;
  RunOnMainTask(At(2009, 5, 1, 7, 58), [&] {
    ULONG due = At(2009, 5, 1, 8, 0), end = At(2009, 5, 1, 9, 0);
    a = TmCreateAlarm(due, 0, end, RecordAlarm, 1);
    b = TmCreateAlarm(due, 0, end, RecordAlarm, 2);
    EXPECT_EQ(hOneShotAlarm, a);
    EXPECT_TRUE(TmDeleteAlarm(a, FALSE));
    // The programmed state is copied here, straight after the deletion, because the minutes that
    // pass below deliver b and would change it.
    oneShot = hOneShotAlarm;
    dueMinute = alarmDueTime;
    expire = _TmGetExpireTime();
    PassMinutes(3);
  });
  EXPECT_EQ(oneShot, b);
  EXPECT_EQ(dueMinute, Min(2009, 5, 1, 8, 0));
  EXPECT_EQ(expire, Min(2009, 5, 1, 8, 0));
  ASSERT_EQ(gDeliveries.size(), 1u);
  EXPECT_EQ(gDeliveries[0].hAlarm, b);
}

TEST(TmAlarm, APeriodicAlarmCreatedLateCatchesUpToTheCurrentMinute) {
  HAlarm h = -1, once = 0;
  ULONG due = 0;
  RunOnMainTask(At(2009, 5, 1, 8, 10), [&] {
    ULONG now = TmGetLocalTime();
    // The due time was 08:00 with a period of 300 seconds, so it moves on in steps of five
    // minutes: 08:00, 08:05, 08:10. The step that lands on the current minute is kept, not passed
    // over for 08:15.
    h = TmCreateAlarm(now - 600, 300, now + 3600, RecordAlarm, 0);
    due = TmGetAlarmDueTime(h);
    // Without a period there is no later time to move to, so the same late due time gives -1. The
    // variable starts at 0 to make sure that the -1 comes from this call.
    once = TmCreateAlarm(now - 600, 0, now + 3600, RecordAlarm, 0);
  });
  EXPECT_GE(h, 0);
  EXPECT_EQ(due, At(2009, 5, 1, 8, 10));
  EXPECT_EQ(once, -1);
}

TEST(TmAlarm, ADueTimeInTheCurrentMinuteIsDeliveredAtTheNextCheck) {
  RunOnMainTask(At(2009, 5, 1, 8, 10, 20), [&] {
    // Now is 08:10:20, so the due minute has already begun. Such a one-shot alarm is still
    // accepted; only one from an earlier minute is refused.
    ULONG now = TmGetLocalTime();
    EXPECT_GE(TmCreateAlarm(now, 0, now + 3600, RecordAlarm, 0), 0);
    TmProcessAlarm(0);
    DrainEvents();
  });
  EXPECT_EQ(gDeliveries.size(), 1u);
}

// Period 60 created for 08:00: delivered only at 08:03, it repeats at 09:03;
// it is freed once the current minute reaches its end minute.
TEST(TmAlarm, APeriodicAlarmReArmsFromItsDeliveryMinute) {
  HAlarm h = -1;
  ULONG nextDue = 0;
  BOOL usedAtEnd = TRUE;
  RunOnMainTask(At(2009, 5, 1, 7, 59), [&] {
    h = TmCreateAlarm(At(2009, 5, 1, 8, 0), 3600, At(2009, 5, 1, 10, 3), RecordAlarm, 0);
    // Four minutes from 07:59 end at 08:03, three minutes past the due time. The late alarm is
    // delivered once, and its next due time is 08:03 plus 60 minutes, not 09:00.
    OsSleep(4 * 61440);  // nobody polls until 08:03
    TmProcessAlarm(0);
    DrainEvents();
    nextDue = TmGetAlarmDueTime(h);
    // 120 minutes from 08:03 end exactly at 10:03, the end minute. The delivery due in that minute
    // still takes place, and the slot is freed after it.
    PassMinutes(120);
    usedAtEnd = _TmGetAlarmSlot(h)->bUsed;
  });
  ASSERT_EQ(gDeliveries.size(), 3u);
  EXPECT_EQ(gDeliveries[0].localMinute, Min(2009, 5, 1, 8, 3));
  EXPECT_EQ(nextDue, At(2009, 5, 1, 9, 3));
  EXPECT_EQ(gDeliveries[1].localMinute, Min(2009, 5, 1, 9, 3));
  EXPECT_EQ(gDeliveries[2].localMinute, Min(2009, 5, 1, 10, 3));
  EXPECT_FALSE(usedAtEnd);
}

TEST(TmAlarm, The191stAlarmIsRefused) {
  HAlarm last = 0, extra = 0, afterDelete = -1;
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    ULONG now = TmGetLocalTime();
    // Handles run from 0 to TM_ALARM_CNT_MAX - 1. The due times lie a minute apart and, even for
    // the last of the 190 alarms (now + 14940 seconds), before the common end time, so none is
    // refused for its times.
    for (int i = 0; i < TM_ALARM_CNT_MAX; ++i)
      last = TmCreateAlarm(now + 3600 + 60 * i, 0, now + 86400, RecordAlarm, (ULONG)i);
    extra = TmCreateAlarm(now + 3600, 0, now + 86400, RecordAlarm, 0);
    // Slot 77 is now the only free one, so the next creation has to find it wherever the
    // allocator's search begins.
    TmDeleteAlarm(77, FALSE);
    afterDelete = TmCreateAlarm(now + 3600, 0, now + 86400, RecordAlarm, 0);
  });
  EXPECT_EQ(last, TM_ALARM_CNT_MAX - 1);
  EXPECT_EQ(extra, -1);
  EXPECT_EQ(afterDelete, 77);  // a full table is an error result, not a lasting state
}

TEST(TmAlarm, AFreedSlotIsNotReusedUntilTheAllocatorWraps) {
  std::vector<HAlarm> got;
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    ULONG now = TmGetLocalTime();
    // These take slots 0 to 7. After slot 5 is freed the next alarm still gets 8, because the
    // search goes on from the last slot handed out; a handle just deleted therefore does not name
    // a new alarm at once.
    for (int i = 0; i < 8; ++i) TmCreateAlarm(now + 3600, 0, now + 86400, RecordAlarm, 0);
    TmDeleteAlarm(5, FALSE);
    got.push_back(TmCreateAlarm(now + 3600, 0, now + 86400, RecordAlarm, 0));
    // The loop starts at 9 because slots up to 8 have been handed out. Once it has filled the
    // table to its end, the search wraps and finds slot 5.
    for (int i = 9; i < TM_ALARM_CNT_MAX; ++i)
      TmCreateAlarm(now + 3600, 0, now + 86400, RecordAlarm, 0);
    got.push_back(TmCreateAlarm(now + 3600, 0, now + 86400, RecordAlarm, 0));
  });
  EXPECT_EQ(got, (std::vector<HAlarm>{8, 5}));
}

TEST(TmAlarm, ArgumentsAreCheckedAndBadHandlesReported) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(callback != NULL)");
  capture::ExpectReports(ASSERTION_REQUIRE, "(endTime >= dueTime)");
  capture::ExpectReports(ASSERTION_REQUIRE, "__TmVerifyAlarm(hAlarm)");
  capture::ExpectReports(ASSERTION_REQUIRE, "__TmVerifyAlarm(hDeletedAlarm)");
  // The results start with values that differ from the expected ones, so a call that never ran
  // would fail its check below.
  HAlarm noEnd = 0, noCb = 0, past = 0;
  BOOL delBad = TRUE, delFree = TRUE;
  ULONG dueBad = 1;
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    ULONG now = TmGetLocalTime();
    capture::Reset();
    noEnd = TmCreateAlarm(now + 120, 0, now + 60, RecordAlarm, 0);
    noCb = TmCreateAlarm(now + 120, 0, now + 600, nullptr, 0);
    // This end time is later than the due time and the callback is set, so no REQUIRE fails; the
    // call returns -1 because a one-shot alarm of a past minute cannot be delivered.
    past = TmCreateAlarm(now - 600, 0, now + 30, RecordAlarm, 0);
    // Handle 190 lies outside the table, while 3 is in range but unused. Both deletions return
    // FALSE, yet the list below expects a single report for the two.
    delBad = TmDeleteAlarm(190, FALSE);
    delFree = TmDeleteAlarm(3, FALSE);
    dueBad = TmGetAlarmDueTime(-1);
  });
  EXPECT_EQ(noEnd, -1);
  EXPECT_EQ(noCb, -1);
  EXPECT_EQ(past, -1);
  EXPECT_FALSE(delBad);
  EXPECT_FALSE(delFree);
  EXPECT_EQ(dueBad, 0u);
  std::vector<std::string> exprs;
  for (const auto& r : capture::ReportsOfKind(ASSERTION_REQUIRE)) exprs.push_back(r.expression);
  // Six calls give four reports, listed in the order of the calls, so moving a call above means
  // moving its entry here.
  EXPECT_EQ(exprs, (std::vector<std::string>{"(endTime >= dueTime)", "(callback != NULL)",
                                             "__TmVerifyAlarm(hDeletedAlarm)",
                                             "__TmVerifyAlarm(hAlarm)"}));
}

// The broker consumes only the alarm event: another event of the system
// range passes on, and whatever its fields hold is never called.
namespace {
int gWrongCalls = 0;
void WrongCallback(HAlarm, ULONG, BOOL, ULONG) { ++gWrongCalls; }
}  // namespace

TEST(TmAlarmBroker, OnlyTheAlarmEventIsTakenAsAnAlarm) {
  BOOL otherFiltered = TRUE, alarmFiltered = FALSE, alarmResult = FALSE;
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    WmEvent ev = {};
    ev.alarm.type = 2;  // a control event, not an alarm
    ev.alarm.alarmCallback = WrongCallback;
    ev.alarm.did = DID_ORVEL_BUILT_IN;
    BOOL filtered = FALSE, result = FALSE;
    // The event has a usable callback and module, so its type alone keeps the broker from calling
    // it. The broker returns TRUE for both events; whether it consumed one shows only in the
    // filtered flag.
    EXPECT_TRUE(_TmProcessAlarmEvent(&ev, &filtered, &result));
    otherFiltered = filtered;
    ev.alarm.type = EV_ALARM;
    ev.alarm.alarmCallback = RecordAlarm;
    EXPECT_TRUE(_TmProcessAlarmEvent(&ev, &alarmFiltered, &alarmResult));
  });
  EXPECT_FALSE(otherFiltered);
  EXPECT_EQ(gWrongCalls, 0);
  EXPECT_TRUE(alarmFiltered);
  EXPECT_TRUE(alarmResult);
  EXPECT_EQ(gDeliveries.size(), 1u);
}

// The broker reports the callback's start and end to the processed-event
// history of the task, as the event map's functions are reported.
TEST(TmAlarmBroker, TheCallbackIsRecordedInTheProcessedEventHistory) {
  std::vector<std::pair<const void*, BOOL>> calls;
  UINT16 type = 0;
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    // The level must be above 0 before the logger is registered and the alarm runs, and it goes
    // back to 0 at the end so that the rest of the run is not logged.
    _SysSetDebugLevel(1);
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));  // the logger's record
    WmRegisterTaskLogger(OsGetCurrentTask());
    // The window manager's broker opens each event's record.
    WmSetEventBroker(EBP_WM_WATCHDOG, [](WmEvent* e, BOOL*, BOOL*) -> BOOL {
      _WmAddEventToProcessedQueue(e);
      return TRUE;
    });
    ULONG now = TmGetLocalTime();
    TmCreateAlarm(now + 60, 0, now + 600, RecordAlarm, 0);
    PassMinutes(2);
    const WmTaskEventInfo* r = _WmGetTaskEventInfo(OsGetCurrentTask());
    TASK_ASSERT(ASSERT_NE(r, nullptr));
    // taskQueueIndex is the index of the newest record, not a count, so the loop includes it.
    // Records of other events are skipped.
    for (int i = 0; i <= r->taskQueueIndex; ++i) {
      const WmProcessedEventInfo& e = r->taskEventQueue[i];
      if (e.event.any.type != EV_ALARM) continue;
      type = e.event.any.type;
      // ehc and bEhcStart run in parallel: one call of a callback leaves two entries with the same
      // function, TRUE at its start and FALSE at its end.
      for (int k = 0; k < e.ehcCount; ++k) calls.emplace_back(e.ehc[k], e.bEhcStart[k]);
    }
    WmUnRegisterTaskLogger(OsGetCurrentTask());
    _SysSetDebugLevel(0);
  });
  ASSERT_EQ(gDeliveries.size(), 1u);
  EXPECT_EQ(type, EV_ALARM);
  const void* fn = reinterpret_cast<const void*>(&RecordAlarm);
  EXPECT_EQ(calls, (std::vector<std::pair<const void*, BOOL>>{{fn, TRUE}, {fn, FALSE}}));
}

TEST(TmAlarmBroker, TheCallbackRunsInItsCreatorsModule) {
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    _OsPushCallerDID(42);
    ULONG now = TmGetLocalTime();
    TmCreateAlarm(now + 60, 0, now + 600, RecordAlarm, 0);
    // The module id is popped before the alarm fires, so the 42 seen by the callback can only come
    // from what was stored at creation.
    _OsPopCallerDID();
    PassMinutes(1);
  });
  ASSERT_EQ(gDeliveries.size(), 1u);
  EXPECT_EQ(gDeliveries[0].did, 42);
}

TEST(TmAlarm, PowerOffDeliveryCarriesTheFlagAndLeavesNothingProgrammed) {
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    ULONG now = TmGetLocalTime();
    TmCreateAlarm(now + 60, 0, now + 600, RecordAlarm, 0);
    OsSleep(61440);
    // The flag depends on which function polls: a delivery through TmProcessAlarm has bPowerOff
    // FALSE, the same alarm through this one has it TRUE.
    TmProcessPowerOffAlarm();
    DrainEvents();
  });
  ASSERT_EQ(gDeliveries.size(), 1u);
  EXPECT_TRUE(gDeliveries[0].bPowerOff);
}

// ---- Auto-power alarms --------------------------------------------------------------

TEST(TmAutoPower, TheClockIsSetSixSecondsBeforeTheAlarm) {
  uint32_t utcNow = 0, alarmAt = 0;
  bool enabled = false;
  RunOnMainTask(At(2009, 5, 1, 8, 0, 0), [&] {
    // The offset is set before the local time is read, so local and UTC differ here. The alarm is
    // given in local time but the clock runs in UTC: due in 100 seconds less 6 gives utcNow + 94,
    // and a mix-up of the two would show.
    TmSetTimeZoneOffset(120);
    ULONG now = TmGetLocalTime();
    utcNow = BoardRtcGetSeconds();
    HAlarm h = TmCreateAlarmAutoPower(now + 100, 0, now + 3600, RecordAlarm, 0, TRUE);
    EXPECT_GE(h, 0);
    alarmAt = BoardRtcAlarmSeconds();
    enabled = BoardRtcAlarmEnabled();
  });
  EXPECT_TRUE(enabled);
  EXPECT_EQ(alarmAt, utcNow + 94);
}

TEST(TmAutoPower, AnAlarmLessThanTheBootTimeAwayIsSetForItsDueTime) {
  uint32_t utcNow = 0, alarmAt = 0;
  RunOnMainTask(At(2009, 5, 1, 8, 0, 0), [&] {
    ULONG now = TmGetLocalTime();
    utcNow = BoardRtcGetSeconds();
    // Taking 6 seconds off a due time only 4 seconds away would put the clock alarm 2 seconds in
    // the past, so the due time itself is used.
    TmCreateAlarmAutoPower(now + 4, 0, now + 3600, RecordAlarm, 0, TRUE);
    alarmAt = BoardRtcAlarmSeconds();
  });
  EXPECT_EQ(alarmAt, utcNow + 4);
}

TEST(TmAutoPower, DeletingTheLastAutoPowerAlarmClearsTheClockAlarm) {
  bool enabledBefore = false, enabledAfter = true;
  RunOnMainTask(At(2009, 5, 1, 8, 0, 0), [&] {
    ULONG now = TmGetLocalTime();
    HAlarm h = TmCreateAlarmAutoPower(now + 600, 0, now + 3600, RecordAlarm, 0, TRUE);
    enabledBefore = BoardRtcAlarmEnabled();
    EXPECT_TRUE(TmDeleteAlarmAutoPower(h, FALSE));
    enabledAfter = BoardRtcAlarmEnabled();
    // A handle of -1 marks an entry of the auto-power table as free. With no entry left, the clock
    // alarm has to go too, or it would still power the phone on.
    EXPECT_EQ(_TmGetAutoPowerTable()[0].hAlarm, -1);
  });
  EXPECT_TRUE(enabledBefore);
  EXPECT_FALSE(enabledAfter);
}

TEST(TmAutoPower, DirectPowerOnIsTenSecondsAway) {
  uint32_t utcNow = 0, alarmAt = 0;
  RunOnMainTask(At(2009, 5, 1, 8, 0, 0), [&] {
    utcNow = BoardRtcGetSeconds();
    TmCeateAlarmDirectPowerOn();
    alarmAt = BoardRtcAlarmSeconds();
  });
  // The 10 seconds are final: the six-second lead of the other auto-power alarms is not taken off.
  EXPECT_EQ(alarmAt, utcNow + 10);
}

// ---- Days of alarms in virtual time ----------------------------------------------------

TEST(TmAlarm, ThreeDaysOfHourlyAndDailyAlarmsRunInVirtualTime) {
  HAlarm hourly = -1, daily = -1;
  RunOnMainTask(At(2009, 5, 1, 0, 0), [&] {
    ULONG now = TmGetLocalTime();
    // The first hourly alarm is an hour away and the last falls on the end time itself, which
    // still counts: 3 * 24 = 72 deliveries, and 3 daily ones in the same way.
    hourly = TmCreateAlarm(now + 3600, 3600, now + 3 * 86400, RecordAlarm, 1);
    daily = TmCreateAlarm(now + 86400, 86400, now + 3 * 86400, RecordAlarm, 2);
    PassMinutes(3 * 24 * 60);
  });
  int hourlyCount = 0, dailyCount = 0;
  for (const Delivery& d : gDeliveries) {
    if (d.hAlarm == hourly) ++hourlyCount;
    if (d.hAlarm == daily) ++dailyCount;
  }
  EXPECT_EQ(hourlyCount, 72);
  EXPECT_EQ(dailyCount, 3);
  // At midnight both are due in one minute: the lower slot comes first.
  for (size_t i = 0; i + 1 < gDeliveries.size(); ++i) {
    // The loop tests i + 1 against the size because size() - 1 would wrap to a huge number if
    // nothing had been delivered.
    if (gDeliveries[i].localMinute == gDeliveries[i + 1].localMinute) {
      EXPECT_EQ(gDeliveries[i].hAlarm, hourly);
      EXPECT_EQ(gDeliveries[i].alarmCount, 1u);
      EXPECT_EQ(gDeliveries[i + 1].alarmCount, 0u);
    }
  }
}

// At a debug level above 0 every creation, programming and delivery is
// handed to the history writer with the file it belongs to.
namespace {
std::vector<std::pair<std::string, std::string>> gHistory;
void CollectHistory(const char* path, UINT32 limit, const char* text) {
  // Each file has its own size limit: 102400 bytes for the alarm history and 204800 for the
  // auto-power log.
  EXPECT_EQ(limit, std::string(path) == TM_ALARM_HISTORY_FILE ? 102400u : 204800u);
  gHistory.emplace_back(path, text);
}
}  // namespace

// Without a writer of its own the history goes to its file through the file
// manager: each entry (here the one line of a deletion) creates a missing
// file, is appended to one of up to 102400 bytes and starts a larger one
// over; nothing is written before the file manager is initialised.
struct HistoryFileCase {
  const char* name;
  int existingBytes;  // -1: no file
  bool fileManagerUp;
  size_t keptBytes;  // of the earlier content
};
// GoogleTest finds this by the argument's type and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const HistoryFileCase& c, std::ostream* os) { *os << c.name; }
class TmAlarmHistoryFile : public ::testing::TestWithParam<HistoryFileCase> {};

TEST_P(TmAlarmHistoryFile, EachEntryOpensAppendsOrStartsOverTheFile) {
  const HistoryFileCase& c = GetParam();
  harness::ExpectHeapBlocksLeft();  // the file stays on the RAM volume
  std::string content;
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Debug")));
    // Only this status separates the case with the file manager not up: the volume is mounted
    // either way, so the file can still be read back to show that it was left alone.
    if (c.fileManagerUp) SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
    ULONG now = TmGetLocalTime();
    HAlarm h = TmCreateAlarm(now + 60, 0, now + 600, RecordAlarm, 0);  // level 0: no history
    if (c.existingBytes >= 0)
      TASK_ASSERT(ASSERT_TRUE(
          fmfiles::WriteFile(TM_ALARM_HISTORY_FILE, std::string(c.existingBytes, 'x'))));
    // The level is raised around the deletion alone, so exactly one line reaches the file; the
    // file name and line number passed to the call appear at its end.
    _SysSetDebugLevel(1);
    EXPECT_TRUE(TmDeleteAlarmEx(h, FALSE, "site.cpp", 7));
    _SysSetDebugLevel(0);
    content = fmfiles::ReadFile(TM_ALARM_HISTORY_FILE);
  });
  if (!c.fileManagerUp) {
    EXPECT_EQ(content, c.existingBytes < 0 ? "<absent>" : std::string(c.existingBytes, 'x'));
    return;
  }
  // 57502560 is 08:00 in whole minutes: 39932 days of 1440 minutes plus 480.
  const std::string line =
      "TmDeleteAlarmEx:Alarm(0) deleted successfully!  DeleteTime(09/05/01 08:00, 57502560 min), "
      "Deleted at \"site.cpp\":7\n";
  // The size is checked before the entry is added: a file of exactly 102400 bytes is kept and
  // grows past the limit, while one of 102401 bytes is started over with this line.
  EXPECT_EQ(content, std::string(c.keptBytes, 'x') + line);
}

INSTANTIATE_TEST_SUITE_P(Cases, TmAlarmHistoryFile,
                         ::testing::Values(HistoryFileCase{"Missing", -1, true, 0},
                                           HistoryFileCase{"AtTheLimit", 102400, true, 102400},
                                           HistoryFileCase{"PastTheLimit", 102401, true, 0},
                                           HistoryFileCase{"FileManagerNotUp", 10, false, 0}),
                         [](const ::testing::TestParamInfo<HistoryFileCase>& i) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names.
                           return std::string(i.param.name);
                         });

TEST(TmAlarmHistory, LinesGoToTheHistoryOnlyAboveDebugLevelZero) {
  size_t atLevelZero = 99;
  RunOnMainTask(At(2009, 5, 1, 8, 0), [&] {
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    _TmSetHistoryWriter(CollectHistory);
    ULONG now = TmGetLocalTime();
    // This creation at level 0 leaves no entry but takes handle 0, so the auto-power alarm below
    // gets handle 1. Its delivery at 08:01 is recorded, because the level is 1 by then.
    TmCreateAlarm(now + 60, 0, now + 600, RecordAlarm, 0);
    atLevelZero = gHistory.size();
    _SysSetDebugLevel(1);
    TmCreateAlarmAutoPower(now + 120, 0, now + 600, RecordAlarm, 0, TRUE);
    PassMinutes(2);
    _SysSetDebugLevel(0);
  });
  EXPECT_EQ(atLevelZero, 0u);
  // rfind with position 0 can match only at the start of the text, so this tests a prefix and the
  // rest of the entry may vary.
  auto has = [](const char* file, const char* start) {
    for (const auto& [path, text] : gHistory)
      if (path == file && text.rfind(start, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(has(TM_ALARM_HISTORY_FILE,
                  "TmCreateAlarmEx:new Alarm(1) created successfully! "
                  "dueTime(09/05/01 08:02,"));
  EXPECT_TRUE(has(TM_ALARM_HISTORY_FILE, "_TmProcessAlarmEvent:Alarm(0) processed!"));
  EXPECT_TRUE(has(TM_AUTO_POWER_LOG_FILE, "\n\n--------------- The start of Auto Power Alarm"));
  EXPECT_TRUE(
      has(TM_AUTO_POWER_LOG_FILE, "\n[2009.5.1 -  8: 0: 0]   [C] Create Alarm -- handle(1)"));
  EXPECT_TRUE(has(TM_AUTO_POWER_LOG_FILE, "\n[2009.5.1 -  8: 0: 0]   [S] Set Alarm Type 1"));
}
