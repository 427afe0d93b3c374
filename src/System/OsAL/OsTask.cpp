// Platform tasks: the 50-slot task table, creation (kernel task, signal
// event group and the task's own message queue), start, self-deletion,
// priorities (platform p runs at kernel priority 10100 - p), suspension, the
// current-task query, the per-task event-handler list and the stack
// bookkeeping, with the porting layer (OemOs...) over the host kernel.
//
// Relies on the common table operations, the message queues (OsMsgQueue.cpp),
// the caller-module stack and the host kernel. A kernel task starts in a
// small trampoline that calls the platform entry with its parameter.
#include <cstdio>
#include <cstring>

#include "OsALInternal.h"
#include "SysHostRange.h"

const char* __OsTaskNameForPrint(HTask hTask) {
  if (hTask < 0 || hTask >= OS_TASK_COUNT_MAX) return "Native";
  return osAL.osTaskTable[hTask].obj.szName;
}

BOOL __OsVerifyTask(HTask hTask) {
  return hTask >= 0 && hTask < OS_TASK_COUNT_MAX && osAL.osTaskTable[hTask].obj.bUsed;
}

// The task's host stack is live memory for the leak scan and the stack
// check while the task runs; the registration also ends when the kernel
// unwinds a task terminated by another.
namespace {
struct OsHostStackRegistration {
  OsHostStackRegistration() { _SysRegisterCurrentHostStack(); }
  ~OsHostStackRegistration() { _SysUnregisterCurrentHostStack(); }
};
}  // namespace

// Kernel entry of every platform task: argc carries the slot.
static void OsTaskTrampoline(unsigned long argc, void* argv) {
  (void)argv;
  OsHostStackRegistration stack;
  OsTask* pTask = &osAL.osTaskTable[argc];
  if (pTask->startAddr != nullptr) pTask->startAddr(pTask->param);
}

// ---- Porting layer --------------------------------------------------------------
// Each kernel task that is a platform task carries its slot + 1 in the
// kernel's per-task word, so the current task is found without a walk of
// the table. The word is trusted only when the slot still names that kernel
// task; otherwise the table is searched as before.
static void OemOsTagTask(KnTask* pKn, HTask hTask) {
  if (pKn != nullptr) KnSetTaskUserData(pKn, (void*)(intptr_t)(hTask + 1));
}

static BOOL OemOsTagValid(KnTask* pKn) {
  intptr_t tag = (intptr_t)KnTaskUserData(pKn);
  return tag > 0 && tag <= OS_TASK_COUNT_MAX && osAL.osTaskTable[tag - 1].pTcb == pKn &&
         osAL.osTaskTable[tag - 1].obj.bUsed;
}

static void OemOsUntagTask(KnTask* pKn, HTask hTask) {
  if (pKn != nullptr && KnTaskUserData(pKn) == (void*)(intptr_t)(hTask + 1))
    KnSetTaskUserData(pKn, nullptr);
}

KnTask* _OemOsGetTCB(HTask hTask) {
  if (hTask < 0 || hTask >= OS_TASK_COUNT_MAX) return nullptr;
  return osAL.osTaskTable[hTask].pTcb;
}

// Removes kernel objects a previous occupant of the slot left behind.
static void OemOsCleanSlot(OsTask* pTask) {
  if (pTask->tcb != nullptr) {
    KnTaskState st = KnTaskGetState(pTask->tcb);
    if (st == KN_TASK_TERMINATED || st == KN_TASK_CREATED) KnDeleteTask(pTask->tcb);
    pTask->tcb = nullptr;
  }
  if (pTask->sigId != nullptr) {
    KnDeleteEventGroup(pTask->sigId);
    pTask->sigId = nullptr;
  }
}

BOOL OemOsCreateTask(HTask hTask, const char* szTaskName, int priority, BYTE** ppStack,
                     ULONG stackSize, BOOL bAdopt) {
  OsTask* pTask = &osAL.osTaskTable[hTask];
  OemOsCleanSlot(pTask);
  if (bAdopt) {
    pTask->pTcb = KnCurrentTask();
    // A kernel task adopted twice keeps the slot it was tagged with first.
    if (pTask->pTcb != nullptr && !OemOsTagValid(pTask->pTcb)) OemOsTagTask(pTask->pTcb, hTask);
  } else {
    (void)ppStack;
    pTask->tcb = KnCreateTask(szTaskName, OsTaskTrampoline, (unsigned long)hTask, nullptr,
                              (size_t)stackSize, TASK_PRIO_MAX - priority);
    if (!CHECK_TEXT(pTask->tcb != nullptr,
                    "NU_Create_Task(&pSelf->osTaskTable[hOO].tcb, szTaskName, (VOID (*)(UNSIGNED, "
                    "VOID*))startAddr, param, NULL, *ppStack, stackSize, TASK_PRIO_MAX - priority, "
                    "0, NU_PREEMPT, NU_NO_START) == NU_SUCCESS")) {
      return FALSE;
    }
  }
  // Every platform task, adopted ones included, needs its signal group.
  OemOsTagTask(pTask->tcb, hTask);
  pTask->sigId = KnCreateEventGroup(szTaskName);
  if (!REQUIRE_TEXT(pTask->sigId != nullptr,
                    "NU_Create_Event_Group(&pSelf->osTaskTable[hOO].sigId, szTaskName) == "
                    "NU_SUCCESS")) {
    if (pTask->tcb != nullptr) {
      KnDeleteTask(pTask->tcb);
      pTask->tcb = nullptr;
    }
    pTask->pTcb = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL OemOsStartTask(HTask hTask) {
  OsTask* pTask = &osAL.osTaskTable[hTask];
  pTask->pTcb = pTask->tcb;
  return CHECK_TEXT(KnResumeTask(pTask->tcb) == KN_SUCCESS,
                    "NU_Resume_Task(&pSelf->osTaskTable[hTask].tcb) == NU_SUCCESS");
}

BOOL OemOsDeleteTask(HTask hTask) {
  OsTask* pTask = &osAL.osTaskTable[hTask];
  KnTask* pKn = pTask->tcb != nullptr ? pTask->tcb : pTask->pTcb;
  BOOL bAdopted = pTask->tcb == nullptr;
  pTask->pTcb = nullptr;
  OemOsUntagTask(pKn, hTask);
  if (!REQUIRE_TEXT(KnDeleteEventGroup(pTask->sigId) == KN_SUCCESS,
                    "NU_Delete_Event_Group(&pSelf->osTaskTable[hTask].sigId) == NU_SUCCESS")) {
    return FALSE;
  }
  pTask->sigId = nullptr;
  // An adopted kernel task belongs to its own creator: it only leaves the table.
  if (bAdopted) return TRUE;
  return CHECK_TEXT(KnTerminateTask(pKn) == KN_SUCCESS,
                    "NU_Terminate_Task(&pSelf->osTaskTable[hTask].tcb) == NU_SUCCESS");
}

HTask OemOsGetCurrentTask() {
  KnTask* pCur = KnCurrentTask();
  if (pCur == nullptr) return INVALID_HOBJ;
  // The query stays a critical section (its leave is a switch point the
  // schedule of the system has always had); inside it the slot comes from
  // the task's tag, the table walk only when the tag does not name it.
  OsCsGuard cs;
  if (OemOsTagValid(pCur)) return (HTask)((intptr_t)KnTaskUserData(pCur) - 1);
  for (int i = 0; i < OS_TASK_COUNT_MAX; i++) {
    if (osAL.osTaskTable[i].pTcb == pCur) {
      ASSERT_TEXT(osAL.osTaskTable[i].obj.bUsed == TRUE, "pSelf->osTaskTable[i].obj.bUsed == TRUE");
      return i;
    }
  }
  return INVALID_HOBJ;
}

const char* OemOsGetCurrentTaskName() {
  static char szKernelName[OBJNAME_MAX + 1];
  HTask h = OemOsGetCurrentTask();
  if (h != INVALID_HOBJ) return osAL.osTaskTable[h].obj.szName;
  KnTask* pCur = KnCurrentTask();
  szKernelName[0] = 0;
  if (pCur != nullptr) snprintf(szKernelName, sizeof(szKernelName), "%s", KnTaskName(pCur));
  return szKernelName;
}

BOOL OemOsSetTaskPriority(HTask hTask, int priority) {
  OsTask* pTask = &osAL.osTaskTable[hTask];
  KnChangePriority(pTask->pTcb != nullptr ? pTask->pTcb : pTask->tcb, TASK_PRIO_MAX - priority);
  SysDebugPrintf(OS_DBG_TASK, "OemOsSetTaskPriority: Task %s(%d) changed its priority to %d.\n",
                 pTask->obj.szName, hTask, priority);
  return TRUE;
}

void OemOsSuspendTask(HTask hTask) {
  ASSERT_TEXT(KnSuspendTask(osAL.osTaskTable[hTask].tcb) == KN_SUCCESS,
              "NU_Suspend_Task(&pSelf->osTaskTable[hTask].tcb) == NU_SUCCESS");
}

void OemOsResumeTask(HTask hTask) {
  ASSERT_TEXT(KnResumeTask(osAL.osTaskTable[hTask].tcb) == KN_SUCCESS,
              "NU_Resume_Task(&pSelf->osTaskTable[hTask].tcb) == NU_SUCCESS");
}

BOOL OemOsIsTaskLockStatus() { return FALSE; }
BOOL OemOsIsIntLockStatus() { return FALSE; }

// ---- Tasks ----------------------------------------------------------------------
HTask OsCreateTaskEx(const char* szTaskName, int priority, BYTE* pStack, ULONG stackSize,
                     OsTaskStartEntry startAddr, DID startDID, DWORD param,
                     const OsParam* pOsParam) {
  BOOL bAdopt = startAddr == nullptr;
  if (!bAdopt && !REQUIRE_TEXT((szTaskName != nullptr &&
                                strnlen(szTaskName, OBJNAME_MAX + 1) <= (size_t)OBJNAME_MAX) &&
                                   (TASK_PRIO_MIN <= priority && priority < TASK_PRIO_MAX),
                               "(szTaskName != NULL && AcStrlen(szTaskName) <= OBJNAME_MAX) && "
                               "(TASK_PRIO_MIN <= priority && priority < TASK_PRIO_MAX)")) {
    return INVALID_HOBJ;
  }
  HTask hTask = __OsCreateObject(osAL.osTaskTable, sizeof(OsTask), OS_TASK_COUNT_MAX, szTaskName);
  if (hTask == INVALID_HOBJ) return INVALID_HOBJ;
  OsTask* pTask = &osAL.osTaskTable[hTask];
  if (bAdopt) {
    SysDebugPrintf(OS_DBG_TASK, "OsCreateTaskEx: Task %s is set as Orvel Task.\n", szTaskName);
  }
  _OsInitCallerStack(hTask, startDID);
  if (!OemOsCreateTask(hTask, pTask->obj.szName, priority, &pStack, stackSize, bAdopt)) {
    __OsDeleteObject(osAL.osTaskTable, sizeof(OsTask), OS_TASK_COUNT_MAX, hTask);
    __OsResetCallerStack(hTask);
    return INVALID_HOBJ;
  }
  pTask->osParam.msgSig = pOsParam != nullptr ? pOsParam->msgSig : OS_MSG_SIG;
  pTask->osParam.timerMask = OS_TIMER_MASK;
  pTask->priority = priority;
  pTask->pStack = pStack;
  pTask->stackSize = stackSize;
  pTask->startAddr = startAddr;
  pTask->param = param;
  pTask->osStackLowWatermark = 0;
  pTask->osStackHighWatermark = 0;
  pTask->activatedSigs = 0;
  pTask->pNextTask = nullptr;
  pTask->hWaitingQueue = INVALID_HOBJ;
  for (int i = 0; i < OS_TASK_EVENT_HANDLER_MAX; i++) pTask->eventHandlers[i] = INVALID_HOBJ;

  char szQueueName[64];
  snprintf(szQueueName, sizeof(szQueueName), "%20sQueue", szTaskName);
  HMsgQueue hQueue = __OsCreateQueue(szQueueName, hTask);
  if (hQueue == INVALID_HOBJ) {
    if (pTask->tcb != nullptr) {
      KnDeleteTask(pTask->tcb);
      pTask->tcb = nullptr;
    }
    if (pTask->sigId != nullptr) {
      KnDeleteEventGroup(pTask->sigId);
      pTask->sigId = nullptr;
    }
    pTask->pTcb = nullptr;
    __OsDeleteObject(osAL.osTaskTable, sizeof(OsTask), OS_TASK_COUNT_MAX, hTask);
    __OsResetCallerStack(hTask);
    return INVALID_HOBJ;
  }
  pTask->hMsgQueue = hQueue;
  SysDebugPrintf(OS_DBG_TASK, "OsCreateTask: Task %s(%d) is created.\n", pTask->obj.szName, hTask);
  return hTask;
}

HTask OsCreateTask(const char* szTaskName, int priority, BYTE* pStack, ULONG stackSize,
                   OsTaskStartEntry startAddr, DID startDID, DWORD param) {
  return OsCreateTaskEx(szTaskName, priority, pStack, stackSize, startAddr, startDID, param,
                        nullptr);
}

BOOL OsStartTask(HTask hTask) {
  if (!REQUIRE(__OsVerifyTask(hTask))) return FALSE;
  if (osAL.osTaskTable[hTask].tcb == nullptr) return FALSE;  // adopted: already running
  if (!OemOsStartTask(hTask)) return FALSE;
  SysDebugPrintf(OS_DBG_TASK, "OsStartTask: Task %s(%d) is started.\n",
                 osAL.osTaskTable[hTask].obj.szName, hTask);
  return TRUE;
}

static OsNormalResetFn gOsNormalReset;
void _OsSetNormalReset(OsNormalResetFn reset) { gOsNormalReset = reset; }

BOOL OsDeleteTask(HTask hTask) {
  if (!REQUIRE(__OsVerifyTask(hTask))) return FALSE;
  HTask hCur = OsGetCurrentTask();
  if (hTask != hCur) {
    char szText[160];
    snprintf(szText, sizeof(szText),
             "Deleting task %s(%d) is different from current task %s(%d).\n",
             osAL.osTaskTable[hTask].obj.szName, hTask, __OsTaskNameForPrint(hCur), hCur);
    SysDebugPrintf(OS_DBG_TASK, "%s", szText);
    if (_SysGetDebugLevel() == 0) {
      // The normal reset of the phone, through the boot manager once it
      // exists; before that the board resets at once.
      if (gOsNormalReset == nullptr) KnStop(KN_STOP_RESET, szText);
      gOsNormalReset();
      return FALSE;
    }
    _SysSaveAssertMsg("%s", szText);
    NEVER_GET_HERE();
    return FALSE;
  }
  OsTask* pTask = &osAL.osTaskTable[hTask];
  if (!__OsDeleteQueue(pTask->hMsgQueue)) return FALSE;
  pTask->hMsgQueue = INVALID_HOBJ;
  char szName[OBJNAME_MAX + 1];
  memcpy(szName, pTask->obj.szName, sizeof(szName));
  if (!__OsDeleteObject(osAL.osTaskTable, sizeof(OsTask), OS_TASK_COUNT_MAX, hTask)) return FALSE;
  __OsResetCallerStack(hTask);
  if (!OemOsDeleteTask(hTask)) return FALSE;
  SysDebugPrintf(OS_DBG_TASK, "OsDeleteTask: Task %s(%d) is deleted.\n", szName, hTask);
  return TRUE;
}

HTask OsGetTaskByName(const char* szTaskName) {
  return __OsGetObjectByName(osAL.osTaskTable, sizeof(OsTask), OS_TASK_COUNT_MAX, szTaskName);
}

HTask OsGetCurrentTask() { return OemOsGetCurrentTask(); }
const char* OsGetCurrentTaskName() { return OemOsGetCurrentTaskName(); }

const char* _OsGetTaskName(HTask hTask) {
  if (!__OsVerifyTask(hTask)) return nullptr;
  return osAL.osTaskTable[hTask].obj.szName;
}

int OsGetTaskPriority(HTask hTask) {
  if (!__OsVerifyTask(hTask)) return 0xFFFF;
  return osAL.osTaskTable[hTask].priority;
}

BOOL OsSetTaskPriority(HTask hTask, int priority) {
  if (!REQUIRE_TEXT(
          __OsVerifyTask(hTask) && (TASK_PRIO_MIN <= priority && priority < TASK_PRIO_MAX),
          "__OsVerifyTask(hTask) && (TASK_PRIO_MIN <= priority && priority < TASK_PRIO_MAX)")) {
    return FALSE;
  }
  OemOsSetTaskPriority(hTask, priority);
  {
    OsCsGuard cs;
    osAL.osTaskTable[hTask].priority = priority;
  }
  SysDebugPrintf(OS_DBG_TASK, "OsSetPriority: Task %s(%d) changed its priority to %d.\n",
                 osAL.osTaskTable[hTask].obj.szName, hTask, priority);
  return TRUE;
}

void OsSuspendTask(HTask hTask) {
  if (!REQUIRE(__OsVerifyTask(hTask))) return;
  OemOsSuspendTask(hTask);
}

void OsResumeTask(HTask hTask) {
  if (!REQUIRE(__OsVerifyTask(hTask))) return;
  OemOsResumeTask(hTask);
}

BOOL OsGetStackAttributes(HTask hTask, BYTE** pStackBase, ULONG* pStackSize) {
  if (!REQUIRE(__OsVerifyTask(hTask))) return FALSE;
  if (!REQUIRE(pStackBase != NULL)) return FALSE;
  if (!REQUIRE(pStackSize != NULL)) return FALSE;
  *pStackBase = osAL.osTaskTable[hTask].pStack;
  *pStackSize = osAL.osTaskTable[hTask].stackSize;
  return TRUE;
}

void _OsSetStackLowWatermark() {
  HTask h = OsGetCurrentTask();
  if (h == INVALID_HOBJ) return;
  volatile BYTE marker = 0;
  osAL.osTaskTable[h].osStackLowWatermark = (ULONG)(uintptr_t)&marker;
}

void _OsClearOwnStack() {}

BOOL _OsAssignEventHandlerToTask(HEventHandler hEventHandler, HTask hTask) {
  if (!ASSERT(__OsVerifyTask(hTask))) return FALSE;
  OsCsGuard cs;
  for (int i = 0; i < OS_TASK_EVENT_HANDLER_MAX; i++) {
    if (osAL.osTaskTable[hTask].eventHandlers[i] == INVALID_HOBJ) {
      osAL.osTaskTable[hTask].eventHandlers[i] = hEventHandler;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL _OsUnassignEventHandler(HEventHandler hEventHandler) {
  OsCsGuard cs;
  for (int t = 0; t < OS_TASK_COUNT_MAX; t++) {
    for (int i = 0; i < OS_TASK_EVENT_HANDLER_MAX; i++) {
      if (osAL.osTaskTable[t].eventHandlers[i] == hEventHandler) {
        osAL.osTaskTable[t].eventHandlers[i] = INVALID_HOBJ;
        return TRUE;
      }
    }
  }
  return FALSE;
}

BOOL _OsIsEventHandlerAssigned(HTask hTask) {
  if (!__OsVerifyTask(hTask)) return FALSE;
  for (int i = 0; i < OS_TASK_EVENT_HANDLER_MAX; i++) {
    if (osAL.osTaskTable[hTask].eventHandlers[i] != INVALID_HOBJ) return TRUE;
  }
  return FALSE;
}

void _OsTraceTasks() {
  for (int i = 0; i < OS_TASK_COUNT_MAX; i++) {
    const OsTask* p = &osAL.osTaskTable[i];
    if (!p->obj.bUsed) continue;
    const char* szQueue =
        __OsVerifyMsgQueue(p->hMsgQueue) ? osAL.osMsgQueueTable[p->hMsgQueue].obj.szName : "";
    SysDebugPrintf(OS_DBG_TRACE,
                   "_OsTraceTasks: [%d] Name %s, Priority %d, StackAddr 0x%X, StackSize %d, "
                   "StartAddr 0x%X, Param %d, MsgQueue %s(%d)\n",
                   i, p->obj.szName, p->priority, (unsigned)(uintptr_t)p->pStack, (int)p->stackSize,
                   (unsigned)(uintptr_t)p->startAddr, (int)p->param, szQueue, p->hMsgQueue);
  }
}

BOOL OsIsTaskLockStatus() {
  ASSERT_TEXT(FALSE, "FALSE");
  return OemOsIsTaskLockStatus();
}

BOOL OsIsIntLockStatus() {
  ASSERT_TEXT(FALSE, "FALSE");
  return OemOsIsIntLockStatus();
}

OsSection _OsGetSectionByAddress(ULONG address) {
  (void)address;
  return OS_SECTION_UNKNOWN;
}
