// The slide half of the flip component (DevFlip.h): the slide's state and
// its up and down indications (called by the OEM keypad port for message
// 0xE175), with the keypad backlight, the alarm start's first-flip flag,
// the display wake-up and the notification to "BootMgr".
//
// Relies on the event manager, the boot manager's power-save services and
// boot flags, the keypad device, the LCD device, the NV items and the
// diagnostic manager's checkpoints.
#include <cstring>

#include "BootMgr.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "DiagMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"

namespace {

void SendSlideEvent(UINT16 nType) {
  _DevWaitBmNvInitialized();
  const bool up = nType == EM_NOTIFY_SLIDE_UP;
  if (up) KeyEnableTouchCover();
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, NvGetInt(NV_SI_PHONE_SLEEP), __FILE__, __LINE__);
  if (BmIsAwake(BM_CPU_APP)) {
    if (SysGetModuleStatus(MID_PSH) != SYS_MODULE_STATUS_INITIALIZED) {
      LcdSetBrightnessEx(LCD_MAIN, NvGetInt(NV_SI_LCD_CONTRAST) * 10, __FILE__, __LINE__);
      KeySetBacklight(TRUE);
    }
  } else if (NvGetInt(NV_SI_CONTINUE_OPERATION) == 1 || up) {
    BmSetAwake(BM_CPU_APP, TRUE);
  } else {
    BmSetAwakeEx(BM_CPU_APP, BM_COMMAND_LCD_DIM);
  }
  HEventHandler boot = WmGetEventHandlerByName("BootMgr");
  if (boot == INVALID_HOBJ) {
    SysDebugPrintf(FLIP_CODE,
                   "sendSlideEvent: Not boot event handler is ready yet, thus skipped\n");
    return;
  }
  _DevSendNotifyEvent(boot, nType, 0);
}

}  // namespace

BOOL SlideIsUp() { return devFlip.bIsSlideUp; }

void OemSlideUpInd() {
  SysDebugPrintf(FLIP_CODE, "OemSlideUpInd: Slide is up\n");
  DiagCheckpointPrintf(MID_FLIP, "000C 000C\n");
  devFlip.bIsSlideUp = TRUE;
  KeySetBacklight(TRUE);
  if (BmGetBootMode() && BmGetFirstFlipOperation()) BmSetFirstFlipOperation(FALSE);
  _KeySetVolumeKeyLongPressState(FALSE);
  SendSlideEvent(EM_NOTIFY_SLIDE_UP);
}

void OemSlideDownInd() {
  SysDebugPrintf(FLIP_CODE, "OemSlideDownInd: Slide is down\n");
  DiagCheckpointPrintf(MID_FLIP, "000D 000D\n");
  KeySetBacklight(FALSE);
  devFlip.bIsSlideUp = FALSE;
  if (BmGetBootMode() && BmGetFirstFlipOperation()) {
    BmSetFirstFlipOperation(FALSE);
    return;
  }
  SendSlideEvent(EM_NOTIFY_SLIDE_DOWN);
}
