// CWsEditAddWordEditFieldEventAdaptor: the key and window listener on the
// edit field of the overlay word completion window's add-word form
// (CWsEditOverlayWordCompletionWindow.h). The field edits with every key;
// the confirm keys store the word and the cancel keys drop it, both close
// the form. While the on-screen keypad edits the field, the keypad's mode
// menu is drawn again after the field so that it stays on top.
//
// The overlay creates it, attaches it to the add-word field and frees it
// with itself (after the field has gone).
//
// Relies on the window manager core's pass-through adaptors, the screen
// direction of the widget library and the on-screen keypad.
#pragma once

#include "WsWidget.h"

class CWsEditOverlayWordCompletionWindow;

class CWsEditAddWordEditFieldEventAdaptor : public VEZU::CWmKeyEventAdaptor,
                                            public VEZU::CWmWindowEventAdaptor,
                                            public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditAddWordEditFieldEventAdaptor(CWsEditOverlayWordCompletionWindow* pOwner)
      : m_pEditOWCW(pOwner) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditOverlayWordCompletionWindow* m_pEditOWCW;
};
