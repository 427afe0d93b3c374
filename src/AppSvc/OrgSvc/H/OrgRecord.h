// The organizer's record families as callers see them: the records of the
// schedules, important and private events, tasks, anniversaries, memos and
// holidays, their limits, and the operations of each family over its
// table (open, read by index, scans, add, update, deletes, counts, default
// records), plus the today count of the schedules and the contact link of
// the anniversaries.
//
// Every operation runs in the caller's task without a lock; a family's
// scans and quoted-text buffer are module-wide (one scan per family at a
// time, no interleaved writes of one family from two tasks). Start and end
// of schedule, important and private events and a task's alarm moment are
// stored in UTC when the conversion stays in range; every other time is
// local.
//
// Relies on the record store (OrgStore.h), the calendar (OrgCalendar.h)
// and the alarms (OrgAlarm.h).
#pragma once

#include "OrgCalendar.h"
#include "OrgSvc.h"

// ---- Limits (each the size of the family's serial pool) -----------------------------
constexpr int ORG_SCH_RECORD_CNT_MAX = 500;
constexpr int ORG_TODO_RECORD_CNT_MAX = 500;
constexpr int ORG_ANNIV_RECORD_CNT_MAX = 100;
constexpr int ORG_MEMO_RECORD_CNT_MAX = 100;
constexpr int ORG_HOLIDAY_RECORD_CNT_MAX = 50;
constexpr int ORG_IMPORTANT_RECORD_CNT_MAX = 20;
constexpr int ORG_PRIVATE_RECORD_CNT_MAX = 20;

// Month keys of the schedule-like families: repeating or multi-day events
// are key 0, a one-day event on the 1st or the last day of its month key
// 13, any other one-day event the month.
constexpr int ORG_MONTH_KEY_REPEATANCE = 0;
constexpr int ORG_MONTH_KEY_OVERLAPPED_UTC = 13;

// ---- Schedule ---------------------------------------------------------------------------
struct OrgSch {
  int index;  // serial 0 to 499; -1 none
  char szSummary[301];
  char szDescription[301];
  char szLocation[46];
  TmDateTime startDateTime;  // local
  TmDateTime endDateTime;    // local
  int remindTick;            // -1: no reminder
  OrgSchRemindTickUnit remindTickUnit;
  OrgAlertType alertType;
  char szRemindFileName[257];
  OrgRepeatTerm repeatTerm;
  int repeatInterval;  // never 0
  BOOL repeatExceptWeekends;
  BOOL repeatByDate;  // monthly: on day repeatDayCount, else on the n-th weekday
  OrgRepeatWeekCount repeatWeekCount;
  int repeatDayCount;  // monthly by date: the day; otherwise the weekday 0 to 6
  int repeatType;      // weekday mask of the weekly repeat
  TmDate repeatEndDate;
  OrgExpiration expiration;
  BOOL setHoliday;
  UINT32 lastModifiedTime;
};

// One of the schedules still to come today.
struct OrgTodayEventInfo {
  int dbIndex;
  OrgType orgType;
  char szSummary[301];
  char szDescription[301];
  TmDateTime startDateTime;
  TmDateTime endDateTime;
};

BOOL OrgOpenSchTable();
BOOL OrgCloseSchTable();
BOOL OrgIsSchTableOpened();
int OrgGetSchRecordCount();
BOOL OrgReadSchRecordByIndex(int index, OrgSch* pSchRecord);
BOOL OrgReadNextSchRecord(OrgSch* pSchRecord, int nOffset);
BOOL OrgReadFirstSchRecord(OrgSch* pSchRecord);
BOOL OrgReadNextSchRecordByMonthKey(OrgSch* pSchRecord, int nOffset, int key);
BOOL OrgReadFirstSchRecordByMonthKey(OrgSch* pSchRecord, int key);
BOOL OrgReadNextSchRecordByAlarmKey(OrgSch* pSchRecord, int nOffset, int key);
BOOL OrgReadFirstSchRecordByAlarmKey(OrgSch* pSchRecord, int key);
int OrgAddSchRecord(const OrgSch* pSchRecord);
int OrgUpdateSchRecord(int index, const OrgSch* pSchRecord);
BOOL OrgDeleteSchRecord(int index);
BOOL OrgDeleteSchRecordSet(int** ppIndexes, int count);
BOOL OrgDeleteAllSchRecords();
BOOL OrgDeleteAllSchRecords2();
BOOL OrgGetAllSchRecordsIndex(int* pIndexes, int* pCount);
int OrgGetSchRecordMonthKey(const OrgSch* pSchRecord);
int OrgGetTodayRemainingSchCount(int year, int month, int day, int hour, int minute, int second,
                                 OrgTodayEventInfo* pEvents);
void OrgInitalizeScheduleBuffer(OrgSch* pSchRecord);
void OrgSchActiveSyncAddNotif(OrgSch* pSchRecord);
BOOL OrgReadSchRecordByGlobalUniqueID();
int OrgAddSchRecordByVistoEngine();
int OrgUpdateSchRecordByVistoEngine();
int OrgDeleteSchRecordByVistoEngine();
// The record check before an add (bAdd TRUE) or an update; FALSE with the
// error code stored.
BOOL __OrgCheckRecordError(const OrgSch* pSchRecord, BOOL bAdd);

// ---- Important and private events ------------------------------------------------------
// The two families share one layout and every rule but their names.
struct OrgImportant {
  int index;  // serial 0 to 19
  char szSummary[46];
  char szDescription[301];
  char szLocation[46];
  TmDateTime startDateTime;
  TmDateTime endDateTime;
  int remindTick;
  OrgSchRemindTickUnit remindTickUnit;
  OrgAlertType alertType;
  char szRemindFileName[257];
  OrgRepeatTerm repeatTerm;
  int repeatInterval;
  BOOL repeatExceptWeekends;
  BOOL repeatByDate;
  OrgRepeatWeekCount repeatWeekCount;
  int repeatDayCount;
  int repeatType;
  TmDate repeatEndDate;
  OrgExpiration expiration;
  ULONG lastModifiedTime;
};
typedef OrgImportant OrgPrivate;

#define ORG_EVENT_FAMILY_DECLS(Fam, Rec)                                       \
  BOOL OrgOpen##Fam##Table();                                                  \
  BOOL OrgClose##Fam##Table();                                                 \
  BOOL OrgIs##Fam##TableOpened();                                              \
  int OrgGet##Fam##RecordCount();                                              \
  BOOL OrgRead##Fam##RecordByIndex(int index, Rec* pRecord);                   \
  BOOL OrgReadNext##Fam##Record(Rec* pRecord, int nOffset);                    \
  BOOL OrgReadFirst##Fam##Record(Rec* pRecord);                                \
  BOOL OrgReadNext##Fam##RecordByMonthKey(Rec* pRecord, int nOffset, int key); \
  BOOL OrgReadFirst##Fam##RecordByMonthKey(Rec* pRecord, int key);             \
  BOOL OrgReadNext##Fam##RecordByAlarmKey(Rec* pRecord, int nOffset, int key); \
  BOOL OrgReadFirst##Fam##RecordByAlarmKey(Rec* pRecord, int key);             \
  int OrgAdd##Fam##Record(const Rec* pRecord);                                 \
  int OrgUpdate##Fam##Record(int index, const Rec* pRecord);                   \
  BOOL OrgDelete##Fam##Record(int index);                                      \
  BOOL OrgDelete##Fam##RecordSet(int** ppIndexes, int count);                  \
  BOOL OrgDeleteAll##Fam##Records();                                           \
  int OrgGet##Fam##RecordMonthKey(const Rec* pRecord);                         \
  BOOL OrgCheck##Fam##RecordError(const Rec* pRecord, BOOL bAdd);
ORG_EVENT_FAMILY_DECLS(Important, OrgImportant)
ORG_EVENT_FAMILY_DECLS(Private, OrgPrivate)
void OrgInitalizeImportantBuffer(OrgImportant* pRecord);
void OrgInitalizePrivateBuffer(OrgPrivate* pRecord);

// ---- Task -------------------------------------------------------------------------------
struct OrgTodo {
  int index;  // serial 0 to 499
  char szSummary[301];
  char szDescription[301];
  TmDateTime startDate;  // local
  TmDate dueDate;
  int remindTick;  // -1: no alarm; otherwise the alarm at alarmTodoDateTime is on
  OrgAlertType alertType;
  char szRemindFileName[257];
  int priority;  // OrgPriority
  TmDate dateCompleted;
  BOOL bStatus;  // completed
  UINT32 lastModifiedTime;
  TmDateTime alarmTodoDateTime;  // local
};

// Orders of the task scan.
constexpr int ORG_TODO_ORDER_STATUS = 1;  // status, due date, summary
constexpr int ORG_TODO_ORDER_DUE = 2;     // due date, summary
// Any other value: priority, summary.

BOOL OrgOpenTodoTable();
BOOL OrgCloseTodoTable();
BOOL OrgIsTodoTableOpened();
int OrgGetTodoRecordCount();
BOOL OrgReadTodoRecordByIndex(int index, OrgTodo* pTodoRecord);
BOOL OrgReadNextTodoRecord(OrgTodo* pTodoRecord, int nOffset, int order);
BOOL OrgReadFirstTodoRecord(OrgTodo* pTodoRecord, int order);
BOOL OrgReadNextTodoRecordByAlarmKey(OrgTodo* pTodoRecord, int nOffset, int key);
BOOL OrgReadFirstTodoRecordByAlarmKey(OrgTodo* pTodoRecord, int key);
int OrgAddTodoRecord(const OrgTodo* pTodoRecord);
int OrgUpdateTodoRecord(int index, const OrgTodo* pTodoRecord);
BOOL OrgDeleteTodoRecord(int index);
BOOL OrgDeleteTodoRecordSet(int** ppIndexes, int count);
BOOL OrgDeleteAllTodoRecords();
BOOL OrgGetAllTodoRecordsIndex(int* pIndexes, int* pCount);
int OrgGetTodoRecordMonthKey(const OrgTodo* pTodoRecord);
void OrgInitalizeTodoBuffer(OrgTodo* pTodoRecord);
BOOL _OrgCheckTodoRecordError(const OrgTodo* pTodoRecord, BOOL bAdd);
void __OrgTodoCheckString(char* pszText);
BOOL OrgReadTodoRecordByGlobalUniqueID();
BOOL OrgIsTodoRecordDuplicated(int* pIndex, const OrgTodo* pTodoRecord);
int OrgAddTodoRecordByVistoEngine();
int OrgUpdateTodoRecordByVistoEngine();
int OrgDeleteTodoRecordByVistoEngine();

// ---- Anniversary ----------------------------------------------------------------------------
struct OrgAnniv {
  int index;  // serial 0 to 99
  char szSummary[301];
  char szDescription[301];
  TmDateTime dateTime;  // local
  OrgCalType calType;
  int remindTick;  // -1: none
  OrgAnnivRemindTickUnit remindTickUnit;
  OrgAlertType alertType;
  char szRemindFileName[257];
  BOOL bRepeat;  // every year
  int ctIndex;   // linked contact, -1 none
  char szContactName[151];
  BOOL setHoliday;
  ULONG lastModifiedTime;
};

BOOL OrgOpenAnnivTable();
BOOL OrgCloseAnnivTable();
BOOL OrgIsAnnivTableOpened();
int OrgGetAnnivRecordCount();
BOOL OrgReadAnnivRecordByIndex(int index, OrgAnniv* pAnnivRecord);
BOOL OrgReadNextAnnivRecord(OrgAnniv* pAnnivRecord, int nOffset);
BOOL OrgReadFirstAnnivRecord(OrgAnniv* pAnnivRecord);
BOOL OrgReadNextAnnivRecordByMonthKey(OrgAnniv* pAnnivRecord, int nOffset, int key);
BOOL OrgReadFirstAnnivRecordByMonthKey(OrgAnniv* pAnnivRecord, int key);
BOOL OrgReadNextAnnivRecordByAlarmKey(OrgAnniv* pAnnivRecord, int nOffset, int key);
BOOL OrgReadFirstAnnivRecordByAlarmKey(OrgAnniv* pAnnivRecord, int key);
int OrgAddAnnivRecord(const OrgAnniv* pAnnivRecord);
int OrgUpdateAnnivRecord(int index, const OrgAnniv* pAnnivRecord);
BOOL OrgDeleteAnnivRecord(int index);
BOOL OrgDeleteAnnivRecordSet(int** ppIndexes, int count);
BOOL OrgDeleteAllAnnivRecords();
BOOL OrgIsAnnivRecordLinkedWithContact(int contactIndex, int* pAnnivIndex, BOOL* pbLinked);
void OrgInitalizeAnniversaryBuffer(OrgAnniv* pAnnivRecord);
BOOL __OrgCheckAnnivRecordError(const OrgAnniv* pAnnivRecord, BOOL bAdd);

// ---- Memo ---------------------------------------------------------------------------------
struct OrgMemo {
  int index;  // serial 0 to 99
  char szDescription[3001];
  TmDateTime dateTime;  // local
  UINT32 lastModifiedTime;
};

BOOL OrgOpenMemoTable();
BOOL OrgCloseMemoTable();
BOOL OrgIsMemoTableOpened();
int OrgGetMemoRecordCount();
BOOL OrgReadMemoRecordByIndex(int index, OrgMemo* pMemoRecord);
BOOL OrgReadNextMemoRecord(OrgMemo* pMemoRecord, int nOffset);
BOOL OrgReadFirstMemoRecord(OrgMemo* pMemoRecord);
int OrgAddMemoRecord(const OrgMemo* pMemoRecord);
int OrgUpdateMemoRecord(int index, const OrgMemo* pMemoRecord);
BOOL OrgDeleteMemoRecord(int index);
BOOL OrgDeleteMemoRecordSet(int** ppIndexes, int count);
BOOL OrgDeleteAllMemoRecords();
BOOL OrgGetAllMemoRecordsIndex(int* pIndexes, int* pCount);
BOOL __OrgCheckMemoRecordError(const OrgMemo* pMemoRecord, BOOL bAdd);

// ---- Holiday ------------------------------------------------------------------------------
struct OrgHoliday {
  int index;  // serial 0 to 49
  char szSummary[46];
  char szDescription[301];
  TmDateTime dateTime;  // local
  OrgCalType calType;
  int remindTick;                         // not stored
  OrgAnnivRemindTickUnit remindTickUnit;  // not stored
  BOOL bRepeat;
  UINT32 lastModifiedTime;
};

BOOL OrgOpenHolidayTable();
BOOL OrgCloseHolidayTable();
BOOL OrgIsHolidayTableOpened();
int OrgGetHolidayRecordCount();
BOOL OrgReadHolidayRecordByIndex(int index, OrgHoliday* pHolidayRecord);
BOOL OrgReadNextHolidayRecord(OrgHoliday* pHolidayRecord, int nOffset);
BOOL OrgReadFirstHolidayRecord(OrgHoliday* pHolidayRecord);
BOOL OrgReadNextHolidayRecordByMonthKey(OrgHoliday* pHolidayRecord, int nOffset, int key);
BOOL OrgReadFirstHolidayRecordByMonthKey(OrgHoliday* pHolidayRecord, int key);
int OrgAddHolidayRecord(const OrgHoliday* pHolidayRecord);
int OrgUpdateHolidayRecord(int index, const OrgHoliday* pHolidayRecord);
BOOL OrgDeleteHolidayRecord(int index);
BOOL OrgDeleteHolidayRecordSet(int** ppIndexes, int count);
BOOL OrgDeleteAllHolidayRecords();
void OrgInitalizeHolidayBuffer(OrgHoliday* pHolidayRecord);
BOOL __OrgCheckHolidayRecordError(const OrgHoliday* pHolidayRecord, BOOL bAdd);
