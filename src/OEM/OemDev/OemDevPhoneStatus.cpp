// The phone status's board port (OemDevPhoneStatus.h): the accessory and
// battery reports of the kit, the power-on detection, the battery history,
// the battery level from the kit's battery manager, the IMEI from the kit's
// calibration parameters, and the entries this board keeps as stubs (debug
// state, phone number, hands-free kit).
//
// Relies on the phone-status device, the board sound driver's ear-phone
// reports, the USB class-mode selection and board port, the PictBridge
// glue, the boot manager, the file manager, the clock's time text, the
// event manager and the host board's kit driver calls, calibration
// parameters and retained words.
#include "OemDevPhoneStatus.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "BootMgr.h"
#include "DevClk.h"
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "FileMgr.h"
#include "OemDevSound.h"
#include "OemDevUSB.h"
#include "OemDev_PB.h"
#include "Zoze_driver_usb.h"
#include "board/Board.h"
#include "board/BoardKitDrivers.h"
#include "board/BoardSysparm.h"
#include "drvkit/DrvKit.h"

BOOL bOemPhsChargerInserted = FALSE;
BOOL bOemPhsUSBInserted = FALSE;
BOOL bOemPhsHeadsetInserted = FALSE;

namespace {

bool PowerSupplied() { return bOemPhsChargerInserted || bOemPhsUSBInserted; }

void UsbInserted() {
  bOemPhsUSBInserted = TRUE;
  UsbInsertSelection();
  OemPhsDevInsertInd(PS_DEV_USB);
  SysDebugPrintf(PHS_CODE, "OemDevDetectInd - DEV_ID_USB inserted\n");
}

void ChargerInserted() {
  bOemPhsChargerInserted = TRUE;
  OemPhsDevInsertInd(PS_DEV_TA);
  SysDebugPrintf(PHS_CODE, "OemDevDetectInd - TA inserted\n");
}

// Ear-phones go to the board sound driver (three- and four-pole, in and
// out), which sets its output path and tells the phone status itself.
void HeadsetReport(UINT8 action) {
  switch (action) {
    case DEV_PLUG_3_IN:
      OemSndSend35PIEarPhoneInfo(TRUE);
      break;
    case DEV_PLUG_4_IN:
      OemSndSendEarPhoneInfo(TRUE);
      break;
    case DEV_PLUG_3_OUT:
      OemSndSend35PIEarPhoneInfo(FALSE);
      break;
    case DEV_PLUG_4_OUT:
      OemSndSendEarPhoneInfo(FALSE);
      break;
    default:
      SysDebugPrintf(PHS_CODE, "Error : OemDevDetectInd - Headset detect error\n");
      break;
  }
}

void ChargerReport(UINT8 action) {
  if (action == DEV_PLUG_IN) {
    ChargerInserted();
  } else if (action == DEV_PLUG_OUT) {
    bOemPhsChargerInserted = FALSE;
    OemPhsDevRemoveInd(PS_DEV_TA);
    SysDebugPrintf(PHS_CODE, "OemDevDetectInd - TA removed\n");
  } else {
    SysDebugPrintf(PHS_CODE, "Error : OemDevDetectInd - TA detect error\n");
  }
}

void UsbReport(UINT8 action) {
  if (action == DEV_PLUG_IN) {
    OemPhsDevInsertInd(PS_DEV_USB);
    bOemPhsUSBInserted = TRUE;
    UsbInsertSelection();
    OemUsbEnablePendingPrint();
    SysDebugPrintf(PHS_CODE, "OemDevDetectInd - DEV_ID_USB inserted\n");
  } else if (action == DEV_PLUG_OUT) {
    OemPhsDevRemoveInd(PS_DEV_USB);
    bOemPhsUSBInserted = FALSE;
    UsbRemoveSelection();
    SysDebugPrintf(PHS_CODE, "OemDevDetectInd - DEV_ID_USB removed\n");
    OemDisableUsbSelection();
  } else {
    SysDebugPrintf(PHS_CODE, "Error : OemDevDetectInd - USB detect error\n");
  }
}

// Appends the report's two lines to the history file while they fit under
// its limit; a file that cannot be opened or created is left alone.
void AppendBatteryHistory(const BattMgrReport_t& r) {
  char timeText[OEM_PHS_BATT_TIME_TEXT_MAX + 1];
  _ClkHistoryTimeText(ClkGetTime(), timeText, sizeof timeText);
  char lines[256];
  int n = std::snprintf(lines, sizeof lines,
                        "ClkGetTime: =%s\nBattPercentLev: %d, batt_level : %d, adc_level : %d, "
                        "BattTemp : %d\n",
                        timeText, (int)r.BattPercentLev, (int)r.batt_level, (int)r.adc_level,
                        (int)r.BattTemp);
  if (n <= 0 || n >= (int)sizeof lines) return;

  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  UINT32 size = 0;
  HFile h;
  if (FmGetFileAttributes(OEM_PHS_BATT_HISTORY_FILE, &attr)) {
    size = attr.fileSize;
    h = FmOpenFile(OEM_PHS_BATT_HISTORY_FILE, FM_APPEND | FM_WRITE);
  } else {
    h = FmCreateFile(OEM_PHS_BATT_HISTORY_FILE, FM_WRITE);
  }
  if (h == INVALID_HOBJ) return;
  if (size + (UINT32)n <= OEM_PHS_BATT_HISTORY_MAX) FmWriteFile(h, lines, (UINT32)n);
  FmCloseFile(h);
}

void BatteryLevelReport(const BattMgrReport_t& r) {
  if (_SysGetDebugLevel() > 0 && !PowerSupplied() &&
      SysGetModuleStatus(MID_FILEMGR) == SYS_MODULE_STATUS_INITIALIZED)
    AppendBatteryHistory(r);
  if (PowerSupplied() && r.BattPercentLev == 0) {
    // A level of 0 while charging must not reach the battery-empty path.
    SysDebugPrintf(PHS_CODE,
                   "OemBatteryLevelInd: battery level is %d\n, but under charging: power off is "
                   "not allowed",
                   (int)r.BattPercentLev);
    return;
  }
  SysDebugPrintf(PHS_CODE, "OemBatteryLevelInd: battery level is %d\n", (int)r.BattPercentLev);
  OemPhsBattLevelChangeInd(r.BattPercentLev);
}

}  // namespace

UINT32 _OemPhsBoottingMode() { return BoardGetRetainedWord(OEM_PHS_RETAINED_BOOT_MODE); }

void _OemPhsInit() {
  if (PMU_IsUsbPlugIn()) {
    UsbInserted();
  } else if (PMU_IsWallPlugIn()) {
    ChargerInserted();
  } else if (BmGetLowPowerMode() || _OemPhsBoottingMode() == OEM_PHS_BOOT_MODE_CHARGING) {
    // Started to charge, and nothing to charge from: off at once.
    OemBmDirectShutDown(0);
  }
  int level = BATTMGR_GetBattLevelPercent();
  if (PowerSupplied() && level == 0) level = 15;
  OemPhsBattLevelChangeInd(level);
}

BOOL OemDevDetectInd(InterTaskMsg_t* inMsg) {
  DEV_INFO_t info;
  std::memset(&info, 0, sizeof info);
  if (inMsg->dataBuf != nullptr && inMsg->dataLength >= sizeof info)
    std::memcpy(&info, inMsg->dataBuf, sizeof info);
  else
    info.DevID = DEV_ID_INVALID;
  switch (info.DevID) {
    case DEV_ID_HEADSET:
      HeadsetReport(info.action);
      break;
    case DEV_ID_TA:
      ChargerReport(info.action);
      break;
    case DEV_ID_USB:
      UsbReport(info.action);
      break;
    default:
      SysDebugPrintf(PHS_CODE, "Error : OemDevDetectInd - DEVICE Detect error\n");
      break;
  }
  return TRUE;
}

BOOL OemDevBattInd(InterTaskMsg_t* inMsg) {
  BattMgrReport_t r;
  std::memset(&r, 0, sizeof r);
  if (inMsg->dataBuf == nullptr || inMsg->dataLength < sizeof r) {
    _SysSaveAssertMsg("OemDevBattInd: report of %u bytes\n", (unsigned)inMsg->dataLength);
    REQUIRE_TEXT(FALSE, "inMsg->dataLength >= sizeof(BattMgrReport_t)");
    return TRUE;
  }
  std::memcpy(&r, inMsg->dataBuf, sizeof r);
  SysDebugPrintf(PHS_CODE, "OemBatteryLevelInd = %d \n", (int)r.indi);
  const int level = r.BattPercentLev;
  switch (r.indi) {
    case BM_ChargingDelayed_INDI:
      SysDebugPrintf(PHS_CODE, "OemBatteryLevelInd: ChargingDelayed_INDI level is %d\n", level);
      OemPhsDevChangeInd(PS_DEV_TA, 1);
      break;
    case BM_ChargingStarted_INDI:
      SysDebugPrintf(PHS_CODE, "OemBatteryLevelInd: Start charge_battery level is %d\n", level);
      break;
    case BM_ChargingStoped_INDI:
      SysDebugPrintf(PHS_CODE, "OemBatteryLevelInd: Stop charge_battery level is %d\n", level);
      if (bOemPhsChargerInserted) OemPhsDevRemoveInd(PS_DEV_TA);
      if (bOemPhsUSBInserted) OemPhsDevRemoveInd(PS_DEV_USB);
      break;
    case BM_BatteryFull_INDI:
      SysDebugPrintf(PHS_CODE, "OemBatteryLevelInd: Full charge_battery level is %d\n", level);
      OemPhsBattLevelChangeInd(level);
      break;
    case BM_BatteryLow_INDI:
    case BM_BatteryLevel_INDI:
      BatteryLevelReport(r);
      break;
    case BM_BatteryEmpty_INDI:
      if (!PowerSupplied()) {
        if (!BmIsAwake(BM_CPU_APP)) BmSetAwake(BM_CPU_APP, TRUE);
        BmShutdown();
      }
      break;
    case BM_ChargingRestart_INDI:
      SysDebugPrintf(PHS_CODE, "OemBatteryLevelInd: BM_ChargingRestart_INDI level is %d\n", level);
      OemPhsDevChangeInd(PS_DEV_TA, 0);
      break;
    default:
      _SysSaveAssertMsg("OemDevBattInd: indication %d\n", (int)r.indi);
      NEVER_GET_HERE();
      break;
  }
  return TRUE;
}

BOOL OemPhsIsDevInserted(int devType) {
  switch (devType) {
    case PS_DEV_TA:
      return bOemPhsChargerInserted;
    case PS_DEV_EARMIC:
    case PS_DEV_HEADSET:
      return bOemPhsHeadsetInserted;
    case PS_DEV_USB:
      return bOemPhsUSBInserted;
    default:
      return FALSE;
  }
}

BOOL OemIsUSBInserted() { return bOemPhsUSBInserted; }

void WssyncmlCallback(int /*event*/, ...) {
  HEventHandler h = WmGetEventHandlerByName("WsSyncml");
  if (h == INVALID_HOBJ) return;
  _DevSendNotifyEvent(h, OEM_PHS_WSSYNCML_NOTIFY, 0);
}

#define OEM_PHS_STUB() SysDebugPrintf(PHS_CODE, "STUB code f:%s l:%d\n", __func__, __LINE__)

int OemPhsGetBattLevel() {
  int level = BATTMGR_GetBattLevelPercent();
  if (level < 0) level = 0;
  if (level >= PHS_BATT_LEVEL_MAX) level = PHS_BATT_LEVEL_MAX;
  SysDebugPrintf(PHS_CODE, "OemPhsGetBattLevel: battery value is %d\n", level);
  return level;
}

BOOL OemPhsGetIMEI(char* szIMEI) {
  SYSPARM_GetImeiStr(szIMEI);
  return TRUE;
}

BOOL OemPhsGetIMEIEx(char* szIMEI) {
  SYSPARM_GetImeiStr(szIMEI);
  return FALSE;
}

int OemPhsGetLCDType() { return PhsGetStatus(PS_LCDTYPE); }

BOOL OemPhsGetDebugState() {
  OEM_PHS_STUB();
  return FALSE;
}

void OemPhsSetDebugState(BOOL /*bState*/) { OEM_PHS_STUB(); }
void OemPhsGetPhoneNumber(char* /*szNumber*/) { OEM_PHS_STUB(); }
void OemPhsSetPhoneNumber(const char* /*szNumber*/) { OEM_PHS_STUB(); }

BOOL OemPhsGetHfkEarPhoneConnStatus() {
  OEM_PHS_STUB();
  return 0;
}

BOOL OemPhsGetHfkOnStatus() {
  OEM_PHS_STUB();
  return 0;
}

BOOL OemPhsGetHfkHookStatus() {
  OEM_PHS_STUB();
  return 0;
}
