// Processing events: WmProcessEvent runs an event through the broker chain
// and then the destination handler's event map, carrying out the life-cycle
// transitions of control events; WmMainLoop is the event loop of a task.
//
// WmProcessEvent is re-entrant: handlers, timers and modal loops call it
// from inside another WmProcessEvent. Each call saves the task's current
// handler and the current event id and restores them on every way out; the
// caller-module stack is balanced by the push and pop around each handler
// function. Relies on the brokers (EmBroker.cpp), the handler table and the
// OS layer's task list of handlers.
#include <cstring>

#include "EmInternal.h"

namespace {

// Restores what a WmProcessEvent call changed, and reports its end.
void __WmRestore(HEventHandler savedEH, UINT16 savedID, UINT16 id) {
  if (savedEH != 0) WmSetCurrentEventHandler(savedEH);
  eventMgr.currentEventID = savedID;
  _WmReportProcessEventEnd(id);
}

BOOL __WmIsRegistered() { return pDllBaseEcomFactory[CID_EVENTMGR - CID_BASE].pClass != nullptr; }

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

  WmSetCurrentEventHandler(h);
  eventMgr.currentEventID = id;

  for (int p = 0; p < EBP_MAX; ++p) {
    WmEventBroker broker = eventMgr.ebTable[p].broker;
    if (broker == nullptr) continue;
    BOOL filtered = FALSE;
    BOOL result = FALSE;
    if (!broker(pEvent, &filtered, &result)) {
      __WmRestore(savedEH, savedID, id);
      return FALSE;
    }
    if (filtered) {
      SysDebugPrintf(EM_CODE_QUEUE, "WmProcessEvent: Event(id=%d) Filtered by Broker (%d)\n", id,
                     p);
      __WmRestore(savedEH, savedID, id);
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
      if (!__WmIsRegistered()) {
        __WmRestore(savedEH, savedID, id);
        return result;
      }
      __WmDumpRsrcAllocByEventHandler(h);
      // The queues to drop are those of the destroyed handler's task, which
      // need not be the task that processes its EV_DESTROY.
      HTask hOwner = _WmGetTaskByEventHandler(h);
      if (!_OsUnassignEventHandler(h)) {
        SysSetLastError(EM_ERR_HANDLER_NOT_FOUND);
        __WmRestore(savedEH, savedID, id);
        return FALSE;
      }
      if (!REQUIRE_TEXT(OsGetCurrentTask() != INVALID_HOBJ, "hCurrentTask != INVALID_HOBJ")) {
        __WmRestore(savedEH, savedID, id);
        return FALSE;
      }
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

  __WmRestore(savedEH, savedID, id);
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
