// The widget library's start and stop, its colour schemes (colour table,
// its NV copy, bitmap folders) and the screen size and screen mode
// answers every widget asks for (CWsWinSet.h).
//
// Relies on the resource manager (forms, integer tables, colour tables,
// bitmaps), the NV manager, the window manager, the module loader, the
// configuration tables (Config/WsConfig.h), the rotation state
// (CWsRotate), the priority-popup table (CWsPriorPopup), the system bitmaps
// of the flat widget layer (WsSysBitmap.h), the widget set's NV profile
// (WsProfile.h), the demand-paged window-core extras (wmpaged) and the
// touch device.
#include "CWsWinSet.h"

#include <cstring>

#include "AcString.h"
#include "CWsPriorPopup.h"
#include "CWsRotate.h"
#include "CWsWinSetEffect.h"
#include "Config/WsConfig.h"
#include "Config/WsSystemForms.h"
#include "DevTouch.h"
#include "DllMgr.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "SysConfig.h"
#include "WsProfile.h"
#include "WsSysBitmap.h"
#include "wmpaged/WmPaged.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

BOOL SchemeOk(WsSystemColor scheme) { return scheme >= 0 && scheme < WINDOW_SYSTEM_COLOR_MAX; }

// One row of the screen-mode tables.
struct WsScreenSize {
  int width;
  int height;
};
constexpr WsScreenSize kMainScreenModes[WS_SCREEN_MODE_END] = {
    {240, 320}, {320, 240}, {176, 220}, {220, 176}, {220, 220}, {128, 160}, {440, 240},
    {240, 440}, {240, 400}, {400, 240}, {432, 240}, {240, 432}, {480, 800}, {800, 480},
};
constexpr WsScreenSize kSubScreenModes[] = {
    {128, 128}, {96, 96}, {128, 32}, {96, 64}, {240, 320},
};

// NV items 1025..1032 and the colour-table entries they copy.
struct WsNvColorCopy {
  int nvItem;
  int entry;
};
constexpr WsNvColorCopy kNvColorExtras[] = {
    {1025, 5}, {1026, 51}, {1027, 116}, {1028, 1}, {1029, 2}, {1030, 1}, {1031, 9}, {1032, 55},
};
}  // namespace

// ---- Globals -------------------------------------------------------------------------------
WsSystemColor curSystemDefaultColor = WINDOW_SYSTEM_COLOR_WHITE;
WsSystemColor curSystemColor = WINDOW_SYSTEM_COLOR_WHITE;
WsSystemColor curSystemColorTbl = WINDOW_SYSTEM_COLOR_WHITE;
WsSystemColor curSystemColorBmp = WINDOW_SYSTEM_COLOR_WHITE;
HWIN hDefaultMain = -1;
WsCKeyAction nKeyActions = WS_C_KEY_ACTION_CLEAR;
int nWsKeyLockStatus = 0;
BOOL gChangeFlag = FALSE;
ULONG gWsSB = 0;
WsColorTable curWindowColorTbl = {};
const char* const szSystemColorTbl[WS_SYSTEM_COLOR_COUNT] = {
    "/System/Rsrc/Bmp/White/",  "/System/Rsrc/Bmp/Black/",    "/System/Rsrc/Bmp/Red/",
    "/System/Rsrc/Bmp/Blue/",   "/System/Rsrc/Bmp/Green/",    "/System/Rsrc/Bmp/Orange/",
    "/System/Rsrc/Bmp/Pink/",   "/System/Rsrc/Bmp/Daririro/", "/System/Rsrc/Bmp/Tim/",
    "/System/Rsrc/Bmp/Zirizo/", "/System/Rsrc/Bmp/Violet/",
};

// ---- Start and stop ------------------------------------------------------------------------
BOOL CWsLibStartWinSet() {
  SysDebugPrintf(WS_CODE_INFO, "CWsLibStartWinSet: forms\n");
  RsrcFormInit(0, "MID_SYSBASE", SystemForm240x320, SystemForm320x240, 0);
  RsrcInt32Init(0, "MID_SYSBASE", SystemRInt240x320, SystemRInt320x240, 0);

  SysDebugPrintf(WS_CODE_INFO, "CWsLibStartWinSet: shape callback\n");
  RsrcFormRegisterShapeCallback(CWsShapeConfig::GetGlobalShape);

  SysDebugPrintf(WS_CODE_INFO, "CWsLibStartWinSet: rotation\n");
  CWsRotate::InitializeRotateEnv();

  SysDebugPrintf(WS_CODE_INFO, "CWsLibStartWinSet: colour table\n");
  CWsLibSetSystemColorTable(WINDOW_SYSTEM_COLOR_BLUE);

  SysDebugPrintf(WS_CODE_INFO, "CWsLibStartWinSet: colour bitmap\n");
  CWsLibSetSystemColorBitmap(WINDOW_SYSTEM_COLOR_BLACK);

  SysDebugPrintf(WS_CODE_INFO, "CWsLibStartWinSet: window mutex\n");
  CWsPriorPopup::InitPriorPopupMgr();
  if (!_WmWinCreateMutexForWindow()) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibStartWinSet: window mutex creation is failed!\n");
    return FALSE;
  }

  SysDebugPrintf(WS_CODE_INFO, "CWsLibStartWinSet: unregister callback\n");
  pWindowManager->UnregisterMainWindow(CWsLibUnregisterMainWindow);

  SysDebugPrintf(WS_CODE_INFO, "CWsLibStartWinSet: root window\n");
  hDefaultMain = pWindowManager->CreateRootWindow(SCREEN_0);

  SysDebugPrintf(WS_CODE_INFO, "CWsLibStartWinSet: static base\n");
  if (!DllLdtGetSB(1, &gWsSB)) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibStartWinSet: static base is not available!\n");
    return FALSE;
  }

  SysDebugPrintf(WS_CODE_INFO, "CWsLibStartWinSet: cursor and touch\n");
  WmCursorSetEnable(1);
  DevTouchInit();
  return TRUE;
}

BOOL CWsLibFreeWindow(HWIN) { return TRUE; }

void CWsLibSetDefaultlValue() { __WsLoadProfile(); }

BOOL CWsLibFreeWindowSet() {
  __WsFreeSysBitmap();
  CWsLibFreeEffectBuffers();
  CWsLibFreeWindow(pWindowManager->GetCurrentRootWindow(SCREEN_0));
  CWsLibFreeWindow(pWindowManager->GetCurrentRootWindow(SCREEN_1));
  return TRUE;
}

void CWsLibUnregisterMainWindow(HWIN hWinMain) {
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWinMain);
  if (pWindow != nullptr) pWindow->SetFirstDrawn(FALSE);
}

// ---- System colours ------------------------------------------------------------------------
BOOL CWsLibSetNvColorTable() {
  // Entry 0 is not stored: item 454 + i holds entry i + 1.
  for (int i = 0; i < WS_COLOR_TABLE_SIZE - 1; ++i)
    NvSetInt(NV_SI_WINSET_COLOR_TABLE_FIRST + i, curWindowColorTbl.color[i + 1]);
  NvSetInt(NV_WS_COLOR_TABLE_WHITE, 0xFFFF);
  for (const WsNvColorCopy& c : kNvColorExtras)
    NvSetInt(c.nvItem, curWindowColorTbl.color[c.entry]);
  return NvFlush();
}

BOOL CWsLibSetSystemColorTable(WsSystemColor scheme) {
  if (!SchemeOk(scheme)) return FALSE;
  curSystemColorTbl = scheme;
  WsSetColorTable(&curWindowColorTbl, scheme);
  CWsLibSetNvColorTable();
  CWsColorConfig::InitGlobalColorConfig(&curWindowColorTbl);
  CWsLibSetTextObjectDefaultSetting();
  return TRUE;
}

BOOL CWsLibSetSystemColorBitmap(WsSystemColor scheme) {
  if (!SchemeOk(scheme)) return FALSE;
  curSystemColorBmp = scheme;
  return CWsLibSetSystemColorBitmapByPath(szSystemColorTbl[scheme]);
}

BOOL CWsLibSetSystemColorBitmapByPath(const char* path) {
  if (!REQUIRE(path != nullptr)) return FALSE;
  _RsrcInitBitmap();
  NvSetString(NV_WS_SYSTEM_BITMAP_PATH, path);
  // The resource manager's own folder, which the reload below reads.
  NvSetString(NV_WS_RSRC_SYSTEM_BITMAP_PATH, path);
  __WsFreeSysBitmap();
  __WsLoadSysBitmap();
  return TRUE;
}

BOOL CWsLibSetSystemColor(WsSystemColor scheme) {
  if (!SchemeOk(scheme)) return FALSE;
  CWsLibSetSystemColorBitmap(scheme);
  CWsLibSetSystemColorTable(scheme);
  curSystemColor = scheme;
  return TRUE;
}

BOOL CWsLibSetDefaultColorBitmap(WsSystemColor scheme) {
  if (!SchemeOk(scheme)) return FALSE;
  curSystemDefaultColor = scheme;
  return CWsLibSetDefaultColorBitmapByPath(szSystemColorTbl[scheme]);
}

BOOL CWsLibSetDefaultColorBitmapByPath(const char* path) {
  if (!REQUIRE(path != nullptr)) return FALSE;
  const BOOL ok = NvSetString(NV_WS_DEFAULT_BITMAP_PATH, path);
  // The resource manager's default folder, where it falls back to.
  return NvSetString(NV_WS_RSRC_DEFAULT_BITMAP_PATH, path) && ok;
}

WsSystemColor CWsLibGetSystemColor() { return curSystemColor; }
WsSystemColor CWsLibGetSystemColorTable() { return curSystemColorTbl; }
WsSystemColor CWsLibGetSystemColorBitmap() { return curSystemColorBmp; }
WsSystemColor CWsLibGetDefaultColorBitmap() { return curSystemDefaultColor; }

namespace {
// Copies NV string item `item` into the caller's heap block, bounded by the
// block's size.
BOOL CopyNvPath(int item, char* buf) {
  if (!REQUIRE(buf != nullptr)) return FALSE;
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(item, path);
  const UINT32 size = _MemGetAllocSize(buf);
  if (!REQUIRE_TEXT(size > 0, "_MemGetAllocSize(buf) > 0")) return FALSE;
  // A folder longer than the block is cut (with the copy's report); the
  // caller learns that it did not get the whole folder.
  if (AcStrcpyEx(buf, path, size, __FILE__, __LINE__) == nullptr) return FALSE;
  return strlen(path) < size;
}
}  // namespace

BOOL CWsLibGetSystemColorBitmapByPath(char* buf) {
  return CopyNvPath(NV_WS_SYSTEM_BITMAP_PATH, buf);
}
BOOL CWsLibGetDefaultColorBitmapByPath(char* buf) {
  return CopyNvPath(NV_WS_DEFAULT_BITMAP_PATH, buf);
}

COLOR CWsLibGetSysColor(int idx) {
  if (!REQUIRE(idx >= 0 && idx < WS_COLOR_TABLE_SIZE)) return 0;
  return curWindowColorTbl.color[idx];
}

void CWsLibSetTextObjectDefaultSetting() {
  WmTextSetSysDefaultFgColor(curWindowColorTbl.color[2]);
  WmTextSetSysDefaultBgColor(curWindowColorTbl.color[1]);
  WmTextSetSysDefaultOutlineColor(0xFFFF);
  WmTextSetSysDefaultFont(23);
  WmTextSetSysDefaultFontMode(0);
}

// ---- Screen geometry -----------------------------------------------------------------------
// The display of a screen as the system configuration describes it (the
// two LCDs; other screens have none).
namespace {
bool HasLcd(WmScreen screen) { return screen >= 0 && screen < SYS_LCD_COUNT; }
}  // namespace

int CWsLibGetScreenWidth(WmScreen screen) { return HasLcd(screen) ? SysGetLcdWidth(screen) : 0; }
int CWsLibGetScreenHeight(WmScreen screen) { return HasLcd(screen) ? SysGetLcdHeight(screen) : 0; }
BOOL CWsLibIsScreenHorizontal(WmScreen screen) {
  return HasLcd(screen) ? SysIsLcdHorizontal(screen) : FALSE;
}

BOOL CWsLibGetScreenRectSize(HWIN hWin, int* pW, int* pH) {
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  if (pWindow == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibGetScreenRectSize: Window(%d) is invalid.\n", (int)hWin);
    return FALSE;
  }
  const ENUM_WindowOrientation orientation = pWindow->GetOrientation();
  if (orientation != ORIENTATION_PORTRAIT && orientation != ORIENTATION_LANDSCAPE) return FALSE;
  const WmScreen screen = pWindow->GetDestinationScreen();
  const int w = CWsLibGetScreenWidth(screen);
  const int h = CWsLibGetScreenHeight(screen);
  const BOOL bHorizontal = CWsLibIsScreenHorizontal(screen);
  const BOOL bRotated = (orientation == ORIENTATION_LANDSCAPE && !bHorizontal) ||
                        (orientation == ORIENTATION_PORTRAIT && bHorizontal);
  if (pW != nullptr) *pW = bRotated ? h : w;
  if (pH != nullptr) *pH = bRotated ? w : h;
  return TRUE;
}

int CWsLibGetScreenWidth(HWIN hWin) {
  int w = 0, h = 0;
  return CWsLibGetScreenRectSize(hWin, &w, &h) ? w : 0;
}
int CWsLibGetScreenHeight(HWIN hWin) {
  int w = 0, h = 0;
  return CWsLibGetScreenRectSize(hWin, &w, &h) ? h : 0;
}

BOOL CWsLibIsScreenHorizontal(HWIN hWin) {
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  if (pWindow == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibIsScreenHorizontal: hWin : %d is invalid.\n", (int)hWin);
    return FALSE;
  }
  const WmScreen screen = pWindow->GetDestinationScreen();
  const BOOL bHorizontal = CWsLibIsScreenHorizontal(screen);
  if (CWsLibGetScreenWidth(hWin) == CWsLibGetScreenWidth(screen)) return bHorizontal;
  return !bHorizontal;
}

WsMainScreenMode CWsLibGetMainScreenMode(int width, int height) {
  for (int mode = 0; mode < WS_SCREEN_MODE_END; ++mode)
    if (kMainScreenModes[mode].width == width && kMainScreenModes[mode].height == height)
      return (WsMainScreenMode)mode;
  NEVER_GET_HERE();
  return WS_SCREEN_MODE_0;
}

WsMainScreenMode CWsLibGetMainScreenMode() {
  return CWsLibGetMainScreenMode(CWsLibGetScreenWidth(SCREEN_0), CWsLibGetScreenHeight(SCREEN_0));
}

WsMainScreenMode CWsLibGetMainScreenMode(HWIN hWin) {
  int w = 0, h = 0;
  if (!CWsLibGetScreenRectSize(hWin, &w, &h)) return WS_SCREEN_MODE_0;
  return CWsLibGetMainScreenMode(w, h);
}

WsSubScreenMode CWsLibGetSubScreenMode() {
  const int w = CWsLibGetScreenWidth(SCREEN_1);
  const int h = CWsLibGetScreenHeight(SCREEN_1);
  for (int mode = 0; mode < (int)(sizeof(kSubScreenModes) / sizeof(kSubScreenModes[0])); ++mode)
    if (kSubScreenModes[mode].width == w && kSubScreenModes[mode].height == h)
      return (WsSubScreenMode)mode;
  NEVER_GET_HERE();
  return WS_SUB_SCREEN_MODE_0;
}
