// Public interface of the OS layer (component TOsAL, class CID_OSAL, module
// MID_OSAL): platform tasks, message queues and signals, semaphores,
// recursive mutexes, the global critical section, memory partitions, hard,
// soft and bound timers, and the per-task caller-module stack.
//
// Every object lives in a fixed table of the one static TOsAL record; a handle
// is a slot number (-1 for failure). Results are TRUE/FALSE or a handle, the
// reason of a failure goes to the caller's last error (SysSetLastError) as
// one of the OSAL_ERR_ codes below. Nothing here allocates from the platform
// heap. The layer runs over the host kernel (kernel/Kernel.h); a platform
// priority p maps to kernel priority 10100 - p.
//
// Waits on messages, signals and semaphores and OsSleep take kernel ticks of
// 1/1024 s; timer time-outs are milliseconds, converted x 1024 / 1000.
#pragma once

// The standard headers this header has always brought along (with the
// kernel's header it once included); code over the layer relies on them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SysBase.h"
#include "SysTypes.h"

// The kernel objects behind the table entries. Only their names are needed
// here: the OS layer's sources include the kernel itself, and code above the
// layer reaches the kernel through the layer (or the kernel port,
// OemKernel.h), never directly.
struct KnTask;
struct KnEventGroup;
struct KnSemaphore;
struct KnTimer;

// ---- Limits of the fixed tables -----------------------------------------------
constexpr int OS_TASK_COUNT_MAX = 50;                           // platform tasks
constexpr int OS_MSG_QUEUE_COUNT_MAX = OS_TASK_COUNT_MAX + 30;  // message queues (80)
constexpr int OS_MSG_COUNT_MAX = 500;                   // message boxes shared by all queues
constexpr int OS_SEMAPHORE_COUNT_MAX = 120;             // counting semaphores
constexpr int OS_MUTEX_COUNT_MAX = 120;                 // recursive mutexes
constexpr int OS_PARTITION_COUNT_MAX = 1;               // buffer partitions
constexpr int OS_TIMER_COUNT_MAX = 29;                  // hard timers (one kernel timer each)
constexpr int OS_SOFT_TIMER_COUNT_MAX = 60;             // soft timers driven by "SoftwareTimer"
constexpr int OS_VIRTUAL_TIMER_COUNT_MAX = 29;          // bound timers
constexpr int OS_TASK_EVENT_HANDLER_MAX = 150;          // event handlers assigned to one task
constexpr int CALLER_STACK_MAX = 30;                    // caller-module stack entries per task
constexpr int OBJNAME_MAX = 32;                         // longest object name accepted (31 kept)
constexpr UINT32 OS_SEMAPHORE_TOKEN_COUNT_MAX = 65535;  // default semaphore maximum

// Platform priorities: a higher number runs first; kernel = TASK_PRIO_MAX - p.
constexpr int TASK_PRIO_MIN = 10001;
constexpr int TASK_PRIO_MAX = 10100;

// Reserved hard-timer slots.
constexpr int OSAL_SOFT_TIMER_HANDLE = 1;              // "SoftwareTimer", the soft-timer driver
constexpr int OS_SOFT_TIMER_EXPIRE_DELAY_MAX = -6000;  // ms; later expiries are reported

// Timer time conversion: ms x 1024 / 1000 (the system base's SysMsToTicks).
constexpr UINT32 OS_TIMER_TICKS_ONE_SECOND = SYS_TICKS_PER_SECOND;
constexpr UINT32 OS_TIMER_MILLISEC_ONE_SECOND = 1000;

// Wait time-outs (kernel ticks).
constexpr ULONG OS_NO_WAIT = 0;
constexpr ULONG OS_WAIT_FOREVER = 0xFFFFFFFFul;
// OsWaitMessage gives up at the first wake-up without a match that comes
// this many milliseconds or more after its start.
constexpr UINT32 OS_WAIT_MESSAGE_GIVE_UP_MS = 20000;

// Event bits of a queue's event group and of a task's signal group.
constexpr ULONG OS_MSG_SIG = 0x80000000ul;          // a message arrived
constexpr ULONG OS_TIMER_MASK = 0x1FFFFFFFul;       // bit n: hard timer n expired
constexpr UINT32 OS_SIG_SIGNAL = 0x00000004u;       // a signal was set
constexpr UINT32 OS_SIG_WAIT_SIGNAL = 0x00000008u;  // declared, unused

// Error codes set by the OS layer (error number << 16 | MID_OSAL).
constexpr UINT32 OSAL_ERR_NO_FREE_SLOT = 0x00010001u;       // object table full
constexpr UINT32 OSAL_ERR_NOT_IN_USE = 0x00020001u;         // slot not in use
constexpr UINT32 OSAL_ERR_NO_SUCH_NAME = 0x00030001u;       // no object of that name
constexpr UINT32 OSAL_ERR_OBJECT_BUSY = 0x00040001u;        // delete refused: held or waited on
constexpr UINT32 OSAL_ERR_PARTITION_BUSY = 0x00060001u;     // partition still has a buffer out
constexpr UINT32 OSAL_ERR_NO_FREE_BUFFER = 0x00070001u;     // partition exhausted
constexpr UINT32 OSAL_ERR_OUTSIDE_PARTITION = 0x00080001u;  // freed address not in the buffers
constexpr UINT32 OSAL_ERR_BUFFER_NOT_ALLOCATED = 0x00090001u;
constexpr UINT32 OSAL_ERR_TIMEOUT = 0x000A0001u;          // a wait timed out
constexpr UINT32 OSAL_ERR_NO_MSG_BOX = 0x000B0001u;       // all 500 message boxes in use
constexpr UINT32 OSAL_ERR_QUEUE_NOT_EMPTY = 0x000C0001u;  // queue deleted with messages
constexpr UINT32 OSAL_ERR_NO_MESSAGE = 0x000D0001u;       // nothing to peek / receive

// ---- Handles and basic records ------------------------------------------------
typedef HObj HEventHandler;

// Common header of every table entry.
struct OsObj {
  BOOL bUsed;
  char szName[OBJNAME_MAX + 1];  // at most 31 characters kept
  HTask hOwnerTask;              // creator, -1 outside a platform task; kept after deletion
};

// Inter-task message. A message is copied by value; the event manager's event
// record (WmEvent) is one view of it. The target record is 40 bytes of 32-bit
// words; on this LP64 host the pointer-carrying views grow (the widest event
// view needs 56 bytes), so the message is 64 bytes, 8-aligned. Views must
// static_assert that they fit in OS_MSG_SIZE.
constexpr size_t OS_MSG_SIZE = 64;
struct alignas(8) OsMessage {
  BYTE data[OS_MSG_SIZE];
};

// Control view of a message.
struct OsControlEvent {
  UINT16 type;
  ULONG param1;
  ULONG param2;
  ULONG param3;
  BYTE dummy[OS_MSG_SIZE - 32];
};
static_assert(sizeof(OsControlEvent) == OS_MSG_SIZE);

// Timer view: which timer and task a message concerns.
struct TimerParam {
  HTimer hTimer;
  HTask hTask;
};

// Answer of the remote timer-binding exchange: first 16-bit word of a message.
constexpr UINT16 OS_TIMER_BIND_REPLY_MSG = 16;

// Accepts (1) or rejects (0) a queued message for OsWaitMessage. Runs inside
// the critical section: it must not block.
typedef int (*OsMessageCheckCallback)(const BYTE* pMsg);

// Entry of a platform task; gets the param given to OsCreateTask.
typedef void (*OsTaskStartEntry)(DWORD param);

// Event bits a task's queue uses (OsCreateTaskEx may supply msgSig).
struct OsParam {
  ULONG msgSig;
  ULONG timerMask;
};

// Timer callbacks: expiry, and notice that a bound timer attached.
typedef void (*OsTimerCallback)(HTimer hTimer, ULONG param);
typedef void (*OsTimerBindCallback)(HTimer hTimer, ULONG count);

// Kinds handed to the timer-event callback.
enum OsTimerEventKind : UINT16 {
  TIMER_EXPIRE = 0,
  TIMER_BIND_NOTIFY = 1,
  TIMER_BIND_START = 2,
  TIMER_BIND_EXPIRE = 3,
};

// The event manager's entry that turns timer expiries into events; given to
// OsDispatch(DLL_CREATE) as pParam3. Runs on the timer owner's task.
typedef void (*OsTimerEventCallback)(HTask hOwnerTask, HEventHandler hOwnerEventHandler,
                                     HTimer hTimer, OsTimerCallback callback, DID did, ULONG param,
                                     UINT16 kind, UINT16 startCounter);

// Caller-provided record of the global critical section: the outermost entry
// keeps the task's previous preemption setting here.
typedef UINT8 OsCriticalSection;

// Where an address lies (always unknown on this host).
enum OsSection {
  OS_SECTION_UNKNOWN = 0,
  OS_SECTION_ROMCODE = 1,
  OS_SECTION_RAMCODE = 2,
  OS_SECTION_RW_DATA = 3,
  OS_SECTION_ZI_DATA = 4,
  OS_SECTION_IRAMCODE = 5,
};

// ---- Table records ------------------------------------------------------------
struct OsTask {
  OsObj obj;
  int priority;  // platform priority 10001..10099
  BYTE* pStack;  // the creator's stack memory (recorded)
  ULONG stackSize;
  OsTaskStartEntry startAddr;  // NULL for an adopted kernel task
  DWORD param;
  OsParam osParam;  // msgSig / timerMask of the task's queue
  HMsgQueue hMsgQueue;
  HEventHandler eventHandlers[OS_TASK_EVENT_HANDLER_MAX];  // -1 = free entry
  ULONG osStackLowWatermark;
  ULONG osStackHighWatermark;
  KnTask* tcb;              // the kernel task made for this slot
  KnTask* pTcb;             // the kernel task that is this platform task; NULL after delete
  KnEventGroup* sigId;      // signal event group
  UINT32 activatedSigs;     // signals set and not yet consumed
  OsTask* pNextTask;        // link in a queue's waiting list
  HMsgQueue hWaitingQueue;  // queue whose waiting list holds the task, -1 when none
};

struct OsMsgBox {
  BOOL bUsed;
  OsMessage msg;
  OsMsgBox* pMBNext;
};
typedef OsMsgBox tagMSGBOX;

struct OsMsgQueue {
  OsObj obj;
  UINT msgCount;
  OsMsgBox* pMBFirst;
  OsMsgBox* pMBLast;
  KnEventGroup* events;  // msgSig and hard-timer bits of the owner task
  OsTask* pWaitingTasksFirst;
  OsTask* pWaitingTasksLast;
};

struct OsSemaphore {
  OsObj obj;
  UINT32 maxValue;         // recorded, not enforced
  KnSemaphore* semaphore;  // FIFO waiters
  int waiters;             // tasks inside an obtain (deletion is refused meanwhile)
};

struct OsMutex {
  OsObj obj;            // free when szName[0] == 0
  KnSemaphore* sem;     // FIFO waiters
  int depth;            // times the owner holds it
  KnTask* ownerTaskId;  // holder, NULL when free
  int waiters;          // tasks blocked in acquire
};

struct OsPartition {
  OsObj obj;
  BYTE* pStartAddr;  // first bufCount bytes: the in-use map
  BYTE* pBufAddr;    // pStartAddr + bufCount
  ULONG bufCount;
  ULONG bufSize;
};

struct OsTimer {
  OsObj obj;
  ULONG param;
  HMsgQueue hMsgQueue;  // queue of the task that last started it
  OsTimerCallback timerCallback;
  OsTimerBindCallback bindCallback;
  DID did;
  HEventHandler hOwnerEventHandler;
  BOOL bActive;
  UINT16 startCounter;
  ULONG timeout;      // ms
  ULONG timeoutTick;  // ms tick at which the last start expires
  KnTimer* tmcb;
  ULONG bindTimerCount;
  char szCreateCallerInfo[100];
  char szDeleteCallerInfo[100];
};

struct OsSoftTimer {
  OsObj obj;
  ULONG param;
  HMsgQueue hMsgQueue;  // unused (-1)
  OsTimerCallback timerCallback;
  OsTimerBindCallback bindCallback;  // unused
  DID did;
  HEventHandler hOwnerEventHandler;
  BOOL bActive;
  UINT16 startCounter;
  INT32 remainTime;  // ms left, relative to softTimerStartTick
  ULONG bindTimerCount;
  OsSoftTimer* pPrev;
  OsSoftTimer* pNext;
  char szCreateCallerInfo[100];
  char szDeleteCallerInfo[100];
};

struct OsVirtualTimer {
  OsObj obj;  // named like the master timer
  ULONG param;
  OsTimerCallback timerCallback;
  DID did;
  HEventHandler hOwnerEventHandler;
  BOOL bActive;
  ULONG timeout;  // unused
  HTimer hTimer;  // the bound handle
};

// Bound handle: 0x01000000 + (remote << 16) + (master << 8) + bound index.
constexpr HTimer OS_BIND_TIMER_BASE = 0x01000000;

struct EOsAL;

// The OS layer's component object (one static instance).
struct TOsAL {
  const EOsAL* pVtblEOsAL;
  ULONG sb;
  UINT32 refCount;
  OsTask osTaskTable[OS_TASK_COUNT_MAX];
  OsMsgQueue osMsgQueueTable[OS_MSG_QUEUE_COUNT_MAX];
  OsSemaphore osSemaphoreTable[OS_SEMAPHORE_COUNT_MAX];
  OsMutex osMutexTable[OS_MUTEX_COUNT_MAX];
  OsPartition osPartitionTable[OS_PARTITION_COUNT_MAX];
  OsTimer osTimerTable[OS_TIMER_COUNT_MAX];
  OsSoftTimer osSoftTimerTable[OS_SOFT_TIMER_COUNT_MAX];
  OsSoftTimer* pSoftTimerList;
  UINT32 softTimerStartTick;
  OsVirtualTimer osVirtualTimerTable[OS_VIRTUAL_TIMER_COUNT_MAX];
  OsTimerEventCallback timerEventCallback;
  int osCurCSDepth;
};

// ---- Function table (49 slots, fixed order) -----------------------------------
struct EOsAL {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  HTask (*CreateTask)(const char* szTaskName, int priority, BYTE* pStack, ULONG stackSize,
                      OsTaskStartEntry startAddr, DID startDID, DWORD param);
  BOOL (*StartTask)(HTask hTask);
  BOOL (*DeleteTask)(HTask hTask);
  HTask (*GetTaskByName)(const char* szTaskName);
  HTask (*GetCurrentTask)();
  const char* (*GetCurrentTaskName)();
  int (*GetTaskPriority)(HTask hTask);
  BOOL (*SetTaskPriority)(HTask hTask, int priority);
  BOOL (*SendMessage)(HTask hTask, const OsMessage* pMsg);
  BOOL (*SendUrgentMessage)(HTask hTask, const OsMessage* pMsg);
  BOOL (*ReceiveMessage)(ULONG timeout, OsMessage* pMsg, UINT* pRemainingMsgCount);
  BOOL (*WaitMessage)(OsMessageCheckCallback pfCheckRoutine, OsMessage* pMsg);
  BOOL (*PeekMessage)(OsMessage* pMsg, UINT* pMsgCount);
  BOOL (*PeekMessageEx)(OsMessage* pMsg, UINT ith);
  BOOL (*DeleteMessage)(OsMessage* pMsg, UINT ith);
  BOOL (*DeleteMessageByType)(UINT16 type);  // always NULL: no such operation
  HSemaphore (*CreateSemaphore)(const char* szSemName, int count);
  BOOL (*DeleteSemaphore)(HSemaphore hSem);
  HSemaphore (*GetSemaphoreByName)(const char* szSemName);
  BOOL (*AcquireSemaphore)(HSemaphore hSem, ULONG timeout);
  BOOL (*ReleaseSemaphore)(HSemaphore hSem);
  HMutex (*CreateMutex)(const char* szMutexName);
  BOOL (*DeleteMutex)(HMutex hMutex);
  HMutex (*GetMutexByName)(const char* szMutexName);
  BOOL (*AcquireMutex)(HMutex hMutex);
  BOOL (*ReleaseMutex)(HMutex hMutex);
  HPartition (*CreatePartition)(const char* szPartName, void* pStartAddr, UINT bufCount,
                                ULONG bufSize);
  BOOL (*DeletePartition)(HPartition hPart);
  HPartition (*GetPartitionByName)(const char* szPartName);
  BOOL (*AllocateBuffer)(HPartition hPart, void** pBuffer);
  BOOL (*FreeBuffer)(HPartition hPart, void* pBuffer);
  HTimer (*CreateTimer)(const char* szTmName, const char* szCallerFileName, int nLine);
  BOOL (*StartTimer)(HTimer hTimer, ULONG timeout, OsTimerCallback timerCallback, ULONG param);
  BOOL (*DeleteTimer)(HTimer hTimer, const char* szCallerFileName, int nLine);
  HTimer (*GetTimerByName)(const char* szTmName);
  BOOL (*CancelTimer)(HTimer hTimer);
  BOOL (*IsTimerActive)(HTimer hTimer);
  void (*Sleep)(int mSecs);
  HTimer (*CreateTimerEx)(const char* szTmName, OsTimerBindCallback bindCallback,
                          const char* szCallerFileName, int nLine);
  HTimer (*BindTimer)(const char* szTmName, OsTimerCallback timerCallback);
  BOOL (*UnbindTimer)(HTimer hvTimer);
  void (*EnterCriticalSection)(OsCriticalSection* pCriticalSection);
  void (*LeaveCriticalSection)(OsCriticalSection* pCriticalSection);
  DID (*GetCurrentDLL)();
  void (*_PushCallerDID)(DID did);
  DID (*_PopCallerDID)();
};
static_assert(sizeof(EOsAL) == 49 * sizeof(void*), "EOsAL has 49 slots");

// ---- Component ----------------------------------------------------------------
// DLL_CREATE: pParam3 is the timer-event callback (may be NULL); DLL_DELETE
// unregisters. Other actions are refused.
BOOL OsDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __OsAddRef();
UINT32 __OsRelease();
// The component object (for the event manager and tests).
TOsAL* _OsGetComponent();

// ---- Common table operations --------------------------------------------------
HObj __OsCreateObject(void* table, size_t elemSize, int elemCount, const char* szName);
BOOL __OsDeleteObject(void* table, size_t elemSize, int elemCount, HObj h);
HObj __OsGetObjectByName(void* table, size_t elemSize, int elemCount, const char* szName);

// ---- Tasks --------------------------------------------------------------------
HTask OsCreateTask(const char* szTaskName, int priority, BYTE* pStack, ULONG stackSize,
                   OsTaskStartEntry startAddr, DID startDID, DWORD param);
HTask OsCreateTaskEx(const char* szTaskName, int priority, BYTE* pStack, ULONG stackSize,
                     OsTaskStartEntry startAddr, DID startDID, DWORD param,
                     const OsParam* pOsParam);
BOOL OsStartTask(HTask hTask);
BOOL OsDeleteTask(HTask hTask);
// The boot manager's normal reset, which a task deleting another task
// triggers at debug level 0. The boot manager installs it when it is
// created (NULL removes it); without it the board is reset at once.
typedef void (*OsNormalResetFn)();
void _OsSetNormalReset(OsNormalResetFn reset);
HTask OsGetTaskByName(const char* szTaskName);
HTask OsGetCurrentTask();
const char* OsGetCurrentTaskName();
const char* _OsGetTaskName(HTask hTask);
int OsGetTaskPriority(HTask hTask);  // 0xFFFF for an invalid handle
BOOL OsSetTaskPriority(HTask hTask, int priority);
void OsSuspendTask(HTask hTask);
void OsResumeTask(HTask hTask);
BOOL OsGetStackAttributes(HTask hTask, BYTE** pStackBase, ULONG* pStackSize);
void _OsSetStackLowWatermark();
void _OsClearOwnStack();
BOOL _OsAssignEventHandlerToTask(HEventHandler hEventHandler, HTask hTask);
BOOL _OsUnassignEventHandler(HEventHandler hEventHandler);
BOOL _OsIsEventHandlerAssigned(HTask hTask);
void _OsTraceTasks();
BOOL OsIsTaskLockStatus();
BOOL OsIsIntLockStatus();
BOOL __OsIsOsInitilized();
void __OsSetOsInitilized();
OsSection _OsGetSectionByAddress(ULONG address);
BOOL __OsVerifyTask(HTask hTask);

// ---- Message queues and signals -------------------------------------------------
HMsgQueue __OsCreateQueue(const char* szQueueName, HTask hTask);
BOOL __OsDeleteQueue(HMsgQueue hQueue);
HMsgQueue __OsGetQueueByName(const char* szQueueName);
BOOL __OsVerifyMsgQueue(HMsgQueue hQueue);
BOOL OsSendMessage(HTask hTask, const OsMessage* pMsg);
BOOL OsSendUrgentMessage(HTask hTask, const OsMessage* pMsg);
BOOL OsReceiveMessage(ULONG timeout, OsMessage* pMsg, UINT* pRemainingMsgCount);
BOOL OsWaitMessage(OsMessageCheckCallback pfCheckRoutine, OsMessage* pMsg);
BOOL OsDeleteMessage(OsMessage* pMsg, UINT ith);
BOOL OsPeekMessage(OsMessage* pMsg, UINT* pMsgCount);
BOOL OsPeekMessageByTask(HTask hTask, OsMessage* pMsg, UINT* pMsgCount);
BOOL OsPeekMessageExByTask(HTask hTask, OsMessage* pMsg, UINT ith);
BOOL OsPeekMessageEx(OsMessage* pMsg, UINT ith);
void _OsTraceMsgQueues();
UINT32 OsSetSignal(HTask hTask, UINT32 sigs);
UINT32 OsClearSignal(HTask hTask, UINT32 sigs);
UINT32 OsWaitSignal(UINT32 sigs, ULONG timeout);
UINT32 OsGetSignal(HTask hTask);

// ---- Critical section, semaphores, mutexes --------------------------------------
void OsEnterCriticalSection(OsCriticalSection* pCriticalSection);
void OsLeaveCriticalSection(OsCriticalSection* pCriticalSection);
HSemaphore OsCreateSemaphore(const char* szSemName, int count);
HSemaphore OsCreateSemaphoreEx(const char* szSemName, int initCount, UINT32 maxCount);
BOOL OsDeleteSemaphore(HSemaphore hSem);
HSemaphore OsGetSemaphoreByName(const char* szSemName);
BOOL OsAcquireSemaphore(HSemaphore hSem, ULONG timeout);
BOOL OsReleaseSemaphore(HSemaphore hSem);
BOOL OsWaitSemaphore(HSemaphore hSem, ULONG timeout);
BOOL OsSignalSemaphore(HSemaphore hSem);
HMutex OsCreateMutex(const char* szMutexName);
HMutex OsCreateMutexEx(const char* szMutexName, SysModuleID mid);
BOOL OsDeleteMutex(HMutex hMutex);
HMutex OsGetMutexByName(const char* szMutexName);
BOOL OsAcquireMutex(HMutex hMutex);
BOOL OsReleaseMutex(HMutex hMutex);
void _OsDisableAllMutex();
void _OsReenableAllMutex();
BOOL _OsIsAllMutexDisabled();  // TRUE after _OsDisableAllMutex (fatal reports)
void _OsPrintPerformance();

// ---- Partitions -------------------------------------------------------------------
HPartition OsCreatePartition(const char* szPartName, void* pStartAddr, UINT bufCount,
                             ULONG bufSize);
BOOL OsDeletePartition(HPartition hPart);
HPartition OsGetPartitionByName(const char* szPartName);
BOOL OsAllocateBuffer(HPartition hPart, void** pBuffer);
BOOL OsFreeBuffer(HPartition hPart, void* pBuffer);
void _OsTracePartitions();

// ---- Hard timers --------------------------------------------------------------------
HTimer OsCreateTimerEx(const char* szTmName, OsTimerBindCallback bindCallback,
                       const char* szCallerFileName, int nLine);
HTimer __OsCreateTimer(const char* szTmName, const char* szCallerFileName, int nLine);
BOOL OsStartTimer(HTimer hTimer, ULONG timeout, OsTimerCallback timerCallback, ULONG param);
BOOL OsCancelTimer(HTimer hTimer);
BOOL __OsDeleteTimer(HTimer hTimer, const char* szCallerFileName, int nLine);
HTimer OsGetTimerByName(const char* szTmName);
BOOL OsIsTimerActive(HTimer hTimer);
void OsSetTimerActive(HTimer hTimer, BOOL bActive);
BOOL __OsIsVaildTimer(HTimer hTimer, UINT16 startCounter);
void OsSleep(int mSecs);
void OemOsSendTimerEvent(HTimer hTimer);
BOOL __OsVerifyTimer(HTimer hTimer);
#define OsCreateTimer(szTmName) __OsCreateTimer((szTmName), __FILE__, __LINE__)
#define OsDeleteTimer(hTimer) __OsDeleteTimer((hTimer), __FILE__, __LINE__)

// ---- Soft timers ----------------------------------------------------------------------
HTimer __OsCreateSoftTimer(const char* szTmName, const char* szCallerFileName, int nLine);
BOOL OsStartSoftTimer(HTimer hTimer, ULONG timeout, OsTimerCallback timerCallback, ULONG param);
BOOL OsCancelSoftTimer(HTimer hTimer);
BOOL __OsDeleteSoftTimer(HTimer hTimer, const char* szCallerFileName, int nLine);
HTimer OsGetSoftTimerByName(const char* szTmName);
BOOL OsIsSoftTimerActive(HTimer hTimer);
void OsSetSoftTimerActive(HTimer hTimer, BOOL bActive);
BOOL __OsIsValidSoftTimer(HTimer hTimer);
HTimer OsGetExpiredSoftTimerHandle();
void _OsRestartSoftTimer(const char* file, int line);
void _OsSoftTimerCallback(HTimer hTimer, ULONG hSoftTimer);
// Main platform task: frees the reservation of slot 1 and creates "SoftwareTimer"
// there, then the soft timer "DoNotDeleteMe" in soft slot 0. TRUE on success.
BOOL _OsStartSoftTimerDriver();
#define OsCreateSoftTimer(szTmName) __OsCreateSoftTimer((szTmName), __FILE__, __LINE__)
#define OsDeleteSoftTimer(hTimer) __OsDeleteSoftTimer((hTimer), __FILE__, __LINE__)
#define OsRestartSoftTimer() _OsRestartSoftTimer(__FILE__, __LINE__)

// ---- Bound timers -----------------------------------------------------------------------
HTimer OsBindTimer(const char* szTmName, OsTimerCallback timerCallback);
BOOL OsUnbindTimer(HTimer hvTimer);
HTimer OsBindSoftTimer(const char* szTmName, OsTimerCallback timerCallback);
BOOL OsUnbindSoftTimer(HTimer hvTimer);
// Receive side of the remote-timer packets (one type byte, then LE fields).
void __OsTimerInfoCallback(const BYTE* buffer, UINT32 length);

// ---- Timer printouts ----------------------------------------------------------------------
void _OsTraceTimers();
void _OsPrintTimerInfo(UINT32 code, HTimer hTimer);
void _OsPrintSoftTimerInfo(UINT32 code, HTimer hTimer);
void _OsPrintAllSoftTimerInfo(UINT32 code);
void _OsPrintAllTimerInfo(UINT32 code);

// ---- Caller-module stack ------------------------------------------------------------------
void _OsInitCallerStack(HTask hTask, DID startDID);
void _OsPushCallerDID(DID did);
DID _OsPopCallerDID();
DID OsGetCurrentDLL();
void _OsPrintCallerStack();

// Module-name maps.
const char* _SysGetDllNameByDID(DID did);
const char* _SysGetAppNameByDID(DID did);
DID _SysGetDidByDllName(const char* szDLL);
DID _SysGetDidByAppName(const char* szApp);
BOOL _SysIsDefaultPseudoDLL(DID did);

// Calls into module code with the module's static base in force.
typedef ULONG (*StubEntry2)(ULONG a0, ULONG a1);
typedef BOOL (*StubDispatchEntry)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
ULONG StubDllBaseInit(ULONG a0, ULONG a1, StubEntry2 fn, ULONG sb);
ULONG StubHandleEvent(ULONG a0, ULONG a1, StubEntry2 fn, ULONG sb);
BOOL StubDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3, StubDispatchEntry fn,
                  ULONG sb);
ULONG _OsGetCurrentStaticBase();  // the static base in force (0 for built-in code)
