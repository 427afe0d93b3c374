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
//     reports.
//
// Nothing here allocates system memory or calls the system: the port sits
// below the system base, so its interface uses plain integer types.
//
// Relies on the host kernel (only OemKernel.cpp includes its header).
#pragma once

#include <cstdint>

// ---- Clock -------------------------------------------------------------------------------
constexpr uint32_t OEM_KERNEL_TICKS_PER_SECOND = 1024;
// The kernel clock in ticks; wraps at 2^32 (differences by subtraction).
uint32_t OemKernelGetTicks();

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

// ---- Waits
// --------------------------------------------------------------------------------------- From now
// on the calling task's waits are its idle loop (true) or real waits again (false); the kernel
// leaves idle waits out of its deadlock report. Does nothing outside a task.
void OemKernelSetIdleWait(bool idle);
// Consumes `ms` milliseconds of CPU time while staying ready: the clock
// advances, due interrupts and higher-priority tasks run meanwhile. Only
// in a task.
void OemKernelBusyWait(uint32_t ms);

// ---- Event groups ------------------------------------------------------------------------------
typedef struct OemKernelEventGroup* OemEventGroup;
constexpr uint32_t OEM_EVENT_NO_WAIT = 0;                 // poll
constexpr uint32_t OEM_EVENT_WAIT_FOREVER = 0xFFFFFFFFu;  // wait without limit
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
