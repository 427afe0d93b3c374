// Message queues and task signals: the pool of 500 message boxes shared by
// all queues, one queue per platform task with its kernel event group (the
// message bit and the task's hard-timer expiry bits), sending (normal and
// urgent), receiving with a time-out, waiting for a message a check routine
// accepts, peeking and removing, the waiting-task list, and the 32-bit
// signal set of each task with its own event group.
//
// Relies on the task table, the critical section, the timers' delivery
// (OemOsSendTimerEvent) and the host kernel's event groups.
//
// The message bit of a queue is cleared when the queue drains, so a later
// receive on an empty queue waits instead of waking on a stale bit.
#include <cstring>

#include "OsALInternal.h"

static OsMsgBox gMsgBoxPool[OS_MSG_COUNT_MAX];
static UINT32 gReceiveCounter;

BOOL __OsVerifyMsgQueue(HMsgQueue hQueue) {
  return hQueue >= 0 && hQueue < OS_MSG_QUEUE_COUNT_MAX && osAL.osMsgQueueTable[hQueue].obj.bUsed;
}

// ---- Box pool -------------------------------------------------------------------
static OsMsgBox* OsAllocMsgBox() {
  {
    OsCsGuard cs;
    for (int i = 0; i < OS_MSG_COUNT_MAX; i++) {
      OsMsgBox* pMB = &gMsgBoxPool[i];
      if (!pMB->bUsed) {
        pMB->bUsed = TRUE;
        memset(pMB->msg.data, 0xCC, sizeof(pMB->msg.data));
        pMB->pMBNext = nullptr;
        return pMB;
      }
    }
  }
  _SysSaveAssertMsg("Event queue (length=%d) being overflowed\n", OS_MSG_COUNT_MAX);
  NEVER_GET_HERE();
  __OsSetError(OSAL_ERR_NO_MSG_BOX);
  return nullptr;
}

static void OsFreeMsgBox(OsMsgBox* pMB) {
  if (!REQUIRE(pMB != NULL)) return;
  OsCsGuard cs;
  memset(pMB->msg.data, 0xDD, sizeof(pMB->msg.data));
  pMB->pMBNext = nullptr;
  pMB->bUsed = FALSE;
}

// ---- Waiting list -----------------------------------------------------------------
void __OemOsEnqueueTaskToWaitingList(HMsgQueue hQueue, HTask hTask) {
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  OsTask* pTask = &osAL.osTaskTable[hTask];
  OsCsGuard cs;
  if (pTask->hWaitingQueue == hQueue) return;
  pTask->pNextTask = nullptr;
  if (pQ->pWaitingTasksLast != nullptr) {
    pQ->pWaitingTasksLast->pNextTask = pTask;
  } else {
    pQ->pWaitingTasksFirst = pTask;
  }
  pQ->pWaitingTasksLast = pTask;
  pTask->hWaitingQueue = hQueue;
}

void __OemOsDequeueTaskFromWaitingList(HMsgQueue hQueue, HTask hTask) {
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  OsTask* pTask = &osAL.osTaskTable[hTask];
  OsCsGuard cs;
  OsTask* pPrev = nullptr;
  for (OsTask* p = pQ->pWaitingTasksFirst; p != nullptr; pPrev = p, p = p->pNextTask) {
    if (p != pTask) continue;
    if (pPrev != nullptr) {
      pPrev->pNextTask = p->pNextTask;
    } else {
      pQ->pWaitingTasksFirst = p->pNextTask;
    }
    if (pQ->pWaitingTasksLast == p) pQ->pWaitingTasksLast = pPrev;
    break;
  }
  pTask->pNextTask = nullptr;
  if (pTask->hWaitingQueue == hQueue) pTask->hWaitingQueue = INVALID_HOBJ;
}

// ---- Porting layer ------------------------------------------------------------------
HMsgQueue OemOsCreateQueue(HMsgQueue hQueue, const char* szQueueName) {
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  if (pQ->events != nullptr) KnDeleteEventGroup(pQ->events);
  pQ->events = KnCreateEventGroup(szQueueName);
  return pQ->events != nullptr ? hQueue : INVALID_HOBJ;
}

BOOL OemOsDeleteQueue(HMsgQueue hQueue) {
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  if (pQ->events == nullptr) return FALSE;
  if (KnDeleteEventGroup(pQ->events) != KN_SUCCESS) return FALSE;
  pQ->events = nullptr;
  return TRUE;
}

void OemOsSetEvent(HMsgQueue hQueue) {
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  OsCsGuard cs;
  for (OsTask* p = pQ->pWaitingTasksFirst; p != nullptr; p = p->pNextTask) {
    KnSetEvents(pQ->events, (uint32_t)p->osParam.msgSig, KN_OR);
  }
}

void OemOsResetEvent(HMsgQueue hQueue, HTask hCurTask) {
  SysDebugPrintf(OS_DBG_QUEUE, "OemOsResetEvent: task %d, msg arrival queue %d\n", hCurTask,
                 hQueue);
  __OemOsDequeueTaskFromWaitingList(hQueue, hCurTask);
  // The queue drained: a message bit left from an earlier send must not
  // wake the next receive on an empty queue.
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  if (pQ->events != nullptr) {
    KnSetEvents(pQ->events, ~(uint32_t)osAL.osTaskTable[hCurTask].osParam.msgSig, KN_AND);
  }
}

// Delivers the hard timers whose bits are set in `bits`, lowest first.
static void OsDeliverTimerBits(HMsgQueue hQueue, HTask hCurTask, uint32_t bits, const char* fmt) {
  (void)hQueue;
  for (int n = 0; n < OS_TIMER_COUNT_MAX; n++) {
    if ((bits & (1u << n)) == 0) continue;
    SysDebugPrintf(OS_DBG_TIMER_SIG, fmt, hCurTask, 1u << n);
    OemOsSendTimerEvent(n);
  }
}

void __OemOsProcessTimerEvent(HMsgQueue hQueue, ULONG timeout, HTask hCurTask, BOOL bSem) {
  (void)timeout;
  (void)bSem;
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  uint32_t bits;
  {
    OsCsGuard cs;
    bits = KnEventGroupFlags(pQ->events) & (uint32_t)osAL.osTaskTable[hCurTask].osParam.timerMask;
    if (bits != 0) KnSetEvents(pQ->events, ~bits, KN_AND);
  }
  for (int n = 0; n < OS_TIMER_COUNT_MAX; n++) {
    if ((bits & (1u << n)) == 0) continue;
    SysDebugPrintf(OS_DBG_TIMER_SIG,
                   "__OemOsProcessTimerEvent: clr_sigs(): task %d, timer signal 0x%X\n", hCurTask,
                   1u << n);
    OemOsSendTimerEvent(n);
  }
}

namespace {
// What a wait for a queue's event came to: a message is queued, the task
// woke (or timed out) without one, or the kernel refused the wait.
enum class OsQueueWake { Message, NoMessage, Failed };

OsQueueWake OsWaitQueueEvent(HMsgQueue hQueue, ULONG timeout, HTask hCurTask) {
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  const OsTask* pTask = &osAL.osTaskTable[hCurTask];
  uint32_t mask = (uint32_t)(pTask->osParam.msgSig | pTask->osParam.timerMask);
  SysDebugPrintf(OS_DBG_QUEUE, "OemOsWaitEvent: Before wait: task %d, mask 0x%X, queue %d\n",
                 hCurTask, mask, hQueue);
  uint32_t actual = 0;
  uint32_t knTimeout = timeout >= 0xFFFFFFFFul ? KN_SUSPEND : (uint32_t)timeout;
  KnStatus status = KnRetrieveEvents(pQ->events, mask, KN_OR_CONSUME, &actual, knTimeout);
  switch (status) {
    case KN_SUCCESS:
      break;
    case KN_TIMEOUT:
      __OsSetError(OSAL_ERR_TIMEOUT);
      return OsQueueWake::NoMessage;
    case KN_NOT_PRESENT: {
      ASSERT(timeout == 0);
      // A message can be queued between the poll and this check: an
      // interrupt routine that posts runs at the poll's return. It is taken
      // as arrived now, not reported as a lost signal.
      if (pQ->pMBFirst != nullptr) return OsQueueWake::Message;
      __OsSetError(OSAL_ERR_NO_MESSAGE);
      return OsQueueWake::NoMessage;
    }
    default:
      // Interrupt context, interrupts masked or a deleted event group: the
      // kernel has reported its fault; the wait did not happen.
      NEVER_GET_HERE();
      return OsQueueWake::Failed;
  }
  SysDebugPrintf(OS_DBG_QUEUE, "OemOsWaitEvent: After wait: task %d, retrieved_events 0x%X\n",
                 hCurTask, actual);
  OsDeliverTimerBits(hQueue, hCurTask, actual & mask & (uint32_t)pTask->osParam.timerMask,
                     "OemOsWaitEvent: clr sigs: task %d, timer signal 0x%X\n");
  return pQ->msgCount > 0 ? OsQueueWake::Message : OsQueueWake::NoMessage;
}
}  // namespace

BOOL OemOsWaitEvent(HMsgQueue hQueue, ULONG timeout, HTask hCurTask, BOOL bSem) {
  (void)bSem;
  return OsWaitQueueEvent(hQueue, timeout, hCurTask) == OsQueueWake::Message;
}

// ---- Queues -----------------------------------------------------------------------
HMsgQueue __OsCreateQueue(const char* szQueueName, HTask hTask) {
  if (!REQUIRE(__OsVerifyTask(hTask))) return INVALID_HOBJ;
  HMsgQueue hOO = __OsCreateObject(osAL.osMsgQueueTable, sizeof(OsMsgQueue), OS_MSG_QUEUE_COUNT_MAX,
                                   szQueueName);
  if (hOO == INVALID_HOBJ) return INVALID_HOBJ;
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hOO];
  if (OemOsCreateQueue(hOO, pQ->obj.szName) == INVALID_HOBJ) {
    CHECK_TEXT(
        __OsDeleteObject(osAL.osMsgQueueTable, sizeof(OsMsgQueue), OS_MSG_QUEUE_COUNT_MAX, hOO),
        "__OsDeleteObject((OsObj*)pSelf->osMsgQueueTable, sizeof(OsMsgQueue), "
        "OS_MSG_QUEUE_COUNT_MAX, hOO)");
    return INVALID_HOBJ;
  }
  pQ->msgCount = 0;
  pQ->pMBFirst = pQ->pMBLast = nullptr;
  pQ->pWaitingTasksFirst = pQ->pWaitingTasksLast = nullptr;
  HTask hCur = OsGetCurrentTask();
  SysDebugPrintf(OS_DBG_QUEUE, "__OsCreateQueue: Task %s(%d) created queue %s(%d).\n",
                 __OsTaskNameForPrint(hCur), hCur, pQ->obj.szName, hOO);
  return hOO;
}

BOOL __OsDeleteQueue(HMsgQueue hQueue) {
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  if (!REQUIRE(__OsVerifyMsgQueue(hQueue))) return FALSE;
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  {
    OsCsGuard cs;
    if (!OemOsDeleteQueue(hQueue)) return FALSE;
    while (pQ->pWaitingTasksFirst != nullptr) {
      OsTask* p = pQ->pWaitingTasksFirst;
      pQ->pWaitingTasksFirst = p->pNextTask;
      p->pNextTask = nullptr;
      p->hWaitingQueue = INVALID_HOBJ;
    }
    pQ->pWaitingTasksLast = nullptr;
  }
  if (pQ->msgCount > 0 || pQ->pMBFirst != nullptr) {
    __OsSetError(OSAL_ERR_QUEUE_NOT_EMPTY);
    OsMsgBox* pMB;
    {
      OsCsGuard cs;
      pMB = pQ->pMBFirst;
      pQ->pMBFirst = pQ->pMBLast = nullptr;
      pQ->msgCount = 0;
    }
    while (pMB != nullptr) {
      OsMsgBox* pNext = pMB->pMBNext;
      OsFreeMsgBox(pMB);
      pMB = pNext;
    }
  }
  if (!__OsDeleteObject(osAL.osMsgQueueTable, sizeof(OsMsgQueue), OS_MSG_QUEUE_COUNT_MAX, hQueue)) {
    return FALSE;
  }
  SysDebugPrintf(OS_DBG_QUEUE, "__OsDeleteQueue: Task %s(%d) deleted queue %s(%d).\n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, pQ->obj.szName, hQueue);
  return TRUE;
}

HMsgQueue __OsGetQueueByName(const char* szQueueName) {
  if (!REQUIRE(szQueueName != NULL)) return INVALID_HOBJ;
  return __OsGetObjectByName(osAL.osMsgQueueTable, sizeof(OsMsgQueue), OS_MSG_QUEUE_COUNT_MAX,
                             szQueueName);
}

BOOL __OsPutMessage(HMsgQueue hQueue, const OsMessage* pMsg, BOOL bUrgent) {
  if (!ASSERT(__OsVerifyMsgQueue(hQueue) && pMsg != NULL)) return FALSE;
  OsMsgBox* pMB = OsAllocMsgBox();
  if (pMB == nullptr) return FALSE;
  memcpy(&pMB->msg, pMsg, sizeof(OsMessage));
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  UINT count;
  {
    OsCsGuard cs;
    if (bUrgent) {
      pMB->pMBNext = pQ->pMBFirst;
      pQ->pMBFirst = pMB;
      if (pQ->pMBLast == nullptr) pQ->pMBLast = pMB;
    } else {
      pMB->pMBNext = nullptr;
      if (pQ->pMBLast != nullptr) {
        pQ->pMBLast->pMBNext = pMB;
      } else {
        pQ->pMBFirst = pMB;
      }
      pQ->pMBLast = pMB;
    }
    count = ++pQ->msgCount;
    // The tasks waiting on the queue are signalled in the same step that
    // links the message: a sender that loses the processor right after this
    // (its debug line may wait for the debug file) must not leave a waiting
    // receiver to find a queued message without its signal.
    OemOsSetEvent(hQueue);
  }
  HTask hCur = OsGetCurrentTask();
  if (bUrgent) {
    SysDebugPrintf(OS_DBG_QUEUE,
                   "__OsPutMessage: Task %s(%d) puts a message to the head of queue %s(%d).\n",
                   __OsTaskNameForPrint(hCur), hCur, pQ->obj.szName, hQueue);
  } else {
    SysDebugPrintf(OS_DBG_QUEUE,
                   "__OsPutMessage: Task %s(%d) puts a message(%d) to the tail of queue %s(%d).\n",
                   __OsTaskNameForPrint(hCur), hCur, (int)count + 1, pQ->obj.szName, hQueue);
  }
  return TRUE;
}

static BOOL OsSend(HTask hTask, const OsMessage* pMsg, BOOL bUrgent) {
  if (!REQUIRE(__OsVerifyTask(hTask) && pMsg != NULL)) return FALSE;
  HMsgQueue hQueue = osAL.osTaskTable[hTask].hMsgQueue;
  if (!__OsPutMessage(hQueue, pMsg, bUrgent)) return FALSE;
  HTask hCur = OsGetCurrentTask();
  if (bUrgent) {
    SysDebugPrintf(OS_DBG_QUEUE,
                   "OsSendUrgentMessage: Task %s(%d) sent an urgent message to task %s(%d).\n",
                   __OsTaskNameForPrint(hCur), hCur, osAL.osTaskTable[hTask].obj.szName, hTask);
  } else {
    SysDebugPrintf(OS_DBG_QUEUE, "OsSendMessage: Task %s(%d) sent a message to task %s(%d).\n",
                   __OsTaskNameForPrint(hCur), hCur, osAL.osTaskTable[hTask].obj.szName, hTask);
  }
  return TRUE;
}

BOOL OsSendMessage(HTask hTask, const OsMessage* pMsg) { return OsSend(hTask, pMsg, FALSE); }
BOOL OsSendUrgentMessage(HTask hTask, const OsMessage* pMsg) { return OsSend(hTask, pMsg, TRUE); }

// Unlinks box pMB (whose predecessor is pPrev) from the caller's queue and
// copies it out; a drained queue takes the caller off its waiting list.
// Runs inside the critical section.
static void OsTakeBox(HMsgQueue hQueue, HTask hCur, OsMsgBox* pPrev, OsMsgBox* pMB,
                      OsMessage* pMsg) {
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  if (pPrev != nullptr) {
    pPrev->pMBNext = pMB->pMBNext;
  } else {
    pQ->pMBFirst = pMB->pMBNext;
  }
  if (pQ->pMBLast == pMB) pQ->pMBLast = pPrev;
  memcpy(pMsg, &pMB->msg, sizeof(OsMessage));
  OsFreeMsgBox(pMB);
  pQ->msgCount--;
  if (pQ->msgCount == 0) OemOsResetEvent(hQueue, hCur);
}

static BOOL __OsGetMessage(HMsgQueue hQueue, HTask hCur, OsMessage* pMsg,
                           UINT* pRemainingMsgCount) {
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  SysDebugPrintf(OS_DBG_QUEUE,
                 "__OsGetMessage: Task %s(%d) starts to dequeue a message from queue %s(%d).\n",
                 osAL.osTaskTable[hCur].obj.szName, hCur, pQ->obj.szName, hQueue);
  OsCsGuard cs;
  if (pQ->msgCount == 0) return FALSE;
  if (pQ->pMBFirst == nullptr) {
    pQ->msgCount = 0;
    if (pRemainingMsgCount != nullptr) *pRemainingMsgCount = 0;
    OemOsResetEvent(hQueue, hCur);
    SysDebugPrintf(OS_DBG_QUEUE, "__OsGetMessage: Task %s(%d) has unknown message signal.\n",
                   osAL.osTaskTable[hCur].obj.szName, hCur);
    return FALSE;
  }
  OsTakeBox(hQueue, hCur, nullptr, pQ->pMBFirst, pMsg);
  if (pRemainingMsgCount != nullptr) *pRemainingMsgCount = pQ->msgCount;
  if (pQ->msgCount == 0) {
    SysDebugPrintf(OS_DBG_QUEUE, "__OsGetMessage: Task %s(%d) cleared message signal.\n",
                   osAL.osTaskTable[hCur].obj.szName, hCur);
  }
  return TRUE;
}

BOOL OsReceiveMessage(ULONG timeout, OsMessage* pMsg, UINT* pRemainingMsgCount) {
  if (!REQUIRE(pMsg != NULL)) return FALSE;
  HTask hCur = OsGetCurrentTask();
  if (hCur == INVALID_HOBJ) return FALSE;
  HMsgQueue hQueue = osAL.osTaskTable[hCur].hMsgQueue;
  UINT32 counter = ++gReceiveCounter;
  SysDebugPrintf(
      OS_DBG_QUEUE,
      "OsReceiveMessage[%d]: Task %s(%d) tries to receive a message from its queue %s(%d).\n",
      (int)counter, osAL.osTaskTable[hCur].obj.szName, hCur,
      __OsVerifyMsgQueue(hQueue) ? osAL.osMsgQueueTable[hQueue].obj.szName : "", hQueue);
  if (!ASSERT(__OsVerifyMsgQueue(hQueue) && hCur != INVALID_HOBJ)) return FALSE;
  BOOL bHasMessage;
  {
    OsCsGuard cs;
    bHasMessage = osAL.osMsgQueueTable[hQueue].msgCount > 0;
    if (!bHasMessage) __OemOsEnqueueTaskToWaitingList(hQueue, hCur);
  }
  if (bHasMessage) {
    __OemOsProcessTimerEvent(hQueue, timeout, hCur, 0);
  } else if (!OemOsWaitEvent(hQueue, timeout, hCur, 0)) {
    return FALSE;
  }
  if (!__OsGetMessage(hQueue, hCur, pMsg, pRemainingMsgCount)) return FALSE;
  SysDebugPrintf(OS_DBG_QUEUE,
                 "OsReceiveMessage[%d]: Task %s(%d) received a message from its queue %s(%d).\n",
                 (int)gReceiveCounter, osAL.osTaskTable[hCur].obj.szName, hCur,
                 osAL.osMsgQueueTable[hQueue].obj.szName, hQueue);
  return TRUE;
}

// Takes the first queued message the routine accepts. Inside the critical
// section; without a match the caller joins the waiting list in the same
// section, so a message sent right after the scan raises its event.
static BOOL OsScanQueue(HMsgQueue hQueue, HTask hCur, OsMessageCheckCallback pfCheck,
                        OsMessage* pMsg) {
  OsCsGuard cs;
  OsMsgBox* pPrev = nullptr;
  for (OsMsgBox* pMB = osAL.osMsgQueueTable[hQueue].pMBFirst; pMB != nullptr;
       pPrev = pMB, pMB = pMB->pMBNext) {
    if (pfCheck(pMB->msg.data) == 1) {
      OsTakeBox(hQueue, hCur, pPrev, pMB, pMsg);
      return TRUE;
    }
  }
  __OemOsEnqueueTaskToWaitingList(hQueue, hCur);
  return FALSE;
}

BOOL OsWaitMessage(OsMessageCheckCallback pfCheckRoutine, OsMessage* pMsg) {
  if (!REQUIRE(pfCheckRoutine != NULL && pMsg != NULL)) return FALSE;
  HTask hCur = OsGetCurrentTask();
  if (!REQUIRE(hCur != INVALID_HOBJ)) return FALSE;
  HMsgQueue hQueue = osAL.osTaskTable[hCur].hMsgQueue;
  KnTick startTick = KnGetTicks();
  for (;;) {
    if (!ASSERT(__OsVerifyMsgQueue(hQueue) && pMsg != NULL && pfCheckRoutine != NULL)) return FALSE;
    SysDebugPrintf(OS_DBG_QUEUE,
                   "__OsWaitMessage: Task %s(%d) starts to wait for a message from queue %s(%d).\n",
                   osAL.osTaskTable[hCur].obj.szName, hCur, osAL.osMsgQueueTable[hQueue].obj.szName,
                   hQueue);
    if (OsScanQueue(hQueue, hCur, pfCheckRoutine, pMsg)) return TRUE;
    // The wait without limit ends when the queue's event fires: with a
    // message, or with timer bits alone (scan again; the time limit below
    // decides). A wait the kernel refused has been reported, and going round
    // again would spin without time passing: the call gives up.
    if (OsWaitQueueEvent(hQueue, OS_WAIT_FOREVER, hCur) == OsQueueWake::Failed) return FALSE;
    SysDebugPrintf(
        OS_DBG_QUEUE, "__OsWaitMessage: Task %s(%d) scans a message from queue %s(%d).\n",
        osAL.osTaskTable[hCur].obj.szName, hCur, osAL.osMsgQueueTable[hQueue].obj.szName, hQueue);
    if (OsScanQueue(hQueue, hCur, pfCheckRoutine, pMsg)) return TRUE;
    ASSERT_TEXT(osAL.osMsgQueueTable[hQueue].msgCount < (UINT)OS_MSG_COUNT_MAX,
                "pSelf->osMsgQueueTable[hQueue].msgCount < OS_MSG_COUNT_MAX");
    // Elapsed time by subtraction: the tick may wrap during the wait.
    if (__OsMsElapsedSince(startTick) >= OS_WAIT_MESSAGE_GIVE_UP_MS) return FALSE;
  }
}

BOOL OsDeleteMessage(OsMessage* pMsg, UINT ith) {
  if (!REQUIRE(pMsg != NULL)) return FALSE;
  HTask hCur = OsGetCurrentTask();
  if (!REQUIRE(hCur != INVALID_HOBJ)) return FALSE;
  HMsgQueue hQueue = osAL.osTaskTable[hCur].hMsgQueue;
  if (!__OsVerifyMsgQueue(hQueue)) return FALSE;
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  SysDebugPrintf(OS_DBG_QUEUE,
                 "OsDeleteMessage: Task %s(%d) tries to receive a message from its queue %s(%d).\n",
                 osAL.osTaskTable[hCur].obj.szName, hCur, pQ->obj.szName, hQueue);
  {
    OsCsGuard cs;
    if (ith >= pQ->msgCount) return FALSE;
    OsMsgBox* pPrev = nullptr;
    OsMsgBox* pMB = pQ->pMBFirst;
    for (UINT i = 0; i < ith && pMB != nullptr; i++) {
      pPrev = pMB;
      pMB = pMB->pMBNext;
    }
    if (pMB == nullptr) return FALSE;
    OsTakeBox(hQueue, hCur, pPrev, pMB, pMsg);
  }
  SysDebugPrintf(OS_DBG_QUEUE,
                 "OsDeleteMessage: Task %s(%d) received a message from its queue %s(%d).\n",
                 osAL.osTaskTable[hCur].obj.szName, hCur, pQ->obj.szName, hQueue);
  return TRUE;
}

static BOOL OsPeek(HTask hTask, OsMessage* pMsg, UINT ith, UINT* pMsgCount) {
  if (!__OsVerifyTask(hTask)) return FALSE;
  HMsgQueue hQueue = osAL.osTaskTable[hTask].hMsgQueue;
  if (!__OsVerifyMsgQueue(hQueue)) return FALSE;
  OsMsgQueue* pQ = &osAL.osMsgQueueTable[hQueue];
  OsCsGuard cs;
  if (pMsgCount != nullptr) *pMsgCount = pQ->msgCount;
  if (ith >= pQ->msgCount) {
    __OsSetError(OSAL_ERR_NO_MESSAGE);
    return FALSE;
  }
  OsMsgBox* pMB = pQ->pMBFirst;
  for (UINT i = 0; i < ith && pMB != nullptr; i++) pMB = pMB->pMBNext;
  if (pMB == nullptr) {
    __OsSetError(OSAL_ERR_NO_MESSAGE);
    return FALSE;
  }
  memcpy(pMsg, &pMB->msg, sizeof(OsMessage));
  return TRUE;
}

BOOL OsPeekMessage(OsMessage* pMsg, UINT* pMsgCount) {
  if (!REQUIRE(pMsg != NULL)) return FALSE;
  HTask hCur = OsGetCurrentTask();
  if (!REQUIRE(hCur != INVALID_HOBJ)) return FALSE;
  return OsPeek(hCur, pMsg, 0, pMsgCount);
}

BOOL OsPeekMessageByTask(HTask hTask, OsMessage* pMsg, UINT* pMsgCount) {
  if (!REQUIRE(pMsg != NULL)) return FALSE;
  if (!ASSERT(hTask != INVALID_HOBJ)) return FALSE;
  return OsPeek(hTask, pMsg, 0, pMsgCount);
}

BOOL OsPeekMessageExByTask(HTask hTask, OsMessage* pMsg, UINT ith) {
  if (!REQUIRE(pMsg != NULL)) return FALSE;
  if (!ASSERT(hTask != INVALID_HOBJ)) return FALSE;
  return OsPeek(hTask, pMsg, ith, nullptr);
}

BOOL OsPeekMessageEx(OsMessage* pMsg, UINT ith) {
  if (!REQUIRE(pMsg != NULL)) return FALSE;
  HTask hCur = OsGetCurrentTask();
  if (!REQUIRE(hCur != INVALID_HOBJ)) return FALSE;
  return OsPeek(hCur, pMsg, ith, nullptr);
}

void _OsTraceMsgQueues() {
  for (int i = 0; i < OS_MSG_QUEUE_COUNT_MAX; i++) {
    const OsMsgQueue* pQ = &osAL.osMsgQueueTable[i];
    if (!pQ->obj.bUsed) continue;
    SysDebugPrintf(OS_DBG_TRACE,
                   "_OsTraceMsgQueues: [%d] Name %s, MsgCount %d, OwnerTask %s(%d), Messages %s\n",
                   i, pQ->obj.szName, (int)pQ->msgCount, __OsTaskNameForPrint(pQ->obj.hOwnerTask),
                   pQ->obj.hOwnerTask, "");
  }
}

// ---- Signals ------------------------------------------------------------------------
UINT32 OsSetSignal(HTask hTask, UINT32 sigs) {
  if (hTask == INVALID_HOBJ) {
    ASSERT_TEXT(FALSE, "FALSE");
    return 0;
  }
  if (!REQUIRE(__OsVerifyTask(hTask))) return 0;
  OsTask* pTask = &osAL.osTaskTable[hTask];
  OsCsGuard cs;
  UINT32 prev = pTask->activatedSigs;
  pTask->activatedSigs |= sigs;
  if (pTask->sigId != nullptr) KnSetEvents(pTask->sigId, OS_SIG_SIGNAL, KN_OR);
  return prev;
}

UINT32 OsClearSignal(HTask hTask, UINT32 sigs) {
  if (hTask == INVALID_HOBJ) {
    ASSERT_TEXT(FALSE, "FALSE");
    return 0;
  }
  if (!REQUIRE(__OsVerifyTask(hTask))) return 0;
  OsTask* pTask = &osAL.osTaskTable[hTask];
  OsCsGuard cs;
  UINT32 prev = pTask->activatedSigs;
  pTask->activatedSigs &= ~sigs;
  return prev;
}

UINT32 OsGetSignal(HTask hTask) {
  if (hTask == INVALID_HOBJ) {
    ASSERT_TEXT(FALSE, "FALSE");
    return 0;
  }
  if (!REQUIRE(__OsVerifyTask(hTask))) return 0;
  return osAL.osTaskTable[hTask].activatedSigs;
}

UINT32 OsWaitSignal(UINT32 sigs, ULONG timeout) {
  HTask hTask = OsGetCurrentTask();
  if (!REQUIRE(hTask != INVALID_HOBJ)) return 0;
  OsTask* pTask = &osAL.osTaskTable[hTask];
  {
    OsCsGuard cs;
    UINT32 got = pTask->activatedSigs & sigs;
    if (got != 0) {
      KnSetEvents(pTask->sigId, ~OS_SIG_SIGNAL, KN_AND);
      pTask->activatedSigs &= ~got;
      return got;
    }
  }
  uint32_t knTimeout = timeout >= 0xFFFFFFFFul ? KN_SUSPEND : (uint32_t)timeout;
  for (;;) {
    uint32_t actual = 0;
    KnStatus status =
        KnRetrieveEvents(pTask->sigId, OS_SIG_SIGNAL, KN_OR_CONSUME, &actual, knTimeout);
    if (status == KN_TIMEOUT || status == KN_NOT_PRESENT) {
      __OsSetError(OSAL_ERR_TIMEOUT);
      return 0;
    }
    if (status != KN_SUCCESS) {
      NEVER_GET_HERE();
      return 0;
    }
    OsCsGuard cs;
    UINT32 got = pTask->activatedSigs & sigs;
    if (got != 0) {
      pTask->activatedSigs &= ~got;
      return got;
    }
  }
}
