// The organizer's reminders: the alarm table (one row per record with a
// reminder, in the SQL table OrgSvcAlarmTable), the computation of when a
// record's reminder next fires, the one time-manager alarm kept pointed at
// the earliest row after the current minute with the dispatch of a fired
// minute to the application's display callback, the full rebuild of the
// table over timer ticks, and the alarm agents (an ordered multiset of
// alarm minutes the application keeps through the service).
//
// Everything runs in the event loop of the task that owns the organizer
// service: the time-manager alarm and the rebuild timer call back into the
// event handler that created them. Nothing here takes a lock.
//
// Relies on the SQL layer, the time manager (alarms, offsets), the event
// manager's soft timers, the calendar and the record families.
#pragma once

#include "OrgCalendar.h"
#include "OrgSvc.h"

// ---- The alarm table -----------------------------------------------------------------------
enum OrgSvcAlarmType : INT8 {
  ORG_SVC_ALARM_TYPE_INVALID = -1,
  ORG_SVC_ALARM_TYPE_SCH = 0,
  ORG_SVC_ALARM_TYPE_ANNIV = 1,
  ORG_SVC_ALARM_TYPE_TASK = 2,
  ORG_SVC_ALARM_TYPE_IMPORTANT = 3,
  ORG_SVC_ALARM_TYPE_PRIVATE = 4,
  ORG_SVC_ALARM_TYPE_MAX = 5,
};

enum OrgSvcAlarmStatus : INT8 {
  ORG_SVC_ALARM_STATUS_INVALID = -1,
  ORG_SVC_ALARM_STATUS_WAIT = 0,
  ORG_SVC_ALARM_STATUS_MISSED_WAIT = 1,
  ORG_SVC_ALARM_STATUS_MISSED = 2,
  ORG_SVC_ALARM_STATUS_COMPLETED = 3,
};

// One row.
struct OrgSvcAlarmDB {
  int index;             // row key, 0 upward
  TmDateTime alarmTime;  // local; seconds always 0 in the table
  OrgSvcAlarmType alarmType;
  int alarmTypeIndex;  // the owning record's index
  OrgSvcAlarmStatus alarmStatus;
  int iAlarmMissedCount;
  BOOL bDRMAlarmTone;
  UINT32 lastModifiedTime;  // written as the local time of the write, never read
};

constexpr const char* ORG_SVC_ALARM_TABLE = "OrgSvcAlarmTable";
extern const char* const gpszOrgSvcAlarmFieldName[8];

BOOL _OrgSvcAlarmDBOpenAlarmTable();
BOOL _OrgSvcAlarmDBIsAlarmTableOpened();
// Drops the table and restarts the rebuild's row numbering.
BOOL _OrgSvcAlarmDBClosedAlarmTable();
// Writes the row of its owner (a new row under the lowest free key, or the
// owner's row rewritten in place): 1, -1 on failure.
int _OrgSvcAlarmDBAddAlarmEvent(OrgSvcAlarmDB* pOrgalarm);
// The rebuild's insert: the next row number as key, no owner look-up, no
// commit; 1 or -1.
int _OrgSvcAlarmDBAddAlarmEvent_Init(OrgSvcAlarmDB* pOrgalarm);
// Rewrites the row whose key is pOrgalarm->index: 1 or -1.
int _OrgSvcAlarmDBUpdateAlarmEvent(OrgSvcAlarmDB* pOrgalarm);
int _OrgSvcAlarmDBGetAlarmEventCount();
BOOL _OrgSvcAlarmDBDeleteAllAlarmEventByAlarmType(OrgSvcAlarmType type);
BOOL _OrgSvcAlarmDBDeleteAlarmEventByTypeIndex(OrgSvcAlarmType type, int ownerIndex);
// The earliest alarm time after the current minute.
BOOL _OrgSvcAlarmDBGetNextAlarmTime(TmDateTime* pDateTime);
// Rows at the minute of pDateTime (its seconds ignored); -1 on failure.
int _OrgSvcAlarmDBGetCountAlarmTime(const TmDateTime* pDateTime);
// The row at position nOffset among the rows of that minute, in the order
// of their last writes.
BOOL _OrgSvcAlarmDBReadAlarmEventByAlarmTime(TmDateTime dateTime, OrgSvcAlarmDB* pOrgalarm,
                                             int nOffset);
// The owner's row key, -1 when it has none; the key for a new row.
int __OrgSvcAlarmDBIsAdded(OrgSvcAlarmType type, int ownerIndex);
int __OrgSvcAlarmDBGetEmptyAlarmRecordIndex();

// ---- When a reminder fires --------------------------------------------------------------
// Two date-times compared as their seconds since 1900, unsigned (the
// seconds pass 2^31 in 1968).
BOOL __OrgDateTimeGreaterThan(const TmDateTime& a, const TmDateTime& b);
BOOL __OrgdateTimeEqual(const TmDateTime& a, const TmDateTime& b);
// The reminder instant of an occurrence: tick minutes, hours, days, weeks
// or 28-day months before it (events), tick days, weeks or 28-day months
// before it (anniversaries and holidays).
TmDateTime __OrgConvertSchAlarmTime(TmDateTime occurrence, int tick, OrgSchRemindTickUnit unit);
TmDateTime __OrgConvertAnnivAlarmTime(TmDateTime occurrence, int tick, OrgAnnivRemindTickUnit unit);
// The next reminder of an event after now (due) and the instant up to
// which its repetition runs (last), local seconds; FALSE when there is none
// before 2031.
BOOL __OrgComputeSchAlarmTime(TmDateTime start, OrgRepeatTerm term, int tick,
                              OrgSchRemindTickUnit unit, TmDate endDate, int interval, BOOL byDate,
                              BOOL exceptWeekends, int weekdayMask, UINT32* pDue, UINT32* pLast);
BOOL __OrgComputeAnnivAlarmTime(TmDateTime date, BOOL bRepeat, int tick,
                                OrgAnnivRemindTickUnit unit, UINT32* pDue);
BOOL __OrgComputeTodoAlarmTime(TmDateTime reminder, BOOL bRepeat, UINT32* pDue);
// A local time converted to UTC and back with the current zone and
// daylight-saving offsets: the time itself, or the time it names when it
// lies inside a daylight-saving change.
UINT32 __OrgNormalizeDueTime(UINT32 due);
// TRUE when the reminder would fire (it computes, lies after now and, for
// events, within the repetition).
BOOL OrgIsValidSchAlarmTimer(TmDateTime start, OrgRepeatTerm term, int tick,
                             OrgSchRemindTickUnit unit, TmDate endDate, int interval, BOOL byDate,
                             BOOL exceptWeekends, int weekdayMask);
BOOL OrgIsValidImportantAlarmTimer(TmDateTime start, OrgRepeatTerm term, int tick,
                                   OrgSchRemindTickUnit unit, TmDate endDate, int interval,
                                   BOOL byDate, BOOL exceptWeekends, int weekdayMask);
BOOL OrgIsValidPrivateAlarmTimer(TmDateTime start, OrgRepeatTerm term, int tick,
                                 OrgSchRemindTickUnit unit, TmDate endDate, int interval,
                                 BOOL byDate, BOOL exceptWeekends, int weekdayMask);
BOOL OrgIsValidAnnivAlarmTimer(TmDateTime date, BOOL bRepeat, int tick,
                               OrgAnnivRemindTickUnit unit);
BOOL OrgIsValidTodoAlarmTimer(TmDateTime reminder, BOOL bRepeat);

// ---- Arming and dispatch ----------------------------------------------------------------
// A fired reminder as the application gets it.
struct OrgAlarmInfo {
  OrgType type;
  int index;
  UINT32 alarmTime;  // the reminder minute, seconds since 1900
};

// Alarm numbers given to the display callback: the record index plus the
// kind's base.
constexpr int ORG_ALARM_NUMBER_ANNIV = 500;
constexpr int ORG_ALARM_NUMBER_TODO = 600;
constexpr int ORG_ALARM_NUMBER_IMPORTANT = 1100;
constexpr int ORG_ALARM_NUMBER_PRIVATE = 1120;

// The display callback: (alarm number, the reminder, reminders of that
// minute); its result is not used.
typedef int (*OrgAlarmCallback)(int alarmNumber, OrgAlarmInfo* pInfo, int count);

enum OrgSvcAlarmInitType : UINT8 {
  ORG_SVCALARM_INIT_FIRST = 0,
  ORG_SVCALARM_INIT_NEXT = 1,
  ORG_SVCALARM_INIT_FINAL = 2,
};
// Records a rebuild tick handles of one kind.
constexpr int ORG_SVCALARM_INIT_BATCH = 30;

// Row creation: 0 when a row was written, -1 when the reminder would not
// fire. bSetNext 1 re-arms the time-manager alarm afterwards.
int _OrgCreateSchAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                            OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval, BOOL byDate,
                            BOOL exceptWeekends, int repeatType, BOOL bSetNext);
int _OrgCreateImportantAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                                  OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval,
                                  BOOL byDate, BOOL exceptWeekends, int repeatType, BOOL bSetNext);
int _OrgCreatePrivateAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                                OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval,
                                BOOL byDate, BOOL exceptWeekends, int repeatType, BOOL bSetNext);
int _OrgCreateAnnivAlarmTimer(int index, TmDateTime dateTime, BOOL bRepeat, int remindTick,
                              OrgAnnivRemindTickUnit unit, BOOL bSetNext);
int _OrgCreateTodoAlarmTimer(int index, TmDateTime alarmDateTime, BOOL bRepeat, BOOL bSetNext);
// The rebuild's twins: the same rows without arming.
int __OrgInitSchAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                           OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval, BOOL byDate,
                           BOOL exceptWeekends, int repeatType);
int __OrgInitImportantAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                                 OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval,
                                 BOOL byDate, BOOL exceptWeekends, int repeatType);
int __OrgInitPrivateAlarmTimer(int index, TmDateTime start, OrgRepeatTerm term, int remindTick,
                               OrgSchRemindTickUnit unit, TmDate repeatEnd, int interval,
                               BOOL byDate, BOOL exceptWeekends, int repeatType);
int __OrgInitAnnivAlarmTimer(int index, TmDateTime dateTime, BOOL bRepeat, int remindTick,
                             OrgAnnivRemindTickUnit unit);
int __OrgInitTodoAlarmTimer(int index, TmDateTime alarmDateTime, BOOL bRepeat);

// Deletes a record's row (resp. all rows of a kind) and re-arms; 1.
int _OrgDeleteAlarmTimer(OrgType kind, int index);
int _OrgDeleteAllAlarmTimers(OrgType kind);
// Deletes the rows of every kind with firing suppressed meanwhile; 1.
int OrgDeleteAllEventAlarms();
// Arms the time-manager alarm for the earliest row after the current
// minute (or none).
void __OrgSetNextAlarm();
// The time manager's callback of the armed alarm.
void __OrgTmAlarmCallback(HObj hAlarm, ULONG param, BOOL bPowerOff, ULONG alarmCount);
// Moves the row of a shown reminder on (repeating records) and re-arms; 1.
int OrgConfirmAlarm(const OrgAlarmInfo* pInfo);
// Starts the full rebuild over timer ticks; FALSE when its timer cannot be
// created.
BOOL OrgInitAlarm();
// Reminders at the minute of `seconds` (during a dispatch: the count taken
// when it started).
int OrgGetAlarmEventNodeCount(UINT32 seconds);
BOOL OrgRegisterAlarmCallback(OrgAlarmCallback callback);
BOOL OrgRegisterSetAlarmIndicatorCallback(void* callback);
BOOL OrgIsAlarmRegistered();
int OrgGetActiveAlarmCount();

// The arming state, for diagnostics and tests.
struct OrgAlarmState {
  HAlarm hArmed;      // -1 none
  UINT32 armedTime;   // 0 none
  BOOL bSkip;         // firing ignored
  BOOL bDispatching;  // a fired minute is being handed out
  int dispatchCount;
  HTimer hInitTimer;  // -1 none
  OrgSvcAlarmInitType initState;
  OrgSvcAlarmType initKind;
  int initPosition;
};
const OrgAlarmState& _OrgGetAlarmState();

// ---- Alarm agents -----------------------------------------------------------------------
struct OrgAlarmAgentLinkedListNode {
  UINT32 value;  // seconds
  int cnt;       // occurrences held, at least 1
  OrgAlarmAgentLinkedListNode* pPrev;
  OrgAlarmAgentLinkedListNode* pNext;
};
struct OrgAlarmAgentLinkedList {
  OrgAlarmAgentLinkedListNode* pHead;  // smallest time
  OrgAlarmAgentLinkedListNode* pTail;  // largest time
  int numElements;                     // sum of the counts
};

OrgAlarmAgentLinkedList* OrgCreateAlarmAgentList();
void OrgDestroyAlarmAgentList();
BOOL OrgAddAlarmAgentEvent(UINT32 seconds);
void OrgDeleteAlarmAgentEvent(UINT32 seconds);
void OrgDeleteAlarmAgentEventNode(UINT32 seconds);
