// The keypad device's rules (DevKeypad.h): the filter, the press, release,
// long-press and double-press indications, the hold switch and the
// camera-mode key, the display control of notifying keys, the keypad
// backlight with its light time, the notifications to "BootMgr", the mode
// switch, the clearing of queued key events, and the flat operations.
//
// Relies on the event manager (sending, handlers, queued counts, the
// "Orvel" task's queue), the boot manager's power-save services, the phone
// status, the flip and slide device, the touch device, the LCD device, the
// NV items, the time manager, the diagnostic manager and the OEM keypad
// port.
#include <cstdio>
#include <cstring>

#include "BootMgr.h"
#include "DevFlip.h"
#include "DevKeypadPriv.h"
#include "DevPhoneStatus.h"
#include "DevTouch.h"
#include "DiagMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemDevKeypad.h"
#include "TimeMgr.h"

namespace {

// Module state of the key in flight.
UINT16 onKeyCode = 0;           // driver code of the key held
BOOL bKeyOn = FALSE;            // a key is held
// While this is set, the one-key-at-a-time tests in the indications let a second key through,
// because a convert key is meant to be held together with another.
BOOL gSpecialKeyState = FALSE;  // a convert key is held
BOOL gbFuncKeyPressed = FALSE;  // VK_HP_FN held
// Remembers that the left or right key went down as up or down under VK_HP_FN. Its release and
// long press are translated by this flag and not by gbFuncKeyPressed, so they match the press even
// if VK_HP_FN was let go first.
BOOL gbConvertLeftRightKey = FALSE;
// The key went down while the key lock was off. If the lock is on by the time of the release, the
// release dims the display and clears the flag.
BOOL bUnlockTimeKeyPressed = FALSE;
BOOL bIsHoldKeySkipped = FALSE;
// Raised by OemKeyPressInd when the hold key goes down with the key lock off and the display
// asleep. The press does not lower it again; that is left to callers of KeySetHoldKeyAwakened.
BOOL bIsHoldKeyAwakened = FALSE;
// Raised when a volume key is held under key lock while the display is lit. The release does not
// clear it; that is done through _KeySetVolumeKeyLongPressState.
BOOL bVolumeKeyLongPressed = FALSE;
// The end key being held only woke the display when it went down. Its
// release is dropped as any waking key's is, but its long press still
// powers the phone off: the power key held must do that whatever the
// display showed, and a user whose phone slept would otherwise have to let
// go and hold it a second time.
BOOL bEndKeyOnlyWoke = FALSE;
// Chooses which code ScenarioParam records; KeypadInit sets it to KEY_SCENARIO_STARTED.
UINT32 gKeyScenario = 0;

// Set from outside through _KeySetFocusWindowQuery. While it is null, key events carry
// INVALID_HOBJ as their window.
KeyFocusWindowFn s_focusWindow = nullptr;

const char* LockName(KeyLockStatus s) { return s == KEY_LOCK ? "KEY_LOCK" : "KEY_UNLOCK"; }

// ---- Conditions ------------------------------------------------------------------------------
bool VoiceCall() {
  return PhsGetNetAppStatus(PHS_NET_APP_VOICE_CALLAGENT) != PSV_NET_APP_NO_TRANSMIT;
}
bool CallInProgress() {
  return VoiceCall() || PhsGetNetAppStatus(PHS_NET_APP_VIDEO_CALLAGENT) != PSV_NET_APP_NO_TRANSMIT;
}
bool PlayMode(int app) { return PhsGetNetAppExStatus(app) == PSV_NET_APP_EX_PLAY_MODE; }
// A music, RDJ or radio player counts only when the background-music status also says it plays, so
// a player in play mode without that status is not enough. Java counts by its play mode alone.
bool MediaPlaying() {
  const bool player =
      PlayMode(PHS_NET_APP_MP) || PlayMode(PHS_NET_APP_RDJ) || PlayMode(PHS_NET_APP_FMRADIO);
  return (player && PhsGetStatus(PS_BGM) == PSV_BGM_PLAY) || PlayMode(PHS_NET_APP_JAVA);
}
// A player or Java in play mode, whatever the background-music state.
bool PlayerInPlayMode() {
  return PlayMode(PHS_NET_APP_MP) || PlayMode(PHS_NET_APP_RDJ) || PlayMode(PHS_NET_APP_FMRADIO) ||
         PlayMode(PHS_NET_APP_JAVA);
}
bool Locked(KeyLockStatus s) { return s == KEY_LOCK; }

bool EarSwitchKeyPressDuringCall(UINT16 s) { return CallInProgress() && s == VK_HP_EARSWITCH; }
bool VolumeKeyPressDuringCall(UINT16 s) { return CallInProgress() && __KeyIsVolumeKey(s); }
bool SosSendCondition(UINT16 s) {
  return PhsGetStatus(PS_SOSTYPE) == PSV_SOS_ACTIVATED && __KeyIsVolumeKey(s);
}
// Under either lock, a volume key may still reach a playing player. This is one of the exceptions
// that HoldLockGate and the side-key branch of the press let through.
bool VolumeControlKey(UINT16 s) {
  return __KeyIsVolumeKey(s) &&
         (Locked(devKey.keyLockStatus) || Locked(devKey.holdKeyLockStatus)) && MediaPlaying();
}
// Needs three things at once: the setting switched on, the phone shell on its idle or idle-lock
// screen, and the side-down key. Any other key or screen makes it false.
bool FakeCallActivated(UINT16 s) {
  const UINT8 shell = PhsGetNetAppExStatus(PHS_NET_APP_PHONESHELL);
  return NvGetInt(NV_SI_FAKE_CALL) == 1 &&
         (shell == PSV_NET_APP_EX_IDLE_STATE || shell == PSV_NET_APP_EX_IDLE_LOCK_STATE) &&
         s == VK_HP_SIDEDOWN;
}
bool IncomingCallPopup() { return BmIsIncomingCallPopupState() != FALSE; }
bool Awake() { return BmIsAwake(BM_CPU_APP) != FALSE; }
// Wider than Awake: the main LCD can be on while the application side is not awake. The press and
// long press handle that in-between state separately from a dark display.
bool Lit() { return Awake() || LcdGetStatus(LCD_MAIN) == 1; }
bool PhoneShellReady() { return SysGetModuleStatus(MID_PSH) == SYS_MODULE_STATUS_INITIALIZED; }
// Key lock on, or hold lock on during a voice call, without the popup: the
// key only restarts the power-save timer.
bool LockKeepsTimer() {
  return (Locked(devKey.keyLockStatus) || (Locked(devKey.holdKeyLockStatus) && VoiceCall())) &&
         !IncomingCallPopup();
}

void WakeFully() { BmSetAwake(BM_CPU_APP, TRUE); }
void WakeDimmed() { BmSetAwakeEx(BM_CPU_APP, BM_COMMAND_LCD_DIM); }
// Puts the user's sleep time back in force. A press replaces it with KEY_HELD_POWER_SAVE_TIMEOUT,
// so the paths that finish a key call this.
void SetSleepTimeout() {
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, NvGetInt(NV_SI_PHONE_SLEEP), __FILE__, __LINE__);
}
// The stored contrast step is scaled by ten for the LCD device: a setting of 7 gives a brightness
// of 70.
void RestoreBrightness() {
  LcdSetBrightnessEx(LCD_MAIN, NvGetInt(NV_SI_LCD_CONTRAST) * 10, __FILE__, __LINE__);
}

// The hold-lock gate (press 3.13, shared by release and long press): FALSE
// when the key is dropped.
bool HoldLockGate(UINT16 s, const char* skipFormat, const KeyText& k) {
  // The gate matters only for a sleeping display under hold lock. The hold key always passes,
  // since it is the key that can end the lock.
  if (s == VK_HP_HOLD || Awake() || !Locked(devKey.holdKeyLockStatus)) return true;
  // These keys pass without waking anything here; the caller decides about the display afterwards.
  if (EarSwitchKeyPressDuringCall(s) || VolumeKeyPressDuringCall(s) || SosSendCondition(s) ||
      VolumeControlKey(s) || VoiceCall() || FakeCallActivated(s) || IncomingCallPopup())
    return true;
  // What is left is dropped unless the any-key setting is 1, and the half-shutter key is dropped
  // even then. The ear switch ignores the setting. Keys that survive wake the display dimmed, so
  // the caller's later Awake tests see the changed state.
  if (s != VK_HP_EARSWITCH &&
      (NvGetInt(NV_SI_ANYKEY_LCD_ON) != 1 || s == VK_HP_CAMERA_HALF_SHUTTER)) {
    SysDebugPrintf(KEY_CODE, skipFormat, k.text);
    return false;
  }
  WakeDimmed();
  BmRestartPowerSaveTimer(BM_CPU_APP);
  return true;
}

// Maps the keys listed here to letters for the key test and returns the others unchanged.
// SendQwertyTestEvent compares result and input to tell whether a conversion took place.
UINT16 QwertyTestCode(UINT16 s) {
  switch (s) {
    case VK_HP_LEFT:
      return VK_HP_R;
    case VK_HP_UP:
      return VK_HP_Q;
    case VK_HP_DOWN:
      return VK_HP_W;
    case VK_HP_RIGHT:
      return VK_HP_T;
    case VK_HP_MAIL:
      return VK_HP_E;
    case VK_HP_INTERNET:
      return VK_HP_I;
    default:
      return s;
  }
}

HWindow FocusWindow() { return s_focusWindow != nullptr ? s_focusWindow(SCREEN_0) : INVALID_HOBJ; }

// Builds the event on the stack, zeroed so that unset fields are defined. The focus window is
// asked for at the moment of sending, not when the key went down.
BOOL SendKeyEvent(UINT16 type, HEventHandler dest, UINT16 code) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.key.type = type;
  ev.key.hDestEventHandler = dest;
  ev.key.hDestWindow = FocusWindow();
  ev.key.keyCode = code;
  ev.key.state = 255;
  return WmSendEvent(&ev);
}

}  // namespace

BOOL _DevSendNotifyEvent(HEventHandler dest, UINT16 nType, ULONG param1) {
  return _DevSendNotifyEventEx(dest, nType, param1, 0);
}

BOOL _DevSendNotifyEventEx(HEventHandler dest, UINT16 nType, ULONG param1, ULONG param2) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = dest;
  // A notification is addressed to a handler and not to a window, so no window is named.
  ev.notify.hDestWindow = INVALID_HOBJ;
  ev.notify.nType = nType;
  ev.notify.param1 = param1;
  ev.notify.param2 = param2;
  return WmSendEvent(&ev);
}

namespace {

// QWERTY key test mode: the translated key goes to "Admin".
void SendQwertyTestEvent(UINT16 type, UINT16 s) {
  const UINT16 code = QwertyTestCode(s);
  if (code != s)
    SysDebugPrintf(KEY_CODE,
                   "OemKeyReleaseInd: key is Qwerty Key Test Mode , convert key code : %s(0x%X)\n",
                   KeypadGetKeyCodeString(code), code);
  HEventHandler admin = WmGetEventHandlerByName("Admin");
  // With no "Admin" handler the key is dropped; it does not fall back to the normal destination.
  if (admin == INVALID_HOBJ) {
    SysDebugPrintf(KEY_CODE_EXCEPT,
                   "Qwerty Key Test Mode: no \"Admin\" event handler, %s dropped\n",
                   KeypadGetKeyCodeString(code));
    return;
  }
  SendKeyEvent(type, admin, code);
}

// Press, release, long press and double press ask this just before sending. A full queue drops the
// event with a log line instead of waiting, so a slow receiver cannot hold up the key indications.
bool QueueHasRoom() { return _WmGetQueuedEventCount(EVQ_KEY) < KEY_QUEUED_RELEASE_LIMIT; }

// In the started scenario the log gets the simple test code of the converted key, otherwise the
// raw driver code.
UINT32 ScenarioParam(UINT16 s, UINT16 m) {
  return gKeyScenario == KEY_SCENARIO_STARTED ? OemKeyConvertNIMBKeyToSimpleTestKey(s) : m;
}

// ---- Hold switch and camera-mode key (rule 5) -------------------------------------------------
void NotiEventLcdControl(UINT16 s);
void SendNotiEvent(UINT16 nType, ULONG mode);

// Returns TRUE when the key is used up here and must not be sent as a key event. For the hold key:
// a press while unlocked locks at once, a long press while locked unlocks, and a short press while
// locked only switches the display between sleeping and awake. bSkipKey keeps the rest of the same
// keystroke from being taken as a second action.
BOOL ProcessNotiTypeKey(UINT16 s, UINT16 eventType) {
  if (s == VK_HP_HOLD && !devKey.bSkipKey) {
    // A disabled hold key is swallowed without effect. In low power mode it still wakes the
    // display or restarts its timer. Either way bSkipKey makes the release end early in
    // OemKeyReleaseInd.
    if (!devKey.bEnableHoldKey || BmGetLowPowerMode()) {
      if (BmGetLowPowerMode())
        NotiEventLcdControl(s);
      else
        SysDebugPrintf(KEY_CODE,
                       "__KeyProcessNotiTypeKey: Hold Key is Disabled,Hold Key Process Skiped \n");
      devKey.bSkipKey = TRUE;
      return TRUE;
    }
    if (Locked(devKey.holdKeyLockStatus)) {
      if (eventType == EV_KEY_PRESSED) {
        bIsHoldKeySkipped = FALSE;
        // The press alone decides nothing under the lock. It is only noted here, and the following
        // release or long press tells whether the user meant the display or the unlock.
        devKey.holdKeyPreEventType = EV_KEY_PRESSED;
      } else if (eventType == EV_KEY_LONGPRESSED) {
        // Forgetting the press here keeps the later release from also being read as a short press.
        devKey.holdKeyPreEventType = KEY_HOLD_NO_EVENT;
        if (bIsHoldKeySkipped) {
          bIsHoldKeySkipped = FALSE;
          SysDebugPrintf(KEY_CODE, "__KeyProcessNotiTypeKey: [LONGPRESS]Unlock -> Lock\n");
          if (Awake()) OemBmSetSleep();
        } else {
          SysDebugPrintf(KEY_CODE, "__KeyProcessNotiTypeKey: [LONGPRESS]Lock -> Unlock\n");
          OemKeyHoldKeyUnlockInd();
          // The lock is already off at this point. Without the mark, the release of this same hold
          // would run on through the unlocked key's path.
          devKey.bSkipKey = TRUE;
        }
      } else {
        if (bIsHoldKeySkipped) {
          SysDebugPrintf(KEY_CODE, "__KeyProcessNotiTypeKey: [RELEASE]Unlock -> Lock\n");
        } else {
          SysDebugPrintf(KEY_CODE, "__KeyProcessNotiTypeKey: [RELEASE]Lock -> Unlock\n");
          // Only a release that directly follows a press under the lock counts as a short press. A
          // long press or another key in between has reset the field, and the display is then left
          // alone.
          if (devKey.holdKeyPreEventType == EV_KEY_PRESSED) {
            devKey.holdKeyPreEventType = KEY_HOLD_NO_EVENT;
            if (Awake())
              OemBmSetSleep();
            else
              NotiEventLcdControl(s);
          }
        }
        bIsHoldKeySkipped = FALSE;
      }
      return TRUE;
    }
    if (eventType == EV_KEY_PRESSED) {
      SysDebugPrintf(KEY_CODE, "__KeyProcessNotiTypeKey: [PRESS]Unlock -> Lock\n");
      bIsHoldKeySkipped = TRUE;
      OemKeyHoldKeyLockInd();
      // Marks the keystroke that set the lock, so its release is dropped and not taken for a short
      // press under the new lock. If the key stays down, OemKeyLongPressInd sees the mark and puts
      // an awake display to sleep.
      devKey.bSkipKey = TRUE;
    }
    return TRUE;
  }
  // The camera-mode key becomes a notification to "BootMgr" only while the display is awake and
  // unlocked. In other states it goes on through the ordinary key rules, which handle waking and
  // locks.
  if (s == VK_HP_CAMERA_MODE && !Locked(devKey.keyLockStatus) && Awake()) {
    SysDebugPrintf(KEY_CODE,
                   "__KeyProcessNotiTypeKey: Camera Mode Key send Noti Event. key Press event is "
                   "Filtering\n");
    NotiEventLcdControl(s);
    SendNotiEvent(EM_NOTIFY_CAMERA_MODE_KEY_PRESSED, KEY_DEV_NOTI);
    devKey.bSkipKey = TRUE;
    return TRUE;
  }
  // Any key that gets this far breaks a pending short press of the hold key.
  devKey.holdKeyPreEventType = KEY_HOLD_NO_EVENT;
  return FALSE;
}

// Rule 6.
void NotiEventLcdControl(UINT16 s) {
  if (Awake()) {
    BmRestartPowerSaveTimer(BM_CPU_APP);
    return;
  }
  // The hold key wakes the display fully even under its own lock; other notifying keys get only
  // the dimmed display while the hold lock is on.
  if (s == VK_HP_HOLD || !Locked(devKey.holdKeyLockStatus))
    WakeFully();
  else
    WakeDimmed();
  SetSleepTimeout();
}

// Rule 12.
void SendNotiEvent(UINT16 nType, ULONG mode) {
  _DevWaitBmNvInitialized();
  // A notification that comes too early is dropped, not stored. The caller is not told, so it
  // cannot count on delivery.
  if (!PhoneShellReady()) {
    SysDebugPrintf(KEY_CODE,
                   "__KeySendNotiEvent: Noti Event filtered, PhoneShell is not initialized\n");
    return;
  }
  HEventHandler boot = WmGetEventHandlerByName("BootMgr");
  if (boot == INVALID_HOBJ) {
    SysDebugPrintf(KEY_CODE,
                   "__KeySendNotiEvent: Not boot event handler is ready yet, thus skipped\n");
    return;
  }
  SysDebugPrintf(KEY_CODE, "__KeySendNotiEvent: noti event requested by %s \n",
                 mode == KEY_DEV_NOTI ? "Device" : "Appl");
  _DevSendNotifyEvent(boot, nType, mode);
}

// The touch gate of the press and long press (3.3, 8.1): FALSE drops the key.
bool TouchGate(bool exempt, const char* who) {
  // Without a touch in progress, or for an exempt key, the gate leaves all state untouched.
  if (!DevTouchIsOn() || exempt) return true;
  if (LcdGetStatus(LCD_MAIN)) {
    // The key is dropped while a finger is on a lit screen. The mark is set too, so that the rest
    // of the keystroke can be skipped as well; the next accepted press clears it.
    devKey.bSkipKey = TRUE;
    SysDebugPrintf(KEY_CODE, "%s: key filtered, Touch is not released\n", who);
    return false;
  }
  // With the LCD off the touch flag is treated as stale: it is cleared and the key goes on,
  // otherwise it would keep blocking keys.
  _DevTouchClearOn();
  SysDebugPrintf(KEY_CODE, "%s: Touch Flag is ON, Lcd is Off status\n", who);
  return true;
}

}  // namespace

// ---- Filter (rule 2) ----------------------------------------------------------------------------
BOOL __KeyIsFlitered(UINT16 s) {
  const UINT16 mask = devKey.keyFilterMask;
  if (mask & KEY_FILTER_ALL_KEY) {
    SysDebugPrintf(KEY_CODE, "__KeyIsFlitered: key filter is on\n");
    return TRUE;
  }
  // With the slide up, only KEY_FILTER_ALL_KEY blocks keys; the narrower mask bits are not looked
  // at.
  if (SlideIsUp()) return FALSE;
  // With the slide not up, only side keys, navigation keys, VK_HP_ENTER and the ear switch remain
  // usable. This holds even when the mask is KEY_FILTER_NORMAL, which is why it stands before that
  // test.
  if (!__KeyIsSideKey(s) && !__KeyIsNaviKey(s) && s != VK_HP_ENTER && s != VK_HP_EARSWITCH)
    return TRUE;
  if (mask == KEY_FILTER_NORMAL) return FALSE;
  if ((mask & KEY_FILTER_3X4_KEY) && __KeyIs3x4Key(s)) return TRUE;
  if ((mask & KEY_FILTER_SIDE_KEY) && __KeyIsSideKey(s)) return TRUE;
  return FALSE;
}

// Takes the lowest valid handler that is not destroyed, starting at 1, so handler 0 is not chosen.
// INVALID_HOBJ means that nobody can receive keys yet, and the callers then drop the key.
HEventHandler __KeyGetDestEventHandler() {
  for (HEventHandler h = 1; h < EVENT_HANDLER_COUNT_MAX; ++h)
    if (WmIsEventHandlerValid(h) && WmGetEventHandlerState(h) != EHS_DESTROYED) return h;
  return INVALID_HOBJ;
}

void _KeySetFocusWindowQuery(KeyFocusWindowFn fn) { s_focusWindow = fn; }

// ---- Press (rule 3)
// --------------------------------------------------------------------------------
void OemKeyPressInd(UINT16 m) {
  // Read before anything else, because the steps below can wake the phone or move the call state
  // to BM_POWER_SAVE_CALL_PROGRESS. Later tests of p mean the state at the moment the key went
  // down.
  const BmPowerSaveState p = BmGetPowerSaveState(BM_CPU_APP);
  if (!PhoneShellReady()) {
    SysDebugPrintf(KEY_CODE, "OemKeyPressInd: key filtered, PhoneShell is not initialized\n");
    return;
  }
  if (_BmIsPowerOffState()) {
    SysDebugPrintf(KEY_CODE, "OemKeyPressInd : Skip Key Press Processing during power off \n");
    return;
  }
  if (PhsGetStatus(PS_MASTER_RESET) == 1) {
    SysDebugPrintf(KEY_CODE, "OemKeyPressInd: Skip Key Press Processing during Master Reset\n");
    return;
  }
  UINT16 s = _KeyConvertDriverCode(m);
  // These keys must work with a finger or cheek on the screen: volume during a call, and answering
  // or rejecting while the incoming-call popup is up.
  const bool touchExempt =
      VolumeKeyPressDuringCall(s) || ((s == VK_HP_SEND || s == VK_HP_END) && IncomingCallPopup());
  if (!TouchGate(touchExempt, "OemKeyPressInd")) return;

  KeyText k = __KeyDescribe(s, m);
  _DiagRecordScenarioLog(0, ScenarioParam(s, m), 0, nullptr);

  // Outside multikey mode only one key is followed at a time. If key A is held and B goes down, B
  // is dropped here and neither bKeyOn nor onKeyCode changes, so the release of A is still
  // recognized. A convert key, or any key pressed while one is held, is exempt.
  if (!devKey.bMultikeyMode && !__KeyIsConvertKey(s) && !gSpecialKeyState && bKeyOn) {
    const KeyText held = __KeyDescribe(_KeyConvertDriverCode(onKeyCode), onKeyCode);
    SysDebugPrintf(KEY_CODE,
                   "OemKeyPressInd:%s key filtered.. bcos previous Press %s not released\n", k.text,
                   held.text);
    return;
  }

  if (s == VK_HP_HOLD && !Locked(devKey.keyLockStatus) && !Awake()) KeySetHoldKeyAwakened(TRUE);
  if (__KeyIsConvertKey(s)) SetSpecialKeyStatus(TRUE);
  if (s == VK_HP_FN) gbFuncKeyPressed = TRUE;
  // With VK_HP_FN held, left acts as up and right as down. The description is rebuilt for the
  // logs, but the driver code m stays as it was, and the matching of press and release relies on
  // m.
  if (gbFuncKeyPressed && (s == VK_HP_LEFT || s == VK_HP_RIGHT)) {
    s = s == VK_HP_LEFT ? VK_HP_UP : VK_HP_DOWN;
    gbConvertLeftRightKey = TRUE;
    k = __KeyDescribe(s, m);
  }

  if (__KeyIsInvalidKey(s)) {
    SysDebugPrintf(KEY_CODE_EXCEPT, "OemKeyPressInd: Invalid key is entered: %s\n", k.text);
    return;
  }
  // The half-shutter key is not counted as held. Otherwise the one-key test above would drop a key
  // pressed while the shutter is half down.
  if (_KeyConvertDriverCode(m) != VK_HP_CAMERA_HALF_SHUTTER) bKeyOn = TRUE;
  // A convert key does not replace the remembered code, so the release of the key it is combined
  // with still matches.
  if (!__KeyIsConvertKey(s)) onKeyCode = m;
  // Marks left by the previous keystroke end here, before the first step that may set them for
  // this one. bSkipKey drops both the long press and the release; bSkipShortPressKey drops only
  // the release, and an accepted long press lifts it.
  devKey.bSkipKey = FALSE;
  devKey.bSkipShortPressKey = FALSE;
  bEndKeyOnlyWoke = FALSE;

  if (__KeyIsFlitered(s)) {
    SysDebugPrintf(KEY_CODE, "OemKeyPressInd: key is filtered : %s\n", k.text);
    return;
  }
  if (devKey.bQwertyKeyTestMode) {
    SysDebugPrintf(KEY_CODE, "OemKeyPressInd: key is Qwerty Key Test Mode : %s\n", k.text);
    SendQwertyTestEvent(EV_KEY_PRESSED, s);
    return;
  }

  SysDebugPrintf(KEY_CODE, "OemKeyPressInd: %s\n", k.text);
  DiagCheckpointPrintf(MID_KEYPAD, "%04d,%04x", 400, s);
  DiagCheckpointExPrintf(MID_KEYPAD, "KEYPAD> 00,%03d\r\n", OemKeyConvertNIMBKeyToSimpleTestKey(s));

  if (ProcessNotiTypeKey(s, EV_KEY_PRESSED)) return;
  if (!HoldLockGate(s, "OemKeyPressInd: lcd awake skip concept %s\n", k)) return;

  // A key pressed during call alert or connect moves power saving on to the in-call state.
  if (p == BM_POWER_SAVE_CALL_ALERT || p == BM_POWER_SAVE_CALL_CONNECT)
    BmSetPowerSaveState(BM_CPU_APP, BM_POWER_SAVE_CALL_PROGRESS);
  // While a key is held, a longer-lived rule applies: the held-key timeout replaces the sleep time
  // until the release puts the stored value back. Under a lock the running timeout is only
  // restarted, so a locked phone keeps its own.
  if (LockKeepsTimer())
    BmRestartPowerSaveTimer(BM_CPU_APP);
  else
    BmSetPowerSaveTimeoutEx(BM_CPU_APP, KEY_HELD_POWER_SAVE_TIMEOUT, __FILE__, __LINE__);

  // Set when the end key already has a meaning, so that the wake-only branch below does not
  // swallow it.
  bool endHandled = false;
  if (s == VK_HP_END) {
    if (CallInProgress() || IncomingCallPopup()) {
      // Tells OemKeyLongPressInd that this end key belongs to a call. Holding it on after hanging
      // up then does not power the phone off. Any release that is processed clears it.
      devKey.bCallEndKey = TRUE;
      endHandled = true;
    } else if (BmGetLowPowerMode()) {
      WakeFully();
      SysDebugPrintf(KEY_CODE, "OemKeyPressInd: LPM & Power On Control key Sent\n");
      endHandled = true;
    }
  }
  // On a sleeping, unlocked phone the first key only wakes the display and is not delivered, so a
  // blind press does nothing in the application. Exempt are the half shutter, volume and
  // ear-switch keys during a call, and an end key handled above.
  if (!endHandled && !Locked(devKey.keyLockStatus) && !Awake() && s != VK_HP_CAMERA_HALF_SHUTTER &&
      !VolumeKeyPressDuringCall(s) && !EarSwitchKeyPressDuringCall(s)) {
    // Under hold lock in a voice call the display is only dimmed; an incoming-call popup needs the
    // full display.
    if (Locked(devKey.holdKeyLockStatus) && VoiceCall() && !IncomingCallPopup())
      WakeDimmed();
    else
      WakeFully();
    // The press is not sent, so the release must not be either, or the application would get a
    // release without its press.
    devKey.bSkipKey = TRUE;
    // The one exception to the mark above: a long press of this end key is still carried through
    // to power off.
    bEndKeyOnlyWoke = s == VK_HP_END;
    SysDebugPrintf(
        KEY_CODE,
        "OemKeyPressInd: BackGround Appl is Activated,so LCD wakeup and Key is skipped\n");
    return;
  }

  if (Lit()) {
    if (!Awake()) {
      // LCD on but not awake under key lock: the short press is dropped while a long press may
      // still act. OemKeyLongPressInd relies on this mark for the end key.
      if (Locked(devKey.keyLockStatus)) {
        devKey.bSkipShortPressKey = TRUE;
        SysDebugPrintf(KEY_CODE,
                       "OemKeyPressInd:keylock is KEY_LOCK , hold down LCD OFF. Key is skipped.\n");
        return;
      }
      WakeFully();
    }
    if (!Locked(devKey.keyLockStatus)) {
      bUnlockTimeKeyPressed = TRUE;
      RestoreBrightness();
    }
  } else if (s == VK_HP_CAMERA_HALF_SHUTTER) {
    devKey.bSkipKey = TRUE;
    SysDebugPrintf(KEY_CODE, "OemKeyPressInd: Flip is closed, camera key is skipped\n");
    return;
  } else if (!Locked(devKey.keyLockStatus)) {
    bUnlockTimeKeyPressed = TRUE;
    const bool idleOrNoBgm = PhsIsIdleState() || PhsGetStatus(PS_BGM) == PSV_BGM_NONE;
    // Volume for a player in play mode, with the phone idle or no background music, may be handled
    // with the display left dark. It is woken all the same when the flip is closed and p is the
    // in-call state.
    const bool playerVolume = __KeyIsVolumeKey(s) && PlayerInPlayMode() && idleOrNoBgm;
    if (!playerVolume || (!FlipIsOpened() && p == BM_POWER_SAVE_CALL_PROGRESS)) WakeFully();
    const bool deliver =
        s == VK_HP_EARSWITCH || VolumeKeyPressDuringCall(s) || playerVolume ||
        (__KeyIs3x4Key(s) && (PhsIsIdleState() || p == BM_POWER_SAVE_CALL_PROGRESS)) ||
        BmGetLowPowerMode() ||
        ((s == VK_HP_SWITCH || s == VK_HP_SPORTS) && p == BM_POWER_SAVE_CALL_PROGRESS);
    if (!deliver) {
      // The key was spent on waking the display; the mark drops its release as well.
      devKey.bSkipKey = TRUE;
      SysDebugPrintf(KEY_CODE, "OemKeyPressInd: wakeup and Key is skipped\n");
      return;
    }
  } else if ((__KeyIsVolumeKey(s) || s == VK_HP_EARSWITCH) &&
             PhsGetNetAppStatus(PHS_NET_APP_VOICE_CALLAGENT) == PSV_NET_APP_ONSERVICE) {
    // During a running voice call the volume and ear-switch keys work under the lock. They go on
    // to delivery without waking the display.
    SysDebugPrintf(KEY_CODE,
                   "OemKeyPressInd: Key lock state, thus LCD Off & (Volume Control or EarSwitch "
                   "Control)\n");
  } else if (__KeyIsSideKey(s)) {
    SysDebugPrintf(
        KEY_CODE, "OemKeyPressInd:LOCK(K:%d,H:%d)MP(%d),RDJ(%d),FMRADIO(%d),JAVA(%d),BGM(%d)\n",
        devKey.keyLockStatus, devKey.holdKeyLockStatus, PhsGetNetAppExStatus(PHS_NET_APP_MP),
        PhsGetNetAppExStatus(PHS_NET_APP_RDJ), PhsGetNetAppExStatus(PHS_NET_APP_FMRADIO),
        PhsGetNetAppExStatus(PHS_NET_APP_JAVA), (int)PhsGetStatus(PS_BGM));
    // A locked side key on a dark display is sent only for an activated SOS, for the volume of
    // playing media or for the fake call.
    if (SosSendCondition(s) || VolumeControlKey(s) || FakeCallActivated(s)) {
      SysDebugPrintf(KEY_CODE, "OemKeyPressInd:keylock is KEY_LOCK , LCD OFF ,Send Side Key\n");
    } else {
      // Only the short press is given up here. If the key is held, OemKeyLongPressInd lifts the
      // mark and can still act on it.
      devKey.bSkipShortPressKey = TRUE;
      SysDebugPrintf(KEY_CODE, "OemKeyPressInd:keylock is KEY_LOCK , hold down LCD OFF\n");
      return;
    }
  } else if (s == VK_HP_EARSWITCH) {
    // The ear switch is delivered under the lock, with the display only dimmed and the running
    // timer restarted.
    WakeDimmed();
    BmRestartPowerSaveTimer(BM_CPU_APP);
    SysDebugPrintf(KEY_CODE, "OemKeyPressInd:keylock is KEY_LOCK , LCD OFF ,Send EarSwitch Key\n");
  } else {
    SysDebugPrintf(KEY_CODE,
                   "OemKeyPressInd: keylock is KEY_LOCK , key is not SIDE_KEY,LCD set Dim\n");
    if (!Awake()) {
      WakeDimmed();
      BmRestartPowerSaveTimer(BM_CPU_APP);
      // Under the lock any other key shows just the dimmed display and is then used up. VK_HP_CUBE
      // is the exception: it wakes the display and is delivered too.
      if (s != VK_HP_CUBE) {
        devKey.bSkipKey = TRUE;
        SysDebugPrintf(KEY_CODE, "OemKeyPressInd: wakeup and Key is skipped\n");
        return;
      }
      SysDebugPrintf(KEY_CODE, "OemKeyPressInd: wakeup and Key is Cube. Send Event\n");
    }
  }

  // Volume and ear-switch keys used on a sleeping phone with the slide not up leave the keypad
  // light as it is.
  if (!Awake() && (__KeyIsVolumeKey(s) || s == VK_HP_EARSWITCH) && !SlideIsUp())
    SysDebugPrintf(KEY_CODE, "OemKeyPressInd: Key Backlight is skiped...\n");
  else
    KeySetBacklight(TRUE);

  const HEventHandler dest = __KeyGetDestEventHandler();
  if (dest == INVALID_HOBJ) {
    SysDebugPrintf(KEY_CODE_EXCEPT, "OemKeyPressInd: Event handler is not ready, %s is filtered\n",
                   k.text);
    return;
  }
  if (Locked(devKey.coverKeyLockStatus) && s != VK_HP_OK)
    DiagCheckpointPrintf(MID_KEYPAD, "TouchKey is Locked");
  if (QueueHasRoom()) {
    SendKeyEvent(EV_KEY_PRESSED, dest, s);
    SysDebugPrintf(
        KEY_CODE,
        "OemKeyPressInd: EV_KEY_PRESSED event (hDestEventHandler %d, hDestWindow %d) was "
        "sent.\n",
        dest, FocusWindow());
  } else {
    SysDebugPrintf(
        KEY_CODE_EXCEPT,
        "OemKeyPressInd: EV_KEY_PRESSED event (hDestEventHandler %d, hDestWindow %d) was "
        "blocked.\n",
        dest, FocusWindow());
  }
}

// ---- Release (rule 4)
// -----------------------------------------------------------------------------
void OemKeyReleaseInd(UINT16 m) {
  const UINT16 s0 = _KeyConvertDriverCode(m);
  // Before the phone shell is ready, presses are refused, so a release without a held key has
  // nothing to end. The half-shutter key is let through because its press does not set bKeyOn.
  if (!PhoneShellReady() && !bKeyOn && s0 != VK_HP_CAMERA_HALF_SHUTTER) return;
  if (PhsGetStatus(PS_MASTER_RESET) == 1) {
    // Early exits still clear the held-key state. If bKeyOn stayed TRUE, later presses would be
    // dropped as if the old key were still down.
    devKey.bCallEndKey = FALSE;
    devKey.bSkipKey = FALSE;
    bKeyOn = FALSE;
    SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd: Skip Key Press Processing during Master Reset\n");
    return;
  }
  if (!bKeyOn && s0 == VK_HP_EARSWITCH) {
    SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd : Skip EarSwitch Release with no Press\n");
    return;
  }
  if (_BmIsPowerOffState()) {
    devKey.bCallEndKey = FALSE;
    devKey.bSkipShortPressKey = FALSE;
    devKey.bSkipKey = FALSE;
    bKeyOn = FALSE;
    SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd : Skip Key Release Processing during power off \n");
    return;
  }

  UINT16 s = s0;
  _DiagRecordScenarioLog(2, ScenarioParam(s, m), 0, nullptr);
  devKey.bCallEndKey = FALSE;
  // Undoes the pairing made by the press: the flag, not the present state of VK_HP_FN, decides the
  // translation, and it is cleared with this release.
  if (s == VK_HP_LEFT || s == VK_HP_RIGHT) {
    if (gbConvertLeftRightKey) s = s == VK_HP_LEFT ? VK_HP_UP : VK_HP_DOWN;
    gbConvertLeftRightKey = FALSE;
  }
  if (s == VK_HP_FN) gbFuncKeyPressed = FALSE;
  const KeyText k = __KeyDescribe(s, m);

  // The press was not delivered and no long press lifted the mark, so the whole keystroke ends
  // here.
  if (devKey.bSkipShortPressKey) {
    devKey.bSkipShortPressKey = FALSE;
    bKeyOn = FALSE;
    SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd : keyCode %s is skipped\n", k.text);
    return;
  }
  // Compares driver codes, which VK_HP_FN does not alter. If A is held and B was refused at its
  // press, the release of B stops here and bKeyOn stays TRUE until A itself is released.
  if (!devKey.bMultikeyMode && !__KeyIsConvertKey(s) && !gSpecialKeyState && m != onKeyCode) {
    const KeyText held = __KeyDescribe(_KeyConvertDriverCode(onKeyCode), onKeyCode);
    SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd : key release skipped, onKeyCode %s, keyCode %s\n",
                   held.text, k.text);
    return;
  }
  if (__KeyIsConvertKey(s)) SetSpecialKeyStatus(FALSE);
  if (devKey.bSkipKey) {
    // Letting go of the hold key that has just been used dims the display, except while the camera
    // or media player is in use.
    if (Awake() && s == VK_HP_HOLD && !_LcdIsCamOrMP()) {
      BmSetDim(BM_CPU_APP);
      SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd : keyCode %s, lcd set dim (except mp,camera)\n",
                     k.text);
    }
    SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd : keyCode %s is skipped\n", k.text);
    devKey.bSkipKey = FALSE;
    bKeyOn = FALSE;
    // A skipped key has still replaced the sleep timeout at its press, so the timer has to be put
    // right before leaving.
    if (LockKeepsTimer())
      BmRestartPowerSaveTimer(BM_CPU_APP);
    else
      SetSleepTimeout();
    return;
  }

  if (__KeyIsInvalidKey(s)) {
    SysDebugPrintf(KEY_CODE_EXCEPT, "OemKeyReleaseInd: Invalid key is entered: %s\n", k.text);
    return;
  }
  // Cleared before the filter and test-mode exits, so a key whose release is filtered is no longer
  // taken as held.
  bKeyOn = FALSE;
  if (__KeyIsFlitered(s)) {
    SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd: key is filtered : %s\n", k.text);
    return;
  }
  if (devKey.bQwertyKeyTestMode) {
    SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd: key is Qwerty Key Test Mode,Key Event Skip : %s\n",
                   k.text);
    SendQwertyTestEvent(EV_KEY_RELEASED, s);
    return;
  }

  SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd: keyCode %s\n", k.text);
  DiagCheckpointExPrintf(MID_KEYPAD, "KEYPAD> 01,%03d\r\n", OemKeyConvertNIMBKeyToSimpleTestKey(s));
  if (ProcessNotiTypeKey(s, EV_KEY_RELEASED)) return;
  if (!HoldLockGate(s, "OemKeyReleaseInd: lcd awake skip concept %s\n", k)) return;

  if (LockKeepsTimer()) {
    // The lock came on while this key was down. The key's press had the full display, so the
    // release dims it to suit the locked state.
    if (bUnlockTimeKeyPressed) {
      bUnlockTimeKeyPressed = FALSE;
      BmSetDim(BM_CPU_APP);
    }
    BmRestartPowerSaveTimer(BM_CPU_APP);
  } else {
    bUnlockTimeKeyPressed = FALSE;
    SetSleepTimeout();
  }

  // The display fell asleep while the key was held, so the release is not delivered. A key other
  // than a side key wakes the display again. A player in play mode or the key lock lets the
  // release pass, since their keys work with the display dark.
  if (!Awake() && !PlayerInPlayMode() && !Locked(devKey.keyLockStatus)) {
    if (!__KeyIsSideKey(s)) WakeFully();
    SysDebugPrintf(KEY_CODE, "OemKeyReleaseInd: Entered key is deleted because of sleeping.\n");
    return;
  }

  const HEventHandler dest = __KeyGetDestEventHandler();
  if (dest == INVALID_HOBJ) {
    SysDebugPrintf(KEY_CODE_EXCEPT,
                   "OemKeyReleaseInd: Event handler is not ready, keyCode %s is filtered\n",
                   k.text);
    return;
  }
  if (QueueHasRoom()) {
    SendKeyEvent(EV_KEY_RELEASED, dest, s);
    SysDebugPrintf(KEY_CODE,
                   "OemKeyReleaseInd: EV_KEY_RELEASED event (hDestEventHandler %d, hDestWindow %d) "
                   "was sent.\n",
                   dest, FocusWindow());
  } else {
    SysDebugPrintf(KEY_CODE_EXCEPT,
                   "OemKeyReleaseInd: EV_KEY_RELEASED event (hDestEventHandler %d, hDestWindow %d) "
                   "was blocked.\n",
                   dest, FocusWindow());
  }
}

// ---- Long press (rule 8)
// --------------------------------------------------------------------------
void OemKeyLongPressInd(UINT16 m) {
  UINT16 s = _KeyConvertDriverCode(m);
  if (!TouchGate(VolumeKeyPressDuringCall(s) || IncomingCallPopup(), "OemKeyLongPressInd")) return;
  if (PhsGetStatus(PS_MASTER_RESET) == 1) {
    SysDebugPrintf(KEY_CODE, "OemKeyLongPressInd: Skip Key Press Processing during Master Reset\n");
    return;
  }
  if (!PhoneShellReady()) return;
  if (_BmIsPowerOffState()) {
    SysDebugPrintf(KEY_CODE,
                   "OemKeyLongPressInd : Skip Key LongPress Processing during power off \n");
    return;
  }
  if (gbConvertLeftRightKey && (s == VK_HP_LEFT || s == VK_HP_RIGHT))
    s = s == VK_HP_LEFT ? VK_HP_UP : VK_HP_DOWN;
  const KeyText k = __KeyDescribe(s, m);
  // A long press counts only for the key being followed; one from a second key that was refused at
  // its press is dropped.
  if (!devKey.bMultikeyMode && !__KeyIsConvertKey(s) && !gSpecialKeyState && bKeyOn &&
      m != onKeyCode) {
    const UINT16 held = _KeyConvertDriverCode(onKeyCode);
    SysDebugPrintf(
        KEY_CODE,
        "OemKeyLongPressInd: LP %s(0x%X) key filtered..  bcos previous Press SP %s(0x%X) "
        "key not released\n",
        KeypadGetKeyCodeString(s), s, KeypadGetKeyCodeString(held), held);
    return;
  }
  // Under key lock the end key does not power the phone off. If its press was skipped on a
  // sleeping display, the long press dims the display and replays the press; otherwise it is only
  // logged.
  if (s == VK_HP_END && Locked(devKey.keyLockStatus)) {
    if (devKey.bSkipShortPressKey) {
      SetSleepTimeout();
      WakeDimmed();
      // Must come before the replay: with bKeyOn still TRUE, OemKeyPressInd would refuse the key
      // as a second one pressed while another is held.
      bKeyOn = FALSE;
      SysDebugPrintf(KEY_CODE,
                     "OemKeyLongPressInd:KEY_LOCK & Sleep -  call OemKeyPressInd(END KEY) keyCode "
                     "%s\n",
                     k.text);
      OemKeyPressInd(m);
    } else {
      SysDebugPrintf(KEY_CODE, "OemKeyLongPressInd: Power Off key is filtered..keyCode %s\n",
                     k.text);
    }
    return;
  }
  if (__KeyIsInvalidKey(s)) {
    SysDebugPrintf(KEY_CODE_EXCEPT, "OemKeyLongPressInd: Invalid key is entered: %s\n", k.text);
    return;
  }
  if (__KeyIsFlitered(s)) {
    SysDebugPrintf(KEY_CODE, "OemKeyLongPressInd: key is filtered : %s\n", k.text);
    return;
  }
  if (devKey.bQwertyKeyTestMode) {
    SysDebugPrintf(KEY_CODE,
                   "OemKeyLongPressInd: key is Qwerty Key Test Mode ,Key Event Skip: %s\n", k.text);
    return;
  }

  SysDebugPrintf(KEY_CODE, "OemKeyLongPressInd: keyCode %s\n", k.text);
  DiagCheckpointPrintf(MID_KEYPAD, "%04d,%04x", 402, s);
  DiagCheckpointExPrintf(MID_KEYPAD, "KEYPAD> 02,%03d\r\n", OemKeyConvertNIMBKeyToSimpleTestKey(s));
  if (ProcessNotiTypeKey(s, EV_KEY_LONGPRESSED)) return;
  if (!HoldLockGate(s, "OemKeyLongPressInd: lcd awake skip concept %s\n", k)) return;

  // The long press is accepted from here on, so the release that follows is no longer to be
  // dropped as a short press.
  devKey.bSkipShortPressKey = FALSE;
  // Has to be tested before the general skip below. bSkipKey stays set, so the end key's release
  // is still dropped after the power-off event has gone out.
  if (devKey.bSkipKey && s == VK_HP_END && bEndKeyOnlyWoke) {
    SysDebugPrintf(KEY_CODE, "OemKeyLongPressInd: %s woke the display and is held: power off\n",
                   k.text);
  } else if (devKey.bSkipKey) {
    SysDebugPrintf(KEY_CODE, "OemKeyLongPressInd : %s is skipped\n", k.text);
    // The hold key kept down after it set the lock: the display goes to sleep.
    if (Awake() && s == VK_HP_HOLD) OemBmSetSleep();
    return;
  }

  const bool locked = Locked(devKey.keyLockStatus);
  if (Lit()) {
    if (!Awake()) {
      if (locked)
        WakeDimmed();
      else
        WakeFully();
    }
    if (__KeyIsVolumeKey(s)) {
      // A held volume key gets the normal sleep time back at once and does not wait for the
      // release.
      SetSleepTimeout();
      if (locked) _KeySetVolumeKeyLongPressState(TRUE);
    }
  } else {
    SetSleepTimeout();
    if (!locked) {
      WakeFully();
    } else if (!__KeyIsVolumeKey(s)) {
      WakeDimmed();
    } else if (NvGetInt(NV_SI_ANYKEY_LCD_ON) == 1 || FakeCallActivated(s)) {
      // A held volume key under the lock, on a dark display, wakes it only if the any-key setting
      // is 1 or the fake call applies. Otherwise the display stays dark, yet the event is still
      // sent below.
      WakeDimmed();
    } else {
      SysDebugPrintf(KEY_CODE,
                     "OemKeyLongPressInd: SIDEUP, SIDEDOWN key, lcd on blocked!! (only lcd on in "
                     "case of hold key!\n");
    }
  }

  // The press that ended or refused a call set this flag; the same keystroke must not go on to
  // power the phone off.
  if (s == VK_HP_END && devKey.bCallEndKey) {
    SysDebugPrintf(KEY_CODE, "OemKeyLongPressInd: Long End key skipped because of Call\n");
    return;
  }
  if (s == VK_HP_END && SysGetModuleStatus(MID_KJAVA) == SYS_MODULE_STATUS_ACTIVATED) {
    SysDebugPrintf(KEY_CODE, "OemKeyLongPressInd: Long End key skipped because Java Activated\n");
    return;
  }

  const HEventHandler dest = __KeyGetDestEventHandler();
  if (dest == INVALID_HOBJ) {
    SysDebugPrintf(KEY_CODE_EXCEPT,
                   "OemKeyLongPressInd: Event handler is not ready, keyCode %s is filtered\n",
                   k.text);
    return;
  }
  if (QueueHasRoom()) {
    // The state is set just ahead of the event, and only when the queue can take it: a blocked
    // event must not leave the phone marked as powering off. Once it is set, further key
    // indications are refused by their _BmIsPowerOffState tests. In low power mode the event is
    // sent without it.
    if (s == VK_HP_END && !BmGetLowPowerMode()) _BmSetPowerOffState();
    SendKeyEvent(EV_KEY_LONGPRESSED, dest, s);
    SysDebugPrintf(
        KEY_CODE,
        "OemKeyLongPressInd: EV_KEY_LONGPRESSED event (hDestEventHandler %d, hDestWindow "
        "%d eventType %x) was sent.\n",
        dest, FocusWindow(), EV_KEY_LONGPRESSED);
  } else {
    SysDebugPrintf(
        KEY_CODE_EXCEPT,
        "OemKeyLongPressInd: EV_KEY_LONGPRESSED event (hDestEventHandler %d, hDestWindow "
        "%d) was blocked.\n",
        dest, FocusWindow());
  }
}

// ---- Double press (rule 10)
// -------------------------------------------------------------------------
void OemKeyDoublePressInd(UINT16 m) {
  if (!PhoneShellReady()) return;
  const BmPowerSaveState p = BmGetPowerSaveState(BM_CPU_APP);
  const UINT16 s = _KeyConvertDriverCode(m);
  const KeyText k = __KeyDescribe(s, m);
  // A double press is taken as a new press, so the earlier one must have been released; otherwise
  // it is dropped like any second key.
  if (!devKey.bMultikeyMode && !__KeyIsConvertKey(s) && !gSpecialKeyState && bKeyOn) {
    const KeyText held = __KeyDescribe(_KeyConvertDriverCode(onKeyCode), onKeyCode);
    SysDebugPrintf(KEY_CODE,
                   "OemKeyDoublePressInd:%s key filtered.. bcos previous Press %s not released\n",
                   k.text, held.text);
    return;
  }
  if (__KeyIsInvalidKey(s)) {
    SysDebugPrintf(KEY_CODE_EXCEPT, "OemKeyDoublePressInd: Invalid key is entered: %s\n", k.text);
    return;
  }
  if (__KeyIsFlitered(s)) {
    SysDebugPrintf(KEY_CODE, "OemKeyDoublePressInd: key is filtered : %s\n", k.text);
    return;
  }
  // Records the key as held, as a press does, so that the release that follows finds its code.
  if (s != VK_HP_CAMERA_HALF_SHUTTER) bKeyOn = TRUE;
  if (!__KeyIsConvertKey(s)) onKeyCode = m;
  SysDebugPrintf(KEY_CODE, "OemKeyPressInd: %s\n", k.text);

  if (p == BM_POWER_SAVE_CALL_ALERT || p == BM_POWER_SAVE_CALL_CONNECT)
    BmSetPowerSaveState(BM_CPU_APP, BM_POWER_SAVE_CALL_PROGRESS);
  if (LockKeepsTimer())
    BmRestartPowerSaveTimer(BM_CPU_APP);
  else
    BmSetPowerSaveTimeoutEx(BM_CPU_APP, KEY_HELD_POWER_SAVE_TIMEOUT, __FILE__, __LINE__);

  const bool locked = Locked(devKey.keyLockStatus);
  // Unlike a first press, a double press is not used up by waking the display: it wakes it, dimmed
  // under the key lock, and is delivered as well.
  if (!Awake()) {
    if (locked) {
      WakeDimmed();
      SysDebugPrintf(KEY_CODE, "OemKeyDoublePressInd: Key lock state, thus LCD is dim\n");
    } else {
      WakeFully();
    }
  }
  if (!locked) RestoreBrightness();
  KeySetBacklight(TRUE);

  const HEventHandler dest = __KeyGetDestEventHandler();
  if (dest == INVALID_HOBJ) {
    SysDebugPrintf(KEY_CODE_EXCEPT,
                   "OemKeyDoublePressInd: Event handler is not ready, %s is filtered\n", k.text);
    return;
  }
  if (QueueHasRoom()) {
    SendKeyEvent(EV_KEY_DOUBLEPRESSED, dest, s);
    SysDebugPrintf(
        KEY_CODE,
        "OemKeyPressInd: EV_KEY_PRESSED event (hDestEventHandler %d, hDestWindow %d) was "
        "sent.\n",
        dest, FocusWindow());
  } else {
    SysDebugPrintf(
        KEY_CODE_EXCEPT,
        "OemKeyPressInd: EV_KEY_PRESSED event (hDestEventHandler %d, hDestWindow %d) was "
        "blocked.\n",
        dest, FocusWindow());
  }
}

// ---- Hold switch, mode switch
// ---------------------------------------------------------------------
void OemKeyHoldKeyLockInd() {
  SysDebugPrintf(KEY_CODE, "OemHoldKeyLockInd: Hold Hard key is Locked\n");
  // The lock takes effect before the notification is sent, and it stays in effect even if
  // SendNotiEvent drops the notification.
  KeySetHoldKeyLockStatus(KEY_LOCK);
  SendNotiEvent(EM_NOTIFY_HOLD_KEY_LOCK, KEY_DEV_NOTI);
  // Forgets a touch that was in progress, so that TouchGate does not hold it against later keys.
  _DevTouchClearOn();
}

void OemKeyHoldKeyUnlockInd() {
  SysDebugPrintf(KEY_CODE, "OemHoldKeyUnLockInd: Hold Hard key is Unlocked\n");
  KeySetHoldKeyLockStatus(KEY_UNLOCK);
  SendNotiEvent(EM_NOTIFY_HOLD_KEY_UNLOCK, KEY_DEV_NOTI);
}

void OemKeyModeSwitchChangeInd(int kind) {
  SysDebugPrintf(KEY_CODE, "OemKeyModeSwitchChangeInd: type=%d\n", kind);
  _DevWaitBmNvInitialized();
  SetSleepTimeout();
  // Taken before the wake-up, because the next steps depend on how the display was found.
  const bool wasAwake = Awake();
  if (!wasAwake) WakeFully();
  // An awake phone whose shell is not ready gets just its brightness and key light refreshed. A
  // phone that was asleep goes on to the notification, which then depends only on the "BootMgr"
  // handler.
  if (wasAwake && !PhoneShellReady()) {
    RestoreBrightness();
    KeySetBacklight(TRUE);
    SysDebugPrintf(KEY_CODE,
                   "OemKeyModeSwitchChangeInd: PhoneShell is not initialized yet, thus skipped\n");
    return;
  }
  HEventHandler boot = WmGetEventHandlerByName("BootMgr");
  if (boot == INVALID_HOBJ) {
    SysDebugPrintf(
        KEY_CODE, "OemKeyModeSwitchChangeInd: boot event handler is not ready yet, thus skipped\n");
    return;
  }
  // The cast through LONG keeps the sign of a negative kind when it is widened to the unsigned
  // parameter.
  _DevSendNotifyEvent(boot, EM_NOTIFY_MODE_SWITCH_CHANGED, (ULONG)(LONG)kind);
}

// ---- Backlight (rule 7)
// ------------------------------------------------------------------------------
BOOL __KeyIsLightTimeAt(UINT32 t) {
  // Any setting other than 1 means no time window, so the light is allowed at every minute.
  if (NvGetInt(NV_SI_KEYPAD_LIGHT) != 1) return TRUE;  // not NV_SI_KEYPAD_CUSTOM_TIME
  const UINT32 a = (UINT32)NvGetInt(NV_SI_KEYPAD_LIGHT_AFTER_TIME);
  const UINT32 u = (UINT32)NvGetInt(NV_SI_KEYPAD_LIGHT_UNTIL_TIME);
  // A window within one day, in minutes since midnight. With 420 to 1320, minute 420 is inside and
  // minute 1320 is not.
  if (a < u) return a <= t && t < u;
  // A window across midnight. With 1320 to 420, minute 1380 passes the first test and minute 60
  // the second; the end minute 420 itself is still inside. Equal times match neither case and give
  // no light time at all.
  if (u < a) return t >= a || t <= u;
  return FALSE;
}

void KeySetBacklight(BOOL bOn) {
  // A closed flip or a low battery turns a request for light into switching it off.
  if (bOn && (!FlipIsOpened() || PhsIsLowBattery())) {
    OemKeySetBacklight(FALSE);
    return;
  }
  // Here the light is left as it is, neither switched on nor off. Requests to switch it off are
  // not held back by this test.
  if (bOn && (_BmIsPowerOffState() || !SlideIsUp())) return;
  // Reduces local seconds to the minute of the day: 90061 s is minute 1501, and 1501 modulo 1440
  // gives 61, that is 01:01.
  const UINT32 minute = (UINT32)((TmGetLocalTime() / 60) % (24 * 60));
  if (__KeyIsLightTimeAt(minute)) {
    OemKeySetBacklight(bOn);
    SysDebugPrintf(KEY_CODE, "KeySetBacklight: Key backlight is %s.\n", bOn ? "on" : "off");
  } else {
    OemKeySetBacklight(FALSE);
  }
}

// ---- Queued key events (rule 9)
// ---------------------------------------------------------------------
BOOL KeyCleanQueuedKeyEvent() {
  int queued = _WmGetQueuedEventCount(EVQ_KEY);
  if (queued <= 0) {
    SysDebugPrintf(KEY_CODE,
                   "KeyClearCurrentKeyQueuedEvent : Queued Key Message does not existe\n");
    return TRUE;
  }
  const HTask orvel = OsGetTaskByName("Orvel");
  OsMessage msg;
  UINT remain = 0;
  // Without the task or a first message the queue cannot be walked. FALSE tells the caller that
  // key events are still counted as queued.
  if (orvel == INVALID_HOBJ || !OsPeekMessageByTask(orvel, &msg, &remain)) {
    SysDebugPrintf(KEY_CODE_EXCEPT,
                   "KeyClearCurrentKeyQueuedEvent : Queued Key Message is (%d),remainMsg is (%d)\n",
                   queued, remain);
    return FALSE;
  }
  UINT index = 0;
  // Walks the queue by index, leaving other messages in place. With [other, press, release] the
  // index moves to 1 and the press is deleted; the release then stands at 1 and is deleted too.
  // remain has gone from 3 to 1, which ends the loop. It also ends as soon as the key counter
  // reaches 0.
  while (_WmGetQueuedEventCount(EVQ_KEY) > 0 && index < remain) {
    if (!OsPeekMessageExByTask(orvel, &msg, index)) break;
    WmEvent* ev = reinterpret_cast<WmEvent*>(&msg);
    const UINT16 type = ev->any.type;
    if (type != EV_KEY_PRESSED && type != EV_KEY_RELEASED && type != EV_KEY_LONGPRESSED) {
      ++index;
      continue;
    }
    if (!OsDeleteMessage(&msg, index)) {
      SysDebugPrintf(
          KEY_CODE_EXCEPT,
          "KeyClearCurrentKeyQueuedEvent : Receive Message Error.. delete failed..(%d)\n", index);
      // Stepping past a message that cannot be deleted keeps the loop from trying the same one
      // forever.
      ++index;
      continue;
    }
    // The index is not raised after a deletion, because the next message has moved into this
    // place.
    --remain;
    // The counter is lowered for releases only; deleted presses and long presses leave it
    // unchanged.
    if (type == EV_KEY_RELEASED) __WmDecrementQueuedEventCount(ev);
    SysDebugPrintf(
        KEY_CODE,
        "KeyClearCurrentKeyQueuedEvent : delete succeeded..(index: %dth,eventType: 0x%x), "
        "Queued Key Release Message is (%d)\n",
        index, type, _WmGetQueuedEventCount(EVQ_KEY));
  }
  SysDebugPrintf(KEY_CODE, "KeyClearCurrentKeyQueuedEvent : Left Key Messages count is %d\n",
                 _WmGetQueuedEventCount(EVQ_KEY));
  return TRUE;
}

// ---- Operations
// ----------------------------------------------------------------------------------------
BOOL KeypadInit() {
  OemKeypadInit();
  devKey.bMultikeyMode = FALSE;
  gKeyScenario = KEY_SCENARIO_STARTED;
  return TRUE;
}

void KeypadFlushKeyBuffer() {}
void KeypadSetKeyFilter(UINT16 mask) { devKey.keyFilterMask = mask; }
UINT16 KeypadGetKeyFilter() { return devKey.keyFilterMask; }

void KeypadSetMultikeyMode(BOOL bOn) {
  // Any non-zero value is stored as TRUE. The flag is set before the port is called, since that
  // call is given no value.
  devKey.bMultikeyMode = bOn ? TRUE : FALSE;
  OemKeySetMultikeyMode();
}
BOOL KeypadGetMultikeyMode() { return devKey.bMultikeyMode; }

// Sets the touch-cover lock along with the key lock. To give the cover a different state, call
// KeySetTouchCoverLockStatus afterwards; the next call here overwrites it.
void KeySetLockStatus(KeyLockStatus status) {
  devKey.keyLockStatus = status;
  devKey.coverKeyLockStatus = status;
  SysDebugPrintf(KEY_CODE, "KeySetLockStatus :keyLockStaus is %s \n", LockName(status));
}
KeyLockStatus KeyGetLockStatus() { return devKey.keyLockStatus; }

void KeySetTouchCoverLockStatus(KeyLockStatus status) {
  devKey.coverKeyLockStatus = status;
  SysDebugPrintf(KEY_CODE, "KeySetTouchCoverLockStatus :keyTouchCoverLockStaus is %s \n",
                 LockName(status));
}
KeyLockStatus KeyGetTouchCoverLockStatus() { return devKey.coverKeyLockStatus; }

void KeySetHoldKeyLockStatus(KeyLockStatus status) {
  devKey.holdKeyLockStatus = status;
  SysDebugPrintf(KEY_CODE, "KeySetHoldKeyLockStatus: Hold Hard key status is (%d)\n", status);
}
KeyLockStatus KeyGetHoldKeyLockStatus() { return devKey.holdKeyLockStatus; }

void KeyEnableHold() {
  devKey.bEnableHoldKey = TRUE;
  SysDebugPrintf(KEY_CODE, "KeyEnableHold :Hold key is Enabled \n");
}
void KeyDisableHold() {
  devKey.bEnableHoldKey = FALSE;
  SysDebugPrintf(KEY_CODE, "KeyDisableHold :Hold key is Disabled \n");
}

void KeySetHoldKeyAwakened(BOOL b) {
  bIsHoldKeyAwakened = b ? TRUE : FALSE;
  SysDebugPrintf(KEY_CODE, "KeySetHoldKeyAwakened: %s\n", bIsHoldKeyAwakened ? "TRUE" : "FALSE");
}
BOOL KeyGetHoldKeyAwakened() {
  SysDebugPrintf(KEY_CODE, "KeyGetHoldKeyAwakened: %s\n", bIsHoldKeyAwakened ? "TRUE" : "FALSE");
  return bIsHoldKeyAwakened;
}

void KeySetQwertyKeyTestMode(BOOL b) { devKey.bQwertyKeyTestMode = b ? TRUE : FALSE; }
BOOL KeyGetQwertyKeyTestMode() { return devKey.bQwertyKeyTestMode; }

void SetSpecialKeyStatus(BOOL b) {
  gSpecialKeyState = b ? TRUE : FALSE;
  SysDebugPrintf(KEY_CODE, "SetSpecialKeyStatus: Specialkeyis %s\n",
                 gSpecialKeyState ? "PRESSED" : "RELEASED");
}
BOOL GetSpecialKeyStatus() { return gSpecialKeyState; }

BOOL _KeyIsOn() { return bKeyOn; }
UINT16 _KeyGetOnKeyCode() { return onKeyCode; }
void _KeySetVolumeKeyLongPressState(BOOL b) { bVolumeKeyLongPressed = b ? TRUE : FALSE; }
BOOL _KeyIsVolumeKeyLongPressed() { return bVolumeKeyLongPressed; }

BOOL KeyIsTouchCoverKey() { return OemKeyIsTouchCoverKey(); }
int KeyGetFolderStatus() { return OemGetFolderStatus(); }
int KeyGetTouchVersion() { return OemKeyGetTouchVersion(); }
int KeyGetModeSwitchStatus() {
  const int status = OemKeyGetModeSwitchStatus();
  SysDebugPrintf(KEY_CODE, "KeyGetModeSwitchStatus: status=%d\n", status);
  return status;
}
void KeyEnableTouchCover() {}
void KeyDisableTouchCover() {}
void KeySetTouchCoverBacklight(BOOL /*bOn*/) {}

// Lets a diagnostic command play a key through the same indications that the driver uses, so the
// injected key meets the same filters, locks and wake rules. The base command is a press, the next
// a release and the one after it a long press.
void _KeyDiagCallback(int command, char** pszBody, int tokenCount) {
  unsigned code = 0;
  // The first token is read as up to four hex digits, so "0041" becomes driver code 0x41. A
  // missing list, an empty slot or text that is not hex is logged and nothing is injected.
  if (pszBody == nullptr || tokenCount < 1 || pszBody[0] == nullptr ||
      std::sscanf(pszBody[0], "%04x", &code) != 1 || code > 0xFFFF) {
    SysDebugPrintf(KEY_CODE_EXCEPT, "_KeyDiagCallback: no key code in command %d\n", command);
    return;
  }
  switch (command) {
    case DIAG_KIND_KEYPAD:
      OemKeyPressInd((UINT16)code);
      break;
    case DIAG_KIND_KEYPAD + 1:
      OemKeyReleaseInd((UINT16)code);
      break;
    case DIAG_KIND_KEYPAD + 2:
      OemKeyLongPressInd((UINT16)code);
      break;
    default:
      break;
  }
}
