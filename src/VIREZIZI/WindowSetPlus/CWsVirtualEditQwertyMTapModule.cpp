// The multi-tap module of the QWERTY keypad (CWsVirtualEditQwertyModule.h): the
// letter keys send their key codes and the editor types the letter in the pad's
// letter case; the mode key turns to predictive input, the done and back keys
// also serve the full-screen virtual edit's add-word field.
//
// Relies on the shared QWERTY module base, the keypad window and its layout
// manager.
#include "CWsVirtualEditQwertyModule.h"

BOOL CWsVirtualEditQwertyMTapModule::Init() { return InitKeys(); }

BOOL CWsVirtualEditQwertyMTapModule::TouchPressed(WmState*, const WmEvent& event) {
  return PressKey(event);
}

BOOL CWsVirtualEditQwertyMTapModule::TouchReleased(WmState* pState, const WmEvent& event) {
  return ReleaseKey(pState, event);
}

BOOL CWsVirtualEditQwertyMTapModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  return LongPressKey(pState, event);
}
