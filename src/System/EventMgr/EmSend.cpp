// Sending and receiving events: event ids, the event-name table, WmSendEvent
// with its fan-out to every handler (0xFFFF) or every group's main handler
// (0xFFFE), delivery to a task's local queue or its OS message queue, and
// WmReceiveEvent, WmPeekEvent and WmWaitEvent on the receiving side.
//
// Events are copied by value; nothing here allocates. Relies on the local
// queues (EmQueue.cpp), the handler and group tables and the OS layer's
// message queues, soft-timer carrier and critical section, and the kernel
// port (a wait for the next event is the task's idle loop).
#include <cstring>

#include "EmInternal.h"
#include "OemKernel.h"

BOOL gbEmInReceiveEvent = FALSE;
UINT32 gEmMonitor = 0;

namespace {

struct EmEventName {
  UINT16 type;
  const char* name;
};

// The event names the debug lines show; scanned up to the EV_ANYTYPE row.
const EmEventName s_eventNames[] = {
    {EV_ALARM, "EV_ALARM"},
    {EV_CREATE, "EV_CREATE"},
    {EV_DESTROY, "EV_DESTROY"},
    {EV_START, "EV_START"},
    {EV_STOP, "EV_STOP"},
    {EV_REQUEST, "EV_REQUEST"},
    {EV_RESPONSE, "EV_RESPONSE"},
    {EV_HIDE, "EV_HIDE"},
    {EV_EXPOSE, "EV_EXPOSE"},
    {EV_TIMER, "EV_TIMER"},
    {EV_EHGROUP_DESTROY, "EV_EHGROUP_DESTROY"},
    {EV_KEY_PRESSED, "EV_KEY_PRESSED"},
    {EV_KEY_RELEASED, "EV_KEY_RELEASED"},
    {EV_KEY_LONGPRESSED, "EV_KEY_LONGPRESSED"},
    {EV_KEY_TIMEOUT, "EV_KEY_TIMEOUT"},
    {EV_NOTIFY, "EV_NOTIFY"},
    {EV_SHOW, "EV_SHOW"},
    {EV_FOCUS, "EV_FOCUS"},
    {EV_DRAW, "EV_DRAW"},
    {EV_RESIZE, "EV_RESIZE"},
    {EV_ANYTYPE, "EV_ANYTYPE"},
};
static_assert(sizeof(s_eventNames) / sizeof(s_eventNames[0]) == 21, "21 named event types");

// Delivers one copy to task t: the sender's own local queue for its own
// control and notify events, the task's message queue for everything else.
BOOL WmDeliver(HTask hSender, HTask t, WmEvent* pEvent) {
  if (hSender != INVALID_HOBJ && t == hSender && __WmPutEvent(t, pEvent, FALSE)) return TRUE;
  return OsSendMessage(t, reinterpret_cast<const OsMessage*>(pEvent));
}

// Counts, delivers and logs one copy. The count goes up before the delivery:
// a receiver of higher priority runs inside the delivery and must find the
// event counted when it takes it.
BOOL WmDeliverCounted(HTask hSender, HTask t, WmEvent* pEvent) {
  __WmIncrementQueuedEventCount(pEvent);
  if (WmDeliver(hSender, t, pEvent)) return TRUE;
  __WmDecrementQueuedEventCount(pEvent);
  return FALSE;
}

// One fan-out of an event to every handler or every group's main handler.
// The event's destination names each receiver while its copy goes out and
// is put back to the broadcast id afterwards, also when a copy fails. Of an
// EV_NOTIFY sent from outside any task only the first copy is recorded.
struct WmBroadcast {
  HTask hTask;         // sending task, INVALID_HOBJ from outside
  HEventHandler hCur;  // sending handler
  WmEvent* pEvent;
  UINT16 type;
  BOOL fromOutside;
  UINT32 dest;           // ALL_EVENT_HANDLERS or ALL_MAIN_EVENT_HANDLERS
  const char* destName;  // its name in the debug line
  BOOL first;

  // Sends the copy for handler h; FALSE stops the fan-out.
  BOOL DeliverTo(HEventHandler h) {
    HTask t = _WmGetTaskByEventHandler(h);
    if (t == INVALID_HOBJ) {
      pEvent->any.hDestEventHandler = dest;
      SysSetLastError(EM_ERR_HANDLER_NOT_FOUND);
      return FALSE;
    }
    pEvent->any.hDestEventHandler = h;
    pEvent->any.id = WmGetNextEventID();
    if (type == EV_NOTIFY) pEvent->notify.bRecord = (first && fromOutside) ? TRUE : FALSE;
    first = FALSE;
    if (!WmDeliverCounted(hTask, t, pEvent)) {
      pEvent->any.hDestEventHandler = dest;
      return FALSE;
    }
    SysDebugPrintf(EM_CODE_QUEUE,
                   "__WmSendEventInternal: %s(%d) sent an event %s(0x%X:%04X) to %s: %s(%d).\n",
                   WmGetEventHandlerName(hCur), hCur, __WmGetEventType(type), type, pEvent->any.id,
                   destName, WmGetEventHandlerName(h), h);
    return TRUE;
  }

  BOOL Finish() {
    pEvent->any.hDestEventHandler = dest;
    return TRUE;
  }
};

}  // namespace

const char* __WmGetEventType(UINT16 type) {
  for (const EmEventName& row : s_eventNames) {
    if (row.type == type) return row.name;
    if (row.type == EV_ANYTYPE) break;
  }
  return "Unknown";
}

UINT16 WmGetNextEventID() {
  EmCriticalSection cs;
  return eventMgr.nextEventID++;
}

UINT16 WmGetCurrentEventID() { return eventMgr.currentEventID; }
void WmSetCurrentEventID(UINT16 id) { eventMgr.currentEventID = id; }

BOOL WmSendEvent(WmEvent* pEvent) {
  if (!REQUIRE(pEvent != NULL)) return FALSE;
  return __WmSendEventInternal(pEvent, FALSE);
}

BOOL WmSendUrgentEvent(WmEvent* pEvent) {
  (void)pEvent;
  BOOL bUrgent = TRUE;
  _SysSaveAssertMsg("don't use Urgent Send, this will be deleted near future");
  REQUIRE(!bUrgent);
  return FALSE;
}

BOOL __WmSendEventInternal(WmEvent* pEvent, BOOL bUrgent) {
  HTask hTask = OsGetCurrentTask();
  HEventHandler hCur = WmGetCurrentEventHandler();
  UINT32 dest = (UINT32)pEvent->any.hDestEventHandler;
  if (!__WmVerifyEventHandlerRange(dest)) {
    _SysSaveAssertMsg("__WmSendEventInternal: Destination event handler is out of range: %d.\n",
                      pEvent->any.hDestEventHandler);
    REQUIRE_TEXT(FALSE, "__WmVerifyEventHandlerRange(pEvent->any.hDestEventHandler)");
    return FALSE;
  }
  if (bUrgent) return WmSendUrgentEvent(pEvent);

  UINT16 type = pEvent->any.type;
  if (type >= EV_CREATE && type <= EV_RESPONSE) pEvent->control.hSrcEventHandler = hCur;
  BOOL fromOutside = (hTask == INVALID_HOBJ);

  if (dest != ALL_EVENT_HANDLERS && dest != ALL_MAIN_EVENT_HANDLERS) {
    HEventHandler h = (HEventHandler)dest;
    if (type == EV_NOTIFY) pEvent->notify.bRecord = fromOutside ? TRUE : FALSE;
    if (h < 1 || !eventMgr.ehTable[h].bUsed) {
      SysDebugPrintf(EM_CODE_EXCEPTION,
                     "__WmSendEventInternal: Destination event handler %d is not used.\n", h);
      return FALSE;
    }
    // A used slot in EHS_DESTROYED is a handler being created asynchronously
    // (destroying a handler frees its slot): its EV_CREATE, and the EV_START
    // that follows it in the same queue, must get through.
    if (eventMgr.ehTable[h].state == EHS_DESTROYED && type != EV_CREATE && type != EV_START) {
      SysDebugPrintf(EM_CODE_EXCEPTION,
                     "__WmSendEventInternal: Destination event handler %d is already destroyed.\n",
                     h);
      return FALSE;
    }
    HTask t = _WmGetTaskByEventHandler(h);
    if (t == INVALID_HOBJ) {
      SysSetLastError(EM_ERR_HANDLER_NOT_FOUND);
      return FALSE;
    }
    pEvent->any.id = WmGetNextEventID();
    if (!WmDeliverCounted(hTask, t, pEvent)) return FALSE;
    SysDebugPrintf(EM_CODE_QUEUE,
                   "__WmSendEventInternal: %s(%d) sent an event %s(0x%X:%04X) to %s(%d).\n",
                   WmGetEventHandlerName(hCur), hCur, __WmGetEventType(type), type, pEvent->any.id,
                   WmGetEventHandlerName(h), h);
    return TRUE;
  }

  if (dest == ALL_EVENT_HANDLERS) {
    WmBroadcast all = {
        hTask, hCur, pEvent, type, fromOutside, ALL_EVENT_HANDLERS, "ALL_EVENT_HANDLERS", TRUE};
    for (HEventHandler h = 0; h < EVENT_HANDLER_COUNT_MAX; ++h) {
      if (!eventMgr.ehTable[h].bUsed || eventMgr.ehTable[h].state == EHS_DESTROYED) continue;
      if (!all.DeliverTo(h)) return FALSE;
    }
    return all.Finish();
  }

  // ALL_MAIN_EVENT_HANDLERS
  WmBroadcast mains = {
      hTask, hCur, pEvent, type, fromOutside, ALL_MAIN_EVENT_HANDLERS, "ALL_MAIN_EVENT_HANDLERS",
      TRUE};
  for (HEHGroup g = 0; g < EHGROUP_COUNT_MAX; ++g) {
    const WmEHGroupEntry& e = eventMgr.ehGroupTable[g];
    if (!e.bUsed || e.bZombie || e.pMainEventHandler == nullptr) continue;
    HEventHandler h = WmGetEventHandlerByName(e.pMainEventHandler->szName);
    if (h == INVALID_HOBJ || eventMgr.ehTable[h].state == EHS_DESTROYED) continue;
    if (!mains.DeliverTo(h)) return FALSE;
  }
  return mains.Finish();
}

void __WmCheckSoftTimerCarrier() {
  TOsAL* os = _OsGetComponent();
  if (os->pSoftTimerList == nullptr) return;
  if (!os->osTimerTable[OSAL_SOFT_TIMER_HANDLE].obj.bUsed) return;
  if (!OsIsTimerActive(OSAL_SOFT_TIMER_HANDLE)) OsRestartSoftTimer();
}

BOOL __WmReceiveEventInternal(ULONG timeout, WmEvent* pEvent, UINT* pRemainingEventCount) {
  if (!REQUIRE(pEvent != NULL)) return FALSE;
  HTask hTask = OsGetCurrentTask();
  if (hTask == INVALID_HOBJ) return FALSE;
  // A wait "for ever" given as a 64-bit -1 is the OS layer's 32-bit one.
  if (timeout == (ULONG)-1) timeout = OS_WAIT_FOREVER;
  BOOL got;
  if (timeout == 0 && eventMgr.queuedEventCount[EVQ_ANY] == 0) {
    got = OsReceiveMessage(0, reinterpret_cast<OsMessage*>(pEvent), pRemainingEventCount);
  } else {
    got = __WmGetEvent(hTask, pEvent);
    if (!got)
      got = OsReceiveMessage(timeout, reinterpret_cast<OsMessage*>(pEvent), pRemainingEventCount);
  }
  if (got) __WmDecrementQueuedEventCount(pEvent);
  return got;
}

BOOL WmReceiveEvent(ULONG timeout, WmEvent* pEvent, UINT* pRemainingEventCount) {
  __WmCheckSoftTimerCarrier();
  gbEmInReceiveEvent = TRUE;
  // A task that waits for its next event is idle, not stuck: the host kernel
  // leaves such a wait out of its deadlock report (an event loop, or a modal
  // loop inside a handler, may wait for ever).
  const BOOL idle = timeout != 0 && OsGetCurrentTask() != INVALID_HOBJ;
  if (idle) OemKernelSetIdleWait(true);
  BOOL got = __WmReceiveEventInternal(timeout, pEvent, pRemainingEventCount);
  if (idle) OemKernelSetIdleWait(false);
  gbEmInReceiveEvent = FALSE;
  gEmMonitor++;
  return got;
}

BOOL WmPeekEvent(WmEvent* pEvent, UINT16 type, BOOL bRemove) {
  if (!REQUIRE(type == EV_ANYTYPE)) return FALSE;
  if (!REQUIRE(pEvent != NULL)) return FALSE;
  if (!REQUIRE(OsGetCurrentTask() != INVALID_HOBJ)) return FALSE;
  if (bRemove) return WmReceiveEvent(0, pEvent, nullptr);
  return OsPeekMessage(reinterpret_cast<OsMessage*>(pEvent), nullptr);
}

BOOL WmWaitEvent(OsMessageCheckCallback checkRoutine, WmEvent* pEvent) {
  if (!REQUIRE(checkRoutine != NULL && pEvent != NULL)) return FALSE;
  BOOL wasRunning = __WmPauseWatchdog();
  BOOL got = OsWaitMessage(checkRoutine, reinterpret_cast<OsMessage*>(pEvent));
  if (wasRunning) __WmResumeWatchdog();
  // The event has left its queue: it no longer counts as queued.
  if (got) __WmDecrementQueuedEventCount(pEvent);
  return got;
}
