// Asynchronous file API of the file manager: long file operations (remove,
// move, copy, removal of a folder with its content, the DRM export, import
// and transfer, and the storage indications of the device ports) started in
// the caller's task and carried out one after the other by the task
// "FmAsyncTask"; the result comes back through a callback or as a notify
// event to the caller's event handler. A second task, "FmAsyncHigh", of
// higher priority, serves the remote-file packet FIFO and the write
// requests, so packets are served while a long copy runs.
//
// Holds the operation table (50 records), the command messages, the result
// and progress records, the completion event view, the hooks the
// synchronous copy and move use to report progress and see a stop request,
// and the registration of external loading tasks told of storage changes.
//
// Relies on: FileMgr.h (file API, error codes, FmAsyncOpType), the event
// manager (event handlers, WmSendEvent, the event record), the OS layer
// (tasks, message queues, mutex "FmAsync"), the remote-file packet handler.
#pragma once

#include <cstddef>

#include "EventMgr.h"
#include "FileMgr.h"
#include "WmEvent.h"

// ---- Tunables -----------------------------------------------------------------------------------
constexpr int _FM_ASYNC_OP_MAX = 50;          // records of the operation table
constexpr int FM_ASYNC_LOADING_TASK_MAX = 8;  // registered external loading tasks
constexpr int FM_ASYNC_COUNT_DEPTH_MAX = 10;  // recursion depth of the entry count
constexpr int FM_ASYNC_PATH_MAX = 256;        // source and destination buffers
constexpr int FM_ASYNC_NAME_LEN_MAX = 235;    // longest last component accepted
constexpr int NIMB_TASK_PRI_FMASYNC = 10036;
constexpr int NIMB_TASK_PRI_FMASYNC_HIGH = 10039;
constexpr ULONG FM_ASYNC_TASK_STACK_SIZE = 0x8000;
constexpr ULONG FM_ASYNC_HIGH_TASK_STACK_SIZE = 8192;
constexpr int FM_ASYNC_IOCTL_SETTLE_MS = 100;     // pause after queuing a storage indication
constexpr int FM_ASYNC_ALARM_BOOT_POLL_MS = 300;  // storage indication waits out alarm boot

// ---- Identifiers and magics
// -----------------------------------------------------------------------
typedef UINT32 FmAsyncOpID;
constexpr FmAsyncOpID FM_INVALID_ASYNC_OP_ID = 0;
constexpr FmAsyncOpID FM_ASYNC_OP_ID_FIRST = 2;
constexpr FmAsyncOpID FM_ASYNC_OP_ID_WRAP = 0xFFFF;  // the counter restarts at 2 here

constexpr UINT32 FM_ASYNC_MSG_MAGIC = 0xAABB1122u;
constexpr UINT32 FM_ASYNC_DB_LOADING_MSG_MAGIC = 0x5A6B7C8Du;
constexpr UINT32 FM_ASYNC_FIFO_MAGIC = 0xBBCC2233u;

// Device names of the storage indications.
#define FM_ASYNC_DEV_MMC "ASYNC_DEVICE_MMC"
#define FM_ASYNC_DEV_INTERNAL_UMS "ASYNC_DEVICE_INTERNAL_UMS"
#define FM_ASYNC_DEV_2ND_STORAGE "ASYNC_DEVICE_2ND_STORAGE"

// Notify kind of the completion event.
constexpr UINT16 EM_NOTIFY_ASYNC_FILE_OP_RESULT = 0x40;

// ---- Records
// -----------------------------------------------------------------------------------------
struct FmAsyncOpResult {
  FmAsyncOpID opId;
  BOOL returnValue;
  UINT32 uLastError;
};
typedef void (*FmNotifyCallback)(FmAsyncOpResult* pResult);

struct FmAsyncOpInfo {
  FmAsyncOpID opId;
  FmAsyncOpType opType;
  UINT32 uEstimatedRemainSeconds;
  UINT32 uProgressPercentage;
};

struct FmAsyncOp {
  FmAsyncOpType opType;
  FmAsyncOpID opId;
  UINT32 uStartTime;  // seconds of the time manager
  UINT32 uInitialSize;
  UINT32 uProgressSize;
  BOOL bActive;
  BOOL bUserStop;
  HEventHandler hCaller;
  FmNotifyCallback fCallback;
  char szSourcePath[FM_ASYNC_PATH_MAX];
  char szDestPath[FM_ASYNC_PATH_MAX];
};
extern FmAsyncOp gFmAsyncOp[_FM_ASYNC_OP_MAX];

// Command message to "FmAsyncTask" (40 bytes of one OS message).
struct FmAsyncCmdMsg {
  UINT32 cmdMagic;       // FM_ASYNC_MSG_MAGIC
  UINT8 opType;          // FmAsyncOpType
  UINT32 asyncOpHandle;  // record index
  UINT32 param;          // copy: bFailIfExists; DRM export: permission; storage indication: command
  UINT32 param2;
  UINT8 dummy[20];
};
static_assert(offsetof(FmAsyncCmdMsg, opType) == 4 && offsetof(FmAsyncCmdMsg, asyncOpHandle) == 8 &&
              offsetof(FmAsyncCmdMsg, param) == 12 && offsetof(FmAsyncCmdMsg, param2) == 16 &&
              offsetof(FmAsyncCmdMsg, dummy) == 20 && sizeof(FmAsyncCmdMsg) == 40);
static_assert(sizeof(FmAsyncCmdMsg) <= OS_MSG_SIZE);

enum FmAsyncMsgDBLoadingOpType : UINT8 {
  FM_ASYNC_DB_LOADING_MSG_OP_NONE = 0,
  FM_ASYNC_DB_LOADING_MSG_OP_INSERTED = 1,
  FM_ASYNC_DB_LOADING_MSG_OP_REMOVED = 2,
};
enum FmAsyncDevNum : UINT32 {
  FM_ASYNC_DEV_NUM_MMC = 0,
  FM_ASYNC_DEV_NUM_INTERNAL_UMS = 1,
  FM_ASYNC_DEV_NUM_MASS_STORAGE = 2,
};
// Notice to the registered external loading tasks after a storage change.
struct FmAsyncDBLoadingCmdMsg {
  UINT32 cmdMagic;  // FM_ASYNC_DB_LOADING_MSG_MAGIC
  UINT8 opType;     // FmAsyncMsgDBLoadingOpType
  UINT32 device;    // FmAsyncDevNum
  UINT8 dummy[28];
};
static_assert(offsetof(FmAsyncDBLoadingCmdMsg, opType) == 4 &&
              offsetof(FmAsyncDBLoadingCmdMsg, device) == 8 &&
              sizeof(FmAsyncDBLoadingCmdMsg) == 40);

// Packet message to "FmAsyncHigh". The packet address is pointer-sized on
// this host, so it sits 8-aligned after the reserved words.
struct FmAsyncFifoMsg {
  UINT32 cmdMagic;  // FM_ASYNC_FIFO_MAGIC
  UINT32 reserved[3];
  const void* pPacket;
  UINT32 uLength;  // low 16 bits used
};
static_assert(sizeof(FmAsyncFifoMsg) <= OS_MSG_SIZE);

// Completion event to the caller's event handler (one view of WmEvent).
struct WmAsyncFileOpNotifyEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  HWindow hSrcWindow;
  UINT16 nType;  // EM_NOTIFY_ASYNC_FILE_OP_RESULT
  UINT16 alignDummy;
  FmAsyncOpID opId;
  BOOL returnValue;
  UINT32 uLastError;
  BOOL bRecord;
  UINT8 dummy[4];
};
static_assert(sizeof(WmAsyncFileOpNotifyEvent) <= sizeof(WmEvent));

typedef BOOL (*DrmExportCallback)(const char* szSource, const char* szDest, UINT32 permission);
typedef BOOL (*DrmImportCallback)(const char* szSource, const char* szDest);
typedef BOOL (*Drm2TransferFileCallback)(const char* szSource, const char* szDest);

// ---- Starting operations: the new id, or -1 (last error says why)
// ---------------------------------
INT32 FmAsyncRemoveFile(const char* szPathName, FmNotifyCallback callback);
INT32 FmAsyncMoveFile(const char* szOldPathName, const char* szNewPathName,
                      FmNotifyCallback callback);
INT32 FmAsyncCopyFile(const char* szOrigFileName, const char* szNewFileName, BOOL bFailIfExists,
                      FmNotifyCallback callback);
INT32 FmAsyncRemoveDirEx(const char* szDirName, FmNotifyCallback callback);
INT32 DrmAsyncExportFile(const char* szOrigFileName, const char* szNewFileName, UINT32 permofFL,
                         FmNotifyCallback callback);
INT32 DrmAsyncImportFile(const char* szOrigFileName, const char* szNewFileName,
                         FmNotifyCallback callback);
INT32 DrmAsyncTransferFile(const char* szOrigFileName, const char* szNewFileName,
                           FmNotifyCallback callback);
// Storage indication of a device port; the id, or 0 when refused.
FmAsyncOpID FmAsyncIoctlInd(const char* psDeviceName, FmIoctlCommand dwCommand, void* pBuff);

// ---- Queries and control
// -----------------------------------------------------------------------------
BOOL FmAsyncGetOpInfo(FmAsyncOpID opId, FmAsyncOpInfo* pAsyncOpInfo);
BOOL FmAsyncStopOperation(FmAsyncOpID opId);
BOOL DrmExportRegisterCallback(DrmExportCallback callback);
BOOL DrmImportRegisterCallback(DrmImportCallback callback);
BOOL DrmTransferFileRegisterCallback(Drm2TransferFileCallback callback);
BOOL FmRegisterExtLoadingTaskHandle(HTask hTask);
BOOL FmUnRegisterExtLoadingTaskHandle(HTask hTask);
BOOL __FmLaunchAsyncTask();

// Board values of the two tasks.
int __FmGetAsyncTaskPriority();
ULONG __FmGetAsyncTaskStackSize();
int __FmGetAsyncHighTaskPriority();
ULONG __FmGetAsyncHighTaskStackSize();

// ---- Hooks of the synchronous copy and move
// --------------------------------------------------------- TRUE with the record index when an
// active operation of this type has this source and destination (an empty destination when `szDest`
// is NULL).
BOOL _FmFindAsyncHandle(FmAsyncOpType opType, const char* szSource, const char* szDest,
                        UINT32 param, UINT32* pHandle);
void _FmAsyncUpdateProgress(UINT32 uHandle, UINT32 uAmount);
BOOL _FmAsyncCheckUserStop(UINT32 uHandle);
void _DrmAsyncSetInitialSize(UINT32 uHandle, UINT32 uSize);

// Tells every registered external loading task of a storage change (run
// by "FmAsyncTask" after a storage indication).
void __FmAsyncSendMsgExtLoading(const char* psDeviceName, FmIoctlCommand command);

// Write request served by "FmAsyncHigh": writes the buffer to the file in
// that task and answers the caller; the result of the write.
BOOL __FmAsyncWriteFile(HFile hFile, const void* pBuffer, UINT32 uLength);

// Queues one remote-file packet to "FmAsyncHigh", which hands it to the
// packet handler (FmPacket.h); the packet must stay untouched until it has
// been served. FALSE when the task is not there or its queue refuses the
// message.
BOOL __FmAsyncPostFifoPacket(const void* pPacket, UINT32 uLength);

// Task handles (-1 until created), for diagnostics and tests.
extern HTask ghAsyncFsTask;
extern HTask ghAsyncHighFsTask;
