// The boot manager component: the object bootMgr with its function table,
// the dispatch entry (mutex "BootMgr", event handler "BootMgr" as main
// handler of the system group, class registration), the handler's event map
// (create, destroy, start, notify), the start of the first application and
// of the one-second tick, and the notifications it handles.
//
// Relies on the event manager (handlers, groups, timers, filters, sending),
// the OS layer, the DLL manager (the first application) and the seams of
// BootMgr.h. Installs its answers into the event manager's boot seam.
#include <cstring>

#include "BmInternal.h"
#include "DllMgr.h"
#include "EmSeams.h"

// Ties the boot manager to the system's lifecycle. BmDispatch builds the mutex, the event handler,
// the function table and the seams on DLL_CREATE, and starts the handler on DLL_START; from then
// on the event map routes events to the Boot functions. BootStart launches the first application,
// then creates the timer that drives the power-save tick, and NotifyAwake revives that tick after
// a sleep. The one static object bootMgr carries the state that these functions share with the
// power-save logic.
TBootMgr bootMgr = {
    nullptr,          0, 0, {}, HOBJ_NOT_CREATED, INVALID_HOBJ, INVALID_HOBJ, TRUE, FALSE,
    BM_COMMAND_LCD_ON};

namespace {
EBootMgr s_vtbl;

BOOL BootCreate(WmState*, WmEvent*) { return TRUE; }
BOOL BootDestroy(WmState*, WmEvent*);
BOOL BootStart(WmState*, WmEvent*);
BOOL BootNotify(WmState*, WmEvent*);

// The map is handed over without its length, so the entry of zeros has to stay last.
WmEventMapEntry s_bootEventMap[] = {{EV_CREATE, EV_CREATE, BootCreate},
                                    {EV_DESTROY, EV_DESTROY, BootDestroy},
                                    {EV_START, EV_START, BootStart},
                                    {EV_NOTIFY, EV_NOTIFY, BootNotify},
                                    {0, 0, nullptr}};
WmEventHandler s_bootEventHandler;

HEventHandler GetBootHandler() { return bootMgr.hBootEventHandler; }
// Passes the caller's file and line on unchanged, so the time-out trace names the place that asked
// and not this forwarder.
void SeamSetTimeout(int iCPU, int seconds, const char* file, int line) {
  BmSetPowerSaveTimeoutEx(iCPU, seconds, file, line);
}
BOOL SeamIsAwake(int iCPU) { return BmIsAwake(iCPU); }
void SeamSetAwake(int iCPU) { BmSetAwake(iCPU, TRUE); }
const EmBootSeam s_emSeam = {GetBootHandler, SeamSetTimeout, SeamIsAwake, SeamSetAwake};

void SetVoidPowerSaveState(int iCPU, BmPowerSaveState s) { BmSetPowerSaveState(iCPU, s); }

void FillTable() {
  s_vtbl.AddRef = __BmAddRef;
  s_vtbl.Release = __BmRelease;
  s_vtbl.Dispatch = BmDispatch;
  s_vtbl.Boot = BmBoot;
  s_vtbl.Shutdown = BmShutdown;
  s_vtbl.Reset = BmReset;
  s_vtbl.SetPowerSaveMode = BmSetPowerSaveModeEx;
  s_vtbl.SetPowerSaveTimeout = BmSetPowerSaveTimeoutEx;
  s_vtbl.SetPowerSaveState = SetVoidPowerSaveState;
  s_vtbl.IsAlwaysOff = nullptr;
  s_vtbl.GetPowerSaveState = BmGetPowerSaveState;
  s_vtbl.RestartPowerSaveTimer = BmRestartPowerSaveTimer;
  s_vtbl.IsAwake = BmIsAwake;
  s_vtbl.SetAwake = BmSetAwake;
  s_vtbl.SetSilentBoot = BmSetSilentBoot;
  s_vtbl.GetSilentBoot = BmGetSilentBoot;
  bootMgr.pVtblEBootMgr = &s_vtbl;
}

// The callback arms the timer again itself while the phone is awake. This start is therefore
// needed only at boot and after a wake, when no tick is pending.
void StartTick() {
  CHECK_TEXT(
      WmStartTimer(bootMgr.hBootTimer, BM_POWER_WATCHDOG_TICK_PERIOD, __BmWatchdogTimerCallback, 0),
      "WmStartTimer(pSelf->hBootTimer, BM_POWER_WATCHDOG_TICK_PERIOD, "
      "__BmWatchdogTimerCallback, 0)");
}

BOOL BootStart(WmState*, WmEvent*) {
  BOOL bAlarmStart = BmGetBootMode() && !BmGetLowPowerMode();
  DID did = bAlarmStart ? DID_ORGANIZER : DID_PHONE_SHELL;

  // Factory mode returns before the timer is created and the filter registered, so no tick dims
  // the display. The period asked for is 86400 seconds, one day.
  if (BmGetFactoryProductionMode()) {
    ASSERT_TEXT(DllExecute(DID_AGENT, TRUE), "DllExecute(DID_AGENT)");
    _BmClearScreens(0x07E0);
    BmSetPowerSaveTimeoutEx(BM_CPU_APP, 86400, __FILE__, __LINE__);
    _BmSendBootComplete();
    return TRUE;
  }

  // Holds are cleared before the first application runs; clearing them later would wipe out the
  // holds it takes while starting. dimStep starts at the brightness setting, and the tick takes a
  // step above 2 as "not dimmed yet".
  for (int cpu = 0; cpu < BM_CPU_MAX; ++cpu) {
    BmPowerSaveInfo& p = bootMgr.powerSaveInfo[cpu];
    BmCritical cs;
    p.bSleepMode = FALSE;
    p.psState = BM_POWER_SAVE_NORMAL;
    std::memset(p.signalBit, 0, sizeof(p.signalBit));
    for (int m = 0; m < BM_PSM_MAX; ++m) {
      p.pstrLine[m] = nullptr;
      p.iLineNum[m] = 0;
    }
    p.dimStep = _BmNvBrightness();
  }

  // A failed alarm start gives up with FALSE, before the timer and the filter exist. A failed
  // phone shell goes through the CHECK_TEXT report instead.
  if (!DllExecute(did, TRUE)) {
    if (bAlarmStart) {
      SysDebugPrintf(BM_CODE,
                     "BootStart: ORG Auto Power Alarm DllExecute is failed....(did=%#x(%s)) \n",
                     (unsigned)did, "Organizer");
      return FALSE;
    }
    CHECK_TEXT(FALSE, "DllExecute(did)");
  }
  if (bAlarmStart)
    DllCallDispatch(did, ORGANIZER_DISPATCH_POWER_ALARM, 0, 0, nullptr);
  else
    DllCallDispatch(did, DLL_START, 0, 0, nullptr);

  bootMgr.hBootTimer = WmCreateTimer("BmWatchdogTimer");
  ASSERT_TEXT(bootMgr.hBootTimer != INVALID_HOBJ, "pSelf->hBootTimer != INVALID_HOBJ");

  int seconds = _BmNvSleep();
  // The floor applies to the request only: BmSetPowerSaveTimeoutEx may still shorten it, for
  // example to 3 seconds while the flip is closed.
  if (seconds < BM_FIRST_PERIOD_MIN) seconds = BM_FIRST_PERIOD_MIN;
  // The period is set before the tick starts. With tickTimeout still 0 the first tick would take
  // the bright period as over and begin to dim.
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, seconds, __FILE__, __LINE__);
  StartTick();
  // Registered after the tick is running, because the filter takes an inactive timer for a stalled
  // one and sends an awake notice.
  WmRegisterEventFilterBroker("BmFilterEvent", _BmFilterEvent);
  if (_BmSlideIsUp()) _BmSlideUpInd();
  return TRUE;
}

BOOL BootDestroy(WmState*, WmEvent*) {
  SysDebugPrintf(BM_CODE, "BootDestroy: hBootTimer = %d\n", bootMgr.hBootTimer);
  // The handle is cleared along with the timer, since RestartTick and the input filter read
  // INVALID_HOBJ as "no timer".
  if (bootMgr.hBootTimer != INVALID_HOBJ) {
    WmDeleteTimer(bootMgr.hBootTimer);
    bootMgr.hBootTimer = INVALID_HOBJ;
  }
  _BmTerminate();
  return TRUE;
}

// Passes the wake on to the media handler if that is alive, then makes sure the tick runs. The
// tick does not arm itself again during sleep, so without this restart the display would never dim
// after a wake.
void NotifyAwake(WmEvent* pEvent) {
  HEventHandler av = WmGetEventHandlerByName("AvMedia");
  if (av != INVALID_HOBJ && WmGetEventHandlerState(av) != EHS_DESTROYED) {
    // Works on a copy, so the event being handled keeps its own destination.
    WmEvent ev = *pEvent;
    ev.notify.hDestEventHandler = av;
    WmSendEvent(&ev);
  }
  // The handle alone does not settle it: it can still hold a value after the named timer is gone,
  // so the name is looked up as well.
  if (bootMgr.hBootTimer == INVALID_HOBJ || WmGetTimerByName("BmWatchdogTimer") == INVALID_HOBJ) {
    bootMgr.hBootTimer = WmCreateTimer("BmWatchdogTimer");
    ASSERT_TEXT(bootMgr.hBootTimer != INVALID_HOBJ, "pSelf->hBootTimer != INVALID_HOBJ");
  }
  StartTick();
}

BOOL BootNotify(WmState*, WmEvent* pEvent) {
  switch (pEvent->notify.nType) {
    case EM_NOTIFY_AWAKE:
      NotifyAwake(pEvent);
      break;
    case EM_NOTIFY_GO_ASLEEP: {
      BmPowerSaveInfo& p = bootMgr.powerSaveInfo[BM_CPU_APP];
      // A call screen that went dark continues as a call in progress, so after the next wake the
      // tick applies the in-progress rules.
      if (p.psState == BM_POWER_SAVE_CALL_ALERT || p.psState == BM_POWER_SAVE_CALL_CONNECT)
        p.psState = BM_POWER_SAVE_CALL_PROGRESS;
      break;
    }
    // Only reports the holds that are still set; it releases none.
    case EM_NOTIFY_VERIFY_POWER_SAVE: {
      const BmPowerSaveInfo& p = bootMgr.powerSaveInfo[BM_CPU_APP];
      for (int m = 0; m < BM_PSM_MAX; ++m)
        if (p.signalBit[m])
          SysDebugPrintf(BM_CODE, "BmVerifyPowerSaveMode: %s is on, Plz check it\n",
                         _BmGetPsmName(m));
      break;
    }
    case EM_NOTIFY_SHUTDOWN:
      _BmStartShutdown(pEvent->notify.param1);
      break;
    default:
      break;
  }
  return TRUE;
}
}  // namespace

// Returns the new count. The object is static, so a count of 0 frees nothing.
UINT32 __BmAddRef() { return ++bootMgr.refCount; }
UINT32 __BmRelease() { return --bootMgr.refCount; }

// Only action is used. The steps of DLL_CREATE are ordered so that the handles, the table and the
// seams are in place before SysRegisterClass publishes bootMgr.
BOOL BmDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)param1;
  (void)param2;
  (void)pParam3;
  switch (action) {
    case DLL_CREATE: {
      HMutex m = OsCreateMutexEx("BootMgr", MID_BOOTMGR);
      if (m != INVALID_HOBJ) {
        bootMgr.hMutex = m;
        SysDebugPrintf(BM_CODE, "BmDispatch: BootMgr created mutex(%d)\n", m);
      } else {
        // Without its mutex the manager still runs: every guard then passes.
        bootMgr.hMutex = HOBJ_NOT_CREATED;
        SysDebugPrintf(BM_CODE, "BmDispatch: Mutex for BootMgr is not enabled\n");
      }
      std::memset(&s_bootEventHandler, 0, sizeof(s_bootEventHandler));
      // Copies one byte less than the field holds; the memset before it supplies the terminator.
      std::strncpy(s_bootEventHandler.szName, "BootMgr", sizeof(s_bootEventHandler.szName) - 1);
      s_bootEventHandler.pState = nullptr;
      s_bootEventHandler.eventMap = s_bootEventMap;
      bootMgr.hBootEventHandler = __WmCreateEventHandler(
          "BootMgr", nullptr, s_bootEventMap, _WmGetSysEHGroup(), EM_EH_CREATE, 1, FALSE, nullptr);
      ASSERT_TEXT(bootMgr.hBootEventHandler != INVALID_HOBJ,
                  "pSelf->hBootEventHandler != INVALID_HOBJ");
      WmSetMainEventHandlerObject(_WmGetSysEHGroup(), &s_bootEventHandler);
      bootMgr.hBootTimer = INVALID_HOBJ;
      bootMgr.bBmLcdOn = TRUE;
      bootMgr.wakeupStatus = BM_COMMAND_LCD_ON;
      FillTable();
      _EmSetBootSeam(&s_emSeam);
      _OsSetNormalReset(BmReset);
      return SysRegisterClass(nullptr, CID_BOOTMGR, &bootMgr);
    }
    case DLL_START:
      return WmStartEventHandler(bootMgr.hBootEventHandler);
    case DLL_DELETE:
      if (bootMgr.hMutex >= 0) OsDeleteMutex(bootMgr.hMutex);
      bootMgr.hMutex = HOBJ_NOT_CREATED;
      // Withdraws the reset hook installed on create, so the OS layer no longer calls into a
      // deleted component.
      _OsSetNormalReset(nullptr);
      return SysUnregisterClass(nullptr, CID_BOOTMGR);
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}
