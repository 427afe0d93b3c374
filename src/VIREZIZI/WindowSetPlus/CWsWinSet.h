// The widget library's start, stop and process-wide settings (CWsWinSet):
// the system colour scheme (colour table and bitmap folder), screen size
// and screen mode questions for every widget, window look-ups, key events
// on behalf of widgets, the keypad-lock switch, the visibility test,
// phone-number hyphenation, drag and drop, text injection into the focused
// editor and the display-direction flag of the screen transitions.
//
// Everything here runs on the "Orvel" task that runs the window system's
// event loop; the globals have no lock.
//
// Relies on the window manager core, the resource manager (forms, colour
// tables, bitmaps), the NV manager, the device manager (keypad, flip,
// touch), the module loader (static base) and the demand-paged window-core
// extras (wmpaged: window mutex, cursor, drag and drop, text defaults).
#pragma once

#include "WmManager.h"
#include "WsDefine.h"

// ---- Tunables ------------------------------------------------------------------------------
constexpr int WS_SYSTEM_COLOR_COUNT = WINDOW_SYSTEM_COLOR_MAX;  // schemes 0..10
constexpr int WS_COLOR_TABLE_SIZE = RSRC_COLOR_TABLE_SIZE;      // 572 COLOR entries
constexpr int WS_HYPHEN_INPUT_MAX = 196;    // characters CWsLibSetHyphen accepts
constexpr int WS_HYPHEN_RESULT_SIZE = 200;  // bytes of the hyphenated 8-bit text
constexpr int WS_HYPHEN_LCODE_SIZE = 601;   // bytes of the 8-bit copy of the input
constexpr int WS_PHONE_NUMBER_MAX = 42;     // digits of a phone number
constexpr int WS_TEXT_INFO_MAX = 256;       // characters CWsLibSetTextInfo injects
constexpr int WS_BITMAP_PATH_MAX = 128;     // bytes of a bitmap folder path (NV 206, 207)

// NV items of the library: its two bitmap folders (system and default
// colour theme). The resource manager loads window bitmaps from folders of
// its own (NV_SI_SKIN_COLOR_USED_BITMAP_PATH, ..._BASE_...); the setters
// write a folder to both, so that the bitmaps reloaded after a change come
// from the folder the library names.
constexpr int NV_WS_SYSTEM_BITMAP_PATH = NV_SI_WINSET_SYSTEM_BITMAP_PATH;          // text, 206
constexpr int NV_WS_DEFAULT_BITMAP_PATH = NV_SI_WINSET_DEFAULT_BITMAP_PATH;        // text, 207
constexpr int NV_WS_RSRC_SYSTEM_BITMAP_PATH = NV_SI_SKIN_COLOR_USED_BITMAP_PATH;   // text, 189
constexpr int NV_WS_RSRC_DEFAULT_BITMAP_PATH = NV_SI_SKIN_COLOR_BASE_BITMAP_PATH;  // text, 188
// The colour-table copy starts at NV_SI_WINSET_COLOR_TABLE_FIRST (454,
// NvItemIds.h) and runs to item 1032; item 1024 is always white.
constexpr int NV_WS_COLOR_TABLE_WHITE = NV_SI_WINSET_COLOR_TABLE_FIRST + 570;  // 1024, 0xFFFF
constexpr int NV_WS_COLOR_TABLE_LAST = NV_SI_WINSET_COLOR_TABLE_FIRST + 578;   // 1032

// ---- Types ---------------------------------------------------------------------------------
enum WsCKeyAction : UINT32 {
  WS_C_KEY_ACTION_CLEAR = 0,
  WS_C_KEY_ACTION_BACK = 1,
};

enum WsKeyLock : int {
  WS_KEYLOCK_NONE = 0,
  WS_KEYLOCK_KEY = 1,
  WS_KEYLOCK_TOUCHKEY = 2,
};

enum WsFindWindowOrder : int {
  WS_FIND_ASCENT = 0,
  WS_FIND_DESCENT = 1,
  WS_FIND_SIB_NEXT = 2,
  WS_FIND_SIB_PREV = 3,
  WS_FIND_DRAW_NEXT = 4,
  WS_FIND_DRAW_PREV = 5,
  WS_FIND_TAB_NEXT = 6,
  WS_FIND_TAB_PREV = 7,
};

// ---- Globals -------------------------------------------------------------------------------
extern WsSystemColor curSystemDefaultColor;
extern WsSystemColor curSystemColor;
extern WsSystemColor curSystemColorTbl;
extern WsSystemColor curSystemColorBmp;
extern HWIN hDefaultMain;
extern WsCKeyAction nKeyActions;
extern int nWsKeyLockStatus;
extern BOOL gChangeFlag;
extern ULONG gWsSB;
extern WsColorTable curWindowColorTbl;
extern const char* const szSystemColorTbl[WS_SYSTEM_COLOR_COUNT];

// ---- Start and stop ------------------------------------------------------------------------
BOOL CWsLibStartWinSet();
BOOL CWsLibFreeWindowSet();
BOOL CWsLibFreeWindow(HWIN hWin);
void CWsLibUnregisterMainWindow(HWIN hWinMain);
// Writes the widget layout metrics to NV (the widget set's profile,
// __WsLoadProfile of WsProfile.h).
void CWsLibSetDefaultlValue();

// ---- System colours ------------------------------------------------------------------------
BOOL CWsLibSetSystemColorTable(WsSystemColor scheme);
BOOL CWsLibSetNvColorTable();
BOOL CWsLibSetSystemColorBitmap(WsSystemColor scheme);
BOOL CWsLibSetSystemColorBitmapByPath(const char* path);
BOOL CWsLibSetSystemColor(WsSystemColor scheme);
BOOL CWsLibSetDefaultColorBitmap(WsSystemColor scheme);
BOOL CWsLibSetDefaultColorBitmapByPath(const char* path);
WsSystemColor CWsLibGetSystemColor();
WsSystemColor CWsLibGetSystemColorTable();
WsSystemColor CWsLibGetSystemColorBitmap();
WsSystemColor CWsLibGetDefaultColorBitmap();
// Copy NV item 206 / 207 into a heap block of the caller (the copy is
// bounded by that block's size).
BOOL CWsLibGetSystemColorBitmapByPath(char* buf);
BOOL CWsLibGetDefaultColorBitmapByPath(char* buf);
COLOR CWsLibGetSysColor(int idx);
void CWsLibSetTextObjectDefaultSetting();

// ---- Screen geometry -----------------------------------------------------------------------
int CWsLibGetScreenWidth(WmScreen screen);
int CWsLibGetScreenHeight(WmScreen screen);
BOOL CWsLibIsScreenHorizontal(WmScreen screen);
BOOL CWsLibGetScreenRectSize(HWIN hWin, int* pW, int* pH);
int CWsLibGetScreenWidth(HWIN hWin);
int CWsLibGetScreenHeight(HWIN hWin);
BOOL CWsLibIsScreenHorizontal(HWIN hWin);
WsMainScreenMode CWsLibGetMainScreenMode(int width, int height);
WsMainScreenMode CWsLibGetMainScreenMode();
WsMainScreenMode CWsLibGetMainScreenMode(HWIN hWin);
WsSubScreenMode CWsLibGetSubScreenMode();

// ---- Window look-ups -----------------------------------------------------------------------
VEZU::CWmWindow* CWmLibGetWindow(HWIN hWin);
WmScreen CWmLibGetScreen(HWIN hWin);
HWIN CWsLibGetFocusWindowByMain(HWIN hWin);
COLOR* CWsLibGetWindowMainBuffer(HWIN hWin);
HWIN CWsLibGetChildWindow(HWIN hWin);
HWIN CWsLibGetContainerWindow(HWIN hWin);
HWIN CWsLibFindWindowByType(HWIN hWinRef, INT32 windowType, WsFindWindowOrder order);
BOOL CWsLibExistMessageBox(HWIN hWinMain);
BOOL CWsLibIsVisibleRect(HWIN hWin, int x, int y, int w, int h);
BOOL CWsLibIsVisibleWindow(HWIN hWin);

// ---- Events and input ----------------------------------------------------------------------
BOOL CWsLibSendKeyEvent(UINT16 keyType, UINT16 keyCode, WmScreen screen);
BOOL CWsLibSendKeyEvent(UINT16 keyType, UINT16 keyCode, int param);
BOOL CWsLibProcessKeyEvent(UINT16 keyType, UINT16 keyCode, int param);
// Appends the text (8-bit, at most 256 characters) to the focused edit area
// or edit field of SCREEN_0, only when that editor belongs to the caller's
// application: the event handler current on the calling task is the one
// the window core recorded as the editor's owner. FALSE when nothing has
// the focus or the editor belongs to another application.
BOOL CWsLibSetTextInfo(int code, const char* text);
BOOL CWsLibSendPopupExposeEvent(HWIN hWin, int sendMode);
void CWsLibSetCKeyAction(WsCKeyAction action);
WsCKeyAction CWsLibGetCKeyAction();
void CWsLibSetKeypadLock(int state);
int CWsLibGetKeypadLock();
int CWsLibGetIndiUpdateScreen();
BOOL CWsLibStartDragDropBitmap(HWIN hWin, WmBitmap* pBitmap, int x, int y);
BOOL CWsLibStartDragDropRectArea(HWIN hWin, WmRect* pRects, int count, int x, int y);
BOOL CWsLibStopDragDrop();
BOOL CWsLibIsDragDropDragging();
void CWsLibSetChangeDirectionFlag(BOOL flag);
BOOL CWsLibGetChangeDirectionFlag();

// ---- Phone-number text ---------------------------------------------------------------------
// FALSE, and nothing written, for an input of more than
// WS_HYPHEN_INPUT_MAX characters (the hyphenated result must fit its
// 200-byte buffer).
BOOL CWsLibSetHyphen(MCHAR* out, int outSize, const MCHAR* in);
BOOL CWsLibRemoveHyphen(MCHAR* out, int outSize, const MCHAR* in);
BOOL CWsLibIsPhoneNumber(const MCHAR* text);
