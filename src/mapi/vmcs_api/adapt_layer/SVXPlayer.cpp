// The player's API side (SVXPlayer.h): the object with its queues, task
// and global lock, and the calls that pack their arguments into messages
// for the task; destroy and suspend, which wait for the task to take the
// graph down.
//
// Relies on the adaptation task loop, the OpenMAX core and the OS layer.
#include <cstdio>
#include <cstring>

#include "SVXPlayerInternal.h"
#include "chipkit/ChipKit.h"

namespace {

Semaphore_t gSvxLock = nullptr;

constexpr const char kBufferScheme[] = "buffer://";
constexpr OMX_U32 kBufferPathExtra = 105;  // room for the scheme and the two numbers

OMX_U32 WaitTicks() { return SVX_PLAYER_WAIT_MS * 1024 / 1000; }

void DrainQueue(OMX_HANDLETYPE queue) {
  while (queue != nullptr && SVX_OSAL_QueueSize(queue) > 0) {
    SVXCommonInternalMsg_t msg;
    if (SVX_OSAL_QueueRemove(queue, &msg) != OMX_ErrorNone) break;
    if (msg.fMsgType > SVX_COMMON_MSG_FILL_BUFFER_DONE) {
      SVXPlayerFreeRequest(msg.fMsgType, static_cast<SVXCommonRequestData_t*>(msg.fMsgData));
    } else {
      OMX_OSAL_Free(msg.fMsgData);
    }
  }
}

// Waits for the task to leave its loop and frees what the object owns.
// A task that does not end in time is ended from outside, and whatever
// graph it left behind is freed with it.
void EndTaskAndFree(SVXPlayerData_t* p, const char* who) {
  OMX_BOOL timedOut = OMX_FALSE;
  OMX_OSAL_EventWait(p->task.fExitEvent, WaitTicks(), &timedOut);
  OMX_OSAL_ThreadDestroy(p->task.fThread);
  p->task.fThread = nullptr;
  if (timedOut) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s: the player task did not end in time\r\n", who);
    for (SVXPlayerSlot& slot : p->slots) {
      if (slot.fComp == nullptr) continue;
      OMX_FreeHandle(slot.fComp->fHandle);
      SVXPlayerFreeCompRecord(slot.fComp);
      slot.fComp = nullptr;
    }
    SVXPlayerPhyBufQueueClean(&p->fPhyBufList);
    SVXPlayerResetDataTrans(p);
    OMX_Deinit();
    OMX_OSAL_Free(p->start.fPath);
    p->start.fPath = nullptr;
    SVX_Lock_Destroy();
  }
  DrainQueue(p->task.fMsgQueue);
  DrainQueue(p->fReqQueue);
  SVX_OSAL_QueueDestroy(p->task.fMsgQueue);
  SVX_OSAL_QueueDestroy(p->fReqQueue);
  OMX_OSAL_EventDestroy(p->task.fExitEvent);
}

OMX_ERRORTYPE Post(SVXPlayerData_t* p, OMX_U8 type, OMX_U32 param1 = 0, OMX_U32 param2 = 0,
                   void* data = nullptr) {
  if (p == nullptr) return OMX_ErrorBadParameter;
  return SVXCommonSendCommandMsg(p, type, param1, param2, data);
}

// Posts a message whose data the caller allocated; frees it when the post fails.
OMX_ERRORTYPE PostOwned(SVXPlayerData_t* p, OMX_U8 type, void* data) {
  if (data == nullptr) return OMX_ErrorInsufficientResources;
  OMX_ERRORTYPE err = Post(p, type, 0, 0, data);
  if (err != OMX_ErrorNone) OMX_OSAL_Free(data);
  return err;
}

}  // namespace

char* SVXPlayerStrDup(const char* text) {
  if (text == nullptr) return nullptr;
  size_t n = std::strlen(text);
  char* copy = static_cast<char*>(OMX_OSAL_Malloc(static_cast<OMX_U32>(n + 1)));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

void SVXPlayerFreeRequest(OMX_U8 type, SVXCommonRequestData_t* payload) {
  if (payload == nullptr) return;
  void* data = payload->fData;
  switch (type) {
    case SVX_PLAYER_INTERNAL_MSG_START:
    case SVX_PLAYER_INTERNAL_MSG_BROWSE:
      if (data != nullptr) OMX_OSAL_Free(static_cast<SVXPlayerStartRecord*>(data)->fPath);
      break;
    case SVX_PLAYER_INTERNAL_MSG_RESTORE:
      if (data != nullptr) OMX_OSAL_Free(static_cast<SVXPlayerSuspendRecord*>(data)->start.fPath);
      break;
    default:
      break;
  }
  OMX_OSAL_Free(data);
  OMX_OSAL_Free(payload);
}

OMX_U8 bInChannelSet = 0;

// ---- The global lock -------------------------------------------------------------------------

void SVX_Lock_Create() {
  if (gSvxLock == nullptr)
    gSvxLock = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
}
void SVX_Lock() {
  if (gSvxLock != nullptr) OSSEMAPHORE_ObtainDebug(gSvxLock, TICKS_FOREVER, __FILE__, __LINE__);
}
void SVX_Unlock() {
  if (gSvxLock != nullptr) OSSEMAPHORE_ReleaseDebug(gSvxLock, __FILE__, __LINE__);
}
void SVX_Lock_Destroy() {
  if (gSvxLock == nullptr) return;
  OSSEMAPHORE_DestroyDebug(gSvxLock, __FILE__, __LINE__);
  gSvxLock = nullptr;
}
bool SVX_Lock_Exists() { return gSvxLock != nullptr; }

// ---- The player ---------------------------------------------------------------------------------

OMX_ERRORTYPE SVXPlayerCreate(SVXPlayerCallback callback, void* clientData,
                              SVXPlayerData_t** player) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\nSVXPlayerCreate() \r\n");
  if (player == nullptr) return OMX_ErrorBadParameter;
  OMX_ERRORTYPE err = OMX_Init();
  if (err != OMX_ErrorNone) return err;
  SVXPlayerData_t* p = static_cast<SVXPlayerData_t*>(OMX_OSAL_Malloc(sizeof(SVXPlayerData_t)));
  if (p == nullptr) {
    OMX_Deinit();
    return OMX_ErrorInsufficientResources;
  }
  p->fCallback = callback;
  p->fClientData = clientData;
  p->task.fMsgHandler = SVXPlayerHandleMsg;
  for (OMX_U8 i = 0; i < SVX_PLAYER_SLOTS; ++i) p->slots[i].fSlotNum = i;
  if (SVX_OSAL_QueueCreate(sizeof(SVXCommonInternalMsg_t), SVX_PLAYER_QUEUE_ENTRIES,
                           &p->task.fMsgQueue) != OMX_ErrorNone ||
      SVX_OSAL_QueueCreate(sizeof(SVXCommonInternalMsg_t), SVX_PLAYER_QUEUE_ENTRIES,
                           &p->fReqQueue) != OMX_ErrorNone ||
      (SVX_Lock_Create(), !SVX_Lock_Exists()) ||
      OMX_OSAL_EventCreate(&p->task.fExitEvent) != OMX_ErrorNone) {
    SVX_OSAL_QueueDestroy(p->task.fMsgQueue);
    SVX_OSAL_QueueDestroy(p->fReqQueue);
    OMX_OSAL_EventDestroy(p->task.fExitEvent);
    OMX_OSAL_Free(p);
    OMX_Deinit();
    return OMX_ErrorInsufficientResources;
  }
  *player = p;
  return OMX_OSAL_ThreadCreateWithName(SVXCommonTaskProc, p, SVX_COMMON_TASK_PRIORITY,
                                       &p->task.fThread, "SVXPlayer");
}

OMX_ERRORTYPE SVXPlayerStart(SVXPlayerData_t* player, const char* path, OMX_U32 startTime,
                             OMX_U32 loopCount, OMX_U8 eofStopFlag) {
  if (player == nullptr || path == nullptr) return OMX_ErrorBadParameter;
  SVXPlayerStartRecord* rec =
      static_cast<SVXPlayerStartRecord*>(OMX_OSAL_Malloc(sizeof(SVXPlayerStartRecord)));
  if (rec == nullptr) return OMX_ErrorInsufficientResources;
  if (player->fBufferAddr != nullptr) {
    // Media held in memory: the locator carries the name, address and length.
    OMX_U32 size = static_cast<OMX_U32>(std::strlen(path)) + kBufferPathExtra;
    rec->fPath = static_cast<char*>(OMX_OSAL_Malloc(size));
    if (rec->fPath != nullptr)
      std::snprintf(rec->fPath, size, "%s%s %lu %u", kBufferScheme, path,
                    static_cast<unsigned long>(reinterpret_cast<uintptr_t>(player->fBufferAddr)),
                    player->fBufferLen);
  } else {
    rec->fPath = SVXPlayerStrDup(path);
  }
  if (rec->fPath == nullptr) {
    OMX_OSAL_Free(rec);
    return OMX_ErrorInsufficientResources;
  }
  rec->fStartTime = startTime;
  rec->fLoopCount = loopCount;
  rec->fEofStop = eofStopFlag;
  rec->fBufferAddr = player->fBufferAddr;
  rec->fBufferLen = player->fBufferLen;
  OMX_ERRORTYPE err = Post(player, SVX_PLAYER_INTERNAL_MSG_START, 0, 0, rec);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Free(rec->fPath);
    OMX_OSAL_Free(rec);
  }
  return err;
}

OMX_ERRORTYPE SVXPlayerStop(SVXPlayerData_t* player) {
  return Post(player, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_CLIENT);
}

OMX_ERRORTYPE SVXPlayerDestroy(SVXPlayerData_t* player) {
  if (player == nullptr) return OMX_ErrorBadParameter;
  if (player->fStopReason == SVX_PLAYER_STOP_REQ_DESTROY) return OMX_ErrorNone;
  OMX_OSAL_EventReset(player->task.fExitEvent);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXPlayerDestroy() send SVX_PLAYER_INTERNAL_MSG_DESTROY \r\n");
  Post(player, SVX_PLAYER_INTERNAL_MSG_DESTROY);
  EndTaskAndFree(player, "SVXPlayerDestroy()");
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXPlayerDestroy() send SVX_PLAYER_MSG_DESTROY\r\n");
  SVXPlayerNotify(player, SVX_PLAYER_MSG_DESTROY, 0, 0);
  OMX_OSAL_Free(player);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPlayerSetRegion(SVXPlayerData_t* player, const SVXPlayerRegion* region) {
  if (player == nullptr || region == nullptr) return OMX_ErrorBadParameter;
  SVXPlayerRegion* copy = static_cast<SVXPlayerRegion*>(OMX_OSAL_Malloc(sizeof(SVXPlayerRegion)));
  if (copy != nullptr) *copy = *region;
  return PostOwned(player, SVX_PLAYER_INTERNAL_MSG_SET_REGION, copy);
}

OMX_U8 SVXPlayerGetState(const SVXPlayerData_t* player) { return player->fState; }
OMX_U8 SVXPlayerGetCurRequest(const SVXPlayerData_t* player) { return player->fReqType; }
OMX_U32 SVXPlayerGetElapseTime(const SVXPlayerData_t* player) { return player->fCurElapseTime; }
OMX_U8 SVXPlayerGetStopReason(const SVXPlayerData_t* player) { return player->fStopReason; }

OMX_ERRORTYPE SVXPlayerBrowse(SVXPlayerData_t* player, const char* path) {
  if (player == nullptr || path == nullptr) return OMX_ErrorBadParameter;
  SVXPlayerStartRecord* rec =
      static_cast<SVXPlayerStartRecord*>(OMX_OSAL_Malloc(sizeof(SVXPlayerStartRecord)));
  if (rec == nullptr) return OMX_ErrorInsufficientResources;
  rec->fPath = SVXPlayerStrDup(path);
  if (rec->fPath == nullptr) {
    OMX_OSAL_Free(rec);
    return OMX_ErrorInsufficientResources;
  }
  OMX_ERRORTYPE err = Post(player, SVX_PLAYER_INTERNAL_MSG_BROWSE, 0, 0, rec);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Free(rec->fPath);
    OMX_OSAL_Free(rec);
  }
  return err;
}

OMX_ERRORTYPE SVXPlayerNoDisplay(SVXPlayerData_t* player) {
  return Post(player, SVX_PLAYER_INTERNAL_MSG_NO_DISPLAY);
}
OMX_ERRORTYPE SVXPlayerPause(SVXPlayerData_t* player) {
  return Post(player, SVX_PLAYER_INTERNAL_MSG_PAUSE);
}
OMX_ERRORTYPE SVXPlayerResume(SVXPlayerData_t* player) {
  return Post(player, SVX_PLAYER_INTERNAL_MSG_RESUME);
}
OMX_ERRORTYPE SVXPlayerSeek(SVXPlayerData_t* player, OMX_U32 timeMs) {
  return Post(player, SVX_PLAYER_INTERNAL_MSG_SEEK, timeMs);
}

OMX_ERRORTYPE SVXPlayerFastforward(SVXPlayerData_t*) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXPlayerFastforward() not implemented\r\n");
  return OMX_ErrorNotImplemented;
}
OMX_ERRORTYPE SVXPlayerRewind(SVXPlayerData_t*) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXPlayerRewind() not implemented\r\n");
  return OMX_ErrorNotImplemented;
}

OMX_ERRORTYPE SVXPlayerSetVol(SVXPlayerData_t* player, OMX_U16 channel, OMX_U16 volume) {
  if (player == nullptr) return OMX_ErrorBadParameter;
  if (player->fStopReason == SVX_PLAYER_STOP_REQ_ERROR) return OMX_ErrorIncorrectStateOperation;
  SVXPlayerVolumeRecord* rec =
      static_cast<SVXPlayerVolumeRecord*>(OMX_OSAL_Malloc(sizeof(SVXPlayerVolumeRecord)));
  if (rec != nullptr) *rec = {channel, volume};
  return PostOwned(player, SVX_PLAYER_INTERNAL_MSG_SET_VOL, rec);
}

OMX_ERRORTYPE SVXPlayerEnableEqualizer(SVXPlayerData_t* player) {
  return Post(player, SVX_PLAYER_INTERNAL_MSG_ENABLE_EQU);
}
OMX_ERRORTYPE SVXPlayerDisableEqualizer(SVXPlayerData_t* player) {
  return Post(player, SVX_PLAYER_INTERNAL_MSG_DISABLE_EQU);
}
OMX_ERRORTYPE SVXPlayerSetEqualizer(SVXPlayerData_t* player, const char* levels) {
  if (player == nullptr || levels == nullptr) return OMX_ErrorBadParameter;
  return PostOwned(player, SVX_PLAYER_INTERNAL_MSG_SET_EQU, SVXPlayerStrDup(levels));
}

OMX_ERRORTYPE SVXPlayerSetLastPlaybackBuffer(SVXPlayerData_t* player, OMX_U8* buffer,
                                             OMX_U32 size) {
  if (player == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXPlayerSetLastPlaybackBuffer() invalid parameter!\r\n");
    return OMX_ErrorBadParameter;
  }
  SVXPlayerLastPlaybackRecord* rec = static_cast<SVXPlayerLastPlaybackRecord*>(
      OMX_OSAL_Malloc(sizeof(SVXPlayerLastPlaybackRecord)));
  if (rec != nullptr) *rec = {buffer, size};
  return PostOwned(player, SVX_PLAYER_INTERNAL_MSG_SET_LAST_PLAYBACK, rec);
}

OMX_ERRORTYPE SVXPlayerSetScreenManagerInfo(SVXPlayerData_t* player, void* callback) {
  if (player == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXPlayerSetScreenManagerInfo() invalid parameter!\r\n");
    return OMX_ErrorBadParameter;
  }
  SVXPlayerScreenManagerRecord* rec = static_cast<SVXPlayerScreenManagerRecord*>(
      OMX_OSAL_Malloc(sizeof(SVXPlayerScreenManagerRecord)));
  if (rec != nullptr) rec->fCallback = callback;
  return PostOwned(player, SVX_PLAYER_INTERNAL_MSG_SET_SCREEN_MANAGER, rec);
}

OMX_ERRORTYPE SVXPlayerSuspend(SVXPlayerData_t* player, SVXPlayerSuspendRecord** record) {
  if (player == nullptr || record == nullptr) return OMX_ErrorBadParameter;
  SVXPlayerSuspendRecord* rec =
      static_cast<SVXPlayerSuspendRecord*>(OMX_OSAL_Malloc(sizeof(SVXPlayerSuspendRecord)));
  if (rec == nullptr) return OMX_ErrorInsufficientResources;
  rec->start = player->start;
  rec->start.fPath = SVXPlayerStrDup(player->start.fPath);
  rec->start.fStartTime = player->fCurElapseTime;
  rec->fState = player->fState;
  player->fCallback = nullptr;  // nothing more is reported
  OMX_OSAL_EventReset(player->task.fExitEvent);
  // Without a graph being taken down, the clean-up ends the task at once;
  // a player without a graph (INIT) has nothing to stop either.
  if (player->fState == SVX_PLAYER_STOPPING || player->fState == SVX_PLAYER_INIT ||
      (player->fState == SVX_PLAYER_LOADED && player->fStartKind == SVX_PLAYER_START_NONE)) {
    Post(player, SVX_PLAYER_INTERNAL_MSG_CLEANUP);
  } else {
    Post(player, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_DESTROY);
  }
  EndTaskAndFree(player, "SVXPlayerSuspend()");
  OMX_OSAL_Free(player);
  *record = rec;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPlayerRestore(SVXPlayerData_t* player, SVXPlayerSuspendRecord* record) {
  if (player == nullptr || record == nullptr) return OMX_ErrorBadParameter;
  player->fCurElapseTime = record->start.fStartTime;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "\r\nSVXPlayerRestore(),passed in fStartTime=%d, loopcount=%d\r\n",
                 record->start.fStartTime, record->start.loopcount);
  return Post(player, SVX_PLAYER_INTERNAL_MSG_RESTORE, 0, 0, record);
}
