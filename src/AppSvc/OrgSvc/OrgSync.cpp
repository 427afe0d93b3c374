// The organizer's sync registration and received records (see OrgVCal.h):
// the sync layer's two callbacks and the per-kind flags of a running
// synchronisation, and the import of a vCalendar or vNote file received
// over infrared or Bluetooth into the right family, its limit checked
// first.
//
// Relies on the vCalendar and vNote imports, the record families and the
// file manager.
#include <cctype>
#include <string>

#include "FileMgr.h"
#include "MemMgr.h"
#include "OrgStore.h"
#include "OrgVCal.h"

// Holds the state a synchronisation shares with the record families and brings received files into
// them. Starting a sync turns a kind's change-log flag to FALSE and stopping turns it back to
// TRUE, with the state callback told after each real change. A received file is read whole,
// converted to a record of the kind its content gives, and passed to AddReceived, which checks
// kind and limit before the family's own add runs. The file text and the record belong to the
// importing function, which releases both once the add has returned.
OrgSyncStateCallback gOrgSyncStateCallback = nullptr;
OrgIrDAResultCallback gOrgIrDAResultCallback = nullptr;
BOOL gbOrgSchSvcWriteChangeLog = TRUE;
BOOL gbOrgTodoSvcWriteChangeLog = TRUE;
BOOL gbOrgMemoSvcWriteChangeLog = TRUE;

namespace {

struct SyncKind {
  OrgType kind;
  const char* kindName;
  const char* flagName;
  BOOL* flag;
};
// Only these three kinds have a flag. The names serve the trace lines, and the pointer lets Toggle
// change the global itself.
const SyncKind kSyncKinds[] = {
    {ORG_TYPE_SCH, "ORG_TYPE_SCH", "gbOrgSchSvcWriteChangeLog", &gbOrgSchSvcWriteChangeLog},
    {ORG_TYPE_TODO, "ORG_TYPE_TODO", "gbOrgTodoSvcWriteChangeLog", &gbOrgTodoSvcWriteChangeLog},
    {ORG_TYPE_MEMO, "ORG_TYPE_MEMO", "gbOrgMemoSvcWriteChangeLog", &gbOrgMemoSvcWriteChangeLog}};

// Start (writing FALSE) or stop (TRUE) of one kind's synchronisation.
BOOL Toggle(OrgType kind, BOOL writeChangeLog, const char* op, const char* stateName) {
  for (const SyncKind& k : kSyncKinds) {
    if (k.kind != kind) continue;
    SysDebugPrintf(MID_ORGSVC, "%s:%s, %s = %d\n", op, k.kindName, k.flagName, *k.flag);
    // A second start or stop in a row returns FALSE and does not reach the callback, so the
    // callback sees only real changes of state.
    if (*k.flag == writeChangeLog) return FALSE;
    *k.flag = writeChangeLog;
    SysDebugPrintf(MID_ORGSVC, "%s:%s, Set %s = %s\n", op, k.kindName, k.flagName,
                   writeChangeLog ? "TRUE" : "FALSE");
    // Called after the flag is set, so a callback that looks at the flag sees the new state.
    if (gOrgSyncStateCallback != nullptr) {
      SysDebugPrintf(MID_ORGSVC, "%s:gOrgSyncStateCallback ( %s, %s )\n", op, k.kindName,
                     stateName);
      gOrgSyncStateCallback(kind, writeChangeLog ? ORG_SYNC_STOPPED : ORG_SYNC_STARTED);
    }
    return TRUE;
  }
  // A kind without a flag counts as success, though nothing was changed and no callback was made.
  return TRUE;
}

// The family's limit for a received record, and the code of a full table.
struct Limit {
  OrgType kind;
  int max;
  OrgError full;
};
// AddReceived needs a row here for each kind it is to accept; a kind without one is answered with
// 0, as if it were not taken.
const Limit kLimits[] = {
    {ORG_TYPE_SCH, ORG_SCH_RECORD_CNT_MAX, ORG_ERR_RECORD_CNT_MAX_OVER},
    {ORG_TYPE_ANNIV, ORG_ANNIV_RECORD_CNT_MAX, ORG_ERR_ANNIV_RECORD_CNT_MAX_OVER},
    {ORG_TYPE_HOLIDAY, ORG_HOLIDAY_RECORD_CNT_MAX, ORG_ERR_HOLIDAY_RECORD_CNT_MAX_OVER},
    {ORG_TYPE_IMPORTANT, ORG_IMPORTANT_RECORD_CNT_MAX, ORG_ERR_IMPORTANT_RECORD_CNT_MAX_OVER},
    {ORG_TYPE_PRIVATE, ORG_PRIVATE_RECORD_CNT_MAX, ORG_ERR_PRIVATE_RECORD_CNT_MAX_OVER},
    {ORG_TYPE_TODO, ORG_TODO_RECORD_CNT_MAX, ORG_ERR_TODO_RECORD_CNT_MAX_OVER},
    {ORG_TYPE_MEMO, ORG_MEMO_RECORD_CNT_MAX, ORG_ERR_MEMO_RECORD_CNT_MAX_OVER}};

int CountOf(OrgType kind) {
  switch (kind) {
    case ORG_TYPE_SCH:
      return OrgGetSchRecordCount();
    case ORG_TYPE_ANNIV:
      return OrgGetAnnivRecordCount();
    case ORG_TYPE_HOLIDAY:
      return OrgGetHolidayRecordCount();
    case ORG_TYPE_IMPORTANT:
      return OrgGetImportantRecordCount();
    case ORG_TYPE_PRIVATE:
      return OrgGetPrivateRecordCount();
    case ORG_TYPE_TODO:
      return OrgGetTodoRecordCount();
    case ORG_TYPE_MEMO:
      return OrgGetMemoRecordCount();
    default:
      return -1;
  }
}

// The pointer carries no type of its own, so `kind` must be the one the conversion reported for
// this record; a wrong pair would read the memory as another structure.
int AddOf(OrgType kind, const void* r) {
  switch (kind) {
    case ORG_TYPE_SCH:
      return OrgAddSchRecord(static_cast<const OrgSch*>(r));
    case ORG_TYPE_ANNIV:
      return OrgAddAnnivRecord(static_cast<const OrgAnniv*>(r));
    case ORG_TYPE_HOLIDAY:
      return OrgAddHolidayRecord(static_cast<const OrgHoliday*>(r));
    case ORG_TYPE_IMPORTANT:
      return OrgAddImportantRecord(static_cast<const OrgImportant*>(r));
    case ORG_TYPE_PRIVATE:
      return OrgAddPrivateRecord(static_cast<const OrgPrivate*>(r));
    case ORG_TYPE_TODO:
      return OrgAddTodoRecord(static_cast<const OrgTodo*>(r));
    case ORG_TYPE_MEMO:
      return OrgAddMemoRecord(static_cast<const OrgMemo*>(r));
    default:
      return 0;
  }
}

// Adds a received record when its family takes one more: the add's
// result, -1 with the full code at the limit, 0 for a kind outside
// `taken`.
int AddReceived(OrgType kind, const void* record, std::initializer_list<OrgType> taken) {
  bool takes = false;
  for (OrgType k : taken) takes = takes || k == kind;
  // Checked before the limit, so a kind that is not taken leaves the last error alone.
  if (!takes || record == nullptr) return 0;
  for (const Limit& l : kLimits) {
    if (l.kind != kind) continue;
    // The limit is the number of records allowed: with a limit of 100, a count of 99 still adds
    // and 100 is refused.
    if (CountOf(kind) >= l.max) {
      OrgSetLastError(l.full);
      return -1;
    }
    return AddOf(kind, record);
  }
  return 0;
}

// Reads a received file; NULL (ORG_ERR_UNKNOWN) after the operation's
// trace.
char* ReadReceived(const char* path, const char* op) {
  char* text = nullptr;
  UINT32 size = 0;
  switch (_OrgReadWholeFile(path, ORG_RECEIVED_FILE_MAX, &text, &size)) {
    case 0:
      // The buffer passes to the caller, which must release it with MemFree.
      return text;
    case 1:
      SysDebugPrintf(ORG_DBG_FAIL, "%s: FmOpenFile(%s) failed!\n", op, path);
      break;
    case 2:
      SysDebugPrintf(ORG_DBG_FAIL, "%s: fileSize is too large or small!\n", op);
      break;
    default:
      SysDebugPrintf(ORG_DBG_FAIL, "%s: MemAlloc failed.\n", op);
      break;
  }
  OrgSetLastError(ORG_ERR_UNKNOWN);
  return nullptr;
}

}  // namespace

BOOL OrgRegisterSyncCallback(OrgSyncStateCallback stateCallback,
                             void (*resultCallback)(OrgType, int, const void*, int)) {
  // Once a result callback is set, a further registration is refused and changes neither pointer.
  // Registering with a null result callback leaves the way open for a later call.
  if (gOrgSyncResultCallback != nullptr) return FALSE;
  gOrgSyncStateCallback = stateCallback;
  gOrgSyncResultCallback = resultCallback;
  return TRUE;
}

BOOL OrgStartSync(OrgType kind) { return Toggle(kind, FALSE, "OrgStartSync", "ORG_SYNC_STARTED"); }
BOOL OrgStopSync(OrgType kind) { return Toggle(kind, TRUE, "OrgStopSync", "ORG_SYNC_STOPPED"); }

// Replaces whatever was registered before, unlike OrgRegisterSyncCallback, and accepts null.
BOOL OrgRegisterIrDAResultCallback(OrgIrDAResultCallback callback) {
  gOrgIrDAResultCallback = callback;
  return TRUE;
}

BOOL OrgRegisterVistoCallback() { return TRUE; }

// Returns the add's result, -1 when reading or converting fails or the family is full, and 0 for a
// kind that infrared does not take. The set is narrower than over Bluetooth: a holiday converts
// but ends as 0.
int OrgAddOrgRecordViaIrDA(const char* path) {
  if (!REQUIRE(path != NULL)) return -1;
  char* text = ReadReceived(path, "OrgAddOrgRecordViaIrDA");
  if (text == nullptr) return -1;
  OrgType kind = ORG_TYPE_SCH;
  void* record = nullptr;
  int result = -1;
  if (OrgConvertVCal2OrgRecord(text, &kind, &record))
    result = AddReceived(kind, record, {ORG_TYPE_SCH, ORG_TYPE_ANNIV, ORG_TYPE_TODO});
  // Reached on success and on failure alike, so neither the text nor a converted record is left
  // behind.
  MemFree(text);
  OrgFreeOrgRecord(record);
  return result;
}

// The file extension, not the content, chooses the converter: vcs for vCalendar, vnt for vNote.
// Any other extension gives -1. *pKind is set as soon as the conversion succeeds, even if the add
// is then refused, so the caller can tell which family was full.
int OrgAddOrgRecordViaBT(const char* path, OrgType* pKind) {
  if (!REQUIRE(path != NULL && pKind != NULL)) return -1;
  char* text = ReadReceived(path, "OrgAddOrgRecordViaBT");
  if (text == nullptr) return -1;
  char ext[10] = "";
  FmGetFileExtEx(path, ext, (int)sizeof ext);
  std::string e = ext;
  // Lower case makes "VCS" and "vcs" equal. The cast to unsigned char is needed because tolower is
  // undefined for negative values other than EOF.
  for (char& c : e) c = (char)std::tolower((unsigned char)c);
  OrgType kind = ORG_TYPE_SCH;
  void* record = nullptr;
  BOOL converted = FALSE;
  if (e == "vcs")
    converted = OrgConvertVCal2OrgRecord(text, &kind, &record);
  else if (e == "vnt")
    converted = OrgConvertVNote2OrgRecord(text, &kind, &record);
  int result = -1;
  if (converted) {
    *pKind = kind;
    result = AddReceived(kind, record,
                         {ORG_TYPE_SCH, ORG_TYPE_ANNIV, ORG_TYPE_HOLIDAY, ORG_TYPE_IMPORTANT,
                          ORG_TYPE_PRIVATE, ORG_TYPE_TODO, ORG_TYPE_MEMO});
  }
  MemFree(text);
  OrgFreeOrgRecord(record);
  return result;
}
