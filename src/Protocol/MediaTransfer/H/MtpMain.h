// The responder's main control: start and stop, the storages in and out of
// service, the state reported to the MTP agent "AgentMTP", the named timers,
// the settings file "MtpSetting.ini", the activation setting in NV, object
// statistics and the helpers the other parts share (names, short names,
// dates, folder removal, the playlist-path file, media-index lookups).
//
// Runs in "MtpTask" or in the agent's event-handler task.
//
// Relies on the OS layer, the event manager, the registry files, the NV
// items, the phone status, the file manager and the object store.
#pragma once

#include "Mtp.h"

constexpr const char* MTP_AGENT_NAME = "AgentMTP";
constexpr const char* MTP_SETTING_FILE = "/Registry/MtpSetting.ini";
constexpr const char* MTP_USER_DIR = "/User/MTP";

enum MtpEvent : int {
  MTP_EVENT_ENUMERATION_FINISH = 0,
  MTP_EVENT_USB_INITIALIZATION = 1,
  MTP_EVENT_USB_RECEIVED_FLUSH = 2,
  MTP_EVENT_STATE_CHANGED = 3,
  MTP_EVENT_CANCEL_INITIALIZATION = 4,
  MTP_EVENT_START_MAIN_OPERATION = 5,
  MTP_EVENT_START_MAIN_OPERATION_FOR_UI = 6,
  MTP_EVENT_CHANGE_PLAYLIST = 7,
  MTP_EVENT_SHUTDOWN_OPERATION = 8,
  MTP_EVENT_MAX = 9,
};
enum MtpAddRemove : int {
  MTP_ADDREM_AUTO = 0,
  MTP_ADDREM_INTERNAL = 1,
  MTP_ADDREM_EXTERNAL = 2,
  MTP_ADDREM_ALL = 3,
};
enum MtpCancelAction : int { MTP_GET_CANCELACTION = 0, MTP_SET_CANCELACTION = 1 };
enum MtpWorking : int { MTP_TURN_OFF = 0, MTP_ASK_TURN_ON = 1, MTP_ALWAYS_TURN_ON = 2 };
enum MtpPlaylistManage : int {
  MTP_PLAYLIST_ADD = 0,
  MTP_PLAYLIST_DELETE = 1,
  MTP_PLAYLIST_RENAME = 2
};
enum EMtpConvPath : int { MTP_PATH_NIMBTOOEM = 0, MTP_PATH_OEMTONIMB = 1 };

enum MtpTimer_t : int {
  MTP_MAIN_TIMER = 0,
  MTP_GET_OBJECT_TIMER = 1,
  MTP_ENUM_OBJECT_INT_TIMER = 2,
  MTP_ENUM_OBJECT_EXT_TIMER = 3,
  MTP_GARBAGE_COMPDB_TIMER = 4,
  MTP_GARBAGE_REFDB_TIMER = 5,
  MTP_GARBAGE_ALLDB_TIMER = 6,
  MTP_DEVICE_BUSY_TIMER = 7,
  MTP_POWERONMTP_TIMER = 8,
  MTP_INSTALL_INT_FROM_CANCEL_TIMER = 9,
  MTP_CHECK_FILEDB_TIMER = 10,
  MTP_CHECK_DISKDB_TIMER = 11,
};

// Events to the agent.
BOOL MtpMainSendRequestEvent(int action, ULONG param1, ULONG param2, void* pParam);
BOOL MtpMainSendStartEvent();
BOOL MtpMainSendStartEventBySel(int sel);
BOOL MtpMainSendShutdownEvent();
void MtpSendStateChangeEvent(UINT8 state);
void MtpMainSendMtpEvent(UINT16 code, UINT32 param);

// Start and stop.
void MtpInitialize(int sel);
void MtpDeInitialize();
void MtpInstallStorage(int mode);
void MtpUninstallStorage(int mode);
BOOL MtpAddRemoveExternalStorage();
BOOL MtpMainCancelInitialization(int action, BOOL value);
BOOL MtpMainCheckEnumStatus();
void MtpMainAddEnumStorage(int sel);
void MtpMainDeleteEnumStorage(int sel);
BOOL MtpGetStorageStatus(int sel);
void MtpSaveReferences();

// Timers.
BOOL MtpStartTimer(int type, ULONG ms, ULONG param);
BOOL MtpDeleteTimer(int type);
BOOL MtpStartTimerByName(const char* name, ULONG ms, ULONG param, OsTimerCallback callback);
BOOL MtpDeleteTimerByName(const char* name);
BOOL MtpMainTimerPowerOnMtp(ULONG ms);
BOOL MtpMainTimerInstallIntFromCancelMtp(ULONG ms);
ULONG MtpMainGetSetGetobjectDelay();

// Settings.
BOOL MtpGetInfoFromReg();
BOOL MtpSetInfoToReg();
BOOL MtpSetEnumerationStartFinish(int value);
BOOL MtpSetNextExistedNum();
BOOL MtpCheckEnumIsComplete();
int MtpGetCurrentExistedNum();
BOOL MtpSetTurnOnOffOperation(int value);
int MtpGetTurnOnOffOperation();
BOOL MtpMainSetOffActivation();
BOOL MtpMainSetAskActivation();
BOOL MtpMainSetOnActivation();
int MtpMainGetActivation();

// Flags and small services.
void MtpMainSetSkipMtpTask(BOOL value);
void MtpMainSetRefDBIsLoaded(BOOL value);
BOOL MtpMainCheckRefDBIsLoaded();
void MtpMainProtectTask(BOOL value);
BOOL MtpMainGetProtectTaskStatus();
void MtpMainSetUSBDisconnectState(BOOL value);
BOOL MtpMainGetUSBDisconnectState();
BOOL MtpMainCheckMtpMxDBloaded();
BOOL MtpMainCheckMtpMxDBGenerating();
BOOL MtpMainCheckMtpMxDBloading();
BOOL MtpMainCheckSyncStatus(int set, BOOL value);
BOOL MtpMainCheckFirstMTP(int set, BOOL value);
BOOL MtpMainCheckBackendWorking(int set, BOOL value);
BOOL MtpMainCheckAndUpdatePlaylist(int set, BOOL value);
int MtpMainGetControlRequest();
void MtpMainSetDeviceStatusBusy();
BOOL MtpMainCheckHsDevice();
BOOL MtpMainGetDiskState();
void MtpSetLastError(UINT32 code);
UINT32 MtpGetLastError();

// Helpers for the other parts.
BOOL MtpGetDeviceSerial(UINT16* serial);
void MtpCheckAndConvertInvalidCharacter(void* name, int type);
BOOL MtpMainDateParsing(TmDateTime* time, const char* text);
BOOL MtpMainDeleteFolderInSilent(const UINT16* path);
BOOL MtpMainConvertPath(int direction, const char* source, char* destination);
BOOL MtpMainCheckTempFile();
UINT64 MtpMainGetAvailableStorage(int sel);
UINT32 MtpMainGetAvailableHeap();
void MtpMainWakeUpLCD();
BOOL MtpGetShortPathname(const void* full, void* shortName, BOOL isDirectory, int type);
BOOL MtpMainGetMxIndexByFullpath(const char* path, UINT32* index);
BOOL MtpMainGetMxHandleByFullpath(const char* path, UINT32* handle);
BOOL MtpMainCheckPlaylistPathFileExist();
BOOL MtpMainUpdatePlaylistPathFile(int mode, const char* original, const char* newPath);
BOOL MtpMainCheckDefaultFolder(int storage, BOOL revert);
// The reference table as an ini profile of UCS-2 texts: the playlist path
// is the section, a key its value (a member's path). Write adds the row;
// Get gives the value as UCS-2 (at most outChars - 1 characters, empty when
// there is none) and the playlist's row count, -1 when the key is absent.
BOOL MtpMainWritePrivateProfileStringW(const UINT16* section, const UINT16* key,
                                       const UINT16* value);
int MtpMainGetPrivateProfileStringW(const UINT16* section, const UINT16* key, UINT16* out,
                                    int outChars);
UINT32 MtpMainGetNextFileIndex(int storage);
void MtpMainSetInitFileIndex();
void MtpMainGatherStatisticsAdd(UINT16 format);
void MtpMainGatherStatisticsDelete(UINT16 format);
UINT32 MtpMainGetAvailableMediaCount();
UINT32 MtpMainGetAvailableNonMediaCount();
void MtpMainShowStatistics();
void MtpMainMtpInformation();
