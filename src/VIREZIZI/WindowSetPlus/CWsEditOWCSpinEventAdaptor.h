// CWsEditOWCSpinEventAdaptor: the listener on the candidate spin of the
// overlay word completion window (CWsEditOverlayWordCompletionWindow.h) on
// a vertical screen. A choice in the spin puts the word into the editor (or
// opens the add-word form for the last item); a finger on the spin holds
// the overlay's hide timer, which starts again when it is lifted.
//
// The overlay creates it, attaches it to its spin as window and touch
// listener, takes it off the spin and frees it when it releases its parts.
//
// Relies on the window manager core's pass-through adaptors and the spin.
#pragma once

#include "WsWidget.h"

class CWsEditOverlayWordCompletionWindow;

class CWsEditOWCSpinEventAdaptor : public VEZU::CWmWindowEventAdaptor,
                                   public VEZU::CWmTouchEventAdaptor,
                                   public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditOWCSpinEventAdaptor(CWsEditOverlayWordCompletionWindow* pOwner)
      : m_pEditOWCW(pOwner) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditOverlayWordCompletionWindow* m_pEditOWCW;
};
