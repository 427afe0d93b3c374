// Hard timers (29 slots, one kernel timer each), their delivery on the task
// that started them, bound timers through which a second party attaches its
// callback to an existing hard or soft timer, the receive side of the
// remote-timer packets (no remote side exists here: the send side is empty),
// and the timer printouts.
//
// Expiry runs in the kernel's interrupt context and only sets the timer's
// bit on its owner task's queue event group; the owner task delivers it in
// its own context (OemOsSendTimerEvent, called from the message receive).
// The printouts show callbacks by their code addresses in the target's terms
// and their names from the call-stack symbol table. Relies on the message
// queues, the caller-module stack, the kernel timers and the system base's
// code addresses and symbol look-up.
#include <cstdio>
#include <cstring>

#include "OsALInternal.h"
#include "SysCrash.h"

KnTick __OsTimerMsToTicks(ULONG ms) { return (KnTick)SysMsToTicks(ms); }

BOOL __OsVerifyTimer(HTimer hTimer) {
  return hTimer >= 0 && hTimer < OS_TIMER_COUNT_MAX && osAL.osTimerTable[hTimer].obj.bUsed;
}

void __OsRecordCallerInfo(char* dst, const char* file, int line) {
  if (file == nullptr) file = "";
  size_t n = strnlen(file, 99);
  memcpy(dst, file, n);
  dst[n] = 0;
  if (n < 87) snprintf(dst + n, 100 - n, ":%d", line);
}

// ---- Kernel expiration routines ------------------------------------------------------
// Does nothing: the routine a timer holds until its first start.
static void OemOsTimerIdle(unsigned long id) { (void)id; }

// Sets timer n's bit on its owner's queue event group (interrupt context).
static void OemOsSendTimerEventN(unsigned long n) {
  HMsgQueue hQueue = osAL.osTimerTable[n].hMsgQueue;
  if (hQueue < 0 || hQueue >= OS_MSG_QUEUE_COUNT_MAX) return;
  KnEventGroup* g = osAL.osMsgQueueTable[hQueue].events;
  if (g != nullptr) KnSetEvents(g, 1u << n, KN_OR);
}

#define OS_TIMER_ROUTINE_(n) \
  void OemOsSendTimerEvent_##n(unsigned long) { OemOsSendTimerEventN(n); }
// clang-format off
OS_TIMER_ROUTINE_(0)
OS_TIMER_ROUTINE_(1)
OS_TIMER_ROUTINE_(2)
OS_TIMER_ROUTINE_(3)
OS_TIMER_ROUTINE_(4)
OS_TIMER_ROUTINE_(5)
OS_TIMER_ROUTINE_(6)
OS_TIMER_ROUTINE_(7)
OS_TIMER_ROUTINE_(8)
OS_TIMER_ROUTINE_(9)
OS_TIMER_ROUTINE_(10)
OS_TIMER_ROUTINE_(11)
OS_TIMER_ROUTINE_(12)
OS_TIMER_ROUTINE_(13)
OS_TIMER_ROUTINE_(14)
OS_TIMER_ROUTINE_(15)
OS_TIMER_ROUTINE_(16)
OS_TIMER_ROUTINE_(17)
OS_TIMER_ROUTINE_(18)
OS_TIMER_ROUTINE_(19)
OS_TIMER_ROUTINE_(20)
OS_TIMER_ROUTINE_(21)
OS_TIMER_ROUTINE_(22)
OS_TIMER_ROUTINE_(23)
OS_TIMER_ROUTINE_(24)
OS_TIMER_ROUTINE_(25)
OS_TIMER_ROUTINE_(26)
OS_TIMER_ROUTINE_(27)
OS_TIMER_ROUTINE_(28)
// clang-format on
#undef OS_TIMER_ROUTINE_

static const KnTimerRoutine gTimerRoutines[OS_TIMER_COUNT_MAX] = {
    OemOsSendTimerEvent_0,  OemOsSendTimerEvent_1,  OemOsSendTimerEvent_2,  OemOsSendTimerEvent_3,
    OemOsSendTimerEvent_4,  OemOsSendTimerEvent_5,  OemOsSendTimerEvent_6,  OemOsSendTimerEvent_7,
    OemOsSendTimerEvent_8,  OemOsSendTimerEvent_9,  OemOsSendTimerEvent_10, OemOsSendTimerEvent_11,
    OemOsSendTimerEvent_12, OemOsSendTimerEvent_13, OemOsSendTimerEvent_14, OemOsSendTimerEvent_15,
    OemOsSendTimerEvent_16, OemOsSendTimerEvent_17, OemOsSendTimerEvent_18, OemOsSendTimerEvent_19,
    OemOsSendTimerEvent_20, OemOsSendTimerEvent_21, OemOsSendTimerEvent_22, OemOsSendTimerEvent_23,
    OemOsSendTimerEvent_24, OemOsSendTimerEvent_25, OemOsSendTimerEvent_26, OemOsSendTimerEvent_27,
    OemOsSendTimerEvent_28,
};

// ---- Porting layer --------------------------------------------------------------------
BOOL OemOsCreateTimer(HTimer hTimer, const char* szTmName) {
  char szShort[7];
  snprintf(szShort, sizeof(szShort), "%s", szTmName);
  OsTimer* pT = &osAL.osTimerTable[hTimer];
  pT->tmcb = KnCreateTimer(szShort, OemOsTimerIdle, (unsigned long)hTimer, 1, 0, false);
  if (pT->tmcb == nullptr) {
    _SysSaveAssertMsg("status=%d", (int)KN_INVALID_OBJECT);
    ASSERT_TEXT(FALSE, "0");
    SysDebugPrintf(OS_DBG_TIMER, "OemOsCreateTimer: Timer %s creation failed : status %d\n",
                   szTmName, (int)KN_INVALID_OBJECT);
    return FALSE;
  }
  return TRUE;
}

BOOL OemOsStartTimer(HTimer hTimer, ULONG timeout) {
  OsTimer* pT = &osAL.osTimerTable[hTimer];
  if (pT->tmcb == nullptr) {  // a reserved slot has no kernel timer
    _SysSaveAssertMsg("status=%d", (int)KN_INVALID_OBJECT);
    ASSERT_TEXT(FALSE, "0");
    return FALSE;
  }
  if (KnTimerEnabled(pT->tmcb)) KnControlTimer(pT->tmcb, false);
  KnStatus status =
      KnResetTimer(pT->tmcb, gTimerRoutines[hTimer], __OsTimerMsToTicks(timeout), 0, true);
  if (status != KN_SUCCESS) {
    _SysSaveAssertMsg("status=%d", (int)status);
    ASSERT_TEXT(FALSE, "0");
    return FALSE;
  }
  return TRUE;
}

BOOL OemOsCancelTimer(HTimer hTimer) {
  OsTimer* pT = &osAL.osTimerTable[hTimer];
  if (pT->tmcb == nullptr) return TRUE;
  KnStatus status = KnControlTimer(pT->tmcb, false);
  if (status != KN_SUCCESS) {
    SysDebugPrintf(OS_DBG_EXCEPTION, "OemOsCancelTimer: NU_Control_Timer() Failed : %d\n",
                   (int)status);
    return FALSE;
  }
  return TRUE;
}

BOOL OemOsDeleteTimer(HTimer hTimer) {
  OsTimer* pT = &osAL.osTimerTable[hTimer];
  if (pT->tmcb == nullptr) return TRUE;
  KnControlTimer(pT->tmcb, false);
  KnStatus status = KnDeleteTimer(pT->tmcb);
  if (status != KN_SUCCESS) {
    SysDebugPrintf(OS_DBG_EXCEPTION, "OemOsDeleteTimer: NU_Delete_Timer Failed : %d\n",
                   (int)status);
    return FALSE;
  }
  pT->tmcb = nullptr;
  return TRUE;
}

void OemOsSleep(int ticks) {
  if (ticks < 0) ticks = 0;
  KnSleep((KnTick)ticks);
}

void OsSleep(int mSecs) { OemOsSleep(mSecs); }

static HTimer OsCreateHardTimer(const char* szTmName, OsTimerBindCallback bindCallback,
                                const char* szCallerFileName, int nLine, BOOL bFromTask);

// ---- Creation at start-up ------------------------------------------------------------------
void __OsInitTimers() {
  // Slot 0: "DoNotDeleteMe", so no user timer handle is ever 0.
  OsCreateHardTimer("DoNotDeleteMe", nullptr, __FILE__, __LINE__, FALSE);
  static const int reserved[] = {1, 2, 3, 10, 13};
  OsCsGuard cs;
  for (int i : reserved) osAL.osTimerTable[i].obj.bUsed = TRUE;
}

// ---- Hard timers ------------------------------------------------------------------------
// bFromTask: the caller must be a platform task (every caller but the
// layer's own creation, which runs before any platform task exists).
static HTimer OsCreateHardTimer(const char* szTmName, OsTimerBindCallback bindCallback,
                                const char* szCallerFileName, int nLine, BOOL bFromTask) {
  if (!REQUIRE(szTmName != NULL)) return INVALID_HOBJ;
  HTask hCurrentTask = OsGetCurrentTask();
  if (bFromTask) ASSERT(hCurrentTask != INVALID_HOBJ);
  HTimer h = __OsCreateObject(osAL.osTimerTable, sizeof(OsTimer), OS_TIMER_COUNT_MAX, szTmName);
  if (h == INVALID_HOBJ) return INVALID_HOBJ;
  OsTimer* pT = &osAL.osTimerTable[h];
  if (!OemOsCreateTimer(h, szTmName)) {
    __OsDeleteObject(osAL.osTimerTable, sizeof(OsTimer), OS_TIMER_COUNT_MAX, h);
    return INVALID_HOBJ;
  }
  pT->hMsgQueue = INVALID_HOBJ;
  pT->hOwnerEventHandler = INVALID_HOBJ;
  pT->timerCallback = nullptr;
  pT->bindCallback = bindCallback;
  pT->bindTimerCount = 0;
  pT->startCounter++;
  pT->bActive = FALSE;
  __OsRecordCallerInfo(pT->szCreateCallerInfo, szCallerFileName, nLine);
  pT->szDeleteCallerInfo[0] = 0;
  SysDebugPrintf(OS_DBG_TIMER,
                 "OsCreateTimerEx: Task %s(%d) created timer %s(%d) from (\"%s\":%d)\n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, pT->obj.szName, h,
                 szCallerFileName != nullptr ? szCallerFileName : "", nLine);
  return h;
}

HTimer OsCreateTimerEx(const char* szTmName, OsTimerBindCallback bindCallback,
                       const char* szCallerFileName, int nLine) {
  return OsCreateHardTimer(szTmName, bindCallback, szCallerFileName, nLine, TRUE);
}

HTimer __OsCreateTimer(const char* szTmName, const char* szCallerFileName, int nLine) {
  return OsCreateTimerEx(szTmName, nullptr, szCallerFileName, nLine);
}

BOOL OsCancelTimer(HTimer hTimer) {
  if (!__OsVerifyTimer(hTimer)) {
    _SysSaveAssertMsg("hTimer %d", hTimer);
    REQUIRE_TEXT(FALSE, "__OsVerifyTimer(hTimer)");
    return FALSE;
  }
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  OsTimer* pT = &osAL.osTimerTable[hTimer];
  if (!pT->bActive) {
    SysDebugPrintf(OS_DBG_TIMER, "OsCancelTimer: hTimer[%d] bActive False.\n", hTimer);
    return FALSE;
  }
  {
    OsCsGuard cs;
    pT->bActive = FALSE;
    // An expiry already signalled but not yet delivered is withdrawn.
    if (pT->hMsgQueue >= 0 && pT->hMsgQueue < OS_MSG_QUEUE_COUNT_MAX &&
        osAL.osMsgQueueTable[pT->hMsgQueue].events != nullptr) {
      KnSetEvents(osAL.osMsgQueueTable[pT->hMsgQueue].events, ~(1u << hTimer), KN_AND);
    }
  }
  if (!OemOsCancelTimer(hTimer)) return FALSE;
  SysDebugPrintf(OS_DBG_TIMER, "OsCancelTimer: Task %s(%d) cancelled timer %s(%d).\n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, pT->obj.szName, hTimer);
  return TRUE;
}

BOOL OsStartTimer(HTimer hTimer, ULONG timeout, OsTimerCallback timerCallback, ULONG param) {
  if (!(__OsVerifyTimer(hTimer) && timeout > 0)) {
    BOOL bValid = hTimer >= 0 && hTimer < OS_TIMER_COUNT_MAX;
    _SysSaveAssertMsg("hTimer %s (%d, startCounter %d), timeout %d",
                      bValid ? osAL.osTimerTable[hTimer].obj.szName : "", hTimer,
                      bValid ? (int)osAL.osTimerTable[hTimer].startCounter : 0, (int)timeout);
    REQUIRE_TEXT(FALSE, "__OsVerifyTimer(hTimer) && timeout > 0");
    return FALSE;
  }
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  OsTimer* pT = &osAL.osTimerTable[hTimer];
  pT->param = param;
  if (hTimer != OSAL_SOFT_TIMER_HANDLE) pT->did = OsGetCurrentDLL();
  if (pT->bActive) {
    OsCancelTimer(hTimer);
  } else {
    SysDebugPrintf(OS_DBG_TIMER, "OsCancelTimer: hTimer[%d] bActive False.\n", hTimer);
  }
  {
    OsCsGuard cs;
    pT->hMsgQueue =
        __OsVerifyTask(hCurrentTask) ? osAL.osTaskTable[hCurrentTask].hMsgQueue : INVALID_HOBJ;
    pT->timerCallback = timerCallback;
    pT->startCounter++;
    pT->timeoutTick = (ULONG)(UINT32)(SysGetTick() + (UINT32)timeout);
    if (!OemOsStartTimer(hTimer, timeout)) return FALSE;
  }
  SysDebugPrintf(OS_DBG_TIMER, "OsStartTimer: Task %s(%d) started timer %s(%d) with param %u.\n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, pT->obj.szName, hTimer,
                 (unsigned)param);
  pT->bActive = TRUE;
  pT->timeout = timeout;
  if (pT->bindTimerCount > 0) __OsStartBindTimer(hTimer, pT->bindTimerCount);
  return TRUE;
}

BOOL __OsDeleteTimer(HTimer hTimer, const char* szCallerFileName, int nLine) {
  const char* szFile = szCallerFileName != nullptr ? szCallerFileName : "";
  if (hTimer == INVALID_HOBJ || hTimer == 0) {
    _SysSaveAssertMsg("hTimer %d(file=%s,line=%d)", hTimer, szFile, nLine);
    REQUIRE_TEXT(FALSE, "hTimer != INVALID_HOBJ && hTimer != 0");
    return FALSE;
  }
  if (hTimer < 0 || hTimer >= OS_TIMER_COUNT_MAX) {
    _SysSaveAssertMsg("OsDeleteTimer: Trying to Delete invalid timer(%d)\n", hTimer);
    REQUIRE_TEXT(FALSE, "__OsVerifyTimer(hTimer)");
    return FALSE;
  }
  OsTimer* pT = &osAL.osTimerTable[hTimer];
  if (!pT->obj.bUsed) {
    _SysSaveAssertMsg(
        "OsDeleteTimer: Trying to delete timer twice\"%s\"(%d) at (\"%s\":%d). which is "
        "created at \"%s\", and deleted first at \"%s\"\n",
        pT->obj.szName, hTimer, szFile, nLine, pT->szCreateCallerInfo, pT->szDeleteCallerInfo);
    REQUIRE_TEXT(FALSE, "__OsVerifyTimer(hTimer)");
    return FALSE;
  }
  if (pT->bActive) OsCancelTimer(hTimer);
  if (!OemOsDeleteTimer(hTimer)) {
    SysDebugPrintf(OS_DBG_EXCEPTION,
                   "OsDeleteTimer: Deleting Timer\"%s\"(%d) failed in Oem Layer which is created "
                   "from \"%s\"\n",
                   pT->obj.szName, hTimer, pT->szCreateCallerInfo);
    return FALSE;
  }
  __OsDeleteBindTimers(hTimer, FALSE);
  pT->bindTimerCount = 0;
  __OsRecordCallerInfo(pT->szDeleteCallerInfo, szFile, nLine);
  if (!__OsDeleteObject(osAL.osTimerTable, sizeof(OsTimer), OS_TIMER_COUNT_MAX, hTimer)) {
    SysDebugPrintf(
        OS_DBG_TIMER,
        "OsDeleteTimer: Deleting Timer Object \"%s\"(%d) failed which is created from \"%s\"\n",
        pT->obj.szName, hTimer, pT->szCreateCallerInfo);
    return FALSE;
  }
  HTask hCur = OsGetCurrentTask();
  SysDebugPrintf(OS_DBG_TIMER,
                 "OsDeleteTimer: Task %s(%d) deleted timer %s(%d) from (\"%s\":%d).\n",
                 __OsTaskNameForPrint(hCur), hCur, pT->obj.szName, hTimer, szFile, nLine);
  return TRUE;
}

HTimer OsGetTimerByName(const char* szTmName) {
  if (!REQUIRE(szTmName != NULL)) return INVALID_HOBJ;
  return __OsGetObjectByName(osAL.osTimerTable, sizeof(OsTimer), OS_TIMER_COUNT_MAX, szTmName);
}

static BOOL OsIsBindHandle(HTimer h) { return ((UINT32)h >> 24) == 1; }

BOOL OsIsTimerActive(HTimer hTimer) {
  if (OsIsBindHandle(hTimer)) {
    int index = hTimer & 0xFF;
    if (!REQUIRE(index < OS_VIRTUAL_TIMER_COUNT_MAX)) return FALSE;
    if (osAL.osVirtualTimerTable[index].obj.bUsed) return osAL.osVirtualTimerTable[index].bActive;
    SysDebugPrintf(OS_DBG_TIMER, "OsIsTimerActive: Bind Timer(0x%x) is not available.\n",
                   (unsigned)hTimer);
    return FALSE;
  }
  if (hTimer < 1 || hTimer >= OS_TIMER_COUNT_MAX) return FALSE;
  if (osAL.osTimerTable[hTimer].obj.bUsed) return osAL.osTimerTable[hTimer].bActive;
  SysDebugPrintf(OS_DBG_TIMER, "OsIsTimerActive: Timer(%d) is not available.\n", hTimer);
  return FALSE;
}

void OsSetTimerActive(HTimer hTimer, BOOL bActive) {
  if (OsIsBindHandle(hTimer)) {
    int index = hTimer & 0xFF;
    if (!REQUIRE(index < OS_VIRTUAL_TIMER_COUNT_MAX)) return;
    osAL.osVirtualTimerTable[index].bActive = bActive;
    return;
  }
  if (hTimer >= 1 && hTimer < OS_TIMER_COUNT_MAX) {
    osAL.osTimerTable[hTimer].bActive = bActive;
    return;
  }
  SysDebugPrintf(OS_DBG_EXCEPTION,
                 "OsSetTimerActive: Tryging to set invalid timer handle(%d) to active(%d)\n",
                 hTimer, bActive);
}

BOOL __OsIsVaildTimer(HTimer hTimer, UINT16 startCounter) {
  if (OsIsBindHandle(hTimer)) {
    int index = hTimer & 0xFF;
    return index < OS_VIRTUAL_TIMER_COUNT_MAX && osAL.osVirtualTimerTable[index].obj.bUsed;
  }
  if (hTimer < 0 || hTimer >= OS_TIMER_COUNT_MAX) return FALSE;
  if (!osAL.osTimerTable[hTimer].obj.bUsed) {
    SysDebugPrintf(OS_DBG_TIMER, "OsIsTimerActive: Timer(%d) is not available.\n", hTimer);
    return FALSE;
  }
  return osAL.osTimerTable[hTimer].startCounter == startCounter;
}

// ---- Delivery -------------------------------------------------------------------------
void OemOsSendTimerEvent(HTimer h) {
  if (h < 0 || h >= OS_TIMER_COUNT_MAX) return;
  OsTimer* pT = &osAL.osTimerTable[h];
  SysDebugPrintf(OS_DBG_TIMER, "OemOsSendTimerEvent: Timer %s(%d) was expired.\n", pT->obj.szName,
                 h);
  if (!pT->bActive) {
    SysDebugPrintf(
        OS_DBG_EXCEPTION,
        "OemOsSendTimerEvent: InActive Timer \"%s\"(%d) was expired. Deleted from \"%s\"\n",
        pT->obj.szName, h, pT->szDeleteCallerInfo);
    return;
  }
  if (pT->hOwnerEventHandler == INVALID_HOBJ) {
    // Delivered straight to its callback: the one-shot timer is no longer running.
    pT->bActive = FALSE;
    if (pT->timerCallback != nullptr) pT->timerCallback(h, pT->param);
  } else if (osAL.timerEventCallback != nullptr) {
    const OsSoftTimer* pHead = osAL.pSoftTimerList;
    if (h == OSAL_SOFT_TIMER_HANDLE && pHead != nullptr && pHead->timerCallback == nullptr) {
      HTimer hSoft = (HTimer)(pHead - osAL.osSoftTimerTable);
      osAL.timerEventCallback(pHead->obj.hOwnerTask, pHead->hOwnerEventHandler, hSoft, nullptr,
                              pHead->did, pHead->param, TIMER_EXPIRE, pHead->startCounter);
    } else {
      osAL.timerEventCallback(pT->obj.hOwnerTask, pT->hOwnerEventHandler, h, pT->timerCallback,
                              pT->did, pT->param, TIMER_EXPIRE, pT->startCounter);
    }
  } else {
    return;
  }
  if (pT->bindTimerCount > 0) __OsExpireBindTimer(h, pT->param, pT->bindTimerCount, FALSE);
}

// ---- Remote-timer packets: kinds, lengths, sending -----------------------------------------
// Packets between the two processors' timer tables: the first byte is the
// kind, then 32-bit little-endian fields; a bind request carries a 16-bit
// name length and the name after its task.
enum OsTimerPacketKind : BYTE {
  _OS_TIMER_START = 1,       // hTimer, bindTimerCount, param
  _OS_TIMER_CANCEL = 2,      // hTimer, bindTimerCount
  _OS_TIMER_DELETE = 3,      // hTimer, bindTimerCount
  _OS_TIMER_BIND = 4,        // hTask, name length (16 bits), name
  _OS_TIMER_UNBIND = 5,      // bound timer handle
  _OS_TIMER_BIND_REPLY = 6,  // master timer (INVALID_HOBJ: none), hTask
  _OS_TIMER_EXPIRE = 7,      // hTimer, bindTimerCount, param
};
constexpr int OS_TIMER_PACKET_KIND_LAST = _OS_TIMER_EXPIRE;
constexpr UINT32 OS_TIMER_BIND_HEAD = 7;  // kind, task, name length

// Per kind: the packet's exact length (for a bind request, its head before
// the name), and the line that reports a wrong length; kinds without one
// drop a wrong packet silently.
struct OsTimerPacketLayout {
  UINT32 length;
  const char* szBadLength;
};
constexpr OsTimerPacketLayout kOsTimerPackets[OS_TIMER_PACKET_KIND_LAST + 1] = {
    {0, nullptr},
    {13, "__OsTimerInfoCallback: TIMER_START Invalid buf length(%d/%d)\n"},
    {9, "__OsTimerInfoCallback: TIMER_CANCEL Invalid buf length(%d/%d)\n"},
    {9, "__OsTimerInfoCallback: TIMER_DELETE Invalid buf length(%d/%d)\n"},
    {OS_TIMER_BIND_HEAD, "__OsTimerInfoCallback: TIMER_BIND Invalid buf length(%d/%d)\n"},
    {5, nullptr},
    {9, nullptr},
    {13, nullptr},
};
constexpr UINT32 OsTimerPacketLength(OsTimerPacketKind kind) {
  return kOsTimerPackets[kind].length;
}

static void OsPutLe32(BYTE* p, UINT32 v) {
  for (int b = 0; b < 4; b++) p[b] = (BYTE)(v >> (8 * b));
}

static void OsSendTimerInfo(const BYTE* buffer, UINT32 length) {
  // No remote processor on this target: nothing is sent.
  (void)buffer;
  (void)length;
}

// ---- Bound timers ----------------------------------------------------------------------
static HTimer OsMakeBindHandle(BOOL bRemote, int master, int index) {
  return OS_BIND_TIMER_BASE + ((bRemote ? 1 : 0) << 16) + (master << 8) + index;
}

static BOOL __OsVerifyBindTimer(HTimer hvTimer) {
  if (!OsIsBindHandle(hvTimer)) return FALSE;
  int index = hvTimer & 0xFF;
  return index < OS_VIRTUAL_TIMER_COUNT_MAX && osAL.osVirtualTimerTable[index].obj.bUsed;
}

static int OsAwaitBindReply(const BYTE* pMsg) {
  UINT16 type;
  memcpy(&type, pMsg, sizeof(type));
  return type == OS_TIMER_BIND_REPLY_MSG ? 1 : 0;
}

static HTimer OsBindToMaster(const char* szTmName, OsTimerCallback timerCallback, HTimer hMaster,
                             BOOL bRemote, BOOL bSoft) {
  HTimer hv = __OsCreateObject(osAL.osVirtualTimerTable, sizeof(OsVirtualTimer),
                               OS_VIRTUAL_TIMER_COUNT_MAX, szTmName);
  if (hv == INVALID_HOBJ) {
    NEVER_GET_HERE();
    return INVALID_HOBJ;
  }
  OsVirtualTimer* pV = &osAL.osVirtualTimerTable[hv];
  pV->param = 0;
  if (!bRemote) {
    if (bSoft) {
      OsSoftTimer* pM = &osAL.osSoftTimerTable[hMaster];
      pM->bindTimerCount++;
      pV->param = pM->param;
    } else {
      OsTimer* pM = &osAL.osTimerTable[hMaster];
      pM->bindTimerCount++;
      if (pM->hOwnerEventHandler == INVALID_HOBJ) {
        if (pM->bindCallback != nullptr) pM->bindCallback(hMaster, pM->bindTimerCount);
      } else if (osAL.timerEventCallback != nullptr) {
        osAL.timerEventCallback(pM->obj.hOwnerTask, pM->hOwnerEventHandler, hMaster,
                                reinterpret_cast<OsTimerCallback>(pM->bindCallback), pM->did,
                                pM->bindTimerCount, TIMER_BIND_NOTIFY, pM->startCounter);
      }
      pV->param = pM->param;
    }
  }
  pV->did = OsGetCurrentDLL();
  pV->timerCallback = timerCallback;
  pV->hOwnerEventHandler = INVALID_HOBJ;
  pV->bActive = FALSE;
  pV->hTimer = OsMakeBindHandle(bRemote, hMaster, hv);
  const char* szKind = bSoft ? "OsBindSoftTimer" : "OsBindTimer";
  SysDebugPrintf(OS_DBG_TIMER, "%s: hTimer(0x%.8x) param(%d) did(%d) hOwnerEventHandler(%d)\n",
                 szKind, (unsigned)pV->hTimer, (int)pV->param, (int)pV->did,
                 pV->hOwnerEventHandler);
  HTask hCur = OsGetCurrentTask();
  SysDebugPrintf(OS_DBG_TIMER, "%s: Task %s(%d) binds timer %s(%d).\n", szKind,
                 __OsTaskNameForPrint(hCur), hCur, pV->obj.szName, hv);
  return pV->hTimer;
}

HTimer OsBindTimer(const char* szTmName, OsTimerCallback timerCallback) {
  if (!REQUIRE(szTmName != NULL)) return INVALID_HOBJ;
  if (!REQUIRE(timerCallback != NULL)) return INVALID_HOBJ;
  SysDebugPrintf(OS_DBG_TIMER, "OsBindTimer: %s\n", szTmName);
  HTimer hMaster =
      __OsGetObjectByName(osAL.osTimerTable, sizeof(OsTimer), OS_TIMER_COUNT_MAX, szTmName);
  BOOL bRemote = FALSE;
  if (hMaster == INVALID_HOBJ) {
    BOOL bFull = TRUE;
    for (int i = 0; i < OS_VIRTUAL_TIMER_COUNT_MAX; i++) {
      if (!osAL.osVirtualTimerTable[i].obj.bUsed) bFull = FALSE;
    }
    if (bFull) {
      SysDebugPrintf(OS_DBG_TIMER, "OsBindTimer: Virtual Timer Table Full.\n");
      return INVALID_HOBJ;
    }
    // Ask the remote side and wait for its answer message.
    BYTE packet[OS_TIMER_BIND_HEAD + OBJNAME_MAX];
    HTask hCur = OsGetCurrentTask();
    UINT16 nameLen = (UINT16)strnlen(szTmName, OBJNAME_MAX);
    packet[0] = _OS_TIMER_BIND;
    OsPutLe32(packet + 1, (UINT32)hCur);
    packet[5] = (BYTE)nameLen;
    packet[6] = (BYTE)(nameLen >> 8);
    memcpy(packet + OS_TIMER_BIND_HEAD, szTmName, nameLen);
    OsSendTimerInfo(packet, OS_TIMER_BIND_HEAD + nameLen);
    OsMessage reply;
    HTimer hRemoteMaster = INVALID_HOBJ;
    if (OsWaitMessage(OsAwaitBindReply, &reply)) {
      INT32 v;
      memcpy(&v, reply.data + 4, sizeof(v));
      hRemoteMaster = v;
    }
    if (hRemoteMaster == INVALID_HOBJ) {
      SysDebugPrintf(OS_DBG_TIMER, "OsBindTimer: %s Timer does not exist in remote side.\n",
                     szTmName);
      return INVALID_HOBJ;
    }
    SysDebugPrintf(OS_DBG_TIMER, "OsBindTimer: Bind to master timer in remote side.\n");
    hMaster = hRemoteMaster & 0xFF;
    bRemote = TRUE;
  }
  return OsBindToMaster(szTmName, timerCallback, hMaster, bRemote, FALSE);
}

HTimer OsBindSoftTimer(const char* szTmName, OsTimerCallback timerCallback) {
  if (!REQUIRE(szTmName != NULL)) return INVALID_HOBJ;
  if (!REQUIRE(timerCallback != NULL)) return INVALID_HOBJ;
  SysDebugPrintf(OS_DBG_TIMER, "OsBindSoftTimer: %s\n", szTmName);
  HTimer hOOTimer = __OsGetObjectByName(osAL.osSoftTimerTable, sizeof(OsSoftTimer),
                                        OS_SOFT_TIMER_COUNT_MAX, szTmName);
  if (!REQUIRE(hOOTimer != INVALID_HOBJ)) return INVALID_HOBJ;
  return OsBindToMaster(szTmName, timerCallback, hOOTimer, FALSE, TRUE);
}

static BOOL OsUnbind(HTimer hvTimer, BOOL bSoft) {
  if (!__OsVerifyBindTimer(hvTimer)) {
    _SysSaveAssertMsg("hvTimer %d", hvTimer);
    REQUIRE_TEXT(FALSE, "__OsVerifyBindTimer(hvTimer)");
    return FALSE;
  }
  const char* szKind = bSoft ? "OsUnbindSoftTimer" : "OsUnbindTimer";
  int index = hvTimer & 0xFF;
  int hOOTimer = (hvTimer >> 8) & 0xFF;
  BOOL bRemote = ((hvTimer >> 16) & 0xFF) != 0;
  OsVirtualTimer* pV = &osAL.osVirtualTimerTable[index];
  HTask hCur = OsGetCurrentTask();
  if (bRemote) {
    BYTE packet[OsTimerPacketLength(_OS_TIMER_UNBIND)] = {_OS_TIMER_UNBIND};
    OsPutLe32(packet + 1, (UINT32)hvTimer);
    OsSendTimerInfo(packet, sizeof(packet));
    SysDebugPrintf(OS_DBG_TIMER, "OsUnbindTimer: Task %s(%d) unbinds to master timer %s(%d).\n",
                   __OsTaskNameForPrint(hCur), hCur, pV->obj.szName, hOOTimer);
  } else if (bSoft) {
    if (!(hOOTimer < OS_SOFT_TIMER_COUNT_MAX && osAL.osSoftTimerTable[hOOTimer].obj.bUsed)) {
      _SysSaveAssertMsg("hOOTimer %d", hOOTimer);
      REQUIRE_TEXT(FALSE, "__OsVerifySoftTimer((HTimer)hOOTimer)");
      return FALSE;
    }
    if (osAL.osSoftTimerTable[hOOTimer].bindTimerCount > 0)
      osAL.osSoftTimerTable[hOOTimer].bindTimerCount--;
  } else {
    if (!__OsVerifyTimer((HTimer)hOOTimer)) {
      _SysSaveAssertMsg("hOOTimer %d", hOOTimer);
      REQUIRE_TEXT(FALSE, "__OsVerifyTimer((HTimer)hOOTimer)");
      return FALSE;
    }
    if (osAL.osTimerTable[hOOTimer].bindTimerCount > 0)
      osAL.osTimerTable[hOOTimer].bindTimerCount--;
  }
  if (!__OsDeleteObject(osAL.osVirtualTimerTable, sizeof(OsVirtualTimer),
                        OS_VIRTUAL_TIMER_COUNT_MAX, index)) {
    SysDebugPrintf(OS_DBG_TIMER, "%s: Fail to delete 0x%.8x Bound Timer.\n", szKind,
                   (unsigned)hvTimer);
    return FALSE;
  }
  SysDebugPrintf(OS_DBG_TIMER, "%s: Success to delete 0x%.8x Bound Timer.\n", szKind,
                 (unsigned)hvTimer);
  pV->bActive = FALSE;
  pV->timerCallback = nullptr;
  SysDebugPrintf(OS_DBG_TIMER, "%s: Task %s(%d) unbinds timer %s(%d).\n", szKind,
                 __OsTaskNameForPrint(hCur), hCur, pV->obj.szName, index);
  return TRUE;
}

BOOL OsUnbindTimer(HTimer hvTimer) { return OsUnbind(hvTimer, FALSE); }
BOOL OsUnbindSoftTimer(HTimer hvTimer) { return OsUnbind(hvTimer, TRUE); }

static BOOL OsBindMatches(const OsVirtualTimer* pV, HTimer hMaster, BOOL bRemote) {
  if (!pV->obj.bUsed) return FALSE;
  return ((pV->hTimer >> 8) & 0xFF) == hMaster &&
         (((pV->hTimer >> 16) & 0xFF) != 0) == (bRemote != 0);
}

void __OsStartBindTimer(HTimer hMaster, ULONG count) {
  for (int i = 0; i < OS_VIRTUAL_TIMER_COUNT_MAX && count > 0; i++) {
    OsVirtualTimer* pV = &osAL.osVirtualTimerTable[i];
    if (!OsBindMatches(pV, hMaster, FALSE)) continue;
    if (pV->hOwnerEventHandler == INVALID_HOBJ) {
      pV->bActive = TRUE;
    } else if (osAL.timerEventCallback != nullptr) {
      osAL.timerEventCallback(pV->obj.hOwnerTask, pV->hOwnerEventHandler, pV->hTimer,
                              pV->timerCallback, pV->did, pV->param, TIMER_BIND_START, 0);
    }
    count--;
  }
  if (count > 0) {
    BYTE packet[OsTimerPacketLength(_OS_TIMER_START)] = {_OS_TIMER_START};
    OsPutLe32(packet + 1, (UINT32)hMaster);
    OsPutLe32(packet + 5, (UINT32)count);
    OsPutLe32(packet + 9, (UINT32)osAL.osTimerTable[hMaster].param);
    OsSendTimerInfo(packet, sizeof(packet));
  }
}

void __OsExpireBindTimer(HTimer hMaster, ULONG param, ULONG count, BOOL bRemote) {
  for (int i = 0; i < OS_VIRTUAL_TIMER_COUNT_MAX && count > 0; i++) {
    OsVirtualTimer* pV = &osAL.osVirtualTimerTable[i];
    if (!OsBindMatches(pV, hMaster, bRemote)) continue;
    pV->param = param;
    if (pV->hOwnerEventHandler == INVALID_HOBJ) {
      if (pV->timerCallback != nullptr) pV->timerCallback(pV->hTimer, param);
    } else if (osAL.timerEventCallback != nullptr) {
      osAL.timerEventCallback(pV->obj.hOwnerTask, pV->hOwnerEventHandler, pV->hTimer,
                              pV->timerCallback, pV->did, param, TIMER_BIND_EXPIRE, 0);
    }
    count--;
    SysDebugPrintf(OS_DBG_TIMER,
                   "__OsExpireBindTimer: hTimer(0x%.8x) param(%d) did(%d) hOwnerEventHandler(%d)\n",
                   (unsigned)pV->hTimer, (int)param, (int)pV->did, pV->hOwnerEventHandler);
  }
}

void __OsDeleteBindTimers(HTimer hMaster, BOOL bRemote) {
  for (int i = 0; i < OS_VIRTUAL_TIMER_COUNT_MAX; i++) {
    OsVirtualTimer* pV = &osAL.osVirtualTimerTable[i];
    if (!OsBindMatches(pV, hMaster, bRemote)) continue;
    if (__OsDeleteObject(osAL.osVirtualTimerTable, sizeof(OsVirtualTimer),
                         OS_VIRTUAL_TIMER_COUNT_MAX, i)) {
      SysDebugPrintf(OS_DBG_TIMER, "_OsDeleteBindTimer: Success to delete 0x%.8x Bound Timer.\n",
                     (unsigned)pV->hTimer);
    } else {
      SysDebugPrintf(OS_DBG_TIMER, "_OsDeleteBindTimer: Fail to delete 0x%.8x Bound Timer.\n",
                     (unsigned)pV->hTimer);
    }
  }
}

// ---- Remote-timer packets (receive side) --------------------------------------------------
static UINT32 OsLe32(const BYTE* p) {
  return (UINT32)p[0] | ((UINT32)p[1] << 8) | ((UINT32)p[2] << 16) | ((UINT32)p[3] << 24);
}

// Answers a bind request: the master timer found (INVALID_HOBJ: none) and
// the asking task.
static void OsReplyBind(HTimer hAnswer, UINT32 hTask) {
  BYTE reply[OsTimerPacketLength(_OS_TIMER_BIND_REPLY)] = {_OS_TIMER_BIND_REPLY};
  OsPutLe32(reply + 1, (UINT32)hAnswer);
  OsPutLe32(reply + 5, hTask);
  OsSendTimerInfo(reply, sizeof(reply));
}

void __OsTimerInfoCallback(const BYTE* buffer, UINT32 length) {
  if (buffer == nullptr || length == 0) {
    SysDebugPrintf(OS_DBG_TIMER, "__OsTimerInfoCallback: input buffer length 0.\n");
    return;
  }
  const BYTE kind = buffer[0];
  if (kind < _OS_TIMER_START || kind > OS_TIMER_PACKET_KIND_LAST) {
    SysDebugPrintf(OS_DBG_TIMER, "__OsTimerInfoCallback: SysNeverGetHere()\n");
    NEVER_GET_HERE();
    return;
  }
  // The expected length; a bind request adds its name, which must fit a name.
  const OsTimerPacketLayout& layout = kOsTimerPackets[kind];
  UINT32 expected = layout.length;
  BOOL bNameFits = TRUE;
  if (kind == _OS_TIMER_BIND && length >= OS_TIMER_BIND_HEAD) {
    UINT32 nameLen = (UINT32)(buffer[5] | (buffer[6] << 8));
    expected += nameLen;
    bNameFits = nameLen <= (UINT32)OBJNAME_MAX;
  }
  if (length != expected || !bNameFits) {
    if (layout.szBadLength != nullptr)
      SysDebugPrintf(OS_DBG_TIMER, layout.szBadLength, (int)expected, (int)length);
    // A refused bind request is still answered (no master), so its sender
    // stops waiting.
    if (kind == _OS_TIMER_BIND) OsReplyBind(INVALID_HOBJ, length >= 5 ? OsLe32(buffer + 1) : 0);
    return;
  }
  const HTimer h = (HTimer)OsLe32(buffer + 1);
  switch ((OsTimerPacketKind)kind) {
    case _OS_TIMER_START: {
      UINT32 count = OsLe32(buffer + 5), param = OsLe32(buffer + 9);
      SysDebugPrintf(
          OS_DBG_TIMER,
          "__OsTimerInfoCallback[_OS_TIMER_START]: hTimer(%d) bindTimerCount(%d) param(%d)\n", h,
          (int)count, (int)param);
      for (int i = 0; i < OS_VIRTUAL_TIMER_COUNT_MAX && count > 0; i++) {
        OsVirtualTimer* pV = &osAL.osVirtualTimerTable[i];
        if (!OsBindMatches(pV, h & 0xFF, TRUE)) continue;
        pV->param = param;
        pV->bActive = TRUE;
        count--;
      }
      return;
    }
    case _OS_TIMER_CANCEL:
    case _OS_TIMER_DELETE: {
      BOOL bCancel = kind == _OS_TIMER_CANCEL;
      UINT32 count = OsLe32(buffer + 5);
      SysDebugPrintf(
          OS_DBG_TIMER,
          bCancel ? "__OsTimerInfoCallback[_OS_TIMER_CANCEL]: hTimer(%d) bindTimerCount(%d)\n"
                  : "__OsTimerInfoCallback[_OS_TIMER_DELETE]: hTimer(%d) bindTimerCount(%d)\n",
          h, (int)count);
      if (bCancel) {
        for (int i = 0; i < OS_VIRTUAL_TIMER_COUNT_MAX; i++) {
          if (OsBindMatches(&osAL.osVirtualTimerTable[i], h & 0xFF, TRUE))
            osAL.osVirtualTimerTable[i].bActive = FALSE;
        }
      } else {
        __OsDeleteBindTimers(h & 0xFF, TRUE);
      }
      return;
    }
    case _OS_TIMER_BIND: {
      const UINT32 hTask = (UINT32)h;  // a bind request names the asking task first
      UINT32 nameLen = (UINT32)(buffer[5] | (buffer[6] << 8));
      char szName[OBJNAME_MAX + 1];
      memcpy(szName, buffer + OS_TIMER_BIND_HEAD, nameLen);
      szName[nameLen] = 0;
      SysDebugPrintf(
          OS_DBG_TIMER,
          "__OsTimerInfoCallback[_OS_TIMER_BIND]: hTask(%d) tmNameLen(%d) szTmName(%s)\n",
          (int)hTask, (int)nameLen, szName);
      HTimer hOOTimer =
          __OsGetObjectByName(osAL.osTimerTable, sizeof(OsTimer), OS_TIMER_COUNT_MAX, szName);
      if (hOOTimer == INVALID_HOBJ) {
        SysDebugPrintf(OS_DBG_TIMER, "_OsBindTimer: hOOTimer == INVALID_HOBJ, [%s]\n", szName);
      } else {
        OsTimer* pM = &osAL.osTimerTable[hOOTimer];
        pM->bindTimerCount++;
        if (pM->hOwnerEventHandler == INVALID_HOBJ) {
          if (pM->bindCallback != nullptr) pM->bindCallback(hOOTimer, pM->bindTimerCount);
        } else if (osAL.timerEventCallback != nullptr) {
          osAL.timerEventCallback(pM->obj.hOwnerTask, pM->hOwnerEventHandler, hOOTimer,
                                  reinterpret_cast<OsTimerCallback>(pM->bindCallback), pM->did,
                                  pM->bindTimerCount, TIMER_BIND_NOTIFY, pM->startCounter);
        }
      }
      OsReplyBind(hOOTimer, hTask);
      return;
    }
    case _OS_TIMER_UNBIND: {
      SysDebugPrintf(OS_DBG_TIMER, "__OsTimerInfoCallback[_OS_TIMER_UNBIND]: hTimer(%d)\n", h);
      HTimer hMaster = (h >> 8) & 0xFF;
      if (__OsVerifyTimer(hMaster) && osAL.osTimerTable[hMaster].bindTimerCount > 0) {
        osAL.osTimerTable[hMaster].bindTimerCount--;
      }
      return;
    }
    case _OS_TIMER_BIND_REPLY: {
      HTask hTask = (HTask)OsLe32(buffer + 5);
      SysDebugPrintf(OS_DBG_TIMER,
                     "__OsTimerInfoCallback[_OS_TIMER_BIND_REPLY]: hTimer(%d) hTask(%d)\n", h,
                     hTask);
      if (!ASSERT_TEXT(hTask != INVALID_HOBJ, "hCurrentTask != INVALID_HOBJ")) return;
      OsMessage msg;
      memset(&msg, 0, sizeof(msg));
      UINT16 type = OS_TIMER_BIND_REPLY_MSG;
      memcpy(msg.data, &type, sizeof(type));
      INT32 v = h;
      memcpy(msg.data + 4, &v, sizeof(v));
      OsSendMessage(hTask, &msg);
      return;
    }
    case _OS_TIMER_EXPIRE: {
      UINT32 count = OsLe32(buffer + 5), param = OsLe32(buffer + 9);
      SysDebugPrintf(
          OS_DBG_TIMER,
          "__OsTimerInfoCallback[_OS_TIMER_EXPIRE]: hTimer(%d) bindTimerCount(%d) param(%d)\n", h,
          (int)count, (int)param);
      __OsExpireBindTimer(h & 0xFF, param, count, TRUE);
      return;
    }
  }
}

// ---- Printouts ---------------------------------------------------------------------------
// A callback as the printouts show it: its code address in the target's
// terms (the image's start plus its place in the program, the numbers of
// the symbol table the build writes beside the program), the same from run
// to run wherever the program was loaded, and its name from that table
// (the look-up answers only while a crash is being reported, whose report
// prints the timers; otherwise it says so in the name).
struct OsCodeName {
  UINT32 addr;
  char name[SYS_SYMBOL_NAME_SIZE];
};

static OsCodeName OsSymbolName(const void* p) {
  OsCodeName n{0, "NULL"};
  if (p == nullptr) return n;
  n.addr = _SysCodeAddrToTarget(p);
  _SysConvertAddrToSymbol(n.addr, n.name);
  return n;
}

void _OsTraceTimers() {
  for (int i = 0; i < OS_TIMER_COUNT_MAX; i++) {
    const OsTimer* p = &osAL.osTimerTable[i];
    if (!p->obj.bUsed) continue;
    SysDebugPrintf(
        OS_DBG_TRACE,
        "_OsTraceTimers: [%d] Name %s, Active %s, Timeout %d, Callback 0x%X, MsgQueue %d, "
        "OwnerEventHandler %s(%d)\n",
        i, p->obj.szName, p->bActive ? "TRUE" : "FALSE", (int)p->timeout,
        (unsigned)_SysCodeAddrToTarget((const void*)p->timerCallback), p->hMsgQueue, "",
        p->hOwnerEventHandler);
  }
}

void _OsPrintTimerInfo(UINT32 code, HTimer h) {
  if (code == 0) code = OS_DBG_TRACE;
  if (h < 0 || h >= OS_TIMER_COUNT_MAX) return;
  const OsTimer* p = &osAL.osTimerTable[h];
  const OsCodeName callback = OsSymbolName((const void*)p->timerCallback);
  const OsCodeName bind = OsSymbolName((const void*)p->bindCallback);
  SysDebugPrintf(code,
                 "__OsPrintTimerInfo: hTimer %d, bUsed %d, name \"%s\", hOwnerTask %d, bActive %d, "
                 "startCounter %d\n",
                 h, p->obj.bUsed, p->obj.szName, p->obj.hOwnerTask, p->bActive,
                 (int)p->startCounter);
  SysDebugPrintf(code,
                 "                 hOwnerEventHandler %d, hMsgQueue %d, timerCallback %s(0x%08x), "
                 "bindTimerCount %d,  "
                 "bindCallback %s(0x%08x)\n",
                 p->hOwnerEventHandler, p->hMsgQueue, callback.name, (unsigned)callback.addr,
                 (int)p->bindTimerCount, bind.name, (unsigned)bind.addr);
  SysDebugPrintf(code, "----------------------------------------\n");
}

void _OsPrintSoftTimerInfo(UINT32 code, HTimer h) {
  if (code == 0) code = OS_DBG_TRACE;
  if (h < 0 || h >= OS_SOFT_TIMER_COUNT_MAX) return;
  const OsSoftTimer* p = &osAL.osSoftTimerTable[h];
  const OsCodeName callback = OsSymbolName((const void*)p->timerCallback);
  SysDebugPrintf(code,
                 "__OsPrintSoftTimerInfo: hTimer %d, bUsed %d, name \"%s\", remainTime %d, "
                 "hOwnerTask %d, bActive %d, "
                 "startCounter %d\n",
                 h, p->obj.bUsed, p->obj.szName, (int)p->remainTime, p->obj.hOwnerTask, p->bActive,
                 (int)p->startCounter);
  SysDebugPrintf(code,
                 "                 hOwnerEventHandler %d, hMsgQueue %d, timerCallback %s(0x%08x)\n",
                 p->hOwnerEventHandler, p->hMsgQueue, callback.name, (unsigned)callback.addr);
  SysDebugPrintf(code, "----------------------------------------\n");
}

void _OsPrintAllSoftTimerInfo(UINT32 code) {
  if (code == 0) code = OS_DBG_TRACE;
  SysDebugPrintf(code, "_OsPrintAllSoftTimerInfo: Print All soft timer infos.\n\n");
  SysDebugPrintf(code, "Active Soft Timers >>>>>>>>>>>>>>>>>>>>\n");
  for (const OsSoftTimer* p = osAL.pSoftTimerList; p != nullptr; p = p->pNext) {
    _OsPrintSoftTimerInfo(code, (HTimer)(p - osAL.osSoftTimerTable));
  }
  SysDebugPrintf(code, "Used Timers >>>>>>>>>>>>>>>>>>>>\n");
  for (int i = 0; i < OS_SOFT_TIMER_COUNT_MAX; i++) {
    if (osAL.osSoftTimerTable[i].obj.bUsed) _OsPrintSoftTimerInfo(code, i);
  }
  SysDebugPrintf(code, "_OsPrintAllSoftTimerInfo: End of Printing\n");
}

void _OsPrintAllTimerInfo(UINT32 code) {
  if (code == 0) code = OS_DBG_TRACE;
  SysDebugPrintf(code, "_OsPrintAllTimerInfo: Print All timer infos.\n\n");
  SysDebugPrintf(code, "Used Timers >>>>>>>>>>>>>>>>>>>>\n");
  for (int i = 0; i < OS_TIMER_COUNT_MAX; i++) {
    if (osAL.osTimerTable[i].obj.bUsed) _OsPrintTimerInfo(code, i);
  }
  _OsPrintAllSoftTimerInfo(code);
}
