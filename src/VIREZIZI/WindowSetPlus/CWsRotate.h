// CWsRotate: in which of four directions each display is shown, and the
// turn from one to another. Every main window states a wish (a fixed
// direction, any direction, sensor-driven, driven by the QWERTY slide, an
// initial direction, or none); whenever the top main window of a screen
// changes, is exposed, hidden or destroyed, or changes its wish, the
// screen's direction is validated: the direction wanted now is worked out
// and, when it differs from what the LCD shows or from the main window's
// orientation, the phone status, the resource bitmaps and forms, the LCD
// and the window core are switched to it and the main window is told.
//
// Only static state: whether a priority main window is validating the main
// window behind it (a popup rotation), whether an ordinary rotation is in
// progress, whether the QWERTY keyboard is slid out, the rotation lock and
// whether orientation sensing is on. "Orvel" task only; no lock.
//
// Relies on the main window (its direction wishes), the window core (trees,
// rotation of a main window, rotate-event block, touch cancel, show and
// draw), the resource manager (bitmaps and forms of an orientation), the
// system configuration (LCD orientation), the NV profile of the widget set,
// the phone status (LCD type of each display) and the device manager (slide
// and rotation detector, LCD update block).
#pragma once

#include "WmManager.h"

class CWsMain;
enum WsMainDisplayDirection : UINT8;

// The direction as the device reports it.
enum WsMainDevDirection : int {
  MAIN_DEV_DIRECTION_NONE = 0,
  MAIN_DEV_DIRECTION_VERTICAL = 1,
  MAIN_DEV_DIRECTION_HORIZONTAL = 2,
  MAIN_DEV_DIRECTION_VERTICAL_UPSIDEDOWN = 3,
  MAIN_DEV_DIRECTION_HORIZONTAL_REVERSE = 4,
};

class CWsRotate {
 public:
  virtual ~CWsRotate() {}

  // Reads the slide detector into m_bQwertySlideUp and clears
  // m_bRotateState (library start); TRUE.
  static BOOL InitializeRotateEnv();

  // ---- Validation ----
  // Validates the screen's topmost main window (priority mains included)
  // with bDraw = bShow = bDrawShow; FALSE when the screen has none.
  static BOOL ValidateDisplayDirection(WmScreen screen, BOOL bDrawShow);
  // Works out the direction the main window wants now and turns the screen
  // to it. FALSE for the HOLD wish, for an ALL main that is already shown
  // and when the main behind an ALL main has no direction yet; TRUE
  // otherwise (also when nothing had to change).
  static BOOL ValidateDisplayDirection(CWsMain* pMain, WmScreen screen, BOOL bDraw, BOOL bShow);

  // ---- Turning ----
  // Turns the screen to goDir (1 to 4) for pMain unless the LCD and the
  // main's orientation already agree with it; then notifies the main
  // (WINCORE_NOTIFY_ORIENTATION_CHANGED, param1 goDir) and shows it when
  // bShow. TRUE without a change while the window manager blocks rotate
  // events. A goDir outside 1 to 4 is a REQUIRE report and FALSE.
  static BOOL SetScreenDisplayDirection(WmScreen screen, CWsMain* pMain,
                                        WsMainDisplayDirection goDir, BOOL bDraw, BOOL bShow);
  // The four turns: the LCD type (PS_LCDTYPE), the bitmaps, forms, LCD
  // orientation and NV profile when the orientation changes, the main's
  // last shown direction and the window core's turn of the main, with the
  // LCD's updates blocked meanwhile. TRUE; FALSE for a null main.
  static BOOL SetVerticalScreen(CWsMain* pWinMain, WmScreen screen, BOOL bDrawShow);
  static BOOL SetHorizontalScreen(CWsMain* pWinMain, WmScreen screen, BOOL bDrawShow);
  static BOOL SetVerticalUpsideDownScreen(CWsMain* pWinMain, WmScreen screen, BOOL bDrawShow);
  static BOOL SetHorizontalReverseScreen(CWsMain* pWinMain, WmScreen screen, BOOL bDrawShow);
  // Marks a main window landscape (portrait), switching the LCD type,
  // bitmaps, forms, LCD orientation and NV profile first, and shows it when
  // bShow; TRUE.
  static BOOL SetHorizontalMainWindow(HWIN hWin, WmScreen screen, BOOL bShow);
  static BOOL SetVerticalMainWindow(HWIN hWin, WmScreen screen, BOOL bShow);

  // ---- Directions ----
  // The direction the LCD of the screen shows now (screen 0 the main LCD,
  // screen 1 the cover; another screen is an ASSERT and reads the main).
  static WsMainDisplayDirection RetrieveLCDStateDisplayDirection(WmScreen screen);
  static WsMainDisplayDirection ConvertDevDirection2MainDirection(int dev);
  // HORIZONTAL when the device reports a rotation, else VERTICAL.
  static WsMainDisplayDirection ReceiveGSensorDirection(WsMainDisplayDirection dir);

  // ---- Orientation sensing ----
  static BOOL StartGSensor();
  static BOOL StopGSensor();
  static BOOL IsGSensorStarted() { return m_bGSensorStarted; }
  static BOOL IsGSensorFaceUpDown();

  // ---- State ----
  static void SetQwertySlideUp(BOOL b) { m_bQwertySlideUp = b; }
  static BOOL GetQwertySlideUp() { return m_bQwertySlideUp; }
  static void SetRotateState(BOOL b) { m_bRotateState = b; }
  static BOOL GetRotateState() { return m_bRotateState; }
  static BOOL GetPopupRotateState() { return m_bPopupBaseDraw; }
  // The lock is never taken: RotateLock answers TRUE and changes nothing.
  static BOOL RotateLock() { return TRUE; }
  static BOOL RotateUnLock() {
    m_bRotateLock = FALSE;
    return TRUE;
  }

  // The next shown main window below pStartMain in show order, under its
  // root and then under the following roots of its screen; null when none.
  static CWsMain* SearchNextBaseMain(CWsMain* pStartMain);

 private:
  static BOOL m_bPopupBaseDraw;
  static BOOL m_bRotateState;
  static BOOL m_bQwertySlideUp;
  static BOOL m_bRotateLock;
  static BOOL m_bGSensorStarted;
};
