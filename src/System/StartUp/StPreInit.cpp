// The early start-up OemBmPreInitOrvelTask on the baseband's client start-up
// task: the base managers in their order, the choice between the factory
// file-system path (which ends in a cold reset) and the normal path (which
// mounts the volumes, creates the NV items, the time manager and the
// registry and returns), and the creation helper shared with the main task.
//
// The demand-paged services of both paths (media, XML, settings, and the
// settings service's end of an interrupted master reset) are reached
// through their host layer (paged/StartOrderServices.h). Storage steps go
// through StStorage.cpp.
//
// Relies on the components it creates, the raw NAND access (markers), the
// boot manager (boot log, modes, cold reset), the board port's retained
// words and the baseband's deep-sleep vote.
#include <cstring>

#include "AnsiC.h"
#include "DevBootMgrPort.h"
#include "DevFrame.h"
#include "DevLCD.h"
#include "DevPhoneStatus.h"
#include "DevUsb.h"
#include "DevVibrator.h"
#include "DiagMgr.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "FmStorage.h"
#include "Kelda4MmcCommand.h"
#include "NandFlash.h"
#include "NvMgr.h"
#include "OemBoard.h"
#include "OemDevPhoneStatus.h"
#include "OemSys.h"
#include "OemTimeMgr.h"
#include "OsAL.h"
#include "Registry.h"
#include "StInternal.h"
#include "StartupAni.h"
#include "SysConfig.h"
#include "TimeMgr.h"
#include "Zoze_driver_usb.h"
#include "appmgr/AppMgr.h"
#include "imgcodec/ImgCodec.h"
#include "orvel_hooks.h"
#include "paged/StartOrderServices.h"

// Platform priority of the client start-up task as the OS layer records it.
constexpr int ST_CLIENT_TASK_PRIORITY = 10090;

BOOL _StCreate(const char* prefix, const char* name, SysDispatchFn dispatch, const char* callText,
               UINT32 action, void* pParam3) {
  BOOL ok = dispatch(action, 0, 0, pParam3);
  CHECK_TEXT(ok, callText);
  if (ok) _BmBootLog(ST_CODE, "%s: %s created.\n", prefix, name);
  return ok;
}

namespace {

BOOL CreateOsLayer(UINT32 action, ULONG, ULONG, void*) {
  BOOL ok = OsDispatch(action, 0, 0, reinterpret_cast<void*>(_WmSendTimerEventCallback));
  if (ok) __OsSetOsInitilized();
  return ok;
}

BOOL CreateNvItems(UINT32 action, ULONG, ULONG, void*) {
  _NvSetPhoneStatusDebugSwitch(PhsSetDebugState);
  BOOL ok = NvDispatch(action, 0, 0, nullptr);
  if (ok) _NvBindEventManager();
  return ok;
}

// The boot manager's media seam: the paged media service's player and
// recorder clean-ups and the power-on animation's resume for the power-off
// animation.
BYTE startupAniStack[SOUND_TASK_STACK_SIZE];
void CleanupPlayer() { AvCleanupPlayer(); }
void CleanupRecorder() { AvCleanupRecorder(); }
const BmMediaSeam kAnimationMediaSeam = {CleanupPlayer, CleanupRecorder,
                                         StartupAniResumeForPowerOff, nullptr};

// The start-up's emergency text and progress bar go through the LCD device
// and its display glue.
// The animation records its run in the phone status's boot bits (the
// shutdown and the database build's last screen wait on them) and asks it
// whether the phone is being switched off silently. The phone status keeps
// those in plain words, usable before its component is created. Its
// vibration goes through the vibrator's effect files.
void AniSetBootStatus(UINT32 bits) { PhsSetBootStatus(static_cast<UINT8>(bits)); }
void AniResetBootStatus(UINT32 bits) { PhsResetBootStatus(static_cast<UINT8>(bits)); }
const StartupAniDevSeam kAnimationDevSeam = {AniSetBootStatus, AniResetBootStatus,
                                             PhsIsSilentShutdown, VibEffectStartEx};

void LcdInitForStartUp() { OemLcdInit(); }
const StDisplaySeam kLcdDisplay = {LcdInitForStartUp, _LcdDrawTextAndUpdate, _LcdMainUpdateRect};

// The application manager's notification state 3: the incoming-call screen.
BOOL IncomingCallScreenUp() {
  int state = 0;
  return AmGetNotifyStateByScreen(0, 3, &state) && state != 0;
}

BOOL CreateTimeManager(UINT32 action, ULONG, ULONG, void*) {
  BOOL ok = TmDispatch(action, 0, 0, nullptr);
  if (ok) OemTmInstallPort();
  return ok;
}

// The factory file-system path. Never returns: it ends in a cold reset.
[[noreturn]] void FactoryFormatPath() {
  _BmBootLog(ST_CODE, "OemBmPreInitOrvelTask: factory file-system path.\n");
  _SysSetExceptionState(TRUE);
  _StCreate("OrvelTask", "TimeMgr", CreateTimeManager, "TmDispatch(DLL_CREATE, 0, 0, NULL)");
  FmDispatch(DLL_DELETE, 0, 0, nullptr);
  SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_FORMATTING);
  BOOL bQuotaUsed = SysGetQuotaUsed();
  SysSetQuotaUsed(FALSE);

  BOOL bResult = __OemBmFactoryFileSystemSetup();

  _StCreate("OemBmPreInitOrvelTask", "NvMgr", CreateNvItems, "NvDispatch(DLL_CREATE, 0, 0, NULL)");
  _StCreate("OemBmPreInitOrvelTask", "RegMgr", RegDispatch, "RegDispatch(DLL_CREATE, 0, 0, NULL)");
  __OemBmMountMainVolumes(TRUE);
  FmRemoveFile("/@corvane.ess");
  OemLcdInit();
  SysSetQuotaUsed(bQuotaUsed);
  _FmCheckFAT();
  _StCreate("OrvelTask", "Xml", XmlDispatch, "XmlDispatch(DLL_CREATE, 0, 0, NULL)");
  __OemBmMakeFactoryFileLists();
  _StCreate("OrvelTask", "SettingSvc", SettingSvcDispatch,
            "SettingSvcDispatch(DLL_CREATE, 0, 0, NULL)");
  if (gbCheck2ndStorageFS)
    _StCreate("OrvelTask", "SettingSvc for the second storage", SettingSvcDispatch,
              "SettingSvcDispatch(DLL_DISPATCH_USER, 0, 0, NULL)", DLL_DISPATCH_USER);
  OemBmFfsPatch(0);
  CHECK_TEXT(__OemBmMakeDefaultSizeINI(), "__OemBmMakeDefaultSizeINI()");
  FmDispatch(DLL_DELETE, 0, 0, nullptr);
  FmFileAttribute attr;
  if (FmGetFileAttributes("/Debug/FMRESTORELOG", &attr)) {
    FmRemoveFile("/Debug/FMRESTORELOG");
    SysDebugPrintf(ST_CODE,
                   "FMRESTORELOG file is removed because it is generated at restoring phase\n");
  }
  const char* text = "Failed ! Retrying..";
  if (bResult) {
    OemBmEraseFileSystemFormatCheckArea();
    text = "Please Restart Now";
  }
  if (!_StLcdDrawText(5, 175, text, 0)) SysDebugPrintf(ST_CODE, "OrvelTask: LcdDrawText failed\n");
  _BmBootLog(ST_CODE, "OemBmPreInitOrvelTask: %s\n", text);
  OemBoardSetRetainedWord(ST_RETAINED_DOWNLOAD_MODE, ST_DOWNLOAD_MODE_MAGIC);
  BmColdReset(BM_COLD_RESET_NORMAL_MC);
}

void NormalPath() {
  _BmBootLog(ST_CODE, "OemBmPreInitOrvelTask: normal path.\n");
  __OemBmMountMainVolumes(FALSE);  // bad-block information, file manager, main and image volumes
  if (_StCreate("OrvelTask", "PhoneStatus", PhsDispatch, "PhsDispatch(DLL_CREATE, 0, 0, NULL)"))
    SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
  _DevInstallBootMgrPort();  // the boot manager's view of the devices built so far
  _BmSetIncomingCallScreenSeam(IncomingCallScreenUp);
  _OemPhsInit();  // power-on charger and battery check
  _StCreate("OrvelTask", "Vibrator", VibDispatch, "VibDispatch(DLL_CREATE, 0, 0, NULL)");
  if (_StCreate("OrvelTask", "NvMgr", CreateNvItems, "NvDispatch(DLL_CREATE, 0, 0, NULL)")) {
    SysSetModuleStatus(MID_NVMGR, SYS_MODULE_STATUS_INITIALIZED);
    bBmNvInitailized = TRUE;
  }
  // The card driver's callbacks: from now on its detection follows the slot.
  _MmcCardDetectUpdate();
  __OemBmShowProgressBar(98);
  // The image codec is a demand-paged service (a host layer here).
  if (_StCreate("OrvelTask", "ImgCodec", ImgDispatch, "ImgDispatch(DLL_CREATE, 0, 0, NULL)"))
    SysSetModuleStatus(MID_IMGCODEC, SYS_MODULE_STATUS_INITIALIZED);
  if (_StCreate("OrvelTask", "TimeMgr", CreateTimeManager, "TmDispatch(DLL_CREATE, 0, 0, NULL)"))
    SysSetModuleStatus(MID_TIMEMGR, SYS_MODULE_STATUS_INITIALIZED);
  if (CHECK_TEXT(FmDispatch(DLL_START, 0, 0, nullptr), "FmDispatch(DLL_START, 0, 0, NULL)")) {
    SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
    _BmBootLog(ST_CODE, "OrvelTask: FileMgr started.\n");
  }
  if (_StPathExists(ST_FULL_RESET_LOG)) {
    SysDebugPrintf(ST_CODE, "OrvelTask : Master reset was not finished correctly.\n");
    SettingSvcRestoreFullReset(nullptr, 0);
    BmColdReset(BM_COLD_RESET_NORMAL_MC);
  }
  ulBootStartTime = TmGetLocalTime();
  _BmSetBootingStartTime(ulBootStartTime);
  __OemBmMountCardAndRamVolumes();
  if (_StCreate("OrvelTask", "RegMgr", RegDispatch, "RegDispatch(DLL_CREATE, 0, 0, NULL)"))
    SysSetModuleStatus(MID_REGMGR, SYS_MODULE_STATUS_INITIALIZED);
  __OemBmInstallPowerOffFiles();
  OemBmFfsPatch(0);
  __OemBmShowProgressBar(100);
}

}  // namespace

BOOL OemBmPreInitOrvelTask(BmBootParams* pParams) {
  (void)pParams;                    // the heap was created from the same record by orvelInitHeap
  _StSetDisplaySeam(&kLcdDisplay);  // the start-up draws through the LCD device
  __OemBmShowProgressBar(80);
  OemBmSetLcdMode(OemBmGetBootMode() && !BmGetLowPowerMode() ? 0 : 1);
  __OemBmSetBuildInformation();

  _StCreate("OrvelTask", "AnsiC", AcDispatch, "AcDispatch(DLL_CREATE, 0, 0, NULL)");
  _StCreate("OrvelTask", "SysBase", SysDispatch, "SysDispatch(DLL_CREATE, 0, 0, NULL)");
  OemSysInstallConfigPort();  // versions, build stamp and user agent of this board
  if (_StCreate("OrvelTask", "OSAL", CreateOsLayer,
                "OsDispatch(DLL_CREATE, 0, 0, _WmSendTimerEventCallback)"))
    SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
  // The running start-up task becomes the first row of the task table, so
  // that mutexes, the debug print and events work on it. The table exists
  // only once the OS layer is created, hence after it.
  CHECK_TEXT(OsCreateTask("GhostTMC", ST_CLIENT_TASK_PRIORITY, nullptr, 0, nullptr,
                          DID_ORVEL_BUILT_IN, 0) != INVALID_HOBJ,
             "OsCreateTask(\"GhostTMC\", ...) != INVALID_HOBJ");
  _StCreate("OrvelTask", "Uart", UartDispatch, "UartDispatch(DLL_CREATE, 0, 0, NULL)");
  _StCreate("OrvelTask", "USB", UsbDispatch, "UsbDispatch(DLL_CREATE, 0, 0, NULL)");
  _StCreate("OrvelTask", "Bluetooth", BluetoothDispatch,
            "BluetoothDispatch(DLL_CREATE, 0, 0, NULL)");
  _StCreate("OrvelTask", "DiagMgr", DiagDispatch, "DiagDispatch(DLL_CREATE, 0, 0, NULL)");
  __OemBmShowProgressBar(83);
  _StCreate("OrvelTask", "EventMgr", EmDispatch, "EmDispatch(DLL_CREATE, 0, 0, NULL)");
  _StCreate("OrvelTask", "AV", AvDispatch, "AvDispatch(DLL_CREATE, 0, 0, NULL)");
  _StartupAniSetDevSeam(&kAnimationDevSeam);
  HTask hStartupAni = OsCreateTask("StartupAni", NIMB_TASK_PRI_STARTUPANI, startupAniStack,
                                   SOUND_TASK_STACK_SIZE, startup_ani_task, DID_ORVEL_BUILT_IN, 0);
  if (CHECK_TEXT(hStartupAni != INVALID_HOBJ, "hStartupAni != INVALID_HOBJ")) {
    _BmBootLog(ST_CODE, "OrvelTask: StartupAni created.\n");
    // The shutdown resumes the animation task for the power-off animation.
    _BmSetMediaSeam(&kAnimationMediaSeam);
  }
  if (OemBoardGetRetainedWord(ST_RETAINED_FACTORY_PRODUCTION) != 0 || OemCheckHomeDLFlag(8) == 1) {
    FpmConnInit();
    BmSetFactoryProductionMode(TRUE);
  }
  if (hStartupAni != INVALID_HOBJ && !BmGetFactoryProductionMode()) OsStartTask(hStartupAni);
  // From here on the boot manager's sleep requests reach the baseband's
  // deep-sleep vote, which switches the chip's deep sleep with the word.
  _BmSetModemSleepVote(QlOemAllowModemSleep);
  QlOemAllowModemSleep(FALSE, BM_AMS_BOOT);
  QlOemAllowModemSleep(FALSE, BM_AMS_LCD);
  _StCreate("OrvelTask", "Clock", ClkDispatch, "ClkDispatch(DLL_CREATE, 0, 0, NULL)");
  _StCreate("OrvelTask", "Led", LedDispatch, "LedDispatch(DLL_CREATE, 0, 0, NULL)");
  _StCreate("OrvelTask", "Flip", FlipDispatch, "FlipDispatch(DLL_CREATE, 0, 0, NULL)");
  __OemBmShowProgressBar(86);

  __OemBmAttachFileSystems(PhsGetStatus, PhsSetStatus);
  if (OemBmIsFileSystemFormatNecessary()) FactoryFormatPath();
  NormalPath();
  return TRUE;
}
