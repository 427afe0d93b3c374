// The organizer service as a platform component: the object `orgsvc`, its
// function table, the reference count, the dispatch entry and the error
// codes with their last-error form.
//
// The table is filled at construction with the operations that exist; the
// record families, alarms and conversions fill their slots here as they
// are added. Slots 77 and 95 stay empty for good.
//
// Relies on the system base's class registry and last error.
#include <cstring>

#include "OrgCalendar.h"
#include "OrgStore.h"

namespace {

EOrgSvc orgsvcVtbl;

template <typename Fn>
void SetSlot(int n, Fn* fn) {
  orgsvcVtbl.slot[n - 3] = reinterpret_cast<OrgSvcFn>(fn);
}

UINT32 __OrgSvcAddRef() { return (UINT32)++orgsvc.refCount; }
UINT32 __OrgSvcRelease() { return (UINT32)--orgsvc.refCount; }

BOOL __OrgSvcConstruct() {
  std::memset(&orgsvcVtbl, 0, sizeof orgsvcVtbl);
  orgsvcVtbl.AddRef = __OrgSvcAddRef;
  orgsvcVtbl.Release = __OrgSvcRelease;
  orgsvcVtbl.Dispatch = OrgSvcDispatch;
  SetSlot(ORG_SLOT_OrgGetMonthDayCnt, &OrgGetMonthDayCnt);
  SetSlot(ORG_SLOT_OrgConvertTmDateTimeToLocal, &OrgConvertTmDateTimeToLocal);
  SetSlot(ORG_SLOT_OrgOpenTable, &OrgOpenTable);
  SetSlot(ORG_SLOT_OrgSchGetNthWeekNthDay, &OrgSchGetNthWeekNthDay);
  SetSlot(ORG_SLOT_OrgLoadGetCalendar, &OrgLoadGetCalendar);
  SetSlot(ORG_SLOT_OrgGetDatePostion, &OrgGetDatePostion);
  orgsvc.pVtblEOrgSvc = &orgsvcVtbl;
  return SysRegisterClass(nullptr, CID_ORGSVC, &orgsvc);
}

BOOL __OrgSvcDestruct() { return SysUnregisterClass(nullptr, CID_ORGSVC); }

}  // namespace

TOrgSvc orgsvc = {nullptr, 0};

const OrgErrorInfo gOrgErrorTable[] = {
#define ORG_ERROR_ROW_(name, code) {#name, name},
    ORG_ERROR_LIST(ORG_ERROR_ROW_)
#undef ORG_ERROR_ROW_
};
const int gOrgErrorCount = (int)(sizeof gOrgErrorTable / sizeof gOrgErrorTable[0]);

void OrgSetLastError(OrgError code) { SysSetLastError(((UINT32)code << 16) | MID_ORGSVC); }

BOOL OrgSvcDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      return __OrgSvcConstruct();
    case DLL_DELETE:
      return __OrgSvcDestruct();
    default:
      return 0;
  }
}

OrgSvcFn OrgSvcGetSlot(int n) {
  if (!REQUIRE(n >= 0 && n < ORG_SVC_SLOT_COUNT)) return nullptr;
  // SysGetInterface takes a reference for the caller; this lookup keeps
  // none.
  EOrgSvc* t = static_cast<EOrgSvc*>(SysGetInterface(CID_ORGSVC));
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
      return t->slot[n - 3];
  }
}
