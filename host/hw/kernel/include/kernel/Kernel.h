// Host kernel: the real-time kernel and the chip kit's task layer that the
// handset platform runs on, modelled on a Linux host.
//
// One CPU: every kernel task is a host thread, but exactly one of them holds
// the CPU at a time — the highest-priority ready task (lower number runs
// first), FIFO among equals, no time slicing. A switch happens only inside a
// kernel call. Time is counted in ticks of 1/1024 s on a clock that is
// virtual by default: when nothing is ready the clock jumps to the next
// deadline, so identical inputs give identical runs.
//
// Interrupt context: timer expiration routines and injected interrupts run
// between task slices with no current task; deferred interrupt handlers
// (HISRs) run as pseudo-tasks above every task priority. Interrupt masking
// (KnDisableInterrupts) holds both off and defers switches.
//
// Nothing of the system may run on a host thread the kernel does not know;
// host threads that are not kernel tasks hand work in through KnInject.
//
// Every call here may be made only from a kernel task or from interrupt
// context unless its comment says otherwise; blocking calls from interrupt
// context or with interrupts masked are refused with KN_INVALID_SUSPEND and
// a kernel fault report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using KnTick = uint32_t;  // 1/1024 s, wraps at 2^32

constexpr KnTick KN_TICKS_PER_SECOND = 1024;
constexpr uint32_t KN_NO_SUSPEND = 0;         // poll
constexpr uint32_t KN_SUSPEND = 0xFFFFFFFFu;  // wait without limit

// Results of kernel calls.
enum KnStatus : int {
  KN_SUCCESS = 0,
  KN_TIMEOUT = -1,          // a wait ran out
  KN_NOT_PRESENT = -2,      // event bits not present on a poll
  KN_INVALID_OBJECT = -3,   // null or deleted object
  KN_INVALID_STATE = -4,    // e.g. resume of a running task, delete of a live task
  KN_INVALID_SUSPEND = -5,  // blocking from interrupt context or with interrupts masked
  KN_OBJECT_DELETED = -6,   // the object a task waited on was deleted
  KN_INVALID_PARAM = -7,
};

enum KnTaskState : int {
  KN_TASK_CREATED = 0,  // created, not started (suspended)
  KN_TASK_READY,
  KN_TASK_RUNNING,
  KN_TASK_SLEEPING,
  KN_TASK_WAITING,    // blocked on an event group, semaphore or mutex
  KN_TASK_SUSPENDED,  // suspended by KnSuspendTask
  KN_TASK_TERMINATED,
};

struct KnTask;        // opaque task control block
struct KnEventGroup;  // opaque event group
struct KnTimer;       // opaque timer
struct KnHisr;        // opaque deferred interrupt handler
struct KnSemaphore;   // opaque counting semaphore / mutex of the chip kit's layer

using KnTaskEntry = void (*)(unsigned long argc, void* argv);
using KnTimerRoutine = void (*)(unsigned long id);
using KnIsr = void (*)(void* arg);
using KnHisrEntry = void (*)();

// ---- Tasks ---------------------------------------------------------------
// Priority 0..255, lower runs first. The task is created suspended
// (KN_TASK_CREATED) and starts with KnResumeTask. The stack size asked for is
// recorded and reported; the host stack is always at least 1 MiB.
KnTask* KnCreateTask(const char* name, KnTaskEntry entry, unsigned long argc, void* argv,
                     size_t stackSize, int priority);
KnStatus KnResumeTask(KnTask* t);                  // created or suspended -> ready
KnStatus KnSuspendTask(KnTask* t);                 // self or other
KnStatus KnTerminateTask(KnTask* t);               // self (never returns) or other
KnStatus KnDeleteTask(KnTask* t);                  // only a created or terminated task; frees it
int KnChangePriority(KnTask* t, int newPriority);  // returns the old priority
KnTask* KnCurrentTask();  // NULL in interrupt context or outside the kernel
// One word that the layer above keeps per task (the OS layer's slot), set
// and read without the scheduler lock: a task's word is written by the
// task that creates or adopts it while that task holds the CPU.
void KnSetTaskUserData(KnTask* t, void* data);
void* KnTaskUserData(const KnTask* t);
// The current task's word; NULL in interrupt context or outside the kernel.
void* KnCurrentTaskUserData();
const char* KnTaskName(const KnTask* t);
int KnTaskPriority(const KnTask* t);
KnTaskState KnTaskGetState(const KnTask* t);
size_t KnTaskStackSize(const KnTask* t);  // the size the creator asked for
KnStatus KnSleep(KnTick ticks);           // 0 yields to equals
// Gives a created or terminated task a new entry point (its old host thread
// is unwound first); the task is left created, to be started with KnResumeTask.
KnStatus KnResetTask(KnTask* t, KnTaskEntry entry, unsigned long argc, void* argv);
// Every task of the run, in creation order (crash reports, diagnostics).
std::vector<KnTask*> KnListTasks();
// Marks a task whose waits are its idle loop (an event loop parked on its
// queue): such waits count as idle, not as deadlock, and are left out of the
// deadlock report.
void KnSetTaskParkedIdle(KnTask* t, bool parked);
// Preemption of the current task: returns the previous setting (true = on).
bool KnChangePreemption(bool on);
// Gives the CPU to a ready task of equal priority, if any.
void KnRelinquish();

// ---- Event groups (32 flags) ---------------------------------------------
enum KnEventOp : int { KN_OR = 0, KN_OR_CONSUME, KN_AND, KN_AND_CONSUME };
KnEventGroup* KnCreateEventGroup(const char* name);
KnStatus KnDeleteEventGroup(KnEventGroup* g);  // waiters wake with KN_OBJECT_DELETED
// KN_OR sets bits (OR), KN_AND keeps only the given bits (AND).
KnStatus KnSetEvents(KnEventGroup* g, uint32_t bits, KnEventOp op);
// Waits until any (OR) or all (AND) of `bits` are set; *actual receives the
// group's flags at that moment; the CONSUME forms clear the requested bits.
// timeout: KN_NO_SUSPEND polls (KN_NOT_PRESENT), KN_SUSPEND waits forever.
KnStatus KnRetrieveEvents(KnEventGroup* g, uint32_t bits, KnEventOp op, uint32_t* actual,
                          uint32_t timeout);
uint32_t KnEventGroupFlags(const KnEventGroup* g);
const char* KnEventGroupName(const KnEventGroup* g);

// ---- Timers ----------------------------------------------------------------
// The expiration routine runs in interrupt context with the timer's id.
// initial: ticks to the first expiry; reschedule: period afterwards (0 = one-shot).
KnTimer* KnCreateTimer(const char* name, KnTimerRoutine routine, unsigned long id, KnTick initial,
                       KnTick reschedule, bool enable);
KnStatus KnResetTimer(KnTimer* t, KnTimerRoutine routine, KnTick initial, KnTick reschedule,
                      bool enable);
KnStatus KnControlTimer(KnTimer* t, bool enable);  // disable keeps the remaining time
KnStatus KnDeleteTimer(KnTimer* t);                // only a disabled timer
KnTick KnTimerRemaining(const KnTimer* t);
bool KnTimerEnabled(const KnTimer* t);

// ---- Interrupts ----------------------------------------------------------
// Nesting mask: returns the previous mask level; KnRestoreInterrupts(prev)
// undoes one KnDisableInterrupts. While masked no interrupt, timer routine or
// HISR runs and no task switch happens (deferred until unmasked).
int KnDisableInterrupts();
void KnRestoreInterrupts(int previous);
bool KnInInterrupt();  // true in a timer routine, injected ISR or HISR
bool KnInterruptsMasked();
// A critical section in one call each way, as KnChangePreemption(false)
// then KnDisableInterrupts() would make it: returns the previous preemption
// setting (true in interrupt context or outside a task, where there is none
// to change) and the previous mask level in *previousMask.
bool KnEnterCritical(int* previousMask);
// Undoes KnEnterCritical: restores the mask level and, for a task, the
// preemption setting; one switch point for both.
void KnLeaveCritical(bool preempt, int previousMask);

// Deferred interrupt handlers: run as pseudo-tasks above every task
// priority (0 runs before 1 and 2), FIFO among equals, to completion.
KnHisr* KnCreateHisr(const char* name, KnHisrEntry entry, int priority /*0..2*/);
KnStatus KnActivateHisr(KnHisr* h);
KnStatus KnDeleteHisr(KnHisr* h);
// HISRs of the run in creation order, with their name and priority (crash
// reports).
std::vector<KnHisr*> KnListHisrs();
const char* KnHisrName(const KnHisr* h);
int KnHisrPriority(const KnHisr* h);

// ---- Counting semaphores and mutexes (chip kit layer), FIFO waiters --------
KnSemaphore* KnCreateSemaphore(const char* name, uint32_t count);
KnSemaphore* KnCreateMutex(const char* name);  // owned, non-recursive
// A poll (KN_NO_SUSPEND) that finds nothing answers KN_TIMEOUT. A mutex can
// be obtained only by a task; its owner asking again gets KN_INVALID_STATE.
KnStatus KnObtain(KnSemaphore* s, uint32_t timeout);
KnStatus KnRelease(KnSemaphore* s);
KnStatus KnDeleteSemaphore(KnSemaphore* s);  // waiters wake with KN_OBJECT_DELETED
uint32_t KnSemaphoreCount(const KnSemaphore* s);
KnTask* KnMutexOwner(const KnSemaphore* s);
// Records `owner` as the holder of a free mutex, as if it had obtained it.
// For a lock built over a kernel mutex that takes its uncontended path
// without the kernel: the task about to wait hands the kernel the real
// holder first, so the wait, the deadlock report and the holder's
// termination all see it. KN_SUCCESS also when `owner` already holds it;
// KN_INVALID_STATE when another task holds it or `owner` has ended (or was
// never started); KN_INVALID_OBJECT for a dead mutex or task, or a
// semaphore that is no mutex.
KnStatus KnMutexAssignOwner(KnSemaphore* m, KnTask* owner);

// ---- Clock -----------------------------------------------------------------
KnTick KnGetTicks();
// The clock's whole count since its start value; KnGetTicks is its low 32
// bits. Quantities derived from ticks (milliseconds) wrap at their own
// width only when derived from this count.
uint64_t KnGetTicks64();
enum KnClockMode : int { KN_CLOCK_VIRTUAL = 0, KN_CLOCK_REAL = 1 };

// ---- Running the kernel ------------------------------------------------------
struct KnConfig {
  KnClockMode clock = KN_CLOCK_VIRTUAL;
  KnTick startTick = 0;        // the clock's value at boot (tests of the wrap)
  uint32_t randSeed = 1;       // seeds rand() of the run
  bool traceSwitches = false;  // record every switch in the trace
};

// Why a run ended.
enum KnStopReason : int {
  KN_STOP_NONE = 0,
  KN_STOP_IDLE,      // nothing ready, nothing scheduled but background timers, and no
                     // task waits on an object (tasks may be ended, suspended, created,
                     // or parked idle: KnSetTaskParkedIdle)
  KN_STOP_DEADLOCK,  // as idle, but some task waits on an object forever (KnDeadlockReport)
  KN_STOP_POWER_OFF,
  KN_STOP_RESET,
  KN_STOP_WATCHDOG,
  KN_STOP_UNTIL,  // the tick or condition of KnRunUntil was reached
  KN_STOP_FAULT,  // a kernel fault (misuse) ended the run
};

// Boots the kernel on the calling host thread: creates the first task
// `init` at priority `priority`, starts it and runs tasks until the run
// stops. Returns the reason. Must be called from a host thread that is not
// a kernel task, and not while another run is active. Every task, timer,
// event group and HISR left over is destroyed before it returns.
KnStopReason KnRun(const KnConfig& cfg, KnTaskEntry init, unsigned long argc, void* argv,
                   int priority = 0);

// Ends the run from a task or interrupt: the caller does not continue (a
// task's host stack is unwound; in interrupt context the routine is left and
// the run ends before anything else runs). The first stop of a run wins.
[[noreturn]] void KnStop(KnStopReason reason, const char* why);
// The run ends with KN_STOP_UNTIL when the clock reaches `at` (an interrupt
// scheduled for that tick stops it). From a task or interrupt of the run.
void KnRunUntil(KnTick at);
KnStopReason KnLastStopReason();
const char* KnLastStopText();

// ---- Tools for tests and device models --------------------------------------
// Schedules `isr(arg)` to run in interrupt context at tick `at` (or at once if
// `at` has passed: up to 2^31 ticks after now is the future, across the
// wrap). Equal ticks run in the order they were scheduled. Thread-safe: host
// threads outside the kernel may call it; an injection is a switch point for
// the calling task.
// In virtual time the clock moves only when nothing is ready or a task burns
// CPU time: code that waits for time to pass must sleep, wait or KnBurn, not
// spin on KnGetTicks.
void KnInject(KnTick at, KnIsr isr, void* arg);
// As KnInject, but the routine also runs while interrupts are masked (the
// hardware watchdog's bite): a task burning CPU time with interrupts masked
// lets it run when it falls due, and then goes on. Thread-safe.
void KnInjectNonMaskable(KnTick at, KnIsr isr, void* arg);
// Consumes `ms` milliseconds of CPU time while staying ready: advances the
// clock, lets due interrupts and higher-priority tasks run, then returns.
void KnBurn(uint32_t ms);
// Blocks the calling task until no other task is ready and nothing is due
// before the next scheduled deadline; then returns (the clock does not jump).
void KnWaitUntilIdle();
// Marks a timer or periodic source as background: ignored by "idle" and by
// the deadlock report.
void KnSetTimerBackground(KnTimer* t, bool background);
// Outside sources (a socket, a peer process) that owe input hold the run:
// while the count is above 0, an idle system does not end the run but waits
// for an injection, and virtual time passes in real time meanwhile (capped
// at the next deadline). Thread-safe. delta is +1 or -1.
void KnHoldRun(int delta);
// An outside source's probe (a socket poller's): asked by the dispatcher
// whenever nothing is ready, before the clock moves on or the run ends,
// whether input has arrived that the source's own host thread has not yet
// handed in; the probe hands it in (KnInject) and answers true, and the run
// goes on with it at the same tick. So a peer's answer that is already
// there is never overtaken by virtual time, however late the source's
// thread gets a CPU. Runs in interrupt context on the dispatcher's thread;
// it may wait for its source's own thread to finish a hand-in under way,
// never for the system. Installed for every later run of the process (the
// same probe once). Thread-safe.
using KnIdleProbe = bool (*)();
void KnAddIdleProbe(KnIdleProbe probe);
// Stall check: a task that burns more than `ticks` of CPU time without
// waiting, sleeping or suspending ends the run with KN_STOP_FAULT and a text
// naming it ("stall: task 'X' burnt N ticks without waiting"). 0 = off (the
// default at each run).
void KnSetStallLimit(KnTick ticks);
// Live kernel objects of the run (tasks, event groups, timers, HISRs,
// semaphores): a leak counter for tests.
size_t KnLiveObjects();

struct KnSwitch {
  KnTick tick;
  std::string from;  // "" = idle / interrupt
  std::string to;
};
std::vector<KnSwitch> KnSwitchTrace();  // only with cfg.traceSwitches
// Text of the last deadlock report: one line per blocked task with what it waits on.
std::string KnDeadlockReport();

// A kernel fault (misuse such as blocking in interrupt context) is reported
// through this hook; by default it prints to stderr and stops the run with
// KN_STOP_FAULT. Tests may install their own.
using KnFaultHook = void (*)(const char* text);
void KnSetFaultHook(KnFaultHook hook);
