// Private helpers shared by the OS layer's files: the one component record,
// the porting-layer entry points over the host kernel, short-hands for the
// critical section, the last error and the debug codes.
//
// Relies on OsAL.h, the system base (SysBase.h) and the host kernel.
#pragma once

#include "OsAL.h"
#include "kernel/Kernel.h"

// The OS layer's component record (static; zero until OsDispatch(DLL_CREATE)).
extern TOsAL osAL;

// Debug codes used by the layer's prints (case << 16 | MID_OSAL).
constexpr UINT32 OS_DBG_TRACE = 1;  // trace prints ("code 1")
constexpr UINT32 OS_DBG_TASK = 0x00010001u;
constexpr UINT32 OS_DBG_QUEUE = 0x00020001u;
constexpr UINT32 OS_DBG_SYNC = 0x00040001u;
constexpr UINT32 OS_DBG_PARTITION = 0x00080001u;
constexpr UINT32 OS_DBG_TIMER = 0x00100001u;
constexpr UINT32 OS_DBG_TIMER_SIG = 0x00220001u;
constexpr UINT32 OS_DBG_SOFT_TIMER = 0x01000001u;
constexpr UINT32 OS_DBG_CALLER_STACK = 0x02000001u;
constexpr UINT32 OS_DBG_EXCEPTION = MID_EXCEPTION;  // 184

// Name of a task for prints: "Native" outside a platform task.
const char* __OsTaskNameForPrint(HTask hTask);

// Short critical section for the layer's own table updates.
struct OsCsGuard {
  OsCriticalSection cs = 0;
  OsCsGuard() { OsEnterCriticalSection(&cs); }
  ~OsCsGuard() { OsLeaveCriticalSection(&cs); }
  OsCsGuard(const OsCsGuard&) = delete;
  OsCsGuard& operator=(const OsCsGuard&) = delete;
};

inline void __OsSetError(UINT32 code) { SysSetLastError(code); }

// Millisecond tick of the platform (the value recorded in the records).
inline UINT32 __OsMsTick() { return SysGetTick(); }
// Milliseconds elapsed since kernel tick `start`. Elapsed time is always
// taken as a difference of kernel ticks, which wrap cleanly at 2^32, never
// as "tick < start + n", which breaks at the counter's wrap.
inline UINT32 __OsMsElapsedSince(KnTick start) {
  return (UINT32)SysTicksToMs((KnTick)(KnGetTicks() - start));
}

// ---- Porting layer over the kernel ------------------------------------------
BOOL OemOsCreateTask(HTask hTask, const char* szTaskName, int priority, BYTE** ppStack,
                     ULONG stackSize, BOOL bAdopt);
BOOL OemOsStartTask(HTask hTask);
BOOL OemOsDeleteTask(HTask hTask);
HTask OemOsGetCurrentTask();
const char* OemOsGetCurrentTaskName();
BOOL OemOsSetTaskPriority(HTask hTask, int priority);
void OemOsSuspendTask(HTask hTask);
void OemOsResumeTask(HTask hTask);
BOOL OemOsIsTaskLockStatus();
BOOL OemOsIsIntLockStatus();
BOOL OemOsIsOsInitilized();
void OemOsSetOsInitilized();
KnTask* _OemOsGetTCB(HTask hTask);
void OemOsEnterCriticalSection(OsCriticalSection* pCriticalSection);
void OemOsLeaveCriticalSection(OsCriticalSection* pCriticalSection);

HMsgQueue OemOsCreateQueue(HMsgQueue hQueue, const char* szQueueName);
BOOL OemOsDeleteQueue(HMsgQueue hQueue);
void OemOsSetEvent(HMsgQueue hQueue);
BOOL OemOsWaitEvent(HMsgQueue hQueue, ULONG timeout, HTask hCurTask, BOOL bSem);
void OemOsResetEvent(HMsgQueue hQueue, HTask hCurTask);
void __OemOsEnqueueTaskToWaitingList(HMsgQueue hQueue, HTask hTask);
void __OemOsDequeueTaskFromWaitingList(HMsgQueue hQueue, HTask hTask);
void __OemOsProcessTimerEvent(HMsgQueue hQueue, ULONG timeout, HTask hCurTask, BOOL bSem);

BOOL OemOsCreateTimer(HTimer hTimer, const char* szTmName);
BOOL OemOsStartTimer(HTimer hTimer, ULONG timeout);
BOOL OemOsCancelTimer(HTimer hTimer);
BOOL OemOsDeleteTimer(HTimer hTimer);
void OemOsSleep(int ticks);
void OemOsDisableSoftTimer();
void OemOsEnableSoftTimer();

// Queue level (used by task creation and deletion, and by the timers).
BOOL __OsPutMessage(HMsgQueue hQueue, const OsMessage* pMsg, BOOL bUrgent);

// Timers: kernel ticks for a time-out in ms (x 1024 / 1000, rounded down, 64-bit).
KnTick __OsTimerMsToTicks(ULONG ms);
// Bound-timer helpers shared by hard and soft timers.
void __OsExpireBindTimer(HTimer hMaster, ULONG param, ULONG count, BOOL bRemote);
void __OsStartBindTimer(HTimer hMaster, ULONG count);
void __OsDeleteBindTimers(HTimer hMaster, BOOL bRemote);
// Records "file:line" as a timer's creator or deleter (within 99 characters).
void __OsRecordCallerInfo(char* dst, const char* file, int line);
// Marks the reserved hard-timer slots; run by OsDispatch(DLL_CREATE).
void __OsInitTimers();
// Clears the caller-module stacks; run by OsDispatch(DLL_CREATE).
void __OsResetCallerStacks();
// Empties one task's caller-module stack (its slot is being released).
void __OsResetCallerStack(HTask hTask);
// Interrupt-state helpers of the critical section (for tests of nesting).
int __OsGetCSDepth();
