// The media framework's OS layer: the only way the OpenMAX core, the
// components, the clock and the player and recorder adaptation reach the
// operating system. Memory, threads, mutexes, event flags and message
// queues over the chip kit's task layer, a millisecond clock, leveled trace
// output with an optional ring of lines, a profiling switch and the
// framework's assertion.
//
// Every call that creates or destroys something takes the caller's file and
// line (the Debug forms); the names without Debug are macros that add them.
// Handles are opaque; a null handle is always invalid.
//
// Results are OMX error codes (0 success), except that the mutex and event
// calls answer small codes of their own for their particular failures
// (OMX_OSAL_Mutex*, OMX_OSAL_Event* below).
//
// Every call may come from any kernel task; the layer keeps no lock. The
// queues copy entries by value and wait for room or for an entry without
// limit; waiting tasks resume in priority order.
//
// Relies on the chip kit (host/hw/chipkit) and the OMX types of the core.
#pragma once

#include "OMX_Core.h"
#include "OMX_Types.h"

// ---- Memory -------------------------------------------------------------------------------
// Zero-filled blocks, sizes rounded up to a multiple of 16; NULL when the
// heap has no room (or for size 0, which the heap refuses).
OMX_PTR OMX_OSAL_MallocDebug(OMX_U32 size, const char* file, OMX_U32 line);
void OMX_OSAL_FreeDebug(OMX_PTR p, const char* file, OMX_U32 line);
// Physically contiguous, zero-filled; *phyAddr receives the physical address.
OMX_PTR OMX_OSAL_MallocPhysDebug(OMX_U32 size, OMX_U32* phyAddr, const char* file, OMX_U32 line);
// Frees pAddr; vAddr is not used.
void OMX_OSAL_FreePhysDebug(OMX_PTR pAddr, OMX_PTR vAddr, const char* file, OMX_U32 line);

#define OMX_OSAL_Malloc(size) OMX_OSAL_MallocDebug((size), __FILE__, __LINE__)
#define OMX_OSAL_Free(p) OMX_OSAL_FreeDebug((p), __FILE__, __LINE__)
#define OMX_OSAL_MallocPhys(size, phyAddr) \
  OMX_OSAL_MallocPhysDebug((size), (phyAddr), __FILE__, __LINE__)
#define OMX_OSAL_FreePhys(pAddr, vAddr) OMX_OSAL_FreePhysDebug((pAddr), (vAddr), __FILE__, __LINE__)

// ---- Threads ------------------------------------------------------------------------------
// A thread runs pFunc(pParam) as a kit task; priority 0 to 255 (the low 8
// bits of nPriority), lower first. The framework's threads use 29.
typedef OMX_U32 (*OMX_OSAL_THREADFUNC)(OMX_PTR pParam);
constexpr OMX_U32 OMX_OSAL_DEFAULT_STACK = 8192;

// Named "OMX_Thread" with the default stack.
OMX_ERRORTYPE OMX_OSAL_ThreadCreateDebug(OMX_OSAL_THREADFUNC pFunc, OMX_PTR pParam,
                                         OMX_U32 nPriority, OMX_HANDLETYPE* phThread,
                                         const char* file, OMX_U32 line);
// nStackSize 0 means the default stack.
OMX_ERRORTYPE OMX_OSAL_ThreadCreateWithNameStackSizeDebug(OMX_OSAL_THREADFUNC pFunc, OMX_PTR pParam,
                                                          OMX_U32 nPriority, OMX_U32 nStackSize,
                                                          OMX_HANDLETYPE* phThread,
                                                          const char* pThreadName, const char* file,
                                                          OMX_U32 line);
// Terminates and deletes the thread at once, wherever it is; it does not
// wait for the thread to return.
OMX_ERRORTYPE OMX_OSAL_ThreadDestroyDebug(OMX_HANDLETYPE hThread, const char* file, OMX_U32 line);

#define OMX_OSAL_ThreadCreate(pFunc, pParam, nPriority, phThread) \
  OMX_OSAL_ThreadCreateDebug((pFunc), (pParam), (nPriority), (phThread), __FILE__, __LINE__)
#define OMX_OSAL_ThreadCreateWithName(pFunc, pParam, nPriority, phThread, pName)             \
  OMX_OSAL_ThreadCreateWithNameStackSizeDebug((pFunc), (pParam), (nPriority), 0, (phThread), \
                                              (pName), __FILE__, __LINE__)
#define OMX_OSAL_ThreadCreateWithNameStackSize(pFunc, pParam, nPriority, nStackSize, phThread, \
                                               pName)                                          \
  OMX_OSAL_ThreadCreateWithNameStackSizeDebug((pFunc), (pParam), (nPriority), (nStackSize),    \
                                              (phThread), (pName), __FILE__, __LINE__)
#define OMX_OSAL_ThreadDestroy(hThread) OMX_OSAL_ThreadDestroyDebug((hThread), __FILE__, __LINE__)

// ---- Mutexes -------------------------------------------------------------------------------
constexpr OMX_ERRORTYPE OMX_OSAL_MutexLockTimedOut = static_cast<OMX_ERRORTYPE>(2);
constexpr OMX_ERRORTYPE OMX_OSAL_MutexLockFailed = static_cast<OMX_ERRORTYPE>(3);
constexpr OMX_ERRORTYPE OMX_OSAL_MutexUnlockFailed = static_cast<OMX_ERRORTYPE>(4);
constexpr OMX_U32 OMX_OSAL_MUTEX_TIMEOUT = 5000;  // kernel ticks a lock waits at most

OMX_ERRORTYPE OMX_OSAL_MutexCreateDebug(OMX_HANDLETYPE* phMutex, const char* file, OMX_U32 line);
OMX_ERRORTYPE OMX_OSAL_MutexLockDebug(OMX_HANDLETYPE hMutex, const char* file, OMX_U32 line);
OMX_ERRORTYPE OMX_OSAL_MutexUnlockDebug(OMX_HANDLETYPE hMutex, const char* file, OMX_U32 line);
OMX_ERRORTYPE OMX_OSAL_MutexDestroyDebug(OMX_HANDLETYPE hMutex, const char* file, OMX_U32 line);

#define OMX_OSAL_MutexCreate(phMutex) OMX_OSAL_MutexCreateDebug((phMutex), __FILE__, __LINE__)
#define OMX_OSAL_MutexLock(hMutex) OMX_OSAL_MutexLockDebug((hMutex), __FILE__, __LINE__)
#define OMX_OSAL_MutexUnlock(hMutex) OMX_OSAL_MutexUnlockDebug((hMutex), __FILE__, __LINE__)
#define OMX_OSAL_MutexDestroy(hMutex) OMX_OSAL_MutexDestroyDebug((hMutex), __FILE__, __LINE__)

// ---- Events: one auto-clearing flag -----------------------------------------------------------
constexpr OMX_ERRORTYPE OMX_OSAL_EventResetFailed = static_cast<OMX_ERRORTYPE>(7);
constexpr OMX_ERRORTYPE OMX_OSAL_EventSetFailed = static_cast<OMX_ERRORTYPE>(8);
constexpr OMX_ERRORTYPE OMX_OSAL_EventWaitTimedOut = static_cast<OMX_ERRORTYPE>(10);
constexpr OMX_ERRORTYPE OMX_OSAL_EventWaitFailed = static_cast<OMX_ERRORTYPE>(12);
constexpr OMX_U32 OMX_OSAL_WAIT_FOREVER = 0xFFFFFFFFu;

OMX_ERRORTYPE OMX_OSAL_EventCreateDebug(OMX_HANDLETYPE* phEvent, const char* file, OMX_U32 line);
OMX_ERRORTYPE OMX_OSAL_EventSetDebug(OMX_HANDLETYPE hEvent, const char* file, OMX_U32 line);
OMX_ERRORTYPE OMX_OSAL_EventResetDebug(OMX_HANDLETYPE hEvent, const char* file, OMX_U32 line);
// Waits up to `timeout` kernel ticks (OMX_OSAL_WAIT_FOREVER: without
// limit) for the flag and consumes it. *pbTimedOut (when given) is 0 first,
// 1 on a time-out.
OMX_ERRORTYPE OMX_OSAL_EventWaitDebug(OMX_HANDLETYPE hEvent, OMX_U32 timeout, OMX_BOOL* pbTimedOut,
                                      const char* file, OMX_U32 line);
OMX_ERRORTYPE OMX_OSAL_EventDestroyDebug(OMX_HANDLETYPE hEvent, const char* file, OMX_U32 line);

#define OMX_OSAL_EventCreate(phEvent) OMX_OSAL_EventCreateDebug((phEvent), __FILE__, __LINE__)
#define OMX_OSAL_EventSet(hEvent) OMX_OSAL_EventSetDebug((hEvent), __FILE__, __LINE__)
#define OMX_OSAL_EventReset(hEvent) OMX_OSAL_EventResetDebug((hEvent), __FILE__, __LINE__)
#define OMX_OSAL_EventWait(hEvent, timeout, pbTimedOut) \
  OMX_OSAL_EventWaitDebug((hEvent), (timeout), (pbTimedOut), __FILE__, __LINE__)
#define OMX_OSAL_EventDestroy(hEvent) OMX_OSAL_EventDestroyDebug((hEvent), __FILE__, __LINE__)

// ---- Message queues ---------------------------------------------------------------------------
// Entries of entrySize bytes (rounded up to whole 4-byte words); both values
// must be nonzero.
OMX_ERRORTYPE SVX_OSAL_QueueCreateDebug(OMX_U32 entrySize, OMX_U32 entryCount,
                                        OMX_HANDLETYPE* phQueue, const char* file, OMX_U32 line);
// Copies one entry in, waiting for room without limit.
OMX_ERRORTYPE SVX_OSAL_QueueInsertDebug(OMX_HANDLETYPE hQueue, OMX_PTR pEntry, const char* file,
                                        OMX_U32 line);
// Waits without limit for an entry and copies it out.
OMX_ERRORTYPE SVX_OSAL_QueueRemoveDebug(OMX_HANDLETYPE hQueue, OMX_PTR pEntry, const char* file,
                                        OMX_U32 line);
// Entries waiting; 0 for a null handle.
OMX_U32 SVX_OSAL_QueueSize(OMX_HANDLETYPE hQueue);
OMX_ERRORTYPE SVX_OSAL_QueueDestroyDebug(OMX_HANDLETYPE hQueue, const char* file, OMX_U32 line);

#define SVX_OSAL_QueueCreate(entrySize, entryCount, phQueue) \
  SVX_OSAL_QueueCreateDebug((entrySize), (entryCount), (phQueue), __FILE__, __LINE__)
#define SVX_OSAL_QueueInsert(hQueue, pEntry) \
  SVX_OSAL_QueueInsertDebug((hQueue), (pEntry), __FILE__, __LINE__)
#define SVX_OSAL_QueueRemove(hQueue, pEntry) \
  SVX_OSAL_QueueRemoveDebug((hQueue), (pEntry), __FILE__, __LINE__)
#define SVX_OSAL_QueueDestroy(hQueue) SVX_OSAL_QueueDestroyDebug((hQueue), __FILE__, __LINE__)

// ---- Time ---------------------------------------------------------------------------------------
// Milliseconds since start (kernel ticks x 1000 / 1024), wrapping at 2^32.
OMX_U32 OMX_OSAL_GetTime();
OMX_ERRORTYPE OMX_OSAL_GPTIMER_Init();
OMX_ERRORTYPE OMX_OSAL_GPTIMER_Deinit();

// The general-purpose timer's state; nothing sets it, so the time always
// comes from the kernel's tick clock.
extern OMX_U32 omx_gptimer_enabled;
extern OMX_U32 omx_milliseconds;

// ---- Trace
// ---------------------------------------------------------------------------------------- Category
// bits of the trace mask.
constexpr OMX_U32 OMX_TRACE_GENERAL = 0x1;
constexpr OMX_U32 OMX_TRACE_ENCODER = 0x4;
constexpr OMX_U32 OMX_TRACE_STATE = 0x8;
constexpr OMX_U32 OMX_TRACE_ERROR = 0x10;
constexpr OMX_U32 OMX_TRACE_WARNING = 0x40;
constexpr OMX_U32 OMX_TRACE_DISPLAY = 0x200;
constexpr OMX_U32 OMX_TRACE_ALL = 0xFFFFFFFFu;  // mask -1: level 0 lines print too
constexpr OMX_U32 OMX_TRACE_LINE = 512;         // bytes of one line buffer

extern OMX_U32 g_OMX_OSAL_TraceLevel;             // enabled categories, initially 0x11
extern char** g_pOMX_OSAL_TraceBuffer;            // ring of line buffers, or NULL
extern OMX_U32 g_OMX_OSAL_Max_TraceBuffer_Count;  // lines the ring holds
extern OMX_U32 g_OMX_OSAL_TraceBuffer_Count;      // lines written since the ring was set up

// Formats like printf when level & mask is nonzero or the mask is -1; the
// line (cut to 511 characters) goes to the serial trace at once, or into
// the ring when there is one.
void OMX_OSAL_Trace(OMX_U32 level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Stores the mask, returns the old one.
OMX_U32 OMX_OSAL_Set_TraceLevel(OMX_U32 mask);
// Frees the ring and, for a nonzero count, makes a new one of `count` lines.
OMX_ERRORTYPE OMX_OSAL_Set_TraceBuffer(OMX_U32 count);
// Prints the ring to the serial trace, oldest line first.
void OMX_OSAL_Dump_TraceBuffer();

// ---- Profiling and checks
// ---------------------------------------------------------------------------
extern int enable_profiling;
extern int profiling_start;
int omx_profile_enable();   // returns 1
int omx_profile_disable();  // returns 0
// When enabled: resets the kit's task profile, opens a run and returns 1; else 0.
int omx_profile_begin();
// When enabled with a run open: stops the profile, logs it, sleeps 500
// ticks and closes the run.
void omx_profile_end();

// The framework's assertion: nothing for a nonzero condition; otherwise
// prints "omx assert @<line> in <file>" and raises the kit's fatal assertion.
void omx_assert(int condition, int line, const char* file);
#define OMX_ASSERT(condition) omx_assert((condition) ? 1 : 0, __LINE__, __FILE__)
