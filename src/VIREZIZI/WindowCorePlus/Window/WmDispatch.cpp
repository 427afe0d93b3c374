// The window manager's work in the event loop: the event watchdog (broker
// slot 0) and the key and touch procedure (slot 13; the expose procedure of
// slot 12 is in WmShow.cpp), the cross-task check that moves an event to the task that owns
// its window, key delivery to the focused window with its re-targeting
// rules after a focus move, and the keypad-lock hook. Touch delivery is in
// WmTouch.cpp.
//
// Each procedure is called by the event loop through the window
// procedures of the flat interface; each is one dispatch level, so windows
// destroyed by the listeners it reaches are freed when it returns.
//
// Relies on the listener calls of the manager, the keypad answers
// (WmDevicePort.h), the device manager's key codes and phone status, the
// event manager (handlers, sending, the handler call gate), the OS layer
// (tasks) and the system base (tick, reports).
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "SysConfig.h"
#include "WmDevicePort.h"
#include "WmEventPrinter.h"
#include "WmManager.h"

namespace VEZU {

namespace {

// The ear switch's key code is never offered to the keypad-lock hook.
constexpr UINT16 KEY_KEYPAD_LOCK_SKIP = VK_HP_EARSWITCH;
constexpr INT32 WM_WATCHDOG_EVENTS = 50;     // events without focus before the watchdog acts
constexpr UINT32 WM_WATCHDOG_TICKS = 20000;  // and the time they must span

BOOL IsKeyEvent(UINT16 type) {
  return type == EV_KEY_PRESSED || type == EV_KEY_RELEASED || type == EV_KEY_LONGPRESSED;
}

// Touch events the key and touch procedure handles (538..541, 543..550,
// 552, 553).
BOOL IsTouchEvent(UINT16 type) {
  return (type >= EV_TOUCH_IND && type <= EV_TOUCH_DB_PRESSED) ||
         (type >= EV_TOUCH_RELEASED && type <= EV_TOUCH_DROP) ||
         type == EV_TOUCH_HALF_LONGPRESSED || type == EV_TOUCH_UI_ACTIVATED;
}

INT16 Clamp(INT16 v, int size) {
  if (v < 0) return 0;
  if (size > 0 && v > size - 1) return (INT16)(size - 1);
  return v;
}

}  // namespace

BOOL CWmWindowManager::IsNumberKeyIncluded(const UINT16& k) {
  return k == '#' || k == '*' || (k >= '0' && k <= '9');
}
BOOL CWmWindowManager::IsFourSideKeyIncluded(const UINT16& k) {
  return k == VK_HP_UP || k == VK_HP_DOWN || k == VK_HP_SIDEUP || k == VK_HP_SIDEDOWN;
}
BOOL CWmWindowManager::IsSixSideKeyIncluded(const UINT16& k) {
  return (k >= VK_HP_LEFT && k <= VK_HP_RIGHT) || k == VK_HP_SIDEUP || k == VK_HP_SIDEDOWN;
}

HWIN CWmWindowManager::GetFocusWindow(WmScreen screen) {
  HWIN root = GetCurrentRootWindow(screen);
  if (!IsWindowValid(root)) return -1;
  CWmWindow* main = GetWindow(GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, root));
  if (main == nullptr) return -1;
  HWIN f = main->GetCurrentFocusedWindow();
  return IsWindowValid(f) ? f : -1;
}

BOOL CWmWindowManager::EventWatchdog(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  (void)pbResult;
  WmDispatchScope scope(this);
  HWIN focus = -1;
  HWIN root = GetCurrentRootWindow(SCREEN_0);
  if (IsWindowValid(root)) {
    CWmWindow* main = GetWindow(GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, root));
    if (main != nullptr) focus = main->GetCurrentFocusedWindow();
  }
  if (focus != -1) {
    m_watchdogCount = 0;
  } else if (m_FocusStarted) {
    UINT32 now = SysGetTick();
    if (m_watchdogCount == 0) m_watchdogStartTick = now;
    ++m_watchdogCount;
    // Unsigned subtraction spans a wrap of the tick counter.
    if (m_watchdogCount > WM_WATCHDOG_EVENTS && now - m_watchdogStartTick > WM_WATCHDOG_TICKS) {
      if (_WmDevKeyIsOn()) {
        _WmDevOemKeyReleaseInd(_WmDevKeyGetOnKeyCode());
        SysDebugPrintf(
            WM_CODE_LOG,
            now >= m_watchdogStartTick
                ? " CWmWindowManager::eventWatchdog : The released key event doesn't sent "
                  "to focused window\n"
                : " CWmWindowManager::eventWatchdog 2 : The released key event doesn't "
                  "sent to focused window\n");
        m_watchdogCount = 0;
      } else {
        // A screen without focus is reachable (a main window that never
        // set one, the focus lost with a destroyed window): the handset
        // recovers instead of resetting, and says so at debug level.
        RecoverFocus(m_watchdogStartTick, now);
        m_watchdogCount = 0;
        HWIN r = GetCurrentRootWindow(SCREEN_0);
        CWmWindow* main =
            IsWindowValid(r) ? GetWindow(GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, r)) : nullptr;
        if (main != nullptr) focus = main->GetCurrentFocusedWindow();
      }
    }
  }
  if (IsKeyEvent(pEvent->any.type)) pEvent->key.hDestWindow = focus;
  _WmAddEventToProcessedQueue(pEvent);
  _WmAddAdditionToCurrentPE(WM_PE_ADDITION_HWIN, (ULONG)(LONG)focus);
  *pbFiltered = FALSE;
  return TRUE;
}

void CWmWindowManager::RecoverFocus(UINT32 startTick, UINT32 now) {
  SysDebugPrintf(WM_CODE_TRACE,
                 "There have been no focus while %d events processed (startTick %d, endTick %d)\n",
                 WM_WATCHDOG_EVENTS, (int)startTick, (int)now);
  // The top main window under the current root is the one whose remembered
  // focus the dispatch reads.
  HWIN root = GetCurrentRootWindow(SCREEN_0);
  HWIN main = IsWindowValid(root) ? GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, root) : -1;
  if (!IsWindowValid(main)) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::eventWatchdog : no main window to focus on screen 0\n");
    return;
  }
  // The window of that main window focused most recently, else the main
  // window itself.
  HWIN target = main;
  for (HWIN h : m_listFocusWindow) {
    CWmWindow* w = GetWindow(h);
    if (w == nullptr || w->GetAlreadyDestroyed() || !w->GetEnable()) continue;
    if (h == main || (!IsRootWindow(h) && GetMainWindowHandle(h) == main)) {
      target = h;
      break;
    }
  }
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::eventWatchdog : focus recovered to %d\n",
                 target);
  _SetFocusWindow(target, __FILE__, __LINE__);
}

BOOL CWmWindowManager::CheckEventDelivery(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  (void)pbFiltered;
  (void)pbResult;
  HTask hTask = _WmGetTaskByEventHandler(WmGetCurrentEventHandler());
  HWIN hWin = -1;
  if (IsKeyEvent(pEvent->any.type)) {
    hWin = pEvent->key.hDestWindow;
    if (!IsWindowValid(hWin)) hWin = GetFocusWindow(SCREEN_0);
  } else if (IsTouchEvent(pEvent->any.type)) {
    hWin = GetTopmostTouchedWindow((UINT16)pEvent->touch.rectX, (UINT16)pEvent->touch.rectY,
                                   (WmScreen)pEvent->touch.screen);
    if (hWin == -1) return FALSE;
    pEvent->touch.hDestEventHandler = GetWindow(hWin)->GetEventHandler();
    pEvent->touch.hDestWindow = hWin;
  }
  HTask orvel = OsGetTaskByName("Orvel");
  if (orvel != INVALID_HOBJ && hTask == orvel && IsWindowValid(hWin)) {
    HEventHandler owner = GetWindow(hWin)->GetEventHandler();
    if (_WmGetTaskByEventHandler(owner) != hTask) {
      pEvent->any.hDestEventHandler = owner;
      WmSendEvent(pEvent);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CWmWindowManager::DispatchEventProc(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  WmDispatchScope scope(this);
  m_bFlipOnOff = _WmDevFlipIsOpened();
  UINT16 type = pEvent->any.type;
  BOOL touch = IsTouchEvent(type);
  if (!IsKeyEvent(type) && !touch) {
    *pbFiltered = FALSE;
    return TRUE;
  }
  if (touch) {
    // Each screen's touches are clamped to that screen's own size (a
    // touch of the second screen is not cut to the first one's).
    int s = pEvent->touch.screen < SYS_LCD_COUNT ? pEvent->touch.screen : int{SCREEN_0};
    pEvent->touch.rectX = Clamp(pEvent->touch.rectX, SysGetLcdWidth(s));
    pEvent->touch.rectY = Clamp(pEvent->touch.rectY, SysGetLcdHeight(s));
  }
  if (!CheckEventDelivery(pEvent, pbFiltered, pbResult)) {
    *pbFiltered = TRUE;
    return TRUE;
  }
  if (touch) {
    *pbResult = CallTouchEventHandler(pEvent, (WmScreen)pEvent->touch.screen);
    *pbFiltered = TRUE;
    return TRUE;
  }
  *pbFiltered = TRUE;
  WmScreen screen = m_bFlipOnOff ? SCREEN_0 : SCREEN_1;
  WmWindowTreeInfo* t = &m_winTreeTbl[screen];
  UINT16 keyCode = pEvent->key.keyCode;
  if (type == EV_KEY_PRESSED) {
    HWIN root = GetCurrentRootWindow(screen);
    CWmWindow* main = IsWindowValid(root)
                          ? GetWindow(GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, root))
                          : nullptr;
    if (main != nullptr) t->hWinPressed = main->GetCurrentFocusedWindow();
  }
  m_bEndLongPressedEvent = keyCode == VK_HP_END && type == EV_KEY_LONGPRESSED;
  HWIN target;
  if (IsWindowValid(t->hWinPressed)) {
    target = t->hWinPressed;
  } else if (IsWindowValid(t->hWinFocus) && _WmDevKeypadGetMultikeyMode()) {
    t->hWinPressed = t->hWinFocus;
    target = t->hWinPressed;
  } else {
    if (type != EV_KEY_PRESSED && t->bFocusFlag)
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::dispatchEventProc: Currently focused Window is invalid one "
                     "(%d) FocusChange(%d) Key Event(%d)\n",
                     t->hWinPressed, t->bFocusFlag, type);
    *pbResult = TRUE;
    return TRUE;
  }
  HEventHandler owner = GetWindow(target)->GetEventHandler();
  pEvent->key.hDestWindow = target;
  pEvent->key.hDestEventHandler = owner;
  if (!WmIsEventHandlerValid(owner)) {
    *pbResult = FALSE;
    return TRUE;
  }
  HEventHandler saved = WmGetCurrentEventHandler();
  WmSetCurrentEventHandler(owner);
  BOOL sideKey = keyCode == VK_HP_SIDEUP || keyCode == VK_HP_SIDEDOWN;
  BOOL mediaPlays = PhsGetNetAppExStatus(PHS_NET_APP_MP) == PSV_NET_APP_EX_PLAY_MODE ||
                    PhsGetNetAppExStatus(PHS_NET_APP_FMRADIO) == PSV_NET_APP_EX_PLAY_MODE ||
                    PhsGetNetAppExStatus(PHS_NET_APP_RDJ) == PSV_NET_APP_EX_PLAY_MODE;
  BOOL headsetCall = PhsIsDevInserted(PS_DEV_EARMIC) &&
                     PhsGetNetAppStatus(PHS_NET_APP_VOICE_CALLAGENT) == PSV_NET_APP_ONSERVICE;
  if (sideKey && (mediaPlays || headsetCall)) {
    CallKeyEventHandler(target, pEvent, pbResult, SCREEN_0);
  } else if (_WmDevKeyGetLockStatus() == KEY_LOCK) {
    if (!CallKeypadLockKeyEventFunc(pEvent) && IsWindowValid(target))
      CallKeyEventHandler(target, pEvent, pbResult, screen);
  } else if (IsWindowValid(target)) {
    CallKeyEventHandler(target, pEvent, pbResult, screen);
  }
  if (saved != 0) WmSetCurrentEventHandler(saved);
  *pbResult = TRUE;
  return TRUE;
}

BOOL CWmWindowManager::CallKeyEventHandler(HWIN hWin, WmEvent* pEvent, BOOL* pbResult,
                                           WmScreen screen) {
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return TRUE;
  WmWindowTreeInfo* own = GetTreeInfo(w->GetDestinationScreen());
  WmWindowTreeInfo* to = GetTreeInfo(screen);
  if (own == nullptr || to == nullptr) return TRUE;
  UINT16 type = pEvent->key.type;
  UINT16 code = pEvent->key.keyCode;
  if (type == EV_KEY_PRESSED) {
    SysDebugPrintf(
        WM_CODE_TRACE,
        "CWmWindowManager::callKeyEventHandler: EV_KEY_PRESS, hWin=%d, code=%d, type=%d\n", hWin,
        code, type);
    own->bFocusFlag = FALSE;
    if (ChangeFocusUI(pEvent->key.hDestWindow, FOCUSUI_CHANGE_BY_KEYPRESS, pEvent) == 1)
      return TRUE;
    CallListenerInternally(hWin, WM_EVENT_KEYPRESSED, *pEvent);
    return TRUE;
  }
  BOOL release = type == EV_KEY_RELEASED;
  if (!release && type != EV_KEY_LONGPRESSED) return TRUE;
  SysDebugPrintf(WM_CODE_TRACE,
                 release
                     ? "CWmWindowManager::callKeyEventHandler: EV_KEY_RELEASE, hWin=%d, code=%d, "
                       "type=%d\n"
                     : "CWmWindowManager::callKeyEventHandler: EV_KEY_LONGPRESSED, hWin=%d, "
                       "code=%d, type=%d\n",
                 hWin, code, type);
  WmEventType wmType = release ? WM_EVENT_KEYRELEASED : WM_EVENT_KEYLONGPRESSED;
  if (!own->bFocusFlag) {
    CallListenerInternally(hWin, wmType, *pEvent);
    return TRUE;
  }
  WmKeyReceivedType wants = w->GetReceiveReleasedKeyEventAfterFocuseMoved();
  BOOL sideKeys = release ? IsSixSideKeyIncluded(code) : IsFourSideKeyIncluded(code);
  BOOL retarget = (sideKeys && wants == WM_KEY_RECEIVE_SIDEKEY) ||
                  (IsNumberKeyIncluded(code) && wants == Wm_KEY_RECEIVE_NUMBER) ||
                  (!release && code == VK_HP_END);
  HWIN focus = retarget ? GetFocusWindow(screen) : -1;
  if (IsWindowValid(focus)) {
    HEventHandler owner = GetWindow(focus)->GetEventHandler();
    to->hWinPressed = focus;
    pEvent->key.hDestWindow = focus;
    pEvent->key.hDestEventHandler = owner;
    if (owner != 0) WmSetCurrentEventHandler(owner);
    CallListenerInternally(focus, wmType, *pEvent);
    return TRUE;
  }
  *pbResult = FALSE;
  if (release) {
    own->bFocusFlag = FALSE;
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::callKeyEventHandler: After Press and moving focus, ignore "
                   "released key event\n");
    return TRUE;
  }
  SysDebugPrintf(WM_CODE_LOG,
                 "CWmWindowManager::callKeyEventHandler: After Press and moving focus, ignore "
                 "released key event\n ");
  return FALSE;
}

BOOL CWmWindowManager::RegisterKeyEventCallback(WmHandleEvent callback) {
  m_keypadlockCallback = callback;
  m_hEHkeypadLock = callback != nullptr ? WmGetCurrentEventHandler() : -1;
  SysDebugPrintf(WM_CODE_LOG,
                 callback != nullptr
                     ? "CWmWindowManager::registerKeyEventCallback: KeypadLock event callback "
                       "function is registered successfully.\n"
                     : "CWmWindowManager::registerKeyEventCallback: KeypadLock event callback "
                       "function is unregistered.\n");
  return TRUE;
}

BOOL CWmWindowManager::GetKeyEventCallback(WmHandleEvent* pCallback) {
  if (m_keypadlockCallback == nullptr) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::getKeyEventCallback: KeypadLock event callback is NULL "
                   "function.\n");
    return FALSE;
  }
  if (pCallback != nullptr) *pCallback = m_keypadlockCallback;
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::getKeyEventCallback: return KeypadLock event callback function "
                 "successfully.\n");
  return TRUE;
}

BOOL CWmWindowManager::CallKeypadLockKeyEventFunc(WmEvent* pEvent) {
  WmHandleEvent hook = nullptr;
  if (!GetKeyEventCallback(&hook)) {
    SysDebugPrintf(
        WM_CODE_LOG,
        "CWmWindowManager::callKeypadLockKeyEventFunc: get keypad lock callback function "
        "failed\n");
    return FALSE;
  }
  if (pEvent->key.keyCode == KEY_KEYPAD_LOCK_SKIP) return FALSE;
  WmEventHandlerInfo* info =
      WmIsEventHandlerValid(m_hEHkeypadLock) ? WmGetEventHandlerInfo(m_hEHkeypadLock) : nullptr;
  if (info == nullptr) return FALSE;
  HEventHandler saved = WmGetCurrentEventHandler();
  WmSetCurrentEventHandler(m_hEHkeypadLock);
  BOOL r = _WmCallEHFunction(hook, info, info->eventHandler.pState, pEvent);
  if (saved != 0) WmSetCurrentEventHandler(saved);
  if (r) return TRUE;
  SysDebugPrintf(WM_CODE_LOG,
                 "CWmWindowManager::callKeypadLockKeyEventFunc: keypad lock callback function "
                 "failed\n");
  return FALSE;
}

}  // namespace VEZU
