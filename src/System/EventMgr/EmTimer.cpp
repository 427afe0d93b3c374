// Event timers: wrappers over the OS layer's hard, soft and bound timers that
// record the calling event handler as the timer's owner, the callback the OS
// layer calls on every expiry (it turns the expiry into an EV_TIMER for the
// owner), and the timer broker (broker 4) that consumes that event on the
// owner's task and calls the timer's callback with the timer's module on the
// caller-module stack.
//
// A timer event whose start counter no longer matches the timer's belongs to
// an earlier start and is dropped without calling anything. Relies on the OS
// layer's timer tables and calls.
#include <cstring>

#include "EmInternal.h"

namespace {

const char* WmTimerOwnerName() { return WmGetEventHandlerName(WmGetCurrentEventHandler()); }

HEventHandler WmTimerOwner() {
  HEventHandler hCurEventHandler = WmGetCurrentEventHandler();
  ASSERT(hCurEventHandler != INVALID_HOBJ);
  return hCurEventHandler;
}

const char* WmSoftTimerName(HTimer h) {
  if (h < 0 || h >= OS_SOFT_TIMER_COUNT_MAX) return "";
  return _OsGetComponent()->osSoftTimerTable[h].obj.szName;
}

const char* WmHardTimerName(HTimer h) {
  if (h < 0 || h >= OS_TIMER_COUNT_MAX) return "";
  return _OsGetComponent()->osTimerTable[h].obj.szName;
}

// Calls a timer callback with the timer creator's module on the caller stack.
void WmCallTimerCallback(WmEvent* pEvent) {
  WmTimerEvent* pTimerEvent = &pEvent->timer;
  if (!ASSERT(pTimerEvent->did != INVALID_DID)) return;
  _OsPushCallerDID(pTimerEvent->did);
  __WmReportEhfStart(pEvent, reinterpret_cast<const void*>(pTimerEvent->timerCallback));
  pTimerEvent->timerCallback(pTimerEvent->hTimer, pTimerEvent->param);
  __WmReportEhfEnd(pTimerEvent->id, reinterpret_cast<const void*>(pTimerEvent->timerCallback));
  CHECK(_OsPopCallerDID() == pTimerEvent->did);
}

// TRUE when the event belongs to the timer's current start.
BOOL __WmIsTimerVaild(HTimer h, UINT16 startCounter) {
  return OsIsTimerActive(h) && __OsIsVaildTimer(h, startCounter);
}

// The soft timer whose expiry this callback-less event reports, or -1. The
// OS layer reports an expired soft timer without a callback with the soft
// timer's own handle; it is then still at the head of the soft-timer list.
HTimer WmExpiredSoftTimerWithoutCallback(const WmTimerEvent* pTimerEvent) {
  TOsAL* os = _OsGetComponent();
  const OsSoftTimer* head = os->pSoftTimerList;
  if (head == nullptr || head->timerCallback != nullptr) return INVALID_HOBJ;
  HTimer hHead = (HTimer)(head - os->osSoftTimerTable);
  if (pTimerEvent->hTimer == OSAL_SOFT_TIMER_HANDLE) return hHead;
  if (pTimerEvent->hTimer == hHead && head->startCounter == pTimerEvent->startCounter) return hHead;
  return INVALID_HOBJ;
}

}  // namespace

// ---- Soft timers ------------------------------------------------------------------
HTimer __WmCreateSoftTimer(const char* szTmName, const char* szFile, int nLine) {
  HEventHandler owner = WmTimerOwner();
  HTimer h = __OsCreateSoftTimer(szTmName, szFile, nLine);
  if (h == INVALID_HOBJ) return INVALID_HOBJ;
  _OsGetComponent()->osSoftTimerTable[h].hOwnerEventHandler = owner;
  SysDebugPrintf(EM_CODE_TIMER,
                 "WmCreateSoftTimer: EH %s(%d) created timer %s(%d) from (\"%s\":%d).\n",
                 WmTimerOwnerName(), owner, szTmName, h, szFile != nullptr ? szFile : "", nLine);
  return h;
}

HTimer __WmCreateTimer(const char* szTmName, const char* szFile, int nLine) {
  return __WmCreateSoftTimer(szTmName, szFile, nLine);
}

HTimer WmCreateTimerEx(const char* szTmName, int x, const char* szFile, int nLine) {
  (void)x;
  return __WmCreateSoftTimer(szTmName, szFile, nLine);
}

BOOL WmStartSoftTimer(HTimer h, ULONG timeout, OsTimerCallback callback, ULONG param) {
  BOOL ok = OsStartSoftTimer(h, timeout, callback, param);
  if (ok)
    SysDebugPrintf(
        EM_CODE_TIMER, "WmStartSoftTimer: EH %s(%d) started timer %s(%d) with param %ld.\n",
        WmTimerOwnerName(), WmGetCurrentEventHandler(), WmSoftTimerName(h), h, (long)param);
  return ok;
}

BOOL WmStartTimer(HTimer h, ULONG timeout, OsTimerCallback callback, ULONG param) {
  return WmStartSoftTimer(h, timeout, callback, param);
}

BOOL __WmDeleteSoftTimer(HTimer h, const char* szFile, int nLine) {
  char name[OBJNAME_MAX + 1];
  strncpy(name, WmSoftTimerName(h), sizeof(name) - 1);
  name[sizeof(name) - 1] = '\0';
  BOOL ok = __OsDeleteSoftTimer(h, szFile, nLine);
  if (ok)
    SysDebugPrintf(EM_CODE_TIMER,
                   "WmDeleteSoftTimer: EH %s(%d) deleted timer %s(%d) from (\"%s\":%d)\n",
                   WmTimerOwnerName(), WmGetCurrentEventHandler(), name, h,
                   szFile != nullptr ? szFile : "", nLine);
  return ok;
}

BOOL __WmDeleteTimer(HTimer h, const char* szFile, int nLine) {
  return __WmDeleteSoftTimer(h, szFile, nLine);
}

BOOL WmCancelSoftTimer(HTimer h) {
  BOOL ok = OsCancelSoftTimer(h);
  if (strcmp(WmSoftTimerName(h), "BmWatchdogTimer") == 0) {
    // The boot manager's watchdog timer keeps the power-save logic alive.
    _SysSaveAssertMsg("You are trying to cancel sleep timer");
    NEVER_GET_HERE();
  }
  SysDebugPrintf(EM_CODE_TIMER, "WmCancelSoftTimer: EH %s(%d) cancelled timer %s(%d).\n",
                 WmTimerOwnerName(), WmGetCurrentEventHandler(), WmSoftTimerName(h), h);
  return ok;
}

BOOL WmCancelTimer(HTimer h) { return WmCancelSoftTimer(h); }
BOOL WmIsTimerActive(HTimer h) { return OsIsSoftTimerActive(h); }
BOOL WmIsSoftTimerActive(HTimer h) { return OsIsSoftTimerActive(h); }

BOOL WmVerifyTimer(HTimer h) {
  return h >= 1 && h < OS_SOFT_TIMER_COUNT_MAX && _OsGetComponent()->osSoftTimerTable[h].obj.bUsed;
}

HTimer WmGetTimerByName(const char* szTmName) { return OsGetSoftTimerByName(szTmName); }

// Binds a callback to a timer with the OS layer's bind (soft or hard) and
// makes the calling handler the owner of the virtual timer it gets; caller
// names the operation in the debug line.
static HTimer WmBindOwnedTimer(const char* caller, HTimer (*bind)(const char*, OsTimerCallback),
                               const char* szTmName, OsTimerCallback callback) {
  HEventHandler owner = WmTimerOwner();
  HTimer hv = bind(szTmName, callback);
  if (hv == INVALID_HOBJ) return INVALID_HOBJ;
  int index = hv & 0xFF;
  if (!REQUIRE(index < OS_VIRTUAL_TIMER_COUNT_MAX)) return INVALID_HOBJ;
  _OsGetComponent()->osVirtualTimerTable[index].hOwnerEventHandler = owner;
  SysDebugPrintf(EM_CODE_TIMER, "%s: EH %s(%d) bound callback 0x%X to timer %s(0x%x).\n", caller,
                 WmTimerOwnerName(), owner, (unsigned)reinterpret_cast<uintptr_t>(callback),
                 szTmName, (unsigned)hv);
  return hv;
}

HTimer WmBindSoftTimer(const char* szTmName, OsTimerCallback callback) {
  return WmBindOwnedTimer("WmBindSoftTimer", OsBindSoftTimer, szTmName, callback);
}

HTimer WmBindTimer(const char* szTmName, OsTimerCallback callback) {
  return WmBindSoftTimer(szTmName, callback);
}

BOOL WmUnbindSoftTimer(HTimer h) {
  int index = h & 0xFF;
  if (!REQUIRE(index < OS_SOFT_TIMER_COUNT_MAX)) return FALSE;
  char name[OBJNAME_MAX + 1] = "";
  if (index < OS_VIRTUAL_TIMER_COUNT_MAX) {
    strncpy(name, _OsGetComponent()->osVirtualTimerTable[index].obj.szName, sizeof(name) - 1);
  }
  BOOL ok = OsUnbindSoftTimer(h);
  if (ok)
    SysDebugPrintf(EM_CODE_TIMER, "WmUnbindSoftTimer: EH %s(%d) unbound timer %s(0x%x).\n",
                   WmTimerOwnerName(), WmGetCurrentEventHandler(), name, (unsigned)h);
  return ok;
}

BOOL WmUnbindTimer(HTimer h) { return WmUnbindSoftTimer(h); }

// ---- Hard timers ------------------------------------------------------------------
HTimer WmCreateHardTimer(const char* szTmName) {
  HEventHandler owner = WmTimerOwner();
  HTimer h = OsCreateTimerEx(szTmName, nullptr, "", 0);
  if (h == INVALID_HOBJ) return INVALID_HOBJ;
  _OsGetComponent()->osTimerTable[h].hOwnerEventHandler = owner;
  SysDebugPrintf(EM_CODE_TIMER, "WmCreateHardTimer: EH %s(%d) created bindable timer %s(%d)\n",
                 WmTimerOwnerName(), owner, szTmName, h);
  return h;
}

BOOL WmStartHardTimer(HTimer h, ULONG timeout, OsTimerCallback callback, ULONG param) {
  BOOL ok = OsStartTimer(h, timeout, callback, param);
  if (ok)
    SysDebugPrintf(EM_CODE_TIMER, "WmStartTimer: EH %s(%d) started timer %s(%d) with param %ld.\n",
                   WmTimerOwnerName(), WmGetCurrentEventHandler(), WmHardTimerName(h), h,
                   (long)param);
  return ok;
}

HTimer WmBindHardTimer(const char* szTmName, OsTimerCallback callback) {
  return WmBindOwnedTimer("WmBindTimer", OsBindTimer, szTmName, callback);
}

BOOL WmVerifyHardTimer(HTimer h) {
  return h >= 0 && h < OS_TIMER_COUNT_MAX && _OsGetComponent()->osTimerTable[h].obj.bUsed;
}

BOOL WmIsHardTimerActive(HTimer h) {
  TOsAL* os = _OsGetComponent();
  if (((UINT32)h >> 24) == 0x01) {
    int index = h & 0xFF;
    if (!REQUIRE(index < OS_VIRTUAL_TIMER_COUNT_MAX)) return FALSE;
    if (os->osVirtualTimerTable[index].obj.bUsed) return os->osVirtualTimerTable[index].bActive;
    SysDebugPrintf(EM_CODE_TIMER, "OsIsTimerActive: Bind Timer(0x%x) is not available.\n",
                   (unsigned)h);
    return FALSE;
  }
  if (h < 1 || h >= OS_TIMER_COUNT_MAX) return FALSE;
  if (os->osTimerTable[h].obj.bUsed) return os->osTimerTable[h].bActive;
  SysDebugPrintf(EM_CODE_TIMER, "OsIsTimerActive: Timer(%d) is not available.\n", h);
  return FALSE;
}

BOOL WmCancelHardTimer(HTimer h) {
  if (!(h >= 0 && h < OS_TIMER_COUNT_MAX && __OsVerifyTimer(h))) {
    _SysSaveAssertMsg("hTimer %d", h);
    REQUIRE_TEXT(FALSE, "__OsVerifyTimer(hTimer)");
    return FALSE;
  }
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  TOsAL* os = _OsGetComponent();
  if (!os->osTimerTable[h].bActive) {
    SysDebugPrintf(EM_CODE_TIMER, "OsCancelTimer: hTimer[%d] bActive False.\n", h);
    return FALSE;
  }
  // The OS layer clears bActive, withdraws a signalled expiry and stops the
  // kernel timer.
  if (!OsCancelTimer(h)) return FALSE;
  SysDebugPrintf(EM_CODE_TIMER, "OsCancelTimer: Task %s(%d) cancelled timer %s(%d).\n",
                 hCurrentTask == INVALID_HOBJ ? "Native" : OsGetCurrentTaskName(), hCurrentTask,
                 WmHardTimerName(h), h);
  return TRUE;
}

BOOL __WmDeleteHardTimer(HTimer h, const char* szFile, int nLine) {
  if (h == INVALID_HOBJ || h == 0) {
    _SysSaveAssertMsg("hTimer %d(file=%s,line=%d)", h, szFile != nullptr ? szFile : "", nLine);
    REQUIRE_TEXT(FALSE, "hTimer != INVALID_HOBJ && hTimer != 0");
    return FALSE;
  }
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  TOsAL* os = _OsGetComponent();
  if (h < 0 || h >= OS_TIMER_COUNT_MAX) {
    _SysSaveAssertMsg("OsDeleteTimer: Trying to Delete invalid timer(%d)\n", h);
    REQUIRE_TEXT(FALSE, "0");
    return FALSE;
  }
  const OsTimer& t = os->osTimerTable[h];
  if (!t.obj.bUsed) {
    _SysSaveAssertMsg(
        "OsDeleteTimer: Trying to delete timer twice\"%s\"(%d) at (\"%s\":%d). which is created at "
        "\"%s\", and "
        "deleted first at \"%s\"\n",
        t.obj.szName, h, szFile != nullptr ? szFile : "", nLine, t.szCreateCallerInfo,
        t.szDeleteCallerInfo);
    REQUIRE_TEXT(FALSE, "0");
    return FALSE;
  }
  // The OS layer cancels the timer, deletes its kernel timer, releases the
  // timers bound to it, records the deleting site and frees the slot.
  return __OsDeleteTimer(h, szFile, nLine);
}

void _WmPrintTimerInfo(UINT32 code, HTimer h) {
  if (h < 0 || h >= OS_TIMER_COUNT_MAX) {
    SysDebugPrintf(code, "_WmPrintTimerInfo: Out of handle range %d\n", h);
    return;
  }
  const OsTimer& t = _OsGetComponent()->osTimerTable[h];
  SysDebugPrintf(code,
                 "_WmPrintTimerInfo: hTimer %d, bUsed %d, hOwnerTask %d, name %s, bActive %d, "
                 "startCounter %d, owner "
                 "EH %d, bindTimerCount %d\n",
                 h, t.obj.bUsed, t.obj.hOwnerTask, t.obj.szName, t.bActive, t.startCounter,
                 t.hOwnerEventHandler, (int)t.bindTimerCount);
}

// ---- Expiry to event and the timer broker ------------------------------------------------
BOOL __WmSendTimerEvent(HTask hOwnerTask, HEventHandler hOwnerEventHandler, HTimer hTimer,
                        OsTimerCallback timerCallback, DID did, ULONG param, UINT16 cbType,
                        UINT16 startCounter) {
  if (!REQUIRE(hOwnerTask != INVALID_HOBJ)) return FALSE;
  if (!REQUIRE(hOwnerEventHandler != INVALID_HOBJ)) return FALSE;
  if (!REQUIRE(hTimer != INVALID_HOBJ)) return FALSE;
  WmEvent ev;
  memset(&ev, 0, sizeof(ev));
  ev.timer.type = EV_TIMER;
  ev.timer.hDestEventHandler = hOwnerEventHandler;
  ev.timer.hTimer = hTimer;
  ev.timer.timerCallback = timerCallback;
  ev.timer.did = did;
  ev.timer.param = param;
  ev.timer.cbType = cbType;
  ev.timer.startCounter = startCounter;
  BOOL ok = WmSendEvent(&ev);
  if (!ok && hTimer == OSAL_SOFT_TIMER_HANDLE) {
    // The soft timers ride on timer 1: without this the others would stall.
    OsSetSoftTimerActive(OsGetExpiredSoftTimerHandle(), FALSE);
    OsRestartSoftTimer();
  }
  return ok;
}

void _WmSendTimerEventCallback(HTask hOwnerTask, HEventHandler hOwnerEventHandler, HTimer hTimer,
                               OsTimerCallback timerCallback, DID did, ULONG param, UINT16 cbType,
                               UINT16 startCounter) {
  __WmSendTimerEvent(hOwnerTask, hOwnerEventHandler, hTimer, timerCallback, did, param, cbType,
                     startCounter);
}

BOOL __WmProcessTimerEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  if (pEvent->any.type != EV_TIMER) return TRUE;
  WmTimerEvent* pTimerEvent = &pEvent->timer;
  switch (pTimerEvent->cbType) {
    case TIMER_EXPIRE: {
      if (pTimerEvent->timerCallback == nullptr) {
        HTimer hSoft = WmExpiredSoftTimerWithoutCallback(pTimerEvent);
        if (hSoft != INVALID_HOBJ) {
          SysDebugPrintf(0x00100001, "__WmProcessTimerEvent : timer(%d) expired without callback\n",
                         hSoft);
          OsSetSoftTimerActive(hSoft, FALSE);
          OsRestartSoftTimer();
        }
        return TRUE;  // a plain EV_TIMER for the owner's map
      }
      if (__WmIsTimerVaild(pTimerEvent->hTimer, pTimerEvent->startCounter)) {
        OsSetTimerActive(pTimerEvent->hTimer, FALSE);
        WmCallTimerCallback(pEvent);
      }
      *pbFiltered = TRUE;
      *pbResult = TRUE;
      return TRUE;
    }
    case TIMER_BIND_NOTIFY:
      if (pTimerEvent->timerCallback == nullptr) return TRUE;
      WmCallTimerCallback(pEvent);
      *pbFiltered = TRUE;
      *pbResult = TRUE;
      return TRUE;
    case TIMER_BIND_START:
      OsSetTimerActive(pTimerEvent->hTimer, TRUE);
      *pbFiltered = TRUE;
      *pbResult = TRUE;
      return TRUE;
    case TIMER_BIND_EXPIRE:
      if (pTimerEvent->timerCallback == nullptr) return TRUE;
      if (OsIsTimerActive(pTimerEvent->hTimer)) {
        OsSetTimerActive(pTimerEvent->hTimer, FALSE);
        WmCallTimerCallback(pEvent);
      } else {
        SysDebugPrintf(EM_CODE_TIMER,
                       "__WmProcessTimerEvent: TIMER_BIND_EXPIRE, hTimer(0x%x) not Active.\n",
                       (unsigned)pTimerEvent->hTimer);
      }
      *pbFiltered = TRUE;
      *pbResult = TRUE;
      return TRUE;
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}
