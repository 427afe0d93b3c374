// The important and private event families (see OrgRecord.h): two tables
// of one layout, OrgImportantTable (columns imp_...) and OrgPrivateTable
// (priv_...), at most 20 events each. One implementation serves both; the
// two sets of operations only name their family.
//
// Their changes reach the sync-result callback only (in sync mode or while
// the PC suite is connected); the wipe logs to the SyncML calendar map.
//
// Relies on the record store, the event families' shared rules
// (OrgEvent.h) and the alarms (OrgAlarm.h).
#include <cstring>

#include "AcPrintf.h"
#include "OrgAlarm.h"
#include "OrgEvent.h"
#include "OrgStore.h"

namespace {

constexpr int kColumns = 21;
constexpr int kMapKind = 1;  // calendar

const char* const gpszImportantFieldName[kColumns] = {"imp_index",
                                                      "imp_summary",
                                                      "imp_description",
                                                      "imp_start_datetime",
                                                      "imp_end_datetime",
                                                      "imp_location",
                                                      "imp_remind_tick",
                                                      "imp_remind_tick_unit",
                                                      "imp_remind_alert_type",
                                                      "imp_remind_file_name",
                                                      "imp_repeat_term",
                                                      "imp_repeat_interval",
                                                      "imp_repeat_by_date",
                                                      "imp_repeat_week_count",
                                                      "imp_repeat_except_weekend",
                                                      "imp_repeat_weekday_type",
                                                      "imp_repeat_enddate",
                                                      "imp_expiration",
                                                      "imp_alarm_on",
                                                      "imp_month_key",
                                                      "imp_last_modified"};
const char* const gpszPrivateFieldName[kColumns] = {"priv_index",
                                                    "priv_summary",
                                                    "priv_description",
                                                    "priv_start_datetime",
                                                    "priv_end_datetime",
                                                    "priv_location",
                                                    "priv_remind_tick",
                                                    "priv_remind_tick_unit",
                                                    "priv_remind_alert_type",
                                                    "priv_remind_file_name",
                                                    "priv_repeat_term",
                                                    "priv_repeat_interval",
                                                    "priv_repeat_by_date",
                                                    "priv_repeat_week_count",
                                                    "priv_repeat_except_weekend",
                                                    "priv_repeat_weekday_type",
                                                    "priv_repeat_enddate",
                                                    "priv_expiration",
                                                    "priv_alarm_on",
                                                    "priv_month_key",
                                                    "priv_last_modified"};

// One of the two families.
struct Family {
  const char* const* F;  // column names
  OrgType kind;
  const char* word;        // "Important" or "Private"
  const char* recordName;  // the record argument's name in reports
  const char* monthIndex;
  const char* alarmIndex;
  int (*createAlarm)(int, TmDateTime, OrgRepeatTerm, int, OrgSchRemindTickUnit, TmDate, int, BOOL,
                     BOOL, int, BOOL);
  OrgStoreTable table;
  OrgValidStr quoted;  // the family's quoted-text buffer
  char create[1024];
  char index[2][128];
  const char* indexTexts[2];
};

// The columns but alarm-on and month key; times in the current offsets
// (the tables keep no daylight-saving column).
void ReadRow(void* record) {
  OrgImportant* r = static_cast<OrgImportant*>(record);
  r->index = OrgColInt(0);
  OrgColText(1, r->szSummary, sizeof r->szSummary);
  OrgColText(2, r->szDescription, sizeof r->szDescription);
  r->startDateTime = OrgEventReadSeconds(OrgColSeconds(3), ORG_DST_CURRENT);
  r->endDateTime = OrgEventReadSeconds(OrgColSeconds(4), ORG_DST_CURRENT);
  OrgColText(5, r->szLocation, sizeof r->szLocation);
  r->remindTick = OrgColInt(6);
  r->remindTickUnit = (OrgSchRemindTickUnit)OrgColInt(7);
  r->alertType = (OrgAlertType)OrgColInt(8);
  OrgColText(9, r->szRemindFileName, sizeof r->szRemindFileName);
  r->repeatTerm = (OrgRepeatTerm)OrgColInt(10);
  r->repeatInterval = OrgColInt(11);
  r->repeatByDate = OrgColInt(12);
  r->repeatWeekCount = (OrgRepeatWeekCount)OrgColInt(13);
  r->repeatExceptWeekends = OrgColInt(14);
  r->repeatType = OrgColInt(15);
  r->repeatEndDate = OrgDateOf(OrgDateTimeOf(OrgColSeconds(16)));
  r->expiration = (OrgExpiration)OrgColInt(17);
  r->lastModifiedTime = OrgColSeconds(20);
}

extern Family gImportant, gPrivate;

void DeleteImportantAlarm(int index) { _OrgDeleteAlarmTimer(ORG_TYPE_IMPORTANT, index); }
void DeletePrivateAlarm(int index) { _OrgDeleteAlarmTimer(ORG_TYPE_PRIVATE, index); }

Family gImportant = {
    gpszImportantFieldName,
    ORG_TYPE_IMPORTANT,
    "Important",
    "pImportantRecord != NULL",
    "OrgImportantMonthKeyIndex",
    "OrgImportantAlarmOnIndex",
    _OrgCreateImportantAlarmTimer,
    {"OrgImportantTable", "Important", ORG_TYPE_IMPORTANT, "imp_index", gImportant.create,
     gImportant.indexTexts, 2, ORG_IMPORTANT_RECORD_CNT_MAX - 1, "OrgImportantMonthKeyIndex",
     "imp_month_key", "imp_alarm_on", kMapKind, nullptr, DeleteImportantAlarm, ReadRow, nullptr,
     ORG_NOTIFY_SYNC_OR_CONNECTED, "pImportantRecord != NULL"},
    {},
    {},
    {},
    {gImportant.index[0], gImportant.index[1]},
};

Family gPrivate = {
    gpszPrivateFieldName,
    ORG_TYPE_PRIVATE,
    "Private",
    "pPrivateRecord != NULL",
    "OrgPrivateMonthKeyIndex",
    "OrgPrivateAlarmOnIndex",
    _OrgCreatePrivateAlarmTimer,
    {"OrgPrivateTable", "Private", ORG_TYPE_PRIVATE, "priv_index", gPrivate.create,
     gPrivate.indexTexts, 2, ORG_PRIVATE_RECORD_CNT_MAX - 1, "OrgPrivateMonthKeyIndex",
     "priv_month_key", "priv_alarm_on", kMapKind, nullptr, DeletePrivateAlarm, ReadRow, nullptr,
     ORG_NOTIFY_SYNC_OR_CONNECTED, "pPrivateRecord != NULL"},
    {},
    {},
    {},
    {gPrivate.index[0], gPrivate.index[1]},
};

const OrgStoreTable* T(Family& f) {
  if (f.create[0] == '\0') {
    const char* const* F = f.F;
    AcSprintfS(f.create, sizeof f.create,
               "create table %s(%s int primary key, %s varchar(%d), %s varchar(%d), %s bigint, %s "
               "bigint, %s varchar(%d), %s int, %s int, %s int, %s varchar(%d), %s int, %s int, "
               "%s int, %s int, %s int, %s int, %s bigint, %s int, %s int, %s int, %s bigint)",
               f.table.name, F[0], F[1], 46, F[2], 301, F[3], F[4], F[5], 46, F[6], F[7], F[8],
               F[9], 257, F[10], F[11], F[12], F[13], F[14], F[15], F[16], F[17], F[18], F[19],
               F[20]);
    AcSprintfS(f.index[0], sizeof f.index[0], "create index %s on %s (%s)", f.monthIndex,
               f.table.name, F[19]);
    AcSprintfS(f.index[1], sizeof f.index[1], "create index %s on %s (%s)", f.alarmIndex,
               f.table.name, F[18]);
  }
  return &f.table;
}

Family& FamilyOf(const OrgStoreTable* t) {
  return t->kind == ORG_TYPE_IMPORTANT ? gImportant : gPrivate;
}

void Quote(Family& f, const OrgImportant* r) {
  std::memset(&f.quoted, 0, sizeof f.quoted);
  OrgQuoteText(f.quoted.szSummary, sizeof f.quoted.szSummary, r->szSummary);
  OrgQuoteText(f.quoted.szDescription, sizeof f.quoted.szDescription, r->szDescription);
  OrgQuoteText(f.quoted.szLocation, sizeof f.quoted.szLocation, r->szLocation);
  OrgQuoteText(f.quoted.szRemindFileName, sizeof f.quoted.szRemindFileName, r->szRemindFileName);
}

int Insert(const OrgStoreTable* t, int index, const void* record) {
  Family& f = FamilyOf(t);
  const OrgImportant* r = static_cast<const OrgImportant*>(record);
  Quote(f, r);
  const OrgValidStr& q = f.quoted;
  return OrgQuery(
      "insert into %s values(%d, '%s', '%s', %u, %u, '%s', %d, %d, %d, '%s', %d, %d, %d, %d, %d, "
      "%d, %u, %d, %d, %d, %u)",
      t->name, index, q.szSummary, q.szDescription,
      (unsigned)OrgEventStoredSeconds(r->startDateTime),
      (unsigned)OrgEventStoredSeconds(r->endDateTime), q.szLocation, r->remindTick,
      (int)r->remindTickUnit, (int)r->alertType, q.szRemindFileName, (int)r->repeatTerm,
      r->repeatInterval, r->repeatByDate, (int)r->repeatWeekCount, r->repeatExceptWeekends,
      r->repeatType, (unsigned)_OrgConverteTmDateToSeconds(&r->repeatEndDate), (int)r->expiration,
      r->remindTick != -1 ? 1 : 0,
      OrgEventMonthKey(r->startDateTime, r->endDateTime, r->repeatTerm),
      (unsigned)r->lastModifiedTime);
}

// The record's own index goes into the index column; the row is the one
// of `index`.
int Update(const OrgStoreTable* t, int index, const void* record) {
  Family& f = FamilyOf(t);
  const char* const* F = f.F;
  const OrgImportant* r = static_cast<const OrgImportant*>(record);
  Quote(f, r);
  const OrgValidStr& q = f.quoted;
  return OrgQuery(
      "update %s set %s=%d, %s='%s', %s='%s', %s=%u, %s=%u, %s='%s', %s=%d, %s=%d, %s=%d, "
      "%s='%s', %s=%d, %s=%d, %s=%d, %s=%d, %s=%d, %s=%d, %s=%u, %s=%d, %s=%d, %s=%d, %s=%u where "
      "%s=%d",
      t->name, F[0], r->index, F[1], q.szSummary, F[2], q.szDescription, F[3],
      (unsigned)OrgEventStoredSeconds(r->startDateTime), F[4],
      (unsigned)OrgEventStoredSeconds(r->endDateTime), F[5], q.szLocation, F[6], r->remindTick,
      F[7], (int)r->remindTickUnit, F[8], (int)r->alertType, F[9], q.szRemindFileName, F[10],
      (int)r->repeatTerm, F[11], r->repeatInterval, F[12], r->repeatByDate, F[13],
      (int)r->repeatWeekCount, F[14], r->repeatExceptWeekends, F[15], r->repeatType, F[16],
      (unsigned)_OrgConverteTmDateToSeconds(&r->repeatEndDate), F[17], (int)r->expiration, F[18],
      r->remindTick != -1 ? 1 : 0, F[19],
      OrgEventMonthKey(r->startDateTime, r->endDateTime, r->repeatTerm), F[20],
      (unsigned)r->lastModifiedTime, F[0], index);
}

bool Open(Family& f, const char* op) {
  if (OrgStoreOpen(T(f))) return true;
  SysDebugPrintf(ORG_DBG_FAIL, "%s: OrgOpen%sTable(%s) failed! (LastError %d) \n", op, f.word,
                 f.table.name, (int)SysGetLastError());
  return false;
}

BOOL Check(Family& f, const OrgImportant* r, BOOL bAdd) {
  if (!REQUIRE_TEXT(r != NULL, f.recordName)) return FALSE;
  return _OrgCheckEventRecord(OrgEventTimingOf(*r), Db2GetRecordCount(f.table.name),
                              f.table.lastSerial + 1, bAdd, ORG_EVENT_CHECK_IMPORTANT_PRIVATE);
}

int CreateAlarm(Family& f, int index, const OrgImportant* r) {
  return f.createAlarm(index, r->startDateTime, r->repeatTerm, r->remindTick, r->remindTickUnit,
                       r->repeatEndDate, r->repeatInterval, r->repeatByDate,
                       r->repeatExceptWeekends, r->repeatType, 1);
}

int Add(Family& f, const OrgImportant* r) {
  if (!REQUIRE_TEXT(r != NULL, f.recordName)) return -1;
  char op[48];
  AcSprintfS(op, sizeof op, "OrgAdd%sRecord", f.word);
  if (!Open(f, op)) return -1;
  if (!Check(f, r, TRUE)) return -1;
  // The record and its reminder row are one change (OrgTransaction).
  OrgTransaction tx;
  int index = OrgStoreAdd(T(f), Insert, r);
  if (index < 0) return -1;
  if (r->remindTick != -1) CreateAlarm(f, index, r);
  return tx.End() ? index : -1;
}

int UpdateRecord(Family& f, int index, const OrgImportant* r) {
  if (!REQUIRE_TEXT(r != NULL, f.recordName)) return 0;
  char op[48];
  AcSprintfS(op, sizeof op, "OrgUpdate%sRecord", f.word);
  if (!Open(f, op)) return 0;
  if (!Check(f, r, FALSE)) return 0;
  // The record and its reminder row are one change (OrgTransaction).
  OrgTransaction tx;
  if (!OrgStoreUpdate(T(f), Update, index, r)) return -1;
  _OrgDeleteAlarmTimer(f.kind, r->index);
  if (r->remindTick != -1) CreateAlarm(f, r->index, r);
  return tx.End() ? 1 : -1;
}

BOOL Wipe(Family& f) {
  // The reminder rows and the table go in one change (OrgTransaction).
  OrgTransaction tx;
  _OrgDeleteAllAlarmTimers(f.kind);
  bool sync = OrgIsPcSuiteSyncMode();
  if (!sync) OrgLogChange(kMapKind, ORG_CHANGE_DELETE_ALL, 0);
  if (!OrgStoreDropTable(T(f), "drop table %s") || !tx.End()) return FALSE;
  if (sync) OrgSmlSendMessage(ORG_SML_MSG_CALENDAR_WIPED);
  return TRUE;
}

BOOL ReadByIndex(Family& f, int index, OrgImportant* r) {
  if (!OrgStoreReadByIndex(T(f), index, r)) return FALSE;
  // No column holds the repeat day: restore it from the start, as a
  // record check after this read expects it.
  r->repeatDayCount = OrgEventRepeatDayCount(OrgEventTimingOf(*r));
  return TRUE;
}

void InitBuffer(OrgImportant* r) {
  r->szSummary[0] = r->szDescription[0] = r->szLocation[0] = r->szRemindFileName[0] = '\0';
  r->alertType = ORG_ALERT_MELODY;
  TmDateTime now = OrgLocalNowClamped();
  now.minute = now.second = 0;
  r->startDateTime = now;
  TmDateTime end = OrgDateTimeOf(OrgSeconds(now) + 3600);
  end.minute = end.second = 0;
  r->endDateTime = end;
  r->remindTick = -1;
  r->remindTickUnit = ORG_SCH_TIME_UNIT_MIN;
  r->repeatTerm = ORG_REPEAT_NONE;
  r->repeatInterval = 1;
  r->repeatByDate = FALSE;
  r->repeatExceptWeekends = FALSE;
  r->repeatWeekCount = ORG_REPEAT_1ST_WEEK;
  r->repeatDayCount = 1;
  r->repeatEndDate = {2030, 12, 31};
  r->expiration = ORG_SCH_EXPIRATION_NONE;
  r->lastModifiedTime = 0;
}

}  // namespace

#define ORG_EVENT_FAMILY_DEFS(Fam, Rec, fam)                                                    \
  BOOL OrgOpen##Fam##Table() { return OrgStoreOpen(T(fam)); }                                   \
  BOOL OrgClose##Fam##Table() { return TRUE; }                                                  \
  BOOL OrgIs##Fam##TableOpened() { return OrgStoreIsOpened(T(fam)); }                           \
  int OrgGet##Fam##RecordCount() { return OrgStoreGetCount(T(fam)); }                           \
  BOOL OrgRead##Fam##RecordByIndex(int index, Rec* pRecord) {                                   \
    return ReadByIndex(fam, index, pRecord);                                                    \
  }                                                                                             \
  BOOL OrgReadNext##Fam##Record(Rec* pRecord, int nOffset) {                                    \
    return OrgStoreReadNext(T(fam), pRecord, nOffset);                                          \
  }                                                                                             \
  BOOL OrgReadFirst##Fam##Record(Rec* pRecord) { return OrgReadNext##Fam##Record(pRecord, 0); } \
  BOOL OrgReadNext##Fam##RecordByMonthKey(Rec* pRecord, int nOffset, int key) {                 \
    return OrgStoreReadNextByMonthKey(T(fam), pRecord, nOffset, key);                           \
  }                                                                                             \
  BOOL OrgReadFirst##Fam##RecordByMonthKey(Rec* pRecord, int key) {                             \
    return OrgReadNext##Fam##RecordByMonthKey(pRecord, 0, key);                                 \
  }                                                                                             \
  BOOL OrgReadNext##Fam##RecordByAlarmKey(Rec* pRecord, int nOffset, int key) {                 \
    return OrgStoreReadNextByColumn(T(fam), pRecord, nOffset, fam.table.alarmColumn, key);      \
  }                                                                                             \
  BOOL OrgReadFirst##Fam##RecordByAlarmKey(Rec* pRecord, int key) {                             \
    return OrgReadNext##Fam##RecordByAlarmKey(pRecord, 0, key);                                 \
  }                                                                                             \
  int OrgAdd##Fam##Record(const Rec* pRecord) { return Add(fam, pRecord); }                     \
  int OrgUpdate##Fam##Record(int index, const Rec* pRecord) {                                   \
    return UpdateRecord(fam, index, pRecord);                                                   \
  }                                                                                             \
  BOOL OrgDelete##Fam##Record(int index) { return OrgStoreDelete(T(fam), index); }              \
  BOOL OrgDelete##Fam##RecordSet(int** ppIndexes, int count) {                                  \
    return OrgStoreDeleteSet(T(fam), ppIndexes, count);                                         \
  }                                                                                             \
  BOOL OrgDeleteAll##Fam##Records() { return Wipe(fam); }                                       \
  int OrgGet##Fam##RecordMonthKey(const Rec* pRecord) {                                         \
    if (!REQUIRE_TEXT(pRecord != NULL, fam.recordName)) return ORG_MONTH_KEY_REPEATANCE;        \
    return OrgEventMonthKey(pRecord->startDateTime, pRecord->endDateTime, pRecord->repeatTerm); \
  }                                                                                             \
  BOOL OrgCheck##Fam##RecordError(const Rec* pRecord, BOOL bAdd) {                              \
    return Check(fam, pRecord, bAdd);                                                           \
  }                                                                                             \
  void OrgInitalize##Fam##Buffer(Rec* pRecord) {                                                \
    if (REQUIRE_TEXT(pRecord != NULL, fam.recordName)) InitBuffer(pRecord);                     \
  }

ORG_EVENT_FAMILY_DEFS(Important, OrgImportant, gImportant)
ORG_EVENT_FAMILY_DEFS(Private, OrgPrivate, gPrivate)

const OrgStoreTable* _OrgImportantTable() { return T(gImportant); }
const OrgStoreTable* _OrgPrivateTable() { return T(gPrivate); }
