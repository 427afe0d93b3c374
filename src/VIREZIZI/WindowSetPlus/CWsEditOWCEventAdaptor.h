// Listener objects of the overlay word completion window
// (CWsEditOverlayWordCompletionWindow.h): the touch listener of its
// candidate list, which focuses a touched row and chooses the row the
// finger is lifted on, and the key hook that the overlay puts in front of
// the main window's key listeners on a horizontal screen so that the
// arrow and choice keys reach the overlay while the editor keeps the focus.
//
// Each holds a pointer back to the overlay, which creates them. They are
// shared objects of the window core (auto-delete listeners counted by the
// lists that hold them): the overlay keeps one count and lets go of it
// with Release, so that a list that outlives the overlay's own clean-up
// (a child destroyed with the overlay) still holds a live listener, which
// then passes every event on.
//
// Relies on the window manager core's pass-through adaptors.
#pragma once

#include "WsWidget.h"

class CWsEditOverlayWordCompletionWindow;

// The shared part of the overlay's listeners: the pass-through adaptor of
// their kind, the pointer back to the overlay and the count the overlay
// keeps (taken on creation, given back with Release).
template <class EventAdaptor>
class CWsEditOWCSharedAdaptor : public EventAdaptor, public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditOWCSharedAdaptor(CWsEditOverlayWordCompletionWindow* pOwner)
      : m_pEditOWCW(pOwner) {
    this->SetAutoDelete(TRUE);
    this->IncreaseCount();
  }
  // The owner's count goes; the listener forgets its owner.
  void Release() {
    m_pEditOWCW = nullptr;
    if (this->DecreaseCount() <= 0)
      VEZU::CWmWindowManager::GetInstance()->DeleteDeferred(this, INVALID_HOBJ);
  }

 protected:
  CWsEditOverlayWordCompletionWindow* m_pEditOWCW;
};

class CWsEditOWCListEventAdaptor : public CWsEditOWCSharedAdaptor<VEZU::CWmTouchEventAdaptor> {
 public:
  using CWsEditOWCSharedAdaptor::CWsEditOWCSharedAdaptor;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
};

// Forwards the keys of the windows it is hooked into to the overlay's key
// handlers; the overlay passes the keys it does not take on.
class CWsEditOWCKeyHookAdaptor : public CWsEditOWCSharedAdaptor<VEZU::CWmKeyEventAdaptor> {
 public:
  using CWsEditOWCSharedAdaptor::CWsEditOWCSharedAdaptor;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
};
