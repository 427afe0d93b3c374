// The predictive (T9) module of the QWERTY keypad
// (CWsVirtualEditQwertyModule.h): the letter keys send their key codes to the
// editor, whose engine predicts the word; the mode key turns back to multi-tap
// input.
//
// Relies on the shared QWERTY module base, the keypad window and its layout
// manager.
#include "CWsVirtualEditQwertyModule.h"

BOOL CWsVirtualEditQwertyAmbigModule::Init() { return InitKeys(); }

BOOL CWsVirtualEditQwertyAmbigModule::TouchPressed(WmState*, const WmEvent& event) {
  return PressKey(event);
}

BOOL CWsVirtualEditQwertyAmbigModule::TouchReleased(WmState* pState, const WmEvent& event) {
  return ReleaseKey(pState, event);
}

BOOL CWsVirtualEditQwertyAmbigModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  return LongPressKey(pState, event);
}
