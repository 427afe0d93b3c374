// Event-handler groups: the 150-slot group table, the main handler of a
// group, membership of handlers and the deferred deletion of a group through
// an EV_EHGROUP_DESTROY carried by a live handler.
//
// Relies on the handler table (EmHandler.cpp), sending (EmSend.cpp) and the
// OS layer's critical section.
#include <cstring>

#include "EmInternal.h"

namespace {

BOOL WmRequireGroup(HEHGroup g) {
  if (__WmVerifyEHGroup(g)) return TRUE;
  REQUIRE_TEXT(FALSE, "__WmVerifyEHGroup(hEHGroup)");
  return FALSE;
}

}  // namespace

void __WmInitGroupTables() {
  for (int g = 0; g < EHGROUP_COUNT_MAX; ++g)
    memset(&eventMgr.ehGroupTable[g], 0, sizeof(eventMgr.ehGroupTable[g]));
  eventMgr.hSysEHGroup = INVALID_HOBJ;
}

BOOL __WmVerifyEHGroup(HEHGroup g) {
  return g >= 0 && g < EHGROUP_COUNT_MAX && eventMgr.ehGroupTable[g].bUsed;
}

HEHGroup WmCreateEHGroup(const char* szName, WmEventHandler* pMainEventHandler) {
  if (!REQUIRE_TEXT(szName != nullptr && strlen(szName) < (size_t)OBJNAME_MAX,
                    "szName != NULL && AcStrlen(szName) < OBJNAME_MAX"))
    return INVALID_HOBJ;
  HEHGroup g = INVALID_HOBJ;
  {
    EmCriticalSection cs;
    for (int i = 0; i < EHGROUP_COUNT_MAX; ++i) {
      WmEHGroupEntry* e = &eventMgr.ehGroupTable[i];
      if (e->bUsed) continue;
      e->bUsed = TRUE;
      e->bZombie = FALSE;
      memset(e->szName, 0, sizeof(e->szName));
      strncpy(e->szName, szName, sizeof(e->szName) - 1);
      e->pMainEventHandler = pMainEventHandler;
      g = i;
      break;
    }
  }
  if (g == INVALID_HOBJ) {
    SysSetLastError(EM_ERR_NO_FREE_GROUP);
    return INVALID_HOBJ;
  }
  SysDebugPrintf(EM_CODE_EHGROUP, "WmCreateEHGroup: EHGroup %s(%d) is created. Main EH is %s.\n",
                 szName, g,
                 pMainEventHandler != nullptr ? pMainEventHandler->szName : "not specified.");
  return g;
}

BOOL WmDeleteEHGroup(HEHGroup g) {
  if (!WmRequireGroup(g)) return FALSE;
  HEventHandler carrier = INVALID_HOBJ;
  for (int h = 1; h < EVENT_HANDLER_COUNT_MAX; ++h) {
    if (eventMgr.ehTable[h].bUsed && eventMgr.ehTable[h].state != EHS_DESTROYED) {
      carrier = h;
      break;
    }
  }
  if (carrier == INVALID_HOBJ) {
    // No live handler can carry the deletion: nothing would ever free the slot.
    SysSetLastError(EM_ERR_HANDLER_NOT_FOUND);
    return FALSE;
  }
  SysDebugPrintf(EM_CODE_EHGROUP,
                 "WmDeleteEHGroup: A destination event handler (%d) is selected randomly.\n",
                 carrier);
  eventMgr.ehGroupTable[g].bZombie = TRUE;
  WmEvent ev;
  memset(&ev, 0, sizeof(ev));
  ev.control.type = EV_EHGROUP_DESTROY;
  ev.control.hDestEventHandler = carrier;
  ev.control.hDestWindow = INVALID_HOBJ;
  ev.control.param1 = (ULONG)g;
  SysDebugPrintf(EM_CODE_EHGROUP, "WmDeleteEHGroup: EHGroup %s(%d) is being destroyed.\n",
                 eventMgr.ehGroupTable[g].szName, g);
  BOOL ok = WmSendEvent(&ev);
  // A deletion that was never sent must not leave the group a zombie for ever.
  if (!ok) eventMgr.ehGroupTable[g].bZombie = FALSE;
  return ok;
}

HEHGroup WmGetEHGroupByName(const char* szName) {
  if (!REQUIRE(szName != NULL)) return INVALID_HOBJ;
  for (int g = 0; g < EHGROUP_COUNT_MAX; ++g) {
    const WmEHGroupEntry& e = eventMgr.ehGroupTable[g];
    if (e.bUsed && strncmp(e.szName, szName, OBJNAME_MAX) == 0) return g;
  }
  return INVALID_HOBJ;
}

HEHGroup WmGetEHGroupByEventHandler(HEventHandler h) {
  if (!__WmVerifyEventHandler(h)) return INVALID_HOBJ;
  return eventMgr.eh2GroupMap[h];
}

BOOL WmSetMainEventHandlerObject(HEHGroup g, WmEventHandler* pMainEventHandler) {
  if (!WmRequireGroup(g)) return FALSE;
  eventMgr.ehGroupTable[g].pMainEventHandler = pMainEventHandler;
  return TRUE;
}

WmEventHandler* WmGetMainEventHandlerObject(HEHGroup g) {
  if (!WmRequireGroup(g)) return nullptr;
  return eventMgr.ehGroupTable[g].pMainEventHandler;
}

HEventHandler WmGetMainEventHandler(HEHGroup g) {
  if (!WmRequireGroup(g)) return INVALID_HOBJ;
  const WmEventHandler* main = eventMgr.ehGroupTable[g].pMainEventHandler;
  if (main == nullptr) return INVALID_HOBJ;
  return WmGetEventHandlerByName(main->szName);
}

BOOL WmIsEHGroupValid(HEHGroup g) { return __WmVerifyEHGroup(g); }

// Records handler h as a member of group to (INVALID_HOBJ: of none), after
// checking the group g it joins or leaves. The handler may already be
// destroyed (its slot freed) when it leaves its group; only its handle range
// matters here.
static BOOL WmMapHandlerToGroup(HEHGroup g, HEventHandler h, HEHGroup to) {
  if (!WmRequireGroup(g)) return FALSE;
  if (!REQUIRE_TEXT(h >= 1 && h < EVENT_HANDLER_COUNT_MAX, "__WmVerifyEventHandler(hEventHandler)"))
    return FALSE;
  EmCriticalSection cs;
  eventMgr.eh2GroupMap[h] = to;
  return TRUE;
}

BOOL WmJoinEventHandlerInGroup(HEHGroup g, HEventHandler h) {
  if (!WmMapHandlerToGroup(g, h, g)) return FALSE;
  SysDebugPrintf(EM_CODE_EHGROUP,
                 "WmJoinEventHandlerInGroup: EH %s(%d) is added to EHGroup %s(%d).\n",
                 WmGetEventHandlerName(h), h, eventMgr.ehGroupTable[g].szName, g);
  return TRUE;
}

BOOL WmWithdrawEventHandlerFromGroup(HEHGroup g, HEventHandler h) {
  if (!WmMapHandlerToGroup(g, h, INVALID_HOBJ)) return FALSE;
  SysDebugPrintf(EM_CODE_EHGROUP,
                 "WmWithdrawEventHandlerFromGroup: EH %s(%d) is removed from EHGroup %s(%d).\n",
                 eventMgr.ehTable[h].eventHandler.szName, h, eventMgr.ehGroupTable[g].szName, g);
  return TRUE;
}

BOOL WmEnumerateEventHandlersInGroup(HEHGroup g, HEventHandler* pEHBuf, int bufLen, int* pEHCount) {
  if (!REQUIRE(pEHBuf != NULL)) return FALSE;
  if (!WmRequireGroup(g)) return FALSE;
  int count = 0;
  {
    EmCriticalSection cs;
    for (int h = 1; h < EVENT_HANDLER_COUNT_MAX; ++h) {
      if (!eventMgr.ehTable[h].bUsed || eventMgr.eh2GroupMap[h] != g) continue;
      if (count < bufLen) pEHBuf[count] = h;
      ++count;
    }
  }
  if (pEHCount != nullptr) *pEHCount = count;
  return TRUE;
}

HEHGroup WmGetCurrentEHGroup() {
  HEventHandler h = WmGetCurrentEventHandler();
  if (h < 1 || h >= EVENT_HANDLER_COUNT_MAX) return INVALID_HOBJ;
  return eventMgr.eh2GroupMap[h];
}

HEHGroup _WmGetSysEHGroup() { return eventMgr.hSysEHGroup; }

int _WmGetEHGroupCount() {
  int count = 0;
  for (int g = 0; g < EHGROUP_COUNT_MAX; ++g)
    if (eventMgr.ehGroupTable[g].bUsed) ++count;
  return count;
}

BOOL __WmRemoveAllEventHandlers(HEHGroup g) {
  if (g < 0 || g >= EHGROUP_COUNT_MAX || !eventMgr.ehGroupTable[g].bUsed) {
    SysSetLastError(EM_ERR_GROUP_NOT_USED);
    return FALSE;
  }
  EmCriticalSection cs;
  for (int h = 0; h < EVENT_HANDLER_COUNT_MAX; ++h)
    if (eventMgr.eh2GroupMap[h] == g) eventMgr.eh2GroupMap[h] = INVALID_HOBJ;
  return TRUE;
}
