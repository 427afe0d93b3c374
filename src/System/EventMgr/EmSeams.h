// Seams through which the event manager reaches components built above it.
//
// The event manager sits in the bottom subsystem, but a few of its paths ask
// components that start later: the NV manager (key conversion, power-save
// time), the boot manager (its event handler, power-save and wake-up), the
// diagnostics manager (resource dump of a destroyed handler, watchdog pause)
// and the event printer (processed-event history). Each of those components
// installs its answers here when it is created; until then the event manager
// answers for it as the comments say. Tests install their own.
#pragma once

#include "SysTypes.h"

union WmEvent;
typedef HObj HEventHandler;

// NV manager: integer item by number. Absent: every item reads 0.
// The items asked for, by their number in the NV catalogue (the NV manager
// checks both against its ids where it installs the seam):
constexpr int EM_NV_PHONE_SLEEP = 269;             // NV_SI_PHONE_SLEEP, power-save seconds
constexpr int EM_NV_ADM_PRE_CONFIGURATION = 1118;  // NV_SI_ADM_PRE_CONFIGURATION, key remapping
typedef int (*EmNvGetIntFn)(int item);
void _EmSetNvGetInt(EmNvGetIntFn fn);
int _EmNvGetInt(int item);

// Boot manager. Absent: no boot handler (-1), nothing to wake, always awake.
struct EmBootSeam {
  HEventHandler (*getBootEventHandler)();
  void (*setPowerSaveTimeout)(int iCPU, int seconds, const char* file, int line);
  BOOL (*isAwake)(int iCPU);
  void (*setAwake)(int iCPU);
};
void _EmSetBootSeam(const EmBootSeam* seam);
HEventHandler _EmGetBootEventHandler();

// Diagnostics manager. Absent: no resource dump, no watchdog to pause or
// kick, no resource printers.
struct EmDiagSeam {
  // Dumps the resources still recorded for a destroyed handler.
  void (*dumpRsrcAllocByEventHandler)(HEventHandler h, int flags);
  // Pauses the calling task's watchdog; answers whether it was running.
  BOOL (*pauseWatchdog)();
  void (*resumeWatchdog)();
  // Kicks the software watchdog (long dumps of the event printer).
  void (*kickWatchdog)();
  // Stores the printer of one resource kind of the resource tracker.
  void (*setRsrcPrinter)(int kind, void (*printer)(UINT32 debugCode, int key));
};
// The resource kind of the event manager's hard timers in the tracker.
constexpr int EM_DIAG_RSRC_TIMER = 6;
// Installing a seam registers the event manager's timer printer
// (_WmPrintTimerInfo) through it: the event manager exists before the
// diagnostics manager, which clears its printers at its creation.
void _EmSetDiagSeam(const EmDiagSeam* seam);

// Event printer and processed-event history. Absent: nothing is recorded.
struct EmPrinterSeam {
  void (*reportEhfStart)(const WmEvent* pEvent, const void* function);
  void (*reportEhfEnd)(UINT16 id, const void* function);
  void (*reportProcessEventEnd)(UINT16 id);
};
void _EmSetPrinterSeam(const EmPrinterSeam* seam);
