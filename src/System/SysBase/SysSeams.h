// Seams through which the system base reaches components that sit above it.
//
// The system base is the bottom of the platform: the OS layer, the event
// manager and the porting layer all call it. The few answers it needs from
// them (which task runs, which module owns the running code, the global
// critical section, the event being handled) are installed here by those
// components when they are created. Until then the system base answers as
// code running outside any platform task: task -1, module 1, no locking.
// The clock seam does the same for the time manager: until it exists the
// board's real-time clock answers.
#pragma once

#include "SysTypes.h"

struct SysOsSeam {
  HTask (*getCurrentTask)();               // platform task handle, -1 outside one
  DID (*getCurrentDll)();                  // module whose code runs now
  void (*enterCriticalSection)(void* cs);  // cs: the caller's one-byte record
  void (*leaveCriticalSection)(void* cs);
  void (*disableAllMutex)();  // fatal reports: acquiring never waits again
};

struct SysEventSeam {
  int (*getCurrentGroup)();       // event-handler group being served, -1 when none
  int (*getCurrentHandler)();     // event handler being served, -1 when none
  UINT32 (*getCurrentEventId)();  // type of the event being handled, 0 when none
};

// Installs (or, with NULL, removes) the OS layer's answers. Called by the OS
// layer's DLL_CREATE and DLL_DELETE.
void _SysSetOsSeam(const SysOsSeam* seam);
const SysOsSeam* _SysGetOsSeam();

// Installs (or removes) the event manager's answers.
void _SysSetEventSeam(const SysEventSeam* seam);
const SysEventSeam* _SysGetEventSeam();

// The clock, for components that sit below the time manager (the file
// manager stamps files and times its asynchronous operations, and the NV
// items the time manager reads are stored through it). The time manager
// installs TmGetTime here when it is created and removes it when deleted.
struct SysClockSeam {
  ULONG (*getTime)();  // UTC seconds from 1900-01-01 00:00:00, at most MAX_SECONDS
};
void _SysSetClockSeam(const SysClockSeam* seam);
const SysClockSeam* _SysGetClockSeam();

// UTC seconds from 1900-01-01 00:00:00: the installed clock's answer; without
// one, the board's real-time clock as the time manager reads it (capped at
// MAX_SECONDS, 2031-01-01 00:00:00). Any task; never blocks.
ULONG _SysGetClockTime();
