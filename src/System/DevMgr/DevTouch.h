// The touch device: the pointing layer (task "PointUI" with its table of
// pointing devices) and the touch logic of the touch screen (finger state,
// polling, gesture rules), which turn the touch panel's pen-down and pen-up
// indications into the platform's touch events (WmTouchEvent, EV_TOUCH_IND
// 538 to EV_TOUCH_UI_ACTIVATED 553) sent with WmSendEvent to the lowest
// live event handler. Delivery to the window under the point is the window
// manager's, which acknowledges each EV_TOUCH_MOVE with
// DevPointPadSetMoveCount(-1); a new move is sent only once the previous
// one was taken.
//
// Three layers: the kit's touch-screen driver (board/BoardTouch.h), which
// debounces the pen and calls OemPointPadTouched / OemPointPadReleased in
// its own context and reads and calibrates raw positions; the OEM touch port
// (OEM/OemDevTouch: position read, vibration hooks); and this device.
//
// While the pen is down "PointUI" polls the panel every 10 ms: resting
// inside 18 px of the start gives UI activation on tick 5, half-long press
// on tick 10 and long press on tick 50; leaving the bounds starts moves; a
// moved touch released within 400 ms is a flick; two presses under 330 ms
// and 30 px apart are a double press. The last accepted point is kept in
// the LCD cursor (DevLCDCursor.h), which the window system enables before it
// starts this device.
//
// Concurrency: the driver indications touch only bDevTsOn, bDevTsFilter and
// the task queue; every other state is changed in "PointUI" (its message
// handler and its timer callbacks); the window manager lowers the move
// count from "Orvel" with an atomic add.
//
// Relies on the OS layer (task, messages, timers), the event manager, the
// boot manager's power-save services, the keypad device (locks, key held),
// the LCD cursor, the NV items, the diagnostic manager and the OEM touch port.
#pragma once

#include "DevLCD.h"
#include "EventMgr.h"

constexpr UINT32 TOUCH_CODE = MID_KEYPAD;  // touch lines share the keypad's module
constexpr UINT32 TOUCH_CODE_EXCEPT = MID_EXCEPTION;

// ---- Pointing layer ------------------------------------------------------------------------
enum PointDevCmdType : INT8 {
  POINT_DEV_CMD_INVALID = -1,
  POINT_DEV_CMD_UNKNOWN = 0,
  POINT_DEV_CMD_KEY = 1,
  POINT_DEV_CMD_PAD = 2,
  POINT_DEV_CMD_CURSOR = 3,
  POINT_CMD_MAX = 4,
};

// One pointing-device command message of the "PointUI" queue.
struct PointDevCmdMsg {
  UINT32 magic;             // not used
  PointDevCmdType cmdType;  // 1 byte
  int param1;  // touch event type (EV_TOUCH_IND or EV_TOUCH_RELEASED; any in simulated input)
  int param2;  // 0
  int x, y;    // simulated input only
  UINT8 dummy[16];
};
static_assert(sizeof(PointDevCmdMsg) == 40, "a pointing command is 40 bytes");
static_assert(sizeof(PointDevCmdMsg) <= OS_MSG_SIZE, "and travels as one OS message");

typedef BOOL (*PointEventProcess)(int iDevCmd, PointDevCmdMsg* pMsg);
constexpr int POINT_DEV_NAME_MAX = 16;  // with the terminating zero
constexpr int POINT_EVENT_TBL_COUNT = 5;
struct PointEventHandle {
  int iDev;  // device command; -1: the row is free
  char szDevName[POINT_DEV_NAME_MAX];
  PointEventProcess EventProcess;
};
extern PointEventHandle PointEventTbl[POINT_EVENT_TBL_COUNT];
// The name stored for a device registered without one.
extern const char* const pszNullDev;

constexpr const char* POINT_UI_TASK_NAME = "PointUI";
constexpr int POINT_UI_TASK_PRIORITY = 10066;
constexpr ULONG POINT_UI_TASK_STACK_SIZE = 32 * 1024;

void PointCreate();
BOOL PointRegisterDevice(int iDevCmd, const char* pszDevName, PointEventProcess fpEventProcess);
BOOL PointUnregisterDevice(int iDevCmd);
// Entry of the task "PointUI" (created by the boot of the platform tasks).
void PointUiTask(DWORD param);
void PointSendTouchEvent(UINT16 kind, int sx, int sy, int x, int y);

// Indications of the kit's touch driver (its context, not "PointUI").
BOOL OemPointPadTouched();
BOOL OemPointPadReleased();
BOOL OemPointPadMove();
void OemPointPadInit();
BOOL OemPointPadIsPressed();

// ---- Touch logic -----------------------------------------------------------------------------
struct DevTouchPosition {
  UINT32 PosX, PosY;
};

enum PointPadMoveDir : int {
  POINT_MOVE_NO = 0,
  POINT_MOVE_LEFT = 1,
  POINT_MOVE_UP = 2,
  POINT_MOVE_RIGHT = 4,
  POINT_MOVE_DOWN = 8,
};

struct _DevFingerInfo {
  INT32 iScreen;
  INT32 bPressed, bMoved, bLongPressed, bHalfLongPressed, bDbPressed, bUiActivate;
  INT32 bOverBound;
  INT32 bFlickFlag;
  DevTouchPosition Start, Cur, Prev;
  INT32 iPressCount;
  INT32 iMoveDir;
  UINT32 iOldPressTime, iPrevPressTime, iCurPressTime;
  INT32 iMoveEventCount;
  UINT32 iCurReleaseTime;
  DevTouchPosition PrevPressPos, CurPressPos;
  INT32 iMoveH, iMoveW;
  HTimer hTouchTimer;  // "TouchScreenPollingTimer"; -1 until created
  HTimer hErrorTimer;  // "TouchScreenErrorTimer"; -1 until created
};
extern _DevFingerInfo DevFingerInfo;

struct _DevTouchConfig {
  UINT32 iPollingTime;
  UINT32 iMoveBounds;
  UINT32 iDoublePressTime;
  UINT32 iDoublePressBounds;
  UINT32 iLongPressConfirmCount;
  UINT32 iLongPressBounds;
  UINT32 iUIActivateConfirmCount;
  UINT32 iMoveUnit;
  UINT32 iFlickLimitTime;
  UINT32 iHalfLongPressConfirmCount;
  const char* pszFileNameDBPressBoundsSet;
  int nLineDBPressBoundsSet;
};
extern _DevTouchConfig DevTouchConfig;

struct _DevTouchLockInfo {
  BOOL bEnabled;
  const char* pszFileName;
  int nLine;
};
extern _DevTouchLockInfo DevTsLockInfo;

// Defaults: periods in ms, counts in polling ticks, bounds in pixels from
// millimetres at the panel's density (a 400-pixel diagonal over 66.04 mm).
constexpr UINT32 DEV_TOUCH_POLLING_TIME = 10;
constexpr UINT32 DEV_TOUCH_DOUBLE_PRESS_TIME = 330;
constexpr UINT32 DEV_TOUCH_LONG_PRESS_COUNT = 50;
constexpr UINT32 DEV_TOUCH_UI_ACTIVATE_COUNT = 5;
constexpr UINT32 DEV_TOUCH_HALF_LONG_PRESS_COUNT = 10;
constexpr UINT32 DEV_TOUCH_FLICK_LIMIT_TIME = 400;
constexpr double DEV_TOUCH_MOVE_BOUNDS_MM = 3.0;
constexpr double DEV_TOUCH_DOUBLE_PRESS_BOUNDS_MM = 5.0;
constexpr double DEV_TOUCH_LONG_PRESS_BOUNDS_MM = 3.0;
constexpr double DEV_TOUCH_MOVE_UNIT_MM = 0.1;
// Pixels of `mm` millimetres, truncated (3.0 mm: 18, 5.0 mm: 30, 0.1 mm: 0).
UINT32 DevTouchMmToPixels(double mm);
// The Orvel queue length at which a new touch is not started.
constexpr UINT DEV_TOUCH_ORVEL_QUEUE_LIMIT = 50;
constexpr int DEV_TOUCH_PEN_DOWN_POWER_SAVE_TIMEOUT = 86400;  // seconds

BOOL DevTouchInit();
BOOL DevPointerRelease();
BOOL DevPointerInit();
BOOL DevTouchIsOn();
BOOL DevPointPadIsTouched();
// Clears the pen-down flag (the keypad does so when a key wins over a held
// touch on a dark display, and when the hold switch locks).
void _DevTouchClearOn();
BOOL DevTouchGetLockStatus();
void _DevTouchSetLockStatus(BOOL bEnabled, const char* szFileName, int nLine);
#define DevTouchSetLockStatus(bEnabled) _DevTouchSetLockStatus((bEnabled), __FILE__, __LINE__)
BOOL DevPointPadSetMoveCount(int iAdded);
int DevPointPadGetMoveCount();
void DevPointPadSetSensBounds(UINT32 bounds);
void DevPointPadGetSensBounds(UINT32* pBounds);
void DevPointPadReSetSensBounds();
void _DevPointPadSetDBPressBounds(UINT32 bounds, const char* szfilename, int nLine);
#define DevPointPadSetDBPressBounds(bounds) \
  _DevPointPadSetDBPressBounds((bounds), __FILE__, __LINE__)
void DevPointPadGetDBPressBounds(UINT32* pBounds);
void DevPointPadReSetDBPressBounds();
void DevTouchGetRawPosition(int* pX, int* pY);
void DevTouchSetCalPosition();
void DevTouchSaveCalPosition(int avgLeft, int avgRight, int avgTop, int avgBottom);
void DevResetTouchSetCalPosition();
void DevSimulTouchConvert(PointDevCmdMsg* pMsg);
void DevTouchVibEnable();
void DevTouchVibDisable();

// Configuration calls of the pointing-pad interface without effect here.
void DevPointPadSetSensitivity(int v);
void DevPointPadGetSensitivity(int* p);
void DevPointPadSetFlickCheckerTimeout(int v);
void DevPointPadGetFlickCheckerTimeout(int* p);
void DevPointPadSetPressTimeout(int v);
void DevPointPadGetPressTimeout(int* p);  // writes 50
void DevPointPadSetLongPressTimeout(int v);
void DevPointPadGetLongPressTimeout(int* p);  // writes 500
void DevPointPadSetDoublePressTimeout(int v);
void DevPointPadGetDoublePressTimeout(int* p);
void DevPointPadSetDoublePressBounds(int v);
void DevPointPadGetDoublePressBounds(int* p);
void DevPointPadSetPollingTime(int v);
void DevPointPadGetPollingTime(int* p);
void DevTouchScreenSetConfigValue(int kind, int v);
int DevPointPadEnableSaveDisgardedMovePoint(BOOL b);
int DevPointPadResetDisgardedMoveCount();
int DevPointPadGetDisgardedMovePoint(int index, int* pX, int* pY);
int DevPointPadGetDisgardedMoveCount();

// ---- Internals shared with the tests -----------------------------------------------------------
// The handler registered for POINT_DEV_CMD_PAD.
BOOL __DevTouchProcessEvent(int iDevCmd, PointDevCmdMsg* pMsg);
// The move test: has (ex, ey) left the box of `unit` around (sx, sy)?
BOOL __DevTouchCheckMoved(UINT32 sx, UINT32 sy, UINT32 ex, UINT32 ey, int dir, UINT32 unit);
void __DevTouchConfirmEvent(UINT16 event, UINT32 x, UINT32 y);
// Reads the panel into Cur (Prev and the movement follow a changed point);
// FALSE when the read failed, the finger state then unchanged. A pen found
// lifted is a read that leaves the point as it is.
BOOL __DevTouchGetPosition();
