// The task family (see OrgRecord.h): the table OrgTodoTable with its
// alarm-on index, the rows of OrgTodo records (the alarm moment in UTC when
// in range), the record check, the scans in three orders, the writes with
// their ActiveSync, PC-suite and SyncML notifications and reminder rows,
// and the text filter of the input language.
//
// Relies on the record store, the alarms (OrgAlarm.h) and the text
// engine's conversions.
#include <cstring>

#include "AcPrintf.h"
#include "AcString.h"
#include "MemMgr.h"
#include "OrgAlarm.h"
#include "OrgRecord.h"
#include "OrgStore.h"
#include "wmtext/WmText.h"

namespace {

// Turns tasks into rows and back, and carries each change on to the reminder and to whoever
// follows the task data. Entry points hand gTable to the generic store through T(), which builds
// the SQL texts on first use, together with the row functions the store needs. An add or update
// opens the table and checks the record; then, within one transaction, it writes the row, tells
// ActiveSync and the sync callback, lets the store notify, and sets the reminder. The quoted texts
// and the alarm cursor are shared by the whole file, so their uses must not overlap.
constexpr const char* kTable = "OrgTodoTable";
constexpr int kMapKind = 2;  // task

// The position is the column number used by ReadRow, ReadBound and the statements, so a name can't
// be moved without changing all of them.
const char* const gpszTodoFieldName[15] = {
    "todo_index",           "todo_summary",       "todo_description", "todo_dst",
    "todo_start_date",      "todo_due_date",      "todo_priority",    "todo_complete_date",
    "todo_status",          "todo_last_modified", "todo_remind_tick", "todo_alert_type",
    "todo_remind_filename", "todo_alarm_on",      "todo_alarm_time"};
const char* const* F = gpszTodoFieldName;

// Holds the quoted texts of one record. Each Quote overwrites it, so the statement must be built
// before another record is quoted.
OrgValidStr gszTodoValidData;
OrgAlarmCursor gTodoAlarmCursor;
char gszCreate[768];
char gszIndex[128];
// Points at the buffer, not at a finished text: gszIndex is still empty until T() has run.
const char* gIndexTexts[1] = {gszIndex};

// Whether the alarm moment is kept in UTC: not on 1900-01-01, and on
// 2030-12-31 only while an offset is set.
BOOL __OrgTodoCheckTime(const TmDateTime& dt) {
  if (dt.year == 1900 && dt.month == 1 && dt.day == 1) return FALSE;
  if (dt.year == 2030 && dt.month == 12 && dt.day == 31)
    return TmGetTimeZoneOffset() != 0 || TmGetDayLightSavingOffset() != 0 ? TRUE : FALSE;
  return TRUE;
}

// A moment outside the converted range is stored as its plain local seconds. AlarmRead applies the
// same test to the stored value to decide whether to convert back.
ULONG AlarmStored(const TmDateTime& local) {
  return __OrgTodoCheckTime(local) ? _OrgConvertTmDateTimeToUTC(local) : OrgSeconds(local);
}

TmDateTime AlarmRead(ULONG stored, int dst) {
  TmDateTime dt = OrgDateTimeOf(stored);
  // The row's own daylight saving offset, saved by Insert and Update, goes into the conversion,
  // not a value looked up at reading time.
  if (__OrgTodoCheckTime(dt)) _OrgConvertUTCToLocalWithDstOffset(stored, dst, &dt);
  return dt;
}

void ReadRow(void* record) {
  OrgTodo* r = static_cast<OrgTodo*>(record);
  // Fetched ahead of the other columns because the alarm time at the end needs it. Column 13, the
  // alarm-on flag, is not read: it merely repeats whether remindTick is set.
  int dst = OrgColInt(3);
  r->index = OrgColInt(0);
  OrgColText(1, r->szSummary, sizeof r->szSummary);
  OrgColText(2, r->szDescription, sizeof r->szDescription);
  r->startDate = OrgDateTimeOf(OrgColSeconds(4));
  // Due and completion dates are stored as seconds but kept in the record as days, so the time of
  // day is dropped.
  r->dueDate = OrgDateOf(OrgDateTimeOf(OrgColSeconds(5)));
  r->priority = OrgColInt(6);
  r->dateCompleted = OrgDateOf(OrgDateTimeOf(OrgColSeconds(7)));
  r->bStatus = OrgColInt(8);
  r->lastModifiedTime = (UINT32)OrgColSeconds(9);
  r->remindTick = OrgColInt(10);
  r->alertType = (OrgAlertType)OrgColInt(11);
  OrgColText(12, r->szRemindFileName, sizeof r->szRemindFileName);
  r->alarmTodoDateTime = AlarmRead(OrgColSeconds(14), dst);
}

void ReadBound(void* record, const Db2Bind* f, int count) {
  // The code below reaches up to f[14], so a shorter row is left alone entirely.
  if (count < 15) return;
  OrgTodo* r = static_cast<OrgTodo*>(record);
  int dst = 0, v = 0;
  ULONG s = 0;
  OrgBoundInt(f[0], &r->index, true);
  OrgBoundText(f[1], r->szSummary, sizeof r->szSummary);
  OrgBoundText(f[2], r->szDescription, sizeof r->szDescription);
  OrgBoundInt(f[3], &dst);
  // Unlike ReadRow, this assigns a time only when its column yields a value; otherwise the record
  // keeps what it had.
  if (OrgBoundSeconds(f[4], &s)) r->startDate = OrgDateTimeOf(s);
  if (OrgBoundSeconds(f[5], &s)) r->dueDate = OrgDateOf(OrgDateTimeOf(s));
  OrgBoundInt(f[6], &r->priority);
  if (OrgBoundSeconds(f[7], &s)) r->dateCompleted = OrgDateOf(OrgDateTimeOf(s));
  OrgBoundInt(f[8], &r->bStatus);
  if (OrgBoundSeconds(f[9], &s)) r->lastModifiedTime = (UINT32)s;
  OrgBoundInt(f[10], &r->remindTick);
  // Goes through an int because the helper writes an int and the field is an enumeration; v starts
  // with the old value, so a column that delivers nothing keeps it.
  v = r->alertType, OrgBoundInt(f[11], &v), r->alertType = (OrgAlertType)v;
  OrgBoundText(f[12], r->szRemindFileName, sizeof r->szRemindFileName);
  if (OrgBoundSeconds(f[14], &s)) r->alarmTodoDateTime = AlarmRead(s, dst);
}

void Quote(const OrgTodo* r) {
  // Clears the texts of the previous record first, so nothing of them can remain in this
  // statement.
  std::memset(&gszTodoValidData, 0, sizeof gszTodoValidData);
  OrgQuoteText(gszTodoValidData.szSummary, sizeof gszTodoValidData.szSummary, r->szSummary);
  OrgQuoteText(gszTodoValidData.szDescription, sizeof gszTodoValidData.szDescription,
               r->szDescription);
  OrgQuoteText(gszTodoValidData.szRemindFileName, sizeof gszTodoValidData.szRemindFileName,
               r->szRemindFileName);
}

// Stores the record under `index`, not under the record's own index. The values follow the column
// order of the create statement. The alarm-on column is derived: remindTick -1 means no reminder
// and gives 0, any other value, 0 included, gives 1.
int Insert(const OrgStoreTable* t, int index, const void* record) {
  const OrgTodo* r = static_cast<const OrgTodo*>(record);
  Quote(r);
  const OrgValidStr& q = gszTodoValidData;
  return OrgQuery(
      "insert into %s values(%d, '%s', '%s', %d, %u, %u, %d, %u, %d, %u, %d, %d, '%s', %d, %u)",
      t->name, index, q.szSummary, q.szDescription, TmGetDayLightSavingOffset(),
      (unsigned)OrgSeconds(r->startDate), (unsigned)_OrgConverteTmDateToSeconds(&r->dueDate),
      r->priority, (unsigned)_OrgConverteTmDateToSeconds(&r->dateCompleted), r->bStatus,
      (unsigned)r->lastModifiedTime, r->remindTick, (int)r->alertType, q.szRemindFileName,
      r->remindTick != -1 ? 1 : 0, (unsigned)AlarmStored(r->alarmTodoDateTime));
}

// The record's own index goes into todo_index; the row is the one of
// `index`.
int Update(const OrgStoreTable* t, int index, const void* record) {
  // If the record's index differs from `index`, the statement renumbers the row, because the
  // primary key is among the columns set.
  const OrgTodo* r = static_cast<const OrgTodo*>(record);
  Quote(r);
  const OrgValidStr& q = gszTodoValidData;
  return OrgQuery(
      "update %s set %s=%d, %s='%s', %s='%s', %s=%d, %s=%u, %s=%u, %s=%d, %s=%u, %s=%d, %s=%u, "
      "%s=%d, %s=%d, %s='%s', %s=%d, %s=%u where %s=%d",
      t->name, F[0], r->index, F[1], q.szSummary, F[2], q.szDescription, F[3],
      TmGetDayLightSavingOffset(), F[4], (unsigned)OrgSeconds(r->startDate), F[5],
      (unsigned)_OrgConverteTmDateToSeconds(&r->dueDate), F[6], r->priority, F[7],
      (unsigned)_OrgConverteTmDateToSeconds(&r->dateCompleted), F[8], r->bStatus, F[9],
      (unsigned)r->lastModifiedTime, F[10], r->remindTick, F[11], (int)r->alertType, F[12],
      q.szRemindFileName, F[13], r->remindTick != -1 ? 1 : 0, F[14],
      (unsigned)AlarmStored(r->alarmTodoDateTime), F[0], index);
}

void DeleteAlarm(int index) { _OrgDeleteAlarmTimer(ORG_TYPE_TODO, index); }

// Reach this through T() and not directly: its create and index texts are empty buffers until T()
// has filled them.
OrgStoreTable gTable = {
    kTable,
    "Todo",
    ORG_TYPE_TODO,
    "todo_index",
    gszCreate,
    gIndexTexts,
    1,
    ORG_TODO_RECORD_CNT_MAX - 1,
    nullptr,
    nullptr,
    "todo_alarm_on",
    kMapKind,
    nullptr,
    DeleteAlarm,
    ReadRow,
    ReadBound,
    ORG_NOTIFY_CHANGE_LOG,
    "pTodoRecord != NULL",
};

const OrgStoreTable* T() {
  // The first character of the create text serves as the mark that both texts are built, so later
  // calls return at once. Column widths are fixed here and count for newly created tables only.
  if (gszCreate[0] == '\0') {
    AcSprintfS(gszCreate, sizeof gszCreate,
               "create table %s(%s int primary key not null, %s varchar(%d), %s varchar(%d), %s "
               "int, %s bigint, %s bigint, %s int, %s bigint, %s int, %s bigint, %s int, %s int, "
               "%s varchar(%d), %s int, %s bigint)",
               kTable, F[0], F[1], 300, F[2], 300, F[3], F[4], F[5], F[6], F[7], F[8], F[9], F[10],
               F[11], F[12], 256, F[13], F[14]);
    AcSprintfS(gszIndex, sizeof gszIndex, "create index %s on %s(%s)", "OrgTodoAlarmOnIndex",
               kTable, F[13]);
  }
  return &gTable;
}

// The open traces its failing step first (OrgOpenTodoTable).
bool Open(const char* failFormat) {
  if (OrgOpenTodoTable()) return true;
  SysDebugPrintf(ORG_DBG_FAIL, failFormat, kTable, (int)SysGetLastError());
  return false;
}

// The ActiveSync hook of a change, with its trace.
void ActiveSync(OrgChangeOp op, int index) {
  const OrgActiveSyncOps& as = OrgActiveSync();
  int rc = 0;
  switch (op) {
    case ORG_CHANGE_ADD:
      // A hook that isn't set counts as 0 and is traced as failed. The result decides only the
      // trace text; the change itself goes on either way.
      rc = as.AS_TaskSvc_DeviceAdd != nullptr ? as.AS_TaskSvc_DeviceAdd(index) : 0;
      SysDebugPrintf(MID_ORGSVC,
                     rc == 1 ? "OrgAddTodoRecord: TEST_ASYNC:device add Success (ADD, %d)\n"
                             : "OrgAddTodoRecord: TEST_ASYNC: device add  Failed (ADD, %d)\n",
                     index);
      break;
    case ORG_CHANGE_UPDATE:
      rc = as.AS_TaskSvc_DeviceUpdate != nullptr ? as.AS_TaskSvc_DeviceUpdate(index) : 0;
      SysDebugPrintf(MID_ORGSVC,
                     rc == 1 ? "OrgUpdateTodoRecord: TEST_ASYNC: AS_TaskSvc_DeviceUpdate Success "
                               "(Update, %d)\n"
                             : "OrgUpdateTodoRecord: TEST_ASYNC: AS_TaskSvc_DeviceUpdate Failed "
                               "(Update, %d)\n",
                     index);
      break;
    case ORG_CHANGE_DELETE:
      rc = as.AS_TaskSvc_DeviceDelete != nullptr ? as.AS_TaskSvc_DeviceDelete(index, 0) : 0;
      SysDebugPrintf(MID_ORGSVC,
                     rc == 1 ? "OrgDeleteTodoRecord: TEST_ASYNC: AS_TaskSvc_DeviceDelete Success "
                               "(Delete, %d)\n"
                             : "OrgDeleteTodoRecord: TEST_ASYNC: AS_TaskSvc_DeviceDelete Failed "
                               "(Delete, %d)\n",
                     index);
      break;
    default:
      break;
  }
}

// Every change of a task is first told to ActiveSync and the callback,
// then by the family's rule.
void Notify(OrgChangeOp op, int index, const OrgTodo* r) {
  ActiveSync(op, index);
  OrgSyncCallback(ORG_TYPE_TODO, index, r, op);
}

// Handed to OrgStoreDeleteAfter as its callback. A deleted task has no record left to show, hence
// the null.
void RowGone(int index) { Notify(ORG_CHANGE_DELETE, index, nullptr); }

int CreateAlarm(int index, const OrgTodo* r) {
  return _OrgCreateTodoAlarmTimer(index, r->alarmTodoDateTime, 0, 1);
}

// Both ends of the range count as valid. The day is measured against the month's length:
// 2011-02-29 fails because that month has 28 days, 2012-02-29 passes.
bool DateOk(int year, int month, int day) {
  return year >= 1900 && year <= 2030 && day >= 1 && day <= OrgGetMonthDayCnt(year, month);
}

}  // namespace

const OrgStoreTable* _OrgTodoTable() { return T(); }

// Names the step that failed in the trace. ORG_OPEN_POOL gives FALSE without a trace of its own
// here.
BOOL OrgOpenTodoTable() {
  switch (OrgStoreOpenStep(T())) {
    case ORG_OPEN_OK:
      return TRUE;
    case ORG_OPEN_TABLE:
      SysDebugPrintf(ORG_DBG_FAIL,
                     "OrgOpenTodoTable : 'create table %s' Failed.(Last Error: 0x%X)\n", kTable,
                     (unsigned)SysGetLastError());
      return FALSE;
    case ORG_OPEN_INDEX:
      SysDebugPrintf(ORG_DBG_FAIL,
                     "OrgOpenTodoTable : Create Single Index on Alarm-On Field Failed.(Last "
                     "Error: 0x%X)\n",
                     (unsigned)SysGetLastError());
      return FALSE;
    case ORG_OPEN_POOL:
      break;
  }
  return FALSE;
}
// Nothing is held open between calls, so closing only reports success; the rows stay.
BOOL OrgCloseTodoTable() { return TRUE; }
BOOL OrgIsTodoTableOpened() { return OrgStoreIsOpened(T()); }
int OrgGetTodoRecordCount() { return OrgStoreGetCount(T()); }

BOOL OrgReadTodoRecordByIndex(int index, OrgTodo* pTodoRecord) {
  return OrgStoreReadByIndex(T(), index, pTodoRecord);
}

// The summary is the last sort key in each case and settles ties. Status order puts the due date
// in between, and any order value other than status or due sorts by priority. The statement is
// built anew for each call, so the caller must repeat the same order while stepping through
// offsets.
BOOL OrgReadNextTodoRecord(OrgTodo* pTodoRecord, int nOffset, int order) {
  char sql[160];
  if (order == ORG_TODO_ORDER_STATUS)
    AcSprintfS(sql, sizeof sql, "select * from %s order by %s , %s , %s", kTable, F[8], F[5], F[1]);
  else if (order == ORG_TODO_ORDER_DUE)
    AcSprintfS(sql, sizeof sql, "select * from %s order by %s , %s", kTable, F[5], F[1]);
  else
    AcSprintfS(sql, sizeof sql, "select * from %s order by %s , %s", kTable, F[6], F[1]);
  return OrgStoreReadNextQuery(T(), pTodoRecord, nOffset, sql);
}

BOOL OrgReadFirstTodoRecord(OrgTodo* pTodoRecord, int order) {
  return OrgReadNextTodoRecord(pTodoRecord, 0, order);
}

BOOL OrgReadNextTodoRecordByAlarmKey(OrgTodo* pTodoRecord, int nOffset, int key) {
  // All walks by alarm key share one cursor, so two interleaved walks would work on the same
  // state.
  BOOL ok = OrgStoreReadNextByAlarmKey(T(), &gTodoAlarmCursor, pTodoRecord, nOffset, key);
  if (!ok && nOffset >= 0)
    SysDebugPrintf(ORG_DBG_DB, "OrgReadNextTodoRecordByAlarmKey: nFieldCount <= 0. \n");
  return ok;
}

BOOL OrgReadFirstTodoRecordByAlarmKey(OrgTodo* pTodoRecord, int key) {
  return OrgReadNextTodoRecordByAlarmKey(pTodoRecord, 0, key);
}

// Checks the dates one by one, then their order, then the table's size, and stops at the first
// failure, whose code becomes the last error. The table must be open already, as the count is
// taken from it; the add and the update see to that.
BOOL _OrgCheckTodoRecordError(const OrgTodo* pTodoRecord, BOOL bAdd) {
  if (!REQUIRE_TEXT(pTodoRecord != NULL, "pTodoRecord != NULL")) return FALSE;
  const OrgTodo& r = *pTodoRecord;
  auto startLine = [&]() {
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgCheckTodoRecordError: pTodoRecord->startDate = %d/%d/%d\n",
                   r.startDate.year, r.startDate.month, r.startDate.day);
  };
  auto dueLine = [&]() {
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgCheckTodoRecordError: pTodoRecord->dueDate = %d/%d/%d\n",
                   r.dueDate.year, r.dueDate.month, r.dueDate.day);
  };
  // Both dates must be valid before they are turned into day numbers for the comparison below.
  if (!DateOk(r.startDate.year, r.startDate.month, r.startDate.day)) {
    OrgSetLastError(ORG_ERR_START_DATE);
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgCheckTodoRecordError: ORG_ERR_START_DATE!\n");
    startLine();
    return FALSE;
  }
  if (!DateOk(r.dueDate.year, r.dueDate.month, r.dueDate.day)) {
    OrgSetLastError(ORG_ERR_DUE_DATE);
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgCheckTodoRecordError: ORG_ERR_DUE_DATE!\n");
    dueLine();
    return FALSE;
  }
  // Only the day of the start counts, so a task that starts at 15:00 and is due the same day
  // passes.
  TmDate start = OrgDateOf(r.startDate);
  if (TmDateToDays(&r.dueDate) < TmDateToDays(&start)) {
    OrgSetLastError(ORG_ERR_TODO_DURATION);
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgCheckTodoRecordError: ORG_ERR_TODO_DURATION!\n");
    startLine();
    dueLine();
    return FALSE;
  }
  int count = Db2GetRecordCount(kTable);
  // An add needs room for one more record, an update does not: with a limit of 100 and 100 rows,
  // the add is refused and the update allowed.
  if (bAdd ? count >= ORG_TODO_RECORD_CNT_MAX : count > ORG_TODO_RECORD_CNT_MAX) {
    OrgSetLastError(ORG_ERR_RECORD_CNT_MAX_OVER);
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgCheckTodoRecordError: ORG_ERR_RECORD_CNT_MAX_OVER!\n");
    return FALSE;
  }
  return TRUE;
}

// Returns the new row's index, or -1 when opening, checking, writing or ending the transaction
// fails.
int OrgAddTodoRecord(const OrgTodo* pTodoRecord) {
  if (!Open("OrgAddTodoRecord: OrgOpenTodoTable(%s) failed! (LastError %d) \n")) return -1;
  if (!_OrgCheckTodoRecordError(pTodoRecord, TRUE)) {
    SysDebugPrintf(ORG_DBG_FAIL,
                   "OrgAddTodoRecord : __OrgCheckMemoRecordError(pMemoRecord, TRUE)  Failed. (Last "
                   "Error: 0x%X\n",
                   (unsigned)SysGetLastError());
    return -1;
  }
  // The record and its reminder row are one change (OrgTransaction).
  OrgTransaction tx;
  int index = OrgStoreAddRow(T(), Insert, pTodoRecord);
  if (index < 0) return -1;
  // Runs after the row is written, because the followers are given its index, which the store
  // assigns.
  Notify(ORG_CHANGE_ADD, index, pTodoRecord);
  OrgStoreNotifySync(T(), ORG_CHANGE_ADD, index, pTodoRecord);
  if (pTodoRecord->remindTick != -1) CreateAlarm(index, pTodoRecord);
  // The index is reported only once the transaction has ended well; until then the row may not be
  // relied on.
  return tx.End() ? index : -1;
}

// Has three answers: 1 for success, 0 when the table, the row or the transaction fails, and -1 for
// a record that does not pass the check. A caller must compare with 1, since -1 also counts as
// true.
int OrgUpdateTodoRecord(int index, const OrgTodo* pTodoRecord) {
  if (!Open("OrgUpdateTodoRecord: OrgOpenTodoTable(%s)failed!(LastError %d)\n")) return 0;
  if (!_OrgCheckTodoRecordError(pTodoRecord, FALSE)) {
    SysDebugPrintf(ORG_DBG_FAIL,
                   "OrgUpdateTodoRecord : __OrgCheckTodoRecordError(pTodoRecord, TRUE)  Failed. "
                   "(Last Error: 0x%X\n",
                   (unsigned)SysGetLastError());
    return -1;
  }
  // The record and its reminder row are one change (OrgTransaction).
  OrgTransaction tx;
  if (!OrgStoreUpdateRow(T(), Update, index, pTodoRecord)) return 0;
  Notify(ORG_CHANGE_UPDATE, index, pTodoRecord);
  OrgStoreNotifySync(T(), ORG_CHANGE_UPDATE, index, pTodoRecord);
  // The reminder is removed and made again instead of being changed, which also covers a task
  // whose remindTick has become -1: it loses its row and gets no new one.
  _OrgDeleteAlarmTimer(ORG_TYPE_TODO, pTodoRecord->index);
  if (pTodoRecord->remindTick != -1) CreateAlarm(pTodoRecord->index, pTodoRecord);
  return tx.End() ? 1 : 0;
}

BOOL OrgDeleteTodoRecord(int index) { return OrgStoreDeleteAfter(T(), index, RowGone); }

BOOL OrgDeleteTodoRecordSet(int** ppIndexes, int count) {
  // Followers are told only after the store has deleted the set, one message for each index. The
  // array holds pointers to the indexes, not the indexes themselves.
  if (!OrgStoreDeleteSetRows(T(), ppIndexes, count)) return FALSE;
  for (int i = 0; i < count; i++)
    OrgStoreNotifySync(T(), ORG_CHANGE_DELETE, *ppIndexes[i], nullptr);
  return TRUE;
}

BOOL OrgDeleteAllTodoRecords() {
  // The reminder rows and the table go in one change (OrgTransaction).
  OrgTransaction tx;
  _OrgDeleteAllAlarmTimers(ORG_TYPE_TODO);
  // Read once, so that the callback or log entry here and the message further down follow the same
  // mode.
  bool sync = OrgIsPcSuiteSyncMode();
  if (sync)
    OrgSyncCallback(ORG_TYPE_TODO, 0, nullptr, ORG_CHANGE_DELETE_ALL);
  else
    OrgLogChange(kMapKind, ORG_CHANGE_DELETE_ALL, 0);
  // The drop is tried first, and the transaction is ended only if it worked. The message and the
  // ActiveSync cleanup come afterwards, so neither goes out for a wipe that failed.
  if (!OrgStoreDropTable(T(), "drop table %s ") || !tx.End()) return FALSE;
  if (!sync) OrgSmlSendMessage(ORG_SML_MSG_TASK_WIPED);
  const OrgActiveSyncOps& as = OrgActiveSync();
  // A missing hook is traced like a failed cleanup, but the rows are gone by then and the result
  // stays TRUE.
  if ((as.AS_TaskSvc_Cleanup != nullptr ? as.AS_TaskSvc_Cleanup() : 0) == 0)
    SysDebugPrintf(ORG_DBG_FAIL, "OrgDeleteAllTodoRecords() : AS_CtSvc_Cleanup Err\n");
  return TRUE;
}

BOOL OrgGetAllTodoRecordsIndex(int* pIndexes, int* pCount) {
  return OrgStoreGetAllIndex(T(), pIndexes, pCount);
}

// Sorts a task by its span. Different start and due days give the repeating key, as does a null
// record. A single day at either edge of the month gives the overlapped key, since a time zone
// shift could move it into the neighbouring month. Otherwise the month itself is the key: 14 May
// gives 5, 31 May the overlapped key.
int OrgGetTodoRecordMonthKey(const OrgTodo* pTodoRecord) {
  if (!REQUIRE_TEXT(pTodoRecord != NULL, "pTodoRecord != NULL")) return ORG_MONTH_KEY_REPEATANCE;
  const TmDateTime& s = pTodoRecord->startDate;
  const TmDate& d = pTodoRecord->dueDate;
  if (s.year != d.year || s.month != d.month || s.day != d.day) return ORG_MONTH_KEY_REPEATANCE;
  if (s.day == 1 || s.day == OrgGetMonthDayCnt(s.year, s.month))
    return ORG_MONTH_KEY_OVERLAPPED_UTC;
  return s.month;
}

void OrgInitalizeTodoBuffer(OrgTodo* pTodoRecord) {
  if (!REQUIRE_TEXT(pTodoRecord != NULL, "pTodoRecord != NULL")) return;
  OrgTodo& r = *pTodoRecord;
  r.szSummary[0] = r.szDescription[0] = r.szRemindFileName[0] = '\0';
  TmDateTime now = OrgLocalNowClamped();
  now.second = 0;
  r.startDate = now;
  // Due one hour after the start, kept as a day only: at 10:20 that is the same day, at 23:30 the
  // next one.
  r.dueDate = OrgDateOf(OrgDateTimeOf(OrgSeconds(now) + 3600));
  r.alarmTodoDateTime = now;
  // -1 is the value the rest of the file tests for "no reminder", so a fresh record creates no
  // alarm row although its alarm time is set.
  r.remindTick = -1;
  r.alertType = ORG_ALERT_MELODY;
  r.priority = 0;
  r.bStatus = FALSE;
  // A placeholder at the last day DateOk accepts; together with bStatus FALSE the task starts as
  // not completed.
  r.dateCompleted = {2030, 12, 31};
  r.lastModifiedTime = 0;
}

// Drops the characters outside the input language's range, in place. The text is widened first,
// because the test works on whole characters, and converted back afterwards.
void __OrgTodoCheckString(char* pszText) {
  if (!REQUIRE(pszText != NULL)) return;
  char text[306];
  AcStrcpyCchEx(text, sizeof text, pszText, __FILE__, __LINE__);
  // Both conversions are given sizes in bytes, so sizeof is right here although the elements are
  // wide.
  WCHAR wide[205];
  int n = WmConvert2PCode(wide, (INT32)sizeof wide, text);
  WCHAR* kept =
      static_cast<WCHAR*>(MemAllocTraceEx(0, (UINT32)(n + 1) * sizeof(WCHAR), __FILE__, __LINE__));
  // Without memory the caller's text stays as it was, unfiltered.
  if (kept == nullptr) return;
  int k = 0;
  for (int i = 0; i < n; i++)
    if (_WmLngIsCodeRange(wide[i])) kept[k++] = wide[i];
  // The block has n + 1 elements, so the terminator fits even when no character was dropped.
  kept[k] = 0;
  WmConvert2LCode(text, (INT32)sizeof text, kept);
  MemFreeTraceMultiHeap(kept, __FILE__, __LINE__);
  // Never longer than what the caller gave: its buffer holds no more.
  if (std::strlen(text) <= std::strlen(pszText)) std::memcpy(pszText, text, std::strlen(text) + 1);
}

BOOL OrgReadTodoRecordByGlobalUniqueID() { return FALSE; }
BOOL OrgIsTodoRecordDuplicated(int*, const OrgTodo*) { return FALSE; }
int OrgAddTodoRecordByVistoEngine() { return -1; }
int OrgUpdateTodoRecordByVistoEngine() { return 0; }
int OrgDeleteTodoRecordByVistoEngine() { return 0; }
