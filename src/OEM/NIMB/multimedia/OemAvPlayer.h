// The player port: the OemAv entries through which the platform's AV
// player manager drives playback, and the engines behind them. At creation
// the port chooses, from the player's codec and input kind, a sound path
// type and one of the engines, and routes every later operation of that
// player to it:
// - the framework audio player (AMR, MP3, AAC, MPEG-4 audio, WMA and, when
//   the sound-state manager asks for it, WAVE) over the GL player layer;
// - the chip-maker melody player (MIDI, SMAF phrase, ADPCM, WAVE, iMelody,
//   SPM) and the DTMF player, both posting to the audio manager's
//   "MEDIAAUDIO" task;
// - the framework video player and the streaming-player bridge, which
//   register their operations (OemAvRegisterEngine) when they are part of
//   the image; a player chosen for an engine that is not there is refused.
// The port also gives the engines the media semaphore "AvOmxSema", the
// creation of a player's sound channel and the indications to the
// application.
//
// Every entry returns TRUE or FALSE and reports outcomes to the platform
// only through indications; the engines write a player's playerState
// before they send an indication, which carries that stored state.
//
// Concurrency: the entries run in the AV manager's task; engine callbacks
// arrive on the media framework's player task, "HMEDIA" and "MEDIAAUDIO"
// and write playerState and the indications from there. The framework
// players take the media semaphore around their calls into the GL layer.
//
// Relies on the AV manager's records and indications (host/platform/avmgr), the sound
// device and the board sound driver, the GL player layer, the audio
// manager's tasks, the DRM agent, the sound-state manager, the file manager
// and the OS layer.
#pragma once

#include "DevSound.h"
#include "SVXMediaPlayerApi.h"
#include "avmgr/AvManager.h"
#include "haud_msg.h"

constexpr UINT32 AV_CODE = MID_AVMEDIA;  // debug lines of the ports

// ---- Engines ------------------------------------------------------------------------------------
enum OemAvPlayerType : UINT8 {
  OEM_AV_OMX_AUDIO_PLAYER = 0,
  OEM_AV_OMX_VIDEO_PLAYER = 1,
  OEM_AV_ZOZE_PLAYER = 2,
  OEM_AV_DTMF_PLAYER = 3,
  OEM_AV_VE_PREVIEW_PLAYER = 4,
  OEM_AV_NEX_PLAYER = 5,
  OEM_AV_PLAYER_TYPE_COUNT = 6,
};
extern OemAvPlayerType avOemPlayerType[AV_PLAYER_MAX];

enum OemEvtSendType : UINT8 {
  AV_EVENT_ONLY = 0,
  AV_CALLBACK_ONLY = 1,
  AV_BOTH_TRANSFER = 2,
};

// Reads a buffered input's data (the AV manager's reader).
typedef INT32 (*AvReadDataCallback)(HAvPlayer hPlayer, UINT8* buffer, UINT32 length);

// The operations of an engine the port routes to; a missing operation is
// refused (FALSE, or 0 for the lap time).
struct OemAvEngineOps {
  BOOL (*create)(HAvPlayer hPlayer, AvReadDataCallback read);
  BOOL (*start)(HAvPlayer hPlayer);
  BOOL (*stop)(HAvPlayer hPlayer);
  BOOL (*pause)(HAvPlayer hPlayer);
  BOOL (*resume)(HAvPlayer hPlayer);
  BOOL (*remove)(HAvPlayer hPlayer);
  BOOL (*fastForward)(HAvPlayer hPlayer, INT32 speed);
  BOOL (*fastReverse)(HAvPlayer hPlayer, INT32 speed);
  BOOL (*jumpTo)(HAvPlayer hPlayer, UINT32 ms);
  // The position in the engine's own unit: ms for the audio engines,
  // seconds for the video player, the bridge's own value.
  UINT32 (*laptime)(HAvPlayer hPlayer);
  BOOL (*metadata)(HAvPlayer hPlayer, AvFileContentInfo* info);
  BOOL (*videoSize)(HAvPlayer hPlayer, UINT32* width, UINT32* height);
  // The framework video player keeps its position for a later resume.
  BOOL (*save)(HAvPlayer hPlayer);
};
// Registers the engine of a kind (the framework video player and the
// streaming bridge; the others are built in). NULL takes it away.
void OemAvRegisterEngine(OemAvPlayerType type, const OemAvEngineOps* ops);
const OemAvEngineOps* OemAvGetEngine(OemAvPlayerType type);

// ---- Saved player -------------------------------------------------------------------------------
struct AvSavedPlayerInfo {
  BOOL bSaved;
  BOOL bPaused;
  BOOL bIsStreaming;
  BOOL bSeeking;
  BOOL bRingtone;
  HAvPlayer hSavedPlayer;
  UINT32 SElapsedTime;
  UINT16 PlayerState;
};
extern AvSavedPlayerInfo SavedPlayerInfo;
extern ULONG lapTime;
extern UINT32 video_width, video_height;
extern HSemaphore ghAvOMXSema;

// ---- Port entries -------------------------------------------------------------------------------
BOOL OemAvInitPlayer();
BOOL OemAvDeInitPlayer();
BOOL OemAvCreatePlayer(HAvPlayer hPlayer, AvReadDataCallback read);
BOOL OemAvStartPlayer(HAvPlayer hPlayer);
BOOL OemAvStopPlayer(HAvPlayer hPlayer);
BOOL OemAvPausePlayer(HAvPlayer hPlayer);
BOOL OemAvResumePlayer(HAvPlayer hPlayer);
BOOL OemAvDeletePlayer(HAvPlayer hPlayer);
BOOL OemAvFastForwardPlayer(HAvPlayer hPlayer, INT32 speed);
BOOL OemAvFastReversePlayer(HAvPlayer hPlayer, INT32 speed);
BOOL OemAvJumpToTimePlayer(HAvPlayer hPlayer, UINT32 startTime);
BOOL OemAvMutePlayer(HAvPlayer hPlayer, AvMutePlayerInfo mute);
BOOL OemAvGetMuteState(HAvPlayer hPlayer, AvMutePlayerInfo* mute);
BOOL OemAvSetVolumeLevel(HAvPlayer hPlayer, AvAudioVolume volume);
INT32 OemAvGetVolumeLevel(HAvPlayer hPlayer);
BOOL OemAvSetRepeatPlay(HAvPlayer hPlayer);
UINT32 OemAvGetCurrentLaptime(HAvPlayer hPlayer);
BOOL OemAvGetMetadata(HAvPlayer hPlayer, AvFileContentInfo* info);
BOOL OemAvSetPlayerSoundPath(HAvPlayer hPlayer, SndOutDevPath path);
BOOL OemAvGetPlayerSoundPath(HAvPlayer hPlayer, SndOutDevType* device);
BOOL OemAvGetPlayerVideoSize(HAvPlayer hPlayer, UINT32* width, UINT32* height);
BOOL OemAvSetPlayerVideoSize(HAvPlayer hPlayer, UINT32 width, UINT32 height);
UINT32 OemAvGetYamahaFileDuration(const UINT8* data, UINT32 size, AvCodecType codec);
BOOL OemAvSetCallRequest();
BOOL OemAvSetCallend();
BOOL OemAvSetAlarmRequest();
BOOL OemAvSetAlarmend();
BOOL OemAVRecoverPlayer(HAvPlayer hPlayer);
BOOL OemAVUnRegisterDamHandle(INT32 handle);
UINT16 AvGetActivePlayerState();
UINT8 AvGetActivePlayerSndPathType();
BOOL __OemAvSendIndication(HAvPlayer hPlayer, UINT16 status, OemEvtSendType sendType,
                           UINT32 parameter);
BOOL __OemAvSetSoundPath(HAvPlayer hPlayer, SndPathType type);
BOOL _OemAvAcquireOMXSema(ULONG timeout);
BOOL _OemAvReleaseOMXSema();
// The codec's sound path type and engine; FALSE for a codec no engine plays.
BOOL __OemAvGetSndPathPlayerType(HAvPlayer hPlayer, SndPathType* type, OemAvPlayerType* engine);

// Entries that change nothing.
BOOL OemAvSetRunningTime(HAvPlayer hPlayer, UINT32 ms);
BOOL OemAvSetPlayerCurRate(HAvPlayer hPlayer, UINT32 rate);
BOOL _OemAvRotateVideo(HAvPlayer hPlayer);
BOOL _OemAvAdjustCurrentFrame(HAvPlayer hPlayer);
BOOL OemAvStartBufferedPlayer(HAvPlayer hPlayer);
BOOL OemAvPauseBufferedPlayer(HAvPlayer hPlayer);
BOOL OemAvResumeBufferedPlayer(HAvPlayer hPlayer);
BOOL OemAvStopBufferedPlayer(HAvPlayer hPlayer);
BOOL OemAvFastForwardBufferedPlayer(HAvPlayer hPlayer);
BOOL OemAvFastReverseBufferedPlayer(HAvPlayer hPlayer);
BOOL OemAvSetPlayerPosition(HAvPlayer hPlayer);
BOOL OemAvGetPlayerVideoDisp(HAvPlayer hPlayer);
BOOL OemAvSetPlayerVideoDisp(HAvPlayer hPlayer);
BOOL OemAvSetPlayerVideoDispEx(HAvPlayer hPlayer);
INT32 __OemAvGetMultiCh();
BOOL OemAvDisplayFirstFrameAfterStop(HAvPlayer hPlayer);
BOOL IsPVEngineActive();
BOOL OemAvGetTCCMetadata(HAvPlayer hPlayer);
BOOL OemAvBufferedPlayerPushData(HAvPlayer hPlayer, const UINT8* data, UINT32 length);
BOOL OemAvFlushBufferedPlayer(HAvPlayer hPlayer);

// ---- Framework audio player ---------------------------------------------------------------------
// The GL layer's last engine message as Play_GetStatus reads it.
enum Mp_State : INT32 {
  MP_START = 0,
  MP_PAUSE = 1,
  MP_RESUME = 2,
  MP_STOP = 3,
  MP_FINISH = 4,
  MP_LOOP = 5,
  MP_UPDATE = 6,
  MP_ERROR = 7,
  MP_DESTROY = 8,
};

enum OemAvPlayerDebugCmd : UINT32 {
  OEM_AV_PLAYER_CMD_CREATE = 1,
  OEM_AV_PLAYER_CMD_START = 2,
  OEM_AV_PLAYER_CMD_STOP = 3,
  OEM_AV_PLAYER_CMD_PAUSE = 4,
  OEM_AV_PLAYER_CMD_RESUME = 5,
  OEM_AV_PLAYER_CMD_DELETE = 6,
  OEM_AV_PLAYER_CMD_JUMPTO = 7,
};
struct OemAvPlayerDebugCmdEntry {
  INT32 hPlayer;
  OemAvPlayerDebugCmd cmd;
  UINT32 tick;
};
constexpr int OEM_AV_PLAYER_CMD_HIST = 40;
extern OemAvPlayerDebugCmdEntry OemAvPlayerDebugCmdHist[OEM_AV_PLAYER_CMD_HIST];
extern INT32 OemAvPlayerDebugCmdHistIndex;  // the last entry written, -1 before the first

// Module flags of the one player the engine serves at a time.
extern BOOL bOmxStarting;
extern BOOL bOmxPausing;
extern BOOL bChangePath;

BOOL _AvCreateOmxAudioPlayer(HAvPlayer hPlayer);
BOOL _AvStartOmxAudioPlayer(HAvPlayer hPlayer);
BOOL _AvStopOmxAudioPlayer(HAvPlayer hPlayer);
BOOL _AvPauseOmxAudioPlayer(HAvPlayer hPlayer);
BOOL _AvResumeOmxAudioPlayer(HAvPlayer hPlayer);
BOOL _AvDeleteOmxAudioPlayer(HAvPlayer hPlayer);
BOOL _AvJumpToTimeOmxAudioPlayer(HAvPlayer hPlayer, UINT32 ms);
UINT32 _AvGetCurrentLaptimeOmxAudioPlayer(HAvPlayer hPlayer);
BOOL _AvChangePathOmxAudioPlayer(HAvPlayer hPlayer);
BOOL _AvFastForwardOmxAudioPlayer(HAvPlayer hPlayer, INT32 speed);
BOOL _AvFastReverseOmxAudioPlayer(HAvPlayer hPlayer, INT32 speed);
BOOL _AvGetMetadataOmxAudoPlayer(HAvPlayer hPlayer, AvFileContentInfo* info);
void __OmxAudioPlayerEngineCallback(uint32_t hPlayer, MP_CBMSG_t msg, uintptr_t param1,
                                    uintptr_t param2);
extern const OemAvEngineOps gOmxAudioEngine;

// ---- Melody and tone player ---------------------------------------------------------------------
// The kit's standard tones.
enum SpeakerTone_t : UINT8 {
  SPEAKERTONE_ZERO = 0,
  SPEAKERTONE_ONE,
  SPEAKERTONE_TWO,
  SPEAKERTONE_THREE,
  SPEAKERTONE_FOUR,
  SPEAKERTONE_FIVE,
  SPEAKERTONE_SIX,
  SPEAKERTONE_SEVEN,
  SPEAKERTONE_EIGHT,
  SPEAKERTONE_NINE,
  SPEAKERTONE_STAR,
  SPEAKERTONE_POUND,
  SPEAKERTONE_DIALING,
  SPEAKERTONE_RINGING,
  SPEAKERTONE_BUSY,
  SPEAKERTONE_CONGESTION,
  SPEAKERTONE_CALL_WAITING,
  SPEAKERTONE_ERROR,
};

enum SndDtmfPlayType : UINT8 {
  SND_DTMF_TYPE_TONE = 0,
  SND_DTMF_TYPE_TONE_ID = 1,
  SND_DTMF_TYPE_TONE_FREQ = 2,
  SND_DTMF_TYPE_TONE_FLEX = 3,
  SND_DTMF_TYPE_SOUND_ID = 4,
};

constexpr UINT32 SND_DTMF_BUF_SIZE = 1024;
struct SndDtmfInfo {
  UINT8 dataBuf[SND_DTMF_BUF_SIZE];
  UINT32 bufSize;
  UINT32 playCount;  // entries
  UINT32 curPlayCount;
  UINT32 loopCount;
  UINT32 curLoopCount;
  UINT32 stopSignal;
  SndDtmfPlayType playType;
};
extern SndDtmfInfo gSndCurDTMFInfo;

// Module state.
extern Int32& hCurZozePlayer;  // the player that owns the synthesizer, -1 none
extern BOOL bAvActiveMA3SinglePlay;
extern BOOL bAVActiveDTMFPlay;
extern UINT32 AvActiveMA3MultiPlay;  // SMAF phrase plays (kept by the platform)
extern INT32 Zoze_FF_REW_Interval;
// Per player (indexed by player number).
extern UINT32 sgTotalTime[AV_PLAYER_MAX];
extern UINT32 sgLastTickUpdateTime[AV_PLAYER_MAX];
extern UINT32 sgLastUpdateCurrentLapTime[AV_PLAYER_MAX];
extern BOOL bSeeking[AV_PLAYER_MAX];
extern UINT32 sgSeekStartTime[AV_PLAYER_MAX];

// The serving networks on which a ring-back tone is made locally.
struct BypassNetworkRingbackTone {
  UINT16 mcc;
  UINT16 mnc;
};
extern const BypassNetworkRingbackTone BypassNetworkRingbackToneList[2];
// TRUE when the serving network is one of the list.
BOOL Is_BypassNetworkRingbackTone();

BOOL _AvCreateZozePlayer(HAvPlayer hPlayer, AvReadDataCallback read);
BOOL _AvStartZozePlayer(HAvPlayer hPlayer);
BOOL _AvStopZozePlayer(HAvPlayer hPlayer);
BOOL _AvPauseZozePlayer(HAvPlayer hPlayer);
BOOL _AvResumeZozePlayer(HAvPlayer hPlayer);
BOOL _AvFastForwardZozePlayer(HAvPlayer hPlayer, INT32 speed);
BOOL _AvFastReverseZozePlayer(HAvPlayer hPlayer, INT32 speed);
BOOL _AvDeleteZozePlayer(HAvPlayer hPlayer);
UINT32 _AvGetCurrentLaptimeZozePlayer(Int32 hPlayer);
BOOL _AvGetMetadataZozePlayer(HAvPlayer hPlayer, AvFileContentInfo* info);
UINT32 AvGetZozeFileDuration(const UINT8* data, UINT32 size, AvCodecType type);
BOOL __OemAvOutputMute(HAvPlayer hPlayer);
BOOL __OemAvOutputUnMute(HAvPlayer hPlayer);
BOOL __OemAvIsPaused(HAvPlayer hPlayer);
SpeakerTone_t OemAvAudioChangeToneSndType(UINT8 tone);
OemAUDIO_FORMAT_t OemAvAudioChangeSndType(UINT8 sndPathType);
BOOL OemPlayStdDtmfReqToHaud(HAvPlayer hPlayer, SpeakerTone_t tone, UINT32 duration);
BOOL OemPlayGenDtmfReqToHaud(HAvPlayer hPlayer, UINT8 superimpose, UINT16 duration, UINT16 freq1,
                             UINT16 freq2);
BOOL OemPlayGenDoubleDtmfReqToHaud(HAvPlayer hPlayer, UINT8 superimpose, UINT16 duration,
                                   UINT16 freq1, UINT16 freq2);
BOOL __OemAvPlayMASound(HAvPlayer hPlayer, OemAUDIO_FORMAT_t format, UINT8* data, UINT32 size,
                        UINT8 loops, UINT16 channels);
BOOL __OemAvStopMASoundEx(HAvPlayer hPlayer);
BOOL __OemAvStopMASound();
BOOL __OemAvPlayDTMF(HAvPlayer hPlayer, const UINT8* data, UINT32 size, INT32 loops);
BOOL __OemSndPlayDTMF(HAvPlayer hPlayer, const UINT8* data, SndDtmfPlayType type, UINT32 index);
BOOL __OemAvStopDTMF();
void ZozeCB(InterTaskMsg_t* message);
void DtmfCB(InterTaskMsg_t* message);
void __ZozeWaitStopDone(UINT32 count, UINT32 stepMs);
extern const OemAvEngineOps gZozeEngine;

// ---- AMR player ---------------------------------------------------------------------------------
// Plays AMR through the audio manager's own AMR player on "MEDIAAUDIO" for
// the AV manager, which calls these operations directly; the manager's
// answers come back through _AMRCB. One AMR player is active at a time.
extern HAvPlayer hCurMCPlayer;  // the active AMR player, -1 none
extern BOOL bStatePause;        // a pause is under way: the end answer means PAUSED
extern INT32 sgSeek;            // 0 none, 1 forward, -1 reverse
extern UINT32 sgCurrentLapTime;
extern UINT32 sgTotalTimeAmr;

BOOL _OemAvAMRPlayerCreate(HAvPlayer hPlayer);
BOOL _OemAvAMRPlayerStart(HAvPlayer hPlayer);
BOOL _OemAvAMRPlayerStop(HAvPlayer hPlayer);
BOOL _OemAvAMRPlayerPause(HAvPlayer hPlayer);
BOOL _OemAvAMRPlayerResume(HAvPlayer hPlayer);
BOOL _OemAvAMRPlayerDelete(HAvPlayer hPlayer);
BOOL _OemAvAMRPlayerFastForward(HAvPlayer hPlayer, INT32 speed);
BOOL _OemAvAMRPlayerFastReverse(HAvPlayer hPlayer, INT32 speed);
UINT32 _OemAvAMRPlayerGetCurrentLaptime(HAvPlayer hPlayer);
UINT32 _OemAvAMRPlayerGetTotalTime(HAvPlayer hPlayer);
BOOL _OemAvAMRPlayerGetMetadata(HAvPlayer hPlayer, AvFileContentInfo* info);
BOOL __OemAvAMRSetSoundPath(HAvPlayer hPlayer, SndPathType type);
// The audio manager's answers (MSG_AMRPLAY_INIT_RES to
// MSG_AMRPLAY_CB_SEC_TICK) with their value.
void _AMRCB(UInt32 event, Int32 value);

// ---- Shared helpers of the ports ----------------------------------------------------------------
// The record of a player number, NULL outside 0 to 63 or without a record.
AvPlayerInfo* OemAvPlayer(HAvPlayer hPlayer);
// Creates a sound channel for a player from its volume, path and mute; the
// output mute given (the engines unmute when playback has begun).
HSndChannel OemAvNewSndChannel(const AvPlayerInfo* p, HAvPlayer hPlayer, SndPathType type,
                               BOOL outDevMute);
// Deletes the player's channel (if any) and forgets it; FALSE when the
// deletion failed.
BOOL OemAvDropSndChannel(AvPlayerInfo* p);
// The media semaphores of the ports: creating one that exists, or
// deleting, taking or giving one that does not, is an ASSERTION_REQUIRE
// report and does nothing.
void OemAvSemaCreate(HSemaphore* phAvSema, const char* name);
void OemAvSemaDelete(HSemaphore* phAvSema);
BOOL OemAvSemaAcquire(HSemaphore* phAvSema, ULONG timeout);
BOOL OemAvSemaRelease(HSemaphore* phAvSema);
// Milliseconds of the system's clock.
UINT32 OemAvTimer();
