// Soft timers: 60 slots kept in one list sorted by remaining time and driven
// by the single hard timer "SoftwareTimer" (slot 1). Every remaining time is
// relative to the list's start tick; each change of the list first
// compensates all entries to "now". The expiry runs on the task that started
// "SoftwareTimer", as that hard timer's callback.
//
// Relies on the hard timers, the critical section and the millisecond tick,
// and on the device manager's phone status, read through the class
// registry. Any task may start or cancel a soft timer, so every change of
// the list runs under the global critical section; ticks are compared by
// subtraction so the millisecond counter's wrap does no harm.
#include <cstring>

#include "DevPhoneStatus.h"
#include "OsALInternal.h"

// Multiplexes many software timeouts onto one hard timer, which is armed for the head of the list.
// Starting a timer inserts it by remaining time and rearms the hard timer only if the new entry
// becomes the head. On expiry the head is unlisted, its callback and bound timers run, and the
// next waiting entry is armed. Remaining times count from the moment held in
// gSoftTimerStartKnTick, which is set together with softTimerStartTick. _OsStartSoftTimerDriver
// has to run first, since it reserves both the hard timer's slot and soft slot 0.
static KnTick gSoftTimerStartKnTick;  // kernel tick of softTimerStartTick
// Covers the whole expiry, including bound timers and rearming, and is cleared on each way out of
// _OsSoftTimerCallback. _OsRestartSoftTimer reads it to keep out of an expiry in progress.
static BOOL gInsideSoftTimerExpiry;   // a soft timer's expiry is being processed
static BOOL gInSoftTimerCallback;     // a soft timer's callback runs

// Slot 0 belongs to the placeholder made at driver start, so valid handles for starting and
// cancelling begin at 1.
static BOOL __OsVerifySoftTimer(HTimer h) {
  return h >= 1 && h < OS_SOFT_TIMER_COUNT_MAX && osAL.osSoftTimerTable[h].obj.bUsed;
}

// The pointer difference counts elements, so it is the slot index; p must point into
// osSoftTimerTable.
static HTimer OsSoftHandle(const OsSoftTimer* p) { return (HTimer)(p - osAL.osSoftTimerTable); }

// The widget set's extended network-application status, kept by the device
// manager's phone status far above this layer: read through its registered
// table (without counting a reference), normal mode while none is registered.
static UINT8 OsGetWinsetNetAppExStatus() {
  if (pDllBaseEcomFactory[CID_PHONESTATUS - CID_BASE].pClass == nullptr)
    return PSV_NET_APP_EX_NORMAL_MODE;
  return SysGetVtbl(DevPhoneStatus, CID_PHONESTATUS)->GetNetAppExStatus(PHS_NET_APP_WINSET);
}

// ---- List -------------------------------------------------------------------------------
static void OsInsertSoftTimerToList(OsSoftTimer* pT, int line) {
  SysDebugPrintf(OS_DBG_SOFT_TIMER, "_OsInsertSoftTimerToList: hTimer=%d, (%dline)\n",
                 OsSoftHandle(pT), line);
  OsCsGuard cs;
  // The head has no predecessor. OsIsListed and the removal both depend on this, so it is checked
  // around each change of the links.
  REQUIRE_TEXT(osAL.pSoftTimerList == nullptr || osAL.pSoftTimerList->pPrev == nullptr,
               "pSelf->pSoftTimerList->pPrev == NULL");
  // Only this branch sets bActive; for the other positions the caller sets it after the insertion.
  if (osAL.pSoftTimerList == nullptr) {
    pT->pPrev = pT->pNext = nullptr;
    osAL.pSoftTimerList = pT;
    pT->bActive = TRUE;
    return;
  }
  OsSoftTimer* pLast = nullptr;
  for (OsSoftTimer* p = osAL.pSoftTimerList; p != nullptr; pLast = p, p = p->pNext) {
    // The strict comparison puts a timer behind those with an equal time, so they expire in the
    // order they were started. Inserting 100 into 100, 300 gives 100, new 100, 300.
    if (p->remainTime > pT->remainTime) {
      pT->pNext = p;
      pT->pPrev = p->pPrev;
      if (p->pPrev != nullptr) {
        p->pPrev->pNext = pT;
      } else {
        osAL.pSoftTimerList = pT;
        SysDebugPrintf(OS_DBG_SOFT_TIMER, "_OsInsertSoftTimerToList: added front\n");
      }
      p->pPrev = pT;
      REQUIRE_TEXT(osAL.pSoftTimerList->pPrev == nullptr, "pSelf->pSoftTimerList->pPrev == NULL");
      return;
    }
  }
  // No entry has a larger time, so the new one goes last. pLast is set here because the empty list
  // was handled above.
  pLast->pNext = pT;
  pT->pPrev = pLast;
  pT->pNext = nullptr;
  REQUIRE_TEXT(osAL.pSoftTimerList->pPrev == nullptr, "pSelf->pSoftTimerList->pPrev == NULL");
}

// The head is recognised by its address, any other entry by its predecessor link. This works only
// because creation and removal both null the links.
static BOOL OsIsListed(const OsSoftTimer* pT) {
  return osAL.pSoftTimerList == pT || pT->pPrev != nullptr;
}

// Does nothing for a timer that is not listed, so it may follow an earlier removal. It touches
// neither bActive nor the hard timer; OsUnlistSoftTimer takes care of those.
static void OsRemoveSoftTimerFromList(OsSoftTimer* pT) {
  OsCsGuard cs;
  REQUIRE_TEXT(osAL.pSoftTimerList == nullptr || osAL.pSoftTimerList->pPrev == nullptr,
               "pSelf->pSoftTimerList->pPrev == NULL");
  if (!OsIsListed(pT)) return;
  if (pT->pPrev != nullptr) {
    pT->pPrev->pNext = pT->pNext;
  } else {
    osAL.pSoftTimerList = pT->pNext;
  }
  if (pT->pNext != nullptr) pT->pNext->pPrev = pT->pPrev;
  pT->pPrev = pT->pNext = nullptr;
  REQUIRE_TEXT(osAL.pSoftTimerList == nullptr || osAL.pSoftTimerList->pPrev == nullptr,
               "pSelf->pSoftTimerList->pPrev == NULL");
}

// Milliseconds since the list's start tick (wrap-safe).
static INT32 OsSoftElapsed() { return (INT32)__OsMsElapsedSince(gSoftTimerStartKnTick); }

// Makes every listed remaining time relative to now.
static void __OsCompensateRemainTime() {
  // Subtracts the elapsed time from each entry and moves the start tick to now. With 100 and 250
  // listed and 30 ms elapsed, they become 70 and 220. The order is unchanged because each entry
  // loses the same amount.
  OsCsGuard cs;
  INT32 delta = -OsSoftElapsed();
  for (OsSoftTimer* p = osAL.pSoftTimerList; p != nullptr; p = p->pNext) {
    p->remainTime += delta;
    // Only logged: an overdue entry keeps its negative time, and _OsProcessNextWaitingSoftTimer
    // raises it when arming.
    if (p->remainTime < OS_SOFT_TIMER_EXPIRE_DELAY_MAX + 1) {
      SysDebugPrintf(OS_DBG_SOFT_TIMER, "__OsCompensateRemainTime: Expire delay max detected.\n");
    }
  }
  // Both ticks move together with the times; otherwise the next compensation would subtract the
  // same interval again. Elapsed time is computed from the kernel tick, while the millisecond tick
  // goes into debug output.
  osAL.softTimerStartTick = __OsMsTick();
  gSoftTimerStartKnTick = KnGetTicks();
}

// The one hard timer serves soft timers of different owners, so its entry is given the head's
// event handler and DLL before each arming.
static void OsGiveDriverTo(const OsSoftTimer* pT) {
  osAL.osTimerTable[OSAL_SOFT_TIMER_HANDLE].hOwnerEventHandler = pT->hOwnerEventHandler;
  osAL.osTimerTable[OSAL_SOFT_TIMER_HANDLE].did = pT->did;
}

// Arms the hard timer for the first active entry. remainTime is used as it stands, since no
// compensation happens here.
static void _OsProcessNextWaitingSoftTimer() {
  OsCsGuard cs;
  // A waiting timer may have been marked inactive through OsSetSoftTimerActive without being
  // unlinked; it is dropped once it reaches the head.
  while (osAL.pSoftTimerList != nullptr && !osAL.pSoftTimerList->bActive) {
    OsSoftTimer* p = osAL.pSoftTimerList;
    OsRemoveSoftTimerFromList(p);
    SysDebugPrintf(OS_DBG_SOFT_TIMER,
                   "_OsProcessNextWaitingSoftTimer : inactive timer removed(%s,%d)\n",
                   p->obj.szName, OsSoftHandle(p));
  }
  OsSoftTimer* pHead = osAL.pSoftTimerList;
  if (pHead == nullptr) return;
  pHead->bActive = TRUE;
  OsGiveDriverTo(pHead);
  SysDebugPrintf(
      OS_DBG_SOFT_TIMER, "_OsProcessNextWaitingSoftTimer: Real Timer Started (%s,%dms,eh=%d)(%d)\n",
      pHead->obj.szName, (int)pHead->remainTime, pHead->hOwnerEventHandler, OsSoftHandle(pHead));
  // An overdue entry has zero or a negative time, and a negative value cast to ULONG would become
  // a huge timeout. Raising -20 to 1 makes it expire almost at once.
  if (pHead->remainTime < 1) pHead->remainTime = 1;
  HTimer hStartTimer = OsSoftHandle(pHead);
  // The soft handle travels as the parameter, which is how _OsSoftTimerCallback learns which timer
  // the hard timer was armed for.
  REQUIRE_TEXT(OsStartTimer(OSAL_SOFT_TIMER_HANDLE, (ULONG)pHead->remainTime, _OsSoftTimerCallback,
                            (ULONG)hStartTimer),
               "OsStartTimer(OSAL_SOFT_TIMER_HANDLE , pSelf->pSoftTimerList->remainTime, "
               "_OsSoftTimerCallback, hStartTimer)");
}

// Takes a timer out of the list, inactive: a head with a successor hands
// "SoftwareTimer" on to the next waiting timer; an empty list stops it.
static void OsUnlistSoftTimer(OsSoftTimer* pT) {
  OsCsGuard cs;
  pT->bActive = FALSE;
  if (osAL.pSoftTimerList == pT && pT->pNext != nullptr) {
    // The hard timer is still counting for pT, so it is stopped before the successor takes over.
    if (osAL.osTimerTable[OSAL_SOFT_TIMER_HANDLE].bActive) OsCancelTimer(OSAL_SOFT_TIMER_HANDLE);
    OsRemoveSoftTimerFromList(pT);
    // The successor's time must be brought up to now before arming. If 100 is cancelled after 30
    // ms with 250 behind it, the hard timer is armed for 220.
    __OsCompensateRemainTime();
    _OsProcessNextWaitingSoftTimer();
  } else {
    // Removing an entry behind the head leaves the hard timer's target unchanged, and a sole entry
    // has no successor to arm.
    OsRemoveSoftTimerFromList(pT);
  }
  if (osAL.pSoftTimerList == nullptr && osAL.osTimerTable[OSAL_SOFT_TIMER_HANDLE].bActive) {
    OsCancelTimer(OSAL_SOFT_TIMER_HANDLE);
  }
}

// ---- Driver ------------------------------------------------------------------------------
BOOL _OsStartSoftTimerDriver() {
  {
    OsCsGuard cs;
    // Marks the slot free so that OsCreateTimer can take it. The handle is checked because the
    // code here addresses the hard timer by this fixed index.
    osAL.osTimerTable[OSAL_SOFT_TIMER_HANDLE].obj.bUsed = FALSE;
  }
  HTimer h = OsCreateTimer("SoftwareTimer");
  if (!ENSURE(h == OSAL_SOFT_TIMER_HANDLE)) return FALSE;
  // The common routine takes the lowest free slot, so the first soft timer created gets slot 0.
  // Holding that slot lets handle 0 mean "no timer", as in OsGetExpiredSoftTimerHandle.
  HTimer hSoft = OsCreateSoftTimer("DoNotDeleteMe");
  return ENSURE(hSoft == 0);
}

// ---- Soft timers ---------------------------------------------------------------------------
HTimer __OsCreateSoftTimer(const char* szTmName, const char* szCallerFileName, int nLine) {
  if (!REQUIRE(szTmName != NULL)) return INVALID_HOBJ;
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  HTimer h = __OsCreateObject(osAL.osSoftTimerTable, sizeof(OsSoftTimer), OS_SOFT_TIMER_COUNT_MAX,
                              szTmName);
  if (h == INVALID_HOBJ) return INVALID_HOBJ;
  OsSoftTimer* pT = &osAL.osSoftTimerTable[h];
  // A reused slot still holds its previous timer's data, so the fields are reset one by one.
  pT->hMsgQueue = INVALID_HOBJ;
  pT->hOwnerEventHandler = INVALID_HOBJ;
  pT->timerCallback = nullptr;
  pT->bindCallback = nullptr;
  pT->bindTimerCount = 0;
  // Not reset on reuse: it counts how often a timer has been created in this slot, not how often
  // one was started.
  pT->startCounter++;
  pT->bActive = FALSE;
  pT->remainTime = 0;
  pT->pPrev = pT->pNext = nullptr;
  __OsRecordCallerInfo(pT->szCreateCallerInfo, szCallerFileName, nLine);
  // Clears the previous life's record, so a double-delete report cannot name an old deletion.
  pT->szDeleteCallerInfo[0] = 0;
  SysDebugPrintf(OS_DBG_SOFT_TIMER,
                 "__OsCreateSoftTimer: Task %s(%d) created timer %s(%d) from (\"%s\":%d)\n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, pT->obj.szName, h,
                 szCallerFileName != nullptr ? szCallerFileName : "", nLine);
  return h;
}

// Also serves as a restart: a running timer is cancelled first and then listed again with the new
// timeout, callback and parameter.
BOOL OsStartSoftTimer(HTimer hTimer, ULONG timeout, OsTimerCallback timerCallback, ULONG param) {
  if (!__OsVerifySoftTimer(hTimer)) {
    _SysSaveAssertMsg("hTimer=%d", hTimer);
    REQUIRE_TEXT(FALSE, "__OsVerifySoftTimer(hTimer)");
    return FALSE;
  }
  OsSoftTimer* pT = &osAL.osSoftTimerTable[hTimer];
  // Remaining times are signed, so zero and values that turn negative as int, such as 0x80000000,
  // are refused.
  if (!((int)timeout > 0)) {
    _SysSaveAssertMsg("hTimer %s (%d, startCounter %d), timeout %d", pT->obj.szName, hTimer,
                      (int)pT->startCounter, (int)timeout);
    REQUIRE_TEXT(FALSE, "(int)timeout > 0");
    return FALSE;
  }
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  SysDebugPrintf(OS_DBG_SOFT_TIMER,
                 "OsStartSoftTimer: Task %s(%d) started timer %s(%d) with timeout=%d, param %u. \n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, pT->obj.szName, hTimer,
                 (int)timeout, (unsigned)param);
  // Held until return, so other tasks never see the list, the active flag and the hard timer out
  // of step.
  OsCsGuard cs;
  pT->param = param;
  pT->did = OsGetCurrentDLL();
  pT->timerCallback = timerCallback;
  // A timer marked inactive by its receiver while it still waits in the
  // list (a restart skipped inside a callback) is taken out as well, so
  // the list never links a timer to itself.
  if (!OsCancelSoftTimer(hTimer) && OsIsListed(pT)) OsUnlistSoftTimer(pT);
  // Set after the old entry is unlinked and before insertion, because the list is sorted by this
  // value.
  pT->remainTime = (INT32)timeout;
  OsSoftTimer* pHead = osAL.pSoftTimerList;
  if (pHead != nullptr) {
    // The head's stored time counts from the start tick. With 500 stored and 200 ms elapsed, 300
    // is left: a timeout of 300 queues behind it, while 299 goes in front and restarts the hard
    // timer.
    INT32 headLeft = pHead->remainTime - OsSoftElapsed();
    if ((INT32)timeout >= headLeft) {
      // Compensation comes before insertion. Done the other way round, the new timer would lose
      // time that passed before it was started.
      __OsCompensateRemainTime();
      OsInsertSoftTimerToList(pT, __LINE__);
      pT->bActive = TRUE;
      return TRUE;
    }
    SysDebugPrintf(OS_DBG_SOFT_TIMER,
                   "OsStartSoftTimer: pSelf->pSoftTimerList->remainTime=%d, SysGetTick()=%d, "
                   "pSelf->softTimerStartTick=%d, result=%d, timeout=%d\n",
                   (int)pHead->remainTime, (int)__OsMsTick(), (int)osAL.softTimerStartTick,
                   (int)headLeft, (int)timeout);
    __OsCompensateRemainTime();
    OsInsertSoftTimerToList(pT, __LINE__);
    pT->bActive = TRUE;
    OsGiveDriverTo(pT);
    SysDebugPrintf(OS_DBG_SOFT_TIMER, "OsStartSoftTimer: Real Timer Restarted (%s,%d,%dms,eh=%d)\n",
                   pT->obj.szName, hTimer, (int)timeout, pT->hOwnerEventHandler);
  } else {
    OsInsertSoftTimerToList(pT, __LINE__);
    OsGiveDriverTo(pT);
    SysDebugPrintf(OS_DBG_SOFT_TIMER, "OsStartSoftTimer: Real Timer Started (%s,%d,eh=%d)\n",
                   pT->obj.szName, hTimer, pT->hOwnerEventHandler);
    // With an empty list there was nothing to compensate, so the start tick is simply set to now.
    osAL.softTimerStartTick = __OsMsTick();
    gSoftTimerStartKnTick = KnGetTicks();
  }
  // Reached only when pT has become the head; a timer queued behind another returned above, since
  // the hard timer already runs for an earlier one.
  if (!OsStartTimer(OSAL_SOFT_TIMER_HANDLE, timeout, _OsSoftTimerCallback, (ULONG)hTimer)) {
    // The driver did not start: the timer must not stay listed as running.
    OsRemoveSoftTimerFromList(pT);
    pT->bActive = FALSE;
    return FALSE;
  }
  pT->bActive = TRUE;
  return TRUE;
}

// Returns FALSE with an assertion for an invalid handle, but with only a debug line for an
// inactive timer. OsStartSoftTimer relies on the second case, as a first start passes through here
// too.
BOOL OsCancelSoftTimer(HTimer hTimer) {
  if (!__OsVerifySoftTimer(hTimer)) {
    _SysSaveAssertMsg("hTimer %d", hTimer);
    REQUIRE_TEXT(FALSE, "__OsVerifySoftTimer(hTimer)");
    return FALSE;
  }
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  OsSoftTimer* pT = &osAL.osSoftTimerTable[hTimer];
  SysDebugPrintf(OS_DBG_SOFT_TIMER, "OsCancelSoftTimer: Task %s(%d) cancel timer %s(%d).\n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, pT->obj.szName, hTimer);
  OsCsGuard cs;
  // Read under the guard, because an expiry on another task may clear the flag.
  if (!pT->bActive) {
    SysDebugPrintf(OS_DBG_SOFT_TIMER, "OsCancelSoftTimer: Timer[%s,%d] bActive False.\n",
                   pT->obj.szName, hTimer);
    return FALSE;
  }
  OsUnlistSoftTimer(pT);
  return TRUE;
}

BOOL __OsDeleteSoftTimer(HTimer hTimer, const char* szCallerFileName, int nLine) {
  const char* szFile = szCallerFileName != nullptr ? szCallerFileName : "";
  HTask hCur = OsGetCurrentTask();
  if (hTimer >= 0 && hTimer < OS_SOFT_TIMER_COUNT_MAX) {
    SysDebugPrintf(OS_DBG_SOFT_TIMER,
                   "OsDeleteSoftTimer: Task %s(%d) delete timer %s(%d) from (\"%s\":%d).\n",
                   __OsTaskNameForPrint(hCur), hCur, osAL.osSoftTimerTable[hTimer].obj.szName,
                   hTimer, szFile, nLine);
  }
  // Deleting slot 0 is refused, which keeps the placeholder in place.
  if (hTimer == INVALID_HOBJ || hTimer == 0) {
    _SysSaveAssertMsg("hTimer %d(file=%s,line=%d)", hTimer, szFile, nLine);
    REQUIRE_TEXT(FALSE, "hTimer != INVALID_HOBJ && hTimer != 0");
    return FALSE;
  }
  if (hTimer < 0 || hTimer >= OS_SOFT_TIMER_COUNT_MAX) {
    _SysSaveAssertMsg("OsDeleteSoftTimer: Trying to Delete invalid timer(%d)\n", hTimer);
    REQUIRE_TEXT(FALSE, "__OsVerifySoftTimer(hTimer)");
    return FALSE;
  }
  OsSoftTimer* pT = &osAL.osSoftTimerTable[hTimer];
  // Deletion clears only the in-use flag, so the name and both caller records survive until the
  // slot is reused and can be reported here.
  if (!pT->obj.bUsed) {
    _SysSaveAssertMsg(
        "OsDeleteSoftTimer: Trying to delete timer twice\"%s\"(%d) at (\"%s\":%d). which is "
        "created "
        "at \"%s\", and deleted first at \"%s\"\n",
        pT->obj.szName, hTimer, szFile, nLine, pT->szCreateCallerInfo, pT->szDeleteCallerInfo);
    REQUIRE_TEXT(FALSE, "__OsVerifySoftTimer(hTimer)");
    return FALSE;
  }
  // An active timer goes through cancel, which also hands the hard timer to the successor; the
  // plain removal below would not.
  if (pT->bActive) OsCancelSoftTimer(hTimer);
  {
    // An inactive timer may still sit in the list (cancelled as the head).
    OsCsGuard cs;
    OsRemoveSoftTimerFromList(pT);
  }
  // Bound timers go while the slot is still in use, so no new timer can own this handle yet.
  __OsDeleteBindTimers(hTimer, FALSE);
  pT->bindTimerCount = 0;
  // Recorded before the slot is released, since a new creation may then take it and clear the
  // record.
  __OsRecordCallerInfo(pT->szDeleteCallerInfo, szFile, nLine);
  if (!__OsDeleteObject(osAL.osSoftTimerTable, sizeof(OsSoftTimer), OS_SOFT_TIMER_COUNT_MAX,
                        hTimer)) {
    SysDebugPrintf(
        OS_DBG_SOFT_TIMER,
        "OsDeleteSoftTimer: Deleting Timer Object \"%s\"(%d) failed which is created from \"%s\"\n",
        pT->obj.szName, hTimer, pT->szCreateCallerInfo);
    return FALSE;
  }
  return TRUE;
}

// Creation does not reject duplicate names; among equal names the lowest used slot is returned.
HTimer OsGetSoftTimerByName(const char* szTmName) {
  if (!REQUIRE(szTmName != NULL)) return INVALID_HOBJ;
  return __OsGetObjectByName(osAL.osSoftTimerTable, sizeof(OsSoftTimer), OS_SOFT_TIMER_COUNT_MAX,
                             szTmName);
}

BOOL OsIsSoftTimerActive(HTimer hTimer) {
  if (hTimer < 1 || hTimer >= OS_SOFT_TIMER_COUNT_MAX) return FALSE;
  if (osAL.osSoftTimerTable[hTimer].obj.bUsed) return osAL.osSoftTimerTable[hTimer].bActive;
  SysDebugPrintf(OS_DBG_SOFT_TIMER, "OsIsSoftTimerActive: Timer(%d) is not available.\n", hTimer);
  return FALSE;
}

// Changes only the flag, not the list or the hard timer. A listed timer set inactive stays linked
// until it reaches the head, is restarted or is deleted.
void OsSetSoftTimerActive(HTimer hTimer, BOOL bActive) {
  if (hTimer >= 1 && hTimer < OS_SOFT_TIMER_COUNT_MAX) {
    osAL.osSoftTimerTable[hTimer].bActive = bActive;
    return;
  }
  SysDebugPrintf(OS_DBG_EXCEPTION,
                 "OsSetSoftTimerActive: Tryging to set invalid timer handle(%d) to active(%d)\n",
                 hTimer, bActive);
}

// Unlike __OsVerifySoftTimer, this accepts the placeholder in slot 0.
BOOL __OsIsValidSoftTimer(HTimer hTimer) {
  if (hTimer >= 0 && hTimer < OS_SOFT_TIMER_COUNT_MAX && osAL.osSoftTimerTable[hTimer].obj.bUsed)
    return TRUE;
  SysDebugPrintf(OS_DBG_SOFT_TIMER, "OsIsSoftTimerActive: Timer(%d) is not available.\n", hTimer);
  return FALSE;
}

// Returns the list's head. That is the expired timer only until _OsSoftTimerCallback unlinks it;
// afterwards it is the next one waiting, or 0 if there is none.
HTimer OsGetExpiredSoftTimerHandle() {
  if (osAL.pSoftTimerList == nullptr) {
    SysDebugPrintf(OS_DBG_SOFT_TIMER, "OsGetExpiredSoftTimerHandle return 0\n");
    return 0;
  }
  return OsSoftHandle(osAL.pSoftTimerList);
}

void _OsSoftTimerCallback(HTimer hTimer, ULONG hSoft) {
  (void)hTimer;
  HTimer h = (HTimer)hSoft;
  gInsideSoftTimerExpiry = TRUE;
  SysDebugPrintf(OS_DBG_SOFT_TIMER, "_OsSoftTimerCallback: Entered(%d)\n", h);
  OsSoftTimer* pT = nullptr;
  {
    OsCsGuard cs;
    // The list may have been emptied between the hard timer's expiry and this call, which leaves
    // nothing to run.
    if (osAL.pSoftTimerList == nullptr || h < 0 || h >= OS_SOFT_TIMER_COUNT_MAX) {
      SysDebugPrintf(
          OS_DBG_SOFT_TIMER,
          "_OsSoftTimerCallback : SoftTimer(%s,%d) Expired, but there is No waiting timer\n",
          (h >= 0 && h < OS_SOFT_TIMER_COUNT_MAX) ? osAL.osSoftTimerTable[h].obj.szName : "", h);
      gInsideSoftTimerExpiry = FALSE;
      return;
    }
    pT = &osAL.osSoftTimerTable[h];
    // The timer was set inactive while waiting, so its callback is skipped and the next active
    // entry is armed.
    if (!pT->bActive) {
      SysDebugPrintf(OS_DBG_SOFT_TIMER,
                     "_OsSoftTimerCallback : Inactive SoftTimer(%s,%d) Expired\n", pT->obj.szName,
                     h);
      _OsProcessNextWaitingSoftTimer();
      gInsideSoftTimerExpiry = FALSE;
      return;
    }
    HTimer hExpiredTimer = h;
    if (hExpiredTimer != OsGetExpiredSoftTimerHandle()) {
      _SysSaveAssertMsg("%d!=%d", hExpiredTimer, OsGetExpiredSoftTimerHandle());
      REQUIRE_TEXT(FALSE, "hExpiredTimer == OsGetExpiredSoftTimerHandle()");
      gInsideSoftTimerExpiry = FALSE;
      return;
    }
    // Unlinked and inactive before its callback runs, so the callback can start the same timer
    // again as a fresh entry, which is how a periodic timer works.
    OsRemoveSoftTimerFromList(pT);
    __OsCompensateRemainTime();
    pT->bActive = FALSE;
  }
  SysDebugPrintf(OS_DBG_SOFT_TIMER, "_OsSoftTimerCallback : timer(%d,%s) expired\n", h,
                 pT->obj.szName);
  // Runs outside the guard, because the critical section stops preemption and masks interrupts.
  if (pT->timerCallback != nullptr) {
    gInSoftTimerCallback = TRUE;
    pT->timerCallback(h, pT->param);
    gInSoftTimerCallback = FALSE;
  }
  // pT points into a fixed table, so it remains readable if the callback deleted the timer;
  // deletion sets this count to 0.
  if (pT->bindTimerCount > 0) __OsExpireBindTimer(h, pT->param, pT->bindTimerCount, FALSE);
  {
    OsCsGuard cs;
    const OsTimer* pDriver = &osAL.osTimerTable[OSAL_SOFT_TIMER_HANDLE];
    // The callback may have started a timer and thereby armed the hard timer, in which case
    // nothing more is needed.
    if (!pDriver->bActive) {
      _OsProcessNextWaitingSoftTimer();
    } else if (pDriver->tmcb == nullptr || !KnTimerEnabled(pDriver->tmcb)) {
      SysDebugPrintf(OS_DBG_EXCEPTION, "_OsSoftTimerCallback: bActive problem, Timer Restart!!\n");
      _OsProcessNextWaitingSoftTimer();
    }
  }
  SysDebugPrintf(OS_DBG_SOFT_TIMER, "_OsSoftTimerCallback: leaved(%d)\n", h);
  gInsideSoftTimerExpiry = FALSE;
}

void _OsRestartSoftTimer(const char* file, int line) {
  const char* szFile = file != nullptr ? file : "";
  // Normally skipped during an expiry, because the expiry arms the next timer at its end. A modal
  // popup runs its own loop inside the callback, so that end may be far off and waiting timers
  // need the restart now.
  if (gInsideSoftTimerExpiry && OsGetWinsetNetAppExStatus() != PSV_NET_APP_EX_MODAL_POPUP_STATE) {
    SysDebugPrintf(OS_DBG_SOFT_TIMER,
                   "_OsRestartSoftTimer: (%s,%d) skipped, this is called TimerCallback context\n",
                   szFile, line);
    return;
  }
  SysDebugPrintf(OS_DBG_SOFT_TIMER, "_OsRestartSoftTimer: (%s,%d)\n", szFile, line);
  OsCsGuard cs;
  // Must precede the arming, which uses the head's remaining time as its timeout.
  __OsCompensateRemainTime();
  _OsProcessNextWaitingSoftTimer();
}

void OemOsDisableSoftTimer() {}
void OemOsEnableSoftTimer() {}
