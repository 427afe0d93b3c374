// Arming and dispatch of the organizer's reminders (see OrgAlarm.h): the
// rows written when a record is added, changed or confirmed, the one
// time-manager alarm kept on the earliest row after the current minute,
// the hand-out of a fired minute to the display callback, and the full
// rebuild of the alarm table over soft-timer ticks.
//
// Relies on the alarm table (OrgSvcAlarmDB.cpp), the reminder computation
// (OrgAlarmTime.cpp), the record families' reads, the time manager's
// alarms and offsets and the event manager's soft timers.
#include "OrgAlarm.h"

#include "EventMgr.h"
#include "OrgRecord.h"

namespace {

constexpr UINT32 kDbgAlarm = (DBG_ORGSVC_ALARM << 16) | MID_ORGSVC;

OrgAlarmState gState = {-1, 0, FALSE, FALSE, 0, -1, ORG_SVCALARM_INIT_FIRST, ORG_SVC_ALARM_TYPE_SCH,
                        0};
OrgAlarmCallback gDisplayCallback = nullptr;

// Row kind of a record kind, INVALID for kinds without reminders.
OrgSvcAlarmType RowKindOf(OrgType kind) {
  switch (kind) {
    case ORG_TYPE_SCH:
      return ORG_SVC_ALARM_TYPE_SCH;
    case ORG_TYPE_ANNIV:
      return ORG_SVC_ALARM_TYPE_ANNIV;
    case ORG_TYPE_TODO:
      return ORG_SVC_ALARM_TYPE_TASK;
    case ORG_TYPE_IMPORTANT:
      return ORG_SVC_ALARM_TYPE_IMPORTANT;
    case ORG_TYPE_PRIVATE:
      return ORG_SVC_ALARM_TYPE_PRIVATE;
    default:
      return ORG_SVC_ALARM_TYPE_INVALID;
  }
}

// The reminder of a row as the application gets it; FALSE for a row kind
// without a record kind.
BOOL __OrgAlarmDBInfoToAlarmInfo(const OrgSvcAlarmDB& row, OrgAlarmInfo* pInfo) {
  static const OrgType kKinds[ORG_SVC_ALARM_TYPE_MAX] = {
      ORG_TYPE_SCH, ORG_TYPE_ANNIV, ORG_TYPE_TODO, ORG_TYPE_IMPORTANT, ORG_TYPE_PRIVATE};
  if (row.alarmType < 0 || row.alarmType >= ORG_SVC_ALARM_TYPE_MAX) return FALSE;
  pInfo->type = kKinds[row.alarmType];
  pInfo->index = row.alarmTypeIndex;
  pInfo->alarmTime = (UINT32)OrgSeconds(row.alarmTime);
  return TRUE;
}

int __OrgConvertIndex(OrgType kind, int index) {
  switch (kind) {
    case ORG_TYPE_SCH:
      return index;
    case ORG_TYPE_ANNIV:
      return index + ORG_ALARM_NUMBER_ANNIV;
    case ORG_TYPE_TODO:
      return index + ORG_ALARM_NUMBER_TODO;
    case ORG_TYPE_IMPORTANT:
      return index + ORG_ALARM_NUMBER_IMPORTANT;
    case ORG_TYPE_PRIVATE:
      return index + ORG_ALARM_NUMBER_PRIVATE;
    default:
      return 0;
  }
}

// The messages of one creation operation.
struct Messages {
  const char* passed;   // due already passed, or beyond the repetition
  const char* changed;  // due moved by the daylight-saving normalisation
  const char* passedAgain;
};

const Messages kSchMessages = {"_OrgCreateSchAlarmTimer: dueTime is already passed\n",
                               "dueTime is changed to UTC time.\n",
                               "_OrgCreateSchAlarmTimer: dueTime is already passed!\n"};
const Messages kImportantMessages = {
    "_OrgCreateImportantAlarmTimer: dueTime is already passed\n",
    "_OrgCreateImportantAlarmTimer: dueTime is changed to UTC time.\n",
    "_OrgCreateImportantAlarmTimer: dueTime is already passed!\n"};
const Messages kPrivateMessages = {"_OrgCreatePrivateAlarmTimer: dueTime is already passed\n",
                                   "_OrgCreatePrivateAlarmTimer: dueTime is changed to UTC time.\n",
                                   "_OrgCreatePrivateAlarmTimer: dueTime is already passed!\n"};
const Messages kAnnivMessages = {"_OrgCreateAnnivAlarmTimer: dueTime is already passed!\n",
                                 "dueTime is changed to UTC time.\n",
                                 "_OrgCreateAnnivAlarmTimer: dueTime is already passed!\n"};
const Messages kTodoMessages = {"_OrgCreateTodoAlarmTimer: dueTime is already passed!\n",
                                "dueTime is changed to UTC time.\n",
                                "_OrgCreateTodoAlarmTimer: dueTime is already passed!\n"};

bool InWindow(UINT32 due, const UINT32* pLast) {
  return (pLast == nullptr || *pLast >= due) && TmGetLocalTime() < due;
}

// Writes the row of a computed reminder: the window, the daylight-saving
// normalisation, then the upsert (and arming) or the rebuild's insert.
int WriteRow(OrgSvcAlarmType kind, int index, UINT32 due, const UINT32* pLast, const Messages& m,
             bool rebuild, BOOL bSetNext) {
  if (!InWindow(due, pLast)) {
    SysDebugPrintf(kDbgAlarm, "%s", m.passed);
    return -1;
  }
  UINT32 normal = __OrgNormalizeDueTime(due);
  if (normal != due) {
    // A time inside a daylight-saving change does not exist as given.
    SysDebugPrintf(kDbgAlarm, "%s", m.changed);
    due = normal;
    if (!InWindow(due, pLast)) {
      SysDebugPrintf(kDbgAlarm, "%s", m.passedAgain);
      return -1;
    }
  }
  OrgSvcAlarmDB row{};
  row.index = -1;
  row.alarmTime = OrgDateTimeOf(due);
  row.alarmType = kind;
  row.alarmTypeIndex = index;
  row.alarmStatus = ORG_SVC_ALARM_STATUS_WAIT;
  row.iAlarmMissedCount = 0;
  row.bDRMAlarmTone = FALSE;
  if (rebuild) {
    _OrgSvcAlarmDBAddAlarmEvent_Init(&row);
  } else {
    _OrgSvcAlarmDBAddAlarmEvent(&row);
    if (bSetNext == 1) __OrgSetNextAlarm();
  }
  if (kind == ORG_SVC_ALARM_TYPE_SCH) SysDebugPrintf(kDbgAlarm, "_OrgCreateSchAlarmTimer() \n");
  return 0;
}

int EventRow(OrgSvcAlarmType kind, const Messages& m, bool rebuild, int index, TmDateTime start,
             OrgRepeatTerm term, int remindTick, OrgSchRemindTickUnit unit, TmDate repeatEnd,
             int interval, BOOL byDate, BOOL exceptWeekends, int repeatType, BOOL bSetNext) {
  UINT32 due = 0, last = 0;
  if (!__OrgComputeSchAlarmTime(start, term, remindTick, unit, repeatEnd, interval, byDate,
                                exceptWeekends, repeatType, &due, &last))
    return -1;
  return WriteRow(kind, index, due, &last, m, rebuild, bSetNext);
}

int AnnivRow(bool rebuild, int index, TmDateTime dateTime, BOOL bRepeat, int remindTick,
             OrgAnnivRemindTickUnit unit, BOOL bSetNext) {
  UINT32 due = 0;
  if (!__OrgComputeAnnivAlarmTime(dateTime, bRepeat, remindTick, unit, &due)) return -1;
  return WriteRow(ORG_SVC_ALARM_TYPE_ANNIV, index, due, nullptr, kAnnivMessages, rebuild, bSetNext);
}

int TodoRow(bool rebuild, int index, TmDateTime alarmDateTime, BOOL bRepeat, BOOL bSetNext) {
  UINT32 due = 0;
  if (!__OrgComputeTodoAlarmTime(alarmDateTime, bRepeat, &due)) return -1;
  return WriteRow(ORG_SVC_ALARM_TYPE_TASK, index, due, nullptr, kTodoMessages, rebuild, bSetNext);
}

void DeleteArmed() {
  if (gState.hArmed != -1) TmDeleteAlarmEx(gState.hArmed, 1, __FILE__, __LINE__);
  gState.hArmed = -1;
  gState.armedTime = 0;
}

// Writes the row of a record read during a rebuild or a confirmation.
template <typename R>
int EventRecordRow(OrgSvcAlarmType kind, const Messages& m, bool rebuild, int index, const R& r,
                   BOOL bSetNext) {
  return EventRow(kind, m, rebuild, index, r.startDateTime, r.repeatTerm, r.remindTick,
                  r.remindTickUnit, r.repeatEndDate, r.repeatInterval, r.repeatByDate,
                  r.repeatExceptWeekends, r.repeatType, bSetNext);
}

}  // namespace

const OrgAlarmState& _OrgGetAlarmState() { return gState; }

int _OrgCreateSchAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                            OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval, BOOL byDate,
                            BOOL exceptWeekends, int repeatType, BOOL bSetNext) {
  return EventRow(ORG_SVC_ALARM_TYPE_SCH, kSchMessages, false, index, start, term, remindTick, unit,
                  repeatEnd, interval, byDate, exceptWeekends, repeatType, bSetNext);
}

int _OrgCreateImportantAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                                  OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval,
                                  BOOL byDate, BOOL exceptWeekends, int repeatType, BOOL bSetNext) {
  return EventRow(ORG_SVC_ALARM_TYPE_IMPORTANT, kImportantMessages, false, index, start, term,
                  remindTick, unit, repeatEnd, interval, byDate, exceptWeekends, repeatType,
                  bSetNext);
}

int _OrgCreatePrivateAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                                OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval,
                                BOOL byDate, BOOL exceptWeekends, int repeatType, BOOL bSetNext) {
  return EventRow(ORG_SVC_ALARM_TYPE_PRIVATE, kPrivateMessages, false, index, start, term,
                  remindTick, unit, repeatEnd, interval, byDate, exceptWeekends, repeatType,
                  bSetNext);
}

int _OrgCreateAnnivAlarmTimer(int index, TmDateTime dateTime, BOOL bRepeat, int remindTick,
                              OrgAnnivRemindTickUnit unit, BOOL bSetNext) {
  return AnnivRow(false, index, dateTime, bRepeat, remindTick, unit, bSetNext);
}

int _OrgCreateTodoAlarmTimer(int index, TmDateTime alarmDateTime, BOOL bRepeat, BOOL bSetNext) {
  return TodoRow(false, index, alarmDateTime, bRepeat, bSetNext);
}

int __OrgInitSchAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                           OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval, BOOL byDate,
                           BOOL exceptWeekends, int repeatType) {
  return EventRow(ORG_SVC_ALARM_TYPE_SCH, kSchMessages, true, index, start, term, remindTick, unit,
                  repeatEnd, interval, byDate, exceptWeekends, repeatType, FALSE);
}

int __OrgInitImportantAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                                 OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval,
                                 BOOL byDate, BOOL exceptWeekends, int repeatType) {
  return EventRow(ORG_SVC_ALARM_TYPE_IMPORTANT, kImportantMessages, true, index, start, term,
                  remindTick, unit, repeatEnd, interval, byDate, exceptWeekends, repeatType, FALSE);
}

int __OrgInitPrivateAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                               OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval,
                               BOOL byDate, BOOL exceptWeekends, int repeatType) {
  return EventRow(ORG_SVC_ALARM_TYPE_PRIVATE, kPrivateMessages, true, index, start, term,
                  remindTick, unit, repeatEnd, interval, byDate, exceptWeekends, repeatType, FALSE);
}

int __OrgInitAnnivAlarmTimer(int index, TmDateTime dateTime, BOOL bRepeat, int remindTick,
                             OrgAnnivRemindTickUnit unit) {
  return AnnivRow(true, index, dateTime, bRepeat, remindTick, unit, FALSE);
}

int __OrgInitTodoAlarmTimer(int index, TmDateTime alarmDateTime, BOOL bRepeat) {
  return TodoRow(true, index, alarmDateTime, bRepeat, FALSE);
}

int _OrgDeleteAlarmTimer(OrgType kind, int index) {
  OrgSvcAlarmType rowKind = RowKindOf(kind);
  if (rowKind != ORG_SVC_ALARM_TYPE_INVALID)
    _OrgSvcAlarmDBDeleteAlarmEventByTypeIndex(rowKind, index);
  __OrgSetNextAlarm();
  return 1;
}

int _OrgDeleteAllAlarmTimers(OrgType kind) {
  OrgSvcAlarmType rowKind = RowKindOf(kind);
  if (rowKind != ORG_SVC_ALARM_TYPE_INVALID) _OrgSvcAlarmDBDeleteAllAlarmEventByAlarmType(rowKind);
  __OrgSetNextAlarm();
  return 1;
}

int OrgDeleteAllEventAlarms() {
  gState.bSkip = TRUE;
  for (OrgType kind :
       {ORG_TYPE_SCH, ORG_TYPE_ANNIV, ORG_TYPE_TODO, ORG_TYPE_PRIVATE, ORG_TYPE_IMPORTANT})
    _OrgDeleteAllAlarmTimers(kind);
  gState.bSkip = FALSE;
  return 1;
}

void __OrgSetNextAlarm() {
  TmDateTime next{};
  if (!_OrgSvcAlarmDBGetNextAlarmTime(&next)) {
    DeleteArmed();
    SysDebugPrintf(kDbgAlarm, "__OrgSetNextAlarm: nothing alarm  \n");
    return;
  }
  UINT32 due = (UINT32)OrgSeconds(next);
  if (gState.armedTime != 0 && due >= gState.armedTime) {
    TmDateTime armed = OrgDateTimeOf(gState.armedTime);
    if (_OrgSvcAlarmDBGetCountAlarmTime(&armed) > 0) {
      SysDebugPrintf(kDbgAlarm, "__OrgSetNextAlarm: already set  \n");
      return;
    }
  }
  DeleteArmed();
  HAlarm h = TmCreateAlarmEx(due, 0, 0xFFFFFFFFul, __OrgTmAlarmCallback, 0, __FILE__, __LINE__);
  if (h < 0) {
    // Nothing is armed: a later write or deletion tries again.
    SysDebugPrintf(ORG_DBG_FAIL, "__OrgSetNextAlarm: TmCreateAlarmEx(%u) failed\n", (unsigned)due);
    return;
  }
  gState.hArmed = h;
  gState.armedTime = due;
  SysDebugPrintf(kDbgAlarm, "__OrgSetNextAlarm: next alarm set \n");
}

void __OrgTmAlarmCallback(HObj hAlarm, ULONG, BOOL, ULONG) {
  TmDateTime t = OrgDateTimeOf(gState.armedTime);
  if (gState.bSkip) return;
  int count = _OrgSvcAlarmDBGetCountAlarmTime(&t);
  gState.bDispatching = TRUE;
  gState.dispatchCount = count;
  // The fired one-shot alarm is already gone from the time manager, which
  // may hand its handle to the next alarm created: only another one is
  // deleted here.
  if (gState.hArmed != -1 && gState.hArmed != (HAlarm)hAlarm)
    TmDeleteAlarmEx(gState.hArmed, 1, __FILE__, __LINE__);
  gState.hArmed = -1;
  gState.armedTime = 0;
  for (int n = 0; n < count; n++) {
    OrgSvcAlarmDB row{};
    OrgAlarmInfo info{};
    if (!_OrgSvcAlarmDBReadAlarmEventByAlarmTime(t, &row, n) ||
        !__OrgAlarmDBInfoToAlarmInfo(row, &info))
      continue;
    if (gDisplayCallback != nullptr)
      gDisplayCallback(__OrgConvertIndex(info.type, info.index), &info, count);
  }
  gState.bDispatching = FALSE;
}

int OrgConfirmAlarm(const OrgAlarmInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return 1;
  switch (pInfo->type) {
    case ORG_TYPE_SCH: {
      OrgSch r{};
      if (!OrgReadSchRecordByIndex(pInfo->index, &r)) break;
      if (r.repeatTerm == ORG_REPEAT_NONE || r.remindTick == -1)
        __OrgSetNextAlarm();
      else
        EventRecordRow(ORG_SVC_ALARM_TYPE_SCH, kSchMessages, false, pInfo->index, r, TRUE);
      break;
    }
    case ORG_TYPE_IMPORTANT:
    case ORG_TYPE_PRIVATE: {
      bool imp = pInfo->type == ORG_TYPE_IMPORTANT;
      OrgImportant r{};
      if (!(imp ? OrgReadImportantRecordByIndex(pInfo->index, &r)
                : OrgReadPrivateRecordByIndex(pInfo->index, &r)))
        break;
      if (r.repeatTerm == ORG_REPEAT_NONE || r.remindTick == -1)
        __OrgSetNextAlarm();
      else
        EventRecordRow(imp ? ORG_SVC_ALARM_TYPE_IMPORTANT : ORG_SVC_ALARM_TYPE_PRIVATE,
                       imp ? kImportantMessages : kPrivateMessages, false, pInfo->index, r, TRUE);
      break;
    }
    case ORG_TYPE_ANNIV: {
      OrgAnniv r{};
      if (!OrgReadAnnivRecordByIndex(pInfo->index, &r)) break;
      if (r.bRepeat && r.remindTick != -1)
        AnnivRow(false, pInfo->index, r.dateTime, r.bRepeat, r.remindTick, r.remindTickUnit, TRUE);
      else
        __OrgSetNextAlarm();
      break;
    }
    case ORG_TYPE_TODO:
      __OrgSetNextAlarm();
      break;
    default:
      break;
  }
  return 1;
}

int OrgGetAlarmEventNodeCount(UINT32 seconds) {
  if (gState.bDispatching) return gState.dispatchCount;
  TmDateTime t = OrgDateTimeOf(seconds);
  return _OrgSvcAlarmDBGetCountAlarmTime(&t);
}

BOOL OrgRegisterAlarmCallback(OrgAlarmCallback callback) {
  gDisplayCallback = callback;
  return TRUE;
}

BOOL OrgRegisterSetAlarmIndicatorCallback(void*) { return TRUE; }
BOOL OrgIsAlarmRegistered() { return FALSE; }
int OrgGetActiveAlarmCount() { return 0; }

// ---- The full rebuild ---------------------------------------------------------------------
namespace {

// One record of a kind at position p of its alarm-key walk, reduced to
// what its row needs.
struct InitRecord {
  int index;
  int remindTick;
  TmDateTime when;  // an event's start, an anniversary's date, a task's alarm
  OrgRepeatTerm term;
  int unit;  // OrgSchRemindTickUnit or OrgAnnivRemindTickUnit
  TmDate repeatEnd;
  int interval;
  BOOL byDate;
  BOOL exceptWeekends;
  int repeatType;
  BOOL bRepeat;
};

template <typename R>
InitRecord EventInit(const R& r) {
  return InitRecord{r.index,
                    r.remindTick,
                    r.startDateTime,
                    r.repeatTerm,
                    (int)r.remindTickUnit,
                    r.repeatEndDate,
                    r.repeatInterval,
                    r.repeatByDate,
                    r.repeatExceptWeekends,
                    r.repeatType,
                    FALSE};
}

bool OpenKind(OrgSvcAlarmType kind) {
  switch (kind) {
    case ORG_SVC_ALARM_TYPE_SCH:
      return OrgOpenSchTable();
    case ORG_SVC_ALARM_TYPE_ANNIV:
      return OrgOpenAnnivTable();
    case ORG_SVC_ALARM_TYPE_TASK:
      return OrgOpenTodoTable();
    case ORG_SVC_ALARM_TYPE_IMPORTANT:
      return OrgOpenImportantTable();
    case ORG_SVC_ALARM_TYPE_PRIVATE:
      return OrgOpenPrivateTable();
    default:
      return false;
  }
}

bool ReadAt(OrgSvcAlarmType kind, int p, InitRecord* out) {
  if (p == 0 && !OpenKind(kind)) return false;
  switch (kind) {
    case ORG_SVC_ALARM_TYPE_SCH: {
      OrgSch r{};
      if (!OrgReadNextSchRecordByAlarmKey(&r, p, 1)) return false;
      *out = EventInit(r);
      return true;
    }
    case ORG_SVC_ALARM_TYPE_IMPORTANT:
    case ORG_SVC_ALARM_TYPE_PRIVATE: {
      OrgImportant r{};
      if (!(kind == ORG_SVC_ALARM_TYPE_IMPORTANT ? OrgReadNextImportantRecordByAlarmKey(&r, p, 1)
                                                 : OrgReadNextPrivateRecordByAlarmKey(&r, p, 1)))
        return false;
      *out = EventInit(r);
      return true;
    }
    case ORG_SVC_ALARM_TYPE_ANNIV: {
      OrgAnniv r{};
      if (!OrgReadNextAnnivRecordByAlarmKey(&r, p, 1)) return false;
      *out = InitRecord{};
      out->index = r.index, out->remindTick = r.remindTick, out->when = r.dateTime;
      out->unit = r.remindTickUnit, out->bRepeat = r.bRepeat;
      return true;
    }
    case ORG_SVC_ALARM_TYPE_TASK: {
      OrgTodo r{};
      if (!OrgReadNextTodoRecordByAlarmKey(&r, p, 1)) return false;
      *out = InitRecord{};
      out->index = r.index, out->remindTick = r.remindTick, out->when = r.alarmTodoDateTime;
      return true;
    }
    default:
      return false;
  }
}

void WriteInitRow(OrgSvcAlarmType kind, const InitRecord& r) {
  OrgSchRemindTickUnit unit = (OrgSchRemindTickUnit)r.unit;
  switch (kind) {
    case ORG_SVC_ALARM_TYPE_SCH:
      __OrgInitSchAlarmTimer(r.index, r.when, r.term, r.remindTick, unit, r.repeatEnd, r.interval,
                             r.byDate, r.exceptWeekends, r.repeatType);
      break;
    case ORG_SVC_ALARM_TYPE_IMPORTANT:
      __OrgInitImportantAlarmTimer(r.index, r.when, r.term, r.remindTick, unit, r.repeatEnd,
                                   r.interval, r.byDate, r.exceptWeekends, r.repeatType);
      break;
    case ORG_SVC_ALARM_TYPE_PRIVATE:
      __OrgInitPrivateAlarmTimer(r.index, r.when, r.term, r.remindTick, unit, r.repeatEnd,
                                 r.interval, r.byDate, r.exceptWeekends, r.repeatType);
      break;
    case ORG_SVC_ALARM_TYPE_ANNIV:
      __OrgInitAnnivAlarmTimer(r.index, r.when, r.bRepeat, r.remindTick,
                               (OrgAnnivRemindTickUnit)r.unit);
      break;
    case ORG_SVC_ALARM_TYPE_TASK:
      __OrgInitTodoAlarmTimer(r.index, r.when, FALSE);
      break;
    default:
      break;
  }
}

// Up to 30 records of the current kind from the current position; true
// when the kind is finished. The batch is read whole before its rows are
// written: the rows' statements would otherwise end a walk that runs on
// the SQL layer's one current result (the important and private events').
bool __OrgSvcAlarmInit() {
  static InitRecord batch[ORG_SVCALARM_INIT_BATCH];
  int n = 0;
  bool finished = false;
  for (; n < ORG_SVCALARM_INIT_BATCH; n++) {
    batch[n] = InitRecord{};
    if (!ReadAt(gState.initKind, gState.initPosition + n, &batch[n])) {
      finished = true;
      break;
    }
  }
  for (int i = 0; i < n; i++)
    if (batch[i].remindTick != -1) WriteInitRow(gState.initKind, batch[i]);
  gState.initPosition += n;
  return finished;
}

void __OrgSvcAlarmInitCallback(HTimer, ULONG);

void Restart() {
  if (!WmStartTimer(gState.hInitTimer, 1, __OrgSvcAlarmInitCallback, 0))
    SysDebugPrintf(ORG_DBG_FAIL, "OrgInitAlarm:  WmStartTimer()  fail  \n");
}

void __OrgSvcAlarmInitCallback(HTimer, ULONG) {
  switch (gState.initState) {
    case ORG_SVCALARM_INIT_FIRST:
      SysDebugPrintf(kDbgAlarm, "__OrgSvcAlarmInitCallback: ORG_SVCALARM_INIT_FIRST\n");
      gState.initState = ORG_SVCALARM_INIT_NEXT;
      Restart();
      return;
    case ORG_SVCALARM_INIT_NEXT:
      if (__OrgSvcAlarmInit()) {
        gState.initKind = (OrgSvcAlarmType)(gState.initKind + 1);
        gState.initPosition = 0;
        if (gState.initKind >= ORG_SVC_ALARM_TYPE_MAX) gState.initState = ORG_SVCALARM_INIT_FINAL;
      }
      Restart();
      return;
    case ORG_SVCALARM_INIT_FINAL:
      SysDebugPrintf(kDbgAlarm, "__OrgSvcAlarmInitCallback: ORG_SVCALARM_INIT_FINAL\n");
      __OrgSetNextAlarm();
      WmDeleteTimer(gState.hInitTimer);
      gState.hInitTimer = -1;
      return;
  }
}

}  // namespace

BOOL OrgInitAlarm() {
  _OrgSvcAlarmDBClosedAlarmTable();
  gState.initState = ORG_SVCALARM_INIT_FIRST;
  gState.initKind = ORG_SVC_ALARM_TYPE_SCH;
  gState.initPosition = 0;
  if (gState.hInitTimer != -1) {
    SysDebugPrintf(kDbgAlarm, "OrgInitAlarm: already start ghOrgSvcAlarmInitTimer \n");
    return TRUE;
  }
  gState.hInitTimer = WmCreateTimer("OrgInitAlarmTimer");
  if (gState.hInitTimer == -1) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgInitAlarm:  WmCreateTimer()  fail  \n");
    return FALSE;
  }
  Restart();
  return TRUE;
}
