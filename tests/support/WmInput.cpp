// Key and touch injectors (see WmInput.h).
#include "WmInput.h"

#include <cstring>

namespace wminput {

// The zeroed record leaves every field not set below at 0. The destination handler is resolved
// here, not when the event is delivered, so a record built without an explicit handler belongs to
// whichever handler is current in the building task.
WmEvent TouchEvent::Record() const {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  WmTouchEvent& t = e.touch;
  t.type = type;
  t.hDestEventHandler = hDest != INVALID_HOBJ ? hDest : WmGetCurrentEventHandler();
  t.hDestWindow = -1;
  t.tType = tType;
  t.screen = (UINT16)screen;
  t.tSubType = tSubType;
  t.rectX = x;
  t.rectY = y;
  t.startX = startX;
  t.startY = startY;
  t.prevX = prevX;
  t.prevY = prevY;
  t.moveW = moveW;
  t.moveH = moveH;
  t.bPressed = flags.bPressed;
  t.bMoved = flags.bMoved;
  t.bLongPress = flags.bLongPress;
  t.bDbPress = flags.bDbPress;
  t.bFlick = flags.bFlick;
  t.bHalfLongPress = flags.bHalfLongPress;
  return e;
}

WmEvent KeyRecord(UINT16 type, UINT16 keyCode, HEventHandler hDest) {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.key.type = type;
  e.key.hDestEventHandler = hDest != INVALID_HOBJ ? hDest : WmGetCurrentEventHandler();
  e.key.hDestWindow = -1;
  e.key.keyCode = keyCode;
  return e;
}

BOOL Inject(WmEvent event) { return WmProcessEvent(&event); }
BOOL InjectKey(UINT16 type, UINT16 keyCode) { return Inject(KeyRecord(type, keyCode)); }
BOOL InjectTouch(const TouchEvent& t) { return Inject(t.Record()); }
// The release follows whatever the press answered, and each of the two records looks up the
// current handler for itself.
void InjectKeyStroke(UINT16 keyCode) {
  InjectKey(EV_KEY_PRESSED, keyCode);
  InjectKey(EV_KEY_RELEASED, keyCode);
}
BOOL Post(WmEvent event) { return WmSendEvent(&event); }

// An indication restarts the gesture's state even when Next is called directly; the other types
// leave it alone. After Down(10, 20), a move to (15, 18) carries start (10, 20), previous (10, 20)
// and move (5, -2).
WmEvent Gesture::Next(UINT16 type, INT16 x, INT16 y) {
  if (type == EV_TOUCH_IND) {
    startX_ = lastX_ = x;
    startY_ = lastY_ = y;
    flags_ = TouchFlags{};
  }
  // The step's own flag goes into a copy, so the record shows it while the gesture's state stays
  // as it was.
  TouchFlags f = flags_;
  if (type == EV_TOUCH_PRESSED) f.bPressed = 1;
  if (type == EV_TOUCH_MOVE) f.bMoved = 1;
  if (type == EV_TOUCH_LONGPRESSED) f.bLongPress = 1;
  if (type == EV_TOUCH_HALF_LONGPRESSED) f.bHalfLongPress = 1;
  if (type == EV_TOUCH_DB_PRESSED) f.bDbPress = 1;
  if (type == EV_TOUCH_FLICK) f.bFlick = 1;
  TouchEvent t(type, x, y, screen_);
  t.From(startX_, startY_).Prev(lastX_, lastY_).Move((INT16)(x - lastX_), (INT16)(y - lastY_));
  t.Flags(f);
  return t.Record();
}

BOOL Gesture::Step(UINT16 type, INT16 x, INT16 y) {
  // The record has to be built before the last point is overwritten, or every move handle would
  // come out as 0.
  WmEvent e = Next(type, x, y);
  // These four flags stick until the next indication, so the release of a tap still carries
  // bPressed. Double press and flick are absent here because they mark a single record only.
  if (type == EV_TOUCH_PRESSED) flags_.bPressed = 1;
  if (type == EV_TOUCH_MOVE) flags_.bMoved = 1;
  if (type == EV_TOUCH_LONGPRESSED) flags_.bLongPress = 1;
  if (type == EV_TOUCH_HALF_LONGPRESSED) flags_.bHalfLongPress = 1;
  lastX_ = x;
  lastY_ = y;
  return WmProcessEvent(&e);
}

BOOL Gesture::Down(INT16 x, INT16 y) { return Step(EV_TOUCH_IND, x, y); }
BOOL Gesture::Press(INT16 x, INT16 y) { return Step(EV_TOUCH_PRESSED, x, y); }
BOOL Gesture::LongPress(INT16 x, INT16 y) { return Step(EV_TOUCH_LONGPRESSED, x, y); }
BOOL Gesture::HalfLong(INT16 x, INT16 y) { return Step(EV_TOUCH_HALF_LONGPRESSED, x, y); }
BOOL Gesture::MoveTo(INT16 x, INT16 y) { return Step(EV_TOUCH_MOVE, x, y); }
BOOL Gesture::DoublePress(INT16 x, INT16 y) { return Step(EV_TOUCH_DB_PRESSED, x, y); }
BOOL Gesture::Flick(INT16 x, INT16 y) { return Step(EV_TOUCH_FLICK, x, y); }
BOOL Gesture::Up(INT16 x, INT16 y) { return Step(EV_TOUCH_RELEASED, x, y); }
void Gesture::Tap(INT16 x, INT16 y) {
  Down(x, y);
  Press(x, y);
  Up(x, y);
}

}  // namespace wminput
