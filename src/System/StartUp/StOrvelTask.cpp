// The main platform task "Orvel": the fixed component start order as one
// table (every component, in its place: the system's own and the
// demand-paged services, these reached through their host layer,
// paged/StartOrderServices.h), the watchdog registration with the start of
// "WDOG", the boot manager's start, the browser core's tables and the debug
// relay, the memory-card and touch-screen steps and the charger check at
// the end of the start, and the event loop.
//
// The browser engine module's check and load (the module loader's
// _DllStartBrowserModule) has no row: the module, its information file and
// its digest file come with the factory download of the main volume, which
// this board's download does not carry, and a boot without them would make
// an assertion report (a stop above debug level 0) at every start.
//
// Relies on the OS layer (soft timers, tasks, mutexes, sleep), the event
// manager (progress counter, main loop), the diagnostic manager (watchdog),
// the utility layer, the devices (LCD, keypad, sound, SIM, phone status),
// the network services (serial-link, protocol and socket managers, HTTP,
// WAP, push, SSL), media transfer and mass storage, the contacts, organizer and
// unified-log services, the boot manager, the card driver's detection, the
// file manager's asynchronous indication and the board port (charger, touch
// controller).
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
#include "FmAsyncAPI.h"
#include "Http.h"
#include "Kelda4MmcCommand.h"
#include "Mtp.h"
#include "OemBoard.h"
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
#include "dbkit/Db2Sql.h"
#include "paged/StartOrderServices.h"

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

// The display's start-up (idempotent; the factory path ran it already),
// then the LCD's component.
BOOL CreateLcd(UINT32 action, ULONG, ULONG, void*) {
  OemLcdInit();
  return LcdDispatch(action, 0, 0, nullptr);
}

// The main panel's orientation into the phone status (TRUE: rotated).
BOOL SetLcdType() {
  PhsSetStatus(PS_LCDTYPE, OemLcdGetRotateStatus() == 1 ? TRUE : FALSE);
  return TRUE;
}

BOOL UpdateDatabases() {
  __OemBmPreUpdateDB();
  return __OemBmPFSUpdateDB();
}

BOOL CreateDllMgrHandler() { return DllDispatch(DLL_CREATE, 1, 0, nullptr); }

// The debug relay on the USB serial channel and the UART, then started.
BOOL StartDebugRelay() {
  BOOL ok = RbBindToUSB();
  ok = RbBindToUART() && ok;
  return RbInit() && ok;
}

// The start order. A row calls its dispatch entry with its action (DLL_CREATE
// unless it says otherwise), 0, 0 and NULL, or its step; a FALSE result is
// an "ASSERTION_CHECK" report with the row's text and the start goes on.
struct Row {
  StCreateStep step;
  SysDispatchFn dispatch;
  BOOL (*run)();
  UINT32 action = DLL_CREATE;
};
#define ST_CREATE(name, fn, module, sleep) \
  { {name " created", #fn "(DLL_CREATE, 0, 0, NULL)", module, sleep}, fn, nullptr }
#define ST_STEP(name, text, fn, module, sleep) \
  { {name, text, module, sleep}, nullptr, fn }
const Row kStartOrder[] = {
    ST_STEP("SoftwareTimer created", "_OsStartSoftTimerDriver()", StartSoftTimers, -1, 50),
    ST_STEP("debug configuration checked", "(i== MID_EXCEPTION)", CheckDebugConfig, -1, 0),
    ST_CREATE("Cmp", CmpDispatch, -1, 0),
    ST_CREATE("Utility", UtyDispatch, -1, 0),
    {{"AV started", "AvDispatch(DLL_START, 0, 0, NULL)", -1, 0}, AvDispatch, nullptr, DLL_START},
    ST_CREATE("H32x", H32xDispatch, -1, 0),
    ST_STEP("debug configuration read", "_DiagReadConfigParams()", ReadDebugConfig, MID_REGMGR, 0),
    ST_STEP("DB2 schema checked", "__OemBmPreInitDbSchema()", _StBindDatabaseAndPreInit, -1, 0),
    ST_CREATE("Db2Mgr", Db2Dispatch, -1, 0),
    ST_CREATE("Security", SecurityDispatch, -1, 0),
    ST_CREATE("Spki", SpkiDispatch, -1, 0),
    ST_CREATE("DllMgr", DllDispatch, -1, 0),
    ST_CREATE("RsrcMgr", RsrcDispatch, -1, 0),
    {{"LCD created", "LcdDispatch(DLL_CREATE, 0, 0, NULL)", -1, 0}, CreateLcd, nullptr},
    ST_CREATE("Keypad", KeyDispatch, -1, 0),
    ST_CREATE("Wm", WmDispatch, MID_LCD, 0),
    ST_CREATE("Wme", WmeDispatch, -1, 0),
    ST_STEP("LCD type set", "PhsSetStatus(PS_LCDTYPE)", SetLcdType, -1, 50),
    ST_CREATE("AppMgr", AmDispatch, -1, 0),
    ST_CREATE("Loc", LocDispatch, -1, 0),
    ST_CREATE("AppUiSvc", AppUiSvcDispatch, -1, 0),
    ST_CREATE("AppSnd", AppSndDispatch, -1, 0),
    ST_CREATE("Sound", SndDispatch, -1, 0),
    ST_CREATE("MxSvc2", MxSvcDispatch2, -1, 0),
    ST_CREATE("ImgSvc", ImgSvcDispatch, -1, 0),
    ST_CREATE("MMSvc", MMSvcDispatch, -1, 0),
    ST_CREATE("MpSvc", MpSvcDispatch, -1, 0),
    ST_STEP("WDOG created", "hWdog != INVALID_HOBJ", StartWatchdog, -1, 0),
    ST_CREATE("SIM", SimDispatch, MID_SIM, 0),
    ST_STEP("SList created", "ghMutexSList != INVALID_HOBJ", CreateSListMutex, -1, 0),
    ST_CREATE("Tapi", TapiDispatch, -1, 0),
    ST_CREATE("ConnMgr", ConnDispatch, -1, 0),
    ST_CREATE("ProtoMgr", ProtoDispatch, -1, 0),
    ST_CREATE("Socket", SocketDispatch, -1, 0),
    ST_CREATE("HTTP", HttpDispatch, -1, 0),
    ST_CREATE("WAP", WapDispatch, -1, 0),
    ST_CREATE("Push", PushDispatch, -1, 0),
    ST_CREATE("SSL", SslDispatch, -1, 50),
    ST_CREATE("MTP", MtpDispatch, -1, 0),
    ST_CREATE("UMS", UmsDispatch, -1, 0),
    ST_CREATE("DevWlan", DevWlanDispatch, -1, 50),
    ST_CREATE("ContSvc", ContSvcDispatch, -1, 0),
    ST_CREATE("CtSvc", CtSvcDispatch, -1, 0),
    ST_CREATE("SettingSvc", SettingSvcDispatch, -1, 0),
    ST_CREATE("MxSvc", MxSvcDispatch, -1, 0),
    ST_CREATE("KJxSvc", KJxSvcDispatch, -1, 0),
    ST_STEP("DB updated", "__OemBmPFSUpdateDB()", UpdateDatabases, -1, 0),
    ST_CREATE("OrgSvc", OrgSvcDispatch, -1, 50),
    ST_CREATE("VData", VDataDispatch, -1, 0),
    ST_CREATE("Xml", XmlDispatch, -1, 0),
    ST_CREATE("BrSvc", BrSvcDispatch, -1, 0),
    ST_CREATE("Prov", ProvDispatch, -1, 0),
    ST_CREATE("ClogSvc", ClogSvcDispatch, -1, 0),
    ST_CREATE("UlogSvc", UlogSvcDispatch, -1, 0),
    ST_CREATE("ThemeParser", ThemeParserDispatch, -1, 0),
    ST_CREATE("PshSvc", PshSvcDispatch, -1, 0),
    ST_CREATE("SsSvc", SsSvcDispatch, -1, 0),
    ST_CREATE("CallCommonSvc", CallCommonSvcDispatch, -1, 0),
    ST_CREATE("VoiceCallSvc", VoiceCallSvcDispatch, -1, 0),
    ST_CREATE("VideoCallSvc", VideoCallSvcDispatch, -1, 0),
    ST_CREATE("Cphs", CphsDispatch, -1, 0),
    ST_CREATE("BtSvc", BtSvcDispatch, -1, 0),
    ST_CREATE("IdleSvc", IdleSvcDispatch, -1, 0),
    ST_CREATE("PhlSvc", PhlSvcDispatch, -1, 0),
    {{"RSEngSvc created", "RSEngSvcDispatch(DLL_CREATE,0,0,NULL)", -1, 0},
     RSEngSvcDispatch,
     nullptr},
    ST_CREATE("SnsSvc", SnsSvcDispatch, -1, 50),
    ST_CREATE("BootMgr", BmDispatch, MID_BOOTMGR, 0),
    {{"DllMgr event handler created", "DllDispatch(DLL_CREATE, 1, 0, NULL)", -1, 0},
     nullptr,
     CreateDllMgrHandler},
    {{"BootMgr started", "BmDispatch(DLL_START, 0, 0, NULL)", MID_BOOTMGR, 0},
     BmDispatch,
     nullptr,
     DLL_START},
    ST_STEP("browser tables set up", "BrCoreSetupTables()", BrCoreSetupTables, -1, 0),
    ST_CREATE("Plugin", PluginDispatch, -1, 0),
    ST_STEP("debug relay started", "RbInit()", StartDebugRelay, -1, 0),
};
#undef ST_CREATE
#undef ST_STEP
constexpr int kStartCount = sizeof(kStartOrder) / sizeof(kStartOrder[0]);
StCreateStep gStartSteps[kStartCount];

// The memory card at the end of the start: card I/O control is enabled
// either way; a card the driver detects is announced to the file manager's
// asynchronous task.
void CheckMemoryCard() {
  gbMmcIoCtlEnabled = TRUE;
  if (mmc_detection() != 0) {
    FmAsyncIoctlInd(FM_ASYNC_DEV_MMC, FM_IOCTL_CMD_STORAGE_IN, nullptr);
    _BmBootLog(ST_CODE, "MMC is detected in booting sequence : gbMmcIoCtlEnabled \n");
  } else {
    _BmBootLog(ST_CODE, "MMC is not detected in booting sequence : gbMmcIoCtlEnabled \n");
  }
}

}  // namespace

const StCreateStep* _StGetStartOrder(int* pCount) {
  for (int i = 0; i < kStartCount; ++i) gStartSteps[i] = kStartOrder[i].step;
  if (pCount != nullptr) *pCount = kStartCount;
  return gStartSteps;
}

void OrvelTask(DWORD /*param*/) {
  // The main task's processed events are kept for the crash report.
  WmRegisterTaskLogger(OsGetCurrentTask());
  OsSleep(50);
  // The components this task creates are deleted in this order at power-off.
  __OemBmInstallDeleteOrder();
  for (const Row& row : kStartOrder) {
    BOOL ok = row.dispatch != nullptr ? row.dispatch(row.action, 0, 0, nullptr) : row.run();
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

  CheckMemoryCard();
  OemBoardTouchScreenInit();

  if (!OemBoardIsUsbChargerPlugged() && !OemBoardIsChargerPlugged()) {
    if (BmGetLowPowerMode() ||
        OemBoardGetRetainedWord(ST_RETAINED_BOOT_MODE) == ST_BOOT_MODE_CHARGING) {
      _BmBootLog(ST_CODE, "OrvelTask: charger gone in a charging-only start, power off.\n");
      OemBmDirectShutDown((ULONG)__builtin_return_address(0));
    }
  }
  OemBmSetAllowModemSleep(BM_AMS_BOOT, TRUE);
  _BmBootLog(ST_CODE, "OrvelTask: WmMainLoop.\n");
  WmMainLoop();
}
