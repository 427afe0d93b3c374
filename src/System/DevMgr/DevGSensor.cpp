// The motion sensor (DevGSensor.h): the table, the task "GSensor" with its
// polling timer, the motion table's checks and the application-id texts.
//
// Relies on the OS layer, the boot manager and the motion sensor's board
// port.
#include "DevGSensor.h"

#include <cstring>

#include "BootMgr.h"
#include "OemDevGSensor.h"
#include "OsAL.h"

// Runs the motion sensor's polling timer from a task of its own. _DevGSensorSendCommand packs a
// command into an OS message, GSensorTask receives it and checks its magic, and HandleCommand
// creates, restarts or deletes the timer. devGSensor.hTimer is the state that ties this together,
// and DevGSensorEnabled reports whether it holds a timer. DevGSensorInit has to come first,
// because it makes the task that the sender looks up by name; without that task a command returns
// FALSE. The sleep and low-power checks stand apart from the task and only read gMotionStatus,
// indexed by application id.
TDevGSensor devGSensor;
MotionStatus gMotionStatus[DEV_GSENSOR_APP_COUNT];
int gCurrentMotionIndex = 0;
UINT32 gEngineSamplingRate = DEV_GSENSOR_SAMPLING_MS;
BOOL gbIsPolling = FALSE;

namespace {

BYTE gGSensorStack[DEV_GSENSOR_TASK_STACK_SIZE];
// Kept outside the table that DevGSensorInit clears, so a second DevGSensorInit resets the table
// but finds the task already made and does not create another on the same stack.
HTask ghGSensorTask = INVALID_HOBJ;

struct AppIdText {
  int id;
  const char* text;
};
const AppIdText kAppIds[] = {
    {0, "NO_APPLICATION"},
    {1, "APPID_MOTION_MODE_MAIN"},
    {2, "APPID_MOTION_MODE_CAMERA"},
    {3, "APPID_MOTION_MODE_MUSIC"},
    {4, "APPID_MOTION_MODE_PHOTO"},
    {5, "APPID_MOTION_MODE_RADIO"},
    {6, "APPID_MOTION_MODE_TORCH_LIGHT"},
    {7, "APPID_DICE"},
    {8, "APPID_LOTTO"},
    {11, "APPID_SPEAKER_PHONE_ON"},
    {12, "APPID_SPEAKER_PHONE_OFF"},
    {13, "APPID_MUTE_INCOMING_CALL"},
    {14, "APPID_MUTE_ALARM"},
    {15, "APPID_MUTE_MESSAGE_ALERT"},
    {16, "APPID_MUTE_SCHEDULE_ALERT"},
    {17, "APPID_MUTE_LOW_BATTERY_ALERT"},
    {18, "APPID_MUTE_TIMER_ALERT"},
    {19, "APPID_TIMER_ALL"},
    {20, "APPID_TIMER_START"},
    {21, ""},
    {22, "APPID_TIMER_PAUSE_RESTART"},
    {23, "APPID_UNLOCK_TOUCH"},
    {24, "APPID_PSH_IDLE"},
    {25, "APPID_PHOTO_BROWSER"},
    {26, "APPID_IMAGE_VIEWER"},
    {27, "APPID_BASIC_WINDOW_ROTATE"},
    {28, "APPID_QUICK_VIEWER"},
    {29, "APPID_WEB_BROWSER"},
    {32, "APPID_INSTANT_START"},
    {33, "APPID_INSTANT_ROTATE"},
    {34, "APPID_INSTANT_TILT"},
    {35, "APPID_INSTANT_LCD_UP_DOWN"},
    {36, "APPID_INSTANT_NO_MOVE"},
    {37, "APPID_INSTANT_END"},
    {41, "FINAL_APPLICATION"},
};

// The range test comes first because the id indexes gMotionStatus directly. With 41 entries, ids 0
// to 40 are looked up, while -1 or 41 simply counts as not enabled.
bool MotionEnabled(int appId) {
  return appId >= 0 && appId < DEV_GSENSOR_APP_COUNT && gMotionStatus[appId].bEnabled;
}

void EmptyProcedure(HTimer, ULONG) {}

// The polling timer's routine: the board's sampling, then the next period.
void PollingProcedure(HTimer hTimer, ULONG) {
  OemDevGSensorPollingProc();
  // The routine starts its own timer again after the sampling, so the next period is counted from
  // the end of the board's work. gEngineSamplingRate is read afresh each time, so a changed rate
  // applies from the next start.
  OsStartTimer(hTimer, gEngineSamplingRate, PollingProcedure, 0);
}

void HandleCommand(const DevGSensorCmdMsg& cmd) {
  switch (cmd.cmdType) {
    case DEV_GSENSOR_CMD_START:
      // A second START must not create another timer: it would overwrite hTimer, and the first
      // timer could then no longer be deleted through it.
      if (devGSensor.hTimer != INVALID_HOBJ) {
        SysDebugPrintf(GSENSOR_CODE, "GSensorTask: Timer is already running\n");
        break;
      }
      devGSensor.hTimer = OsCreateTimer("GSensorTimer");
      if (devGSensor.hTimer != INVALID_HOBJ)
        OsStartTimer(devGSensor.hTimer, gEngineSamplingRate, PollingProcedure, 0);
      break;
    case DEV_GSENSOR_CMD_RESTART:
      if (devGSensor.hTimer != INVALID_HOBJ)
        OsStartTimer(devGSensor.hTimer, gEngineSamplingRate, EmptyProcedure, 0);
      break;
    case DEV_GSENSOR_CMD_STOP:
      if (devGSensor.hTimer != INVALID_HOBJ) OsDeleteTimer(devGSensor.hTimer);
      // Once the timer is deleted its handle must not be used again. Resetting it lets a later
      // START create a new timer and makes DevGSensorEnabled return FALSE.
      devGSensor.hTimer = INVALID_HOBJ;
      break;
    default:
      SysDebugPrintf(GSENSOR_CODE, "GSensorTask:Unknown Evnet(0x%X)\n", (unsigned)cmd.cmdType);
      break;
  }
}

}  // namespace

void DevGSensorInit() {
  for (int i = 0; i < DEV_GSENSOR_HANDLER_MAX; ++i) {
    devGSensor.opMode[i] = 0;
    devGSensor.eventHandler[i] = INVALID_HOBJ;
  }
  devGSensor.eventHandlerCount = 0;
  // A zero handle is not the "no timer" value. Until this line has run, the zero-initialized
  // global would look like an existing timer to DevGSensorEnabled and HandleCommand.
  devGSensor.hTimer = INVALID_HOBJ;
  devGSensor.screenStatus = DEV_GSENSOR_SCREEN_ROTATE_0;
  devGSensor.faceStatus = DEV_GSENSOR_FACE_INVALID;
  for (MotionStatus& m : gMotionStatus) m = MotionStatus{FALSE, 0};
  gCurrentMotionIndex = 0;
  gbIsPolling = FALSE;
  if (ghGSensorTask == INVALID_HOBJ) {
    ghGSensorTask = OsCreateTask(DEV_GSENSOR_TASK_NAME, DEV_GSENSOR_TASK_PRIORITY, gGSensorStack,
                                 sizeof gGSensorStack, GSensorTask, DID_ORVEL_BUILT_IN, 0);
    if (ghGSensorTask != INVALID_HOBJ) OsStartTask(ghGSensorTask);
  }
}

void DevGSensorUnregisterEventHandler(HEventHandler h) {
  SysDebugPrintf(GSENSOR_CODE, "DevGSensorUnregisterEventHandler : Event Handler - (%d)\n", (int)h);
  for (int i = 0; i < DEV_GSENSOR_HANDLER_MAX; ++i) {
    // Free slots hold INVALID_HOBJ themselves, so without the second test a call with INVALID_HOBJ
    // would match each free slot and lower the count for handlers that were not registered.
    if (devGSensor.eventHandler[i] != h || h == INVALID_HOBJ) continue;
    devGSensor.eventHandler[i] = INVALID_HOBJ;
    devGSensor.opMode[i] = 0;
    // The count is an unsigned 16-bit value; lowering it at 0 would wrap it to 65535.
    if (devGSensor.eventHandlerCount > 0) --devGSensor.eventHandlerCount;
  }
}

void DevGSensorRegisterEventHandler(HEventHandler, UINT32) {}
void DevGSensorStartMotion(int) {}
void DevGSensorStopMotion(int) {}
void DevGSensorEnableOpMode(HEventHandler, UINT32) {}
void DevGSensorDisableOpMode(HEventHandler, UINT32) {}
void DevGSensorDisableAllOpMode(HEventHandler) {}
void DevGSensorReadRawData(INT16*, INT16*, INT16*) {}
void DevGSensorStart() {}
void DevGSensorStop() {}
void OemDevGSensorSuddenWakeupInd() {}

DevGSensorScreenRotateType DevGSensorGetScreenStatus() { return DEV_GSENSOR_SCREEN_ROTATE_0; }
DevGSensorFaceType DevGSensorGetFaceStatus() { return DEV_GSENSOR_FACE_INVALID; }
BOOL DevGSensorEnabled() { return devGSensor.hTimer != INVALID_HOBJ; }

void DevGSensorStartPolling() {
  SysDebugPrintf(GSENSOR_CODE, "DevGSensorStartPolling : Start ~~ \n");
  gbIsPolling = TRUE;
  if (devGSensor.hTimer != INVALID_HOBJ) _DevGSensorSendCommand(DEV_GSENSOR_CMD_RESTART);
}

void DevGSensorStopPolling() {
  SysDebugPrintf(GSENSOR_CODE, "DevGSensorStopPolling : Stop ~~ \n");
  gbIsPolling = FALSE;
}

BOOL DevGSensorIsActiveModeInSleep() {
  return MotionEnabled(APPID_MOTION_MODE_MUSIC) || MotionEnabled(APPID_MOTION_MODE_RADIO);
}

BOOL OemDevGSensorIsLowPowerMode() {
  if (!MotionEnabled(APPID_SPEAKER_PHONE_OFF)) return FALSE;
  SysDebugPrintf(GSENSOR_CODE,
                 "OemDevGSensorIsLowPowerMode : GSensor Status - Low Power Mode.. \n");
  return TRUE;
}

const char* __DevGSensorGetAppID(int appId) {
  for (const AppIdText& a : kAppIds)
    if (a.id == appId) return a.text;
  return "UNKNOWN_APPID";
}

BOOL _DevGSensorSendCommand(DevGSensorCmdType cmd) {
  HTask h = OsGetTaskByName(DEV_GSENSOR_TASK_NAME);
  if (h == INVALID_HOBJ) return FALSE;
  OsMessage msg;
  // Both buffers are zeroed first, so the unused parameters and reserved bytes go out as zeros
  // instead of stack contents.
  std::memset(&msg, 0, sizeof msg);
  DevGSensorCmdMsg c;
  std::memset(&c, 0, sizeof c);
  c.magic = DEV_GSENSOR_CMD_MAGIC;
  c.cmdType = cmd;
  std::memcpy(msg.data, &c, sizeof c);
  return OsSendMessage(h, &msg);
}

void GSensorTask(DWORD) {
  for (;;) {
    OsMessage msg;
    if (!OsReceiveMessage(OS_WAIT_FOREVER, &msg, nullptr)) continue;
    // Messages that arrive during power off are taken from the queue and dropped, not kept for
    // later.
    if (_BmIsPowerOffState()) continue;
    DevGSensorCmdMsg cmd;
    std::memcpy(&cmd, msg.data, sizeof cmd);
    if (cmd.magic != DEV_GSENSOR_CMD_MAGIC) continue;
    HandleCommand(cmd);
  }
}
