// The camera's worker task "CameraAsynch" (DevCamera.h): the commands the
// camera manager posts to it, the picture save with its media-index
// registration, the camera start, and the result notification to the
// requester.
//
// Relies on the OS layer (task, messages), the event manager, the camera
// manager and the media service.
#include <cstdint>
#include <cstring>

#include "DevCamera.h"
#include "EventMgr.h"
#include "mxsvc/MxSvc.h"

namespace {

BYTE gCameraAsynchStack[DEV_CAMERA_ASYNCH_TASK_STACK_SIZE];
HTask ghCameraAsynchTask = INVALID_HOBJ;
// The media-index path of the save in progress; a save's notification
// points here.
char gSavePath[DEV_CAMERA_ASYNCH_PATH_BUFFER];

unsigned Addr(const void* p) { return (unsigned)(uintptr_t)p; }

// The file name without its volume prefix; empty when the name is no
// longer than the prefix.
void TakeIndexPath(const char* fileName) {
  gSavePath[0] = '\0';
  if (fileName == nullptr) return;
  const size_t n = std::strlen(fileName);
  if (n <= DEV_CAMERA_VOLUME_PREFIX_LEN) return;
  size_t len = n - DEV_CAMERA_VOLUME_PREFIX_LEN;
  if (len > DEV_CAMERA_ASYNCH_PATH_MAX) len = DEV_CAMERA_ASYNCH_PATH_MAX;
  std::memcpy(gSavePath, fileName + DEV_CAMERA_VOLUME_PREFIX_LEN, len);
  gSavePath[len] = '\0';
}

void SaveStart(DevCameraAsynchCmdMsg* cmd) {
  SysDebugPrintf(CAM_CODE, "CameraAsynchTask: DEV_CAMERA_ASYNCH_CMD_SAVE_START");
  TakeIndexPath(cmd->saveInfo.fileName);
  if (MxSvcStartRegisterTransaction(gSavePath))
    SysDebugPrintf(CAM_CODE, "CameraAsynchTask -MxSvcStartRegisterTransaction is successed[%s]\n",
                   gSavePath);
  else
    SysDebugPrintf(CAM_CODE, "CameraAsynchTask -MxSvcStartRegisterTransaction is failed[%s]\n",
                   gSavePath);
  AvCameraSaveInfo info = cmd->saveInfo;
  BOOL result = FALSE;
  char* path = nullptr;
  if (AvCameraAsyncSaveImage(&info)) {
    SysDebugPrintf(CAM_CODE, "CameraAsynchTask: AvCameraAsyncSaveImage SUCESS \n");
    if (MxSvcFsRegisterFile(gSavePath, 0)) {
      SysDebugPrintf(CAM_CODE, "CameraAsynchTask : MxSvcFmRegisterFile SUCCESS [%s]\n", gSavePath);
      if (MxSvcEndRegisterTransaction(gSavePath))
        SysDebugPrintf(CAM_CODE, "CameraAsynchTask -MxSvcEndRegisterTransaction is successed[%s]\n",
                       gSavePath);
      else
        SysDebugPrintf(CAM_CODE, "CameraAsynchTask -MxSvcEndRegisterTransaction is failed[%s]\n",
                       gSavePath);
      result = TRUE;
      path = gSavePath;
    } else {
      SysDebugPrintf(CAM_CODE, "CameraAsynchTask : MxSvcFmRegisterFile FAILED\n");
    }
  } else {
    SysDebugPrintf(CAM_CODE, "CameraAsynchTask : szFilepath = 0x%x, %s", Addr(gSavePath),
                   gSavePath);
    SysDebugPrintf(CAM_CODE, "CameraAsynchTask : saving failed\n");
  }
  __DevAsynchTaskSendResult(result, cmd, path, DEV_CAMERA_NOTIFY_SAVE_DONE);
}

void CameraStart() {
  SysDebugPrintf(CAM_CODE, "CameraAsynchTask: DEV_CAMERA_ASYNCH_CMD_CAMERA_START");
  if (AvStartCamera(nullptr, 0, 0))
    SysDebugPrintf(CAM_CODE, "CameraAsynchTask: Succeed to AvStartCaemra");
  else
    SysDebugPrintf(CAM_CODE, "CameraAsynchTask: Fail to AvStartCamera");
}

}  // namespace

BOOL DevCameraAsynchTaskCreate() {
  if (ghCameraAsynchTask != INVALID_HOBJ) return TRUE;
  ghCameraAsynchTask =
      OsCreateTask(DEV_CAMERA_ASYNCH_TASK_NAME, DEV_CAMERA_ASYNCH_TASK_PRIORITY, gCameraAsynchStack,
                   sizeof gCameraAsynchStack, CameraAsynchTask, DID_ORVEL_BUILT_IN, 0);
  if (ghCameraAsynchTask == INVALID_HOBJ) return FALSE;
  return OsStartTask(ghCameraAsynchTask);
}

BOOL DevAsynchTaskStart(DevCameraAsynchCmdMsg* pMsg) {
  if (pMsg == nullptr) return FALSE;
  const HEventHandler dest = pMsg->hDestEH;
  SysDebugPrintf(CAM_CODE, "DevAsynchTaskStart: hDestEH[%d][%s]\n", (int)dest,
                 WmGetEventHandlerName(dest));
  HTask task = OsGetTaskByName(DEV_CAMERA_ASYNCH_TASK_NAME);
  if (task == INVALID_HOBJ) return FALSE;
  OsMessage msg;
  std::memset(&msg, 0, sizeof msg);
  std::memcpy(msg.data, pMsg, sizeof *pMsg);
  if (!OsSendMessage(task, &msg)) return FALSE;
  SysDebugPrintf(CAM_CODE, "DevAsynchTaskStart: Send Success");
  return TRUE;
}

void __DevAsynchTaskSendResult(BOOL bResult, DevCameraAsynchCmdMsg* pMsg, char* szFilepath,
                               UINT16 NotyType) {
  const HEventHandler dest = pMsg->hDestEH;
  if (dest == INVALID_HOBJ) {
    SysDebugPrintf(CAM_CODE, "__DevAsynchTaskSendResult : hDestEH is NULL[%d]\n", (int)dest);
    return;
  }
  SysDebugPrintf(CAM_CODE, "__DevAsynchTaskSendResult : [%d][%s]\n", (int)dest,
                 WmGetEventHandlerName(dest));
  if (!WmIsEventHandlerValid(dest)) {
    SysDebugPrintf(CAM_CODE, "__DevAsynchTaskSendResult : hDestEH[%d][%s] isnot valid\n", (int)dest,
                   WmGetEventHandlerName(dest));
    return;
  }
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = dest;
  ev.notify.nType = NotyType;
  ev.notify.param1 = (ULONG)bResult;
  ev.notify.pParam3 = szFilepath;
  SysDebugPrintf(CAM_CODE, "__DevAsynchTaskSendResult: szFilepath = 0x%x, %s", Addr(szFilepath),
                 szFilepath != nullptr ? szFilepath : "");
  WmSendEvent(&ev);
}

void CameraAsynchTask(DWORD) {
  for (;;) {
    DevCameraAsynchCmdMsg cmd;
    std::memset(&cmd, 0, sizeof cmd);
    OsMessage msg;
    if (!OsReceiveMessage(OS_WAIT_FOREVER, &msg, nullptr)) {
      SysDebugPrintf(CAM_CODE, "CameraAsynchTask:Unknown Evnet(0x%X)\n", (unsigned)cmd.cmdType);
      continue;
    }
    std::memcpy(&cmd, msg.data, sizeof cmd);
    switch (cmd.cmdType) {
      case DEV_CAMERA_ASYNCH_CMD_CAMERA_START:
        CameraStart();
        break;
      case DEV_CAMERA_ASYNCH_CMD_SAVE_START:
        SaveStart(&cmd);
        break;
      default:
        break;  // not a command of the worker: dropped
    }
  }
}
