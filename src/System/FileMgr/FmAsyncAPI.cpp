// The asynchronous file tasks of the file manager: preparing an operation in
// the caller's task (id, checks, a record of the 50-record table), the
// command message to "FmAsyncTask", which runs the operations strictly one
// after the other in queue order and reports each result through the
// caller's callback or as a notify event to its event handler; the progress
// query and the stop request; the hooks the synchronous copy and move use;
// the storage indications with the notice to external loading tasks; and
// "FmAsyncHigh", which serves remote-file packets and write requests above
// the long operations.
//
// The table, the id counter, the round-robin pointer, the loading-task table
// and the entry-count buffers are guarded by the mutex "FmAsync", held only
// for table access and never while an operation runs. The stop flag and the
// progress word are single words written by one task and read by another.
//
// Relies on: the file API (FileMgr.h), the storage control (_FmIoCtl), the
// event manager (current handler, handler check, WmSendEvent), the OS layer
// (tasks, queues, mutex, sleep), the kernel port (idle waits), the system
// base's clock (seconds), the neighbours' boot mode, card I/O switch and
// phone status.
#include "FmAsyncAPI.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "AcString.h"
#include "FmInternal.h"
#include "FmPacket.h"
#include "FmStorage.h"
#include "OemKernel.h"
#include "OsAL.h"

FmAsyncOp gFmAsyncOp[_FM_ASYNC_OP_MAX];
HTask ghAsyncFsTask = INVALID_HOBJ;
HTask ghAsyncHighFsTask = INVALID_HOBJ;

namespace {
FmAsyncOpID gFmCurrentAsyncOpId = FM_ASYNC_OP_ID_FIRST;
int gFmCurrentHandlePtr;
// Until "FmAsyncTask" creates the mutex, the handle is the no-op handle.
HMutex hFmAsyncMutex = HOBJ_NOT_CREATED;
HTask ghLoadingTask[FM_ASYNC_LOADING_TASK_MAX] = {INVALID_HOBJ, INVALID_HOBJ, INVALID_HOBJ,
                                                  INVALID_HOBJ, INVALID_HOBJ, INVALID_HOBJ,
                                                  INVALID_HOBJ, INVALID_HOBJ};
DrmExportCallback gDrmExportCallback;
DrmImportCallback gDrmImportCallback;
Drm2TransferFileCallback gDrm2TransferFileCallback;
char ppszTempPath[FM_ASYNC_COUNT_DEPTH_MAX][FM_ASYNC_PATH_MAX];

// Write request handed to "FmAsyncHigh".
HFile ghAsyncWriteFileHandle = INVALID_HOBJ;
const void* gpAsyncWriteBuffer;
UINT32 guAsyncWriteBuffLen;
HTask ghAsyncWriteCallerTask = INVALID_HOBJ;
BOOL gbAsyncWriteResult;

BYTE gAsyncTaskStack[FM_ASYNC_TASK_STACK_SIZE];
BYTE gAsyncHighTaskStack[FM_ASYNC_HIGH_TASK_STACK_SIZE];

const char* const kOpNames[FM_ASYNC_OP_TYPE_MAX] = {
    "FmAsyncNone",        "FmAsyncRemoveFile",    "FmAsyncMoveFile",
    "FmAsyncCopyFile",    "FmAsyncRemoveDirEx",   "DrmAsyncExportFile",
    "DrmAsyncImportFile", "FmAsyncExtMemoryCInd", "DrmAsyncTransferFile"};

void FmAsyncLock() { OsAcquireMutex(hFmAsyncMutex); }
void FmAsyncUnlock() { OsReleaseMutex(hFmAsyncMutex); }

const FmNeighbourSeam* Neighbours() { return _FmGetNeighbourSeam(); }

int FmAsyncPhsGetStatus(int item) {
  const FmNeighbourSeam* n = Neighbours();
  return n && n->phsGetStatus ? n->phsGetStatus(item) : 0;
}

BOOL FmAsyncIsValidHandle(UINT32 uHandle) { return uHandle < (UINT32)_FM_ASYNC_OP_MAX; }

void FmAsyncDummyCallback(FmAsyncOpResult* /*pResult*/) {
  SysDebugPrintf(FM_DBG, "__FmAsyncDummyCallback : called. \n");
}

// Copies a path into a record buffer; always terminated at the last byte.
void FmAsyncCopyPath(char* dst, const char* src) {
  strncpy(dst, src, FM_ASYNC_PATH_MAX - 1);
  dst[FM_ASYNC_PATH_MAX - 1] = 0;
}

// Checks a source or destination path before an operation is queued: the
// whole path must fit a path buffer (FM_FILEPATH_LEN_MAX - 1 characters) and
// its last name FM_ASYNC_NAME_LEN_MAX; otherwise FMERR_INVALID_PATH.
BOOL FmAsyncCheckPathLength(const char* path, FmAsyncOpType opType) {
  size_t len = strlen(path);
  if (len > FM_FILEPATH_LEN_MAX - 1) {
    SysDebugPrintf(FM_DBG_ERR,
                   "__FmAsyncInitializeOp: too long(%d) input path string\"%s\", opType(%d)\n",
                   (int)len, path, opType);
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  // The last component measured in place: the name getter cuts a name to
  // its own buffer, which would hide the excess.
  const char* slash = strrchr(path, '/');
  size_t nameLen = strlen(slash != nullptr ? slash + 1 : path);
  if (nameLen > (size_t)FM_ASYNC_NAME_LEN_MAX) {
    SysDebugPrintf(FM_DBG_ERR,
                   "__FmAsyncInitializeOp: too long(%d) input name string\"%s\", opType(%d)\n",
                   (int)nameLen, path, opType);
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  return TRUE;
}

// Files below a folder, sub-folders counted through their own content;
// names beginning with '.' are skipped. Stops descending at depth 10.
UINT32 FmCountEntries(const char* path, int depth) {
  if (depth >= FM_ASYNC_COUNT_DEPTH_MAX) {
    SysDebugPrintf(FM_DBG_ERR, "__FmCountEntries : Too Deep directory path\"%s\"\n", path);
    return 1;
  }
  UINT32 count = 0;
  FmAsyncLock();
  HDir hDir = FmOpenDir(path);
  if (hDir != INVALID_HOBJ) {
    FmDirEntry entry;
    while (FmReadDir(hDir, &entry)) {
      if (entry.szName[0] == '.') continue;
      if (entry.type == FM_DIR_TYPE) {
        char* sub = ppszTempPath[depth];
        int n = snprintf(sub, FM_ASYNC_PATH_MAX, "%s/%s", path, entry.szName);
        if (n < 0 || n >= FM_ASYNC_PATH_MAX) {
          ++count;  // a path that does not fit is counted as one entry
          continue;
        }
        count += FmCountEntries(sub, depth + 1);
      } else {
        ++count;
      }
    }
    FmCloseDir(hDir);
  }
  FmAsyncUnlock();
  return count;
}

// Finds a free record round-robin from the pointer; -1 when all are busy.
int FmGetNewAsyncHandle() {
  int index = gFmCurrentHandlePtr;
  for (int iCount = 0; iCount < _FM_ASYNC_OP_MAX; ++iCount) {
    if (index >= _FM_ASYNC_OP_MAX) index = 0;
    FmAsyncOp& op = gFmAsyncOp[index];
    if (!op.bActive) {
      memset(&op, 0, sizeof(op));
      op.bActive = TRUE;
      op.hCaller = INVALID_HOBJ;
      gFmCurrentHandlePtr = index + 1 >= _FM_ASYNC_OP_MAX ? 0 : index + 1;
      return index;
    }
    ++index;
  }
  for (int i = 0; i < _FM_ASYNC_OP_MAX; ++i) {
    const FmAsyncOp& op = gFmAsyncOp[i];
    SysDebugPrintf(FM_DBG_ERR,
                   "__FmGetNewAsyncHandle : gFmAsyncOp[%d] - bActive(%d) opType(%d) hCaller(%d) "
                   "fCallback(0x%08x) szSourcePath(%s) CMD status(%d)\n",
                   i, op.bActive, op.opType, op.hCaller, (UINT32)(ULONG)op.fCallback,
                   op.szSourcePath, op.bUserStop);
  }
  _SysSaveAssertMsg(
      "__FmGetNewAsyncHandle : Cannot create more operation. Max count exceeded(%d)\n",
      _FM_ASYNC_OP_MAX);
  REQUIRE_TEXT(FALSE, "iCount < _FM_ASYNC_OP_MAX");
  return -1;
}

// Clears a finished record.
void FmCloseAsyncHandle(UINT32 uOpHandle) {
  FmAsyncLock();
  if (FmAsyncIsValidHandle(uOpHandle) &&
      REQUIRE_TEXT(gFmAsyncOp[uOpHandle].bActive, "gFmAsyncOp[uOpHandle].bActive"))
    memset(&gFmAsyncOp[uOpHandle], 0, sizeof(FmAsyncOp));
  FmAsyncUnlock();
}

BOOL FmAsyncRefuse(UINT32 error) {
  SysSetLastError(error);
  ASSERT_TEXT(FALSE, "__FmAsyncInitializeOp");
  return FALSE;
}

// Prepares an operation: takes an id, checks the request and fills a
// record. TRUE with the id and record index.
BOOL __FmAsyncInitializeOp(FmAsyncOpType opType, const char* szSource, const char* szDest,
                           FmNotifyCallback callback, FmAsyncOpID* pId, UINT32* pHandle) {
  FmAsyncLock();
  FmAsyncOpID id = gFmCurrentAsyncOpId++;
  if (gFmCurrentAsyncOpId >= FM_ASYNC_OP_ID_WRAP) gFmCurrentAsyncOpId = FM_ASYNC_OP_ID_FIRST;
  FmAsyncUnlock();
  *pId = id;

  HEventHandler hCaller = INVALID_HOBJ;
  if (callback == nullptr) {
    hCaller = WmGetCurrentEventHandler();
    if (hCaller == INVALID_HOBJ) {
      SysDebugPrintf(FM_DBG_ERR,
                     "__FmAsyncInitializeOp : Invalid context. No callback function in non event "
                     "handler context. opType(%d), \"%s\", \"%s\"\n",
                     opType, szSource ? szSource : "", szDest ? szDest : "");
      return FmAsyncRefuse(FMERR_ASYNC_OP_INVALID_CONTEXT);
    }
  }
  if (szSource == nullptr) {
    SysDebugPrintf(FM_DBG_ERR,
                   "__FmAsyncInitializeOp: Invalid Source Path(NULL), for operation(%d)\n", opType);
    return FmAsyncRefuse(FMERR_INVALID_PARAM);
  }
  FmFileAttribute attr;
  memset(&attr, 0, sizeof(attr));
  BOOL bFolder = FALSE;
  if (opType != FM_ASYNC_OP_IOCTL_IND) {
    if (!FmAsyncCheckPathLength(szSource, opType)) return FmAsyncRefuse(FMERR_INVALID_PATH);
    if (!FmGetFileAttributes(szSource, &attr)) {
      SysDebugPrintf(FM_DBG_ERR,
                     "__FmAsyncInitializeOp : Trying to start async operation(%d) for non existing "
                     "path\"%s\"\n",
                     opType, szSource);
      SysSetLastError(FMERR_ENT_NOT_FOUND);
      return FALSE;
    }
    bFolder = (attr.attribute & FM_ATTRIBUTE_DIR) != 0;
  }
  BOOL bNeedsDest = FALSE;
  switch (opType) {
    case FM_ASYNC_OP_REMOVE_FILE:
      if (bFolder) {
        SysDebugPrintf(FM_DBG_ERR,
                       "__FmAsyncInitializeOp: trying to remove directory\"%s\" by removeFILE api. "
                       "Forbidden operation\n",
                       szSource);
        return FmAsyncRefuse(FMERR_INVALID_PARAM);
      }
      break;
    case FM_ASYNC_OP_COPY_FILE:
    case FM_ASYNC_OP_DRM_EXPORT_FILE:
    case FM_ASYNC_OP_DRM_IMPORT_FILE:
    case FM_ASYNC_OP_DRM_TRANSFER_FILE:
      if (bFolder) {
        SysDebugPrintf(FM_DBG_ERR,
                       "__FmAsyncInitializeOp: trying to copy directory\"%s\". Forbidden "
                       "operation\n",
                       szSource);
        return FmAsyncRefuse(FMERR_INVALID_PARAM);
      }
      bNeedsDest = TRUE;
      break;
    case FM_ASYNC_OP_MOVE_FILE:
      bNeedsDest = TRUE;
      break;
    case FM_ASYNC_OP_REMOVE_DIREX:
      if (!bFolder) {
        SysDebugPrintf(FM_DBG_ERR,
                       "__FmAsyncInitializeOp: trying to remove file\"%s\" by removeDIRex api. "
                       "Forbidden operation\n",
                       szSource);
        return FmAsyncRefuse(FMERR_INVALID_PARAM);
      }
      break;
    case FM_ASYNC_OP_IOCTL_IND:
      break;
    default:
      SysDebugPrintf(FM_DBG_ERR,
                     "__FmAsyncInitializeOp: Invalid opType(%d), source(\"%s\"), dest(\"%s\")\n",
                     opType, szSource, szDest ? szDest : "");
      return FmAsyncRefuse(FMERR_PANIC);
  }
  if (bNeedsDest) {
    if (szDest == nullptr) {
      SysDebugPrintf(FM_DBG_ERR,
                     "__FmAsyncInitializeOp: Invalid Source Path(NULL), for operation(%d)\n",
                     opType);
      return FmAsyncRefuse(FMERR_INVALID_PARAM);
    }
    if (!FmAsyncCheckPathLength(szDest, opType)) return FmAsyncRefuse(FMERR_INVALID_PATH);
  }

  // The entry count lists folders under the mutex, so it runs before the
  // record is taken.
  UINT32 initialSize = 0;
  if (opType == FM_ASYNC_OP_REMOVE_DIREX)
    initialSize = FmCountEntries(szSource, 0);
  else if (opType != FM_ASYNC_OP_IOCTL_IND)
    initialSize = bFolder ? 1 : attr.fileSize;

  FmAsyncLock();
  int handle = FmGetNewAsyncHandle();
  if (handle < 0) {
    FmAsyncUnlock();
    SysDebugPrintf(FM_DBG_ERR, "__FmAsyncInitializeOp : max async operation number reached\n");
    SysSetLastError(FMERR_ASYNC_OP_MAX_EXCEEDED);
    return FALSE;
  }
  FmAsyncOp& op = gFmAsyncOp[handle];
  op.opType = opType;
  op.opId = id;
  op.fCallback = callback;
  op.hCaller = callback ? INVALID_HOBJ : hCaller;
  op.uStartTime = _SysGetClockTime();
  op.uProgressSize = 0;
  op.uInitialSize = initialSize;
  FmAsyncCopyPath(op.szSourcePath, szSource);
  if (bNeedsDest) FmAsyncCopyPath(op.szDestPath, szDest);
  FmAsyncUnlock();
  *pHandle = (UINT32)handle;
  return TRUE;
}

// Queues the command message of a prepared record.
void FmAsyncSendCommand(FmAsyncOpType opType, UINT32 uHandle, UINT32 param) {
  FmAsyncCmdMsg cmdMsg;
  memset(&cmdMsg, 0, sizeof(cmdMsg));
  cmdMsg.cmdMagic = FM_ASYNC_MSG_MAGIC;
  cmdMsg.opType = opType;
  cmdMsg.asyncOpHandle = uHandle;
  cmdMsg.param = param;
  OsMessage msg;
  memset(&msg, 0, sizeof(msg));
  memcpy(msg.data, &cmdMsg, sizeof(cmdMsg));
  if (!CHECK_TEXT(OsSendMessage(ghAsyncFsTask, &msg),
                  "OsSendMessage(ghAsyncFsTask, (const OsMessage*)&cmdMsg)")) {
    // Nothing will ever complete the record: give it back.
    FmCloseAsyncHandle(uHandle);
  }
}

// Common start of the file operations: prepare, queue, print.
INT32 FmAsyncStart(FmApiType apiType, FmAsyncOpType opType, const char* szSource,
                   const char* szDest, UINT32 param, FmNotifyCallback callback) {
  int prof = apiType != API_FM_NONE ? __FmApiProfilingStart(apiType, FM_CALLER_ADDRESS()) : -1;
  FmAsyncOpID id = FM_INVALID_ASYNC_OP_ID;
  UINT32 handle = 0;
  if (!__FmAsyncInitializeOp(opType, szSource, szDest, callback, &id, &handle)) {
    SysDebugPrintf(FM_DBG_ERR, "%s : Failure on __FmAsyncInitializeOp(). \n", kOpNames[opType]);
    return -1;
  }
  FmAsyncSendCommand(opType, handle, param);
  if (opType == FM_ASYNC_OP_COPY_FILE)
    SysDebugPrintf(FM_DBG,
                   "FmAsyncCopyFile : Async copy operation set up done!, id(%d), handle(%d), "
                   "src(\"%s\"), dest(\"%s\"), bFail(%d)\n",
                   (int)id, (int)handle, szSource, szDest, (int)param);
  else
    SysDebugPrintf(FM_DBG,
                   "%s : Async operation set up done!, id(%d), handle(%d), src(\"%s\"), "
                   "dest(\"%s\"), param(%u)\n",
                   kOpNames[opType], (int)id, (int)handle, szSource, szDest ? szDest : "", param);
  if (prof >= 0) __FmApiProfilingEnd(prof);
  return (INT32)id;
}

// ---- DRM path checks
// ------------------------------------------------------------------------------
BOOL FmAsyncIsOnCard(const char* path) {
  return path != nullptr && AcStrnicmp(path, "/Mount/Mmc/", 11) == 0;
}

BOOL FmAsyncHasExt(const char* path, const char* ext) {
  if (path == nullptr) return FALSE;
  const char* dot = strrchr(path, '.');
  return dot != nullptr && AcStricmp(dot, ext) == 0;
}

void FmAsyncDrmViolation(const char* fn, const char* what) {
  _SysSaveAssertMsg("%s : %s\n", fn, what);
  ASSERT_TEXT(FALSE, fn);
}

// ---- The operation task
// -----------------------------------------------------------------------------
BOOL FmAsyncReadCommand(const OsMessage& msg, FmAsyncCmdMsg* pCmd) {
  memcpy(pCmd, msg.data, sizeof(*pCmd));
  return pCmd->cmdMagic == FM_ASYNC_MSG_MAGIC && FmAsyncIsValidHandle(pCmd->asyncOpHandle);
}

// TRUE when the next queued message is the removal indication of the same
// device.
BOOL FmAsyncNextIsCardOut(const char* szDevice, FmAsyncCmdMsg* pNext) {
  OsMessage next;
  UINT count = 0;
  if (!OsPeekMessage(&next, &count)) return FALSE;
  if (!FmAsyncReadCommand(next, pNext)) return FALSE;
  const FmAsyncOp& op = gFmAsyncOp[pNext->asyncOpHandle];
  return op.bActive && pNext->opType == FM_ASYNC_OP_IOCTL_IND &&
         pNext->param == FM_IOCTL_CMD_STORAGE_OUT && AcStrcmp(op.szSourcePath, szDevice) == 0;
}

// Carries one operation out; FALSE in *pbDrop when the type is unknown.
BOOL FmAsyncRun(const FmAsyncCmdMsg& cmd, FmAsyncOp& op, INT32* pRaw, BOOL* pbDrop) {
  *pbDrop = FALSE;
  switch (cmd.opType) {
    case FM_ASYNC_OP_REMOVE_FILE:
      *pRaw = FmRemoveFile(op.szSourcePath);
      return *pRaw;
    case FM_ASYNC_OP_MOVE_FILE:
      *pRaw = FmMoveFile(op.szSourcePath, op.szDestPath);
      return *pRaw;
    case FM_ASYNC_OP_COPY_FILE:
      *pRaw = FmCopyFile(op.szSourcePath, op.szDestPath, (BOOL)cmd.param);
      return *pRaw;
    case FM_ASYNC_OP_REMOVE_DIREX:
      *pRaw = FmRemoveDirEx(op.szSourcePath);
      return *pRaw;
    case FM_ASYNC_OP_DRM_EXPORT_FILE:
    case FM_ASYNC_OP_DRM_IMPORT_FILE:
    case FM_ASYNC_OP_DRM_TRANSFER_FILE: {
      // A DRM operation without its callback fails as not supported; the
      // missing callback is never called.
      BOOL ok = FALSE;
      if (cmd.opType == FM_ASYNC_OP_DRM_EXPORT_FILE && gDrmExportCallback)
        ok = gDrmExportCallback(op.szSourcePath, op.szDestPath, cmd.param);
      else if (cmd.opType == FM_ASYNC_OP_DRM_IMPORT_FILE && gDrmImportCallback)
        ok = gDrmImportCallback(op.szSourcePath, op.szDestPath);
      else if (cmd.opType == FM_ASYNC_OP_DRM_TRANSFER_FILE && gDrm2TransferFileCallback)
        ok = gDrm2TransferFileCallback(op.szSourcePath, op.szDestPath);
      else {
        if (cmd.opType == FM_ASYNC_OP_DRM_TRANSFER_FILE) {
          _SysSaveAssertMsg(
              "FmAsyncTask : Function pointer of gDrm2TransferFileCallback is null to be "
              "excute.\n");
          ASSERT_TEXT(FALSE, "FmAsyncTask");
        }
        SysSetLastError(FMERR_NOT_SUPPORTED);
      }
      *pRaw = ok;
      return ok;
    }
    case FM_ASYNC_OP_IOCTL_IND: {
      const FmNeighbourSeam* n = Neighbours();
      while (n && n->bmGetBootMode && n->bmGetBootMode()) {
        OsSleep(FM_ASYNC_ALARM_BOOT_POLL_MS);
        n = Neighbours();
      }
      INT32 result = _FmIoCtl(op.szSourcePath, (FmIoctlCommand)cmd.param, nullptr);
      UINT32 err = SysGetLastError();
      __FmAsyncSendMsgExtLoading(op.szSourcePath, (FmIoctlCommand)cmd.param);
      SysSetLastError(err);
      *pRaw = result;
      return result == 0;
    }
    default:
      _SysSaveAssertMsg(
          "FmAsyncTask : invalid operation type(%d), for handle(%d), id(%d), src(\"%s\"\n",
          cmd.opType, (int)cmd.asyncOpHandle, (int)op.opId, op.szSourcePath);
      ASSERT_TEXT(FALSE, "FmAsyncTask");
      *pbDrop = TRUE;
      return FALSE;
  }
}

void FmAsyncComplete(const FmAsyncCmdMsg& cmd, const FmAsyncOp& op, const FmAsyncOpResult& result,
                     INT32 raw) {
  if (op.fCallback != nullptr) {
    FmAsyncOpResult copy = result;
    op.fCallback(&copy);
    SysDebugPrintf(FM_DBG, "FmAsyncTask : Async Op(%d) done!, Id(%d), src(\"%s\"), dest(\"%s\")\n",
                   (int)cmd.asyncOpHandle, (int)op.opId, op.szSourcePath, op.szDestPath);
    return;
  }
  if (op.hCaller == INVALID_HOBJ) {
    _SysSaveAssertMsg(
        "FmAsyncTask: no callback function, no dest handler. handle(%d), opType(%d), "
        "srcPath(\"%s\")\n",
        (int)cmd.asyncOpHandle, op.opType, op.szSourcePath);
    ASSERT_TEXT(FALSE, "FmAsyncTask");
    return;
  }
  if (!WmIsEventHandlerValid(op.hCaller)) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmAsyncTask: AsyncOp(%d: id(%d)) done successfully. but destination "
                   "handler(%d) not alive! src(\"%s\")\n",
                   (int)cmd.asyncOpHandle, (int)op.opId, op.hCaller, op.szSourcePath);
    return;
  }
  WmAsyncFileOpNotifyEvent view;
  memset(&view, 0, sizeof(view));
  view.type = EV_NOTIFY;
  view.id = 0;
  view.hDestEventHandler = op.hCaller;
  view.nType = EM_NOTIFY_ASYNC_FILE_OP_RESULT;
  view.opId = op.opId;
  view.returnValue = (BOOL)raw;
  view.uLastError = result.uLastError;
  WmEvent event;
  memset(&event, 0, sizeof(event));
  memcpy(&event, &view, sizeof(view));
  WmSendEvent(&event);
}

// Waits for the calling task's next command. The wait is the task's idle
// loop: the host kernel leaves it out of its deadlock report, as it does the
// event loop's, so a phone with nothing to copy is idle, not deadlocked.
static BOOL FmAsyncWaitCommand(OsMessage* pMsg, UINT* pRemaining) {
  OemKernelSetIdleWait(true);
  BOOL got = OsReceiveMessage(OS_WAIT_FOREVER, pMsg, pRemaining);
  OemKernelSetIdleWait(false);
  return got;
}

void FmAsyncTask(DWORD /*param*/) {
  hFmAsyncMutex = OsGetMutexByName("FmAsync");
  if (hFmAsyncMutex < 0) hFmAsyncMutex = OsCreateMutexEx("FmAsync", MID_FILEMGR);
  for (;;) {
    OsMessage msg;
    UINT remaining = 0;
    if (!FmAsyncWaitCommand(&msg, &remaining)) continue;
    FmAsyncCmdMsg cmd;
    if (!FmAsyncReadCommand(msg, &cmd)) {
      SysDebugPrintf(FM_DBG_ERR, "FmAsyncTask : Invalid command message arrived\n");
      continue;
    }
    FmAsyncOp& op = gFmAsyncOp[cmd.asyncOpHandle];
    if (!op.bActive) {
      _SysSaveAssertMsg("FmAsyncTask : Inactive async operation(%d) skiped. src(\"%s\")\n",
                        (int)cmd.asyncOpHandle, op.szSourcePath);
      ASSERT_TEXT(FALSE, "FmAsyncTask");
      continue;
    }
    if (SysGetModuleStatus(MID_FILEMGR) == SYS_MODULE_STATUS_TERMINATED) {
      FmCloseAsyncHandle(cmd.asyncOpHandle);
      continue;
    }
    if (cmd.opType == FM_ASYNC_OP_IOCTL_IND && cmd.param == FM_IOCTL_CMD_STORAGE_IN) {
      FmAsyncCmdMsg next;
      if (FmAsyncNextIsCardOut(op.szSourcePath, &next)) {
        OsReceiveMessage(OS_NO_WAIT, &msg, &remaining);
        SysDebugPrintf(FM_DBG, "FmAsyncTask : MMC In-Out.\n");
        FmCloseAsyncHandle(cmd.asyncOpHandle);
        FmCloseAsyncHandle(next.asyncOpHandle);
        continue;
      }
    }
    INT32 raw = 0;
    BOOL bDrop = FALSE;
    SysSetLastError(0);
    BOOL ok = FmAsyncRun(cmd, op, &raw, &bDrop);
    if (bDrop) {
      FmCloseAsyncHandle(cmd.asyncOpHandle);
      continue;
    }
    FmAsyncOpResult result;
    result.opId = op.opId;
    result.returnValue = ok;
    result.uLastError = raw == 0 ? SysGetLastError() : 0;
    FmAsyncComplete(cmd, op, result, raw);
    FmCloseAsyncHandle(cmd.asyncOpHandle);
  }
}

// ---- The high task
// ----------------------------------------------------------------------------------- A write
// request carries the magic in words 0 and 3.
BOOL FmAsyncIsWriteRequest(const BYTE* data) {
  UINT32 w0, w3;
  memcpy(&w0, data, 4);
  memcpy(&w3, data + 12, 4);
  return w0 == FM_ASYNC_MSG_MAGIC && w3 == FM_ASYNC_MSG_MAGIC;
}

int FmPacketCheckResultCallback(const BYTE* pMsg) { return FmAsyncIsWriteRequest(pMsg); }

void FmAsyncMakeWriteMessage(OsMessage* pMsg) {
  memset(pMsg, 0, sizeof(*pMsg));
  UINT32 magic = FM_ASYNC_MSG_MAGIC;
  memcpy(pMsg->data, &magic, 4);
  memcpy(pMsg->data + 12, &magic, 4);
}

void FmAsyncHighTask(DWORD /*param*/) {
  for (;;) {
    OsMessage msg;
    UINT remaining = 0;
    if (!FmAsyncWaitCommand(&msg, &remaining)) continue;
    UINT32 magic;
    memcpy(&magic, msg.data, 4);
    if (magic == FM_ASYNC_FIFO_MAGIC) {
      FmAsyncFifoMsg fifo;
      memcpy(&fifo, msg.data, sizeof(fifo));
      __FmFifoCallback(fifo.pPacket, (UINT16)(fifo.uLength & 0xFFFF));
    } else if (FmAsyncIsWriteRequest(msg.data)) {
      gbAsyncWriteResult =
          FmWriteFile(ghAsyncWriteFileHandle, gpAsyncWriteBuffer, guAsyncWriteBuffLen);
      OsMessage answer;
      FmAsyncMakeWriteMessage(&answer);
      OsSendMessage(ghAsyncWriteCallerTask, &answer);
    } else {
      SysDebugPrintf(FM_DBG_ERR, "FmAsyncHighTask : Invalid command message(0x%08x) arrived\n",
                     magic);
    }
  }
}

}  // namespace

// ---- External loading tasks
// -----------------------------------------------------------------------
void __FmAsyncSendMsgExtLoading(const char* psDeviceName, FmIoctlCommand command) {
  FmAsyncDBLoadingCmdMsg msgExtLoading;
  memset(&msgExtLoading, 0, sizeof(msgExtLoading));
  msgExtLoading.cmdMagic = FM_ASYNC_DB_LOADING_MSG_MAGIC;
  UINT8 opType = FM_ASYNC_DB_LOADING_MSG_OP_NONE;
  UINT32 device = FM_ASYNC_DEV_NUM_MMC;
  if (AcStrcmp(psDeviceName, FM_ASYNC_DEV_MMC) == 0) {
    device = FM_ASYNC_DEV_NUM_MMC;
    if (command == FM_IOCTL_CMD_STORAGE_OUT) {
      opType = FM_ASYNC_DB_LOADING_MSG_OP_REMOVED;
    } else if (command == FM_IOCTL_CMD_STORAGE_IN) {
      opType = FM_ASYNC_DB_LOADING_MSG_OP_INSERTED;
    } else if (command == FM_IOCTL_CMD_UMS_CONNECTED || command == FM_IOCTL_CMD_UMS_DISCONNECTED) {
      int state = FmAsyncPhsGetStatus(PS_EXTSTORAGETYPE);
      if (state == PSV_MMC_NONE || state == PSV_MMC_INSERTED_NOTFORMATTED) {
        SysDebugPrintf(FM_DBG,
                       "__FmAsyncSendMsgExtLoading : MMC Event opType(%d) discarded. But no card "
                       "exist\n",
                       (int)command);
        return;
      }
      opType = command == FM_IOCTL_CMD_UMS_CONNECTED ? FM_ASYNC_DB_LOADING_MSG_OP_REMOVED
                                                     : FM_ASYNC_DB_LOADING_MSG_OP_INSERTED;
    }
  } else if (AcStrcmp(psDeviceName, FM_ASYNC_DEV_INTERNAL_UMS) == 0) {
    device = FM_ASYNC_DEV_NUM_INTERNAL_UMS;
    if (command == FM_IOCTL_CMD_UMS_CONNECTED)
      opType = FM_ASYNC_DB_LOADING_MSG_OP_REMOVED;
    else if (command == FM_IOCTL_CMD_UMS_DISCONNECTED)
      opType = FM_ASYNC_DB_LOADING_MSG_OP_INSERTED;
  }
  msgExtLoading.opType = opType;
  msgExtLoading.device = device;
  OsMessage msg;
  memset(&msg, 0, sizeof(msg));
  memcpy(msg.data, &msgExtLoading, sizeof(msgExtLoading));
  HTask tasks[FM_ASYNC_LOADING_TASK_MAX];
  FmAsyncLock();
  memcpy(tasks, ghLoadingTask, sizeof(tasks));
  FmAsyncUnlock();
  for (int iCount = 0; iCount < FM_ASYNC_LOADING_TASK_MAX; ++iCount) {
    if (tasks[iCount] == INVALID_HOBJ) continue;
    CHECK_TEXT(OsSendMessage(tasks[iCount], &msg),
               "OsSendMessage(ghLoadingTask[iCount], (const OsMessage*)&msgExtLoading)");
    SysDebugPrintf(FM_DBG,
                   "__FmAsyncSendMsgExtLoading : Send Ioctl Message to device(%s) opType(%d) to "
                   "hTask(%d) \n",
                   psDeviceName, opType, tasks[iCount]);
  }
}

BOOL FmRegisterExtLoadingTaskHandle(HTask hTask) {
  BOOL ok = FALSE;
  FmAsyncLock();
  int iCount = 0;
  for (; iCount < FM_ASYNC_LOADING_TASK_MAX; ++iCount) {
    if (ghLoadingTask[iCount] == INVALID_HOBJ) break;
    if (ghLoadingTask[iCount] == hTask) {
      _SysSaveAssertMsg("FmRegisterExtLoadingTaskHandle : hTask (%d) registered already\n", hTask);
      ASSERT_TEXT(FALSE, "FmRegisterExtLoadingTaskHandle");
    }
  }
  if (iCount >= FM_ASYNC_LOADING_TASK_MAX) {
    _SysSaveAssertMsg("FmRegisterExtLoadingTaskHandle : EXT Loading Task MAX. \n");
    ASSERT_TEXT(FALSE, "FmRegisterExtLoadingTaskHandle");
  } else {
    ghLoadingTask[iCount] = hTask;
    ok = TRUE;
  }
  FmAsyncUnlock();
  if (ok) SysDebugPrintf(FM_DBG, "FmRegisterExtLoadingTaskHandle : hTask (%d) registered\n", hTask);
  return ok;
}

BOOL FmUnRegisterExtLoadingTaskHandle(HTask hTask) {
  BOOL found = FALSE;
  FmAsyncLock();
  for (HTask& slot : ghLoadingTask)
    if (slot == hTask && hTask != INVALID_HOBJ) {
      slot = INVALID_HOBJ;
      found = TRUE;
      break;
    }
  FmAsyncUnlock();
  if (!found) {
    _SysSaveAssertMsg(
        "FmUnRegisterExtLoadingTaskHandle : EXT Loading Task (%d) not registered or double "
        "unregister \n",
        hTask);
    ASSERT_TEXT(FALSE, "FmUnRegisterExtLoadingTaskHandle");
  }
  return found;
}

// ---- Starting operations
// ----------------------------------------------------------------------------
INT32 FmAsyncRemoveFile(const char* szPathName, FmNotifyCallback callback) {
  return FmAsyncStart(API_FM_ASYNC_REMOVE_FILE, FM_ASYNC_OP_REMOVE_FILE, szPathName, nullptr, 0,
                      callback);
}

INT32 FmAsyncMoveFile(const char* szOldPathName, const char* szNewPathName,
                      FmNotifyCallback callback) {
  return FmAsyncStart(API_FM_ASYNC_MOVE_FILE, FM_ASYNC_OP_MOVE_FILE, szOldPathName, szNewPathName,
                      0, callback);
}

INT32 FmAsyncCopyFile(const char* szOrigFileName, const char* szNewFileName, BOOL bFailIfExists,
                      FmNotifyCallback callback) {
  return FmAsyncStart(API_FM_ASYNC_COPY_FILE, FM_ASYNC_OP_COPY_FILE, szOrigFileName, szNewFileName,
                      (UINT32)bFailIfExists, callback);
}

INT32 FmAsyncRemoveDirEx(const char* szDirName, FmNotifyCallback callback) {
  return FmAsyncStart(API_FM_ASYNC_REMOVE_DIREX, FM_ASYNC_OP_REMOVE_DIREX, szDirName, nullptr, 0,
                      callback);
}

INT32 DrmAsyncExportFile(const char* szOrigFileName, const char* szNewFileName, UINT32 permofFL,
                         FmNotifyCallback callback) {
  if (FmAsyncIsOnCard(szOrigFileName) || !FmAsyncIsOnCard(szNewFileName))
    FmAsyncDrmViolation("DrmAsyncExportFile", "invalid path");
  if (!FmAsyncHasExt(szOrigFileName, ".dm") || !FmAsyncHasExt(szNewFileName, ".dcf"))
    FmAsyncDrmViolation("DrmAsyncExportFile", "Invalid file extension");
  return FmAsyncStart(API_FM_NONE, FM_ASYNC_OP_DRM_EXPORT_FILE, szOrigFileName, szNewFileName,
                      permofFL, callback);
}

INT32 DrmAsyncImportFile(const char* szOrigFileName, const char* szNewFileName,
                         FmNotifyCallback callback) {
  if (!FmAsyncIsOnCard(szOrigFileName) || FmAsyncIsOnCard(szNewFileName))
    FmAsyncDrmViolation("DrmAsyncImportFile", "invalid path");
  if (!FmAsyncHasExt(szOrigFileName, ".dcf") || !FmAsyncHasExt(szNewFileName, ".dm"))
    FmAsyncDrmViolation("DrmAsyncImportFile", "Invalid file extension");
  return FmAsyncStart(API_FM_NONE, FM_ASYNC_OP_DRM_IMPORT_FILE, szOrigFileName, szNewFileName, 0,
                      callback);
}

INT32 DrmAsyncTransferFile(const char* szOrigFileName, const char* szNewFileName,
                           FmNotifyCallback callback) {
  if (szOrigFileName == nullptr || szNewFileName == nullptr)
    FmAsyncDrmViolation("DrmAsyncTransferFile", "invalid path");
  BOOL extOk = TRUE;
  for (const char* name : {szOrigFileName, szNewFileName})
    if (!FmAsyncHasExt(name, ".odf") && !FmAsyncHasExt(name, ".dcf")) extOk = FALSE;
  if (!extOk) FmAsyncDrmViolation("DrmAsyncTransferFile", "Invalid file extension");
  return FmAsyncStart(API_FM_NONE, FM_ASYNC_OP_DRM_TRANSFER_FILE, szOrigFileName, szNewFileName, 0,
                      callback);
}

FmAsyncOpID FmAsyncIoctlInd(const char* psDeviceName, FmIoctlCommand dwCommand, void* pBuff) {
  (void)pBuff;  // the task runs the command without a buffer
  const FmNeighbourSeam* n = Neighbours();
  BOOL mmcIo = n && n->mmcIoEnabled ? n->mmcIoEnabled() : TRUE;
  if (!mmcIo && psDeviceName != nullptr && AcStrcmp(psDeviceName, FM_ASYNC_DEV_MMC) == 0) {
    SysDebugPrintf(FM_DBG_ERR, "FmAsyncIoctlInd : MMC IO is not enabled.\n");
    return FM_INVALID_ASYNC_OP_ID;
  }
  FmAsyncOpID id = FM_INVALID_ASYNC_OP_ID;
  UINT32 handle = 0;
  if (!__FmAsyncInitializeOp(FM_ASYNC_OP_IOCTL_IND, psDeviceName, nullptr, FmAsyncDummyCallback,
                             &id, &handle)) {
    SysDebugPrintf(FM_DBG_ERR, "FmAsyncExtMemoryCInd : Failure on __FmAsyncInitializeOp(). \n");
    id = FM_INVALID_ASYNC_OP_ID;
  } else {
    FmAsyncSendCommand(FM_ASYNC_OP_IOCTL_IND, handle, (UINT32)dwCommand);
    SysDebugPrintf(FM_DBG,
                   "FmAsyncIoctlInd : Async Ext memory Ind operation set up done. opId(%d),  "
                   "handle(%d),  deviceName(\"%s\"), command(%u)\n",
                   (int)id, (int)handle, psDeviceName, (UINT32)dwCommand);
  }
  OsSleep(FM_ASYNC_IOCTL_SETTLE_MS);
  return id;
}

// ---- Queries and control
// ------------------------------------------------------------------------------
BOOL FmAsyncGetOpInfo(FmAsyncOpID opId, FmAsyncOpInfo* pAsyncOpInfo) {
  int prof = __FmApiProfilingStart(API_FM_ASYNC_GET_OPINFO, FM_CALLER_ADDRESS());
  if (pAsyncOpInfo == nullptr) {
    _SysSaveAssertMsg("FmAsyncGetOpInfo : pAsyncOpInfo cannot be NULL. opId(%d)\n", (int)opId);
    REQUIRE_TEXT(FALSE, "pAsyncOpInfo != NULL");
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  memset(pAsyncOpInfo, 0, sizeof(*pAsyncOpInfo));
  UINT32 now = _SysGetClockTime();
  for (int i = 0; i < _FM_ASYNC_OP_MAX; ++i) {
    FmAsyncLock();
    FmAsyncOp op = gFmAsyncOp[i];
    FmAsyncUnlock();
    if (!op.bActive || op.opId != opId || opId == FM_INVALID_ASYNC_OP_ID) continue;
    // 64-bit product: progress x 100 of a file above 42 MB passes 32 bits.
    UINT32 percent =
        op.uInitialSize == 0 ? 100 : (UINT32)((UINT64)op.uProgressSize * 100 / op.uInitialSize);
    UINT32 elapsed = now - op.uStartTime;
    UINT32 remain;
    if (percent >= 100)
      remain = 0;
    else if (percent == 0 || elapsed == 0)
      remain = 60;
    else {
      remain = (UINT32)((UINT64)(100 - percent) * elapsed / 100);
      if (remain == 0) remain = 1;
    }
    pAsyncOpInfo->opId = op.opId;
    pAsyncOpInfo->opType = op.opType;
    pAsyncOpInfo->uEstimatedRemainSeconds = remain;
    pAsyncOpInfo->uProgressPercentage = percent;
    SysDebugPrintf(FM_DBG,
                   "FmAsyncGetOpInfo : opId(%d), opType(%d), remainSec(%u), progress(%u), "
                   "src(\"%s\")\n",
                   (int)opId, op.opType, remain, percent, op.szSourcePath);
    __FmApiProfilingEnd(prof);
    return TRUE;
  }
  SysDebugPrintf(FM_DBG, "FmAsyncGetOpInfo: Trying to Get information which is not exist(%d)\n",
                 (int)opId);
  SysSetLastError(FMERR_ASYNC_OP_NOT_EXIST);
  return FALSE;
}

BOOL FmAsyncStopOperation(FmAsyncOpID opId) {
  int prof = __FmApiProfilingStart(API_FM_ASYNC_STOP_OPERATION, FM_CALLER_ADDRESS());
  BOOL found = FALSE;
  BOOL active = FALSE;
  FmAsyncOp copy;
  FmAsyncLock();
  for (FmAsyncOp& op : gFmAsyncOp) {
    if (op.opId != opId || opId == FM_INVALID_ASYNC_OP_ID) continue;
    found = TRUE;
    active = op.bActive;
    if (active) op.bUserStop = TRUE;
    copy = op;
    break;
  }
  FmAsyncUnlock();
  if (!found) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmAsyncStopOperation : Trying to non existing op(%d) or too old operation.\n",
                   (int)opId);
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  if (!active) {
    SysSetLastError(FMERR_ASYNC_OP_FINISHED_ALREADY);
    return FALSE;
  }
  SysDebugPrintf(FM_DBG,
                 "FmAsyncStopOperation : Set Stop signal for opId(%d), optype(%d), src(\"%s\"), "
                 "totalSize(%u), progressSize(%u), startTime(%u)\n",
                 (int)opId, copy.opType, copy.szSourcePath, copy.uInitialSize, copy.uProgressSize,
                 copy.uStartTime);
  __FmApiProfilingEnd(prof);
  return TRUE;
}

namespace {
template <typename Fn>
BOOL DrmRegister(Fn* slot, Fn callback, const char* tag, const char* already) {
  if (callback == nullptr) {
    _SysSaveAssertMsg("%s : Function pointer is null to be registered.\n", tag);
    ASSERT_TEXT(FALSE, tag);
  } else if (*slot != nullptr) {
    _SysSaveAssertMsg("%s :  %s is already registered. \n", tag, already);
    ASSERT_TEXT(FALSE, tag);
  }
  *slot = callback;
  return TRUE;
}
}  // namespace

BOOL DrmExportRegisterCallback(DrmExportCallback callback) {
  return DrmRegister(&gDrmExportCallback, callback, "DrmExportRegCallback", "DrmExportFile");
}
BOOL DrmImportRegisterCallback(DrmImportCallback callback) {
  return DrmRegister(&gDrmImportCallback, callback, "DrmImportRegCallback", "DrmImportFile");
}
BOOL DrmTransferFileRegisterCallback(Drm2TransferFileCallback callback) {
  return DrmRegister(&gDrm2TransferFileCallback, callback, "DrmTransferFileRegCallback",
                     "DrmTransferFile");
}

int __FmGetAsyncTaskPriority() { return NIMB_TASK_PRI_FMASYNC; }
ULONG __FmGetAsyncTaskStackSize() { return FM_ASYNC_TASK_STACK_SIZE; }
int __FmGetAsyncHighTaskPriority() { return NIMB_TASK_PRI_FMASYNC_HIGH; }
ULONG __FmGetAsyncHighTaskStackSize() { return FM_ASYNC_HIGH_TASK_STACK_SIZE; }

BOOL __FmLaunchAsyncTask() {
  // The tasks live for the whole run; a second start keeps them.
  if (ghAsyncFsTask == INVALID_HOBJ) {
    ghAsyncFsTask = OsCreateTask("FmAsyncTask", __FmGetAsyncTaskPriority(), gAsyncTaskStack,
                                 __FmGetAsyncTaskStackSize(), FmAsyncTask, DID_ORVEL_BUILT_IN, 0);
    if (CHECK_TEXT(ghAsyncFsTask != INVALID_HOBJ,
                   "(ghAsyncFsTask = OsCreateTask(\"FmAsyncTask\", __FmGetAsyncTaskPriority(), "
                   "gAsyncTaskStack, __FmGetAsyncTaskStackSize(), FmAsyncTask, "
                   "DID_ORVEL_BUILT_IN, 0)) != INVALID_HOBJ"))
      CHECK_TEXT(OsStartTask(ghAsyncFsTask) == TRUE, "OsStartTask(ghAsyncFsTask) == TRUE");
  }
  if (ghAsyncHighFsTask == INVALID_HOBJ) {
    // The packet mutex exists before the first packet can arrive.
    __FmRegisterPacketReceiveCallback();
    ghAsyncHighFsTask =
        OsCreateTask("FmAsyncHigh", __FmGetAsyncHighTaskPriority(), gAsyncHighTaskStack,
                     __FmGetAsyncHighTaskStackSize(), FmAsyncHighTask, DID_ORVEL_BUILT_IN, 0);
    if (CHECK_TEXT(ghAsyncHighFsTask != INVALID_HOBJ,
                   "(ghAsyncHighFsTask = OsCreateTask(\"FmAsyncHigh\", "
                   "__FmGetAsyncHighTaskPriority(), gAsyncHighTaskStack, "
                   "__FmGetAsyncHighTaskStackSize(), FmAsyncHighTask, DID_ORVEL_BUILT_IN, 0)) != "
                   "INVALID_HOBJ"))
      CHECK_TEXT(OsStartTask(ghAsyncHighFsTask) == TRUE, "OsStartTask(ghAsyncHighFsTask) == TRUE");
  }
  return TRUE;
}

// ---- Hooks of the synchronous copy and move
// ---------------------------------------------------------
BOOL _FmFindAsyncHandle(FmAsyncOpType opType, const char* szSource, const char* szDest,
                        UINT32 /*param*/, UINT32* pHandle) {
  if (szSource == nullptr || pHandle == nullptr) return FALSE;
  BOOL found = FALSE;
  FmAsyncLock();
  for (int i = 0; i < _FM_ASYNC_OP_MAX && !found; ++i) {
    const FmAsyncOp& op = gFmAsyncOp[i];
    if (!op.bActive || op.opType != opType || AcStrcmp(op.szSourcePath, szSource) != 0) continue;
    BOOL destMatch =
        szDest == nullptr ? op.szDestPath[0] == 0 : AcStrcmp(op.szDestPath, szDest) == 0;
    if (destMatch) {
      *pHandle = (UINT32)i;
      found = TRUE;
    }
  }
  FmAsyncUnlock();
  return found;
}

void _FmAsyncUpdateProgress(UINT32 uHandle, UINT32 uAmount) {
  if (!FmAsyncIsValidHandle(uHandle)) return;
  FmAsyncOp& op = gFmAsyncOp[uHandle];
  if ((UINT64)op.uProgressSize + uAmount > op.uInitialSize) {
    _SysSaveAssertMsg(
        "__FmAsyncUpdateProgress : invalid amount(%d) for handle(%d). InitialSize(%u)\n",
        (int)uAmount, (int)uHandle, op.uInitialSize);
    ASSERT_TEXT(FALSE, "__FmAsyncUpdateProgress");
    return;
  }
  op.uProgressSize += uAmount;
}

BOOL _FmAsyncCheckUserStop(UINT32 uHandle) {
  return FmAsyncIsValidHandle(uHandle) ? gFmAsyncOp[uHandle].bUserStop : FALSE;
}

void _DrmAsyncSetInitialSize(UINT32 uHandle, UINT32 uSize) {
  if (FmAsyncIsValidHandle(uHandle)) gFmAsyncOp[uHandle].uInitialSize = uSize;
}

// ---- Write requests and packets
// ------------------------------------------------------------------
BOOL __FmAsyncWriteFile(HFile hFile, const void* pBuffer, UINT32 uLength) {
  // The high task itself would wait for its own answer for ever.
  if (ghAsyncHighFsTask != INVALID_HOBJ && OsGetCurrentTask() == ghAsyncHighFsTask)
    return FmWriteFile(hFile, pBuffer, uLength);
  FmAsyncLock();
  ghAsyncWriteFileHandle = hFile;
  gpAsyncWriteBuffer = pBuffer;
  guAsyncWriteBuffLen = uLength;
  ghAsyncWriteCallerTask = OsGetCurrentTask();
  if (ghAsyncWriteCallerTask == INVALID_HOBJ) {
    SysDebugPrintf(FM_DBG_ERR,
                   "__FmAsyncWriteFile : async write cannot called from non NIMB context\n");
    REQUIRE_TEXT(FALSE, "ghAsyncWriteCallerTask != INVALID_HOBJ");
    FmAsyncUnlock();
    return FALSE;
  }
  OsMessage request;
  FmAsyncMakeWriteMessage(&request);
  BOOL result = FALSE;
  if (ghAsyncHighFsTask != INVALID_HOBJ && OsSendMessage(ghAsyncHighFsTask, &request)) {
    // Other messages of the caller stay queued: only the answer is taken.
    OsMessage answer;
    if (OsWaitMessage(FmPacketCheckResultCallback, &answer)) result = gbAsyncWriteResult;
  }
  FmAsyncUnlock();
  return result;
}

BOOL __FmAsyncPostFifoPacket(const void* pPacket, UINT32 uLength) {
  if (ghAsyncHighFsTask == INVALID_HOBJ) return FALSE;
  FmAsyncFifoMsg fifo;
  memset(&fifo, 0, sizeof(fifo));
  fifo.cmdMagic = FM_ASYNC_FIFO_MAGIC;
  fifo.pPacket = pPacket;
  fifo.uLength = uLength & 0xFFFF;
  OsMessage msg;
  memset(&msg, 0, sizeof(msg));
  memcpy(msg.data, &fifo, sizeof(fifo));
  return OsSendMessage(ghAsyncHighFsTask, &msg);
}
