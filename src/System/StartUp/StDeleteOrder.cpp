// The component deletion order of the power-off path, which the start-up
// hands to the boot manager: the start-up creates the components (most of
// them above the boot manager, the demand-paged ones through their host
// layer), so it is the one that can name their dispatch entries. The boot
// manager walks the rows: DLL_DELETE on each, its line "OemBmShutdown: <name>
// deleted.", an "ASSERTION_CHECK" report where a row has a report text, the
// wait for the power-off animation at the row without a component.
//
// Relies on the components' dispatch entries and the boot manager.
#include "ConnMgr.h"
#include "CtSvc.h"
#include "DevUART.h"
#include "DevUsb.h"
#include "DllMgr.h"
#include "Mtp.h"
#include "NvMgr.h"
#include "OrgSvc.h"
#include "OsAL.h"
#include "ProtoMgr.h"
#include "Socket.h"
#include "StInternal.h"
#include "UlogSvc.h"
#include "UmsMgr.h"
#include "Utility.h"
#include "WmWinSystem.h"
#include "dbkit/Db2Sql.h"
#include "paged/StartOrderServices.h"

namespace {

// The telephony service, then the mutex of its shared lists.
BOOL DeleteTapi(UINT32 action, ULONG, ULONG, void*) {
  BOOL ok = TapiDispatch(action, 0, 0, nullptr);
  if (ghMutexSList != INVALID_HOBJ && ghMutexSList != HOBJ_NOT_CREATED) {
    OsDeleteMutex(ghMutexSList);
    ghMutexSList = INVALID_HOBJ;
  }
  return ok;
}

// The UART and USB devices, one row for both.
BOOL DeleteUartAndUsb(UINT32 action, ULONG, ULONG, void*) {
  BOOL ok = UartDispatch(action, 0, 0, nullptr);
  return UsbDispatch(action, 0, 0, nullptr) && ok;
}

#define ST_DELETE(name, fn) \
  { name, #fn "(DLL_DELETE, 0, 0, NULL)", fn, 0, -1 }
#define ST_DELETE_QUIET(name, fn, sleep) \
  { name, nullptr, fn, sleep, -1 }
const BmDeleteStep kDeleteOrder[] = {
    ST_DELETE("Plugin", PluginDispatch),
    ST_DELETE("CmpMgr", CmpDispatch),
    ST_DELETE("Utility", UtyDispatch),
    ST_DELETE_QUIET("ContSvc", ContSvcDispatch, 0),
    ST_DELETE_QUIET("CtSvc", CtSvcDispatch, 0),
    ST_DELETE_QUIET("SettingSvc", SettingSvcDispatch, 0),
    ST_DELETE_QUIET("MxSvc", MxSvcDispatch, 0),
    ST_DELETE_QUIET("KJxSvc", KJxSvcDispatch, 0),
    ST_DELETE_QUIET("OrgSvc", OrgSvcDispatch, 0),
    ST_DELETE_QUIET("ClogSvc", ClogSvcDispatch, 0),
    ST_DELETE_QUIET("UlogSvc", UlogSvcDispatch, 0),
    ST_DELETE_QUIET("ThemeSvc", ThemeParserDispatch, 0),
    ST_DELETE_QUIET("BrSvc", BrSvcDispatch, 0),
    ST_DELETE("PshSvc", PshSvcDispatch),
    ST_DELETE("SsSvc", SsSvcDispatch),
    ST_DELETE("VoiceCallSvc", VoiceCallSvcDispatch),
    ST_DELETE("VideoCallSvc", VideoCallSvcDispatch),
    ST_DELETE("CallCommonSvc", CallCommonSvcDispatch),
    ST_DELETE("CPHS", CphsDispatch),
    ST_DELETE_QUIET("BtSvc", BtSvcDispatch, 0),
    ST_DELETE("IdleSvc", IdleSvcDispatch),
    ST_DELETE("PhoneLockSvc", PhlSvcDispatch),
    ST_DELETE("MMSvc", MMSvcDispatch),
    ST_DELETE("MxSvc in NimbMmSvc", MxSvcDispatch2),
    ST_DELETE("ImgSvc", ImgSvcDispatch),
    ST_DELETE("MpSvc", MpSvcDispatch),
    {"RsEngSvc", "RSEngSvcDispatch(DLL_DELETE,0,0,NULL)", RSEngSvcDispatch, 0, -1},
    ST_DELETE_QUIET("MsgSvc", MsgSvcDispatch, 20),
    ST_DELETE("AvMedia", AvDispatch),
    ST_DELETE_QUIET("ConnMgr", ConnDispatch, 0),
    ST_DELETE_QUIET("Socket", SocketDispatch, 0),
    ST_DELETE_QUIET("ProtoMgr", ProtoDispatch, 20),
    ST_DELETE_QUIET("TAPI", DeleteTapi, 0),
    ST_DELETE_QUIET("MTP", MtpDispatch, 0),
    ST_DELETE_QUIET("UMS", UmsDispatch, 20),
    ST_DELETE_QUIET("VEZU", WmDispatch, 0),
    ST_DELETE_QUIET("GWESME", WmeDispatch, 0),
    {nullptr, nullptr, nullptr, 0, -1},  // the power-off animation's end
    ST_DELETE_QUIET("BootMgr", BmDispatch, 0),
    ST_DELETE_QUIET("DllMgr", DllDispatch, 0),
    ST_DELETE_QUIET("Db2Mgr", Db2Dispatch, 0),
    ST_DELETE_QUIET("NvMgr", NvDispatch, 0),
    {"FileMgr", nullptr, FmDispatch, 0, MID_FILEMGR},
    ST_DELETE_QUIET("UART, USB", DeleteUartAndUsb, 0),
    {"OSAL", nullptr, OsDispatch, 0, MID_OSAL},
};
#undef ST_DELETE
#undef ST_DELETE_QUIET

}  // namespace

void __OemBmInstallDeleteOrder() {
  _BmSetDeleteOrder(kDeleteOrder, sizeof(kDeleteOrder) / sizeof(kDeleteOrder[0]));
}
