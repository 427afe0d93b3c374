// The OS layer's component shell: the one static TOsAL record, its function
// table EOsAL, reference counting and the dispatch entry OsDispatch that
// brings the layer up (registration under CID_OSAL, reserved timers, the
// seams through which the system base asks for the current task, module and
// critical section) and takes it down.
//
// Relies on the system base's class registry and seams (SysBase.h).
#include "OsALInternal.h"

TOsAL osAL;

static const EOsAL gEOsAL = {
    __OsAddRef,
    __OsRelease,
    OsDispatch,
    OsCreateTask,
    OsStartTask,
    OsDeleteTask,
    OsGetTaskByName,
    OsGetCurrentTask,
    OsGetCurrentTaskName,
    OsGetTaskPriority,
    OsSetTaskPriority,
    OsSendMessage,
    OsSendUrgentMessage,
    OsReceiveMessage,
    OsWaitMessage,
    OsPeekMessage,
    OsPeekMessageEx,
    OsDeleteMessage,
    nullptr,  // DeleteMessageByType: no such operation
    OsCreateSemaphore,
    OsDeleteSemaphore,
    OsGetSemaphoreByName,
    OsAcquireSemaphore,
    OsReleaseSemaphore,
    OsCreateMutex,
    OsDeleteMutex,
    OsGetMutexByName,
    OsAcquireMutex,
    OsReleaseMutex,
    OsCreatePartition,
    OsDeletePartition,
    OsGetPartitionByName,
    OsAllocateBuffer,
    OsFreeBuffer,
    __OsCreateTimer,
    OsStartTimer,
    __OsDeleteTimer,
    OsGetTimerByName,
    OsCancelTimer,
    OsIsTimerActive,
    OsSleep,
    OsCreateTimerEx,
    OsBindTimer,
    OsUnbindTimer,
    OsEnterCriticalSection,
    OsLeaveCriticalSection,
    OsGetCurrentDLL,
    _OsPushCallerDID,
    _OsPopCallerDID,
};

static void OsSeamEnterCS(void* cs) { OsEnterCriticalSection(static_cast<OsCriticalSection*>(cs)); }
static void OsSeamLeaveCS(void* cs) { OsLeaveCriticalSection(static_cast<OsCriticalSection*>(cs)); }

static const SysOsSeam gOsSeam = {
    OsGetCurrentTask, OsGetCurrentDLL, OsSeamEnterCS, OsSeamLeaveCS, _OsDisableAllMutex,
};

static const SysDllNameFunctions gDllNameFunctions = {
    _SysGetDllNameByDID, _SysGetAppNameByDID,    _SysGetDidByDllName,
    _SysGetDidByAppName, _SysIsDefaultPseudoDLL,
};

UINT32 __OsAddRef() { return ++osAL.refCount; }

// Reaching 0 destroys nothing: the object is static.
UINT32 __OsRelease() { return --osAL.refCount; }

TOsAL* _OsGetComponent() { return &osAL; }

BOOL OsDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)param1;
  (void)param2;
  switch (action) {
    case DLL_CREATE: {
      osAL.timerEventCallback = reinterpret_cast<OsTimerEventCallback>(pParam3);
      for (int i = 0; i < OS_TASK_COUNT_MAX; i++) {
        osAL.osTaskTable[i].obj.hOwnerTask = INVALID_HOBJ;
      }
      osAL.osCurCSDepth = 0;
      __OsResetCallerStacks();
      __OsInitTimers();
      osAL.pVtblEOsAL = &gEOsAL;
      _SysSetOsSeam(&gOsSeam);
      _SysSetDllNameFunctions(&gDllNameFunctions);
      return SysRegisterClass(nullptr, CID_OSAL, &osAL);
    }
    case DLL_DELETE: {
      BOOL bResult = SysUnregisterClass(nullptr, CID_OSAL);
      _SysSetOsSeam(nullptr);
      _SysSetDllNameFunctions(nullptr);
      return bResult;
    }
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}
