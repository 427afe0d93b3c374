// The anniversary family (see OrgRecord.h): the table OrgAnnivTable with
// its month-key and alarm-on indexes, the rows of OrgAnniv records (local
// time throughout), the record check, the writes with their reminder rows
// and the sync-result callback while the PC suite is connected, and the
// look-up of the anniversary linked to a contact.
//
// Relies on the record store and the alarms (OrgAlarm.h).
#include <cstring>

#include "AcNumber.h"
#include "AcPrintf.h"
#include "OrgAlarm.h"
#include "OrgRecord.h"
#include "OrgStore.h"

namespace {

constexpr const char* kTable = "OrgAnnivTable";

const char* const gpszAnnivFieldName[16] = {"anniv_index",
                                            "anniv_summary",
                                            "anniv_description",
                                            "anniv_datetime",
                                            "anniv_cal_type",
                                            "anniv_remind_tick",
                                            "anniv_remind_tick_unit",
                                            "anniv_remind_alert_type",
                                            "anniv_remind_filename",
                                            "anniv_repeat",
                                            "anniv_alarm_on",
                                            "anniv_month_key",
                                            "anniv_contact_index",
                                            "anniv_contact_name",
                                            "anniv_set_holiday",
                                            "anniv_last_modified"};
const char* const* F = gpszAnnivFieldName;

OrgValidStr gszAnnivValidData;
OrgAlarmCursor gAnnivAlarmCursor;
char gszCreate[768];
char gszIndex[2][128];
// Index names, in the order of gszIndex.
const char* const kIndexName[2] = {"OrgAnnivMonthKeyIndex", "OrgAnnivAlarmOnIndex"};
const char* gIndexTexts[2] = {gszIndex[0], gszIndex[1]};

void ReadRow(void* record) {
  OrgAnniv* r = static_cast<OrgAnniv*>(record);
  r->index = OrgColInt(0);
  OrgColText(1, r->szSummary, sizeof r->szSummary);
  OrgColText(2, r->szDescription, sizeof r->szDescription);
  r->dateTime = OrgDateTimeOf(OrgColSeconds(3));
  r->calType = (OrgCalType)OrgColInt(4);
  r->remindTick = OrgColInt(5);
  r->remindTickUnit = (OrgAnnivRemindTickUnit)OrgColInt(6);
  r->alertType = (OrgAlertType)OrgColInt(7);
  OrgColText(8, r->szRemindFileName, sizeof r->szRemindFileName);
  r->bRepeat = OrgColInt(9);
  r->ctIndex = OrgColInt(12);
  OrgColText(13, r->szContactName, sizeof r->szContactName);
  r->setHoliday = OrgColInt(14);
  r->lastModifiedTime = OrgColSeconds(15);
}

void ReadBound(void* record, const Db2Bind* f, int count) {
  if (count < 16) return;
  OrgAnniv* r = static_cast<OrgAnniv*>(record);
  int v = 0;
  ULONG s = 0;
  OrgBoundInt(f[0], &r->index, true);
  OrgBoundText(f[1], r->szSummary, sizeof r->szSummary);
  OrgBoundText(f[2], r->szDescription, sizeof r->szDescription);
  if (OrgBoundSeconds(f[3], &s)) r->dateTime = OrgDateTimeOf(s);
  v = r->calType, OrgBoundInt(f[4], &v), r->calType = (OrgCalType)v;
  OrgBoundInt(f[5], &r->remindTick);
  v = r->remindTickUnit, OrgBoundInt(f[6], &v), r->remindTickUnit = (OrgAnnivRemindTickUnit)v;
  v = r->alertType, OrgBoundInt(f[7], &v), r->alertType = (OrgAlertType)v;
  OrgBoundText(f[8], r->szRemindFileName, sizeof r->szRemindFileName);
  OrgBoundInt(f[9], &r->bRepeat);
  OrgBoundInt(f[12], &r->ctIndex);
  OrgBoundText(f[13], r->szContactName, sizeof r->szContactName);
  OrgBoundInt(f[14], &r->setHoliday);
  OrgBoundSeconds(f[15], &r->lastModifiedTime);
}

void Quote(const OrgAnniv* r) {
  OrgValidStr& q = gszAnnivValidData;
  std::memset(&q, 0, sizeof q);
  OrgQuoteText(q.szSummary, sizeof q.szSummary, r->szSummary);
  OrgQuoteText(q.szDescription, sizeof q.szDescription, r->szDescription);
  OrgQuoteText(q.szRemindFileName, sizeof q.szRemindFileName, r->szRemindFileName);
  OrgQuoteText(q.szContactName, sizeof q.szContactName, r->szContactName);
}

int Insert(const OrgStoreTable* t, int index, const void* record) {
  const OrgAnniv* r = static_cast<const OrgAnniv*>(record);
  Quote(r);
  const OrgValidStr& q = gszAnnivValidData;
  return OrgQuery(
      "insert into %s values(%d, '%s', '%s', %u, %d, %d, %d, %d, '%s', %d, %d, %d, %d, '%s', %d, "
      "%u)",
      t->name, index, q.szSummary, q.szDescription, (unsigned)OrgSeconds(r->dateTime),
      (int)r->calType, r->remindTick, (int)r->remindTickUnit, (int)r->alertType, q.szRemindFileName,
      r->bRepeat, r->remindTick != -1 ? 1 : 0, r->dateTime.month, r->ctIndex, q.szContactName,
      r->setHoliday, (unsigned)r->lastModifiedTime);
}

// The record's own index goes into anniv_index; the row is the one of
// `index`.
int Update(const OrgStoreTable* t, int index, const void* record) {
  const OrgAnniv* r = static_cast<const OrgAnniv*>(record);
  Quote(r);
  const OrgValidStr& q = gszAnnivValidData;
  return OrgQuery(
      "update %s set %s=%d, %s='%s', %s='%s', %s=%u, %s=%d, %s=%d, %s=%d, %s=%d, %s='%s', %s=%d, "
      "%s=%d, %s=%d, %s=%d, %s='%s', %s=%d, %s=%u where %s=%d",
      t->name, F[0], r->index, F[1], q.szSummary, F[2], q.szDescription, F[3],
      (unsigned)OrgSeconds(r->dateTime), F[4], (int)r->calType, F[5], r->remindTick, F[6],
      (int)r->remindTickUnit, F[7], (int)r->alertType, F[8], q.szRemindFileName, F[9], r->bRepeat,
      F[10], r->remindTick != -1 ? 1 : 0, F[11], r->dateTime.month, F[12], r->ctIndex, F[13],
      q.szContactName, F[14], r->setHoliday, F[15], (unsigned)r->lastModifiedTime, F[0], index);
}

void DeleteAlarm(int index) { _OrgDeleteAlarmTimer(ORG_TYPE_ANNIV, index); }

OrgStoreTable gTable = {
    kTable,
    "Anniv",
    ORG_TYPE_ANNIV,
    "anniv_index",
    gszCreate,
    gIndexTexts,
    2,
    ORG_ANNIV_RECORD_CNT_MAX - 1,
    "OrgAnnivMonthKeyIndex",
    "anniv_month_key",
    "anniv_alarm_on",
    0,
    nullptr,
    DeleteAlarm,
    ReadRow,
    ReadBound,
    ORG_NOTIFY_CONNECTED,
    "pAnnivRecord != NULL",
};

const OrgStoreTable* T() {
  if (gszCreate[0] == '\0') {
    AcSprintfS(gszCreate, sizeof gszCreate,
               "create table %s(%s int primary key, %s varchar(%d), %s varchar(%d), %s bigint, %s "
               "int, %s int, %s int, %s int, %s varchar(%d), %s int, %s int, %s int, %s int, %s "
               "varchar(%d), %s int, %s bigint)",
               kTable, F[0], F[1], 301, F[2], 301, F[3], F[4], F[5], F[6], F[7], F[8], 257, F[9],
               F[10], F[11], F[12], F[13], 151, F[14], F[15]);
    AcSprintfS(gszIndex[0], sizeof gszIndex[0], "create index %s on %s (%s)", kIndexName[0], kTable,
               F[11]);
    AcSprintfS(gszIndex[1], sizeof gszIndex[1], "create index %s on %s (%s)", kIndexName[1], kTable,
               F[10]);
  }
  return &gTable;
}

bool Open(const char* op) {
  if (OrgOpenAnnivTable()) return true;
  SysDebugPrintf(ORG_DBG_FAIL, "%s: OrgOpenAnnivTable(%s) failed! (LastError %d) \n", op, kTable,
                 (int)SysGetLastError());
  return false;
}

int CreateAlarm(int index, const OrgAnniv* r) {
  return _OrgCreateAnnivAlarmTimer(index, r->dateTime, r->bRepeat, r->remindTick, r->remindTickUnit,
                                   1);
}

}  // namespace

const OrgStoreTable* _OrgAnnivTable() { return T(); }

BOOL OrgOpenAnnivTable() {
  int failed = 0;
  switch (OrgStoreOpenStep(T(), &failed)) {
    case ORG_OPEN_OK:
      return TRUE;
    case ORG_OPEN_TABLE:
      SysDebugPrintf(ORG_DBG_FAIL, "OrgOpenAnnivTable : Create Table Failed. (Last Error: 0x%X)\n",
                     (unsigned)SysGetLastError());
      return FALSE;
    case ORG_OPEN_INDEX:
      SysDebugPrintf(ORG_DBG_FAIL,
                     "OrgOpenAnnivTable: Create index %s' Failed. (Last Error : 0x%X)\n",
                     kIndexName[failed], (unsigned)SysGetLastError());
      return FALSE;
    default:  // a pool that cannot be made has the store's own line
      return FALSE;
  }
}
BOOL OrgCloseAnnivTable() { return TRUE; }
BOOL OrgIsAnnivTableOpened() { return OrgStoreIsOpened(T()); }
int OrgGetAnnivRecordCount() { return OrgStoreGetCount(T()); }

BOOL OrgReadAnnivRecordByIndex(int index, OrgAnniv* pAnnivRecord) {
  return OrgStoreReadByIndex(T(), index, pAnnivRecord);
}
BOOL OrgReadNextAnnivRecord(OrgAnniv* pAnnivRecord, int nOffset) {
  return OrgStoreReadNext(T(), pAnnivRecord, nOffset);
}
BOOL OrgReadFirstAnnivRecord(OrgAnniv* pAnnivRecord) {
  return OrgReadNextAnnivRecord(pAnnivRecord, 0);
}
BOOL OrgReadNextAnnivRecordByMonthKey(OrgAnniv* pAnnivRecord, int nOffset, int key) {
  return OrgStoreReadNextByMonthKey(T(), pAnnivRecord, nOffset, key);
}
BOOL OrgReadFirstAnnivRecordByMonthKey(OrgAnniv* pAnnivRecord, int key) {
  return OrgReadNextAnnivRecordByMonthKey(pAnnivRecord, 0, key);
}
BOOL OrgReadNextAnnivRecordByAlarmKey(OrgAnniv* pAnnivRecord, int nOffset, int key) {
  return OrgStoreReadNextByAlarmKey(T(), &gAnnivAlarmCursor, pAnnivRecord, nOffset, key);
}
BOOL OrgReadFirstAnnivRecordByAlarmKey(OrgAnniv* pAnnivRecord, int key) {
  return OrgReadNextAnnivRecordByAlarmKey(pAnnivRecord, 0, key);
}

BOOL __OrgCheckAnnivRecordError(const OrgAnniv* pAnnivRecord, BOOL bAdd) {
  if (!REQUIRE_TEXT(pAnnivRecord != NULL, "pAnnivRecord != NULL")) return FALSE;
  const TmDateTime& d = pAnnivRecord->dateTime;
  if (d.year < 1900 || d.year > 2030 || d.day < 1 || d.day > OrgGetMonthDayCnt(d.year, d.month)) {
    OrgSetLastError(ORG_ERR_DATE);
    return FALSE;
  }
  int count = Db2GetRecordCount(kTable);
  if (bAdd ? count >= ORG_ANNIV_RECORD_CNT_MAX : count > ORG_ANNIV_RECORD_CNT_MAX) {
    OrgSetLastError(ORG_ERR_RECORD_CNT_MAX_OVER);
    return FALSE;
  }
  return TRUE;
}

int OrgAddAnnivRecord(const OrgAnniv* pAnnivRecord) {
  if (!REQUIRE_TEXT(pAnnivRecord != NULL, "pAnnivRecord != NULL")) return -1;
  if (!Open("OrgAddAnnivRecord")) return -1;
  if (!__OrgCheckAnnivRecordError(pAnnivRecord, TRUE)) return -1;
  // The record and its reminder row are one change (OrgTransaction).
  OrgTransaction tx;
  int index = OrgStoreAdd(T(), Insert, pAnnivRecord);
  if (index < 0) return -1;
  if (pAnnivRecord->remindTick != -1) CreateAlarm(index, pAnnivRecord);
  return tx.End() ? index : -1;
}

int OrgUpdateAnnivRecord(int index, const OrgAnniv* pAnnivRecord) {
  if (!REQUIRE_TEXT(pAnnivRecord != NULL, "pAnnivRecord != NULL")) return 0;
  if (!Open("OrgUpdateAnnivRecord")) return 0;
  if (!__OrgCheckAnnivRecordError(pAnnivRecord, FALSE)) return 0;
  // The record and its reminder row are one change (OrgTransaction).
  OrgTransaction tx;
  if (!OrgStoreUpdateRow(T(), Update, index, pAnnivRecord)) return -1;
  _OrgDeleteAlarmTimer(ORG_TYPE_ANNIV, pAnnivRecord->index);
  OrgStoreNotifySync(T(), ORG_CHANGE_UPDATE, index, pAnnivRecord);
  if (pAnnivRecord->remindTick != -1) CreateAlarm(pAnnivRecord->index, pAnnivRecord);
  return tx.End() ? 1 : -1;
}

BOOL OrgDeleteAnnivRecord(int index) { return OrgStoreDelete(T(), index); }
BOOL OrgDeleteAnnivRecordSet(int** ppIndexes, int count) {
  return OrgStoreDeleteSet(T(), ppIndexes, count);
}

BOOL OrgDeleteAllAnnivRecords() {
  // The reminder rows and the table go in one change (OrgTransaction).
  OrgTransaction tx;
  _OrgDeleteAllAlarmTimers(ORG_TYPE_ANNIV);
  return OrgStoreDropTable(T(), "drop table %s") && tx.End();
}

BOOL OrgIsAnnivRecordLinkedWithContact(int contactIndex, int* pAnnivIndex, BOOL* pbLinked) {
  if (!REQUIRE(pAnnivIndex != NULL && pbLinked != NULL)) return FALSE;
  if (contactIndex == -1) {
    *pAnnivIndex = -1;
    *pbLinked = FALSE;
    return FALSE;
  }
  if (!Open("OrgIsAnnivRecordLinkedWithContact")) return FALSE;
  int rows = OrgQuery("select * from %s where %s = %d", kTable, F[12], contactIndex);
  if (rows == -1) {
    SysDebugPrintf(ORG_DBG_FAIL,
                   "OrgIsAnnivRecordLinkedWithContact :  'select * from %s where %s = %d' Failed. "
                   "(Last Error: 0x%X\n",
                   kTable, F[12], contactIndex, (unsigned)SysGetLastError());
    return FALSE;
  }
  if (rows == 0) {
    Db2ClearRow();
    *pAnnivIndex = -1;
    *pbLinked = FALSE;
    return FALSE;
  }
  if (Db2GetNextRow() < 0) {
    SysDebugPrintf(ORG_DBG_FAIL,
                   "OrgIsAnnivRecordLinkedWithContact : Db2GetNextRow() Failed .(Last Error: "
                   "0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2ClearRow();
    return FALSE;
  }
  *pAnnivIndex = OrgColInt(0);
  *pbLinked = TRUE;
  Db2ClearRow();
  return TRUE;
}

void OrgInitalizeAnniversaryBuffer(OrgAnniv* pAnnivRecord) {
  if (!REQUIRE_TEXT(pAnnivRecord != NULL, "pAnnivRecord != NULL")) return;
  OrgAnniv& r = *pAnnivRecord;
  r.szSummary[0] = r.szDescription[0] = r.szRemindFileName[0] = r.szContactName[0] = '\0';
  r.dateTime = OrgLocalNowClamped();
  r.remindTick = -1;
  r.remindTickUnit = ORG_ANNIV_TIME_UNIT_DAY;
  r.alertType = ORG_ALERT_MELODY;
  r.bRepeat = FALSE;
  r.ctIndex = -1;
  r.setHoliday = FALSE;
}
