// Listeners of the window manager core: the listener base class CWmListener,
// its four interfaces (window, key, focus, touch) with one virtual handler
// per event kind, and the pass-through adaptors that implement every handler
// by handing the event to the next listener of the destination window.
//
// A window keeps its listeners in four ordered lists (CWmWindowEvent,
// WmWindowEvent.h). Delivering an event calls the first listener of the
// matching list; each listener decides whether the rest of the list sees it
// (by calling its adaptor's handler or CWmWindow::CallNextListener) and its
// result is the deliverer's result. Widgets derive their listeners from the
// adaptors and override only the handlers they need.
//
// A listener whose m_bAutoDelete is TRUE was made by the flat window
// interface and is at the same time a CWmObject: the lists share it through
// that object's reference count and delete it when the last list lets go.
// Other listeners belong to whoever created them.
//
// Relies on the window core's types and the event record.
#pragma once

#include "MemMgr.h"
#include "WmTypes.h"

struct WmState;  // an event handler's state record, opaque here

namespace VEZU {

class CWmListener {
 public:
  MEM_DECLARE_OPERATORS()
  CWmListener() : m_ListenerType(LISTENER_TYPE_NONE), m_bAutoDelete(FALSE), m_EventHandlerID(-1) {}
  virtual ~CWmListener() {}

  // Dispatches the event to this listener's handler for its kind.
  virtual BOOL ProcessEvent(WmState* pState, const WmEvent& event) = 0;
  // Drops one callback (callback adaptors only); TRUE for plain listeners.
  virtual BOOL RemoveCallback(WmEventType type, WmHandleEvent handleEvent) {
    (void)type;
    (void)handleEvent;
    return TRUE;
  }
  // TRUE when a callback adaptor holds no callback any more; plain
  // listeners are never empty.
  virtual BOOL AreYouEmpty() { return FALSE; }
  // TRUE when the other listener serves the same callbacks (adaptors only).
  virtual BOOL IsSameListener(CWmListener* pOther) {
    (void)pOther;
    return FALSE;
  }
  virtual WmHandleEvent FindEventHandler(WmEventType type) {
    (void)type;
    return nullptr;
  }

  ENUM_ListenerType GetType() const { return m_ListenerType; }
  void SetType(ENUM_ListenerType type) { m_ListenerType = type; }
  BOOL GetAutoDelete() const { return m_bAutoDelete; }
  void SetAutoDelete(BOOL b) { m_bAutoDelete = b; }
  HEventHandler GetEventHandler() const { return m_EventHandlerID; }
  void SetEventHandler(HEventHandler h) { m_EventHandlerID = h; }

 protected:
  ENUM_ListenerType m_ListenerType;
  BOOL m_bAutoDelete;
  HEventHandler m_EventHandlerID;
};

class CWmWindowListener : public CWmListener {
 public:
  BOOL ProcessEvent(WmState* pState, const WmEvent& event) override;
  virtual BOOL Draw(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Notify(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Show(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Resize(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Rotate(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Expose(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Hide(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Destroy(WmState* pState, const WmEvent& event) {
    (void)pState;
    (void)event;
    return TRUE;
  }
};

class CWmKeyListener : public CWmListener {
 public:
  BOOL ProcessEvent(WmState* pState, const WmEvent& event) override;
  virtual BOOL KeyPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL KeyReleased(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL KeyLongPressed(WmState* pState, const WmEvent& event) = 0;
};

class CWmFocusListener : public CWmListener {
 public:
  // FocusIn when the focus view's bFocus is non-zero, else FocusOut.
  BOOL ProcessEvent(WmState* pState, const WmEvent& event) override;
  virtual BOOL FocusIn(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL FocusOut(WmState* pState, const WmEvent& event) = 0;
};

class CWmTouchListener : public CWmListener {
 public:
  BOOL ProcessEvent(WmState* pState, const WmEvent& event) override;
  virtual BOOL TouchIndicated(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchLongPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchReleased(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchMoved(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchFocusIn(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchFocusOut(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchFlicked(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchFlickHeld(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchDragged(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchDropped(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL TouchUIActivated(WmState* pState, const WmEvent& event) = 0;
};

// Hands the event to the next listener of the window named by hDestWindow;
// FALSE when that names no window.
BOOL CallNextInner(HWIN hDestWindow, WmState* pState, const WmEvent& event);

// The destination window of a window, key, focus, notify or touch event
// (every window view keeps it at the same place, right after the header).
HWIN DestWindowOf(const WmEvent& event);
void SetDestWindowOf(WmEvent& event, HWIN hWin);

// Pass-through adaptors: every handler hands the event on; the owner is the
// event handler current at construction.
class CWmWindowEventAdaptor : public CWmWindowListener {
 public:
  CWmWindowEventAdaptor();
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
};

class CWmKeyEventAdaptor : public CWmKeyListener {
 public:
  CWmKeyEventAdaptor();
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
};

class CWmFocusEventAdaptor : public CWmFocusListener {
 public:
  CWmFocusEventAdaptor();
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
};

class CWmTouchEventAdaptor : public CWmTouchListener {
 public:
  CWmTouchEventAdaptor();
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlickHeld(WmState* pState, const WmEvent& event) override;
  BOOL TouchDragged(WmState* pState, const WmEvent& event) override;
  BOOL TouchDropped(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
};

}  // namespace VEZU
