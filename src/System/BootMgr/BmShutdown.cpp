// Shutdown, reset and power-off of the boot manager: the shutdown and reset
// requests that every event-handler group hears about (notify type 5), the
// 500 ms shutdown checks on the "Orvel" task, the component shutdown that
// deletes components in their fixed order before the power-off, the cold
// resets with the words the next start reads, the immediate power-off, and
// the power-off record "/Debug/PowerOffInfo.txt" with the PMU buffer.
//
// Relies on the event manager, the OS layer, the system base, the time
// manager (dates of the record), the board port's power calls and retained
// words, and the components it deletes (the deletion order the start-up
// installs).
#include <cstring>
#include <vector>

#include "AcPrintf.h"
#include "BmInternal.h"
#include "DllMgr.h"
#include "FileMgr.h"
#include "NvMgr.h"
#include "OemBoard.h"
#include "SysCrash.h"
#include "TimeMgr.h"
#include "Utility.h"

namespace {

BOOL s_powerOffState = FALSE;
BOOL s_powerOffInfoWritten = FALSE;
BOOL s_bPreShutdown = FALSE;  // nothing in this image sets it
int s_shutdownCheckCount = 1;
int s_shutdownChecks = 0;

// The rows of the deletion order for the components the boot manager sits
// on, used until the start-up installs the whole order. The NULL row is the
// wait for the power-off animation.
const BmDeleteStep kOwnDeleteOrder[] = {
    {"Utility", "UtyDispatch(DLL_DELETE, 0, 0, NULL)", UtyDispatch, 0, -1},
    {nullptr, nullptr, nullptr, 0, -1},
    {"BootMgr", nullptr, BmDispatch, 0, -1},
    {"DllMgr", nullptr, DllDispatch, 0, -1},
    {"NvMgr", nullptr, NvDispatch, 0, -1},
    {"FileMgr", nullptr, FmDispatch, 0, MID_FILEMGR},
    {"OSAL", nullptr, OsDispatch, 0, MID_OSAL},
};
const BmDeleteStep* s_pDeleteOrder = kOwnDeleteOrder;
int s_deleteCount = sizeof(kOwnDeleteOrder) / sizeof(kOwnDeleteOrder[0]);

void WaitForAnimation() {
  while (_BmBootStatus() & PHS_BOOT_STATUS_STARTUPANI) OsSleep(100);
}

const char* ColdResetName(BmColdResetType kind) {
  switch (kind) {
    case BM_COLD_RESET_NORMAL_MC:
      return "BM_COLD_RESET_NORMAL_MC";
    case BM_COLD_RESET_NORMAL_MODEM:
      return "BM_COLD_RESET_NORMAL_MODEM";
    case BM_COLD_RESET_ERROR_MC:
      return "BM_COLD_RESET_ERROR_MC";
    case BM_COLD_RESET_ERROR_MODEM:
      return "BM_COLD_RESET_ERROR_MODEM";
  }
  return "BM_COLD_RESET_UNKNOWN";
}

// Opens a debug file for the record: appended below the limit, started
// afresh at or above it, created when absent.
int OpenRecordFile(const BmFileSeam* fs, const char* path) {
  UINT32 size = 0;
  UINT32 mode = BM_FILE_CREATE;
  if (fs->getSize != nullptr && fs->getSize(path, &size))
    mode = size < POWER_OFF_INFO_FILE_MAXLEN + 1 ? BM_FILE_APPEND : BM_FILE_TRUNCATE;
  return fs->open(path, mode);
}

char gszPowerOffInfo[POWER_OFF_INFO_SIZE];

void WriteText(const BmFileSeam* fs, int h) {
  UINT32 len = (UINT32)std::strlen(gszPowerOffInfo);
  if (len > 0) fs->write(h, gszPowerOffInfo, len);
}

void DateOf(ULONG seconds, TmDateTime* dt) {
  std::memset(dt, 0, sizeof(*dt));
  TmSecondsToDateTime(seconds, dt);
}

}  // namespace

BOOL gPowerOff = FALSE;

BOOL _BmIsPowerOffState() { return s_powerOffState; }
void _BmSetPowerOffState() {
  SysDebugPrintf(BM_CODE, "_BmSetPowerOffState: Set power off status......\n");
  s_powerOffState = TRUE;
}
int _BmGetShutdownCheckCount() { return s_shutdownCheckCount; }
const BmDeleteStep* _BmGetDeleteOrder(int* pCount) {
  if (pCount != nullptr) *pCount = s_deleteCount;
  return s_pDeleteOrder;
}
void _BmSetDeleteOrder(const BmDeleteStep* pSteps, int count) {
  if (pSteps == nullptr || count <= 0) {
    s_pDeleteOrder = kOwnDeleteOrder;
    s_deleteCount = sizeof(kOwnDeleteOrder) / sizeof(kOwnDeleteOrder[0]);
    return;
  }
  s_pDeleteOrder = pSteps;
  s_deleteCount = count;
}

namespace {
void SendShutdownNotify(ULONG param1) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof(ev));
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = (HEventHandler)ALL_MAIN_EVENT_HANDLERS;
  ev.notify.hDestWindow = INVALID_HOBJ;
  ev.notify.nType = EM_NOTIFY_SHUTDOWN;
  ev.notify.param1 = param1;
  WmSendEvent(&ev);
}
}  // namespace

void BmShutdown() {
  _BmBootLog(BM_CODE, "BmShutdown: Starting shutdown...\n");
  _BmSetPowerOffState();
  SendShutdownNotify(0);
}

void BmReset() {
  _BmSetPowerOffState();
  SendShutdownNotify(1);
  _BmBootLog(BM_CODE, "BmReset: Resetting the phone!\n");
}

void _BmStartShutdown(ULONG param1) {
  SysDebugPrintf(BM_CODE, "BootNotify: Start checking system state.\n");
  if (_BmBattLevel() == 0) _BmCheckpoint(MID_BOOTMGR, "BAT_POWEROFF\n");
  if (!_BmIsPowerOffState()) _BmSetPowerOffState();
  if (bootMgr.hBootTimer != INVALID_HOBJ) {
    WmDeleteTimer(bootMgr.hBootTimer);
    bootMgr.hBootTimer = INVALID_HOBJ;
  }
  bootMgr.hBootTimer = WmCreateTimer("BmShutdownTimer");
  if (bootMgr.hBootTimer == INVALID_HOBJ) {
    if (param1 == 0)
      _BmTerminate();
    else if (param1 == 1)
      _BmResetInternal();
    else
      NEVER_GET_HERE();
    return;
  }
  OsRestartSoftTimer();
  WmStartTimer(bootMgr.hBootTimer, BM_SHUTDOWN_CHECK_PERIOD, __BootTimerCallback, param1);
}

void __BootTimerCallback(HTimer hTimer, ULONG param) {
  (void)hTimer;
  int groups = _WmGetEHGroupCount();
  SysDebugPrintf(BM_CODE,
                 "__BootTimerCallback: Wait for starting shutdown: #check %d, ehgCount %d, ehCount "
                 "%d. shutdownCheckCount=%d\n",
                 ++s_shutdownChecks, groups, _WmGetEventHandlerCount(), s_shutdownCheckCount);
  if (groups > 1 && s_shutdownCheckCount != 0) {
    if (s_shutdownCheckCount > 0) --s_shutdownCheckCount;
    SysDebugPrintf(BM_CODE,
                   "__BootTimerCallback: BmShutDown Timer Start.. pSelf->hBootTimer=%d, "
                   "shutdownCheckCount=%d\n",
                   bootMgr.hBootTimer, s_shutdownCheckCount);
    WmStartTimer(bootMgr.hBootTimer, BM_SHUTDOWN_CHECK_PERIOD, __BootTimerCallback, param);
    return;
  }
  SysDebugPrintf(BM_CODE, "__BootTimerCallback: turn off param = %d\n", (int)param);
  if (param == 0)
    WmExitEventHandler(0);  // BootDestroy powers the phone off
  else if (param == 1)
    _BmResetInternal();
  else
    NEVER_GET_HERE();
}

void _BmTerminate() {
  SysDebugPrintf(BM_CODE, "_BmTerminate: Terminating Orvel...\n");
  OemBmShutdown(_BmGetConfigFile(), TRUE);
}

void _BmResetInternal() {
  SysDebugPrintf(BM_CODE, "_BmResetInternal!\n");
  OemBmShutdown(_BmGetConfigFile(), FALSE);
}

void OemBmShutdown(const char* szConfigFile, BOOL bPowerOff) {
  (void)szConfigFile;
  ULONG caller = (ULONG)__builtin_return_address(0);
  OemBoardChargingStop();
  gPowerOff = TRUE;
  _OemWritePowerOffInfo(caller);
  _BmMediaCleanup();
  _BmResumeAnimationTask();

  if (bPowerOff != TRUE) {
    while ((_BmBootStatus() & PHS_BOOT_STATUS_STARTUPANI) || _BmPowerOffMelodyPlaying())
      OsSleep(100);
    OemBmReset();
  }

  OemBmPreShutdown();
  for (int i = 0; i < s_deleteCount; ++i) {
    const BmDeleteStep& step = s_pDeleteOrder[i];
    if (step.dispatch == nullptr) {
      WaitForAnimation();
      continue;
    }
    BOOL ok = step.dispatch(DLL_DELETE, 0, 0, nullptr);
    if (step.reportText != nullptr) CHECK_TEXT(ok, step.reportText);
    _BmBootLog(BM_CODE, "OemBmShutdown: %s deleted.\n", step.printedName);
    if (step.terminatedModule >= 0)
      SysSetModuleStatus((SysModuleID)step.terminatedModule, SYS_MODULE_STATUS_TERMINATED);
    if (step.sleepAfterMs > 0) OsSleep(step.sleepAfterMs);
  }

  // The heap's block-info check is left out: nothing fills the registry it
  // reads, and its one line ("no memory leak") would stand on the exception
  // channel of every healthy power-off.
  _BmDisplayOff();
  if (_BmKeyDelete()) _BmBootLog(BM_CODE, "OemBmShutdown: DevKeypad deleted.\n");
  _BmKeySetBacklight(FALSE);
  _BmVibratorStop();

  OemBoardSetRetainedWord(OEM_BOARD_RETAINED_CRASH_DUMP_REQUEST, 0);
  if (!s_bPreShutdown) OemBmPreShutdown();
  OemBoardPowerOff("power off: orderly shutdown");
}

void BmDirectShutDown() { OemBmDirectShutDown((ULONG)__builtin_return_address(0)); }

void OemBmDirectShutDown(ULONG callerAddr) {
  _OemWritePowerOffInfo(callerAddr);
  _BmSetPowerOffState();
  SysDebugPrintf(BM_CODE, "OemBmDirectShutdown: BootMgr deleted.\n");
  _BmKeySetBacklight(FALSE);
  OemBoardPmuPowerDown("power off: PMU power down");
}

void BmColdReset(BmColdResetType kind) { OemBmColdReset(kind); }

void _BmBoardReset(const char* reason) { OemBoardReset(reason); }

void OemBmColdReset(BmColdResetType kind) {
  // Never left: nothing may run between here and the reset.
  OsCriticalSection cs = 0;
  OsEnterCriticalSection(&cs);
  if (kind == BM_COLD_RESET_NORMAL_MC || kind == BM_COLD_RESET_NORMAL_MODEM)
    OemBoardSetRetainedWord(OEM_BOARD_RETAINED_CRASH_DUMP_REQUEST, 0);
  OemBoardSetRetainedWord(OEM_BOARD_RETAINED_RESET_CHECK, BM_RESET_CHECK_MAGIC);
  OemBoardSetRetainedWord(OEM_BOARD_RETAINED_COLD_RESET_KIND, (UINT32)kind + 1);
  char reason[64];
  AcSprintfS(reason, sizeof(reason), "cold reset: %s", ColdResetName(kind));
  _BmBoardReset(reason);
}

void OemBmReset() { OemBmColdReset(BM_COLD_RESET_NORMAL_MODEM); }

void OemBmResetWithMsgBox(int arg) {
  OemBmShowResetMsgBox(arg);
  SysDebugPrintf(BM_CODE, "OemBmColdResetWithMsg: Calling OemBmColdReset ...\n");
  OemBmColdReset(BM_COLD_RESET_ERROR_MC);
}

void BmTimeWaitedReset() { OemBmTimeWaitedReset(); }

void OemBmTimeWaitedReset() {
  volatile UINT32 i = 0;
  while (i < 1000001) i = i + 1;
  OemBmColdReset(BM_COLD_RESET_NORMAL_MC);
}

// This board has nothing to do before the shutdown.
void OemBmPreShutdown() { SysDebugPrintf(BM_INFO, "OemBmPreShutdown: implement me\n"); }

// ---- Power-off record -----------------------------------------------------------------------
// The caller is recorded as a code address in the target's terms, the same
// from run to run wherever the program was loaded.
void _OemWritePowerOffInfo(ULONG callerAddr) {
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW) return;
  if (SysGetModuleStatus(MID_FILEMGR) != SYS_MODULE_STATUS_INITIALIZED) return;
  if (s_powerOffInfoWritten) return;
  const BmFileSeam* fs = _BmFileSeam();
  if (fs == nullptr || fs->open == nullptr || fs->write == nullptr || fs->close == nullptr) return;
  s_powerOffInfoWritten = TRUE;

  int h = OpenRecordFile(fs, POWER_OFF_INFO_FILE);
  if (h >= 0) {
    ULONG bootSeconds = _BmGetBootingStartTime();
    ULONG nowSeconds = TmGetLocalTime();
    TmDateTime boot, now;
    DateOf(bootSeconds, &boot);
    DateOf(nowSeconds, &now);
    ULONG life = nowSeconds >= bootSeconds ? nowSeconds - bootSeconds : 0;
    OemBoardBatteryInfo bat = OemBoardGetBatteryInfo();
    const char* taskName = OsGetCurrentTaskName();
    AcSprintfS(gszPowerOffInfo, sizeof(gszPowerOffInfo),
               "Caller LR:0X%08X, CurTask:%s, Time:%dms\r\nBooting Start Date : %d year, %d month, "
               "%d day, %d hour, %d minute, %d second\r\n\tPower Off Date : %d year, %d month, %d "
               "day, %d hour, %d minute, %d second\r\nLife Time : %u hour, %d minute, %d second "
               "have passed since rebooting\r\n\tBATT Voltage:     %5d [mV]\tBATT adc :   "
               "%5d\tBAT BAR: %3d, VF ADC: %3d\tBAT TEMP ADC:%d,  DEG: %d\r\n",
               callerAddr == 0 ? 0u : _SysCodeAddrToTarget((const void*)callerAddr),
               taskName != nullptr ? taskName : "", (int)SysGetTick(), boot.year, boot.month,
               boot.day, boot.hour, boot.minute, boot.second, now.year, now.month, now.day,
               now.hour, now.minute, now.second, (unsigned)(life / 3600), (int)(life / 60 % 60),
               (int)(life % 60), bat.voltageMv, bat.adc, bat.barPercent, bat.vfAdc, bat.tempAdc,
               bat.tempDegrees);
    WriteText(fs, h);
    AcSprintfS(gszPowerOffInfo, sizeof(gszPowerOffInfo), "* Keypad History *\n");
    WriteText(fs, h);
    int drive[BM_KEY_HISTORY_COUNT], oem[BM_KEY_HISTORY_COUNT], idx = 0;
    _BmGetKeyHistory(drive, oem, &idx);
    for (int i = 0; i < BM_KEY_HISTORY_COUNT; ++i) {
      AcSprintfS(gszPowerOffInfo, sizeof(gszPowerOffInfo),
                 "kpd_his[%d].drive_act = %d, kpd_his[%d].oemact = %d  \t\n", i, drive[i], i,
                 oem[i]);
      WriteText(fs, h);
    }
    AcSprintfS(gszPowerOffInfo, sizeof(gszPowerOffInfo), "kpd_his_idx::%d\n", idx);
    WriteText(fs, h);
    AcSprintfS(gszPowerOffInfo, sizeof(gszPowerOffInfo),
               "\tIsUSBChargerPlugged= %d, IsChargerPlugged = %d \n",
               OemBoardIsUsbChargerPlugged() ? 1 : 0, OemBoardIsChargerPlugged() ? 1 : 0);
    WriteText(fs, h);
    AcSprintfS(gszPowerOffInfo, sizeof(gszPowerOffInfo), "\n\n");
    WriteText(fs, h);
    fs->close(h);
  }

  h = OpenRecordFile(fs, PMU_BUFFER_FILE);
  if (h >= 0) {
    std::vector<uint8_t> pmu = OemBoardGetPmuBuffer();
    UINT8 block[OEM_BOARD_PMU_BUFFER_SIZE + 5];
    std::memset(block, 0, sizeof(block));
    for (size_t i = 0; i < pmu.size() && i < (size_t)OEM_BOARD_PMU_BUFFER_SIZE; ++i)
      block[i] = pmu[i];
    std::memset(block + OEM_BOARD_PMU_BUFFER_SIZE, 0xED, 5);
    fs->write(h, block, sizeof(block));
    fs->close(h);
  }
}

// ---- Hooks of the porting layer that do nothing -------------------------------------------
int OemBmShowResetMsgBox(int arg) { return arg; }
int OemBmFfsPatch(int arg) { return arg; }
void OemLogSetMTT(int v) { (void)v; }
void OemLogSet(int v) { (void)v; }
void OemLogSetPcToolChannel(int v) { (void)v; }
void OemBacklightTestMode(int v) { (void)v; }
void set_usb_comm_connect_mode(int v) { (void)v; }
void TCCT_Reset_ClkValue() {}
void TCCT_Start_Profiling() {}
void TCCT_Stop_Profiling() {}
void disp_set_backlight(int v) { (void)v; }
void qm_keypad_backlight_ctrl(int v) { (void)v; }
int OemBmResetExtMemory() { return 400; }
void _OemBmEarlyResetSetting() { ASSERT_TEXT(FALSE, "FALSE"); }
