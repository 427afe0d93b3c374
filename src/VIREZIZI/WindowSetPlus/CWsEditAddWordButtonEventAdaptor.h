// CWsEditAddWordButtonEventAdaptor: the touch listener on the OK and Back
// buttons of the overlay word completion window's add-word form
// (CWsEditOverlayWordCompletionWindow.h, horizontal screen). OK puts the
// field's word into the editor and the user dictionary; both close the form
// and hide the overlay, and the editor gets the focus back.
//
// One object serves both buttons. It is a shared object of the window core
// (auto delete, counted by the listener lists that hold it): the overlay
// keeps one count and lets go of it with Release, so that a button that
// outlives the overlay's clean-up still holds a live listener, which then
// passes every event on.
//
// Relies on the overlay's shared listener part (CWsEditOWCEventAdaptor.h)
// and the application sound service.
#pragma once

#include "CWsEditOWCEventAdaptor.h"
#include "WsWidget.h"

// Effect sound of a touched on-screen key.
constexpr INT32 OWC_SOUND_TOUCH_KEY_VIRTUAL = 72;

class CWsEditAddWordButtonEventAdaptor
    : public CWsEditOWCSharedAdaptor<VEZU::CWmTouchEventAdaptor> {
 public:
  using CWsEditOWCSharedAdaptor::CWsEditOWCSharedAdaptor;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
};
