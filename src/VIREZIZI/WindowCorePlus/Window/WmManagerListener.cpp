// The window manager's entry points that run a window's listeners in the
// context of the window's owner: the owning event handler is made current
// and its module is pushed as the caller module for the length of the call,
// and both are put back afterwards. Every delivery of key, touch and window
// events goes through here; each call is one dispatch level, so windows
// destroyed by the listeners are freed only when the outermost level ends.
//
// Relies on the event manager (current handler, handler records), the OS
// layer (caller-module stack) and the window object.
#include "WmManager.h"

namespace VEZU {

namespace {

enum class Which { First, Last };

BOOL CallInOwnerContext(CWmWindowManager* mgr, CWmWindow* w, const WmEvent& event, Which which) {
  WmDispatchScope scope(mgr);
  HEventHandler saved = WmGetCurrentEventHandler();
  HEventHandler owner = w->GetEventHandler();
  WmEventHandlerInfo* info = WmIsEventHandlerValid(owner) ? WmGetEventHandlerInfo(owner) : nullptr;
  if (info == nullptr) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::CallLastListener() : Deprecated. WinSet must implement "
                   "EventListener.\n");
    return FALSE;
  }
  WmSetCurrentEventHandler(owner);
  DID did;
  if (!ASSERT_TEXT((did = info->did) != INVALID_DID,
                   "(did = pEventHandlerInfo->did) != INVALID_DID")) {
    if (saved != 0) WmSetCurrentEventHandler(saved);
    return FALSE;
  }
  _OsPushCallerDID(did);
  HWIN hWin = w->GetHandle();
  WmEventType type = _WmConvertEventToCallback(event.any.type);
  BOOL result = which == Which::First ? w->CallFirstListener(w->GetWmState(), event)
                                      : w->callLastListener(w->GetWmState(), event);
  if (!result) {
    if (which == Which::First)
      SysDebugPrintf(
          WM_CODE_LOG,
          "CWmWindowManager::callListenerInternally: callback function fail.(%s %d %d)\n",
          _WmGetEventTypeName(type), type, hWin);
    else
      SysDebugPrintf(
          WM_CODE_LOG,
          "CWmWindowManager::callListenerGeneral: callback function fail.(%s %s %d %d)\n",
          WmGetEventHandlerName(owner), w->GetWindowName(), type, hWin);
  }
  DID popDid = _OsPopCallerDID();
  if (popDid != did) {
    _SysSaveAssertMsg("popDid=%#x,did=%#x", (unsigned)popDid, (unsigned)did);
    ASSERT_TEXT(FALSE, "(popDid = _OsPopCallerDID()) == did");
  }
  if (saved != 0) WmSetCurrentEventHandler(saved);
  return result;
}

}  // namespace

BOOL CWmWindowManager::CallListenerInternally(const HWIN& hWin, WmEventType type,
                                              const WmEvent& event) {
  (void)type;  // the list is chosen by the event's own type
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return FALSE;
  return CallInOwnerContext(this, w, event, Which::First);
}

BOOL CWmWindowManager::CallLastListener(const WmEvent& event) {
  CWmWindow* w = GetWindow(DestWindowOf(event));
  if (w == nullptr) return FALSE;
  return CallInOwnerContext(this, w, event, Which::Last);
}

BOOL CWmWindowManager::CallListenerInternallyRecursive(HWIN hWin, WmEventType type,
                                                       WmEvent& event) {
  WmEvent copy = event;
  SetDestWindowOf(copy, hWin);
  CallListenerInternally(hWin, type, copy);
  for (HWIN c = IsWindowValid(hWin) ? GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin) : -1;
       c != -1;) {
    HWIN next = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c);
    CallListenerInternallyRecursive(c, type, copy);
    c = IsWindowValid(next) ? next : -1;
  }
  return TRUE;
}

}  // namespace VEZU
