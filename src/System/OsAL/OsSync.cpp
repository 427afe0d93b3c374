// Mutual exclusion of the OS layer: the one global critical section (stops
// preemption and masks interrupts, nests by a global depth), named counting
// semaphores and named recursive owned mutexes over the kernel's semaphores,
// the -2 "not created yet" handle that makes every operation a no-op
// success, the all-mutexes-disabled switch of the fatal-report path, and the
// semaphore performance self-test.
//
// Relies on the host kernel's preemption, interrupt-mask, semaphore and
// mutex calls. Deleting a semaphore or mutex that another task holds or waits
// on is refused (OSAL_ERR_OBJECT_BUSY) so no waiter is left on a destroyed
// object.
//
// A mutex's uncontended acquire and release, and every nested one, touch
// only its own record: on the one CPU a task is switched only inside a
// kernel call, and interrupt context never takes a mutex, so the owner,
// depth and waiter count change in one step with respect to every other
// task. The kernel mutex comes in only under contention: the task that has
// to wait first has the kernel record the present holder, then waits on the
// kernel mutex in FIFO order; the holder then releases it through the
// kernel, which hands it to the first waiter.
#include <cstring>

#include "OsALInternal.h"

// ---- Critical section -----------------------------------------------------------
static INT32 gCSDepth;
static int gCSSavedIntMask;
static BOOL gOsInitialized;
static BOOL gAllMutexDisabled;

BOOL OemOsIsOsInitilized() { return gOsInitialized; }
void OemOsSetOsInitilized() { gOsInitialized = TRUE; }
BOOL __OsIsOsInitilized() { return OemOsIsOsInitilized(); }
void __OsSetOsInitilized() { OemOsSetOsInitilized(); }
int __OsGetCSDepth() { return gCSDepth; }

void OemOsEnterCriticalSection(OsCriticalSection* pCriticalSection) {
  if (!gOsInitialized) return;
  if (gCSDepth == 0) {
    // Preemption off and interrupts masked in one kernel call (interrupt
    // context has no task whose preemption could be switched).
    bool bPrevPreempt = KnEnterCritical(&gCSSavedIntMask);
    *pCriticalSection = bPrevPreempt ? 1 : 0;
  }
  gCSDepth++;
}

void OemOsLeaveCriticalSection(OsCriticalSection* pCriticalSection) {
  if (!gOsInitialized) return;
  if (!ASSERT(gCSDepth > 0)) return;
  gCSDepth--;
  if (gCSDepth == 0) KnLeaveCritical(*pCriticalSection != 0, gCSSavedIntMask);
}

void OsEnterCriticalSection(OsCriticalSection* pCriticalSection) {
  if (!REQUIRE(pCriticalSection != NULL)) return;
  OemOsEnterCriticalSection(pCriticalSection);
}

void OsLeaveCriticalSection(OsCriticalSection* pCriticalSection) {
  if (!REQUIRE(pCriticalSection != NULL)) return;
  OemOsLeaveCriticalSection(pCriticalSection);
}

// ---- Semaphores -----------------------------------------------------------------
static BOOL OsVerifySemaphoreSlot(HSemaphore h) { return h >= 0 && h < OS_SEMAPHORE_COUNT_MAX; }

HSemaphore OemOsCreateSemaphoreEx(const char* szSemName, int initCount, UINT32 maxCount) {
  HSemaphore h = __OsCreateObject(osAL.osSemaphoreTable, sizeof(OsSemaphore),
                                  OS_SEMAPHORE_COUNT_MAX, szSemName);
  if (h == INVALID_HOBJ) return INVALID_HOBJ;
  OsSemaphore* pSem = &osAL.osSemaphoreTable[h];
  pSem->semaphore = KnCreateSemaphore(pSem->obj.szName, (uint32_t)initCount);
  if (pSem->semaphore == nullptr) {
    __OsDeleteObject(osAL.osSemaphoreTable, sizeof(OsSemaphore), OS_SEMAPHORE_COUNT_MAX, h);
    return INVALID_HOBJ;
  }
  pSem->maxValue = maxCount;
  pSem->waiters = 0;
  HTask hCur = OsGetCurrentTask();
  SysDebugPrintf(OS_DBG_SYNC,
                 "OsCreateSemaphore: Task %s(%d) created semaphore %s(%d) with count %d.\n",
                 __OsTaskNameForPrint(hCur), hCur, pSem->obj.szName, h, initCount);
  return h;
}

HSemaphore OemOsCreateSemaphore(const char* szSemName, int count) {
  return OemOsCreateSemaphoreEx(szSemName, count, OS_SEMAPHORE_TOKEN_COUNT_MAX);
}

HSemaphore OsCreateSemaphore(const char* szSemName, int count) {
  if (!REQUIRE(szSemName != NULL && count >= 0)) return INVALID_HOBJ;
  return OemOsCreateSemaphore(szSemName, count);
}

HSemaphore OsCreateSemaphoreEx(const char* szSemName, int initCount, UINT32 maxCount) {
  if (!REQUIRE(szSemName != NULL && initCount >= 0)) return INVALID_HOBJ;
  return OemOsCreateSemaphoreEx(szSemName, initCount, maxCount);
}

BOOL OemOsDeleteSemaphore(HSemaphore hSem) {
  if (!OsVerifySemaphoreSlot(hSem)) {
    __OsSetError(OSAL_ERR_NOT_IN_USE);
    return FALSE;
  }
  OsSemaphore* pSem = &osAL.osSemaphoreTable[hSem];
  KnSemaphore* pKn = nullptr;
  {
    OsCsGuard cs;
    if (!pSem->obj.bUsed) {
      __OsSetError(OSAL_ERR_NOT_IN_USE);
      return FALSE;
    }
    // A task blocked in an acquire would be woken on a destroyed object.
    if (pSem->waiters > 0) {
      __OsSetError(OSAL_ERR_OBJECT_BUSY);
      return FALSE;
    }
    pKn = pSem->semaphore;
    pSem->semaphore = nullptr;
    pSem->obj.bUsed = FALSE;
  }
  if (pKn != nullptr) KnDeleteSemaphore(pKn);
  return TRUE;
}

BOOL OsDeleteSemaphore(HSemaphore hSem) {
  if (hSem == HOBJ_NOT_CREATED) return TRUE;
  return OemOsDeleteSemaphore(hSem);
}

HSemaphore OemOsGetSemaphoreByName(const char* szSemName) {
  return __OsGetObjectByName(osAL.osSemaphoreTable, sizeof(OsSemaphore), OS_SEMAPHORE_COUNT_MAX,
                             szSemName);
}

HSemaphore OsGetSemaphoreByName(const char* szSemName) {
  if (!REQUIRE(szSemName != NULL)) return INVALID_HOBJ;
  return OemOsGetSemaphoreByName(szSemName);
}

BOOL OemOsWaitSemaphore(HSemaphore hSem, ULONG timeout) {
  OsSemaphore* pSem = &osAL.osSemaphoreTable[hSem];
  KnSemaphore* pKn;
  {
    OsCsGuard cs;
    if (!pSem->obj.bUsed) {
      _SysSaveAssertMsg("handle=%d", hSem);
      ASSERT_TEXT(FALSE, "FALSE");
      __OsSetError(OSAL_ERR_NOT_IN_USE);
      return FALSE;
    }
    pKn = pSem->semaphore;
    pSem->waiters++;
  }
  KnStatus status = KnObtain(pKn, timeout > 0xFFFFFFFFul ? KN_SUSPEND : (uint32_t)timeout);
  {
    OsCsGuard cs;
    pSem->waiters--;
  }
  switch (status) {
    case KN_SUCCESS:
      return TRUE;
    case KN_TIMEOUT:
    case KN_NOT_PRESENT:
      __OsSetError(OSAL_ERR_TIMEOUT);
      return FALSE;
    default:
      _SysSaveAssertMsg("status=%d", (int)status);
      NEVER_GET_HERE();
      return FALSE;
  }
}

BOOL OsAcquireSemaphore(HSemaphore hSem, ULONG timeout) {
  if (hSem == HOBJ_NOT_CREATED) return TRUE;
  if (!REQUIRE(hSem >= 0 && hSem < OS_SEMAPHORE_COUNT_MAX)) return FALSE;
  return OemOsWaitSemaphore(hSem, timeout);
}

BOOL OsWaitSemaphore(HSemaphore hSem, ULONG timeout) { return OsAcquireSemaphore(hSem, timeout); }

BOOL OemOsSignalSemaphore(HSemaphore hSem) {
  OsSemaphore* pSem = &osAL.osSemaphoreTable[hSem];
  if (!pSem->obj.bUsed) {
    __OsSetError(OSAL_ERR_NOT_IN_USE);
    return FALSE;
  }
  KnStatus status = KnRelease(pSem->semaphore);
  if (status != KN_SUCCESS) {
    _SysSaveAssertMsg("status=%d", (int)status);
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  return TRUE;
}

BOOL OsReleaseSemaphore(HSemaphore hSem) {
  if (hSem == HOBJ_NOT_CREATED) return TRUE;
  if (!REQUIRE(hSem >= 0 && hSem < OS_SEMAPHORE_COUNT_MAX)) return FALSE;
  return OemOsSignalSemaphore(hSem);
}

BOOL OsSignalSemaphore(HSemaphore hSem) { return OsReleaseSemaphore(hSem); }

// ---- Mutexes --------------------------------------------------------------------
// Whether the kernel mutex of an entry records its present holder (a task
// waited for it during this tenure); only then does the release go through
// the kernel.
static BOOL gMutexKernelHeld[OS_MUTEX_COUNT_MAX];

HMutex OemOsCreateMutex(const char* szMutexName) {
  HMutex h = INVALID_HOBJ;
  {
    OsCsGuard cs;
    for (int i = 0; i < OS_MUTEX_COUNT_MAX; i++) {
      if (osAL.osMutexTable[i].obj.szName[0] == 0) {
        h = i;
        size_t n = strnlen(szMutexName, OBJNAME_MAX);
        memcpy(osAL.osMutexTable[i].obj.szName, szMutexName, n);
        osAL.osMutexTable[i].obj.szName[n] = 0;
        break;
      }
    }
  }
  if (h == INVALID_HOBJ) {
    _SysSaveAssertMsg("Mutex name = %s\n", szMutexName);
    REQUIRE_TEXT(FALSE, "FALSE");
    return INVALID_HOBJ;
  }
  OsMutex* pMutex = &osAL.osMutexTable[h];
  pMutex->obj.bUsed = TRUE;
  pMutex->depth = 0;
  pMutex->ownerTaskId = nullptr;
  pMutex->waiters = 0;
  gMutexKernelHeld[h] = FALSE;
  pMutex->sem = KnCreateMutex(pMutex->obj.szName);
  if (pMutex->sem == nullptr) {
    OsCsGuard cs;
    pMutex->obj.szName[0] = 0;
    pMutex->obj.bUsed = FALSE;
    return INVALID_HOBJ;
  }
  HTask hCur = OsGetCurrentTask();
  SysDebugPrintf(OS_DBG_SYNC, "OsCreateMutex: Task %s(%d) created mutex %s(%d).\n",
                 __OsTaskNameForPrint(hCur), hCur, pMutex->obj.szName, h);
  return h;
}

HMutex OsCreateMutex(const char* szMutexName) {
  if (!REQUIRE(szMutexName != NULL && szMutexName[0] != 0)) return INVALID_HOBJ;
  return OemOsCreateMutex(szMutexName);
}

HMutex OsCreateMutexEx(const char* szMutexName, SysModuleID mid) {
  (void)mid;
  return OsCreateMutex(szMutexName);
}

HMutex OemOsGetMutexByName(const char* szMutexName) {
  OsCsGuard cs;
  for (int i = 0; i < OS_MUTEX_COUNT_MAX; i++) {
    if (osAL.osMutexTable[i].obj.szName[0] != 0 &&
        strncmp(osAL.osMutexTable[i].obj.szName, szMutexName, OBJNAME_MAX) == 0) {
      return i;
    }
  }
  return INVALID_HOBJ;
}

HMutex OsGetMutexByName(const char* szMutexName) {
  if (szMutexName == nullptr || szMutexName[0] == 0) {
    _SysSaveAssertMsg("OsGetMutexByName: szMutexName cannot be NULL\n");
    REQUIRE_TEXT(FALSE, "szMutexName != NULL && szMutexName[0] != 0");
    return INVALID_HOBJ;
  }
  return OemOsGetMutexByName(szMutexName);
}

BOOL OemOsAcquireMutex(HMutex hMutex) {
  if (!REQUIRE_TEXT(hMutex >= 0 && hMutex < OS_MUTEX_COUNT_MAX,
                    "hMutex != INVALID_HOBJ && hMutex < OS_MUTEX_COUNT_MAX")) {
    return FALSE;
  }
  OsMutex* pMutex = &osAL.osMutexTable[hMutex];
  if (!REQUIRE(osAL.osMutexTable[hMutex].obj.bUsed)) return FALSE;
  KnTask* currentTaskId = KnCurrentTask();
  if (!REQUIRE_TEXT(currentTaskId != nullptr, "currentTaskId != NU_NULL")) return FALSE;
  if (pMutex->depth > 0 && pMutex->ownerTaskId == currentTaskId) {
    pMutex->depth++;  // nested
    return TRUE;
  }
  if (pMutex->depth == 0 && pMutex->waiters == 0) {
    // Free, and not being handed to a woken waiter: taken without the kernel.
    pMutex->ownerTaskId = currentTaskId;
    pMutex->depth = 1;
    return TRUE;
  }
  // Held by another task, or handed to a waiter that has not run yet.
  KnSemaphore* pKn = pMutex->sem;
  if (pMutex->depth > 0 && !gMutexKernelHeld[hMutex]) {
    // The holder took it without the kernel: the kernel records it now, so
    // this task queues behind it. A holder that has ended is refused, and
    // leaves the kernel mutex free for the obtain below to take over.
    if (KnMutexAssignOwner(pKn, pMutex->ownerTaskId) == KN_SUCCESS) gMutexKernelHeld[hMutex] = TRUE;
  }
  pMutex->waiters++;
  KnStatus result = KnObtain(pKn, KN_SUSPEND);
  pMutex->waiters--;
  if (result != KN_SUCCESS) {
    _SysSaveAssertMsg("OemOsAcquireMutex fail : result=%d", (int)result);
    REQUIRE_TEXT(FALSE, "result == OSSTATUS_SUCCESS");
    return FALSE;
  }
  // Obtained through the kernel: a fresh tenure, whatever depth an ended
  // holder left behind.
  pMutex->ownerTaskId = currentTaskId;
  pMutex->depth = 1;
  gMutexKernelHeld[hMutex] = TRUE;
  return TRUE;
}

BOOL OsAcquireMutex(HMutex hMutex) {
  if (hMutex == HOBJ_NOT_CREATED || gAllMutexDisabled) return TRUE;
  return OemOsAcquireMutex(hMutex);
}

BOOL OemOsReleaseMutex(HMutex hMutex) {
  if (!(hMutex >= 0 && hMutex < OS_MUTEX_COUNT_MAX)) {
    _SysSaveAssertMsg("OemOsReleaseMutex: Invalid mutex handle(%d)\n", hMutex);
    REQUIRE_TEXT(FALSE, "hMutex >= 0 && hMutex < OS_MUTEX_COUNT_MAX");
    return FALSE;
  }
  OsMutex* pMutex = &osAL.osMutexTable[hMutex];
  if (!REQUIRE(osAL.osMutexTable[hMutex].obj.bUsed)) return FALSE;
  KnTask* currentTaskId = KnCurrentTask();
  if (!REQUIRE(osAL.osMutexTable[hMutex].ownerTaskId == currentTaskId)) return FALSE;
  if (!ASSERT(pMutex->depth > 0)) return FALSE;
  pMutex->depth--;
  if (pMutex->depth == 0) {
    pMutex->ownerTaskId = nullptr;
    // Only a tenure the kernel knows of releases the kernel mutex, which
    // passes it to the first waiter (a switch point).
    if (gMutexKernelHeld[hMutex]) {
      gMutexKernelHeld[hMutex] = FALSE;
      KnStatus result = KnRelease(pMutex->sem);
      if (result != KN_SUCCESS) {
        _SysSaveAssertMsg("OemOsReleaseMutex fail : hMutex=%d, result=%d", hMutex, (int)result);
        REQUIRE_TEXT(FALSE, "result == OSSTATUS_SUCCESS");
        return FALSE;
      }
    }
  }
  return TRUE;
}

BOOL OsReleaseMutex(HMutex hMutex) {
  if (hMutex == HOBJ_NOT_CREATED || gAllMutexDisabled) return TRUE;
  return OemOsReleaseMutex(hMutex);
}

BOOL OemOsDeleteMutex(HMutex hMutex) {
  if (!(hMutex >= 0 && hMutex < OS_MUTEX_COUNT_MAX)) {
    _SysSaveAssertMsg("OemOsDeleteMutex: Invalid mutex handle(%d)\n", hMutex);
    REQUIRE_TEXT(FALSE, "hMutex >= 0 && hMutex < OS_MUTEX_COUNT_MAX");
    return FALSE;
  }
  OsMutex* pMutex = &osAL.osMutexTable[hMutex];
  KnSemaphore* pKn = nullptr;
  {
    OsCsGuard cs;
    if (!pMutex->obj.bUsed) {
      __OsSetError(OSAL_ERR_NOT_IN_USE);
      return FALSE;
    }
    // Destroying a mutex that another task holds or waits for would leave
    // the waiters on a dead object and the holder releasing nothing.
    KnTask* cur = KnCurrentTask();
    if (pMutex->waiters > 0 || (pMutex->depth > 0 && pMutex->ownerTaskId != cur)) {
      __OsSetError(OSAL_ERR_OBJECT_BUSY);
      return FALSE;
    }
    pMutex->obj.szName[0] = 0;
    pMutex->obj.bUsed = FALSE;
    pMutex->ownerTaskId = nullptr;
    pMutex->depth = 0;
    gMutexKernelHeld[hMutex] = FALSE;
    pKn = pMutex->sem;
    pMutex->sem = nullptr;
  }
  if (pKn != nullptr) {
    // A mutex its own holder deletes is handed back before it is destroyed.
    if (KnMutexOwner(pKn) != nullptr) KnRelease(pKn);
    KnDeleteSemaphore(pKn);
  }
  return TRUE;
}

BOOL OsDeleteMutex(HMutex hMutex) {
  if (hMutex == HOBJ_NOT_CREATED) return TRUE;
  return OemOsDeleteMutex(hMutex);
}

void _OsDisableAllMutex() { gAllMutexDisabled = TRUE; }
void _OsReenableAllMutex() { gAllMutexDisabled = FALSE; }
BOOL _OsIsAllMutexDisabled() { return gAllMutexDisabled; }

// ---- Performance self-test ------------------------------------------------------
static UINT32 OsElapsedMs(UINT32 start) { return SysGetTick() - start; }

void _OsPrintPerformance() {
  static HSemaphore hSems[10000];
  const int count = 10000;
  UINT32 start = SysGetTick();
  for (int i = 0; i < count; i++) hSems[i] = OsCreateSemaphore("Test", 1);
  SysDebugPrintf(OS_DBG_TRACE, "_OsPrintPerformance: Created %d Semaphore in %d msec.\n", count,
                 (int)OsElapsedMs(start));
  start = SysGetTick();
  for (int i = 0; i < count; i++) {
    if (hSems[i] != INVALID_HOBJ) OsAcquireSemaphore(hSems[i], OS_WAIT_FOREVER);
  }
  SysDebugPrintf(OS_DBG_TRACE, "_OsPrintPerformance: Acquired %d Semaphore in %d msec.\n", count,
                 (int)OsElapsedMs(start));
  start = SysGetTick();
  for (int i = 0; i < count; i++) {
    if (hSems[i] != INVALID_HOBJ) OsReleaseSemaphore(hSems[i]);
  }
  SysDebugPrintf(OS_DBG_TRACE, "_OsPrintPerformance: Released %d Semaphore in %d msec.\n", count,
                 (int)OsElapsedMs(start));
  start = SysGetTick();
  for (int i = 0; i < count; i++) {
    if (hSems[i] != INVALID_HOBJ) OsDeleteSemaphore(hSems[i]);
  }
  SysDebugPrintf(OS_DBG_TRACE, "_OsPrintPerformance: Removed %d Semaphore in %d msec.\n", count,
                 (int)OsElapsedMs(start));
}
