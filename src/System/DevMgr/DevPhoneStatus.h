// The phone-status device (component TDevPhoneStatus, class
// CID_PHONESTATUS, module MID_PHONESTATUS): the platform's one store of the
// handset's current state. Any task reads an item with PhsGetStatus and
// writes it with PhsSetStatus; the network-application table keeps the
// state of 29 network applications; the accessory flags, the hands-free
// states and a few switches complete it. The board port and the other
// device ports report accessories, battery and charging through the
// indications (OemPhsDevInsertInd and its siblings), which update the store
// and broadcast an EV_NOTIFY event (code in nType) to the main handler of
// every event-handler group (0xFFFE) once the module is initialised.
//
// The store takes no lock: each item is one aligned 32-bit word, each
// network-application field one byte, written in a single store.
//
// This header needs nothing but the system base, so that components below
// the device manager can read the store through the class registry.
//
// Relies on the system base (the indications also on the event manager,
// the boot manager, the NV items and the diagnostic manager).
#pragma once

#include <array>

#include "DevFrame.h"

constexpr UINT32 PHS_CODE = MID_PHONESTATUS;  // debug lines of phone status

// ---- Items ------------------------------------------------------------------------------
// (item, value, field of PhoneStatus); PS_TIME and PS_DMS have no field.
#define PHS_ITEM_LIST(X, NOFIELD)                              \
  X(PS_MODETYPE, 0, modeType)                                  \
  X(PS_MODESUBTYPE, 1, modeSubType)                            \
  X(PS_ALARM, 2, alarm)                                        \
  X(PS_MSG, 3, msg)                                            \
  X(PS_MSG_VOICE, 4, msgVoice)                                 \
  X(PS_MSG_FULL, 5, msgFull)                                   \
  X(PS_BATTLEVEL, 6, battLevel)                                \
  X(PS_BATTCHARGE, 7, battInCharge)                            \
  X(PS_BATT, 8, batt)                                          \
  X(PS_RSSI, 9, rssiLevel)                                     \
  X(PS_ROAMING, 10, roaming)                                   \
  X(PS_IRDA, 11, irda)                                         \
  X(PS_BLUETOOTH, 12, bluetooth)                               \
  X(PS_HEADSET, 13, headset)                                   \
  X(PS_AVHEADSET, 14, avheadset)                               \
  X(PS_BTREMOTESIM, 15, btremotesim)                           \
  X(PS_PCBROWSING, 16, pcBrowsing)                             \
  X(PS_PCSYNC, 17, pcSync)                                     \
  X(PS_SVCTYPE, 18, serviceType)                               \
  X(PS_CSTYPE, 19, csType)                                     \
  X(PS_PSTYPE, 20, psType)                                     \
  X(PS_EXTSTORAGETYPE, 21, extStorageType)                     \
  X(PS_SDCARDDETECT, 22, sdCardDetect)                         \
  X(PS_MASSSTORAGE_CRASHED, 23, massStorageCrashed)            \
  X(PS_MASSSTORAGE_NOT_CONNECTED, 24, massStorageNotConnected) \
  X(PS_MASSSTORAGETYPE, 25, massStorageType)                   \
  X(PS_INTERNALUMSTYPE, 26, iumsType)                          \
  X(PS_NITZ, 27, nitz)                                         \
  X(PS_HWVERSIONTYPE, 28, hwVersionType)                       \
  NOFIELD(PS_TIME, 29)                                         \
  X(PS_LCDTYPE, 30, lcdType[0])                                \
  X(PS_LCDTYPE_COVER, 31, lcdType[1])                          \
  X(PS_MPSTATE, 32, mpState)                                   \
  X(PS_HOMEZONE, 33, homezone)                                 \
  X(PS_MISSEDCALL, 34, missedCall)                             \
  X(PS_TA, 35, taStatus)                                       \
  X(PS_DMB, 36, dmbStrength)                                   \
  X(PS_IM, 37, im)                                             \
  X(PS_RDJ, 38, rdjStatus)                                     \
  X(PS_SECURITY, 39, security)                                 \
  X(PS_WLAN, 40, wlan)                                         \
  NOFIELD(PS_DMS, 41)                                          \
  X(PS_DIVERT, 42, divert)                                     \
  X(PS_SCHEDULEDALARM, 43, scheduledAlarm)                     \
  X(PS_SOSTYPE, 44, sosType)                                   \
  X(PS_BGM, 45, bgmStatus)                                     \
  X(PS_MTP, 46, mtpWorking)                                    \
  X(PS_MTPBG, 47, mtpBgWorking)                                \
  X(PS_UMS, 48, umsWorking)                                    \
  X(PS_VTP, 49, vtpWorking)                                    \
  X(PS_CDFS, 50, cdfs)                                         \
  X(PS_TTY, 51, tty)                                           \
  X(PS_TVOUT, 52, tvOut)                                       \
  X(PS_HAC, 53, hac)                                           \
  X(PS_FMRADIO, 54, fmRadio)                                   \
  X(PS_SIMMODE, 55, simModeType)                               \
  X(PS_SIMSWAP, 56, simSwapStatus)                             \
  X(PS_MOBILEBLOG_UPLOAD, 57, mobileBlogUpload)                \
  X(PS_GSENSOR, 58, gsensor)                                   \
  X(PS_MPPLAY, 59, mpPlay)                                     \
  X(PS_DCMBGWORK, 60, dcmBgWork)                               \
  X(PS_ASEMAIL, 61, asMsg)                                     \
  X(PS_SPORTS, 62, sports)                                     \
  X(PS_CAMERA_MODE_DIAL, 63, cameraModeDial)                   \
  X(PS_ASEMAIL_SYNC, 64, asEmail)                              \
  X(PS_WLAN_SIGNAL_LEVEL, 65, wlanSignalLevel)                 \
  X(PS_AVPLAYER, 66, avPlayer)                                 \
  X(PS_AVMEDIA, 67, avMedia)                                   \
  X(PS_OVP, 68, ovpStatus)                                     \
  X(PS_MASTER_RESET, 69, bMasterResetState)

#define PHS_ITEM_ENUMERATOR_(item, value, ...) item = value,
enum PhoneStatusType : int {
  PHS_ITEM_LIST(PHS_ITEM_ENUMERATOR_, PHS_ITEM_ENUMERATOR_) PS_LCDTYPE_MAIN = PS_LCDTYPE,
  PS_MAX = 70,
};
#undef PHS_ITEM_ENUMERATOR_

// Values of the items this device itself looks at.
constexpr INT32 PSV_BATT_NONE = 0, PSV_BATT_ABNORMAL = 1, PSV_BATT_NORMAL = 2;
constexpr INT32 PSV_BATT_CHARGING = 1, PSV_BATT_NOT_CHARGING = 2;  // PS_BATTCHARGE
constexpr INT32 PSV_PCB_IDLE = 0, PSV_PCB_PULLEDOUT = 1, PSV_PCB_PLUGGEDIN = 2,
                PSV_PCB_CONNECTING = 3, PSV_PCB_DISCONNECTING = 4, PSV_PCB_CONNECTED = 5,
                PSV_PCB_DISCONNECTED = 6;
constexpr INT32 PSV_CSPS_AVAILABLE = 0, PSV_CSPS_CONNECTING = 1, PSV_CSPS_ONSERVICE = 2,
                PSV_CSPS_NOSERVICE = 3;
constexpr INT32 PSV_INSERTED = 1, PSV_REMOVED = 2;  // PS_TTY, PS_TVOUT
// PS_SVCTYPE (PhsServiceType)
constexpr INT32 PSV_NETWORK_NONE = 0, PSV_NETWORK_NOSVC = 1, PSV_NETWORK_EMERGENCY = 2,
                PSV_NETWORK_SEARCH = 3, PSV_NETWORK_2G = 4, PSV_NETWORK_2_5G = 5,
                PSV_NETWORK_2_5G_EDGE = 6, PSV_NETWORK_3G = 7, PSV_NETWORK_HSDPA = 8,
                PSV_NETWORK_WLAN = 9;
// PS_SIMMODE
constexpr INT32 PSV_SIM_MODE_NORMAL = 0, PSV_SIM_MODE_NOSIM = 1;
// PS_WLAN
constexpr INT32 PSV_WLAN_NONE = 0, PSV_WLAN_UNAVAILABLE = 1, PSV_WLAN_AVAILABLE = 2,
                PSV_WLAN_CONNETED = 3;
constexpr int PHS_LOW_BATTERY_LEVEL = 15;  // at or below: low unless charging
constexpr int PHS_BATT_LEVEL_MAX = 85;     // the board reports 0 to 85

// ---- Network applications ------------------------------------------------------------------
// clang-format off
#define PHS_NET_APP_LIST(X) \
  X(PHS_NET_APP_EMAIL) \
  X(PHS_NET_APP_MMS) \
  X(PHS_NET_APP_BROWSER) \
  X(PHS_NET_APP_VOICE_CALLAGENT) \
  X(PHS_NET_APP_VIDEO_CALLAGENT) \
  X(PHS_NET_APP_CONT_DOWNLOADER) \
  X(PHS_NET_APP_JAVA) \
  X(PHS_NET_APP_MP) \
  X(PHS_NET_APP_RDJ) \
  X(PHS_NET_APP_FMRADIO) \
  X(PHS_NET_APP_VOICE_MSG) \
  X(PHS_NET_APP_SS) \
  X(PHS_NET_APP_ORGANIZER) \
  X(PHS_NET_APP_CONTACT) \
  X(PHS_NET_APP_MESSENGER) \
  X(PHS_NET_APP_LIVECAST) \
  X(PHS_NET_APP_PHONESHELL) \
  X(PHS_NET_APP_IM) \
  X(PHS_NET_APP_WINSET) \
  X(PHS_NET_APP_MP_MMC_BGL) \
  X(PHS_NET_APP_BRAMLINK) \
  X(PHS_NET_APP_SMS) \
  X(PHS_NET_APP_MBLOG) \
  X(PHS_NET_APP_SPORTS) \
  X(PHS_NET_APP_WIFI) \
  X(PHS_NET_APP_MY_BLOG) \
  X(PHS_NET_APP_AS) \
  X(PHS_NET_APP_FLASH) \
  X(PHS_NET_APP_SNS)
// clang-format on

#define PHS_NET_APP_ENUMERATOR_(name) name,
enum PhsNetAppList : int { PHS_NET_APP_LIST(PHS_NET_APP_ENUMERATOR_) PHS_NET_APP_MAX };
#undef PHS_NET_APP_ENUMERATOR_
static_assert(PHS_NET_APP_PHONESHELL == 16 && PHS_NET_APP_WINSET == 18 && PHS_NET_APP_MAX == 29);

enum PhsNetAppNetKind : UINT8 { PHS_NET_KIND_PS = 0, PHS_NET_KIND_CS = 1 };
// PhsNetAppType: PSV_NET_APP_NO_TRANSMIT 0 to PSV_NET_APP_CONNECTIONS_AVAILABLE 13.
constexpr UINT8 PSV_NET_APP_NO_TRANSMIT = 0;
constexpr UINT8 PSV_NET_APP_CONNECTED = 10;
constexpr UINT8 PSV_NET_APP_CONNECTIONS_AVAILABLE = 13;
// PhsNetAppExType: PSV_NET_APP_EX_NORMAL_MODE 0 to PSV_NET_APP_EX_IDLE_LOCK_STATE 17.
constexpr UINT8 PSV_NET_APP_EX_NORMAL_MODE = 0;
constexpr UINT8 PSV_NET_APP_EX_IDLE_STATE = 13;
constexpr UINT8 PSV_NET_APP_EX_MODAL_POPUP_STATE = 15;  // a modal popup runs its own loop
constexpr UINT8 PSV_NET_APP_EX_SYNC_MODE = 16;          // a PC synchronisation is running
constexpr UINT8 PSV_NET_APP_EX_IDLE_LOCK_STATE = 17;

struct PhsNetAppStatus {
  UINT8 netKind;   // PhsNetAppNetKind
  UINT8 status;    // PhsNetAppType
  UINT8 statusEx;  // PhsNetAppExType
};
static_assert(sizeof(PhsNetAppStatus) == 3);

// ---- The store ------------------------------------------------------------------------------
struct PhoneStatus {
  INT32 modeType, modeSubType, alarm, msg, msgVoice, msgFull;
  INT32 battLevel;     // percent, 0 to 85 from the board
  INT32 battInCharge;  // 1 charging, 2 not charging
  INT32 batt, rssiLevel, roaming, irda, bluetooth, headset, avheadset, btremotesim;
  INT32 pcBrowsing, pcSync, serviceType, csType, psType, extStorageType;
  BOOL sdCardDetect, massStorageCrashed, massStorageNotConnected;
  INT32 massStorageType, iumsType;
  BOOL nitz;  // reads always 1
  INT32 hwVersionType;
  INT32 lcdType[5];  // 0 main (PS_LCDTYPE), 1 cover (PS_LCDTYPE_COVER), 2 to 4 without item
  INT32 mpState, homezone, missedCall, taStatus, dmbStrength, im, rdjStatus, security, wlan;
  INT32 divert, scheduledAlarm, sosType, bgmStatus;
  BOOL mtpWorking, mtpBgWorking, umsWorking, vtpWorking;
  INT32 cdfs;
  INT32 tty;    // 1 inserted, 2 removed
  INT32 tvOut;  // 1 inserted, 2 removed
  INT32 hac, fmRadio, simModeType, simSwapStatus;
  BOOL mobileBlogUpload;
  INT32 gsensor, mpPlay, dcmBgWork, asMsg, sports, cameraModeDial, asEmail, wlanSignalLevel;
  BOOL avPlayer, avMedia;
  INT32 ovpStatus;
  BOOL bMasterResetState;
  PhsNetAppStatus netAppType[PHS_NET_APP_MAX];
  INT32 callType;
  BOOL loudSpeakerType;
  BOOL bgmResumPopup;
};

struct HfkStatus {
  BOOL bIsHfkOn;
  BOOL bIsHfkHooked;
  BOOL bIsEarPhoneConnected;
};

struct PhoneDevStatus {
  BOOL bIsTaInserted;
  BOOL bIsEarMicInserted;
  BOOL bIsSoundMateInserted;
  BOOL bIsUsbInserted;
  BOOL bIsTcInserted;
  BOOL bIsTTYInserted;
  BOOL bIsTvOutInserted;
  BOOL bIsEarPhoneInserted;
  BOOL bIsHallIcInserted;
  BOOL bIs3PolePlugInserted;
};

// Accessory kinds of the indications.
enum PhoneStatusDevType : int {
  PS_DEV_TA = 0,  // charger
  PS_DEV_EARMIC = 1,
  PS_DEV_USB = 2,
  PS_DEV_HFK = 3,
  PS_DEV_IRDA = 4,
  PS_DEV_BLUETOOTH = 5,
  PS_DEV_HEADSET = 6,
  PS_DEV_AVHEADSET = 7,
  PS_DEV_BATT = 8,
  PS_DEV_TC = 9,
  PS_DEV_TTY = 10,
  PS_DEV_SOUNDMATE = 11,
  PS_DEV_TVOUT = 12,
  PS_DEV_EARPHONE = 13,
  PS_DEV_GSENSOR = 14,
  PS_DEV_HALLIC = 15,
  PS_DEV_3POLE_PLUG = 16,
  PS_DEV_CAMERA_MODE_DIAL = 17,
  PS_DEV_OVP = 18,
};

// Kinds of PhsHfkGetStatus.
enum HfkStatusType : int { HFK_INUSE = 0, HFK_INHOOK = 1, EARPHONE_INUSE = 2 };

// Boot progress bits (phsBootStatus).
enum PhsBootStatus : UINT8 {
  PHS_BOOT_STATUS_NONE = 0,
  PHS_BOOT_STATUS_ALARM = 1,
  PHS_BOOT_STATUS_STARTUPANI = 2,
  PHS_BOOT_STATUS_LPM = 4,
  PHS_BOOT_STATUS_SIMCHECK = 8,
  PHS_BOOT_STATUS_NOSIM = 16,
  PHS_BOOT_STATUS_LOCK = 32,
  PHS_BOOT_STATUS_GREETING = 64,
  PHS_BOOT_STATUS_IDLE = 128,
};

// Names of the items for diagnostic tools: 70 rows ending with {NULL, 0}.
struct PhoneStatusStrIdType {
  const char* pszName;
  int id;
};
constexpr int PHS_STR_ID_TABLE_ROWS = 70;
extern const std::array<PhoneStatusStrIdType, PHS_STR_ID_TABLE_ROWS> PhoneStatusStrIdTable;

// ---- Notification codes (nType of the broadcast EV_NOTIFY) -------------------------------------
constexpr UINT16 EAR_MIC_INSERTED = 12, EAR_MIC_REMOVED = 13;
constexpr UINT16 HFK_INSERTED = 14, HFK_REMOVED = 15;
constexpr UINT16 TA_INSERTED = 16, TA_REMOVED = 17;
constexpr UINT16 USB_INSERTED = 18, USB_REMOVED = 19;
constexpr UINT16 BATTERY_LEVEL_CHANGED = 35, BATT_REMOVED = 45;
constexpr UINT16 TC_INSERTED = 48, TC_REMOVED = 49;
constexpr UINT16 EM_NOTIFY_SOUND_MATE_INSERTED = 61, EM_NOTIFY_SOUND_MATE_REMOVED = 62;
constexpr UINT16 EM_NOTIFY_NOSERVICE_ENTERED = 67;
constexpr UINT16 EM_NOTIFY_TA_ENABLED = 69, EM_NOTIFY_TA_DISABLED = 70;
constexpr UINT16 EM_NOTIFY_TTY_INSERTED = 76, EM_NOTIFY_TTY_REMOVED = 77;
constexpr UINT16 EM_NOTIFY_TVOUT_INSERTED = 132, EM_NOTIFY_TVOUT_REMOVED = 133;
constexpr UINT16 EM_NOTIFY_EARPHONE_INSERTED = 260, EM_NOTIFY_EARPHONE_REMOVED = 261;
constexpr UINT16 EM_NOTIFY_GSENSOR_CHANGED = 266;
constexpr UINT16 EM_NOTIFY_BATT_DISABLED = 323, EM_NOTIFY_BATT_ENABLED = 324;
constexpr UINT16 EM_NOTIFY_CAMERA_MODE_DIAL_CHANGED = 354;
constexpr UINT16 EM_NOTIFY_3POLE_PLUG_INSERTED = 355, EM_NOTIFY_3POLE_PLUG_REMOVED = 356;
constexpr UINT16 EM_NOTIFY_OVP = 358;

// ---- Component --------------------------------------------------------------------------------
struct EDevPhoneStatus {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  void (*SetStatus)(int item, int value);
  int (*GetStatus)(int item);
  BOOL (*GetDebugState)();
  void (*SetDebugState)(BOOL bState);
  void (*GetPhoneNumber)(char* szNumber);
  void (*SetPhoneNumber)(const char* szNumber);
  void (*SetIdleState)(BOOL bIsIdle);
  BOOL (*IsIdleState)();
  void (*SetSilentShutdown)(BOOL bSilent);
  BOOL (*IsSilentShutdown)();
  void (*SetNetAppStatus)(int appId, UINT8 status);
  void (*SetNetAppExStatus)(int appId, UINT8 statusEx);
  UINT8 (*GetNetAppStatus)(int appId);
  UINT8 (*GetNetAppExStatus)(int appId);
  void (*HfkReadStatus)();
  BOOL (*HfkGetStatus)(int kind);
  BOOL (*IsDevInserted)(int devType);
  void (*SetLoudSpeaker)(BOOL bOn);
  BOOL (*IsLoudSpeaker)();
  BOOL (*IsLowBattery)();
};
static_assert(sizeof(EDevPhoneStatus) == 23 * sizeof(void*), "EDevPhoneStatus has 23 slots");

struct TDevPhoneStatus {
  const EDevPhoneStatus* pVtblEDevPhoneStatus;
  ULONG sb;
  UINT32 refCount;
  PhoneStatus ps;
  HfkStatus hfkStatus;
  PhoneDevStatus psDev;
  BOOL bIsIdle;
  BOOL bIsSilentShutdown;
  BOOL bIsInitDev;
};

extern TDevPhoneStatus devPhs;
extern UINT8 phsBootStatus;

// DLL_CREATE: the store's start values (inserted-device state, the network
// applications cleared, irda 0, nitz 2, cdfs 0, no external storage, the
// board's battery level, the hands-free states) and the registration.
BOOL PhsDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __PhsAddRef();
UINT32 __PhsRelease();

// Items. Setting sends no event. Unknown, read-only or field-less items
// are "ASSERTION_NEVER_GET_HERE" reports and read 0.
void PhsSetStatus(int item, int value);
int PhsGetStatus(int item);
BOOL PhsGetDebugState();
void PhsSetDebugState(BOOL bState);
void PhsGetPhoneNumber(char* szNumber);
void PhsSetPhoneNumber(const char* szNumber);
void PhsSetIdleState(BOOL bIsIdle);
// TRUE while the phone shell's extended status is PSV_NET_APP_EX_IDLE_STATE.
BOOL PhsIsIdleState();
void PhsSetSilentShutdown(BOOL bSilent);
BOOL PhsIsSilentShutdown();
// Network applications 0 to 28 (PhsNetAppList).
void PhsSetNetAppStatus(int appId, UINT8 status);
void PhsSetNetAppExStatus(int appId, UINT8 statusEx);
UINT8 PhsGetNetAppStatus(int appId);
UINT8 PhsGetNetAppExStatus(int appId);
void PhsHfkReadStatus();
BOOL PhsHfkGetStatus(int kind);
BOOL PhsIsDevInserted(int devType);
void PhsSetLoudSpeaker(BOOL bOn);
BOOL PhsIsLoudSpeaker();
// FALSE above level 15; at or below, TRUE when not charging or at level 0.
BOOL PhsIsLowBattery();
void PhsSetBGMResumePopup(BOOL b);
BOOL PhsGetBGMResumePopup();
void PhsSetBootStatus(UINT8 bits);
void PhsResetBootStatus(UINT8 bits);
UINT8 PhsGetBootStatus();
// The IMEI text from the board; FALSE after an "ASSERTION_REQUIRE" report
// for a NULL buffer (at least 16 bytes).
BOOL PhsGetIMEI(char* szIMEI);
// Prints the main items and the network-application table under `debugCode`.
void _PhsPrintStatusInfo(UINT32 debugCode);

// ---- Indications (in the caller's task) -------------------------------------------------------
void OemPhsDevInsertInd(int devType);
void OemPhsDevRemoveInd(int devType);
void OemPhsDevChangeInd(int devType, int state);
void OemPhsBattLevelChangeInd(int battLevel);
void OemPhsNoServiceEntered();

// The key backlight that an accessory indication switches on belongs to the
// keypad device; the keypad installs its backlight switch here when it is
// created. Until then (no keypad in the image) nothing is switched.
typedef void (*PhsKeyBacklightFn)(BOOL bOn);
void _PhsSetKeyBacklight(PhsKeyBacklightFn fn);
