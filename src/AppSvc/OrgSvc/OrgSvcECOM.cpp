// The organizer service as a platform component: the object `orgsvc`, its
// function table, the reference count, the dispatch entry and the error
// codes with their last-error form.
//
// The table is filled at construction, every slot with the operation of
// its name; slots 77 and 95 stay empty for good. Construction also hands
// the record families' tables to the whole-store open.
//
// Relies on the system base's class registry and last error.
#include <cstring>

#include "OrgAlarm.h"
#include "OrgCalendar.h"
#include "OrgRecord.h"
#include "OrgStore.h"
#include "OrgVCal.h"

// The operations behind the table's slots, each under its own name (the
// three first slots and the two empty ones aside).
// clang-format off
#define ORG_SVC_FILLED_SLOTS(X) \
  X(OrgRegisterAlarmCallback) X(OrgRegisterSetAlarmIndicatorCallback) X(OrgConfirmAlarm) \
  X(OrgInitAlarm) X(OrgIsAlarmRegistered) X(OrgDeleteAllEventAlarms) X(OrgGetActiveAlarmCount) \
  X(OrgOpenAnnivTable) X(OrgCloseAnnivTable) X(OrgReadAnnivRecordByIndex) \
  X(OrgReadNextAnnivRecord) X(OrgReadFirstAnnivRecord) X(OrgReadFirstAnnivRecordByMonthKey) \
  X(OrgReadNextAnnivRecordByMonthKey) X(OrgReadFirstAnnivRecordByAlarmKey) \
  X(OrgReadNextAnnivRecordByAlarmKey) X(OrgAddAnnivRecord) X(OrgUpdateAnnivRecord) \
  X(OrgDeleteAnnivRecord) X(OrgDeleteAnnivRecordSet) X(OrgDeleteAllAnnivRecords) \
  X(OrgIsAnnivTableOpened) X(OrgGetAnnivRecordCount) \
  X(OrgGetMonthDayCnt) X(OrgConvertTmDateTimeToLocal) \
  X(OrgOpenMemoTable) X(OrgCloseMemoTable) X(OrgReadMemoRecordByIndex) X(OrgReadNextMemoRecord) \
  X(OrgReadFirstMemoRecord) X(OrgAddMemoRecord) X(OrgUpdateMemoRecord) X(OrgDeleteMemoRecord) \
  X(OrgDeleteMemoRecordSet) X(OrgDeleteAllMemoRecords) X(OrgIsMemoTableOpened) \
  X(OrgGetMemoRecordCount) \
  X(OrgOpenTable) \
  X(OrgOpenSchTable) X(OrgCloseSchTable) X(OrgReadSchRecordByIndex) X(OrgReadNextSchRecord) \
  X(OrgReadFirstSchRecord) X(OrgReadFirstSchRecordByMonthKey) X(OrgReadNextSchRecordByMonthKey) \
  X(OrgReadFirstSchRecordByAlarmKey) X(OrgReadNextSchRecordByAlarmKey) X(OrgAddSchRecord) \
  X(OrgUpdateSchRecord) X(OrgDeleteSchRecord) X(OrgDeleteSchRecordSet) X(OrgDeleteAllSchRecords) \
  X(OrgDeleteAllSchRecords2) X(OrgGetSchRecordCount) X(OrgIsSchTableOpened) \
  X(OrgGetSchRecordMonthKey) X(OrgReadSchRecordByGlobalUniqueID) X(OrgSchGetNthWeekNthDay) \
  X(OrgOpenImportantTable) X(OrgCloseImportantTable) X(OrgReadImportantRecordByIndex) \
  X(OrgReadNextImportantRecord) X(OrgReadFirstImportantRecord) \
  X(OrgReadFirstImportantRecordByMonthKey) X(OrgReadNextImportantRecordByMonthKey) \
  X(OrgReadFirstImportantRecordByAlarmKey) X(OrgReadNextImportantRecordByAlarmKey) \
  X(OrgAddImportantRecord) X(OrgUpdateImportantRecord) X(OrgDeleteImportantRecord) \
  X(OrgDeleteImportantRecordSet) X(OrgDeleteAllImportantRecords) X(OrgGetImportantRecordCount) \
  X(OrgGetImportantRecordMonthKey) X(OrgIsImportantTableOpened) \
  X(OrgOpenPrivateTable) X(OrgClosePrivateTable) X(OrgReadPrivateRecordByIndex) \
  X(OrgReadNextPrivateRecord) X(OrgReadFirstPrivateRecord) X(OrgReadFirstPrivateRecordByMonthKey) \
  X(OrgReadNextPrivateRecordByMonthKey) X(OrgReadFirstPrivateRecordByAlarmKey) \
  X(OrgReadNextPrivateRecordByAlarmKey) X(OrgAddPrivateRecord) X(OrgUpdatePrivateRecord) \
  X(OrgDeletePrivateRecord) X(OrgDeletePrivateRecordSet) X(OrgDeleteAllPrivateRecords) \
  X(OrgGetPrivateRecordCount) X(OrgGetPrivateRecordMonthKey) X(OrgIsPrivateTableOpened) \
  X(OrgOpenTodoTable) X(OrgCloseTodoTable) X(OrgReadTodoRecordByIndex) X(OrgReadNextTodoRecord) \
  X(OrgReadFirstTodoRecord) X(OrgReadTodoRecordByGlobalUniqueID) X(OrgAddTodoRecord) \
  X(OrgUpdateTodoRecord) X(OrgDeleteTodoRecord) X(OrgDeleteTodoRecordSet) \
  X(OrgDeleteAllTodoRecords) X(OrgIsTodoTableOpened) X(OrgGetTodoRecordCount) \
  X(OrgOpenHolidayTable) X(OrgCloseHolidayTable) X(OrgReadHolidayRecordByIndex) \
  X(OrgReadNextHolidayRecord) X(OrgReadFirstHolidayRecord) X(OrgReadFirstHolidayRecordByMonthKey) \
  X(OrgReadNextHolidayRecordByMonthKey) X(OrgAddHolidayRecord) X(OrgUpdateHolidayRecord) \
  X(OrgDeleteHolidayRecord) X(OrgDeleteAllHolidayRecords) X(OrgDeleteHolidayRecordSet) \
  X(OrgIsHolidayTableOpened) X(OrgGetHolidayRecordCount) \
  X(OrgConvertVCal2OrgRecord) X(OrgFreeOrgRecord) X(OrgConvertTodoRecord2VCal) \
  X(OrgConvertSchRecord2VCal) X(OrgConvertAnnivRecord2VCal) X(OrgConvertHolidayRecord2VCal) \
  X(OrgConvertImportantRecord2VCal) X(OrgConvertPrivateRecord2VCal) X(OrgFreeVCal) \
  X(OrgGetTreeTypeVCal) X(OrgConvertVCal2VCalWithNoParam) X(OrgSetTodoRemindTickNUnit) \
  X(OrgConvertRecord2VNote) X(OrgConvertVNote2OrgRecord) X(OrgFreeOrgMemoRecord) \
  X(OrgStartSync) X(OrgStopSync) X(OrgRegisterSyncCallback) X(OrgRegisterIrDAResultCallback) \
  X(OrgAddOrgRecordViaIrDA) X(OrgAddOrgRecordViaBT) \
  X(OrgCreateAlarmAgentList) X(OrgDestroyAlarmAgentList) X(OrgAddAlarmAgentEvent) \
  X(OrgDeleteAlarmAgentEvent) X(OrgDeleteAlarmAgentEventNode) X(OrgGetAlarmEventNodeCount) \
  X(OrgLoadGetCalendar) X(OrgGetDatePostion)
// clang-format on

namespace {

// Publishes the organizer's operations as one table of function pointers that callers reach
// through the class registry. DLL_CREATE makes OrgSvcDispatch run the construction, which clears
// and fills the table, gives the store its family tables, links the table to `orgsvc` and
// registers that object last; DLL_DELETE unregisters it. OrgSvcGetSlot goes the other way, from
// the registry back to a single pointer. The object and its table are static, so the reference
// count only counts and frees nothing.
EOrgSvc orgsvcVtbl;

// Stores any operation under its slot number. The first three slots are the named members AddRef,
// Release and Dispatch, so the array starts at number 3: slot 3 is slot[0] and slot 10 is slot[7].
// The cast drops the signature, so a caller must cast back to the operation's real type before
// calling.
template <typename Fn>
void SetSlot(int n, Fn* fn) {
  orgsvcVtbl.slot[n - 3] = reinterpret_cast<OrgSvcFn>(fn);
}

UINT32 __OrgSvcAddRef() { return (UINT32)++orgsvc.refCount; }
// Reaching zero triggers nothing here; the class stays registered until DLL_DELETE.
UINT32 __OrgSvcRelease() { return (UINT32)--orgsvc.refCount; }

BOOL __OrgSvcConstruct() {
  // Clearing first is what makes the two empty slots null, as the list below never writes them. It
  // has to precede the assignments, or it would wipe them.
  std::memset(&orgsvcVtbl, 0, sizeof orgsvcVtbl);
  orgsvcVtbl.AddRef = __OrgSvcAddRef;
  orgsvcVtbl.Release = __OrgSvcRelease;
  orgsvcVtbl.Dispatch = OrgSvcDispatch;
#define ORG_SET_SLOT_(name) SetSlot(ORG_SLOT_##name, &name);
  // Each name in the list becomes one SetSlot call with its ORG_SLOT_ constant, so a name without
  // such a constant does not compile, and the order within the list has no effect on the numbers.
  ORG_SVC_FILLED_SLOTS(ORG_SET_SLOT_)
#undef ORG_SET_SLOT_
  OrgStoreSetFamilyTable(ORG_TYPE_SCH, _OrgSchTable());
  // Asking a family for its table can do work too: _OrgTodoTable builds its SQL texts on the first
  // call.
  OrgStoreSetFamilyTable(ORG_TYPE_ANNIV, _OrgAnnivTable());
  OrgStoreSetFamilyTable(ORG_TYPE_HOLIDAY, _OrgHolidayTable());
  OrgStoreSetFamilyTable(ORG_TYPE_IMPORTANT, _OrgImportantTable());
  OrgStoreSetFamilyTable(ORG_TYPE_PRIVATE, _OrgPrivateTable());
  OrgStoreSetFamilyTable(ORG_TYPE_TODO, _OrgTodoTable());
  OrgStoreSetFamilyTable(ORG_TYPE_MEMO, _OrgMemoTable());
  // Linked before the registration, so that whoever finds the registered object also finds a
  // filled table.
  orgsvc.pVtblEOrgSvc = &orgsvcVtbl;
  return SysRegisterClass(nullptr, CID_ORGSVC, &orgsvc);
}

BOOL __OrgSvcDestruct() { return SysUnregisterClass(nullptr, CID_ORGSVC); }

}  // namespace

// The table pointer is null until construction has run.
TOrgSvc orgsvc = {nullptr, 0};

// The text and the value of a row come from the same list entry, so a new error code in
// ORG_ERROR_LIST appears here without further edits, and the count below follows.
const OrgErrorInfo gOrgErrorTable[] = {
#define ORG_ERROR_ROW_(name, code) {#name, name},
    ORG_ERROR_LIST(ORG_ERROR_ROW_)
#undef ORG_ERROR_ROW_
};
const int gOrgErrorCount = (int)(sizeof gOrgErrorTable / sizeof gOrgErrorTable[0]);

// Packs the code into the upper 16 bits and the module id into the lower ones: code 5 gives
// 0x00050000 combined with MID_ORGSVC. A code above 0xFFFF would lose its upper bits.
void OrgSetLastError(OrgError code) { SysSetLastError(((UINT32)code << 16) | MID_ORGSVC); }

BOOL OrgSvcDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      return __OrgSvcConstruct();
    case DLL_DELETE:
      return __OrgSvcDestruct();
    // Other actions are not handled and answer 0, the same value as FALSE.
    default:
      return 0;
  }
}

// Returns null for a number out of range, for an unregistered service and for an empty slot, so
// the result needs a check before it is called.
OrgSvcFn OrgSvcGetSlot(int n) {
  if (!REQUIRE(n >= 0 && n < ORG_SVC_SLOT_COUNT)) return nullptr;
  // SysGetInterface takes a reference for the caller; this lookup keeps
  // none.
  EOrgSvc* t = static_cast<EOrgSvc*>(SysGetInterface(CID_ORGSVC));
  // The table may still be read after this release, because Release merely lowers the count of a
  // static object.
  if (t != nullptr) t->Release();
  if (t == nullptr) return nullptr;
  switch (n) {
    case ORG_SLOT_AddRef:
      return reinterpret_cast<OrgSvcFn>(t->AddRef);
    case ORG_SLOT_Release:
      return reinterpret_cast<OrgSvcFn>(t->Release);
    case ORG_SLOT_OrgSvcDispatch:
      return reinterpret_cast<OrgSvcFn>(t->Dispatch);
    default:
      // The cases above must catch the first three numbers, since n - 3 would be negative for
      // them.
      return t->slot[n - 3];
  }
}
