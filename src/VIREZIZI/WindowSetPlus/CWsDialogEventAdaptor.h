// The event adaptors of the resource dialog (CWsDialog): small listeners,
// one per role, that hold a pointer back to the dialog and hand the events
// they override to its handlers; every other event goes on to the window's
// next listener unchanged (the behaviour of the core's pass-through
// adaptors). The dialog owns them.
//
// - scroll adaptor: on the scroll bar, its touches.
// - item adaptor: hooked on the dialog and every item (keys, focus, touches).
// - parent adaptor: on an item that owns linked sub-items (focus in).
// - child adaptor: on linked sub-items (keys, focus in, touches).
//
// Relies on the window manager core's listeners.
#pragma once

#include "WmListener.h"

class CWsDialog;

class CWsDialogScrollEventAdaptor : public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsDialogScrollEventAdaptor(CWsDialog* p);
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;

 private:
  CWsDialog* m_pDialogWin;
};

class CWsDialogItemEventAdaptor : public VEZU::CWmKeyEventAdaptor,
                                  public VEZU::CWmFocusEventAdaptor,
                                  public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsDialogItemEventAdaptor(CWsDialog* p);
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlickHeld(WmState* pState, const WmEvent& event) override;
  VEZU::CWmListener* KeyPart() { return static_cast<VEZU::CWmKeyEventAdaptor*>(this); }
  VEZU::CWmListener* FocusPart() { return static_cast<VEZU::CWmFocusEventAdaptor*>(this); }
  VEZU::CWmListener* TouchPart() { return static_cast<VEZU::CWmTouchEventAdaptor*>(this); }

 private:
  CWsDialog* m_pDialogWin;
};

class CWsDialogParentEventAdaptor : public VEZU::CWmFocusEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsDialogParentEventAdaptor(CWsDialog* p);
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;

 private:
  CWsDialog* m_pDialogWin;
};

class CWsDialogChildEventAdaptor : public VEZU::CWmKeyEventAdaptor,
                                   public VEZU::CWmFocusEventAdaptor,
                                   public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsDialogChildEventAdaptor(CWsDialog* p);
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  VEZU::CWmListener* KeyPart() { return static_cast<VEZU::CWmKeyEventAdaptor*>(this); }
  VEZU::CWmListener* FocusPart() { return static_cast<VEZU::CWmFocusEventAdaptor*>(this); }
  VEZU::CWmListener* TouchPart() { return static_cast<VEZU::CWmTouchEventAdaptor*>(this); }

 private:
  CWsDialog* m_pDialogWin;
};
