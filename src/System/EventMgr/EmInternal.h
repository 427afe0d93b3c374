// Private state of the event manager: the component object TEventMgr with
// its handler, group, broker, queue and per-task tables, the event boxes of
// the local queues, and the helpers its source files share.
//
// Only the event manager's own files and its tests include this header.
// Relies on EventMgr.h, the OS layer's critical section and the system
// base's debug print.
#pragma once

#include "EmSeams.h"
#include "EventMgr.h"

// ---- Records of the component's tables -----------------------------------------
struct WmEventBrokerInfo {
  WmEventBroker broker;
};

struct WmFilterBrokerInfo {
  BOOL bUsed;
  char szFilterName[32];
  WmEventBroker filter;
};

struct WmFilterBroker {
  int bCount;
  WmFilterBrokerInfo ebFilterTable[EBP_FILTER_MAX];
};

typedef struct tagEVBOX {
  BOOL bUsed;
  WmEvent event;
  struct tagEVBOX* pEBNext;
} WmEventBox;

struct WmEventQueue {
  OsObj obj;
  UINT eventCount;
  WmEventBox* pEBFirst;
  WmEventBox* pEBLast;
};

struct WmTaskEventInfo;  // processed-event history of a task (event printer)

struct TEventMgr {
  const EEventMgr* pVtblEEventMgr;
  ULONG sb;
  UINT32 refCount;
  WmEventHandlerInfo ehTable[EVENT_HANDLER_COUNT_MAX];
  WmEHGroupEntry ehGroupTable[EHGROUP_COUNT_MAX];
  HEHGroup eh2GroupMap[EVENT_HANDLER_COUNT_MAX];
  HEHGroup hSysEHGroup;
  WmEventBrokerInfo ebTable[EBP_MAX];
  WmFilterBroker ebFilter;
  HEventHandler hCurrentEventHandler[EM_TASK_COUNT_MAX];
  HEHGroup hCurrentEHGroup;
  UINT16 currentEventID;
  UINT16 nextEventID;
  int queuedEventCount[EVQ_MAX];
  WmEventQueue evQueueTable[EM_EVENT_QUEUE_COUNT_MAX];
  HObj hEventQueue[EM_TASK_COUNT_MAX][EM_QUEUE_PRIO_COUNT_MAX];
  WmTaskEventInfo* pTaskEventInfo[EM_TASK_COUNT_MAX + 1];  // [50]: code outside platform tasks
};

extern TEventMgr eventMgr;
extern WmEventBox eventBoxTable[EM_EVENT_BOX_COUNT_MAX];

// ---- Error codes (error << 16 | MID_EVENTMGR) --------------------------------------
constexpr UINT32 EM_ERR_NO_FREE_HANDLER = 0x10009;
constexpr UINT32 EM_ERR_ASSIGN_FAILED = 0x20009;
constexpr UINT32 EM_ERR_HANDLER_NOT_FOUND = 0x40009;
constexpr UINT32 EM_ERR_CREATE_FAILED = 0x50009;
constexpr UINT32 EM_ERR_START_FAILED = 0x60009;
constexpr UINT32 EM_ERR_STOP_FAILED = 0x70009;
constexpr UINT32 EM_ERR_DESTROY_FAILED = 0x80009;
constexpr UINT32 EM_ERR_NO_FREE_GROUP = 0xC0009;
constexpr UINT32 EM_ERR_GROUP_NOT_USED = 0xE0009;
constexpr UINT32 EM_ERR_NO_FREE_BOX = 0x100009;
constexpr UINT32 EM_ERR_QUEUE_NOT_EMPTY = 0x110009;
constexpr UINT32 EM_ERR_NO_MODULE_SB = 0x5A000C;

// ---- Debug codes --------------------------------------------------------------------
#define EM_CODE(cases) SYS_DEBUG_CODE((cases), MID_EVENTMGR)
#define EM_CODE_EH EM_CODE(DBG_EVENTMGR_EH)
#define EM_CODE_EHGROUP EM_CODE(DBG_EVENTMGR_EHGROUP)
#define EM_CODE_TIMER EM_CODE(DBG_EVENTMGR_TIMER)
#define EM_CODE_QUEUE EM_CODE(DBG_EVENTMGR_QUEUE)
#define EM_CODE_EXCEPTION ((UINT32)MID_EXCEPTION)

// The global critical section for the length of a scope. Never held across
// a wait or a debug print.
class EmCriticalSection {
 public:
  EmCriticalSection() { OsEnterCriticalSection(&cs_); }
  ~EmCriticalSection() { OsLeaveCriticalSection(&cs_); }
  EmCriticalSection(const EmCriticalSection&) = delete;
  EmCriticalSection& operator=(const EmCriticalSection&) = delete;

 private:
  OsCriticalSection cs_ = 0;
};

// ---- Shared helpers ----------------------------------------------------------------
BOOL __WmVerifyEventHandler(HEventHandler h);  // 1..149 and used
BOOL __WmVerifyEventHandlerRange(UINT32 h);    // below 150, 0xFFFE or 0xFFFF
BOOL __WmVerifyEHGroup(HEHGroup g);
BOOL _WmTransitEventHandlerState(HEventHandler h, WmEventHandlerState state);
BOOL __WmEventHandlerProc(WmState* pState, WmEvent* pEvent);
BOOL __WmRemoveAllEventHandlers(HEHGroup g);
const char* __WmGetStateName(int state);
// The calling task's current handler slot, or NULL outside a platform task.
HEventHandler* __WmCurrentHandlerSlot();
void __WmInitHandlerTables();
void __WmInitGroupTables();
void __WmInitBrokers();
void __WmInitQueues();

// Local queues and counters.
BOOL __WmPutEvent(HTask hTask, WmEvent* pEvent, BOOL bUrgent);
BOOL __WmGetEvent(HTask hTask, WmEvent* pEvent);
void __WmCreateQueue(HTask hTask);
HObj __WmCreateQueueInternal(HTask hTask, int priority);
void __WmDeleteQueue(HTask hTask);
BOOL __WmDeleteQueueInternal(HObj hQueue);
BOOL __WmVerifyEventQueue(HObj hQueue);
void __WmIncrementQueuedEventCount(const WmEvent* pEvent);
void __WmDecrementQueuedEventCount(const WmEvent* pEvent);
BOOL __WmSendEventInternal(WmEvent* pEvent, BOOL bUrgent);
BOOL __WmReceiveEventInternal(ULONG timeout, WmEvent* pEvent, UINT* pRemainingEventCount);
// Restarts the soft timers when their carrier stopped while some still run.
void __WmCheckSoftTimerCarrier();
// Processes a control event for h now, on the calling task.
BOOL __WmProcessControlEvent(HEventHandler h, UINT16 type, int retCode);
// Sends a control event for h to h's task.
BOOL __WmSendControlEvent(HEventHandler h, UINT16 type, int retCode);

// Multicast of paired notifications (the flip broker).
void __WmSendNotiEvent(const WmEvent* pEvent);

// Event-printer reports (no-ops until the printer installs itself).
void __WmReportEhfStart(const WmEvent* pEvent, const void* function);
void __WmReportEhfEnd(UINT16 id, const void* function);
void _WmReportProcessEventEnd(UINT16 id);
// Diagnostics seams.
void __WmDumpRsrcAllocByEventHandler(HEventHandler h);
BOOL __WmPauseWatchdog();
void __WmResumeWatchdog();
void __WmKickWatchdog();
// Boot-manager seams of the multicast.
void __WmBmSetPowerSaveTimeout(int seconds, const char* file, int line);
void __WmBmWakeIfAsleep();
