// The organizer's exchange formats: organizer records to vCalendar text
// (1.0 repeat rules and AALARM/DALARM reminders, or iCalendar-style FREQ=
// rules and VALARM components), vCalendar text of another device or a
// ".vcs" file back to a schedule, anniversary, task or memo record, the
// file utilities of ".vcs" files, memos to and from vNote text, and the
// records received over infrared and Bluetooth.
//
// The codecs build and read property trees (vcard/VCalTypes.h,
// vcard/VNoteTypes.h); every tree block, record and text handed out here is
// a block of heap 0 that its receiver releases (OrgFreeVCal,
// OrgFreeOrgRecord, OrgFreeOrgMemoRecord). Everything runs in the caller's
// task; nothing is shared between calls.
//
// Relies on the record families, the calendar, the codecs, the text
// engine's conversions, the file manager and the NV items.
#pragma once

#include "OrgRecord.h"
#include "vcard/VCalTypes.h"
#include "vcard/VNoteTypes.h"

enum OrgVCalVer : int {
  ORG_VCAL_VER_1_0 = 0,
  ORG_VCAL_VER_2_0 = 1,
  ORG_VCAL_VER_UNKNOWN = 2,
};

// ---- Export ---------------------------------------------------------------------------------
// The record as vCalendar text (the caller frees it with OrgFreeVCal);
// FALSE for a NULL argument, an allocation or an encoder failure.
BOOL OrgConvertSchRecord2VCal(const OrgSch* pSchRecord, char** pszVCal, OrgVCalVer version);
BOOL OrgConvertImportantRecord2VCal(const OrgImportant* pImportantRecord, char** pszVCal,
                                    OrgVCalVer version);
BOOL OrgConvertPrivateRecord2VCal(const OrgPrivate* pPrivateRecord, char** pszVCal,
                                  OrgVCalVer version);
BOOL OrgConvertAnnivRecord2VCal(const OrgAnniv* pAnnivRecord, char** pszVCal, OrgVCalVer version);
BOOL OrgConvertHolidayRecord2VCal(const OrgHoliday* pHolidayRecord, char** pszVCal,
                                  OrgVCalVer version);
// Always the 1.0 reminder form; the version is not looked at.
BOOL OrgConvertTodoRecord2VCal(const OrgTodo* pTodoRecord, char** pszVCal, OrgVCalVer version);
BOOL OrgFreeVCal(char* pszVCal);

// The event component's properties of a record.
BOOL _OrgConvertSchRecord2VTree(VTree* pEvent, const OrgSch* pRecord, OrgVCalVer version);
BOOL _OrgConvertImportantRecord2VTree(VTree* pEvent, const OrgImportant* pRecord,
                                      OrgVCalVer version);
BOOL _OrgConvertPrivateRecord2VTree(VTree* pEvent, const OrgPrivate* pRecord, OrgVCalVer version);
BOOL _OrgConvertAnnivRecord2VTree(VTree* pEvent, const OrgAnniv* pRecord, OrgVCalVer version);
BOOL _OrgConvertHolidayRecord2VTree(VTree* pEvent, const OrgHoliday* pRecord, OrgVCalVer version);
BOOL _OrgConvertTodoRecord2VTree();
// The reminder instant: the start (date) less the reminder's lead, the
// start itself when the lead is longer than the time since 1900.
BOOL __OrgConvertRemindTickToDateTime(int tick, OrgSchRemindTickUnit unit, TmDateTime start,
                                      TmDateTime* pOut);
BOOL __OrgConvertAnnivRemindTickToDateTime(int tick, OrgAnnivRemindTickUnit unit, TmDateTime date,
                                           TmDateTime* pOut);

// ---- Import ---------------------------------------------------------------------------------
// The record of a vCalendar text: *pType and *ppOrgRecord (released with
// OrgFreeOrgRecord). On FALSE *ppOrgRecord may hold a partly filled record
// the caller releases; a text without any event or task is TRUE and sets
// neither.
BOOL OrgConvertVCal2OrgRecord(const char* pszVCal, OrgType* pType, void** ppOrgRecord);
BOOL OrgFreeOrgRecord(void* record);
// TRUE when the first component after the calendar in the file is a task.
BOOL OrgGetTreeTypeVCal(const char* path);
// TRUE when the ".vcs" file decodes and holds at most one event.
BOOL OrgIsOneEventVCalendar(const char* path);
// Rewrites a ".vcs" file as the codec writes it without parameters; the
// file keeps its old text when the new one cannot be written.
BOOL OrgConvertVCal2VCalWithNoParam(const char* path);
// The lead of a task reminder in days or weeks; FALSE when the alarm lies
// after the start or more than 999 weeks before it.
BOOL OrgSetTodoRemindTickNUnit(int* pTick, OrgTodoRemindTickUnit* pUnit, TmDateTime start,
                               TmDateTime alarm);

// Parts of the import, for the tests.
BOOL __OrgParseDateTime(TmDateTime* pDateTime, const char* value);  // TRUE: UTC
BOOL __OrgParseTodoStatus(const char* value);
void __OrgSetSchRemindTickNUnit(int* pTick, OrgSchRemindTickUnit* pUnit, TmDateTime start,
                                TmDateTime alarm);
void __OrgSetAnnivRemindTickNUnit(int* pTick, OrgAnnivRemindTickUnit* pUnit, TmDateTime date,
                                  TmDateTime alarm);
BOOL _OrgCheckAnnivCategories(const char* text);
BOOL _OrgCheckHolidayCategories(const char* text);
BOOL _OrgCheckImportantCategories(const char* text);
BOOL _OrgCheckPrivateCategories(const char* text);

// ---- vNote ------------------------------------------------------------------------------------
BOOL OrgConvertRecord2VNote(const OrgMemo* pMemoRecord, char** pszVNote);
// A new memo (released with OrgFreeOrgMemoRecord); *pType ORG_TYPE_MEMO.
BOOL OrgConvertVNote2OrgRecord(const char* pszVNote, OrgType* pType, void** ppOrgRecord);
BOOL OrgFreeOrgMemoRecord(void* record);
BOOL __vNoteFreeVTreeMemory(VTree** ppVNote);
BOOL __OrgVNoteParseDateTime(TmDateTime* pDateTime, const char* value);  // TRUE: UTC

// ---- Sync registration and received records ---------------------------------------------------
enum OrgSyncState : int { ORG_SYNC_STARTED = 0, ORG_SYNC_STOPPED = 1 };
typedef void (*OrgSyncStateCallback)(OrgType kind, int state);
typedef void (*OrgIrDAResultCallback)();
extern OrgSyncStateCallback gOrgSyncStateCallback;
extern OrgIrDAResultCallback gOrgIrDAResultCallback;
extern BOOL gbOrgSchSvcWriteChangeLog;
extern BOOL gbOrgTodoSvcWriteChangeLog;
extern BOOL gbOrgMemoSvcWriteChangeLog;
// Received files of 1 to this many bytes are taken.
constexpr UINT32 ORG_RECEIVED_FILE_MAX = 10000;

// TRUE when no result callback was registered yet (both are then kept).
BOOL OrgRegisterSyncCallback(OrgSyncStateCallback stateCallback,
                             void (*resultCallback)(OrgType, int, const void*, int));
BOOL OrgStartSync(OrgType kind);
BOOL OrgStopSync(OrgType kind);
BOOL OrgRegisterIrDAResultCallback(OrgIrDAResultCallback callback);
BOOL OrgRegisterVistoCallback();
// The index of the added record; 0 when the file held a kind this path
// does not take; -1 on failure.
int OrgAddOrgRecordViaIrDA(const char* path);
int OrgAddOrgRecordViaBT(const char* path, OrgType* pKind);

// Reads a whole file into a terminated heap block (*pText, *pSize); the
// result: 0 read, 1 not opened, 2 empty or larger than maxSize, 3 out of
// memory.
int _OrgReadWholeFile(const char* path, UINT32 maxSize, char** pText, UINT32* pSize);
