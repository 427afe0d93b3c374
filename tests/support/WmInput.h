// Key and touch injectors for tests that drive the screen: event records
// as the keypad and touch devices hand them to the event loop, built field
// by field (the touch view's points, its move handle and its flag word),
// and gestures that keep the start and previous points the way the touch
// device does. Each event is handed to WmProcessEvent in the calling task
// (the window procedures then route it) or posted to a handler's queue.
//
// Relies on the event manager (event record, processing, sending).
#pragma once

#include <vector>

#include "EventMgr.h"
#include "graphics/WmGrpCore.h"

namespace wminput {

// The touch view's flag word, one 2-bit field each.
struct TouchFlags {
  INT16 bPressed = 0;
  INT16 bMoved = 0;
  INT16 bLongPress = 0;
  INT16 bDbPress = 0;
  INT16 bFlick = 0;
  INT16 bHalfLongPress = 0;
};

// A touch event of `type` on `screen` at (x, y). The start point (where the
// finger went down) and the previous point default to (x, y), the move
// handle (moveW, moveH) to 0.
struct TouchEvent {
  UINT16 type;
  WmScreen screen = SCREEN_0;
  INT16 x = 0, y = 0;
  INT16 startX = 0, startY = 0;
  INT16 prevX = 0, prevY = 0;
  INT16 moveW = 0, moveH = 0;
  UINT16 tType = 0, tSubType = 0;
  TouchFlags flags;
  // The destination handler before routing; -1: the calling task's current
  // handler when the record is built.
  HEventHandler hDest = INVALID_HOBJ;

  TouchEvent(UINT16 t, INT16 px, INT16 py, WmScreen s = SCREEN_0)
      : type(t), screen(s), x(px), y(py), startX(px), startY(py), prevX(px), prevY(py) {}
  TouchEvent& From(INT16 sx, INT16 sy) {
    startX = sx;
    startY = sy;
    return *this;
  }
  TouchEvent& Prev(INT16 px, INT16 py) {
    prevX = px;
    prevY = py;
    return *this;
  }
  TouchEvent& Move(INT16 w, INT16 h) {
    moveW = w;
    moveH = h;
    return *this;
  }
  TouchEvent& Flags(const TouchFlags& f) {
    flags = f;
    return *this;
  }
  TouchEvent& To(HEventHandler h) {
    hDest = h;
    return *this;
  }
  // The 40-byte record, every other field zero.
  WmEvent Record() const;
};

// A key event of `type` (EV_KEY_PRESSED ...) for `keyCode`; the window
// procedures choose the window. hDest -1: the calling task's current handler.
WmEvent KeyRecord(UINT16 type, UINT16 keyCode, HEventHandler hDest = INVALID_HOBJ);

// Hands the record to WmProcessEvent in the calling task; its answer.
BOOL Inject(WmEvent event);
BOOL InjectKey(UINT16 type, UINT16 keyCode);
BOOL InjectTouch(const TouchEvent& t);
// A press and a release of one key.
void InjectKeyStroke(UINT16 keyCode);
// Posts the record to its destination handler's queue (WmSendEvent).
BOOL Post(WmEvent event);

// A finger on one screen: the indication sets the start point, every
// later step carries it, the previous point and the move handle from the
// step before, and the flags the touch device would have set by then.
class Gesture {
 public:
  explicit Gesture(WmScreen screen = SCREEN_0) : screen_(screen) {}
  // Each injects one event through WmProcessEvent and returns its answer.
  BOOL Down(INT16 x, INT16 y);         // EV_TOUCH_IND
  BOOL Press(INT16 x, INT16 y);        // EV_TOUCH_PRESSED
  BOOL LongPress(INT16 x, INT16 y);    // EV_TOUCH_LONGPRESSED
  BOOL HalfLong(INT16 x, INT16 y);     // EV_TOUCH_HALF_LONGPRESSED (a drag starts)
  BOOL MoveTo(INT16 x, INT16 y);       // EV_TOUCH_MOVE
  BOOL DoublePress(INT16 x, INT16 y);  // EV_TOUCH_DB_PRESSED
  BOOL Flick(INT16 x, INT16 y);        // EV_TOUCH_FLICK
  BOOL Up(INT16 x, INT16 y);           // EV_TOUCH_RELEASED
  // A tap: down, press and up at one point.
  void Tap(INT16 x, INT16 y);
  // The record the next step of `type` at (x, y) would carry.
  WmEvent Next(UINT16 type, INT16 x, INT16 y);

 private:
  BOOL Step(UINT16 type, INT16 x, INT16 y);
  WmScreen screen_;
  INT16 startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
  TouchFlags flags_;
};

}  // namespace wminput
