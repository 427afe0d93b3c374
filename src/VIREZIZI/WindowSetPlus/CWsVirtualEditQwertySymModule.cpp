// The symbol module of the QWERTY keypad (CWsVirtualEditQwertyModule.h): the
// symbol pages after the number page (from page 1, with the text-emoticon pages
// where the editor offers them); a key types its whole face, past either end
// the pad returns to the number page.
//
// Relies on the shared QWERTY module base, the keypad window and its layout
// manager.
#include "CWsVirtualEditQwertyModule.h"

BOOL CWsVirtualEditQwertySymModule::Init() { return InitKeys(); }

BOOL CWsVirtualEditQwertySymModule::TouchPressed(WmState*, const WmEvent& event) {
  return PressKey(event);
}

BOOL CWsVirtualEditQwertySymModule::TouchReleased(WmState* pState, const WmEvent& event) {
  return ReleaseKey(pState, event);
}

BOOL CWsVirtualEditQwertySymModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  return LongPressKey(pState, event);
}
