// The framework audio player (OemAvPlayer.h): the engine of AMR, MP3, AAC,
// MPEG-4 audio, WMA and (on request) WAVE playback through the GL player
// layer. The framework player is not kept while paused: a pause records
// the position and destroys it; resume, jump and a change of output path
// build a new one and start it at the recorded position. The player's
// state and the application's indications follow the engine callback.
//
// The engine serves one player at a time; its flags are plain words the
// callback (on the media framework's player task) writes and the caller's
// task polls.
//
// Relies on the player port, the GL player layer, the sound device, the
// audio manager's paths, the DRM agent and the AV manager's file queries.
#include <cstdio>
#include <cstring>

#include "GL_Player.h"
#include "OemAvPlayer.h"
#include "chipkit/ChipKit.h"
#include "drm/DrmFiles.h"
#include "haud_api.h"

OemAvPlayerDebugCmdEntry OemAvPlayerDebugCmdHist[OEM_AV_PLAYER_CMD_HIST];
INT32 OemAvPlayerDebugCmdHistIndex = -1;
BOOL bOmxStarting = FALSE;
BOOL bOmxPausing = FALSE;
BOOL bChangePath = FALSE;

const OemAvEngineOps gOmxAudioEngine = {
    nullptr,  // created by the port itself (it needs no reader)
    _AvStartOmxAudioPlayer,
    _AvStopOmxAudioPlayer,
    _AvPauseOmxAudioPlayer,
    _AvResumeOmxAudioPlayer,
    _AvDeleteOmxAudioPlayer,
    _AvFastForwardOmxAudioPlayer,
    _AvFastReverseOmxAudioPlayer,
    _AvJumpToTimeOmxAudioPlayer,
    _AvGetCurrentLaptimeOmxAudioPlayer,
    _AvGetMetadataOmxAudoPlayer,
    nullptr,
    nullptr,
};

namespace {

void History(HAvPlayer h, OemAvPlayerDebugCmd cmd) {
  OemAvPlayerDebugCmdHistIndex = (OemAvPlayerDebugCmdHistIndex + 1) % OEM_AV_PLAYER_CMD_HIST;
  OemAvPlayerDebugCmdHist[OemAvPlayerDebugCmdHistIndex] = {h, cmd, OemAvTimer()};
}

void SetState(AvPlayerInfo* p, AvPlayerStatus s) { p->playerState = s; }

// Sets the state and tells the application.
void Report(HAvPlayer h, AvPlayerInfo* p, AvPlayerStatus s, OemEvtSendType how, UINT32 param = 0) {
  p->playerState = s;
  __OemAvSendIndication(h, s, how, param);
}

// Waits for the framework's answer to a start: 10 rounds of 40 ms.
BOOL __OemAvAudioWaitStartResponse() {
  for (int round = 1; round <= 10; ++round) {
    OsSleep(40);
    const INT32 last = Play_GetStatus();
    if (last == MP_START || last == MP_UPDATE || last == MP_ERROR || !bOmxStarting) return TRUE;
  }
  SysDebugPrintf(AV_CODE, "__OemAvAudioWaitStartResponse : total sleep %dms! No Response \n", 400);
  return FALSE;
}

// Waits for another answer: 20 rounds of 20 ms; only an error fails.
BOOL OemAvAudioWaitResponse(Mp_State state) {
  for (int round = 0; round < 20; ++round) {
    const INT32 last = Play_GetStatus();
    if (last == state || last == MP_ERROR) break;
    OsSleep(20);
  }
  if (Play_GetStatus() == MP_ERROR) {
    SysDebugPrintf(AV_CODE, "OemAvAudioWaitResponse : error!! \n");
    return FALSE;
  }
  return TRUE;
}

// Builds the framework player for the player's input (the GL layer's open
// is posted to "HMEDIA").
BOOL __OemAvGLMediaPlayerCreateEngine(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  const AvPlayerType type = p->inputMedia.type;
  if (type != AV_PLAYER_FILE && type != AV_PLAYER_BUF) {
    SysDebugPrintf(AV_CODE, "__OemAvCreateOmxAudioEngine : hPlayer(%d), Not Support Type(0x%x) \n",
                   h, type);
    return FALSE;
  }
  PLAY_CONFIG_TYPE config;
  GL_Play_Init(UINT32(h), &config);
  if (type == AV_PLAYER_FILE) {
    config.pBuf = nullptr;
    std::memcpy(config.playFileName, p->inputMedia.data.szFileName, sizeof config.playFileName);
    config.playFileName[sizeof config.playFileName - 1] = 0;
  } else {
    const char* name = nullptr;
    switch (p->inputMedia.codecType) {
      case AV_CODEC_AUDIO_AMR:
        name = ".amr";
        break;
      case AV_CODEC_AUDIO_MP3:
        name = ".mp3";
        break;
      case AV_CODEC_AUDIO_AAC:
        name = ".aac";
        break;
      case AV_CODEC_AUDIO_WMA:
        name = ".wma";
        break;
      default:
        SysDebugPrintf(AV_CODE,
                       "__OemAvCreateOmxAudioEngine : hPlayer(%d), Not Support codecType(0x%x) \n",
                       h, p->inputMedia.codecType);
        return FALSE;
    }
    config.pBuf = reinterpret_cast<char*>(p->inputMedia.data.pBuf);
    config.bufSize = p->inputMedia.size;
    std::snprintf(config.playFileName, sizeof config.playFileName, "%s", name);
  }
  config.CurrentOemhPlayer = UINT32(h);
  config.screenMgrcallback = nullptr;
  config.enginecallback = __OmxAudioPlayerEngineCallback;
  config.loopNum = 1;
  GL_Play_SetConfiguration(UINT32(h), &config);
  const int32_t r = GL_MediaPlayer_Create(UINT32(h));
  if (r != 0) {
    SysDebugPrintf(AV_CODE, "__OemAvGLMediaPlayerCreateEngine : hPlayer(%d) refused (%d)\n", h, r);
    return FALSE;
  }
  return TRUE;
}

// The framework player's stop and destroy, each answer awaited; an error
// answer leaves `failState` reported to the application.
BOOL StopAndDestroy(HAvPlayer h, AvPlayerInfo* p, AvPlayerStatus failState) {
  GL_MediaPlayer_Stop(UINT32(h));
  if (!OemAvAudioWaitResponse(MP_STOP)) Report(h, p, failState, AV_BOTH_TRANSFER);
  GL_MediaPlayer_Delete(UINT32(h));
  if (!OemAvAudioWaitResponse(MP_DESTROY)) {
    Report(h, p, failState, AV_BOTH_TRANSFER);
    return FALSE;
  }
  return TRUE;
}

// A new channel in place of the old one (muted output).
BOOL ReplaceChannel(HAvPlayer h, AvPlayerInfo* p) {
  if (!OemAvDropSndChannel(p)) return FALSE;
  return __OemAvSetSoundPath(h, SndPathType(p->sndPathType));
}

void Repeat(HAvPlayer h, AvPlayerInfo* p) {
  HAUD_ShutDownStereoPath();
  if (!OemAvDropSndChannel(p)) {
    SysDebugPrintf(AV_CODE, "__OmxAudioPlayerEngineCallback : hPlayer(%d) channel not deleted\n",
                   h);
    return;
  }
  _OemAvAcquireOMXSema(ULONG(-1));
  if (p->playerState != AV_PLAYER_STATE_PLAYING) {
    SysDebugPrintf(
        AV_CODE, "__OmxAudioPlayerEngineCallback : hPlayer(%d) is stopping by UI! Do not repeat!\n",
        h);
    _OemAvReleaseOMXSema();
    return;
  }
  GL_MediaPlayer_Stop(UINT32(h));
  GL_MediaPlayer_Delete(UINT32(h));
  HaudPathStates = 1;
  if (p->hSndChannel == SND_INVALID_CHANNEL &&
      !__OemAvSetSoundPath(h, SndPathType(p->sndPathType))) {
    _OemAvReleaseOMXSema();
    return;
  }
  for (int i = 0; i < 20 && HaudPathStates != 0; ++i) OsSleep(50);
  p->playpos = p->elapsedTime = 0;
  if (!__OemAvGLMediaPlayerCreateEngine(h)) {
    _OemAvReleaseOMXSema();
    return;
  }
  GL_MediaPlayer_Start(UINT32(h), 0, p->inputMedia.sndOutDevPath);
  _OemAvReleaseOMXSema();
}

void Error(HAvPlayer h, AvPlayerInfo* p, uintptr_t code) {
  AvPlayerStatus next = AV_PLAYER_STATE_PLAY_FAIL;
  UINT32 param = 0;
  switch (p->playerState) {
    case AV_PLAYER_STATE_CREATED:
    case AV_PLAYER_STATE_PLAYING:
      bOmxStarting = FALSE;
      param = AV_PLAYER_ERROR_BAD_CONTENT;
      break;
    case AV_PLAYER_STATE_STOPPING:
      next = AV_PLAYER_STATE_STOP_FAIL;
      break;
    case AV_PLAYER_STATE_PAUSING:
      next = AV_PLAYER_STATE_PAUSE_FAIL;
      break;
    case AV_PLAYER_STATE_RESUMING:
      next = AV_PLAYER_STATE_RESUME_FAIL;
      param = AV_PLAYER_ERROR_BAD_CONTENT;
      break;
    default:
      break;
  }
  if (code == VC_ERR_NOT_SUPPORTED) param = AV_PLAYER_ERROR_UNSUPPORTED_CODEC;
  if (code == VC_ERR_BAD_SOURCE) param = AV_PLAYER_ERROR_BAD_CONTENT;
  Report(h, p, next, AV_BOTH_TRANSFER, param);
}

}  // namespace

BOOL _AvCreateOmxAudioPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  History(h, OEM_AV_PLAYER_CMD_CREATE);
  p->playpos = p->elapsedTime = 0;
  bOmxStarting = bOmxPausing = bChangePath = FALSE;
  if (p->inputMedia.type == AV_PLAYER_FILE) {
    AvFileContentInfo scratch{};
    p->inputMedia.time = __AvGetFileRuntime(p->inputMedia.data.szFileName, &scratch);
  }
  Report(h, p, AV_PLAYER_STATE_CREATED, AV_EVENT_ONLY, 1);
  return TRUE;
}

BOOL _AvStartOmxAudioPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  History(h, OEM_AV_PLAYER_CMD_START);
  if (!OemAvDropSndChannel(p)) return FALSE;
  if (!__OemAvSetSoundPath(h, SndPathType(p->sndPathType))) {
    SysDebugPrintf(AV_CODE, "_AvStartOmxAudioPlayer : hPlayer(%d) , Create channel fail \n", h);
    return FALSE;
  }
  _OemAvAcquireOMXSema(ULONG(-1));
  if (!__OemAvGLMediaPlayerCreateEngine(h)) {
    _OemAvReleaseOMXSema();
    return FALSE;
  }
  bOmxStarting = TRUE;
  GL_MediaPlayer_Start(UINT32(h), p->playpos, p->inputMedia.sndOutDevPath);
  _OemAvReleaseOMXSema();
  __OemAvAudioWaitStartResponse();
  // A start the framework refused has left its failure state: it stays.
  if (Play_GetStatus() != MP_ERROR) SetState(p, AV_PLAYER_STATE_PLAYING);
  return TRUE;
}

BOOL _AvStopOmxAudioPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  History(h, OEM_AV_PLAYER_CMD_STOP);
  if (p->playerState == AV_PLAYER_STATE_PAUSED && !bOmxStarting) {
    Report(h, p, AV_PLAYER_STATE_STOPPED, AV_EVENT_ONLY);
    return TRUE;
  }
  for (int i = 0; i < 10 && bOmxStarting; ++i) __OemAvAudioWaitStartResponse();
  __OemAvOutputMute(h);
  bChangePath = FALSE;
  if (!OemAvDropSndChannel(p))
    SysDebugPrintf(AV_CODE, "_AvStopOmxAudioPlayer : hPlayer(%d) channel not deleted\n", h);
  _OemAvAcquireOMXSema(ULONG(-1));
  SetState(p, AV_PLAYER_STATE_STOPPING);
  const BOOL ok = StopAndDestroy(h, p, AV_PLAYER_STATE_STOP_FAIL);
  _OemAvReleaseOMXSema();
  return ok;
}

BOOL _AvPauseOmxAudioPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  History(h, OEM_AV_PLAYER_CMD_PAUSE);
  if (p->playerState == AV_PLAYER_STATE_RESUMING) {
    SysDebugPrintf(AV_CODE, "_AvPauseOmxAudioPlayer: hPlayer(%d) is resuming! Can not pause it! \n",
                   h);
    return FALSE;
  }
  SetState(p, AV_PLAYER_STATE_PAUSING);
  bOmxPausing = TRUE;
  __OemAvOutputMute(h);
  if (!OemAvDropSndChannel(p))
    SysDebugPrintf(AV_CODE, "_AvPauseOmxAudioPlayer : hPlayer(%d) channel not deleted\n", h);
  p->elapsedTime = p->playpos = GL_MediaPlayer_GetCurrentLaptime();
  _OemAvAcquireOMXSema(ULONG(-1));
  const BOOL ok = StopAndDestroy(h, p, AV_PLAYER_STATE_PAUSE_FAIL);
  _OemAvReleaseOMXSema();
  return ok;
}

BOOL _AvResumeOmxAudioPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  History(h, OEM_AV_PLAYER_CMD_RESUME);
  SetState(p, AV_PLAYER_STATE_RESUMING);
  if (!ReplaceChannel(h, p) || !__OemAvGLMediaPlayerCreateEngine(h)) return FALSE;
  bOmxStarting = TRUE;
  GL_MediaPlayer_Start(UINT32(h), p->playpos, p->inputMedia.sndOutDevPath);
  __OemAvAudioWaitStartResponse();
  return TRUE;
}

BOOL _AvDeleteOmxAudioPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  History(h, OEM_AV_PLAYER_CMD_DELETE);
  if (!OemAvDropSndChannel(p))
    SysDebugPrintf(AV_CODE, "_AvDeleteOmxAudioPlayer : hPlayer(%d) channel not deleted\n", h);
  if (p->inputMedia.type == AV_PLAYER_FILE && DrmIsWMDrmFile(p->inputMedia.data.szFileName))
    DrmFinalClose(p->inputMedia.data.szFileName);
  p->playpos = p->elapsedTime = 0;
  bOmxStarting = bOmxPausing = FALSE;
  Report(h, p, AV_PLAYER_STATE_CLOSED, AV_EVENT_ONLY);
  return TRUE;
}

BOOL _AvJumpToTimeOmxAudioPlayer(HAvPlayer h, UINT32 ms) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  History(h, OEM_AV_PLAYER_CMD_JUMPTO);
  const UINT32 total = p->inputMedia.time;
  // A time before the start comes as a negative number in the unsigned
  // argument: it starts from the beginning, not near the end.
  if (INT32(ms) < 0)
    ms = 0;
  else if (ms >= total)
    ms = total > 100 ? total - 100 : 0;
  p->playpos = p->elapsedTime = ms;
  if (p->hSndChannel == SND_INVALID_CHANNEL && !__OemAvSetSoundPath(h, SndPathType(p->sndPathType)))
    return FALSE;
  if (!__OemAvGLMediaPlayerCreateEngine(h)) return FALSE;
  bOmxStarting = TRUE;
  GL_MediaPlayer_Start(UINT32(h), ms, p->inputMedia.sndOutDevPath);
  return TRUE;
}

UINT32 _AvGetCurrentLaptimeOmxAudioPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return 0;
  switch (p->playerState) {
    case AV_PLAYER_STATE_CREATED:
    case AV_PLAYER_STATE_STOPPING:
    case AV_PLAYER_STATE_STOPPED:
    case AV_PLAYER_STATE_PAUSING:
    case AV_PLAYER_STATE_PAUSED:
    case AV_PLAYER_STATE_RESUMING:
    case AV_PLAYER_STATE_ENDOFCLIP:
    case AV_PLAYER_STATE_CLOSED:
      return p->elapsedTime;
    default:
      p->elapsedTime = GL_MediaPlayer_GetCurrentLaptime();
      return p->elapsedTime;
  }
}

BOOL _AvChangePathOmxAudioPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // The position the framework has reached: the stored one is only as
  // fresh as the last lap-time query.
  p->elapsedTime = GL_MediaPlayer_GetCurrentLaptime();
  p->playpos = p->elapsedTime;
  __OemAvOutputMute(h);
  if (!OemAvDropSndChannel(p))
    SysDebugPrintf(AV_CODE, "_AvChangePathOmxAudioPlayer : hPlayer(%d) channel not deleted\n", h);
  bChangePath = TRUE;
  GL_MediaPlayer_Stop(UINT32(h));
  if (!OemAvAudioWaitResponse(MP_STOP)) Report(h, p, AV_PLAYER_STATE_STOP_FAIL, AV_BOTH_TRANSFER);
  GL_MediaPlayer_Delete(UINT32(h));
  if ((p->hSndChannel == SND_INVALID_CHANNEL &&
       !__OemAvSetSoundPath(h, SndPathType(p->sndPathType))) ||
      !__OemAvGLMediaPlayerCreateEngine(h)) {
    bChangePath = FALSE;
    return TRUE;
  }
  GL_MediaPlayer_Start(UINT32(h), p->playpos, p->inputMedia.sndOutDevPath);
  return TRUE;
}

BOOL _AvFastForwardOmxAudioPlayer(HAvPlayer, INT32) { return FALSE; }
BOOL _AvFastReverseOmxAudioPlayer(HAvPlayer, INT32) { return FALSE; }
BOOL _AvGetMetadataOmxAudoPlayer(HAvPlayer, AvFileContentInfo*) { return TRUE; }

void __OmxAudioPlayerEngineCallback(uint32_t hPlayer, MP_CBMSG_t msg, uintptr_t param1,
                                    uintptr_t param2) {
  const HAvPlayer h = HAvPlayer(hPlayer);
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return;
  switch (msg) {
    case MP_CBMSG_START:
      if (bChangePath) {
        bChangePath = FALSE;
        __OemAvOutputUnMute(h);
        return;
      }
      bOmxStarting = FALSE;
      if (p->playerState == AV_PLAYER_STATE_STOPPING) return;
      if (p->playerState == AV_PLAYER_STATE_CLOSED) {
        // Deleted while it was starting.
        GL_MediaPlayer_Stop(hPlayer);
        GL_MediaPlayer_Delete(hPlayer);
        return;
      }
      Report(h, p, AV_PLAYER_STATE_PLAYING, AV_EVENT_ONLY);
      __OemAvOutputUnMute(h);
      return;
    case MP_CBMSG_STOP:
      if (bOmxPausing && p->playerState != AV_PLAYER_STATE_STOPPING)
        SetState(p, AV_PLAYER_STATE_PAUSING);
      if (bChangePath || p->playerState == AV_PLAYER_STATE_STOPPING ||
          p->playerState == AV_PLAYER_STATE_PAUSING || p->bRepeat)
        return;
      Report(h, p, AV_PLAYER_STATE_STOPPED, AV_EVENT_ONLY);
      return;
    case MP_CBMSG_FINISH:
      __OemAvOutputMute(h);
      if (p->bRepeat) {
        Repeat(h, p);
        return;
      }
      p->elapsedTime = GL_MediaPlayer_GetCurrentLaptime();
      Report(h, p, AV_PLAYER_STATE_ENDOFCLIP, AV_BOTH_TRANSFER);
      return;
    case MP_CBMSG_DESTROY:
      if (p->playerState == AV_PLAYER_STATE_STOPPING) {
        Report(h, p, AV_PLAYER_STATE_STOPPED, AV_EVENT_ONLY);
      } else if (p->playerState == AV_PLAYER_STATE_PAUSING) {
        bOmxPausing = FALSE;
        Report(h, p, AV_PLAYER_STATE_PAUSED, AV_EVENT_ONLY);
      } else if (!bChangePath && !p->bRepeat) {
        SetState(p, AV_PLAYER_STATE_CLOSED);
      }
      return;
    case MP_CBMSG_ERROR:
      Error(h, p, param1);
      return;
    case MP_CBMSG_UPDATE:
    case MP_CBMSG_TOTAL:
      return;
    default:
      SysDebugPrintf(AV_CODE,
                     "__OmxAudioPlayerEngineCallback default: hPlayer(%d), cb_msg(%d), (%s), "
                     "inParam1(%d), inParam2(%d)\n",
                     h, msg, AvPlayerStateName(p->playerState), int(param1), int(param2));
      return;
  }
}
