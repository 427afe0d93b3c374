// The motion sensor (DevGSensor) over its board port (OEM/OemDevGSensor, an
// SMB380 accelerometer): a table of up to 8 event handlers with their
// operation modes, the motion table of the applications, and the task
// "GSensor" that runs the polling timer "GSensorTimer" on commands. The
// sensor is largely inactive on this board: registration, motion and
// operation-mode calls have no effect, the screen is always at 0 degrees
// and the face unknown; polling and the task's timer commands work.
//
// The task is made by DevGSensorInit (no start-up step asks for the
// sensor). Commands are 64-byte platform messages to it; it skips them
// while the phone powers off.
//
// Relies on the OS layer (task, messages, timers), the boot manager's
// power-off state and the motion sensor's board port.
#pragma once

#include "DevFrame.h"
#include "OsAL.h"

constexpr UINT32 GSENSOR_CODE = MID_GSENSOR;  // debug lines of the motion sensor

enum DevGSensorScreenRotateType : int {
  DEV_GSENSOR_SCREEN_ROTATE_0 = 0,
  DEV_GSENSOR_SCREEN_ROTATE_90 = 1,
  DEV_GSENSOR_SCREEN_ROTATE_180 = 2,
  DEV_GSENSOR_SCREEN_ROTATE_270 = 3,
};
enum DevGSensorFaceType : int {
  DEV_GSENSOR_FACE_UP = 0x200,
  DEV_GSENSOR_FACE_DOWN = 0x201,
  DEV_GSENSOR_FACE_INVALID = 0x202,
};
enum DevGSensorCmdType : UINT32 {
  DEV_GSENSOR_CMD_START = 1,
  DEV_GSENSOR_CMD_STOP = 2,
  DEV_GSENSOR_CMD_RESTART = 3,
};

constexpr int DEV_GSENSOR_HANDLER_MAX = 8;
constexpr int DEV_GSENSOR_APP_COUNT = 41;  // entries of the motion table
// Application ids of the motion table that the sleep and power checks read.
constexpr int APPID_MOTION_MODE_MUSIC = 3;
constexpr int APPID_MOTION_MODE_RADIO = 5;
constexpr int APPID_SPEAKER_PHONE_OFF = 12;

struct TDevGSensor {
  UINT32 opMode[DEV_GSENSOR_HANDLER_MAX];
  HEventHandler eventHandler[DEV_GSENSOR_HANDLER_MAX];  // -1 free
  UINT16 eventHandlerCount;
  HTimer hTimer;  // -1 none
  DevGSensorScreenRotateType screenStatus;
  DevGSensorFaceType faceStatus;
};
extern TDevGSensor devGSensor;

struct MotionStatus {
  BOOL bEnabled;
  UINT32 uOrder;
};
extern MotionStatus gMotionStatus[DEV_GSENSOR_APP_COUNT];
extern int gCurrentMotionIndex;
extern UINT32 gEngineSamplingRate;  // the polling timer's period in ms
extern BOOL gbIsPolling;
constexpr UINT32 DEV_GSENSOR_SAMPLING_MS = 100;

// A command to the task "GSensor" (in a platform message).
constexpr UINT32 DEV_GSENSOR_CMD_MAGIC = 0x47534E53;
struct DevGSensorCmdMsg {
  UINT32 magic;
  UINT32 cmdType;  // DevGSensorCmdType
  ULONG param1;
  ULONG param2;
  BYTE reserved[OS_MSG_SIZE - 2 * sizeof(UINT32) - 2 * sizeof(ULONG)];
};
static_assert(sizeof(DevGSensorCmdMsg) == OS_MSG_SIZE);

constexpr const char* DEV_GSENSOR_TASK_NAME = "GSensor";
constexpr int DEV_GSENSOR_TASK_PRIORITY = 10058;
constexpr ULONG DEV_GSENSOR_TASK_STACK_SIZE = 8192;

// Clears the table (no handlers, no timer, screen 0, motion disabled) and
// makes the task "GSensor" once.
void DevGSensorInit();
void DevGSensorUnregisterEventHandler(HEventHandler h);
// No effect on this board.
void DevGSensorRegisterEventHandler(HEventHandler h, UINT32 opMode);
void DevGSensorStartMotion(int appId);
void DevGSensorStopMotion(int appId);
void DevGSensorEnableOpMode(HEventHandler h, UINT32 opMode);
void DevGSensorDisableOpMode(HEventHandler h, UINT32 opMode);
void DevGSensorDisableAllOpMode(HEventHandler h);
void DevGSensorReadRawData(INT16* x, INT16* y, INT16* z);
void DevGSensorStart();
void DevGSensorStop();
void OemDevGSensorSuddenWakeupInd();

DevGSensorScreenRotateType DevGSensorGetScreenStatus();  // always 0 degrees
DevGSensorFaceType DevGSensorGetFaceStatus();            // always invalid
BOOL DevGSensorEnabled();                                // the polling timer exists
void DevGSensorStartPolling();
void DevGSensorStopPolling();
BOOL DevGSensorIsActiveModeInSleep();  // music or radio motion enabled
BOOL OemDevGSensorIsLowPowerMode();    // the speaker-phone-off motion enabled
// The text of an application id of the motion table.
const char* __DevGSensorGetAppID(int appId);
// Sends a command to the task "GSensor"; FALSE when it cannot be sent.
BOOL _DevGSensorSendCommand(DevGSensorCmdType cmd);
// The task's body.
void GSensorTask(DWORD param);
