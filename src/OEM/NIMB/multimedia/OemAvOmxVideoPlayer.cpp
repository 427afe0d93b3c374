// The framework video player (OemAvOmxVideoPlayer.h): creation with the
// clip's kind and size checked, the frames shown in the player's canvas,
// the engine callback's states and events, stop, pause, resume, jump,
// repeat and end of file, and the parking of a playing video while another
// player has the sound.
//
// Relies on the player port, the GL player layer, the sound device, the
// LCD's refresh-rate control, the DRM agent and the AV manager's file
// queries.
#include "OemAvOmxVideoPlayer.h"

#include <algorithm>
#include <cstring>

#include "disp_software.h"
#include "drm/DrmFiles.h"

OemAvVideoCanvas* hVideoCanvas[AV_PLAYER_MAX];
OmxAvVideoPlayerInfo omxVideoPlayerInfo = {};
OemxAvSaveVideoPlayer saveOmxVideoPlayerInfo = {-1, 0, FALSE, 0};
BOOL bOmxVideoStarting = FALSE;

const OemAvEngineOps gOmxVideoEngine = {
    _AvCreateOmxVideoPlayer,
    _AvStartOmxVideoPlayer,
    _AvStopOmxVideoPlayer,
    _AvPauseOmxVideoPlayer,
    _AvResumeOmxVideoPlayer,
    _AvDeleteOmxVideoPlayer,
    nullptr,
    nullptr,
    _AvJumpToTimeOmxVideoPlayer,
    _AvGetCurrentLaptimeOmxVideoPlayer,
    nullptr,
    _OemAvOmxVideoPlayerGetVideoSize,
    _AvSaveOmxVideoPlayer,
};

void OemAvRegisterOmxVideoPlayer() {
  OemAvRegisterEngine(OEM_AV_OMX_VIDEO_PLAYER, &gOmxVideoEngine);
}

namespace {

constexpr UINT32 kPauseEndMarginMs = 500;

OmxAvVideoPlayerInfo& V = omxVideoPlayerInfo;
OemxAvSaveVideoPlayer& S = saveOmxVideoPlayerInfo;

bool IsParked(HAvPlayer h) { return S.hSavePlayer != -1 && S.hSavePlayer == h; }

void ClearParking() {
  S.currentTS = 0;
  S.hSavePlayer = -1;
  S.bSaveDone = FALSE;
}

void Report(HAvPlayer h, AvPlayerInfo* p, AvPlayerStatus s, UINT32 param = 0) {
  p->playerState = s;
  OemAvOmxVIdeoPlayerSendIndication(s, h, param);
}

SndPathType AudioPath(AvClipCodec c) {
  switch (c) {
    case AV_CLIP_AUDIO_AMR:
      return SND_TYPE_AMR;
    case AV_CLIP_AUDIO_AMR_WB:
      return SndPathType(14);
    case AV_CLIP_AUDIO_AAC:
      return SND_TYPE_AAC;
    case AV_CLIP_AUDIO_WMA:
      return SND_TYPE_WMA;
    default:
      return SND_TYPE_NONE;
  }
}

AvPlayerClipType ClipType(const AvVideoInfo& info) {
  const bool audio = info.audioCodec != AV_CLIP_CODEC_NONE;
  const bool video = info.videoCodec != AV_CLIP_CODEC_NONE;
  if (audio && video) return AV_PLAYER_CLIPTYPE_AUDIO_VIDEO;
  if (video) return AV_PLAYER_CLIPTYPE_VIDEO_ONLY;
  if (audio) return AV_PLAYER_CLIPTYPE_AUDIO_ONLY;
  return AV_PLAYER_CLIPTYPE_INVALID;
}

// The sound channel the clip's audio needs, when it has none yet; a clip
// without known audio plays without one.
BOOL EnsureChannel(HAvPlayer h, AvPlayerInfo* p) {
  if (p->hSndChannel != SND_INVALID_CHANNEL || p->sndPathType == SND_TYPE_NONE) return TRUE;
  return __OemAvSetSoundPath(h, SndPathType(p->sndPathType));
}

// Builds the framework player for the file (the GL layer's open is posted
// to "HMEDIA").
BOOL CreateEngine(HAvPlayer h, const AvPlayerInfo* p) {
  PLAY_CONFIG_TYPE& c = V.AvPlayConfig;
  GL_Play_Init(UINT32(h), &c);
  c.pBuf = nullptr;
  c.bufSize = 0;
  std::memset(c.playFileName, 0, sizeof c.playFileName);
  std::memcpy(c.playFileName, p->inputMedia.data.szFileName,
              std::min(sizeof c.playFileName - 1, sizeof p->inputMedia.data.szFileName));
  c.CurrentOemhPlayer = UINT32(h);
  c.enginecallback = OmxVideoPlayerEngineCallback;
  c.loopNum = 1;
  if (V.cliptype == AV_PLAYER_CLIPTYPE_VIDEO_ONLY || V.cliptype == AV_PLAYER_CLIPTYPE_AUDIO_VIDEO) {
    // The clip's window: the port places it at the origin (it gives no
    // position), the size is the clip's.
    c.start_x = c.start_y = 0;
    c.width = V.width;
    c.height = V.height;
    c.screenMgrcallback = OemAvDisplayVideoFrame;
  } else {
    c.screenMgrcallback = nullptr;
  }
  GL_Play_SetConfiguration(UINT32(h), &c);
  const int32_t r = GL_MediaPlayer_Create(UINT32(h));
  if (r != 0) {
    SysDebugPrintf(AV_CODE, "[_AvCreateOmxVideoPlayer] GL_MediaPlayer_Create refused (%d)\n", r);
    return FALSE;
  }
  return TRUE;
}

bool HasDrmExtension(const AvPlayerInfo* p) {
  return p->inputMedia.type == AV_PLAYER_FILE && Drm2IsDrmFileByExt(p->inputMedia.data.szFileName);
}

// The framework player's stop, its answer left to the engine callback.
BOOL StopFramework(HAvPlayer h, AvPlayerInfo* p) {
  __OemAvOutputMute(h);
  disp_recover_freq(RECOVER_FREQ_ON);
  p->playerState = AV_PLAYER_STATE_STOPPING;
  if (!OemAvDropSndChannel(p)) return FALSE;
  _OemAvAcquireOMXSema(ULONG(-1));
  GL_MediaPlayer_Stop(UINT32(h));
  _OemAvReleaseOMXSema();
  return TRUE;
}

BOOL DeleteFramework(HAvPlayer h, AvPlayerInfo* p) {
  if (!OemAvDropSndChannel(p)) return FALSE;
  _OemAvAcquireOMXSema(ULONG(-1));
  GL_MediaPlayer_Delete(UINT32(h));
  _OemAvReleaseOMXSema();
  return TRUE;
}

void ShowCanvas(OemAvVideoCanvas* c, const UINT8* frame, UINT32 width, UINT32 height) {
  c->inputBuffer = frame;
  c->shownX = c->shownY = 0;
  c->shownWidth = width;
  c->shownHeight = height;
  ++c->shows;
}

}  // namespace

// ---- Small queries ------------------------------------------------------------------------------

BOOL __OemAvOmxPlayerSupportResolution(UINT32 width, UINT32 height) {
  if (width <= OMX_VIDEO_MAX_WIDTH && height <= OMX_VIDEO_MAX_HEIGHT) return TRUE;
  SysDebugPrintf(
      AV_CODE,
      "__OemAvOmxPlayerSupportResolution: Error AV_PLAYER_ERROR_UNSUPPORTED_DISPLAY_SIZE! "
      "Clip Res. =[%dx%d].\n",
      int(width), int(height));
  return FALSE;
}

BOOL OemAvOmxVIdeoPlayerSendIndication(UINT16 event, HAvPlayer h, UINT32 parameter) {
  const AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr || p->eventListener.listener == ULONG(-1)) return FALSE;
  AvSendPlayerAppEvent(h, HEventHandler(p->eventListener.listener), event, parameter,
                       p->inputMedia.userParam);
  return TRUE;
}

void __OemAvSetVideoPlayerInfo(HAvPlayer h, UINT32, UINT32, UINT32 width, UINT32 height) {
  const AvPlayerInfo* p = OemAvPlayer(h);
  if (p != nullptr) V.totaltime = p->inputMedia.time;
  V.width = width;
  V.height = height;
  V.omx_cbHandler = 0;
  V.hCurVideoPlayer = 0;
}

BOOL _AvIsActiveOmxVideoPlayer() { return V.bInit && V.hCurVideoPlayer != -1; }
HAvPlayer _AvGetActiveOmxVideoPlayer() { return V.hCurVideoPlayer; }
BOOL _AvExistSaveOmxVideoPlayer() { return S.hSavePlayer != -1 && S.bSaveDone; }
BOOL _AvCheckSaveOmxVideoPlayer(HAvPlayer h) { return IsParked(h); }
BOOL _OemAvGetOmxVideoPlayerStarting() { return bOmxVideoStarting; }

BOOL _OemAvOmxVideoPlayerGetVideoSize(HAvPlayer, UINT32* width, UINT32* height) {
  if (width != nullptr) *width = V.width;
  if (height != nullptr) *height = V.height;
  return TRUE;
}

UINT32 _AvGetCurrentLaptimeOmxVideoPlayer(HAvPlayer h) {
  const UINT32 ms = IsParked(h) ? S.currentTS : GL_MediaPlayer_GetCurrentLaptime();
  return ms / 1000;
}

BOOL OemAvSetOmxPlayerVideoDisp(HAvPlayer, UINT32 x, UINT32 y, UINT32 width, UINT32 height,
                                MediaRotateType rotate) {
  Play_SetVideoDisp(x, y, width, height, 0, 0, 0, 0, 0, 0, rotate);
  return TRUE;
}

BOOL OemAvSetOmxPlayerVideoDispEx(HAvPlayer h, const AvPlayerDisplayInfo* info) {
  if (info == nullptr) return FALSE;
  return OemAvSetOmxPlayerVideoDisp(h, info->posX, info->posY, info->outImgWidth,
                                    info->outImgHeight, info->rotateType);
}

// ---- Create -------------------------------------------------------------------------------------

BOOL _AvCreateOmxVideoPlayer(HAvPlayer h, AvReadDataCallback) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  V = OmxAvVideoPlayerInfo{};
  V.bstoped = TRUE;
  V.hCurVideoPlayer = h;
  V.pPauseFrameBuff = nullptr;
  bOmxVideoStarting = FALSE;
  p->playpos = 0;
  if (p->inputMedia.type != AV_PLAYER_FILE) {
    SysDebugPrintf(AV_CODE, "[_AvCreateOmxVideoPlayer] type (%d) \n", int(p->inputMedia.type));
    return FALSE;
  }
  const char* name = p->inputMedia.data.szFileName;
  AvFileContentInfo scratch{};
  V.totaltime = __AvGetFileRuntime(name, &scratch);
  AvVideoInfo info{};
  if (AvGetVideoInfo(name, &info)) {
    p->sndPathType = AudioPath(info.audioCodec);
    V.cliptype = ClipType(info);
    V.width = info.width;
    V.height = info.height;
    if (!__OemAvOmxPlayerSupportResolution(V.width, V.height)) {
      SysDebugPrintf(AV_CODE, "[Unsupported Resolution] ****\n");
      Report(h, p, AV_PLAYER_STATE_CREATE_FAIL, AV_PLAYER_ERROR_UNSUPPORTED_VIDEO);
    }
  } else {
    SysDebugPrintf(AV_CODE, "[parsing fail!!!!] ****\n");
    Report(h, p, AV_PLAYER_STATE_CREATE_FAIL, AV_PLAYER_ERROR_UNSUPPORTED_VIDEO);
  }
  _OemAvAcquireOMXSema(ULONG(-1));
  const BOOL made = CreateEngine(h, p);
  _OemAvReleaseOMXSema();
  if (!made) return FALSE;
  if (!IsParked(h)) Report(h, p, AV_PLAYER_STATE_CREATED, V.cliptype);
  V.bInit = TRUE;
  return TRUE;
}

// ---- Start, stop, pause, resume -----------------------------------------------------------------

BOOL _AvStartOmxVideoPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr || !OemAvDropSndChannel(p)) return FALSE;
  if (!EnsureChannel(h, p)) return FALSE;
  _OemAvAcquireOMXSema(ULONG(-1));
  GL_MediaPlayer_Start(UINT32(h), p->playpos, p->inputMedia.sndOutDevPath);
  _OemAvReleaseOMXSema();
  disp_change_freq(CHANGE_FREQ_ON);
  bOmxVideoStarting = TRUE;
  return TRUE;
}

BOOL _AvStopOmxVideoPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  V.bstopping = TRUE;
  OemAvVideoCanvas* canvas = hVideoCanvas[h];
  if (IsParked(h)) {
    p->playerState = AV_PLAYER_STATE_STOPPED;
    V.bstoped = TRUE;
    if (canvas != nullptr) canvas->inputBuffer = nullptr;
    OemAvOmxVIdeoPlayerSendIndication(AV_PLAYER_STATE_STOPPED, h, 0);
    return TRUE;
  }
  if (!StopFramework(h, p)) return FALSE;
  for (UINT32 waited = 0; !V.bstoped && waited < 5000; waited += 200) OsSleep(200);
  if ((V.bstoped || V.bstopping) && canvas != nullptr) {
    canvas->inputBuffer = nullptr;
    canvas->inX = canvas->inY = 0;
    canvas->inWidth = V.width;
    canvas->inHeight = V.height;
  }
  V.pPauseFrameBuff = nullptr;  // the framework's picture buffers went with its stop
  return TRUE;
}

BOOL _AvPauseOmxVideoPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  const UINT32 now = GL_MediaPlayer_GetCurrentLaptime();
  if (now + kPauseEndMarginMs >= V.totaltime) {
    SysDebugPrintf(
        AV_CODE, "[_AvPauseOmxVideoPlayer] can not pause[%d]. current time =%d, totaltime = %d)\n",
        h, int(now), int(V.totaltime));
    return FALSE;
  }
  __OemAvOutputMute(h);
  p->playerState = AV_PLAYER_STATE_PAUSING;
  disp_recover_freq(RECOVER_FREQ_ON);
  if (!OemAvDropSndChannel(p)) return FALSE;
  GL_MediaPlayer_Pause(UINT32(h));
  return TRUE;
}

BOOL _AvResumeOmxVideoPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  if (IsParked(h)) return _AvRestoreOmxVideoPlayer();
  p->playerState = AV_PLAYER_STATE_RESUMING;
  if (!EnsureChannel(h, p)) return FALSE;
  disp_change_freq(CHANGE_FREQ_ON);
  GL_MediaPlayer_Resume(UINT32(h));
  return TRUE;
}

// ---- Jump, delete -------------------------------------------------------------------------------

BOOL _AvJumpToTimeOmxVideoPlayer(HAvPlayer h, UINT32 ms) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  if (ms % 1000 < 500) ms += 500;
  const UINT32 last = V.totaltime > 500 ? V.totaltime - 500 : 0;
  ms = std::min(ms, last);
  p->playpos = ms;
  if (IsParked(h)) {
    S.currentTS = ms;
    return _AvRestoreOmxVideoPlayer();
  }
  if (!GL_MediaPlayer_Seek(UINT32(h), ms)) return FALSE;
  disp_change_freq(CHANGE_FREQ_ON);
  if (!EnsureChannel(h, p)) return FALSE;
  return GL_MediaPlayer_Resume(UINT32(h));
}

BOOL _AvDeleteOmxVideoPlayer(HAvPlayer h) {
  bOmxVideoStarting = FALSE;
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  if (p->inputMedia.type == AV_PLAYER_FILE && DrmIsWMDrmFile(p->inputMedia.data.szFileName))
    DrmFinalClose(p->inputMedia.data.szFileName);
  if (IsParked(h)) {
    Report(h, p, AV_PLAYER_STATE_CLOSED);
    ClearParking();
    return TRUE;
  }
  if (!DeleteFramework(h, p)) return FALSE;
  Report(h, p, AV_PLAYER_STATE_CLOSED);
  V.bInit = FALSE;
  V.hCurVideoPlayer = -1;
  return TRUE;
}

// ---- Parking ------------------------------------------------------------------------------------

// The framework player is stopped and deleted without telling the
// application: while it is parked, the engine callback passes on no event
// but PLAYING, and the application keeps seeing the state it had.
BOOL _AvSaveOmxVideoPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  S.hSavePlayer = h;
  S.currentTS = GL_MediaPlayer_GetCurrentLaptime();
  S.state = p->playerState;
  // The canvas keeps the last picture shown, copied while the framework
  // still holds it (its picture buffers go with its stop).
  OemAvVideoCanvas* canvas = hVideoCanvas[h];
  if (canvas != nullptr && V.pPauseFrameBuff != nullptr) {
    const size_t bytes = size_t(V.width) * V.height * 3 / 2;
    canvas->surface.assign(V.pPauseFrameBuff, V.pPauseFrameBuff + bytes);
    canvas->inputBuffer = nullptr;
  }
  V.pPauseFrameBuff = nullptr;
  if (p->playerState != AV_PLAYER_STATE_STOPPED) {
    V.bstopping = TRUE;
    const BOOL stopping = StopFramework(h, p);
    for (int polls = 0; stopping && p->playerState != AV_PLAYER_STATE_STOPPED && polls < 100;
         ++polls)
      OsSleep(20);
    if (p->playerState != AV_PLAYER_STATE_STOPPED) {
      SysDebugPrintf(AV_CODE, "_AvSaveOmxVideoPlayer: hPlayer(%d) no MP_CBMSG_STOP event\n", h);
      p->playerState = S.state;
      ClearParking();
      return FALSE;
    }
  }
  if (!DeleteFramework(h, p)) return FALSE;
  V.bInit = FALSE;
  S.bSaveDone = TRUE;
  p->playerState = S.state;
  return TRUE;
}

BOOL _AvRestoreOmxVideoPlayer() {
  const HAvPlayer h = S.hSavePlayer;
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  const UINT32 at = S.currentTS;
  const UINT16 state = p->playerState;
  if (!_AvCreateOmxVideoPlayer(h, nullptr)) return FALSE;
  p->playerState = state;
  p->playpos = at;
  return _AvStartOmxVideoPlayer(h);
}

// ---- Repeat, end of file ------------------------------------------------------------------------

BOOL _AvRepeatPlayOmxVideoPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  if (p->hSndChannel == SND_INVALID_CHANNEL &&
      !__OemAvSetSoundPath(h, SndPathType(p->sndPathType))) {
    SysDebugPrintf(AV_CODE,
                   "[Fail][_AvRepeatPlayOmxVideoPlayer] hPlayer(%d) , Create channel fail \n", h);
    return FALSE;
  }
  p->playpos = 0;
  // At the end of the clip its framework player still exists (the layer
  // answers 2): it plays again as it is.
  const int32_t created = GL_MediaPlayer_Create(UINT32(h));
  if (created != 0 && created != 2) {
    SysDebugPrintf(AV_CODE, "[_AvRepeatPlayOmxVideoPlayer] GL_MediaPlayer_Create refused\n");
    return FALSE;
  }
  GL_MediaPlayer_Start(UINT32(h), 0, p->inputMedia.sndOutDevPath);
  if (Play_GetStatus() == MP_CBMSG_ERROR) {
    Report(h, p, AV_PLAYER_STATE_PLAY_FAIL);
    return FALSE;
  }
  Report(h, p, AV_PLAYER_STATE_PLAYING);
  return TRUE;
}

BOOL _AvEofOmxVideoPlayer(ULONG, HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  if (p->bRepeat) {
    const AvCodecType c = p->inputMedia.codecType;
    if (c == AV_CODEC_VIDEO_MPEG4 || c == AV_CODEC_VIDEO_MPEG4 + AV_CODEC_AUDIO_MPEG4)
      return _AvRepeatPlayOmxVideoPlayer(h);
    return TRUE;
  }
  switch (Play_GetStatus()) {
    case MP_CBMSG_ERROR:
      p->playerState = AV_PLAYER_STATE_CLOSE_FAIL;
      OemAvOmxVIdeoPlayerSendIndication(AV_PLAYER_STATE_STOP_FAIL, h, 0);
      return FALSE;
    case MP_CBMSG_FINISH:
      Report(h, p, AV_PLAYER_STATE_ENDOFCLIP);
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Framework callbacks ------------------------------------------------------------------------

void OemAvDisplayVideoFrame(uint8_t* frame, uint32_t, uint32_t width, uint32_t height,
                            uint32_t srcWidth, uint32_t srcHeight) {
  const HAvPlayer h = V.hCurVideoPlayer;
  AvPlayerInfo* p = OemAvPlayer(h);
  OemAvVideoCanvas* canvas = h >= 0 && h < AV_PLAYER_MAX ? hVideoCanvas[h] : nullptr;
  if (canvas == nullptr) {
    SysDebugPrintf(AV_CODE, "[OemAvDisplayVideoFrame]: hVideoCanvas is INVALID_HOBJECT\n");
    return;
  }
  if (p == nullptr || V.bstoped || V.bstopping) return;
  if (V.bnfirstframe) {
    V.pPauseFrameBuff = frame;
    canvas->inX = canvas->inY = 0;
    canvas->inWidth = srcWidth;
    canvas->inHeight = srcHeight;
    ShowCanvas(canvas, frame, width, height);
    return;
  }
  if (!__OemAvOmxPlayerSupportResolution(width, height)) {
    Report(h, p, AV_PLAYER_STATE_PLAY_FAIL, AV_PLAYER_ERROR_UNSUPPORTED_VIDEO);
    return;
  }
  if (width != V.width || height != V.height) {
    V.width = width;
    V.height = height;
    OemAvOmxVIdeoPlayerSendIndication(AV_PLAYER_STATE_UPDATE_MEDIA_INFO, h, 0);
  }
  V.pPauseFrameBuff = frame;
  canvas->inX = canvas->inY = 0;
  canvas->inWidth = srcWidth;
  canvas->inHeight = srcHeight;
  canvas->colorFormat = GRP_COLOR_FORMAT_YCBCR_420_PLANAR;
  ShowCanvas(canvas, frame, width, height);
  V.bnfirstframe = TRUE;
}

void OmxVideoPlayerEngineCallback(uint32_t hPlayer, MP_CBMSG_t msg, uintptr_t, uintptr_t) {
  const HAvPlayer h = HAvPlayer(hPlayer);
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return;
  AvPlayerStatus next;
  UINT32 param = 0;
  switch (msg) {
    case MP_CBMSG_START:
      V.bstoped = V.bstopping = FALSE;
      bOmxVideoStarting = FALSE;
      __OemAvOutputUnMute(h);
      next = AV_PLAYER_STATE_PLAYING;
      break;
    case MP_CBMSG_PAUSE:
      next = AV_PLAYER_STATE_PAUSED;
      break;
    case MP_CBMSG_RESUME:
      __OemAvOutputUnMute(h);
      next = AV_PLAYER_STATE_PLAYING;
      break;
    case MP_CBMSG_STOP:
      V.bstoped = TRUE;
      V.bstopping = FALSE;
      next = AV_PLAYER_STATE_STOPPED;
      break;
    case MP_CBMSG_FINISH:
      __OemAvOutputMute(h);
      next = AV_PLAYER_STATE_ENDOFCLIP;
      break;
    case MP_CBMSG_ERROR:
      next = AV_PLAYER_STATE_PLAY_FAIL;
      param = AV_PLAYER_ERROR_UNSUPPORTED_CODEC;
      break;
    default:
      return;
  }
  p->playerState = next;
  if (IsParked(h)) {
    if (next == AV_PLAYER_STATE_PLAYING) {
      OemAvOmxVIdeoPlayerSendIndication(next, h, param);
      ClearParking();
    }
  } else {
    OemAvOmxVIdeoPlayerSendIndication(next, h, param);
  }
  if (msg == MP_CBMSG_START) {
    OsSleep(200);
    if (HasDrmExtension(p)) OsSleep(300);
  }
}
