// Public interface of the diagnostic manager, as far as this image builds
// it: the component (mutex "DiagMgr", the per-kind command handlers, the
// reply channel), checkpoint lines for the automatic test tool, and the
// software watchdog with its task "WDOG".
//
// The diagnostic channel's UART and USB clients belong to the device
// manager, which is not built yet: replies and checkpoint lines go through
// the port seam below, and without it nothing is sent (0 or -1, as when a
// client is not open). The crash-report file, the configuration file, the
// scenario log and the resource tracker are not part of this image.
//
// Relies on the system base, the OS layer, the event manager (its watchdog
// words and seam) and the boot manager (silent boot, reset with message box,
// checkpoint seam), and on the host board's hardware watchdog.
#pragma once

#include "OsAL.h"
#include "SysBase.h"

// ---- Component --------------------------------------------------------------------------
enum DiagMessageKind : UINT16 {
  DIAG_KIND_DIAG = 0,
  DIAG_KIND_DEVICE = 100,
  DIAG_KIND_FILE = 200,
  DIAG_KIND_SIMATK = 300,
  DIAG_KIND_KEYPAD = 400,
  DIAG_KIND_TAPI = 500,
  DIAG_KIND_MMS = 600,
  DIAG_KIND_PROTOCOL = 700,
  DIAG_KIND_H32X = 800,
  DIAG_KIND_IMS = 900,
  DIAG_KIND_WLAN = 1000,
  DIAG_KIND_BLUETOOTH = 1100,
  DIAG_KIND_LPC = 1200,
  DIAG_KIND_GSENSOR = 1300,
  DIAG_KIND_MAX = 1400,
};
constexpr int DIAG_KIND_LEAP = 100;
constexpr int DIAG_MES_PARAMETER_MAX = 22;
constexpr int DIAG_CALLBACK_COUNT = DIAG_KIND_MAX / DIAG_KIND_LEAP;  // 14

enum DiagType { DIAG_PKT_NONE = 0, DIAG_PKT_USER = 15 };

typedef void (*DiagCallback)(int command, char** pszBody, int tokenCount);

struct EDiagMgr {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  void (*RegisterCallback)(DiagMessageKind kind, DiagCallback callback);
  ULONG (*Write)(DiagType type, char* pData, ULONG dataLen);
  void* DumpRsrcAllocByEventHandler;  // resource tracker, not built: NULL
  void* SetRsrcPrinter;
  void* SetRsrcExceptionHandler;
};

struct TDiagMgr {
  EDiagMgr* pVtblEDiagMgr;
  ULONG sb;
  UINT32 refCount;
  HMutex hDiagMutex;
  DiagCallback diagCallback[DIAG_CALLBACK_COUNT];
};
extern TDiagMgr diagMgr;

BOOL DiagDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __DiagAddRef();
UINT32 __DiagRelease();
void DiagRegisterCallback(DiagMessageKind kind, DiagCallback callback);
DiagCallback _DiagGetCallback(DiagMessageKind kind);
ULONG DiagWrite(DiagType type, char* pData, ULONG dataLen);

// The diagnostic channel's clients (device manager). Each slot may be NULL,
// which reads as "client not open".
struct DiagPortSeam {
  ULONG (*uartWrite)(const char* pData, UINT16 len);             // UART 1, diagnostic packets
  int (*usbWriteDiag)(const char* pData, UINT32 len);            // USB_PACKET_DIAG
  int (*usbWriteUser)(const char* pData, UINT32 len);            // USB_PACKET_USER
  int (*usbWriteCommConnection)(const char* pData, UINT32 len);  // USB_PACKET_COMMCONNECTION
};
void _DiagSetPortSeam(const DiagPortSeam* seam);

// ---- Checkpoint lines -----------------------------------------------------------------------
constexpr int DIAG_CHKPT_CODE_SIZE_MAX = 1100;
constexpr int DIAG_CHKPT_HDER_SIZE_MAX = 13;
constexpr int DIAG_CHKPT_TEXT_SIZE_MAX = DIAG_CHKPT_CODE_SIZE_MAX - DIAG_CHKPT_HDER_SIZE_MAX;
constexpr int DIAG_CHECKPOINT_MODULE_COUNT = 15;

struct DigCheckpointInfo {
  UINT32 mid;
  BOOL bEnabled;
};
extern DigCheckpointInfo gDiagCheckpointInfo[DIAG_CHECKPOINT_MODULE_COUNT];
extern DigCheckpointInfo gDiagCheckpointExInfo[DIAG_CHECKPOINT_MODULE_COUNT];
extern BOOL bDiagCheckpointing;

int DiagCheckpointPrintf(UINT32 mid, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);
int DiagCheckpointExPrintf(UINT32 mid, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);
void _DiagSetCheckpointPrintfStatus(BOOL bEnable);
void DiagEnableCheckpoint();
void DiagDisableCheckpoint();
void DiagSetCheckpointStatus(UINT32 mid, BOOL bEnabled);
void DiagSetCheckpointExStatus(UINT32 mid, BOOL bEnabled);
BOOL DiagGetCheckpointStatus(UINT32 mid);
BOOL DiagGetCheckpointExStatus(UINT32 mid);

// ---- Software watchdog ------------------------------------------------------------------------
constexpr int DIAG_WATCHDOG_TASK_NUM_MAX = 5;
constexpr int DIAG_WATCHDOG_CHK_INTERVAL = 3000;
constexpr int DIAG_WATCHDOG_TIME_MILLISECOND_CONVERSION = 1000;
constexpr int DIAG_WATCHDOG_PREVENTER_FILEPATH_LEN = 160;
constexpr int ORVEL_TASK_WATCHDOG_TIMEOUT_CNT = 10;
constexpr int NIMB_TASK_PRI_DOG = 10062;
constexpr DID DID_WATCHDOG_START = 4;
constexpr UINT32 DIAG_ERR_ALREADY_REGISTERED = SET_ERROR(7) | MID_DIAGMGR;  // 0x7000B
constexpr UINT32 DIAG_ERR_SLOTS_FULL = SET_ERROR(8) | MID_DIAGMGR;          // 0x8000B
constexpr UINT32 DIAG_ERR_NOT_FOUND = SET_ERROR(9) | MID_DIAGMGR;           // 0x9000B

struct DiagMonTask {
  HTask hTask;  // INVALID_HOBJ: free slot
  BOOL bMonitoring;
  // The watched task's progress counter. On the target this is the 32-bit
  // word the parameter's unsigned long points at; here it is typed as such.
  const volatile UINT32* pMonitor;
  const volatile BOOL* pbSkip;
  int initTimeoutCnt;
  int timeoutCnt;
  UINT32 prevMonitorVal;
};
extern DiagMonTask diagMonTasks[DIAG_WATCHDOG_TASK_NUM_MAX];
extern BOOL bGlobalMonitoring;
extern HTask hWatchdogTask;
extern char gszPreventerFilePath[DIAG_WATCHDOG_PREVENTER_FILEPATH_LEN];
extern int gnPreventerLineNum;

void __DiagInitWatchdog();
void _DiagRegisterWatchdogTask(HTask hWatchdog);
BOOL _DiagRegisterTaskToWatchdog(HTask hTask, UINT32* pMonitor, BOOL* pbSkip, int timeoutCnt,
                                 BOOL bStart);
BOOL _DiagUnregisterTaskFromWatchdog(HTask hTask);
BOOL _DiagPauseWatchdogEx(const char* szFileName, int nLine);
#define DiagPauseWatchdog() _DiagPauseWatchdogEx(__FILE__, __LINE__)
void DiagResumeWatchdog();
BOOL DiagPauseWatchdogPerTask(HTask hTask, BOOL* pbPrevState);
BOOL DiagResumeWatchdogPerTask(HTask hTask);
void DiagKickWatchdog();
void DiagSetWatchdogTimeout(int seconds);
HTask DiagGetMalfunctioningTask();
void DiagShowSWWatchDogStatus();
// Entry of the task "WDOG" (the OS layer's task entry shape); never returns.
void _DiagWatchdogMain(DWORD param);
// One pass of the check loop over the five slots (what _DiagWatchdogMain
// does after each sleep), with its pause-print counter.
void _DiagWatchdogCheckOnce(int* pPrintSkip);
void OemDiagKickWatchdog();
