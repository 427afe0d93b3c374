// Static state of the display rotation and its start (CWsRotate.h).
//
// Relies on the slide detector (DevFlip.h).
#include "CWsRotate.h"

#include "DevFlip.h"

BOOL CWsRotate::m_bPopupBaseDraw = FALSE;
BOOL CWsRotate::m_bRotateState = FALSE;
BOOL CWsRotate::m_bQwertySlideUp = FALSE;
BOOL CWsRotate::m_bRotateLock = FALSE;
BOOL CWsRotate::m_bGSensorStarted = FALSE;

BOOL CWsRotate::InitializeRotateEnv() {
  m_bQwertySlideUp = SlideIsUp() == 1;
  m_bRotateState = FALSE;
  return TRUE;
}
