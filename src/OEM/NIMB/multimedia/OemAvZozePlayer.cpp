// The melody and tone player (OemAvPlayer.h): the engine for ringtone
// formats and DTMF tones. It loads the whole sound, posts play, stop and
// tone requests to "MEDIAAUDIO", turns the audio manager's end notices into
// states and indications, estimates the position from the millisecond
// timer, and gives every engine the output mute of a player.
//
// Relies on the player port's records and helpers, the audio manager's
// messages and its stop flag, the audio sessions' duration reader, the
// DRM file layer, the sound device and the AV manager's file queries; the
// ring-back choice on the call-control adaptation's alerting call and the
// baseband's call type and serving network.
#include <algorithm>
#include <cstring>

#include "MemMgr.h"
#include "ModemNimb.h"
#include "OemAvPlayer.h"
#include "audio_api.h"
#include "drm/DrmFiles.h"
#include "haud_access_stubs.h"
#include "mediaport/MediaPort.h"
#include "simmodem/CcApi.h"
#include "simmodem/MsApi.h"

// Serves the player port with melodies and DTMF tones through the gZozeEngine table. Start takes a
// new sound channel, posts a request to the audio manager and sets the state to playing; ZozeCB
// and DtmfCB later turn the end notices into the final state. A pause stops the melody outright,
// and a resume plays it from the beginning while the reported position carries on from where it
// was. Durations and position anchors are kept per player handle, whereas the active flags, the
// tone record and the seek step are shared by all players.
Int32& hCurZozePlayer = hYamahaOwnerPlayer;
// Set once a play request is posted and cleared by StopMelody. ZozeCB leaves it set at the end of
// a clip, so a stop is needed before another MIDI, ADPCM or SPM melody can start.
BOOL bAvActiveMA3SinglePlay = FALSE;
// Likewise stays set after DtmfCB has reported the end; the player's stop clears it and lets the
// next tone sequence start.
BOOL bAVActiveDTMFPlay = FALSE;
UINT32 AvActiveMA3MultiPlay = 0;
// Signed milliseconds per 200 ms of seeking, negative for rewind. A new seek by any player
// overwrites it.
INT32 Zoze_FF_REW_Interval = 0;
// Duration in milliseconds, and the upper bound of the reported position; while it is 0, the
// position reads 0 too.
UINT32 sgTotalTime[AV_PLAYER_MAX];
UINT32 sgLastTickUpdateTime[AV_PLAYER_MAX];
UINT32 sgLastUpdateCurrentLapTime[AV_PLAYER_MAX];
BOOL bSeeking[AV_PLAYER_MAX];
// 0 means that no seek is being timed, so the position estimate also tests this and not just
// bSeeking.
UINT32 sgSeekStartTime[AV_PLAYER_MAX];
SndDtmfInfo gSndCurDTMFInfo;
// A serving network that matches an entry gets the local ring-back tone even when the call
// indicates an in-band one.
const BypassNetworkRingbackTone BypassNetworkRingbackToneList[2] = {{0x54F0, 0x0010},
                                                                    {0x54F0, 0x0050}};

// Filled by position, so the order must follow the members of OemAvEngineOps; nullptr marks an
// operation this engine does not offer.
const OemAvEngineOps gZozeEngine = {
    _AvCreateZozePlayer,
    _AvStartZozePlayer,
    _AvStopZozePlayer,
    _AvPauseZozePlayer,
    _AvResumeZozePlayer,
    _AvDeleteZozePlayer,
    _AvFastForwardZozePlayer,
    _AvFastReverseZozePlayer,
    nullptr,
    _AvGetCurrentLaptimeZozePlayer,
    _AvGetMetadataZozePlayer,
    nullptr,
    nullptr,
};

namespace {

constexpr UINT32 kReadPiece = 0x400000;  // file reads in pieces of 4 MiB
// The duration that makes a tone last until a stop request.
constexpr UINT16 kUntilStopped = 0xFFFF;

bool IsMelody(AvCodecType c) {
  return c == AV_CODEC_AUDIO_MIDI || c == AV_CODEC_AUDIO_ADPCM || c == AV_CODEC_AUDIO_WAVE ||
         c == AV_CODEC_AUDIO_IMELODY || c == AV_CODEC_AUDIO_SPM;
}

bool IsDtmf(AvCodecType c) {
  return c == AV_CODEC_AUDIO_DTMF_TONE || c == AV_CODEC_AUDIO_DTMF_TONE_ID ||
         c == AV_CODEC_AUDIO_DTMF_TONE_FREQ || c == AV_CODEC_AUDIO_DTMF_SOUND_ID ||
         c == AV_CODEC_AUDIO_DTMF_TONE_FLEX;
}

void Report(HAvPlayer h, AvPlayerInfo* p, AvPlayerStatus s, OemEvtSendType how, UINT32 param = 0) {
  // The state is stored before the indication goes out, so a handler that looks at the player
  // already finds the new state.
  p->playerState = s;
  __OemAvSendIndication(h, s, how, param);
}

// Posts a request of `size` payload bytes to "MEDIAAUDIO".
bool PostAudio(MsgType_t id, const void* payload, size_t size) {
  // The size travels as 16 bits, so payloads must stay below 64 KiB. The payload is copied into
  // the message, which lets callers pass a local struct; it may be null only together with size 0.
  InterTaskMsg_t* m = MsgFromHeap(id, UInt16(size));
  if (m == nullptr) return false;
  if (size != 0) std::memcpy(m->dataBuf, payload, size);
  MediaAudio_PostMsg(m);
  return true;
}

// In idReq, 0 asks for playing and 1 for stopping. The message carries the pointer to the sound
// and not its bytes, so the buffer has to outlive the playback.
bool PostMelody(HAvPlayer h, const AvPlayerInfo* p, UInt8 idReq, UInt16 channels) {
  AudioPlayMelodyReq_t r{};
  r.IDReq = idReq;
  r.Audio_PlayFormat = UInt8(OemAvAudioChangeSndType(p->sndPathType));
  r.MelodyDataPtr = const_cast<UInt8*>(p->inputMedia.data.pBuf);
  r.MelodyLength = p->inputMedia.size;
  r.PlaybackLoop = UInt8(p->inputMedia.playCount);
  r.hPlayer = h;
  r.wav_ch_info = channels;
  return PostAudio(MSG_AUDIO_MELODY_REQ, &r, sizeof r);
}

// Stops the melody of a player and waits (at most 1 s) for the audio
// manager's confirmation.
bool StopMelody(HAvPlayer h, AvPlayerInfo* p) {
  const bool posted = PostMelody(h, p, 1, 1);
  __OemAvOutputMute(h);
  // Waiting makes sense only after a request was posted; without one no confirmation would come
  // and the full 200 * 5 ms would pass for nothing.
  if (posted) __ZozeWaitStopDone(200, 5);
  // Cleared even if posting failed, so the flag does not show whether the audio manager really
  // stopped.
  bAvActiveMA3SinglePlay = FALSE;
  return posted;
}

// The channel of a (re)started player: the old one goes, a new one comes
// with the player's own mute flags.
bool ReplaceChannel(HAvPlayer h, AvPlayerInfo* p) {
  // The old channel is released before the new one is requested. If none is granted, the player is
  // left with an invalid handle and the caller gives up.
  OemAvDropSndChannel(p);
  p->hSndChannel = OemAvNewSndChannel(p, h, SndPathType(p->sndPathType), p->mute.outDevMute);
  return p->hSndChannel != SND_INVALID_CHANNEL;
}

UInt16 WaveChannels(const AvPlayerInfo* p) {
  if (p->inputMedia.codecType != AV_CODEC_AUDIO_WAVE) return 1;
  UINT16 channels = 1;
  AvGetWaveInfo(p->inputMedia.data.pBuf, p->inputMedia.size, &channels);
  // A header that reports 0 channels is treated as mono.
  return channels == 0 ? 1 : channels;
}

// Stores a timer value together with the position that was valid at that moment; later positions
// are the stored one plus the time since. Anchored at 4000 with the timer at 10000, the position
// is 6500 when the timer shows 12500.
void Anchor(HAvPlayer h, UINT32 position) {
  sgLastTickUpdateTime[h] = OemAvTimer();
  sgLastUpdateCurrentLapTime[h] = position;
}

bool LoadFile(HAvPlayer h, AvPlayerInfo* p) {
  HFile f = DrmOpenFile(p->inputMedia.data.szFileName, FM_READ);
  if (f == INVALID_HOBJ) {
    SysDebugPrintf(AV_CODE, "_AvCreateZozePlayer : DrmOpenFile is failed, the erroe code is 0x%x\n",
                   SysGetLastError());
    return false;
  }
  p->hMediaFile = INT32(f);
  // Shared exit for failures after the opening: it closes the file and resets the handle, so
  // hMediaFile never keeps a closed file.
  auto fail = [&](const char* trace) {
    SysDebugPrintf(AV_CODE, trace, h);
    DrmCloseFile(f);
    p->hMediaFile = -1;
    return false;
  };
  // Size 0 means that the size is taken from the file and the buffer allocated here; with a size
  // given, the buffer must already be in place.
  if (p->inputMedia.size == 0) {
    hCurZozePlayer = h;
    FmFileAttribute attr{};
    if (!DrmGetFileAttributes(f, &attr))
      return fail("_AvCreateZozePlayer: hPlayer(%d) failed to read the file size.\n");
    p->inputMedia.size = UINT32(attr.fileSize);
    p->inputMedia.data.pBuf = static_cast<UINT8*>(MemAlloc(p->inputMedia.size + 1));
    if (p->inputMedia.data.pBuf == nullptr)
      return fail(" _AvCreateZozePlayer: hPlayer(%d) failed to MemAlloc.\n");
  }
  // The sound may begin inside the file, so reading starts at the player's offset.
  if (!DrmSeekFile(f, INT32(p->offset), 0))
    return fail("_AvCreateZozePlayer: hPlayer(%d) failed to seek.\n");
  for (UINT32 done = 0; done < p->inputMedia.size;) {
    // A sound of 9 MiB is read as 4, 4 and 1 MiB. A short read fails the load, since playing needs
    // the complete sound.
    const UINT32 piece = std::min(kReadPiece, p->inputMedia.size - done);
    if (DrmReadFile(f, p->inputMedia.data.pBuf + done, piece) != INT32(piece))
      return fail("_AvCreateZozePlayer: hPlayer(%d) failed to read.\n");
    done += piece;
  }
  DrmCloseFile(f);
  p->hMediaFile = -1;
  const UINT32 item = SsmGetSoundItem(36);
  // With items 1 and 3 the run time is not looked up, and the 0 set by create remains as the
  // duration.
  if (item != 1 && item != 3) {
    AvFileContentInfo scratch{};
    sgTotalTime[h] = __AvGetFileRuntime(p->inputMedia.data.szFileName, &scratch);
  }
  return true;
}

// Counts 0 and 0xFFFF both mean endless. Otherwise 5 loops of 200 give 1000; the product is cut to
// 16 bits, so it has to stay below 0xFFFF, which itself means until stopped.
UINT16 Loops(UINT32 loopCount, UINT32 unit) {
  if (loopCount == 0 || loopCount == 0xFFFF) return kUntilStopped;
  return UINT16(loopCount * unit);
}

// Takes the loop count from gSndCurDTMFInfo, so __OemAvPlayDTMF has to fill that record first.
void StdTone(HAvPlayer h, SpeakerTone_t tone, UINT32 unit) {
  OemPlayStdDtmfReqToHaud(h, tone, Loops(gSndCurDTMFInfo.loopCount, unit));
}

void GenTone(HAvPlayer h, UINT16 duration, UINT16 f1, UINT16 f2) {
  OemPlayGenDtmfReqToHaud(h, 1, duration, f1, f2);
}

// Whether the caller hears the network's own ring-back of the alerting
// call: in band by its progress indicator, on any call but an outgoing
// video call, and on a network that does not want the tone made locally.
bool NetworkRingbackHeard() {
  constexpr CCallType_t kVideoCall = MOVIDEO_CALL;  // 6
  const bool inBand = tone_progress_indicator == MNCC_INBAND_AVAIL ||
                      tone_progress_indicator == MNCC_NO_END_TO_END_PLMN;  // 8 or 1
  return CC_GetCallType(tone_call_index) != kVideoCall && inBand && !Is_BypassNetworkRingbackTone();
}

// Copies the two bytes because the tone data need not be aligned for a 16-bit read; the value is
// in native byte order.
UINT16 Read16(const UINT8* p) {
  UINT16 v;
  std::memcpy(&v, p, 2);
  return v;
}

}  // namespace

// ---- Output mute of every engine ----------------------------------------------------------------

BOOL __OemAvOutputMute(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  return SndSetMute(p->hSndChannel, SndMute{TRUE, TRUE});
}

BOOL __OemAvOutputUnMute(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // The player's own mute setting wins: starting a melody or tone calls this function, and without
  // the test it would make a muted player audible.
  if (p->mute.outDevMute) {
    SysDebugPrintf(AV_CODE, "__OemAvOutputUnMute Fail : outDevMute(%d)\n", p->mute.outDevMute);
    return FALSE;
  }
  SndSetMute(p->hSndChannel, SndMute{TRUE, FALSE});
  return TRUE;
}

BOOL __OemAvIsPaused(HAvPlayer h) {
  const AvPlayerInfo* p = OemAvPlayer(h);
  // A pause still in progress counts as paused, and an unknown handle as not paused.
  return p != nullptr &&
         (p->playerState == AV_PLAYER_STATE_PAUSED || p->playerState == AV_PLAYER_STATE_PAUSING);
}

// ---- Formats and tones --------------------------------------------------------------------------

OemAUDIO_FORMAT_t OemAvAudioChangeSndType(UINT8 type) {
  switch (type) {
    case SND_TYPE_MIDI:
    // SPM is handed over as MIDI; in the same way, MMF and XMF below share the SMAF format.
    case SND_TYPE_SPM:
      return OEMAUDIO_FORMAT_MIDI;
    case SND_TYPE_ADPCM:
      return OEMAUDIO_FORMAT_PCM_16B_MONO_8K;
    case SND_TYPE_MMF:
    case SND_TYPE_XMF:
      return OEMAUDIO_FORMAT_SMAF;
    case SND_TYPE_WAVE:
      return OEMAUDIO_FORMAT_WAVE;
    case SND_TYPE_IMELODY:
      return OEMAUDIO_FORMAT_IMELODY;
    default:
      SysDebugPrintf(AV_CODE, "OemAvAudioChangeSndType: unknown sound type %d\n", type);
      return OEMAUDIO_FORMAT_UNKNOWN;
  }
}

SpeakerTone_t OemAvAudioChangeToneSndType(UINT8 tone) {
  // Digits are expected as the numbers 0 to 9 and not as characters, so callers convert '5' to 5
  // first. The addition relies on the digit tones following SPEAKERTONE_ZERO in order.
  if (tone <= 9) return SpeakerTone_t(SPEAKERTONE_ZERO + tone);
  switch (tone) {
    case '#':
      return SPEAKERTONE_POUND;
    case '*':
    // 'C' sounds like '*', and 'P' below like the digit 0.
    case 'C':
      return SPEAKERTONE_STAR;
    case 'P':
      return SPEAKERTONE_ZERO;
    default:
      SysDebugPrintf(AV_CODE, "OemAvAudioChangeToneSndType: unknown tone %d\n", tone);
      return SPEAKERTONE_ERROR;
  }
}

BOOL OemPlayStdDtmfReqToHaud(HAvPlayer h, SpeakerTone_t tone, UINT32 duration) {
  AudioPlayStdDtmfReq_t r{h, UInt8(tone), duration};
  return PostAudio(MSG_AUDIO_STD_DTMF_PLAY_REQ, &r, sizeof r);
}

BOOL OemPlayGenDtmfReqToHaud(HAvPlayer h, UINT8 superimpose, UINT16 duration, UINT16 freq1,
                             UINT16 freq2) {
  AudioPlayGenericDtmfReq_t r{h, superimpose, duration, freq1, freq2};
  return PostAudio(MSG_AUDIO_GENERIC_DTMF_PLAY_REQ, &r, sizeof r);
}

BOOL OemPlayGenDoubleDtmfReqToHaud(HAvPlayer h, UINT8 superimpose, UINT16 duration, UINT16 freq1,
                                   UINT16 freq2) {
  AudioPlayGenericDtmfReq_t r{h, superimpose, duration, freq1, freq2};
  return PostAudio(MSG_AUDIO_DOUBLE_DTMF_PLAY_REQ, &r, sizeof r);
}

BOOL __OemAvPlayMASound(HAvPlayer h, OemAUDIO_FORMAT_t format, UINT8* data, UINT32 size,
                        UINT8 loops, UINT16 channels) {
  AudioPlayMelodyReq_t r{};
  r.IDReq = 0;
  r.Audio_PlayFormat = UInt8(format);
  r.MelodyDataPtr = data;
  r.MelodyLength = size;
  r.PlaybackLoop = loops;
  r.hPlayer = h;
  r.wav_ch_info = channels;
  if (!PostAudio(MSG_AUDIO_MELODY_REQ, &r, sizeof r)) return FALSE;
  // Unmuted only after the request was posted, so a failed start leaves the output as it was.
  __OemAvOutputUnMute(h);
  return TRUE;
}

// Merely posts the stop: unlike StopMelody it neither mutes nor waits, and it leaves
// bAvActiveMA3SinglePlay alone.
BOOL __OemAvStopMASoundEx(HAvPlayer h) {
  const AvPlayerInfo* p = OemAvPlayer(h);
  return p != nullptr && PostMelody(h, p, 1, 1);
}

BOOL __OemAvStopMASound() {
  AudioPlayMelodyReq_t r{};
  r.IDReq = 1;
  r.Audio_PlayFormat = OEMAUDIO_FORMAT_SMAF;
  // Names no player; the request is a general stop with a fixed format.
  r.hPlayer = -1;
  return PostAudio(MSG_AUDIO_MELODY_REQ, &r, sizeof r);
}

BOOL Is_BypassNetworkRingbackTone() {
  // The serving network's raw codes, as the baseband keeps them.
  const UINT16 mcc = MS_GetPlmnMCC();
  const UINT16 mnc = MS_GetPlmnMNC();
  for (const BypassNetworkRingbackTone& n : BypassNetworkRingbackToneList)
    if (n.mcc == mcc && n.mnc == mnc) return TRUE;
  return FALSE;
}

BOOL __OemAvStopDTMF() { return PostAudio(MSG_AUDIO_DTMF_STOP_REQ, nullptr, 0); }

void __ZozeWaitStopDone(UINT32 count, UINT32 stepMs) {
  // Ends on the audio manager's flag or after count steps. The caller is not told which, so a
  // timeout looks like a confirmation.
  for (UINT32 i = 0; i < count && flag_for_stop == 0; ++i) OSTASK_Sleep(stepMs);
  // Reset on both ways out, because a flag left set would end the next wait before its own stop
  // was confirmed.
  flag_for_stop = 0;
}

// ---- DTMF ---------------------------------------------------------------------------------------

BOOL __OemAvPlayDTMF(HAvPlayer h, const UINT8* data, UINT32 size, INT32 loops) {
  const AvPlayerInfo* p = OemAvPlayer(h);
  // The count is stored unsigned, where a negative one would turn into a huge number of loops.
  if (p == nullptr || loops < 0) return FALSE;
  SndDtmfInfo& d = gSndCurDTMFInfo;
  d.loopCount = UINT32(loops);
  d.stopSignal = d.curPlayCount = d.curLoopCount = 0;
  d.bufSize = size;
  // Bytes per entry for the type at hand; the size must be a whole multiple of it.
  UINT32 unit = 1;
  switch (p->inputMedia.codecType) {
    case AV_CODEC_AUDIO_DTMF_TONE:
      d.playType = SND_DTMF_TYPE_TONE;
      break;
    case AV_CODEC_AUDIO_DTMF_TONE_ID:
      d.playType = SND_DTMF_TYPE_TONE_ID, unit = 4;
      break;
    case AV_CODEC_AUDIO_DTMF_TONE_FREQ:
      d.playType = SND_DTMF_TYPE_TONE_FREQ, unit = 6;
      break;
    case AV_CODEC_AUDIO_DTMF_SOUND_ID:
      d.playType = SND_DTMF_TYPE_SOUND_ID, unit = 2;
      break;
    case AV_CODEC_AUDIO_DTMF_TONE_FLEX:
      d.playType = SND_DTMF_TYPE_TONE_FLEX, unit = 8;
      std::memset(d.dataBuf, 0, sizeof d.dataBuf);
      break;
    default:
      SysDebugPrintf(AV_CODE, "__OemAvPlayDTMF: Unknown Sound DTMF Type");
      // An unknown type still counts as success: no tone is posted, but the output is unmuted.
      __OemAvOutputUnMute(h);
      return TRUE;
  }
  // Frequency entries take 6 bytes: 12 bytes are two entries, while 13 leave a remainder of 1 and
  // are refused.
  if (size % unit != 0) {
    SysDebugPrintf(AV_CODE, "__OemAvPlayDTMF: Received buffer data is somewhat wrong \n");
    return FALSE;
  }
  d.playCount = d.playType == SND_DTMF_TYPE_TONE_FLEX ? 1 : size / unit;
  // Bounded by the record's buffer. Playing from this copy means that the caller's data is not
  // needed afterwards.
  std::memcpy(d.dataBuf, data, std::min<UINT32>(size, SND_DTMF_BUF_SIZE));
  // Requests the entry at index 0; the duration in the request covers the loops.
  __OemSndPlayDTMF(h, d.dataBuf, d.playType, 0);
  __OemAvOutputUnMute(h);
  return TRUE;
}

BOOL __OemSndPlayDTMF(HAvPlayer h, const UINT8* data, SndDtmfPlayType type, UINT32 index) {
  const UINT32 loops = gSndCurDTMFInfo.loopCount;
  const bool continuous = loops == 0 || loops == 0xFFFF;
  // A tone still sounding is cut off first, except for sound ids, which go on to the table further
  // down.
  if (type != SND_DTMF_TYPE_SOUND_ID) AUDIO_ASIC_StopPlaytone();
  switch (type) {
    case SND_DTMF_TYPE_TONE: {
      UINT8 c = data[index];
      // Turns a digit character into its number, as '7' into 7; the four symbols pass unchanged,
      // since the tone lookup expects them as characters.
      if (c != '#' && c != '*' && c != 'C' && c != 'P') c = UINT8(c - '0');
      StdTone(h, OemAvAudioChangeToneSndType(c), 200);
      return TRUE;
    }
    case SND_DTMF_TYPE_TONE_ID:
      // The pitch is fixed and does not depend on the id in the data.
      GenTone(h, Loops(loops, 200), 800, 0);
      return TRUE;
    case SND_DTMF_TYPE_TONE_FREQ: {
      // An entry holds three 16-bit values: first frequency, second frequency and duration. The
      // entry at index 1 starts at byte 6, and a duration of 100 with 3 loops gives 300.
      const UINT8* e = data + index * 6;
      GenTone(h, continuous ? kUntilStopped : UINT16(Read16(e + 4) * loops), Read16(e),
              Read16(e + 2));
      return TRUE;
    }
    case SND_DTMF_TYPE_TONE_FLEX:
      // A limited loop count does not lengthen this tone: 3 loops still give 200.
      GenTone(h, continuous ? kUntilStopped : 200, 800, 0);
      return TRUE;
    case SND_DTMF_TYPE_SOUND_ID:
      break;
  }
  // Only the first id in the data selects the sound; index plays no part here.
  switch (Read16(data)) {
    case 2:
      StdTone(h, SPEAKERTONE_DIALING, 1000);
      break;
    case 4:
    case 68:
    case 69:
      // Unlike the other tones, the local ring-back ignores the loop count and sounds until a stop
      // request.
      if (NetworkRingbackHeard()) {
        // The network plays the ring-back in band: only open the speech path.
        AUDIO_SetSpeakerOn(1);
        AUDIO_SetMicrophoneOn(1);
      } else {
        // The local ring-back tone; the speaker carries it.
        OemPlayStdDtmfReqToHaud(h, SPEAKERTONE_RINGING, kUntilStopped);
        AUDIO_SetSpeakerOn(1);
      }
      break;
    case 6:
    case 81:
      StdTone(h, SPEAKERTONE_CONGESTION, 5000);
      break;
    case 7:
    case 79:
    case 80:
      StdTone(h, SPEAKERTONE_BUSY, 5000);
      break;
    case 9:
      StdTone(h, SPEAKERTONE_CALL_WAITING, 200);
      break;
    case 54:
      // The double tone's duration is the audio manager's pause between its
      // two beeps, which it sleeps on its own task: a continuous sequence
      // keeps 160 ms there, as 0xFFFF would hold every audio request for
      // a minute.
      if (loops != 0)
        OemPlayGenDoubleDtmfReqToHaud(h, 1, 160, 2620, 2620);
      else
        GenTone(h, kUntilStopped, 120, 0);
      break;
    case 82:
      StdTone(h, SPEAKERTONE_ERROR, 2660);
      break;
    default:
      // An id without its own tone gets the same beep as a tone id.
      GenTone(h, Loops(loops, 200), 800, 0);
      break;
  }
  return TRUE;
}

// ---- The engine ---------------------------------------------------------------------------------

BOOL _AvCreateZozePlayer(HAvPlayer h, AvReadDataCallback) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  // Cleared before loading, because LoadFile may succeed without determining a duration and the
  // previous player's value would remain under this handle.
  sgTotalTime[h] = 0;
  if (p->inputMedia.type == AV_PLAYER_FILE) {
    if (!LoadFile(h, p)) return FALSE;
  } else if (p->inputMedia.data.pBuf != nullptr && p->inputMedia.size != 0) {
    sgTotalTime[h] =
        AvGetZozeFileDuration(p->inputMedia.data.pBuf, p->inputMedia.size, p->inputMedia.codecType);
  }
  // A memory player without data is still created, with duration 0; a file that cannot be loaded
  // makes the call fail before any indication.
  Report(h, p, AV_PLAYER_STATE_CREATED, AV_EVENT_ONLY);
  return TRUE;
}

BOOL _AvStartZozePlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  const AvCodecType codec = p->inputMedia.codecType;
  // The shared melody flag blocks these three formats only; wave and iMelody sounds pass this
  // test.
  if ((codec == AV_CODEC_AUDIO_MIDI || codec == AV_CODEC_AUDIO_ADPCM ||
       codec == AV_CODEC_AUDIO_SPM) &&
      (bAvActiveMA3SinglePlay || AvActiveMA3MultiPlay != 0)) {
    SysDebugPrintf(AV_CODE, "_AvStartZozePlayer: hPlayer(%d) another melody is playing\n", h);
    return FALSE;
  }
  if (AvActiveMA3MultiPlay >= 4) {
    SysDebugPrintf(AV_CODE, "_AvStartZozePlayer: hPlayer(%d) too many phrase plays\n", h);
    return FALSE;
  }
  if (IsDtmf(codec) && bAVActiveDTMFPlay) {
    SysDebugPrintf(AV_CODE, "Multiple DTMF Error");
    return FALSE;
  }
  // Ownership changes only after the refusals above, so a rejected start leaves the current owner
  // and the player's channel untouched.
  hCurZozePlayer = h;
  if (!ReplaceChannel(h, p)) return FALSE;
  // 0 asks for endless play. It reaches a melody as its loop count and a tone through Loops, which
  // turns it into the duration until stopped.
  p->inputMedia.playCount = p->bRepeat ? 0 : 1;
  UInt16 channels = 1;
  if (codec == AV_CODEC_AUDIO_WAVE) {
    UINT16 ch = 1;
    const AvWaveFormat w = AvGetWaveInfo(p->inputMedia.data.pBuf, p->inputMedia.size, &ch);
    // A-law, mu-law and unreadable waves are turned down through the PLAY_FAIL state, which
    // carries the reason; the call itself returns TRUE, since the failure has been reported.
    if (w == AV_WAVE_FORMAT_ALAW || w == AV_WAVE_FORMAT_MULAW || w == AV_WAVE_FORMAT_INVALID) {
      sgTotalTime[h] = 0;
      Report(h, p, AV_PLAYER_STATE_PLAY_FAIL, AV_BOTH_TRANSFER,
             w == AV_WAVE_FORMAT_INVALID ? AV_PLAYER_ERROR_BAD_CONTENT
                                         : AV_PLAYER_ERROR_UNSUPPORTED_AUDIO);
      return TRUE;
    }
    channels = ch == 0 ? 1 : ch;
  }
  if (IsMelody(codec)) {
    p->playpos = 0;
    if (!__OemAvPlayMASound(h, OemAvAudioChangeSndType(p->sndPathType), p->inputMedia.data.pBuf,
                            p->inputMedia.size, UINT8(p->inputMedia.playCount), channels))
      return FALSE;
    // Set only once the request is posted, so a failed one does not block later melodies.
    bAvActiveMA3SinglePlay = TRUE;
    p->playerState = AV_PLAYER_STATE_PLAYING;
    // From here the position estimate runs from 0, because nothing else reports progress during
    // playback.
    Anchor(h, 0);
    __OemAvSendIndication(h, AV_PLAYER_STATE_PLAYING, AV_EVENT_ONLY, 0);
    return TRUE;
  }
  if (IsDtmf(codec)) {
    if (p->inputMedia.data.pBuf == nullptr || p->inputMedia.size == 0) return FALSE;
    bAVActiveDTMFPlay = TRUE;
    // Set before the request is posted: DtmfCB drops end notices for a stopped or closed player,
    // so the notice of a very short tone could get lost if the old state were still in place.
    p->playerState = AV_PLAYER_STATE_PLAYING;
    if (!__OemAvPlayDTMF(h, p->inputMedia.data.pBuf, p->inputMedia.size,
                         INT32(p->inputMedia.playCount))) {
      // Undone on failure, as the flag would otherwise refuse the next tone sequence.
      bAVActiveDTMFPlay = FALSE;
      return FALSE;
    }
    return TRUE;
  }
  return TRUE;
}

BOOL _AvStopZozePlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  const AvCodecType codec = p->inputMedia.codecType;
  // A player paused while another one took over owns nothing that sounds. A stop request would hit
  // the other player's melody, so only this player's state is reset.
  const bool parked = hCurZozePlayer != h && p->playerState == AV_PLAYER_STATE_PAUSED;
  if (parked) {
    SysDebugPrintf(AV_CODE, "_AvStopZozePlayer: hPlayer(%d) is paused under another player\n", h);
  } else if (IsMelody(codec)) {
    if (!bAvActiveMA3SinglePlay) {
      SysDebugPrintf(AV_CODE,
                     "_AvStopZozePlayer: hPlayer(%d) fail to Stop in MA Sound because "
                     "bAvActiveMA3SinglePlay is FALSE\n",
                     h);
      return FALSE;
    }
    if (!StopMelody(h, p)) return FALSE;
  } else if (codec == AV_CODEC_AUDIO_MMF_PHRASE_L1 && AvActiveMA3MultiPlay == 0) {
    return FALSE;
  } else if (IsDtmf(codec)) {
    bAVActiveDTMFPlay = FALSE;
    gSndCurDTMFInfo.stopSignal = 1;
    // A tone that has run to its end needs no stop request, and its state stays at the end of the
    // clip. In neither case does stopping a tone send an indication.
    if (p->playerState == AV_PLAYER_STATE_ENDOFCLIP) {
      SysDebugPrintf(AV_CODE, " _AvStopZozePlayer : hPlayer(%d) is already EOF state!\n", h);
    } else {
      p->playerState = AV_PLAYER_STATE_STOPPED;
      __OemAvStopDTMF();
    }
    return TRUE;
  } else {
    return TRUE;
  }
  // Reached by melodies, parked players and active phrases; the next start begins at position 0.
  p->playpos = 0;
  p->bPaused = FALSE;
  Report(h, p, AV_PLAYER_STATE_STOPPED, AV_EVENT_ONLY);
  return TRUE;
}

BOOL _AvPauseZozePlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  if (!IsMelody(p->inputMedia.codecType)) {
    SysDebugPrintf(AV_CODE, "_AvPauseZozePlayer : codecType is not valid!\n");
    return FALSE;
  }
  if (p->playerState != AV_PLAYER_STATE_PLAYING && p->playerState != AV_PLYAER_STATE_RESUMED) {
    SysDebugPrintf(AV_CODE, "_AvPauseZozePlayer : playerState is not valid!\n");
    return FALSE;
  }
  // Must come before the seek fields are cleared and the state changes, since the estimate depends
  // on both. Later calls then return this frozen value.
  p->playpos = _AvGetCurrentLaptimeZozePlayer(h);
  bSeeking[h] = FALSE;
  sgSeekStartTime[h] = 0;
  StopMelody(h, p);
  Report(h, p, AV_PLAYER_STATE_PAUSED, AV_EVENT_ONLY);
  if (p->hSndChannel == SND_INVALID_CHANNEL) {
    SysDebugPrintf(AV_CODE, "_AvPauseZozePlayer : hPlayer(%d) has no sound channel\n", h);
    return TRUE;
  }
  // A paused player gives up its channel; Replay requests a new one.
  return OemAvDropSndChannel(p);
}

namespace {

// Plays the melody again from its beginning with the position anchored at
// `position` (resume and the end of a seek).
bool Replay(HAvPlayer h, AvPlayerInfo* p) {
  // Leaves the position alone, so callers follow a success with Anchor at p->playpos and then send
  // the indication themselves.
  if (!ReplaceChannel(h, p)) return false;
  hCurZozePlayer = h;
  if (!__OemAvPlayMASound(h, OemAvAudioChangeSndType(p->sndPathType), p->inputMedia.data.pBuf,
                          p->inputMedia.size, UINT8(p->inputMedia.playCount), WaveChannels(p)))
    return false;
  bAvActiveMA3SinglePlay = TRUE;
  p->playerState = AV_PLAYER_STATE_PLAYING;
  return true;
}

// Speed 1 begins a seek and another speed ends it. In between the melody is silent and only the
// computed position moves, while the state is left as it was.
BOOL Seek(HAvPlayer h, INT32 speed, bool forward) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr || !IsMelody(p->inputMedia.codecType)) return FALSE;
  const UINT32 total = sgTotalTime[h];
  if (speed == 1) {
    bSeeking[h] = TRUE;
    // 3 percent of the duration for each second of seeking, divided into five steps of 200 ms, but
    // at least 1000 ms a step. A total of 200000 gives 1200; one of 60000 gives 360, which is
    // raised to 1000.
    INT32 step = INT32(double(total) * (forward ? 3 : -3) / 100 / 5);
    if (forward && step < 1000) step = 1000;
    if (!forward && step > -1000) step = -1000;
    Zoze_FF_REW_Interval = step;
    // On a fresh seek sgSeekStartTime is still 0 here, so this yields the normal playing position.
    // Setting the start time first would make the estimate take the seek branch.
    p->playpos = _AvGetCurrentLaptimeZozePlayer(h);
    sgSeekStartTime[h] = OemAvTimer();
    StopMelody(h, p);
    return TRUE;
  }
  p->playpos = _AvGetCurrentLaptimeZozePlayer(h);
  // Seeking ran into the end, so nothing is replayed: the manager gets the playing indication that
  // closes the seek and then the end of the clip.
  if (forward && p->playpos == total) {
    __OemAvSendIndication(h, AV_PLAYER_STATE_PLAYING, AV_EVENT_ONLY, 0);
    p->playpos = total;
    Report(h, p, AV_PLAYER_STATE_ENDOFCLIP, AV_BOTH_TRANSFER);
  } else {
    if (!Replay(h, p)) return FALSE;
    // The melody starts over, yet the clock continues from the position reached by the seek.
    Anchor(h, p->playpos);
    __OemAvSendIndication(h, AV_PLAYER_STATE_PLAYING, AV_EVENT_ONLY, 0);
  }
  bSeeking[h] = FALSE;
  sgSeekStartTime[h] = 0;
  return TRUE;
}

}  // namespace

BOOL _AvResumeZozePlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr || !IsMelody(p->inputMedia.codecType) ||
      p->playerState != AV_PLAYER_STATE_PAUSED)
    return FALSE;
  if (!Replay(h, p)) return FALSE;
  // The position saved by the pause becomes the new starting point, so the paused time is not
  // counted.
  Anchor(h, p->playpos);
  __OemAvSendIndication(h, AV_PLAYER_STATE_PLAYING, AV_EVENT_ONLY, 0);
  return TRUE;
}

BOOL _AvFastForwardZozePlayer(HAvPlayer h, INT32 speed) { return Seek(h, speed, true); }
BOOL _AvFastReverseZozePlayer(HAvPlayer h, INT32 speed) { return Seek(h, speed, false); }

// Only closes the player's state; the sound, the channel and the buffer are not touched here.
// Melodies also send an indication, other codecs change state silently.
BOOL _AvDeleteZozePlayer(HAvPlayer h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return FALSE;
  if (IsMelody(p->inputMedia.codecType)) {
    p->playpos = 0;
    p->bPaused = FALSE;
    Report(h, p, AV_PLAYER_STATE_CLOSED, AV_EVENT_ONLY);
  } else {
    p->playerState = AV_PLAYER_STATE_CLOSED;
  }
  return TRUE;
}

// Three cases: a seek moves in steps from the position where it began, a playing melody adds the
// time since its anchor, and in other states the stored position is returned.
UINT32 _AvGetCurrentLaptimeZozePlayer(Int32 h) {
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return 0;
  const UINT32 total = sgTotalTime[h];
  UINT32 position = p->playpos;
  if (bSeeking[h] && sgSeekStartTime[h] != 0) {
    // Only whole steps count and the sum is signed, as rewinding may pass below 0. From 30000 with
    // -1000 a step, 1300 ms make 6 steps and give 24000.
    const INT64 steps = (OemAvTimer() - sgSeekStartTime[h]) / 200;
    const INT64 at = INT64(p->playpos) + steps * Zoze_FF_REW_Interval;
    if (Zoze_FF_REW_Interval > 0 && at >= INT64(total)) {
      // Stored as well as returned, so the position stays pinned to the end; Seek recognises this
      // value and ends the clip instead of replaying it.
      p->playpos = total;
      return total;
    }
    if (Zoze_FF_REW_Interval < 0 && at <= 0) {
      p->playpos = 0;
      return 0;
    }
    position = UINT32(at);
  } else if (p->playerState == AV_PLAYER_STATE_PLAYING) {
    position = sgLastUpdateCurrentLapTime[h] + (OemAvTimer() - sgLastTickUpdateTime[h]);
  }
  // After a resume the sound runs from its beginning while the clock continues, so the estimate
  // can reach the total early; it is then held there.
  return std::min(position, total);
}

BOOL _AvGetMetadataZozePlayer(HAvPlayer h, AvFileContentInfo* info) {
  const AvPlayerInfo* p = OemAvPlayer(h);
  if (info == nullptr || p == nullptr || p->inputMedia.data.pBuf == nullptr) return FALSE;
  UInt32 duration = 0;
  Audio_GetInfo(p->inputMedia.data.pBuf, p->inputMedia.size, &duration);
  // Fills in the duration alone and leaves the caller's other fields as they are.
  info->duration = duration;
  return TRUE;
}

UINT32 AvGetZozeFileDuration(const UINT8* data, UINT32 size, AvCodecType) {
  UInt32 duration = 0;
  Audio_GetInfo(data, size, &duration);
  return duration;
}

// ---- End notices (on "MEDIAAUDIO") --------------------------------------------------------------

void ZozeCB(InterTaskMsg_t* m) {
  // The notice holds two 32-bit words, the player's handle and a result where 0 means failure;
  // anything shorter is ignored.
  if (m == nullptr || m->dataBuf == nullptr || m->dataLength < 8) return;
  UInt32 words[2];
  std::memcpy(words, m->dataBuf, sizeof words);
  const HAvPlayer h = HAvPlayer(words[0]);
  AvPlayerInfo* p = OemAvPlayer(h);
  if (p == nullptr) return;
  if (words[1] == 0) {
    Report(h, p, AV_PLAYER_STATE_PLAY_FAIL, AV_BOTH_TRANSFER, 1);
    return;
  }
  // A repeating melody was requested with loop count 0, so no new request is posted; only the
  // position starts again, and the manager hears nothing of the lap.
  if (p->bRepeat) {
    p->playpos = 0;
    p->inputMedia.playCount = 0;
    Anchor(h, 0);
    return;
  }
  // Outside the playing state the estimate returns playpos, so this keeps the reported position at
  // the end of the clip.
  p->playpos = sgTotalTime[h];
  Report(h, p, AV_PLAYER_STATE_ENDOFCLIP, AV_BOTH_TRANSFER);
}

void DtmfCB(InterTaskMsg_t* m) {
  if (m == nullptr || m->dataBuf == nullptr || m->dataLength < 4) return;
  Int32 player;
  std::memcpy(&player, m->dataBuf, sizeof player);
  AvPlayerInfo* p = OemAvPlayer(player);
  if (p == nullptr) return;
  // A notice can arrive after the stop that caused it or overtook it; without this test a stopped
  // player would change to the end of the clip.
  if (p->playerState == AV_PLAYER_STATE_STOPPED || p->playerState == AV_PLAYER_STATE_CLOSED) {
    SysDebugPrintf(AV_CODE, "DtmfCB: hPlayer(%d) is already stopped\n", player);
    return;
  }
  Report(player, p, AV_PLAYER_STATE_ENDOFCLIP, AV_CALLBACK_ONLY);
}
