// What the window manager core asks of the keypad and flip ports of the
// device manager: the flip, the keypad lock, multi-key mode, the key held
// down and the key-release indication. (The phone status of the network
// applications and accessories, which decides how side keys travel, is read
// from the device manager's phone-status store directly.)
//
// The keypad port installs its answers with _WmSetDevicePort when it is
// created. Until it does, the window core answers as a handset at rest
// would: flip open (this handset has no flip and always reports it open),
// keypad unlocked, single-key mode, no key held, no release to inject.
// Tests install their own port.
#pragma once

#include "SysTypes.h"

constexpr int KEY_UNLOCK = 0;
constexpr int KEY_LOCK = 1;

struct WmDevicePort {
  BOOL (*FlipIsOpened)();
  int (*KeyGetLockStatus)();  // KEY_UNLOCK or KEY_LOCK
  BOOL (*KeypadGetMultikeyMode)();
  BOOL (*KeyIsOn)();                         // a key is held down
  UINT16 (*KeyGetOnKeyCode)();               // baseband code of the key held
  void (*OemKeyReleaseInd)(UINT16 keyCode);  // inject the release of a held key
};

// Installs the port (NULL: the defaults above).
void _WmSetDevicePort(const WmDevicePort* port);

BOOL _WmDevFlipIsOpened();
int _WmDevKeyGetLockStatus();
BOOL _WmDevKeypadGetMultikeyMode();
BOOL _WmDevKeyIsOn();
UINT16 _WmDevKeyGetOnKeyCode();
void _WmDevOemKeyReleaseInd(UINT16 keyCode);
