// Seams through which the system base reaches components that sit above it.
//
// The system base is the bottom of the platform: the OS layer, the event
// manager and the porting layer all call it. The few answers it needs from
// them (which task runs, which module owns the running code, the global
// critical section, the event being handled) are installed here by those
// components when they are created. Until then the system base answers as
// code running outside any platform task: task -1, module 1, no locking.
#pragma once

#include "SysTypes.h"

struct SysOsSeam {
  HTask (*getCurrentTask)();              // platform task handle, -1 outside one
  DID (*getCurrentDll)();                 // module whose code runs now
  void (*enterCriticalSection)(void* cs); // cs: the caller's one-byte record
  void (*leaveCriticalSection)(void* cs);
  void (*disableAllMutex)();              // fatal reports: acquiring never waits again
};

struct SysEventSeam {
  int (*getCurrentGroup)();    // event-handler group being served, -1 when none
  int (*getCurrentHandler)();  // event handler being served, -1 when none
  UINT32 (*getCurrentEventId)();  // type of the event being handled, 0 when none
};

// Installs (or, with NULL, removes) the OS layer's answers. Called by the OS
// layer's DLL_CREATE and DLL_DELETE.
void _SysSetOsSeam(const SysOsSeam* seam);
const SysOsSeam* _SysGetOsSeam();

// Installs (or removes) the event manager's answers.
void _SysSetEventSeam(const SysEventSeam* seam);
const SysEventSeam* _SysGetEventSeam();
