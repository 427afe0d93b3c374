// Shared pieces of the Chinese input front end's tests: the edit field rig
// under a chosen input method category, and a touch on the selection box's
// label window or on the selection box itself.
//
// Relies on the edit field rig of WsCifTestSupport.h and the front end's
// flat functions (WsEditChnCommonCIF.h).
#pragma once

#include <cstring>

#include "WsCifTestSupport.h"
#include "WsEditChnCommonCIF.h"
#include "WsTestRig.h"

namespace wsciftest {

// Sets the category, then gives the mode: the category must be in place
// before the main window and its field are made.
inline WsEditInputMode WsChnWithCategory(ChnInputMethodCategory category, WsEditInputMode mode) {
  WsSetEditChnCommonInputMethod(category);
  return mode;
}

// A main window with one focused edit field in a Chinese mode, under the
// input method category given.
struct WsChnCategoryRig : WsCifChnRig {
  WsChnCategoryRig(WsEditInputMode mode, ChnInputMethodCategory category)
      : WsCifChnRig(WsChnWithCategory(category, mode)) {}
};

// A touch on the box's label window at (x, y) in the label's coordinates,
// pressed or released, through the label's own procedures.
inline BOOL WsChnTouchLabel(HWIN label, UINT16 type, int x, int y) {
  WmEvent ev;
  memset(&ev, 0, sizeof(ev));
  ev.touch.type = type;
  ev.touch.hDestWindow = label;
  ev.touch.rectX = (INT16)x;
  ev.touch.rectY = (INT16)y;
  return type == EV_TOUCH_PRESSED ? _WsEditChnLabelTouchPressedProc(wstest::WindowSetState(), &ev)
                                  : _WsEditChnLabelTouchReleasedProc(wstest::WindowSetState(), &ev);
}

// A touch on an edit field's selection box at (x, y) in the field's
// coordinates, pressed or released, through the virtual edit's route.
inline BOOL WsChnTouchBox(HWIN field, UINT16 type, int x, int y) {
  WmEvent ev;
  memset(&ev, 0, sizeof(ev));
  ev.touch.type = type;
  ev.touch.hDestWindow = field;
  ev.touch.rectX = (INT16)x;
  ev.touch.rectY = (INT16)y;
  return _WsVENavigateSelectionBox(wstest::WindowSetState(), &ev, field);
}

}  // namespace wsciftest
