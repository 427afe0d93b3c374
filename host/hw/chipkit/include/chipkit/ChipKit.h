// The chip kit's task layer as the baseband and the handset's board glue use
// it, written here over the host kernel (kernel/Kernel.h): kit tasks, message
// queues of any entry size, counting semaphores, timers, deferred interrupt
// handlers (HISRs), the kit heap and the kit's logging ids. Inter-task
// messages with their use counts are in KitMsg.h.
//
// One priority space. A kit priority is a kernel priority (lower runs first):
// the baseband's tasks keep their own numbers and the OS layer maps platform
// priorities onto the same scale (10100 - p), so "DEVMSG" 20 runs ahead of
// "VAZIZEZ" 36, which runs ahead of the platform's "Orvel" (39). A post that
// readies a higher task switches to it before the post returns.
//
// No fixed caps: kit tasks, queues and semaphores live outside the OS
// layer's tables; live counters (KitLive*) let tests check for leaks.
//
// Waiting. Queue and semaphore waiters are released in the order the object
// was created with: OSSUSPEND_FIFO (arrival) or OSSUSPEND_PRIORITY (kernel
// priority of the waiting task when it began to wait, arrival among equals).
// A post to a full queue waits for room; a pend on an empty queue waits for
// a message. Time-outs are kit ticks (1/1024 s, the kernel's ticks);
// TICKS_FOREVER waits without limit, TICKS_NO_WAIT polls. A task that pends
// without limit on a queue is parked idle while it waits (a message loop
// waiting for input is idle, not deadlocked); every other wait counts as a
// real wait in the kernel's deadlock report.
//
// Interrupt context (timer routines, injected interrupts, HISRs) never
// blocks: there a post or a release is non-suspending and a post fails with
// OSSTATUS_FAILURE when the queue is full. Blocking with interrupts masked
// is a kit fault (KitFault): the run ends with KN_STOP_FAULT.
//
// Every call must be made from a kernel task or from interrupt context of a
// running kernel, except the KitLive* counters and KitLog* readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef uint8_t UInt8;
typedef uint16_t UInt16;
typedef uint32_t UInt32;
typedef int8_t Int8;
typedef int16_t Int16;
typedef int32_t Int32;

// Results of the kit's calls.
enum OSStatus_t : int {
  OSSTATUS_FAILURE = 0,  // bad object, queue full in interrupt context, object destroyed
  OSSTATUS_SUCCESS = 1,
  OSSTATUS_TIMEOUT = 2,  // the wait ran out (or a poll found nothing)
};

// Order in which an object releases its waiters.
enum OSSuspend_t : int {
  OSSUSPEND_FIFO = 6,
  OSSUSPEND_PRIORITY = 11,
};

typedef UInt32 Ticks_t;
constexpr Ticks_t TICKS_ONE_SECOND = 1024;
constexpr Ticks_t TICKS_NO_WAIT = 0;
constexpr Ticks_t TICKS_FOREVER = 0xFFFFFFFFu;  // the kit's time-out -1

// Kernel priority, 0..255, lower runs first.
typedef Int32 TPriority_t;

// The kernel task behind a kit task (OSTASK_GetKernelTask) and the holder
// of a kit mutex (KitSync.h): only the name is needed here, so that code
// over the kit does not reach the kernel through this header.
struct KnTask;

typedef struct KitTask* Task_t;
typedef struct KitQueue* Queue_t;
typedef struct KitSemaphore* Semaphore_t;
typedef struct KitTimer* Timer_t;
typedef struct KitHisr* Hisr_t;

// ---- Tasks ---------------------------------------------------------------------
typedef void (*TEntry_t)(void);
// Creates and starts a kit task; NULL when the kernel refuses it (no run, bad
// priority or entry). The stack size asked for is recorded; the host gives
// every task a stack of its own. file/line name the creating call.
Task_t OSTASK_CreateDebug(TEntry_t entry, const char* name, TPriority_t priority, UInt32 stackSize,
                          const char* file, int line);
#define OSTASK_Create(entry, name, priority, stackSize) \
  OSTASK_CreateDebug((entry), (name), (priority), (stackSize), __FILE__, __LINE__)
void OSTASK_Sleep(Ticks_t ticks);
// The calling kit task; NULL in interrupt context or in a task not made here.
Task_t OSTASK_GetCurrentTask();
const char* OSTASK_GetName(Task_t task);  // "" for NULL
TPriority_t OSTASK_GetPriority(Task_t task);
UInt32 OSTASK_GetStackSize(Task_t task);  // as asked for
KnTask* OSTASK_GetKernelTask(Task_t task);
// Task lock of the calling task: with preemption off no other task runs
// until it is turned on again or the caller waits (interrupts still run).
// Returns the previous setting.
bool OSTASK_ChangePreemption(bool on);

// ---- Queues ----------------------------------------------------------------------
// entries: capacity (at least 1); entrySize: bytes per entry (at least 1),
// sized with sizeof by the caller since entries often carry pointers.
Queue_t OSQUEUE_CreateDebug(UInt32 entries, UInt32 entrySize, OSSuspend_t suspendMode,
                            const char* file, int line);
// Names the queue (deadlock reports and tests); keeps 31 characters.
void OSQUEUE_ChangeName(Queue_t queue, const char* name);
const char* OSQUEUE_GetName(Queue_t queue);
// Copies entrySize bytes from `msg` into the queue (or straight to the first
// waiting receiver); waits for room up to `timeout`.
OSStatus_t OSQUEUE_PostDebug(Queue_t queue, const void* msg, Ticks_t timeout, const char* file,
                             int line);
// Copies the oldest entry into `msg` and removes it; waits for one up to
// `timeout`.
OSStatus_t OSQUEUE_PendDebug(Queue_t queue, void* msg, Ticks_t timeout, const char* file, int line);
// Destroys the queue; tasks waiting on it return OSSTATUS_FAILURE.
OSStatus_t OSQUEUE_DestroyDebug(Queue_t queue, const char* file, int line);
bool OSQUEUE_IsEmpty(Queue_t queue);
UInt32 OSQUEUE_GetMessageCount(Queue_t queue);
UInt32 OSQUEUE_GetWaitingPosters(Queue_t queue);    // tasks blocked on a full queue
UInt32 OSQUEUE_GetWaitingReceivers(Queue_t queue);  // tasks blocked on an empty queue

// ---- Counting semaphores -----------------------------------------------------------
Semaphore_t OSSEMAPHORE_CreateDebug(UInt32 count, OSSuspend_t suspendMode, const char* file,
                                    int line);
void OSSEMAPHORE_ChangeName(Semaphore_t sem, const char* name);
const char* OSSEMAPHORE_GetName(Semaphore_t sem);
OSStatus_t OSSEMAPHORE_ObtainDebug(Semaphore_t sem, Ticks_t timeout, const char* file, int line);
// Hands a token to the first waiter, or counts it; allowed in interrupt context.
OSStatus_t OSSEMAPHORE_ReleaseDebug(Semaphore_t sem, const char* file, int line);
OSStatus_t OSSEMAPHORE_DestroyDebug(Semaphore_t sem, const char* file, int line);
UInt32 OSSEMAPHORE_GetCount(Semaphore_t sem);

// ---- Timers ------------------------------------------------------------------------
// The routine runs in interrupt context with the id given at creation. A
// timer is created stopped; Start arms it for `timeout` ticks (at least 1),
// then every `period` ticks (0: once). Stopping, restarting or destroying a
// timer from its own routine is allowed.
typedef void (*TimerEntry_t)(UInt32 id);
Timer_t OSTIMER_CreateDebug(const char* name, TimerEntry_t entry, UInt32 id, Ticks_t timeout,
                            Ticks_t period, const char* file, int line);
OSStatus_t OSTIMER_Start(Timer_t timer);
OSStatus_t OSTIMER_Stop(Timer_t timer);
// Stops the timer and arms it again with new times.
OSStatus_t OSTIMER_Reset(Timer_t timer, Ticks_t timeout, Ticks_t period);
OSStatus_t OSTIMER_DestroyDebug(Timer_t timer, const char* file, int line);
bool OSTIMER_IsRunning(Timer_t timer);
// The kit's free-running millisecond timer: kernel ticks x 1000 / 1024,
// wrapping at 2^32 milliseconds. The kernel's own tick wrap is carried
// over, provided the timer is read at least once per 2^32 ticks (48 days);
// differences of two readings are exact across either wrap.
UInt32 TIMER_GetMilliSeconds();

// ---- Deferred interrupt handlers ---------------------------------------------------
typedef void (*HisrEntry_t)(void);
// priority 0..2 (0 runs first); all of them run above every task.
Hisr_t OSHISR_CreateDebug(HisrEntry_t entry, const char* name, Int32 priority, UInt32 stackSize,
                          const char* file, int line);
OSStatus_t OSHISR_Activate(Hisr_t hisr);  // from interrupt context or a task
OSStatus_t OSHISR_DestroyDebug(Hisr_t hisr, const char* file, int line);

// ---- Kit heap --------------------------------------------------------------------------
// Blocks of the kit's own heap (not the platform heap). NULL for size 0.
// Freeing a block twice, or a pointer the heap did not give, is a kit fault.
void* OSHEAP_Alloc(UInt32 size);
void OSHEAP_Delete(void* block);

// ---- Logging ----------------------------------------------------------------------------
// The kit's logging: a logging id per client, lines recorded in order. Ids
// whose range is enabled (Log_EnableRange) also print to the debug log port
// (stderr of the host program); all lines are recorded either way.
UInt16 Log_GetLoggingID(const char* name);
void Log_DebugOutputValue(UInt16 logId, const char* text);
void Log_DebugPrintf(UInt16 logId, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Log_EnableRange(UInt16 first, UInt16 last, bool enable);
// The kit's time-stamped logging port: one line under the logging name
// "LOGPORT".
void LOG_TimeStringToLoggingPort(const char* text);

struct KitLogLine {
  UInt16 logId;
  std::string name;  // the name the id was taken with
  std::string text;
};
std::vector<KitLogLine> KitLogLines();
void KitLogClear();
// Whether the id's range is enabled (printed to the log port).
bool KitLogEnabled(UInt16 logId);

// ---- Faults and counters -------------------------------------------------------------------
// A misuse of the kit (double free, blocking with interrupts masked, a
// failed kit assertion): prints the text and ends the run with
// KN_STOP_FAULT. Does not return.
[[noreturn]] void KitFault(const char* text);
// The baseband's own assertion: a fault naming the expression and place.
[[noreturn]] void __xassert(const char* expression, const char* file, int line);

size_t KitLiveTasks();       // kit tasks created and not yet ended
size_t KitLiveQueues();      // queues not destroyed
size_t KitLiveSemaphores();  // semaphores not destroyed
size_t KitLiveTimers();
size_t KitLiveHisrs();
size_t KitHeapLiveBlocks();  // kit heap blocks not freed (messages included)
size_t KitHeapLiveBytes();
