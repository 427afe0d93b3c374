// The audio manager's melodies (haud_msg.h): the format conversions, the
// melody playback through an audio session in the slot of its OEM format,
// the stop, and the power-on and power-off melodies played from their
// stored MP3 images through the motion audio decoder.
//
// The stored images are MPEG-1 Layer III streams at 44.1 kHz made here:
// the power-on melody 177 frames at 56 kbit/s (32366 bytes), the power-off
// melody 171 frames between 32 and 192 kbit/s (76030 bytes). Their frames
// carry silent audio data; what matters to the board is the pacing, the
// path and the level.
//
// Relies on the audio sessions, the board glue's melody callback, the
// external amplifier, the volume tables, the kit's audio drivers, the play
// position of the melody's owner that the adaptation gives and the motion
// audio decoder it installs.
#include <cstring>

#include "haud_access_stubs.h"
#include "haud_gain.h"
#include "haud_msg.h"

UInt8 power_off_mel_on = 0;
// The session of a power-on or power-off melody played through a session.
MMHANDLE gPowerOnOffMelodySession = 0;

Int32 hYamahaOwnerPlayer = -1;

namespace {

const MediaAudioMelodySource* gMelodySource = nullptr;

constexpr UInt32 kOnFrames = 177, kOnSize = 32366;
constexpr UInt32 kOffFrames = 171, kOffSize = 76030;

UInt8 gOnImage[kOnSize];
UInt16 gOnLengths[kOnFrames];
UInt8 gOffImage[kOffSize];
UInt16 gOffLengths[kOffFrames];
bool gImagesMade = false;

// One MPEG-1 Layer III frame header at 44.1 kHz, mono, no CRC.
void Header(UInt8* p, UInt8 bitrateIndex, bool padded) {
  p[0] = 0xFF;
  p[1] = 0xFB;
  p[2] = UInt8(bitrateIndex << 4 | (padded ? 0x02 : 0));
  p[3] = 0xC0;
}

UInt16 FrameLength(UInt32 kbps, bool padded) {
  return UInt16(144 * kbps * 1000 / 44100 + (padded ? 1 : 0));
}

void MakeImages() {
  if (gImagesMade) return;
  gImagesMade = true;
  // Power-on: 56 kbit/s, 152 of the 177 frames padded, spread evenly.
  UInt32 at = 0;
  for (UInt32 i = 0; i < kOnFrames; ++i) {
    bool padded = (i + 1) * 152 / kOnFrames != i * 152 / kOnFrames;
    gOnLengths[i] = FrameLength(56, padded);
    Header(gOnImage + at, 4, padded);
    at += gOnLengths[i];
  }
  // Power-off: a quiet first frame at 32 kbit/s, every seventh frame at
  // 192 kbit/s, the rest at 128 kbit/s of which 20 padded.
  at = 0;
  UInt32 plain = 0;
  for (UInt32 i = 0; i < kOffFrames; ++i) {
    UInt8 index;
    bool padded = false;
    if (i == 0) {
      index = 1;
      gOffLengths[i] = FrameLength(32, false);
    } else if (i % 7 == 0) {
      index = 11;
      gOffLengths[i] = FrameLength(192, false);
    } else {
      index = 9;
      padded = (plain + 1) * 20 / 146 != plain * 20 / 146;
      ++plain;
      gOffLengths[i] = FrameLength(128, padded);
    }
    Header(gOffImage + at, index, padded);
    at += gOffLengths[i];
  }
}

void Wait(Ticks_t ticks) { OSTASK_Sleep(ticks); }
void DspWrite(UInt32 address, UInt32 value) { post_msg(12, address, value, 0); }

// The amplifier level of the power-on/off volume (0 to 100). 0 and below
// keep the amplifier silent, as a silent start or shutdown asks.
UInt8 PowerMelodyLevel(int volume) {
  if (volume <= 0 || volume >= 100) return 0;
  if (volume >= 96) return 26;
  if (volume >= 80) return 24;
  if (volume >= 64) return 22;
  if (volume >= 48) return 20;
  if (volume >= 32) return 18;
  if (volume >= 16) return 16;
  return 14;
}

void MuteBoth(UInt8 mode) {
  AUDIO_DRV_MuteRightSpk(mode);
  AUDIO_DRV_MuteLeftSpk(mode);
}

// Feeds the frames at the decoder's pace: frame i is followed by a sleep
// until 26 * i - 200 ms after the start. Without a decoder installed the
// pace and the end stay, and no frame goes anywhere.
void FeedFrames(const HaudMelodyImage& img) {
  const MediaAudioMotionOutput* out = MediaAudio_GetMotionOutput();
  const bool decoder = out != nullptr && out->audioDecodeOpen != nullptr &&
                       out->audioDecodeFrame != nullptr && out->audioDecodeClose != nullptr;
  if (decoder) out->audioDecodeOpen(1, nullptr, 0);
  const UInt32 start = TIMER_GetMilliSeconds();
  const UInt8* frame = img.image;
  for (UInt32 i = 0; i < img.frames; ++i) {
    if (decoder) out->audioDecodeFrame(frame, img.lengths[i]);
    frame += img.lengths[i];
    const Int32 ahead = Int32(start + 26 * i - 200 - TIMER_GetMilliSeconds());
    if (ahead > 0) Wait(Ticks_t(uint64_t(ahead) * TICKS_ONE_SECOND / 1000));
  }
  if (decoder) out->audioDecodeClose();
}

void EndPowerMelody(bool headset) {
  AMP8991_SetMute(1, headset ? 4 : 1, 4);
  Wait(10);
  AUDIO_DRV_MuteRightSpk(3);
  DspWrite(0xE7AF, 0x8000);
  Wait(1);
  post_msg(82, 0xE7D0, 1, 0);
  post_msg(82, 0xE540, 0x20, 0);
  DspWrite(0xE7AF, 0x4000);
  AUDIO_DRV_PowerDownRightSpk();
  AUDIO_DRV_PowerDownLeftSpk();
}

int MelodyVolume() {
  return gMelodySource != nullptr && gMelodySource->volume != nullptr ? gMelodySource->volume() : 0;
}

void MelodyCompleted() {
  if (gMelodySource != nullptr && gMelodySource->completed != nullptr) gMelodySource->completed();
}

// The path and level of a power-on (on) or power-off (!on) melody.
void PowerMelodyPath(bool on, bool headset) {
  if (headset) {
    AMP8991_SetMute(1, 4, 4);
    Wait(10);
    MuteBoth(3);
    AUDIO_DRV_SetAudioMixerGain(2048, 2048);
    AUDIO_DRV_SelectRightSpkOutput(1);
    AUDIO_DRV_SelectLeftSpkOutput(1);
    AUDIO_DRV_SetRChannelMode(1);
    AUDIO_DRV_SetLChannelMode(1);
    AUDIO_DRV_PowerUpRightSpk();
    AUDIO_DRV_PowerUpLeftSpk();
    post_msg(82, 0xE540, 0x20, 0x20);
    post_msg(82, 0xE7D0, 3, 1);
    DspWrite(0xE7D8, 0x91F6);
    DspWrite(0xE7D9, 0x91F6);
    AUDIO_DRV_SetAudioLRChannel(2, 2);
    DspWrite(0xE7AF, 0x8080);
    Wait(1);
    MuteBoth(0);
    const UInt8 pga = on ? 7 : 2;
    AUDIO_DRV_SetLeftSpkPGA(pga);
    AUDIO_DRV_SetRightSpkPGA(pga);
    AMP8991_SetPath(4, 4);
    Wait(30);
    AMP8991_SetInputGain(amp8991_hp_input_gain[AMP8991_TYPE_MP3], 4, 4);
    return;
  }
  AMP8991_SetMute(1, 1, 4);
  Wait(10);
  HAUD_AnalogPowerClear(0);
  if (on) {
    MuteBoth(3);
    AUDIO_DRV_SetAudioMixerGain(2048, 2048);
    AUDIO_DRV_SelectRightSpkOutput(0);
    AUDIO_DRV_SelectLeftSpkOutput(0);
    AUDIO_DRV_SetRChannelMode(0);
    AUDIO_DRV_PowerUpRightSpk();
    AUDIO_DRV_PowerDownLeftSpk();
    post_msg(82, 0xE7D0, 3, 1);
    AUDIO_DRV_SetAudioLRChannel(1, 1);
    DspWrite(0xE7AF, 0x8080);
    Wait(1);
    AUDIO_DRV_MuteRightSpk(0);
    AMP8991_SetPath(1, 4);
    DspWrite(0xE7D8, 0x91F6);
    DspWrite(0xE7D9, 0x91F6);
    AUDIO_DRV_SetRightSpkPGA(7);
  } else {
    AUDIO_DRV_MuteRightSpk(3);
    AUDIO_DRV_SetAudioMixerGain(2048, 2048);
    AUDIO_DRV_SelectRightSpkOutput(0);
    AUDIO_DRV_SelectLeftSpkOutput(0);
    AUDIO_DRV_SetRChannelMode(0);
    AUDIO_DRV_PowerUpRightSpk();
    post_msg(82, 0xE540, 0x20, 0x20);
    post_msg(82, 0xE7D0, 1, 1);
    DspWrite(0xE7D8, 0x91F6);
    DspWrite(0xE7D9, 0x91F6);
    AUDIO_DRV_SetAudioLRChannel(1, 1);
    DspWrite(0xE7AF, 0x8080);
    Wait(1);
    AUDIO_DRV_MuteRightSpk(0);
    AUDIO_DRV_SetRightSpkPGA(7);
    AMP8991_SetPath(1, 4);
    Wait(30);
  }
  AMP8991_SetInputGain(amp8991_spk_input_gain[AMP8991_TYPE_MP3], 1, 4);
}

void PlayPowerMelody(bool on) {
  const bool headset = headset_curr_state == 1;
  if (!on) power_off_mel_on = 1;
  PowerMelodyPath(on, headset);
  const UInt8 level = PowerMelodyLevel(MelodyVolume());
  AMP8991_SetVolume(level, level, headset ? 4 : 1, 4);
  FeedFrames(on ? HAUD_PowerOnMelodyImage() : HAUD_PowerOffMelodyImage());
  EndPowerMelody(headset);
  if (!on) power_off_mel_on = 0;
  MelodyCompleted();
}

}  // namespace

void MediaAudio_SetMelodySource(const MediaAudioMelodySource* source) { gMelodySource = source; }

HaudMelodyImage HAUD_PowerOnMelodyImage() {
  MakeImages();
  return HaudMelodyImage{gOnImage, gOnLengths, kOnFrames, kOnSize};
}

HaudMelodyImage HAUD_PowerOffMelodyImage() {
  MakeImages();
  return HaudMelodyImage{gOffImage, gOffLengths, kOffFrames, kOffSize};
}

Media_t HAUD_ConvertAudioFormatFromOEM(UInt32 oem) {
  switch (oem) {
    case OEMAUDIO_FORMAT_AMR:
      return MEDIA_AMR;
    case OEMAUDIO_FORMAT_MIDI:
      return MEDIA_MIDI;
    case OEMAUDIO_FORMAT_SMAF:
      return MEDIA_SMAF;
    case OEMAUDIO_FORMAT_WAVE:
      return MEDIA_WAV;
    case OEMAUDIO_FORMAT_PCM_16B_STEROE_32K:
      return MEDIA_PCM_16B_STEREO_32K;
    case OEMAUDIO_FORMAT_IMELODY:
      return MEDIA_IMELODY;
    case OEMAUDIO_FORMAT_EMELODY:
      return MEDIA_EMELODY;
    case OEMAUDIO_FORMAT_NOKIA:
      return MEDIA_NOKIA;
    case OEMAUDIO_FORMAT_MFI:
      return MEDIA_MFI;
    case OEMAUDIO_FORMAT_JAVA:
      return MEDIA_JAVA;
    case OEMAUDIO_FORMAT_UNKNOWN:
      return MEDIA_NONE;
    default:
      if (oem >= OEMAUDIO_FORMAT_PCM_16B_MONO_8K && oem <= OEMAUDIO_FORMAT_PCM_16B_STEROE_441K)
        return MEDIA_PCM_16B_MONO_8K;
      return Media_t(oem);
  }
}

HAUD_Path_Type HAUD_ConvertAudioFormat(UInt32 sessionFormat) {
  switch (sessionFormat) {
    case MEDIA_MIDI:
      return HAUDIO_TYPE_MIDI;
    case MEDIA_AMR:
      return HAUDIO_TYPE_AMR;
    case MEDIA_WAV:
      return HAUDIO_TYPE_WAVE;
    case MEDIA_SMAF:
      return HAUDIO_TYPE_MMF;
    case MEDIA_IMELODY:
      return HAUDIO_TYPE_IMELODY;
    default:
      if (sessionFormat == MEDIA_PCM_16B_MONO_8K ||
          (sessionFormat >= MEDIA_PCM_16B_MONO_48K && sessionFormat <= MEDIA_PCM_16B_MONO_32K) ||
          (sessionFormat >= MEDIA_PCM_16B_STEREO_48K && sessionFormat <= MEDIA_PCM_16B_STEREO_32K))
        return HAUDIO_TYPE_PCM;
      return HAUDIO_TYPE_NONE;
  }
}

void HAUD_StopMelody(UInt32 oemFormat, UInt8 actionMode) {
  if (oemFormat >= OEMAUDIO_FORMAT_COUNT) return;
  const MMHANDLE h = AudiohandleList[oemFormat];
  if (h != 0) {
    Audio_StopSession(h);
    Audio_CloseSession(h);
  }
  AudiohandleList[oemFormat] = 0;
  Gv_CurentOemAudioFormat = OEMAUDIO_FORMAT_UNKNOWN;
  Gv_CurrentPlayer = -1;
  Gv_CurrentAudioActionMode = actionMode;
}

void HAUD_PlaybackMelody(const AudioPlayMelodyReq_t* req) {
  const UInt32 format = req->Audio_PlayFormat;
  const Media_t sessionFormat = HAUD_ConvertAudioFormatFromOEM(format);
  Gv_CurentOemAudioFormat = UInt8(format);
  Gv_CurrentAudioActionMode = HAUDIO_ActionMode_Playback;
  if (sessionFormat == MEDIA_WAV) {
    HAUD_Log("[AUDIO] HAUD_PlaybackMelody ::AUDIO_FORMAT_WAVE : wav_ch_info? : %u",
             req->wav_ch_info);
    if (req->wav_ch_info == 2)
      AUDIO_DRV_SetAudioLRChannel(2, 2);
    else if (req->wav_ch_info == 1)
      AUDIO_DRV_SetAudioLRChannel(1, 1);
  }
  if (AudiohandleList[format] != 0) {
    Audio_StopSession(AudiohandleList[format]);
    Audio_CloseSession(AudiohandleList[format]);
    AudiohandleList[format] = 0;
  }
  const MMHANDLE h = Audio_OpenSession(AUDIO_MODE_PLAYBACK, sessionFormat, AUDIO_LINK_NEAR);
  if (h == 0) {
    HAUD_SendMidiPlayerStopNoti(hPlayerList[format], 1);
    HAUD_Log("[AUDIO] ERROR! => HAUD_PlaybackMelody : OEMMelody_Format=%u, AudioFormat=%u", format,
             sessionFormat);
    HAUD_Log("[AUDIO] ERROR! => HAUD_PlaybackMelody : AudiohandleList[%u]=%u", format,
             AudiohandleList[format]);
    return;
  }
  AudiohandleList[format] = h;
  Audio_SetPlaybackLength(h, req->MelodyLength);
  if (!Audio_SetPlaybackBuffer(h, req->MelodyDataPtr)) {
    HAUD_SendMidiPlayerStopNoti(hPlayerList[format], 0);
    Audio_StopSession(h);
    Audio_CloseSession(h);
    AudiohandleList[format] = 0;
    return;
  }
  Audio_SetPlaybackLoops(h, req->PlaybackLoop);
  const MediaAudioAdaptation* adaptation = MediaAudio_GetAdaptation();
  UInt32 position =
      hYamahaOwnerPlayer == -1 || adaptation == nullptr || adaptation->melodyLaptime == nullptr
          ? 0
          : adaptation->melodyLaptime(hYamahaOwnerPlayer);
  if (position < 1000) position = 0;
  Audio_Seek(h, position);
  Audio_StartSession(h, HAUD_CallbackMelody);
}

void HAUD_PlayPowerOnMelody() { PlayPowerMelody(true); }
void HAUD_PlayPowerOffMelody() { PlayPowerMelody(false); }

void HAUD_CallbackPowerOnOffMelody(MMHANDLE handle, UInt32 message, uintptr_t /*p1*/,
                                   uintptr_t /*p2*/) {
  if (handle == 0 || handle != gPowerOnOffMelodySession) return;
  if (message != AUDIO_CBMSG_STOP && message != AUDIO_CBMSG_FINISH) return;
  if (message == AUDIO_CBMSG_STOP) HAUD_Log("[AUDIO] AUDIO_CBMSG_STOP =power off melody ");
  Audio_CloseSession(handle);
  gPowerOnOffMelodySession = 0;
  AMP8991_SetMute(1, 0, 4);
  Wait(10);
  AUDIO_DRV_MuteRightSpk(3);
  Wait(5);
  DspWrite(0xE7AF, 0x8000);
  Wait(1);
  AUDIO_DRV_PowerDownRightSpk();
  Wait(5);
  post_msg(82, 0xE7D0, 3, 2);
  post_msg(82, 0xE540, 0x20, 0);
}
