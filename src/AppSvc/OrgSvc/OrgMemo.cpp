// The memo and holiday families (see OrgRecord.h): OrgMemoTable (free text
// of up to 3000 bytes with a date, reported to the SyncML memo map) and
// OrgHolidayTable (a named date, reported to the sync-result callback
// while the PC suite is connected). Neither has reminders; both keep local
// time.
//
// A memo text longer than 256 bytes is bound as a statement parameter: the
// quoted text of a long memo would not fit the SQL layer's statement.
//
// Relies on the record store.
#include <cstring>

#include "AcPrintf.h"
#include "OrgRecord.h"
#include "OrgStore.h"

namespace {

// ---- Memo ---------------------------------------------------------------------------------
constexpr const char* kMemoTable = "OrgMemoTable";
constexpr int kMemoMapKind = 3;
// Longest memo text written as a quoted literal.
constexpr size_t kMemoLiteralMax = 256;

const char* const gpszMemoFieldName[4] = {"memo_index", "memo_description", "memo_datetime",
                                          "memo_last_modified"};
const char* const* FM = gpszMemoFieldName;

// The memo family's quoted text: twice the text plus the terminator.
char gszMemoValidData[2 * sizeof(OrgMemo::szDescription) + 1];
char gszMemoCreate[256];

void ReadMemoRow(void* record) {
  OrgMemo* r = static_cast<OrgMemo*>(record);
  r->index = OrgColInt(0);
  OrgColText(1, r->szDescription, sizeof r->szDescription);
  r->dateTime = OrgDateTimeOf(OrgColSeconds(2));
  r->lastModifiedTime = (UINT32)OrgColSeconds(3);
}

// Runs an insert or update whose description is "?", bound to the text.
int RunBound(const char* sql, const char* text) {
  hDb2Stmt h = Db2StmtCreate("%s", sql);
  if (h == -1) return -1;
  int rc = -1;
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  if (p != nullptr && Db2StmtGetParamCount(h) == 1) {
    p[0].bufferType = DBKIT_BUF_STRING;
    p[0].pBuffer = const_cast<char*>(text);
    p[0].bufferLength = std::strlen(text);
    *p[0].pLength = (unsigned long)std::strlen(text);
    if (p[0].pIsNull != nullptr) *p[0].pIsNull = 0;
    rc = Db2StmtExecute(h) < 0 ? -1 : 1;
  }
  Db2StmtDestroy(h);
  if (rc == -1) OrgRollback();
  return rc;
}

int InsertMemo(const OrgStoreTable* t, int index, const void* record) {
  const OrgMemo* r = static_cast<const OrgMemo*>(record);
  unsigned dt = (unsigned)OrgSeconds(r->dateTime), lm = (unsigned)r->lastModifiedTime;
  if (std::strlen(r->szDescription) > kMemoLiteralMax) {
    char sql[256];
    AcSprintfS(sql, sizeof sql, "insert into %s values(%d, ?, %u, %u)", t->name, index, dt, lm);
    return RunBound(sql, r->szDescription);
  }
  std::memset(gszMemoValidData, 0, sizeof gszMemoValidData);
  OrgQuoteText(gszMemoValidData, sizeof gszMemoValidData, r->szDescription);
  return OrgQuery("insert into %s values(%d, '%s', %u, %u)", t->name, index, gszMemoValidData, dt,
                  lm);
}

// The record's own index is both the new key and the row's.
int UpdateMemo(const OrgStoreTable* t, int, const void* record) {
  const OrgMemo* r = static_cast<const OrgMemo*>(record);
  unsigned dt = (unsigned)OrgSeconds(r->dateTime), lm = (unsigned)r->lastModifiedTime;
  if (std::strlen(r->szDescription) > kMemoLiteralMax) {
    char sql[256];
    AcSprintfS(sql, sizeof sql, "update %s set %s=%d, %s=?, %s=%u, %s=%u where %s=%d", t->name,
               FM[0], r->index, FM[1], FM[2], dt, FM[3], lm, FM[0], r->index);
    return RunBound(sql, r->szDescription);
  }
  std::memset(gszMemoValidData, 0, sizeof gszMemoValidData);
  OrgQuoteText(gszMemoValidData, sizeof gszMemoValidData, r->szDescription);
  return OrgQuery("update %s set %s=%d, %s='%s', %s=%u, %s=%u where %s=%d", t->name, FM[0],
                  r->index, FM[1], gszMemoValidData, FM[2], dt, FM[3], lm, FM[0], r->index);
}

OrgStoreTable gMemoTable = {
    kMemoTable,
    "Memo",
    ORG_TYPE_MEMO,
    "memo_index",
    gszMemoCreate,
    nullptr,
    0,
    ORG_MEMO_RECORD_CNT_MAX - 1,
    nullptr,
    nullptr,
    nullptr,
    kMemoMapKind,
    nullptr,
    nullptr,
    ReadMemoRow,
    nullptr,
    ORG_NOTIFY_CHANGE_LOG,
    "pMemoRecord != NULL",
};

const OrgStoreTable* TM() {
  if (gszMemoCreate[0] == '\0')
    AcSprintfS(gszMemoCreate, sizeof gszMemoCreate,
               "create table %s(%s int primary key, %s varchar(%d), %s bigint, %s bigint)",
               kMemoTable, FM[0], FM[1], 3001, FM[2], FM[3]);
  return &gMemoTable;
}

bool DateOk(const TmDateTime& d) {
  return d.year >= 1900 && d.year <= 2030 && d.day >= 1 &&
         d.day <= OrgGetMonthDayCnt(d.year, d.month);
}

// ---- Holiday ------------------------------------------------------------------------------
constexpr const char* kHolidayTable = "OrgHolidayTable";

const char* const gpszHolidayFieldName[8] = {
    "holiday_index",    "holiday_summary", "holiday_description", "holiday_datetime",
    "holiday_cal_type", "holiday_repeat",  "holiday_month_key",   "holiday_last_modified"};
const char* const* FH = gpszHolidayFieldName;

OrgValidStr gszHolidayValidData;
char gszHolidayCreate[384];
char gszHolidayIndex[128];
const char* gHolidayIndexTexts[1] = {gszHolidayIndex};

void ReadHolidayRow(void* record) {
  OrgHoliday* r = static_cast<OrgHoliday*>(record);
  r->index = OrgColInt(0);
  OrgColText(1, r->szSummary, sizeof r->szSummary);
  OrgColText(2, r->szDescription, sizeof r->szDescription);
  r->dateTime = OrgDateTimeOf(OrgColSeconds(3));
  r->calType = (OrgCalType)OrgColInt(4);
  r->bRepeat = OrgColInt(5);
  r->lastModifiedTime = (UINT32)OrgColSeconds(7);
}

void QuoteHoliday(const OrgHoliday* r) {
  OrgValidStr& q = gszHolidayValidData;
  std::memset(&q, 0, sizeof q);
  OrgQuoteText(q.szSummary, sizeof q.szSummary, r->szSummary);
  OrgQuoteText(q.szDescription, sizeof q.szDescription, r->szDescription);
}

int InsertHoliday(const OrgStoreTable* t, int index, const void* record) {
  const OrgHoliday* r = static_cast<const OrgHoliday*>(record);
  QuoteHoliday(r);
  return OrgQuery("insert into %s values(%d, '%s', '%s', %u, %d, %d, %d, %u)", t->name, index,
                  gszHolidayValidData.szSummary, gszHolidayValidData.szDescription,
                  (unsigned)OrgSeconds(r->dateTime), (int)r->calType, r->bRepeat, r->dateTime.month,
                  (unsigned)r->lastModifiedTime);
}

// The `index` argument is both the new key and the row's.
int UpdateHoliday(const OrgStoreTable* t, int index, const void* record) {
  const OrgHoliday* r = static_cast<const OrgHoliday*>(record);
  QuoteHoliday(r);
  return OrgQuery(
      "update %s set %s=%d, %s='%s', %s='%s', %s=%u, %s=%d, %s=%d, %s=%d, %s=%u where %s=%d",
      t->name, FH[0], index, FH[1], gszHolidayValidData.szSummary, FH[2],
      gszHolidayValidData.szDescription, FH[3], (unsigned)OrgSeconds(r->dateTime), FH[4],
      (int)r->calType, FH[5], r->bRepeat, FH[6], r->dateTime.month, FH[7],
      (unsigned)r->lastModifiedTime, FH[0], index);
}

OrgStoreTable gHolidayTable = {
    kHolidayTable,
    "Holiday",
    ORG_TYPE_HOLIDAY,
    "holiday_index",
    gszHolidayCreate,
    gHolidayIndexTexts,
    1,
    ORG_HOLIDAY_RECORD_CNT_MAX - 1,
    "OrgHolidayMonthKeyIndex",
    "holiday_month_key",
    nullptr,
    0,
    nullptr,
    nullptr,
    ReadHolidayRow,
    nullptr,
    ORG_NOTIFY_CONNECTED,
    "pHolidayRecord != NULL",
};

const OrgStoreTable* TH() {
  if (gszHolidayCreate[0] == '\0') {
    AcSprintfS(gszHolidayCreate, sizeof gszHolidayCreate,
               "create table %s(%s int primary key, %s varchar(%d), %s varchar(%d), %s bigint, %s "
               "int, %s int, %s int, %s bigint)",
               kHolidayTable, FH[0], FH[1], 46, FH[2], 301, FH[3], FH[4], FH[5], FH[6], FH[7]);
    AcSprintfS(gszHolidayIndex, sizeof gszHolidayIndex, "create index %s on %s (%s)",
               "OrgHolidayMonthKeyIndex", kHolidayTable, FH[6]);
  }
  return &gHolidayTable;
}

}  // namespace

const OrgStoreTable* _OrgMemoTable() { return TM(); }
const OrgStoreTable* _OrgHolidayTable() { return TH(); }

// ---- Memo ---------------------------------------------------------------------------------

BOOL OrgOpenMemoTable() {
  if (OrgStoreIsOpened(TM())) {
    SysDebugPrintf(ORG_DBG_DB, "OrgOpenMemoTable: %s is already exist.\n", kMemoTable);
    return TRUE;
  }
  switch (OrgStoreOpenStep(TM())) {
    case ORG_OPEN_OK:
      SysDebugPrintf(ORG_DBG_DB, "OrgOpenMemoTable: Create table(%s) on success. \n", kMemoTable);
      return TRUE;
    case ORG_OPEN_POOL:
      SysDebugPrintf(ORG_DBG_FAIL, "OrgOpenMemoTable: EDBMakeSerial Failed. (Last Error: 0x%X)\n",
                     (unsigned)SysGetLastError());
      return FALSE;
    default:
      SysDebugPrintf(ORG_DBG_FAIL, "OrgOpenMemoTable: Create Table Failed. (Last Error: 0x%X)\n",
                     (unsigned)SysGetLastError());
      return FALSE;
  }
}

BOOL OrgCloseMemoTable() { return TRUE; }
BOOL OrgIsMemoTableOpened() { return OrgStoreIsOpened(TM()); }
int OrgGetMemoRecordCount() { return OrgStoreGetCount(TM()); }

BOOL OrgReadMemoRecordByIndex(int index, OrgMemo* pMemoRecord) {
  return OrgStoreReadByIndex(TM(), index, pMemoRecord);
}
BOOL OrgReadNextMemoRecord(OrgMemo* pMemoRecord, int nOffset) {
  return OrgStoreReadNext(TM(), pMemoRecord, nOffset);
}
// Memo scans start with OrgReadNextMemoRecord(record, 0).
BOOL OrgReadFirstMemoRecord(OrgMemo*) { return FALSE; }

BOOL __OrgCheckMemoRecordError(const OrgMemo* pMemoRecord, BOOL bAdd) {
  if (!REQUIRE_TEXT(pMemoRecord != NULL, "pMemoRecord != NULL")) return FALSE;
  const TmDateTime& d = pMemoRecord->dateTime;
  if (!DateOk(d)) {
    OrgSetLastError(ORG_ERR_DATE);
    SysDebugPrintf(ORG_DBG_FAIL, "__OrgCheckMemoRecordError: ORG_ERR_DATE: %04d-%2d-%02d \n",
                   d.year, d.month, d.day);
    return FALSE;
  }
  int count = Db2GetRecordCount(kMemoTable);
  if (bAdd ? count >= ORG_MEMO_RECORD_CNT_MAX : count > ORG_MEMO_RECORD_CNT_MAX) {
    OrgSetLastError(ORG_ERR_RECORD_CNT_MAX_OVER);
    SysDebugPrintf(ORG_DBG_FAIL, "__OrgCheckMemoRecordError: ORG_ERR_RECORD_CNT_MAX_OVER \n");
    return FALSE;
  }
  return TRUE;
}

// A NULL record goes through the check, which reports it.
int OrgAddMemoRecord(const OrgMemo* pMemoRecord) {
  if (!OrgOpenMemoTable()) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgAddMemoRecord: OrgOpenMemoTable(%s) failed! (LastError %d) \n",
                   kMemoTable, (int)SysGetLastError());
    return -1;
  }
  if (!__OrgCheckMemoRecordError(pMemoRecord, TRUE)) {
    SysDebugPrintf(ORG_DBG_FAIL,
                   "OrgAddMemoRecord : __OrgCheckMemoRecordError(pMemoRecord, TRUE)  Failed. (Last "
                   "Error: 0x%X\n",
                   (unsigned)SysGetLastError());
    return -1;
  }
  return OrgStoreAdd(
      TM(), InsertMemo, pMemoRecord,
      "OrgDbMemoAddRecord : 'insert into %s values...' Failed .(Last Error: 0x%X)\n");
}

int OrgUpdateMemoRecord(int index, const OrgMemo* pMemoRecord) {
  if (!REQUIRE_TEXT(pMemoRecord != NULL, "pMemoRecord != NULL")) return 0;
  if (!REQUIRE_TEXT(pMemoRecord->index != ORG_INVALID_INDEX,
                    "pMemoRecord->index != ORG_INVALID_INDEX"))
    return 0;
  if (!OrgOpenMemoTable()) return 0;
  if (!__OrgCheckMemoRecordError(pMemoRecord, FALSE)) {
    SysDebugPrintf(ORG_DBG_FAIL,
                   "OrgDbMemoUpdateRecord : __OrgCheckMemoRecordError(pMemoRecord, TRUE) Failed. "
                   "(Last Error: 0x%X\n",
                   (unsigned)SysGetLastError());
    return 0;
  }
  return OrgStoreUpdate(TM(), UpdateMemo, index, pMemoRecord,
                        "OrgDbMemoUpdateRecord : 'update %s set...' Failed .(Last Error: 0x%X)\n")
             ? 1
             : 0;
}

BOOL OrgDeleteMemoRecord(int index) { return OrgStoreDelete(TM(), index); }
BOOL OrgDeleteMemoRecordSet(int** ppIndexes, int count) {
  return OrgStoreDeleteSet(TM(), ppIndexes, count);
}

BOOL OrgDeleteAllMemoRecords() {
  bool sync = OrgIsPcSuiteSyncMode();
  if (sync)
    OrgSyncCallback(ORG_TYPE_MEMO, 0, nullptr, ORG_CHANGE_DELETE_ALL);
  else
    OrgLogChange(kMemoMapKind, ORG_CHANGE_DELETE_ALL, 0);
  if (!OrgStoreDropTable(TM(), "drop table %s ")) return FALSE;
  if (!sync) OrgSmlSendMessage(ORG_SML_MSG_MEMO_WIPED);
  return TRUE;
}

BOOL OrgGetAllMemoRecordsIndex(int* pIndexes, int* pCount) {
  return OrgStoreGetAllIndex(TM(), pIndexes, pCount);
}

// ---- Holiday ------------------------------------------------------------------------------

BOOL OrgOpenHolidayTable() {
  switch (OrgStoreOpenStep(TH())) {
    case ORG_OPEN_OK:
      return TRUE;
    case ORG_OPEN_TABLE:
      SysDebugPrintf(ORG_DBG_FAIL,
                     "OrgOpenHolidayTable : Create Table Failed. (Last Error: 0x%X)\n",
                     (unsigned)SysGetLastError());
      return FALSE;
    case ORG_OPEN_INDEX:
      SysDebugPrintf(ORG_DBG_FAIL,
                     "OrgOpenHolidayTable: Create index %s' Failed. (Last Error : 0x%X)\n",
                     "OrgHolidayMonthKeyIndex", (unsigned)SysGetLastError());
      return FALSE;
    default:  // a pool that cannot be made has the store's own line
      return FALSE;
  }
}
BOOL OrgCloseHolidayTable() { return TRUE; }
BOOL OrgIsHolidayTableOpened() { return OrgStoreIsOpened(TH()); }
int OrgGetHolidayRecordCount() { return OrgStoreGetCount(TH()); }

BOOL OrgReadHolidayRecordByIndex(int index, OrgHoliday* pHolidayRecord) {
  return OrgStoreReadByIndex(TH(), index, pHolidayRecord);
}
BOOL OrgReadNextHolidayRecord(OrgHoliday* pHolidayRecord, int nOffset) {
  return OrgStoreReadNext(TH(), pHolidayRecord, nOffset);
}
BOOL OrgReadFirstHolidayRecord(OrgHoliday* pHolidayRecord) {
  return OrgReadNextHolidayRecord(pHolidayRecord, 0);
}
BOOL OrgReadNextHolidayRecordByMonthKey(OrgHoliday* pHolidayRecord, int nOffset, int key) {
  return OrgStoreReadNextByMonthKey(TH(), pHolidayRecord, nOffset, key);
}
BOOL OrgReadFirstHolidayRecordByMonthKey(OrgHoliday* pHolidayRecord, int key) {
  return OrgReadNextHolidayRecordByMonthKey(pHolidayRecord, 0, key);
}

BOOL __OrgCheckHolidayRecordError(const OrgHoliday* pHolidayRecord, BOOL bAdd) {
  if (!REQUIRE_TEXT(pHolidayRecord != NULL, "pHolidayRecord != NULL")) return FALSE;
  if (!DateOk(pHolidayRecord->dateTime)) {
    OrgSetLastError(ORG_ERR_DATE);
    SysDebugPrintf(ORG_DBG_FAIL, "__OrgCheckHolidayRecordError: ORG_ERR_DATE!\n");
    return FALSE;
  }
  int count = Db2GetRecordCount(kHolidayTable);
  if (bAdd ? count >= ORG_HOLIDAY_RECORD_CNT_MAX : count > ORG_HOLIDAY_RECORD_CNT_MAX) {
    OrgSetLastError(ORG_ERR_RECORD_CNT_MAX_OVER);
    SysDebugPrintf(ORG_DBG_FAIL, "__OrgCheckHolidayRecordError: ORG_ERR_RECORD_CNT_MAX_OVER!\n");
    return FALSE;
  }
  return TRUE;
}

int OrgAddHolidayRecord(const OrgHoliday* pHolidayRecord) {
  if (!REQUIRE_TEXT(pHolidayRecord != NULL, "pHolidayRecord != NULL")) return -1;
  if (!OrgOpenHolidayTable()) {
    SysDebugPrintf(ORG_DBG_FAIL,
                   "OrgAddHolidayRecord: OrgOpenHolidayTable(%s) failed! (LastError %d) \n",
                   kHolidayTable, (int)SysGetLastError());
    return -1;
  }
  if (!__OrgCheckHolidayRecordError(pHolidayRecord, TRUE)) return -1;
  return OrgStoreAdd(TH(), InsertHoliday, pHolidayRecord, nullptr,
                     "OrgAddHolidayRecord: EDBNextSerial(index=%d) failed! (LastError %d) \n");
}

int OrgUpdateHolidayRecord(int index, const OrgHoliday* pHolidayRecord) {
  if (!REQUIRE_TEXT(pHolidayRecord != NULL, "pHolidayRecord != NULL")) return 0;
  if (!OrgOpenHolidayTable()) return -1;
  if (!__OrgCheckHolidayRecordError(pHolidayRecord, FALSE)) return -1;
  return OrgStoreUpdate(TH(), UpdateHoliday, index, pHolidayRecord) ? 1 : -1;
}

BOOL OrgDeleteHolidayRecord(int index) { return OrgStoreDelete(TH(), index); }
// A failing DELETE of a holiday set leaves no trace.
BOOL OrgDeleteHolidayRecordSet(int** ppIndexes, int count) {
  return OrgStoreDeleteSet(TH(), ppIndexes, count, false);
}
BOOL OrgDeleteAllHolidayRecords() { return OrgStoreDropTable(TH(), "drop table %s"); }

void OrgInitalizeHolidayBuffer(OrgHoliday* pHolidayRecord) {
  if (!REQUIRE_TEXT(pHolidayRecord != NULL, "pHolidayRecord != NULL")) return;
  OrgHoliday& r = *pHolidayRecord;
  r.szSummary[0] = r.szDescription[0] = '\0';
  r.dateTime = OrgLocalNowClamped();
  r.remindTick = -1;
  r.remindTickUnit = ORG_ANNIV_TIME_UNIT_DAY;
  r.bRepeat = FALSE;
}
