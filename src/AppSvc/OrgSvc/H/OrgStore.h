// The organizer's record store: the pattern every record family (schedule,
// important, private, task, anniversary, holiday, memo) follows over its
// table in the SQL database. A family describes its table once
// (OrgStoreTable) and runs its operations through these functions: the
// table, its indexes and its serial-number pool are created on first use;
// texts are quoted before they go into SQL; rows are read by index,
// through the plain and month-key scans (the SQL layer's one current
// result) and through the alarm-key scan (a prepared statement kept
// between calls); sets of records are deleted with one built WHERE
// clause; and every change is reported to the sync layers.
//
// Runs in the caller's task without a lock; a family's cursors are
// module-wide, so one scan per family at a time.
//
// Relies on the SQL layer (dbkit), the system base and the phone status.
#pragma once

#include "OrgSvc.h"
#include "dbkit/Db2Sql.h"

// Buffer of the WHERE clause of a set delete.
constexpr int ORG_DELETE_CLAUSE_SIZE = 1000;
// Scratch buffer of one further term of that clause.
constexpr int ORG_DELETE_TERM_SIZE = 30;

// The PC suite (PHS_NET_APP_BRAMLINK of the phone status) is in sync mode with
// extended status 16, connected with status 10.
constexpr UINT8 ORG_PCSUITE_EX_SYNC_MODE = 16;
constexpr UINT8 ORG_PCSUITE_CONNECTED = 10;

// The quoted-text buffer: each field holds a record text with its
// apostrophes doubled (twice the field's length plus one).
struct OrgValidStr {
  char szSummary[601];
  char szDescription[601];
  char szLocation[91];
  char szRemindFileName[513];
  char szDetails[601];
  char szContactName[301];
  char szImage[513];
};

// Copies src into dst (dstSize bytes) with every apostrophe doubled; a
// NULL source or destination copies nothing. The copy stops at a
// character that would not fit with the terminator.
void OrgQuoteText(char* dst, UINT32 dstSize, const char* src);

// Operation of a change notification.
enum OrgChangeOp : int {
  ORG_CHANGE_ADD = 0,
  ORG_CHANGE_UPDATE = 1,
  ORG_CHANGE_DELETE = 2,
  ORG_CHANGE_DELETE_ALL = 3,
};

// The sync-result callback, one per system (kind, index, record or NULL,
// operation).
typedef void (*OrgSyncResultCallback)(OrgType kind, int index, const void* record, int op);
extern OrgSyncResultCallback gOrgSyncResultCallback;

// The SyncML change log, outside the organizer; without these the
// organizer treats the map table as unusable.
struct OrgSyncMLOps {
  int (*smlupdateLoadMapTable)();  // 0: the map table is usable
  void (*smlupdateNotifyAddItem)(int mapKind, int item, int a, int b);
  void (*smlupdateNotifyReplaceItem)(int mapKind, int item, int a, int b);
  void (*smlupdateNotifyDeleteItem)(int mapKind, int item, int a, int b);
  void (*smlupdateNotifyDeleteAllItem)(int mapKind, int a);
  void (*smlupdateSaveMapTable)();
};
// Installs the change-log functions (copied; NULL removes them).
void OrgSvcSetSyncMLOps(const OrgSyncMLOps* ops);

struct OrgStoreTable;
// Fills a record from the current row of the SQL layer (Db2GetColumn).
typedef void (*OrgRowReader)(void* record);
// Fills a record from the bound result columns of the alarm-key scan.
typedef void (*OrgBoundReader)(void* record, const Db2Bind* fields, int count);
// Runs the family's INSERT or UPDATE of a record (quoting its texts
// first); the statement's result (-1 on failure).
typedef int (*OrgRowWriter)(const OrgStoreTable* t, int index, const void* record);

// One family's table, as the family describes it.
struct OrgStoreTable {
  const char* name;                // table and pool name
  const char* family;              // family word of the traces ("Sch", "Todo", ...)
  OrgType kind;                    // kind of the notifications
  const char* indexColumn;         // primary-key column holding the serial
  const char* createTable;         // CREATE TABLE text
  const char* const* createIndex;  // CREATE INDEX texts, in order
  int indexCount;
  int lastSerial;             // pool: 0 .. lastSerial
  const char* monthKeyIndex;  // month-key index and column (NULL: none)
  const char* monthKeyColumn;
  const char* alarmColumn;  // alarm-on column (NULL: none)
  int mapKind;              // SyncML map kind, 0: none
  // Family hooks run around a change (NULL: none): the ActiveSync hook
  // (result only traced) and the alarm removal of a deleted record.
  int (*activeSync)(OrgChangeOp op, int index);
  void (*deleteAlarm)(int index);
  OrgRowReader readRow;
  OrgBoundReader readBound;
};

// The kept statement of a family's alarm-key scan.
struct OrgAlarmCursor {
  hDb2Stmt handle = -1;
  Db2Bind* fields = nullptr;
  int rows = 0;
};

BOOL OrgStoreOpen(const OrgStoreTable* t);
BOOL OrgStoreIsOpened(const OrgStoreTable* t);
int OrgStoreGetCount(const OrgStoreTable* t);
BOOL OrgStoreReadByIndex(const OrgStoreTable* t, int index, void* record);
BOOL OrgStoreReadNext(const OrgStoreTable* t, void* record, int nOffset);
BOOL OrgStoreReadNextByMonthKey(const OrgStoreTable* t, void* record, int nOffset, int key);
BOOL OrgStoreReadNextByAlarmKey(const OrgStoreTable* t, OrgAlarmCursor* c, void* record,
                                int nOffset, int key);
// Adds a record under the pool's next serial: the new index, -1 on failure
// (the serial goes back to the pool when the INSERT fails).
int OrgStoreAdd(const OrgStoreTable* t, OrgRowWriter insert, const void* record);
// Runs the family's UPDATE; TRUE on success (then commit and notify).
BOOL OrgStoreUpdate(const OrgStoreTable* t, OrgRowWriter update, int index, const void* record);
BOOL OrgStoreDelete(const OrgStoreTable* t, int index);
BOOL OrgStoreDeleteSet(const OrgStoreTable* t, int** indexes, int count);
BOOL OrgStoreDeleteAll(const OrgStoreTable* t);
BOOL OrgStoreGetAllIndex(const OrgStoreTable* t, int* indexes, int* count);
// Builds the WHERE clause of a set delete into buf (bufSize bytes); FALSE
// when a term does not fit (nothing may then be deleted).
BOOL OrgStoreBuildDeleteClause(const OrgStoreTable* t, int** indexes, int count, char* buf,
                               UINT32 bufSize);
// Reports a change of the family's records to the sync layers.
void OrgStoreNotify(const OrgStoreTable* t, OrgChangeOp op, int index, const void* record);

// Reading bound columns of the alarm-key scan: a NULL column leaves the
// field as it is, except the index column, which gives -1.
void OrgBoundInt(const Db2Bind& f, int* out, bool isIndex = false);
void OrgBoundText(const Db2Bind& f, char* out, UINT32 size);

// The families' tables by kind (ORG_TYPE_SCH .. ORG_TYPE_MEMO): each family
// hands its table over when the service is built, so that OrgOpenTable can
// create all seven at once. NULL removes one.
void OrgStoreSetFamilyTable(OrgType kind, const OrgStoreTable* t);
const OrgStoreTable* OrgStoreGetFamilyTable(OrgType kind);

// Opens (creating when missing) the seven tables in the order schedule,
// anniversary, task, memo, holiday, important, private; stops at the
// first failure (a family without a table fails) and then runs the close
// step of every family.
void OrgOpenTable();
