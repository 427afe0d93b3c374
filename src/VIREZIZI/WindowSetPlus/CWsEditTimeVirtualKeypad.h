// CWsEditTimeVirtualKeypad: the full-screen numeric keypad of a time editor.
// It opens a popup over the client area of the editor's main window, in the
// keypad background colour, holding its own copy of the time editor (same
// style, values and ranges, with the numeric keypad below it); a titled
// source editor lends its title to the main window. The source editor
// relays its focus to the popup while it is open.
//
// Relies on the popup (CWsPopup), the time editor, the main window and the
// screen effects.
#pragma once

#include "WsWidget.h"

class CWsEditTimeVirtualKeypad {
 public:
  // Opens the keypad for a live time editor: focus on the copy, slide-up
  // effect, drawn and shown. The popup's handle, -1 on failure.
  static HWIN CreateEditTimeVirtualKeypad(HWIN hWinEditTime);
  // The time editor inside a keypad popup, -1 when none.
  static HWIN GetEditTimeWindow(HWIN hWinPopup);
};

constexpr INT32 EDITTIME_VKEYPAD_POPUP_STYLE = 0x8800;  // POPUP_STYLE_NORMAL | FREESIZE
