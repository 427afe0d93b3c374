// The touch logic of the touch screen (DevTouch.h): configuration and
// bounds, the touch lock, the finger state, the pen-down and pen-up
// handlers of "PointUI", the polling timer and the read-retry timer of a
// pen-down whose position could not be read, the gesture rules and their
// confirmation, the event sender with its diagnostics, simulated input, and
// the calibration hand-over.
//
// Relies on the OS layer (timers, tick), the event manager, the boot
// manager's power-save services, the keypad device (hold lock, event
// destination), the LCD cursor, the NV items, the diagnostic manager, the
// OEM touch port and the kit driver's calibration.
#include <cmath>
#include <cstring>

#include "BootMgr.h"
#include "DevKeypad.h"
#include "DevLCDCursor.h"
#include "DevTouch.h"
#include "DiagMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemBoard.h"
#include "OemDevTouch.h"

_DevFingerInfo DevFingerInfo = {};
_DevTouchConfig DevTouchConfig = {};
_DevTouchLockInfo DevTsLockInfo = {};

namespace {

_DevFingerInfo& F() { return DevFingerInfo; }
_DevTouchConfig& C() { return DevTouchConfig; }

int raw_touch_x = 0;
int raw_touch_y = 0;
UINT32 s_pressTick = 0;   // tick (ms) of the last EV_TOUCH_PRESSED
bool s_initDone = false;  // DevTouchInit ran: the timer handles are meaningful

UINT32 Diff(UINT32 a, UINT32 b) { return a > b ? a - b : b - a; }

bool InsideLongPressBounds() {
  return Diff(F().Start.PosX, F().Cur.PosX) < C().iLongPressBounds &&
         Diff(F().Start.PosY, F().Cur.PosY) < C().iLongPressBounds;
}

void SetCursor(const DevTouchPosition& p) { CursorSetPos((INT32)p.PosX, (INT32)p.PosY); }

bool CursorMovedTo(const DevTouchPosition& p) {
  return __DevTouchCheckMoved((UINT32)CursorGetPosX(), (UINT32)CursorGetPosY(), p.PosX, p.PosY,
                              F().iMoveDir, C().iMoveUnit) != FALSE;
}

void ResetFinger() {
  _DevFingerInfo& f = F();
  f.iScreen = 0;
  f.bPressed = f.bMoved = f.bLongPressed = f.bHalfLongPressed = f.bDbPressed = 0;
  f.bUiActivate = f.bOverBound = f.bFlickFlag = 0;
  f.Start = f.Cur = f.Prev = DevTouchPosition{0, 0};
  f.iPressCount = 0;
  f.iMoveDir = POINT_MOVE_NO;
  f.iMoveEventCount = 0;
  f.iMoveH = f.iMoveW = 0;
}

void ShiftPressTimes(UINT32 now) {
  F().iOldPressTime = F().iPrevPressTime;
  F().iPrevPressTime = F().iCurPressTime;
  F().iCurPressTime = now;
}

BOOL FlickTest() {
  return F().bMoved && Diff(F().iCurPressTime, F().iCurReleaseTime) < C().iFlickLimitTime;
}

void Checkpoint(int code, const DevTouchPosition& p, const char* word) {
  DiagCheckpointPrintf(MID_KEYPAD, "%04d,%04x,%04x", code, p.PosX, p.PosY);
  DiagCheckpointExPrintf(MID_KEYPAD, "%d,%d,%s\r\n", p.PosX, p.PosY, word);
}

// Sends one gesture of the finger state (see the data model).
void SendEvent(UINT16 type, int screen) {
  const _DevFingerInfo& f = F();
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  WmTouchEvent& t = ev.touch;
  t.type = type;
  t.screen = (UINT16)(screen & 0xFF);
  t.rectX = (INT16)f.Cur.PosX;
  t.rectY = (INT16)f.Cur.PosY;
  t.startX = (INT16)f.Start.PosX;
  t.startY = (INT16)f.Start.PosY;
  t.prevX = (INT16)f.Prev.PosX;
  t.prevY = (INT16)f.Prev.PosY;
  t.moveW = (INT16)f.iMoveW;
  t.moveH = (INT16)f.iMoveH;
  t.bPressed = (INT16)(f.bPressed ? 1 : 0);
  t.bMoved = (INT16)(f.bMoved ? 1 : 0);
  t.bLongPress = (INT16)(f.bLongPressed ? 1 : 0);
  t.bDbPress = (INT16)(f.bDbPressed ? 1 : 0);
  t.bFlick = (INT16)(f.bFlickFlag ? 1 : 0);
  t.bHalfLongPress = (INT16)(f.bHalfLongPressed ? 1 : 0);
  const HEventHandler dest = __KeyGetDestEventHandler();
  if (dest == INVALID_HOBJ) {
    SysDebugPrintf(TOUCH_CODE_EXCEPT,
                   "__DevTouchSendEvent: Event handler is not ready,  is filtered\n");
    return;
  }
  t.hDestEventHandler = dest;
  const UINT32 x = f.Cur.PosX, y = f.Cur.PosY;
  switch (type) {
    case EV_TOUCH_IND:
      _DiagRecordScenarioLog(4, x, y, nullptr);
      s_pressTick = 0;
      SysDebugPrintf(TOUCH_CODE, "__DevTouchSendEvent: EV_TOUCH_IND (%d, %d)\n", x, y);
      break;
    case EV_TOUCH_PRESSED:
      Checkpoint(403, f.Cur, "PRESS");
      s_pressTick = SysGetTick();
      SysDebugPrintf(TOUCH_CODE, "__DevTouchSendEvent: EV_TOUCH_PRESSED (%d, %d)\n", x, y);
      break;
    case EV_TOUCH_LONGPRESSED:
      Checkpoint(404, f.Cur, "LONGPRESS");
      SysDebugPrintf(TOUCH_CODE, "__DevTouchSendEvent: EV_TOUCH_LONGPRESSED (%d, %d)\n", x, y);
      break;
    case EV_TOUCH_DB_PRESSED:
      Checkpoint(407, f.Cur, "DBLPRESS");
      SysDebugPrintf(TOUCH_CODE,
                     "__DevTouchSendEvent: EV_TOUCH_DB_PRESSED Prev(%d, %d), Cur(%d, %d)\n",
                     f.Prev.PosX, f.Prev.PosY, x, y);
      break;
    case EV_TOUCH_RELEASED:
      _DiagRecordScenarioLog(5, x, y, nullptr);
      Checkpoint(405, f.Cur, "RELEASE");
      SysDebugPrintf(
          TOUCH_CODE,
          "__DevTouchSendEvent: EV_TOUCH_RELEASED (%d, %d) ---- Flick(%d), TimeGap(%d)\n", x, y,
          f.bFlickFlag, (int)(SysGetTick() - s_pressTick));
      break;
    case EV_TOUCH_MOVE:
      Checkpoint(406, f.Cur, "MOVE");
      SysDebugPrintf(TOUCH_CODE, "__DevTouchSendEvent: EV_TOUCH_MOVE (%d, %d) -> (%d, %d)\n",
                     f.Prev.PosX, f.Prev.PosY, x, y);
      break;
    case EV_TOUCH_HALF_LONGPRESSED:
      Checkpoint(408, f.Cur, "HALFLONGPRESS");
      SysDebugPrintf(TOUCH_CODE, "__DevTouchSendEvent: EV_TOUCH_HALF_LONGPRESSED (%d, %d)\n", x, y);
      break;
    case EV_TOUCH_UI_ACTIVATED:
      SysDebugPrintf(TOUCH_CODE, "__DevTouchSendEvent: EV_TOUCH_UI_ACTIVATED (%d, %d)\n", x, y);
      break;
    default:
      break;
  }
  WmSendEvent(&ev);
}

void PollingProc(HTimer hTimer, ULONG param);
void ReadRetryProc(HTimer hTimer, ULONG param);

void StartPolling() {
  if (F().hTouchTimer == INVALID_HOBJ) F().hTouchTimer = OsCreateTimer("TouchScreenPollingTimer");
  if (F().hTouchTimer != INVALID_HOBJ)
    OsStartTimer(F().hTouchTimer, C().iPollingTime, PollingProc, 0);
}

void PollingProc(HTimer /*hTimer*/, ULONG /*param*/) {
  _DevFingerInfo& f = F();
  if (!DevTouchIsOn()) {
    SysDebugPrintf(TOUCH_CODE,
                   "__DevTouchPollingProc : Touch Position get skipped because already Touch "
                   "Released(0)!!!\n");
    return;
  }
  __DevTouchGetPosition();
  const bool beyond = Diff(f.Start.PosX, f.Cur.PosX) >= C().iMoveBounds ||
                      Diff(f.Start.PosY, f.Cur.PosY) >= C().iMoveBounds || f.bOverBound;
  if (!beyond) {
    if (CursorMovedTo(f.Cur))
      __DevTouchConfirmEvent(EV_TOUCH_INNERBOUND_MOVE, f.Cur.PosX, f.Cur.PosY);
  } else if (!f.bOverBound) {
    SetCursor(f.Start);
    f.bOverBound = 1;
  }
  if (f.bOverBound && CursorMovedTo(f.Cur))
    __DevTouchConfirmEvent(EV_TOUCH_MOVE, f.Cur.PosX, f.Cur.PosY);
  if (InsideLongPressBounds() && !f.bMoved) ++f.iPressCount;
  const UINT32 count = (UINT32)f.iPressCount;
  if (count == C().iUIActivateConfirmCount && !f.bUiActivate)
    __DevTouchConfirmEvent(EV_TOUCH_UI_ACTIVATED, f.Cur.PosX, f.Cur.PosY);
  if (count == C().iHalfLongPressConfirmCount && !f.bHalfLongPressed)
    __DevTouchConfirmEvent(EV_TOUCH_HALF_LONGPRESSED, f.Cur.PosX, f.Cur.PosY);
  if (count == C().iLongPressConfirmCount && !f.bLongPressed)
    __DevTouchConfirmEvent(EV_TOUCH_LONGPRESSED, f.Cur.PosX, f.Cur.PosY);
  if (BmIsAwake(BM_CPU_APP)) StartPolling();
}

// A pen-down whose position could not be read is tried again one polling
// period later, until a read succeeds or the pen is lifted.
void StartReadRetry() {
  if (F().hErrorTimer == INVALID_HOBJ) F().hErrorTimer = OsCreateTimer("TouchScreenErrorTimer");
  if (F().hErrorTimer != INVALID_HOBJ)
    OsStartTimer(F().hErrorTimer, C().iPollingTime, ReadRetryProc, 0);
}

void HandlePenDown();

void ReadRetryProc(HTimer /*hTimer*/, ULONG /*param*/) {
  if (!DevTouchIsOn()) return;
  if (__DevTouchGetPosition()) {
    HandlePenDown();
    return;
  }
  SysDebugPrintf(TOUCH_CODE, "__DevTouchReadDataPollingProc: Error Data...!!\n");
  if (BmIsAwake(BM_CPU_APP)) StartReadRetry();
}

bool HoldAndTouchLocked() {
  return KeyGetHoldKeyLockStatus() == KEY_LOCK && DevTsLockInfo.bEnabled;
}

void HandlePenDown() {
  _DevFingerInfo& f = F();
  if (HoldAndTouchLocked()) {
    SysDebugPrintf(TOUCH_CODE,
                   "__DevTouchProcessEvent: EV_TOUCH_IND skipped, Hold Key Lock Status\n");
    return;
  }
  // A press handled now supersedes a retry still pending for an earlier one.
  if (f.hErrorTimer != INVALID_HOBJ) OsCancelTimer(f.hErrorTimer);
  const BOOL prevFlick = f.bFlickFlag;
  ResetFinger();
  if (!__DevTouchGetPosition()) {
    // No position yet: nothing is pressed until a read gives one, and the
    // retry still sees how the previous touch ended.
    f.bFlickFlag = prevFlick;
    StartReadRetry();
    return;
  }
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, DEV_TOUCH_PEN_DOWN_POWER_SAVE_TIMEOUT, __FILE__, __LINE__);
  f.bPressed = 1;
  f.Start = f.Cur;
  SetCursor(f.Cur);
  const UINT32 now = SysGetTick();
  ShiftPressTimes(now);
  f.PrevPressPos = f.CurPressPos;
  f.CurPressPos = f.Cur;
  if (now - f.iPrevPressTime < C().iDoublePressTime &&
      f.iPrevPressTime - f.iOldPressTime > C().iDoublePressTime &&
      Diff(f.PrevPressPos.PosX, f.CurPressPos.PosX) < C().iDoublePressBounds &&
      Diff(f.PrevPressPos.PosY, f.CurPressPos.PosY) < C().iDoublePressBounds && !prevFlick) {
    f.Prev = f.PrevPressPos;
    __DevTouchConfirmEvent(EV_TOUCH_DB_PRESSED, f.Cur.PosX, f.Cur.PosY);
  }
  if (!f.bDbPressed) {
    SendEvent(EV_TOUCH_IND, f.iScreen);
    SendEvent(EV_TOUCH_PRESSED, f.iScreen);
  }
  StartPolling();
}

void HandlePenUp() {
  _DevFingerInfo& f = F();
  if (f.hTouchTimer != INVALID_HOBJ) OsCancelTimer(f.hTouchTimer);
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, NvGetInt(NV_SI_PHONE_SLEEP), __FILE__, __LINE__);
  if (f.bDbPressed || !f.bPressed) {
    SysDebugPrintf(
        TOUCH_CODE,
        "__DevTouchProcessEvent: EV_TOUCH_RELEASED skip....bDbpressed(%d), bPressed(%d)\n",
        f.bDbPressed, f.bPressed);
    f.iMoveEventCount = 0;
    return;
  }
  if (HoldAndTouchLocked()) {
    SysDebugPrintf(TOUCH_CODE,
                   "__DevTouchProcessEvent: EV_TOUCH_RELEASED skipped, Hold Key Lock Status\n");
    return;
  }
  f.iCurReleaseTime = SysGetTick();
  SetCursor(f.Cur);
  if (InsideLongPressBounds() && !f.bMoved && !f.bUiActivate)
    __DevTouchConfirmEvent(EV_TOUCH_UI_ACTIVATED, f.Cur.PosX, f.Cur.PosY);
  f.bFlickFlag = FlickTest();
  f.iMoveEventCount = 0;
  SendEvent(EV_TOUCH_RELEASED, f.iScreen);
}

}  // namespace

UINT32 DevTouchMmToPixels(double mm) {
  const double pixelsPerMm = std::sqrt(160000.0) / 66.04;
  return (UINT32)(pixelsPerMm * mm);
}

// ---- Start and configuration
// ------------------------------------------------------------------------
BOOL DevTouchInit() {
  // A second start keeps the timer table from leaking its timers.
  if (s_initDone && F().hTouchTimer != INVALID_HOBJ) OsDeleteTimer(F().hTouchTimer);
  if (s_initDone && F().hErrorTimer != INVALID_HOBJ) OsDeleteTimer(F().hErrorTimer);
  s_initDone = true;
  std::memset(&DevFingerInfo, 0, sizeof DevFingerInfo);
  F().hTouchTimer = INVALID_HOBJ;
  F().hErrorTimer = INVALID_HOBJ;
  _DevTouchConfig& c = C();
  c.iPollingTime = DEV_TOUCH_POLLING_TIME;
  c.iMoveBounds = DevTouchMmToPixels(DEV_TOUCH_MOVE_BOUNDS_MM);
  c.iDoublePressTime = DEV_TOUCH_DOUBLE_PRESS_TIME;
  c.iDoublePressBounds = DevTouchMmToPixels(DEV_TOUCH_DOUBLE_PRESS_BOUNDS_MM);
  c.iLongPressConfirmCount = DEV_TOUCH_LONG_PRESS_COUNT;
  c.iLongPressBounds = DevTouchMmToPixels(DEV_TOUCH_LONG_PRESS_BOUNDS_MM);
  c.iUIActivateConfirmCount = DEV_TOUCH_UI_ACTIVATE_COUNT;
  c.iMoveUnit = DevTouchMmToPixels(DEV_TOUCH_MOVE_UNIT_MM);
  c.iFlickLimitTime = DEV_TOUCH_FLICK_LIMIT_TIME;
  c.iHalfLongPressConfirmCount = DEV_TOUCH_HALF_LONG_PRESS_COUNT;
  c.pszFileNameDBPressBoundsSet = nullptr;
  c.nLineDBPressBoundsSet = 0;
  DevTouchSetCalPosition();
  PointRegisterDevice(POINT_DEV_CMD_PAD, "POINT_DEV_CMD_CURSOR", __DevTouchProcessEvent);
  SysDebugPrintf(TOUCH_CODE, "DevTouchInit: Initialize Touch Device....\n");
  return TRUE;
}

BOOL DevPointerRelease() {
  PointUnregisterDevice(POINT_DEV_CMD_PAD);
  return TRUE;
}
BOOL DevPointerInit() { return TRUE; }

BOOL DevTouchGetLockStatus() { return DevTsLockInfo.bEnabled; }

void _DevTouchSetLockStatus(BOOL bEnabled, const char* szFileName, int nLine) {
  DevTsLockInfo.bEnabled = bEnabled ? TRUE : FALSE;
  DevTsLockInfo.pszFileName = szFileName;
  DevTsLockInfo.nLine = nLine;
  SysDebugPrintf(TOUCH_CODE,
                 "DevTouchSetLockStatus: setting Touch Screen Lock [%d] - Called at \"%s\":%d\n",
                 DevTsLockInfo.bEnabled, szFileName != nullptr ? szFileName : "", nLine);
}

BOOL DevPointPadSetMoveCount(int iAdded) {
  __atomic_add_fetch(&DevFingerInfo.iMoveEventCount, iAdded, __ATOMIC_SEQ_CST);
  return TRUE;
}

int DevPointPadGetMoveCount() {
  return __atomic_load_n(&DevFingerInfo.iMoveEventCount, __ATOMIC_SEQ_CST);
}

void DevPointPadSetSensBounds(UINT32 bounds) { C().iMoveBounds = bounds; }
void DevPointPadGetSensBounds(UINT32* pBounds) {
  if (pBounds != nullptr) *pBounds = C().iMoveBounds;
}
void DevPointPadReSetSensBounds() {
  C().iMoveBounds = DevTouchMmToPixels(DEV_TOUCH_MOVE_BOUNDS_MM);
}

void _DevPointPadSetDBPressBounds(UINT32 bounds, const char* szfilename, int nLine) {
  C().iDoublePressBounds = bounds;
  C().pszFileNameDBPressBoundsSet = szfilename;
  C().nLineDBPressBoundsSet = nLine;
  SysDebugPrintf(TOUCH_CODE,
                 "DevPointPadSetDBPressBounds: set double press bounds (%d), (%s), (%d)\n", bounds,
                 szfilename != nullptr ? szfilename : "", nLine);
}
void DevPointPadGetDBPressBounds(UINT32* pBounds) {
  if (pBounds != nullptr) *pBounds = C().iDoublePressBounds;
}
void DevPointPadReSetDBPressBounds() {
  C().iDoublePressBounds = DevTouchMmToPixels(DEV_TOUCH_DOUBLE_PRESS_BOUNDS_MM);
  SysDebugPrintf(TOUCH_CODE,
                 "DevPointPadReSetDBPressBounds: touch double press bounds Reset.. value(%d)\n",
                 C().iDoublePressBounds);
}

void DevTouchGetRawPosition(int* pX, int* pY) {
  if (pX != nullptr) *pX = raw_touch_x;
  if (pY != nullptr) *pY = raw_touch_y;
}

void DevTouchSetCalPosition() {
  OemBoardTouchSetCalibration(
      NvGetInt(NV_SI_TOUCH_CAL_AVG_LEFT), NvGetInt(NV_SI_TOUCH_CAL_AVG_RIGHT),
      NvGetInt(NV_SI_TOUCH_CAL_AVG_TOP), NvGetInt(NV_SI_TOUCH_CAL_AVG_BOTTOM));
}

void DevTouchSaveCalPosition(int avgLeft, int avgRight, int avgTop, int avgBottom) {
  NvSetInt(NV_SI_TOUCH_CAL_AVG_LEFT, avgLeft);
  NvSetInt(NV_SI_TOUCH_CAL_AVG_RIGHT, avgRight);
  NvSetInt(NV_SI_TOUCH_CAL_AVG_TOP, avgTop);
  NvWriteInt(NV_SI_TOUCH_CAL_AVG_BOTTOM, avgBottom);
  NvFlush();
  DevTouchSetCalPosition();
  SysDebugPrintf(TOUCH_CODE,
                 "DevTouchSaveCalPosition: Current_Cal(Left:%d,Right:%d,Top:%d,Bottom:%d)\n",
                 avgLeft, avgRight, avgTop, avgBottom);
}

void DevResetTouchSetCalPosition() { OemBoardTouchResetCalibration(); }

void DevTouchVibEnable() { OemDevTouchVibEnable(); }
void DevTouchVibDisable() { OemDevTouchVibDisable(); }

void DevPointPadSetSensitivity(int) {}
void DevPointPadGetSensitivity(int*) {}
void DevPointPadSetFlickCheckerTimeout(int) {}
void DevPointPadGetFlickCheckerTimeout(int*) {}
void DevPointPadSetPressTimeout(int) {}
void DevPointPadGetPressTimeout(int* p) {
  if (p != nullptr) *p = 50;
}
void DevPointPadSetLongPressTimeout(int) {}
void DevPointPadGetLongPressTimeout(int* p) {
  if (p != nullptr) *p = 500;
}
void DevPointPadSetDoublePressTimeout(int) {}
void DevPointPadGetDoublePressTimeout(int*) {}
void DevPointPadSetDoublePressBounds(int) {}
void DevPointPadGetDoublePressBounds(int*) {}
void DevPointPadSetPollingTime(int) {}
void DevPointPadGetPollingTime(int*) {}
void DevTouchScreenSetConfigValue(int, int) {}
int DevPointPadEnableSaveDisgardedMovePoint(BOOL) { return 0; }
int DevPointPadResetDisgardedMoveCount() { return 0; }
int DevPointPadGetDisgardedMovePoint(int, int*, int*) { return 0; }
int DevPointPadGetDisgardedMoveCount() { return 0; }

// ---- Events in "PointUI"
// ------------------------------------------------------------------------------
BOOL __DevTouchProcessEvent(int /*iDevCmd*/, PointDevCmdMsg* pMsg) {
  if (pMsg == nullptr) return FALSE;
  if (pMsg->param1 == EV_TOUCH_IND)
    HandlePenDown();
  else if (pMsg->param1 == EV_TOUCH_RELEASED)
    HandlePenUp();
  return TRUE;
}

BOOL __DevTouchGetPosition() {
  int rawX = raw_touch_x, rawY = raw_touch_y;
  if (OemDevTouchGetPosition(&rawX, &rawY) == OEM_TOUCH_READ_FAILED) {
    SysDebugPrintf(TOUCH_CODE, "__DevTouchGetPosition: read failed, position kept\n");
    return FALSE;
  }
  raw_touch_x = rawX;
  raw_touch_y = rawY;
  const UINT32 x = (UINT32)OemBoardTouchConvertX(rawX, rawY);
  const UINT32 y = (UINT32)OemBoardTouchConvertY(rawX, rawY);
  _DevFingerInfo& f = F();
  if (x == f.Cur.PosX && y == f.Cur.PosY) {
    SysDebugPrintf(TOUCH_CODE, "__DevTouchGetPosition: position not changed (%d, %d)\n", x, y);
    return TRUE;
  }
  f.iMoveH = (INT32)y - (INT32)f.Cur.PosY;
  f.iMoveW = (INT32)x - (INT32)f.Cur.PosX;
  f.Prev = f.Cur;
  f.Cur = DevTouchPosition{x, y};
  return TRUE;
}

BOOL __DevTouchCheckMoved(UINT32 sx, UINT32 sy, UINT32 ex, UINT32 ey, int /*dir*/, UINT32 unit) {
  const UINT32 lx = sx > unit ? sx - unit : 0;
  const UINT32 ly = sy > unit ? sy - unit : 0;
  return ex < lx || ex > lx + 2 * unit || ey < ly || ey > ly + 2 * unit;
}

void __DevTouchConfirmEvent(UINT16 event, UINT32 x, UINT32 y) {
  _DevFingerInfo& f = F();
  const DevTouchPosition at{x, y};
  switch (event) {
    case EV_TOUCH_LONGPRESSED:
      if (f.bLongPressed || f.bMoved || f.bDbPressed) break;
      f.bLongPressed = 1;
      SetCursor(at);
      SendEvent(EV_TOUCH_LONGPRESSED, f.iScreen);
      return;
    case EV_TOUCH_DB_PRESSED:
      f.bPressed = 1;
      f.bDbPressed = 1;
      f.bFlickFlag = 0;
      SetCursor(at);
      SendEvent(EV_TOUCH_DB_PRESSED, f.iScreen);
      SendEvent(EV_TOUCH_RELEASED, f.iScreen);
      return;
    case EV_TOUCH_MOVE:
      if (f.bDbPressed) {
        SysDebugPrintf(TOUCH_CODE, "__DevTouchConfirmEvent: EV_TOUCH_MOVE skipped.. bDbPressed(%d)",
                       f.bDbPressed);
        return;
      }
      f.bMoved = 1;
      SetCursor(at);
      if (DevPointPadGetMoveCount() >= 1) {
        SysDebugPrintf(
            TOUCH_CODE,
            "__DevTouchConfirmEvent: EV_TOUCH_MOVE skipped.. Prev(%d, %d), Cur(%d, %d)\n",
            f.Prev.PosX, f.Prev.PosY, f.Cur.PosX, f.Cur.PosY);
        return;
      }
      DevPointPadSetMoveCount(1);
      SendEvent(EV_TOUCH_MOVE, f.iScreen);
      return;
    case EV_TOUCH_HALF_LONGPRESSED:
      if (f.bHalfLongPressed || f.bMoved || f.bDbPressed) break;
      f.bHalfLongPressed = 1;
      SetCursor(at);
      SendEvent(EV_TOUCH_HALF_LONGPRESSED, f.iScreen);
      return;
    case EV_TOUCH_UI_ACTIVATED:
      if (f.bDbPressed) break;
      f.bUiActivate = 1;
      SetCursor(at);
      SendEvent(EV_TOUCH_UI_ACTIVATED, f.iScreen);
      return;
    case EV_TOUCH_INNERBOUND_MOVE:
      if (f.bDbPressed) break;
      SetCursor(at);
      return;
    default:
      break;
  }
  SysDebugPrintf(TOUCH_CODE, "__DevTouchConfirmEvent: event 0x%X refused\n", event);
}

// ---- Simulated input
// ------------------------------------------------------------------------------------
void DevSimulTouchConvert(PointDevCmdMsg* pMsg) {
  if (pMsg == nullptr) return;
  _DevFingerInfo& f = F();
  f.Prev = f.Cur;
  f.Cur = DevTouchPosition{(UINT32)pMsg->x, (UINT32)pMsg->y};
  const UINT32 now = SysGetTick();
  switch (pMsg->param1) {
    case EV_TOUCH_IND:
      ResetFinger();
      ShiftPressTimes(now);
      f.bPressed = 1;
      f.Start = f.Prev = f.Cur = DevTouchPosition{(UINT32)pMsg->x, (UINT32)pMsg->y};
      SendEvent(EV_TOUCH_IND, f.iScreen);
      break;
    case EV_TOUCH_PRESSED:
      f.iCurPressTime = now;
      f.bPressed = 1;
      f.bUiActivate = 1;
      SendEvent(EV_TOUCH_PRESSED, f.iScreen);
      SendEvent(EV_TOUCH_UI_ACTIVATED, f.iScreen);
      break;
    case EV_TOUCH_LONGPRESSED:
      if (f.bMoved) break;
      f.bLongPressed = 1;
      SendEvent(EV_TOUCH_LONGPRESSED, f.iScreen);
      break;
    case EV_TOUCH_DB_PRESSED:
      f.bPressed = 1;
      f.bDbPressed = 1;
      f.bFlickFlag = 0;
      SendEvent(EV_TOUCH_DB_PRESSED, f.iScreen);
      break;
    case EV_TOUCH_RELEASED:
      f.iCurReleaseTime = now;
      f.bFlickFlag = FlickTest();
      f.iMoveEventCount = 0;
      SendEvent(EV_TOUCH_RELEASED, f.iScreen);
      break;
    case EV_TOUCH_MOVE:
      if (f.bDbPressed) break;
      f.bMoved = 1;
      f.iMoveW = (INT32)f.Cur.PosX - (INT32)f.Prev.PosX;
      f.iMoveH = (INT32)f.Cur.PosY - (INT32)f.Prev.PosY;
      if (DevPointPadGetMoveCount() < 1) {
        DevPointPadSetMoveCount(1);
        SendEvent(EV_TOUCH_MOVE, f.iScreen);
      }
      break;
    case EV_TOUCH_HALF_LONGPRESSED:
      f.bHalfLongPressed = 1;
      SendEvent(EV_TOUCH_HALF_LONGPRESSED, f.iScreen);
      break;
    default:
      break;
  }
}
