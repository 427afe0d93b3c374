// The camera device (component TDevCam, class CID_CAMERA, module
// MID_CAMERA): the device manager's record of the camera (whether it runs,
// how far its picture is rotated) with the camera manager's activation,
// deactivation and rotation indications, which become notifications to the
// boot manager's handler "BootMgr" (CAMERA_ACTIVATED 0x26,
// CAMERA_DEACTIVATED 0x27, CAMERA_ROTATED 0x28 with the degree); and the
// camera's worker task "CameraAsynch", which takes the camera manager's slow
// work off its caller: saving a captured picture and registering the file
// with the media index (the result goes back to the requester's handler as
// notification DEV_CAMERA_NOTIFY_SAVE_DONE), and starting the camera.
//
// The record is written by the camera manager's task and read by any task
// without a lock (one aligned word per field). The worker serves one
// command at a time in arrival order and sends a save's result before it
// takes the next command.
//
// Relies on the device frame (class registration), the event manager, the
// boot manager's power-save services, the NV items, the OS layer (task and
// messages), the camera manager (picture save, camera start) and the media
// service (register transactions).
#pragma once

#include "DevFrame.h"
#include "OsAL.h"
#include "avmgr/AvCameraAsync.h"

constexpr UINT32 CAM_CODE = MID_CAMERA;  // debug lines of the camera device

// Notification codes the camera device sends.
constexpr UINT16 CAMERA_ROTATED = 0x28;
constexpr UINT16 DEV_CAMERA_NOTIFY_SAVE_DONE = 0x600;  // a finished save

struct EDevCam {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  BOOL (*IsActivated)();
};
static_assert(sizeof(EDevCam) == 4 * sizeof(void*), "EDevCam has 4 slots");

struct TDevCam {
  const EDevCam* pVtblEDevCam;
  ULONG sb;
  UINT32 refCount;
  BOOL bIsActivated;
  int degreeRotated;
};
extern TDevCam devCam;
extern EDevCam devCamVtbl;  // filled when the component is created

// DLL_CREATE fills devCamVtbl, registers the component and makes the task
// "CameraAsynch" once; DLL_DELETE unregisters it; other actions FALSE.
BOOL CamDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __CamAddRef();
UINT32 __CamRelease();

BOOL CamIsActivated();
int CamGetDegreeRotated();
void CamSetDegreeRotated(int degree);
void OemCamActivateInd();
void OemCamDeactivateInd();
void OemCamRotateInd(int degree);

// ---- Worker ---------------------------------------------------------------------------------
enum DevCameraAsynchCmdType : INT8 {
  DEV_CAMERA_ASYNCH_CMD_INVALID = -1,
  DEV_CAMERA_ASYNCH_CMD_SAVE_START = 1,
  DEV_CAMERA_ASYNCH_CMD_CAMERA_START = 2,
  DEV_CAMERA_ASYNCH_CMD_MAX = 3,
};

constexpr UINT32 DEV_CAMERA_ASYNCH_CMD_MAGIC = 0x43414D41;  // marker the camera manager sets

// A command to the worker, carried in one task message. The save record is
// packed to 4 bytes so that the command fits the message on a 64-bit host.
#pragma pack(push, 4)
struct DevCameraAsynchCmdMsg {
  UINT32 magic;
  AvCameraSaveInfo saveInfo;  // DEV_CAMERA_ASYNCH_CMD_SAVE_START: what to save
  DevCameraAsynchCmdType cmdType;
  HEventHandler hDestEH;  // receives the save's result; INVALID_HOBJ: nobody
};
#pragma pack(pop)
static_assert(sizeof(DevCameraAsynchCmdMsg) <= OS_MSG_SIZE, "a command fits one task message");

constexpr const char* DEV_CAMERA_ASYNCH_TASK_NAME = "CameraAsynch";
constexpr int DEV_CAMERA_ASYNCH_TASK_PRIORITY = 10060;  // just below the main task
constexpr ULONG DEV_CAMERA_ASYNCH_TASK_STACK_SIZE = 8192;
// The worker's path buffer: the media-index path of the picture being
// saved, at most DEV_CAMERA_ASYNCH_PATH_MAX characters and the terminator.
constexpr size_t DEV_CAMERA_ASYNCH_PATH_BUFFER = 236;
constexpr size_t DEV_CAMERA_ASYNCH_PATH_MAX = 229;
// Characters of the volume prefix ("/extfs") the media index does not take.
constexpr size_t DEV_CAMERA_VOLUME_PREFIX_LEN = 6;

// Makes and starts the task "CameraAsynch" once; TRUE when it exists.
BOOL DevCameraAsynchTaskCreate();
// Posts a copy of the command to "CameraAsynch"; the caller's record may be
// reused at once, the buffers it points to must stay valid until the result
// arrives. FALSE when the task does not exist or its queue is full.
BOOL DevAsynchTaskStart(DevCameraAsynchCmdMsg* pMsg);
// Sends a result notification (nType NotyType, param1 bResult, pParam3 the
// path or null) to pMsg->hDestEH when it names a live handler.
void __DevAsynchTaskSendResult(BOOL bResult, DevCameraAsynchCmdMsg* pMsg, char* szFilepath,
                               UINT16 NotyType);
// The worker's body; never returns. The path in a save's notification
// points into the worker's path buffer and stays valid until the worker
// takes its next save command.
void CameraAsynchTask(DWORD param);
