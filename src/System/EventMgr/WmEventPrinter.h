// The event manager's event printer and processed-event history: for every
// task registered for logging, a ring of the last 100 events it processed
// with the handler functions entered and left during each, and a stack of
// five for events processed inside another event's processing (a modal
// loop); the readable forms of events, handlers, groups and queues for the
// debug output, with per-group printers other managers install.
//
// Recording costs a few stores per handler call, and nothing at debug level
// 0 or for a task without a record. The window manager's broker at
// EBP_WM_WATCHDOG starts each event's record (_WmAddEventToProcessedQueue);
// WmProcessEvent reports the handler calls and the end through the event
// manager's printer seam, which this file installs at the event manager's
// creation.
//
// Each task writes only its own record; the dumps of other tasks' records
// run while the system is being stopped, so nothing here locks. Relies on
// the event manager's tables, the OS layer (task names, peeking a queue),
// the memory manager (records), the system base (debug print, reports,
// symbols) and, through the diagnostics seam, the watchdog kick.
#pragma once

#include "EventMgr.h"

// ---- Tunables ------------------------------------------------------------------------------
constexpr int EM_PE_COUNT_MAX = 100;                  // processed events kept per task
constexpr int EM_PE_NEST_COUNT_MAX = 5;               // events processed inside another, at once
constexpr int EM_PE_EHC_COUNT_MAX = 16;               // handler call records of one event
constexpr int EM_PE_TASK_OTHERS = EM_TASK_COUNT_MAX;  // index of code outside the platform tasks
constexpr int EM_PE_CALL_TEXT_SIZE = 400;             // the call list of one printed event
constexpr int EM_PE_COUNT_OTHER_TASK = 10;  // events printed for a task other than "Orvel"

enum WmPEAddtion : int { WM_PE_ADDITION_HWIN = 0, WM_PE_ADDITION_MAX = 1 };

struct WmProcessedEventInfo {
  WmEvent event;
  UINT32 tick;  // millisecond tick when processing began
  BOOL bFinished;
  int ehcCount;     // records used in ehc
  int iUnreturned;  // handler calls entered and not yet left
  int remoteIndex;  // ring entry <-> its copy on the nest stack; -1 none
  const void* ehc[EM_PE_EHC_COUNT_MAX];
  BOOL bEhcStart[EM_PE_EHC_COUNT_MAX];  // TRUE: entered; FALSE: returned
  ULONG addition[WM_PE_ADDITION_MAX];
};

struct WmTaskEventInfo {
  int taskQueueIndex;  // ring position of the latest event, -1 empty
  WmProcessedEventInfo taskEventQueue[EM_PE_COUNT_MAX];
  int taskNestQueueIndex;  // top of the nest stack, -1 empty
  WmProcessedEventInfo taskNestEventQueue[EM_PE_NEST_COUNT_MAX];
  BOOL btaskEhcNestQueue;  // handler calls go to the nest stack's top
  int taskMajorQueueIndex;
  int taskMajorCount;
};

typedef void (*WmPEAdditionPrinter)(UINT32 code, ULONG value);
// The device manager's names of key codes ("VK_HP_..."); absent: "NULL".
typedef const char* (*WmKeyCodeNamer)(UINT16 keyCode);

// ---- Registration ------------------------------------------------------------------------------
void WmRegisterTaskLogger(HTask hTask);
void WmUnRegisterTaskLogger(HTask hTask);
void WmRegisteredTaskInLogger();
// The record of a logging index (0..50), NULL when not registered.
WmTaskEventInfo* _WmGetTaskEventInfo(int index);

// ---- Recording ----------------------------------------------------------------------------------
void _WmAddEventToProcessedQueue(const WmEvent* pEvent);
void _WmReportProcessEventEnd(UINT16 id);
void _WmAddAdditionToCurrentPE(int kind, ULONG value);
void _WmSetPEAddtionPrinter(int kind, WmPEAdditionPrinter printer);
// Installs the recording into the event manager's printer seam (creation).
void __WmInstallEventPrinter();

// ---- Printing
// ---------------------------------------------------------------------------------------
BOOL WmSetEventPrinter(int eventGroup, WmEventPrinter printer);
void _WmSetKeyCodeNamer(WmKeyCodeNamer namer);
WmEventGroup _WmGetEventGroup(const WmEvent* pEvent);
void _WmPrintEventInfo(UINT32 code, const WmEvent* pEvent);
void __WmPrintProcessedEvent(UINT32 code, const WmProcessedEventInfo* pInfo);
void _WmPrintEventQueue(UINT32 code, int from, int to, BOOL bAscending);
void _WmPrintNestEventQueue(UINT32 code, int from, int to);
void _WmPrintEventQueueIndex(UINT32 code);
void _WmPrintNestEventQueueIndex(UINT32 code);
void _WmPrintLastProcessedEvents(UINT32 code, int n);
void _WmPrintWaitEventQueue(UINT32 code, int n);
void _WmPrintEventHandlerInfo(UINT32 code, HEventHandler h);
void _WmPrintAllEventHandlerInfo(UINT32 code);
void _WmPrintEHGroupInfo(UINT32 code, HEHGroup g);
void _WmPrintAllEHGroupInfo(UINT32 code);
int __WmPrintEventMap(const WmEventMapEntry* eventMap);

// ---- Names
// ------------------------------------------------------------------------------------------
const char* __WmGetEventHandlerState(int state);
const char* __WmGetQueuePriority(int priority);
