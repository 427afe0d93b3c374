// Power-save logic of the boot manager: the holds of each processor
// (BmSetPowerSaveModeEx), full-brightness periods, the dim deadline, call
// states, the one-second tick that dims and puts the display to sleep,
// sleeping and waking, and the input filter that drops input while the
// phone powers off and restores a stalled tick.
//
// Times are SysGetTick milliseconds compared by subtraction, so the 2^32
// wrap of the tick does not disturb a deadline. Relies on the event manager
// (timers, sending, filters), the OS layer and the seams of BootMgr.h.
#include <cstring>

#include "BmInternal.h"

namespace {

// Decides when the display is bright, dimmed or asleep. Callers set holds, bright periods and call
// states, which only move flags and deadlines in bootMgr.powerSaveInfo; the one-second tick reads
// them and does the dimming and sleeping. A sleep stops the tick, and the awake notice sent by
// OemBmSetAwakeInd starts it again through the boot handler. The input filter watches the tick
// while the phone is awake and sends the same notice when it has stalled. Most entry points take
// the recursive BmLock, so they may call one another while holding it.
#define BM_PSM_NAME_(name) #name,
// Built from the same list macro as the modes, so the index of a name is its position in that
// list.
constexpr const char* kPsmNames[BM_PSM_MAX] = {BM_PSM_LIST(BM_PSM_NAME_)};
#undef BM_PSM_NAME_

// Holds that also forbid dimming.
constexpr int kNonDimModes[] = {1, 6, 7, 9, 10, 16, 18, 28, 29, 30, 32, 34, 36, 37, 38, 39, 40};

// TRUE when deadline lies at or before now.
bool Passed(UINT32 now, UINT32 deadline) { return (INT32)(now - deadline) >= 0; }

// Does no range check: callers test ValidCpu first or pass a constant.
BmPowerSaveInfo& Info(int iCPU) { return bootMgr.powerSaveInfo[iCPU]; }

bool ValidCpu(int iCPU) { return iCPU >= 0 && iCPU < BM_CPU_MAX; }

BOOL BatteryLow() { return _BmIsLowBattery(); }

// Zeroes the whole event first, so fields that are not set here reach the receiver as 0.
void SendNotify(HEventHandler dest, UINT16 nType, ULONG param1) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof(ev));
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = dest;
  ev.notify.hDestWindow = INVALID_HOBJ;
  ev.notify.nType = nType;
  ev.notify.param1 = param1;
  WmSendEvent(&ev);
}

// Does nothing without a timer, which is the case in factory mode and after BootDestroy.
void RestartTick() {
  if (bootMgr.hBootTimer != INVALID_HOBJ)
    WmStartTimer(bootMgr.hBootTimer, BM_POWER_WATCHDOG_TICK_PERIOD, __BmWatchdogTimerCallback, 0);
}

// Brightness after user activity: dimmed behind a locked keypad unless a
// call screen or camera/media needs the light.
void LightForActivity(const BmPowerSaveInfo& p, bool checkIncoming) {
  bool locked = _BmKeypadLocked();
  // Camera or media holds count every time, the incoming-call popup only when the caller asks for
  // it; BmSetPowerSaveState leaves it out on a return to normal.
  bool needLight = _BmCameraOrMediaHold(&p) || (checkIncoming && BmIsIncomingCallPopupState());
  if (locked && !needLight) {
    _BmSetBrightness(BM_DIM_BRIGHTNESS, __FILE__, __LINE__);
    _BmKeySetBacklight(FALSE);
  } else {
    _BmSetFullBrightness(__FILE__, __LINE__);
    _BmKeySetBacklight(TRUE);
  }
}

UINT32 s_tickCount = 0;

// Diagnosis only: it names what keeps the phone or the modem awake and releases nothing. Both
// lists are skipped when the sleep setting is 0, but the filter broker is checked in either case.
void PeriodicChecks() {
  const BmPowerSaveInfo& p = Info(BM_CPU_APP);
  if (_BmNvSleep() != 0) {
    for (int m = 0; m < BM_PSM_MAX; ++m)
      if (p.signalBit[m])
        SysDebugPrintf(BM_CODE, "__BmCheckPowerSaveMode: Currently %s is on, Called at \"%s\":%d\n",
                       _BmGetPsmName(m), p.pstrLine[m] ? p.pstrLine[m] : "", p.iLineNum[m]);
  }
  WmCheckEventFilterBroker();
  if (_BmNvSleep() != 0 && gBmAllowModemSleep != 0) {
    // The test for 0 ends the loop should the shift push the bit out of the word; 0 would
    // otherwise pass the upper bound forever.
    for (UINT32 bit = 1; bit != 0 && bit <= BM_AMS_SLIDE; bit <<= 1)
      if (gBmAllowModemSleep & bit)
        SysDebugPrintf(BM_CODE, "__BmCheckAllowModemSleep: Currently %s is on, Plz check it\n",
                       _BmGetAmsName(bit));
  }
}

}  // namespace

// ---- Names and mode classes ---------------------------------------------------------------
const char* _BmGetPsmName(int mode) {
  // Two modes inside the range are reported as unknown on purpose of this test, so the name does
  // not always identify the mode.
  if (mode < 0 || mode >= BM_PSM_MAX || mode == BM_PSM_FIFO || mode == BM_PSM_ACTIVESYNC)
    return "BM_PSM_UNKNOWN";
  return kPsmNames[mode];
}

const char* _BmGetAmsName(UINT32 bit) {
  switch (bit) {
    case BM_AMS_BOOT:
      return "BM_AMS_BOOT";
    case BM_AMS_LCD:
      return "BM_AMS_LCD";
    case BM_AMS_SIM:
      return "BM_AMS_SIM";
    case BM_AMS_PSM:
      return "BM_AMS_PSM";
    case BM_AMS_AVMS:
      return "BM_AMS_AVMS";
    case BM_AMS_EXTMEM:
      return "BM_AMS_EXTMEM";
    case BM_AMS_MTP:
      return "BM_AMS_MTP";
    case BM_AMS_VIBRATOR:
      return "BM_AMS_VIBRATOR";
    case BM_AMS_BGM:
      return "BM_AMS_BGM";
    default:
      return "BM_AMS_UNKNOWN";
  }
}

BOOL _BmIsNonDimMode(int mode) {
  for (int m : kNonDimModes)
    if (m == mode) return TRUE;
  return FALSE;
}

BOOL _BmHasHold(const BmPowerSaveInfo* p) {
  for (int m = 0; m < BM_PSM_MAX; ++m)
    if (p->signalBit[m]) return TRUE;
  return FALSE;
}

// The listed modes index signalBit directly, so every entry of kNonDimModes must stay below
// BM_PSM_MAX.
BOOL _BmHasNonDimHold(const BmPowerSaveInfo* p) {
  for (int m : kNonDimModes)
    if (p->signalBit[m]) return TRUE;
  return FALSE;
}

// The timer application counts here too, although the name does not say so. These holds keep the
// light on behind a locked keypad and make OemBmSetSleep refuse.
BOOL _BmCameraOrMediaHold(const BmPowerSaveInfo* p) {
  return p->signalBit[BM_PSM_CAMERA] || p->signalBit[BM_PSM_MEDIAPLAYER] ||
         p->signalBit[BM_PSM_TIMERAPP];
}

// In milliseconds: a setting of 10 gives 10000, and a low battery gives 5000 whatever the setting.
UINT32 _BmDimTime() { return BatteryLow() ? 5000u : (UINT32)_BmNvDim() * 1000u; }

// ---- Holds ---------------------------------------------------------------------------------
void BmSetPowerSaveModeEx(int iCPU, int mode, BOOL bOn, const char* file, int line) {
  if (!REQUIRE(ValidCpu(iCPU))) return;
  if (!REQUIRE(mode >= 0 && mode < BM_PSM_MAX)) return;
  if (file == nullptr) file = "";
  BmLock lock;
  BmPowerSaveInfo& p = Info(iCPU);
  // The sense is inverted: bOn FALSE switches power saving off and so sets the hold, TRUE releases
  // it. A hold is a flag and not a count, so one release undoes any number of earlier sets of the
  // same mode.
  if (!bOn) {
    if (iCPU == BM_CPU_MODEM1) {
      p.signalBit[mode] = 1;
      OemBmSetAllowModemSleep(BM_AMS_PSM, FALSE);
    } else {
      // These two services hold the phone only on the baseband side.
      if (mode == BM_PSM_EMAIL || mode == BM_PSM_AVMS) return;
      {
        BmCritical cs;
        p.signalBit[mode] = 1;
        // Keeps the pointer and not a copy of the text, so file must outlive the hold; a __FILE__
        // literal does.
        p.pstrLine[mode] = file;
        p.iLineNum[mode] = line;
      }
      // Lights the display only if it is awake; setting a hold does not wake it. The camera and
      // media test looks at all holds present, not just the one being set.
      if (iCPU == BM_CPU_APP && !p.bSleepMode &&
          ((_BmIsNonDimMode(mode) && _BmFlipIsOpened() && !_BmKeypadLocked()) ||
           _BmCameraOrMediaHold(&p)))
        _BmSetFullBrightness(__FILE__, __LINE__);
    }
    SysDebugPrintf(
        BM_CODE,
        "BmSetPowerSaveMode: %d CPU power saving mode %s is disabled. Called at \"%s\":%d\n", iCPU,
        _BmGetPsmName(mode), file, line);
    return;
  }

  if (iCPU == BM_CPU_MODEM1) {
    p.signalBit[mode] = 0;
    // The modem may sleep only when the last hold is gone: with modes 1 and 6 held, releasing 1
    // changes nothing for it.
    if (!_BmHasHold(&p)) OemBmSetAllowModemSleep(BM_AMS_PSM, TRUE);
  } else {
    BmCritical cs;
    p.signalBit[mode] = 0;
    p.pstrLine[mode] = nullptr;
    p.iLineNum[mode] = 0;
  }
  // Only the release of the last hold gives a fresh dimming deadline, and only with the flip open.
  // With the flip closed nothing is extended, so the tick can go to sleep soon.
  if (!_BmHasHold(&p)) {
    if (_BmFlipIsOpened()) BmRestartPowerSaveTimer(iCPU);
    SysDebugPrintf(
        BM_CODE,
        "BmSetPowerSaveMode: %d CPU power saving mode %s is enabled. Called at \"%s\":%d\n", iCPU,
        _BmGetPsmName(mode), file, line);
  }
  if (iCPU != BM_CPU_APP) return;
  if (_BmIsNonDimMode(mode) && _BmNvContinue() == 1)
    BmSetPowerSaveTimeoutEx(BM_CPU_APP, _BmNvSleep(), __FILE__, __LINE__);
  if (mode == BM_PSM_VOICEMEMO) {
    // Wakes first, because BmSetPowerSaveTimeoutEx leaves the light alone while bSleepMode is set.
    if (p.bSleepMode) {
      BmSetAwake(BM_CPU_APP, TRUE);
      BmSetPowerSaveTimeoutEx(BM_CPU_APP, _BmNvSleep(), __FILE__, __LINE__);
    }
    _BmSetFullBrightness(__FILE__, __LINE__);
  }
  if (mode == BM_PSM_VIDEOCALL && _BmFlipIsOpened()) _BmSetFullBrightness(__FILE__, __LINE__);
}

// ---- Full-brightness periods ----------------------------------------------------------------
void BmSetPowerSaveTimeoutEx(int iCPU, int seconds, const char* file, int line) {
  if (!REQUIRE(ValidCpu(iCPU))) return;
  if (file == nullptr) file = "";
  if (_BmIsPowerOffState()) {
    SysDebugPrintf(BM_CODE, "BmSetPowerSaveTimeout : skipped..., due to power off state\n");
    return;
  }
  BmLock lock;
  BmPowerSaveInfo& p = Info(iCPU);
  if (seconds < 0) seconds = 0;
  // The first match wins and overrides the caller's value. A request for 60 seconds becomes 3 with
  // the flip closed, 86400 while a key is down, and 1 on a low battery in the normal state with no
  // key or touch.
  if (!_BmFlipIsOpened())
    seconds = 3;
  else if (_BmKeyIsOn())
    seconds = 86400;
  else if (_BmTouchIsOn())
    seconds = (p.psState == BM_POWER_SAVE_CALL_PROGRESS) ? 10 : 86400;
  else if (p.psState == BM_POWER_SAVE_CALL_PROGRESS && p.sleepTimeout == 0)
    seconds = 10;
  else if (p.psState == BM_POWER_SAVE_CALL_TRY)
    seconds = 3;
  else if (BatteryLow() && p.psState != BM_POWER_SAVE_CALL_PROGRESS)
    seconds = 1;

  const BmPowerSaveInfo& app = Info(BM_CPU_APP);
  // Touches the light only if the bright period had ended, the display was dimmed or off, or a
  // call has just connected. Repeated calls within a running period just move the deadlines.
  if (!app.bSleepMode && (p.tickTimeout == 0 || bootMgr.bCallDimOn || !bootMgr.bBmLcdOn ||
                          p.psState == BM_POWER_SAVE_CALL_CONNECT))
    LightForActivity(app, true);

  UINT32 dimTime = _BmDimTime();
  {
    BmCritical cs;
    bootMgr.bBmLcdOn = TRUE;
    bootMgr.bCallDimOn = FALSE;
    // Comes after the choices above, so a locked keypad beats even a held key: 86400 becomes 3.
    if (_BmKeypadLocked()) {
      seconds = 3;
      dimTime = 5000;
    }
    UINT32 now = SysGetTick();
    // The longest period, 86400 seconds, is 86400000 ms. That is well below 2^31, the limit up to
    // which the signed difference in Passed tells future from past.
    p.backlightTimeout = now + (UINT32)seconds * 1000u;
    // A 0 here, from a zero period or a zero sleep setting, tells the tick not to sleep in the
    // normal state while the flip is open.
    p.sleepTimeout = seconds != 0 ? (UINT32)_BmNvSleep() : 0;
    // The extra 1 keeps the value above 0 even for a zero period, because 0 means that the bright
    // period is over. The tick tests it only against 0 and leaves the timing to backlightTimeout.
    p.tickTimeout = (UINT32)seconds + 1;
    p.dimmingTimeout = now + dimTime;
  }
  SysDebugPrintf(BM_INFO, "BmSetPowerSaveTimeout: timeout is %d Called at \"%s\":%d\n", seconds,
                 file, line);
}

BOOL BmRestartPowerSaveTimer(int iCPU) {
  if (!REQUIRE(ValidCpu(iCPU))) return FALSE;
  BmLock lock;
  BmPowerSaveInfo& p = Info(iCPU);
  UINT32 dimTime = _BmKeypadLocked() ? 5000u : _BmDimTime();
  UINT32 now = SysGetTick();
  BmCritical cs;
  // With the flip open only the dimming deadline moves; the bright period keeps its end.
  p.dimmingTimeout = now + dimTime;
  if (_BmFlipIsOpened()) {
    if ((p.psState == BM_POWER_SAVE_CALL_ALERT || p.psState == BM_POWER_SAVE_CALL_CONNECT ||
         p.psState == BM_POWER_SAVE_CALL_PROGRESS) &&
        p.tickTimeout == 0)
      bootMgr.bCallDimOn = TRUE;
  } else {
    // The closed flip gets a period of 15 seconds, stored in the same form as in
    // BmSetPowerSaveTimeoutEx: 15 + 1 and 15000 ms.
    p.tickTimeout = 16;
    p.backlightTimeout = now + 15000;
  }
  return TRUE;
}

// ---- Call states -----------------------------------------------------------------------------
void BmSetPowerSaveState(int iCPU, BmPowerSaveState state) {
  if (!REQUIRE(ValidCpu(iCPU))) return;
  if (!REQUIRE(state <= BM_POWER_SAVE_CALL_TRY)) return;
  BmLock lock;
  BmPowerSaveInfo& p = Info(iCPU);
  BmPowerSaveInfo& app = Info(BM_CPU_APP);
  // Low battery is handled as a passing event and not stored, so a call state survives it.
  if (state != BM_POWER_SAVE_LOW_BATTERY) p.psState = state;
  switch (state) {
    case BM_POWER_SAVE_NORMAL:
      if (!app.bSleepMode) {
        if (_BmNvContinue() == 1)
          BmSetPowerSaveTimeoutEx(BM_CPU_APP, _BmNvSleep(), __FILE__, __LINE__);
        LightForActivity(app, false);
      }
      break;
    case BM_POWER_SAVE_LOW_BATTERY:
      if (!app.signalBit[BM_PSM_VIDEOCALL] && !app.bSleepMode)
        _BmSetBrightness(BM_DIM_BRIGHTNESS, __FILE__, __LINE__);
      _BmKeySetBacklight(FALSE);
      app.dimmingTimeout = SysGetTick() + 5000;
      break;
    case BM_POWER_SAVE_CALL_ALERT:
      break;
    case BM_POWER_SAVE_CALL_CONNECT:
      // A video call keeps its light, since its picture has to stay visible; other calls dim as
      // soon as they connect.
      if (!app.signalBit[BM_PSM_VIDEOCALL]) {
        if (!app.bSleepMode) _BmSetBrightness(BM_DIM_BRIGHTNESS, __FILE__, __LINE__);
        _BmKeySetBacklight(FALSE);
      }
      if (BatteryLow()) BmRestartPowerSaveTimer(iCPU);
      break;
    case BM_POWER_SAVE_CALL_PROGRESS:
      if (BatteryLow()) BmRestartPowerSaveTimer(iCPU);
      break;
    case BM_POWER_SAVE_CALL_TRY:
      BmSetPowerSaveTimeoutEx(BM_CPU_APP, _BmNvSleep(), __FILE__, __LINE__);
      break;
  }
}

BmPowerSaveState BmGetPowerSaveState(int iCPU) {
  if (!REQUIRE(ValidCpu(iCPU))) return BM_POWER_SAVE_NORMAL;
  return Info(iCPU).psState;
}

// TRUE while bSleepMode is clear. A processor out of range counts as not awake.
BOOL BmIsAwake(int iCPU) {
  if (!REQUIRE(ValidCpu(iCPU))) return FALSE;
  return !Info(iCPU).bSleepMode;
}

BmCmdType BmGetWakeupStatus() { return bootMgr.wakeupStatus; }
void BmSetWakeupStatus(BmCmdType cmd) { bootMgr.wakeupStatus = cmd; }

void BmSetDim(int iCPU) {
  if (!REQUIRE(ValidCpu(iCPU))) return;
  BmLock lock;
  BmPowerSaveInfo& app = Info(BM_CPU_APP);
  if (app.bSleepMode) {
    SysDebugPrintf(BM_CODE, "BmSetDim: Already in Sleep mode!! Skipped.\n");
    return;
  }
  SysDebugPrintf(BM_CODE, "BmSetDim: Set to DIM\n");
  BmPowerSaveInfo& p = Info(iCPU);
  // Ends the bright period and puts the step back to full; the dimming itself is left to the next
  // tick. The deadline below then leaves 2 seconds, or 1 in a call state, before sleep.
  p.tickTimeout = 0;
  p.dimStep = _BmNvBrightness();
  bool quiet = p.psState == BM_POWER_SAVE_NORMAL || p.psState == BM_POWER_SAVE_LOW_BATTERY;
  app.dimmingTimeout = SysGetTick() + (quiet ? 2000u : 1000u);
}

// Does not sleep by itself: it arranges step and deadlines so that a following tick does. Camera,
// media, timer and video-call holds refuse the request, and all others are dropped.
void OemBmSetSleep() {
  BmLock lock;
  BmPowerSaveInfo& app = Info(BM_CPU_APP);
  if (app.bSleepMode) {
    SysDebugPrintf(BM_CODE, "OemBmSetSleep: Already in Sleep mode!! Skipped.\n");
    return;
  }
  if (_BmCameraOrMediaHold(&app) || app.signalBit[BM_PSM_VIDEOCALL]) {
    SysDebugPrintf(BM_CODE, "OemBmSetSleep: Sleep blocked PSM( Camera or MP or VT )\n");
    return;
  }
  BmCritical cs;
  // Holds must go, because the tick does not count down to sleep while one is set.
  std::memset(app.signalBit, 0, sizeof(app.signalBit));
  for (int m = 0; m < BM_PSM_MAX; ++m) {
    app.pstrLine[m] = nullptr;
    app.iLineNum[m] = 0;
  }
  app.tickTimeout = 0;
  if (_BmHoldKeyAwakened()) {
    _BmSetHoldKeyAwakened(FALSE);
    // Step 8 with a deadline already past gives two ticks when the flip is open: the first dims
    // and takes the step to 2 and then 1, the second sleeps.
    app.dimStep = 8;
    app.dimmingTimeout = SysGetTick() - 1;
    SysDebugPrintf(BM_CODE, "OemBmSetSleep: Sleep after 2 seconds\n");
  } else {
    // Step 1 leaves no dimmed stage, so a tick that reaches the common dimming part goes straight
    // to _BmSleep.
    app.dimStep = 1;
    app.dimmingTimeout = 0;
    SysDebugPrintf(BM_CODE, "OemBmSetSleep: Sleep directly\n");
  }
}

// ---- The tick ----------------------------------------------------------------------------------
void __BmWatchdogTimerCallback(HTimer hTimer, ULONG param) {
  (void)hTimer;
  (void)param;
  const int L = _BmNvBrightness();
  UINT32 D = _BmDimTime();
  // Every thirtieth tick, so about every 30 seconds of time awake.
  if (++s_tickCount % 30 == 0) PeriodicChecks();
  if (_BmKeypadLocked()) D = 5000;

  BmLock lock;
  BmPowerSaveInfo& p = Info(BM_CPU_APP);
  const bool low = BatteryLow();
  const bool flipOpen = _BmFlipIsOpened();
  UINT32 now = SysGetTick();

  if (BmGetLowPowerMode()) {
    UINT32 limit = (UINT32)_BmNvSleep() * 1000u;
    // Caps a deadline that is too far off. With a sleep setting of 60, one left 86400 seconds away
    // by a held key comes down to 60. A deadline already past gives a negative difference and
    // stays as it is.
    if ((INT32)(p.backlightTimeout - now) > (INT32)limit) {
      p.backlightTimeout = now + limit;
      SysDebugPrintf(BM_CODE,
                     "__BmWatchdogTimerCallback: LPM mode!! backlightTimeout is large!! It's "
                     "changed to NV(%d)\n",
                     _BmNvSleep());
    }
  }

  // false: the state's own handling is complete; skip the sleep and dimming
  // checks below and only reset the dimming step and restart the tick.
  bool common = true;
  // Such a hold keeps the display bright; only the key light goes out at the end of the period.
  // The last lines of the function still run, resetting the step and arming the next tick.
  if (_BmHasHold(&p) && _BmHasNonDimHold(&p)) {
    if (Passed(now, p.backlightTimeout)) _BmKeySetBacklight(FALSE);
    common = false;
  } else {
    // With the tick stopped and more than a second left before the dimming
    // time-out, dimming step 1 goes back to step 2 (NORMAL, CALL_ALERT and
    // CALL_PROGRESS alike).
    auto dimStepTwo = [&] {
      // Covers a deadline moved forward by new activity after the countdown had reached 1; left at
      // 1, the step would put the display to sleep in this very tick.
      if (!Passed(now + 1000, p.dimmingTimeout) && p.dimStep == 1) p.dimStep = 2;
    };
    switch (p.psState) {
      case BM_POWER_SAVE_NORMAL:
      case BM_POWER_SAVE_LOW_BATTERY:
        if (p.sleepTimeout == 0 && flipOpen) {
          common = false;
        } else if (p.tickTimeout != 0 && Passed(now, p.backlightTimeout)) {
          p.tickTimeout = 0;
          // A dim setting of 1 means no dimmed stage: the display sleeps as the bright period
          // ends, provided the dimming deadline is also due. A low battery cancels this and dims
          // first.
          bool dimOff = _BmNvDim() == 1 && !low;
          // The dimmed stage is counted from now. With D 10000 and the period ending at second 60,
          // the deadline is 70: the display dims at 60, the step falls to 1 at 69, and it sleeps
          // at 70.
          if (!dimOff) p.dimmingTimeout = now + D;
          _BmKeySetBacklight(FALSE);
          if (dimOff && !_BmHasHold(&p) && Passed(now + D, p.dimmingTimeout)) {
            SysDebugPrintf(BM_CODE, "__BmWatchdogTimerCallback: Sleep due to dim time is off\n");
            _BmSleep(BM_CPU_APP);
            common = false;
          }
        } else if (p.tickTimeout != 0) {
          // The common part also runs on a low battery, so without this it would dim before the
          // bright period is over.
          if (low) common = false;
        } else {
          dimStepTwo();
        }
        break;
      case BM_POWER_SAVE_CALL_ALERT:
        if (p.tickTimeout != 0) {
          if (Passed(now, p.backlightTimeout)) {
            _BmKeySetBacklight(FALSE);
            p.tickTimeout = 0;
          }
          // Dimming starts with the tick after the period ends, not with this one.
          common = false;
        } else {
          dimStepTwo();
        }
        break;
      case BM_POWER_SAVE_CALL_CONNECT:
      case BM_POWER_SAVE_CALL_TRY:
        if (!flipOpen) {
          if (p.tickTimeout != 0 && Passed(now, p.backlightTimeout)) {
            p.tickTimeout = 0;
            p.dimmingTimeout = now + D;
          }
        } else if (Passed(now, p.backlightTimeout)) {
          p.tickTimeout = 0;
        } else if (Passed(now + D - 5000, p.dimmingTimeout) && !_BmHasHold(&p)) {
          // Reached while the bright period still runs. With D 10000 the sleep comes once the
          // dimming deadline is 5000 ms away or less.
          SysDebugPrintf(BM_CODE, "__BmWatchdogTimerCallback: Sleep after call connect timeout\n");
          _BmSleep(BM_CPU_APP);
          common = false;
        }
        break;
      case BM_POWER_SAVE_CALL_PROGRESS:
        if (p.tickTimeout != 0) {
          // Sleep needs the bright period to be over and, on a low battery, the dimming deadline
          // as well. It comes without a dimmed stage.
          bool wait = (low && !Passed(now, p.dimmingTimeout)) || !Passed(now, p.backlightTimeout);
          if (!wait && !_BmHasHold(&p)) {
            SysDebugPrintf(BM_CODE,
                           "__BmWatchdogTimerCallback: Sleep after call progress timeout\n");
            _BmSleep(BM_CPU_APP);
          }
          common = false;
        } else {
          dimStepTwo();
        }
        break;
      default:
        break;
    }
  }

  if (common && (p.tickTimeout == 0 || low)) {
    // Nobody sees the display with the flip closed, so the dimmed stage is skipped unless a hold
    // is set.
    if (!_BmHasHold(&p) && !flipOpen) {
      SysDebugPrintf(BM_CODE, "__BmWatchdogTimerCallback: Sleep during flip-closed state\n");
      _BmSleep(BM_CPU_APP);
    } else if (p.dimStep <= 1) {
      // Restored before the sleep, so the next wake starts from the full step.
      p.dimStep = L;
      SysDebugPrintf(BM_CODE, "__BmWatchdogTimerCallback: Sleep in ordinary case\n");
      _BmSleep(BM_CPU_APP);
      if (p.psState == BM_POWER_SAVE_CALL_CONNECT) p.psState = BM_POWER_SAVE_CALL_PROGRESS;
    } else {
      // A step above 2 marks the first tick of dimming, so brightness is lowered once and not at
      // every tick.
      if (p.dimStep > 2) {
        p.dimStep = 2;
        if (bootMgr.bBmLcdOn) {
          _BmSetBrightness(BM_DIM_BRIGHTNESS, __FILE__, __LINE__);
          _BmCheckpoint(MID_BOOTMGR, "Dimming Enter");
          _BmKeySetBacklight(FALSE);
        }
      }
      bool callScreen =
          p.psState == BM_POWER_SAVE_CALL_ALERT || p.psState == BM_POWER_SAVE_CALL_CONNECT;
      // The countdown begins a second before the deadline, but earlier on call screens: with D
      // 10000 it begins 6000 ms ahead.
      UINT32 ahead = callScreen ? now + D - 4000 : now + 1000;
      // Any hold stops the countdown at 2, so the display may stay dimmed but does not go on to
      // sleep.
      if (Passed(ahead, p.dimmingTimeout) && !_BmHasHold(&p)) p.dimStep--;
      // Leaves here because the lines at the end would put the step back to full and lose the
      // countdown.
      RestartTick();
      return;
    }
  }

  if (p.dimStep != L) p.dimStep = L;
  // The tick ends with the sleep; NotifyAwake starts it again.
  if (!p.bSleepMode) RestartTick();
}

// ---- Sleep and wake ------------------------------------------------------------------------
void _BmSleep(int iCPU) {
  if (!REQUIRE(ValidCpu(iCPU))) return;
  BmLock lock;
  bootMgr.wakeupStatus = BM_COMMAND_LCD_ON;
  // A second call while asleep sends no second notice.
  if (Info(iCPU).bSleepMode) return;
  _BmKeySetBacklight(FALSE);
  SysDebugPrintf(BM_CODE, "_BmSleep: Now in Sleep\n");
  OemBmSleep(iCPU);
  // Asked after OemBmSleep, which marks the main display off for the application processor; the
  // notice then goes to all main handlers. If the display is still on, only the boot handler is
  // told.
  HEventHandler dest = _BmLcdGetStatus(BM_LCD_MAIN) ? bootMgr.hBootEventHandler
                                                    : (HEventHandler)ALL_MAIN_EVENT_HANDLERS;
  SendNotify(dest, EM_NOTIFY_GO_ASLEEP, 0);
}

void OemBmSleep(int iCPU) {
  if (!REQUIRE(ValidCpu(iCPU))) return;
  if (iCPU == BM_CPU_APP) {
    {
      // The flag is set before the display goes dark, so the paths that test it no longer turn the
      // light up.
      BmCritical cs;
      Info(iCPU).bSleepMode = TRUE;
    }
    SysDebugPrintf(BM_CODE, " OemBmSleep : call sleep_master.....\n");
    _BmLcdSetStatus(BM_LCD_MAIN, FALSE);
    _BmSetBrightness(0, __FILE__, __LINE__);
    _BmDisplaySleep();
  }
  OemBmSetAllowModemSleep(BM_AMS_LCD, TRUE);
}

void OemBmWakeUp(int iCPU) {
  (void)iCPU;
  // Blocks modem sleep before the display comes up, the reverse of OemBmSleep. bSleepMode stays
  // set until OemBmSetAwakeInd clears it.
  OemBmSetAllowModemSleep(BM_AMS_LCD, FALSE);
  _BmDisplayWake();
  _BmLcdSetStatus(BM_LCD_MAIN, TRUE);
}

void OemBmSetAwakeInd(int iCPU, BmCmdType cmd) {
  if (!REQUIRE(ValidCpu(iCPU))) return;
  if (cmd == BM_COMMAND_LCD_ON && !BatteryLow()) _BmKeySetBacklight(TRUE);
  {
    // Must be cleared before the notice goes out: the tick which that notice starts arms itself
    // again only while the phone is awake.
    BmCritical cs;
    Info(iCPU).bSleepMode = FALSE;
  }
  SysDebugPrintf(BM_CODE, "OemBmSetAwakeInd: iCPU %d, LCD is %d\n", iCPU, (int)cmd);
  if (_BmLcdGetStatus(BM_LCD_MAIN)) {
    _BmSetFullBrightness(__FILE__, __LINE__);
    SendNotify(bootMgr.hBootEventHandler, EM_NOTIFY_AWAKE, (ULONG)cmd);
  } else {
    SendNotify((HEventHandler)ALL_MAIN_EVENT_HANDLERS, EM_NOTIFY_AWAKE, (ULONG)cmd);
  }
}

BOOL BmSetAwake(int iCPU, BOOL bLcdOn) {
  return BmSetAwakeEx(iCPU, bLcdOn ? BM_COMMAND_LCD_ON : BM_COMMAND_LCD_OFF);
}

BOOL BmSetAwakeEx(int iCPU, BmCmdType cmd) {
  if (!REQUIRE(ValidCpu(iCPU))) return FALSE;
  BmLock lock;
  // A wake with the display off keeps the tick from setting the dim brightness, and makes the next
  // bright period turn the light on again.
  if (cmd != BM_COMMAND_LCD_ON) bootMgr.bBmLcdOn = FALSE;
  // Goes first, since it marks the display as on, and OemBmSetAwakeInd picks the receivers of the
  // notice by that mark.
  OemBmWakeUp(iCPU);
  OemBmSetAwakeInd(iCPU, cmd);
  return TRUE;
}

// ---- Input filter -----------------------------------------------------------------------------
namespace {
BOOL s_powerKeyLongPressSeen = FALSE;
constexpr UINT16 BM_POWER_KEY = 212;
}  // namespace

BOOL _BmFilterEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  (void)pbResult;
  UINT16 type = pEvent->any.type;
  if (_BmIsPowerOffState()) {
    if (type == EV_KEY_PRESSED || type == EV_KEY_RELEASED || type == EV_KEY_LONGPRESSED) {
      bool pass = false;
      // During power-off the power key passes its presses and one long press; after that long
      // press its events are dropped too. Releases never pass.
      if (pEvent->key.keyCode == BM_POWER_KEY && !s_powerKeyLongPressSeen) {
        if (type == EV_KEY_LONGPRESSED) {
          s_powerKeyLongPressSeen = TRUE;
          pass = true;
        } else if (type == EV_KEY_PRESSED) {
          pass = true;
        }
      }
      // The flag is only ever set to TRUE here, so the caller has to clear it beforehand.
      if (!pass) *pbFiltered = TRUE;
    } else if (type >= 768 && type <= 1023) {
      *pbFiltered = TRUE;
    } else if (type == EV_NOTIFY) {
      UINT16 n = pEvent->notify.nType;
      if (n != EM_NOTIFY_SHUTDOWN && n != EM_NOTIFY_AWAKE && n != EM_NOTIFY_PRE_SHUTDOWN &&
          n != EM_NOTIFY_VIB_STOP)
        *pbFiltered = TRUE;
    }
    return TRUE;
  }
  const BmPowerSaveInfo& app = Info(BM_CPU_APP);
  // A stopped tick is normal during sleep and must not be restored.
  if (app.bSleepMode) return TRUE;
  // The boot manager's own events (its tick, its awake notice) are where the
  // tick restarts itself; checking them would only repeat the notice.
  if (pEvent->any.hDestEventHandler == bootMgr.hBootEventHandler) return TRUE;
  UINT32 now = SysGetTick();
  bool running = bootMgr.hBootTimer != INVALID_HOBJ && WmIsTimerActive(bootMgr.hBootTimer);
  // A working tick deals with the deadline within about a second, so more than 5 seconds points to
  // a stall. For a deadline at 100000, 105000 is not late and 105001 is.
  bool late = (INT32)(now - app.backlightTimeout) > 5000;
  if (!running || (!_BmHasHold(&app) && late && app.tickTimeout != 0)) {
    SendNotify(bootMgr.hBootEventHandler, EM_NOTIFY_AWAKE, BM_COMMAND_LCD_ON);
    // Moves the deadline ahead, so the next input events do not find it late again and repeat the
    // notice.
    if (late) Info(BM_CPU_APP).backlightTimeout = now + 1000;
    SysDebugPrintf(BM_CODE, "_BmFilterEvent: BmWatchdogTimer is restored\n");
  }
  return TRUE;
}
