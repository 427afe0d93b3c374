// Public interface of the diagnostic manager: the component (mutex
// "DiagMgr", the per-kind command handlers, the reply channel), the text
// command channel on the first UART, checkpoint lines for the automatic test
// tool, the debug-information file "/Debug/debug.txt" with the crash report,
// the debug configuration file, the software watchdog with its task "WDOG"
// and the scenario log of the user's last input steps.
//
// The diagnostic channel's UART and USB clients belong to the device
// manager: they are reached through the port seam below (the device
// manager's UartOpen / UsbOpen / ... calls), and without it every client
// stays closed (-1), as on a board without the device. The information
// blocks of a crash report (registers, tasks, call stack, versions, event
// tables) come from the components that own them through the report seam;
// a block whose producer is absent is left empty. The resource tracker
// keeps the live resources of every event handler from the managers' trace
// records and prints what a destroyed handler still holds.
//
// Relies on the system base, the OS layer, the event manager (its watchdog
// words and seam), the boot manager (silent boot, reset with message box,
// checkpoint seam), the file manager, the NV items (debug level), the
// memory manager (statistics) and the board port's hardware watchdog.
#pragma once

#include "OsAL.h"
#include "SysBase.h"
#include "WmEvent.h"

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

// Command numbers the manager itself acts on (kind plus a small index).
constexpr int DIAG_DIAG_MID_ON = 0;
constexpr int DIAG_DIAG_MID_OFF = 1;
constexpr int DIAG_DEVICE_BATTERY = 103;
constexpr int DIAG_KEYPAD_KEY_PRESSED = 400;
constexpr int DIAG_KEYPAD_TOUCH_HALF_LONGPRESSED = 408;
constexpr int DIAG_PROTOCOL_NETWORK = 700;
constexpr int DIAG_PROTOCOL_MODEM = 701;
constexpr int DIAG_GSENSOR_ACCELEROMETER = 1301;

// Protocol-manager events the channel simulates (sent to every group's
// main handler): the protocol manager's PROTO_BEARER_STARTED, ..., under
// names of their own, so that this header and the protocol manager's go
// together in one file.
constexpr UINT16 DIAG_PROTO_BEARER_STARTED = 1026;
constexpr UINT16 DIAG_PROTO_BEARER_STOPPED = 1028;
constexpr UINT16 DIAG_PROTO_MODEM_SERVICE = 1034;

// The protocol manager's bearer event record as the channel sends it:
// `event` repeats the type, `param` carries the command's parameter.
struct DiagProtoEvent {
  WM_EVENT_HEADER;
  HObj hSocket;
  INT32 event;
  INT32 errorCode;
  UINT32 param;
  HObj hProtocol;
};
static_assert(sizeof(DiagProtoEvent) <= sizeof(WmEvent), "a protocol event fits the event record");

// Handler of one message kind: (command number, body tokens, token count).
typedef void (*DiagCallback)(int command, char** pszBody, int tokenCount);

// ---- Resource tracker: kinds and records ------------------------------------------------
enum DiagRsrcType : UINT8 {
  DIAG_RSRC_MEM = 0,
  DIAG_RSRC_FILE = 1,
  DIAG_RSRC_DIR = 2,
  DIAG_RSRC_DB = 3,
  DIAG_RSRC_REG = 4,
  DIAG_RSRC_ALARM = 5,
  DIAG_RSRC_TIMER = 6,
  DIAG_RSRC_WINDOW = 7,
  DIAG_RSRC_GC = 8,
  DIAG_RSRC_CALL = 9,
  DIAG_RSRC_PROTOCOL = 10,
  DIAG_RSRC_PROTOACCOUNT = 11,
  DIAG_RSRC_SOCKET = 12,
  DIAG_RSRC_AVCALLER = 13,
  DIAG_RSRC_AVPLAYER = 14,
  DIAG_RSRC_AVRECORDER = 15,
  DIAG_RSRC_H32XAPP = 16,
  DIAG_RSRC_H32XSESSION = 17,
  DIAG_RSRC_IMAGE = 18,
  DIAG_RSRC_BITMAP = 19,
  DIAG_RSRC_DIALOG = 20,
  DIAG_RSRC_MENU = 21,
  DIAG_RSRC_STRINGS = 22,
  DIAG_RSRC_SOUND = 23,
  DIAG_RSRC_SOUNDCB = 24,
  DIAG_RSRC_NOTIFYCB = 25,
  DIAG_RSRC_LED = 26,
  DIAG_RSRC_TYPE_MAX = 27,
};

constexpr int DIAG_RSRC_DATA_SIZE_MAX = 300;  // description of one live resource
constexpr int DIAG_RSRC_INFO_COUNT = 1;       // records in the pool (configured size)

// One live resource, on the list of its kind.
struct DiagRsrcInfo {
  DiagRsrcInfo* pNext;  // next record of the same kind
  BOOL bUsed;
  BOOL bMarked;                 // already printed by a marking dump
  HEventHandler hEventHandler;  // the creator
  DiagRsrcType type;
  int key;  // the handle or (low 32 bits of) the address
  char szData[DIAG_RSRC_DATA_SIZE_MAX];
};
typedef DiagRsrcInfo _DiagRsrcInfo;

// A manager's printer of one of its resources: (debug code, key). Stored for
// the managers; the tracker itself does not call it.
typedef void (*DiagRsrcPrinter)(UINT32 debugCode, int key);
// Handler of a resource kind's exhaustion: (kind, message).
typedef void (*DiagRsrcExceptionHandler)(DiagRsrcType kind, const char* szMessage);

struct EDiagMgr {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  void (*RegisterCallback)(DiagMessageKind kind, DiagCallback callback);
  ULONG (*Write)(DiagType type, char* pData, ULONG dataLen);
  BOOL (*DumpRsrcAllocByEventHandler)(HEventHandler hEventHandler, BOOL bMark);
  void (*SetRsrcPrinter)(DiagRsrcType kind, DiagRsrcPrinter printer);
  void (*SetRsrcExceptionHandler)(DiagRsrcType kind, DiagRsrcExceptionHandler handler);
};

struct TDiagMgr {
  EDiagMgr* pVtblEDiagMgr;
  ULONG sb;
  UINT32 refCount;
  HMutex hDiagMutex;
  DiagCallback diagCallback[DIAG_CALLBACK_COUNT];
  // Resource tracker: the record pool, one list per kind (newest first),
  // the managers' printers and the exhaustion handlers.
  DiagRsrcInfo rsrcInfo[DIAG_RSRC_INFO_COUNT];
  DiagRsrcInfo* pRsrcInfoHead[DIAG_RSRC_TYPE_MAX];
  DiagRsrcPrinter rsrcPrinter[DIAG_RSRC_TYPE_MAX];
  DiagRsrcExceptionHandler rsrcExceptionHandler[DIAG_RSRC_TYPE_MAX];
};
extern TDiagMgr diagMgr;

BOOL DiagDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __DiagAddRef();
UINT32 __DiagRelease();
void DiagRegisterCallback(DiagMessageKind kind, DiagCallback callback);
DiagCallback _DiagGetCallback(DiagMessageKind kind);
ULONG DiagWrite(DiagType type, char* pData, ULONG dataLen);
int _DiagSetSubDiagnose(int iComp);

// ---- Resource tracker -------------------------------------------------------------------
// Case bit of the tracker's debug lines under MID_DIAGMGR.
constexpr UINT32 DBG_DIAGMGR_TRACE = 0x0004;
// Bits of a trace code: module id (bits 0-9), operation number (bits 10-13).
constexpr UINT32 DIAG_TRACE_MID_MASK = 0x3FF;
constexpr int DIAG_TRACE_OP_SHIFT = 10;
constexpr UINT32 DIAG_TRACE_OP_MASK = 0xF;
#define DIAG_TRACE_CODE(mid, op) ((((UINT32)(op)&0xFu) << 10) | ((UINT32)(mid)&0x3FFu))
// Scratch buffers of the decoders (characters including the terminator).
constexpr int DIAG_RSRC_PATH_SIZE_MAX = 236;
constexpr int DIAG_RSRC_FILE_NAME_SIZE_MAX = 236;
constexpr int DIAG_RSRC_NAME_FIELD_MAX = 80;  // directory paths and table names

// One row of the kind table: the kind, the key that means "no resource"
// (what a failed creation returns) and the kind's name.
struct DiagRsrcTypeInfo {
  DiagRsrcType type;
  int keyInvalid;
  const char* szType;
};
extern const DiagRsrcTypeInfo rsrcType[DIAG_RSRC_TYPE_MAX];

// Decoder of one manager's trace records: (caller context, code, record).
typedef void (*DiagTraceDecoder)(SysTraceContext* pContext, UINT32 code, const char* szTrace);
struct DiagCallbackInfo {
  UINT32 mid;
  DiagTraceDecoder callback;
};
constexpr int DIAG_TRACE_CALLBACK_COUNT = 15;
extern const DiagCallbackInfo diagCallbackInfo[DIAG_TRACE_CALLBACK_COUNT];

// Clears the pool, the lists and the printers and gives every kind the
// default exhaustion handler (part of the manager's creation).
void __DiagInitRsrcTracker();
// The system trace callback: hands the record to the decoder of its module.
void __DiagTraceCallback(SysTraceContext* pContext, UINT32 code, const char* szTrace);
BOOL __DiagAddRsrcInfo(SysTraceContext* pContext, DiagRsrcType kind, int key, char* szData);
BOOL __DiagRemoveRsrcInfo(SysTraceContext* pContext, DiagRsrcType kind, int key);
// Exhaustion check of one creation record: TRUE when the record's key is
// the kind's invalid key (the exhaustion was reported), else FALSE.
BOOL __DiagCallExceptionHandler(SysTraceContext* pContext, DiagRsrcType kind, const char* szTrace);
// The default exhaustion handler: a fatal debug line and an assertion report.
void __DiagHandleRsrcException(DiagRsrcType kind, const char* szMessage);
BOOL DiagDumpRsrcAllocByEventHandler(HEventHandler hEventHandler, BOOL bMark);
void DiagSetRsrcPrinter(DiagRsrcType kind, DiagRsrcPrinter printer);
DiagRsrcPrinter _DiagGetRsrcPrinter(DiagRsrcType kind);
void DiagSetRsrcExceptionHandler(DiagRsrcType kind, DiagRsrcExceptionHandler handler);
void __DiagPrintRsrcInfo(UINT32 code, DiagRsrcType kind, int key, char* szData);
const char* __DiagGetRsrcType(int kind);
// Copies the part of szPath after its last '/' or backslash (the whole path when
// there is none) into szName, which holds DIAG_RSRC_FILE_NAME_SIZE_MAX
// characters; a longer name is cut.
void __DiagGetFileName(const char* szPath, char* szName);

// The decoders, one per manager (see diagCallbackInfo).
void __DiagTraceMemMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceFileMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceDbMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceRegMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceTimeMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceEventMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceWinCore(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceTAPI(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceProtoMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceSocket(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceAvMedia(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceH32X(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceImgCODEC(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceRsrcMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace);
void __DiagTraceAppMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace);

// ---- Port layer: the device manager's serial clients ------------------------------------
// The UART's and USB's device and packet numbers, under names of their own
// (as with the protocol events above).
constexpr int DIAG_UART_DEVICE_UART1 = 0;
constexpr int DIAG_UART_PACKET_DIAG = 4;
constexpr int DIAG_USB_PACKET_DIAG = 4;
constexpr int DIAG_USB_PACKET_USER = 5;
constexpr int DIAG_USB_PACKET_COMMCONNECTION = 8;

// Receiver of one packet. The data may be changed by the receiver; the
// device manager's buffer holds dataLen bytes.
typedef void (*DiagPacketReceiver)(char* pData, ULONG dataLen);

// The device manager's client calls (UartOpen, UartClose, UartWrite,
// UsbOpen, UsbClose, UsbWrite, OemUsbWrite), and the phone status's battery
// indication. Any slot may be NULL: an open then fails (-1), a write on
// such a client answers -1, and the battery indication is dropped.
struct DiagPortSeam {
  HObj (*uartOpen)(int device, int packetType, DiagPacketReceiver receiver);
  void (*uartClose)(HObj hClient);
  int (*uartWrite)(HObj hClient, const char* pData, UINT16 length);
  HObj (*usbOpen)(int packetType, DiagPacketReceiver receiver);
  void (*usbClose)(HObj hClient);
  int (*usbWrite)(HObj hClient, const char* pData, UINT32 length);
  int (*oemUsbWrite)(int packetType, const char* pData, UINT32 length);
  void (*phsBattLevelChangeInd)(int level);
};
// Installs the device manager's calls; takes effect at the next OemDiagInit.
void _DiagSetPortSeam(const DiagPortSeam* seam);

extern HObj hUartClient;
extern HObj hDiagUsbClient;
extern HObj hDummyUsbClient;
BOOL OemDiagInit(DiagPacketReceiver receiver);
BOOL OemDiagClose();
ULONG OemDiagWrite(char* pData, ULONG dataLen);
void _OemDiagUsbCallbackOverFIFO(char* pData, ULONG dataLen);
// Sends one checkpoint line (its NUL included in length) to the USB
// diagnostic client, then the 100-byte fill block to the user client.
int OemDiagCheckpointPrintString(const char* pLine, UINT32 length);

// ---- Text command channel ----------------------------------------------------------------
// Longest message the channel keeps; a longer one is cut to this length.
constexpr ULONG DIAG_MESSAGE_SIZE_MAX = 1024;
extern char* pszMsgBody[DIAG_MES_PARAMETER_MAX];
// The UART receiver: parses one message and executes it.
void __DiagParseMessage(char* pData, ULONG dataLen);
void __DiagExecuteCommand(int kind, int command, char** pszBody, int tokenCount);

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

// ---- Debug-information file and crash report -----------------------------------------------
#define DIAG_DEBUG_INFO_FILE_PATH "/Debug/debug.txt"
constexpr UINT32 DIAG_DEBUG_INFO_FILE_SIZE_MAX = 500 * 1024;  // the file never grows past this
constexpr UINT32 DIAG_DEBUG_INFO_SIZE_MAX = 100 * 1024;       // room a crash report needs

typedef void (*DiagWinDebugCallback)(UINT32 debugCode);
typedef void (*DiagSwitchDebugCallback)(UINT32 debugCode);

// Set by the main platform task once every component exists; until then
// nothing is written to the debug-information file.
extern BOOL gbSaveDebugInfoavailable;
extern HObj hDebugOutFile;  // -1 while closed
extern DiagWinDebugCallback winDebugCallback;
extern DiagSwitchDebugCallback switchDebugCallback;

// Producers of the crash report's information blocks, installed by the
// components that own the information (exception port, event printer).
// Each printer prints with the exception module's debug code (MID_EXCEPTION)
// so that its lines pass while the report runs. Any slot may be NULL: the
// block is then empty (its separator is still written).
struct DiagReportSeam {
  BOOL (*isSubCpuException)();  // the modem processor is in its exception state
  void (*printSubCpuDebugInfo)();
  void (*printCpuRegisters)();
  void (*printTasks)();
  void (*printCallStack)();
  void (*printHwVersions)();
  void (*printStorageInfo)();
  void (*printSwVersions)();
  void (*printLastProcessedEvents)();
  void (*printEventHandlers)();
  void (*printEHGroups)();
  void (*printLifetime)();  // absent: the time since boot
};
void _DiagSetReportSeam(const DiagReportSeam* seam);

void _DiagSaveDebugInfo(const char* pszTitleMsg);
void __DiagSaveDebugInfoCallback(const char* pszTitleMsg);
void __DiagFatalDebugCallback(const char* szFatalDebug);
void __DiagDebugPrintToFileCallback(const char* szDebug);
void _DiagSetWinPrintDebugInfoCallback(DiagWinDebugCallback cb);
void _DiagSetSwitchPrintDebugInfoCallback(DiagSwitchDebugCallback cb);
// Empties the debug-information file when fewer than
// DIAG_DEBUG_INFO_SIZE_MAX bytes of room are left in it.
void __DiagRestrcitDebugFileSize();
// TRUE when a task holds the file manager's mutex "FileMgr" or the flash
// translation's mutex "STL": the file system must not be written then.
BOOL __DiagIsFileSystemBusy();
BOOL __DiagIsMutexHeld(const char* szMutexName);

// ---- Debug configuration file ---------------------------------------------------------------
#define DIAG_CONFIG_FILE_DEFAULT "/Debug/NimbConfig.txt"
#define DIAG_CONFIG_VERSION "#V2.2"
constexpr UINT32 DIAG_CONFIG_BUFFER_SIZE = 8192;  // the file is read and written in one buffer
constexpr int DIAG_CONFIG_TOKEN_LEN_MAX = 255;
constexpr UINT32 DBG_DIAGMGR_CONFIG = 0x0002;
constexpr UINT32 DIAG_ERR_CONFIG_FILE = SET_ERROR(6) | MID_DIAGMGR;  // 0x6000B

BOOL _DiagReadConfigParams(char* szConfigFile);
BOOL _DiagWriteConfigParams(char* szConfigFile);
void _DiagPrintConfigParams(char* szConfigFile);

// ---- Scenario log ---------------------------------------------------------------------------
enum DiagScenarioLogType : UINT8 {
  DIAG_SCENARIO_KEY_PRESS = 0,
  DIAG_SCENARIO_KEY_LONGPRESS = 1,
  DIAG_SCENARIO_KEY_RELEASE = 2,
  DIAG_SCENARIO_ENTER_IDLE = 3,
  DIAG_SCENARIO_TOUCH_PRESS = 4,
  DIAG_SCENARIO_TOUCH_RELEASE = 5,
  DIAG_SCENARIO_MAX = 6,
};

constexpr int DIAG_SCENARIO_LOG_COUNT_MAX = 1000;  // steps kept in the ring
constexpr UINT32 DIAG_SCENARIO_RECORD_SIZE = 20;   // bytes of one step in the file
#define DIAG_SCENARIO_FILE_PATH "/Debug/scenario.bin"

// One step. pParam3 holds a pointer value and is pointer-sized here; in the
// file each step is the 20-byte little-endian record {tick u32, logType u16,
// zero u16, param1 u32, param2 u32, pParam3 u32}, the pointer value cut to
// its low 32 bits (the target's pointer width).
struct DiagScenarioLogInfo {
  UINT32 tick;
  UINT16 logType;
  UINT16 padding;
  UINT32 param1;
  UINT32 param2;
  ULONG pParam3;
};

extern DiagScenarioLogInfo gDiagScenarioLogQueue[DIAG_SCENARIO_LOG_COUNT_MAX];
extern int gDiagScenarioLogQueueIndex;
extern int gDiagScenarioLogCount;
extern BOOL gbDiagScenarioAutoTest;

void _DiagResetScenarioLog();
void _DiagRecordScenarioLog(UINT16 logType, UINT32 param1, UINT32 param2, UINT32* pParam3);
void _DiagSaveScenarioLogFile();
// Encodes one step as its 20-byte file record.
void __DiagEncodeScenarioStep(const DiagScenarioLogInfo* pStep, BYTE* pRecord);
// Playback: this handset's port has no player; each entry reports.
void _DiagStartPlayScenarioFile(char* szFileName);
void OemDiagStartPlayScenarioFile(char* szFileName);
void _DiagScenarioInitPlayTimerCallback(ULONG param);
void _DiagScenarioPlayTimerCallback(ULONG param);
