// The event manager's event printer and processed-event history (see
// WmEventPrinter.h): the per-task records and their registration, the ring
// of processed events with the handler calls of each and the nest stack of
// events processed inside another, the readable forms of events, handlers,
// groups, queues and records, and the per-group printers.
//
// A record belongs to one task and only that task writes it; the dumps of
// other tasks' records run while the system is being stopped, so nothing
// here locks. A record that does not fit (a wrong slot, a seventeenth call
// record, an empty nest stack) is never written: the whole history is
// printed and the failure reported. Relies on the event manager's tables,
// the OS layer (task names, peeking a queue), the platform heap (records),
// the system base (debug print and filter, reports, code addresses and
// symbols) and the diagnostics seam (watchdog kick).
#include "WmEventPrinter.h"

#include <cstdio>
#include <cstring>

#include "EmInternal.h"
#include "MemMgr.h"
#include "SysCrash.h"

namespace {

constexpr UINT32 EXC = MID_EXCEPTION;
constexpr UINT32 EM_CODE_EVENT = EM_CODE(DBG_EVENTMGR_EVENT);

WmEventPrinter eventGroupPrinter[EVGRP_MAX];
WmPEAdditionPrinter peAdditonPrinter[WM_PE_ADDITION_MAX];
WmKeyCodeNamer gKeyCodeNamer = nullptr;

// Logging index of a task handle: the handle, or EM_PE_TASK_OTHERS for code
// outside the platform tasks (and for any handle out of the table).
int IndexOf(HTask h) { return (h >= 0 && h < EM_PE_TASK_OTHERS) ? h : EM_PE_TASK_OTHERS; }

// The calling task's record while recording is on; NULL otherwise.
WmTaskEventInfo* CurrentRecord() {
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW) return nullptr;
  return eventMgr.pTaskEventInfo[IndexOf(OsGetCurrentTask())];
}

// A handler function as the target address reports use, and its symbol
// when one is known (only while a crash is being reported).
UINT32 CodeAddr(const void* function) { return _SysCodeAddrToTarget(function); }
BOOL SymbolOf(const void* function, char* name) {
  name[0] = '\0';
  return _SysConvertAddrToSymbol(CodeAddr(function), name);
}

const char* HandlerName(HEventHandler h) {
  if (h > 0 && h < EVENT_HANDLER_COUNT_MAX && eventMgr.ehTable[h].bUsed)
    return eventMgr.ehTable[h].eventHandler.szName;
  if (h == (HEventHandler)ALL_EVENT_HANDLERS) return "ALL_EVENT_HANDLERS";
  if (h == (HEventHandler)ALL_MAIN_EVENT_HANDLERS) return "ALL_MAIN_EVENT_HANDLERS";
  return "NULL";
}

const char* KeyName(UINT16 keyCode) {
  const char* name = gKeyCodeNamer != nullptr ? gKeyCodeNamer(keyCode) : nullptr;
  return name != nullptr ? name : "NULL";
}

void PrintIndexes(UINT32 code) {
  _WmPrintEventQueueIndex(code);
  _WmPrintNestEventQueueIndex(code);
}

// The whole history of the calling task: ring ascending from slot 0, then
// the nest stack.
void PrintHistory(UINT32 code) {
  _WmPrintEventQueue(code, 0, EM_PE_COUNT_MAX - 1, TRUE);
  _WmPrintNestEventQueue(code, 0, EM_PE_NEST_COUNT_MAX - 1);
}

// A handler start that does not fit: the history, then the report.
void StartException(const char* title, int line, const WmEvent* pEvent, const void* function) {
  char name[SYS_SYMBOL_NAME_SIZE];
  SymbolOf(function, name);
  SysDebugPrintf(EXC, "__WmPrintEhfStartExcetion: *** EXCEPTION *** %s (line %d) \n", title, line);
  _WmPrintEventInfo(EXC, pEvent);
  // The address is formatted here: the debug print takes the '#' flag only
  // without a width.
  char addr[16];
  std::snprintf(addr, sizeof addr, "%#010x", CodeAddr(function));
  SysDebugPrintf(EXC, "__WmReportEhfStart: addr=%s(%s)\n", addr, name);
  PrintIndexes(EXC);
  PrintHistory(EXC);
  _SysSaveAssertMsg("line=%d, szTitle=%s", line, title);
  NEVER_GET_HERE();
}

// A handler end that does not fit: the same through the fatal print.
void EndException(const char* title, int line, UINT16 id, const void* function) {
  char name[SYS_SYMBOL_NAME_SIZE];
  SymbolOf(function, name);
  SysFatalDebugPrintf("__WmPrintEhfEndExcetion: *** EXCEPTION *** %s (line %d) \n", title, line);
  char addr[16];
  std::snprintf(addr, sizeof addr, "%#010x", CodeAddr(function));
  SysFatalDebugPrintf("__WmPrintEhfEndExcetion: id=%d, addr=%s(%s)\n", id, addr, name);
  PrintIndexes(EXC);
  PrintHistory(EXC);
  _SysSaveAssertMsg("line=%d, szTitle=%s", line, title);
  NEVER_GET_HERE();
}

void Append(WmProcessedEventInfo& e, const void* function, BOOL bStart) {
  e.ehc[e.ehcCount] = function;
  e.bEhcStart[e.ehcCount] = bStart;
  ++e.ehcCount;
  e.iUnreturned += bStart ? 1 : -1;
}

void ReportEhfStart(const WmEvent* pEvent, const void* function) {
  WmTaskEventInfo* r = CurrentRecord();
  if (r == nullptr || r->taskQueueIndex < 0 || pEvent == nullptr) return;
  if (r->btaskEhcNestQueue && r->taskNestQueueIndex < 0) {
    StartException("nestEventQueue is empty", __LINE__, pEvent, function);
    return;
  }
  WmProcessedEventInfo& e = r->btaskEhcNestQueue ? r->taskNestEventQueue[r->taskNestQueueIndex]
                                                 : r->taskEventQueue[r->taskQueueIndex];
  if (e.event.any.id != pEvent->any.id) {
    StartException("Wrong slot", __LINE__, pEvent, function);
    return;
  }
  if (e.ehcCount >= EM_PE_EHC_COUNT_MAX) {
    StartException("ehcCount Overflows", __LINE__, pEvent, function);
    return;
  }
  Append(e, function, TRUE);
  if (_SysIsDebugEnabled(EM_CODE_EVENT)) {
    char name[SYS_SYMBOL_NAME_SIZE];
    SymbolOf(function, name);
    SysDebugPrintf(EM_CODE_EVENT, "__WmReportEhfStart: event id %d, EH %s(0x%08X) Entering\n",
                   pEvent->any.id, name, CodeAddr(function));
  }
}

void ReportEhfEnd(UINT16 id, const void* function) {
  WmTaskEventInfo* r = CurrentRecord();
  if (r == nullptr || r->taskQueueIndex < 0) return;
  if (r->btaskEhcNestQueue) {
    if (r->taskNestQueueIndex < 0) {
      EndException("nestEventQueue is empty", __LINE__, id, function);
      return;
    }
    WmProcessedEventInfo& e = r->taskNestEventQueue[r->taskNestQueueIndex];
    if (!ASSERT_TEXT(e.iUnreturned > 0, "nestEventQueue[nestQueueIndex].iUnreturned > 0")) return;
    if (!ASSERT_TEXT(e.ehcCount < EM_PE_EHC_COUNT_MAX,
                     "nestEventQueue[nestQueueIndex].ehcCount < EM_PE_EHC_COUNT_MAX"))
      return;
    Append(e, function, FALSE);
  } else {
    WmProcessedEventInfo& e = r->taskEventQueue[r->taskQueueIndex];
    if (!ASSERT_TEXT(e.iUnreturned > 0, "eventQueue[queueIndex].iUnreturned > 0")) return;
    if (e.event.any.id != id) {
      EndException("Wrong slot", __LINE__, id, function);
      return;
    }
    if (e.ehcCount >= EM_PE_EHC_COUNT_MAX) {
      EndException("ehcCount Overflows", __LINE__, id, function);
      return;
    }
    Append(e, function, FALSE);
  }
  if (_SysIsDebugEnabled(EM_CODE_EVENT)) {
    char name[SYS_SYMBOL_NAME_SIZE];
    SymbolOf(function, name);
    SysDebugPrintf(EM_CODE_EVENT, "__WmReportEhfEnd: event id %d, EH %s(0x%08X) Leaving.\n", id,
                   name, CodeAddr(function));
  }
}

void ReportProcessEventEnd(UINT16 id) {
  WmTaskEventInfo* r = CurrentRecord();
  if (r == nullptr || r->taskQueueIndex < 0) return;
  if (!r->btaskEhcNestQueue) {
    WmProcessedEventInfo& e = r->taskEventQueue[r->taskQueueIndex];
    ASSERT_TEXT(e.event.any.id == id && e.iUnreturned == 0 && e.bFinished == FALSE,
                "eventQueue[queueIndex].event.any.id == id && eventQueue[queueIndex].iUnreturned "
                "== 0 && eventQueue[queueIndex].bFinished == FALSE");
    e.bFinished = TRUE;
    // The outer event resumes: its further calls go to its copy.
    if (r->taskNestQueueIndex >= 0) r->btaskEhcNestQueue = TRUE;
    return;
  }
  if (!ASSERT_TEXT(r->taskNestQueueIndex >= 0, "nestQueueIndex >= 0")) return;
  const int level = r->taskNestQueueIndex;
  WmProcessedEventInfo& top = r->taskNestEventQueue[level];
  ASSERT_TEXT(top.event.any.id == id && top.iUnreturned == 0 && top.bFinished == FALSE,
              "nestEventQueue[nestQueueIndex].event.any.id == id && "
              "nestEventQueue[nestQueueIndex].iUnreturned == 0 && "
              "nestEventQueue[nestQueueIndex].bFinished == FALSE");
  top.bFinished = TRUE;
  const int eq = top.remoteIndex;
  if (eq >= 0 && eq < EM_PE_COUNT_MAX && r->taskEventQueue[eq].remoteIndex == level) {
    WmProcessedEventInfo& ring = r->taskEventQueue[eq];
    ASSERT_TEXT(ring.event.any.id == id, "eventQueue[eq].event.any.id == id");
    ring = top;
    ring.remoteIndex = -1;
  }
  --r->taskNestQueueIndex;
  ASSERT_TEXT(r->taskNestQueueIndex >= -1, "nestQueueIndex >= -1");
}

const EmPrinterSeam kPrinterSeam = {ReportEhfStart, ReportEhfEnd, ReportProcessEventEnd};

// One slot of the ring or the nest stack with its heading.
void PrintSlot(UINT32 code, const WmProcessedEventInfo& e, int slot) {
  SysDebugPrintf(code, "\n");
  SysDebugPrintf(code, "<< slot %d >>\n", slot);
  __WmPrintProcessedEvent(code, &e);
}

WmTaskEventInfo* OwnRecord() { return eventMgr.pTaskEventInfo[IndexOf(OsGetCurrentTask())]; }

}  // namespace

// ---- Registration ------------------------------------------------------------------------------
void WmRegisterTaskLogger(HTask hTask) {
  // A registration is the normal start of the main task, not a failure: it
  // is traced with the event printers' own lines, not as an exception.
  SysDebugPrintf(EM_CODE_EVENT, "WmRegisterTaskLogger %d\n", hTask);
  const int index = IndexOf(hTask);
  if (eventMgr.pTaskEventInfo[index] != nullptr) {
    SysDebugPrintf(EXC, "WmRegisterTaskLogger: Already task is registered for logging...\n");
    return;
  }
  WmTaskEventInfo* r = static_cast<WmTaskEventInfo*>(platform::malloc(sizeof(WmTaskEventInfo)));
  if (r == nullptr) {
    SysDebugPrintf(EXC, "WmRegisterTaskLogger: Memory Allocation failed...\n");
    return;
  }
  r->taskQueueIndex = -1;
  r->taskNestQueueIndex = -1;
  r->btaskEhcNestQueue = FALSE;
  eventMgr.pTaskEventInfo[index] = r;
}

void WmUnRegisterTaskLogger(HTask hTask) {
  SysDebugPrintf(EXC, "WmUnRegisterTaskLogger %d\n", hTask);
  const int index = IndexOf(hTask);
  if (eventMgr.pTaskEventInfo[index] == nullptr) {
    SysDebugPrintf(EXC, "WmUnRegisterTaskLogger: task is not registered for logging...\n");
    return;
  }
  platform::free(eventMgr.pTaskEventInfo[index]);
  eventMgr.pTaskEventInfo[index] = nullptr;
}

void WmRegisteredTaskInLogger() {
  for (int i = 0; i <= EM_PE_TASK_OTHERS; ++i) {
    if (eventMgr.pTaskEventInfo[i] == nullptr) continue;
    const char* name = i < EM_PE_TASK_OTHERS ? _OsGetTaskName(i) : "Others";
    SysDebugPrintf(EXC, "Registered Task Id %d [%s]\n", i, name != nullptr ? name : "");
  }
}

WmTaskEventInfo* _WmGetTaskEventInfo(int index) {
  if (index < 0 || index > EM_PE_TASK_OTHERS) return nullptr;
  return eventMgr.pTaskEventInfo[index];
}

// ---- Recording ---------------------------------------------------------------------------------
void _WmAddEventToProcessedQueue(const WmEvent* pEvent) {
  WmTaskEventInfo* r = CurrentRecord();
  if (r == nullptr || pEvent == nullptr) return;
  const int prev = r->taskQueueIndex;
  const int index = (prev + 1) % EM_PE_COUNT_MAX;
  r->taskQueueIndex = index;
  SysDebugPrintf(EM_CODE_EVENT,
                 "_WmAddEventToProcessedQueue: queue index=%d (event info continued)\n", index);
  if (_SysIsDebugEnabled(EM_CODE_EVENT)) _WmPrintEventInfo(EM_CODE_EVENT, pEvent);
  SysDebugPrintf(EM_CODE_EVENT, "\n");

  WmProcessedEventInfo& e = r->taskEventQueue[index];
  std::memset(&e, 0, sizeof e);
  e.event = *pEvent;
  e.bFinished = FALSE;
  e.ehcCount = 0;
  e.iUnreturned = 0;
  e.remoteIndex = -1;
  e.tick = SysGetTick();

  if (!r->btaskEhcNestQueue && prev >= 0 && !r->taskEventQueue[prev].bFinished) {
    WmProcessedEventInfo& outer = r->taskEventQueue[prev];
    ASSERT_TEXT(outer.iUnreturned >= 0,
                "prevQueueIndex < 0 || eventQueue[prevQueueIndex].iUnreturned >= 0");
    // The new event runs inside the previous one (a modal loop): the outer
    // record moves to the nest stack until the inner event ends.
    if (REQUIRE_TEXT(r->taskNestQueueIndex + 1 < EM_PE_NEST_COUNT_MAX,
                     "nestQueueIndex < EM_PE_NEST_COUNT_MAX")) {
      const int level = ++r->taskNestQueueIndex;
      r->taskNestEventQueue[level] = outer;
      r->taskNestEventQueue[level].remoteIndex = prev;
      outer.remoteIndex = level;
    }
  }
  r->btaskEhcNestQueue = FALSE;
}

void _WmAddAdditionToCurrentPE(int kind, ULONG value) {
  if (!ASSERT_TEXT(kind >= 0 && kind < WM_PE_ADDITION_MAX,
                   "type >= 0 && type < WM_PE_ADDITION_MAX"))
    return;
  WmTaskEventInfo* r = CurrentRecord();
  if (r == nullptr || r->taskQueueIndex < 0) return;
  r->taskEventQueue[r->taskQueueIndex].addition[kind] = value;
}

void _WmSetPEAddtionPrinter(int kind, WmPEAdditionPrinter printer) {
  if (!ASSERT_TEXT(kind >= 0 && kind < WM_PE_ADDITION_MAX,
                   "type >= 0 && type < WM_PE_ADDITION_MAX"))
    return;
  peAdditonPrinter[kind] = printer;
}

void __WmInstallEventPrinter() {
  for (WmEventPrinter& p : eventGroupPrinter) p = nullptr;
  for (WmPEAdditionPrinter& p : peAdditonPrinter) p = nullptr;
  _EmSetPrinterSeam(&kPrinterSeam);
}

// ---- Printing ----------------------------------------------------------------------------------
BOOL WmSetEventPrinter(int eventGroup, WmEventPrinter printer) {
  if (!REQUIRE_TEXT(0 <= eventGroup && eventGroup < EVGRP_MAX,
                    "((0 <= eventGroup) && (eventGroup < EVGRP_MAX))"))
    return FALSE;
  eventGroupPrinter[eventGroup] = printer;
  return TRUE;
}

void _WmSetKeyCodeNamer(WmKeyCodeNamer namer) { gKeyCodeNamer = namer; }

WmEventGroup _WmGetEventGroup(const WmEvent* pEvent) {
  if (pEvent == nullptr) return EVGRP_MAX;
  struct Range {
    UINT16 first, last;
    WmEventGroup group;
  };
  static constexpr Range kRanges[] = {{EVGRP_TAPI_BEGIN, EVGRP_TAPI_END, EVGRP_TAPI},
                                      {EVGRP_PROTO_BEGIN, EVGRP_PROTO_END, EVGRP_PROTO},
                                      {EVGRP_SIM_BEGIN, EVGRP_SIM_END, EVGRP_SIM},
                                      {EVGRP_H32X_BEGIN, EVGRP_H32X_END, EVGRP_H32X},
                                      {EVGRP_USER_BEGIN, EVGRP_USER_END, EVGRP_USER}};
  const UINT16 type = pEvent->any.type;
  for (const Range& r : kRanges)
    if (type >= r.first && type <= r.last) return r.group;
  return EVGRP_MAX;
}

void _WmPrintEventInfo(UINT32 code, const WmEvent* pEvent) {
  if (pEvent == nullptr) return;
  const WmEventGroup group = _WmGetEventGroup(pEvent);
  if (group != EVGRP_USER && group != EVGRP_MAX && eventGroupPrinter[group] != nullptr) {
    eventGroupPrinter[group](code, pEvent);
    return;
  }
  const UINT16 type = pEvent->any.type;
  const HEventHandler dest = pEvent->any.hDestEventHandler;
  SysDebugPrintf(code, "_WmPrintEventInfo: id %05d, type %s(0x%x), hDestEventHandler %s(%d)\n",
                 pEvent->any.id, __WmGetEventType(type), type, HandlerName(dest), dest);
  if (type == EV_ALARM) {
    const WmAlarmEvent& a = pEvent->alarm;
    SysDebugPrintf(code, "\t\t\t: hTimer %d, alarmCallback 0x%x\n", a.hTimer,
                   CodeAddr(reinterpret_cast<const void*>(a.alarmCallback)));
    SysDebugPrintf(code, "\t\t\t: did 0x%x, param %d, bPowerOff %d\n", (UINT32)a.did, (int)a.param,
                   a.bPowerOff);
  } else if (type >= EV_CREATE && type <= EV_RESPONSE) {
    const WmControlEvent& c = pEvent->control;
    SysDebugPrintf(code, "\t\t\t: hDestWindow %d, action 0x%x, hSrcEventHandler %s(%d)\n",
                   c.hDestWindow, c.action, HandlerName(c.hSrcEventHandler), c.hSrcEventHandler);
    SysDebugPrintf(code, "\t\t\t: param1 %d, param2 %d, pParam3 0x%x, retCode %d\n", (int)c.param1,
                   (int)c.param2, (UINT32)(uintptr_t)c.pParam3, c.retCode);
  } else if (type == EV_HIDE || type == EV_EXPOSE) {
    SysDebugPrintf(code, "\t\t\t: hDestWindow %d, hSrcWindow %d\n", pEvent->hide.hDestWindow,
                   pEvent->hide.hSrcWindow);
  } else if (type == EV_TIMER) {
    const WmTimerEvent& t = pEvent->timer;
    SysDebugPrintf(code, "\t\t\t: hTimer 0x%08X, timerCallback 0x%x, did 0x%x\n", (UINT32)t.hTimer,
                   CodeAddr(reinterpret_cast<const void*>(t.timerCallback)), (UINT32)t.did);
    SysDebugPrintf(code, "\t\t\t: param %d, cbType %d, startCounter %d\n", (int)t.param, t.cbType,
                   t.startCounter);
  } else if (type == EV_KEY_PRESSED || type == EV_KEY_RELEASED || type == EV_KEY_LONGPRESSED) {
    SysDebugPrintf(code, "\t\t\t: hDestWindow %d, keyCode %s\n", pEvent->key.hDestWindow,
                   KeyName(pEvent->key.keyCode));
  } else if (type == EV_NOTIFY) {
    const WmNotifyEvent& n = pEvent->notify;
    SysDebugPrintf(code, "\t\t\t: hDestWindow %d, hSrcWindow %d, nType 0x%x, bRecord %d\n",
                   n.hDestWindow, n.hSrcWindow, n.nType, n.bRecord);
    SysDebugPrintf(code, "\t\t\t: param1 %d, param2 %d, pParam3 0x%x\n", (int)n.param1,
                   (int)n.param2, (UINT32)(uintptr_t)n.pParam3);
  } else if (type == EV_SHOW) {
    const WmShowEvent& s = pEvent->show;
    SysDebugPrintf(code, "\t\t\t: hDestWindow %d, rectX %d, rectY %d, rectW %d, rectH %d\n",
                   s.hDestWindow, s.rectX, s.rectY, s.rectW, s.rectH);
  } else if (type == EV_FOCUS) {
    const WmFocusEvent& f = pEvent->focus;
    SysDebugPrintf(code, "\t\t\t: hDestWindow %d, hPairWindow %d, bFocus %d\n", f.hDestWindow,
                   f.hPairWindow, f.bFocus);
  } else if (type == EV_DRAW || type == EV_RESIZE) {
    SysDebugPrintf(code, "\t\t\t: hDestWindow %d\n", pEvent->draw.hDestWindow);
  } else {
    SysDebugPrintf(code, "\t\t\t: Unknown Event\n");
  }
}

void __WmPrintProcessedEvent(UINT32 code, const WmProcessedEventInfo* pInfo) {
  if (pInfo == nullptr) return;
  SysDebugPrintf(code, "__WmPrintProcessedEvent: tick %u, remoteIndex %d, bFinished %d\n",
                 pInfo->tick, pInfo->remoteIndex, pInfo->bFinished);
  _WmPrintEventInfo(code, &pInfo->event);
  for (int k = 0; k < WM_PE_ADDITION_MAX; ++k)
    if (peAdditonPrinter[k] != nullptr) peAdditonPrinter[k](code, pInfo->addition[k]);
  char calls[EM_PE_CALL_TEXT_SIZE];
  calls[0] = '\0';
  size_t used = 0;
  const int count = pInfo->ehcCount < EM_PE_EHC_COUNT_MAX ? pInfo->ehcCount : EM_PE_EHC_COUNT_MAX;
  for (int i = 0; i < count && used + 1 < sizeof calls; ++i) {
    const UINT32 addr = CodeAddr(pInfo->ehc[i]);
    char name[SYS_SYMBOL_NAME_SIZE];
    const char* sep = i > 0 ? ", " : "";
    int n;
    if (!pInfo->bEhcStart[i])
      n = std::snprintf(calls + used, sizeof calls - used, "%s(0x%08x)", sep, addr);
    else if (SymbolOf(pInfo->ehc[i], name))
      n = std::snprintf(calls + used, sizeof calls - used, "%s%s(0x%08x)", sep, name, addr);
    else
      n = std::snprintf(calls + used, sizeof calls - used, "%s0x%08x", sep, addr);
    if (n < 0) break;
    used += (size_t)n;
    if (used >= sizeof calls) used = sizeof calls - 1;
  }
  if (pInfo->iUnreturned > 0)
    SysDebugPrintf(code, "__WmPrintProcessedEvent: *** %d UNRETURNED CALLS *** (%s)\n",
                   pInfo->iUnreturned, calls);
  else
    SysDebugPrintf(code, "__WmPrintProcessedEvent: %d EH calls (%s)\n", pInfo->ehcCount / 2, calls);
}

void _WmPrintEventQueue(UINT32 code, int from, int to, BOOL bAscending) {
  if (from < -1 || from >= EM_PE_COUNT_MAX || to < -1 || to >= EM_PE_COUNT_MAX) {
    SysDebugPrintf(EXC, "_WmPrintEventQueue: Indexes are out of range. from %d, to %d\n", from, to);
    return;
  }
  const WmTaskEventInfo* r = OwnRecord();
  if (r == nullptr) return;
  if (from == -1) from = EM_PE_COUNT_MAX - 1;
  if (to == -1) to = EM_PE_COUNT_MAX - 1;
  for (int i = from;;) {
    PrintSlot(code, r->taskEventQueue[i], i);
    if (i == to) break;
    i = bAscending ? (i + 1) % EM_PE_COUNT_MAX : (i == 0 ? EM_PE_COUNT_MAX - 1 : i - 1);
  }
}

void _WmPrintNestEventQueue(UINT32 code, int from, int to) {
  if (from < -1 || from >= EM_PE_NEST_COUNT_MAX || to < -1 || to >= EM_PE_NEST_COUNT_MAX) {
    SysDebugPrintf(EXC, "_WmPrintNestEventQueue: Indexes are out of range. from %d, to %d\n", from,
                   to);
    return;
  }
  const WmTaskEventInfo* r = OwnRecord();
  if (r == nullptr) return;
  if (from == -1) from = EM_PE_NEST_COUNT_MAX - 1;
  if (to == -1) to = EM_PE_NEST_COUNT_MAX - 1;
  const int step = from <= to ? 1 : -1;
  for (int i = from;; i += step) {
    PrintSlot(code, r->taskNestEventQueue[i], i);
    if (i == to) break;
  }
}

void _WmPrintEventQueueIndex(UINT32 code) {
  const WmTaskEventInfo* r = OwnRecord();
  if (r == nullptr) return;
  SysDebugPrintf(code, "_WmPrintEventQueueIndex: queueIndex %d (queue size %d)\n",
                 r->taskQueueIndex, EM_PE_COUNT_MAX);
  SysDebugPrintf(code, "_WmPrintEventQueueIndex: bEhcNestQueue %d\n", r->btaskEhcNestQueue);
}

void _WmPrintNestEventQueueIndex(UINT32 code) {
  const WmTaskEventInfo* r = OwnRecord();
  if (r == nullptr) return;
  SysDebugPrintf(code, "_WmPrintNestEventQueueIndex: nestQueueIndex %d (nestQueue size %d)\n",
                 r->taskNestQueueIndex, EM_PE_NEST_COUNT_MAX);
  SysDebugPrintf(code, "_WmPrintNestEventQueueIndex: bEhcNestQueue %d\n", r->btaskEhcNestQueue);
}

void _WmPrintLastProcessedEvents(UINT32 code, int n) {
  if (!_SysIsDebugEnabled(code)) return;
  for (int index = 0; index <= EM_PE_TASK_OTHERS; ++index) {
    const WmTaskEventInfo* r = eventMgr.pTaskEventInfo[index];
    if (r == nullptr || r->taskQueueIndex < 0) continue;
    const char* name = index < EM_PE_TASK_OTHERS ? _OsGetTaskName(index) : nullptr;
    const BOOL bMain = name != nullptr && std::strcmp(name, "Orvel") == 0;
    int count = bMain ? n : EM_PE_COUNT_OTHER_TASK;
    if (count > EM_PE_COUNT_MAX) count = EM_PE_COUNT_MAX;
    if (count < 1) continue;
    const int last = r->taskQueueIndex;
    const int start = (last - count + EM_PE_COUNT_MAX + 1) % EM_PE_COUNT_MAX;
    SysDebugPrintf(
        code,
        "_WmPrintLastProcessedEvents: Printing processed events For Task: %s. The latest "
        "event is printed at last\n",
        index < EM_PE_TASK_OTHERS ? (name != nullptr ? name : "") : "Others");
    int i = 0;
    for (; i < count; ++i) {
      __WmKickWatchdog();
      const int slot = (start + i) % EM_PE_COUNT_MAX;
      SysDebugPrintf(code, "\n");
      SysDebugPrintf(code, "_WmPrintLastProcessedEvents: <<%dth event  (slot %d) >>\n",
                     i - count + 1, slot);
      __WmPrintProcessedEvent(code, &r->taskEventQueue[slot]);
      __WmKickWatchdog();
    }
    if ((start + i - 1) % EM_PE_COUNT_MAX != last) {
      _SysSaveAssertMsg("start=%d, i=%d, last=%d\n", start, i, last);
      ASSERT_TEXT(FALSE, "((start+i-1)%EM_PE_COUNT_MAX) == last");
    }
  }
}

void _WmPrintWaitEventQueue(UINT32 code, int n) {
  const HTask hMain = OsGetTaskByName("Orvel");
  OsMessage msg;
  UINT count = 0;
  if (hMain == INVALID_HOBJ || !OsPeekMessageByTask(hMain, &msg, &count)) count = 0;
  SysDebugPrintf(code, "_WmPrintEventQueue: %d number of event(s) is(are) in event queue\n",
                 (int)count);
  // Each waiting event in queue order (a plain peek names only the head).
  for (int i = 0; i < n && i < (int)count; ++i) {
    if (!OsPeekMessageExByTask(hMain, &msg, (UINT)i)) break;
    WmEvent e;
    static_assert(sizeof e == sizeof msg, "an event is one OS message");
    std::memcpy(&e, &msg, sizeof e);
    _WmPrintEventInfo(code, &e);
  }
}

void _WmPrintEventHandlerInfo(UINT32 code, HEventHandler h) {
  if (h < 0 || h >= EVENT_HANDLER_COUNT_MAX) {
    SysDebugPrintf(code, "_WmPrintEventHandlerInfo: Out of handle range %d\n", h);
    return;
  }
  const WmEventHandlerInfo& e = eventMgr.ehTable[h];
  SysDebugPrintf(code, "_WmPrintEventHandlerInfo: hEventHandler %d, bUsed %d, name %s, state %s\n",
                 h, e.bUsed, e.eventHandler.szName, __WmGetStateName(e.state));
}

void _WmPrintAllEventHandlerInfo(UINT32 code) {
  SysDebugPrintf(code, "_WmPrintAllEventHandlerInfo: Printing...\n");
  for (int h = 0; h < EVENT_HANDLER_COUNT_MAX; ++h)
    if (eventMgr.ehTable[h].bUsed) _WmPrintEventHandlerInfo(code, h);
}

void _WmPrintEHGroupInfo(UINT32 code, HEHGroup g) {
  if (g < 0 || g >= EHGROUP_COUNT_MAX) {
    SysDebugPrintf(code, "_WmPrintEHGroupInfo: Out of handle range %d\n", g);
    return;
  }
  const WmEHGroupEntry& e = eventMgr.ehGroupTable[g];
  SysDebugPrintf(code, "_WmPrintEHGroupInfo: name %s, main EH name %s\n", e.szName,
                 e.pMainEventHandler != nullptr ? e.pMainEventHandler->szName : "NULL");
}

void _WmPrintAllEHGroupInfo(UINT32 code) {
  SysDebugPrintf(code, "_WmPrintAllEHGroupInfo: Printing...\n");
  for (int g = 0; g < EHGROUP_COUNT_MAX; ++g)
    if (eventMgr.ehGroupTable[g].bUsed) _WmPrintEHGroupInfo(code, g);
}

int __WmPrintEventMap(const WmEventMapEntry* eventMap) {
  int rows = 0;
  if (eventMap == nullptr) return 0;
  for (const WmEventMapEntry* e = eventMap; e->handleEvent != nullptr; ++e, ++rows)
    SysDebugPrintf(EM_CODE_EH, "__WmPrintEventMap: %d: from = %d, to = %d, HE = %#x\n", rows,
                   e->fromEvent, e->toEvent,
                   CodeAddr(reinterpret_cast<const void*>(e->handleEvent)));
  return 8 * rows;
}

// ---- Names -------------------------------------------------------------------------------------
const char* __WmGetEventHandlerState(int state) {
  switch (state) {
    case EHS_DESTROYED:
      return "EHS_DESTROYED";
    case EHS_CREATED:
      return "EHS_CREATED";
    case EHS_STARTED:
      return "EHS_STARTED";
    case EHS_STOPPED:
      return "EHS_STOPPED";
    default:
      NEVER_GET_HERE();
      return nullptr;
  }
}

const char* __WmGetQueuePriority(int priority) {
  static const char* const kNames[EM_QUEUE_PRIO_COUNT_MAX] = {"EM_QUEUE_PRIO_H", "EM_QUEUE_PRIO_M",
                                                              "EM_QUEUE_PRIO_L"};
  if (priority < 0 || priority >= EM_QUEUE_PRIO_COUNT_MAX) return "Unknown";
  return kNames[priority];
}
