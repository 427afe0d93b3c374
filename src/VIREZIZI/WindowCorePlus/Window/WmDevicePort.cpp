// Storage of the keypad port's answers to the window manager core, and the
// answers of a handset at rest until it installs them. See WmDevicePort.h.
#include "WmDevicePort.h"

namespace {
const WmDevicePort* s_port = nullptr;
}  // namespace

void _WmSetDevicePort(const WmDevicePort* port) { s_port = port; }

BOOL _WmDevFlipIsOpened() {
  return s_port != nullptr && s_port->FlipIsOpened != nullptr ? s_port->FlipIsOpened() : TRUE;
}
int _WmDevKeyGetLockStatus() {
  return s_port != nullptr && s_port->KeyGetLockStatus != nullptr ? s_port->KeyGetLockStatus()
                                                                  : KEY_UNLOCK;
}
BOOL _WmDevKeypadGetMultikeyMode() {
  return s_port != nullptr && s_port->KeypadGetMultikeyMode != nullptr
             ? s_port->KeypadGetMultikeyMode()
             : FALSE;
}
BOOL _WmDevKeyIsOn() {
  return s_port != nullptr && s_port->KeyIsOn != nullptr ? s_port->KeyIsOn() : FALSE;
}
UINT16 _WmDevKeyGetOnKeyCode() {
  return s_port != nullptr && s_port->KeyGetOnKeyCode != nullptr ? s_port->KeyGetOnKeyCode() : 0;
}
void _WmDevOemKeyReleaseInd(UINT16 keyCode) {
  if (s_port != nullptr && s_port->OemKeyReleaseInd != nullptr) s_port->OemKeyReleaseInd(keyCode);
}
