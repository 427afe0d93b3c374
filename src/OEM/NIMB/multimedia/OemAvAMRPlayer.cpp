// The AMR player (OemAvPlayer.h): AMR files and buffers through the audio
// manager's own AMR player. Every operation posts a request to
// "MEDIAAUDIO"; the answers set the player's state and send its
// indications from there.
//
// Relies on the player port's records, indications and output mute, the
// audio manager's AMR requests, the AMR reader's play time and the sound
// device.
#include "OemAvPlayer.h"
#include "audio_amr.h"

HAvPlayer hCurMCPlayer = -1;
BOOL bStatePause = FALSE;
INT32 sgSeek = 0;
UINT32 sgCurrentLapTime = 0;
UINT32 sgTotalTimeAmr = 0;

namespace {

// The player a pause is under way for: the pause gives up the active
// player before the audio manager's stop and end answers come, and those
// answers still belong to it.
HAvPlayer gPausingPlayer = -1;
// A repeat restarts the audio manager's player: its init and play answers
// are the clip going on, not news for the application.
bool gRepeating = false;
// A deleted active player gives up the audio manager's player before that
// player's last answers (its stop and end) come. They are no news for
// anyone, least for a player created after it, which the answers would
// otherwise reach as its own; they end with the next init or play answer,
// the first of a new audio manager's player.
bool gEndedAnswersPending = false;

AvPlayerInfo* AmrPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr || p->inputMedia.codecType != AV_CODEC_AUDIO_AMR) {
    SysDebugPrintf(AV_CODE, "_OemAvAMRPlayer: hPlayer(%d) is not an AMR player\n", h);
    return nullptr;
  }
  return p;
}

// The file flag of the audio manager's requests: 1 for a file, 0 for a
// buffer or URL, -1 for an input the player cannot take.
int FileFlag(const AvPlayerInfo* p) {
  switch (p->inputMedia.type) {
    case AV_PLAYER_FILE:
      return 1;
    case AV_PLAYER_BUF:
    case AV_PLAYER_URL:
      return 0;
    default:
      return -1;
  }
}

void PostSource(void (*request)(uintptr_t, uintptr_t, uintptr_t, uintptr_t), const AvPlayerInfo* p,
                int flag) {
  request(reinterpret_cast<uintptr_t>(p->inputMedia.data.szFileName),
          reinterpret_cast<uintptr_t>(p->inputMedia.data.pBuf), p->inputMedia.size,
          uintptr_t(flag));
}

void Report(HAvPlayer h, AvPlayerInfo* p, AvPlayerStatus s, OemEvtSendType how) {
  p->playerState = s;
  __OemAvSendIndication(h, s, how, 0);
}

bool NewChannel(HAvPlayer h, AvPlayerInfo* p) {
  OemAvDropSndChannel(p);
  return __OemAvAMRSetSoundPath(h, SND_TYPE_AMR);
}

// Waits (20 ms polls, at most 1 s) for the player to reach `state`.
void WaitFor(const AvPlayerInfo* p, UINT16 state) {
  for (int i = 0; i < 50 && p->playerState != state; ++i) OSTASK_Sleep(20);
}

}  // namespace

BOOL __OemAvAMRSetSoundPath(HAvPlayer h, SndPathType type) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  p->hSndChannel = OemAvNewSndChannel(p, h, type, p->mute.outDevMute);
  if (p->hSndChannel == SND_INVALID_CHANNEL) {
    SysDebugPrintf(AV_CODE, "__OemAvAMRSetSoundPath: hPlayer(%d) got no sound channel\n", h);
    return FALSE;
  }
  return TRUE;
}

BOOL _OemAvAMRPlayerCreate(HAvPlayer h) {
  AvPlayerInfo* p = AmrPlayer(h);
  if (p == nullptr) return FALSE;
  // The active player is ended first, this one too when it is created again.
  if (hCurMCPlayer != -1) _OemAvAMRPlayerDelete(hCurMCPlayer);
  hCurMCPlayer = h;
  sgCurrentLapTime = sgTotalTimeAmr = 0;
  sgSeek = 0;
  bStatePause = FALSE;
  const int flag = FileFlag(p);
  if (flag < 0) {
    SysDebugPrintf(AV_CODE, "_OemAvAMRPlayerCreate: type is wrong \n");
    return FALSE;
  }
  PostSource(HxAmrPlayInitReq, p, flag);
  return TRUE;
}

BOOL _OemAvAMRPlayerStart(HAvPlayer h) {
  AvPlayerInfo* p = AmrPlayer(h);
  if (p == nullptr) return FALSE;
  hCurMCPlayer = h;
  const int flag = FileFlag(p);
  if (!NewChannel(h, p) || flag < 0) return FALSE;
  PostSource(HxAmrPlayPlayReq, p, flag);
  __OemAvOutputUnMute(h);
  sgCurrentLapTime = 0;
  sgSeek = 0;
  return TRUE;
}

BOOL _OemAvAMRPlayerStop(HAvPlayer h) {
  bStatePause = FALSE;
  AvPlayerInfo* p = AmrPlayer(h);
  if (p == nullptr) return FALSE;
  if (p->playerState == AV_PLAYER_STATE_PLAYING || p->playerState == AV_PLAYER_STATE_STOPPED) {
    hCurMCPlayer = h;
    p->playerState = AV_PLAYER_STATE_STOPPING;
    HxAmrPlayStopReq();
    __OemAvOutputMute(h);
    OemAvDropSndChannel(p);
  } else if (h == hCurMCPlayer) {
    SysDebugPrintf(AV_CODE, "_OemAvAMRPlayerStop:  Stop - Invalid PlayerState \n");
    return FALSE;
  } else {
    p->playerState = AV_PLAYER_STATE_STOPPED;
  }
  sgCurrentLapTime = 0;
  sgSeek = 0;
  return TRUE;
}

BOOL _OemAvAMRPlayerPause(HAvPlayer h) {
  AvPlayerInfo* p = AmrPlayer(h);
  if (p == nullptr) return FALSE;
  if (p->playerState != AV_PLAYER_STATE_PLAYING) {
    SysDebugPrintf(AV_CODE, "_OemAvAMRPlayerPause: hPlayer(%d) is not playing\n", h);
    return TRUE;
  }
  hCurMCPlayer = h;
  sgSeek = 0;
  p->playpos = sgCurrentLapTime;
  p->playerState = AV_PLAYER_STATE_PAUSING;
  bStatePause = TRUE;
  gPausingPlayer = h;
  HxAmrPlayStopReq();
  HxAmrPlayEndReq();
  __OemAvOutputMute(h);
  OemAvDropSndChannel(p);
  hCurMCPlayer = -1;
  return TRUE;
}

BOOL _OemAvAMRPlayerResume(HAvPlayer h) {
  bStatePause = FALSE;
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  if (hCurMCPlayer == -1) {
    // The audio manager's player was ended by the pause: rebuild it at the
    // paused position.
    const UINT32 at = p->playpos;
    if (!_OemAvAMRPlayerCreate(h)) return FALSE;
    sgCurrentLapTime = at;
    WaitFor(p, AV_PLAYER_STATE_CREATED);
    PostSource(HxAmrPlayPlayReq, p, FileFlag(p));
    WaitFor(p, AV_PLAYER_STATE_PLAYING);
    HxAmrPlayPauseReq();
    WaitFor(p, AV_PLAYER_STATE_PAUSED);
    HxAmrPlaySeekReq(Int32(at / 1000));
  }
  if (AmrPlayer(h) == nullptr) return FALSE;
  if (p->playerState != AV_PLAYER_STATE_PAUSED)
    SysDebugPrintf(AV_CODE, "_OemAvAMRPlayerResume: hPlayer(%d) is not paused\n", h);
  hCurMCPlayer = h;
  sgSeek = 0;
  if (p->hSndChannel == SND_INVALID_CHANNEL) __OemAvAMRSetSoundPath(h, SND_TYPE_AMR);
  __OemAvOutputUnMute(h);
  HxAmrPlayResumeReq();
  return TRUE;
}

BOOL _OemAvAMRPlayerDelete(HAvPlayer h) {
  bStatePause = FALSE;
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  if (h == hCurMCPlayer) {
    gEndedAnswersPending = true;
    HxAmrPlayEndReq();
    __OemAvOutputMute(h);
    OemAvDropSndChannel(p);
    hCurMCPlayer = -1;
  } else {
    p->playerState = AV_PLAYER_STATE_CLOSED;
  }
  return TRUE;
}

namespace {

BOOL Seek(HAvPlayer h, INT32 speed, INT32 direction) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  hCurMCPlayer = h;
  if (speed > 0) {
    sgSeek = direction;
    HxAmrPlayPauseReq();
    __OemAvOutputMute(h);
  } else if (speed == 0) {
    sgSeek = 0;
    SndSetDevPath(p->hSndChannel);
    __OemAvOutputUnMute(h);
    OSTASK_Sleep(100);
    HxAmrPlayResumeReq();
  }
  return TRUE;
}

}  // namespace

BOOL _OemAvAMRPlayerFastForward(HAvPlayer h, INT32 speed) { return Seek(h, speed, 1); }
BOOL _OemAvAMRPlayerFastReverse(HAvPlayer h, INT32 speed) { return Seek(h, speed, -1); }

UINT32 _OemAvAMRPlayerGetCurrentLaptime(HAvPlayer h) {
  if (sgSeek != 0) HxAmrPlaySeekReq(sgSeek);
  if (hCurMCPlayer == -1) {
    const AvPlayerInfo* p = OemAvPlayer(h);
    return p != nullptr ? p->playpos : 0;
  }
  return sgCurrentLapTime;
}

UINT32 _OemAvAMRPlayerGetTotalTime(HAvPlayer h) {
  const AvPlayerInfo* p = OemAvPlayer(h);
  if (p != nullptr && (p->playerState == AV_PLAYER_STATE_NONE || sgTotalTimeAmr == 0))
    sgTotalTimeAmr = Audio_AMR_GetPlayTime(p->inputMedia.data.szFileName);
  return sgTotalTimeAmr;
}

BOOL _OemAvAMRPlayerGetMetadata(HAvPlayer h, AvFileContentInfo* info) {
  if (info == nullptr) return FALSE;
  hCurMCPlayer = h;
  info->duration = sgTotalTimeAmr;
  return TRUE;
}

void _AMRCB(UInt32 event, Int32 value) {
  const HAvPlayer h = hCurMCPlayer == -1 && bStatePause ? gPausingPlayer : hCurMCPlayer;
  if (event == MSG_AMRPLAY_INIT_RES || event == MSG_AMRPLAY_PLAY_RES)
    gEndedAnswersPending = false;
  else if (gEndedAnswersPending)
    return;
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return;
  switch (event) {
    case MSG_AMRPLAY_INIT_RES:
      if (gRepeating && value >= 0) {
        sgTotalTimeAmr = UINT32(value);
      } else if (value < 0) {
        Report(h, p, AV_PLAYER_STATE_CREATE_FAIL, AV_BOTH_TRANSFER);
      } else {
        sgTotalTimeAmr = UINT32(value);
        Report(h, p, AV_PLAYER_STATE_CREATED, AV_EVENT_ONLY);
      }
      break;
    case MSG_AMRPLAY_PLAY_RES:
      // A play the audio manager could not start (no session, no file) is
      // a failure, not a play.
      if (value < 0)
        Report(h, p, AV_PLAYER_STATE_PLAY_FAIL, AV_BOTH_TRANSFER);
      else if (gRepeating)
        p->playerState = AV_PLAYER_STATE_PLAYING;
      else
        Report(h, p, AV_PLAYER_STATE_PLAYING, AV_EVENT_ONLY);
      gRepeating = false;
      break;
    case MSG_AMRPLAY_STOP_RES:
      if (gRepeating) break;  // the stop of a repeat's restart
      // During a pause the audio manager answers the stop of its player
      // but sends no end answer for a stopped one: the stop is where the
      // pause is reached.
      p->playerState = bStatePause ? AV_PLAYER_STATE_PAUSED : AV_PLAYER_STATE_STOPPED;
      __OemAvSendIndication(h, p->playerState, AV_BOTH_TRANSFER, 0);
      break;
    case MSG_AMRPLAY_END_RES:
      Report(h, p, bStatePause ? AV_PLAYER_STATE_PAUSED : AV_PLAYER_STATE_CLOSED, AV_EVENT_ONLY);
      break;
    case MSG_AMRPLAY_GETTIME_RES:
    case MSG_AMRPLAY_CB_SEC_TICK:
      sgCurrentLapTime = UINT32(value);
      break;
    case MSG_AMRPLAY_GETTOTALTIME_RES:
      sgTotalTimeAmr = UINT32(value);
      break;
    case MSG_AMRPLAY_PAUSE_RES:
      if (sgSeek == 0) Report(h, p, AV_PLAYER_STATE_PAUSED, AV_EVENT_ONLY);
      break;
    case MSG_AMRPLAY_RESUME_RES:
      if (sgSeek == 0) Report(h, p, AV_PLAYER_STATE_PLAYING, AV_EVENT_ONLY);
      break;
    case MSG_AMRPLAY_CB_PLAY_END:
      if (sgSeek != 0) break;
      sgCurrentLapTime = sgTotalTimeAmr;
      if (p->bRepeat) {
        // Again from the beginning, without an indication; the source is
        // given as the player holds it (file or buffer).
        gRepeating = true;
        __OemAvOutputMute(h);
        OemAvDropSndChannel(p);
        HxAmrPlayStopReq();
        PostSource(HxAmrPlayInitReq, p, FileFlag(p));
        __OemAvAMRSetSoundPath(h, SND_TYPE_AMR);
        __OemAvOutputMute(h);
        PostSource(HxAmrPlayPlayReq, p, FileFlag(p));
        __OemAvOutputUnMute(h);
        sgCurrentLapTime = 0;
      } else {
        Report(h, p, AV_PLAYER_STATE_ENDOFCLIP, AV_BOTH_TRANSFER);
      }
      break;
    default:
      break;
  }
}
