// The chip kit's mutexes and event flags, beside its counting semaphores
// (ChipKit.h).
//
// Mutexes are owned and not recursive: the task that obtained one releases
// it; obtaining it again while holding it, or releasing one held by another
// task, fails. Waiters are released in the mutex's suspend order (FIFO or
// kernel priority); a release hands the mutex to the first waiter. A mutex
// destroyed under its waiters wakes them with OSSTATUS_FAILURE; a holder
// that is destroyed leaves the mutex to its first waiter.
//
// An event object is one flag over a kernel event group: Set raises it,
// Clear lowers it, Wait takes it (waits until it is raised, then lowers it:
// one Set lets one Wait through). Set is allowed in interrupt context.
// Event objects are kernel objects and count in KnLiveObjects.
//
// Relies on ChipKit.h.
#pragma once

#include "chipkit/ChipKit.h"

typedef struct KitMutex* Mutex_t;
typedef struct KitEvent* Event_t;

// ---- Mutexes ---------------------------------------------------------------------
Mutex_t OSMUTEX_CreateDebug(OSSuspend_t suspendMode, const char* file, int line);
void OSMUTEX_ChangeName(Mutex_t mutex, const char* name);
// Waits up to `timeout` ticks; OSSTATUS_TIMEOUT when it ran out,
// OSSTATUS_FAILURE for a bad mutex, in interrupt context or when the caller
// holds it already.
OSStatus_t OSMUTEX_ObtainDebug(Mutex_t mutex, Ticks_t timeout, const char* file, int line);
// OSSTATUS_FAILURE unless the caller holds it.
OSStatus_t OSMUTEX_ReleaseDebug(Mutex_t mutex, const char* file, int line);
OSStatus_t OSMUTEX_DestroyDebug(Mutex_t mutex, const char* file, int line);
// The kernel task holding it; NULL when it is free.
KnTask* OSMUTEX_GetOwner(Mutex_t mutex);
size_t KitLiveMutexes();

// ---- Event flags ------------------------------------------------------------------
// Created with the flag lowered; NULL when the kernel refuses the group.
Event_t OSEVENT_CreateDebug(const char* name, const char* file, int line);
OSStatus_t OSEVENT_SetDebug(Event_t event, const char* file, int line);
OSStatus_t OSEVENT_ClearDebug(Event_t event, const char* file, int line);
// Waits up to `timeout` ticks (TICKS_FOREVER: without limit) for the flag
// and lowers it: OSSTATUS_SUCCESS, OSSTATUS_TIMEOUT, or OSSTATUS_FAILURE
// (bad event, interrupt context, the event destroyed under the wait).
OSStatus_t OSEVENT_WaitDebug(Event_t event, Ticks_t timeout, const char* file, int line);
OSStatus_t OSEVENT_DestroyDebug(Event_t event, const char* file, int line);
bool OSEVENT_IsSet(Event_t event);
size_t KitLiveEvents();
