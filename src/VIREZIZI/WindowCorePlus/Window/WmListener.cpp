// Listener dispatch of the window manager core: the tables that turn a
// system event type into a window-level event kind and a listener kind,
// the ProcessEvent of the four listener interfaces and the pass-through
// adaptors. See WmListener.h.
//
// Relies on the window manager (window lookup for the next listener) and
// the system base's debug print.
#include "WmListener.h"

#include <cstddef>

#include "WmManager.h"

namespace {

// System event type -> window-level kind.
struct WmEventRow {
  UINT16 system;
  WmEventType wm;
};
constexpr WmEventRow kEventRows[] = {
    {EV_CREATE, WM_EVENT_CREATE},
    {EV_DESTROY, WM_EVENT_DESTROY},
    {EV_HIDE, WM_EVENT_HIDE},
    {EV_EXPOSE, WM_EVENT_EXPOSE},
    {EV_KEY_PRESSED, WM_EVENT_KEYPRESSED},
    {EV_KEY_RELEASED, WM_EVENT_KEYRELEASED},
    {EV_KEY_LONGPRESSED, WM_EVENT_KEYLONGPRESSED},
    {EV_NOTIFY, WM_EVENT_NOTIFY},
    {EV_SHOW, WM_EVENT_SHOW},
    {EV_FOCUS, WM_EVENT_FOCUS},
    {EV_DRAW, WM_EVENT_DRAW},
    {EV_RESIZE, WM_EVENT_RESIZE},
    {EV_ROTATE, WM_EVENT_ROTATE},
    {EV_TOUCH_IND, WM_EVENT_TOUCHIND},
    {EV_TOUCH_PRESSED, WM_EVENT_TOUCHPRESS},
    {EV_TOUCH_LONGPRESSED, WM_EVENT_TOUCHLONGPRESS},
    {EV_TOUCH_DB_PRESSED, WM_EVENT_TOUCHDBPRESS},
    {EV_TOUCH_RELEASED, WM_EVENT_TOUCHRELEASE},
    {EV_TOUCH_MOVE, WM_EVENT_TOUCHMOVE},
    {EV_TOUCH_FOCUS_IN, WM_EVENT_TOUCHFOCUSIN},
    {EV_TOUCH_FOCUS_OUT, WM_EVENT_TOUCHFOCUSOUT},
    {EV_TOUCH_FLICK, WM_EVENT_TOUCHFLICK},
    {EV_TOUCH_FLICK_HOLD, WM_EVENT_TOUCHFLICKHOLD},
    {EV_TOUCH_DRAG, WM_EVENT_TOUCH_DRAG},
    {EV_TOUCH_DROP, WM_EVENT_TOUCH_DROP},
    {EV_TOUCH_UI_ACTIVATED, WM_EVENT_TOUCH_UI_ACTIVATED},
};

// Window-level kind -> listener kind and name, indexed by WmEventType.
struct WmKindRow {
  ENUM_ListenerType listener;
  const char* name;
};
constexpr WmKindRow kKindRows[WM_EVENT_END] = {
    {LISTENER_TYPE_WINDOW, "WM_EVENT_CREATE"},
    {LISTENER_TYPE_WINDOW, "WM_EVENT_DESTROY"},
    {LISTENER_TYPE_KEY, "WM_EVENT_KEYPRESSED"},
    {LISTENER_TYPE_KEY, "WM_EVENT_KEYRELEASED"},
    {LISTENER_TYPE_KEY, "WM_EVENT_KEYLONGPRESSED"},
    {LISTENER_TYPE_FOCUS, "WM_EVENT_FOCUS"},
    {LISTENER_TYPE_WINDOW, "WM_EVENT_DRAW"},
    {LISTENER_TYPE_WINDOW, "WM_EVENT_NOTIFY"},
    {LISTENER_TYPE_WINDOW, "WM_EVENT_SHOW"},
    {LISTENER_TYPE_WINDOW, "WM_EVENT_RESIZE"},
    {LISTENER_TYPE_WINDOW, "WM_EVENT_ROTATE"},
    {LISTENER_TYPE_WINDOW, "WM_EVENT_EXPOSE"},
    {LISTENER_TYPE_WINDOW, "WM_EVENT_HIDE"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCHIND"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCHPRESS"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCHLONGPRESS"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCHRELEASE"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCHMOVE"},
    {LISTENER_TYPE_NONE, "WM_EVENT_REFRESH"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCHDBPRESS"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCHFOCUSIN"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCHFOCUSOUT"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCHFLICK"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCHFLICKHOLD"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCH_DRAG"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCH_DROP"},
    {LISTENER_TYPE_TOUCH, "WM_EVENT_TOUCH_UI_ACTIVATED"},
};

// Every window view keeps its destination window at one place.
static_assert(offsetof(WmKeyEvent, hDestWindow) == offsetof(WmTouchEvent, hDestWindow));
static_assert(offsetof(WmKeyEvent, hDestWindow) == offsetof(WmNotifyEvent, hDestWindow));
static_assert(offsetof(WmKeyEvent, hDestWindow) == offsetof(WmFocusEvent, hDestWindow));
static_assert(offsetof(WmKeyEvent, hDestWindow) == offsetof(WmControlEvent, hDestWindow));
static_assert(offsetof(WmKeyEvent, hDestWindow) == offsetof(WmDrawEvent, hDestWindow));
static_assert(offsetof(WmKeyEvent, hDestWindow) == offsetof(WmExposeEvent, hDestWindow));
static_assert(offsetof(WmKeyEvent, hDestWindow) == offsetof(WmDropEvent, hDestWindow));

void LogInvalid() {
  SysDebugPrintf(WM_CODE_LOG, "processEvent :EventType is invalid. (%d)\n", WM_EVENT_END);
}

}  // namespace

WmEventType _WmConvertEventToCallback(UINT16 eventType) {
  for (const WmEventRow& r : kEventRows)
    if (r.system == eventType) return r.wm;
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::convertEventToCallback: change external event to internal "
                 "event.\n");
  return WM_EVENT_END;
}

ENUM_ListenerType _WmGetListenerTypeOfEvent(WmEventType type) {
  if (type < WM_EVENT_END && kKindRows[type].listener != LISTENER_TYPE_NONE)
    return kKindRows[type].listener;
  SysDebugPrintf(WM_CODE_LOG,
                 "CWmWindowManager::getListenerType: undefined internal event type. [%d]\n", type);
  return LISTENER_TYPE_NONE;
}

const char* _WmGetEventTypeName(WmEventType type) {
  return type < WM_EVENT_END ? kKindRows[type].name : "WM_EVENT_UNKNOWN";
}

namespace VEZU {

HWIN DestWindowOf(const WmEvent& event) { return event.key.hDestWindow; }
void SetDestWindowOf(WmEvent& event, HWIN hWin) { event.key.hDestWindow = hWin; }

BOOL CallNextInner(HWIN hDestWindow, WmState* pState, const WmEvent& event) {
  CWmWindow* w = CWmWindowManager::GetInstance()->GetWindow(hDestWindow);
  if (w == nullptr) return FALSE;
  return w->CallNextListener(pState, event);
}

BOOL CWmWindowListener::ProcessEvent(WmState* pState, const WmEvent& event) {
  WmEventType t = _WmConvertEventToCallback(event.any.type);
  switch (t) {
    case WM_EVENT_DESTROY:
      return Destroy(pState, event);
    case WM_EVENT_DRAW:
      return Draw(pState, event);
    case WM_EVENT_NOTIFY:
      return Notify(pState, event);
    case WM_EVENT_SHOW:
      return Show(pState, event);
    case WM_EVENT_RESIZE:
      return Resize(pState, event);
    case WM_EVENT_ROTATE:
      return Rotate(pState, event);
    case WM_EVENT_EXPOSE:
      return Expose(pState, event);
    case WM_EVENT_HIDE:
      return Hide(pState, event);
    case WM_EVENT_END:
      LogInvalid();
      return FALSE;
    default:
      SysDebugPrintf(WM_CODE_LOG, "processEvent : Not Found matched window event type. \n");
      return FALSE;
  }
}

BOOL CWmKeyListener::ProcessEvent(WmState* pState, const WmEvent& event) {
  WmEventType t = _WmConvertEventToCallback(event.any.type);
  switch (t) {
    case WM_EVENT_KEYPRESSED:
      return KeyPressed(pState, event);
    case WM_EVENT_KEYRELEASED:
      return KeyReleased(pState, event);
    case WM_EVENT_KEYLONGPRESSED:
      return KeyLongPressed(pState, event);
    case WM_EVENT_END:
      LogInvalid();
      return FALSE;
    default:
      SysDebugPrintf(WM_CODE_LOG, "processEvent : Not Found matched Key event type. \n");
      return FALSE;
  }
}

BOOL CWmFocusListener::ProcessEvent(WmState* pState, const WmEvent& event) {
  return event.focus.bFocus != 0 ? FocusIn(pState, event) : FocusOut(pState, event);
}

BOOL CWmTouchListener::ProcessEvent(WmState* pState, const WmEvent& event) {
  WmEventType t = _WmConvertEventToCallback(event.any.type);
  switch (t) {
    case WM_EVENT_TOUCHIND:
      return TouchIndicated(pState, event);
    case WM_EVENT_TOUCHPRESS:
      return TouchPressed(pState, event);
    case WM_EVENT_TOUCHLONGPRESS:
      return TouchLongPressed(pState, event);
    case WM_EVENT_TOUCHRELEASE:
      return TouchReleased(pState, event);
    case WM_EVENT_TOUCHMOVE:
      return TouchMoved(pState, event);
    case WM_EVENT_TOUCHDBPRESS:
      return TouchDoublePressed(pState, event);
    case WM_EVENT_TOUCHFOCUSIN:
      return TouchFocusIn(pState, event);
    case WM_EVENT_TOUCHFOCUSOUT:
      return TouchFocusOut(pState, event);
    case WM_EVENT_TOUCHFLICK:
      return TouchFlicked(pState, event);
    case WM_EVENT_TOUCHFLICKHOLD:
      return TouchFlickHeld(pState, event);
    case WM_EVENT_TOUCH_DRAG:
      return TouchDragged(pState, event);
    case WM_EVENT_TOUCH_DROP:
      return TouchDropped(pState, event);
    case WM_EVENT_TOUCH_UI_ACTIVATED:
      return TouchUIActivated(pState, event);
    case WM_EVENT_END:
      LogInvalid();
      return FALSE;
    default:
      SysDebugPrintf(WM_CODE_LOG, "processEvent : Not Found matched window event type. \n");
      return FALSE;
  }
}

// Every adaptor handler hands the event to the next listener of its
// destination window.
#define WM_PASS_ON(cls, name)                                 \
  BOOL cls::name(WmState* pState, const WmEvent& event) {     \
    return CallNextInner(DestWindowOf(event), pState, event); \
  }

CWmWindowEventAdaptor::CWmWindowEventAdaptor() {
  SetType(LISTENER_TYPE_WINDOW);
  SetEventHandler(WmGetCurrentEventHandler());
}
WM_PASS_ON(CWmWindowEventAdaptor, Draw)
WM_PASS_ON(CWmWindowEventAdaptor, Notify)
WM_PASS_ON(CWmWindowEventAdaptor, Show)
WM_PASS_ON(CWmWindowEventAdaptor, Resize)
WM_PASS_ON(CWmWindowEventAdaptor, Rotate)
WM_PASS_ON(CWmWindowEventAdaptor, Expose)
WM_PASS_ON(CWmWindowEventAdaptor, Hide)
WM_PASS_ON(CWmWindowEventAdaptor, Destroy)

CWmKeyEventAdaptor::CWmKeyEventAdaptor() {
  SetType(LISTENER_TYPE_KEY);
  SetEventHandler(WmGetCurrentEventHandler());
}
WM_PASS_ON(CWmKeyEventAdaptor, KeyPressed)
WM_PASS_ON(CWmKeyEventAdaptor, KeyReleased)
WM_PASS_ON(CWmKeyEventAdaptor, KeyLongPressed)

CWmFocusEventAdaptor::CWmFocusEventAdaptor() {
  SetType(LISTENER_TYPE_FOCUS);
  SetEventHandler(WmGetCurrentEventHandler());
}
WM_PASS_ON(CWmFocusEventAdaptor, FocusIn)
WM_PASS_ON(CWmFocusEventAdaptor, FocusOut)

CWmTouchEventAdaptor::CWmTouchEventAdaptor() {
  SetType(LISTENER_TYPE_TOUCH);
  SetEventHandler(WmGetCurrentEventHandler());
}
WM_PASS_ON(CWmTouchEventAdaptor, TouchIndicated)
WM_PASS_ON(CWmTouchEventAdaptor, TouchPressed)
WM_PASS_ON(CWmTouchEventAdaptor, TouchLongPressed)
WM_PASS_ON(CWmTouchEventAdaptor, TouchReleased)
WM_PASS_ON(CWmTouchEventAdaptor, TouchMoved)
WM_PASS_ON(CWmTouchEventAdaptor, TouchDoublePressed)
WM_PASS_ON(CWmTouchEventAdaptor, TouchFocusIn)
WM_PASS_ON(CWmTouchEventAdaptor, TouchFocusOut)
WM_PASS_ON(CWmTouchEventAdaptor, TouchFlicked)
WM_PASS_ON(CWmTouchEventAdaptor, TouchFlickHeld)
WM_PASS_ON(CWmTouchEventAdaptor, TouchDragged)
WM_PASS_ON(CWmTouchEventAdaptor, TouchDropped)
WM_PASS_ON(CWmTouchEventAdaptor, TouchUIActivated)

#undef WM_PASS_ON

}  // namespace VEZU
