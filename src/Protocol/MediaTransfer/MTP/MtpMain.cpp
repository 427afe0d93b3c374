// The responder's main control (MtpMain.h): start and stop, the storages in
// and out of service, the state reported to the MTP agent, the named
// timers, the settings file, the activation setting, object statistics and
// the helpers the other parts share.
//
// Relies on the OS layer, the event manager, the registry files, the NV
// items, the phone status, the file manager, the media service, the object
// store, the tables and the USB transport.
#include "MtpMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AcString.h"
#include "DevPhoneStatus.h"
#include "EventMgr.h"
#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpFs.h"
#include "MtpHandlers.h"
#include "MtpStore.h"
#include "MtpSync.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemMtp.h"
#include "SysConfig.h"
#include "mxsvc/MxSvc.h"

namespace {

// Raising this makes LoadSettings replace a file of an older version with the defaults, so the
// stored names and marks are lost unless they are carried over.
constexpr int kSettingsVersion = 1;
constexpr const char* kSection = "Section1";
// Bytes withheld from the free space reported to the host: 0x150000 is 1,376,256.
constexpr UINT64 kKeptBack = 0x150000;

struct TimerSpec {
  const char* name;
  OsTimerCallback callback;
};

// Puts the device back to the idle phase, so that the next command with data from the host begins
// at its first step. No response is sent from here.
void MainTimerCallback(HTimer, ULONG) {
  MtpDeleteTimer(MTP_MAIN_TIMER);
  SysDebugPrintf(MTP_CODE, "MtpMainTimerCallback: DO send error response and change state\n");
  pMtpMgr->sDevice.Phase = DEVICE_PHASE_IDLE;
}
void BusyTimerCallback(HTimer, ULONG) { MtpDeleteTimer(MTP_DEVICE_BUSY_TIMER); }
void PowerOnTimerCallback(HTimer, ULONG) {
  MtpDeleteTimer(MTP_POWERONMTP_TIMER);
  MtpMainSendStartEvent();
}
// The cancel mark is cleared before the start event goes out, so the operation it starts does not
// find the old request still set.
void InstallIntTimerCallback(HTimer, ULONG) {
  MtpDeleteTimer(MTP_INSTALL_INT_FROM_CANCEL_TIMER);
  pMtpMgr->sInfo.mtpCancelInitialization = FALSE;
  MtpMainSendStartEventBySel(1);
}

// Indexed by the timer type, so the rows must stand in the order of the MTP_*_TIMER constants,
// with MTP_INSTALL_INT_FROM_CANCEL_TIMER last, as the range checks end there. The names must
// differ, because starting a timer removes the one of the same name.
const TimerSpec kTimers[] = {
    {"MtpMainTimer", MainTimerCallback},
    {"MtpGetObjectTimer", getObjectMtpHandleTimerCB},
    {"MtpEnumObjectIntTimer", enumerateObjectsMtpStoreCallback},
    {"MtpEnumObjectExtTimer", enumerateObjectsMtpStoreCallback},
    {"MtpGarbageCompDbTimer", MtpCompressGarbageCollectorCallback},
    {"MtpGarbageRefDbTimer", MtpReferenceDBGarbageCollectCallback},
    {"MtpGarbageAllDbTimer", MtpDBGarbageCollectCallback},
    {"MtpDeviceBusyTimer", BusyTimerCallback},
    {"MtpPowerOnMtpTimer", PowerOnTimerCallback},
    {"MtpInstallIntFromCancelTimer", InstallIntTimerCallback},
};

BOOL gbFirstMtp = FALSE;
BOOL gbBackendWorking = FALSE;
BOOL gbPlaylistUpdate = FALSE;
// Stays TRUE after MtpDeInitialize, so a later start keeps the settings and marks that only the
// first one sets up.
BOOL gbStructureInitialized = FALSE;

// The settings file's version is the one the registry keeps with a file
// (RegGetVersion). Earlier builds kept it under "Version"/"VERSION": such a
// file of the current version keeps its settings and has its version moved
// where the registry reads it (the loaded copy `h`, flushed).
bool IsCurrentVersion(HReg h) {
  if (RegGetVersion(MTP_SETTING_FILE) == kSettingsVersion) return true;
  INT32 old = 0;
  // The steps stop at the first failure, and the file is then remade. A file with the old key at 1
  // is converted and kept; one with the old key at another value counts as outdated.
  return RegGetInt(h, "Version", "VERSION", &old) && old == kSettingsVersion &&
         RegSetInt(h, "Version", "Version", kSettingsVersion) &&
         RegDeleteKey(h, "Version", "VERSION") && RegFlush(h);
}

// Writes a file with default values. No SYNC PARTNER key is written, so MtpGetInfoFromReg reads
// that name as empty until one is stored. The handle is unloaded whether or not the writes
// succeed.
BOOL __MtpCreateInfoRegFile() {
  RegClean(MTP_SETTING_FILE);
  HReg h = RegLoad(MTP_SETTING_FILE, REG_LOAD_WRITE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(MTP_CODE, "__MtpCreateInfoRegFile: RegLoad(%s) with TRUE failed.\n",
                   MTP_SETTING_FILE);
    return FALSE;
  }
  char model[65];
  // The model name becomes the first device name, cut to 64 bytes.
  std::snprintf(model, sizeof model, "%s", SysGetModelName());
  BOOL ok = RegSetInt(h, "Version", "Version", kSettingsVersion) &&
            RegSetInt(h, kSection, "ONOFF", 0) && RegSetString(h, kSection, "DEVICE NAME", model) &&
            RegSetInt(h, kSection, "ExistedDBField", 0) &&
            RegSetInt(h, kSection, "EnumStartFinish", 0) && RegFlush(h);
  RegUnload(h);
  return ok;
}

// Loads the settings file, made anew (the old one unloaded and cleaned
// first) when it is missing or of another version.
HReg LoadSettings() {
  // The handle returned belongs to the caller, who must unload it; INVALID_HOBJ leaves nothing to
  // unload.
  HReg h = RegLoad(MTP_SETTING_FILE, REG_LOAD_WRITE);
  if (h != INVALID_HOBJ && IsCurrentVersion(h)) return h;
  if (h != INVALID_HOBJ) RegUnload(h);
  if (!__MtpCreateInfoRegFile()) return INVALID_HOBJ;
  return RegLoad(MTP_SETTING_FILE, REG_LOAD_WRITE);
}

// Why a folder is not there for the responder.
enum class DirResult { kThere, kNotMade, kNotTold };

// A folder that already exists is accepted without a word to the media service; only one made by
// this call is announced, and only when bTell is set. The results are kept apart so that
// MtpInitialize can log which step failed.
DirResult MakeDir(const char* path, BOOL bTell) {
  FmFileAttribute attr;
  if (FmGetFileAttributes(path, &attr)) return DirResult::kThere;
  if (!FmCreateDir(path)) return DirResult::kNotMade;
  return !bTell || MtpFsMxSvcSyncCreateDir(path) ? DirResult::kThere : DirResult::kNotTold;
}

BOOL EnsureDir(const char* path, BOOL bTell) { return MakeDir(path, bTell) == DirResult::kThere; }

// The index the media service predicts for a storage whose database has
// just been made (phone 0, card 5,000,001) is taken by a file made and
// deleted at once, the media database told both times, so that the
// computer never sees an object of that index.
constexpr UINT32 kFreshIndex[2] = {0, 5000001};

void TakeFreshIndex(int storage, const char* root) {
  // The storage number is the index into the table, so it must be 0 or 1. For the card, a next
  // index of 5,000,001 is used up here, while 5,000,002 means files are already known and nothing
  // is done.
  if (MtpMainGetNextFileIndex(storage) != kFreshIndex[storage]) return;
  char path[MTP_MAX_PATH];
  std::snprintf(path, sizeof path, "%s/%s", root, "DevTemp.tmp");
  const HFile h = FmCreateFile(path, FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(MTP_CODE, "MtpInitialize : cannot make [%s]\n", path);
    return;
  }
  FmCloseFile(h);
  MtpFsMxSvcSyncCreateFile(path);
  // The media service hears of the deletion only when the file is really gone.
  if (FmRemoveFile(path)) MtpFsMxSvcSyncDeleteFile(path);
}

// Copies the two files from the user folder into one of its subfolders. A missing source is passed
// over in silence and a failed copy is just logged, so neither stops the start.
void CopySpecialFiles(const char* sub) {
  for (const char* name : {"DevIcon.fil", "DevLogo.fil"}) {
    char src[MTP_MAX_PATH], dst[MTP_MAX_PATH];
    std::snprintf(src, sizeof src, "%s/%s", MTP_USER_DIR, name);
    std::snprintf(dst, sizeof dst, "%s/%s/%s", MTP_USER_DIR, sub, name);
    FmFileAttribute attr;
    if (FmGetFileAttributes(src, &attr) && !FmCopyFile(src, dst, FALSE))
      SysDebugPrintf(MTP_CODE, "MtpInitialize : copy fail [%s]\n", dst);
  }
}

// The text is used as a format with a single %s for the path, so messages that name no path must
// carry a %s too. The agent is told of the stopped state; the caller still has to return.
void Stop(const char* why, const char* path) {
  SysDebugPrintf(MTP_CODE, why, path);
  MtpSendStateChangeEvent(MTP_STATE_STOPPED);
}

void InstallOne(int sel) {
  MtpStore& s = pMtpMgr->sDevice.Stores[sel];
  if (!s.bInstalled) MtpDeviceAddStore(sel);
}

}  // namespace

// ---- Events to the agent ------------------------------------------------------------------------
BOOL MtpMainSendRequestEvent(int action, ULONG param1, ULONG param2, void* pParam) {
  // The agent is looked up afresh for each event. When it is not running, nothing is queued and
  // the caller gets FALSE.
  HEventHandler dest = WmGetEventHandlerByName(MTP_AGENT_NAME);
  if (dest == INVALID_HOBJ || !WmIsEventHandlerValid(dest)) {
    SysDebugPrintf(MTP_CODE,
                   "MtpMainSendRequestEvent : destination event handler is UNAVAILABLE\n");
    return FALSE;
  }
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  WmControlEvent& c = ev.control;
  c.type = EV_REQUEST;
  c.hDestEventHandler = dest;
  c.hDestWindow = -1;
  c.action = (UINT32)action;
  c.hSrcEventHandler = WmGetCurrentEventHandler();
  c.param1 = param1;
  c.param2 = param2;
  // The pointer itself goes into the event, not a copy of what it points to.
  c.pParam3 = pParam;
  return WmSendEvent(&ev);
}

BOOL MtpMainSendStartEvent() {
  pMtpMgr->sInfo.mmcdbIsGenerating = MtpMainCheckMtpMxDBloading();
  return MtpMainSendRequestEvent(MTP_EVENT_START_MAIN_OPERATION, 0, 0, nullptr);
}
// Differs from MtpMainSendStartEvent in handing the storage selection to the agent as param1 and
// in leaving mmcdbIsGenerating alone.
BOOL MtpMainSendStartEventBySel(int sel) {
  return MtpMainSendRequestEvent(MTP_EVENT_START_MAIN_OPERATION, (ULONG)sel, 0, nullptr);
}
BOOL MtpMainSendShutdownEvent() {
  return MtpMainSendRequestEvent(MTP_EVENT_SHUTDOWN_OPERATION, 0, 0, nullptr);
}

void MtpSendStateChangeEvent(UINT8 state) {
  // Stored before the event is sent, so the state holds even when the agent cannot be reached.
  pMtpMgr->sInfo.mtpOpState = state;
  MtpMainSendRequestEvent(MTP_EVENT_STATE_CHANGED, state, 0, nullptr);
}

void MtpMainSendMtpEvent(UINT16 code, UINT32 param) {
  if (PhsGetStatus(PS_MTP) != 1) {
    SysDebugPrintf(
        MTP_CODE,
        "MtpMainSendMtpEvent : not MTP status. please check this!!eventcode[0x%x], param[0x%x]\n",
        code, (unsigned)param);
    return;
  }
  sUsbGenericContainer c;
  // The event carries the transaction id of the latest command copied into the handler.
  initParamEventUSBContainer(&c, code, pMtpMgr->sHandler.UsbCommand.TransactionID, param);
  sendEventUSBContainer(&c, pMtpMgr->sDevice.pState);
}

// ---- Start and stop
// -------------------------------------------------------------------------------
void MtpInitialize(int sel) {
  // Brings the responder up in fixed steps: marks and state, folders, settings, buffers, device
  // model, handler, then the storages. A failing step reports the stopped state and returns,
  // leaving the later ones undone. mtpAlreadyInitialized is set by the last line alone, so a start
  // cut short does not set it.
  TMtpMgr& m = *pMtpMgr;
  SMtpStatusInfo& i = m.sInfo;
  m.bHsUsb = MtpMainCheckHsDevice();
  i.refDBIsLoaded = FALSE;
  if (!gbStructureInitialized) {
    i.mtpAlreadyInitialized = i.mtpPrevIntStorageExisted = i.mtpPrevExtStorageExisted = FALSE;
    i.mtpCancelInitialization = FALSE;
    i.mtpControlStatus = 0;
    i.hReg = INVALID_HOBJ;
    i.mtpRegInfo.onOff = 0;
    // Stand in until MtpGetInfoFromReg below reads the names; they remain if the settings file
    // cannot be loaded.
    std::snprintf(i.mtpRegInfo.deviceName, sizeof i.mtpRegInfo.deviceName, "%s", "DEVICE NAME");
    std::snprintf(i.mtpRegInfo.syncPartner, sizeof i.mtpRegInfo.syncPartner, "%s", "DEVICE NAME");
    gbStructureInitialized = TRUE;
  }
  i.mtpCREventCode = 0;
  i.mmcdbIsGen = i.mmcdbIsGenerating = FALSE;
  i.enumInternal = i.enumExternal = FALSE;
  i.phoneMemIsAvailable = TRUE;
  i.usbIsDisconnected = TRUE;
  MtpSendStateChangeEvent(MTP_STATE_INITIALIZING);
  i.mtpTaskProtected = FALSE;
  i.bSyncIng = FALSE;
  std::memset(&i.mtpStatInfo, 0, sizeof i.mtpStatInfo);
  // Object handles continue from the largest one in the object table, so this has to run before
  // storages are installed and objects get handles.
  MtpMainSetInitFileIndex();
  if (m.sHandler.SessionId != 0) SysDebugPrintf(MTP_CODE, "MtpInitialize : clear Session ID!!\n");
  // A session from before the restart is void; the host has to open a new one.
  m.sHandler.SessionId = 0;
  i.usbIsDisconnected = FALSE;
  i.mmcdbIsGen = MtpFsMxSvcDBGenerated(MTP_STORAGE_EXTERNAL);
  char sub[MTP_MAX_PATH];
  // The first entry adds nothing and stands for the user folder itself, which must exist before
  // its two subfolders.
  for (const char* d : {"", "/HiddenPhone", "/HiddenCard"}) {
    std::snprintf(sub, sizeof sub, "%s%s", MTP_USER_DIR, d);
    if (!EnsureDir("/User", FALSE) || !EnsureDir(sub, FALSE)) {
      Stop("MtpInitialize : cannot make MTP user directory!! [%s]\n", sub);
      return;
    }
  }
  TakeFreshIndex(MTP_STORAGE_INTERNAL, MTP_ROOT_PHONE);
  TakeFreshIndex(MTP_STORAGE_EXTERNAL, MTP_ROOT_CARD);
  switch (MakeDir(MTP_ROOT_PHONE, TRUE)) {
    case DirResult::kThere:
      break;
    case DirResult::kNotMade:
      Stop("MtpInitialize : cannot make INT MTP base directory!! [%s]\n", MTP_ROOT_PHONE);
      return;
    case DirResult::kNotTold:
      Stop("MtpInitialize : MTP base directory is created. But MxDB update is failed!! [%s]\n",
           MTP_ROOT_PHONE);
      return;
  }
  CopySpecialFiles("HiddenPhone");
  // The card's folder is prepared only when the card is in and the media service has its database.
  // Without that the start goes on with the phone memory.
  if (MtpCardPresent() && i.mmcdbIsGen) {
    if (!EnsureDir(MTP_ROOT_CARD, TRUE)) {
      Stop("MtpInitialize : cannot make EXT MTP base directory!! [%s]\n", MTP_ROOT_CARD);
      return;
    }
    CopySpecialFiles("HiddenCard");
  }
  MtpGetInfoFromReg();
  // The file buffer of an earlier start is held aside while the buffer structure is set up, then
  // put back and used again. Without this its address could be lost and a second block allocated.
  UINT8* keep = m.sBuffer.pFileBuffer;
  MtpUsbBufferInit();
  m.sBuffer.pFileBuffer = keep;
  if (m.sBuffer.pFileBuffer == nullptr) {
    m.sBuffer.pFileBuffer = static_cast<UINT8*>(MemAlloc(MTP_FILE_BUFFER_ALLOC));
    if (m.sBuffer.pFileBuffer == nullptr) {
      Stop("MtpInitialize : memory allocation failed\n%s", "");
      return;
    }
  }
  // The second call runs only if the first succeeds, and either failure marks the device as not
  // initialised.
  if (!InitMtpDevice(&m.sDevice) || !OneTimeInitDeviceMtpDevice(&m.sDevice)) {
    m.sDevice.bInitialized = FALSE;
    Stop("MtpInitialize : OneTimeInitDeviceMtpDevice is FAIL!!\n%s", "");
    return;
  }
  initMtpHandle(&m.sHandler, &m.sDevice);
  InitializeDefaultMtpDevice(&m.sDevice);
  MtpExtInitHandler();
  MtpMainMtpInformation();
  // Comes last because the stores are added to the device model and use the handler and buffers
  // prepared above.
  MtpInstallStorage(sel);
  i.mtpAlreadyInitialized = TRUE;
}

// Takes down what MtpInitialize and the session built. The handler goes first, as it may hold an
// announced object, and the stores' objects follow. A failure in closing the tables is logged and
// the rest is still released.
void MtpDeInitialize() {
  TMtpMgr& m = *pMtpMgr;
  resetMtpHandle(&m.sHandler);
  if (!MtpDBDeInitAllFirstTime())
    SysDebugPrintf(MTP_CODE, "MtpDeInitialize : MtpDBDeInitAllFirstTime fail!\n");
  if (m.sBuffer.pFileBuffer != nullptr) MemFree(m.sBuffer.pFileBuffer);
  // Null tells the next MtpInitialize to allocate a new buffer.
  m.sBuffer.pFileBuffer = nullptr;
  MtpStoreFreeAllObject();
  SysDebugPrintf(MTP_CODE, "MtpDeInitialize : free heap [%u]\n",
                 (unsigned)MemGetAvailableSizeEx(HEAP_APP));
  MtpDeleteTimer(MTP_GET_OBJECT_TIMER);
  MtpMainCFileListInit(MTP_STORAGE_INTERNAL, MTP_SYNCITEM_ALL);
  MtpMainCFileListInit(MTP_STORAGE_EXTERNAL, MTP_SYNCITEM_ALL);
  MtpWmpMetadataClear();
  for (SPtpArray* a :
       {&m.sDevice.DeviceInfo.OperationsSupported, &m.sDevice.DeviceInfo.EventsSupported,
        &m.sDevice.DeviceInfo.DevicePropertiesSupported, &m.sDevice.DeviceInfo.CaptureFormats,
        &m.sDevice.DeviceInfo.ImageFormats})
    deinitPtpArray(a);
  // The marks are cleared directly, without MtpDeviceRemoveStore. InstallOne will then add the
  // stores again at the next start.
  for (MtpStore& s : m.sDevice.Stores) s.bInstalled = FALSE;
  m.sDevice.bInitialized = FALSE;
  // Set directly and not through MtpSendStateChangeEvent, so the agent gets no event for it.
  m.sInfo.mtpOpState = MTP_STATE_STOPPED;
}

void MtpInstallStorage(int mode) {
  SMtpStatusInfo& i = pMtpMgr->sInfo;
  const BOOL cardOk = MtpCardPresent();
  switch (mode) {
    case MTP_ADDREM_AUTO: {
      // Read before InstallOne is called, because adding a store can change these marks.
      BOOL intWas = pMtpMgr->sDevice.Stores[MTP_STORE_INT].bInstalled;
      BOOL extWas = pMtpMgr->sDevice.Stores[MTP_STORE_EXT].bInstalled;
      InstallOne(MTP_STORE_INT);
      if (cardOk) InstallOne(MTP_STORE_EXT);
      // Both storages in reach were installed already, so no new store is added whose listing
      // would end with this event; it is sent here instead. With the phone memory installed and no
      // card this applies. With a card just put in it does not.
      if (intWas && (extWas || !cardOk)) {
        i.enumInternal = i.enumExternal = FALSE;
        MtpMainSendRequestEvent(MTP_EVENT_ENUMERATION_FINISH, 0, 0, nullptr);
      }
      break;
    }
    case MTP_ADDREM_INTERNAL:
      InstallOne(MTP_STORE_INT);
      break;
    case MTP_ADDREM_EXTERNAL:
      if (cardOk) InstallOne(MTP_STORE_EXT);
      break;
    case MTP_ADDREM_ALL:
      // Unlike the other modes, this one adds both stores without asking whether they are
      // installed or a card is in.
      MtpDeviceAddStore(MTP_STORE_INT);
      MtpDeviceAddStore(MTP_STORE_EXT);
      break;
    default:
      SysDebugPrintf(MTP_CODE, "MtpInstallStorage : unknown mode [%d]\n", mode);
      break;
  }
}

void MtpUninstallStorage(int mode) {
  // Waits until MtpMainProtectTask clears the mark. Events are received and processed meanwhile,
  // as a bare loop would keep this task from the work that clears it. Other handlers can therefore
  // run inside this call, and state read before it may have changed.
  while (pMtpMgr->sInfo.mtpTaskProtected) {
    SysDebugPrintf(MTP_CODE, "MtpUninstallStorage : protected state\n");
    WmEvent ev;
    UINT left = 0;
    if (WmReceiveEvent(0xFFFFFFFFul, &ev, &left)) WmProcessEvent(&ev);
  }
  switch (mode) {
    case MTP_ADDREM_AUTO:
    case MTP_ADDREM_ALL:
      MtpDeviceRemoveStore(MTP_STORE_EXT);
      MtpDeviceRemoveStore(MTP_STORE_INT);
      break;
    case MTP_ADDREM_INTERNAL:
      MtpDeviceRemoveStore(MTP_STORE_INT);
      break;
    case MTP_ADDREM_EXTERNAL:
      MtpDeviceRemoveStore(MTP_STORE_EXT);
      break;
    default:
      break;
  }
}

// Brings the card's store into line with the card. TRUE means the card is in and its media
// database is there, so the store has been added if it was missing. Otherwise an installed store
// is removed and the result is FALSE.
BOOL MtpAddRemoveExternalStorage() {
  if (MtpCardPresent() && MtpFsMxSvcDBGenerated(MTP_STORAGE_EXTERNAL)) {
    pMtpMgr->sInfo.mmcdbIsGen = TRUE;
    if (!pMtpMgr->sDevice.Stores[MTP_STORE_EXT].bInstalled) MtpDeviceAddStore(MTP_STORE_EXT);
    return TRUE;
  }
  if (pMtpMgr->sDevice.Stores[MTP_STORE_EXT].bInstalled) MtpDeviceRemoveStore(MTP_STORE_EXT);
  return FALSE;
}

// Sets or reads the cancel mark. FALSE can mean that no cancel is requested or that the action is
// unknown; the log tells them apart.
BOOL MtpMainCancelInitialization(int action, BOOL value) {
  if (action == MTP_SET_CANCELACTION) {
    pMtpMgr->sInfo.mtpCancelInitialization = value;
    return TRUE;
  }
  if (action == MTP_GET_CANCELACTION) return pMtpMgr->sInfo.mtpCancelInitialization;
  SysDebugPrintf(MTP_CODE, "MtpMainCancelInitialization : Unknown action type[%d]\n", action);
  return FALSE;
}

// TRUE means that neither storage is being listed. The marks are kept per storage by the next two
// functions, where a sel of 0 is the phone memory and other values are the card.
BOOL MtpMainCheckEnumStatus() {
  return !pMtpMgr->sInfo.enumInternal && !pMtpMgr->sInfo.enumExternal;
}
void MtpMainAddEnumStorage(int sel) {
  (sel != 0 ? pMtpMgr->sInfo.enumExternal : pMtpMgr->sInfo.enumInternal) = TRUE;
}
void MtpMainDeleteEnumStorage(int sel) {
  (sel != 0 ? pMtpMgr->sInfo.enumExternal : pMtpMgr->sInfo.enumInternal) = FALSE;
}
BOOL MtpGetStorageStatus(int sel) {
  // The range is tested before sel is used as an index; a wrong value gives FALSE, the same as a
  // store that is not installed.
  if (!ASSERT_TEXT(sel == 0 || sel == 1, "MtpGetStorageStatus: storage 0 or 1")) return FALSE;
  return pMtpMgr->sDevice.Stores[sel].bInstalled;
}
void MtpSaveReferences() {}

// ---- Timers -----------------------------------------------------------------------------------
BOOL MtpStartTimerByName(const char* name, ULONG ms, ULONG param, OsTimerCallback callback) {
  if (name == nullptr) return FALSE;
  // A running timer of that name is replaced, so there is one timer to a name and a restart takes
  // over the new period and parameter.
  MtpDeleteTimerByName(name);
  HTimer h = OsCreateTimer(name);
  if (h == INVALID_HOBJ || !OsStartTimer(h, ms, callback, param)) {
    // A timer that was created but would not start is deleted, or its name would stay taken.
    if (h != INVALID_HOBJ) OsDeleteTimer(h);
    SysDebugPrintf(MTP_CODE, "MtpStartTimer : timer is not created. \n");
    return FALSE;
  }
  return TRUE;
}

BOOL MtpDeleteTimerByName(const char* name) {
  if (name == nullptr) return FALSE;
  HTimer h = OsGetTimerByName(name);
  if (h == INVALID_HOBJ) return FALSE;
  // Cancelled before it is deleted, so it is not removed while still running.
  OsCancelTimer(h);
  OsDeleteTimer(h);
  return TRUE;
}

BOOL MtpStartTimer(int type, ULONG ms, ULONG param) {
  if (type < 0 || type > MTP_INSTALL_INT_FROM_CANCEL_TIMER) {
    SysDebugPrintf(MTP_CODE, "MtpStartTimer : UNKNOWN timerType is %d, time_duration (%d) \n", type,
                   (int)ms);
    return FALSE;
  }
  return MtpStartTimerByName(kTimers[type].name, ms, param, kTimers[type].callback);
}

BOOL MtpDeleteTimer(int type) {
  // The range test comes first and shields the table access. FALSE, with its log line, is also the
  // ordinary result when no such timer exists, as when a stop follows a callback that has removed
  // its own timer.
  if (type < 0 || type > MTP_INSTALL_INT_FROM_CANCEL_TIMER ||
      !MtpDeleteTimerByName(kTimers[type].name)) {
    SysDebugPrintf(MTP_CODE, "MtpDeleteTimer: can't get MtpTimer\n");
    return FALSE;
  }
  return TRUE;
}

BOOL MtpMainTimerPowerOnMtp(ULONG ms) { return MtpStartTimer(MTP_POWERONMTP_TIMER, ms, 0); }
BOOL MtpMainTimerInstallIntFromCancelMtp(ULONG ms) {
  return MtpStartTimer(MTP_INSTALL_INT_FROM_CANCEL_TIMER, ms, 0);
}
ULONG MtpMainGetSetGetobjectDelay() { return 1; }

// ---- Settings ---------------------------------------------------------------------------------
BOOL MtpGetInfoFromReg() {
  HReg h = LoadSettings();
  if (h == INVALID_HOBJ) return FALSE;
  SMtpRegInfo& r = pMtpMgr->sInfo.mtpRegInfo;
  RegGetInt(h, kSection, "ONOFF", &r.onOff);
  RegGetInt(h, kSection, "ExistedDBField", &r.existedFieldNum);
  RegGetInt(h, kSection, "EnumStartFinish", &r.enumStartFinsish);
  // A missing name becomes an empty string, so a name from earlier is not kept by mistake. A newly
  // made settings file has no SYNC PARTNER and takes this path for it.
  if (!RegGetString(h, kSection, "DEVICE NAME", r.deviceName, sizeof r.deviceName))
    r.deviceName[0] = 0;
  if (!RegGetString(h, kSection, "SYNC PARTNER", r.syncPartner, sizeof r.syncPartner))
    r.syncPartner[0] = 0;
  RegUnload(h);
  return TRUE;
}

BOOL MtpSetInfoToReg() {
  HReg h = LoadSettings();
  if (h == INVALID_HOBJ) return FALSE;
  const SMtpRegInfo& r = pMtpMgr->sInfo.mtpRegInfo;
  // Writes the values held in memory, stopping at the first failure; the flush is part of the
  // chain, so TRUE means it succeeded too. The file is unloaded in both cases.
  BOOL ok = RegSetInt(h, kSection, "ONOFF", r.onOff) &&
            RegSetString(h, kSection, "DEVICE NAME", r.deviceName) &&
            RegSetString(h, kSection, "SYNC PARTNER", r.syncPartner) &&
            RegSetInt(h, kSection, "ExistedDBField", r.existedFieldNum) &&
            RegSetInt(h, kSection, "EnumStartFinish", r.enumStartFinsish) && RegFlush(h);
  RegUnload(h);
  return ok;
}

BOOL MtpSetEnumerationStartFinish(int value) {
  HReg h = LoadSettings();
  if (h == INVALID_HOBJ) return FALSE;
  BOOL ok = RegSetInt(h, kSection, "EnumStartFinish", value) && RegFlush(h);
  RegUnload(h);
  // The copy in memory follows only after the file is written, so the two do not drift apart on a
  // failure.
  if (ok) pMtpMgr->sInfo.mtpRegInfo.enumStartFinsish = value;
  return ok;
}

BOOL MtpSetNextExistedNum() {
  HReg h = LoadSettings();
  if (h == INVALID_HOBJ) return FALSE;
  INT32 v = 0;
  RegGetInt(h, kSection, "ExistedDBField", &v);
  // Switches the stored mark between 0 and 1, starting from the file's value and not from the one
  // in memory. A value other than 0 becomes 0.
  v = v == 0 ? 1 : 0;
  BOOL ok = RegSetInt(h, kSection, "ExistedDBField", v) && RegFlush(h);
  RegUnload(h);
  if (ok) pMtpMgr->sInfo.mtpRegInfo.existedFieldNum = v;
  return ok;
}

BOOL MtpCheckEnumIsComplete() { return pMtpMgr->sInfo.mtpRegInfo.enumStartFinsish; }
// The mark of rows that exist: always 1 on this responder.
int MtpGetCurrentExistedNum() { return 1; }

// The activation is kept in an NV item, apart from the onOff value in the settings file; changing
// one does not change the other.
BOOL MtpSetTurnOnOffOperation(int value) { return NvWriteInt(NV_SI_MTP_ACTIVATION, value); }
int MtpGetTurnOnOffOperation() { return NvGetInt(NV_SI_MTP_ACTIVATION); }
BOOL MtpMainSetOffActivation() { return MtpSetTurnOnOffOperation(MTP_TURN_OFF); }
BOOL MtpMainSetAskActivation() { return MtpSetTurnOnOffOperation(MTP_ASK_TURN_ON); }
BOOL MtpMainSetOnActivation() { return MtpSetTurnOnOffOperation(MTP_ALWAYS_TURN_ON); }
int MtpMainGetActivation() { return MtpGetTurnOnOffOperation(); }

// ---- Flags --------------------------------------------------------------------------------------
void MtpMainSetSkipMtpTask(BOOL value) { pMtpMgr->sInfo.canSkipTask = value; }
void MtpMainSetRefDBIsLoaded(BOOL value) { pMtpMgr->sInfo.refDBIsLoaded = value; }
BOOL MtpMainCheckRefDBIsLoaded() { return pMtpMgr->sInfo.refDBIsLoaded; }
void MtpMainProtectTask(BOOL value) { pMtpMgr->sInfo.mtpTaskProtected = value; }
BOOL MtpMainGetProtectTaskStatus() { return pMtpMgr->sInfo.mtpTaskProtected; }
void MtpMainSetUSBDisconnectState(BOOL value) { pMtpMgr->sInfo.usbIsDisconnected = value; }
// Asks the phone status for the cable and does not read the usbIsDisconnected mark that the
// function above sets.
BOOL MtpMainGetUSBDisconnectState() { return !PhsIsDevInserted(PS_DEV_USB); }
BOOL MtpMainCheckMtpMxDBloaded() { return pMtpMgr->sInfo.mmcdbIsGen; }
BOOL MtpMainCheckMtpMxDBGenerating() { return pMtpMgr->sInfo.mmcdbIsGenerating; }
// The media service builds its card database synchronously here: never busy.
BOOL MtpMainCheckMtpMxDBloading() { return FALSE; }
// One function for reading and writing: with set 0 the value is ignored, otherwise it is stored
// first. The result is the current mark in both cases. The next two functions work the same way.
BOOL MtpMainCheckSyncStatus(int set, BOOL value) {
  if (set != 0) pMtpMgr->sInfo.bSyncIng = value;
  return pMtpMgr->sInfo.bSyncIng;
}
BOOL MtpMainCheckFirstMTP(int set, BOOL value) {
  if (set != 0) gbFirstMtp = value;
  return gbFirstMtp;
}
BOOL MtpMainCheckBackendWorking(int set, BOOL value) {
  if (set != 0) gbBackendWorking = value;
  return gbBackendWorking;
}
BOOL MtpMainCheckAndUpdatePlaylist(int set, BOOL value) {
  // A set of 1 only stores the mark. Other values ask the MTP task for a full clean-up of the
  // playlists and clear the mark, ignoring value. The result is TRUE either way and is not the
  // mark.
  if (set == 1) {
    gbPlaylistUpdate = value;
    return TRUE;
  }
  MtpSendMessageToMtpTask(MTP_TASK_MSG_FULL_PLAYLIST_GARBAGE_COLLECT);
  gbPlaylistUpdate = FALSE;
  return TRUE;
}
// Reading clears the code, so a request is handed out once and a second call gives 0.
int MtpMainGetControlRequest() {
  int code = pMtpMgr->sInfo.mtpCREventCode;
  pMtpMgr->sInfo.mtpCREventCode = 0;
  return code;
}
void MtpMainSetDeviceStatusBusy() {
  SysDebugPrintf(MTP_CODE, "MtpMainSetDeviceStatusBusy : device busy\n");
}
BOOL MtpMainCheckHsDevice() { return OemMtpCheckHsDevice(); }
BOOL MtpMainGetDiskState() { return OemMtpGetDiskState(); }

// Codes outside 189 to 393404 are replaced by 65725: 189 is stored as it is, 188 is stored as
// 65725.
void MtpSetLastError(UINT32 code) { SysSetLastError(code >= 189 && code <= 393404 ? code : 65725); }
UINT32 MtpGetLastError() { return SysGetLastError(); }

// ---- Helpers ------------------------------------------------------------------------------------
BOOL MtpGetDeviceSerial(UINT16* serial) {
  // The caller's array needs room for 41 units. It is filled even when no IMEI can be read, from
  // the fixed text; the result is that of PhsGetIMEI and does not say which of the two was used.
  char imei[64] = "";
  BOOL ok = PhsGetIMEI(imei);
  if (!ok || imei[0] == 0) std::snprintf(imei, 21, "%s", "0123456789ABCDEF");
  MtpUtf8ToUcs2(imei, serial, 41);
  return ok;
}

// Changes the name in place: characters not allowed in file names become blanks, then dots and
// blanks at the end are cut off. Type 0 is a byte string, other types are 16-bit text. For
// example, a:b?. becomes a b . and then a b. A name made up of such characters ends up empty,
// which the caller has to expect.
void MtpCheckAndConvertInvalidCharacter(void* name, int type) {
  if (name == nullptr) return;
  auto invalid = [](UINT32 c) {
    // The limit of 0x80 is needed because strchr looks at a single byte: the 16-bit character
    // 0x0122 would be searched as 0x22, the quotation mark. It also leaves the bytes of multi-byte
    // UTF-8 characters alone. Zero is excluded because strchr finds the terminator.
    return c < 0x80 && std::strchr("\"*/:<>?\\|", (int)c) != nullptr && c != 0;
  };
  if (type == 0) {
    char* s = static_cast<char*>(name);
    for (char* p = s; *p != 0; ++p)
      if (invalid((unsigned char)*p)) {
        SysDebugPrintf(MTP_CODE, "MtpCheckAndConvertInvalidCharacter : Invalid char %c \n", *p);
        *p = ' ';
      }
    size_t n = std::strlen(s);
    while (n > 0 && (s[n - 1] == '.' || s[n - 1] == ' ')) s[--n] = 0;
  } else {
    UINT16* s = static_cast<UINT16*>(name);
    size_t n = 0;
    for (; s[n] != 0; ++n)
      if (invalid(s[n])) {
        SysDebugPrintf(MTP_CODE, "MtpCheckAndConvertInvalidCharacter : Invalid char %c \n",
                       (char)s[n]);
        s[n] = ' ';
      }
    while (n > 0 && (s[n - 1] == '.' || s[n - 1] == ' ')) s[--n] = 0;
  }
}

// Year, month, day, hour, minute and second, as tokens separated by blanks
// and colons in any mix.
BOOL MtpMainDateParsing(TmDateTime* time, const char* text) {
  // Reported when fewer than six values are found, so time is filled on failure as well. 2010 03
  // 15 09:30:05 gives 2010, 3, 15, 9, 30 and 5, whereas 2010 03 15 alone gives this date and
  // FALSE.
  const TmDateTime fallback = {2001, 5, 22, 8, 0, 0};
  int v[6];
  int n = 0;
  for (const char* p = text; p != nullptr && *p != 0 && n < 6;) {
    p += std::strspn(p, " :");
    // Separators at the end of the text must not count as a value, or five values followed by a
    // blank would pass as six with a zero at the end.
    if (*p == 0) break;
    // A token that is not a number becomes 0, and ranges are not checked, so TRUE says only that
    // six tokens were there.
    v[n++] = std::atoi(p);
    p += std::strcspn(p, " :");
  }
  if (n < 6) {
    *time = fallback;
    return FALSE;
  }
  *time = {v[0], v[1], v[2], v[3], v[4], v[5]};
  return TRUE;
}

// Deletes a folder from the inside out: files at once, subfolders by calling itself, then the
// folder. The media service is told of each file and folder after its removal has succeeded. Every
// level holds a directory handle and its path arrays on the stack, so deep trees cost both.
BOOL MtpMainDeleteFolderInSilent(const UINT16* path) {
  char dir[MTPFS_UTF8_SIZE];
  MtpFsPathOf(path, WCHAR_TYPE, dir);
  if (dir[0] != '/') {
    SysDebugPrintf(MTP_CODE, "MtpMainDeleteFolderInSilent : invalid path name\n");
    return FALSE;
  }
  HDir h = FmOpenDir(dir);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(MTP_CODE, "MtpMainDeleteFolderInSilent : iFindFirst ERROR!!\n");
    return FALSE;
  }
  FmDirEntry e;
  while (FmReadDir(h, &e)) {
    // Following these two entries would lead back into the same folder or up into its parent and
    // delete there.
    if (std::strcmp(e.szName, ".") == 0 || std::strcmp(e.szName, "..") == 0) continue;
    char p[MTP_MAX_PATH];
    // A path that does not fit is passed over, because the cut text could name a different file.
    if (std::snprintf(p, sizeof p, "%s/%s", dir, e.szName) >= (int)sizeof p) continue;
    if (e.type == FM_DIR_TYPE) {
      UINT16 wide[MTP_MAX_PATH];
      MtpUtf8ToUcs2(p, wide, MTP_MAX_PATH);
      // The result is not looked at: the other entries are still deleted, and the removal of this
      // folder decides what the caller hears.
      MtpMainDeleteFolderInSilent(wide);
    } else if (FmRemoveFile(p)) {
      MtpFsMxSvcSyncDeleteFile(p);
    }
  }
  FmCloseDir(h);
  if (!FmRemoveDir(dir)) {
    SysDebugPrintf(MTP_CODE, "MtpMainDeleteFolderInSilent : delete directory fail\n");
    return FALSE;
  }
  MtpFsMxSvcSyncDeleteDir(dir);
  return TRUE;
}

// FALSE means the direction is unknown and the path was copied unchanged, so destination holds a
// path in each case. No size is passed, so the caller must provide enough room.
BOOL MtpMainConvertPath(int direction, const char* source, char* destination) {
  if (direction == MTP_PATH_NIMBTOOEM) {
    OemMtpTransPathBBToBackend(source, destination);
    return TRUE;
  }
  if (direction == MTP_PATH_OEMTONIMB) {
    OemMtpTransPathBackendToBB(source, destination);
    return TRUE;
  }
  std::strcpy(destination, source);
  return FALSE;
}

// TRUE means a temporary file was there and has been removed. FALSE covers both no file and a
// failed removal.
BOOL MtpMainCheckTempFile() {
  SMtpBuffer& b = pMtpMgr->sBuffer;
  FmFileAttribute attr;
  if (!FmGetFileAttributes(MTP_TEMP_FILE, &attr)) return FALSE;
  // The open handle is closed before the file is removed and marked invalid, so it is not closed a
  // second time.
  if (b.mtpHFile != INVALID_HOBJ) {
    FmCloseFile(b.mtpHFile);
    b.mtpHFile = INVALID_HOBJ;
  }
  return FmRemoveFile(MTP_TEMP_FILE);
}

UINT64 MtpMainGetAvailableStorage(int sel) {
  FmQuotaStat q{};
  if (!FmGetQuotaStat(sel == 0 ? MTP_ROOT_PHONE : MTP_ROOT_CARD, FM_DIR_TYPE, &q)) return 0;
  // Calculated with signed numbers so that a small remainder goes below zero instead of wrapping
  // to a huge size. With 10,000,000 bytes available and 2,000,000 reserved, 6,623,744 are
  // reported; with 1,000,000 and none reserved the result is -376,256, reported as 0.
  INT64 free = (INT64)q.availableSize - (INT64)q.reservedSize - (INT64)kKeptBack;
  return free > 0 ? (UINT64)free : 0;
}

UINT32 MtpMainGetNextFileIndex(int storage) { return MxSvcGetNextFileIndex(storage); }

void MtpMainSetInitFileIndex() {
  int n = Db2QueryEx("select max(%s) from %s", "handle", MTPDB_PROPERTY_TABLE);
  // Used when the query fails or the table has no handles. The maximum over an empty table is a
  // row whose column is null, hence the test of the column before it is read as a number.
  UINT32 largest = 2000;
  if (n > 0 && Db2GetNextRow() >= 0 && Db2GetColumn(0) != nullptr) largest = (UINT32)MtpDbColInt(0);
  if (n < 0) Db2Rollback();
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  setNextObjectHandle(largest);
}

namespace {

// Gives the counter itself, so adding and deleting go through the same mapping. Formats not listed
// share the undefined counter.
UINT32* Counter(UINT16 format) {
  SMtpStaticsInfo& s = pMtpMgr->sInfo.mtpStatInfo;
  switch (format) {
    case PTP_FORMATCODE_WAVE:
      return &s.wave;
    case PTP_FORMATCODE_MP3:
      return &s.mp3;
    case PTP_FORMATCODE_MPEG:
      return &s.mpeg;
    case PTP_FORMATCODE_ASF:
      return &s.asf;
    case PTP_FORMATCODE_IMAGE_EXIF:
      return &s.exif;
    case PTP_FORMATCODE_IMAGE_BMP:
      return &s.bmp;
    case PTP_FORMATCODE_IMAGE_GIF:
      return &s.gif;
    case PTP_FORMATCODE_IMAGE_PNG:
      return &s.png;
    case MTP_FORMATCODE_WMA:
      return &s.wma;
    case MTP_FORMATCODE_WMV:
      return &s.wmv;
    case MTP_FORMATCODE_3GP:
      return &s.samgp;
    case MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM:
      return &s.audioAlbum;
    case MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST:
      return &s.avPlaylist;
    default:
      return &s.undefined;
  }
}

}  // namespace

void MtpMainGatherStatisticsAdd(UINT16 format) {
  ++*Counter(format);
  // The total is raised in the test itself, and at each multiple of 50 the figures are logged.
  if (++pMtpMgr->sInfo.mtpStatInfo.total % 50 == 0) MtpMainShowStatistics();
}

void MtpMainGatherStatisticsDelete(UINT16 format) {
  UINT32* c = Counter(format);
  // The counters stop at zero, as wrapping below it would give a huge number. MtpInitialize clears
  // them, so a deletion can meet a counter that is already 0.
  if (*c > 0) --*c;
  UINT32& total = pMtpMgr->sInfo.mtpStatInfo.total;
  if (total > 0) --total;
  // A total of 0 is a multiple of 50 too, so the figures are also logged when the last object
  // goes.
  if (total % 50 == 0) MtpMainShowStatistics();
}

// Wave and MPEG files are not in this sum but in the next one. Between them the two functions
// cover each counter once, so a format given a counter of its own must be added to exactly one of
// them.
UINT32 MtpMainGetAvailableMediaCount() {
  const SMtpStaticsInfo& s = pMtpMgr->sInfo.mtpStatInfo;
  return s.asf + s.mp3 + s.wma + s.samgp + s.wmv;
}

UINT32 MtpMainGetAvailableNonMediaCount() {
  const SMtpStaticsInfo& s = pMtpMgr->sInfo.mtpStatInfo;
  return s.exif + s.gif + s.bmp + s.png + s.wave + s.mpeg + s.audioAlbum + s.avPlaylist +
         s.undefined;
}

void MtpMainShowStatistics() {
  const SMtpStaticsInfo& s = pMtpMgr->sInfo.mtpStatInfo;
  SysDebugPrintf(
      MTP_CODE,
      "MtpMainShowStatistics : exif[%u] gif[%u] bmp[%u] png[%u] asf[%u] wave[%u] mp3[%u] 3gp[%u] "
      "mpeg[%u] wma[%u] wmv[%u] album[%u] playlist[%u] undefined[%u] total[%u]\n",
      s.exif, s.gif, s.bmp, s.png, s.asf, s.wave, s.mp3, s.samgp, s.mpeg, s.wma, s.wmv,
      s.audioAlbum, s.avPlaylist, s.undefined, s.total);
}

void MtpMainMtpInformation() {
  SysDebugPrintf(MTP_CODE, "MtpMainMtpInformation : MTP version 0.96, heap 0x%X, objects %d/%d\n",
                 0x4400000, MTPDB_PROPERTY_MAX, MTPDB_REFERENCE_MAX);
}
