// The listener interfaces of the window core with a default for every
// handler: a handler a widget does not override does nothing and reports
// the event handled (TRUE), without passing it to the next listener. A
// widget derives from these instead of the core's interfaces and declares
// only the handlers it gives a body; the window core still sees the core's
// interfaces (the widget's listeners are added as those).
//
// Relies on the window core's listener interfaces (WmListener.h).
#pragma once

#include "WmListener.h"

class CWsWindowListener : public VEZU::CWmWindowListener {
 public:
  BOOL Draw(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Notify(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Show(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Resize(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Rotate(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Expose(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Hide(WmState*, const WmEvent&) override { return TRUE; }
};

class CWsKeyListener : public VEZU::CWmKeyListener {
 public:
  BOOL KeyPressed(WmState*, const WmEvent&) override { return TRUE; }
  BOOL KeyReleased(WmState*, const WmEvent&) override { return TRUE; }
  BOOL KeyLongPressed(WmState*, const WmEvent&) override { return TRUE; }
};

class CWsFocusListener : public VEZU::CWmFocusListener {
 public:
  BOOL FocusIn(WmState*, const WmEvent&) override { return TRUE; }
  BOOL FocusOut(WmState*, const WmEvent&) override { return TRUE; }
};

class CWsTouchListener : public VEZU::CWmTouchListener {
 public:
  BOOL TouchIndicated(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchPressed(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchLongPressed(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchReleased(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchMoved(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchDoublePressed(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchFocusIn(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchFocusOut(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchFlicked(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchFlickHeld(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchDragged(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchDropped(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchUIActivated(WmState*, const WmEvent&) override { return TRUE; }
};
