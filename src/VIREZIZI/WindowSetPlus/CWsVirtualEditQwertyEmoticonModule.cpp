// The text-emoticon module of the QWERTY keypad (CWsVirtualEditQwertyModule.h):
// text-emoticon pages, made only on an explicit request for its module type; a
// key types its whole emoticon, the page keys run round the emoticon set.
//
// Relies on the shared QWERTY module base, the keypad window and its layout
// manager.
#include "CWsVirtualEditQwertyModule.h"

BOOL CWsVirtualEditQwertyEmoticonModule::Init() { return InitKeys(); }

BOOL CWsVirtualEditQwertyEmoticonModule::TouchPressed(WmState*, const WmEvent& event) {
  return PressKey(event);
}

BOOL CWsVirtualEditQwertyEmoticonModule::TouchReleased(WmState* pState, const WmEvent& event) {
  return ReleaseKey(pState, event);
}

BOOL CWsVirtualEditQwertyEmoticonModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  return LongPressKey(pState, event);
}
