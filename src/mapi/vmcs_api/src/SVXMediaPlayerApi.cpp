// The media API's player and audio-path functions (SVXMediaPlayerApi.h):
// the conversions, the one client record with its player, the requests
// forwarded to the player adaptation, the callback bridge, and the stored
// audio-path settings applied to each new player.
#include "SVXMediaPlayerApi.h"

#include <cstdio>
#include <cstring>

#include "SVXMediaRecorderApi.h"

namespace {

MPClientDataStruct_t* curMPClientData = nullptr;

// The audio path.
uint16_t gSVXAPChannel = 0;
uint16_t gSVXAPVolume = 0;
uint8_t gSVXAPEqualizerOn = 0;
char* gSVXAPEqualizerLevels = nullptr;    // waiting for the next player
SVXRecorder_t* gSVXAPRecorder = nullptr;  // the recorder record volumes go to

SVXPlayerData_t* Player() {
  return curMPClientData != nullptr ? curMPClientData->fClientDataStruct.fApp : nullptr;
}

char* Dup(const char* text) {
  size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(OMX_OSAL_Malloc(static_cast<OMX_U32>(n)));
  if (copy != nullptr) std::memcpy(copy, text, n);
  return copy;
}

void DropLevels() {
  OMX_OSAL_Free(gSVXAPEqualizerLevels);
  gSVXAPEqualizerLevels = nullptr;
}

void FreeClient() {
  OMX_OSAL_Free(curMPClientData);
  curMPClientData = nullptr;
}

// The channels that need PCM back: changing between them and the others
// is refused once a player has its channel.
bool BackChannel(uint16_t channel) { return channel == 3 || channel == 7 || channel == 8; }

}  // namespace

// ---- Conversions
// -------------------------------------------------------------------------------------

VC_ERR_T MPConvertErrorCode(OMX_ERRORTYPE e) {
  switch (e) {
    case OMX_ErrorNone:
      return VC_ERR_NONE;
    case OMX_ErrorInsufficientResources:
      return VC_ERR_NO_MEMORY;
    case OMX_ErrorBadParameter:
      return VC_ERR_BAD_PARAMS;
    case OMX_ErrorNotImplemented:
      return VC_ERR_NOT_SUPPORTED;
    default:
      return VC_ERR_UNKNOWN;
  }
}

MP_CBMSG_t MPConvertSVXMsg(OMX_U32 m) {
  switch (m) {
    case SVX_PLAYER_MSG_START:
      return MP_CBMSG_START;
    case SVX_PLAYER_MSG_PAUSE:
      return MP_CBMSG_PAUSE;
    case SVX_PLAYER_MSG_RESUME:
      return MP_CBMSG_RESUME;
    case SVX_PLAYER_MSG_STOP:
      return MP_CBMSG_STOP;
    case SVX_PLAYER_MSG_FINISH:
      return MP_CBMSG_FINISH;
    case SVX_PLAYER_MSG_UPDATE:
      return MP_CBMSG_UPDATE;
    case SVX_PLAYER_MSG_ERROR:
      return MP_CBMSG_ERROR;
    case SVX_PLAYER_MSG_DESTROY:
      return MP_CBMSG_DESTROY;
    case SVX_PLAYER_MSG_LASTFRAME:
      return MP_CBMSG_LASTFRAME;
    case SVX_PLAYER_MSG_FIRST_VIDEOFRAME:
      return MP_CBMSG_FIRST_VIDEOFRAME;
    default:
      return MP_CBMSG_TOTAL;
  }
}

// The 21 defined bits keep their values; bit 0 and the bits above go.
uint32_t MPConvertContentSupportFlag(uint32_t flags) {
  constexpr uint32_t kDefined = (SVX_MP_CONTENT_UNSUPPORTED_VIDEO_EXTENSION << 1) -
                                SVX_MP_CONTENT_FILE_IO_ERROR;  // 0x2 to 0x200000
  return flags & kDefined;
}

uint32_t ConvertVmcsDisplayID(uint32_t id) { return id == 1 || id == 2 ? id : 0; }
uint32_t ConvertVmcsDisplayMode(uint32_t mode) { return mode == 0 ? 1 : 0; }
uint32_t ConvertVmcsTransformType(uint32_t t) {
  static const uint32_t kMap[8] = {0, 6, 3, 5, 1, 4, 2, 7};
  return t < 8 ? kMap[t] : 0;
}

// ---- The callback bridge
// -----------------------------------------------------------------------------

void MPPlayerCallback(void* clientRecord, OMX_U32 m, uintptr_t p1, uintptr_t p2) {
  auto* rec = static_cast<MPClientDataStruct_t*>(clientRecord);
  // Video no longer plays once it pauses, stops, fails, ends or goes.
  if (m == SVX_PLAYER_MSG_PAUSE || m == SVX_PLAYER_MSG_STOP || m == SVX_PLAYER_MSG_ERROR ||
      m == SVX_PLAYER_MSG_FINISH || m == SVX_PLAYER_MSG_DESTROY)
    SVXPlayerSetVideoActivity(false);
  if (curMPClientData == nullptr || rec != curMPClientData) return;
  if (rec->fClientCB != nullptr) {
    uint32_t a = static_cast<uint32_t>(p1), b = static_cast<uint32_t>(p2);
    if (m == SVX_PLAYER_MSG_ERROR) {
      a = MPConvertErrorCode(static_cast<OMX_ERRORTYPE>(p1));
      b = MPConvertContentSupportFlag(static_cast<uint32_t>(p2));
    }
    rec->fClientCB(rec->fClientDataStruct.fClientHandle, MPConvertSVXMsg(m), a, b);
  }
  // The record of a destroyed player lives until its last message, which
  // the client is still told.
  if (m == SVX_PLAYER_MSG_DESTROY && rec->fIsDestroy) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "MPPlayerCallback() set curMPClientData to NULL\r\n");
    FreeClient();
  }
}

MPClientDataStruct_t* SVX_MP_CurrentClient() { return curMPClientData; }

// ---- The player
// ---------------------------------------------------------------------------------------

VC_ERR_T SVX_MP_Create(MPHANDLE handle) {
  if (curMPClientData != nullptr) return VC_ERR_BAD_CMD;
  curMPClientData =
      static_cast<MPClientDataStruct_t*>(OMX_OSAL_Malloc(sizeof(MPClientDataStruct_t)));
  if (curMPClientData == nullptr) return VC_ERR_NO_MEMORY;
  curMPClientData->fClientDataStruct.fClientHandle = handle;
  SVXPlayerData_t* player = nullptr;
  OMX_ERRORTYPE err = SVXPlayerCreate(MPPlayerCallback, curMPClientData, &player);
  if (err != OMX_ErrorNone) {
    // A failed creation leaves no record behind: the next one may succeed.
    FreeClient();
    return MPConvertErrorCode(err);
  }
  curMPClientData->fClientDataStruct.fApp = player;
  curMPClientData->fClientDataStruct.fAppType = SVX_PLAYER;
  bInChannelSet = 0;
  if (gSVXAPEqualizerOn) {
    SVXPlayerEnableEqualizer(player);
    if (gSVXAPEqualizerLevels != nullptr) {
      SVXPlayerSetEqualizer(player, gSVXAPEqualizerLevels);
      DropLevels();
    }
  } else {
    SVXPlayerDisableEqualizer(player);
  }
  return VC_ERR_NONE;
}

VC_ERR_T SVX_MP_SetRegion(uint32_t displayId, uint32_t srcX, uint32_t srcY, uint32_t srcW,
                          uint32_t srcH, uint32_t dstX, uint32_t dstY, uint32_t dstW, uint32_t dstH,
                          uint32_t pixelX, uint32_t pixelY, uint32_t mode, uint32_t transform,
                          uint32_t layer) {
  SVXPlayerData_t* p = Player();
  if (p == nullptr) return VC_ERR_BAD_CMD;
  uint32_t packed = (ConvertVmcsTransformType(transform) << 8) | ConvertVmcsDisplayMode(mode);
  uint32_t words[13] = {ConvertVmcsDisplayID(displayId),
                        srcX,
                        srcY,
                        srcW,
                        srcH,
                        dstX,
                        dstY,
                        dstW,
                        dstH,
                        pixelX,
                        pixelY,
                        packed & 0xFFFFu,
                        layer};
  SVXPlayerRegion region{};
  static_assert(sizeof words == sizeof region.bytes);
  std::memcpy(region.bytes, words, sizeof words);
  return static_cast<VC_ERR_T>(SVXPlayerSetRegion(p, &region) & 0xFFFFu);
}

VC_ERR_T SVX_MP_StartEx(const char* path, uint32_t startTimeMs, uint32_t loopCount, uint8_t noAudio,
                        MediaPlayerCallback callback) {
  SVXPlayerData_t* p = Player();
  if (p == nullptr) return VC_ERR_BAD_CMD;
  curMPClientData->fClientCB = callback;
  p->fBufferAddr = nullptr;
  p->fBufferLen = 0;
  p->bNoAudio = noAudio;
  return MPConvertErrorCode(SVXPlayerStart(p, path, startTimeMs, loopCount, 0));
}

VC_ERR_T SVX_MP_Start(const char* path, MediaPlayerCallback callback) {
  return SVX_MP_StartEx(path, 0, 1, 0, callback);
}

VC_ERR_T SVX_MP_StartBufferModePlayback(const char* name, uint8_t* address, uint32_t length,
                                        uint32_t startTimeMs, uint32_t loopCount, uint8_t noAudio,
                                        MediaPlayerCallback callback) {
  SVXPlayerData_t* p = Player();
  if (p == nullptr || loopCount == 0) return VC_ERR_BAD_CMD;
  curMPClientData->fClientCB = callback;
  p->fBufferAddr = address;
  p->fBufferLen = length;
  p->bNoAudio = noAudio;
  return MPConvertErrorCode(
      SVXPlayerStart(p, name != nullptr ? name : "", startTimeMs, loopCount, 0));
}

VC_ERR_T SVX_MP_Browse(const char* path, MediaPlayerCallback callback) {
  SVXPlayerData_t* p = Player();
  if (p == nullptr) return VC_ERR_BAD_CMD;
  curMPClientData->fClientCB = callback;
  return MPConvertErrorCode(SVXPlayerBrowse(p, path));
}

VC_ERR_T SVX_MP_NoDisplay() {
  SVXPlayerData_t* p = Player();
  return p == nullptr ? VC_ERR_BAD_CMD : MPConvertErrorCode(SVXPlayerNoDisplay(p));
}
VC_ERR_T SVX_MP_Pause() {
  SVXPlayerData_t* p = Player();
  return p == nullptr ? VC_ERR_BAD_CMD : MPConvertErrorCode(SVXPlayerPause(p));
}
VC_ERR_T SVX_MP_Resume() {
  SVXPlayerData_t* p = Player();
  return p == nullptr ? VC_ERR_BAD_CMD : MPConvertErrorCode(SVXPlayerResume(p));
}
VC_ERR_T SVX_MP_Stop() {
  SVXPlayerData_t* p = Player();
  return p == nullptr ? VC_ERR_BAD_CMD : MPConvertErrorCode(SVXPlayerStop(p));
}

VC_ERR_T SVX_MP_Seek(uint32_t timeMs) {
  SVXPlayerData_t* p = Player();
  if (p == nullptr) return VC_ERR_BAD_CMD;
  SVXPlayerCompRecord* demux = p->slots[SVX_PLAYER_SLOT_DEMUX].fComp;
  if (demux != nullptr && demux->bMidi) return VC_ERR_NOT_SUPPORTED;
  return MPConvertErrorCode(SVXPlayerSeek(p, timeMs));
}

VC_ERR_T SVX_MP_FastForward() {
  return Player() == nullptr ? VC_ERR_BAD_CMD : VC_ERR_NOT_SUPPORTED;
}
VC_ERR_T SVX_MP_Rewind() { return Player() == nullptr ? VC_ERR_BAD_CMD : VC_ERR_NOT_SUPPORTED; }

VC_ERR_T SVX_MP_Destroy() {
  if (curMPClientData == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "SVX_MP_Destroy() is called when curMPClientData is NULL\r\n");
    return VC_ERR_NONE;
  }
  SVXPlayerData_t* p = Player();
  if (p == nullptr) return VC_ERR_NONE;
  bool idle = SVXPlayerGetState(p) == SVX_PLAYER_INIT;
  if (!idle) curMPClientData->fIsDestroy = 1;
  MPClientDataStruct_t* rec = curMPClientData;
  OMX_ERRORTYPE err = SVXPlayerDestroy(p);
  if (curMPClientData == rec) {
    // Not freed by the final message (an idle player, or a client that
    // gave no callback that could be told).
    FreeClient();
  }
  return MPConvertErrorCode(err);
}

uint32_t SVX_MP_GetStatus(MP_STATUS_ID id) {
  SVXPlayerData_t* p = Player();
  uint32_t result = 0;
  OMX_U8 state = p != nullptr ? SVXPlayerGetState(p) : static_cast<OMX_U8>(SVX_PLAYER_INIT);
  switch (id) {
    case MP_STATUS_STATE:
      result = p == nullptr                                             ? MP_STATE_ERROR
               : state == SVX_PLAYER_INIT || state == SVX_PLAYER_LOADED ? MP_STATE_IDLE
                                                                        : MP_STATE_PLAY;
      break;
    case MP_STATUS_SUBSTATE:
      result = p != nullptr ? 1 : 0;
      break;
    case MP_STATUS_SUSPENDED:
      result = p != nullptr && (state == SVX_PLAYER_INIT || state == SVX_PLAYER_LOADED) ? 1 : 0;
      break;
    case MP_STATUS_ELAPSED:
      result = p != nullptr ? SVXPlayerGetElapseTime(p) : 0;
      break;
    case MP_STATUS_PAUSED:
      if (p == nullptr) break;
      if (state == SVX_PLAYER_PAUSE) {
        result = MP_PAUSED_YES;
      } else if (state == SVX_PLAYER_LOADED || SVXPlayerGetCurRequest(p) == SVX_PLAYER_REQ_STOP) {
        result =
            SVXPlayerGetStopReason(p) == SVX_PLAYER_STOP_REQ_EOS ? MP_PAUSED_EOF : MP_PAUSED_NO;
      }
      break;
    default:
      break;
  }
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\nMP_GetStatus() - %d \r\n", result);
  return result;
}

VC_ERR_T SVX_MP_Suspend(SVX_MP_SuspendInfo_t** info) {
  SVXPlayerData_t* p = Player();
  if (p == nullptr || info == nullptr) return VC_ERR_BAD_CMD;
  auto* out = static_cast<SVX_MP_SuspendInfo_t*>(OMX_OSAL_Malloc(sizeof(SVX_MP_SuspendInfo_t)));
  if (out == nullptr) return VC_ERR_NO_MEMORY;
  out->fClientHandle = curMPClientData->fClientDataStruct.fClientHandle;
  out->fClientCB = curMPClientData->fClientCB;
  OMX_ERRORTYPE err = SVXPlayerSuspend(p, &out->fPlayerSuspendInfo);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Free(out);
    return MPConvertErrorCode(err);
  }
  FreeClient();
  *info = out;
  return VC_ERR_NONE;
}

VC_ERR_T SVX_MP_Restore(SVX_MP_SuspendInfo_t** info) {
  if (curMPClientData != nullptr) return VC_ERR_BAD_CMD;
  if (info == nullptr || *info == nullptr) return VC_ERR_BAD_PARAMS;
  SVX_MP_SuspendInfo_t* in = *info;
  VC_ERR_T err = SVX_MP_Create(in->fClientHandle);
  if (err != VC_ERR_NONE) return err;
  curMPClientData->fClientCB = in->fClientCB;
  err = MPConvertErrorCode(SVXPlayerRestore(Player(), in->fPlayerSuspendInfo));
  OMX_OSAL_Free(in);
  *info = nullptr;
  return err;
}

VC_ERR_T SVX_MP_Paint() {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\nSVX_MP_Paint() -  not supported. \r\n");
  return VC_ERR_NONE;
}
VC_ERR_T SVX_MP_GetVisTypes() {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\nSVX_MP_GetVisTypes() -  not supported. \r\n");
  return VC_ERR_NOT_SUPPORTED;
}
VC_ERR_T SVX_MP_SetVisType() {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\nSVX_MP_GetVisTypes() -  not supported. \r\n");
  return VC_ERR_NOT_SUPPORTED;
}

VC_ERR_T SVX_MP_R2VSConfig(void* configIO, void* configFrameLength, void* configSamplingRate,
                           void* exe) {
  SVXPlayerData_t* p = Player();
  if (p == nullptr || SVXPlayerGetState(p) != SVX_PLAYER_INIT) return VC_ERR_BAD_CMD;
  p->fEffectSetup = configIO;
  p->fEffectFrameLen = configFrameLength;
  p->fEffectSampleRate = configSamplingRate;
  p->fEffectExecute = exe;
  p->fEffectEnable = 1;
  return VC_ERR_NONE;
}

VC_ERR_T SVX_MP_Config(uint32_t index, const SVX_MP_PcmExtractConfig* config) {
  SVXPlayerData_t* p = Player();
  if (p == nullptr || index != 0 || config == nullptr || config->fCount > SVX_MP_EXTRACT_COUNT ||
      strnlen(config->fPath, SVX_MP_EXTRACT_PATH) >= SVX_MP_EXTRACT_PATH)
    return VC_ERR_BAD_CMD;
  p->fExtractStart = config->fStartTime;
  p->fExtractEnd = config->fEndTime;
  p->fExtractCount = config->fCount;
  std::snprintf(p->fExtractPath, sizeof p->fExtractPath, "%s", config->fPath);
  p->fExtractEnabled = 1;
  return VC_ERR_NONE;
}

VC_ERR_T SVX_MP_GetPPCaps(MP_PPCAP_t* caps) {
  if (caps == nullptr) return VC_ERR_BAD_PARAMS;
  caps->fRotationSupported = 1;
  caps->fScalingSupported = 1;
  return VC_ERR_NONE;
}

VC_ERR_T SVX_MP_GetLastFrameData(uint32_t size, uint8_t* destination) {
  SVXPlayerData_t* p = Player();
  SVXPlayerCompRecord* video =
      p != nullptr ? p->slots[SVX_PLAYER_SLOT_VIDEO_RENDER].fComp : nullptr;
  if (video == nullptr || destination == nullptr || video->fCurFrame == nullptr)
    return VC_ERR_BAD_PARAMS;
  if (video->fCurFrameLen == 0 || video->fCurFrameLen > size) return VC_ERR_BAD_SOURCE;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "\r\nSVX_MP_GetCurrentFrameData, pass in size=%d copy size=%d \r\n", size,
                 video->fCurFrameLen);
  std::memcpy(destination, video->fCurFrame, video->fCurFrameLen);
  return VC_ERR_NONE;
}

VC_ERR_T SVX_MP_GetLastFrameInfo(SVX_MP_VideoFrameInfo* info) {
  SVXPlayerData_t* p = Player();
  SVXPlayerCompRecord* video =
      p != nullptr ? p->slots[SVX_PLAYER_SLOT_VIDEO_RENDER].fComp : nullptr;
  if (video == nullptr || info == nullptr) return VC_ERR_BAD_PARAMS;
  OMX_PARAM_PORTDEFINITIONTYPE def{};
  def.nSize = sizeof def;
  def.nPortIndex = 0;
  OMX_ERRORTYPE err = OMX_GetParameter(video->fHandle, OMX_IndexParamPortDefinition, &def);
  if (err != OMX_ErrorNone) return static_cast<VC_ERR_T>(err & 0xFFFFu);
  info->FrameWidth = def.format.video.nFrameWidth;
  info->FrameHeight = def.format.video.nFrameHeight;
  info->Stride = static_cast<uint32_t>(def.format.video.nStride);
  switch (static_cast<OMX_U32>(def.format.video.eColorFormat)) {
    case 5:
      info->ColorFormat = PP_RGB_555;
      break;
    case 6:
      info->ColorFormat = PP_RGB_565;
      break;
    case 16:
      info->ColorFormat = PP_ARGB_32;
      break;
    case 19:
    case 20:
      info->ColorFormat = PP_YUV420_PLANAR;
      break;
    case 21:
    case 39:
      info->ColorFormat = PP_YUV420_SEMIPLANAR;
      break;
    case 25:
      info->ColorFormat = PP_YUV422_INTERLEAVED;
      break;
    default:
      info->ColorFormat = PP_RGB_444;
      break;
  }
  return VC_ERR_NONE;
}

VC_ERR_T SVX_MP_GetFileProps() {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "\r\nSVX_MP_GetFileProps() -  Currently no implementation. Use FM_GetFileProps() "
                 "instead!\r\n");
  return VC_ERR_NOT_SUPPORTED;
}

VC_ERR_T SVX_MR_SetLastPlaybackBuffer(uint8_t* buffer, uint32_t size) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVX_MR_SetLastPlaybackBuffer(): buf= 0x%x, size = %dr\n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(buffer)), size);
  SVXPlayerData_t* p = Player();
  return p == nullptr ? VC_ERR_BAD_CMD
                      : MPConvertErrorCode(SVXPlayerSetLastPlaybackBuffer(p, buffer, size));
}

VC_ERR_T SVX_MR_SetScreenManagerInfo(void* callback) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVX_MR_SetScreenManagerInfo(): callback= 0x%x \n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(callback)));
  SVXPlayerData_t* p = Player();
  return p == nullptr ? VC_ERR_BAD_CMD
                      : MPConvertErrorCode(SVXPlayerSetScreenManagerInfo(p, callback));
}

// ---- The audio path
// -------------------------------------------------------------------------------------

VC_ERR_T SVX_AP_SetVol(uint16_t channel, uint16_t volume) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SVX_AP_SetVol() - inChannel: %d\r\n", channel);
  if (gSVXAPRecorder != nullptr)
    return MRConvertErrorCode(SVXRecorderSetVol(gSVXAPRecorder, channel, volume));
  if (bInChannelSet && BackChannel(channel) != BackChannel(gSVXAPChannel)) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SVX_AP_SetVol() - return error\r\n");
    return VC_ERR_BAD_PARAMS;
  }
  bInChannelSet = 1;
  gSVXAPChannel = channel;
  gSVXAPVolume = volume;
  SVXPlayerData_t* p = Player();
  return p == nullptr ? VC_ERR_NONE : MPConvertErrorCode(SVXPlayerSetVol(p, channel, volume));
}

VC_ERR_T SVX_AP_SetRecorder(uint32_t reg, SVXRecorder_t* recorder) {
  if (reg != 0) {
    if (gSVXAPRecorder != nullptr) return VC_ERR_BAD_PARAMS;
    gSVXAPRecorder = recorder;
    return MRConvertErrorCode(SVXRecorderSetVol(recorder, gSVXAPChannel, gSVXAPVolume));
  }
  if (gSVXAPRecorder != recorder) return VC_ERR_BAD_PARAMS;
  gSVXAPRecorder = nullptr;
  return VC_ERR_NONE;
}

VC_ERR_T SVX_AP_EnableEqualizer() {
  gSVXAPEqualizerOn = 1;
  SVXPlayerData_t* p = Player();
  return p == nullptr ? VC_ERR_NONE : MPConvertErrorCode(SVXPlayerEnableEqualizer(p));
}

VC_ERR_T SVX_AP_DisableEqualizer() {
  gSVXAPEqualizerOn = 0;
  SVXPlayerData_t* p = Player();
  return p == nullptr ? VC_ERR_NONE : MPConvertErrorCode(SVXPlayerDisableEqualizer(p));
}

VC_ERR_T SVX_AP_SetEqualizer(uint32_t preset, const char* levels) {
  if (preset != 0) return VC_ERR_NOT_SUPPORTED;
  if (levels == nullptr) return VC_ERR_BAD_PARAMS;
  DropLevels();
  SVXPlayerData_t* p = Player();
  if (p != nullptr) return MPConvertErrorCode(SVXPlayerSetEqualizer(p, levels));
  gSVXAPEqualizerLevels = Dup(levels);
  return gSVXAPEqualizerLevels != nullptr ? VC_ERR_NONE : VC_ERR_NO_MEMORY;
}

VC_ERR_T SVX_AP_EnableAnalyzer() { return VC_ERR_NOT_SUPPORTED; }
VC_ERR_T SVX_AP_DisableAnalyzer() { return VC_ERR_NOT_SUPPORTED; }
VC_ERR_T SVX_AP_GetEquBandNum() { return VC_ERR_NOT_SUPPORTED; }
VC_ERR_T SVX_AP_GetAnalyzer() { return VC_ERR_NONE; }
