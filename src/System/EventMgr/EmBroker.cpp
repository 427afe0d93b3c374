// The broker chain that WmProcessEvent runs before a handler's event map:
// the 14 broker slots, the named filters run by broker 1, the paired-device
// notification filter (broker 2) with its multicast to every group's main
// handler, and the handler-state filter (broker 3). The timer broker
// (broker 4) lives with the event timers in EmTimer.cpp.
//
// Relies on the queued-event counters (EmQueue.cpp), sending, the boot and
// NV seams (EmSeams.h) and the OS layer's soft-timer restart.
#include <cstring>

#include "EmInternal.h"

namespace {

// One row of the paired-notification filter: its counter, its flag and its
// log texts (NULL: no line).
struct EmPairKind {
  // Index into eventMgr.queuedEventCount; __WmFilterFlipEvent reads that counter to decide whether
  // to drop or multicast.
  int counter;
  // Format taking one %d, the queued count. This is the only text tested for NULL before printing,
  // so a row must supply the other three.
  const char* countText;
  // Printed through "%s", as secondText is, so it is plain text and not a format. multicastText is
  // itself the format and takes the count.
  const char* firstText;
  const char* secondText;
  const char* multicastText;
};

// Row order is fixed by WmPairKindOf, which returns these indices as literal numbers: EVQ_CAMERA,
// for example, must stay row 1. A row moved or inserted here needs the same change there, or
// events are judged by another kind's counter and flag.
const EmPairKind s_pairKinds[] = {
    {EVQ_FLIP_ROTATION, "__WmFilterFlipEvent: filpRotateEventCount %d.\n",
     "__WmFilterFlipEvent: First flip rotate event is filtered.\n",
     "__WmFilterFlipEvent: Second filp rotate event is filtered.\n",
     "__WmFilterFlipEvent: Filp rotate event is multicasted. (flipRotateEventCount %d).\n"},
    {EVQ_CAMERA, "__WmFilterFlipEvent: cameraEventCount %d.\n",
     "__WmFilterFlipEvent: First camera event is filtered.\n",
     "__WmFilterFlipEvent: Second camera event is filtered.\n",
     "__WmFilterFlipEvent: Camera event is multicasted. (cameraEventCount %d).\n"},
    {EVQ_EXT_STORAGE, "__WmFilterFlipEvent: extStorageInsertCount %d.\n",
     "__WmFilterFlipEvent: First ExtStorage insert event is filtered.\n",
     "__WmFilterFlipEvent: Second ExtStorage insert event is filtered.\n",
     "__WmFilterFlipEvent: ExtStorage insert event is multicasted. (extStorageInsertCount %d).\n"},
    {EVQ_FLIP, "__WmFilterFlipEvent: filpEventCount %d.\n",
     "__WmFilterFlipEvent: First flip event is filtered.\n",
     "__WmFilterFlipEvent: Second filp event is filtered.\n",
     "__WmFilterFlipEvent: Filp event is multicasted. (flipEventCount %d).\n"},
    {EVQ_HOLD_KEY, "__WmFilterFlipEvent: HoldKeyEventCount %d.\n",
     "__WmFilterFlipEvent: First Hold key event is filtered.\n",
     "__WmFilterFlipEvent: Second Hold key  event is filtered.\n",
     "__WmFilterFlipEvent: Hold key event is multicasted. (HoldKeyEventCount %d).\n"},
    {EVQ_CAMERA_MODE_KEY, nullptr,
     "__WmFilterFlipEvent: First Camera Mode key event is filtered.\n",
     "__WmFilterFlipEvent: Second Camera Mode key  event is filtered.\n",
     "__WmFilterFlipEvent: Camera Mode key event is multicasted. (CameraModeKeyEventCount %d).\n"},
};
constexpr int EM_PAIR_KIND_COUNT = sizeof(s_pairKinds) / sizeof(s_pairKinds[0]);

// One flag per kind: TRUE after the first of a pair was dropped.
BOOL s_pairFlags[EM_PAIR_KIND_COUNT];

// Maps a notification type to its row in s_pairKinds, which is also its index in s_pairFlags; -1
// means the pair filter leaves the type alone. Opposite types such as slide up and slide down
// share a row, so one can complete the pair the other began.
int WmPairKindOf(UINT16 nType) {
  switch (nType) {
    case FLIP_ROTATED:
      return 0;
    case CAMERA_ACTIVATED:
    case CAMERA_DEACTIVATED:
      return 1;
    case EXT_STORAGE_INSERTED:
    case EXT_STORAGE_REMOVED:
      return 2;
    case EM_NOTIFY_SLIDE_UP:
    case EM_NOTIFY_SLIDE_DOWN:
      return 3;
    case EM_NOTIFY_HOLD_KEY_LOCK:
    case EM_NOTIFY_HOLD_KEY_UNLOCK:
      return 4;
    case EM_NOTIFY_CAMERA_MODE_KEY_PRESSED:
      return 5;
    default:
      return -1;
  }
}

}  // namespace

// Clears every slot before installing the four built-in brokers, so no broker set earlier
// survives. Zeroing ebFilter frees all named-filter slots and sets their count to 0. The pair
// flags live outside eventMgr and need their own reset: one left TRUE would drop the first paired
// notification after a new start.
void __WmInitBrokers() {
  for (int p = 0; p < EBP_MAX; ++p) eventMgr.ebTable[p].broker = nullptr;
  memset(&eventMgr.ebFilter, 0, sizeof(eventMgr.ebFilter));
  for (BOOL& flag : s_pairFlags) flag = FALSE;
  WmSetEventBroker(EBP_EM_FILTER, __WmProcessEventFilterBroker);
  WmSetEventBroker(EBP_EM_FLIP, __WmFilterFlipEvent);
  WmSetEventBroker(EBP_EM_EHSTATE, __WmCheckEventHandlerState);
  WmSetEventBroker(EBP_EM_TIMER, __WmProcessTimerEvent);
}

// A null broker empties the slot.
BOOL WmSetEventBroker(int priority, WmEventBroker broker) {
  if (!REQUIRE(0 <= priority && priority < EBP_MAX)) return FALSE;
  // The named filters run only through this slot's broker, so the slot takes nothing but
  // __WmProcessEventFilterBroker or null.
  if (priority == EBP_EM_FILTER && broker != nullptr &&
      !REQUIRE(broker == __WmProcessEventFilterBroker))
    return FALSE;
  eventMgr.ebTable[priority].broker = broker;
  return TRUE;
}

// A null return means either an empty slot or a priority out of range.
WmEventBroker WmGetEventBroker(int priority) {
  if (!REQUIRE(0 <= priority && priority < EBP_MAX)) return nullptr;
  return eventMgr.ebTable[priority].broker;
}

BOOL __WmRegisterEventFilterBroker(const char* szFilterName, WmEventBroker filter,
                                   const char* szFileName, int nLine) {
  WmFilterBroker* bFilterBroker = &eventMgr.ebFilter;
  if (bFilterBroker->bCount > EBP_FILTER_MAX - 1) {
    _SysSaveAssertMsg(
        "WmRegisterEventFilterBroker: Count Max Exceeded!! try to register at (\"%s\":%d)\n",
        szFileName != nullptr ? szFileName : "", nLine);
    REQUIRE_TEXT(FALSE, "0<= bFilterBroker->bCount && bFilterBroker->bCount <EBP_FILTER_MAX");
    return FALSE;
  }
  if (!REQUIRE(szFilterName != NULL && filter != NULL)) return FALSE;
  SysDebugPrintf(EM_CODE_QUEUE,
                 "__WmRegisterEventFilterBroker : (%s) filter broker register at(\"%s\":%d)\n",
                 szFilterName, szFileName != nullptr ? szFileName : "", nLine);
  // Slot 0 is never used: registering, removing and running all start at 1, so the table holds at
  // most EBP_FILTER_MAX - 1 filters. A name already present counts as success, but the filter
  // registered first stays; replacing it takes an unregister first.
  for (int i = 1; i < EBP_FILTER_MAX; ++i) {
    const WmFilterBrokerInfo& f = bFilterBroker->ebFilterTable[i];
    if (f.bUsed && strncmp(f.szFilterName, szFilterName, sizeof(f.szFilterName)) == 0) return TRUE;
  }
  for (int i = 1; i < EBP_FILTER_MAX; ++i) {
    WmFilterBrokerInfo& f = bFilterBroker->ebFilterTable[i];
    if (f.bUsed) continue;
    f.bUsed = TRUE;
    memset(f.szFilterName, 0, sizeof(f.szFilterName));
    // Copies at most one byte less than the field, which was just zeroed, so the stored name is
    // always terminated.
    strncpy(f.szFilterName, szFilterName, sizeof(f.szFilterName) - 1);
    f.filter = filter;
    bFilterBroker->bCount++;
    return TRUE;
  }
  // Reached when every usable slot is taken by another name.
  return FALSE;
}

BOOL WmUnRegisterEventFilterBroker(const char* szFilterName) {
  WmFilterBroker* bFilterBroker = &eventMgr.ebFilter;
  if (!REQUIRE(szFilterName != NULL)) return FALSE;
  // Checked before the name is looked up, so a call with no filter registered asserts and fails,
  // while an unknown name among registered ones falls through the loop and returns TRUE.
  if (bFilterBroker->bCount <= 0 || bFilterBroker->bCount >= EBP_FILTER_MAX) {
    _SysSaveAssertMsg("WmRegisterEventFilterBroker: Count(%d) Falut!!\n", bFilterBroker->bCount);
    REQUIRE_TEXT(FALSE, "0< bFilterBroker->bCount && bFilterBroker->bCount <EBP_FILTER_MAX");
    return FALSE;
  }
  SysDebugPrintf(EM_CODE_QUEUE, "WmUnRegisterEventFilterBroker : (%s) filter broker register \n",
                 szFilterName);
  for (int i = 1; i < EBP_FILTER_MAX; ++i) {
    WmFilterBrokerInfo& f = bFilterBroker->ebFilterTable[i];
    if (!f.bUsed || strncmp(f.szFilterName, szFilterName, sizeof(f.szFilterName)) != 0) continue;
    f.bUsed = FALSE;
    memset(f.szFilterName, 0, sizeof(f.szFilterName));
    f.filter = nullptr;
    bFilterBroker->bCount--;
    return TRUE;
  }
  return TRUE;
}

BOOL WmCheckEventFilterBroker() {
  for (int i = 1; i < EBP_FILTER_MAX; ++i) {
    const WmFilterBrokerInfo& f = eventMgr.ebFilter.ebFilterTable[i];
    if (f.bUsed)
      SysDebugPrintf(EM_CODE_QUEUE,
                     "__WmCheckEventFilterBroker: Currently \"%s\" is on, Plz Check it!!\n",
                     f.szFilterName);
  }
  return TRUE;
}

// Combines the verdicts of the named filters: the event counts as filtered if the shared flag is
// TRUE after any filter, and the result is FALSE if the shared result is FALSE after any filter.
// With none registered, the outputs stay "not filtered" and TRUE.
BOOL __WmProcessEventFilterBroker(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  *pbFiltered = FALSE;
  *pbResult = TRUE;
  if (eventMgr.ebFilter.bCount == 0) return TRUE;
  // One pair for all filters, cleared once: a filter sees what the earlier
  // ones decided, and every registered filter runs.
  BOOL filtered = FALSE;
  // Starts FALSE, so a first filter that returns without writing it makes the combined result
  // FALSE. If filter 1 sets both values TRUE and filter 2 writes neither, the outcome is filtered
  // with result TRUE.
  BOOL result = FALSE;
  for (int i = 1; i < EBP_FILTER_MAX; ++i) {
    const WmFilterBrokerInfo& f = eventMgr.ebFilter.ebFilterTable[i];
    if (!f.bUsed || f.filter == nullptr) continue;
    SysDebugPrintf(EM_CODE_QUEUE,
                   "__WmProcessEventFilterBroker : (%d)th (%s) filter broker processing \n", i,
                   f.szFilterName);
    // A filter returning FALSE ends the run at once; later filters are skipped and its own verdict
    // is not merged into the outputs.
    if (!f.filter(pEvent, &filtered, &result)) return FALSE;
    if (filtered) *pbFiltered = TRUE;
    if (!result) *pbResult = FALSE;
  }
  return TRUE;
}

// Drops events that the destination's state cannot take. Dropping is reported through the outputs
// while the return value stays TRUE; an event that passes leaves both outputs untouched.
BOOL __WmCheckEventHandlerState(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  HEventHandler h = pEvent->any.hDestEventHandler;
  // A destination that is no valid index into ehTable has no state to check and passes.
  if (h < 1 || h >= EVENT_HANDLER_COUNT_MAX) return TRUE;
  UINT16 type = pEvent->any.type;
  int state = eventMgr.ehTable[h].state;
  BOOL pass;
  switch (state) {
    case EHS_DESTROYED:
      pass = (type == EV_CREATE);
      break;
    case EHS_CREATED:
    case EHS_STOPPED:
      // A stopped handler is treated like one just created: it can be started or destroyed, and a
      // notification or timer event sent to it is dropped.
      pass = (type == EV_START || type == EV_DESTROY);
      break;
    case EHS_STARTED:
      pass = TRUE;
      break;
    default:
      NEVER_GET_HERE();
      pass = FALSE;
      break;
  }
  if (pass) return TRUE;
  *pbFiltered = TRUE;
  *pbResult = FALSE;
  SysDebugPrintf(EM_CODE_QUEUE,
                 "__WmCheckEventHandlerState: Event(type %s(0x%X), id %04X, EH %s(%d)) is filtered "
                 "in state %s.\n",
                 __WmGetEventType(type), type, pEvent->any.id, WmGetEventHandlerName(h), h,
                 __WmGetStateName(state));
  if (type == EV_TIMER) {
    // The expiry is dropped; the soft timers behind it must keep running.
    SysDebugPrintf(EM_CODE_QUEUE, "__WmCheckEventHandlerState: Restart Software Timer\n");
    OsRestartSoftTimer();
  }
  return TRUE;
}

BOOL __WmFilterFlipEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  if (pEvent->any.type != EV_NOTIFY) return TRUE;
  HEventHandler boot = _EmGetBootEventHandler();
  // Only the boot handler's copy is examined. The copies that __WmSendNotiEvent addresses to other
  // handlers pass here, so they are not multicast a second time.
  if (boot == INVALID_HOBJ || pEvent->notify.hDestEventHandler != boot) return TRUE;
  UINT16 nType = pEvent->notify.nType;
  if (nType == EM_NOTIFY_MODE_SWITCH_CHANGED) {
    SysDebugPrintf(EM_CODE_QUEUE, "__WmFilterFlipEvent: multicase ModeSwitch changed noti\n");
    // The event is marked filtered after the multicast, unlike a paired notification, which is
    // multicast and left unfiltered for the boot handler.
    __WmSendNotiEvent(pEvent);
    *pbFiltered = TRUE;
    *pbResult = TRUE;
    return TRUE;
  }
  int k = WmPairKindOf(nType);
  if (k < 0) return TRUE;
  const EmPairKind& kind = s_pairKinds[k];
  *pbResult = TRUE;
  int count = eventMgr.queuedEventCount[kind.counter];
  if (kind.countText != nullptr) SysDebugPrintf(EM_CODE_QUEUE, kind.countText, count);
  // Thins a backlog two events at a time. With a count of 3 and the flag clear, this event is
  // dropped and the flag set; the next of its kind is dropped whatever the count and clears the
  // flag; a third arriving at count 1 is multicast. For alternating types such as slide up and
  // down, dropping two in a row leaves the last delivered state correct.
  if (count >= 3 && !s_pairFlags[k]) {
    *pbFiltered = TRUE;
    s_pairFlags[k] = TRUE;
    SysDebugPrintf(EM_CODE_QUEUE, "%s", kind.firstText);
  } else if (s_pairFlags[k]) {
    *pbFiltered = TRUE;
    s_pairFlags[k] = FALSE;
    SysDebugPrintf(EM_CODE_QUEUE, "%s", kind.secondText);
  } else {
    SysDebugPrintf(EM_CODE_QUEUE, kind.multicastText, count);
    __WmSendNotiEvent(pEvent);
  }
  return TRUE;
}

void __WmSendNotiEvent(const WmEvent* pEvent) {
  UINT16 nType = pEvent->notify.nType;
  ULONG param1 = pEvent->notify.param1;
  // A slide-down leaves the power-save timeout as it is, but still reaches the wake call below.
  if (nType != EM_NOTIFY_SLIDE_DOWN)
    __WmBmSetPowerSaveTimeout(_EmNvGetInt(EM_NV_PHONE_SLEEP), __FILE__, __LINE__);
  __WmBmWakeIfAsleep();
  HEventHandler boot = _EmGetBootEventHandler();
  for (HEHGroup g = 0; g < EHGROUP_COUNT_MAX; ++g) {
    const WmEHGroupEntry& e = eventMgr.ehGroupTable[g];
    if (!e.bUsed || e.pMainEventHandler == nullptr) continue;
    // The group entry holds the main handler's object, not its handle, so the handle is looked up
    // by name. The boot handler is skipped because it is the addressee of the original event, and
    // a copy sent to it would match the boot test in __WmFilterFlipEvent again.
    HEventHandler h = WmGetEventHandlerByName(e.pMainEventHandler->szName);
    if (h == INVALID_HOBJ || eventMgr.ehTable[h].state == EHS_DESTROYED || h == boot) continue;
    WmEvent ev;
    // Each recipient gets a fresh event carrying only the type and param1; all other fields are
    // zero.
    memset(&ev, 0, sizeof(ev));
    ev.notify.type = EV_NOTIFY;
    ev.notify.hDestEventHandler = h;
    ev.notify.nType = nType;
    ev.notify.param1 = param1;
    WmSendEvent(&ev);
  }
}
