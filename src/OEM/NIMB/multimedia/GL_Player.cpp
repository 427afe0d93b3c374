// The GL player layer (GL_Player.h): the playback configuration, handles,
// open, start with the file checks, engine routing, pause, resume, stop,
// seeks, suspend and restore, close, the path switch, the file queries, the
// requests posted to "HMEDIA" with their response slots, and PCM
// extraction.
//
// Relies on the media API for playing, the media framework's OS layer, the
// audio manager's tasks and the sound-effect hooks.
#include "GL_Player.h"

#include <cstdio>
#include <cstring>

#include "GL_R2VS.h"
#include "OMX_OSAL.h"
#include "OemAvHooks.h"
#include "chipkit/ChipKit.h"
#include "haud_msg.h"
#include "haud_soundeffect.h"

// Runs one playback at a time over the media API: the configuration calls fill PlayConfig, an open
// creates the player and its two events, a start checks the file and hands it over, and pause and
// stop block until those events are set. Callbacks enter through PlayMPCallback, which notes the
// elapsed time, passes messages to the engine callback and ends in Play_UpdateStatus, where the
// events are set and the client is told. The player-number calls either post a request to "HMEDIA"
// and mark a slot in v_GL_ModeStatus, or act at once on a stored handle. This state is shared
// without locks, and a start needs an earlier open.
PLAY_CONFIG_TYPE PlayConfig;
PAUSE_FILE_ENV PauseFileEnv;
// Names the opened player, and is 0 when there is none: the starts refuse to run on 0, and
// Play_Close accepts only this value.
uint32_t playvll_handle = 0;
// Names the current playback. It is 0 after a stop or close and PLAY_REJECTED_HANDLE after a
// refused file, and HandleIsCurrent turns both away, so an old handle cannot control a later
// playback.
uint32_t internal_handle = 0;
// Advances with each assigned playback handle and outlives a close, so that a reopened player
// gives out different handles.
uint32_t hander_playerIndex = 0;
MP_CBMSG_t v_GL_Status = MP_CBMSG_TOTAL;
// In milliseconds: set to the start time by Play_Start, moved by the update messages, and the base
// from which fast forward, rewind and suspend work.
uint32_t currentPlayElapsedTime = 0;
uint32_t totalDuration = 0;
// Claims the single media-API player: 0 free, 1 taken by GL_MediaPlayer_Create, 2 taken by a PCM
// extraction. The tests look only for a value other than 0, so either owner keeps the other out.
uint8_t bIsCreatedNotDestructed = 0;
uint32_t OEM_handle = 0;
uint32_t gl_internal_handle[AV_PLAYER_MAX];
uint32_t gl_vll_handle[AV_PLAYER_MAX];
GL_PLAY_MSG_t GL_Play_Msg;
// One slot per request kind: the request writes 1, GL_MediaPlayer_SetResponse overwrites it with
// the answer, and GL_MediaPlayer_GetResponse polls it.
uint32_t v_GL_ModeStatus[6];
// The name given to the latest start or restore. Play_Suspend saves it, and Play_Close uses it to
// find the cached properties to drop.
char InuseFileName[300];

namespace {

constexpr UINT32 GL_CODE = MID_AVMEDIA;

playClientCallback fpClientCallback = nullptr;
// Set only while Play_Stop is waiting for its acknowledgement; a stop message that arrives while
// it is 0 is recorded as the status but not passed to the client.
uint8_t stopCalled = 0;
// Set when the last-frame sizes have been stored, so that the stop message hands the frame to its
// callback once.
uint8_t lastFrameInfoRxed = 0;
uint32_t seek_elapsed = 0;
// Play_Stop sleeps on this event and Play_Pause on the next one. They exist from a successful
// Play_Open until Play_Close, and Play_UpdateStatus tests for null before setting them.
OMX_HANDLETYPE hMPStopDone = nullptr;
OMX_HANDLETYPE hMPPauseDone = nullptr;
// Latency stamps of the trace lines (media-framework clock, ms).
uint32_t pauseStartTime, stopStartTime, stopEndTime, closeStartTime, closeEndTime;

// A non-null block address alone selects buffer mode; it switches the property lookup as well as
// the start call.
bool IsBufferMode() { return PlayConfig.pBuf != nullptr; }

void EngineCallback(MP_CBMSG_t msg, uintptr_t p1, uintptr_t p2) {
  if (PlayConfig.enginecallback != nullptr)
    PlayConfig.enginecallback(PlayConfig.CurrentOemhPlayer, msg, p1, p2);
}

void ClientCallback(MP_CBMSG_t msg) {
  if (fpClientCallback != nullptr) fpClientCallback(internal_handle, msg);
}

// The media API's cached properties of a file (buffer mode: of the block).
bool Probe(const char* name, OMX_FILE_PROPERTYTYPE** props) {
  *props = nullptr;
  // The out pointer is cleared before the lookup and tested after it, so success needs both the OK
  // result and a record. The record belongs to the media API's cache, and callers read it in
  // place.
  const uint8_t r = IsBufferMode() ? SVX_FM_GetFileProps_BufferMode(
                                         name, reinterpret_cast<uint8_t*>(PlayConfig.pBuf),
                                         PlayConfig.bufSize, props)
                                   : SVX_FM_GetFileProps(name, props);
  return r == SVX_FM_OK && *props != nullptr;
}

// A video profile the players do not play; the H.263 check is made in file
// mode only.
bool RefusedProfile(const OMX_FILE_PROPERTYTYPE* props, bool checkH263) {
  if (props->propertyIndex == OMX_MP4_FILE) {
    const OMX_FM_MP4_PROPS& mp4 = props->props.mp4Props;
    const uint8_t profile = mp4.fmprops_ext.profile;
    if (mp4.video_type == H264 && profile == 77) {
      SysDebugPrintf(GL_CODE, "\r\n Unsupported H264 profile = %d", profile);
      return true;
    }
    if (checkH263 && mp4.video_type == H263 && profile == 3) {
      SysDebugPrintf(GL_CODE, "\r\n Unsupported H263 profile = %d", profile);
      return true;
    }
    if (mp4.video_type == MPEG4 && profile == 34) {
      SysDebugPrintf(GL_CODE, "\r\n Unsupported Mpeg4 profile = %d", profile);
      return true;
    }
  } else if (props->propertyIndex == OMX_ASF_FILE) {
    SysDebugPrintf(GL_CODE, "\r\n ASF supported = %d", props->is_supported_format);
    if (props->is_supported_format == 0) {
      SysDebugPrintf(GL_CODE, "\r\n Unsupported ASF format");
      return true;
    }
  }
  return false;
}

// Gives the playback its handle and advances the counter.
void AssignPlaybackHandle(uint32_t* handle) {
  // The sum differs from one start to the next while the player stays open: opened with the
  // counter at 0, the player is 6400 and its playbacks are 6400, 6401 and so on. Reopened with the
  // counter at 2, the player is 6402 and the first playback 6404.
  internal_handle = playvll_handle + hander_playerIndex;
  if (handle != nullptr) *handle = internal_handle;
  // The counter returns to 0 once a handle reaches 0xFFFF, which keeps handles within 16 bits.
  hander_playerIndex = internal_handle == 0xFFFF ? 0 : hander_playerIndex + 1;
}

// A null name leaves the buffer empty, which Play_Close reads as nothing to clean up. Names longer
// than 299 characters are cut to keep the terminator.
void RememberFile(const char* name) {
  std::memset(InuseFileName, 0, sizeof InuseFileName);
  if (name != nullptr) std::snprintf(InuseFileName, sizeof InuseFileName, "%s", name);
}

// The region, the last-frame buffer and the screen manager of a start.
PLAY_RCODE_t PrepareDisplay() {
  // The result of the region call is not looked at; only the two optional steps below can make the
  // preparation fail.
  SVX_MP_SetRegion(0, 0, 0, 0, 0, 0, 64, 240, 196, 0, 0, 1, 0, 10);
  const LastPlaybackParams_t& last = PlayConfig.last;
  // The buffer is registered only when the callback, address and size are all present, since the
  // frame is of use only if someone takes it when the playback stops.
  if (last.callback != nullptr && last.bufPtr != nullptr && last.size != 0) {
    const VC_ERR_T e = SVX_MR_SetLastPlaybackBuffer(last.bufPtr, last.size);
    if (e != VC_ERR_NONE) return ConvertReturnCode(e);
  }
  if (PlayConfig.screenMgrcallback != nullptr) {
    const VC_ERR_T e =
        SVX_MR_SetScreenManagerInfo(reinterpret_cast<void*>(PlayConfig.screenMgrcallback));
    if (e != VC_ERR_NONE) return ConvertReturnCode(e);
  }
  return PLAY_RC_SUCCESS;
}

// Gate for the calls that act on a running playback. The first two tests matter when the caller
// itself passes 0 or PLAY_REJECTED_HANDLE: equality alone would accept those after a stop or a
// refusal.
bool HandleIsCurrent(uint32_t handle) {
  return internal_handle != 0 && internal_handle != PLAY_REJECTED_HANDLE &&
         handle == internal_handle;
}

// Copies the parts of a configuration both Play_Init and Play_Configuration
// take (the file name is copied by the callers).
void CopyCommon(const PLAY_CONFIG_TYPE* c) {
  PlayConfig.start_x = c->start_x;
  PlayConfig.start_y = c->start_y;
  PlayConfig.width = c->width;
  PlayConfig.height = c->height;
  PlayConfig.loopNum = c->loopNum;
  PlayConfig.CurrentOemhPlayer = c->CurrentOemhPlayer;
  PlayConfig.last.size = c->last.size;
  PlayConfig.last.bufPtr = c->last.bufPtr;
  PlayConfig.last.callback = c->last.callback;
  PlayConfig.screenMgrcallback = c->screenMgrcallback;
  PlayConfig.enginecallback = c->enginecallback;
  PlayConfig.pBuf = c->pBuf;
  PlayConfig.bufSize = c->bufSize;
}

void CopyName(const char* name) {
  std::memset(PlayConfig.playFileName, 0, sizeof PlayConfig.playFileName);
  // The length is capped one short of the array, and the clearing before it supplies the
  // terminator.
  std::memcpy(PlayConfig.playFileName, name, strnlen(name, PLAY_FILENAME_MAX - 1));
}

// Builds a message whose payload is the given 32-bit words in order, so four words make 16 bytes,
// and posts it to the media handler. With no message from the heap it posts nothing.
InterTaskMsg_t* Notice(UInt16 id, std::initializer_list<uint32_t> words) {
  InterTaskMsg_t* m =
      MsgFromHeap(HaudMsg(id), UInt16(words.size() == 0 ? 0 : words.size() * sizeof(uint32_t)));
  if (m == nullptr) return nullptr;
  uint32_t* p = static_cast<uint32_t*>(m->dataBuf);
  for (uint32_t w : words) *p++ = w;
  MediaHandler_PostMsg(m);
  return m;
}

// A request of one payload word or pointer to "HMEDIA".
void PostRequest(MsgType_t id, const void* value, size_t size) {
  InterTaskMsg_t* m = MsgFromHeap(id, UInt16(size));
  if (m == nullptr) return;
  // Copies the bytes at value, so a caller that wants to send a pointer passes the address of its
  // pointer variable.
  std::memcpy(m->dataBuf, value, size);
  MediaHandler_PostMsg(m);
}

// The extraction's counterpart of PlayMPCallback: it forwards four messages to the client with the
// media API's own handle and leaves the playback status, times and events untouched.
void PCMExtractCallback(MPHANDLE handle, MP_CBMSG_t msg, uint32_t, uint32_t) {
  if ((msg == MP_CBMSG_START || msg == MP_CBMSG_STOP || msg == MP_CBMSG_FINISH ||
       msg == MP_CBMSG_ERROR) &&
      fpClientCallback != nullptr)
    fpClientCallback(handle, msg);
}

// Last step of the callback chain. The status is stored for any message, including those the
// switch ignores, so Play_GetStatus reports the latest message rather than a settled state.
void Play_UpdateStatus(MP_CBMSG_t msg) {
  v_GL_Status = msg;
  switch (msg) {
    case MP_CBMSG_PAUSE:
      if (hMPPauseDone != nullptr) OMX_OSAL_EventSet(hMPPauseDone);
      return;
    case MP_CBMSG_STOP: {
      if (!stopCalled) return;
      // The waiter is released first, so Play_Stop can return before the last-frame and client
      // callbacks below have run.
      if (hMPStopDone != nullptr) OMX_OSAL_EventSet(hMPStopDone);
      LastPlaybackParams_t& last = PlayConfig.last;
      if (lastFrameInfoRxed && last.bufPtr != nullptr && last.callback != nullptr) {
        // The sizes were stored when the last-frame message came, so that message has to precede
        // the stop for the frame to be delivered.
        last.callback(last.bufPtr, PP_YUV420_SEMIPLANAR, last.width, last.height, last.SrcRectWidth,
                      last.SrcRectHeight);
        lastFrameInfoRxed = 0;
      }
      stopCalled = 0;
      // Play_Stop has already zeroed internal_handle, so after a stop the client callback receives
      // handle 0 unless a new start has assigned another.
      ClientCallback(msg);
      return;
    }
    case MP_CBMSG_ERROR:
      SysDebugPrintf(GL_CODE, "Invalid file");
      ClientCallback(msg);
      return;
    case MP_CBMSG_FINISH:
    case MP_CBMSG_FIRST_VIDEOFRAME:
    case MP_CBMSG_DESTROY:
      ClientCallback(msg);
      return;
    default:
      return;
  }
}

}  // namespace

// Folds the media API's errors into the player's smaller set; several causes share one result and
// anything not listed becomes PLAY_RC_FAIL, so log the original value before converting if it
// matters.
PLAY_RCODE_t ConvertReturnCode(VC_ERR_T error) {
  switch (error) {
    case VC_ERR_NONE:
      return PLAY_RC_SUCCESS;
    case VC_ERR_NO_CMD:
    case VC_ERR_BAD_CMD:
    case VC_ERR_NO_VLL:
    case VC_ERR_BAD_VLL:
      return PLAY_RC_UNKNOWN_COMMAND;
    case VC_ERR_BAD_PARAMS:
    case VC_ERR_NO_SOURCE:
    case VC_ERR_BAD_SOURCE:
      return PLAY_RC_INVALID_PARAMETER;
    case VC_ERR_NO_MEMORY:
    case VC_ERR_NO_SPACE:
      return PLAY_RC_MEMORY_OVERFLOW;
    case VC_ERR_UNIMPL_SOURCE:
      return PLAY_RC_NOT_SUPPORTED;
    default:
      return PLAY_RC_FAIL;
  }
}

// ---- Configuration ------------------------------------------------------------------------------

PLAY_RCODE_t Play_Init(PLAY_CONFIG_TYPE* config) {
  OemAvInstallHooks();
  CopyCommon(config);
  CopyName(config->playFileName);
  config->audioEnable = PlayConfig.audioEnable = 1;
  config->volumn = PlayConfig.volumn = 30;
  std::memset(&PauseFileEnv, 0, sizeof PauseFileEnv);
  return PLAY_RC_SUCCESS;
}

PLAY_RCODE_t Play_Configuration(const PLAY_CONFIG_TYPE* config) {
  CopyCommon(config);
  // The whole name: a name cut short would name another file.
  CopyName(config->playFileName);
  PlayConfig.audioEnable = config->audioEnable;
  PlayConfig.volumn = config->volumn;
  return PLAY_RC_SUCCESS;
}

// Returns part of the configuration: the file name, the block, the engine callback and the player
// number are not written and keep what the caller's record held.
PLAY_RCODE_t Play_GetConfiguration(PLAY_CONFIG_TYPE* config) {
  config->start_x = PlayConfig.start_x;
  config->start_y = PlayConfig.start_y;
  config->width = PlayConfig.width;
  config->height = PlayConfig.height;
  config->loopNum = PlayConfig.loopNum;
  config->audioEnable = PlayConfig.audioEnable;
  config->volumn = PlayConfig.volumn;
  config->last.size = PlayConfig.last.size;
  config->last.bufPtr = PlayConfig.last.bufPtr;
  config->last.callback = PlayConfig.last.callback;
  config->screenMgrcallback = PlayConfig.screenMgrcallback;
  return PLAY_RC_SUCCESS;
}

// ---- Open, start, routing -----------------------------------------------------------------------

PLAY_RCODE_t Play_Open(uint32_t* handle) {
  // The events are made before the player so that they are in place when its first callback comes.
  if (OMX_OSAL_EventCreate(&hMPStopDone) != OMX_ErrorNone ||
      OMX_OSAL_EventCreate(&hMPPauseDone) != OMX_ErrorNone) {
    SysDebugPrintf(GL_CODE, "!Error,EventCreate:OMX_ErrorInsufficientResources");
    if (hMPStopDone != nullptr) OMX_OSAL_EventDestroy(hMPStopDone);
    hMPStopDone = nullptr;
    return PLAY_RC_FAIL;
  }
  // The player is created under the counter plus 85, for example 85 on the first open. This number
  // is temporary: the next start replaces it with a real playback handle.
  internal_handle = hander_playerIndex + 85;
  const VC_ERR_T e = SVX_MP_Create(internal_handle);
  if (e == VC_ERR_NONE) {
    GL_R2VS_Init();
    // The mask limits the player handle to 6400 to 6527: a counter of 130 gives 6402.
    playvll_handle = 6400 + (hander_playerIndex & 0x7F);
    if (handle != nullptr) *handle = playvll_handle;
  } else {
    // No player: the events made for it go too.
    OMX_OSAL_EventDestroy(hMPStopDone);
    OMX_OSAL_EventDestroy(hMPPauseDone);
    hMPStopDone = hMPPauseDone = nullptr;
    if (handle != nullptr) *handle = 0;
    SysDebugPrintf(GL_CODE, "Play_Open: status = %d", e);
    // A failed create is reported twice, through the engine callback with the media API's own
    // error and through the converted return value.
    EngineCallback(MP_CBMSG_ERROR, e, 0);
  }
  return ConvertReturnCode(e);
}

PLAY_RCODE_t Play_Start(const char* fileName, playClientCallback callback, uint32_t* handle,
                        uint32_t startTime) {
  CalledPlayAPI = 1;
  // Clears what an earlier playback may have left, so its last frame or stop is not taken for this
  // one's.
  lastFrameInfoRxed = 0;
  stopCalled = 0;
  // Until the first update message arrives, queries and relative seeks then work from the start
  // point, not from the previous file's position.
  currentPlayElapsedTime = startTime;
  if (playvll_handle == 0) {
    SysDebugPrintf(GL_CODE, "PLAYER did not load! Call Play_Open first");
    return PLAY_RC_INVALID_HANDLE;
  }
  if (!IsBufferMode()) {
    OMX_FILE_PROPERTYTYPE* props = nullptr;
    // Unreadable properties do not stop the start: the media API gets to decide. Only a profile
    // that was read and refused ends it here, before a handle is given out.
    if (!Probe(fileName, &props)) {
      SysDebugPrintf(GL_CODE, "Error!SVX_FM_GetFileProps; ignore!");
    } else if (RefusedProfile(props, true)) {
      EngineCallback(MP_CBMSG_ERROR, VC_ERR_NOT_SUPPORTED, 0);
      // Marks the playback as refused so that later calls with a handle fail in HandleIsCurrent;
      // the caller's handle variable is not written.
      internal_handle = PLAY_REJECTED_HANDLE;
      return PLAY_RC_UNKNOWN_COMMAND;
    }
    Play_GetTotalPlayTime(fileName, &totalDuration);
  }
  // The handle and the client callback are set before the media API starts, because callbacks may
  // arrive before the start call returns.
  AssignPlaybackHandle(handle);
  fpClientCallback = callback;
  RememberFile(fileName);
  const PLAY_RCODE_t prepared = PrepareDisplay();
  if (prepared != PLAY_RC_SUCCESS) return prepared;
  OSTASK_Sleep(1);
  seek_elapsed = 0;
  const VC_ERR_T e =
      IsBufferMode() ? SVX_MP_StartBufferModePlayback(
                           fileName, reinterpret_cast<uint8_t*>(PlayConfig.pBuf),
                           PlayConfig.bufSize, startTime, PlayConfig.loopNum, 0, PlayMPCallback)
                     : SVX_MP_StartEx(fileName, startTime, PlayConfig.loopNum, 0, PlayMPCallback);
  if (e != VC_ERR_NONE) {
    SysDebugPrintf(GL_CODE, "\rPlay_Start: status = %d", e);
    // The engine learns of a failed start here as well as the caller; Play_BufferStart reports it
    // by its return value only.
    EngineCallback(MP_CBMSG_ERROR, e, 0);
  }
  return ConvertReturnCode(e);
}

PLAY_RCODE_t Play_BufferStart(const char* fileTypeName, playClientCallback callback,
                              uint32_t* handle, uint32_t startTime) {
  CalledPlayAPI = 1;
  // Checks the block as well as the player, since this call works in buffer mode only; both
  // failures return the invalid-handle result.
  if (playvll_handle == 0 || PlayConfig.pBuf == nullptr || PlayConfig.bufSize == 0) {
    SysDebugPrintf(GL_CODE, "\r\n Play_BufferStart: Invalid arguments \r\n");
    return PLAY_RC_INVALID_HANDLE;
  }
  OMX_FILE_PROPERTYTYPE* props = nullptr;
  // As in Play_Start, missing properties let the start go on. The name is used with the block to
  // look them up, and the H.263 check is off.
  if (Probe(fileTypeName, &props) && RefusedProfile(props, false)) {
    internal_handle = PLAY_REJECTED_HANDLE;
    return PLAY_RC_UNKNOWN_COMMAND;
  }
  AssignPlaybackHandle(handle);
  fpClientCallback = callback;
  Play_GetTotalPlayTime(fileTypeName, &totalDuration);
  RememberFile(fileTypeName);
  const PLAY_RCODE_t prepared = PrepareDisplay();
  if (prepared != PLAY_RC_SUCCESS) return prepared;
  seek_elapsed = 0;
  const VC_ERR_T e = SVX_MP_StartBufferModePlayback(
      fileTypeName, reinterpret_cast<uint8_t*>(PlayConfig.pBuf), PlayConfig.bufSize, startTime,
      PlayConfig.loopNum, 0, PlayMPCallback);
  if (e != VC_ERR_NONE) SysDebugPrintf(GL_CODE, "\rPlay_BufferStart: status = %d", e);
  return ConvertReturnCode(e);
}

void PlayMPCallback(MPHANDLE handle, MP_CBMSG_t msg, uint32_t param1, uint32_t param2) {
  // For this message the parameters stand for record addresses, which do not fit in 32 bits on a
  // 64-bit build. Zeroing them makes the wide callback skip the records instead of following a cut
  // address.
  if (msg == MP_CBMSG_LASTFRAME) param1 = param2 = 0;  // no records through 32-bit values
  PlayMPCallbackWide(handle, msg, param1, param2);
}

// Takes pointer-sized parameters, so the last-frame records can be passed whole. The handle is
// ignored because only one playback exists.
void PlayMPCallbackWide(MPHANDLE, MP_CBMSG_t msg, uintptr_t param1, uintptr_t param2) {
  if (msg == MP_CBMSG_UPDATE) currentPlayElapsedTime = uint32_t(param2);
  if (PlayConfig.enginecallback != nullptr) {
    // Time updates are stored in PlayConfig.CurrentTime for the engine to read and are not sent
    // through its callback; the other messages are.
    if (msg == MP_CBMSG_UPDATE)
      PlayConfig.CurrentTime = uint32_t(param2);
    else
      EngineCallback(msg, param1, param2);
  }
  if (msg == MP_CBMSG_LASTFRAME) {
    LastPlaybackParams_t& last = PlayConfig.last;
    const auto* frame = reinterpret_cast<const OMX_PARAM_PORTDEFINITIONTYPE*>(param2);
    const auto* source = reinterpret_cast<const OMX_PARAM_PORTDEFINITIONTYPE*>(param1);
    // The frame's sizes are kept only if someone will take the frame, and they are stored before
    // the flag that announces them.
    if (frame != nullptr && last.bufPtr != nullptr && last.callback != nullptr) {
      last.width = frame->format.video.nFrameWidth;
      last.height = frame->format.video.nFrameHeight;
      lastFrameInfoRxed = 1;
    }
    if (source != nullptr) {
      last.SrcRectWidth = source->format.video.nFrameWidth;
      last.SrcRectHeight = source->format.video.nFrameHeight;
    }
  }
  // Runs last, so the engine has seen the message and the sizes are stored before a waiting task
  // or the client is told.
  Play_UpdateStatus(msg);
}

// Elapsed time and duration come from the values kept here, the rest from the media API. A stale
// handle yields PLAY_RC_INVALID_HANDLE in the same return value that otherwise carries the figure.
uint32_t Play_Status(uint32_t handle, MP_STATUS_ID id) {
  if (!HandleIsCurrent(handle)) return PLAY_RC_INVALID_HANDLE;
  if (id == MP_STATUS_ELAPSED) return currentPlayElapsedTime;
  if (id == MP_STATUS_DURATION) return totalDuration;
  return SVX_MP_GetStatus(id);
}

// ---- Pause, resume, stop, seeks -----------------------------------------------------------------

PLAY_RCODE_t Play_Pause(uint32_t handle) {
  if (!HandleIsCurrent(handle)) {
    SysDebugPrintf(GL_CODE, "Play_Pause : BAD PARAMS : handle(%u) , internal_handle(%u)\r\n",
                   handle, internal_handle);
    return PLAY_RC_INVALID_HANDLE;
  }
  pauseStartTime = OMX_OSAL_GetTime();
  seek_elapsed = currentPlayElapsedTime;
  // Reset before the request: a signal left from an earlier pause would end the wait at once, and
  // a reset after it could wipe out the new one.
  OMX_OSAL_EventReset(hMPPauseDone);
  const VC_ERR_T e = SVX_MP_Pause();
  if (e == VC_ERR_NONE) {
    OMX_BOOL timedOut = OMX_FALSE;
    // There is no time limit, so the caller stays blocked until the pause message reaches
    // Play_UpdateStatus. Do not call this from the task that has to deliver that message.
    OMX_OSAL_EventWait(hMPPauseDone, OMX_OSAL_WAIT_FOREVER, &timedOut);
    SysDebugPrintf(GL_CODE, "Play_Pause: paused after %u ms\r\n",
                   OMX_OSAL_GetTime() - pauseStartTime);
  }
  return ConvertReturnCode(e);
}

PLAY_RCODE_t Play_Resume(uint32_t handle) {
  if (!HandleIsCurrent(handle)) return PLAY_RC_INVALID_HANDLE;
  return ConvertReturnCode(SVX_MP_Resume());
}

PLAY_RCODE_t Play_Stop(uint32_t handle) {
  if (!HandleIsCurrent(handle)) {
    SysDebugPrintf(GL_CODE,
                   "Play_Stop : BAD PARAMS : handle(%u) , internal_handle(%u)  !!! Error !!\r\n",
                   handle, internal_handle);
    return PLAY_RC_INVALID_HANDLE;
  }
  // Cleared before the media API is asked, so from here other calls with this handle are refused.
  internal_handle = 0;
  check_r2vs_status = 0;
  // Must be set before the request, because Play_UpdateStatus drops a stop message that finds it
  // 0, and the wait below would then not end.
  stopCalled = 1;
  OMX_OSAL_EventReset(hMPStopDone);
  stopStartTime = OMX_OSAL_GetTime();
  const VC_ERR_T e = SVX_MP_Stop();
  if (e == VC_ERR_NONE) {
    OMX_BOOL timedOut = OMX_FALSE;
    OMX_OSAL_EventWait(hMPStopDone, OMX_OSAL_WAIT_FOREVER, &timedOut);
    stopEndTime = OMX_OSAL_GetTime();
    SysDebugPrintf(GL_CODE, "Play_Stop: stopped after %u ms\r\n", stopEndTime - stopStartTime);
  } else {
    // No acknowledgement is expected after a failed request, so the flag is taken back.
    stopCalled = 0;
  }
  return ConvertReturnCode(e);
}

// Takes an absolute position and records it at once, so queries show it before the next update
// message; the relative seeks below leave the recorded time to the updates.
PLAY_RCODE_t Play_Seek(uint32_t handle, uint32_t timeMs) {
  if (!HandleIsCurrent(handle)) return PLAY_RC_INVALID_HANDLE;
  const VC_ERR_T e = SVX_MP_Seek(timeMs);
  currentPlayElapsedTime = timeMs;
  return ConvertReturnCode(e);
}

PLAY_RCODE_t Play_FastForward(uint32_t handle, uint32_t stepMs) {
  if (!HandleIsCurrent(handle)) return PLAY_RC_INVALID_HANDLE;
  // Added in 64 bits so a large step cannot wrap round to a small target. At 58000 ms of a 60000
  // ms file, a step of 5000 gives 63000 and is held to 60000.
  uint64_t target = uint64_t(currentPlayElapsedTime) + stepMs;
  if (target > totalDuration) target = totalDuration;
  return ConvertReturnCode(SVX_MP_Seek(uint32_t(target)));
}

PLAY_RCODE_t Play_Rewind(uint32_t handle, uint32_t stepMs) {
  if (!HandleIsCurrent(handle)) return PLAY_RC_INVALID_HANDLE;
  // Compares before subtracting, as the times are unsigned: 3000 ms with a step of 5000 goes to 0
  // rather than to a huge value.
  const uint32_t target = stepMs >= currentPlayElapsedTime ? 0 : currentPlayElapsedTime - stepMs;
  return ConvertReturnCode(SVX_MP_Seek(target));
}

// ---- Suspend and restore ------------------------------------------------------------------------

PLAY_RCODE_t Play_Suspend(uint32_t handle) {
  if (!HandleIsCurrent(handle)) return PLAY_RC_INVALID_HANDLE;
  if (PauseFileEnv.in_use) {
    SysDebugPrintf(GL_CODE, "Only one file can be paused. file:%s\n\r",
                   reinterpret_cast<const char*>(PauseFileEnv.FileName));
    return PLAY_RC_INVALID_HANDLE;
  }
  PauseFileEnv.in_use = 1;
  PauseFileEnv.Position = currentPlayElapsedTime;
  // The length is the destination's size, so that field must not grow beyond the 300 bytes of
  // InuseFileName.
  std::memcpy(PauseFileEnv.FileName, InuseFileName, sizeof PauseFileEnv.FileName);
  PauseFileEnv.FileHandle = handle;
  PauseFileEnv.LoopNumber = PlayConfig.loopNum;
  PauseFileEnv.Volumn = PlayConfig.volumn;
  PauseFileEnv.AudioEnable = PlayConfig.audioEnable;
  // Comes after the saving, and the caller keeps its handle: Play_Stop zeroes internal_handle, but
  // the copy in the record lets Play_Restore recognise the owner.
  return Play_Stop(handle);
}

// Starts the saved file again at the saved position under the old handle. HandleIsCurrent cannot
// be used here, since the suspend cleared internal_handle, so the saved handle is compared
// instead.
PLAY_RCODE_t Play_Restore(uint32_t handle) {
  if (!PauseFileEnv.in_use || PauseFileEnv.FileHandle != handle) return PLAY_RC_INVALID_HANDLE;
  currentPlayElapsedTime = 0;
  const char* name = reinterpret_cast<const char*>(PauseFileEnv.FileName);
  OMX_FILE_PROPERTYTYPE* props = nullptr;
  if (!Probe(name, &props)) SysDebugPrintf(GL_CODE, "Play_Restore: no file properties\r\n");
  Play_GetTotalPlayTime(name, &totalDuration);
  PauseFileEnv.in_use = 0;
  // Makes the handle valid again for pause, stop and seek, and precedes the start so that early
  // callbacks report it.
  internal_handle = handle;
  RememberFile(name);
  // The media API reads its "no audio" flag: a playback that had its
  // audio on goes on with it. The engine routing goes on too: without it
  // no acknowledgement would end the wait of a later pause or stop.
  return ConvertReturnCode(SVX_MP_StartEx(name, PauseFileEnv.Position, PauseFileEnv.LoopNumber,
                                          PauseFileEnv.AudioEnable ? 0 : 1, PlayMPCallback));
}

// ---- Close --------------------------------------------------------------------------------------

PLAY_RCODE_t Play_Close(uint32_t vllHandle) {
  check_r2vs_status = 0;
  closeStartTime = OMX_OSAL_GetTime();
  OMX_FILE_PROPERTYTYPE* props = nullptr;
  // Done before the handle check, so the cached properties of the last file are dropped even when
  // the close itself is refused.
  if (InuseFileName[0] != 0 && Probe(InuseFileName, &props)) {
    SysDebugPrintf(GL_CODE, "\r\nSVX_FM_GetFileProps; CACHE clean up");
    SVX_FM_Cleanup();
  }
  if (vllHandle != playvll_handle || playvll_handle == 0) {
    SysDebugPrintf(GL_CODE, "Play_Close : BAD PARAMS : vllhandle=%u,  playvll_handle=%u \r\n",
                   vllHandle, playvll_handle);
    EngineCallback(MP_CBMSG_ERROR, VC_ERR_BAD_PARAMS, 0);
    return PLAY_RC_INVALID_HANDLE;
  }
  playvll_handle = 0;
  internal_handle = 0;
  // A suspended playback does not survive the close; a later restore finds no record in use and is
  // refused.
  std::memset(&PauseFileEnv, 0, sizeof PauseFileEnv);
  const VC_ERR_T e = SVX_MP_Destroy();
  // The player is gone: no callback can signal the events any more.
  const bool destroyed = OMX_OSAL_EventDestroy(hMPStopDone) == OMX_ErrorNone &&
                         OMX_OSAL_EventDestroy(hMPPauseDone) == OMX_ErrorNone;
  hMPStopDone = hMPPauseDone = nullptr;
  closeEndTime = OMX_OSAL_GetTime();
  if (!destroyed) {
    SysDebugPrintf(GL_CODE, "Error! OMX_OSAL_EventDestroy failed");
    return PLAY_RC_FAIL;
  }
  return ConvertReturnCode(e);
}

// ---- Audio path ---------------------------------------------------------------------------------

PLAY_RCODE_t Play_SetVolume(uint32_t handle, uint16_t channel, uint16_t volume) {
  if (!HandleIsCurrent(handle)) return PLAY_RC_INVALID_HANDLE;
  return ConvertReturnCode(SVX_AP_SetVol(channel, volume));
}

// Changes the path by a volume call on one of two channels; a direction other than these two makes
// no call and still succeeds. With pause equal to 1 the playback is paused around the switch.
PLAY_RCODE_t Play_SwitchDigitalPath(uint32_t handle, uint8_t pause, SwitchPCMPath_t direction) {
  if (pause == 1) Play_Pause(handle);
  VC_ERR_T e = VC_ERR_NONE;
  if (direction == AUDIO_DIGITAL_CHNL_BT_TO_SPK)
    e = SVX_AP_SetVol(4, 0);
  else if (direction == AUDIO_DIGITAL_CHNL_SPK_TO_BT)
    e = SVX_AP_SetVol(8, 0);
  if (e != VC_ERR_NONE) {
    SysDebugPrintf(GL_CODE, " Set audio channel has failed! \r\n");
    return PLAY_RC_FAIL;
  }
  if (pause == 1) Play_Resume(handle);
  return PLAY_RC_SUCCESS;
}

// ---- File queries -------------------------------------------------------------------------------

PLAY_RCODE_t Play_GetCurrentLapTime(uint32_t* ms) {
  if (ms == nullptr) return PLAY_RC_FAIL;
  *ms = currentPlayElapsedTime;
  return PLAY_RC_SUCCESS;
}

// Reads the duration from the record that matches the file kind. If the lookup fails, the caller's
// variable keeps its old value; an unknown kind sets it to 0 and fails.
PLAY_RCODE_t Play_GetTotalPlayTime(const char* fileName, uint32_t* ms) {
  if (fileName == nullptr || ms == nullptr) {
    SysDebugPrintf(GL_CODE, "!Error, Argumements are not valid \n\r");
    return PLAY_RC_FAIL;
  }
  OMX_FILE_PROPERTYTYPE* props = nullptr;
  if (!Probe(fileName, &props)) {
    SysDebugPrintf(GL_CODE, "Play_GetTotalPlayTime: Error!\n\r");
    return PLAY_RC_FAIL;
  }
  const OMX_FM_Properties& p = props->props;
  switch (props->propertyIndex) {
    case OMX_MP4_FILE:
      *ms = p.mp4Props.duration;
      return PLAY_RC_SUCCESS;
    case OMX_ASF_FILE:
      *ms = p.asfProps.duration;
      return PLAY_RC_SUCCESS;
    case OMX_REAL_FILE:
      *ms = p.realProps.duration;
      return PLAY_RC_SUCCESS;
    case OMX_MP3_FILE:
      *ms = p.mp3Props.duration;
      return PLAY_RC_SUCCESS;
    case OMX_MIDI_FILE:
      *ms = p.midiProps.duration;
      return PLAY_RC_SUCCESS;
    // The audio-only files know their duration as well: without it a fast
    // forward would seek to 0.
    case OMX_AAC_FILE:
      *ms = p.aacProps.duration;
      return PLAY_RC_SUCCESS;
    // Both kinds are read through the same record, amrProps.
    case OMX_AMR_FILE:
    case OMX_WAV_FILE:
      *ms = p.amrProps.duration;
      return PLAY_RC_SUCCESS;
    default:
      *ms = 0;
      SysDebugPrintf(GL_CODE, "! No t supported file format \n\r");
      return PLAY_RC_FAIL;
  }
}

// Gives a path number by audio codec: an MP4 file is judged by its audio track, so MP3 sound gives
// 8 in either container. Other kinds succeed with 0.
PLAY_RCODE_t Play_GetSoundType(const char* fileName, uint8_t* sndPathType) {
  OMX_FILE_PROPERTYTYPE* props = nullptr;
  if (fileName == nullptr || sndPathType == nullptr || !Probe(fileName, &props))
    return PLAY_RC_FAIL;
  *sndPathType = 0;
  if (props->propertyIndex == OMX_MP4_FILE) {
    switch (props->props.mp4Props.audio_type) {
      case MP3:
        *sndPathType = 8;
        break;
      case AMR:
        *sndPathType = 13;
        break;
      case AAC:
        *sndPathType = 9;
        break;
      case PCM:
        *sndPathType = 5;
        break;
      default:
        break;
    }
  } else if (props->propertyIndex == OMX_MP3_FILE) {
    *sndPathType = 8;
  } else if (props->propertyIndex == OMX_MIDI_FILE) {
    *sndPathType = 1;
  }
  return PLAY_RC_SUCCESS;
}

namespace {

// Hands out the address and length without copying, so the text stays valid only as long as the
// property record it lies in.
void Text(const OMX_FM_STRING_t& s, const char** text, UINT32* length) {
  *text = s.str;
  *length = s.len;
}

// The texts an ID3 tag and the tag of an ASF or RealMedia file share; the
// year, genre and track number are fixed-size fields.
template <typename Tag>
void TagTexts(const Tag& tag, AvFileContentInfo* info) {
  Text(tag.title, &info->pTitle, &info->titleLen);
  Text(tag.artist, &info->pArtist, &info->artistLen);
  Text(tag.album, &info->pAlbum, &info->albumLen);
  Text(tag.composer, &info->pComposer, &info->composerLen);
  info->pYear = tag.year;
  // These lengths are constants for fixed-size fields, not the length of the text inside them.
  info->yearLen = 5;
  info->pGenre = tag.genre;
  info->genreLen = 18;
  info->pTrackNum = tag.tracknum;
  info->trackNumLen = 5;
}

// An ASF or RealMedia file (the ASF record starts as the RealMedia one):
// its size and duration, its streams' figures (the audio bit rate, when
// there is sound, in place of the video's) and, when it has a tag, the tag.
void StreamFileInfo(const OMX_FM_REAL_PROPS& f, AvFileContentInfo* info) {
  info->fileLen = f.filesize;
  info->duration = f.duration;
  if (f.is_video_on) {
    info->bitRate = f.video_bitrate;
    info->width = f.video_width;
    info->height = f.video_height;
  }
  if (f.is_audio_on) {
    // Comes after the video block on purpose: with both streams present, the audio bit rate
    // replaces the video's while width and height stay.
    info->bitRate = f.audio_bitrate;
    info->sampleRate = f.audio_samplerate;
    info->channels = f.audio_channels;
  }
  // An empty version string means no tag, and the text pointers in info are then left as the
  // caller had them.
  if (f.tagInfo.tag_version[0] != '\0') TagTexts(f.tagInfo, info);
}

}  // namespace

// Fills only the fields that the file kind provides and does not clear the rest, so the caller
// should pass a zeroed record. AAC, AMR, WAV and MIDI files succeed with just the final flags set.
PLAY_RCODE_t Play_GetMetaData(const char* fileName, AvFileContentInfo* info) {
  OMX_FILE_PROPERTYTYPE* props = nullptr;
  if (fileName == nullptr || info == nullptr || !Probe(fileName, &props)) return PLAY_RC_FAIL;
  const OMX_FM_Properties& p = props->props;
  if (props->propertyIndex == OMX_MP3_FILE) {
    const OMX_FM_MP3_PROPS& mp3 = p.mp3Props;
    const OMX_FM_MP3_ID3_t& id3 = mp3.mp3Id3;
    TagTexts(id3, info);
    Text(id3.author, &info->pAuthor, &info->authorLen);
    Text(id3.copyright, &info->pCopyright, &info->copyrightLen);
    Text(id3.description, &info->pDescription, &info->descriptionLen);
    Text(id3.rating, &info->pRating, &info->ratingLen);
    Text(id3.encby, &info->pEncodedBy, &info->encodedByLen);
    Text(id3.url, &info->pURL, &info->urlLen);
    Text(id3.originartist, &info->pOrigArtist, &info->origArtistLen);
    info->pRecordingDate = id3.recdate;
    info->recordingDateLen = 9;
    info->pComment = nullptr;
    info->commentLen = 0;
    info->pContentGroup = nullptr;
    info->contentGroupLen = 0;
    info->bV1Tag = FALSE;
    info->bitRate = mp3.audio_bitrate;
    info->sampleRate = mp3.audio_samplerate;
    info->channels = mp3.audio_channels;
    info->duration = mp3.duration;
    info->pToc = mp3.ptoc;
    info->mpegVersion = mp3.mpegVersion;
    info->layer = mp3.layer;
    info->channelIndex = mp3.channelIndex;
    info->fileLen = mp3.fileLen;
    info->headerPos = mp3.headerPos;
    info->datafileLen = mp3.dataFileLen;
    info->frameSize = mp3.framesSize;
    info->frameNum = mp3.frameNum;
    info->bVbr = mp3.bVbr;
    info->bPadding = mp3.bPadding;
    info->genre = 0;
  } else if (props->propertyIndex == OMX_MP4_FILE) {
    const OMX_FM_MP4_PROPS& mp4 = p.mp4Props;
    info->width = mp4.video_width;
    info->height = mp4.video_height;
    info->duration = mp4.duration;
    info->bitRate = mp4.audio_bitrate;
    info->sampleRate = mp4.audio_samplerate;
    info->channels = mp4.audio_channels;
  } else if (props->propertyIndex == OMX_ASF_FILE) {
    StreamFileInfo(p.asfProps, info);
  } else if (props->propertyIndex == OMX_REAL_FILE) {
    StreamFileInfo(p.realProps, info);
  }
  info->pTransactionID = 0;
  info->bMusic = info->bRingtone = info->bVideo = info->bVideotone = FALSE;
  return PLAY_RC_SUCCESS;
}

// The initial MP_CBMSG_TOTAL and other values beyond MP_CBMSG_DESTROY read as -1.
int32_t Play_GetStatus() { return v_GL_Status <= MP_CBMSG_DESTROY ? v_GL_Status : -1; }

// Chooses between two fixed regions by the rotate flag alone; the positions and sizes passed in
// have no effect.
VC_ERR_T Play_SetVideoDisp(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                           uint32_t, uint32_t, uint32_t, uint8_t rotate) {
  if (rotate == 1) return SVX_MP_SetRegion(0, 0, 0, 0, 0, 0, 0, 240, 320, 0, 0, 1, 1, 10);
  return SVX_MP_SetRegion(0, 0, 0, 0, 0, 0, 40, 240, 196, 0, 0, 1, 0, 10);
}

PLAY_RCODE_t Play_SetVideoRotate() {
  SysDebugPrintf(GL_CODE, "Play_SetVideoRotate\r\n");
  return PLAY_RC_SUCCESS;
}

PLAY_RCODE_t Play_GetPlayingFileProps() {
  SysDebugPrintf(GL_CODE, "This is not supported now!!!!!!");
  return PLAY_RC_SUCCESS;
}

PLAY_RCODE_t Play_GetGenenalFileProps() {
  SysDebugPrintf(GL_CODE, "This is not supported now!!!!!!");
  return PLAY_RC_SUCCESS;
}

void* dataservice_installCallBack(void* pointer) { return pointer; }

// ---- Player-number calls ------------------------------------------------------------------------

PLAY_RCODE_t GL_Play_Init(uint32_t, PLAY_CONFIG_TYPE* config) {
  std::memset(config, 0, sizeof *config);
  return Play_Init(config);
}

PLAY_RCODE_t GL_Play_SetConfiguration(uint32_t, const PLAY_CONFIG_TYPE* config) {
  return Play_Configuration(config);
}

PLAY_RCODE_t GL_Play_GetConfiguration(uint32_t, PLAY_CONFIG_TYPE* config) {
  return Play_GetConfiguration(config);
}

int32_t GL_MediaPlayer_Create(uint32_t hPlayer) {
  if (hPlayer >= AV_PLAYER_MAX) return -1;
  // Returns 2 when the player is already claimed, by a playback or by an extraction, and posts
  // nothing.
  if (bIsCreatedNotDestructed) return 2;
  bIsCreatedNotDestructed = 1;
  // Marked before posting, here and in the calls below, so that a quick answer is not overwritten
  // by the mark.
  v_GL_ModeStatus[GL_CREATE] = 1;
  uint32_t* target = &gl_vll_handle[hPlayer];
  // Sends the address of the player's slot in gl_vll_handle, where the handler can store the
  // opened player's handle; the array is global, so the address stays valid after this call
  // returns.
  PostRequest(MSG_HMEDIA_PLAYER_CREATE, &target, sizeof target);
  return 0;
}

int32_t GL_MediaPlayer_Start(uint32_t hPlayer, uint32_t startTime, uint16_t sndOutPath) {
  if (hPlayer >= AV_PLAYER_MAX) return -1;
  // Remembers which player the later notices are about.
  OEM_handle = hPlayer;
  v_GL_ModeStatus[GL_START] = 1;
  // One global record serves the start requests and the message carries only its address, so a
  // second start issued before the first is read changes the first. The file name is likewise
  // referred to in PlayConfig, not copied.
  GL_Play_Msg.hHandler = &gl_internal_handle[hPlayer];
  GL_Play_Msg.FilePath = PlayConfig.playFileName;
  GL_Play_Msg.play_End_CB = nullptr;
  GL_Play_Msg.start_time = startTime;
  GL_Play_Msg.hAvPlayer = hPlayer;
  GL_Play_Msg.SndOutPath = sndOutPath;
  GL_PLAY_MSG_t* record = &GL_Play_Msg;
  PostRequest(MSG_HMEDIA_PLAYER_START, &record, sizeof record);
  return 0;
}

int32_t GL_MediaPlayer_Stop(uint32_t hPlayer) {
  if (hPlayer >= AV_PLAYER_MAX) return -1;
  v_GL_ModeStatus[GL_STOP] = 1;
  // The handle's value is copied when the request is posted, unlike the create and start requests,
  // which send addresses.
  PostRequest(MSG_HMEDIA_PLAYER_STOP, &gl_internal_handle[hPlayer], sizeof(uint32_t));
  return 0;
}

int32_t GL_MediaPlayer_Delete(uint32_t hPlayer) {
  if (hPlayer >= AV_PLAYER_MAX) return -1;
  v_GL_ModeStatus[GL_DELETE] = 1;
  PostRequest(MSG_HMEDIA_PLAYER_DELETE, &gl_vll_handle[hPlayer], sizeof(uint32_t));
  bIsCreatedNotDestructed = 0;
  return 0;
}

namespace {

// Runs the operation on the calling task instead of posting it, so a pause through here blocks
// until it is acknowledged. It turns the result code into TRUE or FALSE.
BOOL Immediate(uint32_t hPlayer, PLAY_RCODE_t (*op)(uint32_t)) {
  if (hPlayer >= AV_PLAYER_MAX) return FALSE;
  const PLAY_RCODE_t r = op(gl_internal_handle[hPlayer]);
  if (r == PLAY_RC_SUCCESS) return TRUE;
  SysDebugPrintf(GL_CODE, "GL_MediaPlayer_Seek fail : status = %d", r);
  return FALSE;
}

// Carries the position past Immediate, whose operations take only a handle; it is shared, so two
// tasks must not seek at the same time.
uint32_t gSeekTarget = 0;
PLAY_RCODE_t SeekToTarget(uint32_t handle) { return Play_Seek(handle, gSeekTarget); }

}  // namespace

BOOL GL_MediaPlayer_Pause(uint32_t hPlayer) { return Immediate(hPlayer, Play_Pause); }
BOOL GL_MediaPlayer_Resume(uint32_t hPlayer) { return Immediate(hPlayer, Play_Resume); }

BOOL GL_MediaPlayer_Seek(uint32_t hPlayer, uint32_t positionMs) {
  gSeekTarget = positionMs;
  return Immediate(hPlayer, SeekToTarget);
}

uint8_t GL_MediaPlayer_GetResponse(uint32_t, GL_MODE_STATUS_t slot, uint32_t count) {
  if (slot >= GL_INVALIDE) return PLAY_RC_INVALID_PARAMETER;
  // Polls until the slot reads 0 or count sleeps have passed, so a count of 0 just reads the slot.
  // Any other value, the pending 1 included, is returned after the full wait.
  for (uint32_t i = 0; i < count && v_GL_ModeStatus[slot] != 0; ++i) OSTASK_Sleep(1);
  // Only the low byte comes back: a stored 0x105 reads as 5.
  return uint8_t(v_GL_ModeStatus[slot] & 0xFF);
}

void GL_MediaPlayer_SetResponse(uint32_t slot, uint32_t value) {
  // Slots outside the range are ignored, which protects the memory after the array.
  if (slot < GL_INVALIDE) v_GL_ModeStatus[slot] = value;
}

uint32_t GL_MediaPlayer_GetCurrentLaptime() { return currentPlayElapsedTime; }

uint32_t GL_MediaPlayer_GetFileRuntime() {
  uint32_t ms = 0;
  Play_GetTotalPlayTime(PlayConfig.playFileName, &ms);
  // The shift divides by 1024, so the result only approximates seconds: 60000 ms gives 58. A
  // failed query leaves 0.
  return ms >> 10;
}

uint32_t GL_MediaPlayer_GetMetadata(uint32_t, AvFileContentInfo* info) {
  Play_GetMetaData(PlayConfig.playFileName, info);
  return 0;
}

uint32_t GL_MediaPlayer_GetSoundType() { return 7; }

// ---- Notices ------------------------------------------------------------------------------------

void GL_Mp3BufPlayReq(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Notice(0xE601, {a, b, c, d});
}
void GL_Mp3BufStopReq(uint32_t a) { Notice(0xE604, {a}); }
void GL_Mp3BufPushDataReq(uint32_t a, uint32_t b, uint32_t c) { Notice(0xE605, {a, b, c}); }
// This and the notices below put OEM_handle first, the player of the latest GL_MediaPlayer_Start,
// and add a result or value where there is one.
void GL_MediaPlayer_Start_Res(uint32_t result) { Notice(0xE711, {OEM_handle, result}); }
void GL_MediaPlayer_Pause_Res() { Notice(0xE712, {OEM_handle}); }
void GL_MediaPlayer_Resume_Res() { Notice(0xE713, {OEM_handle}); }
void GL_MediaPlayer_Stop_Res() { Notice(0xE714, {OEM_handle}); }
void GL_MediaPlayer_Seek_Res(uint32_t value) { Notice(0xE716, {OEM_handle, value}); }
void GL_MediaPlayer_CBPlayEnd() { Notice(0xE717, {OEM_handle}); }

// ---- PCM extraction -----------------------------------------------------------------------------

PLAY_RCODE_t GL_PCMExtract_Start(const char* input, const char* output, playClientCallback callback,
                                 uint32_t startTime, uint32_t duration) {
  if (input == nullptr || output == nullptr || callback == nullptr) {
    SysDebugPrintf(GL_CODE, "GL_PCMExtract_FromMedia: Inavalid input arguments \n\r");
    return PLAY_RC_INVALID_PARAMETER;
  }
  // One media-API player at a time: a playback or another extraction holds it.
  if (bIsCreatedNotDestructed) return PLAY_RC_INVALID_STATE;
  // Claimed before the create, and given back at once if that fails.
  bIsCreatedNotDestructed = 2;
  VC_ERR_T e = SVX_MP_Create(0);
  if (e != VC_ERR_NONE) {
    SysDebugPrintf(GL_CODE, "SVX_MP_Create returned an error: %d \n\r", e);
    bIsCreatedNotDestructed = 0;
    return ConvertReturnCode(e);
  }
  SVX_MP_PcmExtractConfig config{};
  config.fStartTime = startTime;
  config.fEndTime = duration;
  config.fCount = 3;
  std::snprintf(config.fPath, sizeof config.fPath, "%s", output);
  e = SVX_MP_Config(0, &config);
  if (e != VC_ERR_NONE) {
    SysDebugPrintf(GL_CODE, "SVX_MP_Config returned an error: %d \n\r", e);
    // From this point on the player exists, so GL_PCMExtract_Destroy has to be called to remove it
    // and give the claim back.
    return ConvertReturnCode(e);
  }
  // Shares the client callback variable with normal playback, which the claim above keeps apart;
  // it is set before the start so that the start message is not missed.
  fpClientCallback = callback;
  e = SVX_MP_Start(input, PCMExtractCallback);
  if (e != VC_ERR_NONE) SysDebugPrintf(GL_CODE, "SVX_MP_Start returned an error: %d \n\r", e);
  return ConvertReturnCode(e);
}

// Does not wait for an acknowledgement as Play_Stop does; the end is reported to the callback
// given at the start.
PLAY_RCODE_t GL_PCMExtract_Stop() { return ConvertReturnCode(SVX_MP_Stop()); }

PLAY_RCODE_t GL_PCMExtract_Destroy() {
  const VC_ERR_T e = SVX_MP_Destroy();
  // The claim is released whatever the destroy returned, and after it, so that a new create does
  // not meet the old player.
  bIsCreatedNotDestructed = 0;
  return ConvertReturnCode(e);
}
