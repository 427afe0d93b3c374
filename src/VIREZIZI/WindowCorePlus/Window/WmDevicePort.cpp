// The keypad, flip and touch answers the window manager core asks for: the
// device manager's, or a test's port where it installs one. See
// WmDevicePort.h.
//
// Relies on the device manager (flip, keypad, touch devices).
#include "WmDevicePort.h"

#include "DevFlip.h"
#include "DevKeypad.h"
#include "DevTouch.h"

namespace {
const WmDevicePort* s_port = nullptr;
}  // namespace

void _WmSetDevicePort(const WmDevicePort* port) { s_port = port; }

BOOL _WmDevFlipIsOpened() {
  return s_port != nullptr && s_port->FlipIsOpened != nullptr ? s_port->FlipIsOpened()
                                                              : FlipIsOpened();
}
int _WmDevKeyGetLockStatus() {
  if (s_port != nullptr && s_port->KeyGetLockStatus != nullptr) return s_port->KeyGetLockStatus();
  return KeyGetLockStatus() == KEY_LOCK ? KEY_LOCK : KEY_UNLOCK;
}
BOOL _WmDevKeypadGetMultikeyMode() {
  return s_port != nullptr && s_port->KeypadGetMultikeyMode != nullptr
             ? s_port->KeypadGetMultikeyMode()
             : KeypadGetMultikeyMode();
}
BOOL _WmDevKeyIsOn() {
  return s_port != nullptr && s_port->KeyIsOn != nullptr ? s_port->KeyIsOn() : _KeyIsOn();
}
UINT16 _WmDevKeyGetOnKeyCode() {
  return s_port != nullptr && s_port->KeyGetOnKeyCode != nullptr ? s_port->KeyGetOnKeyCode()
                                                                 : _KeyGetOnKeyCode();
}
void _WmDevOemKeyReleaseInd(UINT16 keyCode) {
  if (s_port != nullptr && s_port->OemKeyReleaseInd != nullptr)
    s_port->OemKeyReleaseInd(keyCode);
  else
    OemKeyReleaseInd(keyCode);
}
BOOL _WmDevPointPadSetMoveCount(int added) {
  return s_port != nullptr && s_port->PointPadSetMoveCount != nullptr
             ? s_port->PointPadSetMoveCount(added)
             : DevPointPadSetMoveCount(added);
}
void _WmDevFlipRotateInd(int degree) {
  if (s_port != nullptr && s_port->FlipRotateInd != nullptr)
    s_port->FlipRotateInd(degree);
  else
    OemFlipRotateInd(degree);
}
