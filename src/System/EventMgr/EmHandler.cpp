// Event handlers: the 150-slot handler table, creation with its rotating
// slot cursor, the life-cycle calls (start, stop, delete, exit), the state
// transitions, the event-map dispatch and the call of a handler function
// with the owning module on the caller-module stack.
//
// Relies on the OS layer for the task of the caller, the task's list of
// assigned handlers, the critical section and the caller-module stack, and
// on the system base for the module's static base and for reports.
#include <cstring>

#include "EmInternal.h"

namespace {

// Next slot to probe; successive probes step by two through 1..149.
int s_ehCursor = 1;

const char* const s_stateNames[] = {"EHS_DESTROYED", "EHS_CREATED", "EHS_STARTED", "EHS_STOPPED"};

void WmFillControlEvent(WmEvent* pEvent, UINT16 type, HEventHandler h, int retCode) {
  memset(pEvent, 0, sizeof(*pEvent));
  pEvent->control.type = type;
  pEvent->control.hDestEventHandler = h;
  pEvent->control.hDestWindow = INVALID_HOBJ;
  pEvent->control.hSrcEventHandler = WmGetCurrentEventHandler();
  pEvent->control.retCode = retCode;
}

BOOL WmRequireHandler(HEventHandler h) {
  if (__WmVerifyEventHandler(h)) return TRUE;
  _SysSaveAssertMsg("hEventHandler %d", h);
  REQUIRE_TEXT(FALSE, "__WmVerifyEventHandler(hEventHandler)");
  return FALSE;
}

// Arguments of a handler function called through the module stub.
struct EmStubCall {
  WmHandleEvent handleEvent;
  WmState* pState;
  WmEvent* pEvent;
};

ULONG WmStubTrampoline(ULONG a0, ULONG a1) {
  (void)a1;
  EmStubCall* call = reinterpret_cast<EmStubCall*>(a0);
  return (ULONG)call->handleEvent(call->pState, call->pEvent);
}

}  // namespace

void __WmInitHandlerTables() {
  for (int i = 0; i < EVENT_HANDLER_COUNT_MAX; ++i) {
    memset(&eventMgr.ehTable[i], 0, sizeof(eventMgr.ehTable[i]));
    eventMgr.ehTable[i].did = INVALID_DID;
    eventMgr.eh2GroupMap[i] = INVALID_HOBJ;
  }
  s_ehCursor = 1;
}

BOOL __WmVerifyEventHandler(HEventHandler h) {
  return h >= 1 && h < EVENT_HANDLER_COUNT_MAX && eventMgr.ehTable[h].bUsed;
}

BOOL __WmVerifyEventHandlerRange(UINT32 h) {
  return h < (UINT32)EVENT_HANDLER_COUNT_MAX || h == ALL_MAIN_EVENT_HANDLERS ||
         h == ALL_EVENT_HANDLERS;
}

const char* __WmGetStateName(int state) {
  if (state < 0 || state > EHS_STOPPED) return "Unknown";
  return s_stateNames[state];
}

HEventHandler* __WmCurrentHandlerSlot() {
  HTask t = OsGetCurrentTask();
  if (t < 0 || t >= EM_TASK_COUNT_MAX) return nullptr;
  return &eventMgr.hCurrentEventHandler[t];
}

HEventHandler __WmCreateEventHandler(const char* szName, WmState* pState, WmEventMapEntry* eventMap,
                                     HEHGroup hEHGroup, ULONG flags, DID paramDID, BOOL bAsync,
                                     WmEventProcessCallback callback) {
  HTask hTask = OsGetCurrentTask();
  if (!REQUIRE_TEXT(szName != nullptr && strlen(szName) < (size_t)EM_OBJNAME_MAX,
                    "szName != NULL && AcStrlen(szName) < EM_OBJNAME_MAX"))
    return INVALID_HOBJ;
  if (!REQUIRE(eventMap != NULL)) return INVALID_HOBJ;
  if (!ASSERT_TEXT(hTask != INVALID_HOBJ, "hCurrentTask != INVALID_HOBJ")) {
    // A handler belongs to a task; without one it can never receive.
    SysSetLastError(EM_ERR_ASSIGN_FAILED);
    return INVALID_HOBJ;
  }

  DID did = OsGetCurrentDLL();
  if (paramDID != did) {
    _SysSaveAssertMsg("paramDID %#x, did %#x", (unsigned)paramDID, (unsigned)did);
    ASSERT(paramDID == did);
  }
  ULONG sb = 0;
  if (!_SysDllLdtGetSB(paramDID, &sb)) {
    SysSetLastError(EM_ERR_NO_MODULE_SB);
    return INVALID_HOBJ;
  }
  // Code linked into the image shares the image's data: it is called directly.
  if (paramDID == DID_ORVEL_BUILT_IN) sb = 0;

  HEventHandler h = INVALID_HOBJ;
  {
    EmCriticalSection cs;
    for (int probe = 0; probe < EVENT_HANDLER_COUNT_MAX; ++probe) {
      int s = s_ehCursor;
      s_ehCursor = ((s + 1) % (EVENT_HANDLER_COUNT_MAX - 1)) + 1;
      WmEventHandlerInfo* info = &eventMgr.ehTable[s];
      if (info->bUsed) continue;
      info->bUsed = TRUE;
      memset(info->eventHandler.szName, 0, sizeof(info->eventHandler.szName));
      strncpy(info->eventHandler.szName, szName, sizeof(info->eventHandler.szName) - 1);
      info->eventHandler.pState = pState;
      info->eventHandler.eventMap = eventMap;
      info->state = EHS_DESTROYED;
      info->sb = sb;
      info->did = paramDID;
      info->main = __WmEventHandlerProc;
      info->callback = callback;
      eventMgr.eh2GroupMap[s] = INVALID_HOBJ;
      h = s;
      break;
    }
  }
  if (h == INVALID_HOBJ) {
    SysSetLastError(EM_ERR_NO_FREE_HANDLER);
    _SysSaveAssertMsg("__WmCreateEventHandler: Slot is full\n");
    NEVER_GET_HERE();
    return INVALID_HOBJ;
  }

  if (!_OsAssignEventHandlerToTask(h, hTask)) {
    eventMgr.ehTable[h].bUsed = FALSE;
    SysSetLastError(EM_ERR_ASSIGN_FAILED);
    _SysSaveAssertMsg("__WmCreateEventHandler: Assigning event handler to task is failed\n");
    NEVER_GET_HERE();
    return INVALID_HOBJ;
  }

  __WmCreateQueue(hTask);

  if (hEHGroup != INVALID_HOBJ) {
    WmJoinEventHandlerInGroup(hEHGroup, h);
  } else {
    SysDebugPrintf(EM_CODE_EH, "__WmCreateEventHandler: EH %s(%d) is not added to any EHGroup.\n",
                   szName, h);
  }

  WmEvent ev;
  WmFillControlEvent(&ev, EV_CREATE, h, 0);
  BOOL ok;
  if (!bAsync) {
    ev.control.id = WmGetNextEventID();
    ok = WmProcessEvent(&ev);
  } else {
    ok = WmSendEvent(&ev);
  }
  if (!ok) {
    {
      EmCriticalSection cs;
      eventMgr.ehTable[h].bUsed = FALSE;
      eventMgr.ehTable[h].state = EHS_DESTROYED;
    }
    _OsUnassignEventHandler(h);
    SysSetLastError(EM_ERR_CREATE_FAILED);
    if (hEHGroup != INVALID_HOBJ) WmWithdrawEventHandlerFromGroup(hEHGroup, h);
    return INVALID_HOBJ;
  }
  SysDebugPrintf(EM_CODE_EH,
                 bAsync ? "__WmCreateEventHandler: EH %s(%d) is being created.\n"
                        : "__WmCreateEventHandler: EH %s(%d) is created.\n",
                 szName, h);
  if (flags == EM_EH_CREATE_START) {
    if (bAsync)
      WmStartEventHandlerEx(h, callback);
    else
      WmStartEventHandler(h);
  }
  return h;
}

BOOL __WmProcessControlEvent(HEventHandler h, UINT16 type, int retCode) {
  WmEvent ev;
  WmFillControlEvent(&ev, type, h, retCode);
  ev.control.id = WmGetNextEventID();
  return WmProcessEvent(&ev);
}

BOOL __WmSendControlEvent(HEventHandler h, UINT16 type, int retCode) {
  WmEvent ev;
  WmFillControlEvent(&ev, type, h, retCode);
  return WmSendEvent(&ev);
}

BOOL WmStartEventHandler(HEventHandler h) {
  if (!WmRequireHandler(h)) return FALSE;
  if (!__WmProcessControlEvent(h, EV_START, 0)) {
    SysSetLastError(EM_ERR_START_FAILED);
    return FALSE;
  }
  return TRUE;
}

BOOL WmStartEventHandlerEx(HEventHandler h, WmEventProcessCallback callback) {
  (void)callback;  // accepted for the callers' sake; the handler's own callback is used
  if (!WmRequireHandler(h)) return FALSE;
  return __WmSendControlEvent(h, EV_START, 0);
}

BOOL WmStopEventHandler(HEventHandler h) {
  if (!WmRequireHandler(h)) return FALSE;
  if (!__WmProcessControlEvent(h, EV_STOP, 0)) {
    SysSetLastError(EM_ERR_STOP_FAILED);
    return FALSE;
  }
  return TRUE;
}

BOOL WmStopEventHandlerEx(HEventHandler h) {
  if (!WmRequireHandler(h)) return FALSE;
  return __WmSendControlEvent(h, EV_STOP, 0);
}

BOOL WmDeleteEventHandler(HEventHandler h) {
  if (!WmRequireHandler(h)) return FALSE;
  if (!__WmProcessControlEvent(h, EV_DESTROY, -1)) {
    SysSetLastError(EM_ERR_DESTROY_FAILED);
    return FALSE;
  }
  return TRUE;
}

BOOL WmDeleteEventHandlerEx(HEventHandler h) {
  if (!WmRequireHandler(h)) return FALSE;
  return __WmSendControlEvent(h, EV_DESTROY, -1);
}

BOOL WmExitEventHandler(int retCode) {
  HEventHandler h = WmGetCurrentEventHandler();
  if (!WmRequireHandler(h)) return FALSE;
  if (!__WmProcessControlEvent(h, EV_DESTROY, retCode)) {
    SysSetLastError(EM_ERR_DESTROY_FAILED);
    return FALSE;
  }
  return TRUE;
}

BOOL WmExitEventHandlerEx(int retCode) {
  HEventHandler h = WmGetCurrentEventHandler();
  if (!WmRequireHandler(h)) return FALSE;
  return __WmSendControlEvent(h, EV_DESTROY, retCode);
}

HEventHandler WmGetEventHandlerByName(const char* szName) {
  if (!REQUIRE(szName != NULL)) return INVALID_HOBJ;
  char name[EM_OBJNAME_MAX];
  strncpy(name, szName, sizeof(name) - 1);
  name[sizeof(name) - 1] = '\0';
  {
    EmCriticalSection cs;
    for (int i = 1; i < EVENT_HANDLER_COUNT_MAX; ++i) {
      if (eventMgr.ehTable[i].bUsed && strcmp(eventMgr.ehTable[i].eventHandler.szName, name) == 0)
        return i;
    }
  }
  SysSetLastError(EM_ERR_HANDLER_NOT_FOUND);
  return INVALID_HOBJ;
}

WmEventHandlerState WmGetEventHandlerState(HEventHandler h) {
  if (!WmRequireHandler(h)) return EHS_DESTROYED;
  return eventMgr.ehTable[h].state;
}

WmEventHandlerInfo* WmGetEventHandlerInfo(HEventHandler h) {
  if (!WmRequireHandler(h)) return nullptr;
  return &eventMgr.ehTable[h];
}

BOOL WmIsEventHandlerValid(HEventHandler h) { return __WmVerifyEventHandler(h); }

const char* WmGetEventHandlerName(HEventHandler h) {
  if (!__WmVerifyEventHandler(h)) return "Invalid";
  return eventMgr.ehTable[h].eventHandler.szName;
}

int _WmGetEventHandlerCount() {
  int count = 0;
  for (int i = 0; i < EVENT_HANDLER_COUNT_MAX; ++i) {
    if (!eventMgr.ehTable[i].bUsed) continue;
    SysDebugPrintf(EM_CODE_EH, "_WmGetEventHandlerCount: [%d] %s\n", i,
                   eventMgr.ehTable[i].eventHandler.szName);
    ++count;
  }
  return count;
}

HEventHandler WmGetCurrentEventHandler() {
  HEventHandler* slot = __WmCurrentHandlerSlot();
  return slot != nullptr ? *slot : INVALID_HOBJ;
}

void WmSetCurrentEventHandler(HEventHandler h) {
  if (h == 0) {
    ASSERT_TEXT(FALSE, "hEventHandler!=0");
    return;
  }
  HEventHandler* slot = __WmCurrentHandlerSlot();
  if (slot == nullptr) return;
  *slot = h;
  if (h >= 1 && h < EVENT_HANDLER_COUNT_MAX)
    eventMgr.hCurrentEHGroup = eventMgr.eh2GroupMap[h];
  else
    eventMgr.hCurrentEHGroup = INVALID_HOBJ;
}

HTask _WmGetTaskByEventHandler(HEventHandler h) {
  if (!__WmVerifyEventHandler(h)) return INVALID_HOBJ;
  TOsAL* os = _OsGetComponent();
  EmCriticalSection cs;
  for (int t = 0; t < OS_TASK_COUNT_MAX; ++t) {
    const OsTask& task = os->osTaskTable[t];
    if (!task.obj.bUsed) continue;
    for (int k = 0; k < OS_TASK_EVENT_HANDLER_MAX; ++k) {
      if (task.eventHandlers[k] == h) return t;
    }
  }
  return INVALID_HOBJ;
}

BOOL _WmTransitEventHandlerState(HEventHandler h, WmEventHandlerState state) {
  if (!ASSERT_TEXT(h >= 1 && h < EVENT_HANDLER_COUNT_MAX,
                   "__WmVerifyEventHandlerRange(hEventHandler)"))
    return FALSE;
  WmEventHandlerInfo* info = &eventMgr.ehTable[h];
  if (!info->bUsed) {
    SysSetLastError(EM_ERR_HANDLER_NOT_FOUND);
    return FALSE;
  }
  info->state = state;
  SysDebugPrintf(EM_CODE_EH, "_WmTransitEventHandlerState: EH %s(%d)'s state is now %s.\n",
                 info->eventHandler.szName, h, __WmGetStateName(state));
  if (state == EHS_DESTROYED) info->bUsed = FALSE;
  return TRUE;
}

BOOL __WmEventHandlerProc(WmState* pState, WmEvent* pEvent) {
  HEventHandler h = pEvent->any.hDestEventHandler;
  if (h < 1 || h >= EVENT_HANDLER_COUNT_MAX) return FALSE;
  WmEventHandlerInfo* info = &eventMgr.ehTable[h];
  const WmEventMapEntry* map = info->eventHandler.eventMap;
  if (!REQUIRE_TEXT(map != nullptr, "eventMap != NULL")) return FALSE;
  UINT16 type = pEvent->any.type;
  for (const WmEventMapEntry* row = map; row->handleEvent != nullptr; ++row) {
    BOOL match = row->fromEvent <= row->toEvent ? (row->fromEvent <= type && type <= row->toEvent)
                                                : (row->toEvent <= type && type <= row->fromEvent);
    if (!match) continue;
    WmHandleEvent fn = row->handleEvent;
    UINT16 id = pEvent->any.id;
    __WmReportEhfStart(pEvent, reinterpret_cast<const void*>(fn));
    BOOL result = _WmCallEHFunction(fn, info, pState, pEvent);
    __WmReportEhfEnd(id, reinterpret_cast<const void*>(fn));
    return result;
  }
  return TRUE;  // no row: the event counts as handled
}

BOOL _WmCallEHFunction(WmHandleEvent handleEvent, WmEventHandlerInfo* pEHInfo, WmState* pState,
                       WmEvent* pEvent) {
  DID did;
  if (!ASSERT_TEXT((did = pEHInfo->did) != INVALID_DID, "(did = pEHInfo->did) != INVALID_DID"))
    return FALSE;
  _OsPushCallerDID(did);
  BOOL result;
  if (pEHInfo->sb == 0) {
    result = handleEvent(pState, pEvent);
  } else {
    // A module with its own data: run the function with its static base.
    EmStubCall call = {handleEvent, pState, pEvent};
    result =
        (BOOL)StubHandleEvent(reinterpret_cast<ULONG>(&call), 0, WmStubTrampoline, pEHInfo->sb);
  }
  DID popDid = _OsPopCallerDID();
  if (popDid != did) {
    _SysSaveAssertMsg("popDid=%#x,did=%#x", (unsigned)popDid, (unsigned)did);
    CHECK_TEXT(FALSE, "(popDid = _OsPopCallerDID()) == did");
  }
  return result;
}
