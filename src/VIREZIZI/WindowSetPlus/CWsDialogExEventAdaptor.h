// The event adaptors of the scrolling dialog (CWsDialogEx): small listeners,
// one per role, that hold a pointer back to the dialog and hand the events
// they override to its handlers; every other event goes on to the window's
// next listener unchanged. The dialog owns them.
//
// - scroll adaptor: on the scroll bar, or on a touch screen on the dialog
//   itself (touches on the dialog's own area).
// - item adaptor: the dialog (key part) and every item (keys, focus, touches).
// - parent adaptor: an item that owns linked sub-items (focus in).
// - child adaptor: linked sub-items; its focus part also sits on the dialog.
//
// Relies on the window manager core's listeners.
#pragma once

#include "WmListener.h"

class CWsDialogEx;

class CWsDialogExScrollEventAdaptor : public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsDialogExScrollEventAdaptor(CWsDialogEx* p) : m_pDialogExWin(p) {}
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;

 private:
  CWsDialogEx* m_pDialogExWin;
};

class CWsDialogExItemEventAdaptor : public VEZU::CWmKeyEventAdaptor,
                                    public VEZU::CWmFocusEventAdaptor,
                                    public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsDialogExItemEventAdaptor(CWsDialogEx* p) : m_pDialogExWin(p) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlickHeld(WmState* pState, const WmEvent& event) override;
  VEZU::CWmListener* KeyPart() { return static_cast<VEZU::CWmKeyEventAdaptor*>(this); }
  VEZU::CWmListener* FocusPart() { return static_cast<VEZU::CWmFocusEventAdaptor*>(this); }
  VEZU::CWmListener* TouchPart() { return static_cast<VEZU::CWmTouchEventAdaptor*>(this); }

 private:
  CWsDialogEx* m_pDialogExWin;
};

class CWsDialogExParentEventAdaptor : public VEZU::CWmFocusEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsDialogExParentEventAdaptor(CWsDialogEx* p) : m_pDialogExWin(p) {}
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;

 private:
  CWsDialogEx* m_pDialogExWin;
};

class CWsDialogExChildEventAdaptor : public VEZU::CWmKeyEventAdaptor,
                                     public VEZU::CWmFocusEventAdaptor,
                                     public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsDialogExChildEventAdaptor(CWsDialogEx* p) : m_pDialogExWin(p) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlickHeld(WmState* pState, const WmEvent& event) override;
  VEZU::CWmListener* KeyPart() { return static_cast<VEZU::CWmKeyEventAdaptor*>(this); }
  VEZU::CWmListener* FocusPart() { return static_cast<VEZU::CWmFocusEventAdaptor*>(this); }
  VEZU::CWmListener* TouchPart() { return static_cast<VEZU::CWmTouchEventAdaptor*>(this); }

 private:
  CWsDialogEx* m_pDialogExWin;
};
