// Public interface of the event manager: event handlers and their groups,
// sending, receiving and processing events, the broker chain with its named
// filters, key-code conversion and event timers.
//
// The event manager is the message layer of the platform above the OS
// layer's tasks and message queues. Components own event handlers (a name, a
// state pointer and an event map) bound to the task that created them;
// events travel by value (WmEvent.h) either through a task's small local
// queues or through its OS message queue, and each task runs an event loop
// (WmMainLoop or a nested WmReceiveEvent / WmProcessEvent loop). Relies on
// the system base (reports, last error, debug print, registry) and on the OS
// layer (tasks, message queues, critical section, caller-module stack,
// timers).
#pragma once

#include "OsAL.h"
#include "SysBase.h"
#include "WmEvent.h"

// ---- Tunables: the bounds of the event manager's tables ---------------------
constexpr int EVENT_HANDLER_COUNT_MAX = 150;  // handler slots; handle 0 is never given out
constexpr int EHGROUP_COUNT_MAX = EVENT_HANDLER_COUNT_MAX;  // handler groups
constexpr int EM_OBJNAME_MAX = 64;                          // handler name buffer, with the NUL
constexpr int EM_EVENT_BOX_COUNT_MAX = 500;                 // boxes shared by every local queue
constexpr int EM_QUEUE_PRIO_H = 0;
constexpr int EM_QUEUE_PRIO_M = 1;
constexpr int EM_QUEUE_PRIO_L = 2;
constexpr int EM_QUEUE_PRIO_MIN = EM_QUEUE_PRIO_H;
constexpr int EM_QUEUE_PRIO_MAX = EM_QUEUE_PRIO_L;
constexpr int EM_QUEUE_PRIO_COUNT_MAX = 3;    // local queues per task
constexpr int EM_EVENT_QUEUE_COUNT_MAX = 15;  // local queue objects: five tasks with handlers
constexpr int EM_TASK_COUNT_MAX = OS_TASK_COUNT_MAX;  // one row per platform task
constexpr int EBP_FILTER_MAX = 10;                    // named filter slots; slot 0 is never used
constexpr int EM_KEY_EVENT_TABLE_SIZE = 123;          // rows of the key conversion table

// Debug case bits of MID_EVENTMGR.
constexpr UINT32 DBG_EVENTMGR_EH = 0x0001;
constexpr UINT32 DBG_EVENTMGR_EHGROUP = 0x0002;
constexpr UINT32 DBG_EVENTMGR_TIMER = 0x0004;
constexpr UINT32 DBG_EVENTMGR_QUEUE = 0x0008;
constexpr UINT32 DBG_EVENTMGR_EVENT = 0x0080;

// ---- Handlers ------------------------------------------------------------------
struct WmState;  // a handler's own state record, opaque here

typedef BOOL (*WmHandleEvent)(WmState* pState, WmEvent* pEvent);
// Called after a handler's life-cycle events (create, destroy, start, stop,
// request, response) have been handled.
typedef void (*WmEventProcessCallback)(WmEvent* pEvent);

struct WmEventMapEntry {
  UINT16 fromEvent;
  UINT16 toEvent;
  WmHandleEvent handleEvent;  // NULL ends the map
};

struct WmEventHandler {
  char szName[EM_OBJNAME_MAX];
  WmState* pState;
  WmEventMapEntry* eventMap;
};

enum WmEventHandlerState : UINT8 {
  EHS_DESTROYED = 0,
  EHS_CREATED = 1,
  EHS_STARTED = 2,
  EHS_STOPPED = 3,
};

struct WmEventHandlerInfo {
  BOOL bUsed;
  WmEventHandler eventHandler;
  WmEventHandlerState state;
  WmHandleEvent main;
  WmEventProcessCallback callback;
  DID did;
  ULONG sb;  // static base of the creating module, 0 for code linked into the image
};

struct WmEHGroupEntry {
  BOOL bUsed;
  BOOL bZombie;  // deletion requested, EV_EHGROUP_DESTROY not yet processed
  char szName[OBJNAME_MAX];
  WmEventHandler* pMainEventHandler;
};

// Flags of __WmCreateEventHandler.
constexpr ULONG EM_EH_CREATE = 1;        // leave the handler created
constexpr ULONG EM_EH_CREATE_START = 2;  // start it at once

// ---- Brokers -------------------------------------------------------------------
typedef BOOL (*WmEventBroker)(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);

enum WmEventBrokerPriority {
  EBP_WM_WATCHDOG = 0,
  EBP_EM_FILTER = 1,
  EBP_EM_FLIP = 2,
  EBP_EM_EHSTATE = 3,
  EBP_EM_TIMER = 4,
  EBP_TM_ALARM = 5,
  EBP_TAPI = 6,
  EBP_SIM = 7,
  EBP_H32X = 8,
  EBP_AM_END = 9,
  EBP_AM_SOUND = 10,
  EBP_AM_SWITCH = 11,
  EBP_WM_EXPOSE = 12,
  EBP_WM_KEY = 13,
  EBP_MAX = 14,
};

// ---- Queued-event counters -------------------------------------------------------
enum WmQueuedEventType {
  EVQ_ANY = 0,
  EVQ_KEY = 1,
  EVQ_FLIP = 2,
  EVQ_FLIP_ROTATION = 3,
  EVQ_EXT_STORAGE = 4,
  EVQ_CAMERA = 5,
  EVQ_HOLD_KEY = 6,
  EVQ_CAMERA_MODE_KEY = 7,
  EVQ_TOUCH = 8,
  EVQ_MAX = 9,
};

// Printer of the events of one event group (WmSetEventPrinter, WmEventPrinter.h).
typedef void (*WmEventPrinter)(UINT32 code, const WmEvent* pEvent);

// ---- Component --------------------------------------------------------------------
// Function table, slots in their fixed order.
struct EEventMgr {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  BOOL(*_CallEHFunction)
  (WmHandleEvent handleEvent, WmEventHandlerInfo* pEHInfo, WmState* pState, WmEvent* pEvent);
  HEventHandler (*__CreateEventHandler)(const char* szName, WmState* pState,
                                        WmEventMapEntry* eventMap, HEHGroup hEHGroup, ULONG flags,
                                        DID paramDID, BOOL bAsync, WmEventProcessCallback callback);
  BOOL (*StartEventHandler)(HEventHandler h);
  BOOL (*StartEventHandlerEx)(HEventHandler h, WmEventProcessCallback callback);
  BOOL (*StopEventHandler)(HEventHandler h);
  BOOL (*StopEventHandlerEx)(HEventHandler h);
  BOOL (*DeleteEventHandler)(HEventHandler h);
  BOOL (*DeleteEventHandlerEx)(HEventHandler h);
  BOOL (*ExitEventHandler)(int retCode);
  BOOL (*ExitEventHandlerEx)(int retCode);
  HEventHandler (*GetEventHandlerByName)(const char* szName);
  WmEventHandlerState (*GetEventHandlerState)(HEventHandler h);
  WmEventHandlerInfo* (*GetEventHandlerInfo)(HEventHandler h);
  HEventHandler (*GetCurrentEventHandler)();
  void (*SetCurrentEventHandler)(HEventHandler h);
  BOOL (*IsEventHandlerValid)(HEventHandler h);
  HEHGroup (*CreateEHGroup)(const char* szName, WmEventHandler* pMainEventHandler);
  BOOL (*DeleteEHGroup)(HEHGroup g);
  HEHGroup (*GetEHGroupByName)(const char* szName);
  HEHGroup (*GetEHGroupByEventHandler)(HEventHandler h);
  BOOL (*SetMainEventHandlerObject)(HEHGroup g, WmEventHandler* pMainEventHandler);
  WmEventHandler* (*GetMainEventHandlerObject)(HEHGroup g);
  HEventHandler (*GetMainEventHandler)(HEHGroup g);
  BOOL (*IsEHGroupValid)(HEHGroup g);
  BOOL (*JoinEventHandlerInGroup)(HEHGroup g, HEventHandler h);
  BOOL (*WithdrawEventHandlerFromGroup)(HEHGroup g, HEventHandler h);
  BOOL(*EnumerateEventHandlersInGroup)
  (HEHGroup g, HEventHandler* pEHBuf, int bufLen, int* pEHCount);
  HEHGroup (*GetCurrentEHGroup)();
  BOOL (*SetEventBroker)(int priority, WmEventBroker broker);
  WmEventBroker (*GetEventBroker)(int priority);
  BOOL(*RegisterEventFilterBroker)
  (const char* szFilterName, WmEventBroker filter, const char* szFileName, int nLine);
  BOOL (*UnRegisterEventFilterBroker)(const char* szFilterName);
  BOOL (*CheckEventFilterBroker)();
  UINT16 (*GetCurrentEventID)();
  void (*SetCurrentEventID)(UINT16 id);
  UINT16 (*GetNextEventID)();
  BOOL (*SendEvent)(WmEvent* pEvent);
  BOOL (*SendUrgentEvent)(WmEvent* pEvent);
  BOOL (*ReceiveEvent)(ULONG timeout, WmEvent* pEvent, UINT* pRemainingEventCount);
  BOOL (*WaitEvent)(OsMessageCheckCallback checkRoutine, WmEvent* pEvent);
  BOOL (*ProcessEvent)(WmEvent* pEvent);
  void (*MainLoop)();
  BOOL (*SetEventPrinter)(int eventGroup, WmEventPrinter printer);
  HTimer (*CreateTimer)(const char* szTmName, const char* szFile, int nLine);
  BOOL (*StartTimer)(HTimer h, ULONG timeout, OsTimerCallback callback, ULONG param);
  BOOL (*DeleteTimer)(HTimer h, const char* szFile, int nLine);
  BOOL (*CancelTimer)(HTimer h);
  BOOL (*IsTimerActive)(HTimer h);
  HTimer (*CreateTimerEx)(const char* szTmName, int x, const char* szFile, int nLine);
  HTimer (*BindTimer)(const char* szTmName, OsTimerCallback callback);
  BOOL (*UnbindTimer)(HTimer h);
  BOOL (*VerifyTimer)(HTimer h);
  HTimer (*CreateHardTimer)(const char* szTmName);
  BOOL (*StartHardTimer)(HTimer h, ULONG timeout, OsTimerCallback callback, ULONG param);
  BOOL (*DeleteHardTimer)(HTimer h, const char* szFile, int nLine);
  BOOL (*CancelHardTimer)(HTimer h);
};

BOOL EmDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// ---- Handlers -------------------------------------------------------------------------
HEventHandler __WmCreateEventHandler(const char* szName, WmState* pState, WmEventMapEntry* eventMap,
                                     HEHGroup hEHGroup, ULONG flags, DID paramDID, BOOL bAsync,
                                     WmEventProcessCallback callback);
#define WmCreateEventHandler(szName, pState, eventMap, hEHGroup, flags)                          \
  __WmCreateEventHandler((szName), (pState), (eventMap), (hEHGroup), (flags), OsGetCurrentDLL(), \
                         FALSE, NULL)
#define WmCreateEventHandlerEx(szName, pState, eventMap, hEHGroup, flags, callback)              \
  __WmCreateEventHandler((szName), (pState), (eventMap), (hEHGroup), (flags), OsGetCurrentDLL(), \
                         TRUE, (callback))
BOOL WmStartEventHandler(HEventHandler h);
BOOL WmStartEventHandlerEx(HEventHandler h, WmEventProcessCallback callback);
BOOL WmStopEventHandler(HEventHandler h);
BOOL WmStopEventHandlerEx(HEventHandler h);
BOOL WmDeleteEventHandler(HEventHandler h);
BOOL WmDeleteEventHandlerEx(HEventHandler h);
BOOL WmExitEventHandler(int retCode);
BOOL WmExitEventHandlerEx(int retCode);
HEventHandler WmGetEventHandlerByName(const char* szName);
WmEventHandlerState WmGetEventHandlerState(HEventHandler h);
WmEventHandlerInfo* WmGetEventHandlerInfo(HEventHandler h);
HEventHandler WmGetCurrentEventHandler();
void WmSetCurrentEventHandler(HEventHandler h);
BOOL WmIsEventHandlerValid(HEventHandler h);
const char* WmGetEventHandlerName(HEventHandler h);
int _WmGetEventHandlerCount();
HTask _WmGetTaskByEventHandler(HEventHandler h);
BOOL _WmCallEHFunction(WmHandleEvent handleEvent, WmEventHandlerInfo* pEHInfo, WmState* pState,
                       WmEvent* pEvent);
// Diagnostic records of a handler function's start and end, for callers
// that run handler functions of their own (the window system's callbacks);
// no effect on processing.
void __WmReportEhfStart(const WmEvent* pEvent, const void* function);
void __WmReportEhfEnd(UINT16 id, const void* function);

// ---- Groups ----------------------------------------------------------------------------
HEHGroup WmCreateEHGroup(const char* szName, WmEventHandler* pMainEventHandler);
BOOL WmDeleteEHGroup(HEHGroup g);
HEHGroup WmGetEHGroupByName(const char* szName);
HEHGroup WmGetEHGroupByEventHandler(HEventHandler h);
BOOL WmSetMainEventHandlerObject(HEHGroup g, WmEventHandler* pMainEventHandler);
WmEventHandler* WmGetMainEventHandlerObject(HEHGroup g);
HEventHandler WmGetMainEventHandler(HEHGroup g);
BOOL WmIsEHGroupValid(HEHGroup g);
BOOL WmJoinEventHandlerInGroup(HEHGroup g, HEventHandler h);
BOOL WmWithdrawEventHandlerFromGroup(HEHGroup g, HEventHandler h);
BOOL WmEnumerateEventHandlersInGroup(HEHGroup g, HEventHandler* pEHBuf, int bufLen, int* pEHCount);
HEHGroup WmGetCurrentEHGroup();
HEHGroup _WmGetSysEHGroup();
int _WmGetEHGroupCount();

// ---- Events -----------------------------------------------------------------------------
UINT16 WmGetNextEventID();
UINT16 WmGetCurrentEventID();
void WmSetCurrentEventID(UINT16 id);
BOOL WmSendEvent(WmEvent* pEvent);
BOOL WmSendUrgentEvent(WmEvent* pEvent);
// timeout in kernel ticks: 0 polls, 0xFFFFFFFF (or -1) waits for ever.
BOOL WmReceiveEvent(ULONG timeout, WmEvent* pEvent, UINT* pRemainingEventCount);
BOOL WmPeekEvent(WmEvent* pEvent, UINT16 type, BOOL bRemove);
BOOL WmWaitEvent(OsMessageCheckCallback checkRoutine, WmEvent* pEvent);
BOOL WmProcessEvent(WmEvent* pEvent);
[[noreturn]] void WmMainLoop();
int _WmGetQueuedEventCount(int kind);
// Lowers the queued counts of a queued event that its receiver's queue lost
// without it being received (the keypad deletes queued key events).
void __WmDecrementQueuedEventCount(const WmEvent* pEvent);
const char* __WmGetEventType(UINT16 type);

// Watchdog words: TRUE while a task waits inside WmReceiveEvent; counts returns.
extern BOOL gbEmInReceiveEvent;
extern UINT32 gEmMonitor;

// ---- Brokers and filters -----------------------------------------------------------------
BOOL WmSetEventBroker(int priority, WmEventBroker broker);
WmEventBroker WmGetEventBroker(int priority);
BOOL __WmRegisterEventFilterBroker(const char* szFilterName, WmEventBroker filter,
                                   const char* szFileName, int nLine);
#define WmRegisterEventFilterBroker(szFilterName, filter) \
  __WmRegisterEventFilterBroker((szFilterName), (filter), __FILE__, __LINE__)
BOOL WmUnRegisterEventFilterBroker(const char* szFilterName);
BOOL WmCheckEventFilterBroker();
// The four brokers of the event manager itself.
BOOL __WmProcessEventFilterBroker(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
BOOL __WmFilterFlipEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
BOOL __WmCheckEventHandlerState(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
BOOL __WmProcessTimerEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);

// Foreign (baseband) key code -> platform key code, 0xFFFF when unknown.
UINT16 _WmConvertForeignEventToNimbEvent(UINT16 code);
UINT16 OemWmConvertForeignEventToNimbEvent(UINT16 code);

// ---- Event timers --------------------------------------------------------------------------
HTimer __WmCreateSoftTimer(const char* szTmName, const char* szFile, int nLine);
HTimer __WmCreateTimer(const char* szTmName, const char* szFile, int nLine);
HTimer WmCreateTimerEx(const char* szTmName, int x, const char* szFile, int nLine);
#define WmCreateSoftTimer(szTmName) __WmCreateSoftTimer((szTmName), __FILE__, __LINE__)
#define WmCreateTimer(szTmName) __WmCreateTimer((szTmName), __FILE__, __LINE__)
BOOL WmStartSoftTimer(HTimer h, ULONG timeout, OsTimerCallback callback, ULONG param);
BOOL WmStartTimer(HTimer h, ULONG timeout, OsTimerCallback callback, ULONG param);
BOOL __WmDeleteSoftTimer(HTimer h, const char* szFile, int nLine);
BOOL __WmDeleteTimer(HTimer h, const char* szFile, int nLine);
#define WmDeleteSoftTimer(h) __WmDeleteSoftTimer((h), __FILE__, __LINE__)
#define WmDeleteTimer(h) __WmDeleteTimer((h), __FILE__, __LINE__)
BOOL WmCancelSoftTimer(HTimer h);
BOOL WmCancelTimer(HTimer h);
BOOL WmIsTimerActive(HTimer h);
BOOL WmIsSoftTimerActive(HTimer h);
BOOL WmVerifyTimer(HTimer h);
HTimer WmGetTimerByName(const char* szTmName);
HTimer WmBindSoftTimer(const char* szTmName, OsTimerCallback callback);
HTimer WmBindTimer(const char* szTmName, OsTimerCallback callback);
BOOL WmUnbindSoftTimer(HTimer h);
BOOL WmUnbindTimer(HTimer h);
HTimer WmCreateHardTimer(const char* szTmName);
BOOL WmStartHardTimer(HTimer h, ULONG timeout, OsTimerCallback callback, ULONG param);
HTimer WmBindHardTimer(const char* szTmName, OsTimerCallback callback);
BOOL WmVerifyHardTimer(HTimer h);
BOOL WmIsHardTimerActive(HTimer h);
BOOL WmCancelHardTimer(HTimer h);
BOOL __WmDeleteHardTimer(HTimer h, const char* szFile, int nLine);
#define WmDeleteHardTimer(h) __WmDeleteHardTimer((h), __FILE__, __LINE__)
// Handed to the OS layer at its creation (OsDispatch's pParam3): turns every
// timer expiry and bind notification into an EV_TIMER for the owner handler.
void _WmSendTimerEventCallback(HTask hOwnerTask, HEventHandler hOwnerEventHandler, HTimer hTimer,
                               OsTimerCallback timerCallback, DID did, ULONG param, UINT16 cbType,
                               UINT16 startCounter);
// The same, answering whether the timer event could be sent.
BOOL __WmSendTimerEvent(HTask hOwnerTask, HEventHandler hOwnerEventHandler, HTimer hTimer,
                        OsTimerCallback timerCallback, DID did, ULONG param, UINT16 cbType,
                        UINT16 startCounter);
void _WmPrintTimerInfo(UINT32 code, HTimer h);
