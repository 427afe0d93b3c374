// The unified log's component entry (see UlogSvc.h).
//
// Relies on the system base's class registry, the service manager, the
// service mutex and the database manager.
#include "UlogContentFrmwkDbMgr.h"
#include "UlogSvc.h"
#include "UlogSvcLock.h"
#include "UlogSvcMgr.h"

namespace {

EUlogSvc ulogSvcVtbl;

UINT32 __UlogSvcAddRef() { return ++ulogSvc.refCount; }
UINT32 __UlogSvcRelease() { return --ulogSvc.refCount; }

BOOL __UlogSvcConstruct() {
  ulogSvcVtbl.AddRef = __UlogSvcAddRef;
  ulogSvcVtbl.Release = __UlogSvcRelease;
  ulogSvcVtbl.Dispatch = UlogSvcDispatch;
  ulogSvc.pVtblEUlogSvc = &ulogSvcVtbl;
  return SysRegisterClass(nullptr, CID_CALLLOGSVC, &ulogSvc);
}

BOOL __UlogSvcDestruct() { return SysUnregisterClass(nullptr, CID_CALLLOGSVC); }

}  // namespace

TUlogSvc ulogSvc = {nullptr, 0, 0};

BOOL UlogSvcDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      CUlogSvcMgr::Instance()->Init();
      CUlogSvcMutex::Create("UlogSvc");
      return __UlogSvcConstruct();
    case DLL_DELETE:
      CUlogSvcMgr::Instance()->Exit();
      CUlogSvcMutex::Delete();
      return __UlogSvcDestruct();
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}

BOOL UlogCreateDbTable() {
  CUlogContentFrmwkDbMgr* pDbMgr = CUlogContentFrmwkDbMgr::Instance();
  if (!REQUIRE(pDbMgr != NULL)) return FALSE;
  pDbMgr->CreateDB();
  return TRUE;
}
