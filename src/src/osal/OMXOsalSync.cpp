// Mutexes and event flags of the media framework's OS layer (OMX_OSAL.h)
// over the chip kit's mutexes (priority-ordered waiters, a lock waits at
// most 5000 ticks) and event objects (one auto-clearing flag).
//
// Relies on the chip kit.
#include "OMX_OSAL.h"
#include "chipkit/KitSync.h"

// A null phMutex is refused before anything is created, so no mutex is left without an owner.
// Otherwise *phMutex is written even when creation fails: it then holds null, which the lock,
// unlock and destroy calls refuse.
OMX_ERRORTYPE OMX_OSAL_MutexCreateDebug(OMX_HANDLETYPE* phMutex, const char* file, OMX_U32 line) {
  if (phMutex == nullptr) return OMX_ErrorBadParameter;
  Mutex_t m = OSMUTEX_CreateDebug(OSSUSPEND_PRIORITY, file, static_cast<int>(line));
  *phMutex = m;
  return m != nullptr ? OMX_ErrorNone : OMX_ErrorInsufficientResources;
}

OMX_ERRORTYPE OMX_OSAL_MutexLockDebug(OMX_HANDLETYPE hMutex, const char* file, OMX_U32 line) {
  if (hMutex == nullptr) return OMX_ErrorBadParameter;
  // The limit of 5000 ticks is about 4882 ms at 1024 ticks a second. A time-out answers 2 and any
  // other failure 3; in both cases the caller does not hold the mutex and must not enter the
  // guarded section or unlock.
  switch (OSMUTEX_ObtainDebug(static_cast<Mutex_t>(hMutex), OMX_OSAL_MUTEX_TIMEOUT, file,
                              static_cast<int>(line))) {
    case OSSTATUS_SUCCESS:
      return OMX_ErrorNone;
    case OSSTATUS_TIMEOUT:
      return OMX_OSAL_MutexLockTimedOut;
    default:
      return OMX_OSAL_MutexLockFailed;
  }
}

OMX_ERRORTYPE OMX_OSAL_MutexUnlockDebug(OMX_HANDLETYPE hMutex, const char* file, OMX_U32 line) {
  if (hMutex == nullptr) return OMX_ErrorBadParameter;
  return OSMUTEX_ReleaseDebug(static_cast<Mutex_t>(hMutex), file, static_cast<int>(line)) ==
                 OSSTATUS_SUCCESS
             ? OMX_ErrorNone
             : OMX_OSAL_MutexUnlockFailed;
}

OMX_ERRORTYPE OMX_OSAL_MutexDestroyDebug(OMX_HANDLETYPE hMutex, const char* file, OMX_U32 line) {
  if (hMutex == nullptr) return OMX_ErrorBadParameter;
  // The kit's result is not looked at, so any non-null handle answers success. The caller's
  // variable keeps the old value and must not be used again.
  OSMUTEX_DestroyDebug(static_cast<Mutex_t>(hMutex), file, static_cast<int>(line));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OMX_OSAL_EventCreateDebug(OMX_HANDLETYPE* phEvent, const char* file, OMX_U32 line) {
  if (phEvent == nullptr) return OMX_ErrorBadParameter;
  // The same pattern as for mutexes: a failed creation stores null in *phEvent as well as
  // returning the error.
  Event_t e = OSEVENT_CreateDebug("OMX_Event", file, static_cast<int>(line));
  *phEvent = e;
  return e != nullptr ? OMX_ErrorNone : OMX_ErrorInsufficientResources;
}

OMX_ERRORTYPE OMX_OSAL_EventSetDebug(OMX_HANDLETYPE hEvent, const char* file, OMX_U32 line) {
  if (hEvent == nullptr) return OMX_ErrorBadParameter;
  return OSEVENT_SetDebug(static_cast<Event_t>(hEvent), file, static_cast<int>(line)) ==
                 OSSTATUS_SUCCESS
             ? OMX_ErrorNone
             : OMX_OSAL_EventSetFailed;
}

OMX_ERRORTYPE OMX_OSAL_EventResetDebug(OMX_HANDLETYPE hEvent, const char* file, OMX_U32 line) {
  if (hEvent == nullptr) return OMX_ErrorBadParameter;
  return OSEVENT_ClearDebug(static_cast<Event_t>(hEvent), file, static_cast<int>(line)) ==
                 OSSTATUS_SUCCESS
             ? OMX_ErrorNone
             : OMX_OSAL_EventResetFailed;
}

OMX_ERRORTYPE OMX_OSAL_EventWaitDebug(OMX_HANDLETYPE hEvent, OMX_U32 timeout, OMX_BOOL* pbTimedOut,
                                      const char* file, OMX_U32 line) {
  // Cleared before the handle check, so even a call refused for a null handle leaves a defined
  // value.
  if (pbTimedOut != nullptr) *pbTimedOut = OMX_FALSE;
  if (hEvent == nullptr) return OMX_ErrorBadParameter;
  // Finite values pass through as ticks, not milliseconds: 1000 waits about 976 ms.
  Ticks_t ticks = timeout == OMX_OSAL_WAIT_FOREVER ? TICKS_FOREVER : timeout;
  switch (OSEVENT_WaitDebug(static_cast<Event_t>(hEvent), ticks, file, static_cast<int>(line))) {
    case OSSTATUS_SUCCESS:
      return OMX_ErrorNone;
    case OSSTATUS_TIMEOUT:
      // Only a time-out sets the flag; other failures leave it OMX_FALSE, so the return code is
      // needed to tell them from success.
      if (pbTimedOut != nullptr) *pbTimedOut = OMX_TRUE;
      return OMX_OSAL_EventWaitTimedOut;
    default:
      return OMX_OSAL_EventWaitFailed;
  }
}

OMX_ERRORTYPE OMX_OSAL_EventDestroyDebug(OMX_HANDLETYPE hEvent, const char* file, OMX_U32 line) {
  if (hEvent == nullptr) return OMX_ErrorBadParameter;
  OSEVENT_DestroyDebug(static_cast<Event_t>(hEvent), file, static_cast<int>(line));
  return OMX_ErrorNone;
}
