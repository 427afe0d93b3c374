// The organizer's alarm table (see OrgAlarm.h): OrgSvcAlarmTable with one
// row per record that has a reminder, its upsert by owner under the lowest
// free key, the rebuild's numbered inserts, and the queries of the arming
// logic: the earliest alarm time after the current minute and the rows of
// one minute in the order of their last writes.
//
// Alarm times are written as the text "YYYY-MM-DD hh:mm:00", so that the
// SQL layer compares and orders them as the moments they stand for.
//
// Its statements and commits go through the record store's (OrgQuery,
// OrgCommit), so that a row written with a record's change is committed
// with it.
//
// Relies on the SQL layer, the record store's transactions and the time
// manager's local time.
#include <cstdio>

#include "AcNumber.h"
#include "AcPrintf.h"
#include "OrgAlarm.h"
#include "OrgStore.h"
#include "dbkit/Db2Sql.h"

// Keeps each reminder as a row that is found by its key, by its owner (type and owner index) or by
// its minute. Writes go through _OrgSvcAlarmDBOpenAlarmTable, which creates a missing table, while
// deletes and time queries only check that it exists and fail without it. An add looks the owner
// up, then updates the row found or inserts one under a free key. Dropping the table resets the
// counter of the numbered inserts, so a rebuild has to drop before it inserts. Columns are read by
// number, so these names, the create statement and the inserted values must keep one order.
const char* const gpszOrgSvcAlarmFieldName[8] = {
    "orgsvcalarm_index",         "orgsvcalarm_alarmtime",       "orgsvcalarm_alarmtype",
    "orgsvcalarm_alarmtypendex", "orgsvcalarm_status",          "orgsvcalarm_missed",
    "orgsvcalarm_drm",           "orgsvcalarm_lastModifiedTime"};

namespace {

const char* const* F = gpszOrgSvcAlarmFieldName;
const char* const T = ORG_SVC_ALARM_TABLE;

// Numbers the rows inserted during a rebuild.
int gInitRowCounter = 0;

// Returned by value, so each call of Text has its own buffer. The temporary lives to the end of
// the full expression: Text(x).text is valid while OrgQuery runs, but a pointer kept beyond that
// statement would dangle.
struct TimeText {
  char text[100];
};

TimeText Text(const TmDateTime& dt) {
  // Seconds are written as 00 whatever dt holds, and the padding gives fields a fixed width:
  // 2009-3-7 9:05:42 becomes "2009-03-07 09:05:00".
  TimeText t{};
  AcSprintfS(t.text, sizeof t.text, "%04d-%02d-%02d %02d:%02d:00", dt.year, dt.month, dt.day,
             dt.hour, dt.minute);
  return t;
}

void Fail(const char* format) { SysDebugPrintf(ORG_DBG_FAIL, format, (unsigned)SysGetLastError()); }

bool ParseTime(const char* text, TmDateTime* out) {
  TmDateTime dt{};
  // Five fields are enough, so a text without seconds yields second 0. With fewer, or with a null
  // column, *out stays untouched.
  if (text == nullptr || std::sscanf(text, "%d-%d-%d %d:%d:%d", &dt.year, &dt.month, &dt.day,
                                     &dt.hour, &dt.minute, &dt.second) < 5)
    return false;
  *out = dt;
  return true;
}

int Insert(const OrgSvcAlarmDB* a, int key) {
  // The values go in by position, without column names. The last one is the write time, which
  // later orders the rows that share a minute.
  return OrgQuery("insert into %s values(%d, '%s', %d,%d,%d,%d,%d,%u )", T, key,
                  Text(a->alarmTime).text, (int)a->alarmType, a->alarmTypeIndex,
                  (int)a->alarmStatus, a->iAlarmMissedCount, a->bDRMAlarmTone,
                  (unsigned)TmGetLocalTime());
}

}  // namespace

BOOL _OrgSvcAlarmDBOpenAlarmTable() {
  if (Db2CheckTable(T) == 1) return TRUE;
  if (OrgQuery("create table %s(%s int primary key, %s DATETIME, %s int, %s int, %s int, %s "
               "int, %s int,  %s bigint )",
               T, F[0], F[1], F[2], F[3], F[4], F[5], F[6], F[7]) == -1) {
    Fail("_OrgSvcAlarmDBOpenAlarmTable: Create Table Failed. (Last Error: 0x%X)\n");
    return FALSE;
  }
  OrgCommit();
  return TRUE;
}

BOOL _OrgSvcAlarmDBIsAlarmTableOpened() { return Db2CheckTable(T) == 1 ? TRUE : FALSE; }

// Deletes the table with all its rows rather than merely closing it. The counter returns to 0
// because numbered inserts count up from an empty table.
BOOL _OrgSvcAlarmDBClosedAlarmTable() {
  gInitRowCounter = 0;
  if (OrgQuery("drop table %s", T) == -1) {
    Fail("_OrgSvcAlarmDBClosedAlarmTable : Delete Table Failed. (Last Error: 0x%X)\n");
    return FALSE;
  }
  OrgCommit();
  return TRUE;
}

// Gives the key of the owner's row, or -1 both when there is none and when the table cannot be
// opened or read.
int __OrgSvcAlarmDBIsAdded(OrgSvcAlarmType type, int ownerIndex) {
  if (!_OrgSvcAlarmDBOpenAlarmTable()) return -1;
  int rows =
      OrgQuery("select * from %s where %s = %d and %s = %d ", T, F[2], (int)type, F[3], ownerIndex);
  int key = -1;
  if (rows > 0 && Db2GetNextRow() >= 0)
    key = AcAtoi(Db2GetColumn(0));
  else
    // Also the normal answer when the owner has no row.
    Fail("__OrgSvcAlarmDBIsAdded : Db2GetNextRow() Failed .(Last Error: 0x%X)\n");
  Db2ClearRow();
  return key;
}

// Walks the sorted keys beside a counter and stops at the first mismatch. With keys 0, 1, 3 the
// third fetch gives 3 where k is 2, so 2 is free. With 0, 1, 2 the loop runs out past max and 3 is
// returned.
int __OrgSvcAlarmDBGetEmptyAlarmRecordIndex() {
  int count = _OrgSvcAlarmDBGetAlarmEventCount();
  // An empty table gives key 0; a failed count stays negative, which the add treats as an error.
  if (count <= 0) return count;
  int rows = OrgQuery("select max(%s) from %s", F[0], T);
  if (rows <= 0 || Db2GetNextRow() < 0) {
    Fail(
        "__OrgSvcAlarmDBGetEmptyAlarmRecordIndex : 'select max() from ' Failed. (Last Error: "
        "0x%X\n");
    Db2ClearRow();
    // Failure is answered with 0, not -1. If key 0 is taken, the primary key refuses the insert
    // that follows, so no row is overwritten.
    return 0;
  }
  int max = AcAtoi(Db2GetColumn(0));
  Db2ClearRow();
  rows = OrgQuery("select %s from %s order by %s", F[0], T, F[0]);
  if (rows < 0) {
    Db2ClearRow();
    return 0;
  }
  int k = 0;
  for (; k <= max; k++) {
    // The keys up to the maximum are all there to fetch: a failed fetch
    // is a failure of the walk, answered as the query's failure.
    if (Db2GetNextRow() < 0) {
      k = 0;
      break;
    }
    if (AcAtoi(Db2GetColumn(0)) != k) break;
  }
  Db2ClearRow();
  return k;
}

int _OrgSvcAlarmDBAddAlarmEvent(OrgSvcAlarmDB* pOrgalarm) {
  if (!REQUIRE_TEXT(pOrgalarm != NULL, "pOrgalarm != NULL")) return -1;
  if (!_OrgSvcAlarmDBOpenAlarmTable()) {
    SysDebugPrintf(ORG_DBG_FAIL,
                   "_OrgSvcAlarmDBAddAlarmEvent: _OrgSvcAlarmDBOpenAlarmTable() failed! (LastError "
                   "%d) \n",
                   (int)SysGetLastError());
    return -1;
  }
  int key = __OrgSvcAlarmDBIsAdded(pOrgalarm->alarmType, pOrgalarm->alarmTypeIndex);
  if (key >= 0) {
    // The found key must be in the record before the update, because the update selects its row by
    // index.
    pOrgalarm->index = key;
    _OrgSvcAlarmDBUpdateAlarmEvent(pOrgalarm);
    return 1;
  }
  key = __OrgSvcAlarmDBGetEmptyAlarmRecordIndex();
  if (key < 0) return -1;
  if (Insert(pOrgalarm, key) == -1) {
    Fail("_OrgSvcAlarmDBAddAlarmEvent : 'insert into %s values...' Failed .(Last Error: 0x%X)\n");
    return -1;
  }
  pOrgalarm->index = key;
  OrgCommit();
  return 1;
}

// Skips the owner lookup and the search for a gap, so the caller must pass an owner only once. It
// does not commit either: the inserted rows wait for a commit made elsewhere.
int _OrgSvcAlarmDBAddAlarmEvent_Init(OrgSvcAlarmDB* pOrgalarm) {
  if (!REQUIRE_TEXT(pOrgalarm != NULL, "pOrgalarm != NULL")) return -1;
  if (!_OrgSvcAlarmDBOpenAlarmTable()) return -1;
  if (Insert(pOrgalarm, gInitRowCounter) == -1) {
    Fail("_OrgSvcAlarmDBAddAlarmEvent : 'insert into %s values...' Failed .(Last Error: 0x%X)\n");
    return -1;
  }
  // The counter moves only after a successful insert, so a failed one leaves no gap in the keys.
  pOrgalarm->index = gInitRowCounter++;
  return 1;
}

int _OrgSvcAlarmDBUpdateAlarmEvent(OrgSvcAlarmDB* pOrgalarm) {
  if (!REQUIRE_TEXT(pOrgalarm != NULL, "pOrgalarm != NULL")) return -1;
  if (!_OrgSvcAlarmDBOpenAlarmTable()) return -1;
  // The write time is renewed as well, which moves the row behind those of the same minute that
  // were written in earlier seconds.
  if (OrgQuery("update %s set %s=%d, %s='%s', %s=%d, %s=%d, %s=%d, %s=%d, %s=%d, %s=%u where "
               "%s=%d",
               T, F[0], pOrgalarm->index, F[1], Text(pOrgalarm->alarmTime).text, F[2],
               (int)pOrgalarm->alarmType, F[3], pOrgalarm->alarmTypeIndex, F[4],
               (int)pOrgalarm->alarmStatus, F[5], pOrgalarm->iAlarmMissedCount, F[6],
               pOrgalarm->bDRMAlarmTone, F[7], (unsigned)TmGetLocalTime(), F[0],
               pOrgalarm->index) == -1) {
    Fail("_OrgSvcAlarmDBUpdateAlarmEvent : 'update ...' Failed .(Last Error: 0x%X)\n");
    return -1;
  }
  OrgCommit();
  return 1;
}

int _OrgSvcAlarmDBGetAlarmEventCount() {
  if (!_OrgSvcAlarmDBOpenAlarmTable()) return -1;
  return Db2GetRecordCount(T);
}

BOOL _OrgSvcAlarmDBDeleteAllAlarmEventByAlarmType(OrgSvcAlarmType type) {
  // Without a table the answer is FALSE; unlike an add, a delete does not create one.
  if (!_OrgSvcAlarmDBIsAlarmTableOpened()) return FALSE;
  if (OrgQuery("delete from %s where %s=%d", T, F[2], (int)type) == -1) return FALSE;
  OrgCommit();
  return TRUE;
}

BOOL _OrgSvcAlarmDBDeleteAlarmEventByTypeIndex(OrgSvcAlarmType type, int ownerIndex) {
  if (!_OrgSvcAlarmDBIsAlarmTableOpened()) return FALSE;
  if (OrgQuery("delete from %s where %s=%d and %s=%d", T, F[2], (int)type, F[3], ownerIndex) == -1)
    return FALSE;
  OrgCommit();
  return TRUE;
}

BOOL _OrgSvcAlarmDBGetNextAlarmTime(TmDateTime* pDateTime) {
  if (!REQUIRE(pDateTime != NULL)) return FALSE;
  if (!_OrgSvcAlarmDBIsAlarmTableOpened()) return FALSE;
  TmDateTime now = OrgDateTimeOf(TmGetLocalTime());
  // The current minute is excluded because its seconds are cut off: at 10:15:42 the bound is
  // 10:15:00, so a row at 10:15:00 does not match and one at 10:16:00 does. Ascending order makes
  // the first row the earliest.
  int rows =
      OrgQuery("select * from %s where %s > '%s' ORDER BY %s", T, F[1], Text(now).text, F[1]);
  if (rows < 0) {
    Fail("_OrgSvcAlarmDBGetNextAlarmTime :  Failed. (Last Error: 0x%X\n");
    return FALSE;
  }
  // FALSE covers both no later alarm and an unreadable row; pDateTime is written only when the
  // text parses.
  bool found = rows > 0 && Db2GetNextRow() >= 0 && ParseTime(Db2GetColumn(1), pDateTime);
  Db2ClearRow();
  return found ? TRUE : FALSE;
}

int _OrgSvcAlarmDBGetCountAlarmTime(const TmDateTime* pDateTime) {
  if (!REQUIRE(pDateTime != NULL)) return -1;
  if (!_OrgSvcAlarmDBIsAlarmTableOpened()) return -1;
  int rows = OrgQuery("select * from %s where %s = '%s' ", T, F[1], Text(*pDateTime).text);
  Db2ClearRow();
  return rows < 0 ? -1 : rows;
}

BOOL _OrgSvcAlarmDBReadAlarmEventByAlarmTime(TmDateTime dateTime, OrgSvcAlarmDB* pOrgalarm,
                                             int nOffset) {
  if (!REQUIRE_TEXT(pOrgalarm != NULL, "pOrgalarm != NULL")) return FALSE;
  if (!REQUIRE_TEXT(nOffset >= 0, "nOffset >= 0")) return FALSE;
  if (!_OrgSvcAlarmDBIsAlarmTableOpened()) return FALSE;
  int rows = OrgQuery("select * from %s where %s = '%s' ORDER BY %s asc", T, F[1],
                      Text(dateTime).text, F[7]);
  // Offset 0 is the row written first and needs no seek. An empty result is an ordinary answer and
  // leaves no trace; a failed seek or fetch among existing rows does.
  if (rows <= 0 || (nOffset != 0 && Db2SeekRow(0, nOffset) != 0) || Db2GetNextRow() < 0) {
    if (rows > 0)
      Fail("_OrgSvcAlarmDBReadAlarmEventByAlarmTime: Db2GetNextRow() Failed .(Last Error: 0x%X)\n");
    Db2ClearRow();
    return FALSE;
  }
  // Filled as a copy, so the caller's record changes only when the stored time could be parsed.
  OrgSvcAlarmDB a = *pOrgalarm;
  a.index = AcAtoi(Db2GetColumn(0));
  bool ok = ParseTime(Db2GetColumn(1), &a.alarmTime);
  a.alarmType = (OrgSvcAlarmType)AcAtoi(Db2GetColumn(2));
  a.alarmTypeIndex = AcAtoi(Db2GetColumn(3));
  a.alarmStatus = (OrgSvcAlarmStatus)AcAtoi(Db2GetColumn(4));
  a.iAlarmMissedCount = AcAtoi(Db2GetColumn(5));
  a.bDRMAlarmTone = AcAtoi(Db2GetColumn(6));
  Db2ClearRow();
  if (!ok) return FALSE;
  *pOrgalarm = a;
  return TRUE;
}
