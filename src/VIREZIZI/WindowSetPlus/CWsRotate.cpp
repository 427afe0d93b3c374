// Display rotation (CWsRotate.h): the validation of a screen's direction
// from its top main window's wish, the four turns as one table, the main
// window's landscape and portrait marks, the sensor switch and the search
// for the main window behind a priority main.
//
// Relies on the main window (CWsMain), the window manager core (trees,
// turns, draw and show), the resource manager (bitmaps, forms), the system
// configuration (LCD orientation), the widget set's NV profile
// (WsResetWindowNV), the phone status and the flip, slide and LCD devices.
#include "CWsRotate.h"

#include "CWsMain.h"
#include "DevFlip.h"
#include "DevLCD.h"
#include "DevPhoneStatus.h"
#include "RsrcForm.h"
#include "RsrcMgr.h"
#include "SysConfig.h"
#include "WsProfile.h"

BOOL CWsRotate::m_bPopupBaseDraw = FALSE;
BOOL CWsRotate::m_bRotateState = FALSE;
BOOL CWsRotate::m_bQwertySlideUp = FALSE;
BOOL CWsRotate::m_bRotateLock = FALSE;
BOOL CWsRotate::m_bGSensorStarted = FALSE;

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The phone-status item holding the LCD type of a screen's display.
int LcdStateItem(WmScreen screen) {
  if (screen == SCREEN_0) return PS_LCDTYPE_MAIN;
  if (screen == SCREEN_1) return PS_LCDTYPE_COVER;
  ASSERT_TEXT(false, "0");
  return PS_LCDTYPE_MAIN;
}

BOOL IsLandscapeDirection(int dir) {
  return dir == MAIN_DISPLAY_DIRECTION_HORIZONTAL ||
         dir == MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE;
}

// One turn of a screen. Going between the two directions of one
// orientation keeps the bitmaps, forms and LCD orientation loaded for it.
struct TurnRow {
  PhsLcdType newState;
  PhsLcdType keepLoadedFrom;  // old LCD type that needs no reload
  INT32 orientation;          // 0 portrait, 1 landscape
  BOOL bBlockScreensLcd;      // block the screen's own LCD (else LCD_MAIN)
  WsMainDisplayDirection lastShown;
  BOOL (VEZU::CWmWindowManager::*coreTurn)(HWIN, WmScreen, BOOL);
};

// Indexed by the direction minus 1.
constexpr TurnRow kTurns[] = {
    {PHS_LCD_VERTICAL, PHS_LCD_VERTICAL_UPSIDEDOWN, 0, FALSE, MAIN_DISPLAY_DIRECTION_VERTICAL,
     &VEZU::CWmWindowManager::SetVerticalScreen},
    {PHS_LCD_HORIZONTAL, PHS_LCD_HORIZONTAL_REVERSE, 1, TRUE, MAIN_DISPLAY_DIRECTION_HORIZONTAL,
     &VEZU::CWmWindowManager::SetHorizontalScreen},
    {PHS_LCD_VERTICAL_UPSIDEDOWN, PHS_LCD_VERTICAL, 0, FALSE,
     MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN,
     &VEZU::CWmWindowManager::SetVerticalUpsideDownScreen},
    {PHS_LCD_HORIZONTAL_REVERSE, PHS_LCD_HORIZONTAL, 1, TRUE,
     MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE,
     &VEZU::CWmWindowManager::SetHorizontalReverseScreen},
};
static_assert(sizeof(kTurns) / sizeof(kTurns[0]) == 4);

// Bitmaps, forms, LCD orientation and NV profile of one orientation.
void LoadOrientation(WmScreen screen, INT32 orientation) {
  RsrcLoadAllBitmaps(orientation);
  RsrcFormSetCurrentScreen(orientation);
  SysSetLcdHorizontal(screen, orientation == 1 ? TRUE : FALSE);
  WsResetWindowNV();
}

BOOL Turn(const TurnRow& row, CWsMain* pWinMain, WmScreen screen, BOOL bDrawShow) {
  if (!REQUIRE_TEXT(pWinMain != nullptr, "pWinMain != NULL")) return FALSE;
  const int oldState = PhsGetStatus(LcdStateItem(screen));
  if (!CWsRotate::RotateLock()) {
    SysDebugPrintf(WS_CODE_INFO,
                   "[CWsRotate::SetScreenDisplayDirection] LOCKED.............................");
    return FALSE;
  }
  pWindowManager->CancelTouchEvent();
  PhsSetStatus(PS_LCDTYPE, row.newState);
  if (oldState != row.keepLoadedFrom) LoadOrientation(screen, row.orientation);
  const LcdType lcd = row.bBlockScreensLcd && screen == SCREEN_1 ? LCD_COVER : LCD_MAIN;
  DevLcdBlockScreenUpdateEx(lcd, TRUE, __FILE__, __LINE__);
  pWinMain->SetLastDisplayDirection(row.lastShown);
  (pWindowManager->*row.coreTurn)(pWinMain->GetHandle(), screen, bDrawShow);
  DevLcdBlockScreenUpdateEx(lcd, FALSE, __FILE__, __LINE__);
  CWsRotate::RotateUnLock();
  return TRUE;
}

BOOL MarkMainWindow(HWIN hWin, WmScreen screen, BOOL bShow, INT32 orientation) {
  PhsSetStatus(PS_LCDTYPE, orientation == 1 ? PHS_LCD_HORIZONTAL : PHS_LCD_VERTICAL);
  LoadOrientation(screen, orientation);
  if (orientation == 1)
    pWindowManager->SetHorizontalMainWindow(hWin, screen);
  else
    pWindowManager->SetVerticalMainWindow(hWin, screen);
  if (bShow) pWindowManager->ShowWindow(hWin);
  return TRUE;
}

BOOL IsLiveMain(HWIN hMain) { return pWindowManager->IsWindowValid(hMain); }

}  // namespace

BOOL CWsRotate::InitializeRotateEnv() {
  m_bQwertySlideUp = SlideIsUp() == 1;
  m_bRotateState = FALSE;
  return TRUE;
}

// ---- Directions ----------------------------------------------------------------------------

WsMainDisplayDirection CWsRotate::RetrieveLCDStateDisplayDirection(WmScreen screen) {
  switch (PhsGetStatus(LcdStateItem(screen))) {
    case PHS_LCD_VERTICAL:
      return MAIN_DISPLAY_DIRECTION_VERTICAL;
    case PHS_LCD_HORIZONTAL:
      return MAIN_DISPLAY_DIRECTION_HORIZONTAL;
    case PHS_LCD_HORIZONTAL_REVERSE:
      return MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE;
    default:
      return MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN;
  }
}

WsMainDisplayDirection CWsRotate::ConvertDevDirection2MainDirection(int dev) {
  switch (dev) {
    case MAIN_DEV_DIRECTION_VERTICAL:
    case MAIN_DEV_DIRECTION_HORIZONTAL:
    case MAIN_DEV_DIRECTION_HORIZONTAL_REVERSE:
      return (WsMainDisplayDirection)dev;
    default:
      return MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN;
  }
}

WsMainDisplayDirection CWsRotate::ReceiveGSensorDirection(WsMainDisplayDirection) {
  return FlipGetDegreeRotated() != 0 ? MAIN_DISPLAY_DIRECTION_HORIZONTAL
                                     : MAIN_DISPLAY_DIRECTION_VERTICAL;
}

// ---- Orientation sensing -------------------------------------------------------------------

BOOL CWsRotate::StartGSensor() {
  if (m_bGSensorStarted) {
    SysDebugPrintf(WS_CODE_INFO, "CWsRotate::StartGSensor : G Sensor already started... \n");
    return TRUE;
  }
  m_bGSensorStarted = TRUE;
  SysDebugPrintf(WS_CODE_INFO, "CWsRotate::StartGSensor : G Sensor On / Off = %d \n",
                 m_bGSensorStarted);
  return TRUE;
}

BOOL CWsRotate::StopGSensor() {
  if (!m_bGSensorStarted) {
    SysDebugPrintf(WS_CODE_INFO, "CWsRotate::StopGSensor : G Sensor already stoped... \n");
    return TRUE;
  }
  m_bGSensorStarted = FALSE;
  SysDebugPrintf(WS_CODE_INFO, "CWsRotate::StopGSensor : G Sensor On / Off = %d \n",
                 m_bGSensorStarted);
  return TRUE;
}

BOOL CWsRotate::IsGSensorFaceUpDown() {
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsRotate::IsGSensorFaceUpDown : It is not TDEV_GSENSOR_FACE_UP or "
                 "DEV_GSENSOR_FACE_DOWN. \n");
  return FALSE;
}

// ---- The main window behind -----------------------------------------------------------------

CWsMain* CWsRotate::SearchNextBaseMain(CWsMain* pStartMain) {
  if (!REQUIRE_TEXT(pStartMain != nullptr, "pStartMain != NULL")) return nullptr;
  const HWIN hStart = pStartMain->GetHandle();
  const WmScreen screen = pStartMain->GetDestinationScreen();
  HWIN hRoot = pWindowManager->GetRootWindowHandle(hStart);
  HWIN h = pWindowManager->GetNextWindowHandle(WINDOWTREE_SHOW_ORDER, hStart);
  while (hRoot != -1) {
    for (; h != -1; h = pWindowManager->GetNextWindowHandle(WINDOWTREE_SHOW_ORDER, h)) {
      VEZU::CWmWindow* w = pWindowManager->GetWindow(h);
      if (w == nullptr || w->GetAlreadyDestroyed() || w->GetWindowVisibility() != WINDOW_STATE_SHOW)
        continue;
      CWsMain* m = CWsMain::GetMainWindow(w);
      if (m != nullptr) return m;
    }
    // The following roots of the same display.
    do {
      hRoot = pWindowManager->GetNextWindowHandle(WINDOWTREE_SHOW_ORDER, hRoot);
    } while (hRoot != -1 && (pWindowManager->GetWindow(hRoot) == nullptr ||
                             pWindowManager->GetWindow(hRoot)->GetDestinationScreen() != screen));
    if (hRoot != -1) h = pWindowManager->GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, hRoot);
  }
  return nullptr;
}

// ---- Validation ----------------------------------------------------------------------------

BOOL CWsRotate::ValidateDisplayDirection(WmScreen screen, BOOL bDrawShow) {
  CWsMain* pTop = CWsMain::GetTopmostMainWindowByZOrder(screen, TRUE);
  if (pTop == nullptr) return FALSE;
  return ValidateDisplayDirection(pTop, screen, bDrawShow, bDrawShow);
}

BOOL CWsRotate::ValidateDisplayDirection(CWsMain* pMain, WmScreen screen, BOOL bDraw, BOOL bShow) {
  if (!REQUIRE_TEXT(pMain != nullptr, "pMain != NULL")) return FALSE;
  const HWIN hMain = pMain->GetHandle();
  int dir = pMain->GetDisplayDirection();
  const WsMainDisplayDirection initDir = pMain->GetInitialDisplayDirection();
  WsMainDisplayDirection lastDir = pMain->GetLastShownDisplayDirection();
  const WsMainDisplayDirection lcdDir = RetrieveLCDStateDisplayDirection(screen);
  const BOOL bPrior = pMain->IsPriorPopupMain();

  SysDebugPrintf(WS_CODE_INFO, "CWsRotate : Main Window ( %d ) \n", hMain);
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsRotate : Display Direction - 0.None 1.Ver 2.Horiz 3.Ver_UpDown 4.Horiz_Rev "
                 "5.All 6.Auto 7.All_4 8.Auto_4 9.Qwrt 10.Qwrt_Auto 11.Qwrt_Auto_4 \n");
  SysDebugPrintf(WS_CODE_INFO, "CWsRotate : Main Display Direction ( %d ) \n", dir);
  SysDebugPrintf(WS_CODE_INFO, "CWsRotate : LCD Display Direction ( %d ) \n", lcdDir);
  SysDebugPrintf(WS_CODE_INFO, "CWsRotate : Last Shown Display Direction ( %d ) \n", lastDir);
  SysDebugPrintf(WS_CODE_INFO, "CWsRotate : Initial Display Direction ( %d ) \n", initDir);

  if (dir == MAIN_DISPLAY_DIRECTION_NONE) {
    if (lastDir == MAIN_DISPLAY_DIRECTION_NONE) {
      lastDir = lcdDir;
      pMain->SetLastDisplayDirection(lastDir);
    }
    SetScreenDisplayDirection(screen, pMain, lastDir, bDraw, bShow);
    return TRUE;
  }

  // The slide-out keyboard asks for landscape.
  if (dir == MAIN_DISPLAY_DIRECTION_QWERTY || dir == MAIN_DISPLAY_DIRECTION_QWERTY_AUTO ||
      dir == MAIN_DISPLAY_DIRECTION_QWERTY_AUTO_FOUR) {
    if (m_bQwertySlideUp)
      dir = MAIN_DISPLAY_DIRECTION_HORIZONTAL;
    else if (dir == MAIN_DISPLAY_DIRECTION_QWERTY)
      dir = MAIN_DISPLAY_DIRECTION_VERTICAL;
    else if (dir == MAIN_DISPLAY_DIRECTION_QWERTY_AUTO)
      dir = MAIN_DISPLAY_DIRECTION_AUTO;
    else
      dir = MAIN_DISPLAY_DIRECTION_AUTO_FOUR_DIRECTION;
  }

  if (dir == MAIN_DISPLAY_DIRECTION_HOLD) {
    SysDebugPrintf(WS_CODE_INFO,
                   "[CWsRotate::ValidateDisplayDirection] Invalid Main DisplayDirection "
                   "(MAIN_DISPLAY_DIRECTION_HOLD)....\n");
    return FALSE;
  }

  int sensorDir = 0;
  if (!pMain->GetBlockGSensor()) {
    if (dir == MAIN_DISPLAY_DIRECTION_AUTO || dir == MAIN_DISPLAY_DIRECTION_AUTO_FOUR_DIRECTION) {
      StartGSensor();
      sensorDir = ReceiveGSensorDirection((WsMainDisplayDirection)dir);
    } else {
      StopGSensor();
    }
  }

  if (!bPrior) m_bRotateState = TRUE;
  SysDebugPrintf(WS_CODE_INFO, "CWsRotate : Main Direction ( %d ) \n", dir);

  switch (dir) {
    case MAIN_DISPLAY_DIRECTION_VERTICAL:
    case MAIN_DISPLAY_DIRECTION_HORIZONTAL:
    case MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN:
    case MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE:
      break;

    case MAIN_DISPLAY_DIRECTION_ALL:
    case MAIN_DISPLAY_DIRECTION_ALL_FOUR_DIRECTION: {
      CWsMain* pBase = SearchNextBaseMain(pMain);
      if (pBase == nullptr) {
        SetScreenDisplayDirection(screen, pMain, lcdDir, bDraw, bShow);
        SysDebugPrintf(WS_CODE_INFO,
                       "[CWsRotate::ValidateDisplayDirection] SearchBaseMain is failed(ex. First "
                       "Window)...\n");
        return TRUE;
      }
      HWIN hBase = pBase->GetHandle();
      if (bPrior) {
        SysDebugPrintf(WS_CODE_INFO,
                       "CWsRotate : Back of PriorPopupMain is direction check, so validation "
                       "that window(%d).\n",
                       hBase);
        if (m_bPopupBaseDraw) {
          ValidateDisplayDirection(pBase, screen, TRUE, FALSE);
          return TRUE;
        }
        const WsMainDisplayDirection baseLastBefore = pBase->GetLastShownDisplayDirection();
        m_bPopupBaseDraw = TRUE;
        ValidateDisplayDirection(pBase, screen, TRUE, FALSE);
        m_bPopupBaseDraw = FALSE;
        if (baseLastBefore == MAIN_DISPLAY_DIRECTION_NONE && IsLiveMain(hBase)) {
          const WsMainDisplayDirection baseLast = pBase->GetLastShownDisplayDirection();
          if (baseLast != MAIN_DISPLAY_DIRECTION_NONE && baseLast != lastDir) {
            SysDebugPrintf(WS_CODE_INFO,
                           "CWsRotate : Back of PriorPopupMain (%d) is just created. so Prior "
                           "Popup Window draw / show.\n",
                           hBase);
            bDraw = TRUE;
            bShow = TRUE;
          }
        }
        lastDir = MAIN_DISPLAY_DIRECTION_NONE;
      }
      if (lastDir != MAIN_DISPLAY_DIRECTION_NONE) {
        SysDebugPrintf(WS_CODE_INFO,
                       "[CWsRotate::ValidateDisplayDirection] DisplayDirection is ALL(%d) and "
                       "already displayed...\n",
                       dir);
        return FALSE;
      }
      if (!IsLiveMain(hBase)) {
        pBase = SearchNextBaseMain(pMain);
        if (pBase == nullptr) {
          SysDebugPrintf(WS_CODE_INFO,
                         "[CWsRotate::ValidateDisplayDirection] Base Last Direction is "
                         "Invalid(Plz Debug Check....)\n");
          return FALSE;
        }
      }
      const WsMainDisplayDirection baseDir = pBase->GetLastShownDisplayDirection();
      if (baseDir == MAIN_DISPLAY_DIRECTION_NONE) {
        SysDebugPrintf(WS_CODE_INFO,
                       "[CWsRotate::ValidateDisplayDirection] Base Last Direction is Invalid(Plz "
                       "Debug Check....)\n");
        return FALSE;
      }
      SetScreenDisplayDirection(
          screen, pMain,
          dir == MAIN_DISPLAY_DIRECTION_ALL ? MAIN_DISPLAY_DIRECTION_VERTICAL : baseDir,
          bPrior ? TRUE : bDraw, bShow);
      return TRUE;
    }

    case MAIN_DISPLAY_DIRECTION_AUTO:
    case MAIN_DISPLAY_DIRECTION_AUTO_FOUR_DIRECTION:
      if (initDir != MAIN_DISPLAY_DIRECTION_NONE) {
        WsMainDisplayDirection goDir = initDir;
        if (dir == MAIN_DISPLAY_DIRECTION_AUTO &&
            (initDir == MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN ||
             initDir == MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE)) {
          SysDebugPrintf(WS_CODE_INFO,
                         "[CWsRotate::ValidateDisplayDirection] : InValid InitDisplayDirection : "
                         "(%d), DisplayDirection : (%d)\n",
                         initDir, dir);
          goDir = lcdDir;
        }
        if (SetScreenDisplayDirection(screen, pMain, goDir, bDraw, bShow) && IsLiveMain(hMain))
          pMain->SetInitialDisplayDirection(MAIN_DISPLAY_DIRECTION_NONE);
        return TRUE;
      }
      if (sensorDir != 0) {
        dir = ConvertDevDirection2MainDirection(sensorDir);
      } else {
        dir = lcdDir;
        SysDebugPrintf(WS_CODE_INFO,
                       "[CWsRotate::ValidateDisplayDirection] : G Sensor Locked....\n");
      }
      break;

    default:
      return TRUE;
  }

  SetScreenDisplayDirection(screen, pMain, (WsMainDisplayDirection)dir, bDraw, bShow);
  return TRUE;
}

// ---- Turning -------------------------------------------------------------------------------

BOOL CWsRotate::SetScreenDisplayDirection(WmScreen screen, CWsMain* pMain,
                                          WsMainDisplayDirection goDir, BOOL bDraw, BOOL bShow) {
  if (!REQUIRE_TEXT(goDir == MAIN_DISPLAY_DIRECTION_VERTICAL ||
                        goDir == MAIN_DISPLAY_DIRECTION_HORIZONTAL ||
                        goDir == MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN ||
                        goDir == MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE,
                    "goDir == MAIN_DISPLAY_DIRECTION_VERTICAL || goDir == "
                    "MAIN_DISPLAY_DIRECTION_HORIZONTAL || goDir == "
                    "MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN || goDir == "
                    "MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE"))
    return FALSE;
  if (!REQUIRE_TEXT(pMain != nullptr, "pMain != NULL")) return FALSE;
  if (pWindowManager->GetBlockRotateEvent()) {
    SysDebugPrintf(WS_CODE_INFO,
                   "[CWsRotate::SetScreenDisplayDirection] Win Manager Rotate Event "
                   "Locked....(dir : %d)\n",
                   goDir);
    return TRUE;
  }

  const HWIN hMain = pMain->GetHandle();
  const int orientation = pMain->GetOrientation();
  const BOOL bOrientationAgrees =
      (orientation == ORIENTATION_LANDSCAPE) == (IsLandscapeDirection(goDir) != FALSE);
  if (goDir == RetrieveLCDStateDisplayDirection(screen)) {
    if (bOrientationAgrees) {
      pMain->SetLastDisplayDirection(goDir);
      m_bRotateState = FALSE;
      if (m_bPopupBaseDraw) {
        CWsMain* pTop = CWsMain::GetTopmostMainWindowByZOrder(screen, TRUE);
        if (pTop != nullptr && pTop->IsPriorPopupMain() && !pMain->IsPriorPopupMain() && bDraw)
          pWindowManager->_DrawWindow(hMain, 1, __FILE__, __LINE__);
        m_bPopupBaseDraw = FALSE;
      }
      SysDebugPrintf(WS_CODE_INFO,
                     "[CWsRotate::SetScreenDisplayDirection] MainOrientation(%d) and Target "
                     "DisplayDirection(%d) is same...\n",
                     orientation, goDir);
      return TRUE;
    }
    SysDebugPrintf(WS_CODE_INFO,
                   "[CWsRotate::SetScreenDisplayDirection] MainOrientation(%d) and Target "
                   "DisplayDirection(%d) is not matched..going Rotate Proceess..\n",
                   orientation, goDir);
  }

  const BOOL bTurned = Turn(kTurns[goDir - 1], pMain, screen, bDraw);
  if (!bTurned) {
    m_bRotateState = FALSE;
    return FALSE;
  }
  if (IsLiveMain(hMain))
    pWindowManager->NotifyWindow(hMain, hMain, WINCORE_NOTIFY_ORIENTATION_CHANGED, (ULONG)goDir, 0,
                                 nullptr);
  if (bShow && IsLiveMain(hMain)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsRotate : Rotate End. Main Window Show. \n");
    if (pMain->IsPriorPopupMain()) {
      CWsMain* pBelow = CWsMain::GetTopmostVisibleMainWindowByZOrder(screen);
      if (pBelow != nullptr) pWindowManager->ShowWindow(pBelow->GetHandle());
    }
    pWindowManager->ShowWindow(hMain);
  }
  return TRUE;
}

BOOL CWsRotate::SetVerticalScreen(CWsMain* pWinMain, WmScreen screen, BOOL bDrawShow) {
  return Turn(kTurns[MAIN_DISPLAY_DIRECTION_VERTICAL - 1], pWinMain, screen, bDrawShow);
}

BOOL CWsRotate::SetHorizontalScreen(CWsMain* pWinMain, WmScreen screen, BOOL bDrawShow) {
  return Turn(kTurns[MAIN_DISPLAY_DIRECTION_HORIZONTAL - 1], pWinMain, screen, bDrawShow);
}

BOOL CWsRotate::SetVerticalUpsideDownScreen(CWsMain* pWinMain, WmScreen screen, BOOL bDrawShow) {
  return Turn(kTurns[MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN - 1], pWinMain, screen, bDrawShow);
}

BOOL CWsRotate::SetHorizontalReverseScreen(CWsMain* pWinMain, WmScreen screen, BOOL bDrawShow) {
  return Turn(kTurns[MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE - 1], pWinMain, screen, bDrawShow);
}

BOOL CWsRotate::SetHorizontalMainWindow(HWIN hWin, WmScreen screen, BOOL bShow) {
  return MarkMainWindow(hWin, screen, bShow, 1);
}

BOOL CWsRotate::SetVerticalMainWindow(HWIN hWin, WmScreen screen, BOOL bShow) {
  return MarkMainWindow(hWin, screen, bShow, 0);
}
