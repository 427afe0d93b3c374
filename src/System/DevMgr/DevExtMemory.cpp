// The memory card's insertion indications (DevExtMemory.h).
//
// Relies on the phone-status store, the boot manager, the keypad, the NV
// items and the file manager's asynchronous task.
#include "DevExtMemory.h"

#include "BootMgr.h"
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "FmAsyncAPI.h"
#include "NvItemIds.h"
#include "NvMgr.h"

int iDevExtMemStatus = 0;

namespace {

// The card's movement wakes the display once the display or the boot
// manager runs.
void WakeForTheUser() {
  if (SysGetModuleStatus(MID_LCD) != SYS_MODULE_STATUS_INITIALIZED &&
      SysGetModuleStatus(MID_BOOTMGR) != SYS_MODULE_STATUS_INITIALIZED)
    return;
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, NvGetInt(NV_SI_PHONE_SLEEP), __FILE__, __LINE__);
  if (!BmIsAwake(BM_CPU_APP)) BmSetAwake(BM_CPU_APP, TRUE);
  KeySetBacklight(TRUE);
}

}  // namespace

BOOL OemDevExtMemoryInsertInd(int /*type*/, int /*command*/) {
  PhsSetStatus(PS_SDCARDDETECT, 1);
  WakeForTheUser();
  SysDebugPrintf(EXTMEM_CODE, "OemDevExtMemoryInsertInd : NIMB Detected MMC Inserted. \n");
  if (FmAsyncIoctlInd(DEV_EXTMEM_ASYNC_DEVICE, FM_IOCTL_CMD_STORAGE_IN, nullptr) ==
      FM_INVALID_ASYNC_OP_ID) {
    SysDebugPrintf(EXTMEM_CODE, "OemFmInitExternalMemoryInd : FmAsyncIoctlInd(card-in) failed\n");
    return FALSE;
  }
  iDevExtMemStatus = 1;
  return TRUE;
}

BOOL OemDevExtMemoryRemoveInd(int /*type*/, int /*command*/) {
  PhsSetStatus(PS_SDCARDDETECT, 0);
  WakeForTheUser();
  if (FmAsyncIoctlInd(DEV_EXTMEM_ASYNC_DEVICE, FM_IOCTL_CMD_STORAGE_OUT, nullptr) ==
      FM_INVALID_ASYNC_OP_ID) {
    SysDebugPrintf(EXTMEM_CODE, "OemDevExtMemoryRemoveInd : FmAsyncIoctlInd(card-out) failed. \n");
    return FALSE;
  }
  SysDebugPrintf(EXTMEM_CODE,
                 "OemDevExtMemoryRemoveInd : FmAsyncIoctlInd(card-out) deteced at NIMB. \n");
  iDevExtMemStatus = 0;
  return TRUE;
}

void OemDevExtMemoryMountCheck() { ASSERT_TEXT(FALSE, "FALSE"); }
