// More of the chip kit's task calls (ChipKit.h has the basic ones): tasks
// whose entry takes an argument, the destruction of a task from outside,
// and the kit's task profile.
//
// A task is destroyed at once, wherever it is: terminated in any wait and
// deleted, so its kernel task no longer counts as a live object. It does
// not return from its entry and releases nothing of its own; callers that
// need an orderly stop give the task its own exit flag first.
//
// The task profile is the kit's view of a measured stretch of running: the
// ticks since it was reset and the kit tasks alive, written to the serial
// trace (KitSerial.h) when it is logged.
//
// Relies on ChipKit.h.
#pragma once

#include "chipkit/ChipKit.h"

typedef void (*TArgEntry_t)(void* arg);

// As OSTASK_CreateDebug, the entry called with `arg`.
Task_t OSTASK_CreateWithArgDebug(TArgEntry_t entry, void* arg, const char* name,
                                 TPriority_t priority, UInt32 stackSize, const char* file,
                                 int line);
#define OSTASK_CreateWithArg(entry, arg, name, priority, stackSize) \
  OSTASK_CreateWithArgDebug((entry), (arg), (name), (priority), (stackSize), __FILE__, __LINE__)

// Terminates `task` (from any state) and deletes it. A task destroying
// itself does not return. OSSTATUS_FAILURE for NULL or a task already
// destroyed.
OSStatus_t OSTASK_DestroyDebug(Task_t task, const char* file, int line);
#define OSTASK_Destroy(task) OSTASK_DestroyDebug((task), __FILE__, __LINE__)

// Task profile: Reset starts a stretch at the current tick; Stop ends it;
// Log writes "task profile: <ticks> ticks" (the stretch, up to now while it
// runs) and then, per kit task alive, "task <name> prio <p> state <s>"
// (the kernel's task state number) to the serial trace.
void OSTASK_ProfileReset();
void OSTASK_ProfileStop();
void OSTASK_ProfileLog();
bool OSTASK_ProfileRunning();
