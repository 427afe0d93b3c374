// Processing events: WmProcessEvent runs an event through the broker chain
// and then the destination handler's event map, carrying out the life-cycle
// transitions of control events; WmMainLoop is the event loop of a task.
//
// WmProcessEvent is re-entrant: handlers, timers and modal loops call it
// from inside another WmProcessEvent. Each call saves the task's current
// handler and the current event id and a scope object restores them on
// every way out; the caller-module stack is balanced by the push and pop
// around each handler function. Relies on the brokers (EmBroker.cpp), the handler table and the
// OS layer's task list of handlers.
#include <cstring>
#include <exception>

#include "EmInternal.h"

namespace {

// The part of a WmProcessEvent call that runs with its event current: makes
// the destination handler and the event id current, and on every way out
// puts back the caller's handler and event id and reports the call's end.
// When the kernel stops the run it unwinds the task's stack; the call then
// never ends, so nothing is put back or reported.
class CurrentEventScope {
 public:
  CurrentEventScope(HEventHandler savedEH, UINT16 savedID, HEventHandler h, UINT16 id)
      : savedEH_(savedEH), savedID_(savedID), id_(id), unwinds_(std::uncaught_exceptions()) {
    WmSetCurrentEventHandler(h);
    eventMgr.currentEventID = id;
  }
  ~CurrentEventScope() {
    if (std::uncaught_exceptions() > unwinds_) return;
    if (savedEH_ != 0) WmSetCurrentEventHandler(savedEH_);
    eventMgr.currentEventID = savedID_;
    _WmReportProcessEventEnd(id_);
  }
  CurrentEventScope(const CurrentEventScope&) = delete;
  CurrentEventScope& operator=(const CurrentEventScope&) = delete;

 private:
  HEventHandler savedEH_;
  UINT16 savedID_;
  UINT16 id_;
  int unwinds_;
};

BOOL WmIsRegistered() { return pDllBaseEcomFactory[CID_EVENTMGR - CID_BASE].pClass != nullptr; }

}  // namespace

BOOL WmProcessEvent(WmEvent* pEvent) {
  HEventHandler savedEH = WmGetCurrentEventHandler();
  UINT16 savedID = eventMgr.currentEventID;
  if (!REQUIRE(pEvent != NULL)) return FALSE;
  __WmCheckSoftTimerCarrier();

  UINT16 type = pEvent->any.type;
  UINT16 id = pEvent->any.id;
  HEventHandler h = pEvent->any.hDestEventHandler;
  SysDebugPrintf(EM_CODE_QUEUE,
                 "WmProcessEvent: ***** type %s(0x%X), id %04X, hDestEventHandler %s(%d)\n",
                 __WmGetEventType(type), type, id, WmGetEventHandlerName(h), h);

  if (type == EV_EHGROUP_DESTROY) {
    HEHGroup g = (HEHGroup)pEvent->control.param1;
    if (!__WmRemoveAllEventHandlers(g)) return FALSE;
    {
      EmCriticalSection cs;
      eventMgr.ehGroupTable[g].bUsed = FALSE;
      eventMgr.ehGroupTable[g].bZombie = FALSE;
    }
    SysDebugPrintf(EM_CODE_EHGROUP, "WmProcessEvent: EHGroup %s(%d) is deleted.\n",
                   eventMgr.ehGroupTable[g].szName, g);
    return TRUE;
  }

  BOOL bResult = __WmVerifyEventHandlerRange((UINT32)h);
  if (!bResult) {
    _SysSaveAssertMsg(
        "__WmVerifyEventHandlerRange failed!pEvent->any.hDestEventHandler %d(0x%X), "
        "pEvent->any.id=0x%X, "
        "pEvent->any.type=0x%X\n",
        h, (unsigned)h, id, type);
    ASSERT(bResult);
    SysDebugPrintf(EM_CODE_QUEUE,
                   "WmProcessEvent: Destination event handler is out of range: %x.\n", (unsigned)h);
    return FALSE;
  }
  // The brokers and the map need one live handler: handle 0 and the fan-out
  // values are expanded only by WmSendEvent, and a free slot has no map.
  if (h < 1 || h >= EVENT_HANDLER_COUNT_MAX || !eventMgr.ehTable[h].bUsed) {
    SysDebugPrintf(EM_CODE_EXCEPTION, "WmProcessEvent: Destination event handler %d is not used.\n",
                   h);
    SysSetLastError(EM_ERR_HANDLER_NOT_FOUND);
    return FALSE;
  }

  CurrentEventScope scope(savedEH, savedID, h, id);

  for (int p = 0; p < EBP_MAX; ++p) {
    WmEventBroker broker = eventMgr.ebTable[p].broker;
    if (broker == nullptr) continue;
    BOOL filtered = FALSE;
    BOOL result = FALSE;
    if (!broker(pEvent, &filtered, &result)) return FALSE;
    if (filtered) {
      SysDebugPrintf(EM_CODE_QUEUE, "WmProcessEvent: Event(id=%d) Filtered by Broker (%d)\n", id,
                     p);
      return result;
    }
  }

  if (type == EV_CREATE)
    _WmTransitEventHandlerState(h, EHS_CREATED);
  else if (type == EV_START)
    _WmTransitEventHandlerState(h, EHS_STARTED);
  else if (type == EV_STOP)
    _WmTransitEventHandlerState(h, EHS_STOPPED);

  WmEventHandlerInfo* info = &eventMgr.ehTable[h];
  WmHandleEvent mainProc = info->main;
  WmEventProcessCallback callback = info->callback;
  __WmReportEhfStart(pEvent, reinterpret_cast<const void*>(mainProc));
  BOOL result = mainProc != nullptr ? mainProc(info->eventHandler.pState, pEvent) : FALSE;
  __WmReportEhfEnd(id, reinterpret_cast<const void*>(mainProc));
  SysDebugPrintf(
      EM_CODE_QUEUE, "WmProcessEvent: %s(%d) processed the event %s(0x%X:%04X) and returned %s.\n",
      WmGetEventHandlerName(h), h, __WmGetEventType(type), type, id, result ? "TRUE" : "FALSE");

  if (result && type >= EV_CREATE && type <= EV_RESPONSE) {
    if (type == EV_CREATE)
      SysDebugPrintf(EM_CODE_EH, "WmProcessEvent: EH %s(%d) is successfully created.\n",
                     WmGetEventHandlerName(h), h);
    else if (type == EV_START)
      SysDebugPrintf(EM_CODE_EH, "WmProcessEvent: EH %s(%d) is successfully started.\n",
                     WmGetEventHandlerName(h), h);
    else if (type == EV_STOP)
      SysDebugPrintf(EM_CODE_EH, "WmProcessEvent: EH %s(%d) is successfully stopped.\n",
                     WmGetEventHandlerName(h), h);
    else if (type == EV_DESTROY && eventMgr.ehTable[h].bUsed) {
      if (!WmIsRegistered()) return result;
      __WmDumpRsrcAllocByEventHandler(h);
      // The queues to drop are those of the destroyed handler's task, which
      // need not be the task that processes its EV_DESTROY.
      HTask hOwner = _WmGetTaskByEventHandler(h);
      if (!_OsUnassignEventHandler(h)) {
        SysSetLastError(EM_ERR_HANDLER_NOT_FOUND);
        return FALSE;
      }
      if (!REQUIRE_TEXT(OsGetCurrentTask() != INVALID_HOBJ, "hCurrentTask != INVALID_HOBJ"))
        return FALSE;
      if (hOwner != INVALID_HOBJ && !_OsIsEventHandlerAssigned(hOwner)) __WmDeleteQueue(hOwner);
      char name[EM_OBJNAME_MAX];
      memcpy(name, info->eventHandler.szName, sizeof(name));
      HEHGroup g = eventMgr.eh2GroupMap[h];
      _WmTransitEventHandlerState(h, EHS_DESTROYED);
      SysDebugPrintf(EM_CODE_EH, "WmProcessEvent: EH %s(%d) is successfully destroyed.\n", name, h);
      if (g != INVALID_HOBJ) WmWithdrawEventHandlerFromGroup(g, h);
    }
    if (callback != nullptr) {
      __WmReportEhfStart(pEvent, reinterpret_cast<const void*>(callback));
      callback(pEvent);
      __WmReportEhfEnd(id, reinterpret_cast<const void*>(callback));
    }
  }

  return result;
}

void WmMainLoop() {
  _OsSetStackLowWatermark();
  WmEvent event;
  for (;;) {
    if (!WmReceiveEvent(OS_WAIT_FOREVER, &event, nullptr)) continue;
    if (SysGetModuleStatus(MID_OSAL) == SYS_MODULE_STATUS_TERMINATED) {
      SysDebugPrintf(EM_CODE_EXCEPTION, "WmMainLoop : skip event because power off state\n");
      continue;
    }
    WmProcessEvent(&event);
    if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_HIGH) _OsClearOwnStack();
  }
}
