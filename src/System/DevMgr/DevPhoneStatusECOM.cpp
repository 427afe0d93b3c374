// The phone-status component (DevFrame.h): the object devPhs, its table
// EDevPhoneStatus filled at create time, AddRef, Release and PhsDispatch,
// whose create first sets the store's start values.
//
// Relies on the device frame, the phone-status operations and its board
// port (battery level, hands-free states).
#include "DevPhoneStatus.h"
#include "OemDevPhoneStatus.h"

TDevPhoneStatus devPhs;
DEV_FRAME_CHECK_OBJECT(TDevPhoneStatus, pVtblEDevPhoneStatus);

namespace {

EDevPhoneStatus gEDevPhoneStatus;

void __PhsInitDevInserted() {
  devPhs.bIsInitDev = TRUE;
  SysDebugPrintf(PHS_CODE, "__PhsInitDevInserted: initialize inserted device phone status \n");
}

BOOL PhsInit(ULONG /*param1*/, ULONG /*param2*/, void* /*pParam3*/) {
  __PhsInitDevInserted();
  for (PhsNetAppStatus& app : devPhs.ps.netAppType) {
    app.status = PSV_NET_APP_NO_TRANSMIT;
    app.statusEx = PSV_NET_APP_EX_NORMAL_MODE;
  }
  devPhs.ps.irda = 0;
  devPhs.ps.nitz = 2;
  devPhs.ps.cdfs = 0;
  devPhs.ps.extStorageType = 0;
  devPhs.ps.battLevel = OemPhsGetBattLevel();
  PhsHfkReadStatus();
  return TRUE;
}

BOOL PhsConstruct() {
  EDevPhoneStatus& t = gEDevPhoneStatus;
  t.AddRef = __PhsAddRef;
  t.Release = __PhsRelease;
  t.Dispatch = PhsDispatch;
  t.SetStatus = PhsSetStatus;
  t.GetStatus = PhsGetStatus;
  t.GetDebugState = PhsGetDebugState;
  t.SetDebugState = PhsSetDebugState;
  t.GetPhoneNumber = PhsGetPhoneNumber;
  t.SetPhoneNumber = PhsSetPhoneNumber;
  t.SetIdleState = PhsSetIdleState;
  t.IsIdleState = PhsIsIdleState;
  t.SetSilentShutdown = PhsSetSilentShutdown;
  t.IsSilentShutdown = PhsIsSilentShutdown;
  t.SetNetAppStatus = PhsSetNetAppStatus;
  t.SetNetAppExStatus = PhsSetNetAppExStatus;
  t.GetNetAppStatus = PhsGetNetAppStatus;
  t.GetNetAppExStatus = PhsGetNetAppExStatus;
  t.HfkReadStatus = PhsHfkReadStatus;
  t.HfkGetStatus = PhsHfkGetStatus;
  t.IsDevInserted = PhsIsDevInserted;
  t.SetLoudSpeaker = PhsSetLoudSpeaker;
  t.IsLoudSpeaker = PhsIsLoudSpeaker;
  t.IsLowBattery = PhsIsLowBattery;
  devPhs.pVtblEDevPhoneStatus = &gEDevPhoneStatus;
  return _DevRegister(DEV_FRAME_PHONESTATUS, &devPhs);
}

const DevFrameOps kPhsOps = {PhsInit, PhsConstruct, nullptr};

}  // namespace

UINT32 __PhsAddRef() { return ++devPhs.refCount; }
UINT32 __PhsRelease() { return --devPhs.refCount; }

BOOL PhsDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_PHONESTATUS, &kPhsOps, action, param1, param2, pParam3, __FILE__,
                      __LINE__);
}
