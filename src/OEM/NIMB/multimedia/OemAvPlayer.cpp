// The player port (OemAvPlayer.h): engine selection and the routing of
// every entry to the player's engine, the sound channel, volume, mute and
// output path of a player, the indications, the media semaphore and the
// shared helpers of the ports.
//
// Relies on the AV manager's records and indications, the sound device,
// the engines, the DRM agent, the sound-state manager, the file manager,
// the time manager and the OS layer.
#include "OemAvPlayer.h"

#include <cstring>

#include "OemAvHooks.h"
#include "OemAvNexPlayer.h"
#include "OemAvOmxVideoPlayer.h"
#include "TimeMgr.h"
#include "drm/DrmFiles.h"
#include "mediaport/MediaPort.h"

// The engine chosen for each player handle. OemAvCreatePlayer writes it, and every later entry
// switches on it, so its value for a handle means nothing before a create has got as far as
// choosing an engine.
OemAvPlayerType avOemPlayerType[AV_PLAYER_MAX];
// The saved-player handle starts at -1 because 0 is a valid player handle.
AvSavedPlayerInfo SavedPlayerInfo = {FALSE, FALSE, FALSE, FALSE, FALSE, -1, 0, 0};
ULONG lapTime = 0;
UINT32 video_width = 0, video_height = 0;
// INVALID_HOBJ marks "not created". The semaphore helpers below test for it before they touch the
// handle.
HSemaphore ghAvOMXSema = INVALID_HOBJ;

namespace {

// The engines that are not built in register themselves.
const OemAvEngineOps* gEngines[OEM_AV_PLAYER_TYPE_COUNT] = {&gOmxAudioEngine, nullptr, &gZozeEngine,
                                                            &gZozeEngine,     nullptr, nullptr};

// The sound-state manager's item that sends WAVE playback to the
// framework audio player when it reads 3.
constexpr UInt32 kSsmWaveEngineItem = 17;

// The default sound type and engine of one codec. __OemAvGetSndPathPlayerType may still replace
// either after the lookup.
struct CodecRow {
  AvCodecType codec;
  SndPathType type;
  OemAvPlayerType engine;
};
// Codes are compared for equality, not as bit masks, so a video code alone and the same code plus
// its audio code each need their own row. A codec without a row cannot be created at all.
constexpr CodecRow kCodecs[] = {
    {AV_CODEC_AUDIO_AMR, SND_TYPE_AMR, OEM_AV_OMX_AUDIO_PLAYER},
    {AV_CODEC_AUDIO_MP3, SND_TYPE_MP3, OEM_AV_OMX_AUDIO_PLAYER},
    {AV_CODEC_AUDIO_AAC, SND_TYPE_AAC, OEM_AV_OMX_AUDIO_PLAYER},
    {AV_CODEC_AUDIO_MIDI, SND_TYPE_MIDI, OEM_AV_ZOZE_PLAYER},
    {AV_CODEC_AUDIO_MMF_PHRASE_L1, SND_TYPE_PHRASEL1, OEM_AV_ZOZE_PLAYER},
    {AV_CODEC_AUDIO_ADPCM, SND_TYPE_ADPCM, OEM_AV_ZOZE_PLAYER},
    {AV_CODEC_AUDIO_WAVE, SND_TYPE_WAVE, OEM_AV_ZOZE_PLAYER},  // see WaveEngine
    {AV_CODEC_AUDIO_IMELODY, SND_TYPE_IMELODY, OEM_AV_ZOZE_PLAYER},
    {AV_CODEC_AUDIO_DTMF_TONE, SND_TYPE_DTMF, OEM_AV_DTMF_PLAYER},
    {AV_CODEC_AUDIO_DTMF_TONE_ID, SND_TYPE_DTMF, OEM_AV_DTMF_PLAYER},
    {AV_CODEC_AUDIO_DTMF_TONE_FREQ, SND_TYPE_DTMF, OEM_AV_DTMF_PLAYER},
    {AV_CODEC_AUDIO_DTMF_SOUND_ID, SND_TYPE_DTMF, OEM_AV_DTMF_PLAYER},
    {AV_CODEC_AUDIO_DTMF_TONE_FLEX, SND_TYPE_DTMF, OEM_AV_DTMF_PLAYER},
    {AV_CODEC_AUDIO_MPEG4, SND_TYPE_NONE, OEM_AV_OMX_AUDIO_PLAYER},  // the file's audio
    {AV_CODEC_AUDIO_SPM, SND_TYPE_SPM, OEM_AV_ZOZE_PLAYER},
    {AV_CODEC_AUDIO_WMA, SND_TYPE_WMA, OEM_AV_OMX_AUDIO_PLAYER},
    {AV_CODEC_VIDEO_WMV, SND_TYPE_WMA, OEM_AV_OMX_VIDEO_PLAYER},
    {AV_CODEC_VIDEO_WMV + AV_CODEC_AUDIO_WMA, SND_TYPE_WMA, OEM_AV_OMX_VIDEO_PLAYER},
    {AV_CODEC_VIDEO_MPEG4, SND_TYPE_NONE, OEM_AV_OMX_VIDEO_PLAYER},
    {AV_CODEC_VIDEO_MPEG4 + AV_CODEC_AUDIO_MPEG4, SND_TYPE_NONE, OEM_AV_OMX_VIDEO_PLAYER},
};

// Repeats the video codes that kCodecs sends to the video engine. A video codec added there must
// be added here too, or OemAvGetPlayerVideoSize answers FALSE for its files.
bool IsVideoCodec(AvCodecType c) {
  return c == AV_CODEC_VIDEO_WMV || c == AV_CODEC_VIDEO_WMV + AV_CODEC_AUDIO_WMA ||
         c == AV_CODEC_VIDEO_MPEG4 || c == AV_CODEC_VIDEO_MPEG4 + AV_CODEC_AUDIO_MPEG4;
}

bool In(UINT16 state, std::initializer_list<UINT16> states) {
  for (UINT16 s : states)
    if (s == state) return true;
  return false;
}

// A file named with an extension beginning "SDP" or "sdp".
bool IsSdpFile(const AvPlayerInfo* p) {
  // Only file players have a name to look at. Three characters are compared, so a longer extension
  // such as "sdpx" also counts.
  if (p->inputMedia.type != AV_PLAYER_FILE) return false;
  char ext[FM_FILEPATH_LEN_MAX] = {};
  FmGetFileExtEx(p->inputMedia.data.szFileName, ext, sizeof ext);
  return std::strncmp(ext, "SDP", 3) == 0 || std::strncmp(ext, "sdp", 3) == 0;
}

// The handle is checked before it indexes either array. The result is also null while no engine is
// registered for the player's type.
const OemAvEngineOps* Engine(HAvPlayer h) {
  return h >= 0 && h < AV_PLAYER_MAX ? gEngines[avOemPlayerType[h]] : nullptr;
}

// An engine operation, FALSE when the engine or the operation is missing.
template <typename... Args>
BOOL Call(HAvPlayer h, BOOL (*OemAvEngineOps::*op)(HAvPlayer, Args...), Args... args) {
  // The member pointer picks the operation, and Args is deduced from both it and the values, so
  // argument types must match the operation's exactly. Callers cannot tell a missing operation
  // from one that ran and failed: both give FALSE.
  const OemAvEngineOps* e = Engine(h);
  return e != nullptr && e->*op != nullptr ? (e->*op)(h, args...) : FALSE;
}

// Asks an active framework video player other than `h` to keep its
// position before another player takes the sound.
BOOL SaveActiveOmxPlayer(HAvPlayer h) {
  // Player h itself is skipped, since it is the one about to take over. With no other video player
  // playing or paused the result is TRUE, even if no video engine is registered.
  const OemAvEngineOps* video = gEngines[OEM_AV_OMX_VIDEO_PLAYER];
  for (HAvPlayer i = 0; i < AV_PLAYER_MAX; ++i) {
    const AvPlayerInfo* p = avPlayerInfo[i];
    if (i == h || p == nullptr || !p->bUsed || avOemPlayerType[i] != OEM_AV_OMX_VIDEO_PLAYER ||
        !In(p->playerState, {AV_PLAYER_STATE_PLAYING, AV_PLAYER_STATE_PAUSED}))
      continue;
    // A player that cannot be saved blocks the newcomer: the create or resume that asked for this
    // gives up with FALSE in most callers, before its own engine is touched.
    if (video == nullptr || video->save == nullptr || !video->save(i)) {
      SysDebugPrintf(AV_CODE,
                     "OemAvPlayerSaveActiveOmxPlayer: fail _AvSaveOmxVideoPlayer(). hPlayer =%d \n",
                     i);
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

// ---- Shared helpers -----------------------------------------------------------------------------

AvPlayerInfo* OemAvPlayer(HAvPlayer h) {
  // Null covers both a handle out of range and an empty slot. A record is returned even when its
  // bUsed is FALSE, so callers that care must test that themselves.
  return h >= 0 && h < AV_PLAYER_MAX ? avPlayerInfo[h] : nullptr;
}

HSndChannel OemAvNewSndChannel(const AvPlayerInfo* p, HAvPlayer h, SndPathType type,
                               BOOL outDevMute) {
  // The input mute comes from the player's record but the output mute from the caller, which lets
  // a channel be opened silent whatever the player's own setting is. The left value alone carries
  // the level; the right is passed as 0.
  SndInputParam in{};
  in.type = type;
  in.volume.leftVolume = p->volumeLevel.left;
  in.volume.rightVolume = 0;
  in.volume.presetID = p->volumeLevel.presetID;
  in.sndOutDevPath = SndOutDevPath(p->inputMedia.sndOutDevPath);
  in.hAvPlayer = h;
  in.sndMute.inDevMute = p->mute.inDevMute;
  in.sndMute.outDevMute = outDevMute;
  in.bExDevDisabled = FALSE;
  return SndCreateChannel(in);
}

// Having no channel counts as success, so this may be called repeatedly. If the deletion fails the
// handle is kept, and a later call can try again.
BOOL OemAvDropSndChannel(AvPlayerInfo* p) {
  if (p->hSndChannel == SND_INVALID_CHANNEL) return TRUE;
  if (!SndDeleteChannel(p->hSndChannel)) return FALSE;
  p->hSndChannel = SND_INVALID_CHANNEL;
  return TRUE;
}

// The count starts at 1: the semaphore is free at first and admits one holder at a time. A second
// create while the handle is valid is refused and leaves the existing semaphore in place.
void OemAvSemaCreate(HSemaphore* ph, const char* name) {
  if (!REQUIRE_TEXT(*ph == INVALID_HOBJ, "*phAvSema == INVALID_HOBJ")) return;
  *ph = OsCreateSemaphore(name, 1);
}

// The handle goes back to INVALID_HOBJ after the deletion, which is what allows a later
// OemAvSemaCreate and makes a second delete do nothing.
void OemAvSemaDelete(HSemaphore* ph) {
  if (!REQUIRE_TEXT(*ph != INVALID_HOBJ, "*phAvSema != INVALID_HOBJ")) return;
  OsDeleteSemaphore(*ph);
  *ph = INVALID_HOBJ;
}

// FALSE means either that the semaphore does not exist or that the OS call did not succeed, so the
// caller must not enter the guarded section or release afterwards.
BOOL OemAvSemaAcquire(HSemaphore* ph, ULONG timeout) {
  if (!REQUIRE_TEXT(*ph != INVALID_HOBJ, "*phAvSema != INVALID_HOBJ")) return FALSE;
  return OsAcquireSemaphore(*ph, timeout);
}

BOOL OemAvSemaRelease(HSemaphore* ph) {
  if (!REQUIRE_TEXT(*ph != INVALID_HOBJ, "*phAvSema != INVALID_HOBJ")) return FALSE;
  return OsReleaseSemaphore(*ph);
}

UINT32 OemAvTimer() { return UINT32(TmGetElapsedTime()); }

// Stores the pointer, not a copy, so the table of operations must stay alive as long as the port
// is used. A later call for the same type replaces the earlier entry.
void OemAvRegisterEngine(OemAvPlayerType type, const OemAvEngineOps* ops) {
  if (type < OEM_AV_PLAYER_TYPE_COUNT) gEngines[type] = ops;
}

const OemAvEngineOps* OemAvGetEngine(OemAvPlayerType type) {
  return type < OEM_AV_PLAYER_TYPE_COUNT ? gEngines[type] : nullptr;
}

// ---- Semaphore, init ----------------------------------------------------------------------------

BOOL OemAvInitPlayer() {
  // gEngines does not name the video engine, so creating a video player fails until its
  // registration here has run. This call must therefore come before the first OemAvCreatePlayer.
  OemAvInstallHooks();
  OemAvRegisterOmxVideoPlayer();
  OemAvRegisterNexPlayer();
  OemAvSemaCreate(&ghAvOMXSema, "AvOmxSema");
  return TRUE;
}

BOOL OemAvDeInitPlayer() {
  OemAvSemaDelete(&ghAvOMXSema);
  return TRUE;
}

BOOL _OemAvAcquireOMXSema(ULONG timeout) { return OemAvSemaAcquire(&ghAvOMXSema, timeout); }
BOOL _OemAvReleaseOMXSema() { return OemAvSemaRelease(&ghAvOMXSema); }

// ---- Engine selection, create -------------------------------------------------------------------

BOOL __OemAvGetSndPathPlayerType(HAvPlayer h, SndPathType* type, OemAvPlayerType* engine) {
  // On FALSE neither output is written. OemAvCreatePlayer gives both a starting value but uses
  // them only after TRUE.
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  const AvCodecType codec = p->inputMedia.codecType;
  const CodecRow* row = nullptr;
  for (const CodecRow& r : kCodecs)
    if (r.codec == codec) row = &r;
  // This refusal comes before the stream test below, so even a URL player needs a codec that has a
  // row.
  if (row == nullptr) {
    SysDebugPrintf(AV_CODE, "__OemAvGetSndPathPlayerType: hPlayer(%d) codec(0x%08x) refused\n", h,
                   codec);
    return FALSE;
  }
  *type = row->type;
  *engine = row->engine;
  // The table has SND_TYPE_NONE for MPEG-4 audio because the codec alone does not settle the type;
  // it is read from the file instead.
  if (codec == AV_CODEC_AUDIO_MPEG4)
    *type = SndPathType(AvMP4FFGetSndPathType(p->inputMedia.data.szFileName));
  if (codec == AV_CODEC_AUDIO_WAVE && SsmGetSoundItem(kSsmWaveEngineItem) == 3)
    *engine = OEM_AV_OMX_AUDIO_PLAYER;
  // Must stay last, as it overrides the engine from the table and from the WAVE setting. The sound
  // type is kept: a URL with the MP3 codec ends with SND_TYPE_MP3 and the NEX engine.
  if (p->inputMedia.type == AV_PLAYER_URL || IsSdpFile(p)) *engine = OEM_AV_NEX_PLAYER;
  return TRUE;
}

BOOL OemAvCreatePlayer(HAvPlayer h, AvReadDataCallback read) {
  AvPlayerInfo* p = OemAvPlayer(h);
  SndPathType type = SND_TYPE_NONE;
  OemAvPlayerType engine = OEM_AV_OMX_AUDIO_PLAYER;
  if (p == nullptr || !__OemAvGetSndPathPlayerType(h, &type, &engine)) return FALSE;
  // Type and engine are recorded before any engine is called, because Call finds the engine
  // through avOemPlayerType. They stay recorded if the create then fails.
  p->sndPathType = type;
  avOemPlayerType[h] = engine;
  switch (engine) {
    case OEM_AV_OMX_AUDIO_PLAYER:
      // The active video player is parked first, and the new player is created only if that
      // worked. The same order holds for the video and Zoze cases.
      if (!SaveActiveOmxPlayer(h) || !_AvCreateOmxAudioPlayer(h)) return FALSE;
      p->playerState = AV_PLAYER_STATE_CREATED;
      return TRUE;
    // Unlike the audio and Zoze cases, playerState is not set here. The engine's create has to
    // move the state itself, and the same goes for the NEX case.
    case OEM_AV_OMX_VIDEO_PLAYER:
      if (!SaveActiveOmxPlayer(h)) return FALSE;
      return Call(h, &OemAvEngineOps::create, read);
    case OEM_AV_ZOZE_PLAYER:
      if (!SaveActiveOmxPlayer(h) || !_AvCreateZozePlayer(h, read)) return FALSE;
      p->playerState = AV_PLAYER_STATE_CREATED;
      return TRUE;
    // No engine is called at creation and no video player is parked. The first engine call for a
    // tone player is _AvStartZozePlayer at start.
    case OEM_AV_DTMF_PLAYER:
      p->playerState = AV_PLAYER_STATE_CREATED;
      return TRUE;
    case OEM_AV_NEX_PLAYER:
      return Call(h, &OemAvEngineOps::create, read);
    default:
      return FALSE;
  }
}

// ---- Start, stop, pause, resume, delete ---------------------------------------------------------

BOOL OemAvStartPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // One stamp shared by all players: each start overwrites it, and a successful stop sets it to 0.
  lapTime = TmGetElapsedTime();
  BOOL ok = FALSE;
  switch (avOemPlayerType[h]) {
    case OEM_AV_OMX_AUDIO_PLAYER:
    case OEM_AV_OMX_VIDEO_PLAYER:
      SavedPlayerInfo.bSaved = TRUE;
      ok = Call(h, &OemAvEngineOps::start);
      break;
    case OEM_AV_ZOZE_PLAYER:
    case OEM_AV_DTMF_PLAYER:
      ok = _AvStartZozePlayer(h);
      break;
    case OEM_AV_NEX_PLAYER:
      // Returns directly, so a failed start of this engine leaves the sound channel alone, while
      // the other engines fall through to the clean-up below.
      return Call(h, &OemAvEngineOps::start);
    default:
      break;
  }
  if (ok) return TRUE;
  // A failed start must not leave its channel open. If the deletion fails too, the handle stays in
  // the record so that a later stop or delete can try again.
  if (p->hSndChannel != SND_INVALID_CHANNEL) {
    if (SndDeleteChannel(p->hSndChannel))
      p->hSndChannel = SND_INVALID_CHANNEL;
    else
      SysDebugPrintf(AV_CODE,
                     "OemAvStartPlayer: hPlayer(%d) failed to start the player and also failing in "
                     "sound channel deletion SndDeleteChannel()  %d\n",
                     h, p->hSndChannel);
  }
  return FALSE;
}

BOOL OemAvStopPlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // The media file is closed first, whatever the state and even if the stop fails later. Resetting
  // the handle keeps a second stop from closing it twice.
  if (p->inputMedia.type == AV_PLAYER_FILE && p->hMediaFile != INVALID_HOBJ) {
    DrmCloseFile(p->hMediaFile);
    p->hMediaFile = INVALID_HOBJ;
  }
  // Taken once, before any waiting. The video case does not use it, because the state can change
  // while that case sleeps, so it reads playerState afresh.
  const bool idle = In(p->playerState,
                       {AV_PLAYER_STATE_CREATED, AV_PLAYER_STATE_STOPPED, AV_PLAYER_STATE_CLOSED});
  BOOL ok = TRUE;
  switch (avOemPlayerType[h]) {
    case OEM_AV_OMX_AUDIO_PLAYER:
      if (!idle) {
        SavedPlayerInfo.bSaved = FALSE;
        ok = _AvStopOmxAudioPlayer(h);
      }
      break;
    case OEM_AV_OMX_VIDEO_PLAYER:
      if (p->playerState == AV_PLAYER_STATE_CREATED && _OemAvGetOmxVideoPlayerStarting()) {
        // The video player is still starting: its state leaves CREATED
        // when it has. A player that was never started is not waited for,
        // whatever other framework player has set the saved flag.
        for (int i = 0; i < 40 && p->playerState == AV_PLAYER_STATE_CREATED; ++i) OsSleep(50);
        // Reached after at most 40 calls of OsSleep(50), during which the caller's task is
        // blocked. Returning here skips the channel deletion below, so a player still starting
        // keeps its sound channel.
        if (p->playerState == AV_PLAYER_STATE_CREATED) {
          SysDebugPrintf(AV_CODE, "OemAvStopPlayer: AvStartPlayer already called. return FALSE\n");
          return FALSE;
        }
      }
      if (In(p->playerState,
             {AV_PLAYER_STATE_CREATED, AV_PLAYER_STATE_STOPPED, AV_PLAYER_STATE_CLOSED})) {
        // Nothing is running, so only the output is muted. ok stays TRUE and the sound channel is
        // still deleted below.
        __OemAvOutputMute(h);
      } else {
        SavedPlayerInfo.bSaved = FALSE;
        ok = Call(h, &OemAvEngineOps::stop);
      }
      break;
    case OEM_AV_ZOZE_PLAYER:
      if (!idle) ok = _AvStopZozePlayer(h);
      break;
    case OEM_AV_DTMF_PLAYER:
      // Tones share the Zoze stop, but only from these three states. In any other state the engine
      // is left alone and the stop goes on to the channel.
      if (In(p->playerState,
             {AV_PLAYER_STATE_PLAYING, AV_PLAYER_STATE_PAUSED, AV_PLAYER_STATE_ENDOFCLIP}))
        ok = _AvStopZozePlayer(h);
      break;
    case OEM_AV_NEX_PLAYER:
      ok = Call(h, &OemAvEngineOps::stop);
      break;
    default:
      break;
  }
  // After a failed engine stop the channel is still dropped, but the caller gets FALSE and lapTime
  // keeps its value.
  if (!ok) {
    OemAvDropSndChannel(p);
    return FALSE;
  }
  // A missing channel is only logged and the stop still succeeds. A channel that exists but cannot
  // be deleted makes it fail, with the handle kept.
  if (p->hSndChannel == SND_INVALID_CHANNEL) {
    SysDebugPrintf(AV_CODE,
                   "OemAvStopPlayer: hPlayer(%d) occurred error because of hSndChannel(%d).\n", h,
                   p->hSndChannel);
  } else if (!SndDeleteChannel(p->hSndChannel)) {
    SysDebugPrintf(AV_CODE,
                   "OemAvStopPlayer: hPlayer(%d) failed to stop because tried SndDeleteChannel() "
                   "about %d\n",
                   h, p->hSndChannel);
    return FALSE;
  } else {
    p->hSndChannel = SND_INVALID_CHANNEL;
  }
  lapTime = 0;
  return TRUE;
}

BOOL OemAvPausePlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // The state is checked before the engine, so pausing an already paused player gives FALSE, not a
  // silent success.
  if (!In(p->playerState, {AV_PLAYER_STATE_PLAYING, AV_PLAYER_STATE_RESUMING,
                           AV_PLYAER_STATE_RESUMED, AV_PLAYER_STATE_BUFFERING})) {
    SysDebugPrintf(
        AV_CODE, "OemAvPausePlayer: hPlayer(%d) PAUSE FAILED because player state is invalid(%d)\n",
        h, p->playerState);
    return FALSE;
  }
  switch (avOemPlayerType[h]) {
    case OEM_AV_OMX_AUDIO_PLAYER:
    case OEM_AV_OMX_VIDEO_PLAYER:
    case OEM_AV_ZOZE_PLAYER:
    case OEM_AV_NEX_PLAYER:
      return Call(h, &OemAvEngineOps::pause);
    default:
      SysDebugPrintf(
          AV_CODE,
          "OemAvPausePlayer: hPlayer(%d) couldn't pause because the format(0x%08x) isn't "
          "support pause.\n",
          h, p->inputMedia.codecType);
      return FALSE;
  }
}

BOOL OemAvResumePlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // The opposite convention to pause: a player that is not stopped or paused, for instance one
  // already playing, gives TRUE and nothing is done.
  if (!In(p->playerState, {AV_PLAYER_STATE_STOPPING, AV_PLAYER_STATE_STOPPED,
                           AV_PLAYER_STATE_PAUSING, AV_PLAYER_STATE_PAUSED}))
    return TRUE;
  switch (avOemPlayerType[h]) {
    case OEM_AV_OMX_AUDIO_PLAYER:
      // Parking comes before the resume for the same reason as at creation: the other video player
      // must give up the framework and the sound before this one takes them.
      if (!SaveActiveOmxPlayer(h)) return FALSE;
      SavedPlayerInfo.bSaved = TRUE;
      return _AvResumeOmxAudioPlayer(h);
    case OEM_AV_OMX_VIDEO_PLAYER:
    case OEM_AV_ZOZE_PLAYER:
      if (!SaveActiveOmxPlayer(h)) return FALSE;
      return Call(h, &OemAvEngineOps::resume);
    case OEM_AV_NEX_PLAYER:
      return Call(h, &OemAvEngineOps::resume);
    default:
      SaveActiveOmxPlayer(h);
      SysDebugPrintf(
          AV_CODE,
          "OemAvPausePlayer: hPlayer(%d) couldn't pause because the format(0x%08x) isn't "
          "support resume.\n",
          h, p->inputMedia.codecType);
      return FALSE;
  }
}

BOOL OemAvDeletePlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // Only a playing player is stopped here, and the result is ignored so that deletion goes on. A
  // player in another state, such as paused, goes straight to the engine's removal.
  if (p->playerState == AV_PLAYER_STATE_PLAYING) OemAvStopPlayer(h);
  // Normally the stop above has already dropped the channel and this returns at once. A failure is
  // logged but does not hold up the deletion.
  if (!OemAvDropSndChannel(p))
    SysDebugPrintf(AV_CODE, "OemAvDeletePlayer: hPlayer(%d) failed to delete its channel\n", h);
  switch (avOemPlayerType[h]) {
    case OEM_AV_OMX_AUDIO_PLAYER:
      _AvDeleteOmxAudioPlayer(h);
      break;
    case OEM_AV_OMX_VIDEO_PLAYER:
      // If the engine refuses, the function leaves before bUsed is cleared, so the record stays in
      // use and the delete can be repeated.
      if (!Call(h, &OemAvEngineOps::remove)) return FALSE;
      break;
    case OEM_AV_ZOZE_PLAYER:
    case OEM_AV_DTMF_PLAYER:
      _AvDeleteZozePlayer(h);
      break;
    case OEM_AV_NEX_PLAYER:
      // Returns the engine's answer directly. The record's bUsed and sndPathType and the
      // saved-player entry are not changed here for this engine.
      return Call(h, &OemAvEngineOps::remove);
    default:
      break;
  }
  p->bUsed = FALSE;
  p->sndPathType = SND_TYPE_NONE;
  // Forgets the saved player if it is the one going away. The handle is then set to -1 explicitly,
  // since 0 would name a real player.
  if (SavedPlayerInfo.hSavedPlayer == h) {
    SavedPlayerInfo = AvSavedPlayerInfo{};
    SavedPlayerInfo.hSavedPlayer = -1;
  }
  return TRUE;
}

// ---- Seeks --------------------------------------------------------------------------------------

namespace {

// Shared body of fast forward and fast reverse; op selects which. Outside PLAYING and PAUSED, and
// for engines not listed in the switch, the request is accepted with TRUE but nothing moves.
BOOL Step(HAvPlayer h, INT32 speed, BOOL (*OemAvEngineOps::*op)(HAvPlayer, INT32)) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  if (!In(p->playerState, {AV_PLAYER_STATE_PLAYING, AV_PLAYER_STATE_PAUSED})) return TRUE;
  switch (avOemPlayerType[h]) {
    case OEM_AV_OMX_AUDIO_PLAYER:
    case OEM_AV_ZOZE_PLAYER:
    case OEM_AV_NEX_PLAYER:
      return Call(h, op, speed);
    default:
      return TRUE;
  }
}

}  // namespace

BOOL OemAvFastForwardPlayer(HAvPlayer h, INT32 speed) {
  return Step(h, speed, &OemAvEngineOps::fastForward);
}

BOOL OemAvFastReversePlayer(HAvPlayer h, INT32 speed) {
  return Step(h, speed, &OemAvEngineOps::fastReverse);
}

// There is no state check here, unlike Step: the engine decides whether it can jump now.
BOOL OemAvJumpToTimePlayer(HAvPlayer h, UINT32 startTime) {
  if (OemAvPlayer(h) == nullptr) return FALSE;
  switch (avOemPlayerType[h]) {
    case OEM_AV_OMX_AUDIO_PLAYER:
    case OEM_AV_OMX_VIDEO_PLAYER:
    case OEM_AV_NEX_PLAYER:
      return Call(h, &OemAvEngineOps::jumpTo, startTime);
    // The jump is accepted without effect, so TRUE does not prove that the position changed.
    case OEM_AV_ZOZE_PLAYER:
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Mute, volume, path -------------------------------------------------------------------------

BOOL OemAvMutePlayer(HAvPlayer h, AvMutePlayerInfo mute) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // Recorded before anything can fail, so the wish survives a missing channel or a refusal.
  p->mute = mute;
  if (p->hSndChannel == SND_INVALID_CHANNEL) return TRUE;
  // Opening the output is refused while the player is paused or buffering; muting it is allowed in
  // any state.
  if (!mute.outDevMute && In(p->playerState, {AV_PLAYER_STATE_PAUSED, AV_PLAYER_STATE_BUFFERING})) {
    SysDebugPrintf(AV_CODE, "OemAvMutePlayer Fail : PlayserState (%d)\n", p->playerState);
    return FALSE;
  }
  return SndSetMute(p->hSndChannel, SndMute{mute.inDevMute, mute.outDevMute});
}

BOOL OemAvGetMuteState(HAvPlayer h, AvMutePlayerInfo* mute) {
  AvPlayerInfo* p = OemAvPlayer(h);
  SndMute m{};
  // The answer comes from the live sound channel, not from p->mute, so the two can differ, for
  // example after an unmute was refused. On FALSE the caller's structure is left unwritten.
  if (p == nullptr || mute == nullptr || !SndGetMute(p->hSndChannel, &m)) return FALSE;
  mute->inDevMute = m.inDevMute;
  mute->outDevMute = m.outDevMute;
  return TRUE;
}

BOOL OemAvSetVolumeLevel(HAvPlayer h, AvAudioVolume volume) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // A live channel has to accept the volume before the record changes. Without a channel the level
  // is only recorded, and OemAvNewSndChannel picks it up later.
  if (p->hSndChannel != SND_INVALID_CHANNEL &&
      !SndSetVolume(p->hSndChannel, SndVolume{volume.left, volume.right, volume.presetID}))
    return FALSE;
  p->volumeLevel.channelCount = volume.channelCount;
  p->volumeLevel.left = volume.left;
  return TRUE;
}

INT32 OemAvGetVolumeLevel(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  return p == nullptr ? 0 : p->volumeLevel.left;
}

BOOL OemAvSetRepeatPlay(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  p->bRepeat = TRUE;
  return TRUE;
}

UINT32 OemAvGetCurrentLaptime(HAvPlayer h) {
  if (OemAvPlayer(h) == nullptr) return 0;
  const OemAvEngineOps* e = Engine(h);
  const auto own = [&] { return e != nullptr && e->laptime != nullptr ? e->laptime(h) : 0u; };
  switch (avOemPlayerType[h]) {
    case OEM_AV_OMX_AUDIO_PLAYER:
    case OEM_AV_ZOZE_PLAYER:
      // These engines count in milliseconds and the division drops the rest: 2999 ms is reported
      // as 2 seconds. The video engine already answers in seconds, so its value must not be
      // divided again.
      return own() / 1000;  // milliseconds
    case OEM_AV_OMX_VIDEO_PLAYER:
    case OEM_AV_NEX_PLAYER:
      return own();
    default:
      return UINT32(lapTime);
  }
}

BOOL OemAvGetMetadata(HAvPlayer h, AvFileContentInfo* info) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr || info == nullptr) return FALSE;
  // Cleared up front so that a refusal further down leaves the caller with zeros, not with old
  // contents.
  std::memset(info, 0, sizeof *info);
  // Must come before the plain file test, because an SDP file is also of type AV_PLAYER_FILE and
  // would otherwise be handed to the file reader.
  if (p->inputMedia.type == AV_PLAYER_URL || IsSdpFile(p))
    return Call(h, &OemAvEngineOps::metadata, info);
  if (p->inputMedia.type == AV_PLAYER_FILE)
    return AvGetFileContentInfoEx(p->inputMedia.data.szFileName, info);
  // What remains is input that is neither a stream nor a file. Only these codecs have a reader for
  // it.
  switch (p->inputMedia.codecType) {
    case AV_CODEC_AUDIO_MIDI:
    case AV_CODEC_AUDIO_MMF_PHRASE_L1:
    case AV_CODEC_AUDIO_ADPCM:
    case AV_CODEC_AUDIO_WAVE:
    case AV_CODEC_AUDIO_IMELODY:
    case AV_CODEC_AUDIO_SPM:
      return _AvGetMetadataZozePlayer(h, info);
    default:
      return FALSE;
  }
}

BOOL OemAvSetPlayerSoundPath(HAvPlayer h, SndOutDevPath path) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // Before a channel exists the path is just stored; OemAvNewSndChannel applies it when the
  // channel is made.
  if (p->hSndChannel == SND_INVALID_CHANNEL) {
    p->inputMedia.sndOutDevPath = path;
    return TRUE;
  }
  if (!SndSetDevPathEx(p->hSndChannel, path)) return FALSE;
  // The old path is kept because leaving the Bluetooth headset matters as much as entering it.
  const UINT16 previous = p->inputMedia.sndOutDevPath;
  p->inputMedia.sndOutDevPath = path;
  const AvCodecType c = p->inputMedia.codecType;
  const bool framework = c == AV_CODEC_AUDIO_AMR || c == AV_CODEC_AUDIO_MP3 ||
                         c == AV_CODEC_AUDIO_AAC || c == AV_CODEC_AUDIO_MPEG4 ||
                         c == AV_CODEC_AUDIO_WMA;
  // Only a switch to or from the Bluetooth headset during playback reaches the audio engine. An
  // MP3 moved there while playing triggers it; the same move while paused changes just the
  // channel's path. The engine's answer does not affect the result.
  if (framework && p->playerState == AV_PLAYER_STATE_PLAYING &&
      (path == SND_OUT_BT_HEADSET || previous == SND_OUT_BT_HEADSET))
    _AvChangePathOmxAudioPlayer(h);
  return TRUE;
}

BOOL OemAvGetPlayerSoundPath(HAvPlayer h, SndOutDevType* device) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr || device == nullptr || p->hSndChannel == SND_INVALID_CHANNEL) return FALSE;
  return SndGetDevPath(p->hSndChannel, device);
}

BOOL OemAvGetPlayerVideoSize(HAvPlayer h, UINT32* width, UINT32* height) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // Pure audio players are refused here, so the engine is never asked for a size it does not have.
  if (p->inputMedia.type == AV_PLAYER_URL || IsSdpFile(p) || IsVideoCodec(p->inputMedia.codecType))
    return Call(h, &OemAvEngineOps::videoSize, width, height);
  return FALSE;
}

BOOL OemAvSetPlayerVideoSize(HAvPlayer, UINT32 width, UINT32 height) {
  // One pair of values for the whole port; the handle is ignored and the last caller wins.
  video_width = width;
  video_height = height;
  return TRUE;
}

UINT32 OemAvGetYamahaFileDuration(const UINT8*, UINT32, AvCodecType codec) {
  // Depends on the codec alone: the data and its length are not read, so the value is a fixed
  // answer and not a measured length.
  return codec == AV_CODEC_AUDIO_IMELODY || codec == AV_CODEC_AUDIO_MIDI ||
                 codec == AV_CODEC_AUDIO_MMF || codec == AV_CODEC_AUDIO_ADPCM
             ? 1024
             : 0;
}

BOOL OemAvSetCallRequest() { return TRUE; }
BOOL OemAvSetCallend() { return TRUE; }
// The alarm entries go through the call entries, so behaviour added to those will apply to alarms
// as well.
BOOL OemAvSetAlarmRequest() { return OemAvSetCallRequest(); }
BOOL OemAvSetAlarmend() { return OemAvSetCallend(); }
BOOL OemAVRecoverPlayer(HAvPlayer) { return TRUE; }

BOOL OemAVUnRegisterDamHandle(INT32 handle) {
  SysDebugPrintf(AV_CODE, "OemAVUnRegisterDamHandle: handle(%d)\n", handle);
  return TRUE;
}

namespace {

const AvPlayerInfo* ActivePlayer() {
  const HSndChannel active = __SndGetActiveChannel();
  if (active == SND_INVALID_CHANNEL) return nullptr;
  // bUsed has to be checked as well as the channel, since OemAvDeletePlayer can release a record
  // whose channel could not be deleted and whose handle is therefore still set.
  for (const AvPlayerInfo* p : avPlayerInfo)
    if (p != nullptr && p->bUsed && p->hSndChannel == active) return p;
  return nullptr;
}

}  // namespace

UINT16 AvGetActivePlayerState() {
  const AvPlayerInfo* p = ActivePlayer();
  return p != nullptr ? p->playerState : UINT16(AV_PLAYER_STATE_NONE);
}

UINT8 AvGetActivePlayerSndPathType() {
  const AvPlayerInfo* p = ActivePlayer();
  return p != nullptr ? p->sndPathType : 0;
}

// ---- Indications and the sound channel ----------------------------------------------------------

BOOL __OemAvSendIndication(HAvPlayer h, UINT16 status, OemEvtSendType sendType, UINT32 parameter) {
  AvPlayerInfo* p = OemAvPlayer(h);
  // An unused player is not an error: an indication that arrives after the delete is dropped and
  // reported as TRUE.
  if (p == nullptr || !p->bUsed) {
    SysDebugPrintf(AV_CODE, "__OemAvSendIndication: hPlayer(%d), don't need to send message.\n", h);
    return TRUE;
  }
  const bool eventHandler = p->eventListener.type == AV_PLAYER_LISTENER_TYPE_EVENT_HANDLER;
  const auto event = [&] {
    // The event carries the record's playerState, while the status argument only reaches the log
    // line. Callers must therefore set playerState before they send.
    AvSendPlayerAppEvent(h, HEventHandler(p->eventListener.listener), p->playerState, parameter,
                         p->inputMedia.userParam);
  };
  const auto callback = [&] {
    // The callback form needs a listener and does not pass on the parameter value.
    if (p->eventListener.listener != 0) AvSendPlayerEvent(h, 0, h, p->inputMedia.userParam);
  };
  switch (sendType) {
    // A listener that is not an event handler gets nothing in this mode, yet the result is still
    // TRUE. TRUE means the request was valid, not that something was delivered.
    case AV_EVENT_ONLY:
      if (eventHandler) event();
      break;
    case AV_CALLBACK_ONLY:
      callback();
      break;
    case AV_BOTH_TRANSFER:
      // Despite the mode's name a single message goes out, in the form that fits the listener's
      // type.
      if (eventHandler)
        event();
      else
        callback();
      break;
    default:
      return FALSE;
  }
  SysDebugPrintf(AV_CODE,
                 "__OemAvSendIndication: SendEvent Success : hPlayer[%d] userParam[0x%lx] %s\n", h,
                 (unsigned long)p->inputMedia.userParam, AvPlayerStateName(status));
  return TRUE;
}

BOOL __OemAvSetSoundPath(HAvPlayer h, SndPathType type) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  p->sndPathType = type;
  // The new handle overwrites the old one without deleting it, so any earlier channel must have
  // been dropped first. The channel opens with its output muted and stays silent until someone
  // unmutes it.
  p->hSndChannel = OemAvNewSndChannel(p, h, type, TRUE);
  return p->hSndChannel != SND_INVALID_CHANNEL;
}

// ---- Entries that change nothing ----------------------------------------------------------------

namespace {

BOOL Stub(const char* function, int line) {
  SysDebugPrintf(AV_CODE, "STUB code f:%s l:%d", function, line);
  return TRUE;
}

bool IsBufferedCodec(AvCodecType c) {
  return c == AV_CODEC_AUDIO_AAC || c == AV_CODEC_AUDIO_MP3 || c == AV_CODEC_AUDIO_AMR ||
         c == AV_CODEC_AUDIO_WAVE;
}

}  // namespace

BOOL OemAvSetRunningTime(HAvPlayer, UINT32) { return TRUE; }
BOOL OemAvSetPlayerCurRate(HAvPlayer, UINT32) { return TRUE; }
BOOL _OemAvRotateVideo(HAvPlayer) { return TRUE; }
BOOL _OemAvAdjustCurrentFrame(HAvPlayer) { return TRUE; }
// Start refuses, so buffered playback never begins through this port; the neighbouring pause,
// resume and stop entries just accept the call.
BOOL OemAvStartBufferedPlayer(HAvPlayer) { return FALSE; }
BOOL OemAvPauseBufferedPlayer(HAvPlayer) { return TRUE; }
BOOL OemAvResumeBufferedPlayer(HAvPlayer) { return TRUE; }
BOOL OemAvStopBufferedPlayer(HAvPlayer) { return TRUE; }
BOOL OemAvFastForwardBufferedPlayer(HAvPlayer) { return TRUE; }
BOOL OemAvFastReverseBufferedPlayer(HAvPlayer) { return TRUE; }
BOOL OemAvSetPlayerPosition(HAvPlayer) { return TRUE; }
BOOL OemAvGetPlayerVideoDisp(HAvPlayer) { return TRUE; }
BOOL OemAvSetPlayerVideoDisp(HAvPlayer) { return TRUE; }
BOOL OemAvSetPlayerVideoDispEx(HAvPlayer) { return TRUE; }
INT32 __OemAvGetMultiCh() { return 1; }
BOOL OemAvDisplayFirstFrameAfterStop(HAvPlayer) { return Stub(__func__, __LINE__); }
BOOL IsPVEngineActive() { return Stub(__func__, __LINE__); }
BOOL OemAvGetTCCMetadata(HAvPlayer) { return FALSE; }

// No data is ever taken: the result is FALSE for every player. The log line appears only for a
// missing player or a codec outside the buffered set.
BOOL OemAvBufferedPlayerPushData(HAvPlayer h, const UINT8*, UINT32) {
  const AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr || !IsBufferedCodec(p->inputMedia.codecType))
    SysDebugPrintf(AV_CODE, "OemAvBufferedPlayerPushData: codec type is not AAC/MP3/AMR/WAVE.");
  return FALSE;
}

BOOL OemAvFlushBufferedPlayer(HAvPlayer h) {
  const AvPlayerInfo* p = OemAvPlayer(h);
  // FALSE only for an existing player with one of the buffered codecs. Any other codec, or an
  // invalid handle, has nothing to flush and gives TRUE.
  return p != nullptr && IsBufferedCodec(p->inputMedia.codecType) ? FALSE : TRUE;
}
