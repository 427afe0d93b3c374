// The flip half of the flip component (DevFlip.h): a handset without a
// flip, the rotation filter, and the rotation indication with its
// broadcast to "BootMgr"; and the wait for the boot manager's NV items that
// the slide and rotation indications share.
//
// Relies on the event manager, the boot manager's power-save services, the
// keypad device, the NV items and the diagnostic manager's checkpoints.
#include "DevFlip.h"

#include <cstring>

#include "BootMgr.h"
#include "DevKeypad.h"
#include "DiagMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"

BOOL FlipIsOpened() { return TRUE; }
BOOL FlipIsDualClosed() { return FALSE; }
int FlipGetDegreeRotated() { return devFlip.degreeRotated; }
FlipOpenType FlipGetDirectionOpened() { return devFlip.directionOpened; }
void FlipSetFilter(UINT16 mask) { devFlip.flipFilterMask = mask; }
UINT16 FlipGetFilter() { return devFlip.flipFilterMask; }
void OemFlipOpenInd() {}
void OemFlipCloseInd() {}

BOOL _DevBmNvInitialized() {
  return SysGetModuleStatus(MID_NVMGR) == SYS_MODULE_STATUS_INITIALIZED;
}

void _DevWaitBmNvInitialized() {
  while (!_DevBmNvInitialized()) OsSleep(200);
}

void OemFlipRotateInd(int degree) {
  SysDebugPrintf(FLIP_CODE, "OemFlipRotateInd: Flip is rotated(%d)\n", degree);
  DiagCheckpointPrintf(MID_FLIP, degree != 0 ? "000F 000F\n" : "0010 0010\n");
  devFlip.degreeRotated = degree;
  if (devFlip.flipFilterMask & 0x0001) {
    SysDebugPrintf(FLIP_CODE, "OemFlipRotateInd: flip filter is on\n");
    return;
  }
  _DevWaitBmNvInitialized();
  if (degree == 1) KeySetBacklight(TRUE);
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, NvGetInt(NV_SI_PHONE_SLEEP), __FILE__, __LINE__);
  HEventHandler boot = WmGetEventHandlerByName("BootMgr");
  if (boot == INVALID_HOBJ) {
    SysDebugPrintf(FLIP_CODE, "OemFlipRotateInd: Not ready yet, thus skipped\n");
    return;
  }
  _DevSendNotifyEvent(boot, FLIP_ROTATED, (ULONG)(LONG)degree);
  if (!BmIsAwake(BM_CPU_APP)) {
    if (KeyGetHoldKeyLockStatus() == KEY_LOCK)
      BmSetAwakeEx(BM_CPU_APP, BM_COMMAND_LCD_DIM);
    else
      BmSetAwake(BM_CPU_APP, TRUE);
  }
}
