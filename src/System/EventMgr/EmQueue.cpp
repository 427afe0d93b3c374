// Local event queues: the pool of 500 event boxes, the 15 queue objects
// (three per task: H, M and L), putting and getting events on the task that
// owns them, creating and deleting a task's queues, and the queued-event
// counters that the paired-notification filter and the key indications read.
//
// A task reads its local queues before its OS message queue, so events that
// a task sends to itself (control and notify events) overtake events from
// other tasks. Relies on the OS layer's object table operations and
// critical section.
#include <cstring>

#include "EmInternal.h"

// One pool serves the queues of all tasks, so a backlog in one queue can leave no box for another.
// A box is free while bUsed is clear; a used one hangs in its queue through pEBNext.
WmEventBox eventBoxTable[EM_EVENT_BOX_COUNT_MAX];

namespace {

// Indexed by priority, so the order must follow the EM_QUEUE_PRIO_ values.
const char* const s_queueNames[EM_QUEUE_PRIO_COUNT_MAX] = {"EM_QUEUE_PRIO_H", "EM_QUEUE_PRIO_M",
                                                           "EM_QUEUE_PRIO_L"};

const char* WmTaskName(HTask t) {
  if (t == INVALID_HOBJ) return "Native";
  const char* name = _OsGetTaskName(t);
  return name != nullptr ? name : "Native";
}

// Takes a free box; NULL when all 500 are in use.
WmEventBox* __WmCreateEventBox() {
  WmEventBox* box = nullptr;
  {
    EmCriticalSection cs;
    for (int i = 0; i < EM_EVENT_BOX_COUNT_MAX; ++i) {
      if (eventBoxTable[i].bUsed) continue;
      box = &eventBoxTable[i];
      // Marked inside the critical section: two tasks scanning at once could otherwise both take
      // the same box.
      box->bUsed = TRUE;
      // The fill pattern makes an event that was never written stand out in a memory dump;
      // __WmPutEvent overwrites all of it.
      memset(&box->event, 0xCC, sizeof(box->event));
      box->pEBNext = nullptr;
      break;
    }
  }
  if (box == nullptr) {
    NEVER_GET_HERE();
    SysSetLastError(EM_ERR_NO_FREE_BOX);
  }
  return box;
}

// Takes no lock itself: both callers hold the critical section, and both copy the event out first
// because the fill destroys it. Clearing bUsed offers the box to __WmCreateEventBox again.
void __WmDeleteEventBox(WmEventBox* box) {
  memset(&box->event, 0xDD, sizeof(box->event));
  box->pEBNext = nullptr;
  box->bUsed = FALSE;
}

// Which per-kind counter an event also counts in, or -1.
int WmQueuedKind(const WmEvent* pEvent, const char** pLogWord) {
  *pLogWord = nullptr;
  switch (pEvent->any.type) {
    case EV_KEY_RELEASED:
      return EVQ_KEY;
    case EV_TOUCH_IND:
      return EVQ_TOUCH;
    case EV_NOTIFY:
      break;
    default:
      return -1;
  }
  // Key releases and touches count for every destination, but a notify gets a counter of its own
  // only when addressed to the boot event handler. With no boot handler installed, notifies count
  // in EVQ_ANY alone.
  HEventHandler boot = _EmGetBootEventHandler();
  if (boot == INVALID_HOBJ || pEvent->notify.hDestEventHandler != boot) return -1;
  switch (pEvent->notify.nType) {
    case FLIP_ROTATED:
      *pLogWord = "flipRotateEventCount";
      return EVQ_FLIP_ROTATION;
    case CAMERA_ACTIVATED:
    case CAMERA_DEACTIVATED:
      *pLogWord = "CameraEventCount";
      return EVQ_CAMERA;
    case EXT_STORAGE_INSERTED:
    case EXT_STORAGE_REMOVED:
      *pLogWord = "extStorageInsertEventCount";
      return EVQ_EXT_STORAGE;
    case EM_NOTIFY_SLIDE_UP:
    case EM_NOTIFY_SLIDE_DOWN:
      *pLogWord = "flipEventCount";
      return EVQ_FLIP;
    case EM_NOTIFY_HOLD_KEY_LOCK:
    case EM_NOTIFY_HOLD_KEY_UNLOCK:
      *pLogWord = "HoldKeyEventCount";
      return EVQ_HOLD_KEY;
    case EM_NOTIFY_CAMERA_MODE_KEY_PRESSED:
      return EVQ_CAMERA_MODE_KEY;
    default:
      return -1;
  }
}

// Raising and lowering classify the event afresh, so its type, destination and nType must be the
// same both times or the counters drift apart. Example: a FLIP_ROTATED notify to the boot handler
// moves EVQ_ANY and EVQ_FLIP_ROTATION from 0 to 1, and taking it brings both back to 0.
void WmChangeQueuedEventCount(const WmEvent* pEvent, int delta, const char* fnName) {
  const char* logWord;
  int kind = WmQueuedKind(pEvent, &logWord);
  int count = 0;
  {
    EmCriticalSection cs;
    eventMgr.queuedEventCount[EVQ_ANY] += delta;
    if (kind >= 0) {
      eventMgr.queuedEventCount[kind] += delta;
      // Copied under the lock so that the debug line, printed after it is released, shows the
      // value this change produced.
      count = eventMgr.queuedEventCount[kind];
    }
  }
  if (logWord != nullptr) SysDebugPrintf(EM_CODE_QUEUE, "%s: %s %d.\n", fnName, logWord, count);
}

}  // namespace

void __WmInitQueues() {
  for (int i = 0; i < EM_EVENT_BOX_COUNT_MAX; ++i) {
    memset(&eventBoxTable[i], 0, sizeof(eventBoxTable[i]));
  }
  for (int q = 0; q < EM_EVENT_QUEUE_COUNT_MAX; ++q) {
    memset(&eventMgr.evQueueTable[q], 0, sizeof(eventMgr.evQueueTable[q]));
    // Zero is a valid task handle, so the cleared entry needs an explicit "no owner".
    eventMgr.evQueueTable[q].obj.hOwnerTask = INVALID_HOBJ;
  }
  // __WmCreateQueue takes any other value in the H slot to mean that the task already has its
  // queues, and a zero would name queue 0.
  for (int t = 0; t < EM_TASK_COUNT_MAX; ++t)
    for (int p = 0; p < EM_QUEUE_PRIO_COUNT_MAX; ++p) eventMgr.hEventQueue[t][p] = INVALID_HOBJ;
}

BOOL __WmVerifyEventQueue(HObj hQueue) {
  return hQueue >= 0 && hQueue < EM_EVENT_QUEUE_COUNT_MAX &&
         eventMgr.evQueueTable[hQueue].obj.bUsed;
}

// FALSE also means "not for a local queue": WmDeliver then sends the event through the OS message
// queue. The queued-event counters are not touched here; WmDeliverCounted has already raised them.
BOOL __WmPutEvent(HTask hTask, WmEvent* pEvent, BOOL bUrgent) {
  (void)bUrgent;  // urgent sends are refused before they get here
  if (!REQUIRE_TEXT(__OsVerifyTask(hTask) && pEvent != nullptr,
                    "__OsVerifyTask(hTask) && pEvent != NULL"))
    return FALSE;
  UINT16 type = pEvent->any.type;
  // The first test is a numeric range, so a type numbered between EV_CREATE and EV_EXPOSE goes
  // local without being named here.
  BOOL local =
      (type >= EV_CREATE && type <= EV_EXPOSE) || type == EV_EHGROUP_DESTROY || type == EV_NOTIFY;
  if (!local) return FALSE;
  // Events are put only into the H queue, so a task's local events keep their sending order among
  // themselves.
  HObj hQueue = eventMgr.hEventQueue[hTask][EM_QUEUE_PRIO_H];
  // A task that could get no local queues (all fifteen taken) is served
  // through its message queue instead.
  if (!__WmVerifyEventQueue(hQueue)) return FALSE;
  WmEventBox* box = __WmCreateEventBox();
  if (box == nullptr) return FALSE;
  // No lock is needed for the copy: the box is marked used but not yet linked, so no queue leads
  // to it.
  memcpy(&box->event, pEvent, sizeof(box->event));
  {
    EmCriticalSection cs;
    WmEventQueue* q = &eventMgr.evQueueTable[hQueue];
    // Appends at the tail. The first box becomes both pEBFirst and pEBLast; a second is linked
    // behind the first and only pEBLast moves. The box's own pEBNext is already null from its
    // creation.
    if (q->pEBLast == nullptr) {
      q->pEBFirst = box;
    } else {
      q->pEBLast->pEBNext = box;
    }
    q->pEBLast = box;
    q->eventCount++;
  }
  SysDebugPrintf(EM_CODE_QUEUE,
                 "__WmPutEvent: Task %s(%d) puts an event (type %s(0x%X), id %04X, "
                 "hDestEventHandler %d) to the "
                 "tail of queue %s(%d).\n",
                 WmTaskName(hTask), hTask, __WmGetEventType(type), type, pEvent->any.id,
                 pEvent->any.hDestEventHandler, eventMgr.evQueueTable[hQueue].obj.szName, hQueue);
  return TRUE;
}

BOOL __WmGetEvent(HTask hTask, WmEvent* pEvent) {
  if (hTask < 0 || hTask >= EM_TASK_COUNT_MAX) return FALSE;
  HObj hQueue = INVALID_HOBJ;
  {
    EmCriticalSection cs;
    // The search starts at H on each call, so M and L are reached only while the queues before
    // them are empty or missing.
    for (int p = 0; p < EM_QUEUE_PRIO_COUNT_MAX; ++p) {
      HObj q = eventMgr.hEventQueue[hTask][p];
      if (!__WmVerifyEventQueue(q) || eventMgr.evQueueTable[q].pEBFirst == nullptr) continue;
      hQueue = q;
      break;
    }
    if (hQueue == INVALID_HOBJ) return FALSE;
    WmEventQueue* q = &eventMgr.evQueueTable[hQueue];
    WmEventBox* box = q->pEBFirst;
    memcpy(pEvent, &box->event, sizeof(*pEvent));
    // Taking the only box must clear both ends; otherwise pEBLast would still point at a freed box
    // and the next put would link behind it.
    if (q->pEBFirst == q->pEBLast) {
      q->pEBFirst = q->pEBLast = nullptr;
    } else {
      q->pEBFirst = box->pEBNext;
    }
    // Comes after the unlinking, because it clears the pEBNext that the new head is read from.
    __WmDeleteEventBox(box);
    q->eventCount--;
  }
  SysDebugPrintf(EM_CODE_QUEUE,
                 "__WmGetEvent: Task %s(%d) dequeued an event (type %s(0x%X), id %04X, "
                 "hDestEventHandler %d) from "
                 "queue %s(%d).\n",
                 WmTaskName(hTask), hTask, __WmGetEventType(pEvent->any.type), pEvent->any.type,
                 pEvent->any.id, pEvent->any.hDestEventHandler,
                 eventMgr.evQueueTable[hQueue].obj.szName, hQueue);
  return TRUE;
}

// Returns the handle without recording it; __WmCreateQueue stores it in the task's row of
// hEventQueue.
HObj __WmCreateQueueInternal(HTask hTask, int priority) {
  if (!ASSERT_TEXT(__OsVerifyTask(hTask), "__OsVerifyTask(hTask)")) return INVALID_HOBJ;
  if (!ASSERT_TEXT(EM_QUEUE_PRIO_MIN <= priority && priority <= EM_QUEUE_PRIO_MAX,
                   "EM_QUEUE_PRIO_MIN <= priority && priority <= EM_QUEUE_PRIO_MAX"))
    return INVALID_HOBJ;
  HObj hQueue = __OsCreateObject(eventMgr.evQueueTable, sizeof(WmEventQueue),
                                 EM_EVENT_QUEUE_COUNT_MAX, s_queueNames[priority]);
  if (hQueue == INVALID_HOBJ) return INVALID_HOBJ;
  {
    EmCriticalSection cs;
    WmEventQueue* q = &eventMgr.evQueueTable[hQueue];
    q->obj.bUsed = TRUE;
    q->obj.hOwnerTask = hTask;
    q->eventCount = 0;
    q->pEBFirst = q->pEBLast = nullptr;
  }
  SysDebugPrintf(EM_CODE_QUEUE, "__WmCreateQueue: Task %s(%d) created event queue %s(%d).\n",
                 WmTaskName(hTask), hTask, s_queueNames[priority], hQueue);
  return hQueue;
}

void __WmCreateQueue(HTask hTask) {
  if (hTask < 0 || hTask >= EM_TASK_COUNT_MAX) return;
  HObj* row = eventMgr.hEventQueue[hTask];
  // The H slot stands for the whole set, which works because creation leaves all three queues or
  // none. Fifteen queues are enough for five tasks.
  if (row[EM_QUEUE_PRIO_H] != INVALID_HOBJ) return;
  // All three or none: a task with only some of its queues would lose
  // events to the missing ones.
  if (CHECK_TEXT(
          (row[EM_QUEUE_PRIO_H] = __WmCreateQueueInternal(hTask, EM_QUEUE_PRIO_H)) != INVALID_HOBJ,
          "(pSelf->hEventQueue[hTask][EM_QUEUE_PRIO_H] = __WmCreateQueueInternal(hTask, "
          "EM_QUEUE_PRIO_H)) "
          "!= INVALID_HOBJ") &&
      CHECK_TEXT(
          (row[EM_QUEUE_PRIO_M] = __WmCreateQueueInternal(hTask, EM_QUEUE_PRIO_M)) != INVALID_HOBJ,
          "(pSelf->hEventQueue[hTask][EM_QUEUE_PRIO_M] = __WmCreateQueueInternal(hTask, "
          "EM_QUEUE_PRIO_M)) "
          "!= INVALID_HOBJ") &&
      CHECK_TEXT(
          (row[EM_QUEUE_PRIO_L] = __WmCreateQueueInternal(hTask, EM_QUEUE_PRIO_L)) != INVALID_HOBJ,
          "(pSelf->hEventQueue[hTask][EM_QUEUE_PRIO_L] = __WmCreateQueueInternal(hTask, "
          "EM_QUEUE_PRIO_L)) "
          "!= INVALID_HOBJ"))
    return;
  // The chain above stops at the first failure. If M fails, H holds a queue while M and L are
  // INVALID_HOBJ, so only H is deleted, and the reset row lets a later call try again.
  for (int p = 0; p < EM_QUEUE_PRIO_COUNT_MAX; ++p) {
    if (row[p] != INVALID_HOBJ)
      __OsDeleteObject(eventMgr.evQueueTable, sizeof(WmEventQueue), EM_EVENT_QUEUE_COUNT_MAX,
                       row[p]);
    row[p] = INVALID_HOBJ;
  }
}

BOOL __WmDeleteQueueInternal(HObj hQueue) {
  HTask hCur = OsGetCurrentTask();
  if (!REQUIRE_TEXT(hCur != INVALID_HOBJ, "hCurrentTask != INVALID_HOBJ")) return FALSE;
  if (!ASSERT_TEXT(__WmVerifyEventQueue(hQueue), "__WmVerifyEventQueue(hQueue)")) return FALSE;
  WmEventQueue* q = &eventMgr.evQueueTable[hQueue];
  HTask owner = q->obj.hOwnerTask;
  // Events still queued are lost with the queue; they leave the counters too.
  WmEvent dropped;
  BOOL hadEvents = FALSE;
  // The lock is taken anew for each box, so that lowering the counters, which asks the boot seam
  // and may print, runs outside it.
  for (;;) {
    WmEventBox* box;
    {
      EmCriticalSection cs;
      box = q->pEBFirst;
      if (box == nullptr) break;
      q->pEBFirst = box->pEBNext;
      if (q->pEBFirst == nullptr) q->pEBLast = nullptr;
      q->eventCount--;
      // The counters need the event's type and destination, which deleting the box overwrites.
      memcpy(&dropped, &box->event, sizeof(dropped));
      __WmDeleteEventBox(box);
    }
    hadEvents = TRUE;
    __WmDecrementQueuedEventCount(&dropped);
  }
  // Lost events do not fail the deletion: the caller gets TRUE and finds the loss only in the last
  // error.
  if (hadEvents) SysSetLastError(EM_ERR_QUEUE_NOT_EMPTY);
  q->eventCount = 0;
  __OsDeleteObject(eventMgr.evQueueTable, sizeof(WmEventQueue), EM_EVENT_QUEUE_COUNT_MAX, hQueue);
  SysDebugPrintf(EM_CODE_QUEUE, "__WmDeleteQueue: Task %s(%d) deleted event queue %s(%d).\n",
                 WmTaskName(owner), owner, q->obj.szName, hQueue);
  return TRUE;
}

void __WmDeleteQueue(HTask hTask) {
  if (hTask < 0 || hTask >= EM_TASK_COUNT_MAX) return;
  for (int p = 0; p < EM_QUEUE_PRIO_COUNT_MAX; ++p) {
    HObj hQueue = eventMgr.hEventQueue[hTask][p];
    if (hQueue != INVALID_HOBJ) __WmDeleteQueueInternal(hQueue);
    // Reset even when the deletion was refused, so __WmPutEvent stops using the handle and
    // __WmCreateQueue can build a new set.
    eventMgr.hEventQueue[hTask][p] = INVALID_HOBJ;
  }
}

void __WmIncrementQueuedEventCount(const WmEvent* pEvent) {
  WmChangeQueuedEventCount(pEvent, +1, "__WmIncrementQueuedEventCount");
}

// Undoes one increment, when a delivery fails, an event is received or a queue is deleted with
// events in it.
void __WmDecrementQueuedEventCount(const WmEvent* pEvent) {
  WmChangeQueuedEventCount(pEvent, -1, "__WmDecrementQueuedEventCount");
}

// Reads without the critical section, so the answer is a snapshot that another task may already
// have changed.
int _WmGetQueuedEventCount(int kind) {
  if (!REQUIRE(kind >= 0 && kind < EVQ_MAX)) return 0;
  return eventMgr.queuedEventCount[kind];
}
