// The number module of the QWERTY keypad (CWsVirtualEditQwertyModule.h): the
// digits and the first symbol page (page 0); a key types the first character of
// its face, the page keys turn to the symbol module's pages.
//
// Relies on the shared QWERTY module base, the keypad window and its layout
// manager.
#include "CWsVirtualEditQwertyModule.h"

BOOL CWsVirtualEditQwertyNumModule::Init() { return InitKeys(); }

BOOL CWsVirtualEditQwertyNumModule::TouchPressed(WmState*, const WmEvent& event) {
  return PressKey(event);
}

BOOL CWsVirtualEditQwertyNumModule::TouchReleased(WmState* pState, const WmEvent& event) {
  return ReleaseKey(pState, event);
}

BOOL CWsVirtualEditQwertyNumModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  return LongPressKey(pState, event);
}
