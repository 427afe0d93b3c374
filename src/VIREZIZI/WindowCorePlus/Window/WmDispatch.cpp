// The window manager's work in the event loop: the event watchdog (broker
// slot 0), the expose procedure (slot 12) and the key and touch procedure
// (slot 13), the cross-task check that moves an event to the task that owns
// its window, key delivery to the focused window with its re-targeting
// rules after a focus move, and the keypad-lock hook.
//
// Each procedure is called by the event loop through the window
// procedures of the flat interface; each is one dispatch level, so windows
// destroyed by the listeners it reaches are freed when it returns.
//
// Relies on the listener calls of the manager, the keypad answers
// (WmDevicePort.h), the device manager's phone status, the event manager (handlers, sending, the
// handler call gate), the OS layer (tasks) and the system base (tick, reports).
#include "DevPhoneStatus.h"
#include "WmDevicePort.h"
#include "WmManager.h"

namespace VEZU {

namespace {

constexpr UINT16 KEY_END = 212;                // the End key
constexpr UINT16 KEY_KEYPAD_LOCK_SKIP = 1115;  // never offered to the keypad-lock hook
constexpr UINT16 KEY_SIDE_UP = 213;
constexpr UINT16 KEY_SIDE_DOWN = 214;
constexpr INT32 WM_WATCHDOG_EVENTS = 50;     // events without focus before the watchdog acts
constexpr UINT32 WM_WATCHDOG_TICKS = 20000;  // and the time they must span
// Phone-status values the side keys look at.
constexpr UINT8 kNetAppOnService = 5;   // PSV_NET_APP_ONSERVICE
constexpr UINT8 kNetAppExPlayMode = 2;  // PSV_NET_APP_EX_PLAY_MODE

BOOL IsKeyEvent(UINT16 type) {
  return type == EV_KEY_PRESSED || type == EV_KEY_RELEASED || type == EV_KEY_LONGPRESSED;
}

}  // namespace

BOOL CWmWindowManager::IsNumberKeyIncluded(const UINT16& k) {
  return k == '#' || k == '*' || (k >= '0' && k <= '9');
}
BOOL CWmWindowManager::IsFourSideKeyIncluded(const UINT16& k) {
  return k == 194 || k == 195 || k == KEY_SIDE_UP || k == KEY_SIDE_DOWN;
}
BOOL CWmWindowManager::IsSixSideKeyIncluded(const UINT16& k) {
  return (k >= 193 && k <= 196) || k == KEY_SIDE_UP || k == KEY_SIDE_DOWN;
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
        _SysSaveAssertMsg(
            "There have been no focus while %d events processed (startTick %d, "
            "endTick %d)",
            WM_WATCHDOG_EVENTS, (int)m_watchdogStartTick, (int)now);
        NEVER_GET_HERE();
      }
    }
  }
  if (IsKeyEvent(pEvent->any.type)) pEvent->key.hDestWindow = focus;
  *pbFiltered = FALSE;
  return TRUE;
}

BOOL CWmWindowManager::CheckEventDelivery(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  (void)pbFiltered;
  (void)pbResult;
  HTask hTask = _WmGetTaskByEventHandler(WmGetCurrentEventHandler());
  HWIN hWin = -1;
  if (IsKeyEvent(pEvent->any.type)) {
    hWin = pEvent->key.hDestWindow;
    if (!IsWindowValid(hWin)) hWin = GetFocusWindow(SCREEN_0);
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
  // Touch events are routed by the touch dispatch; until a window takes
  // them they go on to the destination handler like any other event.
  if (!IsKeyEvent(type)) {
    *pbFiltered = FALSE;
    return TRUE;
  }
  if (!CheckEventDelivery(pEvent, pbFiltered, pbResult)) {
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
  m_bEndLongPressedEvent = keyCode == KEY_END && type == EV_KEY_LONGPRESSED;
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
  BOOL sideKey = keyCode == KEY_SIDE_UP || keyCode == KEY_SIDE_DOWN;
  BOOL mediaPlays = PhsGetNetAppExStatus(PHS_NET_APP_MP) == kNetAppExPlayMode ||
                    PhsGetNetAppExStatus(PHS_NET_APP_FMRADIO) == kNetAppExPlayMode ||
                    PhsGetNetAppExStatus(PHS_NET_APP_RDJ) == kNetAppExPlayMode;
  BOOL headsetCall = PhsIsDevInserted(PS_DEV_EARMIC) &&
                     PhsGetNetAppStatus(PHS_NET_APP_VOICE_CALLAGENT) == kNetAppOnService;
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
                  (!release && code == KEY_END);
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

BOOL CWmWindowManager::DispatchExposeEventProc(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  (void)pbResult;
  WmDispatchScope scope(this);
  *pbFiltered = FALSE;
  UINT16 type = pEvent->any.type;
  if (type == EV_HIDE) {
    HWIN dest = pEvent->hide.hDestWindow;
    CWmWindow* w = GetWindow(dest);
    if (w == nullptr) {
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::dispatchExposeEventProc: hWinDest: %d is not valid. Hide "
                     "event is discarded\n",
                     dest);
      *pbFiltered = TRUE;
      return TRUE;
    }
    if (w->GetFirstDrawn()) CallListenerInternally(dest, WM_EVENT_HIDE, *pEvent);
    if (IsWindowValid(dest)) w->SetFirstDrawn(FALSE);
    return TRUE;
  }
  if (type != EV_EXPOSE) return TRUE;
  HWIN dest = pEvent->expose.hDestWindow;
  if (m_bBlockDispatchExpose || m_bBlockAllExpose) {
    SysDebugPrintf(
        WM_CODE_LOG,
        "CWmWindowManager::dispatchExposeEventProc: for Dispatch : m_bBlockDispatchExpose "
        "is TRUE or m_bBlockAllExpose is TRUE\n");
    *pbFiltered = TRUE;
    return TRUE;
  }
  if (m_bBlockExpose) {
    if (dest == -1 || dest != GetIdleMainWindowHandle()) {
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::dispatchExposeEventProc: for End all : hWinDest: %d is not "
                     "valid. Expose event is discarded\n",
                     dest);
      *pbFiltered = TRUE;
      return TRUE;
    }
    m_bBlockExpose = FALSE;
  }
  CWmWindow* w = GetWindow(dest);
  if (w == nullptr) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::dispatchExposeEventProc: hWinDest: %d is not valid. Expose "
                   "event is discarded\n",
                   dest);
    *pbFiltered = TRUE;
    return TRUE;
  }
  if (w->GetWindowVisibility() != WINDOW_STATE_SHOW) {
    *pbFiltered = TRUE;
    return TRUE;
  }
  CallListenerInternally(dest, WM_EVENT_EXPOSE, *pEvent);
  return TRUE;
}

}  // namespace VEZU
