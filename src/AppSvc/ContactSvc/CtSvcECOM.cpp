// The contacts service as a platform component: the object `ctsvc` with
// its function table, the dispatch entry with the two start actions
// (MSISDN loading, then SIM loading with the database start-up), the
// reference count and the service's event-handler description.
//
// Relies on the system base's class registry, the time manager and the
// service's start-up and SIM phonebook seams.
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "EventMgr.h"
#include "TimeMgr.h"

namespace {

ECtSvc ctsvcVtbl;
TCtSvc* pSelf = &ctsvc;

UINT32 __CtSvcAddRef() { return (UINT32)++pSelf->refCount; }
UINT32 __CtSvcRelease() { return (UINT32)--pSelf->refCount; }

BOOL __CtSyncStateCallback(CtSyncState, BOOL) { return TRUE; }
BOOL __CtASyncResultCallback(int, void*, CtSyncRecordState) { return TRUE; }

BOOL CtSetThumbNailBitmap() { return TRUE; }
void* CtGetThumbNailBitmap() { return nullptr; }
BOOL CtRemoveThumbNailFile() { return TRUE; }
BOOL CtFreeThumbNailBitmap(void* bmp) {
  return REQUIRE_TEXT(bmp != nullptr, "bmp != NULL") ? TRUE : FALSE;
}

BOOL __CtSvcConstruct() {
  std::memset(&ctsvcVtbl, 0, sizeof ctsvcVtbl);
  ctsvcVtbl.AddRef = __CtSvcAddRef;
  ctsvcVtbl.Release = __CtSvcRelease;
  ctsvcVtbl.Dispatch = CtSvcDispatch;
  ctsvcVtbl.CtReadMyRecord = CtReadMyRecord;
  ctsvcVtbl.CtUpdateMyRecord = CtUpdateMyRecord;
  ctsvcVtbl.CtFreeVcard = CtFreeVcard;
  ctsvcVtbl.CtConvertRecord2VCard = CtConvertRecord2VCard;
  ctsvcVtbl.CtConvertVCard2Record = CtConvertVCard2Record;
  ctsvcVtbl.CtGetDeviceType = CtGetDeviceType;
  ctsvcVtbl.CtSetDeviceType = CtSetDeviceType;
  ctsvcVtbl.CtSimCheckCphsInfoNumSupportted = CtSimCheckCphsInfoNumSupportted;
  ctsvcVtbl.CtStartSync = CtStartSync;
  ctsvcVtbl.CtEndSync = CtEndSync;
  ctsvcVtbl.CtRegisterSyncCallback = CtRegisterSyncCallback;
  ctsvcVtbl.CtDateToDays = CtDateToDays;
  ctsvcVtbl.CtDaysToDate = CtDaysToDate;
  ctsvcVtbl.CtSimClose = CtSimClose;
  ctsvcVtbl.CtSimReadRecord = CtSimReadRecord;
  ctsvcVtbl.CtSetThumbNailBitmap = CtSetThumbNailBitmap;
  ctsvcVtbl.CtGetThumbNailBitmap = CtGetThumbNailBitmap;
  ctsvcVtbl.CtRemoveThumbNailFile = CtRemoveThumbNailFile;
  ctsvcVtbl.CtFreeThumbNailBitmap = CtFreeThumbNailBitmap;
  ctsvc.pVtblECtSvc = &ctsvcVtbl;
  return SysRegisterClass(0, CID_CTSVC, &ctsvc);
}

BOOL __CtSvcDestruct() { return SysUnregisterClass(0, CID_CTSVC); }

BOOL CtSvcNotify(WmState*, WmEvent*) { return TRUE; }
BOOL CtSvcResponse(WmState*, WmEvent*) { return TRUE; }

WmEventMapEntry __gCtSvcEventMap[] = {
    {EV_RESPONSE, EV_RESPONSE, CtSvcResponse},
    {EV_NOTIFY, EV_NOTIFY, CtSvcNotify},
    {0xFFFF, 0xFFFF, nullptr},
};
WmEventHandler CtSvcInst;

}  // namespace

WmEventHandler* CtSvcGetInstance() {
  CtCopy(CtSvcInst.szName, EM_OBJNAME_MAX, "CtSvc");
  CtSvcInst.pState = reinterpret_cast<WmState*>(&gCtSvcInfo);
  CtSvcInst.eventMap = __gCtSvcEventMap;
  return &CtSvcInst;
}

TCtSvc ctsvc = {nullptr, 0, 0};

BOOL CtSvcDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      return __CtSvcConstruct();
    case DLL_DELETE:
      return __CtSvcDestruct();
    case CTSVC_DISPATCH_SIM_LOADING_START:
      CtSvcStart();
      return TRUE;
    case CTSVC_DISPATCH_MSISDN_LOADING_START:
      gCtInitializeTime = (UINT32)TmGetElapsedTime();
      return CtSvcStartMSISDN();
    default:
      return FALSE;
  }
}

BOOL CtSvcStart() {
  CtDbInit();
  return TRUE;
}

// Closes the SIM phonebook's session; its caches stay for the life of the
// service, as the SIM rows and lookups read them.
BOOL CtSvcStop() {
  CtSimClose();
  return TRUE;
}

BOOL CtSvcStartMSISDN() {
  CtRegisterSyncCallback(__CtSyncStateCallback, __CtASyncResultCallback);
  return CtSvcLoadMSISDN();
}

BOOL CtSvcLoadMSISDN() { return CtSimRequest(51, 0, nullptr) != 0; }
