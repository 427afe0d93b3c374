// The schedule family (see OrgRecord.h): the table OrgSchTable with its
// month-key and alarm-on indexes, the rows of OrgSch records with their
// times in UTC when in range, the record check, the writes with their
// ActiveSync, PC-suite and SyncML notifications and reminder rows, the two
// wipes, the month key and the count of today's remaining schedules.
//
// Relies on the record store, the event families' shared rules
// (OrgEvent.h) and the alarms (OrgAlarm.h).
#include <cstring>

#include "AcPrintf.h"
#include "AcString.h"
#include "OrgAlarm.h"
#include "OrgEvent.h"
#include "OrgStore.h"

namespace {

constexpr const char* kTable = "OrgSchTable";
constexpr int kMapKind = 1;  // calendar

const char* const gpszSchFieldName[23] = {"sch_index",
                                          "sch_summary",
                                          "sch_description",
                                          "sch_dst",
                                          "sch_start_datetime",
                                          "sch_end_datetime",
                                          "sch_location",
                                          "sch_remind_tick",
                                          "sch_remind_tick_unit",
                                          "sch_remind_alert_type",
                                          "sch_remind_file_name",
                                          "sch_repeat_term",
                                          "sch_repeat_interval",
                                          "sch_repeat_by_date",
                                          "sch_repeat_week_count",
                                          "sch_repeat_except_weekend",
                                          "sch_repeat_weekday_type",
                                          "sch_repeat_enddate",
                                          "sch_expiration",
                                          "sch_alarm_on",
                                          "sch_month_key",
                                          "sch_set_holiday",
                                          "sch_last_modified"};
const char* const* F = gpszSchFieldName;

OrgValidStr gszSchValidData;
OrgAlarmCursor gSchAlarmCursor;

char gszCreate[1024];
char gszIndex[2][128];
const char* gIndexTexts[2] = {gszIndex[0], gszIndex[1]};

void ReadRow(void* record) {
  OrgSch* r = static_cast<OrgSch*>(record);
  int dst = OrgColInt(3);
  r->index = OrgColInt(0);
  OrgColText(1, r->szSummary, sizeof r->szSummary);
  OrgColText(2, r->szDescription, sizeof r->szDescription);
  r->startDateTime = OrgEventReadSeconds(OrgColSeconds(4), dst);
  r->endDateTime = OrgEventReadSeconds(OrgColSeconds(5), dst);
  OrgColText(6, r->szLocation, sizeof r->szLocation);
  r->remindTick = OrgColInt(7);
  r->remindTickUnit = (OrgSchRemindTickUnit)OrgColInt(8);
  r->alertType = (OrgAlertType)OrgColInt(9);
  OrgColText(10, r->szRemindFileName, sizeof r->szRemindFileName);
  r->repeatTerm = (OrgRepeatTerm)OrgColInt(11);
  r->repeatInterval = OrgColInt(12);
  r->repeatByDate = OrgColInt(13);
  r->repeatWeekCount = (OrgRepeatWeekCount)OrgColInt(14);
  r->repeatExceptWeekends = OrgColInt(15);
  r->repeatType = OrgColInt(16);
  r->repeatEndDate = OrgDateOf(OrgDateTimeOf(OrgColSeconds(17)));
  r->expiration = (OrgExpiration)OrgColInt(18);
  r->setHoliday = OrgColInt(21);
  r->lastModifiedTime = (UINT32)OrgColSeconds(22);
}

void ReadBound(void* record, const Db2Bind* f, int count) {
  if (count < 23) return;
  OrgSch* r = static_cast<OrgSch*>(record);
  int dst = 0, v = 0;
  ULONG s = 0;
  OrgBoundInt(f[0], &r->index, true);
  OrgBoundText(f[1], r->szSummary, sizeof r->szSummary);
  OrgBoundText(f[2], r->szDescription, sizeof r->szDescription);
  OrgBoundInt(f[3], &dst);
  if (OrgBoundSeconds(f[4], &s)) r->startDateTime = OrgEventReadSeconds(s, dst);
  if (OrgBoundSeconds(f[5], &s)) r->endDateTime = OrgEventReadSeconds(s, dst);
  OrgBoundText(f[6], r->szLocation, sizeof r->szLocation);
  OrgBoundInt(f[7], &r->remindTick);
  v = r->remindTickUnit, OrgBoundInt(f[8], &v), r->remindTickUnit = (OrgSchRemindTickUnit)v;
  v = r->alertType, OrgBoundInt(f[9], &v), r->alertType = (OrgAlertType)v;
  OrgBoundText(f[10], r->szRemindFileName, sizeof r->szRemindFileName);
  v = r->repeatTerm, OrgBoundInt(f[11], &v), r->repeatTerm = (OrgRepeatTerm)v;
  OrgBoundInt(f[12], &r->repeatInterval);
  OrgBoundInt(f[13], &r->repeatByDate);
  v = r->repeatWeekCount, OrgBoundInt(f[14], &v), r->repeatWeekCount = (OrgRepeatWeekCount)v;
  OrgBoundInt(f[15], &r->repeatExceptWeekends);
  OrgBoundInt(f[16], &r->repeatType);
  if (OrgBoundSeconds(f[17], &s)) r->repeatEndDate = OrgDateOf(OrgDateTimeOf(s));
  v = r->expiration, OrgBoundInt(f[18], &v), r->expiration = (OrgExpiration)v;
  OrgBoundInt(f[21], &r->setHoliday);
  if (OrgBoundSeconds(f[22], &s)) r->lastModifiedTime = (UINT32)s;
}

void Quote(const OrgSch* r) {
  std::memset(&gszSchValidData, 0, sizeof gszSchValidData);
  OrgQuoteText(gszSchValidData.szSummary, sizeof gszSchValidData.szSummary, r->szSummary);
  OrgQuoteText(gszSchValidData.szDescription, sizeof gszSchValidData.szDescription,
               r->szDescription);
  OrgQuoteText(gszSchValidData.szLocation, sizeof gszSchValidData.szLocation, r->szLocation);
  OrgQuoteText(gszSchValidData.szRemindFileName, sizeof gszSchValidData.szRemindFileName,
               r->szRemindFileName);
}

int Insert(const OrgStoreTable* t, int index, const void* record) {
  const OrgSch* r = static_cast<const OrgSch*>(record);
  Quote(r);
  const OrgValidStr& q = gszSchValidData;
  return OrgQuery(
      "insert into %s values(%d, '%s', '%s', %d, %u, %u, '%s', %d, %d, %d, '%s', %d, %d, %d, %d, "
      "%d, %d, %u, %d, %d, %d, %d, %u)",
      t->name, index, q.szSummary, q.szDescription, TmGetDayLightSavingOffset(),
      (unsigned)OrgEventStoredSeconds(r->startDateTime),
      (unsigned)OrgEventStoredSeconds(r->endDateTime), q.szLocation, r->remindTick,
      (int)r->remindTickUnit, (int)r->alertType, q.szRemindFileName, (int)r->repeatTerm,
      r->repeatInterval, r->repeatByDate, (int)r->repeatWeekCount, r->repeatExceptWeekends,
      r->repeatType, (unsigned)_OrgConverteTmDateToSeconds(&r->repeatEndDate), (int)r->expiration,
      r->remindTick != -1 ? 1 : 0, OrgGetSchRecordMonthKey(r), r->setHoliday,
      (unsigned)r->lastModifiedTime);
}

// The record's own index goes into sch_index; the row is the one of
// `index`.
int Update(const OrgStoreTable* t, int index, const void* record) {
  const OrgSch* r = static_cast<const OrgSch*>(record);
  Quote(r);
  const OrgValidStr& q = gszSchValidData;
  return OrgQuery(
      "update %s set %s=%d, %s='%s', %s='%s', %s=%d, %s=%u, %s=%u, %s='%s', %s=%d, %s=%d, %s=%d, "
      "%s='%s', %s=%d, %s=%d, %s=%d, %s=%d, %s=%d, %s=%d, %s=%u, %s=%d, %s=%d, %s=%d, %s=%d, %s=%u "
      "where %s=%d",
      t->name, F[0], r->index, F[1], q.szSummary, F[2], q.szDescription, F[3],
      TmGetDayLightSavingOffset(), F[4], (unsigned)OrgEventStoredSeconds(r->startDateTime), F[5],
      (unsigned)OrgEventStoredSeconds(r->endDateTime), F[6], q.szLocation, F[7], r->remindTick,
      F[8], (int)r->remindTickUnit, F[9], (int)r->alertType, F[10], q.szRemindFileName, F[11],
      (int)r->repeatTerm, F[12], r->repeatInterval, F[13], r->repeatByDate, F[14],
      (int)r->repeatWeekCount, F[15], r->repeatExceptWeekends, F[16], r->repeatType, F[17],
      (unsigned)_OrgConverteTmDateToSeconds(&r->repeatEndDate), F[18], (int)r->expiration, F[19],
      r->remindTick != -1 ? 1 : 0, F[20], OrgGetSchRecordMonthKey(r), F[21], r->setHoliday, F[22],
      (unsigned)r->lastModifiedTime, F[0], index);
}

void DeleteAlarm(int index) { _OrgDeleteAlarmTimer(ORG_TYPE_SCH, index); }

void TraceAsDelete(int index) {
  int rc = OrgActiveSync().AS_CalSvc_DeviceDelete != nullptr
               ? OrgActiveSync().AS_CalSvc_DeviceDelete(index, 0)
               : 0;
  SysDebugPrintf(MID_ORGSVC,
                 rc == 1
                     ? "OrgDeleteSchRecord: TEST_ASYNC: AS_CalSvc_DeviceDelete Success (Delete, "
                       "%d)\n"
                     : "OrgDeleteSchRecord: TEST_ASYNC: AS_CalSvc_DeviceDelete Failed (Delete, "
                       "%d)\n",
                 index);
}

// The ActiveSync hook of an add (the other changes run theirs in their
// own order).
int ActiveSyncAdd(OrgChangeOp op, int index) {
  if (op != ORG_CHANGE_ADD) return 1;
  int rc = OrgActiveSync().AS_CalSvc_DeviceAdd != nullptr
               ? OrgActiveSync().AS_CalSvc_DeviceAdd(index)
               : 0;
  SysDebugPrintf(MID_ORGSVC,
                 rc == 1 ? "OrgAddSchRecord: TEST_ASYNC: AS_CalSvc_DeviceAdd Success (ADD, %d)\n"
                         : "OrgAddSchRecord: TEST_ASYNC: AS_CalSvc_DeviceAdd Failed (ADD, %d)\n",
                 index);
  return rc;
}

OrgStoreTable gTable = {
    kTable,
    "Sch",
    ORG_TYPE_SCH,
    "sch_index",
    gszCreate,
    gIndexTexts,
    2,
    ORG_SCH_RECORD_CNT_MAX - 1,
    "OrgSchMonthKeyIndex",
    "sch_month_key",
    "sch_alarm_on",
    kMapKind,
    ActiveSyncAdd,
    DeleteAlarm,
    ReadRow,
    ReadBound,
    ORG_NOTIFY_CHANGE_LOG,
    "pSchRecord != NULL",
};

const OrgStoreTable* T() {
  if (gszCreate[0] == '\0') {
    AcSprintfS(gszCreate, sizeof gszCreate,
               "create table %s(%s int primary key, %s varchar(%d), %s varchar(%d), %s int, %s "
               "bigint, %s bigint, %s varchar(%d), %s int, %s int, %s int, %s varchar(%d), %s "
               "int, %s int, %s int, %s int, %s int, %s int, %s bigint, %s int, %s int, %s int, "
               "%s int, %s bigint)",
               kTable, F[0], F[1], 301, F[2], 301, F[3], F[4], F[5], F[6], 46, F[7], F[8], F[9],
               F[10], 257, F[11], F[12], F[13], F[14], F[15], F[16], F[17], F[18], F[19], F[20],
               F[21], F[22]);
    AcSprintfS(gszIndex[0], sizeof gszIndex[0], "create index %s on %s (%s)", "OrgSchMonthKeyIndex",
               kTable, F[20]);
    AcSprintfS(gszIndex[1], sizeof gszIndex[1], "create index %s on %s (%s)", "OrgSchAlarmOnIndex",
               kTable, F[19]);
  }
  return &gTable;
}

int CreateAlarm(int index, const OrgSch* r) {
  return _OrgCreateSchAlarmTimer(index, r->startDateTime, r->repeatTerm, r->remindTick,
                                 r->remindTickUnit, r->repeatEndDate, r->repeatInterval,
                                 r->repeatByDate, r->repeatExceptWeekends, r->repeatType, 1);
}

bool Open(const char* op) {
  if (OrgStoreOpen(T())) return true;
  SysDebugPrintf(ORG_DBG_FAIL, "%s: OrgOpenSchTable(%s) failed! (LastError %d) \n", op, kTable,
                 (int)SysGetLastError());
  return false;
}

// Time of day as one comparable number.
int TimeOfDay(int h, int m, int s) { return (h * 60 + m) * 60 + s; }

BOOL WipeCommon(bool selectFirst) {
  const OrgStoreTable* t = T();
  // The reminder rows and the table go in one change (OrgTransaction).
  OrgTransaction tx;
  _OrgDeleteAllAlarmTimers(ORG_TYPE_SCH);
  bool sync = OrgIsPcSuiteSyncMode(), connected = OrgIsPcSuiteConnected();
  if (sync) {
    OrgSyncCallback(ORG_TYPE_SCH, 0, nullptr, ORG_CHANGE_DELETE_ALL);
  } else {
    if (!connected) SysDebugPrintf(MID_ORGSVC, "OrgDeleteAllSchRecords > SmlAddChangeLog: \n");
    OrgLogChange(kMapKind, ORG_CHANGE_DELETE_ALL, 0);
    if (connected) OrgSyncCallback(ORG_TYPE_SCH, 0, nullptr, ORG_CHANGE_DELETE_ALL);
  }
  int rows = 0;
  if (selectFirst) {
    rows = Db2CheckTable(kTable) == 1 ? OrgQuery("select * from %s ", kTable) : -1;
    for (int i = 0; i < rows; i++) {
      if (Db2GetNextRow() < 0) {
        SysDebugPrintf(ORG_DBG_FAIL, "  Get Next Record Failed . \n");
        break;
      }
    }
    Db2ClearRow();
  }
  if (!OrgStoreDropTable(t, "drop table %s") || !tx.End()) return FALSE;
  const OrgActiveSyncOps& as = OrgActiveSync();
  if (!selectFirst) {
    if ((as.AS_CalSvc_Cleanup != nullptr ? as.AS_CalSvc_Cleanup() : 0) == 0)
      SysDebugPrintf(ORG_DBG_FAIL, "OrgDeleteAllSchRecords() : AS_CalSvc_Cleanup Err\n");
  } else if (rows >= 1 && as.AS_CalSvc_Cleanup != nullptr) {
    as.AS_CalSvc_Cleanup();
  }
  OrgSyncCallback(ORG_TYPE_SCH, 0, nullptr, ORG_CHANGE_DELETE_ALL);
  if (!sync && !connected) OrgSmlSendMessage(ORG_SML_MSG_CALENDAR_WIPED);
  return TRUE;
}

void NotifyRowGone(int index) {
  TraceAsDelete(index);
  OrgSyncCallback(ORG_TYPE_SCH, index, nullptr, ORG_CHANGE_DELETE);
}

}  // namespace

const OrgStoreTable* _OrgSchTable() { return T(); }

BOOL OrgOpenSchTable() { return OrgStoreOpen(T()); }
BOOL OrgCloseSchTable() { return TRUE; }
BOOL OrgIsSchTableOpened() { return OrgStoreIsOpened(T()); }
int OrgGetSchRecordCount() { return OrgStoreGetCount(T()); }

BOOL OrgReadSchRecordByIndex(int index, OrgSch* pSchRecord) {
  if (!OrgStoreReadByIndex(T(), index, pSchRecord)) return FALSE;
  pSchRecord->repeatDayCount = OrgEventRepeatDayCount(OrgEventTimingOf(*pSchRecord));
  return TRUE;
}

BOOL OrgReadNextSchRecord(OrgSch* pSchRecord, int nOffset) {
  return OrgStoreReadNext(T(), pSchRecord, nOffset);
}
BOOL OrgReadFirstSchRecord(OrgSch* pSchRecord) { return OrgReadNextSchRecord(pSchRecord, 0); }
BOOL OrgReadNextSchRecordByMonthKey(OrgSch* pSchRecord, int nOffset, int key) {
  return OrgStoreReadNextByMonthKey(T(), pSchRecord, nOffset, key);
}
BOOL OrgReadFirstSchRecordByMonthKey(OrgSch* pSchRecord, int key) {
  return OrgReadNextSchRecordByMonthKey(pSchRecord, 0, key);
}
BOOL OrgReadNextSchRecordByAlarmKey(OrgSch* pSchRecord, int nOffset, int key) {
  return OrgStoreReadNextByAlarmKey(T(), &gSchAlarmCursor, pSchRecord, nOffset, key);
}
BOOL OrgReadFirstSchRecordByAlarmKey(OrgSch* pSchRecord, int key) {
  return OrgReadNextSchRecordByAlarmKey(pSchRecord, 0, key);
}

BOOL __OrgCheckRecordError(const OrgSch* pSchRecord, BOOL bAdd) {
  if (!REQUIRE_TEXT(pSchRecord != NULL, "pSchRecord != NULL")) return FALSE;
  return _OrgCheckEventRecord(OrgEventTimingOf(*pSchRecord), Db2GetRecordCount(kTable),
                              ORG_SCH_RECORD_CNT_MAX, bAdd, ORG_EVENT_CHECK_SCHEDULE);
}

int OrgGetSchRecordMonthKey(const OrgSch* pSchRecord) {
  if (!REQUIRE_TEXT(pSchRecord != NULL, "pSchRecord != NULL")) return ORG_MONTH_KEY_REPEATANCE;
  return OrgEventMonthKey(pSchRecord->startDateTime, pSchRecord->endDateTime,
                          pSchRecord->repeatTerm);
}

int OrgAddSchRecord(const OrgSch* pSchRecord) {
  if (!REQUIRE_TEXT(pSchRecord != NULL, "pSchRecord != NULL")) return -1;
  if (!Open("OrgAddSchRecord")) return -1;
  if (!__OrgCheckRecordError(pSchRecord, TRUE)) return -1;
  // The record and its reminder row are one change (OrgTransaction).
  OrgTransaction tx;
  // The ActiveSync hook, then the PC suite or the change log.
  int index = OrgStoreAdd(T(), Insert, pSchRecord);
  if (index < 0) return -1;
  if (pSchRecord->remindTick != -1) CreateAlarm(index, pSchRecord);
  return tx.End() ? index : -1;
}

int OrgUpdateSchRecord(int index, const OrgSch* pSchRecord) {
  if (!REQUIRE_TEXT(pSchRecord != NULL, "pSchRecord != NULL")) return 0;
  if (!Open("OrgUpdateSchRecord")) return 0;
  if (!__OrgCheckRecordError(pSchRecord, FALSE)) return 0;
  // The record and its reminder row are one change (OrgTransaction).
  OrgTransaction tx;
  if (!OrgStoreUpdateRow(T(), Update, index, pSchRecord, true)) return -1;
  const OrgActiveSyncOps& as = OrgActiveSync();
  int rc = as.AS_CalSvc_DeviceUpdate != nullptr ? as.AS_CalSvc_DeviceUpdate(index) : 0;
  SysDebugPrintf(MID_ORGSVC,
                 rc == 1
                     ? "OrgUpdateSchRecord: TEST_ASYNC: OrgUpdateSchRecord Success (UPDATE, %d)\n"
                     : "OrgUpdateSchRecord: TEST_ASYNC: OrgUpdateSchRecord Failed (UPDATE, %d)\n",
                 index);
  OrgSyncCallback(ORG_TYPE_SCH, index, pSchRecord, ORG_CHANGE_UPDATE);
  OrgStoreNotifySync(T(), ORG_CHANGE_UPDATE, index, pSchRecord);
  _OrgDeleteAlarmTimer(ORG_TYPE_SCH, pSchRecord->index);
  if (pSchRecord->remindTick != -1) CreateAlarm(pSchRecord->index, pSchRecord);
  return tx.End() ? 1 : -1;
}

BOOL OrgDeleteSchRecord(int index) { return OrgStoreDeleteAfter(T(), index, NotifyRowGone); }

BOOL OrgDeleteSchRecordSet(int** ppIndexes, int count) {
  if (!Open("OrgDeleteSchRecordSet")) return FALSE;
  if (!OrgStoreDeleteSetRows(T(), ppIndexes, count)) return FALSE;
  for (int i = 0; i < count; i++)
    OrgStoreNotifySync(T(), ORG_CHANGE_DELETE, *ppIndexes[i], nullptr);
  for (int i = 0; i < count; i++) TraceAsDelete(*ppIndexes[i]);
  for (int i = 0; i < count; i++)
    OrgSyncCallback(ORG_TYPE_SCH, *ppIndexes[i], nullptr, ORG_CHANGE_DELETE);
  return TRUE;
}

BOOL OrgDeleteAllSchRecords() { return WipeCommon(false); }
BOOL OrgDeleteAllSchRecords2() { return WipeCommon(true); }

BOOL OrgGetAllSchRecordsIndex(int* pIndexes, int* pCount) {
  return OrgStoreGetAllIndex(T(), pIndexes, pCount);
}

int OrgGetTodayRemainingSchCount(int year, int month, int day, int hour, int minute, int second,
                                 OrgTodayEventInfo* pEvents) {
  SysDebugPrintf(MID_ORGSVC, "OrgGetTodayRemainingSchCount: %04d-%02d-%02d %02d:%02d:%02d\n", year,
                 month, day, hour, minute, second);
  TmDate today = {year, month, day};
  LONG now = TmDateToDays(&today);
  if (!Open("OrgGetTodayRemainingSchCount")) return 0;
  int rows = Db2GetRecordCount(kTable);
  int given = TimeOfDay(hour, minute, second), counted = 0;
  OrgSch r{};
  for (int n = 0; n < rows && OrgReadNextSchRecord(&r, n); n++) {
    TmDate sd = OrgDateOf(r.startDateTime), ed = OrgDateOf(r.endDateTime);
    LONG s = TmDateToDays(&sd), e = TmDateToDays(&ed);
    int st = TimeOfDay(r.startDateTime.hour, r.startDateTime.minute, r.startDateTime.second);
    int et = TimeOfDay(r.endDateTime.hour, r.endDateTime.minute, r.endDateTime.second);
    bool counts = (s == now && (given < st || given < et)) || (s < now && e == now && given < et) ||
                  (s < now && now < e);
    if (!counts) continue;
    if (counted < 2 && pEvents != nullptr) {
      OrgTodayEventInfo& ev = pEvents[counted];
      ev.dbIndex = r.index;
      ev.orgType = ORG_TYPE_SCH;
      AcStrcpyCchEx(ev.szSummary, sizeof ev.szSummary, r.szSummary, __FILE__, __LINE__);
      ev.szDescription[0] = '\0';
      ev.startDateTime = r.startDateTime;
      ev.endDateTime = r.endDateTime;
    }
    counted++;
  }
  // A scan stopped before its end keeps the layer's result open.
  Db2ClearRow();
  return counted;
}

void OrgInitalizeScheduleBuffer(OrgSch* pSchRecord) {
  if (!REQUIRE_TEXT(pSchRecord != NULL, "pSchRecord != NULL")) return;
  OrgSch& r = *pSchRecord;
  r.szSummary[0] = r.szDescription[0] = r.szLocation[0] = r.szRemindFileName[0] = '\0';
  r.alertType = ORG_ALERT_MELODY;
  TmDateTime now = OrgLocalNowClamped();
  now.minute = now.second = 0;
  r.startDateTime = now;
  TmDateTime end = OrgDateTimeOf(OrgSeconds(now) + 3600);
  end.minute = end.second = 0;
  r.endDateTime = end;
  r.remindTick = -1;
  r.remindTickUnit = ORG_SCH_TIME_UNIT_MIN;
  r.repeatTerm = ORG_REPEAT_NONE;
  r.repeatInterval = 1;
  r.repeatByDate = FALSE;
  r.repeatExceptWeekends = FALSE;
  r.repeatWeekCount = ORG_REPEAT_1ST_WEEK;
  r.repeatDayCount = 1;
  r.repeatEndDate = {2030, 12, 31};
  r.expiration = ORG_SCH_EXPIRATION_NONE;
  r.setHoliday = FALSE;
  r.lastModifiedTime = 0;
}

void OrgSchActiveSyncAddNotif(OrgSch* pSchRecord) {
  if (gOrgSyncResultCallback != nullptr && pSchRecord != nullptr)
    gOrgSyncResultCallback(ORG_TYPE_SCH, pSchRecord->index, pSchRecord, ORG_CHANGE_ADD);
}

BOOL OrgReadSchRecordByGlobalUniqueID() { return TRUE; }
int OrgAddSchRecordByVistoEngine() { return -1; }
int OrgUpdateSchRecordByVistoEngine() { return 0; }
int OrgDeleteSchRecordByVistoEngine() { return 0; }
