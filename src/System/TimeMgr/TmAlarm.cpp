// Alarms of the time manager: 190 slots at minute resolution of local time,
// the earliest one programmed into the port's one-shot alarm; delivery of
// every due alarm as an alarm event through the main event loop; the alarm
// broker that runs each callback in the module context of its creator; the
// history lines of creation, deletion, programming and delivery, and the
// writer that puts them into their files.
//
// Slot allocation and freeing run under the global critical section and a
// slot is filled completely before it counts as used, so that a delivery in
// another task never sees half a slot. Relies on the OS layer (critical
// section, caller-module stack), the event manager (current handler, event
// sending, handler states, processed-event history), the clock, the port
// table and the file manager.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "AnsiC.h"
#include "FileMgr.h"
#include "OsAL.h"
#include "TmInternal.h"

// The history files through the file manager: each entry opens its file
// anew (created when missing, appended to while it holds at most `limit`
// bytes, started over when larger) and closes it again. Nothing is written
// before the file manager reports itself initialised.
static void __TmWriteHistoryFile(const char* path, UINT32 limit, const char* text) {
  if (SysGetModuleStatus(MID_FILEMGR) != SYS_MODULE_STATUS_INITIALIZED) return;
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  HFile h;
  // A failed attribute query counts as a missing file, so the first entry creates it. The size is
  // compared before writing, so a file holding exactly `limit` bytes is still appended to and ends
  // up larger; the entry after that starts it over.
  if (!FmGetFileAttributes(path, &attr))
    h = FmCreateFile(path, FM_WRITE);
  else if (attr.fileSize <= limit)
    h = FmOpenFile(path, FM_APPEND);
  else
    h = FmOpenFile(path, FM_WRITE | FM_TRUNCATE);
  // An entry whose file cannot be opened is dropped without a report, so logging never holds up
  // alarm handling.
  if (h == INVALID_HOBJ) return;
  FmWriteFile(h, text, (UINT32)std::strlen(text));
  FmCloseFile(h);
}

static const TmPortOps kNoPort = {};
// Never null: without a port it points at a table whose entries are all null. Callers therefore
// test only the entry they need, not the table.
const TmPortOps* gpTmPort = &kNoPort;
static HAlarm gLastAllocated = -1;  // next-fit: the search starts after it
static BOOL gbFirstCreation = TRUE;
static TmHistoryWriter gHistoryWriter = __TmWriteHistoryFile;

// The table is referenced, not copied, so it must stay alive for as long as it is installed. Null
// goes back to the empty table.
void _TmSetPort(const TmPortOps* pPort) { gpTmPort = pPort ? pPort : &kNoPort; }
void _TmSetHistoryWriter(TmHistoryWriter writer) {
  gHistoryWriter = writer != nullptr ? writer : __TmWriteHistoryFile;
}

// Checks the range only, 0 to 189. A handle that passes may still belong to a free slot, so
// callers that need a live alarm also test bUsed.
BOOL __TmVerifyAlarm(HAlarm hAlarm) { return 0 <= hAlarm && hAlarm < TM_ALARM_CNT_MAX; }

// Points into the live table, whether or not the slot is used; null only for a handle out of
// range.
const TmAlarmObj* _TmGetAlarmSlot(HAlarm hAlarm) {
  return __TmVerifyAlarm(hAlarm) ? &timeMgr.tmAlarmTable[hAlarm] : nullptr;
}
// In minutes, unlike TmGetAlarmDueTime, which returns seconds. 0 stands for no alarm programmed.
ULONG _TmGetExpireTime() { return timeMgr.expireTime; }

// ---- History ------------------------------------------------------------------------
void _TmHistory(const char* path, UINT32 limit, const char* format, ...) {
  if (_SysGetDebugLevel() <= 0) return;
  char line[_TM_DEBUG_ALARM_BUF_SIZE];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(line, sizeof(line), format, ap);
  va_end(ap);
  // vsnprintf returns the length the whole text needs, so this catches a line that was cut short
  // as well as a formatting error.
  ASSERT(n >= 0 && n < _TM_DEBUG_ALARM_BUF_SIZE);
  if (gHistoryWriter != nullptr) gHistoryWriter(path, limit, line);
}

// `out` comes without a size; the callers here pass buffers of _TM_DEBUG_ALARM_BUF_SIZE bytes.
static void DateText(ULONG seconds, char* out) {
  TmDateTime dt;
  TmSecondsToDateTime(seconds, &dt);
  TmDateTimeToString(&dt, DfYMDWithSlashes, TfColon24h, out);
}

// ---- Programming ----------------------------------------------------------------------
static void __OemTmSetAlarm(HAlarm hAlarm, ULONG dueMinute, ULONG currentMinute) {
  // Recorded even when the port has no setAlarm, because TmCreateAlarmEx compares new alarms with
  // this value to decide whether to reprogram.
  timeMgr.expireTime = dueMinute;
  if (gpTmPort->setAlarm) gpTmPort->setAlarm(hAlarm, dueMinute);
  if (_SysGetDebugLevel() > 0) {
    TmDateTime due;
    char now[_TM_DEBUG_ALARM_BUF_SIZE];
    // The table counts in minutes and the calendar functions in seconds, hence the factor of 60
    // wherever a time is logged.
    TmSecondsToDateTime(dueMinute * 60, &due);
    DateText(currentMinute * 60, now);
    _TmHistory(TM_ALARM_HISTORY_FILE, _TM_DEBUG_ALARM_LOG_SIZE_MAX,
               "__OemTmSetAlarm: alarm %d set to dueTime %d/%d/%d %d:%d:%d (settime=%s)\n", hAlarm,
               due.year, due.month, due.day, due.hour, due.minute, due.second, now);
  }
}

// The used slot with the smallest due minute; the lowest index among equals.
static HAlarm __TmFindNextAlarm() {
  HAlarm best = -1;
  for (HAlarm h = 0; h < TM_ALARM_CNT_MAX; ++h) {
    const TmAlarmObj& a = timeMgr.tmAlarmTable[h];
    // `best < 0` has to come first: it keeps the table from being indexed with -1 before a
    // candidate is found.
    if (a.bUsed && (best < 0 || a.dueTime < timeMgr.tmAlarmTable[best].dueTime)) best = h;
  }
  return best;
}

static void __OemReconfigAlarmTime(ULONG currentMinute) {
  HAlarm next = __TmFindNextAlarm();
  // With no used slot the port is left alone and expireTime keeps its value.
  if (next >= 0) __OemTmSetAlarm(next, timeMgr.tmAlarmTable[next].dueTime, currentMinute);
}

// ---- Create ------------------------------------------------------------------------------
HAlarm TmCreateAlarmEx(ULONG dueTime, ULONG period, ULONG endTime, WmAlarmCallback callback,
                       ULONG param, const char* file, int line) {
  if (!REQUIRE((endTime >= dueTime))) return -1;
  if (!REQUIRE((callback != NULL))) return -1;

  ULONG now = TmGetLocalTime();
  ULONG curMin = now / 60;
  // The programmed minute has passed without a delivery resetting expireTime, so the value is
  // derived again from the table before the new alarm is compared with it.
  if (timeMgr.expireTime != 0 && timeMgr.expireTime < curMin) {
    TM_ALARM_DEBUG("TmCreateAlarm: Maybe, previous alarm is not expired. But we go on\n");
    HAlarm next = __TmFindNextAlarm();
    timeMgr.expireTime = next >= 0 ? timeMgr.tmAlarmTable[next].dueTime : 0;
  }
  ULONG dueMin = dueTime / 60, periodMin = period / 60, endMin = endTime / 60;
  // Compared in whole minutes: at 1500 s an end time of 1559 s also falls in minute 25 and is
  // refused, although 59 seconds remain.
  if (curMin >= endMin) {
    TM_ALARM_DEBUG("TmCreateAlarm: endTime is less than(or equal by miniute) current time\n");
    return -1;
  }
  // Moves a due time in the past forward by whole periods. Due minute 10 with period 5 at minute
  // 25 goes 15, 20, 25 and stops, since the current minute itself is allowed.
  while (dueMin < curMin) {
    if (periodMin == 0) {
      TM_ALARM_DEBUG(
          "TmCreateAlarm: period is 0 minute and current time(%d) is greater than due time(%d)\n",
          (int)curMin, (int)dueMin);
      return -1;
    }
    dueMin += periodMin;
    // Due minute 10 with period 20 at minute 25 and end 28 would jump to 30, so it is set to 28.
    // That still lies in the future, as endMin was found greater than curMin above.
    if (dueMin > endMin) {
      dueMin = endMin;
      break;
    }
  }

  HAlarm h = -1;
  OsCriticalSection cs;
  OsEnterCriticalSection(&cs);
  for (int i = 1; i <= TM_ALARM_CNT_MAX; ++i) {
    // Starting from -1 the first candidate is slot 0, and after slot 189 the search wraps to 0.
    // The last allocated slot is tried last, so a handle just freed is not normally handed out
    // again at once.
    HAlarm c = (HAlarm)((gLastAllocated + i) % TM_ALARM_CNT_MAX);
    if (!timeMgr.tmAlarmTable[c].bUsed) {
      h = c;
      break;
    }
  }
  if (h >= 0) {
    TmAlarmObj& a = timeMgr.tmAlarmTable[h];
    a.hOwnerEventHandler = WmGetCurrentEventHandler();
    a.tmAlarmCallback = callback;
    a.param = param;
    // Saved here because the callback later runs from the event loop; _TmProcessAlarmEvent pushes
    // this module before calling it.
    a.did = OsGetCurrentDLL();
    a.bExpired = FALSE;
    a.dueTime = dueMin;
    a.period = periodMin;
    a.endTime = endMin;
    a.uCreateTime = curMin;
    a.nCreateLine = (ULONG)line;
    std::memset(a.szCreateFile, 0, sizeof(a.szCreateFile));
    // Copies one byte less than the field holds; the zero fill before it supplies the terminator
    // for a long path.
    if (file != nullptr) std::strncpy(a.szCreateFile, file, TM_DEBUG_SOURCE_FILE_LEN_MAX - 1);
    a.bUsed = TRUE;  // last: the slot counts as used only once it is complete
    gLastAllocated = h;
  }
  OsLeaveCriticalSection(&cs);
  if (h < 0) {
    TM_ALARM_DEBUG("TmCreateAlarm: Maximum count of alarm is already used\n");
    return -1;
  }

  // An alarm for the minute already programmed needs no call to the port, because one expiry
  // delivers every alarm due by then.
  if (timeMgr.expireTime == 0 || timeMgr.expireTime > dueMin)
    __OemTmSetAlarm(h, dueMin, curMin);
  else
    TM_ALARM_DEBUG("TmCreateAlarm: alarm %d is in ready-list for set\n", h);

  if (_SysGetDebugLevel() > 0) {
    if (gbFirstCreation)
      _TmHistory(TM_ALARM_HISTORY_FILE, _TM_DEBUG_ALARM_LOG_SIZE_MAX,
                 "\nTmCreateAlarmEx : First alarm creation after rebooting\n");
    char due[_TM_DEBUG_ALARM_BUF_SIZE], created[_TM_DEBUG_ALARM_BUF_SIZE];
    DateText(dueMin * 60, due);
    DateText(curMin * 60, created);
    const TmAlarmObj& a = timeMgr.tmAlarmTable[h];
    _TmHistory(TM_ALARM_HISTORY_FILE, _TM_DEBUG_ALARM_LOG_SIZE_MAX,
               "TmCreateAlarmEx:new Alarm(%d) created successfully! dueTime(%s,%d min), "
               "period(%d)min, endTime(%d)min\n",
               h, due, (int)dueMin, (int)periodMin, (int)endMin);
    const char* owner = WmGetEventHandlerName(a.hOwnerEventHandler);
    _TmHistory(TM_ALARM_HISTORY_FILE, _TM_DEBUG_ALARM_LOG_SIZE_MAX,
               "\teventHandler(\"%s\",%d), callback(\"%s\",0x%08x), param(%d)\n",
               owner ? owner : "", a.hOwnerEventHandler, "", (unsigned)(uintptr_t)a.tmAlarmCallback,
               (int)param);
    _TmHistory(TM_ALARM_HISTORY_FILE, _TM_DEBUG_ALARM_LOG_SIZE_MAX,
               "\talarm creationTime(%s, %d min), created at \"%s\":%d\n", created, (int)curMin,
               a.szCreateFile, line);
  }
  // Cleared at debug level 0 too, so raising the level later does not log a false first creation.
  gbFirstCreation = FALSE;
  return h;
}

ULONG TmGetAlarmDueTime(HAlarm hAlarm) {
  if (!__TmVerifyAlarm(hAlarm)) {
    _SysSaveAssertMsg("hAlarm=%d\n", hAlarm);
    REQUIRE(__TmVerifyAlarm(hAlarm));
    return 0;
  }
  // Seconds are lost at creation: a due time of 1559 s is kept as minute 25 and comes back as
  // 1500. A periodic alarm reports its next due time.
  return timeMgr.tmAlarmTable[hAlarm].dueTime * 60;
}

// ---- Delivery ------------------------------------------------------------------------------
static void FreeSlot(HAlarm h) {
  // The critical section keeps a concurrent allocation from taking the slot while its fields are
  // still being cleared.
  OsCriticalSection cs;
  OsEnterCriticalSection(&cs);
  TmAlarmObj& a = timeMgr.tmAlarmTable[h];
  a.bUsed = FALSE;
  a.param = 0;
  a.tmAlarmCallback = nullptr;
  OsLeaveCriticalSection(&cs);
}

static int CountDue(ULONG curMin) {
  int n = 0;
  for (const TmAlarmObj& a : timeMgr.tmAlarmTable)
    if (a.bUsed && a.dueTime <= curMin) ++n;
  return n;
}

static HEventHandler FirstLiveHandler() {
  // Handle 0 is not considered; the search begins at 1.
  for (HEventHandler h = 1; h < EVENT_HANDLER_COUNT_MAX; ++h)
    if (WmIsEventHandlerValid(h) && WmGetEventHandlerState(h) != EHS_DESTROYED) return h;
  return INVALID_HOBJ;
}

static BOOL __TmProcessAlarm(HAlarm h, BOOL bPowerOff, ULONG alarmCount, ULONG currentSeconds) {
  if (!REQUIRE((alarmCount <= TM_ALARM_CNT_MAX))) return FALSE;
  TmAlarmObj& a = timeMgr.tmAlarmTable[h];
  ULONG curMin = currentSeconds / 60;
  if (!a.bUsed || curMin < a.dueTime) return FALSE;
  // The programmed alarm is spent. Callers that want the port armed again run
  // __OemReconfigAlarmTime after the delivery.
  timeMgr.expireTime = 0;
  a.bExpired = TRUE;
  // A periodic alarm repeats from the minute it was delivered in, never past
  // its last allowed due minute.
  ULONG nextDue = curMin + a.period;
  // Delivered at minute 25 with period 20 and end 40, the next due minute is 40 rather than 45.
  // The last interval may thus be shorter than the period, and the delivery at 40 frees the slot.
  if (nextDue > a.endTime) nextDue = a.endTime;
  if (a.tmAlarmCallback == nullptr)
    TM_ALARM_DEBUG("__OemProcessExpiredAlarm: alarm callback is NULL\n");

  // Any live handler will do as the addressee, not necessarily the owner: the broker makes the
  // call from the event's own fields.
  HEventHandler dest = FirstLiveHandler();
  // A filtered alarm is not retried: the code below still frees its slot or moves it to the next
  // due minute.
  if (dest == INVALID_HOBJ) {
    TM_ALARM_DEBUG("__OemProcessExpiredAlarm: Event handler is not ready, alarm %d is filtered\n",
                   h);
  } else {
    WmEvent ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.alarm.type = EV_ALARM;
    ev.alarm.id = 0;
    ev.alarm.hDestEventHandler = dest;
    ev.alarm.hTimer = h;
    // Callback, module and parameter travel in the event, so the slot can be freed or reused
    // before the broker runs.
    ev.alarm.alarmCallback = a.tmAlarmCallback;
    ev.alarm.did = a.did;
    ev.alarm.param = a.param;
    ev.alarm.bPowerOff = bPowerOff;
    ev.alarm.alarmCount = alarmCount;
    WmSendEvent(&ev);
  }
  // Comes after the event is filled, since FreeSlot clears the callback and the parameter.
  if (a.period == 0 || curMin >= a.endTime)
    FreeSlot(h);
  else
    a.dueTime = nextDue;
  return TRUE;
}

// Delivers every alarm due at `currentSeconds` in slot order; the first gets
// alarmCount = count - 1, each later one one less. Returns the count.
static int DeliverDue(BOOL bPowerOff, ULONG currentSeconds) {
  ULONG curMin = currentSeconds / 60;
  int count = CountDue(curMin);
  // Also keeps the unsigned `count - 1` below from wrapping.
  if (count == 0) return 0;
  ULONG left = (ULONG)(count - 1);
  for (HAlarm h = 0; h < TM_ALARM_CNT_MAX; ++h) {
    const TmAlarmObj& a = timeMgr.tmAlarmTable[h];
    // Must stay the same test as in CountDue, or the countdown in `left` would not match the
    // alarms delivered. Three due alarms get 2, 1 and 0, so a callback seeing 0 knows it is the
    // last.
    if (!a.bUsed || a.dueTime > curMin) continue;
    __TmProcessAlarm(h, bPowerOff, left, currentSeconds);
    if (left == 0) break;
    --left;
  }
  return count;
}

// ---- Delete -----------------------------------------------------------------------------------
BOOL TmDeleteAlarmEx(HAlarm hAlarm, BOOL bMode, const char* file, int line) {
  HAlarm hDeletedAlarm = hAlarm;
  if (!REQUIRE(__TmVerifyAlarm(hDeletedAlarm))) return FALSE;
  TmAlarmObj& a = timeMgr.tmAlarmTable[hAlarm];
  // TmDeleteAlarmExAutoPower relies on FALSE here to leave its own table untouched.
  if (!a.bUsed) {
    TM_ALARM_DEBUG("TmDeleteAlarm: alarm %d is already deleted\n", hAlarm);
    return FALSE;
  }
  // Read once, so that the log line, the delivery and the reprogramming agree on the time.
  ULONG now = TmGetLocalTime();
  if (_SysGetDebugLevel() > 0) {
    char text[_TM_DEBUG_ALARM_BUF_SIZE];
    DateText(now, text);
    _TmHistory(TM_ALARM_HISTORY_FILE, _TM_DEBUG_ALARM_LOG_SIZE_MAX,
               "TmDeleteAlarmEx:Alarm(%d) deleted successfully!  DeleteTime(%s, %d min), Deleted "
               "at \"%s\":%d\n",
               hAlarm, text, (int)(now / 60), file ? file : "", line);
  }
  // Read before the slot is freed, because a new alarm may take it over afterwards.
  ULONG due = a.dueTime;
  FreeSlot(hAlarm);
  HAlarm next = __TmFindNextAlarm();
  timeMgr.expireTime = next >= 0 ? timeMgr.tmAlarmTable[next].dueTime : 0;
  // Another alarm falls due in the same minute, so the port only swaps the handle and keeps its
  // time. bMode has no effect on this path.
  if (next >= 0 && timeMgr.tmAlarmTable[next].dueTime == due) {
    if (gpTmPort->changeAlarm) gpTmPort->changeAlarm(hAlarm, next);
    return TRUE;
  }
  if (gpTmPort->clearAlarm) gpTmPort->clearAlarm(hAlarm);
  // Runs before the reprogramming, since a delivery can free or move the alarm that would have
  // been chosen.
  if (bMode) DeliverDue(FALSE, now);
  __OemReconfigAlarmTime(now / 60);
  return TRUE;
}

// ---- Port expiry and polls ----------------------------------------------------------------------
void _TmAlarmProcessAlarm(HAlarm hAlarm, BOOL bPowerOff, ULONG currentTime) {
  (void)bPowerOff;  // the port's power-on flag does not reach the events
  if (!REQUIRE(__TmVerifyAlarm(hAlarm))) return;
  // The port may report an alarm that was deleted after it had been programmed; such a report is
  // ignored.
  if (!timeMgr.tmAlarmTable[hAlarm].bUsed) {
    TM_ALARM_DEBUG("_TmAlarmPacketReceiveCallback: alarm %d is already deleted\n", hAlarm);
    return;
  }
  // 0 asks for the current local time, as _TmAlarmPacketReceiveCallback does.
  if (currentTime == 0) currentTime = TmGetLocalTime();
  // The entry goes first so that _TmApaReconfig picks the earliest of the remaining ones. Entries
  // with the same due time are dropped along with it.
  _TmApaDropAlarm(hAlarm);
  _TmApaReconfig();
  if (CountDue(currentTime / 60) == 0) {
    TM_ALARM_DEBUG("_TmAlarmPacketReceiveCallback: due time of alarm %d is not reached yet\n",
                   hAlarm);
    return;
  }
  // Delivers whatever is due, not just hAlarm, since the port holds a single alarm for all slots.
  DeliverDue(FALSE, currentTime);
  __OemReconfigAlarmTime(currentTime / 60);
}

void _TmAlarmPacketReceiveCallback(const void* pPacket) {
  if (!REQUIRE(pPacket != NULL)) return;
  INT32 h;
  // The packet begins with the handle as an INT32; memcpy reads it without needing an aligned
  // pointer. The range is checked in _TmAlarmProcessAlarm.
  std::memcpy(&h, pPacket, sizeof(h));
  _TmAlarmProcessAlarm(h, FALSE, 0);
}

BOOL TmProcessAlarm(ULONG seconds) {
  return gpTmPort->processAlarm ? gpTmPort->processAlarm(seconds) : FALSE;
}

void TmProcessPowerOffAlarm() {
  ULONG now = TmGetLocalTime();
  if (CountDue(now / 60) == 0) {
    TM_ALARM_DEBUG("TmProcessPowerOffAlarm: due time is not reached yet\n");
    return;
  }
  // The only delivery here that sets bPowerOff in the events; the callbacks receive it as an
  // argument.
  DeliverDue(TRUE, now);
}

// ---- Broker
// -----------------------------------------------------------------------------------------
BOOL _TmProcessAlarmEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  // Only the alarm event is this broker's: every other event, including the
  // rest of the system range, passes on unfiltered and its fields are never
  // read as an alarm's callback.
  if (pEvent == nullptr || pEvent->any.type != EV_ALARM) return TRUE;
  WmAlarmEvent* pAlarmEvent = &pEvent->alarm;
  if (pAlarmEvent->alarmCallback != nullptr && pAlarmEvent->did != INVALID_DID) {
    const void* fn = reinterpret_cast<const void*>(pAlarmEvent->alarmCallback);
    // Push and pop must enclose the callback, so that calls it makes are attributed to the alarm's
    // creator and not to the event loop.
    _OsPushCallerDID(pAlarmEvent->did);
    __WmReportEhfStart(pEvent, fn);
    pAlarmEvent->alarmCallback(pAlarmEvent->hTimer, pAlarmEvent->param, pAlarmEvent->bPowerOff,
                               pAlarmEvent->alarmCount);
    __WmReportEhfEnd(pEvent->any.id, fn);
    // A different value means the callback left the module stack unbalanced. The pop itself sits
    // in the argument, so CHECK has to evaluate it in every build.
    CHECK(_OsPopCallerDID() == pAlarmEvent->did);
    if (_SysGetDebugLevel() > 0) {
      char now[_TM_DEBUG_ALARM_BUF_SIZE];
      DateText(TmGetLocalTime(), now);
      const char* name = WmGetEventHandlerName(pAlarmEvent->hDestEventHandler);
      _TmHistory(TM_ALARM_HISTORY_FILE, _TM_DEBUG_ALARM_LOG_SIZE_MAX,
                 "_TmProcessAlarmEvent:Alarm(%d) processed!eventHandler(\"%s\",%d), "
                 "callback(\"%s\",0x%08x), param(%d)\n",
                 pAlarmEvent->hTimer, name ? name : "", pAlarmEvent->hDestEventHandler, "",
                 (unsigned)(uintptr_t)pAlarmEvent->alarmCallback, (int)pAlarmEvent->param);
      _TmHistory(TM_ALARM_HISTORY_FILE, _TM_DEBUG_ALARM_LOG_SIZE_MAX,
                 "\talarm processed(local)Time(%s)\n", now);
    }
  } else {
    TM_ALARM_DEBUG("_TmProcessAlarmEvent: NULL callback or wrong did %x entered for alarm\n",
                   (unsigned)pAlarmEvent->did);
    if (_SysGetDebugLevel() > 0) {
      char now[_TM_DEBUG_ALARM_BUF_SIZE];
      DateText(TmGetLocalTime(), now);
      _TmHistory(TM_ALARM_HISTORY_FILE, _TM_DEBUG_ALARM_LOG_SIZE_MAX,
                 "_TmProcessAlarmEvent : alarm Skipped at (local)(%s) due to NULL callback(0x%x) "
                 "or Invalid did(0x%x)\n",
                 now, (unsigned)(uintptr_t)pAlarmEvent->alarmCallback, (unsigned)pAlarmEvent->did);
    }
  }
  *pbFiltered = TRUE;
  *pbResult = TRUE;
  // The return value is TRUE on every path; pbFiltered is what tells the caller that the event was
  // consumed. An alarm skipped for a null callback or an invalid module is consumed too, while
  // other events leave both outputs unwritten.
  return TRUE;
}

void _TmPrintAllAlarmInfo(UINT32 code) {
  for (HAlarm h = 0; h < TM_ALARM_CNT_MAX; ++h) {
    const TmAlarmObj& a = timeMgr.tmAlarmTable[h];
    if (!a.bUsed) continue;
    // Times are printed as stored, in minutes of local time.
    SysDebugPrintf(code,
                   "Alarm Info : hAlarm(%d), dueTime(%u), period(%u), endTime(%u), ownerEH(%d), "
                   "callback(0x%08x), param(%d), created at(\"%s\":%d), creationTime(%u)\n",
                   h, (unsigned)a.dueTime, (unsigned)a.period, (unsigned)a.endTime,
                   a.hOwnerEventHandler, (unsigned)(uintptr_t)a.tmAlarmCallback, (int)a.param,
                   a.szCreateFile, (int)a.nCreateLine, (unsigned)a.uCreateTime);
  }
}
