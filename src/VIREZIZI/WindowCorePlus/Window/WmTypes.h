// Types, limits and codes shared by the window manager core: window handles
// and the window table's bounds, the enumerations of the window object and
// its parts, the window-level event kinds and listener kinds, the create
// record, and the debug codes and last errors of the window core.
//
// Relies on the system base (types, module ids), the event manager (event
// record, handler handles) and the graphics core's shared types
// (graphics/WmGrpCore.h: HWIN, HGC, WmRect, WmScreen, WmBitmap, COLOR).
#pragma once

#include "EventMgr.h"
#include "SysBase.h"
#include "graphics/WmGrpCore.h"

// ---- Tunables ------------------------------------------------------------------------
constexpr int WM_WINDOW_COUNT_MAX = 1000;  // window table slots; handle 0 is never a window
constexpr int LCD_COUNT_MAX = 2;           // screens with window trees (SCREEN_0, SCREEN_1)
constexpr int WM_WINDOW_TYPE_MAX = 50;     // per-screen window-type table
constexpr int WINDOW_ROOT = WM_WINDOW_TYPE_MAX - 1;  // type id of root windows (49)
constexpr int WM_FOCUS_HISTORY_MAX = 100;            // focus-history ring
constexpr int WM_NAME_MAX = 32;                      // type, window and class names, with NUL
constexpr int WM_HISTORY_EH_NAME_MAX = 64;           // creation history: handler name
constexpr int WM_HISTORY_TYPE_NAME_MAX = 50;         // creation history: type name
constexpr int WM_PRIOR_ROOT_PRIORITY = 4096;         // priority of a screen's prior root
constexpr int WM_LISTENER_WARN_COUNT = 9;            // more listeners of one kind: a warning
constexpr int WM_PREPOST_EVENT_COUNT = 5;            // pre/post callback records per window

constexpr HWIN WM_DUMMY_ROOT = 0;  // head of both trees, never a window

// ---- Codes ------------------------------------------------------------------------------
// Debug lines: "log" lines are errors and notable cases, "trace" lines follow
// normal operation.
constexpr UINT32 WM_CODE_LOG = SYS_DEBUG_CODE(DEBUG_ERR, MID_WINCORE);
constexpr UINT32 WM_CODE_TRACE = SYS_DEBUG_CODE(DEBUG_DBG, MID_WINCORE);
// TV-out and overlay lines (case mask DBG_WINCORE_OVERLAY).
constexpr UINT32 DBG_WINCORE_OVERLAY = 0x20;
constexpr UINT32 WM_CODE_TVOUT = SYS_DEBUG_CODE(DBG_WINCORE_OVERLAY, MID_WINCORE);
// Diagnostics: window lines under the exception module, tree dumps under
// the system module.
constexpr UINT32 WM_CODE_DIAG = SYS_DEBUG_CODE(DEBUG_DBG, MID_EXCEPTION);
constexpr UINT32 WM_CODE_TREE = SYS_DEBUG_CODE(DEBUG_DBG, MID_SYSTEM);

// Last errors of the window core.
constexpr UINT32 WM_ERR_INVALID_OP = SET_ERROR(3) | MID_CRAYON;           // 0x00030026
constexpr UINT32 WM_ERR_CALLBACK_FAILED = SET_ERROR(0x61) | MID_WINCORE;  // 0x00610028
constexpr UINT32 WM_ERR_NO_WINDOW_SLOT = SET_ERROR(0x62) | MID_WINCORE;   // 0x00620028
static_assert(WM_ERR_INVALID_OP == 0x00030026u && WM_ERR_CALLBACK_FAILED == 0x00610028u &&
              WM_ERR_NO_WINDOW_SLOT == 0x00620028u);

// ---- Trees ----------------------------------------------------------------------------------
enum ENUM_WindowTree : INT32 {
  WINDOWTREE_CREATE_ORDER = 1,
  WINDOWTREE_SHOW_ORDER = 2,
};

// ---- Window object ---------------------------------------------------------------------
enum WmInternalStyle : UINT8 {
  WINDOW_INTERNAL_STYLE_NORMAL = 0,
  WINDOW_INTERNAL_STYLE_MAIN = 1,
  WINDOW_INTERNAL_STYLE_PRIOR_MAIN = 2,
  WINDOW_INTERNAL_STYLE_POPUP = 3,
  WINDOW_INTERNAL_STYLE_ROOT_MAIN = 4,
};

enum ENUM_WindowOrientation : INT8 {
  ORIENTATION_INVALID = -1,
  ORIENTATION_PORTRAIT = 0,
  ORIENTATION_LANDSCAPE = 1,
  ORIENTATION_END = 2,
};

enum WmCoordinate : UINT8 {
  WM_COORDINATE_LOGICAL = 0,  // relative to the parent's client area
  WM_COORDINATE_DEVICE = 1,   // screen coordinates
};

enum WmBorderPos : INT32 {
  BORDER_POSITION_LEFT = 0,
  BORDER_POSITION_RIGHT = 1,
  BORDER_POSITION_TOP = 2,
  BORDER_POSITION_BOTTOM = 3,
};

enum WmBorderType : INT32 {
  WINDOW_BORDER_NONE = 0,
  WINDOW_BORDER_NORMAL = 1,
  WINDOW_BORDER_POPUP = 2,
};

enum WmOverlayState : UINT8 {
  WINDOW_STATE_OVERLAY_INVALID = 0,
  WINDOW_STATE_OVERLAY_ENABLE = 1,
  WINDOW_STATE_OVERLAY_BG_ENABLE = 1,
  WINDOW_STATE_OVERLAY_BG_ENABLE_24BIT = 2,
  WINDOW_STATE_OVERLAY_FG_ENABLE = 3,
  WINDOW_STATE_OVERLAY_DISABLE = 4,
};

enum WmShowState : UINT8 {
  WINDOW_STATE_INVALID = 0,
  WINDOW_STATE_HIDE = 1,
  WINDOW_STATE_SHOW = 2,
};

enum WmTvOutDisplayStyle : UINT8 {
  WINDOW_DISPLAY_TVOUT_OFF = 0,
  WINDOW_DISPLAY_TVOUT_DEFAULT = 1,
  WINDOW_DISPLAY_TVOUT_BG = 2,
};

enum WmTvOutDisplayExpansion : UINT8 {
  WM_TVOUT_EXPANSION_DEFAULT = 0,
  WM_TVOUT_EXPANSION_1X = 0,
  WM_TVOUT_EXPANSION_1_5X = 1,
  WM_TVOUT_EXPANSION_ORIGINAL = 2,
};

// TV-out display type handed to the graphics core for a TV system.
enum WmTvOutDisplayType : UINT8 {
  WM_TVOUT_DISPLAY_NTSC = 0,  // SCREEN_3
  WM_TVOUT_DISPLAY_PAL = 1,   // SCREEN_4
};

// Orientation of an LCD as the phone status keeps it (PS_LCDTYPE); also the
// rotation code handed to the screen manager.
enum PhsLcdType : INT32 {
  PHS_LCD_VERTICAL = 0,
  PHS_LCD_HORIZONTAL = 1,
  PHS_LCD_VERTICAL_UPSIDEDOWN = 2,
  PHS_LCD_HORIZONTAL_REVERSE = 3,
};

// What switches the focus-highlight mode.
enum ENUM_FocusUIChange : UINT8 {
  FOCUSUI_CHANGE_BY_KEYPRESS = 1,
  FOCUSUI_CHANGE_BY_TOUCHIND = 2,
  FOCUSUI_CHANGE_BY_SLIDEDOWN = 3,
};

// Who caused a hide event (eType of the hide view).
constexpr UINT16 WM_EVENT_BY_WIN_MAIN = 0x01;
constexpr UINT16 WM_EVENT_BY_WIN_POPUP = 0x02;
constexpr UINT16 WM_EVENT_BY_WIN_PRIOR_POPUP = 0x04;
constexpr UINT16 WM_EVENT_BY_SHOW_STATE = 0x08;

// Which key releases a window still wants after the focus moved away
// during the press.
enum WmKeyReceivedType : UINT8 {
  WM_KEY_IGNORE_ALLKEY = 0,
  WM_KEY_RECEIVE_SIDEKEY = 1,
  Wm_KEY_RECEIVE_NUMBER = 2,
};

enum ENUM_SCREENType : UINT8 {
  SCREEN_TYPE_NORMAL = 0,
  SCREEN_TYPE_TOUCH = 1,
  SCREEN_TYPE_END = 2,
};

// Layout-form reference of a window: one layout per orientation.
struct WmFormLayout {
  BOOL bInit;
  INT32 FormSeq[6];
};
struct WmForm_t {
  INT32 used;
  INT32 iApp;
  INT32 iForm;
  INT32 iItem;
  WmFormLayout Layout[2];
};

// Create record of a window (CWmWindow::GetInstance).
struct tagCREATESTRUCTEX {
  INT32 type;
  INT32 border;
  WmForm_t form;
  WmRect rcWin;
  COLOR bgColor;
  COLOR fgColor;
  HFNT hFont;
  INT32 style;
  WmScreen screen;
  HWIN hWinParent;
};
typedef tagCREATESTRUCTEX WmCreateStruct;

struct tagSCREENMETRICS {
  INT32 screenW;
  INT32 screenH;
};
typedef tagSCREENMETRICS WmScreenMetrics;

// ---- Window-level events and listener kinds ----------------------------------------
enum WmEventType : UINT8 {
  WM_EVENT_CREATE = 0,
  WM_EVENT_DESTROY = 1,
  WM_EVENT_KEYPRESSED = 2,
  WM_EVENT_KEYRELEASED = 3,
  WM_EVENT_KEYLONGPRESSED = 4,
  WM_EVENT_FOCUS = 5,
  WM_EVENT_DRAW = 6,
  WM_EVENT_NOTIFY = 7,
  WM_EVENT_SHOW = 8,
  WM_EVENT_RESIZE = 9,
  WM_EVENT_ROTATE = 10,
  WM_EVENT_EXPOSE = 11,
  WM_EVENT_HIDE = 12,
  WM_EVENT_TOUCHIND = 13,
  WM_EVENT_TOUCHPRESS = 14,
  WM_EVENT_TOUCHLONGPRESS = 15,
  WM_EVENT_TOUCHRELEASE = 16,
  WM_EVENT_TOUCHMOVE = 17,
  WM_EVENT_REFRESH = 18,
  WM_EVENT_TOUCHDBPRESS = 19,
  WM_EVENT_TOUCHFOCUSIN = 20,
  WM_EVENT_TOUCHFOCUSOUT = 21,
  WM_EVENT_TOUCHFLICK = 22,
  WM_EVENT_TOUCHFLICKHOLD = 23,
  WM_EVENT_TOUCH_DRAG = 24,
  WM_EVENT_TOUCH_DROP = 25,
  WM_EVENT_TOUCH_UI_ACTIVATED = 26,
  WM_EVENT_END = 27,
};

enum ENUM_ListenerType : UINT8 {
  LISTENER_TYPE_NONE = 0,
  LISTENER_TYPE_WINDOW = 1,
  LISTENER_TYPE_KEY = 2,
  LISTENER_TYPE_FOCUS = 3,
  LISTENER_TYPE_TOUCH = 4,
  LISTENER_TYPE_END = 5,
};

// System event type (EV_...) to window-level kind; WM_EVENT_END for any
// type that no window listener takes (with a log line).
WmEventType _WmConvertEventToCallback(UINT16 eventType);
// Window-level kind to listener kind; LISTENER_TYPE_NONE (with a log line)
// for WM_EVENT_REFRESH and anything from WM_EVENT_END on.
ENUM_ListenerType _WmGetListenerTypeOfEvent(WmEventType type);
// Name of a window-level kind ("WM_EVENT_KEYPRESSED"), "WM_EVENT_UNKNOWN" outside.
const char* _WmGetEventTypeName(WmEventType type);

// Window notify kinds sent as EV_NOTIFY nType by the window core.
constexpr UINT16 WINCORE_NOTIFY_TOUCH_BLOCKED = 769;
constexpr UINT16 WINCORE_NOTIFY_TOUCH_CANCELED = 770;
constexpr UINT16 WINCORE_NOTIFY_FOCUS_MODE_CHANGE = 771;
constexpr UINT16 WINCORE_NOTIFY_ORIENTATION_CHANGED = 772;
constexpr UINT16 OSP_NOTIFY_INVALIDATE = 773;
// Notify kinds the window core sends to or takes from the widget layer.
constexpr UINT16 EM_NOTIFY_FOR_WINDOW = 0x4F;       // re-delivered by the expose procedure
constexpr UINT16 EM_NOTIFY_SURF_REARRANGE = 0x2FF;  // to "WindowSet" when a main window hides

// Opacity levels that operations take as percent.
constexpr int OPACITY_UPPER_LIMIT_GUI = 100;
// Last error of a refused resize.
constexpr UINT32 WM_ERR_RESIZE_FAILED = SET_ERROR(97) | MID_WINCORE;
