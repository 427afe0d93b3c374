// CWsRotate: the display direction of each screen and its turns. Only
// static state: whether a popup rotation or an ordinary rotation is in
// progress, whether the QWERTY keyboard is slid out, the rotation lock and
// whether orientation sensing is on.
//
// Relies on the slide detector of the device manager.
#pragma once

#include "SysTypes.h"

class CWsRotate {
 public:
  virtual ~CWsRotate() {}

  // Reads the slide detector into m_bQwertySlideUp and clears
  // m_bRotateState (library start); TRUE.
  static BOOL InitializeRotateEnv();

  static BOOL GetQwertySlideUp() { return m_bQwertySlideUp; }
  static BOOL GetRotateState() { return m_bRotateState; }

 private:
  static BOOL m_bPopupBaseDraw;
  static BOOL m_bRotateState;
  static BOOL m_bQwertySlideUp;
  static BOOL m_bRotateLock;
  static BOOL m_bGSensorStarted;
};
