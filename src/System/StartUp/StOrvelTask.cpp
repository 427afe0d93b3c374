// The main platform task "Orvel": the fixed component start order as one
// table (the rows of the components built into this image, in their
// places), the watchdog registration with the start of "WDOG", the boot
// manager's start, the memory-card and charger checks at the end of the
// start, and the event loop.
//
// Components of subsystems not built into this image (compression, the
// media service, the video-call protocol, security and certificates, the
// window system's extension, the application manager and the paged
// application services, telephony, the WLAN device, the content,
// settings and Java services, the browser module and its plug-ins, the
// debug relay) have no row: each is added in its place by the change that
// builds it. The debug configuration file is read once the diagnostic
// manager can read it.
//
// Relies on the OS layer (soft timers, tasks, mutexes, sleep), the event
// manager (progress counter, main loop), the diagnostic manager (watchdog),
// the utility layer, the devices (LCD, keypad, sound, SIM, phone status),
// the network services (serial-link, protocol and socket managers, HTTP,
// WAP, push, SSL), media transfer and mass storage, the contacts, organizer and
// unified-log services, the boot manager and the host board (charger).
#include <cstdio>
#include <cstring>

#include "ConnMgr.h"
#include "CtSvc.h"
#include "DevLCD.h"
#include "DevPhoneStatus.h"
#include "DevSound.h"
#include "DiagMgr.h"
#include "DllMgr.h"
#include "EventMgr.h"
#include "Http.h"
#include "Mtp.h"
#include "OemDevLCD.h"
#include "OrgSvc.h"
#include "OsAL.h"
#include "ProtoMgr.h"
#include "PushDef.h"
#include "RsrcMgr.h"
#include "Socket.h"
#include "SslMgr.h"
#include "StInternal.h"
#include "UlogSvc.h"
#include "UmsMgr.h"
#include "Utility.h"
#include "WapDef.h"
#include "WmEventPrinter.h"
#include "WmWinSystem.h"
#include "board/Board.h"
#include "board/BoardPower.h"
#include "dbkit/Db2Sql.h"

namespace {

BYTE wdogStack[WDOG_TASK_STACK_SIZE];

BOOL StartSoftTimers() { return _OsStartSoftTimerDriver(); }

// The debug configuration's module table must have "MID_EXCEPTION" at 184.
BOOL CheckDebugConfig() {
  int i = 0;
  for (; i < SYS_MODULE_RECORD_COUNT; ++i)
    if (std::strncmp(gSysDebugConfig.diagnoseInfo[i].szCompName, "MID_EXCEPTION", 20) == 0) break;
  if (i != MID_EXCEPTION) {
    _SysSaveAssertMsg("Debug case [MID_EXCEPTION] mismatch ! \n");
    ASSERT_TEXT(i == MID_EXCEPTION, "(i== MID_EXCEPTION)");
    return FALSE;
  }
  return TRUE;
}

BOOL CreateUtility() { return UtyDispatch(DLL_CREATE, 0, 0, nullptr); }

// Reads the debug configuration file given to the boot (module debug and
// trace cases, output file names) and prints the configuration. A missing
// or unreadable file leaves the compiled defaults; the start goes on.
BOOL ReadDebugConfig() {
  char szPath[BM_CONFIG_PATH_LEN];
  std::snprintf(szPath, sizeof szPath, "%s", _StGetSavedConfigFile());
  _DiagReadConfigParams(szPath);
  _DiagPrintConfigParams(szPath);
  return TRUE;
}

BOOL StartWatchdog() {
  HTask hTask = OsGetTaskByName("Orvel");
  if (hTask != INVALID_HOBJ && hTask == OsGetCurrentTask())
    _DiagRegisterTaskToWatchdog(hTask, &gEmMonitor, &gbEmInReceiveEvent,
                                ORVEL_TASK_WATCHDOG_TIMEOUT_CNT, TRUE);
  HTask hWdog = OsCreateTask("WDOG", NIMB_TASK_PRI_DOG, wdogStack, WDOG_TASK_STACK_SIZE,
                             _DiagWatchdogMain, DID_WATCHDOG_START, 0);
  if (!CHECK_TEXT(hWdog != INVALID_HOBJ, "hWdog != INVALID_HOBJ")) return FALSE;
  _DiagRegisterWatchdogTask(hWdog);
  return OsStartTask(hWdog);
}

BOOL CreateSListMutex() {
  ghMutexSList = OsCreateMutexEx("SList", MID_USER1);
  return ghMutexSList != INVALID_HOBJ;
}

BOOL CreateDb2Mgr() { return Db2Dispatch(DLL_CREATE, 0, 0, nullptr); }

// The display's start-up (idempotent; the factory path ran it already),
// then the LCD's component.
BOOL CreateLcd() {
  OemLcdInit();
  return LcdDispatch(DLL_CREATE, 0, 0, nullptr);
}

// The keypad's component; its start-up registers with the keypad driver and
// sets up the slide line.
BOOL CreateKeypad() { return KeyDispatch(DLL_CREATE, 0, 0, nullptr); }

// The window system (window manager, graphics core, window procedures, the
// idle root on the panel); its row marks the display module initialised.
BOOL CreateWindowSystem() { return WmDispatch(DLL_CREATE, 0, 0, nullptr); }

// The main panel's orientation into the phone status (TRUE: rotated).
BOOL SetLcdType() {
  PhsSetStatus(PS_LCDTYPE, OemLcdGetRotateStatus() == 1 ? TRUE : FALSE);
  return TRUE;
}

BOOL CreateSound() { return SndDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateSim() { return SimDispatch(DLL_CREATE, 0, 0, nullptr); }

// The network services, each finding the ones before it.
BOOL CreateConnMgr() { return ConnDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateProtoMgr() { return ProtoDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateSocket() { return SocketDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateHttp() { return HttpDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateWap() { return WapDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreatePush() { return PushDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateSsl() { return SslDispatch(DLL_CREATE, 0, 0, nullptr); }

BOOL CreateMtp() { return MtpDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateUms() { return UmsDispatch(DLL_CREATE, 0, 0, nullptr); }

// The application services over the phone database.
BOOL CreateContacts() { return CtSvcDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateOrganizer() { return OrgSvcDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateUnifiedLog() { return UlogSvcDispatch(DLL_CREATE, 0, 0, nullptr); }

BOOL UpdateDatabases() {
  __OemBmPreUpdateDB();
  return __OemBmPFSUpdateDB();
}

BOOL CreateDllMgr() { return DllDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateRsrcMgr() { return RsrcDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL CreateDllMgrHandler() { return DllDispatch(DLL_CREATE, 1, 0, nullptr); }

BOOL CreateBootMgr() { return BmDispatch(DLL_CREATE, 0, 0, nullptr); }
BOOL StartBootMgr() { return BmDispatch(DLL_START, 0, 0, nullptr); }

// The start order of this image. Each row's failure is an "ASSERTION_CHECK"
// report with its text; the start goes on when the report returns.
struct Row {
  StCreateStep step;
  BOOL (*run)();
};
const Row kStartOrder[] = {
    {{"SoftwareTimer created", "_OsStartSoftTimerDriver()", -1, 50}, StartSoftTimers},
    {{"debug configuration checked", "(i== MID_EXCEPTION)", -1, 0}, CheckDebugConfig},
    {{"Utility created", "UtyDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateUtility},
    {{"debug configuration read", "_DiagReadConfigParams()", MID_REGMGR, 0}, ReadDebugConfig},
    {{"DB2 schema checked", "__OemBmPreInitDbSchema()", -1, 0}, _StBindDatabaseAndPreInit},
    {{"Db2Mgr created", "Db2Dispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateDb2Mgr},
    {{"DllMgr created", "DllDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateDllMgr},
    {{"RsrcMgr created", "RsrcDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateRsrcMgr},
    {{"LCD created", "LcdDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateLcd},
    {{"Keypad created", "KeyDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateKeypad},
    {{"Wm created", "WmDispatch(DLL_CREATE, 0, 0, NULL)", MID_LCD, 0}, CreateWindowSystem},
    {{"LCD type set", "PhsSetStatus(PS_LCDTYPE)", -1, 50}, SetLcdType},
    {{"Sound created", "SndDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateSound},
    {{"WDOG created", "hWdog != INVALID_HOBJ", -1, 0}, StartWatchdog},
    {{"SIM created", "SimDispatch(DLL_CREATE, 0, 0, NULL)", MID_SIM, 0}, CreateSim},
    {{"SList created", "ghMutexSList != INVALID_HOBJ", -1, 0}, CreateSListMutex},
    {{"ConnMgr created", "ConnDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateConnMgr},
    {{"ProtoMgr created", "ProtoDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateProtoMgr},
    {{"Socket created", "SocketDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateSocket},
    {{"HTTP created", "HttpDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateHttp},
    {{"WAP created", "WapDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateWap},
    {{"Push created", "PushDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreatePush},
    {{"SSL created", "SslDispatch(DLL_CREATE, 0, 0, NULL)", -1, 50}, CreateSsl},
    {{"MTP created", "MtpDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateMtp},
    {{"UMS created", "UmsDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateUms},
    {{"CtSvc created", "CtSvcDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateContacts},
    {{"DB updated", "__OemBmPFSUpdateDB()", -1, 0}, UpdateDatabases},
    {{"OrgSvc created", "OrgSvcDispatch(DLL_CREATE, 0, 0, NULL)", -1, 50}, CreateOrganizer},
    {{"UlogSvc created", "UlogSvcDispatch(DLL_CREATE, 0, 0, NULL)", -1, 50}, CreateUnifiedLog},
    {{"BootMgr created", "BmDispatch(DLL_CREATE, 0, 0, NULL)", MID_BOOTMGR, 0}, CreateBootMgr},
    {{"DllMgr event handler created", "DllDispatch(DLL_CREATE, 1, 0, NULL)", -1, 0},
     CreateDllMgrHandler},
    {{"BootMgr started", "BmDispatch(DLL_START, 0, 0, NULL)", MID_BOOTMGR, 0}, StartBootMgr},
};
constexpr int kStartCount = sizeof(kStartOrder) / sizeof(kStartOrder[0]);
StCreateStep gStartSteps[kStartCount];

}  // namespace

const StCreateStep* _StGetStartOrder(int* pCount) {
  for (int i = 0; i < kStartCount; ++i) gStartSteps[i] = kStartOrder[i].step;
  if (pCount != nullptr) *pCount = kStartCount;
  return gStartSteps;
}

void OrvelTask(DWORD /*param*/) {
  // The main task's processed events are kept for the crash report.
  WmRegisterTaskLogger(OsGetCurrentTask());
  for (const Row& row : kStartOrder) {
    BOOL ok = row.run();
    CHECK_TEXT(ok, row.step.reportText);
    if (ok) {
      if (row.step.module >= 0)
        SysSetModuleStatus((SysModuleID)row.step.module, SYS_MODULE_STATUS_INITIALIZED);
      _BmBootLog(ST_CODE, "OrvelTask: %s.\n", row.step.printedName);
    }
    if (row.step.sleepAfterMs > 0) OsSleep(row.step.sleepAfterMs);
  }

  gbSaveDebugInfoavailable = TRUE;
  // Said only with the boot manager's info case: it tells the reader of a
  // healthy run nothing.
  SysDebugPrintf(ST_INFO, "CODEPAGE : %d. do not delete this line\n", 1);
  OsSleep(50);

  // The card driver's detection is not part of this image: no card is seen,
  // and card I/O control is enabled either way.
  gbMmcIoCtlEnabled = TRUE;
  SysDebugPrintf(ST_CODE, "MMC is not detected in booting sequence : gbMmcIoCtlEnabled \n");

  if (!BoardIsUsbChargerPlugged() && !BoardIsChargerPlugged()) {
    if (BmGetLowPowerMode() ||
        BoardGetRetainedWord(ST_RETAINED_BOOT_MODE) == ST_BOOT_MODE_CHARGING) {
      _BmBootLog(ST_CODE, "OrvelTask: charger gone in a charging-only start, power off.\n");
      OemBmDirectShutDown((ULONG)__builtin_return_address(0));
    }
  }
  OemBmSetAllowModemSleep(BM_AMS_BOOT, TRUE);
  _BmBootLog(ST_CODE, "OrvelTask: WmMainLoop.\n");
  WmMainLoop();
}
