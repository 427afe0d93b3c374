// Three services beside the main paths of the window manager: turning a
// screen between portrait and landscape (LCD direction, LCD port, screen
// manager) and telling the windows about it; keeping the TV-out picture in
// step with the top main window (recorded by the graphics core; there is no
// TV signal on this handset's host); and touch areas, with which a window
// restricts touches on its screen to a few rectangles while it is the top
// main window.
//
// Relies on the window table and trees, the visibility queries, the resize
// walk (WmTree.cpp), overlay control (WmAttributes.cpp), the draw pass
// (WmShow.cpp), the system base (LCD configuration), the device manager
// (LCD port, phone status) and the graphics core (screen manager, TV-out).
#include <cstring>

#include "DevLCD.h"
#include "DevPhoneStatus.h"
#include "SysConfig.h"
#include "WmManager.h"

namespace VEZU {

namespace {

enum LcdCall { LCD_CALL_NONE = 0, LCD_CALL_HORIZONTAL = 1, LCD_CALL_VERTICAL = 2 };
constexpr int kNoRotation = -1;

void TurnLcd(WmScreen s, BOOL bHorizontal, int lcdCall, int code) {
  SysSetLcdHorizontal(s, bHorizontal);
  if (lcdCall == LCD_CALL_HORIZONTAL) OemLcdSetHorizontal();
  if (lcdCall == LCD_CALL_VERTICAL) OemLcdSetVertical();
  if (code != kNoRotation) ScnMgrRotateScreen(__WmGetScnMgrScreenMode(s), code);
}

}  // namespace

// ---- Rotation -----------------------------------------------------------------------------

BOOL CWmWindowManager::TurnScreen(HWIN hWin, WmScreen screen, BOOL bDraw, BOOL bHorizontal,
                                  int lcdCall, int code) {
  if (!IsWindowValid(hWin))
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::SetHorizontalScreen : p_hWin(%d) is invalid window.\n", hWin);
  TurnLcd(screen, bHorizontal, lcdCall, code);
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::SetHorizontalScreen : Starting RotateSingle Window...\n");
  RotateSingleWindow(hWin, screen, bDraw);
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::SetHorizontalScreen : Ended RotateSingle Window...\n");
  return TRUE;
}

BOOL CWmWindowManager::SetHorizontalScreen(HWIN hWin, WmScreen screen, BOOL bDraw) {
  return TurnScreen(hWin, screen, bDraw, TRUE, LCD_CALL_HORIZONTAL, PHS_LCD_HORIZONTAL);
}
BOOL CWmWindowManager::SetVerticalScreen(HWIN hWin, WmScreen screen, BOOL bDraw) {
  return TurnScreen(hWin, screen, bDraw, FALSE, LCD_CALL_VERTICAL, PHS_LCD_VERTICAL);
}
BOOL CWmWindowManager::SetHorizontalReverseScreen(HWIN hWin, WmScreen screen, BOOL bDraw) {
  return TurnScreen(hWin, screen, bDraw, TRUE, LCD_CALL_NONE, PHS_LCD_HORIZONTAL_REVERSE);
}
BOOL CWmWindowManager::SetVerticalUpsideDownScreen(HWIN hWin, WmScreen screen, BOOL bDraw) {
  return TurnScreen(hWin, screen, bDraw, FALSE, LCD_CALL_VERTICAL, PHS_LCD_VERTICAL_UPSIDEDOWN);
}

BOOL CWmWindowManager::SetHorizontalMainWindow(HWIN hWin, WmScreen screen) {
  if (!IsWindowValid(hWin))
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::SetHorizontalScreen : p_hWin(%d) is invalid window.\n", hWin);
  TurnLcd(screen, TRUE, LCD_CALL_HORIZONTAL, PHS_LCD_HORIZONTAL_REVERSE);
  if (!IsWindowValid(GetCurrentRootWindow(screen))) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::setHorizontalMainWindow:Error - hRoot is INVALID_HOBJ\n");
    return FALSE;
  }
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::setHorizontalMainWindow:..before the resize API\n");
  if (IsWindowValid(hWin)) ResizeWindow(hWin);
  if (IsWindowValid(hWin)) RotateWindow(hWin);
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::setHorizontalMainWindow:..after the resize API\n");
  return TRUE;
}

BOOL CWmWindowManager::SetVerticalMainWindow(HWIN hWin, WmScreen screen) {
  if (!IsWindowValid(hWin))
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::SetHorizontalScreen : p_hWin(%d) is invalid window.\n", hWin);
  TurnLcd(screen, FALSE, LCD_CALL_NONE, kNoRotation);
  if (!IsWindowValid(GetCurrentRootWindow(screen))) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::setVerticalMainWindow:Error - hRoot is INVALID_HOBJ\n");
    return FALSE;
  }
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::setVerticalMainWindow:..before the resize API\n");
  if (IsWindowValid(hWin)) ResizeWindow(hWin);
  if (IsWindowValid(hWin)) RotateWindow(hWin);
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::setVerticalMainWindow:..after the resize API\n");
  return TRUE;
}

BOOL CWmWindowManager::SetHorizontalScreenForHorizontalApp() {
  if (!IsWindowValid(GetCurrentRootWindow(SCREEN_0)))
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::setHorizontalScreenForHorizontalApp:Error - hRoot is "
                   "INVALID_HOBJ\n");
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::setHorizontalScreenForHorizontalApp\n");
  SysSetLcdHorizontal(0, TRUE);
  return TRUE;
}

BOOL CWmWindowManager::SetVerticalScreenForHorizontalApp() {
  if (!IsWindowValid(GetCurrentRootWindow(SCREEN_0)))
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::setVerticalScreenForHorizontalApp:Error - hRoot is "
                   "INVALID_HOBJ\n");
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::setVerticalScreenForHorizontalApp\n");
  SysSetLcdHorizontal(0, FALSE);
  return TRUE;
}

BOOL CWmWindowManager::RotateSingleWindow(HWIN hWin, WmScreen screen, BOOL bDraw) {
  // While a window turns, its draws do not count as a z-order change.
  m_bChangeDrawOrder = FALSE;
  struct Restore {
    BOOL* p;
    ~Restore() { *p = TRUE; }
  } restore{&m_bChangeDrawOrder};
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  if (t == nullptr || !IsWindowValid(t->hRoot) || !IsWindowValid(hWin)) return TRUE;
  CWmWindow* w = GetWindow(hWin);
  const int s = w->GetDestinationScreen();
  w->SetOrientation(s < SYS_LCD_COUNT && gConfigParams.lcd[s].bHorizontal ? ORIENTATION_LANDSCAPE
                                                                          : ORIENTATION_PORTRAIT);
  WmDispatchScope scope(this);
  ResizeWindow(hWin);
  if (!IsWindowValid(hWin)) return TRUE;
  ControlOverlayWindow(hWin, nullptr, WM_EVENT_ROTATE);
  RotateWindow(hWin);
  if (!IsWindowValid(hWin)) return TRUE;
  if (bDraw == 1) {
    SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::rotateSingleWindow: draw hWinMain[%d].\n",
                   hWin);
    CallDrawWindowNoChangeZOrder(hWin, TRUE, FALSE);
  }
  return TRUE;
}

BOOL CWmWindowManager::RotateWindow(HWIN hWin) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = WindowForListenerEvent(hWin, "CWmWindowManager::RotateWindow");
  if (w == nullptr) return FALSE;
  WmDispatchScope scope(this);
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.rotate.type = EV_ROTATE;
  e.rotate.hDestEventHandler = w->GetEventHandler();
  e.rotate.hDestWindow = hWin;
  CallListenerInternally(hWin, WM_EVENT_ROTATE, e);
  if (!IsWindowValid(hWin)) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::RotateWindow: hWin %d is destroyed. stop calling rotate "
                   "callback.\n",
                   hWin);
    return TRUE;
  }
  for (HWIN c = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;) {
    const HWIN next = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c);
    if (IsWindowValid(c)) RotateWindow(c);
    c = IsWindowValid(next) ? next : -1;
  }
  return TRUE;
}

BOOL CWmWindowManager::GetWindowOrientation(HWIN hWin, ENUM_WindowOrientation* pOrientation) {
  if (pOrientation != nullptr) *pOrientation = ORIENTATION_INVALID;
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr || pOrientation == nullptr) return FALSE;
  *pOrientation = w->GetOrientation();
  return TRUE;
}

// ---- TV-out -------------------------------------------------------------------------------

BOOL CWmWindowManager::SetTvOutSystemType(WmScreen screen) {
  if (screen != SCREEN_3 && screen != SCREEN_4) {
    SysDebugPrintf(WM_CODE_TVOUT, "WmSetTvOutSystemType : screen[%d] type is wrong for TV.\n",
                   screen);
    return FALSE;
  }
  SysDebugPrintf(WM_CODE_TVOUT, "WmSetTvOutSystemType : screen[%d].\n", screen);
  m_tvoutSystem = screen;
  return TRUE;
}

void CWmWindowManager::RefreshTvOut(HWIN hWinMain, WmScreen screen, const char* format) {
  CWmWindow* m = GetWindow(hWinMain);
  const WmTvOutDisplayType type =
      m_tvoutSystem == SCREEN_3 ? WM_TVOUT_DISPLAY_NTSC : WM_TVOUT_DISPLAY_PAL;
  SysDebugPrintf(WM_CODE_TVOUT, format, hWinMain, type, m->GetTvOutDisplayStyle(),
                 m->GetTvOutDisplayExpansion());
  // The graphics core keeps one TV-out record per display type (style) and
  // per screen (expansion).
  __WmSetTVOutDisplayStyle((HWIN)type, m->GetTvOutDisplayStyle());
  __WmSetTVOutDisplayExpansion((HWIN)screen, m->GetTvOutDisplayExpansion());
}

BOOL CWmWindowManager::RefreshTvOutDisplay(WmScreen screen) {
  const HWIN top = GetTopVisibleMainWindow(screen, TRUE);
  if (!IsWindowValid(top)) {
    SysDebugPrintf(WM_CODE_TVOUT, "WmRefreshTvOutDisplay : hWinTopMain[%d] invalid.\n", top);
    return FALSE;
  }
  RefreshTvOut(top, screen,
               "WmRefreshTvOutDisplay : hWinTopMain[%d] displayType[%d] displayStyle[%d] "
               "tvoutDisplayExpansion[%d].\n");
  return TRUE;
}

BOOL CWmWindowManager::RefreshTvOutDisplayByWindow(HWIN hWin) {
  CWmWindow* w = GetWindow(hWin);
  const HWIN hMain = w != nullptr && !IsRootWindow(hWin) ? GetMainWindowHandle(hWin) : -1;
  if (PhsGetStatus(PS_TVOUT) != PSV_INSERTED) {
    SysDebugPrintf(WM_CODE_TVOUT,
                   "WmRefreshTvOutDisplayByWindow : tvout == PSV_OFF. hWinMain[%d] no need to "
                   "refresh.\n",
                   hMain);
    return FALSE;
  }
  if (!IsWindowValid(hMain)) {
    SysDebugPrintf(WM_CODE_TVOUT, "WmRefreshTvOutDisplayByWindow : hWinMain[%d] invalid.\n", hMain);
    return FALSE;
  }
  const WmScreen screen = w->GetDestinationScreen();
  const HWIN top = GetTopVisibleMainWindow(screen, TRUE);
  if (top != hMain) {
    SysDebugPrintf(WM_CODE_TVOUT,
                   "WmRefreshTvOutDisplayByWindow : hWinTopMain[%d] != hWinMain[%d] \n", top,
                   hMain);
    return FALSE;
  }
  RefreshTvOut(hMain, screen,
               "WmRefreshTvOutDisplayByWindow : hWinMain[%d] displayType[%d] displayStyle[%d] "
               "tvoutDisplayExpansion[%d].\n");
  return TRUE;
}

BOOL CWmWindowManager::StopTvOutDisplay(WmScreen screen, WmTvOutDisplayType type) {
  const HWIN top = GetTopVisibleMainWindow(screen, TRUE);
  if (!IsWindowValid(top)) {
    SysDebugPrintf(WM_CODE_TVOUT, "CWmWindowManager::stopTvOutDisplay : hWinTopMain[%d] invalid.\n",
                   top);
    return FALSE;
  }
  __WmSetTVOutDisplayStyle((HWIN)type, WINDOW_DISPLAY_TVOUT_OFF);
  SysDebugPrintf(WM_CODE_TVOUT, "CWmWindowManager::stopTvOutDisplay. \n");
  ShowWindow(top);
  return TRUE;
}

BOOL CWmWindowManager::StartTvOutDisplay(WmScreen screen, WmTvOutDisplayType type) {
  (void)screen;
  (void)type;
  SysDebugPrintf(WM_CODE_TVOUT, "CWmWindowManager::startTvOutDisplay. \n");
  return TRUE;
}

// ---- Touch areas ---------------------------------------------------------------------------

BOOL CWmWindowManager::InitTouchArea() {
  for (WmWindowTreeInfo& t : m_winTreeTbl) memset(&t.touchBlock, 0, sizeof(t.touchBlock));
  return TRUE;
}

int CWmWindowManager::GetTouchBlockTable(WmScreen screen, HWIN hWin) {
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  if (t == nullptr) return -1;
  WmTouchBlock_t& b = t->touchBlock;
  if (b.nbUsed == 0) return 0;
  for (int i = 0; i < WM_TOUCH_TABLE_MAX; ++i)
    if (b.table[i].hWin == hWin) return i;
  for (int i = 0; i < WM_TOUCH_TABLE_MAX; ++i)
    if (!b.table[i].bUsed) return i;
  return -1;
}

int CWmWindowManager::GetTouchBlockList(WmScreen screen, int table, int id) {
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  if (t == nullptr || table < 0 || table >= WM_TOUCH_TABLE_MAX) return -1;
  __RC_TABLE__& r = t->touchBlock.table[table];
  if (!r.bUsed) return 0;
  for (int i = 0; i < WM_TOUCH_AREA_MAX; ++i)
    if (r.RcList[i].id == id) return i;
  for (int i = WM_TOUCH_AREA_MAX - 1; i >= 0; --i)
    if (r.RcList[i].id == 0) return i;
  return -1;
}

BOOL CWmWindowManager::AddTouchArea(HWIN hWin, int id, tagWMRECT rect) {
  if (!ASSERT_TEXT(id != 0, "p_id!=0")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return TRUE;
  const WmScreen s = w->GetDestinationScreen();
  WmWindowTreeInfo* t = GetTreeInfo(s);
  if (t == nullptr) return FALSE;
  const int iTable = GetTouchBlockTable(s, hWin);
  if (!REQUIRE_TEXT(iTable != -1, "iTable != -1")) return FALSE;
  __RC_TABLE__& r = t->touchBlock.table[iTable];
  const int iList = GetTouchBlockList(s, iTable, id);
  if (!REQUIRE_TEXT(iList != -1, "iList != -1")) return FALSE;
  if (!r.bUsed) {
    r.bUsed = TRUE;
    r.hWin = hWin;
    t->touchBlock.nbUsed++;
  }
  if (r.RcList[iList].id == 0) r.nbRc++;
  r.RcList[iList].id = id;
  r.RcList[iList].rc = rect;
  return TRUE;
}

BOOL CWmWindowManager::RemoveTouchArea(HWIN hWin, int id) {
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return FALSE;
  const WmScreen s = w->GetDestinationScreen();
  WmWindowTreeInfo* t = GetTreeInfo(s);
  if (t == nullptr) return FALSE;
  WmTouchBlock_t& b = t->touchBlock;
  const int iTable = GetTouchBlockTable(s, hWin);
  if (!REQUIRE_TEXT(iTable != -1, "iTable != -1")) return FALSE;
  __RC_TABLE__& r = b.table[iTable];
  if (id != 0) {
    const int iList = GetTouchBlockList(s, iTable, id);
    if (!REQUIRE_TEXT(iList != -1, "iList != -1")) return FALSE;
    if (r.RcList[iList].id == 0) return FALSE;
    memset(&r.RcList[iList], 0, sizeof(r.RcList[iList]));
    if (--r.nbRc <= 0 && r.bUsed) {
      r.bUsed = FALSE;
      b.nbUsed--;
      if (b.iCurTable == iTable) b.iCurTable = -1;
    }
    return TRUE;
  }
  if (r.bUsed) {
    memset(&r, 0, sizeof(r));
    b.nbUsed--;
  }
  if (b.iOldTable >= 0 && b.iOldTable < WM_TOUCH_TABLE_MAX && b.table[b.iOldTable].bUsed)
    b.iCurTable = b.iOldTable;
  return TRUE;
}

BOOL CWmWindowManager::SetCurrentTouchArea(HWIN hWin) {
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr || IsRootWindow(hWin)) return FALSE;
  const WmScreen s = w->GetDestinationScreen();
  WmWindowTreeInfo* t = GetTreeInfo(s);
  if (t == nullptr || GetMainWindowHandle(hWin) != GetTopVisibleMainWindow(s, TRUE)) return FALSE;
  WmTouchBlock_t& b = t->touchBlock;
  b.iOldTable = b.iCurTable;
  const int iTable = GetTouchBlockTable(s, hWin);
  b.iCurTable = iTable >= 0 && b.table[iTable].bUsed && b.table[iTable].hWin == hWin ? iTable : -1;
  return TRUE;
}

HWIN CWmWindowManager::GetTouchAreaWindow(WmScreen screen) {
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  if (t == nullptr) return -1;
  const WmTouchBlock_t& b = t->touchBlock;
  if (b.iCurTable < 0 || b.iCurTable >= WM_TOUCH_TABLE_MAX || !b.table[b.iCurTable].bUsed)
    return -1;
  return b.table[b.iCurTable].hWin;
}

BOOL CWmWindowManager::IsPtInRect(tagWMRECT* pRect, UINT16 x, UINT16 y) {
  if (pRect == nullptr) return FALSE;
  return x >= pRect->x && x <= pRect->x + pRect->w && y >= pRect->y && y <= pRect->y + pRect->h;
}

BOOL CWmWindowManager::CheckTouchArea(WmScreen screen, int x, int y) {
  WmWindowTreeInfo* t = GetTreeInfo(screen);
  if (t == nullptr) return TRUE;
  WmTouchBlock_t& b = t->touchBlock;
  if (b.iCurTable < 0 || b.iCurTable >= WM_TOUCH_TABLE_MAX) return TRUE;
  __RC_TABLE__& r = b.table[b.iCurTable];
  if (!r.bUsed || r.hWin <= 0) return TRUE;
  CWmWindow* w = GetWindow(r.hWin);
  if (w == nullptr) {
    // The window went away without removing its areas: they go now.
    memset(&r, 0, sizeof(r));
    b.nbUsed--;
    if (b.iOldTable >= 0 && b.iOldTable < WM_TOUCH_TABLE_MAX && b.table[b.iOldTable].bUsed)
      b.iCurTable = b.iOldTable;
    return TRUE;
  }
  const HWIN hMain = IsRootWindow(r.hWin) ? -1 : GetMainWindowHandle(r.hWin);
  if (w->GetWindowVisibility() != WINDOW_STATE_HIDE && w->GetIsVisible() && hMain != -1 &&
      IsWindowValid(t->hRoot) && hMain == GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, t->hRoot)) {
    for (int i = 0; i < WM_TOUCH_AREA_MAX; ++i)
      if (r.RcList[i].id != 0 && IsPtInRect(&r.RcList[i].rc, (UINT16)x, (UINT16)y)) return TRUE;
    return FALSE;
  }
  return TRUE;
}

}  // namespace VEZU
