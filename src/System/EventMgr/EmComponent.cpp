// The event manager's component object (eventMgr), its function table
// EEventMgr and its dispatch entry EmDispatch.
//
// DLL_CREATE brings every table to its start state, creates the "System"
// group, installs the event manager's own four brokers, registers the
// component under CID_EVENTMGR and installs the system base's event seam so
// debug lines show the group, handler and event being served. Relies on the
// system base's registry and seams and on the other Em files for the parts.
#include <cstring>

#include "EmInternal.h"
#include "MemMgr.h"
#include "WmEventPrinter.h"

TEventMgr eventMgr;

namespace {

UINT32 WmAddRef() { return ++eventMgr.refCount; }
UINT32 WmRelease() { return --eventMgr.refCount; }

int WmSeamCurrentGroup() { return eventMgr.hCurrentEHGroup; }
int WmSeamCurrentHandler() { return WmGetCurrentEventHandler(); }
UINT32 WmSeamCurrentEventId() { return eventMgr.currentEventID; }

const SysEventSeam s_eventSeam = {
    WmSeamCurrentGroup,
    WmSeamCurrentHandler,
    WmSeamCurrentEventId,
};

const EEventMgr s_eEventMgr = {
    WmAddRef,
    WmRelease,
    EmDispatch,
    _WmCallEHFunction,
    __WmCreateEventHandler,
    WmStartEventHandler,
    WmStartEventHandlerEx,
    WmStopEventHandler,
    WmStopEventHandlerEx,
    WmDeleteEventHandler,
    WmDeleteEventHandlerEx,
    WmExitEventHandler,
    WmExitEventHandlerEx,
    WmGetEventHandlerByName,
    WmGetEventHandlerState,
    WmGetEventHandlerInfo,
    WmGetCurrentEventHandler,
    WmSetCurrentEventHandler,
    WmIsEventHandlerValid,
    WmCreateEHGroup,
    WmDeleteEHGroup,
    WmGetEHGroupByName,
    WmGetEHGroupByEventHandler,
    WmSetMainEventHandlerObject,
    WmGetMainEventHandlerObject,
    WmGetMainEventHandler,
    WmIsEHGroupValid,
    WmJoinEventHandlerInGroup,
    WmWithdrawEventHandlerFromGroup,
    WmEnumerateEventHandlersInGroup,
    WmGetCurrentEHGroup,
    WmSetEventBroker,
    WmGetEventBroker,
    __WmRegisterEventFilterBroker,
    WmUnRegisterEventFilterBroker,
    WmCheckEventFilterBroker,
    WmGetCurrentEventID,
    WmSetCurrentEventID,
    WmGetNextEventID,
    WmSendEvent,
    WmSendUrgentEvent,
    WmReceiveEvent,
    WmWaitEvent,
    WmProcessEvent,
    WmMainLoop,
    WmSetEventPrinter,
    __WmCreateTimer,
    WmStartTimer,
    __WmDeleteTimer,
    WmCancelTimer,
    WmIsTimerActive,
    WmCreateTimerEx,
    WmBindTimer,
    WmUnbindTimer,
    WmVerifyTimer,
    WmCreateHardTimer,
    WmStartHardTimer,
    __WmDeleteHardTimer,
    WmCancelHardTimer,
};
static_assert(sizeof(EEventMgr) == 59 * sizeof(void*), "EEventMgr has 59 slots");

// Sender of the memory manager's out-of-memory notice: an EV_NOTIFY with the
// given type to the main handler of every group.
void WmSendOutOfMemoryNotify(UINT32 nType) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof(ev));
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = ALL_MAIN_EVENT_HANDLERS;
  ev.notify.nType = static_cast<UINT16>(nType);
  WmSendEvent(&ev);
}

BOOL WmCreate() {
  __WmInitHandlerTables();
  __WmInitGroupTables();
  for (int t = 0; t < EM_TASK_COUNT_MAX; ++t) eventMgr.hCurrentEventHandler[t] = INVALID_HOBJ;
  eventMgr.hCurrentEHGroup = INVALID_HOBJ;
  eventMgr.currentEventID = 0;
  eventMgr.nextEventID = 1;
  __WmInitQueues();

  eventMgr.hSysEHGroup = WmCreateEHGroup("System", nullptr);
  ASSERT_TEXT(eventMgr.hSysEHGroup != INVALID_HOBJ, "pSelf->hSysEHGroup != INVALID_HOBJ");

  for (int k = 0; k < EVQ_MAX; ++k) eventMgr.queuedEventCount[k] = 0;
  for (int i = 0; i <= EM_TASK_COUNT_MAX; ++i) eventMgr.pTaskEventInfo[i] = nullptr;
  __WmInitBrokers();
  // The processed-event history records through the printer seam. The
  // timer printer reaches the resource tracker when the diagnostics manager
  // installs its seam (_EmSetDiagSeam), which it does after this.
  __WmInstallEventPrinter();

  eventMgr.pVtblEEventMgr = &s_eEventMgr;
  eventMgr.refCount = 0;
  _SysSetEventSeam(&s_eventSeam);
  _MemSetOutOfMemoryNotifier(WmSendOutOfMemoryNotify);
  return SysRegisterClass(nullptr, CID_EVENTMGR, &eventMgr);
}

}  // namespace

BOOL EmDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)param1;
  (void)param2;
  (void)pParam3;
  switch (action) {
    case DLL_CREATE:
      return WmCreate();
    case DLL_DELETE: {
      BOOL ok = SysUnregisterClass(nullptr, CID_EVENTMGR);
      _SysSetEventSeam(nullptr);
      _MemSetOutOfMemoryNotifier(nullptr);
      return ok;
    }
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}
