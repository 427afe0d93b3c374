// The USB mass-storage service component (UmsMgr.h): its object, its table
// registered under CID_UMS, and UmsDispatch.
//
// Relies on the system base.
#include "UmsMgr.h"

#include <cstring>
#include <initializer_list>

static_assert(CID_UMS == 0x1000034, "the mass-storage service's class id");

TUmsMgr gUmsMgr;

namespace {

EUmsMgr gEUmsMgr;

UINT32 UmsAddRef() { return ++gUmsMgr.refCount; }
UINT32 UmsRelease() { return --gUmsMgr.refCount; }
BOOL UmsAbsent() { return FALSE; }

}  // namespace

BOOL UmsDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      for (UmsClientInfo& c : gUmsMgr.clientInfo)
        c = {FALSE, UMS_STORAGE_INVALID, nullptr, (DID)-1, ""};
      gUmsMgr.bIntStatus = gUmsMgr.bExtStatus = FALSE;
      std::memset(gUmsMgr.szLastLog, 0, sizeof gUmsMgr.szLastLog);
      gUmsMgr.nCurLogPos = 0;
      gEUmsMgr.AddRef = UmsAddRef;
      gEUmsMgr.Release = UmsRelease;
      gEUmsMgr.Dispatch = UmsDispatch;
      for (UmsServiceFn* slot :
           {&gEUmsMgr.RegisterClient, &gEUmsMgr.UnregisterClient, &gEUmsMgr.CallClient,
            &gEUmsMgr.Start, &gEUmsMgr.End, &gEUmsMgr.SendStartEvent, &gEUmsMgr.SendRequestEvent,
            &gEUmsMgr.SendStateChangeEvent, &gEUmsMgr.SendNotifyEvent, &gEUmsMgr.SendStartEventVtp,
            &gEUmsMgr.StartDBUpdate, &gEUmsMgr.SendVtpEvent})
        *slot = UmsAbsent;
      gUmsMgr.pVtblEUmsMgr = &gEUmsMgr;
      return SysRegisterClass(nullptr, CID_UMS, &gUmsMgr);
    case DLL_DELETE:
      return SysUnregisterClass(nullptr, CID_UMS);
    default:
      return 0;
  }
}
