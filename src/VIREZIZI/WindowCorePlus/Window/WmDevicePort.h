// What the window manager core asks of the keypad, flip and touch devices
// of the device manager: the flip, the keypad lock, multi-key mode, the key
// held down, the key-release and flip-rotation indications and the touch
// device's count of pending move events. (The phone status of the network applications and
// accessories, which decides how side keys travel, is read from the device
// manager's phone-status store directly.)
//
// The answers come from the device manager (DevFlip, DevKeypad, DevTouch).
// A test may install a port of its own with _WmSetDevicePort; each slot it
// leaves NULL still goes to the device manager.
#pragma once

#include "DevLCD.h"  // KEY_UNLOCK, KEY_LOCK

struct WmDevicePort {
  BOOL (*FlipIsOpened)();
  int (*KeyGetLockStatus)();  // KEY_UNLOCK or KEY_LOCK
  BOOL (*KeypadGetMultikeyMode)();
  BOOL (*KeyIsOn)();                         // a key is held down
  UINT16 (*KeyGetOnKeyCode)();               // baseband code of the key held
  void (*OemKeyReleaseInd)(UINT16 keyCode);  // inject the release of a held key
  BOOL (*PointPadSetMoveCount)(int added);   // touch moves still pending, changed by added
  void (*FlipRotateInd)(int degree);         // inject a flip rotation indication
};

// Installs the port (NULL: the device manager for every slot).
void _WmSetDevicePort(const WmDevicePort* port);

BOOL _WmDevFlipIsOpened();
int _WmDevKeyGetLockStatus();
BOOL _WmDevKeypadGetMultikeyMode();
BOOL _WmDevKeyIsOn();
UINT16 _WmDevKeyGetOnKeyCode();
void _WmDevOemKeyReleaseInd(UINT16 keyCode);
BOOL _WmDevPointPadSetMoveCount(int added);
void _WmDevFlipRotateInd(int degree);
