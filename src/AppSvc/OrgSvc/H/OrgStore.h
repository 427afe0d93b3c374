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

// ---- One change, one transaction -----------------------------------------------------------
// A record change and what goes with it (the reminder row of the alarm
// table, the serial of the pool, the rows of a set) reach the database
// together: a power cut between two commits would leave a record without
// its reminder, or a reminder that fires for a record that is gone. While
// an OrgTransaction is open on the calling task's connection, the store's
// commits (OrgCommit) wait for its end, where what it did is committed
// together. A statement that fails (OrgQuery giving -1: the SQL layer then
// rolled the connection back, with the change's earlier statements;
// OrgRollback) fails the change: its end rolls back what came after as
// well, so the change is made wholly or not at all. Transactions nest; the
// outermost one commits. Outside one, OrgCommit and OrgRollback are the
// layer's Db2Commit and Db2Rollback.
class OrgTransaction {
 public:
  OrgTransaction();
  // A transaction not ended (a function that gave up on its change on a
  // failure) fails and ends: nothing of the change is kept.
  ~OrgTransaction();
  OrgTransaction(const OrgTransaction&) = delete;
  OrgTransaction& operator=(const OrgTransaction&) = delete;
  // Ends it: the outermost one commits the change, or rolls it back after a
  // failed statement. TRUE when the change stands (so far, for an inner
  // one).
  BOOL End();

 private:
  int m_connection;  // 0: none, or ended
};
int OrgCommit();
int OrgRollback();
// Db2QueryEx for the store's statements: a failure also fails the open
// transaction.
int OrgQuery(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Buffer of the WHERE clause of a set delete.
constexpr int ORG_DELETE_CLAUSE_SIZE = 1000;
// Scratch buffer of one further term of that clause.
constexpr int ORG_DELETE_TERM_SIZE = 30;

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
  // The end-of-wipe message of a kind (142 calendar, 143 task, 144 memo).
  void (*smlSendMessage)(int message, int a, int b);
};
// Installs the change-log functions (copied; NULL removes them).
void OrgSvcSetSyncMLOps(const OrgSyncMLOps* ops);
// The end-of-wipe messages.
constexpr int ORG_SML_MSG_CALENDAR_WIPED = 142;
constexpr int ORG_SML_MSG_TASK_WIPED = 143;
constexpr int ORG_SML_MSG_MEMO_WIPED = 144;
// Sends one when the change log is installed.
void OrgSmlSendMessage(int message);

// The ActiveSync engine's change hooks, outside the organizer: 1 is
// success. Without them every hook answers 0 (failure).
struct OrgActiveSyncOps {
  int (*AS_CalSvc_DeviceAdd)(int index);
  int (*AS_CalSvc_DeviceUpdate)(int index);
  int (*AS_CalSvc_DeviceDelete)(int index, int a);
  int (*AS_CalSvc_Cleanup)();
  int (*AS_TaskSvc_DeviceAdd)(int index);
  int (*AS_TaskSvc_DeviceUpdate)(int index);
  int (*AS_TaskSvc_DeviceDelete)(int index, int a);
  int (*AS_TaskSvc_Cleanup)();
};
void OrgSvcSetActiveSyncOps(const OrgActiveSyncOps* ops);
// The installed hooks (all null when none are).
const OrgActiveSyncOps& OrgActiveSync();

// The PC suite's state (phone status of PHS_NET_APP_BRAMLINK).
BOOL OrgIsPcSuiteSyncMode();
BOOL OrgIsPcSuiteConnected();
// Calls the sync-result callback when one is registered.
void OrgSyncCallback(OrgType kind, int index, const void* record, int op);
// Logs one change (or a wipe) of a map kind in the SyncML change log when
// its map table is usable.
void OrgLogChange(int mapKind, OrgChangeOp op, int index);

// Who hears of a family's changes.
enum OrgNotifyRule : int {
  // In sync mode the callback; otherwise the change log and, while the PC
  // suite is connected, the callback.
  ORG_NOTIFY_CHANGE_LOG = 0,
  // The callback, in sync mode or while connected; no change log.
  ORG_NOTIFY_SYNC_OR_CONNECTED = 1,
  // The callback while connected and not in sync mode; no change log.
  ORG_NOTIFY_CONNECTED = 2,
};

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
  // (its result is only traced, by the hook) and the alarm removal of a
  // deleted record.
  int (*activeSync)(OrgChangeOp op, int index);
  void (*deleteAlarm)(int index);
  OrgRowReader readRow;
  OrgBoundReader readBound;
  OrgNotifyRule notifyRule;  // who hears of changes
  const char* recordArg;     // the record argument's check text ("pSchRecord != NULL")
};

// The kept statement of a family's alarm-key scan.
struct OrgAlarmCursor {
  hDb2Stmt handle = -1;
  Db2Bind* fields = nullptr;
  int rows = 0;
};

// The step of a table's creation that failed (ORG_OPEN_OK when the table
// is there or was made), for the families that trace each step apart;
// `failedIndex`, when given, receives the position in createIndex of the
// index that could not be made.
enum OrgOpenStep { ORG_OPEN_OK = 0, ORG_OPEN_TABLE, ORG_OPEN_INDEX, ORG_OPEN_POOL };
OrgOpenStep OrgStoreOpenStep(const OrgStoreTable* t, int* failedIndex = nullptr);
BOOL OrgStoreOpen(const OrgStoreTable* t);
BOOL OrgStoreIsOpened(const OrgStoreTable* t);
int OrgStoreGetCount(const OrgStoreTable* t);
BOOL OrgStoreReadByIndex(const OrgStoreTable* t, int index, void* record);
BOOL OrgStoreReadNext(const OrgStoreTable* t, void* record, int nOffset);
BOOL OrgStoreReadNextByMonthKey(const OrgStoreTable* t, void* record, int nOffset, int key);
// The scan of a query of the family's own (offset 0 runs it, a later
// offset reads the next row of its result), and of the rows whose column
// equals key.
BOOL OrgStoreReadNextQuery(const OrgStoreTable* t, void* record, int nOffset, const char* sql);
BOOL OrgStoreReadNextByColumn(const OrgStoreTable* t, void* record, int nOffset, const char* column,
                              int key);
BOOL OrgStoreReadNextByAlarmKey(const OrgStoreTable* t, OrgAlarmCursor* c, void* record,
                                int nOffset, int key);
// Adds a record under the pool's next serial: the new index, -1 on failure
// (the serial goes back to the pool when the INSERT fails). A failing
// statement is traced with failLine when given (its arguments: the table
// name and the last error), a serial that cannot be taken with
// serialFailLine (the serial's result and the last error), else both in
// the common wording.
int OrgStoreAdd(const OrgStoreTable* t, OrgRowWriter insert, const void* record,
                const char* failLine = nullptr, const char* serialFailLine = nullptr);
// Runs the family's UPDATE; TRUE on success (then commit and notify).
BOOL OrgStoreUpdate(const OrgStoreTable* t, OrgRowWriter update, int index, const void* record,
                    const char* failLine = nullptr);
BOOL OrgStoreDelete(const OrgStoreTable* t, int index);
// A failing DELETE of the set is traced with its clause unless
// traceFailure is false.
BOOL OrgStoreDeleteSet(const OrgStoreTable* t, int** indexes, int count, bool traceFailure = true);
BOOL OrgStoreDeleteAll(const OrgStoreTable* t);

// The same steps without the notification, for families that report
// their changes in their own order.
int OrgStoreAddRow(const OrgStoreTable* t, OrgRowWriter insert, const void* record,
                   const char* failLine = nullptr, const char* serialFailLine = nullptr);
// A failing UPDATE is traced as "'update %s set...' Failed"; the
// schedules' readers of the log know it by the INSERT's wording
// (tracedAsInsert).
BOOL OrgStoreUpdateRow(const OrgStoreTable* t, OrgRowWriter update, int index, const void* record,
                       bool tracedAsInsert = false, const char* failLine = nullptr);
// Deletes the row, runs onRowGone (may be NULL) once the DELETE ran, gives
// the serial back and commits. FALSE when the statement fails, or, with
// the row already gone, when the serial cannot be given back.
BOOL OrgStoreDeleteRow(const OrgStoreTable* t, int index, void (*onRowGone)(int index));
// The single delete of a family that tells ActiveSync and the callback in
// onRowGone: the row, the alarm (deleteAlarm), then the family's rule.
BOOL OrgStoreDeleteAfter(const OrgStoreTable* t, int index, void (*onRowGone)(int index));
// The set delete up to its commit: the alarms of every index (deleteAlarm),
// the DELETE with the built clause, the serials.
BOOL OrgStoreDeleteSetRows(const OrgStoreTable* t, int** indexes, int count,
                           bool traceFailure = true);
// Drops the table (dropFormat: "drop table %s" or the like) and its pool;
// a missing table counts as dropped. FALSE when the drop or the pool's
// destruction fails.
BOOL OrgStoreDropTable(const OrgStoreTable* t, const char* dropFormat);
// The notification without the ActiveSync hook: the family's rule.
void OrgStoreNotifySync(const OrgStoreTable* t, OrgChangeOp op, int index, const void* record);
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
// A seconds column (bigint, 0 to 2^32 - 1); FALSE (out untouched) for
// NULL.
BOOL OrgBoundSeconds(const Db2Bind& f, ULONG* out);

// Columns of the current row of the SQL layer: an integer (AcAtoi; 0 for
// SQL NULL), seconds (unsigned; 0 for NULL) and a text copied into `size`
// bytes (empty for NULL).
int OrgColInt(int column);
ULONG OrgColSeconds(int column);
void OrgColText(int column, char* out, UINT32 size);

// The seven families' own tables.
const OrgStoreTable* _OrgSchTable();
const OrgStoreTable* _OrgAnnivTable();
const OrgStoreTable* _OrgHolidayTable();
const OrgStoreTable* _OrgImportantTable();
const OrgStoreTable* _OrgPrivateTable();
const OrgStoreTable* _OrgTodoTable();
const OrgStoreTable* _OrgMemoTable();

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
