// The pointing layer of the touch device (DevTouch.h): the table of
// pointing devices, the task "PointUI" that hands each command message to
// the handler of its device, the kit driver's pen-down and pen-up
// indications, and the plain touch-event sender.
//
// Relies on the OS layer (tasks, messages), the event manager, the boot
// manager (power-off state), the keypad device (key held, locks), the
// touch logic, the OEM touch port and the kernel port (idle waits).
#include <cstring>

#include "BootMgr.h"
#include "DevKeypad.h"
#include "DevTouch.h"
#include "OemDevTouch.h"
#include "OemKernel.h"

PointEventHandle PointEventTbl[POINT_EVENT_TBL_COUNT];
const char* const pszNullDev = "NULL_DEVICE";

namespace {

// Pen state of the driver's indications.
BOOL bDevTsOn = FALSE;      // pen down as last indicated
BOOL bDevTsFilter = FALSE;  // this touch was refused at pen-down; its release is dropped too

BOOL PostToPointUi(HTask task, int eventType) {
  OsMessage msg;
  std::memset(&msg, 0, sizeof msg);
  PointDevCmdMsg cmd;
  std::memset(&cmd, 0, sizeof cmd);
  cmd.cmdType = POINT_DEV_CMD_PAD;
  cmd.param1 = eventType;
  std::memcpy(&msg, &cmd, sizeof cmd);
  return OsSendMessage(task, &msg);
}

}  // namespace

BOOL DevTouchIsOn() { return bDevTsOn; }
BOOL DevPointPadIsTouched() { return bDevTsOn; }
void _DevTouchClearOn() { bDevTsOn = FALSE; }

// ---- Device table ------------------------------------------------------------------------------
void PointCreate() {
  std::memset(PointEventTbl, 0, sizeof PointEventTbl);
  for (PointEventHandle& row : PointEventTbl) row.iDev = POINT_DEV_CMD_INVALID;
}

BOOL PointRegisterDevice(int iDevCmd, const char* pszDevName, PointEventProcess fpEventProcess) {
  for (PointEventHandle& row : PointEventTbl) {
    if (row.iDev != POINT_DEV_CMD_INVALID) continue;
    row.iDev = iDevCmd;
    const char* name = pszDevName != nullptr ? pszDevName : pszNullDev;
    std::strncpy(row.szDevName, name, POINT_DEV_NAME_MAX - 1);
    row.szDevName[POINT_DEV_NAME_MAX - 1] = 0;
    row.EventProcess = fpEventProcess;
    return TRUE;
  }
  return FALSE;
}

BOOL PointUnregisterDevice(int iDevCmd) {
  for (PointEventHandle& row : PointEventTbl) {
    if (row.iDev != iDevCmd) continue;
    row.iDev = POINT_DEV_CMD_INVALID;
    std::memset(row.szDevName, 0, sizeof row.szDevName);
    row.EventProcess = nullptr;
    return TRUE;
  }
  return FALSE;
}

void PointUiTask(DWORD /*param*/) {
  OemDevTouchBindDriver();
  PointCreate();
  for (;;) {
    OsMessage msg;
    std::memset(&msg, 0, sizeof msg);
    UINT remaining = 0;
    // Waiting for the next command is the task's idle loop, not a deadlock.
    OemKernelSetIdleWait(true);
    const BOOL got = OsReceiveMessage(OS_WAIT_FOREVER, &msg, &remaining);
    OemKernelSetIdleWait(false);
    if (!got) continue;
    PointDevCmdMsg cmd;
    std::memcpy(&cmd, &msg, sizeof cmd);
    const int dev = static_cast<INT8>(cmd.cmdType);
    PointEventHandle* row = nullptr;
    for (PointEventHandle& r : PointEventTbl)
      if (r.iDev == dev) {
        row = &r;
        break;
      }
    if (row == nullptr || row->EventProcess == nullptr) {
      SysDebugPrintf(TOUCH_CODE_EXCEPT, "PointUiTask:Unknown Evnet(0x%X)\n", dev);
      continue;
    }
    row->EventProcess(dev, &cmd);
  }
}

// ---- Driver indications ------------------------------------------------------------------------
BOOL OemPointPadTouched() {
  const HTask pointUi = OsGetTaskByName(POINT_UI_TASK_NAME);
  const HTask orvel = OsGetTaskByName("Orvel");
  if (DevTouchGetLockStatus()) {
    SysDebugPrintf(TOUCH_CODE, "OemPointPadTouched: EV_TOUCH_IND skipped, Hold Key Lock Status\n");
    return TRUE;
  }
  bDevTsOn = TRUE;
  if (pointUi == INVALID_HOBJ) return FALSE;
  UINT waiting = 0;
  if (orvel != INVALID_HOBJ) {
    OsMessage peek;
    if (!OsPeekMessageByTask(orvel, &peek, &waiting)) waiting = 0;
  }
  bDevTsFilter = FALSE;
  if (waiting >= DEV_TOUCH_ORVEL_QUEUE_LIMIT || _BmIsPowerOffState() || _KeyIsOn()) {
    bDevTsOn = FALSE;
    bDevTsFilter = TRUE;
    return TRUE;
  }
  PostToPointUi(pointUi, EV_TOUCH_IND);
  SysDebugPrintf(TOUCH_CODE, "OemPointPadTouched: EV_TOUCH_IND Sended\n");
  return TRUE;
}

BOOL OemPointPadReleased() {
  bDevTsOn = FALSE;
  if (bDevTsFilter) return TRUE;
  const HTask pointUi = OsGetTaskByName(POINT_UI_TASK_NAME);
  if (pointUi == INVALID_HOBJ) return FALSE;
  PostToPointUi(pointUi, EV_TOUCH_RELEASED);
  SysDebugPrintf(TOUCH_CODE, "OemPointPadReleased: EV_TOUCH_RELEASED Sended\n");
  return TRUE;
}

BOOL OemPointPadMove() { return TRUE; }
void OemPointPadInit() {}
BOOL OemPointPadIsPressed() { return FALSE; }

void PointSendTouchEvent(UINT16 kind, int sx, int sy, int x, int y) {
  const HEventHandler dest = __KeyGetDestEventHandler();
  if (dest == INVALID_HOBJ) {
    SysDebugPrintf(TOUCH_CODE_EXCEPT,
                   "__CursorSendTouchMoveEvent: Event handler is not ready,  is filtered\n");
    return;
  }
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.touch.type = kind;
  ev.touch.hDestEventHandler = dest;
  ev.touch.startX = static_cast<INT16>(sx);
  ev.touch.startY = static_cast<INT16>(sy);
  ev.touch.rectX = static_cast<INT16>(x);
  ev.touch.rectY = static_cast<INT16>(y);
  WmSendEvent(&ev);
}
