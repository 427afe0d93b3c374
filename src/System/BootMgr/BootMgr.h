// Public interface of the boot manager: the component that starts the first
// application, decides once a second whether the display stays bright, dims
// or sleeps (power-save holds, full-brightness periods, call states), filters
// input while the phone powers off, and carries out shutdown, reset, cold
// resets and the power-off record.
//
// The boot manager sits above the event manager, the OS layer, the NV
// items and the module catalogue. What it asks of components above it (the
// device manager's display, keys, touch and phone status; the application
// manager's incoming-call screen; the file manager for the power-off
// record; the media service and the power-on animation; the diagnostic
// manager's checkpoint lines) goes through the seams at the end of this
// header, which those components (or the start-up, for the paged services)
// fill when they are created. An absent seam answers as the comment says,
// never with an invented success. The chip kit's power calls go to the host
// board.
#pragma once

#include "DllModuleIds.h"
#include "EventMgr.h"
#include "NvItemIds.h"
#include "OsAL.h"
#include "SysBase.h"

// ---- Enumerations ------------------------------------------------------------------------
enum BmCPUType { BM_CPU_MODEM1 = 0, BM_CPU_MODEM2 = 1, BM_CPU_APP = 2, BM_CPU_MAX = 3 };

enum BmPowerSaveState : UINT8 {
  BM_POWER_SAVE_NORMAL = 0,
  BM_POWER_SAVE_LOW_BATTERY = 1,
  BM_POWER_SAVE_CALL_ALERT = 2,
  BM_POWER_SAVE_CALL_CONNECT = 3,
  BM_POWER_SAVE_CALL_PROGRESS = 4,
  BM_POWER_SAVE_CALL_TRY = 5,
};

#define BM_PSM_LIST(X)        \
  X(BM_PSM_VOICECALL)         \
  X(BM_PSM_VIDEOCALL)         \
  X(BM_PSM_SMS)               \
  X(BM_PSM_EMS)               \
  X(BM_PSM_MMS)               \
  X(BM_PSM_EMAIL)             \
  X(BM_PSM_BROWSER)           \
  X(BM_PSM_MEDIAPLAYER)       \
  X(BM_PSM_VOICEMEMO)         \
  X(BM_PSM_MEDIAEXPLORER)     \
  X(BM_PSM_SMILPLAYER)        \
  X(BM_PSM_SS)                \
  X(BM_PSM_KJAVA)             \
  X(BM_PSM_AVMS)              \
  X(BM_PSM_AGENT)             \
  X(BM_PSM_CONTACT)           \
  X(BM_PSM_ORGANIZER)         \
  X(BM_PSM_APPEXPLORER)       \
  X(BM_PSM_CAMERA)            \
  X(BM_PSM_SYSTEM)            \
  X(BM_PSM_PCSYNC)            \
  X(BM_PSM_VOICECOMMAND)      \
  X(BM_PSM_BT)                \
  X(BM_PSM_AUDIOPLAY)         \
  X(BM_PSM_MOBILETV)          \
  X(BM_PSM_LIVECAST)          \
  X(BM_PSM_RDJ)               \
  X(BM_PSM_IM)                \
  X(BM_PSM_TIMERAPP)          \
  X(BM_PSM_IMAGEVIEWER)       \
  X(BM_PSM_KJAVA_NON_DIM)     \
  X(BM_PSM_EXT_STOPWATCH)     \
  X(BM_PSM_FILEVIEWER)        \
  X(BM_PSM_BACKGROUND_TASK)   \
  X(BM_PSM_MUSICRA)           \
  X(BM_PSM_IMAGEEDITOR)       \
  X(BM_PSM_ADMIN)             \
  X(BM_PSM_VOICECALL_NON_DIM) \
  X(BM_PSM_GAME)              \
  X(BM_PSM_LIVEPIX)           \
  X(BM_PSM_MYBLOG)            \
  X(BM_PSM_FIFO)              \
  X(BM_PSM_ACTIVESYNC)        \
  X(BM_PSM_SNS)
#define BM_PSM_ENUMERATOR_(name) name,
enum BmPowerSaveMode { BM_PSM_LIST(BM_PSM_ENUMERATOR_) BM_PSM_MAX };
#undef BM_PSM_ENUMERATOR_
static_assert(BM_PSM_CAMERA == 18 && BM_PSM_SNS == 43 && BM_PSM_MAX == 44);

enum BmAllowModemSleep : UINT32 {
  BM_AMS_BOOT = 1,
  BM_AMS_LCD = 2,
  BM_AMS_SIM = 4,
  BM_AMS_PSM = 8,
  BM_AMS_AVMS = 16,
  BM_AMS_EXTMEM = 32,
  BM_AMS_MTP = 64,
  BM_AMS_VIBRATOR = 128,
  BM_AMS_BGM = 256,
  BM_AMS_FIFO = 512,
  BM_AMS_SLIDE = 1024,
};

enum BmCommandID {
  BM_COMMAND_SHUTDOWN = 0,
  BM_COMMAND_RESET = 1,
  BM_COMMAND_LCD_ON = 2,
  BM_COMMAND_LCD_DIM = 3,
  BM_COMMAND_LCD_OFF = 4,
};
typedef BmCommandID BmCmdType;

enum BmColdResetType {
  BM_COLD_RESET_NORMAL_MC = 0,
  BM_COLD_RESET_NORMAL_MODEM = 1,
  BM_COLD_RESET_ERROR_MC = 2,
  BM_COLD_RESET_ERROR_MODEM = 3,
};

// ---- Constants ---------------------------------------------------------------------------
constexpr ULONG BM_POWER_WATCHDOG_TICK_PERIOD = 1000;  // ms between two power-save ticks
constexpr ULONG BM_SHUTDOWN_CHECK_PERIOD = 500;        // ms between two shutdown checks
constexpr int BM_FIRST_PERIOD_MIN = 15;                // shortest first full-brightness period (s)
constexpr int BM_DIM_BRIGHTNESS = 30;                  // percent while dimmed
constexpr UINT32 BM_RESET_CHECK_MAGIC = 0x12345678;
constexpr int POWER_OFF_INFO_SIZE = 768;
constexpr UINT32 POWER_OFF_INFO_FILE_MAXLEN = 33 * 1024;
constexpr const char* POWER_OFF_INFO_FILE = "/Debug/PowerOffInfo.txt";
constexpr const char* PMU_BUFFER_FILE = "/Debug/PMUBuffer.bin";

// Notify types of the boot manager.
constexpr UINT16 EM_NOTIFY_SHUTDOWN = 5;
constexpr UINT16 EM_NOTIFY_GO_ASLEEP = 11;
constexpr UINT16 EM_NOTIFY_AWAKE = 26;
constexpr UINT16 EM_NOTIFY_VERIFY_POWER_SAVE = 31;
constexpr UINT16 EM_NOTIFY_PRE_SHUTDOWN = 44;
constexpr UINT16 EM_NOTIFY_VIB_STOP = 57;

// NV items read by the boot manager.
constexpr int BM_NV_LCD_CONTRAST = NV_SI_LCD_CONTRAST;
constexpr int BM_NV_PHONE_SLEEP = NV_SI_PHONE_SLEEP;
constexpr int BM_NV_PHONE_DIM = NV_SI_PHONE_DIM;
constexpr int BM_NV_CONTINUE_OPERATION = NV_SI_CONTINUE_OPERATION;
constexpr int BM_NV_SLIENT_BOOT = NV_SI_SLIENT_BOOT;

// The first applications (the phone shell, the organizer after a power-on
// alarm, the factory agent) are modules of the catalogue (DllModuleIds.h).

// ---- Records -----------------------------------------------------------------------------
struct BmPowerSaveInfo {
  BOOL bSleepMode;
  BmPowerSaveState psState;
  UINT32 sleepTimeout;
  UINT32 tickTimeout;
  UINT32 backlightTimeout;
  UINT32 dimmingTimeout;
  UINT8 signalBit[BM_PSM_MAX];
  const char* pstrLine[BM_PSM_MAX];
  INT32 iLineNum[BM_PSM_MAX];
  int dimStep;
};

// The boot parameters of the platform entry points (the heap description);
// defined by the start-up, passed through the boot manager unread.
struct BmBootParams;
// Called by BmBoot before anything else when not NULL.
typedef void (*BmStartupCallback)();

struct EBootMgr {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  BOOL (*Boot)(const char* szConfigFile, BmBootParams* pParams, BmStartupCallback pfCallback);
  void (*Shutdown)();
  void (*Reset)();
  void (*SetPowerSaveMode)(int iCPU, int mode, BOOL bOn, const char* file, int line);
  void (*SetPowerSaveTimeout)(int iCPU, int seconds, const char* file, int line);
  void (*SetPowerSaveState)(int iCPU, BmPowerSaveState state);
  void* IsAlwaysOff;  // left empty
  BmPowerSaveState (*GetPowerSaveState)(int iCPU);
  BOOL (*RestartPowerSaveTimer)(int iCPU);
  BOOL (*IsAwake)(int iCPU);
  BOOL (*SetAwake)(int iCPU, BOOL bLcdOn);
  void (*SetSilentBoot)(BOOL b);
  BOOL (*GetSilentBoot)();
};

struct TBootMgr {
  EBootMgr* pVtblEBootMgr;
  ULONG sb;
  UINT32 refCount;
  BmPowerSaveInfo powerSaveInfo[BM_CPU_MAX];
  HMutex hMutex;
  HTimer hBootTimer;
  HEventHandler hBootEventHandler;
  BOOL bBmLcdOn;
  BOOL bCallDimOn;
  BmCmdType wakeupStatus;
};

extern TBootMgr bootMgr;
extern BOOL gPowerOff;  // TRUE once the component shutdown has begun
extern UINT32 gBmAllowModemSleep;

// ---- Component and requests ----------------------------------------------------------------
BOOL BmDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __BmAddRef();
UINT32 __BmRelease();
// Starts the platform: prints "BmBoot: Initializing Orvel...", calls the
// start-up callback when given, keeps the configuration path (at most 255
// characters) and returns the porting layer's boot (_BmSetOemBoot), which
// creates the platform tasks. Without a porting layer: FALSE with last
// error BM_ERR_NOT_SUPPORTED.
BOOL BmBoot(const char* szConfigFile, BmBootParams* pParams, BmStartupCallback pfCallback);
constexpr UINT32 BM_ERR_NOT_SUPPORTED = SET_ERROR(1) | MID_BOOTMGR;
constexpr int BM_CONFIG_PATH_LEN = 256;
// The boot-manager configuration path kept by BmBoot ("/Debug/NimbConfig.txt"
// until a boot sets another).
const char* _BmGetConfigFile();
// The porting layer's boot (OemBmBoot of the start-up).
typedef BOOL (*BmOemBootFn)(const char* szConfigFile, BmBootParams* pParams);
void _BmSetOemBoot(BmOemBootFn fn);

// Boot log: the lines of start-up and shutdown that say what was created
// and deleted. Each goes to the debug print with the given code and, when a
// hook is installed (the host program's log), to the hook as well, whatever
// the debug level. The hook gets the line without its line feed.
typedef void (*BmBootLogFn)(const char* line);
void _BmSetBootLogHook(BmBootLogFn fn);
void _BmBootLog(UINT32 code, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);

void BmSetPowerSaveModeEx(int iCPU, int mode, BOOL bOn, const char* file, int line);
#define BmSetPowerSaveMode(iCPU, mode, bOn) \
  BmSetPowerSaveModeEx((iCPU), (mode), (bOn), __FILE__, __LINE__)
void BmSetPowerSaveTimeoutEx(int iCPU, int seconds, const char* file, int line);
#define BmSetPowerSaveTimeout(iCPU, seconds) \
  BmSetPowerSaveTimeoutEx((iCPU), (seconds), __FILE__, __LINE__)
BOOL BmRestartPowerSaveTimer(int iCPU);
void BmSetPowerSaveState(int iCPU, BmPowerSaveState state);
BmPowerSaveState BmGetPowerSaveState(int iCPU);
BOOL BmIsAwake(int iCPU);
BOOL BmSetAwake(int iCPU, BOOL bLcdOn);
BOOL BmSetAwakeEx(int iCPU, BmCmdType cmd);
void BmSetDim(int iCPU);
void OemBmSetSleep();
BOOL BmIsIncomingCallPopupState();
void BmSetSilentBoot(BOOL b);
BOOL BmGetSilentBoot();
BOOL BmSetLowPowerMode(BOOL b);
BOOL BmGetLowPowerMode();
BOOL BmSetFactoryProductionMode(BOOL b);
BOOL BmGetFactoryProductionMode();
BOOL BmGetBootMode();
void _BmSetBootMode(BOOL bAlarmStart);  // set by the early start-up
BmCmdType BmGetWakeupStatus();
void BmSetWakeupStatus(BmCmdType cmd);
void BmLcdOn();
void BmLcdOff();
BOOL BmIsAwakeCoProc();
BOOL BmSetAwakeCoProc();
BOOL BmSleepCoProc();
BOOL OemDevCpuRegisterForCpuResource();
BOOL OemDevCpuDeregisterForCpuResource();
void BmSetAlarmApp(BOOL b);
BOOL BmGetAlarmApp();
void BmSetFirstFlipOperation(BOOL b);
BOOL BmGetFirstFlipOperation();
void OemBmSetTKTransmit(int value);
BOOL OemBmGetTKTransmit();
// Baseband deep-sleep requesters: bAllow FALSE sets the bit (forbids sleep).
// With the baseband's deep-sleep vote installed the request goes to it, which
// keeps the same word and also switches the chip's deep sleep; without it
// (before the start-up installs it) only the word changes.
void OemBmSetAllowModemSleep(UINT32 bit, BOOL bAllow);
typedef void (*BmModemSleepVoteFn)(BOOL bAllow, UINT32 requester);
void _BmSetModemSleepVote(BmModemSleepVoteFn fn);

BOOL _BmIsPowerOffState();
void _BmSetPowerOffState();

// The tick and the pieces it is built from (exposed for the component's own
// files and for tests that drive a single tick).
void __BmWatchdogTimerCallback(HTimer hTimer, ULONG param);
void _BmSleep(int iCPU);
void OemBmSleep(int iCPU);
void OemBmWakeUp(int iCPU);
void OemBmSetAwakeInd(int iCPU, BmCmdType cmd);
BOOL _BmFilterEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
const char* _BmGetPsmName(int mode);
const char* _BmGetAmsName(UINT32 bit);
BOOL _BmIsNonDimMode(int mode);

// ---- Shutdown, reset, power-off record ----------------------------------------------------
void BmShutdown();
void BmReset();
void _BmTerminate();
void _BmResetInternal();
[[noreturn]] void OemBmShutdown(const char* szConfigFile, BOOL bPowerOff);
[[noreturn]] void BmDirectShutDown();
[[noreturn]] void OemBmDirectShutDown(ULONG callerAddr);
[[noreturn]] void BmColdReset(BmColdResetType kind);
[[noreturn]] void OemBmColdReset(BmColdResetType kind);
[[noreturn]] void OemBmReset();
[[noreturn]] void OemBmResetWithMsgBox(int arg);
[[noreturn]] void BmTimeWaitedReset();
[[noreturn]] void OemBmTimeWaitedReset();
void OemBmPreShutdown();
void _OemWritePowerOffInfo(ULONG callerAddr);
void __BootTimerCallback(HTimer hTimer, ULONG param);
// Shutdown checks left (1 at start): extra 500 ms waits for other groups.
int _BmGetShutdownCheckCount();

// Hooks of the porting layer that do nothing.
int OemBmShowResetMsgBox(int arg);
int OemBmFfsPatch(int arg);  // returns its argument
void OemLogSetMTT(int v);
void OemLogSet(int v);
void OemLogSetPcToolChannel(int v);
void OemBacklightTestMode(int v);
void set_usb_comm_connect_mode(int v);
void TCCT_Reset_ClkValue();
void TCCT_Start_Profiling();
void TCCT_Stop_Profiling();
void disp_set_backlight(int v);
void qm_keypad_backlight_ctrl(int v);
int OemBmResetExtMemory();
void _OemBmEarlyResetSetting();

// ---- Seams --------------------------------------------------------------------------------
// The device manager's display, keys, touch, slide and phone status. Slots
// may be NULL. Absent answers: no flip (open), keypad unlocked, no key held,
// touch not touched, battery fine, slide closed, no boot bits, battery level
// 100; the display actions are recorded in the boot manager's own view of
// the panel (_BmGetPanelView) and go nowhere else.
struct BmDevSeam {
  BOOL (*flipIsOpened)();
  BOOL (*keyGetLockStatus)();
  BOOL (*keyGetHoldKeyLockStatus)();
  BOOL (*keyIsOn)();
  BOOL (*touchIsOn)();
  BOOL (*isLowBattery)();
  BOOL (*slideIsUp)();
  void (*slideUpInd)();
  int (*getBattLevel)();  // PS_BATTLEVEL
  UINT32 (*getBootStatus)();
  BOOL (*keyGetHoldKeyAwakened)();
  void (*keySetHoldKeyAwakened)(BOOL b);
  BOOL (*lcdGetStatus)(int kind);
  void (*lcdSetStatus)(int kind, BOOL bOn);
  void (*lcdSetBrightness)(int kind, int percent, const char* file, int line);
  void (*keySetBacklight)(BOOL bOn);
  void (*displaySleep)();  // touch lock and sleep, main display sleep
  void (*displayWake)();   // touch unlock and wake, main display wake
  void (*displayOff)();    // backlight 0, main and cover display off
  void (*vibratorStop)();
  BOOL (*keyDelete)();  // KeyDispatch(DLL_DELETE)
  // Key history of the keypad driver for the power-off record: fills up to
  // 20 (driver action, OEM action) pairs and the current index.
  void (*getKeyHistory)(int driveAct[20], int oemAct[20], int* pIndex);
  void (*clearScreens)(UINT16 colour);  // main and cover display, factory mode
  void (*sendBootComplete)();
};
void _BmSetDevSeam(const BmDevSeam* seam);

// The application manager's incoming-call screen (a demand-paged service
// above the device manager; the start-up installs it). Absent: no such
// screen is up.
void _BmSetIncomingCallScreenSeam(BOOL (*isIncomingCallPopup)());

// The boot manager's view of the panel: what it last asked of the display.
struct BmPanelView {
  BOOL mainOn;
  int brightness;  // percent
  BOOL keyBacklight;
  BOOL asleep;
};
BmPanelView _BmGetPanelView();

// Media service, audio and animation. Absent: nothing to clean up, no
// melody playing, no animation task.
struct BmMediaSeam {
  void (*cleanupPlayer)();
  void (*cleanupRecorder)();
  void (*resumeAnimationTask)();
  BOOL (*isPowerOffMelodyPlaying)();
};
void _BmSetMediaSeam(const BmMediaSeam* seam);

// The file manager for the power-off record. Absent: no record is written.
constexpr UINT32 BM_FILE_APPEND = 1;    // open an existing file at its end
constexpr UINT32 BM_FILE_TRUNCATE = 2;  // open an existing file emptied
constexpr UINT32 BM_FILE_CREATE = 3;    // create a new file
struct BmFileSeam {
  // TRUE when the file exists; *pSize its size.
  BOOL (*getSize)(const char* path, UINT32* pSize);
  int (*open)(const char* path, UINT32 mode);  // handle, -1 on failure
  int (*write)(int handle, const void* data, UINT32 size);
  BOOL (*close)(int handle);
};
void _BmSetFileSeam(const BmFileSeam* seam);

// Checkpoint lines of the diagnostic manager (installed by it).
typedef void (*BmCheckpointFn)(UINT32 mid, const char* text);
void _BmSetCheckpointSeam(BmCheckpointFn fn);

// One row of the component deletion order of the power-off path.
struct BmDeleteStep {
  const char* printedName;
  const char* reportText;  // NULL: a FALSE result is not reported
  SysDispatchFn dispatch;  // NULL: a step without a component (the animation wait)
  int sleepAfterMs;
  int terminatedModule;  // module marked SYS_MODULE_STATUS_TERMINATED afterwards, -1 none
};
// The deletion order in force: the one the start-up installs (it creates
// the components, most of them above the boot manager), else the boot
// manager's own rows (the components it sits on).
const BmDeleteStep* _BmGetDeleteOrder(int* pCount);
// Installs the deletion order (NULL: the boot manager's own rows again).
void _BmSetDeleteOrder(const BmDeleteStep* pSteps, int count);

// Start of the early start-up's end (for the power-off record's life time).
void _BmSetBootingStartTime(UINT32 secondsSince1900);
