// The camera record (DevCamera.h): activation and rotation state and the
// camera manager's indications, each forwarded to the boot manager's
// handler "BootMgr" when it exists; activation and deactivation also renew
// the application processor's power-save time-out and wake it.
//
// Relies on the event manager, the boot manager's power-save services and
// the NV items.
#include "DevCamera.h"

#include "BootMgr.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"

namespace {

// The power step of both activation indications.
void RenewPowerSave() {
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, NvGetInt(NV_SI_PHONE_SLEEP), __FILE__, __LINE__);
  if (!BmIsAwake(BM_CPU_APP)) BmSetAwake(BM_CPU_APP, TRUE);
}

void NotifyBootMgr(UINT16 nType, ULONG param1, const char* skipped) {
  HEventHandler boot = WmGetEventHandlerByName("BootMgr");
  if (boot == INVALID_HOBJ) {
    SysDebugPrintf(CAM_CODE, "%s", skipped);
    return;
  }
  _DevSendNotifyEvent(boot, nType, param1);
}

}  // namespace

BOOL CamIsActivated() { return devCam.bIsActivated; }
int CamGetDegreeRotated() { return devCam.degreeRotated; }

void CamSetDegreeRotated(int degree) {
  SysDebugPrintf(CAM_CODE, "CamSetDegreeRotated: degree=%d\n", degree);
  devCam.degreeRotated = degree;
}

void OemCamActivateInd() {
  SysDebugPrintf(CAM_CODE, "OemCamActivateInd: Camera is activated\n");
  devCam.bIsActivated = TRUE;
  RenewPowerSave();
  NotifyBootMgr(CAMERA_ACTIVATED, 0, "OemCamActivateInd: Not ready yet, thus skipped\n");
}

void OemCamDeactivateInd() {
  SysDebugPrintf(CAM_CODE, "OemCamDeactivateInd: camera is deactivated\n");
  devCam.bIsActivated = FALSE;
  RenewPowerSave();
  NotifyBootMgr(CAMERA_DEACTIVATED, 0, "OemCamDeactivateInd: Not ready yet, thus skipped\n");
}

void OemCamRotateInd(int degree) {
  SysDebugPrintf(CAM_CODE, "OemCamRotateInd: Camera is rotated(%d)\n", degree);
  devCam.degreeRotated = degree;
  NotifyBootMgr(CAMERA_ROTATED, (ULONG)(LONG)degree,
                "OemCamRotateInd: Not ready yet, thus skipped\n");
}
