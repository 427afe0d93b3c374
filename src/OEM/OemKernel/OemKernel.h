// Kernel port: the kernel services that system code outside the OS layer
// needs, so that the kernel's own headers stay inside the porting layer.
// Everything a platform task does with tasks, queues, semaphores, mutexes
// and timers goes through the OS layer (OsAL.h); what is here is what the
// layers below it (the system base reports through it) and a few device,
// widget, flash and codec paths need besides:
//
//   - the kernel clock, in ticks of 1/1024 s;
//   - where the caller runs: a kernel task, interrupt context, or neither
//     (outside a kernel run, as a host tool or a test's set-up does);
//   - the interrupt mask and the current task's preemption, with which a
//     fatal report freezes the system, and the stop of the run that stands
//     for the target's halt;
//   - marking the calling task's waits as its idle loop (a task parked on
//     its queue for the next command is idle, not deadlocked);
//   - a busy wait that consumes CPU time while staying ready;
//   - event groups of 32 flags, for codec glue that waits on a device's
//     reports and for the display manager's "DISPMAN" group;
//   - kernel tasks, counting semaphores and timers for the media-services
//     host, a runtime that sits on the kernel itself rather than on the chip
//     kit's task layer: its tasks are restarted with a new entry once they
//     have ended, and its timers hand their routine a pointer-wide id;
//   - zeroed memory for large tables that hold no heap pointers (the NV
//     items' RAM images), which the target keeps in zeroed RAM of the image.
//
// Nothing here allocates system memory or calls the system: the port sits
// below the system base, so its interface uses plain integer types.
//
// Relies on the host kernel (only OemKernel.cpp includes its header).
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Clock -------------------------------------------------------------------------------
constexpr uint32_t OEM_KERNEL_TICKS_PER_SECOND = 1024;
// The kernel clock in ticks; wraps at 2^32 (differences by subtraction).
uint32_t OemKernelGetTicks();
// The clock's whole count (the above is its low 32 bits): what a count in
// other units is derived from, so that it wraps at its own width.
uint64_t OemKernelGetTicks64();

// ---- Where the caller runs -----------------------------------------------------------------
bool OemKernelInTask();       // a kernel task is current
bool OemKernelInInterrupt();  // a timer routine, injected interrupt or deferred handler
bool OemKernelIsRunning();    // either of the two: the kernel runs the caller

// ---- Interrupt mask, preemption and the fatal stop -------------------------------------------
// Nesting mask: returns the previous level, which OemKernelRestoreInterrupts
// takes back. While masked nothing interrupts the caller and no task switch
// happens. Only while the kernel runs the caller.
int OemKernelDisableInterrupts();
void OemKernelRestoreInterrupts(int previous);
// Preemption of the current task; returns the previous setting (true = on).
bool OemKernelChangePreemption(bool on);
// Ends the run for a fatal fault, with `why` as the reason: the target
// would halt for a debugger. The caller does not continue. Only while the
// kernel runs the caller.
[[noreturn]] void OemKernelStopOnFault(const char* why);

// ---- Waits -------------------------------------------------------------------------------------
// From now on the calling task's waits are its idle loop (true) or real
// waits again (false); the kernel leaves idle waits out of its deadlock
// report. Does nothing outside a task.
void OemKernelSetIdleWait(bool idle);
// Consumes `ms` milliseconds of CPU time while staying ready: the clock
// advances, due interrupts and higher-priority tasks run meanwhile. Only
// in a task.
void OemKernelBusyWait(uint32_t ms);

// Time-outs of the waits below, in ticks or one of these two.
constexpr uint32_t OEM_KERNEL_NO_WAIT = 0;                 // poll
constexpr uint32_t OEM_KERNEL_WAIT_FOREVER = 0xFFFFFFFFu;  // wait without limit

// ---- Event groups ------------------------------------------------------------------------------
typedef struct OemKernelEventGroup* OemEventGroup;
constexpr uint32_t OEM_EVENT_NO_WAIT = OEM_KERNEL_NO_WAIT;
constexpr uint32_t OEM_EVENT_WAIT_FOREVER = OEM_KERNEL_WAIT_FOREVER;
// A group with every flag lowered; null when the kernel refuses it.
OemEventGroup OemKernelCreateEventGroup(const char* name);
// Waiters wake without their flags. A null group is ignored.
void OemKernelDeleteEventGroup(OemEventGroup group);
// Raises `flags`; allowed in interrupt context. False for a bad group.
bool OemKernelSetEvents(OemEventGroup group, uint32_t flags);
// Waits up to `timeout` ticks until any of `flags` is raised and lowers
// those of them that are: true when they came, false when the time ran out,
// the group was deleted or the caller may not wait (interrupt context).
bool OemKernelWaitEvents(OemEventGroup group, uint32_t flags, uint32_t timeout);

// ---- Kernel tasks ------------------------------------------------------------------------------
// Priorities are the kernel's, 0..255, lower runs first. The stack size
// asked for is recorded (the host gives every task a stack of its own).
typedef struct OemKernelTask* OemTask;
typedef void (*OemTaskEntry)(unsigned long arg, void* data);
// A task that has not started yet (OemKernelStartTask starts it); null
// when the kernel refuses it.
OemTask OemKernelCreateTask(const char* name, OemTaskEntry entry, unsigned long arg, void* data,
                            size_t stackSize, int priority);
// Gives a task that has ended (or never started) a new entry and leaves it
// not started. False when the kernel refuses (the task still runs).
bool OemKernelResetTask(OemTask task, OemTaskEntry entry, unsigned long arg, void* data);
// Starts a created or reset task. False when it is not one.
bool OemKernelStartTask(OemTask task);
// Ends the task wherever it is (it does not return from its entry) and
// frees it. A null task is ignored.
void OemKernelDeleteTask(OemTask task);
// Puts the calling task to sleep for `ticks` ticks; 0 lets the ready tasks
// of its priority run first. Only in a task.
void OemKernelSleep(uint32_t ticks);

// ---- Counting semaphores -----------------------------------------------------------------------
// Waiters are served first in, first out; a release hands its token to the
// first waiter.
typedef struct OemKernelSemaphore* OemSemaphore;
// Null when the kernel refuses it.
OemSemaphore OemKernelCreateSemaphore(const char* name, uint32_t count);
// Takes a token, waiting up to `timeout` ticks (OEM_KERNEL_NO_WAIT,
// OEM_KERNEL_WAIT_FOREVER): false when the time ran out, the semaphore is
// bad or the caller may not wait (interrupt context).
bool OemKernelObtainSemaphore(OemSemaphore semaphore, uint32_t timeout);
// Gives a token back; allowed in interrupt context. False for a bad one.
bool OemKernelReleaseSemaphore(OemSemaphore semaphore);

// ---- Timers ------------------------------------------------------------------------------------
// The routine runs in interrupt context with the id given at creation (wide
// enough for a pointer). `initial`: ticks to the first expiry (at least 1);
// `period`: ticks between later expiries, 0 for a one-shot timer.
typedef struct OemKernelTimer* OemTimer;
typedef void (*OemTimerRoutine)(unsigned long id);
// Enabled at once when `enable`; null when the kernel refuses it.
OemTimer OemKernelCreateTimer(const char* name, OemTimerRoutine routine, unsigned long id,
                              uint32_t initial, uint32_t period, bool enable);
// Stops the timer and sets it up again with `routine` and the new times,
// enabled when `enable`. False when the kernel refuses.
bool OemKernelResetTimer(OemTimer timer, OemTimerRoutine routine, uint32_t initial, uint32_t period,
                         bool enable);
// Enables the timer, or disables it keeping the time that remains.
bool OemKernelControlTimer(OemTimer timer, bool enable);
// Deletes a disabled timer. False for a bad or enabled one.
bool OemKernelDeleteTimer(OemTimer timer);

// ---- Table memory ------------------------------------------------------------------------------
// `size` zeroed bytes aligned to `align` for a large table that holds no
// heap pointers, never freed. Never null: the program ends with a message
// naming `who` when the memory cannot be had. Also before the kernel runs
// (tables made at static initialisation).
void* OemKernelMapZeroedTable(size_t size, size_t align, const char* who);
